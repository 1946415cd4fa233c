/*
 * Builds a connected set of tables and query objects on top of the absence fixture, so that a test
 * can create linked records in a few calls. Each member receives raw pointers to members built
 * earlier, in the base fixtures or higher up in the struct, which makes declaration order part of
 * the contract. The constructor body runs once they all exist, ties the administered genres to the
 * group and user copies, and declares the references of the new tables. The helpers at the end
 * insert one record each and return the value of Creer, which serves as the number to pass to the
 * next helper.
 */
#pragma once
// Group copies, booking requests with their relation tables, course models,
// partition links, protections, subject relations and their query objects,
// over the absence fixture (which holds every table they read), references
// declared as a base declares them.

#include <initializer_list>
#include <string>

#include "model/Administres.h"
#include "model/ModelesCours.h"
#include "model/Oraux.h"
#include "model/Protections.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RelationsMatieres.h"
#include "model/RequetesAdministre.h"
#include "model/RequetesDemandesReservation.h"
#include "model/RequetesMatieres.h"
#include "tests/model/TablesAbsencesEssai.h"

namespace essai {

using namespace kc;

// A table added here also has to be added to the Declarer list in the constructor, which gives it
// the genre map and declares its references. Query objects are not part of that list.
struct TTablesAdministres : TTablesAbsences {
  // Comes first among the new tables because the protections and the recipients below take its
  // pointer. Members are destroyed in reverse order, so those users go before it does.
  TPossede<TXiCopieGroupeUtilisateur> groupes{Nouveau<TXiCopieGroupeUtilisateur>()};
  TPossede<TXiRelationMatieres> relationsMatieres{Nouveau<TXiRelationMatieres>(matieres.get())};
  TPossede<TXiLiensPartie> liens{Nouveau<TXiLiensPartie>(ressources.get())};
  TPossede<TXiProtectionRessource> protectionsRessources{
      Nouveau<TXiProtectionRessource>(groupes.get(), copies.get(), ressources.get())};
  TPossede<TXiRelationRessourceMatiere> ressourcesMatieres{
      Nouveau<TXiRelationRessourceMatiere>(matieres.get(), ressources.get())};
  TPossede<TXiDemandeReservationHistoriqueCours> historiques{
      Nouveau<TXiDemandeReservationHistoriqueCours>(demandes.get(), matieres.get(), typologies.get())};
  TPossede<TXiModeleCours> modeles{
      Nouveau<TXiModeleCours>(&temps, copies.get(), ponderations.get(), sites.get(), typologies.get())};
  TPossede<TXiProtectionCours> protectionsCours{
      Nouveau<TXiProtectionCours>(groupes.get(), copies.get(), cours.get())};
  // Needs modeles, so it has to stay below it; placed higher, it would read a pointer from a
  // member not yet constructed.
  TPossede<TXiProtectionModeleCours> protectionsModeles{
      Nouveau<TXiProtectionModeleCours>(groupes.get(), copies.get(), modeles.get())};
  TPossede<TXiRelationDemandeReservationDestinataire> destinataires{
      Nouveau<TXiRelationDemandeReservationDestinataire>(groupes.get(), copies.get(), demandes.get())};
  // Hangs on historiques rather than directly on demandes, so a resource reaches its request
  // through a history record.
  TPossede<TXiRelationDemandeReservationHistoriqueCoursRessource> ressourcesHistoriques{
      Nouveau<TXiRelationDemandeReservationHistoriqueCoursRessource>(historiques.get(), ressources.get())};
  TPossede<TXiRelationDemandeReservationRelationCours> reponses{
      Nouveau<TXiRelationDemandeReservationRelationCours>(demandes.get(), relations.get())};
  TPossede<TXiRelationDemandeReservationSalleInitiale> sallesInitiales{
      Nouveau<TXiRelationDemandeReservationSalleInitiale>(demandes.get(), ressources.get())};
  TPossede<TXiRelationDemandeReservationSousFamille> sousFamillesDemandes{
      Nouveau<TXiRelationDemandeReservationSousFamille>(demandes.get(), sousFamilles.get())};
  TPossede<TXiRelationModeleCoursFamille> modelesFamilles{
      Nouveau<TXiRelationModeleCoursFamille>(modeles.get(), sousFamilles.get())};
  TPossede<TXiURL> urls{Nouveau<TXiURL>()};
  // Joins contenus, from a base fixture, to urls, which therefore has to be declared just before
  // or higher.
  TPossede<TXiRelationURLProgrammeContenu> urlsContenus{
      Nouveau<TXiRelationURLProgrammeContenu>(contenus.get(), urls.get())};
  TPossede<TXiOral> oraux{Nouveau<TXiOral>(cours.get(), lettresTypes.get())};
  // Queries, in the order of the root.
  TPossede<TRequetesAdministreUtilisateur> requetesAdministreUtilisateur{
      Nouveau<TRequetesAdministreUtilisateur>(copies.get(), groupes.get())};
  // The arguments are positional and mix base tables with demandes' recipients and modeles from
  // this struct, so this query has to follow both.
  TPossede<TRequetesAdministre> requetesAdministre{Nouveau<TRequetesAdministre>(
      matieres.get(), ressources.get(), eleves.get(), cours.get(), demandes.get(), destinataires.get(), copies.get(),
      calendriers.get(), cursus.get(), familles.get(), modeles.get(), modules.get())};
  TPossede<TRequetesCalendrier> requetesCalendrier{Nouveau<TRequetesCalendrier>(calendriers.get(), periodes.get())};
  TPossede<TRequetesFamille> requetesFamille{Nouveau<TRequetesFamille>(sousFamilles.get(), relationsFamille.get())};
  TPossede<TRequetesModelesCours> requetesModeles{Nouveau<TRequetesModelesCours>(
      modeles.get(), groupes.get(), copies.get(), protectionsModeles.get(), &temps)};
  // Takes the course protections and oraux from this struct, and the other tables and queries from
  // the base fixtures.
  TPossede<TRequetesCoursProtectionDemande> requetesFusion{Nouveau<TRequetesCoursProtectionDemande>(
      cours.get(), protectionsCours.get(), parentes.get(), &temps, requetesCours.get(), disponibilites.get(),
      oraux.get())};
  // Builds on another query object, requetesAdministreUtilisateur, besides the request tables, so
  // that query has to be declared earlier.
  TPossede<TRequetesDemandeReservation> requetesDemandes{Nouveau<TRequetesDemandeReservation>(
      ressources.get(), demandes.get(), sallesInitiales.get(), destinataires.get(), historiques.get(),
      ressourcesHistoriques.get(), reponses.get(), copies.get(), cours.get(), relations.get(),
      sousFamillesDemandes.get(), &temps, requetesAdministreUtilisateur.get(), requetesTemps.get(),
      requetesCours.get())};
  TPossede<TRequetesLiensPartie> requetesLiens{Nouveau<TRequetesLiensPartie>(
      liens.get(), ressources.get(), &configuration, &temps, requetesRessources.get(), requetesEleves.get())};
  TPossede<TRequetesMatieres> requetesMatieres{Nouveau<TRequetesMatieres>(
      matieres.get(), ressourcesMatieres.get(), ressources.get(), cours.get(), annulations.get(), historiques.get(),
      matieresCursus.get(), requetesEleves.get(), requetesCours.get(), requetesAnnulations.get())};

