#pragma once
// Letter, SMS and e-mail templates (shared tables of three levels) and the
// small enumerations that templates and sent messages share: category,
// kind of person, visibility options, origin of a template, category of an
// e-mail template, with their French labels and their stored forms (an
// Integer field for an enumeration, a Cardinal field for the visibility set).

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/settings/ProduitNorvel.h"
#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/Entetes.h"
#include "model/FichiersExternes.h"
#include "model/GenreIndividu.h"
#include "model/ProtectionArticles.h"

namespace kc {

enum class TypeCategorieMessage : uint8_t {
  CM_MotDePasse, CM_Divers, CM_Absence, CM_Stage, CM_Absenteisme, CM_Oral, CM_AbsenceStage, CM_Cours
};
BOOST_DESCRIBE_ENUM(TypeCategorieMessage, CM_MotDePasse, CM_Divers, CM_Absence, CM_Stage, CM_Absenteisme, CM_Oral,
                    CM_AbsenceStage, CM_Cours)

enum class TypeOptionVisibiliteMessage : uint8_t { OVM_Etudiants, OVM_Client };
BOOST_DESCRIBE_ENUM(TypeOptionVisibiliteMessage, OVM_Etudiants, OVM_Client)
using TypeOptionsVisibiliteMessage = EnumSet<TypeOptionVisibiliteMessage, 0, 1>;  // one byte

enum class TypeOrigineCreationLettreType : uint8_t {
  OCLT_Utilisateur, OCLT_Pre_EnsMotDePasse, OCLT_Pre_EtuReleveAbs, OCLT_Pre_ParReleveAbs, OCLT_Pre_EtuMotDePasse,
  OCLT_Pre_PersonnelMotDePasse, OCLT_Pre_EtuAbsenteisme, OCLT_Pre_ParAbsenteisme, OCLT_Pre_EtuDemandeJustif,
  OCLT_Pre_ParDemandeJustif, OCLT_Pre_EtuConvocOral, OCLT_Pre_ParMotDePasse
};
BOOST_DESCRIBE_ENUM(TypeOrigineCreationLettreType, OCLT_Utilisateur, OCLT_Pre_EnsMotDePasse, OCLT_Pre_EtuReleveAbs,
                    OCLT_Pre_ParReleveAbs, OCLT_Pre_EtuMotDePasse, OCLT_Pre_PersonnelMotDePasse,
                    OCLT_Pre_EtuAbsenteisme, OCLT_Pre_ParAbsenteisme, OCLT_Pre_EtuDemandeJustif,
                    OCLT_Pre_ParDemandeJustif, OCLT_Pre_EtuConvocOral, OCLT_Pre_ParMotDePasse)

enum class TypeCategorieModeleMail : uint8_t { CMM_FicheCours, CMM_DemandeResa, CMM_Divers, CMM_Annulation };
BOOST_DESCRIBE_ENUM(TypeCategorieModeleMail, CMM_FicheCours, CMM_DemandeResa, CMM_Divers, CMM_Annulation)

enum class TypeOrigineCreationSMSType : uint8_t { OCSMST_Utilisateur, OCSMST_Expl_EnsBonneRentree, OCSMST_Expl_MotDePasse };
BOOST_DESCRIBE_ENUM(TypeOrigineCreationSMSType, OCSMST_Utilisateur, OCSMST_Expl_EnsBonneRentree, OCSMST_Expl_MotDePasse)

enum class TypeOrigineCreationMailType : uint8_t { OCMT_Utilisateur };
BOOST_DESCRIBE_ENUM(TypeOrigineCreationMailType, OCMT_Utilisateur)

// --- labels (an argument outside its enumeration gives an empty text)
std::string CategorieMessageEnTexte(TypeCategorieMessage v);
std::string GenreIndividuEnTexte(TypeGenreIndividu v);
std::string OptionVisibiliteMessageEnTexte(TypeOptionVisibiliteMessage v);
std::string OrigineCreationLettreTypeEnTexte(TypeOrigineCreationLettreType v);
std::string CategorieModeleMailEnTexte(TypeCategorieModeleMail v);
// The members' labels in value order, joined by ", ".
std::string OptionsVisibiliteMessageEnTexte(const TypeOptionsVisibiliteMessage& v);

// --- stored forms
// The ordinal of the enumeration value at `valeur`, described by `info`:
// EConvertError when `info` is not an enumeration; 0 for an enumeration not
// stored in one byte; ERangeError when the ordinal lies outside the type.
uint32_t EnumereEnCardinal(const void* valeur, const TTypeInfo* info);
template <class E>
uint32_t EnumereEnCardinal(E valeur) {
  return EnumereEnCardinal(&valeur, InfoType<E>());
}
uint32_t CategorieMessageEnCardinal(TypeCategorieMessage v);
uint32_t GenreIndividuEnCardinal(TypeGenreIndividu v);
uint32_t OrigineCreationLettreTypeEnCardinal(TypeOrigineCreationLettreType v);
uint32_t CategorieModeleMailEnCardinal(TypeCategorieModeleMail v);
// The same 32 bits read as an Integer (the value of an underscore field).
inline int32_t CardinalEnInteger(uint32_t v) { return static_cast<int32_t>(v); }

struct TMethodesEnsembleOptionVisibiliteMessage {
  static uint32_t EnsembleEnCardinal(const TypeOptionsVisibiliteMessage& e) { return e.Octets()[0]; }
  static TypeOptionsVisibiliteMessage CardinalEnEnsemble(uint32_t c) {
    const uint8_t octet = static_cast<uint8_t>(c & 0xFF);
    return TypeOptionsVisibiliteMessage::DepuisOctets(&octet);
  }
};

// --- letter templates
struct TypeLettreTypeCP {
  uint32_t Ident = 0;
  int32_t _OrigineCreation = 0;  // TypeOrigineCreationLettreType
  std::string Libelle;
  int32_t _Categorie = 0;  // TypeCategorieMessage
  uint32_t IdentLettreTypeSuivante = 0;
  uint32_t DelaiLettreTypeSuivante = 0;
  uint32_t NumeroFichierExterne = 0;
  TDateTime DateCreation;
  int32_t _GenreDestinataire = 0;  // TypeGenreIndividu
  int32_t _GenreCible = 0;         // TypeGenreIndividu
  bool ProposeeParDefaut = false;
  TypeProduitsMessage ProduitsUtilisateurs;
  uint32_t _OptionsVisibilite = 0;
  bool FichierPresent = false;
  bool EstExtrait = false;
  uint32_t NumeroEntete = 0;
};
BOOST_DESCRIBE_STRUCT(TypeLettreTypeCP, (),
                      (Ident, _OrigineCreation, Libelle, _Categorie, IdentLettreTypeSuivante, DelaiLettreTypeSuivante,
                       NumeroFichierExterne, DateCreation, _GenreDestinataire, _GenreCible, ProposeeParDefaut,
                       ProduitsUtilisateurs, _OptionsVisibilite, FichierPresent, EstExtrait, NumeroEntete))

class TXiLettreTypeCP_Base : public TXiClientServeur<TypeLettreTypeCP> {
 public:
  TXiLettreTypeCP_Base(TXiEntete* entetes, TXiFichierExterne* fichiers);
  void DeclarerReferencements() override;

