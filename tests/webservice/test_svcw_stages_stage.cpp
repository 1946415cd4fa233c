// The fields of an internship in the internships interface, over a published
// base whose internship and benefit services record every call and apply the
// changes to the base as the data server's broadcast would; a call is refused
// on demand. Reads and changes go through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/text/FormatDateTime.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/IntervallesDates.h"
#include "model/Ressources.h"
#include "model/Stages.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Stage_idl.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_stages_stage {

using namespace kc;
using essai_svcw::TRetourSoap;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

using essai_svcw::kRefusService;
using essai_svcw::kRejet;
using Valeurs = std::vector<std::string>;

// Days of one fixed month, so consecutive arguments give adjacent days, which the merging tests
// rely on. The argument has to stay between 1 and 31.
TDateTime Mars(int jour) { return EncodeDate(2027, 3, jour); }
TypeIntervalDateTime Periode(TDateTime debut, TDateTime fin) { return {debut, fin}; }

// Fixture in which a request goes from Soap through the run time to a recorder, whose programmed
// behaviour writes to Racine, so the next read request sees the change. Tests then check three
// things: the fault text, the value read back, and the service calls collected by Appels.
class TChampsStageSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The default key type suits operations on one internship as well as those on a table of them;
  // the tests here keep it throughout.
  static TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {},
                          const std::string& typeCle = "TKcSvcWCleStage") {
    return essai_svcw::AppelSoap("IKcSvcWStages", typeCle, operation, parties);
  }

  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    Stages = &Inscrire<IServiceStage>();
    Avantages = &Inscrire<IServiceAvantageEnNature>();
    // Programmer dereferences both recorder pointers, so it has to follow the two Inscrire calls
    // above.
    Programmer();

    // Creer returns the record number, and its position in the vector is what the tests use
    // afterwards: Eleves[0] is Zola and Eleves[1] is Abel. The teachers and enterprises below
    // follow the same scheme.
    for (const char* nom : {"Zola", "Abel"}) {
      TypeEleve e;
      Racine->XiEleve()->InitialiserArticle(e);
      e.Nom = nom;
      Eleves.push_back(Racine->XiEleve()->Creer(e));
    }
    for (const char* nom : {"Durand", "Martin"}) {
      TypeRessource r;
      Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
      r.Nom = nom;
      r.Code = nom;
      Profs.push_back(Racine->XiRessource()->Creer(r));
    }
    for (const char* nom : {"Acme", "Beta"}) {
      TypeEntreprise e;
      Racine->XiEntreprise()->InitialiserArticle(e);
      e.Nom = nom;
      Entreprises.push_back(Racine->XiEntreprise()->Creer(e));
    }
    // The supervisor belongs to Beta while Stage starts at Acme. In the key field test the
    // enterprise case comes before the supervisor case, so Stage is already at Beta when this
    // supervisor is assigned.
    TypeMaitreDeStage m;
    Racine->XiMaitreDeStage()->InitialiserArticle(m);
    m.Nom = "Roy";
    m.NumeroEntreprise = Entreprises[1];
    Maitre = Racine->XiMaitreDeStage()->Creer(m);
    // Stage starts with a student and an enterprise but no supervisor or teacher. Stage2 has the
    // other student and enterprise 0, and serves as the contrasting entry when tables of
    // internships are read.
    TypeStage s;
    Racine->XiStage()->InitialiserArticle(s);
    s.NumeroEtudiant = Eleves[0];
    s.NumeroEntreprise = Entreprises[0];
    Stage = Racine->XiStage()->Creer(s);
    s.NumeroEtudiant = Eleves[1];
    s.NumeroEntreprise = 0;
    Stage2 = Racine->XiStage()->Creer(s);
  }

  // Reads the whole record, lets f alter the copy and writes it back, so fields that f leaves
  // alone keep their values. It goes straight to the base: a test calling it directly adds nothing
  // to the recorded calls.
  template <class F>
  void ChangerStage(uint32_t n, F&& f) {
    TypeStage s;
    Racine->XiStage()->LireArticleExistant(n, s);
    f(s);
    Racine->XiStage()->Modifier(n, s);
  }
  // A change of one field of the internship, refused when named in Refusees.
  template <class T, class F>
  void Champ(const std::string& operation, const std::string& parametre, F&& ecrire) {
    // The behaviour runs long after Champ has returned, hence the captures by value. Refusees, by
    // contrast, is looked up through this at call time, so a test can switch a refusal on or off
    // without programming again. The throw comes before ChangerStage, which leaves the base
    // untouched on refusal.
    Stages->Comportements[operation] = [this, operation, parametre, ecrire](const TAppel& a) {
      if (Refusees.count(operation)) throw Exception(kRefusService);
      const T v = a.Valeur<T>(parametre);
      ChangerStage(a.Valeur<uint32_t>("ANumeroStage"), [&](TypeStage& s) { ecrire(s, v); });
    };
  }
  // Installs the behaviour of each service operation the tests expect to succeed. The strings must
  // match the operation and parameter names of the service interface, as they are the keys by
  // which a call finds its behaviour and its arguments.
  void Programmer() {
    Champ<uint32_t>("ModifierEtudiant", "ANumeroEtudiant", [](TypeStage& s, uint32_t v) { s.NumeroEtudiant = v; });
    Champ<uint32_t>("ModifierEntreprise", "ANumeroEntreprise", [](TypeStage& s, uint32_t v) { s.NumeroEntreprise = v; });
    Champ<uint32_t>("ModifierMaitreDeStage", "ANumeroMaitreDeStage",
                    [](TypeStage& s, uint32_t v) { s.NumeroMaitreDeStage = v; });
    // Tutor and responsible teacher share the parameter name ANumeroEnseignant; the operation name
    // alone decides which field is written.
    Champ<uint32_t>("ModifierEnseignantTuteur", "ANumeroEnseignant",
                    [](TypeStage& s, uint32_t v) { s.NumeroEnseignantTuteur = v; });
    Champ<uint32_t>("ModifierEnseignantResponsable", "ANumeroEnseignant",
                    [](TypeStage& s, uint32_t v) { s.NumeroEnseignantResponsable = v; });
    Champ<std::string>("ModifierSujet", "ASujet", [](TypeStage& s, const std::string& v) { s.Sujet = v; });
    Champ<double>("ModifierRemuneration", "ARemuneration", [](TypeStage& s, double v) { s.RemunerationMensuelle = v; });
    Champ<TypeDevise>("ModifierDevise", "ADevise", [](TypeStage& s, TypeDevise v) { s.Devise = v; });
    // ADates is the complete new list, not a difference: the periods stored for the internship are
    // deleted, then one record is created per interval. With 1–20 stored and 1–4 and 6–20
    // received, one record goes and two come. An empty list leaves the internship without periods.
    Stages->Comportements["ModifierDates"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierDates")) throw Exception(kRefusService);
      const uint32_t stage = a.Valeur<uint32_t>("ANumeroStage");
      TXiDatesDeStage& dates = *Racine->XiDatesDeStage();
      for (uint32_t d : dates.GetDatesDuStage(stage)) dates.Supprimer(d);
      for (const TypeIntervalDateTime& i : a.Valeur<TIntervalDatetimeDynArray>("ADates")) {
        TypeDatesDeStage d;
        dates.InitialiserArticle(d);
        d.NumeroStage = stage;
        d.DateDebut = i.DateDebut;
        d.DateFin = i.DateFin;
        dates.Creer(d);
      }
    };
    // Unlike the dates, benefits arrive as differences: one array of numbers to link and one to
    // unlink, with removals applied first. This behaviour does not consult Refusees; it refuses a
    // number 0, which is what a label matching no benefit turns into.
    Stages->Comportements["ModifierAvantagesEnNature"] = [this](const TAppel& a) {
      const std::vector<uint32_t> ajoutes = a.Tableau("AAvantagesAjoutes"), enleves = a.Tableau("AAvantagesSupprimes");
      const uint32_t stage = a.Valeur<uint32_t>("ANumeroStage");
      TXiRelationStageAvantageEnNature& liens = *Racine->XiRelationStageAvantageEnNature();
      for (uint32_t x : enleves) {
        if (x == 0) throw Exception(kRefusService);
        // A benefit that exists but is not linked to this internship gives relation 0 and is
        // skipped without error. Deleting the relation leaves the benefit itself in the base.
        if (const uint32_t l = liens.ChercherRelation(stage, x)) liens.Supprimer(l);
      }
      for (uint32_t x : ajoutes) {
        if (x == 0) throw Exception(kRefusService);
        TypeRelationStageAvantageEnNature l;
        liens.InitialiserArticle(l);
        l.NumeroStage = stage;
        l.NumeroAvantageEnNature = x;
        liens.Creer(l);
      }
    };
    // Refuses a label that already exists, so labels stay unique. The new number goes back to the
    // caller by assignment to the ANumeroCree argument, which Valeur exposes for writing.
    Avantages->Comportements["Creer"] = [this](const TAppel& a) {
      const std::string libelle = a.Valeur<std::string>("ALibelle");
      if (Racine->XiAvantageEnNature()->GetNumeroParLibelle(libelle) != 0) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = CreerAvantage(libelle);
    };
  }
  // Writes directly to the base. The programmed Creer uses it after its duplicate check, and a
  // test can call it to have a benefit in place beforehand without a recorded call.
  uint32_t CreerAvantage(const std::string& libelle) {
    TypeAvantageEnNature a;
    Racine->XiAvantageEnNature()->InitialiserArticle(a);
    a.Libelle = libelle;
    return Racine->XiAvantageEnNature()->Creer(a);
  }
  // Stores the bounds as given, hours included, without passing through the service; this is how a
  // test obtains a period that is not made of whole days.
  void AjouterDates(uint32_t stage, TDateTime debut, TDateTime fin) {
    TypeDatesDeStage d;
    Racine->XiDatesDeStage()->InitialiserArticle(d);
    d.NumeroStage = stage;
    d.DateDebut = debut;
    d.DateFin = fin;
    Racine->XiDatesDeStage()->Creer(d);
  }
  // Reads the record from the base itself, so a change can be checked independently of the read
  // operations. The internship must exist, since the pointer is dereferenced at once.
  const TypeStage& Lu(uint32_t n) { return *Racine->XiStage()->Donnees(n); }
  static std::string Jour(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }
  // Requests carry keys, whereas the base and the services work with record numbers; these helpers
  // turn a number into the key's text. CS takes a record number, but CEt, CP and CE take a
  // position in the fixture's vectors, and CM needs no argument.
  std::string CS(uint32_t n) { return std::to_string(Racine->XiStage()->IdentDeNumero(n)); }
  std::string CEt(size_t i) { return std::to_string(Racine->XiEleve()->IdentDeNumero(Eleves[i])); }
  std::string CP(size_t i) { return std::to_string(Racine->XiRessource()->IdentDeNumero(Profs[i])); }
  std::string CE(size_t i) { return std::to_string(Racine->XiEntreprise()->IdentDeNumero(Entreprises[i])); }
  std::string CM() { return std::to_string(Racine->XiMaitreDeStage()->IdentDeNumero(Maitre)); }
  // Returns the calls made since the previous use and empties both lists, so it also serves as a
  // reset when its result is ignored. The result is grouped by service, not chronological:
  // internship calls first, then benefit calls prefixed with "Avantage.".
  Valeurs Appels() {
    Valeurs v = Stages->Appels;
    for (const std::string& a : Avantages->Appels) v.push_back("Avantage." + a);
    Stages->Appels.clear();
    Avantages->Appels.clear();
    return v;
  }

  // Null until SetUp fills them with the addresses of the recorders that Inscrire returns; the
  // fixture does not delete them.
  TServiceEnregistreur* Stages = nullptr;
  TServiceEnregistreur* Avantages = nullptr;
  // Names of internship service operations to refuse, read at the moment of each call. It has no
  // effect on ModifierAvantagesEnNature or on the benefit service, so the benefit test replaces a
  // behaviour instead.
  std::set<std::string> Refusees;
  std::vector<uint32_t> Eleves, Profs, Entreprises;
  // Record numbers, not keys; they have to go through CM or CS before being put in a request.
  uint32_t Maitre = 0, Stage = 0, Stage2 = 0;
};

}  // namespace

