#pragma once
// The events of the user's parameters: the path "ParametreUtilisateur" /
// operation / parameter name, on the base's publisher. The argument of such
// an event is the parameter's new value: a TypeDomaine* for
// "DomaineAffichage", a bool* for the Boolean parameters (null: unknown).

#include <string>
#include <vector>

#include "core/rpc/Publisher.h"

namespace kc {

enum class TypeEvemementParametreUtilisateur : int {
  DomaineAffichage,
  PlacementSurJourFerie,
  AutorisationModifCoursVerrouilles,
  OccupationCompterJoursFeries,
  OccupationCompterCoursNonPlaces,
  OccupationCompterCoursNonPlacables,
  FiltrageDonnees,
  ChangementLangue,
  SauvegardeClientModeExclusif,
  GenreLibelleGrille,
  HoraireVisibleEcranZuz,
  HoraireVisibleEcranPlanning,
  SequenceVisibleEcranZuz,
  SequenceVisibleEcranPlanning,
  CoursAAfficherRessourceLiee,
};
inline constexpr int kNombreEvenementsParametreUtilisateur = 15;

class TEvenementUtilitaire {
 public:
  // The parameter's name ("DomaineAffichage" ...).
  static const std::string& NomParametreUtilisateur(TypeEvemementParametreUtilisateur parametre);
  // ["ParametreUtilisateur", operation name, parameter name].
  static std::vector<std::string> EvenementParametreUtilisateur(const std::string& nomParametre,
                                                                TypeOperation operation);
  static std::vector<std::string> EvenementParametreUtilisateur(TypeEvemementParametreUtilisateur parametre,
                                                                TypeOperation operation = cNotifGenerique) {
    return EvenementParametreUtilisateur(NomParametreUtilisateur(parametre), operation);
  }
};

}  // namespace kc
