// The iCalendar export of timetables over a small base, and the routine of
// the "IcalEmploiDuTemps..." operations.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/base/Exception.h"
#include "core/text/FormatDateTime.h"
#include "core/text/Hexa.h"
#include "model/Horloge.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresLibelleHeure.h"
#include "model/PublisherBase.h"
#include "placement/CacheLiens.h"
#include "placement/ChoixRendu.h"
#include "placement/RenduCours.h"
#include "placement/RessourcesExport.h"
#include "tests/commun/Essais.h"
#include "tests/model/BaseEssai.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "webservice/CacheEmploisDuTempsICal.h"
#include "webservice/EmploisDuTempsICal.h"
#include "webservice/ExportIcalKC.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/SvcWAdmin.h"

namespace essai_export_ical_kc {

using namespace kc;
using ::essai::Domaine;
using ::essai::Semaines;
using G = TypeGenreRessource;
using VS = std::vector<std::string>;

// The physical lines of a text (CR LF ended), continuations unfolded.
VS Lignes(const std::string& texte) {
  // Cuts the text at each CR LF and joins a line that starts with a blank to the line before it,
  // without that blank. The other helpers can then compare whole logical lines wherever the export
  // folded them. Text left after the last CR LF is not returned, and it fails the check at the
  // end.
  VS r;
  size_t debut = 0;
  for (size_t p = texte.find("\r\n"); p != std::string::npos; p = texte.find("\r\n", debut)) {
    std::string l = texte.substr(debut, p - debut);
    if (!l.empty() && l[0] == ' ' && !r.empty())
      r.back() += l.substr(1);
    else
      r.push_back(l);
    debut = p + 2;
  }
  EXPECT_EQ(debut, texte.size()) << "text not ended by CR LF";
  return r;
}

// The events' lines, without BEGIN and END.
std::vector<VS> Evenements(const std::string& calendrier) {
  // Opens a new list at BEGIN:VEVENT and fills it until END:VEVENT. The flag keeps the calendar's
  // own header lines out, and the events stay in the order of the text.
  std::vector<VS> r;
  bool dans = false;
  for (const std::string& l : Lignes(calendrier)) {
    if (l == "BEGIN:VEVENT") {
      r.emplace_back();
      dans = true;
    } else if (l == "END:VEVENT") {
      dans = false;
    } else if (dans) {
      r.back().push_back(l);
    }
  }
  return r;
}

// The value of the first line of a property.
std::string Valeur(const VS& lignes, const std::string& propriete) {
  // The name must be followed by ":" or ";", so a longer property name that begins the same way
  // does not match. The value starts after the first colon, which skips parameters:
  // "SUMMARY;LANGUAGE=fr:MAT" gives "MAT". The marker "(absent)" tells a missing property from an
  // empty one.
  for (const std::string& l : lignes)
    if (l.starts_with(propriete + ":") || l.starts_with(propriete + ";")) return l.substr(l.find(':') + 1);
  return "(absent)";
}

// An iCalendar text value read back: "\n" a line break, "\x" the character x.
std::string Lire(const std::string& v) {
  // Reads an escape and the character after it as a pair, from left to right. An escaped backslash
  // followed by the letter n therefore gives a backslash and an n, not a line break. A lone
  // backslash at the end of the text is kept as it is.
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      ++i;
      r += (v[i] == 'n' || v[i] == 'N') ? '\n' : v[i];
    } else {
      r += v[i];
    }
  }
  return r;
}

// When KC_DOSSIER_CALENDRIERS names a folder (tests/core/text/python/
// calendriers_ical.py), each calendar goes there with the text values a
// parser must read back from it.
void Deposer(const std::string& nom, const VS& calendriers) {
  // Without the variable, nothing is written and the tests run the same way.
  const char* dossier = std::getenv("KC_DOSSIER_CALENDRIERS");
  if (!dossier) return;
  for (size_t i = 0; i < calendriers.size(); ++i) {
    const std::string base = std::string(dossier) + "/" + nom + "_" + std::to_string(i);
    // Binary mode keeps the CR LF endings as the export wrote them.
    std::ofstream(base + ".ics", std::ios::binary) << calendriers[i];
    // The expected values go beside the calendar, one line per property present, in the order of
    // the events. They are written in hexadecimal, so a value with line breaks or accents still
    // fits on one line.
    std::ofstream a(base + ".attendu", std::ios::binary);
    for (const VS& e : Evenements(calendriers[i]))
      for (const char* p : {"SUMMARY", "LOCATION", "DESCRIPTION"}) {
        const std::string v = Valeur(e, p);
        if (v == "(absent)") continue;
        const std::string lu = Lire(v);
        a << p << ' ' << OctetsEnHexa(reinterpret_cast<const uint8_t*>(lu.data()), lu.size()) << '\n';
      }
  }
}

// The base: a grid from Monday 1 September 2025, Monday to Friday, 20
// places a day of 30 minutes from 08h00; a published subject; a teacher,
// promotion A with TD a1, rooms; each resource related to itself (the
// relation the resource interfaces name it by).
struct ExportIcalKC : ::testing::Test, ::essai::TBaseEssai {
  ::kc::essai::TGardeEnv tz{"TZ", "UTC"};
  // Fixed at noon on 6 October 2025. The stamps, the date in the description and the dates in file
  // names all come from it, which is what allows exact comparisons.
  THorlogeFixe horloge{EncodeDateTime(2025, 10, 6, 12, 0, 0, 0)};
  TRenduCoursKC rendu;
  uint32_t prof = 0, A = 0, a1 = 0, salle = 0, civilite = 0;

  // The order matters: a record must exist before another one uses its number, as with the
  // civility given to the teacher. The subject is published because courses of an unpublished
  // subject give no event. The relations of the resources with themselves are needed by
  // ParRelation().
  void SetUp() override {
    SetBaseXiKC(racine.get());
    racine->ParametresLibelleHeure()->CalculerHoraires(0, H_Debut, "08h00", false);
    ModifierMatiere(matiere, [](TypeMatiere& m) {
      m.EstPublie = true;
      m.CodeMatiere = "MAT";
    });
    TypeCivilite c{0, "M."};
    civilite = civilites->Creer(c);
    prof = Ressource(G::Professeur, "Durand");
    ModifierRessource(prof, [&](TypeRessource& r) { r.NumeroCivilite = civilite; });
    A = Ressource(G::Classe, "A");
    a1 = Ressource(G::TD, "A1");
    Relier(A, a1);
    DansPartition(a1, Partition(A, "Groupes"));
    salle = Ressource(G::Salle, "S101");
    for (uint32_t r : {prof, A, a1, salle}) Relier(r, r);
    TCacheLiens::Creer(nullptr, nullptr, nullptr, racine.get());
    // Subjects by code, teachers by civility and name, the others by name.
    TOptionsEmploisDuTempsICal o;
    // The seven formats are, in order, subjects, teachers, groupings, promotions, TD, options and
    // rooms. The values are bits: 2 shows a subject by its code, and 1 | 32 shows a teacher by
    // name and civility, which gives "MAT" and "M. Durand" in the expected texts.
    o.Formats = {2, 1 | 32, 1, 1, 1, 1, 1};
    RenduCoursDesOptionsICal(o, rendu);
  }
  // The pointer to the base is global, so it is cleared before the base of this test goes away.
  void TearDown() override { SetBaseXiKC(nullptr); }

  template <class F>
  void ModifierMatiere(uint32_t numero, F changer) {
    // Reads the whole record, lets the caller change it and writes it back, so the fields the
    // caller does not touch keep their values.
    TypeMatiere m;
    matieres->LireArticleExistant(numero, m);
    changer(m);
    matieres->Modifier(numero, m);
  }
  // A placed course of the resources on the weeks.
  uint32_t CoursDe(std::initializer_list<uint32_t> rs, int32_t place, int32_t duree, TypeDomaine semaines,
                   TypeEtatCours etat = TypeEtatCours::Pose) {
    // Each resource is related to the course over the same weeks as the course itself, so a test
    // that needs a resource on part of the weeks cannot use this helper.
    const uint32_t c = CoursPlace(place, duree, semaines, etat);
    for (uint32_t r : rs) Lier(c, r, semaines);
    return c;
  }
  uint32_t Ferie(TDateTime debut, TDateTime fin) {
    TypeJourFerie f{0, debut, fin};
    return feries->Creer(f);
  }
  // The UID of an event carries this identifier, not the record number of the course.
  uint32_t IdentCours(uint32_t c) { return cours->Donnees(c)->Ident; }

