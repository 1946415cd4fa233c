#pragma once
// The edit-in-progress tracker: one process-wide TSingletonGestionSaisies
// knows whether an in-place edit is open, how the last one ended, and ends
// it on a click elsewhere. Code that acts on data an open edit could still
// change calls SortirSiEnSaisie first; windows ask EstEnSaisie before they
// handle keys themselves. While an edit control is registered, an
// application-wide event filter watches the mouse: a left press or double
// click, a right or middle press, release or double click outside the edit
// (not on it or one of its descendants, and no other modal window in front)
// ends the edit as validated by a click elsewhere and is not delivered. A
// left release is never watched. Main thread only.

#include <cstdint>
#include <functional>

#include "core/object/ClasseFinalisable.h"
#include "core/object/Interface.h"

class QWidget;

namespace kc::ui {

// The state of an edit; ended as soon as it is not esInit, validated from
// esValidationParClavier on.
enum TEtatSaisie : uint8_t {
  esInit,
  esAnnulation,
  esError,
  esValidationParClavier,
  esValidationParClickAilleurs,
  esValidationParSortirSiEnSaisie,
};

// The key that validated an edit, so that its caller moves to another cell.
enum TypeToucheDeValidation : uint8_t {
  tvAucune,
  tvRetour,
  tvTabulationAvant,
  tvTabulationArriere,
  tvFlecheHaut,
  tvFlecheBas,
  tvDebut,
  tvFin,
  tvPageHaut,
  tvPageBas,
  tvFlecheGauche,
  tvFlecheDroite,
};

// An in-place edit control, as the tracker sees it.
struct IControleDynamiqueSaisie : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{58366D2B-98DB-4F02-993B-22A3F5383FA0}");
  // Whether the control is shown (which it is while its edit runs).
  virtual bool EstVisible() = 0;
  // The edit's widget: a press on it or a descendant is inside.
  virtual QWidget* HandleSaisie() = 0;
  virtual bool EstVide() = 0;
};

class TSingletonGestionSaisies : public TClasseFinalisable {
 public:
  using TypeTestEnSaisie = std::function<bool()>;

  // Stores the state; esInit clears the keyboard flag, esValidationParClavier
  // sets it, the others leave it.
  static void SetEtatSaisie(TEtatSaisie etat);
  static TEtatSaisie EtatSaisie();
  // When an edit is in progress: esAnnulation (abandonner) or
  // esValidationParSortirSiEnSaisie, and true; otherwise false, nothing
  // changed. Does not wait: the edit's loop sees the state after its
  // current event.
  static bool SortirSiEnSaisie(bool abandonner);
  // The in-progress test (by default: a control is registered and visible).
  static bool EstEnSaisie();
  // Registers the control (state esInit, the keyboard flag kept) and starts
  // watching the mouse; null stops watching and forgets the control.
  static void AffecterControleDynamiqueSaisie(const Intf<IControleDynamiqueSaisie>& controle);
  static bool SaisieTermineeAvecClavier();
  // Replaces the in-progress test (empty: the default one); gives the old.
  static TypeTestEnSaisie DefinirTestEnSaisie(TypeTestEnSaisie test);
  // The registered control, or null.
  static Intf<IControleDynamiqueSaisie> ControleDynamiqueSaisie();

  // At program end: forgets the control and removes the filter.
  static void Finaliser();
};

}  // namespace kc::ui
