// The students' absence service on the model's fixture (100 places a week)
// with real transactions: the merge of a period with the student's other
// absences (a table of cases), the settled flag and reason changes, the
// templates a new absence takes, the whole call undone when a write fails,
// the positions refused before anything is touched, the array operations
// under each option, and the registration of its article numbers.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/services/AbsenceEleve_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceAbsenceEleve.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_absences_eleves {

using essai_services::Refus;
using V = std::vector<uint32_t>;

// Places count from 0, so the 100 places of a week run from 0 to 99.
constexpr int32_t kDernierePlace = 99;

// A span of positions.
struct Etendue {
  // Sd and Pd are the week and place of the start, Sf and Pf those of the end, both ends included:
  // {4, 50, 4, 99} is the second half of week 4.
  uint32_t Sd;
  int32_t Pd;
  uint32_t Sf;
  int32_t Pf;
};
// Whole weeks a to b.
Etendue Sem(uint32_t a, uint32_t b) { return {a, 0, b, kDernierePlace}; }

// An absence as the tests see it: its span, its reason by letter ('A', 'B',
// 'J' justified), its settled flag and its counters.
struct Vue {
  Etendue E;
  // A key of the fixture's map Motifs. A number that the map does not hold reads back as '?'.
  char Motif;
  bool Reglee;
  // The zero defaults are compared too: an expected row that leaves the counters out requires them
  // to be 0.
  int32_t Lettres = 0, SMS = 0;

  // Etendue has no comparison of its own, so its four fields are compared here one by one. A field
  // added to either type must be added here, or the tests will not see it differ.
  friend bool operator==(const Vue& a, const Vue& b) {
    return a.E.Sd == b.E.Sd && a.E.Pd == b.E.Pd && a.E.Sf == b.E.Sf && a.E.Pf == b.E.Pf && a.Motif == b.Motif &&
           a.Reglee == b.Reglee && a.Lettres == b.Lettres && a.SMS == b.SMS;
  }
  // Used by the test library to print both sides when a comparison of absences fails.
  friend std::ostream& operator<<(std::ostream& o, const Vue& v) {
    return o << "(" << v.E.Sd << "," << v.E.Pd << ")-(" << v.E.Sf << "," << v.E.Pf << ") " << v.Motif
             << (v.Reglee ? " réglée" : " non réglée") << " L" << v.Lettres << " S" << v.SMS;
  }
};

