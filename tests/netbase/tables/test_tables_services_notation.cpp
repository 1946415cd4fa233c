// Marking services, modules and their links: the older services and
// resource links, the parent and child of a sub-service in file order, the
// export of modules, the default kinds of assessment of the services of an
// older file.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_ModuleNotation.h"
#include "netbase/tables/NetTableKC_RelationRessourceServiceNotation.h"
#include "netbase/tables/NetTableKC_RelationServiceNotationGenreNotation.h"
#include "netbase/tables/NetTableKC_RelationServicesNotation.h"
#include "netbase/tables/NetTableKC_ServiceNotation.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

using namespace kc;
using namespace essai_tables;

namespace essai_services_notation {

// A test base with the references (subject, class, teacher).
struct TBaseServices : TBaseTablesKC {
  // The base class is built before R, so Xi already exists when CreerReferences fills it.
  explicit TBaseServices(const TypeVersion& version) : TBaseTablesKC(version, false), R(CreerReferences(*Xi)) {}
  // These numbers belong to this base's own Xi. An article copied into another base must be given
  // that base's R.Matiere instead, as the save and reread test does.
  TReferences R;
};

// The records of a section: its ident counter and count, then each record
// behind its canary.
template <class F>
std::vector<F> Decoder(const std::vector<uint8_t>& octets) {
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  // Two 32-bit values read in one go: entete[0] is the ident counter, entete[1] the count that
  // sizes the vector.
  uint32_t entete[2];
  f.LireOctets(entete, sizeof(entete));
  std::vector<F> v(entete[1]);
  for (F& e : v) {
    // Read only to move past it, so that the codec starts on the first byte of the record; its
    // value is not compared here.
    uint32_t canary = 0;
    f.LireCardinal(canary);
    TCodecEnregistrement<F>::Instance().Lire(&f, e);
  }
  return v;
}

// File records name a subject by ident, while articles in memory name it by number, so a number
// such as R.Matiere has to be converted before it goes into a record.
uint32_t IdentMatiere(TBaseServices& b) { return b.Xi->Matieres->IdentDeNumero(b.R.Matiere); }

// `nombre` services of an older file (idents 1, 2, ...) read into the base.
std::string LireServicesAnciens(TBaseServices& b, int nombre) {
  std::vector<TypeNetServiceNotationAvant12_0_0> v;
  for (int i = 1; i <= nombre; ++i) {
    TypeNetServiceNotationAvant12_0_0 s;
    s.Ident = static_cast<uint32_t>(i);
    // A subject that exists in the base keeps the report empty; an unknown ident would add an
    // "Article inexistant" message.
    s.IdentMatiere = IdentMatiere(b);
    s.GenreService = TypeGenreServiceAvant12_0_0::GS_SousMatiere;
    v.push_back(s);
  }
  return Messages(LireSection(*b.Instancier("SERVICENOTATION"), SectionDe(v)));
}

// The four kinds an older base is given, created in this order (so with
// idents 1 to 4).
void CreerGenresParDefaut(TBaseXiTablesKC& b) {
  // The leading 0 leaves the ident to Creer, which takes the next one from the counter. The order
  // of the rows therefore decides that "Contrôle continu" gets the smallest ident.
  const TypeGenreNotation genres[] = {{0, "Contrôle continu", "CC", 0},
                                      {0, "Partiel", "PT", 0},
                                      {0, "Projet", "PJ", 0},
                                      {0, "Stage", "ST", 0}};
  // Each g is a modifiable copy of a const row.
  for (TypeGenreNotation g : genres) b.XiGenreNotation()->Creer(g);
}

// A relation told by service ident and kind label rather than by numbers, which are particular to
// one base. Lists taken from two different bases can then be compared directly.
struct TRelationGenre {
  uint32_t Service;
  std::string Genre;
  uint16_t Coefficient;
  bool Defaut;
  bool operator==(const TRelationGenre&) const = default;
};

// Follows the order of Numeros(), and comparing two vectors is sensitive to order, so expected
// lists must be written in that order. The service and the kind of each relation must exist, as
// both are looked up without a test.
std::vector<TRelationGenre> RelationsGenres(TBaseXiTablesKC& b) {
  std::vector<TRelationGenre> v;
  for (uint32_t n : b.GenresDesServices->Numeros()) {
    const TypeRelationServiceNotationGenreNotation* r = b.GenresDesServices->Donnees(n);
    v.push_back({b.ServicesNotation->IdentDeNumero(r->NumeroServiceNotation),
                 b.XiGenreNotation()->Donnees(r->NumeroGenreNotation)->Libelle, r->Coefficient, r->Defaut});
  }
  return v;
}

// What a real column renders for that value.
std::string ReelEnSQL(double valeur) {
  // Goes through the column class itself, so the expected text follows its formatting of reals
  // instead of a literal copied into the tests.
  TStructureChampDouble c("NOTE");
  c.SetValeur(valeur);
  return c.GetValeur();
}

// The typeid restricts the call to the table linking services and kinds. With consultationSeule
// true nothing may be created. Services and kinds must already be in the base, since the relations
// are made from them.
void CreerArticlesInitiauxGenres(TBaseXiTablesKC& b, bool consultationSeule = false) {
  b.CreerArticlesInitiaux(&typeid(TXiRelationServiceNotationGenreNotation), consultationSeule);
}

}  // namespace essai_services_notation

