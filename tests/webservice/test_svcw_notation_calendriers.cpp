// The marking calendars and periods of the marking interface, called on the
// class over a published base whose calendar and period services record every
// call and apply it as the data server's broadcast would; some calls refused
// on demand. The period attributes are table-driven over both kinds of
// period.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/BaseXiKC.h"
#include "model/LiensNotation.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/services/PeriodeNotation_idl.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/SvcWNotation.h"

// Named so that the test units can be compiled together.
namespace essai_notation_calendriers {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// The text starts with a line break (CR LF) and ends the messages of refused operations. A test
// that adds it expects the whole refusal text; the messages on invalid keys, such as "La clé de
// calendrier de notation 9999 n'est pas valide.", are compared without it.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";

// The keys of the interface are distinct types, so a calendar key and a period key do not compare
// directly. The explicit cast brings them to plain numbers that the assertions and the expected
// messages can use.
template <class C>
uint32_t U(C cle) {
  return static_cast<uint32_t>(cle);
}

// The connected user: administers the data server number 1 when told.
struct TSessionCalendriers : TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
  uint32_t GetNumeroUtilisateur() override { return 0; }
  // Both conditions count: with Administrateur set to true the answer is still false for server 7.
  // The calendar owner test relies on this when it changes the current data server without
  // touching the flag.
  bool EstAdministrateurServeur(uint32_t serveur) override { return Administrateur && serveur == 1; }
  bool Administrateur = false;
};

