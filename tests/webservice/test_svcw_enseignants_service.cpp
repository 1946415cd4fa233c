// The teachers interface, second part, over a published base whose resource,
// teacher, hourly-cost and course services record every call and apply the
// changes as the data server's broadcast would: hour maxima and annual
// contribution, hourly costs, durations and apprenticeship-centre totals,
// subjects, preferred promotions and TD/options, courses and weeks in a course.
#include <gtest/gtest.h>

#include <set>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Familles.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/Professeurs.h"
#include "model/RelationsCours.h"
#include "model/RequetesMatieres.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "model/services/Ponderations_idl.h"
#include "model/services/Ressource_idl.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/CacheOccupationRessources.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

namespace essai_enseignants_service {

using namespace kc;
using essai_svcw::kRejet;
using essai_svcw::kRefusService;
using essai_svcw::TRetourSoap;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;

// Calls the teachers' SOAP operations by name and checks the answer together with its effect on
// the base. A test fills the base through the fixture's helpers, sends a request through Soap(),
// then compares the values or the fault text, the stored records and the calls noted by the four
// recording services. The behaviours installed by Programmer() write to the same base the reads
// use, so a change made by one request can be read back by the next. Refusees, filled by a test,
// turns chosen behaviours into refusals. OublierAppels() has to come before a check that nothing
// was called, because the call lists grow during the whole test.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  return essai_svcw::AppelSoap("IKcSvcWEnseignants", "TKcSvcWCleEnseignant", operation, parties);
}

// Weeks as the items of a SOAP array (AppelSoap writes a value starting
// with '<' as it is); no week: an empty element.
std::string Semaines(std::initializer_list<int> semaines) {
  std::string s;
  // The numbers go out unchecked, so a test can send week 0 or 53 and reach the range check of the
  // operation itself.
  for (int w : semaines) s += "<TKcSvcWSemaine>" + std::to_string(w) + "</TKcSvcWSemaine>";
  return s;
}
// Weeks 1 to 52, the whole range the operations accept.
std::string Annee() {
  std::string s;
  for (int w = 1; w <= 52; ++w) s += "<TKcSvcWSemaine>" + std::to_string(w) + "</TKcSvcWSemaine>";
  return s;
}
// Durations are answered as fractions of a day: 60 minutes come back as 1/24, and 1/24 times 1440
// gives 60 again. An empty or non-numeric text makes std::stod throw, which fails the test.
double Minutes(const std::string& jours) { return std::stod(jours) * 1440.0; }
// The items of an answer; an empty array reads as one empty text.
std::vector<std::string> Elements(const TRetourSoap& r) {
  // ASSERT_* needs a function returning void, so a fault is recorded here as a plain failure and
  // the function still returns.
  EXPECT_EQ(r.Faute, "");
  // One item that is really blank looks the same as no item, so lists whose items may be blank,
  // such as the hour maxima, are compared through Valeurs directly.
  if (r.Valeurs.size() == 1 && r.Valeurs[0].empty()) return {};
  return r.Valeurs;
}

// The weeks as the base stores them, for records written directly; Semaines() is the counterpart
// for the weeks of a request.
TypeDomaine Domaine(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}

