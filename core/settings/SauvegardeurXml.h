#pragma once
// Savers of property trees. TSauvegardeurXML writes a tree as child elements
// of one XML node and reads it back: one element per entry, in the tree's
// name order, its tag the value's type ("Integer", "Cardinal", "Int64",
// "Extended", "String", "Boolean", "Proprietes", "Set", "Blob",
// "TDateTime"), its attribute "nom" the entry's name, the value in the
// attribute "val" or in the element's content (String, Set and Blob as text,
// Proprietes as child elements).

#include <memory>

#include "core/settings/Proprietes.h"
#include "platform/Xml.h"

namespace kc {

class EExceptionSauvegardeur : public EExceptionPropriete {
 public:
  using EExceptionPropriete::EExceptionPropriete;
};
class EExceptionSauvegardeurXML : public EExceptionSauvegardeur {
 public:
  using EExceptionSauvegardeur::EExceptionSauvegardeur;
};

class TSauvegardeur {
 public:
  virtual ~TSauvegardeur() = default;
  virtual int Lire(TProprietes& props) = 0;
  virtual void Ecrire(const TProprietes& props) = 0;
  virtual void Rewind() = 0;
};

class TSauvegardeurXML : public TSauvegardeur {
 public:
  // Sub-trees nested deeper than this in a document are refused.
  static constexpr int kProfondeurMax = 64;

  explicit TSauvegardeurXML(platform::TNoeudXml noeud, int profondeur = 0)
      : FNode(std::move(noeud)), FProfondeur(profondeur) {}

  // Empties the tree, then reads every child element of the node; 0.
  // Raises EExceptionSauvegardeurXML "Tag de type inconnu : %s" for an
  // unknown tag; conversion errors of the values propagate.
  int Lire(TProprietes& props) override;
  // Writes the entries after the children the node already has.
  void Ecrire(const TProprietes& props) override;
  void Rewind() override {}

  static void EcrireXML(const TProprietes& props, platform::TNoeudXml noeud);
  static int LireXML(TProprietes& props, platform::TNoeudXml noeud);

 private:
  platform::TNoeudXml FNode;
  int FProfondeur;
};

}  // namespace kc
