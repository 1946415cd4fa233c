// The display-panel service.
#include "services/ServicePanneauLumineux.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/PanneauxLumineux.h"
#include "model/ParametresSite.h"
#include "model/services/Famille_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "netbase/tables/GenerationMotDePasse.h"
#include "placement/ResultatsBase.h"
#include "services/IdentitesPersonnes.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using GP = TypeGenreAffichePanneau;

// The pieces of information of a new panel: group, place in the group,
// shown. The first kind of each group is its head.
struct TypeInfoInitiale {
  GP Genre;
  // Stored as OrdreNiveau1, the position of the whole group on the panel. DeplacerGroupe changes
  // it later.
  int32_t Groupe;
  // Stored as OrdreNiveau2, the place inside the group counted from 1. Moving a group leaves it as
  // it is.
  int32_t Ordre;
  // A starting state only; ModifierVisibiliteInfoAffiche changes it for one kind at a time.
  bool Visible;
};
// The groups are numbered 1 to 6 without a gap, and this must stay so: DeplacerGroupe takes the
// number of distinct positions as the highest one allowed. Within a group the places also follow
// on from 1.
constexpr TypeInfoInitiale kInfosInitiales[] = {
    {GP::gap_Salle, 1, 1, true},           {GP::gap_SalleCode, 1, 2, false},
    {GP::gap_SalleNom, 1, 3, true},        {GP::gap_Matiere, 2, 1, true},
    {GP::gap_MatiereCouleur, 2, 2, false}, {GP::gap_MatiereCode, 2, 3, false},
    {GP::gap_MatiereLibelle, 2, 4, true},  {GP::gap_EnseignantNom, 3, 1, true},
    {GP::gap_EnseignantPrenom, 3, 2, false}, {GP::gap_EnseignantCivilite, 3, 3, true},
    {GP::gap_Public, 4, 1, true},          {GP::gap_PublicCouleur, 4, 2, false},
    {GP::gap_PublicCode, 4, 3, false},     {GP::gap_PublicNom, 4, 4, true},
    {GP::gap_PublicPromotion, 4, 5, false}, {GP::gap_Site, 5, 1, false},
    {GP::gap_Type, 6, 1, false},
};

// Must name the same kinds as the rows of kInfosInitiales whose place is 1. A group added to the
// table but not here could not be moved, since DeplacerGroupe accepts heads only.
bool EstTeteDeGroupe(GP genre) {
  return genre == GP::gap_Salle || genre == GP::gap_Matiere || genre == GP::gap_EnseignantNom ||
         genre == GP::gap_Public || genre == GP::gap_Site || genre == GP::gap_Type;
}

// The position that no group holds while two groups are exchanged.
constexpr int32_t kPositionTemporaire = std::numeric_limits<int32_t>::max();

// Looked up at each use instead of being kept, so callers that do not need the service do not
// depend on its presence.
Intf<IServiceAuthentifiant> ServiceAuthentifiant(TBaseXiKC* b) {
  return ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant");
}

}  // namespace