// A test calls TSvcWNotation, which calls the two recording services; the behaviours set by
// Programmer write the change into the tables of Racine, and the test then checks both the
// recorded calls and the tables. The helpers that prepare data write to the tables directly, so
// they leave no trace in the recorded calls.
class TNotationCalendriersSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The order matters. The base fixture comes first because Racine and Inscrire are inherited from
  // it, and the two service pointers must be set before Programmer, which dereferences them. The
  // sample data is created last, straight in the tables, so a test starts with empty call lists.
  void SetUp() override {
    RacineAvecServices::SetUp();
    DefinirRacineSvcW(nullptr);
    Calendriers = &Inscrire<IServiceCalendrierNotation>();
    Periodes = &Inscrire<IServicePeriodeNotation>();
    Programmer();

    L1 = Promotion("L1");
    L2 = Promotion("L2");
    Semestres = Calendrier("Semestres");
    Trimestres = Calendrier("Trimestres");
    Vide = Calendrier("Vide");
    // Listed by start date, then name: S1 and S1bis start together.
    S2 = Periode("S2", Semestres, 46050);
    // The creation order S2, S1bis, S1 is deliberately not the listing order S1, S1bis, S2. A
    // reader that returned the periods as they were created would fail the ordering test.
    S1bis = Periode("S1bis", Semestres, 45900);
    S1 = Periode("S1", Semestres, 45900);
    T1 = Periode("T1", Trimestres, 45900);
    Rattrapage = Periode("Rattrapage", 0, 46100);
    Stage = Periode("Stage", 0, 46150);
  }
  // The session extension sits in a process-wide dictionary, so it is removed here or it would
  // stay visible to the next test. This runs for the tests that never called Session() too. The
  // base fixture is torn down last, the reverse of SetUp.
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    DefinirRacineSvcW(nullptr);
    RacineAvecServices::TearDown();
  }

  // The services apply what they are asked to the base unless the operation
  // is in Refusees (then they raise, as a refusal of the data server does);
  // AffecterCalendrierAuxRessources also refuses the calendars of
  // CalendriersRefuses.
  void Programmer() {
    // The lambda is captured by copy in the behaviours because it is a local of Programmer, which
    // has returned by the time they run. It reads Refusees at the moment of the call, so a test
    // can fill or clear the set at any point. Since it throws before any table is written, a
    // refused operation leaves the base as it was.
    auto refuser = [this](const std::string& op) {
      if (Refusees.count(op)) throw Exception("Refusé");
    };
    Calendriers->Comportements["Creer"] = [this, refuser](const TAppel& a) {
      refuser("Calendrier.Creer");
      TypeCalendrierNotation c;
      c.Libelle = a.Valeur<std::string>("ALibelle");
      // ANumeroCree is an output: Valeur gives a reference to the caller's argument, and assigning
      // it is how the number of the new record gets back to the class under test.
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiCalendrierNotation()->Creer(c);
    };
    Calendriers->Comportements["ModifierLibelle"] = [this, refuser](const TAppel& a) {
      refuser("Calendrier.ModifierLibelle");
      const uint32_t n = a.Valeur<uint32_t>("ANumeroCalendrierNotation");
      TypeCalendrierNotation c;
      // The whole record is read, one field is changed and the record is written back. Writing a
      // fresh record instead would reset its other fields, the owner for instance.
      Racine->XiCalendrierNotation()->LireArticleExistant(n, c);
      c.Libelle = a.Valeur<std::string>("ALibelle");
      Racine->XiCalendrierNotation()->Modifier(n, c);
    };
    Calendriers->Comportements["ModifierProprioCalendriers"] = [this, refuser](const TAppel& a) {
      refuser("Calendrier.ModifierProprioCalendriers");
      // The calendar's own owner and that of its periods.
      const uint32_t copie = a.Valeur<uint32_t>("ANumeroCopieUtilisateur");
      // Both levels must change. The interface reads a calendar's owner from its first period, so
      // updating the calendar record alone would leave ProprietaireCalendrierNotation with the old
      // name, and a repeated request would call the service again.
      for (uint32_t n : a.Tableau("ATableauCalendriersNotation")) {
        TypeCalendrierNotation c;
        Racine->XiCalendrierNotation()->LireArticleExistant(n, c);
        c.Proprietaire = copie;
        Racine->XiCalendrierNotation()->Modifier(n, c);
        for (uint32_t p : Racine->XiPeriodeNotation()->GetPeriodesDuCalendrier(n))
          ChangerPeriode(p, [&](TypePeriodeNotation& r) { r.Proprietaire = copie; });
      }
    };
    Periodes->Comportements["Creer"] = [this, refuser](const TAppel& a) {
      refuser("Periode.Creer");
      TypePeriodeNotation p;
      // The defaults are laid down first and the received values written over them. A calendar
      // number of 0 makes the period one outside calendar, which is how this single operation
      // serves both kinds of creation.
      Racine->XiPeriodeNotation()->InitialiserArticle(p);
      p.Libelle = a.Valeur<std::string>("ALibelle");
      p.NumeroCalendrierNotation = a.Valeur<uint32_t>("ANumeroCalendrierNotation");
      p.DateDebut = a.Valeur<TDateTime>("ADateDebut");
      p.DateFin = a.Valeur<TDateTime>("ADateFin");
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiPeriodeNotation()->Creer(p);
    };
    // Builds the behaviour of an operation that changes one field of one period: refuse if asked,
    // then read, change and write back. The operation name is kept as a pointer, so it must
    // outlive the fixture, as a string literal does; the changing function is copied into the
    // behaviour.
    auto une = [this, refuser](const char* op, auto&& changer) {
      Periodes->Comportements[op] = [this, refuser, op, changer](const TAppel& a) {
        refuser(std::string("Periode.") + op);
        ChangerPeriode(a.Valeur<uint32_t>("ANumeroPeriodeNotation"), [&](TypePeriodeNotation& p) { changer(a, p); });
      };
    };
    une("ModifierLibelle", [](const TAppel& a, TypePeriodeNotation& p) { p.Libelle = a.Valeur<std::string>("ALibelle"); });
    une("ModifierDateDebut", [](const TAppel& a, TypePeriodeNotation& p) { p.DateDebut = a.Valeur<TDateTime>("ADateDebut"); });
    une("ModifierDateFin", [](const TAppel& a, TypePeriodeNotation& p) { p.DateFin = a.Valeur<TDateTime>("ADateFin"); });
    une("ModifierAbreviation",
        [](const TAppel& a, TypePeriodeNotation& p) { p.Abrev = a.Valeur<std::string>("AAbreviation"); });
    // Colour is written apart from the four attributes above because its operation receives an
    // array of periods, where the others receive a single period number.
    Periodes->Comportements["ModifierCouleur"] = [this, refuser](const TAppel& a) {
      refuser("Periode.ModifierCouleur");
      for (uint32_t n : a.Tableau("ATableauPeriodesNotation"))
        ChangerPeriode(n, [&](TypePeriodeNotation& p) { p.Couleur = a.Valeur<TColor>("ACouleur"); });
    };
    Periodes->Comportements["ModifierProprioPeriodesHorsCalendrier"] = [this, refuser](const TAppel& a) {
      refuser("Periode.ModifierProprioPeriodesHorsCalendrier");
      for (uint32_t n : a.Tableau("ATableauPeriodesNotation"))
        ChangerPeriode(n, [&](TypePeriodeNotation& p) { p.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur"); });
    };
    Periodes->Comportements["AffecterCalendrierAuxRessources"] = [this, refuser](const TAppel& a) {
      refuser("Periode.AffecterCalendrierAuxRessources");
      const uint32_t calendrier = a.Valeur<uint32_t>("ANumeroCalendrierNotation");
      // The calendar is noted before the possible refusal, so refused attempts are listed too.
      // That is what lets a test see Trimestres tried, then Semestres put back.
      Affectations.push_back(calendrier);
      // Refusing by calendar number is finer than Refusees, which would refuse the operation
      // whatever the calendar. With Trimestres alone refused, the assignment that restores
      // Semestres can still succeed.
      if (CalendriersRefuses.count(calendrier)) throw Exception("Refusé");
      for (uint32_t r : a.Tableau("ANumerosRessources"))
        for (uint32_t p : Racine->XiPeriodeNotation()->GetPeriodesDuCalendrier(calendrier)) Lier(r, p);
    };
    Periodes->Comportements["EnleverCalendrierDesRessources"] = [this, refuser](const TAppel& a) {
      refuser("Periode.EnleverCalendrierDesRessources");
      // Periods whose calendar number is 0 are skipped, so a promotion linked to S1, S1bis, S2 and
      // Stage keeps Stage after its calendar is removed.
      for (uint32_t r : a.Tableau("ANumerosRessources"))
        for (uint32_t p : Liens().GetPeriodesDeRessource(r))
          if (Racine->XiPeriodeNotation()->GetNumeroCalendrierNotation(p) != 0) Delier(r, p);
    };
    Periodes->Comportements["AffecterPeriodesHorsCalendrierAuxRessources"] = [this, refuser](const TAppel& a) {
      refuser("Periode.AffecterPeriodesHorsCalendrierAuxRessources");
      for (uint32_t r : a.Tableau("ANumerosRessources"))
        for (uint32_t p : a.Tableau("ANumerosPeriodesNotation")) Lier(r, p);
    };
    Periodes->Comportements["EnleverPeriodesHorsCalendrierDesRessources"] = [this, refuser](const TAppel& a) {
      refuser("Periode.EnleverPeriodesHorsCalendrierDesRessources");
      for (uint32_t r : a.Tableau("ANumerosRessources"))
        for (uint32_t p : a.Tableau("ANumerosPeriodesNotation")) Delier(r, p);
    };
  }

  TXiRelationRessourcePeriodeNotation& Liens() { return *Racine->XiRelationRessourcePeriodeNotation(); }
  // Linking twice is harmless: GetRelation gives 0 when there is no link, and any other number
  // ends the function before a duplicate is created. The calendar number stored in the link is
  // taken from the period, hence 0 for Stage or Rattrapage.
  void Lier(uint32_t ressource, uint32_t periode) {
    if (Liens().GetRelation(ressource, periode)) return;
    TypeRelationRessourcePeriodeNotation r;
    Liens().InitialiserArticle(r);
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    r.NumeroCalendrierNotation = Racine->XiPeriodeNotation()->GetNumeroCalendrierNotation(periode);
    Liens().Creer(r);
  }
  // Does nothing when the resource and the period are not linked, so callers need not check first.
  void Delier(uint32_t ressource, uint32_t periode) {
    if (const uint32_t n = Liens().GetRelation(ressource, periode)) Liens().Supprimer(n);
  }
  // Removes the links to the periods outside calendar as well, unlike the behaviour of
  // EnleverCalendrierDesRessources. It serves to bring a promotion back to a blank state between
  // two cases.
  void EnleverCalendrier(uint32_t ressource) {
    for (uint32_t p : Liens().GetPeriodesDeRessource(ressource)) Delier(ressource, p);
  }
  // Following a calendar means being linked to its periods; nothing else is stored. Two things
  // come from this: a calendar without period, such as Vide, cannot be followed, and a calendar
  // followed earlier is not dropped by this call.
  void SuivreCalendrier(uint32_t ressource, uint32_t calendrier) {
    for (uint32_t p : Racine->XiPeriodeNotation()->GetPeriodesDuCalendrier(calendrier)) Lier(ressource, p);
  }
  // The number must be that of an existing period. The function receives a copy of the record, and
  // its changes reach the table only through the final Modifier, which writes the other fields
  // back unchanged.
  template <class F>
  void ChangerPeriode(uint32_t numero, F&& f) {
    TypePeriodeNotation p;
    Racine->XiPeriodeNotation()->LireArticleExistant(numero, p);
    f(p);
    Racine->XiPeriodeNotation()->Modifier(numero, p);
  }
  uint32_t Promotion(const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
    r.Nom = nom;
    r.Code = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Calendrier(const std::string& nom) {
    TypeCalendrierNotation c;
    c.Libelle = nom;
    return Racine->XiCalendrierNotation()->Creer(c);
  }
  // The end is 100 days after the start, so S1 runs from 45900 to 46000. The abbreviation is the
  // first two bytes of the name, "St" for "Stage". The colour 0x112233 is also the initial value
  // expected by the attribute table, so the two must be changed together.
  uint32_t Periode(const std::string& nom, uint32_t calendrier, double debut) {
    TypePeriodeNotation p;
    Racine->XiPeriodeNotation()->InitialiserArticle(p);
    p.Libelle = nom;
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(debut);
    p.DateFin = TDateTime(debut + 100);
    p.Couleur = 0x112233;
    p.Abrev = nom.substr(0, 2);
    return Racine->XiPeriodeNotation()->Creer(p);
  }
  uint32_t Copie(const std::string& nom, const std::string& prenom) {
    TypeCopieUtilisateur c;
    c.Nom = nom;
    c.Prenom = prenom;
    return Racine->XiCopieUtilisateur()->Creer(c);
  }
  // Publishes a session, not administrator at first, and returns the object itself so that the
  // test can switch Administrateur later. The local handle ends with this function: the reference
  // relies on the dictionary keeping the object, and must not be used after TearDown has removed
  // the extension.
  TSessionCalendriers& Session() {
    auto session = NouvelleInterface<IGestionUtilisateurConnecte, TSessionCalendriers>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID,
                                                       Intf<IInterface>(session.get()));
    return *static_cast<TSessionCalendriers*>(session.get());
  }
  const TypePeriodeNotation& Lue(uint32_t periode) { return *Racine->XiPeriodeNotation()->Donnees(periode); }
  // A record has two identifiers: its number in the table, which the fixture stores and the
  // services receive, and its ident, which the interface keys carry. The key helpers below go
  // through this conversion; building a key from a number directly would mix the two.
  uint32_t Ident(TXiClientServeur_& table, uint32_t numero) { return table.IdentDeNumero(numero); }
  TKcSvcWClePromotion CleP(uint32_t n) { return TKcSvcWClePromotion(Ident(*Racine->XiRessource(), n)); }
  TKcSvcWCleCalendrierNotation CleC(uint32_t n) {
    return TKcSvcWCleCalendrierNotation(Ident(*Racine->XiCalendrierNotation(), n));
  }
  TKcSvcWClePeriodeNotation ClePN(uint32_t n) {
    return TKcSvcWClePeriodeNotation(Ident(*Racine->XiPeriodeNotation(), n));
  }
  // Uses the same table and the same ident as ClePN; only the key type differs. Nothing here
  // checks that the period is outside a calendar, and some tests pass S1 this way on purpose.
  TKcSvcWClePeriodeHorsCalendrier ClePHC(uint32_t n) {
    return TKcSvcWClePeriodeHorsCalendrier(Ident(*Racine->XiPeriodeNotation(), n));
  }
  std::string K(auto cle) { return std::to_string(U(cle)); }
  // The calendar the promotion follows, as the relations give it.
  uint32_t CalendrierSuivi(uint32_t promotion) { return Liens().GetCalendrierNotationDeClasse(promotion); }
  // Calendar calls come first and period calls after them, whatever the real order between the two
  // services. The order within one service is kept, so a sequence such as removal then assignment
  // can be checked.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const std::string& op : Calendriers->Appels) v.push_back("Calendrier." + op);
    for (const std::string& op : Periodes->Appels) v.push_back("Periode." + op);
    return v;
  }
  // Clears what was recorded but not what is refused: Refusees and CalendriersRefuses keep their
  // content, and a test that wants the services to accept again must clear them itself.
  void OublierAppels() {
    Calendriers->Appels.clear();
    Periodes->Appels.clear();
    Affectations.clear();
  }
  // The message of the exception `f` raises; empty when none.
  template <class F>
  static std::string Message(F&& f) {
    return essai_traitements::MessageLeve(std::forward<F>(f));
  }


 public:
  // These members are public because the case tables of the tests read them through a reference to
  // the fixture. A test is a class derived from the fixture, and C++ does not let it reach
  // protected members through a reference to its base.
  TServiceEnregistreur *Calendriers = nullptr, *Periodes = nullptr;
  std::set<std::string> Refusees;
  std::set<uint32_t> CalendriersRefuses;
  std::vector<uint32_t> Affectations;  // the calendars AffecterCalendrierAuxRessources received
  uint32_t L1 = 0, L2 = 0, Semestres = 0, Trimestres = 0, Vide = 0, S1 = 0, S1bis = 0, S2 = 0, T1 = 0,
           Rattrapage = 0, Stage = 0;
};

