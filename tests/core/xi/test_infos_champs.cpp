/*
 * Checks the field metadata that TInfosChamps builds from Boost.Describe descriptions: the
 * flattened field list, comparators, text forms and serialisers. Small types are described first,
 * then the tests call De<T>() and look fields up by name, without regard to case. Some field calls
 * take the address of the whole record, others that of the member inside it, so the two must not
 * be mixed. The last part writes a record of simple types to a memory stream and reads it back.
 */
#include "core/xi/InfosChamps.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/stream/BinaryFormatter.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_xi_infos_champs {

using namespace kc;

namespace tchamps {

enum class TCouleur : uint8_t { Rouge, Vert, Bleu };
BOOST_DESCRIBE_ENUM(TCouleur, Rouge, Vert, Bleu)
enum TPalier : int16_t { PalierBas = -2, PalierHaut = 7, PalierMilieu = 3 };
// The values come out of numerical order (-2, 7, 3), so the bounds need a true minimum and
// maximum: first and last would give -2 and 3, not the expected -2 and 7.
BOOST_DESCRIBE_ENUM(TPalier, PalierBas, PalierHaut, PalierMilieu)
enum class TSansDescription : uint8_t { A, B };

struct TAdresse {
  std::string Ville;
  uint32_t CodePostal = 0;
};
BOOST_DESCRIBE_STRUCT(TAdresse, (), (Ville, CodePostal))

struct TPersonne {
  uint32_t Numero = 0;
  int32_t Solde = 0;
  std::string Nom;
  TAdresse Adresse;
  double Taux = 0;
  bool Actif = false;
  TCouleur Couleur = TCouleur::Rouge;
  TTableauParEnum<TCouleur, int32_t> Poids;
  uint16_t Codes[2] = {};
  double DateModification = 0;
};
// ChampsAplatis compares the whole list of names in this order, so a member added, removed or
// moved here changes its expected result.
BOOST_DESCRIBE_STRUCT(TPersonne, (), (Numero, Solde, Nom, Adresse, Taux, Actif, Couleur, Poids, Codes, DateModification))

// A type with its own behaviour, declared by one specialisation.
struct TCodeInverse {
  uint32_t V = 0;
};

}  // namespace tchamps

}  // namespace essai_core_xi_infos_champs

// A specialisation stays in the template's namespace.
template <>
struct kc::TTraitsChamp<essai_core_xi_infos_champs::tchamps::TCodeInverse> {
  using T = essai_core_xi_infos_champs::tchamps::TCodeInverse;
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  // Reversed order: the larger V sorts first. With 1 against 2 the first test fails and the second
  // holds, giving 1. Subtracting the unsigned values instead would wrap.
  static int32_t Comparer(const T& a, const T& b) { return a.V > b.V ? -1 : (a.V < b.V ? 1 : 0); }
  static void ToStringRepr(const T& v, std::string& s) { s = "#" + std::to_string(v.V); }
  // Skips one leading character, then reads decimal digits: "#42" gives 42. An empty text makes
  // substr throw, and a text without digits makes std::stoul throw, so failure is never reported
  // by false.
  static bool FromStrinRepr(T& v, std::string_view s) {
    v.V = static_cast<uint32_t>(std::stoul(std::string(s.substr(1))));
    return true;
  }
};

