// The setters, replays, writing and reading, rollback copies and defaults of
// the parameter blocks.

#include <gtest/gtest.h>

#include <functional>

#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/settings/Path.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/ExceptionsNet.h"
#include "model/Horloge.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresModificationTraduction.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresSauvegarde.h"
#include "model/ParametresSite.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/model/BlocsEssai.h"
#include "tests/model/UnitesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_blocs_parametres {

using namespace kc;
using ::essai::TexteParametre;

namespace {

// The time block that other blocks need at construction. It is built on the first call and kept
// for the whole run, so the pointers handed to those blocks stay valid whatever the order of the
// tests. Since it is shared, a test that needs another grid builds its own TParametresTemps
// instead of changing this one.
TParametresTemps& TempsCommun() {
  static TParametresTemps* temps = [] {
    auto* t = Nouveau<TParametresTemps>();
    TypeDescriptionGrille g;
    g.PremiereDate = EncodeDate(2025, 9, 1);
    g.Jours = TJourKC::CardinalEnEnsembleJoursKC(126);
    g.PlacesParHeure = 5;
    g.HeuresParJour = 6;
    t->InitialiserDepuisGrille(g);
    return t;
  }();
  return *temps;
}

// The shared hour labels, needed by the half-board block. Building them calls TempsCommun first,
// so the time block exists before anything points to it. Like that block, they are kept until the
// end of the run.
TParametresLibelleHeure& LibellesCommuns() {
  static TParametresLibelleHeure* libelles = [] {
    auto* l = Nouveau<TParametresLibelleHeure>(&TempsCommun());
    l->InitialiserValeurs();
    return l;
  }();
  return *libelles;
}

using TFabrique = std::function<TParametresBloc*()>;

// Ties a block's name to the way to create it. The name is also the one used by the setter table
// and expected in notifications, so the three must match letter for letter. Creer gives a new
// object that the caller must release, and it does not call InitialiserValeurs.
struct TBloc {
  const char* Nom;
  TFabrique Creer;
};

// The list of blocks under test. The lambdas run only when Creer is called, so the shared time and
// label blocks are not built before a block needs them. A block added here enters the coverage and
// round-trip tests below, which then require its setters to be in kSetters.
const std::vector<TBloc>& Blocs() {
  static const std::vector<TBloc> blocs = {
      {"TParametresArchivage", [] { return Nouveau<TParametresArchivage>(); }},
      {"TParametresConfiguration", [] { return Nouveau<TParametresConfiguration>(); }},
      {"TParametresTemps", [] { return Nouveau<TParametresTemps>(); }},
      {"TParametresModificationTraduction", [] { return Nouveau<TParametresModificationTraduction>(); }},
      {"TParametresNotation", [] { return Nouveau<TParametresNotation>(); }},
      {"TParametresProprietes", [] { return Nouveau<TParametresProprietes>(); }},
      {"TParametresSite", [] { return Nouveau<TParametresSite>(&TempsCommun()); }},
      {"TParametresStatutProfesseur", [] { return Nouveau<TParametresStatutProfesseur>(); }},
      {"TParametresLibelleHeure", [] { return Nouveau<TParametresLibelleHeure>(&TempsCommun()); }},
      {"TParametresDemiPension", [] { return Nouveau<TParametresDemiPension>(&LibellesCommuns(), &TempsCommun()); }},
      {"TParametresExportICAL", [] { return Nouveau<TParametresExportICAL>(); }},
      {"TParametresExportCarnelis", [] { return Nouveau<TParametresExportCarnelis>(); }},
      {"TParametresExportSQL", [] { return Nouveau<TParametresExportSQL>(); }},
      {"TParametresExportTexte", [] { return Nouveau<TParametresExportTexte>(); }},
      {"TParametresImportSQL", [] { return Nouveau<TParametresImportSQL>(); }},
      {"TParametresImportTexte", [] { return Nouveau<TParametresImportTexte>(); }},
      {"TParametresIndispoParDefaut", [] { return Nouveau<TParametresIndispoParDefaut>(); }},
      {"TParametresLibelleSequence", [] { return Nouveau<TParametresLibelleSequence>(&TempsCommun()); }},
      {"TParametresSauvegarde", [] { return Nouveau<TParametresSauvegarde>(); }},
      {"TParametresSauvegardeMonoposte", [] { return Nouveau<TParametresSauvegardeMonoposte>(); }},
  };
  return blocs;
}

// Finds a block by the text of its name. The returned reference stays valid because the list is
// static and constant.
const TBloc& Bloc(std::string_view nom) {
  for (const auto& b : Blocs())
    if (nom == b.Nom) return b;
  // A mistyped name in a table raises here, so the test fails with a message instead of running
  // against the wrong block.
  throw std::runtime_error("bloc inconnu");
}

// One recorded setter: its block, its index, its parameters in order (name,
// "T:value" with a value that differs from a new block's) and its key.
struct TCasSetter {
  const char* Bloc;
  // The block and index together must be unique in the table, because the generated test names are
  // made from them and GoogleTest requires distinct names.
  int32_t Indice;
  // The order counts: the recorded parameters are compared one by one with this list. The letter
  // before the colon gives the type from which the parameter is built.
  std::vector<std::pair<std::string, std::string>> Parametres;
  // The test reads the first character to choose its checks, so a setter without a notification
  // needs an empty string here, not a null pointer.
  const char* Cle;  // empty: no notification
};

// GoogleTest finds this function through the namespace of its argument and uses it to show the
// case. Without it, a failure would print the raw bytes of the structure.
void PrintTo(const TCasSetter& c, std::ostream* os) { *os << c.Bloc << " " << c.Indice; }

// Values must differ from those of a block just created, not from its defaults. For example,
// ABaremeNotation is 20, which is also the French default, but the factory does not call
// InitialiserValeurs, so replaying it still counts as a change. A row whose value equals the
// initial one would record nothing and fail its test.
const std::vector<TCasSetter> kSetters = {
    {"TParametresArchivage", 0, {{"AArchivageActif", "B:1"}}, "ARCHIVAGEACTIF"},
    {"TParametresArchivage", 1, {{"AOptionsArchivage", "C:5"}}, "OPTIONSARCHIVAGE"},
    {"TParametresArchivage", 2, {{"AHeureArchivage", "D:0.75"}}, "HEUREARCHIVAGE"},
    {"TParametresArchivage", 3, {{"ANombreArchivesMax", "I:20"}}, "NOMBREARCHIVESMAX"},
    {"TParametresArchivage", 4, {{"ARepertoireArchivage", "S:/srv/archives"}}, "REPERTOIREARCHIVAGE"},
    {"TParametresArchivage", 5, {{"ADateProchainArchivage", "D:45901.5"}}, "DATEPROCHAINARCHIVAGE"},
    {"TParametresArchivage", 6, {{"AAvecPhoto", "B:1"}}, "AVECPHOTO"},
    {"TParametresArchivage", 7, {{"AAvecDocJoint", "B:1"}}, "AVECDOCJOINT"},
    {"TParametresArchivage", 8, {{"AAvecLettreType", "B:1"}}, "AVECLETTRETYPE"},
    {"TParametresConfiguration", 0, {{"ALienSelonElevesAutresClasses", "B:1"}}, "LIENSAUTRESCLASSES"},
    {"TParametresConfiguration", 1, {{"AModulesEtCursusActives", "B:1"}}, ""},
    {"TParametresConfiguration", 2, {{"ASuiviModificationPageHTML", "B:1"}}, ""},
    {"TParametresConfiguration", 3, {{"ACFAActive", "B:1"}}, ""},
    {"TParametresConfiguration", 4, {{"ANomEtablissementSPR", "S:Université du Nord"}}, ""},
    {"TParametresConfiguration", 5, {{"ANomFichierHTML", "S:index.htm"}}, ""},
    {"TParametresConfiguration", 6, {{"AGestionParEleves", "B:1"}}, "GESTELEVES"},
    {"TParametresConfiguration", 7, {{"AGestionEffectif", "B:1"}}, "GESTEFFECTIF"},
    {"TParametresConfiguration", 8, {{"AConserverTrace", "B:1"}}, ""},
    {"TParametresConfiguration", 9, {{"AJoursConservationJournaux", "C:9"}}, ""},
    {"TParametresConfiguration", 10, {{"AIndicatifSMSDefaut", "S:+41"}}, ""},
    {"TParametresConfiguration", 11, {{"AGestionDesStages", "B:1"}}, "GESTSTAGES"},
    {"TParametresConfiguration", 12, {{"ADeviseCoutHoraire", "I:4"}}, ""},
    {"TParametresConfiguration", 13, {{"AGenreLibelleGrille", "I:1"}}, ""},
    {"TParametresConfiguration", 14, {{"ATailleMaximalePieceJointe", "I:2048"}}, ""},
    {"TParametresTemps", 0, {{"APremiereDate", "D:45901"}}, "PREMDATE"},
    {"TParametresTemps", 1, {{"ADomaineVerrouillage", "L:6"}}, "DOMAINEVERROU"},
    {"TParametresTemps", 2, {{"AClotureAutomatique", "B:1"}}, "CLOTUREAUTO"},
    {"TParametresTemps", 3, {{"ADateMajSMS", "D:45902.25"}}, ""},
    {"TParametresTemps", 4, {{"APlacesParJour", "I:30"}}, ""},
    {"TParametresTemps", 5, {{"AHeuresParJour", "I:6"}}, ""},
    {"TParametresModificationTraduction", 0, {{"AAvecRemplacement", "B:1"}}, ""},
    {"TParametresNotation", 0, {{"ABaremeNotation", "I:20"}}, ""},
    {"TParametresNotation", 1, {{"AProfService", "B:1"}}, ""},
    {"TParametresNotation", 2, {{"AMoyenneMatiere", "B:1"}}, ""},
    {"TParametresNotation", 3, {{"AAvecSousService", "B:1"}}, ""},
    {"TParametresNotation", 4, {{"AMoyenneSousService", "B:1"}}, ""},
    {"TParametresNotation", 5, {{"AAppreciationSousService", "B:1"}}, ""},
    {"TParametresNotation", 6, {{"AProfSousService", "B:1"}}, ""},
    {"TParametresNotation", 7, {{"AMatiereSousService", "B:1"}}, ""},
    {"TParametresNotation", 8, {{"AHintRattrapage", "S:Rattrapage"}}, ""},
    {"TParametresProprietes", 0, {{"AVersionHebergee", "B:1"}}, ""},
    {"TParametresProprietes", 2, {{"AVerificationBaseNecessaire", "B:1"}}, ""},
    {"TParametresSite", 0, {{"AGenreActivation", "I:2"}}, ""},
    {"TParametresSite", 1, {{"AGenreActivationPause", "I:2"}, {"AActivationPause", "B:1"}}, ""},
    {"TParametresSite", 2, {{"AGenrePositionPause", "I:1"}, {"APositionPause", "I:12"}}, ""},
    {"TParametresSite", 3, {{"AGenreMaxChangements", "I:1"}, {"AMaxChangements", "I:4"}}, ""},
    {"TParametresSite", 4, {{"AGenreMaxChangementsHebdo", "I:0"}, {"AMaxChangementsHebdo", "I:9"}}, ""},
    {"TParametresStatutProfesseur", 2, {{"ANbMoisParDefaut", "I:10"}}, ""},
    {"TParametresStatutProfesseur", 3, {{"AT3MinParDefaut", "I:11000"}}, ""},
    {"TParametresStatutProfesseur", 4, {{"ACycleT1", "I:4"}}, ""},
    {"TParametresStatutProfesseur", 5, {{"ASeuilHSS", "I:2000"}}, ""},
    {"TParametresStatutProfesseur", 6, {{"AMaxHSS", "I:170"}}, ""},
    {"TParametresStatutProfesseur", 7, {{"ASeuilHSA", "I:86000"}}, ""},
    {"TParametresStatutProfesseur", 8, {{"AMaxHSA", "I:7700"}}, ""},
    // Indexed setters record their index arguments first.
    {"TParametresLibelleHeure", 0, {{"APositionHoraire", "I:1"}, {"APlaceHoraire", "I:5"}, {"AHoraire", "S:09h00"}}, ""},
    {"TParametresLibelleHeure", 1,
     {{"APositionVisibleEcranVespra", "I:0"}, {"APlaceVisibleEcranVespra", "I:144"}, {"AVisibleEcranVespra", "B:1"}}, ""},
    {"TParametresLibelleHeure", 2,
     {{"APositionVisibleImpressionVespra", "I:1"}, {"APlaceVisibleImpressionVespra", "I:0"},
      {"AVisibleImpressionVespra", "B:1"}}, ""},
    {"TParametresLibelleHeure", 3,
     {{"APositionVisibleEcranPlanning", "I:1"}, {"APlaceVisibleEcranPlanning", "I:5"}, {"AVisibleEcranPlanning", "B:1"}},
     ""},
    {"TParametresLibelleHeure", 4,
     {{"APositionVisibleImpressionPlanning", "I:0"}, {"APlaceVisibleImpressionPlanning", "I:7"},
      {"AVisibleImpressionPlanning", "B:1"}}, ""},
    {"TParametresDemiPension", 0, {{"AActivation", "B:1"}}, "ACTIVATIONDP"},
    {"TParametresDemiPension", 1, {{"ADebut", "I:10"}}, "DEBUTDP"},
    {"TParametresDemiPension", 2, {{"AFin", "I:16"}}, "FINDP"},
    {"TParametresDemiPension", 3, {{"ADuree", "I:2"}}, ""},
    {"TParametresDemiPension", 4, {{"AGenresRessources", "C:33"}}, "GENRERESS"},
    {"TParametresDemiPension", 5, {{"ARegroupementAutourDP", "B:1"}}, ""},
    {"TParametresDemiPension", 6, {{"AEspacementMinimumClasse", "I:2"}}, ""},
    {"TParametresDemiPension", 7, {{"AEspacementMinimumProfesseur", "I:3"}}, ""},
    {"TParametresDemiPension", 8, {{"APlaceDemiJournee", "I:12"}}, "PLACEDJ"},
    {"TParametresDemiPension", 9, {{"APausePauseActive", "I:4"}, {"APauseActive", "B:1"}}, "PAUSEACTIVE"},
    {"TParametresDemiPension", 10, {{"APausePausePlace", "I:1"}, {"APausePlace", "I:20"}}, "PAUSEPLACE"},
    {"TParametresExportICAL", 0, {{"ATypeRepertoire", "I:0"}, {"ARepertoire", "S:/srv/ical"}}, "REPERTOIRE"},
    {"TParametresExportICAL", 1, {{"ATypeNomFichier", "I:18"}, {"ANomFichier", "S:edt"}}, "NOMFICHIER"},
    {"TParametresExportICAL", 2, {{"ATypeExtension", "I:3"}, {"AExtension", "S:.ical"}}, "EXTENSION"},
    {"TParametresExportICAL", 3, {{"ATypeActif", "I:6"}, {"AActif", "B:1"}}, "ACTIF"},
    {"TParametresExportICAL", 4, {{"ATypeFrequence", "I:7"}, {"AFrequence", "I:2"}}, "FREQUENCE"},
    {"TParametresExportICAL", 5, {{"ATypeHeure", "I:1"}, {"AHeure", "D:0.5"}}, "HEURE"},
    {"TParametresExportICAL", 6, {{"ATypeIntervalle", "I:2"}, {"AIntervalle", "I:6"}}, "INTERVALLE"},
    {"TParametresExportICAL", 7, {{"ATypeNomFichierAvecUID", "I:16"}, {"ANomFichierAvecUID", "B:1"}}, "NOMFICHIERAVECUID"},
    {"TParametresExportICAL", 8, {{"ATypeNomFichierAvecCleUnique", "I:5"}, {"ANomFichierAvecCleUnique", "B:1"}},
     "NOMFICHIERAVECCLEUNIQUE"},
    {"TParametresExportCarnelis", 0, {{"ARepertoire", "S:/srv/carnelis"}}, "CEXRREPERTOIRE"},
    {"TParametresExportCarnelis", 1, {{"AActif", "B:1"}}, "EXCRECTIF"},
    {"TParametresExportCarnelis", 2, {{"AFrequence", "I:3"}}, "EXCRFREQUENCE"},
    {"TParametresExportCarnelis", 3, {{"AHeure", "D:0.25"}}, "EXCRHEURE"},
    {"TParametresExportCarnelis", 4, {{"AIntervalle", "I:4"}}, "EXCRINTERVALLE"},
    {"TParametresExportCarnelis", 5, {{"AGestionGroupe", "I:1"}}, "EXCRGESTIONGROUPE"},
    {"TParametresExportSQL", 0, {{"ARepertoire", "S:/srv/sql"}}, "SQLEXREPERTOIRE"},
    {"TParametresExportSQL", 1, {{"AActif", "B:1"}}, "SQLEXACTIF"},
    {"TParametresExportSQL", 2, {{"AFrequence", "I:1"}}, "SQLEXFREQUENCE"},
    {"TParametresExportSQL", 3, {{"AHeure", "D:0.125"}}, "SQLEXHEURE"},
    {"TParametresExportSQL", 4, {{"AIntervalle", "I:24"}}, "SQLEXINTERVALLE"},
    {"TParametresExportSQL", 5, {{"AFormat", "I:2"}}, "SQLEXFORMAT"},
    {"TParametresExportSQL", 6, {{"ANomFichier", "S:base.sql"}}, "SQLEXNOMFICHIER"},
    {"TParametresExportSQL", 7, {{"AEncodage", "I:2"}}, "SQLEXENCODAGE"},
    {"TParametresExportTexte", 0, {{"ATypeNomFormat", "I:15"}, {"ANomFormat", "S:Stages.xml"}}, "TEXNOMFORMAT"},
    {"TParametresExportTexte", 1, {{"ATypeRepertoire", "I:0"}, {"ARepertoire", "S:/srv/texte"}}, "TEXREPERTOIRE"},
    {"TParametresExportTexte", 2, {{"ATypeNomFichier", "I:10"}, {"ANomFichier", "S:perso"}}, "TEXNOMFICHIER"},
    {"TParametresExportTexte", 3, {{"ATypeExtension", "I:1"}, {"AExtension", "S:.csv"}}, "TEXEXTENSION"},
    {"TParametresExportTexte", 4, {{"ATypeActif", "I:2"}, {"AActif", "B:1"}}, "TEXACTIF"},
    {"TParametresExportTexte", 5, {{"ATypeFrequence", "I:3"}, {"AFrequence", "I:3"}}, "TEXFREQUENCE"},
    {"TParametresExportTexte", 6, {{"ATypeHeure", "I:4"}, {"AHeure", "D:0.375"}}, "TEXHEURE"},
    {"TParametresExportTexte", 7, {{"ATypeIntervalle", "I:5"}, {"AIntervalle", "I:48"}}, "TEXINTERVALLE"},
    {"TParametresImportSQL", 0, {{"ATypeNomFormat", "I:16"}, {"ANomFormat", "S:importautosql.xml"}}, "SQLNOMFORMAT"},
    {"TParametresImportSQL", 1, {{"ATypeActif", "I:0"}, {"AActif", "B:1"}}, "SQLACTIF"},
    {"TParametresImportSQL", 2, {{"ATypeFrequence", "I:11"}, {"AFrequence", "I:2"}}, "SQLFREQUENCE"},
    {"TParametresImportSQL", 3, {{"ATypeHeure", "I:3"}, {"AHeure", "D:0.5"}}, "SQLHEURE"},
    {"TParametresImportSQL", 4, {{"ATypeIntervalle", "I:4"}, {"AIntervalle", "I:1"}}, "SQLINTERVALLE"},
    // The text block numbers its setters after its folder one higher.
    {"TParametresImportTexte", 0, {{"ATypeNomFormat", "I:10"}, {"ANomFormat", "S:Perso.xml"}}, "TIMNOMFORMAT"},
    {"TParametresImportTexte", 1, {{"ATypeRepertoire", "I:1"}, {"ARepertoire", "S:/srv/import"}}, "TIMREPERTOIRE"},
    {"TParametresImportTexte", 2, {{"ATypeActif", "I:2"}, {"AActif", "B:1"}}, "TIMACTIF"},
    {"TParametresImportTexte", 3, {{"ATypeFrequence", "I:3"}, {"AFrequence", "I:1"}}, "TIMFREQUENCE"},
    {"TParametresImportTexte", 4, {{"ATypeHeure", "I:16"}, {"AHeure", "D:0.9"}}, "TIMHEURE"},
    {"TParametresImportTexte", 5, {{"ATypeIntervalle", "I:5"}, {"AIntervalle", "I:2"}}, "TIMINTERVALLE"},
    {"TParametresIndispoParDefaut", 0, {{"AIndispoParDefautProfesseur", "A:3,1,"}}, ""},
    {"TParametresIndispoParDefaut", 1, {{"AVoeuParDefautProfesseur", "A:8,"}}, ""},
    {"TParametresIndispoParDefaut", 2, {{"AIndispoParDefautClasse", "A:0,179,"}}, ""},
    {"TParametresIndispoParDefaut", 3, {{"AVoeuParDefautClasse", "A:1,7,"}}, ""},
    {"TParametresLibelleSequence", 0, {{"AHeureHoraire", "I:23"}, {"AHoraire", "S:M1"}}, ""},
    {"TParametresLibelleSequence", 1, {{"AHeureVisibleEcranVespra", "I:0"}, {"AVisibleEcranVespra", "B:1"}}, ""},
    {"TParametresLibelleSequence", 2, {{"AHeureVisibleImpressionVespra", "I:3"}, {"AVisibleImpressionVespra", "B:1"}}, ""},
    {"TParametresLibelleSequence", 3, {{"AHeureVisibleEcranPlanning", "I:5"}, {"AVisibleEcranPlanning", "B:1"}}, ""},
    {"TParametresLibelleSequence", 4,
     {{"AHeureVisibleImpressionPlanning", "I:12"}, {"AVisibleImpressionPlanning", "B:1"}}, ""},
    {"TParametresSauvegarde", 0, {{"ASauvegardeActive", "B:1"}}, "SAUVEGARDEACTIVE"},
    {"TParametresSauvegarde", 1, {{"AFrequenceSauvegarde", "I:12"}}, "FREQUENCESAUVEGARDE"},
    {"TParametresSauvegarde", 2, {{"ARepertoireSauvegarde", "S:/srv/sauvegardes"}}, "REPERTOIRESAUVEGARDE"},
    {"TParametresSauvegarde", 3, {{"ACompteurDerniereSauvegarde", "I:7"}}, "COMPTEURDERNIERESAUVEGARDE"},
    {"TParametresSauvegarde", 4, {{"ADateDerniereSauvegarde", "D:45902.5"}}, "DATEDERNIERESAUVEGARDE"},
    {"TParametresSauvegardeMonoposte", 0, {{"ASauvegardeActive", "B:1"}}, "SAUVEGARDEACTIVE"},
    {"TParametresSauvegardeMonoposte", 1, {{"AFrequenceSauvegarde", "I:6"}}, "FREQUENCESAUVEGARDE"},
    {"TParametresSauvegardeMonoposte", 2, {{"ARepertoireSauvegarde", "S:/srv/mono"}}, "REPERTOIRESAUVEGARDE"},
    {"TParametresSauvegardeMonoposte", 3, {{"ACompteurDerniereSauvegarde", "I:1"}}, "COMPTEURDERNIERESAUVEGARDE"},
    {"TParametresSauvegardeMonoposte", 4, {{"ADateDerniereSauvegarde", "D:45903"}}, "DATEDERNIERESAUVEGARDE"},
};

// A block bound to a spy owner and a spy publisher.
struct TBlocEspionne {
  // Bloc is declared after the two spies, so both exist by the time the block is created and bound
  // to them. The object owns the block through a raw pointer, so it must not be copied: two
  // destructors would free the same block.
  explicit TBlocEspionne(const TBloc& b) : Bloc(b.Creer()) {
    Bloc->SetPersistance(&Proprietaire);
    Bloc->SetPublisher(&Publisher);
  }
  // The owner is unbound first, so nothing done while the block is freed can add to its records.
  // Both spies are members, destroyed after this body has run, so they are still there during
  // Free.
  ~TBlocEspionne() {
    Bloc->SetPersistance(nullptr);
    Bloc->Free();
  }
  essai::TProprietaireEspion Proprietaire;
  essai::TPublisherEspion Publisher;
  TParametresBloc* Bloc;
};

// Turns the texts of a row into typed parameters, in the order of the row. For example,
// ("ACycleT1", "I:4") becomes an integer parameter named ACycleT1 with the value 4.
TDictionnaireParametres Dictionnaire(const TCasSetter& c) {
  TDictionnaireParametres d;
  for (const auto& [nom, texte] : c.Parametres) d.Ajouter(essai::ParametreDeTexte(nom, texte).get());
  return d;
}

class Setters : public ::testing::TestWithParam<TCasSetter> {
 protected:
  // This runs before each row of the table, not once for the suite, so InitialiserUnitesCore has
  // to accept being called again.
  void SetUp() override { InitialiserUnitesCore(); }
};

TEST_P(Setters, RecordIndexParametersAndKeyOnlyOnChange) {
  const TCasSetter& c = GetParam();
  TBlocEspionne e(Bloc(c.Bloc));
  const TDictionnaireParametres d = Dictionnaire(c);
  // Replaying goes through the block's setter while an owner is bound, so the modification is
  // recorded again. This lets one table check both directions: the index read selects the setter,
  // and the setter must record the same index.
  e.Bloc->AppliquerModification(c.Indice, d);

  // An ASSERT, because the next line reads the first record and would go out of bounds if there
  // were none.
  ASSERT_EQ(e.Proprietaire.FRecus.size(), 1u);
  const auto& recu = e.Proprietaire.FRecus[0];
  EXPECT_EQ(recu.Numero, c.Indice);
  // Indexe stays false even for setters that take index arguments, such as those of the hour
  // labels: their indexes are recorded as ordinary parameters ahead of the value.
  EXPECT_FALSE(recu.Indexe);
  ASSERT_EQ(recu.Parametres.size(), c.Parametres.size());
  for (size_t i = 0; i < c.Parametres.size(); ++i) {
    EXPECT_EQ(recu.Parametres[i]->GetNom(), c.Parametres[i].first);
    EXPECT_EQ(TexteParametre(recu.Parametres[i].get()), c.Parametres[i].second) << c.Parametres[i].first;
  }
  if (*c.Cle) {
    ASSERT_EQ(e.Publisher.FRecus.size(), 1u);
    // A notification is four texts: the fixed subject, the block's name, the event and the key.
    // For the archive switch that gives PARAMBASE, TParametresArchivage, ApresModification,
    // ARCHIVAGEACTIF.
    EXPECT_EQ(e.Publisher.FRecus[0],
              (std::vector<std::string>{"PARAMBASE", c.Bloc, "ApresModification", c.Cle}));
    EXPECT_TRUE(e.Publisher.FArgs[0]);
  } else {
    EXPECT_TRUE(e.Publisher.FRecus.empty());
  }

  // The same value again: nothing (a replayed array is always another
  // array, and the default unavailabilities compare arrays by identity).
  e.Bloc->AppliquerModification(c.Indice, d);
  const bool parIdentite = std::string(c.Bloc) == "TParametresIndispoParDefaut";
  // Two records are expected for the default unavailabilities, since their replay stores a
  // different array object with the same contents. The publisher check below needs no such
  // exception, as the keys of that block are empty.
  EXPECT_EQ(e.Proprietaire.FRecus.size(), parIdentite ? 2u : 1u);
  EXPECT_EQ(e.Publisher.FRecus.size(), *c.Cle ? 1u : 0u);

  // The value reached the field: written, it differs from a new block's.
  TMemoryStream a, b;
  TBinaryFormatter fa(TEncodage::UTF8(), false, &a), fb(TEncodage::UTF8(), false, &b);
  e.Bloc->EcrireValeurs(&fa, nullptr);
  // The comparison block is created the same way but never modified, so a difference in the
  // written bytes can come only from the replayed setter. Going through the bytes avoids needing a
  // getter for each row.
  TPossede<TParametresBloc> neuf(Bloc(c.Bloc).Creer());
  neuf->EcrireValeurs(&fb, nullptr);
  EXPECT_NE(a.Octets(), b.Octets());
}

INSTANTIATE_TEST_SUITE_P(Blocs, Setters, ::testing::ValuesIn(kSetters), [](const auto& info) {
  // The first 11 characters are "TParametres", shared by the block names. Index 0 of
  // TParametresNotation thus becomes Notation_0, made of letters, digits and an underscore, as
  // GoogleTest requires for names.
  return std::string(info.param.Bloc).substr(11) + "_" + std::to_string(info.param.Indice);
});

TEST(BlocsParametres, EveryRecordedSetterIsInTheTable) {
  // Replaying an index that no row lists, up to 20, changes nothing; so the
  // table covers every recorded setter of every block.
  for (const auto& b : Blocs()) {
    TBlocEspionne e(b);
    // The range starts at -1 to cover an index below the first setter and goes past the highest
    // one in the table, 14. It also covers the gaps, such as index 1 of TParametresProprietes or
    // indexes 0 and 1 of TParametresStatutProfesseur.
    for (int32_t i = -1; i <= 20; ++i) {
      bool liste = false;
      // One side is made a std::string so that the names are compared by their text. Two const
      // char* would be compared by address.
      for (const auto& c : kSetters) liste |= c.Bloc == std::string(b.Nom) && c.Indice == i;
      if (liste) continue;
      TDictionnaireParametres vide;
      // The empty dictionary is what reveals a forgotten row: a setter that exists would look for
      // its parameter, not find it and raise. An index without a setter returns quietly. A new
      // recorded setter numbered up to 20 therefore fails here until it has its row.
      EXPECT_NO_THROW(e.Bloc->AppliquerModification(i, vide)) << b.Nom << " " << i;
    }
    EXPECT_TRUE(e.Proprietaire.FRecus.empty()) << b.Nom;
  }
}

TEST(BlocsParametres, ReplayWithoutItsParameterRaises) {
  TBlocEspionne e(Bloc("TParametresNotation"));
  TDictionnaireParametres vide;
  // A missing parameter raises a file reading exception instead of leaving a default value, so an
  // incomplete record cannot pass for a valid one.
  EXPECT_THROW(e.Bloc->AppliquerModification(0, vide), EExceptionLectureFichier);
  // A parameter of another type.
  TDictionnaireParametres d;
  d.Ajouter(CreerParametreString("20", "ABaremeNotation").get());
  // The text "20" is not converted to a number: the name matches, but the parameter does not offer
  // the integer interface, and the failed cast raises an error distinct from that of a missing
  // parameter.
  EXPECT_THROW(e.Bloc->AppliquerModification(0, d), EIntfCastError);
}

TEST(BlocsParametres, ReplayedIndexOutsideItsArrayChangesNothing) {
  TBlocEspionne e(Bloc("TParametresSite"));
  auto* site = static_cast<TParametresSite*>(e.Bloc);
  // The values surround the three pauses: -1 is below and 3 is just above. 256 and 257 would
  // become 0 and 1, both valid, if cut down to a byte, so they show that the range is checked on
  // the full integer before any conversion.
  for (int32_t genre : {-1, 3, 256, 257}) {
    TDictionnaireParametres d;
    d.Ajouter(CreerParametreInteger(genre, "AGenrePositionPause").get());
    d.Ajouter(CreerParametreInteger(7, "APositionPause").get());
    e.Bloc->AppliquerModification(2, d);
  }
  EXPECT_TRUE(e.Proprietaire.FRecus.empty());
  // Zero is the value of a new block, since InitialiserValeurs was not called; the defaults would
  // be positive. A replay that had reached any of the three pauses would leave 7 here.
  for (auto g : {gpsPause1, gpsPause2, gpsPause3}) EXPECT_EQ(site->GetPositionPause(g), 0);
  EXPECT_EQ(site->GetPositionPause(static_cast<TypeGenrePauseSite>(5)), 0);
  // The setter called directly applies the same range check as the replay, so the check does not
  // depend on the value coming from a dictionary.
  site->SetPositionPause(static_cast<TypeGenrePauseSite>(5), 9);
  EXPECT_TRUE(e.Proprietaire.FRecus.empty());
}

TEST(BlocsParametres, ReplayedIndexesOutsideTheirArraysChangeNothing) {
  // Block, setter, the index parameters (the first one out of its array),
  // the value: nothing recorded, nothing written differently.
  struct TCas {
    const char* Bloc;
    int32_t Indice;
    std::vector<std::pair<std::string, std::string>> Parametres;
  };
  // Most indexes lie right next to a limit that kSetters shows as accepted: place 145 after 144,
  // hour 24 after 23, export type 16 after 15, import type 17 after 16. The half-board pauses are
  // numbered from 1 to 4, so there 0 is already outside, as is 5.
  const std::vector<TCas> cas = {
      {"TParametresLibelleHeure", 0, {{"APositionHoraire", "I:2"}, {"APlaceHoraire", "I:0"}, {"AHoraire", "S:09h00"}}},
      {"TParametresLibelleHeure", 0, {{"APositionHoraire", "I:-1"}, {"APlaceHoraire", "I:0"}, {"AHoraire", "S:09h00"}}},
      {"TParametresLibelleHeure", 0, {{"APositionHoraire", "I:256"}, {"APlaceHoraire", "I:0"}, {"AHoraire", "S:x"}}},
      {"TParametresLibelleHeure", 3,
       {{"APositionVisibleEcranPlanning", "I:0"}, {"APlaceVisibleEcranPlanning", "I:145"}, {"AVisibleEcranPlanning", "B:1"}}},
      {"TParametresLibelleHeure", 3,
       {{"APositionVisibleEcranPlanning", "I:1"}, {"APlaceVisibleEcranPlanning", "I:-1"}, {"AVisibleEcranPlanning", "B:1"}}},
      {"TParametresDemiPension", 9, {{"APausePauseActive", "I:0"}, {"APauseActive", "B:1"}}},
      {"TParametresDemiPension", 10, {{"APausePausePlace", "I:5"}, {"APausePlace", "I:3"}}},
      {"TParametresExportICAL", 0, {{"ATypeRepertoire", "I:19"}, {"ARepertoire", "S:x"}}},
      {"TParametresExportICAL", 3, {{"ATypeActif", "I:275"}, {"AActif", "B:1"}}},
      {"TParametresExportTexte", 4, {{"ATypeActif", "I:16"}, {"AActif", "B:1"}}},
      {"TParametresImportSQL", 1, {{"ATypeActif", "I:17"}, {"AActif", "B:1"}}},
      {"TParametresImportTexte", 1, {{"ATypeRepertoire", "I:-3"}, {"ARepertoire", "S:x"}}},
      {"TParametresLibelleSequence", 0, {{"AHeureHoraire", "I:24"}, {"AHoraire", "S:x"}}},
      {"TParametresLibelleSequence", 4, {{"AHeureVisibleImpressionPlanning", "I:-1"}, {"AVisibleImpressionPlanning", "B:1"}}},
  };
  for (const auto& c : cas) {
    TBlocEspionne e(Bloc(c.Bloc));
    TPossede<TParametresBloc> neuf(Bloc(c.Bloc).Creer());
    TDictionnaireParametres d;
    for (const auto& [nom, texte] : c.Parametres) d.Ajouter(essai::ParametreDeTexte(nom, texte).get());
    e.Bloc->AppliquerModification(c.Indice, d);
    EXPECT_TRUE(e.Proprietaire.FRecus.empty()) << c.Bloc << " " << c.Parametres[0].second;
    EXPECT_TRUE(e.Publisher.FRecus.empty()) << c.Bloc;
    TMemoryStream a, b;
    TBinaryFormatter fa(TEncodage::UTF8(), false, &a), fb(TEncodage::UTF8(), false, &b);
    e.Bloc->EcrireValeurs(&fa, nullptr);
    neuf->EcrireValeurs(&fb, nullptr);
    // Unlike the setter test, the bytes must be equal here. This catches a value stored in a
    // neighbouring slot without being recorded, which the two spies would not show.
    EXPECT_EQ(a.Octets(), b.Octets()) << c.Bloc << " " << c.Parametres[0].second;
  }
  // Getters outside the arrays answer the empty value.
  TParametresLibelleHeure libelles(&TempsCommun());
  libelles.InitialiserValeurs();
  EXPECT_EQ(libelles.GetHoraire(static_cast<TypePositionPlage>(2), 0), "");
  EXPECT_EQ(libelles.GetHoraire(H_Debut, 145), "");
  EXPECT_FALSE(libelles.GetVisibleEcranVespra(H_Debut, -1));
  TParametresExportICAL ical;
  ical.InitialiserValeurs();
  EXPECT_EQ(ical.GetRepertoire(static_cast<TypeGenreRessourceImp>(19)), "");
  // Inside the array this getter answers 12 after InitialiserValeurs, so 0 really comes from the
  // range check and not from a slot left at its default.
  EXPECT_EQ(ical.GetIntervalle(static_cast<TypeGenreRessourceImp>(255)), 0);
  // The block receives pointers to libelles and to the shared time block. It is declared after
  // libelles and so is destroyed before it.
  TParametresDemiPension demiPension(&libelles, &TempsCommun());
  EXPECT_EQ(demiPension.GetPausePlace(0), 0);
  EXPECT_FALSE(demiPension.GetPauseActive(5));
}

TEST(BlocsParametres, EnumerationsKeepTheValueRead) {
  TBlocEspionne e(Bloc("TParametresConfiguration"));
  auto* config = static_cast<TParametresConfiguration*>(e.Bloc);
  TDictionnaireParametres d;
  // Unlike an index, a plain enumeration value is not checked against its range: it is kept as
  // read, so writing the base again does not lose it. 300 also shows that it is not stored in one
  // byte, where it would become 300 - 256 = 44.
  d.Ajouter(CreerParametreInteger(300, "ADeviseCoutHoraire").get());
  config->AppliquerModification(12, d);
  EXPECT_EQ(static_cast<int32_t>(config->GetDeviseCoutHoraire()), 300);
  // A value without a label or a name gives empty text in both functions, so displaying such a
  // base does not raise.
  EXPECT_EQ(LibelleDevise(config->GetDeviseCoutHoraire()), "");
  EXPECT_STREQ(NomValeur(config->GetDeviseCoutHoraire()), "");
  EXPECT_EQ(LibelleDevise(DCH_FrancSuisse), "CHF");
  EXPECT_EQ(LibelleGenreLibelleGrille(glg_Sequence), "Séquence");
}

TEST(BlocsParametres, LocalSettersAreNeitherRecordedNorNotifiedButRolledBack) {
  auto base = TBaseXi::Creer<essai::TBaseXiEssai>();
  essai::TBaseTransEssai gestionnaire(base.get());
  struct TCas {
    const char* Bloc;
    // Modifier applies the local setters and EstModifie tells whether their values are all
    // present. The second is called twice, after the change and after the rollback, so it must
    // answer true and then false.
    std::function<void(TParametresBloc*)> Modifier;
    std::function<bool(TParametresBloc*)> EstModifie;
  };
  const std::vector<TCas> cas = {
      {"TParametresConfiguration",
       [](TParametresBloc* b) {
         auto* c = static_cast<TParametresConfiguration*>(b);
         c->SetOldEffectifDesCoursCalcule(true);
         c->SetDateDebutFormation(45000);
         c->SetDateDernierEnregistrementFormation(45001);
         c->SetBaseConsultable(true);
       },
       [](TParametresBloc* b) {
         auto* c = static_cast<TParametresConfiguration*>(b);
         return c->GetOldEffectifDesCoursCalcule() && c->GetDateDebutFormation() == 45000 &&
                c->GetDateDernierEnregistrementFormation() == 45001 && c->GetBaseConsultable();
       }},
      {"TParametresStatutProfesseur",
       [](TParametresBloc* b) {
         auto* s = static_cast<TParametresStatutProfesseur*>(b);
         s->SetAncienApportEnAnnuel(true);
         s->SetAncienApportParDefautProfesseur(12);
       },
       [](TParametresBloc* b) {
         auto* s = static_cast<TParametresStatutProfesseur*>(b);
         return s->GetAncienApportEnAnnuel() && s->GetAncienApportParDefautProfesseur() == 12;
       }},
      {"TParametresProprietes",
       [](TParametresBloc* b) {
         auto* p = static_cast<TParametresProprietes*>(b);
         p->SetDateDerniereModification(TDateTime(45000.5));
         p->SetCarteIdentite("KC-1234");
       },
       [](TParametresBloc* b) {
         auto* p = static_cast<TParametresProprietes*>(b);
         return p->GetDateDerniereModification() == TDateTime(45000.5) && p->GetCarteIdentite() == "KC-1234";
       }},
      {"TParametresTemps",
       [](TParametresBloc* b) {
         // This changes the day set held by the block and does not go through a setter of the
         // block, which therefore has no chance to save its state beforehand.
         static_cast<TParametresTemps*>(b)->GetJoursOuvres()->SetValeur(TypeEnsembleJoursKC{KC_Lundi, KC_Mardi});
       },
       [](TParametresBloc* b) { return static_cast<TParametresTemps*>(b)->GetJoursOuvres()->Count() == 2; }},
  };
  for (const auto& c : cas) {
    TBlocEspionne e(Bloc(c.Bloc));
    // The manager must be bound and a transaction opened before the change, because the state is
    // saved into the current transaction at the time of the modification. Done afterwards, there
    // would be nothing to go back to.
    e.Bloc->SetBaseTrans(&gestionnaire);
    Intf<ITransactionBase> t;
    gestionnaire.CreerTransaction(false, t);
    // The saving that a local setter does by itself has to be asked for here, and before Modifier:
    // a copy taken later would hold the new days and the rollback would restore those.
    if (std::string(c.Bloc) == "TParametresTemps") e.Bloc->MemoriserPourAnnulation();  // set directly on the object
    c.Modifier(e.Bloc);
    EXPECT_TRUE(c.EstModifie(e.Bloc)) << c.Bloc;
    EXPECT_TRUE(e.Proprietaire.FRecus.empty()) << c.Bloc;
    EXPECT_TRUE(e.Publisher.FRecus.empty()) << c.Bloc;
    // The transaction must hold an entry under the block's own rollback name. This proves the copy
    // was made, even though neither the owner nor the publisher heard of the change.
    EXPECT_TRUE(t->GetInfos(e.Bloc->NomInfoRollback())) << c.Bloc;
    t->Rollback();
    EXPECT_FALSE(c.EstModifie(e.Bloc)) << c.Bloc;
    e.Bloc->SetBaseTrans(nullptr);
  }
}

// Writes the block to memory and returns the bytes. With copie it uses the rollback form, which
// adds the local values; without it, the form saved in the base. The bytes are copied into the
// result before the stream is destroyed.
std::string Ecrire(TParametresBloc* b, bool copie) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetAvecExceptions(true);
  copie ? b->EcrireCopie(&f, nullptr) : b->EcrireValeurs(&f, nullptr);
  return std::string(flux.Octets());
}

