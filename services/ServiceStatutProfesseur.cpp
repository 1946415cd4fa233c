// The teacher-status service and the routines of the default status.
#include "services/ServiceStatutProfesseur.h"

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/services/Ressource_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// Each line ties one parameter, found by operation name and parameter name, to the status table.
// Both names are plain strings, so the compiler can't catch one that no longer matches the
// interface. For an array operation, the parameter is the array's Elements.
void TServiceStatutProfesseur::DeclarerService() {
  DeclarerServiceMetier<IServiceStatutProfesseur>([this](IInfoServiceInvocable& info) {
    TXiStatutProfesseur* statuts = BaseXiKC()->XiStatutProfesseur();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", statuts);
    for (const char* operation :
         {"ModifierNom", "ModifierQuotite", "ModifierT1", "ModifierT2Forfait", "ModifierT3", "ModifierDefaut",
          "ModifierMaxT1ParSemaine", "ModifierMaxT1ParCycle", "ModifierDomaineApplication"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroStatutProfesseur", statuts);
    DefinirSerialisateurNumeroArticle(info, "ModifierDomaineApplicationTableau", "ATableauStatutsProf.Elements",
                                      statuts);
    DefinirSerialisateurNumeroArticle(info, "ModifierQuotiteHebdo", "ANumeroStatutProfesseur", statuts);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroStatutProfesseur", statuts);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauStatuts.Elements", statuts);
  });
}

bool TServiceStatutProfesseur::PossedeDroit() { return PeutModifierProf(); }

// The right is evaluated only for a call from outside, as && stops at a false AppelExterieur. A
// refusal is raised, not returned, so callers place this before their first read or write.
void TServiceStatutProfesseur::ExigerDroitSiExterieur(std::string_view operation) {
  if (AppelExterieur(operation) && !PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// The record is read whole into a local copy, edited by `changer` and written back whole, so a
// field that `changer` leaves alone keeps its stored value. The right is checked first, under the
// name of the calling operation.
template <class F>
void TServiceStatutProfesseur::ModifierStatut(uint32_t ANumeroStatutProfesseur, std::string_view operation,
                                              F&& changer) {
  ExigerDroitSiExterieur(operation);
  TXiStatutProfesseur* statuts = BaseXiKC()->XiStatutProfesseur();
  TypeStatutProfesseur s;
  statuts->LireArticleExistant(ANumeroStatutProfesseur, s);
  // A false answer gives up without a write and without an error. ModifierDomaineApplication is
  // the one caller here that can answer false.
  if (!changer(s)) return;
  statuts->Modifier(ANumeroStatutProfesseur, s);
}

// Only the name, the quota, T1 and T3 come from the caller; the other fields keep what the
// initialiser put there. ANumeroCree is assigned once the table has made the record, so it keeps
// its old value if something raises before.
void TServiceStatutProfesseur::Creer(const std::string& ANom, int32_t AQuotite, int32_t AT1, int32_t AT3,
                                     uint32_t& ANumeroCree) {
  ExigerDroitSiExterieur("Creer");
  TXiStatutProfesseur* statuts = BaseXiKC()->XiStatutProfesseur();
  TypeStatutProfesseur s;
  statuts->InitialiserArticle(s);
  s.Nom = ANom;
  s.Quotite = AQuotite;
  s.T1 = AT1;
  s.T3 = AT3;
  ANumeroCree = statuts->Creer(s);
}

// This one doesn't go through ModifierStatut, so it has to ask for the right itself.
void TServiceStatutProfesseur::ModifierNom(uint32_t ANumeroStatutProfesseur, const std::string& ANom) {
  ExigerDroitSiExterieur("ModifierNom");
  ModifierArticle(*BaseXiKC()->XiStatutProfesseur(), ANumeroStatutProfesseur, true,
                  [&](TypeStatutProfesseur& s) { s.Nom = ANom; });
}

void TServiceStatutProfesseur::ModifierQuotite(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) {
  ModifierStatut(ANumeroStatutProfesseur, "ModifierQuotite", [&](TypeStatutProfesseur& s) {
    s.Quotite = AQuotite;
    return true;
  });
}

void TServiceStatutProfesseur::ModifierT1(uint32_t ANumeroStatutProfesseur, int32_t AT1) {
  ModifierStatut(ANumeroStatutProfesseur, "ModifierT1", [&](TypeStatutProfesseur& s) {
    s.T1 = AT1;
    return true;
  });
}

void TServiceStatutProfesseur::ModifierT2Forfait(uint32_t ANumeroStatutProfesseur, int32_t AT2Forfait) {
  ModifierStatut(ANumeroStatutProfesseur, "ModifierT2Forfait", [&](TypeStatutProfesseur& s) {
    s.T2Forfait = AT2Forfait;
    return true;
  });
}

void TServiceStatutProfesseur::ModifierT3(uint32_t ANumeroStatutProfesseur, int32_t AT3) {
  ModifierStatut(ANumeroStatutProfesseur, "ModifierT3", [&](TypeStatutProfesseur& s) {
    s.T3 = AT3;
    return true;
  });
}

// Setting the flag may touch several records, which is why this doesn't use ModifierStatut. With
// status 3 as the default, a call for 7 with true clears 3, then writes 7. A call with false
// clears only the given status and chooses no other default.
void TServiceStatutProfesseur::ModifierDefaut(uint32_t ANumeroStatutProfesseur, bool ADefaut) {
  ExigerDroitSiExterieur("ModifierDefaut");
  TXiStatutProfesseur* statuts = BaseXiKC()->XiStatutProfesseur();
  // Clearing the others and marking this one form a single change, so that the old default isn't
  // lost if writing the new one fails.
  ExecuterEnTransaction([&] {
    TypeStatutProfesseur s;
    statuts->LireArticleExistant(ANumeroStatutProfesseur, s);
    if (ADefaut) {
      // One default status at a time.
      TypeStatutProfesseur cle;
      // This record is only a search key for the index on Defaut and is never written.
      cle.Defaut = true;
      // The whole list is walked, so several flagged statuses would all be cleared. The target is
      // skipped because it is written once, below, from the copy already read.
      for (uint32_t autre : statuts->FIndexDefaut->ListeNumeros(cle, 1))
        if (autre != ANumeroStatutProfesseur)
          ModifierArticle(*statuts, autre, false, [](TypeStatutProfesseur& a) { a.Defaut = false; });
    }
    s.Defaut = ADefaut;
    statuts->Modifier(ANumeroStatutProfesseur, s);
  });
}

void TServiceStatutProfesseur::ModifierMaxT1ParSemaine(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) {
  ModifierStatut(ANumeroStatutProfesseur, "ModifierMaxT1ParSemaine", [&](TypeStatutProfesseur& s) {
    s.MaxT1ParSemaine = AMaxT1;
    return true;
  });
}

void TServiceStatutProfesseur::ModifierMaxT1ParCycle(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) {
  ModifierStatut(ANumeroStatutProfesseur, "ModifierMaxT1ParCycle", [&](TypeStatutProfesseur& s) {
    s.MaxT1ParCycle = AMaxT1;
    return true;
  });
}

void TServiceStatutProfesseur::ModifierQuotiteHebdo(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) {
  ModifierStatut(ANumeroStatutProfesseur, "ModifierQuotiteHebdo", [&](TypeStatutProfesseur& s) {
    s.QuotiteHebdomadaire = AQuotite;
    return true;
  });
}

void TServiceStatutProfesseur::ModifierDomaineApplication(uint32_t ANumeroStatutProfesseur,
                                                          const TypeDomaine& ADomaine) {
  // The test runs before the assignment, so an empty domain leaves both the copy and the stored
  // record untouched, and the caller isn't told.
  ModifierStatut(ANumeroStatutProfesseur, "ModifierDomaineApplication", [&](TypeStatutProfesseur& s) {
    if (ADomaine.EstVide()) return false;
    s.DomaineApplication = ADomaine;
    return true;
  });
}

Intf<IResultat> TServiceStatutProfesseur::ModifierDomaineApplicationTableau(
    std::span<const uint32_t> ATableauStatutsProf, const TypeDomaine& ADomAAjouter, const TypeDomaine& ADomAEnlever,
    TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierDomaineApplicationTableau");
  TXiStatutProfesseur* statuts = BaseXiKC()->XiStatutProfesseur();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, statuts, ATableauStatutsProf, AOption,
                                  [&](uint32_t n) {
                                    // This copy serves only to compute the new weeks;
                                    // ModifierDomaineApplication reads the record again before
                                    // writing it.
                                    TypeStatutProfesseur s;
                                    statuts->LireArticleExistant(n, s);
                                    // Removal comes last, so a week both added and removed ends up
                                    // removed: weeks 1 to 10, plus 11 and 12, minus 10 and 11,
                                    // give 1 to 9 and 12. If nothing is left, the status keeps its
                                    // former weeks and the element raises no error.
                                    ModifierDomaineApplication(n, (s.DomaineApplication + ADomAAjouter) - ADomAEnlever);
                                  });
}

// The order of the steps matters: check, choice of the replacement, move of the teachers,
// deletion, then the new default. Each step relies on the state left by the one before it.
void TServiceStatutProfesseur::Supprimer(uint32_t ANumeroStatutProfesseur) {
  ExigerDroitSiExterieur("Supprimer");
  TBaseXiKC* b = BaseXiKC();
  TXiStatutProfesseur* statuts = b->XiStatutProfesseur();
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*statuts, ANumeroStatutProfesseur);
    TypeStatutProfesseur s;
    statuts->LireArticleExistant(ANumeroStatutProfesseur, s);
    const uint32_t remplacant = statuts->GetStatutLePlusProche(kRatioRemplacement);
    // The flag is kept from before the deletion, as the table can't be asked for it afterwards.
    const bool etaitDefaut = s.Defaut;
    // The teachers are gathered first and moved afterwards, so the list of resources isn't being
    // walked while ModifierStatut changes them.
    std::vector<uint32_t> professeurs;
    TXiRessource* ressources = b->XiRessource();
    for (uint32_t n : ressources->GetRessourcesDeGenre(TypeGenreRessource::Professeur))
      if (ressources->Donnees(n)->NumeroStatut == ANumeroStatutProfesseur) professeurs.push_back(n);
    // The teacher service is fetched only when there is someone to move, so deleting an unused
    // status doesn't depend on it.
    if (!professeurs.empty()) {
      Intf<IServiceProfesseur> service = ServiceDeBaseRequis<IServiceProfesseur>(b, "IServiceProfesseur");
      for (uint32_t p : professeurs) service->ModifierStatut(p, remplacant, true);
    }
    statuts->SupprimerArticle(ANumeroStatutProfesseur);
    // This must follow the deletion, so that the search for the nearest status can't find the
    // deleted one. The boolean answer isn't tested: false doesn't stop the deletion.
    if (etaitDefaut) DefinirStatutLePlusProcheParDefaut(b, kRatioRemplacement);
  });
}

