// The history of marks: the resource of an archived module or resource in a
// period through the table of its genre, the archived averages and the
// references the history tables require or allow.
#include <gtest/gtest.h>

#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"
#include "netbase/tables/NetTableKC_ModuleNotationHistorique.h"
#include "netbase/tables/NetTableKC_MoyenneHistorique.h"
#include "netbase/tables/NetTableKC_RelationHistoriquePeriodeNotationModuleNotation.h"
#include "netbase/tables/NetTableKC_RelationHistoriquePeriodeNotationServiceNotation.h"
#include "netbase/tables/NetTableKC_RelationHistoriqueRessourcePeriodeNotation.h"
#include "netbase/tables/NetTableKC_RelationHistoriqueServiceNotationModuleNotation.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_tables_historique_notes {

using namespace kc;
using namespace essai_tables;

// Fragment of the message about a genre whose resource cannot be converted. The tests look for it
// with find, in reading and in writing reports alike, so the text around it may change without
// touching them.
constexpr const char* kNonPrisEnCharge = "Table historique non prise en charge";

// A base of the current version with the references and the history of
// 2024 (RemplirTablesHistorique); the idents of what the records name.
struct TBaseHistorique : TBaseTablesKC {
  // The empty version gives the current format. The order matters: CreerReferences returns R, both
  // fillings take R, and the first numbers are read last, once the tables hold articles.
  TBaseHistorique() : TBaseTablesKC({}, false) {
    R = CreerReferences(*Xi);
    RemplirTablesRessources(*Xi, R);
    RemplirTablesHistorique(*Xi, R);
    Calendrier = PremierNumero(*Xi->XiCalendrierNotationHistorique());
    Periode = PremierNumero(*Xi->XiPeriodeNotationHistorique());
    Service = PremierNumero(*Xi->XiServiceNotationHistorique());
    Module = PremierNumero(*Xi->XiModuleNotationHistorique());
    Archive = PremierNumero(*Xi->RessourcesHistorique);
    Eleve = PremierNumero(*Xi->Eleves);
  }
  // Files name an article by its Ident, memory by its number in the table. This turns the second
  // into the first, so that a test can build a file record pointing to an article of this base;
  // the number must come from the same table t.
  uint32_t Ident(TXiClientServeur_* t, uint32_t numero) const { return t->IdentDeNumero(numero); }
  TReferences R;
  uint32_t Calendrier = 0, Periode = 0, Service = 0, Module = 0, Archive = 0, Eleve = 0;
};

// The list is asked for the table behind each genre, then for cases that have none. Those answer
// with a null pointer, which a caller has to check before it uses the table.
TEST(TablesHistoriqueNotes, TableOfEachGenre) {
  TBaseHistorique b;
  const TAssocParGenreValeurEtTable* assoc = b.Xi->AssociationsGenres();
  using H = TypeGenreTableHistorique;
  EXPECT_EQ(GetTableHistoriqueDuGenre(assoc, static_cast<uint8_t>(H::TH_Eleve)), b.Xi->Eleves);
  EXPECT_EQ(GetTableHistoriqueDuGenre(assoc, static_cast<uint8_t>(H::TH_EleveHistorique)), b.Xi->XiEleveHistorique());
  EXPECT_EQ(GetTableHistoriqueDuGenre(assoc, static_cast<uint8_t>(H::TH_Promo)), b.Xi->Ressources);
  EXPECT_EQ(GetTableHistoriqueDuGenre(assoc, static_cast<uint8_t>(H::TH_PromoHistorique)), b.Xi->RessourcesHistorique);
  // The genres run from 0 to 3, so 4 is the first value past the last; it must give null and not a
  // neighbouring table.
  EXPECT_EQ(GetTableHistoriqueDuGenre(assoc, 4), nullptr);
  // Genre 2 has a table in the full list, so the null comes from the missing list alone.
  EXPECT_EQ(GetTableHistoriqueDuGenre(nullptr, 2), nullptr);
  // An association without the enumeration.
  TAssocParGenreValeurEtTable vide;
  EXPECT_EQ(GetTableHistoriqueDuGenre(&vide, 2), nullptr);
}

