// The conversion of places between two week grids, the readers that use it,
// and the re-placement of the courses once the base is read.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/rpc/ConcentrateurInterface.h"
#include "core/rpc/ServiceInvocable.h"
#include "model/services/Cours_idl.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "tests/netbase/ParametresKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_conversion_grille {

using namespace kc;
using namespace essai_parametres;

namespace {

// Bit d of these masks stands for day d: 62 = 2 + 4 + 8 + 16 + 32 sets bits 1 to 5, and 126 adds
// 64 for day 6. Bit 0 stays clear.
constexpr uint32_t cLundiAVendredi = 62;                   // days 1 to 5
constexpr uint32_t cLundiMercrediVendredi = 2 | 8 | 32;    // days 1, 3, 5
constexpr uint32_t cLundiASamedi = 126;

TypeEnsembleJoursKC Jours(uint32_t c) { return TJourKC::CardinalEnEnsembleJoursKC(c); }

// Old grid (places per day, places per hour, days) -> new grid (places per
// day, hours per day, days).
std::unique_ptr<TGestionConversionGrilleHoraire> Conversion(int32_t p0, int32_t h0, uint32_t jours0, int32_t p,
                                                            int32_t heures, uint32_t jours) {
  // The old grid is given by its places per hour, the new one by its hours per day, so the new
  // step comes from p / heures: 16 places over 8 hours make 2 an hour.
  auto g = std::make_unique<TGestionConversionGrilleHoraire>(Jours(jours0), p0, h0);
  g->ChoisirGrille(p, heures, Jours(jours));
  return g;
}

}  // namespace

// A place is the day's column times the places per day, plus the position in the day. With 20
// places a day, 45 is column 2, position 5, and becomes 2 * 16 + 5 = 37. Columns count open days
// only, so with Tuesday closed old place 24 (Wednesday, position 4) becomes 1 * 10 + 4 = 14. A
// change of step scales the position with integer division: 7 at 4 an hour becomes 3 at 2 an hour.
TEST(ConversionGrille, SinglePlaces) {
  struct Cas {
    const char* nom;
    int32_t p0, h0;
    uint32_t jours0;
    int32_t p, heures;
    uint32_t jours;
    // A duration of 0 means a single place. Otherwise the whole length must fit in the new day: 13
    // lasting 3 fills places 13 to 15 of a day of 16, while 14 lasting 3 would need place 16 and
    // is refused.
    int32_t place, duree;
    bool converti;
    int32_t nouvelle;
  } cas[] = {
      {"same day, same position", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 45, 0, true, 37},
      {"same day, same position, lasting 3", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 45, 3, true, 37},
      {"position 18 past a day of 16", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 58, 0, false, 0},
      {"position 18 past a day of 16, lasting 1", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 58, 1, false, 0},
      {"position 18 past a day of 16, lasting 4", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 58, 4, false, 0},
      {"overflowing the new day", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 14, 3, false, 0},
      {"filling the new day", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 13, 3, true, 13},
      {"a single place landing one past the day", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 16, 0, false, 0},
      {"the last place of the new day", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 15, 0, true, 15},
      {"2 places an hour to 4", 20, 2, cLundiAVendredi, 40, 10, cLundiAVendredi, 3, 0, true, 6},
      {"4 places an hour to 2", 40, 4, cLundiAVendredi, 20, 10, cLundiAVendredi, 7, 0, true, 3},
      {"a day closed in the new grid", 10, 2, cLundiAVendredi, 10, 5, cLundiMercrediVendredi, 12, 0, false, 0},
      {"Wednesday moves to the second column", 10, 2, cLundiAVendredi, 10, 5, cLundiMercrediVendredi, 24, 0, true, 14},
      {"the old no-place value", 10, 2, cLundiAVendredi, 10, 5, cLundiAVendredi, 50, 0, false, 0},
      {"a place past the old grid", 10, 2, cLundiAVendredi, 10, 5, cLundiAVendredi, 63, 0, false, 0},
      {"a negative place", 10, 2, cLundiAVendredi, 10, 5, cLundiAVendredi, -3, 0, false, 0},
      {"old places lasting over an hour", 5, 0, cLundiAVendredi, 10, 5, cLundiAVendredi, 2, 0, false, 0},
  };
  for (const Cas& c : cas) {
    auto g = Conversion(c.p0, c.h0, c.jours0, c.p, c.heures, c.jours);
    // The start value -1 matches no expected result, so the refused rows, which expect 0, also
    // prove that ConvertirPlace writes 0 when it returns false.
    int32_t nouvelle = -1;
    EXPECT_EQ(g->ConvertirPlace(c.place, c.duree, nouvelle), c.converti) << c.nom;
    EXPECT_EQ(nouvelle, c.nouvelle) << c.nom;
  }
}

