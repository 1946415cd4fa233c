// The registration of the services of classes, groups, subjects, options
// and partitions: each parameter that holds article numbers sits at its
// place in its operation and travels as an ident of its table; every other
// parameter of the service's own operations keeps the bare serialiser.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "netbase/SerialisateursArticles.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/MatieresPonderations.h"
#include "services/ServiceClasse.h"
#include "services/ServiceGroupe.h"
#include "services/ServiceMatiere.h"
#include "services/ServiceOption.h"
#include "services/ServicePartition.h"
#include "tests/services/ServicesRacineEssai.h"

using namespace kc;
using essai_services::RacineDesServices;

namespace kc::essai_enregistrement {

using TTableDe = std::function<TXiClientServeur_*(TBaseXiKC&)>;

TXiClientServeur_* TableRessources(TBaseXiKC& r) { return r.XiRessource(); }
TXiClientServeur_* TablePartitions(TBaseXiKC& r) { return r.XiPartition(); }
TXiClientServeur_* TableMatieres(TBaseXiKC& r) { return r.XiMatiere(); }
TXiClientServeur_* TableCopiesUtilisateur(TBaseXiKC& r) { return r.XiCopieUtilisateur(); }
TXiClientServeur_* TableMaquettesBulletin(TBaseXiKC& r) { return r.XiMaquetteBulletin(); }
TXiClientServeur_* TableMaquettesReleve(TBaseXiKC& r) { return r.XiMaquetteReleve(); }

// One declared parameter: the service's interface, the operation, the
// parameter's place in the operation (from 0) and its name ("X.Elements"
// for the elements of array X), and the table of its numbers.
struct TypeDeclaration {
  TGUID Interface;
  const char* NomInterface;
  const char* Operation;
  int32_t Position;
  const char* Parametre;
  TTableDe Table;
};

// Each service's own operations start after those of IInterface, and after
// the shared resource operations for a resource service.
struct TypeService {
  TGUID Interface;
  const char* Nom;
  std::function<void()> Creer;
  Intf<IInfoServiceInvocable> (*Nue)();
  int32_t PremiereOperation;
};

}  // namespace kc::essai_enregistrement

