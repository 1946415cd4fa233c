#pragma once
// The resources of the timetable, in one table: teachers, groups, classes,
// tutorial (TD) and option groups, and rooms. The genre of each record tells
// them apart; each genre uses the fields that concern it (service quotas
// for teachers, marking options for classes, capacity and site for rooms).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/EnumSet.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/CauseReparation.h"
#include "model/Coordonnees.h"
#include "model/Couleur.h"
#include "model/Domaine.h"
#include "model/FichiersExternes.h"
#include "model/GenreRessource.h"
#include "model/Jours.h"
#include "model/ListesReference.h"
#include "model/Maquettes.h"
#include "model/SitesStatuts.h"

namespace kc {

class TParametresConfiguration;
class TParametresNotation;
class TParametresStatutProfesseur;

// A set of genres in one byte (ordinals 0 to 7).
using TypeEnsembleGenresRessource = EnumSet<TypeGenreRessource, 0, 7>;

// The name the data model's units give GenreRessourceEnGenreRessourceEx:
// TD and option groups are parts, any other value outside the six genres is
// invalid.
inline TypeGenreRessourceEx GenreRessourceVersGenreRessourceEx(TypeGenreRessource genre) {
  return GenreRessourceEnGenreRessourceEx(genre);
}

struct TypeTelephoneProfesseur {
  std::string Fixe;
  TypeTelephonePortable Portable;
  std::string Bureau;
};
BOOST_DESCRIBE_STRUCT(TypeTelephoneProfesseur, (), (Fixe, Portable, Bureau))

struct TypeInfoNaissanceProfesseur {
  TDateTime Date;
  uint32_t NumeroLieu = 0;  // a place
};
BOOST_DESCRIBE_STRUCT(TypeInfoNaissanceProfesseur, (), (Date, NumeroLieu))

// The record holds 54 fields, more than one description takes (52): the
// first 40 are described here and the record derives from them with the
// rest. Inherited fields come first, so the field order and the flat names
// are the record's.
struct TypeRessource_Base {
  uint32_t Ident = 0;
  std::string Identifiant;
  std::string Code;
  std::string Nom;  // family name of a teacher
  std::string LibelleLong;
  int32_t MaxHeuresJour = 0;
  int32_t MaxHeuresHebdo = 0;
  int32_t EffectifSaisi = 0;
  bool EstPublie = false;
  TypeDomaine DomaineModifie;
  TypeCausesReparation CauseReparation;
  uint32_t Proprietaire = 0;  // a user copy
  TypeGenreRessource Genre = TypeGenreRessource::Professeur;
  uint32_t NumeroCivilite = 0;
  uint32_t NumeroStatut = 0;  // a teacher status
  int32_t QuotiteService = 0;
  int32_t QuotiteT1 = 0;
  int32_t QuotiteT1MaxHebdo = 0;
  int32_t QuotiteT1MaxCycle = 0;
  int32_t QuotiteT2 = 0;
  int32_t QuotiteT3 = 0;
  int32_t NombreMoisDeTravail = 0;
  int32_t QuotiteMensuelle = 0;
  TypeModeCalculHS ModeCalculHS = TypeModeCalculHS::AvecT3Min;
  std::string InfosProfesseur;
  std::string Prenom;
  std::string Email;
  std::string NomJF;  // maiden name
  TypeAdresse Adresse;
  TypeTelephoneProfesseur Telephone;
  TypeInfoNaissanceProfesseur InfoNaissance;
  int32_t JoursParAnMaximum = 0;
  int32_t JoursParSemaineMaximum = 0;
  int32_t DemiJoursParSemaineMaximum = 0;
  bool AvecReceptionSMS = false;
  bool AvecReceptionEMAIL = false;
  uint32_t NumeroCalendrier = 0;  // classes
  bool LiensSelonEleves = false;  // classes
  int32_t NombreSalles = 0;       // rooms
  TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;
};
BOOST_DESCRIBE_STRUCT(TypeRessource_Base, (),
                      (Ident, Identifiant, Code, Nom, LibelleLong, MaxHeuresJour, MaxHeuresHebdo, EffectifSaisi,
                       EstPublie, DomaineModifie, CauseReparation, Proprietaire, Genre, NumeroCivilite,
                       NumeroStatut, QuotiteService, QuotiteT1, QuotiteT1MaxHebdo, QuotiteT1MaxCycle, QuotiteT2,
                       QuotiteT3, NombreMoisDeTravail, QuotiteMensuelle, ModeCalculHS, InfosProfesseur, Prenom,
                       Email, NomJF, Adresse, Telephone, InfoNaissance, JoursParAnMaximum, JoursParSemaineMaximum,
                       DemiJoursParSemaineMaximum, AvecReceptionSMS, AvecReceptionEMAIL, NumeroCalendrier,
                       LiensSelonEleves, NombreSalles, Protection))

struct TypeRessource : TypeRessource_Base {
  uint32_t NumeroSite = 0;  // rooms
  bool AccessibleALAReservation = false;
  TColor Couleur = 0;
  uint32_t CoutHoraire = 0;             // an hourly cost
  uint32_t NumeroMaquetteReleve = 0;    // classes: transcript template
  uint32_t NumeroMaquetteBulletin = 0;  // classes: report-card template
  TypePeriodeVespraDeporte PeriodeVespraDeporte = TypePeriodeVespraDeporte::pesd_Jour;
  std::string Memo;
  std::string CodeFiscal;
  uint32_t NumeroPhoto = 0;  // an external file
  uint32_t NumeroAutorisation = 0;
  bool ECTSAttributionParModule = false;
  bool ECTSAvecRattrapage = false;
  uint16_t ECTSNoteSeuilRattrapage = 0;  // a fixed-point mark
};
BOOST_DESCRIBE_STRUCT(TypeRessource, (TypeRessource_Base),
                      (NumeroSite, AccessibleALAReservation, Couleur, CoutHoraire, NumeroMaquetteReleve,
                       NumeroMaquetteBulletin, PeriodeVespraDeporte, Memo, CodeFiscal, NumeroPhoto,
                       NumeroAutorisation, ECTSAttributionParModule, ECTSAvecRattrapage, ECTSNoteSeuilRattrapage))

class TXiRessource_Base : public TXiClientServeur<TypeRessource> {
 public:
  // Any of them may be none: its references are then not checked and the
  // defaults it gives not read.
  TXiRessource_Base(TParametresConfiguration* configuration, TParametresNotation* notation,
                    TParametresStatutProfesseur* parametresStatuts, TXiAutorisationProfesseur* autorisations,
                    TXiCalendrier* calendriers, TXiCivilite* civilites, TXiCopieUtilisateur* copies,
                    TXiCoutHoraire* coutsHoraires, TXiFichierExterne* fichiers, TXiLieu* lieux,
                    ITableMaquettes* maquettesBulletin, ITableMaquettes* maquettesReleve, TXiPays* pays,
                    TXiProvince* provinces, TXiSite* sites, TXiStatutProfesseur* statuts);
  void DeclarerReferencements() override;

