/*
 * Gives the refusal classes their message texts, builds the partial results of array operations,
 * and declares the classes so that one read from a stream can be re-created by its class name. A
 * GetMessage stores nothing: it calls its resource function each time, so the class alone decides
 * the text. The three creation functions share one template and differ only in the class they
 * instantiate. A refusal crosses a stream only after the declaration function that covers its
 * class has run: DeclarerResultatsBase for most generic ones and DeclarerResultatsBaseKC for the
 * timetable data.
 */
#include "placement/ResultatsBase.h"

#include "app/langue/ChainesRessources.h"

namespace kc {

// --- messages

std::string TResultatBaseAnnulationTraitementAvecErreur::GetMessage() { return rs::ResultatBase_RS_AnnulationTraitementAvecErreur(); }
// The parent here is TResultat, not TResultatBase as for the variant with an error. Both variants
// answer true to EstAnnulation, so a caller that must tell them apart has to look at EstErreur or
// the class, not at the cancellation flag.
std::string TResultatBaseAnnulationTraitementSansErreur::GetMessage() { return rs::ResultatBase_RS_AnnulationTraitementSansErreur(); }
// This class descends from the cancellation with error, so without this override it would show
// that parent's text. It still inherits the parent's EstAnnulation, which makes insufficient
// rights count as a cancellation.
std::string TResultatBaseDroitsInsuffisants::GetMessage() { return rs::ResultatBase_RS_DroitsInsuffisants(); }
std::string TResultatBaseSuppressionElementImpossible::GetMessage() { return rs::ResultatBase_RS_SuppressionElementImpossible(); }
std::string TResultatBaseModificationElementImpossible::GetMessage() { return rs::ResultatBase_RS_ModificationElementImpossible(); }
std::string TResultatBaseModificationElementParDefautImpossible::GetMessage() { return rs::ResultatBase_RS_ModificationElementParDefautImpossible(); }
std::string TResultatLettreOriginaleInexistante::GetMessage() { return rs::ResultatBase_RS_LettreOriginaleInexistante(); }
std::string TResultatRepertoireLettresOriginalesInexistant::GetMessage() { return rs::ResultatBase_RS_RepertoireLettresOriginalesInexistant(); }
std::string TResultatBaseLoginDejaUtilise::GetMessage() { return rs::ResultatBase_RS_LoginDejaUtilise(); }
// The class derives from TResultat and overrides only the message. Code that tests EstErreur
// before showing a text would therefore pass over this one.
std::string TResultatErreurFichierPhoto::GetMessage() { return rs::ResultatBase_RS_ErreurFichierPhoto(); }
// The three partial results replace only the text. Whether one counts as an error or a
// cancellation is left to TResultatOperationTableau, so it is not fixed by the class as it is for
// the cancellation classes.
std::string TResultatBaseSuppressionTableauPartielle::GetMessage() { return rs::ResultatBase_RS_SuppressionTableauPartielle(); }
std::string TResultatBaseModificationTableauPartielle::GetMessage() { return rs::ResultatBase_RS_ModificationTableauPartielle(); }
std::string TResultatBaseCreationTableauPartielle::GetMessage() { return rs::ResultatBase_RS_CreationTableauPartielle(); }
// From here on the texts come from the ResultatBaseKC resource group instead of ResultatBase, with
// one exception further down.
std::string TResultatBaseArticleProtege::GetMessage() { return rs::ResultatBaseKC_RS_ArticleProtege(); }
std::string TResultatBaseIdentifiantDejaAffecte::GetMessage() { return rs::ResultatBaseKC_RS_IdentifiantDejaAffecte(); }
std::string TResultatBaseIdentifiantCASDejaAffecte::GetMessage() { return rs::ResultatBaseKC_RS_IdentifiantCASDejaAffecte(); }
std::string TResultatBasePasAccesAuCours::GetMessage() { return rs::ResultatBaseKC_RS_PasAccesAuCours(); }
std::string TResultatBaseCreationTDOuOptionSansPartition::GetMessage() { return rs::ResultatBaseKC_RS_CreationTDOuOptionSansPartition(); }
std::string TResultatBaseRessourceDansGroupe::GetMessage() { return rs::ResultatBaseKC_RS_RessourceDansGroupe(); }
std::string TResultatBaseRessourceErronnee::GetMessage() { return rs::ResultatBaseKC_RS_RessourceErronnee(); }
std::string TResultatBaseNombreSallesTropFaible::GetMessage() { return rs::ResultatBaseKC_RS_NombreSallesTropFaible(); }
std::string TResultatBaseCapaciteSalleInsuffisante::GetMessage() { return rs::ResultatBaseKC_RS_CapaciteSalleInsuffisante(); }
std::string TResultatBasePlusDUneSalleUtilisee::GetMessage() { return rs::ResultatBaseKC_RS_PlusDUneSalleUtilisee(); }
std::string TResultatBasePlusDUneSalleSimultanee::GetMessage() { return rs::ResultatBaseKC_RS_PlusDUneSalleSimultanee(); }
std::string TResultatBaseGroupeDeSalleNonVide::GetMessage() { return rs::ResultatBaseKC_RS_GroupeDeSalleNonVide(); }
std::string TResultatBaseMatiereExisteDansCursus::GetMessage() { return rs::ResultatBaseKC_RS_MatiereExisteDansCursus(); }
std::string TResultatBaseLibelleMatiereExisteDansCursus::GetMessage() { return rs::ResultatBaseKC_RS_LibelleMatiereExisteDansCursus(); }
std::string TResultatBaseLiensPartieEntreClasseEtTDOption::GetMessage() { return rs::ResultatBaseKC_RS_LiensPartieEntreClasseEtTDOption(); }
// The resource names of the two incompatibility refusals lack the LiensPartie ending of their
// classes, so a search for the full class name does not find the text.
std::string TResultatBaseIncompatibiliteAffiliationLiensPartie::GetMessage() { return rs::ResultatBaseKC_RS_IncompatibiliteAffiliation(); }
std::string TResultatBaseIncompatibiliteVespraLiensPartie::GetMessage() { return rs::ResultatBaseKC_RS_IncompatibiliteVespra(); }
std::string TResultatBaseElementAffecteAAutreElement::GetMessage() { return rs::ResultatBaseKC_RS_ElementAffecteAAutreElement(); }
// Deliberately the same resource as the refusal just above: the two classes differ only in
// EstAnnulation, which is true here. A change to that text alters both, and the message cannot be
// used to tell them apart.
std::string TResultatBaseAnnulationElementAffecteAAutreElement::GetMessage() { return rs::ResultatBaseKC_RS_ElementAffecteAAutreElement(); }
std::string TResultatBaseModificationHorsDomaine::GetMessage() { return rs::ResultatBaseKC_RS_ModificationHorsDomaine(); }
std::string TResultatBaseCompactageImpossible::GetMessage() { return rs::ResultatBaseKC_RS_CompactageImpossible(); }
std::string TResultatBaseFractionnementImpossible::GetMessage() { return rs::ResultatBaseKC_RS_FractionnementImpossible(); }
// Also declared as a cancellation in the header, unlike the compaction and splitting refusals
// beside it, so it is raised as EResultatAnnulation rather than EResultat.
std::string TResultatBaseDepassementNbMaxProfesseurs::GetMessage() { return rs::ResultatBaseKC_RS_DepassementNbMaxProfesseurs(); }
// The one text taken from the ChainesClientServeur group. Its parent is
// TResultatBaseArticleParDefaut, as for the SMS and e-mail refusals that follow, so a handler for
// that parent catches them too.
std::string TResultatBaseModifArticleParDefautFamilles::GetMessage() { return rs::ChainesClientServeur_RS_ModifArticleParDefautFamilles(); }
std::string TResultatBaseSMSimpossibleResponsableSansNoTelephone::GetMessage() { return rs::ResultatBaseKC_RS_SMSimpossibleResponsable(); }
std::string TResultatBaseSMSimpossibleProfSansNoTelephone::GetMessage() { return rs::ResultatBaseKC_RS_SMSimpossibleProf(); }
std::string TResultatBaseSMSimpossibleEtudiantSansNoTelephone::GetMessage() { return rs::ResultatBaseKC_RS_SMSimpossibleEtudiant(); }
std::string TResultatBaseReceptionEmailimpossibleSansEmail::GetMessage() { return rs::ResultatBaseKC_RS_ReceptionEmailimpossible(); }
std::string TResultatBaseAffectationSiteParDefaut::GetMessage() { return rs::ResultatBaseKC_RS_AffectationSiteParDefaut(); }
std::string TResultatBaseAffectationMaquetteParDefaut::GetMessage() { return rs::ResultatBaseKC_RS_AffectationMaquetteParDefaut(); }
std::string TResultatBaseAffectationCalendrierParDefaut::GetMessage() {
  return rs::ResultatBaseKC_RS_AffectationCalendrierParDefaut();
}
std::string TResultatBaseAffectationMotifAbsenceParDefaut::GetMessage() {
  return rs::ResultatBaseKC_RS_AffectationMotifAbsenceParDefaut();
}
// The three naming refusals share the same parent and flags; only class and text separate the
// causes, so a service must pick the class that matches the cause.
std::string TResultatBaseNommerRegroupementImpossibleCauseDomaine::GetMessage() { return rs::ResultatBaseKC_RS_NommerRegroupementCauseDomaine(); }
std::string TResultatBaseNommerRegroupementImpossiblePasPublics::GetMessage() { return rs::ResultatBaseKC_RS_NommerRegroupementPasPublics(); }
std::string TResultatBaseNommerRegroupementImpossibleCausePasCree::GetMessage() { return rs::ResultatBaseKC_RS_NommerRegroupementCausePasCree(); }

// --- partial results of array operations

namespace {
// T must implement IEditionResultatOperationTableau and be creatable without arguments. The result
// comes back through the interface reference, so the array operation can fill it without knowing
// which of the three classes it holds.
template <class T>
void CreerResultatPartiel(bool convertirNumeros, Intf<IEditionResultatOperationTableau>& resultat) {
  // Whatever the caller's reference held before is replaced, so a result already being filled must
  // not be passed in again.
  resultat = NouvelleInterface<IEditionResultatOperationTableau, T>();
  // Set before the caller sees the object, so the tolerance is already in place when the first
  // outcome is recorded.
  resultat->SetIdentsTolerants(convertirNumeros);
}
}  // namespace

// The choice of class fixes the message that is shown later, so a deletion must use this function
// and not one of its two siblings, even though the interface they return is the same.
void CreerResultatSuppressionTableauPartielle(bool convertirNumeros, Intf<IEditionResultatOperationTableau>& resultat) {
  CreerResultatPartiel<TResultatBaseSuppressionTableauPartielle>(convertirNumeros, resultat);
}

void CreerResultatModificationTableauPartielle(bool convertirNumeros, Intf<IEditionResultatOperationTableau>& resultat) {
  CreerResultatPartiel<TResultatBaseModificationTableauPartielle>(convertirNumeros, resultat);
}

void CreerResultatCreationTableauPartielle(bool convertirNumeros, Intf<IEditionResultatOperationTableau>& resultat) {
  CreerResultatPartiel<TResultatBaseCreationTableauPartielle>(convertirNumeros, resultat);
}

// --- declarations

void DeclarerResultatsBase() {
  // The returned meta information is ignored; the calls matter for making each interface known
  // under its IID and name. The name string is written by hand, so renaming an interface means
  // changing it here as well.
  TSingletonMetaInfo::GetMetaInfo(IResultatDroitsInsuffisant::IID, "IResultatDroitsInsuffisant");
  TSingletonMetaInfo::GetMetaInfo(IResultatOperationTableau::IID, "IResultatOperationTableau");
  TSingletonMetaInfo::GetMetaInfo(IEditionResultatOperationTableau::IID, "IEditionResultatOperationTableau");
  // The plain array result is declared along with its three subclasses, because an instance of the
  // parent has a class name of its own to be looked up when read back.
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatOperationTableau>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseSuppressionTableauPartielle>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseModificationTableauPartielle>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseCreationTableauPartielle>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseDroitsInsuffisants>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseSuppressionElementImpossible>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseModificationElementImpossible>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseModificationElementParDefautImpossible>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseAnnulationTraitementAvecErreur>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseAnnulationTraitementSansErreur>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseLoginDejaUtilise>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatErreurFichierPhoto>();
  // The letter-template refusals too, so that one raised by the data server
  // can be read back.
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatLettreOriginaleInexistante>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatRepertoireLettresOriginalesInexistant>();
}

// A refusal class added to the header needs a line in one of these two functions; otherwise it
// still works within the process, but reading it from a stream finds no declared class of that
// name. Position in the list does not follow the header throughout: two identifier and course
// access refusals come near the end.
void DeclarerResultatsBaseKC() {
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseArticleProtege>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseIdentifiantDejaAffecte>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseCreationTDOuOptionSansPartition>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseRessourceDansGroupe>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseRessourceErronnee>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseNombreSallesTropFaible>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseCapaciteSalleInsuffisante>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBasePlusDUneSalleUtilisee>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBasePlusDUneSalleSimultanee>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseGroupeDeSalleNonVide>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseMatiereExisteDansCursus>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseLibelleMatiereExisteDansCursus>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseLiensPartieEntreClasseEtTDOption>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseIncompatibiliteAffiliationLiensPartie>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseIncompatibiliteVespraLiensPartie>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseElementAffecteAAutreElement>();
  // Needs its own declaration despite sharing its text with the class above: re-creating the other
  // class instead would lose the cancellation flag.
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseAnnulationElementAffecteAAutreElement>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseModificationHorsDomaine>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseCompactageImpossible>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseFractionnementImpossible>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseDepassementNbMaxProfesseurs>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseModifArticleParDefautFamilles>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseSMSimpossibleResponsableSansNoTelephone>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseSMSimpossibleProfSansNoTelephone>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseSMSimpossibleEtudiantSansNoTelephone>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseReceptionEmailimpossibleSansEmail>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseAffectationSiteParDefaut>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseAffectationMaquetteParDefaut>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseAffectationCalendrierParDefaut>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseAffectationMotifAbsenceParDefaut>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseNommerRegroupementImpossibleCauseDomaine>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseNommerRegroupementImpossiblePasPublics>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseNommerRegroupementImpossibleCausePasCree>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseIdentifiantCASDejaAffecte>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBasePasAccesAuCours>();
  // Its message is defined inline in the header, so it has no entry among the messages above. It
  // is declared here although the header places it with the generic refusals, so reading one back
  // depends on this function and not on DeclarerResultatsBase.
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseContexteIncorrect>();
}

}  // namespace kc
