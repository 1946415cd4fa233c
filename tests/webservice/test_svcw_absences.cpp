// The absences interface over a published base whose course, roll-call,
// absence and absence-reason services record every call with the values
// they receive and apply the changes to the base as the data server's
// broadcast would; some calls are refused on demand. The grid: Monday to
// Friday, 4 places an hour, 8:00 to 9:00, a break, then 9:30 to 16:30 (32
// places a day); the first date is Monday 7 September 2026.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/Cours_idl.h"
#include "model/services/MotifAbsence_idl.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/InvocableBaseXi.h"
#include "webservice/operations/SvcWAbsences.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_absences {

using namespace kc;
using essai_traitements::MessageLeve;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// Ends the messages that the changing operations raise when a service refuses a call, when a
// course key is invalid for a roll call, or when a reason label is unknown. It is a plain char
// pointer, so one side of each concatenation has to be a std::string.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
// Expected for week numbers outside 1 to 52, and also for dates that fall in no such week,
// including an absent date and one that is not a number.
const std::string kSemaines = "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).";
// Expected when the week is valid but the day or the time matches no place of the grid.
const std::string kHorsGrille = "La place spécifiée pour le cours est hors emploi du temps.";
using G = TypeGenreRessource;

// Both ends are included; a first week greater than the last gives an empty domain.
TypeDomaine SemainesDe(int premiere, int derniere) {
  TypeDomaine d;
  for (int w = premiere; w <= derniere; ++w) d.AjouterSemaine(w);
  return d;
}

// A period as the absence service receives it.
struct TypePeriode {
  // The order of the fields matters, because Periode and the expected values fill them by
  // position: {Ana, 2, 0, 2, 3} is Ana from place 0 to place 3 of week 2. Places count from Monday
  // 8:00 as day * 32 + place of the day, and PlaceFin is the last place missed, not the one after
  // it.
  uint32_t Eleve, SemaineDebut;
  int32_t PlaceDebut;
  uint32_t SemaineFin;
  int32_t PlaceFin;
  // Lets EXPECT_EQ compare whole vectors of periods.
  bool operator==(const TypePeriode&) const = default;
};

