/*
 * Checks course models and the relation tables around them, using the tables and helpers of
 * TBaseEssai. A new model draws its defaults from other tables and from the time grid, so those
 * are set up before the model is initialised. The other tests deal with pairs: linked groups,
 * related subjects, models with sub-families and programme contents with URLs. These pairs are
 * ordered and unique, and the tests fix which lookups follow one direction and which follow both.
 * The expected lists also fix the sort order, which is not the creation order everywhere.
 */
#include "model/ModelesCours.h"
#include "model/RelationsMatieres.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_modeles_cours {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using G = TypeGenreRessource;
using ::essai::Domaine;

struct ModelesEtLiens : ::testing::Test, essai::TBaseEssai {
  // A typology of 0 means keeping the one chosen by InitialiserArticle; writing 0 itself would
  // make the creation fail, as a typology is required.
  uint32_t Modele(const std::string& nom, uint32_t typologie = 0) {
    TypeModeleCours m;
    modeles->InitialiserArticle(m);
    m.Nom = nom;
    if (typologie) m.NumeroTypologie = typologie;
    return modeles->Creer(m);
  }
  // The order of the arguments is kept: a link from a to b and one from b to a are two records.
  uint32_t Lien(uint32_t a, uint32_t b) {
    TypeLiensPartie l{0, a, b};
    return liens->Creer(l);
  }
};

TEST_F(ModelesEtLiens, NouveauModele) {
  // Created before the model is initialised, because the default site is looked up at that moment.
  TypeSite s{0, "Campus", 0, true};
  const uint32_t site = sites->Creer(s);
  TypeModeleCours m;
  // These fields are filled with leftovers to show that initialisation clears a record that was
  // already used.
  m.Memo = "reste";
  m.Effectif = 30;
  m.CoursMobile = true;
  modeles->InitialiserArticle(m);
  EXPECT_EQ(m.ProprietaireModele, copie);
  EXPECT_EQ(m.Duree, 4);  // two hours of half-hour places
  EXPECT_EQ(m.NumeroTypologie, typologies->GetTypologieAucun());
  EXPECT_EQ(m.NumeroPonderationAvantApport, ponderations->GetPonderationInitiale());
  EXPECT_EQ(m.NumeroPonderationApresApport, ponderations->GetPonderationInitiale());
  EXPECT_EQ(m.NumeroSite, site);
  EXPECT_EQ(m.Effectif, 0u);
  EXPECT_EQ(m.Memo, "");
  EXPECT_FALSE(m.CoursMobile);
  EXPECT_EQ(m.Fractionnement, TypeGenreFractionnement::NonFractionnable);
  EXPECT_TRUE(m.VoeuParDefaut.empty());
  m.Nom = "TD";
  m.IndispoParDefaut = {3, 4, 5};
  const uint32_t n = modeles->Creer(m);
  // Read back from the table, to show that the list is stored with the record.
  EXPECT_EQ(modeles->Donnees(n)->IndispoParDefaut, (std::vector<int32_t>{3, 4, 5}));
}

TEST_F(ModelesEtLiens, DureeParDefautSelonLesPlaces) {
  struct Cas {
    int32_t placesParJour, heuresParJour, duree;
  };
  // The default lasts two hours, counted in places: 2 × placesParJour / heuresParJour, and at
  // least 1. For 20 places in 10 hours this is 4; for 4 places in 12 hours it is 0.67, raised to
  // 1.
  const Cas cas[] = {
      {20, 10, 4},  // half-hour places
      {10, 10, 2},  // one-hour places
      {5, 10, 1},   // two-hour places: one place
      {4, 12, 1},   // three-hour places: at least one place
      {40, 10, 8},  // quarter-hour places
  };
  for (const Cas& c : cas) {
    // Adds the number of places to a failure message, since the same checks run for several cases.
    SCOPED_TRACE(c.placesParJour);
    temps.SetHeuresParJour(c.heuresParJour);
    temps.SetPlacesParJour(c.placesParJour);
    EXPECT_EQ(modeles->GetDureeParDefaut(), c.duree);
    TypeModeleCours m;
    modeles->InitialiserArticle(m);
    EXPECT_EQ(m.Duree, c.duree);
  }
}

