/*
 * Declares plain record structs, then one table class per struct: the `_Base` half holds the
 * linked tables and the indexes, the derived half adds the lookups. Records point at each other by
 * number, so a reader goes from an average through its relation, period and service numbers to the
 * matching tables, and needs a genre beside the number wherever a resource or a student is named.
 * The constructors take the tables they refer to, which suggests the creation order: calendars,
 * students, resources and services first, then periods, modules and memberships, then averages and
 * the remaining links. The closing query class only gathers pointers to them.
 */
#pragma once
// The marking results of past years kept inside the base: per archived
// year, the calendars and periods, the services and modules, the resources
// (promotions) and students as they were, who belonged to which resource,
// the links between periods, services, modules and resources, and one
// average per year, service, period and student-in-resource. A history
// record names a resource or a student either in the current tables or in
// the history tables, through a genre (TypeGenreTableHistorique) and the
// base's genre map.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "core/base/DateTime.h"
#include "core/xi/XiClientServeur.h"
#include "model/BaseXi.h"
#include "model/CalculMoyenne.h"
#include "model/Eleves.h"
#include "model/Ressources.h"

namespace kc {

class TParametresNotation;
class TXiRelationRessourceEleve;

// The value tells which table a number belongs to: number 12 under TH_Promo and number 12 under
// TH_PromoHistorique are two different records. As the byte itself is stored, reordering the
// enumerators or inserting one would change what existing data means; a new one belongs at the
// end.
enum class TypeGenreTableHistorique : uint8_t { TH_Eleve, TH_EleveHistorique, TH_Promo, TH_PromoHistorique };
BOOST_DESCRIBE_ENUM(TypeGenreTableHistorique, TH_Eleve, TH_EleveHistorique, TH_Promo, TH_PromoHistorique)

// Stored as its byte; a byte outside the enumeration names no table, which
// the reference check refuses.
template <>
struct TTraitsChamp<TypeGenreTableHistorique> : TTraitsChampEnumereOctet<TypeGenreTableHistorique> {
  // The underlying type is uint8_t, so the variable can be handed over as the byte it occupies.
  // Since that type is fixed, the variable may also hold a value without an enumerator, such as 9,
  // without undefined behaviour.
  static void Serialiser(int32_t mode, TypeGenreTableHistorique& v, IFormatterTypesSimples& f) {
    SerialiserOctet(mode, reinterpret_cast<uint8_t&>(v), f);
  }
};

using TGH = TypeGenreTableHistorique;

// --- records

struct TypeCalendrierNotationHistorique {
  // Starts at 0, the value that lookups such as GetRelation give for no match, so 0 cannot serve
  // as the number of a stored record.
  uint32_t Ident = 0;
  int32_t Annee = 0;
  std::string Libelle;
};
// The empty parentheses are the list of base classes, the second list names the fields. Code that
// walks the description sees only what is listed, so a field added to the struct has to be added
// here too. The same goes for the records below.
BOOST_DESCRIBE_STRUCT(TypeCalendrierNotationHistorique, (), (Ident, Annee, Libelle))

struct TypeEleveHistorique {
  uint32_t Ident = 0;
  std::string Nom;
  std::string NomJF;  // maiden name
  std::string Prenom;
  TDateTime DateNaissance;
  std::string NumeroNational;
};
BOOST_DESCRIBE_STRUCT(TypeEleveHistorique, (), (Ident, Nom, NomJF, Prenom, DateNaissance, NumeroNational))

struct TypeRessourceHistorique {
  uint32_t Ident = 0;
  // The kind of the resource itself, unlike the TGH genre of the other records, which only tells
  // the table. The default is not a class, so an archived promotion needs this set explicitly.
  TypeGenreRessource Genre = TypeGenreRessource::Professeur;
  std::string Code;
  std::string Nom;
  std::string Prenom;
  bool ECTSAttributionParModule = false;
  bool ECTSAvecRattrapage = false;
  uint16_t ECTSNoteSeuilRattrapage = 0;  // a mark
};
BOOST_DESCRIBE_STRUCT(TypeRessourceHistorique, (),
                      (Ident, Genre, Code, Nom, Prenom, ECTSAttributionParModule, ECTSAvecRattrapage,
                       ECTSNoteSeuilRattrapage))

struct TypeModuleNotationHistorique {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  std::string Libelle;
  // TH_Eleve is the zero enumerator and a student genre. Whoever fills a module sets TH_Promo or
  // TH_PromoHistorique together with NumeroRessource, because the number alone does not tell which
  // table holds the resource.
  TGH GenreRessourceHistorique = TGH::TH_Eleve;
  uint32_t NumeroRessource = 0;
  uint16_t Coefficient = 0;
  uint32_t Ordre = 0;
  int32_t NombrePointsECTS = 0;
  uint16_t MoyenneSeuilECTS = 0;  // a mark
};
BOOST_DESCRIBE_STRUCT(TypeModuleNotationHistorique, (),
                      (Ident, Annee, Libelle, GenreRessourceHistorique, NumeroRessource, Coefficient, Ordre,
                       NombrePointsECTS, MoyenneSeuilECTS))

struct TypePeriodeNotationHistorique {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  std::string Libelle;
  // The period's own link to its calendar. The link records further down hold a calendar number as
  // well, so moving a period to another calendar concerns them too.
  uint32_t NumeroCalendrierNotationHistorique = 0;
  TDateTime DateDebut;
};
BOOST_DESCRIBE_STRUCT(TypePeriodeNotationHistorique, (),
                      (Ident, Annee, Libelle, NumeroCalendrierNotationHistorique, DateDebut))

struct TypeRelationHistoriqueRessourceEleve {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  TGH GenreRessourceHistorique = TGH::TH_Eleve;
  uint32_t NumeroRessource = 0;
  // Independent of the resource's genre: a student still in the current table (TH_Eleve) can be
  // attached to an archived promotion (TH_PromoHistorique), and the other way round.
  TGH GenreEleveHistorique = TGH::TH_Eleve;
  uint32_t NumeroEleve = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationHistoriqueRessourceEleve, (),
                      (Ident, Annee, GenreRessourceHistorique, NumeroRessource, GenreEleveHistorique, NumeroEleve))

struct TypeServiceNotationHistorique {
  uint32_t Ident = 0;
  // The record holds no year. It has to be found through the periods or averages that name the
  // service.
  std::string LibelleMatiere;
  bool Facultatif = false;
  uint16_t Coefficient = 0;
  uint16_t MoyenneEliminatoireECTS = 0;  // a mark
  int32_t NombrePointsECTS = 0;
  uint16_t MoyenneSeuilECTS = 0;  // a mark
};
BOOST_DESCRIBE_STRUCT(TypeServiceNotationHistorique, (),
                      (Ident, LibelleMatiere, Facultatif, Coefficient, MoyenneEliminatoireECTS, NombrePointsECTS,
                       MoyenneSeuilECTS))

struct TypeMoyenneHistorique {
  uint32_t Ident = 0;
  // The period and the relation named below each have a year of their own. Nothing in the struct
  // ties the three together, so the writer has to fill them consistently.
  int32_t Annee = 0;
  uint16_t Moyenne = 0;  // a mark
  uint32_t NumeroServiceNotationHistorique = 0;
  uint32_t NumeroPeriodeNotationHistorique = 0;
  // Points at the membership, not at the student. A student in two resources during 2019 has two
  // relations, hence separate averages for the same service and period.
  uint32_t NumeroRelationHistoriqueRessourceEleve = 0;
};
BOOST_DESCRIBE_STRUCT(TypeMoyenneHistorique, (),
                      (Ident, Annee, Moyenne, NumeroServiceNotationHistorique, NumeroPeriodeNotationHistorique,
                       NumeroRelationHistoriqueRessourceEleve))

struct TypeRelationHistoriquePeriodeNotationModuleNotation {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  uint32_t NumeroModuleNotationHistorique = 0;
  uint32_t NumeroPeriodeNotationHistorique = 0;
  // Repeats what the period record already knows, which allows an index on the calendar without
  // going through the period; both numbers have to agree.
  uint32_t NumeroCalendrierNotationHistorique = 0;
  // Two separate roundings, one for the student and one for the general average, both starting at
  // no rounding. They sit on the link, so the same module can round differently from one period to
  // the next.
  TypeArrondi ArrondiEleve = TypeArrondi::PasDArrondi;
  TypeArrondi ArrondiGeneral = TypeArrondi::PasDArrondi;
};
BOOST_DESCRIBE_STRUCT(TypeRelationHistoriquePeriodeNotationModuleNotation, (),
                      (Ident, Annee, NumeroModuleNotationHistorique, NumeroPeriodeNotationHistorique,
                       NumeroCalendrierNotationHistorique, ArrondiEleve, ArrondiGeneral))

struct TypeRelationHistoriquePeriodeNotationServiceNotation {
  uint32_t Ident = 0;
  uint32_t NumeroServiceNotationHistorique = 0;
  uint32_t NumeroPeriodeNotationHistorique = 0;
  uint32_t NumeroCalendrierNotationHistorique = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationHistoriquePeriodeNotationServiceNotation, (),
                      (Ident, NumeroServiceNotationHistorique, NumeroPeriodeNotationHistorique,
                       NumeroCalendrierNotationHistorique))

struct TypeRelationHistoriqueRessourcePeriodeNotation {
  uint32_t Ident = 0;
  // Has to be set with NumeroRessource, as in the module record: the default is a student genre.
  TGH GenreRessourceHistorique = TGH::TH_Eleve;
  uint32_t NumeroRessource = 0;
  uint32_t NumeroPeriodeNotationHistorique = 0;
  uint32_t NumeroCalendrierNotationHistorique = 0;
  uint16_t Coefficient = 0;
  TypeArrondi Arrondi = TypeArrondi::PasDArrondi;
};
BOOST_DESCRIBE_STRUCT(TypeRelationHistoriqueRessourcePeriodeNotation, (),
                      (Ident, GenreRessourceHistorique, NumeroRessource, NumeroPeriodeNotationHistorique,
                       NumeroCalendrierNotationHistorique, Coefficient, Arrondi))

struct TypeRelationHistoriqueServiceNotationModuleNotation {
  uint32_t Ident = 0;
  uint32_t NumeroServiceNotationHistorique = 0;
  uint32_t NumeroModuleNotationHistorique = 0;
  // The service's rank inside this one module; the same service can have another rank in another
  // module.
  uint32_t Ordre = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationHistoriqueServiceNotationModuleNotation, (),
                      (Ident, NumeroServiceNotationHistorique, NumeroModuleNotationHistorique, Ordre))

// --- tables

class TXiCalendrierNotationHistorique_Base : public TXiClientServeur<TypeCalendrierNotationHistorique> {
 public:
  // The index names its fields by strings, which the compiler does not check against the struct,
  // so renaming Annee or Libelle means changing this list too. The leading true makes the pair
  // unique: "Semestres" may exist for 2019 and again for 2020, but not twice for 2019.
  TXiCalendrierNotationHistorique_Base() { FIndexAnneeLibelle = DeclarerIndex(true, {"Annee", "Libelle"}); }
  TIndexComparaison<TypeCalendrierNotationHistorique>* FIndexAnneeLibelle;  // unique
};
class TXiCalendrierNotationHistorique : public TXiCalendrierNotationHistorique_Base {};

class TXiEleveHistorique_Base : public TXiClientServeur<TypeEleveHistorique> {
 public:
  TXiEleveHistorique_Base() {
    // These four fields together identify an archived student. Two students with the same name,
    // first name and birth date can coexist only if their national numbers differ; NomJF is
    // outside the key, so a different maiden name does not separate them.
    FIndexIdentite = DeclarerIndex(true, {"Nom", "Prenom", "DateNaissance", "NumeroNational"});
  }
  TIndexComparaison<TypeEleveHistorique>* FIndexIdentite;  // unique
};
class TXiEleveHistorique : public TXiEleveHistorique_Base {};

class TXiRessourceHistorique_Base : public TXiClientServeur<TypeRessourceHistorique> {
 public:
  // The leading false allows equal keys: two archived resources with the same genre, names and
  // code remain separate records, so a search by this key may meet several.
  TXiRessourceHistorique_Base() { FIndexGenreNomPrenomCode = DeclarerIndex(false, {"Genre", "Nom", "Prenom", "Code"}); }
  TIndexComparaison<TypeRessourceHistorique>* FIndexGenreNomPrenomCode;
};
class TXiRessourceHistorique : public TXiRessourceHistorique_Base {
 public:
  // Classe for a number without article.
  TypeGenreRessource GetGenre(uint32_t ressource) const;
};

class TXiModuleNotationHistorique_Base : public TXiClientServeur<TypeModuleNotationHistorique> {
 public:
  // Resources come as two tables, current and archived, because the genre of each module decides
  // which of them NumeroRessource refers to.
  TXiModuleNotationHistorique_Base(TParametresNotation* notation, TXiRessource* ressources,
                                   TXiRessourceHistorique* ressourcesHistorique);
  void DeclarerReferencements() override;