// Each test gets a fresh base with one class, one student and two weekly lessons. Calls on Svc go
// to the recording services, whose behaviours note the values in the lists below and write most
// changes to the base, so a test can check both what was sent and what the operations then read
// back.
class TAbsencesSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    RacineAvecServices::SetUp();
    // Cleared here and again in TearDown so that a root set during one test does not reach the
    // next.
    DefinirRacineSvcW(nullptr);
    TypeDescriptionGrille grille;
    grille.PremiereDate = EncodeDate(2026, 9, 7);
    grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    grille.PlacesParHeure = 4;
    grille.HeuresParJour = 8;
    Racine->ParametresTemps()->InitialiserDepuisGrille(grille);
    Racine->ParametresTemps()->GetJoursOuvres()->SetValeur(grille.Jours);
    Racine->ParametresLibelleHeure()->CalculerHoraires(0, H_Debut, "08h00", false);
    // Place 4 would follow place 3 at 9:00; starting it at 9:30 opens the break. The places after
    // it follow on, so place 5 ends at 10:00 and place 31 at 16:30. This has to come after the
    // call for place 0, which sets the start of the day.
    Racine->ParametresLibelleHeure()->CalculerHoraires(4, H_Debut, "09h30", false);
    // 4 places by 8 hours. The tests write places as day * 32 + place, so with another value their
    // numbers would mean other times; a failure here ends SetUp and the test body is not run.
    ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParJour(), 32);
    Refs = essai_placement::CreerReferencesCours(*Racine);
    // The class has to exist before the student and the lessons, since Eleve and Cours both link
    // what they create to L1.
    L1 = essai_placement::CreerRessource(*Racine, G::Classe, "L1");
    Ana = Eleve("Ana");
    // Monday 8:00 to 9:00 and Tuesday 9:30 to 11:00 in every week.
    Lundi = Cours(0, 4);
    // Tuesday is day 1, so its places begin at 32; place 4 of the day is 9:30, and 6 places of 15
    // minutes end at 11:00.
    Mardi = Cours(32 + 4, 6);

    ServiceCours = &Inscrire<IServiceCours>();
    ServiceAppels = &Inscrire<IServiceAppel>();
    ServiceAbsences = &Inscrire<IServiceAbsenceEleve>();
    ServiceMotifs = &Inscrire<IServiceMotifAbsence>();
    // Reads the record, changes the one field and writes it back, so the other fields of the
    // lesson keep their values. A refusal throws before that and leaves the base as it was.
    ServiceCours->Comportements["ModifierAppelOblig"] = [this](const TAppel& a) {
      // Only the presence of the key counts: an entry set to false would refuse as well. The text
      // thrown here is not the one the tests expect, since the operation raises its own message.
      if (Refus.count("AppelOblig")) throw Exception("Refusé");
      const uint32_t n = a.Valeur<uint32_t>("ANumeroCours");
      TypeCours c;
      Racine->XiCours()->LireArticleExistant(n, c);
      c.AppelOblig = a.Valeur<bool>("AAppelOblig");
      Racine->XiCours()->Modifier(n, c);
    };
    // The pair is noted after the refusal check, so AppelsCrees holds only the roll calls really
    // created. ANumeroCree is an output: the new number is assigned through the reference that
    // Valeur returns.
    ServiceAppels->Comportements["CreerSurModele"] = [this](const TAppel& a) {
      if (Refus.count("Appel")) throw Exception("Refusé");
      TypeAppel r = a.Valeur<TypeAppel>("AAppel");
      AppelsCrees.push_back({r.NumeroCours, r.Semaine});
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiAppel()->Creer(r);
    };
    ServiceAppels->Comportements["Supprimer"] = [this](const TAppel& a) {
      Racine->XiAppel()->Supprimer(a.Valeur<uint32_t>("ANumeroAppel"));
    };
    // The values are noted before the refusal check, so a refused addition still appears in the
    // lists, unlike a refused roll call.
    ServiceAbsences->Comportements["AjouterPeriode"] = [this](const TAppel& a) {
      Ajouts.push_back(Periode(a));
      Reglees.push_back(a.Valeur<bool>("AReglee"));
      MotifsRecus.push_back(a.Valeur<uint32_t>("ANumeroMotif"));
      Modifiants.push_back(a.Valeur<TypeModifiant>("AModifiant"));
      if (Refus.count("Absence")) throw Exception("Refusé");
      // With the flag off, the call succeeds and is recorded but the base gets no absence.
      if (!EnregistrerAbsences) return;
      // The reference stays valid because Absence writes to the base and adds nothing to Ajouts.
      const TypePeriode& p = Ajouts.back();
      Absence(p.Eleve, p.SemaineDebut, p.PlaceDebut, p.SemaineFin, p.PlaceFin, Reglees.back(), MotifsRecus.back());
    };
    // Only records the period: the absence stays in the base after an accepted removal, so tests
    // check Retraits rather than read the absences again.
    ServiceAbsences->Comportements["SupprimerPeriode"] = [this](const TAppel& a) {
      Retraits.push_back(Periode(a));
      Modifiants.push_back(a.Valeur<TypeModifiant>("AModifiant"));
      if (Refus.count("Absence")) throw Exception("Refusé");
    };
    // A reason created through the service is justified and not the default, whatever the absence
    // that asked for it.
    ServiceMotifs->Comportements["Creer"] = [this](const TAppel& a) {
      a.Valeur<uint32_t>("ANumeroCree") = Motif(a.Valeur<std::string>("ALibelle"), true, false);
    };
    ServiceMotifs->Comportements["ModifierCouleur"] = [this](const TAppel& a) {
      ChangerMotif(a.Valeur<uint32_t>("ANumeroMotifAbsence"),
                   [&](TypeMotifAbsence& m) { m.Couleur = a.Valeur<TColor>("ACouleur"); });
    };
    ServiceMotifs->Comportements["ModifierStatut"] = [this](const TAppel& a) {
      ChangerMotif(a.Valeur<uint32_t>("ANumeroMotifAbsence"),
                   [&](TypeMotifAbsence& m) { m.EstJustifie = a.Valeur<bool>("AEstJustifie"); });
    };
    // The base is left alone too, so the former default reason remains the default after this
    // call. The deletions at the end of MotifsDAbsence depend on that.
    ServiceMotifs->Comportements["ModifierParDefaut"] = [](const TAppel& a) {
      // Answers an error result: the operation does not look at it.
      a.Repondre(essai_traitements::ResultatTableau(0, {a.Valeur<uint32_t>("ANumeroMotifAbsence")}));
    };
    // Here a refusal is an answer and not an exception: the result lists the same numbers as those
    // not deleted. Accepted or refused, the reasons stay in the base.
    ServiceMotifs->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      SuppressionsMotifs.push_back(a.Tableau("ATableauMotifsAbsence"));
      if (Refus.count("SupprimerMotifs")) a.Repondre(essai_traitements::ResultatTableau(0, SuppressionsMotifs.back()));
    };
    Svc = std::make_unique<TSvcWAbsences>();
  }
  void TearDown() override {
    // The operations go first, while the base and the services they work on still exist; the
    // parent's TearDown comes last.
    Svc.reset();
    DefinirRacineSvcW(nullptr);
    RacineAvecServices::TearDown();
  }

  // Serves additions and removals alike, since both calls name their five period parameters the
  // same way.
  static TypePeriode Periode(const TAppel& a) {
    return {a.Valeur<uint32_t>("ANumeroEleve"), a.Valeur<uint32_t>("ASemaineDebut"), a.Valeur<int32_t>("APlaceDebut"),
            a.Valeur<uint32_t>("ASemaineFin"), a.Valeur<int32_t>("APlaceFin")};
  }
  // Creates the student and then the link to class L1. The lessons are linked to the same class,
  // and that is how an absence of the student leads to the lessons missed.
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    const uint32_t n = Racine->XiEleve()->Creer(e);
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    m.GenreRessource = G::Classe;
    m.NumeroRessource = L1;
    m.NumeroEleve = n;
    Racine->XiRelationRessourceEleve()->Creer(m);
    return n;
  }
  // Place is counted from the start of the week and the duration in places of 15 minutes. The
  // lesson is placed in all 52 weeks, and NombreSemaines has to agree with that domain. The link
  // to the class comes last because it needs the number of the new lesson.
  uint32_t Cours(int32_t place, int32_t duree) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.Etat = TypeEtatCours::Pose;
    c.Place = place;
    c.Duree = duree;
    c.DomaineCours = c.DomainePotentiel = SemainesDe(1, 52);
    c.NombreSemaines = 52;
    const uint32_t n = Racine->XiCours()->Creer(c);
    essai_placement::CreerRelationCours(*Racine, n, L1, SemainesDe(1, 52), 0);
    return n;
  }
  // Writes straight to the base without going through the service, so a test can set an exact last
  // place and leave the recorded calls untouched. A reason of 0 means none and reads back as an
  // empty label.
  uint32_t Absence(uint32_t eleve, uint32_t sd, int32_t pd, uint32_t sf, int32_t pf, bool reglee = false,
                   uint32_t motif = 0) {
    TypeAbsenceEleve a;
    Racine->XiAbsenceEleve()->InitialiserArticle(a);
    a.NumeroEleve = eleve;
    a.SemaineDebut = sd;
    a.PlaceDebut = pd;
    a.SemaineFin = sf;
    a.PlaceFin = pf;
    a.Reglee = reglee;
    a.NumeroMotifAbsence = motif;
    return Racine->XiAbsenceEleve()->Creer(a);
  }
  // Writes straight to the base, so preparing reasons adds nothing to ServiceMotifs->Appels.
  uint32_t Motif(const std::string& libelle, bool justifie, bool parDefaut, TColor couleur = 0) {
    TypeMotifAbsence m;
    Racine->XiMotifAbsence()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.EstJustifie = justifie;
    m.EstParDefaut = parDefaut;
    m.Couleur = couleur;
    return Racine->XiMotifAbsence()->Creer(m);
  }
  template <class F>
  void ChangerMotif(uint32_t n, F&& f) {
    // The function given receives the current record and changes only its own field; the whole
    // record is then written back.
    TypeMotifAbsence m;
    Racine->XiMotifAbsence()->LireArticleExistant(n, m);
    f(m);
    Racine->XiMotifAbsence()->Modifier(n, m);
  }
  uint32_t MotifDe(const std::string& libelle) {
    // Only the label of the key record is filled for this search; the caller takes 0 as not found.
    TypeMotifAbsence cle;
    cle.Libelle = libelle;
    return Racine->XiMotifAbsence()->FIndexLibelle->ChercherNumero(cle, 0);
  }
  // The operations take the identifier of a record, not its number in the base. Expected messages
  // therefore quote K or KE, while the values received by the services are compared with plain
  // numbers such as Ana or Lundi.
  TKcSvcWCleCours K(uint32_t cours) { return static_cast<TKcSvcWCleCours>(Racine->XiCours()->IdentDeNumero(cours)); }
  TKcSvcWCleEtudiant KE(uint32_t eleve) {
    return static_cast<TKcSvcWCleEtudiant>(Racine->XiEleve()->IdentDeNumero(eleve));
  }
  TKcSvcWCleAbsenceEtudiant KA(uint32_t absence) {
    return static_cast<TKcSvcWCleAbsenceEtudiant>(Racine->XiAbsenceEleve()->IdentDeNumero(absence));
  }
  // Day `jour` (0 Monday) of product week `semaine` at h:m, as received.
  static double Valeur(int semaine, int jour, int h, int m) {
    // A date is a count of days with the time as a fraction. Valeur(2, 0, 8, 0) is 7 September + 7
    // days + 480 / 1440, or 14 September at 8:00. Weeks 0 and 53 are accepted here and give dates
    // just outside the year.
    return EncodeDate(2026, 9, 7).Valeur() + (semaine - 1) * 7 + jour + (h * 60 + m) / 1440.0;
  }
  static TDateHeureSoap DH(int semaine, int jour, int h, int m) {
    return TDateHeureSoap{TDateTime(Valeur(semaine, jour, h, m))};
  }
  TSvcWAbsences& A() { return *Svc; }

  essai_placement::TypeReferencesCours Refs;
  uint32_t L1 = 0, Ana = 0, Lundi = 0, Mardi = 0;
  TServiceEnregistreur *ServiceCours = nullptr, *ServiceAppels = nullptr, *ServiceAbsences = nullptr,
                       *ServiceMotifs = nullptr;
  // Keys used: AppelOblig, Appel, Absence (for both adding and removing) and SupprimerMotifs. A
  // test adds one when the refusals are to begin.
  std::map<std::string, bool> Refus;
  bool EnregistrerAbsences = true;  // the absence service writes what it receives
  std::vector<std::pair<uint32_t, uint32_t>> AppelsCrees;
  std::vector<TypePeriode> Ajouts, Retraits;
  // Reglees and MotifsRecus get one entry for each addition, in the order of Ajouts. Modifiants
  // also gets one for each removal, so its indexes part from theirs after the first removal.
  std::vector<bool> Reglees;
  std::vector<uint32_t> MotifsRecus;
  std::vector<TypeModifiant> Modifiants;
  // One inner list for each call, holding the numbers sent together.
  std::vector<std::vector<uint32_t>> SuppressionsMotifs;
  std::unique_ptr<TSvcWAbsences> Svc;
};

