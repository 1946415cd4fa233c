#pragma once
// Teacher authorisations (named sets of rights, one per way a teacher
// connects, at most one predefined set that cannot be changed) and user
// copies (the users of the users base as this base knows them, who own or
// change records), with the small enumerations the network tables and the
// resources use.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/xi/TablesUtilisateurs.h"
#include "core/xi/XiClientServeur.h"

namespace kc {

enum class TypeModeCalculHS : uint8_t { AvecT3Min, CalculReel };
BOOST_DESCRIBE_ENUM(TypeModeCalculHS, AvecT3Min, CalculReel)
enum class TypePeriodeVespraDeporte : uint8_t { pesd_Jour, pesd_Semaine };
BOOST_DESCRIBE_ENUM(TypePeriodeVespraDeporte, pesd_Jour, pesd_Semaine)
enum class TypeProtectionAcces : uint8_t { AccesLibre, AccesProtege };
BOOST_DESCRIBE_ENUM(TypeProtectionAcces, AccesLibre, AccesProtege)
// The product's client, the web access.
enum class TypeModeConnectionProfesseur : uint8_t { MCP_KC, MCP_Net };
BOOST_DESCRIBE_ENUM(TypeModeConnectionProfesseur, MCP_KC, MCP_Net)
enum class TypeOrigineCreationAutorisationProfesseur : uint8_t { OCAPr_Utilisateur, OCAPr_Pre_Profil1 };
BOOST_DESCRIBE_ENUM(TypeOrigineCreationAutorisationProfesseur, OCAPr_Utilisateur, OCAPr_Pre_Profil1)
enum class TypeGenreModifiant : uint8_t { dmUtilisateur, dmRessource };
BOOST_DESCRIBE_ENUM(TypeGenreModifiant, dmUtilisateur, dmRessource)

// The value names of the enumerations, as the SQL rows write them; the
// origins give their translated labels ("Utilisateur", "Prédéfini").
std::vector<std::string> TextesTypeModeCalculHS();
std::vector<std::string> TextesTypePeriodeVespraDeporte();
std::vector<std::string> TextesTypeProtectionAcces();
std::vector<std::string> TextesTypeOrigineCreationAutorisationProfesseur();
std::vector<std::string> TextesTypeGenreModifiant();

// Who made a change: a user copy or a resource.
struct TypeModifiant {
  TypeGenreModifiant Genre = TypeGenreModifiant::dmUtilisateur;
  uint32_t Numero = 0;
};
BOOST_DESCRIBE_STRUCT(TypeModifiant, (), (Genre, Numero))

// Declares on `table` the reference by article number of the field
// `champNumero`, whose target is the table that the base's genre map gives
// the value of the TypeGenreModifiant field `champGenre` (a user copy or a
// resource).
void DeclarerReferencementModifiant(TXiClientServeur_& table, const std::string& champNumero,
                                    const std::string& champGenre, bool nullAutorise);

// --- the rights of one way of connecting. Stored raw: 57 bytes, the fields
// in order, Boolean one byte, Cardinal four bytes little-endian, no gaps
// (docs/formats/autorisations-professeurs.md).
struct TypeAutorisationProfesseurCours {
  bool AutoriserCreationCours = false;
  bool AutoriserModificationCours = false;
  bool AutoriserSuppressionCours = false;
  bool AutoriserDemandeSalle = false;
  bool SaisieCommentaireSalle = false;
  bool SaisieSalleOccupee = false;
  bool ConsulterHistoriqueDemande = false;
  bool AutoriserSaisieJoursFeries = false;
  bool AutoriserSaisiePlagesIndisponibles = false;
  bool AutoriserVespraICal = false;
  bool ConsulterRecapitulatifCours = false;
  bool ConsulterCoursAnnules = false;
  bool AutoriserSaisieIndisponibilites = false;
  bool LimiterSaisieIndisponibilites = false;
  uint32_t LimiterSaisieIndisponibilitesNombreSemaines = 0;
  bool AutoriserSaisieIndisponibilitesDemiJournee = false;
  bool AutoriserSaisieIndisponibiliteVoeuPasHoraire = false;
  bool AutoriserSaisieOraux = false;
  friend bool operator==(const TypeAutorisationProfesseurCours&, const TypeAutorisationProfesseurCours&) = default;
};
BOOST_DESCRIBE_STRUCT(TypeAutorisationProfesseurCours, (),
                      (AutoriserCreationCours, AutoriserModificationCours, AutoriserSuppressionCours,
                       AutoriserDemandeSalle, SaisieCommentaireSalle, SaisieSalleOccupee, ConsulterHistoriqueDemande,
                       AutoriserSaisieJoursFeries, AutoriserSaisiePlagesIndisponibles, AutoriserVespraICal,
                       ConsulterRecapitulatifCours, ConsulterCoursAnnules, AutoriserSaisieIndisponibilites,
                       LimiterSaisieIndisponibilites, LimiterSaisieIndisponibilitesNombreSemaines,
                       AutoriserSaisieIndisponibilitesDemiJournee, AutoriserSaisieIndisponibiliteVoeuPasHoraire,
                       AutoriserSaisieOraux))

struct TypeAutorisationProfesseurContenu {
  bool SaisirContenusDeCours = false;
  uint32_t TailleMaxPieceJointe = 0;
  friend bool operator==(const TypeAutorisationProfesseurContenu&, const TypeAutorisationProfesseurContenu&) = default;
};
BOOST_DESCRIBE_STRUCT(TypeAutorisationProfesseurContenu, (), (SaisirContenusDeCours, TailleMaxPieceJointe))

struct TypeAutorisationProfesseurInfoPerso {
  bool ModifierInfosPerso = false;
  bool ModifierIdentifiantEtMDP = false;
  friend bool operator==(const TypeAutorisationProfesseurInfoPerso&,
                         const TypeAutorisationProfesseurInfoPerso&) = default;
};
BOOST_DESCRIBE_STRUCT(TypeAutorisationProfesseurInfoPerso, (), (ModifierInfosPerso, ModifierIdentifiantEtMDP))

struct TypeAutorisationProfesseurNotation {
  bool CreerSousServices = false;
  bool ModifierCoefficientServices = false;
  bool ModifierParametresCalculMoyenne = false;
  bool CreerDevoirs = false;
  bool SaisieNotes = false;
  bool ConsulterReleveDeNotes = false;
  bool ConsulterBulletin = false;
  bool SaisieAppreciation = false;
  bool ConsulterResultats = false;
  bool ConsulterSuivPluriannuel = false;
  friend bool operator==(const TypeAutorisationProfesseurNotation&, const TypeAutorisationProfesseurNotation&) = default;
};
BOOST_DESCRIBE_STRUCT(TypeAutorisationProfesseurNotation, (),
                      (CreerSousServices, ModifierCoefficientServices, ModifierParametresCalculMoyenne, CreerDevoirs,
                       SaisieNotes, ConsulterReleveDeNotes, ConsulterBulletin, SaisieAppreciation,
                       ConsulterResultats, ConsulterSuivPluriannuel))

// The absences' rights before the secretary's entry right existed (7 bytes).
struct TypeAutorisationProfesseurAbsence_Avant12_0_1 {
  bool AutoriserSaisie = false;
  bool LimiterSaisieJoursPrecedents = false;
  uint32_t NombreLimiteJoursPrecedents = 0;
  bool ConsulterReleveAbsences = false;
  friend bool operator==(const TypeAutorisationProfesseurAbsence_Avant12_0_1&,
                         const TypeAutorisationProfesseurAbsence_Avant12_0_1&) = default;
};
BOOST_DESCRIBE_STRUCT(TypeAutorisationProfesseurAbsence_Avant12_0_1, (),
                      (AutoriserSaisie, LimiterSaisieJoursPrecedents, NombreLimiteJoursPrecedents,
                       ConsulterReleveAbsences))

struct TypeAutorisationProfesseurAbsence {
  bool AutoriserSaisie = false;
  bool LimiterSaisieJoursPrecedents = false;
  uint32_t NombreLimiteJoursPrecedents = 0;
  bool ConsulterReleveAbsences = false;
  bool AutoriserSaisieSurAbsenceSecretaire = false;
  friend bool operator==(const TypeAutorisationProfesseurAbsence&, const TypeAutorisationProfesseurAbsence&) = default;
};
BOOST_DESCRIBE_STRUCT(TypeAutorisationProfesseurAbsence, (),
                      (AutoriserSaisie, LimiterSaisieJoursPrecedents, NombreLimiteJoursPrecedents,
                       ConsulterReleveAbsences, AutoriserSaisieSurAbsenceSecretaire))

struct TypeAutorisationProfesseurAutre {
  bool VespraEtRecapProfesseurs = false;
  bool VespraEtRecapClasses = false;
  bool ListeIntervenantsClasses = false;
  bool TrombinoscopeClasses = false;
  bool VespraEtRecapEleves = false;
  bool ListeEleves = false;
  bool VespraSalles = false;
  bool SallesLibres = false;
  bool VespraMatieres = false;
  bool AccederLimiteClassesElevesConcernes = false;
  bool AccederLimiteProfesseurDuCoordinateur = false;
  friend bool operator==(const TypeAutorisationProfesseurAutre&, const TypeAutorisationProfesseurAutre&) = default;
};
BOOST_DESCRIBE_STRUCT(TypeAutorisationProfesseurAutre, (),
                      (VespraEtRecapProfesseurs, VespraEtRecapClasses, ListeIntervenantsClasses,
                       TrombinoscopeClasses, VespraEtRecapEleves, ListeEleves, VespraSalles, SallesLibres,
                       VespraMatieres, AccederLimiteClassesElevesConcernes, AccederLimiteProfesseurDuCoordinateur))

struct TypeRubriqueAutorisationProfesseur {
  static constexpr size_t kTailleOctets = 57;
  TypeAutorisationProfesseurCours Cours;
  TypeAutorisationProfesseurContenu Contenu;
  TypeAutorisationProfesseurInfoPerso InfoPerso;
  TypeAutorisationProfesseurNotation Notation;
  TypeAutorisationProfesseurAbsence Absence;
  TypeAutorisationProfesseurAutre Autre;
  friend bool operator==(const TypeRubriqueAutorisationProfesseur&,
                         const TypeRubriqueAutorisationProfesseur&) = default;

