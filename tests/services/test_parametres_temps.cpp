// The time-parameter service on a local root with real transactions and the
// services the change of the first date calls (those this program does not
// run yet, roll calls, students and internships, left out as in the running
// program): the week shift and the clamping of dates, a shift forwards and
// backwards over every week-based datum, parents rebuilt and every course
// checked, the whole change undone by an inconsistent course, an invalid
// marking period taken off its own resources only, a cancellation leaving
// the year deleted whatever its locks and author, the new year, the closing
// of elapsed weeks and the administrator rule.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/Absences.h"
#include "model/AnnulationsCours.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/DisponibilitesRessources.h"
#include "model/Eleves.h"
#include "model/Horloge.h"
#include "model/LiensNotation.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/Periodes.h"
#include "model/PeriodesNotation.h"
#include "model/Professeurs.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/SitesStatuts.h"
#include "model/Stages.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceAbsenceEleve.h"
#include "services/ServiceAnnulationCours.h"
#include "services/ServiceAppreciation.h"
#include "services/ServiceCalendrierNotation.h"
#include "services/ServiceCours.h"
#include "services/ServiceDemandeReservation.h"
#include "services/ServiceDevoir.h"
#include "services/ServiceEleve.h"
#include "services/ServiceJourFerie.h"
#include "services/ServiceModuleNotation.h"
#include "services/ServiceNoteDEleve.h"
#include "services/ServiceParametresTemps.h"
#include "services/ServicePeriodeNotation.h"
#include "services/ServiceServiceNotation.h"
#include "services/VerifierCours.h"
#include "tests/model/DomainesEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_parametres_temps {

using essai_services::Refus;
using V = std::vector<uint32_t>;

constexpr double kLundi = 46265;  // Monday 31 August 2026
// The two messages are compared in full with what Refus returns, so their wording is part of what
// the tests check.
const std::string kDroits = "Droits insuffisants";
const std::string kEchecs = "Erreur sur traitement comptabilisée dans les Echecs";

// Short forms for week sets: S(3, 10) is weeks 3 to 10 inclusive, Semaines({1, 52}) is just those
// two weeks.
TypeDomaine S(int de, int a) { return essai_domaines::Intervalle(de, a); }
TypeDomaine Semaines(std::initializer_list<int> s) { return essai_domaines::Semaines(s); }

// The service under test with its administrator check replaced by a flag. Everything else is the
// real code, so a test can play both kinds of user without setting up accounts.
class TTempsEssai : public TServiceParametresTemps {
 public:
  using TServiceParametresTemps::TServiceParametresTemps;
  // True from the start, so tests that are not about rights are not stopped by them; the last test
  // flips it through the fixture's Temps pointer.
  bool Administrateur = true;

 protected:
  bool AdministreServeurCourant() override { return Administrateur; }
};

// The marking services with every right.
class TPeriodesEssai : public TServicePeriodeNotation {
 public:
  using TServicePeriodeNotation::TServicePeriodeNotation;

 protected:
  bool PossedeDroit(TypeDroitPeriodeNotation) override { return true; }
};
class TDevoirsEssai : public TServiceDevoir {
 public:
  using TServiceDevoir::TServiceDevoir;

 protected:
  bool PossedeDroit() override { return true; }
};
class TAppreciationsEssai : public TServiceAppreciation {
 public:
  using TServiceAppreciation::TServiceAppreciation;

 protected:
  bool PossedeDroit() override { return true; }
};
// The student service with both its rights granted. The change of first date clears or deletes
// enrolments through it, and a refusal on rights would hide the result the tests look for.
class TElevesEssai : public TServiceEleve {
 public:
  using TServiceEleve::TServiceEleve;

 protected:
  bool PossedeDroit(TypeDroitPersonne) override { return true; }
  bool PossedeDroitInscription(TypeGenreRessource) override { return true; }
};
class TServicesNotationEssai : public TServiceServiceNotation {
 public:
  using TServiceServiceNotation::TServiceServiceNotation;

 protected:
  bool PossedeDroit(TypeDroitServiceNotation) override { return true; }
};

