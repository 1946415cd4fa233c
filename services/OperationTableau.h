#pragma once
// The operations of the business services on arrays of records (names
// ending in "Tableau"): the single-record operation runs on each element in
// array order, and the array result records its outcome.
// - An element that returns counts as a success.
// - An element that raises an exception derived from kc::Exception is
//   recorded with its result (or a TErreur with its message);
//   OOT_AnnulerSiErreur then raises the array result at the first failure
//   (the elements before stay done, those after are not run); the other
//   options go on. Other exceptions go on to the caller.
// - The result: the array result when the option is
//   OOT_ContinuerSiErreurRetourSucces or it holds element results; else null.
// No transaction surrounds the loop, except in the all-or-nothing variant
// (only where a service asks for it): under OOT_AnnulerSiErreur the whole
// array runs in one transaction, which the first failure rolls back.

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "core/base/Exception.h"
#include "netbase/SupDuplication.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceKC.h"

namespace kc {

enum class TypeGenreOperationTableau { Creation, Modification, Suppression };

// A new array result of that kind, on `table`, with its ident tolerance.
Intf<IEditionResultatOperationTableau> CreerResultatOperationTableau(TypeGenreOperationTableau genre,
                                                                     TXiClientServeur_* table,
                                                                     bool identsTolerants = false);

// One element of an array operation: runs `operation()` and records its
// outcome against `numero` (under OOT_AnnulerSiErreur a failure raises the
// array result itself). For the loops that are not one pass over numbers.
template <class F>
void ExecuterElementTableau(IEditionResultatOperationTableau& resultat, uint32_t numero,
                            TypeOptionOperationTableau option, F&& operation) {
  try {
    operation();
  } catch (const Exception& e) {
    resultat.AjouterExceptionElement(e, numero, option);
    return;
  }
  resultat.AjouterSucces();
}

// What an array operation answers: the array result, or null (see above).
inline Intf<IResultat> ResultatOperationTableau(IEditionResultatOperationTableau& resultat,
                                                TypeOptionOperationTableau option) {
  Intf<IResultat> r;
  resultat.GetResultat(r, option);
  return r;
}

// Runs `operation(numero)` on each number; answers the array result (or null).
template <class F>
Intf<IResultat> ExecuterOperationTableau(TypeGenreOperationTableau genre, TXiClientServeur_* table,
                                         std::span<const uint32_t> numeros, TypeOptionOperationTableau option,
                                         F&& operation, bool identsTolerants = false) {
  Intf<IEditionResultatOperationTableau> resultat = CreerResultatOperationTableau(genre, table, identsTolerants);
  for (uint32_t numero : numeros) ExecuterElementTableau(*resultat, numero, option, [&] { operation(numero); });
  return ResultatOperationTableau(*resultat, option);
}

// Runs `operation(numero)`, which answers a result, on each number: a null or
// successful result counts as a success, another is the element's outcome
// (a failure with that result as sub-result); answers the array result (or
// null).
template <class F>
Intf<IResultat> ExecuterOperationTableauResultats(TypeGenreOperationTableau genre, TXiClientServeur_* table,
                                                  std::span<const uint32_t> numeros,
                                                  TypeOptionOperationTableau option, F&& operation) {
  Intf<IEditionResultatOperationTableau> resultat = CreerResultatOperationTableau(genre, table);
  for (uint32_t numero : numeros) {
    Intf<IResultat> r;
    try {
      r = operation(numero);
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, numero, option);
      continue;
    }
    resultat->AjouterResultatElement(r, numero, option);
  }
  return ResultatOperationTableau(*resultat, option);
}

// The all-or-nothing variant: under OOT_AnnulerSiErreur the loop runs in a
// transaction of `service`, ended on the array result (a failure, or any
// exception, rolls back every element); the other options as above.
template <class F>
Intf<IResultat> ExecuterOperationTableauToutOuRien(TServiceBaseTransactionnel& service,
                                                   TypeGenreOperationTableau genre, TXiClientServeur_* table,
                                                   std::span<const uint32_t> numeros,
                                                   TypeOptionOperationTableau option, F&& operation,
                                                   bool identsTolerants = false) {
  if (option != OOT_AnnulerSiErreur)
    return ExecuterOperationTableau(genre, table, numeros, option, std::forward<F>(operation), identsTolerants);
  return service.ExecuterEnTransactionAvecResultat([&] {
    return ExecuterOperationTableau(genre, table, numeros, option, std::forward<F>(operation), identsTolerants);
  });
}

// The name of a copy of `origine`: the first candidate of the copy-name
// generator (at most `taille` characters) for which `pris(candidate)` is
// false, or the last one tried when `essais` run out.
template <class F>
std::string NomDeCopieLibreSelon(const std::string& origine, int32_t taille, int32_t essais, F&& pris) {
  TNomCopie noms;
  noms.Init(origine, "", "", taille, essais, false);
  std::string candidat = noms.ProchainNomDestination();
  while (pris(candidat) && !noms.NombreMaximalEssaiAtteint()) candidat = noms.ProchainNomDestination();
  return candidat;
}

// The same, the candidates taken being those an article of the index holds
// in its Libelle.
template <class T>
std::string NomDeCopieLibre(const std::string& origine, TIndexComparaison<T>& libelles, int32_t taille,
                            int32_t essais) {
  return NomDeCopieLibreSelon(origine, taille, essais, [&](const std::string& candidat) {
    return !libelles.ListeNumerosDe(&T::Libelle, candidat).empty();
  });
}

// The duplication of an array (a creation array result): `dupliquer(numero)`
// answers the number of each element's copy; the copies are given back in
// ascending order in `copies`, those made before a failure that leaves the
// call (OOT_AnnulerSiErreur) included: they stay, and the caller learns them.
template <class F>
Intf<IResultat> DupliquerTableauCroissant(TXiClientServeur_* table, std::span<const uint32_t> numeros,
                                          std::vector<uint32_t>& copies, TypeOptionOperationTableau option,
                                          F&& dupliquer) {
  copies.clear();
  std::set<uint32_t> faites;
  const auto rendre = [&] { copies.assign(faites.begin(), faites.end()); };
  try {
    Intf<IResultat> r = ExecuterOperationTableau(TypeGenreOperationTableau::Creation, table, numeros, option,
                                                 [&](uint32_t n) { faites.insert(dupliquer(n)); });
    rendre();
    return r;
  } catch (...) {
    rendre();
    throw;
  }
}

}  // namespace kc