// Each module read alone: the year groups' resources resolved (required), a
// student's genre kept without resource and reported once, a genre beyond
// the last refusing the article.
TEST(TablesHistoriqueNotes, ModuleResourceByGenre) {
  TBaseHistorique b;
  TNetXi* t = b.Instancier("MODULENOTATIONHISTORIQUE");
  ASSERT_TRUE(t);
  auto* modules = b.Xi->XiModuleNotationHistorique();
  // Each genre can thus be given an Ident that its own table knows. The student's Ident is valid
  // too, which shows that the report for genre 0 comes from the genre and not from a missing
  // article.
  const uint32_t archive = b.Ident(b.Xi->RessourcesHistorique, b.Archive);
  const uint32_t classe = b.Ident(b.Xi->Ressources, b.R.Classe);
  const uint32_t eleve = b.Ident(b.Xi->Eleves, b.Eleve);
  struct Cas {
    uint8_t genre;
    uint32_t ident;
    // Whether the article is kept. A genre from 0 to 3 keeps it, even when its resource ends at 0.
    bool lu;
    uint32_t numero;
    const char* message;  // null: no report
  };
  // Two degrees of failure. Genre 2 with Ident 404 has a table but no such article:
  // NumeroRessource becomes 0 and the module stays. Genre 4 is no value of the enumeration, so the
  // module itself is dropped. Genres 0 and 1 are valid values whose resource is given up with a
  // report.
  const Cas cas[] = {
      {3, archive, true, b.Archive, nullptr},
      {2, classe, true, b.R.Classe, nullptr},
      {2, 404, true, 0, "Article inexistant TXiRessource - IDENT = 404"},
      {3, 0, true, 0, "Article inexistant TXiRessourceHistorique - IDENT = 0"},
      {0, eleve, true, 0, kNonPrisEnCharge},
      {1, 1, true, 0, kNonPrisEnCharge},
      {4, archive, false, 0, kNonPrisEnCharge},
      {0xFF, classe, false, 0, kNonPrisEnCharge},
  };
  // Incremented before use, so the eight cases get 101 to 108 and a failure message tells its case
  // by the Ident.
  uint32_t ident = 100;
  for (const Cas& c : cas) {
    // Clears what the base or the case before left, so that the article looked up below comes from
    // this section.
    modules->Vider();
    TypeNetModuleNotationHistorique f{++ident, 2023, "UE " + std::to_string(ident), c.genre, c.ident, 0x0100, 2, 6,
                                      0x0A00};
    const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{f})));
    if (c.message) {
      // The next check compares the first and the last occurrence: the same position means that
      // the message appears once.
      EXPECT_NE(rapport.find(c.message), std::string::npos) << ident << rapport;
      // One error each.
      EXPECT_EQ(rapport.find(c.message), rapport.rfind(c.message)) << ident << rapport;
    } else {
      EXPECT_EQ(rapport, "") << ident;
    }
    // NumeroDeIdent gives 0 for an Ident that is not in the table, which is how a refused article
    // shows. The check after it is an ASSERT because the rest dereferences the article.
    const uint32_t n = modules->NumeroDeIdent(ident);
    ASSERT_EQ(n != 0, c.lu) << ident;
    if (!c.lu) continue;
    const TypeModuleNotationHistorique* m = modules->Donnees(n);
    // Compared as the raw byte: the genre is kept even when the resource was not found.
    EXPECT_EQ(static_cast<uint8_t>(m->GenreRessourceHistorique), c.genre) << ident;
    EXPECT_EQ(m->NumeroRessource, c.numero) << ident;
    EXPECT_EQ(m->Libelle, f.Libelle);
    EXPECT_EQ(m->Annee, 2023);
    EXPECT_EQ(m->Ordre, 2u);
    EXPECT_EQ(m->NombrePointsECTS, 6);
    EXPECT_EQ(m->MoyenneSeuilECTS, 0x0A00);
  }
  // The unsupported genre's error names the table and its class.
  modules->Vider();
  // Genre 0 with a valid student's Ident, the case that keeps the article and still reports an
  // error.
  TypeNetModuleNotationHistorique f{7, 2023, "UE", 0, eleve, 0, 0, 0, 0};
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{f})));
  EXPECT_NE(rapport.find("Erreur conversion déserialisation MODULENOTATIONHISTORIQUE (TXiModuleNotationHistorique)"),
            std::string::npos)
      << rapport;
}

