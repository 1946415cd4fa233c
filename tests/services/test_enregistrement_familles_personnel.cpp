// The registration of the family, sub-family and staff services: each
// parameter that holds article numbers sits at its place and travels as an
// ident of its table, the elements of families by their kind parameter over
// the fourteen tables of the kinds in order, and no other parameter is
// declared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/Familles.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/PanneauxLumineux.h"
#include "model/PeriodesNotation.h"
#include "model/Personnels.h"
#include "model/Ressources.h"
#include "netbase/SerialisateursArticles.h"
#include "services/ServiceFamille.h"
#include "services/ServicePersonnel.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_enregistrement_familles_personnel {

using essai_services::TypeNumeroSurTable;
using essai_services::VerifierNumerosSurTables;

// Checks how the family, sub-family and staff services declare their article numbers for remote
// calls. Each test registers just the service it needs, fixes the number of operations, then
// compares the declared parameters with a hand-written list through VerifierNumerosSurTables.
// Families need a second pass, because the table of some numbers depends on a kind passed in the
// same call: that pass fetches each operation with Methode and inspects the parameter's serialiser
// directly. The descriptions it reads are held in Infos, so the plain pointers it works with stay
// usable until the test ends.
class EnregistrementFamillesPersonnel : public essai_services::RacineDesServices {
 protected:
  // Searches by name from index 3, after the methods of IInterface, and returns the first match.
  // Null means either that the interface has no generic proxy or that no operation bears the name,
  // so callers assert the result before using it.
  TInfoMethodeServiceInvocable* Methode(const TGUID& iid, const std::string& nom) {
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(Liste.GetProxy(iid).get());
    if (!generique) return nullptr;
    Intf<IInfoServiceInvocable> info = generique->GetInfoService();
    // The result is a plain pointer into this description, while `info` itself disappears on
    // return. Storing the reference first keeps the description held for as long as the fixture
    // exists. Repeated calls simply add further references.
    Infos.push_back(info);
    for (int32_t m = 3; m < info->GetNombreMethodes(); ++m)
      if (info->GetInfoMethodeDIndice(m)->FNom == nom) return info->GetInfoMethodeDIndice(m);
    return nullptr;
  }
  std::vector<Intf<IInfoServiceInvocable>> Infos;
};

