// The teacher-authorisation service.
#include "services/ServiceAutorisationProfesseur.h"

#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/services/Ressource_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

using O = TypeOrigineCreationAutorisationProfesseur;

void TServiceAutorisationProfesseur::DeclarerService() {
  DeclarerServiceMetier<IServiceAutorisationProfesseur>([this](IInfoServiceInvocable& info) {
    TXiAutorisationProfesseur* autorisations = BaseXiKC()->XiAutorisationProfesseur();
    // Two operations take a whole record and not just its number, so the record parameter is
    // declared as an article of the table, apart from the numbers below.
    DeclarerArticleSiReseau(info, "CreerSurModele", "AAppel", autorisations);
    DeclarerArticleSiReseau(info, "ModifierSurModele", "AAutorisationProfesseur", autorisations);
    DefinirSerialisateurNumeroArticle(info, "CreerSurModele", "ANumeroCree", autorisations);
    for (const char* operation : {"ModifierSurModele", "ModifierLibelle", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroAutorisationProfesseur", autorisations);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauAutorisationsProfesseur.Elements",
                                      autorisations);
  });
}

bool TServiceAutorisationProfesseur::PossedeDroit() { return PeutModifierProf(); }

// The name given must be that of the calling operation, since AppelExterieur answers for that
// name. An inside call stops at the first test and the right is not looked at.
void TServiceAutorisationProfesseur::ExigerDroitSiExterieur(std::string_view operation) {
  if (AppelExterieur(operation) && !PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceAutorisationProfesseur::CreerSurModele(TypeAutorisationProfesseur& AAppel, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ExigerDroitSiExterieur("CreerSurModele");
  TXiAutorisationProfesseur* autorisations = BaseXiKC()->XiAutorisationProfesseur();
  // Works on a copy, so the caller's record keeps its Ident and origin. The origin is forced
  // whatever the caller sent: otherwise a model copied from the predefined authorisation would
  // create a second one.
  TypeAutorisationProfesseur a = AAppel;
  a.Ident = 0;
  a.OrigineCreation = O::OCAPr_Utilisateur;
  // The number goes through a local and is handed over only once the transaction has ended, so a
  // failure leaves ANumeroCree at 0.
  uint32_t cree = 0;
  ExecuterEnTransaction([&] { cree = autorisations->Creer(a); });
  ANumeroCree = cree;
}

void TServiceAutorisationProfesseur::ModifierSurModele(uint32_t ANumeroAutorisationProfesseur,
                                                       TypeAutorisationProfesseur& AAutorisationProfesseur) {
  ExigerDroitSiExterieur("ModifierSurModele");
  TXiAutorisationProfesseur* autorisations = BaseXiKC()->XiAutorisationProfesseur();
  ExecuterEnTransaction([&] {
    // False lets the predefined authorisation through, where ModifierLibelle passes true and
    // refuses it.
    ModifierArticle(*autorisations, ANumeroAutorisationProfesseur, false, [&](TypeAutorisationProfesseur& a) {
      // Saved before the whole record is overwritten, then put back. If record 7 is the predefined
      // one and the model carries Ident 0 and a user origin, the result is still 7 and still
      // predefined, with the model's other fields.
      const uint32_t ident = a.Ident;
      const O origine = a.OrigineCreation;
      a = AAutorisationProfesseur;
      a.Ident = ident;
      a.OrigineCreation = origine;
    });
  });
}

void TServiceAutorisationProfesseur::ModifierLibelle(uint32_t ANumeroAutorisationProfesseur,
                                                     const std::string& ALibelle) {
  ExigerDroitSiExterieur("ModifierLibelle");
  TXiAutorisationProfesseur* autorisations = BaseXiKC()->XiAutorisationProfesseur();
  ExecuterEnTransaction([&] {
    ModifierArticle(*autorisations, ANumeroAutorisationProfesseur, true,
                    [&](TypeAutorisationProfesseur& a) { a.Libelle = ALibelle; });
  });
}

void TServiceAutorisationProfesseur::Supprimer(uint32_t ANumeroAutorisationProfesseur) {
  ExigerDroitSiExterieur("Supprimer");
  TBaseXiKC* b = BaseXiKC();
  TXiAutorisationProfesseur* autorisations = b->XiAutorisationProfesseur();
  // Refuses the predefined authorisation before any teacher is moved.
  VerifierSuppressionArticle(*autorisations, ANumeroAutorisationProfesseur);
  ExecuterEnTransaction([&] {
    // The teachers are gathered first and changed afterwards in a single call, so the list being
    // walked is not altered by the loop.
    std::vector<uint32_t> professeurs;
    TXiRessource* ressources = b->XiRessource();
    for (uint32_t n : ressources->GetRessourcesDeGenre(TypeGenreRessource::Professeur))
      if (ressources->Donnees(n)->NumeroAutorisation == ANumeroAutorisationProfesseur) professeurs.push_back(n);
    if (!professeurs.empty()) {
      // Looked up only when teachers have to be moved: an authorisation nobody holds can be
      // deleted even in a base without a predefined one.
      const uint32_t predefinie = autorisations->GetAutorisationPredefinie();
      if (predefinie == 0) LeverResultat<TResultatBaseContexteIncorrect>();
      Intf<IServiceProfesseur> service = ServiceDeBaseRequis<IServiceProfesseur>(b, "IServiceProfesseur");
      // The teacher service reports failure through its result, which may be null when there is
      // nothing to report. An error is turned into an exception so that it leaves the transaction
      // and the deletion below is not reached.
      if (Intf<IResultat> r = service->ModifierAutorisationTableau(professeurs, predefinie, OOT_AnnulerSiErreur);
          r && r->EstErreur())
        r->CreerException()->Lever();
    }
    // Last on purpose: by now no teacher refers to this authorisation any more.
    autorisations->SupprimerArticle(ANumeroAutorisationProfesseur);
  });
}

Intf<IResultat> TServiceAutorisationProfesseur::SupprimerTableau(
    std::span<const uint32_t> ATableauAutorisationsProfesseur, TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("SupprimerTableau");
  // The service itself is passed so that the array can run in one transaction, around the one each
  // Supprimer asks for. With three numbers of which the third fails, OOT_AnnulerSiErreur leaves
  // all three in place, while otherwise the first two stay deleted.
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Suppression,
                                            BaseXiKC()->XiAutorisationProfesseur(), ATableauAutorisationsProfesseur,
                                            AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
