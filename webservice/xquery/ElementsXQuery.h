#pragma once
// The nodes of the query engine's two trees: the parse tree (one
// TElementParserXQuery per recognised production: its name, where it starts,
// a type text, a text and its children) and the tree of the simple types
// (TElementType: a name and children). A node holds counted references to its
// children and none to its parent: a tree goes with the last reference to its
// root or to a node taken out of it.
//
// Texts are UTF-8. Name searches (Chercher, ChercherChemin) compare with the
// case-insensitive comparison of the program's locale; EstNomme upper-cases
// in ASCII only, which is how the resolver tells the children apart.

#include <cstdint>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IElementParserXQuery : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0272A7EC-5948-4681-B4DC-EE7D0E19A6D1}");
  virtual int32_t GetColonne() = 0;
  virtual int32_t GetLigne() = 0;
  virtual std::string GetNom() = 0;
  virtual std::string GetType() = 0;
  virtual std::string GetTexte() = 0;
  // The first node of the subtree named aNom, the node itself first; null when none.
  virtual Intf<IElementParserXQuery> Chercher(const std::string& aNom) = 0;
  // True when the name equals aNom once both are upper-cased in ASCII.
  virtual bool EstNomme(const std::string& aNom) = 0;
  // Appends a child; answers its position, from 0.
  virtual int32_t AjouterFils(const Intf<IElementParserXQuery>& aFils) = 0;
  // Appends this node to aPere's children; nothing when aPere is null.
  virtual void AttacherA(const Intf<IElementParserXQuery>& aPere) = 0;
  // The child at aRang, from 0; raises ERangeError outside the list.
  virtual Intf<IElementParserXQuery> GetFils(int32_t aRang) = 0;
  virtual int32_t NombreFils() = 0;
  // Appends aType to the type text.
  virtual void AjouterType(const std::string& aType) = 0;
  // Appends the type text of the child at aRang.
  virtual void AjouterTypeDuFils(int32_t aRang) = 0;
  // The text becomes the trimmed text, one blank and aTexte, trimmed.
  virtual void AjouterTexte(const std::string& aTexte) = 0;
  // AjouterTexte of the trimmed text of the child at aRang.
  virtual void AjouterTexteDuFils(int32_t aRang) = 0;
  virtual void SetType(const std::string& aType) = 0;
  virtual void SetTexte(const std::string& aTexte) = 0;
  // The subtree drawn on several lines ("\r\n" before each node).
  virtual std::string GetArborescence() = 0;
};

struct IElementType : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{495B69BD-F720-48EB-B91D-85275FED6DC4}");
  // Appends a child; answers its position, from 0.
  virtual int32_t AjouterFils(const Intf<IElementType>& aFils) = 0;
  // Appends this node to aPere's children; nothing when aPere is null.
  virtual void AttacherA(const Intf<IElementType>& aPere) = 0;
  virtual std::string GetNom() = 0;
  // Depth-first search of aNom, the node itself first. On success aChemin
  // (when given) receives the ancestors of the node found, from this node
  // down to its parent; a failed search leaves aChemin as it was.
  virtual void ChercherChemin(const std::string& aNom, std::vector<Intf<IElementType>>* aChemin,
                              Intf<IElementType>& resultat) = 0;
  virtual void SetNom(const std::string& aNom) = 0;
};

class TElementParserXQuery : public TImplemente<TObjetInterfacable, IElementParserXQuery> {
 public:
  TElementParserXQuery(std::string aNom, int32_t aColonne, int32_t aLigne);

  int32_t GetColonne() override { return FColonneDebut; }
  int32_t GetLigne() override { return FLigneDebut; }
  std::string GetNom() override { return FNom; }
  std::string GetType() override { return FType; }
  std::string GetTexte() override { return FTexte; }
  Intf<IElementParserXQuery> Chercher(const std::string& aNom) override;
  bool EstNomme(const std::string& aNom) override;
  int32_t AjouterFils(const Intf<IElementParserXQuery>& aFils) override;
  void AttacherA(const Intf<IElementParserXQuery>& aPere) override;
  Intf<IElementParserXQuery> GetFils(int32_t aRang) override;
  int32_t NombreFils() override { return static_cast<int32_t>(FFils.size()); }
  void AjouterType(const std::string& aType) override { FType += aType; }
  void AjouterTypeDuFils(int32_t aRang) override;
  void AjouterTexte(const std::string& aTexte) override;
  void AjouterTexteDuFils(int32_t aRang) override;
  void SetType(const std::string& aType) override { FType = aType; }
  void SetTexte(const std::string& aTexte) override { FTexte = aTexte; }
  std::string GetArborescence() override;

 private:
  int32_t FColonneDebut;
  std::vector<Intf<IElementParserXQuery>> FFils;
  int32_t FLigneDebut;
  std::string FNom;
  std::string FType;
  std::string FTexte;
};

class TElementType : public TImplemente<TObjetInterfacable, IElementType> {
 public:
  explicit TElementType(std::string aNom);

  int32_t AjouterFils(const Intf<IElementType>& aFils) override;
  void AttacherA(const Intf<IElementType>& aPere) override;
  std::string GetNom() override { return FNom; }
  void ChercherChemin(const std::string& aNom, std::vector<Intf<IElementType>>* aChemin,
                      Intf<IElementType>& resultat) override;
  void SetNom(const std::string& aNom) override { FNom = aNom; }

 private:
  std::vector<Intf<IElementType>> FFils;
  std::string FNom;
};

// A new parse-tree node, counted.
Intf<IElementParserXQuery> NouvelElementParserXQuery(const std::string& aNom, int32_t aColonne, int32_t aLigne);
// A new type node, counted.
Intf<IElementType> NouvelElementType(const std::string& aNom);

// The text without the characters of code 32 or less at both ends.
std::string TrimXQuery(const std::string& texte);
// Both names equal for the locale's case-insensitive comparison.
bool NomsEgauxXQuery(const std::string& a, const std::string& b);

}  // namespace kc