class ServiceAbsenceEleve : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // The comma expression runs the two initialisations once per process, at the first SetUp,
    // however many tests follow.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TServiceAbsenceEleve* s = Nouveau<TServiceAbsenceEleve>(&Liste, nullptr, racine.get());
    // Holds a reference for the whole test; S is then fetched through the list, so calls pass by
    // the registered interface and not by the object.
    Gardes.emplace_back(s->AsIInterface());
    S = Liste.GetService<IServiceAbsenceEleve>();
    Motifs['A'] = Motif("Maladie", false);
    Motifs['B'] = Motif("Retard", false);
    Motifs['J'] = Motif("Justifiée", true);
    // The modifier is a user copy of the model's fixture; the registration test below checks how
    // this kind and number pair travels.
    Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie};
  }
  void TearDown() override {
    // Released first, while the list and the guards that stand behind the interface still exist.
    S = nullptr;
    Liste.Vider();
    Gardes.clear();
    // The root must stop pointing to the transactions before the fixture destroys them.
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // A template number left at 0 means that the reason has no template for that recipient and
  // channel.
  uint32_t Motif(const std::string& libelle, bool justifie, uint32_t lettreEleve = 0, uint32_t lettreResponsable = 0,
                 uint32_t smsEleve = 0, uint32_t smsResponsable = 0) {
    TypeMotifAbsence m;
    motifsAbsence->InitialiserArticle(m);
    m.Libelle = libelle;
    m.EstJustifie = justifie;
    m.LettreTypeEleve = lettreEleve;
    m.LettreTypeResponsable = lettreResponsable;
    m.SMSTypeEleve = smsEleve;
    m.SMSTypeResponsable = smsResponsable;
    return motifsAbsence->Creer(m);
  }
  uint32_t LettreType(const std::string& libelle) {
    TypeFichierExterne f{0, 2, libelle + ".cou", 3, ""};
    TypeLettreTypeCP l;
    lettresTypes->InitialiserArticle(l);
    l.Libelle = libelle;
    // The template stores the number of an external file, so the file's record is created first
    // and its number put in the template.
    l.NumeroFichierExterne = fichiers->Creer(f);
    return lettresTypes->Creer(l);
  }
  uint32_t SMSType(const std::string& libelle) {
    TypeSMSTypeCP s;
    s.Libelle = libelle;
    return smsTypes->Creer(s);
  }
  // Writes the record straight to the table, without the service's merge. The tests can thus set
  // up overlapping absences, which AjouterPeriode would have cut or joined.
  uint32_t Absence(uint32_t eleve, const Vue& v) {
    TypeAbsenceEleve a;
    absences->InitialiserArticle(a);
    a.NumeroEleve = eleve;
    a.SemaineDebut = v.E.Sd;
    a.PlaceDebut = v.E.Pd;
    a.SemaineFin = v.E.Sf;
    a.PlaceFin = v.E.Pf;
    // An unknown letter throws here instead of adding an empty entry to the map, as operator[]
    // would do.
    a.NumeroMotifAbsence = Motifs.at(v.Motif);
    a.Reglee = v.Reglee;
    a.CompteurLettresEnvoyees = v.Lettres;
    a.CompteurSMSEnvoyes = v.SMS;
    a.Modifiant = Modifiant;
    return absences->Creer(a);
  }
  char LettreDuMotif(uint32_t motif) const {
    // Looks the letter up by value, since the map goes from letter to number; a linear search is
    // enough for a handful of reasons.
    for (const auto& [lettre, numero] : Motifs)
      if (numero == motif) return lettre;
    return '?';
  }
  // The student's absences by end.
  std::vector<Vue> Absences(uint32_t eleve) {
    std::vector<Vue> r;
    for (uint32_t n : absences->GetAbsencesEleve(eleve)) {
      const TypeAbsenceEleve& a = *absences->Donnees(n);
      r.push_back({{a.SemaineDebut, a.PlaceDebut, a.SemaineFin, a.PlaceFin},
                   LettreDuMotif(a.NumeroMotifAbsence),
                   a.Reglee,
                   a.CompteurLettresEnvoyees,
                   a.CompteurSMSEnvoyes});
    }
    return r;
  }
  // The student's only absence.
  const TypeAbsenceEleve& Seule(uint32_t eleve) {
    const V n = absences->GetAbsencesEleve(eleve);
    // This check does not stop the test, hence the exception below, which keeps front() from being
    // called on an empty vector.
    EXPECT_EQ(n.size(), 1u);
    if (n.empty()) throw Exception("aucune absence");
    return *absences->Donnees(n.front());
  }
  void Ajouter(uint32_t eleve, Etendue e, char motif, bool reglee) {
    S->AjouterPeriode(eleve, e.Sd, e.Pd, e.Sf, e.Pf, reglee, Motifs.at(motif), Modifiant);
  }
  void Retirer(uint32_t eleve, Etendue e) { S->SupprimerPeriode(eleve, e.Sd, e.Pd, e.Sf, e.Pf, Modifiant); }
  bool TransactionOuverte() {
    // The pointer stays null when no transaction is current. Checked after a call, it shows that
    // the service closed its own, whether the call succeeded or raised.
    Intf<ITransactionBase> t;
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    if (r) Supports(r, t);
    return t;
  }

  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  Intf<IServiceAbsenceEleve> S;
  std::map<char, uint32_t> Motifs;
  TypeModifiant Modifiant;
};

