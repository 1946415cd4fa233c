#pragma once
// The refusals that the business operations share: a class names the refusal
// and carries its French message; a service raises it at once
// (`r->CreerException()->Lever()`), as EResultatAnnulation when the class is a
// cancellation, else as EResultat. Each class differs from its parent only by
// its message, whether it counts as an error and whether it is a
// cancellation.
// - Generic refusals: rights, default articles, partial array operations,
//   login already used, photo files, letter templates.
// - Refusals of the timetable data: protected articles, identifiers, rooms
//   and room groups, curricula, partition links, course domains, compaction,
//   splitting, teachers per course, SMS and e-mail reception, default site,
//   naming of groupings, course access.
// A caller recognises a refusal by its class, or, for insufficient rights, by
// asking the carried result for IResultatDroitsInsuffisant.

#include <string>

#include "core/rpc/ResultatBase.h"
#include "placement/ResultatOperationTableau.h"

namespace kc {

// The marker of a refusal for insufficient rights.
struct IResultatDroitsInsuffisant : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{CFEC5AD5-A0C1-4902-93B7-CBCD2F51D278}");
};

// A refusal class: its parent and its message (defined in the .cpp file).
#define KC_REFUS(NOM, PARENT)                               \
  class NOM : public PARENT {                               \
    KC_CLASSE(NOM, PARENT)                                  \
                                                            \
   public:                                                  \
    using PARENT::PARENT;                                   \
    std::string GetMessage() override;                      \
  };
// The same, counting as a cancellation.
#define KC_REFUS_ANNULATION(NOM, PARENT)                    \
  class NOM : public PARENT {                               \
    KC_CLASSE(NOM, PARENT)                                  \
                                                            \
   public:                                                  \
    using PARENT::PARENT;                                   \
    std::string GetMessage() override;                      \
    bool EstAnnulation() override { return true; }          \
  };

// --- generic refusals

KC_REFUS_ANNULATION(TResultatBaseAnnulationTraitementAvecErreur, TResultatBase)

class TResultatBaseDroitsInsuffisants
    : public TImplemente<TResultatBaseAnnulationTraitementAvecErreur, IResultatDroitsInsuffisant> {
  KC_CLASSE(TResultatBaseDroitsInsuffisants, TResultatBaseAnnulationTraitementAvecErreur)

 public:
  using TImplemente::TImplemente;
  std::string GetMessage() override;
};

// A cancellation counted among the successes: no error.
class TResultatBaseAnnulationTraitementSansErreur : public TResultat {
  KC_CLASSE(TResultatBaseAnnulationTraitementSansErreur, TResultat)

 public:
  using TResultat::TResultat;
  std::string GetMessage() override;
  bool EstAnnulation() override { return true; }
};

KC_REFUS(TResultatBaseSuppressionElementImpossible, TResultatBase)
KC_REFUS(TResultatBaseModificationElementImpossible, TResultatBase)
KC_REFUS(TResultatBaseModificationElementParDefautImpossible, TResultatBase)
KC_REFUS(TResultatLettreOriginaleInexistante, TResultatBase)
KC_REFUS(TResultatRepertoireLettresOriginalesInexistant, TResultatBase)
KC_REFUS(TResultatBaseLoginDejaUtilise, TResultatBase)

// No error, although its text describes one.
class TResultatErreurFichierPhoto : public TResultat {
  KC_CLASSE(TResultatErreurFichierPhoto, TResultat)

 public:
  using TResultat::TResultat;
  std::string GetMessage() override;
};

// The partial results of array operations: error and cancellation as the
// array result says.
KC_REFUS(TResultatBaseSuppressionTableauPartielle, TResultatOperationTableau)
KC_REFUS(TResultatBaseModificationTableauPartielle, TResultatOperationTableau)
KC_REFUS(TResultatBaseCreationTableauPartielle, TResultatOperationTableau)

// A new partial result of its kind, its ident tolerance set to
// `convertirNumeros`, for the array operation to fill (SetXi, one outcome per
// element, GetResultat).
void CreerResultatSuppressionTableauPartielle(bool convertirNumeros, Intf<IEditionResultatOperationTableau>& resultat);
void CreerResultatModificationTableauPartielle(bool convertirNumeros, Intf<IEditionResultatOperationTableau>& resultat);
void CreerResultatCreationTableauPartielle(bool convertirNumeros, Intf<IEditionResultatOperationTableau>& resultat);