  // Plain pointers that this class does not own: it declares no destructor and frees none of them,
  // so the linked tables must outlive their use here. The same holds for the linked tables of the
  // classes below.
  TParametresNotation* FNotation;
  TXiRessource* FRessources;
  TXiRessourceHistorique* FRessourcesHistorique;
  TIndexComparaison<TypeModuleNotationHistorique>* FIndexAnneeRessourceOrdre;    // unique
  TIndexComparaison<TypeModuleNotationHistorique>* FIndexAnneeRessourceLibelle;  // unique
  TIndexComparaison<TypeModuleNotationHistorique>* FIndexRessource;
};
class TXiModuleNotationHistorique : public TXiModuleNotationHistorique_Base {
 public:
  using TXiModuleNotationHistorique_Base::TXiModuleNotationHistorique_Base;
  // Takes no year, so the result can span several archived years; GetModulesDeRessourcePourAnnee
  // narrows it to one. The genre has to match the table the number comes from, or another
  // resource's modules come back.
  std::vector<uint32_t> GetModulesDeRessource(uint32_t ressource, TGH genre);
  // By name.
  std::vector<uint32_t> GetModulesDeRessourcePourAnnee(int32_t annee, uint32_t ressource, TGH genre);
};

class TXiPeriodeNotationHistorique_Base : public TXiClientServeur<TypePeriodeNotationHistorique> {
 public:
  explicit TXiPeriodeNotationHistorique_Base(TXiCalendrierNotationHistorique* calendriers);
  void DeclarerReferencements() override;

