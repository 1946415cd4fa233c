#pragma once
// Report-card and transcript templates: how the report card and the
// transcript of marks of a period are laid out (title, establishment
// header, what is shown about the student and the recipient, which services
// are listed, which averages, ranks, coefficients and appreciations appear,
// school-life counts, the signatory). Each table has one default template;
// a class names one template of each kind (model/Maquettes.h).

#include <array>
#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>
#include <boost/mp11/algorithm.hpp>

#include "core/base/EnumSet.h"
#include "core/xi/XiClientServeur.h"
#include "model/Entetes.h"
#include "model/Maquettes.h"

namespace kc {

// --- option sets. Each set is stored at its width (one byte, four for the
// service-and-average set), bit n for value n; reading a stored set keeps
// only the values of its enumeration.

// The bits of the values of a described enumeration.
template <class E>
constexpr uint32_t MasqueEnumeration() {
  uint32_t m = 0;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>(
      [&](auto d) { m |= uint32_t{1} << static_cast<unsigned>(d.value); });
  return m;
}

// The enumeration of a set type.
template <class S>
struct ElementEnsemble;
template <class E, int Min, int Max>
struct ElementEnsemble<EnumSet<E, Min, Max>> {
  using Type = E;
};

// The set's bits as a number (bit n for value n), values of the enumeration
// only.
template <class S>
uint32_t BitsEnsembleOptions(const S& s) {
  uint32_t v = 0;
  for (size_t i = 0; i < S::Taille; ++i) v |= uint32_t{s.Octets()[i]} << (8 * i);
  return v & MasqueEnumeration<typename ElementEnsemble<S>::Type>();
}

// Writes (mode 0) or reads `taille` bytes; read bytes keep the bits of
// `masque` only. A failed read leaves them as they were.
void SerialiserOctetsOptions(int32_t mode, uint8_t* octets, size_t taille, uint32_t masque,
                             IFormatterTypesSimples& f);

template <class S>
void SerialiserEnsembleOptions(int32_t mode, S& s, IFormatterTypesSimples& f) {
  std::array<uint8_t, S::Taille> octets = s.Octets();
  SerialiserOctetsOptions(mode, octets.data(), S::Taille, MasqueEnumeration<typename ElementEnsemble<S>::Type>(), f);
  if (mode != 0) s = S::DepuisOctets(octets.data());
}

// The class methods of a set: EnsembleVersCardinal, the SQL export's number.
template <class S>
struct TMethodesEnsembleOptions {
  static uint32_t EnsembleVersCardinal(const S& s) { return BitsEnsembleOptions(s); }
};

}  // namespace kc

// Declares the enumeration E (one byte) with its values, its set S stored on
// BYTES bytes, S's trait with its serialiser and the class M of its methods.
#define KC_ENSEMBLE_OPTIONS(E, S, M, BYTES, ...)                                   \
  namespace kc {                                                                   \
  enum class E : uint8_t { __VA_ARGS__ };                                          \
  BOOST_DESCRIBE_ENUM(E, __VA_ARGS__)                                              \
  using S = EnumSet<E, 0, 8 * (BYTES) - 1>;                                        \
  using M = TMethodesEnsembleOptions<S>;                                           \
  template <>                                                                      \
  struct TTraitsChamp<S> : TTraitsChampEnsemble<E, 0, 8 * (BYTES) - 1> {           \
    static void Serialiser(int32_t mode, S& v, IFormatterTypesSimples& f) {        \
      SerialiserEnsembleOptions(mode, v, f);                                       \
    }                                                                              \
  };                                                                               \
  }

// What is shown about the student.
KC_ENSEMBLE_OPTIONS(TypeOptionsAffichageElevePourReleveEtBulletin, TypeEnsembleOptionAffichageElevePourReleveEtBulletin,
                    TMethodesEnsembleAffichageElevePourReleveEtBulletin, 1, TOAERB_AfficherDateNaissance,
                    TOAERB_AfficherModaliteAdmission, TOAERB_AfficherPhoto, TOAERB_AfficherNumeroNational,
                    TOAERB_AfficherRedoublement, TOAERB_AfficherFormationAnterieure, TOAERB_AfficherEffectifClasse,
                    TOAERB_AfficherCoordinateurPedagogique)
