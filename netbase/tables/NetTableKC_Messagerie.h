#pragma once
// The messaging tables, shared with the other products (a shared level and
// the product's level with its SQL structure): "LETTRETYPE" and
// "LETTREENVOYEE" (letter templates and letters sent, from 7.0.0.0, readers
// below 10.0.0), "MAILTYPE" (e-mail templates, from 9.0.0.0; the accented
// tags of files below 12 renamed), "SMSTYPE" and "SMSENVOYE" (SMS templates
// and SMS sent, from 7.0.0.0). Every base receives its predefined letter
// templates (where their master documents exist) and its three connection
// SMS templates.

#include <cstdint>
#include <string>

#include "model/MessagesEnvoyes.h"
#include "model/ModelesMessages.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// The label of a stored ordinal of E through `libelle`; the empty text for
// an ordinal outside E.
template <class E>
std::string LibelleOrdinal(int64_t ordinal, std::string (*libelle)(E)) {
  constexpr int64_t n = boost::mp11::mp_size<boost::describe::describe_enumerators<E>>::value;
  return ordinal >= 0 && ordinal < n ? libelle(static_cast<E>(ordinal)) : std::string();
}
// The label of a sending product: "VESPRA", "CARNELIS", "KALEIDOCHRONE", else "".
std::string LibelleProduitMessage(TypeProduitMessage produit);
// The label of the origin of an SMS template ("Utilisateur", "Bonne
// rentrée", "Mot de passe"), of an e-mail template ("Utilisateur").
std::string LibelleOrigineCreationSMSType(TypeOrigineCreationSMSType origine);
std::string LibelleOrigineCreationMailType(TypeOrigineCreationMailType origine);

// --- "LETTRETYPE"

struct TypeNetLettreTypeAvant10_0_0 {
  uint32_t Ident = 0;
  int32_t _OrigineCreation = 0;
  std::string Libelle;
  int32_t _Categorie = 0;
  uint32_t IdentLettreTypeSuivante = 0;
  uint32_t DelaiLettreTypeSuivante = 0;
  uint32_t IdentFichierExterne = 0;
  TDateTime DateCreation;
  int32_t _GenreDestinataire = 0;
  int32_t _GenreCible = 0;
  bool ProposeeParDefaut = false;
  TypeProduitsMessage ProduitsUtilisateurs;
  int32_t _OptionsVisibilite = 0;
  bool FichierPresent = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetLettreTypeAvant10_0_0, (),
                      (Ident, _OrigineCreation, Libelle, _Categorie, IdentLettreTypeSuivante, DelaiLettreTypeSuivante,
                       IdentFichierExterne, DateCreation, _GenreDestinataire, _GenreCible, ProposeeParDefaut,
                       ProduitsUtilisateurs, _OptionsVisibilite, FichierPresent))

struct TypeNetLettreTypeCP {
  uint32_t Ident = 0;
  int32_t _OrigineCreation = 0;
  std::string Libelle;
  int32_t _Categorie = 0;
  uint32_t IdentLettreTypeSuivante = 0;
  uint32_t DelaiLettreTypeSuivante = 0;
  uint32_t IdentFichierExterne = 0;
  TDateTime DateCreation;
  int32_t _GenreDestinataire = 0;
  int32_t _GenreCible = 0;
  bool ProposeeParDefaut = false;
  TypeProduitsMessage ProduitsUtilisateurs;
  uint32_t _OptionsVisibilite = 0;
  bool FichierPresent = false;
  uint32_t IdentEntete = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetLettreTypeCP, (),
                      (Ident, _OrigineCreation, Libelle, _Categorie, IdentLettreTypeSuivante, DelaiLettreTypeSuivante,
                       IdentFichierExterne, DateCreation, _GenreDestinataire, _GenreCible, ProposeeParDefaut,
                       ProduitsUtilisateurs, _OptionsVisibilite, FichierPresent, IdentEntete))

// The document required, the header optional (none below 10.0.0); a
// template read is marked extracted.
template <class F>
class TNetLettreTypeCP_Base : public TNetXiTransType<TypeLettreTypeCP, F> {
 public:
  using TNetXiTransType<TypeLettreTypeCP, F>::TNetXiTransType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeLettreTypeCP& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeLettreTypeCP& a, F& f, TypeNetCommande, uint32_t) override;
};

