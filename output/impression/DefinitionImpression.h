#pragma once
// The print definitions: the process-wide registry of what can be printed.
// Print forms are declared at addresses made of identifiers joined by "."
// (the display collections' address builder), each with the property key of
// its settings; every key has a property tree, made empty on first use; the
// common print options travel as a TLV stream; the connected user's
// settings are kept on the data server as an XML print format
// ("FormatImpression") through the print-format service.
//
// The server registers the product's object (TDefinitionImpressionKC) in the
// extension registry under IDefinitionImpression and IDefinitionImpressionKC.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"
#include "core/settings/Proprietes.h"
#include "model/services/Documents_idl.h"

namespace kc {

class TOptionsImpressionCommun;
class TOptionsImpressionCommunKC;
class TStream;

// The reserved key: no settings; never stored, its tree is null.
inline constexpr char kImpAucunePropriete[] = "ImpAucunePropriete";

// A print form: receives its address's identifiers, the tree of its key, the
// key and one argument, then is shown modally.
class TFormImpression {
 public:
  virtual ~TFormImpression() = default;
  virtual void Preparer(const std::vector<std::string>& ids, TProprietes* proprietes, const std::string& cle,
                        int32_t argument) = 0;
  virtual void AfficherModal() = 0;
};
// The "class" of a form: makes one.
using TClasseFormImpression = std::unique_ptr<TFormImpression> (*)();

class TDefFormImpression {
 public:
  TClasseFormImpression InstanceClass = nullptr;
  std::string ClePropriete;
  std::vector<std::string> IDs;
  int32_t OrdEnumereListe = -1;
};

struct IDefinitionImpression : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E4F7BDE2-045D-4C77-84BB-AB957ADA229F}");
  virtual std::string ConstruireAdresse(const std::vector<std::string>& ids) = 0;
  virtual void DecomposerAdresse(const std::string& adresse, std::vector<std::string>& ids) = 0;
  virtual bool FormulaireCourantDeclare() = 0;
  virtual bool AdresseCouranteDeclaree() = 0;
  virtual bool ImprimerFormulaireCourant() = 0;
  virtual bool DeclarerClePropriete(const std::string& cle) = 0;
  virtual bool ImprimerDepuisAdresse(const std::vector<std::string>& ids, int32_t argument) = 0;
  virtual void Reinitialiser() = 0;
  virtual bool EcrireDansFlux(TStream& flux) = 0;
  virtual bool LireDepuisFlux(TStream& flux) = 0;
  // Null for the reserved key and for an undeclared key; the declared key's
  // tree (kept by the definitions); for an empty key, a new tree the caller
  // owns (see ProprietesDeTout).
  virtual TProprietes* ProprietesDe(const std::string& cle) = 0;
  virtual void AffecterProprietes(const std::string& cle, TProprietes* proprietes) = 0;
  virtual bool ProprietesDifferentes(const TProprietes* a, const TProprietes* b) = 0;
  virtual void DeclarerFormulaire(TClasseFormImpression classe, const std::vector<std::string>& ids,
                                  const std::string& cle) = 0;
  virtual void DeclarerFormulaireAvecListe(TClasseFormImpression classe, const std::vector<std::string>& ids,
                                           int32_t ordEnumereListe, const std::string& cle) = 0;
  virtual void DeclarerAdresse(const std::vector<std::string>& ids) = 0;
  virtual bool EnregistrerFormatUtilisateur() = 0;
  virtual bool ImprimanteDisponible() = 0;
  virtual bool ImprimanteDisponibleSansMessage() = 0;
  virtual TOptionsImpressionCommun& OptionsCommunes() = 0;
};

struct IDefinitionImpressionKC : IDefinitionImpression {
  static constexpr TGUID IID = TGUID::Parse("{CB825DB9-6421-45A4-8691-514C68E6EAB4}");
  virtual TOptionsImpressionCommunKC& OptionsCommunesKC() = 0;
  // The sub-tree at the path, added empty when missing.
  virtual TProprietes* SousProprietes(TProprietes& proprietes, const std::string& chemin) = 0;
};

class TDefinitionImpression : public TImplemente<TObjetInterfacable, IDefinitionImpressionKC> {
 public:
  TDefinitionImpression();
  ~TDefinitionImpression() override;

