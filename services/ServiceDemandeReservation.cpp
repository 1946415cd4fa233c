// The room-booking request service.
#include "services/ServiceDemandeReservation.h"

#include <algorithm>

#include "app/parametres/ParametresConnexion.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/AccesseursServices.h"
#include "model/Administres.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/Familles.h"
#include "model/Horloge.h"
#include "model/ParametresTemps.h"
#include "model/Professeurs.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesCours.h"
#include "model/RequetesDemandesReservation.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/AccesSalles.h"
#include "placement/Matieres.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"
#include "services/SupMatiere.h"

namespace kc {

namespace {

using ED = TypeEtatDemandeReservation;
using G = TypeGenreRessource;
using D = TypeDemandeurDemandeReservation;

// Both kinds of recipient together, for the places that need the whole list of a request:
// rebuilding protections, counting what remains before a removal, and deleting the request.
const TypeEnsembleGenresAdministre kTousDestinataires{TypeGenreAdministre::Grp, TypeGenreAdministre::User};

// The common refusal. It throws and does not return, so code after a guard may rely on the tested
// condition; EnregistrerHistorique, for example, reads the course pointer right after refusing a
// null one.
[[noreturn]] void Refuser() { LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>(); }

Intf<IServiceCours> ServiceCours(TBaseXiKC* b) { return ServiceDeBaseRequis<IServiceCours>(b, "IServiceCours"); }

// The course, or the children of a parent course.
std::vector<uint32_t> CoursOuFils(TBaseXiKC* b, uint32_t cours) {
  if (b->XiCours()->EstCoursPere(cours)) return b->RequetesCours()->GetCoursFils(cours);
  return {cours};
}

// Every "<<CHAINEAREMPLACER>>" of the text replaced by the former reason.
std::string RemplacerMarque(const std::string& texte, const std::string& ancien) {
  static const std::string marque = "<<CHAINEAREMPLACER>>";
  std::string r;
  size_t debut = 0;
  // The search runs over the source text and resumes just after the mark, so a former reason that
  // itself contains the mark is not expanded again and the loop ends. With the text
  // "A<<CHAINEAREMPLACER>>B" and the former reason "x", p is 1, "A" and "x" are appended, debut
  // becomes 21 and the tail "B" gives "AxB".
  for (size_t p = texte.find(marque); p != std::string::npos; p = texte.find(marque, debut)) {
    r.append(texte, debut, p - debut);
    r += ancien;
    debut = p + marque.size();
  }
  // Copies what follows the last mark. Without any mark this is the whole text, and the former
  // reason does not appear in the result.
  r.append(texte, debut, std::string::npos);
  return r;
}

// Runs `faire` in the service's transaction; the created requests are
// emptied when it is rolled back.
template <class F>
void CreerEnTransaction(TServiceBaseTransactionnel& service, TCardinalDynArray& crees, F&& faire) {
  // The list is filled in memory while the transaction runs, and a rollback of the tables does not
  // touch it. Emptying it keeps the caller from receiving numbers of requests that no longer
  // exist; the exception then goes on unchanged.
  try {
    service.ExecuterEnTransaction(std::forward<F>(faire));
  } catch (...) {
    crees.clear();
    throw;
  }
}

}  // namespace

// Ties the number parameters of the operations to the tables they refer to. The names are strings
// matched against the interface, so a renamed operation or parameter has to be renamed here too.
// Operations that share parameter names are declared together in small loops.
void TServiceDemandeReservation::DeclarerService() {
  DeclarerServiceMetier<IServiceDemandeReservation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiDemandeReservation* demandes = b->XiDemandeReservation();
    TXiRessource* ressources = b->XiRessource();
    const std::vector<TXiClientServeur_*>& demandeurs = TablesParGenre<TypeDemandeurDemandeReservation>(*b);
    for (const char* o : {"CreerSansCourExistant", "CreerAvecCoursExistant"}) {
      // A requester's number means nothing without its genre: a teacher is looked up among the
      // resources and a user among the user copies. The number is therefore declared with the
      // parameter that holds the genre, and with one table per genre.
      DefinirSerialisateurNumeroEtGenreArticle(info, o, "ANumeroDemandeur", demandeurs, "AGenreDemandeur");
      DefinirSerialisateurNumeroArticle(info, o, "ANumeroSite", b->XiSite());
      DefinirSerialisateurNumeroArticle(info, o, "ANumeroPeriodeCalendrier", b->XiPeriode());
      DefinirSerialisateurNumeroArticle(info, o, "ATableauSousFamille.Elements", b->XiSousFamille());
      DefinirSerialisateurNumeroArticle(info, o, "ATableauDemandeCrees.Elements", demandes);
    }
    DefinirSerialisateurNumeroArticle(info, "CreerSansCourExistant", "ANumeroMatiere", b->XiMatiere());
    DefinirSerialisateurNumeroArticle(info, "CreerSansCourExistant", "ANumeroTypologie", b->XiTypologieCours());
    DefinirSerialisateurNumeroArticle(info, "CreerSansCourExistant", "ATableauRessource.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "CreerSansCourExistant", "ANumeroCoursCree", b->XiCours());
    DefinirSerialisateurNumeroArticle(info, "CreerAvecCoursExistant", "ANumeroCours", b->XiCours());
    DefinirSerialisateurNumeroArticle(info, "CreerAvecCoursExistant", "ATableauSalle.Elements", ressources);
    const char* historique = "CreerRelationReservationHistoriqueCoursRessource";
    DefinirSerialisateurNumeroArticle(info, historique, "ANumeroDemandeReservationHistoriqueCours",
                                      b->XiDemandeReservationHistoriqueCours());
    DefinirSerialisateurNumeroArticle(info, historique, "ANumeroRessource", ressources);
    // The history relation created (not a request).
    DefinirSerialisateurNumeroArticle(info, historique, "ANumeroCree",
                                      b->XiRelationDemandeReservationHistoriqueCoursRessource());
    for (const char* o : {"AjouterDestinatairesTableau", "SupprimerDestinatairesTableau"}) {
      DefinirSerialisateurNumeroArticle(info, o, "ATableauDemandeReservation.Elements", demandes);
      DefinirSerialisateurNumeroArticle(info, o, "ATableauCopieUtilisateur.Elements", b->XiCopieUtilisateur());
      DefinirSerialisateurNumeroArticle(info, o, "ATableauCopieGroupeUtilisateur.Elements",
                                        b->XiCopieGroupeUtilisateur());
    }
    DefinirSerialisateurNumeroArticle(info, "ModifierEtatDemandeTableau", "ATableauDemandeReservation.Elements",
                                      demandes);
    // The teacher is declared on the resource table because teachers are resources, as the check
    // in CreerUneDemande shows.
    DefinirSerialisateurNumeroArticle(info, "ModifierEtatDemandeTableau", "ANumeroDemandeurProfesseur", ressources);
    for (const char* o : {"CopierSallesDansCoursAssociePourTableau", "SupprimerTableau", "ModifierMotifTransfertTableau"})
      DefinirSerialisateurNumeroArticle(info, o, "ATableauDemandeReservation.Elements", demandes);
    DefinirSerialisateurNumeroArticle(info, "SupprimerDemandeReservationDestinataire",
                                      "ANumeroRelationDemandeReservationDestinataire",
                                      b->XiRelationDemandeReservationDestinataire());
    DefinirSerialisateurNumeroArticle(info, "AjouterSalleDansCoursAssocie", "ANumeroDemandeReservation", demandes);
    DefinirSerialisateurNumeroArticle(info, "AjouterSalleDansCoursAssocie", "ANumeroSalle", ressources);
  });
}

