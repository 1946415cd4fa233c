// The blocks of configuration, marks, translation and properties.
#include <gtest/gtest.h>

#include "core/base/Exception.h"
#include "model/ImportsTraductions.h"
#include "netbase/ExceptionsNet.h"
#include "tests/netbase/ParametresKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_parametres_configuration {

using namespace kc;
using namespace essai_parametres;

namespace {

// A "CFG" block holding the fields a file of `version` stores.
TOctets BlocConfiguration(const TypeVersion& version) {
  // Builds the block field by field in file order. After the tag the bytes carry no field names,
  // so a value moved or left out here would be read into its neighbours. The tail grows with the
  // version: nothing more for 9, two fields from 10, a third from 11 and a fourth from 12.
  TOctets o;
  o.Chaine("CFG");
  o.Booleen(true).Booleen(true).Booleen(true).Booleen(true).Chaine("page.htm");
  o.Booleen(false).Booleen(true).Booleen(true).Cardinal(30).Entier(45000).Entier(45100);
  o.Chaine(" +39 ").Booleen(true);
  if (!(version < TypeVersion{10})) o.Booleen(false).Cardinal(DCH_LivreSterling);
  if (!(version < TypeVersion{11})) o.Cardinal(glg_Sequence);
  if (!(version < TypeVersion{12})) o.Entier(9000);
  return o;
}

}  // namespace

TEST(ParametresConfiguration, EachVersionReadsItsFieldsAndKeepsTheOthers) {
  // Each expected value is either the default, when the version's block ends before the field, or
  // the one BlocConfiguration stores. The two differ for all four fields, as 5000 against 9000 for
  // the size, so a field skipped or read too early shows up.
  struct Cas {
    TypeVersion version;
    bool stages;
    TypeDevise devise;
    TypeGenreLibelleGrille genre;
    int32_t taille;
  } cas[] = {
      {TypeVersion{9, 0, 0, 0}, true, DCH_Euro, glg_Horaire, 5000},
      {TypeVersion{10, 0, 0, 0}, false, DCH_LivreSterling, glg_Horaire, 5000},
      {TypeVersion{11, 0, 0, 0}, false, DCH_LivreSterling, glg_Sequence, 5000},
      {TypeVersion{12, 0, 0, 0}, false, DCH_LivreSterling, glg_Sequence, 9000},
  };
  for (const Cas& c : cas) {
    TBaseParametresKC b(c.version);
    TParametresConfiguration* p = b.Racine->ParametresConfiguration();
    p->InitialiserValeurs();
    p->SetBaseConsultable(false);
    // Lire gives the count of bytes left unread, so 0 means the block was consumed exactly to its
    // end.
    EXPECT_EQ(Lire(*b.Configuration, BlocConfiguration(c.version).o), 0) << c.version.EnChaine();
    EXPECT_TRUE(p->GetLienSelonElevesAutresClasses());
    EXPECT_TRUE(p->GetModulesEtCursusActives());
    EXPECT_TRUE(p->GetSuiviModificationPageHTML());
    EXPECT_TRUE(p->GetCFAActive());
    EXPECT_EQ(p->GetNomFichierHTML(), "page.htm");
    EXPECT_FALSE(p->GetGestionParEleves());
    EXPECT_TRUE(p->GetGestionEffectif());
    EXPECT_TRUE(p->GetConserverTrace());
    EXPECT_EQ(p->GetJoursConservationJournaux(), 30u);
    EXPECT_EQ(p->GetDateDebutFormation(), 45000);
    EXPECT_EQ(p->GetDateDernierEnregistrementFormation(), 45100);
    EXPECT_EQ(p->GetIndicatifSMSDefaut(), "39");  // blanks and the plus sign gone
    EXPECT_TRUE(p->GetBaseConsultable());
    EXPECT_EQ(p->GetGestionDesStages(), c.stages) << c.version.EnChaine();
    EXPECT_EQ(p->GetDeviseCoutHoraire(), c.devise) << c.version.EnChaine();
    EXPECT_EQ(p->GetGenreLibelleGrille(), c.genre) << c.version.EnChaine();
    EXPECT_EQ(p->GetTailleMaximalePieceJointe(), c.taille) << c.version.EnChaine();
  }
}

