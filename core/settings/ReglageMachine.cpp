/*
 * Reads one string of the machine settings and sorts the outcome into absent, string or
 * unreadable, the last covering store errors and values of another type; texte changes only for a
 * string.
 */
#include "core/settings/ReglageMachine.h"

#include "platform/MagasinReglages.h"

namespace kc {

TLectureReglageMachine LireChaineReglageMachine(std::string_view cle, std::string_view nom, std::string& texte) {
  platform::TValeurReglage v;
  int s = platform::TMagasinReglages::LireValeur(platform::TRacineReglages::Machine, cle, nom, v);
  if (s == platform::kReglageIntrouvable) return TLectureReglageMachine::Absent;
  if (s != platform::kReglageOk || v.Genre != platform::TValeurReglage::TGenre::Chaine)
    return TLectureReglageMachine::Illisible;
  texte = std::move(v.Chaine);
  return TLectureReglageMachine::Chaine;
}

}  // namespace kc
