#pragma once
// The workstation's outgoing-mail settings (TypeParametresSmtp): their
// defaults, their completeness, their storage under the user root of the
// settings store, and the request for complete settings.
//
// Stored under "Software\Norvel\Parametres SMTP" of the user root: Booleans
// as 0/1 integers, the port and the time-out as integers, the scrambled
// identifier and password as their bytes in upper-case hexadecimal (the
// store holds text and integers only). A value that is missing or cannot be
// read takes its default and leaves the record unconfirmed; the other values
// are kept. Legacy values ("Identifiant" in clear, "MotDePasseCrypte" in the
// first scrambled form) are read when the new ones are missing, also as an
// unconfirmed record, and disappear at the next write.

#include <functional>
#include <string>

#include "core/base/Exception.h"
#include "model/services/ProfilsMessagerie_idl.h"

namespace kc {

class TCustomTraceur;

// A new record: port 25, blind copies on, time-out 10000 ms, the rest empty.
TypeParametresSmtp ParametresSmtpParDefaut();

// True unless the record is confirmed, names a server, a non-zero port, a
// sender's name and address, the archive copies' address when copies are
// kept and, with authentication, a non-empty identifier and password (a
// value that does not unscramble counts as empty).
bool SontIncomplets(const TypeParametresSmtp& parametres);

class TStockageParametresInternet {
 public:
  static constexpr const char* kCle = "Software\\Norvel\\Parametres SMTP";

  // Reads the settings; never raises. Nothing stored gives the defaults,
  // unconfirmed.
  static void Lire(TypeParametresSmtp& parametres);
  // Writes every value (the key created when missing) and removes the legacy
  // ones; raises ERegistreParametres when the store refuses.
  static void Ecrire(const TypeParametresSmtp& parametres);
};

class ERegistreParametres : public Exception {
 public:
  using Exception::Exception;
  [[noreturn]] void Lever() const override { throw *this; }
};

// The question put to the user: the settings form filled with `parametres`,
// with the tracer for its test button and, when `avecUtilisateurComplet`,
// the sender's part. True and the edited settings on Valider, false on
// Annuler. Provided by the graphical subsystems; without one, nothing can be
// edited and the answer is Annuler.
using TEditeurParametresSmtp =
    std::function<bool(TypeParametresSmtp& parametres, TCustomTraceur* traceur, bool avecUtilisateurComplet)>;

class TDemandeParametresInternet {
 public:
  // Sets (or, with an empty function, removes) the editor; returns the former one.
  static TEditeurParametresSmtp DefinirEditeur(TEditeurParametresSmtp editeur);
  static bool EditerParametres(TypeParametresSmtp& parametres, TCustomTraceur* traceur, bool avecUtilisateurComplet);
};

// Complete settings: those stored when complete, else those the user
// validates (written; a write error is shown, not raised). Annuler, or no
// editor, raises EAbort "Les paramètres d'envoi des e-mails sont incomplets.".
TypeParametresSmtp ObtenirParametresSmtp();
// Reads, edits with the full form, writes on Valider; whether the user validated.
bool EditerEtEnregistrerParametresSmtp();

}  // namespace kc