// Fixture holding the time service, the services it calls and small builders that write records
// directly into the tables. Writing directly lets a test start from states a service might refuse,
// such as a course placed off the grid. Each builder returns the number of the new record, which
// the tests use to look it up again after the change.
class ParametresTemps : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    // The root is given the address of this fixture's service list; TearDown takes it back before
    // the base fixture goes.
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    // Kept as the concrete class, because the Administrateur flag is not part of the interface.
    Temps = Service<TTempsEssai>();
    Service<TServiceCours>();
    Service<TServiceAbsenceEleve>();
    Service<TServiceJourFerie>();
    Service<TServiceDemandeReservation>();
    // Registered as it is, without rights granted, unlike the marking and student services: the
    // two-week shift test relies on this service refusing a deletion.
    Service<TServiceAnnulationCours>();
    Service<TDevoirsEssai>();
    Service<TServiceNoteDEleve>();
    Service<TAppreciationsEssai>();
    Service<TPeriodesEssai>();
    Service<TServiceCalendrierNotation>();
    Service<TServicesNotationEssai>();
    Service<TServiceModuleNotation>();
    Service<TElevesEssai>();
    P = Racine->ParametresTemps();
    // The block keeps its rollback copy in the transactions, as a network
    // base binds it.
    P->SetBaseTrans(Transactions.get());
    // Common starting point: year beginning on kLundi, no locked week, no automatic closing.
    // Expected dates in the tests are offsets from this Monday.
    P->SetPremiereDate(TDateTime(kLundi));
    P->SetDomaineVerrouillage(DomaineVide);
    P->SetClotureAutomatique(false);
    // One set of reference records shared by the courses, cancellations and marking services built
    // below.
    Refs = essai_placement::CreerReferencesCours(*Racine);
    Prof = Ressource(TypeGenreRessource::Professeur, "Prof");
  }
  // Undoes SetUp in reverse: the parameter block is unbound from the transactions and the root
  // loses its pointer to the list while both still exist, and then the base fixture tears down.
  void TearDown() override {
    P->SetBaseTrans(nullptr);
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // The first date moved by `semaines` weeks with that shift.
  void Decaler(int32_t semaines) {
    // The date and the shift are separate arguments and must agree here: Decaler(2) passes kLundi
    // + 14 with 2, Decaler(-3) passes kLundi - 21 with -3. It counts from kLundi and not from the
    // current first date, so it suits the first change of a test and not a second one.
    Temps->ModifierPremiereDate(TDateTime(kLundi + 7.0 * semaines), semaines, false, false, false);
  }

  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  uint32_t Absence(uint32_t eleve, uint32_t debut, int32_t placeDebut, uint32_t fin, int32_t placeFin) {
    TypeAbsenceEleve a;
    Racine->XiAbsenceEleve()->InitialiserArticle(a);
    a.NumeroEleve = eleve;
    a.SemaineDebut = debut;
    a.PlaceDebut = placeDebut;
    a.SemaineFin = fin;
    a.PlaceFin = placeFin;
    return Racine->XiAbsenceEleve()->Creer(a);
  }
  // Gives nullopt for a deleted absence, so one comparison covers both the weeks and whether the
  // record still exists.
  std::optional<std::pair<uint32_t, uint32_t>> SemainesAbsence(uint32_t a) {
    const TypeAbsenceEleve* x = Racine->XiAbsenceEleve()->Donnees(a);
    if (!x) return std::nullopt;
    return std::pair(x->SemaineDebut, x->SemaineFin);
  }
  // A fixed course placed at `place` for 2 places on the weeks, the
  // teacher on the same weeks.
  uint32_t Cours(TypeDomaine semaines, TypeParenteCours parente = TypeParenteCours::CoursSimple,
                 int32_t place = 10) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    c.Etat = TypeEtatCours::Pose;
    c.Place = place;
    c.Duree = 2;
    // Both week sets start equal, and the count below is derived from the same set: weeks 3 to 10
    // give 8. The checks after a shift expect the count to follow the set.
    c.DomaineCours = c.DomainePotentiel = semaines;
    c.NombreSemaines = semaines.NombreSemaines();
    const uint32_t n = Racine->XiCours()->Creer(c);
    // The teacher's link carries the same weeks as the course, so a shift has to move both
    // together.
    Lier(n, Prof, semaines);
    return n;
  }
  uint32_t Lier(uint32_t cours, uint32_t ressource, TypeDomaine semaines) {
    TypeRelationCours r;
    Racine->XiRelationCours()->InitialiserArticle(r);
    r.NumeroCours = cours;
    r.NumeroRessource = ressource;
    r.NumeroOrdre = 1;
    r.DomaineRelation = semaines;
    return Racine->XiRelationCours()->Creer(r);
  }
  // A parent of the children, rebuilt from them, with no place of its own.
  uint32_t PereDe(const V& fils) {
    TypeCours p;
    Racine->XiCours()->InitialiserArticle(p);
    essai_placement::NommerReferencesCours(Refs, p);
    p.ParenteCours = TypeParenteCours::CoursPere;
    p.Etat = TypeEtatCours::Pose;
    p.Place = P->GetNombrePlacesGrille();
    p.Duree = 2;
    // The parent's weeks are the union of its children's, while the week counts are simply added.
    // The two agree only when the children share no week: 3 to 6, 1 to 2 and 8 to 10 give 4 + 2 +
    // 3 = 9 weeks.
    for (uint32_t f : fils) {
      const TypeCours* c = Racine->XiCours()->Donnees(f);
      p.DomaineCours = p.DomaineCours + c->DomaineCours;
      p.DomainePotentiel = p.DomainePotentiel + c->DomainePotentiel;
      p.NombreSemaines += c->NombreSemaines;
    }
    // The parent is created before the parent-child records, since each of them needs its number.
    const uint32_t pere = Racine->XiCours()->Creer(p);
    for (uint32_t f : fils) {
      TypeRelationParenteCours r{0, pere, f};
      Racine->XiRelationParenteCours()->Creer(r);
    }
    Lier(pere, Prof, p.DomaineCours);
    return pere;
  }
  uint32_t Appel(uint32_t cours, uint32_t semaine) {
    TypeAppel a{0, cours, semaine};
    return Racine->XiAppel()->Creer(a);
  }
  uint32_t Annulation(TypeDomaine semaines) {
    TypeAnnulationCours a;
    Racine->XiAnnulationCours()->InitialiserArticle(a);
    essai_placement::NommerReferencesCours(Refs, a);
    a.DomaineAnnulation = semaines;
    return Racine->XiAnnulationCours()->Creer(a);
  }
  uint32_t LienAnnulation(uint32_t annulation, TypeDomaine semaines) {
    TypeRelationAnnulationCoursRessource l;
    Racine->XiRelationAnnulationCoursRessource()->InitialiserArticle(l);
    l.NumeroAnnulationCours = annulation;
    l.NumeroRessource = Prof;
    l.NumeroOrdre = 1;
    l.DomaineRelation = semaines;
    return Racine->XiRelationAnnulationCoursRessource()->Creer(l);
  }
  uint32_t CalendrierNotation(const std::string& libelle) {
    TypeCalendrierNotation c;
    Racine->XiCalendrierNotation()->InitialiserArticle(c);
    c.Libelle = libelle;
    return Racine->XiCalendrierNotation()->Creer(c);
  }
  uint32_t PeriodeNotation(uint32_t calendrier, const std::string& libelle, double debut, double fin) {
    TypePeriodeNotation p;
    Racine->XiPeriodeNotation()->InitialiserArticle(p);
    p.Libelle = libelle;
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(debut);
    p.DateFin = TDateTime(fin);
    return Racine->XiPeriodeNotation()->Creer(p);
  }
  uint32_t Donner(uint32_t ressource, uint32_t periode) {
    TypeRelationRessourcePeriodeNotation r;
    Racine->XiRelationRessourcePeriodeNotation()->InitialiserArticle(r);
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    // The calendar's number is stored in the relation as well as in the period, so it is read from
    // the period to keep the two in step. The period must therefore exist first.
    r.NumeroCalendrierNotation = Racine->XiPeriodeNotation()->GetNumeroCalendrierNotation(periode);
    // Starts closed, so that the new-year test can see the flag being reset.
    r.EstCloture = true;
    return Racine->XiRelationRessourcePeriodeNotation()->Creer(r);
  }
  uint32_t ServiceNotation() {
    TypeServiceNotation s;
    Racine->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = Refs.Matiere;
    return Racine->XiServiceNotation()->Creer(s);
  }
  uint32_t Devoir(uint32_t service, double date) {
    // The kind of mark is created on first use and then shared by the later homework of the same
    // test; zero means not created yet.
    if (GenreNotation == 0) {
      TypeGenreNotation g;
      g.Libelle = "Écrit";
      GenreNotation = Racine->XiGenreNotation()->Creer(g);
    }
    TypeDevoir d;
    Racine->XiDevoir()->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    d.NumeroGenreNotation = GenreNotation;
    d.DateDevoir = TDateTime(date);
    d.Coefficient = 0x0100;
    d.Bareme = 0x1400;
    return Racine->XiDevoir()->Creer(d);
  }
  // An appreciation of the student on the period of the marking service.
  uint32_t Appreciation(uint32_t service, uint32_t periode, uint32_t eleve) {
    TypeRelationPeriodeNotationServiceNotation r;
    Racine->XiRelationPeriodeNotationServiceNotation()->InitialiserArticle(r);
    r.NumeroServiceNotation = service;
    r.NumeroPeriodeNotation = periode;
    r.NumeroCalendrierNotation = Racine->XiPeriodeNotation()->GetNumeroCalendrierNotation(periode);
    // An appreciation points to the relation between period and marking service, not to the period
    // itself. Deleting the period therefore has to go through this relation to reach it.
    const uint32_t relation = Racine->XiRelationPeriodeNotationServiceNotation()->Creer(r);
    TypeAppreciation a{0, eleve, relation, "Bien"};
    return Racine->XiAppreciation()->Creer(a);
  }
  bool Existe(TXiClientServeur_* table, uint32_t n) { return table->ArticleExiste(n); }
  // Dereferences the record without a check, so the course must still exist; tests where it may
  // have gone check Existe first.
  TypeDomaine DomaineCours(uint32_t c) { return Racine->XiCours()->Donnees(c)->DomaineCours; }

  TTempsEssai* Temps = nullptr;
  TParametresTemps* P = nullptr;
  essai_placement::TypeReferencesCours Refs;
  uint32_t Prof = 0;
  uint32_t GenreNotation = 0;
  // Before the year: no marking period closes by itself.
  THorlogeFixe Horloge{TDateTime(kLundi - 40)};
};

