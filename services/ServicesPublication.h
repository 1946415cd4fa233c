#pragma once
// Three small services of a base's publication:
// - TServiceModificationTraduction: the base's own wordings of interface
//   texts (a default text and the text shown instead) and whether they
//   replace the defaults; after each call that changes them the base's
//   subscribers get one notice (INotifieurModificationTraduction).
// - TServicePublicationSurInternet: the variables of the internet
//   publication (a tree of named, typed values); no transaction and no
//   check of their own.
// - TServiceURL: a list of URLs by name.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Publication_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceModificationTraduction : public TImplemente<TServiceKC, IServiceModificationTraduction> {
 public:
  using TImplemente::TImplemente;

  // The setting of the base's block, then the notice; no transaction.
  void ModifierAvecRemplacement(bool AAvecRemplacement) override;
  // In one transaction, per position: a text for a default that has none is
  // created, an other text replaces the stored one, an empty text deletes
  // the default's wording (nothing when it has none); then the notice.
  // Arrays of different lengths: "Contexte d'appel incorrect", nothing
  // changed.
  void ModifierOuAjouterTraductions(std::span<const std::string> AValeursDefauts,
                                    std::span<const std::string> AValeursModifiees) override;

 protected:
  void DeclarerService() override;

 private:
  void Notifier();
};

class TServicePublicationSurInternet : public TImplemente<TServiceKC, IServicePublicationSurInternet> {
 public:
  using TImplemente::TImplemente;

  // The value is also the default value.
  void Creer(uint32_t AIdentPere, const std::string& ANom, uint32_t AIndice, const std::string& AValeur,
             TypeHttpVariable ATypeVariable, uint32_t& ANumeroCree, bool APublie, bool AModifie) override;
  // Written only when the value or the mark differs; an unmarked value
  // becomes the default value too.
  void ModifierValeur(uint32_t ANumeroPublicationSurInternet, const std::string& AValeur, bool AModifie) override;
  void ModifierIndice(uint32_t ANumeroPublicationSurInternet, uint32_t AIndice) override;
  // Only when the publication differs: it and the mark are written.
  void ModifierPublie(uint32_t ANumeroPublicationSurInternet, bool APublie, bool AModifie) override;
  void Supprimer(uint32_t ANumeroPublicationSurInternet) override;

 protected:
  void DeclarerService() override;
};

class TServiceURL : public TImplemente<TServiceKC, IServiceURL> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroURL, const std::string& ANom) override;
  // Each URL deleted in a transaction of its own; under OOT_AnnulerSiErreur
  // one transaction encloses the array, and a failure deletes nothing.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauURL, TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