// --- rights

TypeDroitsDemandeReservation TServiceDemandeReservation::DroitsDemande() { return DroitsDemandeReservationCourants(); }

// ACours is 0 when the course does not exist yet, as in CreerSansCourExistant; the place and the
// duration then come from the call instead of from a course.
bool TServiceDemandeReservation::Eligible(uint32_t ACours, const TypeDomaine& ADomaineSalle, uint32_t ASalle,
                                          int32_t APlace, int32_t ADuree) {
  return SalleEligible(*BaseXiKC(), ACours, ADomaineSalle, ASalle, APlace, ADuree, DroitsDemande());
}

bool TServiceDemandeReservation::AdministreServeurCourant() { return UtilisateurAdministreServeurCourant(); }

uint32_t TServiceDemandeReservation::CopieCourante() {
  return BaseXiKC()->XiCopieUtilisateur()->GetCopieUtilisateurCourant();
}

// AMode 0 is what ModifierEtatDemande uses for a cancellation, where a teacher may act for
// himself; mode 1 is used for the other answers, for recipients, for rooms and for the transfer
// reason. In mode 0 a teacher's number is enough without a user copy, and the query then receives
// 0 as the copy.
bool TServiceDemandeReservation::PeutTraiter(int32_t AMode, uint32_t ADemande, uint32_t AProfesseur) {
  const uint32_t copie = CopieCourante();
  TXiCopieUtilisateur* copies = BaseXiKC()->XiCopieUtilisateur();
  // A user requester is the current user's copy; a teacher needs none.
  if (!copies->ArticleExiste(copie) && !(AMode == 0 && AProfesseur != 0)) return false;
  const uint32_t demandes[] = {ADemande};
  return BaseXiKC()->RequetesDemandeReservation()->PeutTraiterDemandes(AMode, demandes, AProfesseur,
                                                                      copies->ArticleExiste(copie) ? copie : 0);
}

// The common gate before recipients or rooms of a request are changed: it must exist, still be
// pending and be open to the current user in mode 1. The record returned is a copy taken at that
// moment, so code that writes the request later reads it again.
TypeDemandeReservation TServiceDemandeReservation::DemandeATraiter(uint32_t ADemande) {
  TypeDemandeReservation d;
  BaseXiKC()->XiDemandeReservation()->LireArticleExistant(ADemande, d);
  if (d.EtatDemande != ED::tdrDemandeAttente || !PeutTraiter(1, ADemande)) Refuser();
  return d;
}

// --- creation

void TServiceDemandeReservation::DestinatairesParDefaut(uint32_t ASalle, std::vector<uint32_t>& AGroupes,
                                                        std::vector<uint32_t>& AUtilisateurs) {
  // Without a room, or with one that is not protected, the recipients are all the groups plus the
  // administrator. With a protected room they are the groups and users authorised on it, the
  // administration group, the owner and the administrator. Both lists are cleared first, so the
  // caller's former content is lost.
  TBaseXiKC* b = BaseXiKC();
  AGroupes.clear();
  AUtilisateurs.clear();
  // The user base is an optional extension. When it is absent both tables are null, the
  // administrator and the administration group come out as 0, and they are simply not added.
  Intf<IRechercheBaseUtilisateurs> base = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  TXiUtilisateur* utilisateurs = base ? base->GetXiUtilisateur() : nullptr;
  TXiGroupeUtilisateurs* groupes = base ? base->GetXiGroupeUtilisateurs() : nullptr;
  // The supervisor is numbered in the user base, while recipients are numbered by their copies in
  // this base, hence the conversion. A result of 0 means that there is no one to add.
  const uint32_t administrateur =
      utilisateurs && utilisateurs->NumeroSuperviseur != 0
          ? b->XiCopieUtilisateur()->GetCopieDeUtilisateur(utilisateurs->NumeroSuperviseur)
          : 0;
  const TypeRessource* salle = ASalle != 0 ? b->XiRessource()->Donnees(ASalle) : nullptr;
  if (!salle || salle->Protection != TypeProtectionAcces::AccesProtege) {
    AGroupes = b->XiCopieGroupeUtilisateur()->GetNumerosArticles();
  } else {
    AGroupes = UtilisateursAutorisesRessource(b, ASalle, TypeGenreAdministre::Grp);
    const uint32_t integre = groupes && groupes->NumeroGroupeAdministration != 0
                                 ? b->XiCopieGroupeUtilisateur()->GetCopieDeGroupe(groupes->NumeroGroupeAdministration)
                                 : 0;
    // The administration group may already be among the authorised groups, so it is looked for
    // before being added.
    if (integre != 0 && std::find(AGroupes.begin(), AGroupes.end(), integre) == AGroupes.end())
      AGroupes.push_back(integre);
    AUtilisateurs = UtilisateursAutorisesRessource(b, ASalle, TypeGenreAdministre::User);
    // The owner is added by name only when his group is not already a recipient. With groups 3 and
    // 5 in the list, an owner of group 5 is left out and an owner of group 7 is added. An owner
    // whose copy no longer exists gives a null pointer and is skipped.
    if (const TypeCopieUtilisateur* proprietaire = b->XiCopieUtilisateur()->Donnees(salle->Proprietaire)) {
      const bool groupePresent = std::find(AGroupes.begin(), AGroupes.end(), proprietaire->NoCopieGroupe) !=
                                 AGroupes.end();
      if (!groupePresent) AUtilisateurs.push_back(salle->Proprietaire);
    }
  }
  if (administrateur != 0 && std::find(AUtilisateurs.begin(), AUtilisateurs.end(), administrateur) == AUtilisateurs.end())
    AUtilisateurs.push_back(administrateur);
}