// Unlike a single place, a range is trimmed to what the new grid still holds: its start moves
// forward and its end moves back to an open place. It is refused when nothing remains, as for 13
// to 17, which lies wholly on a closed Tuesday.
TEST(ConversionGrille, Ranges) {
  struct Cas {
    const char* nom;
    int32_t p0, h0;
    uint32_t jours0;
    int32_t p, heures;
    uint32_t jours;
    // Both bounds belong to the range. A whole Wednesday in the second column of a 10-place day is
    // therefore 10 to 19, not 10 to 20.
    int32_t debut, fin;
    bool converti;
    int32_t nouveauDebut, nouvelleFin;
  } cas[] = {
      {"within one day", 20, 2, cLundiAVendredi, 16, 8, cLundiAVendredi, 22, 27, true, 18, 23},
      // Tuesday 3 to Thursday 4, Tuesday and Thursday closed: Wednesday whole.
      {"start and end on closed days", 10, 2, cLundiASamedi, 10, 5, cLundiMercrediVendredi, 13, 34, true, 10, 19},
      {"start and end on one closed day", 10, 2, cLundiASamedi, 10, 5, cLundiMercrediVendredi, 13, 17, false, 13, 17},
      {"a start past the new day moves to the next day", 20, 2, cLundiAVendredi, 10, 5, cLundiAVendredi, 14, 25, true,
       10, 15},
      // New step: an end on the first place of Wednesday ends on Tuesday's last place.
      {"an end on the first place of a day with a new step", 10, 2, cLundiAVendredi, 20, 5, cLundiAVendredi, 2, 20,
       true, 4, 39},
      {"start and end on the first place of one day with a new step", 10, 2, cLundiAVendredi, 20, 5, cLundiAVendredi,
       20, 20, false, 20, 20},
      {"same step: an end on a first place stays", 10, 2, cLundiAVendredi, 10, 5, cLundiAVendredi, 2, 20, true, 2, 20},
      {"old places lasting over an hour", 5, 0, cLundiAVendredi, 10, 5, cLundiAVendredi, 1, 3, false, 1, 3},
  };
  for (const Cas& c : cas) {
    auto g = Conversion(c.p0, c.h0, c.jours0, c.p, c.heures, c.jours);
    // The method rewrites both bounds in place, so it gets copies and the table row keeps its
    // input.
    int32_t debut = c.debut, fin = c.fin;
    EXPECT_EQ(g->ConvertirPlaceDebutEtPlaceFin(debut, fin), c.converti) << c.nom;
    // The bounds are compared on success only; a refused row states nothing about what the two
    // variables hold afterwards.
    if (c.converti) {
      EXPECT_EQ(debut, c.nouveauDebut) << c.nom;
      EXPECT_EQ(fin, c.nouvelleFin) << c.nom;
    }
  }
}

// AffecterDonneesLues takes the current time settings as the old grid, and AffecterDonneesChoisies
// then writes the chosen grid over them. The order matters: once the chosen grid is written, the
// settings no longer hold the old one.
TEST(ConversionGrille, ReadAndChosenGridsGoThroughTheTimeSettings) {
  TBaseParametresKC b;
  b.Grille(20, 10, cLundiASamedi);
  TGestionConversionGrilleHoraire g(b.Net.get(), b.Racine.get(), 16, 8, Jours(cLundiAVendredi));
  g.AffecterDonneesLues();
  EXPECT_EQ(g.FPlacesParJourAConvertir, 20);
  // The step is derived from the settings: 20 places over 10 hours give 2 places an hour.
  EXPECT_EQ(g.FPlacesParHeureAConvertir, 2);
  EXPECT_EQ(g.FHeuresParJourAConvertir, 10);
  // The no-place value is the first place after the week: 20 places * 6 days = 120.
  EXPECT_EQ(g.FNONPLACEAConvertir, 120);
  g.AffecterDonneesChoisies();
  TParametresTemps* t = b.Racine->ParametresTemps();
  EXPECT_EQ(t->GetPlacesParJour(), 16);
  EXPECT_EQ(t->GetHeuresParJour(), 8);
  EXPECT_EQ(TJourKC::EnsembleJoursKCEnCardinal(t->GetJoursOuvres()->Valeur()), cLundiAVendredi);
}

