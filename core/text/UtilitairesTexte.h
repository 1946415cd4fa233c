#pragma once
// Escaping for XML and HTML output, decoding of entities, line breaks and
// line wrapping. Texts are UTF-8; a character is one UTF-16 code unit.

#include <string>
#include <string_view>
#include <vector>

namespace kc {

class TEntitesSgml;
class TEncodage;

enum class TTextLineBreakStyle { tlbsLF, tlbsCRLF };
inline constexpr std::string_view sLineBreak = "\r\n";  // the line break of the stored texts

// & < > become &amp; &lt; &gt;, and with avecGuillemets " becomes &quot;.
std::string EchapperCaracteresXml(std::string_view texte, bool avecGuillemets = false);
// Named entities and numeric references become characters; with
// garderAscii, references to codes below 128 stay references (named when the
// table has a name). Raises EConvertError as TEntitesSgml does.
std::string DecoderEntitesHtml(std::string_view texte, const TEntitesSgml& entites, bool garderAscii);
// Each character that the encoding cannot represent becomes its entity.
std::string EncoderEntitesNonRepresentables(std::string_view texte, const TEncodage& encodage,
                                            const TEntitesSgml& entites);
// Each CR LF becomes "<br>" CR LF.
std::string FinsDeLigneEnHtml(std::string_view texte);
// Every line break (CR LF, CR or LF) becomes the style's line break.
std::string AjusterFinsDeLigne(std::string_view texte, TTextLineBreakStyle style = TTextLineBreakStyle::tlbsCRLF);
// The lines of a text as a string list splits it: CR LF, LF or CR ends a
// line; a break at the very end adds no empty line; an empty text has none.
std::vector<std::string> LignesDeTexte(std::string_view texte);
// Wraps the text at `largeur` characters: after the last blank at or before
// the width-th character, else after the width-th character; existing line
// breaks are kept. A width below 1 leaves the text unchanged.
std::string CouperLignes(std::string_view texte, int largeur, std::string_view finDeLigne = sLineBreak);

}  // namespace kc