  // The stored bytes; Lire raises EConvertError unless given exactly 57.
  std::array<uint8_t, kTailleOctets> Octets() const;
  static TypeRubriqueAutorisationProfesseur Lire(std::span<const uint8_t> octets);
};
BOOST_DESCRIBE_STRUCT(TypeRubriqueAutorisationProfesseur, (), (Cours, Contenu, InfoPerso, Notation, Absence, Autre))

// The form stored by earlier versions (56 bytes), read only to convert it.
struct TypeRubriqueAutorisationProfesseur_Avant12_0_1 {
  static constexpr size_t kTailleOctets = 56;
  TypeAutorisationProfesseurCours Cours;
  TypeAutorisationProfesseurContenu Contenu;
  TypeAutorisationProfesseurInfoPerso InfoPerso;
  TypeAutorisationProfesseurNotation Notation;
  TypeAutorisationProfesseurAbsence_Avant12_0_1 Absence;
  TypeAutorisationProfesseurAutre Autre;

  std::array<uint8_t, kTailleOctets> Octets() const;
  static TypeRubriqueAutorisationProfesseur_Avant12_0_1 Lire(std::span<const uint8_t> octets);
  // Every right copied; the secretary's entry right granted.
  TypeRubriqueAutorisationProfesseur Convert() const;
};
BOOST_DESCRIBE_STRUCT(TypeRubriqueAutorisationProfesseur_Avant12_0_1, (),
                      (Cours, Contenu, InfoPerso, Notation, Absence, Autre))

using TypeModeAutorisationProfesseur = TTableauParEnum<TypeModeConnectionProfesseur, TypeRubriqueAutorisationProfesseur>;
using TypeModeAutorisationProfesseur_Avant12_0_1 =
    TTableauParEnum<TypeModeConnectionProfesseur, TypeRubriqueAutorisationProfesseur_Avant12_0_1>;

struct TypeAutorisationProfesseur {
  uint32_t Ident = 0;
  TypeOrigineCreationAutorisationProfesseur OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Utilisateur;
  std::string Libelle;
  TypeModeAutorisationProfesseur Autorisations;
};
BOOST_DESCRIBE_STRUCT(TypeAutorisationProfesseur, (), (Ident, OrigineCreation, Libelle, Autorisations))

class TXiAutorisationProfesseur_Base : public TXiClientServeur<TypeAutorisationProfesseur> {
 public:
  TXiAutorisationProfesseur_Base();
  // The mode of a record in the origin index: 1 for the predefined
  // authorisation, 0 (absent) for the others.
  virtual uint8_t ModeIndexOrigine(const TypeAutorisationProfesseur& record) const;