// --- readers with a conversion

namespace {

// A base whose root holds a conversion from the old grid to its grid.
struct TBaseConvertie : TBaseParametresKC {
  // The root gets the new grid first, then the conversion that leads to it. The old hours are set
  // by hand because they cannot always be derived from p0 and h0: h0 may be 0, or p0 may not be a
  // multiple of it.
  TBaseConvertie(int32_t p0, int32_t h0, int32_t heures0, int32_t p, int32_t heures) {
    Grille(p, heures);
    auto g = std::make_unique<TGestionConversionGrilleHoraire>(Jours(cLundiAVendredi), p0, h0);
    g->FHeuresParJourAConvertir = heures0;
    g->ChoisirGrille(p, heures, Jours(cLundiAVendredi));
    Conversion = Racine->AjouterObjetParClasse(std::move(g));
  }
  // Not owned: the unique_ptr was moved into the root, which keeps the object.
  TGestionConversionGrilleHoraire* Conversion;
};

// A "LIBH" block of `places` places: start labels "Dn", end labels "Fn",
// start flags (true, false, true, false), end flags (false, true, false, true).
Octs BlocLibelles(int32_t places) {
  TOctets o;
  o.Chaine("LIBH");
  for (int32_t p = 0; p < places; ++p) {
    // The start and end flags are exact opposites, so a reader that mixed up the two sets would
    // give a visible difference.
    o.Chaine("D" + std::to_string(p)).Booleen(true).Booleen(false).Booleen(true).Booleen(false);
    o.Chaine("F" + std::to_string(p)).Booleen(false).Booleen(true).Booleen(false).Booleen(true);
  }
  return o.o;
}

}  // namespace

// With the step doubled, old place 1 covers new places 2 and 3: "D1" goes to 2 and "F1" to 3, just
// before "D2" at 4.
TEST(ConversionGrille, PlaceLabelsWithANewStep) {
  // 4 old places at 2 an hour onto 8 places at 4 an hour: old place i on new
  // place 2i, its end label on the place before the next one.
  TBaseConvertie b(4, 2, 2, 8, 2);
  TParametresLibelleHeure* l = b.Racine->ParametresLibelleHeure();
  // The loop goes one past the last place of the day (7) on purpose, so that a write at place 8
  // would replace "avant" and be noticed.
  for (int32_t p = 0; p <= 8; ++p) {
    l->SetHoraire(H_Debut, p, "avant");
    l->SetHoraire(H_Fin, p, "avant");
  }
  EXPECT_EQ(Lire(*b.LibelleHeure, BlocLibelles(4)), 0);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(l->GetHoraire(H_Debut, 2 * i), "D" + std::to_string(i));
    EXPECT_TRUE(l->GetVisibleEcranVespra(H_Debut, 2 * i));
    // The end flags do not follow the end label: they land on the first new place 2i, while the
    // label text goes to 2i + 1.
    EXPECT_TRUE(l->GetVisibleImpressionVespra(H_Fin, 2 * i));  // the old end flags
    EXPECT_EQ(l->GetHoraire(H_Fin, 2 * i + 1), "F" + std::to_string(i));
    // Odd places have no old place starting on them, so their start label is left as it was.
    EXPECT_EQ(l->GetHoraire(H_Debut, 2 * i + 1), "avant");
  }
  // The walk reaches the old grid's end (place 4): only the end label of the
  // place before it is set; place 8 keeps its labels.
  EXPECT_EQ(l->GetHoraire(H_Debut, 8), "avant");
  EXPECT_EQ(l->GetHoraire(H_Fin, 8), "avant");
}