// Order and length are kept, so comparing the result with a list of numbers checks the sequence of
// the keys and not just their presence.
template <class T>
std::vector<uint32_t> Nombres(const std::vector<T>& cles) {
  std::vector<uint32_t> v;
  for (const T& c : cles) v.push_back(U(c));
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creations

TEST_F(TNotationCalendriersSvcW, CreationsCallTheServicesAndAnswerTheNewKeys) {
  TSvcWNotation s;
  const TKcSvcWCleCalendrierNotation c = s.CreerCalendrierNotation("Annuel");
  // Goes back from the key to the table number. 0 means that the ident is unknown, so the
  // assertion on the next line must stop the test before the record is dereferenced.
  const uint32_t nc = Racine->XiCalendrierNotation()->NumeroDeIdent(U(c));
  ASSERT_NE(nc, 0u);
  EXPECT_EQ(Racine->XiCalendrierNotation()->Donnees(nc)->Libelle, "Annuel");

  // Dates received are days at 00:00.
  const TKcSvcWClePeriodeNotation p =
      s.CreerPeriodePourCalendrierNotation(c, "Année", TDateSoap{TDateTime(45900.6)}, TDateSoap{TDateTime(46200.2)});
  const uint32_t np = Racine->XiPeriodeNotation()->NumeroDeIdent(U(p));
  ASSERT_NE(np, 0u);
  EXPECT_EQ(Lue(np).NumeroCalendrierNotation, nc);
  // The time is cut off, not rounded: 45900.6 gives 45900, where rounding would give 45901.
  EXPECT_EQ(Lue(np).DateDebut, TDateTime(45900));
  EXPECT_EQ(Lue(np).DateFin, TDateTime(46200));

  const TKcSvcWClePeriodeHorsCalendrier h = s.CreerPeriodeHorsCalendrier("Oral");
  const uint32_t nh = Racine->XiPeriodeNotation()->NumeroDeIdent(U(h));
  ASSERT_NE(nh, 0u);
  EXPECT_EQ(Lue(nh).NumeroCalendrierNotation, 0u);
  // Such a period is created from its name alone, so both dates are expected to be the default
  // TDateTime.
  EXPECT_EQ(Lue(nh).DateDebut, TDateTime());
  EXPECT_EQ(Lue(nh).DateFin, TDateTime());
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Calendrier.Creer", "Periode.Creer", "Periode.Creer"}));
}

TEST_F(TNotationCalendriersSvcW, EveryCreationFailureGivesTheCreationMessage) {
  TSvcWNotation s;
  const TDateSoap jour{TDateTime(45900)};
  // A calendar key that designates nothing: the creation message, no call.
  EXPECT_EQ(Message([&] { s.CreerPeriodePourCalendrierNotation(TKcSvcWCleCalendrierNotation(9999), "P", jour, jour); }),
            std::string("Impossible de créer une période de notation de nom \"P\" pour le calendrier de clé \"9999\".") +
                kRejet);
  // The message above ends like a refusal by the server although no service was reached. The empty
  // list is what tells the two situations apart.
  EXPECT_TRUE(Appels().empty());
  Refusees = {"Calendrier.Creer", "Periode.Creer"};
  EXPECT_EQ(Message([&] { s.CreerCalendrierNotation("Annuel"); }),
            std::string("Impossible de créer un calendrier de notation de nom \"Annuel\".") + kRejet);
  // The key is valid this time, so the failure comes from the service itself, and the message
  // quotes the ident carried by the key, not the table number.
  EXPECT_EQ(Message([&] { s.CreerPeriodePourCalendrierNotation(CleC(Semestres), "S3", jour, jour); }),
            "Impossible de créer une période de notation de nom \"S3\" pour le calendrier de clé \"" +
                K(CleC(Semestres)) + "\"." + kRejet);
  EXPECT_EQ(Message([&] { s.CreerPeriodeHorsCalendrier("Oral"); }),
            std::string("Impossible de créer une période hors calendrier de nom \"Oral\".") + kRejet);
}

// ---------------------------------------------------------------------------
// Calendars

TEST_F(TNotationCalendriersSvcW, CalendarNamesAndPeriodsInDateThenNameOrder) {
  TSvcWNotation s;
  // The keys are given in the reverse of the creation order, to show that the names follow the
  // order of the request.
  EXPECT_EQ(s.NomsTableauDeCalendriersNotation({CleC(Trimestres), CleC(Semestres)}),
            (TKcSvcWTableauChaines{"Trimestres", "Semestres"}));
  EXPECT_EQ(Nombres(s.PeriodesNotationDeCalendrierNotation(CleC(Semestres))),
            (std::vector<uint32_t>{U(ClePN(S1)), U(ClePN(S1bis)), U(ClePN(S2))}));
  EXPECT_TRUE(s.PeriodesNotationDeCalendrierNotation(CleC(Vide)).empty());
  EXPECT_EQ(Message([&] { s.NomDuCalendrierNotation(TKcSvcWCleCalendrierNotation(9999)); }),
            "La clé de calendrier de notation 9999 n'est pas valide.");

  // The same name calls nothing, even when the service would refuse.
  Refusees = {"Calendrier.ModifierLibelle"};
  // Two checks in one: if the setter called the service, the refusal would raise an exception here
  // and the call would also appear in the list tested next.
  s.ModifierNomDuCalendrierNotation(CleC(Semestres), "Semestres");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Message([&] { s.ModifierNomDuCalendrierNotation(CleC(Semestres), "Semestriel"); }),
            "Impossible de modifier le nom du calendrier de notation de clé " + K(CleC(Semestres)) + "." + kRejet);
  Refusees.clear();
  s.ModifierNomDuCalendrierNotation(CleC(Semestres), "Semestriel");
  EXPECT_EQ(s.NomDuCalendrierNotation(CleC(Semestres)), "Semestriel");
}