class TNetLettreTypeCP : public TNetLettreTypeCP_Base<TypeNetLettreTypeCP> {
  KC_CLASSE(TNetLettreTypeCP, TNetXiTrans)

 public:
  using TNetLettreTypeCP_Base::TNetLettreTypeCP_Base;
};

class TNetLettreType : public TNetLettreTypeCP {
  KC_CLASSE(TNetLettreType, TNetLettreTypeCP)

 public:
  using TNetLettreTypeCP::TNetLettreTypeCP;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);
};

class TNetLettreTypeAvant10_0_0 : public TNetLettreTypeCP_Base<TypeNetLettreTypeAvant10_0_0> {
  KC_CLASSE(TNetLettreTypeAvant10_0_0, TNetXiTrans)

 public:
  using TNetLettreTypeCP_Base::TNetLettreTypeCP_Base;
};

// The master document of a predefined letter template: the base's folder of
// kind 2 (made with its parents inside the base's external-file root), then
// the program's folder of kind 11. A regular file only (a symbolic link is
// refused), read whole up to the external files' size limit; anything else
// gives false, silently.
bool ChargerDocumentMaitre(TXiFichierExterne* fichiers, const std::string& nom, std::string& octets);

// The eleven predefined letter templates: each found by (label, addressee)
// or, for a base being made (creation value 0) and without the flag, created
// from its master document through the letter-template service; a template
// whose document is no longer valid gets the master back. Every number
// found or created (0 included) is protected.
class TGestionnaireArticlesInitiauxLettreType : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

// --- "LETTREENVOYEE"

struct TypeNetLettreEnvoyeeAvant10_0_0 {
  uint32_t Ident = 0;
  int32_t _GenreDestinataire = 0;
  std::string NomDestinataire;
  uint32_t IdentDestinataire = 0;
  int32_t _GenreCible = 0;
  std::string NomCible;
  std::string NomClasseCible;
  uint32_t IdentCible = 0;
  int32_t _Categorie = 0;
  TDateTime DateEnvoi;
  uint32_t IdentFichierExterne = 0;
  std::string LibelleLettreType;
  uint32_t IdentLettreType = 0;
  TypeProduitMessage ProduitEnvoyeur = PNV_NONASSIGNE;
};
BOOST_DESCRIBE_STRUCT(TypeNetLettreEnvoyeeAvant10_0_0, (),
                      (Ident, _GenreDestinataire, NomDestinataire, IdentDestinataire, _GenreCible, NomCible,
                       NomClasseCible, IdentCible, _Categorie, DateEnvoi, IdentFichierExterne, LibelleLettreType,
                       IdentLettreType, ProduitEnvoyeur))

struct TypeNetLettreEnvoyeeCP : TypeNetLettreEnvoyeeAvant10_0_0 {
  uint32_t IdentEntete = 0;
  TypeMediaLettreEnvoyee Media;
};
BOOST_DESCRIBE_STRUCT(TypeNetLettreEnvoyeeCP, (TypeNetLettreEnvoyeeAvant10_0_0), (IdentEntete, Media))

// The table of a kind of person (TypeGenreIndividu's ordinal); null for any
// other value.
TXiClientServeur_* TableDuGenreIndividu(TBaseXi* base, int32_t genre);

// The shared level: the addressee and the target through the two
// operations, then the document required, the template and the header
// optional, every other field copied.
template <class F>
class TNetLettreEnvoyeeCP_Base : public TNetXiTransType<TypeLettreEnvoyeeCP, F> {
 public:
  using TNetXiTransType<TypeLettreEnvoyeeCP, F>::TNetXiTransType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeLettreEnvoyeeCP& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeLettreEnvoyeeCP& a, F& f, TypeNetCommande, uint32_t) override;
  virtual void EnregistrementVersArticleIndividus(const F& f, TypeLettreEnvoyeeCP& a, Intf<IResultat>& e) = 0;
  virtual void ArticleVersEnregistrementIndividus(const TypeLettreEnvoyeeCP& a, F& f, Intf<IResultat>& e) = 0;
};

