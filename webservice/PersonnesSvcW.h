#pragma once
// What the people interfaces (ushers, students, teachers) share: the
// validity of keys over a table and a kind, one value per record number, a
// change with its unchanged-value shortcut, sorts along an index, the
// CAS identifier changed in steps, the administrator test, and the lookup
// of a reference-list label through its index.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Exception.h"
#include "core/crypto/LoginChiffre.h"
#include "core/text/Format.h"
#include "core/xi/IndexXi.h"
#include "core/xi/XiClientServeur.h"
#include "model/AccesseursServices.h"
#include "model/GenreIndividu.h"
#include "webservice/ChaineComposee.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/TypesSvcW.h"
#include "webservice/VerificationsSvcW.h"

namespace kc {

class TArrayOfNumero;

// Whether the key names a live record of `table` that `deGenre` (given its
// number) accepts; never raises. Key 0 names none.
template <class F>
bool ClePersonneValide(TXiClientServeur_& table, uint32_t cle, F&& deGenre) {
  const uint32_t n = cle == 0 ? 0 : table.NumeroDeIdent(cle);
  return n != 0 && table.ArticleExiste(n) && deGenre(n);
}

// The keys that are valid (`valides`) or those that are not, in input order,
// repetitions kept; never raises.
template <class Cle, class F>
std::vector<Cle> ClesPersonnesSelonValidite(TXiClientServeur_& table, const std::vector<Cle>& cles, bool valides,
                                            F&& deGenre) {
  std::vector<Cle> r;
  for (Cle c : cles)
    if (ClePersonneValide(table, static_cast<uint32_t>(c), deGenre) == valides) r.push_back(c);
  return r;
}

// One value per record number, in order.
template <class T, class F>
std::vector<T> ValeursDeNumeros(const TCardinalDynArray& numeros, F&& lire) {
  std::vector<T> r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) r.push_back(lire(n));
  return r;
}

// The message with the key in its %d.
std::string MessageAvecCle(std::string_view message, uint32_t cle);

// A change: nothing when the stored value equals the new one (exactly);
// otherwise `traitement()`, whose false rejects the operation with
// `messageEchec` formatted with the key.
template <class V, class F>
void ModifierSiDifferent(const V& stocke, const V& nouveau, uint32_t cle, std::string_view messageEchec,
                         F&& traitement) {
  if (stocke == nouveau) return;
  if (!traitement()) RejeterOperation(MessageAvecCle(messageEchec, cle));
}

// The numbers in the order of the index (stable, repetitions kept); a record
// the index does not hold is left out.
TCardinalDynArray TrierNumerosSelonIndex(TIndexComparaison_& index, const TCardinalDynArray& numeros);

// Changes a CAS identifier held as `ancien` (in clear) to `nouveau`: nothing
// when equal; otherwise `ecrire` clears it, then writes the new one. A
// refused clear rejects with `messageEchec` and nothing changed; a refused
// write puts the old identifier back, then rejects with `messageEchec`, with
// one more line when the old one could not be put back.
void ModifierIdentifiantCASEnEtapes(const std::string& ancien, const std::string& nouveau,
                                    const std::function<bool(const TypeLoginChiffre&)>& ecrire,
                                    const std::string& messageEchec);

// A login or password value made from a text in clear.
TypeLoginChiffre LoginDeTexte(std::string_view texte);
TypeMotDePasseChiffre MotDePasseDeTexte(std::string_view texte);

// Rejects with `messageEchec`, " : " and "Opération autorisée seulement pour
// un administrateur" unless the connected user administers the current data
// server (refused when that cannot be told).
void ExigerAdministrateur(const std::string& messageEchec);

// The photo of a teacher or a student (the photo services' kind of person):
// empty without photo (`aUnePhoto` false) and whenever it cannot be read or
// converted; never raises.
TOctetsSoap PhotoIndividu(TBaseXiKC& base, uint32_t numero, bool aUnePhoto, TypeGenreIndividu genre,
                          TKcSvcWFormatPhoto format);
