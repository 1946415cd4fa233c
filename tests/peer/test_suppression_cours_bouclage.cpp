// Courses deleted by a client through the loopback data server, for the
// supervisor of a users base registered in the process: forcing the rights
// from the client does not stand in for the right to delete courses; with
// that right the course goes on the peer's base and from the client's copy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/ProxiesBaseCliente.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/DroitsUtilisateurs.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/services/Cours_idl.h"
#include "modes/BaseServiceWeb.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "placement/ResultatOperationTableau.h"
#include "tests/model/DomainesEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/netbase/BaseUtilisateursEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"
#include "tests/placement/RacineEssai.h"

namespace kc::essai_suppression_cours_bouclage {

using essai::TDonneesConnectees;

std::string Echec(const std::function<void()>& faire) {
  try {
    faire();
  } catch (const std::exception& e) {
    const std::string m = e.what();
    return m.empty() ? "?" : m;
  }
  return {};
}

// The user connected in this process, by ident in the users base.
class TConnecteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 0; }
  uint32_t GetIdentUtilisateur() override { return Ident; }
  uint32_t Ident = 0;
};

class SuppressionCoursBouclage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d.Demarrer("suppression-cours-" + std::to_string(++numero) + "/"));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    // Two placed courses on the peer's base, before the client downloads it.
    TBaseXiKC& s = Serveur();
    essai_placement::TypeReferencesCours refs;
    TypeMatiere m;
    s.XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "SUPPR";
    refs.Matiere = s.XiMatiere()->Creer(m);
    refs.Ponderation = s.XiPonderation()->GetPonderationInitiale();
    ASSERT_NE(refs.Ponderation, 0u);
    TypeTypologieCours ty;
    s.XiTypologieCours()->InitialiserArticle(ty);
    ty.Nom = "Suppressions";
    refs.Typologie = s.XiTypologieCours()->Creer(ty);
    TypeCopieUtilisateur u;
    s.XiCopieUtilisateur()->InitialiserArticle(u);
    u.Nom = "Proprietaire";
    const uint32_t proprietaire = s.XiCopieUtilisateur()->Creer(u);
    for (int i = 0; i < 2; ++i) {
      TypeCours c;
      s.XiCours()->InitialiserArticle(c);
      c.Proprietaire = c.Createur.Numero = c.DernierModifiant.Numero = proprietaire;
      essai_placement::NommerReferencesCours(refs, c);
      c.ParenteCours = TypeParenteCours::CoursSimple;
      c.DomaineCours = c.DomainePotentiel = essai_domaines::Intervalle(1, 10);
      c.NombreSemaines = 10;
      c.Etat = TypeEtatCours::Pose;
      c.Place = 2 + 4 * i;
      c.Duree = 1;
      IdentsCours.push_back(s.XiCours()->IdentDeNumero(s.XiCours()->Creer(c)));
    }
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    cours = base->GetService<IServiceCours>();
    ASSERT_TRUE(cours);
    // The supervisor of a users base is connected: the administration
    // group's rights, which the test narrows.
    TBaseXiUTI& x = Utilisateurs.Xi();
    x.CreerArticlesInitiaux(nullptr, false);
    InscrireGestionBaseUtilisateurs(Utilisateurs.Gestion);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionUtilisateurConnecte::IID, Intf<IInterface>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
    ASSERT_NE(x.XiUtilisateur()->NumeroSuperviseur, 0u);
    Connecte->Ident = x.XiUtilisateur()->IdentDeNumero(x.XiUtilisateur()->NumeroSuperviseur);
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    DesinscrireGestionBaseUtilisateurs();
    cours = nullptr;
    d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }
  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  uint32_t CoursClient(uint32_t ident) { return copie.Xi->XiCours()->NumeroDeIdent(ident); }
  uint32_t CoursServeur(uint32_t ident) { return Serveur().XiCours()->NumeroDeIdent(ident); }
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

  TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServiceCours> cours;
  std::vector<uint32_t> IdentsCours;
  essai_uti::TGestionEssai Utilisateurs{"", ""};
  Intf<TConnecteEssai> Connecte{Nouveau<TConnecteEssai>()};
  static inline int numero = 0;
};

TEST_F(SuppressionCoursBouclage, ForcerLesDroitsDuClientNeRemplacePasLeDroitDeSupprimer) {
  const uint32_t ident = IdentsCours[0];
  ASSERT_NE(CoursClient(ident), 0u);
  ASSERT_NE(CoursServeur(ident), 0u);
  const std::vector<uint32_t> tableau{CoursClient(ident)};

  Retirer({DU_SupprimerCours});
  ASSERT_FALSE(PeutSupprimerCours());
  ASSERT_TRUE(PeutModifierCours());
  Intf<IResultat> r;
  EXPECT_EQ(Echec([&] {
              r = cours->SupprimerTableau(tableau, DomainePlein, true, true, false, 0, OOT_ContinuerSiErreur);
            }),
            "");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->EstErreur());
  Intf<IResultatOperationTableau> t = r.Query<IResultatOperationTableau>();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), tableau);
  EXPECT_NE(CoursServeur(ident), 0u);
  EXPECT_NE(CoursClient(ident), 0u);

  // With the right, the course goes on both sides by the time the call
  // returns; the other course stays.
  Retirer({});
  ASSERT_TRUE(PeutSupprimerCours());
  EXPECT_EQ(Echec([&] {
              r = cours->SupprimerTableau(tableau, DomainePlein, false, true, false, 0, OOT_ContinuerSiErreur);
            }),
            "");
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  EXPECT_EQ(CoursServeur(ident), 0u);
  EXPECT_EQ(CoursClient(ident), 0u);
  EXPECT_NE(CoursServeur(IdentsCours[1]), 0u);
  EXPECT_NE(CoursClient(IdentsCours[1]), 0u);
}

}  // namespace kc::essai_suppression_cours_bouclage
