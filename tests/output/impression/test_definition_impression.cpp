// The print definitions: declared keys and their trees, the comparison of
// trees, addresses and forms, the common options through the TLV stream, the
// user's print format as "FormatImpression" XML through the print-format
// service, and the printer check.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ImprimablesEssai.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/Proprietes.h"
#include "core/settings/SauvegardeurTLV.h"
#include "core/stream/Stream.h"
#include "model/FichiersExternes.h"
#include "output/OptionsImpressionCommun.h"
#include "output/impression/DefinitionImpression.h"

namespace essai_output_impression_definition_impression {

using namespace kc;
using essai_output_impression_imprimables::TEssaiCible;

// The print-format service in memory: formats by number, with their genre,
// name and content.
class TServiceFormatsMemoire : public TImplemente<TObjetInterfacable, IServiceFormatImpression> {
 public:
  // Valide lets a test declare a stored file damaged without touching its content.
  struct TFormat {
    std::string Nom;
    TypeGenreFormatImpression Genre;
    std::string Octets;
    bool Valide = true;
  };
  void Creer(const std::string& nom, TypeGenreFormatImpression genre, TFluxSerialisable* flux) override {
    // Numbers start at 1 because Dernier is incremented first, which leaves 0 free to mean "not
    // found" in Chercher. The bytes are copied, so the record does not depend on the caller's
    // stream.
    Formats[++Dernier] = {nom, genre, std::string(flux->Octets())};
    Appels.push_back("Creer " + nom);
  }
  void ModifierNom(uint32_t, const std::string&) override { Appels.push_back("ModifierNom"); }
  void RecupererStreamFichier(uint32_t numero, TFluxSerialisable*& flux) override {
    // The stream is created here and handed over through the reference. An unknown number makes
    // at() throw std::out_of_range on the next line.
    flux = Nouveau<TFluxSerialisable>(false);
    const std::string& octets = Formats.at(numero).Octets;
    flux->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  }
  void ModifierStreamFichier(uint32_t numero, TFluxSerialisable* flux) override {
    Formats.at(numero).Octets = std::string(flux->Octets());
    Appels.push_back("ModifierStreamFichier");
  }
  // Unlike SupprimerArticle, this removal is not recorded in Appels.
  void Supprimer(uint32_t numero) override { Formats.erase(numero); }
  void SupprimerArticle(uint32_t numero) override {
    Formats.erase(numero);
    Appels.push_back("SupprimerArticle");
  }
  void VerifierStreamFichier(uint32_t numero, bool& valide) override {
    auto it = Formats.find(numero);
    // An unknown number counts as invalid instead of throwing.
    valide = it != Formats.end() && it->second.Valide;
  }
  // Both the name and the genre must match; the result is the record's number, or 0 when there is
  // none.
  uint32_t Chercher(const std::string& nom) const {
    for (const auto& [numero, f] : Formats)
      if (f.Nom == nom && f.Genre == TypeGenreFormatImpression::GFI_FormatPerso) return numero;
    return 0;
  }

  std::map<uint32_t, TFormat> Formats;
  uint32_t Dernier = 0;
  // The modifying calls in their order, for tests that check which ones a save makes.
  std::vector<std::string> Appels;
};

// The product's definitions on the service in memory.
class TDefinitionEssai : public TDefinitionImpressionKC {
 public:
  // The pointer is kept bare, so the definition does not hold the service by itself: the tests
  // keep their own Intf on it, named garde, for as long as the definition is used.
  explicit TDefinitionEssai(TServiceFormatsMemoire* service) : FService(service) {}
  Intf<IServiceFormatImpression> ServiceFormat() override { return Intf<IServiceFormatImpression>(FService); }
  // Without a service, nothing is found.
  uint32_t ChercherFormat(const std::string& nom) override { return FService ? FService->Chercher(nom) : 0; }

