#pragma once
// A users base registered with the data server of this process, and a user
// of its consultation group there connected: he may neither create, modify
// nor delete courses. Everything is undone on destruction.

#include <gtest/gtest.h>

#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

namespace kc::essai_consultant {

// Who is connected: a user of the users base by ident.
class TConnecteParIdent : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 0; }
  uint32_t GetIdentUtilisateur() override { return Ident; }
  uint32_t Ident = 0;
};

struct TConsultantConnecte {
  TConsultantConnecte() {
    InscrireGestionBaseUtilisateurs(Utilisateurs.Gestion);
    TBaseXiUTI& x = Utilisateurs.Xi();
    x.CreerArticlesInitiaux(nullptr, false);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionUtilisateurConnecte::IID,
        Intf<IInterface>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
    TypeServeurDonnees s;
    x.XiServeurDonnees()->InitialiserArticle(s);
    s.NomSysteme = "Planning";
    s.GUID = NouveauGUID().ToString();
    const uint32_t serveur = x.XiServeurDonnees()->Creer(s);
    SetIdentServeurDonneesCourant(x.XiServeurDonnees()->IdentDeNumero(serveur));
    TypeUtilisateur u;
    x.XiUtilisateur()->InitialiserArticle(u);
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    u.Nom = "cons";
    u.LoginUtilisateur.SetValeurEnClair("cons");
    const uint32_t consultant = x.XiUtilisateur()->Creer(u);
    TypeAffectationUtilisateur a{0, serveur, x.XiGroupeUtilisateurs()->ChercherNumeroParNom("Consultation"),
                                 consultant, false};
    EXPECT_NE(a.NumeroGroupeUtilisateurs, 0u);
    x.XiAffectationUtilisateur()->Creer(a);
    Connecte->Ident = x.XiUtilisateur()->IdentDeNumero(consultant);
  }
  ~TConsultantConnecte() {
    SetIdentServeurDonneesCourant(0);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    DesinscrireGestionBaseUtilisateurs();
  }
  TConsultantConnecte(const TConsultantConnecte&) = delete;
  TConsultantConnecte& operator=(const TConsultantConnecte&) = delete;

  essai_uti::TGestionEssai Utilisateurs{"", ""};
  Intf<TConnecteParIdent> Connecte{Nouveau<TConnecteParIdent>()};
};

}  // namespace kc::essai_consultant
