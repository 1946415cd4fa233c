/*
 * Checks requests made on courses: their links to recipients, rooms, answers, sub-families and
 * recorded history, then the decisions taken from them. The fixture prepares copies of users and
 * groups, a room and a teacher; each test adds requests with Demande and attaches what it needs.
 * The link tables refuse duplicates and missing records, and requetesDemandes combines them to
 * find weeks still to be assigned, requests of a course, or reasons to refuse. Requests name
 * copies and not the users themselves, and a copy leads back to its user when administrators are
 * recognised.
 */
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesDemandesReservation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_relations_demandes_reservation {

using namespace kc;

namespace {

using VN = std::vector<uint32_t>;
using GA = TypeGenreAdministre;
using G = TypeGenreRessource;
using E = TypeEtatDemandeReservation;
using EC = TypeEtatCours;
using D = TypeDemandeurDemandeReservation;
using R = TypeRaisonRefusDemande;
using RC = TypeResultatChangementEtatDemande;
using ::essai::Domaine;
using ::essai::Semaines;

// A grid of 100 places a week: place 100 is "not placed".
struct DemandesTraitees : ::testing::Test, essai::TBaseEssai {
  uint32_t profs = 0, dupont = 0, martin = 0, salle = 0, prof = 0;
  DemandesTraitees() {
    // The group copy comes first because Dupont is placed in it. Martin has no group, so a request
    // addressed to the group reaches Dupont but not him.
    profs = Groupe("Professeurs", 40);
    dupont = Copie("Dupont", 5, profs);
    martin = Copie("Martin", 6);
    salle = Ressource(G::Salle, "B12");
    prof = Ressource(G::Professeur, "Prof");
  }
  uint32_t Salle(uint32_t demande, uint32_t numeroSalle) {
    TypeRelationDemandeReservationSalleInitiale r{0, demande, numeroSalle,
                                                 TypeEtatRessourceDemande::erd_InitialProblemes};
    return sallesInitiales->Creer(r);
  }
  // A room put on the course for the weeks, answering the request.
  uint32_t Repondre(uint32_t demande, uint32_t numeroCours, TypeDomaine semaines) {
    // The relation on the course must exist before the answer can name it. Its order is fixed at
    // 9, so a second call for the same course would be refused as a duplicate relation.
    return Reponse(demande, Lier(numeroCours, salle, semaines, 9));
  }
};

TEST_F(DemandesTraitees, DestinatairesClesEtReferences) {
  const uint32_t d1 = Demande(Cours(), Semaines(1, 4));
  const uint32_t d2 = Demande(Cours(), Semaines(1, 4));
  const uint32_t rMartin = Destinataire(d1, GA::User, martin);
  const uint32_t rProfs = Destinataire(d1, GA::Grp, profs);
  const uint32_t rDupont = Destinataire(d1, GA::User, dupont);
  const uint32_t rMartin2 = Destinataire(d2, GA::User, martin);
  // One party once per request.
  EXPECT_THROW(Destinataire(d1, GA::User, martin), EExceptionCreationImpossible);
  // A missing request, a missing copy, no copy, a genre that names no table.
  EXPECT_THROW(Destinataire(999, GA::User, dupont), EExceptionReferencementInvalide);
  EXPECT_THROW(Destinataire(d2, GA::User, 999), EExceptionReferencementInvalide);
  EXPECT_THROW(Destinataire(d2, GA::Grp, 0), EExceptionReferencementInvalide);
  EXPECT_THROW(Destinataire(d2, static_cast<GA>(2), martin), EExceptionReferencementInvalide);
  EXPECT_THROW(Destinataire(d2, static_cast<GA>(255), 1), EExceptionReferencementInvalide);
  // A named copy cannot be deleted, nor a named group copy.
  EXPECT_THROW(copies->SupprimerArticle(martin), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(groupes->SupprimerArticle(profs), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(demandes->SupprimerArticle(d2), EExceptionReferencementArticleSurSuppression);

  auto& t = *destinataires;
  EXPECT_EQ(t.GetRelation(d1, {GA::User, martin}), rMartin);
  // The same search as GetRelation with the arguments in the other order: party first, then
  // request.
  EXPECT_EQ(t.ChercherRelation({GA::User, martin}, d2), rMartin2);
  EXPECT_EQ(t.GetRelation(d2, {GA::Grp, profs}), 0u);
  EXPECT_EQ(t.GetRelationsDeAdministre(martin, GA::User), (VN{rMartin, rMartin2}));
  // The genre is part of the search. profs is linked as a group, so its number asked for as a user
  // finds nothing.
  EXPECT_EQ(t.GetRelationsDeAdministre(profs, GA::User), VN{});
  EXPECT_EQ(t.GetRelationsDeDestinataire({GA::Grp, profs}), VN{rProfs});
  const TypeEnsembleGenresAdministre tous{GA::Grp, GA::User};
  // The result follows the order in which the links were created and is not grouped by genre: the
  // group stands between the two users.
  EXPECT_EQ(t.GetRelationsDeDemandeSelonGenres(d1, tous), (VN{rMartin, rProfs, rDupont}));
  EXPECT_EQ(t.GetRelationsDeDemandeSelonGenres(d1, {GA::User}), (VN{rMartin, rDupont}));
  EXPECT_EQ(t.GetDestinatairesDeDemande(d1, tous),
            (TypeTableauAdministre{{GA::User, martin}, {GA::Grp, profs}, {GA::User, dupont}}));
  EXPECT_EQ(t.GetDestinatairesDeDemande(d1, {}), TypeTableauAdministre{});
  // Martin is named in both requests. The two links have to go before his copy can be deleted.
  t.SupprimerArticle(rMartin);
  t.SupprimerArticle(rMartin2);
  copies->SupprimerArticle(martin);
}

TEST_F(DemandesTraitees, AutresTablesClesEtReferences) {
  const uint32_t k = CoursPlace(10, 2, Semaines(1, 20));
  const uint32_t d = Demande(k, Semaines(1, 4));
  // Answers: one link per course relation.
  const uint32_t relation = Lier(k, salle, Semaines(1, 4), 9);
  const uint32_t lien = Reponse(d, relation);
  EXPECT_THROW(Reponse(d, relation), EExceptionCreationImpossible);
  EXPECT_THROW(Reponse(d, 999), EExceptionReferencementInvalide);
  EXPECT_THROW(relations->SupprimerArticle(relation), EExceptionReferencementArticleSurSuppression);
  const uint32_t autreRelation = Lier(k, prof, Semaines(1, 4), 1);
  const uint32_t lien2 = Reponse(d, autreRelation);
  EXPECT_EQ(reponses->GetRelationsCoursDeDemande(d), (VN{lien, lien2}));
  // Takes the number of a course relation, not of a request, and returns the answer links that
  // name it.
  EXPECT_EQ(reponses->GetRelationsDeDemande(relation), VN{lien});
  // Returns the course relations themselves, where GetRelationsCoursDeDemande above returns the
  // numbers of the links.
  EXPECT_EQ(reponses->GetNumerosRelationsCoursDeDemande(d), (VN{relation, autreRelation}));
  // Rooms first asked for: the same room twice is allowed.
  const uint32_t s1 = Salle(d, salle);
  const uint32_t s2 = Salle(d, salle);
  EXPECT_THROW(Salle(d, 999), EExceptionReferencementInvalide);
  EXPECT_EQ(sallesInitiales->GetRelationsDeDemande(d), (VN{s1, s2}));
  EXPECT_EQ(sallesInitiales->GetRelationsDeSalle(salle), (VN{s1, s2}));
  // Two links name this room, but it is listed once.
  EXPECT_EQ(requetesDemandes->GetSallesInitialesDemande(d), VN{salle});
  std::string texte;
  EtatRessourceDemandeEnChaine(TypeEtatRessourceDemande::erd_Affectes, texte);
  EXPECT_EQ(texte, "erd_Affectes");
  // A value without a label leaves the text as it was, here the one written by the call before. A
  // caller must therefore give the string a value first.
  EtatRessourceDemandeEnChaine(static_cast<TypeEtatRessourceDemande>(3), texte);
  EXPECT_EQ(texte, "erd_Affectes");
  // Sub-families: one link per sub-family.
  TypeFamille fa;
  familles->InitialiserArticle(fa);
  fa.Nom = "Niveaux";
  // The family is created before the sub-family, which names it by number.
  const uint32_t famille = familles->Creer(fa);
  TypeSousFamille sf{0, famille, "L1"};
  const uint32_t l1 = sousFamilles->Creer(sf);
  TypeRelationDemandeReservationSousFamille rs{0, d, l1};
  const uint32_t lienSf = sousFamillesDemandes->Creer(rs);
  TypeRelationDemandeReservationSousFamille doublon{0, d, l1};
  EXPECT_THROW(sousFamillesDemandes->Creer(doublon), EExceptionCreationImpossible);
  EXPECT_EQ(sousFamillesDemandes->GetRelationsDeDemande(d), VN{lienSf});
  // The course as it was: no subject and no typology are allowed, no
  // request is not.
  TypeDemandeReservationHistoriqueCours h{0, d, 2, 0, 0, TXiDemandeReservationHistoriqueCours::GetPlaceNulle()};
  const uint32_t historique = historiques->Creer(h);
  TypeDemandeReservationHistoriqueCours sansDemande{0, 0, 2, 0, matiere, 3};
  EXPECT_THROW(historiques->Creer(sansDemande), EExceptionReferencementInvalide);
  EXPECT_EQ(historiques->Donnees(historique)->Place, -1);
  // The null place is -1 and not the size of the grid, which already means "not placed". The
  // history can thus tell an unknown place from a course that had none.
  EXPECT_NE(TXiDemandeReservationHistoriqueCours::GetPlaceNulle(), temps.GetNombrePlacesGrille());
  EXPECT_EQ(requetesDemandes->GetHistoriqueDeDemande(d), historique);
  EXPECT_EQ(requetesDemandes->GetHistoriqueDeDemande(999), 0u);
  TypeRelationDemandeReservationHistoriqueCoursRessource hs{0, historique, salle, Semaines(1, 4)};
  const uint32_t hSalle = ressourcesHistoriques->Creer(hs);
  TypeRelationDemandeReservationHistoriqueCoursRessource hp{0, historique, prof, Semaines(1, 4)};
  const uint32_t hProf = ressourcesHistoriques->Creer(hp);
  // The history accepts a course without subject or typology, but each of its resource lines must
  // name a resource.
  TypeRelationDemandeReservationHistoriqueCoursRessource sansRessource{0, historique, 0, Semaines(1, 4)};
  EXPECT_THROW(ressourcesHistoriques->Creer(sansRessource), EExceptionReferencementInvalide);
  EXPECT_EQ(ressourcesHistoriques->GetRelationsDeHistorique(historique), (VN{hSalle, hProf}));
  EXPECT_EQ(requetesDemandes->GetRelationsHistoriqueRessourcesDemande(d, {G::Salle}), VN{hSalle});
  EXPECT_EQ(requetesDemandes->GetRelationsHistoriqueRessourcesDemande(d, {G::Salle, G::Professeur}),
            (VN{hSalle, hProf}));
  const uint32_t sansHistorique = Demande(k, Semaines(1, 4));
  // A request without history gives an empty list, not an exception, so callers need not look for
  // the history first.
  EXPECT_EQ(requetesDemandes->GetRelationsHistoriqueRessourcesDemande(sansHistorique, {G::Salle}), VN{});
  EXPECT_THROW(historiques->SupprimerArticle(historique), EExceptionReferencementArticleSurSuppression);
}

// Follows one request for weeks 1 to 10 while an answer, locked weeks and a shorter course change
// what is left to assign.
TEST_F(DemandesTraitees, SemainesNonAffectees) {
  const uint32_t k = CoursPlace(10, 2, Semaines(1, 20));
  const uint32_t d = Demande(k, Semaines(1, 10));
  EXPECT_EQ(requetesDemandes->GetDomaineAffecteDemande(d), TypeDomaine());
  EXPECT_EQ(requetesDemandes->GetDomaineNonAffecteDemande(d), Semaines(1, 10));
  Repondre(d, k, Semaines(1, 4));
  EXPECT_EQ(requetesDemandes->GetDomaineAffecteDemande(d), Semaines(1, 4));
  // Weeks 1 to 10 without the answered weeks 1 to 4 leave 5 to 10.
  EXPECT_EQ(requetesDemandes->GetDomaineNonAffecteDemande(d), Semaines(5, 10));
  EXPECT_EQ(requetesDemandes->GetDomaineDemandeAAffecter(DomainePlein, d), Semaines(5, 10));
  // Locked weeks reduce only what may still be assigned: 5 to 10 without 5 and 6 gives 7 to 10,
  // and week 30 was never asked for. The weeks passed by the caller are then applied too, so 1 to
  // 8 leaves 7 and 8.
  temps.SetDomaineVerrouillage(Domaine({5, 6, 30}));
  EXPECT_EQ(requetesDemandes->GetDomaineDemandeAAffecter(DomainePlein, d), Semaines(7, 10));
  EXPECT_EQ(requetesDemandes->GetDomaineDemandeAAffecter(Semaines(1, 8), d), Semaines(7, 8));
  // The answered weeks count only where the room's course runs.
  ModifierCours(k, [](TypeCours& c) { c.DomaineCours = Semaines(3, 20); });
  EXPECT_EQ(requetesDemandes->GetDomaineAffecteDemande(d), Semaines(3, 4));
  // Weeks 1 and 2 have lost their answer but do not come back as unassigned, because the course no
  // longer runs in them.
  EXPECT_EQ(requetesDemandes->GetDomaineNonAffecteDemande(d), Semaines(5, 10));
  // A request naming no course; a missing request.
  const uint32_t sansCours = Demande(0, Semaines(1, 10));
  // Without a course there is nothing to assign, so the set is empty. A request that does not
  // exist throws instead, which keeps the two situations apart.
  EXPECT_EQ(requetesDemandes->GetDomaineNonAffecteDemande(sansCours), TypeDomaine());
  EXPECT_THROW(requetesDemandes->GetDomaineNonAffecteDemande(999), EExceptionArticleInexistant);
  EXPECT_THROW(requetesDemandes->GetDomaineDemandeAAffecter(DomainePlein, 999), EExceptionArticleInexistant);
}

TEST_F(DemandesTraitees, DemandesDeCours) {
  const uint32_t pere = CoursPlace(10, 2, Semaines(1, 40), EC::Pose, TypeParenteCours::CoursPere);
  const uint32_t fils = CoursPlace(10, 2, Semaines(1, 10), EC::Pose, TypeParenteCours::CoursFils);
  Fils(pere, fils);
  const uint32_t r1 = Demande(fils, Semaines(1, 5));
  // Asks for weeks outside the child's own 1 to 10, so it disappears as soon as the search is
  // limited to the weeks of the course.
  const uint32_t r2 = Demande(fils, Semaines(11, 12));
  const uint32_t r3 = Demande(pere, Semaines(1, 40));
  struct Cas {
    const char* nom;
    uint32_t cours;
    TypeDomaine semaines;
    bool avecPere, dansDomaineCours, premiere;
    VN attendu;
  };
  // The child's own requests come before the parent's, so asking for the first one gives r1. With
  // the limit to the course's weeks, 30 to 40 shares nothing with the child's 1 to 10 and even the
  // parent's request is dropped, although the parent runs in those weeks.
  const Cas cas[] = {
      {"toutes", fils, DomainePlein, false, false, false, {r1, r2}},
      {"semaines demandées", fils, Semaines(11, 52), false, false, false, {r2}},
      {"semaines du cours", fils, DomainePlein, false, true, false, {r1}},
      {"la première", fils, DomainePlein, false, false, true, {r1}},
      {"avec le père", fils, DomainePlein, true, false, false, {r1, r2, r3}},
      {"avec le père, la première", fils, DomainePlein, true, false, true, {r1}},
      {"le père seul répond", fils, Semaines(30, 40), true, false, false, {r3}},
      {"le père hors des semaines du fils", fils, Semaines(30, 40), true, true, false, {}},
      {"un cours simple n'a pas de père", pere, Semaines(30, 40), true, false, false, {r3}},
      {"sans cours", 999, DomainePlein, true, false, false, {}},
      {"aucune semaine", fils, TypeDomaine(), true, false, false, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(requetesDemandes->GetDemandesDeCours(c.cours, c.semaines, c.avecPere, c.dansDomaineCours, c.premiere),
              c.attendu);
  }
}

TEST_F(DemandesTraitees, VerifierDestinataire) {
  // Installs a user base for this test; without one nobody is recognised as an administrator.
  essai::TBaseUtilisateursInstallee base;
  const uint32_t admin = base.Utilisateur("admin");
  const uint32_t saisie = base.Utilisateur("saisie");
  const uint32_t gAdmin = base.Groupe("Administrateurs", TypeGenreAutorisation::GA_Admin);
  const uint32_t gSaisie = base.Groupe("Saisie", TypeGenreAutorisation::GA_Modif);
  base.Affecter(admin, gAdmin, 1);
  base.Affecter(saisie, gSaisie, 1);
  // The copies are made with the numbers of the users just created. This is how the rights of
  // admin and saisie are found from their copies.
  const uint32_t copieAdmin = Copie("Admin", admin);
  const uint32_t copieSaisie = Copie("Saisie", saisie, profs);
  auto& q = *requetesDemandes;
  using RS = TypeRaisonsRefusDemande;
  // The administrator of the current data server may process a request
  // addressed to nobody; not once it is processed.
  EXPECT_EQ(q.VerifierDestinataire({}, E::tdrDemandeAttente, copieAdmin), RS());
  EXPECT_EQ(q.VerifierDestinataire({}, E::tdrDemandeValidee, copieAdmin), RS{R::rrd_DejaTraitee});
  // Recipient through his group, or himself; processed requests.
  const TypeTableauAdministre auGroupe{{GA::Grp, profs}};
  const TypeTableauAdministre aLui{{GA::User, copieSaisie}};
  const TypeTableauAdministre aMartin{{GA::User, martin}};
  // saisie is not named here: his copy belongs to profs, and that is enough to make him a
  // recipient.
  EXPECT_EQ(q.VerifierDestinataire(auGroupe, E::tdrDemandeAttente, copieSaisie), RS());
  EXPECT_EQ(q.VerifierDestinataire(aLui, E::tdrDemandeAttente, copieSaisie), RS());
  EXPECT_EQ(q.VerifierDestinataire(auGroupe, E::tdrDemandeValidee, copieSaisie), RS{R::rrd_DejaTraitee});
  EXPECT_EQ(q.VerifierDestinataire(aMartin, E::tdrDemandeAttente, copieSaisie), RS{R::rrd_NonDestinataire});
  const RS deux{R::rrd_NonDestinataire, R::rrd_DejaTraitee};
  // The checks do not stop at the first refusal, so a request that is both processed and addressed
  // to someone else gives two reasons.
  EXPECT_EQ(q.VerifierDestinataire(aMartin, E::tdrDemandeRefusee, copieSaisie), deux);
  // Fixes the stored form as well: the two reasons take the two lowest bits of the first byte, 1 +
  // 2 = 3.
  EXPECT_EQ(deux.Octets()[0], 3);
  // The same number as a group is another party.
  const TypeTableauAdministre groupeDeMemeNumero{{GA::Grp, copieSaisie}};
  EXPECT_EQ(q.VerifierDestinataire(groupeDeMemeNumero, E::tdrDemandeAttente, copieSaisie),
            RS{R::rrd_NonDestinataire});
  // A missing copy is an error and not one more reason to refuse.
  EXPECT_THROW(q.VerifierDestinataire(auGroupe, E::tdrDemandeAttente, 999), EExceptionArticleInexistant);
}

// The same empty list of recipients that the administrator may process in the test before is
// refused here, because no user base is installed.
TEST_F(DemandesTraitees, SansBaseUtilisateursPersonneNAdministre) {
  EXPECT_EQ(requetesDemandes->VerifierDestinataire({}, E::tdrDemandeAttente, dupont),
            TypeRaisonsRefusDemande{R::rrd_NonDestinataire});
}

TEST_F(DemandesTraitees, PeutTraiterDemandes) {
  using RS = TypeRaisonsRefusDemande;
  const uint32_t k = Cours();
  const uint32_t autreProf = Ressource(G::Professeur, "Autre");
  // As requester: a request of the teacher, one of another teacher.
  const uint32_t sienne = Demande(k, Semaines(1, 2), D::ddrProfesseur, prof);
  const uint32_t autre = Demande(k, Semaines(1, 2), D::ddrProfesseur, autreProf);
  const uint32_t traitee = Demande(k, Semaines(1, 2), D::ddrProfesseur, prof, E::tdrDemandeValidee);
  // The requester is Dupont's copy and not the teacher, so only the copy passed with the call can
  // match it.
  const uint32_t parCopie = Demande(k, Semaines(1, 2), D::ddrUtilisateur, dupont);
  // As recipient: one addressed to Dupont's group, one to Martin.
  const uint32_t aDupont = Demande(k, Semaines(1, 2));
  // Addressed to the group alone; Dupont is accepted as one of its members.
  Destinataire(aDupont, GA::Grp, profs);
  const uint32_t aMartin = Demande(k, Semaines(1, 2));
  Destinataire(aMartin, GA::User, martin);
  struct Cas {
    const char* nom;
    int32_t mode;
    VN demandes;
    uint32_t professeur, copieUtilisateur;
    bool attendu;
    RS raisons;
  };
  // Mode 0 asks as requester, mode 1 as recipient, and another mode refuses. The order of requests
  // matters only in mode 0, where a refusal met first is final; in mode 1 a permitted request
  // further on wins and clears the reason. An empty list and an unknown mode give false without a
  // reason, so an empty set of reasons does not mean yes.
  const Cas cas[] = {
      {"demandeur, la sienne d'abord", 0, {sienne, autre}, prof, 0, true, {}},
      // The reason found on the first request stays.
      {"demandeur, l'autre d'abord", 0, {autre, sienne}, prof, 0, false, {R::rrd_NonDemandeur}},
      {"demandeur, traitée", 0, {traitee}, prof, 0, false, {R::rrd_DejaTraitee}},
      {"demandeur, par sa copie", 0, {parCopie}, prof, dupont, true, {}},
      {"demandeur, copie d'un autre", 0, {parCopie}, prof, martin, false, {R::rrd_NonDemandeur}},
      {"manquantes sautées", 0, {999, sienne}, prof, 0, true, {}},
      {"destinataire, permise d'abord", 1, {aDupont, aMartin}, 0, dupont, true, {}},
      {"destinataire, refusée d'abord", 1, {aMartin, aDupont}, 0, dupont, true, {}},
      {"destinataire, refusée seule", 1, {aMartin}, 0, dupont, false, {R::rrd_NonDestinataire}},
      {"aucune demande", 1, {}, 0, dupont, false, {}},
      {"autre mode", 2, {sienne}, prof, dupont, false, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // All three reasons are set beforehand, so a row that expects none also shows that the set is
    // emptied first.
    RS raisons{R::rrd_DejaTraitee, R::rrd_NonDemandeur, R::rrd_NonDestinataire};
    EXPECT_EQ(requetesDemandes->PeutTraiterDemandesAvecRaisons(c.mode, c.demandes, c.professeur, c.copieUtilisateur,
                                                               raisons),
              c.attendu);
    EXPECT_EQ(raisons, c.raisons);
    EXPECT_EQ(requetesDemandes->PeutTraiterDemandes(c.mode, c.demandes, c.professeur, c.copieUtilisateur),
              c.attendu);
  }
}

TEST_F(DemandesTraitees, ChangementsDEtat) {
  using V = std::vector<RC>;
  // Place 100 is the size of the grid, so this course has no place, while the next one stands at
  // place 10.
  const uint32_t nonPlace = CoursPlace(100, 2, Semaines(1, 10), EC::APoser);
  const uint32_t place = CoursPlace(10, 2, Semaines(1, 10));
  const uint32_t dNonPlace = Demande(nonPlace, Semaines(1, 10));
  const uint32_t dPlace = Demande(place, Semaines(1, 10));
  const uint32_t dRepondue = Demande(place, Semaines(1, 10));
  Repondre(dRepondue, place, Semaines(1, 10));
  const uint32_t dSansCours = Demande(0, Semaines(1, 10));
  // A parent whose children are in each state, all on the asked weeks but
  // one more unplaced child on other weeks.
  const uint32_t pere = CoursPlace(10, 2, Semaines(1, 20), EC::Pose, TypeParenteCours::CoursPere);
  // One child for each of six states. Those in EnEchec, APoser and NonPlacable get place 100 and
  // count as not placed, which makes three errors for the parent's request.
  for (EC etat : {EC::EnEchec, EC::Impose, EC::TjsPose, EC::Pose, EC::APoser, EC::NonPlacable})
    Fils(pere, CoursPlace(etat == EC::APoser || etat == EC::EnEchec || etat == EC::NonPlacable ? 100 : 10, 2,
                          Semaines(1, 10), etat, TypeParenteCours::CoursFils));
  // Weeks 15 to 20 lie outside the request's 1 to 10, so this unplaced child must not add a fourth
  // error.
  Fils(pere, CoursPlace(100, 2, Semaines(15, 20), EC::APoser, TypeParenteCours::CoursFils));
  const uint32_t dPere = Demande(pere, Semaines(1, 10));
  // With a room in the answer, the error for a missing room stays out of the parent's result and
  // only the unplaced children show.
  Repondre(dPere, pere, Semaines(1, 10));
  struct Cas {
    const char* nom;
    VN demandes;
    E etat;
    bool force;
    V attendu;
  };
  const RC np = RC::ece_ErreurValidation_CoursNonPlacer, as = RC::ece_ErreurValidation_AucuneSalle,
           sp = RC::ece_ErreurAnnulation_SallePresenteReponse;
  // Errors are listed request by request, the unplaced course before the missing room. In the last
  // row dNonPlace gives np and as, 999 is skipped and dPlace gives as. That row is forced and
  // keeps its errors: forcing lifts the refusal to cancel an answered request, not the checks on
  // validation. Refusing a request needs neither a place nor a room.
  const Cas cas[] = {
      {"valider un cours non placé sans salle", {dNonPlace}, E::tdrDemandeValidee, false, {np, as}},
      {"valider un cours placé sans salle", {dPlace}, E::tdrDemandeValidee, false, {as}},
      {"valider une demande répondue", {dRepondue}, E::tdrDemandeValidee, false, {}},
      {"valider sans cours", {dSansCours}, E::tdrDemandeValidee, false, {as}},
      {"annuler avec une salle", {dRepondue}, E::tdrDemandeAnnulee, false, {sp}},
      {"annuler avec une salle, forcé", {dRepondue}, E::tdrDemandeAnnulee, true, {}},
      {"annuler sans salle", {dPlace}, E::tdrDemandeAnnulee, false, {}},
      {"refuser", {dRepondue, dNonPlace}, E::tdrDemandeRefusee, false, {}},
      {"un père et ses fils", {dPere}, E::tdrDemandeValidee, false, {np, np, np}},
      {"plusieurs, manquantes sautées", {dNonPlace, 999, dPlace}, E::tdrDemandeValidee, true, {np, as, as}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // An old result is left in the list on purpose; rows that expect an empty list show that it is
    // cleared before the checks.
    V resultats{sp};
    requetesDemandes->VerifierChangementEtatDemandes(c.demandes, c.etat, c.force, resultats);
    EXPECT_EQ(resultats, c.attendu);
  }
}

}  // namespace

}  // namespace essai_model_relations_demandes_reservation