TEST(ParametresConfiguration, WritingAlwaysSaysConsultableAndPreparationClearsTheTrainingDates) {
  TBaseParametresKC b;
  TParametresConfiguration* p = b.Racine->ParametresConfiguration();
  p->SetBaseConsultable(false);
  // Dates other than 0, so that the zeros expected below prove that PreparerEcriture cleared them.
  p->SetDateDebutFormation(45000);
  p->SetDateDernierEnregistrementFormation(45001);
  b.Configuration->PreparerEcriture();
  EXPECT_EQ(p->GetDateDebutFormation(), 0);
  EXPECT_EQ(p->GetDateDernierEnregistrementFormation(), 0);
  const Octs octets = Ecrire(*b.Configuration);
  // Put back to false between writing and reading, so that the true value found afterwards cannot
  // be left over from the write.
  p->SetBaseConsultable(false);
  Lire(*b.Configuration, octets);
  EXPECT_TRUE(p->GetBaseConsultable());
}

TEST(ParametresConfiguration, MarksFromEachThreshold) {
  struct Cas {
    TypeVersion version;
    bool bareme, drapeaux, hint;
  } cas[] = {
      {TypeVersion{10, 9, 9, 9}, false, false, false}, {TypeVersion{11}, true, false, false},
      {TypeVersion{11, 0, 0, 0}, true, false, false},  {TypeVersion{12, 0, 0, 0}, true, true, false},
      {TypeVersion{12, 0, 0, 9}, true, true, false},   {TypeVersion{12, 0, 1}, true, true, true},
      {TypeVersion{12, 1, 0, 0}, true, true, true},
  };
  for (const Cas& c : cas) {
    TBaseParametresKC b(c.version);
    TParametresNotation* n = b.Racine->ParametresNotation();
    n->InitialiserValeurs();
    n->SetBaremeNotation(20);
    // The default text is kept aside, since versions before 12.0.1 must leave it as it is.
    const std::string hint = n->GetHintRattrapage();
    TOctets o;
    o.Chaine("Notation");
    if (c.bareme) o.Entier(10);
    // Just the fifth flag is true. With this block GetProfService turns false and
    // GetAppreciationSousService true, both the reverse of the defaults seen for the versions
    // without flags.
    if (c.drapeaux) o.Booleen(false).Booleen(false).Booleen(false).Booleen(false).Booleen(true).Booleen(false).Booleen(false);
    if (c.hint) o.Chaine("autre");
    EXPECT_EQ(Lire(*b.Notation, o.o), 0) << c.version.EnChaine();
    EXPECT_EQ(n->GetBaremeNotation(), c.bareme ? 10 : 20) << c.version.EnChaine();
    EXPECT_EQ(n->GetProfService(), !c.drapeaux) << c.version.EnChaine();
    EXPECT_EQ(n->GetAppreciationSousService(), c.drapeaux) << c.version.EnChaine();
    EXPECT_EQ(n->GetHintRattrapage(), c.hint ? "autre" : hint) << c.version.EnChaine();
  }
}

TEST(ParametresConfiguration, OldTranslationsBecomeArticles) {
  TBaseParametresKC b(TypeVersion{10, 0, 0, 0});
  TOctets o;
  // Up to 10 the block holds a count followed by that many pairs of default text and replacement,
  // here three pairs.
  o.Chaine("ModifTraduction").Booleen(false).Entier(3);
  o.Chaine("Classe").Chaine("Promotion").Chaine("Salle").Chaine("Amphi").Chaine("Classe").Chaine("Groupe");
  EXPECT_EQ(Lire(*b.Traduction, o.o), 0);
  EXPECT_FALSE(b.Racine->ParametresModificationTraduction()->GetAvecRemplacement());
  TXiModificationTraduction* t = b.Racine->XiModificationTraduction();
  ASSERT_EQ(t->GetNbArticles(), 2u);  // the second "Classe" is refused by the unique index
  // A map, so that the comparison does not depend on the order in which the articles were
  // numbered.
  std::map<std::string, std::string> lues;
  for (uint32_t n = 1; n <= 2; ++n) {
    TypeModificationTraduction m;
    t->LireArticle(n, m);
    lues[m.ValeurDefaut] = m.ValeurModifiee;
  }
  EXPECT_EQ(lues, (std::map<std::string, std::string>{{"Classe", "Promotion"}, {"Salle", "Amphi"}}));

  // From 11.0 the list is in the table: only the flag.
  TBaseParametresKC c(TypeVersion{11, 0, 0, 0});
  TOctets d;
  // The count is still written, but a reader at 11.0 stops after the flag: its 4 bytes are what
  // Lire reports as unread.
  d.Chaine("ModifTraduction").Booleen(true).Entier(1);
  EXPECT_EQ(Lire(*c.Traduction, d.o), 4);
  EXPECT_EQ(c.Racine->XiModificationTraduction()->GetNbArticles(), 0u);
}

