#pragma once
// The publication setting of generated password lengths, for the tests: a
// category "Espace" holding the value "LongueurMotDePasse" (changed in
// place when it exists).

#include <string>

#include "model/PublicationSurInternet.h"

namespace essai {

inline void DefinirLongueurMotDePasse(kc::TXiPublicationSurInternet* pub, const std::string& valeur) {
  using namespace kc;
  for (uint32_t n : pub->GetNumerosArticles()) {
    TypePublicationSurInternet r = *pub->Donnees(n);
    if (r.Nom != "LongueurMotDePasse") continue;
    r.Valeur = valeur;
    pub->Modifier(n, r);
    return;
  }
  TypePublicationSurInternet espace;
  pub->InitialiserArticle(espace);
  espace.Nom = "Espace";
  espace.TypeVariable = TypeHttpVariable::TypeHttpCategorie;
  const uint32_t e = pub->Creer(espace);
  TypePublicationSurInternet longueur;
  pub->InitialiserArticle(longueur);
  longueur.IdentPere = pub->IdentDeNumero(e);
  longueur.Nom = "LongueurMotDePasse";
  longueur.TypeVariable = TypeHttpVariable::TypeHttpCardinal;
  longueur.Valeur = valeur;
  pub->Creer(longueur);
}

}  // namespace essai