// Each row gives the absences before, one period added or removed, and the absences after. The
// reason and flag of a row are read only when it adds a period; the removals carry 0 and false as
// fillers.
TEST_F(ServiceAbsenceEleve, FusionDUnePeriode) {
  struct Cas {
    const char* Nom;
    std::vector<Vue> Avant;
    bool Retrait;
    Etendue N;
    char Motif;
    bool Reglee;
    std::vector<Vue> Apres;  // by end
  };
  // Touching absences of the same reason and flag join and add their counters: 2-3 with one
  // letter, and 6-7 with two letters and one SMS, bridged by 4-5, give 2-7 with three and one.
  // When a period falls inside an absence, the front part keeps the counters and the back part
  // restarts at 0. Hence removing 3-4 from 3-8 leaves 5-8 at 0, while removing 2-4, which starts
  // earlier, leaves 5-8 with its counters. An included absence passes its counters on only when
  // its flag matches; an exact span passes them on in both cases.
  const Cas cas[] = {
      {"contiguë, même motif", {{Sem(6, 8), 'A', false, 1, 1}}, false, Sem(3, 5), 'A', false,
       {{Sem(3, 8), 'A', false, 1, 1}}},
      {"une avant, l'autre contiguë", {{Sem(1, 1), 'A', false}, {Sem(3, 4), 'A', false, 1, 2}}, false, Sem(5, 6),
       'A', false, {{Sem(1, 1), 'A', false}, {Sem(3, 6), 'A', false, 1, 2}}},
      {"contiguë par les places", {{Sem(5, 5), 'A', false}}, false, {4, 50, 4, kDernierePlace}, 'A', false,
       {{{4, 50, 5, kDernierePlace}, 'A', false}}},
      {"pont entre deux absences", {{Sem(2, 3), 'A', false, 1, 0}, {Sem(6, 7), 'A', false, 2, 1}}, false,
       Sem(4, 5), 'A', false, {{Sem(2, 7), 'A', false, 3, 1}}},
      {"autre motif à l'intérieur", {{Sem(3, 8), 'A', false, 2, 1}}, false, Sem(4, 6), 'B', false,
       {{Sem(3, 3), 'A', false, 2, 1}, {Sem(4, 6), 'B', false, 2, 1}, {Sem(7, 8), 'A', false, 0, 0}}},
      {"contiguë d'un autre motif, laissée", {{Sem(6, 8), 'B', false}}, false, Sem(3, 5), 'A', false,
       {{Sem(3, 5), 'A', false}, {Sem(6, 8), 'B', false}}},
      {"intervalle exact, compteurs gardés", {{Sem(3, 5), 'A', false, 4, 2}}, false, Sem(3, 5), 'A', true,
       {{Sem(3, 5), 'A', true, 4, 2}}},
      {"intervalle exact, autre motif", {{Sem(3, 5), 'A', false, 4, 2}}, false, Sem(3, 5), 'B', true,
       {{Sem(3, 5), 'B', true, 4, 2}}},
      {"incluse, réglée autrement", {{{4, 10, 4, 20}, 'A', true, 3, 3}}, false, Sem(3, 5), 'A', false,
       {{Sem(3, 5), 'A', false, 0, 0}}},
      {"incluse, réglée de même", {{{4, 10, 4, 20}, 'B', false, 3, 3}}, false, Sem(3, 5), 'A', false,
       {{Sem(3, 5), 'A', false, 3, 3}}},
      {"retrait à l'intérieur", {{Sem(3, 8), 'A', false, 2, 1}}, true, Sem(4, 6), 0, false,
       {{Sem(3, 3), 'A', false, 2, 1}, {Sem(7, 8), 'A', false, 0, 0}}},
      {"retrait au début", {{Sem(3, 8), 'A', false, 2, 1}}, true, Sem(3, 4), 0, false,
       {{Sem(5, 8), 'A', false, 0, 0}}},
      {"retrait couvrant le début", {{Sem(3, 8), 'A', false, 2, 1}}, true, Sem(2, 4), 0, false,
       {{Sem(5, 8), 'A', false, 2, 1}}},
      {"retrait couvrant la fin", {{Sem(3, 8), 'A', false, 2, 1}}, true, Sem(7, 9), 0, false,
       {{Sem(3, 6), 'A', false, 2, 1}}},
      {"retrait de tout", {{Sem(3, 4), 'A', false}, {Sem(6, 6), 'B', true}}, true, Sem(1, 52), 0, false, {}},
      {"retrait à côté", {{Sem(3, 4), 'A', false}}, true, Sem(6, 8), 0, false, {{Sem(3, 4), 'A', false}}},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new student for each row keeps the rows apart, as the merge only concerns one student's
    // absences.
    const uint32_t eleve = Eleve("Élève " + std::to_string(++i));
    for (const Vue& v : c.Avant) Absence(eleve, v);
    if (c.Retrait)
      Retirer(eleve, c.N);
    else
      Ajouter(eleve, c.N, c.Motif, c.Reglee);
    // The comparison is ordered, so the expected rows must be listed by their end, like the
    // absences read back.
    EXPECT_EQ(Absences(eleve), c.Apres);
    EXPECT_FALSE(TransactionOuverte());
  }
}

// Changing the reason sets the settled flag from that reason's justified flag, whereas changing
// the flag leaves the reason alone. The span and the counters 4 and 2 must come through all the
// steps.
TEST_F(ServiceAbsenceEleve, LeReglementSuitLeMotifEtSeModifieSeul) {
  const uint32_t eleve = Eleve("Martin");
  Absence(eleve, {Sem(3, 5), 'A', false, 4, 2});
  struct Etape {
    const char* Nom;
    std::function<void(uint32_t)> Faire;
    Vue Attendue;
  };
  // The steps run in order on the same absence and each starts from the state the previous one
  // left: "réglée" only proves something because the step before it ended unsettled.
  const Etape etapes[] = {
      {"motif justifié", [&](uint32_t n) { S->ModifierMotif(n, Motifs['J'], Modifiant); },
       {Sem(3, 5), 'J', true, 4, 2}},
      {"motif non justifié", [&](uint32_t n) { S->ModifierMotif(n, Motifs['B'], Modifiant); },
       {Sem(3, 5), 'B', false, 4, 2}},
      {"réglée", [&](uint32_t n) { S->ModifierReglement(n, true); }, {Sem(3, 5), 'B', true, 4, 2}},
      {"non réglée", [&](uint32_t n) { S->ModifierReglement(n, false); }, {Sem(3, 5), 'B', false, 4, 2}},
  };
  for (const Etape& e : etapes) {
    SCOPED_TRACE(e.Nom);
    // The number is looked up again at each step, so the test does not depend on a change of
    // reason keeping the same record.
    e.Faire(absences->GetAbsencesEleve(eleve).front());
    EXPECT_EQ(Absences(eleve), std::vector<Vue>{e.Attendue});
  }
  // The student has a single absence and the number 100 above it names none; the call must raise
  // something, whatever the message.
  EXPECT_NE(Refus([&] { S->ModifierReglement(absences->GetAbsencesEleve(eleve).front() + 100, true); }), "");
}

