// Keys and article numbers over a small root: one table per table kind, whose
// idents do not overlap, so that a family bound to the wrong table fails.

#include <gtest/gtest.h>

#include <array>

#include "EssaisHttp.h"
#include "core/base/Exception.h"
#include "core/object/ObjetInterfacable.h"
#include "model/AutorisationsProfesseurs.h"
#include "webservice/ClesSvcW.h"
#include "webservice/VerificationsSvcW.h"

using namespace kc;

namespace essai_cles {

// The least a table needs here: a key, which the table assigns, and a name. The empty parentheses
// in the description below mean that it has no base class.
struct TArticleCle {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TArticleCle, (), (Ident, Nom))

using TTableCles = TXiClientServeur<TArticleCle>;

// Only the tables and the user copies hold data. The other answers are constants, enough for the
// conversions tested here.
class TRacineEssai : public IRacineSvcW {
 public:
  TRacineEssai() {
    for (int i = 0; i < kNombreTablesClesSvcW; ++i) {
      FTables[i].reset(new TTableCles());
      // The ranges stay apart for up to 1000 records per table: the first table gives 1001 to
      // 2000, the second starts at 2001. Keys below 1001 therefore belong to no table, which the
      // tests use for invalid keys.
      FTables[i]->SetCompteurIdent(static_cast<uint32_t>(i + 1) * 1000);  // table i: idents i*1000 + 1001...
    }
  }
  TXiClientServeur_* TableCles(TypeTableClesSvcW table) override { return FTables[static_cast<int>(table)].get(); }
  TXiCopieUtilisateur* CopiesUtilisateurs() override { return FCopies.get(); }
  // Four places an hour make a place 15 minutes; 40 a day are 10 hours and 200 a week are five
  // such days. The limits on hours tested below follow from these values.
  int32_t PlacesParHeure() override { return 4; }
  int32_t PlacesParJour() override { return 40; }
  int32_t PlacesParSemaine() override { return 200; }
  TDateTime PremiereDate() override { return TDateTime{}; }
  int32_t PlaceVide() override { return -1; }
  int32_t RangJourDansLaGrille(int32_t) override { return -1; }
  int32_t JourDeLaPlace(int32_t) override { return 1; }
  std::string LibelleHeure(int32_t, int32_t) override { return {}; }
  int32_t DeviseCoutsHoraires() override { return 0; }
  bool ModifierDeviseCoutsHoraires(int32_t) override { return false; }
  bool ChercherCoutHoraire(double, std::string&) override { return false; }
  bool CreerCoutHoraire(double, std::string&) override { return false; }

  TTableCles& Table(TypeTableClesSvcW t) { return *FTables[static_cast<int>(t)]; }
  // A new record of the table: its number.
  uint32_t Creer(TypeTableClesSvcW t) {
    TArticleCle a;
    a.Nom = "x";
    return Table(t).Creer(a);
  }
  // A record has a number, used inside the program, and a key, its Ident, used by the service.
  // This goes from the first to the second.
  uint32_t Cle(TypeTableClesSvcW t, uint32_t numero) { return Table(t).IdentDeNumero(numero); }

