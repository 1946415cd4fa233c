// The room service: room groups, sites, booking access, hourly costs.
#include "services/ServiceSalle.h"

#include <climits>

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ListesReference.h"
#include "model/RequetesRessources.h"
#include "model/services/Personnel_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/AccesSalles.h"
#include "placement/CoursDeRessource.h"
#include "placement/RequetesRessourcesSalles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"
#include "services/RequetesServicesRessource.h"

namespace kc {

namespace {
// The three components are equal, so the value is the same grey whichever of red or blue comes
// first. Creer gives it to each new room.
constexpr TColor kGris = 0x808080;
}  // namespace

void TServiceSalle::DeclarerService() {
  DeclarerServiceMetier<IServiceSalle>([this](IInfoServiceInvocable& info) {
    DecrireOperationsRessource(info);
    TXiRessource* ressources = BaseXiKC()->XiRessource();
    TXiSite* sites = BaseXiKC()->XiSite();
    TXiCoutHoraire* couts = BaseXiKC()->XiCoutHoraire();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierNBSalleDuTableau", "ATableauRessources.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierNombreSalles", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierSite", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierSite", "ANumeroSite", sites);
    DefinirSerialisateurNumeroArticle(info, "ModifierSiteDuTableau", "ATableauRessources.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierSiteDuTableau", "ANumeroSite", sites);
    DefinirSerialisateurNumeroArticle(info, "ModifierGroupeDeSalleDuTableau", "ATableauSalles.Elements", ressources);
    // Rooms and groups are both articles of the resource table: a group is a room whose
    // NombreSalles is above 1. That is why the group's number is tied to the same table as the
    // rooms.
    DefinirSerialisateurNumeroArticle(info, "ModifierGroupeDeSalleDuTableau", "ANumeroGroupe", ressources);
    DefinirSerialisateurNumeroArticle(info, "DissocierLesSallesDuGroupe", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierAccessibleALaReservationTableau", "ATableauRessources.Elements",
                                      ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierCoutHoraire", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierCoutHoraire", "ANumeroCout", couts);
    DefinirSerialisateurNumeroArticle(info, "ModifierCoutHoraireTableau", "ATableau.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierCoutHoraireTableau", "ANumeroCout", couts);
  });
}

// The right is checked before the protection of the particular room, so a user without the right
// learns nothing about the room. Both refusals are exceptions: a caller that gets past this line
// may go on. The kind of the resource is not checked here.
void TServiceSalle::ControlerDroitEtProtection(uint32_t ANumeroRessource) {
  ExigerDroit(TypeDroitRessource::ModifierSalle);
  if (AccesSalleInterdit(BaseXiKC(), ANumeroRessource)) LeverResultat<TResultatBaseArticleProtege>();
}

// Adds the check of the kind to the one above and returns a copy of the article. Callers change
// that copy, then hand it to Modifier; nothing is saved before that.
TypeRessource TServiceSalle::ControlerSalle(uint32_t ANumeroRessource) {
  ControlerDroitEtProtection(ANumeroRessource);
  TypeRessource r = LireRessource(ANumeroRessource);
  if (r.Genre != TypeGenreRessource::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
  return r;
}

int32_t TServiceSalle::CapaciteSalle(uint32_t ANumeroRessource) {
  const TypeRessource* r = BaseXiKC()->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return 0;
  // An EffectifSaisi of 0 means that no limit was entered, so it counts as the largest capacity,
  // whereas a missing room counts as 0. A room entered for 30 gives 30.
  return r->EffectifSaisi == 0 ? INT32_MAX : r->EffectifSaisi;
}

void TServiceSalle::Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif,
                          uint32_t& ANumeroCree) {
  CreerRessource(TypeGenreRessource::Salle, ACode, ANom, "", kGris, 0, true, AEffectif, 0, false, ANumeroCree);
}

void TServiceSalle::ModifierNombreSalles(uint32_t ANumeroRessource, int32_t ANombreSalles) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    ControlerDroitEtProtection(ANumeroRessource);
    VerifierModificationArticle(*b->XiRessource(), ANumeroRessource);
    TypeRessource r = LireRessource(ANumeroRessource);
    // 1 stands for a single room and anything above for a group, so 0 and negative counts have no
    // meaning.
    if (ANombreSalles <= 0) LeverResultat<TResultatBaseModificationImpossible>();
    if (r.Genre != TypeGenreRessource::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
    // Turning a room into a group first detaches its staff. This must precede the state check
    // below, which refuses a room that still has staff (case 11).
    if (ANombreSalles > 1) {
      const std::vector<uint32_t> logisticiens = LogisticiensDeSalle(b, ANumeroRessource);
      if (!logisticiens.empty()) {
        Intf<IServicePersonnel> personnel;
        if (!GetServicePersonnel(b, personnel)) throw Exception("Service indisponible : IServicePersonnel");
        const uint32_t salle[1] = {ANumeroRessource};
        // One link that cannot be removed does not stop the others. Whatever remains attached is
        // then caught by the state check.
        personnel->EnleverLesSallesAssocieesPourTableau(logisticiens, salle, OOT_ContinuerSiErreur);
      }
    }
    // Each listed state becomes its own refusal; any other value lets the change through. The
    // cases need no break because LeverResultat leaves by an exception.
    switch (EtatModificationNombreSalles(b, ANumeroRessource, ANombreSalles)) {
      case 6: LeverResultat<TResultatBaseRessourceErronnee>();
      case 5: LeverResultat<TResultatBaseRessourceDansGroupe>();
      // Staff still attached: a room that holds staff cannot become a group.
      case 11: LeverResultat<TResultatBaseModificationImpossible>();
      case 7: LeverResultat<TResultatBaseNombreSallesTropFaible>();
      case 10: LeverResultat<TResultatBaseGroupeDeSalleNonVide>();
      case 8: LeverResultat<TResultatBasePlusDUneSalleUtilisee>();
      case 9: LeverResultat<TResultatBasePlusDUneSalleSimultanee>();
      default: break;
    }
    r.NombreSalles = ANombreSalles;
    b->XiRessource()->Modifier(ANumeroRessource, r);
  });
}

