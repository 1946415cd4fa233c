/*
 * Gives six setting services a common template frame and declares what each one can change. The
 * frame is instantiated with a service interface and the writing interface of a settings block;
 * the constructor of each service fetches its block from the root and hands it to the frame. From
 * then on a change goes from the operation through Parametres(), which refuses when there is no
 * block, to the block's setter. ModifierParametres reuses the single operations of its own class
 * inside one transaction. The frame also declares the service, so the derived classes contain only
 * their constructor and their operations.
 */
#pragma once
// The services of the settings of the automatic exports and imports of a
// base: iCalendar, Carnelis, SQL and text exports, SQL and text imports.
// They only store settings; the exports and imports run elsewhere.
//
// Each keeps the writing interface of its base's block. A single operation
// hands its value to the block's setter for its key, with no transaction of
// its own (the setter ignores an unchanged value and, on a base that records
// its changes, hands the change on). ModifierParametres sets every setting in
// one transaction, the texts first and Actif last: a failure rolls back the
// settings it already set. A root without the block answers "Contexte
// d'appel incorrect".

#include <string>

#include "model/ParametresExportICAL_blocs.h"
#include "model/ParametresExports_blocs.h"
#include "model/ParametresImports_blocs.h"
#include "model/services/ImportExport_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// "Contexte d'appel incorrect".
[[noreturn]] void RefuserSansBloc();

// The frame: the block's writing interface, taken at construction.
template <class I, class RW>
class TServiceParametresImportExport : public TImplemente<TServiceKC, I> {
 public:
  // `bloc` may be null (a root without that block).
  template <class TRacine>
  TServiceParametresImportExport(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TRacine* racine, RW* bloc)
      : TImplemente<TServiceKC, I>(liste, netBase, racine), FParametres(bloc) {}

 protected:
  // The block, or "Contexte d'appel incorrect" without one.
  RW& Parametres() {
    // The test is made at each use and not in the constructor. A service built on a root without
    // the block can therefore exist and be declared; only an attempt to change a setting fails.
    if (!FParametres) RefuserSansBloc();
    return *FParametres;
  }
  // No parameter holds an article number.
  void DeclarerService() override {
    // The empty function means that no parameter gets an article number serialiser. If an
    // operation taking an article number is added to one of these services, it must be described
    // here or in an override. The "this->template" form is required because the base depends on
    // the template parameter I.
    this->template DeclarerServiceMetier<I>([](IInfoServiceInvocable&) {});
  }

  // Null is a legal state, so go through Parametres() instead of using this field directly. It is
  // set by the constructor and nothing here changes it afterwards.
  Intf<RW> FParametres;
};

// The iCalendar settings, one set for each TypeGenreRessourceImp. Every operation takes the kind
// first and uses it as the key in the block, so the kinds are configured independently.
class TServiceExportICAL : public TServiceParametresImportExport<IServiceExportICAL, IParametresExportICALRW> {
 public:
  // A null root is accepted: it is tested before its block is asked for, and the service then has
  // no block.
  TServiceExportICAL(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);

  void ModifierRepertoire(TypeGenreRessourceImp AType, const std::string& ARepertoire) override;
  void ModifierNomFichier(TypeGenreRessourceImp AType, const std::string& ANomFichier) override;
  void ModifierExtension(TypeGenreRessourceImp AType, const std::string& AExtension) override;
  void ModifierActif(TypeGenreRessourceImp AType, bool AActif) override;
  void ModifierFrequence(TypeGenreRessourceImp AType, TypeFrequenceImportExport AFrequence) override;
  void ModifierHeure(TypeGenreRessourceImp AType, TDateTime AHeure) override;
  void ModifierIntervalle(TypeGenreRessourceImp AType, int32_t AIntervalle) override;
  // Only the iCalendar export has these two naming flags. They are separate settings and are not
  // checked against each other.
  void ModifierNomFichierAvecUID(TypeGenreRessourceImp AType, bool ANomFichierAvecUID) override;
  void ModifierNomFichierAvecCleUnique(TypeGenreRessourceImp AType, bool ANomFichierAvecCleUnique) override;
  // Folder, file name and extension are three strings in a row, and the two flags at the end are
  // both bool: a wrong order at the call compiles without a warning.
  void ModifierParametres(TypeGenreRessourceImp AType, const std::string& ARepertoire, const std::string& ANomFichier,
                          const std::string& AExtension, bool AActif, TypeFrequenceImportExport AFrequence,
                          TDateTime AHeure, int32_t AIntervalle, bool ANomFichierAvecUID,
                          bool ANomFichierAvecCleUnique) override;
};

// The Carnelis settings: a single set for the base, hence no key in the operations. It is the only
// one of these services with a group handling setting and it has no file name.
class TServiceExportCarnelis
    : public TServiceParametresImportExport<IServiceExportCarnelis, IParametresExportCarnelisRW> {
 public:
  TServiceExportCarnelis(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);

  void ModifierRepertoire(const std::string& ARepertoire) override;
  void ModifierActif(bool AActif) override;
  void ModifierFrequence(TypeFrequenceImportExport AFrequence) override;
  void ModifierHeure(TDateTime AHeure) override;
  void ModifierIntervalle(int32_t AIntervalle) override;
  void ModifierGestionGroupe(TypeGestionGroupeExportVersCarnelis AGestionGroupe) override;
  // Every setting is written, including those the caller leaves at their present value; the setter
  // ignores a value that does not change.
  void ModifierParametres(const std::string& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence,
                          TDateTime AHeure, int32_t AIntervalle,
                          TypeGestionGroupeExportVersCarnelis AGestionGroupe) override;
};

