/*
 * Checks companies, their activities, their tutors and the functions people hold in them, mostly
 * for what may be deleted while another record still names it. The helpers create minimal records
 * and return their numbers; the tests link these, then watch PeutSupprimerArticle change as links
 * are added or moved. The last test searches indexes built on fields nested inside the company
 * record, using a partly filled record as the key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_entreprises {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;

struct Entreprises : ::testing::Test, essai::TBaseEssai {
  // T appears in no parameter and cannot be deduced, so the two wrappers below spell out both the
  // table and the record type.
  template <class X, class T>
  uint32_t Nom(X& table, const std::string& nom) {
    T r;
    r.Nom = nom;
    return table.Creer(r);
  }
  uint32_t Activite(const std::string& nom) { return Nom<TXiActiviteEntreprise, TypeActiviteEntreprise>(*activites, nom); }
  uint32_t Fonction(const std::string& nom) {
    return Nom<TXiFonctionDansEntreprise, TypeFonctionDansEntreprise>(*fonctions, nom);
  }
  // With the default of 0 the company names no activity, which is accepted.
  uint32_t Entreprise(const std::string& nom, uint32_t activite = 0) {
    TypeEntreprise e;
    entreprises->InitialiserArticle(e);
    e.Nom = nom;
    e.NumeroActiviteEntreprise = activite;
    return entreprises->Creer(e);
  }
  // Sets exactly the fields that must be unique together: last name, first names and company. The
  // owner comes from InitialiserArticle.
  uint32_t Maitre(const std::string& nom, const std::string& prenoms, uint32_t entreprise) {
    TypeMaitreDeStage m;
    maitres->InitialiserArticle(m);
    m.Nom = nom;
    m.Prenoms = prenoms;
    m.NumeroEntreprise = entreprise;
    return maitres->Creer(m);
  }
};

TEST_F(Entreprises, UniqueNames) {
  EXPECT_NE(Activite("Industrie"), 0u);
  // Case does not distinguish two activities, nor two functions below.
  EXPECT_THROW(Activite("INDUSTRIE"), EExceptionCreationImpossible);
  EXPECT_NE(Fonction("Directeur"), 0u);
  EXPECT_THROW(Fonction("directeur"), EExceptionCreationImpossible);
  // Two companies may share a name.
  const uint32_t a = Entreprise("Atelier");
  const uint32_t b = Entreprise("Atelier");
  EXPECT_NE(a, b);
  TypeEntreprise e;
  entreprises->LireArticleExistant(a, e);
  // The helper never sets the owner, so this value comes from InitialiserArticle.
  EXPECT_EQ(e.Proprietaire, copie);
}

TEST_F(Entreprises, Tutors) {
  const uint32_t a = Entreprise("Atelier");
  const uint32_t b = Entreprise("Bureau");
  const uint32_t m1 = Maitre("Durand", "Paul", a);
  // The same person's name is accepted in company b and refused in a, even with other capitals:
  // the company is part of the key.
  EXPECT_NE(Maitre("Durand", "Paul", b), 0u);
  EXPECT_THROW(Maitre("DURAND", "paul", a), EExceptionCreationImpossible);
  EXPECT_THROW(Maitre("Martin", "Anne", 0), Exception);  // a tutor belongs to a company
  TypeMaitreDeStage m;
  maitres->LireArticleExistant(m1, m);
  EXPECT_EQ(m.Proprietaire, copie);
  // A company with a tutor is kept.
  EXPECT_THROW(entreprises->SupprimerArticle(a), Exception);
}

TEST_F(Entreprises, ActivityDeletedOnceNoCompanyNamesIt) {
  const uint32_t industrie = Activite("Industrie");
  const uint32_t commerce = Activite("Commerce");
  const uint32_t e = Entreprise("Atelier", industrie);
  // Being named by a company blocks the deletion of an activity but not its modification.
  EXPECT_FALSE(activites->PeutSupprimerArticle(industrie));
  EXPECT_TRUE(activites->PeutModifierArticle(industrie));
  EXPECT_TRUE(activites->PeutSupprimerArticle(commerce));
  TypeEntreprise r;
  entreprises->LireArticleExistant(e, r);
  // The single reference moves from industrie to commerce, and both answers must swap. Modifier
  // therefore has to release the old activity as well as hold the new one.
  r.NumeroActiviteEntreprise = commerce;
  entreprises->Modifier(e, r);
  EXPECT_TRUE(activites->PeutSupprimerArticle(industrie));
  EXPECT_FALSE(activites->PeutSupprimerArticle(commerce));
}

TEST_F(Entreprises, FunctionNamedOnlyByACompanyManager) {
  const uint32_t gerant = Fonction("Gérant");
  const uint32_t tuteur = Fonction("Tuteur");
  const uint32_t e = Entreprise("Atelier");
  TypeEntreprise r;
  entreprises->LireArticleExistant(e, r);
  // This reference sits in the nested Responsable record, and it must hold the function just as a
  // tutor's own field does.
  r.Responsable.NumeroFonction = gerant;
  entreprises->Modifier(e, r);
  EXPECT_FALSE(fonctions->PeutSupprimerArticle(gerant));
  EXPECT_TRUE(fonctions->PeutSupprimerArticle(tuteur));
  // Named by a tutor.
  TypeMaitreDeStage m;
  maitres->InitialiserArticle(m);
  m.Nom = "Durand";
  // Required: without a company the tutor would be refused and tuteur would stay deletable.
  m.NumeroEntreprise = e;
  m.NumeroFonction = tuteur;
  maitres->Creer(m);
  EXPECT_FALSE(fonctions->PeutSupprimerArticle(tuteur));
  // A manager's function must exist.
  r.Responsable.NumeroFonction = 99;
  // r otherwise holds what the earlier Modifier accepted, so function 99 is the only cause of the
  // refusal.
  EXPECT_THROW(entreprises->Modifier(e, r), Exception);
}

TEST_F(Entreprises, IndexesOnSubFields) {
  TypePays p{0, "FR", "France", "française"};
  const uint32_t france = pays->Creer(p);
  TypeLieu l1{0, france, "Lyon"}, l2{0, france, "Annecy"};
  const uint32_t lyon = lieux->Creer(l1);
  const uint32_t annecy = lieux->Creer(l2);
  const uint32_t gerant = Fonction("Gérant");
  // Builds a company differing in city and manager's function; a function of 0 means that none is
  // named.
  auto avec = [&](const std::string& nom, uint32_t ville, uint32_t fonction) {
    TypeEntreprise e;
    entreprises->InitialiserArticle(e);
    e.Nom = nom;
    e.Adresse.Ville = ville;
    e.Adresse.NumeroPays = france;
    e.Responsable.NumeroFonction = fonction;
    return entreprises->Creer(e);
  };
  const uint32_t a = avec("A", lyon, gerant);
  const uint32_t b = avec("B", annecy, 0);
  const uint32_t c = avec("C", lyon, 0);
  // Never stored, only used as a search key. The 1 passed to ListeNumeros limits the comparison to
  // the first field of the index, so the other fields of the key do not count.
  TypeEntreprise cle;
  cle.Adresse.Ville = lyon;
  EXPECT_EQ(entreprises->FIndexVille->ListeNumeros(cle, 1), (VN{a, c}));
  cle.Adresse.Ville = annecy;
  EXPECT_EQ(entreprises->FIndexVille->ListeNumeros(cle, 1), VN{b});
  // The key still carries Annecy, yet company a in Lyon is found: this index looks at the function
  // alone.
  cle.Responsable.NumeroFonction = gerant;
  EXPECT_EQ(entreprises->FIndexFonctionResponsable->ListeNumeros(cle, 1), VN{a});
  cle.Responsable.NumeroFonction = 0;
  // 0 is indexed like another value, so companies without a manager's function can be listed.
  EXPECT_EQ(entreprises->FIndexFonctionResponsable->ListeNumeros(cle, 1), (VN{b, c}));
  // The place a company's address names is kept.
  EXPECT_FALSE(lieux->PeutSupprimerArticle(lyon));
  // The country exists and function 0 is allowed, which leaves the missing city 99 as the reason
  // for the refusal.
  EXPECT_THROW(avec("D", 99, 0), Exception);
}

}  // namespace

}  // namespace essai_model_entreprises
