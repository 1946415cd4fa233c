// The services of the export and import settings on a root with real
// transactions: each single operation reaches its block's setter for its
// key only; ModifierParametres sets every setting of its key, and a failure
// of its last setter leaves every setting as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "services/ServicesImportExport.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services_import_export {

using essai_services::Refus;
using R = TypeGenreRessourceImp;
using E = TypeExportAsciiAutomatique;
using I = TypeImportAsciiAutomatique;

// A persistence whose blocks record their changes and that refuses the
// change of setter `Refuse`.
class TPersistanceRefus : public TImplemente<TObjetInterfacable, IPersistanceParametresBase> {
 public:
  TPersistanceRefus() : TImplemente(false) {}
  void SignalerModification(int32_t, const std::string&) override {}
  bool ModificationAutorisee() override { return false; }
  uint32_t GetCleBase() override { return 0; }
  std::string GetNomFichierBase() override { return ""; }
  bool EstBaseChargee() override { return true; }
  // The count goes up before the refusal is tested, so the refused change is counted too: nine
  // changes of which the ninth throws leave Recus at 9.
  void NotifierModification(int32_t numero, const std::vector<Intf<ICustomParametre>>&, bool) override {
    ++Recus;
    if (numero == Refuse) throw Exception("refusé");
  }
  // Compared with the number a block passes for the setter that changed. A test gives it the
  // number of the setter that must fail before it attaches the block.
  int32_t Refuse = -1;
  // Runs on from one block to the next while the same object is used, so a test sets it back to 0
  // between two blocks.
  int32_t Recus = 0;
};

// Holds one interface for each of the six services. The tests call through these interfaces and
// read the result straight from the blocks of Racine, so a service that merely echoed its
// arguments would not pass.
class ServicesImportExport : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    // The six registrations come before the lookups because GetService searches Liste by
    // interface; a service added later would not be there to find.
    Service<TServiceExportICAL>();
    Service<TServiceExportCarnelis>();
    Service<TServiceExportSQL>();
    Service<TServiceExportTexte>();
    Service<TServiceImportSQL>();
    Service<TServiceImportTexte>();
    ICAL = Liste.GetService<IServiceExportICAL>();
    Carnelis = Liste.GetService<IServiceExportCarnelis>();
    ExportSQL = Liste.GetService<IServiceExportSQL>();
    ExportTexte = Liste.GetService<IServiceExportTexte>();
    ImportSQL = Liste.GetService<IServiceImportSQL>();
    ImportTexte = Liste.GetService<IServiceImportTexte>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test calls through a
    // null interface.
    ASSERT_TRUE(ICAL && Carnelis && ExportSQL && ExportTexte && ImportSQL && ImportTexte);
  }
  void TearDown() override {
    // The references are dropped before the base fixture is taken down, so this class holds no
    // service while the base releases what it owns.
    ICAL = nullptr;
    Carnelis = nullptr;
    ExportSQL = nullptr;
    ExportTexte = nullptr;
    ImportSQL = nullptr;
    ImportTexte = nullptr;
    RacineDesServices::TearDown();
  }
  TParametresExportICAL& PICAL() { return *Racine->ParametresExportICAL(); }
  TParametresExportSQL& PSQL() { return *Racine->ParametresExportSQL(); }

  Intf<IServiceExportICAL> ICAL;
  Intf<IServiceExportCarnelis> Carnelis;
  Intf<IServiceExportSQL> ExportSQL;
  Intf<IServiceExportTexte> ExportTexte;
  Intf<IServiceImportSQL> ImportSQL;
  Intf<IServiceImportTexte> ImportTexte;
};