  TXiCalendrierNotationHistorique* FCalendriers;
  TIndexComparaison<TypePeriodeNotationHistorique>* FIndexAnneeLibelle;  // unique
  // Matches the order promised by GetPeriodesDuCalendrier: of two periods of a calendar that start
  // on the same day, the name decides which comes first.
  TIndexComparaison<TypePeriodeNotationHistorique>* FIndexCalendrierDateLibelle;
};
class TXiPeriodeNotationHistorique : public TXiPeriodeNotationHistorique_Base {
 public:
  using TXiPeriodeNotationHistorique_Base::TXiPeriodeNotationHistorique_Base;
  // By start date, then name.
  std::vector<uint32_t> GetPeriodesDuCalendrier(uint32_t calendrier);
  // 0 when the period does not exist.
  int32_t GetAnnee(uint32_t periode) const;
  uint32_t GetCalendrier(uint32_t periode) const;
};

class TXiRelationHistoriqueRessourceEleve_Base : public TXiClientServeur<TypeRelationHistoriqueRessourceEleve> {
 public:
  // Two pairs of tables, current and archived, for students and for resources. Each of the
  // record's two genres picks one table from its own pair.
  TXiRelationHistoriqueRessourceEleve_Base(TXiEleve* eleves, TXiEleveHistorique* elevesHistorique,
                                           TXiRessource* ressources, TXiRessourceHistorique* ressourcesHistorique);
  void DeclarerReferencements() override;

