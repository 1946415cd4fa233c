#pragma once
// The settings store: keys and typed values (text or 32-bit integer) kept in
// one file per root, in place of a registry with a machine-wide and a per-user
// root.
//
//   machine root: $KC_REGLAGES_MACHINE, else /etc/kaleidochrone
//   user root:    $KC_REGLAGES_UTILISATEUR, else $XDG_CONFIG_HOME/kaleidochrone
//                 ($XDG_CONFIG_HOME defaults to ~/.config)
// Each root is the file "registre.conf" in its folder (format in
// docs/formats/reglages.md). Key paths use "\" between their parts; keys and
// value names are compared without regard to case (byte for byte when they
// are not valid UTF-8).
//
// Reading only opens the file for reading: a reader without the right to
// write reads. Writing rewrites the whole file atomically (temporary file,
// sync, rename) under an advisory lock that serialises writers of the root.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kc::platform {

enum class TRacineReglages { Machine, Utilisateur };

struct TValeurReglage {
  enum class TGenre { Chaine, Entier };
  TGenre Genre = TGenre::Chaine;
  std::string Chaine;   // UTF-8, when Genre is Chaine
  int32_t Entier = 0;   // when Genre is Entier
};

// Status codes of the store, with the values of the system codes they stand for.
enum : int {
  kReglageOk = 0,
  kReglageIntrouvable = 2,     // key or value absent
  kReglageAccesRefuse = 5,     // the file or folder cannot be read or written
  kReglageErreurEcriture = 29, // the file could not be rewritten
};

class TMagasinReglages {
 public:
  // The folder and the file of a root, environment overrides applied.
  static std::string DossierRacine(TRacineReglages racine);
  static std::string FichierRacine(TRacineReglages racine);

  // Whether the key exists; a status other than Ok when the file cannot be read.
  static int OuvrirCle(TRacineReglages racine, std::string_view cle);
  // Reads a value: kReglageOk and the value, or the reason it failed.
  static int LireValeur(TRacineReglages racine, std::string_view cle, std::string_view nom, TValeurReglage& valeur);
  // The names of the values of a key (empty when absent).
  static std::vector<std::string> NomsValeurs(TRacineReglages racine, std::string_view cle);
  // Creates the key when missing (and its file and folder); a status.
  static int CreerCle(TRacineReglages racine, std::string_view cle);
  // Creates the key when missing and writes the value; a status; when it is
  // not Ok, `erreur` tells why.
  static int EcrireValeur(TRacineReglages racine, std::string_view cle, std::string_view nom,
                          const TValeurReglage& valeur, std::string* erreur = nullptr);
  // Removes a value; a status (kReglageIntrouvable when it was not there).
  static int SupprimerValeur(TRacineReglages racine, std::string_view cle, std::string_view nom);
};

}  // namespace kc::platform
