// The assignments, students' marks and statistics of the marking interface,
// called on the class over a published base whose assignment and mark
// services record every call and apply it as the data server's broadcast
// would; some calls refused on demand. The model's clock is fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/Horloge.h"
#include "model/LiensNotation.h"
#include "model/ParametresNotation.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/SvcWNotation.h"

// Named so that the test units can be compiled together.
namespace essai_notation_devoirs {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// Tail of the message when an operation is turned down at the server stage. It also follows some
// refusals where no service was called, such as creation with an unknown service key or a mark on
// a locked assignment. Invalid-key messages and out-of-range values do not carry it.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
// 2025-09-15 14:30, the fixed "now".
const TDateTime kMaintenant(45915.0 + 14.5 / 24);
// The same day with no time of day, which is the form in which the web service gives and receives
// an assignment's date.
const TDateTime kAujourdhui(45915.0);

// The web service wraps each kind of key in its own type. This takes the bare number out, so that
// keys can be compared, looked up in a table or printed in an expected message.
template <class C>
uint32_t U(C cle) {
  return static_cast<uint32_t>(cle);
}

// Fixture shared by the tests below. SetUp builds one small base: a service followed by class L1,
// a student Zoe in that class, a student Marc outside it, and an assignment D with no mark and no
// period. Tests then call TSvcWNotation and check three things: the records in the base, the calls
// logged by the two recorders, and the message raised. Helpers that create records write straight
// to the base, so they leave nothing in the call logs.
class TNotationDevoirsSvcW : public essai_traitements::RacineAvecServices {
 protected:
  void SetUp() override {
    RacineAvecServices::SetUp();
    DefinirRacineSvcW(nullptr);
    // Both recorders must be registered before Programmer runs, because it installs its behaviours
    // through these two pointers.
    Devoirs = &Inscrire<IServiceDevoir>();
    Notes = &Inscrire<IServiceNoteDEleve>();
    Programmer();
    // The default scale of a new assignment comes from here: 20 is stored as 20 * 256 = 0x1400,
    // which the creation test expects.
    Racine->ParametresNotation()->SetBaremeNotation(20);

    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "MATH";
    Matiere = Racine->XiMatiere()->Creer(m);
    TypeGenreNotation g;
    g.Libelle = "Écrit";
    Ecrit = Racine->XiGenreNotation()->Creer(g);
    g.Libelle = "Oral";
    Oral = Racine->XiGenreNotation()->Creer(g);
    L1 = Ressource(TypeGenreRessource::Classe, "L1");
    TD1 = Ressource(TypeGenreRessource::TD, "TD1");
    Service = CreerService();
    AutreService = CreerService();
    // This link is what makes D concern the members of L1. AutreService and TD1 get no such link.
    TypeRelationRessourceServiceNotation rs;
    rs.NumeroRessource = L1;
    rs.NumeroServiceNotation = Service;
    Racine->XiRelationRessourceServiceNotation()->Creer(rs);
    // The service's kinds: Oral is its default.
    for (uint32_t genre : {Ecrit, Oral}) {
      TypeRelationServiceNotationGenreNotation sg;
      sg.NumeroServiceNotation = Service;
      sg.NumeroGenreNotation = genre;
      // Coefficients and scales hold the whole part in the high byte and the hundredths in the low
      // byte, so 0x0100 is 1.00.
      sg.Coefficient = 0x0100;
      sg.Defaut = genre == Oral;
      Racine->XiRelationServiceNotationGenreNotation()->Creer(sg);
    }
    Zoe = Eleve("Zoé");
    Marc = Eleve("Marc");
    // The stay from day 45900 to day 46000 covers the dates of all the assignments created here,
    // 45910 to 45914, so Zoe counts as a member on each of them.
    Membre(Zoe, L1, TDateTime(45900), TDateTime(46000));  // Marc belongs to nothing
    Calendrier = CreerCalendrier("Semestres");
    S1 = Periode("S1", Calendrier);
    // Calendar number 0 makes this a period outside any calendar, which the web service handles
    // with a separate key type and separate operations.
    HC = Periode("Rattrapage", 0);
    // The date has a time of day on purpose: 0.4 of a day is 09:36. The scale is the helper's
    // default, 20.
    D = Devoir(Service, TDateTime(45910.4));
  }
  // Resets the web service root before the base fixture is taken down, the reverse of the order in
  // SetUp.
  void TearDown() override {
    DefinirRacineSvcW(nullptr);
    RacineAvecServices::TearDown();
  }

