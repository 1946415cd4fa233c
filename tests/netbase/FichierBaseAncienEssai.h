#pragma once
// A writer of product base files in the layout an older version stored, for
// the tests (a fixture, not a feature of the program): the file header of a
// chosen version, the PARAM section in that version's layout, and the DATA
// sections the test gives (taken from a file of the program where the table's
// layout did not change, built from older records with SectionDe, or a
// section of the program rewritten in an older record layout with
// SectionAncienne).
//
// The PARAM layouts written: files from 9.0.0 to 10.x (the blocks before 11,
// the establishment header block below 10.0.1).

#include <algorithm>
#include <array>
#include <boost/describe.hpp>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/settings/TypeVersion.h"
#include "core/stream/BinaryFormatter.h"
#include "netbase/CodecEnregistrement.h"
#include "netbase/NetBase.h"
#include "netbase/NetXi.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/ParametresKCEssai.h"

namespace essai_ancien {

using namespace kc;
using Octs = std::vector<uint8_t>;

// A DATA section: the item's name, the class name written beside it, its body.
struct TSectionDonnee {
  std::string Nom;
  std::string Classe;
  Octs Corps;
};

// The parts of a base file of the program (header, PARAM content, DATA
// sections), as its writer laid them out.
struct TImageBase {
  Octs Entete;  // the 84 bytes before the PARAM section
  Octs Parametres;
  std::vector<TSectionDonnee> Sections;

  const TSectionDonnee& Section(const std::string& nom) const {
    for (const TSectionDonnee& s : Sections)
      if (s.Nom == nom) return s;
    throw std::out_of_range("section absente : " + nom);
  }
};

namespace detail {
struct TLecteur {
  const Octs& o;
  size_t p = 0;
  uint32_t U32() {
    if (p + 4 > o.size()) throw std::out_of_range("image tronquée");
    const uint32_t v = o[p] | (o[p + 1] << 8) | (o[p + 2] << 16) | (static_cast<uint32_t>(o[p + 3]) << 24);
    p += 4;
    return v;
  }
  Octs Octets(size_t n) {
    if (p + n > o.size()) throw std::out_of_range("image tronquée");
    Octs r(o.begin() + static_cast<std::ptrdiff_t>(p), o.begin() + static_cast<std::ptrdiff_t>(p + n));
    p += n;
    return r;
  }
  std::string Chaine() {
    const auto n = static_cast<int32_t>(U32());
    if (n <= 0) return {};
    const Octs b = Octets(static_cast<size_t>(n));
    return {b.begin(), b.end()};
  }
};
constexpr size_t kTailleEntete = 84;
}  // namespace detail

// A section of older file records, written by hand: the ident counter and
// the count, then each record behind its canary.
template <class F>
std::vector<uint8_t> SectionDe(const std::vector<F>& enregistrements, uint32_t compteur = 0) {
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    uint32_t entete[2] = {compteur, static_cast<uint32_t>(enregistrements.size())};
    for (const F& e : enregistrements) entete[0] = std::max(entete[0], e.Ident);
    f.EcrireOctets(entete, sizeof(entete));
    for (const F& e : enregistrements) {
      f.EcrireCardinal(kCanaryArticle);
      TCodecEnregistrement<F>::Instance().Ecrire(&f, e);
    }
  }
  return essai_net::Octets(flux);
}

// The records of a DATA section of the program, in the layout F it wrote
// them (the ident counter aside).
template <class F>
std::vector<F> EnregistrementsDe(const Octs& corps) {
  TMemoryStream flux;
  if (!corps.empty()) flux.Write(corps.data(), static_cast<int64_t>(corps.size()));
  flux.SetPosition(0);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  uint32_t entete[2] = {0, 0};
  if (f.LireOctets(entete, sizeof(entete)) != static_cast<int32_t>(sizeof(entete)))
    throw std::out_of_range("section tronquée");
  std::vector<F> r(entete[1]);
  for (F& e : r) {
    uint32_t canary = 0;
    f.LireCardinal(canary);
    if (canary != kCanaryArticle) throw std::runtime_error("canari d'article attendu");
    TCodecEnregistrement<F>::Instance().Lire(&f, e);
  }
  return r;
}

