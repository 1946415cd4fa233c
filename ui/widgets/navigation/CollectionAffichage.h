#pragma once
// The tree the main windows navigate: collections of display objects, each
// object owning the collection of the next level (work groups hold tabs, tabs
// hold displays) and each collection knowing its current item. Activating an
// object makes it, its current descendants and on request its ancestors
// current, after every one of them has accepted, outermost first. Objects are
// found by identifier (any case) and by dotted address (app/AdressesAffichage.h).
// No toolkit here: the strips that show the tree are in this folder's other
// units. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/base/PointeurMethode.h"
#include "core/object/ObjetInterfacable.h"
#include "model/Couleur.h"

namespace kc::ui {

class TBitmap;
class TObjetAffichage;

// A resource string: its accessor (kc::rs::...), called in the current language.
using TypeChaineRessource = std::string (*)();

using TypeSurActivation = TPointeurMethode<void(TObjetAffichage* Sender, bool AParUtilisateur, bool AEstCible)>;
using TypeSurDemandeActivation =
    TPointeurMethode<void(TObjetAffichage* Sender, bool AParUtilisateur, bool& AAccepte)>;
using TypeSurDesactivation = TPointeurMethode<void(TObjetAffichage* Sender, bool AParUtilisateur)>;

enum TypeChangementUpdateCollectionAffichage : uint8_t { CUCA_Structure = 1, CUCA_Libelles = 2 };
using TypeChangementsUpdateCollectionAffichage = uint8_t;  // a set of the bits above

class TCollectionAffichage {
 public:
  // AOwner: the display object whose children the collection holds; none for
  // the top collection (its window frees it).
  explicit TCollectionAffichage(TObjetAffichage* AOwner = nullptr);
  virtual ~TCollectionAffichage();
  TCollectionAffichage(const TCollectionAffichage&) = delete;
  TCollectionAffichage& operator=(const TCollectionAffichage&) = delete;

  // Appends the object and makes it the collection's (which then owns it);
  // -1, and nothing done, when an item has the same identifier in any case.
  int Ajouter(TObjetAffichage* AObjetAffichage);
  TObjetAffichage* GetItemFromIndex(int APosition) const;
  // The first item whose identifier equals AID ignoring case, or null.
  TObjetAffichage* GetItemFromID(const std::string& AID) const;
  int IndexOf(const TObjetAffichage* AObjetAffichage) const;
  int Nombre() const { return static_cast<int>(FList.size()); }
  int NombreVisibles() const;

  TObjetAffichage* ObjetAffichageCourant() const { return FObjetAffichageCourant; }
  // Only stores it (no event): the strips set it directly.
  void SetObjetAffichageCourant(TObjetAffichage* AObjet) { FObjetAffichageCourant = AObjet; }
  TObjetAffichage* Owner() const { return FOwner; }

 private:
  TObjetAffichage* FObjetAffichageCourant = nullptr;  // not owned
  std::vector<TObjetAffichage*> FList;               // owned
  TObjetAffichage* FOwner;
};

// Made with Nouveau<T>; its collection frees it (Free), or its creator when
// it could not join one.
class TObjetAffichage : public TObjetInterfacable {
  KC_CLASSE(TObjetAffichage, TObjetInterfacable)

 public:
  explicit TObjetAffichage(const std::string& AID);
  // Joins ACollection when given; an identifier already taken there leaves the
  // object outside it.
  TObjetAffichage(TCollectionAffichage* ACollection, const std::string& AID);

  TCollectionAffichage* Collection() const { return FCollection; }
  const std::string& ID() const { return FID; }
  // The captions in the current language: a given resource string is loaded
  // (and kept, for a later reload); the others keep their text.
  void SetLibelles(TypeChaineRessource ALibelle, TypeChaineRessource ALibelleCourt,
                   TypeChaineRessource ADescription);
  // Texts given directly (no resource).
  void SetTextes(const std::string& ALibelle, const std::string& ALibelleCourt, const std::string& ADescription);
  const std::string& Libelle() const { return FLibelle; }
  const std::string& LibelleCourt() const { return FLibelleCourt; }
  const std::string& Description() const { return FDescription; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool valeur) { FVisible = valeur; }
  bool Actif() const { return FActif; }
  TCollectionAffichage* SousCollection() const { return FSousCollection.get(); }

  TypeSurActivation OnActivation;
  TypeSurDemandeActivation OnDemandeActivation;
  TypeSurDesactivation OnDesactivation;

  // Colours the strips draw the object with.
  virtual TColor CouleurCourant() const { return 0x000000FF; }
  virtual TColor CouleurFond() const { return clBtnFace; }
  virtual TColor CouleurSelection() const;
  virtual TColor CouleurBordure() const { return 0; }
  // The object's picture in menus; null when none.
  virtual TBitmap* Image() { return nullptr; }

  int PositionDansCollection() const;
  // Counting only the visible items before it; -1 without a collection.
  int PositionVisible() const;
  bool EstCourant() const;
  // Actif and Visible, and so are its ancestors.
  bool EstActifEtVisible() const;
  // The object whose sub-collection holds this one; null at the top.
  TObjetAffichage* Parent() const;
  TObjetAffichage* Racine();
  // The ancestor just below the top (itself when its parent is the top); null
  // for a top object.
  TObjetAffichage* PremierNiveau();
  // An object to activate in its place (see the .cpp); null when none.
  TObjetAffichage* Remplacant(bool AParmiFreres);
  // Makes the object current with its current descendants (and, with
  // AAvecAncetres, its ancestors) once all of them accepted; false, nothing
  // changed, on the first refusal.
  bool Activer(bool AAvecAncetres, bool AParUtilisateur);
  // OnDesactivation, then the same for the current item below, recursively.
  void Desactiver(bool AParUtilisateur);

 protected:
  ~TObjetAffichage() override;
  // Gives the object its sub-collection, which it owns.
  void SetSousCollection(std::unique_ptr<TCollectionAffichage> ASousCollection);

 private:
  friend class TCollectionAffichage;
  friend class TSetupObjetAffichage;
  TCollectionAffichage* FCollection = nullptr;
  std::string FID;
  std::string FLibelle;
  TypeChaineRessource FRessourceLibelle = nullptr;
  std::string FLibelleCourt;
  TypeChaineRessource FRessourceLibelleCourt = nullptr;
  std::string FDescription;
  TypeChaineRessource FRessourceDescription = nullptr;
  bool FVisible = true;
  bool FActif = true;
  std::unique_ptr<TCollectionAffichage> FSousCollection;
};

class TSetupObjetAffichage {
 public:
  TSetupObjetAffichage() = delete;
  static void SetActif(TObjetAffichage* AObjetAffichage, bool AActif) { AObjetAffichage->FActif = AActif; }
};

}  // namespace kc::ui
