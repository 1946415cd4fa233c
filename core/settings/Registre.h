#pragma once
// core::TRegistre: string and Integer values under one key path of the
// settings store (platform/MagasinReglages.h), in the machine-wide root or the
// per-user root, with a last-saved date that decides which root has priority.
// It never raises: a failure sets the error flag and message and leaves the
// in-out value (the default) as it was. Reading only ever opens for reading.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/MagasinReglages.h"

namespace kc::core {

using HKEY = platform::TRacineReglages;
inline constexpr HKEY HKEY_LOCAL_MACHINE = platform::TRacineReglages::Machine;
inline constexpr HKEY HKEY_CURRENT_USER = platform::TRacineReglages::Utilisateur;

class TRegistre {
 public:
  // The key path under the root, such as "Software\Norvel\Traces".
  std::string Racine;

  bool Erreur() const { return FErreur; }
  const std::string& MessageErreur() const { return FMessageErreur; }

  // Low-level operations (the view is accepted for compatibility: the store
  // has one view).
  bool LireChaine(HKEY racine, std::string_view cle, int vue, std::string_view nom, std::string& valeur);
  bool LireEntier(HKEY racine, std::string_view cle, int vue, std::string_view nom, int32_t& valeur);
  bool EcrireChaine(HKEY racine, std::string_view cle, int vue, std::string_view nom, std::string_view valeur);
  bool EcrireEntier(HKEY racine, std::string_view cle, int vue, std::string_view nom, int32_t valeur);

  std::string LireChaineHKLM(std::string_view nom, std::string_view defaut);
  int32_t LireEntierHKLM(std::string_view nom, int32_t defaut);
  bool EcrireChaineHKLM(std::string_view nom, std::string_view valeur);
  bool EcrireEntierHKLM(std::string_view nom, int32_t valeur);
  std::string LireChaineHKCU(std::string_view nom, std::string_view defaut);
  int32_t LireEntierHKCU(std::string_view nom, int32_t defaut);
  bool EcrireChaineHKCU(std::string_view nom, std::string_view valeur);
  bool EcrireEntierHKCU(std::string_view nom, int32_t valeur);

  // True when the per-user date of the value `nom` ("Derniere Sauvegarde")
  // is not later than the machine-wide one (also when neither exists).
  bool PrioriteMachine(std::string_view nom);
  // Priority 0: per-user value, else machine-wide, else default; 1: the
  // other way round; any other priority: the default.
  std::string LireChainePrioritaire(std::string_view nom, std::string_view defaut, int priorite);
  int32_t LireEntierPrioritaire(std::string_view nom, int32_t defaut, int priorite);
  // Writes the per-user value, then the machine-wide one.
  bool EcrireChaineDeuxRacines(std::string_view nom, std::string_view valeur);
  bool EcrireEntierDeuxRacines(std::string_view nom, int32_t valeur);

  // "d/m/yyyy h:m:s" (time optional) as a comparable number; 0 when it
  // does not read as a date.
  static int64_t ValeurDate(std::string_view texte);

 private:
  void Effacer() {
    FErreur = false;
    FMessageErreur.clear();
  }
  bool Echec(std::string message);
  bool Ecrire(HKEY racine, std::string_view cle, std::string_view nom, const platform::TValeurReglage& v);

  bool FErreur = false;
  std::string FMessageErreur;
};

// A registry object on a base key path, in one root.
class TNvRegistry {
 public:
  explicit TNvRegistry(HKEY racine = HKEY_CURRENT_USER) : FRacine(racine) {}
  // Sets the root when given, and opens ABase (created when missing).
  bool SetBase(std::string_view base, const HKEY* racine = nullptr);
  const std::string& CleCourante() const { return FCle; }
  bool ValueExists(std::string_view nom) const;
  std::string ReadString(std::string_view nom) const;  // empty when absent
  int32_t ReadInteger(std::string_view nom, int32_t defaut = 0) const;
  bool WriteString(std::string_view nom, std::string_view valeur);
  bool WriteInteger(std::string_view nom, int32_t valeur);

 private:
  HKEY FRacine;
  std::string FCle;
};

}  // namespace kc::core
