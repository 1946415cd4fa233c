#pragma once
// The base file object: TFichierNetBase holds the name and the open file of
// a network base and the items written in it, and drives the three
// operations on the file (layout in docs/formats/fichier-base.md): reading
// the whole file (header, PARAM, DATA sections, then the replay of the CMD
// sections appended since the last full write), writing the whole file
// (serialised in memory, then delivered by an atomic replacement of the
// file), and appending commands at the end of the open file. It answers the
// formatters as their IFichierNetFormate.
//
// The operations keep their names: Lire, Ecrire, EcrireCommandes...

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/object/Progression.h"
#include "model/TransactionBase.h"
#include "netbase/FichierReseau.h"
#include "netbase/NetDonnee.h"
#include "netbase/NetFormatter.h"

namespace kc {

class TNetBase;

// Partial sending: the value is passed to every item that answers it.
struct INetEnvoiPartiel : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{8B1E6D42-0F35-4C97-A2D8-5E3C9F7A1B60}");
  virtual void ActiverEnvoiPartiel() = 0;
  virtual void DesactiverEnvoiPartiel() = 0;
  virtual bool GetEnvoiPartiel() = 0;
  virtual void SetEnvoiPartiel(bool valeur) = 0;
};

// Told the caption of each item read.
using TRecepteurLegende = std::function<void(const std::string& legende)>;
// Given the name and the stream of an open file.
using TVisiteurFichier = std::function<void(const std::string& nom, TStream& flux)>;

struct IFichierNetBase : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{7A2E4C98-B1D3-4F57-9E06-C8B5A3D1F274}");
  // The extension with its dot; setting it changes the file name's.
  virtual void SetExtension(const std::string& extension) = 0;
  virtual std::string GetExtension() = 0;
  virtual std::string GetNomFichier() = 0;
  // An empty name: nothing. With `prendreExtension`, a non-empty extension of
  // the name becomes the extension; the file name is the name with the
  // extension. Nothing moves on disk. Answers an error or null (always null).
  virtual Intf<IResultat> SetNomFichier(const std::string& nom, bool prendreExtension) = 0;
  // A file is open on disk and still valid.
  virtual bool FichierOuvertValide() = 0;
  virtual bool FichierExiste() = 0;
  // Deletes the file when it exists (a folder of that name is removed
  // instead); true when nothing is left there.
  virtual bool SupprimerFichier() = 0;
  virtual TFichierReseau* GetFichierOuvert() = 0;
  // Replaces the open file (the former one is freed); PrendreFichierOuvert
  // hands it over instead.
  virtual void SetFichierOuvert(std::unique_ptr<TFichierReseau> fichier) = 0;
  virtual std::unique_ptr<TFichierReseau> PrendreFichierOuvert() = 0;
  virtual TNetBase* GetNetBase() = 0;
  // When the target exists, replaces it by an empty file (closed). Error:
  // "Impossible de copier le fichier %s en %s".
  virtual void PreparerCible(const std::string& cible, Intf<IResultat>& erreur) = 0;
  // Copies the file to the target (overwriting it): from the disk, or the
  // open file's content into a new file.
  virtual void CopierFichier(const std::string& cible, bool depuisDisque, Intf<IResultat>& erreur) = 0;
  // The whole file as one Int32-size-prefixed block; the file is opened
  // read-only (shared) for that time when it was closed.
  virtual void EcrireFichierDans(IFormatter* formateur) = 0;
  // Hands the open file's name and stream to the visitor; false when the
  // file does not exist or is not open.
  virtual bool SignalerFichier(const TVisiteurFichier& visiteur) = 0;
  // Creates the file (replacing one) and keeps it open. Error: "Impossible
  // de créer le fichier %s".
  virtual void CreerFichier(TypeModeOuvertureFichier mode, Intf<IResultat>& erreur) = 0;
  // Opens an existing file. Errors: "Le fichier %s n'existe pas",
  // "Impossible d'ouvrir le fichier %s".
  virtual void OuvrirFichier(TypeModeOuvertureFichier mode, bool reessayer, Intf<IResultat>& erreur) = 0;
  // Why the last CreerFichier or OuvrirFichier failed: the system's error
  // number (errno); 0 after a success, or when another opening held the file.
  virtual int GetErreurOuverture() = 0;
  virtual void FermerFichier() = 0;
  // Syncs the open file to the device; EExceptionEcritureFichierPhysique on
  // failure.
  virtual void Vider() = 0;
  // Whether something was written since the last Vider.
  virtual bool AVider() = 0;
  // The open stream's size, else the file's on disk.
  virtual int64_t GetTaille() = 0;
  virtual uint8_t GetGenreFormat() = 0;
  // An open file that is no longer valid: EExceptionEcritureFichier
  // "Fichier ouvert invalide" unless `autorise`, else reopened in the base's
  // mode ("RéOuverture fichier impossible" on failure).
  virtual void ReouvrirSiNecessaire(bool autorise) = 0;
  // Closes and reopens the file in the base's mode after a write failure.
  virtual void Reconnecter() = 0;
  // Appends the item unless present; it leaves the list when destroyed.
  virtual void AjouterNetDonnee(TCustomNetDonnee* donnee) = 0;
  // Commands were appended since the last full write.
  virtual bool AvecCommandes() = 0;
  // Appends the commands marked ACS_EcritureDansFichier at the end of the
  // open file and syncs it; EExceptionEcritureFichier on failure.
  virtual void EcrireCommandes(const std::vector<TypeCommandeSerialisee>& commandes, Intf<IResultat>& erreur) = 0;
  virtual void SetValeurBase(uint32_t valeur) = 0;
  // Reads the whole open file into the base.
  virtual void Lire(const TRecepteurLegende& legende, IProgression* progression, Intf<IResultat>& erreur) = 0;
  // Writes the whole base into `destination`, or into the file when null.
  virtual void Ecrire(IFormatter* destination, IProgression* progression, Intf<IResultat>& erreur,
                      bool reessayer) = 0;
  // The content of the PARAM section (nothing for a plain base file).
  virtual void LireParametresBase(IFormatter* formateur, Intf<IResultat>& erreur) = 0;
  virtual void EcrireParametresBase(IFormatter* formateur, Intf<IResultat>& erreur) = 0;
  // The Xi class names of the tables the last Lire read.
  virtual std::set<std::string> GetClassesXiLues() = 0;
  // The bytes the last Lire read were not the open file's: the offset of a
  // torn last CMD section found there means nothing for the file.
  virtual void OublierDechirure() = 0;
};

