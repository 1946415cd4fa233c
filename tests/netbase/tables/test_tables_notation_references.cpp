// The marking references' tables: the abbreviations of the periods of files
// below 11.0.4, the owner of a period of a calendar, the owners given to the
// calendars of files below 12.0.0, the weightings of files below 10.0.0 as
// reduced fractions, and the initial articles that need no business service
// (kinds of assessment, the unit weighting under the no-new-articles flag).
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "model/services/PeriodeNotation_idl.h"
#include "netbase/tables/NetTableKC_CalendrierNotation.h"
#include "netbase/tables/NetTableKC_PeriodeNotation.h"
#include "netbase/tables/NetTableKC_Ponderation.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_notation_references {

using namespace kc;
using namespace essai_tables;

// Mark calendars: ModifierProprioCalendriers sets the owner of the listed
// calendars and journals "proprio <calendar ident> <copy ident>".
class TServiceCalendrierNotationEssai : public TImplemente<TObjetInterfacable, IServiceCalendrierNotation> {
 public:
  TServiceCalendrierNotationEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  Intf<IResultat> ModifierProprioCalendriers(std::span<const uint32_t> calendriers, uint32_t copie,
                                             TypeOptionOperationTableau) override {
    for (uint32_t n : calendriers) {
      J->push_back("proprio " + std::to_string(B->CalendriersNotation->IdentDeNumero(n)) + " " +
                   std::to_string(copie ? B->Copies->IdentDeNumero(copie) : 0));
      TypeCalendrierNotation c = *B->CalendriersNotation->Donnees(n);
      c.Proprietaire = copie;
      B->CalendriersNotation->Modifier(n, c);
    }
    return nullptr;
  }
  void Creer(const std::string&, uint32_t&) override { NonGere(); }
  void CreerArticlesExemples() override { J->push_back("exemples"); }
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t>, TCardinalDynArray&, TypeOptionOperationTableau) override {
    NonGere();
  }
  void ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  Intf<IResultat> Supprimer(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
};

// A base of that version with the calendar service above, the two copies A
// (the references') and B, the calendar and period tables registered.
struct TBaseNotation : TBaseTablesKC {
  explicit TBaseNotation(const TypeVersion& v) : TBaseTablesKC(v) {
    Liste.Ajouter(IServiceCalendrierNotation::IID,
                  Intf<IInterface>(static_cast<IServiceCalendrierNotation*>(
                      Nouveau<TServiceCalendrierNotationEssai>(Xi.get(), &Journal))));
    A = CreerReferences(*Xi).Copie;
    TypeCopieUtilisateur c;
    c.NoOriginal = 13;
    c.Nom = "Bernard";
    B = Xi->Copies->Creer(c);
    Calendriers = Instancier("CALENDRIERNOTATION");
    Periodes = Instancier("PERIODENOTATION");
    Journal.clear();
  }
  uint32_t Ident(uint32_t copie) const { return Xi->Copies->IdentDeNumero(copie); }
  const TypePeriodeNotation& Periode(uint32_t ident) const {
    return *Xi->PeriodesNotation->Donnees(Xi->PeriodesNotation->NumeroDeIdent(ident));
  }
  uint32_t ProprioCalendrier(uint32_t ident) const {
    return Xi->CalendriersNotation->Donnees(Xi->CalendriersNotation->NumeroDeIdent(ident))->Proprietaire;
  }
  uint32_t A = 0, B = 0;
  TNetXi* Calendriers = nullptr;
  TNetXi* Periodes = nullptr;
};

TypeNetPeriodeNotation Periode(uint32_t ident, const char* libelle, uint32_t calendrier, int jour, uint32_t proprio,
                               const char* abrev = "") {
  TypeNetPeriodeNotation p;
  p.Ident = ident;
  p.Libelle = libelle;
  p.IdentCalendrierNotation = calendrier;
  p.DateDebut = EncodeDate(2025, 9, jour);
  p.DateFin = EncodeDate(2026, 1, jour);
  p.IdentProprietaire = proprio;
  p.Couleur = 0x00FF8000;
  p.Abrev = abrev;
  return p;
}

}  // namespace essai_notation_references

