// Composed messages: templates, fragments, the builders.

#include <gtest/gtest.h>

#include "core/base/Exception.h"
#include "webservice/ChaineComposee.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_chaine_composee {

using namespace kc;

// The same object is read again after each addition, so building the text must not alter the
// fragments. The sentence changes form at one, two, and three or more.
TEST(ChaineComposee, SubjectFragmentsOneToFive) {
  TypeChaineComposee c = ChaineComposeeMatieresInvalides();
  EXPECT_EQ(c.EnChaine(), "");
  EXPECT_NO_THROW(c.DeclencherExceptionSiNecessaire());
  const char* attendus[] = {
      "La clé de matière 1 n'est pas valide.",
      "Les clés de matières 1 et 2 ne sont pas valides.",
      "Les clés de matières 1, 2 et 3 ne sont pas valides.",
      "Les clés de matières 1, 2, 3 et 4 ne sont pas valides.",
      "Les clés de matières 1, 2, 3, 4 et 5 ne sont pas valides.",
  };
  for (int i = 0; i < 5; ++i) {
    c.AjouterFragment(std::to_string(i + 1));
    EXPECT_EQ(c.EnChaine(), attendus[i]);
  }
  EXPECT_EQ(c.FNombreDeFragments, 5u);
  // The sentence for three or more has only three slots, so the first takes the merged list: "1,
  // 2, 3", then ", ", "4", " et " and "5".
  EXPECT_EQ(c.FChaine1, "1, 2, 3");  // the first ones merge, the last two stay apart
  EXPECT_EQ(c.FChaine2, "4");
  EXPECT_EQ(c.FChaine3, "5");
  try {
    c.DeclencherExceptionSiNecessaire();
    // Reached only when nothing was thrown.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), attendus[4]);
  }
}

TEST(ChaineComposee, TemplatesAreCutOrRefused) {
  // Each template is cut at its markers into a prefix, separators and a suffix: "[$1|$2]" gives
  // "[", "|" and "]".
  TypeChaineComposee c = TypeChaineComposee::Create("<$1>", "[$1|$2]", "{$1,$2;$3}");
  EXPECT_EQ(c.FPrefixeDeuxFragments, "[");
  EXPECT_EQ(c.FSeparateurDeuxFragments, "|");
  EXPECT_EQ(c.FSuffixeNFragments, "}");
  // The markers are looked for in the templates alone, so a "$2" inside a fragment is plain text.
  c.AjouterFragment("a$2");  // fragments go in unchanged
  EXPECT_EQ(c.EnChaine(), "<a$2>");

  // The markers must all be present and in rising order. The last field is the template that the
  // message has to quote, whichever of the three it is.
  struct Cas {
    const char* un;
    const char* deux;
    const char* trois;
    const char* fautif;
  } cas[] = {
      {"sans", "$1 $2", "$1 $2 $3", "sans"},    {"$1", "$2 puis $1", "$1 $2 $3", "$2 puis $1"},
      {"$1", "$1 seul", "$1 $2 $3", "$1 seul"}, {"$1", "$1 $2", "$1 $3 $2", "$1 $3 $2"},
      {"$1", "$1 $2", "$1 $2", "$1 $2"},
  };
  for (const Cas& k : cas) {
    try {
      TypeChaineComposee::Create(k.un, k.deux, k.trois);
      // Records the failure and goes on, so that one accepted template does not hide the cases
      // after it.
      ADD_FAILURE() << k.fautif;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), std::string("Erreur de format de chaine composée \"") + k.fautif + "\"");
    }
  }
}

TEST(ChaineComposee, EveryBuilderHasValidTemplates) {
  // Each builder cuts its three texts; three fragments show the N template.
#define KC_ESSAYER(Pluriel, Un, Deux, Trois)                                  \
  {                                                                           \
    TypeChaineComposee c = ChaineComposee##Pluriel##Invalides();              \
    c.AjouterFragment("7");                                                   \
    c.AjouterFragment("8");                                                   \
    c.AjouterFragment("9");                                                   \
    EXPECT_NE(c.EnChaine().find("7, 8 et 9"), std::string::npos) << #Pluriel; \
  }
  // The list macro expands the block once for each of its entries, so an entry added there is
  // tested without a change here.
  KC_CHAINES_COMPOSEES(KC_ESSAYER)
#undef KC_ESSAYER
  TypeChaineComposee t = ChaineComposeeTypesInvalides();
  // The types have a sentence of their own, which speaks of existence and not of validity, so it
  // is checked apart with the two-fragment form.
  t.AjouterFragment("TD");
  t.AjouterFragment("CM");
  EXPECT_EQ(t.EnChaine(), "Les types TD et CM n'existent pas.");
}

}  // namespace essai_webservice_chaine_composee
