/*
 * Defines the student record and table together with four small reference tables. Each of these
 * instantiates one template on its record type and on a pointer to its text field, so a single
 * class supplies the unique index and the lookup from number to text, and the named getters only
 * forward to it. The student table receives pointers to these tables and to others, and its
 * records store plain numbers that refer to their articles. The constructors name fields by text,
 * dotted for nested structures, so renaming a member means changing those strings too.
 */
#pragma once
// The students of a base, with the four reference lists their records point
// to: insurers, mutual insurers, contribution reasons and admission modes.

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Coordonnees.h"
#include "model/FichiersExternes.h"
#include "model/ListesReference.h"

namespace kc {

// Declaring the name is enough here, since the header only handles a pointer; the source file
// includes the full type to call it.
class TParametresConfiguration;

// --- the reference lists
struct TypeAssurance {
  uint32_t Ident = 0;
  std::string Nom;
};
// Lists the members for compile-time reflection; the empty parentheses mean no base class. A field
// added to the structure but not here stays invisible to code that walks the description.
BOOST_DESCRIBE_STRUCT(TypeAssurance, (), (Ident, Nom))

struct TypeMutuelle {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeMutuelle, (), (Ident, Nom))

struct TypeMotifCotisation {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeMotifCotisation, (), (Ident, Nom))

struct TypeModaliteAdmission {
  uint32_t Ident = 0;
  std::string Libelle;
};
BOOST_DESCRIBE_STRUCT(TypeModaliteAdmission, (), (Ident, Libelle))

// A list with one unique index on its text field (F), and its text by number
// ("" for a number without article).
template <class T, std::string T::*F>
class TXiListeEleves_Base : public TXiClientServeur<T> {
 public:
  // The string must name the same field as F: the index is built from the string while Texte reads
  // through F, and nothing checks that they agree. The explicit this is required because the base
  // class depends on T.
  explicit TXiListeEleves_Base(const char* champ) { FIndexTexte = this->DeclarerIndex(true, {champ}); }
  // Returns a copy, so the text stays valid after the record is changed or deleted.
  std::string Texte(uint32_t numero) const {
    const T* r = this->Donnees(numero);
    return r ? r->*F : std::string();
  }
  TIndexComparaison<T>* FIndexTexte;
};

class TXiAssurance_Base : public TXiListeEleves_Base<TypeAssurance, &TypeAssurance::Nom> {
 public:
  TXiAssurance_Base() : TXiListeEleves_Base("Nom") {}
};
class TXiAssurance : public TXiAssurance_Base {
 public:
  std::string GetNomAssurance(uint32_t numero) const { return Texte(numero); }
};

class TXiMutuelle_Base : public TXiListeEleves_Base<TypeMutuelle, &TypeMutuelle::Nom> {
 public:
  TXiMutuelle_Base() : TXiListeEleves_Base("Nom") {}
};
class TXiMutuelle : public TXiMutuelle_Base {
 public:
  std::string GetNomMutuelle(uint32_t numero) const { return Texte(numero); }
};

class TXiMotifCotisation_Base : public TXiListeEleves_Base<TypeMotifCotisation, &TypeMotifCotisation::Nom> {
 public:
  TXiMotifCotisation_Base() : TXiListeEleves_Base("Nom") {}
};
class TXiMotifCotisation : public TXiMotifCotisation_Base {
 public:
  std::string GetNomMotifCotisation(uint32_t numero) const { return Texte(numero); }
};

class TXiModaliteAdmission_Base
    : public TXiListeEleves_Base<TypeModaliteAdmission, &TypeModaliteAdmission::Libelle> {
 public:
  // The text field of this list is Libelle, not Nom, so both the template argument and this string
  // differ from those of the other three lists.
  TXiModaliteAdmission_Base() : TXiListeEleves_Base("Libelle") {}
};
class TXiModaliteAdmission : public TXiModaliteAdmission_Base {
 public:
  // Only while no record refers to the mode.
  bool PeutSupprimerArticle(uint32_t numero) override {
    // The base class is asked first; the test for references runs only when it agrees.
    return TXiModaliteAdmission_Base::PeutSupprimerArticle(numero) && SuppressionSiNonReference(*this, numero);
  }
  std::string GetLibelleModaliteAdmission(uint32_t numero) const { return Texte(numero); }
};

// --- students
enum class TypeCotisation : uint8_t { TC_Sans, TC_Oui, TC_Non };
// A new enumerator must be added here as well as in the enumeration, or lookups through the
// description miss it.
BOOST_DESCRIBE_ENUM(TypeCotisation, TC_Sans, TC_Oui, TC_Non)

// "" for TC_Sans, the translated "Oui" and "Non"; "" for any other value.
std::string LibelleOuiNon(TypeCotisation cotisation);

struct TypeTelephoneEleve {
  std::string Fixe;
  TypeTelephonePortable Portable;
};
BOOST_DESCRIBE_STRUCT(TypeTelephoneEleve, (), (Fixe, Portable))

struct TypeInfoNaissance {
  TDateTime Date;
  uint32_t NumeroLieu = 0;   // a place
  uint32_t Nationalite = 0;  // a country
  bool Sexe = false;
};
BOOST_DESCRIBE_STRUCT(TypeInfoNaissance, (), (Date, NumeroLieu, Nationalite, Sexe))

struct TypeInfoAnnee {
  bool Redoublant = false;
  std::string Cursus;
  // Refers to an article of TXiModaliteAdmission and is indexed under the path
  // InfoAnnee.NumeroModaliteAdmission.
  uint32_t NumeroModaliteAdmission = 0;
};
BOOST_DESCRIBE_STRUCT(TypeInfoAnnee, (), (Redoublant, Cursus, NumeroModaliteAdmission))

struct TypeEleve {
  uint32_t Ident = 0;
  // Its index is not unique, so this field alone does not guarantee a single student.
  std::string Identifiant;
  uint32_t NumeroCivilite = 0;
  std::string Nom;
  std::string NomJF;  // maiden name
  std::string Prenom;
  // Embedded, not referenced, but its Ville, NumeroPays and NumeroProvince are themselves
  // references to places, countries and provinces.
  TypeAdresse Adresse;
  TypeTelephoneEleve Telephone;
  std::string NumeroNational;
  std::string NumeroSecuriteS;
  std::string CleSecuriteS;
  std::string Commentaire;
  uint32_t NumeroAssurance = 0;
  uint32_t NumeroMutuelle = 0;
  TypeCotisation Cotisation = TypeCotisation::TC_Sans;
  // Holds the number of a TXiMotifCotisation article, like the fields whose names start with
  // Numero.
  uint32_t MotifCotisation = 0;
  std::string NumeroContrat;
  TypeInfoNaissance InfoNaissance;
  TypeInfoAnnee InfoAnnee;
  std::string Email;
  // False in a bare structure, such as one used as a search key; InitialiserArticle turns it on
  // for a new student, as it does DestinataireEnvoiInfo.
  bool EstPublie = false;
  uint32_t Proprietaire = 0;  // a user copy
  bool AvecReceptionSMS = false;
  bool DestinataireEnvoiInfo = false;
  uint32_t NumeroPhoto = 0;  // an external file
};
BOOST_DESCRIBE_STRUCT(TypeEleve, (),
                      (Ident, Identifiant, NumeroCivilite, Nom, NomJF, Prenom, Adresse, Telephone, NumeroNational,
                       NumeroSecuriteS, CleSecuriteS, Commentaire, NumeroAssurance, NumeroMutuelle, Cotisation,
                       MotifCotisation, NumeroContrat, InfoNaissance, InfoAnnee, Email, EstPublie, Proprietaire,
                       AvecReceptionSMS, DestinataireEnvoiInfo, NumeroPhoto))

class TXiEleve_Base : public TXiClientServeur<TypeEleve> {
 public:
  // Any of them may be none: its references are then not checked and its
  // defaults not read.
  TXiEleve_Base(TParametresConfiguration* configuration, TXiAssurance* assurances, TXiCivilite* civilites,
                TXiCopieUtilisateur* copies, TXiFichierExterne* fichiers, TXiLieu* lieux,
                TXiModaliteAdmission* modalites, TXiMotifCotisation* motifs, TXiMutuelle* mutuelles, TXiPays* pays,
                TXiProvince* provinces);
  // Extends the parent's declarations with one for each reference field whose table was given to
  // the constructor.
  void DeclarerReferencements() override;

