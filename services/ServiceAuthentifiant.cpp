/*
 * Creates, changes and deletes login records, each change being guarded by the right attached to
 * the record's kind of connection. An operation first asks AppelExterieur, under its own name,
 * whether the call comes from outside, then lets ExigerDroitConnexion decide with that answer.
 * Changes run inside ModifierArticle, whose callback receives the stored record: the checks are
 * made there, before any field is assigned, so a refusal leaves the record as it was. The
 * operations that set a login also pass through VerifierLoginLibre.
 */
#include "services/ServiceAuthentifiant.h"

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/BaseXiKC.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// Shared by Creer and Modifier so that both set the same fields. MasquerMDP and DateModifMDP are
// left alone: a new record keeps the table's defaults for them, a modified one its stored values.
// The digest is cleared because it would not match the password just assigned.
void Remplir(TypeAuthentifiant& a, uint32_t individu, TypeGenreConnexion connexion, TypeGenreAuthentifiant genre,
             const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse) {
  a.NumeroIndividu = individu;
  a.GenreConnexion = connexion;
  a.GenreAuthentifiant = genre;
  a.Login = login;
  a.MotDePasse = motDePasse;
  a.MD5MotDePasse = TypeEmpreinteMD5{};
}

}  // namespace

// Each kind of connection has its own right, so a user who may change students gains nothing over
// teacher records. A new kind needs a case here.
bool TServiceAuthentifiant::PossedeDroitConnexion(TypeGenreConnexion AGenreConnexion) {
  switch (AGenreConnexion) {
    case TypeGenreConnexion::GConnex_Eleve: return PeutModifierEleve();
    case TypeGenreConnexion::GConnex_Personnel: return AdministreServeurDonneesCourant(BaseXiKC());
    case TypeGenreConnexion::GConnex_Professeur: return PeutModifierProf();
    case TypeGenreConnexion::GConnex_Salle: return PeutModifierSalle();
    case TypeGenreConnexion::GConnex_PanneauLumineux: return PeutGererPanneauLumineux();
    case TypeGenreConnexion::GConnex_Responsable: return PeutModifierParent();
  }
  // Reached only by a value outside the listed kinds, which is thus refused to outside callers.
  return false;
}