using namespace essai_services_notation;

TEST(TablesServicesNotation, OlderServicesTakeHalfTheScale) {
  struct Cas {
    int32_t bareme;
    // Whole part times 256, plus the hundredths: 15 / 2 leaves 7 and 50 hundredths, so 1842, and
    // 100 / 2 gives 50 * 256 = 12800. The low byte counts hundredths, not 256ths.
    uint16_t seuil;
  };
  // 20 / 2 = 10.00 (10 * 256); 15 / 2 = 7.50 (7 * 256 + 50).
  for (const Cas c : {Cas{20, 2560}, Cas{15, 1842}, Cas{100, 50 * 256}}) {
    TBaseServices b(TypeVersion{11, 9, 0, 0});
    // Set before the section is read, because the threshold is worked out from the scale during
    // the read.
    b.Xi->Notation->SetBaremeNotation(c.bareme);
    TypeNetServiceNotationAvant12_0_0 s;
    s.Ident = 7;
    s.IdentMatiere = IdentMatiere(b);
    s.GenreService = TypeGenreServiceAvant12_0_0::GS_Matiere;
    s.Facultatif = true;
    // Alternating values: a shift by one place would flip each of the flags checked below.
    s.OptionsBulletin = {false, true, false, true, false, true, false};
    // 8.25 in the same coding, 2073. It must come through unchanged, unlike the threshold, which
    // is derived from the scale.
    s.MoyenneEliminatoireECTS = 8 * 256 + 25;
    TNetXi* t = b.Instancier("SERVICENOTATION");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ClassName(), "TNetServiceNotationAvant12_0_0");
    EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{s}))), "") << c.bareme;
    // The ident 7 comes from the file, but Donnees wants the number the base gave the article,
    // hence the conversion.
    const TypeServiceNotation* lu = b.Xi->ServicesNotation->Donnees(b.Xi->ServicesNotation->NumeroDeIdent(7));
    ASSERT_TRUE(lu) << c.bareme;
    EXPECT_EQ(lu->MoyenneSeuilECTS, c.seuil) << c.bareme;
    // The test sets neither this nor the credits in the older record, so they must come out as
    // false and 0.
    EXPECT_FALSE(lu->AvecParamParDefaut);
    EXPECT_EQ(lu->NombrePointsECTS, 0);
    EXPECT_EQ(lu->NumeroMatiere, b.R.Matiere);
    EXPECT_TRUE(lu->Facultatif);
    EXPECT_EQ(lu->MoyenneEliminatoireECTS, 8 * 256 + 25);
    EXPECT_FALSE(lu->OptionsBulletin.AfficherSousServices);
    EXPECT_TRUE(lu->OptionsBulletin.AfficherMoyennesSousServices);
    EXPECT_TRUE(lu->OptionsBulletin.AppreciationParSousService);
    EXPECT_TRUE(lu->OptionsBulletin.AfficherProfsSousServices);
    EXPECT_FALSE(lu->OptionsBulletin.AfficherMatieresSousServices);
  }
}