  TIndexComparaison<TypeAutorisationProfesseur>* FIndexLibelle;
  TIndexComparaison<TypeAutorisationProfesseur>* FIndexOrigine;
};

class TXiAutorisationProfesseur : public TXiAutorisationProfesseur_Base {
 public:
  using TXiAutorisationProfesseur_Base::TXiAutorisationProfesseur_Base;

  void InitialiserArticle(TypeAutorisationProfesseur& record) override;
  // Only an existing authorisation that is not the predefined one.
  bool PeutModifierArticle(uint32_t numero) override;
  bool PeutSupprimerArticle(uint32_t numero) override;

  uint32_t ChercherParOrigine(TypeOrigineCreationAutorisationProfesseur origine);
  uint32_t GetAutorisationPredefinie() {
    return ChercherParOrigine(TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1);
  }
};

struct TypeCopieUtilisateur {
  uint32_t Ident = 0;
  uint32_t NoOriginal = 0;  // the user's number in the users base
  std::string Nom;
  std::string Prenom;
  uint32_t NoCopieGroupe = 0;
};
BOOST_DESCRIBE_STRUCT(TypeCopieUtilisateur, (), (Ident, NoOriginal, Nom, Prenom, NoCopieGroupe))

class TXiCopieUtilisateur : public TXiClientServeur<TypeCopieUtilisateur> {
 public:
  // The session gives the connected user; none: no connected user.
  explicit TXiCopieUtilisateur(Intf<IGestionUtilisateurConnecte> session = {});

  uint32_t GetCopieDeUtilisateur(uint32_t noOriginal);
  uint32_t ChercherParNomPrenom(const std::string& nom, const std::string& prenom);
  uint32_t GetCopieUtilisateurCourant();
  TypeModifiant GetModifiantCourant();
  // The original user's civility (from the users base's table when there is
  // one) then " Nom Prenom", trimmed; "" for a copy without name.
  std::string GetNomComplet(uint32_t numero) const;
  std::vector<uint32_t> GetCopiesDuGroupe(uint32_t noCopieGroupe);

  Intf<IGestionUtilisateurConnecte> FSession;
  TIndexComparaison<TypeCopieUtilisateur>* FIndexNomPrenom;
  TIndexComparaison<TypeCopieUtilisateur>* FIndexOriginal;
  TIndexComparaison<TypeCopieUtilisateur>* FIndexGroupe;
};

}  // namespace kc