  // Runs the export class directly with the fixture's rendering and without a folder, so the
  // calendars come back as texts. Construire() takes the other way in, through the routine that
  // derives the rendering from the options.
  VS Exporter(std::vector<TypeRessourceImp> liste, TypeDomaine semaines, bool eleve = false,
              TypeFiltreCours filtre = {}) {
    TExportIcalKC e(racine.get(), semaines, rendu, "", false, false, eleve, false);
    VS r;
    EXPECT_TRUE(e.GenererFluxICAL(liste, filtre, r));
    Deposer(r);
    return r;
  }
  // The routine, its calendars deposited for the parser.
  void Construire(std::vector<TypeRessourceImp> liste, const TKcSvcWTableauSemaines& semaines,
                  const TOptionsEmploisDuTempsICal& o, VS& calendriers) {
    ConstruireEmploisDuTempsICal(liste, semaines, o, calendriers);
    Deposer(calendriers);
  }
  // Every calendar under the test's name and a serial number.
  void Deposer(const VS& calendriers) {
    ::essai_export_ical_kc::Deposer(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(depots++),
        calendriers);
  }
  // Starts at 0 for each test and grows with each deposit, so several exports in one test do not
  // overwrite each other's files.
  int depots = 0;
  // The relation of the resource with itself: how the grids name it.
  TypeRessourceImp ParRelation(uint32_t r) {
    // The number in the result is that of the relation, not that of the resource. A resource
    // without a relation with itself gives an empty list; the check then fails, and a blank
    // element is returned so that front() is not called on an empty vector.
    const std::vector<TypeRessourceImp> v = RessourcesImpParRelation(racine.get(), std::vector<uint32_t>{r});
    EXPECT_EQ(v.size(), 1u);
    return v.empty() ? TypeRessourceImp{} : v.front();
  }
};

// Place 2 is two half hours after 08h00, so the course starts at 09:00, and 3 places end it at
// 10:30. Weeks 1 and 3 fall on 1 and 15 September. Each week is an event of its own, with the week
// number in its UID, since two events must not share one. The times carry no "Z" because the time
// zone option is off.
TEST_F(ExportIcalKC, CoursDeDeuxSemainesDeuxEvenementsExacts) {
  const uint32_t c = CoursDe({prof, A, salle}, 2, 3, Domaine({1, 3}));
  // Sets a known modification date, which the export repeats in LAST-MODIFIED.
  ModifierCours(c, [](TypeCours& k) { k.DateModif = EncodeDateTime(2025, 9, 20, 10, 0, 0, 0); });
  const VS cal = Exporter({ParRelation(prof)}, Semaines(1, 4));
  ASSERT_EQ(cal.size(), 1u);
  const std::vector<VS> ev = Evenements(cal[0]);
  ASSERT_EQ(ev.size(), 2u);
  const std::string id = std::to_string(IdentCours(c));
  for (int i = 0; i < 2; ++i) {
    const std::string jour = i == 0 ? "20250901" : "20250915";
    const VS attendu = {
        "CATEGORIES:KALEIDOCHRONE",
        "DTSTAMP:20251006T120000Z",
        "LAST-MODIFIED:20250920T100000Z",
        "UID:Cours-" + id + "-" + (i == 0 ? "1" : "3") + "-M. Durand-Norvel",
        "DTSTART:" + jour + "T090000",
        "DTEND:" + jour + "T103000",
        "SUMMARY;LANGUAGE=fr:MAT - A",  // the calendar's own teacher left out
        "LOCATION;LANGUAGE=fr:S101",
        "DESCRIPTION;LANGUAGE=fr:Matière : MAT\\nEnseignant : M. Durand\\nPromotion : A\\nSalle : S101\\n",
    };
    EXPECT_EQ(ev[i], attendu) << i;
  }
}

TEST_F(ExportIcalKC, EnTeteNomEtDescription) {
  const VS cal = Exporter({ParRelation(prof)}, Semaines(2, 3));
  ASSERT_EQ(cal.size(), 1u);
  // Folded lines are joined first, so the indexes below count logical lines, however long the name
  // and the description are. The size check protects the direct accesses that follow.
  const VS l = Lignes(cal[0]);
  ASSERT_GE(l.size(), 9u);
  const TDateTime premiere = temps.GetPremiereDate();
  // The period is formatted by the function of the model for days 1 to 5, so the expected text
  // follows its wording. The last check of the test makes sure that it really holds a year,
  // because an empty period on both sides would also compare equal.
  const std::string periode = TMethodesDomaineKC::ToStrDateKC(Semaines(2, 3), 1, 5, "duau dd mmmm yyyy", premiere);
  const std::string cle = TCleUnique(racine.get()).StrRessource(prof, " ");
  EXPECT_EQ(l[0], "BEGIN:VCALENDAR");
  EXPECT_EQ(l[2], "PRODID:KALEIDOCHRONE");
  EXPECT_EQ(l[4], "X-CALSTART:20250908T000000Z");  // Monday of week 2
  EXPECT_EQ(l[5], "X-CALEND:20250919T000000Z");    // Friday of week 3
  EXPECT_EQ(Lire(l[6].substr(l[6].find(':') + 1)), "KAL - " + cle + " - " + periode);
  EXPECT_EQ(Lire(l[7].substr(l[7].find(':') + 1)),
            "Emploi du temps de " + cle + " généré par le logiciel KC (Norvel) le 06 oct. 2025 - " +
                TEtablissement::StrNomEtablissementPrincipal() + " - valable sur la période " + periode +
                " - Semaines : " + TMethodesDomaine::ToStrSemaineDomaine(Semaines(2, 3), true, premiere));
  EXPECT_EQ(l.back(), "END:VCALENDAR");
  EXPECT_NE(periode.find("2025"), std::string::npos) << periode;
}

// A student in A and in a1: a course of both comes once a week.
TEST_F(ExportIcalKC, EleveUnEvenementParSemaineParDeuxRessources) {
  // The student belongs to the promotion and to its TD, and the course is related to both, so it
  // is reachable by two ways. It must still give a single event in each of its 2 weeks, not 4 in
  // all.
  const uint32_t e = Eleve("Martin");
  Membre(e, A);
  Membre(e, a1);
  const uint32_t c = CoursDe({prof, A, a1}, 0, 2, Domaine({1, 2}));
  const TypeListeRessourceImp l = RessourcesEmploiDuTempsEleve(racine.get(), e, Semaines(1, 4));
  EXPECT_EQ(l.Items(), (std::vector<TypeRessourceImp>{{A, ClasseImp}, {a1, TDImp}}));
  const VS cal = Exporter({{e, EleveImp}}, Semaines(1, 4), true);
  ASSERT_EQ(cal.size(), 1u);
  const std::vector<VS> ev = Evenements(cal[0]);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(Valeur(ev[0], "DTSTART"), "20250901T080000");
  EXPECT_EQ(Valeur(ev[1], "DTSTART"), "20250908T080000");
  EXPECT_TRUE(Valeur(ev[0], "UID").starts_with("Cours-" + std::to_string(IdentCours(c)) + "-1-")) << Valeur(ev[0], "UID");
  // The calendar's name lists the student's resources.
  const std::string nom = Lire(Valeur(Lignes(cal[0]), "X-WR-CALNAME"));
  // The name is searched for the opening bracket, the first resource and the comma after it, which
  // shows that a list follows and not a single resource.
  EXPECT_NE(nom.find(" (" + TCleUnique(racine.get()).StrRessource(A, " ") + ", "), std::string::npos) << nom;
}

TEST_F(ExportIcalKC, FinAMinuitLeLendemain) {
  // The end of place 19, the last of the day, is set to midnight. The course takes places 18 and
  // 19: it starts at 17:00 on 1 September and must end at 00:00 on the 2nd. With the date of the
  // 1st, the end would come before the start.
  racine->ParametresLibelleHeure()->CalculerHoraires(19, H_Fin, "00h00", true, false);
  CoursDe({prof}, 18, 2, Domaine({1}));
  const std::vector<VS> ev = Evenements(Exporter({ParRelation(prof)}, Domaine({1}))[0]);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(Valeur(ev[0], "DTSTART"), "20250901T170000");
  EXPECT_EQ(Valeur(ev[0], "DTEND"), "20250902T000000");
}