  TParametresConfiguration* FConfiguration;
  TParametresNotation* FNotation;
  TParametresStatutProfesseur* FParametresStatuts;
  TXiAutorisationProfesseur* FAutorisations;
  TXiCalendrier* FCalendriers;
  TXiCivilite* FCivilites;
  TXiCopieUtilisateur* FCopies;
  TXiCoutHoraire* FCoutsHoraires;
  TXiFichierExterne* FFichiers;
  TXiLieu* FLieux;
  ITableMaquettes* FMaquettesBulletin;
  ITableMaquettes* FMaquettesReleve;
  TXiPays* FPays;
  TXiProvince* FProvinces;
  TXiSite* FSites;
  TXiStatutProfesseur* FStatuts;

  TIndexComparaison<TypeRessource>* FIndexGenre;                      // 1
  TIndexComparaison<TypeRessource>* FIndexGenreNomPrenomCode;         // 2
  TIndexComparaison<TypeRessource>* FIndexGenreCodeNom;               // 3
  TIndexComparaison<TypeRessource>* FIndexGenrePrenomNom;             // 4
  TIndexComparaison<TypeRessource>* FIndexGenreEmail;                 // 5
  TIndexComparaison<TypeRessource>* FIndexNom;                        // 6
  TIndexComparaison<TypeRessource>* FIndexGenreNomCode;               // 7
  TIndexComparaison<TypeRessource>* FIndexGenreIdent;                 // 8
  TIndexComparaison<TypeRessource>* FIndexGenreCode;                  // 9
  TIndexComparaison<TypeRessource>* FIndexIdentifiant;                // 10
  TIndexComparaison<TypeRessource>* FIndexLibelleLong;                // 11
  TIndexComparaison<TypeRessource>* FIndexGenreIdentifiant;           // 12
  TIndexComparaison<TypeRessource>* FIndexProprietaire;               // 13
  TIndexComparaison<TypeRessource>* FIndexVille;                      // 14
  TIndexComparaison<TypeRessource>* FIndexPays;                       // 15
  TIndexComparaison<TypeRessource>* FIndexGenreIndicatif;             // 16
  TIndexComparaison<TypeRessource>* FIndexEffectifNomCode;            // 17
  TIndexComparaison<TypeRessource>* FIndexAutorisation;               // 18
  TIndexComparaison<TypeRessource>* FIndexCalendrier;                 // 19
  TIndexComparaison<TypeRessource>* FIndexCivilite;                   // 20
  TIndexComparaison<TypeRessource>* FIndexCoutHoraire;                // 21
  TIndexComparaison<TypeRessource>* FIndexPhoto;                      // 22
  TIndexComparaison<TypeRessource>* FIndexMaquetteBulletin;           // 23
  TIndexComparaison<TypeRessource>* FIndexMaquetteReleve;             // 24
  TIndexComparaison<TypeRessource>* FIndexProvince;                   // 25
  TIndexComparaison<TypeRessource>* FIndexSite;                       // 26
  TIndexComparaison<TypeRessource>* FIndexStatut;                     // 27
};

class TXiRessource : public TXiRessource_Base {
 public:
  using TXiRessource_Base::TXiRessource_Base;

