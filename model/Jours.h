#pragma once
// Days of the week numbered the product's way (Monday 1 .. Sunday 7), sets of
// days, the working days of the grid, references to resources (a kind and a
// record number) and sorted sets of them (the kinds of data families are in
// model/GenreFamilles.h, included here).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/EnumSet.h"
#include "model/GenreFamilles.h"

namespace kc {

enum TypeJourKC_Base : uint8_t { KC_Bidon = 0, KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi, KC_Samedi, KC_Dimanche };
using TypeJourKC = TypeJourKC_Base;  // 1..7
using TypeJourSemaine = int;         // 0..6, Monday 0
// One byte: bit d is day d; bit 0 stays clear.
using TypeEnsembleJoursKC = EnumSet<TypeJourKC_Base, 1, 7>;

struct TJourKC {
  static int JourKCDuJourDeDate(TDateTime date);
  static TypeJourSemaine IJourKCEnIJourOuvreDesLibrairies(int jourKC) { return jourKC - 1; }
  static TDateTime DateDuJourKCDeLaMemeSemaineQueDate(int jourKC, TDateTime date);
  // Week 1 is the Monday-to-Sunday week holding `premiereDate`. The seven
  // dates of week 1 are kept per thread for the last first date asked.
  static TDateTime DateDuJourKCEtDeLaSemaineNumero(int jourKC, int noSemaine, TDateTime premiereDate);
  static std::string JourToStr(int jourKC, bool nomLong, bool toutEnMajuscules, bool initialeEnMajuscule);
  static int CompterJours(TypeEnsembleJoursKC jours);
  // 1 for the empty set.
  static int ChercherLePremierJour(TypeEnsembleJoursKC jours);
  static int ChercherLeDernierJour(TypeEnsembleJoursKC jours);
  static uint32_t EnsembleJoursKCEnCardinal(TypeEnsembleJoursKC jours) { return jours.Octets()[0]; }
  static TypeEnsembleJoursKC CardinalEnEnsembleJoursKC(uint32_t valeur);
};

class TJours {
 public:
  TJours() = default;
  virtual ~TJours() = default;
  virtual void SetValeur(TypeEnsembleJoursKC valeur) {
    if (!(valeur == FValeur)) FValeur = valeur;
  }
  TypeEnsembleJoursKC Valeur() const { return FValeur; }
  int Count() const { return TJourKC::CompterJours(FValeur); }
  int RecupererLePremierJour() const { return TJourKC::ChercherLePremierJour(FValeur); }
  int RecupererLeDernierJour() const { return TJourKC::ChercherLeDernierJour(FValeur); }
  bool Contient(TDateTime date) const { return Contient(TJourKC::JourKCDuJourDeDate(date)); }
  bool Contient(int jourKC) const { return jourKC >= 1 && jourKC <= 7 && FValeur.Contient(static_cast<TypeJourKC>(jourKC)); }
  // "lundi, mercredi": the long names, Monday first.
  std::string JoursEnTexte() const;

 protected:
  TypeEnsembleJoursKC FValeur;
};

class TJoursOuvres : public TJours {
 public:
  TJoursOuvres() { FValeur = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi, KC_Samedi}; }
  bool EstUnJourOuvre(TDateTime date) const { return Contient(date); }
  bool EstUnJourOuvre(int jourKC) const { return Contient(jourKC); }
  // The day at the 0-based grid column (working days from Monday); 1 when none.
  int IJourDansLaGrilleEnIJourKC(int jourDansLaGrille) const;
  int IJourKCEnIJourDansLaGrille(int jourKC, int premierJourDeGrille) const;
};

enum TypeGenreRessourceEx : uint8_t {
  ProfesseurEx = 0, GroupeEx, ClasseEx, PartieEx, SalleEx, EleveEx, ResponsableEx, PersonnelEx, MatiereEx, PartitionEx,
  InvalideEx
};
using TypeGenresRessourcesEx = EnumSet<TypeGenreRessourceEx, 0, 15>;

struct TMethodesGenresRessources {
  static uint32_t GenresRessourcesExEnCardinal(TypeGenresRessourcesEx g);
  static TypeGenresRessourcesEx CardinalEnGenresRessourcesEx(uint32_t v);
  static std::string Libelle(TypeGenreRessourceEx g);
  // The labels of the kinds, in increasing order, separated by ", ".
  static std::string Texte(TypeGenresRessourcesEx g);
};

struct TypeRessourceEx {
  TypeGenreRessourceEx Genre = ProfesseurEx;
  uint32_t Numero = 0;

  void Init(TypeGenreRessourceEx genre, uint32_t numero) {
    Genre = genre;
    Numero = numero;
  }
  void InitInvalide() { Init(InvalideEx, 0); }
  friend bool operator==(const TypeRessourceEx&, const TypeRessourceEx&) = default;
  friend bool operator<(const TypeRessourceEx& a, const TypeRessourceEx& b) {
    return a.Genre != b.Genre ? a.Genre < b.Genre : a.Numero < b.Numero;
  }
};
using TypeRessourceExDynArray = std::vector<TypeRessourceEx>;

// A set of references kept sorted (kind, then number) without duplicates.
struct TypeEnsembleRessourceEx {
  int32_t FCount = 0;
  TypeRessourceExDynArray FItems;  // may be longer than the count

  void Clear() { FCount = 0; }
  int32_t Count() const { return FCount; }
  bool Add(const TypeRessourceEx& x);
  void Add(std::initializer_list<TypeRessourceEx> liste) { Add(liste.begin(), liste.size()); }
  void Add(const TypeRessourceEx* elements, size_t nombre);
  void AddNotSorted(const TypeRessourceEx* elements, size_t nombre);
  void Assign(const TypeRessourceEx* elements, size_t nombre);
  bool Contains(const TypeRessourceEx& x) const;
  bool Dichotomy(const TypeRessourceEx& x, int32_t& ouInserer, int32_t borneInf = 0) const;
  TypeRessourceExDynArray Items() const { return TypeRessourceExDynArray(FItems.begin(), FItems.begin() + FCount); }
  // A negative index counts from the end; outside the set raises ERangeError.
  const TypeRessourceEx& operator[](int32_t indice) const;
  friend TypeEnsembleRessourceEx operator+(const TypeEnsembleRessourceEx& a, const TypeEnsembleRessourceEx& b);

 private:
  void Fusionner(const TypeEnsembleRessourceEx& autre);
};


}  // namespace kc
