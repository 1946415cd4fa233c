/*
 * Fills the resource fixture: the two services under test are created on the root, then a recorder
 * is registered for each service they call outside. The recorders share one journal, so a test can
 * check the order of calls across services. Authentication and partition creations also write a
 * real record and hand its number back to the caller.
 */
#include "tests/services/RessourcesEssai.h"

#include "model/services/Cursus_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/Partition_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/Utilisateurs_idl.h"

namespace kc::essai_services {

namespace {

// A recording service whose every operation is journalled as
// "nom.Operation" (a behaviour given later replaces the journalling).
template <class I>
TServiceEnregistreur& Enregistreur(TListeProxiesServicesInvocables& liste, std::vector<Intf<IInterface>>& gardes,
                                   std::vector<std::string>& journal, const std::string& nom) {
  TServiceEnregistreur& e = essai_traitements::InscrireEnregistreur<I>(liste, gardes);
  Intf<IInfoServiceInvocable> info = InfoServiceDe<I>();
  // Slots 0 to 2 belong to IInterface, so the interface's own operations start at 3.
  for (int32_t m = 3; m < info->GetNombreMethodes(); ++m) {
    const std::string op = info->GetInfoMethodeDIndice(m)->FNom;
    // The name and the operation are captured by value because they are gone when the recorder is
    // called; the journal is captured by reference and must outlive the recorder.
    e.Comportements[op] = [&journal, nom, op](const TAppel&) { journal.push_back(nom + "." + op); };
  }
  return e;
}

}  // namespace

void Ressources::SetUp() {
  RacineDesServices::SetUp();
  TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
  Impl = Service<TServiceRessourceEssai>();
  // Both services read the same set, so a right added during a test is refused by both from the
  // next check.
  Impl->Refuses = &Refuses;
  ImplSalle = Service<TServiceSalleEssai>();
  ImplSalle->Refuses = &Refuses;
  S = Liste.GetService<IServiceRessource>();
  Salles = Liste.GetService<IServiceSalle>();
  Auth = &Enregistreur<IServiceAuthentifiant>(Liste, Gardes, Journal, "Authentifiant");
  // This assignment replaces the journalling behaviour, so the new one must write its own journal
  // line.
  Auth->Comportements["Creer"] = [this](const TAppel& a) {
    Journal.push_back("Authentifiant.Creer");
    TypeAuthentifiant r;
    Racine->XiAuthentifiant()->InitialiserArticle(r);
    r.NumeroIndividu = a.Valeur<uint32_t>("ANumeroIndividu");
    r.GenreConnexion = a.Valeur<TypeGenreConnexion>("AGenreConnexion");
    r.GenreAuthentifiant = a.Valeur<TypeGenreAuthentifiant>("AGenreAuthentifiant");
    r.Login = a.Valeur<TypeLoginChiffre>("ALogin");
    r.MotDePasse = a.Valeur<TypeMotDePasseChiffre>("AMotDePasse");
    // Valeur gives access to the argument itself: assigning to it returns the new number through
    // the caller's output parameter.
    a.Valeur<uint32_t>("ANumeroCree") = Racine->XiAuthentifiant()->Creer(r);
  };
  Partition = &Enregistreur<IServicePartition>(Liste, Gardes, Journal, "Partition");
  Partition->Comportements["Creer"] = [this](const TAppel& a) {
    Journal.push_back("Partition.Creer");
    a.Valeur<uint32_t>("ANumeroCree") = CreerPartition(a.Valeur<uint32_t>("ANumeroClasse"), a.Valeur<std::string>("ANom"));
  };
  Famille = &Enregistreur<IServiceFamille>(Liste, Gardes, Journal, "Famille");
  Cursus = &Enregistreur<IServiceRessourceCursus>(Liste, Gardes, Journal, "RessourceCursus");
  // When the flag is false, Professeur stays null and the list has no recorder for that interface.
  if (ProfesseurEnregistre) Professeur = &Enregistreur<IServiceProfesseur>(Liste, Gardes, Journal, "Professeur");
  Groupe = &Enregistreur<IServiceGroupe>(Liste, Gardes, Journal, "Groupe");
  Personnel = &Enregistreur<IServicePersonnel>(Liste, Gardes, Journal, "Personnel");
  Enregistreur<IServiceRelationHistoriqueRessourceEleve>(Liste, Gardes, Journal, "RelationHistoriqueRessourceEleve");
  Enregistreur<IServiceRelationHistoriqueRessourcePeriodeNotation>(Liste, Gardes, Journal,
                                                                    "RelationHistoriqueRessourcePeriodeNotation");
  Modules = &Enregistreur<IServiceModuleNotationHistorique>(Liste, Gardes, Journal, "ModuleNotationHistorique");
  Historiques = &Enregistreur<IServiceRessourceHistorique>(Liste, Gardes, Journal, "RessourceHistorique");
}

}  // namespace kc::essai_services
