/*
 * Adds the tables of journeys, ushers' rooms, guardians' links, quotas, costs and diplomas, then
 * the query objects that read them together with the inherited tables. The inherited part is fully
 * built and linked before the first member here is initialised, so its pointers can be passed on
 * directly. Small helpers create or change rows and return the number that the table gives.
 */
#pragma once
// The people and places around the timetable over the query fixture:
// journeys between sites, ushers' rooms, guardians' links, teachers'
// quotas, costs and diplomas, with the site, staff, photo, guardian,
// teacher and room-occupancy queries, as a base builds them.

#include <string>

#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/RequetesRessourcesCours.h"
#include "model/Responsables.h"
#include "model/TrajetsSites.h"
#include "tests/model/TablesRequetesEssai.h"

namespace essai {

using namespace kc;

// The tables stand before the query objects because the queries receive their pointers. Among the
// queries, requetesProfesseurs must precede requetesRessourcesCours, which takes it as an
// argument.
struct TTablesEntourage : TTablesRequetes {
  TPossede<TXiTrajetSite> trajets{Nouveau<TXiTrajetSite>(sites.get())};
  TPossede<TXiRelationLogisticienSalle> logisticiens{
      Nouveau<TXiRelationLogisticienSalle>(personnels.get(), ressources.get())};
  TPossede<TXiLienParente> liensParente{Nouveau<TXiLienParente>()};
  TPossede<TXiRelationEleveResponsable> elevesResponsables{
      Nouveau<TXiRelationEleveResponsable>(eleves.get(), liensParente.get(), responsables.get())};
  TPossede<TXiQuotitesProfesseur> quotites{
      Nouveau<TXiQuotitesProfesseur>(&configuration, &parametresStatuts, ressources.get(), statuts.get())};
  TPossede<TXiRelationCoutProfesseur> coutsProfesseurs{
      Nouveau<TXiRelationCoutProfesseur>(couts.get(), ressources.get())};
  TPossede<TXiRelationProfesseurDiplome> diplomes{Nouveau<TXiRelationProfesseurDiplome>(ressources.get())};

  TPossede<TRequetesSites> requetesSites{
      Nouveau<TRequetesSites>(cours.get(), relations.get(), ressources.get(), sites.get(), trajets.get(),
                              requetesCours.get(), requetesRessources.get(), requetesSalles.get(), &temps)};
  TPossede<TRequetesPersonnel> requetesPersonnel{
      Nouveau<TRequetesPersonnel>(personnels.get(), logins.get(), copies.get())};
  TPossede<TRequetesPhoto> requetesPhoto{Nouveau<TRequetesPhoto>(fichiers.get(), eleves.get(), ressources.get())};
  TPossede<TRequetesResponsable> requetesResponsable{Nouveau<TRequetesResponsable>(logins.get())};
  // The sixth argument is null: this fixture has no object to supply there, so a test cannot count
  // on results that depend on it.
  TPossede<TRequetesProfesseurs> requetesProfesseurs{Nouveau<TRequetesProfesseurs>(
      ressources.get(), cours.get(), matieres.get(), relations.get(), diplomes.get(), nullptr, coutsProfesseurs.get(),
      statuts.get(), logins.get(), quotites.get(), autorisations.get(), requetesRessources.get())};
  TPossede<TRequetesRessourcesCours> requetesRessourcesCours{Nouveau<TRequetesRessourcesCours>(
      ressources.get(), cours.get(), relations.get(), relationsRessources.get(), couts.get(), requetesCours.get(),
      requetesRessources.get(), requetesProfesseurs.get(), requetesClasses.get(), requetesSalles.get(), &temps)};

  // Attaches the inherited genre map to the seven tables added here and declares their references.
  // The inherited tables had this done by their own constructors, and query objects need neither
  // step.
  TTablesEntourage();
  ~TTablesEntourage();

  uint32_t Site(const std::string& nom) {
    // The table sets its defaults first and the name is written over them; the other order could
    // lose the name.
    TypeSite s;
    sites->InitialiserArticle(s);
    s.Nom = nom;
    return sites->Creer(s);
  }
  uint32_t Trajet(uint32_t a, uint32_t b, int32_t duree) {
    // Filled by position, so the arguments must follow the field order. One row is created, from a
    // to b, and none for the way back.
    TypeTrajetSite t{0, a, b, duree};
    return trajets->Creer(t);
  }
  // A room (or a room group of `nombreSalles` rooms) on a site.
  uint32_t Salle(const std::string& nom, uint32_t site, int32_t nombreSalles = 1) {
    TypeRessource r;
    // The genre is given at initialisation, so the defaults are those of a room; the site and the
    // number of rooms are then set over them.
    ressources->InitialiserRessource(r, G::Salle);
    r.Nom = nom;
    r.NumeroSite = site;
    r.NombreSalles = nombreSalles;
    return ressources->Creer(r);
  }
  template <class F>
  void ModifierRessource(uint32_t numero, F changer) {
    // Reads the whole row, lets the caller change it, then writes it back, so untouched fields
    // keep their values. The function passed must take the row by reference, or its changes are
    // lost in a copy.
    TypeRessource r;
    ressources->LireArticleExistant(numero, r);
    changer(r);
    ressources->Modifier(numero, r);
  }
  uint32_t Cout(double valeur) {
    TypeCoutHoraire c{0, valeur};
    return couts->Creer(c);
  }
};

}  // namespace essai