// The counterpart of Ecrire. The copie flag must be the one used for writing, because the two
// forms do not have the same length for blocks with local values. Formatter exceptions are turned
// on so that a stream that ends too early raises instead of passing unnoticed.
void Lire(TParametresBloc* b, const std::string& octets, bool copie) {
  TMemoryStream flux(octets);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetAvecExceptions(true);
  copie ? b->LireCopie(&f, nullptr) : b->LireValeurs(&f, nullptr);
}

// Every setter of the table applied, without owner.
void Remplir(TParametresBloc* b, std::string_view nom) {
  // Rows are replayed in table order, on top of whatever the block already holds. With no owner
  // bound the setters only store their values, and nothing is recorded.
  for (const auto& c : kSetters)
    if (nom == c.Bloc) b->AppliquerModification(c.Indice, Dictionnaire(c));
}

TEST(BlocsParametres, WrittenAndReadBackGivesTheSameValues) {
  // Some defaults come from the current date, such as the training dates of the configuration or
  // the next archiving date. A fixed clock keeps the values the same from one run to the next.
  THorlogeFixe horloge(EncodeDateTime(2025, 9, 3, 9, 0, 0, 0));
  for (const auto& b : Blocs()) {
    TPossede<TParametresBloc> source(b.Creer()), copie(b.Creer());
    source->InitialiserValeurs();
    Remplir(source.get(), b.Nom);
    const std::string octets = Ecrire(source.get(), false);
    Lire(copie.get(), octets, false);
    // The copy is judged by writing it again and comparing bytes, which covers the written fields
    // of each block without naming them. A value written but not read back would reappear with its
    // initial content and change the bytes.
    EXPECT_EQ(Ecrire(copie.get(), false), octets) << b.Nom;
    // The rollback copy carries the same values and the local ones.
    const std::string copieOctets = Ecrire(source.get(), true);
    // The rollback copy must begin with exactly the bytes of the plain form; the local values can
    // only come after them. The comparison covers the length of the plain form and ignores the
    // rest.
    EXPECT_EQ(copieOctets.compare(0, octets.size(), octets), 0) << b.Nom;
    TPossede<TParametresBloc> restaure(b.Creer());
    Lire(restaure.get(), copieOctets, true);
    // The rest of the copy is checked here: a third block reads it whole and must write it back
    // identically, local values included.
    EXPECT_EQ(Ecrire(restaure.get(), true), copieOctets) << b.Nom;
  }
}

