// Protections, course models and cancellation reasons on the loopback data
// server: a base created anew holds exactly one default reason, made by the
// real reason service; the demo fixture's reserved room and course model
// travel in a download; a client's protection of a course and its new course
// model return after the broadcast, and both the client's copy and a fresh
// download hold them; so do a client's access records and unavailability
// of rooms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/AnnulationsCours.h"
#include "model/Cours.h"
#include "model/DisponibilitesRessources.h"
#include "model/ModelesCours.h"
#include "model/Protections.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "model/services/ModeleCours_idl.h"
#include "model/services/Ressource_idl.h"
#include "modes/BaseServiceWeb.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_protections_bouclage {

using kc::essai::TDonneesConnectees;
using TRaison = std::tuple<std::string, bool, std::string, std::string>;

// Label, default flag, teacher's label and code of each reason.
std::vector<TRaison> Motifs(TBaseXiKC& b) {
  std::vector<TRaison> v;
  for (uint32_t n : b.XiMotifAnnulation()->Numeros()) {
    const TypeMotifAnnulation* m = b.XiMotifAnnulation()->Donnees(n);
    v.emplace_back(m->Libelle, m->EstDefaut, m->LibelleProf, m->CodeProf);
  }
  return v;
}

uint32_t RessourceNommee(TBaseXiKC& b, const std::string& nom) {
  for (uint32_t n : b.XiRessource()->Numeros())
    if (b.XiRessource()->Donnees(n)->Nom == nom) return n;
  return 0;
}

uint32_t ModeleNomme(TBaseXiKC& b, const std::string& nom) {
  for (uint32_t n : b.XiModeleCours()->Numeros())
    if (b.XiModeleCours()->Donnees(n)->Nom == nom) return n;
  return 0;
}

// The parties (genre, copy's name) the protections of a room or a course
// name, in number order.
template <class T, class R>
std::vector<std::pair<TypeGenreAdministre, std::string>> Parties(TBaseXiKC& b, T* table, uint32_t R::*champ,
                                                                 uint32_t article) {
  std::vector<std::pair<TypeGenreAdministre, std::string>> v;
  for (uint32_t n : table->Numeros()) {
    const R* p = table->Donnees(n);
    if (p->*champ != article) continue;
    const TypeAdministre& a = p->Administre;
    const std::string nom = a.Genre == TypeGenreAdministre::User && b.XiCopieUtilisateur()->ArticleExiste(a.NumeroAdministre)
                                ? b.XiCopieUtilisateur()->Donnees(a.NumeroAdministre)->Nom
                                : std::string("?");
    v.emplace_back(a.Genre, nom);
  }
  return v;
}

std::vector<std::pair<TypeGenreAdministre, std::string>> PartiesSalle(TBaseXiKC& b, uint32_t salle) {
  return Parties(b, b.XiProtectionRessource(), &TypeProtectionRessource::NumeroRessource, salle);
}
std::vector<std::pair<TypeGenreAdministre, std::string>> PartiesCours(TBaseXiKC& b, uint32_t cours) {
  return Parties(b, b.XiProtectionCours(), &TypeProtectionCours::NumeroCours, cours);
}

// The peer's connected user: the users base's user of that number.
class TUtilisateurNumero : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return Numero; }
  uint32_t Numero = 0;
};

class ProtectionsBouclage : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(d.Demarrer("protections-" + std::to_string(++numero) + "/")); }
  void TearDown() override {
    ressources = nullptr;
    modeles = nullptr;
    cours = nullptr;
    d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (d.donnees) d.donnees->SetUtilisateurConnecteBase(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }
  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  // The client logged in, its copy downloaded and its services reached.
  void Connecter() {
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    cours = base->GetService<IServiceCours>();
    modeles = base->GetService<IServiceModeleCours>();
    ressources = base->GetService<IServiceRessource>();
    ASSERT_TRUE(cours && modeles && ressources);
  }

  TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServiceCours> cours;
  Intf<IServiceModeleCours> modeles;
  Intf<IServiceRessource> ressources;
  static inline int numero = 0;
};

