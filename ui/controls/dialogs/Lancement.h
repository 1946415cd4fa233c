#pragma once
// Starting another program and waiting for it, the windows kept alive
// meanwhile, and opening a folder in the desktop's file manager.
//  - ExecuterEtAttendre runs the file directly (never through a shell): its
//    arguments are the parameters split by the Windows command-line quoting
//    rules (DecouperLigneCommande), its working folder the given one. The
//    child's end is read from waitpid, so no exit code is mistaken for
//    "still running"; a child ended by a signal gives 128 + the signal.
//  - With a wait object the windows are disabled for the wait, its wait step
//    keeps them alive, and a helper thread waiting on the child wakes it;
//    past the time-out the child is killed and reaped. Without one the call
//    blocks up to the time-out; a child still running then is reaped by the
//    helper thread when it ends.
//  - Only the verbs "" and "open" have a meaning here; any other (an
//    elevation "runas") is refused with a message, as a refused elevation.

#include <cstdint>
#include <string>
#include <vector>

#include "app/AttenteRetourAsynchrone.h"

class QWidget;

namespace kc::ui {

// A command line's arguments as a Windows program's start-up code reads
// them: blanks separate arguments outside double quotes; 2n backslashes
// before a quote give n backslashes and the quote opens or closes quoting,
// 2n + 1 give n backslashes and a literal quote; other backslashes are kept;
// inside quotes "" is a literal quote.
std::vector<std::string> DecouperLigneCommande(const std::string& ligne);

// True when the program started and ended within the time-out (in
// milliseconds; -1 for none; 0: no wait without a wait object, no limit
// with one); codeSortie is its exit code then, 0 otherwise. parent and
// commandeAffichage are kept for callers: a started program places its own
// windows.
bool ExecuterEtAttendre(const std::string& fichier, const std::string& parametres, const std::string& repertoire,
                        int32_t timeOut, const Intf<IAttenteRetourAsynchrone>& attente, QWidget* parent,
                        uint32_t& codeSortie, int commandeAffichage = 1, const std::string& verbe = "open");

// Hands the folder to the desktop's opener; the result is not checked.
void OuvrirDansExplorateur(const std::string& dossier);

}  // namespace kc::ui