using namespace kc;
using namespace essai_tables;
using namespace essai_notation_references;

TEST(TablesNotationReferences, AbbreviationsOfPeriodsBefore11_0_4) {
  TBaseNotation b(TypeVersion{11, 0, 3, 9});
  ASSERT_EQ(b.Periodes->ClassName(), std::string("TNetPeriodeNotationAvant11_0_4"));
  struct Cas {
    const char* libelle;
    const char* abrev;
  };
  // Labels are unique whatever their case: the lower-case one is another
  // semester.
  const Cas cas[] = {{"Semestre 2", "S2"}, {"Semestre 8", "S8"},   {"Semestre 9", ""},
                     {"semestre 3", ""},   {"Trimestre 3", "T3"}, {"Trimestre 4", ""}};
  std::vector<TypeNetPeriodeNotationAvant11_0_4> anciennes;
  uint32_t ident = 0;
  for (const Cas& c : cas) {
    TypeNetPeriodeNotationAvant11_0_4 p;
    p.Ident = ++ident;
    p.Libelle = c.libelle;
    p.IdentProprietaire = b.Ident(b.B);
    anciennes.push_back(p);
  }
  ASSERT_EQ(Messages(LireSection(*b.Periodes, SectionDe(anciennes))), "");
  ident = 0;
  for (const Cas& c : cas) {
    EXPECT_EQ(b.Periode(++ident).Abrev, c.abrev) << c.libelle;
    EXPECT_EQ(b.Periode(ident).Proprietaire, b.B) << c.libelle;
  }
}

TEST(TablesNotationReferences, StoredAbbreviationKeptFrom11_0_4) {
  TBaseNotation b(TypeVersion{11, 0, 4, 0});
  ASSERT_EQ(b.Periodes->ClassName(), std::string("TNetPeriodeNotationAvant12_0_0"));
  ASSERT_EQ(Messages(LireSection(*b.Periodes, SectionDe(std::vector{Periode(1, "Semestre 2", 0, 1, 0, "X2")}))), "");
  EXPECT_EQ(b.Periode(1).Abrev, "X2");
}

TEST(TablesNotationReferences, PeriodOfACalendarTakesTheCalendarsOwner) {
  TBaseNotation b(TypeVersion{});
  TypeNetCalendrierNotation calendrier{5, b.Ident(b.A), "Annuel"};
  ASSERT_EQ(Messages(LireSection(*b.Calendriers, SectionDe(std::vector{calendrier}))), "");
  // Stored owner B in a calendar of A; a period outside calendars keeps its
  // own; a period whose calendar is unknown is reported and keeps its own.
  const std::vector periodes{Periode(9, "Semestre 1", 5, 1, b.Ident(b.B)), Periode(10, "Rattrapage", 0, 2, b.Ident(b.B)),
                             Periode(11, "Orpheline", 77, 3, b.Ident(b.B))};
  const std::string rapport = Messages(LireSection(*b.Periodes, SectionDe(periodes)));
  EXPECT_NE(rapport.find("Article inexistant TXiCalendrierNotation - IDENT = 77"), std::string::npos) << rapport;
  EXPECT_EQ(b.Periode(9).Proprietaire, b.A);
  EXPECT_EQ(b.Periode(10).Proprietaire, b.B);
  EXPECT_EQ(b.Periode(11).Proprietaire, b.B);
  EXPECT_EQ(b.Periode(11).NumeroCalendrierNotation, 0u);
  // Written back, the period stores its owner, the calendar's: a reader
  // that takes the stored owner finds A.
  Intf<IResultat> ignore;
  const std::vector<uint8_t> octets = EcrireSection(*b.Periodes, &ignore);
  TBaseNotation relue(TypeVersion{11, 5, 0, 0});
  ASSERT_EQ(Messages(LireSection(*relue.Calendriers, SectionDe(std::vector{TypeNetCalendrierNotationAvant12_0_0{
                                                         5, "Annuel"}}))),
            "");
  EXPECT_EQ(Messages(LireSection(*relue.Periodes, octets)), "");
  EXPECT_EQ(relue.Periode(9).Proprietaire, relue.A);
  EXPECT_EQ(relue.Periode(10).Proprietaire, relue.B);
}

