// The weeks of courses changed by a client through the loopback data
// server: the call returns once the change is broadcast, and the client's
// copy already shows the courses' new weeks and their teacher's relations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/OptionsOperationsCours.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "tests/model/DomainesEssai.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_domaines_cours_bouclage {

using essai_domaines::Intervalle;

// Two courses of one teacher placed on weeks 1 to 10 on the peer's base.
class DomainesCoursBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void SetUp() override {
    // The counter is incremented before use, so the first test gets the folder "domaines-cours-1/"
    // and a later one would get its own.
    Demarrer("domaines-cours-" + std::to_string(++numero) + "/", 2, [](TypeCours& c, int i) {
      c.DomaineCours = c.DomainePotentiel = Intervalle(1, 10);
      // Kept equal to the number of weeks in the domain above, 1 to 10.
      c.NombreSemaines = 10;
      c.Etat = TypeEtatCours::Pose;
      // Places 2 and 6: with a duration of 1 the two courses never overlap, so their shared
      // teacher is not booked twice.
      c.Place = 2 + 4 * i;
      c.Duree = 1;
    });
  }
  void CompleterBaseServeur(TBaseXiKC& s) override {
    TypeRessource p;
    s.XiRessource()->InitialiserArticle(p);
    p.Genre = TypeGenreRessource::Professeur;
    p.Nom = "Professeur";
    const uint32_t prof = s.XiRessource()->Creer(p);
    // The ident is kept rather than the number, because the test looks the teacher up in the
    // client's copy, where numbers are resolved from idents.
    IdentProf = s.XiRessource()->IdentDeNumero(prof);
    for (uint32_t ident : IdentsCours) {
      TypeRelationCours r;
      s.XiRelationCours()->InitialiserArticle(r);
      r.NumeroCours = s.XiCours()->NumeroDeIdent(ident);
      r.NumeroRessource = prof;
      r.NumeroOrdre = 1;
      // Same weeks as the course itself, so the test can tell whether the relation was widened
      // along with it.
      r.DomaineRelation = Intervalle(1, 10);
      s.XiRelationCours()->Creer(r);
    }
  }

  uint32_t IdentProf = 0;
  static inline int numero = 0;
};

TEST_F(DomainesCoursBouclage, LeClientVoitLesNouvellesSemaines) {
  TBaseXiKC& client = *copie.Xi;
  const uint32_t prof = client.XiRessource()->NumeroDeIdent(IdentProf);
  ASSERT_NE(prof, 0u);
  const uint32_t a = CoursClient(IdentsCours[0]), b = CoursClient(IdentsCours[1]);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);

  TypeParamModifExistenceCours q;
  Clear(q);
  q.PeriodeAffichage = DomainePlein;
  q.PlaceFutur = Serveur().ParametresTemps()->GetNombrePlacesGrille();
  // Weeks 11 and 12 lie outside the present 1 to 10, so a successful call must give 1 to 12, which
  // is 12 weeks.
  q.DCAAjouter = Intervalle(11, 12);
  TCardinalDynArray dest;
  // Starts at -1 so that the 0 expected below can only come from the call.
  int32_t supprimes = -1;
  const std::vector<uint32_t> tableau{a, b};
  Intf<IResultat> r = cours->ModifierDomainesTableau(tableau, q, false, 0, dest, supprimes, OOT_ContinuerSiErreur);
  // A null result counts as success here; only a result flagged as an error fails.
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  EXPECT_EQ(supprimes, 0);
  ASSERT_EQ(dest.size(), 2u);
  for (size_t i = 0; i < dest.size(); ++i) {
    SCOPED_TRACE(i);
    const TypeCours* c = client.XiCours()->Donnees(dest[i]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->DomaineCours, Intervalle(1, 12));
    EXPECT_EQ(c->NombreSemaines, 12);
    // Also checks the order of the answer: dest[0] must be the course at place 2 and dest[1] the
    // one at place 6, neither moved by the change of weeks.
    EXPECT_EQ(c->Place, static_cast<int32_t>(2 + 4 * i));
    EXPECT_EQ(c->Etat, TypeEtatCours::Pose);
    EXPECT_EQ(client.XiRelationCours()->GetDomaineRelation(dest[i], prof), Intervalle(1, 12));
    // The peer's base holds the same.
    const uint32_t serveur = CoursServeur(client.XiCours()->IdentDeNumero(dest[i]));
    // A zero number means the ident was not found, so this must hold before the article is
    // dereferenced.
    ASSERT_NE(serveur, 0u);
    EXPECT_EQ(Serveur().XiCours()->Donnees(serveur)->DomaineCours, Intervalle(1, 12));
  }
}

}  // namespace kc::essai_domaines_cours_bouclage
