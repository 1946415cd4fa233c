// Every table descriptor: its section written and read back, the file
// versions it exists from, its SQL structure; the copy names and generated
// passwords the descriptors share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "netbase/SupDuplication.h"
#include "netbase/tables/NetTableKC_Entete.h"
#include "netbase/tables/NetTableKC_Messagerie.h"
#include "netbase/tables/GenerationMotDePasse.h"
#include "netbase/tables/NetTableCP_FichierExterne.h"
#include "netbase/tables/NetTableKC_Cours.h"
#include "netbase/tables/NetTableKC_Parvanel.h"
#include "netbase/tables/NetTableKC_RegroupementCours.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_kc {

using namespace kc;
using namespace essai_tables;

namespace {
// The tables CreerReferences fills.
const std::set<std::string> kTablesDesReferences = {"COPIEUTILISATEUR", "SITE", "LIEU", "RESSOURCE", "MATIERE", "PONDERATION"};
// The tables only older files have.
const std::set<std::string> kTablesAnciennes = {"MEMOCOURS", "LIBELLECLASSE", "LIBELLESALLE", "PHO"};
}  // namespace

// Base a is filled, base b gets the references alone. Each section is written from a, read into b
// and written again from b; equal bytes show that what the section holds survived the trip. The
// comparison names no field, so a new field is covered once it is written to the section and
// RemplirTables gives it a value other than its default.
TEST(TablesKC, EverySectionReadsBackAsWritten) {
  TBaseTablesKC a({}, false), b({}, false);
  // The loop takes its table objects from Tables by tag, so both bases have them created
  // beforehand.
  a.InstancierTout();
  b.InstancierTout();
  // RemplirTables needs the references that CreerReferences returns: the articles it adds point to
  // them.
  RemplirTables(*a.Xi, CreerReferences(*a.Xi));
  // The students, families and archived memberships come from the sections.
  CreerReferences(*b.Xi, false);
  int sections = 0;
  // The order of the list counts. Idents are resolved while a section is read, and an Ident whose
  // target is not yet in b would be reported, which fails the check on the messages.
  for (const TEntreeTableKC& e : DescripteursTablesKC()) {
    TNetXi* ta = a.Tables[e.Tag];
    TNetXi* tb = b.Tables[e.Tag];
    // No object may exist for these in the current format. The null is checked before the tag is
    // passed over, so a table brought back by mistake would be noticed.
    if (kTablesAnciennes.contains(e.Tag)) {
      EXPECT_EQ(ta, nullptr) << e.Tag;
      continue;
    }
    // The letter headers and signatures have their own tests
    // (tests/netbase/test_entetes_kc.cpp).
    if (std::string(e.Tag) == "ENTETE" || std::string(e.Tag) == "SIGNATURE") continue;
    ASSERT_TRUE(ta && tb) << e.Tag;
    // An empty table would compare equal without testing anything. A new table must therefore be
    // filled by RemplirTables too, or the test stops here.
    ASSERT_GT(ta->Xi()->GetNbArticles(), 0u) << e.Tag;
    // Written once from a; these bytes serve both as the input of b and as the expected result.
    const std::vector<uint8_t> octets = EcrireSection(*ta);
    // The references' tables hold the same articles in both bases.
    if (kTablesDesReferences.contains(e.Tag)) {
      // Nothing is read into b here, since CreerReferences filled these tables on both sides. The
      // comparison proves that the two bases gave them the same Idents, on which the sections read
      // later rely.
      EXPECT_EQ(EcrireSection(*tb), octets) << e.Tag;
      // Counted like a section that was read, because the total after the loop covers both kinds.
      ++sections;
      continue;
    }
    // An empty report also says that the required references found their articles in b: an unknown
    // one would be reported while the article is kept, and the count alone would not show it.
    EXPECT_EQ(Messages(LireSection(*tb, octets)), "") << e.Tag;
    // Catches an article that was refused or doubled before the bytes are compared, where the
    // cause would be harder to see.
    EXPECT_EQ(tb->Xi()->GetNbArticles(), ta->Xi()->GetNbArticles()) << e.Tag;
    // This second writing turns the numbers of b back into Idents. The numbers may differ from
    // those of a, the bytes may not.
    EXPECT_EQ(EcrireSection(*tb), octets) << e.Tag;
    ++sections;
  }
  // Every descriptor but the older files' and the headers' was run.
  EXPECT_EQ(sections, static_cast<int>(DescripteursTablesKC().size() - kTablesAnciennes.size() - 2));
  // A few fields read back through their references.
  const TypeCours* c = b.Xi->Cours->Donnees(NumerosDe(*b.Xi->Cours)[1]);
  // The course is the second one of the table, at index 1. Its text is checked by value because
  // equal bytes on both sides would not show a field that is lost in writing as well.
  EXPECT_EQ(c->Memo, "mémo 1");
  // The modifier is a pair: the genre tells what kind of article the number refers to, so both
  // halves have to survive.
  EXPECT_EQ(c->DernierModifiant.Genre, TypeGenreModifiant::dmRessource);
  // Not compared with the number in a, since numbers belong to one base. A value other than 0
  // shows that the Ident was found.
  EXPECT_NE(c->DernierModifiant.Numero, 0u);
  // Follows the number into the typologies of b itself: the name shows that the right article was
  // reached, which the number could not.
  EXPECT_EQ(b.Xi->Typologies->Donnees(c->NumeroTypologie)->Nom, "TD");
  // The same check through the weightings, where the course holds several references to one table;
  // a mix-up of two of them could show here.
  EXPECT_EQ(b.Xi->Ponderations->Donnees(c->NumeroPonderationApresApport)->Denominateur, 2);
}

// Bases without services, one per version as written (12.0.0 is not 12.0.0.0).
struct BasesParVersion {
  // Returns the base of a version and builds it at the first request. The tests share a base
  // between cases of the same version, so a case must not expect an untouched one.
  TBaseTablesKC& De(const TypeVersion& v) {
    auto& b = Bases[v.EnChaine()];
    if (!b) b = std::make_unique<TBaseTablesKC>(v, false);
    return *b;
  }
  // Held by pointer, so a reference returned by De stays valid when a later call adds a base. The
  // bases live until the end of the test that declares this object.
  std::map<std::string, std::unique_ptr<TBaseTablesKC>> Bases;
};