TEST(BlocsParametres, LocalValuesTravelInTheRollbackCopyOnly) {
  struct TCas {
    const char* Bloc;
    std::function<void(TParametresBloc*)> Modifier;
    std::function<bool(TParametresBloc*)> EstModifie;
  };
  TParametresConfiguration config;
  config.SetBaseConsultable(true);
  config.SetOldEffectifDesCoursCalcule(true);
  config.SetDateDebutFormation(45000);
  config.SetDateDernierEnregistrementFormation(45010);
  TParametresConfiguration lu, luCopie;
  Lire(&lu, Ecrire(&config, false), false);
  Lire(&luCopie, Ecrire(&config, true), true);
  // A plain reading leaves the local values as a new block has them, here false and 0. The values
  // read through the rollback copy below are those set on the source.
  EXPECT_FALSE(lu.GetBaseConsultable());
  EXPECT_EQ(lu.GetDateDebutFormation(), 0);
  EXPECT_TRUE(luCopie.GetBaseConsultable());
  EXPECT_TRUE(luCopie.GetOldEffectifDesCoursCalcule());
  EXPECT_EQ(luCopie.GetDateDebutFormation(), 45000);
  EXPECT_EQ(luCopie.GetDateDernierEnregistrementFormation(), 45010);

  TParametresTemps temps;
  temps.GetJoursOuvres()->SetValeur(TypeEnsembleJoursKC{KC_Mardi, KC_Jeudi});
  TParametresTemps tempsLu, tempsCopie;
  Lire(&tempsLu, Ecrire(&temps, false), false);
  Lire(&tempsCopie, Ecrire(&temps, true), true);
  // Six is the number of working days a new time block starts with: the two days set on the source
  // are not in the plain form. The rollback copy brings them back.
  EXPECT_EQ(tempsLu.GetJoursOuvres()->Count(), 6);
  EXPECT_EQ(tempsCopie.GetJoursOuvres()->Valeur(), (TypeEnsembleJoursKC{KC_Mardi, KC_Jeudi}));
  // The set of working days takes 4 bytes, and it is all that the rollback copy of this block adds
  // to the plain form. Another local value in this block would change the difference.
  EXPECT_EQ(Ecrire(&temps, true).size(), Ecrire(&temps, false).size() + 4);

  TParametresStatutProfesseur statut;
  statut.SetAncienApportEnAnnuel(true);
  statut.SetAncienApportParDefautProfesseur(7);
  TParametresStatutProfesseur statutLu, statutCopie;
  Lire(&statutLu, Ecrire(&statut, false), false);
  Lire(&statutCopie, Ecrire(&statut, true), true);
  EXPECT_FALSE(statutLu.GetAncienApportEnAnnuel());
  EXPECT_TRUE(statutCopie.GetAncienApportEnAnnuel());
  EXPECT_EQ(statutCopie.GetAncienApportParDefautProfesseur(), 7);

  TParametresProprietes proprietes;
  proprietes.SetDateDerniereModification(TDateTime(45001.25));
  proprietes.SetCarteIdentite("carte");
  TParametresProprietes proprietesLu, proprietesCopie;
  Lire(&proprietesLu, Ecrire(&proprietes, false), false);
  Lire(&proprietesCopie, Ecrire(&proprietes, true), true);
  EXPECT_EQ(proprietesLu.GetCarteIdentite(), "");
  EXPECT_EQ(proprietesLu.GetDateDerniereModification(), TDateTime());
  EXPECT_EQ(proprietesCopie.GetCarteIdentite(), "carte");
  EXPECT_EQ(proprietesCopie.GetDateDerniereModification(), TDateTime(45001.25));
}