// Holds the grid, the four recording services and six resources that the tests share. The
// resources are made directly in the base and appear in no call list.
class TEnseignantsServiceSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    // The parent goes first because the lines below already work on Racine.
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // Monday to Friday from 7 September 2026, 2 places an hour, 8 hours: 16
    // places a day, 80 a week. A course of 2 places lasts 60 minutes.
    TypeDescriptionGrille grille;
    grille.PremiereDate = EncodeDate(2026, 9, 7);
    grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    grille.PlacesParHeure = 2;
    grille.HeuresParJour = 8;
    Racine->ParametresTemps()->InitialiserDepuisGrille(grille);
    // The open days are set apart from the grid, to the same five days.
    Racine->ParametresTemps()->GetJoursOuvres()->SetValeur(grille.Jours);
    // 5 days of 8 hours at 2 places an hour make 80. The limits and minutes expected by the tests
    // rest on this number; a fatal failure in SetUp() keeps the test body from running.
    ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParSemaine(), 80);
    // Cours() puts these references into the courses it creates, so they must exist before the
    // first course.
    Refs = essai_placement::CreerReferencesCours(*Racine);
    TCacheSeancesProfesseur::Creer(Racine.get());

    // Programmer() dereferences these four pointers, so the services are registered before it is
    // called.
    Ressources = &Inscrire<IServiceRessource>();
    Professeurs = &Inscrire<IServiceProfesseur>();
    Couts = &Inscrire<IServiceCoutHoraire>();
    CoursService = &Inscrire<IServiceCours>();
    Programmer();

    Durand = Ressource(G::Professeur, "Durand");
    Martin = Ressource(G::Professeur, "Martin");
    Amphi = Ressource(G::Salle, "Amphi");
    L1 = Ressource(G::Classe, "L1");
    TD1 = Ressource(G::TD, "TD1");
    Opt = Ressource(G::Option, "Opt");
  }
  void TearDown() override {
    // The cache is looked up through Racine, so it is released before the parent's tear-down.
    LibererCacheOccupationRessources(Racine.get());
    RacineAvecServices::TearDown();
  }

  // Gives the recording services their effect on the base. The behaviours run long after this
  // method has returned, so they copy the two helper lambdas with [=]; a capture by reference
  // would leave them with dangling references. The inner [&] lambdas are harmless in this respect,
  // as changer runs them at once.
  void Programmer() {
    const auto refuser = [this](const std::string& op) {
      // Refusees is read at the moment of the call, so a test can fill or clear it after SetUp().
      // The behaviours that use this helper call it first, so a refused change leaves the base as
      // it was.
      if (Refusees.count(op)) throw Exception(kRefusService);
    };
    // Reads the whole record, lets f change one field and writes it back, so the other fields keep
    // their values.
    const auto changer = [this](const TAppel& a, auto f) {
      TypeRessource r;
      Racine->XiRessource()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroRessource"), r);
      f(r);
      Racine->XiRessource()->Modifier(a.Valeur<uint32_t>("ANumeroRessource"), r);
    };
    Ressources->Comportements["ModifierMaxHeuresJour"] = [=](const TAppel& a) {
      refuser("ModifierMaxHeuresJour");
      changer(a, [&](TypeRessource& r) { r.MaxHeuresJour = a.Valeur<int32_t>("AMaxHeuresJour"); });
    };
    Ressources->Comportements["ModifierMaxHeuresHebdo"] = [=](const TAppel& a) {
      refuser("ModifierMaxHeuresHebdo");
      changer(a, [&](TypeRessource& r) { r.MaxHeuresHebdo = a.Valeur<int32_t>("AMaxHeuresHebdo"); });
    };
    Professeurs->Comportements["ModifierQuotiteService"] = [=](const TAppel& a) {
      refuser("ModifierQuotiteService");
      // The amount is in minutes and signed: a request of "-2:30" ends up here as -150.
      changer(a, [&](TypeRessource& r) { r.QuotiteService = a.Valeur<int32_t>("AQuotite"); });
    };
    Professeurs->Comportements["ModifierCoutParDefaut"] = [=](const TAppel& a) {
      refuser("ModifierCoutParDefaut");
      changer(a, [&](TypeRessource& r) { r.CoutHoraire = a.Valeur<uint32_t>("ANumeroCout"); });
    };
    Professeurs->Comportements["AffecterCoutPromo"] = [=, this](const TAppel& a) {
      refuser("AffecterCoutPromo");
      // Noted after the refusal test, so a refused call adds nothing to ArgumentsCout.
      ArgumentsCout.push_back({a.Valeur<uint32_t>("ANumeroRessource"), a.Tableau("ATableauPromo"), a.Tableau("ATableauCout")});
      TXiRelationCoutProfesseur& t = *Racine->XiRelationCoutProfesseur();
      const uint32_t prof = a.Valeur<uint32_t>("ANumeroRessource");
      // The two arrays run in parallel and the first pair is the one applied. The number 0 in
      // place of a promotion stands for the cost without audience.
      const uint32_t promo = a.Tableau("ATableauPromo")[0];
      // A teacher keeps one cost per promotion: an earlier relation for the same pair is deleted
      // before the new one is created, otherwise two would match the pair.
      if (const uint32_t n = t.GetRelationCout(prof, promo)) t.Supprimer(n);
      TypeRelationCoutProfesseur r{0, prof, promo, a.Tableau("ATableauCout")[0]};
      t.Creer(r);
    };
    // This behaviour does not look at Refusees: a cost record is created even in a test where the
    // teacher's own change is refused.
    Couts->Comportements["Creer"] = [this](const TAppel& a) {
      TypeCoutHoraire c;
      Racine->XiCoutHoraire()->InitialiserArticle(c);
      c.Valeur = a.Valeur<double>("AValeur");
      // Valeur() gives access to the argument itself, so this assignment hands the new number back
      // to the caller, which passes it on in the teacher's change.
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiCoutHoraire()->Creer(c);
    };
    Ressources->Comportements["AjouterMatiere"] = [=, this](const TAppel& a) {
      refuser("AjouterMatiere");
      // The refusal comes first here too, so the list holds accepted additions. The third number
      // is expected to be 0 by the test on subjects.
      ArgumentsMatiere.push_back({a.Valeur<uint32_t>("ANumeroRessource"), a.Valeur<uint32_t>("ANumeroMatiere"),
                                  a.Valeur<uint32_t>("ANumeroMatierePerso")});
      a.Valeur<uint32_t>("ANumeroRelationCreee") =
          LienMatiere(a.Valeur<uint32_t>("ANumeroRessource"), a.Valeur<uint32_t>("ANumeroMatiere"));
    };
    Ressources->Comportements["EnleverMatiere"] = [=, this](const TAppel& a) {
      refuser("EnleverMatiere");
      TXiRelationRessourceMatiere& t = *Racine->XiRelationRessourceMatiere();
      // The relation is found from its two ends, under the same genre that LienMatiere() gives it
      // on creation.
      t.Supprimer(t.GetRelation(G::Professeur, a.Valeur<uint32_t>("ANumeroRessource"), a.Valeur<uint32_t>("ANumeroMatiere")));
    };
    // The two operations share one behaviour that notes its arguments and leaves the base alone.
    // op is a pointer to a string literal, which lives as long as the program, so copying the
    // pointer into the lambda is enough.
    for (const char* op : {"AjouterDiplomePreferentielTableau", "SupprimerDiplomePreferentielTableau"})
      Professeurs->Comportements[op] = [this, op](const TAppel& a) {
        ArgumentsDiplome.push_back({a.Tableau("ATableau"), a.Valeur<uint32_t>("ANumeroDiplome")});
        // The refusal comes here as a result in the answer and not as an exception. The tests
        // expect the same kind of fault text for both ways. The arguments are already noted at
        // this point, even for a refused call.
        if (Refusees.count(op))
          a.Repondre(essai_traitements::Resultat<TResultatBaseModificationImpossible>());
      };
    // The data server refuses a change of a locked course.
    CoursService->Comportements["ModifierRelationCours"] = [this](const TAppel& a) {
      TypeRelationCours r;
      Racine->XiRelationCours()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroRelationCours"), r);
      // Any protection other than free access counts as locked. The exception leaves before the
      // write, so the relation keeps its former weeks.
      if (Racine->XiCours()->Donnees(r.NumeroCours)->Protection != TypeProtectionAcces::AccesLibre)
        throw Exception("Le cours est verrouillé.");
      r.DomaineRelation = a.Valeur<TypeDomaine>("ADomaine");
      Racine->XiRelationCours()->Modifier(a.Valeur<uint32_t>("ANumeroRelationCours"), r);
    };
    CoursService->Comportements["CreerRelationCours"] = [this](const TAppel& a) {
      // The number of the new relation goes back through the argument, as for the costs.
      a.Valeur<uint32_t>("ANumeroCree") =
          Relation(a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<uint32_t>("ANumeroRessource"),
                   a.Valeur<TypeDomaine>("ADomaine"));
    };
  }

  uint32_t Ressource(G genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    // substr stops at the end of a shorter name: "Durand" gives "Dur" while "L1" stays "L1".
    r.Code = nom.substr(0, 3);
    return Racine->XiRessource()->Creer(r);
  }
  // Changes a resource directly in the base, without passing through a service, so a test can
  // prepare a state without adding to the call lists.
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeRessource r;
    Racine->XiRessource()->LireArticleExistant(numero, r);
    f(r);
    Racine->XiRessource()->Modifier(numero, r);
  }
  // The number must belong to an existing resource, as the pointer is dereferenced without a test.
  const TypeRessource& R(uint32_t numero) { return *Racine->XiRessource()->Donnees(numero); }
  // Requests, answers and fault texts carry keys, whereas the records and the service arguments
  // carry internal numbers; this turns a number into its key as text.
  std::string C(uint32_t numero) { return std::to_string(Racine->XiRessource()->IdentDeNumero(numero)); }
  std::string CleCours(uint32_t cours) { return std::to_string(Racine->XiCours()->IdentDeNumero(cours)); }
  std::string CleMatiere(uint32_t matiere) { return std::to_string(Racine->XiMatiere()->IdentDeNumero(matiere)); }
  // Keeps the order given, on which the tests rely when they compare an answer item by item.
  std::string Liste(std::initializer_list<uint32_t> numeros) {
    std::vector<uint32_t> cles;
    for (uint32_t n : numeros) cles.push_back(n == 0 ? 999999 : Racine->XiRessource()->IdentDeNumero(n));
    return essai_svcw::ListeClesSoap(cles);
  }
  // Creates the cost directly in the base, so the cost service notes no "Creer".
  uint32_t Cout(double valeur) {
    TypeCoutHoraire c;
    Racine->XiCoutHoraire()->InitialiserArticle(c);
    c.Valeur = valeur;
    return Racine->XiCoutHoraire()->Creer(c);
  }
  uint32_t Matiere(const std::string& code) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = code;
    return Racine->XiMatiere()->Creer(m);
  }
  // Used both to prepare a test and by the "AjouterMatiere" behaviour, so prepared and added links
  // have the same form.
  uint32_t LienMatiere(uint32_t ressource, uint32_t matiere) {
    TypeRelationRessourceMatiere r{};
    r.GenreRessource = G::Professeur;
    r.NumeroRessource = ressource;
    r.NumeroMatiere = matiere;
    return Racine->XiRelationRessourceMatiere()->Creer(r);
  }
  // A simple course of 2 places placed at `place` in the weeks.
  uint32_t Cours(TypeDomaine semaines, int32_t place, uint32_t matiere = 0) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    // With 0 the course keeps the subject already in the record.
    if (matiere) c.NumeroMatiere = matiere;
    c.DomainePotentiel = semaines;
    c.DomaineCours = semaines;
    c.Etat = TypeEtatCours::Pose;
    c.Place = place;
    c.Duree = 2;
    // Derived from the same weeks as the two domains so that the three agree: weeks 1 and 3 give
    // 2.
    c.NombreSemaines = semaines.NombreSemaines();
    return Racine->XiCours()->Creer(c);
  }
  uint32_t Relation(uint32_t cours, uint32_t ressource, TypeDomaine semaines) {
    // The last argument numbers the relations of one resource within one course, from 1. A second
    // relation of Durand in the same course finds one already there and gets 2.
    return essai_placement::CreerRelationCours(
        *Racine, cours, ressource, semaines,
        Racine->XiRelationCours()->NombreRelationsRessourceCours(cours, ressource) + 1);
  }
  // Apprenticeship-centre mode: the family "CFA" and its five sub-families;
  // the subject in sub-family T1.
  void ModeCFA(uint32_t matiereT1) {
    // Called by a test and not by SetUp(), so that the totals can first be read with the mode off.
    Racine->ParametresConfiguration()->SetCFAActive(true);
    TypeFamille f;
    Racine->XiFamille()->InitialiserArticle(f);
    f.Nom = "CFA";
    f.Genres = TypeGenresFamilles{GF_Matieres};
    const uint32_t famille = Racine->XiFamille()->Creer(f);
    // The sub-families carry the number of their family, which is why the family is created first.
    for (const char* sous : {"T1", "T2", "T3", "A1", "A2"}) {
      TypeSousFamille sf{0, famille, sous};
      Racine->XiSousFamille()->Creer(sf);
    }
    TypeRelationFamille r;
    Racine->XiRelationFamille()->InitialiserArticle(r);
    r.NumeroElement = matiereT1;
    r.GenreFamille = GF_Matieres;
    r.NumeroFamille = famille;
    // The sub-family is looked up through the getter, after the loop has created it under the name
    // "T1".
    r.NumeroSousFamille = Racine->XiSousFamille()->GetSousFamilleT1();
    // A fatal failure here leaves this helper but not the calling test, which would go on with the
    // subject outside T1.
    ASSERT_NE(r.NumeroSousFamille, 0u);
    Racine->XiRelationFamille()->Creer(r);
  }
  // The same quota in weeks 1 to 52, in minutes: a week without T1 is later expected to answer
  // 2000 minutes.
  void Quotites(uint32_t professeur, int32_t parSemaine) {
    TypeQuotitesProfesseur q;
    q.NumeroProfesseur = professeur;
    for (int w = 1; w <= 52; ++w) q.Quotites.SetValeur(w, parSemaine);
    Racine->XiQuotitesProfesseur()->Creer(q);
  }
  // The calls are grouped by service, so the list does not show which of two services was called
  // first.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const std::string& op : Ressources->Appels) v.push_back("Ressource." + op);
    for (const std::string& op : Professeurs->Appels) v.push_back("Professeur." + op);
    for (const std::string& op : Couts->Appels) v.push_back("CoutHoraire." + op);
    for (const std::string& op : CoursService->Appels) v.push_back("Cours." + op);
    return v;
  }
  // Clears the names of the calls; the Arguments lists stay and are cleared by the tests that need
  // it.
  void OublierAppels() {
    for (TServiceEnregistreur* s : {Ressources, Professeurs, Couts, CoursService}) s->Appels.clear();
  }

  essai_placement::TypeReferencesCours Refs;
  TServiceEnregistreur* Ressources = nullptr;
  TServiceEnregistreur* Professeurs = nullptr;
  TServiceEnregistreur* Couts = nullptr;
  TServiceEnregistreur* CoursService = nullptr;
  // Names of the operations to refuse. An unknown name has no effect, and neither has "Creer",
  // "ModifierRelationCours" or "CreerRelationCours", whose behaviours do not consult it.
  std::set<std::string> Refusees;
  // What one accepted "AffecterCoutPromo" received: Promotions[i] goes with Couts[i], both as
  // internal numbers.
  struct TArgumentsCout {
    uint32_t Professeur;
    std::vector<uint32_t> Promotions, Couts;
  };
  std::vector<TArgumentsCout> ArgumentsCout;
  // One row per accepted addition: resource, subject, then ANumeroMatierePerso.
  std::vector<std::vector<uint32_t>> ArgumentsMatiere;
  // The teachers' numbers as an array, then the promotion, TD or option they were sent with.
  std::vector<std::pair<std::vector<uint32_t>, uint32_t>> ArgumentsDiplome;
  // Internal numbers, not keys; C() makes the keys for the requests.
  uint32_t Durand = 0, Martin = 0, Amphi = 0, L1 = 0, TD1 = 0, Opt = 0;
};

