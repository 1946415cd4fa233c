/*
 * Moves report-card templates between three forms: the file record, the in-memory article and the
 * SQL row. A record is read by the class of its file version, the current one or one of two older
 * ones that share a templated reader, and each arrives at the same TypeMaquetteBulletin. On the
 * way, file identifiers of the header and the signature become article numbers, and writing turns
 * them back. The copying, reference and column helpers are templates over the record type, because
 * the transcript templates run the same steps on a record of their own. Those helpers rely on
 * identical field names across the records.
 */
#pragma once
// "MAQUETTEBULLETIN": the report-card templates, from file version 11.0.0.0
// on. Files below 11.0.2 had no appraisal heading; files below 12.0.0 kept
// the service-and-average options in a two-byte set of thirteen values and
// had no correction headings nor appraisal options: their readers map the
// older options onto the current set. Every base holds a default template
// "Standard".

#include <cstdint>
#include <string>

#include "model/MaquettesBulletinReleve.h"
#include "netbase/tables/OutilsTablesKC.h"

// The service-and-average options of the older records: the current values
// 0 to 12, the second one then covering every coefficient.
namespace kc {
// The order of the enumerators is part of the old file format: an option is known in a stored set
// by its ordinal alone, so inserting, removing or moving one would make existing files read as
// other options. TOSMB_AfficherMoyenneEleve, for instance, must stay 3 and
// TOSMB_AfficherAppreciations 12.
enum class TypeOptionsServiceEtMoyennePourBulletinAvant12_0_0 : uint8_t {
  TOSMB_AfficherECTS,
  TOSMB_AfficherCoefficients,
  TOSMB_AfficherNombreNotes,
  TOSMB_AfficherMoyenneEleve,
  TOSMB_GriserColonneMoyenneEleve,
  TOSMB_MettreEnGrasColonneMoyenneEleve,
  TOSMB_AfficherMoyenneClasse,
  TOSMB_AfficherMoyennesInfEtSup,
  TOSMB_AfficherMoyennesPeriodesPrecedentes,
  TOSMB_AfficherMoyenneAnnuelle,
  TOSMB_AfficherRangEleve,
  TOSMB_AfficherMoyenneGenerale,
  TOSMB_AfficherAppreciations,
};
// Boost.Describe knows just the enumerators listed by hand here. One left out still compiles but
// stays invisible to code that walks the description.
BOOST_DESCRIBE_ENUM(TypeOptionsServiceEtMoyennePourBulletinAvant12_0_0, TOSMB_AfficherECTS, TOSMB_AfficherCoefficients,
                    TOSMB_AfficherNombreNotes, TOSMB_AfficherMoyenneEleve, TOSMB_GriserColonneMoyenneEleve,
                    TOSMB_MettreEnGrasColonneMoyenneEleve, TOSMB_AfficherMoyenneClasse, TOSMB_AfficherMoyennesInfEtSup,
                    TOSMB_AfficherMoyennesPeriodesPrecedentes, TOSMB_AfficherMoyenneAnnuelle, TOSMB_AfficherRangEleve,
                    TOSMB_AfficherMoyenneGenerale, TOSMB_AfficherAppreciations)
using TypeEnsembleOptionServiceEtMoyennePourBulletinAvant12_0_0 =
    EnumSet<TypeOptionsServiceEtMoyennePourBulletinAvant12_0_0, 0, 15>;
// The bounds 0 and 15 must agree with those of the EnumSet alias above. They span 16 positions,
// two bytes at one bit each, although the enumeration stops at 12; positions 13 to 15 have no
// enumerator.
template <>
struct TTraitsChamp<TypeEnsembleOptionServiceEtMoyennePourBulletinAvant12_0_0>
    : TTraitsChampEnsemble<TypeOptionsServiceEtMoyennePourBulletinAvant12_0_0, 0, 15> {
  // Static, so it is picked by name on this specialisation and would hide, not override, a
  // function of the same name in the base traits.
  static void Serialiser(int32_t mode, TypeEnsembleOptionServiceEtMoyennePourBulletinAvant12_0_0& v,
                         IFormatterTypesSimples& f) {
    SerialiserEnsembleOptions(mode, v, f);
  }
};

// The establishment-header option of the records: a Cardinal whose low byte
// is the ordinal. A byte beyond the enumeration refuses the article.
TypeOptionEnteteEtablissementPourReleveEtBulletin OptionEnteteLue(uint32_t stocke);

// The current record. A change to its fields changes the format, so the previous shape has to be
// kept as a record of its own, as the two structures below do, with a reader that fills the same
// article.
struct TypeNetMaquetteBulletin {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstParDefaut = false;
  std::string Titre;
  // Kept as the raw 32-bit number rather than the enumeration, so that OptionEnteteLue can check
  // the value before it becomes one.
  uint32_t OptionEnteteEtablissement = 0;
  std::string NomEntete;
  // The identifier of the header as the file knows it, not the number the article uses;
  // LireChampsMaquette and EcrireChampsMaquette convert between the two.
  uint32_t IdentEntete = 0;
  TypeEnsembleOptionAffichageElevePourReleveEtBulletin OptionsAffichageEleve;
  TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin OptionsAffichageDestinataire;
  TypeEnsembleOptionMentionParticulirePourReleveEtBulletin OptionsAffichageMentionParticuliere;
  std::string LibelleMention;
  std::string LibelleAppreciation;
  // The current set type. The two older records use another type under this same field name, so
  // their options need a mapping and not a plain copy.
  TypeEnsembleOptionServiceEtMoyennePourBulletin OptionsAffichageServiceEtMoyenne;
  std::string LibelleCorrection;
  std::string LibelleMoyenneCorrigee;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsServices;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsSousServices;
  TypeEnsembleOptionZizAzovarezPourReleveEtBulletin OptionsAffichageZizAzovarez;
  TypeEnsembleOptionAppreciationPourBulletin OptionsAffichageAppreciation;
  bool AvecSignataire = false;
  std::string NomSignataire;
  uint32_t IdentSignature = 0;
};
// The members must be listed again by hand, as Boost.Describe does not discover them. A field
// added to the structure and forgotten here compiles, but code working from the description passes
// over it. The list follows the declaration order; keep both in step.
BOOST_DESCRIBE_STRUCT(TypeNetMaquetteBulletin, (),
                      (Ident, Libelle, EstParDefaut, Titre, OptionEnteteEtablissement, NomEntete, IdentEntete,
                       OptionsAffichageEleve, OptionsAffichageDestinataire, OptionsAffichageMentionParticuliere,
                       LibelleMention, LibelleAppreciation, OptionsAffichageServiceEtMoyenne, LibelleCorrection,
                       LibelleMoyenneCorrigee, OptionsAffichageQuelsServices, OptionsAffichageQuelsSousServices,
                       OptionsAffichageZizAzovarez, OptionsAffichageAppreciation, AvecSignataire, NomSignataire,
                       IdentSignature))

struct TypeNetMaquetteBulletinAvant11_0_2 {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstParDefaut = false;
  std::string Titre;
  uint32_t OptionEnteteEtablissement = 0;
  std::string NomEntete;
  uint32_t IdentEntete = 0;
  TypeEnsembleOptionAffichageElevePourReleveEtBulletin OptionsAffichageEleve;
  TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin OptionsAffichageDestinataire;
  TypeEnsembleOptionMentionParticulirePourReleveEtBulletin OptionsAffichageMentionParticuliere;
  std::string LibelleMention;
  // Still the set of thirteen values. No LibelleAppreciation comes before it, which is the one
  // difference between this record and the one for files below 12.0.0.
  TypeEnsembleOptionServiceEtMoyennePourBulletinAvant12_0_0 OptionsAffichageServiceEtMoyenne;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsServices;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsSousServices;
  TypeEnsembleOptionZizAzovarezPourReleveEtBulletin OptionsAffichageZizAzovarez;
  bool AvecSignataire = false;
  std::string NomSignataire;
  uint32_t IdentSignature = 0;
};
// Describes a format already written to files, so it must stay as it is when the current record
// evolves. Compared with the current list it lacks LibelleAppreciation, LibelleCorrection,
// LibelleMoyenneCorrigee and OptionsAffichageAppreciation.
BOOST_DESCRIBE_STRUCT(TypeNetMaquetteBulletinAvant11_0_2, (),
                      (Ident, Libelle, EstParDefaut, Titre, OptionEnteteEtablissement, NomEntete, IdentEntete,
                       OptionsAffichageEleve, OptionsAffichageDestinataire, OptionsAffichageMentionParticuliere,
                       LibelleMention, OptionsAffichageServiceEtMoyenne, OptionsAffichageQuelsServices,
                       OptionsAffichageQuelsSousServices, OptionsAffichageZizAzovarez, AvecSignataire, NomSignataire,
                       IdentSignature))

struct TypeNetMaquetteBulletinAvant12_0_0 {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstParDefaut = false;
  std::string Titre;
  uint32_t OptionEnteteEtablissement = 0;
  std::string NomEntete;
  uint32_t IdentEntete = 0;
  TypeEnsembleOptionAffichageElevePourReleveEtBulletin OptionsAffichageEleve;
  TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin OptionsAffichageDestinataire;
  TypeEnsembleOptionMentionParticulirePourReleveEtBulletin OptionsAffichageMentionParticuliere;
  std::string LibelleMention;
  std::string LibelleAppreciation;
  // The older set again, although the appraisal heading just above is already present: the two
  // changes came at different versions, hence two older records.
  TypeEnsembleOptionServiceEtMoyennePourBulletinAvant12_0_0 OptionsAffichageServiceEtMoyenne;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsServices;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsSousServices;
  TypeEnsembleOptionZizAzovarezPourReleveEtBulletin OptionsAffichageZizAzovarez;
  bool AvecSignataire = false;
  std::string NomSignataire;
  uint32_t IdentSignature = 0;
};
// Also a fixed format. It lacks the two correction headings and OptionsAffichageAppreciation,
// which an older reader cannot take from the file.
BOOST_DESCRIBE_STRUCT(TypeNetMaquetteBulletinAvant12_0_0, (),
                      (Ident, Libelle, EstParDefaut, Titre, OptionEnteteEtablissement, NomEntete, IdentEntete,
                       OptionsAffichageEleve, OptionsAffichageDestinataire, OptionsAffichageMentionParticuliere,
                       LibelleMention, LibelleAppreciation, OptionsAffichageServiceEtMoyenne,
                       OptionsAffichageQuelsServices, OptionsAffichageQuelsSousServices, OptionsAffichageZizAzovarez,
                       AvecSignataire, NomSignataire, IdentSignature))

// The fields both kinds of template share, with the header and the
// signature as optional references. Reading (template M, file record F).
template <class M, class F>
Intf<IResultat> LireChampsMaquette(TBaseXi* base, TXiClientServeur_* xi, const F& f, M& a) {
  // Both lookups below report into this one result. There is no return between them, so a problem
  // with the header does not keep the signature from being looked up.
  Intf<IResultat> e;
  // The bulk copy comes first; the lines after it deal with the fields it cannot settle, because
  // their type differs (the header option) or their name does (Ident... in the record, Numero...
  // in the article).
  CopierChampsHomonymes(f, a);
  a.OptionEnteteEtablissement = OptionEnteteLue(f.OptionEnteteEtablissement);
  a.NumeroEntete = ResoudreReference(TableKC<TXiEntete>(base), f.IdentEntete, false, xi, e);
  a.NumeroSignature = ResoudreReference(TableKC<TXiSignature>(base), f.IdentSignature, false, xi, e);
  return e;
}
// The mirror of LireChampsMaquette: the same three fields are handled apart, and the same single
// result gathers both lookups. A field treated specially in one function needs its counterpart in
// the other, or a template would not survive being written and read back.
template <class M, class F>
Intf<IResultat> EcrireChampsMaquette(TBaseXi* base, TXiClientServeur_* xi, const M& a, F& f) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  // Widening the ordinal to 32 bits leaves it in the low byte, where OptionEnteteLue expects it.
  f.OptionEnteteEtablissement = static_cast<uint32_t>(a.OptionEnteteEtablissement);
  f.IdentEntete = ResoudreReferenceNumero(TableKC<TXiEntete>(base), a.NumeroEntete, false, xi, e);
  f.IdentSignature = ResoudreReferenceNumero(TableKC<TXiSignature>(base), a.NumeroSignature, false, xi, e);
  return e;
}