void TServicePanneauLumineux::DeclarerService() {
  DeclarerServiceMetier<IServicePanneauLumineux>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiPanneauLumineux* panneaux = b->XiPanneauLumineux();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", panneaux);
    for (const char* operation : {"ModifierNom", "ModifierIdentifiantConnexion"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroPanneauLumineux", panneaux);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauPanneauLumineux.Elements", panneaux);
    // These operations all name their array of panels the same way, so one loop declares them. An
    // operation added to the interface with that parameter belongs in this list.
    for (const char* operation :
         {"ModifierProprioTableau", "ModifierNomEtablissement", "ModifierNomPage", "ModifierJeuxCouleurPolice",
          "ModifierIntervalleDefilement", "ModifierNombrePlaceAffiche", "ModifierNatureCours", "ModifierTheme",
          "ModifierCoefPolice", "ModifierVisibiliteInfoAffiche", "ModifierOrdreInfoAffiche",
          "SupprimerRelationPanneauxRessource", "ModifierMemoAffiche", "ModifierPublication"})
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauPanneauxLumineux.Elements", panneaux);
    DefinirSerialisateurNumeroArticle(info, "ModifierProprioTableau", "ANumeroCopieUtilisateur",
                                      b->XiCopieUtilisateur());
    // The number here is a single panel, hence no .Elements, while the resources and the links
    // created are arrays of two other tables.
    DefinirSerialisateurNumeroArticle(info, "CreerRelationPanneauxRessource", "ANumeroPanneauxLumineux", panneaux);
    DefinirSerialisateurNumeroArticle(info, "CreerRelationPanneauxRessource", "ATableauRessources.Elements",
                                      b->XiRessource());
    DefinirSerialisateurNumeroArticle(info, "CreerRelationPanneauxRessource", "ANumerosCrees.Elements",
                                      b->XiRelationPanneauLumineuxRessource());
    DefinirSerialisateurNumeroArticle(info, "SupprimerRelationPanneauxRessource", "ATableauNumeroRessource.Elements",
                                      b->XiRessource());
  });
}

bool TServicePanneauLumineux::PossedeDroit() { return PeutGererPanneauLumineux(); }

void TServicePanneauLumineux::ExigerDroit() {
  if (!PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

template <class F>
Intf<IResultat> TServicePanneauLumineux::ModifierChamp(std::span<const uint32_t> panneaux,
                                                       TypeOptionOperationTableau option, F&& changer) {
  // The right is asked once, before the loop, so its absence refuses the whole call and is not
  // reported panel by panel.
  ExigerDroit();
  TXiPanneauLumineux* table = BaseXiKC()->XiPanneauLumineux();
  // The callable is used once per panel, so it is called by its name and never forwarded, which
  // could move from it on the first panel. It only has to set the field on the record it receives.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, table, panneaux, option,
                                  [&](uint32_t n) { ModifierArticle(*table, n, true, changer); });
}

// --- creation and deletion

void TServicePanneauLumineux::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ExigerDroit();
  TBaseXiKC* b = BaseXiKC();
  uint32_t cree = 0;
  // The panel, its pieces of information and its login are created together: if the last step
  // fails, no panel without a login remains.
  ExecuterEnTransaction([&] {
    TXiPanneauLumineux* panneaux = b->XiPanneauLumineux();
    TypePanneauLumineux p;
    panneaux->InitialiserArticle(p);
    p.Nom = ANom;
    // Created first because the records below and the credential all refer to its number.
    cree = panneaux->Creer(p);
    TXiInfoAfficheePanneauLumineux* infos = b->XiInfoAfficheePanneauLumineux();
    // One record per row, seventeen in all, hidden kinds included. ModifierVisibiliteInfoAffiche
    // and DeplacerGroupe look these records up and do not create them, so each kind needs its
    // record from the start.
    for (const TypeInfoInitiale& i : kInfosInitiales) {
      TypeInfoAfficheePanneauLumineux r;
      infos->InitialiserArticle(r);
      r.NumeroPanneauLumineux = cree;
      r.GenreAffiche = i.Genre;
      r.OrdreNiveau1 = i.Groupe;
      r.OrdreNiveau2 = i.Ordre;
      r.Visible = i.Visible;
      infos->Creer(r);
    }
    std::string clair;
    GenererMotDePasse(b, clair);
    TypeMotDePasseChiffre motDePasse;
    motDePasse.SetValeurEnClair(clair);
    std::string identifiant;
    // The login is derived from the name given at creation. ModifierNom does not touch it
    // afterwards, so the name and the login of a panel may come to differ.
    b->XiAuthentifiant()->GetLoginUnique(ANom, TypeGenreConnexion::GConnex_PanneauLumineux, identifiant);
    TypeLoginChiffre login;
    login.SetValeurEnClair(identifiant);
    uint32_t authentifiant = 0;
    // A named object, so it lasts to the end of the block and covers the service call below. An
    // unnamed temporary would be destroyed before that call.
    TGardeAppelInterieur interieur;
    ServiceAuthentifiant(b)->Creer(cree, TypeGenreConnexion::GConnex_PanneauLumineux,
                                   TypeGenreAuthentifiant::GAut_Net, login, motDePasse, authentifiant);
  });
  // Set only once the transaction has ended, so a failure leaves 0 and not the number of a panel
  // that was undone.
  ANumeroCree = cree;
}