// A user and his own group are not kept together as recipients of one request: the one added last
// replaces the other. The order in which a caller adds groups and users therefore decides which of
// them remains.
void TServiceDemandeReservation::AjouterDestinataire(uint32_t ADemande, const TypeAdministre& ADestinataire) {
  TBaseXiKC* b = BaseXiKC();
  b->XiDemandeReservation()->VerifierArticleExiste(ADemande);
  TXiRelationDemandeReservationDestinataire* destinataires = b->XiRelationDemandeReservationDestinataire();
  if (ADestinataire.Genre == TypeGenreAdministre::User) {
    TypeCopieUtilisateur copie;
    b->XiCopieUtilisateur()->LireArticleExistant(ADestinataire.NumeroAdministre, copie);
    // A copy without a group has nothing to replace, so the search for the group's relation is
    // left out.
    if (copie.NoCopieGroupe != 0)
      if (const uint32_t r = destinataires->GetRelation(ADemande, {TypeGenreAdministre::Grp, copie.NoCopieGroupe}))
        destinataires->SupprimerArticle(r);
  } else {
    b->XiCopieGroupeUtilisateur()->VerifierArticleExiste(ADestinataire.NumeroAdministre);
    // Adding a group removes the individual relations of its members. If users 8 and 9 belong to
    // group 2 and user 8 is a recipient, adding group 2 deletes the relation of user 8 and leaves
    // the group's.
    for (uint32_t u : b->XiCopieUtilisateur()->GetCopiesDuGroupe(ADestinataire.NumeroAdministre))
      if (const uint32_t r = destinataires->GetRelation(ADemande, {TypeGenreAdministre::User, u}))
        destinataires->SupprimerArticle(r);
  }
  // A recipient already recorded is accepted silently, so callers may pass duplicates. The test
  // comes after the replacement above, which therefore happens even when the pair exists.
  if (destinataires->GetRelation(ADemande, ADestinataire) != 0) return;
  TypeRelationDemandeReservationDestinataire r;
  destinataires->InitialiserArticle(r);
  r.NumeroDemandeReservation = ADemande;
  r.Destinataire = ADestinataire;
  destinataires->Creer(r);
}

// Clears the protections of the request's course, then creates one per recipient of this request.
// It has to run after the recipients or the course number have been written, because it reads both
// from the tables. A request that is missing or has no existing course changes nothing.
void TServiceDemandeReservation::ReconstruireProtections(uint32_t ADemande) {
  TBaseXiKC* b = BaseXiKC();
  const TypeDemandeReservation* d = b->XiDemandeReservation()->Donnees(ADemande);
  if (!d || !b->XiCours()->ArticleExiste(d->NumeroCours)) return;
  const uint32_t cours = d->NumeroCours;
  Intf<IServiceCours> service = ServiceCours(b);
  service->SupprimerLesProtections(cours);
  for (const TypeAdministre& a :
       b->XiRelationDemandeReservationDestinataire()->GetDestinatairesDeDemande(ADemande, kTousDestinataires)) {
    // A protection the course service refuses is left out, so the remaining recipients still get
    // theirs.
    try {
      service->CreerProtection(cours, a.Genre, a.NumeroAdministre);
    } catch (const Exception&) {
    }
  }
}

// Writes the request and then its initial room, sub-families and default recipients. It opens no
// transaction itself and relies on the caller's to undo a partial request. The course number stays
// 0 here; the two creation operations fill it in afterwards.
uint32_t TServiceDemandeReservation::CreerUneDemande(const TypeNouvelleDemande& ADemande, uint32_t ASalle,
                                                     const TypeDomaine& ADomaine) {
  TBaseXiKC* b = BaseXiKC();
  // A teacher must be a resource of the teacher genre: the number of a room or a class is refused
  // even though it exists in the same table. Other requesters are checked as user copies.
  if (ADemande.Genre == D::ddrProfesseur) {
    const TypeRessource* p = b->XiRessource()->Donnees(ADemande.Demandeur);
    if (!p || p->Genre != G::Professeur) LeverResultat<TResultatBaseContexteIncorrect>();
  } else {
    b->XiCopieUtilisateur()->VerifierArticleExiste(ADemande.Demandeur);
  }
  b->XiSite()->VerifierArticleExiste(ADemande.Site, true);
  // The request is refused when nothing remains of its weeks once the locked ones are taken away.
  // With weeks 1 to 20 locked, a request for 10 to 12 is refused, while one for 18 to 22 passes
  // thanks to 21 and 22. The domain is then stored whole, locked weeks included.
  if ((ADomaine - b->ParametresTemps()->GetDomaineVerrouillage()).EstVide()) Refuser();
  TXiDemandeReservation* demandes = b->XiDemandeReservation();
  TypeDemandeReservation d;
  demandes->InitialiserArticle(d);
  d.GenreDemandeur = ADemande.Genre;
  d.NumeroDemandeur = ADemande.Demandeur;
  d.DomaineDemande = ADomaine;
  d.Effectif = ADemande.Effectif;
  d.NumeroSite = ADemande.Site;
  d.NumeroPeriodeCalendrier = ADemande.Periode;
  d.EtatLorsDemande = ADemande.EtatLorsDemande;
  d.CommentaireDemandeur = ADemande.Commentaire;
  d.NumeroCours = 0;
  const uint32_t demande = demandes->Creer(d);
  // Keeps the room asked for, which CopierSallesDansCoursAssociePourTableau later reads to fill
  // the course. With no room, or one that does not exist, the request is created without this
  // relation.
  if (ASalle != 0 && b->XiRessource()->ArticleExiste(ASalle)) {
    TypeRelationDemandeReservationSalleInitiale s;
    b->XiRelationDemandeReservationSalleInitiale()->InitialiserArticle(s);
    s.NumeroDemandeReservation = demande;
    s.NumeroRessource = ASalle;
    s.EtatRessourceDemande = TypeEtatRessourceDemande::erd_InitialLibre;
    b->XiRelationDemandeReservationSalleInitiale()->Creer(s);
  }
  // A sub-family that does not exist raises an exception here, after the request has been written;
  // the caller's transaction then takes the request back.
  for (uint32_t sf : ADemande.SousFamilles) {
    b->XiSousFamille()->VerifierArticleExiste(sf);
    TypeRelationDemandeReservationSousFamille r;
    b->XiRelationDemandeReservationSousFamille()->InitialiserArticle(r);
    r.NumeroDemandeReservation = demande;
    r.NumeroSousFamille = sf;
    b->XiRelationDemandeReservationSousFamille()->Creer(r);
  }
  std::vector<uint32_t> groupes, utilisateurs;
  DestinatairesParDefaut(ASalle, groupes, utilisateurs);
  // Recipients are added one by one with their failures ignored, so that one refused recipient
  // does not cost the whole request. Groups come before users, which means that a user listed by
  // name replaces his group in AjouterDestinataire.
  for (uint32_t g : groupes) {
    try {
      AjouterDestinataire(demande, {TypeGenreAdministre::Grp, g});
    } catch (const Exception&) {
    }
  }
  for (uint32_t u : utilisateurs) {
    try {
      AjouterDestinataire(demande, {TypeGenreAdministre::User, u});
    } catch (const Exception&) {
    }
  }
  return demande;
}