// A positive shift moves weeks towards week 1, a negative one towards week 52, and weeks pushed
// past either end are dropped rather than wrapped. Weeks 45 to 51 shifted by -3 would be 48 to 54,
// so 48 to 52 remain; weeks 1 and 52 shifted by 1 leave just 51. Shifts of 52 or more in either
// direction must give an empty set.
TEST(DecalageSemaines, WeekSetsMoveBackAndLoseWhatLeavesTheYear) {
  // Week n is bit n of the value, so the three bits from 53 up are weeks 53 to 55. Shifted by 3
  // they come back as weeks 50 to 52: bits outside the year are masked after the move, not before
  // it.
  const TypeDomaine tardives(uint64_t{7} << 53);  // weeks 53 to 55: stored, not weeks of the year
  const struct {
    TypeDomaine Domaine;
    int32_t N;
    TypeDomaine Attendu;
  } cas[] = {
      {S(3, 10), 2, S(1, 8)},
      {S(1, 2), 2, DomaineVide},
      {S(50, 52), -3, DomaineVide},
      {S(45, 51), -3, S(48, 52)},
      {Semaines({1, 52}), 1, Semaines({51})},
      {tardives, 3, S(50, 52)},
      {S(1, 52), 0, S(1, 52)},
      {S(1, 52), 52, DomaineVide},
      {S(1, 52), 70, DomaineVide},
      {S(1, 52), -70, DomaineVide},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Domaine.ToString() + " de " + std::to_string(c.N));
    const TypeDomaine d = DecalerDomaine(c.Domaine, c.N);
    EXPECT_EQ(d.ToString(), c.Attendu.ToString());
    // Checked on the raw value: no bit outside weeks 1 to 52 may remain in the result.
    EXPECT_EQ(d.FValeur & ~MasqueSemaines, 0u);
  }
}

// Each bound is clamped on its own, and an unset one stays unset: 50 to 150 becomes 100 to 150,
// and 0 to 500 becomes 0 to 400. A range wholly outside the year or with its ends reversed returns
// false.
TEST(DecalageSemaines, DatesClampedToTheYear) {
  // The year from day 100 to day 400; 0 is unset.
  const struct {
    double Debut, Fin;
    bool Valide;
    double DebutAttendu, FinAttendue;
  } cas[] = {
      {0, 0, true, 0, 0},           {50, 150, true, 100, 150}, {150, 500, true, 150, 400},
      {50, 0, true, 100, 0},        {0, 500, true, 0, 400},    {450, 500, false, 450, 500},
      {10, 50, false, 10, 50},      {0, 50, false, 0, 50},     {450, 0, false, 450, 0},
      {300, 200, false, 300, 200},  {100, 400, true, 100, 400},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Debut) + " - " + std::to_string(c.Fin));
    TDateTime debut(c.Debut), fin(c.Fin);
    // The function changes its two arguments in place. In the false cases the table expects them
    // unchanged, as with 450 to 500, so a caller can still see the original dates.
    EXPECT_EQ(BornerDatesAnnee(debut, fin, TDateTime(100), TDateTime(400)), c.Valide);
    EXPECT_EQ(debut.Valeur(), c.DebutAttendu);
    EXPECT_EQ(fin.Valeur(), c.FinAttendue);
  }
}