// The SQL columns both kinds of template share (file record F).
template <class F>
void RemplirColonnesMaquette(TStructureTable& s, const F& f) {
  // The columns are found by name, so these strings must match the table's SQL description
  // exactly, including the mixed case of the "Options..." names. Columns that belong to one kind
  // of template are left to the caller, which adds them after this call.
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "ESTPARDEFAUT", f.EstParDefaut);
  RemplirColonne(s, "TITRE", f.Titre);
  // The cast goes with the column, declared Integer in the transcript table, while the record
  // keeps the option unsigned.
  RemplirColonne(s, "OPTIONENTETEETAB", static_cast<int32_t>(f.OptionEnteteEtablissement));
  RemplirColonne(s, "NOMENTETE", f.NomEntete);
  RemplirColonne(s, "IDENTENTETE", f.IdentEntete);
  RemplirColonne(s, "OptionsEleve",
                 TMethodesEnsembleAffichageElevePourReleveEtBulletin::EnsembleVersCardinal(f.OptionsAffichageEleve));
  RemplirColonne(s, "OptionsDestinataire", TMethodesEnsembleAffichageDestinatairePourReleveEtBulletin::
                                               EnsembleVersCardinal(f.OptionsAffichageDestinataire));
  RemplirColonne(s, "OptionsMentionParticuliere", TMethodesEnsembleMentionParticulirePourReleveEtBulletin::
                                                      EnsembleVersCardinal(f.OptionsAffichageMentionParticuliere));
  RemplirColonne(s, "LIBELLEMENTION", f.LibelleMention);
  RemplirColonne(s, "OptionsQuelsServices", TMethodesEnsembleQuelsServicesPourReleveEtBulletin::EnsembleVersCardinal(
                                                f.OptionsAffichageQuelsServices));
  // The same converter as for the services: both fields have the same set type and differ only in
  // their column.
  RemplirColonne(s, "OptionsQuelsSousServices", TMethodesEnsembleQuelsServicesPourReleveEtBulletin::
                                                    EnsembleVersCardinal(f.OptionsAffichageQuelsSousServices));
  RemplirColonne(s, "OptionsZizAzovarez",
                 TMethodesEnsembleZizAzovarezPourReleveEtBulletin::EnsembleVersCardinal(f.OptionsAffichageZizAzovarez));
  RemplirColonne(s, "AVECSIGNATAIRE", f.AvecSignataire);
  RemplirColonne(s, "NOMSIGNATAIRE", f.NomSignataire);
  // The identifier from the file record goes out here, not the article number, so that it can
  // match the IDENT column of the signature table.
  RemplirColonne(s, "IDENTSIGNATURE", f.IdentSignature);
}

