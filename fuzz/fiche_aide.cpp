// The help sheets' text form on arbitrary bytes: the form's reader and the
// editor's properties end with a value or with EReadError, never otherwise,
// and what they accept keeps within their bounds; the title line's decoder
// answers a title or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "core/base/Exception.h"
#include "ui/controls/FichesAide.h"
#include "ui/controls/FormeTexte.h"
#include "ui/controls/dialogs/TraductionEditeur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kc;
  using namespace kc::ui;
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  const std::string titre = DecoderTitreFiche(texte);
  if (titre.size() > size) std::abort();
  TObjetFormeTexte objet;
  try {
    objet = LireFormeTexte(texte);
  } catch (const EReadError&) {
    return 0;
  }
  if (size > TailleMaxFormeTexte || objet.Proprietes.size() > ProprietesMaxFormeTexte || objet.Nom.empty() ||
      objet.Classe.empty())
    std::abort();
  int ligne = 0;
  for (const TProprieteFormeTexte& p : objet.Proprietes) {
    // Lines ascending, names bounded, sets bounded.
    if (p.Ligne <= ligne || p.Nom.empty() || p.Nom.size() > 2 * LongueurMaxNomFormeTexte + 1) std::abort();
    ligne = p.Ligne;
    if (const auto* ensemble = std::get_if<TEnsembleFormeTexte>(&p.Valeur))
      if (ensemble->size() > ElementsMaxFormeTexte) std::abort();
  }
  try {
    const TFicheEditeur fiche = LireFicheEditeur(texte);
    if (static_cast<int>(fiche.TypeCourant) >= NombreTypesEditeur) std::abort();
    for (const int v : {fiche.Header.Largeur, fiche.Header.Hauteur, fiche.Header.MargeGauche, fiche.Header.MargeHaut,
                        fiche.Header.MargeDroite, fiche.Header.MargeBas})
      if (v < 0 || v > 10000) std::abort();
    for (const TEditeurPossible& e : fiche.Editeurs)
      if (e.Boutons & 1u) std::abort();  // NvBAucun is never a button
  } catch (const EReadError&) {
  }
  return 0;
}