  TXiEleve* FEleves;
  TXiEleveHistorique* FElevesHistorique;
  TXiRessource* FRessources;
  TXiRessourceHistorique* FRessourcesHistorique;
  // One membership per year, resource and student. A student who repeats a year in the same
  // promotion has one relation for 2019 and another for 2020, while a second one for 2019 is a
  // duplicate.
  TIndexComparaison<TypeRelationHistoriqueRessourceEleve>* FIndexAnneeRessourceEleve;  // unique
  TIndexComparaison<TypeRelationHistoriqueRessourceEleve>* FIndexEleve;
  TIndexComparaison<TypeRelationHistoriqueRessourceEleve>* FIndexRessource;
};
class TXiRelationHistoriqueRessourceEleve : public TXiRelationHistoriqueRessourceEleve_Base {
 public:
  using TXiRelationHistoriqueRessourceEleve_Base::TXiRelationHistoriqueRessourceEleve_Base;
  // Spans all years, which GetAnnee can then tell apart. Someone present in both student tables
  // has to be looked up twice, once under each genre with the number used there.
  std::vector<uint32_t> GetRelationsDeEleve(uint32_t eleve, TGH genre);
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t ressource, TGH genre);
  // 0 when the relation does not exist.
  int32_t GetAnnee(uint32_t relation) const;
  // One entry per membership, so a promotion with 30 students that year gives 30 relations,
  // whatever mixture of current and archived students they are. GetElevesDeRessourcePourAnnee
  // keeps a single student genre, since numbers from the two tables cannot be mixed in one list.
  std::vector<uint32_t> GetRelationsDeRessourcePourAnnee(int32_t annee, uint32_t ressource, TGH genre);
  // Ascending, each once.
  std::vector<int32_t> GetAnneesDeRessource(uint32_t ressource, TGH genre);
  // The students of that genre of the resource's relations of that year;
  // ascending, each once.
  std::vector<uint32_t> GetElevesDeRessourcePourAnnee(int32_t annee, uint32_t ressource, TGH genreRessource,
                                                      TGH genreEleve);
};