TEST(BlocsParametres, AShortStreamLeavesTheBlockAsItWas) {
  TParametresNotation notation;
  notation.InitialiserValeurs();
  // 10 differs from the default scale, which is 20 or 30 depending on the country. If the reading
  // assigned the scale before reaching the missing bytes, the block would write something else
  // afterwards.
  notation.SetBaremeNotation(10);
  std::string octets = Ecrire(&notation, false);
  TParametresNotation lu;
  lu.InitialiserValeurs();
  const std::string avant = Ecrire(&lu, false);
  octets.resize(octets.size() - 3);
  // Three bytes are missing from the end, so the reading fails after most of the values have been
  // read. The block may take them over only once the whole set is there, which the comparison with
  // avant checks.
  EXPECT_THROW(Lire(&lu, octets, false), EReadError);
  EXPECT_EQ(Ecrire(&lu, false), avant);
}

TEST(BlocsParametres, ReadAndReadWriteInterfaces) {
  TParametresNotation notation;
  Intf<IParametresNotation> lecture;
  Intf<IParametresNotationRW> ecriture;
  ASSERT_TRUE(Supports(notation.AsIInterface(), lecture));
  // Both interfaces come from the same object. The scale written through the second is therefore
  // visible through the first and through the block itself, with no step in between to carry it
  // over.
  ASSERT_TRUE(Supports(notation.AsIInterface(), ecriture));
  Intf<IGestionStructureParam> structure;
  ASSERT_TRUE(Supports(notation.AsIInterface(), structure));
  ecriture->SetBaremeNotation(40);
  EXPECT_EQ(lecture->GetBaremeNotation(), 40);
  EXPECT_EQ(notation.GetBaremeNotation(), 40);
  // The identifiers are compared with literal values because code that asks for an interface finds
  // it by this identifier: changing one would break that search without any compile error.
  EXPECT_EQ(IParametresNotation::IID, TGUID::Parse("{E478AD53-67D2-43DB-B0D5-E90FD91C475B}"));
  EXPECT_EQ(IParametresConfigurationRW::IID, TGUID::Parse("{C56F20EC-9955-48C3-BCAD-83CC253516E9}"));
}

