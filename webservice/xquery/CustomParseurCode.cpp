/*
 * Text is decoded once into UTF-16 lines, then cut into tokens on demand. SetFichier fills the
 * buffer, and each load or edit ends in Changed, which drops the parser's cached line and
 * refreshes its line count. Avancer works on that cached line and records token, kind and position
 * in the context, while the text skipped before the token goes to the parser's own pre-token. A
 * file must be set before reading starts, and a parser built without a context throws from nearly
 * every accessor. Because a position is just a small copyable object, callers can save it, read
 * ahead and come back.
 */
#include "webservice/xquery/CustomParseurCode.h"

#include <string_view>
#include <utility>

#include "core/stream/Stream.h"
#include "core/text/Chaines.h"
#include "core/text/UtilitairesTexte.h"
#include "platform/MagasinReglages.h"
#include "platform/Utf16.h"

namespace kc {

namespace lxq {

// The accented letters that the lexer takes as letters.
constexpr std::u16string_view kLettresAccentuees = u"àâäæçèéêëìîïòôöùûüœ";
// The characters of a "#" character code.
constexpr std::u16string_view kCaracteresCode = u"0123456789#$ABCDEFGHabcdefgh";
constexpr std::u16string_view kChiffresHexa = u"ABCDEFGHabcdefgh";

bool Dans(char16_t c, std::u16string_view ensemble) { return ensemble.find(c) != std::u16string_view::npos; }

bool EstLettreOuChiffre(char16_t c) { return TCustomParseurCode::ClasseCaractere(c) == 1 || (c >= u'0' && c <= u'9'); }

// What Avancer is inside of while it gathers one token. The mode outlives a line end, so strings,
// brace comments and directives can span several lines.
enum class TModeLecture { Normal, Chaine, Commentaire, Directive };

}  // namespace lxq


// Reads the setting again at each call, so a changed value applies to the next load. A missing
// value, another type, zero or a negative number all give the default.
int64_t TailleMaxFichierXQuery() {
  platform::TValeurReglage v;
  if (platform::TMagasinReglages::LireValeur(platform::TRacineReglages::Machine, "SOFTWARE\\Norvel\\ServiceWeb",
                                             "TailleMaxFichierXQuery", v) == platform::kReglageOk &&
      v.Genre == platform::TValeurReglage::TGenre::Entier && v.Entier > 0)
    return v.Entier;
  return kTailleMaxFichierXQueryDefaut;
}

// ---- TContexteCustomParseur ----

void TContexteCustomParseur::Copier(TContexteCustomParseur& aDestination) const {
  // ContexteCourant, SauverContexte and RestaurerContexte all rely on this copy. A field added to
  // the class but not here would be lost when the parser backtracks.
  aDestination.FNomFichier = FNomFichier;
  aDestination.FToken = FToken;
  aDestination.FChaineCherchee = FChaineCherchee;
  aDestination.FGenreToken = FGenreToken;
  aDestination.FLigne = FLigne;
  aDestination.FColonne = FColonne;
}

// ---- TSmartBuffer ----

TSmartBuffer::TSmartBuffer(TCustomParseurCode* aParseur) : FParseur(aParseur) {}

const std::u16string& TSmartBuffer::Ligne(int32_t n) const {
  if (n < 0 || n >= Count()) throw ERangeError("Index de liste hors limites (" + std::to_string(n) + ")");
  return FLignes[static_cast<size_t>(n)];
}

void TSmartBuffer::Clear() {
  FLignes.clear();
  Changed();
}

void TSmartBuffer::Ajouter(std::string_view ligne) {
  FLignes.push_back(platform::Utf8VersUtf16(ligne));
  Changed();
}

namespace {

// A text of taille bytes refused against the limit.
[[noreturn]] void RefuserTaille(int64_t taille, int64_t limite) {
  throw EFichierXQueryTropGrand("Le fichier de requête est trop volumineux : " + std::to_string(taille) +
                                " octets, pour une taille maximale de " + std::to_string(limite) + " octets.");
}

}  // namespace

// The initial -1 means "use the machine setting". Zero is a real limit: it admits only an empty
// text.
int64_t TSmartBuffer::TailleMax() const { return FTailleMax >= 0 ? FTailleMax : TailleMaxFichierXQuery(); }

void TSmartBuffer::LoadFromFile(const std::string& FileName) {
  TFileStream flux(FileName, TFileStream::fmOpenRead);
  LoadFromStream(flux);
}

void TSmartBuffer::LoadFromStream(TStream& Stream, const TEncodage*) {
  const int64_t position = Stream.GetPosition();
  const int64_t reste = Stream.GetSize() - position;
  const int64_t limite = TailleMax();
  // Checked before the allocation below, so an oversized stream is refused without reserving
  // memory for it.
  if (reste > limite) RefuserTaille(reste, limite);
  std::string octets(static_cast<size_t>(reste > 0 ? reste : 0), '\0');
  int64_t lus = 0;
  // One Read may deliver fewer bytes than asked for, so reading goes on until the buffer is full
  // or a call returns zero or less. The resize afterwards drops the part that was not filled.
  while (lus < static_cast<int64_t>(octets.size())) {
    const int64_t n = Stream.Read(octets.data() + lus, static_cast<int64_t>(octets.size()) - lus);
    if (n <= 0) break;
    lus += n;
  }
  octets.resize(static_cast<size_t>(lus));
  ChargerOctets(octets);
}

void TSmartBuffer::ChargerOctets(std::string_view octets) {
  // Repeats the check of LoadFromStream because this method can also be called directly with
  // bytes.
  if (const int64_t limite = TailleMax(); static_cast<int64_t>(octets.size()) > limite)
    RefuserTaille(static_cast<int64_t>(octets.size()), limite);
  const TEncodage* encodage = nullptr;
  const int marque = DetecterEncodage(octets, encodage, TEncodage::Default());
  FEncodageOrigine = encodage;
  // marque is the number of leading bytes taken by the byte-order mark; they are not part of the
  // first line.
  const std::string_view corps = octets.substr(static_cast<size_t>(marque));
  std::string texte = encodage->DepuisOctets(corps);
  // A UTF-16 text cut inside its last character: that byte is replaced too.
  if ((encodage->PageDeCode() == 1200 || encodage->PageDeCode() == 1201) && corps.size() % 2 != 0)
    texte += "\xEF\xBF\xBD";
  // A load replaces the old lines. They are filled directly rather than through Ajouter, so
  // Changed runs once for the whole text.
  FLignes.clear();
  for (const std::string& ligne : LignesDeTexte(texte)) FLignes.push_back(platform::Utf8VersUtf16(ligne));
  Changed();
}

// The line cache is keyed by number alone, so an edit could leave old text under a number that
// still matches. Setting -1, which is no valid line, makes the next Avancer fetch the line again.
// A buffer without a parser just records the change.
void TSmartBuffer::Changed() {
  FModifie = true;
  if (FParseur) {
    FParseur->FLastLigne = -1;
    FParseur->FBufferCount = Count();
  }
}

// ---- TCustomParseurCode ----

TCustomParseurCode::TCustomParseurCode(bool AllouerContexte) {
  if (AllouerContexte) FContexte = std::make_unique<TContexteCustomParseur>();
}

TCustomParseurCode::~TCustomParseurCode() = default;

namespace {

// Single access point to the context: a parser built with AllouerContexte false gets an exception
// here instead of a null dereference, until a derived class supplies FContexte.
TContexteCustomParseur& Contexte(const std::unique_ptr<TContexteCustomParseur>& contexte) {
  if (!contexte) throw Exception("Le parseur n'a pas de contexte de lecture");
  return *contexte;
}

}  // namespace

// Setting the name also loads the file and moves the position back to its start.
void TCustomParseurCode::SetNomFichier(const std::string& aNom) { SetFichier(aNom, nullptr); }
std::string TCustomParseurCode::GetNomFichier() { return Contexte(FContexte).FNomFichier; }
int32_t TCustomParseurCode::GetLigneCourante() { return Contexte(FContexte).FLigne; }
int32_t TCustomParseurCode::GetColonneCourante() { return Contexte(FContexte).FColonne; }
TSmartBuffer* TCustomParseurCode::GetBuffer() { return FBuffer.get(); }
void TCustomParseurCode::SetToken(const std::string& aToken) {
  Contexte(FContexte).FToken = platform::Utf8VersUtf16(aToken);
}
std::string TCustomParseurCode::GetToken() { return platform::Utf16VersUtf8(Contexte(FContexte).FToken); }
void TCustomParseurCode::SetPreToken(const std::string& aPreToken) { FPreToken = platform::Utf8VersUtf16(aPreToken); }
std::string TCustomParseurCode::GetPreToken() { return platform::Utf16VersUtf8(FPreToken); }
void TCustomParseurCode::SetGenreToken(TypeGenreToken aGenre) { Contexte(FContexte).FGenreToken = aGenre; }
TypeGenreToken TCustomParseurCode::GetGenreToken() { return Contexte(FContexte).FGenreToken; }
// The reference is to the live token, which the next Avancer overwrites; copy it to keep it.
const std::u16string& TCustomParseurCode::GetTokenUtf16() const { return Contexte(FContexte).FToken; }
void TCustomParseurCode::SetTokenUtf16(std::u16string aToken) { Contexte(FContexte).FToken = std::move(aToken); }

void TCustomParseurCode::SetFichier(const std::string& aNomFichier, TStream* aStream) {
  TContexteCustomParseur& c = Contexte(FContexte);
  c.FNomFichier = aNomFichier;
  if (FBuffer)
    FBuffer->Clear();
  else
    FBuffer = std::make_unique<TSmartBuffer>(this);
  if (aStream)
    FBuffer->LoadFromStream(*aStream);
  else
    FBuffer->LoadFromFile(aNomFichier);
  // Only the position is set: the first token is read by a later Avancer or AllerAuDebut.
  c.FLigne = 0;
  c.FColonne = 1;
}

bool TCustomParseurCode::AllerAuDebut() {
  if (!FBuffer) return false;
  TContexteCustomParseur& c = Contexte(FContexte);
  c.FLigne = 0;
  c.FColonne = 1;
  // The result is not passed on, so an empty text still answers true, with the kind left at FIN.
  Avancer();
  return true;
}

std::unique_ptr<TContexteCustomParseur> TCustomParseurCode::ContexteCourant() {
  auto r = std::make_unique<TContexteCustomParseur>();
  Contexte(FContexte).Copier(*r);
  return r;
}

void TCustomParseurCode::SauverContexte(TContexteCustomParseur& aContexte) { Contexte(FContexte).Copier(aContexte); }

void TCustomParseurCode::RestaurerContexte(const TContexteCustomParseur& aContexte) {
  // The load must come before the copy, since it resets line and column. The line cache needs no
  // care here: Avancer reloads it when the restored line differs.
  if (aContexte.FNomFichier != Contexte(FContexte).FNomFichier) SetNomFichier(aContexte.FNomFichier);
  aContexte.Copier(*FContexte);
}

bool TCustomParseurCode::ChargerLigne(int32_t n) {
  // On failure the cache keeps its previous line and number.
  if (n < 0 || n >= FBufferCount || !FBuffer) return false;
  FBufferLigne = FBuffer->Ligne(n);
  FLastLigne = n;
  FLengthBufferLigne = static_cast<int32_t>(FBufferLigne.size());
  return true;
}

int TCustomParseurCode::ClasseCaractere(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || lxq::Dans(c, lxq::kLettresAccentuees))
    return 1;
  if (c >= u'0' && c <= u'9') return 2;
  if (c == 9 || c == 10 || c == 13 || c == 32) return 3;
  if (c == u'*' || c == u'}') return 4;
  if (c == u'\'') return 5;
  return 0;
}