  // Indexed by the table's enumerator cast to int, so the enumerators must run from 0 to the count
  // minus one.
  std::array<TPossede<TTableCles>, kNombreTablesClesSvcW> FTables;
  TPossede<TXiCopieUtilisateur> FCopies{new TXiCopieUtilisateur()};
};

struct Cles : ::testing::Test {
  TRacineEssai racine;
  void SetUp() override { DefinirRacineSvcW(&racine); }
  // The published root is a global pointer to a member of this fixture. It has to be withdrawn
  // before the fixture is destroyed, or later code would reach a dead object.
  void TearDown() override { DefinirRacineSvcW(nullptr); }
};

// The one-, two- and three-key sentences of a builder, for the keys given.
std::string Attendu(TypeChaineComposee (*message)(), std::initializer_list<uint32_t> cles) {
  // The expected text comes from the builder itself, so the key tests check which builder is used
  // and which keys are named, in what order; the exact wording is checked elsewhere.
  TypeChaineComposee c = message();
  for (uint32_t k : cles) c.AjouterFragment(std::to_string(k));
  return c.EnChaine();
}

// Key to number both ways, for one entity.
#define KC_ESSAI_CLE_VERS_NUMERO(E, P, T)                                                                            \
  {                                                                                                                  \
    SCOPED_TRACE(#E);                                                                                                \
    const uint32_t n1 = racine.Creer(TypeTableClesSvcW::T), k1 = racine.Cle(TypeTableClesSvcW::T, n1);               \
    const uint32_t n2 = racine.Creer(TypeTableClesSvcW::T), k2 = racine.Cle(TypeTableClesSvcW::T, n2);               \
    EXPECT_EQ(NumeroDeCle##E(TKcSvcWCle##E{k1}), n1);                                                                \
    EXPECT_EQ(Cle##E##DeNumero(n2), TKcSvcWCle##E{k2});                                                              \
    EXPECT_EQ(Cle##E##DeNumero(99999), TKcSvcWCle##E{0});                                                            \
    EXPECT_EQ(NumerosDeTableauCles##P({TKcSvcWCle##E{k2}, TKcSvcWCle##E{k1}, TKcSvcWCle##E{k2}}),                    \
              (TCardinalDynArray{n2, n1, n2}));                                                                      \
    EXPECT_TRUE(NumerosDeTableauCles##P({}).empty());                                                                \
    /* A key of another table, 0, and the largest key: refused together, in order. */                                \
    const TypeTableClesSvcW autre =                                                                                  \
        TypeTableClesSvcW::T == TypeTableClesSvcW::Matiere ? TypeTableClesSvcW::Module : TypeTableClesSvcW::Matiere; \
    const uint32_t etrangere = racine.Cle(autre, racine.Creer(autre));                                               \
    EXPECT_EQ(kc::essai::MessageLeve([&] { NumeroDeCle##E(TKcSvcWCle##E{etrangere}); }),                             \
              Attendu(&ChaineComposee##P##Invalides, {etrangere}));                                                  \
    EXPECT_EQ(kc::essai::MessageLeve([&] {                                                                           \
                NumerosDeTableauCles##P({TKcSvcWCle##E{k1}, TKcSvcWCle##E{etrangere}, TKcSvcWCle##E{0},              \
                                         TKcSvcWCle##E{k2}, TKcSvcWCle##E{4294967295u}});                            \
              }),                                                                                                    \
              Attendu(&ChaineComposee##P##Invalides, {etrangere, 0, 4294967295u}));                                  \
    EXPECT_EQ(TableauCles##P##De(TKcSvcWCle##E{k1}), TKcSvcWTableauCles##P{TKcSvcWCle##E{k1}});                      \
  }
// Unlike keys, unknown numbers are not refused: 0 and 99999 each become key 0. The result keeps
// the length, order and duplicates of the input, so positions still match.
#define KC_ESSAI_NUMEROS_VERS_CLES(E, P, T, Nom)                                                                  \
  {                                                                                                               \
    SCOPED_TRACE(#Nom);                                                                                           \
    const uint32_t n1 = racine.Creer(TypeTableClesSvcW::T), k1 = racine.Cle(TypeTableClesSvcW::T, n1);            \
    EXPECT_EQ(Nom({n1, 0, 99999, n1}),                                                                            \
              (TKcSvcWTableauCles##P{TKcSvcWCle##E{k1}, TKcSvcWCle##E{0}, TKcSvcWCle##E{0}, TKcSvcWCle##E{k1}})); \
  }
// The last argument of an entity's entry selects one of four macros. This one tests both
// directions, with the usual name for the conversion from numbers.
#define KC_ESSAI_Toutes(E, P, T) \
  KC_ESSAI_CLE_VERS_NUMERO(E, P, T) KC_ESSAI_NUMEROS_VERS_CLES(E, P, T, TableauCles##P##DeNumeros)
// Same tests, but the conversion from numbers has a name that does not follow the pattern, so it
// is given in full.
#define KC_ESSAI_TDOption(E, P, T) \
  KC_ESSAI_CLE_VERS_NUMERO(E, P, T) KC_ESSAI_NUMEROS_VERS_CLES(E, P, T, TableauClesTDOptions)
// For entities tested without a conversion from an array of numbers.
#define KC_ESSAI_SansClesDeNumeros(E, P, T) KC_ESSAI_CLE_VERS_NUMERO(E, P, T)
// Only the array of one key is tested, so no table is involved and the key 5 need not exist.
#define KC_ESSAI_TableauSeul(E, P, T) \
  EXPECT_EQ(TableauCles##P##De(TKcSvcWCle##E{5}), TKcSvcWTableauCles##P{TKcSvcWCle##E{5}});
// Pastes the family name onto KC_ESSAI_, so an entry with a family that has no macro above fails
// to compile.
#define KC_ESSAI(E, P, T, Familles) KC_ESSAI_##Familles(E, P, T)

// The blocks that declare variables have their own braces, which lets n1, k1 and the others be
// declared again for each entity. The trace names the entity in a failure, as all the expansions
// share one source line.
TEST_F(Cles, EveryFamilyOverItsTable){KC_ENTITES_SVCW(KC_ESSAI)}

TEST_F(Cles, ResourcesShareOneTableAndMessagesNameTheirKind) {
  const uint32_t n = racine.Creer(TypeTableClesSvcW::Ressource), k = racine.Cle(TypeTableClesSvcW::Ressource, n);
  // A room's key passed as a teacher's: the kind belongs to the operation.
  EXPECT_EQ(NumeroDeCleEnseignant(TKcSvcWCleEnseignant{k}), n);
  EXPECT_EQ(NumeroDeCleSalle(TKcSvcWCleSalle{k}), n);
  // Both kinds read the same table, so the noun in the message can only come from the operation
  // called. Key 7 is below the first key given out.
  EXPECT_EQ(kc::essai::MessageLeve([] { NumeroDeCleSalle(TKcSvcWCleSalle{7}); }),
            "La clé de salle 7 n'est pas valide.");
  EXPECT_EQ(kc::essai::MessageLeve([] {
              NumerosDeTableauClesEnseignants({TKcSvcWCleEnseignant{7}, TKcSvcWCleEnseignant{9}});
            }),
            "Les clés d'enseignants 7 et 9 ne sont pas valides.");
  EXPECT_EQ(kc::essai::MessageLeve([] {
              NumerosDeTableauClesEtudiants(
                  {TKcSvcWCleEtudiant{1}, TKcSvcWCleEtudiant{2}, TKcSvcWCleEtudiant{3}, TKcSvcWCleEtudiant{4}});
            }),
            "Les clés d'étudiants 1, 2, 3 et 4 ne sont pas valides.");
  // The absences convert through the generic operation.
  const uint32_t na = racine.Creer(TypeTableClesSvcW::AbsenceEleve),
                 ka = racine.Cle(TypeTableClesSvcW::AbsenceEleve, na);
  // The generic form receives what the named operations fix for themselves: the message builder
  // and the table.
  EXPECT_EQ(
      NumerosDeTableauCles(&ChaineComposeeAbsencesEtudiantsInvalides, racine.Table(TypeTableClesSvcW::AbsenceEleve),
                           TKcSvcWTableauClesAbsencesEtudiants{TKcSvcWCleAbsenceEtudiant{ka}}),
      TCardinalDynArray{na});
  // A single text becomes an array of one element.
  EXPECT_EQ(TableauChainesDe("CM"), TKcSvcWTableauChaines{"CM"});
}

TEST_F(Cles, RootBoundChecks) {
  // 10 hours x 4 places = 40, exactly a day, and still accepted; 10:15 would be 41 and is refused.
  EXPECT_EQ(ConvertirMaximumHoraireJournalier("10:00"), 40);
  EXPECT_EQ(kc::essai::MessageLeve([] { ConvertirMaximumHoraireJournalier("10:15"); }),
            "La valeur dépasse le nombre de places.");
  // 35 x 4 + 1 = 141 places, within the 200 of the week. The daily limit of 40 does not apply
  // here.
  EXPECT_EQ(ConvertirMaximumHoraireHebdomadaire("35:15"), 141);
  TypeCopieUtilisateur c;
  racine.FCopies->InitialiserArticle(c);
  c.Nom = "Durand";
  c.Prenom = "Paul";
  const uint32_t n = racine.FCopies->Creer(c);
  // The name and first name lead back to the number, and the number gives them joined by a space,
  // last name first.
  EXPECT_EQ(NumeroCopieUtilisateurDeNomEtPrenom("Durand", "Paul"), n);
  EXPECT_EQ(NomEtPrenomCopieUtilisateur(n), "Durand Paul");
}

// Uses no fixture, because that would publish a root. The pointer is cleared here so the result
// does not depend on the tests run before.
TEST(ClesSansRacine, EveryConversionRaises) {
  DefinirRacineSvcW(nullptr);
  EXPECT_EQ(kc::essai::MessageLeve([] { NumeroDeCleCours(TKcSvcWCleCours{1}); }), "Aucune base n'est publiée.");
  // Even a plain duration needs the root, which supplies the number of places in an hour and in a
  // day.
  EXPECT_EQ(kc::essai::MessageLeve([] { ConvertirMaximumHoraireJournalier("1:00"); }), "Aucune base n'est publiée.");
}

}  // namespace essai_cles