// --- hour maxima and annual contribution

TEST_F(TEnseignantsServiceSvcW, MaximaReadAsHoursAndMinutes) {
  // A place is half an hour: 13 places read as 6h30 and 61 places as 30h30.
  Changer(Durand, [](TypeRessource& r) {
    r.MaxHeuresJour = 13;
    r.MaxHeuresHebdo = 61;
  });
  struct Cas {
    const char* operation;
    uint32_t professeur;
    const char* separateur;
    const char* attendu;
  };
  // An empty separator gives "h". Martin has no maximum set, which reads as an empty text and not
  // as a zero duration.
  const Cas cas[] = {
      {"MHJEnseignant", Durand, "", "6h30"},   {"MHJEnseignant", Durand, ":", "6:30"},
      {"MHHEnseignant", Durand, "", "30h30"},  {"MHJEnseignant", Martin, "", ""},
      {"MHHEnseignant", Martin, ":", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.separateur);
    const TRetourSoap r = Soap(c.operation, {{"AEnseignant", C(c.professeur)}, {"ASeparateur", c.separateur}});
    ASSERT_EQ(r.Faute, "");
    EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.attendu});
  }
  // The answer follows the order of the keys sent, so Martin's empty text comes first.
  EXPECT_EQ(Soap("MHJTableauDEnseignants", {{"ATableau", Liste({Martin, Durand})}, {"ASeparateur", "h"}}).Valeurs,
            (std::vector<std::string>{"", "6h30"}));
}