class TFichierNetBase : public TImplemente<TObjetInterfacable, IFichierNetBase, INetEnvoiPartiel, IFichierNetFormate> {
 public:
  // `base` owns the object (through its interface); `extension` with its dot.
  explicit TFichierNetBase(TNetBase* base, std::string extension = ".kal");
  ~TFichierNetBase() override;

  // --- own virtual operations
  void ActiverEnvoiPartiel() override;
  void DesactiverEnvoiPartiel() override;
  // Header and PARAM section; DATA sections; CMD sections (replayed).
  virtual void LireParametres(TNetFormatter& formateur, Intf<IResultat>& erreurs);
  virtual void LireNetDonnees(TNetFormatter& formateur, const TRecepteurLegende& legende, IProgression* progression,
                              Intf<IResultat>& erreurs);
  virtual void LireCommandes(TNetFormatter& formateur, Intf<IResultat>& erreurs);
  virtual void EcrireEntete(TNetFormatter& formateur, Intf<IResultat>& erreurs);
  virtual void EcrireNetDonnees(TNetFormatter& formateur, IProgression* progression, Intf<IResultat>& erreurs);

  // --- IFichierNetBase
  void SetExtension(const std::string& extension) override;
  std::string GetExtension() override { return FExtension; }
  std::string GetNomFichier() override { return FNomFichier; }
  Intf<IResultat> SetNomFichier(const std::string& nom, bool prendreExtension) override;
  bool FichierOuvertValide() override;
  bool FichierExiste() override;
  bool SupprimerFichier() override;
  TFichierReseau* GetFichierOuvert() override { return FFichierOuvert.get(); }
  void SetFichierOuvert(std::unique_ptr<TFichierReseau> fichier) override { FFichierOuvert = std::move(fichier); }
  std::unique_ptr<TFichierReseau> PrendreFichierOuvert() override { return std::move(FFichierOuvert); }
  TNetBase* GetNetBase() override { return FBase; }
  void PreparerCible(const std::string& cible, Intf<IResultat>& erreur) override;
  void CopierFichier(const std::string& cible, bool depuisDisque, Intf<IResultat>& erreur) override;
  void EcrireFichierDans(IFormatter* formateur) override;
  bool SignalerFichier(const TVisiteurFichier& visiteur) override;
  void CreerFichier(TypeModeOuvertureFichier mode, Intf<IResultat>& erreur) override;
  void OuvrirFichier(TypeModeOuvertureFichier mode, bool reessayer, Intf<IResultat>& erreur) override;
  int GetErreurOuverture() override { return FErreurOuverture; }
  void FermerFichier() override;
  void Vider() override;
  bool AVider() override { return FAVider; }
  int64_t GetTaille() override;
  uint8_t GetGenreFormat() override { return 0; }
  void ReouvrirSiNecessaire(bool autorise) override;
  void Reconnecter() override;
  void AjouterNetDonnee(TCustomNetDonnee* donnee) override;
  bool AvecCommandes() override { return FAvecCommandes; }
  void EcrireCommandes(const std::vector<TypeCommandeSerialisee>& commandes, Intf<IResultat>& erreur) override;
  void SetValeurBase(uint32_t valeur) override { FValeurBase = valeur; }
  void Lire(const TRecepteurLegende& legende, IProgression* progression, Intf<IResultat>& erreur) override;
  void Ecrire(IFormatter* destination, IProgression* progression, Intf<IResultat>& erreur, bool reessayer) override;
  void LireParametresBase(IFormatter*, Intf<IResultat>& erreur) override { erreur = nullptr; }
  void EcrireParametresBase(IFormatter*, Intf<IResultat>& erreur) override { erreur = nullptr; }