// The step stays at 2 an hour, so old places 0 to 3 keep their numbers and places 4 to 7 are the
// added ones.
TEST(ConversionGrille, PlaceLabelsWithAddedHours) {
  // 4 old places at 2 an hour (2 hours) onto 8 places at 2 an hour (4 hours).
  TBaseConvertie b(4, 2, 2, 8, 4);
  TParametresLibelleHeure* l = b.Racine->ParametresLibelleHeure();
  TOctets o;
  o.Chaine("LIBH");
  for (const char* h : {"08h00", "08h30", "09h00", "09h30"}) o.Chaine(h).Booleen(true).Booleen(true).Booleen(true).Booleen(true).Chaine(h).Booleen(true).Booleen(true).Booleen(true).Booleen(true);
  EXPECT_EQ(Lire(*b.LibelleHeure, o.o), 0);
  EXPECT_EQ(l->GetHoraire(H_Debut, 3), "09h30");
  EXPECT_EQ(l->GetHoraire(H_Fin, 3), "09h30");
  // The added places are labelled on from the last end label.
  EXPECT_FALSE(l->GetHoraire(H_Debut, 5).empty());
  // Neighbouring added places must differ, which shows that the label advances from place to place
  // instead of repeating the last one read.
  EXPECT_NE(l->GetHoraire(H_Debut, 5), l->GetHoraire(H_Debut, 6));
}

// With 0 places an hour no old place can be mapped, so the reader must go through the records
// without storing them, and "avant" survives.
TEST(ConversionGrille, OldPlacesLastingOverAnHourConvertNoLabel) {
  // 5 old places for 10 hours: no place an hour.
  TBaseConvertie b(5, 0, 10, 20, 10);
  TParametresLibelleHeure* l = b.Racine->ParametresLibelleHeure();
  l->SetHoraire(H_Debut, 0, "avant");
  EXPECT_EQ(Lire(*b.LibelleHeure, BlocLibelles(5)), 0);  // the records are read all the same
  EXPECT_EQ(l->GetHoraire(H_Debut, 0), "avant");
}

// The block holds one record per old hour, so the reader must count with FHeuresParJourAConvertir.
// For 25 places at 2 an hour the division gives 12, and two records too many would be read.
TEST(ConversionGrille, SequenceLabelsReadTheOldHoursCount) {
  struct Cas {
    int32_t p0, h0, heures0;
  } cas[] = {
      {5, 0, 10},   // no place an hour: P0 div h0 cannot be taken
      {25, 2, 10},  // P0 div h0 = 12, but 10 hours were written
  };
  for (const Cas& c : cas) {
    TBaseConvertie b(c.p0, c.h0, c.heures0, 16, 8);
    TOctets o;
    o.Chaine("LIBS");
    for (int32_t s = 0; s < c.heures0; ++s) o.Chaine("S" + std::to_string(s)).Booleen(true).Booleen(true).Booleen(true).Booleen(true);
    EXPECT_EQ(Lire(*b.LibelleSequence, o.o), 0) << c.p0;
    // S9 is the last of the ten records. It keeps its number although the new grid has only 8
    // hours: sequence labels are not limited to the new day.
    EXPECT_EQ(b.Racine->ParametresLibelleSequence()->GetHoraire(9), "S9") << c.p0;
  }
}

// Neighbouring places are converted as pairs, and a pair with one end past the new day is dropped
// whole. In the second list 15-16 is lost because 16 is past a day of 16 places, but 15 remains
// through the pair 14-15.
TEST(ConversionGrille, DefaultUnavailabilitiesPairsAndSinglePlaces) {
  // 20 places at 2 an hour onto 16 places at 2 an hour, Monday to Friday.
  TBaseConvertie b(20, 2, 10, 16, 8);
  TParametresIndispoParDefaut* i = b.Racine->ParametresIndispoParDefaut();
  // 3-4 a pair; 10 alone; 18 and 19 a pair past the new day; 27 alone
  // (Tuesday 7); 100 the old no-place value.
  i->SetIndispoParDefautProfesseur(TTableauIntegerPartage({27, 4, 3, 10, 19, 18, 100, 3}));
  // 14-15 a pair; 15-16 a pair whose end lands past the new day.
  i->SetVoeuParDefautClasse(TTableauIntegerPartage({16, 15, 14}));
  // The values were set directly, without reading a block, so this call alone does the conversion.
  b.Indispo->TraiterApresLecture();
  // The input is unsorted and holds 3 twice; the result is sorted and without duplicates. Place 27
  // is Tuesday, position 7, hence 16 + 7 = 23.
  EXPECT_EQ(i->GetIndispoParDefautProfesseur().Valeurs(), (std::vector<int32_t>{3, 4, 10, 23}));
  EXPECT_EQ(i->GetVoeuParDefautClasse().Valeurs(), (std::vector<int32_t>{14, 15}));
}

