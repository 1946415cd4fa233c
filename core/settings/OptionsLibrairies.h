#pragma once
// The process-wide library options: switches of the framework's checks and
// detailed messages, bound by field name to the option tree (each group is a
// nested record; fields are described with Boost.Describe so that the binder
// finds them by name). Filled with its defaults at start.

#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace kc {

BOOST_DEFINE_ENUM(TypeOptionAssert, cAssertStd, cAssertAsmInt3, cAssertDialogue)

// Distribution countries carried by host announcements (one byte).
BOOST_DEFINE_FIXED_ENUM(TypePaysDistribution, uint8_t, FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, ALLEMAGNE,
                        ANGLETERRE, MAROC)

// The country of distribution of the running program: one process-wide value,
// FRANCE unless set (at start-up, before anything reads it).
TypePaysDistribution PaysDistribution();
void DefinirPaysDistribution(TypePaysDistribution pays);
// "fr", "it", "be", "ch", "nl", "al", "en", "ar"; empty outside the enumeration.
const char* CodePaysDistribution(TypePaysDistribution pays);

struct TypeOptionsTrace {
  bool actif = false;
};
struct TypeOptionsXi {
  bool debugxi = false;
  bool decalagenumeros = false;
  bool verifximodifie = false;
  bool verifindexes = false;
  bool IgnoreCheckCurrent = true;
};
struct TypeOptionsAssertions {
  TypeOptionAssert asm_int_3 = cAssertStd;
};
struct TypeOptionsNetbase {
  bool affichageTrace = false;
  bool verificationpostlecture = false;
  bool boitechecktransactionclient = false;
  bool NouvelleBaseCommeExemple = false;
};
struct TypeOptionsDatabase {
  bool coutVerificateurs = false;
};
struct TypeOptionsResultatBase {
  bool tracer = false;
  bool tracerpileappel = false;
  int32_t profondeurpileappels = -1;
};
struct TypeOptionsServeurHttp {
  bool TracesThreadEcoute = false;
  bool ActiverKeepAlive = true;
};
struct TypeOptionsReseau {
  uint32_t TaillePaquetsFlux = 64;
  uint32_t TraceChargementBase = 0;
  bool TraceEvenementsCommunication = false;
};
struct TypeOptionsGestionTransfertFlux {
  bool CalculEmpreinteFluxComplet = false;
  bool TraceCalculFluxMinimal = false;
};
struct TypeOptionsGuiNorvel {
  uint32_t DelaiEditabiliteDoubleClicMultilignes = 160;
};
struct TypeOptionsLancementADistance {
  bool PauseAvantLancementCopieLocale = false;
  bool Simuler = false;
};
// The lines of each placement of a course go to the named trace "Placement".
struct TypeOptionsPlacement {
  bool TracerPlacement = false;
};

struct TypeOptionsLibrairies {
  bool debug = false;
  TypeOptionsTrace trace;
  TypeOptionsXi xi;
  TypeOptionsAssertions assertions;
  TypeOptionsNetbase netbase;
  TypeOptionsDatabase database;
  TypeOptionsResultatBase resultatbase;
  TypeOptionsServeurHttp serveurhttp;
  TypeOptionsReseau reseau;
  TypeOptionsGestionTransfertFlux GestionTransfertFlux;
  TypeOptionsGuiNorvel GuiNorvel;
  TypeOptionsLancementADistance LancementADistance;
  TypeOptionsPlacement placement;
};

BOOST_DESCRIBE_STRUCT(TypeOptionsTrace, (), (actif))
BOOST_DESCRIBE_STRUCT(TypeOptionsXi, (), (debugxi, decalagenumeros, verifximodifie, verifindexes, IgnoreCheckCurrent))
BOOST_DESCRIBE_STRUCT(TypeOptionsAssertions, (), (asm_int_3))
BOOST_DESCRIBE_STRUCT(TypeOptionsNetbase, (),
                      (affichageTrace, verificationpostlecture, boitechecktransactionclient, NouvelleBaseCommeExemple))
BOOST_DESCRIBE_STRUCT(TypeOptionsDatabase, (), (coutVerificateurs))
BOOST_DESCRIBE_STRUCT(TypeOptionsResultatBase, (), (tracer, tracerpileappel, profondeurpileappels))
BOOST_DESCRIBE_STRUCT(TypeOptionsServeurHttp, (), (TracesThreadEcoute, ActiverKeepAlive))
BOOST_DESCRIBE_STRUCT(TypeOptionsReseau, (), (TaillePaquetsFlux, TraceChargementBase, TraceEvenementsCommunication))
BOOST_DESCRIBE_STRUCT(TypeOptionsGestionTransfertFlux, (), (CalculEmpreinteFluxComplet, TraceCalculFluxMinimal))
BOOST_DESCRIBE_STRUCT(TypeOptionsGuiNorvel, (), (DelaiEditabiliteDoubleClicMultilignes))
BOOST_DESCRIBE_STRUCT(TypeOptionsLancementADistance, (), (PauseAvantLancementCopieLocale, Simuler))
BOOST_DESCRIBE_STRUCT(TypeOptionsPlacement, (), (TracerPlacement))
BOOST_DESCRIBE_STRUCT(TypeOptionsLibrairies, (),
                      (debug, trace, xi, assertions, netbase, database, resultatbase, serveurhttp, reseau,
                       GestionTransfertFlux, GuiNorvel, LancementADistance, placement))

// The display name of the option record.
inline constexpr std::string_view kNomOptionsLibrairies = "Options Librairies";

// The description of an option by its dotted path ("xi.verifindexes");
// empty for a path without option.
std::string DescriptionOptionLibrairie(std::string_view chemin);

// The process-wide record (main thread).
TypeOptionsLibrairies& OptionsLibrairies();

}  // namespace kc
