// Curricula and assessment periods on the loopback data server: a client
// creates a curriculum, puts a subject of the fixture in it, creates a
// period outside calendars and gives it to the fixture's class, all through
// the remote proxies of the published base. Each call returns once its
// changes are broadcast: the client's copy holds them, the numbers the
// replies carry resolve against it, and a copy downloaded afterwards as well
// as the peer started again on its folder hold them too. A contribution time
// given to a link reaches the copy the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "core/base/DateTime.h"
#include "core/stream/BinaryFormatter.h"
#include "model/Cursus.h"
#include "model/LiensNotation.h"
#include "model/MatieresPonderations.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/services/Cursus_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "modes/BaseServiceWeb.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "peer/FixtureBouclage.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_cursus_notation_bouclage {

using kc::essai::TDonneesConnectees;
using kc::essai::Chercher;

// The message of a failed result; empty for none or a success.
std::string Erreur(const Intf<IResultat>& r) { return r && r->EstErreur() ? r->GetMessage() : std::string(); }

constexpr const char* kLibelleCursus = "Licence 3 Sciences";
constexpr const char* kCodeCursus = "L3S";
constexpr const char* kLibellePeriode = "Session de rattrapage";

// What the test made, as a base holds it: found by its texts and by the
// fixture's subject and class, never by number, so that every base is
// read on its own numbering.
struct TTrouves {
  uint32_t Cursus = 0;
  uint32_t Lien = 0;
  uint32_t Periode = 0;
  uint32_t Relation = 0;
};

TTrouves Trouver(TBaseXiKC& b) {
  TTrouves t;
  t.Cursus = Chercher(b.XiCursus(), [](const TypeCursus& c) { return c.Libelle == kLibelleCursus; });
  const uint32_t maths =
      Chercher(b.XiMatiere(), [](const TypeMatiere& m) { return m.Libelle == "Mathématiques"; });
  const uint32_t classe = Chercher(b.XiRessource(), [](const TypeRessource& r) {
    return r.Genre == TypeGenreRessource::Classe && r.Nom == "Master 1";
  });
  if (t.Cursus && maths)
    t.Lien = Chercher(b.XiMatiereCursus(), [&](const TypeMatiereCursus& l) {
      return l.GenreApport == TypeGenreApport::ApportCursus && l.NumeroElement == t.Cursus &&
             l.NumeroMatiere == maths && l.Nature == TypeNatureApport::NA_Obligatoire && l.NumeroLibelle == 0;
    });
  t.Periode = Chercher(b.XiPeriodeNotation(), [](const TypePeriodeNotation& p) {
    return p.Libelle == kLibellePeriode && p.NumeroCalendrierNotation == 0;
  });
  if (t.Periode && classe) t.Relation = b.XiRelationRessourcePeriodeNotation()->GetRelation(classe, t.Periode);
  return t;
}

// Everything the test made is in the base, with the values it was given.
void VerifierBase(TBaseXiKC& b, const char* quelle) {
  SCOPED_TRACE(quelle);
  const TTrouves t = Trouver(b);
  ASSERT_NE(t.Cursus, 0u);
  EXPECT_EQ(b.XiCursus()->Donnees(t.Cursus)->Code, kCodeCursus);
  EXPECT_NE(t.Lien, 0u);
  ASSERT_NE(t.Periode, 0u);
  EXPECT_EQ(b.XiPeriodeNotation()->Donnees(t.Periode)->DateDebut, EncodeDate(2025, 6, 16));
  EXPECT_EQ(b.XiPeriodeNotation()->Donnees(t.Periode)->DateFin, EncodeDate(2025, 7, 4));
  ASSERT_NE(t.Relation, 0u);
  const TypeRelationRessourcePeriodeNotation* r = b.XiRelationRessourcePeriodeNotation()->Donnees(t.Relation);
  EXPECT_EQ(r->NumeroCalendrierNotation, 0u);
}

