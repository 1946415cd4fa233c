// The cancellations, their resources and the reasons for cancelling: the
// default reason, the readers of older files, the extension of groups'
// cancellations and the change of time grid.
#include <gtest/gtest.h>

#include "model/services/MotifAnnulation_idl.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetTableKC_AnnulationCours.h"
#include "netbase/tables/NetTableKC_MotifAnnulation.h"
#include "netbase/tables/NetTableKC_RelationAnnulationCoursRessource.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_tables_annulations {

using namespace kc;
using namespace essai_tables;

// A reason service that records its creations and makes them in the table.
class TServiceMotifAnnulationEssai : public TImplemente<TObjetInterfacable, IServiceMotifAnnulation> {
 public:
  // Both pointers are kept raw and nothing here releases them, so the base and the journal must
  // outlive this service.
  TServiceMotifAnnulationEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(const std::string& motif, bool defaut, uint32_t& cree) override {
    // The journal line is the label followed by 1 or 0 for the default flag, for example "motif
    // Annulation 1". The tests compare this exact text, so a change of format must be carried over
    // to the expected journals.
    J->push_back("motif " + motif + (defaut ? " 1" : " 0"));
    TypeMotifAnnulation m;
    B->MotifsAnnulation->InitialiserArticle(m);
    m.Libelle = motif;
    m.EstDefaut = defaut;
    // The reason is really stored and its number handed back through the output parameter, so a
    // caller finds the table in the state the call announces.
    cree = B->MotifsAnnulation->Creer(m);
  }
  void ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  void ModifierLibelleProf(uint32_t, const std::string&) override { NonGere(); }
  void ModifierLibellePublic(uint32_t, const std::string&) override { NonGere(); }
  void ModifierLibelleSalle(uint32_t, const std::string&) override { NonGere(); }
  void ModifierCodeProf(uint32_t, const std::string&) override { NonGere(); }
  void ModifierCodePublic(uint32_t, const std::string&) override { NonGere(); }
  void ModifierCodeSalle(uint32_t, const std::string&) override { NonGere(); }
  void ModifierEstDefaut(uint32_t) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
};

// A base holding only what the default-reason test needs: the recording service, registered under
// its interface identifier, and the table of reasons. Starting reasons are written by Motif and
// read back by Motifs, both working on the table itself.
struct TBaseMotifs : TBaseTablesKC {
  TBaseMotifs() {
    Service = Nouveau<TServiceMotifAnnulationEssai>(Xi.get(), &Journal);
    Liste.Ajouter(IServiceMotifAnnulation::IID, Intf<IInterface>(static_cast<IServiceMotifAnnulation*>(Service)));
    Instancier("MOTIFANNULATION");
  }
  // Writes straight into the table without passing through the service. The journal therefore
  // stays empty while a case is being set up, and a later entry can only come from the code under
  // test.
  void Motif(const std::string& libelle, bool defaut) {
    TypeMotifAnnulation m;
    Xi->MotifsAnnulation->InitialiserArticle(m);
    m.Libelle = libelle;
    m.EstDefaut = defaut;
    Xi->MotifsAnnulation->Creer(m);
  }
  // Label and default flag of each reason, in number order.
  std::vector<std::pair<std::string, bool>> Motifs() const {
    std::vector<std::pair<std::string, bool>> v;
    // The pairs come out in the order given by Numeros, and the expected lists of the test depend
    // on that order.
    for (uint32_t n : Xi->MotifsAnnulation->Numeros())
      v.emplace_back(Xi->MotifsAnnulation->Donnees(n)->Libelle, Xi->MotifsAnnulation->Donnees(n)->EstDefaut);
    return v;
  }
  TServiceMotifAnnulationEssai* Service = nullptr;
};

