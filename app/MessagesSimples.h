#pragma once
// The simple-message layer: information, confirmation and error messages that
// any part of the program shows without knowing how they are drawn. Each
// request goes to the handler on top of the handler stack registered in the
// extension registry (IPileGestionMessageSimple). With no handler (none
// registered, or a call off the main thread) the request is answered at once
// without display: No when the buttons offer No, else Cancel when they offer
// Annuler, else OK; never Yes, so that nothing unseen is ever confirmed.

#include <cstdint>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IResultat;

// A window control shown inside a dialog (defined by the window subsystems).
class TControleFenetre;

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrRetry = 4;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrNoToAll = 13;
inline constexpr int mrYesToAll = 14;

// Kinds of message.
inline constexpr uint8_t kmInformation = 0;
inline constexpr uint8_t kmConfirmation = 1;
inline constexpr uint8_t kmErreur = 3;
inline constexpr uint8_t kmFiche = 4;

// Buttons (bits of a 16-bit set). The windows show kbOk as Fermer, or as
// Valider when the set is exactly kbAnnuler | kbOk; bits 5 and 8 show nothing.
inline constexpr uint16_t kbOui = 1 << 0;
inline constexpr uint16_t kbNon = 1 << 1;
inline constexpr uint16_t kbAnnuler = 1 << 2;
inline constexpr uint16_t kbOk = 1 << 3;
inline constexpr uint16_t kbReessayer = 1 << 4;
inline constexpr uint16_t kbOuiPourTous = 1 << 6;
inline constexpr uint16_t kbNonPourTous = 1 << 7;

struct IGestionMessageSimple : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}");
  virtual int AfficherMessage(bool afficher, const std::string& message, const std::string& titre, uint8_t genre,
                              uint16_t boutons, TControleFenetre* controle, uint8_t optionA, uint8_t optionB,
                              uint8_t optionC) = 0;
  // The dialog closes by itself after delaiMs.
  virtual int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delaiMs,
                                       uint8_t genre, uint16_t boutons, uint8_t optionB, uint8_t optionC) = 0;
  virtual bool MessageEnCours() = 0;
};

struct IPileGestionMessageSimple : IGestionMessageSimple {
  static constexpr TGUID IID = TGUID::Parse("{3E7C1A90-55B2-4D0F-8E61-2B9D4F7A0C13}");
  virtual void Empiler(const Intf<IGestionMessageSimple>& gestionnaire) = 0;
  // Drops the top handler (nothing when empty).
  virtual void Depiler() = 0;
};

// The answer given without display: No when the buttons offer No, else Cancel
// when they offer Annuler, else OK.
int ReponseSansAffichage(uint16_t boutons);

// A stack of handlers: every request goes unchanged to the handler on top.
class TPileGestionMessageSimple : public TImplemente<TObjetInterfacable, IPileGestionMessageSimple> {
 public:
  explicit TPileGestionMessageSimple(const Intf<IGestionMessageSimple>& premier = nullptr);

  int AfficherMessage(bool afficher, const std::string& message, const std::string& titre, uint8_t genre,
                      uint16_t boutons, TControleFenetre* controle, uint8_t optionA, uint8_t optionB,
                      uint8_t optionC) override;
  int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delaiMs, uint8_t genre,
                               uint16_t boutons, uint8_t optionB, uint8_t optionC) override;
  bool MessageEnCours() override { return false; }
  void Empiler(const Intf<IGestionMessageSimple>& gestionnaire) override;
  void Depiler() override;
  // The handlers on the stack, and the top one (null when empty).
  size_t Nombre() const { return FPile.size(); }
  Intf<IGestionMessageSimple> Sommet() const { return FPile.empty() ? nullptr : FPile.back(); }

 private:
  std::vector<Intf<IGestionMessageSimple>> FPile;
};

// The handler stack of this thread: the registered one on the main thread,
// null elsewhere or when none is registered.
Intf<IPileGestionMessageSimple> GestionnaireMessages();

int AfficherMessageSimple(bool afficher, const std::string& message, const std::string& titre, uint8_t genre,
                          uint16_t boutons, TControleFenetre* controle, uint8_t optionA, uint8_t optionB,
                          uint8_t optionC);
int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delaiMs, uint8_t genre,
                             uint16_t boutons, uint8_t optionB, uint8_t optionC);
// Yes and No; callers compare the result with mrYes.
int MessageConfirmation(const std::string& message, const std::string& titre);
int MessageInformation(const std::string& message, const std::string& titre);
int MessageErreur(const std::string& message);
int MessageErreurAvecTitre(const std::string& message, const std::string& titre);

// The text of a result for a message: its message, then, when it has
// sub-results, a blank line, "Détail :" and one line per sub-result.
std::string FormaterResultat(const Intf<IResultat>& resultat);

}  // namespace kc
