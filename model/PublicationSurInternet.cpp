/*
 * Converts values to and from the text used for published variables, and looks those variables up
 * in a tree stored as a table. Numbers, colours, weeks and sets each have a text form, and sets
 * can be read back from either a bracketed list or a row of binary digits. The readers of sets
 * build on one another, from a list of 64-bit numbers to a set of cardinals and then to a small
 * set of bytes. In the tree a variable is found by its parent's Ident, its name and its index, and
 * the typed getters answer an empty or zero value when the variable is missing or of another type.
 */
#include "model/PublicationSurInternet.h"

#include <cstdio>
#include <exception>

#include "core/text/Conversions.h"
#include "platform/Utf16.h"

namespace kc {

std::string TypeHttpVariableEnTexte(TypeHttpVariable type) {
  using T = TypeHttpVariable;
  switch (type) {
    case T::TypeHttpCategorie: return "TypeHttpCategorie";
    case T::TypeHttpCardinal: return "TypeHttpCardinal";
    case T::TypeHttpBoolean: return "TypeHttpBoolean";
    case T::TypeHttpString: return "TypeHttpString";
    case T::TypeHttpColor: return "TypeHttpColor";
    case T::TypeHttpDateTime: return "TypeHttpDateTime";
    case T::TypeHttpDomaine: return "TypeHttpDomaine";
    case T::TypeHttpTraduction: return "TypeHttpTraduction";
    case T::TypeHttpNote: return "TypeHttpNote";
    // The one text that differs from its enumerator's name; deriving the texts from the
    // enumerators would change it.
    case T::TypeHttpEnsembleCardinal: return "TypeHttpChampsDeBits";
    case T::TypeHttpLongNote: return "TypeHttpLongNote";
    case T::TypeHttpDouble: return "TypeHttpDouble";
    case T::TypeHttpArrondi: return "TypeHttpArrondi";
    case T::TypeHttpEnsemble: return "TypeHttpEnsemble";
    case T::TypeHttpHtml: return "TypeHttpHtml";
    default: return {};
  }
}

int32_t OngletDeContenuCours(TypeHttpContenuCours contenu) {
  switch (contenu) {
    case TypeHttpContenuCours::HttpContenuCours_Enseignant: return 3;
    case TypeHttpContenuCours::HttpContenuCours_Public: return 4;
    case TypeHttpContenuCours::HttpContenuCours_Salle: return 5;
    case TypeHttpContenuCours::HttpContenuCours_Typologie: return 21;
    default: return 2;
  }
}

// --- THttpChaine

std::string THttpChaine::BooleanToString(bool valeur) { return valeur ? "true" : "false"; }

std::string THttpChaine::CardinalToString(uint32_t valeur, int32_t largeur) {
  std::string s = std::to_string(valeur);
  // The width is a minimum: 7 on 3 gives "007", while 1234 on 3 stays whole. Testing for a
  // positive width first keeps a negative one from becoming a huge size in the cast.
  if (largeur > 0 && s.size() < static_cast<size_t>(largeur)) s.insert(0, static_cast<size_t>(largeur) - s.size(), '0');
  return s;
}

uint32_t THttpChaine::StringToCardinal(std::string_view texte) {
  int64_t v = 0;
  // Unreadable and negative texts also give 0, so the caller cannot tell them from a real zero.
  if (!TryStrToInt64(texte, v) || v < 0) return 0;
  return static_cast<uint32_t>(v);  // values of 2^32 and more keep their low 32 bits
}

std::string THttpChaine::TColorToString(TColor couleur) {
  // Every negative colour is published as the same light grey, "#F0F0F0".
  if (couleur < 0) couleur = 0xF0F0F0;
  // At least six upper-case digits; a colour 00BBGGRR gives BBGGRR. The
  // result takes characters 5-6, 3-4 and 1-2: red, green, blue.
  char hexa[16];
  std::snprintf(hexa, sizeof hexa, "%06X", static_cast<unsigned>(couleur));
  const std::string s(hexa);
  // For example 0xFF8040 is written "FF8040" and becomes "#4080FF".
  return "#" + s.substr(4, 2) + s.substr(2, 2) + s.substr(0, 2);
}

std::string THttpChaine::TypeDomaineToString(const TypeDomaine& domaine) {
  // Week 1 is the first character and week 52 the last, so the text has 52 characters even for an
  // empty domain.
  std::string s(52, '0');
  for (int semaine = 1; semaine <= 52; ++semaine)
    if (domaine.Contient(semaine)) s[static_cast<size_t>(semaine - 1)] = '1';
  return s;
}

std::string THttpChaine::EnsembleCardinalToString(const TypeEnsembleCardinal& ensemble) {
  std::string s = "[";
  const std::vector<uint32_t> v = ensemble.Items();
  for (size_t i = 0; i < v.size();) {
    // Moves j to the end of the run of consecutive numbers that starts at i. The set 1, 2, 3, 7
    // gives "[1..3,7]", and an empty set gives "[]". This needs the items in ascending order.
    size_t j = i;
    while (j + 1 < v.size() && v[j + 1] == v[j] + 1) ++j;
    if (i > 0) s += ',';
    s += std::to_string(v[i]);
    if (j > i) s += ".." + std::to_string(v[j]);
    i = j + 1;
  }
  return s + "]";
}

namespace {

// A signed 64-bit integer of the text that is not negative. The item is in
// UTF-16; anything outside ASCII is no digit.
bool LireNombreNonNegatif(std::u16string_view item, int64_t& v) {
  std::string ascii;
  ascii.reserve(item.size());
  for (char16_t c : item) {
    // Without this test the cast could turn another character into a digit: U+0131 would be cut to
    // 0x31, which is "1".
    if (c > 0x7F) return false;
    ascii += static_cast<char>(c);
  }
  return TryStrToInt64(ascii, v) && v >= 0;
}

// The positions, counted from 0, of the "1" characters.
void LireChiffresBinaires(std::u16string_view texte, std::vector<int64_t>& liste) {
  for (size_t i = 0; i < texte.size(); ++i)
    if (texte[i] == u'1') liste.push_back(static_cast<int64_t>(i));
}

// Needs a text of at least two characters between brackets, which the caller checks. On failure
// the list may already hold the items read before the bad one, and the caller clears it.
bool LireListe(std::u16string_view t, std::vector<int64_t>& liste) {
  // Items from just after "["; the last one ends before the final "]".
  const size_t dernier = t.size() - 1;
  size_t pos = 1;
  while (pos < dernier) {
    size_t virgule = t.find(u',', pos);
    size_t fin, suivant;
    if (virgule != std::u16string_view::npos && virgule < dernier) {
      fin = virgule;
      suivant = virgule + 1;
    } else {
      fin = dernier;
      // Moving to the closing bracket ends the loop. A comma just before that bracket does the
      // same, so "[1,]" reads as 1 alone, and "[]" gives an empty list.
      suivant = dernier;
    }
    const std::u16string_view item = t.substr(pos, fin - pos);
    const size_t points = item.find(u"..");
    if (points != std::u16string_view::npos) {
      int64_t a = 0, b = 0;
      if (!LireNombreNonNegatif(item.substr(0, points), a) || !LireNombreNonNegatif(item.substr(points + 2), b))
        return false;
      // A reversed range such as "5..3" adds nothing and is not an error.
      if (b >= a) {
        // Both bounds are non-negative, so the difference fits; adding 1 in unsigned arithmetic
        // keeps the widest range from overflowing.
        const uint64_t n = static_cast<uint64_t>(b - a) + 1;
        // Checked before anything is added, so a short text with a huge range cannot fill memory.
        // The list never exceeds the limit, so the subtraction does not go below zero.
        if (n > THttpChaine::kMaxNombresListe - liste.size()) return false;
        for (uint64_t k = 0; k < n; ++k) liste.push_back(a + static_cast<int64_t>(k));
      }
    } else {
      int64_t a = 0;
      if (!LireNombreNonNegatif(item, a)) return false;
      if (liste.size() >= THttpChaine::kMaxNombresListe) return false;
      liste.push_back(a);
    }
    pos = suivant;
  }
  return true;
}

}  // namespace

bool THttpChaine::ChaineEnListeNombres(std::string_view texte, std::vector<int64_t>& liste) {
  liste.clear();
  try {
    const std::u16string t = platform::Utf8VersUtf16(texte);
    // Text without both brackets is read as binary digits and always succeeds: "0110" gives 1 and
    // 2, and an empty text gives an empty list. "[2..4,9]" gives 2, 3, 4 and 9.
    if (t.size() < 2 || t.front() != u'[' || t.back() != u']') {
      LireChiffresBinaires(t, liste);
      return true;
    }
    if (LireListe(t, liste)) return true;
  } catch (const std::exception&) {
  }
  liste.clear();
  return false;
}

bool THttpChaine::StringToEnsembleCardinal(std::string_view texte, TypeEnsembleCardinal& ensemble) {
  ensemble.Clear();
  std::vector<int64_t> liste;
  if (!ChaineEnListeNombres(texte, liste)) return false;
  std::vector<uint32_t> valeurs;
  valeurs.reserve(liste.size());
  // Numbers of 2^32 and more keep their low 32 bits, so distinct items of the list can end up as
  // one member.
  for (int64_t n : liste) valeurs.push_back(static_cast<uint32_t>(n));
  ensemble.Assign(valeurs);
  return true;
}

void THttpChaine::StringToTypeEnsemble(std::string_view texte, TypeEnsembleOctets88& ensemble) {
  ensemble = TypeEnsembleOctets88();
  try {
    TypeEnsembleCardinal nombres;
    if (StringToEnsembleCardinal(texte, nombres)) {
      for (uint32_t n : nombres) {
        // Stopping here rather than skipping is right because the set is walked in ascending
        // order: "[3,80,95]" keeps 3 and 80.
        if (n > 80) break;
        ensemble.Inclure(static_cast<uint8_t>(n));
      }
      return;
    }
    // Reached when the text could not be read as a list, such as "[1,?]". Positions count from 1
    // here, and from 0 in the reading above, so the "1" of that text includes 2.
    const std::u16string t = platform::Utf8VersUtf16(texte);
    const size_t n = std::min<size_t>(80, t.size());
    for (size_t i = 0; i < n; ++i)
      if (t[i] == u'1') ensemble.Inclure(static_cast<uint8_t>(i + 1));
  } catch (const std::exception&) {
    ensemble = TypeEnsembleOctets88();
  }
}

// --- the variable tree

TXiPublicationSurInternet_Base::TXiPublicationSurInternet_Base() {
  FIndexPereNomIndice = DeclarerIndex(true, {"IdentPere", "Nom", "Indice"});
}

void TXiPublicationSurInternet_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // A parent is another row of this same table, designated by its Ident and not by its article
  // number.
  DeclarerReferencementParIdent("IdentPere", this, true);
}