// Each case calls the initial creation twice on one base: first with the flag that forbids
// changes, then without it. The second call thus starts from the untouched initial list, which the
// first pair of checks has just confirmed.
TEST(TablesAnnulations, ExactlyOneDefaultReason) {
  using V = std::vector<std::pair<std::string, bool>>;
  struct Cas {
    const char* nom;
    V avant;
    V apres;
    // The expected calls to the service. Moving or clearing a default flag leaves this empty; only
    // the empty table leads to a creation through the service.
    std::vector<std::string> journal;
  };
  // With two defaults the first one stays and the later one is cleared. With none, "Annulation"
  // receives the flag although it is second in the list. When another reason already holds the
  // flag, "Annulation" is not preferred to it.
  const Cas cas[] = {
      {"two defaults", {{"Grève", true}, {"Météo", true}, {"Autre", false}},
       {{"Grève", true}, {"Météo", false}, {"Autre", false}}, {}},
      {"none but Annulation", {{"Grève", false}, {"Annulation", false}}, {{"Grève", false}, {"Annulation", true}}, {}},
      {"one default kept", {{"Annulation", false}, {"Grève", true}}, {{"Annulation", false}, {"Grève", true}}, {}},
      {"empty table", {}, {{"Annulation", true}}, {"motif Annulation 1"}},
  };
  for (const Cas& c : cas) {
    // A new base for each case, so neither reasons nor journal entries carry over from the one
    // before.
    TBaseMotifs b;
    for (const auto& [libelle, defaut] : c.avant) b.Motif(libelle, defaut);
    // With the no-new-articles flag nothing is created or changed.
    b.Xi->CreerArticlesInitiaux(&typeid(TXiMotifAnnulation), true);
    EXPECT_EQ(b.Motifs(), c.avant) << c.nom;
    EXPECT_TRUE(b.Journal.empty()) << c.nom;
    b.Xi->CreerArticlesInitiaux(&typeid(TXiMotifAnnulation), false);
    EXPECT_EQ(b.Motifs(), c.apres) << c.nom;
    EXPECT_EQ(b.Journal, c.journal) << c.nom;
  }
}

TEST(TablesAnnulations, ReasonsOfOlderFilesGetTheCancelledLabels) {
  // Version 11.5 comes before 12.0.0, so the section has to be written with the older record,
  // which carries just an identifier, one label and the default flag.
  TBaseTablesKC b(TypeVersion{11, 5, 0, 0}, false);
  TNetXi* t = b.Instancier("MOTIFANNULATION");
  ASSERT_TRUE(t);
  TypeNetMotifAnnulationAvant12_0_0 f{3, "Grève", true};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  // The file knows the reason by its identifier 3, while the table is read by number, hence the
  // translation before Donnees.
  const TypeMotifAnnulation* m = b.Xi->MotifsAnnulation->Donnees(b.Xi->MotifsAnnulation->NumeroDeIdent(3));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Libelle, "Grève");
  EXPECT_TRUE(m->EstDefaut);
  // The older record has no separate labels or codes for teachers, public and rooms. The reader
  // fills them with fixed texts instead of copying "Grève" into them.
  for (const std::string* libelle : {&m->LibelleProf, &m->LibellePublic, &m->LibelleSalle}) EXPECT_EQ(*libelle, "ANNULÉ");
  for (const std::string* code : {&m->CodeProf, &m->CodePublic, &m->CodeSalle}) EXPECT_EQ(*code, "ANN.");
}

// A base of the file version with the references, a typology and a course.
struct TBaseAnnulations : TBaseTablesKC {
  // The order matters: the references and the typology are created first because the course stores
  // their numbers.
  explicit TBaseAnnulations(const TypeVersion& version) : TBaseTablesKC(version, false) {
    R = CreerReferences(*Xi);
    TypeTypologieCours td{0, 0, "TD"};
    TD = Xi->Typologies->Creer(td);
    TypeCours c = CoursEssai(*Xi, R, 0);
    c.NumeroTypologie = TD;
    Cours = Xi->Cours->Creer(c);
  }
  // File records refer to articles by identifier and the base by number. Test records are built
  // through this conversion, while expectations on the articles read compare numbers.
  uint32_t IdentDe(TXiClientServeur_* t, uint32_t numero) const { return t->IdentDeNumero(numero); }
  // Returns null when no article has this identifier, number 0 meaning none. The tests use this to
  // tell a refused record from a kept one.
  const TypeAnnulationCours* Annulation(uint32_t ident) const {
    const uint32_t n = Xi->Annulations->NumeroDeIdent(ident);
    return n ? Xi->Annulations->Donnees(n) : nullptr;
  }
  TReferences R;
  uint32_t TD = 0, Cours = 0;
};