TEST_F(ServiceAbsenceEleve, ModelesDeLaNouvelleAbsence) {
  // Eight distinct templates, four for the reason and four for the older absence, so that each
  // expected number tells which of the two it came from.
  const uint32_t l1 = LettreType("Motif élève"), l2 = LettreType("Motif parent"), l3 = LettreType("Ancienne élève"),
                 l4 = LettreType("Ancienne parent");
  const uint32_t s1 = SMSType("Motif élève"), s2 = SMSType("Motif parent"), s3 = SMSType("Ancien élève"),
                 s4 = SMSType("Ancien parent");
  // Added for this test only: SetUp runs again on a new fixture object for the next one.
  Motifs['M'] = Motif("Avec modèles", false, l1, l2, s1, s2);
  struct Cas {
    const char* Nom;
    bool EleveCourrier, EleveSMS;
    bool AvecResponsable, ResponsableCourrier, ResponsableSMS;
    // The numbers expected on the merged absence: l1, l2, s1 and s2 come from the reason, l3, l4,
    // s3 and s4 from the touching absence.
    uint32_t LettreEleve, LettreResponsable, SMSEleve, SMSResponsable;
  };
  // Each recipient and channel is decided on its own: the reason's template applies when that
  // person receives that channel, else the older absence's stays. In the last row the student
  // takes post only and the guardian SMS only, which gives l1 and s2 from the reason, and l4 and
  // s3 from the older absence.
  const Cas cas[] = {
      {"personne ne reçoit rien", false, false, false, false, false, l3, l4, s3, s4},
      {"un responsable qui ne reçoit rien", false, false, true, false, false, l3, l4, s3, s4},
      {"tous reçoivent tout", true, true, true, true, true, l1, l2, s1, s2},
      {"élève par courrier, responsable par SMS", true, false, true, false, true, l1, l4, s3, s2},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeEleve e;
    eleves->InitialiserArticle(e);
    e.Nom = "Modèles " + std::to_string(++i);
    e.DestinataireEnvoiInfo = c.EleveCourrier;
    e.AvecReceptionSMS = c.EleveSMS;
    const uint32_t eleve = eleves->Creer(e);
    // The first two rows expect the same templates, so having no guardian at all must act like
    // having one who receives nothing.
    if (c.AvecResponsable) {
      TypeResponsable r;
      responsables->InitialiserArticle(r);
      r.Nom = "Parent " + std::to_string(i);
      r.DestinataireEnvoiInfo = c.ResponsableCourrier;
      r.SMSAutorise = c.ResponsableSMS;
      TypeRelationEleveResponsable rel;
      rel.NumeroEleve = eleve;
      rel.NumeroResponsable = responsables->Creer(r);
      rel.Niveau = 1;
      elevesResponsables->Creer(rel);
    }
    // A touching absence of the same reason, whose templates the new one
    // takes where the reason's do not apply.
    TypeAbsenceEleve a;
    // The start place is not set below and keeps its initial value; the merge expected with weeks
    // 3 to 5 relies on it being the first place of week 6.
    absences->InitialiserArticle(a);
    a.NumeroEleve = eleve;
    a.SemaineDebut = 6;
    a.SemaineFin = 8;
    a.PlaceFin = kDernierePlace;
    a.NumeroMotifAbsence = Motifs['M'];
    a.NumeroLettreTypeEleve = l3;
    a.NumeroLettreTypeResponsable = l4;
    a.NumeroSMSTypeEleve = s3;
    a.NumeroSMSTypeResponsable = s4;
    a.NumeroLettreTypeTuteur = l3;
    absences->Creer(a);
    // Weeks 3 to 5 touch weeks 6 to 8 with the same reason, and a single absence must remain, from
    // 3 to 8.
    Ajouter(eleve, Sem(3, 5), 'M', false);
    const TypeAbsenceEleve& n = Seule(eleve);
    EXPECT_EQ(n.SemaineDebut, 3u);
    EXPECT_EQ(n.SemaineFin, 8u);
    EXPECT_EQ(n.NumeroLettreTypeEleve, c.LettreEleve);
    EXPECT_EQ(n.NumeroLettreTypeResponsable, c.LettreResponsable);
    EXPECT_EQ(n.NumeroSMSTypeEleve, c.SMSEleve);
    EXPECT_EQ(n.NumeroSMSTypeResponsable, c.SMSResponsable);
    // The older absence had a tutor template, l3, yet the merged one has none: unlike the four
    // templates above, this one is not carried over.
    EXPECT_EQ(n.NumeroLettreTypeTuteur, 0u);
    EXPECT_EQ(n.Modifiant.Numero, copie);
  }
}