Intf<IResultat> TServiceSalle::ModifierNBSalleDuTableau(std::span<const uint32_t> ATableauRessources, int32_t ANbSalle,
                                                        TypeOptionOperationTableau AOption) {
  // Each room passes through ModifierNombreSalles with its full set of checks, so a rule added
  // there holds for the array form too.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) { ModifierNombreSalles(n, ANbSalle); });
}

void TServiceSalle::ModifierSite(uint32_t ANumeroRessource, uint32_t ANumeroSite) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    ControlerDroitEtProtection(ANumeroRessource);
    b->XiSite()->VerifierArticleExiste(ANumeroSite, false);
    TypeRessource r = LireRessource(ANumeroRessource);
    if (r.Genre != TypeGenreRessource::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
    // Leaves only the lambda, with nothing written. For a group already on this site, the descent
    // into its rooms below is skipped as well.
    if (r.NumeroSite == ANumeroSite) return;
    r.NumeroSite = ANumeroSite;
    b->XiRessource()->Modifier(ANumeroRessource, r);
    // Collects the room's courses that have no site of their own, the ones for which the room's
    // site can matter. A course with its own site is left out.
    std::vector<uint32_t> sansSite;
    for (uint32_t c : ListeCoursDeRessourceNumero(b, ANumeroRessource, false, true, DomainePlein)) {
      const TypeCours* cours = b->XiCours()->Donnees(c);
      // A course without data is skipped. Comparing with the last entry drops neighbouring repeats
      // only: 4, 4, 7 gives 4, 7, but 4, 7, 4 stays as it is.
      if (cours && cours->NumeroSite == 0 && (sansSite.empty() || sansSite.back() != c)) sansSite.push_back(c);
    }
    MarquerDomainesModifiesDesCours(b, sansSite);
    // The new site is carried down to the group's rooms by calling this same method, so each room
    // gets the same checks and has its own courses marked. A refusal for one room ends the whole
    // operation. The recursion stops at rooms that are not groups.
    if (b->RequetesSalles()->EstGroupeDeSalles(ANumeroRessource))
      for (uint32_t s : b->RequetesSalles()->GetSallesDuGroupe(ANumeroRessource)) ModifierSite(s, ANumeroSite);
  });
}

Intf<IResultat> TServiceSalle::ModifierSiteDuTableau(std::span<const uint32_t> ATableauRessources,
                                                     uint32_t ANumeroSite, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) { ModifierSite(n, ANumeroSite); });
}