class TNetMaquetteBulletin : public TNetXiKCType<TypeMaquetteBulletin, TypeNetMaquetteBulletin> {
  KC_CLASSE(TNetMaquetteBulletin, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMaquetteBulletin& f, TypeMaquetteBulletin& a,
                                            TypeNetCommande) override;
  // The only writing direction declared for this table: the older classes below declare a reader
  // alone, so an article is converted upwards to the current shape.
  Intf<IResultat> ArticleVersEnregistrement(const TypeMaquetteBulletin& a, TypeNetMaquetteBulletin& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // Each option set as its number.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Both older readers; F without LibelleAppreciation below 11.0.2.
template <class F>
class TNetMaquetteBulletinAncienne : public TNetXiKCTypeAncien<TypeMaquetteBulletin, F> {
 public:
  using TNetXiKCTypeAncien<TypeMaquetteBulletin, F>::TNetXiKCTypeAncien;
  // Declared without a body, so its definition must be visible, or instantiated explicitly, for
  // each record type used as F. A further old format would need the same, or the link fails.
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeMaquetteBulletin& a, TypeNetCommande) override;
};

class TNetMaquetteBulletinAvant11_0_2 : public TNetMaquetteBulletinAncienne<TypeNetMaquetteBulletinAvant11_0_2> {
  KC_CLASSE(TNetMaquetteBulletinAvant11_0_2, TNetXiKC)