// The rows check both stored maxima, so that a change of the daily one is seen to leave the weekly
// one alone, and the other way round.
TEST_F(TEnseignantsServiceSvcW, MaximaChangedCheckedOrLeftAlone) {
  const std::string blanc = "Le maximum horaire ne doit pas commencer ni finir par un espace.";
  const std::string format = "La valeur n'a pas le format attendu : \"XX:XX\"";
  struct Cas {
    const char* operation;
    const char* texte;
    const char* faute;  // empty: accepted
    int32_t jour, hebdo;
  };
  // At 2 places an hour, "6:30" is 13 places and "30:00" is 60. "9:00" would be 18, above the 16
  // of a day, and "41:00" would be 82, above the 80 of a week. "6:15" falls on 12.5 places. "99:99
  // " is wrong twice and is reported for its blank, which shows that the blank is tested first.
  const Cas cas[] = {
      {"ModifierMHJEnseignant", "6:30", "", 13, 0},
      {"ModifierMHJEnseignant", "", "", 0, 0},
      {"ModifierMHHEnseignant", "30:00", "", 0, 60},
      {"ModifierMHJEnseignant", "9:00", "La valeur dépasse le nombre de places.", 0, 0},
      {"ModifierMHJEnseignant", "6:15", "La valeur n'est pas compatible avec le pas horaire défini.", 0, 0},
      {"ModifierMHJEnseignant", "six", format.c_str(), 0, 0},
      {"ModifierMHJEnseignant", " 6:30", blanc.c_str(), 0, 0},
      {"ModifierMHJEnseignant", "99:99 ", blanc.c_str(), 0, 0},
      {"ModifierMHHEnseignant", "41:00", "La valeur dépasse le nombre de places.", 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.operation) + " '" + c.texte + "'");
    // Both maxima start again from 0, so a value accepted in one row cannot be taken for the
    // result of the next.
    Changer(Durand, [](TypeRessource& r) { r.MaxHeuresJour = r.MaxHeuresHebdo = 0; });
    // The parameter is named after the maximum it carries, so its name follows from that of the
    // operation.
    const std::string parametre = std::string(c.operation).find("MHJ") != std::string::npos ? "AMHJ" : "AMHH";
    EXPECT_EQ(Soap(c.operation, {{"AEnseignant", C(Durand)}, {parametre, c.texte}}).Faute, c.faute);
    EXPECT_EQ(R(Durand).MaxHeuresJour, c.jour);
    EXPECT_EQ(R(Durand).MaxHeuresHebdo, c.hebdo);
  }
  // The same number of places calls nothing; a refusal names the key.
  Changer(Durand, [](TypeRessource& r) { r.MaxHeuresJour = 13; });
  // The accepted rows above did call the service; without this the check for no call would fail.
  OublierAppels();
  EXPECT_EQ(Soap("ModifierMHJEnseignant", {{"AEnseignant", C(Durand)}, {"AMHJ", "6:30"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  // "2:00" is 4 places, different from the stored 13 and 0, so both requests go as far as the
  // service and meet the refusal.
  Refusees = {"ModifierMaxHeuresJour", "ModifierMaxHeuresHebdo"};
  EXPECT_EQ(Soap("ModifierMHJEnseignant", {{"AEnseignant", C(Durand)}, {"AMHJ", "2:00"}}).Faute,
            "Impossible de modifier le maximum horaire journalier de l'enseignant de clé " + C(Durand) + "." + kRejet);
  EXPECT_EQ(Soap("ModifierMHHEnseignant", {{"AEnseignant", C(Durand)}, {"AMHH", "2:00"}}).Faute,
            "Impossible de modifier le maximum horaire hebdomadaire de l'enseignant de clé " + C(Durand) + "." + kRejet);
}

TEST_F(TEnseignantsServiceSvcW, AnnualContribution) {
  const std::string format = "La valeur n'a pas le format attendu : \"XX:XX\"";
  struct Cas {
    const char* texte;
    const char* faute;
    int32_t minutes;
  };
  // "-2:30" is -(2 x 60 + 30) = -150, and the sign covers the minutes as well. A number alone
  // means hours, so "12" is 720; "h" is accepted like ":", so "1h05" is 65; an empty text sets 0.
  // The rejected texts must leave the starting 7 in place.
  const Cas cas[] = {
      {"-2:30", "", -150},
      {"12", "", 720},
      {"1h05", "", 65},
      {"", "", 0},
      {"1:60", format.c_str(), 7},
      {"1:2:3", format.c_str(), 7},
      {" 1:00", "Un apport ne doit pas commencer ni finir par un espace.", 7},
      {"1:00 ", "Un apport ne doit pas commencer ni finir par un espace.", 7},
      // The blank is refused before the format.
      {" 1:60", "Un apport ne doit pas commencer ni finir par un espace.", 7},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    // None of the accepted texts gives 7, so a row expecting 0 proves that a write took place, and
    // a row expecting 7 that none did.
    Changer(Durand, [](TypeRessource& r) { r.QuotiteService = 7; });
    EXPECT_EQ(Soap("ModifierApportAnnuelEnseignant", {{"AEnseignant", C(Durand)}, {"AApportAnnuel", c.texte}}).Faute,
              c.faute);
    EXPECT_EQ(R(Durand).QuotiteService, c.minutes);
  }
  // 720 minutes read as 12:00, while Martin's contribution, not set so far, reads as an empty
  // text.
  Changer(Durand, [](TypeRessource& r) { r.QuotiteService = 720; });
  EXPECT_EQ(Soap("ApportsAnnuelsTableauDEnseignants", {{"ATableau", Liste({Durand, Martin})}, {"ASeparateur", ":"}}).Valeurs,
            (std::vector<std::string>{"12:00", ""}));
  // A negative contribution keeps its sign; without separator, a full stop.
  Changer(Martin, [](TypeRessource& r) { r.QuotiteService = -150; });
  EXPECT_EQ(Soap("ApportsAnnuelsTableauDEnseignants", {{"ATableau", Liste({Martin, Durand})}, {"ASeparateur", ""}}).Valeurs,
            (std::vector<std::string>{"-2.30", "12.00"}));
  // "12:00" equals the 720 minutes already stored, so no service may be called; the calls of the
  // rows above are dropped first.
  OublierAppels();
  EXPECT_EQ(Soap("ModifierApportAnnuelEnseignant", {{"AEnseignant", C(Durand)}, {"AApportAnnuel", "12:00"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  // "1:00" differs from the stored 720, so the request does reach the refusing service.
  Refusees = {"ModifierQuotiteService"};
  EXPECT_EQ(Soap("ModifierApportAnnuelEnseignant", {{"AEnseignant", C(Durand)}, {"AApportAnnuel", "1:00"}}).Faute,
            "Impossible de modifier l'apport annuel de l'enseignant de clé " + C(Durand) + "." + kRejet);
}

// --- hourly costs

TEST_F(TEnseignantsServiceSvcW, CostsFallBackOnTheStatutoryCost) {
  // Durand gets a statutory cost and no cost for a particular audience, so the four reads below
  // must come down to 40.
  Changer(Durand, [&](TypeRessource& r) { r.CoutHoraire = Cout(40); });
  struct Cas {
    const char* operation;
    const char* parametre;
    uint32_t public_;
  };
  const Cas cas[] = {{"CoutHoraireDePromotionEnseignant", "APromotion", L1},
                     {"CoutHoraireDeTDOptionEnseignant", "ATDOption", TD1},
                     {"CoutHoraireSansPublicEnseignant", nullptr, 0},
                     {"CoutHoraireStatutaireEnseignant", nullptr, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.operation);
    essai_svcw::TPartiesSoap parties{{"AEnseignant", C(Durand)}};
    // The two operations without an audience have 0 in the table, which is no resource; its key is
    // therefore looked up on condition that there is a parameter to carry it.
    if (c.parametre) parties.push_back({c.parametre, C(c.public_)});
    EXPECT_EQ(std::stod(Soap(c.operation, parties).Valeurs.at(0)), 40);
  }
  // Without statutory cost: 0.
  EXPECT_EQ(std::stod(Soap("CoutsHorairesStatutaireTableauDEnseignants", {{"ATableau", Liste({Martin})}}).Valeurs.at(0)),
            0);
  // The applicable cost set again: the record exists, no service is called.
  OublierAppels();
  // Durand has no relation of his own for L1: the 40 sent is compared with the cost that applies,
  // here the statutory one.
  EXPECT_EQ(Soap("ModifierCoutHoraireDePromotionEnseignant",
                 {{"AEnseignant", C(Durand)}, {"APromotion", C(L1)}, {"ACoutHoraire", "40"}}).Faute,
            "");
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TEnseignantsServiceSvcW, CostChangesCallTheTeacherService) {
  EXPECT_EQ(Soap("ModifierCoutHoraireStatutaireEnseignant", {{"AEnseignant", C(Durand)}, {"ACoutStatutaire", "42.5"}}).Faute,
            "");
  // No cost record holds 42.5 yet, so one is created first and its number is then given to the
  // teacher.
  EXPECT_EQ(Couts->Appels, std::vector<std::string>{"Creer"});
  EXPECT_EQ(Professeurs->Appels, std::vector<std::string>{"ModifierCoutParDefaut"});
  EXPECT_EQ(std::stod(Soap("CoutHoraireStatutaireEnseignant", {{"AEnseignant", C(Durand)}}).Valeurs.at(0)), 42.5);

  struct Cas {
    const char* operation;
    const char* parametre;
    uint32_t public_;
    const char* lecture;
  };
  // A row pairs a change with the array operation that reads the same cost back. The operation
  // without audience takes no second key.
  const Cas cas[] = {
      {"ModifierCoutHoraireDePromotionEnseignant", "APromotion", L1, "CoutsHorairesDePromotionTableauDEnseignants"},
      {"ModifierCoutHoraireDeTDOptionEnseignant", "ATDOption", Opt, "CoutsHorairesDeTDOptionTableauDEnseignants"},
      {"ModifierCoutHoraireSansPublicEnseignant", nullptr, 0, "CoutsHorairesSansPublicTableauDEnseignants"},
  };
  // The value goes up by 1 before each request, to 51, 52 and 53. As none of them exists yet,
  // "Creer" is expected in the three rows; a repeated value would find its record and not be
  // created again.
  double valeur = 50;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.operation);
    OublierAppels();
    ArgumentsCout.clear();
    valeur += 1;
    essai_svcw::TPartiesSoap parties{{"AEnseignant", C(Durand)}};
    if (c.parametre) parties.push_back({c.parametre, C(c.public_)});
    // std::to_string gives "51.000000", which reads back as exactly 51, so the doubles can be
    // compared for equality.
    parties.push_back({"ACoutHoraire", std::to_string(valeur)});
    ASSERT_EQ(Soap(c.operation, parties).Faute, "");
    EXPECT_EQ(Couts->Appels, std::vector<std::string>{"Creer"});
    EXPECT_EQ(Professeurs->Appels, std::vector<std::string>{"AffecterCoutPromo"});
    ASSERT_EQ(ArgumentsCout.size(), 1u);
    EXPECT_EQ(ArgumentsCout[0].Professeur, Durand);
    // For the operation without audience this is the number 0, which the service receives in place
    // of a promotion.
    EXPECT_EQ(ArgumentsCout[0].Promotions, std::vector<uint32_t>{c.public_});
    ASSERT_EQ(ArgumentsCout[0].Couts.size(), 1u);
    EXPECT_EQ(Racine->XiCoutHoraire()->Donnees(ArgumentsCout[0].Couts[0])->Valeur, valeur);
    essai_svcw::TPartiesSoap lecture{{"ATableau", Liste({Durand, Martin})}};
    if (c.parametre) lecture.push_back({c.parametre, C(c.public_)});
    const TRetourSoap r = Soap(c.lecture, lecture);
    ASSERT_EQ(r.Valeurs.size(), 2u) << r.Faute;
    EXPECT_EQ(std::stod(r.Valeurs[0]), valeur);
    // Martin has neither a cost of his own nor a statutory one; the 0 shows that Durand's new cost
    // did not spread to him.
    EXPECT_EQ(std::stod(r.Valeurs[1]), 0);
  }
}

TEST_F(TEnseignantsServiceSvcW, CostFailuresNameTheirKeys) {
  // The creation of the cost record is not refused, so the failure comes at the second step, the
  // change of the teacher.
  Refusees = {"ModifierCoutParDefaut", "AffecterCoutPromo"};
  const std::string e = C(Durand);
  struct Cas {
    const char* operation;
    const char* parametre;
    uint32_t public_;
    std::string faute;
  };
  const Cas cas[] = {
      {"ModifierCoutHoraireStatutaireEnseignant", nullptr, 0,
       "Impossible de modifier le coût horaire statutaire de l'enseignant de clé " + e + "."},
      {"ModifierCoutHoraireDePromotionEnseignant", "APromotion", L1,
       "Impossible de modifier le coût horaire de l'enseignant de clé " + e + " pour la promotion de clé " + C(L1) + "."},
      {"ModifierCoutHoraireDeTDOptionEnseignant", "ATDOption", TD1,
       "Impossible de modifier le coût horaire de l'enseignant de clé " + e + " pour le TD/option de clé " + C(TD1) + "."},
      {"ModifierCoutHoraireSansPublicEnseignant", nullptr, 0,
       "Impossible de modifier le coût horaire sans public de l'enseignant de clé " + e + "."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.operation);
    essai_svcw::TPartiesSoap parties{{"AEnseignant", e}};
    if (c.parametre) parties.push_back({c.parametre, C(c.public_)});
    // The statutory operation names its amount differently. The one without audience also has no
    // second key, so the name of the operation decides between these two.
    parties.push_back({c.parametre || std::string(c.operation).find("Statutaire") == std::string::npos
                           ? "ACoutHoraire"
                           : "ACoutStatutaire",
                       "12"});
    EXPECT_EQ(Soap(c.operation, parties).Faute, c.faute + kRejet);
  }
  // The cost record stays, even though the teacher's change failed.
  EXPECT_EQ(Racine->XiCoutHoraire()->GetNbArticles(), 1u);
  // The array forms convert the promotion key first, before the teachers'.
  const TRetourSoap r = Soap("CoutsHorairesDePromotionTableauDEnseignants",
                             {{"ATableau", "[424242]"}, {"APromotion", "434343"}});
  EXPECT_EQ(r.Faute, "La clé de promotion 434343 n'est pas valide.");
}

// --- durations and apprenticeship-centre totals

class TDureesEnseignants : public TEnseignantsServiceSvcW {
 protected:
  void SetUp() override {
    // The parent goes first: the lines below need its resources, its course references and its
    // grid.
    TEnseignantsServiceSvcW::SetUp();
    MatiereT1 = Matiere("T1M");
    // Monday 8h00, weeks 1 and 3, Durand, subject of T1.
    Lundi = Cours(Domaine({1, 3}), 0, MatiereT1);
    // One hour in each of two weeks makes 120 minutes for Durand. Martin has no course and serves
    // as the empty case.
    Relation(Lundi, Durand, Domaine({1, 3}));
    // The room shares the course, so a total asked for its key tells whether the operations tell a
    // teacher from another resource.
    Relation(Lundi, Amphi, Domaine({1, 3}));
    Quotites(Durand, 2000);
    Quotites(Martin, 2000);
  }
  uint32_t MatiereT1 = 0, Lundi = 0;
};

TEST_F(TDureesEnseignants, CourseTimeOverTheWeeks) {
  struct Cas {
    std::string semaines;
    double minutes;
  };
  // The course lasts 60 minutes in weeks 1 and 3: week 1 gives 60, week 2 nothing, the whole year
  // 120, and no week at all 0.
  const Cas cas[] = {{Semaines({}), 0}, {Semaines({1}), 60}, {Semaines({2}), 0}, {Annee(), 120}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.minutes);
    const TRetourSoap r = Soap("DureeCoursEnseignant", {{"AEnseignant", C(Durand)}, {"ADomaine", c.semaines},
                                                        {"AAvecCoursNonPlace", "true"},
                                                        {"AAvecCoursNonPlacable", "true"},
                                                        {"AAvecJoursFerie", "true"}});
    ASSERT_EQ(r.Faute, "");
    // An hour is 1/24 of a day, which has no exact binary form, hence the small tolerance.
    EXPECT_NEAR(Minutes(r.Valeurs.at(0)), c.minutes, 1e-6);
  }
  // Keys before weeks: an empty array answers an empty array even with week 53.
  for (const char* operation : {"CoutsTableauDEnseignants", "DureesCoursTableauDEnseignants"}) {
    SCOPED_TRACE(operation);
    const TRetourSoap r = Soap(operation, {{"ATableau", "[]"}, {"ADomaine", Semaines({53})},
                                           {"AAvecCoursNonPlace", "true"}, {"AAvecCoursNonPlacable", "true"},
                                           {"AAvecJoursFerie", "true"}});
    EXPECT_TRUE(Elements(r).empty());
    // With one valid key the same week 53 is examined and refused.
    EXPECT_EQ(Soap(operation, {{"ATableau", Liste({Durand})}, {"ADomaine", Semaines({53})},
                               {"AAvecCoursNonPlace", "true"}, {"AAvecCoursNonPlacable", "true"},
                               {"AAvecJoursFerie", "true"}}).Faute,
              "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
  }
  // No occupation cache may remain attached to the base after these calls, including those that
  // ended in a fault.
  EXPECT_EQ(GetCacheOccupationRessources(Racine.get()), nullptr);
}

TEST_F(TDureesEnseignants, WeightedTimeIsAnnualAndChecksTheWeeks) {
  std::vector<double> reponses;
  // One week, the whole year and no week must give the same figure: the weeks sent do not restrict
  // the weighted time.
  for (const std::string& semaines : {Semaines({1}), Annee(), Semaines({})}) {
    const TRetourSoap r = Soap("DureesPondereesCoursTableauDEnseignants",
                               {{"ATableau", Liste({Durand, Martin})}, {"ADomaine", semaines},
                                {"AAvecCoursNonPlace", "true"}, {"AAvecCoursNonPlacable", "true"},
                                {"AAvecJoursFerie", "true"}});
    ASSERT_EQ(r.Valeurs.size(), 2u) << r.Faute;
    // Martin has a quota but no course, so his weighted time is 0.
    EXPECT_EQ(Minutes(r.Valeurs[1]), 0);
    reponses.push_back(Minutes(r.Valeurs[0]));
  }
  // Without this check, three answers of 0 would pass the two comparisons that follow.
  EXPECT_GT(reponses[0], 0);
  EXPECT_EQ(reponses[0], reponses[1]);
  EXPECT_EQ(reponses[0], reponses[2]);
  // Weeks first: week 0 is refused even before a bad key.
  EXPECT_EQ(Soap("DureePondereeCoursEnseignant", {{"AEnseignant", "424242"}, {"ADomaine", Semaines({0})},
                                                  {"AAvecCoursNonPlace", "true"}, {"AAvecCoursNonPlacable", "true"},
                                                  {"AAvecJoursFerie", "true"}}).Faute,
            "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
}

TEST_F(TDureesEnseignants, NoCacheStaysAfterAKeyIsRefused) {
  const std::string message = "La clé d'enseignant 424242 n'est pas valide.";
  for (const char* operation : {"DureesPondereesCoursTableauDEnseignants", "T1TableauDEnseignants"}) {
    SCOPED_TRACE(operation);
    // The wrong key stands second, after a valid one, so the refusal comes in the middle of the
    // list.
    essai_svcw::TPartiesSoap parties{{"ATableau", "[" + C(Durand) + " 424242]"}, {"ADomaine", Annee()}};
    // The weighted durations take two more flags than the apprenticeship totals; they are added
    // for that operation alone.
    if (std::string(operation).find("Ponderees") != std::string::npos) {
      parties.push_back({"AAvecCoursNonPlace", "true"});
      parties.push_back({"AAvecCoursNonPlacable", "true"});
    }
    parties.push_back({"AAvecJoursFerie", "true"});
    EXPECT_EQ(Soap(operation, parties).Faute, message);
    // A cache left behind by the refused request would still be found here, attached to the base.
    EXPECT_EQ(GetCacheOccupationRessources(Racine.get()), nullptr);
  }
}

TEST_F(TDureesEnseignants, FreeTimeWithinTheWeeklyMaximum) {
  const auto libre = [&](uint32_t professeur) {
    const TRetourSoap r = Soap("DureeDisponibleEnseignant", {{"AEnseignant", C(professeur)},
                                                             {"ADomaine", Semaines({1, 2})},
                                                             {"AAvecJoursFerie", "true"}});
    EXPECT_EQ(r.Faute, "");
    return Minutes(r.Valeurs.at(0));
  };
  const double sansMaximum = libre(Martin);
  // A place lasts 30 minutes, so 2 weeks of 10 places are 600 minutes. The free time has to exceed
  // this before the maximum is set, or the last check would not show that the maximum limits
  // anything.
  EXPECT_GT(sansMaximum, 2 * 10 * 30);
  EXPECT_LE(sansMaximum, 2 * 80 * 30);  // at most the whole grid, two weeks
  // 10 places (5 hours) a week at most.
  Changer(Martin, [](TypeRessource& r) { r.MaxHeuresHebdo = 10; });
  // The maximum of 10 places applies to each of the two weeks: 2 x 10 x 30 = 600 minutes.
  EXPECT_NEAR(libre(Martin), 2 * 10 * 30, 1e-6);
}

TEST_F(TDureesEnseignants, ApprenticeshipTotalsPerTeacherResetBetweenKeys) {
  // Returns one total in minutes per key, in the order of the keys.
  const auto t1 = [&](const std::string& cles) {
    const TRetourSoap r =
        Soap("T1TableauDEnseignants", {{"ATableau", cles}, {"ADomaine", Annee()}, {"AAvecJoursFerie", "true"}});
    EXPECT_EQ(r.Faute, "");
    std::vector<double> m;
    for (const std::string& v : r.Valeurs) m.push_back(Minutes(v));
    return m;
  };
  // Mode off: zeros.
  EXPECT_EQ(t1(Liste({Durand})), std::vector<double>{0});
  // From here the subject of the Monday course belongs to T1, so the course that counted for 0
  // just before now gives 120 minutes.
  ModeCFA(MatiereT1);
  // The room takes part in the same course but is no teacher, so it counts 0. Martin, placed after
  // Durand, would show a total carried over from one key to the next; the reversed list below
  // checks the other direction.
  EXPECT_EQ(t1(Liste({Durand, Amphi, Martin})), (std::vector<double>{120, 0, 0}));
  EXPECT_EQ(t1(Liste({Amphi, Durand})), (std::vector<double>{0, 120}));
  // Weeks restrict the sum.
  const TRetourSoap r = Soap("T1Enseignant", {{"AEnseignant", C(Durand)}, {"ADomaine", Semaines({3, 4})},
                                              {"AAvecJoursFerie", "true"}});
  // Of weeks 3 and 4, the course takes place in week 3: 60 minutes.
  EXPECT_NEAR(Minutes(r.Valeurs.at(0)), 60, 1e-6);
  // Realised T2: the weekly quota less the week's T1, 0 for T3.
  const TRetourSoap t2 = Soap("T2RealEnseignant", {{"AEnseignant", C(Martin)}, {"ADomaine", Semaines({5})},
                                                   {"AAvecJoursFerie", "true"}});
  ASSERT_EQ(t2.Faute, "");
  // Martin has no T1 in week 5, so the whole weekly quota of 2000 minutes remains.
  EXPECT_NEAR(Minutes(t2.Valeurs.at(0)), 2000, 1e-6);
  const TRetourSoap t3 =
      Soap("T3Enseignant", {{"AEnseignant", C(Durand)}, {"ADomaine", Annee()}, {"AAvecJoursFerie", "true"}});
  ASSERT_EQ(t3.Faute, "");
  // The course has a subject of T1, so nothing falls under T3 even over the whole year.
  EXPECT_EQ(Minutes(t3.Valeurs.at(0)), 0);
  EXPECT_EQ(GetCacheOccupationRessources(Racine.get()), nullptr);
}

// --- subjects, promotions, TD and options

TEST_F(TEnseignantsServiceSvcW, SubjectsInSubjectOrderAddedAndRemoved) {
  // Creation order fixes the order expected in the answers. The links are then made with m3 before
  // m1, so an answer in the order of the links would be noticed, and m2 goes to Martin to show
  // that his subjects stay out of Durand's list.
  const uint32_t m1 = Matiere("M1"), m2 = Matiere("M2"), m3 = Matiere("M3");
  EXPECT_TRUE(Elements(Soap("MatieresEnseignant", {{"AEnseignant", C(Durand)}})).empty());
  LienMatiere(Durand, m3);
  LienMatiere(Durand, m1);
  LienMatiere(Martin, m2);
  EXPECT_EQ(Soap("MatieresEnseignant", {{"AEnseignant", C(Durand)}}).Valeurs,
            (std::vector<std::string>{CleMatiere(m1), CleMatiere(m3)}));
  EXPECT_EQ(Soap("AjouterMatiereEnseignant", {{"AEnseignant", C(Durand)}, {"AMatiere", CleMatiere(m2)}}).Faute, "");
  // The service receives internal numbers, although the request carried keys.
  EXPECT_EQ(ArgumentsMatiere, (std::vector<std::vector<uint32_t>>{{Durand, m2, 0}}));
  EXPECT_EQ(Soap("EnleverMatiereEnseignant", {{"AEnseignant", C(Durand)}, {"AMatiere", CleMatiere(m1)}}).Faute, "");
  // m2 was linked last and still comes before m3; m1 is gone.
  EXPECT_EQ(Soap("MatieresEnseignant", {{"AEnseignant", C(Durand)}}).Valeurs,
            (std::vector<std::string>{CleMatiere(m2), CleMatiere(m3)}));
  Refusees = {"AjouterMatiere", "EnleverMatiere"};
  EXPECT_EQ(Soap("AjouterMatiereEnseignant", {{"AEnseignant", C(Martin)}, {"AMatiere", CleMatiere(m1)}}).Faute,
            "Impossible d'ajouter la matière de clé " + CleMatiere(m1) + " pour l'enseignant de clé " + C(Martin) + "." +
                kRejet);
  // Martin does have a link to m2, so the removal has something to act on and the fault comes from
  // the refusal.
  EXPECT_EQ(Soap("EnleverMatiereEnseignant", {{"AEnseignant", C(Martin)}, {"AMatiere", CleMatiere(m2)}}).Faute,
            "Impossible d'enlever la matière de clé " + CleMatiere(m2) + " de l'enseignant " + C(Martin) + "." + kRejet);
}

TEST_F(TEnseignantsServiceSvcW, PromotionsAndTDOptionsSplitOneRelation) {
  // The three are stored in one table, with the class between the option and the TD, and the two
  // operations must sort them out by genre.
  for (uint32_t d : {Opt, L1, TD1}) {
    TypeRelationProfesseurDiplome r{0, Durand, d};
    Racine->XiRelationProfesseurDiplome()->Creer(r);
  }
  EXPECT_EQ(Soap("PromotionsEnseignant", {{"AEnseignant", C(Durand)}}).Valeurs, std::vector<std::string>{C(L1)});
  // TD1 comes before Opt although its relation was created after it.
  EXPECT_EQ(Soap("TDOptionsEnseignant", {{"AEnseignant", C(Durand)}}).Valeurs,
            (std::vector<std::string>{C(TD1), C(Opt)}));
  EXPECT_TRUE(Elements(Soap("PromotionsEnseignant", {{"AEnseignant", C(Martin)}})).empty());
  EXPECT_TRUE(Elements(Soap("TDOptionsEnseignant", {{"AEnseignant", C(Martin)}})).empty());

  struct Cas {
    const char* operation;
    const char* parametre;
    uint32_t diplome;
    std::string faute;
  };
  const std::string e = C(Martin);
  const Cas cas[] = {
      {"AjouterPromotionEnseignant", "APromotion", L1,
       "Impossible d'ajouter la promotion de clé " + C(L1) + " pour l'enseignant de clé " + e + "."},
      {"EnleverPromotionEnseignant", "APromotion", L1,
       "Impossible d'enlever la promotion de clé " + C(L1) + " de l'enseignant " + e + "."},
      {"AjouterTDOptionEnseignant", "ATDOption", Opt,
       "Impossible d'ajouter le TD/option de clé " + C(Opt) + " pour l'enseignant de clé " + e + "."},
      {"EnleverTDOptionEnseignant", "ATDOption", TD1,
       "Impossible d'enlever le TD/option de clé " + C(TD1) + " de l'enseignant " + e + "."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.operation);
    // The previous row ended with both operations refused and its arguments noted; both lists
    // start empty again for the accepted call.
    Refusees.clear();
    ArgumentsDiplome.clear();
    EXPECT_EQ(Soap(c.operation, {{"AEnseignant", e}, {c.parametre, C(c.diplome)}}).Faute, "");
    // The operation handles one teacher, yet the service takes an array, so Martin arrives as an
    // array of one.
    EXPECT_EQ(ArgumentsDiplome, (std::vector<std::pair<std::vector<uint32_t>, uint32_t>>{{{Martin}, c.diplome}}));
    Refusees = {"AjouterDiplomePreferentielTableau", "SupprimerDiplomePreferentielTableau"};
    // The same request can be sent twice because the behaviour leaves the base unchanged: the
    // second call meets the same state and reaches the service again.
    EXPECT_EQ(Soap(c.operation, {{"AEnseignant", e}, {c.parametre, C(c.diplome)}}).Faute, c.faute + kRejet);
  }
}

// --- courses and weeks in a course

TEST_F(TEnseignantsServiceSvcW, CoursesAndWeeksOfATeacherInACourse) {
  // The two courses have no week in common, and Durand is left out of c2 so that he can join it
  // later.
  const uint32_t c1 = Cours(Domaine({1, 3}), 0), c2 = Cours(Domaine({2}), 20);
  // Durand is in c1 through two relations, one for week 1 and one for week 3, which must still
  // list him once.
  Relation(c1, Durand, Domaine({1}));
  Relation(c1, Durand, Domaine({3}));
  Relation(c1, Martin, Domaine({1, 3}));
  Relation(c1, Amphi, Domaine({1, 3}));
  Relation(c2, Martin, Domaine({2}));

  const std::vector<std::string> enseignants = Soap("EnseignantsCours", {{"ACours", CleCours(c1)}}).Valeurs;
  // The room also has a relation with c1 and must not appear among the teachers.
  EXPECT_EQ(enseignants, (std::vector<std::string>{C(Durand), C(Martin)}));
  EXPECT_EQ(Soap("CoursEnseignant", {{"AEnseignant", C(Martin)}}).Valeurs,
            (std::vector<std::string>{CleCours(c1), CleCours(c2)}));
  EXPECT_EQ(Soap("DomaineEnseignantDansLeCours", {{"AEnseignant", C(Martin)}, {"ACours", CleCours(c1)}}).Valeurs,
            (std::vector<std::string>{"1", "3"}));
  // A teacher who is not in the course gets an empty list and no fault.
  EXPECT_TRUE(Elements(Soap("DomaineEnseignantDansLeCours", {{"AEnseignant", C(Durand)}, {"ACours", CleCours(c2)}})).empty());

  // Not in the course, no weeks: nothing called.
  OublierAppels();
  EXPECT_EQ(Soap("ModifierDomaineEnseignantDansLeCours",
                 {{"AEnseignant", C(Durand)}, {"ACours", CleCours(c2)}, {"ADomaine", Semaines({})}}).Faute,
            "");
  EXPECT_TRUE(Appels().empty());
  // With weeks: the teacher joins the course.
  EXPECT_EQ(Soap("ModifierDomaineEnseignantDansLeCours",
                 {{"AEnseignant", C(Durand)}, {"ACours", CleCours(c2)}, {"ADomaine", Semaines({2})}}).Faute,
            "");
  // One creation and no change: Durand had no relation with c2 that could have been modified.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Cours.CreerRelationCours"});
  EXPECT_EQ(Soap("DomaineEnseignantDansLeCours", {{"AEnseignant", C(Durand)}, {"ACours", CleCours(c2)}}).Valeurs,
            std::vector<std::string>{"2"});

  // A locked course: the refusal is reported.
  TypeCours verrouille;
  // The lock is written directly into the base, after the relations exist; the behaviour of
  // "ModifierRelationCours" reads it there and throws.
  Racine->XiCours()->LireArticleExistant(c1, verrouille);
  verrouille.Protection = TypeProtectionAcces::AccesProtege;
  Racine->XiCours()->Modifier(c1, verrouille);
  // Going from weeks 1 and 3 to week 1 is a real change of Martin's relation, so the service is
  // called and refuses.
  EXPECT_EQ(Soap("ModifierDomaineEnseignantDansLeCours",
                 {{"AEnseignant", C(Martin)}, {"ACours", CleCours(c1)}, {"ADomaine", Semaines({1})}}).Faute,
            "Impossible de modifier les semaines de l'enseignant de clé " + C(Martin) + " dans le cours de clé " +
                CleCours(c1) + "." + kRejet);
  // Both weeks are still there, so the refused change was not applied in part.
  EXPECT_EQ(Soap("DomaineEnseignantDansLeCours", {{"AEnseignant", C(Martin)}, {"ACours", CleCours(c1)}}).Valeurs,
            (std::vector<std::string>{"1", "3"}));
}

}  // namespace essai_enseignants_service
