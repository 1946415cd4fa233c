// The marking references on the loopback data server: a base created anew
// in its folder holds the kinds of assessment, the decisions, the weightings
// (60/60 the unit one) and the example mark calendars, made through its real
// services; a client's downloaded copy holds them; a remote call naming a
// mark calendar reaches the calendar service and its change is broadcast to
// the client's copy before the reply.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "core/stream/BinaryFormatter.h"
#include "model/Devoirs.h"
#include "model/MatieresPonderations.h"
#include "model/PeriodesNotation.h"
#include "model/ServicesNotation.h"
#include "model/services/PeriodeNotation_idl.h"
#include "modes/BaseServiceWeb.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_references_notation_bouclage {

using kc::essai::TDonneesConnectees;

// Labels come out in the order Numeros() gives, so comparing the returned vector checks the order
// and the number of records as well as their text. Decisions and Calendriers work the same way.
std::vector<std::string> Genres(TBaseXiKC& b) {
  std::vector<std::string> v;
  for (uint32_t n : b.XiGenreNotation()->Numeros()) v.push_back(b.XiGenreNotation()->Donnees(n)->Libelle);
  return v;
}
std::vector<std::string> Decisions(TBaseXiKC& b) {
  std::vector<std::string> v;
  for (uint32_t n : b.XiDecision()->Numeros()) v.push_back(b.XiDecision()->Donnees(n)->Libelle);
  return v;
}
// Each weighting is written as its two stored terms, unreduced: 30 over 60 gives "30/60", not
// "1/2", so a changed denominator shows up too.
std::vector<std::string> Ponderations(TBaseXiKC& b) {
  std::vector<std::string> v;
  for (uint32_t n : b.XiPonderation()->Numeros()) {
    const TypePonderation* p = b.XiPonderation()->Donnees(n);
    v.push_back(std::to_string(p->Numerateur) + "/" + std::to_string(p->Denominateur));
  }
  return v;
}
std::vector<std::string> Calendriers(TBaseXiKC& b) {
  std::vector<std::string> v;
  for (uint32_t n : b.XiCalendrierNotation()->Numeros()) v.push_back(b.XiCalendrierNotation()->Donnees(n)->Libelle);
  return v;
}

const std::vector<std::string> kGenres = {"Contrôle continu", "Partiel", "Projet", "Stage"};
// The order is part of the expectation: the unit weighting comes first, then the others by rising
// numerator.
const std::vector<std::string> kPonderations = {"60/60", "0/60",  "15/60",  "20/60",  "30/60",  "40/60", "45/60",
                                                "75/60", "80/60", "90/60", "100/60", "105/60", "120/60"};

// Members are destroyed in reverse order of declaration, so g1, whose address is given to base,
// outlives it, as do the copy and the connection.
class ReferencesNotationBouclage : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(d.Demarrer("references-notation-" + std::to_string(++numero) + "/")); }
  void TearDown() override {
    // The remote test gives the interlocutor the copy's context; it is taken back here, while the
    // copy still exists.
    d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    // Null in the test that only downloads. The proxies go before the connection they were built
    // on is stopped.
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }

  TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  // Shared by the fixture objects, since googletest builds a new one for each test: the first run
  // uses "references-notation-1/", the next "references-notation-2/", and no test meets another's
  // folder.
  static inline int numero = 0;
};

TEST_F(ReferencesNotationBouclage, NewBaseHoldsThemAndTheDownloadedCopyToo) {
  TBaseXiKC& serveur = *d.donnees->Base().BaseXiKC();
  EXPECT_EQ(Genres(serveur), kGenres);
  EXPECT_EQ(Decisions(serveur), (std::vector<std::string>{"Année validée", "Semestre validé"}));
  EXPECT_EQ(Ponderations(serveur), kPonderations);
  // Fatal on zero, because the next line looks the record up by this number.
  ASSERT_NE(serveur.XiPonderation()->GetPonderationInitiale(), 0u);
  EXPECT_EQ(serveur.XiPonderation()->Donnees(serveur.XiPonderation()->GetPonderationInitiale())->Numerateur, 60);
  EXPECT_EQ(Calendriers(serveur).size(), 5u);
  EXPECT_GT(serveur.XiPeriodeNotation()->GetNbArticles(), 5u);

  essai::TelechargerBaseBouclage(*copie.Net);
  EXPECT_EQ(Genres(*copie.Xi), kGenres);
  EXPECT_EQ(Decisions(*copie.Xi), Decisions(serveur));
  EXPECT_EQ(Ponderations(*copie.Xi), kPonderations);
  EXPECT_EQ(Calendriers(*copie.Xi), Calendriers(serveur));
  EXPECT_EQ(copie.Xi->XiPeriodeNotation()->GetNbArticles(), serveur.XiPeriodeNotation()->GetNbArticles());

  // The peer started again on its folder reads them back, unchanged.
  const std::vector<std::string> calendriers = Calendriers(serveur);
  // Destroyed before its successor is built: assigning directly would construct the second data
  // server on the folder while the first still held it. The reference serveur is dead from here
  // on, which is why the calendar labels were copied beforehand and the base is fetched again.
  d.donnees.reset();
  d.donnees = std::make_unique<TDonneesBouclage>(d.lien.serveur, d.dossier);
  TBaseXiKC& relue = *d.donnees->Base().BaseXiKC();
  EXPECT_EQ(Genres(relue), kGenres);
  EXPECT_EQ(Ponderations(relue), kPonderations);
  EXPECT_EQ(Calendriers(relue), calendriers);
}

TEST_F(ReferencesNotationBouclage, RemoteRenameOfAnExampleCalendarReachesTheClientsCopy) {
  DeclarerInterfacesServicesLocauxKC();
  d.donnees->DevenirServeurDeDonnees();
  ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
  // The connection is marked as logged in directly, with no login exchange.
  d.lien.serveur.Connexion(d.C())->Loguee = true;
  // The download comes before the call, as the calendar's number is read from this copy.
  essai::TelechargerBaseBouclage(*copie.Net);
  d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
  base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
  Intf<IServiceCalendrierNotation> calendriers = base->GetService<IServiceCalendrierNotation>();
  ASSERT_TRUE(calendriers);
  TXiCalendrierNotation* client = copie.Xi->XiCalendrierNotation();
  ASSERT_GT(client->GetNbArticles(), 0u);
  const uint32_t calendrier = client->GetNumerosArticles().front();
  // Numbers belong to one base, so the ident is what finds the same calendar on the peer's side
  // below.
  const uint32_t ident = client->IdentDeNumero(calendrier);
  calendriers->ModifierLibelle(calendrier, "Calendrier renommé");
  // Read straight after the call with no waiting, so this holds only if the change has already
  // reached the copy.
  EXPECT_EQ(client->Donnees(calendrier)->Libelle, "Calendrier renommé");
  TXiCalendrierNotation* serveur = d.donnees->Base().BaseXiKC()->XiCalendrierNotation();
  ASSERT_NE(serveur->NumeroDeIdent(ident), 0u);
  EXPECT_EQ(serveur->Donnees(serveur->NumeroDeIdent(ident))->Libelle, "Calendrier renommé");
  // Lets go of the service before TearDown empties and destroys base, which supplied it.
  calendriers = nullptr;
}

}  // namespace kc::essai_references_notation_bouclage