// Exercises the interval functions directly, without base or services. Both bounds of a period are
// included, which is why 1–10 and 11–20 count as touching and merge into 1–20.
TEST(PeriodesDeStage, UnionAndRemovalWorkOnWholeDays) {
  using L = TIntervalDatetimeDynArray;
  const L dixJours{Periode(Mars(1), Mars(10))};
  // ApresAjout and ApresRetrait are two separate outcomes, each obtained from Avant with the same
  // Change; the removal does not follow the addition.
  struct TCas {
    const char* Nom;
    L Avant;
    TypeIntervalDateTime Change;
    L ApresAjout, ApresRetrait;
  };
  // For the overlap, 1–10 with 5–15 gives 1–15 when added and leaves 1–4 when removed. In the gap
  // case, adding sorts the periods by start, while removing days that belong to no period keeps
  // the given order, 20–25 before 1–3. In the hours case, day 1 at 0.75 to day 3 at 0.5 counts as
  // 1–3, so adding day 4 extends it to 1–4.
  const std::vector<TCas> cas = {
      {"adjacent", dixJours, Periode(Mars(11), Mars(20)), {Periode(Mars(1), Mars(20))}, dixJours},
      {"overlap", dixJours, Periode(Mars(5), Mars(15)), {Periode(Mars(1), Mars(15))}, {Periode(Mars(1), Mars(4))}},
      {"one day inside", dixJours, Periode(Mars(5), Mars(5)), dixJours,
       {Periode(Mars(1), Mars(4)), Periode(Mars(6), Mars(10))}},
      {"all but the ends", dixJours, Periode(Mars(2), Mars(9)), dixJours,
       {Periode(Mars(1), Mars(1)), Periode(Mars(10), Mars(10))}},
      {"the whole period", dixJours, Periode(Mars(1), Mars(10)), dixJours, {}},
      {"end before start", {}, Periode(Mars(10), Mars(1)), {}, {}},
      {"end before start keeps the periods", dixJours, Periode(Mars(9), Mars(2)), dixJours, dixJours},
      {"gap kept, order by start", {Periode(Mars(20), Mars(25)), Periode(Mars(1), Mars(3))}, Periode(Mars(5), Mars(6)),
       {Periode(Mars(1), Mars(3)), Periode(Mars(5), Mars(6)), Periode(Mars(20), Mars(25))},
       {Periode(Mars(20), Mars(25)), Periode(Mars(1), Mars(3))}},
      {"hours dropped", {Periode(TDateTime(Mars(1).Valeur() + 0.75), TDateTime(Mars(3).Valeur() + 0.5))},
       Periode(Mars(4), Mars(4)), {Periode(Mars(1), Mars(4))}, {Periode(Mars(1), Mars(3))}},
      // Millions of days cost no more than a few: day numbers, never a walk.
      {"millions of days", dixJours, Periode(TDateTime(-600000.0), TDateTime(2900000.0)),
       {Periode(TDateTime(-600000.0), TDateTime(2900000.0))}, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(AjouterIntervalleAuxIntervalles(c.Avant, c.Change), c.ApresAjout);
    EXPECT_EQ(EnleverIntervalleDesIntervalles(c.Avant, c.Change), c.ApresRetrait);
  }
  // The landed union still answers [0, 0] for nothing.
  EXPECT_EQ(UnirIntervallesParJours({}, {}), (L{TypeIntervalDateTime{}}));
}

// One table drives five fields through the same sequence. The cases share Stage and their changes
// accumulate, but each touches its own field, so Initiale still holds when its turn comes.
TEST_F(TChampsStageSvcW, KeyFieldsReadChangeAndRemoveWhereAllowed) {
  struct TCas {
    const char* Champ;  // "Etudiant" → EtudiantDuStage...
    const char* Tableau;
    const char* Parametre;
    // Operation name on the recorder, used both to trigger the refusal through Refusees and as the
    // expected entry in the recorded calls.
    const char* Service;
    std::string Nouvelle;       // a valid key to set
    std::string Initiale;       // what Stage holds at first
    bool ZeroEnleve;            // key 0 removes (else invalid)
    std::string MessageZero;    // the invalid-key message of 0, when not removable
    std::string MessageInconnue;  // of key 9000
    std::string Echec;          // the refusal's message for Stage
    // Must be set when ZeroEnleve is true, as the loop then builds a request from it; it stays
    // null for student and enterprise, which cannot be removed.
    const char* Enlever;        // the removal operation, if any
  };
  const std::string k = CS(Stage);
  // Student and enterprise start from the keys given in SetUp, the three others from "0", meaning
  // none. Both teacher fields share the same invalid key message but differ in their refusal
  // message.
  const std::vector<TCas> cas = {
      {"EtudiantDuStage", "EtudiantsTableauDeStages", "AEtudiant", "ModifierEtudiant", CEt(1), CEt(0), false,
       "La clé d'étudiant 0 n'est pas valide.", "La clé d'étudiant 9000 n'est pas valide.",
       "Impossible de modifier l'étudiant du stage de clé " + k + ".", nullptr},
      {"EntrepriseDuStage", "EntreprisesTableauDeStages", "AEntreprise", "ModifierEntreprise", CE(1), CE(0), false,
       "La clé d'entreprise 0 n'est pas valide.", "La clé d'entreprise 9000 n'est pas valide.",
       "Impossible de modifier l'entreprise du stage de clé " + k + ".", nullptr},
      {"MaitreStageDuStage", "MaitresStageTableauDeStages", "AMaitreStage", "ModifierMaitreDeStage", CM(), "0", true, "",
       "La clé de maître de stage 9000 n'est pas valide.",
       "Impossible de modifier le maître de stage du stage de clé " + k + ".", "EnleverMaitreStageDuStage"},
      {"EnseignantTuteurDuStage", "EnseignantsTuteursTableauDeStages", "AEnseignantTuteur", "ModifierEnseignantTuteur",
       CP(0), "0", true, "", "La clé d'enseignant 9000 n'est pas valide.",
       "Impossible de modifier l'enseignant tuteur du stage de clé " + k + ".", "EnleverEnseignantTuteurDuStage"},
      {"EnseignantResponsableDuStage", "EnseignantsResponsablesTableauDeStages", "AEnseignantResponsable",
       "ModifierEnseignantResponsable", CP(1), "0", true, "", "La clé d'enseignant 9000 n'est pas valide.",
       "Impossible de modifier l'enseignant responsable du stage de clé " + k + ".", "EnleverEnseignantResponsableDuStage"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Champ);
    const std::string modifier = "Modifier" + std::string(c.Champ);
    // Empties the record, so that the later check for no calls concerns this case alone.
    Appels();
    EXPECT_EQ(Soap(c.Champ, {{"AStage", k}}).Valeurs, Valeurs{c.Initiale});
    EXPECT_EQ(Soap(c.Champ, {{"AStage", "9000"}}).Faute, "La clé de stage 9000 n'est pas valide.");
    // Same value: nothing called. Invalid keys: nothing called.
    EXPECT_EQ(Soap(modifier, {{"AStage", k}, {c.Parametre, c.Initiale}}).Faute, "");
    EXPECT_EQ(Soap(modifier, {{"AStage", k}, {c.Parametre, "9000"}}).Faute, c.MessageInconnue);
    EXPECT_EQ(Soap(modifier, {{"AStage", "9001"}, {c.Parametre, c.Nouvelle}}).Faute,
              "La clé de stage 9001 n'est pas valide.");
    // For a mandatory field, 0 is refused as an invalid key before the service is reached. For the
    // other fields 0 is a legitimate value, tested at the end of the loop.
    if (!c.ZeroEnleve) EXPECT_EQ(Soap(modifier, {{"AStage", k}, {c.Parametre, "0"}}).Faute, c.MessageZero);
    EXPECT_TRUE(Appels().empty());

    // The service now refuses: the fault must be the operation's own message followed by the
    // rejection text, and the field must still read as before. With the refusal lifted, the same
    // request succeeds.
    Refusees = {c.Service};
    EXPECT_EQ(Soap(modifier, {{"AStage", k}, {c.Parametre, c.Nouvelle}}).Faute, c.Echec + kRejet);
    Refusees.clear();
    EXPECT_EQ(Soap(c.Champ, {{"AStage", k}}).Valeurs, Valeurs{c.Initiale});
    EXPECT_EQ(Soap(modifier, {{"AStage", k}, {c.Parametre, c.Nouvelle}}).Faute, "");
    // Two entries, because the refused call is recorded as well as the accepted one.
    EXPECT_EQ(Appels(), (Valeurs{c.Service, c.Service}));
    // The table holds the same internship first and last: a repeated key is answered at both
    // positions, in request order, rather than merged.
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + k + " " + CS(Stage2) + " " + k + "]"}}).Valeurs.front(), c.Nouvelle);
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + k + " " + CS(Stage2) + " " + k + "]"}}).Valeurs.back(), c.Nouvelle);
    // A single unknown key spoils the whole table request, and the message lists the unknown keys
    // together.
    EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + k + " 9000 9001]"}}).Faute,
              "Les clés de stages 9000 et 9001 ne sont pas valides.");
    if (c.ZeroEnleve) {
      // Removal goes through the same service operation as a change, with 0 as the new number. The
      // later request to set 0 finds 0 already stored and calls nothing, hence a single recorded
      // call at the end.
      EXPECT_EQ(Soap(c.Enlever, {{"AStage", k}}).Faute, "");
      EXPECT_EQ(Soap(c.Champ, {{"AStage", k}}).Valeurs, Valeurs{"0"});
      EXPECT_EQ(Soap(c.Tableau, {{"ATableau", "[" + CS(Stage2) + " " + k + "]"}}).Valeurs, (Valeurs{"0", "0"}));
      EXPECT_EQ(Soap(modifier, {{"AStage", k}, {c.Parametre, "0"}}).Faute, "");
      EXPECT_EQ(Appels(), Valeurs{c.Service});
    }
  }
}