  // Defined in the .cpp file. The genre map is filled there before Declarer hands it to the
  // tables, and the base constructor has already declared the absence tables by then.
  TTablesAdministres();
  ~TTablesAdministres();

  // The record is filled without InitialiserArticle, so fields not set here keep the defaults of
  // the type.
  uint32_t Groupe(const std::string& nom, uint32_t original = 0) {
    TypeCopieGroupeUtilisateur g;
    g.NoOriginal = original;
    g.Nom = nom;
    return groupes->Creer(g);
  }
  // Pass the number returned by Groupe as groupe to place the user copy in that group; the default
  // leaves NoCopieGroupe at 0.
  uint32_t Copie(const std::string& nom, uint32_t original = 0, uint32_t groupe = 0) {
    TypeCopieUtilisateur c;
    c.NoOriginal = original;
    c.Nom = nom;
    c.NoCopieGroupe = groupe;
    return copies->Creer(c);
  }
  // With the defaults, Demande(c, Semaines({3, 4})) asks for weeks 3 and 4 of course c on behalf
  // of the fixture's own user copy, in the waiting state.
  uint32_t Demande(uint32_t numeroCours, TypeDomaine semaines,
                   TypeDemandeurDemandeReservation genre = TypeDemandeurDemandeReservation::ddrUtilisateur,
                   uint32_t demandeur = 0, TypeEtatDemandeReservation etat = TypeEtatDemandeReservation::tdrDemandeAttente) {
    TypeDemandeReservation d;
    demandes->InitialiserArticle(d);
    d.NumeroCours = numeroCours;
    d.DomaineDemande = semaines;
    d.GenreDemandeur = genre;
    // 0 means "use copie", so a request with requester number 0 cannot be made through this
    // helper. When genre is changed, demandeur should be given too, since copie is substituted
    // whatever the genre.
    d.NumeroDemandeur = demandeur != 0 ? demandeur : copie;
    d.EtatDemande = etat;
    return demandes->Creer(d);
  }
  // genre and numero work as a pair: the genre tells which table the number belongs to, so a
  // number from Groupe needs the group genre and one from Copie the user genre.
  uint32_t Destinataire(uint32_t demande, TypeGenreAdministre genre, uint32_t numero) {
    TypeRelationDemandeReservationDestinataire r;
    r.NumeroDemandeReservation = demande;
    r.Destinataire = {genre, numero};
    return destinataires->Creer(r);
  }
  uint32_t Reponse(uint32_t demande, uint32_t relationCours) {
    // Filled by position: the request comes before the course relation. Both are uint32_t, so
    // swapping them would still compile.
    TypeRelationDemandeReservationRelationCours r{0, demande, relationCours};
    return reponses->Creer(r);
  }
  uint32_t Protection(uint32_t numeroCours, TypeGenreAdministre genre, uint32_t numero) {
    // The inner braces fill the genre and number pair of the protected party, after the course
    // number.
    TypeProtectionCours p{0, numeroCours, {genre, numero}};
    return protectionsCours->Creer(p);
  }
};

}  // namespace essai
