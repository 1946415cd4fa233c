/*
 * Builds a small set of tables for marks that stands alone, without the timetable fixture.
 * Subjects, resources and students are present because marks refer to them, but they get null for
 * the tables they would normally be linked to. The constructor sets the marking scale, has the
 * tables declare their references, then creates the connected user's copy. Helpers create one row
 * each and return its number, which the next helper takes: a subject for a service, then a service
 * and a genre for an assignment.
 */
#pragma once
// The tables of marks over the tables they refer to, as a base builds them,
// for the tests of calendars, services, modules, assignments and marks.
// Every table has declared its references.

#include <initializer_list>
#include <string>

#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"

namespace essai {

using namespace kc;

class TSessionNotation : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  // The same number as NoOriginal of the copy made in the constructor; the two must change
  // together.
  uint32_t GetNumeroUtilisateur() override { return 4; }
};

// As in the timetable fixture, members are initialised from top to bottom, so each table comes
// after those whose pointers it takes.
struct TTablesNotation {
  TParametresNotation notation;
  TPossede<TXiCopieUtilisateur> copies{
      Nouveau<TXiCopieUtilisateur>(NouvelleInterface<IGestionUtilisateurConnecte, TSessionNotation>())};
  TPossede<TXiMatiere> matieres{Nouveau<TXiMatiere>(nullptr)};
  // All sixteen links are null, from the parameter blocks to the statuses. Rows can be created by
  // genre and name, but tests here should not rely on what a resource refers to.
  TPossede<TXiRessource> ressources{Nouveau<TXiRessource>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr)};
  TPossede<TXiEleve> eleves{Nouveau<TXiEleve>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr)};
  TPossede<TXiCalendrierNotation> calendriers{Nouveau<TXiCalendrierNotation>(copies.get())};
  TPossede<TXiPeriodeNotation> periodes{Nouveau<TXiPeriodeNotation>(calendriers.get(), copies.get())};
  // Here genres is a table of marking genres, not the genre map that bears this name in the
  // timetable fixture. No genre map is attached to the tables of this fixture.
  TPossede<TXiGenreNotation> genres{Nouveau<TXiGenreNotation>()};
  TPossede<TXiServiceNotation> services{Nouveau<TXiServiceNotation>(&notation, matieres.get())};
  TPossede<TXiRelationServicesNotation> sousServices{Nouveau<TXiRelationServicesNotation>(services.get())};
  TPossede<TXiRelationServiceNotationGenreNotation> genresServices{
      Nouveau<TXiRelationServiceNotationGenreNotation>(genres.get(), services.get())};
  TPossede<TXiModuleNotation> modules{Nouveau<TXiModuleNotation>(&notation, ressources.get())};
  TPossede<TXiRelationServiceNotationModuleNotation> servicesModules{
      Nouveau<TXiRelationServiceNotationModuleNotation>(modules.get(), services.get())};
  TPossede<TXiDevoir> devoirs{Nouveau<TXiDevoir>(genres.get(), services.get())};
  TPossede<TXiNoteDEleve> notes{Nouveau<TXiNoteDEleve>(devoirs.get(), eleves.get())};
  TPossede<TXiRelationDevoirRessourcePeriodeNotation> devoirsPeriodes{
      Nouveau<TXiRelationDevoirRessourcePeriodeNotation>(calendriers.get(), devoirs.get(), periodes.get(),
                                                          ressources.get())};
  TPossede<TXiDecision> decisions{Nouveau<TXiDecision>()};
  TPossede<TXiRelationCoordinateurPromotion> coordinateurs{
      Nouveau<TXiRelationCoordinateurPromotion>(ressources.get())};
  // Number of the connected user's copy; 0 until the constructor creates it.
  uint32_t copie = 0;

  TTablesNotation();
  ~TTablesNotation();

  uint32_t Matiere(const std::string& libelle) {
    TypeMatiere m;
    matieres->InitialiserArticle(m);
    m.Libelle = libelle;
    return matieres->Creer(m);
  }
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    // The genre goes to the initialisation itself, so that the defaults written suit the kind of
    // resource.
    ressources->InitialiserRessource(r, genre);
    r.Nom = nom;
    return ressources->Creer(r);
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    eleves->InitialiserArticle(e);
    e.Nom = nom;
    return eleves->Creer(e);
  }
  uint32_t Calendrier(const std::string& libelle) {
    TypeCalendrierNotation c;
    calendriers->InitialiserArticle(c);
    c.Libelle = libelle;
    return calendriers->Creer(c);
  }
  // Dates are day numbers, with the time of day as the fraction. Leaving out fin stores the zero
  // date as the end. The calendar must be created first, since its number is stored in the row.
  uint32_t Periode(const std::string& libelle, uint32_t calendrier, double debut, double fin = 0) {
    TypePeriodeNotation p;
    periodes->InitialiserArticle(p);
    p.Libelle = libelle;
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(debut);
    p.DateFin = TDateTime(fin);
    return periodes->Creer(p);
  }
  uint32_t Genre(const std::string& libelle) {
    // No initialisation by the table here: apart from the label, the row keeps the defaults of its
    // own type.
    TypeGenreNotation g;
    g.Libelle = libelle;
    return genres->Creer(g);
  }
  uint32_t Service(uint32_t matiere) {
    TypeServiceNotation s;
    services->InitialiserArticle(s);
    s.NumeroMatiere = matiere;
    return services->Creer(s);
  }
  // Takes the numbers returned by Service and Genre. Without a publication argument the zero date
  // is stored.
  uint32_t Devoir(uint32_t service, uint32_t genre, double date, double publication = 0) {
    TypeDevoir d;
    devoirs->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    d.NumeroGenreNotation = genre;
    d.DateDevoir = TDateTime(date);
    d.DatePublication = TDateTime(publication);
    d.Coefficient = 0x0100;
    // 0x1400 is 5120, or 20 times the 0x0100 used for the coefficient; 20 is also the scale the
    // constructor gives to SetBaremeNotation.
    d.Bareme = 0x1400;
    return devoirs->Creer(d);
  }
};

}  // namespace essai