// --- the re-placement once the base is read

namespace {

// A course service answering ModifierPlace and CompacterTableau, recording
// them; any other call is refused.
class TServiceCoursEssai : public TConcentrateurDInterface {
 public:
  std::vector<std::string> Appels;
  bool Refuser = false;
  // Indices under 3 are left to the base class. The others are recognised by the method name found
  // in the service's description, and their arguments are read by position and type, so both must
  // follow the signatures of IServiceCours.
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    const std::string nom = InfoService()->GetInfoMethodeDIndice(indice)->FNom;
    if (nom == "ModifierPlace") {
      Appels.push_back("ModifierPlace " + std::to_string(cadre.A<uint32_t>(0)) + " place " +
                       std::to_string(cadre.A<int32_t>(3)) + " semaines " + std::to_string(cadre.A<TypeDomaine>(5).Masque()));
    } else if (nom == "CompacterTableau") {
      std::string s = "CompacterTableau";
      for (uint32_t n : cadre.A<std::span<const uint32_t>>(1)) s += " " + std::to_string(n);
      s += " mode " + std::to_string(static_cast<int>(cadre.A<TypeOptionOperationTableau>(3)));
      Appels.push_back(s);
    } else {
      Appels.push_back(nom);
    }
    // The exception comes after the recording, so a refused call still appears in Appels and a
    // test can count it.
    if (Refuser) throw Exception("refusé");
    return 0;
  }
};

// Offers a single service, IServiceCours, and returns false for any other identifier. S is a plain
// pointer: TBaseCours keeps the service alive through GardeService.
class TListeServicesCours : public TListeProxiesServicesAbstraite {
 public:
  explicit TListeServicesCours(TServiceCoursEssai* s) : S(s) {}
  bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) override {
    if (iid != IServiceCours::IID) return false;
    proxy = Intf<IInterface>(S->InterfaceGeneree());
    return true;
  }
  void Vider() override {}
  TServiceCoursEssai* S;
};

// The placement engine's part: superposition weeks by course number.
class TPlacementEssai : public IPlacementConversionGrille {
 public:
  // A course without an entry gets an empty domain, meaning no superposition, but the question is
  // journalled all the same.
  TypeDomaine DomaineDeSuperposition(TBaseXi&, uint32_t numeroCours, int32_t place) override {
    Journal.push_back("superposition " + std::to_string(numeroCours) + " " + std::to_string(place));
    auto it = Superpositions.find(numeroCours);
    return it == Superpositions.end() ? TypeDomaine() : it->second;
  }
  void ActiverSuiviDerniereOperation(TBaseXi&, bool actif) override { Journal.push_back(actif ? "suivi on" : "suivi off"); }
  void DeclencherBatchCours(TBaseXi&) override { Journal.push_back("batch"); }
  bool EstEnModeBatchCours(TBaseXi&) override { return BatchOuvert; }
  std::map<uint32_t, TypeDomaine> Superpositions;
  std::vector<std::string> Journal;
  bool BatchOuvert = false;
};

// The registered engine is a shared pointer that outlives a test, so the destructor resets it.
// Declare this object after the engine it registers: it is then destroyed first, and the pointer
// never refers to a dead engine.
struct TEnregistrementPlacement {
  explicit TEnregistrementPlacement(IPlacementConversionGrille* p) { EnregistrerPlacementConversionGrille(p); }
  ~TEnregistrementPlacement() { EnregistrerPlacementConversionGrille(nullptr); }
};

