/*
 * Exercises the student table on the base fixture: default values, the four-field identity, the
 * lists that students refer to, and a place used both as address and as birthplace. Referenced
 * records are created before the student, because a student naming a missing record is refused.
 * Students then go in through Creer, and the number it returns drives the later lookups,
 * modifications and deletion attempts. The last test touches no table and only checks a conversion
 * to text.
 */
#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_eleves {

using namespace kc;

namespace {

struct Eleves : ::testing::Test, essai::TBaseEssai {
  // Bound during construction of the fixture, so the base's eleves must be set by then; the base
  // class is built before this member.
  TXiEleve& t = *eleves;
  // InitialiserArticle puts this prefix into a new student's mobile number, so it has to be
  // configured before a test prepares its first record. Defauts expects "+33" back.
  void SetUp() override { configuration.SetIndicatifSMSDefaut("+33"); }
  // The parameters are the four fields that together identify a student. Whatever else a test
  // needs is set on the returned record.
  TypeEleve Nouveau(const std::string& nom, const std::string& prenom, TDateTime naissance,
                    const std::string& numeroNational) {
    TypeEleve e;
    // Has to come before the assignments, since it resets a record that is already filled.
    t.InitialiserArticle(e);
    e.Nom = nom;
    e.Prenom = prenom;
    e.InfoNaissance.Date = naissance;
    e.NumeroNational = numeroNational;
    return e;
  }
};

TEST_F(Eleves, Defauts) {
  TypeEleve e;
  // Values unlike the defaults, so that the checks below prove a used record is overwritten and
  // not merely completed.
  e.NumeroCivilite = 3;
  e.NumeroPhoto = 4;
  e.InfoNaissance.Nationalite = 5;
  e.AvecReceptionSMS = true;
  t.InitialiserArticle(e);
  EXPECT_EQ(e.NumeroCivilite, 0u);
  EXPECT_EQ(e.NumeroPhoto, 0u);
  EXPECT_EQ(e.InfoNaissance.Nationalite, 0u);
  EXPECT_EQ(e.InfoNaissance.NumeroLieu, 0u);
  EXPECT_TRUE(e.EstPublie);
  EXPECT_EQ(e.Proprietaire, copie);
  EXPECT_EQ(e.Telephone.Portable.Indicatif, "+33");
  EXPECT_FALSE(e.AvecReceptionSMS);
  EXPECT_TRUE(e.DestinataireEnvoiInfo);
  EXPECT_EQ(e.Cotisation, TypeCotisation::TC_Sans);
}

TEST_F(Eleves, IdentiteUnique) {
  const TDateTime naissance = EncodeDate(2005, 3, 14);
  TypeEleve e = Nouveau("Dupont", "Léa", naissance, "0123456789A");
  uint32_t lea = t.Creer(e);
  // Assigning inside the call passes e itself, not a temporary. The four fields equal those of the
  // first student, so the creation is refused.
  EXPECT_THROW(t.Creer(e = Nouveau("Dupont", "Léa", naissance, "0123456789A")), EExceptionCreationImpossible);
  // Any one of the four fields changed makes the second acceptable.
  const TypeEleve variantes[] = {
      Nouveau("Dupond", "Léa", naissance, "0123456789A"),
      Nouveau("Dupont", "Lou", naissance, "0123456789A"),
      Nouveau("Dupont", "Léa", EncodeDate(2005, 3, 15), "0123456789A"),
      Nouveau("Dupont", "Léa", naissance, "0123456789B"),
  };
  std::vector<uint32_t> numeros;
  // The array is const; v is a copy that Creer may receive as a modifiable record.
  for (TypeEleve v : variantes) numeros.push_back(t.Creer(v));
  // Léa plus the four variants: the refused duplicate left no record behind.
  EXPECT_EQ(t.GetNbArticles(), 5u);
  // Changing a record into an existing identity is refused; keeping its own
  // identity is not.
  TypeEleve autre = *t.Donnees(numeros[0]);
  // numeros[0] is the "Dupond" variant, which already shares first name, birth date and national
  // number with Léa. This one letter makes all four fields collide with hers.
  autre.Nom = "Dupont";
  EXPECT_THROW(t.Modifier(numeros[0], autre), EExceptionModificationImpossible);
  TypeEleve meme = *t.Donnees(lea);
  meme.Commentaire = "Déléguée";
  t.Modifier(lea, meme);
  EXPECT_EQ(t.Donnees(lea)->Commentaire, "Déléguée");
}

TEST_F(Eleves, ListesDeReferenceEtRecherches) {
  TypeModaliteAdmission m{0, "Sur dossier"};
  uint32_t dossier = modalites->Creer(m);
  m = {0, "Concours"};
  uint32_t concours = modalites->Creer(m);
  TypeAssurance a{0, "Mutuelle générale"};
  uint32_t assurance = assurances->Creer(a);
  TypeMutuelle mu{0, "Mutuelle étudiante"};
  uint32_t mutuelle = mutuelles->Creer(mu);
  TypeMotifCotisation mo{0, "Boursier"};
  uint32_t motif = motifsCotisation->Creer(mo);
  TypeCivilite civ{0, "Mme"};
  uint32_t madame = civilites->Creer(civ);
  TypeEleve e = Nouveau("Dupont", "Léa", EncodeDate(2005, 3, 14), "1");
  e.InfoAnnee.NumeroModaliteAdmission = dossier;
  e.NumeroAssurance = assurance;
  e.NumeroMutuelle = mutuelle;
  e.MotifCotisation = motif;
  e.NumeroCivilite = madame;
  uint32_t lea = t.Creer(e);
  // Paul keeps the default references, where 0 means that nothing is named. That makes him the
  // only match for civility 0 below, and he shares Léa's default owner.
  uint32_t paul = t.Creer(e = Nouveau("Martin", "Paul", EncodeDate(2004, 1, 2), "2"));

  // Léa names dossier and nobody names concours. This list takes use into account in
  // PeutSupprimerArticle, so its answer agrees with what SupprimerArticle does next.
  EXPECT_FALSE(modalites->PeutSupprimerArticle(dossier));
  EXPECT_TRUE(modalites->PeutSupprimerArticle(concours));
  EXPECT_THROW(modalites->SupprimerArticle(dossier), EExceptionReferencementArticleSurSuppression);
  // The other lists keep the framework's test; deletion is still refused.
  EXPECT_TRUE(assurances->PeutSupprimerArticle(assurance));
  EXPECT_THROW(assurances->SupprimerArticle(assurance), EExceptionReferencementArticleSurSuppression);

  EXPECT_EQ(t.GetElevesDeModaliteAdmission(dossier), (std::vector<uint32_t>{lea}));
  EXPECT_EQ(t.GetElevesDeAssurance(assurance), (std::vector<uint32_t>{lea}));
  EXPECT_EQ(t.GetElevesDeMutuelle(mutuelle), (std::vector<uint32_t>{lea}));
  EXPECT_EQ(t.GetElevesDeMotifCotisation(motif), (std::vector<uint32_t>{lea}));
  EXPECT_EQ(t.GetElevesDeCivilite(madame), (std::vector<uint32_t>{lea}));
  EXPECT_EQ(t.GetElevesDeCivilite(0), (std::vector<uint32_t>{paul}));
  EXPECT_EQ(t.GetElevesDuProprietaire(copie), (std::vector<uint32_t>{lea, paul}));

  EXPECT_EQ(modalites->GetLibelleModaliteAdmission(concours), "Concours");
  EXPECT_EQ(assurances->GetNomAssurance(assurance), "Mutuelle générale");
  EXPECT_EQ(mutuelles->GetNomMutuelle(mutuelle), "Mutuelle étudiante");
  EXPECT_EQ(motifsCotisation->GetNomMotifCotisation(motif), "Boursier");
  EXPECT_EQ(motifsCotisation->GetNomMotifCotisation(99), "");
  EXPECT_EQ(modalites->GetLibelleModaliteAdmission(99), "");

  // Differs from "Concours" only by its capital, so the uniqueness of labels ignores case.
  TypeModaliteAdmission doublon{0, "concours"};
  EXPECT_THROW(modalites->Creer(doublon), EExceptionCreationImpossible);
  e = Nouveau("Petit", "Jean", EncodeDate(2004, 1, 2), "3");
  // The identity is new, so the missing mutuelle 99 is the only reason for the refusal, which has
  // its own exception type, distinct from that of a duplicate.
  e.NumeroMutuelle = 99;
  EXPECT_THROW(t.Creer(e), EExceptionReferencementInvalide);
}

TEST_F(Eleves, VilleEtLieuDeNaissanceUnMemeLieu) {
  TypePays fr{0, "FR", "France", "française"};
  uint32_t france = pays->Creer(fr);
  TypeLieu l{0, france, "Lyon"};
  uint32_t lyon = lieux->Creer(l);
  TypeEleve e = Nouveau("Dupont", "Léa", EncodeDate(2005, 3, 14), "1");
  // The same place is named through two fields. Clearing the address alone still leaves the
  // birthplace holding it, so both must be 0 before Lyon can be deleted.
  e.Adresse.Ville = lyon;
  e.InfoNaissance.NumeroLieu = lyon;
  e.InfoNaissance.Nationalite = france;
  uint32_t lea = t.Creer(e);
  EXPECT_THROW(lieux->SupprimerArticle(lyon), EExceptionReferencementArticleSurSuppression);
  e.Adresse.Ville = 0;
  t.Modifier(lea, e);
  EXPECT_THROW(lieux->SupprimerArticle(lyon), EExceptionReferencementArticleSurSuppression);
  e.InfoNaissance.NumeroLieu = 0;
  t.Modifier(lea, e);
  // The country is still held twice here, by the student's nationality and by Lyon, which is
  // deleted only afterwards.
  EXPECT_THROW(pays->SupprimerArticle(france), EExceptionReferencementArticleSurSuppression);
  lieux->SupprimerArticle(lyon);
  EXPECT_EQ(lieux->GetNbArticles(), 0u);
}

// A free function is tested, so this uses TEST and builds no fixture.
TEST(ElevesCotisation, LibelleOuiNon) {
  EXPECT_EQ(LibelleOuiNon(TypeCotisation::TC_Sans), "");
  EXPECT_EQ(LibelleOuiNon(TypeCotisation::TC_Oui), "Oui");
  EXPECT_EQ(LibelleOuiNon(TypeCotisation::TC_Non), "Non");
  EXPECT_EQ(LibelleOuiNon(static_cast<TypeCotisation>(3)), "");
}

}  // namespace

}  // namespace essai_model_eleves
