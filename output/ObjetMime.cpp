/*
 * Turns a tree of MIME parts into the text of a mail and encodes attachment bytes as base64.
 * Rendering walks the tree from the root: a part checks its headers, writes them folded and in
 * 7-bit form, then writes either its trimmed body or its children between boundary lines, each
 * child going through the same method. Bodies are written as they stand, so the caller must encode
 * them first, for instance with the base64 functions here, and must set the boundary of a part
 * with children before rendering.
 */
#include "output/ObjetMime.h"

#include <algorithm>
#include <cstring>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/Stream.h"
#include "core/text/Format.h"
#include "platform/ClientHttp.h"

namespace kc {

namespace {
namespace objet_mime {

constexpr std::string_view kCrLf = "\r\n";
constexpr size_t kLongueurLigneBase64 = 76;
// A multiple of 3, so a full line of base64 never needs padding.
constexpr size_t kOctetsParLigneBase64 = kLongueurLigneBase64 / 4 * 3;  // 57

bool EstBlanc(char c) { return c == ' ' || c == '\t'; }

// A header line cut after every "; " whose semicolon follows a non-blank;
// each continuation starts with a TAB instead of the blank.
std::vector<std::string> Plier(const std::string& ligne) {
  std::vector<std::string> lignes;
  std::string courante;
  for (size_t i = 0; i < ligne.size(); ++i) {
    // Only one blank is replaced: "a; b" gives "a;" and TAB "b", while "a ; b" and a final ";"
    // stay whole.
    if (ligne[i] == ';' && i > 0 && !EstBlanc(ligne[i - 1]) && i + 1 < ligne.size() && EstBlanc(ligne[i + 1])) {
      courante += ';';
      lignes.push_back(std::move(courante));
      courante = "\t";
      ++i;  // the blank after the semicolon is dropped
      continue;
    }
    courante += ligne[i];
  }
  lignes.push_back(std::move(courante));
  return lignes;
}

// "=", "?", "_", quotes and blanks are left out, so they are escaped and cannot be taken for the
// syntax of an encoded word.
bool OctetSur(unsigned char c) {
  return c == '!' || c == '*' || c == '+' || c == '-' || c == '/' || (c >= '0' && c <= '9') ||
         (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Each byte outside the set becomes three characters: "é" (C3 A9 in UTF-8) gives "=C3=A9", a blank
// "=20". The unsigned type keeps both table indexes within 0 to 15.
std::string FormeEncodee(std::string_view jeton) {
  static constexpr char kHexa[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : jeton) {
    if (OctetSur(c)) {
      r += static_cast<char>(c);
    } else {
      r += '=';
      r += kHexa[c >> 4];
      r += kHexa[c & 15];
    }
  }
  return r;
}

// Refuses a header line that holds a control character (TAB aside).
void VerifierEntete(const std::string& ligne) {
  for (unsigned char c : ligne) {
    if ((c < 32 && c != '\t') || c == 127) {
      // The name stops at the colon or at a line break, whichever comes first; with neither, the
      // whole line is quoted.
      const std::string nom = ligne.substr(0, std::min(ligne.find(':'), ligne.find_first_of("\r\n")));
      throw Exception(Format(rs::ObjetMime_RS_EnteteAvecCaractereDeControle(), {nom}));
    }
  }
}

}  // namespace objet_mime
}  // namespace


TObjetMime::TObjetMime(const std::string& typeMedia, const std::string& codage) {
  FEntetes.push_back("Content-Type: " + typeMedia);
  if (!codage.empty()) FEntetes.push_back("Content-Transfer-Encoding: " + codage);
}

TObjetMime::~TObjetMime() = default;

TObjetMime& TObjetMime::AjouterSection(const std::string& typeMedia, const std::string& codage) {
  // Children are held by pointer, so references returned earlier stay valid when the vector grows.
  FSections.push_back(std::make_unique<TObjetMime>(typeMedia, codage));
  return *FSections.back();
}

std::string TObjetMime::EncoderMotsEntete(std::string_view ligne) {
  // Alternating runs of blanks and of other characters.
  std::vector<std::string_view> jetons;
  for (size_t i = 0; i < ligne.size();) {
    const bool blanc = objet_mime::EstBlanc(ligne[i]);
    size_t j = i;
    while (j < ligne.size() && objet_mime::EstBlanc(ligne[j]) == blanc) ++j;
    jetons.push_back(ligne.substr(i, j - i));
    i = j;
  }
  std::vector<bool> encode(jetons.size());
  bool guillemetEncode = false;
  for (size_t i = 0; i < jetons.size(); ++i) {
    encode[i] = std::any_of(jetons[i].begin(), jetons[i].end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    if (encode[i] && jetons[i].find('"') != std::string_view::npos) guillemetEncode = true;
  }
  // A quoted display name stays balanced: both quotes go into encoded words.
  if (guillemetEncode)
    for (size_t i = 0; i < jetons.size(); ++i)
      if (jetons[i].find('"') != std::string_view::npos) encode[i] = true;
  // Two encoded words close together become one.
  std::vector<size_t> encodes;
  for (size_t i = 0; i < jetons.size(); ++i)
    if (encode[i]) encodes.push_back(i);
  // Two encoded words cost 12 more characters than one: "?=" to close and "=?utf-8?Q?" to open
  // again. They are joined when encoding what lies between costs less. In "é a é" the two blanks
  // add 2 characters each and "a" none, so 4 < 12 and one word covers everything.
  for (size_t k = 1; k < encodes.size(); ++k) {
    size_t surcout = 0;
    for (size_t i = encodes[k - 1] + 1; i < encodes[k]; ++i) surcout += objet_mime::FormeEncodee(jetons[i]).size() - jetons[i].size();
    if (surcout < 12)
      for (size_t i = encodes[k - 1] + 1; i < encodes[k]; ++i) encode[i] = true;
  }
  std::string r;
  for (size_t i = 0; i < jetons.size(); ++i) {
    if (!encode[i]) {
      r += jetons[i];
      continue;
    }
    r += "=?utf-8?Q?";
    for (; i < jetons.size() && encode[i]; ++i) r += objet_mime::FormeEncodee(jetons[i]);
    r += "?=";
    // The inner loop stops on the first token left plain; stepping back lets the outer increment
    // land on it.
    --i;
  }
  return r;
}

std::string TObjetMime::LigneEnteteEncodee(const std::string& ligne) {
  objet_mime::VerifierEntete(ligne);
  std::string r;
  // Folding comes before encoding because an encoded ";" would no longer be found. The leading TAB
  // of a continuation is a token of its own and stays outside the encoded words.
  for (const std::string& morceau : objet_mime::Plier(ligne)) {
    r += EncoderMotsEntete(morceau);
    r += objet_mime::kCrLf;
  }
  return r;
}

std::string TObjetMime::EnChaine(const std::vector<std::string>& entetesSupplementaires, bool conteneur) const {
  // The reduced part's own headers, body and boundary are dropped. The child receives the extra
  // headers and the container flag, so "MIME-Version" is still written once.
  if (FSections.size() == 1 && FReduireSiUneSeuleSection)
    return FSections.front()->EnChaine(entetesSupplementaires, conteneur);
  // Every header is checked before any is written.
  for (const std::string& e : FEntetes) objet_mime::VerifierEntete(e);
  for (const std::string& e : entetesSupplementaires) objet_mime::VerifierEntete(e);
  std::string r;
  if (conteneur) r += LigneEnteteEncodee("MIME-Version: 1.0");
  for (const std::string& e : FEntetes) r += LigneEnteteEncodee(e);
  for (const std::string& e : entetesSupplementaires) r += LigneEnteteEncodee(e);
  // A part with children ignores its own body.
  if (!FSections.empty()) {
    if (conteneur) {
      r += objet_mime::kCrLf;
      r += "This is a multi-part message in MIME format.";
      r += objet_mime::kCrLf;
    }
    for (const std::unique_ptr<TObjetMime>& section : FSections) {
      // After the headers this line break makes the empty line that ends them; between children it
      // belongs to the boundary that follows.
      r += objet_mime::kCrLf;
      r += "--" + FSeparateur;
      r += objet_mime::kCrLf;
      r += section->EnChaine({}, false);
    }
    r += objet_mime::kCrLf;
    r += "--" + FSeparateur + "--";
    r += objet_mime::kCrLf;
  } else {
    // Bytes up to 32 are trimmed at both ends, so base64 text ending in CR LF gets no second line
    // end. An empty or blank body leaves `debut` at or past `fin`, and nothing is appended.
    const auto debut = std::find_if(FContenu.begin(), FContenu.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
    const auto fin = std::find_if(FContenu.rbegin(), FContenu.rend(), [](char c) { return static_cast<unsigned char>(c) > 32; }).base();
    r += objet_mime::kCrLf;
    if (debut < fin) r.append(debut, fin);
    r += objet_mime::kCrLf;
  }
  return r;
}

std::string TObjetMime::EncoderEnBase64(std::string_view octets) {
  const size_t caracteres = (octets.size() + 2) / 3 * 4;
  // The size must match exactly what the loop writes, since `sortie` is not checked. For 58 bytes:
  // 80 characters, one full line, so 82 in all: 76, CR LF, then 4.
  std::string r(caracteres + caracteres / objet_mime::kLongueurLigneBase64 * objet_mime::kCrLf.size(), '\0');
  char* sortie = r.data();
  // Whole lines by blocks, so that the encoder runs over long stretches.
  constexpr size_t kLignesParBloc = 1024;
  for (size_t position = 0; position < octets.size();) {
    // Blocks hold 1024 × 57 = 58368 bytes, so only the last one can end in padding or a short
    // line.
    const size_t taille = std::min(octets.size() - position, kLignesParBloc * objet_mime::kOctetsParLigneBase64);
    const std::string code = platform::EncoderBase64(octets.substr(position, taille));
    for (size_t i = 0; i < code.size(); i += objet_mime::kLongueurLigneBase64) {
      const size_t n = std::min(objet_mime::kLongueurLigneBase64, code.size() - i);
      std::memcpy(sortie, code.data() + i, n);
      sortie += n;
      if (n == objet_mime::kLongueurLigneBase64) {
        *sortie++ = '\r';
        *sortie++ = '\n';
      }
    }
    position += taille;
  }
  return r;
}

std::string TObjetMime::EncoderEnBase64(TStream& flux) {
  flux.SetPosition(0);
  const int64_t taille = flux.GetSize();
  if (TMemoryStream* memoire = flux.EnMemoire()) return EncoderEnBase64(memoire->Octets());
  // A negative size counts as an empty stream.
  std::string octets(static_cast<size_t>(std::max<int64_t>(taille, 0)), '\0');
  flux.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  return EncoderEnBase64(octets);
}

}  // namespace kc