  std::string ConstruireAdresse(const std::vector<std::string>& ids) override;
  void DecomposerAdresse(const std::string& adresse, std::vector<std::string>& ids) override;
  bool FormulaireCourantDeclare() override { return false; }
  bool AdresseCouranteDeclaree() override { return false; }
  bool ImprimerFormulaireCourant() override { return false; }
  bool DeclarerClePropriete(const std::string& cle) override;
  bool ImprimerDepuisAdresse(const std::vector<std::string>& ids, int32_t argument) override;
  void Reinitialiser() override;
  bool EcrireDansFlux(TStream&) override { return false; }
  bool LireDepuisFlux(TStream&) override { return false; }
  TProprietes* ProprietesDe(const std::string& cle) override;
  void AffecterProprietes(const std::string&, TProprietes*) override {}
  bool ProprietesDifferentes(const TProprietes*, const TProprietes*) override { return false; }
  void DeclarerFormulaire(TClasseFormImpression classe, const std::vector<std::string>& ids,
                          const std::string& cle) override;
  void DeclarerFormulaireAvecListe(TClasseFormImpression classe, const std::vector<std::string>& ids,
                                   int32_t ordEnumereListe, const std::string& cle) override;
  void DeclarerAdresse(const std::vector<std::string>& ids) override;
  bool EnregistrerFormatUtilisateur() override { return false; }
  // True when the system lists a printer; otherwise "Aucune imprimante n'est
  // disponible" under "Impression impossible !" and false.
  bool ImprimanteDisponible() override;
  bool ImprimanteDisponibleSansMessage() override;
  TOptionsImpressionCommun& OptionsCommunes() override { return *FOptionsCommunes; }
  TOptionsImpressionCommunKC& OptionsCommunesKC() override;
  TProprietes* SousProprietes(TProprietes& proprietes, const std::string& chemin) override;

  // With a printer and a form declared at the address: the form made,
  // prepared and shown modally; true.
  virtual bool OuvrirFormulaire(const std::string& adresse, int32_t argument);

  // The declared keys, in declaration order.
  std::vector<std::string> ClesDeclarees() const;
  bool AdresseDeclaree(const std::string& adresse) const;
  const TDefFormImpression* FormulaireA(const std::string& adresse) const;
  // A new tree with a copy of every declared key's tree under the key (keys
  // without tree skipped).
  std::unique_ptr<TProprietes> ProprietesDeTout() const;

  // The list of printers the tests may replace (null: the system's).
  using TListeImprimantes = std::vector<std::string> (*)();
  static void SetListeImprimantes(TListeImprimantes liste);

 protected:
  bool ChercherInterface(const TGUID& iid, void** obj) override;
  virtual std::unique_ptr<TOptionsImpressionCommun> CreerOptionsCommunes();
  // Called at the end of the constructor of the product's class.
  virtual void Initialiser() {}
  bool CleDeclaree(const std::string& cle) const;

  struct TCle {
    std::string Nom;
    std::unique_ptr<TProprietes> Arbre;
  };
  std::vector<TCle> FCles;
  std::map<std::string, TDefFormImpression> FFormulaires;
  std::vector<std::string> FAdresses;
  std::unique_ptr<TOptionsImpressionCommun> FOptionsCommunes;
};

// The product's print definitions.
class TDefinitionImpressionKC : public TDefinitionImpression {
 public:
  TDefinitionImpressionKC();

  // A declared key's tree, made again empty on every request when
  // ReinitialisationParametres is set.
  TProprietes* ProprietesDe(const std::string& cle) override;
  void AffecterProprietes(const std::string& cle, TProprietes* proprietes) override;
  bool ProprietesDifferentes(const TProprietes* a, const TProprietes* b) override;
  // "PropsImpression.PropsImpressionCommunes" as TLV; false when anything
  // raised.
  bool EcrireDansFlux(TStream& flux) override;
  // The common options from the TLV tree, then every declared key's tree
  // from the user's print format.
  bool LireDepuisFlux(TStream& flux) override;
  bool EnregistrerFormatUtilisateur() override;

  bool ReinitialisationParametres = false;

  // The user's print format as a tree (empty when absent, invalid or of
  // another root); every error leaves the tree as far as it was read.
  std::unique_ptr<TProprietes> LireFormatUtilisateur();
  // Writes the tree as the user's print format; raises on failure.
  void EcrireFormatUtilisateur(const TProprietes& proprietes);
  // False when there is no record; removes an invalid file when asked.
  bool VerifierFormatUtilisateur(bool supprimerSiInvalide);

  // The per-user name: "UTILISATEURS\" + the print-settings file name of the
  // connected user for file kind 4.
  virtual std::string NomFormatUtilisateur();
  // The print-format service of the current base (null: none).
  virtual Intf<IServiceFormatImpression> ServiceFormat();
  // The number of the personal format of that name (0: none).
  virtual uint32_t ChercherFormat(const std::string& nom);

  // The XML text of a tree as the user's print format, and back.
  static std::string FormatEnXml(const TProprietes& proprietes);
  static void XmlEnFormat(const std::string& texte, TProprietes& proprietes);

 protected:
  std::unique_ptr<TOptionsImpressionCommun> CreerOptionsCommunes() override;
  bool ChercherInterface(const TGUID& iid, void** obj) override;
};

}  // namespace kc
