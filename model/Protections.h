#pragma once
// The users and user groups attached to a protected course, course model or
// resource, and the check that refuses to merge courses into one course
// family.

#include <cstdint>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/xi/Listes.h"
#include "model/BaseXi.h"
#include "model/DisponibilitesRessources.h"
#include "model/ModelesCours.h"
#include "model/Oraux.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesCours.h"

namespace kc {

// --- protected courses
struct TypeProtectionCours {
  uint32_t Ident = 0;
  uint32_t NumeroCours = 0;
  TypeAdministre Administre;
};
BOOST_DESCRIBE_STRUCT(TypeProtectionCours, (), (Ident, NumeroCours, Administre))

class TXiProtectionCours_Base : public TXiAvecAdministre<TypeProtectionCours> {
 public:
  TXiProtectionCours_Base(TXiCopieGroupeUtilisateur* groupes, TXiCopieUtilisateur* copies, TXiCours* cours);
  void DeclarerReferencements() override;

  std::vector<uint32_t> GetProtectionsDeCours(uint32_t cours);
  std::vector<uint32_t> GetProtectionsDeAdministre(const TypeAdministre& administre);
  std::vector<uint32_t> GetProtectionsDeCoursSelonGenre(uint32_t cours, TypeGenreAdministre genre);
  // The numbers of the course's protecting user copies (group copies),
  // ascending.
  std::vector<uint32_t> GetUtilisateursDeCours(uint32_t cours);
  std::vector<uint32_t> GetGroupesDeCours(uint32_t cours);

  TXiCopieGroupeUtilisateur* FGroupes;
  TXiCopieUtilisateur* FCopies;
  TXiCours* FCours;
  TIndexComparaison<TypeProtectionCours>* FIndexCoursAdministre;  // unique
  TIndexComparaison<TypeProtectionCours>* FIndexGenreNumero;
  TIndexComparaison<TypeProtectionCours>* FIndexCours;
  TIndexComparaison<TypeProtectionCours>* FIndexAdministre;
  TIndexComparaison<TypeProtectionCours>* FIndexCoursGenre;
};
class TXiProtectionCours : public TXiProtectionCours_Base {
 public:
  using TXiProtectionCours_Base::TXiProtectionCours_Base;
};

// --- protected course models
struct TypeProtectionModeleCours {
  uint32_t Ident = 0;
  uint32_t NumeroModeleCours = 0;
  TypeAdministre Administre;
};
BOOST_DESCRIBE_STRUCT(TypeProtectionModeleCours, (), (Ident, NumeroModeleCours, Administre))

class TXiProtectionModeleCours_Base : public TXiAvecAdministre<TypeProtectionModeleCours> {
 public:
  TXiProtectionModeleCours_Base(TXiCopieGroupeUtilisateur* groupes, TXiCopieUtilisateur* copies,
                                TXiModeleCours* modeles);
  void DeclarerReferencements() override;

  // Through the unique index; 0 when none.
  uint32_t GetProtection(uint32_t modele, const TypeAdministre& administre);
  std::vector<uint32_t> GetProtectionsDeModele(uint32_t modele);

  TXiCopieGroupeUtilisateur* FGroupes;
  TXiCopieUtilisateur* FCopies;
  TXiModeleCours* FModeles;
  TIndexComparaison<TypeProtectionModeleCours>* FIndexModeleAdministre;  // unique
  TIndexComparaison<TypeProtectionModeleCours>* FIndexGenreNumero;
  TIndexComparaison<TypeProtectionModeleCours>* FIndexModele;
  TIndexComparaison<TypeProtectionModeleCours>* FIndexAdministre;
};
class TXiProtectionModeleCours : public TXiProtectionModeleCours_Base {
 public:
  using TXiProtectionModeleCours_Base::TXiProtectionModeleCours_Base;
};

// --- protected resources
struct TypeProtectionRessource {
  uint32_t Ident = 0;
  TypeGenreRessource GenreRessource = TypeGenreRessource::Professeur;
  uint32_t NumeroRessource = 0;
  TypeAdministre Administre;
};
BOOST_DESCRIBE_STRUCT(TypeProtectionRessource, (), (Ident, GenreRessource, NumeroRessource, Administre))

class TXiProtectionRessource_Base : public TXiAvecAdministre<TypeProtectionRessource> {
 public:
  TXiProtectionRessource_Base(TXiCopieGroupeUtilisateur* groupes, TXiCopieUtilisateur* copies,
                              TXiRessource* ressources);
  void DeclarerReferencements() override;

  std::vector<uint32_t> GetProtectionsDeAdministre(const TypeAdministre& administre);

