#pragma once
// What the operation units share, so that each is written once and the
// units can be compiled together: the limits of the fields that are the
// same wherever the field is, the resource table's own limits, the genres
// of promotions and TD/options, the record of a resource, keys in a
// message, a received date as a day, a sort along an index, an owner's
// name, and the text fields of people (read, checked, changed). Internal to
// webservice/operations.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "core/xi/IndexXi.h"
#include "model/BaseXiKC.h"
#include "model/Couleur.h"
#include "model/Cours.h"
#include "model/RequetesEleves.h"
#include "model/Ressources.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/TypesSoap.h"
#include "webservice/VerificationsSvcW.h"

namespace kc::svcw_operations {

// Lengths that are the same for every record that has the field.
inline constexpr int32_t kLongueurMaxEMail = 100;
inline constexpr int32_t kLongueurMaxTelephone = 20;
inline constexpr int32_t kLongueurMaxIndicatif = 20;
inline constexpr int32_t kLongueurMaxCivilite = 25;
inline constexpr int32_t kLongueurMaxIdentifiant = 80;  // the UID
inline constexpr int32_t kLongueurMaxIdentifiantConnexion = 80;
inline constexpr int32_t kLongueurMaxMotDePasse = 50;
inline constexpr int32_t kLongueurMaxVille = 30;
inline constexpr int32_t kLongueurMaxPays = 30;
inline constexpr int32_t kLongueurMaxProvince = 30;

// The resource table's fields (rooms, teachers, promotions, TD/options,
// groupings).
inline constexpr int32_t kLongueurMaxNomRessource = 50;
inline constexpr int32_t kLongueurMaxCodeRessource = 16;
inline constexpr int32_t kLongueurMaxLibelleLongRessource = 73;
inline constexpr uint32_t kEffectifMax = 99999;

// The colour of a new subject, promotion, grouping, TD or option: grey.
inline constexpr TColor kCouleurCreation = 0x808080;

// The bounds of a date the calendar reads (years 1 to 9999).
inline constexpr double kPremierJourLisible = -693593.0;
inline constexpr double kDernierJourLisible = 2958465.0;

// The genres of promotions, and of TDs and options.
inline const TypeEnsembleGenresRessource kGenresPromotions{TypeGenreRessource::Classe};
inline const TypeEnsembleGenresRessource kGenresTDOptions{TypeGenreRessource::TD, TypeGenreRessource::Option};

inline TXiRessource& Ressources(TBaseXiKC& base) { return *base.XiRessource(); }

// The record of a number that comes from a converted key.
inline const TypeRessource& Ressource(TBaseXiKC& base, uint32_t numero) {
  Ressources(base).VerifierArticleExiste(numero);
  return *Ressources(base).Donnees(numero);
}

inline TXiCours& Cours(TBaseXiKC& base) { return *base.XiCours(); }

// The course of a number that comes from a converted key.
inline const TypeCours& Cours(TBaseXiKC& base, uint32_t numero) {
  Cours(base).VerifierArticleExiste(numero);
  return *Cours(base).Donnees(numero);
}

// A message with its keys ("%d", "%0:d", "%1:d", "%2:d").
template <class... C>
std::string AvecCles(const std::string& message, C... cles) {
  return Format(message, {static_cast<unsigned>(cles)...});
}
template <class C>
std::string AvecCle(const std::string& message, C cle) {
  return AvecCles(message, cle);
}

// A key as the number it carries.
uint32_t Cle(auto cle) { return static_cast<uint32_t>(cle); }

// One number as a span, for the treatments that take arrays.
inline std::span<const uint32_t> Un(const uint32_t& numero) { return std::span<const uint32_t>(&numero, 1); }

// The first value of an array reader given one key.
template <class V>
auto Premier(const V& valeurs) {
  return valeurs.at(0);
}

// A date received: the day at 00:00 (no date: day 0).
inline TDateTime JourRecu(const TDateSoap& date) { return JourDeDate(date.Valeur.value_or(TDateTime())); }

// The record numbers ordered along one index (stable; ties by ascending
// record number; duplicates kept).
inline TCardinalDynArray Trier(TIndexComparaison_& index, const TCardinalDynArray& numeros) {
  return index.TrierNumerosArticles(numeros, false);
}

// A user copy as surname and first name; "" for none.
inline std::string NomProprietaire(uint32_t copie) {
  return copie == 0 ? std::string() : NomEtPrenomCopieUtilisateur(copie);
}

// One value per number of converted keys: number by number, the weeks
// (so that an empty array never looks at them) and the value.
template <class T, class F>
std::vector<T> ValeursSurSemaines(const TCardinalDynArray& numeros, const TKcSvcWTableauSemaines& semaines,
                                  F&& valeur) {
  std::vector<T> r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) r.push_back(valeur(n, DomaineDeTableauSemaines(semaines)));
  return r;
}

// A check of length alone, with the message of the field.
template <std::string (*Message)(), int32_t Maximum>
void VerifierLongueur(const std::string& texte) {
  VerifierLongueurMax(texte, Message(), Maximum);
}

// A text field of a person's record (usher, teacher, student): how it is
// read, checked and changed, the message of a refused change, and whether
// the unchanged shortcut ignores case.
struct TChampTextePersonne {
  std::string (*Lire)(TBaseXiKC&, uint32_t);
  void (*Verifier)(const std::string&);
  bool (*Modifier)(uint32_t, const std::string&);
  std::string (*MessageEchec)();
  bool SansCasse = false;
};

// The key first (`numero` converts it), then the check, then the stored
// value (equal: nothing called), then the treatment.
template <class C>
void ModifierChampTexte(TBaseXiKC& base, const TChampTextePersonne& champ, C cle, uint32_t (*numero)(C),
                        const std::string& valeur) {
  const uint32_t n = numero(cle);
  champ.Verifier(valeur);
  const std::string stocke = champ.Lire(base, n);
  if (champ.SansCasse && ComparerChaines(stocke, valeur, NORM_IGNORECASE) == 0) return;
  ModifierSiDifferent(stocke, valeur, static_cast<uint32_t>(cle), champ.MessageEchec(),
                      [&] { return champ.Modifier(n, valeur); });
}

}  // namespace kc::svcw_operations