TEST_F(ModelesEtLiens, NomsUniquesEtAcces) {
  TypeTypologieCours ty{0, 0, "TP"};
  const uint32_t tp = typologies->Creer(ty);
  const uint32_t a = Modele("Amphi");
  const uint32_t b = Modele("Labo", tp);
  const uint32_t c = Modele("Atelier", tp);
  EXPECT_THROW(Modele("Amphi"), EExceptionCreationImpossible);
  // The order is by number and not by name, or "Atelier" would come before "Labo". The first model
  // of a typology follows the same order.
  EXPECT_EQ(modeles->GetModelesDeProprietaire(copie), (VN{a, b, c}));
  EXPECT_EQ(modeles->GetModelesDeProprietaire(0), VN{});
  EXPECT_EQ(modeles->GetModelesDeTypologie(tp), (VN{b, c}));
  EXPECT_EQ(modeles->GetPremierModeleDeTypologie(tp), b);
  EXPECT_EQ(modeles->GetPremierModeleDeTypologie(999), 0u);
  // The typology and weightings are required; the site and owner are not.
  TypeModeleCours m;
  modeles->InitialiserArticle(m);
  m.Nom = "Sans";
  m.NumeroSite = 0;
  m.ProprietaireModele = 0;
  EXPECT_NO_THROW(modeles->Creer(m));
  // The name is changed as well, since "Sans" is now taken and a duplicate would be refused for
  // another reason.
  m.Nom = "Sans typologie";
  m.NumeroTypologie = 0;
  EXPECT_THROW(modeles->Creer(m), EExceptionReferencementInvalide);
  EXPECT_THROW(typologies->SupprimerArticle(tp), EExceptionReferencementArticleSurSuppression);
}

TEST_F(ModelesEtLiens, LiensDeParties) {
  const uint32_t a = Ressource(G::TD, "A"), b = Ressource(G::TD, "B"), c = Ressource(G::TD, "C");
  const uint32_t ab = Lien(a, b);
  const uint32_t ca = Lien(c, a);
  // A group may be linked with itself; the lists below show where such a link counts.
  const uint32_t aa = Lien(a, a);
  EXPECT_THROW(Lien(a, b), EExceptionCreationImpossible);
  EXPECT_THROW(Lien(a, 999), EExceptionReferencementInvalide);
  EXPECT_EQ(liens->GetLienOrdonne(a, b), ab);
  EXPECT_EQ(liens->GetLienOrdonne(b, a), 0u);
  // Finds the link stored as (a, b) although asked for (b, a), where GetLienOrdonne accepts only
  // the stored direction.
  EXPECT_EQ(liens->GetLien(b, a), ab);
  EXPECT_EQ(liens->GetLien(a, c), ca);
  EXPECT_EQ(liens->GetLien(b, c), 0u);
  EXPECT_TRUE(liens->SontLies(b, a));
  EXPECT_FALSE(liens->SontLies(b, c));
  // Sorted by the second group: the link with itself comes first although it was created after the
  // other.
  EXPECT_EQ(liens->GetLiensDePremier(a), (VN{aa, ab}));
  // Both directions are gathered: b from (a, b), c from (c, a), and a itself from its own link.
  EXPECT_EQ(liens->GetPartiesLiees(a), (VN{a, b, c}));
  EXPECT_EQ(liens->GetPartiesLiees(b), VN{a});
  // Here the links are in number order, unlike the list by first group.
  EXPECT_EQ(liens->GetRessourcesLiees(a), (VN{ab, ca, aa}));  // the link with itself once
  EXPECT_EQ(liens->GetRessourcesLiees(c), VN{ca});
  // (B, A) beside (A, B) is another link.
  EXPECT_NE(Lien(b, a), 0u);
}