namespace detail {
template <class T>
constexpr bool kDecrit = boost::describe::has_describe_members<T>::value;
constexpr unsigned kMembres = boost::describe::mod_any_access | boost::describe::mod_inherited;

// The names of a list of member descriptors, in order.
template <template <class...> class L, class... D>
constexpr std::array<std::string_view, sizeof...(D)> NomsMembres(L<D...>*) {
  return {std::string_view(D::name)...};
}

// The position of the last member named `nom` in the descriptors L, or their
// count when none is: found while compiling, so that a member is matched by
// name without a body instantiated for every pair of members.
template <class L>
constexpr std::size_t DernierMembreNomme(std::string_view nom) {
  constexpr auto noms = NomsMembres(static_cast<L*>(nullptr));
  std::size_t r = noms.size();
  for (std::size_t i = 0; i < noms.size(); ++i)
    if (noms[i] == nom) r = i;
  return r;
}

// Each member of `ancien` takes the member of `courant` of the same name
// when its type takes that value (a text into a short string too); records
// nested in both are copied the same way; the others keep their default.
template <class A, class C>
void CopierMembres(A& ancien, const C& courant) {
  using LC = boost::describe::describe_members<C, kMembres>;
  boost::mp11::mp_for_each<boost::describe::describe_members<A, kMembres>>([&](auto da) {
    constexpr std::size_t i = DernierMembreNomme<LC>(decltype(da)::name);
    if constexpr (i < boost::mp11::mp_size<LC>::value) {
      using DC = boost::mp11::mp_at_c<LC, i>;
      auto& cible = ancien.*da.pointer;
      const auto& source = courant.*DC::pointer;
      using TA = std::remove_cvref_t<decltype(cible)>;
      using TC = std::remove_cvref_t<decltype(source)>;
      if constexpr (std::is_assignable_v<TA&, const TC&>)
        cible = source;
      else if constexpr (kDecrit<TA> && kDecrit<TC>)
        CopierMembres(cible, source);
    }
  });
}
}  // namespace detail

// A record of an older layout A from the program's record C: the members of
// the same name (see detail::CopierMembres).
template <class A, class C>
A EnAncien(const C& courant) {
  A a{};
  detail::CopierMembres(a, courant);
  return a;
}

// The section `nom` of a file of the program rewritten in the older record
// layout A of the reader class `classe`: each record C copied member by
// member, then given to `ajuster` (units, values an older program left).
template <class C, class A>
TSectionDonnee SectionAncienne(const std::string& nom, const Octs& corps, const std::string& classe,
                               const std::function<void(const C&, A&)>& ajuster = {}) {
  std::vector<A> anciens;
  for (const C& c : EnregistrementsDe<C>(corps)) {
    anciens.push_back(EnAncien<A>(c));
    if (ajuster) ajuster(c, anciens.back());
  }
  uint32_t compteur = 0;
  if (corps.size() >= 4) compteur = corps[0] | (corps[1] << 8) | (corps[2] << 16) | (static_cast<uint32_t>(corps[3]) << 24);
  return {nom, classe, SectionDe(anciens, compteur)};
}

// Splits a file image written by the program (no CMD section).
inline TImageBase Decouper(const Octs& image) {
  TImageBase r;
  detail::TLecteur l{image};
  r.Entete = l.Octets(detail::kTailleEntete);
  if (l.Chaine() != "PARAM") throw std::runtime_error("PARAM attendu");
  r.Parametres = l.Octets(l.U32());
  while (l.p < image.size()) {
    if (l.Chaine() != "DATA") throw std::runtime_error("DATA attendu");
    TSectionDonnee s;
    s.Nom = l.Chaine();
    s.Classe = l.Chaine();
    s.Corps = l.Octets(l.U32());
    r.Sections.push_back(std::move(s));
  }
  return r;
}

