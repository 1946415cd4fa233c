// The per-period settings of the marking services, modules and resources:
// their references and the period's calendar when read, the flag files
// below 12.0.0 drop, the roundings refused beyond their modes, the SQL
// export of their coefficients and roundings.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_RelationPeriodeNotationModuleNotation.h"
#include "netbase/tables/NetTableKC_RelationPeriodeNotationServiceNotation.h"
#include "netbase/tables/NetTableKC_RelationRessourcePeriodeNotation.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_periodes_notation {

using namespace kc;
using namespace essai_tables;

namespace periodes_notation {

// A base of a given file version with a marking calendar, a period of it, a
// period outside calendars, a service, a module and a class; their idents.
struct TBaseReglages {
  // The order follows the references: the subject comes before the service that names it, the
  // calendar before its period, the class before the module. Each Creer returns the article's
  // number, which the next records use.
  explicit TBaseReglages(const TypeVersion& version) : Base(version, false) {
    auto& b = *Base.Xi;
    TypeMatiere m;
    b.Matieres->InitialiserArticle(m);
    m.Libelle = "Physique";
    const uint32_t matiere = b.Matieres->Creer(m);
    TypeRessource classe;
    b.Ressources->InitialiserRessource(classe, TypeGenreRessource::Classe);
    classe.Nom = "M1";
    Classe = b.Ressources->Creer(classe);
    TypeCalendrierNotation c{0, "Semestres", 0};
    Calendrier = b.CalendriersNotation->Creer(c);
    TypePeriodeNotation p;
    b.PeriodesNotation->InitialiserArticle(p);
    p.Proprietaire = 0;
    p.Libelle = "Semestre 2";
    p.NumeroCalendrierNotation = Calendrier;
    Periode = b.PeriodesNotation->Creer(p);
    // The same record is reused for the second period. Only the label and the calendar change, and
    // calendar 0 is what puts this period outside calendars.
    p.Libelle = "Session d'été";
    p.NumeroCalendrierNotation = 0;
    PeriodeHorsCalendrier = b.PeriodesNotation->Creer(p);
    TypeServiceNotation s;
    b.ServicesNotation->InitialiserArticle(s);
    s.NumeroMatiere = matiere;
    Service = b.ServicesNotation->Creer(s);
    TypeModuleNotation mo;
    b.ModulesNotation->InitialiserArticle(mo);
    mo.Libelle = "UE Physique";
    mo.NumeroRessource = Classe;
    mo.Ordre = 1;
    Module = b.ModulesNotation->Creer(mo);
  }
  // Goes from number to ident, for filling file records. Relation() below goes the other way, from
  // the ident in the file to the article.
  uint32_t Ident(TXiClientServeur_* table, uint32_t numero) const { return table->IdentDeNumero(numero); }
  uint32_t IdentPeriode() const { return Ident(Base.Xi->PeriodesNotation, Periode); }