uint32_t TXiPublicationSurInternet_Base::ChercherVariable(uint32_t ident, const std::string& nom, uint32_t indice) {
  // With neither name nor index, ident designates the variable itself; otherwise it is the
  // parent's. Both ways answer an article number, as Donnees expects, not an Ident.
  if (nom.empty() && indice == 0) return NumeroDeIdent(ident);
  TypePublicationSurInternet cle;
  cle.IdentPere = ident;
  cle.Nom = nom;
  cle.Indice = indice;
  return FIndexPereNomIndice->ChercherNumero(cle);
}

uint32_t TXiPublicationSurInternet_Base::GetIdentCategorie(uint32_t identPere, const std::string& nom,
                                                           uint32_t indice) {
  const TypePublicationSurInternet* p = Donnees(ChercherVariable(identPere, nom, indice));
  // The answer is an Ident, so it can be passed as identPere to the next lookup to go down the
  // tree one category at a time.
  return p && p->TypeVariable == TypeHttpVariable::TypeHttpCategorie ? p->Ident : 0;
}

std::string TXiPublicationSurInternet_Base::GetValeur(TypeHttpVariable type, uint32_t identPere,
                                                      const std::string& nom, uint32_t indice) {
  const TypePublicationSurInternet* p = Donnees(ChercherVariable(identPere, nom, indice));
  // A missing variable, one of another type and one whose value is empty all give the same empty
  // text.
  return p && p->TypeVariable == type ? p->Valeur : std::string();
}

uint32_t TXiPublicationSurInternet_Base::GetValeurCardinal(uint32_t identPere, const std::string& nom,
                                                           uint32_t indice) {
  // A missing variable or one of another type passes through as an empty text and comes out as 0.
  return THttpChaine::StringToCardinal(GetValeur(TypeHttpVariable::TypeHttpCardinal, identPere, nom, indice));
}

}  // namespace kc