TEST(TablesServicesNotation, ServiceWithoutSubjectKeptWithAnError) {
  // The subject is required: 0 and an unknown ident are both reported, and
  // the service is still read.
  TBaseServices b(TypeVersion{});
  // The first record keeps its default subject ident, 0, and the second gets one that no subject
  // has.
  std::vector<TypeNetServiceNotation> v(2);
  v[0].Ident = 1;
  v[1].Ident = 2;
  v[1].IdentMatiere = 404;
  const std::string rapport = Messages(LireSection(*b.Instancier("SERVICENOTATION"), SectionDe(v)));
  EXPECT_NE(rapport.find("Article inexistant TXiMatiere - IDENT = 0"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiMatiere - IDENT = 404"), std::string::npos) << rapport;
  // Both services are counted, so a missing subject is reported without dropping the record.
  EXPECT_EQ(b.Xi->ServicesNotation->GetNbArticles(), 2u);
}

TEST(TablesServicesNotation, SubServiceRelationStoresTheParentFirst) {
  // The model keeps the child first; the file the parent first, both ways.
  TBaseServices a(TypeVersion{});
  TNetXi* ta = a.Instancier("RELATIONSERVICENOTATION");
  TypeServiceNotation s;
  a.Xi->ServicesNotation->InitialiserArticle(s);
  s.NumeroMatiere = a.R.Matiere;
  const uint32_t pere = a.Xi->ServicesNotation->Creer(s);
  // The same article created twice gives two services with different idents. That difference is
  // checked below, since with equal idents a swap of parent and child would go unseen.
  const uint32_t fils = a.Xi->ServicesNotation->Creer(s);
  // In memory the order is ident, child, parent; the 0 leaves the ident to Creer.
  TypeRelationServicesNotation r{0, fils, pere};
  a.Xi->SousServicesNotation->Creer(r);
  const std::vector<uint8_t> octets = EcrireSection(*ta);
  // The bytes are decoded record by record without the table's own reader, so the same inversion
  // made in both writing and reading could not cancel out.
  const auto lus = Decoder<TypeNetRelationServiceNotation>(octets);
  ASSERT_EQ(lus.size(), 1u);
  EXPECT_EQ(lus[0].IdentPere, a.Xi->ServicesNotation->IdentDeNumero(pere));
  EXPECT_EQ(lus[0].IdentFils, a.Xi->ServicesNotation->IdentDeNumero(fils));
  EXPECT_NE(lus[0].IdentPere, lus[0].IdentFils);

  TBaseServices b(TypeVersion{});
  TypeServiceNotation t;
  b.Xi->ServicesNotation->InitialiserArticle(t);
  t.NumeroMatiere = b.R.Matiere;
  // Parent first, then child, as in the first base, so that the idents held in the saved bytes
  // designate the matching services here.
  const uint32_t pereB = b.Xi->ServicesNotation->Creer(t);
  const uint32_t filsB = b.Xi->ServicesNotation->Creer(t);
  EXPECT_EQ(Messages(LireSection(*b.Instancier("RELATIONSERVICENOTATION"), octets)), "");
  EXPECT_EQ(b.Xi->SousServicesNotation->GetServicePere(filsB), pereB);
  // 0 means no parent: the link works in one direction only.
  EXPECT_EQ(b.Xi->SousServicesNotation->GetServicePere(pereB), 0u);
}

TEST(TablesServicesNotation, SubServiceWithAnUnknownChildStillRead) {
  TBaseServices b(TypeVersion{});
  TypeServiceNotation s;
  b.Xi->ServicesNotation->InitialiserArticle(s);
  s.NumeroMatiere = b.R.Matiere;
  const uint32_t pere = b.Xi->ServicesNotation->Creer(s);
  const uint32_t identPere = b.Xi->ServicesNotation->IdentDeNumero(pere);
  // In file order: ident 5, the known parent, then a child ident that no service has.
  TypeNetRelationServiceNotation r{5, identPere, 99};
  const std::string rapport =
      Messages(LireSection(*b.Instancier("RELATIONSERVICENOTATION"), SectionDe(std::vector{r})));
  // Two messages are expected: one names the relation table being converted, the other the article
  // that was not found.
  EXPECT_NE(rapport.find("Erreur conversion déserialisation TXiRelationServicesNotation"), std::string::npos)
      << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiServiceNotation - IDENT = 99"), std::string::npos) << rapport;
  const TypeRelationServicesNotation* lue =
      b.Xi->SousServicesNotation->Donnees(b.Xi->SousServicesNotation->NumeroDeIdent(5));
  ASSERT_TRUE(lue) << rapport;
  EXPECT_EQ(lue->NumeroPere, pere);
  // The unresolved child becomes 0 while the parent is kept, so one bad end does not lose the
  // other.
  EXPECT_EQ(lue->NumeroFils, 0u);
}

TEST(TablesServicesNotation, ModuleExportedWithItsStoredCoefficient) {
  TBaseServices b(TypeVersion{});
  // The cast is unchecked and relies on the default version giving the current class for this
  // section. It is needed to reach the structure methods with the concrete type.
  auto* t = static_cast<TNetModuleNotation*>(b.Instancier("MODULENOTATION"));
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  // The columns must be declared before RemplirStructureSQL can fill them and before they can be
  // looked up by name.
  ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
  TypeNetModuleNotation f;
  f.Ident = 3;
  f.Libelle = "UE 2";
  f.IdentRessource = 12;
  f.Coefficient = 512;  // 2.00
  f.Ordre = 2;
  f.NombrePointsECTS = 6;
  f.MoyenneSeuilECTS = 10 * 256;  // 10.00
  t->RemplirStructureSQL(s, &f);
  // The coefficient leaves in its stored form, 512 and not 2.00, whereas the threshold next to it
  // is converted to a real: 2560 becomes 10.0.
  EXPECT_EQ(s.GetChampDepuisNom("COEFFICIENT")->GetValeur(), "512");
  EXPECT_EQ(s.GetChampDepuisNom("MOYENNESEUILECTS")->GetValeur(), ReelEnSQL(10.0));
  EXPECT_EQ(s.GetChampDepuisNom("LIBELLE")->GetValeur(), "'UE 2'");
  EXPECT_EQ(s.GetChampDepuisNom("IDENTRESSOURCE")->GetValeur(), "12");
  EXPECT_EQ(s.GetChampDepuisNom("ORDRE")->GetValeur(), "2");
  EXPECT_EQ(s.GetChampDepuisNom("NOMBREPOINTSECTS")->GetValeur(), "6");
  // 7.50 as a real.
  f.MoyenneSeuilECTS = 7 * 256 + 50;
  // Filling the same structure again replaces the earlier value: 1842 is now rendered as 7.5,
  // where reading it as 1842 / 256 would give about 7.2.
  t->RemplirStructureSQL(s, &f);
  EXPECT_EQ(s.GetChampDepuisNom("MOYENNESEUILECTS")->GetValeur(), ReelEnSQL(7.5));
}

TEST(TablesServicesNotation, ServiceExportedWithoutItsCredits) {
  TBaseServices b(TypeVersion{});
  auto* t = static_cast<TNetServiceNotation*>(b.Instancier("SERVICENOTATION"));
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
  TypeNetServiceNotation f;
  f.Ident = 4;
  f.IdentMatiere = 9;
  f.AvecParamParDefaut = true;
  // Seven flags in record order; the expected columns below follow the same order, from
  // OPT_SOUSSERVICE to OPT_MATIERESOUSSERV.
  f.OptionsBulletin = {true, false, false, true, false, false, true};
  f.NombrePointsECTS = 6;
  t->RemplirStructureSQL(s, &f);
  // Booleans are exported as quoted 'oui' or 'non', idents as bare numbers. FACULTATIF is left
  // unset above and so gives 'non'.
  const std::pair<const char*, const char*> attendus[] = {
      {"IDENT", "4"},           {"IDENTMATIERE", "9"},         {"FACULTATIF", "'non'"},
      {"AVECPARAMPARDEFAUT", "'oui'"}, {"OPT_SOUSSERVICE", "'oui'"}, {"OPT_MOYENNESSOUSSERV", "'non'"},
      {"OPT_MOYENNEMATIERE", "'non'"}, {"OPT_APPRECIATIONSOUSSERV", "'oui'"}, {"OPT_PROFSERV", "'non'"},
      {"OPT_PROFSOUSSERV", "'non'"},   {"OPT_MATIERESOUSSERV", "'oui'"}};
  for (const auto& [colonne, valeur] : attendus)
    EXPECT_EQ(s.GetChampDepuisNom(colonne)->GetValeur(), valeur) << colonne;
  // No value for the former kind and parent: as a structure never filled.
  TStructureTable vierge;
  // Declared but never filled, it serves as the reference, so the test need not know what text an
  // empty column gives.
  t->DeclarerStructureSQL(structures, vierge);
  for (const char* colonne : {"GENRESERVICE", "IDENTPERE"})
    EXPECT_EQ(s.GetChampDepuisNom(colonne)->GetValeur(), vierge.GetChampDepuisNom(colonne)->GetValeur()) << colonne;
}

TEST(TablesServicesNotation, OlderResourceLinksDropTheCoordinator) {
  TBaseServices b(TypeVersion{11, 9, 9, 9});
  ASSERT_EQ(LireServicesAnciens(b, 1), "");
  TNetXi* t = b.Instancier("RELATIONRESSOURCESERVICENOTATION");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ClassName(), "TNetRelationRessourceServiceNotationAvant12_0_0");
  const uint32_t prof = b.Xi->Ressources->IdentDeNumero(b.R.Prof);
  // Each record holds its ident, the service, the resource and a last flag. The first link is
  // sound; the second names a resource that does not exist.
  std::vector<TypeNetRelationRessourceServiceNotationAvant12_0_0> v = {{3, 1, prof, true}, {4, 1, 777, false}};
  const std::string rapport = Messages(LireSection(*t, SectionDe(v)));
  EXPECT_NE(rapport.find("Article inexistant TXiRessource - IDENT = 777"), std::string::npos) << rapport;
  // The line end in the searched text keeps "IDENT = 1" from matching a longer ident such as 12.
  // Service 1 was read just before, so it must not be reported.
  EXPECT_EQ(rapport.find("IDENT = 1\n"), std::string::npos) << rapport;
  // The link to resource 777 is counted too: it is reported, but still read.
  ASSERT_EQ(b.Xi->RessourcesDesServices->GetNbArticles(), 2u);
  const TypeRelationRessourceServiceNotation* r =
      b.Xi->RessourcesDesServices->Donnees(b.Xi->RessourcesDesServices->NumeroDeIdent(3));
  EXPECT_EQ(r->NumeroRessource, b.R.Prof);
  EXPECT_EQ(r->NumeroServiceNotation, b.Xi->ServicesNotation->NumeroDeIdent(1));
}

TEST(TablesServicesNotation, ServicesOfAnOlderFileGetTheFirstKind) {
  TBaseServices b(TypeVersion{11, 5, 0, 0});
  ASSERT_EQ(LireServicesAnciens(b, 3), "");
  // Absent from the file: memory only.
  EXPECT_EQ(b.Instancier("RELATIONSERVICENOTATIONGENRENOTATION"), nullptr);
  // The kinds must exist before the initial articles are made, as a relation needs a kind to point
  // to.
  CreerGenresParDefaut(*b.Xi);
  CreerArticlesInitiauxGenres(*b.Xi);
  // One relation per service, with the kind of ident 1. The coefficient 256 is 1.00 in the coding
  // of whole part times 256.
  const std::vector<TRelationGenre> attendu = {
      {1, "Contrôle continu", 256, true}, {2, "Contrôle continu", 256, true}, {3, "Contrôle continu", 256, true}};
  EXPECT_EQ(RelationsGenres(*b.Xi), attendu);
  // Made again: found, nothing more.
  CreerArticlesInitiauxGenres(*b.Xi);
  EXPECT_EQ(RelationsGenres(*b.Xi), attendu);
}

TEST(TablesServicesNotation, FirstKindIsTheSmallestIdent) {
  // Kinds read with their idents out of creation order: the smallest ident
  // wins, not the first created nor the first label.
  TBaseServices b(TypeVersion{11, 0, 0, 0});
  ASSERT_EQ(LireServicesAnciens(b, 1), "");
  // Creer gives the counter plus one, so 40 leads to ident 41.
  b.Xi->XiGenreNotation()->SetCompteurIdent(40);
  TypeGenreNotation tard{0, "Écrit", "EC", 0};
  b.Xi->XiGenreNotation()->Creer(tard);  // ident 41
  // The counter is moved back, so the kind created second receives the smaller ident, 7.
  b.Xi->XiGenreNotation()->SetCompteurIdent(6);
  TypeGenreNotation tot{0, "Oral", "OR", 0};
  b.Xi->XiGenreNotation()->Creer(tot);  // ident 7
  b.Instancier("RELATIONSERVICENOTATIONGENRENOTATION");
  CreerArticlesInitiauxGenres(*b.Xi);
  // 7 is below 41, so "Oral" is chosen although "Écrit" was created first.
  EXPECT_EQ(RelationsGenres(*b.Xi), (std::vector<TRelationGenre>{{1, "Oral", 256, true}}));
}

TEST(TablesServicesNotation, NoKindAtAllGivesNoRelation) {
  TBaseServices b(TypeVersion{11, 5, 0, 0});
  ASSERT_EQ(LireServicesAnciens(b, 3), "");
  b.Instancier("RELATIONSERVICENOTATIONGENRENOTATION");
  // Makes sure the base really has no kind; otherwise the empty result below would prove something
  // else.
  ASSERT_EQ(b.Xi->XiGenreNotation()->GetNbArticles(), 0u);
  EXPECT_NO_THROW(CreerArticlesInitiauxGenres(*b.Xi));
  EXPECT_EQ(b.Xi->GenresDesServices->GetNbArticles(), 0u);
}

TEST(TablesServicesNotation, KindsOnlyLookedUpWhenTheBaseMayNotGrow) {
  TBaseServices b(TypeVersion{11, 5, 0, 0});
  ASSERT_EQ(LireServicesAnciens(b, 2), "");
  b.Instancier("RELATIONSERVICENOTATIONGENRENOTATION");
  CreerGenresParDefaut(*b.Xi);
  // With two services and four kinds there is enough to make two relations; only the true argument
  // prevents it.
  CreerArticlesInitiauxGenres(*b.Xi, true);
  EXPECT_EQ(b.Xi->GenresDesServices->GetNbArticles(), 0u);
}

TEST(TablesServicesNotation, NoDefaultKindsFromTheTablesFirstVersion) {
  // From 12.0.0.0 the file holds the table: its kinds are what it holds,
  // even none; a new base gives none either.
  struct Cas {
    TypeVersion version;
    // Two services are created below, so default kinds would give 2 relations, one each; 0 means
    // that none was made.
    size_t relations;
  };
  for (const Cas& c : {Cas{{11, 9, 9, 9}, 2}, Cas{{12, 0, 0, 0}, 0}, Cas{{12, 0, 1, 0}, 0}, Cas{{}, 0}}) {
    TBaseServices b(c.version);
    TypeServiceNotation s;
    // The services are created in memory rather than read, so the same steps serve versions on
    // both sides of the limit.
    b.Xi->ServicesNotation->InitialiserArticle(s);
    s.NumeroMatiere = b.R.Matiere;
    b.Xi->ServicesNotation->Creer(s);
    b.Xi->ServicesNotation->Creer(s);
    TNetXi* t = b.Instancier("RELATIONSERVICENOTATIONGENRENOTATION");
    // A null pointer means the file has no such table, which is exactly the case where default
    // relations are expected.
    EXPECT_EQ(t != nullptr, c.relations == 0) << c.version.EnChaine();
    // An empty section is read, so the table is present in the file with no relation in it, and
    // that emptiness must be respected.
    if (t) EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector<TypeNetRelationServiceNotationGenreNotation>{}))), "");
    // Kinds are available in each case, so a count of 0 cannot come from a lack of them.
    CreerGenresParDefaut(*b.Xi);
    CreerArticlesInitiauxGenres(*b.Xi);
    EXPECT_EQ(b.Xi->GenresDesServices->GetNbArticles(), c.relations) << c.version.EnChaine();
  }
}