  // The services apply what they are asked to the base unless the operation
  // is in Refusees (then they raise, as a refusal of the data server does).
  void Programmer() {
    // The behaviours copy this lambda, but it holds only the fixture's address, so the set is
    // looked up at the time of each call and a test can add or clear refusals midway. It is called
    // first in every behaviour, so a refused operation changes nothing in the base.
    auto refuser = [this](const std::string& op) {
      if (Refusees.count(op)) throw Exception("Refusé");
    };
    Devoirs->Comportements["CreerSimple"] = [this, refuser](const TAppel& a) {
      refuser("CreerSimple");
      TypeDevoir d;
      Racine->XiDevoir()->InitialiserArticle(d);
      d.NumeroServiceNotation = a.Valeur<uint32_t>("ANumeroService");
      d.DateDevoir = a.Valeur<TDateTime>("ADateDevoir");
      d.Coefficient = a.Valeur<uint16_t>("ACoefficient");
      d.Verrouille = a.Valeur<bool>("AVerrouille");
      d.Facultatif = a.Valeur<bool>("AFacultatif");
      d.Bonus = a.Valeur<bool>("ABonus");
      d.Commentaire = a.Valeur<std::string>("ACommentaire");
      d.Bareme = a.Valeur<uint16_t>("ABareme");
      d.RamenerSur20 = a.Valeur<bool>("ARamenerSur20");
      d.DatePublication = a.Valeur<TDateTime>("ADatePublication");
      d.NumeroGenreNotation = a.Valeur<uint32_t>("ANumeroGenre");
      // Valeur gives access to the argument itself, so the assignment writes the new number back
      // to the caller as an output parameter. The note service's Creer does the same.
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiDevoir()->Creer(d);
    };
    // Builds the behaviour of operations that take an array of assignments, applying one change to
    // each number in it. The lambda keeps op as a plain pointer, which holds because the callers
    // pass string literals; a temporary string's buffer would be gone by the time of the call.
    auto tableau = [this, refuser](const char* op, auto&& changer) {
      Devoirs->Comportements[op] = [this, refuser, op, changer](const TAppel& a) {
        refuser(op);
        for (uint32_t n : a.Tableau("ATableauDevoirs")) ChangerDevoir(n, [&](TypeDevoir& d) { changer(a, d); });
      };
    };
    tableau("ModifierService", [](const TAppel& a, TypeDevoir& d) {
      d.NumeroServiceNotation = a.Valeur<uint32_t>("ANumeroService");
    });
    tableau("ModifierDate", [](const TAppel& a, TypeDevoir& d) { d.DateDevoir = a.Valeur<TDateTime>("ADateDevoir"); });
    tableau("ModifierDatePublication",
            [](const TAppel& a, TypeDevoir& d) { d.DatePublication = a.Valeur<TDateTime>("ADatePublication"); });
    tableau("ModifierCoefficient",
            [](const TAppel& a, TypeDevoir& d) { d.Coefficient = a.Valeur<uint16_t>("ACoefficient"); });
    // One call sets both flags together, so an assignment goes from optional as a mark to optional
    // as a bonus in a single step. The bonus argument is called AEstBonus here but ABonus in
    // CreerSimple.
    tableau("ModifierFacultatif", [](const TAppel& a, TypeDevoir& d) {
      d.Facultatif = a.Valeur<bool>("AFacultatif");
      d.Bonus = a.Valeur<bool>("AEstBonus");
    });
    tableau("ModifierVerrouillage",
            [](const TAppel& a, TypeDevoir& d) { d.Verrouille = a.Valeur<bool>("AVerrouille"); });
    // Counterpart of tableau for operations that take a single assignment, under the argument name
    // ANumeroDevoir.
    auto un = [this, refuser](const char* op, auto&& changer) {
      Devoirs->Comportements[op] = [this, refuser, op, changer](const TAppel& a) {
        refuser(op);
        ChangerDevoir(a.Valeur<uint32_t>("ANumeroDevoir"), [&](TypeDevoir& d) { changer(a, d); });
      };
    };
    un("ModifierCommentaire", [](const TAppel& a, TypeDevoir& d) { d.Commentaire = a.Valeur<std::string>("ACommentaire"); });
    un("ModifierBareme", [](const TAppel& a, TypeDevoir& d) { d.Bareme = a.Valeur<uint16_t>("ABareme"); });
    un("ModifierRamenerSur20", [](const TAppel& a, TypeDevoir& d) { d.RamenerSur20 = a.Valeur<bool>("ARamenerSur20"); });
    Devoirs->Comportements["AjouterPeriode"] = [this, refuser](const TAppel& a) {
      refuser("AjouterPeriode");
      TypeRelationDevoirRessourcePeriodeNotation r;
      r.NumeroDevoir = a.Valeur<uint32_t>("ANumeroDevoir");
      r.NumeroRessource = a.Valeur<uint32_t>("ANumeroRessource");
      r.NumeroPeriodeNotation = a.Valeur<uint32_t>("ANumeroPeriodeNotation");
      // The calendar is not an argument of the operation: it is copied from the period, and is 0
      // for one outside any calendar. The period number must exist, since the result of Donnees is
      // dereferenced unchecked.
      r.NumeroCalendrierNotation = Racine->XiPeriodeNotation()->Donnees(r.NumeroPeriodeNotation)->NumeroCalendrierNotation;
      Racine->XiRelationDevoirRessourcePeriodeNotation()->Creer(r);
    };
    Devoirs->Comportements["EnleverPeriode"] = [this, refuser](const TAppel& a) {
      refuser("EnleverPeriode");
      auto& liens = *Racine->XiRelationDevoirRessourcePeriodeNotation();
      // GetRelation returns 0 when the assignment, resource and period are not linked, and then
      // nothing is deleted.
      const uint32_t n = liens.GetRelation(a.Valeur<uint32_t>("ANumeroDevoir"), a.Valeur<uint32_t>("ANumeroRessource"),
                                           a.Valeur<uint32_t>("ANumeroPeriodeNotation"));
      if (n) liens.Supprimer(n);
    };
    // Creates the record with the mark it is given but does not add that mark to Valeurs, which
    // therefore shows only what came through ModifierValeur.
    Notes->Comportements["Creer"] = [this, refuser](const TAppel& a) {
      refuser("Creer");
      TypeNoteDEleve n;
      n.Note = a.Valeur<uint16_t>("ANote");
      n.NumeroEleve = a.Valeur<uint32_t>("ANumeroEleve");
      n.NumeroDevoir = a.Valeur<uint32_t>("ANumeroDevoir");
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiNoteDEleve()->Creer(n);
    };
    Notes->Comportements["ModifierValeur"] = [this, refuser](const TAppel& a) {
      refuser("ModifierValeur");
      // Comes after the refusal check, so a refused mark never appears in Valeurs, although the
      // recorder still logs the call itself in Appels.
      Valeurs.push_back(a.Valeur<uint16_t>("ANote"));
      TypeNoteDEleve n;
      Racine->XiNoteDEleve()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroNoteDEleve"), n);
      n.Note = Valeurs.back();
      Racine->XiNoteDEleve()->Modifier(a.Valeur<uint32_t>("ANumeroNoteDEleve"), n);
    };
    Notes->Comportements["Supprimer"] = [this, refuser](const TAppel& a) {
      refuser("Supprimer");
      Racine->XiNoteDEleve()->Supprimer(a.Valeur<uint32_t>("ANumeroNoteDEleve"));
    };
  }