 public:
  using TNetMaquetteBulletinAncienne::TNetMaquetteBulletinAncienne;
};

class TNetMaquetteBulletinAvant12_0_0 : public TNetMaquetteBulletinAncienne<TypeNetMaquetteBulletinAvant12_0_0> {
  KC_CLASSE(TNetMaquetteBulletinAvant12_0_0, TNetXiKC)

 public:
  using TNetMaquetteBulletinAncienne::TNetMaquetteBulletinAncienne;
};

// Without a default template: "Standard" made through the service and set
// as the default, whatever the flag; a refusal is ignored.
class TGestionnaireArticlesInitiauxMaquetteBulletin : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

// "Standard" made through the template service of its kind and set as the
// default; a refusal is ignored. (A unit of its own: the services' header
// declares the option enumerations the model header declares too.)
void CreerMaquetteBulletinStandard(TBaseXi* base);
// Declared here although it serves transcripts; their header includes this one and so sees it. It
// does not check for an existing default itself as far as its callers go:
// TGestionnaireArticlesInitiauxMaquetteReleve tests that first.
void CreerMaquetteReleveStandard(TBaseXi* base);

struct TInstanciateurMaquetteBulletin {
  static TDeclarationTable Declaration();
  // The kc:: prefix is required: inside the structure the plain name finds this one-argument
  // member and hides the free function, so the call would not compile.
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
