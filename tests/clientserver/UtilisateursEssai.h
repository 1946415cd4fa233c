#pragma once
// Articles of a users base for the tests of the rights and of the users-group
// wrappers.

#include "netbase/BaseUtilisateurs.h"
#include "tests/core/xi/DroitsEssai.h"

namespace essai_droits {

using namespace kc;

inline uint32_t CreerServeur(TBaseXiUTI& x, const char* nom) {
  TypeServeurDonnees s;
  x.XiServeurDonnees()->InitialiserArticle(s);
  s.NomSysteme = nom;
  s.GUID = NouveauGUID().ToString();
  return x.XiServeurDonnees()->Creer(s);
}

// A standard user whose name is his login (names are unique).
inline uint32_t CreerUtilisateur(TBaseXiUTI& x, const char* login) {
  TypeUtilisateur u;
  x.XiUtilisateur()->InitialiserArticle(u);
  u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
  u.Nom = login;
  u.LoginUtilisateur.SetValeurEnClair(login);
  return x.XiUtilisateur()->Creer(u);
}

inline void Affecter(TBaseXiUTI& x, uint32_t utilisateur, uint32_t groupe, uint32_t serveur) {
  TypeAffectationUtilisateur a{0, serveur, groupe, utilisateur, false};
  x.XiAffectationUtilisateur()->Creer(a);
}

}  // namespace essai_droits