void TServicePanneauLumineux::SupprimerPanneau(uint32_t panneau) {
  TBaseXiKC* b = BaseXiKC();
  // What refers to the panel goes first and the panel last, all in one transaction: a failure on
  // the way keeps the panel with its links, information and login.
  ExecuterEnTransaction([&] {
    TXiPanneauLumineux* panneaux = b->XiPanneauLumineux();
    panneaux->VerifierArticleExiste(panneau, false);
    TGardeAppelInterieur interieur;
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_PanneauLumineux, panneau, OOT_AnnulerSiErreur);
    TXiRelationPanneauLumineuxRessource* liens = b->XiRelationPanneauLumineuxRessource();
    for (uint32_t lien : liens->GetRelationsPanneau(panneau)) liens->SupprimerArticle(lien);
    TXiInfoAfficheePanneauLumineux* infos = b->XiInfoAfficheePanneauLumineux();
    for (uint32_t info : infos->GetInfosAffichees(panneau)) infos->SupprimerArticle(info);
    const std::vector<uint32_t> identites =
        b->XiAuthentifiant()->GetAuthentifiantsIndividu(panneau, TypeGenreConnexion::GConnex_PanneauLumineux);
    // The service is asked for only when there is a credential to delete, so a panel without one
    // can be deleted even where that service is not available.
    if (!identites.empty()) {
      Intf<IServiceAuthentifiant> authentifiants = ServiceAuthentifiant(b);
      for (uint32_t a : identites) authentifiants->Supprimer(a);
    }
    panneaux->SupprimerArticle(panneau);
  });
}

Intf<IResultat> TServicePanneauLumineux::SupprimerTableau(std::span<const uint32_t> ATableauPanneauLumineux,
                                                          TypeOptionOperationTableau AOption) {
  ExigerDroit();
  // SupprimerPanneau opens a transaction for each panel, and the right is asked once above for the
  // whole array.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiPanneauLumineux(),
                                  ATableauPanneauLumineux, AOption, [&](uint32_t n) { SupprimerPanneau(n); });
}

// --- fields