// The PARAM content of a file of version `v` (9.0.0 <= v < 11.0.0), from the
// blocks of a base of the program (`base`, its parameter objects' values):
// the blocks whose layout did not change as the program writes them, the
// others in their older layout (the automatic tasks with fixed values).
inline Octs ParametresAvant11(TNetBase& base, const TypeVersion& v) {
  using essai_parametres::Ecrire;
  using essai_parametres::TOctets;
  if (v < TypeVersion{9, 0, 0} || !(v < TypeVersion{11, 0, 0}))
    throw std::invalid_argument("versions 9.0.0 à 10.x seulement");
  const bool dix = !(TypeVersion(v, 3) < TypeVersion{10, 0, 0});
  auto bloc = [&](const char* tag) { return Ecrire(*base.ParametresBase().GetParametre(tag)); };
  auto sans = [](Octs o, size_t fin) {
    o.resize(o.size() - fin);
    return o;
  };
  TOctets o;
  auto ajouter = [&](const Octs& b) { o.o.insert(o.o.end(), b.begin(), b.end()); };
  auto canary = [&] { o.Cardinal(0xFFEFCDABu); };
  ajouter(Octs(24, 0));
  ajouter(bloc("TPS"));
  ajouter(bloc("DP"));
  // The hour labels: six-character short strings, four flags from 10.0.0
  // (two before).
  {
    o.Chaine("LIBH");
    const Octs t = bloc("TPS");
    // The places per day: the next-to-last cardinal of the time block.
    const size_t n = t.size();
    const uint32_t places = t[n - 8] | (t[n - 7] << 8) | (t[n - 6] << 16) | (static_cast<uint32_t>(t[n - 5]) << 24);
    for (uint32_t p = 0; p < 2 * places; ++p) {
      o.ChaineCourte6("08h00");
      for (int k = 0; k < (dix ? 4 : 2); ++k) o.Booleen(true);
    }
  }
  ajouter(bloc("SIT"));
  ajouter(bloc("STPR"));
  // The configuration: without the grid labels' kind and the attachments'
  // size (11.0.0, 12.0.0), nor the internships and the currency below 10.
  ajouter(sans(bloc("CFG"), dix ? 8 : 13));
  o.Chaine("");
  // The automatic tasks in their layout before 11.
  o.Chaine("C:\\notes").Booleen(false).Octet(0).Reel(0).Entier(1).Octet(0);  // PRMEXPCARNELIS
  canary();
  o.Booleen(false).Entier(1).Chaine("C:\\sauv").Reel(0);  // PRMSAUV
  canary();
  o.Booleen(false).Reel(0).Entier(1).Chaine("C:\\arch").Reel(0).Booleen(false);  // PRMARCHV
  canary();
  for (int k = 0; k <= (dix ? 15 : 11); ++k)  // PRMEXPTXT
    o.Chaine("").Chaine("").Chaine("").Chaine("").Booleen(false).Octet(0).Reel(0).Entier(1);
  for (int k = 0; k <= (dix ? 16 : 12); ++k)  // PRMIMPTXT
    o.Chaine("").Chaine("").Booleen(false).Octet(0).Reel(0).Entier(1);
  const uint32_t masque = dix ? 0x0FDF : 0x01DF;
  for (int k = 0; k < 19; ++k)  // PRMEXPICAL
    if (masque & (1u << k)) o.Chaine("").Chaine("").Chaine(".ics").Booleen(false).Octet(0).Reel(0).Entier(1).Booleen(false).Booleen(false);
  o.Booleen(false).Chaine("C:\\mono").Entier(1).Reel(0);  // PRMSAUVMONO
  o.Chaine("").Booleen(false).Octet(0).Reel(0).Entier(1).Octet(0).Chaine("base.sql");  // PRMEXPSQL
  if (dix) o.Octet(0);
  canary();
  // The establishment header, kept in the parameters below 10.0.1: no logo.
  if (v < TypeVersion{10, 0, 1}) {
    o.Chaine("ETAB").Cardinal(0).Booleen(false).Cardinal(100).Cardinal(100);
    o.Booleen(true).Booleen(true).Booleen(false).Booleen(false).Cardinal(0);
    for (int i = 0; i < 5; ++i) o.Chaine(i == 0 ? "Université" : "").Booleen(true).Chaine("Arial").Octet(10).Octet(0).Octet(0).Octet(0).Entier(0);
  }
  // The translation changes: their list lived here before 11 (none).
  ajouter(bloc("ModifTraduction"));
  o.Entier(0);
  if (dix) {
    ajouter(bloc("INDISPO"));
    // The properties: without the hosted flag, the options and the check
    // (11.0.0).
    ajouter(sans(bloc("PROPRIETES"), 6));
  }
  ajouter(Octs(8, 0));
  return o.o;
}

// A base file of version `v`: the header of `image` (a file of the program)
// with that version, the PARAM content given, the DATA sections given in the
// order `image` holds them (a table is read after those it refers to), those
// it lacks last.
inline Octs FichierAncien(const TImageBase& image, const TypeVersion& v, const Octs& parametres,
                          std::vector<TSectionDonnee> sections) {
  auto rang = [&](const TSectionDonnee& s) {
    for (size_t i = 0; i < image.Sections.size(); ++i)
      if (image.Sections[i].Nom == s.Nom) return i;
    return image.Sections.size();
  };
  std::stable_sort(sections.begin(), sections.end(),
                   [&](const TSectionDonnee& a, const TSectionDonnee& b) { return rang(a) < rang(b); });
  essai_parametres::TOctets o;
  o.o = image.Entete;
  // The version: four numbers from offset 20; the count of DATA sections at 36.
  for (size_t i = 0; i < 4; ++i) {
    const uint32_t n = i < v.Numeros.size() ? v.Numeros[i] : 0;
    for (size_t k = 0; k < 4; ++k) o.o[20 + 4 * i + k] = static_cast<uint8_t>(n >> (8 * k));
  }
  const auto nombre = static_cast<uint32_t>(sections.size());
  for (size_t k = 0; k < 4; ++k) o.o[36 + k] = static_cast<uint8_t>(nombre >> (8 * k));
  o.Chaine("PARAM").Cardinal(static_cast<uint32_t>(parametres.size()));
  o.o.insert(o.o.end(), parametres.begin(), parametres.end());
  for (const TSectionDonnee& s : sections) {
    o.Chaine("DATA").Chaine(s.Nom).Chaine(s.Classe).Cardinal(static_cast<uint32_t>(s.Corps.size()));
    o.o.insert(o.o.end(), s.Corps.begin(), s.Corps.end());
  }
  return o.o;
}

inline void EcrireFichier(const std::string& chemin, const Octs& octets) {
  std::ofstream(chemin, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
}

}  // namespace essai_ancien