  TXiEntete* FEntetes;
  TXiFichierExterne* FFichiers;
  TIndexComparaison<TypeLettreTypeCP>* FIndexLibelle;
  TIndexComparaison<TypeLettreTypeCP>* FIndexLibelleGenre;
  TIndexComparaison<TypeLettreTypeCP>* FIndexLibelleGenreProduits;  // unique
  TIndexComparaison<TypeLettreTypeCP>* FIndexCategorieLibelle;
  TIndexComparaison<TypeLettreTypeCP>* FIndexGenreCategorieLibelle;
  TIndexComparaison<TypeLettreTypeCP>* FIndexGenreOrigine;
  TIndexComparaison<TypeLettreTypeCP>* FIndexOrigine;
  TIndexComparaison<TypeLettreTypeCP>* FIndexEntete;
  TIndexComparaison<TypeLettreTypeCP>* FIndexFichier;
  TIndexComparaison<TypeLettreTypeCP>* FIndexSuivante;
};

class TXiLettreTypeCP : public TTableAvecProteges<TXiLettreTypeCP_Base> {
 public:
  using TTableAvecProteges::TTableAvecProteges;
  // A protected template may be changed, not deleted.
  bool PeutSupprimerArticle(uint32_t numero) override;
  // The name under which a template's document is stored: the given name
  // when it is one plain file name; else an Exception naming it.
  static std::string GetNomFichier(const std::string& nom);
  // The templates whose follow-up is that ident, in creation order.
  std::vector<uint32_t> GetLettresTypesPrecedentes(uint32_t ident);
  std::vector<uint32_t> ListeNumerosParOrigine(int32_t origine);
};

class TXiLettreType : public TXiLettreTypeCP {
 public:
  using TXiLettreTypeCP::TXiLettreTypeCP;
  std::vector<uint32_t> GetLettresTypesDOrigine(TypeOrigineCreationLettreType origine);
  // The root folders of the external files of genre 2 and of genre 11.
  std::string GetRepertoireLettresTypes();
  std::string GetRepertoireLettresTypesSecondaire();
};

// --- SMS templates
struct TypeSMSTypeCP {
  uint32_t Ident = 0;
  int32_t _OrigineCreation = 0;    // TypeOrigineCreationSMSType
  int32_t _GenreDestinataire = 0;  // TypeGenreIndividu
  int32_t _Categorie = 0;          // TypeCategorieMessage
  std::string Libelle;
  std::string Texte;
  bool ProposeParDefaut = false;
  TypeProduitsMessage ProduitsUtilisateurs;
  uint32_t _OptionsVisibilite = 0;
};
BOOST_DESCRIBE_STRUCT(TypeSMSTypeCP, (),
                      (Ident, _OrigineCreation, _GenreDestinataire, _Categorie, Libelle, Texte, ProposeParDefaut,
                       ProduitsUtilisateurs, _OptionsVisibilite))

class TXiSMSTypeCP_Base : public TXiClientServeur<TypeSMSTypeCP> {
 public:
  TXiSMSTypeCP_Base();
  TIndexComparaison<TypeSMSTypeCP>* FIndexGenreLibelle;
  TIndexComparaison<TypeSMSTypeCP>* FIndexGenreLibelleProduits;  // unique
  TIndexComparaison<TypeSMSTypeCP>* FIndexCategorieLibelle;
  TIndexComparaison<TypeSMSTypeCP>* FIndexCategorieLibelleProduits;  // unique
  TIndexComparaison<TypeSMSTypeCP>* FIndexGenreCategorieLibelle;
  TIndexComparaison<TypeSMSTypeCP>* FIndexOrigine;
};

class TXiSMSTypeCP : public TTableAvecProteges<TXiSMSTypeCP_Base> {
 public:
  TXiSMSTypeCP() = default;
  // A protected template may be neither changed nor deleted.
  bool PeutModifierArticle(uint32_t numero) override;
  bool PeutSupprimerArticle(uint32_t numero) override;
};

class TXiSMSType : public TXiSMSTypeCP {
 public:
  TXiSMSType() = default;
};

// --- e-mail templates
struct TypeMailTypeCP {
  uint32_t Ident = 0;
  int32_t _OrigineCreation = 0;  // TypeOrigineCreationMailType
  int32_t _Categorie = 0;        // TypeCategorieModeleMail
  std::string Libelle;
  std::string Objet;
  std::string Texte;
  TypeProduitsMessage ProduitsUtilisateurs;
  uint32_t _OptionsVisibilite = 0;
};
BOOST_DESCRIBE_STRUCT(TypeMailTypeCP, (),
                      (Ident, _OrigineCreation, _Categorie, Libelle, Objet, Texte, ProduitsUtilisateurs,
                       _OptionsVisibilite))

class TXiMailTypeCP_Base : public TXiClientServeur<TypeMailTypeCP> {
 public:
  TXiMailTypeCP_Base() { FIndexCategorieLibelle = DeclarerIndex(true, {"_Categorie", "Libelle"}); }
  TIndexComparaison<TypeMailTypeCP>* FIndexCategorieLibelle;  // unique
};

class TXiMailTypeCP : public TXiMailTypeCP_Base {
 public:
  TXiMailTypeCP() = default;
};

class TXiMailType : public TXiMailTypeCP {
 public:
  TXiMailType() = default;
};

}  // namespace kc