void TServicePanneauLumineux::ModifierNom(uint32_t ANumeroPanneauLumineux, const std::string& ANom) {
  ExigerDroit();
  // Changes one panel and returns no result object, so a refusal can reach the caller only as an
  // exception, unlike the array operations below.
  ModifierArticle(*BaseXiKC()->XiPanneauLumineux(), ANumeroPanneauLumineux, true,
                  [&](TypePanneauLumineux& p) { p.Nom = ANom; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierProprioTableau(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                                uint32_t ANumeroCopieUtilisateur,
                                                                TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption,
                       [&](TypePanneauLumineux& p) { p.Proprietaire = ANumeroCopieUtilisateur; });
}

void TServicePanneauLumineux::ModifierIdentifiantConnexion(uint32_t ANumeroPanneauLumineux,
                                                           const TypeLoginChiffre& AIdentifiant) {
  ExigerDroit();
  TBaseXiKC* b = BaseXiKC();
  // The tests below and the login finally stored use this text, not the one received, so that what
  // is compared is also what is written.
  const std::string clair = TIdentitesPersonnes::SansBlancs(AIdentifiant.GetValeurEnClair());
  const uint32_t authentifiant = b->RequetesPanneauLumineux()->GetAuthentifiantPanneau(ANumeroPanneauLumineux);
  // The check bears on the credential, the record that is really changed. A panel that has none is
  // refused here, before the new login is examined.
  b->XiAuthentifiant()->VerifierArticleExiste(authentifiant, false);
  if (clair.empty()) LeverResultat<TResultatBaseModificationImpossible>();
  const uint32_t detenteur = b->RequetesPanneauLumineux()->GetPanneauDeLogin(clair);
  // Panel 4 may be given a login that panel 4 already holds, since that is no conflict; the same
  // login held by panel 9 is refused.
  if (detenteur != 0 && detenteur != ANumeroPanneauLumineux) LeverResultat<TResultatBaseLoginDejaUtilise>();
  // Built again from the cleaned text, because AIdentifiant still holds the text as received.
  TypeLoginChiffre login;
  login.SetValeurEnClair(clair);
  TGardeAppelInterieur interieur;
  ServiceAuthentifiant(b)->ModifierLogin(authentifiant, login);
}

Intf<IResultat> TServicePanneauLumineux::ModifierNomEtablissement(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                                  const std::string& ANomEtablissement,
                                                                  TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption,
                       [&](TypePanneauLumineux& p) { p.NomEtablissement = ANomEtablissement; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierNomPage(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                         const std::string& ANomPage,
                                                         TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption, [&](TypePanneauLumineux& p) { p.NomPage = ANomPage; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierJeuxCouleurPolice(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                                   TypeJeuxCouleurPolice AJeuxCouleurPolice,
                                                                   TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption,
                       [&](TypePanneauLumineux& p) { p.JeuxPolice = AJeuxCouleurPolice; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierIntervalleDefilement(
    std::span<const uint32_t> ATableauPanneauxLumineux, int32_t ANombreSeconde, TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption,
                       [&](TypePanneauLumineux& p) { p.IntervalleDefilement = ANombreSeconde; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierNombrePlaceAffiche(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                                    int32_t ANombreNombrePlaceAffiche,
                                                                    TypeOptionOperationTableau AOption) {
  // The count of places received goes into NombreHeureAffiche as it is, without conversion,
  // despite the field's name.
  return ModifierChamp(ATableauPanneauxLumineux, AOption,
                       [&](TypePanneauLumineux& p) { p.NombreHeureAffiche = ANombreNombrePlaceAffiche; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierNatureCours(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                             TypeEnsembleNatureCours AEnsNaturesCours,
                                                             TypeOptionOperationTableau AOption) {
  // The set given replaces the stored one and is not merged with it, so the caller must pass every
  // nature to be kept.
  return ModifierChamp(ATableauPanneauxLumineux, AOption,
                       [&](TypePanneauLumineux& p) { p.NaturedesCours = AEnsNaturesCours; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierTheme(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                       TypeTheme ATheme, TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption, [&](TypePanneauLumineux& p) { p.Theme = ATheme; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierCoefPolice(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                            int32_t ACoefPolice, TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption, [&](TypePanneauLumineux& p) { p.CoefPolice = ACoefPolice; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierMemoAffiche(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                             bool AMemoAffiche, TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption,
                       [&](TypePanneauLumineux& p) { p.MemoAffiche = AMemoAffiche; });
}

Intf<IResultat> TServicePanneauLumineux::ModifierPublication(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                             bool AEstPublie, TypeOptionOperationTableau AOption) {
  return ModifierChamp(ATableauPanneauxLumineux, AOption, [&](TypePanneauLumineux& p) { p.EstPublie = AEstPublie; });
}

// --- pieces of information

Intf<IResultat> TServicePanneauLumineux::ModifierVisibiliteInfoAffiche(
    std::span<const uint32_t> ATableauPanneauxLumineux, TypeGenreAffichePanneau AGenreAffiche, bool AVisible,
    TypeOptionOperationTableau AOption) {
  ExigerDroit();
  TBaseXiKC* b = BaseXiKC();
  TXiInfoAfficheePanneauLumineux* infos = b->XiInfoAfficheePanneauLumineux();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, b->XiPanneauLumineux(),
                                  ATableauPanneauxLumineux, AOption, [&](uint32_t n) {
                                    // The piece of information is found by panel and kind, so the
                                    // panel is checked first; an unknown panel is then reported as
                                    // such and not as a missing piece of information.
                                    b->XiPanneauLumineux()->VerifierArticleExiste(n, false);
                                    // Only the record of that kind changes. Hiding the head of a
                                    // group leaves the other pieces of the group as they are.
                                    ModifierArticle(*infos, infos->GetInfoAffichee(n, AGenreAffiche), true,
                                                    [&](TypeInfoAfficheePanneauLumineux& i) { i.Visible = AVisible; });
                                  });
}

// Exchanges the group with the one at the target position; the groups between them do not shift.
// With a difference of 2, group 2 takes position 4, group 4 takes position 2 and group 3 stays.
void TServicePanneauLumineux::DeplacerGroupe(uint32_t panneau, TypeGenreAffichePanneau tete, int32_t differentiel) {
  TBaseXiKC* b = BaseXiKC();
  b->XiPanneauLumineux()->VerifierArticleExiste(panneau, false);
  if (!EstTeteDeGroupe(tete)) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiInfoAfficheePanneauLumineux* infos = b->XiInfoAfficheePanneauLumineux();
  TypeInfoAfficheePanneauLumineux info;
  // The head's position stands for the whole group, since the records of a group share the same
  // OrdreNiveau1.
  infos->LireArticleExistant(infos->GetInfoAffichee(panneau, tete), info);
  // The panel's groups are the positions its records hold.
  std::set<int32_t> groupes;
  // The set removes repeats: the seventeen records of a new panel give six positions.
  for (uint32_t i : infos->GetInfosAffichees(panneau)) groupes.insert(infos->Donnees(i)->OrdreNiveau1);
  const int64_t nbGroupes = static_cast<int64_t>(groupes.size());
  const int32_t ancienne = info.OrdreNiveau1;
  // Computed on 64 bits because the difference comes from the caller: 2 + 2147483647 would
  // overflow 32 bits before the range test could refuse it.
  int64_t nouvelle = static_cast<int64_t>(ancienne) + differentiel;
  // Captures by reference, so the second call below tests the position after the extra step and
  // not the first one.
  const auto refuserHorsGroupes = [&] {
    if (nouvelle < 1 || nouvelle > nbGroupes) LeverResultat<TResultatBaseContexteIncorrect>();
  };
  refuserHorsGroupes();
  TParametresSite* sites = b->ParametresSite();
  // Without active sites the Site group is stepped over, in the direction of the move. On a new
  // panel, Type at 6 moved by -1 aims at 5, finds Site there and goes to 4. If Site is last at 6,
  // moving the group at 5 by 1 gives 7, which is refused.
  if (differentiel != 0 && !(sites && sites->EstActive())) {
    const std::vector<uint32_t> la = infos->GetInfosAfficheesNiveau1(panneau, static_cast<int32_t>(nouvelle));
    // The size is tested first, so front() is never called on an empty list.
    if (la.size() == 1 && infos->Donnees(la.front())->GenreAffiche == GP::gap_Site) {
      nouvelle += differentiel > 0 ? 1 : -1;
      refuserHorsGroupes();
    }
  }
  const int32_t cible = static_cast<int32_t>(nouvelle);
  // Reached only with a difference of 0, since the extra step goes further in the same direction.
  // Nothing is written then, though the checks above have been made.
  if (cible == ancienne) return;
  // Selects records by their current position, so it moves the head and the other pieces of the
  // group together.
  const auto deplacer = [&](int32_t de, int32_t vers) {
    for (uint32_t i : infos->GetInfosAfficheesNiveau1(panneau, de))
      ModifierArticle(*infos, i, false, [&](TypeInfoAfficheePanneauLumineux& r) { r.OrdreNiveau1 = vers; });
  };
  // The detour is needed because a group is recognised only by its position. Moving 2 straight to
  // 4 would mix both groups at 4, with no way to tell which records should go back to 2. Here 4 is
  // set aside, 2 goes to 4, and those set aside go to 2.
  deplacer(cible, kPositionTemporaire);
  deplacer(ancienne, cible);
  deplacer(kPositionTemporaire, ancienne);
}

Intf<IResultat> TServicePanneauLumineux::ModifierOrdreInfoAffiche(std::span<const uint32_t> ATableauPanneauxLumineux,
                                                                  TypeGenreAffichePanneau AGenreAffiche,
                                                                  int32_t ADifferentiel,
                                                                  TypeOptionOperationTableau AOption) {
  // The right is asked only when AppelExterieur answers true for this operation, whereas
  // ModifierVisibiliteInfoAffiche asks it on every call.
  if (AppelExterieur("ModifierOrdreInfoAffiche")) ExigerDroit();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiPanneauLumineux(),
                                  ATableauPanneauxLumineux, AOption,
                                  [&](uint32_t n) { DeplacerGroupe(n, AGenreAffiche, ADifferentiel); });
}

// --- resources

Intf<IResultat> TServicePanneauLumineux::CreerRelationPanneauxRessource(uint32_t ANumeroPanneauxLumineux,
                                                                        std::span<const uint32_t> ATableauRessources,
                                                                        TCardinalDynArray& ANumerosCrees,
                                                                        TypeOptionOperationTableau AOption) {
  ANumerosCrees.clear();
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPanneauLumineuxRessource* liens = b->XiRelationPanneauLumineuxRessource();
  // The result is typed on the links being created, but the elements run through it below are the
  // resources.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Creation, liens);
  for (uint32_t ressource : ATableauRessources)
    ExecuterElementTableau(*resultat, ressource, AOption, [&] {
      // Asked within the run of each resource, where SupprimerRelationPanneauxRessource asks it
      // once before its loop.
      ExigerDroit();
      // A resource already linked is skipped without an error; the return leaves the lambda, not
      // the method. With resources 3, 5 and 5, where 3 is already linked, ANumerosCrees receives a
      // single number, so its positions do not match those of ATableauRessources.
      if (liens->GetRelation(ANumeroPanneauxLumineux, ressource) != 0) return;
      TypeRelationPanneauLumineuxRessource l;
      liens->InitialiserArticle(l);
      l.NumeroPanneauLumineux = ANumeroPanneauxLumineux;
      l.NumeroRessource = ressource;
      ANumerosCrees.push_back(liens->Creer(l));
    });
  return ResultatOperationTableau(*resultat, AOption);
}

Intf<IResultat> TServicePanneauLumineux::SupprimerRelationPanneauxRessource(
    std::span<const uint32_t> ATableauPanneauxLumineux, std::span<const uint32_t> ATableauNumeroRessource,
    TypeOptionOperationTableau AOption) {
  ExigerDroit();
  TBaseXiKC* b = BaseXiKC();
  TXiRelationPanneauLumineuxRessource* liens = b->XiRelationPanneauLumineuxRessource();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, b->XiPanneauLumineux());
  // If either array is empty there is no pair to treat, and no panel is run as an element.
  if (!ATableauPanneauxLumineux.empty() && !ATableauNumeroRessource.empty())
    for (uint32_t panneau : ATableauPanneauxLumineux)
      ExecuterElementTableau(*resultat, panneau, AOption, [&] {
        // The element reported is the panel, not the pair: two panels and three resources give two
        // elements and at most six deletions. A pair without a link is passed over, so asking
        // again for the same removal does not fail for that reason.
        for (uint32_t ressource : ATableauNumeroRessource)
          if (const uint32_t lien = liens->GetRelation(panneau, ressource)) liens->SupprimerArticle(lien);
      });
  return ResultatOperationTableau(*resultat, AOption);
}

}  // namespace kc
