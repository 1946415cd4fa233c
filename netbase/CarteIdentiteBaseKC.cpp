/*
 * Builds the XML identity card of a base in two steps: Remplir copies counts, settings, date and
 * name out of the data model and the network base into plain fields, then Ecrire sends those
 * fields to a formatter. TexteCarteIdentite chains both over a memory stream and returns the
 * resulting bytes. Filling has to come first, because Ecrire looks at the fields alone and would
 * otherwise put out their defaults.
 */
#include "netbase/CarteIdentiteBaseKC.h"

#include "core/stream/FluxTexte.h"
#include "core/stream/FormateurTexte.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/Horloge.h"
#include "model/LiensNotation.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresSite.h"
#include "model/Programmes.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

// A table the model does not hold counts as 0, so callers can pass the model's pointers without
// testing them.
template <class T>
uint32_t Nombre(T* table) {
  return table ? table->GetNbArticles() : 0;
}

}  // namespace

void TCarteIdentiteBaseKC::Remplir(const TBaseXi& base, TNetBase* netBase) {
  // A base of another class fails the cast and skips the whole block. The counts and flags then
  // keep what they held, 0 and false on a new card, so the method expects a fresh one.
  if (const auto* r = dynamic_cast<const TBaseXiKC*>(&base)) {
    NbMatieres = Nombre(r->XiMatiere());
    if (TXiRessource* res = r->XiRessource()) {
      auto genre = [&](TypeGenreRessource g) { return static_cast<uint32_t>(res->NombreRessourcesDeGenre(g)); };
      NbProfs = genre(TypeGenreRessource::Professeur);
      NbClasses = genre(TypeGenreRessource::Classe);
      NbTDs = genre(TypeGenreRessource::TD);
      NbOptions = genre(TypeGenreRessource::Option);
      NbGroupes = genre(TypeGenreRessource::Groupe);
      NbSalles = genre(TypeGenreRessource::Salle);
    }
    NbSites = Nombre(r->XiSite());
    // Both conditions matter: the settings object may be null, and one whose activation is Aucune
    // also gives false.
    AvecGestionSites = r->ParametresSite() && r->ParametresSite()->GetGenreActivation() != TypeGenreActivation::Aucune;
    NbEleves = Nombre(r->XiEleve());
    AvecGestionEleves = r->ParametresConfiguration() && r->ParametresConfiguration()->GetGestionParEleves();
    NbResponsables = Nombre(r->XiResponsable());
    // Adds two kinds of course and leaves out the others: 120 simple courses and 30 child courses
    // give 150.
    if (TXiCours* c = r->XiCours())
      NbCours = static_cast<uint32_t>(c->NombreCoursDeParente(TypeParenteCours::CoursSimple)) +
                static_cast<uint32_t>(c->NombreCoursDeParente(TypeParenteCours::CoursFils));
    NbModules = Nombre(r->XiModule());
    NbCursus = Nombre(r->XiCursus());
    AvecGestionCursus =
        r->ParametresConfiguration() && r->ParametresConfiguration()->GetModulesEtCursusActives();
    NbDemandes = Nombre(r->XiDemandeReservation());
    NbProgrammes = Nombre(r->XiProgramme());
    NbAbsencesEleves = Nombre(r->XiAbsenceEleve());
    NbDocJoint = Nombre(r->XiDocumentJoint());
    NbDevoirs = Nombre(r->XiDevoir());
    NbNotes = Nombre(r->XiNoteDEleve());
    NbAppreciations = Nombre(r->XiAppreciation());
  }
  DateConstruction = TDateTime();
  // The null test comes first, so the state is asked only of an existing network base. When this
  // is true the date and name below take fixed values, and the clock no longer changes the text.
  const bool neutre = !netBase || netBase->EstEnEtat(static_cast<TypeEtatNetBase>(13));
  DateEcriture = neutre ? TDateTime() : MaintenantModele();
  NomBaseOriginal = neutre ? std::string() : netBase->GetNom();
}

void TCarteIdentiteBaseKC::Ecrire(IFormatter* f) const {
  // Each value gets a section of its own, closed right after its writer returns, so an element
  // cannot stay open under the next one.
  auto element = [f](const char* nom, auto ecrire) {
    f->DebutEcritureSection(nom);
    ecrire();
    f->FinEcritureSection();
  };
  auto nombre = [&](const char* nom, uint32_t v) { element(nom, [&] { f->EcrireCardinal(v); }); };
  auto booleen = [&](const char* nom, bool v) { element(nom, [&] { f->EcrireBoolean(v); }); };
  f->DebutEcritureSection("CARTEIDENTITE");
  element("VERSION", [&] { f->EcrireString(Version); });
  nombre("NBMATIERES", NbMatieres);
  nombre("NBPROFS", NbProfs);
  nombre("NBCLASSES", NbClasses);
  nombre("NBTDS", NbTDs);
  nombre("NBOPTIONS", NbOptions);
  nombre("NBGROUPES", NbGroupes);
  nombre("NBSALLES", NbSalles);
  nombre("NBSITES", NbSites);
  booleen("AVECGESTIONSITES", AvecGestionSites);
  nombre("NBELEVES", NbEleves);
  booleen("AVECGESTIONELEVES", AvecGestionEleves);
  nombre("NBRESPONSABLES", NbResponsables);
  nombre("NBCOURS", NbCours);
  nombre("NBMODULES", NbModules);
  nombre("NBCURSUS", NbCursus);
  booleen("AVECGESTIONCURSUS", AvecGestionCursus);
  nombre("NBDEMANDES", NbDemandes);
  nombre("NBPROGRAMMES", NbProgrammes);
  nombre("NBABSENCESELEVES", NbAbsencesEleves);
  nombre("NBDOCJOINT", NbDocJoint);
  nombre("NBDEVOIRS", NbDevoirs);
  nombre("NBNOTES", NbNotes);
  nombre("NBAPPRECIATIONS", NbAppreciations);
  element("DATECONSTRUCTION", [&] { f->EcrireDateTime(DateConstruction); });
  element("DATEECRITURE", [&] { f->EcrireDateTime(DateEcriture); });
  element("NOMBASEORIGINAL", [&] { f->EcrireString(NomBaseOriginal); });
  f->FinEcritureSection();
}

std::string TexteCarteIdentite(const TBaseXi& base, TNetBase* netBase) {
  TCarteIdentiteBaseKC carte;
  carte.Remplir(base, netBase);
  TMemoryStream flux;
  {
    // The inner block destroys the formatter before the bytes are copied, so nothing it still does
    // to the stream on destruction can be missed.
    TPossede<TFormateurXml> f(Nouveau<TFormateurXml>(TFormateurXml::PreambuleXml(), false, &flux));
    carte.Ecrire(f.get());
  }
  return std::string(flux.Octets());
}

}  // namespace kc