TEST_F(ExportIcalKC, FeriesCoupesALaPeriode) {
  Ferie(JourSemaine(2, 2), JourSemaine(2, 2));    // one day in week 2
  Ferie(JourSemaine(0, 0), JourSemaine(9, 4));    // over the whole range
  Ferie(JourSemaine(8, 0), JourSemaine(8, 4));    // after it
  // Weeks 2 and 3 run from Monday 8 to Friday 19 September. The long holiday is cut to these days,
  // and the one in week 8 is dropped. In iCalendar an end given as a date is excluded, so the day
  // of the 10th ends on the 11th and the cut period ends on the 20th. A single day is called
  // "Férié" and several days "Vacances".
  const std::vector<VS> ev = Evenements(Exporter({ParRelation(prof)}, Semaines(2, 3))[0]);
  ASSERT_EQ(ev.size(), 2u);
  const VS un = {"CATEGORIES:KALEIDOCHRONE", "DTSTAMP:20251006T120000Z", "UID:Férié-1-M. Durand-Norvel",
                 "DTSTART;VALUE=DATE:20250910", "DTEND;VALUE=DATE:20250911", "SUMMARY;LANGUAGE=fr:Férié"};
  const VS tout = {"CATEGORIES:KALEIDOCHRONE", "DTSTAMP:20251006T120000Z", "UID:Férié-2-M. Durand-Norvel",
                   "DTSTART;VALUE=DATE:20250908", "DTEND;VALUE=DATE:20250920", "SUMMARY;LANGUAGE=fr:Vacances"};
  EXPECT_EQ(ev[0], un);
  EXPECT_EQ(ev[1], tout);
}

TEST_F(ExportIcalKC, CoursSansEvenement) {
  struct Cas {
    const char* nom;
    int32_t place;
    TypeEtatCours etat;
    bool publiee;
  };
  // A course needs a valid place, the placed state and a published subject to appear. The grid has
  // 5 x 20 = 100 places numbered from 0, so place 100 is the first one outside it.
  const Cas cas[] = {
      {"placed, published", 2, TypeEtatCours::Pose, true},
      {"subject not published", 2, TypeEtatCours::Pose, false},
      {"not placed", 100, TypeEtatCours::Pose, true},
      {"failed", 2, TypeEtatCours::EnEchec, true},
      {"to place", 2, TypeEtatCours::APoser, true},
  };
  for (const Cas& k : cas) {
    // Each case has its own subject and its own teacher, so the courses of earlier cases cannot
    // appear in its calendars.
    const uint32_t m = Matiere(k.nom);
    ModifierMatiere(m, [&](TypeMatiere& x) { x.EstPublie = k.publiee; });
    const uint32_t p = Ressource(G::Professeur, k.nom);
    Relier(p, p);
    const uint32_t c = CoursDe({p}, k.place, 2, Domaine({1}), k.etat);
    ModifierCours(c, [&](TypeCours& x) { x.NumeroMatiere = m; });
    // The first row is the one expected to give an event. It is recognised by its address, so it
    // has to stay first in the table.
    const size_t attendu = &k == &cas[0] ? 1 : 0;
    EXPECT_EQ(Evenements(Exporter({ParRelation(p)}, Domaine({1}))[0]).size(), attendu) << k.nom;
    // A subject calendar checks its own subject the same way.
    EXPECT_EQ(Evenements(Exporter({{m, MatiereImp}}, Domaine({1}))[0]).size(), attendu) << k.nom;
  }
}

// A list whose first element is a subject: every element a subject.
TEST_F(ExportIcalKC, ListeDeMatieres) {
  const uint32_t autre = Matiere("Physique");
  ModifierMatiere(autre, [](TypeMatiere& m) { m.EstPublie = true; });
  const uint32_t c = CoursDe({prof, A}, 4, 2, Domaine({1, 2}));
  // The second element is deliberately marked as a teacher while its number is that of a subject.
  // Read as its mark says, it would point at a resource. The kind of the first element decides for
  // the whole list.
  const VS cal = Exporter({{matiere, MatiereImp}, {autre, ProfesseurImp}}, Semaines(1, 2));
  ASSERT_EQ(cal.size(), 2u);
  size_t total = 0;
  for (const std::string& k : cal) {
    const std::vector<VS> ev = Evenements(k);
    total += ev.size();
    for (const VS& e : ev) EXPECT_TRUE(Valeur(e, "UID").starts_with("Cours-" + std::to_string(IdentCours(c))));
  }
  EXPECT_EQ(total, 2u);  // the two weeks of the course, in the calendar of its subject only
}

TEST_F(ExportIcalKC, CalendriersIdentiquesFusionnesEtTries) {
  // The room is asked for twice and its two equal calendars become one, so three requests give two
  // texts. They are sorted by content: the caller cannot match a calendar to a request by its
  // position.
  const VS cal = Exporter({ParRelation(salle), ParRelation(prof), ParRelation(salle)}, Domaine({1}));
  ASSERT_EQ(cal.size(), 2u);
  EXPECT_LT(cal[0], cal[1]);
  // An empty list of resources gives no calendar at all, not an empty one.
  EXPECT_TRUE(Exporter({}, Domaine({1})).empty());
}

TEST_F(ExportIcalKC, OralEtLibellesSingulierPluriel) {
  // A teacher without civility appears by name alone, with no blank left in front. Having two
  // teachers also brings the plural "Enseignants", while the single promotion keeps its singular
  // label.
  const uint32_t p2 = Ressource(G::Professeur, "Bernard");  // without civility
  const uint32_t c = CoursDe({prof, p2, A}, 0, 2, Domaine({1}));
  // The oral is a separate record that points to the course by its number. It adds "Oral" in front
  // of the summary and as the first line of the description. The comma between the teachers is
  // escaped because a bare comma separates values in iCalendar text.
  TypeOral o;
  oraux->InitialiserArticle(o);
  o.NumeroCours = c;
  oraux->Creer(o);
  const std::vector<VS> ev = Evenements(Exporter({ParRelation(A)}, Domaine({1}), false,
                                                 TypeFiltreCours{impAvecClassePourClasse})[0]);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(Valeur(ev[0], "SUMMARY"), "Oral - MAT - M. Durand\\, Bernard - A");
  EXPECT_EQ(Valeur(ev[0], "DESCRIPTION"),
            "Oral\\nMatière : MAT\\nEnseignants : M. Durand\\, Bernard\\nPromotion : A\\n");
}

// A cancelled course becomes an event when the filter asks, beside a course
// of the same number in the same week (the two were once taken for one).
TEST_F(ExportIcalKC, AnnulationsAvecLeFiltre) {
  // The cancellation is built to have the same record number as this course, in its own table, and
  // to fall in the same week. An export that recognised events by number and week alone would lose
  // one of the two.
  const uint32_t c = CoursDe({prof}, 2, 2, Domaine({1}));
  TypeMotifAnnulation m;
  motifsAnnulation->InitialiserArticle(m);
  m.Libelle = "Grève";
  const uint32_t motif = motifsAnnulation->Creer(m);
  TypeAnnulationCours a;
  annulations->InitialiserArticle(a);
  a.DomaineAnnulation = Domaine({1});
  a.Place = 22;  // Tuesday 09h00
  a.Duree = 2;
  a.NumeroMatiere = matiere;
  a.NumeroTypologie = cours->Donnees(c)->NumeroTypologie;
  a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 =
      cours->Donnees(c)->NumeroPonderationAvantApport;
  a.Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie};
  a.NumeroMotifAnnulation = motif;
  a.DateAnnulation = EncodeDateTime(2025, 8, 30, 9, 0, 0, 0);
  const uint32_t annulation = annulations->Creer(a);
  ASSERT_EQ(annulation, c) << "the fixture needs a cancellation numbered like the course";
  // Without this relation the cancellation would have no link to the teacher, whose calendar is
  // the one exported.
  TypeRelationAnnulationCoursRessource r;
  ressourcesAnnulations->InitialiserArticle(r);
  r.NumeroAnnulationCours = annulation;
  r.NumeroRessource = prof;
  r.DomaineRelation = Domaine({1});
  ressourcesAnnulations->Creer(r);

  // Without the filter, the course that still stands is the only event. The second export differs
  // by the filter alone, so the extra event comes from it.
  EXPECT_EQ(Evenements(Exporter({ParRelation(prof)}, Semaines(1, 2))[0]).size(), 1u);
  const std::vector<VS> ev =
      Evenements(Exporter({ParRelation(prof)}, Semaines(1, 2), false, TypeFiltreCours{impAvecCoursAnnules})[0]);
  ASSERT_EQ(ev.size(), 2u);
  const VS attendu = {
      "CATEGORIES:KALEIDOCHRONE",
      "DTSTAMP:20251006T120000Z",
      "LAST-MODIFIED:20250830T090000Z",
      "UID:ANNULÉ-" + std::to_string(annulations->Donnees(annulation)->Ident) + "-1-M. Durand-Norvel",
      "DTSTART:20250902T090000",
      "DTEND:20250902T100000",
      "SUMMARY;LANGUAGE=fr:ANNULÉ : MAT",
      "DESCRIPTION;LANGUAGE=fr:Motif d'annulation : Grève\\nMatière : MAT\\nEnseignant : M. Durand\\n",
  };
  // The cancelled course comes second: it is on Tuesday and the other one on Monday. Place 22 is
  // 20 + 2, the same 09:00 one day later. Its UID starts with "ANNULÉ" and uses the identifier of
  // the cancellation, so it cannot equal the UID of a course.
  EXPECT_EQ(ev[1], attendu);
  EXPECT_EQ(Valeur(ev[0], "DTSTART"), "20250901T090000");
}

