/*
 * Turns column types into SQL declarations and column values into SQL literals, with variants for
 * MySQL and Oracle. A table first receives its columns, which take its dialect; a TLigneStructure
 * then reaches those same column objects by name. For each record, a value is stored with
 * SetValeur and read back as a literal with GetValeur before the next one overwrites it.
 */
#include "model/StructureTable.h"

#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "platform/Collation.h"
#include "platform/Utf16.h"

namespace kc {

namespace {

std::string Entre(std::string_view texte) {
  std::string r;
  r.reserve(texte.size() + 2);
  r += '\'';
  r += texte;
  r += '\'';
  return r;
}

// Does not look again at what it inserted, so doubling a quote ends. The searched text must not be
// empty, since the search advances by its length.
std::string Remplacer(std::string_view texte, std::string_view quoi, std::string_view par) {
  std::string r;
  size_t debut = 0;
  for (size_t p; (p = texte.find(quoi, debut)) != std::string_view::npos; debut = p + quoi.size()) {
    r.append(texte, debut, p - debut);
    r += par;
  }
  r.append(texte, debut);
  return r;
}

// The first `taille` UTF-16 units of the text; a pair split by the cut loses
// its first half.
std::string CouperUtf16(std::string_view texte, int32_t taille) {
  if (taille <= 0) return {};
  if (platform::LongueurUtf16(texte) <= static_cast<size_t>(taille)) return std::string(texte);
  std::u16string u = platform::Utf8VersUtf16(texte);
  u.resize(static_cast<size_t>(taille));
  // With a size of 3, two letters and an emoji take 4 units; the cut leaves half the emoji, which
  // is dropped, and the two letters remain.
  if (!u.empty() && u.back() >= 0xD800 && u.back() <= 0xDBFF) u.pop_back();
  return platform::Utf16VersUtf8(u);
}

}  // namespace

std::string TStructureChamp::GetDeclaration() const {
  std::string d = Declaration();
  if (FNullInterdit) d += " NOT NULL";
  return d;
}

std::string TStructureChampChaine::Declaration() const { return Format("VARCHAR (%d)", {FTaille}); }

void TStructureChampChaine::AffecterChaine(std::string_view v) {
  FValeurChaine = CouperUtf16(v, FTaille);
  // Done on storing, so the column must already have its dialect. Both sequences are two
  // characters long, so the text still fits FTaille.
  if (FFormatSQLST == FSSQL_Oracle) FValeurChaine = Remplacer(FValeurChaine, "\r\n", "\\n");
}

std::string TStructureChampChaine::GetValeur() const {
  // MySQL by default reads a backslash as an escape character, hence the doubling. Escaping on
  // reading keeps it out of the FTaille limit.
  std::string v = FFormatSQLST == FSSQL_MySQL ? Remplacer(FValeurChaine, "\\", "\\\\") : FValeurChaine;
  return Entre(Remplacer(v, "'", "''"));
}

std::string TStructureChampCardinal::Declaration() const {
  return FFormatSQLST == FSSQL_MySQL ? "INTEGER UNSIGNED" : "INTEGER";
}

std::string TStructureChampCardinal::GetValeur() const { return std::to_string(FValeur); }

std::string TStructureChampReference::GetValeur() const {
  return FValeur == 0 ? "NULL" : TStructureChampCardinal::GetValeur();
}

std::string TStructureChampInteger::GetValeur() const { return std::to_string(FValeur); }

std::string TStructureChampDouble::GetValeur() const { return Entre(FloatToStr(FValeur)); }

std::string TStructureChampDate::Declaration() const { return FFormatSQLST == FSSQL_Oracle ? "DATE" : "DATETIME"; }

std::string TStructureChampDate::GetValeur() const {
  // Here nn is the minutes, mm being the month; the Oracle mask below must describe this same
  // layout.
  const std::string t = FormatDateTime("yyyy-mm-dd hh:nn:ss", FValeurDate);
  if (FFormatSQLST == FSSQL_Oracle) return "To_Date('" + t + "', 'YYYY-MM-DD HH24:MI:SS')";
  return Entre(t);
}

std::string TStructureChampBoolean::Declaration() const { return Format("VARCHAR (%d)", {FTaille}); }

std::string TStructureChampBoolean::GetValeur() const { return Entre(FValeur ? FChaineTrue : FChaineFalse); }

std::string TStructureChampDomaine::GetValeur() const {
  std::string liste;
  for (int w = 1; w <= 53; ++w) {
    if (!FValeur.Contient(w)) continue;
    if (!liste.empty()) liste += ',';
    // With two digits a week, all 53 weeks and their 52 commas make 158 characters, within the
    // declared VARCHAR (160).
    if (w < 10) liste += '0';
    liste += std::to_string(w);
  }
  return Entre(liste);
}

std::string TStructureChampIntegerDynArray::GetValeur() const {
  std::string liste;
  for (size_t i = 0; i < FValeur.size(); ++i) {
    if (i) liste += ',';
    liste += std::to_string(FValeur[i]);
  }
  return Entre(liste);
}

std::string TStructureChampCouleur::GetValeur() const { return std::to_string(ColorToRGB(FValeur)); }

TStructureChamp* TStructureTable::AjouterChamp(std::unique_ptr<TStructureChamp> champ) {
  champ->FFormatSQLST = FFormatSQL;
  FChamps.push_back(std::move(champ));
  // Stays valid when FChamps grows, since the vector moves the owning pointers and not the
  // columns.
  return FChamps.back().get();
}

TStructureChamp* TStructureTable::GetChampDepuisNom(std::string_view nomChamp) const {
  for (const auto& c : FChamps)
    if (platform::ComparerTexte(c->FNom, nomChamp) == 0) return c.get();
  return nullptr;
}

TLigneStructure::TLigneStructure(const TStructureTable& table) {
  // The row borrows the table's columns: the table must outlive it, and two rows of one table
  // share their values.
  for (const auto& c : table.FChamps) FColonnes.SetValeur(c->FNom, c.get());
}

TStructureChamp* GetChamp(TLigneStructure& ligne, std::string_view nom) {
  TObjet* objet = ligne.Colonnes().GetValeur(nom);
  if (!objet) return nullptr;
  auto* champ = dynamic_cast<TStructureChamp*>(objet);
  if (!champ) throw EInvalidCast();
  return champ;
}

}  // namespace kc
