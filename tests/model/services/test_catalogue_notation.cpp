// The business services of marks, users and messaging: operations at their
// tabulated indexes, and the product interfaces after their common part.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/services/Maquettes_idl.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/ServiceNotation_idl.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_services_catalogue_notation {

using namespace kc;

namespace {

// Keeps the order of the interface's method table, so comparing the result with a list checks the
// names, their positions and the number of operations at once.
std::vector<std::string> Noms(const TInfoTypeService& t) {
  std::vector<std::string> noms;
  for (const TInfoMethodeType& m : t.Interface->Methodes) noms.push_back(m.Nom);
  return noms;
}

}  // namespace

// Report cards (31 operations) and transcripts (26): the operations each kind
// lacks leave no gap.
TEST(CatalogueNotation, TemplateOperationsAtTheirIndexes) {
  // The place in the list is the expected index, from "Creer" at 0 to
  // "ModifierNumeroSignatureTableau" at 30. Inserting a name in the middle shifts all that follow
  // it.
  const std::vector<std::string> bulletin = {
      "Creer", "SupprimerTableau", "ModifierLibelle", "ModifierEstParDefaut", "ModifierTitreTableau",
      "ModifierOptionEnteteEtablissementTableau", "ModifierNomEnteteTableau", "ModifierNumeroEnteteTableau",
      "AjouterOptionsAffichageEleveTableau", "EnleverOptionsAffichageEleveTableau",
      "AjouterOptionsAffichageDestinataireTableau", "EnleverOptionsAffichageDestinataireTableau",
      "AjouterOptionsAffichageMentionParticuliereTableau", "EnleverOptionsAffichageMentionParticuliereTableau",
      "ModifierLibelleMentionTableau", "ModifierLibelleAppreciationTableau", "ModifierLibelleCorrectionTableau",
      "ModifierLibelleMoyenneCorrigeeTableau", "AjouterOptionsAffichageServiceEtMoyenneTableau",
      "EnleverOptionsAffichageServiceEtMoyenneTableau", "AjouterOptionsAffichageQuelsServicesTableau",
      "EnleverOptionsAffichageQuelsServicesTableau", "AjouterOptionsAffichageQuelsSousServicesTableau",
      "EnleverOptionsAffichageQuelsSousServicesTableau", "AjouterOptionsAffichageZizAzovarezTableau",
      "EnleverOptionsAffichageZizAzovarezTableau", "AjouterOptionsAffichageAppreciationTableau",
      "EnleverOptionsAffichageAppreciationTableau", "ModifierAvecSignataireTableau", "ModifierNomSignataireTableau",
      "ModifierNumeroSignatureTableau"};
  // Shares its first 15 names, indexes 0 to 14, with the report card, then parts from it.
  // "AjouterOptionsAffichageQuelsServicesTableau" is at 20 there but at 17 here, because this kind
  // has two operations on assignments where the other has five on appreciation, correction and
  // averages. The same operation name therefore does not mean the same index in both services.
  const std::vector<std::string> releve = {
      "Creer", "SupprimerTableau", "ModifierLibelle", "ModifierEstParDefaut", "ModifierTitreTableau",
      "ModifierOptionEnteteEtablissementTableau", "ModifierNomEnteteTableau", "ModifierNumeroEnteteTableau",
      "AjouterOptionsAffichageEleveTableau", "EnleverOptionsAffichageEleveTableau",
      "AjouterOptionsAffichageDestinataireTableau", "EnleverOptionsAffichageDestinataireTableau",
      "AjouterOptionsAffichageMentionParticuliereTableau", "EnleverOptionsAffichageMentionParticuliereTableau",
      "ModifierLibelleMentionTableau", "AjouterOptionsAffichageDevoirsTableau",
      "EnleverOptionsAffichageDevoirsTableau", "AjouterOptionsAffichageQuelsServicesTableau",
      "EnleverOptionsAffichageQuelsServicesTableau", "AjouterOptionsAffichageQuelsSousServicesTableau",
      "EnleverOptionsAffichageQuelsSousServicesTableau", "AjouterOptionsAffichageZizAzovarezTableau",
      "EnleverOptionsAffichageZizAzovarezTableau", "ModifierAvecSignataireTableau", "ModifierNomSignataireTableau",
      "ModifierNumeroSignatureTableau"};
  // Checks the lists typed above before they are used: a name lost while editing them stops the
  // test here instead of showing up as a difference in the service.
  ASSERT_EQ(bulletin.size(), 31u);
  ASSERT_EQ(releve.size(), 26u);
  EXPECT_EQ(Noms(IServiceMaquetteBulletin::InfoType()), bulletin);
  EXPECT_EQ(Noms(IServiceMaquetteReleve::InfoType()), releve);
}

