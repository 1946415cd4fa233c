#pragma once
// IProgression: what a long operation tells whoever shows its progress (a
// message, a detail line, a range and a value, show and hide) and asks of
// them (was it interrupted?). Every operation that takes one accepts null.
// IInstanciateurProgression opens one for code that cannot reach the windows.

#include <cstdint>
#include <string>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

// Options of a progression, combined as flags.
using TypeOptionsProgression = uint8_t;
// An interrupt button; messages are handled at each refresh.
inline constexpr TypeOptionsProgression progressionInterruptible = 1;
// An endless gauge instead of the progress bar.
inline constexpr TypeOptionsProgression progressionJaugeInfinie = 2;
// Counting down: the value starts at the maximum and Avancer subtracts.
inline constexpr TypeOptionsProgression progressionDecompte = 4;
// The detail line is shown.
inline constexpr TypeOptionsProgression progressionTexteInfo = 8;
// The bar shows the percentage.
inline constexpr TypeOptionsProgression progressionPourcentage = 16;
// The bar shows the value as text.
inline constexpr TypeOptionsProgression progressionTexteValeur = 32;
// That text is the remaining count (maximum - value).
inline constexpr TypeOptionsProgression progressionTexteRestant = 64;
// Messages are handled at each refresh.
inline constexpr TypeOptionsProgression progressionTraiterMessages = 128;

struct IProgression : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6690DAC9-3298-4B0B-85A8-3BD4688EC613}");
  virtual bool EstInterrompu() = 0;
  virtual void SetMessage(const std::string& texte) = 0;
  virtual void SetTexteInfoProgression(const std::string& texte) = 0;
  virtual uint32_t GetValeur() = 0;
  virtual void SetValeur(uint32_t valeur) = 0;
  virtual uint32_t GetValeurMin() = 0;
  virtual void SetValeurMin(uint32_t valeur) = 0;
  virtual uint32_t GetValeurMax() = 0;
  virtual void SetValeurMax(uint32_t valeur) = 0;
  // Adds `pas` (subtracts when counting down), kept within the range.
  virtual void Avancer(uint32_t pas) = 0;
  virtual void SetOptions(TypeOptionsProgression options) = 0;
  virtual TypeOptionsProgression GetOptions() = 0;
  virtual bool EstVisible() = 0;
  // Shows the progression and forgets a previous interruption.
  virtual void Afficher() = 0;
  virtual void Masquer() = 0;
};

struct IInstanciateurProgression : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{33FEF2AC-6559-4444-9872-F302E9D9EC63}");
  virtual void Instancier(const std::string& texte, TypeOptionsProgression options, Intf<IProgression>& progression) = 0;
};

// Clamps a 32-bit count (a size, a step) into what a progression counts.
inline uint32_t PasProgression(int64_t n) {
  return n <= 0 ? 0u : n >= int64_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(n);
}

// The range and value of a progression and their rules; each change answers
// how the display should follow it.
class TValeursProgression {
 public:
  enum class TRafraichir { Rien, Immediat, SiNecessaire };

  uint32_t Valeur() const { return FValeur; }
  uint32_t Min() const { return FMin; }
  uint32_t Max() const { return FMax; }
  TypeOptionsProgression Options() const { return FOptions; }
  bool Decompte() const { return (FOptions & progressionDecompte) != 0; }
  void SetOptions(TypeOptionsProgression options) { FOptions = options; }

  // Unchanged: nothing; at a bound: at once; between: when due.
  TRafraichir SetValeur(uint32_t v);
  // The value follows the minimum unless counting down.
  TRafraichir SetValeurMin(uint32_t v);
  // Unchanged: nothing; counting down, the value follows the maximum.
  TRafraichir SetValeurMax(uint32_t v);
  // Kept within the range; at a bound afterwards: at once.
  TRafraichir Avancer(uint32_t pas);

 private:
  TypeOptionsProgression FOptions = 0;
  uint32_t FMin = 0, FMax = 100, FValeur = 0;
};

// A progression that shows nothing: it keeps the values and texts, for the
// modes without windows and for callers that want to read them back.
class TProgressionSilencieuse : public TImplemente<TObjetInterfacable, IProgression> {
  KC_CLASSE(TProgressionSilencieuse, TObjetInterfacable)

 public:
  explicit TProgressionSilencieuse(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}

  bool EstInterrompu() override { return FInterrompu; }
  void SetMessage(const std::string& texte) override { FMessage = texte; }
  void SetTexteInfoProgression(const std::string& texte) override { FTexteInfo = texte; }
  uint32_t GetValeur() override { return FValeurs.Valeur(); }
  void SetValeur(uint32_t valeur) override { FValeurs.SetValeur(valeur); }
  uint32_t GetValeurMin() override { return FValeurs.Min(); }
  void SetValeurMin(uint32_t valeur) override { FValeurs.SetValeurMin(valeur); }
  uint32_t GetValeurMax() override { return FValeurs.Max(); }
  void SetValeurMax(uint32_t valeur) override { FValeurs.SetValeurMax(valeur); }
  void Avancer(uint32_t pas) override { FValeurs.Avancer(pas); }
  void SetOptions(TypeOptionsProgression options) override { FValeurs.SetOptions(options); }
  TypeOptionsProgression GetOptions() override { return FValeurs.Options(); }
  bool EstVisible() override { return FVisible; }
  void Afficher() override {
    FInterrompu = false;
    FVisible = true;
  }
  void Masquer() override { FVisible = false; }

  // Marks the progression interrupted (what an interrupt button does).
  void Interrompre() { FInterrompu = true; }
  const std::string& Message() const { return FMessage; }
  const std::string& TexteInfo() const { return FTexteInfo; }

 protected:
  TValeursProgression FValeurs;
  std::string FMessage, FTexteInfo;
  bool FInterrompu = false;
  bool FVisible = false;
};

}  // namespace kc
