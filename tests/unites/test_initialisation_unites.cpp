// The units' initialisations of ServiceWeb, in a process of their own where
// nothing registered first: every interface and class they name is found by
// name (and an interface by its GUID) afterwards, a class with the
// instantiator that recreates it when read; a unit reached twice initialises
// once and finalises once.
//
// Then the class names that can be put on the wire: every class that these
// units and the loopback data server's initialisations register for creation
// by name is either a name of the reference list (tests/data/classes-reseau/
// reference.txt: the names a data server and its clients know) or one of
// ours that never reaches a real peer (nos-classes.txt, each with its
// reason); and every name of both lists is registered, exactly under that
// name.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "core/InitialisationCore.h"
#include "core/object/EntreesMetaInfo.h"
#include "core/object/MetaInfo.h"
#include "tests/commun/CheminsEssai.h"
#include "model/InitialisationModel.h"
#include "modes/InitialisationUnites.h"
#include "netbase/Commandes.h"
#include "peer/OrdreEchoBouclage.h"
#include "placement/InitialisationPlacement.h"

namespace kc::essai_unites_initialisation_unites {
namespace {

struct TEntree {
  const char* Nom;
  const char* Guid;  // null for a class
};

// The rows' interfaces with their GUIDs, and their classes.
const TEntree kEntrees[] = {
    {"IFSTout", "{F6766612-2D48-4121-A057-46E58AF0585A}"},
    {"IFSPourTrace", "{D4A6F564-CD4E-408B-98B6-96CCB6025934}"},
    {"IInstanciateurObjetSerialisable", "{A664AAF8-770B-407F-A93F-BDA33DEF5137}"},
    {"IFSJustePourTailleMemoire", "{DBEA9D74-394D-432C-9693-05C901AE209B}"},
    {"EExceptionSerialisable", nullptr},
    {"EExceptionSerialisableAvecTitre", nullptr},
    {"EResultat", nullptr},
    {"EResultatAnnulation", nullptr},
    {"TErreur", nullptr},
    {"TErreurAnnulation", nullptr},
    {"IFSElements", "{AAFF827C-3801-422D-9B48-C8EE525F3E50}"},
    {"IAvecMetaInfoTypeDonnee", "{562E19EB-E9DE-4043-8C4C-C79148289B61}"},
    {"IAvecClasseParametre", "{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}"},
    {"EExceptionArretServeurNecessaire", nullptr},
    {"IParametreBooleen", "{BB724B66-4DB2-412F-97E0-C83D40888493}"},
    {"IParametreByteArray", "{60F1DA2A-91F1-40FF-AB3C-C28EB53E8267}"},
    {"IParametreCardinal", "{3876637E-0BD0-4A5F-89D1-E4C5525CB419}"},
    {"IParametreDateTime", "{4BE75FF8-C12C-42F6-83D8-71A45509477F}"},
    {"IParametreInt64", "{5B2A8738-BB69-4192-A5CF-2179D99F5F71}"},
    {"IParametreInteger", "{F90C7656-A512-40A2-928E-3ECD57D22DBF}"},
    {"IParametreIntegerArray", "{B932B854-AE5E-47B2-90A3-0EE48ED04DD3}"},
    {"IParametreReal", "{5D8B95CA-9F89-477D-84F2-416E4BBA9F0E}"},
    {"IParametreString", "{6D8697E6-0023-4FFE-B7F1-DEFE28B0A871}"},
    {"TParametreBooleen", nullptr},
    {"TParametreByteArray", nullptr},
    {"TParametreCardinal", nullptr},
    {"TParametreDateTime", nullptr},
    {"TParametreInt64", nullptr},
    {"TParametreInteger", nullptr},
    {"TParametreIntegerArray", nullptr},
    {"TParametreReal", nullptr},
    {"TParametreString", nullptr},
    {"IFSPersistanceParametresBase", "{E211CD26-B586-4000-8FB5-59DD884B73DD}"},
    {"IFSRollbackTransaction", "{950F3C2A-D23D-4E2A-8E52-F6DE9C56AF95}"},
    {"TResultatBaseArticleInexistant", nullptr},
    {"TResultatBaseSuppressionImpossible", nullptr},
    {"TResultatBaseCreationImpossible", nullptr},
    {"TResultatBaseModificationImpossible", nullptr},
    {"TResultatBaseArticleParDefaut", nullptr},
    {"IFSFichierCommandes", "{E6ADD6D5-013E-48E1-A802-9EACCB18B426}"},
    {"IAvecAliasCommande", "{F820CAB7-61CB-4359-88EE-9530DA93E395}"},
    {"IAliasCommande", "{DD33E7A4-1156-4ADD-8829-CD02BA0ED3C7}"},
    {"TArticleNetXiSerialise", nullptr},
    {"IAvecMetaInfoTypeElements", "{34FF173C-9476-45CB-9B80-4FC4BFC1BC8F}"},
    {"IAvecClasseArray", "{E00FA0F8-A1A0-4D1A-BE95-3F803C92F015}"},
    {"TRapportVerificationListeNumeros", nullptr},
    {"TCommandeModificationArticleElementaire", nullptr},
    {"TCommandeSuppressionArticlesBatch", nullptr},
    {"TCommandeNotification", nullptr},
    {"IFSModeReponse", "{6B787D55-DE66-44C9-B1AD-CD53F57D8B4D}"},
    {"IFSModeRequete", "{3F828176-B7DA-4D94-90E9-EB1D10C367B5}"},
    {"TCommandeRecupererBaseUtilisateurs", nullptr},
    {"TOrdreInvocationService", nullptr},
    {"TOrdreDeclencherException", nullptr},
    {"TOrdreModificationUtilisateur", nullptr},
    {"TOrdreModificationGroupeUtilisateurs", nullptr},
    {"TOrdreModificationAffectationUtilisateur", nullptr},
    {"TOrdreModificationServeurDonnees", nullptr},
    {"TOrdreModificationServeurSecondaire", nullptr},
    {"TProxyGeneriqueServiceInvocable", nullptr},
    {"TSerialisateurParametreInterface", nullptr},
    {"TSerialisateurParametreObject", nullptr},
    {"TSerialisateurParametreRaw", nullptr},
    {"TSerialisateurParametreRecord", nullptr},
    {"TSerialisateurParametreString", nullptr},
    {"TSerialisateurParametreTableauDynamique", nullptr},
    {"TSerialisateurParametreTableauOuvert", nullptr},
    {"TSerialisateurParametreTableauTailleFixe", nullptr},
    {"TSerialisateurParametreWideString", nullptr},
    {"TCommandeSignalerDechargementBase", nullptr},
    {"IParametreObject", "{0EFE5CD3-C97E-4E1B-B966-5FC10B683F84}"},
    {"TParametreObject", nullptr},
    {"TFluxSerialisable", nullptr},
    {"TResultatFichierExterne", nullptr},
    {"TDemanderIdentification", nullptr},
    {"TSignalerReconnexion", nullptr},
    {"TDemanderModeExclusif", nullptr},
    {"TLibererModeExclusif", nullptr},
    {"TNotifierChangementModeExclusif", nullptr},
    {"TNotifierChangementVerrouModeExclusif", nullptr},
    {"TGestionDonneesAnnexesBaseXi", nullptr},
    {"TSerialisateurArticle", nullptr},
    {"TSerialisateurNumeroArticle", nullptr},
    {"TSerialisateurNumeroEtGenreArticle", nullptr},
    {"TSerialisateurParametreCardinal", nullptr},
    {"TNotificationsReseau", nullptr},
    {"TCommandeModificationParametreBase", nullptr},
    {"TResultatBaseContexteIncorrect", nullptr},
};

TEST(InitialisationUnites, TouteEntreeTrouveeApresLesInitialisations) {
  // Nothing of the rows is known before: this process has read nothing.
  for (const TEntree& e : kEntrees)
    ASSERT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(e.Nom), nullptr) << e.Nom << " déjà recensé";
  InitialiserUnitesServiceWeb();
  for (const TEntree& e : kEntrees) {
    SCOPED_TRACE(e.Nom);
    Intf<IMetaInfo> entree = TSingletonMetaInfo::GetMetaInfoParNom(e.Nom);
    ASSERT_NE(entree, nullptr);
    if (e.Guid) {
      auto* meta = dynamic_cast<TMetaInfo*>(entree.get());
      ASSERT_NE(meta, nullptr);
      EXPECT_TRUE(meta->EstParGuid());
      EXPECT_EQ(meta->GetGuid(), TGUID::Parse(e.Guid));
      // By GUID: the same entry, nothing new.
      EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(TGUID::Parse(e.Guid), "autre nom"), entree);
    } else {
      Intf<IMetaInfoClasse> classe = entree.Query<IMetaInfoClasse>();
      ASSERT_NE(classe, nullptr);
      EXPECT_NE(classe.Query<IInstanciateur>(), nullptr);
    }
  }
  // Reached again: every unit counts a second run.
  InitialiserUnitesServiceWeb();
  for (const TUniteProgramme& u : UnitesServiceWeb().Unites()) EXPECT_EQ(UnitesServiceWeb().Executions(u.Nom), 2) << u.Nom;
  FinaliserUnitesServiceWeb();
  FinaliserUnitesServiceWeb();
  for (const TUniteProgramme& u : UnitesServiceWeb().Unites()) EXPECT_EQ(UnitesServiceWeb().Executions(u.Nom), 0) << u.Nom;
}

