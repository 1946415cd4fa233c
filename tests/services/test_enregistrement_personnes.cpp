// The registration of the services of students, guardians, their
// relations and the twelve reference lists: each parameter that holds
// article numbers sits at its place and travels as an ident of its table,
// and no other parameter is declared. The whole records (guardians,
// relations, professions, situations, kinship links) are declared where
// their table travels: the loopback tests check those.
#include <gtest/gtest.h>

#include "model/BaseXiKC.h"
#include "model/ListesLibelles.h"
#include "model/ListesReference.h"
#include "model/RelationsCours.h"
#include "model/Responsables.h"
#include "model/Stages.h"
#include "services/ServiceEleve.h"
#include "services/ServiceResponsable.h"
#include "services/ServicesListesReference.h"
#include "tests/services/ServicesRacineEssai.h"

using namespace kc;
using essai_services::RacineDesServices;
using essai_services::TypeNumeroSurTable;
using essai_services::VerifierNumerosSurTables;

namespace essai_enregistrement_personnes {

// Adds nothing to the shared fixture; it only gives these tests their own suite name. Each test
// registers its services, then hands VerifierNumerosSurTables one table of rows per interface:
// operation, parameter, expected table and position counted from zero. The rows are written out by
// hand and not derived from the registration, so a change in a service's declarations must be
// matched here deliberately.
class EnregistrementPersonnes : public RacineDesServices {};

// The student service is the largest one here, so it has a test to itself. Its rows reach well
// beyond the student table: resources, places, countries, relations, users and external files
// appear too, each of which must be named as the table its number belongs to.
TEST_F(EnregistrementPersonnes, StudentServiceDeclaresEveryNumberOfItsSeventyEightOperations) {
  Service<TServiceEleve>();
  // The tables are read from the fixture's base. An expected table is a pointer, so it is the very
  // table object of this base that has to be found in the declaration, not one of the same kind
  // elsewhere.
  TBaseXiKC& b = *Racine;
  // The count includes the three entries that come before the service's own operations, so 3 + 78
  // gives 81. An operation added without any declared number would leave the rows below unchanged
  // but alter this count. The assertion is fatal, so a wrong count ends the test before the rows
  // are compared.
  ASSERT_EQ(InfoServiceDe<IServiceEleve>()->GetNombreMethodes(), 3 + 78);
  // Names must match the registration letter for letter, including
  // ModifierDestinataireEnvoiInfoEleveTabeauPourTableau, and they are not uniform: the admission
  // mode is ANumeroModaliteAdmission in one operation and ANumeroModalite in its array form. The
  // table follows the meaning of the number, not its name: ANumeroVille belongs to the places
  // table, and the entry and exit dates of a promotion hang on the relation, not on the student.
  // ModifierPromotionsTableau has arrays at 0, 2, 3, 4 and 5, so position 1 must stay undeclared.
  const TypeNumeroSurTable attendus[] = {
    {"Creer", "ANumeroCree", b.XiEleve(), 4},
    {"InsererDansLaRessource", "ANumeroEleve", b.XiEleve(), 0},
    {"InsererDansLaRessource", "ANumeroRessource", b.XiRessource(), 1},
    {"InsererDansLaRessource", "ANumeroCree", b.XiRelationRessourceEleve(), 3},
    {"InsererTableauDansLaRessource", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"InsererTableauDansLaRessource", "ANumeroRessource", b.XiRessource(), 1},
    {"InsererTableauDansTableauRessource", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"InsererTableauDansTableauRessource", "ATableauRessources.Elements", b.XiRessource(), 1},
    {"ModifierCivilite", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierCivilite", "ANumeroCivilite", b.XiCivilite(), 1},
    {"ModifierCiviliteTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierCiviliteTableau", "ANumeroCivilite", b.XiCivilite(), 1},
    {"ModifierNom", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierNomJF", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierPrenom", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierNumeroNational", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierNumeroSecuriteS", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierCleSecuriteS", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierCommentaire", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierCotisation", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierNumeroContrat", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierAssurance", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierAssurance", "ANumeroAssurance", b.XiAssurance(), 1},
    {"ModifierMutuelle", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierMutuelle", "ANumeroMutuelle", b.XiMutuelle(), 1},
    {"ModifierMotifCotisation", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierMotifCotisation", "ANumeroMotifCotisation", b.XiMotifCotisation(), 1},
    {"ModifierDate", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierLieu", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierLieu", "ANumeroLieu", b.XiLieu(), 1},
    {"ModifierLieuTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierLieuTableau", "ANumeroLieu", b.XiLieu(), 1},
    {"ModifierPays", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierPays", "ANumeroPays", b.XiPays(), 1},
    {"ModifierPaysTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierPaysTableau", "ANumeroPays", b.XiPays(), 1},
    {"ModifierSexe", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierSexeTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierCursus", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierRedoublant", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierRedoublantTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierModaliteAdmission", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierModaliteAdmission", "ANumeroModaliteAdmission", b.XiModaliteAdmission(), 1},
    {"ModifierModaliteAdmissionTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierModaliteAdmissionTableau", "ANumeroModalite", b.XiModaliteAdmission(), 1},
    {"ModifierEmail", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierAdresse1", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierAdresse2", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierAdresse3", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierAdresse4", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierCodePostal", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierVille", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierVille", "ANumeroVille", b.XiLieu(), 1},
    {"ModifierVilleTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierVilleTableau", "ANumeroVille", b.XiLieu(), 1},
    {"ModifierPaysAdresse", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierPaysAdresse", "ANumeroPays", b.XiPays(), 1},
    {"ModifierProvinceAdresse", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierProvinceAdresse", "ANumeroProvince", b.XiProvince(), 1},
    {"ModifierTelephoneFixe", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierTelephonePortable", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierTelephonePortableIndicatif", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierTelephonePortableIndicatifTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierProprio", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierProprio", "ANumeroCopieUtilisateur", b.XiCopieUtilisateur(), 1},
    {"ModifierProprioTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierProprioTableau", "ANumeroCopieUtilisateur", b.XiCopieUtilisateur(), 1},
    {"ModifierReceptionSMS", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierReceptionSMSTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierDestinataireEnvoiInfo", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierDestinataireEnvoiInfoEleveTabeauPourTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierIdentifiant", "ANumeroEleve", b.XiEleve(), 0},
    {"EffacerIdentifiantTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierIdentifiantConnexion", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierMotDePasse", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierMotDePasseDuTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"AffecterPhoto", "ANumeroEleve", b.XiEleve(), 0},
    {"AffecterPhoto", "ANumeroPhoto", b.XiFichierExterne(), 1},
    {"GenererAutomatiquementMotDePasseTableau", "ATableau.Elements", b.XiEleve(), 0},
    {"ModifierDateEntreeDansLaPromoEleve", "ANumeroRelationRessourceEleve", b.XiRelationRessourceEleve(), 0},
    {"ModifierDateEntreeDansTableauPromoEleve", "ATableauRelRessourcesEleves.Elements", b.XiRelationRessourceEleve(), 0},
    {"ModifierDateSortieDansLaPromoEleve", "ANumeroRelationRessourceEleve", b.XiRelationRessourceEleve(), 0},
    {"ModifierDateSortieDansTableauPromoEleve", "ATableauRelRessourcesEleves.Elements", b.XiRelationRessourceEleve(), 0},
    {"ModifierIdentifiantCAS", "ANumeroEleve", b.XiEleve(), 0},
    {"EffacerIdentifiantCASTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierPublication", "ANumeroEleve", b.XiEleve(), 0},
    {"ModifierPublicationTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierPromotionsTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"ModifierPromotionsTableau", "ATabPromosAAjouterSurAnnee.Elements", b.XiRessource(), 2},
    {"ModifierPromotionsTableau", "ATabPromosASupprimerSurAnnee.Elements", b.XiRessource(), 3},
    {"ModifierPromotionsTableau", "ATabPromosEntree.Elements", b.XiRessource(), 4},
    {"ModifierPromotionsTableau", "ATabPromosSortie.Elements", b.XiRessource(), 5},
    {"TransfererTableauVersLaRessource", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"TransfererTableauVersLaRessource", "ANumeroRessourceOrigine", b.XiRessource(), 1},
    {"TransfererTableauVersLaRessource", "ANumeroRessourceDest", b.XiRessource(), 2},
    {"Supprimer", "ANumeroEleve", b.XiEleve(), 0},
    {"SupprimerTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"RetirerDeLaRessource", "ANumeroEleve", b.XiEleve(), 0},
    {"RetirerDeLaRessource", "ANumeroRessource", b.XiRessource(), 1},
    {"RetirerTableauDeLaRessource", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"RetirerTableauDeLaRessource", "ANumeroRessource", b.XiRessource(), 1},
    {"RetirerTableauDuTableauRessources", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"RetirerTableauDuTableauRessources", "ATableauRessources.Elements", b.XiRessource(), 1},
    {"SupprimerTousDesRessourcesTableau", "ATableauRessources.Elements", b.XiRessource(), 0},
    {"SupprimerToutesLesPromosDesEtudiantsTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"SupprimerToutesLesNotesInutilesDesEtudiantsTableau", "ATableauEleves.Elements", b.XiEleve(), 0},
    {"SupprimerTableauRelationsRessourceEleve", "ATableauRelationsRessourceEleve.Elements", b.XiRelationRessourceEleve(), 0},
  };
  // The three-argument form passes plain rows only; this interface has no list of numbers by kind.
  VerifierNumerosSurTables(Liste, IServiceEleve::IID, attendus);
}

// Guardians and their links to students are registered together but checked in two blocks, each
// with its own trace, so that a failure names the interface it comes from.
TEST_F(EnregistrementPersonnes, GuardianAndRelationServices) {
  Service<TServiceResponsable>();
  Service<TServiceRelationEleveResponsable>();
  TBaseXiKC& b = *Racine;
  {
    SCOPED_TRACE("IServiceResponsable");
    // Creer has no row because it carries a whole record; CreerSurModele is listed for the number
    // it returns at position 1. Most changes come in pairs, one guardian or an array of them at 0,
    // with the chosen reference at 1 in both. The array's name varies: ATableauResponsables in
    // most operations, ATableauResponsable for the CAS identifiers and the passwords, and plain
    // ATableau for password generation. As for students, the town is a number of the places table.
    const TypeNumeroSurTable attendus[] = {
      {"CreerSurModele", "ANumeroCree", b.XiResponsable(), 1},
      {"Modifier", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierVille", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierVille", "ANumeroVille", b.XiLieu(), 1},
      {"ModifierVilleTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierVilleTableau", "ANumeroVille", b.XiLieu(), 1},
      {"ModifierPays", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierPays", "ANumeroPays", b.XiPays(), 1},
      {"ModifierPaysTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierPaysTableau", "ANumeroPays", b.XiPays(), 1},
      {"ModifierDestinataireEnvoiInfo", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierDestinataireEnvoiInfoTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierSituation", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierSituation", "ANumeroSituation", b.XiSituation(), 1},
      {"ModifierSituationTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierSituationTableau", "ANumeroSituation", b.XiSituation(), 1},
      {"ModifierProfession", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierProfession", "ANumeroProfession", b.XiProfession(), 1},
      {"ModifierProfessionTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierProfessionTableau", "ANumeroProfession", b.XiProfession(), 1},
      {"ModifierAutorisationSMS", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierAutorisationSMSTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierCivilite", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierCivilite", "ANumeroCivilite", b.XiCivilite(), 1},
      {"ModifierCiviliteTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierCiviliteTableau", "ANumeroCivilite", b.XiCivilite(), 1},
      {"ModifierProvince", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierProvince", "ANumeroProvince", b.XiProvince(), 1},
      {"ModifierProvinceTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierProvinceTableau", "ANumeroProvince", b.XiProvince(), 1},
      {"Supprimer", "ANumeroResponsable", b.XiResponsable(), 0},
      {"SupprimerTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierTelephonePortableIndicatif", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierTelephonePortableIndicatifTableau", "ATableauResponsables.Elements", b.XiResponsable(), 0},
      {"ModifierMotDePasse", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierIdentifiantConnexion", "ANumeroResponsable", b.XiResponsable(), 0},
      {"ModifierIdentifiantCAS", "ANumeroResponsable", b.XiResponsable(), 0},
      {"EffacerIdentifiantCASTableau", "ATableauResponsable.Elements", b.XiResponsable(), 0},
      {"GenererAutomatiquementMotDePasseTableau", "ATableau.Elements", b.XiResponsable(), 0},
      {"ModifierMotDePasseDuTableau", "ATableauResponsable.Elements", b.XiResponsable(), 0},
    };
    // A parameter declared in the registration but absent from the rows is a failure too, so a new
    // operation with numbers needs its row here.
    VerifierNumerosSurTables(Liste, IServiceResponsable::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceRelationEleveResponsable");
    // The number at position 0 is that of the relation, not of the student or the guardian it
    // joins. Only the kinship link is a second number, at position 1 both for one relation and for
    // an array. Creating from a model returns the new relation at 1.
    const TypeNumeroSurTable attendus[] = {
      {"CreerSurModele", "ANumeroCree", b.XiRelationEleveResponsable(), 1},
      {"Modifier", "ANumeroRelationEleveResponsable", b.XiRelationEleveResponsable(), 0},
      {"ModifierLienParente", "ANumeroRelationEleveResponsable", b.XiRelationEleveResponsable(), 0},
      {"ModifierLienParente", "ANumeroLienParente", b.XiLienParente(), 1},
      {"ModifierLienParenteTableau", "ATableauRelationsEleveResponsable.Elements", b.XiRelationEleveResponsable(), 0},
      {"ModifierLienParenteTableau", "ANumeroLienParente", b.XiLienParente(), 1},
      {"Supprimer", "ANumeroRelationEleveResponsable", b.XiRelationEleveResponsable(), 0},
      {"SupprimerTableau", "ATableauRelationsEleveResponsable.Elements", b.XiRelationEleveResponsable(), 0},
    };
    // The second service is looked up in the same Liste, which is why both registrations stand
    // before the first block.
    VerifierNumerosSurTables(Liste, IServiceRelationEleveResponsable::IID, attendus);
  }
}

// The lists look alike but are not interchangeable: the name of the renaming operation, the
// presence of an array deletion and the position of the created number vary from one to the next.
// Each interface therefore has its own rows instead of one shared pattern, and a row copied from a
// neighbour needs its table, its parameter name and its position checked.
TEST_F(EnregistrementPersonnes, TheTwelveReferenceLists) {
  // The registrations are grouped at the top, so every block below finds its interface in Liste
  // whatever the order of the blocks.
  Service<TServiceAssurance>();
  Service<TServiceMutuelle>();
  Service<TServiceMotifCotisation>();
  Service<TServiceModaliteAdmission>();
  Service<TServiceCivilite>();
  Service<TServiceAvantageEnNature>();
  Service<TServiceProfession>();
  Service<TServiceSituation>();
  Service<TServiceLienParente>();
  Service<TServiceProvince>();
  Service<TServicePays>();
  Service<TServiceLieu>();
  TBaseXiKC& b = *Racine;
  {
    SCOPED_TRACE("IServiceAssurance");
    // The simplest shape, shared with the Mutuelle, MotifCotisation and Civilite blocks: a new
    // entry's number returned at 1, a renaming, a deletion and an array deletion, the last three
    // taking the existing entry or entries at 0.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiAssurance(), 1},
      {"ModifierNom", "ANumeroAssurance", b.XiAssurance(), 0},
      {"Supprimer", "ANumeroAssurance", b.XiAssurance(), 0},
      {"SupprimerTableau", "ATableauAssurances.Elements", b.XiAssurance(), 0},
    };
    VerifierNumerosSurTables(Liste, IServiceAssurance::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceMutuelle");
    // Same operations as for insurances, but on another table. As tables are compared and not only
    // names, a service wired to its neighbour's table would be caught here.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiMutuelle(), 1},
      {"ModifierNom", "ANumeroMutuelle", b.XiMutuelle(), 0},
      {"Supprimer", "ANumeroMutuelle", b.XiMutuelle(), 0},
      {"SupprimerTableau", "ATableauMutuelles.Elements", b.XiMutuelle(), 0},
    };
    VerifierNumerosSurTables(Liste, IServiceMutuelle::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceMotifCotisation");
    // The plural falls inside the array's name, ATableauMotifsCotisation, while the single number
    // is ANumeroMotifCotisation.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiMotifCotisation(), 1},
      {"ModifierNom", "ANumeroMotifCotisation", b.XiMotifCotisation(), 0},
      {"Supprimer", "ANumeroMotifCotisation", b.XiMotifCotisation(), 0},
      {"SupprimerTableau", "ATableauMotifsCotisation.Elements", b.XiMotifCotisation(), 0},
    };
    VerifierNumerosSurTables(Liste, IServiceMotifCotisation::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceModaliteAdmission");
    // There is no array deletion here, and the renaming is ModifierLibelle instead of ModifierNom.
    // Adding SupprimerTableau to the service would call for a fourth row.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiModaliteAdmission(), 1},
      {"ModifierLibelle", "ANumeroModaliteAdmission", b.XiModaliteAdmission(), 0},
      {"Supprimer", "ANumeroModaliteAdmission", b.XiModaliteAdmission(), 0},
    };
    VerifierNumerosSurTables(Liste, IServiceModaliteAdmission::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceCivilite");
    // Back to ModifierNom and an array deletion. These are the same civilities that the student
    // and guardian services refer to at position 1 of ModifierCivilite.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiCivilite(), 1},
      {"ModifierNom", "ANumeroCivilite", b.XiCivilite(), 0},
      {"Supprimer", "ANumeroCivilite", b.XiCivilite(), 0},
      {"SupprimerTableau", "ATableauCivilites.Elements", b.XiCivilite(), 0},
    };
    VerifierNumerosSurTables(Liste, IServiceCivilite::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceAvantageEnNature");
    // The renaming is ModifierLibelle, as for admission modes, but the array deletion is present;
    // its parameter puts the plural on the first word, ATableauAvantagesEnNature.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiAvantageEnNature(), 1},
      {"ModifierLibelle", "ANumeroAvantageEnNature", b.XiAvantageEnNature(), 0},
      {"Supprimer", "ANumeroAvantageEnNature", b.XiAvantageEnNature(), 0},
      {"SupprimerTableau", "ATableauAvantagesEnNature.Elements", b.XiAvantageEnNature(), 0},
    };
    VerifierNumerosSurTables(Liste, IServiceAvantageEnNature::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceProfession");
    // Two operations return a created number: Creer, and CreerSurModele, which takes a whole
    // record as its model. Both give it at position 1. The record itself has no row here, only the
    // number that comes back.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiProfession(), 1},
      {"ModifierLibelle", "ANumeroProfession", b.XiProfession(), 0},
      {"Supprimer", "ANumeroProfession", b.XiProfession(), 0},
      {"SupprimerTableau", "ATableauProfessions.Elements", b.XiProfession(), 0},
      {"CreerSurModele", "ANumeroCree", b.XiProfession(), 1},
    };
    VerifierNumerosSurTables(Liste, IServiceProfession::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceSituation");
    // Same shape as professions, including the creation from a model; only the table and the
    // parameter names change.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiSituation(), 1},
      {"ModifierLibelle", "ANumeroSituation", b.XiSituation(), 0},
      {"Supprimer", "ANumeroSituation", b.XiSituation(), 0},
      {"SupprimerTableau", "ATableauSituations.Elements", b.XiSituation(), 0},
      {"CreerSurModele", "ANumeroCree", b.XiSituation(), 1},
    };
    VerifierNumerosSurTables(Liste, IServiceSituation::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceLienParente");
    // The one list with both Modifier and ModifierLibelle: each takes the link's number at 0, and
    // each needs its own row. The second parameter of Modifier has no row, since these rows list
    // numbers only.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiLienParente(), 1},
      {"Modifier", "ANumeroLienParente", b.XiLienParente(), 0},
      {"ModifierLibelle", "ANumeroLienParente", b.XiLienParente(), 0},
      {"Supprimer", "ANumeroLienParente", b.XiLienParente(), 0},
      {"SupprimerTableau", "ATableauLiensParente.Elements", b.XiLienParente(), 0},
      {"CreerSurModele", "ANumeroCree", b.XiLienParente(), 1},
    };
    VerifierNumerosSurTables(Liste, IServiceLienParente::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceProvince");
    // One Modifier stands in place of the separate renaming, and there is no array deletion.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiProvince(), 1},
      {"Modifier", "ANumeroProvince", b.XiProvince(), 0},
      {"Supprimer", "ANumeroProvince", b.XiProvince(), 0},
    };
    VerifierNumerosSurTables(Liste, IServiceProvince::IID, attendus);
  }
  {
    SCOPED_TRACE("IServicePays");
    // The created number is at position 3, not at 1 as in the lists above, so three parameters
    // come before it. The three separate changes each take just the country's number, at 0.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", b.XiPays(), 3},
      {"ModifierNom", "ANumeroPays", b.XiPays(), 0},
      {"ModifierNationalite", "ANumeroPays", b.XiPays(), 0},
      {"ModifierCode", "ANumeroPays", b.XiPays(), 0},
      {"Supprimer", "ANumeroPays", b.XiPays(), 0},
    };
    VerifierNumerosSurTables(Liste, IServicePays::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceLieu");
    // The only list here whose entries refer to another one. Creer takes the country at 1 and so
    // returns the new place at 2. ModifierPays keeps the place at 0 and the country at 1, and the
    // array form does the same with an array of places. Exchanging the tables of those two rows
    // would send a place's number as a country's, which is what the check on tables guards
    // against.
    const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroPays", b.XiPays(), 1},
      {"Creer", "ANumeroCree", b.XiLieu(), 2},
      {"ModifierLibelle", "ANumeroLieu", b.XiLieu(), 0},
      {"ModifierPays", "ANumeroLieu", b.XiLieu(), 0},
      {"ModifierPays", "ANumeroPays", b.XiPays(), 1},
      {"ModifierPaysTableau", "ATableauLieux.Elements", b.XiLieu(), 0},
      {"ModifierPaysTableau", "ANumeroPays", b.XiPays(), 1},
      {"Supprimer", "ANumeroLieu", b.XiLieu(), 0},
    };
    // The students' and guardians' towns are numbers of this same table, although those services
    // call the parameter ANumeroVille.
    VerifierNumerosSurTables(Liste, IServiceLieu::IID, attendus);
  }
}

}  // namespace essai_enregistrement_personnes
