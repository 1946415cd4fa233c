// External files: the folders of each kind, and when the external-file
// service is asked to undo or forget the work of a transaction.
#include <gtest/gtest.h>

#include "core/settings/Path.h"
#include "netbase/tables/ConfigurationFichierExterneKC.h"
#include "netbase/tables/NetTableKC_FichierExterne.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_fichiers_externes {

using namespace kc;
using namespace essai_tables;

namespace {

// Counts the configurations it makes.
class TInstanciateurCompte : public TInstanciateurConfigurationFichierExterneKC {
 public:
  using TInstanciateurConfigurationFichierExterneKC::TInstanciateurConfigurationFichierExterneKC;
  Intf<IConfigurationFichierExterne> CreerConfiguration() override {
    ++Nombre;
    return TInstanciateurConfigurationFichierExterneKC::CreerConfiguration();
  }
  int Nombre = 0;
};

struct TBaseFichiers : TBaseTablesKC {
  TBaseFichiers(const TypeVersion& version, const std::string& chemin, bool copie = false) : TBaseTablesKC(version) {
    Instanciateur = Nouveau<TInstanciateurCompte>(Xi.get());
    Xi->Fichiers->SetInstanciateur(
        Intf<IInstanciateurConfigurationFichierExterne>(static_cast<IInstanciateurConfigurationFichierExterne*>(Instanciateur)));
    Net->SetNomFichier(chemin);
    if (copie) Net->EntrerEtat(ENB_Copie);
    Table = Instancier("FICHIEREXTERNE");
  }
  TInstanciateurCompte* Instanciateur;
  TNetXi* Table;
};

}  // namespace

TEST(TablesFichiersExternes, RootFolderOfEachKind) {
  TBaseFichiers b(TypeVersion{}, "/donnees/Année 2014.kal");
  EXPECT_EQ(b.Instanciateur->Nombre, 1);
  TXiFichierExterne& f = *b.Xi->Fichiers;
  const std::string base = "/donnees/Année 2014";
  EXPECT_EQ(f.GetRepertoireRacine(1), base + "/DocJoint");
  EXPECT_EQ(f.GetRepertoireRacine(2), base + "/LettreType");
  EXPECT_EQ(f.GetRepertoireRacine(3), base + "/LettreExp");
  EXPECT_EQ(f.GetRepertoireRacine(4), base + "/FormatImp");
  EXPECT_EQ(TPath::Make(f.GetRepertoireRacine(5), "x"), base + "/x");  // the base folder itself
  EXPECT_EQ(f.GetRepertoireRacine(8), base + "/RapportImport");
  EXPECT_EQ(f.GetRepertoireRacine(9), base + "/DocStage");
  EXPECT_EQ(f.GetRepertoireRacine(10), base + "/PHOTO");
  EXPECT_EQ(f.GetRepertoireRacinePrincipal(11), CheminProgramme());
  EXPECT_EQ(f.GetRepertoireRacine(11), TPath::Make(CheminProgramme(), "Originaux", true));
  for (uint32_t genre : {0u, 6u, 7u, 12u}) EXPECT_EQ(f.GetRepertoireRacine(genre), "") << genre;
  EXPECT_EQ(f.GetConfiguration()->GetRepertoireTransactions(), base + "/_SysTransaction");
  // The name less its extension, trimmed of blanks.
  TBaseFichiers c(TypeVersion{}, "/d/ Planning .kal");
  EXPECT_EQ(c.Xi->Fichiers->GetRepertoireRacine(2), "/d/Planning/LettreType");
}

TEST(TablesFichiersExternes, RollBackAfterReadingAFileOfTheProgramsVersion) {
  struct Cas {
    TypeVersion version;
    bool flux;
    bool rollBack;
  };
  const Cas cas[] = {
      {{12, 0, 2, 5}, false, true},   // the program is 12.0.2
      {{12, 0, 2, 0}, false, true},
      {{12, 0, 1, 0}, false, false},  // another version
      {{12, 0, 2, 5}, true, false},   // a base image read from a stream
  };
  for (const Cas& c : cas) {
    TBaseFichiers b(c.version, "/donnees/Base.kal");
    if (c.flux) b.Net->EntrerEtat(ENB_LectureFlux);
    TypeNetFichierExterneCP f{1, 2, "lettre.odt", 3, "900150983CD24FB0D6963F7D28E17F72"};
    EXPECT_EQ(Messages(LireSection(*b.Table, SectionDe(std::vector{f}))), "");
    EXPECT_EQ(b.Journal, c.rollBack ? std::vector<std::string>{"RollBack"} : std::vector<std::string>{})
        << c.version.EnChaine() << " " << c.flux;
  }
}

TEST(TablesFichiersExternes, ForgetTheUndoInformationAfterWriting) {
  TBaseFichiers b(TypeVersion{}, "/donnees/Base.kal");
  TypeFichierExterne f{0, 2, "lettre.odt", 3, "900150983CD24FB0D6963F7D28E17F72"};
  b.Xi->Fichiers->Creer(f);
  EcrireSection(*b.Table);
  EXPECT_EQ(b.Journal, std::vector<std::string>{"SupprimerRollBackInformations"});

  // A copy written under another name: neither the call nor new folders.
  TBaseFichiers copie(TypeVersion{}, "/ailleurs/Copie.kal", true);
  EXPECT_EQ(copie.Instanciateur->Nombre, 0);
  EcrireSection(*copie.Table);
  EXPECT_TRUE(copie.Journal.empty());
}

}  // namespace essai_netbase_tables_tables_fichiers_externes