class TXiServiceNotationHistorique_Base : public TXiClientServeur<TypeServiceNotationHistorique> {
 public:
  // Not unique: several services may bear the same subject name, so the name finds candidates and
  // only the number identifies a service.
  TXiServiceNotationHistorique_Base() { FIndexLibelleMatiere = DeclarerIndex(false, {"LibelleMatiere"}); }
  TIndexComparaison<TypeServiceNotationHistorique>* FIndexLibelleMatiere;
};
class TXiServiceNotationHistorique : public TXiServiceNotationHistorique_Base {};

class TXiMoyenneHistorique_Base : public TXiClientServeur<TypeMoyenneHistorique> {
 public:
  // No student or resource table is needed here: an average reaches both through its relation.
  TXiMoyenneHistorique_Base(TParametresNotation* notation, TXiPeriodeNotationHistorique* periodes,
                            TXiRelationHistoriqueRessourceEleve* relations, TXiServiceNotationHistorique* services);
  void DeclarerReferencements() override;

  TParametresNotation* FNotation;
  TXiPeriodeNotationHistorique* FPeriodes;
  TXiRelationHistoriqueRessourceEleve* FRelations;
  TXiServiceNotationHistorique* FServices;
  // Guarantees that GetMoyenne, which takes the same four values, has at most one average to find.
  TIndexComparaison<TypeMoyenneHistorique>* FIndexAnneeServicePeriodeRelation;  // unique
  TIndexComparaison<TypeMoyenneHistorique>* FIndexPeriode;
  TIndexComparaison<TypeMoyenneHistorique>* FIndexRelation;
  TIndexComparaison<TypeMoyenneHistorique>* FIndexService;
};
class TXiMoyenneHistorique : public TXiMoyenneHistorique_Base {
 public:
  using TXiMoyenneHistorique_Base::TXiMoyenneHistorique_Base;
  // 0 when none.
  uint32_t GetMoyenne(int32_t annee, uint32_t service, uint32_t periode, uint32_t relation);
  std::vector<uint32_t> GetMoyennesDePeriode(uint32_t periode);
  std::vector<uint32_t> GetMoyennesDeRelation(uint32_t relation);
  // A service record has no year, so unlike the averages of one period or one relation, these may
  // belong to different years.
  std::vector<uint32_t> GetMoyennesDeService(uint32_t service);
};