class TNetLettreEnvoyeeCP : public TNetLettreEnvoyeeCP_Base<TypeNetLettreEnvoyeeCP> {
  KC_CLASSE(TNetLettreEnvoyeeCP, TNetXiTrans)

 public:
  using TNetLettreEnvoyeeCP_Base::TNetLettreEnvoyeeCP_Base;
};

// The addressee and the target by their kind, optional, over the six tables
// of persons.
class TNetLettreEnvoyee : public TNetLettreEnvoyeeCP {
  KC_CLASSE(TNetLettreEnvoyee, TNetLettreEnvoyeeCP)

 public:
  using TNetLettreEnvoyeeCP::TNetLettreEnvoyeeCP;
  void EnregistrementVersArticleIndividus(const TypeNetLettreEnvoyeeCP& f, TypeLettreEnvoyeeCP& a,
                                          Intf<IResultat>& e) override;
  void ArticleVersEnregistrementIndividus(const TypeLettreEnvoyeeCP& a, TypeNetLettreEnvoyeeCP& f,
                                          Intf<IResultat>& e) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);
};

// Below 10.0.0: only teachers, students and guardians as persons, required;
// no header, sent by letter.
class TNetLettreEnvoyeeAvant10_0_0 : public TNetLettreEnvoyeeCP_Base<TypeNetLettreEnvoyeeAvant10_0_0> {
  KC_CLASSE(TNetLettreEnvoyeeAvant10_0_0, TNetXiTrans)

 public:
  using TNetLettreEnvoyeeCP_Base::TNetLettreEnvoyeeCP_Base;
  void EnregistrementVersArticleIndividus(const TypeNetLettreEnvoyeeAvant10_0_0& f, TypeLettreEnvoyeeCP& a,
                                          Intf<IResultat>& e) override;
  void ArticleVersEnregistrementIndividus(const TypeLettreEnvoyeeCP&, TypeNetLettreEnvoyeeAvant10_0_0&,
                                          Intf<IResultat>&) override {}
};

// --- "MAILTYPE"

struct TypeNetMailTypeCP {
  uint32_t Ident = 0;
  int32_t _OrigineCreation = 0;
  int32_t _Categorie = 0;
  std::string Libelle;
  std::string Objet;
  std::string Texte;
  TypeProduitsMessage ProduitsUtilisateurs;
  uint32_t _OptionsVisibilite = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetMailTypeCP, (),
                      (Ident, _OrigineCreation, _Categorie, Libelle, Objet, Texte, ProduitsUtilisateurs,
                       _OptionsVisibilite))

class TNetMailTypeCP : public TNetXiTransCopie<TypeMailTypeCP, TypeNetMailTypeCP> {
  KC_CLASSE(TNetMailTypeCP, TNetXiTrans)

 public:
  using TNetXiTransCopie::TNetXiTransCopie;
};

class TNetMailType : public TNetMailTypeCP {
  KC_CLASSE(TNetMailType, TNetMailTypeCP)

 public:
  using TNetMailTypeCP::TNetMailTypeCP;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);
};

// Below 12: the same record; every template read goes through the renaming
// of the accented tags.
class TNetMailTypeAvant12_0_0 : public TNetMailTypeCP {
  KC_CLASSE(TNetMailTypeAvant12_0_0, TNetMailTypeCP)

 public:
  using TNetMailTypeCP::TNetMailTypeCP;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMailTypeCP& f, TypeMailTypeCP& a, TypeNetCommande c) override;
};

// "Matière", "Période", "LibelléLong", "Durée", "Créneau" become their
// unaccented forms in the subject and the body; true when one changed.
bool RemplacerBalisesAccentuees(TypeMailTypeCP& modele);

// The post-read action: the template just read, renamed and rewritten in the
// table when a word changed.
class TActionRemplacementBalisesAccentuees : public TActionPostLectureArticleKC {
 public:
  using TActionPostLectureArticleKC::TActionPostLectureArticleKC;
  Intf<IResultat> Executer(uint32_t numero) override;
};

// --- "SMSTYPE"