  // --- INetEnvoiPartiel
  bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
  void SetEnvoiPartiel(bool valeur) override;

  // --- IFichierNetFormate (what the formatters ask)
  std::string GetIdentifiantBase() override;
  uint32_t GetFlagsBase() override;
  TypeVersion GetVersionBase() override;
  int32_t GetNombreNetDonnees() override { return static_cast<int32_t>(FDonnees.size()); }
  void RecevoirEntete(const TypeEnteteNetBase& entete, uint32_t produit, const TypeVersion& version) override;
  void EcrireParametresBase(IFormatter* formateur) override;
  void LireParametresBase(IFormatter* formateur) override;
  TObjetSerialisable* GetNetDonneeParNom(const std::string& nom) override;

  std::set<std::string> GetClassesXiLues() override { return FClassesXiLues; }
  void OublierDechirure() override { FPositionDechirure = -1; }

  // The items in write order.
  const std::vector<TCustomNetDonnee*>& Donnees() const { return FDonnees; }
  // The offset of a torn last CMD section dropped by the last Lire (the next
  // append starts there); -1 when none.
  int64_t PositionDechirure() const { return FPositionDechirure; }
  uint32_t ValeurBase() const { return FValeurBase; }
  // The permission bits of the files CreerFichier creates (0644 by default).
  void SetModeCreation(unsigned mode) { FModeCreation = mode; }

 protected:
  // The base's formatter classes; raises when the base has none.
  const TListeNetFormatterClass& ListeFormatters() const;
  void RetirerDonnee(TCustomNetDonnee* donnee);

  TNetBase* FBase;
  std::string FExtension;
  std::string FNomFichier;
  std::vector<TCustomNetDonnee*> FDonnees;
  std::unique_ptr<TFichierReseau> FFichierOuvert;
  TNetFormatter* FFormateurLecture = nullptr;
  TNetFormatter* FFormateurEcriture = nullptr;
  std::set<std::string> FClassesXiLues;
  bool FAvecCommandes = false;
  bool FEnvoiPartiel = false;
  bool FAVider = false;
  int64_t FPositionDechirure = -1;
  uint32_t FValeurBase = 0;
  // The permission bits of a file this object creates.
  unsigned FModeCreation = 0644;
  int FErreurOuverture = 0;

 private:
  void EcrireUneFois(IFormatter* destination, IProgression* progression, Intf<IResultat>& erreur);
};

// One command as a CMD section (what TypeCommandeSerialisee.Flux holds),
// written with the class of formatter `classe`, with the given actions.
TypeCommandeSerialisee SerialiserCommandeFichier(TCommandeModification& commande, TNetFormatterClass classe,
                                                TypeActionsCommandeSerialisee actions);

}  // namespace kc