// The right is evaluated only for outside calls; an inside call passes whatever the current user
// may do.
void TServiceAuthentifiant::ExigerDroitConnexion(bool AExterieur, TypeGenreConnexion AGenreConnexion) {
  if (AExterieur && !PossedeDroitConnexion(AGenreConnexion)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

TypeGenreConnexion TServiceAuthentifiant::GenreConnexionDe(uint32_t ANumeroAuthentifiant) {
  TypeAuthentifiant a;
  BaseXiKC()->XiAuthentifiant()->LireArticleExistant(ANumeroAuthentifiant, a);
  return a.GenreConnexion;
}

// ANumero is the record allowed to hold the login already, 0 when there is none yet. For record 12
// keeping its own login, the holder found is 12 and the call passes; if the holder is 15, it
// raises. The search covers one pair of kinds, so the same login under another kind of connection
// is no conflict.
void TServiceAuthentifiant::VerifierLoginLibre(const TypeLoginChiffre& ALogin,
                                               TypeGenreAuthentifiant AGenreAuthentifiant,
                                               TypeGenreConnexion AGenreConnexion, uint32_t ANumero) {
  // Records without a login do not compete with each other, so an empty one is not searched for.
  if (ALogin.GetValeurEnClair().empty()) return;
  const uint32_t detenteur =
      BaseXiKC()->XiAuthentifiant()->GetAuthentifiantDeLogin(ALogin, AGenreAuthentifiant, AGenreConnexion);
  if (detenteur != 0 && detenteur != ANumero) LeverResultat<TResultatBaseLoginDejaUtilise>();
}

void TServiceAuthentifiant::DeclarerService() {
  DeclarerServiceMetier<IServiceAuthentifiant>([this](IInfoServiceInvocable& info) {
    // The individual's number is not declared: its table depends on the kind
    // of connection.
    TXiAuthentifiant* table = BaseXiKC()->XiAuthentifiant();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", table);
    // These operations name their record parameter alike, which lets one loop declare them all; an
    // operation that names it otherwise needs its own line, as the two below.
    for (const char* operation : {"Modifier", "ModifierLogin", "ModifierMotDePasse", "ModifierMasquerMotDePasse",
                                  "ModifierDateModifMDP", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroAuthentifiant", table);
    DefinirSerialisateurNumeroArticle(info, "FaireSurChangement", "ANumeroOldAuthentifiant", table);
    DefinirSerialisateurNumeroArticle(info, "FaireSurChangement", "ANumeroNewAuthentifiant", table);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauAuthentifiant.Elements", table);
  });
}

void TServiceAuthentifiant::Creer(uint32_t ANumeroIndividu, TypeGenreConnexion AGenreConnexion,
                                  TypeGenreAuthentifiant AGenreAuthentifiant, const TypeLoginChiffre& ALogin,
                                  const TypeMotDePasseChiffre& AMotDePasse, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ExigerDroitConnexion(AppelExterieur("Creer"), AGenreConnexion);
  // No record exists yet, so 0 is passed and whoever holds the login is a conflict.
  VerifierLoginLibre(ALogin, AGenreAuthentifiant, AGenreConnexion, 0);
  TXiAuthentifiant* table = BaseXiKC()->XiAuthentifiant();
  TypeAuthentifiant a;
  // The defaults must come before Remplir, which sets only part of the record.
  table->InitialiserArticle(a);
  Remplir(a, ANumeroIndividu, AGenreConnexion, AGenreAuthentifiant, ALogin, AMotDePasse);
  ANumeroCree = table->Creer(a);
}

void TServiceAuthentifiant::Modifier(uint32_t ANumeroAuthentifiant, uint32_t ANumeroIndividu,
                                     TypeGenreConnexion AGenreConnexion, TypeGenreAuthentifiant AGenreAuthentifiant,
                                     const TypeLoginChiffre& ALogin, const TypeMotDePasseChiffre& AMotDePasse,
                                     bool /*AActualiserDate*/) {
  const bool exterieur = AppelExterieur("Modifier");
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true, [&](TypeAuthentifiant& a) {
    // Both kinds are checked because a change may move the record from one to the other: the right
    // over students alone must not turn a student's record into a teacher's, nor the reverse. The
    // stored kind has to be tested before Remplir overwrites it.
    ExigerDroitConnexion(exterieur, a.GenreConnexion);
    ExigerDroitConnexion(exterieur, AGenreConnexion);
    VerifierLoginLibre(ALogin, AGenreAuthentifiant, AGenreConnexion, ANumeroAuthentifiant);
    Remplir(a, ANumeroIndividu, AGenreConnexion, AGenreAuthentifiant, ALogin, AMotDePasse);
  });
}

void TServiceAuthentifiant::ModifierLogin(uint32_t ANumeroAuthentifiant, const TypeLoginChiffre& ALogin) {
  const bool exterieur = AppelExterieur("ModifierLogin");
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true, [&](TypeAuthentifiant& a) {
    ExigerDroitConnexion(exterieur, a.GenreConnexion);
    // The kinds come from the stored record, as this operation does not change them; passing the
    // record's own number lets a login be set again to the same value.
    VerifierLoginLibre(ALogin, a.GenreAuthentifiant, a.GenreConnexion, ANumeroAuthentifiant);
    a.Login = ALogin;
  });
}

void TServiceAuthentifiant::ModifierMotDePasse(uint32_t ANumeroAuthentifiant, const TypeMotDePasseChiffre& AMotDePasse,
                                               bool AMasquerMDP) {
  const bool exterieur = AppelExterieur("ModifierMotDePasse");
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true, [&](TypeAuthentifiant& a) {
    ExigerDroitConnexion(exterieur, a.GenreConnexion);
    a.MotDePasse = AMotDePasse;
    a.MasquerMDP = AMasquerMDP;
    // A stored digest would describe the former password.
    a.MD5MotDePasse = TypeEmpreinteMD5{};
  });
}

// Changes only the masking flag: the password stays, and so its digest remains valid and is not
// cleared.
void TServiceAuthentifiant::ModifierMasquerMotDePasse(uint32_t ANumeroAuthentifiant, bool AMasquerMotDePasse) {
  const bool exterieur = AppelExterieur("ModifierMasquerMotDePasse");
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true, [&](TypeAuthentifiant& a) {
    ExigerDroitConnexion(exterieur, a.GenreConnexion);
    a.MasquerMDP = AMasquerMotDePasse;
  });
}

void TServiceAuthentifiant::ModifierDateModifMDP(uint32_t ANumeroAuthentifiant, TDateTime ADate) {
  const bool exterieur = AppelExterieur("ModifierDateModifMDP");
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true, [&](TypeAuthentifiant& a) {
    ExigerDroitConnexion(exterieur, a.GenreConnexion);
    a.DateModifMDP = ADate;
  });
}

void TServiceAuthentifiant::FaireSurChangement(uint32_t, uint32_t) {}

void TServiceAuthentifiant::Supprimer(uint32_t ANumeroAuthentifiant) {
  const bool exterieur = AppelExterieur("Supprimer");
  TXiAuthentifiant* table = BaseXiKC()->XiAuthentifiant();
  VerifierSuppressionArticle(*table, ANumeroAuthentifiant);
  // The kind can only be read while the record exists, so the right is checked before the
  // deletion.
  ExigerDroitConnexion(exterieur, GenreConnexionDe(ANumeroAuthentifiant));
  table->SupprimerArticle(ANumeroAuthentifiant);
}

Intf<IResultat> TServiceAuthentifiant::SupprimerTableau(std::span<const uint32_t> ATableauAuthentifiant,
                                                        TypeOptionOperationTableau AOption) {
  // Each element checked for the right of its own kind of connection.
  const bool exterieur = AppelExterieur("SupprimerTableau");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiAuthentifiant(),
                                  ATableauAuthentifiant, AOption, [&](uint32_t n) {
                                    // Uses the answer obtained for "SupprimerTableau", since
                                    // Supprimer questions AppelExterieur under its own name and
                                    // not under that of the array call. One array may mix kinds of
                                    // connection, hence a check for each element.
                                    ExigerDroitConnexion(exterieur, GenreConnexionDe(n));
                                    Supprimer(n);
                                  });
}

}  // namespace kc