class TXiRelationHistoriquePeriodeNotationModuleNotation_Base
    : public TXiClientServeur<TypeRelationHistoriquePeriodeNotationModuleNotation> {
 public:
  TXiRelationHistoriquePeriodeNotationModuleNotation_Base(TXiCalendrierNotationHistorique* calendriers,
                                                          TXiModuleNotationHistorique* modules,
                                                          TXiPeriodeNotationHistorique* periodes);
  void DeclarerReferencements() override;

  TXiCalendrierNotationHistorique* FCalendriers;
  TXiModuleNotationHistorique* FModules;
  TXiPeriodeNotationHistorique* FPeriodes;
  // At most one record per period and module, so the pair's roundings have a single source.
  TIndexComparaison<TypeRelationHistoriquePeriodeNotationModuleNotation>* FIndexPeriodeModule;  // unique
  TIndexComparaison<TypeRelationHistoriquePeriodeNotationModuleNotation>* FIndexCalendrier;
  TIndexComparaison<TypeRelationHistoriquePeriodeNotationModuleNotation>* FIndexModule;
};
class TXiRelationHistoriquePeriodeNotationModuleNotation
    : public TXiRelationHistoriquePeriodeNotationModuleNotation_Base {
 public:
  using TXiRelationHistoriquePeriodeNotationModuleNotation_Base::TXiRelationHistoriquePeriodeNotationModuleNotation_Base;
  // By module.
  std::vector<uint32_t> GetRelationsDeLaPeriode(uint32_t periode);
  std::vector<uint32_t> GetRelationsDuModule(uint32_t module);
};

class TXiRelationHistoriquePeriodeNotationServiceNotation_Base
    : public TXiClientServeur<TypeRelationHistoriquePeriodeNotationServiceNotation> {
 public:
  TXiRelationHistoriquePeriodeNotationServiceNotation_Base(TXiCalendrierNotationHistorique* calendriers,
                                                           TXiPeriodeNotationHistorique* periodes,
                                                           TXiServiceNotationHistorique* services);
  void DeclarerReferencements() override;

  TXiCalendrierNotationHistorique* FCalendriers;
  TXiPeriodeNotationHistorique* FPeriodes;
  TXiServiceNotationHistorique* FServices;
  // A service given over two periods has two records here, one for each, and a repeated pair is
  // refused.
  TIndexComparaison<TypeRelationHistoriquePeriodeNotationServiceNotation>* FIndexPeriodeService;  // unique
  TIndexComparaison<TypeRelationHistoriquePeriodeNotationServiceNotation>* FIndexCalendrier;
  // The unique index sorts by period first and so cannot serve a search by service alone, which
  // GetRelationsDuService needs.
  TIndexComparaison<TypeRelationHistoriquePeriodeNotationServiceNotation>* FIndexService;
};
class TXiRelationHistoriquePeriodeNotationServiceNotation
    : public TXiRelationHistoriquePeriodeNotationServiceNotation_Base {
 public:
  using TXiRelationHistoriquePeriodeNotationServiceNotation_Base::
      TXiRelationHistoriquePeriodeNotationServiceNotation_Base;
  // By service.
  std::vector<uint32_t> GetRelationsDeLaPeriode(uint32_t periode);
  std::vector<uint32_t> GetRelationsDuService(uint32_t service);
};

