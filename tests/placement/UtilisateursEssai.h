#pragma once
// A published root with a users base for the tests of rights: user "dupont"
// connected, its copy in the base, and another user's copy.

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/RacineEssai.h"

namespace kc::essai_utilisateurs {

// Who is connected: a user of the users base by number.
class TConnecteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return Numero; }
  uint32_t Numero = 0;
};

struct TRacineAvecUtilisateurs {
  TRacineAvecUtilisateurs() {
    Racine->InitialiserParametres();
    Racine->CreerArticlesInitiaux(nullptr, false);
    Utilisateur = Base.Utilisateur("dupont");
    Connecter(Utilisateur);
    Copie = CopieDe(Utilisateur, "Dupont");
    AutreCopie = CopieDe(Base.Utilisateur("autre"), "Autre");
  }
  // The connected user (0: nobody).
  void Connecter(uint32_t utilisateur) { static_cast<TConnecteEssai*>(Connecte.get())->Numero = utilisateur; }
  // A new copy of the user in the base.
  uint32_t CopieDe(uint32_t utilisateur, const char* nom) {
    TypeCopieUtilisateur c;
    Racine->XiCopieUtilisateur()->InitialiserArticle(c);
    c.NoOriginal = utilisateur;
    c.Nom = nom;
    return Racine->XiCopieUtilisateur()->Creer(c);
  }
  // A new copy of the users base's group in the base.
  uint32_t CopieDeGroupe(uint32_t groupe, const char* nom) {
    TypeCopieGroupeUtilisateur c;
    Racine->XiCopieGroupeUtilisateur()->InitialiserArticle(c);
    c.NoOriginal = groupe;
    c.Nom = nom;
    return Racine->XiCopieGroupeUtilisateur()->Creer(c);
  }

  // A new course of that kind, protected and owned by the other user's copy.
  uint32_t CoursProtege(const essai_placement::TypeReferencesCours& refs, TypeParenteCours parente) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(refs, c);
    c.Protection = TypeProtectionAcces::AccesProtege;
    c.Proprietaire = AutreCopie;
    c.ParenteCours = parente;
    return Racine->XiCours()->Creer(c);
  }

  essai::TBaseUtilisateursInstallee Base;
  Intf<IGestionUtilisateurConnecte> Connecte = NouvelleInterface<IGestionUtilisateurConnecte, TConnecteEssai>();
  TPossede<TBaseXiKC> Racine{TBaseXiKC::Creer(0, Connecte)};
  uint32_t Utilisateur = 0, Copie = 0, AutreCopie = 0;
};

}  // namespace kc::essai_utilisateurs
