// The module service.
#include "services/ServiceModule.h"

#include <set>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/rpc/ResultatBase.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/GenreFamilles.h"
#include "model/services/Famille_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "netbase/SupDuplication.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// --- registration and rights

void TServiceModule::DeclarerService() {
  // Each ident parameter gets its own registration, so Dupliquer appears for the copy it answers
  // and for its source, and DupliquerTableau for the array it reads and the one it fills.
  DeclarerServiceMetier<IServiceModule>([this](IInfoServiceInvocable& info) {
    TXiModule* modules = BaseXiKC()->XiModule();
    for (const char* operation : {"Creer", "CreerAvecCode", "Dupliquer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroCree", modules);
    DefinirSerialisateurNumeroArticle(info, "Dupliquer", "ANumeroModuleADupliquer", modules);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauModules.Elements", modules);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "AModulesCrees.Elements", modules);
    for (const char* operation : {"ModifierLibelle", "ModifierCode", "ModifierProprio", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroModule", modules);
    for (const char* operation : {"ModifierProprioTableau", "SupprimerTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauModules.Elements", modules);
    TXiCopieUtilisateur* copies = BaseXiKC()->XiCopieUtilisateur();
    for (const char* operation : {"ModifierProprio", "ModifierProprioTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroCopieUtilisateur", copies);
  });
}

bool TServiceModule::PossedeDroit(TypeDroitModule ADroit) {
  // The three module rights map to those of the curricula, so whoever may create, change or delete
  // curricula may do the same to modules. A value outside the enum falls through to false and is
  // refused.
  switch (ADroit) {
    case TypeDroitModule::Creer: return PeutCreerCursus();
    case TypeDroitModule::Modifier: return PeutModifierCursus();
    case TypeDroitModule::Supprimer: return PeutSupprimerCursus();
  }
  return false;
}

void TServiceModule::ExigerDroit(TypeDroitModule ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- creation

void TServiceModule::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  CreerAvecCode(ALibelle, "", ANumeroCree);
}

void TServiceModule::CreerAvecCode(const std::string& ALibelle, const std::string& ACode, uint32_t& ANumeroCree) {
  // Set before the right is asked, so a refused call also leaves 0.
  ANumeroCree = 0;
  ExigerDroit(TypeDroitModule::Creer);
  TXiModule* modules = BaseXiKC()->XiModule();
  TypeModule m;
  modules->InitialiserArticle(m);
  m.Libelle = ALibelle;
  m.Code = ACode;
  ANumeroCree = modules->Creer(m);
}

// --- duplication

void TServiceModule::Dupliquer(uint32_t ANumeroModuleADupliquer, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // The new ident stays in a local until the transaction is over: a copy that fails further on and
  // is rolled back leaves the caller with 0, not with the number of a module that no longer
  // exists.
  uint32_t copie = 0;
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TXiModule* modules = b->XiModule();
    TypeModule origine;
    modules->LireArticleExistant(ANumeroModuleADupliquer, origine);
    // The first candidate no module of the same code bears, as the unique
    // index compares them.
    TNomCopie noms;
    noms.Init(origine.Libelle, "", "", kTailleMaxNomCopie, kEssaisNomCopie, false);
    TypeModule cle;
    cle.Code = origine.Code;
    cle.Libelle = noms.ProchainNomDestination();
    // The key carries the code as well as the label, so the same label under another code is no
    // obstacle. With the first two candidates taken and the third free, the body runs twice and
    // the third is used. When the attempts run out, the last candidate goes to the creation as it
    // is and may still be refused there.
    while (modules->FIndexLibelleCode->ChercherNumero(cle) != 0 && !noms.NombreMaximalEssaiAtteint())
      cle.Libelle = noms.ProchainNomDestination();
    // This call asks the creation right, so there is no separate check. The label and the code are
    // carried over, the owner is not. It precedes the two services because they need the ident of
    // the copy.
    CreerAvecCode(cle.Libelle, origine.Code, copie);
    ServiceDeBaseRequis<IServiceMatiereCursus>(b, "IServiceMatiereCursus")
        ->DupliquerLesMatieresDeLElementDuGenre(ANumeroModuleADupliquer, TypeGenreApport::ApportModule, copie);
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->DupliquerPourLElementDuGenre(ANumeroModuleADupliquer, TypeGenreFamilles::GF_Modules, copie);
  });
  ANumeroCree = copie;
}

Intf<IResultat> TServiceModule::DupliquerTableau(std::span<const uint32_t> ATableauModules,
                                                 TCardinalDynArray& AModulesCrees, TypeOptionOperationTableau AOption) {
  // Dupliquer raises on failure, so the lambda hands back an ident only for a finished copy.
  return DupliquerTableauCroissant(BaseXiKC()->XiModule(), ATableauModules, AModulesCrees, AOption, [&](uint32_t n) {
    uint32_t copie = 0;
    Dupliquer(n, copie);
    return copie;
  });
}

// --- changes

void TServiceModule::ModifierLibelle(uint32_t ANumeroModule, const std::string& ALibelle) {
  // The right is asked before anything is read, so a user without it gets the same answer whether
  // or not the module exists.
  ExigerDroit(TypeDroitModule::Modifier);
  ModifierArticle(*BaseXiKC()->XiModule(), ANumeroModule, false, [&](TypeModule& m) { m.Libelle = ALibelle; });
}

void TServiceModule::ModifierCode(uint32_t ANumeroModule, const std::string& ACode) {
  ExigerDroit(TypeDroitModule::Modifier);
  ModifierArticle(*BaseXiKC()->XiModule(), ANumeroModule, false, [&](TypeModule& m) { m.Code = ACode; });
}

void TServiceModule::ModifierProprio(uint32_t ANumeroModule, uint32_t ANumeroCopieUtilisateur) {
  ExigerDroit(TypeDroitModule::Modifier);
  ModifierArticle(*BaseXiKC()->XiModule(), ANumeroModule, true,
                  [&](TypeModule& m) { m.Proprietaire = ANumeroCopieUtilisateur; });
}

Intf<IResultat> TServiceModule::ModifierProprioTableau(std::span<const uint32_t> ATableauModules,
                                                       uint32_t ANumeroCopieUtilisateur,
                                                       TypeOptionOperationTableau AOption) {
  // The right is asked inside ModifierProprio, once per module, and not ahead of the array:
  // lacking it is a failure of the element, treated according to AOption.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiModule(), ATableauModules,
                                  AOption, [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

// --- deletion

void TServiceModule::Supprimer(uint32_t ANumeroModule) {
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    ExigerDroit(TypeDroitModule::Supprimer);
    // A module held by a curriculum cannot be deleted: one in curricula 3 and 7 must leave both
    // first. A number without a module can pass this test for want of curricula, which is why
    // existence is checked next.
    if (!b->XiRelationCursusModule()->GetCursusDuModule(ANumeroModule).empty())
      LeverResultat<TResultatBaseSuppressionImpossible>();
    TXiModule* modules = b->XiModule();
    modules->VerifierArticleExiste(ANumeroModule);
    // The subject links and the sub-families go before the module they hang on.
    // OOT_AnnulerSiErreur asks that a failure on one of them end the deletion, so that the
    // transaction gives the module back what it had already lost.
    ServiceDeBaseRequis<IServiceMatiereCursus>(b, "IServiceMatiereCursus")
        ->SupprimerApportsDeLElementDuGenre(TypeGenreApport::ApportModule, ANumeroModule, OOT_AnnulerSiErreur);
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Modules, ANumeroModule, OOT_AnnulerSiErreur);
    modules->SupprimerArticle(ANumeroModule);
  });
}

Intf<IResultat> TServiceModule::SupprimerTableau(std::span<const uint32_t> ATableauModules,
                                                 TypeOptionOperationTableau AOption) {
  // The right, the curriculum test and the clean-up are those of Supprimer, run afresh for each
  // module.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiModule(), ATableauModules,
                                  AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