// Writing: a student's module stores no resource and reports it; a year
// group's stores its Ident.
TEST(TablesHistoriqueNotes, ModuleResourceWritten) {
  // The conversion is first called on single articles that are in no table; then a whole section
  // travels from one base to another.
  TBaseHistorique b;
  TNetXi* t = b.Instancier("MODULENOTATIONHISTORIQUE");
  ASSERT_TRUE(t);
  using H = TypeGenreTableHistorique;
  struct Cas {
    H genre;
    uint32_t numero;
    uint32_t ident;
    // Whether the genre must be reported; the file record then holds Ident 0.
    bool signale;
  };
  // For the year groups the number is turned into an Ident by the table of their genre, so the
  // expected value is taken from that same table: Ressources for TH_Promo, RessourcesHistorique
  // for TH_PromoHistorique.
  const Cas cas[] = {
      {H::TH_Eleve, b.Eleve, 0, true},
      {H::TH_EleveHistorique, 1, 0, true},
      {H::TH_Promo, b.R.Classe, b.Ident(b.Xi->Ressources, b.R.Classe), false},
      {H::TH_PromoHistorique, b.Archive, b.Ident(b.Xi->RessourcesHistorique, b.Archive), false},
  };
  for (const Cas& c : cas) {
    TypeModuleNotationHistorique m{0, 2024, "UE", c.genre, c.numero, 0x0100, 1, 6, 0x0A00};
    TypeNetModuleNotationHistorique f;
    // Receives the errors of the conversion; Messages gives an empty text for it when nothing was
    // reported.
    Intf<IResultat> e;
    t->ConvertirXiVersFichier(&m, &f, false, 0, e);
    const std::string rapport = Messages(e);
    EXPECT_EQ(rapport.find(kNonPrisEnCharge) != std::string::npos, c.signale) << rapport;
    if (c.signale) {
      ASSERT_TRUE(e);
      // GetMessage gives the outer error alone, while the text about the genre is found through
      // Messages, which also covers the cause.
      EXPECT_EQ(e->GetMessage(), "Erreur conversion sérialisation MODULENOTATIONHISTORIQUE");
    } else {
      EXPECT_EQ(rapport, "");
    }
    EXPECT_EQ(f.GenreRessourceHistorique, static_cast<uint8_t>(c.genre));
    EXPECT_EQ(f.IdentRessource, c.ident);
    // The error about the resource does not stop the conversion: the other fields are still
    // copied.
    EXPECT_EQ(f.Libelle, "UE");
  }
  // A student's module in the table: its section is written with the error
  // and read back with the genre, no resource and the reading error.
  TypeModuleNotationHistorique m{0, 2022, "UE d'un étudiant", H::TH_Eleve, b.Eleve, 0x0100, 1, 6, 0x0A00};
  const uint32_t n = b.Xi->XiModuleNotationHistorique()->Creer(m);
  ASSERT_NE(n, 0u);
  Intf<IResultat> ecriture;
  // The error comes beside the bytes and not in place of them, so the section can be read by the
  // second base.
  const std::vector<uint8_t> octets = EcrireSection(*t, &ecriture);
  EXPECT_NE(Messages(ecriture).find(kNonPrisEnCharge), std::string::npos) << Messages(ecriture);
  TBaseHistorique autre;
  TNetXi* u = autre.Instancier("MODULENOTATIONHISTORIQUE");
  // This base was filled like the first one. Its own modules are removed, so that what is found
  // below comes from the section.
  autre.Xi->XiModuleNotationHistorique()->Vider();
  EXPECT_NE(Messages(LireSection(*u, octets)).find(kNonPrisEnCharge), std::string::npos);
  // Between two bases the Ident is what identifies an article; its number is looked up again in
  // the base that read it.
  const uint32_t relu = autre.Xi->XiModuleNotationHistorique()->NumeroDeIdent(b.Ident(b.Xi->XiModuleNotationHistorique(), n));
  ASSERT_NE(relu, 0u);
  const TypeModuleNotationHistorique* lu = autre.Xi->XiModuleNotationHistorique()->Donnees(relu);
  EXPECT_EQ(lu->GenreRessourceHistorique, H::TH_Eleve);
  EXPECT_EQ(lu->NumeroRessource, 0u);
  EXPECT_EQ(lu->Libelle, "UE d'un étudiant");
}