namespace {

class EnregistrementServicesRessources : public RacineDesServices {};

TEST_F(EnregistrementServicesRessources, ParametresDeclaresALeurPlaceSurLeursTables) {
  using namespace kc::essai_enregistrement;
  const int32_t partagees = InfoServiceDe<IServiceRessource>()->GetNombreMethodes();
  const TypeService services[] = {
      {IServiceClasse::IID, "IServiceClasse", [this] { Service<TServiceClasse>(); },
       [] { return InfoServiceDe<IServiceClasse>(); }, partagees},
      {IServiceGroupe::IID, "IServiceGroupe", [this] { Service<TServiceGroupe>(); },
       [] { return InfoServiceDe<IServiceGroupe>(); }, partagees},
      {IServiceMatiere::IID, "IServiceMatiere", [this] { Service<TServiceMatiere>(); },
       [] { return InfoServiceDe<IServiceMatiere>(); }, 3},
      {IServiceOption::IID, "IServiceOption", [this] { Service<TServiceOption>(); },
       [] { return InfoServiceDe<IServiceOption>(); }, partagees},
      {IServicePartition::IID, "IServicePartition", [this] { Service<TServicePartition>(); },
       [] { return InfoServiceDe<IServicePartition>(); }, 3},
  };
  const TypeDeclaration declarations[] = {
      // Classes: the shared operations first (one of them here), then the
      // class's own.
      {IServiceClasse::IID, "IServiceClasse", "ModifierNom", 0, "ANumeroRessource", TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "Creer", 4, "ANumeroCree", TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "ModifierLiensSelonEleves", 0, "ANumeroRessource", TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "ModifierLiensSelonElevesDuTableau", 0, "ATableauClasses.Elements",
       TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "ModifierMaquetteBulletinDuTableau", 0, "ATableauClasses.Elements",
       TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "ModifierMaquetteBulletinDuTableau", 1, "ANumeroMaquette",
       TableMaquettesBulletin},
      {IServiceClasse::IID, "IServiceClasse", "ModifierMaquetteReleveDuTableau", 0, "ATableauClasses.Elements",
       TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "ModifierMaquetteReleveDuTableau", 1, "ANumeroMaquette",
       TableMaquettesReleve},
      {IServiceClasse::IID, "IServiceClasse", "ModifierCoordinateurDuTableau", 0, "ATableauClasses.Elements",
       TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "ModifierCoordinateurDuTableau", 1, "ANumeroProfesseur", TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "RepartirLesEtudiants", 0, "ATableauClasses.Elements", TableRessources},
      {IServiceClasse::IID, "IServiceClasse", "RepartirLesEtudiants", 1, "AParametresRepartition.NumeroPartition",
       TablePartitions},
      {IServiceClasse::IID, "IServiceClasse", "RepartirLesEtudiantsDansLesPartitions", 0,
       "ATableauPartitions.Elements", TablePartitions},
      // Groups.
      {IServiceGroupe::IID, "IServiceGroupe", "ModifierNom", 0, "ANumeroRessource", TableRessources},
      {IServiceGroupe::IID, "IServiceGroupe", "Creer", 4, "ANumeroCree", TableRessources},
      {IServiceGroupe::IID, "IServiceGroupe", "AjouterComposante", 0, "ANumeroRessource", TableRessources},
      {IServiceGroupe::IID, "IServiceGroupe", "AjouterComposante", 1, "ANumeroGroupe", TableRessources},
      {IServiceGroupe::IID, "IServiceGroupe", "SoustraireComposante", 0, "ANumeroRessource", TableRessources},
      {IServiceGroupe::IID, "IServiceGroupe", "SoustraireComposante", 1, "ANumeroGroupe", TableRessources},
      {IServiceGroupe::IID, "IServiceGroupe", "TransfererComposante", 0, "ANumeroGroupeOrigine", TableRessources},
      {IServiceGroupe::IID, "IServiceGroupe", "TransfererComposante", 1, "ANumeroComposante", TableRessources},
      {IServiceGroupe::IID, "IServiceGroupe", "TransfererComposante", 2, "ANumeroGroupeDestinataire", TableRessources},
      // Subjects (their numbers do not travel yet: the table has no network
      // table, the declaration is there for when it has one).
      {IServiceMatiere::IID, "IServiceMatiere", "Creer", 3, "ANumeroCree", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierChampsImportation", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierCode", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierLibelle", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierNomComplet", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierIdentifiant", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierCoeff", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierMHJDuTableau", 0, "ATableauMatieres.Elements", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierMHHDuTableau", 0, "ATableauMatieres.Elements", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierMaxHeuresJour", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierMaxHeuresHebdo", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierCouleur", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierCouleurTableau", 0, "ATableauMatieres.Elements", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierPublication", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierPublicationTableau", 0, "ATableauMatieres.Elements",
       TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierNonImprimable", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierProprio", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierProprio", 1, "ANumeroCopieUtilisateur", TableCopiesUtilisateur},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierProprioTableau", 0, "ATableauMatieres.Elements", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "ModifierProprioTableau", 1, "ANumeroCopieUtilisateur",
       TableCopiesUtilisateur},
      {IServiceMatiere::IID, "IServiceMatiere", "EffacerIdentifiantTableau", 0, "ATableauMatieres.Elements",
       TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "Supprimer", 0, "ANumeroMatiere", TableMatieres},
      {IServiceMatiere::IID, "IServiceMatiere", "SupprimerTableau", 0, "ATableauMatieres.Elements", TableMatieres},
      // Options: the shared operations first (one of them here), then the
      // option's own.
      {IServiceOption::IID, "IServiceOption", "ModifierNom", 0, "ANumeroRessource", TableRessources},
      {IServiceOption::IID, "IServiceOption", "Creer", 3, "ANumeroPartition", TablePartitions},
      {IServiceOption::IID, "IServiceOption", "Creer", 5, "ANumeroCree", TableRessources},
      {IServiceOption::IID, "IServiceOption", "CreerPourTableauPartition", 3, "ATableauPartition.Elements",
       TablePartitions},
      {IServiceOption::IID, "IServiceOption", "CreerPourTableauPartition", 6, "ANumerosCrees.Elements", TableRessources},
      // Partitions.
      {IServicePartition::IID, "IServicePartition", "Creer", 1, "ANumeroClasse", TableRessources},
      {IServicePartition::IID, "IServicePartition", "Creer", 2, "ANumeroCree", TablePartitions},
      {IServicePartition::IID, "IServicePartition", "CreerPourTableauClasse", 1, "ATableauClasse.Elements",
       TableRessources},
      {IServicePartition::IID, "IServicePartition", "DupliquerDeLaPromotion", 0, "ANumeroClasseADupliquer",
       TableRessources},
      {IServicePartition::IID, "IServicePartition", "DupliquerDeLaPromotion", 1, "ANumeroClasseDupliquee",
       TableRessources},
      {IServicePartition::IID, "IServicePartition", "ModifierNom", 0, "ANumeroPartition", TablePartitions},
      {IServicePartition::IID, "IServicePartition", "ModifierNomTableau", 0, "ATableauPartitions.Elements",
       TablePartitions},
      {IServicePartition::IID, "IServicePartition", "Supprimer", 0, "ANumeroPartition", TablePartitions},
      {IServicePartition::IID, "IServicePartition", "SupprimerTableau", 0, "ATableauPartitions.Elements",
       TablePartitions},
  };

  for (const TypeService& s : services) s.Creer();

  const auto description = [&](const TGUID& iid) -> Intf<IInfoServiceInvocable> {
    Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(iid);
    auto* generique = proxy ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get()) : nullptr;
    return generique ? generique->GetInfoService() : nullptr;
  };
  const auto methode = [](IInfoServiceInvocable& info, const std::string& nom) -> TInfoMethodeServiceInvocable* {
    for (int32_t m = 3; m < info.GetNombreMethodes(); ++m)
      if (info.GetInfoMethodeDIndice(m)->FNom == nom) return info.GetInfoMethodeDIndice(m);
    return nullptr;
  };