TEST_F(TNotationCalendriersSvcW, TheOwnerOfACalendarIsThatOfItsFirstPeriod) {
  TSvcWNotation s;
  const uint32_t durand = Copie("Durand", "Paul");
  // Only S1 receives the owner. It comes first because it starts at 45900 with S1bis and precedes
  // it by name, so the answer "Durand Paul" shows that the name order settles the tie. Vide gives
  // an empty text because it has no period.
  ChangerPeriode(S1, [&](TypePeriodeNotation& p) { p.Proprietaire = durand; });
  EXPECT_EQ(s.ProprietairesTableauDeCalendriersNotation({CleC(Vide), CleC(Semestres), CleC(Trimestres)}),
            (TKcSvcWTableauChaines{"", "Durand Paul", ""}));
  EXPECT_EQ(s.ProprietaireCalendrierNotation(CleC(Semestres)), "Durand Paul");
}

TEST_F(TNotationCalendriersSvcW, CalendarOwnerChangedOnlyByAnAdministrator) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  TSessionCalendriers& session = Session();
  TSvcWNotation s;
  const uint32_t durand = Copie("Durand", "Paul");
  const std::string nonAdmin =
      std::string("Impossible de modifier le propriétaire du calendrier de notation : Opération autorisée "
                  "seulement pour un administrateur") +
      kRejet;
  // Refused before the user is looked for.
  EXPECT_EQ(Message([&] { s.ModifierProprietaireCalendrierNotation(CleC(Semestres), "Inconnu", "X"); }), nonAdmin);
  // From here the administrator check passes, and the same request gets as far as the search for
  // the user, which fails with its own message and still calls no service.
  session.Administrateur = true;
  EXPECT_EQ(Message([&] { s.ModifierProprietaireCalendrierNotation(CleC(Semestres), "Inconnu", "X"); }),
            "L'utilisateur Inconnu X est inconnu.");
  EXPECT_TRUE(Appels().empty());
  s.ModifierProprietaireCalendrierNotation(CleC(Semestres), "Durand", "Paul");
  // The owner reached the period through the behaviour of ModifierProprioCalendriers. The next
  // request compares with this value and finds nothing to change.
  EXPECT_EQ(Lue(S1).Proprietaire, durand);
  // The first period has that owner now: nothing called, even when refused.
  Refusees = {"Calendrier.ModifierProprioCalendriers"};
  s.ModifierProprietaireCalendrierNotation(CleC(Semestres), "Durand", "Paul");
  // The single entry is the successful change made before the refusal was set; the repeated
  // request added none.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Calendrier.ModifierProprioCalendriers"});
  EXPECT_EQ(Message([&] { s.ModifierProprietaireCalendrierNotation(CleC(Trimestres), "Durand", "Paul"); }),
            "Impossible de modifier le propriétaire du calendrier de notation de clé " + K(CleC(Trimestres)) + "." +
                kRejet);
  // A calendar without period has no owner to compare with: the service is
  // called and changes the calendar's own owner.
  Refusees.clear();
  OublierAppels();
  s.ModifierProprietaireCalendrierNotation(CleC(Vide), "Durand", "Paul");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Calendrier.ModifierProprioCalendriers"});
  // The new owner is stored on the calendar, yet the reader on the next line still answers an
  // empty text, since it looks at the first period and Vide has none.
  EXPECT_EQ(Racine->XiCalendrierNotation()->Donnees(Vide)->Proprietaire, durand);
  EXPECT_EQ(s.ProprietaireCalendrierNotation(CleC(Vide)), "");
  // Another data server is not administered.
  SetIdentServeurDonneesCourant(7);
  // Administrateur is still true and Refusees is empty, so the current server, now 7, is the one
  // thing that can bring this message back.
  EXPECT_EQ(Message([&] { s.ModifierProprietaireCalendrierNotation(CleC(Trimestres), "Durand", "Paul"); }),
            nonAdmin);
}

