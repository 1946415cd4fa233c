#pragma once
// A users base as the frame registers it (one users table), for the tests
// of what the data model reads from it.

#include <string>

#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/TablesUtilisateurs.h"

namespace essai {

using namespace kc;

class TBaseUtilisateursEssai : public TImplemente<TObjetInterfacable, IRechercheBaseUtilisateurs> {
 public:
  ~TBaseUtilisateursEssai() override { FUtilisateurs->Free(); }
  uint32_t NumeroServeurDonnees(uint32_t) override { return 0; }
  uint32_t NumeroUtilisateur(uint32_t) override { return 0; }
  TXiUtilisateur* GetXiUtilisateur() override { return FUtilisateurs; }
  TXiUtilisateur* FUtilisateurs = new TXiUtilisateur(nullptr);
};

// A users base registered in the extension registry for the lifetime of
// the object.
struct TBaseUtilisateursInstallee {
  TBaseUtilisateursInstallee() : Base(NouvelleInterface<IRechercheBaseUtilisateurs, TBaseUtilisateursEssai>()) {
    TSingletonDictionnaireExtensions::AjouterExtension(IRechercheBaseUtilisateurs::IID, Intf<IInterface>(Base.get()));
  }
  ~TBaseUtilisateursInstallee() { TSingletonDictionnaireExtensions::SupprimerExtension(IRechercheBaseUtilisateurs::IID); }
  TBaseUtilisateursInstallee(const TBaseUtilisateursInstallee&) = delete;
  TBaseUtilisateursInstallee& operator=(const TBaseUtilisateursInstallee&) = delete;

  TXiUtilisateur* Utilisateurs() { return Base->GetXiUtilisateur(); }
  Intf<IRechercheBaseUtilisateurs> Base;
};

}  // namespace essai
