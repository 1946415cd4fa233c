// Calendars: the periods of older files, the default calendar, the period
// section of later files.
#include <gtest/gtest.h>

#include "netbase/tables/NetTableKC_Calendrier.h"
#include "netbase/tables/NetTableKC_Periode.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_calendriers {

using namespace kc;
using namespace essai_tables;

namespace {

TypeDomaine Semaines(int debut, int fin) {
  TypeDomaine d;
  d.AjouterIntervalle(debut, fin);
  return d;
}

struct TPeriodeLue {
  std::string Libelle;
  uint32_t Ordre;
  TColor Couleur;
  int Semaines;
  bool operator==(const TPeriodeLue&) const = default;
};

std::vector<TPeriodeLue> Periodes(TBaseXiTablesKC& b) {
  std::vector<TPeriodeLue> v;
  for (uint32_t n : b.Periodes->Numeros()) {
    const TypePeriode* p = b.Periodes->Donnees(n);
    v.push_back({p->Libelle, p->Ordre, p->Couleur, p->Domaine.NombreSemaines()});
  }
  return v;
}

// An old calendar of three periods read from a file of version 10.5.
std::vector<TPeriodeLue> LireAncien(const TypeTabLibellePeriodeAvant11_0_0& libelles,
                                    const TypeTableauCalendrierAvant11_0_0& domaines, std::string* rapport = nullptr) {
  TBaseTablesKC b(TypeVersion{10, 5, 0, 0});
  TNetXi* t = b.Instancier("CALENDRIER");
  EXPECT_EQ(b.Instancier("PERIODE"), nullptr);  // memory only
  TypeNetCalendrierAvant11_0_0 c;
  c.Ident = 4;
  c.Libelle = "Année";
  c.EstParDefaut = true;
  c.Calendrier = domaines;
  c.LibPeriodes = libelles;
  const std::string r = Messages(LireSection(*t, SectionDe(std::vector{c})));
  if (rapport) *rapport = r;
  EXPECT_EQ(b.Xi->Calendriers->GetNbArticles(), 1u);
  return Periodes(*b.Xi);
}

}  // namespace

TEST(TablesCalendriers, PeriodsOfAnOlderCalendar) {
  // Empty, labelled and unlabelled week sets: one period per set of weeks,
  // named by its label or "Période n", ranked in order, coloured by index.
  const auto lues = LireAncien({"", "Vacances", "Trimestre", "", ""},
                               {Semaines(1, 10), TypeDomaine(), Semaines(11, 20), TypeDomaine(), Semaines(30, 31)});
  EXPECT_EQ(lues, (std::vector<TPeriodeLue>{{"Période 1", 1, 0x00B5F3B5, 10},
                                            {"Trimestre", 2, 0x00FFFF99, 10},
                                            {"Période 5", 3, 0x00FF99CC, 2}}));
}

TEST(TablesCalendriers, RefusedLabelTakesACopyNameOf14Characters) {
  // The second "Premier cycle" is refused by the table's unique index: it is
  // created as the label cut so that " (1)" fits in 14 characters.
  const auto lues = LireAncien({"Premier cycle", "Premier cycle", "", "", ""},
                               {Semaines(1, 10), Semaines(11, 20), TypeDomaine(), TypeDomaine(), TypeDomaine()});
  ASSERT_EQ(lues.size(), 2u);
  EXPECT_EQ(lues[0].Libelle, "Premier cycle");
  EXPECT_EQ(lues[1].Libelle, "Premier cy (1)");
  EXPECT_EQ(lues[1].Ordre, 2u);
  EXPECT_EQ(lues[1].Couleur, 0x00FFCC99);
}

TEST(TablesCalendriers, UnknownOwnerIsReportedAndTheCalendarKept) {
  TBaseTablesKC b(TypeVersion{11, 0, 0, 0});
  TNetXi* t = b.Instancier("CALENDRIER");
  TypeNetCalendrier c{3, "Année", true, 77};
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{c})));
  EXPECT_NE(rapport.find("Article inexistant TXiCopieUtilisateur - IDENT = 77"), std::string::npos) << rapport;
  ASSERT_EQ(b.Xi->Calendriers->GetNbArticles(), 1u);
  EXPECT_EQ(b.Xi->Calendriers->Donnees(NumerosDe(*b.Xi->Calendriers)[0])->Proprietaire, 0u);
}

TEST(TablesCalendriers, NewBaseGetsTheDefaultCalendarWhateverTheFlag) {
  for (bool drapeau : {false, true}) {
    TBaseTablesKC b;
    b.InstancierTout();
    b.Xi->CreerArticlesInitiaux(&typeid(TXiCalendrier), drapeau);
    EXPECT_EQ(b.Journal, std::vector<std::string>{"calendrier Défaut 0 1"}) << drapeau;
    const uint32_t defaut = b.Xi->Calendriers->GetCalendrierParDefaut();
    ASSERT_NE(defaut, 0u);
    EXPECT_EQ(b.Xi->Calendriers->Donnees(defaut)->Libelle, "Défaut");
    // A base that has one receives nothing more.
    b.Journal.clear();
    b.Xi->CreerArticlesInitiaux(&typeid(TXiCalendrier), false);
    EXPECT_TRUE(b.Journal.empty());
  }
  // A refusal is ignored.
  TBaseTablesKC b;
  b.InstancierTout();
  b.Calendrier->Refuser = true;
  b.Xi->CreerArticlesInitiaux(&typeid(TXiCalendrier), false);
  EXPECT_EQ(b.Xi->Calendriers->GetNbArticles(), 0u);
}

TEST(TablesCalendriers, FileOf11ReadsItsPeriodsFromTheirSection) {
  TBaseTablesKC b(TypeVersion{11, 0, 0, 0});
  TNetXi* calendriers = b.Instancier("CALENDRIER");
  TNetXi* periodes = b.Instancier("PERIODE");
  ASSERT_TRUE(periodes);
  TypeNetCalendrier c{4, "Année", true, 0};
  EXPECT_EQ(Messages(LireSection(*calendriers, SectionDe(std::vector{c}))), "");
  TypeNetPeriode p{9, "Semestre", 4, Semaines(1, 20), 1, 0x00123456};
  EXPECT_EQ(Messages(LireSection(*periodes, SectionDe(std::vector{p}))), "");
  EXPECT_EQ(Periodes(*b.Xi), (std::vector<TPeriodeLue>{{"Semestre", 1, 0x00123456, 20}}));
  // No period service was asked.
  EXPECT_TRUE(b.Journal.empty());
}

}  // namespace essai_netbase_tables_tables_calendriers