  TBaseTablesKC Base;
  // The zeros are set before the constructor body runs, which then gives each of the six its
  // article number.
  uint32_t Classe = 0, Calendrier = 0, Periode = 0, PeriodeHorsCalendrier = 0, Service = 0, Module = 0;
};

// Coefficients hold the whole part in the high byte and the hundredths in the low byte: 306 = 1 *
// 256 + 50 is 1.50, and 768 = 3 * 256 + 0 is 3.00. The two roundings differ, 5 and 3, so
// exchanging them while reading would show.
TypeNetRelationPeriodeNotationServiceNotation RelationService(uint32_t ident, uint32_t service, uint32_t periode) {
  TypeNetRelationPeriodeNotationServiceNotation f;
  f.Ident = ident;
  f.IdentServiceNotation = service;
  f.IdentPeriodeNotation = periode;
  f.PeriodeActive = true;
  f.MoyenneParSousMatiere = false;
  f.AvecBonus = true;
  f.CoefficientService = 306;  // 1.50
  f.CoefficientNoteBasse = 50;  // 0.50
  f.CoefficientNoteHaute = 768;  // 3.00
  f.Arrondi = 5;
  f.ArrondiMoyClasseGroupe = 3;
  return f;
}

// The relation of that ident, or null.
template <class T>
auto Relation(T* table, uint32_t ident) {
  // The ident is first turned into a number, then the number into the record. The table type is
  // deduced, so the same function serves the service, module and resource relations.
  return table->Donnees(table->NumeroDeIdent(ident));
}

// Gives the SQL literal of a column, quotes included. The column must have been declared in s,
// because the field found is dereferenced without a check.
std::string Valeur(const TStructureTable& s, const char* colonne) { return s.GetChampDepuisNom(colonne)->GetValeur(); }

// Three relations of one service cover the period's cases: a period with a calendar, no period,
// and a period outside calendars. The calendar is not in the file record; reading derives it from
// the period, and writing must give back the same bytes.
TEST(TablesPeriodesNotation, ServiceRelationTakesThePeriodsCalendar) {
  TBaseReglages b(TypeVersion{12, 0, 0, 0});
  TNetXi* t = b.Base.Instancier("RELATIONPERIODENOTATIONSERVICENOTATION");
  ASSERT_TRUE(t);
  // A borrowed pointer: the base inside b keeps ownership, so x is usable for as long as b lives.
  auto* x = b.Base.Xi.get();
  const uint32_t service = b.Ident(x->ServicesNotation, b.Service);
  const uint32_t horsCalendrier = b.Ident(x->PeriodesNotation, b.PeriodeHorsCalendrier);
  const auto lues = std::vector{RelationService(4, service, b.IdentPeriode()), RelationService(5, service, 0),
                                RelationService(6, service, horsCalendrier)};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(lues))), "");
  const TypeRelationPeriodeNotationServiceNotation* r = Relation(x->PeriodesServices, 4);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->NumeroServiceNotation, b.Service);
  // The ident from the file has become an article number, and the calendar on the next line is the
  // one this period carries.
  EXPECT_EQ(r->NumeroPeriodeNotation, b.Periode);
  EXPECT_EQ(r->NumeroCalendrierNotation, b.Calendrier);
  EXPECT_TRUE(r->PeriodeActive);
  EXPECT_FALSE(r->MoyenneParSousMatiere);
  EXPECT_TRUE(r->AvecBonus);
  EXPECT_EQ(r->CoefficientService, 306);
  EXPECT_EQ(r->CoefficientNoteBasse, 50);
  EXPECT_EQ(r->CoefficientNoteHaute, 768);
  // Stored rounding 5 is the mode PointLePlusProche, and 3 on the next line is
  // DixiemePointSuperieur.
  EXPECT_EQ(r->Arrondi, TypeArrondi::PointLePlusProche);
  EXPECT_EQ(r->ArrondiMoyClasseGroupe, TypeArrondi::DixiemePointSuperieur);
  // No period: no calendar, silently; a period outside calendars: none.
  ASSERT_TRUE(Relation(x->PeriodesServices, 5));
  EXPECT_EQ(Relation(x->PeriodesServices, 5)->NumeroPeriodeNotation, 0u);
  EXPECT_EQ(Relation(x->PeriodesServices, 5)->NumeroCalendrierNotation, 0u);
  ASSERT_TRUE(Relation(x->PeriodesServices, 6));
  EXPECT_EQ(Relation(x->PeriodesServices, 6)->NumeroPeriodeNotation, b.PeriodeHorsCalendrier);
  EXPECT_EQ(Relation(x->PeriodesServices, 6)->NumeroCalendrierNotation, 0u);
  // Written back as read: the calendar is not stored.
  EXPECT_EQ(EcrireSection(*t), SectionDe(lues));
}

