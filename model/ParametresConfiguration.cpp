/*
 * Fills the configuration block with the defaults that depend on the country of distribution, the
 * base's path and the current day, and turns currencies and label kinds into text.
 * InitialiserValeurs lets the parent class set its values first, then overwrites the few computed
 * here. The free functions below touch no state of the block.
 */
#include "model/ParametresConfiguration.h"

#include "app/langue/ChainesRessources.h"
#include "core/crypto/LoginChiffre.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/settings/Path.h"
#include "model/Horloge.h"

namespace kc {

void TParametresConfiguration::InitialiserValeurs() {
  _TParametresConfiguration::InitialiserValeurs();
  FNomFichierHTML = NomFichierHTMLParDefaut();
  FIndicatifSMSDefaut = IndicatifSMSParDefaut();
  // The day is read once and copied, so both dates are equal even around midnight.
  FDateDebutFormation = static_cast<int32_t>(AujourdhuiModele().Valeur());
  FDateDernierEnregistrementFormation = FDateDebutFormation;
}

std::string TParametresConfiguration::IndicatifSMSParDefaut() {
  switch (PaysDistribution()) {
    case TypePaysDistribution::ITALIE: return "+39";
    case TypePaysDistribution::ANGLETERRE: return "+44";
    default: return "+33";
  }
}

std::string TParametresConfiguration::NomFichierHTMLParDefaut() {
  const std::string chemin = Persistance() ? Persistance()->GetNomFichierBase() : std::string();
  std::string nom = NomDuChemin(chemin);
  // Only the last extension goes: "Lycee.2024.abc" gives "Lycee.2024". The trimming then also
  // drops control characters; its unsigned cast keeps accented bytes, negative as signed chars,
  // from passing for blanks.
  const size_t point = nom.rfind('.');
  if (point != std::string::npos) nom.resize(point);
  while (!nom.empty() && static_cast<unsigned char>(nom.back()) <= ' ') nom.pop_back();
  return CheminProgramme() + "Dossier_HTML\\" + nom + "\\index.htm";
}

std::string IndicatifSansPlus(std::string_view texte) {
  std::string_view t = TrimClassique(texte);
  // One sign at most is dropped: "+33" gives "33", "++33" gives "+33".
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  return std::string(t);
}

std::string LibelleDevise(TypeDevise devise) {
  switch (devise) {
    case DCH_Euro: return rs::ParametresConfiguration_RS_Euro();
    case DCH_Dollar: return rs::ParametresConfiguration_RS_Dollar();
    case DCH_LivreSterling: return rs::ParametresConfiguration_RS_LivreSterling();
    case DCH_EuroEnLettres: return rs::ParametresConfiguration_RS_EuroEnLettres();
    case DCH_FrancSuisse: return rs::ParametresConfiguration_RS_FrancSuisse();
  }
  // Reached by a value outside the enumeration.
  return {};
}

std::string LibelleGenreLibelleGrille(TypeGenreLibelleGrille genre) {
  switch (genre) {
    case glg_Horaire: return rs::ParametresConfiguration_RS_Horaires();
    case glg_Sequence: return rs::ParametresConfiguration_RS_Sequence();
  }
  return {};
}

}  // namespace kc
