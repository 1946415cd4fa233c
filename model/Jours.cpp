/*
 * Converts between dates, weekdays, grid columns and week numbers, and keeps sorted sets of
 * resource references. Week dates come from shifting a date inside its own week, with a per-thread
 * cache for week 1. In the resource set, Dichotomy finds an element or its place, the single Add
 * inserts there, and the bulk Add and operator+ go through Fusionner; all of them rely on the
 * first FCount items being sorted and distinct.
 */
#include "model/Jours.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/Exception.h"
#include "model/Domaine.h"
#include "platform/Casse.h"

namespace kc {

int TJourKC::JourKCDuJourDeDate(TDateTime date) { return TMethodesCalendrier::JourIso(date); }

TDateTime TJourKC::DateDuJourKCDeLaMemeSemaineQueDate(int jourKC, TDateTime date) {
  // Shifts by whole days, so the time of day stays: from a Wednesday (3), day 1 is two days
  // earlier and day 7 four days later.
  return TDateTime(date.Valeur() + (jourKC - JourKCDuJourDeDate(date)));
}

namespace {
// The seven dates of week 1 for the last first date asked, per thread.
struct TCacheSemaine1 {
  bool Valide = false;
  double PremiereDate = 0;
  std::array<double, 8> Dates{};
};
thread_local TCacheSemaine1 tCacheSemaine1;
}  // namespace

TDateTime TJourKC::DateDuJourKCEtDeLaSemaineNumero(int jourKC, int noSemaine, TDateTime premiereDate) {
  TCacheSemaine1& c = tCacheSemaine1;
  if (!c.Valide || c.PremiereDate != premiereDate.Valeur()) {
    for (int j = 1; j <= 7; ++j) c.Dates[j] = DateDuJourKCDeLaMemeSemaineQueDate(j, premiereDate).Valeur();
    c.PremiereDate = premiereDate.Valeur();
    c.Valide = true;
  }
  // A day outside 1 to 7 has no cached slot and is computed directly; slot 0 is not used.
  double jour = (jourKC >= 1 && jourKC <= 7) ? c.Dates[static_cast<size_t>(jourKC)]
                                             : DateDuJourKCDeLaMemeSemaineQueDate(jourKC, premiereDate).Valeur();
  // Week 3 adds 14 days to the week 1 date, and week 0 gives the week before.
  return TDateTime(jour + 7.0 * (noSemaine - 1));
}

std::string TJourKC::JourToStr(int jourKC, bool nomLong, bool toutEnMajuscules, bool initialeEnMajuscule) {
  // Platform days: Sunday 1, Monday 2 .. Saturday 7.
  int jourPlateforme = (jourKC >= 0 && jourKC <= 6) ? jourKC + 1 : 1;
  std::string nom = TMethodesCalendrier::NomJourToStr(jourPlateforme, nomLong);
  if (toutEnMajuscules) return platform::MajusculesSimples(nom);
  if (initialeEnMajuscule && !nom.empty()) {
    // Extends the first letter over its UTF-8 continuation bytes (10xxxxxx), so that a two-byte
    // letter is not split.
    size_t n = 1;
    while (n < nom.size() && (static_cast<uint8_t>(nom[n]) & 0xC0) == 0x80) ++n;
    return platform::MajusculesSimples(nom.substr(0, n)) + nom.substr(n);
  }
  return nom;
}

int TJourKC::CompterJours(TypeEnsembleJoursKC jours) { return jours.Nombre(); }

int TJourKC::ChercherLePremierJour(TypeEnsembleJoursKC jours) {
  for (int j = 1; j <= 7; ++j)
    if (jours.Contient(static_cast<TypeJourKC>(j))) return j;
  return 1;
}

int TJourKC::ChercherLeDernierJour(TypeEnsembleJoursKC jours) {
  for (int j = 7; j >= 1; --j)
    if (jours.Contient(static_cast<TypeJourKC>(j))) return j;
  return 1;
}

TypeEnsembleJoursKC TJourKC::CardinalEnEnsembleJoursKC(uint32_t valeur) {
  // Only the low byte counts: 0x106 is read as 0x06, days 1 and 2.
  uint8_t o = static_cast<uint8_t>(valeur & 0xFF);
  return TypeEnsembleJoursKC::DepuisOctets(&o);
}

std::string TJours::JoursEnTexte() const {
  std::string t;
  for (int j = 1; j <= 7; ++j) {
    if (!Contient(j)) continue;
    if (!t.empty()) t += ", ";
    t += TJourKC::JourToStr(j, true, false, false);
  }
  return t;
}

int TJoursOuvres::IJourDansLaGrilleEnIJourKC(int jourDansLaGrille) const {
  // Counts the working days met: with Monday, Tuesday and Thursday worked, column 2 is day 4.
  int colonne = 0;
  for (int j = 1; j <= 7; ++j) {
    if (!Contient(j)) continue;
    if (colonne == jourDansLaGrille) return j;
    ++colonne;
  }
  return 1;
}

int TJoursOuvres::IJourKCEnIJourDansLaGrille(int jourKC, int premierJourDeGrille) const {
  // Starts from the plain distance and takes off the days not worked before jourKC: from 1 to 4
  // with day 3 off, 3 - 1 = 2. Whether jourKC itself is worked is not checked.
  int r = jourKC - premierJourDeGrille;
  for (int d = premierJourDeGrille; d < jourKC; ++d)
    if (!Contient(d)) --r;
  return r;
}

uint32_t TMethodesGenresRessources::GenresRessourcesExEnCardinal(TypeGenresRessourcesEx g) {
  // The first octet is the low one: octets 0x05 and 0x01 give 0x0105, which
  // CardinalEnGenresRessourcesEx splits back the same way.
  return static_cast<uint32_t>(g.Octets()[0]) | (static_cast<uint32_t>(g.Octets()[1]) << 8);
}

TypeGenresRessourcesEx TMethodesGenresRessources::CardinalEnGenresRessourcesEx(uint32_t v) {
  uint8_t o[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
  return TypeGenresRessourcesEx::DepuisOctets(o);
}

std::string TMethodesGenresRessources::Libelle(TypeGenreRessourceEx g) {
  // Kinds 6 to 8 take their own names, so a set's text names each kind once.
  static constexpr const char* kLibelles[] = {"ProfesseurEx",  "GroupeEx",    "ClasseEx",  "PartieEx",
                                              "SalleEx",       "EleveEx",     "ResponsableEx", "PersonnelEx",
                                              "MatiereEx",     "PartitionEx", "InvalideEx"};
  return g <= InvalideEx ? kLibelles[g] : std::string();
}

std::string TMethodesGenresRessources::Texte(TypeGenresRessourcesEx g) {
  std::string t;
  for (int k = 0; k <= 15; ++k) {
    if (!g.Contient(static_cast<TypeGenreRessourceEx>(k))) continue;
    if (!t.empty()) t += ", ";
    t += Libelle(static_cast<TypeGenreRessourceEx>(k));
  }
  return t;
}

bool TypeEnsembleRessourceEx::Dichotomy(const TypeRessourceEx& x, int32_t& ouInserer, int32_t borneInf) const {
  // The search starts at borneInf, so x must not belong before it. Among numbers 2, 5, 9 of one
  // kind, 6 is not found and ouInserer becomes 2.
  int32_t bas = borneInf < 0 ? 0 : borneInf, haut = FCount - 1;
  while (bas <= haut) {
    int32_t m = bas + (haut - bas) / 2;
    const TypeRessourceEx& e = FItems[static_cast<size_t>(m)];
    if (e == x) {
      ouInserer = m;
      return true;
    }
    if (e < x)
      bas = m + 1;
    else
      haut = m - 1;
  }
  ouInserer = bas;
  return false;
}

bool TypeEnsembleRessourceEx::Contains(const TypeRessourceEx& x) const {
  int32_t p;
  return Dichotomy(x, p);
}

bool TypeEnsembleRessourceEx::Add(const TypeRessourceEx& x) {
  int32_t p = FCount;
  // An element above the last one skips the search and is appended, so ascending input costs no
  // shifting.
  if (FCount > 0 && !(FItems[static_cast<size_t>(FCount - 1)] < x)) {
    if (Dichotomy(x, p)) return false;
  }
  if (static_cast<size_t>(FCount) == FItems.size())
    FItems.resize(FCount <= 7 ? 8 : static_cast<size_t>(FCount + FCount / 2));
  std::move_backward(FItems.begin() + p, FItems.begin() + FCount, FItems.begin() + FCount + 1);
  FItems[static_cast<size_t>(p)] = x;
  ++FCount;
  return true;
}

void TypeEnsembleRessourceEx::Fusionner(const TypeEnsembleRessourceEx& autre) {
  // Sized for two sets with nothing in common; shared elements are written once, so the count
  // comes from the end that set_union returns.
  TypeRessourceExDynArray r(static_cast<size_t>(FCount + autre.FCount));
  auto fin = std::set_union(FItems.begin(), FItems.begin() + FCount, autre.FItems.begin(),
                            autre.FItems.begin() + autre.FCount, r.begin());
  FCount = static_cast<int32_t>(fin - r.begin());
  FItems = std::move(r);
}

void TypeEnsembleRessourceEx::Add(const TypeRessourceEx* elements, size_t nombre) {
  // Sorts the input in a set of its own and merges once, where AddNotSorted may shift this set's
  // items for each element.
  TypeEnsembleRessourceEx nouveaux;
  for (size_t i = 0; i < nombre; ++i) nouveaux.Add(elements[i]);
  Fusionner(nouveaux);
}

void TypeEnsembleRessourceEx::AddNotSorted(const TypeRessourceEx* elements, size_t nombre) {
  for (size_t i = 0; i < nombre; ++i) Add(elements[i]);
}

void TypeEnsembleRessourceEx::Assign(const TypeRessourceEx* elements, size_t nombre) {
  FCount = 0;
  // Makes all the slots at once so that Add does not grow them; duplicates leave the count below
  // nombre. The elements must not lie in this set's own storage, which is overwritten first.
  FItems.assign(nombre, TypeRessourceEx{});
  for (size_t i = 0; i < nombre; ++i) Add(elements[i]);
}

const TypeRessourceEx& TypeEnsembleRessourceEx::operator[](int32_t indice) const {
  // With 3 elements, -1 becomes 2 and -3 becomes 0, while -4 stays negative and raises.
  if (indice < 0) indice += FCount;
  if (indice < 0 || indice >= FCount) throw ERangeError("Erreur de vérification d'étendue");
  return FItems[static_cast<size_t>(indice)];
}

TypeEnsembleRessourceEx operator+(const TypeEnsembleRessourceEx& a, const TypeEnsembleRessourceEx& b) {
  TypeEnsembleRessourceEx r = a;
  r.Fusionner(b);
  return r;
}

}  // namespace kc