  // The defaults of a new record of the genre the record holds: the full
  // year, the connected user's copy, published, grey; then by genre (a
  // teacher's status and quotas, a class's calendar, templates and resit
  // threshold, a room's site).
  void InitialiserArticle(TypeRessource& record) override;
  // Sets the genre, then the defaults.
  void InitialiserRessource(TypeRessource& record, TypeGenreRessource genre);

  // The record's genre; Salle for a number without article.
  TypeGenreRessource GetGenre(uint32_t numero) const;
  // The extended genre with the number; the invalid value for a number
  // without article.
  TypeRessourceEx GetRessourceEx(uint32_t numero) const;
  // The extended values of the numbers that have an article, sorted, without
  // duplicates.
  TypeRessourceExDynArray GetRessourcesEx(std::span<const uint32_t> numeros) const;
  std::vector<uint32_t> GetRessourcesDeGenre(TypeGenreRessource genre);
  // Every resource of the genres of the set, in ascending numbers.
  std::vector<uint32_t> GetRessourcesDeGenres(TypeEnsembleGenresRessource genres);
  int32_t NombreRessourcesDeGenre(TypeGenreRessource genre);
  std::vector<uint32_t> GetRessourcesDuProprietaire(uint32_t proprietaire);
  // The articles that match, in ascending numbers.
  std::vector<uint32_t> GetClassesEtPartiesDuCalendrier(uint32_t calendrier);
  std::vector<uint32_t> GetProfesseursDeCivilite(uint32_t civilite);
  std::vector<uint32_t> GetSallesDuSite(uint32_t site);
  std::vector<uint32_t> GetProfesseursDuStatut(uint32_t statut);
  std::vector<uint32_t> GetProfesseursDeLAutorisation(uint32_t autorisation);
  // "" for a number without article; else, for a teacher, the civility's
  // name and a blank when asked and the civility exists, the name, and a
  // blank and the first name when asked.
  std::string GetNomRessource(uint32_t numero, bool avecCivilite, bool avecPrenom) const;
  // Identifiant, " " when it is empty; "" for a number without article.
  std::string GetIdentifiantOuBlanc(uint32_t numero) const;
  // False or 0 for a number without article.
  bool GetECTSAttributionParModule(uint32_t numero) const;
  bool GetECTSAvecRattrapage(uint32_t numero) const;
  uint16_t GetECTSNoteSeuilRattrapage(uint32_t numero) const;
};

}  // namespace kc