// The resource of an archived resource-in-period follows the same steps,
// then its period (required) and calendar (optional); a rounding beyond the
// last refuses the article.
TEST(TablesHistoriqueNotes, ResourceInPeriodByGenre) {
  TBaseHistorique b;
  TNetXi* t = b.Instancier("RELATIONHISTORIQUERESSOURCEPERIODENOTATION");
  ASSERT_TRUE(t);
  auto* table = b.Xi->XiRelationHistoriqueRessourcePeriodeNotation();
  // The section below uses the Idents 1 to 5, which must lead to its own articles and not to those
  // the base was filled with.
  table->Vider();
  const uint32_t archive = b.Ident(b.Xi->RessourcesHistorique, b.Archive);
  const uint32_t periode = b.Ident(b.Xi->XiPeriodeNotationHistorique(), b.Periode);
  const uint32_t calendrier = b.Ident(b.Xi->XiCalendrierNotationHistorique(), b.Calendrier);
  const uint8_t arrondi = static_cast<uint8_t>(TypeArrondi::DemiPointSuperieur);
  // Article 1 is complete. Article 2 has a student's genre and article 3 no period: both are
  // reported and kept with 0. Article 4 has the rounding 0x7F and article 5 the genre 9, values
  // outside their enumerations, so both are refused.
  std::vector<TypeNetRelationHistoriqueRessourcePeriodeNotation> section = {
      {1, 3, archive, periode, calendrier, 0x0180, arrondi},
      {2, 0, 1, periode, 0, 0x0100, arrondi},
      {3, 3, archive, 0, 0, 0x0100, arrondi},
      {4, 3, archive, periode, 0, 0x0100, 0x7F},
      {5, 9, archive, periode, 0, 0x0100, arrondi},
  };
  const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
  EXPECT_NE(rapport.find(kNonPrisEnCharge), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiPeriodeNotationHistorique - IDENT = 0"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Valeur inconnue du champ Arrondi : 127"), std::string::npos) << rapport;
  EXPECT_EQ(table->NumeroDeIdent(4), 0u);
  EXPECT_EQ(table->NumeroDeIdent(5), 0u);
  const auto* r1 = table->Donnees(table->NumeroDeIdent(1));
  ASSERT_TRUE(r1);
  EXPECT_EQ(r1->NumeroRessource, b.Archive);
  EXPECT_EQ(r1->NumeroPeriodeNotationHistorique, b.Periode);
  EXPECT_EQ(r1->NumeroCalendrierNotationHistorique, b.Calendrier);
  // Copied as it stands in the file: reading does not convert the coefficient.
  EXPECT_EQ(r1->Coefficient, 0x0180);
  EXPECT_EQ(r1->Arrondi, TypeArrondi::DemiPointSuperieur);
  const auto* r2 = table->Donnees(table->NumeroDeIdent(2));
  ASSERT_TRUE(r2);
  EXPECT_EQ(r2->GenreRessourceHistorique, TypeGenreTableHistorique::TH_Eleve);
  EXPECT_EQ(r2->NumeroRessource, 0u);
  EXPECT_EQ(r2->NumeroCalendrierNotationHistorique, 0u);
  const auto* r3 = table->Donnees(table->NumeroDeIdent(3));
  ASSERT_TRUE(r3);
  EXPECT_EQ(r3->NumeroPeriodeNotationHistorique, 0u);
}

