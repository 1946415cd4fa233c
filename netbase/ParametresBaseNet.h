#pragma once
// The "PARAMBASE" datum, which routes modification commands to the
// parameter blocks of the base, and "MP", the command that changes one
// block: its tag, the number of the change operation and the named typed
// arguments the block's parameter object takes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/stream/Parametres.h"
#include "netbase/Commandes.h"

namespace kc {

class TCommandeModificationParametreBase : public TCommandeModification {
  KC_CLASSE(TCommandeModificationParametreBase, TCommandeModification)

 public:
  explicit TCommandeModificationParametreBase(bool libererSurDerniereRef = true)
      : TCommandeModification(libererSurDerniereRef) {}
  TCommandeModificationParametreBase(TCustomNetDonnee* cible, std::string tag, int32_t operation,
                                     const std::vector<Intf<ICustomParametre>>& arguments);

  // The target's name, the tag, the operation, the argument count, then
  // each argument's name and the argument as an object (elements purpose).
  void SerialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The count is checked against the bytes left, and each argument must be
  // a typed parameter, before anything is built ("Erreur de lecture du
  // flux").
  void DeserialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  const std::string& Tag() const { return FTag; }
  int32_t Operation() const { return FOperation; }
  // The arguments (an empty dictionary before any was read or given).
  const TDictionnaireParametres& Arguments();

  static Intf<IMetaInfo> GetMetaInfoAlias();
  static void DeclarerMetaInfoClasse(IMetaInfoClasse* entree);

 private:
  std::string FTag;
  int32_t FOperation = 0;
  std::unique_ptr<TDictionnaireParametres> FArguments;
};

// "PARAMBASE": the blocks by tag (the base's dictionary). It writes no
// section of its own.
class TNetDonneeParametresBase : public TCustomNetDonnee {
  KC_CLASSE(TNetDonneeParametresBase, TCustomNetDonnee)

 public:
  explicit TNetDonneeParametresBase(TNetBaseTrans* base);
  void LireEntete(IFormatter*, Intf<IResultat>&) override {}
  void LireDonnees(IFormatter*, Intf<IResultat>&) override {}
  void EcrireEntete(IFormatter*, Intf<IResultat>&) override {}
  void EcrireDonnees(IFormatter*, Intf<IResultat>&) override {}

  // Under its tag; a null block is ignored.
  void AjouterNetParametresBase(TPossede<TNetParametresBase> bloc);
  TNetParametresBase* GetParametre(const std::string& tag) const;

  // Has the block's parameter object apply an "MP". A tag that names no
  // block, or a block without parameter object, gives an error naming the
  // tag and applies nothing; the parameter object's own exceptions (an
  // argument missing: "Nom de paramètres inconnu") pass.
  void AppliquerCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) override;
};

// The product's datum, which base files hold from version 7.0.0.0 on.
class TNetDonneeParametresBaseKC : public TNetDonneeParametresBase {
  KC_CLASSE(TNetDonneeParametresBaseKC, TNetDonneeParametresBase)

 public:
  explicit TNetDonneeParametresBaseKC(TNetBaseTrans* base);
};

// Registers "MP" and its alias.
void DeclarerCommandeParametresBase();

}  // namespace kc