struct TBaseCours : TBaseParametresKC {
  TBaseCours() {
    Grille(10, 5);  // 50 places a week: the no-place value
    Service = Nouveau<TServiceCoursEssai>();
    GardeService = Intf<IInterface>(Service->AsIInterface());
    // Gives the service the method descriptions in which Invoquer looks up the names.
    Service->Initialiser(InfoServiceDe<IServiceCours>());
    Liste = std::make_unique<TListeServicesCours>(Service);
    Racine->SetListeProxies(Liste.get());
  }
  // Liste is destroyed before the base part that holds the root, so the root must let go of it
  // first.
  ~TBaseCours() { Racine->SetListeProxies(nullptr); }
  // Inserts an unplaced course and returns its number in the collection. That number differs in
  // role from ident: replacement data are filed by ident, while superpositions and service calls
  // use the number.
  uint32_t Cours(uint32_t ident, TypeParenteCours parente, int32_t duree, TypeEtatCours etat = TypeEtatCours::EnEchec) {
    TypeCours c;
    c.Ident = ident;
    c.ParenteCours = parente;
    c.Duree = duree;
    c.Etat = etat;
    c.Place = 50;
    return Racine->XiCours()->Inserer(&c);
  }
  TypeCours Lu(uint32_t numero) {
    TypeCours c;
    Racine->XiCours()->LireArticle(numero, c);
    return c;
  }
  TServiceCoursEssai* Service;
  Intf<IInterface> GardeService;
  std::unique_ptr<TListeServicesCours> Liste;
};

TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int s : semaines) d.AjouterSemaine(s);
  return d;
}

}  // namespace

// Each course takes one path. A simple or child course with a real place is placed and checked for
// superposition; a parent gets its state and weeks but no place; a child whose saved place is 50
// gets only its weeks. A zero duration becomes 10 and the course stays unplaced. A saved state
// APoser, or no saved data, leaves the course as it was.
TEST(ConversionGrille, FinalisationPlacesTheCoursesAgainAndCompacts) {
  TBaseCours b;
  const uint32_t simple = b.Cours(11, TypeParenteCours::CoursSimple, 2);
  const uint32_t sansDuree = b.Cours(12, TypeParenteCours::CoursSimple, 0);
  const uint32_t pere = b.Cours(13, TypeParenteCours::CoursPere, 4);
  const uint32_t filsNonPlace = b.Cours(14, TypeParenteCours::CoursFils, 2);
  const uint32_t aPoser = b.Cours(15, TypeParenteCours::CoursSimple, 2, TypeEtatCours::NonPlacable);
  const uint32_t sansInfos = b.Cours(16, TypeParenteCours::CoursSimple, 2, TypeEtatCours::NonPlacable);
  const uint32_t fils = b.Cours(17, TypeParenteCours::CoursFils, 2);
  // No net base is given here, so the test calls the finalisation itself instead of sending the
  // end-of-reading event.
  TGestionConversionGrilleHoraire g(nullptr, b.Racine.get(), 10, 5, Jours(cLundiAVendredi));
  g.SetInfosDeReplacement(11, {5, TypeEtatCours::Pose, Semaines({1, 2, 3})});
  g.SetInfosDeReplacement(12, {7, TypeEtatCours::Impose, Semaines({1})});
  g.SetInfosDeReplacement(13, {9, TypeEtatCours::TjsPose, Semaines({4, 5})});
  g.SetInfosDeReplacement(14, {50, TypeEtatCours::Pose, Semaines({6})});
  g.SetInfosDeReplacement(15, {3, TypeEtatCours::APoser, Semaines({7})});
  g.SetInfosDeReplacement(17, {22, TypeEtatCours::Impose, Semaines({8})});
  TPlacementEssai placement;
  // Only week 2 of the three overlaps, so ModifierPlace is expected to send that week alone to the
  // no-place value 50.
  placement.Superpositions[simple] = Semaines({2});
  TEnregistrementPlacement enregistrement(&placement);

  g.FinaliserTraitements();

  struct Attendu {
    uint32_t numero;
    TypeEtatCours etat;
    int32_t place, duree;
    TypeDomaine domaine;
  } attendus[] = {
      {simple, TypeEtatCours::Pose, 5, 2, Semaines({1, 2, 3})},
      {sansDuree, TypeEtatCours::EnEchec, 50, 10, TypeDomaine()},
      {pere, TypeEtatCours::TjsPose, 50, 4, Semaines({4, 5})},
      {filsNonPlace, TypeEtatCours::EnEchec, 50, 2, Semaines({6})},
      {aPoser, TypeEtatCours::NonPlacable, 50, 2, TypeDomaine()},
      {sansInfos, TypeEtatCours::NonPlacable, 50, 2, TypeDomaine()},
      {fils, TypeEtatCours::Impose, 22, 2, Semaines({8})},
  };
  for (const Attendu& a : attendus) {
    const TypeCours c = b.Lu(a.numero);
    EXPECT_EQ(c.Etat, a.etat) << a.numero;
    EXPECT_EQ(c.Place, a.place) << a.numero;
    EXPECT_EQ(c.Duree, a.duree) << a.numero;
    EXPECT_EQ(c.DomaineCours, a.domaine) << a.numero;
  }
  // Only the two courses really placed are asked about superposition, and the tracking of the last
  // operation is off during the whole work.
  EXPECT_EQ(placement.Journal,
            (std::vector<std::string>{"suivi off", "superposition " + std::to_string(simple) + " 5",
                                      "superposition " + std::to_string(fils) + " 22", "batch", "suivi on"}));
  // The child course has no superposition, so it causes no ModifierPlace. Compaction lists the
  // simple courses only, placed or not; the parent and both children are left out.
  EXPECT_EQ(b.Service->Appels,
            (std::vector<std::string>{"ModifierPlace " + std::to_string(simple) + " place 50 semaines " +
                                          std::to_string(Semaines({2}).Masque()),
                                      "CompacterTableau " + std::to_string(simple) + " " + std::to_string(sansDuree) +
                                          " " + std::to_string(aPoser) + " " + std::to_string(sansInfos) + " mode 2"}));
}

