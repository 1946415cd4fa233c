#pragma once
// Modification commands: one change of a base in serialisable form, sent by
// the data server and appended to the base file, executed on the network
// data item it names. "MA" creates, modifies or deletes one article, "SB"
// deletes several, "NO" replays a service notification. Each command class
// has a two-letter alias in the meta-information registry (the base-file
// formatter writes it in place of the class name); the class entry and the
// alias entry refer to each other through a pair of links that counts
// neither.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/BinaryFormatter.h"
#include "core/stream/ObjetSerialisable.h"
#include "netbase/NetXi.h"

namespace kc {

// --- two interfaces referring to each other without a cycle

struct ILienInterfaces : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{AD4279C9-5EB6-4632-A027-22506A81D04F}");
  virtual IInterface* GetInterface() = 0;
  virtual void SetInterface(IInterface* interface) = 0;
  // The interface linked under another GUID of the same holder; null when none.
  virtual IInterface* GetAutreInterface(const TGUID& guid) = 0;
  virtual void SetAutreInterface(const TGUID& guid, IInterface* interface) = 0;
};

// The links of a set of interfaces, by GUID, held without counting. A link
// leaves the holder when it goes; the holder frees itself with its last link.
class TReferencementMutuelDInterfaces {
 public:
  // The link of the GUID, created when there is none.
  Intf<ILienInterfaces> GetLienInterfaces(const TGUID& guid);
  // Registers the link, or removes the GUID's when null (freeing the holder
  // when it was the last).
  void SetLienInterfaces(const TGUID& guid, ILienInterfaces* lien);
  int32_t GetNombreLiens() const { return static_cast<int32_t>(FAssociations.size()); }
  // The link of the GUID; null when none.
  Intf<ILienInterfaces> GetLienExistant(const TGUID& guid) const;
  // How many holders exist (for the tests of their lifetime).
  static int32_t NombreInstances();

  TReferencementMutuelDInterfaces();
  ~TReferencementMutuelDInterfaces();

 private:
  std::map<TGUID, ILienInterfaces*> FAssociations;
};

// --- aliases of command classes

struct IAvecAliasCommande : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{F820CAB7-61CB-4359-88EE-9530DA93E395}");
  virtual Intf<IMetaInfo> GetMetaInfoAlias() = 0;
};
struct IAliasCommande : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{DD33E7A4-1156-4ADD-8829-CD02BA0ED3C7}");
  virtual Intf<IMetaInfoClasse> GetMetaInfoClasseCommande() = 0;
};

// Gives the class entry `classe` the alias entry `alias` and back. Does
// nothing when the class already has one.
void DeclarerAliasCommande(IMetaInfoClasse* classe, IMetaInfo* alias);
// The command class an alias name stands for; null when the name is no alias.
TClasse ClasseDeAliasCommande(std::string_view alias);
// The alias name of a command class; empty when it has none.
std::string AliasDeClasseCommande(TClasse classe);

// --- purpose of the commands file

struct IFSFichierCommandes : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{E6ADD6D5-013E-48E1-A802-9EACCB18B426}");
  virtual void SerialiserFichierCommandes(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserFichierCommandes(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

// Objects that implement IFSFichierCommandes write their own form; others
// everything (TFSTout).
class TFSFichierCommandes : public TCustomFormatSerialisation {
 public:
  static TypeClasseFormatSerialisation Classe();
  const char* Nom() const override { return "TFSFichierCommandes"; }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override;
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override;
};

// --- commands

class TCommandeModification : public TImplemente<TObjetSerialisable, IFSFichierCommandes> {
  KC_CLASSE(TCommandeModification, TObjetSerialisable)

 public:
  explicit TCommandeModification(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}

  // Under every purpose: the command's own form.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    SerialiserCommande(formateur, format);
  }
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    DeserialiserCommande(formateur, format);
  }
  void SerialiserFichierCommandes(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    SerialiserCommande(formateur, format);
  }
  void DeserialiserFichierCommandes(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    DeserialiserCommande(formateur, format);
  }
  // The target's name.
  virtual void SerialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format);
  // Reads a name and resolves it through the formatter's context (the base
  // being read). A name no item bears leaves the command without target
  // (NomCible keeps it); a name given to something else than an item raises.
  virtual void DeserialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format);
  // Has the target execute the command; errors in `erreur`. A command
  // without target is not executed: its error names the missing item.
  void ExecuterCommande(Intf<IResultat>& erreur);

  TCustomNetDonnee* Cible() const { return FCible; }
  void SetCible(TCustomNetDonnee* cible) {
    FCible = cible;
    if (cible) FNomCible = cible->Nom();
  }
  const std::string& NomCible() const { return FNomCible; }

  // The entry of the class with its instantiators and its alias.
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree);

 protected:
  TCustomNetDonnee* FCible = nullptr;
  std::string FNomCible;
};

class TCommandeModificationArticle : public TCommandeModification {
  KC_CLASSE(TCommandeModificationArticle, TCommandeModification)

 public:
  using TCommandeModification::TCommandeModification;
  virtual void AppliquerSurTable(TNetXi& table, Intf<IResultat>& erreur) = 0;
};

// One article of a table in a command: its Ident and its file record.
class TArticleNetXiSerialise : public TImplemente<TObjetSerialisable, IFSFichierCommandes> {
  KC_CLASSE(TArticleNetXiSerialise, TObjetSerialisable)

