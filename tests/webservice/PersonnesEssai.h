#pragma once
// What the tests of the people interfaces share: the rejection line, a
// connected user who administers the data server number 1 when told, and
// the login records a recording service writes.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/ListesReference.h"
#include "tests/placement/ServicesEnregistreurs.h"

namespace kc::essai_svcw {

inline constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
inline constexpr const char* kRefusService = "Modification impossible";

struct TSessionAdministrateurEssai : TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
  uint32_t GetNumeroUtilisateur() override { return 0; }
  bool EstAdministrateurServeur(uint32_t serveur) override { return Administrateur && serveur == 1; }
  bool Administrateur = false;
};

// Registers a new connected user (not an administrator until told); the
// caller removes the extension when done.
inline TSessionAdministrateurEssai& InstallerSessionEssai() {
  auto session = NouvelleInterface<IGestionUtilisateurConnecte, TSessionAdministrateurEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID, Intf<IInterface>(session.get()));
  return *static_cast<TSessionAdministrateurEssai*>(session.get());
}

// The individual's login record of that kind, created when missing (a Net
// login "net<number>"); an empty CAS login removes it.
inline void EcrireAuthentifiant(TBaseXiKC& racine, uint32_t individu, TypeGenreConnexion connexion,
                                TypeGenreAuthentifiant genre, std::optional<std::string> login,
                                std::optional<std::string> motDePasse) {
  TXiAuthentifiant& table = *racine.XiAuthentifiant();
  const uint32_t existant = table.GetAuthentifiant(individu, genre, connexion);
  if (genre == TypeGenreAuthentifiant::GAut_CAS && login && login->empty()) {
    if (existant) table.Supprimer(existant);
    return;
  }
  TypeAuthentifiant a;
  if (existant) {
    table.LireArticleExistant(existant, a);
  } else {
    table.InitialiserArticle(a);
    a.NumeroIndividu = individu;
    a.GenreConnexion = connexion;
    a.GenreAuthentifiant = genre;
    a.Login.SetValeurEnClair(genre == TypeGenreAuthentifiant::GAut_Net ? "net" + std::to_string(individu) : "");
    a.MotDePasse.SetValeurEnClair("");
  }
  if (login) a.Login.SetValeurEnClair(*login);
  if (motDePasse) a.MotDePasse.SetValeurEnClair(*motDePasse);
  if (existant)
    table.Modifier(existant, a);
  else
    table.Creer(a);
}

// The creation `operation` of a reference list's recording service: refused
// (kRefusService) when "<nom>.Creer" is in `refusees`; otherwise records
// "<nom>:<arguments>" in `creations` (a country's nationality and code, a
// place's country after a "|") and adds the entry to `table`.
template <class T, class Table>
void ProgrammerCreationListe(essai_traitements::TServiceEnregistreur& service, const std::string& operation,
                             const std::string& nom, Table& table, std::string T::*champ, const char* texte,
                             const std::set<std::string>& refusees, std::vector<std::string>& creations) {
  service.Comportements[operation] = [nom, &table, champ, texte, &refusees,
                                      &creations](const essai_traitements::TAppel& a) {
    if (refusees.count(nom + ".Creer")) throw Exception(kRefusService);
    T t{};
    t.*champ = a.Valeur<std::string>(texte);
    std::string arguments = t.*champ;
    if constexpr (std::is_same_v<T, TypePays>) {
      t.Nationalite = a.Valeur<std::string>("ANationalite");
      t.Code = a.Valeur<std::string>("ACode");
      arguments += "|" + t.Nationalite + "|" + t.Code;
    }
    if constexpr (std::is_same_v<T, TypeLieu>) {
      t.NumeroPays = a.Valeur<uint32_t>("ANumeroPays");
      arguments += "|" + std::to_string(t.NumeroPays);
    }
    creations.push_back(nom + ":" + arguments);
    a.Valeur<uint32_t>("ANumeroCree") = table.Creer(t);
  };
}

}  // namespace kc::essai_svcw