// Two weeks forwards: every week-based datum two weeks back, what was in
// weeks 1 and 2 gone, parents rebuilt, every course consistent.
TEST_F(ParametresTemps, AShiftOfTwoWeeksMovesEveryWeekBasedDatum) {
  const uint32_t a = Eleve("A"), b = Eleve("B");
  // Weeks 2 to 5 become 0 to 3 and the start is raised to 1, giving 1 to 3. Weeks 1 to 2 end at 0,
  // so that absence goes. Weeks 10 to 12 move to 8 to 10 with nothing to clamp.
  const uint32_t absence25 = Absence(a, 2, 10, 5, 3), absence12 = Absence(a, 1, 0, 2, 3),
                 absence1012 = Absence(b, 10, 0, 12, 4);

  const uint32_t c12 = Cours(S(1, 2)), c310 = Cours(S(3, 10));
  // Each roll call holds a single week: week 2 falls to 0 and the record must go, while week 5
  // becomes 3. Both belong to a course that survives, so the first is deleted for its own week and
  // not along with its course.
  const uint32_t appel2 = Appel(c310, 2), appel5 = Appel(c310, 5);
  // Children at two places, which compaction cannot merge.
  const uint32_t fils36 = Cours(S(3, 6), TypeParenteCours::CoursFils),
                 fils12 = Cours(S(1, 2), TypeParenteCours::CoursFils),
                 fils810 = Cours(S(8, 10), TypeParenteCours::CoursFils, 14);
  const uint32_t pere = PereDe({fils36, fils12, fils810});
  // This parent's one child lies in week 2 and disappears, leaving the parent without children;
  // the parent must then go as well.
  const uint32_t pereVide = PereDe({Cours(Semaines({2}), TypeParenteCours::CoursFils)});

  TypeCopieUtilisateur copie;
  Racine->XiCopieUtilisateur()->InitialiserArticle(copie);
  copie.NoOriginal = 12;
  copie.Nom = "Demandeur";
  TypeDemandeReservation d;
  Racine->XiDemandeReservation()->InitialiserArticle(d);
  d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrUtilisateur;
  d.NumeroDemandeur = Racine->XiCopieUtilisateur()->Creer(copie);
  d.DomaineDemande = S(1, 2);
  const uint32_t demande12 = Racine->XiDemandeReservation()->Creer(d);
  d.DomaineDemande = S(4, 6);
  const uint32_t demande46 = Racine->XiDemandeReservation()->Creer(d);

  // Weeks 2 to 4 keep two of their three weeks and become 1 to 2; the record below, on weeks 1 to
  // 2 alone, is emptied and must be deleted.
  TypeDisponibiliteRessource dispo{0, TypeGenreDisponibilite::GRDisponibilite, Prof, 0, 5, S(2, 4)};
  const uint32_t dispo24 = Racine->XiDisponibiliteRessource()->Creer(dispo);
  dispo.PlaceDebut = 10;
  dispo.PlaceFin = 12;
  dispo.DomaineDisponibilite = S(1, 2);
  const uint32_t dispo12 = Racine->XiDisponibiliteRessource()->Creer(dispo);

  TypeQuotitesProfesseur q;
  Racine->XiQuotitesProfesseur()->InitialiserArticle(q);
  q.NumeroProfesseur = Prof;
  // Week j holds the value j, so any misplaced week can be told by its value. After a shift of
  // two, week k must hold k + 2: week 1 reads 3, week 50 reads 52, and weeks 51 and 52 have
  // nothing to take and read 0.
  for (int j = 1; j <= 52; ++j) q.Quotites.SetValeur(j, j);
  const uint32_t quotites = Racine->XiQuotitesProfesseur()->Creer(q);

  TypeStatutProfesseur statut;
  statut.Nom = "Certifié";
  statut.DomaineApplication = S(5, 6);
  const uint32_t statut56 = Racine->XiStatutProfesseur()->Creer(statut);
  statut.Nom = "Agrégé";
  // A status whose weeks all leave the year is the exception among the week sets here: it is
  // expected below to survive with weeks 1 to 2 unchanged, not to be deleted or emptied.
  statut.DomaineApplication = S(1, 2);
  const uint32_t statut12 = Racine->XiStatutProfesseur()->Creer(statut);
  ModifierArticle(*Racine->XiRessource(), Prof, false, [](TypeRessource& r) { r.DomaineModifie = Semaines({3, 20}); });

  const uint32_t annulation12 = Annulation(S(1, 2)), annulation46 = Annulation(S(4, 6));
  // The links have their own weeks, distinct from the cancellation's: 4 to 5 inside 4 to 6. They
  // must become 2 to 3 inside 2 to 4, each from its own set.
  const uint32_t lien12 = LienAnnulation(annulation12, S(1, 2)), lien45 = LienAnnulation(annulation46, S(4, 5));
  // Week 1 leaves the year and weeks 5 and 6 become 3 and 4. The lock on week 1 also covers the
  // cancellation of weeks 1 to 2 used in the refusal below.
  P->SetDomaineVerrouillage(Semaines({1, 5, 6}));

  // The new first date is kLundi + 14: the holiday of days 3 to 4 ends before it and is deleted,
  // the one of day 60 stays. Holidays hold dates, not weeks, so the one kept is not moved.
  TypeJourFerie avant{0, TDateTime(kLundi + 3), TDateTime(kLundi + 4)}, dedans{0, TDateTime(kLundi + 60), TDateTime(kLundi + 60)};
  const uint32_t ferieAvant = Racine->XiJourFerie()->Creer(avant), ferieDedans = Racine->XiJourFerie()->Creer(dedans);

  // Through the cancellation service, the weeks locked and no right over
  // the author: refused. The shift deletes it all the same.
  EXPECT_NE(Refus([&] { Liste.GetService<IServiceAnnulationCours>()->Supprimer(annulation12, DomainePlein); }), "");

  // Refus gives an empty string when the call goes through, so a failure here prints the service's
  // own message.
  ASSERT_EQ(Refus([&] { Decaler(2); }), "");
  EXPECT_EQ(P->GetPremiereDate(), TDateTime(kLundi + 14));

  EXPECT_EQ(SemainesAbsence(absence25), std::pair(1u, 3u));
  EXPECT_EQ(SemainesAbsence(absence12), std::nullopt);
  EXPECT_EQ(SemainesAbsence(absence1012), std::pair(8u, 10u));

  EXPECT_FALSE(Existe(Racine->XiCours(), c12));
  EXPECT_EQ(DomaineCours(c310).ToString(), S(1, 8).ToString());
  EXPECT_EQ(Racine->XiCours()->Donnees(c310)->NombreSemaines, 8);
  // The links are checked as well as the course: a course moved without its resources would leave
  // them booked on the old weeks.
  for (uint32_t r : Racine->XiRelationCours()->GetRelationsDuCours(c310))
    EXPECT_EQ(Racine->XiRelationCours()->Donnees(r)->DomaineRelation.ToString(), S(1, 8).ToString());
  EXPECT_FALSE(Existe(Racine->XiAppel(), appel2));
  EXPECT_EQ(Racine->XiAppel()->Donnees(appel5)->Semaine, 3u);

  EXPECT_FALSE(Existe(Racine->XiCours(), fils12));
  EXPECT_EQ(DomaineCours(fils36).ToString(), S(1, 4).ToString());
  // Asserted first, because the checks that follow dereference the parent's record.
  ASSERT_TRUE(Existe(Racine->XiCours(), pere));
  EXPECT_EQ(DomaineCours(fils810).ToString(), S(6, 8).ToString());
  EXPECT_EQ(DomaineCours(pere).ToString(), (S(1, 4) + S(6, 8)).ToString());
  // Rebuilt from the two remaining children: 4 weeks from 1 to 4 and 3 from 6 to 8. The 9 of
  // before would mean the deleted child is still counted.
  EXPECT_EQ(Racine->XiCours()->Donnees(pere)->NombreSemaines, 7);
  EXPECT_EQ(Racine->XiRelationParenteCours()->GetCoursFils(pere), (V{fils36, fils810}));
  for (uint32_t r : Racine->XiRelationCours()->GetRelationsDuCours(pere))
    EXPECT_EQ(Racine->XiRelationCours()->Donnees(r)->DomaineRelation.ToString(), (S(1, 4) + S(6, 8)).ToString());
  EXPECT_FALSE(Existe(Racine->XiCours(), pereVide));
  // Runs the services' own consistency check on every course left in the table, including those
  // not examined one by one above.
  for (uint32_t c : Racine->XiCours()->GetNumerosArticles()) EXPECT_TRUE(VerifierCours(Racine.get(), c)) << c;

  EXPECT_FALSE(Existe(Racine->XiDemandeReservation(), demande12));
  EXPECT_EQ(Racine->XiDemandeReservation()->Donnees(demande46)->DomaineDemande.ToString(), S(2, 4).ToString());
  EXPECT_EQ(Racine->XiDisponibiliteRessource()->Donnees(dispo24)->DomaineDisponibilite.ToString(), S(1, 2).ToString());
  EXPECT_FALSE(Existe(Racine->XiDisponibiliteRessource(), dispo12));

  const TypeQuotitesProfesseur* lu = Racine->XiQuotitesProfesseur()->Donnees(quotites);
  for (int k = 1; k <= 52; ++k) EXPECT_EQ(lu->Quotites.GetValeur(k), k <= 50 ? k + 2 : 0) << k;

  EXPECT_EQ(Racine->XiStatutProfesseur()->Donnees(statut56)->DomaineApplication.ToString(), S(3, 4).ToString());
  // The status on weeks 1 to 2 keeps them as they were, as opposed to the demands and
  // availabilities on the same weeks, which are deleted.
  EXPECT_EQ(Racine->XiStatutProfesseur()->Donnees(statut12)->DomaineApplication.ToString(), S(1, 2).ToString());
  EXPECT_EQ(Racine->XiRessource()->Donnees(Prof)->DomaineModifie.ToString(), Semaines({1, 18}).ToString());

  EXPECT_FALSE(Existe(Racine->XiAnnulationCours(), annulation12));
  EXPECT_FALSE(Existe(Racine->XiRelationAnnulationCoursRessource(), lien12));
  EXPECT_EQ(Racine->XiAnnulationCours()->Donnees(annulation46)->DomaineAnnulation.ToString(), S(2, 4).ToString());
  EXPECT_EQ(Racine->XiRelationAnnulationCoursRessource()->Donnees(lien45)->DomaineRelation.ToString(),
            S(2, 3).ToString());

  EXPECT_EQ(P->GetDomaineVerrouillage().ToString(), S(3, 4).ToString());
  EXPECT_FALSE(Existe(Racine->XiJourFerie(), ferieAvant));
  EXPECT_TRUE(Existe(Racine->XiJourFerie(), ferieDedans));
  EXPECT_FALSE(TransactionOuverte());
}