  // Reads a copy of the record, lets f alter it, then writes the whole record back, so fields that
  // f leaves alone keep their values. Tests also call it directly to change an assignment, for
  // instance to lock it, without any service call being logged.
  template <class F>
  void ChangerDevoir(uint32_t numero, F&& f) {
    TypeDevoir d;
    Racine->XiDevoir()->LireArticleExistant(numero, d);
    f(d);
    Racine->XiDevoir()->Modifier(numero, d);
  }
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t CreerService() {
    TypeServiceNotation s;
    Racine->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = Matiere;
    return Racine->XiServiceNotation()->Creer(s);
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  void Membre(uint32_t eleve, uint32_t ressource, TDateTime entree, TDateTime sortie) {
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    // The kind is read from the resource rather than passed in, so the membership cannot disagree
    // with the resource it points to.
    m.GenreRessource = Racine->XiRessource()->GetGenre(ressource);
    m.NumeroRessource = ressource;
    m.NumeroEleve = eleve;
    m.DateEntree = entree;
    m.DateSortie = sortie;
    Racine->XiRelationRessourceEleve()->Creer(m);
  }
  uint32_t CreerCalendrier(const std::string& nom) {
    TypeCalendrierNotation c;
    c.Libelle = nom;
    return Racine->XiCalendrierNotation()->Creer(c);
  }
  // The dates match those of Zoe's stay in L1. Passing 0 as the calendar creates a period outside
  // any calendar.
  uint32_t Periode(const std::string& nom, uint32_t calendrier) {
    TypePeriodeNotation p;
    Racine->XiPeriodeNotation()->InitialiserArticle(p);
    p.Libelle = nom;
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(45900);
    p.DateFin = TDateTime(46000);
    return Racine->XiPeriodeNotation()->Creer(p);
  }
  // Creates the assignment directly in the base, bypassing the recorder. Its kind is Ecrit, unlike
  // one made through the web service, which takes the service's default, Oral.
  uint32_t Devoir(uint32_t service, TDateTime date, uint16_t bareme = 0x1400) {
    TypeDevoir d;
    Racine->XiDevoir()->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    d.NumeroGenreNotation = Ecrit;
    d.DateDevoir = date;
    d.DatePublication = date;
    d.Coefficient = 0x0100;
    d.Bareme = bareme;
    return Racine->XiDevoir()->Creer(d);
  }
  // Takes the mark in its stored 16-bit form, either a number such as 0x0C32 for 12.50 or a
  // special code, and applies no check on locking or membership.
  uint32_t Note(uint32_t devoir, uint32_t eleve, uint16_t note) {
    TypeNoteDEleve n;
    n.NumeroDevoir = devoir;
    n.NumeroEleve = eleve;
    n.Note = note;
    return Racine->XiNoteDEleve()->Creer(n);
  }
  // The period closed for the class of the service's resource.
  void Cloturer(uint32_t devoir, uint32_t periode) {
    TypeRelationRessourcePeriodeNotation r;
    Racine->XiRelationRessourcePeriodeNotation()->InitialiserArticle(r);
    r.NumeroRessource = L1;
    r.NumeroPeriodeNotation = periode;
    r.NumeroCalendrierNotation = Racine->XiPeriodeNotation()->Donnees(periode)->NumeroCalendrierNotation;
    r.EstCloture = true;
    Racine->XiRelationRessourcePeriodeNotation()->Creer(r);
    // Closing the period for L1 is not enough to reach the assignment: this second record attaches
    // the assignment to that period for the same class. Call it at most once per assignment and
    // period, as it creates both links without looking for existing ones.
    TypeRelationDevoirRessourcePeriodeNotation l;
    l.NumeroDevoir = devoir;
    l.NumeroRessource = L1;
    l.NumeroPeriodeNotation = periode;
    l.NumeroCalendrierNotation = r.NumeroCalendrierNotation;
    Racine->XiRelationDevoirRessourcePeriodeNotation()->Creer(l);
  }
  // The number must exist, as the result is dereferenced unchecked. That is why the creation test
  // asserts a non-zero number before calling it.
  const TypeDevoir& Lu(uint32_t devoir) { return *Racine->XiDevoir()->Donnees(devoir); }
  // A record has two identifiers: the number used inside the model and the ident that web service
  // keys carry. Expected keys must go through this conversion; NumeroDeIdent is the way back.
  uint32_t Ident(TXiClientServeur_& table, uint32_t numero) { return table.IdentDeNumero(numero); }
  TKcSvcWCleDevoir CleD(uint32_t n) { return TKcSvcWCleDevoir(Ident(*Racine->XiDevoir(), n)); }
  TKcSvcWCleEtudiant CleE(uint32_t n) { return TKcSvcWCleEtudiant(Ident(*Racine->XiEleve(), n)); }
  TKcSvcWClePromotion CleP(uint32_t n) { return TKcSvcWClePromotion(Ident(*Racine->XiRessource(), n)); }
  // Promotions and TD/options live in the same resource table, so only the key's type tells them
  // apart, and the caller must choose the helper that fits the resource's kind.
  TKcSvcWCleTDOption CleT(uint32_t n) { return TKcSvcWCleTDOption(Ident(*Racine->XiRessource(), n)); }
  TKcSvcWCleServiceNotation CleS(uint32_t n) {
    return TKcSvcWCleServiceNotation(Ident(*Racine->XiServiceNotation(), n));
  }
  TKcSvcWClePeriodeNotation ClePN(uint32_t n) {
    return TKcSvcWClePeriodeNotation(Ident(*Racine->XiPeriodeNotation(), n));
  }
  TKcSvcWClePeriodeHorsCalendrier ClePHC(uint32_t n) {
    return TKcSvcWClePeriodeHorsCalendrier(Ident(*Racine->XiPeriodeNotation(), n));
  }
  std::string K(auto cle) { return std::to_string(U(cle)); }
  // Lists the assignment calls first, then the mark calls. Order holds within one service, but the
  // result says nothing about how calls to the two services were interleaved.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const std::string& op : Devoirs->Appels) v.push_back("Devoir." + op);
    for (const std::string& op : Notes->Appels) v.push_back("NoteDEleve." + op);
    return v;
  }
  // Clears the logs only. Refusals in Refusees and changes made to the base stay in force, so a
  // test can prepare a state, call this, and then check just the next operation.
  void OublierAppels() {
    Devoirs->Appels.clear();
    Notes->Appels.clear();
    Valeurs.clear();
  }
  // The message of the exception `f` raises; empty when none.
  template <class F>
  static std::string Message(F&& f) {
    return essai_traitements::MessageLeve(std::forward<F>(f));
  }