void TServiceDemandeReservation::CreerSansCourExistant(
    TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur, const TypeDomaine& ADomaineCours,
    int32_t ADureeDemande, uint32_t ANumeroMatiere, uint32_t ANumeroSite, uint32_t ANumeroPeriodeCalendrier,
    TColor ACouleurMatiere, uint32_t ANumeroTypologie, int32_t AEffectif, int32_t APlace,
    TypeEtatLorsDemande AEtatLorsDemande, std::span<const uint32_t> ATableauRessource,
    const TDomaineDynArray& ATableauDomaine, std::span<const uint32_t> ATableauSousFamille,
    const std::string& ACommentaireDemandeur, uint32_t& ANumeroCoursCree, TCardinalDynArray& ATableauDemandeCrees) {
  // Both outputs are reset before the first check, so a refusal at any point leaves no number from
  // an earlier call.
  ANumeroCoursCree = 0;
  ATableauDemandeCrees.clear();
  TBaseXiKC* b = BaseXiKC();
  TParametresTemps* temps = b->ParametresTemps();
  // Places count from 0 and a duration must fit within one day. With a grid of 50 places and 10
  // per day, place 49 and duration 10 are accepted, while place 50 or duration 11 is refused.
  if (APlace < 0 || APlace >= temps->GetNombrePlacesGrille() || ADureeDemande < 1 ||
      ADureeDemande > temps->GetPlacesParJour())
    LeverResultat<TResultatBaseContexteIncorrect>();
  // The two arrays are read with the same index, one domain per resource, so different lengths are
  // refused before anything is read.
  if (ATableauDomaine.size() != ATableauRessource.size()) Refuser();
  // The rooms to ask for, and what goes straight into the course.
  std::vector<uint32_t> salles, ressourcesCours;
  TDomaineDynArray domainesSalles, domainesCours;
  for (size_t i = 0; i < ATableauRessource.size(); ++i) {
    const uint32_t r = ATableauRessource[i];
    b->XiRessource()->VerifierArticleExiste(r);
    // A teacher has to request any room, while a user requests just the ones he has no access to.
    // If a user gives a teacher, an accessible room and a forbidden one, the forbidden room goes
    // to salles and the other two go straight into the course. Each resource keeps its domain at
    // the same index.
    const bool aDemander = b->XiRessource()->GetGenre(r) == G::Salle &&
                           (AGenreDemandeur == D::ddrProfesseur || AccesSalleInterdit(b, r));
    (aDemander ? salles : ressourcesCours).push_back(r);
    (aDemander ? domainesSalles : domainesCours).push_back(ATableauDomaine[i]);
  }
  // The values shared by the requests of this call; the room and its weeks are passed separately.
  // A negative head count is raised to 0 before the conversion, because -1 would otherwise become
  // 4294967295 as an unsigned number.
  const TypeNouvelleDemande nouvelle{AGenreDemandeur,
                                     ANumeroDemandeur,
                                     ANumeroSite,
                                     ANumeroPeriodeCalendrier,
                                     static_cast<uint32_t>(std::max(AEffectif, 0)),
                                     AEtatLorsDemande,
                                     ATableauSousFamille,
                                     ACommentaireDemandeur};
  // The course number is kept in a local variable while the transaction runs and reaches the
  // caller once it has succeeded.
  uint32_t cree = 0;
  try {
    CreerEnTransaction(*this, ATableauDemandeCrees, [&] {
      // A room that is not eligible is skipped without an error, and the others are still
      // requested. The operation is refused when none is left, before any course is created.
      for (size_t i = 0; i < salles.size(); ++i)
        if (Eligible(0, domainesSalles[i], salles[i], APlace, ADureeDemande))
          ATableauDemandeCrees.push_back(CreerUneDemande(nouvelle, salles[i], domainesSalles[i]));
      if (ATableauDemandeCrees.empty()) Refuser();
      Intf<IServiceCours> service = ServiceCours(b);
      // Without a given subject, the one bearing the room-booking label is used, together with the
      // colour received.
      const uint32_t matiere = ANumeroMatiere != 0 ? ANumeroMatiere
                                                   : MatiereDeLibelle(b, LibelleReservationSalles(), ACouleurMatiere);
      TypeOptionsOrdreCours options;
      // When a user asks for nothing but rooms that need a request, the course starts with no
      // resource at all, and this option allows that. The option stays off for a teacher's
      // request.
      if (AGenreDemandeur == D::ddrUtilisateur && ressourcesCours.empty())
        options.Inclure(TypeOptionOrdreCours::OOC_AutoriserCoursSansRessource);
      service->Creer(matiere, ADureeDemande, ressourcesCours, domainesCours, false, ADomaineCours, ADomaineCours,
                     ADomaineCours.NombreSemaines(), false, false, options, cree);
      // The course is read back because its owner is set during the creation. The protection is
      // then changed while that same owner is passed on.
      TypeCours nouveau;
      b->XiCours()->LireArticleExistant(cree, nouveau);
      service->ModifierProtection(cree, TypeProtectionAcces::AccesProtege, nouveau.Proprietaire);
      if (ANumeroTypologie != 0) {
        const uint32_t lesCours[] = {cree};
        TCardinalDynArray dest;
        // The result is not looked at, so a failure that this call merely records does not stop
        // the booking. The typology is applied over the weeks of the course.
        service->ModifierTypologieTableau(lesCours, ANumeroTypologie, ADomaineCours, dest,
                                          OOT_ContinuerSiErreurRetourSucces);
      }
      // A teacher's course is also put at the place asked for, as an imposed place, and his own
      // authorisation decides whether public holidays may be used. A user's course is not placed
      // here.
      if (AGenreDemandeur == D::ddrProfesseur) {
        TypeRubriqueAutorisationProfesseur rubrique;
        b->RequetesProfesseurs()->GetAutorisationsNetProfesseur(ANumeroDemandeur, rubrique);
        // If the placement raises an exception, the course remains without that place and the
        // requests are still attached to it.
        try {
          uint32_t dest = 0, hors = 0;
          service->ModifierPlace(cree, dest, hors, APlace, TypeEtatCours::Impose, ADomaineCours, true, false,
                                 rubrique.Cours.AutoriserSaisieJoursFeries, true, ADomaineCours, TypeDomaine{}, false);
          // The placement may answer with another course number. The requests are then attached to
          // that course, and it is the number returned to the caller.
          if (dest != 0) cree = dest;
        } catch (const Exception&) {
        }
      }
      TXiDemandeReservation* demandes = b->XiDemandeReservation();
      for (uint32_t n : ATableauDemandeCrees) {
        TypeDemandeReservation d;
        demandes->LireArticleExistant(n, d);
        // A request already attached to an existing course is refused; one with no course must
        // still be pending. A request just written by CreerUneDemande has course number 0, so it
        // is its state that is tested.
        if (d.NumeroCours != 0 ? b->XiCours()->ArticleExiste(d.NumeroCours) : d.EtatDemande != ED::tdrDemandeAttente)
          Refuser();
        d.NumeroCours = cree;
        demandes->Modifier(n, d);
        // The protections are rebuilt after the request is written, since ReconstruireProtections
        // finds the course through the stored request and would do nothing while its number is 0.
        ReconstruireProtections(n);
      }
    });
  } catch (...) {
    ANumeroCoursCree = 0;
    throw;
  }
  ANumeroCoursCree = cree;
}

