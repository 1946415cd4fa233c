#pragma once
// The companies that take students as interns, their activities, the
// functions people hold in them, and the internship tutors who work there.
// A company embeds its address and its manager; a tutor belongs to one
// company.

#include <cstdint>
#include <string>

#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Coordonnees.h"
#include "model/ListesReference.h"

namespace kc {

// --- activities and functions: reference lists of names
struct TypeActiviteEntreprise {
  uint32_t Ident = 0;
  std::string Nom;  // unique
};
BOOST_DESCRIBE_STRUCT(TypeActiviteEntreprise, (), (Ident, Nom))

struct TypeFonctionDansEntreprise {
  uint32_t Ident = 0;
  std::string Nom;  // unique
};
BOOST_DESCRIBE_STRUCT(TypeFonctionDansEntreprise, (), (Ident, Nom))

// A list of unique names whose articles may be deleted only while nothing
// names them.
template <class T>
class TXiNomsEntreprise_ : public TXiListeReference<T> {
 public:
  TXiNomsEntreprise_() { FIndexNom = this->DeclarerIndex(true, {"Nom"}); }
  TIndexComparaison<T>* FIndexNom;  // unique
};

class TXiActiviteEntreprise_Base : public TXiNomsEntreprise_<TypeActiviteEntreprise> {};
class TXiActiviteEntreprise : public TXiActiviteEntreprise_Base {};

class TXiFonctionDansEntreprise_Base : public TXiNomsEntreprise_<TypeFonctionDansEntreprise> {};
class TXiFonctionDansEntreprise : public TXiFonctionDansEntreprise_Base {};

// --- companies
struct TypeResponsableEntreprise {
  uint32_t NumeroCivilite = 0;  // a civility
  std::string Nom;
  std::string Prenoms;
  uint32_t NumeroFonction = 0;  // a function
  std::string Email;
  std::string TelephoneFixe;
  TypeTelephonePortable TelephonePortable;
  std::string Fax;
};
BOOST_DESCRIBE_STRUCT(TypeResponsableEntreprise, (),
                      (NumeroCivilite, Nom, Prenoms, NumeroFonction, Email, TelephoneFixe, TelephonePortable, Fax))

struct TypeEntreprise {
  uint32_t Ident = 0;
  std::string Nom;
  TypeAdresse Adresse;
  std::string TelephoneFixe;
  TypeTelephonePortable TelephonePortable;
  std::string Fax;
  uint32_t NumeroActiviteEntreprise = 0;
  std::string APE;  // activity code
  TypeResponsableEntreprise Responsable;
  uint32_t Proprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeEntreprise, (),
                      (Ident, Nom, Adresse, TelephoneFixe, TelephonePortable, Fax, NumeroActiviteEntreprise, APE,
                       Responsable, Proprietaire))

class TXiEntreprise_Base : public TXiClientServeur<TypeEntreprise> {
 public:
  // The user copies may be none: new companies then have no owner.
  TXiEntreprise_Base(TXiActiviteEntreprise* activites, TXiCivilite* civilites, TXiCopieUtilisateur* copies,
                     TXiFonctionDansEntreprise* fonctions, TXiLieu* lieux, TXiPays* pays, TXiProvince* provinces);
  void DeclarerReferencements() override;

  TXiActiviteEntreprise* FActivites;
  TXiCivilite* FCivilites;
  TXiCopieUtilisateur* FCopies;
  TXiFonctionDansEntreprise* FFonctions;
  TXiLieu* FLieux;
  TXiPays* FPays;
  TXiProvince* FProvinces;
  TIndexComparaison<TypeEntreprise>* FIndexNom;
  TIndexComparaison<TypeEntreprise>* FIndexActivite;
  TIndexComparaison<TypeEntreprise>* FIndexCiviliteResponsable;
  TIndexComparaison<TypeEntreprise>* FIndexProprietaire;
  TIndexComparaison<TypeEntreprise>* FIndexFonctionResponsable;
  TIndexComparaison<TypeEntreprise>* FIndexVille;
  TIndexComparaison<TypeEntreprise>* FIndexPays;
  TIndexComparaison<TypeEntreprise>* FIndexProvince;
};

class TXiEntreprise : public TXiEntreprise_Base {
 public:
  using TXiEntreprise_Base::TXiEntreprise_Base;
  // Owned by the connected user's copy.
  void InitialiserArticle(TypeEntreprise& record) override;
};

// --- internship tutors
struct TypeMaitreDeStage {
  uint32_t Ident = 0;
  uint32_t NumeroCivilite = 0;
  std::string Nom;
  std::string Prenoms;
  std::string Email;
  std::string TelephoneFixe;
  TypeTelephonePortable TelephonePortable;
  std::string Fax;
  uint32_t NumeroEntreprise = 0;  // never 0
  uint32_t NumeroFonction = 0;
  uint32_t Proprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeMaitreDeStage, (),
                      (Ident, NumeroCivilite, Nom, Prenoms, Email, TelephoneFixe, TelephonePortable, Fax,
                       NumeroEntreprise, NumeroFonction, Proprietaire))

class TXiMaitreDeStage_Base : public TXiClientServeur<TypeMaitreDeStage> {
 public:
  // The user copies may be none: new tutors then have no owner.
  TXiMaitreDeStage_Base(TXiCivilite* civilites, TXiCopieUtilisateur* copies, TXiEntreprise* entreprises,
                        TXiFonctionDansEntreprise* fonctions);
  void DeclarerReferencements() override;

  TXiCivilite* FCivilites;
  TXiCopieUtilisateur* FCopies;
  TXiEntreprise* FEntreprises;
  TXiFonctionDansEntreprise* FFonctions;
  TIndexComparaison<TypeMaitreDeStage>* FIndexNomPrenomsEntreprise;  // unique
  TIndexComparaison<TypeMaitreDeStage>* FIndexCivilite;
  TIndexComparaison<TypeMaitreDeStage>* FIndexProprietaire;
  TIndexComparaison<TypeMaitreDeStage>* FIndexEntreprise;
  TIndexComparaison<TypeMaitreDeStage>* FIndexFonction;
};

class TXiMaitreDeStage : public TXiMaitreDeStage_Base {
 public:
  using TXiMaitreDeStage_Base::TXiMaitreDeStage_Base;
  // Owned by the connected user's copy.
  void InitialiserArticle(TypeMaitreDeStage& record) override;
};

}  // namespace kc