namespace essai_core_xi_infos_champs {

namespace tchamps {

struct TAvecCode {
  TCodeInverse Code;
  uint32_t Autre = 0;
};
BOOST_DESCRIBE_STRUCT(TAvecCode, (), (Code, Autre))

std::vector<std::string> Noms(const TInfosChamps& ic) {
  std::vector<std::string> r;
  for (const auto& c : ic.Champs()) r.push_back(c->NomChamp());
  return r;
}

TEST(InfosChamps, BornesDesEnumerations) {
  struct Cas {
    const TTypeInfo* info;
    bool avecBornes;
    int64_t min, max;
  };
  for (const Cas& c : {Cas{InfoType<TCouleur>(), true, 0, 2}, Cas{InfoType<TPalier>(), true, -2, 7},
                       Cas{InfoType<TSansDescription>(), false, 0, 0}, Cas{InfoType<uint32_t>(), false, 0, 0}}) {
    // Names the type in a failure message, since the four cases share the same assertions.
    SCOPED_TRACE(c.info->Nom);
    EXPECT_EQ(c.info->AvecBornes, c.avecBornes);
    EXPECT_EQ(c.info->ValeurMin, c.min);
    EXPECT_EQ(c.info->ValeurMax, c.max);
  }
  EXPECT_EQ(InfoType<TPalier>()->Genre, TTypeKind::tkEnumeration);
  EXPECT_EQ(InfoType<TPalier>()->Taille, 2u);
}

// A composite field is followed by its parts: ten members, plus two for Adresse, three for Poids
// and two for Codes, make 17 entries.
TEST(InfosChamps, ChampsAplatis) {
  auto ic = TInfosChamps::De<TPersonne>();
  EXPECT_EQ(Noms(*ic), (std::vector<std::string>{
                           "Numero", "Solde", "Nom", "Adresse", "Adresse.Ville", "Adresse.CodePostal", "Taux",
                           "Actif", "Couleur", "Poids", "Poids[Rouge]", "Poids[Vert]", "Poids[Bleu]", "Codes",
                           "Codes[0]", "Codes[1]", "DateModification"}));
  const TInfoChamp* v = ic->GetInfoChamp("ADRESSE.VILLE");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->NomChamp(), "Adresse.Ville");
  // Offsets count from the start of the outer record, so a nested field adds its own offset to
  // that of its parent.
  EXPECT_EQ(v->Offset(), offsetof(TPersonne, Adresse) + offsetof(TAdresse, Ville));
  EXPECT_EQ(v->Parent(), ic->GetInfoChamp("adresse"));
  EXPECT_EQ(v->TypeKind(), TTypeKind::tkUString);
  EXPECT_EQ(ic->GetInfoChamp("Inconnu"), nullptr);
  const TInfoChamp* vert = ic->GetInfoChamp("poids[vert]");
  ASSERT_NE(vert, nullptr);
  EXPECT_EQ(vert->Offset(), offsetof(TPersonne, Poids) + sizeof(int32_t));
  // "[*]" selects the elements without the array itself; on a field that has no elements it
  // selects nothing.
  EXPECT_EQ(ic->GetChamps("Poids[*]").size(), 3u);
  EXPECT_EQ(ic->GetChamps("Codes[*]").size(), 2u);
  EXPECT_EQ(ic->GetChamps("Nom").size(), 1u);
  EXPECT_EQ(ic->GetChamps("Nom[*]").size(), 0u);
  EXPECT_EQ(ic->GetInfoChamp("Numero")->ToString(), "Numero @0 : tkInteger");
}

TEST(InfosChamps, ComparateursParType) {
  auto ic = TInfosChamps::De<TPersonne>();
  TPersonne a, b;
  // Builds a comparator on one field. Values set for earlier checks stay in a and b without
  // effect, as the comparator looks at the named field alone.
  auto cmp = [&](const char* nom) {
    std::vector<std::string> n{nom};
    return TComparateurChamps::CreerDepuisChamps(n, *ic)->ComparerArticles(&a, &b);
  };
  // Read as signed, 4294967295 would be -1 and sort below 1.
  a.Numero = 4294967295u;
  b.Numero = 1;
  EXPECT_GT(cmp("Numero"), 0);  // unsigned
  a.Solde = -1;
  b.Solde = 1;
  EXPECT_LT(cmp("Solde"), 0);  // signed
  a.Nom = "dupont";
  b.Nom = "DUPONT";
  EXPECT_EQ(cmp("Nom"), 0);
  b.Nom = "dup\xC3\xB4nt";
  EXPECT_NE(cmp("Nom"), 0);
  a.Taux = 1.0;
  b.Taux = 1.0 + 1e-13;
  EXPECT_EQ(cmp("Taux"), 0);  // within the relative tolerance
  // The tolerance near 1.0 thus lies between the two gaps tried, 1e-13 and 1e-9.
  b.Taux = 1.0 + 1e-9;
  EXPECT_LT(cmp("Taux"), 0);
  a.Couleur = TCouleur::Bleu;
  EXPECT_GT(cmp("Couleur"), 0);
  a.Adresse.CodePostal = 75000;
  b.Adresse.CodePostal = 13000;
  EXPECT_GT(cmp("adresse.codepostal"), 0);
}

TEST(InfosChamps, ComparateurMultiChampsEtInverse) {
  auto ic = TInfosChamps::De<TPersonne>();
  std::vector<std::string> noms{"Nom", "!DateModification"};
  auto c = TComparateurChamps::CreerDepuisChamps(noms, *ic);
  EXPECT_EQ(c->ToString(), "[Nom, !DateModification]");
  TPersonne a, b;
  a.Nom = b.Nom = "x";
  a.DateModification = 10;
  b.DateModification = 20;
  // The names tie, so the dates decide: 10 against 20 would be negative, and the "!" turns it
  // positive. A last argument of 0 compares both fields.
  EXPECT_GT(c->ComparerArticles(&a, &b, 0), 0);  // reversed
  EXPECT_EQ(c->ComparerArticles(&a, &b, 1), 0);  // first field only
}

TEST(InfosChamps, ErreursDeCreation) {
  auto ic = TInfosChamps::De<TPersonne>();
  auto msg = [&](std::string nom) {
    std::vector<std::string> n{nom};
    try {
      TComparateurChamps::CreerDepuisChamps(n, *ic);
    } catch (const EExceptionErreurCreationIndex& e) {
      return e.Message();
    }
    return std::string();
  };
  // The message quotes the name without its "!", so the sign is taken off before the lookup.
  EXPECT_EQ(msg("!Absent"),
            "Erreur lors de la création de l'index : Champ \"Absent\" inexistant ou infos RTTI non renseignées ! : ");
  EXPECT_EQ(msg("Adresse"), "Erreur lors de la création de l'index : par de comparateur pour le champ \"Adresse\"");
  // Built from fields rather than names, the comparator accepts a null entry and shows it as
  // (nil).
  const TInfoChamp* champs[] = {ic->GetInfoChamp("Numero"), nullptr};
  EXPECT_EQ(TComparateurChamps::CreerDepuisInfosChamps(champs)->ToString(), "[Numero, (nil)]");
}

TEST(InfosChamps, TraitsDUnTypeAjoute) {
  auto ic = TInfosChamps::De<TAvecCode>();
  const TInfoChamp* c = ic->GetInfoChamp("Code");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->StringRepr(), nullptr);
  TAvecCode a, b;
  a.Code.V = 1;
  b.Code.V = 2;
  // This comparator takes the members' addresses, whereas StrContenuChamp below takes the
  // record's.
  EXPECT_GT(c->Comparateur()(&a.Code, &b.Code), 0);
  std::string t;
  c->StrContenuChamp(&a, t);
  EXPECT_EQ(t, "#1");
  EXPECT_TRUE(c->StringRepr()->FromStrinRepr(&b.Code, "#42"));
  EXPECT_EQ(b.Code.V, 42u);
}

