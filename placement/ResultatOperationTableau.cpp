/*
 * Collects the outcome of an operation run over many records and carries it across a stream. Each
 * element's result or exception ends in AjouterResultatElement, which updates the success count,
 * the failed and cancelled numbers and the inherited sub-results; EstAnnulation and GetResultat
 * then judge the whole from these. Serialiser and Deserialiser must keep the same field order, and
 * both need the table, since record numbers travel as idents.
 */
#include "placement/ResultatOperationTableau.h"

#include <algorithm>

#include "core/base/Exception.h"
#include "core/stream/ExceptionsNet.h"
#include "core/text/Format.h"
#include "netbase/NetXi.h"

namespace kc {

bool TResultatOperationTableau::EstAnnulation() {
  if (FNbSucces != 0 || FNumerosAnnules.empty()) return false;
  // With failed {4} and cancelled {4, 7} the answer is true; with failed {4, 5} it is false, as 5
  // was not cancelled. An empty failed list passes, so cancellations alone are enough.
  return std::all_of(FNumerosEnEchec.begin(), FNumerosEnEchec.end(), [&](uint32_t n) {
    return std::find(FNumerosAnnules.begin(), FNumerosAnnules.end(), n) != FNumerosAnnules.end();
  });
}

bool TResultatOperationTableau::AjouterExceptionElement(const std::exception& exception, uint32_t numero,
                                                        TypeOptionOperationTableau option) {
  Intf<IResultat> resultat;
  // A cross-cast: it finds the result-carrying interface on any exception class that also
  // implements it, whatever its place in the hierarchy.
  if (auto* avecResultat = dynamic_cast<const IExceptionAvecResultat*>(&exception))
    resultat = const_cast<IExceptionAvecResultat*>(avecResultat)->GetResultat();
  // An exception that carries no result is a failure with its message, never
  // a success.
  if (!resultat) resultat = NouvelleErreur(exception.what());
  AjouterResultatElement(resultat, numero, option);
  return true;
}

bool TResultatOperationTableau::AjouterResultatElement(const Intf<IResultat>& resultat, uint32_t numero,
                                                       TypeOptionOperationTableau option) {
  if (!resultat) {
    ++FNbSucces;
    return true;
  }
  // This very result is not its own sub-result.
  if (Intf<IResultat>(resultat).Query<IInterface>().get() != AsIInterface()) TResultat::AjouterResultat(resultat.get());
  const bool erreur = resultat->EstErreur();
  const bool annulation = resultat->EstAnnulation();
  if (!erreur && !annulation) {
    ++FNbSucces;
    return true;
  }
  // An element that is both cancelled and in error enters both lists, which EstAnnulation depends
  // on. The number is recorded before the raise, so this result is already complete when the
  // exception is created from it.
  if (annulation) FNumerosAnnules.push_back(numero);
  if (erreur) {
    FNumerosEnEchec.push_back(numero);
    if (option == OOT_AnnulerSiErreur) CreerException()->Lever();
  }
  return false;
}

bool TResultatOperationTableau::GetResultat(Intf<IResultat>& resultat, TypeOptionOperationTableau option) {
  resultat = nullptr;
  // The test counts sub-results, not failed numbers: failures noted through AjouterEchec alone
  // still give null here.
  if (option != OOT_ContinuerSiErreurRetourSucces && GetNbResultats() == 0) return false;
  resultat = Intf<IResultat>(CommeResultat());
  return true;
}

namespace {

void EcrireIdents(IFormatter* formateur, TXiClientServeur_& xi, const std::vector<uint32_t>& numeros,
                  bool tolerants) {
  formateur->EcrireInteger(static_cast<int32_t>(numeros.size()));
  for (uint32_t numero : numeros)
    formateur->EcrireCardinal(tolerants ? xi.IdentDeNumero(numero) : xi.IdentDeNumeroOuErreur(numero));
}

void LireIdents(IFormatter* formateur, TXiClientServeur_& xi, std::vector<uint32_t>& numeros) {
  int32_t nombre = 0;
  formateur->LireInteger(nombre);
  // Checked before reserve, at 4 bytes per ident, so that a corrupt count cannot trigger a huge
  // allocation.
  if (!NombreLuAcceptable(formateur, nombre, 4)) throw EReadError();
  numeros.clear();
  numeros.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) {
    uint32_t ident = 0;
    if (formateur->LireCardinal(ident) < 0) throw EReadError();
    numeros.push_back(xi.NumeroDeIdentOuErreur(ident));
  }
}

}  // namespace

void TResultatOperationTableau::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Serialiser(formateur, format);
  if (!FXi) throw Exception("Résultat d'une opération sur un tableau sans table");
  Intf<IPersistanceXi> persistance;
  FXi->GetPersistance(persistance);
  if (!persistance) throw Exception("Résultat d'une opération sur un tableau : la table n'a pas de table réseau");
  std::string tag;
  // The tag precedes the lists because the reader needs it to find the table that turns idents
  // back into numbers.
  persistance->GetNom(tag);
  formateur->EcrireString(tag);
  formateur->EcrireInteger(FNbSucces);
  EcrireIdents(formateur, *FXi, FNumerosEnEchec, FIdentsTolerants);
  EcrireIdents(formateur, *FXi, FNumerosAnnules, FIdentsTolerants);
}

void TResultatOperationTableau::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  std::string tag;
  if (formateur->LireString(tag) < 0) throw EReadError();
  auto* table = dynamic_cast<TNetXi*>(ChercherObjetContexte(formateur, tag));
  if (!table || !table->Xi())
    throw Exception(Format("Résultat d'une opération sur un tableau : la table %s est inconnue de la base", {tag}));
  // Must be set before the lists are read, since LireIdents resolves each ident through this
  // table.
  FXi = table->Xi();
  if (formateur->LireInteger(FNbSucces) < 0) throw EReadError();
  LireIdents(formateur, *FXi, FNumerosEnEchec);
  LireIdents(formateur, *FXi, FNumerosAnnules);
}

}  // namespace kc