Intf<IResultat> TServiceStatutProfesseur::SupprimerTableau(std::span<const uint32_t> ATableauStatuts,
                                                           TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("SupprimerTableau");
  // Each status goes through Supprimer, with its own move of teachers. A status later in the array
  // can serve as the replacement for an earlier one: with 3 then 5, the teachers of 3 may go to 5
  // and move again when 5 is deleted.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiStatutProfesseur(),
                                  ATableauStatuts, AOption, [&](uint32_t n) { Supprimer(n); });
}

// --- the default status

uint32_t ExisteStatutParDefaut(TBaseXiKC* ARacine) { return ARacine->XiStatutProfesseur()->GetStatutParDefaut(); }

// A status number of 0 means there is none to set, and gives false before any service is fetched.
// An Exception raised by the service also becomes false, so callers test the answer instead of
// catching.
bool DefinirStatutParDefaut(TBaseXiKC* ARacine, uint32_t AStatut) {
  if (AStatut == 0) return false;
  try {
    Intf<IServiceStatutProfesseur> service =
        ServiceDeBaseRequis<IServiceStatutProfesseur>(ARacine, "IServiceStatutProfesseur");
    // The current default is cleared by its own call before the new one is marked: with 4 current
    // and 9 asked, 4 gets false, then 9 gets true. If both are the same status, its flag is
    // cleared and set again.
    if (const uint32_t actuel = ExisteStatutParDefaut(ARacine)) service->ModifierDefaut(actuel, false);
    service->ModifierDefaut(AStatut, true);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

// A search that answers 0 needs no test here, since DefinirStatutParDefaut turns 0 into false.
bool DefinirStatutLePlusProcheParDefaut(TBaseXiKC* ARacine, double ARatio) {
  return DefinirStatutParDefaut(ARacine, ARacine->XiStatutProfesseur()->GetStatutLePlusProche(ARatio));
}

}  // namespace kc