// Three weeks backwards: what would start after week 52 goes, what would
// end after it is clamped; with automatic closing the locked weeks are the
// elapsed ones, counted from the new first date.
TEST_F(ParametresTemps, AShiftOfMinusThreeClampsTheEndAndClosesElapsedWeeks) {
  const uint32_t a = Eleve("A"), b = Eleve("B");
  // Weeks 50 to 52 would start at 53, so the absence goes. Weeks 45 to 51 become 48 to 54 and end
  // at 52 after clamping, while 45 to 49 become 48 to 52 with no clamping.
  const uint32_t absence5052 = Absence(a, 50, 0, 52, 3), absence4551 = Absence(b, 45, 0, 51, 3),
                 absence4549 = Absence(a, 45, 0, 49, 3);
  // Of weeks 49 to 52 only week 49 stays in the year, as week 52, and the course lives on with
  // that one week. Weeks 1 to 10 become 4 to 13 whole.
  const uint32_t c4952 = Cours(S(49, 52)), c0110 = Cours(S(1, 10));
  // A shift alone would turn this lock into week 23. The result expected below is exactly weeks 1
  // to 4, so with automatic closing on the old locks are replaced and not added to.
  P->SetDomaineVerrouillage(Semaines({20}));
  P->SetClotureAutomatique(true);
  // Today is day 2 of week 5 counted from the new first date.
  THorlogeFixe horloge(TDateTime(kLundi - 21 + 29));

  ASSERT_EQ(Refus([&] { Decaler(-3); }), "");

  EXPECT_EQ(SemainesAbsence(absence5052), std::nullopt);
  EXPECT_EQ(SemainesAbsence(absence4551), std::pair(48u, 52u));
  EXPECT_EQ(SemainesAbsence(absence4549), std::pair(48u, 52u));
  EXPECT_EQ(DomaineCours(c4952).ToString(), S(52, 52).ToString());
  EXPECT_EQ(DomaineCours(c0110).ToString(), S(4, 13).ToString());
  EXPECT_EQ(P->GetDomaineVerrouillage().ToString(), S(1, 4).ToString());
}