// A merge whose rewrite of a cut absence meets another absence's end (the
// table's unique key) fails after it has deleted an absence: the whole call
// is undone.
TEST_F(ServiceAbsenceEleve, UneEcritureRefuseeDefaitToutLAppel) {
  // These overlap, so they can only be written straight to the table. A period over weeks 5 and 6
  // shortens 3-8 to end at week 4, place 99, which is already the end of 2-4.
  const std::vector<Vue> coupee = {
      {Sem(2, 4), 'B', false, 1, 1},
      {{5, 10, 5, 20}, 'B', false, 2, 2},  // inside the period: deleted first
      {Sem(3, 8), 'A', false, 3, 3},       // cut: its new end is the first one's
  };
  struct Cas {
    const char* Nom;
    std::vector<Vue> Avant;
    std::function<void(uint32_t, const V&)> Faire;  // the student, the absences' numbers
  };
  // In the last two rows the third absence is rewritten over its own span, 3-8. That shortens 1-4
  // to end at week 2, place 99, the end the first absence already holds.
  const Cas cas[] = {
      {"ajout", coupee, [&](uint32_t eleve, const V&) { Ajouter(eleve, Sem(5, 6), 'J', false); }},
      {"retrait", coupee, [&](uint32_t eleve, const V&) { Retirer(eleve, Sem(5, 6)); }},
      // The absence re-added over its span is deleted, then the one it
      // shortens takes the first one's end.
      {"motif",
       {{{2, 50, 2, kDernierePlace}, 'B', false}, {Sem(1, 4), 'B', false}, {Sem(3, 8), 'A', false, 3, 3}},
       [&](uint32_t, const V& n) { S->ModifierMotif(n[2], Motifs['J'], Modifiant); }},
      {"règlement",
       {{{2, 50, 2, kDernierePlace}, 'B', false}, {Sem(1, 4), 'B', false}, {Sem(3, 8), 'A', false, 3, 3}},
       [&](uint32_t, const V& n) { S->ModifierReglement(n[2], true); }},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t eleve = Eleve("Refus " + std::to_string(++i));
    V numeros;
    // The numbers follow the order of the row and not the order of the ends, so numeros[2] is the
    // third absence written.
    for (const Vue& v : c.Avant) numeros.push_back(Absence(eleve, v));
    // Read back from the table rather than taken from the row, so that both sides of the later
    // comparison are in the same order.
    const std::vector<Vue> avant = Absences(eleve);
    // Makes sure that the table accepted the overlapping absences; otherwise the refusal below
    // could come from the set-up.
    ASSERT_EQ(avant.size(), c.Avant.size());
    EXPECT_NE(Refus([&] { c.Faire(eleve, numeros); }), "");
    EXPECT_EQ(Absences(eleve), avant);
    // The views compared above do not show record numbers: this checks that the third absence is
    // still the same record and not a copy under a new number.
    EXPECT_TRUE(absences->ArticleExiste(numeros[2]));
    EXPECT_FALSE(TransactionOuverte());
  }
}

// A missing reason is met after the absence inside the period was deleted:
// EExceptionArticleInexistant, and the deletion undone.
TEST_F(ServiceAbsenceEleve, MotifOuEleveInexistant) {
  const uint32_t eleve = Eleve("Inexistants");
  Absence(eleve, {{5, 10, 5, 20}, 'A', false, 2, 2});
  const std::vector<Vue> avant = Absences(eleve);
  // The period covers the absence at places 10 to 20 of week 5, which gives the call something to
  // delete before the reason 0xFFFF is found missing.
  EXPECT_THROW(S->AjouterPeriode(eleve, 5, 0, 6, kDernierePlace, false, 0xFFFF, Modifiant), EExceptionArticleInexistant);
  EXPECT_EQ(Absences(eleve), avant);
  // The reverse case: the reason exists and the student does not.
  EXPECT_THROW(S->AjouterPeriode(0xFFFF, 5, 0, 6, kDernierePlace, false, Motifs['A'], Modifiant),
               EExceptionArticleInexistant);
  // No absence may be left behind under the number of a student who does not exist.
  EXPECT_TRUE(absences->GetAbsencesEleve(0xFFFF).empty());
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServiceAbsenceEleve, PositionsHorsDeLaGrilleRefusees) {
  struct Cas {
    const char* Nom;
    Etendue E;
  };
  // The grid accepted here is weeks 1 to 52 and places 0 to 99, with the start not after the end.
  // Each row breaks one of these limits. The huge week would read as -1 once converted to a signed
  // number, and so pass a signed check against 52.
  const Cas cas[] = {
      {"semaine 0", {0, 0, 5, 0}},
      {"semaine 53", {50, 0, 53, 0}},
      {"semaine de fin immense", {3, 0, 0xFFFFFFFFu, 0}},
      {"place négative", {3, -1, 5, 0}},
      {"place au-delà de la grille", {3, 0, 5, 100}},
      {"début après la fin", {5, 0, 3, 0}},
      {"même semaine, places inversées", {4, 20, 4, 10}},
  };
  const uint32_t eleve = Eleve("Hors grille");
  // An absence over the whole grid meets whatever period is tried, so a refused call that had
  // written something would show in the comparison.
  Absence(eleve, {Sem(1, 52), 'A', false, 1, 1});
  const std::vector<Vue> avant = Absences(eleve);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::string contexte = "Contexte d'appel incorrect";
    // The exact message is compared, so the refusal must be the one for incorrect positions and
    // not a later failure with another text.
    EXPECT_EQ(Refus([&] { Ajouter(eleve, c.E, 'B', false); }), contexte);
    EXPECT_EQ(Refus([&] { Retirer(eleve, c.E); }), contexte);
    EXPECT_EQ(Absences(eleve), avant);
    EXPECT_FALSE(TransactionOuverte());
  }
  // The grid's first and last positions are accepted.
  Ajouter(eleve, {1, 0, 52, kDernierePlace}, 'B', false);
  EXPECT_EQ(Absences(eleve), (std::vector<Vue>{{Sem(1, 52), 'B', false, 1, 1}}));
}