// The SQL export settings, also a single set without a key. Format, file name and encoding
// complete the folder and the timing found in the other exports.
class TServiceExportSQL : public TServiceParametresImportExport<IServiceExportSQL, IParametresExportSQLRW> {
 public:
  TServiceExportSQL(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);

  void ModifierRepertoire(const std::string& ARepertoire) override;
  void ModifierActif(bool AActif) override;
  void ModifierFrequence(TypeFrequenceImportExport AFrequence) override;
  void ModifierHeure(TDateTime AHeure) override;
  void ModifierIntervalle(int32_t AIntervalle) override;
  void ModifierFormat(TypeFormatSpecifiqueSQL AFormat) override;
  void ModifierNomFichier(const std::string& ANomFichier) override;
  void ModifierEncodage(TypeEncodageFichier AEncodage) override;
  // The override list must follow the interface exactly. The order in which the values are applied
  // is decided in the implementation and differs from this one.
  void ModifierParametres(const std::string& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence,
                          TDateTime AHeure, int32_t AIntervalle, TypeFormatSpecifiqueSQL AFormat,
                          const std::string& ANomFichier, TypeEncodageFichier AEncodage) override;
};

// The text export settings, one set for each TypeExportAsciiAutomatique. Each set names the format
// to use and describes the file by folder, name and extension.
class TServiceExportTexte : public TServiceParametresImportExport<IServiceExportTexte, IParametresExportTexteRW> {
 public:
  TServiceExportTexte(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);

  void ModifierNomFormat(TypeExportAsciiAutomatique AType, const std::string& ANomFormat) override;
  void ModifierRepertoire(TypeExportAsciiAutomatique AType, const std::string& ARepertoire) override;
  void ModifierNomFichier(TypeExportAsciiAutomatique AType, const std::string& ANomFichier) override;
  void ModifierExtension(TypeExportAsciiAutomatique AType, const std::string& AExtension) override;
  void ModifierActif(TypeExportAsciiAutomatique AType, bool AActif) override;
  void ModifierFrequence(TypeExportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) override;
  void ModifierHeure(TypeExportAsciiAutomatique AType, TDateTime AHeure) override;
  void ModifierIntervalle(TypeExportAsciiAutomatique AType, int32_t AIntervalle) override;
  // Four consecutive strings come after the key: format, folder, file name, extension.
  void ModifierParametres(TypeExportAsciiAutomatique AType, const std::string& ANomFormat,
                          const std::string& ARepertoire, const std::string& ANomFichier,
                          const std::string& AExtension, bool AActif, TypeFrequenceImportExport AFrequence,
                          TDateTime AHeure, int32_t AIntervalle) override;
};

// The SQL import settings, one set for each TypeImportAsciiAutomatique. There is no folder
// operation: only the format, the timing and the activation can be set.
class TServiceImportSQL : public TServiceParametresImportExport<IServiceImportSQL, IParametresImportSQLRW> {
 public:
  TServiceImportSQL(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);

  void ModifierNomFormat(TypeImportAsciiAutomatique AType, const std::string& ANomFormat) override;
  void ModifierActif(TypeImportAsciiAutomatique AType, bool AActif) override;
  void ModifierFrequence(TypeImportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) override;
  void ModifierHeure(TypeImportAsciiAutomatique AType, TDateTime AHeure) override;
  void ModifierIntervalle(TypeImportAsciiAutomatique AType, int32_t AIntervalle) override;
  void ModifierParametres(TypeImportAsciiAutomatique AType, const std::string& ANomFormat, bool AActif,
                          TypeFrequenceImportExport AFrequence, TDateTime AHeure, int32_t AIntervalle) override;
};

// The text import settings, with the same key type as TServiceImportSQL but a block of their own.
// The same key can thus be active in one service and inactive in the other.
class TServiceImportTexte : public TServiceParametresImportExport<IServiceImportTexte, IParametresImportTexteRW> {
 public:
  TServiceImportTexte(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine);

  void ModifierNomFormat(TypeImportAsciiAutomatique AType, const std::string& ANomFormat) override;
  void ModifierRepertoire(TypeImportAsciiAutomatique AType, const std::string& ARepertoire) override;
  void ModifierActif(TypeImportAsciiAutomatique AType, bool AActif) override;
  void ModifierFrequence(TypeImportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) override;
  void ModifierHeure(TypeImportAsciiAutomatique AType, TDateTime AHeure) override;
  void ModifierIntervalle(TypeImportAsciiAutomatique AType, int32_t AIntervalle) override;
  // Takes the folder in addition to what the SQL import takes, right after the format name and of
  // the same type.
  void ModifierParametres(TypeImportAsciiAutomatique AType, const std::string& ANomFormat,
                          const std::string& ARepertoire, bool AActif, TypeFrequenceImportExport AFrequence,
                          TDateTime AHeure, int32_t AIntervalle) override;
};

}  // namespace kc