// A group reaches its class through its partition. The two partitions bear the same name, so the
// answer has to rest on the class and not on that name.
TEST_F(ModelesEtLiens, LienEntreClassesDifferentes) {
  const uint32_t c1 = Ressource(G::Classe, "L1"), c2 = Ressource(G::Classe, "L2");
  const uint32_t p1 = Partition(c1, "Groupes"), p2 = Partition(c2, "Groupes");
  const uint32_t td1a = Ressource(G::TD, "L1-A"), td1b = Ressource(G::TD, "L1-B"), td2 = Ressource(G::TD, "L2-A");
  DansPartition(td1a, p1);
  DansPartition(td1b, p1);
  DansPartition(td2, p2);
  EXPECT_FALSE(requetesLiens->LienEntreClassesDifferentes(Lien(td1a, td1b)));
  EXPECT_TRUE(requetesLiens->LienEntreClassesDifferentes(Lien(td1a, td2)));
  // A link that does not exist yields false, not an exception.
  EXPECT_FALSE(requetesLiens->LienEntreClassesDifferentes(999));
}

TEST_F(ModelesEtLiens, SemainesDansIntervalles) {
  auto& q = *requetesLiens;
  // Without an interval no week qualifies, and the result is an empty domain.
  EXPECT_EQ(q.GetDomaineDansIntervalles({}, 1, 3), TypeDomaine());
  // Monday of week 2 and Wednesday of week 2, each alone in its interval;
  // Monday of week 3 alone; Monday to Wednesday of week 6 in one interval.
  auto jour = [&](int semaine, int decalage) {
    // Covers half a day, as a TDateTime counts in days.
    return CreerIntervalDateTime(JourSemaine(semaine, decalage), TDateTime(JourSemaine(semaine, decalage).Valeur() + 0.5));
  };
  const TIntervalDatetimeDynArray intervalles{jour(2, 0), jour(2, 2), jour(3, 0),
                                             CreerIntervalDateTime(JourSemaine(6, 0), JourSemaine(6, 2))};
  // A week is kept when both days are covered, by one interval or by two. Week 2 has Monday and
  // Wednesday in separate intervals, week 6 has both in one, and week 3 lacks Wednesday.
  EXPECT_EQ(q.GetDomaineDansIntervalles(intervalles, 1, 3), Domaine({2, 6}));
  EXPECT_EQ(q.GetDomaineDansIntervalles(intervalles, 3, 1), Domaine({2, 6}));
  EXPECT_EQ(q.GetDomaineDansIntervalles(intervalles, 1, 1), Domaine({2, 3, 6}));
  // Tuesday lies only inside the long interval of week 6; the single days around it in week 2 do
  // not fill the gap.
  EXPECT_EQ(q.GetDomaineDansIntervalles(intervalles, 2, 2), Domaine({6}));
  EXPECT_EQ(q.GetDomaineDansIntervalles(intervalles, 5, 1), TypeDomaine());
}

// --- related subjects, model sub-families, URLs

TEST_F(ModelesEtLiens, MatieresEnRelation) {
  // The daily maximum is a parameter because it decides whether a subject counts as related to
  // itself.
  auto nouvelle = [&](const std::string& nom, int32_t maxHeuresJour) {
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.Libelle = nom;
    m.MaxHeuresJour = maxHeuresJour;
    return matieres->Creer(m);
  };
  auto relier = [&](uint32_t a, uint32_t b) {
    TypeRelationMatieres r{0, a, b};
    return relationsMatieres->Creer(r);
  };
  const uint32_t a = nouvelle("Anglais", 0), b = nouvelle("Biologie", 0), c = nouvelle("Chimie", 3);
  const uint32_t ab = relier(a, b);
  const uint32_t aa = relier(a, a);
  const uint32_t cc = relier(c, c);
  const uint32_t ca = relier(c, a);
  EXPECT_THROW(relier(a, b), EExceptionCreationImpossible);
  EXPECT_EQ(relationsMatieres->GetRelation(a, b), ab);
  EXPECT_EQ(relationsMatieres->GetRelation(b, a), 0u);
  // Only relations that start with the subject are listed, sorted by the second one, so (c, a) is
  // absent here.
  EXPECT_EQ(relationsMatieres->GetRelationsMatiere(a), (VN{aa, ab}));
  EXPECT_EQ(relationsMatieres->GetRelationsMatiere(c), (VN{ca, cc}));
  EXPECT_EQ(relationsMatieres->GetMatieresEnRelation(a), (VN{a, b}));  // no daily maximum: itself
  EXPECT_EQ(relationsMatieres->GetMatieresEnRelation(b), VN{});       // (A, B) alone
  EXPECT_EQ(relationsMatieres->GetMatieresEnRelation(c), VN{a});      // a daily maximum: not itself
  EXPECT_EQ(relationsMatieres->GetMatieresEnRelation(0), VN{});
  // Once deleted, the number names no subject, and asking for its relations gives an empty list.
  const uint32_t d = nouvelle("Dessin", 0);
  matieres->SupprimerArticle(d);
  EXPECT_EQ(relationsMatieres->GetMatieresEnRelation(d), VN{});
  EXPECT_THROW(matieres->SupprimerArticle(b), EExceptionReferencementArticleSurSuppression);
}