TEST_F(ProtectionsBouclage, NewBaseHasOneDefaultReasonAndTheFixtureTravels) {
  // The reason service's creation: its labels and its code of the label.
  const std::vector<TRaison> motifs = {{"Annulation", true, "Annulation", "ANNU"}};
  EXPECT_EQ(Motifs(Serveur()), motifs);
  const uint32_t salle = RessourceNommee(Serveur(), TFixtureBouclage::kSalleProtegee);
  ASSERT_NE(salle, 0u);
  const auto parties = PartiesSalle(Serveur(), salle);
  ASSERT_EQ(parties.size(), 1u);
  EXPECT_EQ(parties[0].first, TypeGenreAdministre::User);
  ASSERT_NE(ModeleNomme(Serveur(), TFixtureBouclage::kModeleCours), 0u);

  essai::TelechargerBaseBouclage(*copie.Net);
  EXPECT_EQ(Motifs(*copie.Xi), motifs);
  const uint32_t salleCopie = RessourceNommee(*copie.Xi, TFixtureBouclage::kSalleProtegee);
  ASSERT_NE(salleCopie, 0u);
  EXPECT_EQ(copie.Xi->XiRessource()->Donnees(salleCopie)->Protection, TypeProtectionAcces::AccesProtege);
  EXPECT_EQ(PartiesSalle(*copie.Xi, salleCopie), parties);
  const uint32_t modele = ModeleNomme(*copie.Xi, TFixtureBouclage::kModeleCours);
  ASSERT_NE(modele, 0u);
  const TypeModeleCours* m = copie.Xi->XiModeleCours()->Donnees(modele);
  EXPECT_EQ(m->Duree, 2);
  EXPECT_EQ(copie.Xi->XiTypologieCours()->Donnees(m->NumeroTypologie)->Nom, "Cours");
  EXPECT_EQ(copie.Xi->XiCopieUtilisateur()->Donnees(m->ProprietaireModele)->Nom, parties[0].second);

  // The peer started again on its folder reads them back, the reason
  // unchanged.
  d.donnees.reset();
  d.donnees = std::make_unique<TDonneesBouclage>(d.lien.serveur, d.dossier);
  EXPECT_EQ(Motifs(Serveur()), motifs);
  EXPECT_EQ(PartiesSalle(Serveur(), RessourceNommee(Serveur(), TFixtureBouclage::kSalleProtegee)), parties);
  EXPECT_NE(ModeleNomme(Serveur(), TFixtureBouclage::kModeleCours), 0u);
}

TEST_F(ProtectionsBouclage, CourseProtectionAndNewModelReachTheClientsCopyAndADownload) {
  ASSERT_NO_FATAL_FAILURE(Connecter());
  // The first course of the demo and the user's copy, on the client's side.
  TBaseXiKC& client = *copie.Xi;
  ASSERT_FALSE(client.XiCours()->GetNumerosArticles().empty());
  const uint32_t coursClient = client.XiCours()->GetNumerosArticles().front();
  const uint32_t identCours = client.XiCours()->IdentDeNumero(coursClient);
  const uint32_t copieClient = client.XiCours()->Donnees(coursClient)->Proprietaire;
  ASSERT_NE(copieClient, 0u);
  const std::string nomCopie = client.XiCopieUtilisateur()->Donnees(copieClient)->Nom;
  ASSERT_TRUE(PartiesCours(client, coursClient).empty());

  EXPECT_NO_THROW(cours->CreerProtection(coursClient, TypeGenreAdministre::User, copieClient));
  uint32_t modeleClient = 0;
  EXPECT_NO_THROW(modeles->Creer("Modèle du client", modeleClient));

  // Broadcast before the replies: the client's copy holds both already.
  const std::vector<std::pair<TypeGenreAdministre, std::string>> attendu = {{TypeGenreAdministre::User, nomCopie}};
  EXPECT_EQ(PartiesCours(client, coursClient), attendu);
  ASSERT_NE(modeleClient, 0u);
  ASSERT_TRUE(client.XiModeleCours()->ArticleExiste(modeleClient));
  EXPECT_EQ(client.XiModeleCours()->Donnees(modeleClient)->Nom, "Modèle du client");
  // The model takes the built-in typology, which a new base makes through
  // the typology service.
  EXPECT_EQ(client.XiTypologieCours()->Donnees(client.XiModeleCours()->Donnees(modeleClient)->NumeroTypologie)->Nom,
            "Aucun");
  const uint32_t identModele = client.XiModeleCours()->IdentDeNumero(modeleClient);
  // The peer's base, by ident.
  EXPECT_EQ(PartiesCours(Serveur(), Serveur().XiCours()->NumeroDeIdent(identCours)), attendu);
  EXPECT_NE(Serveur().XiModeleCours()->NumeroDeIdent(identModele), 0u);

  // A fresh download holds them under the same idents.
  essai_produit::TBaseProduitEssai neuve;
  essai::TelechargerBaseBouclage(*neuve.Net);
  const uint32_t coursNeuve = neuve.Xi->XiCours()->NumeroDeIdent(identCours);
  ASSERT_NE(coursNeuve, 0u);
  EXPECT_EQ(PartiesCours(*neuve.Xi, coursNeuve), attendu);
  const uint32_t modeleNeuve = neuve.Xi->XiModeleCours()->NumeroDeIdent(identModele);
  ASSERT_NE(modeleNeuve, 0u);
  EXPECT_EQ(neuve.Xi->XiModeleCours()->Donnees(modeleNeuve)->Nom, "Modèle du client");
  EXPECT_NE(ModeleNomme(*neuve.Xi, TFixtureBouclage::kModeleCours), 0u);
}

