/*
 * Builds a complete set of linked timetable tables in memory, each owned by one fixture object.
 * Parameter blocks come first, then the reference tables, then resources, courses and students,
 * whose constructors take pointers to the earlier members. The constructor body then fills the
 * time grid and the genre map, attaches that map to the tables and has them declare their
 * references. Two small types replace the connected session and the template tables.
 */
#pragma once
// The timetable's tables over their reference tables and parameter blocks,
// as a base builds them (the genre map of modifiers included), for the tests
// of resources, courses and students.

#include <string>

#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresNotation.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "model/Ressources.h"

namespace essai {

using namespace kc;

class TSessionEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 12; }
};

// A stand-in for a report-card or transcript template table.
struct TypeMaquetteEssai {
  // The order of the fields matters: Creer fills them by position, and the description below names
  // them for Boost.Describe.
  uint32_t Ident = 0;
  std::string Nom;
  bool EstParDefaut = false;
};
BOOST_DESCRIBE_STRUCT(TypeMaquetteEssai, (), (Ident, Nom, EstParDefaut))

class TXiMaquetteEssai : public TXiClientServeur<TypeMaquetteEssai>, public ITableMaquettes {
 public:
  // The index is declared on the field by its name as a string, so renaming EstParDefaut means
  // changing this text too.
  TXiMaquetteEssai() { FIndexParDefaut = DeclarerIndex(false, {"EstParDefaut"}); }
  TXiClientServeur_& TableMaquettes() override { return *this; }
  uint32_t GetMaquetteParDefaut() override {
    // The search key is a blank row with only the indexed field set; Ident and Nom play no part in
    // the index.
    TypeMaquetteEssai cle;
    cle.EstParDefaut = true;
    return FIndexParDefaut->ChercherNumero(cle);
  }
  // This overload hides the inherited Creer, hence the qualified call. Nothing here clears the
  // flag on an earlier default template.
  uint32_t Creer(const std::string& nom, bool parDefaut) {
    TypeMaquetteEssai m{0, nom, parDefaut};
    return TXiClientServeur::Creer(m);
  }
  TIndexComparaison<TypeMaquetteEssai>* FIndexParDefaut;
};

// Declaration order is construction order: a member may only be passed to those declared below it,
// and destruction runs the other way, so a table goes before the tables it was given. Moving a
// member above one of its arguments would hand over a pointer not yet initialised.
struct TTablesEmploiDuTemps {
  TParametresConfiguration configuration;
  TParametresNotation notation;
  TParametresStatutProfesseur parametresStatuts;
  // Passed by address to the courses table while still blank; the constructor body fills in the
  // grid afterwards.
  TParametresTemps temps;
  TPossede<TXiCopieUtilisateur> copies{
      Nouveau<TXiCopieUtilisateur>(NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>())};
  TPossede<TXiAutorisationProfesseur> autorisations{Nouveau<TXiAutorisationProfesseur>()};
  TPossede<TXiCalendrier> calendriers{Nouveau<TXiCalendrier>(copies.get())};
  TPossede<TXiCivilite> civilites{Nouveau<TXiCivilite>()};
  TPossede<TXiCoutHoraire> couts{Nouveau<TXiCoutHoraire>()};
  TPossede<TXiFichierExterne> fichiers{Nouveau<TXiFichierExterne>()};
  TPossede<TXiPays> pays{Nouveau<TXiPays>()};
  TPossede<TXiLieu> lieux{Nouveau<TXiLieu>(pays.get())};
  TPossede<TXiProvince> provinces{Nouveau<TXiProvince>()};
  TPossede<TXiSite> sites{Nouveau<TXiSite>()};
  TPossede<TXiStatutProfesseur> statuts{Nouveau<TXiStatutProfesseur>()};
  // The templates for bulletins and releves share one type, so the compiler would not notice the
  // two being swapped in the resources constructor.
  TPossede<TXiMaquetteEssai> bulletins{Nouveau<TXiMaquetteEssai>()};
  TPossede<TXiMaquetteEssai> releves{Nouveau<TXiMaquetteEssai>()};
  TPossede<TXiMatiere> matieres{Nouveau<TXiMatiere>(copies.get())};
  TPossede<TXiPonderation> ponderations{Nouveau<TXiPonderation>()};
  TPossede<TXiRegroupementCours> regroupements{Nouveau<TXiRegroupementCours>()};
  TPossede<TXiTypologieCours> typologies{Nouveau<TXiTypologieCours>()};
  TPossede<TXiRessource> ressources{Nouveau<TXiRessource>(
      &configuration, &notation, &parametresStatuts, autorisations.get(), calendriers.get(), civilites.get(),
      copies.get(), couts.get(), fichiers.get(), lieux.get(), bulletins.get(), releves.get(), pays.get(),
      provinces.get(), sites.get(), statuts.get())};
  TPossede<TXiCours> cours{Nouveau<TXiCours>(&temps, copies.get(), matieres.get(), ponderations.get(),
                                             regroupements.get(), ressources.get(), sites.get(), typologies.get())};
  TPossede<TXiAssurance> assurances{Nouveau<TXiAssurance>()};
  TPossede<TXiModaliteAdmission> modalites{Nouveau<TXiModaliteAdmission>()};
  TPossede<TXiMotifCotisation> motifs{Nouveau<TXiMotifCotisation>()};
  TPossede<TXiMutuelle> mutuelles{Nouveau<TXiMutuelle>()};
  TPossede<TXiEleve> eleves{Nouveau<TXiEleve>(&configuration, assurances.get(), civilites.get(), copies.get(),
                                              fichiers.get(), lieux.get(), modalites.get(), motifs.get(),
                                              mutuelles.get(), pays.get(), provinces.get())};
  // Empty until the constructor body defines its entries. Derived fixtures add theirs to this same
  // map and attach it to their own tables.
  TAssocParGenreValeurEtTable genres;
  uint32_t copie = 0;  // the connected user's copy

  TTablesEmploiDuTemps();
  ~TTablesEmploiDuTemps();
};

}  // namespace essai