TEST_F(ServiceAbsenceEleve, ChampsSimples) {
  const uint32_t l = LettreType("Relance"), s = SMSType("Rappel");
  const uint32_t eleve = Eleve("Champs");
  const uint32_t n = Absence(eleve, {Sem(3, 5), 'A', false});
  // Each operation writes one field of the same absence; the templates used must exist in their
  // table.
  S->ModifierLettreTypeEleve(n, l);
  S->ModifierLettreTypeResponsable(n, l);
  S->ModifierLettreTypeTuteur(n, l);
  S->ModifierLettreTypeMaitreDeStage(n, l);
  S->ModifierLettreTypeResponsableDeStage(n, l);
  S->ModifierSMSTypeEleve(n, s);
  S->ModifierSMSTypeResponsable(n, s);
  S->ModifierCompteurLettresEnvoyees(n, 7);
  S->ModifierCompteurSMSEnvoyes(n, 9);
  // Taken after the last of these changes, so the checks below read the final record.
  const TypeAbsenceEleve& a = *absences->Donnees(n);
  for (uint32_t v : {a.NumeroLettreTypeEleve, a.NumeroLettreTypeResponsable, a.NumeroLettreTypeTuteur,
                     a.NumeroLettreTypeMaitreDeStage, a.NumeroLettreTypeResponsableDeStage})
    EXPECT_EQ(v, l);
  EXPECT_EQ(a.NumeroSMSTypeEleve, s);
  EXPECT_EQ(a.NumeroSMSTypeResponsable, s);
  EXPECT_EQ(a.CompteurLettresEnvoyees, 7);
  EXPECT_EQ(a.CompteurSMSEnvoyes, 9);
  // A template that does not exist is refused by the table, nothing written.
  EXPECT_NE(Refus([&] { S->ModifierLettreTypeEleve(n, l + 100); }), "");
  EXPECT_EQ(absences->Donnees(n)->NumeroLettreTypeEleve, l);
  S->Supprimer(n);
  EXPECT_FALSE(absences->ArticleExiste(n));
  // The record is already gone, so a second deletion of the same number must raise.
  EXPECT_NE(Refus([&] { S->Supprimer(n); }), "");
  EXPECT_FALSE(TransactionOuverte());
}

// Five absences of five students, the third number naming none.
TEST_F(ServiceAbsenceEleve, TableauxSelonLOption) {
  const uint32_t l = LettreType("Convocation");
  struct Cas {
    const char* Nom;
    // Wraps one array operation with its fixed arguments, leaving the numbers and the option to
    // the loop below.
    std::function<Intf<IResultat>(std::span<const uint32_t>, TypeOptionOperationTableau)> Appel;
    std::function<bool(uint32_t)> Change;  // of a student
  };
  // The tests of change read the tables through the student and not through the absence's number.
  // The row for deletion checks an empty list, because Seule throws when nothing is left.
  const Cas cas[] = {
      {"ModifierReglementTableau",
       [&](std::span<const uint32_t> t, TypeOptionOperationTableau o) { return S->ModifierReglementTableau(t, true, o); },
       [&](uint32_t eleve) { return Seule(eleve).Reglee; }},
      {"ModifierMotifAbsenceTableau",
       [&](std::span<const uint32_t> t, TypeOptionOperationTableau o) {
         return S->ModifierMotifAbsenceTableau(t, Motifs['J'], Modifiant, o);
       },
       [&](uint32_t eleve) { return Seule(eleve).NumeroMotifAbsence == Motifs['J']; }},
      {"ModifierLettreTypeEleveTableau",
       [&](std::span<const uint32_t> t, TypeOptionOperationTableau o) {
         return S->ModifierLettreTypeEleveTableau(t, l, o);
       },
       [&](uint32_t eleve) { return Seule(eleve).NumeroLettreTypeEleve == l; }},
      {"SupprimerTableau",
       [&](std::span<const uint32_t> t, TypeOptionOperationTableau o) { return S->SupprimerTableau(t, o); },
       [&](uint32_t eleve) { return absences->GetAbsencesEleve(eleve).empty(); }},
  };
  // Counts across rows and options, so that the student names stay distinct throughout the test.
  int i = 0;
  for (const Cas& c : cas)
    for (TypeOptionOperationTableau option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur}) {
      SCOPED_TRACE(std::string(c.Nom) + (option == OOT_AnnulerSiErreur ? " annuler" : " continuer"));
      // Five new students for each option: the run before has already changed its own absences.
      V eleves, numeros;
      for (int k = 0; k < 5; ++k) {
        eleves.push_back(Eleve("Tableau " + std::to_string(++i)));
        // The third student gets no absence, and 0xFFFF takes its place in the array; that student
        // is not looked at afterwards.
        numeros.push_back(k == 2 ? 0xFFFF : Absence(eleves.back(), {Sem(3, 5), 'A', false}));
      }
      if (option == OOT_AnnulerSiErreur) {
        // Under this option the call raises at the bad number, so there is no array result to
        // examine.
        EXPECT_NE(Refus([&] { c.Appel(numeros, option); }), "");
      } else {
        const Intf<IResultatOperationTableau> r = Tableau(c.Appel(numeros, option));
        ASSERT_TRUE(r);
        // With the other option the failure is reported in the result: one number failed out of
        // five, which leaves four successes.
        EXPECT_EQ(r->GetNumerosEnEchec(), V{0xFFFF});
        EXPECT_EQ(r->GetNbSucces(), 4);
      }
      // The two elements placed before the bad number stay changed under both options:
      // OOT_AnnulerSiErreur stops the run at the failure but does not undo what came before.
      EXPECT_TRUE(c.Change(eleves[0]));
      EXPECT_TRUE(c.Change(eleves[1]));
      // The elements after the bad number are reached only by the option that continues.
      EXPECT_EQ(c.Change(eleves[3]), option != OOT_AnnulerSiErreur);
      EXPECT_EQ(c.Change(eleves[4]), option != OOT_AnnulerSiErreur);
      EXPECT_FALSE(TransactionOuverte());
    }
}