// --- mandatory presence and roll calls

TEST_F(TAbsencesSvcW, PresenceObligatoire) {
  // The lesson is changed in the base directly, so the service has no call recorded when the
  // unchanged values are tried below.
  TypeCours c;
  Racine->XiCours()->LireArticleExistant(Mardi, c);
  c.AppelOblig = true;
  Racine->XiCours()->Modifier(Mardi, c);
  // One answer for each key, in the order given and with the repeated key answered again.
  EXPECT_EQ(A().PresencesObligatoiresTableauDeCours({K(Lundi), K(Mardi), K(Lundi)}),
            (TKcSvcWTableauBooleens{false, true, false}));
  // The two invalid keys are gathered in one message, and the valid one between them is left out.
  EXPECT_EQ(MessageLeve([&] { A().PresencesObligatoiresTableauDeCours({static_cast<TKcSvcWCleCours>(998), K(Lundi),
                                                                        static_cast<TKcSvcWCleCours>(999)}); }),
            "Les clés de cours 998 et 999 ne sont pas valides.");
  // Unchanged: no call.
  A().ModifierPresenceObligatoireCours(K(Mardi), true);
  A().ModifierPresenceObligatoireCours(K(Lundi), false);
  EXPECT_TRUE(ServiceCours->Appels.empty());
  A().ModifierPresenceObligatoireCours(K(Lundi), true);
  EXPECT_EQ(ServiceCours->Appels, std::vector<std::string>{"ModifierAppelOblig"});
  // True because the behaviour wrote the change to the base and the operation reads it from there.
  EXPECT_TRUE(A().PresenceObligatoireCours(K(Lundi)));
  // Monday's lesson is now mandatory, so asking for false is a real change that reaches the
  // service and meets the refusal.
  Refus["AppelOblig"] = true;
  EXPECT_EQ(MessageLeve([&] { A().ModifierPresenceObligatoireCours(K(Lundi), false); }),
            "Impossible de modifier la présence obligatoire du cours " + std::to_string(static_cast<uint32_t>(K(Lundi))) +
                "." + kRejet);
}

