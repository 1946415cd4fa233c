// The shape of a table unit, on the rooms of tests/model/UnitesEssai.h.
#include <gtest/gtest.h>

#include "core/rpc/ResultatBase.h"
#include "tests/model/UnitesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_unite_table {

using namespace kc;
using namespace ::essai;

namespace {

using VN = std::vector<uint32_t>;

// A four-byte enumeration: no comparer for an index.
enum class TypeLarge : int32_t { un, deux };
// Record for the index error messages. Its fields are described below, so looking up "Genre"
// succeeds and the index fails only for want of a comparer, while an undescribed name fails at the
// lookup itself.
struct TypeLarges {
  uint32_t Ident = 0;
  TypeLarge Genre = TypeLarge::un;
};
BOOST_DESCRIBE_STRUCT(TypeLarges, (), (Ident, Genre))

struct UniteTable : ::testing::Test {
  TPossede<TBaseXiEssai> base = TBaseXi::Creer<TBaseXiEssai>();
  // Bound from base, so it must stay declared after it: members are initialised in declaration
  // order.
  TXiSalle& salles = *base->FSalles;
  uint32_t nord = 0, sud = 0;
  void SetUp() override {
    nord = base->FSites->Creer("Nord");
    sud = base->FSites->Creer("Sud");
  }
  // Starts from the table's defaults, then sets the fields the tests vary. The mandatory site is
  // always the northern one, so a test can choose the other site freely without the creation being
  // refused for a missing reference.
  uint32_t Salle(const std::string& nom, uint32_t site, uint32_t capacite, uint32_t largeur = 0) {
    TypeSalle s;
    salles.InitialiserArticle(s);
    s.Nom = nom;
    s.NumeroSite = site;
    s.NumeroSiteObligatoire = nord;
    s.Capacite = capacite;
    s.Dimensions.Largeur = largeur;
    return salles.Creer(s);
  }
  // Runs f and returns the text of the Exception it throws. "(rien)" stands for no exception, so a
  // missing error shows up as a plain text mismatch; exceptions of other types pass through.
  template <class F>
  std::string Message(F f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "(rien)";
  }
};

TEST_F(UniteTable, ArticleZeroNEstJamaisUnArticle) {
  TypeSalle s;
  s.Nom = "x";
  EXPECT_FALSE(salles.LireArticle(0, s));
  // A failed read still clears the record: the earlier "x" must not survive.
  EXPECT_EQ(s.Nom, "");
  EXPECT_THROW(salles.LireArticleExistant(0, s), EExceptionArticleInexistant);
  // The second argument chooses the answer for a missing record: 0 gives a null pointer, 1 throws,
  // 2 gives the table's null record, which EstArticleNul recognises.
  EXPECT_EQ(salles.GetArticle(0, 0), nullptr);
  EXPECT_THROW(salles.GetArticle(0, 1), EExceptionArticleInexistant);
  EXPECT_TRUE(salles.EstArticleNul(salles.GetArticle(0, 2)));
  TArticleXi_* a = nullptr;
  EXPECT_FALSE(salles.ChercherArticle(0, a));
}

TEST_F(UniteTable, ValeursParDefautDUnNouvelArticle) {
  base->FParametres->FPlacesParJour = 24;
  TypeSalle s;
  s.Nom = "ancien";
  // The default capacity is read from the parameters, hence the 24 set above, and the old name is
  // wiped.
  salles.InitialiserArticle(s);
  EXPECT_EQ(s.Nom, "");
  EXPECT_EQ(s.Capacite, 24u);
  EXPECT_TRUE(s.EstPublie);
}

TEST_F(UniteTable, IndexEtRecherches) {
  uint32_t a = Salle("A", nord, 30, 5);
  uint32_t b = Salle("B", nord, 50, 3);
  uint32_t c = Salle("C", sud, 40, 5);
  uint32_t d = Salle("D", nord, 40, 1);
  // "!Capacite": the highest capacity first within a site; the site ascending.
  TypeSalle cle;
  cle.NumeroSite = nord;
  // Within the northern site the capacities run 50, 40, 30, which gives B, D, A.
  EXPECT_EQ(salles.FIndexSiteCapacite->ListeNumeros(cle, 1), (VN{b, d, a}));
  EXPECT_EQ(salles.FIndexSiteCapacite->TousLesNumeros(), (VN{b, d, a, c}));
  // n = 0 compares every key field, n = 1 only the first; no match gives 0.
  cle.Capacite = 40;
  // C also holds 40 places, but in the southern site; comparing both fields leaves D alone.
  EXPECT_EQ(salles.FIndexSiteCapacite->ChercherNumero(cle, 0), d);
  // With the site alone compared, the capacity of 40 is ignored and the first northern room in
  // index order answers: B, with 50.
  EXPECT_EQ(salles.FIndexSiteCapacite->ChercherNumero(cle, 1), b);
  cle.Capacite = 41;
  EXPECT_EQ(salles.FIndexSiteCapacite->ChercherNumero(cle, 0), 0u);
  EXPECT_EQ(salles.FIndexSiteCapacite->ListeNumeros(cle, 0), VN{});
  // A dotted name orders by the sub-field alone.
  EXPECT_EQ(salles.FIndexLargeur->TousLesNumeros(), (VN{d, b, a, c}));
  TypeSalle l;
  l.Dimensions.Largeur = 5;
  EXPECT_EQ(salles.FIndexLargeur->ListeNumeros(l), (VN{a, c}));
  // A walk from a key.
  TIterateurXi<TypeSalle> it;
  cle.NumeroSite = sud;
  // The key still holds a capacity of 41, which no room has. With one field compared only the site
  // counts, so the walk starts at C.
  salles.FIndexSiteCapacite->InitIterateurSurCle(cle, 1, it);
  TypeSalle r;
  ASSERT_TRUE(salles.IterateurSuivant(it, r));
  EXPECT_EQ(r.Nom, "C");
  // Accessors.
  EXPECT_EQ(salles.GetSalleParNom("c"), c);  // names compare without case
  EXPECT_EQ(salles.GetSalleParNom("Z"), 0u);
  EXPECT_EQ(salles.GetSallesDuSite(sud), VN{c});
  // The ident index.
  EXPECT_EQ(salles.NumeroDeIdent(salles.IdentDeNumero(c)), c);
  EXPECT_EQ(salles.NumeroDeIdent(999), 0u);
  EXPECT_NE(salles.IndexIdent(), nullptr);
  TypeSalle doublon;
  salles.LireArticleExistant(a, doublon);
  // The copied ident is cleared so that the name "A" is the only duplicate left to refuse.
  doublon.Ident = 0;
  EXPECT_THROW(salles.Creer(doublon), EExceptionCreationImpossible);  // unique name
}

TEST_F(UniteTable, ReferencesNulAutoriseOuNon) {
  TypeSalle s;
  salles.InitialiserArticle(s);
  s.Nom = "A";
  s.NumeroSiteObligatoire = nord;  // NumeroSite 0: allowed
  uint32_t a = salles.Creer(s);
  EXPECT_NE(a, 0u);
  s.Nom = "B";
  s.NumeroSiteObligatoire = 0;
  // Zero is refused here although the optional site accepted it above; 77 is then refused because
  // no such site exists.
  EXPECT_THROW(salles.Creer(s), EExceptionReferencementInvalide);
  s.NumeroSiteObligatoire = 77;
  EXPECT_THROW(salles.Creer(s), EExceptionReferencementInvalide);
  s.NumeroSiteObligatoire = sud;
  s.NumeroSalleVoisine = a;  // a reference to the table itself
  // The name "B" is still free: the two refused creations left nothing behind in the unique name
  // index.
  uint32_t b = salles.Creer(s);
  EXPECT_EQ(salles.Donnees(b)->NumeroSalleVoisine, a);
}

TEST_F(UniteTable, ProtectionReferencee) {
  uint32_t a = Salle("A", nord, 10);
  TypeSalle s;
  salles.InitialiserArticle(s);
  s.Nom = "B";
  s.NumeroSiteObligatoire = nord;
  s.NumeroSalleVoisine = a;
  uint32_t b = salles.Creer(s);
  TypeNote n;
  n.Cible = {TypeGenreCible::gcSalle, a};
  uint32_t note = base->FNotes->Creer(n);
  // Two records name room A: the note through its target and room B as its neighbour. Being
  // referenced blocks deletion but not modification, and deletion stays blocked until both are
  // gone.
  EXPECT_FALSE(salles.PeutSupprimerArticle(a));
  EXPECT_TRUE(salles.PeutModifierArticle(a));
  base->FNotes->SupprimerArticle(note);
  EXPECT_FALSE(salles.PeutSupprimerArticle(a));  // the neighbour still names it
  salles.SupprimerArticle(b);
  EXPECT_TRUE(salles.PeutSupprimerArticle(a));  // the last record naming it is gone
  // The business services ask before deleting.
  salles.FProteges.Proteger(a);
  // No record names the room any more, so this refusal comes from the protected set alone, with
  // its own message.
  EXPECT_EQ(Message([&] { VerifierSuppressionArticle(salles, a); }),
            "Le traitement n'est pas autorisé sur un article par défaut");
}

TEST_F(UniteTable, ArticleParDefautEtEnsembleProtegeOubliesParVider) {
  uint32_t a = Salle("A", nord, 10);
  uint32_t b = Salle("B", nord, 10);
  uint32_t c = Salle("C", nord, 10);
  salles.FParDefaut.Definir(a);
  salles.FProteges.Proteger(b);
  struct Cas {
    uint32_t numero;
    bool autorise;
  };
  // A is the default record, B is in the protected set, and C is neither, which shows that the
  // refusals are not general.
  for (const Cas& k : {Cas{a, false}, Cas{b, false}, Cas{c, true}}) {
    EXPECT_EQ(salles.PeutModifierArticle(k.numero), k.autorise) << k.numero;
    EXPECT_EQ(salles.PeutSupprimerArticle(k.numero), k.autorise) << k.numero;
  }
  EXPECT_THROW(VerifierModificationArticle(salles, a), EResultat);
  // Emptying the table must also forget the default number and the protected set; otherwise rooms
  // created later under the same numbers would inherit the protection.
  salles.Vider();
  EXPECT_EQ(salles.FParDefaut.Numero(), 0u);
  EXPECT_TRUE(salles.FProteges.Proteges().Vide());
  // The same numbers, given to new rooms, are protected no more.
  uint32_t a2 = Salle("A", nord, 10);
  uint32_t b2 = Salle("B", nord, 10);
  EXPECT_TRUE(salles.PeutModifierArticle(a2));
  EXPECT_TRUE(salles.PeutSupprimerArticle(b2));
}

TEST_F(UniteTable, MessagesDeCreationDIndex) {
  // The index is declared in the constructor, so a bad field name throws while the table is being
  // built, inside the call that Message() watches.
  class TXiLarges : public TXiClientServeur<TypeLarges> {
   public:
    explicit TXiLarges(const std::string& champ) { DeclarerIndex(false, {champ}); }
  };
  struct Cas {
    std::string champ;
    std::string message;
  };
  // The first name fails at the field lookup, the second at the choice of a comparer. The "!" only
  // asks for descending order and is not part of the field name, so the message quotes "Genre"
  // without it.
  const Cas cas[] = {
      {"Inexistant",
       "Erreur lors de la création de l'index : Champ \"Inexistant\" inexistant ou infos RTTI non renseignées ! : "},
      {"!Genre", "Erreur lors de la création de l'index : par de comparateur pour le champ \"Genre\""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Message([&] {
                TPossede<TXiLarges> t(Nouveau<TXiLarges>(c.champ));
              }),
              c.message);
  }
}

}  // namespace

}  // namespace essai_model_unite_table