TEST_F(EnregistrementFamillesPersonnel, Familles) {
  Service<TServiceFamille>();
  TBaseXiKC& b = *Racine;
  // The 3 stands for the methods of IInterface and the 17 for the service's own. The two lists of
  // this test name all 17 between them, so a new operation fails here until someone decides which
  // rows it needs.
  ASSERT_EQ(InfoServiceDe<IServiceFamille>()->GetNombreMethodes(), 3 + 17);
  // Only numbers with a fixed table appear here. AjouterSousFamilleAElement has its sub-family at
  // position 0 and the created relation at position 3, while its ANumeroArticle, at position 2, is
  // left to the list by kind. Two operations are absent altogether because their numbers all
  // depend on a kind.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiFamille(), 2},
      {"AjouterSousFamilleAElement", "ANumeroSousFamille", b.XiSousFamille(), 0},
      {"AjouterSousFamilleAElement", "ANumeroCree", b.XiRelationFamille(), 3},
      {"AffecterSousFamillesElements", "ANumeroFamille", b.XiFamille(), 1},
      {"AffecterSousFamillesElements", "ATableauSousFamillesCocheVerte.Elements", b.XiSousFamille(), 3},
      {"AffecterSousFamillesElements", "ATableauSousFamillesCocheGrise.Elements", b.XiSousFamille(), 4},
      {"ModifierNom", "ANumeroFamille", b.XiFamille(), 0},
      {"ModifierPublication", "ANumeroFamille", b.XiFamille(), 0},
      {"ModifierProprietaire", "ANumeroFamille", b.XiFamille(), 0},
      {"ModifierProprietaire", "ANumeroProprietaire", b.XiCopieUtilisateur(), 1},
      {"ModifierProprietaireTableau", "ATableauFamilles.Elements", b.XiFamille(), 0},
      {"ModifierProprietaireTableau", "ANumeroProprietaire", b.XiCopieUtilisateur(), 1},
      {"AjouterGenre", "ANumeroFamille", b.XiFamille(), 0},
      {"ModifierGenres", "ANumeroFamille", b.XiFamille(), 0},
      {"ModifierGenresTableau", "ATableauFamilles.Elements", b.XiFamille(), 0},
      {"Supprimer", "ANumeroFamille", b.XiFamille(), 0},
      {"SupprimerTableau", "ATableauFamilles.Elements", b.XiFamille(), 0},
      {"SupprimerTableauRelationsFamille", "ATableauRelationsFamilles.Elements", b.XiRelationFamille(), 0},
      {"EnleverSousFamilleAElement", "ANumeroSousFamille", b.XiSousFamille(), 0},
      {"EnleverGenre", "ANumeroFamille", b.XiFamille(), 0},
  };
  VerifierNumerosSurTables(Liste, IServiceFamille::IID, attendus);

  // The elements by kind: the fourteen tables in the kinds' order.
  const std::vector<TXiClientServeur_*> parGenre = {
      b.XiMatiere(), b.XiRessource(), b.XiRessource(), b.XiEleve(), b.XiRessource(),
      b.XiCursus(), b.XiModule(), b.XiCours(), b.XiEntreprise(), b.XiMaitreDeStage(),
      b.XiPeriodeNotation(), b.XiPanneauLumineux(), b.XiCalendrierNotation(), b.XiCalendrier()};
  // `Genre` names the parameter that selects the table. It is not the same everywhere:
  // AffecterSousFamillesElements uses AGenreElements, the others AGenreFamille.
  // DupliquerPourLElementDuGenre has two rows, as the original element and the new one both follow
  // the same kind.
  const struct {
    const char* Operation;
    const char* Parametre;
    int32_t Position;
    const char* Genre;
  } parGenres[] = {
      {"AjouterSousFamilleAElement", "ANumeroArticle", 2, "AGenreFamille"},
      {"AffecterSousFamillesElements", "ATableauArticles.Elements", 2, "AGenreElements"},
      {"DupliquerPourLElementDuGenre", "ANumeroElementADupliquer", 0, "AGenreFamille"},
      {"DupliquerPourLElementDuGenre", "ANumeroNouvelElement", 2, "AGenreFamille"},
      {"EnleverSousFamilleAElement", "ANumeroArticle", 2, "AGenreFamille"},
      {"EnleverSousFamillesAElementDuGenre", "ANumeroArticle", 1, "AGenreFamille"},
  };
  for (const auto& c : parGenres) {
    // A failed ASSERT leaves the whole test, so later rows are then not examined. The trace tells
    // which operation and parameter stopped it.
    SCOPED_TRACE(std::string(c.Operation) + "." + c.Parametre);
    TInfoMethodeServiceInvocable* m = Methode(IServiceFamille::IID, c.Operation);
    ASSERT_NE(m, nullptr);
    const std::string parametre = c.Parametre;
    std::vector<std::string> ordre;  // the parameters, a function's result aside
    // A function's description also lists its result as a parameter named "Result". It is skipped
    // so that positions count only the real arguments, from 0.
    for (int32_t k = 0; k < m->GetNombreParametres(); ++k)
      if (m->GetIEmeInfoParametre(k)->FNom != "Result") ordre.push_back(m->GetIEmeInfoParametre(k)->FNom);
    ASSERT_LT(static_cast<size_t>(c.Position), ordre.size());
    // The position belongs to the parameter as a whole, so any suffix is cut first:
    // "ATableauArticles.Elements" becomes "ATableauArticles". Without a dot, find returns npos and
    // substr keeps the full name. The assertion above keeps the index within bounds.
    EXPECT_EQ(ordre[static_cast<size_t>(c.Position)], parametre.substr(0, parametre.find('.')));
    // Here the full name is used, suffix included, because for an array the serialiser to examine
    // is that of its elements.
    TInfoParametreServiceInvocable* p = m->GetInfoParametre(c.Parametre);
    ASSERT_NE(p, nullptr);
    auto* s = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->FSerialisateur.get());
    ASSERT_NE(s, nullptr) << "non déclaré par genre";
    // Length, order and pointers must all match, since a table's rank corresponds to the kind. The
    // resource table appears at ranks 1, 2 and 4, and removing the repeats would shift every later
    // kind onto another table.
    EXPECT_EQ(s->Tables(), parGenre);
    ASSERT_NE(s->PremierGenre(), nullptr);
    EXPECT_EQ(s->PremierGenre()->FNom, c.Genre);
  }
}