// The refusal of an operation called with an absent record or an empty
// required parameter: "Contexte d'appel incorrect", a failure.
class TResultatBaseContexteIncorrect : public TResultat {
  KC_CLASSE(TResultatBaseContexteIncorrect, TResultat)

 public:
  using TResultat::TResultat;
  std::string GetMessage() override { return "Contexte d'appel incorrect"; }
  bool EstErreur() override { return true; }
};

// --- refusals of the timetable data

KC_REFUS(TResultatBaseArticleProtege, TResultatBase)
KC_REFUS(TResultatBaseIdentifiantDejaAffecte, TResultatBase)
KC_REFUS(TResultatBaseIdentifiantCASDejaAffecte, TResultatBase)
KC_REFUS(TResultatBasePasAccesAuCours, TResultatBase)
KC_REFUS(TResultatBaseCreationTDOuOptionSansPartition, TResultatBase)
KC_REFUS(TResultatBaseRessourceDansGroupe, TResultatBase)
KC_REFUS(TResultatBaseRessourceErronnee, TResultatBase)
KC_REFUS(TResultatBaseNombreSallesTropFaible, TResultatBase)
KC_REFUS(TResultatBaseCapaciteSalleInsuffisante, TResultatBase)
KC_REFUS(TResultatBasePlusDUneSalleUtilisee, TResultatBase)
KC_REFUS(TResultatBasePlusDUneSalleSimultanee, TResultatBase)
KC_REFUS(TResultatBaseGroupeDeSalleNonVide, TResultatBase)
KC_REFUS(TResultatBaseMatiereExisteDansCursus, TResultatBase)
KC_REFUS(TResultatBaseLibelleMatiereExisteDansCursus, TResultatBase)
KC_REFUS(TResultatBaseLiensPartieEntreClasseEtTDOption, TResultatBase)
KC_REFUS(TResultatBaseIncompatibiliteAffiliationLiensPartie, TResultatBase)
KC_REFUS(TResultatBaseIncompatibiliteVespraLiensPartie, TResultatBase)
KC_REFUS(TResultatBaseElementAffecteAAutreElement, TResultatBase)
KC_REFUS_ANNULATION(TResultatBaseAnnulationElementAffecteAAutreElement, TResultatBase)
KC_REFUS(TResultatBaseModificationHorsDomaine, TResultatBase)
KC_REFUS(TResultatBaseCompactageImpossible, TResultatBase)
KC_REFUS(TResultatBaseFractionnementImpossible, TResultatBase)
KC_REFUS_ANNULATION(TResultatBaseDepassementNbMaxProfesseurs, TResultatBase)
KC_REFUS(TResultatBaseModifArticleParDefautFamilles, TResultatBaseArticleParDefaut)
KC_REFUS(TResultatBaseSMSimpossibleResponsableSansNoTelephone, TResultatBaseArticleParDefaut)
KC_REFUS(TResultatBaseSMSimpossibleProfSansNoTelephone, TResultatBaseArticleParDefaut)
KC_REFUS(TResultatBaseSMSimpossibleEtudiantSansNoTelephone, TResultatBaseArticleParDefaut)
KC_REFUS(TResultatBaseReceptionEmailimpossibleSansEmail, TResultatBaseArticleParDefaut)
KC_REFUS(TResultatBaseAffectationSiteParDefaut, TResultatBase)
// Report-card and transcript templates alike.
KC_REFUS(TResultatBaseAffectationMaquetteParDefaut, TResultatBase)
KC_REFUS(TResultatBaseAffectationCalendrierParDefaut, TResultatBase)
// The refusal of making the default absence reason the default again: a
// failure answered, not raised.
KC_REFUS(TResultatBaseAffectationMotifAbsenceParDefaut, TResultatBase)
KC_REFUS(TResultatBaseNommerRegroupementImpossibleCauseDomaine, TResultatBase)
KC_REFUS(TResultatBaseNommerRegroupementImpossiblePasPublics, TResultatBase)
KC_REFUS(TResultatBaseNommerRegroupementImpossibleCausePasCree, TResultatBase)

#undef KC_REFUS
#undef KC_REFUS_ANNULATION

// Declares the generic refusals, then those of the timetable data, so that a
// refusal read from a stream is re-created by its class name (can run again).
void DeclarerResultatsBase();
void DeclarerResultatsBaseKC();

}  // namespace kc