TEST(CatalogueNotation, MarkingServiceOperationsInSlotOrder) {
  // Deletion closes this service, at index 30, whereas the two template services have theirs at
  // index 1. The comparison also covers the length, so an extra operation in the service fails
  // too.
  const std::vector<std::string> attendus = {
      "Creer", "GenerationAutomatique", "Fusionner", "ModifierMatiere", "ModifierModule", "ModifierOrdre",
      "ModifierEstFacultatif", "ModifierAvecParamParDefaut", "ModifierPere", "ModifierOptionsBulletin",
      "AjouterRessources", "EnleverRessources", "AjouterPeriodesNotation", "EnleverPeriodesNotation",
      "ModifierPeriodesActives", "ModifierMoyenneEliminatoireECTS", "ModifierMoyenneParSousMatiereDePeriodeNotation",
      "ModifierAvecBonusDePeriodeNotation", "ModifierCoefficientDePeriodeNotation",
      "ModifierArrondiEleveDePeriodeNotation", "ModifierArrondiClasseDePeriodeNotation",
      "ModifierCoefficientNoteHauteDePeriodeNotation", "ModifierCoefficientNoteBasseDePeriodeNotation",
      "ModifierBonusMalusDEleve", "ModifierNombrePointECTS", "ModifierMoyenneSeuilECTS", "AjouterGenresDeNotation",
      "EnleverGenresDeNotation", "ModifierCoefficientDeGenreNotation", "ModifierGenreParDefautDeService",
      "Supprimer"};
  EXPECT_EQ(Noms(IServiceServiceNotation::InfoType()), attendus);
}

// A product interface derives from the part common to the maker's products:
// the common operations come first, at the same indexes, then its own.
TEST(CatalogueNotation, ProductInterfacesFollowTheirCommonPart) {
  // Only the operations a product adds are written out in propres; the inherited ones are read
  // from commun when the test runs.
  struct TCouple {
    const TInfoTypeService& produit;
    const TInfoTypeService& commun;
    std::vector<std::string> propres;
  };
  // The added operations start where the common part ends. IServiceLettreEnvoyeeCP has 10
  // operations, so the product's "Creer" is at index 10 and "GererSuppressionCibleOuDestinataire"
  // at 11. For signatures, "Supprimer" at index 4 is distinct from the common "_Supprimer" at
  // index 3.
  const TCouple couples[] = {
      {IServiceLettreEnvoyee::InfoType(), IServiceLettreEnvoyeeCP::InfoType(),
       {"Creer", "GererSuppressionCibleOuDestinataire"}},
      {IServiceLettreType::InfoType(), IServiceLettreTypeCP::InfoType(), {"Creer", "ModifierCategorie"}},
      {IServiceMailType::InfoType(), IServiceMailTypeCP::InfoType(), {"Creer", "Modifier"}},
      {IServiceSMSType::InfoType(), IServiceSMSTypeCP::InfoType(),
       {"Creer", "Modifier", "ModifierGenreDestinataire", "ModifierCategorie"}},
      {IServiceSMSEnvoye::InfoType(), IServiceSMSEnvoyeCP::InfoType(),
       {"Creer", "GererSuppressionCibleOuDestinataire"}},
      {IServiceEntete::InfoType(), IServiceEnteteCP::InfoType(), {"Supprimer", "SupprimerTableau"}},
      {IServiceSignature::InfoType(), IServiceSignatureCP::InfoType(), {"Supprimer"}},
  };
  for (const TCouple& c : couples) {
    // Adds the service's name to a failure, since the rows share the same assertion.
    SCOPED_TRACE(c.produit.Nom);
    // The expected list is the common part followed by the product's own names, so a product that
    // reorders, drops or inserts a common operation fails even if it has the right names.
    std::vector<std::string> attendus = Noms(c.commun);
    attendus.insert(attendus.end(), c.propres.begin(), c.propres.end());
    EXPECT_EQ(Noms(c.produit), attendus);
  }
  // The common parts as their tables list them.
  EXPECT_EQ(Noms(IServiceLettreEnvoyeeCP::InfoType()),
            (std::vector<std::string>{"ModifierLettreType", "ModifierLettreTypeTableau", "ModifierDateEnvoi",
                                      "ModifierMedia", "ModifierMediaTableau", "ChangeModeSuppressionFichierExterne",
                                      "SupprimerToutesAvant", "Supprimer", "SupprimerTableau", "SupprimerToutes"}));
  // The loop compares each product with its common part as it stands, so a wrong name present in
  // both would pass there. Literal lists are what catch it.
  EXPECT_EQ(Noms(IServiceSignatureCP::InfoType()),
            (std::vector<std::string>{"Creer", "ModifierLibelle", "ModifierLogo", "_Supprimer"}));
  // Only the count is checked, which fixes where the product's own operations begin: "Supprimer"
  // at index 22 and "SupprimerTableau" at 23.
  EXPECT_EQ(Noms(IServiceEnteteCP::InfoType()).size(), 22u);
}

}  // namespace essai_model_services_catalogue_notation