// Texts of the base go out escaped and read back as they are; the memo's
// line breaks become blanks, long lines are folded.
TEST_F(ExportIcalKC, TextesDeLaBaseEchappes) {
  // Holds the characters that iCalendar escapes (semicolon, comma, backslash) and quotes, which
  // must go out unchanged.
  const std::string code = "Ma;th, \"x\" \\ y";
  // The CR LF must become a single blank, the accents take several bytes each, and the 120 letters
  // force the line to be folded.
  const std::string memo = "première ligne\r\nseconde, « éè » " + std::string(120, 'z');
  ModifierMatiere(matiere, [&](TypeMatiere& m) { m.CodeMatiere = code; });
  const uint32_t c = CoursDe({prof}, 0, 2, Domaine({1}));
  ModifierCours(c, [&](TypeCours& k) { k.Memo = memo; });
  TOptionsEmploisDuTempsICal o;
  o.Formats[ffiMatieres] = 2;
  o.AvecMemo = true;
  VS cal;
  Construire({ParRelation(prof)}, {1}, o, cal);
  ASSERT_EQ(cal.size(), 1u);
  const std::vector<VS> ev = Evenements(cal[0]);
  ASSERT_EQ(ev.size(), 1u);
  const std::string uneLigne = "première ligne seconde, « éè » " + std::string(120, 'z');
  // With the memo asked for, the summary is the code followed by the memo. Read back, it must be
  // the text of the base; the next check looks at the escaped form itself, since a reader alone
  // could hide a missing escape.
  EXPECT_EQ(Lire(Valeur(ev[0], "SUMMARY")), code + " - " + uneLigne);
  EXPECT_TRUE(Valeur(ev[0], "SUMMARY").starts_with(R"(Ma\;th\, "x" \\ y - )")) << Valeur(ev[0], "SUMMARY");
  EXPECT_EQ(Lire(Valeur(ev[0], "DESCRIPTION")), "Matière : " + code + "\nMémo : " + uneLigne + "\n");
  // Walks over the physical lines, without unfolding. The limit of 75 counts bytes, not
  // characters, and leaves out the line end, as iCalendar defines it.
  for (size_t p = 0, q; (q = cal[0].find("\r\n", p)) != std::string::npos; p = q + 2)
    EXPECT_LE(q - p, 75u) << cal[0].substr(p, q - p);
}

TEST_F(ExportIcalKC, NomsDeFichiers) {
  // The identifier holds characters that a file name cannot carry everywhere. In the expected
  // names the angle brackets become square ones and the colon disappears, so "ID<1>:x" gives
  // "ID[1]x".
  ModifierRessource(prof, [](TypeRessource& r) { r.Identifiant = "ID<1>:x"; });
  const std::string cle = TCleUnique(racine.get()).StrRessource(prof, " ");
  TExportIcalKC e(racine.get(), Domaine({1}), rendu, "", true, false, false, false);
  struct Cas {
    bool uid, cle;
    std::string attendu;
  };
  // The key is cleaned here by removing the forbidden characters, so the expected name stays right
  // whatever the key of the teacher holds.
  std::string clePropre;
  for (char ch : cle)
    if (std::string_view("?*,\"~/\\<>:|").find(ch) == std::string_view::npos) clePropre += ch;
  const Cas cas[] = {
      {false, true, clePropre + "_06-10-2025.ics"},
      {true, false, "ID[1]x_06-10-2025.ics"},
      {true, true, "ID[1]x_" + clePropre + "_06-10-2025.ics"},
  };
  const std::filesystem::path dossier = std::filesystem::path(::testing::TempDir()) / "ics";
  for (const Cas& k : cas) {
    // The folder is removed before each case, so a file left by the previous one cannot make the
    // test pass. The export has to create the folder itself.
    std::filesystem::remove_all(dossier);
    TExportIcalKC f(racine.get(), Domaine({1}), rendu, dossier.string(), true, false, false, false);
    ASSERT_TRUE(f.GenererICAL(std::vector<TypeRessourceImp>{ParRelation(prof)}, {}, k.uid, k.cle));
    EXPECT_TRUE(std::filesystem::exists(dossier / k.attendu)) << k.attendu;
    // Asked afterwards, the exporter gives the name that it has just used. Here the teacher is
    // named by resource number, while the export above received the number of its relation.
    EXPECT_EQ(f.NomFichierGenere({prof, ProfesseurImp}, " "), k.attendu);
  }
  // Empty calendars refused: a calendar without course is not written.
  std::filesystem::remove_all(dossier);
  TExportIcalKC vide(racine.get(), Domaine({1}), rendu, dossier.string(), false, false, false, true);
  // Leaving out an empty calendar is not a failure: the answer is true, and the folder exists
  // without any file. The same exporter then writes a file once the teacher has a course.
  EXPECT_TRUE(vide.GenererICAL(std::vector<TypeRessourceImp>{ParRelation(prof)}, {}, false, true));
  EXPECT_TRUE(std::filesystem::is_empty(dossier));
  CoursDe({prof}, 0, 2, Domaine({1}));
  EXPECT_TRUE(vide.GenererICAL(std::vector<TypeRessourceImp>{ParRelation(prof)}, {}, false, true));
  EXPECT_FALSE(std::filesystem::is_empty(dossier));
}

// --- the routine

TEST_F(ExportIcalKC, BitsDesFormats) {
  struct Cas {
    TypeFamilleFormatICal famille;
    uint32_t valeur;
    bool actif;
    uint8_t attendu;  // the set's byte
  };
  // The bits of a request do not match those of the rendering sets, so each bit is tried alone.
  // For teachers, 1 asks for the name and sets 0b0000010, and 2 asks for capitals and sets
  // 0b0010000. A value beyond the known bits selects all the parts that the family offers: 8 for
  // subjects gives 0b111, and 64 for teachers gives the six bits above together, 0b1011111. Zero
  // turns the family off.
  const Cas cas[] = {
      {ffiMatieres, 0, false, 0},       {ffiMatieres, 1, true, 0b010},   {ffiMatieres, 3, true, 0b011},
      {ffiMatieres, 7, true, 0b111},    {ffiMatieres, 8, true, 0b111},   {ffiMatieres, 0xFFFFFFFF, true, 0b111},
      // teachers: name, capitals, first name, initial, code, civility
      {ffiEnseignants, 1, true, 0b0000010},  {ffiEnseignants, 2, true, 0b0010000},
      {ffiEnseignants, 4, true, 0b0000100},  {ffiEnseignants, 8, true, 0b1000000},
      {ffiEnseignants, 16, true, 0b0000001}, {ffiEnseignants, 32, true, 0b0001000},
      {ffiEnseignants, 64, true, 0b1011111},
      {ffiRegroupements, 2, true, 0b001},  {ffiRegroupements, 4, true, 0b011},
      // rooms: name, code, long label; the capacity stays out
      {ffiSalles, 1, true, 0b0010},  {ffiSalles, 2, true, 0b0001},  {ffiSalles, 15, true, 0b0111},
  };
  for (const Cas& k : cas) {
    TOptionsEmploisDuTempsICal o;
    o.Formats[k.famille] = k.valeur;
    TRenduCoursKC r;
    RenduCoursDesOptionsICal(o, r);
    uint8_t octet = 0;
    bool actif = false;
    // Reads the set as its first byte, which is enough for families of up to eight parts. A family
    // added to the table needs its own branch here; otherwise it would be compared as empty and
    // inactive.
    switch (k.famille) {
      case ffiMatieres: octet = r.FRenduMatiere.Octets()[0]; actif = r.FMatiere.Actif; break;
      case ffiEnseignants: octet = r.FRenduProf.Octets()[0]; actif = r.FEnseignant.Actif; break;
      case ffiRegroupements: octet = r.FRenduGroupe.Octets()[0]; actif = r.FRegroupement.Actif; break;
      case ffiSalles: octet = r.FRenduSalle.Octets()[0]; actif = r.FSalle.Actif; break;
      default: break;
    }
    EXPECT_EQ(octet, k.attendu) << int{k.famille} << " " << k.valeur;
    EXPECT_EQ(actif, k.actif) << int{k.famille} << " " << k.valeur;
  }
}

