#pragma once
// TEnvoiCourriersHtml: a batch of HTML mails sent over one SMTP session.
//
// Each mail gets a boundary and a Message-ID made of the batch's variable
// part (local date and time, "yyyymmddhhnnss", then 8 random hexadecimal
// digits, so that two batches of the same second never share them) and its
// rank. EnvoyerTout sends them in order; a mail that fails is counted and its
// recipients named, and the batch goes on; a failure of the session itself
// (connection, greeting, TLS, authentication) makes the result an error that
// carries what was counted. The archive copy of each mail, when the settings
// keep one, is sent after it and never changes the counts. Afterwards the
// list is empty and the object can take a new batch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "core/stream/Resultat.h"
#include "core/xi/Listes.h"
#include "output/CourrierHtml.h"

namespace kc {

class TClientSmtp;
class TCustomTraceur;
struct IAttenteRetourAsynchrone;
struct IProgression;
struct TypeParametresSmtp;

// The outcome of a batch: the mails sent and failed, and the recipients of
// the failed ones (each failure also as a TErreur sub-result). It is an error
// exactly when a mail failed.
class TResultatEnvoiCourriersHtml : public TResultat {
  KC_CLASSE(TResultatEnvoiCourriersHtml, TResultat)

 public:
  using TResultat::TResultat;
  std::string GetMessage() override;
  bool EstErreur() override { return FNombreEchecs > 0; }

  void AjouterEnvoi() { ++FNombreEnvois; }
  // One failed mail: its message as a sub-result, its recipients named.
  void AjouterEchec(const std::string& message, const std::vector<std::string>& destinataires);
  int32_t NombreEnvois() const { return FNombreEnvois; }
  int32_t NombreEchecs() const { return FNombreEchecs; }
  const TypeEnsembleString& DestinatairesEnEchec() const { return FDestinatairesEnEchec; }

 private:
  int32_t FNombreEnvois = 0;
  int32_t FNombreEchecs = 0;
  TypeEnsembleString FDestinatairesEnEchec;
};

class TEnvoiCourriersHtml {
 public:
  // nomGeneriqueProduit names the Message-IDs' domain part (blanks as
  // underscores, then "@" and the machine's DNS name); nomProduitEtVersion is
  // every mail's X-Mailer.
  TEnvoiCourriersHtml(const std::string& nomGeneriqueProduit, const std::string& nomProduitEtVersion);
  ~TEnvoiCourriersHtml();
  TEnvoiCourriersHtml(const TEnvoiCourriersHtml&) = delete;
  TEnvoiCourriersHtml& operator=(const TEnvoiCourriersHtml&) = delete;

  // A new mail of class T (TCourrierHtml or a descendant built from a
  // boundary), with its boundary, X-Mailer and identifier, added at the end.
  template <class T = TCourrierHtml>
  T& NouveauCourrier() {
    auto courrier = std::make_unique<T>(SeparateurSuivant());
    T& r = *courrier;
    Ajouter(std::move(courrier));
    return r;
  }
  TCourrierHtml& NouveauCourrierHtml() { return NouveauCourrier<TCourrierHtml>(); }
  TCourrierHtml& GetCourriersHtml(size_t indice) { return *FCourriers.at(indice); }
  size_t NombreCourriers() const { return FCourriers.size(); }
  const std::string& PartieVariable() const { return FPartieVariable; }

  // The progress shown while sending (not owned; null: none).
  void SetProgression(IProgression* progression) { FProgression = progression; }

  // Sends every mail over one session and empties the list. Raises
  // "Erreur interne (réentrance)" when called while a send is under way
  // (from the waiter's step); any other failure ends up in the result.
  Intf<IResultat> EnvoyerTout(const TypeParametresSmtp& parametres, const Intf<IAttenteRetourAsynchrone>& attente,
                              TCustomTraceur* traceur);

 private:
  std::string SeparateurSuivant() const;
  void Ajouter(std::unique_ptr<TCourrierHtml> courrier);

  std::vector<std::unique_ptr<TCourrierHtml>> FCourriers;
  std::string FPartieVariable;
  std::string FNomMailer;
  std::string FSuffixeMessageId;
  std::unique_ptr<TClientSmtp> FClientSmtp;
  IProgression* FProgression = nullptr;
};

// Shows a result in a message box titled `titre` (an error box for an error,
// else an information box): its text, then, when it has sub-results, a
// blank line, "Détail :" and one line per sub-result. With seulementEchecs,
// a result that is no error shows nothing. Answers the box's answer (OK
// without a message handler).
int AfficherResultat(const Intf<IResultat>& resultat, const std::string& titre, bool seulementEchecs);

}  // namespace kc