  TServiceEnregistreur *Devoirs = nullptr, *Notes = nullptr;
  std::set<std::string> Refusees;
  std::vector<uint16_t> Valeurs;  // the marks ModifierValeur received
  uint32_t Ecrit = 0, Oral = 0, Matiere = 0, L1 = 0, TD1 = 0, Service = 0, AutreService = 0, Zoe = 0, Marc = 0, Calendrier = 0, S1 = 0,
           HC = 0, D = 0;
};

template <class N>
double V(N n) {
  return static_cast<double>(n);
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation, service and attributes

TEST_F(TNotationDevoirsSvcW, CreerDevoirAvecLesValeursParDefaut) {
  // Must be alive before CreerDevoir is called, since both dates of the new assignment are taken
  // from the clock.
  THorlogeFixe horloge(kMaintenant);
  TSvcWNotation s;
  const TKcSvcWCleDevoir cle = s.CreerDevoir(CleS(Service));
  const uint32_t n = Racine->XiDevoir()->NumeroDeIdent(U(cle));
  ASSERT_NE(n, 0u);
  const TypeDevoir& d = Lu(n);
  EXPECT_EQ(d.NumeroServiceNotation, Service);
  EXPECT_EQ(d.DateDevoir, kMaintenant);
  EXPECT_EQ(d.DatePublication, kMaintenant);
  EXPECT_EQ(d.Coefficient, 0x0100);
  EXPECT_EQ(d.Bareme, 0x1400);  // the base's scale of 20
  EXPECT_FALSE(d.Verrouille || d.Facultatif || d.Bonus || d.RamenerSur20);
  // Ecrit was created and linked first, so finding Oral shows that the default flag is followed
  // and not the order of the kinds.
  EXPECT_EQ(d.NumeroGenreNotation, Oral);  // the service's default kind
  EXPECT_EQ(s.DateDuDevoir(cle).Valeur, kAujourdhui);
  EXPECT_DOUBLE_EQ(V(s.CoefficientDuDevoir(cle)), 1.0);
  EXPECT_DOUBLE_EQ(V(s.BaremeDuDevoir(cle)), 20.0);
  // The date received is the day at 00:00: the stored time of day differs,
  // so the service is called even for today.
  OublierAppels();
  s.ModifierDateDuDevoir(cle, TDateSoap{kAujourdhui});
  EXPECT_EQ(Appels(), std::vector<std::string>{"Devoir.ModifierDate"});
  EXPECT_EQ(Lu(n).DateDevoir, kAujourdhui);
  // The stored date is now exactly midnight, equal to the one received, so the same request no
  // longer causes a call.
  OublierAppels();
  s.ModifierDateDuDevoir(cle, TDateSoap{kAujourdhui});
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TNotationDevoirsSvcW, CreerDevoirRefuseDonneLeMessageDeCreation) {
  const std::string attendu = "Impossible de créer un devoir avec la clé de service de notation \"4242\"." +
                              std::string(kRejet);
  TSvcWNotation s;
  // Creation treats an unknown service key like a refusal by the server, with the same message and
  // tail, yet no call is made. Other operations report such a key as not valid.
  EXPECT_EQ(Message([&] { s.CreerDevoir(TKcSvcWCleServiceNotation(4242)); }), attendu);
  EXPECT_TRUE(Appels().empty());
  Refusees.insert("CreerSimple");
  EXPECT_EQ(Message([&] { s.CreerDevoir(CleS(Service)); }),
            "Impossible de créer un devoir avec la clé de service de notation \"" + K(CleS(Service)) + "\"." + kRejet);
}

TEST_F(TNotationDevoirsSvcW, ServiceEtAttributsLusEtModifies) {
  TSvcWNotation s;
  const TKcSvcWCleDevoir d = CleD(D);
  EXPECT_EQ(U(s.ServiceNotationDuDevoir(d)), U(CleS(Service)));
  // Setting the value already stored is not sent to the server. The same rule is checked further
  // down for the comment, the lock and the scaling flag.
  s.ModifierServiceNotationDuDevoir(d, CleS(Service));
  EXPECT_TRUE(Appels().empty());
  s.ModifierServiceNotationDuDevoir(d, CleS(AutreService));
  EXPECT_EQ(Lu(D).NumeroServiceNotation, AutreService);
  s.ModifierCommentaireDuDevoir(d, "Contrôle");
  // A key given twice yields two entries: results follow the array received, without merging
  // duplicates.
  EXPECT_EQ(s.CommentairesTableauDeDevoirs({d, d}), (TKcSvcWTableauChaines{"Contrôle", "Contrôle"}));
  s.VerrouillerDevoir(d, true);
  EXPECT_TRUE(s.DevoirEstVerrouille(d));
  s.ModifierRamenerSurDuDevoir(d, true);
  EXPECT_TRUE(s.RamenerSurDuDevoir(d));
  OublierAppels();
  s.ModifierCommentaireDuDevoir(d, "Contrôle");
  s.VerrouillerDevoir(d, true);
  s.ModifierRamenerSurDuDevoir(d, true);
  EXPECT_TRUE(Appels().empty());
  // A refusal rejects the operation with its own message.
  Refusees.insert("ModifierCommentaire");
  EXPECT_EQ(Message([&] { s.ModifierCommentaireDuDevoir(d, "Autre"); }),
            "Impossible de modifier le commentaire du devoir de clé " + K(d) + "." + kRejet);
  // Invalid keys: the composed message before any call.
  OublierAppels();
  // All the invalid keys are gathered into one message, in the plural here, and the valid one is
  // left out of it.
  EXPECT_EQ(Message([&] { s.DatesTableauDeDevoirs({d, TKcSvcWCleDevoir(777), TKcSvcWCleDevoir(778)}); }),
            "Les clés de devoirs 777 et 778 ne sont pas valides.");
  EXPECT_EQ(Message([&] { s.ModifierServiceNotationDuDevoir(d, TKcSvcWCleServiceNotation(999)); }),
            "La clé de service de notation 999 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TNotationDevoirsSvcW, CoefficientsEtBaremesEnFormeSeizeBits) {
  TSvcWNotation s;
  const TKcSvcWCleDevoir d = CleD(D);
  struct Cas {
    double recu;
    uint16_t stocke;
    double relu;
  };
  // Digits past the hundredths are cut, not rounded: 12.345 gives 12 * 256 + 34 = 3106, read back
  // as 12.34, and 12.999 stays at 12.99 instead of becoming 13. For the same reason 255.999 is
  // still accepted and stored as 255.99.
  for (const Cas& c : {Cas{2.5, 2 * 256 + 50, 2.5}, Cas{0, 0, 0}, Cas{12.345, 12 * 256 + 34, 12.34},
                       Cas{12.999, 12 * 256 + 99, 12.99}, Cas{255.99, 255 * 256 + 99, 255.99},
                       Cas{255.999, 255 * 256 + 99, 255.99}}) {
    s.ModifierCoefficientDuDevoir(d, TKcSvcWCoefficient(c.recu));
    EXPECT_EQ(Lu(D).Coefficient, c.stocke) << c.recu;
    EXPECT_DOUBLE_EQ(V(s.CoefficientDuDevoir(d)), c.relu) << c.recu;
    s.ModifierBaremeDuDevoir(d, TKcSvcWNote(c.recu));
    EXPECT_EQ(Lu(D).Bareme, c.stocke) << c.recu;
    EXPECT_DOUBLE_EQ(V(s.BaremeDuDevoir(d)), c.relu) << c.recu;
  }
  // Outside 0 to 255.99, or not finite: refused before any call, nothing
  // changed (256 used to be stored as 0, 300 as 44).
  s.ModifierCoefficientDuDevoir(d, TKcSvcWCoefficient(2.5));
  s.ModifierBaremeDuDevoir(d, TKcSvcWNote(20));
  OublierAppels();
  // The limits are checked on the value received, before it is cut: -0.01 is refused and does not
  // become 0. The expected messages end without the server's tail, as the request never got that
  // far.
  for (double x : {256.0, 300.0, 1000.5, -1.0, -0.01, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(Message([&] { s.ModifierCoefficientDuDevoir(d, TKcSvcWCoefficient(x)); }),
              "Impossible de modifier le coefficient du devoir de clé " + K(d) + ".")
        << x;
    EXPECT_EQ(Message([&] { s.ModifierBaremeDuDevoir(d, TKcSvcWNote(x)); }),
              "Impossible de modifier le barème du devoir de clé " + K(d) + ".")
        << x;
  }
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Lu(D).Coefficient, 2 * 256 + 50);
  EXPECT_EQ(Lu(D).Bareme, 0x1400);
}

TEST_F(TNotationDevoirsSvcW, EtatFacultatif) {
  TSvcWNotation s;
  const TKcSvcWCleDevoir d = CleD(D);
  s.RendreDevoirNonFacultatif(d);  // not optional already
  EXPECT_TRUE(Appels().empty());
  s.RendreDevoirFacultatifCommeNote(d);
  // The two readings exclude each other: once the assignment is a bonus, it no longer reads as
  // optional as a mark.
  EXPECT_TRUE(s.DevoirEstFacultatifCommeNote(d));
  EXPECT_FALSE(s.DevoirEstFacultatifCommeBonus(d));
  s.RendreDevoirFacultatifCommeBonus(d);
  EXPECT_FALSE(s.DevoirEstFacultatifCommeNote(d));
  EXPECT_TRUE(s.DevoirEstFacultatifCommeBonus(d));
  OublierAppels();
  s.RendreDevoirFacultatifCommeBonus(d);
  EXPECT_TRUE(Appels().empty());
  // The assignment is still a bonus at this point, so making it non-optional is a real change that
  // reaches the service and can be refused.
  Refusees.insert("ModifierFacultatif");
  EXPECT_EQ(Message([&] { s.RendreDevoirNonFacultatif(d); }),
            "Impossible de rendre non facultatif le devoir de clé " + K(d) + "." + kRejet);
}

// ---------------------------------------------------------------------------
// Periods per promotion or TD/option

TEST_F(TNotationDevoirsSvcW, PeriodesDuDevoirParRessource) {
  TSvcWNotation s;
  const TKcSvcWCleDevoir d = CleD(D);
  s.AjouterPeriodeNotationDuDevoirPourLaPromotion(d, CleP(L1), ClePN(S1));
  s.AjouterPeriodeHorsCalendrierDuDevoirPourLaPromotion(d, CleP(L1), ClePHC(HC));
  // Both periods are attached to the same assignment and class, and each reading returns only its
  // own sort. The TD/option sees neither, because periods are attached per resource.
  EXPECT_EQ(s.PeriodesNotationDuDevoirPourLaPromotion(d, CleP(L1)), TKcSvcWTableauClesPeriodesNotation{ClePN(S1)});
  EXPECT_EQ(s.PeriodesHorsCalendrierDuDevoirPourLaPromotion(d, CleP(L1)),
            TKcSvcWTableauClesPeriodesHorsCalendrier{ClePHC(HC)});
  EXPECT_TRUE(s.PeriodesNotationDuDevoirPourLeTDOption(d, CleT(TD1)).empty());
  // Already there, or already absent: nothing called.
  OublierAppels();
  s.AjouterPeriodeNotationDuDevoirPourLaPromotion(d, CleP(L1), ClePN(S1));
  // The period is attached for L1 but not for TD1, so there is nothing to remove and L1's link is
  // left alone.
  s.EnleverPeriodeHorsCalendrierDuDevoirPourLeTDOption(d, CleT(TD1), ClePHC(HC));
  EXPECT_TRUE(Appels().empty());
  s.EnleverPeriodeNotationDuDevoirPourLaPromotion(d, CleP(L1), ClePN(S1));
  EXPECT_TRUE(s.PeriodesNotationDuDevoirPourLaPromotion(d, CleP(L1)).empty());
  // The resource key is converted first.
  EXPECT_EQ(Message([&] {
              // Both the assignment key and the promotion key are invalid here; only the promotion
              // is reported, which fixes the order of conversion.
              s.AjouterPeriodeNotationDuDevoirPourLaPromotion(TKcSvcWCleDevoir(888), TKcSvcWClePromotion(999),
                                                              ClePN(S1));
            }),
            "La clé de promotion 999 n'est pas valide.");
  Refusees.insert("AjouterPeriode");
  EXPECT_EQ(Message([&] { s.AjouterPeriodeHorsCalendrierDuDevoirPourLeTDOption(d, CleT(TD1), ClePHC(HC)); }),
            "Impossible d'ajouter la période hors calendrier de clé \"" + K(ClePHC(HC)) + "\" au devoir de clé \"" +
                K(d) + "\" pour le TD/option de clé \"" + K(CleT(TD1)) + "\"." + kRejet);
}

// ---------------------------------------------------------------------------
// Marks on the wire and students' marks

TEST_F(TNotationDevoirsSvcW, ValeursSpecialesEtNotesEnvoyees) {
  TSvcWNotation s;
  EXPECT_EQ(V(s.PasEncoreNote()), 65534);
  EXPECT_EQ(V(s.Absent()), 65533);
  EXPECT_EQ(V(s.Dispense()), 65532);
  EXPECT_EQ(V(s.NonNote()), 65531);
  EXPECT_EQ(V(s.Inapte()), 65530);
  EXPECT_EQ(V(s.NonRendu()), 65529);
  // Out: a numeric mark as its value, a code as its unsigned 16-bit value.
  const uint32_t autre = Eleve("Autre");
  struct Cas {
    uint16_t note;
    double envoye;
  };
  // In a numeric mark the top bit is the sign, the next seven the whole part and the low byte the
  // hundredths: 0x0C32 is 12 and 50, so 12.5; 0x8032 is -0.5; 0x7F63 is 127.99, the largest. The
  // special codes go out as their unsigned value instead.
  for (const Cas& c : {Cas{0x0C32, 12.5}, Cas{0x8032, -0.5}, Cas{0x7F63, 127.99}, Cas{kc::Absent, 65533},
                       Cas{kc::NoteIndefinie, 65535}, Cas{kc::NonRendu, 65529}}) {
    const uint32_t fiche = Note(D, autre, c.note);
    EXPECT_DOUBLE_EQ(V(s.NoteDuDevoirDeLEtudiant(CleD(D), CleE(autre))), c.envoye) << c.note;
    // Removes the record so that each case starts with no mark for this student on this
    // assignment.
    Racine->XiNoteDEleve()->Supprimer(fiche);
  }
  // No record: no mark yet.
  EXPECT_EQ(V(s.NoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe))), 65534);
}

TEST_F(TNotationDevoirsSvcW, NotesRecuesEnFormeSeizeBits) {
  TSvcWNotation s;
  struct Cas {
    double recu;
    uint16_t envoye;
  };
  // Codes are accepted in unsigned or signed form: -3 is 65536 - 3 = 65533, Absent. Decimals of a
  // code are dropped, so 65532.7 is Dispense, whereas -0.5 is an ordinary negative mark. The
  // second case repeats the code already stored and is still sent: unlike the assignment's
  // attributes, an equal mark is not skipped.
  for (const Cas& c : {Cas{65533, kc::Absent}, Cas{-3, kc::Absent}, Cas{12.345, 12 * 256 + 34}, Cas{-0.5, 0x8032},
                       Cas{12.999, 12 * 256 + 99}, Cas{127.99, 127 * 256 + 99}, Cas{65529, kc::NonRendu},
                       Cas{65535, kc::NoteIndefinie}, Cas{65532.7, kc::Dispense}, Cas{0, 0}}) {
    OublierAppels();
    s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(c.recu));
    EXPECT_EQ(Valeurs, std::vector<uint16_t>{c.envoye}) << c.recu;
  }
  EXPECT_DOUBLE_EQ(V(s.NoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe))), 0);
  s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(-0.5));
  EXPECT_DOUBLE_EQ(V(s.NoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe))), -0.5);
  // -2.5 and 65534: no mark yet, the record is deleted.
  s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(-2.5));
  EXPECT_EQ(Racine->XiNoteDEleve()->GetNumeroNoteDEleve(D, Zoe), 0u);
  OublierAppels();
  s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(65534));
  // The previous step left no record, so one is created before the value is applied, and is then
  // deleted because the value means no mark yet.
  EXPECT_EQ(Appels(), (std::vector<std::string>{"NoteDEleve.Creer", "NoteDEleve.Supprimer"}));
  EXPECT_EQ(Racine->XiNoteDEleve()->GetNumeroNoteDEleve(D, Zoe), 0u);
}