TEST_F(ExportIcalKC, RoutineMatieresSelonFormat) {
  ModifierMatiere(matiere, [](TypeMatiere& m) { m.NomComplet = "Mathématiques générales"; });
  CoursDe({prof}, 0, 2, Domaine({1}));
  struct Cas {
    uint32_t format;
    std::string resume;
  };
  // The parts come out in a fixed order, code, label, full name, whatever the value of their bits:
  // the label is bit 1 and the code bit 2, yet 3 gives "MAT - Mathématiques". With 0 the event
  // remains but has no summary line.
  const Cas cas[] = {{0, "(absent)"},
                     {1, "Mathématiques"},
                     {3, "MAT - Mathématiques"},
                     {7, "MAT - Mathématiques - Mathématiques générales"}};
  for (const Cas& k : cas) {
    TOptionsEmploisDuTempsICal o;
    o.Formats[ffiMatieres] = k.format;
    VS cal;
    Construire({ParRelation(prof)}, {1}, o, cal);
    ASSERT_EQ(cal.size(), 1u);
    const std::vector<VS> ev = Evenements(cal[0]);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(Valeur(ev[0], "SUMMARY"), k.resume) << k.format;
  }
}

TEST_F(ExportIcalKC, RoutineSemaine53RefuseeAvantTout) {
  // The output starts with a marker. Finding it unchanged at the end proves that the weeks are
  // checked before the list is cleared or filled.
  VS cal{"avant"};
  TOptionsEmploisDuTempsICal o;
  try {
    ConstruireEmploisDuTempsICal(std::vector<TypeRessourceImp>{ParRelation(prof)}, {1, 53}, o, cal);
    FAIL() << "week 53 accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
  }
  EXPECT_EQ(cal, VS{"avant"});
}

TEST_F(ExportIcalKC, RoutineSemainesVidesEtDateSeances) {
  CoursDe({prof}, 0, 2, Domaine({1}));
  TOptionsEmploisDuTempsICal o;
  o.Formats[ffiMatieres] = 1;
  VS sans, avec, vide;
  Construire({ParRelation(prof)}, {1}, o, sans);
  o.AvecDateSeances = true;
  Construire({ParRelation(prof)}, {1}, o, avec);
  // The session dates option leaves the text as it was. Whole calendars can be compared because
  // the clock is fixed and both carry the same stamp.
  EXPECT_EQ(avec, sans);
  ASSERT_EQ(sans.size(), 1u);
  EXPECT_EQ(Evenements(sans[0]).size(), 1u);
  Construire({ParRelation(prof)}, {}, o, vide);
  // No week asked gives one calendar without events, not an empty list.
  ASSERT_EQ(vide.size(), 1u);
  EXPECT_TRUE(Evenements(vide[0]).empty());
}

// The linked-course switches reach the grids: a promotion's calendar shows
// its own courses and its TD's only when asked.
TEST_F(ExportIcalKC, RoutineLiensDeCours) {
  CoursDe({A}, 0, 2, Domaine({1}));
  CoursDe({a1}, 4, 2, Domaine({1}));
  struct Cas {
    bool promotion, td;
    std::vector<std::string> debuts;
  };
  // With both switches off, the promotion's calendar is empty even of its own course. The two
  // courses start at different hours, 08:00 for the promotion and 10:00 for the TD (place 4), so
  // the start times tell which switch let which course through.
  const Cas cas[] = {
      {false, false, {}},
      {true, false, {"20250901T080000"}},
      {false, true, {"20250901T100000"}},
      {true, true, {"20250901T080000", "20250901T100000"}},
  };
  for (const Cas& k : cas) {
    TOptionsEmploisDuTempsICal o;
    o.Liens[lciCoursDeLaPromotion] = k.promotion;
    o.Liens[lciCoursDesTDDePromotion] = k.td;
    VS cal;
    Construire({ParRelation(A)}, {1}, o, cal);
    ASSERT_EQ(cal.size(), 1u);
    std::vector<std::string> debuts;
    for (const VS& e : Evenements(cal[0])) debuts.push_back(Valeur(e, "DTSTART"));
    EXPECT_EQ(debuts, k.debuts) << k.promotion << k.td;
  }
}

TEST_F(ExportIcalKC, RoutineFuseauHoraire) {
  ::kc::essai::TGardeEnv paris{"TZ", "Europe/Paris"};
  // The inner guard replaces the UTC of the fixture until the end of the test. Place 2 is 09:00 in
  // Paris, two hours ahead of UTC on 1 September, so the event starts at 07:00Z. The stamp moves
  // in the same way: noon on 6 October, still summer time, becomes 10:00Z.
  CoursDe({prof}, 2, 2, Domaine({1}));
  TOptionsEmploisDuTempsICal o;
  o.AvecFuseauHoraire = true;
  VS cal;
  Construire({ParRelation(prof)}, {1}, o, cal);
  ASSERT_EQ(cal.size(), 1u);
  const std::vector<VS> ev = Evenements(cal[0]);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(Valeur(ev[0], "DTSTART"), "20250901T070000Z");
  EXPECT_EQ(Valeur(ev[0], "DTEND"), "20250901T080000Z");
  EXPECT_EQ(Valeur(ev[0], "DTSTAMP"), "20251006T100000Z");
}

TEST_F(ExportIcalKC, RelationsDesRessourcesEtCurseur) {
  const uint32_t sansRelation = Ressource(G::Salle, "Seule");
  const uint32_t relationProf = relationsRessources->ChercherRelationEntre(prof, prof);
  ASSERT_NE(relationProf, 0u);
  const uint32_t relationA1 = relationsRessources->ChercherRelationEntre(A, a1);
  // The direction counts: the relation goes from the promotion to its TD, and the opposite order
  // below finds nothing. A failed search leaves the cursor where the successful one put it.
  ASSERT_TRUE(AccederRelationRessources(racine.get(), A, a1));
  EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), relationA1);
  EXPECT_FALSE(AccederRelationRessources(racine.get(), a1, A));
  // The room without a relation with itself and the unknown number 999 are left out silently, and
  // the others keep their order. A caller must not match the results to its request by position.
  const std::vector<TypeRessourceImp> v =
      RessourcesImpParRelation(racine.get(), std::vector<uint32_t>{prof, sansRelation, 999, a1});
  EXPECT_EQ(v, (std::vector<TypeRessourceImp>{{relationProf, ProfesseurImp},
                                              {relationsRessources->ChercherRelationEntre(a1, a1), TDImp}}));
  EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), relationA1);
}

