// The absence-reason, roll-call and half-board settings services.
#include "services/ServicesVieScolaire.h"

#include "clientserver/orders/AppelExterieur.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// --- absence reasons

void TServiceMotifAbsence::DeclarerService() {
  DeclarerServiceMetier<IServiceMotifAbsence>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiMotifAbsence* motifs = b->XiMotifAbsence();
    // A whole record travels through the network table: a data model
    // without network base has none to declare.
    DeclarerArticleSiReseau(info, "CreerSurModele", "AMotifAbsence", motifs);
    // The created number is declared apart from the record: one is the input model, the other an
    // output that refers to the table.
    DefinirSerialisateurNumeroArticle(info, "CreerSurModele", "ANumeroCree", motifs);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", motifs);
    // The list must hold the operations whose parameter is ANumeroMotifAbsence; the array
    // operations use another parameter name and follow in their own loop.
    for (const char* operation :
         {"ModifierLibelle", "ModifierCouleur", "ModifierParDefaut", "ModifierStatut", "ModifierEstParDefaut",
          "ModifierLettreTypeEleve", "ModifierLettreTypeResponsable", "ModifierSMSTypeEleve",
          "ModifierSMSTypeResponsable", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroMotifAbsence", motifs);
    for (const char* operation : {"ModifierTableauCouleur", "ModifierTableauStatut", "SupprimerTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauMotifsAbsence.Elements", motifs);
    // These operations carry two numbers from different tables. The reason's number was tied to
    // the reasons above; here the second one is tied to the letters, and below likewise to the
    // SMS.
    for (const char* operation : {"ModifierLettreTypeEleve", "ModifierLettreTypeResponsable"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroLettreType", b->XiLettreType());
    for (const char* operation : {"ModifierSMSTypeEleve", "ModifierSMSTypeResponsable"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroSMSType", b->XiSMSType());
  });
}

// Common path of the setters that change one field: they pass a callback that alters the record,
// and ModifierArticle does the rest. The template can be defined in this .cpp because it is
// private and its callers are all here; a caller elsewhere would not find the definition.
template <class F>
void TServiceMotifAbsence::Modifier(uint32_t motif, F&& changer) {
  ModifierArticle(*BaseXiKC()->XiMotifAbsence(), motif, true, std::forward<F>(changer));
}

// Each element in order; the failures go to a result that is dropped: under
// OOT_AnnulerSiErreur the first one raises, the elements before it stay.
template <class F>
void TServiceMotifAbsence::ModifierTableau(std::span<const uint32_t> motifs, TypeOptionOperationTableau option,
                                           F&& operation) {
  // Needed though it is not returned: AjouterExceptionElement applies the option, and so decides
  // whether the loop goes on after a failure.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMotifAbsence());
  for (uint32_t n : motifs) {
    // The try is inside the loop so that one failure does not end it. Example: for {3, 9, 5} with
    // 9 failing, 3 and 5 are changed; if the option makes the failure raise, 5 is not reached.
    // Only exceptions derived from Exception are collected, others leave at once.
    try {
      operation(n);
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, n, option);
    }
  }
}

// The caller's record goes to the table as it is, without InitialiserArticle: unlike with Creer,
// the caller answers for all its fields.
void TServiceMotifAbsence::CreerSurModele(TypeMotifAbsence& AMotifAbsence, uint32_t& ANumeroCree) {
  ANumeroCree = BaseXiKC()->XiMotifAbsence()->Creer(AMotifAbsence);
}

void TServiceMotifAbsence::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  TXiMotifAbsence* motifs = BaseXiKC()->XiMotifAbsence();
  TypeMotifAbsence m;
  // Prepares the fields that the caller does not give; the label is set afterwards, or this call
  // could overwrite it.
  motifs->InitialiserArticle(m);
  m.Libelle = ALibelle;
  ANumeroCree = motifs->Creer(m);
}

void TServiceMotifAbsence::ModifierLibelle(uint32_t ANumeroMotifAbsence, const std::string& ALibelle) {
  Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.Libelle = ALibelle; });
}

void TServiceMotifAbsence::ModifierCouleur(uint32_t ANumeroMotifAbsence, int32_t ACouleur) {
  Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.Couleur = ACouleur; });
}

void TServiceMotifAbsence::ModifierTableauCouleur(std::span<const uint32_t> ATableauMotifsAbsence, int32_t ACouleur,
                                                  TypeOptionOperationTableau AOption) {
  // Goes through the single setter for each number, so a change to ModifierCouleur also applies to
  // arrays.
  ModifierTableau(ATableauMotifsAbsence, AOption, [&](uint32_t n) { ModifierCouleur(n, ACouleur); });
}