TEST(InfosChamps, TextesEtListage) {
  auto ic = TInfosChamps::De<TPersonne>();
  TPersonne p;
  p.Numero = 7;
  p.Nom = "Zo\xC3\xA9";
  p.Actif = true;
  p.Couleur = TCouleur::Vert;
  p.Adresse.Ville = "Lyon";
  std::string t;
  ic->GetInfoChamp("Couleur")->StrContenuChamp(&p, t);
  EXPECT_EQ(t, "Vert");
  ic->GetInfoChamp("Actif")->StrContenuChamp(&p, t);
  EXPECT_EQ(t, "True");
  // Filter 1 lists the record Adresse through its sub-fields only; arrays
  // are listed with their elements.
  TDebugStream s;
  ic->AjouterContenuInexistant(s);
  // Counts the fields other than Adresse itself: 17 - 1 = 16, hence 96 bytes.
  size_t n = 0;
  for (const auto& c : ic->Champs())
    if (c->NomChamp() != "Adresse") ++n;
  EXPECT_EQ(s.Octets().size(), n * 6);  // each "<>" as 4 bytes of count + 2
  TDebugStream s2;
  ic->AjouterStrContenu(s2, &p);
  const auto& o = s2.Octets();
  ASSERT_GE(o.size(), 5u);
  // Numero comes first, with the text "7": a count of 1, low byte first, then the character at
  // byte 4.
  EXPECT_EQ(o[0], 1);
  EXPECT_EQ(o[4], '7');
}

}  // namespace tchamps

