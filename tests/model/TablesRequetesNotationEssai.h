/*
 * Puts the mark tables on top of the full query fixture, so that averages, periods and memberships
 * can be tested together. Calendars and periods of marking are inherited, and the tables added
 * here point to them. The constructor sets the marking scale, has the new tables declare their
 * references and creates one genre of mark. Helpers then build the chain from calendar and period
 * to service, assignment and their links, passing on the numbers returned. The mark and curriculum
 * queries are built last, over those tables.
 */
#pragma once
// The tables of marks, their links and the appreciations over the query
// fixture (resources, partitions, memberships, the student and resource
// queries), with the mark and curriculum queries; references declared.

#include <initializer_list>
#include <string>

#include "model/CalculMoyenne.h"
#include "model/LiensNotation.h"
#include "model/RequetesCursus.h"
#include "model/RequetesNotation.h"
#include "tests/model/TablesRequetesEssai.h"

namespace essai {

using namespace kc;

// Many initialisers below use members of this same struct, so the order of declaration must be
// kept: each table follows those it takes, and the queries follow the tables.
struct TTablesRequetesNotation : TTablesRequetes {
  // Short names for two inherited tables, which the base still owns. They stand first because
  // initialisers further down read them; moved lower, they would be read before being set.
  TXiCalendrierNotation* calendriersN = calendriersNotation.get();
  TXiPeriodeNotation* periodesN = periodesNotation.get();
  // Named apart from genres, which in this hierarchy is the inherited genre map. modulesNotation
  // is likewise distinct from the inherited modules.
  TPossede<TXiGenreNotation> genresNotation{Nouveau<TXiGenreNotation>()};
  TPossede<TXiServiceNotation> services{Nouveau<TXiServiceNotation>(&notation, matieres.get())};
  TPossede<TXiRelationServicesNotation> sousServices{Nouveau<TXiRelationServicesNotation>(services.get())};
  TPossede<TXiRelationServiceNotationGenreNotation> genresServices{
      Nouveau<TXiRelationServiceNotationGenreNotation>(genresNotation.get(), services.get())};
  TPossede<TXiModuleNotation> modulesNotation{Nouveau<TXiModuleNotation>(&notation, ressources.get())};
  TPossede<TXiRelationServiceNotationModuleNotation> servicesModules{
      Nouveau<TXiRelationServiceNotationModuleNotation>(modulesNotation.get(), services.get())};
  TPossede<TXiDevoir> devoirs{Nouveau<TXiDevoir>(genresNotation.get(), services.get())};
  TPossede<TXiNoteDEleve> notes{Nouveau<TXiNoteDEleve>(devoirs.get(), eleves.get())};
  TPossede<TXiRelationDevoirRessourcePeriodeNotation> devoirsPeriodes{
      Nouveau<TXiRelationDevoirRessourcePeriodeNotation>(calendriersN, devoirs.get(), periodesN, ressources.get())};
  TPossede<TXiDecision> decisions{Nouveau<TXiDecision>()};
  TPossede<TXiRelationCoordinateurPromotion> coordinateurs{
      Nouveau<TXiRelationCoordinateurPromotion>(ressources.get())};
  TPossede<TXiRelationRessourcePeriodeNotation> ressourcesPeriodes{
      Nouveau<TXiRelationRessourcePeriodeNotation>(calendriersN, periodesN, ressources.get())};
  TPossede<TXiRelationRessourceServiceNotation> ressourcesServices{
      Nouveau<TXiRelationRessourceServiceNotation>(ressources.get(), services.get())};
  TPossede<TXiRelationPeriodeNotationServiceNotation> periodesServices{
      Nouveau<TXiRelationPeriodeNotationServiceNotation>(calendriersN, periodesN, services.get())};
  TPossede<TXiRelationPeriodeNotationModuleNotation> periodesModules{
      Nouveau<TXiRelationPeriodeNotationModuleNotation>(calendriersN, modulesNotation.get(), periodesN)};
  TPossede<TXiRelationEleveRessourcePeriodeNotation> elevesPeriodes{
      Nouveau<TXiRelationEleveRessourcePeriodeNotation>(decisions.get(), eleves.get(), periodesN, ressources.get())};
  // Takes the table linking periods to services, not the services table itself; the appreciations
  // do the same. Both must stay below periodesServices.
  TPossede<TXiRelationEleveServiceNotation> elevesServices{
      Nouveau<TXiRelationEleveServiceNotation>(eleves.get(), periodesServices.get())};
  TPossede<TXiAppreciation> appreciations{Nouveau<TXiAppreciation>(eleves.get(), periodesServices.get())};
  // Holds the address of the inherited marking parameters, whose scale is only set later, in the
  // constructor body.
  TPossede<TRequetesCalculMoyenne> calculMoyenne{Nouveau<TRequetesCalculMoyenne>(&notation)};
  // The absence queries and the report-card templates are kept only: none here.
  TPossede<TRequetesNotation> requetesNotation{Nouveau<TRequetesNotation>(
      calculMoyenne.get(), requetesEleves.get(), requetesRessources.get(), requetesClasses.get(), nullptr, &temps,
      &notation, devoirs.get(), notes.get(), periodesN, calendriersN, services.get(), sousServices.get(),
      modulesNotation.get(), nullptr, periodesModules.get(), periodesServices.get(), ressourcesPeriodes.get(),
      elevesPeriodes.get(), ressourcesServices.get(), genresServices.get(), servicesModules.get(),
      elevesServices.get(), devoirsPeriodes.get(), coordinateurs.get(), ressources.get())};
  // Built entirely from inherited tables; modules here is the inherited one, not modulesNotation.
  TPossede<TRequetesCursus> requetesCursus{
      Nouveau<TRequetesCursus>(cursus.get(), modules.get(), cursusModules.get(), matieresCursus.get(), apports.get(),
                               personnalisations.get(), ressourcesCursus.get(), libelles.get())};
  // Genre given to each assignment made by Devoir; 0 until the constructor creates it.
  uint32_t ecrit = 0;

