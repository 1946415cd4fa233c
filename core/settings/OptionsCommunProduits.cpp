#include "core/settings/OptionsCommunProduits.h"

namespace kc {

std::string_view DescriptionOptionCommunProduits(std::string_view chemin) {
  if (chemin == "debug") return "active le mode de debug";
  if (chemin == "sauvegardeserveur.changementinterdit")
    return "Les paramètres de sauvegarde et d'archivage écrits sont tels qu'ils ont été lus";
  if (chemin == "sauvegardeserveur.enminutes") return "fréquence sauvegarde en minutes";
  if (chemin == "RapportErreurTest.urlactive") return "envoi des rapports d'erreur à l'adresse de test";
  if (chemin == "RapportErreurTest.url") return "adresse de test des rapports d'erreur";
  return {};
}

TypeOptionsCommunProduits& OptionsCommunProduits() {
  static TypeOptionsCommunProduits options;
  return options;
}

}  // namespace kc