// Each single operation changes its setting for its key and nothing else:
// the same setting of a neighbouring key keeps its value.
TEST_F(ServicesImportExport, UneOperationUnReglageUneCle) {
  // Each row pairs a call with two readers. Carnelis and SQL settings have no key, so their
  // neighbour is a setting of the other block: the Carnelis folder is paired with the SQL folder,
  // and the SQL file name with the Carnelis folder.
  const struct {
    const char* Nom;
    std::function<void()> Appel;
    std::function<std::string()> Lu;      // the setting changed
    std::function<std::string()> Voisin;  // the same setting of another key
  } cas[] = {
      {"ICAL répertoire", [&] { ICAL->ModifierRepertoire(R::SalleImp, "/ics/salles"); },
       [&] { return PICAL().GetRepertoire(R::SalleImp); }, [&] { return PICAL().GetRepertoire(R::ProfesseurImp); }},
      {"ICAL actif", [&] { ICAL->ModifierActif(R::SalleImp, true); },
       [&] { return std::to_string(PICAL().GetActif(R::SalleImp)); },
       [&] { return std::to_string(PICAL().GetActif(R::ProfesseurImp)); }},
      {"ICAL intervalle", [&] { ICAL->ModifierIntervalle(R::AucunImp, 3); },
       [&] { return std::to_string(PICAL().GetIntervalle(R::AucunImp)); },
       [&] { return std::to_string(PICAL().GetIntervalle(R::PartitionImp)); }},
      {"ICAL UID", [&] { ICAL->ModifierNomFichierAvecUID(R::ClasseImp, true); },
       [&] { return std::to_string(PICAL().GetNomFichierAvecUID(R::ClasseImp)); },
       [&] { return std::to_string(PICAL().GetNomFichierAvecUID(R::TDImp)); }},
      {"texte format", [&] { ExportTexte->ModifierNomFormat(E::teaSalle, "salles.xml"); },
       [&] { return Racine->ParametresExportTexte()->GetNomFormat(E::teaSalle); },
       [&] { return Racine->ParametresExportTexte()->GetNomFormat(E::teaGroupe); }},
      {"import SQL format", [&] { ImportSQL->ModifierNomFormat(I::tiaStage, "stages.xml"); },
       [&] { return Racine->ParametresImportSQL()->GetNomFormat(I::tiaStage); },
       [&] { return Racine->ParametresImportSQL()->GetNomFormat(I::tiaMaitreDeStage); }},
      {"import texte répertoire", [&] { ImportTexte->ModifierRepertoire(I::tiaMatiere, "/imports"); },
       [&] { return Racine->ParametresImportTexte()->GetRepertoire(I::tiaMatiere); },
       [&] { return Racine->ParametresImportTexte()->GetRepertoire(I::tiaEnseignant); }},
      {"Carnelis répertoire", [&] { Carnelis->ModifierRepertoire("/carnelis"); },
       [&] { return Racine->ParametresExportCarnelis()->GetRepertoire(); },
       [&] { return Racine->ParametresExportSQL()->GetRepertoire(); }},
      {"SQL fichier", [&] { ExportSQL->ModifierNomFichier("base.sql"); }, [&] { return PSQL().GetNomFichier(); },
       [&] { return Racine->ParametresExportCarnelis()->GetRepertoire(); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Both values are read just before the call because the rows share one root and their changes
    // add up: the last row finds the Carnelis folder already at "/carnelis" and expects it to stay
    // there. A new row must pass a value different from the current one, or EXPECT_NE fails even
    // when the setter works.
    const std::string avant = c.Lu(), voisin = c.Voisin();
    c.Appel();
    EXPECT_NE(c.Lu(), avant);
    EXPECT_EQ(c.Voisin(), voisin);
  }
  EXPECT_FALSE(TransactionOuverte());
}

// ModifierParametres sets every setting of its key.
TEST_F(ServicesImportExport, ToutEnUneFois) {
  // The values differ from the starting ones that the rollback test below reads for this key, such
  // as ".ical" against ".ics" and 6 against 12, so a setter that was skipped shows up.
  ICAL->ModifierParametres(R::SalleImp, "/ics", "salles", ".ical", true, TypeFrequenceImportExport::FE_HeureFixe,
                           TDateTime(0.25), 6, true, false);
  EXPECT_EQ(PICAL().GetRepertoire(R::SalleImp), "/ics");
  EXPECT_EQ(PICAL().GetNomFichier(R::SalleImp), "salles");
  EXPECT_EQ(PICAL().GetExtension(R::SalleImp), ".ical");
  EXPECT_TRUE(PICAL().GetActif(R::SalleImp));
  EXPECT_EQ(PICAL().GetFrequence(R::SalleImp), TypeFrequenceImportExport::FE_HeureFixe);
  EXPECT_EQ(PICAL().GetHeure(R::SalleImp), TDateTime(0.25));
  EXPECT_EQ(PICAL().GetIntervalle(R::SalleImp), 6);
  // The last two flags are passed as true and false, the reverse of their starting values, so
  // exchanging them inside the service would fail both checks.
  EXPECT_TRUE(PICAL().GetNomFichierAvecUID(R::SalleImp));
  EXPECT_FALSE(PICAL().GetNomFichierAvecCleUnique(R::SalleImp));
  // The teachers' key was not passed to the call and still has the starting folder.
  EXPECT_EQ(PICAL().GetRepertoire(R::ProfesseurImp), "C:\\ICAL");
  // Here the format name comes before the folder, whereas the iCalendar call above starts with the
  // folder. Both are strings, so the compiler would not notice an exchange.
  ImportTexte->ModifierParametres(I::tiaCours, "cours.xml", "/in", true, TypeFrequenceImportExport::FE_IntervalleRegulier,
                                  TDateTime(0.5), 2);
  EXPECT_EQ(Racine->ParametresImportTexte()->GetNomFormat(I::tiaCours), "cours.xml");
  EXPECT_EQ(Racine->ParametresImportTexte()->GetRepertoire(I::tiaCours), "/in");
  EXPECT_TRUE(Racine->ParametresImportTexte()->GetActif(I::tiaCours));
  EXPECT_FALSE(TransactionOuverte());
}

// The last setter (Actif) fails: every setting already set is rolled back.
TEST_F(ServicesImportExport, DernierReglageEnEchecToutReste) {
  // The base's blocks are not bound to the transactions in this fixture.
  PICAL().SetBaseTrans(Transactions.get());
  PSQL().SetBaseTrans(Transactions.get());
  // The object lives on the stack and the blocks are given a bare pointer to it, so each block
  // must be detached with SetPersistance(nullptr) before the test ends. The EXPECT checks do not
  // return early, so the detaching lines are reached even after a failed check.
  TPersistanceRefus refus;
  TPersistanceRefus* persistance = &refus;
  {
    SCOPED_TRACE("iCalendar");
    persistance->Refuse = 3;  // Actif
    PICAL().SetPersistance(persistance);
    // The text expected is the one thrown by NotifierModification: the rollback must let the
    // exception through to the caller unchanged.
    EXPECT_EQ(Refus([&] {
                ICAL->ModifierParametres(R::SalleImp, "/ics", "salles", ".ical", true,
                                         TypeFrequenceImportExport::FE_HeureFixe, TDateTime(0.25), 6, true, false);
              }),
              "refusé");
    PICAL().SetPersistance(nullptr);
    // Nine values follow the key in the call and each gives one change. With the refusal on Actif,
    // a total of 9 also proves that Actif is set last: set earlier, it would have stopped the
    // count sooner.
    EXPECT_EQ(persistance->Recus, 9);
    EXPECT_EQ(PICAL().GetRepertoire(R::SalleImp), "C:\\ICAL");
    EXPECT_EQ(PICAL().GetNomFichier(R::SalleImp), "");
    EXPECT_EQ(PICAL().GetExtension(R::SalleImp), ".ics");
    EXPECT_FALSE(PICAL().GetActif(R::SalleImp));
    EXPECT_EQ(PICAL().GetFrequence(R::SalleImp), TypeFrequenceImportExport::FE_Fermeture);
    EXPECT_EQ(PICAL().GetIntervalle(R::SalleImp), 12);
    EXPECT_FALSE(PICAL().GetNomFichierAvecUID(R::SalleImp));
    EXPECT_TRUE(PICAL().GetNomFichierAvecCleUnique(R::SalleImp));
  }
  {
    SCOPED_TRACE("SQL");
    persistance->Refuse = 1;  // Actif
    // Without this reset the count would go on from 9 and end at 17 instead of 8.
    persistance->Recus = 0;
    PSQL().SetPersistance(persistance);
    EXPECT_EQ(Refus([&] {
                ExportSQL->ModifierParametres("/sql", true, TypeFrequenceImportExport::FE_Enregistrement,
                                              TDateTime(0.1), 1, TypeFormatSpecifiqueSQL::FSSQL_Oracle, "b.sql",
                                              TypeEncodageFichier::TEF_ANSI);
              }),
              "refusé");
    PSQL().SetPersistance(nullptr);
    // The SQL call has no key and passes eight values, the eighth change being the refused Actif.
    EXPECT_EQ(persistance->Recus, 8);
    // The values expected from here on are the starting ones of the block, and each differs from
    // what the call passed, for example 12 against 1 for the interval, so a setting left behind by
    // the rollback would be seen.
    EXPECT_EQ(PSQL().GetRepertoire(), "");
    EXPECT_EQ(PSQL().GetFormat(), TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    EXPECT_EQ(PSQL().GetNomFichier(), "_KC_SQL.sql");
    EXPECT_EQ(PSQL().GetEncodage(), TypeEncodageFichier::TEF_Utf8);
    EXPECT_EQ(PSQL().GetIntervalle(), 12);
    EXPECT_FALSE(PSQL().GetActif());
  }
  // Both blocks are unbound before the fixture is taken down, so neither keeps a pointer to
  // Transactions.
  PICAL().SetBaseTrans(nullptr);
  PSQL().SetBaseTrans(nullptr);
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_services_import_export
