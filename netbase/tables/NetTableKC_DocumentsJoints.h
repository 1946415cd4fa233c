#pragma once
// Tables whose articles point to stored documents or record imports: "DOJ"
// (documents a teacher attaches, from 7.0.0.0), "RDJ" (their links to the
// programme contents, from 7.0.0.0), "FIM" (the users' print formats, from
// 8.0.0.0), and the shared tables "RAPPORTDIMPORT" (import reports) and
// "SOURCEIMPORTAUTO" (sources of automatic imports), whose first version
// depends on the product that wrote the base and which export no SQL.

#include <cstdint>
#include <string>

#include "model/Etablissements.h"
#include "model/ImportsTraductions.h"
#include "model/Programmes.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// --- "DOJ"

struct TypeNetDocumentJoint {
  uint32_t Ident = 0;
  uint32_t IdentProfesseur = 0;
  uint32_t IdentFichierExterne = 0;
  std::string PathOriginalSurClient;
};
BOOST_DESCRIBE_STRUCT(TypeNetDocumentJoint, (), (Ident, IdentProfesseur, IdentFichierExterne, PathOriginalSurClient))

// The teacher and the stored file required.
class TNetDocumentJoint : public TNetXiKCType<TypeDocumentJoint, TypeNetDocumentJoint> {
  KC_CLASSE(TNetDocumentJoint, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetDocumentJoint& f, TypeDocumentJoint& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeDocumentJoint& a, TypeNetDocumentJoint& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "RDJ"

struct TypeNetRelationDocumentJoint {
  uint32_t Ident = 0;
  uint32_t IdentProgrammeContenu = 0;
  uint32_t IdentDocumentJoint = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationDocumentJoint, (), (Ident, IdentProgrammeContenu, IdentDocumentJoint))

// Both references required.
class TNetRelationDocumentJoint : public TNetXiKCType<TypeRelationDocumentJoint, TypeNetRelationDocumentJoint> {
  KC_CLASSE(TNetRelationDocumentJoint, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationDocumentJoint& f, TypeRelationDocumentJoint& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationDocumentJoint& a, TypeNetRelationDocumentJoint& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "FIM"

struct TypeNetFormatImpression {
  uint32_t Ident = 0;
  std::string NomDuFormat;
  uint32_t GenreFormat = 0;  // TypeGenreFormatImpression, checked when read
  uint32_t IdentFichierExterne = 0;
  TDateTime DateModification;
};
BOOST_DESCRIBE_STRUCT(TypeNetFormatImpression, (),
                      (Ident, NomDuFormat, GenreFormat, IdentFichierExterne, DateModification))

// A stored genre of print format; one beyond GFI_FormatPerso refuses the
// article ("Valeur hors bornes TypeGenreFormatImpression (%d)").
TypeGenreFormatImpression GenreFormatImpressionLu(uint32_t stocke);

// The stored file required.
class TNetFormatImpression : public TNetXiKCType<TypeFormatImpression, TypeNetFormatImpression> {
  KC_CLASSE(TNetFormatImpression, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetFormatImpression& f, TypeFormatImpression& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeFormatImpression& a, TypeNetFormatImpression& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// --- "RAPPORTDIMPORT"

struct TypeNetRapportDImport {
  uint32_t Ident = 0;
  std::string Libelle;
  TDateTime Date;
  uint32_t Createur = 0;
  uint32_t IdentFichierExterne = 0;
  TypeProduitsMessage ProduitsUtilisateurs;
};
BOOST_DESCRIBE_STRUCT(TypeNetRapportDImport, (),
                      (Ident, Libelle, Date, Createur, IdentFichierExterne, ProduitsUtilisateurs))

// The stored file required, no default.
class TNetRapportDImport : public TNetXiTransType<TypeRapportDImport, TypeNetRapportDImport> {
  KC_CLASSE(TNetRapportDImport, TNetXiTrans)

 public:
  using TNetXiTransType::TNetXiTransType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRapportDImport& f, TypeRapportDImport& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRapportDImport& a, TypeNetRapportDImport& f, TypeNetCommande,
                                            uint32_t) override;
};

// --- "SOURCEIMPORTAUTO"

struct TypeNetSourceImportAuto {
  uint32_t Ident = 0;
  std::string TypeDonnees;
  bool SansErreur = false;
  TDateTime DateDImport;
  std::string CheminFichier;
  std::string NomFichier;
  TDateTime DateModifFichier;
  TypeProduitsMessage ProduitsUtilisateurs;
};
BOOST_DESCRIBE_STRUCT(TypeNetSourceImportAuto, (),
                      (Ident, TypeDonnees, SansErreur, DateDImport, CheminFichier, NomFichier, DateModifFichier,
                       ProduitsUtilisateurs))

// Field by field; the lines imported and the cause of error are not stored
// (read as 0 and empty).
class TNetSourceImportAuto : public TNetXiTransCopie<TypeSourceImportAuto, TypeNetSourceImportAuto> {
  KC_CLASSE(TNetSourceImportAuto, TNetXiTrans)

 public:
  using TNetXiTransCopie::TNetXiTransCopie;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetSourceImportAuto& f, TypeSourceImportAuto& a,
                                            TypeNetCommande c) override;
};

struct TInstanciateurDocumentJoint {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurRelationDocumentJoint {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurFormatImpression {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurRapportDImport {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};
struct TInstanciateurSourceImportAuto {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