// --- defaults

struct PaysDistributionFixe {
  // Changes the country for the life of the object. FAvant takes the current country in the
  // initialiser list, before the body replaces it; the other way round, the destructor would
  // restore the new one.
  explicit PaysDistributionFixe(TypePaysDistribution p) : FAvant(PaysDistribution()) { DefinirPaysDistribution(p); }
  // The country is shared by the whole program, so it has to be put back even when a test leaves
  // early. Otherwise later tests would see other dialling codes and marking scales.
  ~PaysDistributionFixe() { DefinirPaysDistribution(FAvant); }
  TypePaysDistribution FAvant;
};

TEST(BlocsParametres, ConfigurationDefaults) {
  THorlogeFixe horloge(EncodeDateTime(2025, 9, 3, 10, 0, 0, 0));
  essai::TProprietaireEspion proprietaire;
  proprietaire.FChemin = "D:\\Data\\Lycee Nord .dat";
  TParametresConfiguration c;
  // The owner must be bound before InitialiserValeurs, because the default HTML file name is
  // derived from the path of the base that the owner gives.
  c.SetPersistance(&proprietaire);
  c.InitialiserValeurs();
  c.SetPersistance(nullptr);
  // The folder takes the base's name without its path, its extension or the spaces left at the
  // end: "D:\Data\Lycee Nord .dat" gives "Lycee Nord ", then "Lycee Nord". The rest is fixed:
  // Dossier_HTML under the program's folder, and index.htm.
  EXPECT_EQ(c.GetNomFichierHTML(), CheminProgramme() + "Dossier_HTML\\Lycee Nord\\index.htm");
  EXPECT_EQ(c.GetIndicatifSMSDefaut(), "+33");
  EXPECT_TRUE(c.GetGestionParEleves());
  EXPECT_TRUE(c.GetGestionDesStages());
  EXPECT_FALSE(c.GetCFAActive());
  EXPECT_EQ(c.GetJoursConservationJournaux(), 5u);
  EXPECT_EQ(c.GetTailleMaximalePieceJointe(), 5000);
  EXPECT_EQ(c.GetDeviseCoutHoraire(), DCH_Euro);
  EXPECT_EQ(c.GetGenreLibelleGrille(), glg_Horaire);
  EXPECT_TRUE(c.GetOldEffectifDesCoursCalcule());
  EXPECT_FALSE(c.GetBaseConsultable());
  // The training dates are whole days: the clock says 10:00 on 3 September 2025, and the time is
  // dropped. Both dates start on that same day.
  EXPECT_EQ(c.GetDateDebutFormation(), static_cast<int32_t>(EncodeDate(2025, 9, 3).Valeur()));
  EXPECT_EQ(c.GetDateDernierEnregistrementFormation(), c.GetDateDebutFormation());
  for (auto [pays, indicatif] : {std::pair{TypePaysDistribution::ITALIE, "+39"},
                                 std::pair{TypePaysDistribution::ANGLETERRE, "+44"},
                                 std::pair{TypePaysDistribution::SUISSE, "+33"}}) {
    PaysDistributionFixe fixe(pays);
    // Italy and England have a code of their own, while Switzerland gets +33 like the default
    // above. The country is restored at the end of each turn, before the next one is set.
    EXPECT_EQ(TParametresConfiguration::IndicatifSMSParDefaut(), indicatif);
  }
  // Spaces around the code and the leading plus are removed. The zeros of "0033" stay, since the
  // function does not rewrite the other international prefix, and empty text stays empty.
  EXPECT_EQ(IndicatifSansPlus("  +33 "), "33");
  EXPECT_EQ(IndicatifSansPlus("0033"), "0033");
  EXPECT_EQ(IndicatifSansPlus(""), "");
}

