#pragma once
// "PERSONNEL": the staff besides the teachers, from file version 10.0.0.0
// on. Files older than 11.0.0 kept the logins and the password (in clear)
// in the staff record: their reader moves them into identities of the
// authentication table once the record is in. After the section (and for
// an empty table) the users-base synchronisation of the staff runs.
//
// The clear texts of older records go only into the scrambled records'
// setters: never into a trace, a report, a journal or an exception text.

#include <cstdint>
#include <string>

#include "model/Personnels.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPersonnel {
  uint32_t Ident = 0;
  TypeGenrePersonnel Genre = TypeGenrePersonnel::GP_Appariteur;
  uint32_t IdentTableExterne = 0;  // the user copy; 0 for none
  TypeEspacePointNet EspacePNet = TypeEspacePointNet::EPN_Aucun;
  uint32_t IdentCivilite = 0;
  std::string Nom;
  std::string Prenoms;
  std::string Email;
  std::string TelephoneFixe;
  TypeTelephonePortable TelephonePortable;
};
BOOST_DESCRIBE_STRUCT(TypeNetPersonnel, (),
                      (Ident, Genre, IdentTableExterne, EspacePNet, IdentCivilite, Nom, Prenoms, Email, TelephoneFixe,
                       TelephonePortable))

struct TypeNetPersonnelAvant11_0_0 : TypeNetPersonnel {
  std::string IdentifiantCAS;
  std::string IdentifiantConnexion;
  std::string MotDePasse;  // in clear
};
BOOST_DESCRIBE_STRUCT(TypeNetPersonnelAvant11_0_0, (TypeNetPersonnel),
                      (IdentifiantCAS, IdentifiantConnexion, MotDePasse))

// Both readers.
template <class F>
class TNetPersonnel_Base : public TNetXiKCType<TypePersonnel, F> {
 public:
  using TNetXiKCType<TypePersonnel, F>::TNetXiKCType;

  Intf<IResultat> EnregistrementVersArticle(const F& f, TypePersonnel& a, TypeNetCommande) override {
    Intf<IResultat> e;
    CopierChampsHomonymes(static_cast<const TypeNetPersonnel&>(f), a);
    a.NoTableExterne =
        ResoudreReference(TableKC<TXiCopieUtilisateur>(this->FBaseXiKC), f.IdentTableExterne, false, this->FXi, e);
    a.NumeroCivilite = ResoudreReference(TableKC<TXiCivilite>(this->FBaseXiKC), f.IdentCivilite, false, this->FXi, e);
    return e;
  }
};

class TNetPersonnel : public TNetPersonnel_Base<TypeNetPersonnel> {
  KC_CLASSE(TNetPersonnel, TNetXiKC)

 public:
  using TNetPersonnel_Base::TNetPersonnel_Base;
  Intf<IResultat> ArticleVersEnregistrement(const TypePersonnel& a, TypeNetPersonnel& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The genre and the web space as texts.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Moves the logins of a staff record of a file older than 11.0.0 into
// identities, once the record is in: the product's login (made unique among
// the staff's; the surname without blanks when there was none) with the
// record's password, hidden; the CAS login with an empty password.
class TActionPLAIdentifiantsPersonnelAvant11_0_0 : public TActionPostLectureArticleKC {
 public:
  using TActionPostLectureArticleKC::TActionPostLectureArticleKC;
  void Init() override;
  // The texts in clear go straight into the scrambled records; activates
  // the action.
  void SetInfos(const std::string& identifiantConnexion, const std::string& identifiantCAS,
                const std::string& motDePasse);
  Intf<IResultat> Executer(uint32_t numeroArticle) override;

 private:
  TypeLoginChiffre FIdentifiantConnexion;
  TypeLoginChiffre FIdentifiantCAS;
  TypeMotDePasseChiffre FMotDePasse;
};

class TNetPersonnelAvant11_0_0 : public TNetPersonnel_Base<TypeNetPersonnelAvant11_0_0> {
  KC_CLASSE(TNetPersonnelAvant11_0_0, TNetXiKC)

 public:
  using TNetPersonnel_Base::TNetPersonnel_Base;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPersonnelAvant11_0_0& f, TypePersonnel& a,
                                            TypeNetCommande commande) override;
  // A file of an older format is never written (its record holds a
  // password in clear).
  Intf<IResultat> ArticleVersEnregistrement(const TypePersonnel&, TypeNetPersonnelAvant11_0_0&, TypeNetCommande,
                                            uint32_t) override;
};

// An empty table: the users-base synchronisation of the staff, without
// deletions.
class TGestionnaireArticlesInitiauxPersonnel : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

// After the table's section: the same synchronisation.
class TSynchronisationPersonnel : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  static constexpr const char* kNom = "SynchronisationPersonnel";
  explicit TSynchronisationPersonnel(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  void ConvertirPostTable();
  void Executer(const std::type_info&, Intf<IResultat>&) override { ConvertirPostTable(); }

 private:
  TBaseXi* FBaseXiKC;
};

struct TInstanciateurPersonnel {
  static TDeclarationTable Declaration(TBaseXi* base);
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration(base.BaseXi())); }
};

}  // namespace kc