// Fills a record of any of the file layouts with the same valid values, so that a test changes
// only the field it is about. The weeks run from debut to fin, and the references point to
// articles that exist in the base.
template <class F>
F AnnulationFichier(const TBaseAnnulations& b, uint32_t ident, int32_t debut, int32_t fin) {
  F f;
  f.Ident = ident;
  f.DomaineAnnulation.AjouterIntervalle(debut, fin);
  f.Place = 24;
  f.Duree = 2;
  f.IdentMatiere = b.IdentDe(b.Xi->Matieres, b.R.Matiere);
  f.IdentTypologie = b.IdentDe(b.Xi->Typologies, b.TD);
  f.DateAnnulation = EncodeDate(2025, 9, 12);
  f.GenreModifiant = static_cast<uint8_t>(TypeGenreModifiant::dmRessource);
  f.IdentModifiant = b.IdentDe(b.Xi->Ressources, b.R.Prof);
  // The course and the single weighting are not present in all layouts. The requires tests set
  // them where the field exists and let the same template compile where it does not.
  if constexpr (requires { f.IdentCours; }) f.IdentCours = b.IdentDe(b.Xi->Cours, b.Cours);
  if constexpr (requires { f.IdentPonderation; }) f.IdentPonderation = b.IdentDe(b.Xi->Ponderations, b.R.Demi);
  return f;
}

TEST(TablesAnnulations, OlderCancellationsByVersion) {
  struct Cas {
    TypeVersion version;
    bool cours;  // the course is read
    bool t2;     // the second weighting is the stored one, else the default one
  };
  for (const Cas& c : {Cas{{10, 0, 0, 5}, false, false}, Cas{{10, 5, 0, 0}, true, false}, Cas{{11, 5, 0, 0}, true, true}}) {
    TBaseAnnulations b(c.version);
    TNetXi* t = b.Instancier("ANNULATIONCOURS");
    ASSERT_TRUE(t) << c.version.EnChaine();
    std::vector<uint8_t> section;
    // The record type must match the reader chosen for the file's version, since the section holds
    // records laid out as that version wrote them. These bounds have to follow those of the
    // reader.
    if (c.version < TypeVersion{10, 0, 1})
      section = SectionDe(std::vector{AnnulationFichier<TypeNetAnnulationCoursAvant10_0_1>(b, 5, 1, 4)});
    else if (c.version < TypeVersion{11, 0, 0})
      section = SectionDe(std::vector{AnnulationFichier<TypeNetAnnulationCoursAvant11_0_0>(b, 5, 1, 4)});
    else {
      auto f = AnnulationFichier<TypeNetAnnulationCoursAvant12_0_0>(b, 5, 1, 4);
      // The half weighting is chosen because it differs from the default one, so a value that was
      // read cannot be mistaken for a value filled in.
      f.IdentPonderationT2 = b.IdentDe(b.Xi->Ponderations, b.R.Demi);
      section = SectionDe(std::vector{f});
    }
    EXPECT_EQ(Messages(LireSection(*t, section)), "") << c.version.EnChaine();
    const TypeAnnulationCours* a = b.Annulation(5);
    ASSERT_TRUE(a) << c.version.EnChaine();
    EXPECT_EQ(a->NumeroCours, c.cours ? b.Cours : 0u) << c.version.EnChaine();
    // The older records give one weighting, which is expected both before and after the
    // contribution.
    EXPECT_EQ(a->NumeroPonderationAvantApport, b.R.Demi);
    EXPECT_EQ(a->NumeroPonderationApresApport, b.R.Demi);
    EXPECT_EQ(a->NumeroPonderationT2, c.t2 ? b.R.Demi : b.R.Soixante) << c.version.EnChaine();
    EXPECT_EQ(a->Modifiant.Genre, TypeGenreModifiant::dmRessource);
    EXPECT_EQ(a->Modifiant.Numero, b.R.Prof);
    EXPECT_EQ(a->Place, 24);
  }
}