TEST(ConversionGrille, FinalisationWithAnOpenBatchOrARefusingServiceGoesOn) {
  TBaseCours b;
  const uint32_t simple = b.Cours(11, TypeParenteCours::CoursSimple, 2);
  TGestionConversionGrilleHoraire g(nullptr, b.Racine.get(), 10, 5, Jours(cLundiAVendredi));
  g.SetInfosDeReplacement(11, {5, TypeEtatCours::Pose, Semaines({1, 2})});
  TPlacementEssai placement;
  placement.Superpositions[simple] = Semaines({1});
  placement.BatchOuvert = true;
  TEnregistrementPlacement enregistrement(&placement);
  // The service now throws on each recorded call. The finalisation must absorb this, keep the
  // place already given to the course and still turn the tracking back on.
  b.Service->Refuser = true;
  EXPECT_NO_THROW(g.FinaliserTraitements());
  EXPECT_EQ(b.Service->Appels.size(), 1u);  // ModifierPlace refused; no compaction while a batch is open
  EXPECT_EQ(placement.Journal.back(), "suivi on");
  EXPECT_EQ(b.Lu(simple).Place, 5);

  // Without a placement engine: no superposition, no batch, the compaction.
  EnregistrerPlacementConversionGrille(nullptr);
  b.Service->Refuser = false;
  // Emptied so that the next comparison sees the second run alone.
  b.Service->Appels.clear();
  g.FinaliserTraitements();
  EXPECT_EQ(b.Service->Appels, (std::vector<std::string>{"CompacterTableau " + std::to_string(simple) + " mode 2"}));
}

// Passing the net base makes the object listen to its events. No replacement data and no engine
// are given, so compaction is the only service call, and counting it counts the finalisations.
TEST(ConversionGrille, TheEndOfTheReadingRunsTheFinalisationOnce) {
  TBaseCours b;
  b.Cours(11, TypeParenteCours::CoursSimple, 2);
  {
    TGestionConversionGrilleHoraire g(b.Net.get(), b.Racine.get(), 10, 5, Jours(cLundiAVendredi));
    auto invocateur = b.Net->GetInvocateurEvenementNetBase();
    TEvenementNetBase diffusion;
    // The delegate is fetched once, before the unsubscription, and serves for all three events.
    invocateur->GetMultiple(diffusion);
    diffusion(b.Net.get(), evt_FinLectureBase);
    EXPECT_EQ(b.Service->Appels.size(), 1u);  // the compaction
    diffusion(b.Net.get(), evt_AvantFermetureBase);  // unsubscribes
    diffusion(b.Net.get(), evt_FinLectureBase);
    EXPECT_EQ(b.Service->Appels.size(), 1u);
  }
}

}  // namespace essai_netbase_conversion_grille
