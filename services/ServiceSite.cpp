// The site service.
#include "services/ServiceSite.h"

#include <vector>

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresSite.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"
#include "model/TrajetsSites.h"
#include "model/services/Cours_idl.h"
#include "model/services/Ressource_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The array result of a called service's array operation made under
// OOT_AnnulerSiErreur: a failure it answers instead of raising raises here.
void LeverSiEchec(const Intf<IResultat>& resultat) {
  // A null result counts as success, so a service that has nothing to report passes. Only a result
  // whose EstErreur answers true is turned into its exception, which then leaves through the
  // caller's transaction.
  if (resultat && resultat->EstErreur()) resultat->CreerException()->Lever();
}

}  // namespace

// Ties each record-number parameter to the table its numbers belong to. Methods and parameters are
// matched by their text, so renaming one in the interface means renaming it here too. The settings
// methods take no record number and need no entry.
void TServiceSite::DeclarerService() {
  DeclarerServiceMetier<IServiceSite>([this](IInfoServiceInvocable& info) {
    TXiSite* sites = BaseXiKC()->XiSite();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", sites);
    DefinirSerialisateurNumeroArticle(info, "ModifierNom", "ANumeroSite", sites);
    DefinirSerialisateurNumeroArticle(info, "ModifierParDefaut", "ANumeroSite", sites);
    DefinirSerialisateurNumeroArticle(info, "ModifierCouleur", "ANumeroSite", sites);
    // The one entry on the travel table: this number is that of a travel record, not of a site.
    DefinirSerialisateurNumeroArticle(info, "ModifierDureeTrajet", "ANumeroTrajetSite", BaseXiKC()->XiTrajetSite());
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroSite", sites);
  });
}

bool TServiceSite::AdministreServeurCourant() { return AdministreServeurDonneesCourant(BaseXiKC()); }

// The site and its travel records are created in one transaction. ANumeroCree is set to 0 first
// and receives the number only once the transaction has ended, so a caller whose creation raised
// finds 0 and not the number of an undone record.
void TServiceSite::Creer(const std::string& ANom, int32_t ACouleur, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiSite* sites = BaseXiKC()->XiSite();
  TXiTrajetSite* trajets = BaseXiKC()->XiTrajetSite();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    TypeSite s;
    sites->InitialiserArticle(s);
    s.Nom = ANom;
    s.Couleur = ACouleur;
    cree = sites->Creer(s);
    const auto trajet = [&](uint32_t a, uint32_t b) {
      TypeSite lu;
      // Both reads go into the same scratch record, whose content is not used: they serve to raise
      // if either site is absent before a travel record names it.
      sites->LireArticleExistant(a, lu);
      sites->LireArticleExistant(b, lu);
      TypeTrajetSite t;
      trajets->InitialiserArticle(t);
      t.NumeroSiteA = a;
      t.NumeroSiteB = b;
      t.DureeTrajet = 0;
      trajets->Creer(t);
    };
    // The list is read after the creation, so it holds the new site too; skipping it avoids a
    // travel record from a site to itself. With sites 1 and 2 present and 3 created, the records
    // written are 1-3, 3-1, 2-3 and 3-2. The first site of a base gets none.
    for (uint32_t autre : sites->GetNumerosArticles()) {
      if (autre == cree) continue;
      trajet(autre, cree);
      trajet(cree, autre);
    }
  });
  ANumeroCree = cree;
}

void TServiceSite::ModifierNom(uint32_t ANumeroSite, const std::string& ANom) {
  // The true asks for the modification check before the write; the colour and duration changes
  // below pass false.
  ModifierArticle(*BaseXiKC()->XiSite(), ANumeroSite, true, [&](TypeSite& s) { s.Nom = ANom; });
}