  TXiCopieGroupeUtilisateur* FGroupes;
  TXiCopieUtilisateur* FCopies;
  TXiRessource* FRessources;
  TIndexComparaison<TypeProtectionRessource>* FIndexGenreRessourceAdministre;  // unique
  TIndexComparaison<TypeProtectionRessource>* FIndexGenreNumero;
  TIndexComparaison<TypeProtectionRessource>* FIndexRessource;
  TIndexComparaison<TypeProtectionRessource>* FIndexGenreRessource;
  TIndexComparaison<TypeProtectionRessource>* FIndexAdministre;
};
class TXiProtectionRessource : public TXiProtectionRessource_Base {
 public:
  using TXiProtectionRessource_Base::TXiProtectionRessource_Base;
};

// --- the merge check
// The problems of a merge: bit n for value n (raw value 1 << n).
enum class TypeProblemeFusionCours : uint8_t {
  pfc_Aucun,                       // set alone when nothing else is
  pfc_AucunCoursSimple,            // no simple course among the courses
  pfc_FamillesDifferentes,         // the courses not simple belong to different families
  pfc_MobiliteFractionnement,      // CoursMobile or Fractionnement differs from the first course
  pfc_SemainesSeChevauchent,       // the weeks of two courses overlap
  pfc_SemainesPotentiellesInsuffisantes,  // the mobile courses' wanted weeks do not fit
  pfc_Regroupement,                // NumeroRegroupement differs
  pfc_Proprietaire,                // Proprietaire differs
  pfc_Protection,                  // Protection, or the protecting users or groups, differ
  pfc_StatusExportation,           // StatusExportationCarnelis differs
  pfc_VoeuxIndispo,                // the wishes and unavailabilities differ
  pfc_Oraux,                       // a course has oral examinations
  pfc_CoursInvalides               // fewer than two courses, or one missing or held only locally
};
BOOST_DESCRIBE_ENUM(TypeProblemeFusionCours, pfc_Aucun, pfc_AucunCoursSimple, pfc_FamillesDifferentes,
                    pfc_MobiliteFractionnement, pfc_SemainesSeChevauchent, pfc_SemainesPotentiellesInsuffisantes,
                    pfc_Regroupement, pfc_Proprietaire, pfc_Protection, pfc_StatusExportation, pfc_VoeuxIndispo,
                    pfc_Oraux, pfc_CoursInvalides)
using TypeProblemesFusionCours = EnumSet<TypeProblemeFusionCours, 0, 15>;
// The 16-bit value of the set.
inline uint16_t ValeurProblemesFusionCours(const TypeProblemesFusionCours& p) {
  return static_cast<uint16_t>(p.Octets()[0] | (p.Octets()[1] << 8));
}

class TRequetesCoursProtectionDemande : public TRequetesXi {
 public:
  TRequetesCoursProtectionDemande(TXiCours* cours, TXiProtectionCours* protections,
                                  TXiRelationParenteCours* parentes, TParametresTemps* temps,
                                  TRequetesCours* requetesCours, TXiDisponibiliteCours* disponibilites,
                                  TXiOral* oraux)
      : FCours(cours),
        FProtections(protections),
        FParentes(parentes),
        FTemps(temps),
        FRequetesCours(requetesCours),
        FDisponibilites(disponibilites),
        FOraux(oraux) {}

  // Whether the courses can be merged into one course family: parents are
  // replaced by their children (the set becomes the courses looked at),
  // each compared with the first. Answers the family they share (0 when
  // none).
  uint32_t VerifierFusionCours(TypeEnsembleCardinal& cours, TypeProblemesFusionCours& problemes);

  TXiCours* FCours;
  TXiProtectionCours* FProtections;
  TXiRelationParenteCours* FParentes;
  TParametresTemps* FTemps;
  TRequetesCours* FRequetesCours;
  TXiDisponibiliteCours* FDisponibilites;
  TXiOral* FOraux;

 private:
  std::unique_ptr<TVoeuxEtIndispoCours> GrilleVoeux(uint32_t cours);
};

// The references of the course-model services; no operation of its own.
class TRequetesModelesCours : public TRequetesXi {
 public:
  TRequetesModelesCours(TXiModeleCours* modeles, TXiCopieGroupeUtilisateur* groupes, TXiCopieUtilisateur* copies,
                        TXiProtectionModeleCours* protections, TParametresTemps* temps)
      : FModeles(modeles), FGroupes(groupes), FCopies(copies), FProtections(protections), FTemps(temps) {}
  TXiModeleCours* FModeles;
  TXiCopieGroupeUtilisateur* FGroupes;
  TXiCopieUtilisateur* FCopies;
  TXiProtectionModeleCours* FProtections;
  TParametresTemps* FTemps;
};

}  // namespace kc
