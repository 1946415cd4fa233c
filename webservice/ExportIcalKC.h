#pragma once
// The iCalendar export of timetables: one calendar per resource of a list
// (teachers, promotions, TD, options, groupings, rooms, students or
// subjects), made of its courses (and, when the filter asks, its cancelled
// courses) over a set of weeks and of the public holidays, every text built
// from the course rendering options. In memory (one text per calendar,
// sorted, identical ones merged) or one ".ics" file per resource in a folder.
// Reads the root it is given; moves no cursor.

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/text/ExportIcal.h"
#include "model/Domaine.h"
#include "placement/ListeRessourceImp.h"

namespace kc {

class TBaseXiKC;
class TRenduCoursKC;
struct IProgression;

// What a timetable of a promotion, TD or option shows beyond its own
// courses, and whether cancelled courses become events.
enum TypeOptionFiltreCours : uint8_t {
  impAvecClassePourClasse, impAvecPartiePourClasse, impAvecOptionPourClasse, impAvecClassePourPartie,
  impAvecPartiePourPartie, impAvecClassePourOption, impAvecPartiePourOption, impAvecCoursAnnules
};
using TypeFiltreCours = EnumSet<TypeOptionFiltreCours, impAvecClassePourClasse, impAvecCoursAnnules>;

// The option bits of RessourcesParGrille that the filter asks for.
uint32_t OptionsGrilleDeFiltre(TypeFiltreCours AFiltre);

// The classes, TD and options the student belongs to on some day of the
// weeks, then the groupings that hold one of them, each with its printing
// genre, sorted without duplicates.
TypeListeRessourceImp RessourcesEmploiDuTempsEleve(TBaseXiKC* ABaseXi, uint32_t ANumeroEleve,
                                                   const TypeDomaine& ADomaine);
// The course's head count over the weeks as text, "-" when it cannot be given.
std::string StrEffectifCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine);
// The weighting's text (its fraction); empty for no weighting.
std::string LibellePonderation(uint32_t ANumeroPonderation);

class TExportIcalKC : public TExportIcal {
 public:
  // ARendu is the caller's, kept by reference for the summaries and the
  // descriptions; it outlives the export.
  TExportIcalKC(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine, const TRenduCoursKC& ARendu, std::string ARepertoire,
                bool AAvecDateCreation, bool AGestionFuseauHoraire, bool AEstEleve, bool AIgnorerCalendrierVide);
  ~TExportIcalKC() override;

  // One calendar per resource (a list whose first element is a subject:
  // every element a subject; students: each with the resources of his
  // timetable; otherwise the grids of the filter). ATabFlux receives the
  // texts sorted, identical ones once. False only when empty calendars are
  // refused and no course or cancellation event was written. An empty list
  // gives no calendar and true.
  bool GenererFluxICAL(std::span<const TypeRessourceImp> AListeAExporter, TypeFiltreCours AFiltreCours,
                       std::vector<std::string>& ATabFlux);
  // One file per calendar under the folder (created when missing), named
  // by NomFichierGenere, UTF-8 without byte-order mark, written
  // atomically; with empty calendars refused, a calendar without course
  // event is not written. False for an empty list, no grid, or a folder
  // that cannot be made. AProgression may be null.
  bool GenererICAL(std::span<const TypeRessourceImp> AListeAExporter, TypeFiltreCours AFiltreCours,
                   bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique, IProgression* AProgression = nullptr);
  // The file name of the resource's calendar.
  std::string NomFichierGenere(const TypeRessourceImp& ANumGenreRessourcePrincipale,
                               const std::string& ASeparateur) const;
  // The parameters the texts of promotions, TD and options are asked with.
  virtual uint32_t ParametresDiplomeTDOption() const { return 0x8400; }

  // Courses whose subject is not published are left out.
  bool FVerificationPublicationMatiere = true;

 protected:
  TDateTime Maintenant() const override;

 private:
  struct TypeSourceTexte;
  // The calendar of R and its list; answers whether it wrote a course or
  // cancellation event.
  bool GenererCalendrier(const TypeRessourceImp& R, const TypeListeRessourceImp& L, std::string& ACalendrier);
  void EcrireCoursDeRessource(uint32_t ARessourceX, const std::vector<uint32_t>& S);
  void EcrireCoursDeMatiere();
  void EcrireAnnulations(const TypeListeRessourceImp& L, const std::vector<uint32_t>& S);
  void EcrireFeries();
  void EcrireEvenementCours(uint32_t ACours, int32_t ASemaine, uint32_t ARessourceX);
  // The cancellation over its weeks of the query (the event's week first).
  void EcrireEvenementAnnulation(uint32_t AAnnulation, const TypeDomaine& ASemaines);
  bool DejaEcrit(bool AAnnulation, uint32_t ANumero, int32_t ASemaine);
  bool MatierePubliee(uint32_t AMatiere) const;
  bool EleveMembreLeJour(uint32_t AEleve, uint32_t ARessource, TDateTime AJour) const;
  std::string CleRessource(const TypeRessourceImp& ARessource) const;
  std::string LibelleRessourcePrincipale() const;
  std::string TexteHeure(int32_t APlaceDansJour, bool AFin) const;
  void Horaires(int32_t APlace, int32_t ADuree, TDateTime AJour, TypeEvenementICal& AEvenement) const;
  std::string TexteContenu(const TypeSourceTexte& ASource, const TRenduCoursKC& ARendu, bool AResume) const;
  void Textes(const TypeSourceTexte& ASource, TypeEvenementICal& AEvenement) const;
  std::vector<std::string> TextesSalles(const TypeSourceTexte& ASource) const;

  TBaseXiKC* FBaseXiKC;
  TypeDomaine FDomaine;
  const TRenduCoursKC& FRenduCours;
  const TRenduCoursKC& FRenduEvenement;
  bool FEstEleve;
  bool FIgnorerCalendrierVide;
  bool FAvecCoursAnnules = false;
  bool FNomFichierAvecUID = false;
  bool FNomFichierAvecCleUnique = true;
  TypeRessourceImp FNumGenreRessourcePrincipale;
  // The events written: (cancellation, course or cancellation number, week,
  // main resource); the kind keeps a cancellation apart from a course of
  // the same number.
  std::set<std::tuple<bool, uint32_t, int32_t, uint32_t>> FTableXiCours;
  bool FEvenementCoursEcrit = false;
  uint32_t FMatiereRessourcePrincipale = 0;  // the subject shown by the current event
};

}  // namespace kc