class CursusNotationBouclage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d.Demarrer("cursus-notation-" + std::to_string(++numero) + "/"));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    // The broadcast goes to the logged connections.
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
  }
  void TearDown() override {
    Delier();
    d.Arreter();
  }
  void Delier() {
    if (!d.lien.interlocuteur) return;
    d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
  }

  TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  static inline int numero = 0;
};

TEST_F(CursusNotationBouclage, CursusMatiereEtPeriodeDiffusesAvantLaReponseEtRetelecharges) {
  Intf<IServiceCursus> cursus = base->GetService<IServiceCursus>();
  Intf<IServiceMatiereCursus> matieresCursus = base->GetService<IServiceMatiereCursus>();
  Intf<IServicePeriodeNotation> periodes = base->GetService<IServicePeriodeNotation>();
  ASSERT_TRUE(cursus && matieresCursus && periodes);
  TBaseXiKC& client = *copie.Xi;
  TBaseXiKC& serveur = *d.donnees->Base().BaseXiKC();
  const uint32_t maths = Chercher(client.XiMatiere(), [](const TypeMatiere& m) { return m.Libelle == "Mathématiques"; });
  const uint32_t classe = Chercher(client.XiRessource(), [](const TypeRessource& r) {
    return r.Genre == TypeGenreRessource::Classe && r.Nom == "Master 1";
  });
  ASSERT_TRUE(maths && classe);

  // The curriculum: the number of the reply is the copy's.
  uint32_t nouveau = 0;
  cursus->Creer(kLibelleCursus, kCodeCursus, nouveau);
  ASSERT_NE(nouveau, 0u);
  ASSERT_TRUE(client.XiCursus()->ArticleExiste(nouveau));
  EXPECT_EQ(client.XiCursus()->Donnees(nouveau)->Libelle, kLibelleCursus);
  EXPECT_EQ(client.XiCursus()->Donnees(nouveau)->Code, kCodeCursus);
  const uint32_t cursusServeur = serveur.XiCursus()->NumeroDeIdent(client.XiCursus()->IdentDeNumero(nouveau));
  ASSERT_NE(cursusServeur, 0u);
  EXPECT_EQ(serveur.XiCursus()->Donnees(cursusServeur)->Libelle, kLibelleCursus);

  // The subject in it, compulsory: the link is in the copy on the client's
  // numbers of the subject and of the curriculum.
  const uint32_t liensAvant = client.XiMatiereCursus()->GetNbArticles();
  const Intf<IResultat> ajout = matieresCursus->AjouterMatieresPourElementsDuGenre(
      std::vector<uint32_t>{maths}, TypeGenreApport::ApportCursus, std::vector<uint32_t>{nouveau},
      TypeNatureApport::NA_Obligatoire, "", OOT_AnnulerSiErreur);
  EXPECT_EQ(Erreur(ajout), "");
  EXPECT_EQ(client.XiMatiereCursus()->GetNbArticles(), liensAvant + 1);
  const TTrouves apresLien = Trouver(client);
  ASSERT_NE(apresLien.Lien, 0u);
  EXPECT_EQ(apresLien.Cursus, nouveau);
  EXPECT_NE(Trouver(serveur).Lien, 0u);

  // A period outside calendars, then given to the class.
  uint32_t periode = 0;
  periodes->Creer(kLibellePeriode, 0, EncodeDate(2025, 6, 16), EncodeDate(2025, 7, 4), periode);
  ASSERT_NE(periode, 0u);
  ASSERT_TRUE(client.XiPeriodeNotation()->ArticleExiste(periode));
  EXPECT_EQ(client.XiPeriodeNotation()->Donnees(periode)->Libelle, kLibellePeriode);
  EXPECT_EQ(client.XiPeriodeNotation()->Donnees(periode)->NumeroCalendrierNotation, 0u);
  const Intf<IResultat> affectation =
      periodes->AffecterPeriodesHorsCalendrierAuxRessources(std::vector<uint32_t>{classe},
                                                            std::vector<uint32_t>{periode}, OOT_AnnulerSiErreur);
  EXPECT_EQ(Erreur(affectation), "");
  const uint32_t relation = client.XiRelationRessourcePeriodeNotation()->GetRelation(classe, periode);
  ASSERT_NE(relation, 0u);
  // Beside the fixture's own period of the class, by period number.
  const uint32_t periodeFixture = Chercher(client.XiPeriodeNotation(), [](const TypePeriodeNotation& p) {
    return p.Libelle == TFixtureBouclage::kPeriodeNotation;
  });
  ASSERT_NE(periodeFixture, 0u);
  EXPECT_EQ(client.XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(classe),
            (std::vector<uint32_t>{std::min(periodeFixture, periode), std::max(periodeFixture, periode)}));
  EXPECT_NE(Trouver(serveur).Relation, 0u);

  VerifierBase(client, "copie du client");
  VerifierBase(serveur, "base du serveur");
  cursus = nullptr;
  matieresCursus = nullptr;
  periodes = nullptr;

  // A copy downloaded afterwards.
  {
    essai_produit::TBaseProduitEssai seconde;
    essai::TelechargerBaseBouclage(*seconde.Net);
    VerifierBase(*seconde.Xi, "copie téléchargée ensuite");
  }

  // The peer started again on its folder reads them from its file.
  Delier();
  d.donnees.reset();
  d.donnees = std::make_unique<TDonneesBouclage>(d.lien.serveur, d.dossier);
  VerifierBase(*d.donnees->Base().BaseXiKC(), "base relue");
}