void TServiceDemandeReservation::CreerAvecCoursExistant(
    TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur, uint32_t ANumeroCours,
    uint32_t ANumeroSite, uint32_t ANumeroPeriodeCalendrier, uint32_t AEffectif, TypeEtatLorsDemande AEtatLorsDemande,
    std::span<const uint32_t> ATableauSalle, const TDomaineDynArray& ATableauDomaine,
    std::span<const uint32_t> ATableauSousFamille, const std::string& ACommentaireDemandeur,
    TCardinalDynArray& ATableauDemandeCrees) {
  ATableauDemandeCrees.clear();
  TBaseXiKC* b = BaseXiKC();
  if (ATableauDomaine.size() != ATableauSalle.size()) Refuser();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  // A course that cannot be placed has no usable place to test the rooms against, so it is refused
  // before any request is written.
  if (c.Etat == TypeEtatCours::NonPlacable) Refuser();
  const TypeNouvelleDemande nouvelle{AGenreDemandeur, ANumeroDemandeur,    ANumeroSite,        ANumeroPeriodeCalendrier,
                                     AEffectif,       AEtatLorsDemande,    ATableauSousFamille, ACommentaireDemandeur};
  CreerEnTransaction(*this, ATableauDemandeCrees, [&] {
    TXiDemandeReservation* demandes = b->XiDemandeReservation();
    for (size_t i = 0; i < ATableauSalle.size(); ++i) {
      // Eligibility is judged at the course's own place and duration. Rooms that fail are skipped,
      // and if all of them fail the call ends normally with an empty list.
      if (!Eligible(ANumeroCours, ATableauDomaine[i], ATableauSalle[i], c.Place, c.Duree)) continue;
      const uint32_t n = CreerUneDemande(nouvelle, ATableauSalle[i], ATableauDomaine[i]);
      // CreerUneDemande stores the request with course number 0, so it is read again and written
      // with the real one. The number joins the output list once that write has succeeded.
      TypeDemandeReservation d;
      demandes->LireArticleExistant(n, d);
      d.NumeroCours = ANumeroCours;
      demandes->Modifier(n, d);
      ATableauDemandeCrees.push_back(n);
    }
  });
}

Intf<IResultat> TServiceDemandeReservation::CreerRelationReservationHistoriqueCoursRessource(
    uint32_t ANumeroDemandeReservationHistoriqueCours, uint32_t ANumeroRessource, const TypeDomaine& ADomaineRessource,
    uint32_t& ANumeroCree) {
  // Both numbers are checked before the relation is written, so a wrong one leaves the table
  // unchanged and ANumeroCree at 0. The operation has no per-element outcome to report and answers
  // null.
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  b->XiDemandeReservationHistoriqueCours()->VerifierArticleExiste(ANumeroDemandeReservationHistoriqueCours);
  b->XiRessource()->VerifierArticleExiste(ANumeroRessource);
  TXiRelationDemandeReservationHistoriqueCoursRessource* t = b->XiRelationDemandeReservationHistoriqueCoursRessource();
  TypeRelationDemandeReservationHistoriqueCoursRessource r;
  t->InitialiserArticle(r);
  r.NumeroDemandeReservationHistoriqueCours = ANumeroDemandeReservationHistoriqueCours;
  r.NumeroRessource = ANumeroRessource;
  r.DomaineRessource = ADomaineRessource;
  ANumeroCree = t->Creer(r);
  return nullptr;
}

// --- recipients

Intf<IResultat> TServiceDemandeReservation::AjouterDestinatairesTableau(
    std::span<const uint32_t> ATableauDemandeReservation, std::span<const uint32_t> ATableauCopieUtilisateur,
    std::span<const uint32_t> ATableauCopieGroupeUtilisateur, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiDemandeReservation(), ATableauDemandeReservation, AOption,
      [&](uint32_t n) {
        // A request that is no longer pending, or that the user may not treat, is refused before
        // any recipient is added. Failures of single recipients further down are ignored instead,
        // so the request still counts as a success when some could not be added.
        DemandeATraiter(n);
        for (uint32_t g : ATableauCopieGroupeUtilisateur) {
          try {
            AjouterDestinataire(n, {TypeGenreAdministre::Grp, g});
          } catch (const Exception&) {
          }
        }
        for (uint32_t u : ATableauCopieUtilisateur) {
          try {
            AjouterDestinataire(n, {TypeGenreAdministre::User, u});
          } catch (const Exception&) {
          }
        }
        // One rebuild after the loops covers all the recipients added. The current user's copy is
        // then noted as the one who transferred the request, even when the recipients were already
        // there.
        ReconstruireProtections(n);
        const uint32_t copie = CopieCourante();
        ModifierArticle(*b->XiDemandeReservation(), n, false,
                        [&](TypeDemandeReservation& d) { d.TransfererPar = copie; });
      });
}

Intf<IResultat> TServiceDemandeReservation::SupprimerDestinatairesTableau(
    std::span<const uint32_t> ATableauDemandeReservation, std::span<const uint32_t> ATableauCopieUtilisateur,
    std::span<const uint32_t> ATableauCopieGroupeUtilisateur, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationDemandeReservationDestinataire* destinataires = b->XiRelationDemandeReservationDestinataire();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Suppression, b->XiDemandeReservation(), ATableauDemandeReservation, AOption,
      [&](uint32_t n) {
        DemandeATraiter(n);
        // One transaction per request: a refusal in the middle brings back the recipients already
        // removed from this request, without touching those dealt with earlier in the array.
        ExecuterEnTransaction([&] {
          auto enlever = [&](TypeGenreAdministre genre, uint32_t numero) {
            const uint32_t r = destinataires->GetRelation(n, {genre, numero});
            if (r == 0) return;
            // A request keeps at least one recipient. With user 4 and group 2 as its recipients,
            // removing both passes for user 4, when the count is 2, and is refused for group 2,
            // when it is 1; the transaction then restores user 4. A number that is not a recipient
            // returns before this count.
            if (destinataires->GetRelationsDeDemandeSelonGenres(n, kTousDestinataires).size() <= 1) Refuser();
            destinataires->SupprimerArticle(r);
          };
          for (uint32_t u : ATableauCopieUtilisateur) enlever(TypeGenreAdministre::User, u);
          for (uint32_t g : ATableauCopieGroupeUtilisateur) enlever(TypeGenreAdministre::Grp, g);
          ReconstruireProtections(n);
          const uint32_t copie = CopieCourante();
          ModifierArticle(*b->XiDemandeReservation(), n, false,
                          [&](TypeDemandeReservation& d) { d.TransfererPar = copie; });
        });
      });
}