bool TCustomParseurCode::EstSymboleDouble(char16_t c, char16_t n) {
  return (c == u'.' && n == u'.') || (c == u'<' && n == u'=') || (c == u'>' && n == u'=') ||
         (c == u':' && n == u'=') || (c == u'<' && n == u'>');
}

// Scans character by character until a kind other than FIN is set. Complete tokens such as
// identifiers are cut from the line in one step, while strings and block comments switch the mode
// and grow over several passes. If the text ends first, the kind stays FIN and the answer is
// false.
bool TCustomParseurCode::Avancer() {
  if (!FBuffer) return false;
  TContexteCustomParseur& ctx = Contexte(FContexte);
  ctx.FGenreToken = TypeGenreToken::FIN;
  ctx.FToken.clear();
  FPreToken.clear();
  std::u16string terminateur;
  lxq::TModeLecture mode = lxq::TModeLecture::Normal;
  // A fresh context has column 0, and car subtracts 1 to index the line.
  if (ctx.FColonne < 1) ctx.FColonne = 1;
  if (FLastLigne != ctx.FLigne && !ChargerLigne(ctx.FLigne)) return false;

  // Characters of the cached line, from 1.
  const auto car = [this](int32_t colonne) { return FBufferLigne[static_cast<size_t>(colonne - 1)]; };
  while (ctx.FGenreToken == TypeGenreToken::FIN) {
    bool finDuTexte = false;
    // A loop, because empty lines are crossed too: column 1 is already past a length of 0. Each
    // crossing adds CR LF whatever the file used, to the pre-token between tokens or to the token
    // inside one. ContexteDebutToken counts on these two units.
    while (ctx.FLigne < FBufferCount && ctx.FColonne > FLengthBufferLigne) {
      ++ctx.FLigne;
      ctx.FColonne = 1;
      (mode == lxq::TModeLecture::Normal ? FPreToken : ctx.FToken) += u"\r\n";
      if (!ChargerLigne(ctx.FLigne)) {
        finDuTexte = true;
        break;
      }
    }
    if (finDuTexte || ctx.FLigne >= FBufferCount) break;

    const int32_t col = ctx.FColonne;
    const char16_t c = car(col);
    // The last character of a line is paired with a line feed, so no two-character form can match
    // across lines.
    const char16_t n = col < FLengthBufferLigne ? car(col + 1) : u'\n';
    const int classe = ClasseCaractere(c);

    if (mode == lxq::TModeLecture::Commentaire || mode == lxq::TModeLecture::Directive) {
      // The class is a quick filter before the text comparison. A "*" must still be followed by
      // ")" on the same line, and "}" does not close a comment opened by "(*".
      if (classe == 4 &&
          std::u16string_view(FBufferLigne).substr(static_cast<size_t>(col - 1), terminateur.size()) == terminateur) {
        ctx.FToken += terminateur;
        ctx.FColonne += static_cast<int32_t>(terminateur.size());
        ctx.FGenreToken =
            mode == lxq::TModeLecture::Commentaire ? TypeGenreToken::COMMENTAIRE : TypeGenreToken::DIRECTIVE;
        break;
      }
      ctx.FToken += c;
    } else if (mode == lxq::TModeLecture::Chaine) {
      ctx.FToken += c;
      // A quote ends the string unless another quote or a "#" code follows. In 'it''s' the second
      // quote sees a third, both are added, and reading goes on to the "s"; the token keeps all
      // its quotes as written.
      if (c == u'\'') {
        bool continue_ = false;
        if (n == u'\'') {
          ++ctx.FColonne;
          ctx.FToken += u'\'';
          continue_ = true;
        } else if (n == u'#') {
          ++ctx.FColonne;
          int32_t j = ctx.FColonne;
          while (j <= FLengthBufferLigne && lxq::Dans(car(j), lxq::kCaracteresCode)) ctx.FToken += car(j++);
          // 'a'#13'b' is one token: the code is followed by a quote, which reopens the string. In
          // 'a'#13; nothing reopens it, so the column goes to the "3" and the shared increment
          // below moves it to the ";".
          if (j <= FLengthBufferLigne && car(j) == u'\'') {
            ctx.FToken += u'\'';
            ctx.FColonne = j;
            continue_ = true;
          } else {
            ctx.FColonne = j - 1;
          }
        }
        if (!continue_) {
          ctx.FGenreToken = TypeGenreToken::CHAINE;
          mode = lxq::TModeLecture::Normal;
        }
      }
    } else if (classe == 3) {
      FPreToken += c;
    } else if (c == u'\'') {
      ctx.FToken = u"'";
      terminateur = u"'";
      mode = lxq::TModeLecture::Chaine;
    } else if (c == u'/' && n == u'/') {
      ctx.FToken = FBufferLigne.substr(static_cast<size_t>(col - 1));
      ctx.FGenreToken = TypeGenreToken::COMMENTAIRE;
      ctx.FColonne = FLengthBufferLigne + 1;
      break;
    } else if (c == u'{') {
      ctx.FToken = u"{";
      terminateur = u"}";
      mode = n == u'$' ? lxq::TModeLecture::Directive : lxq::TModeLecture::Commentaire;
    } else if (c == u'(' && n == u'*') {
      // Only the parenthesis is stored; the star is read by the next pass in comment mode.
      ctx.FToken = u"(";
      terminateur = u"*)";
      mode = lxq::TModeLecture::Commentaire;
    } else if (classe == 1) {
      int32_t j = col + 1;
      while (j <= FLengthBufferLigne && lxq::EstLettreOuChiffre(car(j))) ++j;
      ctx.FToken = FBufferLigne.substr(static_cast<size_t>(col - 1), static_cast<size_t>(j - col));
      ctx.FGenreToken = TypeGenreToken::IDENT;
      ctx.FColonne = j;
      break;
    } else if (classe == 2 || c == u'$') {
      const bool hexa = c == u'$';
      const auto permis = [&](char16_t x) {
        return (x >= u'0' && x <= u'9') || x == u'.' || (hexa && lxq::Dans(x, lxq::kChiffresHexa));
      };
      // Allowed characters from j on, stopping before a ".." (so that 1..5 gives 1).
      const auto prendre = [&](int32_t j) {
        while (j <= FLengthBufferLigne && permis(car(j)) &&
               !(car(j) == u'.' && j < FLengthBufferLigne && car(j + 1) == u'.'))
          ++j;
        return j;
      };
      // For 1..5 this stops at once and gives "1", leaving ".." as a symbol. For 1.5E+3 it stops
      // at the "E", then the sign is accepted and the digits after it are taken.
      int32_t j = prendre(col + 1);
      if (j <= FLengthBufferLigne && (car(j) == u'E' || car(j) == u'e')) {
        ++j;
        if (j <= FLengthBufferLigne && lxq::Dans(car(j), u"0123456789+-")) j = prendre(j + 1);
      }
      ctx.FToken = FBufferLigne.substr(static_cast<size_t>(col - 1), static_cast<size_t>(j - col));
      ctx.FGenreToken = TypeGenreToken::NOMBRE;
      ctx.FColonne = j;
      break;
    } else if (c == u'#') {
      int32_t j = col;
      while (j <= FLengthBufferLigne && lxq::Dans(car(j), lxq::kCaracteresCode)) ++j;
      ctx.FToken = FBufferLigne.substr(static_cast<size_t>(col - 1), static_cast<size_t>(j - col));
      // In #13'abc' the quote turns the code into the start of a longer string, and the shared
      // increment steps past it. A code alone is already a complete CHAINE token.
      if (j <= FLengthBufferLigne && car(j) == u'\'') {
        ctx.FToken += u'\'';
        terminateur = u"'";
        mode = lxq::TModeLecture::Chaine;
        ctx.FColonne = j;
      } else {
        ctx.FGenreToken = TypeGenreToken::CHAINE;
        ctx.FColonne = j;
        break;
      }
    } else if (c == u'^' && col < FLengthBufferLigne && n >= u'A' && n <= u'Z' &&
               (col + 1 == FLengthBufferLigne || !lxq::EstLettreOuChiffre(car(col + 2)))) {
      // ^M is taken as a character, but in ^Nom a letter follows the capital, so "^" falls through
      // to the symbol branch.
      ctx.FToken = {u'^', n};
      ctx.FGenreToken = TypeGenreToken::CHAINE;
      ctx.FColonne += 2;
      break;
    } else {
      if (EstSymboleDouble(c, n)) {
        ctx.FToken = {c, n};
        ctx.FColonne += 2;
      } else {
        ctx.FToken = std::u16string(1, c);
        ctx.FColonne += 1;
      }
      ctx.FGenreToken = TypeGenreToken::SYMBOLE;
      break;
    }
    // Reached only by branches that consumed the character at the column; those that break have
    // already set the column past their token.
    ++ctx.FColonne;
  }
  return ctx.FGenreToken != TypeGenreToken::FIN;
}

