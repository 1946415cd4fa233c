/*
 * Reads help sheets from the embedded resources, extracts their titles and shows them modally.
 * Titles are found by scanning the raw text with a small state machine, without building any form,
 * whereas display hands the sheet's name to a translation editor that loads it and supplies the
 * box. Neither path reports a bad sheet as an error: the title comes back empty and the display
 * returns 0.
 */
#include "ui/controls/FichesAide.h"

#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "ui/controls/FormeTexte.h"
#include "ui/controls/dialogs/BoiteDeDialogue.h"
#include "ui/controls/dialogs/TraductionEditeur.h"
#include "ui/controls/skin/GestionSkin.h"

#include <QFile>

#include <cstdint>

namespace kc::ui {

namespace fiches_aide {

constexpr qint64 kTailleMaxFiche = 1 << 20;

// The name is appended to a resource path, so anything that could lead out of the sheets' folder
// is refused, even a harmless name with ".." inside it.
bool NomAdmis(const std::string& nom) {
  return !nom.empty() && nom.find('/') == std::string::npos && nom.find('\\') == std::string::npos &&
         nom.find("..") == std::string::npos;
}

}  // namespace fiches_aide

std::optional<std::string> LireFicheAide(const std::string& ANom) {
  if (!fiches_aide::NomAdmis(ANom)) return std::nullopt;
  QFile fichier(QString::fromStdString(":/fiches/" + ANom));
  if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > fiches_aide::kTailleMaxFiche) return std::nullopt;
  // Asks for one byte more than the limit, so that the next check notices content longer than the
  // announced size.
  const QByteArray octets = fichier.read(fiches_aide::kTailleMaxFiche + 1);
  if (octets.size() > fiches_aide::kTailleMaxFiche) return std::nullopt;
  std::string texte(octets.constData(), static_cast<size_t>(octets.size()));
  // A UTF-8 byte-order mark is dropped.
  if (texte.starts_with("\xEF\xBB\xBF")) texte.erase(0, 3);
  return texte;
}

std::string DecoderTitreFiche(std::string_view ATexte) {
  using namespace fiches_aide;
  // The leading line feed and the two exact spaces are part of the match: a title on the very
  // first line, or indented deeper as in a nested object, is not found.
  constexpr std::string_view kLigne = "\n  Titre = '";
  const size_t debut = ATexte.find(kLigne);
  if (debut == std::string_view::npos) return {};
  // For 'Cr'#233'er' the scan quotes "Cr", reads the code 233, emits it at the next quote, then
  // quotes "er" until the line ends: "Créer".
  enum class Etat { Cite, ApresCitation, Code } etat = Etat::Cite;
  std::string titre;
  uint32_t code = 0;
  bool chiffres = false;
  // Emits the code read; false when it is not a character.
  auto emettre = [&] {
    if (!chiffres || !AjouterCodeCaractere(titre, code)) return false;
    code = 0;
    chiffres = false;
    return true;
  };
  // Runs one step past the end, with a made-up '\r', so that a title on an unterminated last line
  // still finishes.
  for (size_t i = debut + kLigne.size(); i <= ATexte.size(); ++i) {
    const bool fin = i == ATexte.size();
    const char c = fin ? '\r' : ATexte[i];
    switch (etat) {
      case Etat::Cite:
        // A literal cut before its closing quote is malformed.
        if (fin || c == '\n') return {};
        if (c == '\'')
          etat = Etat::ApresCitation;
        else
          titre += c;
        break;
      case Etat::ApresCitation:
        if (c == '#') {
          etat = Etat::Code;
        } else if (c == '\r' || c == '\n') {
          return titre;
        } else {
          // A doubled quote, a "+" continuing the literal, anything else.
          return {};
        }
        break;
      case Etat::Code:
        if (c >= '0' && c <= '9') {
          code = code * 10 + static_cast<uint32_t>(c - '0');
          chiffres = true;
          // Checked after each digit, which also keeps the 32-bit code from overflowing on a long
          // run of digits.
          if (code > 0x10FFFF) return {};
        } else if (c == '#') {
          if (!emettre()) return {};
        } else if (c == '\'') {
          if (!emettre()) return {};
          etat = Etat::Cite;
        } else if (c == '\r' || c == '\n') {
          return emettre() ? titre : std::string();
        } else {
          return {};
        }
        break;
    }
  }
  return {};
}

int TMonsieurFiche::AfficherFiche(const std::string& ANom) {
  if (ANom.empty()) return 0;
  const Intf<IGestionSkin> gestion = TSingletonDictionnaireExtensions::TryGet<IGestionSkin>();
  // The sheet's box is a window of its own, freed with the editor.
  TNvTraductionEditeur editeur(nullptr, true, gestion ? gestion->GetSkinDataDefaut() : nullptr);
  try {
    // Only a read error is absorbed; other exceptions go on to the caller.
    editeur.ChargerDepuisRessourceDFM(ANom);
  } catch (const EReadError&) {
    // A missing or unreadable sheet shows nothing.
    return 0;
  }
  TNvCustomBoiteDeDialogue* boite = editeur.Boite();
  return boite ? boite->Afficher() : 0;
}

void TMonsieurFiche::TitreFiche(const std::string& ANom, std::string& ATitre) {
  ATitre.clear();
  if (const std::optional<std::string> texte = LireFicheAide(ANom)) ATitre = DecoderTitreFiche(*texte);
}

}  // namespace kc::ui