TEST(TablesNotationReferences, CalendarsOfA11_5FileTakeTheOwnerOfTheirLowestNumberedPeriod) {
  TBaseNotation b(TypeVersion{11, 5, 0, 0});
  ASSERT_EQ(b.Calendriers->ClassName(), std::string("TNetCalendrierNotationAvant12_0_0"));
  const std::vector calendriers{TypeNetCalendrierNotationAvant12_0_0{1, "Annuel"},
                                TypeNetCalendrierNotationAvant12_0_0{2, "Vide"}};
  ASSERT_EQ(Messages(LireSection(*b.Calendriers, SectionDe(calendriers))), "");
  // Period 3 (owner B) is read first, so it has the lower number; period 7
  // (owner A) starts earlier, so it comes first in date order.
  // Read without owner.
  EXPECT_EQ(b.ProprioCalendrier(1), 0u);
  // The converter runs once the period section is read.
  const std::vector periodes{Periode(3, "Semestre 2", 1, 20, b.Ident(b.B)), Periode(7, "Semestre 1", 1, 1, b.Ident(b.A))};
  ASSERT_EQ(Messages(LireSection(*b.Periodes, SectionDe(periodes))), "");
  ASSERT_LT(b.Xi->PeriodesNotation->NumeroDeIdent(3), b.Xi->PeriodesNotation->NumeroDeIdent(7));
  // Each period keeps its stored owner.
  EXPECT_EQ(b.Periode(7).Proprietaire, b.A);
  EXPECT_EQ(b.Journal, (TJournalServices{"proprio 1 " + std::to_string(b.Ident(b.B))}));
  EXPECT_EQ(b.ProprioCalendrier(1), b.B);
  EXPECT_EQ(b.ProprioCalendrier(2), 0u);
}

TEST(TablesNotationReferences, NoCalendarOwnerConverterFrom12_0_0) {
  TBaseNotation b(TypeVersion{12, 0, 0, 0});
  TypeNetCalendrierNotation calendrier{1, 0, "Annuel"};
  ASSERT_EQ(Messages(LireSection(*b.Calendriers, SectionDe(std::vector{calendrier}))), "");
  ASSERT_EQ(Messages(LireSection(*b.Periodes, SectionDe(std::vector{Periode(3, "Semestre 1", 1, 1, b.Ident(b.B))}))),
            "");
  EXPECT_TRUE(b.Journal.empty());
  EXPECT_EQ(b.ProprioCalendrier(1), 0u);
  EXPECT_FALSE(b.Net->Convertisseurs()->Get(TRenseignerProprietaireCalendrierNotation::kNom));
}

TEST(TablesNotationReferences, WeightingsBefore10_0_0AsReducedFractions) {
  TBaseTablesKC b(TypeVersion{9, 9, 9, 9}, false);
  TNetXi* t = b.Instancier("PONDERATION");
  ASSERT_EQ(t->ClassName(), std::string("TNetPonderationAvant10_0_0"));
  struct Cas {
    uint32_t valeur;
    int32_t numerateur, denominateur;
  };
  const Cas cas[] = {{0, 0, 1}, {36000, 1, 1}, {24000, 2, 3}, {18000, 1, 2}, {45000, 5, 4}, {7, 7, 36000}};
  std::vector<TypeNetPonderationAvant10_0_0> anciennes;
  uint32_t ident = 0;
  for (const Cas& c : cas) anciennes.push_back({++ident, c.valeur});
  // Beyond the Integer range even reduced: refused, named, the others read.
  anciennes.push_back({++ident, 4294967291u});
  const std::string rapport = Messages(LireSection(*t, SectionDe(anciennes)));
  EXPECT_NE(rapport.find("4294967291"), std::string::npos) << rapport;
  ident = 0;
  for (const Cas& c : cas) {
    const uint32_t n = b.Xi->Ponderations->NumeroDeIdent(++ident);
    ASSERT_NE(n, 0u) << c.valeur;
    EXPECT_EQ(b.Xi->Ponderations->Donnees(n)->Numerateur, c.numerateur) << c.valeur;
    EXPECT_EQ(b.Xi->Ponderations->Donnees(n)->Denominateur, c.denominateur) << c.valeur;
  }
  EXPECT_EQ(b.Xi->Ponderations->GetNbArticles(), std::size(cas));
}