// Stores the photo given in a format as a fitted JPEG: created when the
// person has none, else replaced. Empty bytes reject with "Le paramètre
// 'APhoto' ne peut pas être vide."; bytes that hold no picture raise the
// picture layer's error before anything is called; a refusal of the photo
// service rejects with `messageEchec`.
void ModifierPhotoIndividu(TBaseXiKC& base, uint32_t numero, TypeGenreIndividu genre, TKcSvcWFormatPhoto format,
                           const TOctetsSoap& photo, const std::string& messageEchec);
// Erases the photo of the person `numero()` gives (its key conversion
// inside): any exception, that conversion's included, rejects with
// `messageEchec`.
void EffacerPhotoIndividu(TBaseXiKC& base, const std::function<uint32_t()>& numero, TypeGenreIndividu genre,
                          const std::string& messageEchec);

// After a deletion of the numbers: names in `refus`, in input order and once
// each, the key (`cle`) of every number that `echoue` reports and whose
// record `table` still holds, then raises the composed message when it
// names any.
void SignalerPersonnesNonSupprimees(TypeChaineComposee& refus, const TCardinalDynArray& numeros,
                                    TXiClientServeur_& table, const std::function<bool(uint32_t)>& echoue,
                                    const std::function<uint32_t(uint32_t)>& cle);

// The deletion of an array by `supprimer` (a treatment answering false when
// the call failed, adding the numbers it failed on to its second argument):
// each record once; then names in `refus` the keys of the records it failed
// on, or, when it failed naming none, of the given records still there, and
// raises the composed message when it names any.
void SupprimerEtSignalerRefus(TypeChaineComposee& refus, const TCardinalDynArray& numeros,
                              TXiClientServeur_& table,
                              const std::function<bool(std::span<const uint32_t>, TArrayOfNumero*)>& supprimer,
                              const std::function<uint32_t(uint32_t)>& cle);

// A creation followed by the UID: `creer()` answers the new key (or
// rejects); `affecterIdentifiant(cle)` false rejects with `messageEchec`,
// the person staying.
template <class Cle, class C, class A>
Cle CreerPersonneAvecIdentifiant(C&& creer, A&& affecterIdentifiant, const std::function<std::string()>& messageEchec) {
  const Cle cle = creer();
  if (!affecterIdentifiant(cle)) RejeterOperation(messageEchec());
  return cle;
}

// The number of the entry of a reference list whose `champ` equals `libelle`
// as the index compares (French, case ignored): the one written exactly so
// when there are several, else the first; 0 when none.
template <class T>
uint32_t NumeroDeLibelle(TXiClientServeur_& table, TIndexComparaison<T>& index, std::string T::*champ,
                         const std::string& libelle) {
  T cle{};
  cle.*champ = libelle;
  const std::vector<uint32_t> trouves = index.ListeNumeros(cle);
  for (uint32_t n : trouves)
    if (const T* t = static_cast<const T*>(table.DonneesNumero(n)); t && t->*champ == libelle) return n;
  return trouves.empty() ? 0 : trouves.front();
}

// The entry of a reference list of that label, created by `creer` (which
// answers its number or raises) when the list has none; a failed creation
// rejects with `messageCreation` formatted with the label.
template <class T, class C>
uint32_t NumeroDeLibelleOuCree(TXiClientServeur_& table, TIndexComparaison<T>& index, std::string T::*champ,
                               const std::string& libelle, std::string_view messageCreation, C&& creer) {
  if (const uint32_t n = NumeroDeLibelle(table, index, champ, libelle)) return n;
  uint32_t cree = 0;
  try {
    cree = creer();
  } catch (...) {
    cree = 0;
  }
  if (cree == 0) RejeterOperation(Format(messageCreation, {libelle}));
  return cree;
}

// The entry of a reference list of that label, created through the list's
// service I (`creer(service, numero)`) when the list has none; the base
// without that service counts as a failed creation.
template <class I, class T, class C>
uint32_t EntreeDeListe(TBaseXiKC& base, TXiClientServeur_& table, TIndexComparaison<T>& index,
                       std::string T::*champ, const std::string& libelle, std::string_view messageCreation,
                       C&& creer) {
  return NumeroDeLibelleOuCree(table, index, champ, libelle, messageCreation, [&] {
    Intf<I> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("service");
    uint32_t cree = 0;
    creer(*service, cree);
    return cree;
  });
}

}  // namespace kc
