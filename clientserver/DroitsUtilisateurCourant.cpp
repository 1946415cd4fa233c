/*
 * Computes the rights a user holds from the users base, and wraps the operations of the
 * users-group service. A question about one right goes from its accessor to the connected user,
 * then to that user's group on the current data server, and ends with the group's stored bytes,
 * masked and decoded. One TContexteDroits is passed down that path, so all its steps use the same
 * base and the same unrestricted-access flag. The service wrappers run their calls through Garder,
 * which turns any exception into false, whereas the accessors let exceptions reach their caller.
 */
#include "clientserver/DroitsUtilisateurCourant.h"

#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "netbase/BaseUtilisateurs.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "netbase/NetBase.h"
#include "netbase/NetBasesOuvertes.h"

namespace kc {

namespace {

TypeEnsembleDroits EnsembleComplet() {
  TypeEnsembleDroits s;
  // The counter is an int because a uint8_t is always below 256 and the loop would never end.
  for (int e = 0; e < 256; ++e) s.Inclure(static_cast<uint8_t>(e));
  return s;
}

const TypeDroitsUtilisateur& DroitsAdministration() {
  // Decoded on the first call and kept for the life of the process, which suits a mask that does
  // not vary; callers get a reference to the shared copy.
  static const TypeDroitsUtilisateur d = DecoderDroits(MasqueDroitsAdministration());
  return d;
}

const TypeDroitsUtilisateur& DroitsConsultation() {
  static const TypeDroitsUtilisateur d = DecoderDroits(MasqueDroitsConsultation());
  return d;
}

// The open base of rank 0 grants every right.
bool AccesSansRestrictionRang0() {
  TNetBase* base = NetBaseOuverteDeRang(0);
  return base && base->AccesSansRestriction();
}

// What one computation reads, looked up once in the extension registry: the
// users base (null without one) and the unrestricted access of the rank-0
// base.
struct TContexteDroits {
  TBaseXiUTI* Base = GetBaseXiUTI();
  bool SansRestriction = AccesSansRestrictionRang0();
  TXiGroupeUtilisateurs* Groupes() const { return Base ? Base->XiGroupeUtilisateurs() : nullptr; }
};

// For the wrappers, which need the groups table but not the unrestricted-access flag of a
// TContexteDroits.
TXiGroupeUtilisateurs* Groupes() {
  TBaseXiUTI* base = GetBaseXiUTI();
  return base ? base->XiGroupeUtilisateurs() : nullptr;
}

// The stored record of an existing group; null when the group or its table
// is missing.
const TypeGroupeUtilisateurs* GroupeExistant(uint32_t groupe) {
  TXiGroupeUtilisateurs* groupes = Groupes();
  // Number 0 means no group and is refused before the table is asked.
  return groupes && groupe && groupes->ArticleExiste(groupe) ? groupes->Donnees(groupe) : nullptr;
}

TypeDroitsUtilisateur DroitsDuGroupe(const TContexteDroits& c, uint32_t numeroGroupe) {
  // Tested before anything else: under unrestricted access the group number is not even checked,
  // so a number the table does not hold gets every right instead of an exception.
  if (c.SansRestriction) {
    static const TypeDroitsUtilisateur tous = DecoderDroits(EnsembleComplet());
    return tous;
  }
  TXiGroupeUtilisateurs* groupes = c.Groupes();
  if (!groupes) return DroitsAdministration();
  // Raises for a missing group, which protects the dereference on the next line.
  groupes->VerifierArticleExiste(numeroGroupe);
  const TypeGroupeUtilisateurs& groupe = *groupes->Donnees(numeroGroupe);
  const TypeEnsembleDroits stockes = EnsembleDroitsDepuisOctets(groupe.Droits[TypeGenreClientMetier::GCM_VESPRA]);
  // The mask comes before the upgrade of an unmarked set, which may add
  // rights outside it.
  const bool modification = groupe.Autorisations == TypeGenreAutorisation::GA_Admin ||
                            groupe.Autorisations == TypeGenreAutorisation::GA_Modif;
  // The product keeps the rights present in both sets: stored rights {1, 2, 3} under a mask {2, 3,
  // 4} would leave {2, 3}. Any kind other than GA_Admin and GA_Modif falls under the consultation
  // mask.
  return DecoderDroits(stockes * (modification ? MasqueDroitsAdministration() : MasqueDroitsConsultation()));
}

// Chooses the group whose rights apply, then narrows the result by connection mode. A missing
// table yields number 0 at its step, and the zeros carry through to the fallback at the end, so no
// step needs its own exit.
TypeDroitsUtilisateur DroitsDeLUtilisateur(const TContexteDroits& c, const TypeUtilisateur& utilisateur) {
  TypeDroitsUtilisateur droits;
  if (TXiUtilisateur::EstSuperUtilisateur(utilisateur)) {
    TXiGroupeUtilisateurs* groupes = c.Groupes();
    const uint32_t administration = groupes ? groupes->NumeroGroupeAdministration : 0;
    // The existence test comes first because DroitsDuGroupe raises for an unknown group; a
    // super-user gets the administration mask instead.
    droits = administration && groupes->ArticleExiste(administration) ? DroitsDuGroupe(c, administration)
                                                                       : DroitsAdministration();
  } else {
    TXiUtilisateur* utilisateurs = c.Base ? c.Base->XiUtilisateur() : nullptr;
    TXiAffectationUtilisateur* affectations = c.Base ? c.Base->XiAffectationUtilisateur() : nullptr;
    // The current data server, as ServeurDonneesCourant finds it.
    const uint32_t serveur = c.Base ? c.Base->XiServeurDonnees()->NumeroDeIdent(GetIdentServeurDonneesCourant()) : 0;
    // The parameter is a record without its number, while assignments are kept by number, so the
    // number is found again from Ident.
    const uint32_t numero = utilisateurs ? utilisateurs->NumeroDeIdent(utilisateur.Ident) : 0;
    const uint32_t groupe = affectations ? affectations->GetNumeroGroupe(numero, serveur) : 0;
    // Only a group number of 0 falls back. An assignment to a group that the table no longer holds
    // raises in DroitsDuGroupe, unless access is unrestricted.
    droits = groupe ? DroitsDuGroupe(c, groupe) : DroitsAdministration();
  }
  if (GetModeConnexionCourant() == kModeConnexionConsultation)
    droits = DecoderDroits(EncoderDroits(droits) * MasqueDroitsConsultation());
  return droits;
}

// Separates nobody connected (ident 0, administration mask) from a connected user who cannot be
// found in the table (consultation mask). Only a user found there goes on to the group lookup.
TypeDroitsUtilisateur DroitsUtilisateurCourant(const TContexteDroits& c) {
  Intf<IGestionUtilisateurConnecte> connecte = TSingletonDictionnaireExtensions::TryGet<IGestionUtilisateurConnecte>();
  const uint32_t ident = connecte ? connecte->GetIdentUtilisateur() : 0;
  if (ident == 0) return DroitsAdministration();
  TXiUtilisateur* utilisateurs = c.Base ? c.Base->XiUtilisateur() : nullptr;
  const uint32_t numero = utilisateurs ? utilisateurs->NumeroDeIdent(ident) : 0;
  if (numero == 0 || !utilisateurs->ArticleExiste(numero)) return DroitsConsultation();
  return DroitsDeLUtilisateur(c, *utilisateurs->Donnees(numero));
}

// Runs one call of a service; false when it raised.
template <class F>
bool Garder(F&& appel) {
  // Catches everything, including exceptions not derived from a standard class, and drops the
  // message. A false answer does not undo what the call did before it raised.
  try {
    appel();
    return true;
  } catch (...) {
    return false;
  }
}

template <class I>
Intf<I> ServiceDeBase(TBaseXiUTI* base) {
  // A null base means the registered one, and there may be none. Each missing link, whether base,
  // proxy list or proxy, gives a null service, which callers can test or pass to Requis.
  if (!base) base = GetBaseXiUTI();
  TListeProxiesServicesAbstraite* liste = base ? base->ListeProxies() : nullptr;
  Intf<IInterface> proxy;
  if (!liste || !liste->ChercherProxy(I::IID, proxy) || !proxy) return nullptr;
  return proxy.Query<I>();
}

// The service, raising as the proxy lists do when it is absent.
template <class I>
Intf<I> Requis(Intf<I> service) {
  // Inside Garder this exception becomes a plain false, so the wrappers need no separate test for
  // an absent service.
  if (!service) throw Exception(Format("Service non recensé %s", {I::IID.ToString()}));
  return service;
}

// Recomputes the whole set to read one position. Code that needs several rights at once can call
// DroitsUtilisateurCourant a single time and index the result.
bool Position(TypePositionDroit position) { return DroitsUtilisateurCourant(TContexteDroits{})[position]; }

// The accessors that first grant every right under unrestricted access.
bool PositionOuSansRestriction(TypePositionDroit position) {
  const TContexteDroits c;
  // The short circuit skips the lookup of the connected user, and with it the narrowing that
  // DroitsDeLUtilisateur applies in a consultation connection.
  return c.SansRestriction || DroitsUtilisateurCourant(c)[position];
}

}  // namespace

// --- computations

TypeDroitsUtilisateur DroitsDuGroupe(uint32_t numeroGroupe) { return DroitsDuGroupe(TContexteDroits{}, numeroGroupe); }

TypeDroitsUtilisateur DroitsDeLUtilisateur(const TypeUtilisateur& utilisateur) {
  return DroitsDeLUtilisateur(TContexteDroits{}, utilisateur);
}

TypeDroitsUtilisateur DroitsUtilisateurCourant() { return DroitsUtilisateurCourant(TContexteDroits{}); }

bool UtilisateurAdministreServeurCourant() {
  try {
    Intf<IGestionUtilisateurConnecte> utilisateur = TSingletonDictionnaireExtensions::TryGet<IGestionUtilisateurConnecte>();
    // The server is determined inside the try, so a failure to find the current one also answers
    // false.
    return utilisateur && utilisateur->EstAdministrateurServeur(ServeurDonneesCourant());
  } catch (...) {
    return false;
  }
}

// --- accessors

bool PeutGererSallesDesCoursProteges() { return Position(DU_AccesSallesDesCoursProteges); }
bool PeutReserverSalles() { return Position(DU_ReservationDeSalles); }
bool PeutCreerMatiere() { return PositionOuSansRestriction(DU_CreerMatiere); }
bool PeutSupprimerMatiere() { return Position(DU_SupprimerMatiere); }
bool PeutModifierMatiere() { return Position(DU_ModifierMatiere); }
bool PeutCreerParent() { return Position(DU_CreerParent); }
bool PeutSupprimerParent() { return Position(DU_SupprimerParent); }
bool PeutModifierParent() { return Position(DU_ModifierParent); }
bool PeutCreerProf() { return Position(DU_CreerProf); }
bool PeutSupprimerProf() { return Position(DU_SupprimerProf); }
bool PeutModifierProf() { return Position(DU_ModifierProf); }
bool PeutCreerDiplome() { return Position(DU_CreerDiplome); }
bool PeutSupprimerDiplome() { return Position(DU_SupprimerDiplome); }
bool PeutModifierDiplome() { return Position(DU_ModifierDiplome); }
bool PeutCreerTD() { return Position(DU_CreerTD); }
bool PeutSupprimerTD() { return Position(DU_SupprimerTD); }
bool PeutModifierTD() { return Position(DU_ModifierTD); }
bool PeutCreerEleve() { return Position(DU_CreerEleve); }
bool PeutSupprimerEleve() { return Position(DU_SupprimerEleve); }
bool PeutModifierEleve() { return Position(DU_ModifierEleve); }
bool PeutCreerSalle() { return Position(DU_CreerSalle); }
bool PeutSupprimerSalle() { return Position(DU_SupprimerSalle); }
bool PeutModifierSalle() { return Position(DU_ModifierSalle); }
bool PeutCreerCours() { return PositionOuSansRestriction(DU_CreerCours); }
bool PeutSupprimerCours() { return Position(DU_SupprimerCours); }
bool PeutModifierCours() { return Position(DU_ModifierCours); }
bool PeutUtiliserServiceWeb() { return Position(DU_ActivationServiceWeb); }
bool PeutCreerCursus() { return Position(DU_CreerCursus); }
bool PeutSupprimerCursus() { return Position(DU_SupprimerCursus); }
bool PeutModifierCursus() { return Position(DU_ModifierCursus); }
bool PeutCreerCalendriers() { return Position(DU_CreerCalendriers); }
bool PeutModifierCalendriers() { return Position(DU_ModifierCalendriers); }
bool PeutSupprimerCalendriers() { return Position(DU_SupprimerCalendriers); }
bool PeutDemanderReservation() { return Position(DU_CreationDemandeReservation2); }
bool PeutDemanderReservationSalleOccupee() { return Position(DU_CreationDemandeReservationSiSalleOccupe); }
bool PeutModifierCoutHoraire() { return Position(DU_ModifierCoutHoraire); }
bool PeutModifierCoutHoraireSalles() { return Position(DU_ModifierCoutHoraireSalles); }
bool PeutGererCalendrierNotation() { return Position(DU_GererCalendrierNotation); }
bool PeutGererServiceNotation() { return Position(DU_GererServiceNotation); }
bool PeutGererSousServiceNotation() { return Position(DU_GererSousServiceNotation); }
bool PeutGererDevoirNotation() { return Position(DU_GererDevoirNotation); }
bool PeutGererNotesNotation() { return Position(DU_GererNotesNotation); }
bool PeutModifierCalculMoyenne() { return Position(DU_ModifierCalculMoyenne); }
bool PeutCreerMaquette() { return Position(DU_CreerMaquette); }
bool PeutCreerAppreciation() { return Position(DU_CreerAppreciation); }
bool PeutGererPanneauLumineux() { return Position(DU_GererPanneauLumineux); }

// --- the users-group service

Intf<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(const TListeProxiesServicesInvocables& liste) {
  return liste.GetService<IServiceGroupeUtilisateurs>();
}

Intf<IServiceGroupeUtilisateurs> ServiceGroupeUtilisateursDeBase(TBaseXiUTI* base) {
  return ServiceDeBase<IServiceGroupeUtilisateurs>(base);
}

bool CreerGroupeUtilisateurs(const std::string& nom, TypeGenreAutorisation autorisation,
                             const TypeConnexionAutoriseeGenreClientMetier& connexionAutorisee,
                             const TypeDroitsGenreClientMetier& droits, uint32_t& numeroCree) {
  // The service takes the kind before the name, and each per-client array is split into its two
  // entries. The number is passed by reference; it is meaningful only when the answer is true.
  return Garder([&] {
    Requis(ServiceGroupeUtilisateursDeBase())->Creer(
        autorisation, nom, connexionAutorisee[TypeGenreClientMetier::GCM_VESPRA],
        connexionAutorisee[TypeGenreClientMetier::GCM_ZIZAZOVAREZ], droits[TypeGenreClientMetier::GCM_VESPRA],
        droits[TypeGenreClientMetier::GCM_ZIZAZOVAREZ], numeroCree);
  });
}

bool ModifierNomGroupeUtilisateurs(uint32_t groupe, const std::string& nom) {
  return Garder([&] { Requis(ServiceGroupeUtilisateursDeBase())->ModifierNom(groupe, nom); });
}

bool ModifierAutorisationGroupeUtilisateurs(uint32_t groupe, TypeGenreAutorisation autorisation) {
  const TypeGroupeUtilisateurs* g = GroupeExistant(groupe);
  // False also covers a group that already has this kind, so callers cannot read it as a failure
  // of the service.
  if (!g || g->Autorisations == autorisation || g->Autorisations == TypeGenreAutorisation::GA_Admin) return false;
  return Garder([&] { Requis(ServiceGroupeUtilisateursDeBase())->ModifierAutorisation(groupe, autorisation); });
}

bool ModifierDroitsGroupeUtilisateurs(uint32_t groupe, TypeGenreClientMetier genreClient,
                                      const std::vector<uint8_t>& droits) {
  const TypeGroupeUtilisateurs* g = GroupeExistant(groupe);
  // The bytes are compared with the stored entry of that client alone; sending the same set again
  // answers false without a call.
  if (!g || g->Autorisations == TypeGenreAutorisation::GA_Admin || g->Droits[genreClient] == droits) return false;
  return Garder([&] { Requis(ServiceGroupeUtilisateursDeBase())->ModifierDroits(groupe, genreClient, droits); });
}

bool ModifierDroitsGroupe(uint32_t groupe, const TypeDroitsUtilisateur& droits) {
  // Encoding to the stored byte form first lets the guard compare these rights directly with the
  // group's entry.
  return ModifierDroitsGroupeUtilisateurs(groupe, TypeGenreClientMetier::GCM_VESPRA,
                                          OctetsDroits(EncoderDroits(droits)));
}

bool ModifierDeconnexionAutoGroupeUtilisateurs(uint32_t groupe, bool active, int32_t delai) {
  return Garder([&] { Requis(ServiceGroupeUtilisateursDeBase())->ModifierOptionsDeconnexionAutomatique(groupe, active, delai); });
}

bool SupprimerGroupeUtilisateurs(uint32_t groupe, bool avecUtilisateurs) {
  return Garder([&] {
    TBaseXiUTI* base = GetBaseXiUTI();
    std::vector<uint32_t> utilisateurs;
    if (avecUtilisateurs && base) {
      TXiAffectationUtilisateur* affectations = base->XiAffectationUtilisateur();
      TXiUtilisateur* table = base->XiUtilisateur();
      // The users are collected before the group is deleted, while its assignments can still be
      // read.
      for (uint32_t a : affectations->ListeAffectationsGroupe(groupe)) {
        const uint32_t u = affectations->Donnees(a)->NumeroUtilisateur;
        // An assignment may name a user the table no longer holds; such users are skipped.
        if (table->ArticleExiste(u)) utilisateurs.push_back(u);
      }
    }
    Requis(ServiceGroupeUtilisateursDeBase(base))->Supprimer(groupe);
    // With nobody to delete, the users service is not requested, so its absence cannot turn a
    // successful deletion of the group into false.
    if (utilisateurs.empty()) return;
    Intf<IServiceUtilisateur> service = Requis(ServiceDeBase<IServiceUtilisateur>(base));
    // The first deletion that raises ends the loop and makes the answer false, though the group
    // and the earlier users have already been handled.
    for (uint32_t u : utilisateurs) service->Supprimer(u);
  });
}

}  // namespace kc