  // Sets the scale to 20 and declares the references of the eighteen tables added here. Unlike the
  // other derived fixtures it attaches no genre map to them. The two inherited tables behind
  // calendriersN and periodesN are not in its list.
  TTablesRequetesNotation();
  ~TTablesRequetesNotation();

  uint32_t CalendrierNotation(const std::string& libelle) {
    TypeCalendrierNotation c;
    calendriersN->InitialiserArticle(c);
    c.Libelle = libelle;
    return calendriersN->Creer(c);
  }
  // The calendar's number comes from CalendrierNotation. Both dates are required, as day numbers.
  uint32_t PeriodeNotation(const std::string& libelle, uint32_t calendrier, double debut, double fin) {
    TypePeriodeNotation p;
    periodesN->InitialiserArticle(p);
    p.Libelle = libelle;
    p.NumeroCalendrierNotation = calendrier;
    p.DateDebut = TDateTime(debut);
    p.DateFin = TDateTime(fin);
    return periodesN->Creer(p);
  }
  uint32_t ServiceNotation() {
    // Services made here all share the fixture's one subject, so tests must tell them apart by
    // number.
    TypeServiceNotation s;
    services->InitialiserArticle(s);
    s.NumeroMatiere = matiere;
    return services->Creer(s);
  }
  uint32_t SousService(uint32_t pere, uint32_t fils) {
    // Both services must be created first. The row links the two and changes neither of them.
    TypeRelationServicesNotation r;
    r.NumeroPere = pere;
    r.NumeroFils = fils;
    return sousServices->Creer(r);
  }
  uint32_t ModuleNotation(uint32_t ressource, const std::string& libelle, uint32_t ordre) {
    TypeModuleNotation m;
    modulesNotation->InitialiserArticle(m);
    m.NumeroRessource = ressource;
    m.Libelle = libelle;
    m.Ordre = ordre;
    return modulesNotation->Creer(m);
  }
  uint32_t DansModule(uint32_t service, uint32_t module, uint32_t pere, uint32_t ordre) {
    // Four numbers of the same type are taken in a row: service, module, parent service, rank. A
    // wrong order compiles without a warning, so check it at the call.
    TypeRelationServiceNotationModuleNotation r;
    r.NumeroServiceNotation = service;
    r.NumeroModuleNotation = module;
    r.NumeroServicePere = pere;
    r.Ordre = ordre;
    return servicesModules->Creer(r);
  }
  uint32_t Devoir(uint32_t service, double date) {
    TypeDevoir d;
    devoirs->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    // The genre is fixed to the one the constructor made, so a test needs only a service and a
    // date.
    d.NumeroGenreNotation = ecrit;
    d.DateDevoir = TDateTime(date);
    d.Coefficient = 0x0100;
    d.Bareme = 0x1400;
    return devoirs->Creer(d);
  }
  uint32_t DevoirPeriode(uint32_t devoir, uint32_t ressource, uint32_t periode) {
    // Ties an assignment to one resource and one period; an assignment counted in two periods
    // needs two calls.
    TypeRelationDevoirRessourcePeriodeNotation r;
    r.NumeroDevoir = devoir;
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    return devoirsPeriodes->Creer(r);
  }
  uint32_t RessourcePeriode(uint32_t ressource, uint32_t periode, bool cloture = false, double debut = 0,
                            double fin = 0) {
    TypeRelationRessourcePeriodeNotation r;
    ressourcesPeriodes->InitialiserArticle(r);
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    // The calendar is looked up from the period, so the row cannot pair a period with another
    // calendar. The period must therefore be created before this call.
    r.NumeroCalendrierNotation = periodesN->GetNumeroCalendrierNotation(periode);
    r.EstCloture = cloture;
    // Without arguments both dates are the zero date.
    r.DateDebut = TDateTime(debut);
    r.DateFin = TDateTime(fin);
    return ressourcesPeriodes->Creer(r);
  }
  uint32_t RessourceService(uint32_t ressource, uint32_t service) {
    TypeRelationRessourceServiceNotation r;
    r.NumeroRessource = ressource;
    r.NumeroServiceNotation = service;
    return ressourcesServices->Creer(r);
  }
  uint32_t PeriodeService(uint32_t periode, uint32_t service, bool active, uint32_t calendrier = 0) {
    TypeRelationPeriodeNotationServiceNotation r;
    periodesServices->InitialiserArticle(r);
    r.NumeroPeriodeNotation = periode;
    r.NumeroServiceNotation = service;
    // Unlike in RessourcePeriode, the calendar is not derived from the period: it is stored as
    // passed, and 0 if left out. A test that needs the calendar on this row must give it.
    r.NumeroCalendrierNotation = calendrier;
    r.PeriodeActive = active;
    return periodesServices->Creer(r);
  }
};

}  // namespace essai
