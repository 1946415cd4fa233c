#pragma once
// The text form of one stored component, as the help sheets hold it:
//
//   object Nom: TClasse
//     Propriete = valeur
//     Groupe.Propriete = valeur
//   end
//
// A value is a string (quoted parts, '' for a quote inside, "#232"
// character codes between them, parts joined by "+" across lines), a whole
// number, an identifier (True, NvAide...) or a set of identifiers
// ("[NvBCancel, NvBOK]"). Nested objects are not part of it.
// LireFormeTexte raises EReadError, naming the line, on a cut or malformed
// text and beyond its bounds (1 MiB of text, 256 properties, 64 set items,
// 64-character names); it never reads past the text.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kc::ui {

struct TIdentifiantFormeTexte {
  std::string Nom;
  bool operator==(const TIdentifiantFormeTexte&) const = default;
};
using TEnsembleFormeTexte = std::vector<std::string>;
using TValeurFormeTexte = std::variant<std::string, int32_t, TIdentifiantFormeTexte, TEnsembleFormeTexte>;

struct TProprieteFormeTexte {
  std::string Nom;  // dotted for a property of a sub-object ("Aide.Possible")
  TValeurFormeTexte Valeur;
  int Ligne = 0;
};

struct TObjetFormeTexte {
  std::string Nom;
  std::string Classe;
  std::vector<TProprieteFormeTexte> Proprietes;
};

inline constexpr size_t TailleMaxFormeTexte = 1 << 20;
inline constexpr size_t ProprietesMaxFormeTexte = 256;
inline constexpr size_t ElementsMaxFormeTexte = 64;
// A name's length; a dotted property name is two of them and its dot.
inline constexpr size_t LongueurMaxNomFormeTexte = 64;

TObjetFormeTexte LireFormeTexte(std::string_view ATexte);

// The UTF-8 form of a character code appended; false (nothing appended) for
// a code that is not a character (0, a surrogate, past U+10FFFF).
bool AjouterCodeCaractere(std::string& ATexte, uint32_t ACode);

}  // namespace kc::ui