// The calendars kept by the base: served again with the stamp of the call,
// apart per request and per day, dropped by any change of the base (the
// commands of a broadcast reach the publisher as this change does).
TEST_F(ExportIcalKC, CalendriersGardesJusquAUnChangement) {
  ::kc::essai::TGardeEnv paris{"TZ", "Europe/Paris"};
  TCacheEmploisDuTempsICal* cache = TCacheEmploisDuTempsICal::Creer(racine.get());
  ASSERT_EQ(TCacheEmploisDuTempsICal::De(racine.get()), cache);
  const uint32_t c = CoursDe({prof, salle}, 2, 2, Domaine({1}));
  TOptionsEmploisDuTempsICal o;
  o.AvecFuseauHoraire = true;
  // Asks for the same teacher with the same options each time, so the weeks and the clock are what
  // changes from one request to the next.
  const auto construire = [&](const TKcSvcWTableauSemaines& semaines) {
    VS cal;
    Construire({ParRelation(prof)}, semaines, o, cal);
    EXPECT_EQ(cal.size(), 1u);
    return cal.empty() ? VS{} : cal;
  };
  const auto horodatages = [](const VS& cal) {
    VS h;
    for (const VS& e : Evenements(cal.at(0))) h.push_back(Valeur(e, "DTSTAMP"));
    return h;
  };
  // Replaces each stamp by "-", so that two calendars can be compared on everything else.
  const auto sansHorodatages = [](VS cal) {
    for (std::string& t : cal) TCacheEmploisDuTempsICal::RemplacerHorodatages(t, "-");
    return cal;
  };
  // The first request makes the calendar and stores it. Its text is kept in the test to be
  // compared with what the cache gives later.
  const VS premier = construire({1});
  EXPECT_EQ(cache->Nombre(), 1u);
  EXPECT_EQ(horodatages(premier), VS{"20251006T100000Z"});
  {
    // Five seconds later: the kept text, stamped now; other weeks asked are
    // another entry.
    THorlogeFixe plusTard{EncodeDateTime(2025, 10, 6, 12, 0, 5, 0)};
    const VS garde = construire({1});
    // The stamp is that of the second call, five seconds later, while the rest equals the first
    // text. A kept calendar is therefore not returned as it stands: its stamps are rewritten each
    // time.
    EXPECT_EQ(horodatages(garde), VS{"20251006T100005Z"});
    EXPECT_EQ(sansHorodatages(garde), sansHorodatages(premier));
    construire({1, 2});
    EXPECT_EQ(cache->Nombre(), 2u);
  }
  {
    // The next day: made again (the description names the day).
    THorlogeFixe lendemain{EncodeDateTime(2025, 10, 7, 9, 0, 0, 0)};
    const VS suivant = construire({1});
    // Weeks {1} have now been asked on two days, which makes a third entry: the day is part of
    // what tells entries apart, and the entry of the day before is still there.
    EXPECT_EQ(cache->Nombre(), 3u);
    EXPECT_EQ(horodatages(suivant), VS{"20251007T070000Z"});
    EXPECT_NE(sansHorodatages(suivant), sansHorodatages(premier));
  }
  // The course moved, as a broadcast's command moves it (the network table
  // tells the publisher): every calendar dropped, the next one shows the move.
  ModifierCours(c, [](TypeCours& k) { k.Place = 3; });
  EXPECT_EQ(cache->Nombre(), 3u);  // the test base's own tables tell nobody
  // The notice is sent by hand here, as the table of a real session would do. It empties the whole
  // cache, including the entries for other weeks.
  racine->Publisher()->NotifierTable(cours, cNotifApresModification, c, nullptr);
  EXPECT_EQ(cache->Nombre(), 0u);
  const VS apres = construire({1});
  ASSERT_EQ(Evenements(apres.at(0)).size(), 1u);
  // The course went from place 2 to place 3, half an hour later: 09:30 in Paris, 07:30Z. The first
  // text, checked on the next line, is a copy that the emptied cache does not affect.
  EXPECT_EQ(Valeur(Evenements(apres.at(0))[0], "DTSTART"), "20250901T073000Z");
  EXPECT_EQ(Valeur(Evenements(premier.at(0))[0], "DTSTART"), "20250901T070000Z");
  EXPECT_EQ(cache->Nombre(), 1u);
}

// The stamp lines of a text written anew, whatever their length; the other
// lines untouched.
TEST(CacheEmploisDuTempsICal, RemplacerHorodatages) {
  // A stamp counts when its name starts a line and the line is closed by CR LF. The second row has
  // two stamps of different lengths, which checks that the search goes on from the right position
  // after a replacement changes the size of the text.
  struct Cas {
    std::string avant, apres;
  } cas[] = {
      {"BEGIN:VEVENT\r\nDTSTAMP:20250101T000000Z\r\nUID:a\r\n", "BEGIN:VEVENT\r\nDTSTAMP:N\r\nUID:a\r\n"},
      {"X\r\nDTSTAMP:1\r\nY\r\nDTSTAMP:22\r\n", "X\r\nDTSTAMP:N\r\nY\r\nDTSTAMP:N\r\n"},
      {"SUMMARY:DTSTAMP:1\r\n", "SUMMARY:DTSTAMP:1\r\n"},  // not a stamp line
      {"X\r\nDTSTAMP:1", "X\r\nDTSTAMP:1"},                // no line end: left
  };
  for (const Cas& c : cas) {
    std::string t = c.avant;
    TCacheEmploisDuTempsICal::RemplacerHorodatages(t, "N");
    EXPECT_EQ(t, c.apres) << c.avant;
  }
}

// The resources named by their relations leave the relations' cursor alone:
// it is shared by the request threads and may hold an edit in progress,
// which a move and a move back would drop.
TEST_F(ExportIcalKC, RelationsDesRessourcesSansToucherAuCurseur) {
  const uint32_t relationA1 = relationsRessources->ChercherRelationEntre(A, a1);
  ASSERT_TRUE(relationsRessources->Courant()->Acceder(relationA1));
  // This is a reference to the edit buffer of the cursor, not a copy, so the assignment below
  // changes the buffer while the table keeps the old value.
  TypeRelationRessources& fenetre = relationsRessources->Courant()->Fenetre();
  ASSERT_EQ(fenetre.NumeroRessource2, a1);
  fenetre.NumeroRessource2 = salle;  // not written back
  const std::vector<TypeRessourceImp> v = RessourcesImpParRelation(racine.get(), std::vector<uint32_t>{prof, salle});
  EXPECT_EQ(v, (std::vector<TypeRessourceImp>{{relationsRessources->ChercherRelationEntre(prof, prof), ProfesseurImp},
                                              {relationsRessources->ChercherRelationEntre(salle, salle), SalleImp}}));
  // The current number alone would not prove enough: moving away and back would restore it but
  // reload the buffer. The room written in the buffer must still be there as well.
  EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), relationA1);
  EXPECT_EQ(relationsRessources->Courant()->Fenetre().NumeroRessource2, salle);
}

// The "IcalEmploiDuTemps..." operations of the teachers, students, rooms,
// promotions and TD/options interfaces, through SOAP requests over the same base.
struct IcalEmploisDuTempsSvcW : ExportIcalKC {
  uint32_t prof2 = 0, B = 0, b1 = 0, salle2 = 0, e1 = 0, e2 = 0, c1 = 0, c2 = 0;
  // Adds a second set of resources parallel to the first, with nothing in common between the two
  // courses: one has the first teacher, promotion and room in week 1, the other has the second
  // ones in week 2. A calendar that shows both courses has therefore mixed up its resources. The
  // interfaces and factories are registered before any SOAP call is made.
  void SetUp() override {
    ExportIcalKC::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    racine->ParametresConfiguration()->SetGestionParEleves(true);
    prof2 = Ressource(G::Professeur, "Petit");
    B = Ressource(G::Classe, "B");
    salle2 = Ressource(G::Salle, "S102");
    b1 = Ressource(G::TD, "B1");
    Relier(B, b1);
    DansPartition(b1, Partition(B, "Groupes"));
    for (uint32_t r : {prof2, B, b1, salle2}) Relier(r, r);
    e1 = Eleve("Martin");
    Membre(e1, A);
    e2 = Eleve("Bernard");
    Membre(e2, B);
    // The TD is not related to this course: it sees it through its promotion. The students are
    // likewise members of a promotion and have no course of their own.
    c1 = CoursDe({prof, A, salle}, 2, 2, Domaine({1}));
    c2 = CoursDe({prof2, B, salle2}, 6, 2, Domaine({2}));
  }
};

// One row describes one interface, so the same checks run on all of them. What varies is the names
// of the operations and parameters, the format renamed for the interface's own family, and the
// message for an unknown key.
struct TCasIcal {
  const char* Interface;
  const char* TypeCle;
  const char* Unique;
  const char* Tableau;
  const char* ParametreCle;
  const char* FormatPropre;  // the format of the interface's own family
  int IndexFormatPropre;     // its place among the seven, -1 when none
  // The linked-course switches that follow the formats, the first true.
  std::vector<const char*> Liens;
  const char* FauteCle;      // "%u" the unknown key
  const char* FormatPropre2 = nullptr;  // a second own format (TD/options)
  int IndexFormatPropre2 = -1;
};

