// The services of the export and import settings.
#include "services/ServicesImportExport.h"

#include "model/BaseXiKC.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "placement/ResultatsBase.h"

namespace kc {

namespace {

// The writing interface of the root's block; null without root or block.
template <class RW, class B>
RW* Ecriture(B* bloc) {
  // The plain return converts the concrete block to its writing interface, so this compiles only
  // when the block's class derives from RW. A null pointer stays null through the conversion, and
  // the constructor then keeps it.
  return bloc;
}

}  // namespace

// Defined here so that the template frame in the header names neither the result type nor the call
// that raises it. The declaration is [[noreturn]]: LeverResultat must leave by an exception,
// because Parametres() dereferences its pointer right after this call.
void RefuserSansBloc() { LeverResultat<TResultatBaseContexteIncorrect>(); }

// --- iCalendar export

TServiceExportICAL::TServiceExportICAL(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine)
    : TServiceParametresImportExport(liste, netBase, racine,
                                     Ecriture<IParametresExportICALRW>(racine ? racine->ParametresExportICAL() : nullptr)) {}

// Every iCalendar setting is stored under a kind of resource, so a change for one AType goes to
// that key alone. The value is passed on as given: no check of the folder is made at this level.
// Parametres() comes first and raises when the root has no block.
void TServiceExportICAL::ModifierRepertoire(TypeGenreRessourceImp AType, const std::string& ARepertoire) {
  Parametres().SetRepertoire(AType, ARepertoire);
}
// The file name, the extension and the two naming flags are separate settings of the same key.
// Changing one here leaves the others as stored, even when they only make sense together;
// ModifierParametres is the way to change them as one.
void TServiceExportICAL::ModifierNomFichier(TypeGenreRessourceImp AType, const std::string& ANomFichier) {
  Parametres().SetNomFichier(AType, ANomFichier);
}
void TServiceExportICAL::ModifierExtension(TypeGenreRessourceImp AType, const std::string& AExtension) {
  Parametres().SetExtension(AType, AExtension);
}
// Turns the export on or off for this kind of resource only. Nothing here checks that a folder, a
// name or a frequency has been set before.
void TServiceExportICAL::ModifierActif(TypeGenreRessourceImp AType, bool AActif) { Parametres().SetActif(AType, AActif); }
// Frequency, hour and interval are stored independently. This call does not reset the hour or the
// interval when the frequency changes.
void TServiceExportICAL::ModifierFrequence(TypeGenreRessourceImp AType, TypeFrequenceImportExport AFrequence) {
  Parametres().SetFrequence(AType, AFrequence);
}
void TServiceExportICAL::ModifierHeure(TypeGenreRessourceImp AType, TDateTime AHeure) {
  Parametres().SetHeure(AType, AHeure);
}
// A plain int32_t with no range test here: zero and negative values reach the setter as they are.
void TServiceExportICAL::ModifierIntervalle(TypeGenreRessourceImp AType, int32_t AIntervalle) {
  Parametres().SetIntervalle(AType, AIntervalle);
}
// Independent of ModifierNomFichierAvecCleUnique: setting one flag does not clear the other, and
// both may be true as far as this service is concerned.
void TServiceExportICAL::ModifierNomFichierAvecUID(TypeGenreRessourceImp AType, bool ANomFichierAvecUID) {
  Parametres().SetNomFichierAvecUID(AType, ANomFichierAvecUID);
}
void TServiceExportICAL::ModifierNomFichierAvecCleUnique(TypeGenreRessourceImp AType, bool ANomFichierAvecCleUnique) {
  Parametres().SetNomFichierAvecCleUnique(AType, ANomFichierAvecCleUnique);
}
// Applies the nine settings of one kind of resource by calling the single operations above, so
// each value takes the same path as when it is changed alone. The order of the calls is not the
// order of the parameters.
void TServiceExportICAL::ModifierParametres(TypeGenreRessourceImp AType, const std::string& ARepertoire,
                                            const std::string& ANomFichier, const std::string& AExtension,
                                            bool AActif, TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                            int32_t AIntervalle, bool ANomFichierAvecUID,
                                            bool ANomFichierAvecCleUnique) {
  // The block is first asked for inside the transaction, so a root without one fails at the first
  // call with nothing set. If ModifierFrequence raises, seven settings are already set,
  // ModifierActif is not reached, and the rollback restores the seven. The lambda captures the
  // parameters by reference, so it must run before this method returns.
  ExecuterEnTransaction([&] {
    ModifierRepertoire(AType, ARepertoire);
    ModifierNomFichier(AType, ANomFichier);
    ModifierExtension(AType, AExtension);
    ModifierNomFichierAvecUID(AType, ANomFichierAvecUID);
    ModifierNomFichierAvecCleUnique(AType, ANomFichierAvecCleUnique);
    ModifierHeure(AType, AHeure);
    ModifierIntervalle(AType, AIntervalle);
    ModifierFrequence(AType, AFrequence);
    // Kept last so that the export becomes active only after its folder, names and timing have
    // been accepted.
    ModifierActif(AType, AActif);
  });
}

// --- Carnelis export

TServiceExportCarnelis::TServiceExportCarnelis(TListeProxiesServicesInvocables* liste, TNetBase* netBase,
                                               TBaseXiKC* racine)
    : TServiceParametresImportExport(
          liste, netBase, racine,
          Ecriture<IParametresExportCarnelisRW>(racine ? racine->ParametresExportCarnelis() : nullptr)) {}

// The Carnelis settings have no key: the base holds a single set of them, and each setter replaces
// the one value for the whole base.
void TServiceExportCarnelis::ModifierRepertoire(const std::string& ARepertoire) { Parametres().SetRepertoire(ARepertoire); }
void TServiceExportCarnelis::ModifierActif(bool AActif) { Parametres().SetActif(AActif); }
void TServiceExportCarnelis::ModifierFrequence(TypeFrequenceImportExport AFrequence) {
  Parametres().SetFrequence(AFrequence);
}
void TServiceExportCarnelis::ModifierHeure(TDateTime AHeure) { Parametres().SetHeure(AHeure); }
void TServiceExportCarnelis::ModifierIntervalle(int32_t AIntervalle) { Parametres().SetIntervalle(AIntervalle); }
// This setting exists for Carnelis alone. It is typed by an enumeration and passed on without a
// test here.
void TServiceExportCarnelis::ModifierGestionGroupe(TypeGestionGroupeExportVersCarnelis AGestionGroupe) {
  Parametres().SetGestionGroupe(AGestionGroupe);
}
// Takes the whole set at once, so the caller must supply the current value of any setting it does
// not mean to change; there is no way to leave one out.
void TServiceExportCarnelis::ModifierParametres(const std::string& ARepertoire, bool AActif,
                                                TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                                int32_t AIntervalle,
                                                TypeGestionGroupeExportVersCarnelis AGestionGroupe) {
  // Six settings in one transaction. The folder and the group handling go first, then hour,
  // interval and frequency, then the activation. A failure on the hour, for example, undoes the
  // two settings before it and leaves the three after it untouched.
  ExecuterEnTransaction([&] {
    ModifierRepertoire(ARepertoire);
    ModifierGestionGroupe(AGestionGroupe);
    ModifierHeure(AHeure);
    ModifierIntervalle(AIntervalle);
    ModifierFrequence(AFrequence);
    ModifierActif(AActif);
  });
}

// --- SQL export

TServiceExportSQL::TServiceExportSQL(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine)
    : TServiceParametresImportExport(liste, netBase, racine,
                                     Ecriture<IParametresExportSQLRW>(racine ? racine->ParametresExportSQL() : nullptr)) {}

// As for Carnelis, one set of values for the base and no key. Folder and file name are two
// settings here, each with its own operation.
void TServiceExportSQL::ModifierRepertoire(const std::string& ARepertoire) { Parametres().SetRepertoire(ARepertoire); }
void TServiceExportSQL::ModifierActif(bool AActif) { Parametres().SetActif(AActif); }
void TServiceExportSQL::ModifierFrequence(TypeFrequenceImportExport AFrequence) { Parametres().SetFrequence(AFrequence); }
void TServiceExportSQL::ModifierHeure(TDateTime AHeure) { Parametres().SetHeure(AHeure); }
void TServiceExportSQL::ModifierIntervalle(int32_t AIntervalle) { Parametres().SetIntervalle(AIntervalle); }
// Format and encoding are stored side by side without being compared: this service accepts every
// pair of the two types.
void TServiceExportSQL::ModifierFormat(TypeFormatSpecifiqueSQL AFormat) { Parametres().SetFormat(AFormat); }
void TServiceExportSQL::ModifierNomFichier(const std::string& ANomFichier) { Parametres().SetNomFichier(ANomFichier); }
void TServiceExportSQL::ModifierEncodage(TypeEncodageFichier AEncodage) { Parametres().SetEncodage(AEncodage); }
// The folder and the file name are both strings, separated by the timing parameters and the
// format. Swapping them at a call still compiles, so check the order against this signature.
void TServiceExportSQL::ModifierParametres(const std::string& ARepertoire, bool AActif,
                                           TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                           int32_t AIntervalle, TypeFormatSpecifiqueSQL AFormat,
                                           const std::string& ANomFichier, TypeEncodageFichier AEncodage) {
  // Eight settings, with the four that describe the file first, the three of the timing next and
  // the activation last. A refused encoding undoes the folder, the format and the name set before
  // it.
  ExecuterEnTransaction([&] {
    ModifierRepertoire(ARepertoire);
    ModifierFormat(AFormat);
    ModifierNomFichier(ANomFichier);
    ModifierEncodage(AEncodage);
    ModifierHeure(AHeure);
    ModifierIntervalle(AIntervalle);
    ModifierFrequence(AFrequence);
    ModifierActif(AActif);
  });
}

// --- text export

TServiceExportTexte::TServiceExportTexte(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine)
    : TServiceParametresImportExport(
          liste, netBase, racine,
          Ecriture<IParametresExportTexteRW>(racine ? racine->ParametresExportTexte() : nullptr)) {}

// The text exports are keyed by TypeExportAsciiAutomatique, one set of settings for each automatic
// export. The format is designated by its name; this call does not look up whether a format of
// that name exists.
void TServiceExportTexte::ModifierNomFormat(TypeExportAsciiAutomatique AType, const std::string& ANomFormat) {
  Parametres().SetNomFormat(AType, ANomFormat);
}
void TServiceExportTexte::ModifierRepertoire(TypeExportAsciiAutomatique AType, const std::string& ARepertoire) {
  Parametres().SetRepertoire(AType, ARepertoire);
}
void TServiceExportTexte::ModifierNomFichier(TypeExportAsciiAutomatique AType, const std::string& ANomFichier) {
  Parametres().SetNomFichier(AType, ANomFichier);
}
void TServiceExportTexte::ModifierExtension(TypeExportAsciiAutomatique AType, const std::string& AExtension) {
  Parametres().SetExtension(AType, AExtension);
}
// Acts on one automatic export; the others keep their own flag.
void TServiceExportTexte::ModifierActif(TypeExportAsciiAutomatique AType, bool AActif) {
  Parametres().SetActif(AType, AActif);
}
void TServiceExportTexte::ModifierFrequence(TypeExportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) {
  Parametres().SetFrequence(AType, AFrequence);
}
void TServiceExportTexte::ModifierHeure(TypeExportAsciiAutomatique AType, TDateTime AHeure) {
  Parametres().SetHeure(AType, AHeure);
}
void TServiceExportTexte::ModifierIntervalle(TypeExportAsciiAutomatique AType, int32_t AIntervalle) {
  Parametres().SetIntervalle(AType, AIntervalle);
}
// Four strings follow one another in the parameters (format, folder, file name, extension). The
// compiler cannot tell them apart, so an exchange of two of them would be stored silently.
void TServiceExportTexte::ModifierParametres(TypeExportAsciiAutomatique AType, const std::string& ANomFormat,
                                             const std::string& ARepertoire, const std::string& ANomFichier,
                                             const std::string& AExtension, bool AActif,
                                             TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                             int32_t AIntervalle) {
  // The eight settings share one key and one transaction. Should the interval be refused, the
  // format, folder, name, extension and hour already set are rolled back, and neither the
  // frequency nor the activation is attempted.
  ExecuterEnTransaction([&] {
    ModifierNomFormat(AType, ANomFormat);
    ModifierRepertoire(AType, ARepertoire);
    ModifierNomFichier(AType, ANomFichier);
    ModifierExtension(AType, AExtension);
    ModifierHeure(AType, AHeure);
    ModifierIntervalle(AType, AIntervalle);
    ModifierFrequence(AType, AFrequence);
    ModifierActif(AType, AActif);
  });
}

// --- SQL import

TServiceImportSQL::TServiceImportSQL(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine)
    : TServiceParametresImportExport(liste, netBase, racine,
                                     Ecriture<IParametresImportSQLRW>(racine ? racine->ParametresImportSQL() : nullptr)) {}

// The SQL import is keyed by the same type as the text import, but the value goes to the block of
// the SQL import. The same AType therefore designates two independent sets of settings, one in
// each service.
void TServiceImportSQL::ModifierNomFormat(TypeImportAsciiAutomatique AType, const std::string& ANomFormat) {
  Parametres().SetNomFormat(AType, ANomFormat);
}
void TServiceImportSQL::ModifierActif(TypeImportAsciiAutomatique AType, bool AActif) {
  Parametres().SetActif(AType, AActif);
}
void TServiceImportSQL::ModifierFrequence(TypeImportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) {
  Parametres().SetFrequence(AType, AFrequence);
}
void TServiceImportSQL::ModifierHeure(TypeImportAsciiAutomatique AType, TDateTime AHeure) {
  Parametres().SetHeure(AType, AHeure);
}
void TServiceImportSQL::ModifierIntervalle(TypeImportAsciiAutomatique AType, int32_t AIntervalle) {
  Parametres().SetIntervalle(AType, AIntervalle);
}
// Five settings only: this import has a named format but no folder, unlike the text import below.
void TServiceImportSQL::ModifierParametres(TypeImportAsciiAutomatique AType, const std::string& ANomFormat, bool AActif,
                                           TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                           int32_t AIntervalle) {
  // A new setting of this import must be added to this list as well as given its own operation,
  // and placed before ModifierActif to keep the activation last.
  ExecuterEnTransaction([&] {
    ModifierNomFormat(AType, ANomFormat);
    ModifierHeure(AType, AHeure);
    ModifierIntervalle(AType, AIntervalle);
    ModifierFrequence(AType, AFrequence);
    ModifierActif(AType, AActif);
  });
}

// --- text import

TServiceImportTexte::TServiceImportTexte(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine)
    : TServiceParametresImportExport(
          liste, netBase, racine,
          Ecriture<IParametresImportTexteRW>(racine ? racine->ParametresImportTexte() : nullptr)) {}

// Writes to the text import's block. A change made through TServiceImportSQL with the same AType
// is not seen here.
void TServiceImportTexte::ModifierNomFormat(TypeImportAsciiAutomatique AType, const std::string& ANomFormat) {
  Parametres().SetNomFormat(AType, ANomFormat);
}
void TServiceImportTexte::ModifierRepertoire(TypeImportAsciiAutomatique AType, const std::string& ARepertoire) {
  Parametres().SetRepertoire(AType, ARepertoire);
}
void TServiceImportTexte::ModifierActif(TypeImportAsciiAutomatique AType, bool AActif) {
  Parametres().SetActif(AType, AActif);
}
void TServiceImportTexte::ModifierFrequence(TypeImportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) {
  Parametres().SetFrequence(AType, AFrequence);
}
void TServiceImportTexte::ModifierHeure(TypeImportAsciiAutomatique AType, TDateTime AHeure) {
  Parametres().SetHeure(AType, AHeure);
}
void TServiceImportTexte::ModifierIntervalle(TypeImportAsciiAutomatique AType, int32_t AIntervalle) {
  Parametres().SetIntervalle(AType, AIntervalle);
}
// The same set as the SQL import plus the folder. Format and folder are two neighbouring strings,
// so their order matters at the call.
void TServiceImportTexte::ModifierParametres(TypeImportAsciiAutomatique AType, const std::string& ANomFormat,
                                             const std::string& ARepertoire, bool AActif,
                                             TypeFrequenceImportExport AFrequence, TDateTime AHeure,
                                             int32_t AIntervalle) {
  // Six settings in one transaction. A failure in ModifierActif, the last step, still undoes the
  // five before it, so the import never keeps a new format with its old activation state.
  ExecuterEnTransaction([&] {
    ModifierNomFormat(AType, ANomFormat);
    ModifierRepertoire(AType, ARepertoire);
    ModifierHeure(AType, AHeure);
    ModifierIntervalle(AType, AIntervalle);
    ModifierFrequence(AType, AFrequence);
    ModifierActif(AType, AActif);
  });
}

}  // namespace kc