 public:
  // With an article number (not 0): the record and Ident of that article.
  TArticleNetXiSerialise(TNetXi* table, uint32_t numero);
  ~TArticleNetXiSerialise() override;

  // Under the full purpose: the one-byte marker, then the block.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserFichierCommandes(IFormatter* formateur, TypeClasseFormatSerialisation) override {
    EcrireBlocArticle(formateur);
  }
  void DeserialiserFichierCommandes(IFormatter* formateur, TypeClasseFormatSerialisation) override {
    LireBlocArticle(formateur);
  }
  // The Ident, the record size, the record.
  virtual void EcrireBlocArticle(IFormatter* formateur);
  // The Ident, a size ignored, the record.
  virtual void LireBlocArticle(IFormatter* formateur);

  uint32_t Ident() const { return FIdent; }
  void SetIdent(uint32_t ident) { FIdent = ident; }
  void* Enregistrement() const { return FEnregistrement; }

 private:
  TNetXi* FTable;
  void* FEnregistrement;
  uint32_t FIdent = 0;
};

// "MA": creation (0), modification (1) or deletion (2) of one article. The
// article block read waits undecoded until the command is executed (it needs
// the table's record layout then).
class TCommandeModificationArticleElementaire : public TCommandeModificationArticle {
  KC_CLASSE(TCommandeModificationArticleElementaire, TCommandeModificationArticle)

 public:
  explicit TCommandeModificationArticleElementaire(bool libererSurDerniereRef = true)
      : TCommandeModificationArticle(libererSurDerniereRef) {}
  // The command of a change of an article of the table.
  TCommandeModificationArticleElementaire(TNetXi* table, int32_t operation, uint32_t numero);
  ~TCommandeModificationArticleElementaire() override;

  void SerialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void AppliquerSurTable(TNetXi& table, Intf<IResultat>& erreur) override;

  int32_t GetOperation() const { return FOperation; }
  // Decode the pending block on first use.
  const void* GetEnregistrement();
  uint32_t GetIdent();
  bool ArticleDecode() const { return FArticle != nullptr; }

  static Intf<IMetaInfo> GetMetaInfoAlias();
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree);

 private:
  void ChargerArticle();

  int32_t FOperation = 0;
  TPossede<TBinaryFormatter> FFormateurEnAttente;
  TypeClasseFormatSerialisation FFormat = nullptr;
  TPossede<TArticleNetXiSerialise> FArticle;
};

// "SB": deletion of several articles.
class TCommandeSuppressionArticlesBatch : public TCommandeModificationArticle {
  KC_CLASSE(TCommandeSuppressionArticlesBatch, TCommandeModificationArticle)

 public:
  explicit TCommandeSuppressionArticlesBatch(bool libererSurDerniereRef = true)
      : TCommandeModificationArticle(libererSurDerniereRef) {}
  TCommandeSuppressionArticlesBatch(TNetXi* table, std::vector<uint32_t> numeros);

  // The count, then each article's Ident (EExceptionArticleInexistant for an
  // article without one).
  void SerialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The count, then the article bearing each Ident; Idents no article bears
  // are dropped.
  void DeserialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void AppliquerSurTable(TNetXi& table, Intf<IResultat>& erreur) override;

  const std::vector<uint32_t>& Numeros() const { return FNumeros; }
  static Intf<IMetaInfo> GetMetaInfoAlias();
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree);

 private:
  std::vector<uint32_t> FNumeros;
};

// "NO": a notification to replay, by service GUID and method position.
class TCommandeNotification : public TCommandeModification {
  KC_CLASSE(TCommandeNotification, TCommandeModification)

 public:
  explicit TCommandeNotification(bool libererSurDerniereRef = true) : TCommandeModification(libererSurDerniereRef) {}
  TCommandeNotification(TCustomNetDonnee* cible, const TGUID& service, int32_t methode,
                        std::vector<uint8_t> parametres);

  void SerialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  const TGUID& Service() const { return FService; }
  int32_t Methode() const { return FMethode; }
  const std::vector<uint8_t>& Parametres() const { return FParametres; }
  static Intf<IMetaInfo> GetMetaInfoAlias();
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree);

 private:
  TGUID FService{};
  int32_t FMethode = 0;
  std::vector<uint8_t> FParametres;
};

// The item "NOTIFICATIONS": executes notification commands through the Xi
// base's invoker manager. It has no content in the base file.
class TNetDonneeNotification : public TCustomNetDonnee {
  KC_CLASSE(TNetDonneeNotification, TCustomNetDonnee)

 public:
  explicit TNetDonneeNotification(TNetBaseTrans* base);
  void LireEntete(IFormatter*, Intf<IResultat>&) override {}
  void LireDonnees(IFormatter*, Intf<IResultat>&) override {}
  void EcrireEntete(IFormatter*, Intf<IResultat>&) override {}
  void EcrireDonnees(IFormatter*, Intf<IResultat>&) override {}
  // InvoquerViaProxy with the service, the method and the parameters; the
  // result is dropped. A failure (unknown service, method outside the
  // service's description, any exception) is given back as the error.
  void AppliquerCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) override;
};

// Registers the command classes with their aliases, the result classes and
// the storage exceptions (can run again).
void InitialiserUnitesNetBase();

}  // namespace kc