TEST_F(TAbsencesSvcW, AppelsTermines) {
  // The week is checked first, whatever the course.
  for (int semaine : {0, 53, 65535}) {
    const auto w = static_cast<TKcSvcWSemaine>(semaine);
    EXPECT_EQ(MessageLeve([&] { A().AppelTermineCours(static_cast<TKcSvcWCleCours>(999), w); }), kSemaines);
    EXPECT_EQ(MessageLeve([&] { A().ModifierAppelTermineCours(static_cast<TKcSvcWCleCours>(999), w, true); }),
              kSemaines);
  }
  // A roll call is done when a record exists for that lesson and week; none has been created yet.
  EXPECT_FALSE(A().AppelTermineCours(K(Lundi), 4));
  A().ModifierAppelTermineCours(K(Lundi), 4, false);  // not done: nothing to delete
  A().ModifierAppelTermineCours(K(Lundi), 4, true);
  EXPECT_EQ(AppelsCrees, (std::vector<std::pair<uint32_t, uint32_t>>{{Lundi, 4}}));
  A().ModifierAppelTermineCours(K(Lundi), 4, true);  // already done
  // Still a single creation: the second request found the roll call already there.
  EXPECT_EQ(ServiceAppels->Appels, std::vector<std::string>{"CreerSurModele"});
  EXPECT_EQ(A().AppelsTerminesTableauDeCours({K(Lundi), K(Mardi)}, 4), (TKcSvcWTableauBooleens{true, false}));
  // The roll call of week 4 says nothing about week 5.
  EXPECT_FALSE(A().AppelTermineCours(K(Lundi), 5));
  A().ModifierAppelTermineCours(K(Lundi), 4, false);
  EXPECT_EQ(ServiceAppels->Appels, (std::vector<std::string>{"CreerSurModele", "Supprimer"}));
  EXPECT_FALSE(A().AppelTermineCours(K(Lundi), 4));
  // An invalid course key and a refused creation give the operation's own message.
  EXPECT_EQ(MessageLeve([&] { A().ModifierAppelTermineCours(static_cast<TKcSvcWCleCours>(999), 7, true); }),
            std::string("Impossible de modifier l'appel terminé du cours 999 pour la semaine 7.") + kRejet);
  // Tuesday's lesson has no roll call in week 7, so the operation does try to create one.
  Refus["Appel"] = true;
  EXPECT_EQ(MessageLeve([&] { A().ModifierAppelTermineCours(K(Mardi), 7, true); }),
            "Impossible de modifier l'appel terminé du cours " + std::to_string(static_cast<uint32_t>(K(Mardi))) +
                " pour la semaine 7." + kRejet);
  // Outside the change, an invalid key raises the composed message.
  EXPECT_EQ(MessageLeve([&] { A().AppelsTerminesTableauDeCours({static_cast<TKcSvcWCleCours>(999)}, 7); }),
            "La clé de cours 999 n'est pas valide.");
}

// --- absences