// The recipient block.
KC_ENSEMBLE_OPTIONS(TypeOptionsAffichageDestinatairePourReleveEtBulletin,
                    TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin,
                    TMethodesEnsembleAffichageDestinatairePourReleveEtBulletin, 1, TOADRB_AfficherNom,
                    TOADRB_PlacerNomAvantPrenom, TOADRB_AfficherAdresse, TOADRB_AfficherAuFormatEnveloppe,
                    TOADRB_EncadrerAdresse)
// The special mention line.
KC_ENSEMBLE_OPTIONS(TypeOptionsMentionParticulirePourReleveEtBulletin,
                    TypeEnsembleOptionMentionParticulirePourReleveEtBulletin,
                    TMethodesEnsembleMentionParticulirePourReleveEtBulletin, 1, TOMPRB_AfficherDate,
                    TOMPRB_AfficherMention, TOMPRB_AfficherNumeroPage)
// Which services are listed besides those with marks (services, and
// sub-services in a second field).
KC_ENSEMBLE_OPTIONS(TypeOptionsQuelsServicesPourReleveEtBulletin, TypeEnsembleOptionQuelsServicesPourReleveEtBulletin,
                    TMethodesEnsembleQuelsServicesPourReleveEtBulletin, 1, TOQSRB_SansNoteCauseAbsence,
                    TOQSRB_SansNoteCauseNonNote, TOQSRB_SansNoteCauseDispense, TOQSRB_SansNoteCauseInapte,
                    TOQSRB_SansNoteCauseNonRendu, TOQSRB_SansNoteSansCause, TOQSRB_SansDevoir,
                    TOQSRB_DeCoefficientNul)
// The columns of the report card (four bytes).
KC_ENSEMBLE_OPTIONS(TypeOptionsServiceEtMoyennePourBulletin, TypeEnsembleOptionServiceEtMoyennePourBulletin,
                    TMethodesEnsembleServiceEtMoyennePourBulletin, 4, TOSMB_AfficherECTS,
                    TOSMB_AfficherCoefficientsModules, TOSMB_AfficherNombreNotes, TOSMB_AfficherMoyenneEleve,
                    TOSMB_GriserColonneMoyenneEleve, TOSMB_MettreEnGrasColonneMoyenneEleve,
                    TOSMB_AfficherMoyenneClasse, TOSMB_AfficherMoyennesInfEtSup,
                    TOSMB_AfficherMoyennesPeriodesPrecedentes, TOSMB_AfficherMoyenneAnnuelle,
                    TOSMB_AfficherRangEleve, TOSMB_AfficherMoyenneGenerale, TOSMB_AfficherAppreciations,
                    TOSMB_AfficherCoefficientsServices, TOSMB_AfficherCoefficientsSousServices,
                    TOSMB_AfficherCoefficientsGenre, TOSMB_AutoriserCorrection, TOSMB_AfficherMoyennesParGenre)
// School life.
KC_ENSEMBLE_OPTIONS(TypeOptionsZizAzovarezPourReleveEtBulletin, TypeEnsembleOptionZizAzovarezPourReleveEtBulletin,
                    TMethodesEnsembleZizAzovarezPourReleveEtBulletin, 1, TOVSRB_AfficherAbsencesJustifiees,
                    TOVSRB_AfficherAbsencesInjustifiees, TOVSRB_AfficherHeuresCoursObligatoireManques)
// The report card's observation and decision.
KC_ENSEMBLE_OPTIONS(TypeOptionsAppreciationPourBulletin, TypeEnsembleOptionAppreciationPourBulletin,
                    TMethodesEnsembleAppreciationPourBulletin, 1, TOAB_AfficherObservationGenerale,
                    TOAB_AfficherDecision)