 private:
  TServiceFormatsMemoire* FService;
};

// What the form of the tests received.
struct TRecu {
  std::vector<std::string> Ids;
  TProprietes* Proprietes = nullptr;
  std::string Cle;
  int32_t Argument = 0;
  int Affichages = 0;
};
// A global, because the definition creates the form itself through a plain function and the test
// has no access to the object. SetUp empties it before each test.
TRecu gRecu;

class TFormEssai : public TFormImpression {
 public:
  void Preparer(const std::vector<std::string>& ids, TProprietes* proprietes, const std::string& cle,
                int32_t argument) override {
    gRecu.Ids = ids;
    gRecu.Proprietes = proprietes;
    gRecu.Cle = cle;
    gRecu.Argument = argument;
  }
  void AfficherModal() override { ++gRecu.Affichages; }
};
// The factory given to DeclarerFormulaireAvecListe.
std::unique_ptr<TFormImpression> CreerFormEssai() { return std::make_unique<TFormEssai>(); }

// Printer lists that replace the machine's, so the printer check has a known answer.
std::vector<std::string> UneImprimante() { return {"Bureau"}; }
std::vector<std::string> AucuneImprimante() { return {}; }

class DefinitionImpression : public TEssaiCible {
 protected:
  void SetUp() override {
    TEssaiCible::SetUp();
    // The record is emptied so that the display count starts at 0 in each test.
    gRecu = {};
    TDefinitionImpression::SetListeImprimantes(&UneImprimante);
  }
  void TearDown() override {
    // The list function is static state shared by the definitions, so it is withdrawn before the
    // base class cleans up, in the reverse order of SetUp.
    TDefinitionImpression::SetListeImprimantes(nullptr);
    TEssaiCible::TearDown();
  }
};

TEST_F(DefinitionImpression, DeclaredKeysAndTheirTrees) {
  Intf<TDefinitionImpressionKC> d(Nouveau<TDefinitionImpressionKC>());
  struct Cas {
    std::string cle;
    bool ajoutee;
  };
  // The reserved name "ImpAucunePropriete" and the empty key cannot be declared, and a key
  // declared twice is refused the second time.
  for (const Cas& c : {Cas{"ImpAucunePropriete", false}, Cas{"", false}, Cas{"Liste", true}, Cas{"Liste", false},
                       Cas{"Fiche", true}}) {
    SCOPED_TRACE(c.cle);
    EXPECT_EQ(d->DeclarerClePropriete(c.cle), c.ajoutee);
  }
  EXPECT_EQ(d->ClesDeclarees(), (std::vector<std::string>{"Liste", "Fiche"}));

  // The reserved key and an undeclared one both give null; a declared key gives an empty tree at
  // its first request, then the same tree again.
  EXPECT_EQ(d->ProprietesDe("ImpAucunePropriete"), nullptr);
  EXPECT_EQ(d->ProprietesDe("Inconnue"), nullptr);
  TProprietes* liste = d->ProprietesDe("Liste");
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->NbProprietes(), 0);
  EXPECT_EQ(d->ProprietesDe("Liste"), liste);
  // The change is made in the definition's own tree, which the next requests must show.
  liste->Ajouter("Colonnes", TypeValeurProp::DeInteger(4));

  // No key: a fresh tree of copies, the keys without tree skipped.
  std::unique_ptr<TProprietes> tout(d->ProprietesDe(""));
  ASSERT_NE(tout, nullptr);
  // One entry and not two: no tree has been requested for "Fiche" yet, so it is skipped.
  EXPECT_EQ(tout->NbProprietes(), 1);
  EXPECT_EQ(tout->GetAvecException("Liste.Colonnes").EnInteger(), 4);
  // Writing to the copy must leave the definition's tree at 4. The caller owns this tree, hence
  // the unique_ptr, unlike the one returned for a single key.
  tout->Affecter("Liste.Colonnes", TypeValeurProp::DeInteger(9));
  EXPECT_EQ(liste->GetAvecException("Colonnes").EnInteger(), 4);

  // The debug option makes the tree anew at every request.
  d->ReinitialisationParametres = true;
  // The "Colonnes" entry is gone with the old tree, and the pointer liste is not used again.
  EXPECT_EQ(d->ProprietesDe("Liste")->NbProprietes(), 0);

  // Assigning all: each declared key present takes its sub-tree.
  auto source = std::make_unique<TProprietes>();
  source->Ajouter("Fiche.Marge", TypeValeurProp::DeInteger(2));
  source->Ajouter("Autre.X", TypeValeurProp::DeInteger(1));
  // Switched off before the assignment; otherwise the request for "Fiche" below would make a new
  // empty tree and lose what was assigned.
  d->ReinitialisationParametres = false;
  d->AffecterProprietes("", source.get());
  EXPECT_EQ(d->ProprietesDe("Fiche")->GetAvecException("Marge").EnInteger(), 2);
  // The sub-tree is taken out of the source, not copied. "Autre" was not declared, so its entry
  // stays there.
  EXPECT_FALSE(source->ProprieteExiste("Fiche"));
  EXPECT_TRUE(source->ProprieteExiste("Autre.X"));
  // Reinitialising frees every tree.
  d->Reinitialiser();
  // A request after the reset creates an empty tree again; the key itself remains declared.
  EXPECT_EQ(d->ProprietesDe("Fiche")->NbProprietes(), 0);
}