// Both refusals come before the transaction opens, so a refused call has written nothing. The
// right is tested first: a user without it gets that error even when the site is already the
// default.
void TServiceSite::ModifierParDefaut(uint32_t ANumeroSite) {
  if (!AdministreServeurCourant()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  TXiSite* sites = BaseXiKC()->XiSite();
  if (sites->EstSiteParDefaut(ANumeroSite)) LeverResultat<TResultatBaseAffectationSiteParDefaut>();
  ExecuterEnTransaction([&] {
    // Every marked site loses its mark, so exactly one stays marked.
    for (uint32_t n : sites->GetNumerosArticles())
      if (n != ANumeroSite && sites->EstSiteParDefaut(n))
        ModifierArticle(*sites, n, false, [](TypeSite& s) { s.EstParDefaut = false; });
    // Marked last, in the same transaction as the unmarking: if this write raises, the former
    // default gets its mark back. With 2 marked and 5 asked for, 2 is cleared and then 5 is set.
    ModifierArticle(*sites, ANumeroSite, false, [](TypeSite& s) { s.EstParDefaut = true; });
  });
}

void TServiceSite::ModifierCouleur(uint32_t ANumeroSite, int32_t ACouleur) {
  ModifierArticle(*BaseXiKC()->XiSite(), ANumeroSite, false, [&](TypeSite& s) { s.Couleur = ACouleur; });
}

void TServiceSite::ModifierDureeTrajet(uint32_t ANumeroTrajetSite, int32_t ADureeTrajet) {
  ModifierArticle(*BaseXiKC()->XiTrajetSite(), ANumeroTrajetSite, false,
                  [&](TypeTrajetSite& t) { t.DureeTrajet = ADureeTrajet; });
}

void TServiceSite::ModifierGenreActivation(TypeGenreActivation AGenreActivation) {
  BaseXiKC()->ParametresSite()->SetGenreActivation(AGenreActivation);
}

// Like the other settings methods here, it opens no transaction and tests no value: the arguments
// reach the settings block as received.
void TServiceSite::ModifierActivationPause(TypeGenrePauseSite AGenre, bool AActivation) {
  BaseXiKC()->ParametresSite()->SetActivationPause(AGenre, AActivation);
}

void TServiceSite::ModifierPositionPause(TypeGenrePauseSite AGenre, int32_t APosition) {
  BaseXiKC()->ParametresSite()->SetPositionPause(AGenre, APosition);
}

void TServiceSite::ModifierMaxChangements(TypeGenreRessourceSite AGenre, int32_t AMaxChangement) {
  BaseXiKC()->ParametresSite()->SetMaxChangements(AGenre, AMaxChangement);
}

// The read only makes an absent record raise; its content is dropped. Supprimer calls this once
// for each travel record, inside its array operation.
void TServiceSite::SupprimerTrajet(uint32_t ANumeroTrajetSite) {
  TXiTrajetSite* trajets = BaseXiKC()->XiTrajetSite();
  TypeTrajetSite t;
  trajets->LireArticleExistant(ANumeroTrajetSite, t);
  trajets->SupprimerArticle(ANumeroTrajetSite);
}

// Everything that refers to the site is moved or removed before the site record itself. The
// deletion check runs first, so a site that may not be deleted is refused before any course or
// room is touched.
void TServiceSite::Supprimer(uint32_t ANumeroSite) {
  TBaseXiKC* b = BaseXiKC();
  TXiSite* sites = b->XiSite();
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*sites, ANumeroSite);
    const std::vector<uint32_t> cours = b->XiCours()->GetCoursDuSite(ANumeroSite);
    if (!cours.empty()) {
      TCardinalDynArray deplaces;
      // The courses go to site 0, meaning none. Under this option the course service may answer a
      // failure instead of raising it; without LeverSiEchec the transaction would go on and delete
      // the site its courses still name.
      LeverSiEchec(ServiceDeBaseRequis<IServiceCours>(b, "IServiceCours")
                       ->ModifierSiteTableau(cours, 0, DomainePlein, deplaces, OOT_AnnulerSiErreur));
    }
    const std::vector<uint32_t> salles = b->XiRessource()->GetSallesDuSite(ANumeroSite);
    if (!salles.empty())
      LeverSiEchec(ServiceDeBaseRequis<IServiceSalle>(b, "IServiceSalle")
                       ->ModifierSiteDuTableau(salles, sites->GetSiteParDefaut(TypeGenreRessource::Salle),
                                               OOT_AnnulerSiErreur));
    // The failures name travel records: the result is on their table.
    const std::vector<uint32_t> trajets = b->XiTrajetSite()->GetTrajetsDuSite(ANumeroSite);
    // Each number goes through SupprimerTrajet. As for the courses, an answered failure is raised
    // so that the moves already made are undone with it.
    LeverSiEchec(ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, b->XiTrajetSite(), trajets,
                                          OOT_AnnulerSiErreur, [&](uint32_t n) { SupprimerTrajet(n); }));
    sites->SupprimerArticle(ANumeroSite);
  });
}

}  // namespace kc
