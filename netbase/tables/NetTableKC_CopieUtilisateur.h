#pragma once
// "COPIEUTILISATEUR": the base's copies of the users of the users base, from
// file version 8.0.0.0 on (files older than 10.0.0 kept no first name). A
// copy read from a section keeps its link to its original only while the
// original bears the copy's names; after the section the users-base
// synchronisation runs with the file's version, and so it does for an
// empty table.

#include <cstdint>
#include <string>

#include "model/Administres.h"
#include "model/AutorisationsProfesseurs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetCopieUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentOriginal = 0;  // the user in the users base; 0: not linked
  std::string Nom;
  std::string Prenom;
  uint32_t IdentCopieGroupe = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetCopieUtilisateur, (), (Ident, IdentOriginal, Nom, Prenom, IdentCopieGroupe))

struct TypeNetCopieUtilisateurAvant10_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentOriginal = 0;
  std::string Nom;
  uint32_t IdentCopieGroupe = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetCopieUtilisateurAvant10_0_0, (), (Ident, IdentOriginal, Nom, IdentCopieGroupe))

// The users and groups tables of the registered users base; null when no
// users base is registered (every original is then absent).
TXiUtilisateur* XiUtilisateursOriginaux();
TXiGroupeUtilisateurs* XiGroupesOriginaux();

// The number of the original of a copy read: the article of `originaux`
// bearing `identOriginal` (0 when none); for a copy read from a section or
// created (kind C), 0 also when the original's names are no longer the
// copy's (compared exactly).
uint32_t NumeroOriginalUtilisateur(uint32_t identOriginal, const std::string& nom, const std::string& prenom,
                                   TypeNetCommande commande);
uint32_t NumeroOriginalGroupe(uint32_t identOriginal, const std::string& nom, TypeNetCommande commande);

// Both readers: F with or without the first name.
template <class F>
class TNetCopieUtilisateur_Base : public TNetXiKCType<TypeCopieUtilisateur, F> {
 public:
  using TNetXiKCType<TypeCopieUtilisateur, F>::TNetXiKCType;

  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeCopieUtilisateur& a, TypeNetCommande commande) override {
    Intf<IResultat> e;
    a.Ident = f.Ident;
    a.Nom = f.Nom;
    if constexpr (requires { f.Prenom; })
      a.Prenom = f.Prenom;
    else
      a.Prenom.clear();
    a.NoOriginal = NumeroOriginalUtilisateur(f.IdentOriginal, a.Nom, a.Prenom, commande);
    a.NoCopieGroupe = ResoudreReference(TableKC<TXiCopieGroupeUtilisateur>(this->FBaseXiKC), f.IdentCopieGroupe, false,
                                        this->FXi, e, true, 0);
    return e;
  }
  Intf<IResultat> ArticleVersEnregistrement(const TypeCopieUtilisateur& a, F& f, TypeNetCommande, uint32_t) override {
    Intf<IResultat> e;
    f.Ident = a.Ident;
    TXiUtilisateur* originaux = XiUtilisateursOriginaux();
    f.IdentOriginal = originaux && a.NoOriginal != 0 && originaux->ArticleExiste(a.NoOriginal)
                          ? originaux->IdentDeNumero(a.NoOriginal)
                          : 0;
    f.Nom = a.Nom;
    if constexpr (requires { f.Prenom; }) f.Prenom = a.Prenom;
    f.IdentCopieGroupe = ResoudreReferenceNumero(TableKC<TXiCopieGroupeUtilisateur>(this->FBaseXiKC), a.NoCopieGroupe,
                                                 false, this->FXi, e);
    return e;
  }
};

class TNetCopieUtilisateur : public TNetCopieUtilisateur_Base<TypeNetCopieUtilisateur> {
  KC_CLASSE(TNetCopieUtilisateur, TNetXiKC)

 public:
  using TNetCopieUtilisateur_Base::TNetCopieUtilisateur_Base;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetCopieUtilisateurAvant10_0_0 : public TNetCopieUtilisateur_Base<TypeNetCopieUtilisateurAvant10_0_0> {
  KC_CLASSE(TNetCopieUtilisateurAvant10_0_0, TNetXiKC)

 public:
  using TNetCopieUtilisateur_Base::TNetCopieUtilisateur_Base;
};

// An empty table: the users-base synchronisation of the copies, with the
// version of the file read.
class TGestionnaireArticlesInitiauxCopieUtilisateur : public TGestionnaireArticlesInitiauxKC {
 public:
  TGestionnaireArticlesInitiauxCopieUtilisateur(TBaseXi* base, TypeVersion version)
      : TGestionnaireArticlesInitiauxKC(base), FVersion(std::move(version)) {}
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;

 private:
  TypeVersion FVersion;
};

// After the table's section: the same synchronisation.
class TSynchronisationCopieUtilisateur : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  static constexpr const char* kNom = "SynchronisationCopieUtilisteur";
  TSynchronisationCopieUtilisateur(TBaseXi* base, TypeVersion version)
      : TImplemente(true), FBaseXiKC(base), FVersion(std::move(version)) {}
  void ConvertirPostTable();
  void Executer(const std::type_info&, Intf<IResultat>&) override { ConvertirPostTable(); }

 private:
  TBaseXi* FBaseXiKC;
  TypeVersion FVersion;
};

struct TInstanciateurCopieUtilisateur {
  static TDeclarationTable Declaration(TBaseXi* base, const TypeVersion& version);
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