TEST_F(IcalEmploisDuTempsSvcW, LesOperationsDesInterfaces) {
  const TCasIcal cas[] = {
      {"IKcSvcWEnseignants", "TKcSvcWCleEnseignant", "IcalEmploiDuTempsEnseignant",
       "IcalEmploiDuTempsTableauDEnseignants", "AEnseignant", "AFormatTexteAutresEnseignants", 1, {},
       "La clé d'enseignant %u n'est pas valide."},
      {"IKcSvcWEtudiants", "TKcSvcWCleEtudiant", "IcalEmploiDuTempsEtudiant", "IcalEmploiDuTempsTableauDEtudiants",
       "AEtudiant", "", -1, {}, "La clé d'étudiant %u n'est pas valide."},
      {"IKcSvcWSalles", "TKcSvcWCleSalle", "IcalEmploiDuTempsSalle", "IcalEmploiDuTempsTableauDeSalles", "ASalle",
       "AFormatTexteAutresSalles", 6, {}, "La clé de salle %u n'est pas valide."},
      {"IKcSvcWPromotions", "TKcSvcWClePromotion", "IcalEmploiDuTempsPromotion",
       "IcalEmploiDuTempsTableauDePromotions", "APromotion", "AFormatTexteAutresPromotions", 3,
       {"AAvecCoursDeLaPromotion", "AAvecCoursDesTD", "AAvecCoursDesOptions"},
       "La clé de promotion %u n'est pas valide."},
      // A TD's calendar holds its promotion's course through the first switch.
      {"IKcSvcWTDOptions", "TKcSvcWCleTDOption", "IcalEmploiDuTempsTDOption", "IcalEmploiDuTempsTableauDeTDOptions",
       "ATDOption", "AFormatTexteAutresTD", 4, {"AAvecCoursDeLaPromotion", "AAvecCoursDesTDOptionsLies"},
       "La clé de TD / option %u n'est pas valide.", "AFormatTexteAutresOptions", 5},
  };
  const uint32_t inconnue = 999999;
  const std::string semaines52 = "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).";
  for (const TCasIcal& k : cas) {
    SCOPED_TRACE(k.Unique);
    const bool eleve = std::string(k.Interface) == "IKcSvcWEtudiants";
    // Students live in a table of their own, so their keys come from there; the other kinds are
    // all resources.
    const auto cle = [&](uint32_t n) {
      return eleve ? eleves->IdentDeNumero(n) : racine->XiRessource()->IdentDeNumero(n);
    };
    // The pair of resources is chosen from the place of the interface's own format. For students,
    // "sans" stays 0 and the last check is skipped, since a student is not a resource and needs no
    // relation with itself.
    uint32_t r1 = prof, r2 = prof2, sans = 0;
    if (eleve) {
      r1 = e1;
      r2 = e2;
    } else if (k.IndexFormatPropre == 6) {
      r1 = salle;
      r2 = salle2;
      sans = Ressource(G::Salle, "Sans relation");
    } else if (k.IndexFormatPropre == 3) {
      r1 = A;
      r2 = B;
      sans = Ressource(G::Classe, "Sans relation");
    } else if (k.IndexFormatPropre2 == 5) {
      r1 = a1;
      r2 = b1;
      sans = Ressource(G::Option, "Sans relation");
    } else {
      sans = Ressource(G::Professeur, "Sans relation");
    }
    const auto semaines = [](std::initializer_list<int> ws) {
      std::string s;
      for (int w : ws) s += "<TKcSvcWSemaine>" + std::to_string(w) + "</TKcSvcWSemaine>";
      return s;
    };
    // Builds the parameters shared by both forms of the operation; only the name and the value of
    // the key differ between a single key and an array.
    const auto parties = [&](const char* nomCle, const std::string& valeurCle, const std::string& domaine) {
      essai_svcw::TPartiesSoap p{{nomCle, valeurCle}, {"ADomaine", domaine}};
      for (const char* b : {"AAvecFuseauHoraire", "AAvecDateSeances", "AAvecType", "AAvecPonderation", "AAvecMemo",
                            "AAvecEffectif", "AAvecSites"})
        p.emplace_back(b, "false");
      const char* formats[] = {"AFormatTexteMatiere", "AFormatTexteEnseignants", "AFormatTexteRegroupements",
                               "AFormatTextePromotions", "AFormatTexteTD", "AFormatTexteOptions",
                               "AFormatTexteSalles"};
      // The interface's own family takes the place of the usual parameter at the same position, as
      // with "AFormatTexteAutresSalles" at 6. TD/options rename two positions, 4 and 5.
      for (int i = 0; i < kNombreFamillesFormatICal; ++i)
        p.emplace_back(i == k.IndexFormatPropre    ? k.FormatPropre
                       : i == k.IndexFormatPropre2 ? k.FormatPropre2
                                                   : formats[i],
                       "1");
      for (size_t i = 0; i < k.Liens.size(); ++i) p.emplace_back(k.Liens[i], i == 0 ? "true" : "false");
      return p;
    };
    const std::string toutes = semaines({1, 2, 3});
    const auto un = [&](uint32_t c, const std::string& domaine) {
      return essai_svcw::AppelSoap(k.Interface, k.TypeCle, k.Unique, parties(k.ParametreCle, std::to_string(c), domaine));
    };
    const auto plusieurs = [&](const std::vector<uint32_t>& cles, const std::string& domaine) {
      return essai_svcw::AppelSoap(k.Interface, k.TypeCle, k.Tableau,
                                   parties("ATableau", essai_svcw::ListeClesSoap(cles), domaine));
    };
    // The closing dash matters: without it, the identifier 1 would also be found in the UID of
    // course 12.
    const auto uid = [&](uint32_t c) { return "UID:Cours-" + std::to_string(IdentCours(c)) + "-"; };

    // The resource's calendar holds its course, not the other one; the
    // relation table's current record is the one it was before the call.
    ASSERT_TRUE(AccederRelationRessources(racine.get(), A, a1));
    // The request must leave the shared cursor alone, so a known relation is made current before
    // the call and compared after it.
    const uint32_t courant = relationsRessources->Courant()->NumeroCourant();
    const essai_svcw::TRetourSoap seul = un(cle(r1), toutes);
    EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), courant);
    ASSERT_EQ(seul.Faute, "");
    ASSERT_EQ(seul.Valeurs.size(), 1u);
    EXPECT_NE(seul.Valeurs[0].find("BEGIN:VCALENDAR"), std::string::npos);
    EXPECT_NE(seul.Valeurs[0].find(uid(c1)), std::string::npos) << seul.Valeurs[0];
    EXPECT_EQ(seul.Valeurs[0].find(uid(c2)), std::string::npos);

    // Unknown keys and week 53 are refused, by both forms.
    char faute[128];
    std::snprintf(faute, sizeof faute, k.FauteCle, inconnue);
    EXPECT_EQ(un(inconnue, toutes).Faute, faute);
    // One unknown key refuses the whole array, even when another key in it is valid.
    EXPECT_EQ(plusieurs({cle(r1), inconnue}, toutes).Faute, faute);
    EXPECT_EQ(un(cle(r1), semaines({2, 53})).Faute, semaines52);
    EXPECT_EQ(plusieurs({cle(r1)}, semaines({53})).Faute, semaines52);

    // The array form: one text per distinct calendar, sorted by text.
    const essai_svcw::TRetourSoap deux = plusieurs({cle(r2), cle(r1), cle(r2)}, toutes);
    ASSERT_EQ(deux.Faute, "");
    // Three keys were sent, the second resource twice; its two equal calendars count once.
    ASSERT_EQ(deux.Valeurs.size(), 2u);
    EXPECT_EQ(relationsRessources->Courant()->NumeroCourant(), courant);
    Deposer(deux.Valeurs);
    EXPECT_LT(deux.Valeurs[0], deux.Valeurs[1]);
    // The order depends on the text and not on the keys, so the test first finds which of the two
    // holds the first course and then expects the second course in the other.
    const bool premierEstR1 = deux.Valeurs[0].find(uid(c1)) != std::string::npos;
    EXPECT_NE(deux.Valeurs[premierEstR1 ? 1 : 0].find(uid(c2)), std::string::npos);
    EXPECT_EQ(plusieurs({}, toutes).Valeurs, std::vector<std::string>{""});

    // A resource without its relation with itself is left out.
    if (sans != 0) {
      // No fault is raised for such a resource: alone it gives an empty text, and in an array it
      // disappears while the others are still served.
      EXPECT_EQ(un(cle(sans), toutes).Valeurs, std::vector<std::string>{""});
      const essai_svcw::TRetourSoap partiel = plusieurs({cle(sans), cle(r1)}, toutes);
      ASSERT_EQ(partiel.Valeurs.size(), 1u);
      EXPECT_NE(partiel.Valeurs[0].find(uid(c1)), std::string::npos);
    }
  }
}