TEST_F(DefinitionImpression, TreesCompared) {
  Intf<TDefinitionImpressionKC> d(Nouveau<TDefinitionImpressionKC>());
  // Builds a tree and fills it with the function given, so a row of the table can hold its
  // content.
  auto arbre = [](std::function<void(TProprietes&)> remplir) {
    auto p = std::make_unique<TProprietes>();
    remplir(*p);
    return p;
  };
  auto base = arbre([](TProprietes& p) {
    p.Ajouter("a", TypeValeurProp::DeInteger(1));
    p.Ajouter("s.b", TypeValeurProp::DeString("x"));
  });
  struct Cas {
    const char* nom;
    std::unique_ptr<TProprietes> autre;
    bool differents;
  };
  // Each row other than "same" and "null" changes one thing from the base. In "type" the value is
  // still 1, but a cardinal and an integer count as different.
  Cas cas[] = {
      {"same", arbre([](TProprietes& p) {
         p.Ajouter("a", TypeValeurProp::DeInteger(1));
         p.Ajouter("s.b", TypeValeurProp::DeString("x"));
       }),
       false},
      {"value", arbre([](TProprietes& p) {
         p.Ajouter("a", TypeValeurProp::DeInteger(2));
         p.Ajouter("s.b", TypeValeurProp::DeString("x"));
       }),
       true},
      {"type", arbre([](TProprietes& p) {
         p.Ajouter("a", TypeValeurProp::DeCardinal(1));
         p.Ajouter("s.b", TypeValeurProp::DeString("x"));
       }),
       true},
      {"name", arbre([](TProprietes& p) {
         p.Ajouter("c", TypeValeurProp::DeInteger(1));
         p.Ajouter("s.b", TypeValeurProp::DeString("x"));
       }),
       true},
      {"sub-tree", arbre([](TProprietes& p) {
         p.Ajouter("a", TypeValeurProp::DeInteger(1));
         p.Ajouter("s.b", TypeValeurProp::DeString("y"));
       }),
       true},
      {"count", arbre([](TProprietes& p) { p.Ajouter("a", TypeValeurProp::DeInteger(1)); }), true},
      {"null", nullptr, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(d->ProprietesDifferentes(base.get(), c.autre.get()), c.differents);
    // The comparison must answer the same both ways round: in "count" the entry "s.b" exists on
    // one side only, and null is tried on either side.
    EXPECT_EQ(d->ProprietesDifferentes(c.autre.get(), base.get()), c.differents);
  }
}

TEST_F(DefinitionImpression, AddressesAndForms) {
  Intf<TDefinitionImpressionKC> d(Nouveau<TDefinitionImpressionKC>());
  // Each part is trimmed before the parts are joined with dots.
  EXPECT_EQ(d->ConstruireAdresse({" Listes ", "Eleves", " Detail"}), "Listes.Eleves.Detail");
  EXPECT_EQ(d->ConstruireAdresse({}), "");
  std::vector<std::string> ids;
  // The opposite way: the text is cut at the dots, the parts are trimmed and the empty ones
  // dropped, so " a . .b..c " leaves a, b and c.
  d->DecomposerAdresse(" a . .b..c ", ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));

  // Declaring a form with a key also declares that key, and the number 3 is kept as
  // OrdEnumereListe. The address declared on the next line adds no key and has no form.
  d->DeclarerFormulaireAvecListe(&CreerFormEssai, {"Listes", "Eleves"}, 3, "CleEleves");
  d->DeclarerAdresse({"Listes", "Profs"});
  EXPECT_EQ(d->ClesDeclarees(), (std::vector<std::string>{"CleEleves"}));
  ASSERT_NE(d->FormulaireA("Listes.Eleves"), nullptr);
  EXPECT_EQ(d->FormulaireA("Listes.Eleves")->OrdEnumereListe, 3);
  EXPECT_TRUE(d->AdresseDeclaree("Listes.Profs"));

  // An address that is declared but has no form answers false and displays nothing.
  EXPECT_FALSE(d->ImprimerDepuisAdresse({"Listes", "Profs"}, 5));
  EXPECT_EQ(gRecu.Affichages, 0);
  EXPECT_TRUE(d->ImprimerDepuisAdresse({"Listes", "Eleves"}, 5));
  EXPECT_EQ(gRecu.Affichages, 1);
  EXPECT_EQ(gRecu.Ids, (std::vector<std::string>{"Listes", "Eleves"}));
  EXPECT_EQ(gRecu.Cle, "CleEleves");
  // The same pointer: the form works on the definition's own tree, so its changes would be seen
  // there without being copied back.
  EXPECT_EQ(gRecu.Proprietes, d->ProprietesDe("CleEleves"));
  EXPECT_EQ(gRecu.Argument, 5);
  EXPECT_TRUE(Vus().empty());

  // Without a printer: the message, and no form.
  TDefinitionImpression::SetListeImprimantes(&AucuneImprimante);
  // This check answers without a message; the attempt to print below shows one.
  EXPECT_FALSE(d->ImprimanteDisponibleSansMessage());
  EXPECT_TRUE(Vus().empty());
  EXPECT_FALSE(d->ImprimerDepuisAdresse({"Listes", "Eleves"}, 5));
  // Still the one display from before the printers were taken away.
  EXPECT_EQ(gRecu.Affichages, 1);
  EXPECT_EQ(Vus(), (std::vector<std::string>{"[3|Impression impossible !|Aucune imprimante n'est disponible]"}));
}