// The check finds a course wrong after the shift: nothing of the change
// remains.
TEST_F(ParametresTemps, AnInconsistentCourseUndoesTheWholeChange) {
  const uint32_t absence = Absence(Eleve("A"), 4, 0, 6, 3);
  const uint32_t cours = Cours(S(3, 10));
  // Puts the course past the end of the grid by writing to the table directly. The shift itself
  // can move its weeks; it is the check of the courses afterwards that fails.
  ModifierArticle(*Racine->XiCours(), cours, false,
                  [&](TypeCours& c) { c.Place = P->GetNombrePlacesGrille() + 5; });
  // Week 8 would become week 6, so this lock shows whether the parameter block is rolled back
  // along with the tables.
  P->SetDomaineVerrouillage(Semaines({8}));

  // The refusal reaches the caller as the general failure message, not as a detail about the
  // course.
  EXPECT_EQ(Refus([&] { Decaler(2); }), kEchecs);

  // The first date and the locks live in the parameter block, the absence and the course in
  // tables. All four must be back at their old values, since a partial undo would leave weeks
  // counted from a different first date.
  EXPECT_EQ(P->GetPremiereDate(), TDateTime(kLundi));
  EXPECT_EQ(P->GetDomaineVerrouillage().ToString(), Semaines({8}).ToString());
  EXPECT_EQ(SemainesAbsence(absence), std::pair(4u, 6u));
  EXPECT_EQ(DomaineCours(cours).ToString(), S(3, 10).ToString());
  EXPECT_FALSE(TransactionOuverte());
}

// A marking period that no longer fits in the year goes with its
// assignments and appreciations, taken off its own resources by its
// deletion: a resource whose number happens to equal the period's keeps its
// periods. A valid period and a resource's own dates are clamped.
TEST_F(ParametresTemps, AnInvalidMarkingPeriodGoesWithoutTouchingAResourceOfItsNumber) {
  // Filler periods go in a calendar of their own, so that "Semestres" holds just the period under
  // test.
  const uint32_t remplissage = CalendrierNotation("Remplissage");
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "1A");
  const uint32_t calendrier = CalendrierNotation("Semestres");
  // Periods until one takes the class's number.
  uint32_t periode = 0;
  // Raises the period numbers until one reaches the class's number. The assertion below stops the
  // test if the two numbers do not meet, as without the collision nothing would be proved.
  for (int i = 0; i < 200 && periode < classe; ++i)
    periode = PeriodeNotation(remplissage, "R" + std::to_string(i), kLundi + 100 + i, kLundi + 100 + i);
  ASSERT_EQ(periode, classe) << "no period of the class's number";
  // The period is changed in place to keep the number just obtained. Its days 0 to 10 end before
  // the new first date, day 28, so no part of it fits in the new year.
  ModifierArticle(*Racine->XiPeriodeNotation(), periode, false, [&](TypePeriodeNotation& p) {
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(kLundi);
    p.DateFin = TDateTime(kLundi + 10);
  });
  const uint32_t autreCalendrier = CalendrierNotation("Trimestres");
  // Days 5 to 400 overhang the new year at both ends, so both dates must be clamped and the period
  // kept.
  const uint32_t gardee = PeriodeNotation(autreCalendrier, "T1", kLundi + 5, kLundi + 400);
  const uint32_t autreClasse = Ressource(TypeGenreRessource::Classe, "1B");
  // The doomed period belongs to 1B, while 1A, whose number equals the period's, holds the kept
  // one. Code that took the period's number for a resource's would strip 1A instead.
  Donner(autreClasse, periode);
  const uint32_t relationGardee = Donner(classe, gardee);
  // The relation has its own dates, different from the period's, to show they are clamped
  // separately: day 20 rises to 28 and day 500 falls to the last date of the year.
  ModifierArticle(*Racine->XiRelationRessourcePeriodeNotation(), relationGardee, false,
                  [&](TypeRelationRessourcePeriodeNotation& r) {
                    r.DateDebut = TDateTime(kLundi + 20);
                    r.DateFin = TDateTime(kLundi + 500);
                  });
  const uint32_t service = ServiceNotation();
  // Day 30 is inside the new year, so this homework cannot be removed for its date; if it goes, it
  // is because of its link to the deleted period.
  const uint32_t devoir = Devoir(service, kLundi + 30);
  TypeRelationDevoirRessourcePeriodeNotation lien{0, devoir, autreClasse, periode, calendrier};
  Racine->XiRelationDevoirRessourcePeriodeNotation()->Creer(lien);
  const uint32_t appreciation = Appreciation(service, periode, Eleve("A"));
  // These two have no link to a period and are judged on their date alone: day 10 is before day 28
  // and goes, day 40 stays.
  const uint32_t devoirAvant = Devoir(service, kLundi + 10), devoirDedans = Devoir(service, kLundi + 40);

  ASSERT_EQ(Refus([&] { Decaler(4); }), "");

  EXPECT_FALSE(Existe(Racine->XiPeriodeNotation(), periode));
  EXPECT_FALSE(Existe(Racine->XiDevoir(), devoir));
  EXPECT_FALSE(Existe(Racine->XiAppreciation(), appreciation));
  // The relation to the deleted period must be gone too, not left pointing to a missing record.
  EXPECT_TRUE(Racine->XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(autreClasse).empty());
  EXPECT_EQ(Racine->XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(classe), V{gardee});
  EXPECT_FALSE(Existe(Racine->XiDevoir(), devoirAvant));
  EXPECT_TRUE(Existe(Racine->XiDevoir(), devoirDedans));

  const TDateTime premiere = P->GetPremiereDate(), derniere = P->GetDerniereDate();
  const TypePeriodeNotation* t1 = Racine->XiPeriodeNotation()->Donnees(gardee);
  EXPECT_EQ(t1->DateDebut, premiere);
  EXPECT_EQ(t1->DateFin, derniere);
  const TypeRelationRessourcePeriodeNotation* r = Racine->XiRelationRessourcePeriodeNotation()->Donnees(relationGardee);
  EXPECT_EQ(r->DateDebut, TDateTime(kLundi + 28));
  EXPECT_EQ(r->DateFin, derniere);
}

