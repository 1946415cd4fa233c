// The calendar service.
#include "services/ServiceCalendrier.h"

#include <set>
#include <utility>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/ParcoursIndex.h"
#include "model/Periodes.h"
#include "model/RequetesMatieres.h"
#include "model/Ressources.h"
#include "model/services/Periode_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The standard periods of a new calendar, in their order of creation.
struct TypePeriodeStandard {
  // A function rather than a string, so the text is fetched when a calendar is created, not when
  // the static table is first built.
  std::string (*Libelle)();
  std::pair<int, int> Semaines[2];  // ranges, both ends included ({0, -1}: none)
  uint32_t Ordre;
  TColor Couleur;
};

// The weeks of both ranges, ends included. {1, 15} adds 15 weeks; {0, -1} starts past its end, so
// its loop adds nothing. {1, 15} with {19, 33} gives 30 weeks, without 16 to 18.
TypeDomaine DomaineDe(const std::pair<int, int> (&plages)[2]) {
  TypeDomaine d;
  for (const auto& [debut, fin] : plages)
    for (int w = debut; w <= fin; ++w) d.AjouterSemaine(w);
  return d;
}

Intf<IServicePeriode> ServicePeriodes(TBaseXiKC* b) { return ServiceDeBaseRequis<IServicePeriode>(b, "IServicePeriode"); }

// A period of the calendar through the period service, then its colour.
void CreerPeriode(IServicePeriode& service, const std::string& libelle, uint32_t calendrier, const TypeDomaine& domaine,
                  uint32_t ordre, TColor couleur) {
  // Zero before the call, so a creation that sets no number is read as "no period" and the colour
  // step is skipped.
  uint32_t periode = 0;
  service.Creer(libelle, calendrier, domaine, ordre, periode);
  if (periode) service.ModifierCouleur(periode, couleur);
}

// The calendar's periods deleted through the period service, failures
// recorded and passed over.
void SupprimerPeriodes(TBaseXiKC* b, uint32_t calendrier) {
  // Held in a local list before the deletion starts, so the loop over it does not depend on an
  // index that the deletion changes.
  const std::vector<uint32_t> periodes = b->RequetesCalendrier()->GetPeriodesDuCalendrier(calendrier);
  // The service is looked up only when there is something to delete, so a calendar without periods
  // does not need it.
  if (!periodes.empty()) ServicePeriodes(b)->SupprimerTableau(periodes, OOT_ContinuerSiErreur);
}

}  // namespace

// --- registration and rights

void TServiceCalendrier::DeclarerService() {
  // Operations and parameters are tied to their tables by name in strings, which the compiler does
  // not check against the interface: a renamed parameter must be renamed here too. The ".Elements"
  // suffix is used for the array parameters.
  DeclarerServiceMetier<IServiceCalendrier>([this](IInfoServiceInvocable& info) {
    TXiCalendrier* calendriers = BaseXiKC()->XiCalendrier();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroModele", calendriers);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", calendriers);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauCalendrier.Elements", calendriers);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauCalendrierDupliques.Elements", calendriers);
    for (const char* operation : {"Modifier", "ModifierLibelle", "ModifierParDefaut", "ModifierProprietaire", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroCalendrier", calendriers);
    DefinirSerialisateurNumeroArticle(info, "ModifierProprietaireTableau", "ATableauCalendriers.Elements", calendriers);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauCalendriers.Elements", calendriers);
    // An owner is a number of the user copy table, not of the calendar table.
    TXiCopieUtilisateur* copies = BaseXiKC()->XiCopieUtilisateur();
    DefinirSerialisateurNumeroArticle(info, "ModifierProprietaire", "ANumeroProprietaire", copies);
    DefinirSerialisateurNumeroArticle(info, "ModifierProprietaireTableau", "ANumeroProprietaire", copies);
    DeclarerArticleSiReseau(info, "Modifier", "ACalendrier", calendriers);
  });
}

// The one place where a kind of right is mapped to the user's rights. ExigerDroit and
// ModifierParDefaut both go through this virtual method, so an override governs every check of the
// service.
bool TServiceCalendrier::PossedeDroit(TypeDroitCalendrier ADroit) {
  switch (ADroit) {
    case TypeDroitCalendrier::Creation: return PeutCreerCalendriers();
    case TypeDroitCalendrier::Modification: return PeutModifierCalendriers();
    case TypeDroitCalendrier::Suppression: return PeutSupprimerCalendriers();
  }
  // Reached only by a value outside the three cases, which is refused.
  return false;
}

bool TServiceCalendrier::AdministreServeurCourant() { return AdministreServeurDonneesCourant(BaseXiKC()); }

