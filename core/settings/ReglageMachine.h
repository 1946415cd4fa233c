#pragma once
// A value kept in a string of the machine settings and read once per
// process: the built-in default when the value is absent; a value that does
// not read (not a string, malformed, unreadable file) raises at every use and
// never falls back on the default, since other processes may use the setting.

#include <mutex>
#include <string>
#include <string_view>

#include "core/base/Exception.h"

namespace kc {

enum class TLectureReglageMachine { Absent, Chaine, Illisible };
// The string value `nom` of the machine key `cle`.
TLectureReglageMachine LireChaineReglageMachine(std::string_view cle, std::string_view nom, std::string& texte);

template <class T>
class TReglageMachineLuUneFois {
 public:
  // Reads the text into the value; false (value untouched) when malformed.
  using TAnalyse = bool (*)(std::string_view texte, T& valeur);

  TReglageMachineLuUneFois(std::string_view cle, std::string_view nom, const T& defaut, TAnalyse analyser,
                           const char* erreur)
      : FCle(cle), FNom(nom), FDefaut(defaut), FAnalyser(analyser), FErreur(erreur) {}

  // The value, read on first use; raises Exception(erreur) when it does not read.
  const T& Valeur() {
    std::lock_guard verrou(FVerrou);
    if (!FLu) {
      std::string texte;
      switch (LireChaineReglageMachine(FCle, FNom, texte)) {
        case TLectureReglageMachine::Absent:
          FValeur = FDefaut;
          FValide = true;
          break;
        case TLectureReglageMachine::Chaine:
          FValide = FAnalyser(texte, FValeur);
          break;
        case TLectureReglageMachine::Illisible:
          FValide = false;
          break;
      }
      FLu = true;
    }
    if (!FValide) throw Exception(FErreur);
    return FValeur;
  }
  // Forgets what was read: the next use reads the setting again.
  void Relire() {
    std::lock_guard verrou(FVerrou);
    FLu = false;
    FValide = false;
  }

 private:
  std::mutex FVerrou;
  std::string_view FCle, FNom;
  T FDefaut;
  TAnalyse FAnalyser;
  const char* FErreur;
  bool FLu = false;
  bool FValide = false;
  T FValeur{};
};

}  // namespace kc