// A new year with every option off: the year's records are emptied, the
// courses and internships kept, the marking calendars shared out again
// from the first date.
TEST_F(ParametresTemps, ANewYearEmptiesTheYearAndSharesOutTheMarkingPeriods) {
  const uint32_t eleve = Eleve("A");
  Absence(eleve, 3, 0, 4, 3);
  const uint32_t cours = Cours(S(3, 10));
  Appel(cours, 5);
  const uint32_t service = ServiceNotation();
  const uint32_t calendrier = CalendrierNotation("Trimestres");
  // Last year's dates, all before the new first date. Unlike a period caught by a shift, these
  // must be kept and given new dates.
  const V periodes = {PeriodeNotation(calendrier, "T1", kLundi - 300, kLundi - 200),
                      PeriodeNotation(calendrier, "T2", kLundi - 199, kLundi - 100),
                      PeriodeNotation(calendrier, "T3", kLundi - 99, kLundi - 1)};
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "1A");
  const uint32_t relation = Donner(classe, periodes[1]);
  // Gives the relation a date of its own on top of the closed flag set by Donner, so that both
  // have something to lose in the reset.
  ModifierArticle(*Racine->XiRelationRessourcePeriodeNotation(), relation, false,
                  [](TypeRelationRessourcePeriodeNotation& r) { r.DateFin = TDateTime(kLundi - 150); });
  Devoir(service, kLundi + 30);
  Appreciation(service, periodes[0], eleve);
  TypeStage stage;
  Racine->XiStage()->InitialiserArticle(stage);
  stage.NumeroEtudiant = eleve;
  stage.Sujet = "Stage";
  const uint32_t numeroStage = Racine->XiStage()->Creer(stage);

  // 364 days are 52 whole weeks, which keeps the first date on a Monday.
  const double nouvelle = kLundi + 364;  // a Monday
  // A zero shift with a new date is what makes this a new year: dated records are emptied, and
  // courses keep their week numbers because nothing is moved.
  ASSERT_EQ(Refus([&] { Temps->ModifierPremiereDate(TDateTime(nouvelle), 0, false, false, false); }), "");

  EXPECT_EQ(P->GetPremiereDate(), TDateTime(nouvelle));
  EXPECT_EQ(Racine->XiAbsenceEleve()->GetNumerosArticles().size(), 0u);
  EXPECT_EQ(Racine->XiAppel()->GetNumerosArticles().size(), 0u);
  EXPECT_EQ(Racine->XiDevoir()->GetNumerosArticles().size(), 0u);
  EXPECT_EQ(Racine->XiAppreciation()->GetNumerosArticles().size(), 0u);
  EXPECT_TRUE(Existe(Racine->XiCours(), cours));
  EXPECT_EQ(DomaineCours(cours).ToString(), S(3, 10).ToString());
  EXPECT_TRUE(Existe(Racine->XiStage(), numeroStage));

  const TypeRelationRessourcePeriodeNotation* r = Racine->XiRelationRessourcePeriodeNotation()->Donnees(relation);
  // The relation itself survives but starts afresh: no longer closed by hand, set to close
  // automatically, and with unset dates in place of its own from last year.
  EXPECT_FALSE(r->EstCloture);
  EXPECT_TRUE(r->EstClotureAuto);
  EXPECT_EQ(r->DateDebut, TDateTime());
  EXPECT_EQ(r->DateFin, TDateTime());
  // 39 weeks for 3 periods: 13 weeks each, the next one the day after.
  const double debuts[] = {nouvelle, nouvelle + 92, nouvelle + 184};
  for (size_t i = 0; i < 3; ++i) {
    const TypePeriodeNotation* p = Racine->XiPeriodeNotation()->Donnees(periodes[i]);
    EXPECT_EQ(p->DateDebut, TDateTime(debuts[i])) << i;
    EXPECT_EQ(p->DateFin, TDateTime(debuts[i] + 91)) << i;
  }
}

// A new year deleting the internships: through the tables while the
// internship service is not run, with their dates.
TEST_F(ParametresTemps, ANewYearDeletesTheInternshipsWhenAsked) {
  TypeStage stage;
  Racine->XiStage()->InitialiserArticle(stage);
  stage.NumeroEtudiant = Eleve("A");
  const uint32_t numeroStage = Racine->XiStage()->Creer(stage);
  // The dates are a separate record pointing to the internship, so deleting the internship alone
  // would leave them orphaned.
  TypeDatesDeStage dates;
  Racine->XiDatesDeStage()->InitialiserArticle(dates);
  dates.NumeroStage = numeroStage;
  const uint32_t numeroDates = Racine->XiDatesDeStage()->Creer(dates);

  // The last argument is the request to delete the internships; the test above passes false there
  // and keeps its internship.
  ASSERT_EQ(Refus([&] { Temps->ModifierPremiereDate(TDateTime(kLundi + 364), 0, false, false, true); }), "");

  EXPECT_FALSE(Existe(Racine->XiStage(), numeroStage));
  EXPECT_FALSE(Existe(Racine->XiDatesDeStage(), numeroDates));
}

// The enrolments' dates outside the new year are cleared, through the
// student service; an enrolment ended before the new first date is deleted,
// and the marks its student holds stay.
TEST_F(ParametresTemps, EnrolmentDatesOutsideTheYearAreCleared) {
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "1A");
  // Writes the enrolment directly into the table, with entry and exit as day numbers; 0 stands for
  // an unset date.
  const auto inscrire = [&](uint32_t eleve, double entree, double sortie) {
    TypeRelationRessourceEleve r{0, TypeGenreRessource::Classe, classe, eleve, TDateTime(entree), TDateTime(sortie)};
    return Racine->XiRelationRessourceEleve()->Creer(r);
  };
  // The new first date is day 28: the entry at day 0 is too early and the exit at day 500 too
  // late, so each is cleared to 0 and not clamped as a marking period's dates are.
  const uint32_t avant = inscrire(Eleve("A"), kLundi, kLundi + 500);
  const uint32_t dedans = inscrire(Eleve("B"), kLundi + 40, kLundi + 100);
  const uint32_t ouverte = inscrire(Eleve("C"), 0, 0);

  ASSERT_EQ(Refus([&] { Decaler(4); }), "");
  // Guards the premise of the case above: if the year reached day 500, the exit date would rightly
  // stay.
  ASSERT_LT(P->GetDerniereDate(), TDateTime(kLundi + 500));
  // Dereferences the record unchecked, so it suits enrolments that are expected to survive.
  const auto dates = [&](uint32_t r) {
    const TypeRelationRessourceEleve* x = Racine->XiRelationRessourceEleve()->Donnees(r);
    return std::pair(x->DateEntree.Valeur(), x->DateSortie.Valeur());
  };
  EXPECT_EQ(dates(avant), std::pair(0.0, 0.0));
  EXPECT_EQ(dates(dedans), std::pair(kLundi + 40, kLundi + 100));
  EXPECT_EQ(dates(ouverte), std::pair(0.0, 0.0));

  const uint32_t d = Eleve("D");
  // Valid for now, as its exit at day 50 comes after the current first date, day 28. The second
  // shift moves that date to day 98, past the exit, so the whole enrolment goes.
  const uint32_t finie = inscrire(d, kLundi + 30, kLundi + 50);
  // A mark of D that no enrolment of his justifies any more.
  const uint32_t devoir = Devoir(ServiceNotation(), kLundi + 200);
  TypeNoteDEleve note{0, 0x0A00, d, devoir};
  const uint32_t numeroNote = Racine->XiNoteDEleve()->Creer(note);
  // Ten weeks on from day 28 gives day 98. The call is written out because Decaler would count
  // from kLundi.
  ASSERT_EQ(Refus([&] { Temps->ModifierPremiereDate(TDateTime(kLundi + 28 + 70), 10, false, false, false); }), "");
  EXPECT_EQ(P->GetPremiereDate(), TDateTime(kLundi + 28 + 70));
  EXPECT_FALSE(Existe(Racine->XiRelationRessourceEleve(), finie));
  EXPECT_TRUE(Existe(Racine->XiNoteDEleve(), numeroNote));
  // Entry and exit are judged separately: day 40 is now before the first date and is cleared, day
  // 100 is after it and stays.
  EXPECT_EQ(dates(dedans), std::pair(0.0, kLundi + 100));

}