TEST(BlocsParametres, MarkingScaleByCountry) {
  for (auto [pays, bareme] : {std::pair{TypePaysDistribution::FRANCE, 20}, std::pair{TypePaysDistribution::ITALIE, 30},
                              std::pair{TypePaysDistribution::BELGIQUE, 30}}) {
    PaysDistributionFixe fixe(pays);
    TParametresNotation n;
    // The country is read when the defaults are set, so it must be in place before this call. Only
    // the scale is expected to vary with it: the text and the flags below are the same in all
    // three cases.
    n.InitialiserValeurs();
    EXPECT_EQ(n.GetBaremeNotation(), bareme);
    EXPECT_EQ(n.GetHintRattrapage(), "ECTS accordés sur la base de la moyenne générale");
    EXPECT_FALSE(n.GetAppreciationSousService());
    EXPECT_TRUE(n.GetProfService() && n.GetMoyenneMatiere() && n.GetAvecSousService() && n.GetMoyenneSousService() &&
                n.GetProfSousService() && n.GetMatiereSousService());
  }
}

TEST(BlocsParametres, TeacherStatusTranslationAndPropertiesDefaults) {
  TParametresStatutProfesseur s;
  s.InitialiserValeurs();
  EXPECT_EQ(s.GetNbMoisParDefaut(), 12);
  EXPECT_EQ(s.GetT3MinParDefaut(), 11090);
  EXPECT_EQ(s.GetCycleT1(), 3);
  EXPECT_EQ(s.GetSeuilHSS(), 2100);
  EXPECT_EQ(s.GetMaxHSS(), 180);
  EXPECT_EQ(s.GetSeuilHSA(), 86100);
  EXPECT_EQ(s.GetMaxHSA(), 7800);
  EXPECT_TRUE(s.GetAncienApportEnAnnuel());
  EXPECT_EQ(s.GetAncienApportParDefautProfesseur(), 0);
  TParametresModificationTraduction t;
  t.InitialiserValeurs();
  EXPECT_TRUE(t.GetAvecRemplacement());
  TParametresProprietes p;
  p.InitialiserValeurs();
  EXPECT_FALSE(p.GetVersionHebergee());
  EXPECT_TRUE(p.GetVerificationBaseNecessaire());
  // Replaying index 2 with False clears the need for a check.
  TDictionnaireParametres d;
  d.Ajouter(CreerParametreBooleen(false, "AVerificationBaseNecessaire").get());
  // The setter table replays this index with true only. Here the block starts from its default,
  // true, so the opposite change is checked as well.
  p.AppliquerModification(2, d);
  EXPECT_FALSE(p.GetVerificationBaseNecessaire());
}