TEST_F(ServiceAbsenceEleve, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  TXiClientServeur_* const a = absences;
  TXiClientServeur_* const e = eleves;
  TXiClientServeur_* const m = motifsAbsence;
  TXiClientServeur_* const l = lettresTypes;
  TXiClientServeur_* const s = smsTypes;
  // The last column is the place of the parameter, from 0: in AjouterPeriode the student is 0, the
  // four positions 1 to 4, the settled flag 5 and the reason 6. An operation added to the service
  // with article numbers needs its rows here.
  const TypeNumeroSurTable attendus[] = {
      {"AjouterPeriode", "ANumeroEleve", e, 0},
      {"AjouterPeriode", "ANumeroMotif", m, 6},
      {"SupprimerPeriode", "ANumeroEleve", e, 0},
      {"ModifierReglement", "ANumeroAbsenceEleve", a, 0},
      {"ModifierReglementTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierMotif", "ANumeroAbsenceEleve", a, 0},
      {"ModifierMotif", "ANumeroMotifAbsence", m, 1},
      {"ModifierMotifAbsenceTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierMotifAbsenceTableau", "ANumeroMotifAbsence", m, 1},
      {"ModifierLettreTypeEleve", "ANumeroAbsenceEleve", a, 0},
      {"ModifierLettreTypeEleve", "ANumeroLettreTypeEleve", l, 1},
      {"ModifierLettreTypeResponsable", "ANumeroAbsenceEleve", a, 0},
      {"ModifierLettreTypeResponsable", "ANumeroLettreTypeResponsable", l, 1},
      {"ModifierLettreTypeTuteur", "ANumeroAbsenceEleve", a, 0},
      {"ModifierLettreTypeTuteur", "ANumeroLettreTypeTuteur", l, 1},
      {"ModifierLettreTypeMaitreDeStage", "ANumeroAbsenceEleve", a, 0},
      {"ModifierLettreTypeMaitreDeStage", "ANumeroLettreTypeMaitreDeStage", l, 1},
      {"ModifierLettreTypeResponsableDeStage", "ANumeroAbsenceEleve", a, 0},
      {"ModifierLettreTypeResponsableDeStage", "ANumeroLettreTypeResponsableDeStage", l, 1},
      {"ModifierSMSTypeEleve", "ANumeroAbsenceEleve", a, 0},
      {"ModifierSMSTypeEleve", "ANumeroSMSTypeEleve", s, 1},
      {"ModifierSMSTypeResponsable", "ANumeroAbsenceEleve", a, 0},
      {"ModifierSMSTypeResponsable", "ANumeroSMSTypeResponsable", s, 1},
      {"ModifierLettreTypeEleveTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierLettreTypeEleveTableau", "ANumeroLettreTypeEleve", l, 1},
      {"ModifierLettreTypeResponsableTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierLettreTypeResponsableTableau", "ANumeroLettreTypeResponsable", l, 1},
      {"ModifierLettreTypeTuteurTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierLettreTypeTuteurTableau", "ANumeroLettreTypeTuteur", l, 1},
      {"ModifierLettreTypeMaitreDeStageTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierLettreTypeMaitreDeStageTableau", "ANumeroLettreTypeMaitreDeStage", l, 1},
      {"ModifierLettreTypeResponsableDeStageTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierLettreTypeResponsableDeStageTableau", "ANumeroLettreTypeResponsableDeStage", l, 1},
      {"ModifierSMSTypeEleveTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierSMSTypeEleveTableau", "ANumeroSMSTypeEleve", s, 1},
      {"ModifierSMSTypeResponsableTableau", "ATableauAbsences.Elements", a, 0},
      {"ModifierSMSTypeResponsableTableau", "ANumeroSMSTypeResponsable", s, 1},
      {"ModifierCompteurLettresEnvoyees", "ANumeroAbsenceEleve", a, 0},
      {"ModifierCompteurSMSEnvoyes", "ANumeroAbsenceEleve", a, 0},
      {"Supprimer", "ANumeroAbsenceEleve", a, 0},
      {"SupprimerTableau", "ATableauAbsences.Elements", a, 0},
  };
  // This form takes no rows by kind, so the modifier's number is left to the checks that follow.
  essai_services::VerifierNumerosSurTables(Liste, IServiceAbsenceEleve::IID, attendus);

  // The modifier's number travels by its kind: a user copy or a resource.
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceAbsenceEleve::IID);
  // The registration's serialisers are reached through the generic proxy's own description;
  // InfoServiceDe would give the bare one, without them.
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  std::map<std::string, TSerialisateurNumeroEtGenreArticle*> parGenre;
  for (int32_t k = 3; k < info->GetNombreMethodes(); ++k) {
    TInfoMethodeServiceInvocable* methode = info->GetInfoMethodeDIndice(k);
    TInfoParametreServiceInvocable* p = nullptr;
    try {
      // A missing parameter may be reported by an exception or by a null pointer; in both cases
      // the operation is passed over.
      p = methode->GetInfoParametre("AModifiant.Numero");
    } catch (const Exception&) {
      continue;  // no modifier
    }
    if (!p) continue;
    // The cast gives null when the serialiser is of another type or absent. The entry is kept all
    // the same, so that the assertion below can name the operation.
    parGenre[methode->FNom] = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->FSerialisateur.get());
  }
  // In alphabetical order, because the names found come from the keys of a std::map.
  const std::vector<std::string> attendues = {"AjouterPeriode", "ModifierMotif", "ModifierMotifAbsenceTableau",
                                              "SupprimerPeriode"};
  std::vector<std::string> trouvees;
  for (const auto& [operation, serialisateur] : parGenre) {
    SCOPED_TRACE(operation);
    trouvees.push_back(operation);
    ASSERT_NE(serialisateur, nullptr) << "non déclaré par genre";
    // The order of the tables counts in this comparison: the user copies first, then the
    // resources.
    EXPECT_EQ(serialisateur->Tables(), (std::vector<TXiClientServeur_*>{copies, ressources}));
    ASSERT_NE(serialisateur->PremierGenre(), nullptr);
    EXPECT_EQ(serialisateur->PremierGenre()->FNom, "Genre");
  }
  // Comparing the whole lists catches an operation that lost its modifier as well as a new one
  // that takes one.
  EXPECT_EQ(trouvees, attendues);
}