// Four records with one anomaly each, read in a single section, so each message and each outcome
// can be traced to its record. A missing subject or typology is reported but the cancellation is
// kept; an unknown modifier genre makes the record be refused.
TEST(TablesAnnulations, RequiredReferencesAndModifierGenre) {
  TBaseAnnulations b({});
  TNetXi* t = b.Instancier("ANNULATIONCOURS");
  auto sansMatiere = AnnulationFichier<TypeNetAnnulationCours>(b, 1, 1, 2);
  sansMatiere.IdentMatiere = 0;
  auto sansTypologie = AnnulationFichier<TypeNetAnnulationCours>(b, 2, 1, 2);
  // 707 is the identifier of no typology in this base, whereas the previous record tests a
  // reference left at 0.
  sansTypologie.IdentTypologie = 707;
  auto coursInconnu = AnnulationFichier<TypeNetAnnulationCours>(b, 3, 1, 2);
  coursInconnu.IdentCours = 0;  // optional: silent
  coursInconnu.IdentSite = 0;
  auto genre = AnnulationFichier<TypeNetAnnulationCours>(b, 4, 1, 2);
  genre.GenreModifiant = 2;
  const std::string rapport =
      Messages(LireSection(*t, SectionDe(std::vector{sansMatiere, sansTypologie, coursInconnu, genre})));
  EXPECT_NE(rapport.find("Article inexistant TXiMatiere - IDENT = 0"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Article inexistant TXiTypologieCours - IDENT = 707"), std::string::npos) << rapport;
  // The class name must be absent from the whole report, which shows that a course reference of 0
  // raises no message.
  EXPECT_EQ(rapport.find("TXiCours"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Valeur hors bornes TypeGenreModifiant (2)"), std::string::npos) << rapport;
  EXPECT_TRUE(b.Annulation(1) && b.Annulation(2) && b.Annulation(3));
  EXPECT_FALSE(b.Annulation(4));
  // The unresolved reference is stored as 0, not as the identifier from the file.
  EXPECT_EQ(b.Annulation(1)->NumeroMatiere, 0u);
}

TEST(TablesAnnulations, DurationAndPlaceFollowANewTimeGrid) {
  // The file's grid: Monday to Saturday, 40 places a day, 4 an hour; the
  // base's: Monday to Friday, 20 a day, 2 an hour (100 places: not placed).
  struct Cas {
    int32_t place, duree;
    int32_t placeLue, dureeLue;
  };
  // Place 44 is day 1, offset 4 in the file's grid; offset 4 at four an hour is 2 at two an hour,
  // so 1 x 20 + 2 = 22. A duration of 3 gives 3 x 2 / 4 = 1 once truncated. Place 200 is day 5,
  // which the base's grid lacks, so it becomes 100, one past its last place, 99.
  const Cas cas[] = {
      {44, 4, 22, 2},    // Tuesday 11:00, two hours
      {44, 3, 22, 1},    // the duration divided down
      {200, 4, 100, 2},  // Saturday: not placed
  };
  TBaseAnnulations sans({});
  TNetXi* ts = sans.Instancier("ANNULATIONCOURS");
  auto stockee = AnnulationFichier<TypeNetAnnulationCours>(sans, 1, 1, 2);
  stockee.Place = 44;
  stockee.Duree = 4;
  ASSERT_EQ(Messages(LireSection(*ts, SectionDe(std::vector{stockee}))), "");
  EXPECT_EQ(sans.Annulation(1)->Place, 44);  // without a manager: as stored
  EXPECT_EQ(sans.Annulation(1)->Duree, 4);
  TBaseAnnulations b({});
  // The conversion is triggered by the presence of this object in the base, as the first half of
  // the test shows. It is built with the file's grid; 126 has bits 1 to 6 set, for Monday to
  // Saturday.
  auto* g = b.Xi->AjouterObjetParClasse(
      std::make_unique<TGestionConversionGrilleHoraire>(TJourKC::CardinalEnEnsembleJoursKC(126), 40, 4));
  // The target grid: 62 has bits 1 to 5 set, so Saturday is dropped.
  g->ChoisirGrille(20, 10, TJourKC::CardinalEnEnsembleJoursKC(62));
  TNetXi* t = b.Instancier("ANNULATIONCOURS");
  std::vector<TypeNetAnnulationCours> section;
  uint32_t ident = 0;
  for (const Cas& c : cas) {
    auto f = AnnulationFichier<TypeNetAnnulationCours>(b, ++ident, 1, 2);
    f.Place = c.place;
    f.Duree = c.duree;
    section.push_back(f);
  }
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(section))), "");
  // Identifiers were given from 1 in the order of the cases; restarting the count pairs each
  // article with its case again.
  ident = 0;
  for (const Cas& c : cas) {
    const TypeAnnulationCours* a = b.Annulation(++ident);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Place, c.placeLue) << c.place << "/" << c.duree;
    EXPECT_EQ(a->Duree, c.dureeLue) << c.place << "/" << c.duree;
  }
}