class TXiRelationHistoriqueRessourcePeriodeNotation_Base
    : public TXiClientServeur<TypeRelationHistoriqueRessourcePeriodeNotation> {
 public:
  TXiRelationHistoriqueRessourcePeriodeNotation_Base(TXiCalendrierNotationHistorique* calendriers,
                                                     TXiPeriodeNotationHistorique* periodes, TXiRessource* ressources,
                                                     TXiRessourceHistorique* ressourcesHistorique);
  void DeclarerReferencements() override;

  TXiCalendrierNotationHistorique* FCalendriers;
  TXiPeriodeNotationHistorique* FPeriodes;
  TXiRessource* FRessources;
  TXiRessourceHistorique* FRessourcesHistorique;
  // Covers the three values GetRelation takes. The genre counts as part of the resource, so a
  // current and an archived promotion with the same number can both be linked to one period.
  TIndexComparaison<TypeRelationHistoriqueRessourcePeriodeNotation>* FIndexRessourcePeriode;  // unique
  TIndexComparaison<TypeRelationHistoriqueRessourcePeriodeNotation>* FIndexRessourceCalendrier;
  TIndexComparaison<TypeRelationHistoriqueRessourcePeriodeNotation>* FIndexCalendrier;
  TIndexComparaison<TypeRelationHistoriqueRessourcePeriodeNotation>* FIndexPeriode;
};
class TXiRelationHistoriqueRessourcePeriodeNotation : public TXiRelationHistoriqueRessourcePeriodeNotation_Base {
 public:
  using TXiRelationHistoriqueRessourcePeriodeNotation_Base::TXiRelationHistoriqueRessourcePeriodeNotation_Base;
  // 0 when none.
  uint32_t GetRelation(TGH genre, uint32_t ressource, uint32_t periode);
  // By period.
  std::vector<uint32_t> GetRelationsDeRessource(uint32_t ressource, TGH genre);
  // Takes no genre, so the relations returned may name current and archived resources side by
  // side; read each one's genre before using its resource number.
  std::vector<uint32_t> GetRelationsDeLaPeriode(uint32_t periode);
  // The periods of a class, ascending, each once; empty for any other kind
  // of resource (a current promotion's kind read from the resources, any
  // other from the history resources, where an unknown one is a class).
  std::vector<uint32_t> GetPeriodesDeRessource(uint32_t ressource, TGH genre);
  // The link record holds no year, so it has to come from the period. With links to period 4 of
  // 2019 and period 7 of 2020, asking for 2019 gives period 4 alone.
  std::vector<uint32_t> GetPeriodesDeRessourcePourAnnee(int32_t annee, uint32_t ressource, TGH genre);
};

class TXiRelationHistoriqueServiceNotationModuleNotation_Base
    : public TXiClientServeur<TypeRelationHistoriqueServiceNotationModuleNotation> {
 public:
  TXiRelationHistoriqueServiceNotationModuleNotation_Base(TXiModuleNotationHistorique* modules,
                                                          TXiServiceNotationHistorique* services);
  void DeclarerReferencements() override;

  TXiModuleNotationHistorique* FModules;
  TXiServiceNotationHistorique* FServices;
  // Two services of one module cannot share a rank, which leaves the order of GetRelationsDuModule
  // without ties.
  TIndexComparaison<TypeRelationHistoriqueServiceNotationModuleNotation>* FIndexModuleOrdre;    // unique
  // A service enters a given module once, so GetRelation has at most one link to return.
  TIndexComparaison<TypeRelationHistoriqueServiceNotationModuleNotation>* FIndexServiceModule;  // unique
};
class TXiRelationHistoriqueServiceNotationModuleNotation
    : public TXiRelationHistoriqueServiceNotationModuleNotation_Base {
 public:
  using TXiRelationHistoriqueServiceNotationModuleNotation_Base::TXiRelationHistoriqueServiceNotationModuleNotation_Base;
  // 0 when none.
  uint32_t GetRelation(uint32_t service, uint32_t module);
  // By rank.
  std::vector<uint32_t> GetRelationsDuModule(uint32_t module);
  // By module.
  std::vector<uint32_t> GetRelationsDuService(uint32_t service);
  // Gives service numbers, where GetRelationsDuModule gives link numbers. Both are uint32_t, so
  // the compiler will not notice if one is passed for the other.
  std::vector<uint32_t> GetServicesDuModule(uint32_t module);
  std::vector<uint32_t> GetModulesDuService(uint32_t service);
};

