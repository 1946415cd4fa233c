/*
 * Runs modal Qt file dialogs and the save-as sequence built on them. The open and save entry
 * points share one routine, which turns the flags and the "|" filter into Qt settings and writes
 * the caller's name only on success. Save-as cleans the proposed name, creates the folder if
 * needed, asks for a file, then splits the answer into folder and suffixless path. Last, it takes
 * away a folder it created that did not serve.
 */
#include "ui/windows/DialoguesFichiers.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <exception>

#include "app/langue/ChainesRessources.h"
#include "core/text/Chaines.h"

namespace kc::ui {

namespace dialogues_fichiers {

QString VersQ(const std::string& texte) { return QString::fromStdString(texte); }

// The folder part of a name, without its final separator; empty without one.
QString PartieDossier(const QString& nom) {
  // Only "/" counts as a separator: "/home/a/b.pdf" gives "/home/a", and a bare "b.pdf" gives an
  // empty folder, which makes Choisir fall back on dossierInitial.
  const qsizetype p = nom.lastIndexOf(QLatin1Char('/'));
  return p < 0 ? QString() : nom.left(p);
}

QString PartieNom(const QString& nom) {
  const qsizetype p = nom.lastIndexOf(QLatin1Char('/'));
  return p < 0 ? nom : nom.mid(p + 1);
}

// The common dialog, modal, freed on return.
bool Choisir(bool sauvegarde, std::string& nomFichier, const std::string& filtre, QWidget* proprietaire,
             TOptionsDialogueFichier options, const std::string& labelBouton, const std::string& titre,
             const std::string& dossierInitial, const std::string& extension) {
  // Each return of false comes before the assignment to nomFichier, so a cancelled or refused
  // choice leaves the caller's name as it was.
  const QString nom = VersQ(nomFichier);
  QString dossier = PartieDossier(nom);
  if (dossier.isEmpty()) dossier = VersQ(dossierInitial);
  QFileDialog dialogue(proprietaire);
  // Set before the other properties, as Qt asks for this option, since it decides which dialog
  // receives them.
  dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
  dialogue.setAcceptMode(sauvegarde ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (sauvegarde)
    dialogue.setFileMode(QFileDialog::AnyFile);
  else
    dialogue.setFileMode((options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The test is inverted because Qt confirms an overwrite by default: the option is set when
  // ofOverwritePrompt is absent.
  dialogue.setOption(QFileDialog::DontConfirmOverwrite, !(options & ofOverwritePrompt));
  std::string suffixe = extension;
  // ".pdf" and "pdf" both end up as the suffix "pdf"; only one leading dot is removed.
  if (!suffixe.empty() && suffixe.front() == '.') suffixe.erase(0, 1);
  if (!suffixe.empty()) dialogue.setDefaultSuffix(VersQ(suffixe));
  const std::string filtresQt = FiltreVersFiltresQt(filtre);
  if (!filtresQt.empty()) dialogue.setNameFilters(VersQ(filtresQt).split(QStringLiteral(";;")));
  // The folder is set before the file is selected, because partieNom is a bare name to be found
  // inside it.
  if (!dossier.isEmpty()) dialogue.setDirectory(dossier);
  const QString partieNom = PartieNom(nom);
  if (!partieNom.isEmpty()) dialogue.selectFile(partieNom);
  if (!titre.empty()) dialogue.setWindowTitle(VersQ(titre));
  if (!labelBouton.empty()) dialogue.setLabelText(QFileDialog::Accept, VersQ(labelBouton));
  if (dialogue.exec() != QDialog::Accepted) return false;
  const QStringList choisis = dialogue.selectedFiles();
  if (choisis.isEmpty()) return false;
  const QString choisi = choisis.front();
  // This check runs after the dialog has closed, so the caller sees a missing folder as the same
  // false as a cancel.
  if ((options & ofPathMustExist) && !QFileInfo(choisi).absoluteDir().exists()) return false;
  nomFichier = choisi.toStdString();
  return true;
}

// Creates the folder when missing: true only when it was created here. An
// uncreatable folder becomes empty.
bool CreerRepertoireSiAbsent(std::string& dossier) {
  if (dossier.empty()) return false;
  const QString q = VersQ(dossier);
  // False here means the folder was there before, which keeps the caller from removing it later. A
  // plain file of that name is no folder for QDir, so it goes on to mkpath, fails there and
  // empties dossier.
  if (QDir(q).exists()) return false;
  if (QDir().mkpath(q)) return true;
  dossier.clear();
  return false;
}

}  // namespace dialogues_fichiers

using dialogues_fichiers::VersQ;

std::string FiltreVersFiltresQt(const std::string& filtre) {
  if (filtre.empty()) return {};
  const QStringList morceaux = VersQ(filtre).split(QLatin1Char('|'));
  QStringList filtres;
  if (morceaux.size() == 1) {
    // Both %1 take the same text: "*.pdf" becomes "*.pdf (*.pdf)".
    filtres << QStringLiteral("%1 (%1)").arg(morceaux.front());
  } else {
    // Texts sit at even positions and their patterns just after. "Images|*.png; *.jpg" gives
    // "Images (*.png *.jpg)"; a last text without a pattern, as B in "A|*.a|B", is dropped because
    // i + 1 reaches the size.
    for (qsizetype i = 0; i + 1 < morceaux.size(); i += 2) {
      QStringList motifs = morceaux[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
      for (QString& motif : motifs) motif = motif.trimmed();
      filtres << morceaux[i] + QStringLiteral(" (") + motifs.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
  }
  return filtres.join(QStringLiteral(";;")).toStdString();
}

bool TNvDialogueFichiers::ChoisirFichier(std::string& nomFichier, const std::string& filtre, QWidget* proprietaire,
                                         TOptionsDialogueFichier options, const std::string& labelBouton,
                                         const std::string& titre, const std::string& dossierInitial,
                                         const std::string& extension) {
  return dialogues_fichiers::Choisir(false, nomFichier, filtre, proprietaire, options, labelBouton, titre,
                                     dossierInitial, extension);
}

bool TNvDialogueFichiers::ChoisirFichierPourSauvegarde(std::string& nomFichier, const std::string& filtre,
                                                       QWidget* proprietaire, TOptionsDialogueFichier options,
                                                       const std::string& labelBouton, const std::string& titre,
                                                       const std::string& dossierInitial,
                                                       const std::string& extension) {
  return dialogues_fichiers::Choisir(true, nomFichier, filtre, proprietaire, options, labelBouton, titre,
                                     dossierInitial, extension);
}

std::string TNvDialogueFichiers::TitreEnregistrerSous(const std::string& extension) {
  return rs::DialoguesFichiers_RS_EnregistrerLesFichiers() + " *" + extension + " " + rs::DialoguesFichiers_RS_Sous() +
         " :";
}

std::string TNvDialogueFichiers::FiltreEnregistrerSous(const std::string& extension, const std::string& typeFichier) {
  std::string type = typeFichier;
  // The unsigned char parameter matters: toupper is undefined for the negative values a plain char
  // can hold with accented bytes.
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return rs::DialoguesFichiers_RS_Fichiers() + " " + type + "|*" + extension;
}

bool TNvDialogueFichiers::EnregistrerLeFichierSous(std::string& dossier, std::string& nomFichier,
                                                   const std::string& extension, const std::string& typeFichier,
                                                   bool confirmationEcrasement) {
  try {
    // The caller's name is replaced by its cleaned form even if the user then cancels.
    nomFichier = ChaineVersNomDeFichier(nomFichier);
    const bool cree = dialogues_fichiers::CreerRepertoireSiAbsent(dossier);
    // Copied now because dossier is overwritten with the chosen folder below, and the clean-up
    // needs the created one.
    const std::string dossierCree = dossier;
    TOptionsDialogueFichier options = ofHideReadOnly | ofEnableSizing;
    if (confirmationEcrasement) options |= ofOverwritePrompt;
    std::string choisi = nomFichier;
    // An empty folder stays empty; adding the separator to it would point at the root.
    const std::string initial = dossier.empty() ? std::string() : dossier + "/";
    const bool confirme = ChoisirFichierPourSauvegarde(choisi, FiltreEnregistrerSous(extension, typeFichier), nullptr,
                                                       options, {}, TitreEnregistrerSous(extension), initial, extension);
    if (confirme) {
      const QString q = VersQ(choisi);
      dossier = dialogues_fichiers::PartieDossier(q).toStdString();
      // The chosen path without its suffix (the dialog adds it when missing).
      const std::string suffixe = "." + extension;
      // With "pdf", "/d/a.pdf" has 8 characters and the suffix 4, so the comparison starts at 4
      // and "/d/a" remains. The case must match: "/d/a.PDF" keeps its ending.
      if (choisi.size() > suffixe.size() && choisi.compare(choisi.size() - suffixe.size(), suffixe.size(), suffixe) == 0)
        choisi.resize(choisi.size() - suffixe.size());
      nomFichier = choisi;
    }
    // After a cancel dossier still equals dossierCree, so it is confirme that triggers the
    // removal. A file chosen in a subfolder counts as elsewhere, but rmdir then fails because the
    // created folder is not empty.
    if (cree && QDir(VersQ(dossierCree)).exists()) {
      const bool ailleurs = QDir(VersQ(dossier)).absolutePath() != QDir(VersQ(dossierCree)).absolutePath();
      // rmdir removes only an empty folder: nothing the user put there is lost.
      if (!confirme || ailleurs) QDir().rmdir(VersQ(dossierCree));
    }
    return confirme;
  } catch (const std::exception&) {
    return false;
  }
}

bool TNvDialogueFichiers::SupprimerFichierExistant(const std::string& nomFichier) {
  const QString q = VersQ(nomFichier);
  // A folder answers false here, so this routine deletes files only.
  if (!QFileInfo(q).isFile()) return false;
  return QFile::remove(q);
}

void TNvDialogueFichiers::OuvertureExplorateur(const std::string& dossier) {
  // fromLocalFile treats the text as a path, so characters such as "#" are not read as URL syntax.
  // The result of openUrl is dropped: the caller is not told of a failure.
  QDesktopServices::openUrl(QUrl::fromLocalFile(VersQ(dossier)));
}

}  // namespace kc::ui