TEST_F(DefinitionImpression, CommonOptionsThroughTheStream) {
  Intf<TDefinitionImpressionKC> d(Nouveau<TDefinitionImpressionKC>());
  d->OptionsCommunesKC().FDeclencherAlerteImpression = true;
  // A value other than the default of 100, which is checked on the new definition below, so that a
  // limit that was not read back would be noticed.
  d->OptionsCommunesKC().FLimiteAlerteImpression = 7;
  d->OptionsCommunes().FRepertoirePDF = "/srv/pdf";
  TMemoryStream flux;
  ASSERT_TRUE(d->EcrireDansFlux(flux));

  // Writing leaves the position at the end, so the stream is rewound before each reading.
  flux.SetPosition(0);
  TProprietes arbre;
  // Read once as a plain tree, without the definition, to check the path under which the limit is
  // stored. A definition that wrote and read under the same wrong path would otherwise pass.
  TSauvegardeurTLV::LireTLV(arbre, flux);
  EXPECT_TRUE(arbre.ProprieteExiste("PropsImpression.PropsImpressionCommunes.AlerteImpression.Limite"));

  Intf<TDefinitionImpressionKC> lu(Nouveau<TDefinitionImpressionKC>());
  EXPECT_EQ(lu->OptionsCommunesKC().FLimiteAlerteImpression, 100);
  flux.SetPosition(0);
  ASSERT_TRUE(lu->LireDepuisFlux(flux));
  EXPECT_TRUE(lu->OptionsCommunesKC().FDeclencherAlerteImpression);
  EXPECT_EQ(lu->OptionsCommunesKC().FLimiteAlerteImpression, 7);
  EXPECT_EQ(lu->OptionsCommunes().FRepertoirePDF, "/srv/pdf");

  TMemoryStream illisible(std::string_view("pas un flux TLV"));
  // Content that is not TLV makes the reading answer false; an exception would fail the test.
  EXPECT_FALSE(lu->LireDepuisFlux(illisible));
}

