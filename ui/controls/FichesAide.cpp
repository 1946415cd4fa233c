#include "ui/controls/FichesAide.h"

#include <QFile>

#include <cstdint>

namespace kc::ui {

namespace fiches_aide {

constexpr qint64 kTailleMaxFiche = 1 << 20;

bool NomAdmis(const std::string& nom) {
  return !nom.empty() && nom.find('/') == std::string::npos && nom.find('\\') == std::string::npos &&
         nom.find("..") == std::string::npos;
}

void AjouterCode(std::string& texte, uint32_t code) {
  // UTF-8 of a code point (checked by the caller).
  if (code < 0x80) {
    texte += static_cast<char>(code);
  } else if (code < 0x800) {
    texte += static_cast<char>(0xC0 | (code >> 6));
    texte += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    texte += static_cast<char>(0xE0 | (code >> 12));
    texte += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    texte += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    texte += static_cast<char>(0xF0 | (code >> 18));
    texte += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    texte += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    texte += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool CodeAdmis(uint32_t code) { return code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

}  // namespace fiches_aide

std::optional<std::string> LireFicheAide(const std::string& ANom) {
  if (!fiches_aide::NomAdmis(ANom)) return std::nullopt;
  QFile fichier(QString::fromStdString(":/fiches/" + ANom));
  if (!fichier.open(QIODevice::ReadOnly) || fichier.size() > fiches_aide::kTailleMaxFiche) return std::nullopt;
  const QByteArray octets = fichier.read(fiches_aide::kTailleMaxFiche + 1);
  if (octets.size() > fiches_aide::kTailleMaxFiche) return std::nullopt;
  std::string texte(octets.constData(), static_cast<size_t>(octets.size()));
  // A UTF-8 byte-order mark is dropped.
  if (texte.starts_with("\xEF\xBB\xBF")) texte.erase(0, 3);
  return texte;
}

std::string DecoderTitreFiche(std::string_view ATexte) {
  using namespace fiches_aide;
  constexpr std::string_view kLigne = "\n  Titre = '";
  const size_t debut = ATexte.find(kLigne);
  if (debut == std::string_view::npos) return {};
  enum class Etat { Cite, ApresCitation, Code } etat = Etat::Cite;
  std::string titre;
  uint32_t code = 0;
  bool chiffres = false;
  // Emits the code read; false when it is not a character.
  auto emettre = [&] {
    if (!chiffres || !CodeAdmis(code)) return false;
    AjouterCode(titre, code);
    code = 0;
    chiffres = false;
    return true;
  };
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
  if (ANom.empty() || !LireFicheAide(ANom)) return 0;
  // The sheet viewer does not exist yet: nothing is shown.
  return 0;
}

void TMonsieurFiche::TitreFiche(const std::string& ANom, std::string& ATitre) {
  ATitre.clear();
  if (const std::optional<std::string> texte = LireFicheAide(ANom)) ATitre = DecoderTitreFiche(*texte);
}

}  // namespace kc::ui
