// The every-load patcher of the curricula on a base read from its image,
// with the real curriculum services in the base's lists: a contribution of
// no minutes is removed with its customisations, the others stay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/Ressources.h"
#include "placement/InitialisationPlacement.h"
#include "services/ServiceMatiereCursus.h"
#include "services/ServiceRessourceCursus.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/netbase/BaseProduitEssai.h"

using namespace kc;

namespace essai_patcheur_apports {

// The subject-link service with the right to change curricula: the
// patcher runs for whoever opens the base.
class TServiceMatiereCursusPatch : public TServiceMatiereCursus {
 public:
  using TServiceMatiereCursus::TServiceMatiereCursus;

 protected:
  bool PossedeDroit(TypeDroitMatiereCursus) override { return true; }
};

// The real services themselves (called in the process, no invoker), then
// the fixture's.
class TListeDeuxListes : public TListeProxiesServicesAbstraite {
 public:
  TListeDeuxListes(TListeProxiesServicesInvocables* a, TListeProxiesServicesAbstraite* b) : A(a), B(b) {}
  bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) override {
    return A->ChercherService(iid, proxy) || B->ChercherProxy(iid, proxy);
  }
  void Vider() override {}

 private:
  TListeProxiesServicesInvocables* A;
  TListeProxiesServicesAbstraite* B;
};

// A subject with that label. (While subjects have no stored table, the
// base read holds none: its subject link reads without subject.)
uint32_t Matiere(TBaseXiKC& b, const std::string& libelle) {
  TypeMatiere m;
  b.XiMatiere()->InitialiserArticle(m);
  m.Libelle = libelle;
  m.CodeMatiere = libelle;
  return b.XiMatiere()->Creer(m);
}

}  // namespace essai_patcheur_apports

using namespace essai_patcheur_apports;

TEST(PatcheurApportsCursus, ContributionWithoutMinutesLeavesWithItsCustomisationsOnceRead) {
  static const bool initialise = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
  (void)initialise;
  // The base written: two contributions of one subject link, 0 and 90
  // minutes, each chosen by the class's curriculum.
  essai_produit::TBaseProduitEssai source;
  Intf<IResultat> creation;
  source.Net->Creer(nullptr, true, creation);
  TBaseXiKC& s = *source.Xi;
  const uint32_t matiere = Matiere(s, "Mathématiques");
  TypeCursus cursus;
  s.XiCursus()->InitialiserArticle(cursus);
  cursus.Libelle = "Licence";
  const uint32_t numeroCursus = s.XiCursus()->Creer(cursus);
  TypeMatiereCursus lien{0, matiere, TypeGenreApport::ApportCursus, numeroCursus, TypeNatureApport::NA_Obligatoire, 0};
  const uint32_t numeroLien = s.XiMatiereCursus()->Creer(lien);
  const auto typologie = [&](const std::string& nom) {
    if (uint32_t n = s.XiTypologieCours()->GetTypologieParNom(nom)) return n;
    TypeTypologieCours t{0, 0x0000FF, nom};
    return s.XiTypologieCours()->Creer(t);
  };
  const uint32_t typeTD = typologie("TD");
  const uint32_t typeTP = typologie("TP");
  TypeApportCursus vide{0, numeroLien, typeTD, 0}, plein{0, numeroLien, typeTP, 90};
  const uint32_t apportVide = s.XiApportCursus()->Creer(vide);
  const uint32_t apportPlein = s.XiApportCursus()->Creer(plein);
  TypeRessource classe;
  s.XiRessource()->InitialiserRessource(classe, TypeGenreRessource::Classe);
  classe.Nom = "L1";
  const uint32_t numeroClasse = s.XiRessource()->Creer(classe);
  TypeRessourceCursus suivi{0, numeroClasse, numeroCursus, 0};
  const uint32_t ressourceCursus = s.XiRessourceCursus()->Creer(suivi);
  TypePersonnalisationCursus choixVide{0, ressourceCursus, apportVide}, choixPlein{0, ressourceCursus, apportPlein};
  s.XiPersonnalisationCursus()->Creer(choixVide);
  s.XiPersonnalisationCursus()->Creer(choixPlein);
  const uint32_t identPlein = s.XiApportCursus()->IdentDeNumero(apportPlein);
  const uint32_t identVide = s.XiApportCursus()->IdentDeNumero(apportVide);
  const std::vector<uint8_t> image = essai_produit::Image(*source.Net);

  // The base read, with real transactions and the real curriculum services.
  essai_produit::TBaseProduitEssai lue;
  TBaseXiKC& l = *lue.Xi;
  Intf<essai::TBaseTransEssai> transactions(Nouveau<essai::TBaseTransEssai>(lue.Xi.get()));
  TSetupBaseXi::SetBaseTrans(l, transactions.get());
  TListeProxiesServicesInvocables services;
  std::vector<Intf<IInterface>> gardes;
  gardes.emplace_back(Nouveau<TServiceMatiereCursusPatch>(&services, lue.Net.get(), lue.Xi.get())->AsIInterface());
  gardes.emplace_back(Nouveau<TServiceRessourceCursus>(&services, lue.Net.get(), lue.Xi.get())->AsIInterface());
  TListeDeuxListes liste(&services, &lue.Liste);
  l.SetListeProxies(&liste);
  lue.Net->SetProxiesLocaux(std::make_unique<TListeDeuxListes>(&services, &lue.Liste));
  essai_produit::LireImage(*lue.Net, image);

  ASSERT_EQ(l.XiApportCursus()->GetNbArticles(), 1u);
  EXPECT_EQ(l.XiApportCursus()->NumeroDeIdent(identVide), 0u);
  const uint32_t lu = l.XiApportCursus()->NumeroDeIdent(identPlein);
  ASSERT_NE(lu, 0u);
  EXPECT_EQ(l.XiApportCursus()->Donnees(lu)->QuotiteMatiere, 90);
  // The customisation of the contribution removed went with it.
  ASSERT_EQ(l.XiPersonnalisationCursus()->GetNbArticles(), 1u);
  for (uint32_t n : l.XiPersonnalisationCursus()->Numeros())
    EXPECT_EQ(l.XiPersonnalisationCursus()->Donnees(n)->NoApportCursus, lu);
  // The subject link, the curriculum and the enrolment stay.
  EXPECT_EQ(l.XiMatiereCursus()->GetNbArticles(), 1u);
  EXPECT_EQ(l.XiRessourceCursus()->GetNbArticles(), 1u);

  // Read into a base without the curriculum services, both stay: the
  // services removed it.
  essai_produit::TBaseProduitEssai sans;
  essai_produit::LireImage(*sans.Net, image);
  EXPECT_EQ(sans.Xi->XiApportCursus()->GetNbArticles(), 2u);
  EXPECT_EQ(sans.Xi->XiPersonnalisationCursus()->GetNbArticles(), 2u);

  l.SetListeProxies(nullptr);
  lue.Net->SetProxiesLocaux(nullptr);
  services.Vider();
  gardes.clear();
  TSetupBaseXi::SetBaseTrans(l, nullptr);
}
