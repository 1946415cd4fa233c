#pragma once
// The wait windows that long operations drive through IProgression.
//  - TNvMerePatience: a small frameless window centred on the screen: a
//    message, an optional detail line, a progress bar or the endless gauge,
//    "Veuillez patienter.", an optional interrupt button and a logo. It is
//    counted through its interfaces and destroyed by its last release; it
//    is built by Nouveau (its virtual steps run in AfterConstruction).
//    While shown it disables the program's other windows and refuses to
//    close; a press anywhere moves it. Values follow TValeursProgression's
//    rules; a change between the bounds refreshes at most once per 250 ms
//    of the main loop's clock, a bound at once.
//  - TNvCustomPatienceSkinnable / TNvSkinPatience: that window dressed with
//    the skinned gauge and button, a rounded 2-pixel border inside an
//    8-pixel border, the skin's colours ("Souris" without a skin); at
//    least 416 x 96.
//  - InstancierProgressionSkinnee and TInstanciateurProgressionSkinnee
//    create one and hand back only its IProgression.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "core/object/ObjetInterfacable.h"
#include "core/object/Progression.h"
#include "model/Couleur.h"
#include "ui/controls/Arrondi.h"
#include "ui/controls/skin/CompagnonsSkinnables.h"

class QLabel;

namespace kc::ui {

class TNvbsSkinButton;
class TNvbsSkinData;
class TNvbsSkinGauge;
class TNvGaugeInfinie;
struct IGestionSkin;

struct IDesinterruptible : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{EC0BF793-D5B0-4C61-A2E0-5B4C9DF67E12}");
  virtual void Desinterrompre() = 0;
};

// Whether the windows must be disabled while the progression runs.
struct IRequeteFenetreDesactivable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{8C0F68B9-CDDA-4BA3-A017-61BD96EA5913}");
  virtual bool FenetresADesactiver() = 0;
};

// The window behind a progression.
struct IFichePatienceVcl : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{226A31AD-C1CD-4271-9A20-A67088FF99DE}");
  virtual QWidget* GetFiche() = 0;
};

class TNvMerePatience
    : public QWidget,
      public TImplemente<TObjetInterfacable, IProgression, IDesinterruptible, IRequeteFenetreDesactivable> {
 public:
  // The texts of the window.
  static std::string TexteTraitementEnCours();
  static std::string TexteVeuillezPatienter();
  static std::string TexteInutilise();
  static constexpr int LargeurLibelles = 316;
  static constexpr uint32_t DelaiRafraichissementMs = 250;

  // IProgression
  bool EstInterrompu() override { return FInterrompu; }
  void SetMessage(const std::string& texte) override;
  void SetTexteInfoProgression(const std::string& texte) override;
  uint32_t GetValeur() override { return FValeurs.Valeur(); }
  void SetValeur(uint32_t valeur) override;
  uint32_t GetValeurMin() override { return FValeurs.Min(); }
  void SetValeurMin(uint32_t valeur) override;
  uint32_t GetValeurMax() override { return FValeurs.Max(); }
  void SetValeurMax(uint32_t valeur) override;
  void Avancer(uint32_t pas) override;
  void SetOptions(TypeOptionsProgression options) override;
  TypeOptionsProgression GetOptions() override { return FValeurs.Options(); }
  bool EstVisible() override { return isVisible(); }
  void Afficher() override;
  void Masquer() override { hide(); }
  // IDesinterruptible
  void Desinterrompre() override { FInterrompu = false; }
  // IRequeteFenetreDesactivable
  bool FenetresADesactiver() override { return (FValeurs.Options() & progressionInterruptible) != 0; }

  // The message (Caption), writing it resizes the window.
  std::string Caption() const;
  void SetCaption(const std::string& texte) { SetMessage(texte); }
  std::string TexteInfoProgression() const;
  // What the button does.
  void Interrompre() { FInterrompu = true; }

  // Kept for the published properties; they read "Inutilisé" and ignore writes.
  std::string Color() const { return TexteInutilise(); }
  void SetColor(const std::string&) {}
  std::string BorderWidth() const { return TexteInutilise(); }
  void SetBorderWidth(const std::string&) {}
  std::string BorderIcons() const { return TexteInutilise(); }
  void SetBorderIcons(const std::string&) {}
  std::string BorderStyle() const { return TexteInutilise(); }
  void SetBorderStyle(const std::string&) {}

  // The parts (null before AfterConstruction).
  QLabel* LibelleMessage() const { return FMessage; }
  QLabel* LibelleInfo() const { return FInfo; }
  QLabel* LibelleVeuillezPatienter() const { return FVeuillezPatienter; }
  QWidget* ControleProgression() const { return FProgression; }
  TNvGaugeInfinie* JaugeInfinie() const { return FJauge; }
  QWidget* BoutonInterrompre() const { return FBouton; }
  QLabel* Logo() const { return FLogo; }
  // The client area: inside the border (LargeurBord on each side).
  QSize TailleClient() const;
  int LargeurBord() const { return FLargeurBord; }
  // How many times the display was refreshed (Rafraichir ran).
  int NombreRafraichissements() const { return FRafraichissements; }

  void AfterConstruction() override;

 protected:
  TNvMerePatience(const std::string& texte, TypeOptionsProgression options);
  ~TNvMerePatience() override;

  // The window's steps, run by Initialiser in this order.
  virtual QWidget* CreerControleProgression(TypeOptionsProgression options) = 0;
  virtual TNvGaugeInfinie* CreerJaugeInfinie() = 0;
  virtual QWidget* CreerBoutonInterrompre() = 0;
  virtual void Preparer() = 0;
  virtual void Initialiser(const std::string& texte, TypeOptionsProgression options);
  virtual void AppliquerOptions();
  // Shows the values (nothing here).
  virtual void Rafraichir() {}
  // Places the parts (on every resize).
  virtual void Disposer() = 0;

  // Runs Rafraichir at once, or at most once per 250 ms.
  void RafraichirMaintenant();
  void RafraichirSiNecessaire();
  void AppliquerRafraichir(TValeursProgression::TRafraichir r);
  // The size rule: client at least 400 x 80, then Disposer.
  void AjusterTaille();
  void SetLargeurBord(int largeur);

  const TValeursProgression& Valeurs() const { return FValeurs; }

  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  std::string FTexteInitial;
  TypeOptionsProgression FOptionsInitiales;
  TValeursProgression FValeurs;
  bool FInterrompu = false;
  uint32_t FDernierRafraichissement = 0;
  int FRafraichissements = 0;
  int FLargeurBord = 0;
  QLabel* FMessage = nullptr;
  QLabel* FInfo = nullptr;
  QLabel* FVeuillezPatienter = nullptr;
  QWidget* FProgression = nullptr;
  TNvGaugeInfinie* FJauge = nullptr;
  QLabel* FLogo = nullptr;
  QWidget* FBouton = nullptr;
  // The windows disabled while shown.
  std::shared_ptr<void> FFenetresDesactivees;
};