TEST_F(TAbsencesSvcW, ConversionDesPeriodes) {
  struct Cas {
    const char* quoi;
    TDateHeureSoap debut, fin;
    TypePeriode attendu;  // Eleve 0: refused with the message
    std::string message;
  } cas[] = {
      {"Monday 8:00 to 10:00", DH(2, 0, 8, 0), DH(2, 0, 10, 0), {1, 2, 0, 2, 5}, ""},
      {"an end in the break counts as the place before", DH(2, 0, 8, 0), DH(2, 0, 9, 15), {1, 2, 0, 2, 3}, ""},
      {"an end at the start after the break", DH(2, 0, 8, 0), DH(2, 0, 9, 30), {1, 2, 0, 2, 3}, ""},
      {"an end inside a place", DH(2, 0, 8, 0), DH(2, 0, 9, 40), {1, 2, 0, 2, 4}, ""},
      {"over two weeks", DH(2, 1, 9, 30), DH(3, 2, 16, 30), {1, 2, 32 + 4, 3, 64 + 31}, ""},
      {"a start in the break", DH(2, 0, 9, 15), DH(2, 0, 10, 0), {}, kHorsGrille},
      {"a start on Saturday", DH(2, 5, 9, 30), DH(3, 0, 10, 0), {}, kHorsGrille},
      {"an end after the last place", DH(2, 0, 8, 0), DH(2, 0, 16, 45), {}, kHorsGrille},
      {"before the first date", DH(0, 4, 8, 0), DH(2, 0, 10, 0), {}, kSemaines},
      {"after week 52", DH(52, 0, 8, 0), DH(53, 0, 10, 0), {}, kSemaines},
      {"no date", TDateHeureSoap{}, DH(2, 0, 10, 0), {}, kSemaines},
      {"not a number", TDateHeureSoap{TDateTime(std::nan(""))}, DH(2, 0, 10, 0), {}, kSemaines},
      {"beyond the calendar", DH(2, 0, 8, 0), TDateHeureSoap{TDateTime(1e18)}, {}, kSemaines},
  };
  // Keeps the base without absences, so the cases do not pile up on one another.
  EnregistrerAbsences = false;
  for (const Cas& c : cas) {
    Ajouts.clear();
    // The empty message selects the branch. The 1 written as student in the rows is replaced by
    // Ana, whose number is known only at run time.
    if (c.message.empty()) {
      A().AjouterAbsenceEtudiant(KE(Ana), c.debut, c.fin, true);
      TypePeriode attendu = c.attendu;
      attendu.Eleve = Ana;
      EXPECT_EQ(Ajouts, std::vector<TypePeriode>{attendu}) << c.quoi;
    } else {
      // The period is converted before the student key.
      EXPECT_EQ(MessageLeve([&] { A().AjouterAbsenceEtudiant(static_cast<TKcSvcWCleEtudiant>(999), c.debut, c.fin, true); }),
                c.message)
          << c.quoi;
      // The search by dates refuses the same periods with the same messages as the addition.
      EXPECT_EQ(MessageLeve([&] { A().AbsencesEntre2Dates(c.debut, c.fin); }), c.message) << c.quoi;
      EXPECT_TRUE(Ajouts.empty()) << c.quoi;
    }
  }
  // With a valid period the invalid student key is finally reached, which confirms the order of
  // the two checks.
  EXPECT_EQ(MessageLeve([&] { A().AjouterAbsenceEtudiant(static_cast<TKcSvcWCleEtudiant>(999), DH(2, 0, 8, 0),
                                                          DH(2, 0, 10, 0), true); }),
            "La clé d'étudiant 999 n'est pas valide.");
}

// The first addition gives no reason and receives the default one. Its justified flag comes from
// the argument, true, although the default reason itself is not justified.
TEST_F(TAbsencesSvcW, AjouterEtEnleverUneAbsence) {
  const uint32_t defaut = Motif("Non justifiée", false, true);
  A().AjouterAbsenceEtudiant(KE(Ana), DH(2, 0, 8, 0), DH(2, 0, 10, 0), true);
  const TypeModifiant courant = ModifiantCourant(RacineSvcWCourante());
  // Stops the test here if nothing was recorded, since the next lines read the first entry.
  ASSERT_EQ(Modifiants.size(), 1u);
  EXPECT_EQ(Modifiants[0].Genre, TypeGenreModifiant::dmUtilisateur);
  EXPECT_EQ(Modifiants[0].Numero, courant.Numero);
  EXPECT_EQ(Reglees, std::vector<bool>{true});
  EXPECT_EQ(MotifsRecus, std::vector<uint32_t>{defaut});
  // With a new reason: created first, then given.
  A().AjouterAbsenceEtudiantDeMotif(KE(Ana), DH(3, 1, 9, 30), DH(3, 1, 11, 0), "Grève des bus", false);
  ASSERT_NE(MotifDe("Grève des bus"), 0u);
  EXPECT_EQ(ServiceMotifs->Appels, std::vector<std::string>{"Creer"});
  EXPECT_EQ(MotifsRecus.back(), MotifDe("Grève des bus"));
  // The new reason was created as justified, yet the flag sent is still the argument's false.
  EXPECT_EQ(Reglees.back(), false);
  // A label with a blank at an end is refused before the student key.
  EXPECT_EQ(MessageLeve([&] { A().AjouterAbsenceEtudiantDeMotif(static_cast<TKcSvcWCleEtudiant>(999), DH(3, 1, 9, 30),
                                                                 DH(3, 1, 11, 0), "Grève ", false); }),
            "Le motif d'absence ne doit pas commencer ni finir par un espace.");

  // The end at 9:00 gives place 3 as the last place, so only the first hour of the absence is
  // asked to be removed.
  A().EnleverAbsenceEtudiant(KE(Ana), DH(2, 0, 8, 0), DH(2, 0, 9, 0));
  EXPECT_EQ(Retraits, (std::vector<TypePeriode>{{Ana, 2, 0, 2, 3}}));
  EXPECT_EQ(Modifiants.back().Numero, courant.Numero);
  Refus["Absence"] = true;
  // The messages quote the key received by the operation, not the number of the student in the
  // base.
  const std::string cle = std::to_string(static_cast<uint32_t>(KE(Ana)));
  EXPECT_EQ(MessageLeve([&] { A().AjouterAbsenceEtudiant(KE(Ana), DH(2, 0, 8, 0), DH(2, 0, 10, 0), true); }),
            "Impossible d'ajouter une absence pour l'étudiant de clé " + cle + "." + kRejet);
  EXPECT_EQ(MessageLeve([&] { A().EnleverAbsenceEtudiant(KE(Ana), DH(2, 0, 8, 0), DH(2, 0, 10, 0)); }),
            "Impossible d'enlever une absence pour l'étudiant de clé " + cle + "." + kRejet);
}