// --- the cancellations' resources

TEST(TablesAnnulations, LinksOfFilesBefore10_0_1) {
  // The cancellations are read before the links, because a link names its cancellation by
  // identifier and has its weeks cut to those of that cancellation.
  TBaseAnnulations b(TypeVersion{10, 0, 0, 5});
  TNetXi* annulations = b.Instancier("ANNULATIONCOURS");
  TNetXi* liens = b.Instancier("RELATIONANNULATIONCOURSRESSOURCE");
  ASSERT_TRUE(annulations && liens);
  ASSERT_EQ(liens->ClassName(), "TNetRelationAnnulationCoursRessourceAvant10_0_1");
  ASSERT_EQ(Messages(LireSection(*annulations,
                                 SectionDe(std::vector{AnnulationFichier<TypeNetAnnulationCoursAvant10_0_1>(b, 1, 3, 6),
                                                       AnnulationFichier<TypeNetAnnulationCoursAvant10_0_1>(b, 2, 1, 2)}))),
            "");
  const uint32_t prof = b.IdentDe(b.Xi->Ressources, b.R.Prof);
  const uint32_t salle = b.IdentDe(b.Xi->Ressources, b.R.Salle);
  // This layout has no order number, so the reader must work one out.
  auto lien = [](uint32_t ident, uint32_t annulation, uint32_t ressource, int32_t debut, int32_t fin) {
    TypeNetRelationAnnulationCoursRessourceAvant12_0_0 f{ident, annulation, ressource, {}};
    f.DomaineRelation.AjouterIntervalle(debut, fin);
    return f;
  };
  ASSERT_EQ(Messages(LireSection(*liens, SectionDe(std::vector{lien(1, 1, prof, 1, 4), lien(2, 1, prof, 5, 9),
                                                                lien(3, 1, salle, 1, 52), lien(4, 2, prof, 1, 2)}))),
            "");
  struct Attendu {
    uint32_t ident;
    int32_t ordre;
    int32_t debut, fin;  // the weeks cut to the cancellation's
  };
  // Links 1 and 2 join the same teacher to the same cancellation and are ranked 1 and 2. The room,
  // and the teacher in the other cancellation, start again at 1. For the weeks, 5 to 9 cut to 3 to
  // 6 leaves 5 to 6, and 1 to 52 leaves 3 to 6.
  for (const Attendu& a : {Attendu{1, 1, 3, 4}, Attendu{2, 2, 5, 6}, Attendu{3, 1, 3, 6}, Attendu{4, 1, 1, 2}}) {
    const auto* r = b.Xi->RessourcesAnnulations->Donnees(b.Xi->RessourcesAnnulations->NumeroDeIdent(a.ident));
    ASSERT_TRUE(r) << a.ident;
    EXPECT_EQ(r->NumeroOrdre, a.ordre) << a.ident;
    TypeDomaine semaines;
    semaines.AjouterIntervalle(a.debut, a.fin);
    EXPECT_TRUE(r->DomaineRelation == semaines) << a.ident;
  }
}

// A group G made of P1 and P2; a cancellation linked to G on weeks 3 to 5
// and to P1 on week 1.
struct TGroupeAnnule {
  explicit TGroupeAnnule(TBaseAnnulations& b) {
    auto ressource = [&](TypeGenreRessource genre, const char* nom) {
      TypeRessource r;
      b.Xi->Ressources->InitialiserRessource(r, genre);
      r.Nom = nom;
      return b.Xi->Ressources->Creer(r);
    };
    G = ressource(TypeGenreRessource::Groupe, "G");
    P1 = ressource(TypeGenreRessource::TD, "P1");
    P2 = ressource(TypeGenreRessource::TD, "P2");
    // The group is the first resource of the relation and the part the second.
    for (uint32_t partie : {P1, P2}) {
      TypeRelationRessources rel;
      b.Xi->RelationsRessources->InitialiserArticle(rel);
      rel.GenreRessource1 = TypeGenreRessource::Groupe;
      rel.NumeroRessource1 = G;
      rel.GenreRessource2 = TypeGenreRessource::TD;
      rel.NumeroRessource2 = partie;
      b.Xi->RelationsRessources->Creer(rel);
    }
  }
  uint32_t G = 0, P1 = 0, P2 = 0;
};