class TNvCustomPatienceSkinnable : public TNvMerePatience,
                                   public IFichePatienceVcl,
                                   public TAvecArrondi,
                                   public TAvecSkinnable {
 public:
  QWidget* GetFiche() override { return this; }
  TNvbsSkinGauge* Gauge() const;
  TNvbsSkinButton* Bouton() const;
  // The window's colour (the rounded border's is the outline's).
  TColor Couleur() const { return FCouleur; }
  void SetCouleur(TColor couleur);

  // IInterface, answered for IFichePatienceVcl too.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TNvMerePatience::QueryInterface(iid, obj); }
  int32_t _AddRef() override { return TNvMerePatience::_AddRef(); }
  int32_t _Release() override { return TNvMerePatience::_Release(); }

 protected:
  TNvCustomPatienceSkinnable(const std::string& texte, TypeOptionsProgression options, TNvbsSkinData* skinData);

  // Initialiser, then the skin data when one is given.
  virtual void InitialiserSkin(const std::string& texte, TypeOptionsProgression options, TNvbsSkinData* skinData);
  void Initialiser(const std::string& texte, TypeOptionsProgression options) override;
  QWidget* CreerControleProgression(TypeOptionsProgression options) override;
  TNvGaugeInfinie* CreerJaugeInfinie() override;
  QWidget* CreerBoutonInterrompre() override;
  void Preparer() override;
  void AppliquerOptions() override;
  void Rafraichir() override;
  void Disposer() override;

  bool ChercherInterface(const TGUID& iid, void** obj) override;
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void ClicInterrompre(QObject*);

  TNvbsSkinData* FSkinInitial;
  TColor FCouleur = 0;
  TRegionArrondi FRegion;
};

class TNvSkinPatience : public TNvCustomPatienceSkinnable {
 public:
  // "Traitement en cours...", options 2, no skin, unless given.
  explicit TNvSkinPatience(TNvbsSkinData* skinData = nullptr,
                           TypeOptionsProgression options = progressionJaugeInfinie,
                           const std::string& texte = TexteTraitementEnCours());

 protected:
  void InitialiserSkin(const std::string& texte, TypeOptionsProgression options, TNvbsSkinData* skinData) override;

 private:
  // The skin's colours: CouleurLight for the window, CouleurFoncee for its border.
  void AppliquerSkin(TNvbsSkinData* skinData);
};

// A skinned wait window, hidden, handed back as its IProgression (the
// caller's reference keeps it alive).
Intf<IProgression> InstancierProgressionSkinnee(const std::string& texte, TypeOptionsProgression options,
                                                TNvbsSkinData* skinData);
Intf<IProgression> InstancierProgressionSkinneeParDefaut(TypeOptionsProgression options,
                                                         TNvbsSkinData* skinData);

// Opens skinned wait windows for code that cannot reach this library, with
// the skin manager's skin number 1.
class TInstanciateurProgressionSkinnee : public TImplemente<TObjetInterfacable, IInstanciateurProgression> {
 public:
  explicit TInstanciateurProgressionSkinnee(Intf<IGestionSkin> gestionSkin);
  ~TInstanciateurProgressionSkinnee() override;
  void Instancier(const std::string& texte, TypeOptionsProgression options, Intf<IProgression>& progression) override;

 private:
  Intf<IGestionSkin> FGestionSkin;
};

}  // namespace kc::ui