void TServiceSalle::ModifierGroupeDeSalleDuTableau(std::span<const uint32_t> ATableauSalles, uint32_t ANumeroGroupe,
                                                   TypeOptionOperationTableau) {
  TBaseXiKC* b = BaseXiKC();
  // All the rooms are handled by one loop in one transaction, so the first refusal ends the whole
  // call. Group 0 means "no group": the rooms are only taken out of the one they are in.
  ExecuterEnTransaction([&] {
    if (ANumeroGroupe != 0) {
      ControlerDroitEtProtection(ANumeroGroupe);
      const TypeRessource g = LireRessource(ANumeroGroupe);
      if (g.Genre != TypeGenreRessource::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
      if (g.NombreSalles <= 1) LeverResultat<TResultatBaseNombreSallesTropFaible>();
      // The places left must cover the whole array: a group of 5 that holds 3 has 2 left, so an
      // array of 3 is refused. The comparison is made in signed 64 bits because the difference can
      // be negative, and an unsigned comparison would read that as a huge number of places.
      if (int64_t{g.NombreSalles} - NombreSallesDuGroupe(b, ANumeroGroupe) < static_cast<int64_t>(ATableauSalles.size()))
        LeverResultat<TResultatBaseNombreSallesTropFaible>();
    }
    for (uint32_t s : ATableauSalles) {
      ControlerDroitEtProtection(s);
      uint32_t ancien = 0;
      // The link to the former group, whose number ConteneurUniqueDeRessource has put in ancien,
      // goes before the new one is made, so that the room does not end up in two groups.
      if (ConteneurUniqueDeRessource(b, s, TypeGenreRessource::Salle, ancien))
        SupprimerRelationsEntreLesRessources(ancien, s);
      if (ANumeroGroupe == 0) continue;
      // A room must hold at least as many people as its group announces: 25 in a group of 30 is
      // refused. A group with no entered limit counts as INT32_MAX, so a room entered for 30 is
      // refused there, while a room without a limit is accepted.
      if (CapaciteSalle(s) < CapaciteSalle(ANumeroGroupe)) LeverResultat<TResultatBaseCapaciteSalleInsuffisante>();
      LierRessources(ANumeroGroupe, s);
    }
  });
}

void TServiceSalle::DissocierLesSallesDuGroupe(uint32_t ANumeroRessource) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    const TypeRessource g = ControlerSalle(ANumeroRessource);
    // A count of 1 is a single room, which has no rooms to release.
    if (g.NombreSalles == 1) LeverResultat<TResultatBaseModificationImpossible>();
    for (uint32_t s : b->RequetesSalles()->GetSallesDuGroupe(ANumeroRessource)) {
      ControlerDroitEtProtection(s);
      // Only the links are removed. NombreSalles is not touched, so the resource remains a group
      // and can take rooms again.
      SupprimerRelationsEntreLesRessources(ANumeroRessource, s);
    }
  });
}

void TServiceSalle::ModifierAccessibleALaReservation(uint32_t ANumeroRessource, bool AAccessible) {
  ExecuterEnTransaction([&] {
    TypeRessource r = ControlerSalle(ANumeroRessource);
    // Nothing is written when the value is already the right one, but the checks in ControlerSalle
    // have been made all the same.
    if (r.AccessibleALAReservation == AAccessible) return;
    r.AccessibleALAReservation = AAccessible;
    BaseXiKC()->XiRessource()->Modifier(ANumeroRessource, r);
  });
}

Intf<IResultat> TServiceSalle::ModifierAccessibleALaReservationTableau(std::span<const uint32_t> ATableauRessources,
                                                                       bool AAccessible,
                                                                       TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierAccessibleALaReservation(n, AAccessible); });
}

Intf<IResultat> TServiceSalle::ModifierCoutHoraire(uint32_t ANumeroRessource, uint32_t ANumeroCout) {
  // Both rights are needed, the one on rooms and the one on their hourly costs, and they are
  // tested before the article is looked at.
  if (!PossedeDroit(TypeDroitRessource::ModifierSalle) || !PossedeDroit(TypeDroitRessource::ModifierCoutHoraireSalles))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
  VerifierModificationArticle(*BaseXiKC()->XiRessource(), ANumeroRessource);
  TypeRessource r = LireRessource(ANumeroRessource);
  if (r.Genre != TypeGenreRessource::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
  r.CoutHoraire = ANumeroCout;
  BaseXiKC()->XiRessource()->Modifier(ANumeroRessource, r);
  return nullptr;
}

Intf<IResultat> TServiceSalle::ModifierCoutHoraireTableau(std::span<const uint32_t> ATableau, uint32_t ANumeroCout,
                                                          TypeOptionOperationTableau AOption) {
  // The lambda drops the single operation's result, which is always null; a refusal reaches
  // ExecuterOperationTableau as an exception, and AOption is passed along to it.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableau, AOption,
                                  [&](uint32_t n) { ModifierCoutHoraire(n, ANumeroCout); });
}

}  // namespace kc
