// A course created by a client through the loopback data server: the call
// names its subject and resources as idents, the course and its relations
// are made on the peer's base in a real transaction, and their commands
// reach the client's copy before the call returns, so the number answered
// names the client's copy of the new course.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "modes/BaseServiceWeb.h"
#include "tests/model/DomainesEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_creation_cours_bouclage {

using kc::essai::TDonneesConnectees;
using G = TypeGenreRessource;

// The resource and weeks of each relation of the course, by resource ident.
std::vector<std::pair<uint32_t, uint64_t>> Relations(TBaseXiKC& b, uint32_t cours) {
  std::vector<std::pair<uint32_t, uint64_t>> r;
  TXiRelationCours* t = b.XiRelationCours();
  for (uint32_t n : t->GetRelationsDuCours(cours)) {
    const TypeRelationCours* rel = t->Donnees(n);
    r.emplace_back(b.XiRessource()->IdentDeNumero(rel->NumeroRessource), rel->DomaineRelation.Masque());
  }
  std::sort(r.begin(), r.end());
  return r;
}

std::string Echec(const std::function<void()>& faire) {
  try {
    faire();
  } catch (const std::exception& e) {
    const std::string m = e.what();
    return m.empty() ? "?" : m;
  }
  return {};
}

// The user connected on the peer, whose copy makes and owns the courses.
class TSessionBouclage : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 31; }
};

class CreationCoursBouclage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d.Demarrer("creation-cours-" + std::to_string(++numero) + "/"));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    // On the peer's base, before the client downloads it: its user, and
    // what the course names (a subject, a teacher and a room).
    TBaseXiKC& s = Serveur();
    // The peer's user: a copy of user 31, the one connected.
    TypeCopieUtilisateur u;
    s.XiCopieUtilisateur()->InitialiserArticle(u);
    u.Nom = "Créateur";
    u.NoOriginal = 31;
    IdentCopie = s.XiCopieUtilisateur()->IdentDeNumero(s.XiCopieUtilisateur()->Creer(u));
    s.XiCopieUtilisateur()->FSession = Intf<IGestionUtilisateurConnecte>(Nouveau<TSessionBouclage>());
    ASSERT_NE(s.XiPonderation()->GetPonderationInitiale(), 0u);
    // The typology new courses take, as the initial articles of a base
    // created by the product hold it (the peer's fixture has none).
    if (s.XiTypologieCours()->GetTypologieAucun() == 0) {
      TypeTypologieCours t;
      s.XiTypologieCours()->InitialiserArticle(t);
      t.Nom = "Aucun";
      s.XiTypologieCours()->SetTypologieAucun(s.XiTypologieCours()->Creer(t));
    }
    TypeMatiere m;
    s.XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "CREA";
    m.Libelle = "Création";
    IdentMatiere = s.XiMatiere()->IdentDeNumero(s.XiMatiere()->Creer(m));
    const auto ressource = [&](G genre, const char* nom) {
      TypeRessource r;
      s.XiRessource()->InitialiserRessource(r, genre);
      r.Nom = nom;
      return s.XiRessource()->IdentDeNumero(s.XiRessource()->Creer(r));
    };
    IdentProf = ressource(G::Professeur, "Professeur créé");
    IdentSalle = ressource(G::Salle, "Salle créée");
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    cours = base->GetService<IServiceCours>();
    ASSERT_TRUE(cours);
  }
  void TearDown() override {
    cours = nullptr;
    d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }
  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  TBaseXiKC& Client() { return *copie.Xi; }

  TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServiceCours> cours;
  uint32_t IdentMatiere = 0, IdentProf = 0, IdentSalle = 0, IdentCopie = 0;
  static inline int numero = 0;
};

TEST_F(CreationCoursBouclage, CoursEtSesDeuxRelationsChezLeClientAuRetour) {
  const uint32_t matiere = Client().XiMatiere()->NumeroDeIdent(IdentMatiere);
  const uint32_t prof = Client().XiRessource()->NumeroDeIdent(IdentProf);
  const uint32_t salle = Client().XiRessource()->NumeroDeIdent(IdentSalle);
  ASSERT_TRUE(matiere && prof && salle);
  const TypeDomaine semaines = essai_domaines::Intervalle(1, 10), semainesSalle = essai_domaines::Intervalle(3, 6);
  const uint32_t coursClient = Client().XiCours()->GetNbArticles();
  uint32_t cree = 0;
  ASSERT_EQ(Echec([&] {
              cours->Creer(matiere, 2, std::vector<uint32_t>{prof, salle}, {semaines, semainesSalle}, false, semaines,
                           semaines, 10, false, false, TypeOptionsOrdreCours(), cree);
            }),
            "");
  // The number answered names the client's copy of the course, there on
  // return.
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(Client().XiCours()->GetNbArticles(), coursClient + 1);
  const TypeCours* c = Client().XiCours()->Donnees(cree);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->NumeroMatiere, matiere);
  EXPECT_EQ(c->Duree, 2);
  EXPECT_EQ(c->Etat, TypeEtatCours::APoser);
  EXPECT_EQ(c->DomaineCours, semaines);
  EXPECT_EQ(c->NombreSemaines, 10);
  EXPECT_EQ(Client().XiCopieUtilisateur()->IdentDeNumero(c->Proprietaire), IdentCopie);
  EXPECT_EQ(Client().XiCopieUtilisateur()->IdentDeNumero(c->Createur.Numero), IdentCopie);
  const std::vector<std::pair<uint32_t, uint64_t>> attendu = {{IdentProf, semaines.Masque()},
                                                              {IdentSalle, semainesSalle.Masque()}};
  EXPECT_EQ(Relations(Client(), cree), attendu);
  // The peer's base holds the same course under the same ident.
  const uint32_t ident = Client().XiCours()->IdentDeNumero(cree);
  const uint32_t serveur = Serveur().XiCours()->NumeroDeIdent(ident);
  ASSERT_NE(serveur, 0u);
  EXPECT_EQ(Relations(Serveur(), serveur), attendu);
}

}  // namespace kc::essai_creation_cours_bouclage