// The current week is not locked, only those before it: 30 days after the first date is week 5, so
// weeks 1 to 4 are locked. A date in week 60 locks the whole year and stops at week 52.
TEST_F(ParametresTemps, ElapsedWeeksAreLockedUpToTheWeekBeforeToday) {
  const struct {
    double Aujourdhui;
    TypeDomaine Attendu;
  } cas[] = {
      {kLundi - 1, Semaines({30})},                   // before the year
      {kLundi, Semaines({30})},                       // day 1 of week 1
      {kLundi + 6, Semaines({30})},                   // still week 1
      {kLundi + 7 * 4 + 2, S(1, 4) + Semaines({30})}, // week 5
      {kLundi + 7 * 59, S(1, 52)},                    // week 60
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Aujourdhui - kLundi);
    THorlogeFixe horloge{TDateTime(c.Aujourdhui)};
    // Set again for each case, as the previous one may have added weeks. Week 30 stands for a lock
    // set by hand: closing adds the elapsed weeks to it and does not remove it.
    P->SetDomaineVerrouillage(Semaines({30}));
    // Automatic closing is off from SetUp, so this shows that a direct call closes the weeks
    // whatever that setting.
    Temps->CloturerLesSemainesEcoulees();
    EXPECT_EQ(P->GetDomaineVerrouillage().ToString(), c.Attendu.ToString());
  }
}

// Called from outside by a user who does not administer the data server,
// each operation is refused and changes nothing; an administrator, or an
// inside call, passes.
TEST_F(ParametresTemps, EveryOperationNeedsAnAdministratorFromOutside) {
  const uint32_t absence = Absence(Eleve("A"), 3, 0, 4, 3);
  P->SetDomaineVerrouillage(Semaines({2}));
  // Today is in week 11, so a closing that slipped past the check would lock weeks 1 to 10 and be
  // seen in the comparisons below.
  THorlogeFixe horloge{TDateTime(kLundi + 7 * 10)};
  // Each operation is given arguments that would change something observable, so that "changes
  // nothing" is a real check for all four.
  const struct {
    const char* Operation;
    std::function<void(IServiceParametresTemps&)> Appel;
  } cas[] = {
      {"ModifierPremiereDate",
       [](IServiceParametresTemps& s) { s.ModifierPremiereDate(TDateTime(kLundi + 7), 1, false, false, false); }},
      {"ModifierDomaineVerrouillage", [](IServiceParametresTemps& s) { s.ModifierDomaineVerrouillage(S(1, 9)); }},
      {"ModifierClotureAutomatique", [](IServiceParametresTemps& s) { s.ModifierClotureAutomatique(true); }},
      {"CloturerLesSemainesEcoulees", [](IServiceParametresTemps& s) { s.CloturerLesSemainesEcoulees(); }},
  };
  // Calls go through the interface, as a client's would; Temps is used beside it to flip the right
  // on the same service.
  Intf<IServiceParametresTemps> service = Liste.GetService<IServiceParametresTemps>();
  ASSERT_TRUE(service);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Operation);
    Temps->Administrateur = false;
    {
      // While this guard lives, calls count as coming from outside. Its block ends before the
      // state is read, so the checks below run as inside calls.
      TGardeAppelExterieur exterieur(c.Operation);
      EXPECT_EQ(Refus([&] { c.Appel(*service); }), kDroits);
    }
    // The refusal must come before any write: date, locks, closing setting and absence are all
    // compared with their starting values after each operation.
    EXPECT_EQ(P->GetPremiereDate(), TDateTime(kLundi));
    EXPECT_EQ(P->GetDomaineVerrouillage().ToString(), Semaines({2}).ToString());
    EXPECT_FALSE(P->GetClotureAutomatique());
    EXPECT_EQ(SemainesAbsence(absence), std::pair(3u, 4u));
  }
  // Inside, the same user passes.
  EXPECT_EQ(Refus([&] { service->ModifierDomaineVerrouillage(S(1, 9)); }), "");
  // The new set replaces the old one as a whole; it is not added to week 2.
  EXPECT_EQ(P->GetDomaineVerrouillage().ToString(), S(1, 9).ToString());
  Temps->Administrateur = true;
  {
    TGardeAppelExterieur exterieur("ModifierPremiereDate");
    EXPECT_EQ(Refus([&] { service->ModifierPremiereDate(TDateTime(kLundi + 7), 1, false, false, false); }), "");
  }
  // Weeks 3 to 4 moved by one show that the administrator's call from outside did the full change
  // and was not merely accepted.
  EXPECT_EQ(SemainesAbsence(absence), std::pair(2u, 3u));
}

}  // namespace kc::essai_parametres_temps
