#pragma once
// The supervisor of a users base registered in the test's process is the
// connected user, whose rights the peer's services read: those of the
// administration group, which a test narrows. The connection is one that
// may change the base (whatever a test before left), until Desinstaller.

#include <gtest/gtest.h>

#include <initializer_list>

#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/DroitsUtilisateurs.h"
#include "core/xi/TablesUtilisateurs.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

namespace kc::essai_superviseur {

// Who is connected, by ident in the users base, and whether he
// administers the data server.
class TConnecteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 0; }
  uint32_t GetIdentUtilisateur() override { return Ident; }
  bool EstAdministrateurServeur(uint32_t) override { return Administrateur; }
  uint32_t Ident = 0;
  bool Administrateur = false;
};

struct TSuperviseurConnecte {
  // Registers the users base and connects its supervisor.
  void Installer() {
    ModePrecedent = GetModeConnexionCourant();
    SetModeConnexionCourant(kModeConnexionModification);
    TBaseXiUTI& x = Utilisateurs.Xi();
    x.CreerArticlesInitiaux(nullptr, false);
    InscrireGestionBaseUtilisateurs(Utilisateurs.Gestion);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionUtilisateurConnecte::IID, Intf<IInterface>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
    ASSERT_NE(x.XiUtilisateur()->NumeroSuperviseur, 0u);
    ASSERT_NE(x.XiGroupeUtilisateurs()->NumeroGroupeAdministration, 0u);
    Connecte->Ident = x.XiUtilisateur()->IdentDeNumero(x.XiUtilisateur()->NumeroSuperviseur);
  }
  void Desinstaller() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    DesinscrireGestionBaseUtilisateurs();
    if (ModePrecedent >= 0) SetModeConnexionCourant(static_cast<uint8_t>(ModePrecedent));
    ModePrecedent = -1;
  }
  // The administration group holds every right of its mask but these.
  void Retirer(std::initializer_list<TypePositionDroit> positions) {
    TypeEnsembleDroits droits = MasqueDroitsAdministration();
    for (TypePositionDroit p : positions) droits.Exclure(CatalogueDroits()[p].Element);
    TXiGroupeUtilisateurs* groupes = Utilisateurs.Xi().XiGroupeUtilisateurs();
    TypeGroupeUtilisateurs g;
    groupes->LireArticleExistant(groupes->NumeroGroupeAdministration, g);
    g.Droits[TypeGenreClientMetier::GCM_VESPRA] = OctetsDroits(droits);
    groupes->Modifier(groupes->NumeroGroupeAdministration, g);
  }

  essai_uti::TGestionEssai Utilisateurs{"", ""};
  Intf<TConnecteEssai> Connecte{Nouveau<TConnecteEssai>()};
  int ModePrecedent = -1;  // none saved
};

}  // namespace kc::essai_superviseur