Intf<IResultat> TServiceMotifAbsence::ModifierParDefaut(uint32_t ANumeroMotifAbsence) {
  TXiMotifAbsence* motifs = BaseXiKC()->XiMotifAbsence();
  const uint32_t defaut = motifs->GetMotifParDefaut();
  // A default of 0 means that no reason is the default. The second test keeps a call with number 0
  // from being answered as "already the default" in that case; it goes on to the existence check
  // instead.
  if (ANumeroMotifAbsence == defaut && defaut != 0)
    return NouveauResultat<TResultatBaseAffectationMotifAbsenceParDefaut>();
  // The new default is checked before anything is written; both writes
  // stand or fall together.
  motifs->VerifierArticleExiste(ANumeroMotifAbsence);
  ExecuterEnTransaction([&] {
    // The old flag is cleared before the new one is set, so at no point do these writes leave both
    // reasons flagged. Example: with default 4 and a call for 7, 4 loses the flag and 7 gets it;
    // with no default, only 7 is written.
    if (defaut != 0) ModifierArticle(*motifs, defaut, false, [](TypeMotifAbsence& m) { m.EstParDefaut = false; });
    ModifierArticle(*motifs, ANumeroMotifAbsence, false, [](TypeMotifAbsence& m) { m.EstParDefaut = true; });
  });
  // A null result means that the default was moved; the only other answer is the one for a reason
  // that already was the default.
  return nullptr;
}

void TServiceMotifAbsence::ModifierStatut(uint32_t ANumeroMotifAbsence, bool AEstJustifie) {
  Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.EstJustifie = AEstJustifie; });
}

void TServiceMotifAbsence::ModifierTableauStatut(std::span<const uint32_t> ATableauMotifsAbsence, bool AEstJustifie,
                                                 TypeOptionOperationTableau AOption) {
  ModifierTableau(ATableauMotifsAbsence, AOption, [&](uint32_t n) { ModifierStatut(n, AEstJustifie); });
}

void TServiceMotifAbsence::ModifierEstParDefaut(uint32_t ANumeroMotifAbsence, bool AEstParDefaut) {
  // Writes the flag of this one reason and leaves the others alone. Moving the default from one
  // reason to another is the work of ModifierParDefaut.
  Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.EstParDefaut = AEstParDefaut; });
}

void TServiceMotifAbsence::ModifierLettreTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) {
  // The number is stored as received; nothing is read from the letter table here. The three
  // setters below work the same way with their own field.
  Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.LettreTypeEleve = ANumeroLettreType; });
}

void TServiceMotifAbsence::ModifierLettreTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroLettreType) {
  Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.LettreTypeResponsable = ANumeroLettreType; });
}

void TServiceMotifAbsence::ModifierSMSTypeEleve(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) {
  Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.SMSTypeEleve = ANumeroSMSType; });
}

void TServiceMotifAbsence::ModifierSMSTypeResponsable(uint32_t ANumeroMotifAbsence, uint32_t ANumeroSMSType) {
  Modifier(ANumeroMotifAbsence, [&](TypeMotifAbsence& m) { m.SMSTypeResponsable = ANumeroSMSType; });
}

void TServiceMotifAbsence::Supprimer(uint32_t ANumeroMotifAbsence) {
  TXiMotifAbsence* motifs = BaseXiKC()->XiMotifAbsence();
  // Has to precede the deletion: it is the place where a reason that may not be deleted can still
  // be refused with the record intact.
  VerifierSuppressionArticle(*motifs, ANumeroMotifAbsence);
  motifs->SupprimerArticle(ANumeroMotifAbsence);
}

