#pragma once
// A users base for the tests of the data model: its users, groups, data
// servers and assignments, registered in the extension registry as the
// users-base lookup for the lifetime of the object, with the current data
// server set to the first server (ident 42) meanwhile.

#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/TablesUtilisateurs.h"

namespace essai {

using namespace kc;

class TRechercheBaseUtilisateursEssai : public TImplemente<TObjetInterfacable, IRechercheBaseUtilisateurs> {
 public:
  uint32_t NumeroServeurDonnees(uint32_t ident) override { return ident == 42 ? FServeur : 0; }
  uint32_t NumeroUtilisateur(uint32_t) override { return 0; }
  TXiUtilisateur* GetXiUtilisateur() override { return FUtilisateurs.get(); }
  TXiGroupeUtilisateurs* GetXiGroupeUtilisateurs() override { return FGroupes.get(); }
  TXiAffectationUtilisateur* GetXiAffectationUtilisateur() override { return FAffectations.get(); }

  TPossede<TXiUtilisateur> FUtilisateurs{Nouveau<TXiUtilisateur>(nullptr)};
  TPossede<TXiGroupeUtilisateurs> FGroupes{Nouveau<TXiGroupeUtilisateurs>(nullptr)};
  TPossede<TXiServeurDonnees> FServeurs{Nouveau<TXiServeurDonnees>()};
  TPossede<TXiAffectationUtilisateur> FAffectations{
      Nouveau<TXiAffectationUtilisateur>(FGroupes.get(), FServeurs.get(), FUtilisateurs.get())};
  uint32_t FServeur = 1;
};

struct TBaseUtilisateursInstallee {
  TBaseUtilisateursInstallee() {
    TSingletonDictionnaireExtensions::AjouterExtension(IRechercheBaseUtilisateurs::IID,
                                                       Intf<IInterface>(Base.get()));
    SetIdentServeurDonneesCourant(42);
  }
  ~TBaseUtilisateursInstallee() {
    SetIdentServeurDonneesCourant(0);
    TSingletonDictionnaireExtensions::SupprimerExtension(IRechercheBaseUtilisateurs::IID);
  }
  TRechercheBaseUtilisateursEssai& Recherche() { return *static_cast<TRechercheBaseUtilisateursEssai*>(Base.get()); }
  // A user of the users base, number answered.
  uint32_t Utilisateur(const char* nom) {
    TypeUtilisateur u;
    Recherche().FUtilisateurs->InitialiserArticle(u);
    u.Nom = nom;
    u.LoginUtilisateur.SetValeurEnClair(nom);
    return Recherche().FUtilisateurs->Creer(u);
  }
  uint32_t Groupe(const char* nom, TypeGenreAutorisation autorisations) {
    TypeGroupeUtilisateurs g;
    Recherche().FGroupes->InitialiserArticle(g);
    g.Nom = nom;
    g.Autorisations = autorisations;
    return Recherche().FGroupes->Creer(g);
  }
  void Affecter(uint32_t utilisateur, uint32_t groupe, uint32_t serveur) {
    TypeAffectationUtilisateur a{0, serveur, groupe, utilisateur, false};
    Recherche().FAffectations->Creer(a);
  }

  Intf<IRechercheBaseUtilisateurs> Base = NouvelleInterface<IRechercheBaseUtilisateurs, TRechercheBaseUtilisateursEssai>();
};

}  // namespace essai
