#pragma once
// The record of a course's diagnoses over all the places of a grid, for the
// course and for each of its resources: per place, the weeks of each cause and
// three aggregates (tolerated, bank holiday, blocking). The course service
// keeps it to explain, place by place, why a course cannot be placed.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "model/Domaine.h"
#include "placement/Diagnostics.h"

namespace kc {

class TBaseXiKC;

// The diagnoses of one course, or of one of its resources, over N places.
class TDiagnostic {
 public:
  // Per place: the three aggregates, then one domain per cause 0 to 25.
  static constexpr int kDomaineTolere = 0;
  static constexpr int kDomaineFerie = 1;
  static constexpr int kDomaineBloquant = 2;
  static constexpr int kPremiereCause = 3;
  using TypeDiagnosticsPlace = std::array<TypeDomaine, kPremiereCause + kNombreSymptomes>;

  explicit TDiagnostic(int32_t ANombrePlaces);

  // Every domain of every place empty.
  void Initialiser();
  // Records the weeks of the cause at the place: nothing for DAucune; only the
  // cause's own domain for the wishes; otherwise also the cause's aggregate.
  // A place outside 0 .. Nombre - 1 is ignored.
  void Ajouter(int32_t APlace, const TypeDomaine& ADomaine, TypeDiagnostic ACauseDiagno);
  // The aggregates and a cause's own weeks at a place (empty outside).
  TypeDomaine DomaineTolere(int32_t APlace) const;
  TypeDomaine DomaineFerie(int32_t APlace) const;
  TypeDomaine DomaineBloquant(int32_t APlace) const;
  TypeDomaine DomaineCause(int32_t APlace, TypeDiagnostic ACause) const;
  // The causes whose weeks at the place meet ADomaineDiagno.
  TypeDiagnostics DiagnosticsParDomaine(int32_t APlace, const TypeDomaine& ADomaineDiagno) const;

  int32_t Nombre() const { return FNombre; }

 private:
  const TypeDiagnosticsPlace* Place(int32_t APlace) const;

  int32_t FNombre;
  std::vector<TypeDiagnosticsPlace> FTable;
};

// One record of the per-resource table; the record owns its diagnosis.
struct TypeElementTableDiagno {
  uint32_t NumeroRessource = 0;
  uint32_t NumeroRelationCours = 0;
  std::unique_ptr<TDiagnostic> ODiagnostic;
};

// The per-resource records, sorted by (resource, course relation) as unsigned
// numbers, resource first.
using TXiElementTableDiagno = std::map<std::pair<uint32_t, uint32_t>, TypeElementTableDiagno>;

enum class TypeGenreDiagnostic : uint8_t { DiagnoPourCours, DiagnoPourRessource };

enum class TypeGenreDomaine : uint8_t { DToutDomaine, DHorsDomaineCours, DDomaineCours, DDomainePotentiel };

// The diagnoses of one course over the places of a grid, for the course, for
// each (resource, course relation), and their cumulations.
class TDiagnostics {
 public:
  TDiagnostics(TBaseXiKC* ABaseXi, uint32_t ANombrePlaces);
  TDiagnostics(const TDiagnostics&) = delete;
  TDiagnostics& operator=(const TDiagnostics&) = delete;

  // Stores whether the diagnosed course is a parent course, empties the four
  // diagnoses and drops every per-resource record.
  void Initialiser(bool ACoursContraintEstUnPere);
  // Records the weeks of a cause at a place, for the course or for a resource
  // of it (see the unit's body). Empty weeks, and a resource absent from the
  // base, are ignored.
  void Ajouter(int32_t APlace, const TypeDomaine& ADomaine, TypeDiagnostic ACauseDiagno,
               TypeGenreDiagnostic AGenreDiagno, uint32_t ANumeroRessource, uint32_t ANumeroRelationCours);
  // The bank-holiday / blocking weeks of the course and of its resources at
  // the place, filtered.
  TypeDomaine DomaineFerieCours(int32_t APlace, TypeGenreDomaine AGenreDomaine) const;
  TypeDomaine DomaineBloquantCours(int32_t APlace, TypeGenreDomaine AGenreDomaine) const;
  // ADomaine as is, outside the course's weeks, inside them, or inside the
  // potential weeks.
  TypeDomaine FiltreDomaine(const TypeDomaine& ADomaine, TypeGenreDomaine AGenreDomaine) const;
  // The causes of the cumulation of everything whose weeks at the place meet ADomaineDiagno.
  TypeDiagnostics DiagnosticsCumulSurDomainePlaceParDomaine(int32_t APlace, const TypeDomaine& ADomaineDiagno) const;
  // The diagnosis of (resource, course relation). Resource 0: the current
  // record of the base's resource table; relation forced to 0 for a parent
  // course, else relation 0: the current record of the course-relation table.
  // Null when there is none, unless ACreer, which inserts a new one (never
  // for resource 0 without a current record).
  TDiagnostic* DiagnosticRessource(uint32_t ANumeroRessource, uint32_t ANumeroRelationCours, bool ACreer);
  // The records of one resource, in ascending relation numbers.
  std::vector<const TypeElementTableDiagno*> DiagnosticsDeRessource(uint32_t ANumeroRessource) const;

  const TDiagnostic& DiagnosticCours() const { return *FDiagnosticCours.ODiagnostic; }
  const TDiagnostic& CumulDiagnosticsRessources() const { return *FCumulDiagnosticsRessources.ODiagnostic; }
  const TDiagnostic& CumulDiagnosticsRessourcesSansSalle() const {
    return *FCumulDiagnosticsRessourcesSansSalle.ODiagnostic;
  }
  const TDiagnostic& CumulTousDiagnoSurDomaineCours() const { return *FCumulTousDiagnoSurDomaineCours.ODiagnostic; }
  const TXiElementTableDiagno& TableDiagnosticsRessources() const { return FTableDiagnosticsRessources; }
  uint32_t NombrePlaces() const { return FNombrePlaces; }
  bool CoursContraintEstUnPere() const { return FCoursContraintEstUnPere; }
  // The caller sets the course's weeks and potential weeks before asking for
  // filtered domains.
  const TypeDomaine& DomaineCours() const { return FDomaineCours; }
  void SetDomaineCours(const TypeDomaine& ADomaine) { FDomaineCours = ADomaine; }
  const TypeDomaine& DomainePotentiel() const { return FDomainePotentiel; }
  void SetDomainePotentiel(const TypeDomaine& ADomaine) { FDomainePotentiel = ADomaine; }

 private:
  TBaseXiKC* FBaseXi;
  uint32_t FNombrePlaces;
  bool FCoursContraintEstUnPere = false;
  TypeElementTableDiagno FDiagnosticCours;
  TypeElementTableDiagno FCumulDiagnosticsRessources;
  TypeElementTableDiagno FCumulDiagnosticsRessourcesSansSalle;
  TypeElementTableDiagno FCumulTousDiagnoSurDomaineCours;
  TXiElementTableDiagno FTableDiagnosticsRessources;
  TypeDomaine FDomaineCours;
  TypeDomaine FDomainePotentiel;
};

}  // namespace kc