TEST_F(TNotationCalendriersSvcW, PromotionsOfACalendarAndCalendarsOfPromotions) {
  TSvcWNotation s;
  SuivreCalendrier(L2, Semestres);
  EXPECT_EQ(Nombres(s.PromotionsDeCalendrierNotation(CleC(Semestres))), std::vector<uint32_t>{U(CleP(L2))});
  EXPECT_TRUE(s.PromotionsDeCalendrierNotation(CleC(Vide)).empty());
  // L1 follows nothing and gives key 0 at its own place. The result stays aligned with the
  // request: position 0 for L1, position 1 for L2.
  EXPECT_EQ(Nombres(s.CalendriersNotationTableauDePromotions({CleP(L1), CleP(L2)})),
            (std::vector<uint32_t>{0, U(CleC(Semestres))}));
  EXPECT_EQ(U(s.CalendrierNotationDePromotion(CleP(L2))), U(CleC(Semestres)));
  EXPECT_EQ(Nombres(s.CalendriersNotationTableauDePeriodesNotation({ClePN(T1), ClePN(S2)})),
            (std::vector<uint32_t>{U(CleC(Trimestres)), U(CleC(Semestres))}));
  // Rattrapage is stored with calendar number 0, and the answer is key 0, not an error. It also
  // shows that a period outside calendar is accepted under a marking period key.
  EXPECT_EQ(U(s.CalendrierNotationDePeriodeNotation(ClePN(Rattrapage))), 0u);
}

// ---------------------------------------------------------------------------
// The calendar a promotion follows

// L2 follows Semestres; each case gives it another calendar (or none).
TEST_F(TNotationCalendriersSvcW, ChangingTheCalendarOfAPromotion) {
  // The calendar numbers are known only once SetUp has run, so a case names its calendars through
  // functions of the fixture. A null Nouveau stands for the request to follow no calendar.
  struct TCas {
    const char* Nom;
    std::function<uint32_t(TNotationCalendriersSvcW&)> Nouveau;  // 0: key 0
    std::vector<std::string> Appels;
    std::function<uint32_t(TNotationCalendriersSvcW&)> Apres;  // the calendar followed after
  };
  // A change is a removal followed by an assignment, and each half is left out when useless. The
  // same calendar needs neither; no calendar, or one without period, needs the removal alone,
  // after which L2 follows 0; Trimestres needs both, in that order.
  const std::vector<TCas> cas = {
      {"aucun", [](auto&) { return 0u; }, {"Periode.EnleverCalendrierDesRessources"}, [](auto&) { return 0u; }},
      {"le même", [](auto& f) { return f.Semestres; }, {}, [](auto& f) { return f.Semestres; }},
      {"sans période", [](auto& f) { return f.Vide; }, {"Periode.EnleverCalendrierDesRessources"},
       [](auto&) { return 0u; }},
      {"un autre", [](auto& f) { return f.Trimestres; },
       {"Periode.EnleverCalendrierDesRessources", "Periode.AffecterCalendrierAuxRessources"},
       [](auto& f) { return f.Trimestres; }},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The cases share one fixture, so L2 is put back on Semestres each time: the case before may
    // have left it on nothing. The recorded calls are cleared too, or those of the earlier cases
    // would add up.
    EnleverCalendrier(L2);
    SuivreCalendrier(L2, Semestres);
    OublierAppels();
    TSvcWNotation s;
    const uint32_t nouveau = c.Nouveau(*this);
    // Key 0 is built directly, because CleC would look up the ident of a record number 0.
    s.ModifierCalendrierNotationDePromotion(CleP(L2), nouveau == 0 ? TKcSvcWCleCalendrierNotation(0) : CleC(nouveau));
    EXPECT_EQ(Appels(), c.Appels);
    EXPECT_EQ(CalendrierSuivi(L2), c.Apres(*this));
  }
}

// When the new calendar is refused after the old one was removed, the old one
// is assigned again before the refusal is raised: the promotion keeps it.
TEST_F(TNotationCalendriersSvcW, ARefusedCalendarLeavesThePromotionWithItsOldOne) {
  TSvcWNotation s;
  SuivreCalendrier(L2, Semestres);
  CalendriersRefuses = {Trimestres};
  EXPECT_EQ(Message([&] { s.ModifierCalendrierNotationDePromotion(CleP(L2), CleC(Trimestres)); }),
            "Impossible de modifier le calendrier de notation de la promotion de clé " + K(CleP(L2)) + "." + kRejet);
  // The first entry is the refused attempt, the second the restoration. Without the second, L2
  // would be left without calendar, since its links were already removed when Trimestres was
  // refused.
  EXPECT_EQ(Affectations, (std::vector<uint32_t>{Trimestres, Semestres}));
  EXPECT_EQ(CalendrierSuivi(L2), Semestres);
  // The three links are S1, S1bis and S2: the restoration brings back the whole calendar, not just
  // one of its periods.
  EXPECT_EQ(Liens().GetPeriodesDeRessource(L2).size(), 3u);

  // A promotion without calendar has nothing to get back.
  OublierAppels();
  EXPECT_EQ(Message([&] { s.ModifierCalendrierNotationDePromotion(CleP(L1), CleC(Trimestres)); }),
            "Impossible de modifier le calendrier de notation de la promotion de clé " + K(CleP(L1)) + "." + kRejet);
  // L1 had no calendar, so one attempt is expected, with no second entry for a restoration.
  EXPECT_EQ(Affectations, std::vector<uint32_t>{Trimestres});
  EXPECT_EQ(CalendrierSuivi(L1), 0u);

  // A refused removal: no assignment is tried.
  OublierAppels();
  Refusees = {"Periode.EnleverCalendrierDesRessources"};
  EXPECT_EQ(Message([&] { s.ModifierCalendrierNotationDePromotion(CleP(L2), CleC(Vide)); }),
            "Impossible de modifier le calendrier de notation de la promotion de clé " + K(CleP(L2)) + "." + kRejet);
  EXPECT_EQ(Appels(), std::vector<std::string>{"Periode.EnleverCalendrierDesRessources"});
  // The refusal is raised before any link is deleted, so L2 still has its periods and there is
  // nothing to restore.
  EXPECT_EQ(CalendrierSuivi(L2), Semestres);
}