// The contribution time of a subject for a course type: the fixture's
// typology "Cours" travels with the base, and the contribution the service
// makes is in the client's copy, on the number the reply carries, when the
// call returns.
TEST_F(CursusNotationBouclage, ApportDeTypologieDiffuseAvantLaReponse) {
  Intf<IServiceCursus> cursus = base->GetService<IServiceCursus>();
  Intf<IServiceMatiereCursus> matieresCursus = base->GetService<IServiceMatiereCursus>();
  ASSERT_TRUE(cursus && matieresCursus);
  TBaseXiKC& client = *copie.Xi;
  TBaseXiKC& serveur = *d.donnees->Base().BaseXiKC();
  const uint32_t typologie = client.XiTypologieCours()->GetTypologieParNom("Cours");
  ASSERT_NE(typologie, 0u);
  const uint32_t maths = Chercher(client.XiMatiere(), [](const TypeMatiere& m) { return m.Libelle == "Mathématiques"; });
  ASSERT_NE(maths, 0u);
  uint32_t nouveau = 0;
  cursus->Creer(kLibelleCursus, kCodeCursus, nouveau);
  ASSERT_NE(nouveau, 0u);
  EXPECT_EQ(Erreur(matieresCursus->AjouterMatieresPourElementsDuGenre(
                std::vector<uint32_t>{maths}, TypeGenreApport::ApportCursus, std::vector<uint32_t>{nouveau},
                TypeNatureApport::NA_Obligatoire, "", OOT_AnnulerSiErreur)),
            "");
  const uint32_t lien = Trouver(client).Lien;
  ASSERT_NE(lien, 0u);

  uint32_t apport = 0;
  matieresCursus->ModifierQuotite(lien, typologie, 90, apport);
  ASSERT_NE(apport, 0u);
  EXPECT_EQ(client.XiApportCursus()->GetApport(lien, typologie), apport);
  ASSERT_TRUE(client.XiApportCursus()->ArticleExiste(apport));
  EXPECT_EQ(client.XiApportCursus()->Donnees(apport)->QuotiteMatiere, 90);
  const uint32_t apportServeur =
      serveur.XiApportCursus()->NumeroDeIdent(client.XiApportCursus()->IdentDeNumero(apport));
  ASSERT_NE(apportServeur, 0u);
  EXPECT_EQ(serveur.XiApportCursus()->Donnees(apportServeur)->QuotiteMatiere, 90);
  cursus = nullptr;
  matieresCursus = nullptr;
}

}  // namespace kc::essai_cursus_notation_bouclage