Intf<IResultat> TServiceMotifAbsence::SupprimerTableau(std::span<const uint32_t> ATableauMotifsAbsence,
                                                       TypeOptionOperationTableau AOption) {
  TXiMotifAbsence* motifs = BaseXiKC()->XiMotifAbsence();
  // Unlike in ModifierTableau, this result is handed back, so the caller can see which deletions
  // failed.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, motifs);
  for (uint32_t n : ATableauMotifsAbsence) {
    // The default is read again at each turn, not once before the loop. Example: with default 2,
    // the array {1, 2, 3} tries 1 and 3 and leaves no trace of 2 in the result.
    if (n == motifs->GetMotifParDefaut()) continue;
    // Calls the single deletion, so its check also holds for each element of the array.
    ExecuterElementTableau(*resultat, n, AOption, [&] { Supprimer(n); });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

// --- roll calls

void TServiceAppel::DeclarerService() {
  DeclarerServiceMetier<IServiceAppel>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiAppel* appels = b->XiAppel();
    // A whole record travels through the network table: a data model
    // without network base has none to declare.
    DeclarerArticleSiReseau(info, "CreerSurModele", "AAppel", appels);
    DefinirSerialisateurNumeroArticle(info, "CreerSurModele", "ANumeroCree", appels);
    // Creer takes a course and returns a roll call: two numbers from two tables, so each parameter
    // is declared with its own.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCours", b->XiCours());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", appels);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroAppel", appels);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauAppels.Elements", appels);
  });
}

void TServiceAppel::CreerSurModele(TypeAppel& AAppel, uint32_t& ANumeroCree) {
  // The course is checked first, so that a roll call is not created for a course that does not
  // exist. The rest of the model goes to the table unchanged.
  BaseXiKC()->XiCours()->VerifierArticleExiste(AAppel.NumeroCours);
  ANumeroCree = BaseXiKC()->XiAppel()->Creer(AAppel);
}

void TServiceAppel::Creer(uint32_t ANumeroCours, uint32_t ASemaine, uint32_t& ANumeroCree) {
  // Same condition as in CreerSurModele, tested before a record is prepared.
  BaseXiKC()->XiCours()->VerifierArticleExiste(ANumeroCours);
  TXiAppel* appels = BaseXiKC()->XiAppel();
  TypeAppel a;
  // Fills the record before course and week are set; in the other order it could wipe them.
  appels->InitialiserArticle(a);
  a.NumeroCours = ANumeroCours;
  a.Semaine = ASemaine;
  ANumeroCree = appels->Creer(a);
}

void TServiceAppel::Supprimer(uint32_t ANumeroAppel) {
  TXiAppel* appels = BaseXiKC()->XiAppel();
  // Checked while the roll call still exists; SupprimerTableau comes through here too, for each of
  // its elements.
  VerifierSuppressionArticle(*appels, ANumeroAppel);
  appels->SupprimerArticle(ANumeroAppel);
}

Intf<IResultat> TServiceAppel::SupprimerTableau(std::span<const uint32_t> ATableauAppels,
                                                TypeOptionOperationTableau AOption) {
  // The general helper is enough here, as no element has to be skipped, unlike the default among
  // the absence reasons.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiAppel(), ATableauAppels,
                                  AOption, [&](uint32_t n) { Supprimer(n); });
}

// --- half-board settings

void TServiceDemiPension::DeclarerService() {
  DeclarerServiceMetier<IServiceDemiPension>([](IInfoServiceInvocable&) {});
}

// Read from the time settings at each call and not kept, so the bound follows a change of the
// day's length.
int32_t TServiceDemiPension::DernierePlace() { return BaseXiKC()->ParametresTemps()->GetDernierePlaceJour(); }

namespace {

// Both ends are included: with a last place of 47, 0 and 47 pass, -1 and 48 do not. The 64-bit
// parameter takes signed and unsigned places without loss: 4294967295 stays a large number and is
// refused, where 32 signed bits would turn it into -1.
bool PlaceDansJour(int64_t place, int32_t derniere) { return place >= 0 && place <= derniere; }

void VerifierPause(TypePause APause) {
  // Raises, whereas a place out of bounds is silently ignored: a wrong break number is treated as
  // a wrong call, not as a value to drop.
  if (APause < 1 || APause > 4) LeverResultat<TResultatBaseContexteIncorrect>();
}

}  // namespace

void TServiceDemiPension::ModifierActivation(bool AActivation) {
  // The right is asked before anything else, here and in the setters below, so a refused caller
  // changes nothing. The text passed is the operation's own name and must follow it if it is
  // renamed.
  ExigerAdministrateurSiExterieur("ModifierActivation");
  BaseXiKC()->ParametresDemiPension()->SetActivation(AActivation);
}

void TServiceDemiPension::ModifierDebut(uint32_t ADebut) {
  ExigerAdministrateurSiExterieur("ModifierDebut");
  // The conversion to a signed number comes after the test and so cannot change the value: it is
  // already at most the last place.
  if (PlaceDansJour(ADebut, DernierePlace()))
    BaseXiKC()->ParametresDemiPension()->SetDebut(static_cast<int32_t>(ADebut));
}