  // Each row: the parameter at its place, declared on its table.
  std::map<std::string, std::set<std::string>> attendus;
  for (const TypeDeclaration& d : declarations) {
    SCOPED_TRACE(std::string(d.NomInterface) + "." + d.Operation + "." + d.Parametre);
    attendus[d.NomInterface].insert(std::string(d.Operation) + "." + d.Parametre);
    Intf<IInfoServiceInvocable> info = description(d.Interface);
    ASSERT_TRUE(info) << "service non recensé";
    TInfoMethodeServiceInvocable* m = methode(*info, d.Operation);
    ASSERT_NE(m, nullptr);
    const std::string parametre = d.Parametre;
    const std::string racine = parametre.substr(0, parametre.find('.'));
    // The operation's parameters in order (a function's result aside).
    std::vector<std::string> ordre;
    for (int32_t k = 0; k < m->GetNombreParametres(); ++k)
      if (m->GetIEmeInfoParametre(k)->FNom != "Result") ordre.push_back(m->GetIEmeInfoParametre(k)->FNom);
    ASSERT_LT(static_cast<size_t>(d.Position), ordre.size());
    EXPECT_EQ(ordre[static_cast<size_t>(d.Position)], racine);
    TInfoParametreServiceInvocable* p = m->GetInfoParametre(parametre);
    ASSERT_NE(p, nullptr);
    auto* numero = dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get());
    ASSERT_NE(numero, nullptr) << "non déclaré";
    EXPECT_EQ(numero->Table(), d.Table(*Racine));
  }

  // The other parameters of each service's own operations are left bare.
  for (const TypeService& s : services) {
    SCOPED_TRACE(s.Nom);
    Intf<IInfoServiceInvocable> info = description(s.Interface);
    ASSERT_TRUE(info);
    Intf<IInfoServiceInvocable> nue = s.Nue();
    ASSERT_EQ(info->GetNombreMethodes(), nue->GetNombreMethodes());
    for (int32_t i = s.PremiereOperation; i < info->GetNombreMethodes(); ++i) {
      TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDIndice(i);
      TInfoMethodeServiceInvocable* n = nue->GetInfoMethodeDIndice(i);
      for (int32_t k = 0; k < m->GetNombreParametres(); ++k) {
        const std::string nom = m->GetIEmeInfoParametre(k)->FNom;
        for (const std::string& suffixe : {std::string(), std::string(".Elements")}) {
          if (attendus[s.Nom].count(m->FNom + "." + nom + suffixe)) continue;
          // Only arrays have elements.
          if (!suffixe.empty() && nom.rfind("ATableau", 0) != 0 && nom.rfind("ANumeros", 0) != 0) continue;
          TInfoParametreServiceInvocable* p = m->GetInfoParametre(nom + suffixe);
          TInfoParametreServiceInvocable* q = n->GetInfoParametre(nom + suffixe);
          if (!p || !q) continue;
          EXPECT_EQ(dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get()), nullptr)
              << m->FNom << "." << nom << suffixe;
        }
      }
    }
  }
}

}  // namespace