void TServiceDemandeReservation::SupprimerDemandeReservationDestinataire(
    uint32_t ANumeroRelationDemandeReservationDestinataire) {
  const bool exterieur = AppelExterieur("SupprimerDemandeReservationDestinataire");
  TXiRelationDemandeReservationDestinataire* destinataires = BaseXiKC()->XiRelationDemandeReservationDestinataire();
  ExecuterEnTransaction([&] {
    // The relation is verified before its record is read through a pointer below, which relies on
    // it being there.
    VerifierSuppressionArticle(*destinataires, ANumeroRelationDemandeReservationDestinataire);
    // A call from outside must concern a pending request the user may treat. Internal calls skip
    // this test and go straight to the deletion.
    if (exterieur) {
      const uint32_t demande = destinataires->Donnees(ANumeroRelationDemandeReservationDestinataire)->NumeroDemandeReservation;
      const TypeDemandeReservation* d = BaseXiKC()->XiDemandeReservation()->Donnees(demande);
      if (!d || d->EtatDemande != ED::tdrDemandeAttente || !PeutTraiter(1, demande))
        LeverResultat<TResultatBaseDroitsInsuffisants>();
    }
    destinataires->SupprimerArticle(ANumeroRelationDemandeReservationDestinataire);
  });
}

// --- state

void TServiceDemandeReservation::EnregistrerHistorique(uint32_t ADemande, TypeEtatDemandeReservation AEtat) {
  TBaseXiKC* b = BaseXiKC();
  // A request has one history at most, so a second call changes nothing. The first call has to
  // come while the request still names its course, because the duration, the place and the subject
  // are copied from it; without a course the change of state is refused.
  if (b->RequetesDemandeReservation()->GetHistoriqueDeDemande(ADemande) != 0) return;
  const TypeDemandeReservation* d = b->XiDemandeReservation()->Donnees(ADemande);
  const TypeCours* c = d ? b->XiCours()->Donnees(d->NumeroCours) : nullptr;
  if (!c) Refuser();
  const uint32_t numeroCours = d->NumeroCours;
  const TypeDomaine semaines = d->DomaineDemande;
  const std::vector<uint32_t> lesCours = CoursOuFils(b, numeroCours);
  TXiDemandeReservationHistoriqueCours* historiques = b->XiDemandeReservationHistoriqueCours();
  TypeDemandeReservationHistoriqueCours h;
  historiques->InitialiserArticle(h);
  h.NumeroDemande = ADemande;
  h.DureeDemande = c->Duree;
  h.NumeroTypologie = c->NumeroTypologie;
  h.Place = c->Place;
  h.NumeroMatiere = c->NumeroMatiere;
  if (c->ParenteCours == TypeParenteCours::CoursPere && !lesCours.empty()) {
    // A field on which the children disagree comes from the first child.
    const TypeCours* premier = b->XiCours()->Donnees(lesCours.front());
    // Takes a field of the course and its counterpart in the history. If the children all agree,
    // the parent's value already copied is kept; otherwise the first child's replaces it.
    // Durations 4 and 4 leave the parent's value, while 4 and 6 store 4.
    auto champ = [&](auto TypeCours::*f, auto& valeur) {
      if (!premier) return;
      for (uint32_t fils : lesCours)
        if (const TypeCours* cf = b->XiCours()->Donnees(fils); cf && cf->*f != premier->*f) {
          valeur = premier->*f;
          return;
        }
    };
    champ(&TypeCours::Duree, h.DureeDemande);
    champ(&TypeCours::NumeroTypologie, h.NumeroTypologie);
    champ(&TypeCours::Place, h.Place);
  }
  // A place equal to the number of places lies one past the last and marks a course without a
  // place. With 50 places the real ones run from 0 to 49, so 50 is stored as the history's null
  // place.
  if (h.Place == b->ParametresTemps()->GetNombrePlacesGrille())
    h.Place = TXiDemandeReservationHistoriqueCours::GetPlaceNulle();
  const uint32_t historique = historiques->Creer(h);
  TXiRelationCours* relations = b->XiRelationCours();
  TXiRelationDemandeReservationHistoriqueCoursRessource* ressources =
      b->XiRelationDemandeReservationHistoriqueCoursRessource();
  // Copies the resource and its weeks instead of pointing at the relation, so the history still
  // holds them after the course has changed. A relation that no longer exists is skipped.
  auto ajouter = [&](uint32_t relation) {
    const TypeRelationCours* r = relations->Donnees(relation);
    if (!r) return;
    TypeRelationDemandeReservationHistoriqueCoursRessource hr;
    ressources->InitialiserArticle(hr);
    hr.NumeroDemandeReservationHistoriqueCours = historique;
    hr.NumeroRessource = r->NumeroRessource;
    hr.DomaineRessource = r->DomaineRelation;
    ressources->Creer(hr);
  };
  // Rooms are not among these genres. They enter the history through the relations recorded as
  // answers to the request, and just for a validated request.
  const TypeEnsembleGenresRessource genres{G::Professeur, G::Groupe, G::Classe, G::TD, G::Option};
  const std::vector<uint32_t> reponses =
      b->XiRelationDemandeReservationRelationCours()->GetNumerosRelationsCoursDeDemande(ADemande);
  for (uint32_t numero : lesCours) {
    const TypeCours* cf = b->XiCours()->Donnees(numero);
    // Courses that are not placed contribute no resource to the history.
    if (!cf || !EstEtatPlace(cf->Etat)) continue;
    for (uint32_t r : relations->GetRelationsDuCoursSelonGenresEtDomaine(numero, genres, semaines)) ajouter(r);
    if (AEtat != ED::tdrDemandeValidee) continue;
    // The answers are those of the whole request, so they are filtered by course. With children 11
    // and 12 and an answer on 12, the relation is copied during the pass for 12 and not twice.
    for (uint32_t r : reponses)
      if (const TypeRelationCours* rc = relations->Donnees(r); rc && rc->NumeroCours == numero) ajouter(r);
  }
}