TEST_F(TNotationCalendriersSvcW, InvalidKeysOfTheCalendarChangeRejectBeforeAnyCall) {
  TSvcWNotation s;
  EXPECT_EQ(Message([&] { s.ModifierCalendrierNotationDePromotion(CleP(L2), TKcSvcWCleCalendrierNotation(9999)); }),
            "La clé de calendrier de notation 9999 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Periods outside calendar of a promotion

TEST_F(TNotationCalendriersSvcW, PeriodsOutsideCalendarOfAPromotion) {
  TSvcWNotation s;
  SuivreCalendrier(L1, Semestres);
  Lier(L1, Stage);
  // The periods of its calendar are left out.
  EXPECT_EQ(Nombres(s.PeriodesHorsCalendrierDePromotion(CleP(L1))), std::vector<uint32_t>{U(ClePHC(Stage))});
  EXPECT_EQ(Nombres(s.PromotionsDePeriodeHorsCalendrier(ClePHC(Stage))), std::vector<uint32_t>{U(CleP(L1))});

  // Adding one already there, or removing one not there, calls nothing even
  // when the service would refuse; the periods of its calendar count as there.
  Refusees = {"Periode.AffecterPeriodesHorsCalendrierAuxRessources",
              "Periode.EnleverPeriodesHorsCalendrierDesRessources"};
  s.AjouterPeriodeHorsCalendrierALaPromotion(CleP(L1), ClePHC(Stage));
  // S1 is a period of a calendar passed under an outside-calendar key. L1 is already linked to it
  // through Semestres, so the request counts as done.
  s.AjouterPeriodeHorsCalendrierALaPromotion(CleP(L1), ClePHC(S1));
  s.EnleverPeriodeHorsCalendrierALaPromotion(CleP(L1), ClePHC(Rattrapage));
  EXPECT_TRUE(Appels().empty());
  // Rattrapage is not linked to L1, so this time the service is needed and its refusal shows. The
  // removal of Stage below is the mirror case.
  EXPECT_EQ(Message([&] { s.AjouterPeriodeHorsCalendrierALaPromotion(CleP(L1), ClePHC(Rattrapage)); }),
            "Impossible d'ajouter la période hors calendrier à la promotion de clé " + K(CleP(L1)) + "." + kRejet);
  EXPECT_EQ(Message([&] { s.EnleverPeriodeHorsCalendrierALaPromotion(CleP(L1), ClePHC(Stage)); }),
            "Impossible d'enlever la période hors calendrier à la promotion de clé " + K(CleP(L1)) + "." + kRejet);

  Refusees.clear();
  // Refused calls are recorded as well, so the two attempts above must be forgotten before the
  // successful ones are counted.
  OublierAppels();
  s.AjouterPeriodeHorsCalendrierALaPromotion(CleP(L1), ClePHC(Rattrapage));
  s.EnleverPeriodeHorsCalendrierALaPromotion(CleP(L1), ClePHC(Stage));
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Periode.AffecterPeriodesHorsCalendrierAuxRessources",
                                                "Periode.EnleverPeriodesHorsCalendrierDesRessources"}));
  EXPECT_EQ(Nombres(s.PeriodesHorsCalendrierDePromotion(CleP(L1))), std::vector<uint32_t>{U(ClePHC(Rattrapage))});
}

// ---------------------------------------------------------------------------
// The five attributes of periods, for both kinds