void TServiceDemiPension::ModifierFin(uint32_t AFin) {
  ExigerAdministrateurSiExterieur("ModifierFin");
  if (PlaceDansJour(AFin, DernierePlace())) BaseXiKC()->ParametresDemiPension()->SetFin(static_cast<int32_t>(AFin));
}

void TServiceDemiPension::ModifierDureeService(uint32_t ADureeService) {
  ExigerAdministrateurSiExterieur("ModifierDureeService");
  BaseXiKC()->ParametresDemiPension()->SetDuree(static_cast<int32_t>(ADureeService));
}

void TServiceDemiPension::ModifierGenresRessources(TypeGenresRessourcesEx AGenresRessourcesDemiPension) {
  ExigerAdministrateurSiExterieur("ModifierGenresRessources");
  TParametresDemiPension* p = BaseXiKC()->ParametresDemiPension();
  p->SetGenresRessources(AGenresRessourcesDemiPension);
  // The activation follows the set: an empty one switches the half-board off, any other switches
  // it on. This overrides an earlier ModifierActivation(false) as soon as a non-empty set is
  // given.
  p->SetActivation(!AGenresRessourcesDemiPension.Vide());
}

void TServiceDemiPension::ModifierRegroupementAutourDP(bool ARegroupement) {
  ExigerAdministrateurSiExterieur("ModifierRegroupementAutourDP");
  BaseXiKC()->ParametresDemiPension()->SetRegroupementAutourDP(ARegroupement);
}

void TServiceDemiPension::ModifierEspacementMinimumClasse(uint32_t AEspacementMinimum) {
  ExigerAdministrateurSiExterieur("ModifierEspacementMinimumClasse");
  TParametresDemiPension* p = BaseXiKC()->ParametresDemiPension();
  // Converted once, so that the comparison and the write use the same value. An unchanged spacing
  // does not reach the setter; the teachers' spacing below follows the same pattern.
  const auto valeur = static_cast<int32_t>(AEspacementMinimum);
  if (valeur != p->GetEspacementMinimumClasse()) p->SetEspacementMinimumClasse(valeur);
}

void TServiceDemiPension::ModifierEspacementMinimumProfesseur(uint32_t AEspacementMinimum) {
  ExigerAdministrateurSiExterieur("ModifierEspacementMinimumProfesseur");
  TParametresDemiPension* p = BaseXiKC()->ParametresDemiPension();
  const auto valeur = static_cast<int32_t>(AEspacementMinimum);
  if (valeur != p->GetEspacementMinimumProfesseur()) p->SetEspacementMinimumProfesseur(valeur);
}

void TServiceDemiPension::ModifierPlaceDemiJournee(int32_t APlaceDemiJournee) {
  ExigerAdministrateurSiExterieur("ModifierPlaceDemiJournee");
  // The parameter is signed, so the lower bound counts here: -1 is ignored like a place after the
  // end of the day.
  if (PlaceDansJour(APlaceDemiJournee, DernierePlace()))
    BaseXiKC()->ParametresDemiPension()->SetPlaceDemiJournee(APlaceDemiJournee);
}

void TServiceDemiPension::ModifierPauseActive(TypePause APause, bool AActive) {
  ExigerAdministrateurSiExterieur("ModifierPauseActive");
  VerifierPause(APause);
  // Only the flag changes. Places are not compared here; that is done when a break is moved, in
  // ModifierPausePlace.
  BaseXiKC()->ParametresDemiPension()->SetPauseActive(APause, AActive);
}

void TServiceDemiPension::ModifierPausePlace(TypePause APause, int32_t APlace) {
  ExigerAdministrateurSiExterieur("ModifierPausePlace");
  VerifierPause(APause);
  // Tested before the other breaks are looked at; the caller gets no sign that the place was
  // dropped.
  if (!PlaceDansJour(APlace, DernierePlace())) return;
  TParametresDemiPension* p = BaseXiKC()->ParametresDemiPension();
  // Looks for another active break on the wanted place and gives up without an error if there is
  // one. The break itself is left out, so setting its present place again is no conflict, and
  // inactive breaks do not hold their place. Example: with break 1 active at 10 and break 2
  // inactive at 12, break 3 cannot move to 10 but can move to 12, if no active break 4 is there.
  for (TypePause autre = 1; autre <= 4; ++autre)
    if (autre != APause && p->GetPauseActive(autre) && p->GetPausePlace(autre) == APlace) return;
  p->SetPausePlace(APause, APlace);
}

}  // namespace kc