// Moves a pending request to its final answer; going back to pending is refused, as is answering
// twice. The checks come first, then one transaction writes the history, detaches the course,
// possibly deletes it, and records the answer with its date and its author.
void TServiceDemandeReservation::ModifierEtatDemande(uint32_t ADemande, TypeEtatDemandeReservation AEtat,
                                                     uint32_t AProfesseur, bool AAvecSupprDuCours, bool AOnForce) {
  TBaseXiKC* b = BaseXiKC();
  if (AEtat == ED::tdrDemandeAttente) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiDemandeReservation* demandes = b->XiDemandeReservation();
  TypeDemandeReservation d;
  demandes->LireArticleExistant(ADemande, d);
  if (d.EtatDemande != ED::tdrDemandeAttente) Refuser();
  const uint32_t une[] = {ADemande};
  TypeResultatChangementEtatDemandes raisons;
  // The query fills in the reasons against the change, and a single one is enough to refuse. It
  // also runs for a forced call, with the flag passed on to it.
  b->RequetesDemandeReservation()->VerifierChangementEtatDemandes(une, AEtat, AOnForce, raisons);
  if (!raisons.empty()) Refuser();
  // Forcing skips the question of rights but not the state test above. A cancellation is judged in
  // mode 0, where the teacher given counts, and the other answers in mode 1, where he does not.
  if (!AOnForce && !(AEtat == ED::tdrDemandeAnnulee ? PeutTraiter(0, ADemande, AProfesseur) : PeutTraiter(1, ADemande)))
    Refuser();
  ExecuterEnTransaction([&] {
    // The history comes first because it reads the course number and the answer links that the
    // next steps erase.
    EnregistrerHistorique(ADemande, AEtat);
    const uint32_t ancienCours = d.NumeroCours;
    // The request is detached from its course in a separate write. The test on the course's
    // remaining requests below would otherwise still find this one, and the course would not be
    // deleted.
    demandes->LireArticleExistant(ADemande, d);
    d.NumeroCours = 0;
    demandes->Modifier(ADemande, d);
    TXiRelationDemandeReservationRelationCours* liens = b->XiRelationDemandeReservationRelationCours();
    for (uint32_t l : liens->GetRelationsCoursDeDemande(ADemande)) liens->SupprimerArticle(l);
    // The course is deleted on demand when the request is not validated and nothing else holds the
    // course: no resource and no other request. If two requests share a course, answering the
    // first leaves it in place, and answering the second may remove it.
    if (AAvecSupprDuCours && AEtat != ED::tdrDemandeValidee && b->XiCours()->ArticleExiste(ancienCours) &&
        b->XiRelationCours()->GetRelationsDuCours(ancienCours).empty() &&
        demandes->GetDemandesDuCours(ancienCours).empty()) {
      // A course that cannot be deleted stays, and the answer to the request is recorded all the
      // same.
      try {
        ServiceCours(b)->Supprimer(ancienCours);
      } catch (const Exception&) {
      }
    }
    // The record is read again after the steps above, so that this write starts from the stored
    // values and not from an older copy.
    demandes->LireArticleExistant(ADemande, d);
    d.EtatDemande = AEtat;
    d.DateReponse = MaintenantModele();
    // The teacher is recorded as the author of a refusal or a cancellation when his number is
    // given. A validation is recorded under the current user's copy, even if a teacher's number
    // came with the call.
    if (AEtat != ED::tdrDemandeValidee && AProfesseur != 0) {
      d.GenreTraiterPar = D::ddrProfesseur;
      d.TraiteePar = AProfesseur;
    } else {
      d.GenreTraiterPar = D::ddrUtilisateur;
      d.TraiteePar = CopieCourante();
    }
    demandes->Modifier(ADemande, d);
    // An answered request must have its history. If none is found at the end, the exception undoes
    // the whole transaction, the state included.
    if (b->RequetesDemandeReservation()->GetHistoriqueDeDemande(ADemande) == 0) Refuser();
  });
}

Intf<IResultat> TServiceDemandeReservation::ModifierEtatDemandeTableau(
    std::span<const uint32_t> ATableauDemandeReservation, TypeEtatDemandeReservation AEtatDemande,
    uint32_t ANumeroDemandeurProfesseur, bool AAvecSupprDuCours, bool AOnForce, TypeOptionOperationTableau AOption) {
  // The force flag is honoured for internal calls alone; with an outside call it becomes false and
  // the rights are asked.
  const bool force = AOnForce && !AppelExterieur("ModifierEtatDemandeTableau");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiDemandeReservation(),
                                  ATableauDemandeReservation, AOption, [&](uint32_t n) {
                                    ModifierEtatDemande(n, AEtatDemande, ANumeroDemandeurProfesseur,
                                                        AAvecSupprDuCours, force);
                                  });
}

// --- rooms into the course

void TServiceDemandeReservation::AjouterSallesDansCours(uint32_t ADemande, std::span<const uint32_t> ASalles,
                                                        const TypeDomaine& ADomaine,
                                                        const TypeParametresDiagnostic& AParametresDiagnostic) {
  TBaseXiKC* b = BaseXiKC();
  // The first room decides: it must exist and be a room, and its relations are the ones followed
  // below. The others are handed to the course service with it and are not examined here.
  if (ASalles.empty() || !b->XiRessource()->ArticleExiste(ASalles.front()) ||
      b->XiRessource()->GetGenre(ASalles.front()) != G::Salle)
    Refuser();
  const TypeDemandeReservation d = DemandeATraiter(ADemande);
  if (!b->XiCours()->ArticleExiste(d.NumeroCours)) Refuser();
  // Reduces the weeks asked for to those that this request still has to be given. If none is left
  // there is nothing to place and the call is refused.
  const TypeDomaine semaines = b->RequetesDemandeReservation()->GetDomaineDemandeAAffecter(ADomaine, ADemande);
  if (semaines.EstVide()) Refuser();
  const uint32_t salle = ASalles.front();
  TXiRelationCours* relations = b->XiRelationCours();
  TXiRelationDemandeReservationRelationCours* liens = b->XiRelationDemandeReservationRelationCours();
  bool rencontre = false;
  // A parent course is handled child by child, each in its own transaction. Children that share no
  // week with the request are passed over, and if that is the case for all of them the call is
  // refused at the end.
  for (uint32_t c : CoursOuFils(b, d.NumeroCours)) {
    if (b->XiCours()->GetDomaine(c).EstDisjoint(semaines)) continue;
    rencontre = true;
    ExecuterEnTransaction([&] {
      // The replacement below may record a failure without raising it, so the room's relations are
      // noted before and compared afterwards to learn whether anything changed.
      const TypeCardinalDomaineDynArray avant = relations->GetRelationsEtDomaines(c, salle);
      const uint32_t source[] = {c};
      TCardinalDynArray destinations;
      ServiceCours(b)->RemplacerRessourcesPourTableau(source, destinations, 0, 0, ASalles, semaines,
                                                      AParametresDiagnostic, OOT_ContinuerSiErreurRetourSucces);
      // Placing a room on part of a course's weeks can give another course, whose number then
      // comes back in destinations. That course becomes the target and counts as a success. When
      // the course is the same, unchanged relations mean the room was not taken, and this child's
      // transaction is undone.
      const uint32_t cible = !destinations.empty() && destinations.front() != 0 ? destinations.front() : c;
      if (cible == c && relations->GetRelationsEtDomaines(c, salle) == avant) Refuser();
      // Links the request to one relation between the target and the room, so that the history can
      // find the answer later. If the table refuses a link, the next relation is tried, and the
      // loop stops at the first success.
      for (uint32_t r : relations->GetRelationsRessourceCours(cible, salle)) {
        try {
          TypeRelationDemandeReservationRelationCours l;
          liens->InitialiserArticle(l);
          l.NumeroDemandeReservation = ADemande;
          l.NumeroRelationCours = r;
          liens->Creer(l);
          break;
        } catch (const Exception&) {
        }
      }
    });
  }
  if (!rencontre) Refuser();
}