TEST(TablesServicesNotation, DefaultKindsSavedThenReadAgainAddNothing) {
  // An 11.5 base given its default kinds, saved (now the program's
  // version), then read again: the same three relations, none added.
  TBaseServices ancienne(TypeVersion{11, 5, 0, 0});
  ASSERT_EQ(LireServicesAnciens(ancienne, 3), "");
  CreerGenresParDefaut(*ancienne.Xi);
  ancienne.Instancier("RELATIONSERVICENOTATIONGENRENOTATION");
  CreerArticlesInitiauxGenres(*ancienne.Xi);
  // Kept as idents and labels, so it stays comparable with the reread base at the end.
  const std::vector<TRelationGenre> attendu = RelationsGenres(*ancienne.Xi);
  // Guards the final comparison, which two empty lists would also satisfy.
  ASSERT_EQ(attendu.size(), 3u);

  // Saved: the same articles in a base of the program's version.
  TBaseServices sauvee(TypeVersion{});
  // The same four kinds in the same order as in the first base, which lets the relations copied
  // below keep their kind number as it is.
  CreerGenresParDefaut(*sauvee.Xi);
  for (uint32_t n : ancienne.Xi->ServicesNotation->Numeros()) {
    TypeServiceNotation s = *ancienne.Xi->ServicesNotation->Donnees(n);
    // The copied number belongs to the first base, so it is replaced by this base's own subject.
    s.NumeroMatiere = sauvee.R.Matiere;
    sauvee.Xi->ServicesNotation->Creer(s);
  }
  TNetXi* services = sauvee.Instancier("SERVICENOTATION");
  TNetXi* relations = sauvee.Instancier("RELATIONSERVICENOTATIONGENRENOTATION");
  for (uint32_t n : ancienne.Xi->GenresDesServices->Numeros()) {
    TypeRelationServiceNotationGenreNotation r = *ancienne.Xi->GenresDesServices->Donnees(n);
    // The service number is carried over through its ident: number in the old base, then ident,
    // then number in the new one.
    r.NumeroServiceNotation = sauvee.Xi->ServicesNotation->NumeroDeIdent(
        ancienne.Xi->ServicesNotation->IdentDeNumero(r.NumeroServiceNotation));
    sauvee.Xi->GenresDesServices->Creer(r);
  }

  TBaseServices relue(TypeVersion{12, 0, 2, 0});
  // Only services and relations are read from saved sections here, so the kinds they refer to must
  // be created first.
  CreerGenresParDefaut(*relue.Xi);
  // Services are read before the relations, which name them by ident; in the other order those
  // idents would not be found.
  EXPECT_EQ(Messages(LireSection(*relue.Instancier("SERVICENOTATION"), EcrireSection(*services))), "");
  EXPECT_EQ(Messages(LireSection(*relue.Instancier("RELATIONSERVICENOTATIONGENRENOTATION"), EcrireSection(*relations))),
            "");
  CreerArticlesInitiauxGenres(*relue.Xi);
  EXPECT_EQ(RelationsGenres(*relue.Xi), attendu);
}
