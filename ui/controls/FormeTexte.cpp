/*
 * Reads a component written as text by recursive descent: Lire walks the header, the properties
 * and the closing word, and hands each right-hand side to Valeur, which picks the reader from its
 * first character. The reading methods share one position and one line counter, and leave the
 * position just past what they accepted. There is no backtracking: the first mismatch throws
 * through Echec, so the caller gets a complete object or an exception.
 */
#include "ui/controls/FormeTexte.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "platform/Utf16.h"

namespace kc::ui {

namespace forme_texte {

constexpr size_t kProprietesMax = ProprietesMaxFormeTexte;
constexpr size_t kElementsMax = ElementsMaxFormeTexte;
constexpr size_t kNomMax = LongueurMaxNomFormeTexte;

bool Lettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool Chiffre(char c) { return c >= '0' && c <= '9'; }

class TLecteur {
 public:
  explicit TLecteur(std::string_view texte) : FTexte(texte) {}

  TObjetFormeTexte Lire() {
    if (FTexte.size() > TailleMaxFormeTexte) Echec(rs::FormeTexte_RS_TexteTropLong());
    // A UTF-8 byte-order mark is allowed in front.
    if (FTexte.starts_with("\xEF\xBB\xBF")) FPos = 3;
    TObjetFormeTexte objet;
    Blancs();
    if (Mot() != "object") Attendu("object");
    Blancs();
    objet.Nom = Mot();
    if (objet.Nom.empty()) Attendu("nom");
    Blancs(false);
    Caractere(':');
    Blancs(false);
    objet.Classe = Mot();
    if (objet.Classe.empty()) Attendu("classe");
    for (;;) {
      // Closes the line of the class on the first pass and that of the preceding value afterwards,
      // so two properties cannot share a line; Blancs then skips empty lines and indentation.
      FinDeLigne();
      Blancs();
      // Kept before the value is read, as a value can run over several lines and move FLigne on.
      const int ligne = FLigne;
      std::string nom = NomPropriete();
      if (nom == "end") break;
      if (nom == "object") Attendu("propriété");
      // Comes after the test for end, so 256 properties followed by end pass and a 257th fails.
      if (objet.Proprietes.size() >= kProprietesMax) Echec(rs::FormeTexte_RS_TropDElements());
      Blancs(false);
      Caractere('=');
      // A long value may start on the next line.
      Blancs();
      objet.Proprietes.push_back({std::move(nom), Valeur(), ligne});
    }
    Blancs();
    if (!Fin()) Attendu("fin du texte");
    return objet;
  }

 private:
  [[noreturn]] void Echec(const std::string& raison) const {
    throw EReadError(Format(rs::FormeTexte_RS_FicheIncorrecte(), {FLigne, raison}));
  }
  [[noreturn]] void Attendu(const char* quoi) const { Echec(Format(rs::FormeTexte_RS_Attendu(), {quoi})); }

  bool Fin() const { return FPos >= FTexte.size(); }
  // The '\0' given at the end matches no letter, digit or expected sign, so callers can test the
  // current character without asking Fin first.
  char Courant() const { return Fin() ? '\0' : FTexte[FPos]; }

  // Blanks, line breaks too unless told.
  void Blancs(bool sautsDeLigne = true) {
    while (!Fin()) {
      const char c = FTexte[FPos];
      if (c == ' ' || c == '\t' || (sautsDeLigne && c == '\r')) {
        ++FPos;
      } else if (sautsDeLigne && c == '\n') {
        ++FPos;
        ++FLigne;
      } else {
        break;
      }
    }
  }
  // The end of a line: blanks then a line break (or the end of the text).
  void FinDeLigne() {
    Blancs(false);
    // Takes CR LF as one break and also a lone CR at the very end of the text; a CR followed by
    // anything but LF fails.
    if (Courant() == '\r') ++FPos;
    if (Fin()) return;
    if (Courant() != '\n') Attendu("fin de ligne");
    ++FPos;
    ++FLigne;
  }
  void Caractere(char c) {
    if (Courant() != c) {
      const char attendu[] = {'"', c, '"', '\0'};
      Attendu(attendu);
    }
    ++FPos;
  }
  // A name: a letter then letters and digits; empty when none starts here.
  std::string Mot() {
    if (!Lettre(Courant())) return {};
    const size_t debut = FPos;
    while (!Fin() && (Lettre(FTexte[FPos]) || Chiffre(FTexte[FPos]))) {
      // Tested before the step forward: a 64-character name passes and the 65th character fails.
      if (FPos - debut >= kNomMax) Echec(rs::FormeTexte_RS_TexteTropLong());
      ++FPos;
    }
    return std::string(FTexte.substr(debut, FPos - debut));
  }
  std::string NomPropriete() {
    std::string nom = Mot();
    if (nom.empty()) Attendu("propriété");
    while (Courant() == '.') {
      ++FPos;
      const std::string suite = Mot();
      if (suite.empty()) Attendu("propriété");
      // The bound is on the whole dotted name, 2 * 64 + 1 = 129 characters; more than two parts
      // are accepted within it.
      if (nom.size() + 1 + suite.size() > 2 * kNomMax + 1) Echec(rs::FormeTexte_RS_TexteTropLong());
      nom += '.';
      nom += suite;
    }
    return nom;
  }