// An average is read as stored, special mark codes included; each of its
// three references is required: a 0 or unknown Ident is reported (the
// membership's by its class) and the article kept.
TEST(TablesHistoriqueNotes, AveragesAsStored) {
  TBaseHistorique b;
  TNetXi* t = b.Instancier("MOYENNEHISTORIQUE");
  ASSERT_TRUE(t);
  auto* moyennes = b.Xi->XiMoyenneHistorique();
  const uint32_t service = b.Ident(b.Xi->XiServiceNotationHistorique(), b.Service);
  const uint32_t periode = b.Ident(b.Xi->XiPeriodeNotationHistorique(), b.Periode);
  const uint32_t membre = b.Ident(b.Xi->XiRelationHistoriqueRessourceEleve(), b.R.MembreHistorique);
  struct Cas {
    uint16_t moyenne;
    uint32_t service, periode, membre;
    const char* message;  // null: no report
  };
  // The first five cases vary the mark and keep valid references. The last three break one
  // reference each with the mark back at 3147, so that a message can be tied to one field.
  const Cas cas[] = {
      {3147, service, periode, membre, nullptr},
      {0xFFFF, service, periode, membre, nullptr},
      {0xFFFE, service, periode, membre, nullptr},
      {0x8000, service, periode, membre, nullptr},
      {0, service, periode, membre, nullptr},
      {3147, service, periode, 999, "Article inexistant TXiRelationHistoriqueRessourceEleve - IDENT = 999"},
      {3147, 0, periode, membre, "Article inexistant TXiServiceNotationHistorique - IDENT = 0"},
      {3147, service, 998, membre, "Article inexistant TXiPeriodeNotationHistorique - IDENT = 998"},
  };
  uint32_t ident = 50;
  for (const Cas& c : cas) {
    moyennes->Vider();
    TypeNetMoyenneHistorique f{++ident, 2024, c.moyenne, c.service, c.periode, c.membre};
    const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{f})));
    if (c.message)
      EXPECT_NE(rapport.find(c.message), std::string::npos) << ident << rapport;
    else
      EXPECT_EQ(rapport, "") << ident;
    const TypeMoyenneHistorique* m = moyennes->Donnees(moyennes->NumeroDeIdent(ident));
    ASSERT_TRUE(m) << ident;
    EXPECT_EQ(m->Moyenne, c.moyenne) << ident;
    EXPECT_EQ(m->Annee, 2024);
    // The expected number follows from the Ident: the known one gives the article of this base, an
    // altered one gives 0. With period 998, for example, the service and the membership keep their
    // numbers.
    EXPECT_EQ(m->NumeroServiceNotationHistorique, c.service == service ? b.Service : 0u) << ident;
    EXPECT_EQ(m->NumeroPeriodeNotationHistorique, c.periode == periode ? b.Periode : 0u) << ident;
    EXPECT_EQ(m->NumeroRelationHistoriqueRessourceEleve, c.membre == membre ? b.R.MembreHistorique : 0u) << ident;
  }
}

