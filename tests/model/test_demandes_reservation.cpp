/*
 * Checks reservation requests and the availabilities attached to courses. The fixture supplies a
 * teacher and a course, and each test builds records from initialised defaults, stores them and
 * searches by the numbers returned. Applicants and handlers are pairs of genre and number, so much
 * of the checking is that a number is looked up in the table of its genre.
 */
#include <gtest/gtest.h>

#include "model/Horloge.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_demandes_reservation {

using namespace kc;

namespace {

using V = std::vector<uint32_t>;
using D = TypeDemandeurDemandeReservation;

// Holds one teacher and one course for the requests to refer to; the user copy comes from the
// base.
struct Demandes : ::testing::Test, essai::TBaseEssai {
  uint32_t prof = 0, c = 0;
  void SetUp() override {
    Ressource(TypeGenreRessource::Salle, "B12");  // the teacher's number is not the user copy's
    prof = Ressource(TypeGenreRessource::Professeur, "Martin");
    // If both numbers were equal, a search that ignored the genre could still pass. A fatal
    // failure here also stops GoogleTest from running the test body.
    ASSERT_NE(prof, copie);
    c = Cours();
  }
  // The defaults are set first and the applicant and course after, so that initialising cannot
  // overwrite them.
  TypeDemandeReservation Nouvelle(D genre, uint32_t demandeur) {
    TypeDemandeReservation d;
    demandes->InitialiserArticle(d);
    d.GenreDemandeur = genre;
    d.NumeroDemandeur = demandeur;
    d.NumeroCours = c;
    return d;
  }
};

TEST_F(Demandes, NewRequestIsWaitingAndDatedNow) {
  const TDateTime maintenant = EncodeDateTime(2026, 3, 2, 9, 30, 0, 0);
  // Fixes the clock while this object lives, so the date can be compared exactly instead of within
  // a tolerance.
  THorlogeFixe horloge(maintenant);
  TypeDemandeReservation d;
  // Set to another state first, to prove that initialising puts it back to waiting.
  d.EtatDemande = TypeEtatDemandeReservation::tdrDemandeValidee;
  demandes->InitialiserArticle(d);
  EXPECT_EQ(d.EtatDemande, TypeEtatDemandeReservation::tdrDemandeAttente);
  EXPECT_EQ(d.DateDemande, maintenant);
}

TEST_F(Demandes, ApplicantAndHandlerByGenre) {
  TypeDemandeReservation d = Nouvelle(D::ddrProfesseur, prof);
  const uint32_t a = demandes->Creer(d);
  d = Nouvelle(D::ddrUtilisateur, copie);
  // The handler has a genre of its own, independent of the applicant's: a user's request handled
  // by a teacher. The transfer field takes a number without a genre.
  d.GenreTraiterPar = D::ddrProfesseur;
  d.TraiteePar = prof;
  d.TransfererPar = copie;
  const uint32_t b = demandes->Creer(d);
  // The applicant is required and must exist in the table of its genre.
  d = Nouvelle(D::ddrProfesseur, 0);
  EXPECT_THROW(demandes->Creer(d), EExceptionReferencementInvalide);
  d = Nouvelle(D::ddrUtilisateur, prof + 100);
  EXPECT_THROW(demandes->Creer(d), EExceptionReferencementInvalide);
  EXPECT_EQ(demandes->GetDemandesDuDemandeur(prof, D::ddrProfesseur), (V{a}));
  EXPECT_EQ(demandes->GetDemandesDuDemandeur(copie, D::ddrUtilisateur), (V{b}));
  // The teacher's number asked for as a user finds nothing.
  EXPECT_EQ(demandes->GetDemandesDuDemandeur(prof, D::ddrUtilisateur), V{});
  EXPECT_EQ(demandes->GetDemandesTraiteesPar(prof, D::ddrProfesseur), (V{b}));
  EXPECT_EQ(demandes->GetDemandesTransfereesPar(copie), (V{b}));
  EXPECT_EQ(demandes->GetDemandesDuCours(c), (V{a, b}));
  // The teacher is applicant of one request and handler of the other, so deletion is refused.
  EXPECT_THROW(ressources->SupprimerArticle(prof), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Demandes, TextsOfTheEnumerations) {
  std::string t = "inchangé";
  DemandeurDemandeReservationEnTexte(D::ddrUtilisateur, t);
  EXPECT_EQ(t, "ddrUtilisateur");
  EtatDemandeReservationEnTexte(TypeEtatDemandeReservation::tdrDemandeRefusee, t);
  EXPECT_EQ(t, "tdrDemandeRefusee");
  EtatLorsDemandeEnTexte(TypeEtatLorsDemande::eld_Problemes, t);
  EXPECT_EQ(t, "eld_Problemes");
  GenreDisponibiliteEnTexte(TypeGenreDisponibilite::GRVoeu, t);
  EXPECT_EQ(t, "GRVoeu");
  t = "inchangé";
  // One text goes through all four calls, so a write by any of them would show in the single check
  // at the end.
  DemandeurDemandeReservationEnTexte(static_cast<D>(2), t);
  EtatDemandeReservationEnTexte(static_cast<TypeEtatDemandeReservation>(4), t);
  EtatLorsDemandeEnTexte(static_cast<TypeEtatLorsDemande>(200), t);
  GenreDisponibiliteEnTexte(static_cast<TypeGenreDisponibilite>(2), t);
  EXPECT_EQ(t, "inchangé");
}

TEST_F(Demandes, AvailabilitiesOfACourse) {
  TypeDisponibiliteCours d;
  // A non-default value beforehand shows that initialising resets it.
  d.Persistance = TypePersistance::epLocale;
  disponibilites->InitialiserArticle(d);
  EXPECT_EQ(d.Persistance, TypePersistance::epBase);
  const uint32_t autre = Cours();
  auto creer = [&](uint32_t cours, TypeGenreDisponibilite genre) {
    TypeDisponibiliteCours x;
    disponibilites->InitialiserArticle(x);
    x.NumeroCours = cours;
    x.Genre = genre;
    return disponibilites->Creer(x);
  };
  const uint32_t d1 = creer(c, TypeGenreDisponibilite::GRDisponibilite);
  const uint32_t v1 = creer(c, TypeGenreDisponibilite::GRVoeu);
  const uint32_t d2 = creer(c, TypeGenreDisponibilite::GRDisponibilite);
  creer(autre, TypeGenreDisponibilite::GRVoeu);
  EXPECT_THROW(creer(0, TypeGenreDisponibilite::GRVoeu), EExceptionReferencementInvalide);
  // Sorted by genre, then by number: the wish comes first although d1 was created before it. The
  // other course's wish is left out.
  EXPECT_EQ(disponibilites->GetDisponibilitesDuCours(c), (V{v1, d1, d2}));
  EXPECT_EQ(disponibilites->GetDisponibilitesDuCoursSelonGenre(c, TypeGenreDisponibilite::GRDisponibilite),
            (V{d1, d2}));
  // The other course has only a wish, so asking for its availabilities gives an empty list.
  EXPECT_EQ(disponibilites->GetDisponibilitesDuCoursSelonGenre(autre, TypeGenreDisponibilite::GRDisponibilite),
            V{});
}

}  // namespace

}  // namespace essai_model_demandes_reservation