TEST(BlocsParametres, SiteDefaultsAndGenres) {
  struct TCas {
    int32_t Places;
    std::array<int32_t, 3> Pauses;
  };
  // The expected positions fit 1, half the places and the places minus one, with at least 3 for
  // the second and 5 for the third. 20 places give 1, 10 and 19; 4 places would give 2 and 3, so
  // the minimums lead to 1, 3 and 5, as they do for an unset grid of 0.
  for (const TCas& c : {TCas{20, {1, 10, 19}}, TCas{4, {1, 3, 5}}, TCas{30, {1, 15, 29}}, TCas{0, {1, 3, 5}}}) {
    TParametresTemps temps;
    temps.SetPlacesParJour(c.Places);
    TParametresSite site(&temps);
    // Set before the defaults on purpose: InitialiserValeurs gives the daily maximums the value 3
    // but does not touch the weekly ones, so 7 must still be there afterwards.
    site.SetMaxChangementsHebdo(grsEleve, 7);
    site.InitialiserValeurs();
    EXPECT_EQ(site.GetPositionPause(gpsPause1), c.Pauses[0]) << c.Places;
    EXPECT_EQ(site.GetPositionPause(gpsPause2), c.Pauses[1]) << c.Places;
    EXPECT_EQ(site.GetPositionPause(gpsPause3), c.Pauses[2]) << c.Places;
    for (auto g : {gpsPause1, gpsPause2, gpsPause3}) EXPECT_FALSE(site.GetActivationPause(g));
    EXPECT_EQ(site.GetMaxChangements(grsProfesseur), 3);
    EXPECT_EQ(site.GetMaxChangements(grsEleve), 3);
    EXPECT_EQ(site.GetMaxChangementsHebdo(grsEleve), 7);  // untouched
    EXPECT_FALSE(site.EstActive());
  }
  TParametresTemps temps;
  temps.SetPlacesParJour(24);
  TParametresSite site(&temps);
  site.SetMaxChangements(grsProfesseur, 2);
  site.SetMaxChangements(grsEleve, 5);
  EXPECT_EQ(site.GetMaxChangementsParGenre(TypeGenreRessource::Professeur), 2);
  // The block keeps two maximums, one for teachers and one for pupils. Groups, classes, TD and
  // options all use the pupils' one.
  for (auto g : {TypeGenreRessource::Groupe, TypeGenreRessource::Classe, TypeGenreRessource::TD, TypeGenreRessource::Option})
    EXPECT_EQ(site.GetMaxChangementsParGenre(g), 5);
  // A room has no maximum of its own, so the answer is the number of places in the day, 24, read
  // from the time block given at construction.
  EXPECT_EQ(site.GetMaxChangementsParGenre(TypeGenreRessource::Salle), 24);
  site.SetGenreActivation(TypeGenreActivation::SurPauses);
  EXPECT_TRUE(site.EstActive());
  EXPECT_TRUE(site.EstSurPauses());
}

