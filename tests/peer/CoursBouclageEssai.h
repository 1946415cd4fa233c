#pragma once
// A client of the loopback data server whose peer's base holds a few
// courses of the test's making: the peer is a data server with the
// connection logged, the courses name a subject and a typology of their own
// and the base's unit weighting, and are owned by a user copy; the client
// then downloads the base and reaches the course service through its
// remote proxies.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/services/Cours_idl.h"
#include "modes/BaseServiceWeb.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"
#include "tests/placement/RacineEssai.h"

namespace kc::essai_cours_bouclage {

class CoursBouclage : public testing::Test {
 protected:
  // `nom`: the peer's folder; `nombre` courses, each made simple and owned,
  // then given its shape by `preparer` (its rank from 0).
  void Demarrer(const std::string& nom, int nombre, const std::function<void(TypeCours&, int)>& preparer) {
    ASSERT_TRUE(d.Demarrer(nom));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    TBaseXiKC& s = Serveur();
    essai_placement::TypeReferencesCours refs;
    TypeMatiere m;
    s.XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "BOUCL";
    refs.Matiere = s.XiMatiere()->Creer(m);
    refs.Ponderation = s.XiPonderation()->GetPonderationInitiale();
    ASSERT_NE(refs.Ponderation, 0u);
    TypeTypologieCours ty;
    s.XiTypologieCours()->InitialiserArticle(ty);
    ty.Nom = "Bouclage";
    refs.Typologie = s.XiTypologieCours()->Creer(ty);
    TypeCopieUtilisateur u;
    s.XiCopieUtilisateur()->InitialiserArticle(u);
    u.Nom = "Proprietaire";
    const uint32_t proprietaire = s.XiCopieUtilisateur()->Creer(u);
    for (int i = 0; i < nombre; ++i) {
      TypeCours c;
      s.XiCours()->InitialiserArticle(c);
      c.Proprietaire = c.Createur.Numero = c.DernierModifiant.Numero = proprietaire;
      essai_placement::NommerReferencesCours(refs, c);
      c.ParenteCours = TypeParenteCours::CoursSimple;
      preparer(c, i);
      IdentsCours.push_back(s.XiCours()->IdentDeNumero(s.XiCours()->Creer(c)));
    }
    CompleterBaseServeur(s);
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    cours = base->GetService<IServiceCours>();
    ASSERT_TRUE(cours);
  }
  // What a test adds to the peer's base after the courses, before the
  // client downloads it.
  virtual void CompleterBaseServeur(TBaseXiKC&) {}
  void TearDown() override {
    cours = nullptr;
    if (d.lien.interlocuteur) d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }

  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  // The course of that ident on each side (0: none).
  uint32_t CoursClient(uint32_t ident) { return copie.Xi->XiCours()->NumeroDeIdent(ident); }
  uint32_t CoursServeur(uint32_t ident) { return Serveur().XiCours()->NumeroDeIdent(ident); }

  essai::TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServiceCours> cours;
  std::vector<uint32_t> IdentsCours;
};

}  // namespace kc::essai_cours_bouclage