bool TCustomParseurCode::AvancerHorsComment() {
  std::u16string pre;
  bool r = false;
  for (;;) {
    r = Avancer();
    pre += FPreToken;
    // Without a buffer Avancer returns before it needs a context, so a null one can get here and
    // counts as FIN.
    const TypeGenreToken g = FContexte ? FContexte->FGenreToken : TypeGenreToken::FIN;
    if (g != TypeGenreToken::COMMENTAIRE && g != TypeGenreToken::DIRECTIVE) break;
    pre += FContexte->FToken;
  }
  // Each Avancer clears the pre-token, hence the separate accumulation. For "{x} a" the token is
  // "a" and the pre-token "{x} ".
  FPreToken = std::move(pre);
  return r;
}

// Walks back from the position after the token by the token's length, on a copy, so the parser
// itself does not move. This works because tokens keep their source text unit for unit, apart from
// line ends, which always count as two.
std::unique_ptr<TContexteCustomParseur> TCustomParseurCode::ContexteDebutToken() {
  std::unique_ptr<TContexteCustomParseur> r = ContexteCourant();
  int64_t reste = static_cast<int64_t>(r->FToken.size());
  while (reste > 0) {
    if (reste < r->FColonne) {
      r->FColonne -= static_cast<int32_t>(reste);
      reste = 0;
    } else {
      reste -= r->FColonne + 1;
      --r->FLigne;
      if (r->FLigne < 0 || !FBuffer || r->FLigne >= FBuffer->Count()) break;
      r->FColonne = static_cast<int32_t>(FBuffer->Ligne(r->FLigne).size()) + 1;
    }
  }
  return r;
}

}  // namespace kc