TEST(BlocsParametres, ArchiveDefaults) {
  THorlogeFixe horloge(EncodeDateTime(2025, 9, 3, 9, 0, 0, 0));
  essai::TProprietaireEspion proprietaire;
  proprietaire.FChemin = "/srv/Bases/Lycee.kal";
  TParametresArchivage a;
  a.SetPersistance(&proprietaire);
  TypeParametresArchivage r;
  a.ValeursParDefaut(true, r);
  // The clock says 9:00 and the archiving hour is 8:00. With true, the next archiving falls on the
  // following day, 4 September. With false it stays on 3 September at 8:00, although that hour has
  // already passed; this is the form InitialiserValeurs uses, as the last date check shows.
  EXPECT_EQ(r.DateProchainArchivage, EncodeDateTime(2025, 9, 4, 8, 0, 0, 0));
  a.ValeursParDefaut(false, r);
  EXPECT_EQ(r.DateProchainArchivage, EncodeDateTime(2025, 9, 3, 8, 0, 0, 0));
  a.InitialiserValeurs();
  EXPECT_TRUE(a.GetArchivageActif());
  EXPECT_EQ(a.GetOptionsArchivage(), TypeOptionsArchivage{oaQuotidien});
  // A set is turned into a number with one bit for each member, so a set holding just oaQuotidien
  // gives 2, that is bit 1.
  EXPECT_EQ(TMethodesOptionsArchivage::EnsembleEnCardinal(a.GetOptionsArchivage()), 2u);
  EXPECT_EQ(a.GetHeureArchivage(), TDateTime(1.0 / 3.0));
  EXPECT_EQ(a.GetNombreArchivesMax(), 15);
  // The default folder is Archives next to the base: the file name is removed from the owner's
  // path and the folder name is added to what remains.
  EXPECT_EQ(a.GetRepertoireArchivage(), "/srv/Bases/Archives");
  EXPECT_EQ(a.GetDateProchainArchivage(), EncodeDateTime(2025, 9, 3, 8, 0, 0, 0));
  EXPECT_FALSE(a.GetAvecPhoto() || a.GetAvecDocJoint() || a.GetAvecLettreType());
  // Another case is another folder.
  a.SetRepertoireArchivage("/SRV/Bases/Archives");
  EXPECT_EQ(a.GetRepertoireArchivage(), "/SRV/Bases/Archives");
  a.SetPersistance(nullptr);
  EXPECT_EQ(DossierDuChemin("C:\\Bases\\Lycee.kal"), "C:\\Bases\\");
  // A path without a folder separator keeps its drive, one letter and a colon. "ab:" is not a
  // drive, so the next check expects an empty folder. Both kinds of slash count as separators, and
  // the last one stays in the result.
  EXPECT_EQ(DossierDuChemin("C:Lycee.kal"), "C:");
  EXPECT_EQ(DossierDuChemin("ab:Lycee.kal"), "");
  EXPECT_EQ(DossierDuChemin("/srv/x\\y.kal"), "/srv/x\\");
  EXPECT_EQ(NomDuChemin("C:\\Bases\\Lycee.kal"), "Lycee.kal");
}

// A directory manager with fixed answers. It knows two names and answers an empty string for
// others. Its folders end with a slash, so the expected paths show that no second one is added.
class TGestionnaireRepertoireEssai : public TImplemente<TObjetInterfacable, IGestionnaireRepertoire> {
 public:
  std::string GetRepertoire(const std::string& nom) override {
    if (nom == "ARCHIVAGE") return "/var/kc/";
    return nom == "SAUVEGARDE" ? "/var/sauvegardes/" : "";
  }
};

TEST(BlocsParametres, ArchiveFolderFromTheDirectoryManager) {
  Intf<IGestionnaireRepertoire> g(Nouveau<TGestionnaireRepertoireEssai>());
  // The extension is registered for the whole program and found through the interface's
  // identifier, so the blocks below use it without being given it.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireRepertoire::IID, Intf<IInterface>(g.get()));
  TParametresArchivage a;
  // No owner is bound to this block, so the folder can come only from the directory manager:
  // /var/kc/ followed by Archives.
  EXPECT_EQ(a.RepertoireParDefaut(), "/var/kc/Archives");
  // The backups ask for their own folder, even with a base's path.
  essai::TProprietaireEspion proprietaire;
  proprietaire.FChemin = "/srv/Bases/Lycee.kal";
  TParametresSauvegardeMonoposte s;
  s.SetPersistance(&proprietaire);
  s.InitialiserValeurs();
  s.SetPersistance(nullptr);
  // The directory manager comes before the path of the base: the result is under /var/sauvegardes
  // and not under /srv/Bases, although the owner gives a path there.
  EXPECT_EQ(s.GetRepertoireSauvegarde(), "/var/sauvegardes/SauvegardesMonoposte");
  EXPECT_EQ(s.GetRepertoireRacine("ARCHIVAGE"), "/var/kc/");
  // Without this removal, the following backup test would get the folders of this manager instead
  // of those next to the base. The checks above are EXPECTs, so a failed one does not prevent
  // reaching this line.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireRepertoire::IID);
}

TEST(BlocsParametres, BackupDefaults) {
  essai::TProprietaireEspion proprietaire;
  proprietaire.FChemin = "/srv/Bases/Lycee.kal";
  TParametresSauvegarde serveur;
  TParametresSauvegardeMonoposte monoposte;
  // The two blocks are handled through their common base class because their defaults differ only
  // in the name of the folder. The owner is bound around InitialiserValeurs alone, the one step
  // that needs the path of the base.
  for (auto [bloc, dossier] : {std::pair<TParametresCPSauvegarde*, const char*>{&serveur, "/srv/Bases/Sauvegardes"},
                               {&monoposte, "/srv/Bases/SauvegardesMonoposte"}}) {
    bloc->SetPersistance(&proprietaire);
    bloc->InitialiserValeurs();
    bloc->SetPersistance(nullptr);
    EXPECT_TRUE(bloc->GetSauvegardeActive());
    EXPECT_EQ(bloc->GetFrequenceSauvegarde(), 24);
    EXPECT_EQ(bloc->GetRepertoireSauvegarde(), dossier);
    EXPECT_EQ(bloc->GetCompteurDerniereSauvegarde(), 0);
    // An empty date together with a counter of 0 is the state of a base that has not been backed
    // up yet; unlike the archive block, no date is worked out from the clock.
    EXPECT_EQ(bloc->GetDateDerniereSauvegarde(), TDateTime());
  }
}

}  // namespace

}  // namespace essai_model_blocs_parametres