TEST_F(TNotationDevoirsSvcW, NoteHorsFormeRefuseeAvantToutAppel) {
  TSvcWNotation s;
  const std::string attendu = "Impossible de modifier la note du devoir de clé " + K(CleD(D)) +
                              " pour l'étudiant de clé " + K(CleE(Zoe)) + ".";
  // 130 ran into the sign bit (sent as -2); NaN and infinities were sent.
  for (double x : {130.0, 128.0, -130.0, 65528.0, 1e12, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(Message([&] { s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(x)); }), attendu)
        << x;
  }
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Racine->XiNoteDEleve()->GetNumeroNoteDEleve(D, Zoe), 0u);
}

TEST_F(TNotationDevoirsSvcW, NoteNonModifiableSignalee) {
  TSvcWNotation s;
  const std::string pourZoe = "Impossible de modifier la note du devoir de clé " + K(CleD(D)) +
                              " pour l'étudiant de clé " + K(CleE(Zoe)) + "." + kRejet;
  const uint32_t fiche = Note(D, Zoe, 0x0A00);
  // Locked: refused, nothing changed (it used to return as if set).
  ChangerDevoir(D, [](TypeDevoir& d) { d.Verrouille = true; });
  EXPECT_EQ(Message([&] { s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(15)); }), pourZoe);
  ChangerDevoir(D, [](TypeDevoir& d) { d.Verrouille = false; });
  // A student the assignment does not concern.
  EXPECT_EQ(Message([&] { s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Marc), TKcSvcWNote(15)); }),
            "Impossible de modifier la note du devoir de clé " + K(CleD(D)) + " pour l'étudiant de clé " +
                K(CleE(Marc)) + "." + kRejet);
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Racine->XiNoteDEleve()->GetNumeroNoteDEleve(D, Marc), 0u);
  // A mark record that could not be made.
  Racine->XiNoteDEleve()->Supprimer(fiche);
  Refusees.insert("Creer");
  EXPECT_EQ(Message([&] { s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(15)); }), pourZoe);
  EXPECT_EQ(Appels(), std::vector<std::string>{"NoteDEleve.Creer"});
  Refusees.clear();
  // A refused value, and a closed period.
  Refusees.insert("ModifierValeur");
  EXPECT_EQ(Message([&] { s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(15)); }), pourZoe);
  Refusees.clear();
  // Placed last because nothing here reopens a period, and every later change to Zoe's mark on D
  // would be refused.
  Cloturer(D, S1);
  OublierAppels();
  EXPECT_EQ(Message([&] { s.ModifierNoteDuDevoirDeLEtudiant(CleD(D), CleE(Zoe), TKcSvcWNote(15)); }), pourZoe);
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TNotationDevoirsSvcW, LecturesDeNotesEnTableau) {
  TSvcWNotation s;
  Note(D, Zoe, 0x0C32);
  // Results keep the order and the duplicates of the array. Marc, whom the assignment does not
  // concern, reads as not yet marked and raises no error, although setting his mark is refused.
  EXPECT_EQ(s.NotesDuDevoirTableauDEtudiants(CleD(D), {CleE(Zoe), CleE(Marc), CleE(Zoe)}),
            (TKcSvcWTableauNotes{TKcSvcWNote(12.5), TKcSvcWNote(65534), TKcSvcWNote(12.5)}));
  // An empty array never converts the other key.
  EXPECT_TRUE(s.NotesDuDevoirTableauDEtudiants(TKcSvcWCleDevoir(999), {}).empty());
  EXPECT_TRUE(s.NotesTableauDeDevoirsDeLEtudiant({}, TKcSvcWCleEtudiant(999)).empty());
  EXPECT_EQ(Message([&] { s.NotesTableauDeDevoirsDeLEtudiant({CleD(D)}, TKcSvcWCleEtudiant(999)); }),
            "La clé d'étudiant 999 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Statistics

TEST_F(TNotationDevoirsSvcW, StatistiquesDesDevoirs) {
  TSvcWNotation s;
  const uint32_t pair = Devoir(Service, TDateTime(45911)), impair = Devoir(Service, TDateTime(45912)),
                 speciales = Devoir(Service, TDateTime(45913)), vide = Devoir(Service, TDateTime(45914));
  int compteur = 0;
  auto eleves = [&](uint32_t devoir, std::initializer_list<uint16_t> notes) {
    // Each mark goes to a newly created student, so no student has two marks for one assignment.
    // These students belong to no class, and their marks still count.
    for (uint16_t n : notes) Note(devoir, Eleve("E" + std::to_string(++compteur)), n);
  };
  eleves(pair, {8 * 256, 12 * 256, 14 * 256, 18 * 256});
  eleves(impair, {8 * 256, 12 * 256, 14 * 256, 18 * 256, 20 * 256});
  // Special codes are left out of the figures. With no numeric mark remaining, all four statistics
  // are 0, the same as for the assignment with no record at all, so 0 alone does not mean that
  // someone scored zero.
  eleves(speciales, {kc::Absent, kc::Dispense});
  const TKcSvcWTableauClesDevoirs tous{CleD(pair), CleD(impair), CleD(speciales), CleD(vide)};
  auto reels = [](const TKcSvcWTableauNotes& t) {
    std::vector<double> r;
    for (TKcSvcWNote n : t) r.push_back(V(n));
    return r;
  };
  // With an even count the median is the mean of the two middle marks, (12 + 14) / 2 = 13; with
  // five marks it is the third, 14. The means are 52 / 4 = 13 and 72 / 5 = 14.4.
  EXPECT_EQ(reels(s.MedianesTableauDeDevoirs(tous)), (std::vector<double>{13, 14, 0, 0}));
  EXPECT_EQ(reels(s.MoyennesTableauDeDevoirs(tous)), (std::vector<double>{13, 14.4, 0, 0}));
  EXPECT_EQ(reels(s.NotesMaxTableauDeDevoirs(tous)), (std::vector<double>{18, 20, 0, 0}));
  EXPECT_EQ(reels(s.NotesMinTableauDeDevoirs(tous)), (std::vector<double>{8, 8, 0, 0}));
  EXPECT_DOUBLE_EQ(V(s.MedianeDuDevoir(CleD(pair))), 13);
  EXPECT_DOUBLE_EQ(V(s.MoyenneDuDevoir(CleD(speciales))), 0);
  // One invalid key rejects the whole array: the valid assignment beside it gets no partial
  // result.
  EXPECT_EQ(Message([&] { s.MoyennesTableauDeDevoirs({CleD(pair), TKcSvcWCleDevoir(999)}); }),
            "La clé de devoir 999 n'est pas valide.");
}

}  // namespace essai_notation_devoirs
