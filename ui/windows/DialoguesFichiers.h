#pragma once
// The program's file dialogs (TNvDialogueFichiers, class-level routines): an
// open or save dialog with a chosen label on its OK button, filters given as
// "text|*ext" pairs, a default suffix, a start folder taken from the proposed
// name, and overwrite confirmation; the save-as routine that creates a
// missing folder and removes it again when it was not used; deleting a file;
// opening a folder in the desktop's file manager. The dialogs are Qt's own
// (not the desktop's native one), modal, freed before returning. Main thread
// only; the application object must exist.

#include <cstdint>
#include <string>

class QWidget;

namespace kc::ui {

// Options of the file dialogs (flags, combined with |).
enum TOptionDialogueFichier : uint32_t {
  ofOverwritePrompt = 1u << 0,  // confirm before replacing an existing file
  ofHideReadOnly = 1u << 1,     // no read-only check box (Qt's dialogs have none)
  ofNoChangeDir = 1u << 2,      // the process's folder is never changed (always so)
  ofPathMustExist = 1u << 3,    // the folder of the chosen name must exist
  ofFileMustExist = 1u << 4,    // opening: the chosen file must exist
  ofCreatePrompt = 1u << 5,     // accepted, no prompt of its own
  ofEnableSizing = 1u << 6,     // the dialog can be resized (always so)
};
using TOptionsDialogueFichier = uint32_t;

// Converts a filter of "text|*ext" pairs ("Fichiers PDF|*.pdf|Tous|*.*") into
// Qt's name filters joined by ";;" ("Fichiers PDF (*.pdf);;Tous (*.*)"); the
// patterns of one pair may be separated by ";". A text without "|" is one
// filter of that pattern.
std::string FiltreVersFiltresQt(const std::string& filtre);

class TNvDialogueFichiers {
 public:
  // An open dialog: default suffix extension (without a leading "."), the
  // filter, the start folder = the folder part of nomFichier, or
  // dossierInitial when it has none, the file name part of nomFichier, the
  // title when given, the OK label when given. True, and nomFichier = the
  // chosen file, when the user confirms.
  static bool ChoisirFichier(std::string& nomFichier, const std::string& filtre, QWidget* proprietaire,
                             TOptionsDialogueFichier options, const std::string& labelBouton = {},
                             const std::string& titre = {}, const std::string& dossierInitial = {},
                             const std::string& extension = {});
  // The same with a save dialog.
  static bool ChoisirFichierPourSauvegarde(std::string& nomFichier, const std::string& filtre, QWidget* proprietaire,
                                           TOptionsDialogueFichier options, const std::string& labelBouton = {},
                                           const std::string& titre = {}, const std::string& dossierInitial = {},
                                           const std::string& extension = {});

  // Save-as of files of one kind into a folder. The proposed name is made fit
  // for a file name; the folder is created when missing (an uncreatable folder
  // becomes empty). On confirmation, dossier = the chosen file's folder and
  // nomFichier = the chosen path without "." + extension. A folder created
  // here is removed again when the user cancels or chooses another folder
  // (only when it is still empty). extension is given without its ".", e.g.
  // "pdf"; typeFichier names the kind in the title and filter. Never throws:
  // a failure answers false.
  static bool EnregistrerLeFichierSous(std::string& dossier, std::string& nomFichier, const std::string& extension,
                                       const std::string& typeFichier, bool confirmationEcrasement);

  // Deletes the file when it exists: false when it does not exist or cannot
  // be deleted.
  static bool SupprimerFichierExistant(const std::string& nomFichier);

  // Asks the desktop to open the folder in its file manager.
  static void OuvertureExplorateur(const std::string& dossier);

  // The title and the filter EnregistrerLeFichierSous gives its dialog.
  static std::string TitreEnregistrerSous(const std::string& extension);
  static std::string FiltreEnregistrerSous(const std::string& extension, const std::string& typeFichier);
};

}  // namespace kc::ui
