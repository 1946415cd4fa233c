/*
 * Holds the single record of product options and the texts that describe them. The two are linked
 * only by the dotted field path, so a renamed or added field needs its line here as well.
 */
#include "core/settings/OptionsCommunProduits.h"

namespace kc {

// The comparison is exact, case included: "SMS.ModeTest" has a text, while "sms.modetest" or the
// bare group "SMS" gives an empty view. Views returned point to string literals, so they stay
// valid for the whole run.
std::string_view DescriptionOptionCommunProduits(std::string_view chemin) {
  if (chemin == "debug") return "active le mode de debug";
  if (chemin == "sauvegardeserveur.changementinterdit")
    return "Les paramètres de sauvegarde et d'archivage écrits sont tels qu'ils ont été lus";
  if (chemin == "sauvegardeserveur.enminutes") return "fréquence sauvegarde en minutes";
  if (chemin == "RapportErreurTest.urlactive") return "envoi des rapports d'erreur à l'adresse de test";
  if (chemin == "RapportErreurTest.url") return "adresse de test des rapports d'erreur";
  if (chemin == "SMS.Envoyer") return "Désactiver cette option pour tests";
  if (chemin == "SMS.TracerEnvoi") return "Tracer la requête émise";
  if (chemin == "SMS.TracerReponse") return "Tracer la réponse";
  if (chemin == "SMS.ModeTest") return "Utiliser le serveur sms de test";
  if (chemin == "SMS.NomServeur") return "Nom du Serveur SMS";
  if (chemin == "SMS.NomServeurTest") return "Nom du Serveur SMS de test";
  if (chemin == "SMS.PortServeurTest") return "Port du Serveur SMS de test";
  if (chemin == "SMS.VersionGestionnaireSMS") return "Numero de version du gestionnaire de SMS (0 = par défaut)";
  if (chemin == "infosdynserviceweb.url") return "url du service web des infos dynamiques";
  if (chemin == "infosdynserviceweb.magickey") return "clé publique demandée par le service web des infos dynamiques";
  if (chemin == "infosdynserviceweb.urltestactive") return "activation url de test du service web des infos dynamiques";
  if (chemin == "infosdynserviceweb.urltest") return "url de test du service web des infos dynamiques";
  return {};
}

// The record is built with its defaults on the first call; later calls return the same object, so
// a change made through the reference is seen by every caller.
TypeOptionsCommunProduits& OptionsCommunProduits() {
  static TypeOptionsCommunProduits options;
  return options;
}

}  // namespace kc