Intf<IResultat> TServiceDemandeReservation::AjouterSalleDansCoursAssocie(
    uint32_t ANumeroDemandeReservation, uint32_t ANumeroSalle, const TypeDomaine& ADomaine,
    const TypeParametresDiagnostic& AParametresDiagnostic) {
  // Room number 0 gives an empty list, which AjouterSallesDansCours refuses.
  std::vector<uint32_t> salles;
  if (ANumeroSalle != 0) salles.push_back(ANumeroSalle);
  AjouterSallesDansCours(ANumeroDemandeReservation, salles, ADomaine, AParametresDiagnostic);
  return nullptr;
}

Intf<IResultat> TServiceDemandeReservation::CopierSallesDansCoursAssociePourTableau(
    std::span<const uint32_t> ATableauDemandeReservation, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  // The result is built by hand because the common array helper would count every element, whereas
  // this loop leaves some out.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, b->XiDemandeReservation());
  // The braces clear the other settings, so that the diagnostic asks for nothing more than fully
  // free rooms.
  TypeParametresDiagnostic diagnostic{};
  diagnostic.TotalementLibres = true;
  for (uint32_t n : ATableauDemandeReservation) {
    const std::vector<uint32_t> salles = b->RequetesDemandeReservation()->GetSallesInitialesDemande(n);
    // A request without initial room counts neither way.
    if (salles.empty()) continue;
    ExecuterElementTableau(*resultat, n, AOption, [&] {
      // The request is read inside the recorded step, so a failure to read it is noted under its
      // number like the others. Its own weeks serve as the domain, and its initial rooms are
      // passed together.
      TypeDemandeReservation d;
      b->XiDemandeReservation()->LireArticleExistant(n, d);
      AjouterSallesDansCours(n, salles, d.DomaineDemande, diagnostic);
    });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

// --- transfer reason, deletion

Intf<IResultat> TServiceDemandeReservation::ModifierMotifTransfertTableau(
    std::span<const uint32_t> ATableauDemandeReservation, const std::string& AMotifTransfert,
    TypeOptionOperationTableau AOption) {
  const bool exterieur = AppelExterieur("ModifierMotifTransfertTableau");
  TXiDemandeReservation* demandes = BaseXiKC()->XiDemandeReservation();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, demandes, ATableauDemandeReservation, AOption, [&](uint32_t n) {
        TypeDemandeReservation d;
        demandes->LireArticleExistant(n, d);
        // An outside call may change the reason of a pending request that the user may treat;
        // internal calls are not limited to that state.
        if (exterieur && (d.EtatDemande != ED::tdrDemandeAttente || !PeutTraiter(1, n)))
          LeverResultat<TResultatBaseDroitsInsuffisants>();
        // The new text can carry the former reason along by means of the mark. With "Occupied"
        // stored, the text "Moved: <<CHAINEAREMPLACER>>" becomes "Moved: Occupied", while a text
        // without the mark replaces the stored reason entirely.
        d.MotifTransfert = RemplacerMarque(AMotifTransfert, d.MotifTransfert);
        demandes->Modifier(n, d);
      });
}

void TServiceDemandeReservation::Supprimer(uint32_t ADemande, bool AOnForce) {
  TBaseXiKC* b = BaseXiKC();
  TypeDemandeReservation d;
  b->XiDemandeReservation()->LireArticleExistant(ADemande, d);
  // Unless it is forced, a deletion needs the administrator of the server and a request that has
  // been answered. Forcing lifts both conditions but still requires the request to exist.
  if (!AOnForce) {
    if (!AdministreServeurCourant()) LeverResultat<TResultatBaseDroitsInsuffisants>();
    if (d.EtatDemande == ED::tdrDemandeAttente) Refuser();
  }
  // Rows that name the request go before the request itself, so no relation is left pointing at a
  // deleted article, and a failure on the way restores them all. The course attached to the
  // request is not deleted.
  ExecuterEnTransaction([&] {
    auto toutes = [](auto* table, const std::vector<uint32_t>& numeros) {
      for (uint32_t n : numeros) table->SupprimerArticle(n);
    };
    toutes(b->XiRelationDemandeReservationSousFamille(),
           b->XiRelationDemandeReservationSousFamille()->GetRelationsDeDemande(ADemande));
    toutes(b->XiRelationDemandeReservationDestinataire(),
           b->XiRelationDemandeReservationDestinataire()->GetRelationsDeDemandeSelonGenres(ADemande, kTousDestinataires));
    toutes(b->XiRelationDemandeReservationSalleInitiale(),
           b->XiRelationDemandeReservationSalleInitiale()->GetRelationsDeDemande(ADemande));
    TXiDemandeReservationHistoriqueCours* historiques = b->XiDemandeReservationHistoriqueCours();
    // The list is kept because it serves twice: first to remove the resources of these histories,
    // then the histories themselves.
    const std::vector<uint32_t> lesHistoriques =
        historiques->FIndexDemande->ListeNumerosDe(&TypeDemandeReservationHistoriqueCours::NumeroDemande, ADemande);
    for (uint32_t h : lesHistoriques)
      toutes(b->XiRelationDemandeReservationHistoriqueCoursRessource(),
             b->XiRelationDemandeReservationHistoriqueCoursRessource()->GetRelationsDeHistorique(h));
    toutes(b->XiRelationDemandeReservationRelationCours(),
           b->XiRelationDemandeReservationRelationCours()->GetRelationsCoursDeDemande(ADemande));
    toutes(historiques, lesHistoriques);
    b->XiDemandeReservation()->SupprimerArticle(ADemande);
  });
}

Intf<IResultat> TServiceDemandeReservation::SupprimerTableau(std::span<const uint32_t> ATableauDemandeReservation,
                                                             bool AOnforce, TypeOptionOperationTableau AOption) {
  // As for the change of state, an outside call loses the force flag and each of its deletions
  // goes through the checks in Supprimer.
  const bool force = AOnforce && !AppelExterieur("SupprimerTableau");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiDemandeReservation(),
                                  ATableauDemandeReservation, AOption, [&](uint32_t n) { Supprimer(n, force); });
}

}  // namespace kc