// The relations' references: required ones report a 0 or unknown Ident and
// keep the article, optional ones take 0 as none without report.
TEST(TablesHistoriqueNotes, RelationReferences) {
  TBaseHistorique b;
  const uint32_t service = b.Ident(b.Xi->XiServiceNotationHistorique(), b.Service);
  const uint32_t periode = b.Ident(b.Xi->XiPeriodeNotationHistorique(), b.Periode);
  const uint32_t calendrier = b.Ident(b.Xi->XiCalendrierNotationHistorique(), b.Calendrier);
  const uint32_t module = b.Ident(b.Xi->XiModuleNotationHistorique(), b.Module);
  {
    // Services in periods: the service required, period and calendar not.
    TNetXi* t = b.Instancier("RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION");
    ASSERT_TRUE(t);
    auto* table = b.Xi->XiRelationHistoriquePeriodeNotationServiceNotation();
    table->Vider();
    // Article 1 leaves both optional references at 0 and must be accepted without report. Article
    // 4 names period 777: an optional reference may be 0 but not unknown.
    std::vector<TypeNetRelationHistoriquePeriodeNotationServiceNotation> section = {
        {1, service, 0, 0}, {2, service, periode, calendrier}, {3, 0, periode, 0}, {4, 0, 777, 0}};
    const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
    EXPECT_NE(rapport.find("Article inexistant TXiServiceNotationHistorique - IDENT = 0"), std::string::npos) << rapport;
    EXPECT_NE(rapport.find("Article inexistant TXiPeriodeNotationHistorique - IDENT = 777"), std::string::npos)
        << rapport;
    // Three of the four articles have calendar 0, so a report made for a 0 would show here.
    EXPECT_EQ(rapport.find("TXiCalendrierNotationHistorique"), std::string::npos) << rapport;
    EXPECT_EQ(table->GetNbArticles(), 4u);
    const auto* sansPeriode = table->Donnees(table->NumeroDeIdent(1));
    ASSERT_TRUE(sansPeriode);
    EXPECT_EQ(sansPeriode->NumeroServiceNotationHistorique, b.Service);
    EXPECT_EQ(sansPeriode->NumeroPeriodeNotationHistorique, 0u);
    const auto* complet = table->Donnees(table->NumeroDeIdent(2));
    EXPECT_EQ(complet->NumeroPeriodeNotationHistorique, b.Periode);
    EXPECT_EQ(complet->NumeroCalendrierNotationHistorique, b.Calendrier);
  }
  {
    // Services in modules: both required, the order copied.
    TNetXi* t = b.Instancier("RELATIONHISTORIQUESERVICENOTATIONMODULENOTATION");
    ASSERT_TRUE(t);
    auto* table = b.Xi->XiRelationHistoriqueServiceNotationModuleNotation();
    table->Vider();
    std::vector<TypeNetRelationHistoriqueServiceNotationModuleNotation> section = {{1, service, module, 3},
                                                                                   {2, service, 0, 4}};
    const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
    // The module is 0 in the second article. It is required in this relation, whereas the modules
    // in periods below accept a 0.
    EXPECT_NE(rapport.find("Article inexistant TXiModuleNotationHistorique - IDENT = 0"), std::string::npos) << rapport;
    EXPECT_EQ(table->GetNbArticles(), 2u);
    const auto* lien = table->Donnees(table->NumeroDeIdent(1));
    ASSERT_TRUE(lien);
    EXPECT_EQ(lien->NumeroModuleNotationHistorique, b.Module);
    EXPECT_EQ(lien->Ordre, 3u);
  }
  {
    // Modules in periods: three optional references, the roundings
    // checked.
    TNetXi* t = b.Instancier("RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION");
    ASSERT_TRUE(t);
    auto* table = b.Xi->XiRelationHistoriquePeriodeNotationModuleNotation();
    table->Vider();
    const uint8_t point = static_cast<uint8_t>(TypeArrondi::PointLePlusProche);
    // The valid rounding stands in the first of the two fields in article 1 and in the second in
    // article 2. Article 3 has 0x7E, which is 126 and no known rounding, so it is refused.
    std::vector<TypeNetRelationHistoriquePeriodeNotationModuleNotation> section = {
        {1, 2024, module, periode, calendrier, point, 0}, {2, 2024, 0, 0, 0, 0, point}, {3, 2024, 0, 0, 0, 0x7E, 0}};
    const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
    EXPECT_NE(rapport.find("Valeur inconnue du champ ArrondiEleve : 126"), std::string::npos) << rapport;
    // Articles 2 and 3 have three references at 0; none of them may be reported.
    EXPECT_EQ(rapport.find("Article inexistant"), std::string::npos) << rapport;
    EXPECT_EQ(table->GetNbArticles(), 2u);
    const auto* r = table->Donnees(table->NumeroDeIdent(1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->NumeroModuleNotationHistorique, b.Module);
    EXPECT_EQ(r->NumeroCalendrierNotationHistorique, b.Calendrier);
    EXPECT_EQ(r->ArrondiEleve, TypeArrondi::PointLePlusProche);
  }
}

}  // namespace essai_tables_historique_notes