// The transcript's lines of assignments.
KC_ENSEMBLE_OPTIONS(TypeOptionsDevoirsPourReleve, TypeEnsembleOptionDevoirsPourReleve,
                    TMethodesEnsembleDevoirsPourReleve, 1, TODR_AfficherMoyenneDevoirEleve,
                    TODR_AfficherMoyennesInfEtSup, TODR_AfficherMoyenneClasse,
                    TODR_AfficherMoyenneGeneraleClasseEtEleve, TODR_AfficherCommentaireDevoir,
                    TODR_AfficherCoefficientDevoir, TODR_AfficherDateDevoir, TODR_AfficherMoyennesParGenre)

#undef KC_ENSEMBLE_OPTIONS

namespace kc {

// Where the establishment header comes from.
enum class TypeOptionEnteteEtablissementPourReleveEtBulletin : uint8_t {
  TOEERB_EnteteDefiniDansParametre,  // the establishment settings
  TOEERB_EnteteSaisi,                // NomEntete
};
BOOST_DESCRIBE_ENUM(TypeOptionEnteteEtablissementPourReleveEtBulletin, TOEERB_EnteteDefiniDansParametre,
                    TOEERB_EnteteSaisi)

// --- records

struct TypeMaquetteBulletin {
  uint32_t Ident = 0;
  std::string Libelle;  // unique
  bool EstParDefaut = false;
  std::string Titre;
  TypeOptionEnteteEtablissementPourReleveEtBulletin OptionEnteteEtablissement =
      TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteDefiniDansParametre;
  std::string NomEntete;
  uint32_t NumeroEntete = 0;
  TypeEnsembleOptionAffichageElevePourReleveEtBulletin OptionsAffichageEleve;
  TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin OptionsAffichageDestinataire;
  TypeEnsembleOptionMentionParticulirePourReleveEtBulletin OptionsAffichageMentionParticuliere;
  std::string LibelleMention;
  std::string LibelleAppreciation;
  TypeEnsembleOptionServiceEtMoyennePourBulletin OptionsAffichageServiceEtMoyenne;
  std::string LibelleCorrection;
  std::string LibelleMoyenneCorrigee;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsServices;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsSousServices;
  TypeEnsembleOptionZizAzovarezPourReleveEtBulletin OptionsAffichageZizAzovarez;
  TypeEnsembleOptionAppreciationPourBulletin OptionsAffichageAppreciation;
  bool AvecSignataire = false;
  std::string NomSignataire;
  uint32_t NumeroSignature = 0;  // 0: none
};
BOOST_DESCRIBE_STRUCT(TypeMaquetteBulletin, (),
                      (Ident, Libelle, EstParDefaut, Titre, OptionEnteteEtablissement, NomEntete, NumeroEntete,
                       OptionsAffichageEleve, OptionsAffichageDestinataire, OptionsAffichageMentionParticuliere,
                       LibelleMention, LibelleAppreciation, OptionsAffichageServiceEtMoyenne, LibelleCorrection,
                       LibelleMoyenneCorrigee, OptionsAffichageQuelsServices, OptionsAffichageQuelsSousServices,
                       OptionsAffichageZizAzovarez, OptionsAffichageAppreciation, AvecSignataire, NomSignataire,
                       NumeroSignature))

struct TypeMaquetteReleve {
  uint32_t Ident = 0;
  std::string Libelle;  // unique
  bool EstParDefaut = false;
  std::string Titre;
  TypeOptionEnteteEtablissementPourReleveEtBulletin OptionEnteteEtablissement =
      TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteDefiniDansParametre;
  std::string NomEntete;
  uint32_t NumeroEntete = 0;
  TypeEnsembleOptionAffichageElevePourReleveEtBulletin OptionsAffichageEleve;
  TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin OptionsAffichageDestinataire;
  TypeEnsembleOptionMentionParticulirePourReleveEtBulletin OptionsAffichageMentionParticuliere;
  std::string LibelleMention;
  TypeEnsembleOptionDevoirsPourReleve OptionsAffichageDevoirs;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsServices;
  TypeEnsembleOptionQuelsServicesPourReleveEtBulletin OptionsAffichageQuelsSousServices;
  TypeEnsembleOptionZizAzovarezPourReleveEtBulletin OptionsAffichageZizAzovarez;
  bool AvecSignataire = false;
  std::string NomSignataire;
  uint32_t NumeroSignature = 0;  // 0: none
};
BOOST_DESCRIBE_STRUCT(TypeMaquetteReleve, (),
                      (Ident, Libelle, EstParDefaut, Titre, OptionEnteteEtablissement, NomEntete, NumeroEntete,
                       OptionsAffichageEleve, OptionsAffichageDestinataire, OptionsAffichageMentionParticuliere,
                       LibelleMention, OptionsAffichageDevoirs, OptionsAffichageQuelsServices,
                       OptionsAffichageQuelsSousServices, OptionsAffichageZizAzovarez, AvecSignataire, NomSignataire,
                       NumeroSignature))

// --- tables: the same indexes, references and protection for both kinds.

template <class T>
class TXiMaquette_ : public TXiClientServeur<T>, public ITableMaquettes {
 public:
  TXiMaquette_(TXiEntete* entetes, TXiSignature* signatures) : FEntetes(entetes), FSignatures(signatures) {
    FIndexLibelle = this->DeclarerIndex(true, {"Libelle"});
    FIndexParDefaut = this->DeclarerIndex(false, {"EstParDefaut"});
    FIndexEntete = this->DeclarerIndex(false, {"NumeroEntete"});
    FIndexSignature = this->DeclarerIndex(false, {"NumeroSignature"});
  }
  void DeclarerReferencements() override {
    TXiClientServeur<T>::DeclarerReferencements();
    this->DeclarerReferencement("NumeroEntete", FEntetes, false);
    this->DeclarerReferencement("NumeroSignature", FSignatures, true);
  }