// The subjects' timetables: each subject by its own record number, no
// linked courses; its calendar holds the courses of the subject.
TEST_F(IcalEmploisDuTempsSvcW, LesMatieres) {
  TypeMatiere m;
  matieres->InitialiserArticle(m);
  m.Libelle = "Physique";
  m.CodeMatiere = "PHY";
  m.EstPublie = true;
  const uint32_t physique = matieres->Creer(m);
  // Moves the second course to the new subject, while the first keeps the subject of the base.
  // Each subject then has exactly one course, which the checks below rely on.
  ModifierCours(c2, [&](TypeCours& c) { c.NumeroMatiere = physique; });
  // The parameters stop after the formats: a subject has no linked courses, so no switch follows.
  const auto parties = [&](const char* nomCle, const std::string& valeurCle) {
    essai_svcw::TPartiesSoap p{{nomCle, valeurCle}, {"ADomaine", "<TKcSvcWSemaine>1</TKcSvcWSemaine><TKcSvcWSemaine>2</TKcSvcWSemaine>"}};
    for (const char* b : {"AAvecFuseauHoraire", "AAvecDateSeances", "AAvecType", "AAvecPonderation", "AAvecMemo",
                          "AAvecEffectif", "AAvecSites"})
      p.emplace_back(b, "false");
    for (const char* f : {"AFormatTexteMatiere", "AFormatTexteEnseignants", "AFormatTexteRegroupements",
                          "AFormatTextePromotions", "AFormatTexteTD", "AFormatTexteOptions", "AFormatTexteSalles"})
      p.emplace_back(f, "1");
    return p;
  };
  // The key is read from the table of subjects. A subject is then exported by its record number,
  // without the relation that resources need.
  const auto cleMatiere = [&](uint32_t n) { return matieres->IdentDeNumero(n); };
  const auto uid = [&](uint32_t c) { return "UID:Cours-" + std::to_string(IdentCours(c)) + "-"; };
  const essai_svcw::TRetourSoap deux = essai_svcw::AppelSoap(
      "IKcSvcWMatieres", "TKcSvcWCleMatiere", "IcalEmploiDuTempsTableauDeMatieres",
      parties("ATableau", essai_svcw::ListeClesSoap({cleMatiere(matiere), cleMatiere(physique)})));
  ASSERT_EQ(deux.Faute, "");
  ASSERT_EQ(deux.Valeurs.size(), 2u);
  Deposer(deux.Valeurs);
  int avecC1 = 0, avecC2 = 0;
  for (const std::string& cal : deux.Valeurs) {
    EXPECT_NE(cal.find("BEGIN:VCALENDAR"), std::string::npos);
    const bool un = cal.find(uid(c1)) != std::string::npos, deuxieme = cal.find(uid(c2)) != std::string::npos;
    // Exactly one of the two courses must be there: both or neither fails. The counters after the
    // loop add that the two calendars do not hold the same course.
    EXPECT_NE(un, deuxieme) << cal;  // one course per subject's calendar
    avecC1 += un;
    avecC2 += deuxieme;
  }
  EXPECT_EQ(avecC1, 1);
  EXPECT_EQ(avecC2, 1);
  const essai_svcw::TRetourSoap seul = essai_svcw::AppelSoap("IKcSvcWMatieres", "TKcSvcWCleMatiere",
                                                             "IcalEmploiDuTempsMatiere",
                                                             parties("AMatiere", std::to_string(cleMatiere(physique))));
  ASSERT_EQ(seul.Valeurs.size(), 1u) << seul.Faute;
  EXPECT_NE(seul.Valeurs[0].find(uid(c2)), std::string::npos);
  EXPECT_EQ(essai_svcw::AppelSoap("IKcSvcWMatieres", "TKcSvcWCleMatiere", "IcalEmploiDuTempsTableauDeMatieres",
                                  parties("ATableau", "[]"))
                .Valeurs,
            std::vector<std::string>{""});
  // An unknown key gets a message of its own for subjects, in the same form as for the other
  // interfaces.
  EXPECT_EQ(essai_svcw::AppelSoap("IKcSvcWMatieres", "TKcSvcWCleMatiere", "IcalEmploiDuTempsMatiere",
                                  parties("AMatiere", "999999"))
                .Faute,
            "La clé de matière 999999 n'est pas valide.");
}

// Two TDs' timetables through the SOAP operation of the TD/options
// interface, deposited for python3-icalendar (this suite's parse test): each
// holds its own course; an empty array gives none.
TEST_F(ExportIcalKC, EmploisDuTempsDeDeuxTDParSoap) {
  // This test starts from the plain export fixture, so it does the SOAP registration itself before
  // the first request.
  EnregistrerInterfacesSvcW();
  DefinirFabriquesSvcW();
  DefinirRacineSvcW(nullptr);
  // The name has quotation marks outside ASCII, so the calendars given to the parser also carry
  // such characters through the SOAP answer.
  const uint32_t a2 = Ressource(G::TD, "A2 « groupe »");
  Relier(A, a2);
  // The new TD joins the partition of the first one, so the two are parts of the same division of
  // the promotion.
  DansPartition(a2, racine->XiRelationRessourcePartition()->GetNumeroPartition(a1));
  Relier(a2, a2);
  const uint32_t c1 = CoursDe({prof, a1, salle}, 2, 2, Domaine({1}));
  // The teacher is common to both courses, but each course has its own TD. The identifiers of the
  // courses tell the calendars apart.
  const uint32_t c2 = CoursDe({prof, a2}, 6, 2, Domaine({1}));
  const auto appel = [&](const std::vector<uint32_t>& tds) {
    std::vector<uint32_t> cles;
    for (uint32_t t : tds) cles.push_back(racine->XiRessource()->IdentDeNumero(t));
    essai_svcw::TPartiesSoap p{{"ATableau", essai_svcw::ListeClesSoap(cles)},
                               {"ADomaine", "<TKcSvcWSemaine>1</TKcSvcWSemaine>"}};
    // Every option is on and each format is 7, to give the parser richer texts than the other SOAP
    // tests do.
    for (const char* b : {"AAvecFuseauHoraire", "AAvecDateSeances", "AAvecType", "AAvecPonderation", "AAvecMemo",
                          "AAvecEffectif", "AAvecSites"})
      p.emplace_back(b, "true");
    for (const char* f : {"AFormatTexteMatiere", "AFormatTexteEnseignants", "AFormatTexteRegroupements",
                          "AFormatTextePromotions", "AFormatTexteAutresTD", "AFormatTexteAutresOptions",
                          "AFormatTexteSalles"})
      p.emplace_back(f, "7");
    // Both switches are off, so a calendar shows the courses of its own TD and not those of the
    // promotion or of linked TDs.
    p.emplace_back("AAvecCoursDeLaPromotion", "false");
    p.emplace_back("AAvecCoursDesTDOptionsLies", "false");
    return essai_svcw::AppelSoap("IKcSvcWTDOptions", "TKcSvcWCleTDOption", "IcalEmploiDuTempsTableauDeTDOptions", p);
  };
  const essai_svcw::TRetourSoap deux = appel({a1, a2});
  ASSERT_EQ(deux.Faute, "");
  ASSERT_EQ(deux.Valeurs.size(), 2u);
  Deposer(deux.Valeurs);
  const auto uid = [&](uint32_t c) { return "UID:Cours-" + std::to_string(IdentCours(c)) + "-"; };
  int avecC1 = 0, avecC2 = 0;
  for (const std::string& t : deux.Valeurs) {
    const bool de1 = t.find(uid(c1)) != std::string::npos, de2 = t.find(uid(c2)) != std::string::npos;
    // Each calendar must hold one course and not the other. With the two totals below, this shows
    // that the TDs were not mixed up, whatever the order of the texts.
    EXPECT_NE(de1, de2) << t;
    avecC1 += de1;
    avecC2 += de2;
  }
  EXPECT_EQ(avecC1, 1);
  EXPECT_EQ(avecC2, 1);
  EXPECT_EQ(appel({}).Valeurs, std::vector<std::string>{""});
}

}  // namespace essai_export_ical_kc
