// The registration of the services of classes, groups, subjects, options
// and partitions: each parameter that holds article numbers sits at its
// place in its operation and travels as an ident of its table; no other
// parameter of the service's own operations is declared.
#include <string>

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

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_enregistrement_services_ressources {

using namespace kc;
using essai_services::RacineDesServices;

namespace {

// Compares the declared article numbers of five services with expected rows, one block per
// interface. Classes, groups and options extend the shared resource interface, so their checks
// start after its operations; subjects and partitions do not, and start at slot 3. The test
// computes the shared count, makes the Service calls that the lookups in Liste depend on, and then
// runs VerifierNumerosSurTables with the tables of Racine.
class EnregistrementServicesRessources : public RacineDesServices {};

// The shared resource operations come before a resource service's own: only
// the latter must keep the bare serialiser where no row declares them.
TEST_F(EnregistrementServicesRessources, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  using essai_services::VerifierNumerosSurTables;
  // Taken from the interface description rather than written as a number, so the three resource
  // blocks follow when a shared operation is added or removed.
  const int32_t partagees = InfoServiceDe<IServiceRessource>()->GetNombreMethodes();
  // These calls precede the blocks because each block looks its interface up in Liste.
  Service<TServiceClasse>();
  Service<TServiceGroupe>();
  Service<TServiceMatiere>();
  Service<TServiceOption>();
  Service<TServicePartition>();
  {
    // Names the interface in failure messages, since the five blocks go through the same helper;
    // the trace ends with the braces.
    SCOPED_TRACE("IServiceClasse");
    // "RepartirLesEtudiants" has its partition inside a record, so the row names the field,
    // AParametresRepartition.NumeroPartition, while the position remains that of the record, 1.
    // The two template operations use the same parameter name, ANumeroMaquette, on different
    // tables: report templates for one and transcript templates for the other. Swapping those
    // tables would leave names and positions right and only the table wrong.
    const TypeNumeroSurTable attendus[] = {
        {"ModifierNom", "ANumeroRessource", Racine->XiRessource(), 0},
        {"Creer", "ANumeroCree", Racine->XiRessource(), 4},
        {"ModifierLiensSelonEleves", "ANumeroRessource", Racine->XiRessource(), 0},
        {"ModifierLiensSelonElevesDuTableau", "ATableauClasses.Elements", Racine->XiRessource(), 0},
        {"ModifierMaquetteBulletinDuTableau", "ATableauClasses.Elements", Racine->XiRessource(), 0},
        {"ModifierMaquetteBulletinDuTableau", "ANumeroMaquette", Racine->XiMaquetteBulletin(), 1},
        {"ModifierMaquetteReleveDuTableau", "ATableauClasses.Elements", Racine->XiRessource(), 0},
        {"ModifierMaquetteReleveDuTableau", "ANumeroMaquette", Racine->XiMaquetteReleve(), 1},
        {"ModifierCoordinateurDuTableau", "ATableauClasses.Elements", Racine->XiRessource(), 0},
        {"ModifierCoordinateurDuTableau", "ANumeroProfesseur", Racine->XiRessource(), 1},
        {"RepartirLesEtudiants", "ATableauClasses.Elements", Racine->XiRessource(), 0},
        {"RepartirLesEtudiants", "AParametresRepartition.NumeroPartition", Racine->XiPartition(), 1},
        {"RepartirLesEtudiantsDansLesPartitions", "ATableauPartitions.Elements", Racine->XiPartition(), 0},
    };
    // With the shared count as start, an undeclared parameter of a shared resource operation does
    // not count against this list; the class operations themselves are held to it in full.
    VerifierNumerosSurTables(Liste, IServiceClasse::IID, attendus, partagees);
  }
  {
    SCOPED_TRACE("IServiceGroupe");
    // Groups and their components are both idents of the resource table, so the table cannot
    // reveal a mix-up between them. In "TransfererComposante" the positions do it: origin at 0,
    // component at 1, destination at 2.
    const TypeNumeroSurTable attendus[] = {
        {"ModifierNom", "ANumeroRessource", Racine->XiRessource(), 0},
        {"Creer", "ANumeroCree", Racine->XiRessource(), 4},
        {"AjouterComposante", "ANumeroRessource", Racine->XiRessource(), 0},
        {"AjouterComposante", "ANumeroGroupe", Racine->XiRessource(), 1},
        {"SoustraireComposante", "ANumeroRessource", Racine->XiRessource(), 0},
        {"SoustraireComposante", "ANumeroGroupe", Racine->XiRessource(), 1},
        {"TransfererComposante", "ANumeroGroupeOrigine", Racine->XiRessource(), 0},
        {"TransfererComposante", "ANumeroComposante", Racine->XiRessource(), 1},
        {"TransfererComposante", "ANumeroGroupeDestinataire", Racine->XiRessource(), 2},
    };
    VerifierNumerosSurTables(Liste, IServiceGroupe::IID, attendus, partagees);
  }
  {
    SCOPED_TRACE("IServiceMatiere");
    // Subjects have their own table, so no row here refers to the resource table. The owner
    // operations add a second number at position 1, on the user-copy table, after the subject or
    // the array of subjects. Operations on one subject use ANumeroMatiere and array operations
    // ATableauMatieres.Elements, both at position 0.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroCree", Racine->XiMatiere(), 3},
        {"ModifierChampsImportation", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierCode", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierLibelle", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierNomComplet", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierIdentifiant", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierCoeff", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierMHJDuTableau", "ATableauMatieres.Elements", Racine->XiMatiere(), 0},
        {"ModifierMHHDuTableau", "ATableauMatieres.Elements", Racine->XiMatiere(), 0},
        {"ModifierMaxHeuresJour", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierMaxHeuresHebdo", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierCouleur", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierCouleurTableau", "ATableauMatieres.Elements", Racine->XiMatiere(), 0},
        {"ModifierPublication", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierPublicationTableau", "ATableauMatieres.Elements", Racine->XiMatiere(), 0},
        {"ModifierNonImprimable", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierProprio", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"ModifierProprio", "ANumeroCopieUtilisateur", Racine->XiCopieUtilisateur(), 1},
        {"ModifierProprioTableau", "ATableauMatieres.Elements", Racine->XiMatiere(), 0},
        {"ModifierProprioTableau", "ANumeroCopieUtilisateur", Racine->XiCopieUtilisateur(), 1},
        {"EffacerIdentifiantTableau", "ATableauMatieres.Elements", Racine->XiMatiere(), 0},
        {"Supprimer", "ANumeroMatiere", Racine->XiMatiere(), 0},
        {"SupprimerTableau", "ATableauMatieres.Elements", Racine->XiMatiere(), 0},
    };
    // Starts at 3 and not at partagees: the subject interface has no shared resource operations,
    // and the larger start would leave its first operations unchecked.
    VerifierNumerosSurTables(Liste, IServiceMatiere::IID, attendus, 3);
  }
  {
    SCOPED_TRACE("IServiceOption");
    // The partition stays at position 3 in both forms, while the result moves from 5 to 6 because
    // the array form has one more parameter in between. The numbers going in are partitions and
    // those coming out are resources.
    const TypeNumeroSurTable attendus[] = {
        {"ModifierNom", "ANumeroRessource", Racine->XiRessource(), 0},
        {"Creer", "ANumeroPartition", Racine->XiPartition(), 3},
        {"Creer", "ANumeroCree", Racine->XiRessource(), 5},
        {"CreerPourTableauPartition", "ATableauPartition.Elements", Racine->XiPartition(), 3},
        {"CreerPourTableauPartition", "ANumerosCrees.Elements", Racine->XiRessource(), 6},
    };
    VerifierNumerosSurTables(Liste, IServiceOption::IID, attendus, partagees);
  }
  {
    SCOPED_TRACE("IServicePartition");
    // "Creer" takes a class at 1 and returns a partition at 2. "CreerPourTableauClasse" has a row
    // for its classes only, so no created number may be declared there. Both parameters of
    // "DupliquerDeLaPromotion" are classes on the resource table, source at 0 and target at 1,
    // although the service deals with partitions.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroClasse", Racine->XiRessource(), 1},
        {"Creer", "ANumeroCree", Racine->XiPartition(), 2},
        {"CreerPourTableauClasse", "ATableauClasse.Elements", Racine->XiRessource(), 1},
        {"DupliquerDeLaPromotion", "ANumeroClasseADupliquer", Racine->XiRessource(), 0},
        {"DupliquerDeLaPromotion", "ANumeroClasseDupliquee", Racine->XiRessource(), 1},
        {"ModifierNom", "ANumeroPartition", Racine->XiPartition(), 0},
        {"ModifierNomTableau", "ATableauPartitions.Elements", Racine->XiPartition(), 0},
        {"Supprimer", "ANumeroPartition", Racine->XiPartition(), 0},
        {"SupprimerTableau", "ATableauPartitions.Elements", Racine->XiPartition(), 0},
    };
    // Like the subject service, this one is checked from slot 3, so all its own operations fall
    // under the rows above.
    VerifierNumerosSurTables(Liste, IServicePartition::IID, attendus, 3);
  }
}

}  // namespace

}  // namespace essai_services_enregistrement_services_ressources