// The first four subjects are refused before the service is reached; the fifth, exactly 50
// characters long, is the longest accepted. After the loop a single call has therefore been
// recorded, and that subject is the stored one.
TEST_F(TChampsStageSvcW, SubjectIsCheckedBeforeAnyCall) {
  const std::string k = CS(Stage);
  struct TCas {
    std::string Sujet;
    std::string Faute;
  };
  const std::vector<TCas> cas = {
      {"", "Le sujet d'un stage ne doit pas être vide."},
      {" Chimie", "Le sujet d'un stage ne doit pas commencer ni finir par un espace."},
      {"Chimie ", "Le sujet d'un stage ne doit pas commencer ni finir par un espace."},
      {std::string(51, 's'), "Le sujet d'un stage ne doit pas dépasser 50 caractères."},
      {std::string(50, 's'), ""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Sujet);
    EXPECT_EQ(Soap("ModifierSujetDuStage", {{"AStage", k}, {"ASujet", c.Sujet}}).Faute, c.Faute);
  }
  // Both the key and the subject are invalid here; the fault names the key, so the internship is
  // checked before the subject.
  EXPECT_EQ(Soap("ModifierSujetDuStage", {{"AStage", "9000"}, {"ASujet", ""}}).Faute,
            "La clé de stage 9000 n'est pas valide.");
  EXPECT_EQ(Appels(), Valeurs{"ModifierSujet"});
  EXPECT_EQ(Soap("SujetDuStage", {{"AStage", k}}).Valeurs, Valeurs{std::string(50, 's')});
  // Setting the subject already stored succeeds without calling the service.
  EXPECT_EQ(Soap("ModifierSujetDuStage", {{"AStage", k}, {"ASujet", std::string(50, 's')}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  Refusees = {"ModifierSujet"};
  EXPECT_EQ(Soap("ModifierSujetDuStage", {{"AStage", k}, {"ASujet", "Chimie"}}).Faute,
            "Impossible de modifier le sujet du stage de clé " + k + "." + kRejet);
  EXPECT_EQ(Soap("SujetsTableauDeStages", {{"ATableau", "[" + CS(Stage2) + " " + k + "]"}}).Valeurs,
            (Valeurs{"", std::string(50, 's')}));
}

// Non-finite values get the same message as a service refusal, although the service is not called:
// the record stays empty and the pay stays at 0.
TEST_F(TChampsStageSvcW, PayIsReadBackExactlyAndNonFiniteIsRefused) {
  const std::string k = CS(Stage);
  const std::string echec = "Impossible de modifier la rémunération du stage de clé " + k + "." + kRejet;
  for (const char* v : {"NaN", "INF", "-INF"}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Soap("ModifierRemunerationDuStage", {{"AStage", k}, {"ARemuneration", v}}).Faute, echec);
  }
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Lu(Stage).RemunerationMensuelle, 0.0);

  // This text is the 17-digit form of the double 0.1 + 0.2, which differs from 0.3. Any rounding
  // while reading the request, storing the value or writing the answer would break the exact
  // comparisons that follow.
  EXPECT_EQ(Soap("ModifierRemunerationDuStage", {{"AStage", k}, {"ARemuneration", "0.30000000000000004"}}).Faute, "");
  EXPECT_EQ(Lu(Stage).RemunerationMensuelle, 0.1 + 0.2);
  EXPECT_EQ(std::stod(Soap("RemunerationDuStage", {{"AStage", k}}).Valeurs.at(0)), 0.1 + 0.2);
  // The same text gives the same double, so the change is recognised as void and only the first
  // request appears in the record.
  EXPECT_EQ(Soap("ModifierRemunerationDuStage", {{"AStage", k}, {"ARemuneration", "0.30000000000000004"}}).Faute, "");
  EXPECT_EQ(Appels(), Valeurs{"ModifierRemuneration"});
  Refusees = {"ModifierRemuneration"};
  EXPECT_EQ(Soap("ModifierRemunerationDuStage", {{"AStage", k}, {"ARemuneration", "600"}}).Faute, echec);
  const Valeurs tableau = Soap("RemunerationsTableauDeStages", {{"ATableau", "[" + k + " " + CS(Stage2) + " " + k + "]"}}).Valeurs;
  // Stops the test here if the size is wrong, since the lines below index three elements. They
  // compare parsed numbers, which leaves the textual form of the answer free.
  ASSERT_EQ(tableau.size(), 3u);
  EXPECT_EQ(std::stod(tableau[0]), 0.1 + 0.2);
  EXPECT_EQ(std::stod(tableau[1]), 0.0);
  EXPECT_EQ(std::stod(tableau[2]), 0.1 + 0.2);
}

// Unlike the other single-value fields, currency is sent to the service even when it equals the
// stored one.
TEST_F(TChampsStageSvcW, CurrencyTravelsByOrdinalBothWaysAndAlwaysCallsTheService) {
  const std::string k = CS(Stage);
  const std::vector<std::pair<std::string, TypeDevise>> table = {{"mcSymboleEuro", DCH_Euro},
                                                                 {"mcSymboleDollar", DCH_Dollar},
                                                                 {"mcSymboleLivre", DCH_LivreSterling},
                                                                 {"mcEuros", DCH_EuroEnLettres},
                                                                 {"mcCHF", DCH_FrancSuisse}};
  for (const auto& [nom, valeur] : table) {
    SCOPED_TRACE(nom);
    // Before C++20 a lambda cannot capture a structured binding, so the lambda below needs this
    // ordinary variable.
    const TypeDevise devise = valeur;
    EXPECT_EQ(Soap("ModifierDeviseDuStage", {{"AStage", k}, {"ADevise", nom}}).Faute, "");
    EXPECT_EQ(Lu(Stage).Devise, devise);
    // Stage2 receives the currency directly in the base, so reading is checked apart from writing;
    // two opposite conversion errors could otherwise cancel out on Stage.
    ChangerStage(Stage2, [&](TypeStage& s) { s.Devise = devise; });
    EXPECT_EQ(Soap("DeviseDuStage", {{"AStage", CS(Stage2)}}).Valeurs, Valeurs{nom});
    EXPECT_EQ(Soap("DevisesTableauDeStages", {{"ATableau", "[" + CS(Stage2) + " " + k + "]"}}).Valeurs,
              (Valeurs{nom, nom}));
  }
  Appels();
  // The stored currency still goes to the service.
  EXPECT_EQ(Soap("ModifierDeviseDuStage", {{"AStage", k}, {"ADevise", "mcCHF"}}).Faute, "");
  // mcCHF was the last currency set by the loop, so this request changed nothing, yet the call is
  // there.
  EXPECT_EQ(Appels(), Valeurs{"ModifierDevise"});
  // An unknown currency name must produce a fault, whose wording is left open, and must not reach
  // the service.
  EXPECT_NE(Soap("ModifierDeviseDuStage", {{"AStage", k}, {"ADevise", "mcYen"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  Refusees = {"ModifierDevise"};
  EXPECT_EQ(Soap("ModifierDeviseDuStage", {{"AStage", k}, {"ADevise", "mcEuros"}}).Faute,
            "Impossible de modifier la devise du stage de clé " + k + "." + kRejet);
}

TEST_F(TChampsStageSvcW, PeriodsAreAddedAndRemovedAsWholeDays) {
  const std::string k = CS(Stage);
  // Sends a new request at each use, so every check sees the current state of the base.
  const auto dates = [&] { return Soap("DatesDuStage", {{"AStage", k}}); };
  const auto changer = [&](const char* op, int debut, int fin) {
    return Soap(op, {{"AStage", k}, {"ADateDebut", Jour(Mars(debut))}, {"ADateFin", Jour(Mars(fin))}}).Faute;
  };
  using Champs = std::vector<std::vector<std::string>>;
  EXPECT_EQ(dates().Faute, "");
  // Without periods, the answer has no structured entries, and its plain value is a single empty
  // string.
  EXPECT_TRUE(dates().Champs.empty());
  EXPECT_EQ(dates().Valeurs, Valeurs{""});
  // A period ending before it starts is accepted without fault and adds nothing, but the service
  // is still called with the unchanged list.
  EXPECT_EQ(changer("AjouterPeriodeAuStage", 10, 1), "");
  EXPECT_TRUE(dates().Champs.empty());
  EXPECT_EQ(changer("AjouterPeriodeAuStage", 1, 10), "");
  EXPECT_EQ(changer("AjouterPeriodeAuStage", 11, 20), "");
  EXPECT_EQ(dates().Champs, (Champs{{Jour(Mars(1)), Jour(Mars(20))}}));
  // Removing day 5 splits 1–20 into 1–4 and 6–20; removing day 19 then splits the second part into
  // 6–18 and the single day 20.
  EXPECT_EQ(changer("EnleverPeriodeAuStage", 5, 5), "");
  EXPECT_EQ(changer("EnleverPeriodeAuStage", 19, 19), "");
  EXPECT_EQ(dates().Champs, (Champs{{Jour(Mars(1)), Jour(Mars(4))},
                                    {Jour(Mars(6)), Jour(Mars(18))},
                                    {Jour(Mars(20)), Jour(Mars(20))}}));
  // The removed range may extend beyond the stored periods; here it covers them entirely and
  // empties the list.
  EXPECT_EQ(changer("EnleverPeriodeAuStage", 1, 31), "");
  EXPECT_TRUE(dates().Champs.empty());
  // Three additions, the reversed one included, and three removals make six calls.
  EXPECT_EQ(Appels(), Valeurs(6, "ModifierDates"));

  // A stored period with hours reads as whole days.
  AjouterDates(Stage, TDateTime(Mars(2).Valeur() + 0.5), TDateTime(Mars(3).Valeur() + 0.25));
  EXPECT_EQ(dates().Champs, (Champs{{Jour(Mars(2)), Jour(Mars(3))}}));

  // A refused change is reported, and the periods stay.
  Refusees = {"ModifierDates"};
  EXPECT_EQ(changer("AjouterPeriodeAuStage", 10, 12), "Impossible d'ajouter la période au stage de clé " + k + "." + kRejet);
  EXPECT_EQ(changer("EnleverPeriodeAuStage", 2, 2), "Impossible d'enlever la période au stage de clé " + k + "." + kRejet);
  EXPECT_EQ(dates().Champs, (Champs{{Jour(Mars(2)), Jour(Mars(3))}}));
  EXPECT_EQ(Soap("AjouterPeriodeAuStage", {{"AStage", "9000"}, {"ADateDebut", Jour(Mars(1))}, {"ADateFin", Jour(Mars(2))}})
                .Faute,
            "La clé de stage 9000 n'est pas valide.");
}

// Covers the three ways a label can be resolved: a benefit created on the spot, one that already
// exists, and one that cannot be found or created.
TEST_F(TChampsStageSvcW, BenefitsAreLinkedByLabelAndListedInLabelOrder) {
  const std::string k = CS(Stage);
  CreerAvantage("Logement");
  EXPECT_EQ(Soap("AvantagesDuStage", {{"AStage", k}}).Valeurs, Valeurs{""});
  // Creation is attempted for each label. For Logement, already in the base, Creer refuses, yet
  // the request succeeds and links the existing benefit: three creation calls are recorded, but
  // the base ends with three benefits and no duplicate.
  EXPECT_EQ(Soap("AjouterAvantageDuStage", {{"AStage", k}, {"AAvantage", "Voiture"}}).Faute, "");
  EXPECT_EQ(Soap("AjouterAvantageDuStage", {{"AStage", k}, {"AAvantage", "Logement"}}).Faute, "");
  EXPECT_EQ(Soap("AjouterAvantageDuStage", {{"AStage", k}, {"AAvantage", "Cantine"}}).Faute, "");
  // The internship service's calls, then the benefit service's.
  EXPECT_EQ(Appels(), (Valeurs{"ModifierAvantagesEnNature", "ModifierAvantagesEnNature", "ModifierAvantagesEnNature",
                               "Avantage.Creer", "Avantage.Creer", "Avantage.Creer"}));
  EXPECT_EQ(Racine->XiAvantageEnNature()->GetNbArticles(), 3);
  // Order follows the labels, not the order of addition, which was Voiture, Logement, Cantine.
  EXPECT_EQ(Soap("AvantagesDuStage", {{"AStage", k}}).Valeurs, (Valeurs{"Cantine", "Logement", "Voiture"}));

  EXPECT_EQ(Soap("EnleverAvantageDuStage", {{"AStage", k}, {"AAvantage", "Logement"}}).Faute, "");
  EXPECT_EQ(Soap("AvantagesDuStage", {{"AStage", k}}).Valeurs, (Valeurs{"Cantine", "Voiture"}));
  // Removing the benefit from the internship cut the link but kept the benefit for others to use.
  EXPECT_NE(Racine->XiAvantageEnNature()->GetNumeroParLibelle("Logement"), 0u);
  // A label naming nothing reaches the service as 0, which refuses it.
  EXPECT_EQ(Soap("EnleverAvantageDuStage", {{"AStage", k}, {"AAvantage", "Piscine"}}).Faute,
            "Impossible d'enlever l'avantage en nature \"Piscine\" au stage de clé " + k + "." + kRejet);
  // From here on, creation fails. Since Piscine does not exist either, there is nothing to fall
  // back on and the refusal reaches the caller, unlike the earlier case of Logement.
  Avantages->Comportements["Creer"] = [](const TAppel&) { throw Exception(kRefusService); };
  EXPECT_EQ(Soap("AjouterAvantageDuStage", {{"AStage", k}, {"AAvantage", "Piscine"}}).Faute,
            "Impossible d'ajouter l'avantage en nature \"Piscine\" au stage de clé " + k + "." + kRejet);
  // With creation still refused, the fault names the internship key instead, so the key is checked
  // first.
  EXPECT_EQ(Soap("AjouterAvantageDuStage", {{"AStage", "9000"}, {"AAvantage", "Piscine"}}).Faute,
            "La clé de stage 9000 n'est pas valide.");
}

}  // namespace essai_webservice_svcw_stages_stage
