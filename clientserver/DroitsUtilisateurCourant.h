#pragma once
// The rights of the users of the users base: of a group, of a user on the
// current data server, of the user connected in this process; one accessor
// per right that the business services and the windows ask before they act;
// and the wrappers over the users-group service of the server of users and
// plannings.
//
// Nothing is kept: every call recomputes from the users base in memory, so a
// change of profile, assignment or connection mode is seen by the next call.
// Missing pieces fall back instead of failing (no groups table or nobody
// connected: the administration mask; a connected user the users table does
// not hold: the consultation mask; no assignment: the administration mask).
// These rights only pre-check what the service account may do: the data
// server checks every change again. Main thread only.

#include <cstdint>
#include <string>

#include "clientserver/orders/ProxiesServices.h"
#include "core/xi/DroitsUtilisateurs.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/services/ServeurDonnees_idl.h"

namespace kc {

class TBaseXiUTI;

// --- computations

// The rights of group `numeroGroupe` of the registered users base: all of
// them when the open base of rank 0 grants unrestricted access; the
// administration mask when the users base has no groups table; else its
// stored set of the timetable client masked by the administration mask
// (GA_Admin, GA_Modif) or the consultation mask (other kinds), decoded.
// Raises EExceptionArticleInexistant for a group the table does not hold.
TypeDroitsUtilisateur DroitsDuGroupe(uint32_t numeroGroupe);
// The rights of a user on the current data server: a super-user has those of
// the administration group (the administration mask without one); another
// user those of his group there (the administration mask without an
// assignment). In a consultation connection, restricted to the consultation
// mask.
TypeDroitsUtilisateur DroitsDeLUtilisateur(const TypeUtilisateur& utilisateur);
// The rights of the user connected in this process (IGestionUtilisateurConnecte).
TypeDroitsUtilisateur DroitsUtilisateurCourant();
// Whether the user connected in this process administers the current data
// server; false when it cannot be told (no connected user, no users base).
bool UtilisateurAdministreServeurCourant();

// --- accessors: one position of DroitsUtilisateurCourant each

bool PeutGererSallesDesCoursProteges();
bool PeutReserverSalles();
// True at once when the open base of rank 0 grants unrestricted access.
bool PeutCreerMatiere();
bool PeutSupprimerMatiere();
bool PeutModifierMatiere();
bool PeutCreerParent();
bool PeutSupprimerParent();
bool PeutModifierParent();
bool PeutCreerProf();
bool PeutSupprimerProf();
bool PeutModifierProf();
bool PeutCreerDiplome();
bool PeutSupprimerDiplome();
bool PeutModifierDiplome();
bool PeutCreerTD();
bool PeutSupprimerTD();
bool PeutModifierTD();
bool PeutCreerEleve();
bool PeutSupprimerEleve();
bool PeutModifierEleve();
bool PeutCreerSalle();
bool PeutSupprimerSalle();
bool PeutModifierSalle();
// True at once when the open base of rank 0 grants unrestricted access.
bool PeutCreerCours();
bool PeutSupprimerCours();
bool PeutModifierCours();
bool PeutUtiliserServiceWeb();
bool PeutCreerCursus();
bool PeutSupprimerCursus();
bool PeutModifierCursus();
bool PeutCreerCalendriers();
bool PeutModifierCalendriers();
bool PeutSupprimerCalendriers();
bool PeutDemanderReservation();
bool PeutDemanderReservationSalleOccupee();
bool PeutModifierCoutHoraire();
bool PeutModifierCoutHoraireSalles();
bool PeutGererCalendrierNotation();
bool PeutGererServiceNotation();
bool PeutGererSousServiceNotation();
bool PeutGererDevoirNotation();
bool PeutGererNotesNotation();
bool PeutModifierCalculMoyenne();
bool PeutCreerMaquette();
bool PeutCreerAppreciation();
bool PeutGererPanneauLumineux();

// --- the users-group service

// The service in a proxy list; raises "Service non recensé %s" when absent.
Intf<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(const TListeProxiesServicesInvocables& liste);
// The service in the proxy list of a users base (the registered one when
// null); null when it has none.
Intf<IServiceGroupeUtilisateurs> ServiceGroupeUtilisateursDeBase(TBaseXiUTI* base = nullptr);

// Each wrapper calls one operation of the service of the registered users
// base and answers true when it returned, false when it raised (or there was
// no service), showing nothing. Guards that fail answer false without a call.
bool CreerGroupeUtilisateurs(const std::string& nom, TypeGenreAutorisation autorisation,
                             const TypeConnexionAutoriseeGenreClientMetier& connexionAutorisee,
                             const TypeDroitsGenreClientMetier& droits, uint32_t& numeroCree);
bool ModifierNomGroupeUtilisateurs(uint32_t groupe, const std::string& nom);
// Guard: the group exists, the kind changes, and the group is not GA_Admin.
bool ModifierAutorisationGroupeUtilisateurs(uint32_t groupe, TypeGenreAutorisation autorisation);
// Guard: the group exists, is not GA_Admin, and the bytes differ from its
// stored entry of that business client.
bool ModifierDroitsGroupeUtilisateurs(uint32_t groupe, TypeGenreClientMetier genreClient,
                                      const std::vector<uint8_t>& droits);
// The encoded 32 bytes as the timetable client's entry (same guard).
bool ModifierDroitsGroupe(uint32_t groupe, const TypeDroitsUtilisateur& droits);
bool ModifierDeconnexionAutoGroupeUtilisateurs(uint32_t groupe, bool active, int32_t delai);
// With `avecUtilisateurs`, the users of every assignment of the group that
// the users table still holds (once per assignment, in assignment order) are
// deleted through the users service after the group.
bool SupprimerGroupeUtilisateurs(uint32_t groupe, bool avecUtilisateurs);

}  // namespace kc
