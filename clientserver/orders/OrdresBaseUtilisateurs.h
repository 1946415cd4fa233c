#pragma once
// The orders that keep this program's copy of the users base in step with
// the controller's (byte layouts: docs/formats/ordres-reseau.md, "Users
// base"):
//   - TCommandeRecupererBaseUtilisateurs fetches the whole users base or its
//     server-profile part, as a stream the users-base manager reads;
//   - the five modification orders, pushed by the server for each record
//     created, modified or deleted, are applied to the local copy, told to
//     the users-base notifier lists, then to SurChangementBaseUtilisateurs.
// Records refer to other records by article; on the wire by the referred
// record's Ident, resolved through the registered users base (an Ident it
// does not hold reads as no article). Everything read comes from the
// network: enumerations out of range are refused, counts are checked
// against the bytes left before anything is allocated. The password of a
// user order is written in no trace.

#include <cstdint>
#include <functional>
#include <memory>

#include "clientserver/orders/OrdresReseau.h"
#include "clientserver/transport/NotificationsBaseUtilisateurs.h"
#include "core/stream/Stream.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

class TBaseXiUTI;

// The process-wide handler called after each modification order (none by
// default); set by whoever keeps something derived from the users base.
std::function<void()>& SurChangementBaseUtilisateurs();

class TCommandeReseauBaseUtilisateurs : public TCommandeReseau {
  KC_CLASSE(TCommandeReseauBaseUtilisateurs, TCommandeReseau)

 public:
  using TCommandeReseau::TCommandeReseau;
};

class TCommandeRecupererBaseUtilisateurs : public TCommandeReseauBaseUtilisateurs {
  KC_CLASSE(TCommandeRecupererBaseUtilisateurs, TCommandeReseauBaseUtilisateurs)

 public:
  // The reader's constructor.
  explicit TCommandeRecupererBaseUtilisateurs(bool libererSurDerniereRef = false);
  // A request on the interlocutor of kind 8 of the registered manager (none:
  // raises), a reply expected.
  static TPossede<TCommandeRecupererBaseUtilisateurs> Creer(bool profilsServeurs);

  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  // After the result: the flag, then the stream (Int32 size, bytes).
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  // Serving side: the asked part of the registered users base into the stream.
  void Executer(Intf<IResultat>& resultat) override;
  // The received stream into the registered users base.
  void Appliquer(Intf<IResultat>& resultat);
  void TraiterReponse(Intf<IResultat>& resultat) override { Appliquer(resultat); }

  bool FProfilsServeurs = false;
  std::unique_ptr<TMemoryStream> FFlux;
};

// Sends the request synchronously (special authorisations 2) and applies the
// reply; false when the request failed (its result, an exception: nothing
// is applied).
bool DemanderBaseUtilisateurs(bool profilsServeurs);

enum : int32_t { kAutorisationsRecupererBaseUtilisateurs = 2 };

class TOrdreModificationBaseUtilisateurs : public TCommandeReseau {
  KC_CLASSE(TOrdreModificationBaseUtilisateurs, TCommandeReseau)

 public:
  using TCommandeReseau::TCommandeReseau;

  // FGenre (Int32), FIdent (Cardinal), then the record unless a deletion.
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  // Applies the change to the registered users base (nothing without one),
  // tells the notifier list when it took place, then
  // SurChangementBaseUtilisateurs. Never a result.
  void Executer(Intf<IResultat>& resultat) override;

  TypeGenreModifBU FGenre = GM_Creation;
  uint32_t FIdent = 0;

 protected:
  virtual void EcrireEnregistrement(IFormatter* formateur) = 0;
  virtual void LireEnregistrement(IFormatter* formateur) = 0;
  // The change on the base's table of this kind, told to its notifier list
  // when it took place.
  virtual void Appliquer(TBaseXiUTI& base) = 0;
};

class TOrdreModificationUtilisateur : public TImplemente<TOrdreModificationBaseUtilisateurs, IFSPourTrace> {
  KC_CLASSE(TOrdreModificationUtilisateur, TOrdreModificationBaseUtilisateurs)

 public:
  using TImplemente::TImplemente;
  // The trace shows the kind, the identifier and the user's fields but the
  // password.
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  TypeUtilisateur FEnregistrement;

 protected:
  void EcrireEnregistrement(IFormatter* formateur) override;
  void LireEnregistrement(IFormatter* formateur) override;
  void Appliquer(TBaseXiUTI& base) override;
};

class TOrdreModificationGroupeUtilisateurs : public TOrdreModificationBaseUtilisateurs {
  KC_CLASSE(TOrdreModificationGroupeUtilisateurs, TOrdreModificationBaseUtilisateurs)

 public:
  using TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs;
  TypeGroupeUtilisateurs FEnregistrement;

 protected:
  void EcrireEnregistrement(IFormatter* formateur) override;
  void LireEnregistrement(IFormatter* formateur) override;
  void Appliquer(TBaseXiUTI& base) override;
};

class TOrdreModificationAffectationUtilisateur : public TOrdreModificationBaseUtilisateurs {
  KC_CLASSE(TOrdreModificationAffectationUtilisateur, TOrdreModificationBaseUtilisateurs)

 public:
  using TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs;
  TypeAffectationUtilisateur FEnregistrement;

 protected:
  void EcrireEnregistrement(IFormatter* formateur) override;
  void LireEnregistrement(IFormatter* formateur) override;
  void Appliquer(TBaseXiUTI& base) override;
};

class TOrdreModificationServeurDonnees : public TOrdreModificationBaseUtilisateurs {
  KC_CLASSE(TOrdreModificationServeurDonnees, TOrdreModificationBaseUtilisateurs)

 public:
  using TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs;
  TypeServeurDonnees FEnregistrement;

 protected:
  void EcrireEnregistrement(IFormatter* formateur) override;
  void LireEnregistrement(IFormatter* formateur) override;
  void Appliquer(TBaseXiUTI& base) override;
};

class TOrdreModificationServeurSecondaire : public TOrdreModificationBaseUtilisateurs {
  KC_CLASSE(TOrdreModificationServeurSecondaire, TOrdreModificationBaseUtilisateurs)

 public:
  using TOrdreModificationBaseUtilisateurs::TOrdreModificationBaseUtilisateurs;
  TypeServeurSecondaire FEnregistrement;

 protected:
  void EcrireEnregistrement(IFormatter* formateur) override;
  void LireEnregistrement(IFormatter* formateur) override;
  void Appliquer(TBaseXiUTI& base) override;
};

// Registers the classes; the five modification orders as receivable (can
// run again).
void InitialiserUnitesOrdresBaseUtilisateurs();

}  // namespace kc