// The zones of a resource as (genre, first place, last place, weeks), in
// number order.
std::vector<std::tuple<TypeGenreDisponibilite, int32_t, int32_t, TypeDomaine>> Zones(TBaseXiKC& b, uint32_t r) {
  std::vector<std::tuple<TypeGenreDisponibilite, int32_t, int32_t, TypeDomaine>> v;
  for (uint32_t n : b.XiDisponibiliteRessource()->GetDisponibilitesDeRessource(r)) {
    const TypeDisponibiliteRessource* z = b.XiDisponibiliteRessource()->Donnees(n);
    v.emplace_back(z->Genre, z->PlaceDebut, z->PlaceFin, z->DomaineDisponibilite);
  }
  return v;
}

TEST_F(ProtectionsBouclage, RoomAccessRecordsAndUnavailabilityReachTheClientsCopyAndADownload) {
  ASSERT_NO_FATAL_FAILURE(Connecter());
  TBaseXiKC& client = *copie.Xi;
  const uint32_t reservee = RessourceNommee(client, TFixtureBouclage::kSalleProtegee);
  const uint32_t salle = RessourceNommee(client, "Salle 101");
  ASSERT_TRUE(reservee != 0 && salle != 0);
  const uint32_t identReservee = client.XiRessource()->IdentDeNumero(reservee);
  const uint32_t identSalle = client.XiRessource()->IdentDeNumero(salle);
  const auto parties = PartiesSalle(client, reservee);
  ASSERT_EQ(parties.size(), 1u);
  // The user's copy, which the reserved room names already.
  uint32_t copieClient = 0;
  for (uint32_t n : client.XiProtectionRessource()->Numeros())
    if (client.XiProtectionRessource()->Donnees(n)->NumeroRessource == reservee)
      copieClient = client.XiProtectionRessource()->Donnees(n)->Administre.NumeroAdministre;
  ASSERT_NE(copieClient, 0u);
  ASSERT_TRUE(PartiesSalle(client, salle).empty());
  // The peer acts for the user of that copy, whom the reserved room admits.
  Intf<TUtilisateurNumero> utilisateur(Nouveau<TUtilisateurNumero>());
  const uint32_t copieServeur =
      Serveur().XiCopieUtilisateur()->NumeroDeIdent(client.XiCopieUtilisateur()->IdentDeNumero(copieClient));
  ASSERT_NE(copieServeur, 0u);
  utilisateur->Numero = Serveur().XiCopieUtilisateur()->Donnees(copieServeur)->NoOriginal;
  d.donnees->SetUtilisateurConnecteBase(
      Intf<IGestionUtilisateurConnecte>(static_cast<IGestionUtilisateurConnecte*>(utilisateur.get())));
  ASSERT_TRUE(Zones(client, reservee).empty());

  // The reserved room keeps its one record; the other room gains one.
  const uint32_t deux[] = {reservee, salle}, une[] = {copieClient};
  Intf<IResultat> r;
  EXPECT_NO_THROW(r = ressources->AjouterProtectionsAuTableau(deux, {}, une, OOT_AnnulerSiErreur));
  EXPECT_EQ(r, nullptr);
  // Monday's first two places, every week.
  TypeResultatModificationDisponibilite resultat = TypeResultatModificationDisponibilite::RMI_Erreur;
  EXPECT_NO_THROW(r = ressources->AjouterUneDisponibilite(reservee, TypeGenreDisponibilite::GRDisponibilite,
                                                          DomainePlein, 0, 0, 0, 1, resultat));
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(resultat, TypeResultatModificationDisponibilite::RMI_OK);

  // Broadcast before the replies: the client's copy holds them already.
  const auto zones = Zones(client, reservee);
  const decltype(zones) attendues = {{TypeGenreDisponibilite::GRDisponibilite, 0, 1, DomainePlein}};
  EXPECT_EQ(zones, attendues);
  EXPECT_EQ(PartiesSalle(client, reservee), parties);
  EXPECT_EQ(PartiesSalle(client, salle), parties);
  // The peer's base, by ident.
  EXPECT_EQ(PartiesSalle(Serveur(), Serveur().XiRessource()->NumeroDeIdent(identSalle)), parties);
  EXPECT_EQ(Zones(Serveur(), Serveur().XiRessource()->NumeroDeIdent(identReservee)), attendues);

  // A fresh download holds them.
  essai_produit::TBaseProduitEssai neuve;
  essai::TelechargerBaseBouclage(*neuve.Net);
  const uint32_t reserveeNeuve = neuve.Xi->XiRessource()->NumeroDeIdent(identReservee);
  const uint32_t salleNeuve = neuve.Xi->XiRessource()->NumeroDeIdent(identSalle);
  ASSERT_TRUE(reserveeNeuve != 0 && salleNeuve != 0);
  EXPECT_EQ(PartiesSalle(*neuve.Xi, reserveeNeuve), parties);
  EXPECT_EQ(PartiesSalle(*neuve.Xi, salleNeuve), parties);
  EXPECT_EQ(Zones(*neuve.Xi, reserveeNeuve), attendues);
}

}  // namespace kc::essai_protections_bouclage