TEST_F(TAbsencesSvcW, LireUneAbsence) {
  // This reason is not the default, so the absence added next has none and its label reads back
  // empty.
  const uint32_t maladie = Motif("Maladie", true, false);
  A().AjouterAbsenceEtudiant(KE(Ana), DH(2, 0, 8, 0), DH(2, 0, 10, 0), false);
  // The search starts at 9:30, after the absence began: a partial overlap is enough to find it.
  const TKcSvcWTableauClesAbsencesEtudiants trouvees = A().AbsencesEtudiantEntre2Dates(KE(Ana), DH(2, 0, 9, 30), DH(2, 4, 16, 0));
  ASSERT_EQ(trouvees.size(), 1u);
  const TKcSvcWCleAbsenceEtudiant a = trouvees[0];
  // Start and end at the same moment are accepted and find the absence that begins there.
  EXPECT_EQ(A().AbsencesEntre2Dates(DH(2, 0, 8, 0), DH(2, 0, 8, 0)), trouvees);
  EXPECT_TRUE(A().AbsencesEntre2Dates(DH(2, 1, 8, 0), DH(3, 0, 8, 0)).empty());
  EXPECT_TRUE(A().AbsencesEntre2Dates(DH(3, 0, 8, 0), DH(2, 0, 8, 0)).empty());  // end before start
  // Reads back as given.
  EXPECT_EQ(A().DateHeureDebutAbsenceEtudiant(a).Valeur->Valeur(), Valeur(2, 0, 8, 0));
  // The end is compared with a tolerance because it is computed from fractions of a day; 1e-9 day
  // is less than a tenth of a millisecond.
  EXPECT_NEAR(A().DateHeureFinAbsenceEtudiant(a).Valeur->Valeur(), Valeur(2, 0, 10, 0), 1e-9);
  EXPECT_EQ(A().EtudiantAbsenceEtudiant(a), KE(Ana));
  EXPECT_FALSE(A().AbsenceEtudiantEstJustifiee(a));
  EXPECT_EQ(A().MotifAbsenceEtudiant(a), "");

  // The end is the end of the last place: the last of a day, the last of
  // the week, a place followed by a break.
  struct Cas {
    // Place 31 is Monday's last and ends at 16:30; 4 * 32 + 31 = 159 is Friday's last. Place 3 has
    // to give 9:00 and not 9:30, where the next place starts. Place 32 + 5 ends on Tuesday at
    // 10:00.
    int32_t placeFin;
    double fin;
  } cas[] = {{31, Valeur(4, 0, 16, 30)}, {4 * 32 + 31, Valeur(4, 4, 16, 30)}, {3, Valeur(4, 0, 9, 0)},
             {32 + 5, Valeur(4, 1, 10, 0)}};
  for (const Cas& c : cas) {
    const uint32_t n = Absence(Ana, 4, 0, 4, c.placeFin, true, maladie);
    EXPECT_NEAR(A().DateHeureFinAbsenceEtudiant(KA(n)).Valeur->Valeur(), c.fin, 1e-9) << c.placeFin;
    EXPECT_TRUE(A().AbsenceEtudiantEstJustifiee(KA(n)));
    EXPECT_EQ(A().MotifAbsenceEtudiant(KA(n)), "Maladie");
    // Removed so that each case works with its own absence alone.
    Racine->XiAbsenceEleve()->Supprimer(n);
  }

  // One invalid key: the composed message for the readers, the missing-record
  // error for the courses missed and the conversion.
  const TKcSvcWTableauClesAbsencesEtudiants mauvais{a, static_cast<TKcSvcWCleAbsenceEtudiant>(999)};
  EXPECT_EQ(MessageLeve([&] { A().EtudiantTableauDAbsencesEtudiants(mauvais); }),
            "La clé d'absence étudiant 999 n'est pas valide.");
  // The same invalid key raises a different error here: these operations read the absence record
  // itself instead of composing a message about keys.
  EXPECT_THROW(A().ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants(mauvais), EExceptionArticleInexistant);
  EXPECT_THROW(A().CoursManquesAbsenceEtudiant(static_cast<TKcSvcWCleAbsenceEtudiant>(999)),
               EExceptionArticleInexistant);
}