// Method indexes travel on the wire: each template operation stands right
// before its array twin, and the server and its data server agree on it.
TEST(ServiceAbsenceEleveInterface, OrdreDesOperations) {
  // The description comes from the interface alone, so this test needs neither a base nor a
  // registered service.
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceAbsenceEleve>();
  std::vector<std::string> operations;
  for (int32_t m = 3; m < info->GetNombreMethodes(); ++m) operations.push_back(info->GetInfoMethodeDIndice(m)->FNom);
  // The list is compared in order: inserting, removing or moving an operation shifts the index of
  // those after it, and calls would then reach another operation on a peer that still has the
  // former order. The two counter operations have no array twin.
  EXPECT_EQ(operations,
            (std::vector<std::string>{"AjouterPeriode",
                                      "SupprimerPeriode",
                                      "ModifierReglement",
                                      "ModifierReglementTableau",
                                      "ModifierMotif",
                                      "ModifierMotifAbsenceTableau",
                                      "ModifierLettreTypeEleve",
                                      "ModifierLettreTypeEleveTableau",
                                      "ModifierLettreTypeResponsable",
                                      "ModifierLettreTypeResponsableTableau",
                                      "ModifierLettreTypeTuteur",
                                      "ModifierLettreTypeTuteurTableau",
                                      "ModifierLettreTypeMaitreDeStage",
                                      "ModifierLettreTypeMaitreDeStageTableau",
                                      "ModifierLettreTypeResponsableDeStage",
                                      "ModifierLettreTypeResponsableDeStageTableau",
                                      "ModifierSMSTypeEleve",
                                      "ModifierSMSTypeEleveTableau",
                                      "ModifierSMSTypeResponsable",
                                      "ModifierSMSTypeResponsableTableau",
                                      "ModifierCompteurLettresEnvoyees",
                                      "ModifierCompteurSMSEnvoyes",
                                      "Supprimer",
                                      "SupprimerTableau"}));
}

}  // namespace kc::essai_absences_eleves