  // ITableMaquettes
  TXiClientServeur_& TableMaquettes() override { return *this; }
  // The first default template through the index; 0 when none.
  uint32_t GetMaquetteParDefaut() override {
    T cle;
    cle.EstParDefaut = true;
    return FIndexParDefaut->ChercherNumero(cle);
  }
  // Never the default template; another only while nothing names it.
  bool PeutSupprimerArticle(uint32_t numero) override {
    if (numero != 0 && numero == GetMaquetteParDefaut()) return false;
    return !this->EstReference(numero) && TXiClientServeur<T>::PeutSupprimerArticle(numero);
  }

  TXiEntete* FEntetes;
  TXiSignature* FSignatures;
  TIndexComparaison<T>* FIndexLibelle;  // unique
  TIndexComparaison<T>* FIndexParDefaut;
  TIndexComparaison<T>* FIndexEntete;
  TIndexComparaison<T>* FIndexSignature;

 protected:
  // The fields both kinds share, with their defaults.
  void InitialiserCommun(T& record);
};

class TXiMaquetteBulletin_Base : public TXiMaquette_<TypeMaquetteBulletin> {
 public:
  using TXiMaquette_::TXiMaquette_;
};

class TXiMaquetteBulletin : public TXiMaquetteBulletin_Base {
 public:
  using TXiMaquetteBulletin_Base::TXiMaquetteBulletin_Base;
  void InitialiserArticle(TypeMaquetteBulletin& record) override;
};

class TXiMaquetteReleve_Base : public TXiMaquette_<TypeMaquetteReleve> {
 public:
  using TXiMaquette_::TXiMaquette_;
};

class TXiMaquetteReleve : public TXiMaquetteReleve_Base {
 public:
  using TXiMaquetteReleve_Base::TXiMaquetteReleve_Base;
  void InitialiserArticle(TypeMaquetteReleve& record) override;
};

}  // namespace kc