TEST(TablesNotationReferences, FourKindsOfAssessmentInAnEmptyTableWhateverTheFlag) {
  for (bool sansCreation : {false, true}) {
    TBaseTablesKC b({}, false);
    b.Instancier("GENRENOTATION");
    b.Xi->CreerArticlesInitiaux(&typeid(TXiGenreNotation), sansCreation);
    std::vector<std::string> genres;
    for (uint32_t n : NumerosDe(*b.Xi->GenresNotation)) {
      const TypeGenreNotation* g = b.Xi->GenresNotation->Donnees(n);
      genres.push_back(g->Libelle + "|" + g->Abreviation + "|" + std::to_string(g->Couleur));
    }
    EXPECT_EQ(genres, (std::vector<std::string>{"Contrôle continu|CC|16744448", "Partiel|PT|8453888",
                                                "Projet|PJ|16711808", "Stage|ST|255"}))
        << sansCreation;
  }
  // A table holding one kind receives no other.
  TBaseTablesKC b({}, false);
  b.Instancier("GENRENOTATION");
  TypeGenreNotation oral{0, "Oral", "OR", 0};
  b.Xi->GenresNotation->Creer(oral);
  b.Xi->CreerArticlesInitiaux(&typeid(TXiGenreNotation), false);
  EXPECT_EQ(b.Xi->GenresNotation->GetNbArticles(), 1u);
}

// Each section read is followed by its table's initial articles: a file
// whose weightings hold 60/60 gives it as the unit weighting, without a
// service, and adds none of the defaults.
TEST(TablesNotationReferences, UnitWeightingSetWhenTheWeightingsAreRead) {
  TBaseTablesKC b({}, false);
  TNetXi* t = b.Instancier("PONDERATION");
  const std::vector<TypeNetPonderation> stockees = {{1, 30, 60}, {2, 60, 60}};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(stockees))), "");
  EXPECT_NE(b.Xi->Ponderations->GetPonderationInitiale(), 0u);
  EXPECT_EQ(b.Xi->Ponderations->GetPonderationInitiale(), b.Xi->Ponderations->NumeroDeIdent(2));
  EXPECT_EQ(b.Xi->Ponderations->GetNbArticles(), 2u);
}

TEST(TablesNotationReferences, UnitWeightingFoundOrNoneUnderTheFlag) {
  // No service: under the flag nothing is created and the unit weighting is
  // 0; an existing 60/60 becomes the unit weighting even under the flag.
  TBaseTablesKC b({}, false);
  b.Instancier("PONDERATION");
  b.Xi->Ponderations->SetPonderationInitiale(99);
  b.Xi->CreerArticlesInitiaux(&typeid(TXiPonderation), true);
  EXPECT_EQ(b.Xi->Ponderations->GetPonderationInitiale(), 0u);
  EXPECT_EQ(b.Xi->Ponderations->GetNbArticles(), 0u);
  TypePonderation soixante{0, 60, 60};
  const uint32_t n = b.Xi->Ponderations->Creer(soixante);
  b.Xi->CreerArticlesInitiaux(&typeid(TXiPonderation), true);
  EXPECT_EQ(b.Xi->Ponderations->GetPonderationInitiale(), n);
}
