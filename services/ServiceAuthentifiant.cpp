#include "services/ServiceAuthentifiant.h"

#include "model/BaseXiKC.h"
#include "netbase/SerialisateursArticles.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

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

void TServiceAuthentifiant::DeclarerService() {
  DeclarerServiceMetier<IServiceAuthentifiant>([this](IInfoServiceInvocable& info) {
    // The individual's number is not declared: its table depends on the kind
    // of connection.
    TXiAuthentifiant* table = BaseXiKC()->XiAuthentifiant();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", table);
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
  TXiAuthentifiant* table = BaseXiKC()->XiAuthentifiant();
  TypeAuthentifiant a;
  table->InitialiserArticle(a);
  Remplir(a, ANumeroIndividu, AGenreConnexion, AGenreAuthentifiant, ALogin, AMotDePasse);
  ANumeroCree = table->Creer(a);
}

void TServiceAuthentifiant::Modifier(uint32_t ANumeroAuthentifiant, uint32_t ANumeroIndividu,
                                     TypeGenreConnexion AGenreConnexion, TypeGenreAuthentifiant AGenreAuthentifiant,
                                     const TypeLoginChiffre& ALogin, const TypeMotDePasseChiffre& AMotDePasse,
                                     bool /*AActualiserDate*/) {
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true, [&](TypeAuthentifiant& a) {
    Remplir(a, ANumeroIndividu, AGenreConnexion, AGenreAuthentifiant, ALogin, AMotDePasse);
  });
}

void TServiceAuthentifiant::ModifierLogin(uint32_t ANumeroAuthentifiant, const TypeLoginChiffre& ALogin) {
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true,
                  [&](TypeAuthentifiant& a) { a.Login = ALogin; });
}

void TServiceAuthentifiant::ModifierMotDePasse(uint32_t ANumeroAuthentifiant, const TypeMotDePasseChiffre& AMotDePasse,
                                               bool AMasquerMDP) {
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true, [&](TypeAuthentifiant& a) {
    a.MotDePasse = AMotDePasse;
    a.MasquerMDP = AMasquerMDP;
  });
}

void TServiceAuthentifiant::ModifierMasquerMotDePasse(uint32_t ANumeroAuthentifiant, bool AMasquerMotDePasse) {
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true,
                  [&](TypeAuthentifiant& a) { a.MasquerMDP = AMasquerMotDePasse; });
}

void TServiceAuthentifiant::ModifierDateModifMDP(uint32_t ANumeroAuthentifiant, TDateTime ADate) {
  ModifierArticle(*BaseXiKC()->XiAuthentifiant(), ANumeroAuthentifiant, true,
                  [&](TypeAuthentifiant& a) { a.DateModifMDP = ADate; });
}

void TServiceAuthentifiant::FaireSurChangement(uint32_t, uint32_t) {}

void TServiceAuthentifiant::Supprimer(uint32_t ANumeroAuthentifiant) {
  TXiAuthentifiant* table = BaseXiKC()->XiAuthentifiant();
  VerifierSuppressionArticle(*table, ANumeroAuthentifiant);
  table->SupprimerArticle(ANumeroAuthentifiant);
}

Intf<IResultat> TServiceAuthentifiant::SupprimerTableau(std::span<const uint32_t> ATableauAuthentifiant,
                                                        TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiAuthentifiant(),
                                  ATableauAuthentifiant, AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