void TServiceCalendrier::ExigerDroit(TypeDroitCalendrier ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- creation

uint32_t TServiceCalendrier::CreerCalendrier(const std::string& ALibelle, uint32_t ANumeroModele, bool AEstParDefaut) {
  // Asked before the arguments are checked: without the right, an empty label still gives the
  // rights error.
  ExigerDroit(TypeDroitCalendrier::Creation);
  if (ALibelle.empty()) LeverResultat<TResultatBaseContexteIncorrect>();
  TBaseXiKC* b = BaseXiKC();
  TXiCalendrier* calendriers = b->XiCalendrier();
  // The mark is not moved here; ModifierParDefaut does that. With AEstParDefaut false the current
  // default is not even looked up.
  if (AEstParDefaut && calendriers->GetCalendrierParDefaut() != 0)
    LeverResultat<TResultatBaseModificationElementImpossible>();
  TypeCalendrier c;
  // The model gives its record only. Its periods are not copied: the new calendar gets the
  // standard ones below.
  if (ANumeroModele != 0)
    calendriers->LireArticleExistant(ANumeroModele, c);
  else
    calendriers->InitialiserArticle(c);
  // Set after the record is read, so that a model which is the default calendar does not pass its
  // mark on to the new one.
  c.Libelle = ALibelle;
  c.EstParDefaut = AEstParDefaut;
  // The record comes first because the periods need its number.
  const uint32_t cree = calendriers->Creer(c);
  // The full year covers the same weeks as the two semesters, so the periods of one calendar may
  // overlap.
  static const TypePeriodeStandard kStandard[] = {
      {rs::Calendrier_RS_Semestre1, {{1, 15}, {0, -1}}, 1, 0xB5F3B5},
      {rs::Calendrier_RS_Semestre2, {{19, 33}, {0, -1}}, 2, 0xFFCC99},
      {rs::Calendrier_RS_AnneeComplete, {{1, 15}, {19, 33}}, 3, 0xFFFF99},
  };
  Intf<IServicePeriode> periodes = ServicePeriodes(b);
  for (const TypePeriodeStandard& p : kStandard)
    CreerPeriode(*periodes, p.Libelle(), cree, DomaineDe(p.Semaines), p.Ordre, p.Couleur);
  return cree;
}

void TServiceCalendrier::Creer(const std::string& ALibelle, uint32_t ANumeroModele, bool AEstParDefaut,
                               uint32_t& ANumeroCree) {
  // Cleared first, so a creation that raises leaves 0 and not the caller's old value.
  ANumeroCree = 0;
  ANumeroCree = CreerCalendrier(ALibelle, ANumeroModele, AEstParDefaut);
}

// --- duplication

uint32_t TServiceCalendrier::DupliquerCalendrier(uint32_t ANumeroCalendrier) {
  uint32_t copie = 0;
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TXiCalendrier* calendriers = b->XiCalendrier();
    TypeCalendrier origine;
    calendriers->LireArticleExistant(ANumeroCalendrier, origine);
    // Of the source's record only the label is used: model 0 starts the copy from a new record,
    // and false lets the default calendar be duplicated without meeting the refusal in
    // CreerCalendrier.
    copie = CreerCalendrier(NomDeCopieLibre(origine.Libelle, *calendriers->FIndexLibelle, kTailleMaxNomCopie,
                                            kEssaisNomCopie),
                            0, false);
    // CreerCalendrier has just added the three standard periods. They go before the source's are
    // copied; otherwise a source with 5 periods would give a copy with 8.
    SupprimerPeriodes(b, copie);
    TXiPeriode* table = b->XiPeriode();
    Intf<IServicePeriode> periodes = ServicePeriodes(b);
    for (uint32_t n : b->RequetesCalendrier()->GetPeriodesDuCalendrier(ANumeroCalendrier)) {
      TypePeriode p;
      table->LireArticleExistant(n, p);
      CreerPeriode(*periodes, p.Libelle, copie, p.Domaine, p.Ordre, p.Couleur);
    }
  });
  return copie;
}

Intf<IResultat> TServiceCalendrier::DupliquerTableau(std::span<const uint32_t> ATableauCalendrier,
                                                     TCardinalDynArray& ATableauCalendrierDupliques,
                                                     TypeOptionOperationTableau /*AOption*/) {
  // The set puts the new numbers in ascending order, whatever the order of the sources. A source
  // given twice is copied twice, under two numbers.
  std::set<uint32_t> faites;
  try {
    for (uint32_t n : ATableauCalendrier) faites.insert(DupliquerCalendrier(n));
  } catch (...) {
    // The copies already made had their own transactions and remain, so their numbers are handed
    // over before the failure goes on.
    ATableauCalendrierDupliques.assign(faites.begin(), faites.end());
    throw;
  }
  ATableauCalendrierDupliques.assign(faites.begin(), faites.end());
  return nullptr;
}

// --- changes

void TServiceCalendrier::Modifier(uint32_t ANumeroCalendrier, TypeCalendrier& ACalendrier) {
  ExigerDroit(TypeDroitCalendrier::Modification);
  TXiCalendrier* calendriers = BaseXiKC()->XiCalendrier();
  TypeCalendrier stocke;
  calendriers->LireArticleExistant(ANumeroCalendrier, stocke);
  // The caller's record is changed too: after the call it holds the stored Ident and default mark.
  // On an existing calendar the mark is changed by ModifierParDefaut, which asks for more rights.
  ACalendrier.Ident = stocke.Ident;
  ACalendrier.EstParDefaut = stocke.EstParDefaut;
  calendriers->Modifier(ANumeroCalendrier, ACalendrier);
}