TEST_F(ModelesEtLiens, SousFamillesDeModelesEtUrls) {
  TypeFamille f;
  familles->InitialiserArticle(f);
  f.Nom = "Niveaux";
  const uint32_t famille = familles->Creer(f);
  TypeSousFamille s1{0, famille, "L1"}, s2{0, famille, "L2"};
  const uint32_t l1 = sousFamilles->Creer(s1), l2 = sousFamilles->Creer(s2);
  const uint32_t m = Modele("Cours magistral");
  auto lier = [&](uint32_t modele, uint32_t sf) {
    TypeRelationModeleCoursFamille r{0, modele, sf};
    return modelesFamilles->Creer(r);
  };
  // Linked in reverse order on purpose: r2 has the lower number, so a list starting with r1 proves
  // the sort by sub-family.
  const uint32_t r2 = lier(m, l2), r1 = lier(m, l1);
  EXPECT_THROW(lier(m, l1), EExceptionCreationImpossible);
  EXPECT_EQ(modelesFamilles->GetRelation(m, l1), r1);
  EXPECT_EQ(modelesFamilles->GetRelationsModeleCours(m), (VN{r1, r2}));  // by sub-family
  EXPECT_EQ(modelesFamilles->GetRelationsSousFamille(l2), VN{r2});
  EXPECT_THROW(modeles->SupprimerArticle(m), EExceptionReferencementArticleSurSuppression);

  auto url = [&](const std::string& nom) {
    TypeURL u{0, nom};
    return urls->Creer(u);
  };
  const uint32_t u1 = url("https://exemple.org/a"), u2 = url("https://exemple.org/b");
  EXPECT_THROW(url("https://exemple.org/a"), EExceptionCreationImpossible);
  // A URL is attached to a content, which needs a programme, which in turn names a teacher; the
  // chain is built in that order so that the numbers exist.
  TypeProgramme p{0, "Programme", Ressource(G::Professeur, "Prof")};
  const uint32_t programme = programmes->Creer(p);
  TypeProgrammeContenu c;
  c.NoProgramme = programme;
  c.Nom = "Séance 1";
  const uint32_t contenu = contenus->Creer(c);
  auto attacher = [&](uint32_t u) {
    TypeRelationURLProgrammeContenu r{0, contenu, u};
    return urlsContenus->Creer(r);
  };
  // Attached before u1, so that the sorted list below cannot be mistaken for the creation order.
  const uint32_t a2 = attacher(u2);
  attacher(u1);
  EXPECT_THROW(attacher(u2), EExceptionCreationImpossible);
  EXPECT_EQ(urlsContenus->GetRelation(contenu, u2), a2);
  EXPECT_EQ(urlsContenus->GetURLsProgrammeContenu(contenu), (VN{u1, u2}));
  EXPECT_THROW(urls->SupprimerArticle(u1), EExceptionReferencementArticleSurSuppression);
}

}  // namespace

}  // namespace essai_model_modeles_cours