// Old translations of short texts take as few as 8 bytes each: a long list
// of them reads whole.
TEST(ParametresConfiguration, ManyShortOldTranslationsAreRead) {
  TBaseParametresKC b(TypeVersion{10, 0, 0, 0});
  TOctets o;
  // 676 different two-letter keys, from "aa" to "zz" (i = 27 gives "bb"), because the unique index
  // would refuse a repeated one. Each pair takes 4 + 2 + 4 + 1 = 11 bytes.
  const uint32_t nombre = 26 * 26;
  o.Chaine("ModifTraduction").Booleen(false).Entier(static_cast<int32_t>(nombre));
  for (uint32_t i = 0; i < nombre; ++i)
    o.Chaine(std::string{static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)}).Chaine("x");
  EXPECT_EQ(Lire(*b.Traduction, o.o), 0);
  EXPECT_EQ(b.Racine->XiModificationTraduction()->GetNbArticles(), nombre);
}

TEST(ParametresConfiguration, AnOldTranslationCountBeyondTheBytesIsRefused) {
  TBaseParametresKC b(TypeVersion{10, 0, 0, 0});
  TOctets o;
  // The count announces 268,435,456 pairs while 10 bytes follow. At 8 bytes a pair the need is
  // 2^31 bytes, one more than a signed 32-bit number holds, so a check computed in that type would
  // go wrong.
  o.Chaine("ModifTraduction").Booleen(true).Entier(0x10000000).Chaine("a").Chaine("b");
  EXPECT_THROW(Lire(*b.Traduction, o.o), EReadError);
  EXPECT_EQ(b.Racine->XiModificationTraduction()->GetNbArticles(), 0u);
}

TEST(ParametresConfiguration, PropertiesByVersionAndTheirCanary) {
  // Gives the same block with a chosen canary, placed between the date and the card. The three
  // fields at the end are added only when `recent` is set, as the layout has them from 11.
  auto bloc = [](bool recent, uint32_t canari) {
    TOctets o;
    o.Chaine("PROPRIETES").Reel(46000.5).Cardinal(canari).Chaine("<CARTEIDENTITE/>");
    if (recent) o.Booleen(true).Cardinal(0x12).Booleen(false);
    return o;
  };
  struct Cas {
    TypeVersion version;
    bool hebergee, verification;
    uint32_t options;
  } cas[] = {
      {TypeVersion{10, 0, 0, 0}, false, true, 0},  // only the date and the card
      {TypeVersion{12, 0, 1, 0}, true, true, 0x12},  // read before 12.0.2: checked
      {TypeVersion{12, 0, 2, 0}, true, false, 0x12},
  };
  for (const Cas& c : cas) {
    TBaseParametresKC b(c.version);
    TParametresProprietes* p = b.Racine->ParametresProprietes();
    p->SetVerificationBaseNecessaire(false);
    const bool recent = !(c.version < TypeVersion{11});
    EXPECT_EQ(Lire(*b.Proprietes, bloc(recent, 0xFFEFCDAB).o), 0) << c.version.EnChaine();
    EXPECT_EQ(p->GetDateDerniereModification().Valeur(), 46000.5);
    EXPECT_EQ(p->GetCarteIdentite(), "<CARTEIDENTITE/>");
    EXPECT_EQ(p->GetVersionHebergee(), c.hebergee) << c.version.EnChaine();
    EXPECT_EQ(p->GetOptionsProduit(), c.options) << c.version.EnChaine();
    EXPECT_EQ(p->GetVerificationBaseNecessaire(), c.verification) << c.version.EnChaine();
  }
  TBaseParametresKC b;
  // A known card, to show that a wrong canary stops the reading before the card is replaced.
  b.Racine->ParametresProprietes()->SetCarteIdentite("avant");
  try {
    // The canary differs from the accepted one by 1 in its last byte, and the rest of the block is
    // well formed, so the canary alone causes the exception.
    Lire(*b.Proprietes, bloc(true, 0xFFEFCDAC).o);
    ADD_FAILURE();
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_STREQ(e.what(), "Canary non vérifié (décalage ?)");
  }
  EXPECT_EQ(b.Racine->ParametresProprietes()->GetCarteIdentite(), "avant");
}

}  // namespace essai_netbase_parametres_configuration