  TValeurFormeTexte Valeur() {
    const char c = Courant();
    if (c == '\'' || c == '#') return Chaine();
    if (c == '-' || Chiffre(c)) return Entier();
    if (c == '[') return Ensemble();
    if (Lettre(c)) return TIdentifiantFormeTexte{Mot()};
    Attendu("valeur");
  }

  std::string Chaine() {
    std::string valeur;
    for (;;) {
      // One part: quoted text or character codes, in any sequence.
      if (Courant() != '\'' && Courant() != '#') Attendu("chaîne");
      while (Courant() == '\'' || Courant() == '#') {
        if (Courant() == '\'') {
          ++FPos;
          for (;;) {
            if (Fin() || Courant() == '\r' || Courant() == '\n') Echec(rs::FormeTexte_RS_ChaineNonTerminee());
            // A quote closes the part unless another follows at once: in 'l''eau' the pair adds
            // one quote and reading goes on.
            const char d = FTexte[FPos++];
            if (d != '\'') {
              valeur += d;
            } else if (Courant() == '\'') {
              valeur += '\'';
              ++FPos;
            } else {
              break;
            }
          }
        } else {
          ++FPos;
          uint32_t code = 0;
          if (!Chiffre(Courant())) Echec(rs::FormeTexte_RS_CodeCaractereIncorrect());
          while (Chiffre(Courant())) {
            code = code * 10 + static_cast<uint32_t>(FTexte[FPos++] - '0');
            // Checked after each digit, so code is at most 1114111 before the next multiplication
            // and cannot overflow 32 bits.
            if (code > 0x10FFFF) Echec(rs::FormeTexte_RS_CodeCaractereIncorrect());
          }
          if (!AjouterCodeCaractere(valeur, code)) Echec(rs::FormeTexte_RS_CodeCaractereIncorrect());
        }
      }
      // A "+" joins the next part, possibly on the next line.
      Blancs(false);
      // Blancs(false) has stopped before any line break, which is left for FinDeLigne to check.
      if (Courant() != '+') return valeur;
      ++FPos;
      Blancs();
    }
  }

  int32_t Entier() {
    const bool negatif = Courant() == '-';
    if (negatif) ++FPos;
    if (!Chiffre(Courant())) Echec(rs::FormeTexte_RS_EntierIncorrect());
    int64_t valeur = 0;
    while (Chiffre(Courant())) {
      valeur = valeur * 10 + (FTexte[FPos++] - '0');
      // One more than INT32_MAX is let through here so that -2147483648 can be read; without the
      // minus sign, 2147483648 is refused below.
      if (valeur > int64_t{INT32_MAX} + 1) Echec(rs::FormeTexte_RS_EntierIncorrect());
    }
    if (negatif) valeur = -valeur;
    if (valeur > INT32_MAX || Lettre(Courant())) Echec(rs::FormeTexte_RS_EntierIncorrect());
    return static_cast<int32_t>(valeur);
  }

  TEnsembleFormeTexte Ensemble() {
    ++FPos;
    TEnsembleFormeTexte elements;
    Blancs();
    if (Courant() == ']') {
      ++FPos;
      return elements;
    }
    for (;;) {
      Blancs();
      std::string element = Mot();
      // A comma promises another name, so [A,] fails while [] was accepted above.
      if (element.empty()) Attendu("identifiant");
      if (elements.size() >= kElementsMax) Echec(rs::FormeTexte_RS_TropDElements());
      elements.push_back(std::move(element));
      Blancs();
      if (Courant() == ']') {
        ++FPos;
        return elements;
      }
      Caractere(',');
    }
  }

  std::string_view FTexte;
  size_t FPos = 0;
  int FLigne = 1;
};

}  // namespace forme_texte

bool AjouterCodeCaractere(std::string& ATexte, uint32_t ACode) {
  if (ACode == 0 || ACode > 0x10FFFF || (ACode >= 0xD800 && ACode <= 0xDFFF)) return false;
  // Through UTF-16: one unit, or a surrogate pair past U+FFFF.
  std::u16string unites;
  if (ACode < 0x10000) {
    unites.push_back(static_cast<char16_t>(ACode));
  } else {
    // For U+1F600, 0x1F600 - 0x10000 = 0xF600: its upper bits give 0x3D, hence 0xD83D, and its low
    // ten bits 0x200, hence 0xDE00.
    unites.push_back(static_cast<char16_t>(0xD800 + ((ACode - 0x10000) >> 10)));
    unites.push_back(static_cast<char16_t>(0xDC00 + ((ACode - 0x10000) & 0x3FF)));
  }
  ATexte += platform::Utf16VersUtf8(unites);
  return true;
}

TObjetFormeTexte LireFormeTexte(std::string_view ATexte) { return forme_texte::TLecteur(ATexte).Lire(); }

}  // namespace kc::ui
