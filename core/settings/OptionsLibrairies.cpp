/*
 * Holds the process-wide library options, their descriptions and the country of distribution.
 * Options and descriptions meet only through the dotted field path, so the table must follow any
 * change to the records. The country is kept apart from the options, in an atomic that threads may
 * read without a lock, whereas the option record has no such protection.
 */
#include "core/settings/OptionsLibrairies.h"

#include <map>

#include <atomic>

namespace kc {

namespace {
std::atomic<uint8_t> gPaysDistribution{static_cast<uint8_t>(TypePaysDistribution::FRANCE)};
}

TypePaysDistribution PaysDistribution() { return static_cast<TypePaysDistribution>(gPaysDistribution.load()); }
void DefinirPaysDistribution(TypePaysDistribution pays) { gPaysDistribution = static_cast<uint8_t>(pays); }

// The enumeration value is the index into the table, so the codes must stay in declaration order:
// FRANCE is 0 and gives "fr", MAROC is 7 and gives "ar". A byte of 8 or more, which a cast can
// produce, gives an empty string instead of reading past the end.
const char* CodePaysDistribution(TypePaysDistribution pays) {
  static constexpr const char* kCodes[] = {"fr", "it", "be", "ch", "nl", "al", "en", "ar"};
  const auto i = static_cast<uint8_t>(pays);
  return i < std::size(kCodes) ? kCodes[i] : "";
}

namespace {

// The table is built once, on first use. The transparent comparator std::less<> lets find take a
// string_view without first building a std::string. Keys are case-sensitive and must be unique,
// since a duplicate would be dropped silently.
const std::map<std::string, std::string, std::less<>>& Descriptions() {
  static const std::map<std::string, std::string, std::less<>> d = {
      {"debug", "active le mode de debug (accès aux menus + infos détaillées)"},
      {"trace.actif", "activation des traces"},
      {"xi.debugxi", "debug des xi"},
      {"xi.decalagenumeros", "décalage numéros articles des xi (désactivez pour cacher les bugs)"},
      {"xi.verifximodifie", "vérification de non validation"},
      {"xi.verifindexes", "vérification des indexes"},
      {"xi.IgnoreCheckCurrent", "ignore interdiction usage article \"courant\""},
      {"assertions.asm_int_3", "Point d'arrêt automatique sur assertion fausse"},
      {"netbase.affichageTrace", "Affichage du compte rendu de la lecture et écriture"},
      {"netbase.verificationpostlecture", "Déclenche une vérification postlecture"},
      {"netbase.boitechecktransactionclient", "Boite si création transaction pas en simulation côté client"},
      {"netbase.NouvelleBaseCommeExemple", "Nouvelle base considérée comme base exemple"},
      {"database.coutVerificateurs", "Trace de la durée des vérificateurs les plus coûteux"},
      {"resultatbase.tracer", "Trace de chaque résultat déclenché"},
      {"resultatbase.tracerpileappel", "Trace de la pile d'appels de chaque résultat déclenché"},
      {"resultatbase.profondeurpileappels", "Profondeur pile d'appels (-1 pour tracer la pile complète)"},
      {"serveurhttp.TracesThreadEcoute", "Active les traces du thread d'écoute du TServeurHttp"},
      {"serveurhttp.ActiverKeepAlive", "Activer le keep-alive"},
      {"reseau.TaillePaquetsFlux", "Taille des \"paquets\" lors de l'envoi de flux (en Ko)"},
      {"reseau.TraceChargementBase", "Trace des temps de transfert de flux"},
      {"reseau.TraceEvenementsCommunication", "Trace des évènements reseau"},
      {"GestionTransfertFlux.CalculEmpreinteFluxComplet", "Calcule une empreinte du flux complet côté serveur"},
      {"GestionTransfertFlux.TraceCalculFluxMinimal", "Activation trace de la fabrication du flux minimum"},
      {"GuiNorvel.DelaiEditabiliteDoubleClicMultilignes",
       "Pour que l'édition de cellule fonctionne avec élément multilignes"},
      {"LancementADistance.PauseAvantLancementCopieLocale",
       "Debug du lancement à distance (pour afficher une pause avant le lancement de la copie locale)"},
      {"LancementADistance.Simuler", "Test du lancement à distance (pour simuler un lancement à distance)"},
      {"placement.TracerPlacement", "Trace des placements de cours (trace \"Placement\")"},
  };
  return d;
}

}  // namespace

// Returns a copy, so the caller's text does not depend on the table; a group name alone, such as
// "xi", has no entry and gives an empty string.
std::string DescriptionOptionLibrairie(std::string_view chemin) {
  auto it = Descriptions().find(chemin);
  return it == Descriptions().end() ? std::string() : it->second;
}

// Created with the defaults of its fields on the first call, then shared: callers hold a reference
// to the one record, not a snapshot.
TypeOptionsLibrairies& OptionsLibrairies() {
  static TypeOptionsLibrairies options;
  return options;
}

}  // namespace kc
