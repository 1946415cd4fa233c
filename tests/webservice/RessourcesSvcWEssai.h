#pragma once
// What the tests of the resource interfaces (promotions, TD/options) share:
// a recording resource service that applies the field changes and the
// deletions it is asked to the base, as the data server's broadcast would.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Ressources.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/PersonnesEssai.h"

namespace kc::essai_svcw {

// The resource service `s` changes the fields of the base's resources
// (name, code, long label, e-mail, entered head count, hour limits, owner,
// UID), each refused with kRefusService while its name is in `refusees`;
// its SupprimerTableau deletes what it is given, but the numbers of
// `nonSupprimables` and those already gone, which it names as failures;
// each array it gets goes to `supprimes`.
inline void ProgrammerRessourcesEssai(essai_traitements::TServiceEnregistreur& s, TBaseXiKC& racine,
                                      const std::set<std::string>& refusees,
                                      const std::set<uint32_t>& nonSupprimables,
                                      std::vector<std::vector<uint32_t>>& supprimes) {
  using essai_traitements::TAppel;
  auto champ = [&s, &racine, &refusees](const char* nom, auto appliquer) {
    s.Comportements[nom] = [&racine, &refusees, nom, appliquer](const TAppel& a) {
      if (refusees.count(nom)) throw Exception(kRefusService);
      const uint32_t numero = a.Valeur<uint32_t>("ANumeroRessource");
      TypeRessource r;
      racine.XiRessource()->LireArticleExistant(numero, r);
      appliquer(r, a);
      racine.XiRessource()->Modifier(numero, r);
    };
  };
  champ("ModifierNom", [](TypeRessource& r, const TAppel& a) { r.Nom = a.Valeur<std::string>("ANom"); });
  champ("ModifierCode", [](TypeRessource& r, const TAppel& a) { r.Code = a.Valeur<std::string>("ACode"); });
  champ("ModifierLibelleLong",
        [](TypeRessource& r, const TAppel& a) { r.LibelleLong = a.Valeur<std::string>("ALibelle"); });
  champ("ModifierEmail", [](TypeRessource& r, const TAppel& a) { r.Email = a.Valeur<std::string>("AEmail"); });
  champ("ModifierEffectifSaisi",
        [](TypeRessource& r, const TAppel& a) { r.EffectifSaisi = a.Valeur<int32_t>("AEffectif"); });
  champ("ModifierMaxHeuresJour",
        [](TypeRessource& r, const TAppel& a) { r.MaxHeuresJour = a.Valeur<int32_t>("AMaxHeuresJour"); });
  champ("ModifierMaxHeuresHebdo",
        [](TypeRessource& r, const TAppel& a) { r.MaxHeuresHebdo = a.Valeur<int32_t>("AMaxHeuresHebdo"); });
  champ("ModifierProprio",
        [](TypeRessource& r, const TAppel& a) { r.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur"); });
  champ("ModifierIdentifiant",
        [](TypeRessource& r, const TAppel& a) { r.Identifiant = a.Valeur<std::string>("AIdentifiant"); });
  s.Comportements["SupprimerTableau"] = [&racine, &nonSupprimables, &supprimes](const TAppel& a) {
    supprimes.push_back(a.Tableau("ATableauRessources"));
    std::vector<uint32_t> echecs;
    int32_t succes = 0;
    for (uint32_t n : supprimes.back()) {
      // A number already deleted fails, as on the data server.
      if (nonSupprimables.count(n) || !racine.XiRessource()->ArticleExiste(n)) {
        echecs.push_back(n);
      } else {
        racine.XiRessource()->Supprimer(n);
        ++succes;
      }
    }
    a.Repondre(echecs.empty() ? nullptr : essai_traitements::ResultatTableau(succes, echecs));
  };
}

}  // namespace kc::essai_svcw
