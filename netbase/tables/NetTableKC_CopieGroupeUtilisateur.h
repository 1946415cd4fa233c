#pragma once
// "CopieGroupeUtilisateur": the base's copies of the user groups of the
// users base, from file version 8.0.0.0 on. A copy read from a section keeps
// its link to its original only while the original bears the copy's name;
// after the section (and for an empty table) the users-base synchronisation
// of the group copies runs.

#include <cstdint>
#include <string>

#include "model/Administres.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetCopieGroupeUtilisateur {
  uint32_t Ident = 0;
  uint32_t IdentOriginal = 0;  // the group in the users base; 0: not linked
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetCopieGroupeUtilisateur, (), (Ident, IdentOriginal, Nom))

template <class F>
class TNetCopieGroupeUtilisateur_Base : public TNetXiKCType<TypeCopieGroupeUtilisateur, F> {
 public:
  using TNetXiKCType<TypeCopieGroupeUtilisateur, F>::TNetXiKCType;
};

class TNetCopieGroupeUtilisateur : public TNetCopieGroupeUtilisateur_Base<TypeNetCopieGroupeUtilisateur> {
  KC_CLASSE(TNetCopieGroupeUtilisateur, TNetXiKC)

 public:
  using TNetCopieGroupeUtilisateur_Base::TNetCopieGroupeUtilisateur_Base;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetCopieGroupeUtilisateur& f, TypeCopieGroupeUtilisateur& a,
                                            TypeNetCommande commande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeCopieGroupeUtilisateur& a, TypeNetCopieGroupeUtilisateur& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TGestionnaireArticlesInitiauxCopieGroupeUtilisateur : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

class TSynchronisationCopieGroupeUtilisateur : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  static constexpr const char* kNom = "SynchronisationCopieGroupeUtilisteur";
  explicit TSynchronisationCopieGroupeUtilisateur(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  void ConvertirPostTable();
  void Executer(const std::type_info&, Intf<IResultat>&) override { ConvertirPostTable(); }

 private:
  TBaseXi* FBaseXiKC;
};

struct TInstanciateurCopieGroupeUtilisateur {
  static TDeclarationTable Declaration(TBaseXi* base);
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration(base.BaseXi())); }
};

}  // namespace kc