// Only Tuesday's lesson is made mandatory, so the two totals of hours differ.
TEST_F(TAbsencesSvcW, CoursEtHeuresManques) {
  TypeCours c;
  Racine->XiCours()->LireArticleExistant(Mardi, c);
  c.AppelOblig = true;
  Racine->XiCours()->Modifier(Mardi, c);
  // Monday 8:00 of week 2 to Tuesday 10:00 of week 3: two Mondays and two
  // Tuesdays, each lesson whole (60 and 90 minutes), the last one too though
  // the absence ends in it.
  const uint32_t n = Absence(Ana, 2, 0, 3, 32 + 5);
  const TKcSvcWCleAbsenceEtudiant a = KA(n);
  // One entry for each lesson missed, grouped by lesson and not by date: both Mondays come before
  // both Tuesdays.
  EXPECT_EQ(A().CoursManquesAbsenceEtudiant(a), (TKcSvcWTableauClesCours{K(Lundi), K(Lundi), K(Mardi), K(Mardi)}));
  const double h = 1.0 / 24;
  // Hours are returned as a fraction of a day: 2 * 1 + 2 * 1.5 = 5 hours, or 5 / 24. Week 1 is
  // allowed in the list and adds nothing, as the absence begins in week 2.
  EXPECT_NEAR(A().HeuresManqueesTousCoursAbsenceEtudiant(a, {1, 2, 3}), 5 * h, 1e-12);
  // Only the two mandatory Tuesday lessons count: 2 * 1.5 = 3 hours.
  EXPECT_NEAR(A().HeuresManqueesCoursObligatoiresAbsenceEtudiant(a, {1, 2, 3}), 3 * h, 1e-12);
  // Week 3 alone has one Monday and one Tuesday lesson: 1 + 1.5 = 2.5 hours.
  EXPECT_NEAR(A().HeuresManqueesTousCoursAbsenceEtudiant(a, {3}), 2.5 * h, 1e-12);
  EXPECT_EQ(A().HeuresManqueesTousCoursTableauDAbsencesEtudiants({a, a}, {2}).size(), 2u);
  // The weeks are checked for every absence, not for an empty array.
  EXPECT_TRUE(A().HeuresManqueesTousCoursTableauDAbsencesEtudiants({}, {60}).empty());
  EXPECT_EQ(MessageLeve([&] { A().HeuresManqueesCoursObligatoiresAbsenceEtudiant(a, {60}); }), kSemaines);

  const TKcSvcWTableauTypesAbsences types = A().ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants({a, a});
  ASSERT_EQ(types.size(), 2u);
  // A repeated key gives a repeated and equal entry.
  EXPECT_EQ(types[0], types[1]);
  EXPECT_EQ(types[0].Etudiant, KE(Ana));
  EXPECT_EQ(types[0].DateHeureDebut.Valeur->Valeur(), Valeur(2, 0, 8, 0));
  EXPECT_NEAR(types[0].DateHeureFin.Valeur->Valeur(), Valeur(3, 1, 10, 0), 1e-9);
  // The conversion takes no weeks: its totals cover the whole absence.
  EXPECT_NEAR(types[0].HeuresManqueesTousCours, 5 * h, 1e-12);
  EXPECT_NEAR(types[0].HeuresManqueesCoursOblig, 3 * h, 1e-12);
  EXPECT_FALSE(types[0].AbsenceJustifiee);
  EXPECT_EQ(types[0].CoursManques, (TKcSvcWTableauClesCours{K(Lundi), K(Lundi), K(Mardi), K(Mardi)}));
  EXPECT_EQ(types[0].MotifAbsence, "");
  EXPECT_TRUE(A().ConvertirClesAbsencesEtudiantsEnTypesAbsencesEtudiants({}).empty());
}

// A whole day or more missed: hours of the day, plus whole days.
TEST_F(TAbsencesSvcW, HeuresManqueesAuDelaDUnJour) {
  Cours(4, 28);  // Monday 9:30 to 16:30, 7 hours
  // From the first place of week 1 to Friday's last place of week 52, so no lesson of the year is
  // left out.
  const uint32_t n = Absence(Ana, 1, 0, 52, 4 * 32 + 31);
  const double attendu = 52 * (1 + 1.5 + 7) / 24.0;  // 494 hours: 20 days and 14 hours
  // An empty list of weeks means no week at all, not the whole year.
  EXPECT_NEAR(A().HeuresManqueesTousCoursAbsenceEtudiant(KA(n), {}), 0.0, 1e-12);
  TKcSvcWTableauSemaines annee;
  for (uint16_t w = 1; w <= 52; ++w) annee.push_back(w);
  EXPECT_NEAR(A().HeuresManqueesTousCoursAbsenceEtudiant(KA(n), annee), attendu, 1e-9);
}