// Tests both sides of the version from which a table exists. On the lower side the tag can neither
// be instantiated nor found, on the upper side an object is created; which class it has is left to
// the next test.
TEST(TablesKC, NoSectionInAFileOlderThanTheTable) {
  struct Cas {
    const char* tag;
    TypeVersion avant;  // the last version without the table
    // The first version with the table, written with four numbers. The three-number form sorts
    // lower and is tried in the next test.
    TypeVersion depuis;
  };
  const Cas cas[] = {
      {"PERIODE", {10, 9, 9, 9}, {11, 0, 0, 0}},     {"COUTHORAIRE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"PROVINCE", {8, 0, 4, 0}, {8, 0, 5, 0}},      {"LPA", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"PON", {7, 9, 9, 9}, {8, 0, 0, 0}},           {"SIT", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"FICHIEREXTERNE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"COPIEUTILISATEUR", {7, 9, 9, 9}, {8, 0, 0, 0}}, {"CopieGroupeUtilisateur", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"AUTHENTIFIANT", {10, 9, 9, 9}, {11, 0, 0, 0}},   {"PARVANEL", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"SITE", {4, 9, 9, 9}, {5, 0, 0, 0}},              {"TRAJETSITE", {4, 9, 9, 9}, {5, 0, 0, 0}},
      {"GENREETABLISSEMENT", {6, 9, 9, 9}, {7, 0, 0, 0}}, {"ETABLISSEMENT", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"PERSONNEL", {9, 9, 9, 9}, {10, 0, 0, 0}},        {"RELPROFDIPLOME", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"RELATIONCOUTPROFESSEUR", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"AUTORISATIONPROFESSEUR", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONLOGISTICIENSALLE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"RELATIONCOORDINATEURPROMOTION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"MAQUETTEBULLETIN", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"MAQUETTERELEVE", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"LIENSPARTIE", {4, 9, 0, 0}, {5, 0, 0, 0}},
      {"RELATIONRESSOURCEMATIERE", {4, 9, 0, 0}, {5, 0, 0, 0}},
      {"RELATIONRESSOURCEPARTITION", {7, 9, 0, 0}, {8, 0, 0, 0}},
      {"RESSOURCEHISTORIQUE", {11, 9, 0, 0}, {12, 0, 0, 0}},
      {"RELATIONCURSUSMODULE", {4, 9, 9, 9}, {5, 0, 0, 0}},
      {"LIBELLEMATIERECURSUS", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"MATIERECURSUS", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"APPORTCURSUS", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"RESSOURCECURSUS", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"PERSONNALISATIONCURSUS", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"RELATIONCOURSCURSUS", {8, 0, 3, 9}, {8, 0, 4, 0}},
      {"DEVOIR", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONDEVOIRRESSOURCEPERIODENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"NOTEDELEVE", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"APPRECIATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONELEVESERVICENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONELEVERESSOURCEPERIODENOTATION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"ORAL", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONORALELEVE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONPERIODENOTATIONSERVICENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONPERIODENOTATIONMODULENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONRESSOURCEPERIODENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"SERVICENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"MODULENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONSERVICENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONSERVICENOTATIONMODULENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONSERVICENOTATIONGENRENOTATION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONRESSOURCESERVICENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"CALENDRIERNOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"PERIODENOTATION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"GENRENOTATION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"DECISION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"MODULE", {4, 9, 9, 9}, {5, 0, 0, 0}},
      {"MODELECOURS", {8, 0, 4, 0}, {8, 0, 5, 0}},
      {"RELATIONMODELECOURSFAMILLE", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"MOTIFANNULATION", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"ANNULATIONCOURS", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"RELATIONANNULATIONCOURSRESSOURCE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"MODALITEADMISSION", {4, 0, 5, 0}, {4, 0, 6, 0}},
      {"ASSURANCE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"MUTUELLE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"MOTIFCOTISATION", {11, 9, 9, 9}, {12, 0, 0, 0}},      {"CALENDRIERNOTATIONHISTORIQUE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"PERIODENOTATIONHISTORIQUE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"SERVICENOTATIONHISTORIQUE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"MODULENOTATIONHISTORIQUE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"MOYENNEHISTORIQUE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONHISTORIQUERESSOURCEPERIODENOTATION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONHISTORIQUESERVICENOTATIONMODULENOTATION", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"PANNEAULUMINEUX", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"INFOAFFICHEEPANNEAULUMINEUX", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"PANNEAULUMINEUXRESSOURCE", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"MODIFICATIONTRADUCTION", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RSP", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"REB", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"ELEVEHISTORIQUE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONHISTORIQUERESSOURCEELEVE", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"PRO", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"CTN", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"RELATIONPROGRAMMERESSOURCE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"URL", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"RELATIONURLPROGRAMMECONTENU", {11, 9, 9, 9}, {12, 0, 0, 0}},
      {"PHO", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"ACTIVITEENTREPRISE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"FONCTIONDANSENTREPRISE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"ENTREPRISE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"MAITREDESTAGE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"STAGE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"DATESDESTAGE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"DOS", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"AVANTAGEENNATURE", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"RELATIONSTAGEAVANTAGEENNATURE", {10, 9, 9, 9}, {11, 0, 0, 0}},
      {"DEMRESERVATION", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"DEMRESHISTORIQUECOURS", {8, 9, 9, 9}, {9, 0, 0, 0}},
      {"DEMRESERVATIONDESTINATAIRE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"DEMRESERVATIONRESSOURCE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"DEMRESERVATIONFAMILLE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"RELATIONDEMANDERESERVATIONRELATIONCOURS", {8, 9, 9, 9}, {9, 0, 0, 0}},
      {"RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE", {8, 9, 9, 9}, {9, 0, 0, 0}},
      {"MOTIFABSENCE", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {".ABE", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"LETTRETYPE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"LETTREENVOYEE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"MAILTYPE", {8, 9, 9, 9}, {9, 0, 0, 0}},
      {"SMSTYPE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"SMSENVOYE", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"DOJ", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"RDJ", {6, 9, 9, 9}, {7, 0, 0, 0}},
      {"FIM", {7, 9, 9, 9}, {8, 0, 0, 0}},
      {"RAPPORTDIMPORT", {9, 9, 9, 9}, {10, 0, 0, 0}},
      {"SOURCEIMPORTAUTO", {9, 9, 9, 9}, {10, 0, 0, 0}},
  };
  // One base per version (a base of every table is slow to build under the
  // sanitizers); each case instantiates its own table in them.
  BasesParVersion bases;
  // The order of the cases has no effect on the result; bases are built as their versions come up
  // and then used again.
  for (const Cas& c : cas) {
    // Both references are held at the same time. The second call may add a base to the map, which
    // leaves the first reference valid.
    TBaseTablesKC& avant = bases.De(c.avant);
    TBaseTablesKC& depuis = bases.De(c.depuis);
    // The null is the answer for a tag unknown in this version; no error is raised, so a caller
    // has to test the pointer.
    EXPECT_EQ(avant.Instancier(c.tag), nullptr) << c.tag;
    // The lookup by tag must fail as well: a table that was refused but still declared in Net
    // would show here.
    EXPECT_EQ(avant.Net->ChercherNetDonnee(c.tag), nullptr) << c.tag;
    // The counterpart of the two checks above: without it a misspelt tag would pass the lower side
    // of the limit unnoticed.
    EXPECT_NE(depuis.Instancier(c.tag), nullptr) << c.tag;
  }
  // Present in every version.
  for (const char* tag : {"CALENDRIER", "JOURFERIE", "COURS", "RELATIONCOURS", "RELATIONPARENTECOURS",
                          "REGROUPEMENTCOURS", "TYPOLOGIECOURS", "CIVILITE", "PAYS", "LIEU", "QUOTITEPROF",
                          "STATUTPROFESSEUR", "RESSOURCE", "RELATIONRESSOURCES", "PARTITION", "MATIERE",
                          "RELATIONMATIERE", "PONDERATION", "PROTECTIONCOURS", "PROTECTIONMODELECOURS",
                          "PROTECTIONRESSOURCE", "DISPONIBILITECOURS", "DISPONIBILITERESSOURCE", "ELEVE",
                          "RelationRessourceEleve", "FAMILLE", "SOUSFAMILLE", "RELATIONFAMILLE"}) {
    // A new base for each tag, all at 5.0.0.0. No table has been instantiated in it before, so the
    // result does not depend on an earlier tag.
    TBaseTablesKC vieille(TypeVersion{5, 0, 0, 0}, false);
    // An object of some class is enough here; an old version may well get one of the older
    // readers.
    EXPECT_NE(vieille.Instancier(tag), nullptr) << tag;
  }
}

// A table can have several readers, one per layout of its records. Each case gives a version and
// the class that must be chosen for it, with versions on both sides of a change of layout, so that
// a moved limit shows as a wrong class name.
TEST(TablesKC, ReaderChosenByVersion) {
  struct Cas {
    const char* tag;
    // Three or four numbers, and the difference counts: the shorter form sorts below the longer
    // one with a final 0.
    TypeVersion version;
    // The exact class name, since the objects come back as TNetXi and their type tells which
    // layout is read.
    const char* classe;
  };
  // A table with three layouts has two limits: MAQUETTEBULLETIN goes from one reader to the next
  // at 11.0.2 and again at 12.0.0. The form of a limit matters too. APPRECIATION gets its current
  // reader from 12.0.0 on, whereas DEVOIR and LIBELLEMATIERECURSUS still get the older one there
  // and change at 12.0.0.0. Keep both forms when such a case is edited.
  const Cas cas[] = {
      {"CALENDRIER", {10, 9, 9, 9}, "TNetCalendrierAvant11_0_0"},
      {"CALENDRIER", {11, 0, 0}, "TNetCalendrier"},
      {"CALENDRIER", {11, 0, 0, 0}, "TNetCalendrier"},
      {"COURS", {9, 9, 9, 9}, "TNetCoursAvant10_0_0"},
      {"COURS", {10, 0, 0, 0}, "TNetCoursAvant12_0_0"},
      {"COURS", {11, 5, 0, 0}, "TNetCoursAvant12_0_0"},
      {"COURS", {12, 0, 0, 0}, "TNetCours"},
      {"RELATIONCOURS", {11, 9, 0, 0}, "TNetRelationCoursAvant12_0_0"},
      {"RELATIONCOURS", {12, 0, 0}, "TNetRelationCours"},
      {"REGROUPEMENTCOURS", {10, 9, 0, 0}, "TNetRegroupementCoursAvant11_0_0"},
      {"REGROUPEMENTCOURS", {11, 0, 0, 1}, "TNetRegroupementCours"},
      {"TYPOLOGIECOURS", {11, 9, 0, 0}, "TNetTypologieCoursAvant12_0_0"},
      {"TYPOLOGIECOURS", {12, 0, 1, 0}, "TNetTypologieCours"},
      {"CIVILITE", {10, 0, 1, 9}, "TNetCiviliteAvant10_0_2"},
      {"CIVILITE", {10, 0, 2}, "TNetCivilite"},
      {"MEMOCOURS", {11, 9, 9, 9}, "TNetMemoCours"},
      {"FICHIEREXTERNE", {12, 0, 2, 0}, "TNetFichierExterne"},
      {"COPIEUTILISATEUR", {9, 9, 9, 9}, "TNetCopieUtilisateurAvant10_0_0"},
      {"COPIEUTILISATEUR", {10, 0, 0}, "TNetCopieUtilisateur"},
      {"SITE", {10, 9, 0, 0}, "TNetSiteAvant11_0_0"},
      {"SITE", {11, 0, 0, 0}, "TNetSite"},
      {"GENREETABLISSEMENT", {10, 5, 0, 0}, "TNetGenreEtablissementAvant11_0_0"},
      {"GENREETABLISSEMENT", {11, 0, 0, 0}, "TNetGenreEtablissement"},
      {"PERSONNEL", {10, 9, 9, 9}, "TNetPersonnelAvant11_0_0"},
      {"PERSONNEL", {11, 0, 0}, "TNetPersonnel"},
      {"QUOTITEPROF", {10, 9, 0, 0}, "TNetQuotitesProfesseurAvant11_0_0"},
      {"QUOTITEPROF", {11, 0, 0, 0}, "TNetQuotitesProfesseur"},
      {"STATUTPROFESSEUR", {6, 0, 0, 0}, "TNetStatutProfesseurAvant11_0_0"},
      {"STATUTPROFESSEUR", {11, 0, 0, 0}, "TNetStatutProfesseur"},
      {"AUTORISATIONPROFESSEUR", {12, 0, 0, 9}, "TNetAutorisationProfesseurAvant12_0_1"},
      {"AUTORISATIONPROFESSEUR", {12, 0, 1}, "TNetAutorisationProfesseur"},
      {"PARVANEL", {12, 0, 0, 0}, "TNetParvanel"},
      {"MAQUETTEBULLETIN", {11, 0, 1, 0}, "TNetMaquetteBulletinAvant11_0_2"},
      {"MAQUETTEBULLETIN", {11, 0, 2}, "TNetMaquetteBulletinAvant12_0_0"},
      {"MAQUETTEBULLETIN", {11, 9, 9, 9}, "TNetMaquetteBulletinAvant12_0_0"},
      {"MAQUETTEBULLETIN", {12, 0, 0}, "TNetMaquetteBulletin"},
      {"MAQUETTERELEVE", {11, 0, 0, 0}, "TNetMaquetteReleve"},
      {"RESSOURCE", {9, 9, 9, 9}, "TNetRessourceAvant_10_0_0"},
      {"RESSOURCE", {10, 0, 0}, "TNetRessourceAvant_11_0_0"},
      {"RESSOURCE", {11, 0, 0, 0}, "TNetRessourceAvant_12_0_0"},
      {"RESSOURCE", {12, 0, 0, 0}, "TNetRessource"},
      {"RELATIONRESSOURCES", {9, 9, 0, 0}, "TNetRelationRessourcesAvant10_0_0"},
      {"RELATIONRESSOURCES", {10, 0, 0}, "TNetRelationRessources"},
      {"LIENSPARTIE", {9, 0, 0, 0}, "TNetLiensPartieAvant10_0_0"},
      {"LIENSPARTIE", {10, 0, 0, 0}, "TNetLiensPartie"},
      {"LIBELLECLASSE", {10, 9, 0, 0}, "TNetLibelleClasse"},
      {"LIBELLESALLE", {9, 0, 0, 0}, "TNetLibelleSalle"},
      {"CURSUS", {5, 0, 0, 0}, "TNetCursus"},
      {"LIBELLEMATIERECURSUS", {8, 0, 0, 0}, "TNetLibelleMatiereCursusAvant12_0_0"},
      {"LIBELLEMATIERECURSUS", {12, 0, 0}, "TNetLibelleMatiereCursusAvant12_0_0"},
      {"LIBELLEMATIERECURSUS", {12, 0, 0, 0}, "TNetLibelleMatiereCursus"},
      {"MATIERECURSUS", {11, 9, 9, 9}, "TNetMatiereCursusAvant12_0_0"},
      {"MATIERECURSUS", {12, 0, 0}, "TNetMatiereCursus"},
      {"APPORTCURSUS", {10, 9, 9, 9}, "TNetApportCursusAvant11_0_0"},
      {"APPORTCURSUS", {11, 0, 0}, "TNetApportCursus"},
      {"RESSOURCECURSUS", {10, 9, 9, 9}, "TNetRessourceCursusAvant11_0_0"},
      {"RESSOURCECURSUS", {11, 0, 0, 0}, "TNetRessourceCursus"},
      {"RELATIONCOURSCURSUS", {8, 0, 4, 0}, "TNetRelationCoursCursusAvant11_0_0"},
      {"RELATIONCOURSCURSUS", {11, 0, 0}, "TNetRelationCoursCursus"},
      {"RELATIONCURSUSMODULE", {5, 0, 0, 0}, "TNetRelationCursusModule"},
      {"PERSONNALISATIONCURSUS", {8, 0, 0, 0}, "TNetPersonnalisationCursus"},
      {"DEVOIR", {11, 9, 9, 9}, "TNetDevoirAvant12_0_0"},
      {"DEVOIR", {12, 0, 0}, "TNetDevoirAvant12_0_0"},  // four numbers: 12.0.0 is below 12.0.0.0
      {"DEVOIR", {12, 0, 0, 0}, "TNetDevoir"},
      {"APPRECIATION", {11, 0, 0, 0}, "TNetAppreciationAvant12_0_0"},
      {"APPRECIATION", {12, 0, 0}, "TNetAppreciation"},
      {"RELATIONDEVOIRRESSOURCEPERIODENOTATION", {11, 0, 0, 0}, "TNetRelationDevoirRessourcePeriodeNotation"},
      {"NOTEDELEVE", {11, 0, 0, 0}, "TNetNoteDEleve"},
      {"RELATIONELEVESERVICENOTATION", {11, 0, 0, 0}, "TNetRelationEleveServiceNotation"},
      {"RELATIONELEVERESSOURCEPERIODENOTATION", {12, 0, 0, 0}, "TNetRelationEleveRessourcePeriodeNotation"},
      {"ORAL", {12, 0, 0, 0}, "TNetOral"},
      {"RELATIONORALELEVE", {12, 0, 0, 0}, "TNetRelationOralEleve"},
      {"RELATIONPERIODENOTATIONSERVICENOTATION", {11, 0, 0, 0}, "TNetRelationPeriodeNotationServiceNotationAvant12_0_0"},
      {"RELATIONPERIODENOTATIONSERVICENOTATION", {11, 9, 9, 9}, "TNetRelationPeriodeNotationServiceNotationAvant12_0_0"},
      {"RELATIONPERIODENOTATIONSERVICENOTATION", {12, 0, 0}, "TNetRelationPeriodeNotationServiceNotation"},
      {"RELATIONPERIODENOTATIONSERVICENOTATION", {12, 0, 0, 0}, "TNetRelationPeriodeNotationServiceNotation"},
      {"RELATIONPERIODENOTATIONMODULENOTATION", {11, 0, 0, 0}, "TNetRelationPeriodeNotationModuleNotation"},
      {"RELATIONRESSOURCEPERIODENOTATION", {11, 0, 0, 0}, "TNetRelationRessourcePeriodeNotation"},
      {"SERVICENOTATION", {11, 0, 0, 0}, "TNetServiceNotationAvant12_0_0"},
      {"SERVICENOTATION", {11, 9, 9, 9}, "TNetServiceNotationAvant12_0_0"},
      {"SERVICENOTATION", {12, 0, 0}, "TNetServiceNotation"},
      {"MODULENOTATION", {11, 0, 0, 0}, "TNetModuleNotation"},
      {"RELATIONSERVICENOTATION", {11, 0, 0, 0}, "TNetRelationServiceNotation"},
      {"RELATIONSERVICENOTATIONMODULENOTATION", {11, 0, 0, 0}, "TNetRelationServiceNotationModuleNotation"},
      {"RELATIONSERVICENOTATIONGENRENOTATION", {12, 0, 0, 0}, "TNetRelationServiceNotationGenreNotation"},
      {"RELATIONRESSOURCESERVICENOTATION", {11, 5, 0, 0}, "TNetRelationRessourceServiceNotationAvant12_0_0"},
      {"RELATIONRESSOURCESERVICENOTATION", {12, 0, 0}, "TNetRelationRessourceServiceNotation"},
      {"CALENDRIERNOTATION", {11, 9, 9, 9}, "TNetCalendrierNotationAvant12_0_0"},
      {"CALENDRIERNOTATION", {12, 0, 0}, "TNetCalendrierNotation"},
      {"PERIODENOTATION", {11, 0, 3, 9}, "TNetPeriodeNotationAvant11_0_4"},
      {"PERIODENOTATION", {11, 0, 4}, "TNetPeriodeNotationAvant12_0_0"},
      {"PERIODENOTATION", {11, 9, 9, 9}, "TNetPeriodeNotationAvant12_0_0"},
      {"PERIODENOTATION", {12, 0, 0, 0}, "TNetPeriodeNotation"},
      {"GENRENOTATION", {12, 0, 0, 0}, "TNetGenreNotation"},
      {"DECISION", {12, 0, 0, 0}, "TNetDecision"},
      {"PONDERATION", {9, 9, 9, 9}, "TNetPonderationAvant10_0_0"},
      {"PONDERATION", {10, 0, 0}, "TNetPonderation"},
      {"MATIERE", {4, 0, 0, 0}, "TNetMatiere"},
      {"RELATIONMATIERE", {4, 0, 0, 0}, "TNetRelationMatieres"},
      {"MODULE", {5, 0, 0, 0}, "TNetModule"},
      {"MODELECOURS", {9, 9, 9, 9}, "TNetModeleCoursAvant10_0_0"},
      {"MODELECOURS", {10, 0, 0}, "TNetModeleCoursAvant11_0_0"},
      {"MODELECOURS", {10, 9, 9, 9}, "TNetModeleCoursAvant11_0_0"},
      {"MODELECOURS", {11, 0, 0, 0}, "TNetModeleCoursAvant12_0_0"},
      {"MODELECOURS", {12, 0, 0}, "TNetModeleCours"},
      {"MOTIFANNULATION", {11, 9, 9, 9}, "TNetMotifAnnulationAvant12_0_0"},
      {"MOTIFANNULATION", {12, 0, 0}, "TNetMotifAnnulation"},
      {"ANNULATIONCOURS", {10, 0, 0, 5}, "TNetAnnulationCoursAvant10_0_1"},
      {"ANNULATIONCOURS", {10, 0, 1}, "TNetAnnulationCoursAvant11_0_0"},
      {"ANNULATIONCOURS", {10, 9, 0, 0}, "TNetAnnulationCoursAvant11_0_0"},
      {"ANNULATIONCOURS", {11, 0, 0, 0}, "TNetAnnulationCoursAvant12_0_0"},
      {"ANNULATIONCOURS", {12, 0, 0}, "TNetAnnulationCours"},
      {"RELATIONANNULATIONCOURSRESSOURCE", {10, 0, 0, 9}, "TNetRelationAnnulationCoursRessourceAvant10_0_1"},
      {"RELATIONANNULATIONCOURSRESSOURCE", {10, 0, 1}, "TNetRelationAnnulationCoursRessourceAvant12_0_0"},
      {"RELATIONANNULATIONCOURSRESSOURCE", {11, 9, 0, 0}, "TNetRelationAnnulationCoursRessourceAvant12_0_0"},
      {"RELATIONANNULATIONCOURSRESSOURCE", {12, 0, 0}, "TNetRelationAnnulationCoursRessource"},
      {"MODALITEADMISSION", {4, 0, 6, 0}, "TNetModaliteAdmissionAvant11_0_0"},
      {"MODALITEADMISSION", {10, 9, 9, 9}, "TNetModaliteAdmissionAvant11_0_0"},
      {"MODALITEADMISSION", {11, 0, 0}, "TNetModaliteAdmission"},
      {"ASSURANCE", {12, 0, 0, 0}, "TNetAssurance"},
      {"MUTUELLE", {12, 0, 0, 0}, "TNetMutuelle"},
      {"MOTIFCOTISATION", {12, 0, 0, 0}, "TNetMotifCotisation"},
      {"PROTECTIONCOURS", {5, 0, 0, 0}, "TNetProtectionCours"},
      {"PROTECTIONMODELECOURS", {5, 0, 0, 0}, "TNetProtectionModeleCours"},
      {"PROTECTIONRESSOURCE", {5, 0, 0, 0}, "TNetProtectionRessource"},
      {"DISPONIBILITECOURS", {5, 0, 0, 0}, "TNetDisponibiliteCours"},
      {"DISPONIBILITERESSOURCE", {5, 0, 0, 0}, "TNetDisponibiliteRessource"},
      {"CALENDRIERNOTATIONHISTORIQUE", {12, 0, 0, 0}, "TNetCalendrierNotationHistorique"},
      {"PERIODENOTATIONHISTORIQUE", {12, 0, 0, 0}, "TNetPeriodeNotationHistorique"},
      {"SERVICENOTATIONHISTORIQUE", {12, 0, 0, 0}, "TNetServiceNotationHistorique"},
      {"MODULENOTATIONHISTORIQUE", {12, 0, 0, 0}, "TNetModuleNotationHistorique"},
      {"MOYENNEHISTORIQUE", {12, 0, 0, 0}, "TNetMoyenneHistorique"},
      {"RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION", {12, 0, 0, 0}, "TNetRelationHistoriquePeriodeNotationModuleNotation"},
      {"RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION", {12, 0, 0, 0}, "TNetRelationHistoriquePeriodeNotationServiceNotation"},
      {"RELATIONHISTORIQUERESSOURCEPERIODENOTATION", {12, 0, 0, 0}, "TNetRelationHistoriqueRessourcePeriodeNotation"},
      {"RELATIONHISTORIQUESERVICENOTATIONMODULENOTATION", {12, 0, 0, 0}, "TNetRelationHistoriqueServiceNotationModuleNotation"},
      {"PANNEAULUMINEUX", {11, 0, 0, 0}, "TNetPanneauLumineux"},
      {"INFOAFFICHEEPANNEAULUMINEUX", {11, 0, 0, 0}, "TNetInfoAfficheePanneauLumineux"},
      {"PANNEAULUMINEUXRESSOURCE", {12, 0, 0, 0}, "TNetPanneauLumineuxRessource"},
      {"MODIFICATIONTRADUCTION", {11, 0, 0, 0}, "TNetModificationTraduction"},
      {"ELEVE", {10, 9, 9, 9}, "TNetEleveAvant_11_0_0"},
      {"ELEVE", {11, 0, 0}, "TNetEleveAvant_12_0_0"},
      {"ELEVE", {11, 9, 9, 9}, "TNetEleveAvant_12_0_0"},
      {"ELEVE", {12, 0, 0}, "TNetEleve"},
      {"RelationRessourceEleve", {5, 0, 0, 0}, "TNetRelationRessourceEleve"},
      {"ELEVEHISTORIQUE", {12, 0, 0, 0}, "TNetEleveHistorique"},
      {"RELATIONHISTORIQUERESSOURCEELEVE", {12, 0, 0, 0}, "TNetRelationHistoriqueRessourceEleve"},
      {"PHO", {10, 0, 0, 0}, "TNetPhoto"},
      {"PHO", {10, 9, 9, 9}, "TNetPhoto"},
      {"RSP", {9, 9, 9, 9}, "TNetResponsableAvant_10_0_0"},
      {"RSP", {10, 0, 0}, "TNetResponsableAvant_12_0_0"},
      {"RSP", {11, 9, 9, 9}, "TNetResponsableAvant_12_0_0"},
      {"RSP", {12, 0, 0}, "TNetResponsable"},
      {"REB", {11, 9, 9, 9}, "TNetRelationEleveResponsableAvant12_0_0"},
      {"REB", {12, 0, 0}, "TNetRelationEleveResponsable"},
      {"PRO", {7, 0, 0, 0}, "TNetProgramme"},
      {"CTN", {11, 9, 9, 9}, "TNetProgrammeContenuAvant12_0_0"},
      {"CTN", {12, 0, 0}, "TNetProgrammeContenu"},
      {"RELATIONPROGRAMMERESSOURCE", {7, 0, 0, 0}, "TNetRelationProgrammeRessource"},
      {"URL", {12, 0, 0, 0}, "TNetURL"},
      {"RELATIONURLPROGRAMMECONTENU", {12, 0, 0, 0}, "TNetRelationURLProgrammeContenu"},
      {"FAMILLE", {10, 9, 9, 9}, "TNetFamilleAvant11_0_0"},
      {"FAMILLE", {11, 0, 0}, "TNetFamille"},
      {"SOUSFAMILLE", {5, 0, 0, 0}, "TNetSousFamille"},
      {"RELATIONFAMILLE", {5, 0, 0, 0}, "TNetRelationFamille"},
      {"ACTIVITEENTREPRISE", {10, 0, 0, 0}, "TNetActiviteEntreprise"},
      {"FONCTIONDANSENTREPRISE", {10, 0, 0, 0}, "TNetFonctionDansEntreprise"},
      {"ENTREPRISE", {10, 9, 9, 9}, "TNetEntrepriseAvant11_0_0"},
      {"ENTREPRISE", {11, 0, 0}, "TNetEntreprise"},
      {"MAITREDESTAGE", {11, 0, 3, 9}, "TNetMaitreDeStageAvant11_0_4"},
      {"MAITREDESTAGE", {11, 0, 4}, "TNetMaitreDeStage"},
      {"STAGE", {11, 0, 1, 9}, "TNetStageAvant11_0_2"},
      {"STAGE", {11, 0, 2}, "TNetStage"},
      {"DATESDESTAGE", {10, 0, 0, 0}, "TNetDatesDeStage"},
      {"DOS", {10, 0, 0, 0}, "TNetDocumentDeStage"},
      {"AVANTAGEENNATURE", {11, 0, 0, 0}, "TNetAvantageEnNature"},
      {"RELATIONSTAGEAVANTAGEENNATURE", {11, 0, 0, 0}, "TNetRelationStageAvantageEnNature"},
      {"DEMRESERVATION", {9, 9, 9, 9}, "TNetDemandeReservationAvant10_0_0"},
      {"DEMRESERVATION", {10, 0, 0}, "TNetDemandeReservationAvant11_0_0"},
      {"DEMRESERVATION", {10, 9, 9, 9}, "TNetDemandeReservationAvant11_0_0"},
      {"DEMRESERVATION", {11, 0, 0}, "TNetDemandeReservationAvant12_0_0"},
      {"DEMRESERVATION", {11, 9, 9, 9}, "TNetDemandeReservationAvant12_0_0"},
      {"DEMRESERVATION", {12, 0, 0}, "TNetDemandeReservation"},
      {"DEMRESHISTORIQUECOURS", {10, 9, 9, 9}, "TNetDemandeReservationHistoriqueCoursAvant11_0_0"},
      {"DEMRESHISTORIQUECOURS", {11, 0, 0}, "TNetDemandeReservationHistoriqueCours"},
      {"DEMRESERVATIONDESTINATAIRE", {7, 0, 0, 0}, "TNetRelationDemandeReservationDestinataire"},
      {"DEMRESERVATIONRESSOURCE", {7, 0, 0, 0}, "TNetRelationDemandeReservationSalleInitiale"},
      {"DEMRESERVATIONFAMILLE", {7, 0, 0, 0}, "TNetRelationDemandeReservationSousFamille"},
      {"RELATIONDEMANDERESERVATIONRELATIONCOURS", {9, 0, 0, 0}, "TNetRelationDemandeReservationRelationCours"},
      {"RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE", {9, 0, 0, 0},
       "TNetRelationDemandeReservationHistoriqueCoursRessource"},
      {"MOTIFABSENCE", {10, 0, 0, 9}, "TNetMotifAbsenceAvant10_0_1"},
      {"MOTIFABSENCE", {10, 0, 1}, "TNetMotifAbsence"},
      {".ABE", {9, 9, 9, 9}, "TNetAbsenceEleveAvant10_0_0"},
      {".ABE", {10, 0, 0}, "TNetAbsenceEleveAvant12_0_0"},
      {".ABE", {11, 9, 9, 9}, "TNetAbsenceEleveAvant12_0_0"},
      {".ABE", {12, 0, 0}, "TNetAbsenceEleveAvant12_0_1"},
      {".ABE", {12, 0, 1}, "TNetAbsenceEleve"},
      {"APPEL", {5, 0, 0, 0}, "TNetAppel"},
      {"LETTRETYPE", {9, 9, 9, 9}, "TNetLettreTypeAvant10_0_0"},
      {"LETTRETYPE", {10, 0, 0}, "TNetLettreType"},
      {"LETTREENVOYEE", {9, 9, 9, 9}, "TNetLettreEnvoyeeAvant10_0_0"},
      {"LETTREENVOYEE", {10, 0, 0}, "TNetLettreEnvoyee"},
      {"MAILTYPE", {11, 9, 9, 9}, "TNetMailTypeAvant12_0_0"},
      {"MAILTYPE", {12, 0, 0, 0}, "TNetMailType"},
      {"SMSTYPE", {7, 0, 0, 0}, "TNetSMSType"},
      {"SMSENVOYE", {7, 0, 0, 0}, "TNetSMSEnvoye"},
      {"DOJ", {7, 0, 0, 0}, "TNetDocumentJoint"},
      {"RDJ", {7, 0, 0, 0}, "TNetRelationDocumentJoint"},
      {"FIM", {8, 0, 0, 0}, "TNetFormatImpression"},
      {"RAPPORTDIMPORT", {10, 0, 0, 0}, "TNetRapportDImport"},
      {"SOURCEIMPORTAUTO", {10, 0, 0, 0}, "TNetSourceImportAuto"},
  };
  BasesParVersion bases;
  for (const Cas& c : cas) {
    // The tag is instantiated in the base of its version; the choice of the reader depends on that
    // version and not on a file being read.
    TNetXi* t = bases.De(c.version).Instancier(c.tag);
    // Stops at a missing table, because the next line dereferences it; the message gives the tag
    // with the version, as one tag occurs in several cases.
    ASSERT_TRUE(t) << c.tag << " " << c.version.EnChaine();
    // The class is compared as text, so renaming a reader class means changing the table above as
    // well.
    EXPECT_EQ(t->ClassName(), c.classe) << c.version.EnChaine();
  }
  TBaseTablesKC douze(TypeVersion{12, 0, 0, 0}, false);
  EXPECT_EQ(douze.Instancier("MEMOCOURS"), nullptr);
  // The former label tables: declared below 11.0.0 only, not at all from it.
  for (const char* tag : {"LIBELLECLASSE", "LIBELLESALLE"}) {
    TBaseTablesKC dix(TypeVersion{10, 9, 0, 0}, false), onze(TypeVersion{11, 0, 0}, false);
    EXPECT_NE(dix.Instancier(tag), nullptr) << tag;
    EXPECT_EQ(onze.Instancier(tag), nullptr) << tag;
    // Not declared at all, which is more than a refusal to instantiate: the lookup by tag finds
    // nothing either.
    EXPECT_EQ(onze.Net->ChercherNetDonnee(tag), nullptr) << tag;
  }
}

// --- SQL structures

namespace {

// What a table must declare, in the text form that Decrire produces. The expected strings have to
// follow that form to the letter, down to the separators at the end.
struct TStructureAttendue {
  // Tag in the list of descriptors; the results of the loop are kept under it.
  const char* tag;
  // Name of the SQL table, which can differ from the tag: ELEVE becomes KAL_ETUDIANT and RSP
  // becomes KAL_RESPONSABLE.
  std::string table;
  std::string colonnes;  // NAME:declaration, in order
  std::string cles;      // PK, then each FK with its target
  std::string index;     // name(columns)! for unique
};

// Turns a structure into three texts that can be compared at once: the columns are returned, the
// keys and indexes go to the two references. An order change in a declaration shows as a
// difference, since the lists are walked as they were declared.
std::string Decrire(const TStructureTable& s, std::string& cles, std::string& index) {
  std::string colonnes;
  // Each column ends with a semicolon, the last one too, so the number of semicolons is the number
  // of columns; two checks further down count on it.
  for (auto& c : s.FChamps) colonnes += c->FNom + ":" + c->GetDeclaration() + ";";
  // A structure without primary key gives a dash, which cannot be taken for a name. This
  // assignment also drops any earlier content, so the loop below may append.
  cles = s.FContraintePK ? s.FContraintePK->FNom : std::string("-");
  // The space comes first and so separates the keys without one at the end. The name of the target
  // is read through the pointer, which must be set and still valid: a foreign key thus needs its
  // target declared before it.
  for (auto& fk : s.FContraintesFK) cles += " " + fk->FNom + ">" + fk->FTableFK->FNomTable;
  // The index text is built by appending alone, hence cleared first, unlike the keys, which start
  // with an assignment.
  index.clear();
  for (auto& i : s.FIndex) {
    // An index on two columns reads as IX_KAL_TRAJETSITE(IDENTSITEA,IDENTSITEB,)! with a comma
    // after each column and a space at the end. The exclamation mark stands for unique;
    // IX_KAL_PERSONNEL has none, so two people may share their names.
    index += i->FNom + "(";
    for (auto* c : i->FChamps) index += c->FNom + ",";
    index += i->FUnique ? ")! " : ") ";
  }
  return colonnes;
}

}  // namespace

// Declares the structure of each table in the order of the list, keeps three texts per tag, then
// compares them with the expected ones. The declarations look up their foreign key targets in a
// map that grows during the loop, so a result depends on the tables declared before.
TEST(TablesKC, SqlStructures) {
  TBaseTablesKC b({}, false);
  // Current format: the former tables get no object here and are passed over in the loop.
  b.InstancierTout();
  // The targets of the foreign keys, by Xi class.
  std::map<std::string, TStructureTable*> structures;
  // Hand-made targets for tables that are referred to before their own turn comes. They are locals
  // of the test, so the pointers put in the map stay valid to its end.
  TStructureTable copies, matieres, ponderations, sites, ressources, entetes, signatures;
  // Named differently from the real KAL_COPIEUTILISATEUR, which makes the replacement visible.
  // CALENDRIER and COURS come earlier in the list and point to KAL_COPIE; PERSONNEL comes after
  // the real table and points to KAL_COPIEUTILISATEUR.
  copies.FNomTable = "KAL_COPIE";
  // Carries the same name as the real table, so the expected key reads the same before and after
  // the real structure takes its place.
  matieres.FNomTable = "KAL_MATIERE";
  ponderations.FNomTable = "KAL_PONDERATION";
  sites.FNomTable = "KAL_SITE";
  ressources.FNomTable = "KAL_RESSOURCE";
  entetes.FNomTable = "KAL_ENTETE";
  signatures.FNomTable = "KAL_SIGNATURE";
  // A target needs the column the foreign keys refer to; IDENT is the one, and the other columns
  // do not matter here.
  for (TStructureTable* t : {&copies, &matieres, &ponderations, &sites, &ressources, &entetes, &signatures})
    t->AjouterNouveauChamp<TStructureChampCardinal>("IDENT");
  // The key is the name of the Xi class, the same text that GetNomClasseXi gives. When the loop
  // reaches the real table it overwrites the entry under this key.
  structures["TXiCopieUtilisateur"] = &copies;
  structures["TXiMatiere"] = &matieres;
  structures["TXiPonderation"] = &ponderations;
  structures["TXiSite"] = &sites;
  structures["TXiRessource"] = &ressources;
  structures["TXiEntete"] = &entetes;
  structures["TXiSignature"] = &signatures;
  // The marking tables the per-period settings point to.
  TStructureTable cibleServices, ciblePeriodes, cibleModules;
  // These three complete the targets needed for declarations whose table comes before the marking
  // tables in the list.
  cibleServices.FNomTable = "KAL_SERVICENOTATION";
  ciblePeriodes.FNomTable = "KAL_PERIODENOTATION";
  cibleModules.FNomTable = "KAL_MODULENOTATION";
  for (TStructureTable* t : {&cibleServices, &ciblePeriodes, &cibleModules})
    t->AjouterNouveauChamp<TStructureChampCardinal>("IDENT");
  structures["TXiServiceNotation"] = &cibleServices;
  structures["TXiPeriodeNotation"] = &ciblePeriodes;
  structures["TXiModuleNotation"] = &cibleModules;
  // Owns the structures of the loop. The map and the foreign keys hold plain pointers to them, so
  // they must live until the last comparison; freeing one after its turn would leave later keys
  // pointing to nothing.
  std::vector<std::unique_ptr<TStructureTable>> faites;

  // CALENDRIER uses a hand-made target for its owner, while PERIODE points to the structure of
  // CALENDRIER declared just before in the loop.
  const TStructureAttendue attendues[] = {
      {"CALENDRIER", "KAL_CALENDRIER",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (30);PARDEFAUT:VARCHAR (3);IDENTPROPRIO:INTEGER;",
       "PK_KAL_CALENDRIER FK_CALENDRIERCOPIEUTILISATEUR>KAL_COPIE", "IX_KAL_CALENDRIER(LIBELLE,)! "},
      {"PERIODE", "KAL_PERIODE",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (14);IDENTCALENDRIER:INTEGER;DOMAINE:VARCHAR (160);ORDRE:INTEGER NOT "
       "NULL;COULEUR:INTEGER;",
       "PK_KAL_PERIODE FK_PERIODECALENDRIER>KAL_CALENDRIER",
       "IX_KAL_PERIODELIBELLE(IDENTCALENDRIER,LIBELLE,)! IX_KAL_PERIODEORDRE(IDENTCALENDRIER,ORDRE,)! "},
  };
  (void)attendues;
  // Each table in the order of the list, so that a foreign key finds its
  // target; the whole declaration compared for the tables above, the names
  // and keys for the others.
  std::map<std::string, std::string> declarations, cles, index, tables;
  // Each turn has three parts: tables without structure are checked and left, the others are
  // declared and described, and the structure is then offered as a target to those that follow.
  for (const TEntreeTableKC& e : DescripteursTablesKC()) {
    TNetXi* t = b.Tables[e.Tag];
    // Tables without an object in the current format have nothing to declare.
    if (!t) continue;
    auto s = std::make_unique<TStructureTable>();
    // Stays false if no branch of the chain below recognises the class, and the assertion after it
    // then fails.
    bool declaree = false;
    // Tables that have a descriptor but no SQL counterpart. If one of them gains a structure, it
    // has to leave this set and get its expected texts below, otherwise the next check fails.
    static const std::set<std::string> sansStructure = {
        "AUTHENTIFIANT", "RELATIONCOORDINATEURPROMOTION", "RESSOURCEHISTORIQUE", "RELATIONSERVICENOTATIONGENRENOTATION",
        "RELATIONELEVERESSOURCEPERIODENOTATION", "ORAL", "RELATIONORALELEVE", "CALENDRIERNOTATIONHISTORIQUE",
        "PERIODENOTATIONHISTORIQUE", "SERVICENOTATIONHISTORIQUE", "MODULENOTATIONHISTORIQUE", "MOYENNEHISTORIQUE",
        "RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION", "RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION",
        "RELATIONHISTORIQUERESSOURCEPERIODENOTATION", "RELATIONHISTORIQUESERVICENOTATIONMODULENOTATION",
        "PANNEAULUMINEUX", "INFOAFFICHEEPANNEAULUMINEUX", "PANNEAULUMINEUXRESSOURCE",
        "ELEVEHISTORIQUE", "RELATIONHISTORIQUERESSOURCEELEVE", "URL", "RELATIONURLPROGRAMMECONTENU"};
    if (sansStructure.contains(e.Tag)) {
      // The declaration must answer false and not merely leave the structure empty. The
      // static_cast relies on the classes of this set deriving from TNetXiKC; a tag whose class
      // does not must not be added to it.
      EXPECT_FALSE(static_cast<TNetXiKC*>(t)->DeclarerStructureSQL(structures, *s)) << e.Tag;
      continue;  // no SQL structure
    }
    // The shared import tables have no SQL structure at all.
    if (e.Tag == std::string("RAPPORTDIMPORT") || e.Tag == std::string("SOURCEIMPORTAUTO")) {
      // These two do not derive from TNetXiKC, which is why they cannot go in the set above, where
      // the cast assumes it.
      EXPECT_EQ(dynamic_cast<TNetXiKC*>(t), nullptr) << e.Tag;
      continue;
    }
    // The object is known as TNetXi, so its class is tried until one with a DeclarerStructureSQL
    // is found. TNetXiKC covers the usual descriptors in one branch; the others named below have a
    // declaration of their own. A new class of that second kind needs its own branch here.
    if (auto* kc = dynamic_cast<TNetXiKC*>(t))
      declaree = kc->DeclarerStructureSQL(structures, *s);
    else if (auto* cp = dynamic_cast<TNetFichierExterneCP*>(t))
      declaree = cp->DeclarerStructureSQL(structures, *s);
    else if (auto* entete = dynamic_cast<TNetEntete*>(t))
      declaree = entete->DeclarerStructureSQL(structures, *s);
    else if (auto* signature = dynamic_cast<TNetSignature*>(t))
      declaree = signature->DeclarerStructureSQL(structures, *s);
    else if (auto* parvanel = dynamic_cast<TNetParvanel*>(t))
      declaree = parvanel->DeclarerStructureSQL(structures, *s);
    else if (auto* lt = dynamic_cast<TNetLettreType*>(t))
      declaree = lt->DeclarerStructureSQL(structures, *s);
    else if (auto* le = dynamic_cast<TNetLettreEnvoyee*>(t))
      declaree = le->DeclarerStructureSQL(structures, *s);
    else if (auto* mt = dynamic_cast<TNetMailType*>(t))
      declaree = mt->DeclarerStructureSQL(structures, *s);
    else if (auto* st = dynamic_cast<TNetSMSType*>(t))
      declaree = st->DeclarerStructureSQL(structures, *s);
    else if (auto* se = dynamic_cast<TNetSMSEnvoye*>(t))
      declaree = se->DeclarerStructureSQL(structures, *s);
    // Stops the test with the tag: without the structure, the tables that point to this one would
    // lack a target and fail for a reason that is harder to read.
    ASSERT_TRUE(declaree) << e.Tag;
    // The brackets create the two texts under the tag and Decrire fills them through the
    // references, so the three maps receive their entries together.
    declarations[e.Tag] = Decrire(*s, cles[e.Tag], index[e.Tag]);
    tables[e.Tag] = s->FNomTable;
    // From here on the tables that follow point to this real structure; an entry made by hand
    // under the same class is replaced. It has to come after the declaration was accepted.
    structures[t->GetNomClasseXi()] = s.get();
    // Moving the owner does not move the structure, so the pointer stored in the line before stays
    // valid.
    faites.push_back(std::move(s));
  }
  // The table name is not compared for these two; the longer lists below do it.
  for (const TStructureAttendue& a : attendues) {
    EXPECT_EQ(declarations[a.tag], a.colonnes) << a.tag;
    EXPECT_EQ(cles[a.tag], a.cles) << a.tag;
    EXPECT_EQ(index[a.tag], a.index) << a.tag;
  }
  // Keys alone, the primary one first. The targets show the order of the list: COURS points to the
  // real KAL_TYPOLOGIECOURS but to the hand-made KAL_COPIE. Letter case is kept as declared, as in
  // KAL_CoutHoraire and KAL_CopieGroupeUtilisateur, and a change of case counts as a difference.
  const std::map<std::string, std::string> clesAttendues = {
      {"JOURFERIE", "PK_KAL_JOURFERIE"},
      {"COUTHORAIRE", "PK_KAL_COUTHORAIRE"},
      {"REGROUPEMENTCOURS", "PK_KAL_REGROUPEMENTCOURS"},
      {"TYPOLOGIECOURS", "PK_KAL_TYPOLOGIECOURS"},
      {"COURS",
       "PK_KAL_COURS FK_COURSMATIERE>KAL_MATIERE FK_COURSPONDERATIONAVANTAPPORT>KAL_PONDERATION "
       "FK_COURSPONDERATIONAPRESAPPORT>KAL_PONDERATION FK_COURSPONDERATIONT2>KAL_PONDERATION "
       "FK_COURSTYPOLOGIE>KAL_TYPOLOGIECOURS FK_COURSREGROUPEMENT>KAL_REGROUPEMENTCOURS FK_COURSSITE>KAL_SITE "
       "FK_COURSPROPRIETAIRE>KAL_COPIE"},
      {"RELATIONCOURS", "PK_KAL_REL_COURS FK_REL_COURSRESSOURCE>KAL_RESSOURCE FK_REL_COURSCOURS>KAL_COURS"},
      {"RELATIONPARENTECOURS",
       "PK_KAL_REL_PARENTECOURS FK_RELPARENTECOURSCOURSPERE>KAL_COURS FK_RELPARENTECOURSCOURSFILS>KAL_COURS"},
      {"CIVILITE", "PK_KAL_CIVILITE"},
      {"PAYS", "PK_KAL_PAYS"},
      {"PROVINCE", "PK_KAL_PROVINCE"},
      {"LPA", "PK_KAL_LIENPARENTE"},
      {"PON", "PK_KAL_PROFESSION"},
      {"SIT", "PK_KAL_SITUATION"},
      {"FICHIEREXTERNE", "PK_KAL_FICHIEREXTERNE"},
      {"CopieGroupeUtilisateur", "PK_KAL_CopieGroupeUtilisateur"},
      {"COPIEUTILISATEUR", "PK_KAL_COPIEUTILISATEUR"},
      {"PARVANEL", "PK_KAL_PARVANEL"},
      {"SITE", "PK_KAL_SITE"},
      {"TRAJETSITE", "PK_KAL_TRAJETSITE FK_TRAJETSITESITEA>KAL_SITE FK_TRAJETSITESITEB>KAL_SITE"},
      {"LIEU", "PK_KAL_LIEU FK_LIEUPAYS>KAL_PAYS"},
      {"GENREETABLISSEMENT", "PK_KAL_GENREETABLISSEMENT"},
      {"ETABLISSEMENT", "PK_KAL_ETABLISSEMENT FK_ETABLISSEMENTGENREETABL>KAL_GENREETABLISSEMENT"},
      {"PERSONNEL", "PK_KAL_PERSONNEL FK_PERSONNELCIV>KAL_CIVILITE FK_PERSONNELCUTIL>KAL_COPIEUTILISATEUR"},
      {"QUOTITEPROF", "PK_KAL_QUOTITESPROFESSEUR FK_QUOTITESPROFESSEURRESS>KAL_RESSOURCE"},
      {"STATUTPROFESSEUR", "PK_KAL_STATUTPROFESSEUR"},
      {"RELPROFDIPLOME",
       "PK_KAL_REL_PROFESSEURDIPL FK_REL_PROFESSEURDIPLPROF>KAL_RESSOURCE FK_REL_PROFESSEURDIPLEDIPL>KAL_RESSOURCE"},
      {"RELATIONCOUTPROFESSEUR",
       "PK_KAL_REL_COUTPROFESSEUR FK_REL_CoutProfProfesseur>KAL_RESSOURCE FK_REL_COUTProfPromotion>KAL_RESSOURCE "
       "FK_REL_COUTProfCOUTHORAIRE>KAL_CoutHoraire"},
      {"AUTORISATIONPROFESSEUR", "PK_KAL_AUTORISATIONPROFESSEUR"},
      {"RELATIONLOGISTICIENSALLE",
       "PK_KAL_APPARITEURSALLE FK_REL_APPARITEURSALLEAPP>KAL_PERSONNEL FK_REL_APPARITEURSALLESALLE>KAL_RESSOURCE"},
  };
  // A tag without a result gives an empty text here, which differs from each expected one, as they
  // all start with a primary key.
  for (const auto& [tag, attendu] : clesAttendues) EXPECT_EQ(cles[tag], attendu) << tag;
  EXPECT_EQ(declarations["COUTHORAIRE"], "IDENT:INTEGER NOT NULL;VALEUR:DOUBLE PRECISION;");
  // IDENT is declared without NOT NULL in this table, unlike the identifiers of its neighbours;
  // the text records that as it is.
  EXPECT_EQ(declarations["PROVINCE"], "IDENT:INTEGER;NOM:VARCHAR (80);");
  EXPECT_EQ(declarations["PAYS"],
            "IDENT:INTEGER NOT NULL;CODE:VARCHAR (3) NOT NULL;NOM:VARCHAR (30) NOT NULL;NATIONALITE:VARCHAR (30) NOT "
            "NULL;");
  // Two separate unique indexes: neither the name nor the nationality may occur twice, which is
  // stricter than one index on the pair.
  EXPECT_EQ(index["PAYS"], "IX_KAL_PAYS_NOM(NOM,)! IX_KAL_PAYS_NATIONALITE(NATIONALITE,)! ");
  // Unique on the pair: the same relative path may occur again under another genre.
  EXPECT_EQ(index["FICHIEREXTERNE"], "IX_KAL_FICHIEREXTERNE(GENRE,CHEMINRELATIF,)! ");
  // Unique on the child alone, so a course can have one parent at most, while a parent may have
  // several children.
  EXPECT_EQ(index["RELATIONPARENTECOURS"], "IX_KAL_REL_PARENTECOURS(IDENTCOURSFILS,)! ");
  // Two holidays cannot start on the same day in the SQL table.
  EXPECT_EQ(index["JOURFERIE"], "IX_KAL_JOURFERIE_DATEDEBUT(DATEDEBUT,)! ");
  // An empty text means that the structure declares no index; the lookups of courses have the
  // primary key alone.
  EXPECT_EQ(index["COURS"], "");
  EXPECT_EQ(declarations["FICHIEREXTERNE"],
            "IDENT:INTEGER NOT NULL;GENRE:INTEGER NOT NULL;CHEMINRELATIF:VARCHAR (255) NOT NULL;TAILLE:INTEGER;"
            "CHECKSUM:VARCHAR (65);");
  // An empty text is an expectation too: the table must declare no index. COPIEUTILISATEUR has an
  // index that is not unique on NOM, whereas CopieGroupeUtilisateur has a unique one, so two users
  // may share a name but not two groups.
  const std::map<std::string, std::string> indexAttendus = {
      {"COPIEUTILISATEUR", "IX_KAL_COPIEUTILISATEUR(NOM,) "},
      {"CopieGroupeUtilisateur", "IX_KAL_CopieGroupeUtilisateur(NOM,)! "},
      {"PARVANEL", ""},
      {"SITE", "IX_KAL_SITE(NOM,)! "},
      {"TRAJETSITE", "IX_KAL_TRAJETSITE(IDENTSITEA,IDENTSITEB,)! "},
      {"LIEU", "IX_KAL_LIEU(LIBELLE,)! "},
      {"GENREETABLISSEMENT", "IX_KAL_LIBELLE(LIBELLE,)! "},
      {"ETABLISSEMENT", "IX_KAL_NUMERORNE(NUMERORNE,)! "},
      {"PERSONNEL", "IX_KAL_PERSONNEL(NOM,PRENOMS,) "},
      {"QUOTITEPROF", "IX_KAL_QUOTITESPROFESSEUR(IDENTPROFESSEUR,)! "},
      {"STATUTPROFESSEUR", "IX_KAL_STATUTPROFESSEUR(NOM,)! "},
      {"RELPROFDIPLOME", "IX_KAL_REL_PROFESSEURDIPL(IDENTNUMEROPROFESSEUR,IDENTNUMERODIPLOME,)! "},
      {"RELATIONCOUTPROFESSEUR", ""},
      {"AUTORISATIONPROFESSEUR", ""},
      {"RELATIONLOGISTICIENSALLE", ""},
  };
  // Compared apart from the columns, so a failure tells which half of the declaration changed.
  for (const auto& [tag, attendu] : indexAttendus) EXPECT_EQ(index[tag], attendu) << tag;
  // Columns in declared order, with their types and lengths. Yes or no fields appear as VARCHAR
  // (3), as PARDEFAUT in SITE, and references as INTEGER, with NOT NULL where the row makes no
  // sense without them: both sites of TRAJETSITE, for example.
  const std::map<std::string, std::string> declarationsAttendues = {
      {"COPIEUTILISATEUR",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (80);PRENOM:VARCHAR (80);IDENTCOPIEGROUPEUTILISATEUR:INTEGER;"},
      {"CopieGroupeUtilisateur", "IDENT:INTEGER NOT NULL;NOM:VARCHAR (80);"},
      {"PARVANEL",
       "IDENT:INTEGER NOT NULL;EMAIL:VARCHAR (255);MOTDEPASSE:VARCHAR (255);GUID:VARCHAR (255);ETAT:INTEGER;"
       "DETAILS:VARCHAR (255);"},
      {"SITE", "IDENT:INTEGER NOT NULL;NOM:VARCHAR (30) NOT NULL;COULEUR:INTEGER;PARDEFAUT:VARCHAR (3);"},
      {"TRAJETSITE",
       "IDENT:INTEGER NOT NULL;IDENTSITEA:INTEGER NOT NULL;IDENTSITEB:INTEGER NOT NULL;DUREETRAJET:INTEGER;"},
      {"LIEU", "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (30) NOT NULL;IDENTPAYS:INTEGER;"},
      {"GENREETABLISSEMENT", "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (25);"},
      {"ETABLISSEMENT",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (255);RANGETABLISSEMENT:VARCHAR (50);ADRESSE:VARCHAR (255);"
       "IDENTGENREETABLISSEMENT:INTEGER;NUMERORNE:VARCHAR (8);CP:VARCHAR (8);VILLE:VARCHAR (30);"
       "TELSECRETARIAT:VARCHAR (20);FAX:VARCHAR (20);SENSIBLE:VARCHAR (3);ORIGINECONSTRUCTION:VARCHAR (50);"
       "CHEMINEXPORTATIONCARNELIS:VARCHAR (255);NUMEROHEBERGEMENT:VARCHAR (255);"},
      {"PERSONNEL",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (30);PRENOMS:VARCHAR (30);IDENTCIVILITE:INTEGER;IDENTCUTILISATEUR:INTEGER;"
       "GENRE:VARCHAR (50);ESPACEPNET:VARCHAR (50);MAIL:VARCHAR (60);TELFIXE:VARCHAR (20);"
       "TELPORTINDICATIF:VARCHAR (20);TELPORTNUMERO:VARCHAR (20);"},
      {"STATUTPROFESSEUR",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (30) NOT NULL;QUOTITE:INTEGER;T1:INTEGER;T2FORFAIT:INTEGER;T3:INTEGER;"
       "DEFAUT:VARCHAR (3);QUOTITEHEBDOMADAIRE:INTEGER;MAXT1PARSEMAINE:INTEGER;MAXT1PARCYCLE:INTEGER;"
       "DOMAINEAPPLICATION:VARCHAR (160);"},
      {"RELPROFDIPLOME",
       "IDENT:INTEGER NOT NULL;IDENTNUMEROPROFESSEUR:INTEGER NOT NULL;IDENTNUMERODIPLOME:INTEGER NOT NULL;"},
      {"RELATIONCOUTPROFESSEUR",
       "IDENT:INTEGER NOT NULL;IDENTPROFESSEUR:INTEGER NOT NULL;IDENTPROMOTION:INTEGER;IDENTCOUT:INTEGER NOT NULL;"},
      {"AUTORISATIONPROFESSEUR",
       "IDENT:INTEGER NOT NULL;ORIGINECREATION:VARCHAR (255);LIBELLE:VARCHAR (50) NOT NULL;"
       "AUTORISATIONS:VARCHAR (255);"},
      {"RELATIONLOGISTICIENSALLE", "IDENT:INTEGER NOT NULL;IDENTAPPARITEUR:INTEGER;IDENTSALLE:INTEGER;"},
  };
  // A width, a NOT NULL or the place of a column is enough to fail; the printed tag tells the
  // table and the two texts show the column.
  for (const auto& [tag, attendu] : declarationsAttendues) EXPECT_EQ(declarations[tag], attendu) << tag;
  // The templates, the resources and their links, whole.
  const TStructureAttendue autourDesRessources[] = {
      {"MAQUETTEBULLETIN", "KAL_MAQUETTEBULLETIN",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (255) NOT NULL;ESTPARDEFAUT:VARCHAR (3);TITRE:VARCHAR "
       "(255);OPTIONENTETEETAB:INTEGER;NOMENTETE:VARCHAR (255);IDENTENTETE:INTEGER;"
       "OptionsEleve:INTEGER;OptionsDestinataire:INTEGER;OptionsMentionParticuliere:INTEGER;"
       "LIBELLEMENTION:VARCHAR (255);LIBELLEAPPRECIATION:VARCHAR (255);OptionsServiceEtMoyenne:INTEGER;"
       "LIBELLECorrection:VARCHAR (255);LIBELLEMoyenneCorrigee:VARCHAR (255);"
       "OptionsQuelsServices:INTEGER;OptionsQuelsSousServices:INTEGER;OptionsZizAzovarez:INTEGER;"
       "OptionsAppreciation:INTEGER;AVECSIGNATAIRE:VARCHAR (3);NOMSIGNATAIRE:VARCHAR (255);"
       "IDENTSIGNATURE:INTEGER;",
       "PK_KAL_MAQUETTEBULLETIN FK_MBULLETINENTETE>KAL_ENTETE FK_MBULLETINSIGNATURE>KAL_SIGNATURE",
       "IX_KAL_MAQUETTEBULLETIN(LIBELLE,)! "},
      {"MAQUETTERELEVE", "KAL_MAQUETTERELEVE",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (255) NOT NULL;ESTPARDEFAUT:VARCHAR (3);TITRE:VARCHAR "
       "(255);OPTIONENTETEETAB:INTEGER;NOMENTETE:VARCHAR (255);IDENTENTETE:INTEGER;"
       "OptionsEleve:INTEGER;OptionsDestinataire:INTEGER;OptionsMentionParticuliere:INTEGER;"
       "LIBELLEMENTION:VARCHAR (255);OptionsAffichageDevoirs:INTEGER;OptionsQuelsServices:INTEGER;"
       "OptionsQuelsSousServices:INTEGER;OptionsZizAzovarez:INTEGER;AVECSIGNATAIRE:VARCHAR (3);"
       "NOMSIGNATAIRE:VARCHAR (255);IDENTSIGNATURE:INTEGER;",
       "PK_KAL_MAQUETTERELEVE FK_MRELEVEENTETE>KAL_ENTETE FK_MRELEVESIGNATURE>KAL_SIGNATURE",
       "IX_KAL_MAQUETTERELEVE(LIBELLE,)! "},
      {"RESSOURCE", "KAL_RESSOURCE",
       "IDENT:INTEGER NOT NULL;IDENTIFIANTCONNEXION:VARCHAR (80);IDENTIFIANT:VARCHAR (80);"
       "IDENTIFIANTCAS:VARCHAR (80);NOM:VARCHAR (50);LIBELLELONG:VARCHAR (73);CODE:VARCHAR (16);"
       "EFFECTIFSAISI:INTEGER;ESTPUBLIE:VARCHAR (3);MAXHEURESJOUR:INTEGER;MAXHEURESHEBDO:INTEGER;"
       "DOMAINEMODIFIE:VARCHAR (160);IDENTPROPRIETAIRE:INTEGER;GENRE:VARCHAR (50);"
       "QUOTITESERVICE:INTEGER;QUOTITET1:INTEGER;QUOTITET1MAXHEBDO:INTEGER;QUOTITET1MAXCYCLE:INTEGER;"
       "QUOTITET2:INTEGER;QUOTITET3:INTEGER;NOMBREMOISDETRAVAIL:INTEGER;QUOTITEMENSUELLE:INTEGER;"
       "MODECALCULHS:VARCHAR (50);IDENTCIVILITE:INTEGER;IDENTSTATUT:INTEGER;PRENOM:VARCHAR (30);"
       "EMAIL:VARCHAR (100);NOMJF:VARCHAR (50);ADRESSE1:VARCHAR (60);ADRESSE2:VARCHAR (60);"
       "ADRESSE3:VARCHAR (60);ADRESSE4:VARCHAR (60);CODEPOSTAL:VARCHAR (8);IDENTLIEU:INTEGER;"
       "IDENTPAYS:INTEGER;IDENTPROVINCE:INTEGER;TELEPHONEFIXE:VARCHAR (20);"
       "TELEPHONEPORTABLEINDICATIF:VARCHAR (20);TELEPHONEPORTABLENUMERO:VARCHAR (20);"
       "TELEPHONEBUREAU:VARCHAR (20);INFONAISSANCEDATE:DATETIME;IDENTNAISSLIEU:INTEGER;"
       "IDENTCALENDRIER:INTEGER;LIENSSELONELEVES:VARCHAR (3);NOMBRESALLES:INTEGER;PROTECTION:VARCHAR "
       "(50);IDENTSITE:INTEGER;JOURSPARANMAXIMUM:INTEGER;JOURSPARSEMAINEMAXIMUM:INTEGER;"
       "DEMIJOURSPARSEMAINEMAXIMUM:INTEGER;AVECRECEPTIONSMS:VARCHAR (3);AVECRECEPTIONEMAIL:VARCHAR (3);"
       "ACCESSIBLEALARESERVATION:VARCHAR (3);COULEUR:INTEGER;IDENTCOUTHORAIRE:INTEGER;"
       "PERIODEVESPRADEPORTESALLE:VARCHAR (50);MEMO:VARCHAR (255);CODEFISCAL:VARCHAR (16);"
       "IDENTMAQRELEVE:INTEGER;IDENTMAQBULLETIN:INTEGER;IDENTPHOTO:INTEGER;IDENTAUTORISATION:INTEGER;"
       "ECTSATTRIBUTIONMODULE:VARCHAR (3);ECTSAVECRATTRAPAGE:VARCHAR (3);"
       "ECTSNOTESEUILRATTRAPAGE:DOUBLE PRECISION;",
       "PK_KAL_RESSOURCE FK_RESSOURCECIVILITE>KAL_CIVILITE FK_RESSOURCESTATUT>KAL_STATUTPROFESSEUR "
       "FK_RESSOURCELIEU>KAL_LIEU FK_RESSOURCEPAYS>KAL_PAYS FK_RESSOURCEPROVINCE>KAL_PROVINCE "
       "FK_RESSOURCELIEUNAISS>KAL_LIEU FK_RESSOURCECALENDRIER>KAL_CALENDRIER FK_RESSOURCESITE>KAL_SITE "
       "FK_RESSOURCEPROPRIETAIRE>KAL_COPIEUTILISATEUR FK_RESSOURCECOUTHORAIRE>KAL_CoutHoraire "
       "FK_RESSOURCEMAQBULLETIN>KAL_MAQUETTEBULLETIN FK_RESSOURCEMAQRELEVE>KAL_MAQUETTERELEVE "
       "FK_RESSOURCEPHOTO>KAL_FICHIEREXTERNE FK_RESSOURCEAUTORISATION>KAL_AUTORISATIONPROFESSEUR",
       "IX_KAL_RESSOURCE(GENRE,NOM,PRENOM,CODE,) "},
      {"RELATIONRESSOURCES", "KAL_REL_RESSOURCES",
       "IDENT:INTEGER NOT NULL;IDENTRESSOURCE1:INTEGER NOT NULL;IDENTRESSOURCE2:INTEGER NOT NULL;",
       "PK_KAL_REL_RESSOURCES FK_REL_RESSOURCESRESS1>KAL_RESSOURCE FK_REL_RESSOURCESRESS2>KAL_RESSOURCE",
       "IX_KAL_REL_RESSOURCES(IDENTRESSOURCE1,IDENTRESSOURCE2,)! "},
      {"LIENSPARTIE", "KAL_LIENSPARTIE",
       "IDENT:INTEGER NOT NULL;IDENTRESSOURCE1:INTEGER NOT NULL;IDENTRESSOURCE2:INTEGER NOT NULL;",
       "PK_KAL_LIENSPARTIE FK_LIENSPARTIERESSOURCE1>KAL_RESSOURCE "
       "FK_LIENSPARTIERESSOURCE2>KAL_RESSOURCE",
       "IX_KAL_LIENSPARTIE(IDENTRESSOURCE1,IDENTRESSOURCE2,)! "},
      {"PARTITION", "KAL_PARTITION",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (30);IDENTCLASSE:INTEGER NOT NULL;COULEURPARTIES:INTEGER;",
       "PK_KAL_PARTITION FK_PARTITIONRESSOURCE>KAL_RESSOURCE",
       "IX_KAL_PARTITION(NOM,IDENTCLASSE,)! "},
      {"RELATIONRESSOURCEPARTITION", "KAL_REL_RESSOURCEPARTITION",
       "IDENT:INTEGER NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;IDENTPARTITION:INTEGER NOT NULL;",
       "PK_KAL_REL_RESSPARTITION FK_REL_RESSPARTITIONRESS>KAL_RESSOURCE "
       "FK_REL_RESSPARTITIONPART>KAL_PARTITION",
       "IX_KAL_REL_RESSPARTITION(IDENTRESSOURCE,IDENTPARTITION,)! "},
      {"RELATIONRESSOURCEMATIERE", "KAL_REL_RESSOURCEMATIERE",
       "IDENT:INTEGER NOT NULL;GENRERESSOURCE:VARCHAR (50) NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;"
       "IDENTMATIERE:INTEGER NOT NULL;IDENTMATIEREPERSO:INTEGER;",
       "PK_KAL_REL_RESSMATIERE FK_REL_RESSMATIERERESS>KAL_RESSOURCE "
       "FK_REL_RESSMATIEREMATIERE>KAL_MATIERE FK_REL_RESSMATIEREMATPERS>KAL_MATIERE",
       "IX_KAL_REL_RESSMATIERE(GENRERESSOURCE,IDENTRESSOURCE,IDENTMATIERE,)! "},
      {"MATIERE", "KAL_MATIERE",
       "IDENT:INTEGER NOT NULL;CODEMATIERE:VARCHAR (16);IDENTIFIANT:VARCHAR (80);LIBELLE:VARCHAR (255);"
       "NOMCOMPLET:VARCHAR (255);COULEURMATIERE:INTEGER;COEFFCCCA:INTEGER;MAXHEURESJOUR:INTEGER;"
       "MAXHEURESHEBDO:INTEGER;ESTPUBLIE:VARCHAR (3);NONIMPRIMABLE:VARCHAR (3);IDENTPROPRIETAIRE:INTEGER;",
       "PK_KAL_MATIERE FK_MATIEREPROPRIO>KAL_COPIEUTILISATEUR", "IX_KAL_MATIERE(LIBELLE,CODEMATIERE,)! "},
      {"RELATIONMATIERE", "KAL_REL_MATIERES",
       "IDENT:INTEGER NOT NULL;IDENTMATIERE1:INTEGER NOT NULL;IDENTMATIERE2:INTEGER NOT NULL;",
       "PK_KAL_REL_MATIERES FK_REL_MATIERESMATIERE1>KAL_MATIERE FK_REL_MATIERESMATIERE2>KAL_MATIERE",
       "IX_KAL_REL_MATIERES(IDENTMATIERE1,IDENTMATIERE2,)! "},
      {"MODULE", "KAL_MODULE",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (255) NOT NULL;CODE:VARCHAR (20);IDENTPROPRIETAIRE:INTEGER;",
       "PK_KAL_MODULE FK_MODULEPROPRIO>KAL_COPIEUTILISATEUR", "IX_KAL_MODULE(LIBELLE,CODE,)! "},
      {"CALENDRIERNOTATION", "KAL_CALENDRIERNOTATION",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (30);IDENTPROPRIETAIRE:INTEGER;",
       "PK_KAL_CALENDRIERNOT FK_CALNOTCOPIEUTILISATEUR>KAL_COPIEUTILISATEUR", "IX_KAL_CALENDRIERNOT(LIBELLE,)! "},
      {"PERIODENOTATION", "KAL_PERIODENOTATION",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (32);IDENTCALENDRIERNOTATION:INTEGER;DATEDEBUT:DATETIME;"
       "DATEFIN:DATETIME;IDENTPROPRIETAIRE:INTEGER;COULEUR:INTEGER;ABREV:VARCHAR (5);",
       "PK_KAL_PERIODENOTATION FK_PERIODECALENDRIERNOTATION>KAL_CALENDRIERNOTATION "
       "FK_PERIODENOTCOPIEUTILISATEUR>KAL_COPIEUTILISATEUR",
       "IX_KAL_PERIODENOTATIONLIBELLE(LIBELLE,)! "},
      {"GENRENOTATION", "KAL_GENRENOTATION",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (80) NOT NULL;ABREVIATION:VARCHAR (30);COULEUR:INTEGER;",
       "PK_KAL_GENRENOTATION", "IX_KAL_GENRENOTATIONLIB(LIBELLE,)! "},
      {"DECISION", "KAL_DECISION", "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (80) NOT NULL;", "PK_KAL_DECISION", ""},
      {"PONDERATION", "KAL_PONDERATION",
       "IDENT:INTEGER NOT NULL;NUMERATEUR:INTEGER NOT NULL;DENOMINATEUR:INTEGER NOT NULL;", "PK_KAL_PONDERATION",
       "IX_KAL_PONDERATION(DENOMINATEUR,NUMERATEUR,)! "},
  };
  // Columns, keys, indexes and table name, each compared on its own so that one difference does
  // not hide another. Their owners point to the real KAL_COPIEUTILISATEUR, as these tables come
  // after it in the list.
  for (const TStructureAttendue& a : autourDesRessources) {
    EXPECT_EQ(declarations[a.tag], a.colonnes) << a.tag;
    EXPECT_EQ(cles[a.tag], a.cles) << a.tag;
    EXPECT_EQ(index[a.tag], a.index) << a.tag;
    EXPECT_EQ(tables[a.tag], a.table) << a.tag;
  }
  // The per-period settings of services, modules and resources, whole.
  const TStructureAttendue parPeriode[] = {
      {"RELATIONPERIODENOTATIONSERVICENOTATION", "KAL_REL_PERIODENOTATIONSERVICENOTATION",
       "IDENT:INTEGER NOT NULL;IDENTSERVICENOTATION:INTEGER NOT NULL;IDENTPERIODENOTATION:INTEGER;"
       "PERIODEACTIVE:VARCHAR (3);MOYENNESOUSMATIERE:VARCHAR (3);AVECBONUS:VARCHAR (3);"
       "COEFFSERVICE:DOUBLE PRECISION;COEFFNOTEBASSE:DOUBLE PRECISION;COEFFNOTEHAUTE:DOUBLE PRECISION;"
       "ARRONDI:VARCHAR (50);ARRONDIMOYCLASSE:VARCHAR (50);",
       "PK_KAL_REL_PERIODESERVICENOTE FK_REL_PERIODESERVICESERVICE>KAL_SERVICENOTATION "
       "FK_REL_PERIODESERVICEPERIODE>KAL_PERIODENOTATION",
       ""},
      {"RELATIONPERIODENOTATIONMODULENOTATION", "KAL_REL_PERIODENOTATIONMODULENOTATION",
       "IDENT:INTEGER NOT NULL;IDENTMODULENOTATION:INTEGER NOT NULL;IDENTPERIODENOTATION:INTEGER NOT NULL;"
       "ARRONDIELEVE:VARCHAR (50);ARRONDIGENERAL:VARCHAR (50);",
       "PK_KAL_REL_PERIODEMODULENOT FK_REL_PERIODEMODULENOT>KAL_MODULENOTATION "
       "FK_REL_PERIODEMODULENOTATION>KAL_PERIODENOTATION",
       "IX_KAL_REL_PERIODEMODULENOT(IDENTMODULENOTATION,IDENTPERIODENOTATION,)! "},
      {"RELATIONRESSOURCEPERIODENOTATION", "KAL_REL_RESSOURCEPERIODENOTATION",
       "IDENT:INTEGER NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;IDENTPERIODENOTATION:INTEGER NOT NULL;"
       "DATEDEBUT:DATETIME;DATEFIN:DATETIME;ESTCLOTURE:VARCHAR (3);ESTCLOTUREAUTO:VARCHAR (3);"
       "DATEPUBLICATIONRELEVE:DATETIME;DATEPUBLICATIONBULLETIN:DATETIME;COEFFICIENT:DOUBLE PRECISION;"
       "ARRONDI:VARCHAR (50);",
       "PK_KAL_REL_RESPERIODENOTE FK_REL_RESPERIODERESSOURCE>KAL_RESSOURCE "
       "FK_REL_RESPERIODEPERIODE>KAL_PERIODENOTATION",
       ""},
  };
  // The marking services, modules and their links, whole (mixed case as
  // declared).
  const TStructureAttendue servicesNotation[] = {
      {"SERVICENOTATION", "KAL_SERVICENOTATION",
       "IDENT:INTEGER NOT NULL;IDENTMATIERE:INTEGER NOT NULL;GENRESERVICE:VARCHAR (15);FACULTATIF:VARCHAR (3);"
       "AVECPARAMPARDEFAUT:VARCHAR (3);IDENTPERE:INTEGER;OPT_SOUSSERVICE:VARCHAR (3);"
       "OPT_MOYENNESSOUSSERV:VARCHAR (3);OPT_MOYENNEMATIERE:VARCHAR (3);OPT_APPRECIATIONSOUSSERV:VARCHAR (3);"
       "OPT_PROFSERV:VARCHAR (3);OPT_PROFSOUSSERV:VARCHAR (3);OPT_MATIERESOUSSERV:VARCHAR (3);",
       "PK_KAL_SERVICENOTATION FK_SERVICENOTATIONMATIERE>KAL_MATIERE", ""},
      {"MODULENOTATION", "KAL_MODULENOTATION",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (30);IDENTRESSOURCE:INTEGER;COEFFICIENT:INTEGER;ORDRE:INTEGER;"
       "NOMBREPOINTSECTS:INTEGER;MOYENNESEUILECTS:DOUBLE PRECISION;",
       "PK_KAL_MODULENOTATION FK_MODULENOTATIONRESSOURCE>KAL_RESSOURCE",
       "IX_KAL_MODULENOTATION(LIBELLE,IDENTRESSOURCE,)! "},
      {"RELATIONSERVICENOTATION", "KAL_REL_ServiceNotation",
       "IDENT:INTEGER NOT NULL;IDENTPERE:INTEGER NOT NULL;IDENTFILS:INTEGER NOT NULL;",
       "PK_KAL_REL_ServiceNotation FK_REL_ServiceNotPere>KAL_SERVICENOTATION "
       "FK_REL_ServiceNotFils>KAL_SERVICENOTATION",
       ""},
      {"RELATIONSERVICENOTATIONMODULENOTATION", "KAL_REL_SERVICENOTATIONMODULENOTATION",
       "IDENT:INTEGER NOT NULL;IDENTSERVICENOTATION:INTEGER NOT NULL;IDENTMODULENOTATION:INTEGER NOT NULL;"
       "IDENTSERVICEPERE:INTEGER;ORDRE:INTEGER;",
       "PK_KAL_REL_SERVICEMODULE FK_REL_SERVICEMODULESERVICE>KAL_SERVICENOTATION "
       "FK_REL_SERVICEMODULEMODULE>KAL_MODULENOTATION FK_REL_SERVICEMODULESERVPERE>KAL_SERVICENOTATION",
       ""},
      {"RELATIONRESSOURCESERVICENOTATION", "KAL_REL_RESSOURCESERVICENOTATION",
       "IDENT:INTEGER NOT NULL;IDENTSERVICENOTATION:INTEGER NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;"
       "ESTCOORDINATEUR:VARCHAR (3);",
       "PK_KAL_REL_RESSOURCESERVICENOT FK_REL_RESSERVNOTSERVICE>KAL_SERVICENOTATION "
       "FK_REL_RESSERVNOTRESSOURCE>KAL_RESSOURCE",
       ""},
  };
  // Course models, protections and availabilities, whole.
  const TStructureAttendue protections[] = {
      {"MODELECOURS", "KAL_MODELECOURS",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (255);IDENTPROPRIETAIREMODELE:INTEGER;COURSMOBILE:VARCHAR (3);"
       "FRACTIONNEMENT:VARCHAR (50);IDENTTYPOLOGIE:INTEGER NOT NULL;IDENTPONDERATIONAVANTAPPORT:INTEGER NOT NULL;"
       "IDENTPONDERATIONAPRESAPPORT:INTEGER NOT NULL;IDENTSITE:INTEGER;EFFECTIF:INTEGER;MEMO:VARCHAR (255);"
       "PROTECTIONCOURS:VARCHAR (50);ACCESLIMITEUTILPROFIL:VARCHAR (3);RESPECTDESPAUSES:VARCHAR (3);"
       "PRESENCEOBLIGATOIRE:VARCHAR (3);STATUSEXPORTATIONCARNELIS:VARCHAR (50);INDISPOSPARDEFAUT:VARCHAR (4000);"
       "VOEUPARDEFAUT:VARCHAR (4000);DUREE:INTEGER;",
       "PK_KAL_MODELECOURS FK_MODELECOURSPONDAVANTAPPORT>KAL_PONDERATION "
       "FK_MODELECOURSPONDAPRESAPPORT>KAL_PONDERATION FK_MODELECOURSTYPOLOGIE>KAL_TYPOLOGIECOURS "
       "FK_MODELECOURSSITE>KAL_SITE FK_MODELECOURSCOPIEUTILISATEUR>KAL_COPIEUTILISATEUR",
       ""},
      {"RELATIONMODELECOURSFAMILLE", "KAL_REL_MODELECOURSFAMILLE",
       "IDENT:INTEGER NOT NULL;IDENTMODELECOURS:INTEGER NOT NULL;IDENTSOUSFAMILLE:INTEGER NOT NULL;",
       "PK_KAL_RELMODELECOURSFAMILLE FK_RELMODCOURSFAMMODELECOURS>KAL_MODELECOURS "
       "FK_RELMODCOURSFAMSOUSFAMILLE>KAL_SOUSFAMILLE",
       ""},
      {"PROTECTIONCOURS", "KAL_PROTECTIONCOURS",
       "IDENT:INTEGER NOT NULL;IDENTCOURS:INTEGER NOT NULL;GENREADMINISTRE:VARCHAR (25) NOT NULL;"
       "IDENTUTILISATEUR:INTEGER;IDENTGROUPE:INTEGER;",
       "PK_KAL_PROTECTIONCOURS FK_PROTECTIONCOURS_COURS>KAL_COURS FK_PROTECTIONCOURS_USER>KAL_COPIEUTILISATEUR "
       "FK_PROTECTIONCOURS_GRPUSER>KAL_CopieGroupeUtilisateur",
       ""},
      {"PROTECTIONMODELECOURS", "KAL_PROTECTIONMODELECOURS",
       "IDENT:INTEGER NOT NULL;IDENTMODELECRS:INTEGER NOT NULL;GENREADMINISTRE:VARCHAR (25) NOT NULL;"
       "IDENTUTILISATEUR:INTEGER;IDENTGROUPE:INTEGER;",
       "PK_KAL_PROTECTIONMODCRS FK_PROTECTIONMODCRS_COURS>KAL_MODELECOURS FK_PROTECTIONMODCRS_USER>KAL_COPIEUTILISATEUR "
       "FK_PROTECTIONMODCRS_GRPUSER>KAL_CopieGroupeUtilisateur",
       ""},
      {"PROTECTIONRESSOURCE", "KAL_PROTECTIONRESSOURCE",
       "IDENT:INTEGER NOT NULL;GENRERESSOURCE:VARCHAR (25) NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;"
       "GENREADMINISTRE:VARCHAR (25) NOT NULL;IDENTUTILISATEUR:INTEGER;IDENTGROUPE:INTEGER;",
       "PK_KAL_PROTECTIONRESSOURCE FK_PROTECTIONRESS_RESSOURCE>KAL_RESSOURCE "
       "FK_PROTECTIONRESS_USER>KAL_COPIEUTILISATEUR FK_PROTECTIONRESS_GRPUSER>KAL_CopieGroupeUtilisateur",
       ""},
      {"MOTIFANNULATION", "KAL_MotifAnnulation",
       "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (255);ESTDEFAUT:VARCHAR (3);LIBELLEENSEIGNANT:VARCHAR (30);"
       "LIBELLEPUBLIC:VARCHAR (30);LIBELLESALLE:VARCHAR (30);CODEENSEIGNANT:VARCHAR (4);CODEPUBLIC:VARCHAR (4);"
       "CODESALLE:VARCHAR (4);",
       "PK_KAL_MOTIFANNULATION", ""},
      {"ANNULATIONCOURS", "KAL_ANNULCOURSRESS",
       "IDENT:INTEGER NOT NULL;IDENTCOURS:INTEGER;DOMAINEANNULATION:VARCHAR (160);PLACE:INTEGER;DUREE:INTEGER;"
       "IDENTMATIERE:INTEGER NOT NULL;IDENTTYPOLOGIE:INTEGER;IDENTSITE:INTEGER;IDENTPONDERATIONAVANTAPPORT:INTEGER;"
       "IDENTPONDERATIONAPRESAPPORT:INTEGER;IDENTPONDERATIONT2:INTEGER;IDENTMOTIF:INTEGER;DATEANNULATION:DATETIME;"
       "GENREMODIFIANT:VARCHAR (50);IDENTMODIFIANT:INTEGER;",
       "PK_KAL_ANNULCOURSRESS FK_ANNULATIONCOURS>KAL_COURS FK_ANNULATIONMATIERE>KAL_MATIERE "
       "FK_ANNULATIONTYPOLOGIE>KAL_TYPOLOGIECOURS FK_ANNULATIONSITE>KAL_SITE "
       "FK_ANNULPONDERATIONAVANTAPPORT>KAL_PONDERATION FK_ANNULPONDERATIONAPRESAPPORT>KAL_PONDERATION "
       "FK_ANNULATIONPONDERATIONT2>KAL_PONDERATION FK_ANNULATIONMOTIF>KAL_MotifAnnulation",
       ""},
      {"RELATIONANNULATIONCOURSRESSOURCE", "KAL_REL_ANNULCOURSRESS",
       "IDENT:INTEGER NOT NULL;IDENTANNULATIONCOURS:INTEGER NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;"
       "DOMAINERELATION:VARCHAR (160);NUMEROORDRE:INTEGER;",
       "PK_KAL_REL_ANNULCOURSRESS FK_REL_ANCOURSRESANNULATION>KAL_ANNULCOURSRESS "
       "FK_REL_ANNCOURSRESRESSOURCES>KAL_RESSOURCE",
       ""},
      {"MODALITEADMISSION", "KAL_MODALITEADMISSION", "IDENT:INTEGER NOT NULL;LIBELLE:VARCHAR (60) NOT NULL;",
       "PK_KAL_MODALITEADMISSION", "IX_KAL_MODALITEADMISSION(LIBELLE,)! "},
      {"ASSURANCE", "KAL_ASSURANCE", "IDENT:INTEGER NOT NULL;NOM:VARCHAR (80) NOT NULL;", "PK_KAL_ASSURANCE", ""},
      {"MUTUELLE", "KAL_MUTUELLE", "IDENT:INTEGER NOT NULL;NOM:VARCHAR (80) NOT NULL;", "PK_KAL_MUTUELLE", ""},
      {"MOTIFCOTISATION", "KAL_MOTIFCOTISATION", "IDENT:INTEGER NOT NULL;NOM:VARCHAR (80) NOT NULL;",
       "PK_KAL_MOTIFCOTISATION", ""},
      {"DISPONIBILITECOURS", "KAL_DISPONIBILITECOURS",
       "IDENT:INTEGER NOT NULL;IDENTARTICLE:INTEGER NOT NULL;GENRE:VARCHAR (50);PLACEDEBUT:INTEGER;"
       "PLACEFIN:INTEGER;DOMAINEDISPONIBILITE:VARCHAR (160);",
       "PK_KAL_DISPONIBILITECOURS FK_DISPONIBILITECOURSCOURS>KAL_COURS", ""},
      {"DISPONIBILITERESSOURCE", "KAL_DISPONIBILITERESSOURCE",
       "IDENT:INTEGER NOT NULL;IDENTARTICLE:INTEGER NOT NULL;GENRE:VARCHAR (50);PLACEDEBUT:INTEGER;"
       "PLACEFIN:INTEGER;DOMAINEDISPONIBILITE:VARCHAR (160);",
       "PK_KAL_DISPONIBILITERESSOURCE FK_DISPONIBILITERESSOURCERESS>KAL_RESSOURCE", ""},
  };
  // Students, guardians, programmes and families, whole.
  const TStructureAttendue personnes[] = {
      {"ELEVE", "KAL_ETUDIANT",
       "IDENT:INTEGER NOT NULL;IDENTIFIANT:VARCHAR (80);IDENTCIVILITE:INTEGER;NOM:VARCHAR (30) NOT NULL;"
       "NOMJF:VARCHAR (30);PRENOM:VARCHAR (25);ADRESSE1:VARCHAR (60);ADRESSE2:VARCHAR (60);ADRESSE3:VARCHAR (60);"
       "ADRESSE4:VARCHAR (60);CODEPOSTAL:VARCHAR (8);IDENTLIEU:INTEGER;IDENTPAYS:INTEGER;IDENTPROVINCE:INTEGER;"
       "TELEPHONEFIXE:VARCHAR (20);TELEPHONEPORTABLEINDICATIF:VARCHAR (20);TELEPHONEPORTABLENUMERO:VARCHAR (20);"
       "NUMERONATIONAL:VARCHAR (16);NUMEROSECURITES:VARCHAR (50);CLESECURITES:VARCHAR (2);"
       "COMMENTAIRE:VARCHAR (250);COTISATION:VARCHAR (10);NUMEROCONTRAT:VARCHAR (50);IDENTASSURANCE:INTEGER;"
       "IDENTMUTUELLE:INTEGER;IDENTMOTIFCOTISATION:INTEGER;NAISSANCEDATE:DATETIME;NAISSANCEIDENTLIEU:INTEGER;"
       "NAISSANCEIDENTPAYS:INTEGER;NAISSANCESEXE:VARCHAR (3);REDOUBLANT:VARCHAR (3);CURSUS:VARCHAR (60);"
       "IDENTMODALITEADMISSION:INTEGER;EMAIL:VARCHAR (100);ESTPUBLIE:VARCHAR (3);AVECRECEPTIONSMS:VARCHAR (3);"
       "DESTENVOIINFO:VARCHAR (3);IDENTPROPRIETAIRE:INTEGER;IDENTPHOTO:INTEGER;",
       "PK_KAL_ETUDIANT FK_ETUDIANTCIVILITE>KAL_CIVILITE FK_ETUDIANTASSURANCE>KAL_ASSURANCE "
       "FK_ETUDIANTMUTUELLE>KAL_MUTUELLE FK_ETUDIANTMOTIFCOTISATION>KAL_MOTIFCOTISATION FK_ETUDIANTLIEU>KAL_LIEU "
       "FK_ETUDIANTPAYS>KAL_PAYS FK_ETUDIANTPROVINCE>KAL_PROVINCE FK_ETUDIANTNAISSANCELIEU>KAL_LIEU "
       "FK_ETUDIANTNAISSANCEPAYS>KAL_PAYS FK_ETUDIANTMODALITEADMISSION>KAL_MODALITEADMISSION "
       "FK_ETUDIANTPROPRIETAIRE>KAL_COPIEUTILISATEUR FK_ETUDIANTPHOTO>KAL_FICHIEREXTERNE",
       "IX_KAL_ETUDIANT(NOM,PRENOM,NAISSANCEDATE,)! "},
      {"RelationRessourceEleve", "KAL_REL_RESSOURCEELEVE",
       "IDENT:INTEGER NOT NULL;GENRERESSOURCE:VARCHAR (50);IDENTRESSOURCE:INTEGER NOT NULL;"
       "IDENTELEVE:INTEGER NOT NULL;DATEENTREE:DATETIME;DATESORTIE:DATETIME;",
       "PK_KAL_REL_RESSOURCEELEVE FK_REL_RESSOURCEELEVERESS>KAL_RESSOURCE FK_REL_RESSOURCEELEVEETUD>KAL_ETUDIANT",
       "IX_KAL_REL_RESSOURCEELEVE(GENRERESSOURCE,IDENTRESSOURCE,IDENTELEVE,) "},
      {"RSP", "KAL_RESPONSABLE",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (50) NOT NULL;PRENOMS:VARCHAR (30) NOT NULL;IDENTCIVILITE:INTEGER;"
       "IDENTSITUATION:INTEGER;IDENTPROFESSION:INTEGER;ADRESSE1:VARCHAR (60);ADRESSE2:VARCHAR (60);"
       "ADRESSE3:VARCHAR (60);ADRESSE4:VARCHAR (60);CODEPOSTAL:VARCHAR (8);IDENTLIEU:INTEGER;IDENTPAYS:INTEGER;"
       "IDENTPROVINCE:INTEGER;EMAIL:VARCHAR (100);TELEPHONEFIXE:VARCHAR (20);TELEPHONEPORTABLEINDICATIF:VARCHAR (20);"
       "TELEPHONEPORTABLENUMERO:VARCHAR (20);TELEPHONEBUREAU:VARCHAR (20);SMSAUTORISE:VARCHAR (3);"
       "DESTINATAIREENVOIINFO:VARCHAR (3);",
       "PK_KAL_RESPONSABLE FK_RESPONSABLECIVILITE>KAL_CIVILITE FK_RESPONSABLESITUATION>KAL_SITUATION "
       "FK_RESPONSABLEPROFESSION>KAL_PROFESSION FK_RESPONSABLELIEU>KAL_LIEU FK_RESPONSABLEPAYS>KAL_PAYS "
       "FK_RESPONSABLEPROVINCE>KAL_PROVINCE",
       "IX_KAL_RESPONSABLE(NOM,PRENOMS,ADRESSE1,IDENTCIVILITE,)! "},
      {"REB", "KAL_REL_ETUDIANTRESPONSABLE",
       "IDENT:INTEGER NOT NULL;NIVEAU:INTEGER NOT NULL;IDENTETUDIANT:INTEGER;IDENTRESPONSABLE:INTEGER;"
       "IDENTLIENPARENTE:INTEGER;",
       "PK_KAL_RELETUDIANTRESPONSABLE FK_RELETUDIANTRESPETUDIANT>KAL_ETUDIANT "
       "FK_RELETUDIANTRESPRESPONSABLE>KAL_RESPONSABLE FK_RELETUDIANTRESPLIENPARENTE>KAL_LIENPARENTE",
       "IX_KAL_RELETUDIANTRESP(IDENTETUDIANT,IDENTRESPONSABLE,)! IX_KAL_RELETUDIANTNIVEAU(IDENTETUDIANT,NIVEAU,)! "},
      {"PRO", "KAL_PROGRAMME",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (40) NOT NULL;IDENTRESSOURCE:INTEGER NOT NULL;ESTDEPLOYE:VARCHAR (3);",
       "PK_KAL_PROGRAMME FK_PROGRAMMERESSOURCE>KAL_RESSOURCE", "IX_KAL_PROGRAMME(NOM,IDENTRESSOURCE,)! "},
      {"CTN", "KAL_PROGRAMMECONTENU",
       "IDENT:INTEGER NOT NULL;IDENTPROGRAMME:INTEGER NOT NULL;NOM:VARCHAR (40) NOT NULL;DESCRIPTION:VARCHAR (80);"
       "NBSEANCE:INTEGER;NOORDRE:INTEGER;DELAI:INTEGER;",
       "PK_KAL_PROGRAMMECONTENU FK_PROGRAMMECONTENUPROGRAMME>KAL_PROGRAMME",
       "IX_KAL_PROGRAMMECONTENU(NOM,IDENTPROGRAMME,) "},
      {"RELATIONPROGRAMMERESSOURCE", "KAL_REL_PROGRAMMERESSOURCE",
       "IDENT:INTEGER NOT NULL;IDENTPROGRAMME:INTEGER NOT NULL;IDENTMATIERE:INTEGER;IDENTRESSOURCE:INTEGER NOT NULL;"
       "IDENTRPR:INTEGER;",
       "PK_KAL_RELPROGRAMMERESSOURCE FK_RELPROGRAMMERESSPROGRAMME>KAL_PROGRAMME "
       "FK_RELPROGRAMMERESSMATIERE>KAL_MATIERE FK_RELPROGRAMMERESSRESSOURCE>KAL_RESSOURCE",
       "IX_KAL_RELPRGRRESSETMATIERE(IDENTPROGRAMME,IDENTMATIERE,IDENTRPR,IDENTRESSOURCE,)! "},
      {"FAMILLE", "KAL_FAMILLE",
       "IDENT:INTEGER NOT NULL;GENRES:VARCHAR (255);NOM:VARCHAR (30) NOT NULL;ESTPUBLIE:VARCHAR (3);"
       "IDENTPROPRIO:INTEGER;",
       "PK_KAL_FAMILLE FK_FAMILLECOPIEUTILISATEUR>KAL_COPIEUTILISATEUR", "IX_KAL_FAMILLE(NOM,)! "},
      {"SOUSFAMILLE", "KAL_SOUSFAMILLE",
       "IDENT:INTEGER NOT NULL;NOM:VARCHAR (30) NOT NULL;IDENTFAMILLE:INTEGER NOT NULL;",
       "PK_KAL_SOUSFAMILLE FK_SOUSFAMILLEFAMILLE>KAL_FAMILLE", "IX_KAL_SOUSFAMILLE(NOM,IDENTFAMILLE,)! "},
      {"RELATIONFAMILLE", "KAL_REL_FAMILLE",
       "IDENT:INTEGER NOT NULL;IDENTELEMENT:INTEGER NOT NULL;GENREFAMILLE:VARCHAR (50);IDENTFAMILLE:INTEGER NOT "
       "NULL;IDENTSOUSFAMILLE:INTEGER NOT NULL;",
       "PK_KAL_REL_FAMILLE FK_REL_FAMILLEFAMILLE>KAL_FAMILLE FK_REL_FAMILLESOUSFAMILLE>KAL_SOUSFAMILLE",
       "IX_KAL_REL_FAMILLE(IDENTELEMENT,IDENTFAMILLE,GENREFAMILLE,IDENTSOUSFAMILLE,)! "},
  };
  // The four lists are joined so that one loop serves them all. Their order has no effect, since
  // results are looked up by tag; a new list has to be inserted here, or it would be compared with
  // nothing.
  std::vector<TStructureAttendue> entieres(std::begin(parPeriode), std::end(parPeriode));
  entieres.insert(entieres.end(), std::begin(personnes), std::end(personnes));
  entieres.insert(entieres.end(), std::begin(protections), std::end(protections));
  entieres.insert(entieres.end(), std::begin(servicesNotation), std::end(servicesNotation));
  // These links are often declared after both ends, such as RELATIONMODELECOURSFAMILLE with
  // KAL_MODELECOURS and KAL_SOUSFAMILLE. A change in the order of the descriptors can therefore
  // show here as a changed key.
  for (const TStructureAttendue& a : entieres) {
    EXPECT_EQ(declarations[a.tag], a.colonnes) << a.tag;
    EXPECT_EQ(cles[a.tag], a.cles) << a.tag;
    EXPECT_EQ(index[a.tag], a.index) << a.tag;
    EXPECT_EQ(tables[a.tag], a.table) << a.tag;
  }
  // The weekly quotas: 52 columns named by their week.
  const std::string& quotites = declarations["QUOTITEPROF"];
  // Searching backwards from position 0 can match at the start alone, so this tests the beginning
  // of the text: two identifiers, then the weeks counted from 1.
  EXPECT_EQ(quotites.rfind("IDENT:INTEGER NOT NULL;IDENTPROFESSEUR:INTEGER NOT NULL;QUOTITES1:INTEGER;QUOTITES2:", 0),
            0u)
      << quotites;
  // The semicolon in front keeps the match to whole column names; the pair shows that the weeks
  // stay in order up to the last.
  EXPECT_NE(quotites.find(";QUOTITES51:INTEGER;QUOTITES52:INTEGER;"), std::string::npos);
  // Two identifiers and 52 weeks make 54 columns, each closed by one semicolon. Together with the
  // start and the end checked above, this leaves no room for an extra column.
  EXPECT_EQ(std::count(quotites.begin(), quotites.end(), ';'), 54);
  // The course table: 33 columns, the typology required.
  EXPECT_NE(declarations["COURS"].find("IDENTTYPOLOGIE:INTEGER NOT NULL;IDENTREGROUPEMENT:INTEGER;"), std::string::npos);
  // Counts the semicolons that Decrire puts after each column; a column added to the course table
  // changes this number.
  EXPECT_EQ(std::count(declarations["COURS"].begin(), declarations["COURS"].end(), ';'), 33);
  // The fourth structure declared, since only accepted ones are stored. The position depends on
  // the order of the list, and a table inserted before it shifts this. The name keeps its mixed
  // case, although its primary key is PK_KAL_COUTHORAIRE.
  EXPECT_EQ(faites[3]->FNomTable, "KAL_CoutHoraire");
}

// The structure is declared once, filled from a file record for each case, and the SQL text of
// single columns is then read back. Text values come with their quotes.
TEST(TablesKC, SqlTextsOfTheCourseEnumerations) {
  TBaseTablesKC b({}, false);
  // The base has the current format, for which the reader of courses is TNetCours; the cast would
  // be wrong for a version below 12.0.0.
  auto* t = static_cast<TNetCours*>(b.Instancier("COURS"));
  // Left empty: the columns and their values are looked at here, not the targets of the foreign
  // keys.
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  // Has to come before the values are filled in, because RemplirStructureSQL works on the columns
  // declared here.
  t->DeclarerStructureSQL(structures, s);
  struct Cas {
    TypeEtatCours etat;
    const char* texte;
  };
  // One state has a text of its own, with spaces and an accent, while the other two are written
  // with the name of the value. A text built from the names would thus fail on the first case.
  for (const Cas& c : {Cas{TypeEtatCours::TjsPose, "'Toujours posé'"}, Cas{TypeEtatCours::Pose, "'Pose'"},
                       Cas{TypeEtatCours::NonPlacable, "'NonPlacable'"}}) {
    // A new record in each turn, so the fields that are not set below show their default values.
    TypeNetCours f;
    f.Etat = c.etat;
    // Given in the opposite order of the expected text: the column lists NonIdentique before
    // NonEvaluable, so the order comes from the set and not from this initialiser.
    f.Compactabilite = TypeEnsembleCompactabilite{TypeGenreCompactabilite::NonEvaluable, TypeGenreCompactabilite::NonIdentique};
    f.GenreCreateur = TypeGenreModifiant::dmRessource;
    f.Memo = "texte";
    // The same structure is used in the three turns, so the values of the turn before have to be
    // overwritten; the state checked next would otherwise be the old one.
    t->RemplirStructureSQL(s, &f);
    EXPECT_EQ(s.GetChampDepuisNom("ETAT")->GetValeur(), c.texte);
    EXPECT_EQ(s.GetChampDepuisNom("COMPACTABILITE")->GetValeur(), "'NonIdentique, NonEvaluable'");
    // The record was not given a parentage, so this is the text of its default value, as is the
    // export status two checks below.
    EXPECT_EQ(s.GetChampDepuisNom("PARENTECOURS")->GetValeur(), "'CoursPere'");
    EXPECT_EQ(s.GetChampDepuisNom("GENRECREATEUR")->GetValeur(), "'dmRessource'");
    EXPECT_EQ(s.GetChampDepuisNom("STATUSEXPORTATIONCARNELIS")->GetValeur(), "'SCR_ExporterNotation'");
    // A plain text gets the quotes as well, which the caller therefore must not add.
    EXPECT_EQ(s.GetChampDepuisNom("MEMO")->GetValeur(), "'texte'");
  }
}

// --- copy names

TEST(TablesKC, CopyNames) {
  // One object serves for all the cases; Init starts a new series each time, with its number of
  // attempts counted anew.
  TNomCopie n;
  // 9 characters, only a number, 14 at most.
  n.Init("Trimestre", "", "", 14, 200, true);
  // 120 attempts cross the two places where the number gets longer, at 10 and at 100, and stay
  // below the 200 allowed.
  for (int essai = 1; essai <= 120; ++essai) {
    // Each call moves on to the next number, so it must be made once per turn; the name is kept in
    // a variable for the checks.
    const std::string nom = n.ProchainNomDestination();
    // The space and the brackets belong to the part that must stay whole, so they count in the
    // length: 4 characters up to 9, 5 up to 99, then 6.
    const std::string numero = " (" + std::to_string(essai) + ")";
    if (essai <= 9) {
      // At most 9 + 4 = 13 characters, so one place is still free.
      EXPECT_EQ(nom, "Trimestre" + numero);
    } else if (essai <= 99) {
      EXPECT_EQ(nom, "Trimestre" + numero) << essai;
      // 9 + 5 = 14, exactly the maximum: the origin still fits whole, which a limit off by one
      // would break.
      EXPECT_EQ(nom.size(), 14u);
    } else {
      // From 100 on the number takes 6 of the 14 characters, so 8 are left and the origin loses
      // its last letter. It is the origin that is cut, as a shortened number would no longer be
      // unique.
      EXPECT_EQ(nom, "Trimestr" + numero) << essai;
    }
  }
  // With the suffix: origin and suffix first, then the number after it.
  n.Init("Classe A", "", "", 50, 3, false);
  // The first name has no number, unlike the series with the number only, which starts at (1).
  EXPECT_EQ(n.ProchainNomDestination(), "Classe A - Copie");
  // The two spaces are intended to match: the suffix ends with one and the number begins with one.
  // The numbering goes on with 2, the first name counting as attempt 1.
  EXPECT_EQ(n.ProchainNomDestination(), "Classe A - Copie  (2)");
  // Two of the three attempts are used, so a caller may ask again.
  EXPECT_FALSE(n.NombreMaximalEssaiAtteint());
  EXPECT_EQ(n.ProchainNomDestination(), "Classe A - Copie  (3)");
  // True right after the third name was given out, which itself is still usable. A caller that
  // loops until a name is free has to test this after it tried the name.
  EXPECT_TRUE(n.NombreMaximalEssaiAtteint());
  // Accents count as one unit; an empty origin or a too small maximum
  // gives nothing.
  n.Init("Période été", "", "", 14, 5, true);
  // The number takes 4 of the 14 places and leaves 10: seven letters, a space and two more
  // letters. Counted in UTF-8 bytes the accents would take more room and the cut would come
  // earlier.
  EXPECT_EQ(n.ProchainNomDestination(), "Période ét (1)");
  n.Init("", "", "", 14, 5, true);
  // Without origin there is no name to number, and the result is empty rather than a bare number.
  EXPECT_EQ(n.ProchainNomDestination(), "");
  n.Init("Classe", "", "", 12, 5, false);  // " - Copie " is 9 long: 13 needed
  // The suffix is not shortened to make the name fit; the answer is empty, so a caller has to
  // treat an empty name as a failure.
  EXPECT_EQ(n.ProchainNomDestination(), "");
}

// The results are random, so properties are checked and not values: the length, no character
// twice, and the allowed characters.
TEST(TablesKC, GeneratedPasswords) {
  TBaseTablesKC b({}, false);
  // Digits from 2 to 9 and both letter cases without i, l and o, which leaves out 0 and 1 and the
  // letters easily confused with them: 8 + 23 + 23 = 54 characters.
  const std::string pool = "23456789abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ";
  // Repeated because one draw could satisfy the checks by luck; a character outside the pool or a
  // repeated one has many chances to show.
  for (int i = 0; i < 50; ++i) {
    std::string mdp;
    GenererMotDePasse(b.Xi.get(), mdp);
    ASSERT_EQ(mdp.size(), 8u);
    // A set keeps one copy of each character, so a size of 8 means that the eight differ.
    EXPECT_EQ(std::set<char>(mdp.begin(), mdp.end()).size(), 8u) << mdp;
    for (char c : mdp) EXPECT_NE(pool.find(c), std::string::npos) << mdp;
  }
}

TEST(TablesKC, ShortStringsOfOlderRecords) {
  // A stored length of 9 in an 8-character string: the article is reported
  // with the short-string message and left out; the read goes on.
  TBaseTablesKC b(TypeVersion{10, 5, 0, 0}, false);
  TNetXi* t = b.Instancier("REGROUPEMENTCOURS");
  TypeNetRegroupementCoursAvant11_0_0 bon, mauvais;
  bon.Ident = 1;
  // Eight characters fill the string completely, so the good article also tests the highest length
  // allowed.
  bon.Nom = "ABCDEFGH";
  mauvais.Ident = 2;
  mauvais.Nom = "x";
  // The length is forced after the assignment. The text itself is short, so the report can come
  // from the stored length alone: 9 is one more than the capacity.
  mauvais.Nom.FLongueur = 9;
  // Both records go through one section, the good one first, so the same call shows an accepted
  // and a refused article.
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{bon, mauvais})));
  EXPECT_NE(rapport.find("Une chaîne courte de taille 9 ne peut être traitée en tant que TypeChaineCourte8"),
            std::string::npos)
      << rapport;
  // The name is read back at its full eight characters; the article of the same section that was
  // refused did not take it away.
  EXPECT_EQ(b.Xi->Regroupements->Donnees(b.Xi->Regroupements->NumeroDeIdent(1))->Nom, "ABCDEFGH");
  // The refused article leaves no trace in the table, not even an entry with an empty name.
  EXPECT_EQ(b.Xi->Regroupements->GetNbArticles(), 1u);
}

// Writes the seeds of fuzz/tables_net.cpp for the marks' tables, the
// subjects, the curricula and the later tables (the first byte 0xF0 plus the
// table's place in the target's list, or 0xFF then its place in the list of
// later tables; 0 for the current format; then a filled section) into
// $KC_DOSSIER_SEMENCES.
TEST(SemencesFuzz, DISABLED_TablesNotation) {
  // GoogleTest skips a test whose name starts with DISABLED_ unless asked to run it, so the
  // variable is needed just for a run made on purpose to write the seeds.
  const char* dossier = std::getenv("KC_DOSSIER_SEMENCES");
  // Stops before the path is built, since a std::string must not be made from a null pointer.
  ASSERT_NE(dossier, nullptr);
  TBaseTablesKC a({}, false);
  a.InstancierTout();
  // The tables must hold articles: a seed with an empty section would give the target nothing to
  // vary.
  RemplirTables(*a.Xi, CreerReferences(*a.Xi));
  struct Semence {
    const char* tag;
    // The bytes that choose the table: one for the first list, two for the later tables, where
    // 0xFF announces that the place follows.
    std::vector<uint8_t> choix;
    // File name inside the folder, without extension; a second run replaces the file.
    const char* fichier;
  };
  // The places are counted from 0xF0, so 0xF8 is place 8 and 0xFE place 14, the last that one byte
  // can give since 0xFF is taken as the announcement. The values must follow the order of the
  // lists in the target: if a table is inserted there, the seeds still open but reach another
  // table.
  const Semence semences[] = {
      {"SERVICENOTATION", {0xF8}, "services_notation"},
      {"PERIODENOTATION", {0xF9}, "periodes_notation"},
      {"MATIERE", {0xFA}, "matieres"},
      {"DEVOIR", {0xFB}, "devoirs"},
      {"NOTEDELEVE", {0xFC}, "notes_eleves"},
      {"MATIERECURSUS", {0xFD}, "matieres_cursus"},
      {"RESSOURCECURSUS", {0xFE}, "ressources_cursus"},
      {"PROTECTIONRESSOURCE", {0xFF, 0}, "protections_ressources"},
      {"MODELECOURS", {0xFF, 1}, "modeles_cours"},
      {"ANNULATIONCOURS", {0xFF, 2}, "annulations"},
      {"MODULENOTATIONHISTORIQUE", {0xFF, 3}, "modules_historique"},
      {"ELEVE", {0xFF, 4}, "eleves"},
      {"RSP", {0xFF, 5}, "responsables"},
      {"FAMILLE", {0xFF, 6}, "familles"},
      {"RELATIONFAMILLE", {0xFF, 7}, "relations_familles"},
  };
  for (const Semence& s : semences) {
    // Starts from a copy of the choice, as the format byte and the section are appended to it in
    // the order in which the target reads them.
    std::vector<uint8_t> octets = s.choix;
    octets.push_back(0);
    // The section is the same as the one written to a file, so the target starts from valid
    // records of this table.
    const std::vector<uint8_t> section = EcrireSection(*a.Tables[s.tag]);
    octets.insert(octets.end(), section.begin(), section.end());
    // Binary mode keeps bytes that look like line ends unchanged, and truncation removes the rest
    // of a longer older seed. The folder must exist, as opening the file does not create it.
    std::ofstream f(std::string(dossier) + "/" + s.fichier, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    // Checked after writing, so it covers a file that could not be opened as well as a failed
    // write, and the name of the seed is printed.
    ASSERT_TRUE(f.good()) << s.fichier;
  }
}

}  // namespace essai_netbase_tables_tables_kc