TEST_F(EnregistrementFamillesPersonnel, SousFamilles) {
  Service<TServiceSousFamille>();
  TBaseXiKC& b = *Racine;
  // Three methods of IInterface and four operations make 7. The rows below name all four, with two
  // for Creer: the parent family at position 1 and the created sub-family at position 2.
  ASSERT_EQ(InfoServiceDe<IServiceSousFamille>()->GetNombreMethodes(), 3 + 4);
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroFamille", b.XiFamille(), 1},
      {"Creer", "ANumeroCree", b.XiSousFamille(), 2},
      {"ModifierNom", "ANumeroSousFamille", b.XiSousFamille(), 0},
      {"Supprimer", "ANumeroSousFamille", b.XiSousFamille(), 0},
      {"SupprimerTableau", "ATableauSousFamilles.Elements", b.XiSousFamille(), 0},
  };
  VerifierNumerosSurTables(Liste, IServiceSousFamille::IID, attendus);
}

TEST_F(EnregistrementFamillesPersonnel, Personnel) {
  Service<TServicePersonnel>();
  TBaseXiKC& b = *Racine;
  // All 22 operations appear in the list below, in 27 rows: each has a staff number, and five have
  // a second number as well, for the title or the rooms.
  ASSERT_EQ(InfoServiceDe<IServicePersonnel>()->GetNombreMethodes(), 3 + 22);
  TXiClientServeur_* p = b.XiPersonnel();
  TXiClientServeur_* r = b.XiRessource();
  // The rooms travel on the resource table `r`, at position 1, after the staff. In the array forms
  // both parameters are arrays, so both rows end in ".Elements". The name of the staff array
  // varies between operations, from ATableauPersonnels to ATableau and ATableauLogisticiens, and
  // must be written as the interface declares it.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", p, 2},
      {"Supprimer", "ANumeroPersonnel", p, 0},
      {"SupprimerTableau", "ATableauPersonnels.Elements", p, 0},
      {"ModifierCivilite", "ANumeroPersonnel", p, 0},
      {"ModifierCivilite", "ANumeroCivilite", b.XiCivilite(), 1},
      {"ModifierNom", "ANumeroPersonnel", p, 0},
      {"ModifierPrenoms", "ANumeroPersonnel", p, 0},
      {"ModifierEmail", "ANumeroPersonnel", p, 0},
      {"ModifierTelephoneFixe", "ANumeroPersonnel", p, 0},
      {"ModifierTelephonePortableIndicatif", "ANumeroPersonnel", p, 0},
      {"ModifierTelephonePortableNumero", "ANumeroPersonnel", p, 0},
      {"ModifierIdentifiantConnexion", "ANumeroPersonnel", p, 0},
      {"ModifierMotDePasse", "ANumeroPersonnel", p, 0},
      {"ModifierMotDePasseDuTableau", "ATableauPersonnels.Elements", p, 0},
      {"ModifierEspacePNet", "ANumeroPersonnel", p, 0},
      {"ModifierEspacePNetDuTableau", "ATableauPersonnels.Elements", p, 0},
      {"GenererAutomatiquementMotDePasseTableau", "ATableau.Elements", p, 0},
      {"AssocierLesSalles", "ANumeroPersonnel", p, 0},
      {"AssocierLesSalles", "ATableauSalle.Elements", r, 1},
      {"AssocierLesSallesPourTableau", "ATableauLogisticiens.Elements", p, 0},
      {"AssocierLesSallesPourTableau", "ATableauSalle.Elements", r, 1},
      {"EnleverLesSallesAssociees", "ANumeroPersonnel", p, 0},
      {"EnleverLesSallesAssociees", "ATableauSalle.Elements", r, 1},
      {"EnleverLesSallesAssocieesPourTableau", "ATableauLogisticiens.Elements", p, 0},
      {"EnleverLesSallesAssocieesPourTableau", "ATableauSalle.Elements", r, 1},
      {"ModifierIdentifiantCAS", "ANumeroPersonnel", p, 0},
      {"EffacerIdentifiantCASTableau", "ATableau.Elements", p, 0},
  };
  VerifierNumerosSurTables(Liste, IServicePersonnel::IID, attendus);
}

}  // namespace kc::essai_enregistrement_familles_personnel
