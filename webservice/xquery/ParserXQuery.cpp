/*
 * Holds the reading machinery on which the XQuery productions rest: words, matching, errors, name
 * and signature lists, nesting depth and saved positions. The text is cut at blanks into words,
 * and a position is a 1-based index in the current word, with 0 meaning failure. Lire compares
 * inside that word, while Sauter and ContinuerMot may load the next one and return 1, which makes
 * positions taken earlier stale. An error raises FErreur, after which Lire refuses everything and
 * the productions unwind to Analyse, which can display the collected messages.
 */
#include "webservice/xquery/ParserXQuery.h"

#include <algorithm>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "platform/Collation.h"
#include "platform/Utf16.h"

namespace kc {

namespace {

bool EstAsciiImprimableMot(char16_t c) { return c >= 0x20 && c < 0x7F; }

char16_t MajusculeAsciiMot(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// A line of the report's frame.
const std::string kTraitRapportXQuery(71, '-');

}  // namespace

// Compares without regard to ASCII case. Printable ASCII texts of equal size are compared
// directly; everything else, unequal sizes included, goes through the locale's comparison.
bool TexteEgalLitteralXQuery(std::u16string_view aTexte, std::string_view aLitteral) {
  // One size counts UTF-16 units and the other UTF-8 bytes. They agree for ASCII, so a difference
  // rules out the direct comparison.
  bool ascii = aTexte.size() == aLitteral.size();
  for (size_t i = 0; ascii && i < aTexte.size(); ++i)
    ascii = EstAsciiImprimableMot(aTexte[i]) && EstAsciiImprimableMot(static_cast<unsigned char>(aLitteral[i]));
  if (ascii) {
    // Printable ASCII: the locale's comparison with case ignored tells two
    // such texts apart exactly when their ASCII upper-casings differ.
    for (size_t i = 0; i < aTexte.size(); ++i)
      if (MajusculeAsciiMot(aTexte[i]) != MajusculeAsciiMot(static_cast<unsigned char>(aLitteral[i]))) return false;
    return true;
  }
  return platform::ComparerTexte(platform::Utf16VersUtf8(aTexte), aLitteral) == 0;
}

TParserXQuery::TParserXQuery(bool AllouerContexte) : TEnvironnementParserXQuery(AllouerContexte) {}

TParserXQuery::~TParserXQuery() = default;

// ---------------------------------------------------------------------------
// The current word

const std::u16string& TParserXQuery::Mot() const { return GetTokenUtf16(); }

// Outside the word the answer is the null character, which is neither digit nor letter, so
// EstChiffre and EstLettre need no bounds test of their own.
char16_t TParserXQuery::CaractereA(int32_t p) const {
  const std::u16string& mot = Mot();
  return (p >= 1 && p <= static_cast<int32_t>(mot.size())) ? mot[p - 1] : u'\0';
}

// The range includes de and excludes a, and both are clamped to the word: on «xs:ID», 1 and 3 give
// "xs", while 4 and 20 give "ID".
std::string TParserXQuery::TexteMot(int32_t de, int32_t a) const {
  const std::u16string& mot = Mot();
  const int32_t debut = std::max(de, 1);
  const int32_t fin = std::min(a, static_cast<int32_t>(mot.size()) + 1);
  if (fin <= debut) return {};
  return platform::Utf16VersUtf8(std::u16string_view(mot).substr(debut - 1, fin - debut));
}

// FColonne stands just past the current word. For a word of 3 characters starting in column 5 it
// is 8, and p = 1 gives 8 + 1 - 3 - 1 = 5.
int32_t TParserXQuery::Colonne(int32_t p) const { return FContexte->FColonne + p - LongueurMot() - 1; }

// Line and column are taken from the current word, so a production has to create its node before
// it reads on, or the node would point to a later word.
Intf<IElementParserXQuery> TParserXQuery::CreerNoeud(const char* aNom, int32_t p) {
  return NouvelElementParserXQuery(aNom, Colonne(p), FContexte->FLigne);
}

// ---------------------------------------------------------------------------
// Reading primitives

void TParserXQuery::LireMotSuivant() {
  // Emptied first, so that no old word is left to match when the end of the text is reached.
  SetTokenUtf16(std::u16string());
  TContexteCustomParseur& c = *FContexte;
  // No line is left to read after the position: the end of the text, also
  // when the first token already ended past the last line.
  // The line cache is kept while the words of one line are read.
  auto charger = [this](int32_t n) { return (n >= 0 && n == FLastLigne) || ChargerLigne(n); };
  if (!FBuffer || !charger(c.FLigne)) {
    if (FBuffer) FFinFichier = true;
    return;
  }
  // At most one line is advanced here, so an empty line yields an empty word and ContinuerMot
  // calls again. When a line of 5 columns has been read to its end, FColonne is 6 and the next
  // call moves on.
  if (c.FColonne > FLengthBufferLigne) {
    ++c.FLigne;
    c.FColonne = 1;
    if (!charger(c.FLigne)) {
      FFinFichier = true;
      return;
    }
  }
  const std::u16string& ligne = FBufferLigne;
  const int32_t n = FLengthBufferLigne;
  auto separateur = [](char16_t x) { return x == u' ' || x == u'\n' || x == u'\r'; };
  int32_t col = std::max(c.FColonne, 1);
  while (col <= n && separateur(ligne[col - 1])) ++col;
  const int32_t debut = col;
  while (col <= n && !separateur(ligne[col - 1])) ++col;
  // Also updated when no word was found: it then lies past the end of the line, which makes the
  // next call change line.
  c.FColonne = col;
  SetTokenUtf16(ligne.substr(debut - 1, col - debut));
}

// Loads the next word once p is past the current one. In a word of 6 characters, 6 is kept and 7
// moves on. A failure (0) passes through unchanged, so calls can be chained.
int32_t TParserXQuery::ContinuerMot(int32_t p) {
  if (FFinFichier || FErreur || p == 0 || p <= LongueurMot()) return p;
  // A line of blanks gives an empty word: passed over like the others.
  do LireMotSuivant();
  while (LongueurMot() == 0 && !FFinFichier);
  // Also returned at the end of the text, where FFinFichier makes the next Lire fail.
  return 1;
}

// A comment may begin in the next word and may end at the very end of one, hence a call to
// ContinuerMot on both sides. If the comment is not closed, p comes back unchanged with FErreur
// raised.
int32_t TParserXQuery::Sauter(int32_t p) {
  p = ContinuerMot(p);
  if (int32_t q = SauterCommentaire(p)) p = q;
  return ContinuerMot(p);
}

// Returns the position just after the literal, or 0. The word is not changed and no error is
// raised, so several literals can be tried at the same p. What follows the literal is not looked
// at: "as" also matches the start of a longer word.
int32_t TParserXQuery::Lire(std::string_view aLitteral, int32_t p) {
  if (FFinFichier || FErreur || p == 0) return 0;
  const std::u16string& mot = Mot();
  // Counted in 64 bits so that the sum below cannot overflow, and in UTF-16 units because
  // positions are.
  const int64_t n = static_cast<int64_t>(platform::LongueurUtf16(aLitteral));
  if (p - 1 + n > static_cast<int64_t>(mot.size())) return 0;
  if (!TexteEgalLitteralXQuery(std::u16string_view(mot).substr(p - 1, n), aLitteral)) return 0;
  return p + static_cast<int32_t>(n);
}

// Opposite of Lire: gives p back when the literal is absent and 0 when it is there, so nothing is
// consumed. The end of the text counts as absent.
int32_t TParserXQuery::NePasLire(std::string_view aLitteral, int32_t p) {
  if (FFinFichier || p == 0) return p;
  const std::u16string& mot = Mot();
  const int64_t n = static_cast<int64_t>(platform::LongueurUtf16(aLitteral));
  if (p - 1 + n > static_cast<int64_t>(mot.size())) return p;
  return TexteEgalLitteralXQuery(std::u16string_view(mot).substr(p - 1, n), aLitteral) ? 0 : p;
}

bool TParserXQuery::EstChiffre(int32_t p) {
  const char16_t c = CaractereA(p);
  return c >= u'0' && c <= u'9';
}

int32_t TParserXQuery::LireChiffreHexa(int32_t p) {
  const char16_t c = CaractereA(p);
  return ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) ? p + 1 : 0;
}

bool TParserXQuery::EstLettre(int32_t p) {
  const char16_t c = MajusculeAsciiMot(CaractereA(p));
  return c >= u'A' && c <= u'Z';
}

int32_t TParserXQuery::LireCaractereNom(int32_t p) {
  // The bounds test is needed here: the null character that CaractereA gives outside the word is
  // not a delimiter and would pass for part of a name.
  if (p < 1 || p > LongueurMot()) return 0;
  static constexpr std::u16string_view kDelimiteurs = u"\n\r()*+,-/:;<>?[]{}";
  return kDelimiteurs.find(CaractereA(p)) == std::u16string_view::npos ? p + 1 : 0;
}

bool TParserXQuery::EstFonctionLocale(int32_t de, int32_t a) {
  const size_t i = Mot().find(u':');
  if (i == std::u16string::npos) return false;
  const int32_t deuxPoints = static_cast<int32_t>(i) + 1;
  if (deuxPoints < de || deuxPoints > a) return false;
  // Compares what stands between de and the colon, which needs de to be at least 1. In «local:f»
  // the colon is at 6 and the five characters before it are compared.
  return TexteEgalLitteralXQuery(std::u16string_view(Mot()).substr(de - 1, deuxPoints - de), "local");
}

// Returns the position of the next opening or closing mark at or after p, loading words as needed,
// without passing it. 0 means that the text ended or an error is raised.
int32_t TParserXQuery::ParcourirCommentaire(int32_t p) {
  while (!FFinFichier && !FErreur) {
    if (p > LongueurMot()) {
      p = ContinuerMot(p);
      continue;
    }
    if (Lire("(:", p) || Lire(":)", p)) return p;
    ++p;
  }
  return 0;
}

int32_t TParserXQuery::SauterCommentaire(int32_t p) {
  int32_t q = Lire("(:", p);
  if (!q) return 0;
  // Nested comments are counted rather than recursed into: any depth reads.
  int32_t profondeur = 1;
  while (true) {
    const int32_t marque = ParcourirCommentaire(q);
    if (!marque) {
      // At the end of the text the word is empty and q belongs to an earlier one, so the error is
      // placed at 1.
      Erreur("\":)\" attendu", FFinFichier ? 1 : q);
      return 0;
    }
    if (Lire("(:", marque)) {
      ++profondeur;
      q = marque + 2;
    } else {
      // Reading resumes after both characters of a mark, so the colon of «(:)» does not close what
      // it opened. In «(:a(:b:):)» the marks at 4, 7 and 9 bring the depth to 2, 1 and 0, and 11
      // is returned.
      q = marque + 2;
      if (--profondeur == 0) return q;
    }
  }
}

// ---------------------------------------------------------------------------
// Errors

void TParserXQuery::ErreurLigneColonne(const std::string& aMessage, int32_t aColonne, int32_t aLigne) {
  // Lines are counted from 0 internally and shown from 1. Messages accumulate, one line per error,
  // in the order they were raised.
  FMessageErreur += Format("Erreur ligne %d colonne %d : %s !", {aLigne + 1, aColonne, aMessage}) + "\r\n";
  FErreur = true;
}

void TParserXQuery::Erreur(const std::string& aMessage, int32_t p) {
  // p has to belong to the current word: the column is computed from that word, whichever one the
  // caller had in mind.
  ErreurLigneColonne(aMessage, Colonne(p), FContexte->FLigne);
}

void TParserXQuery::ErreurTexte(const std::string& aMessage, int32_t de, int32_t a) {
  FMessageErreur += Format("Erreur ligne %d colonne %d : \"%s\" %s !",
                           {FContexte->FLigne + 1, Colonne(de), TexteMot(de, a), aMessage}) +
                    "\r\n";
  FErreur = true;
}

void TParserXQuery::ErreurNoeud(const std::string& aMessage, const Intf<IElementParserXQuery>& aNoeud) {
  // The node remembers where it was created, so an error can be placed on something whose word has
  // long been passed.
  ErreurLigneColonne(aMessage, aNoeud->GetColonne(), aNoeud->GetLigne());
}

// ---------------------------------------------------------------------------
// Name lists

int32_t TParserXQuery::NumeroNom(int32_t de, int32_t a, const std::vector<std::string>& aListe) {
  // Numbers start at 1 because 0 means "not found"; entry 0 of a list is a placeholder and is
  // skipped. Unlike keywords, names are compared with their case.
  if (FFinFichier) return 0;
  const std::string nom = TexteMot(de, a);
  for (size_t i = 1; i < aListe.size(); ++i)
    if (aListe[i] == nom) return static_cast<int32_t>(i);
  return 0;
}

int32_t TParserXQuery::DeclarerNom(int32_t de, int32_t a, std::vector<std::string>& aListe) {
  // A name already in the list is refused with 0, which is how the caller learns of a duplicate.
  // On an empty list the placeholder takes entry 0 and the first name gets number 1.
  if (NumeroNom(de, a, aListe)) return 0;
  if (aListe.empty()) aListe.push_back(kNomVideXQuery);
  aListe.push_back(TexteMot(de, a));
  return static_cast<int32_t>(aListe.size()) - 1;
}

int32_t TParserXQuery::AffecterNom(int32_t aNumero, const std::string& aValeur, std::vector<std::string>& aListe) {
  if (aNumero <= 0 || FFinFichier) return 0;
  while (static_cast<int32_t>(aListe.size()) <= aNumero) aListe.push_back(kNomVideXQuery);
  // An entry can be given a value once: if it holds something other than the empty marker it is
  // kept and 0 is returned.
  if (aListe[aNumero] != kNomVideXQuery) return 0;
  aListe[aNumero] = aValeur;
  return aNumero;
}

int32_t TParserXQuery::AjouterSignature(int32_t aNumero, const TSignatureXQuery& aTypes) {
  if (aNumero <= 0) return 0;
  // Refuses more than exact duplicates: a signature already stored whose parameter types accept
  // these ones is enough.
  if (ChercherSignature(aNumero, aTypes)) return 0;
  if (static_cast<int32_t>(FListeSignatureFonction.size()) <= aNumero) FListeSignatureFonction.resize(aNumero + 1);
  FListeSignatureFonction[aNumero].push_back(aTypes);
  return aNumero;
}

// The signatures stored last are tried first. aTypes may come with or without a return type, so a
// stored size equal to its own or one larger is accepted. The pointer leads into
// FListeSignatureFonction, and adding a signature may invalidate it.
const TSignatureXQuery* TParserXQuery::ChercherSignature(int32_t aNumero, const TSignatureXQuery& aTypes) {
  if (aNumero <= 0 || aNumero >= static_cast<int32_t>(FListeSignatureFonction.size())) return nullptr;
  const auto& signatures = FListeSignatureFonction[aNumero];
  for (auto s = signatures.rbegin(); s != signatures.rend(); ++s) {
    if (s->size() != aTypes.size() && s->size() != aTypes.size() + 1) continue;
    // Every parameter type (all but the last entry, the return type).
    bool accepte = true;
    // Stops before the last stored entry, which also keeps i inside aTypes when that one has no
    // return type.
    for (size_t i = 0; accepte && i + 1 < s->size(); ++i) accepte = EstSousType(aTypes[i], (*s)[i]);
    if (accepte) return &*s;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Depth guard and saved positions

TParserXQuery::TGardeProfondeur::TGardeProfondeur(TParserXQuery& aParseur, int32_t p) : FParseur(aParseur) {
  // The depth is counted even when entry is refused.
  FEntree = ++FParseur.FProfondeur <= kProfondeurMaxXQuery;
  if (!FEntree && !FParseur.FProfondeurDepassee) {
    // One line, whatever the number of productions refused while unwinding.
    FParseur.FProfondeurDepassee = true;
    FParseur.Erreur(Format(rs::ParserXQuery_RS_ImbricationTropProfonde_D(), {kProfondeurMaxXQuery}), p);
  }
}

TParserXQuery::TPositionSauvee::TPositionSauvee(TParserXQuery& aParseur)
    : FParseur(aParseur), FContexte(aParseur.ContexteCourant()), FFinFichier(aParseur.FFinFichier) {}

void TParserXQuery::TPositionSauvee::Restaurer() {
  // FFinFichier is put back with the context: a trial that ran into the end of the text would
  // otherwise leave Lire refusing everything.
  FParseur.RestaurerContexte(*FContexte);
  FParseur.FFinFichier = FFinFichier;
}

// ---------------------------------------------------------------------------
// Shared pieces of the productions

int32_t TParserXQuery::LireMotsCles(int32_t p, std::initializer_list<std::string_view> aMotsCles) {
  // The first keyword is looked for at p itself, the following ones after Sauter. A failure after
  // the first may leave another word loaded, so a caller that wants to try something else must
  // have saved the position.
  bool premier = true;
  for (std::string_view mot : aMotsCles) {
    if (!premier) p = Sauter(p);
    premier = false;
    p = Lire(mot, p);
    if (!p) return 0;
  }
  return p;
}

const char* TParserXQuery::LireUnMotCle(int32_t p, std::initializer_list<const char*> aMotsCles, int32_t& aFin) {
  // The first match wins and Lire accepts a mere beginning, so a longer keyword has to be listed
  // before one that begins it, as "<=" before "<".
  for (const char* mot : aMotsCles)
    if ((aFin = Lire(mot, p))) return mot;
  aFin = 0;
  return nullptr;
}

int32_t TParserXQuery::LireDebutDeclaration(int32_t p, std::initializer_list<std::string_view> aMotsCles) {
  // Nothing is saved unless the first keyword is there: most words are not
  // declarations.
  if (!Lire(*aMotsCles.begin(), p)) return 0;
  TPositionSauvee position(*this);
  const int32_t r = LireMotsCles(p, aMotsCles);
  // Words may have been read before a later keyword failed; going back makes the caller's p valid
  // again.
  if (!r) position.Restaurer();
  return r;
}

// For a mandatory literal: its absence is an error, placed where it was expected after the blanks.
int32_t TParserXQuery::SauterEtLire(int32_t p, std::string_view aLitteral, const std::string& aMessage) {
  p = Sauter(p);
  const int32_t r = Lire(aLitteral, p);
  if (!r) Erreur(aMessage, p);
  return r;
}

int32_t TParserXQuery::SauterEtLireProduction(int32_t p, FProductionXQuery aProduction,
                                              const Intf<IElementParserXQuery>& aNoeud, const std::string& aMessage) {
  p = Sauter(p);
  const int32_t r = (this->*aProduction)(p, aNoeud);
  if (!r) Erreur(aMessage, p);
  return r;
}

// Same numbering as DeclarerNom, but for a text that does not come from the current word.
int32_t TParserXQuery::DeclarerTexte(const std::string& aTexte, std::vector<std::string>& aListe) {
  for (size_t i = 1; i < aListe.size(); ++i)
    if (aListe[i] == aTexte) return 0;
  if (aListe.empty()) aListe.push_back(kNomVideXQuery);
  aListe.push_back(aTexte);
  return static_cast<int32_t>(aListe.size()) - 1;
}

int32_t TParserXQuery::LireEntre(int32_t p, const Intf<IElementParserXQuery>& aNoeud, const char* aOuvrant,
                                 const char* aMessageOuvrant, FProductionXQuery aInterieur,
                                 const char* aMessageInterieur, const char* aFermant, const char* aMessageFermant,
                                 bool aInterieurOptionnel) {
  const int32_t r = Lire(aOuvrant, p);
  if (!r) {
    // A null message makes the opening literal optional: its absence then gives 0 without an
    // error.
    if (aMessageOuvrant) Erreur(aMessageOuvrant, p);
    return 0;
  }
  const int32_t s = Sauter(r);
  int32_t t = (this->*aInterieur)(s, aNoeud);
  if (!t) {
    if (aInterieurOptionnel && !FErreur) {
      // An optional interior that is missing counts as empty, and the closing literal is looked
      // for from s. The refused production must therefore have left the current word in place.
      t = s;
    } else {
      if (!aInterieurOptionnel) Erreur(aMessageInterieur, s);
      return 0;
    }
  }
  const int32_t u = Sauter(t);
  const int32_t v = Lire(aFermant, u);
  if (!v) {
    Erreur(aMessageFermant, u);
    return 0;
  }
  return v;
}

// ---------------------------------------------------------------------------
// Analysis and report

void TParserXQuery::Analyse(const std::string& aNomFichier, bool aAvecMessage) {
  SetNomFichier(aNomFichier);
  AllerAuDebut();
  // The result is not needed: success or failure is read from FErreur.
  LireModule(1);
  if (aAvecMessage) AfficherResultat();
}

void TParserXQuery::AfficherResultat() {
  std::string message;
  if (FErreur) {
    // The frame is written into FMessageErreur itself, so whoever reads it after the report gets
    // the framed text.
    FMessageErreur = kTraitRapportXQuery + "\r\n\r\n" + FMessageErreur + "\r\n" + kTraitRapportXQuery + "\r\n\r\n" +
                     "Pour plus de précision, " + "référez-vous à la grammaire du XQuery sur :" + "\r\n\r\n" +
                     kAdresseGrammaire + "\r\n";
    message = FMessageErreur;
  } else {
    message = "Aucune Erreur trouvée pour : " + GetNomFichier();
  }
  AfficherMessageSimple(true, message, "", kmFiche, kbOk, nullptr, 0, 0, 0);
}

bool TParserXQuery::ContientExpressionRequete(const Intf<IElementParserXQuery>& aNoeud) {
  // A null node counts as containing none of these expressions.
  if (!aNoeud) return false;
  for (const char* nom : {"FLWORExpr", "QuantifiedExpr", "TypeSwitchExpr"})
    if (aNoeud->Chercher(nom)) return true;
  return false;
}

}  // namespace kc