TEST_F(DefinitionImpression, UserFormatWrittenAndReadBack) {
  TServiceFormatsMemoire* service = Nouveau<TServiceFormatsMemoire>();
  // Keeps the service alive for the whole test, since the definitions hold a bare pointer to it.
  Intf<IServiceFormatImpression> garde(service);
  Intf<TDefinitionEssai> d(Nouveau<TDefinitionEssai>(service));
  EXPECT_EQ(d->NomFormatUtilisateur(), "UTILISATEURS\\00_00000000_04.imp");
  d->DeclarerClePropriete("Liste");
  // A declared key for which no tree is filled, to see that it reads back as empty.
  d->DeclarerClePropriete("Vide");
  // An accented letter and the characters &, < and > that XML must escape; the value has to come
  // back unchanged.
  d->ProprietesDe("Liste")->Ajouter("Police.Nom", TypeValeurProp::DeString("Élise & <Co>"));
  d->ProprietesDe("Liste")->Ajouter("Colonnes", TypeValeurProp::DeInteger(-4));
  ASSERT_TRUE(d->EnregistrerFormatUtilisateur());
  ASSERT_EQ(service->Formats.size(), 1u);
  const auto& f = service->Formats.begin()->second;
  EXPECT_EQ(f.Nom, "UTILISATEURS\\00_00000000_04.imp");
  EXPECT_EQ(f.Genre, TypeGenreFormatImpression::GFI_FormatPerso);
  // rfind with position 0 tests the start of the text: it gives 0 only when the content begins
  // with the XML declaration.
  EXPECT_EQ(f.Octets.rfind("<?xml version=\"1.0\"", 0), 0u) << f.Octets;
  EXPECT_NE(f.Octets.find("<FormatImpression>"), std::string::npos) << f.Octets;

  // A second write changes the same record.
  ASSERT_TRUE(d->EnregistrerFormatUtilisateur());
  // The log holds one creation and one change: the second save found the record by its name
  // instead of adding another.
  EXPECT_EQ(service->Appels, (std::vector<std::string>{"Creer UTILISATEURS\\00_00000000_04.imp",
                                                       "ModifierStreamFichier"}));

  // A second definition on the same service, with the same keys declared before it reads, stands
  // in the position of a new session.
  Intf<TDefinitionEssai> lu(Nouveau<TDefinitionEssai>(service));
  lu->DeclarerClePropriete("Liste");
  lu->DeclarerClePropriete("Vide");
  TMemoryStream flux;
  ASSERT_TRUE(d->EcrireDansFlux(flux));
  flux.SetPosition(0);
  ASSERT_TRUE(lu->LireDepuisFlux(flux));
  EXPECT_FALSE(lu->ProprietesDifferentes(lu->ProprietesDe("Liste"), d->ProprietesDe("Liste")));
  EXPECT_EQ(lu->ProprietesDe("Liste")->GetAvecException("Police.Nom").EnString(), "Élise & <Co>");
  EXPECT_EQ(lu->ProprietesDe("Vide")->NbProprietes(), 0);

  // An invalid file is removed before the next write.
  service->Formats.begin()->second.Valide = false;
  // The log is cleared so that it shows the next save alone.
  service->Appels.clear();
  ASSERT_TRUE(d->EnregistrerFormatUtilisateur());
  // The order matters: the damaged record goes first, then a new one is created under the same
  // name.
  EXPECT_EQ(service->Appels, (std::vector<std::string>{"SupprimerArticle", "Creer UTILISATEURS\\00_00000000_04.imp"}));
}

TEST_F(DefinitionImpression, FormatXmlOfAnotherRootOrBrokenReadsEmpty) {
  struct Cas {
    const char* nom;
    std::string xml;
    // The number of entries expected in the tree; -1 marks the row whose value is checked instead
    // of its count.
    int entrees;
  };
  const Cas cas[] = {
      {"right root", "<?xml version=\"1.0\"?><FormatImpression><Integer nom=\"a\" val=\"1\"/></FormatImpression>", 1},
      {"other root", "<?xml version=\"1.0\"?><Autre><Integer nom=\"a\" val=\"1\"/></Autre>", 0},
      {"not XML", "FormatImpression", 0},
      {"entity", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"v\">]><FormatImpression><String nom=\"a\">&e;</String></FormatImpression>", -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TServiceFormatsMemoire* service = Nouveau<TServiceFormatsMemoire>();
    Intf<IServiceFormatImpression> garde(service);
    // The record is placed directly under number 1, with the name and genre that the definition
    // looks for, so that content it would not write itself can be read.
    service->Formats[1] = {"UTILISATEURS\\00_00000000_04.imp", TypeGenreFormatImpression::GFI_FormatPerso, c.xml};
    Intf<TDefinitionEssai> d(Nouveau<TDefinitionEssai>(service));
    std::unique_ptr<TProprietes> arbre = d->LireFormatUtilisateur();
    // Unusable content gives an empty tree, not a null pointer, so callers need not test for one.
    ASSERT_NE(arbre, nullptr);
    if (c.entrees >= 0) {
      EXPECT_EQ(arbre->NbProprietes(), c.entrees);
    } else {
      // An entity is never expanded.
      TypeValeurProp v;
      // The entry may be absent or hold some other text; the one result refused is the entity
      // replaced by its value "v".
      EXPECT_FALSE(arbre->ChercherValeur("a", v) && v.EnString() == "v");
    }
  }
}

}  // namespace essai_output_impression_definition_impression
