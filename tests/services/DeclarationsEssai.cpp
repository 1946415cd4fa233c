// The check of a service's registration against a table of its
// article-number parameters.
#include <set>
#include <string>
#include <vector>

#include "netbase/SerialisateursArticles.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services {

void VerifierNumerosSurTables(TListeProxiesServicesInvocables& liste, const TGUID& iid,
                              std::span<const TypeNumeroSurTable> attendus, int32_t premiereOperation) {
  Intf<IProxyServiceInvocable> proxy = liste.GetProxy(iid);
  auto* generique = proxy ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get()) : nullptr;
  ASSERT_NE(generique, nullptr) << "service non recensé";
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  const auto methode = [&](const std::string& nom) -> TInfoMethodeServiceInvocable* {
    for (int32_t m = 3; m < info->GetNombreMethodes(); ++m)
      if (info->GetInfoMethodeDIndice(m)->FNom == nom) return info->GetInfoMethodeDIndice(m);
    return nullptr;
  };
  const auto numero = [](TInfoParametreServiceInvocable* p) {
    return p ? dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get()) : nullptr;
  };

  std::set<std::string> declares;
  for (const TypeNumeroSurTable& d : attendus) {
    SCOPED_TRACE(std::string(d.Operation) + "." + d.Parametre);
    declares.insert(std::string(d.Operation) + "." + d.Parametre);
    TInfoMethodeServiceInvocable* m = methode(d.Operation);
    ASSERT_NE(m, nullptr) << "pas d'opération";
    if (d.Position >= 0) {
      std::vector<std::string> ordre;
      for (int32_t k = 0; k < m->GetNombreParametres(); ++k)
        if (m->GetIEmeInfoParametre(k)->FNom != "Result") ordre.push_back(m->GetIEmeInfoParametre(k)->FNom);
      const std::string parametre = d.Parametre;
      ASSERT_LT(static_cast<size_t>(d.Position), ordre.size());
      EXPECT_EQ(ordre[static_cast<size_t>(d.Position)], parametre.substr(0, parametre.find('.')));
    }
    TInfoParametreServiceInvocable* p = m->GetInfoParametre(d.Parametre);
    ASSERT_NE(p, nullptr) << "pas de paramètre";
    TSerialisateurNumeroArticle* s = numero(p);
    ASSERT_NE(s, nullptr) << "non déclaré";
    EXPECT_EQ(s->Table(), d.Table);
  }

  for (int32_t i = premiereOperation; i < info->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDIndice(i);
    for (int32_t k = 0; k < m->GetNombreParametres(); ++k) {
      const std::string nom = m->GetIEmeInfoParametre(k)->FNom;
      for (const std::string& chemin : {nom, nom + ".Elements"}) {
        if (declares.count(m->FNom + "." + chemin)) continue;
        // A parameter that is not an array has no elements.
        TInfoParametreServiceInvocable* p = nullptr;
        try {
          p = m->GetInfoParametre(chemin);
        } catch (const Exception&) {
          continue;
        }
        EXPECT_EQ(numero(p), nullptr) << m->FNom << "." << chemin << " déclaré";
      }
    }
  }
}

}  // namespace kc::essai_services