// The query the root creates over the history tables: it keeps them for the
// services that archive a year; no operation of its own.
class TRequetesNotationHistorique : public TRequetesXi {
 public:
  // The pointers are stored as given, without a null check. The history tables have unrelated
  // types, so swapping two of them in the call does not compile.
  TRequetesNotationHistorique(TRequetesCalculMoyenne* calculMoyenne, TXiCalendrierNotationHistorique* calendriers,
                              TXiEleve* eleves, TXiEleveHistorique* elevesHistorique,
                              TXiModuleNotationHistorique* modules, TXiMoyenneHistorique* moyennes,
                              TXiPeriodeNotationHistorique* periodes,
                              TXiRelationHistoriquePeriodeNotationModuleNotation* periodesModules,
                              TXiRelationHistoriquePeriodeNotationServiceNotation* periodesServices,
                              TXiRelationHistoriqueRessourcePeriodeNotation* ressourcesPeriodes,
                              TXiRelationHistoriqueServiceNotationModuleNotation* servicesModules,
                              TXiRelationHistoriqueRessourceEleve* ressourcesEleves,
                              TXiRelationRessourceEleve* membres, TXiRessource* ressources,
                              TXiRessourceHistorique* ressourcesHistorique, TXiServiceNotationHistorique* services)
      : FCalculMoyenne(calculMoyenne),
        FCalendriers(calendriers),
        FEleves(eleves),
        FElevesHistorique(elevesHistorique),
        FModules(modules),
        FMoyennes(moyennes),
        FPeriodes(periodes),
        FPeriodesModules(periodesModules),
        FPeriodesServices(periodesServices),
        FRessourcesPeriodes(ressourcesPeriodes),
        FServicesModules(servicesModules),
        FRessourcesEleves(ressourcesEleves),
        FMembres(membres),
        FRessources(ressources),
        FRessourcesHistorique(ressourcesHistorique),
        FServices(services) {}

  // Declared in the same order as the initialiser list above; members are initialised in
  // declaration order, so keep both lists in step when adding a table.
  TRequetesCalculMoyenne* FCalculMoyenne;
  TXiCalendrierNotationHistorique* FCalendriers;
  TXiEleve* FEleves;
  TXiEleveHistorique* FElevesHistorique;
  TXiModuleNotationHistorique* FModules;
  TXiMoyenneHistorique* FMoyennes;
  TXiPeriodeNotationHistorique* FPeriodes;
  TXiRelationHistoriquePeriodeNotationModuleNotation* FPeriodesModules;
  TXiRelationHistoriquePeriodeNotationServiceNotation* FPeriodesServices;
  TXiRelationHistoriqueRessourcePeriodeNotation* FRessourcesPeriodes;
  TXiRelationHistoriqueServiceNotationModuleNotation* FServicesModules;
  TXiRelationHistoriqueRessourceEleve* FRessourcesEleves;
  // The current memberships, as against FRessourcesEleves, which holds the archived ones.
  TXiRelationRessourceEleve* FMembres;
  TXiRessource* FRessources;
  TXiRessourceHistorique* FRessourcesHistorique;
  TXiServiceNotationHistorique* FServices;
};

}  // namespace kc
