#pragma once
// The services of the hour and sequence labels of the grid: they only write
// into the base's two label blocks (no table, no transaction of their own,
// no article number declared). After every change of label texts the base's
// subscribers get one INotifieurModificationParametreBaseLibelle notice
// through its client-server invoker manager, even when nothing changed;
// visibility changes send none.
//
// A place outside 0..144, an hour outside 0..23, a position other than
// H_Debut or H_Fin, or arrays of one call of unequal lengths are refused
// with TResultatBaseContexteIncorrect before anything changes.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Libelles_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TParametresLibelleHeure;
class TParametresLibelleSequence;

class TServiceLibelleHeure : public TImplemente<TServiceKC, IServiceLibelleHeure> {
 public:
  using TImplemente::TImplemente;

  void ModifierHoraire(TypePositionPlage APosition, int32_t APlace, const std::string& AHoraire) override;
  void ModifierVisibleEcranVespra(TypePositionPlage APosition, int32_t APlace, bool AVisible) override;
  void ModifierVisibleImpressionVespra(TypePositionPlage APosition, int32_t APlace, bool AVisible) override;
  void ModifierVisibleEcranPlanning(TypePositionPlage APosition, int32_t APlace, bool AVisible) override;
  void ModifierVisibleImpressionPlanning(TypePositionPlage APosition, int32_t APlace, bool AVisible) override;
  // Place by place: its start label, then its end label; one notice.
  void ModifierTableauHoraire(std::span<const int32_t> ATableauPlaces,
                              std::span<const std::string> ATableauHorairesDebut,
                              std::span<const std::string> ATableauHorairesFin) override;
  // Place p = ATableauPlaces[i] takes start flag ATableauVisiblesDebut[i];
  // from the second entry on, unless p is the last place of the day, place
  // p - 1 takes the end flag ATableauVisiblesFin[i - 1] when the places
  // include place 0, else ATableauVisiblesFin[i]. The end flag of the last
  // listed place is left as it is.
  void ModifierTableauVisibleEcranVespra(std::span<const int32_t> ATableauPlaces,
                                         std::span<const bool> ATableauVisiblesDebut,
                                         std::span<const bool> ATableauVisiblesFin) override;
  void ModifierTableauVisibleImpressionVespra(std::span<const int32_t> ATableauPlaces,
                                              std::span<const bool> ATableauVisiblesDebut,
                                              std::span<const bool> ATableauVisiblesFin) override;
  void ModifierTableauVisibleEcranPlanning(std::span<const int32_t> ATableauPlaces,
                                           std::span<const bool> ATableauVisiblesDebut,
                                           std::span<const bool> ATableauVisiblesFin) override;
  void ModifierTableauVisibleImpressionPlanning(std::span<const int32_t> ATableauPlaces,
                                                std::span<const bool> ATableauVisiblesDebut,
                                                std::span<const bool> ATableauVisiblesFin) override;

 protected:
  void DeclarerService() override;

 private:
  using TSetter = void (TParametresLibelleHeure::*)(TypePositionPlage, int32_t, bool);
  // The block of the root; raises "Contexte d'appel incorrect" when the root
  // has none.
  TParametresLibelleHeure& Parametres();
  void ModifierVisible(TSetter setter, TypePositionPlage position, int32_t place, bool visible);
  void ModifierTableauVisible(TSetter setter, std::span<const int32_t> places, std::span<const bool> debuts,
                              std::span<const bool> fins);
};

class TServiceLibelleSequence : public TImplemente<TServiceKC, IServiceLibelleSequence> {
 public:
  using TImplemente::TImplemente;

  // An empty label is stored as "-".
  void ModifierLibelle(int32_t ASequence, const std::string& ALibelle) override;
  void ModifierVisibleEcranVespra(int32_t ASequence, bool AVisible) override;
  void ModifierVisibleImpressionVespra(int32_t ASequence, bool AVisible) override;
  void ModifierVisibleEcranPlanning(int32_t ASequence, bool AVisible) override;
  void ModifierVisibleImpressionPlanning(int32_t ASequence, bool AVisible) override;
  // Hour by hour as ModifierLibelle; one notice.
  void ModifierTableauLibelle(std::span<const int32_t> ATableauSequence,
                              std::span<const std::string> ATableauLibelle) override;
  void ModifierTableauVisibleEcranVespra(std::span<const int32_t> ATableauSequence,
                                         std::span<const bool> ATableauVisibles) override;
  void ModifierTableauVisibleImpressionVespra(std::span<const int32_t> ATableauSequence,
                                              std::span<const bool> ATableauVisibles) override;
  void ModifierTableauVisibleEcranPlanning(std::span<const int32_t> ATableauSequence,
                                           std::span<const bool> ATableauVisibles) override;
  void ModifierTableauVisibleImpressionPlanning(std::span<const int32_t> ATableauSequence,
                                                std::span<const bool> ATableauVisibles) override;

 protected:
  void DeclarerService() override;

 private:
  using TSetter = void (TParametresLibelleSequence::*)(int32_t, bool);
  TParametresLibelleSequence& Parametres();
  void ModifierVisible(TSetter setter, int32_t sequence, bool visible);
  void ModifierTableauVisible(TSetter setter, std::span<const int32_t> sequences, std::span<const bool> visibles);
};

}  // namespace kc