std::vector<std::string> gJournal;

TEST(InitialisationUnites, UneUniteAtteinteDeuxFoisSInitialiseEtSeFinaliseUneFois) {
  gJournal.clear();
  TUnitesProgramme unites({
      {"A", [] { gJournal.push_back("init A"); }, [] { gJournal.push_back("fin A"); }},
      {"B", [] { gJournal.push_back("init B"); }, nullptr},
      {"C", nullptr, [] { gJournal.push_back("fin C"); }},
  });
  unites.Initialiser();
  unites.Initialiser();
  EXPECT_EQ(gJournal, (std::vector<std::string>{"init A", "init B"}));
  EXPECT_EQ(unites.Executions("A"), 2);
  EXPECT_EQ(unites.Executions("inconnue"), 0);
  unites.Finaliser();
  EXPECT_EQ(gJournal.size(), 2u);
  unites.Finaliser();
  // Last unit first.
  EXPECT_EQ(gJournal, (std::vector<std::string>{"init A", "init B", "fin C", "fin A"}));
  // A finalisation too many does nothing.
  unites.Finaliser();
  EXPECT_EQ(gJournal.size(), 4u);
}

TEST(InitialisationUnites, UneInitialisationQuiEchoueNeCompteNiNeSuit) {
  gJournal.clear();
  TUnitesProgramme unites({
      {"A", [] { gJournal.push_back("init A"); }, nullptr},
      {"B", [] { throw std::runtime_error("échec de B"); }, nullptr},
      {"C", [] { gJournal.push_back("init C"); }, nullptr},
  });
  EXPECT_THROW(unites.Initialiser(), std::runtime_error);
  EXPECT_EQ(gJournal, std::vector<std::string>{"init A"});
  EXPECT_EQ(unites.Executions("A"), 1);
  EXPECT_EQ(unites.Executions("B"), 0);
  EXPECT_EQ(unites.Executions("C"), 0);
}