namespace tchamps {

struct TTousTypes {
  uint32_t C = 0;
  int32_t I = 0;
  uint16_t W = 0;
  bool B = false;
  double D = 0;
  char16_t Ch = 0;
  std::string S;
  TDateTime Dt;
  int64_t SansSerialiseur = 0;
};
BOOST_DESCRIBE_STRUCT(TTousTypes, (), (C, I, W, B, D, Ch, S, Dt, SansSerialiseur))

TEST(InfosChamps, SerialiseursDesChamps) {
  auto ic = TInfosChamps::De<TTousTypes>();
  TTousTypes a;
  a.C = 4000000000u;
  a.I = -7;
  a.W = 65535;
  a.B = true;
  a.D = 2.5;
  a.Ch = u'\u00E9';
  a.S = "\xC3\xA9t\xC3\xA9";
  a.Dt = TDateTime(45000.75);
  TMemoryStream flux;
  Intf<IFormatter> f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &flux, false);
  Intf<IFormatterTypesSimples> fs = f.Query<IFormatterTypesSimples>();
  ASSERT_TRUE(fs);
  for (const auto& c : ic->Champs()) {
    if (c->NomChamp() == "SansSerialiseur") {
      EXPECT_EQ(c->Serialiseur(), nullptr);
      continue;
    }
    ASSERT_NE(c->Serialiseur(), nullptr) << c->NomChamp();
    // The first argument chooses the direction: 0 writes here, 1 reads below.
    c->Serialiseur()(0, c->Adresse(&a), fs.get());
  }
  // Reading must visit the fields in the order they were written, skipping the same one, or values
  // would land in the wrong members.
  flux.SetPosition(0);
  TTousTypes b;
  for (const auto& c : ic->Champs())
    if (c->Serialiseur()) c->Serialiseur()(1, c->Adresse(&b), fs.get());
  EXPECT_EQ(b.C, a.C);
  EXPECT_EQ(b.I, a.I);
  EXPECT_EQ(b.W, a.W);
  EXPECT_EQ(b.B, a.B);
  EXPECT_EQ(b.D, a.D);
  EXPECT_EQ(b.Ch, a.Ch);
  EXPECT_EQ(b.S, a.S);
  EXPECT_EQ(b.Dt, a.Dt);
  // TDateTime compares exactly.
  TTousTypes x, y;
  x.Dt = TDateTime(1.0);
  // Near 1.0 doubles lie about 2.2e-16 apart, so this gap survives in the value, and the date
  // comparator must see it where Taux ignores even 1e-13.
  y.Dt = TDateTime(1.0 + 1e-15);
  EXPECT_LT(ic->GetInfoChamp("Dt")->Comparateur()(&x.Dt, &y.Dt), 0);
}

}  // namespace tchamps

}  // namespace essai_core_xi_infos_champs