// --- reasons

TEST_F(TAbsencesSvcW, MotifsDAbsence) {
  const uint32_t justifie = Motif("Justifié", true, false, 0x00FF00);
  Motif("Injustifié", false, false, 0x0000FF);
  const uint32_t maladie = Motif("Maladie", true, true, 0x123456);
  Motif("Retard", false, false);
  // The labels come in the order the reasons were created, not in alphabetical order.
  EXPECT_EQ(A().TousLesMotifsAbsence(), (TKcSvcWTableauChaines{"Justifié", "Injustifié", "Maladie", "Retard"}));
  EXPECT_EQ(A().TousLesMotifsAbsenceJustifies(), (TKcSvcWTableauChaines{"Justifié", "Maladie"}));
  EXPECT_EQ(A().TousLesMotifsAbsenceInjustifies(), (TKcSvcWTableauChaines{"Injustifié", "Retard"}));
  EXPECT_EQ(A().MotifAbsenceParDefaut(), "Maladie");

  // Missing labels are silent in the readers.
  EXPECT_EQ(A().CouleursTableauDeMotifsAbsence({"Maladie", "Inconnu", "Justifié"}),
            (TKcSvcWTableauCouleurs{0x123456, 0, 0x00FF00}));
  EXPECT_EQ(static_cast<int32_t>(A().CouleurMotifAbsence("Inconnu")), 0);
  EXPECT_FALSE(A().MotifAbsenceEstJustifie("Inconnu"));
  EXPECT_EQ(A().TableauDeMotifsAbsenceEtudiantsEstJustifie({"Retard", "Maladie"}), (TKcSvcWTableauBooleens{false, true}));

  // The changing operations refuse what the readers let pass: an unknown label is an error here,
  // while reading its colour gives 0.
  struct Cas {
    std::string libelle, message;
  } cas[] = {
      {"", "Le motif d'absence ne doit pas être vide."},
      {" Maladie", "Le motif d'absence ne doit pas commencer ni finir par un espace."},
      {"Inconnu", "Impossible d'accéder au motif \"Inconnu\"." + std::string(kRejet)},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(MessageLeve([&] { A().ModifierEstJustifieMotifAbsence(c.libelle, true); }), c.message) << c.libelle;
    EXPECT_EQ(MessageLeve([&] { A().ModifierMotifAbsenceParDefaut(c.libelle); }), c.message) << c.libelle;
  }
  // A reader ignores an unknown label but still refuses a badly formed one.
  EXPECT_EQ(MessageLeve([&] { A().CouleurMotifAbsence(" Maladie"); }),
            "Le motif d'absence ne doit pas commencer ni finir par un espace.");
  // The colour is checked before the label is looked up.
  EXPECT_EQ(MessageLeve([&] { A().ModifierCouleurMotifAbsence("Inconnu", -1); }), "Couleur invalide");

  // Unchanged values call nothing.
  A().ModifierCouleurMotifAbsence("Maladie", 0x123456);
  A().ModifierEstJustifieMotifAbsence("Maladie", true);
  A().ModifierMotifAbsenceParDefaut("Maladie");
  EXPECT_TRUE(ServiceMotifs->Appels.empty());
  // A different colour does reach the service, and the next line reads the new value back from the
  // base.
  A().ModifierCouleurMotifAbsence("Maladie", 0x654321);
  EXPECT_EQ(static_cast<int32_t>(A().CouleurMotifAbsence("Maladie")), 0x654321);
  A().ModifierEstJustifieMotifAbsence("Retard", true);
  EXPECT_TRUE(A().MotifAbsenceEstJustifie("Retard"));
  // The service's answer to the default change is not looked at.
  A().ModifierMotifAbsenceParDefaut("Justifié");
  // One call for each real change, in order; the attempts with unchanged values left no trace.
  EXPECT_EQ(ServiceMotifs->Appels, (std::vector<std::string>{"ModifierCouleur", "ModifierStatut", "ModifierParDefaut"}));

  // The default reason and unknown labels are never deleted.
  A().SupprimerMotifAbsence("Maladie");
  A().SupprimerMotifAbsence("Inconnu");
  EXPECT_TRUE(SuppressionsMotifs.empty());
  // Repeats are merged, and the default and unknown labels are dropped, which leaves one number.
  // Justifié can be deleted although it was just asked to become the default, because the recorded
  // service did not change the base and Maladie is still the default there.
  A().SupprimerTableauDeMotifsAbsence({"Justifié", "Maladie", "Justifié", "Inconnu"});
  EXPECT_EQ(SuppressionsMotifs, (std::vector<std::vector<uint32_t>>{{justifie}}));
  // Unlike the change of default, the deletion does read the service's answer and turns the
  // failure into a message. Retard is neither unknown nor the default, so the call is sent.
  Refus["SupprimerMotifs"] = true;
  EXPECT_EQ(MessageLeve([&] { A().SupprimerMotifAbsence("Retard"); }),
            "Suppression de motifs d'absence utilisés impossible" + std::string(kRejet));
  (void)maladie;
}

}  // namespace

}  // namespace essai_webservice_svcw_absences