void TServiceCalendrier::ModifierLibelle(uint32_t ANumeroCalendrier, const std::string& ALibelle) {
  ExigerDroit(TypeDroitCalendrier::Modification);
  ModifierArticle(*BaseXiKC()->XiCalendrier(), ANumeroCalendrier, true,
                  [&](TypeCalendrier& c) { c.Libelle = ALibelle; });
}

Intf<IResultat> TServiceCalendrier::ModifierParDefaut(uint32_t ANumeroCalendrier) {
  if (!AdministreServeurCourant() || !PossedeDroit(TypeDroitCalendrier::Modification))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  TXiCalendrier* calendriers = BaseXiKC()->XiCalendrier();
  const uint32_t actuel = calendriers->GetCalendrierParDefaut();
  // The test against 0 keeps "no default calendar" from matching a call made with number 0.
  if (actuel != 0 && actuel == ANumeroCalendrier)
    return Intf<IResultat>(static_cast<IResultat*>(
        static_cast<TResultat*>(Nouveau<TResultatBaseAffectationCalendrierParDefaut>())));
  // Without a default calendar, the one given is simply marked.
  if (actuel != 0) ModifierArticle(*calendriers, actuel, false, [](TypeCalendrier& c) { c.EstParDefaut = false; });
  // The old mark is cleared before this one is set, so two calendars never carry it at once. With
  // 4 as default and 9 given, 4 loses it, then 9 gets it.
  ModifierArticle(*calendriers, ANumeroCalendrier, false, [](TypeCalendrier& c) { c.EstParDefaut = true; });
  return nullptr;
}

// Shared by the single and the array change. The right is asked here, so in an array it is asked
// for each calendar.
void TServiceCalendrier::ModifierProprietaireSeul(uint32_t ANumeroCalendrier, uint32_t ANumeroProprietaire) {
  ExigerDroit(TypeDroitCalendrier::Modification);
  ModifierArticle(*BaseXiKC()->XiCalendrier(), ANumeroCalendrier, true,
                  [&](TypeCalendrier& c) { c.Proprietaire = ANumeroProprietaire; });
}

Intf<IResultat> TServiceCalendrier::ModifierProprietaire(uint32_t ANumeroCalendrier, uint32_t ANumeroProprietaire) {
  ModifierProprietaireSeul(ANumeroCalendrier, ANumeroProprietaire);
  return nullptr;
}

Intf<IResultat> TServiceCalendrier::ModifierProprietaireTableau(std::span<const uint32_t> ATableauCalendriers,
                                                                uint32_t ANumeroProprietaire,
                                                                TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiCalendrier(),
                                  ATableauCalendriers, AOption,
                                  [&](uint32_t n) { ModifierProprietaireSeul(n, ANumeroProprietaire); });
}

// --- deletion

void TServiceCalendrier::Supprimer(uint32_t ANumeroCalendrier) {
  ExecuterEnTransaction([&] {
    ExigerDroit(TypeDroitCalendrier::Suppression);
    TBaseXiKC* b = BaseXiKC();
    TXiCalendrier* calendriers = b->XiCalendrier();
    // Checked before the periods are touched, so an unknown number does not reach their deletion.
    calendriers->VerifierArticleExiste(ANumeroCalendrier);
    // The periods go before the refusals below are tested. This relies on the transaction: a
    // refusal raises, and the periods come back.
    SupprimerPeriodes(b, ANumeroCalendrier);
    bool suivi = false;
    ParcourirTout(*b->XiRessource(), [&](const TypeRessource& r, uint32_t) {
      // Written again for each resource, so the walk must stop at the first match; going on would
      // let the next resource reset it to false. Resources of other kinds with this calendar do
      // not block the deletion.
      suivi = r.NumeroCalendrier == ANumeroCalendrier &&
              (r.Genre == TypeGenreRessource::Classe || r.Genre == TypeGenreRessource::TD ||
               r.Genre == TypeGenreRessource::Option);
      return !suivi;
    });
    if (suivi) LeverResultat<TResultatBaseElementAffecteAAutreElement>();
    VerifierSuppressionArticle(*calendriers, ANumeroCalendrier);
    calendriers->SupprimerArticle(ANumeroCalendrier);
  });
}

Intf<IResultat> TServiceCalendrier::SupprimerTableau(std::span<const uint32_t> ATableauCalendriers,
                                                     TypeOptionOperationTableau AOption) {
  // Asked before the array starts, so a missing right refuses the whole call instead of counting
  // as a failure of each calendar. Supprimer asks again for each one.
  ExigerDroit(TypeDroitCalendrier::Suppression);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiCalendrier(),
                                  ATableauCalendriers, AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