TEST(TablesAnnulations, GroupCancellationsExtendedToTheirPartsBelow11_0_5) {
  struct Cas {
    TypeVersion version;
    bool etendu;
  };
  for (const Cas& c : {Cas{{11, 0, 4, 9}, true}, Cas{{10, 5, 0, 0}, true}, Cas{{11, 0, 5, 0}, false},
                       Cas{{12, 0, 0, 0}, false}}) {
    TBaseAnnulations b(c.version);
    TGroupeAnnule groupe(b);
    TypeAnnulationCours a;
    b.Xi->Annulations->InitialiserArticle(a);
    a.NumeroMatiere = b.R.Matiere;
    a.NumeroTypologie = b.TD;
    // Weeks 1 to 10 cover those of both links, so cutting links to their cancellation could not
    // alter the expected results.
    a.DomaineAnnulation.AjouterIntervalle(1, 10);
    a.Modifiant = {TypeGenreModifiant::dmUtilisateur, b.R.Copie};
    a.NumeroCours = b.Cours;
    a.NumeroSite = b.R.Site;
    a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 = b.R.Soixante;
    const uint32_t annulation = b.Xi->Annulations->Creer(a);
    TNetXi* liens = b.Instancier("RELATIONANNULATIONCOURSRESSOURCE");
    ASSERT_TRUE(liens);
    const uint32_t identAnnulation = b.IdentDe(b.Xi->Annulations, annulation);
    auto semaines = [](int32_t debut, int32_t fin) {
      TypeDomaine d;
      d.AjouterIntervalle(debut, fin);
      return d;
    };
    std::vector<uint8_t> section;
    const uint32_t g = b.IdentDe(b.Xi->Ressources, groupe.G), p1 = b.IdentDe(b.Xi->Ressources, groupe.P1);
    // From 12.0.0 the link record carries its order number, placed before the weeks; both branches
    // describe the same two links.
    if (c.version < TypeVersion{12, 0, 0})
      section = SectionDe(std::vector<TypeNetRelationAnnulationCoursRessourceAvant12_0_0>{
          {1, identAnnulation, g, semaines(3, 5)}, {2, identAnnulation, p1, semaines(1, 1)}});
    else
      section = SectionDe(std::vector<TypeNetRelationAnnulationCoursRessource>{
          {1, identAnnulation, g, 1, semaines(3, 5)}, {2, identAnnulation, p1, 1, semaines(1, 1)}});
    EXPECT_EQ(Messages(LireSection(*liens, section)), "");
    Intf<IResultat> erreurs;
    // The post-table step is called explicitly once the links have been read, and the extension is
    // checked after it.
    b.Net->Convertisseurs()->TraiterPostTable(typeid(TXiRelationAnnulationCoursRessource), erreurs);
    EXPECT_EQ(Messages(erreurs), "");
    auto* r = b.Xi->RessourcesAnnulations;
    const uint32_t lienP1 = r->GetRelationUnique(annulation, groupe.P1);
    const uint32_t lienP2 = r->GetRelationUnique(annulation, groupe.P2);
    ASSERT_NE(lienP1, 0u);
    if (c.etendu) {
      // P1 already had a link, which is widened to weeks 1, 3, 4 and 5 rather than doubled. P2 had
      // none and receives one with the group's weeks, making three links with that of G.
      EXPECT_TRUE(r->Donnees(lienP1)->DomaineRelation == semaines(1, 1) + semaines(3, 5)) << c.version.EnChaine();
      ASSERT_NE(lienP2, 0u) << c.version.EnChaine();
      EXPECT_TRUE(r->Donnees(lienP2)->DomaineRelation == semaines(3, 5));
      EXPECT_EQ(r->GetNbArticles(), 3u);
    } else {
      EXPECT_TRUE(r->Donnees(lienP1)->DomaineRelation == semaines(1, 1)) << c.version.EnChaine();
      EXPECT_EQ(lienP2, 0u) << c.version.EnChaine();
      // Only the two links of the file remain: from 11.0.5 the parts are taken as the file gives
      // them.
      EXPECT_EQ(r->GetNbArticles(), 2u);
    }
  }
}

}  // namespace essai_tables_annulations