// The names of a list file, one a line; "#" starts a comment line. A line
// of the second list is "name: reason".
std::map<std::string, std::string> LireListeClasses(const std::string& fichier, bool avecRaison) {
  std::ifstream f(std::string(KC_TEST_DATA_DIR) + "/classes-reseau/" + fichier);
  if (!f) {
    ADD_FAILURE() << fichier << " illisible";
    return {};
  }
  std::map<std::string, std::string> noms;
  std::string ligne;
  while (std::getline(f, ligne)) {
    if (ligne.empty() || ligne[0] == '#') continue;
    std::string nom = ligne, raison;
    if (avecRaison) {
      const size_t p = ligne.find(": ");
      if (p == std::string::npos || p + 2 >= ligne.size()) {
        ADD_FAILURE() << fichier << " : ligne sans raison : " << ligne;
        continue;
      }
      nom = ligne.substr(0, p);
      raison = ligne.substr(p + 2);
    }
    EXPECT_EQ(nom.find_first_of(" \t\r:"), std::string::npos) << fichier << " : nom mal formé : " << ligne;
    EXPECT_TRUE(noms.emplace(nom, raison).second) << fichier << " : " << nom << " deux fois";
  }
  return noms;
}

// The classes the registry can create by name, under their own names; a name
// that the registry does not answer alone (two classes under one key) fails.
std::set<std::string> ClassesCreeesParNom() {
  std::set<std::string> noms;
  for (const Intf<IMetaInfo>& entree : EntreesMetaInfo()) {
    Intf<IMetaInfoClasse> classe = entree.Query<IMetaInfoClasse>();
    if (!classe || !classe->GetClasse() || !entree.Query<IInstanciateur>()) continue;
    const std::string nom = classe->GetClasse()->Nom;
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(nom), entree) << nom << " : nom recensé plus d'une fois";
    noms.insert(nom);
  }
  return noms;
}

// After the tests above, which need a registry where nothing was registered
// (a run of the whole program in one process).
TEST(ClassesReseau, ChaqueClasseRecenseeEstDeLaReferenceOuDesNotres) {
  // The server's units.
  InitialiserUnitesServiceWeb();
  // The loopback data server's, as its program runs them.
  InitialiserUnitesProgrammeBouclage();

  const std::set<std::string> recensees = ClassesCreeesParNom();
  const std::map<std::string, std::string> reference = LireListeClasses("reference.txt", false);
  const std::map<std::string, std::string> notres = LireListeClasses("nos-classes.txt", true);
  ASSERT_FALSE(recensees.empty());
  ASSERT_FALSE(reference.empty());

  for (const std::string& nom : recensees)
    EXPECT_TRUE(reference.count(nom) || notres.count(nom)) << nom << " : recensée, dans aucune des deux listes";
  for (const auto& [nom, raison] : reference) {
    EXPECT_TRUE(recensees.count(nom)) << nom << " : de la référence, non recensée sous ce nom";
    EXPECT_FALSE(notres.count(nom)) << nom << " : dans les deux listes";
  }
  for (const auto& [nom, raison] : notres)
    EXPECT_TRUE(recensees.count(nom)) << nom << " : de nos classes, non recensée";

  FinaliserUnitesServiceWeb();
}

}  // namespace
}  // namespace kc::essai_unites_initialisation_unites