  // The pointers from here to FProvinces are kept as received. The class declares no destructor to
  // release them, so their owner is elsewhere and must keep the objects alive as long as this
  // table uses them.
  TParametresConfiguration* FConfiguration;
  TXiAssurance* FAssurances;
  TXiCivilite* FCivilites;
  TXiCopieUtilisateur* FCopies;
  TXiFichierExterne* FFichiers;
  // Target of two fields, the town of the address and the place of birth; FPays likewise serves
  // the address and the nationality.
  TXiLieu* FLieux;
  TXiModaliteAdmission* FModalites;
  TXiMotifCotisation* FMotifs;
  TXiMutuelle* FMutuelles;
  TXiPays* FPays;
  TXiProvince* FProvinces;

  TIndexComparaison<TypeEleve>* FIndexIdentite;  // unique: Nom, Prenom, birth date, NumeroNational
  TIndexComparaison<TypeEleve>* FIndexNumeroNational;
  TIndexComparaison<TypeEleve>* FIndexIdentifiant;
  TIndexComparaison<TypeEleve>* FIndexNomDate;
  TIndexComparaison<TypeEleve>* FIndexNomPrenom;
  TIndexComparaison<TypeEleve>* FIndexLieuNationalite;
  TIndexComparaison<TypeEleve>* FIndexVille;
  TIndexComparaison<TypeEleve>* FIndexPays;
  TIndexComparaison<TypeEleve>* FIndexModaliteAdmission;
  TIndexComparaison<TypeEleve>* FIndexProprietaire;
  TIndexComparaison<TypeEleve>* FIndexIndicatif;
  TIndexComparaison<TypeEleve>* FIndexAssurance;
  TIndexComparaison<TypeEleve>* FIndexCivilite;
  TIndexComparaison<TypeEleve>* FIndexPhoto;
  TIndexComparaison<TypeEleve>* FIndexMotifCotisation;
  TIndexComparaison<TypeEleve>* FIndexMutuelle;
  TIndexComparaison<TypeEleve>* FIndexNationalite;
  TIndexComparaison<TypeEleve>* FIndexProvince;
};

class TXiEleve : public TXiEleve_Base {
 public:
  using TXiEleve_Base::TXiEleve_Base;
  // Published, owned by the connected user's copy, the configuration's SMS
  // prefix, receiving the information mailings.
  void InitialiserArticle(TypeEleve& record) override;

  // These lookups give the numbers of the students whose record names the given article, found
  // through the index on that field.
  std::vector<uint32_t> GetElevesDeAssurance(uint32_t assurance);
  std::vector<uint32_t> GetElevesDeCivilite(uint32_t civilite);
  // Takes the number of a user copy, the same value that InitialiserArticle writes in
  // Proprietaire.
  std::vector<uint32_t> GetElevesDuProprietaire(uint32_t proprietaire);
  std::vector<uint32_t> GetElevesDeModaliteAdmission(uint32_t modalite);
  std::vector<uint32_t> GetElevesDeMotifCotisation(uint32_t motif);
  std::vector<uint32_t> GetElevesDeMutuelle(uint32_t mutuelle);
};

}  // namespace kc