namespace {

// One kind of period seen through the interface: its keys as numbers.
struct TGenrePeriodeEssai {
  const char* Nom;
  // Selects both the key type used by the attribute functions and the calendar of the test period:
  // none when true, Semestres when false.
  bool HorsCalendrier;
  const char* Libelle;  // in the messages
};

// One attribute: its getter, array reader and setter for either kind, the
// stored value as text, the service operation and the message's words.
struct TAttributEssai {
  const char* Nom;
  const char* Operation;
  const char* DansMessage;
  // The flag is HorsCalendrier of the kind under test and the number is the ident of the period,
  // from which the function builds the key of the right type. LireTableau and Modifier take them
  // in the same way.
  std::function<std::string(TSvcWNotation&, bool, uint32_t)> Lire;
  std::function<std::vector<std::string>(TSvcWNotation&, bool, std::vector<uint32_t>)> LireTableau;
  std::function<void(TSvcWNotation&, bool, uint32_t, int)> Modifier;  // variant 0: as stored; 1: new
  // Reads the record and not the interface, so a setter and a getter that agreed on a wrong value
  // would still be caught.
  std::function<std::string(const TypePeriodeNotation&)> Stocke;
  // Initial must match what the test stores in its period and what variant 0 sends, or the
  // "unchanged" step would call the service. Nouveau must match variant 1 once converted, such as
  // 45010 for a date sent as 45010.3.
  std::string Initial, Nouveau;
};

// The text has six decimals, "45000.000000" for a plain day, so a leftover time of day would show:
// 45000.75 gives "45000.750000". An absent date gives "-", which no number can produce.
std::string Jour(const TDateSoap& d) { return d.Valeur ? std::to_string(d.Valeur->Valeur()) : "-"; }

template <class T>
std::vector<T> ClesDe(const std::vector<uint32_t>& idents) {
  std::vector<T> v;
  for (uint32_t i : idents) v.push_back(T(i));
  return v;
}

// Adding an attribute means adding one entry here; the test below runs it on both kinds. The
// functions return text whatever the type of the attribute, so that one set of comparisons fits
// them all.
std::vector<TAttributEssai> Attributs() {
  std::vector<TAttributEssai> a;
  a.push_back({"nom", "ModifierLibelle", "le nom",
               [](TSvcWNotation& s, bool hc, uint32_t c) {
                 return hc ? s.NomDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c))
                           : s.NomDePeriodeNotation(TKcSvcWClePeriodeNotation(c));
               },
               [](TSvcWNotation& s, bool hc, std::vector<uint32_t> c) {
                 return hc ? s.NomsTableauDePeriodesHorsCalendrier(ClesDe<TKcSvcWClePeriodeHorsCalendrier>(c))
                           : s.NomsTableauDePeriodesNotation(ClesDe<TKcSvcWClePeriodeNotation>(c));
               },
               [](TSvcWNotation& s, bool hc, uint32_t c, int v) {
                 const std::string nom = v == 0 ? "Bloc" : "Bloc B";
                 hc ? s.ModifierNomDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c), nom)
                    : s.ModifierNomDePeriodeNotation(TKcSvcWClePeriodeNotation(c), nom);
               },
               [](const TypePeriodeNotation& p) { return p.Libelle; }, "Bloc", "Bloc B"});
  a.push_back({"couleur", "ModifierCouleur", "la couleur",
               [](TSvcWNotation& s, bool hc, uint32_t c) {
                 // Colours are compared as signed numbers in decimal: 0x112233 reads "1122867",
                 // and the new value -5 must come back as "-5", not as a large unsigned number.
                 return std::to_string(hc ? int32_t(s.CouleurDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c)))
                                          : int32_t(s.CouleurDePeriodeNotation(TKcSvcWClePeriodeNotation(c))));
               },
               [](TSvcWNotation& s, bool hc, std::vector<uint32_t> c) {
                 const TKcSvcWTableauCouleurs t =
                     hc ? s.CouleursTableauDePeriodesHorsCalendrier(ClesDe<TKcSvcWClePeriodeHorsCalendrier>(c))
                        : s.CouleursTableauDePeriodesNotation(ClesDe<TKcSvcWClePeriodeNotation>(c));
                 std::vector<std::string> v;
                 for (TKcSvcWCouleur x : t) v.push_back(std::to_string(int32_t(x)));
                 return v;
               },
               [](TSvcWNotation& s, bool hc, uint32_t c, int v) {
                 const TKcSvcWCouleur couleur(v == 0 ? 0x112233 : -5);
                 hc ? s.ModifierCouleurDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c), couleur)
                    : s.ModifierCouleurDePeriodeNotation(TKcSvcWClePeriodeNotation(c), couleur);
               },
               [](const TypePeriodeNotation& p) { return std::to_string(p.Couleur); }, std::to_string(0x112233),
               "-5"});
  // Dates: a received date is its day at 00:00, whatever time it carries.
  a.push_back({"date de début", "ModifierDateDebut", "la date de début",
               [](TSvcWNotation& s, bool hc, uint32_t c) {
                 return Jour(hc ? s.DateDebutDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c))
                                : s.DateDebutDePeriodeNotation(TKcSvcWClePeriodeNotation(c)));
               },
               [](TSvcWNotation& s, bool hc, std::vector<uint32_t> c) {
                 const TKcSvcWTableauDates t =
                     hc ? s.DatesDebutTableauDePeriodesHorsCalendrier(ClesDe<TKcSvcWClePeriodeHorsCalendrier>(c))
                        : s.DatesDebutTableauDePeriodesNotation(ClesDe<TKcSvcWClePeriodeNotation>(c));
                 std::vector<std::string> v;
                 for (const TDateSoap& d : t) v.push_back(Jour(d));
                 return v;
               },
               [](TSvcWNotation& s, bool hc, uint32_t c, int v) {
                 // Variant 0 carries a time of day on purpose: 45000.75 becomes day 45000, equal
                 // to the stored date, so no call is expected. Variant 1 becomes 45010.
                 const TDateSoap d{TDateTime(v == 0 ? 45000.75 : 45010.3)};
                 hc ? s.ModifierDateDebutDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c), d)
                    : s.ModifierDateDebutDePeriodeNotation(TKcSvcWClePeriodeNotation(c), d);
               },
               [](const TypePeriodeNotation& p) { return std::to_string(p.DateDebut.Valeur()); },
               std::to_string(45000.0), std::to_string(45010.0)});
  a.push_back({"date de fin", "ModifierDateFin", "la date de fin",
               [](TSvcWNotation& s, bool hc, uint32_t c) {
                 return Jour(hc ? s.DateFinDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c))
                                : s.DateFinDePeriodeNotation(TKcSvcWClePeriodeNotation(c)));
               },
               [](TSvcWNotation& s, bool hc, std::vector<uint32_t> c) {
                 const TKcSvcWTableauDates t =
                     hc ? s.DatesFinTableauDePeriodesHorsCalendrier(ClesDe<TKcSvcWClePeriodeHorsCalendrier>(c))
                        : s.DatesFinTableauDePeriodesNotation(ClesDe<TKcSvcWClePeriodeNotation>(c));
                 std::vector<std::string> v;
                 for (const TDateSoap& d : t) v.push_back(Jour(d));
                 return v;
               },
               [](TSvcWNotation& s, bool hc, uint32_t c, int v) {
                 // Both values would go up if rounded to the nearest day; the expected 45100 and
                 // 45200 show that the time is dropped.
                 const TDateSoap d{TDateTime(v == 0 ? 45100.5 : 45200.9)};
                 hc ? s.ModifierDateFinDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c), d)
                    : s.ModifierDateFinDePeriodeNotation(TKcSvcWClePeriodeNotation(c), d);
               },
               [](const TypePeriodeNotation& p) { return std::to_string(p.DateFin.Valeur()); },
               std::to_string(45100.0), std::to_string(45200.0)});
  a.push_back({"abréviation", "ModifierAbreviation", "l'abréviation",
               [](TSvcWNotation& s, bool hc, uint32_t c) {
                 return hc ? s.AbreviationDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c))
                           : s.AbreviationDePeriodeNotation(TKcSvcWClePeriodeNotation(c));
               },
               [](TSvcWNotation& s, bool hc, std::vector<uint32_t> c) {
                 return hc ? s.AbreviationsTableauDePeriodesHorsCalendrier(ClesDe<TKcSvcWClePeriodeHorsCalendrier>(c))
                           : s.AbreviationsTableauDePeriodesNotation(ClesDe<TKcSvcWClePeriodeNotation>(c));
               },
               [](TSvcWNotation& s, bool hc, uint32_t c, int v) {
                 const std::string abrev = v == 0 ? "B" : "BlocB";  // five characters are allowed
                 hc ? s.ModifierAbreviationDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(c), abrev)
                    : s.ModifierAbreviationDePeriodeNotation(TKcSvcWClePeriodeNotation(c), abrev);
               },
               [](const TypePeriodeNotation& p) { return p.Abrev; }, "B", "BlocB"});
  return a;
}

const TGenrePeriodeEssai kGenres[] = {{"période de notation", false, "la période de notation"},
                                      {"période hors calendrier", true, "la période hors calendrier"}};

}  // namespace

// Each attribute of each kind: read (getter and array reader), unchanged
// (nothing called even when the service would refuse), refused (the
// setter's message), changed (one call, the value stored).
TEST_F(TNotationCalendriersSvcW, PeriodAttributesOfBothKinds) {
  for (const TGenrePeriodeEssai& g : kGenres) {
    for (const TAttributEssai& a : Attributs()) {
      SCOPED_TRACE(std::string(g.Nom) + ", " + a.Nom);
      // The period is created under a distinctive name, then renamed to the "Bloc" that the table
      // expects. The name given here would also yield the abbreviation "Bl", which is why the
      // abbreviation is set again below.
      const uint32_t n = Periode(std::string("Bloc ") + a.Nom + g.Nom, g.HorsCalendrier ? 0 : Semestres, 45000);
      ChangerPeriode(n, [&](TypePeriodeNotation& p) {
        p.Libelle = "Bloc";
        p.Abrev = "B";
        p.DateFin = TDateTime(45100);
      });
      const uint32_t cle = Ident(*Racine->XiPeriodeNotation(), n);
      // Stage is put first in the array request, so the value looked for must come at position 1.
      // A reader that mixed up the order would return the value of Stage.
      const uint32_t autre = Ident(*Racine->XiPeriodeNotation(), Stage);
      TSvcWNotation s;
      EXPECT_EQ(a.Lire(s, g.HorsCalendrier, cle), a.Initial);
      EXPECT_EQ(a.LireTableau(s, g.HorsCalendrier, {autre, cle}).at(1), a.Initial);

      OublierAppels();
      // The refusal is in place before the unchanged value is sent, so a needless call would raise
      // an exception and end the test, besides being recorded.
      Refusees = {std::string("Periode.") + a.Operation};
      a.Modifier(s, g.HorsCalendrier, cle, 0);
      EXPECT_TRUE(Appels().empty());
      EXPECT_EQ(Message([&] { a.Modifier(s, g.HorsCalendrier, cle, 1); }),
                std::string("Impossible de modifier ") + a.DansMessage + " de " + g.Libelle + " de clé " +
                    std::to_string(cle) + "." + kRejet);
      // Read from the table after the refusal: the attempt must not have changed the stored value.
      EXPECT_EQ(a.Stocke(Lue(n)), a.Initial);

      Refusees.clear();
      OublierAppels();
      a.Modifier(s, g.HorsCalendrier, cle, 1);
      // Exactly one call, by the operation of this attribute: a setter that also rewrote another
      // field through the services would be seen here.
      EXPECT_EQ(Appels(), std::vector<std::string>{std::string("Periode.") + a.Operation});
      EXPECT_EQ(a.Stocke(Lue(n)), a.Nouveau);
      EXPECT_EQ(a.Lire(s, g.HorsCalendrier, cle), a.Nouveau);
      Racine->XiPeriodeNotation()->Supprimer(n);  // its name is unique
    }
  }
}