TEST(TablesPeriodesNotation, ModuleAndResourceRelationsTakeThePeriodsCalendar) {
  TBaseReglages b(TypeVersion{11, 0, 0, 0});
  auto* x = b.Base.Xi.get();
  TNetXi* modules = b.Base.Instancier("RELATIONPERIODENOTATIONMODULENOTATION");
  TNetXi* ressources = b.Base.Instancier("RELATIONRESSOURCEPERIODENOTATION");
  ASSERT_TRUE(modules && ressources);
  // In order: the relation's ident, the module, the period, then the roundings for ArrondiEleve
  // (4) and ArrondiGeneral (6). Different values reveal an exchange of the two.
  const auto m = std::vector{TypeNetRelationPeriodeNotationModuleNotation{
      3, b.Ident(x->ModulesNotation, b.Module), b.IdentPeriode(), 4, 6}};
  EXPECT_EQ(Messages(LireSection(*modules, SectionDe(m))), "");
  const TypeRelationPeriodeNotationModuleNotation* rm = Relation(x->PeriodesModules, 3);
  ASSERT_TRUE(rm);
  EXPECT_EQ(rm->NumeroModuleNotation, b.Module);
  EXPECT_EQ(rm->NumeroPeriodeNotation, b.Periode);
  EXPECT_EQ(rm->NumeroCalendrierNotation, b.Calendrier);
  EXPECT_EQ(rm->ArrondiEleve, TypeArrondi::DemiPointLePlusProche);
  EXPECT_EQ(rm->ArrondiGeneral, TypeArrondi::DixiemePointLePlusProche);
  EXPECT_EQ(EcrireSection(*modules), SectionDe(m));

  TypeNetRelationRessourcePeriodeNotation f;
  f.Ident = 8;
  f.IdentRessource = b.Ident(x->Ressources, b.Classe);
  f.IdentPeriodeNotation = b.IdentPeriode();
  // The four dates all differ and the two closing flags are opposite, so a field read in the place
  // of its neighbour fails one of the checks below.
  f.DateDebut = EncodeDate(2026, 2, 2);
  f.DateFin = EncodeDate(2026, 6, 26);
  f.EstCloture = true;
  f.EstClotureAuto = false;
  f.DatePublicationReleve = EncodeDate(2026, 7, 1);
  f.DatePublicationBulletin = EncodeDate(2026, 7, 3);
  // 562 = 2 * 256 + 50, that is 2.50. The article keeps this packed form; nothing is converted to
  // a decimal when reading.
  f.Coefficient = 562;
  f.Arrondi = 1;
  const auto lues = std::vector{f};
  EXPECT_EQ(Messages(LireSection(*ressources, SectionDe(lues))), "");
  const TypeRelationRessourcePeriodeNotation* rr = Relation(x->PeriodesRessources, 8);
  ASSERT_TRUE(rr);
  EXPECT_EQ(rr->NumeroRessource, b.Classe);
  EXPECT_EQ(rr->NumeroPeriodeNotation, b.Periode);
  EXPECT_EQ(rr->NumeroCalendrierNotation, b.Calendrier);
  EXPECT_EQ(rr->DateDebut, EncodeDate(2026, 2, 2));
  EXPECT_EQ(rr->DateFin, EncodeDate(2026, 6, 26));
  EXPECT_TRUE(rr->EstCloture);
  EXPECT_FALSE(rr->EstClotureAuto);
  EXPECT_EQ(rr->DatePublicationReleve, EncodeDate(2026, 7, 1));
  EXPECT_EQ(rr->DatePublicationBulletin, EncodeDate(2026, 7, 3));
  EXPECT_EQ(rr->Coefficient, 562);
  EXPECT_EQ(rr->Arrondi, TypeArrondi::DemiPointSuperieur);
  EXPECT_EQ(EcrireSection(*ressources), SectionDe(lues));
  // The class's calendar comes from its period link.
  EXPECT_EQ(x->PeriodesRessources->GetCalendrierNotationDeClasse(b.Classe), b.Calendrier);
}

TEST(TablesPeriodesNotation, OlderServiceRelationDropsItsFlag) {
  TBaseReglages b(TypeVersion{11, 9, 9, 9});
  TNetXi* t = b.Base.Instancier("RELATIONPERIODENOTATIONSERVICENOTATION");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ClassName(), "TNetRelationPeriodeNotationServiceNotationAvant12_0_0");
  auto* x = b.Base.Xi.get();
  TypeNetRelationPeriodeNotationServiceNotationAvant12_0_0 f;
  f.Ident = 2;
  f.IdentServiceNotation = b.Ident(x->ServicesNotation, b.Service);
  f.IdentPeriodeNotation = b.IdentPeriode();
  f.PeriodeActive = true;
  f.MoyenneParSousMatiere = true;
  f.AvecBonus = false;
  // Set to true although the article has no field for it. If the reader did not consume this byte,
  // the coefficients after it would be shifted and the checks on 512, 25 and 1280 (2.00, 0.25 and
  // 5.00) would fail.
  f.UniquementNotesSupA10 = true;
  f.CoefficientService = 512;
  f.CoefficientNoteBasse = 25;
  f.CoefficientNoteHaute = 1280;
  f.Arrondi = 6;
  f.ArrondiMoyClasseGroupe = 2;
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  const TypeRelationPeriodeNotationServiceNotation* r = Relation(x->PeriodesServices, 2);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->NumeroServiceNotation, b.Service);
  EXPECT_EQ(r->NumeroPeriodeNotation, b.Periode);
  EXPECT_EQ(r->NumeroCalendrierNotation, b.Calendrier);
  EXPECT_TRUE(r->PeriodeActive);
  EXPECT_TRUE(r->MoyenneParSousMatiere);
  EXPECT_FALSE(r->AvecBonus);
  EXPECT_EQ(r->CoefficientService, 512);
  EXPECT_EQ(r->CoefficientNoteBasse, 25);
  EXPECT_EQ(r->CoefficientNoteHaute, 1280);
  EXPECT_EQ(r->Arrondi, TypeArrondi::DixiemePointLePlusProche);
  EXPECT_EQ(r->ArrondiMoyClasseGroupe, TypeArrondi::PointSuperieur);
  // The current record is read by the current reader: the older one would
  // take the coefficient's first byte as the dropped flag.
  TBaseReglages douze(TypeVersion{12, 0, 0, 0});
  EXPECT_EQ(douze.Base.Instancier("RELATIONPERIODENOTATIONSERVICENOTATION")->ClassName(),
            "TNetRelationPeriodeNotationServiceNotation");
}