struct TypeNetSMSTypeCP {
  uint32_t Ident = 0;
  int32_t _OrigineCreation = 0;
  int32_t _GenreDestinataire = 0;
  int32_t _Categorie = 0;
  std::string Libelle;
  std::string Texte;
  bool ProposeParDefaut = false;
  TypeProduitsMessage ProduitsUtilisateurs;
  uint32_t _OptionsVisibilite = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetSMSTypeCP, (),
                      (Ident, _OrigineCreation, _GenreDestinataire, _Categorie, Libelle, Texte, ProposeParDefaut,
                       ProduitsUtilisateurs, _OptionsVisibilite))

class TNetSMSTypeCP : public TNetXiTransCopie<TypeSMSTypeCP, TypeNetSMSTypeCP> {
  KC_CLASSE(TNetSMSTypeCP, TNetXiTrans)

 public:
  using TNetXiTransCopie::TNetXiTransCopie;
};

class TNetSMSType : public TNetSMSTypeCP {
  KC_CLASSE(TNetSMSType, TNetSMSTypeCP)

 public:
  using TNetSMSTypeCP::TNetSMSTypeCP;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);
};

// The three connection templates (found by addressee, category and label,
// or created through the SMS-template service unless the flag is set), all
// protected; then, only while the table is still empty, the example
// "Bonne rentrée".
class TGestionnaireArticlesInitiauxSMSType : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

// --- "SMSENVOYE"

struct TypeNetSMSEnvoyeCP {
  uint32_t Ident = 0;
  std::string CRSMID;
  TDateTime DateEnvoi;
  int32_t _GenreCible = 0;
  std::string NomCible;
  std::string NomClasseCible;
  uint32_t IdentCible = 0;
  int32_t _GenreDestinataire = 0;
  std::string NomDestinataire;
  std::string TelDestinataire;
  uint32_t IdentDestinataire = 0;
  std::string LibelleSMSType;
  uint32_t IdentSMSType = 0;
  std::string Texte;
  int32_t CodeStatut = 0;
  std::string Erreur;
  double Cout = 0;
  TypeProduitMessage ProduitEnvoyeur = PNV_NONASSIGNE;
  bool EstExtrait = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetSMSEnvoyeCP, (),
                      (Ident, CRSMID, DateEnvoi, _GenreCible, NomCible, NomClasseCible, IdentCible,
                       _GenreDestinataire, NomDestinataire, TelDestinataire, IdentDestinataire, LibelleSMSType,
                       IdentSMSType, Texte, CodeStatut, Erreur, Cout, ProduitEnvoyeur, EstExtrait))

class TNetSMSEnvoyeCP : public TNetXiTransType<TypeSMSEnvoyeCP, TypeNetSMSEnvoyeCP> {
  KC_CLASSE(TNetSMSEnvoyeCP, TNetXiTrans)

 public:
  using TNetXiTransType::TNetXiTransType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetSMSEnvoyeCP& f, TypeSMSEnvoyeCP& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeSMSEnvoyeCP& a, TypeNetSMSEnvoyeCP& f, TypeNetCommande,
                                            uint32_t) override;
  virtual void EnregistrementVersArticleIndividus(const TypeNetSMSEnvoyeCP& f, TypeSMSEnvoyeCP& a,
                                                  Intf<IResultat>& e) = 0;
  virtual void ArticleVersEnregistrementIndividus(const TypeSMSEnvoyeCP& a, TypeNetSMSEnvoyeCP& f,
                                                  Intf<IResultat>& e) = 0;
};

// The persons by their kind, optional. The export leaves the text empty for
// an SMS sent from a password template: it carries a login and a password.
class TNetSMSEnvoye : public TNetSMSEnvoyeCP {
  KC_CLASSE(TNetSMSEnvoye, TNetSMSEnvoyeCP)

 public:
  using TNetSMSEnvoyeCP::TNetSMSEnvoyeCP;
  void EnregistrementVersArticleIndividus(const TypeNetSMSEnvoyeCP& f, TypeSMSEnvoyeCP& a,
                                          Intf<IResultat>& e) override;
  void ArticleVersEnregistrementIndividus(const TypeSMSEnvoyeCP& a, TypeNetSMSEnvoyeCP& f,
                                          Intf<IResultat>& e) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);
};

struct TInstanciateurLettreType {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurLettreEnvoyee {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurMailType {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurSMSType {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurSMSEnvoye {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
