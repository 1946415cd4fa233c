#pragma once
// TObjetMime: a tree of MIME parts that renders itself as the text of a mail,
// 7-bit only.
//
// A part has its header lines, and either a body (already encoded text) or
// child parts separated by its boundary. Rendering folds each header line
// after every "; " that follows a non-blank (the rest goes on a new line
// starting with a TAB), writes the words of a header that hold bytes above
// 127 as UTF-8 encoded words (Q encoding, "=?utf-8?Q?...?="), and ends every
// line with CR LF. A container with a single child may render as that child
// (the reduction repeats down the tree), so a mail without attachments is one
// part. A header line holding a control character other than TAB (a line
// break would add headers) is refused before anything is rendered.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kc {

class TStream;

class TObjetMime {
 public:
  // Headers "Content-Type: " + typeMedia and, when codage is not empty,
  // "Content-Transfer-Encoding: " + codage.
  TObjetMime(const std::string& typeMedia, const std::string& codage);
  virtual ~TObjetMime();
  TObjetMime(const TObjetMime&) = delete;
  TObjetMime& operator=(const TObjetMime&) = delete;

  void AjouterEntete(const std::string& entete) { FEntetes.push_back(entete); }
  // A new child, appended and returned (owned by this part).
  TObjetMime& AjouterSection(const std::string& typeMedia, const std::string& codage);
  TObjetMime& GetSection(size_t indice) { return *FSections.at(indice); }
  const TObjetMime& GetSection(size_t indice) const { return *FSections.at(indice); }
  size_t NombreSections() const { return FSections.size(); }
  const std::vector<std::string>& Entetes() const { return FEntetes; }

  const std::string& Contenu() const { return FContenu; }
  void SetContenu(std::string contenu) { FContenu = std::move(contenu); }
  const std::string& Separateur() const { return FSeparateur; }
  void SetSeparateur(std::string separateur) { FSeparateur = std::move(separateur); }
  void SetReduireSiUneSeuleSection(bool reduire) { FReduireSiUneSeuleSection = reduire; }

  // The text of the part: its headers, the extra ones, then its body or its
  // children. A container (the mail itself) starts with "MIME-Version: 1.0"
  // and puts the preamble line before its first boundary. Raises an
  // Exception when a header line holds a control character other than TAB.
  virtual std::string EnChaine(const std::vector<std::string>& entetesSupplementaires, bool conteneur) const;

  // Base64 of the whole stream from position 0, CR LF after every 76
  // characters (after the last line too when it is full).
  static std::string EncoderEnBase64(TStream& flux);
  // The same over bytes in memory.
  static std::string EncoderEnBase64(std::string_view octets);

  // One header line as written: folded, then each piece in 7-bit form with
  // its CR LF.
  static std::string LigneEnteteEncodee(const std::string& ligne);
  // The line with its words above ASCII written as encoded words.
  static std::string EncoderMotsEntete(std::string_view ligne);

 protected:
  std::vector<std::string> FEntetes;
  std::string FContenu;
  std::vector<std::unique_ptr<TObjetMime>> FSections;
  std::string FSeparateur;
  bool FReduireSiUneSeuleSection = false;
};

}  // namespace kc