// Unlike a period, a service is required: ident 0 is reported just like the unknown ident 77. The
// article stays in the table with service 0.
TEST(TablesPeriodesNotation, RequiredServiceMissingIsReportedAndTheRelationKept) {
  struct Cas {
    uint32_t service;
    const char* attendu;
  };
  for (const Cas& c : {Cas{0, "Article inexistant TXiServiceNotation - IDENT = 0"},
                       Cas{77, "Article inexistant TXiServiceNotation - IDENT = 77"}}) {
    // A new base for each case, since both cases read a relation with the same ident 3.
    TBaseReglages b(TypeVersion{12, 0, 0, 0});
    TNetXi* t = b.Base.Instancier("RELATIONPERIODENOTATIONSERVICENOTATION");
    const std::string rapport =
        Messages(LireSection(*t, SectionDe(std::vector{RelationService(3, c.service, b.IdentPeriode())})));
    EXPECT_NE(rapport.find(c.attendu), std::string::npos) << rapport;
    // The report holds two texts, the missing article and the conversion error that names the
    // relation's table. They are searched for separately, without fixing what surrounds them.
    EXPECT_NE(rapport.find("Erreur conversion déserialisation TXiRelationPeriodeNotationServiceNotation"),
              std::string::npos)
        << rapport;
    const auto* r = Relation(b.Base.Xi->PeriodesServices, 3);
    ASSERT_TRUE(r) << c.service;
    EXPECT_EQ(r->NumeroServiceNotation, 0u);
    // The failed service does not stop the conversion: the period, the calendar derived from it
    // and the coefficient are still filled in.
    EXPECT_EQ(r->NumeroPeriodeNotation, b.Periode);
    EXPECT_EQ(r->NumeroCalendrierNotation, b.Calendrier);
    EXPECT_EQ(r->CoefficientService, 306);
  }
}