// Both kinds' array readers convert every key first: one composed message.
TEST_F(TNotationCalendriersSvcW, PeriodReadersRejectInvalidKeysTogether) {
  TSvcWNotation s;
  // S1 is valid and is not named in the message, while both unknown keys are, in the order given.
  // Stopping at the first one would give the singular message, as in the check below.
  EXPECT_EQ(Message([&] { s.NomsTableauDePeriodesNotation({ClePN(S1), TKcSvcWClePeriodeNotation(9998),
                                                           TKcSvcWClePeriodeNotation(9999)}); }),
            "Les clés de périodes de notation 9998 et 9999 ne sont pas valides.");
  EXPECT_EQ(Message([&] { s.AbreviationDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(9999)); }),
            "La clé de période hors calendrier 9999 n'est pas valide.");
}

// A stored time of day never equals a received date: the setter calls.
TEST_F(TNotationCalendriersSvcW, AStoredTimeOfDayDiffersFromTheReceivedDay) {
  ChangerPeriode(S1, [](TypePeriodeNotation& p) {
    p.DateDebut = TDateTime(45900.25);
    p.DateFin = TDateTime(46000.5);
  });
  TSvcWNotation s;
  // The getter returns the day alone although 45900.25 is stored. A setter that compared with this
  // value would see no change and never clear the time of day.
  EXPECT_EQ(Jour(s.DateDebutDePeriodeNotation(ClePN(S1))), std::to_string(45900.0));
  s.ModifierDateDebutDePeriodeNotation(ClePN(S1), TDateSoap{TDateTime(45900)});
  s.ModifierDateFinDePeriodeHorsCalendrier(ClePHC(S1), TDateSoap{TDateTime(46000)});
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Periode.ModifierDateDebut", "Periode.ModifierDateFin"}));
  // The stored dates are now plain days, so the time of day 45900.25 carried is gone. The end date
  // was changed through an outside-calendar key although S1 belongs to Semestres.
  EXPECT_EQ(Lue(S1).DateDebut, TDateTime(45900));
  EXPECT_EQ(Lue(S1).DateFin, TDateTime(46000));
}

// Six characters: the length message with 5, before the key is looked at.
TEST_F(TNotationCalendriersSvcW, AbbreviationLongerThanFiveCharacters) {
  TSvcWNotation s;
  const std::string trop = "Une abréviation ne doit pas dépasser 5 caractères.";
  // "Semest" has six characters, one too many. The same text with the unknown key 9999, and "Oral
  // 2" with key 0, get this message and not the one on invalid keys, so the length is checked
  // first.
  EXPECT_EQ(Message([&] { s.ModifierAbreviationDePeriodeNotation(ClePN(S1), "Semest"); }), trop);
  EXPECT_EQ(Message([&] { s.ModifierAbreviationDePeriodeNotation(TKcSvcWClePeriodeNotation(9999), "Semest"); }), trop);
  EXPECT_EQ(Message([&] { s.ModifierAbreviationDePeriodeHorsCalendrier(TKcSvcWClePeriodeHorsCalendrier(0), "Oral 2"); }),
            trop);
  // Characters, not bytes.
  s.ModifierAbreviationDePeriodeHorsCalendrier(ClePHC(Stage), "Été 1");
  // "Été 1" has five characters but takes seven bytes in UTF-8, as each accented letter takes two.
  // A limit counted in bytes would refuse it.
  EXPECT_EQ(Lue(Stage).Abrev, "Été 1");
  // The three texts that were too long never reached the service; the one call is the accepted
  // abbreviation.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Periode.ModifierAbreviation"});
}

// ---------------------------------------------------------------------------
// Owners of periods outside calendar

TEST_F(TNotationCalendriersSvcW, OwnerOfAPeriodOutsideCalendar) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  TSessionCalendriers& session = Session();
  TSvcWNotation s;
  const uint32_t durand = Copie("Durand", "Paul");
  ChangerPeriode(Stage, [&](TypePeriodeNotation& p) { p.Proprietaire = durand; });
  // The owner is set to 0 explicitly so that the empty name expected below does not depend on the
  // defaults a new period receives.
  ChangerPeriode(Rattrapage, [&](TypePeriodeNotation& p) { p.Proprietaire = 0; });
  EXPECT_EQ(s.ProprietairesTableauDePeriodesHorsCalendrier({ClePHC(Rattrapage), ClePHC(Stage)}),
            (TKcSvcWTableauChaines{"", "Durand Paul"}));
  const std::string nonAdmin =
      std::string("Impossible de modifier le propriétaire de la période hors calendrier : Opération autorisée "
                  "seulement pour un administrateur") +
      kRejet;
  // The session starts without administrator rights, so this valid request on a known user is
  // refused on that ground alone.
  EXPECT_EQ(Message([&] { s.ModifierProprietairePeriodeHorsCalendrier(ClePHC(Rattrapage), "Durand", "Paul"); }),
            nonAdmin);
  session.Administrateur = true;
  // Stage already belongs to Durand, so the request that follows must succeed without a call even
  // though the service would refuse it.
  Refusees = {"Periode.ModifierProprioPeriodesHorsCalendrier"};
  s.ModifierProprietairePeriodeHorsCalendrier(ClePHC(Stage), "Durand", "Paul");  // unchanged
  EXPECT_TRUE(Appels().empty());
  Refusees.clear();
  s.ModifierProprietairePeriodeHorsCalendrier(ClePHC(Rattrapage), "Durand", "Paul");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Periode.ModifierProprioPeriodesHorsCalendrier"});
  // Rattrapage had no owner, so the request went through the service. The name is read back
  // through the interface, which finds it from the user number stored in the period.
  EXPECT_EQ(s.ProprietairePeriodeHorsCalendrier(ClePHC(Rattrapage)), "Durand Paul");
}

}  // namespace essai_notation_calendriers