// For the module and resource relations, 0 means "no reference" and stays silent, while a non-zero
// ident that names no article is reported. In both cases the relation itself is kept.
TEST(TablesPeriodesNotation, OptionalReferencesSilentForZeroReportedWhenUnknown) {
  TBaseReglages b(TypeVersion{12, 0, 0, 0});
  auto* x = b.Base.Xi.get();
  TNetXi* modules = b.Base.Instancier("RELATIONPERIODENOTATIONMODULENOTATION");
  TNetXi* ressources = b.Base.Instancier("RELATIONRESSOURCEPERIODENOTATION");
  // Zero references: no error, no period, no calendar.
  EXPECT_EQ(Messages(LireSection(*modules, SectionDe(std::vector{TypeNetRelationPeriodeNotationModuleNotation{
                                                   1, 0, 0, 0, 0}}))),
            "");
  ASSERT_TRUE(Relation(x->PeriodesModules, 1));
  EXPECT_EQ(Relation(x->PeriodesModules, 1)->NumeroCalendrierNotation, 0u);
  // Only the ident is set. The references keep their initial values, which must read without any
  // message. The same record is filled further and reused in the second base below.
  TypeNetRelationRessourcePeriodeNotation f;
  f.Ident = 1;
  EXPECT_EQ(Messages(LireSection(*ressources, SectionDe(std::vector{f}))), "");
  ASSERT_TRUE(Relation(x->PeriodesRessources, 1));
  // Unknown idents: reported, the relation kept without them.
  TBaseReglages c(TypeVersion{12, 0, 0, 0});
  // Both pointers now designate the tables of c; those of b are not used again in this test.
  modules = c.Base.Instancier("RELATIONPERIODENOTATIONMODULENOTATION");
  ressources = c.Base.Instancier("RELATIONRESSOURCEPERIODENOTATION");
  std::string rapport = Messages(LireSection(
      *modules, SectionDe(std::vector{TypeNetRelationPeriodeNotationModuleNotation{2, 91, 92, 1, 2}})));
  // Both unknown idents of the one record must be reported: the error on module 91 may not hide
  // the one on period 92.
  EXPECT_NE(rapport.find("Article inexistant TXiModuleNotation - IDENT = 91"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiPeriodeNotation - IDENT = 92"), std::string::npos) << rapport;
  const auto* rm = Relation(c.Base.Xi->PeriodesModules, 2);
  ASSERT_TRUE(rm);
  EXPECT_EQ(rm->NumeroModuleNotation, 0u);
  // Without a resolved period there is nothing to take a calendar from, so it stays 0. The
  // roundings are converted all the same: 2 gives PointSuperieur.
  EXPECT_EQ(rm->NumeroCalendrierNotation, 0u);
  EXPECT_EQ(rm->ArrondiGeneral, TypeArrondi::PointSuperieur);
  f.Ident = 2;
  f.IdentRessource = 93;
  f.IdentPeriodeNotation = c.IdentPeriode();
  rapport = Messages(LireSection(*ressources, SectionDe(std::vector{f})));
  EXPECT_NE(rapport.find("Article inexistant TXiRessource - IDENT = 93"), std::string::npos) << rapport;
  const auto* rr = Relation(c.Base.Xi->PeriodesRessources, 2);
  ASSERT_TRUE(rr);
  EXPECT_EQ(rr->NumeroRessource, 0u);
  // The calendar depends on the period alone: the resource 93 is unknown, yet the valid period
  // still supplies its calendar.
  EXPECT_EQ(rr->NumeroCalendrierNotation, c.Calendrier);
}

TEST(TablesPeriodesNotation, RoundingBeyondItsModesRefusesTheArticle) {
  // Each stored rounding in turn beyond the last mode (6): that article is
  // left out with the field and the value named, the next one is read.
  struct Cas {
    const char* tag;
    // std::function lets the table hold lambdas of different types. Each takes the rounding to
    // test and returns the bytes of a complete section.
    std::function<std::vector<uint8_t>(uint8_t)> section;  // two articles, the first with the value
    const char* champ;
  };
  // Returns the section builder for one of the two roundings: 0 is Arrondi, anything else
  // ArrondiMoyClasseGroupe. The inner lambda captures champ by value because it outlives this
  // call.
  const auto service = [](int champ) {
    return [champ](uint8_t v) {
      // Service 0 is itself an error here, so the report contains more than the rounding's
      // message. That is why the loop below searches for a text instead of comparing the whole
      // report.
      auto a = RelationService(1, 0, 0), b = RelationService(2, 0, 0);
      (champ == 0 ? a.Arrondi : a.ArrondiMoyClasseGroupe) = v;
      return SectionDe(std::vector{a, b});
    };
  };
  const auto module = [](int champ) {
    return [champ](uint8_t v) {
      // Zero references are silent for modules, so the rounding is the one thing wrong in this
      // section.
      TypeNetRelationPeriodeNotationModuleNotation a{1, 0, 0, 0, 0}, b{2, 0, 0, 0, 0};
      (champ == 0 ? a.ArrondiEleve : a.ArrondiGeneral) = v;
      return SectionDe(std::vector{a, b});
    };
  };
  const Cas cas[] = {
      {"RELATIONPERIODENOTATIONSERVICENOTATION", service(0), "Arrondi"},
      {"RELATIONPERIODENOTATIONSERVICENOTATION", service(1), "ArrondiMoyClasseGroupe"},
      {"RELATIONPERIODENOTATIONMODULENOTATION", module(0), "ArrondiEleve"},
      {"RELATIONPERIODENOTATIONMODULENOTATION", module(1), "ArrondiGeneral"},
      {"RELATIONRESSOURCEPERIODENOTATION",
       [](uint8_t v) {
         TypeNetRelationRessourcePeriodeNotation a, b;
         a.Ident = 1;
         a.Arrondi = v;
         b.Ident = 2;
         return SectionDe(std::vector{a, b});
       },
       "Arrondi"},
  };
  for (const Cas& c : cas) {
    // 7 is the first value past the last mode. 0x85 is mode 5 with the top bit set: masking that
    // bit while reading would wrongly accept it. 255 is the largest value a byte can hold.
    for (uint8_t v : {uint8_t{7}, uint8_t{0x85}, uint8_t{255}}) {
      TBaseReglages b(TypeVersion{12, 0, 0, 0});
      TNetXi* t = b.Base.Instancier(c.tag);
      const std::string rapport = Messages(LireSection(*t, c.section(v)));
      // std::to_string promotes the byte to int, so 0x85 appears as 133 and not as a character.
      const std::string attendu = "Valeur inconnue du champ " + std::string(c.champ) + " : " + std::to_string(v);
      EXPECT_NE(rapport.find(attendu), std::string::npos) << c.tag << " " << rapport;
      // Xi() gives the article table behind whichever tag is tested. Number 0 for ident 1 means
      // the refused article was not created.
      EXPECT_EQ(t->Xi()->NumeroDeIdent(1), 0u) << c.tag << " " << c.champ << " " << int(v);
      // Finding ident 2 also shows that the refused record was consumed to its end, since
      // otherwise the next one would be read from the wrong position.
      EXPECT_NE(t->Xi()->NumeroDeIdent(2), 0u) << c.tag << " " << c.champ << " " << int(v);
    }
  }
  // The last mode is read.
  TBaseReglages b(TypeVersion{12, 0, 0, 0});
  TNetXi* t = b.Base.Instancier("RELATIONRESSOURCEPERIODENOTATION");
  TypeNetRelationRessourcePeriodeNotation f;
  f.Ident = 1;
  f.Arrondi = 6;
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  EXPECT_EQ(Relation(b.Base.Xi->PeriodesRessources, 1)->Arrondi, TypeArrondi::DixiemePointLePlusProche);
}

// The export works from the file record: coefficients come out as decimals, roundings as texts,
// references as idents. No article is created, and ident 9 is written although no such service
// exists in the base.
TEST(TablesPeriodesNotation, SqlValuesOfCoefficientsAndRoundings) {
  TBaseTablesKC b({}, false);
  std::map<std::string, TStructureTable*> structures;
  // The casts are unchecked. They hold because a base built with the default version instantiates
  // the current classes and not an older reader.
  auto* services = static_cast<TNetRelationPeriodeNotationServiceNotation*>(
      b.Instancier("RELATIONPERIODENOTATIONSERVICENOTATION"));
  auto* modules =
      static_cast<TNetRelationPeriodeNotationModuleNotation*>(b.Instancier("RELATIONPERIODENOTATIONMODULENOTATION"));
  auto* ressources =
      static_cast<TNetRelationRessourcePeriodeNotation*>(b.Instancier("RELATIONRESSOURCEPERIODENOTATION"));
  // One structure per table. Each must be declared before it is filled, and it can then be filled
  // repeatedly, as the loop below does with sm.
  TStructureTable ss, sm, sr;
  ASSERT_TRUE(services->DeclarerStructureSQL(structures, ss));
  ASSERT_TRUE(modules->DeclarerStructureSQL(structures, sm));
  ASSERT_TRUE(ressources->DeclarerStructureSQL(structures, sr));

  TypeNetRelationPeriodeNotationServiceNotation s = RelationService(4, 9, 0);
  services->RemplirStructureSQL(ss, &s);
  EXPECT_EQ(Valeur(ss, "IDENT"), "4");
  EXPECT_EQ(Valeur(ss, "IDENTSERVICENOTATION"), "9");
  // A reference of 0 is exported as NULL, not as the number 0.
  EXPECT_EQ(Valeur(ss, "IDENTPERIODENOTATION"), "NULL");
  EXPECT_EQ(Valeur(ss, "PERIODEACTIVE"), "'oui'");
  EXPECT_EQ(Valeur(ss, "MOYENNESOUSMATIERE"), "'non'");
  EXPECT_EQ(Valeur(ss, "AVECBONUS"), "'oui'");
  // 306 is 1.50 and comes out as '1.5'; 768 is 3.00 and comes out as '3'. Trailing zeros are
  // dropped, and the value is a quoted text.
  EXPECT_EQ(Valeur(ss, "COEFFSERVICE"), "'1.5'");
  EXPECT_EQ(Valeur(ss, "COEFFNOTEBASSE"), "'0.5'");
  EXPECT_EQ(Valeur(ss, "COEFFNOTEHAUTE"), "'3'");
  EXPECT_EQ(Valeur(ss, "ARRONDI"), "'Point le plus proche'");
  EXPECT_EQ(Valeur(ss, "ARRONDIMOYCLASSE"), "'Dixième de point supérieur'");

  // Every mode's text; beyond the last, empty; the top bit is not read.
  const char* textes[] = {"'Pas d''arrondi'",
                          "'Demi point supérieur'",
                          "'Point supérieur'",
                          "'Dixième de point supérieur'",
                          "'Demi point le plus proche'",
                          "'Point le plus proche'",
                          "'Dixième de point le plus proche'"};
  for (uint8_t v = 0; v < 7; ++v) {
    // One field gets the plain mode, the other the same mode with the top bit set: 3 and 0x83 must
    // give the same text. The cast is required because v | 0x80 is an int, which braces would
    // refuse to narrow.
    TypeNetRelationPeriodeNotationModuleNotation m{1, 2, 3, v, static_cast<uint8_t>(v | 0x80)};
    modules->RemplirStructureSQL(sm, &m);
    EXPECT_EQ(Valeur(sm, "ARRONDIELEVE"), textes[v]);
    EXPECT_EQ(Valeur(sm, "ARRONDIGENERAL"), textes[v]);
  }
  // 7 is just past the last mode. 0xFF without its top bit is 127, also past it. Both give an
  // empty text, not NULL and not an error, whereas reading refuses such an article.
  TypeNetRelationPeriodeNotationModuleNotation m{1, 2, 3, 7, 0xFF};
  modules->RemplirStructureSQL(sm, &m);
  EXPECT_EQ(Valeur(sm, "ARRONDIELEVE"), "''");
  EXPECT_EQ(Valeur(sm, "ARRONDIGENERAL"), "''");
  EXPECT_EQ(Valeur(sm, "IDENTMODULENOTATION"), "2");
  EXPECT_EQ(Valeur(sm, "IDENTPERIODENOTATION"), "3");

  TypeNetRelationRessourcePeriodeNotation r;
  r.Ident = 5;
  r.IdentRessource = 6;
  r.IdentPeriodeNotation = 7;
  r.DateDebut = EncodeDate(2026, 2, 2);
  r.DateFin = EncodeDate(2026, 6, 26);
  r.EstCloture = false;
  r.EstClotureAuto = true;
  r.DatePublicationReleve = EncodeDate(2026, 7, 1);
  r.DatePublicationBulletin = EncodeDate(2026, 7, 3);
  r.Coefficient = 306;
  // The resource relation follows the same rule: 9 is no mode, so ARRONDI is exported as an empty
  // text.
  r.Arrondi = 9;
  ressources->RemplirStructureSQL(sr, &r);
  EXPECT_EQ(Valeur(sr, "IDENTRESSOURCE"), "6");
  EXPECT_EQ(Valeur(sr, "IDENTPERIODENOTATION"), "7");
  // Dates are exported with a time part, midnight for a value built by EncodeDate.
  EXPECT_EQ(Valeur(sr, "DATEDEBUT"), "'2026-02-02 00:00:00'");
  EXPECT_EQ(Valeur(sr, "DATEFIN"), "'2026-06-26 00:00:00'");
  EXPECT_EQ(Valeur(sr, "ESTCLOTURE"), "'non'");
  EXPECT_EQ(Valeur(sr, "ESTCLOTUREAUTO"), "'oui'");
  EXPECT_EQ(Valeur(sr, "DATEPUBLICATIONRELEVE"), "'2026-07-01 00:00:00'");
  EXPECT_EQ(Valeur(sr, "DATEPUBLICATIONBULLETIN"), "'2026-07-03 00:00:00'");
  EXPECT_EQ(Valeur(sr, "COEFFICIENT"), "'1.5'");
  EXPECT_EQ(Valeur(sr, "ARRONDI"), "''");
}

}  // namespace periodes_notation

}  // namespace essai_netbase_tables_tables_periodes_notation
