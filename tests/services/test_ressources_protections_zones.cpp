// The access records of protected resources and the wishes and
// unavailabilities entered as days x places: the request's intervals, the
// locked weeks, the room-group rules, the order of the array twins, the
// refusals (rights, protected rooms, input outside the grid), the parties
// that need no record, the calls from outside, a TD taking its class's
// zones, and the version patcher giving TD and options their class's zones.
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "clientserver/orders/AppelExterieur.h"
#include "model/DisponibilitesRessources.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/AutorisationsProfesseurs.h"
#include "netbase/ListePatcheursNetBaseKC.h"
#include "placement/AccesSalles.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/model/DomainesEssai.h"
#include "tests/services/RessourcesEssai.h"
#include "tests/services/ZonesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_ressources_protections_zones {

using namespace kc;
using essai_services::MessageElement;
using essai_services::Ressources;
using essai_services::TypeDroitsRefuses;
using essai_zones::TypeZone;
using G = TypeGenreRessource;
using D = TypeDroitRessource;
using RMD = TypeResultatModificationDisponibilite;
using GA = TypeGenreAutorisation;

namespace {

constexpr auto Voeu = TypeGenreDisponibilite::GRVoeu;
constexpr auto Indispo = TypeGenreDisponibilite::GRDisponibilite;
using V = std::vector<uint32_t>;
using Z = std::vector<TypeZone>;

TypeDomaine Semaines(int de, int a) { return essai_domaines::Intervalle(de, a); }

// A week grid of 10 places a day, Monday to Saturday.
class ZonesRessources : public Ressources {
 protected:
  void SetUp() override {
    Ressources::SetUp();
    Racine->ParametresTemps()->SetPlacesParJour(10);
    ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParSemaine(), 60);
    Prof = Ressource(G::Professeur, "Durand");
  }
  uint32_t Ressource(G genre, const std::string& nom, int32_t nombreSalles = 1) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    if (genre == G::Salle) r.NombreSalles = nombreSalles;
    return Racine->XiRessource()->Creer(r);
  }
  // A room group and its rooms.
  uint32_t GroupeDeSalles(const std::string& nom, const V& salles) {
    const uint32_t g = Ressource(G::Salle, nom, static_cast<int32_t>(salles.size()) + 1);
    for (uint32_t s : salles) Impl->LierRessources(g, s);
    EXPECT_EQ(Racine->RequetesSalles()->GetSallesDuGroupe(g), salles);
    return g;
  }
  void Proteger(uint32_t n) {
    TypeRessource r = R(n);
    r.Protection = TypeProtectionAcces::AccesProtege;
    r.Proprietaire = 0;
    Racine->XiRessource()->Modifier(n, r);
  }
  // A zone written as it stands.
  void Zone(uint32_t n, TypeGenreDisponibilite g, int32_t debut, int32_t fin, TypeDomaine d) {
    Intf<IResultat> ignore;
    Impl->AjouterDisponibiliteRessource(n, debut, fin, g, d, ignore);
  }
  // The resource's zones, sorted by genre then first place.
  Z ZonesDe(uint32_t n) {
    Z z;
    TXiDisponibiliteRessource* t = Racine->XiDisponibiliteRessource();
    for (uint32_t k : t->GetDisponibilitesDeRessource(n)) {
      const TypeDisponibiliteRessource* d = t->Donnees(k);
      z.push_back({d->Genre, d->PlaceDebut, d->PlaceFin, d->DomaineDisponibilite});
    }
    std::sort(z.begin(), z.end(),
              [](const TypeZone& a, const TypeZone& b) { return std::tie(a.Genre, a.Debut) < std::tie(b.Genre, b.Debut); });
    return z;
  }
  RMD Ajouter(uint32_t n, TypeGenreDisponibilite g, TypeDomaine d, int32_t j1, int32_t j2, int32_t p1, int32_t p2,
              std::string* message = nullptr) {
    RMD resultat = RMD::RMI_Erreur;
    Intf<IResultat> r = S->AjouterUneDisponibilite(n, g, d, j1, j2, p1, p2, resultat);
    if (message) *message = r ? r->GetMessage() : "";
    return resultat;
  }
  RMD Enlever(uint32_t n, TypeGenreDisponibilite g, TypeDomaine d, int32_t j1, int32_t j2, int32_t p1, int32_t p2) {
    RMD resultat = RMD::RMI_Erreur;
    EXPECT_EQ(S->EnleverUneDisponibilite(n, g, d, j1, j2, p1, p2, resultat), nullptr);
    return resultat;
  }

  uint32_t Prof = 0;
};

}  // namespace

// One interval when the days are equal or the places cover whole days, else
// one per day.
TEST_F(ZonesRessources, UnIntervalleOuUnParJour) {
  const struct {
    int32_t j1, j2, p1, p2;
    Z attendu;
  } cas[] = {
      {0, 1, 2, 5, {{Indispo, 2, 5, DomainePlein}, {Indispo, 12, 15, DomainePlein}}},
      {0, 1, 0, 9, {{Indispo, 0, 19, DomainePlein}}},
      {3, 3, 4, 6, {{Indispo, 34, 36, DomainePlein}}},
      {4, 5, 9, 9, {{Indispo, 49, 49, DomainePlein}, {Indispo, 59, 59, DomainePlein}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.j1 << ".." << c.j2 << " " << c.p1 << ".." << c.p2);
    Impl->SupprimerDisponibilitesRessource(Prof);
    EXPECT_EQ(Ajouter(Prof, Indispo, DomainePlein, c.j1, c.j2, c.p1, c.p2), RMD::RMI_OK);
    EXPECT_EQ(ZonesDe(Prof), c.attendu);
    // Removing the same request leaves nothing.
    EXPECT_EQ(Enlever(Prof, Indispo, DomainePlein, c.j1, c.j2, c.p1, c.p2), RMD::RMI_OK);
    EXPECT_TRUE(ZonesDe(Prof).empty());
  }
}

TEST_F(ZonesRessources, SemainesVerrouilleesIntactes) {
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines(1, 4));
  Zone(Prof, Indispo, 0, 9, Semaines(1, 10));
  // Removing Monday over the whole year keeps the locked weeks.
  EXPECT_EQ(Enlever(Prof, Indispo, DomainePlein, 0, 0, 0, 9), RMD::RMI_OK);
  EXPECT_EQ(ZonesDe(Prof), (Z{{Indispo, 0, 9, Semaines(1, 4)}}));
  // Adding over the whole year writes outside them only.
  EXPECT_EQ(Ajouter(Prof, Voeu, DomainePlein, 2, 2, 0, 9), RMD::RMI_OK);
  EXPECT_EQ(ZonesDe(Prof), (Z{{Voeu, 20, 29, Semaines(5, 52)}, {Indispo, 0, 9, Semaines(1, 4)}}));
}

// Days and places come from callers: a day outside the week, a place outside
// the day or an unknown genre is refused before any change.
TEST_F(ZonesRessources, EntreeHorsGrilleRefuseeAvantToutChangement) {
  Zone(Prof, Indispo, 0, 59, DomainePlein);
  const Z avant = ZonesDe(Prof);
  const struct {
    TypeGenreDisponibilite genre;
    int32_t j1, j2, p1, p2;
  } cas[] = {
      {Indispo, -1, 0, 0, 9}, {Indispo, 0, 6, 0, 9},  {Indispo, 5, 6, 2, 3},    {Indispo, 0, 1, -1, 3},
      {Indispo, 0, 1, 2, 10}, {Indispo, 0, 0, 10, 12}, {Indispo, 0, 200000000, 0, 9},
      {static_cast<TypeGenreDisponibilite>(7), 0, 0, 0, 9},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.j1 << ".." << c.j2 << " " << c.p1 << ".." << c.p2);
    RMD resultat = RMD::RMI_OK;
    EXPECT_EQ(Refus([&] { S->EnleverUneDisponibilite(Prof, c.genre, DomainePlein, c.j1, c.j2, c.p1, c.p2, resultat); }),
              "Contexte d'appel incorrect");
    EXPECT_EQ(resultat, RMD::RMI_Erreur);
    EXPECT_EQ(Refus([&] { S->AjouterUneDisponibilite(Prof, c.genre, DomainePlein, c.j1, c.j2, c.p1, c.p2, resultat); }),
              "Contexte d'appel incorrect");
    EXPECT_EQ(ZonesDe(Prof), avant);
  }
  // The array twin records the refusal of each element and counts none.
  int32_t ok = -1, partiels = -1, proteges = -1;
  const V deux = {Prof, Prof};
  Intf<IResultat> r = S->EnleverUneDisponibiliteDuTableau(deux, Indispo, DomainePlein, 0, 6, 0, 9, ok, partiels,
                                                          proteges, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), deux);
  EXPECT_EQ(MessageElement(r), "Contexte d'appel incorrect");
  EXPECT_EQ(std::tie(ok, partiels, proteges), std::make_tuple(0, 0, 0));
  EXPECT_EQ(ZonesDe(Prof), avant);
}

// The kind's right is raised; a protected room answers RMI_Protege with a
// returned "Droits insuffisants", counted apart by the array twin.
TEST_F(ZonesRessources, DroitsEtSalleProtegee) {
  const uint32_t salle = Ressource(G::Salle, "Amphi"), libre = Ressource(G::Salle, "B12");
  Proteger(salle);
  Refuses = {D::ModifierProf};
  EXPECT_EQ(Refus([&] { Ajouter(Prof, Indispo, DomainePlein, 0, 0, 0, 9); }), "Droits insuffisants");
  Refuses.clear();
  std::string message;
  EXPECT_EQ(Ajouter(salle, Indispo, DomainePlein, 0, 0, 0, 9, &message), RMD::RMI_Protege);
  EXPECT_EQ(message, "Droits insuffisants");
  EXPECT_TRUE(ZonesDe(salle).empty());

  int32_t ok = -1, partiels = -1, proteges = -1;
  const V tableau = {salle, Prof, libre};
  Intf<IResultat> r = S->AjouterUneDisponibiliteAuTableau(tableau, Voeu, DomainePlein, 1, 1, 0, 9, ok, partiels,
                                                          proteges, OOT_ContinuerSiErreur);
  EXPECT_EQ(std::tie(ok, partiels, proteges), std::make_tuple(2, 0, 1));
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{salle});
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 2);
  EXPECT_TRUE(ZonesDe(salle).empty());
  EXPECT_EQ(ZonesDe(Prof), (Z{{Voeu, 10, 19, DomainePlein}}));
  EXPECT_EQ(ZonesDe(libre), (Z{{Voeu, 10, 19, DomainePlein}}));
}

// A room of a group is made unavailable only where its group is.
TEST_F(ZonesRessources, SalleDUnGroupeLimiteeALIndisponibiliteDuGroupe) {
  const uint32_t salle = Ressource(G::Salle, "S1");
  const uint32_t groupe = GroupeDeSalles("G", {salle});
  // The group: Monday morning every week; Tuesday all day, weeks 1 to 10.
  Zone(groupe, Indispo, 0, 4, DomainePlein);
  Zone(groupe, Indispo, 10, 19, Semaines(1, 10));
  const struct {
    const char* nom;
    TypeGenreDisponibilite genre;
    TypeDomaine semaines;
    int32_t j1, j2, p1, p2;
    RMD resultat;
    Z attendu;
  } cas[] = {
      {"lundi toute la journée", Indispo, DomainePlein, 0, 0, 0, 9, RMD::RMI_Partielle, {{Indispo, 0, 4, DomainePlein}}},
      {"lundi matin en partie", Indispo, DomainePlein, 0, 0, 1, 3, RMD::RMI_OK, {{Indispo, 1, 3, DomainePlein}}},
      {"lundi et mardi, un intervalle", Indispo, DomainePlein, 0, 1, 0, 9, RMD::RMI_Partielle,
       {{Indispo, 0, 4, DomainePlein}, {Indispo, 10, 19, Semaines(1, 10)}}},
      {"mardi, semaines 2 à 5", Indispo, Semaines(2, 5), 1, 1, 0, 9, RMD::RMI_OK, {{Indispo, 10, 19, Semaines(2, 5)}}},
      {"lundi et mardi, places 2 à 6", Indispo, Semaines(1, 10), 0, 1, 2, 6, RMD::RMI_Partielle,
       {{Indispo, 2, 4, Semaines(1, 10)}, {Indispo, 12, 16, Semaines(1, 10)}}},
      {"lundi et mardi, places 1 à 3", Indispo, Semaines(1, 10), 0, 1, 1, 3, RMD::RMI_OK,
       {{Indispo, 1, 3, Semaines(1, 10)}, {Indispo, 11, 13, Semaines(1, 10)}}},
      {"mercredi", Indispo, DomainePlein, 2, 2, 0, 9, RMD::RMI_Partielle, {}},
      {"un voeu n'est pas limité", Voeu, DomainePlein, 2, 3, 0, 9, RMD::RMI_OK, {{Voeu, 20, 39, DomainePlein}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Impl->SupprimerDisponibilitesRessource(salle);
    EXPECT_EQ(Ajouter(salle, c.genre, c.semaines, c.j1, c.j2, c.p1, c.p2), c.resultat);
    EXPECT_EQ(ZonesDe(salle), c.attendu);
  }
  // The group itself is not limited.
  EXPECT_EQ(Ajouter(groupe, Indispo, DomainePlein, 3, 3, 0, 9), RMD::RMI_OK);
}

// A room group losing an unavailability keeps it where one of its rooms is
// unavailable.
TEST_F(ZonesRessources, GroupeGardeLesSemainesDeSesSalles) {
  const uint32_t s1 = Ressource(G::Salle, "S1"), s2 = Ressource(G::Salle, "S2");
  const uint32_t groupe = GroupeDeSalles("G", {s1, s2});
  Zone(s1, Indispo, 2, 3, Semaines(1, 10));
  Zone(s2, Indispo, 3, 4, Semaines(5, 20));
  Zone(s2, Indispo, 15, 15, DomainePlein);
  Zone(groupe, Indispo, 0, 19, DomainePlein);
  EXPECT_EQ(Enlever(groupe, Indispo, DomainePlein, 0, 0, 0, 9), RMD::RMI_Partielle);
  EXPECT_EQ(ZonesDe(groupe), (Z{{Indispo, 2, 2, Semaines(1, 10)},
                                {Indispo, 3, 3, Semaines(1, 20)},
                                {Indispo, 4, 4, Semaines(5, 20)},
                                {Indispo, 10, 19, DomainePlein}}));
  // Per day, Monday and Tuesday places 5 to 9: the room's place 15 stays.
  EXPECT_EQ(Enlever(groupe, Indispo, DomainePlein, 0, 1, 5, 9), RMD::RMI_Partielle);
  EXPECT_EQ(ZonesDe(groupe), (Z{{Indispo, 2, 2, Semaines(1, 10)},
                                {Indispo, 3, 3, Semaines(1, 20)},
                                {Indispo, 4, 4, Semaines(5, 20)},
                                {Indispo, 10, 15, DomainePlein}}));
  // Where no room is unavailable the removal is whole.
  EXPECT_EQ(Enlever(groupe, Indispo, DomainePlein, 1, 1, 0, 4), RMD::RMI_OK);
  EXPECT_EQ(ZonesDe(groupe).size(), 4u);
  // A wish of a group is removed as for any resource.
  Zone(groupe, Voeu, 40, 45, DomainePlein);
  EXPECT_EQ(Enlever(groupe, Voeu, DomainePlein, 4, 4, 0, 9), RMD::RMI_OK);
  EXPECT_EQ(ZonesDe(groupe).size(), 4u);
}

// Single rooms come after the other resources, in ascending order, so that
// a group is done before its rooms.
TEST_F(ZonesRessources, SallesSeulesEnDernierEnOrdreCroissant) {
  const uint32_t s1 = Ressource(G::Salle, "S1"), s2 = Ressource(G::Salle, "S2");
  const uint32_t groupe = GroupeDeSalles("G", {s1, s2});
  const uint32_t classe = Ressource(G::Classe, "6A");
  // Every element refused: the failures come in the order processed.
  Refuses = {D::ModifierSalle, D::ModifierProf, D::ModifierDiplome};
  int32_t ok = 0, partiels = 0, proteges = 0;
  Intf<IResultat> r = S->AjouterUneDisponibiliteAuTableau(V{s2, groupe, s1, Prof, classe}, Indispo, DomainePlein, 0,
                                                          0, 0, 9, ok, partiels, proteges, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), (V{groupe, Prof, classe, s1, s2}));
  Refuses.clear();
  // The group made unavailable first, its rooms get the whole request.
  r = S->AjouterUneDisponibiliteAuTableau(V{s2, s1, groupe}, Indispo, DomainePlein, 0, 0, 0, 9, ok, partiels,
                                          proteges, OOT_ContinuerSiErreurRetourSucces);
  EXPECT_EQ(std::tie(ok, partiels, proteges), std::make_tuple(3, 0, 0));
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 3);
  for (uint32_t s : {s1, s2}) EXPECT_EQ(ZonesDe(s), (Z{{Indispo, 0, 9, DomainePlein}})) << s;
  // Removing from the group and a room: the group keeps what the other room
  // holds, partially.
  r = S->EnleverUneDisponibiliteDuTableau(V{s1, groupe}, Indispo, DomainePlein, 0, 0, 0, 9, ok, partiels, proteges,
                                          OOT_ContinuerSiErreur);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(std::tie(ok, partiels, proteges), std::make_tuple(1, 1, 0));
  EXPECT_EQ(ZonesDe(groupe), (Z{{Indispo, 0, 9, DomainePlein}}));
  EXPECT_TRUE(ZonesDe(s1).empty());
}

TEST_F(ZonesRessources, TDPrendLesZonesDeSaClasse) {
  uint32_t partition = 0;
  const uint32_t classe = Classe("6A", partition);
  const uint32_t td = Ressource(G::TD, "6A G1"), option = Ressource(G::Option, "Latin"),
                 sansClasse = Ressource(G::TD, "Seul");
  for (uint32_t p : {td, option}) Impl->AjouterRessourceAPartition(p, partition);
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines(1, 2));
  Impl->SupprimerDisponibilitesRessource(classe);
  // The class: Monday 5 to Tuesday 4, and a wish over two days' ends.
  Zone(classe, Indispo, 5, 14, DomainePlein);
  Zone(classe, Voeu, 28, 31, Semaines(1, 10));
  Zone(classe, Voeu, 50, 50, Semaines(1, 2));
  for (uint32_t p : {td, option, sansClasse}) {
    Zone(p, Voeu, 50, 52, DomainePlein);
    Zone(p, Indispo, 0, 0, Semaines(1, 3));
  }
  Refuses = {D::ModifierTD};
  EXPECT_EQ(Refus([&] { S->RecupererDisponibilitesDeClasseMere(V{td}, OOT_AnnulerSiErreur); }), "Droits insuffisants");
  EXPECT_EQ(ZonesDe(td).size(), 2u);
  Refuses.clear();
  EXPECT_EQ(S->RecupererDisponibilitesDeClasseMere(V{td, option, Prof, sansClasse, classe}, OOT_AnnulerSiErreur),
            nullptr);
  const Z attendu = {{Voeu, 28, 31, Semaines(3, 10)},
                     {Voeu, 50, 52, Semaines(1, 2)},
                     {Indispo, 0, 0, Semaines(1, 2)},
                     {Indispo, 5, 14, Semaines(3, 52)}};
  EXPECT_EQ(ZonesDe(td), attendu);
  EXPECT_EQ(ZonesDe(option), attendu);
  // Resources of other kinds, and a TD without class, are left alone.
  EXPECT_EQ(ZonesDe(sansClasse), (Z{{Voeu, 50, 52, DomainePlein}, {Indispo, 0, 0, Semaines(1, 3)}}));
}

// --- access records

namespace {

class AccesRessources : public ZonesRessources {
 protected:
  void SetUp() override {
    ZonesRessources::SetUp();
    Utilisateurs = std::make_unique<::essai::TBaseUtilisateursInstallee>();
    const uint32_t serveur = Utilisateurs->Recherche().FServeur;
    for (auto [nom, autorisation] :
         {std::pair{"Admins", GA::GA_Admin}, std::pair{"Modif", GA::GA_Modif}, std::pair{"Consult", GA::GA_Consult}}) {
      const uint32_t g = Utilisateurs->Groupe(nom, autorisation);
      CopiesGroupes[autorisation] = CopieGroupe(nom, g);
      const uint32_t u = Utilisateurs->Utilisateur(nom);
      Utilisateurs->Affecter(u, g, serveur);
      CopiesUtilisateurs[autorisation] = CopieUtilisateur(nom, u);
    }
    const uint32_t superviseur = Utilisateurs->Utilisateur("Superviseur");
    Utilisateurs->Recherche().FUtilisateurs->NumeroSuperviseur = superviseur;
    CopieSuperviseur = CopieUtilisateur("Superviseur", superviseur);
    Salle = Ressource(G::Salle, "Amphi");
  }
  void TearDown() override {
    Utilisateurs.reset();
    ZonesRessources::TearDown();
  }
  uint32_t CopieGroupe(const std::string& nom, uint32_t original) {
    TypeCopieGroupeUtilisateur g;
    g.NoOriginal = original;
    g.Nom = nom;
    return Racine->XiCopieGroupeUtilisateur()->Creer(g);
  }
  uint32_t CopieUtilisateur(const std::string& nom, uint32_t original) {
    TypeCopieUtilisateur c;
    c.NoOriginal = original;
    c.Nom = nom;
    return Racine->XiCopieUtilisateur()->Creer(c);
  }
  // The parties holding a record for the resource, as (kind, copy).
  std::vector<TypeAdministre> Acces(uint32_t n) {
    std::vector<TypeAdministre> a;
    for (TypeGenreAdministre g : {TypeGenreAdministre::Grp, TypeGenreAdministre::User})
      for (uint32_t c : UtilisateursAutorisesRessource(Racine.get(), n, g)) a.push_back({g, c});
    return a;
  }
  Intf<IResultat> AjouterAcces(const V& ressources, const V& groupes, const V& users,
                               TypeOptionOperationTableau option = OOT_ContinuerSiErreurRetourSucces) {
    return S->AjouterProtectionsAuTableau(ressources, groupes, users, option);
  }

  std::unique_ptr<::essai::TBaseUtilisateursInstallee> Utilisateurs;
  std::map<GA, uint32_t> CopiesGroupes, CopiesUtilisateurs;
  uint32_t CopieSuperviseur = 0, Salle = 0;
};

}  // namespace

// Administrators, consult-only parties and the reserved user need no record:
// the resource is cancelled, not failed, and keeps none of the call's
// records.
TEST_F(AccesRessources, PartiesSansBesoinDAccesAnnulees) {
  using GAd = TypeGenreAdministre;
  const uint32_t modifGroupe = CopiesGroupes[GA::GA_Modif], modifUser = CopiesUtilisateurs[GA::GA_Modif];
  const struct {
    const char* nom;
    V groupes, users;
  } refus[] = {
      {"un groupe d'administrateurs", {modifGroupe, CopiesGroupes[GA::GA_Admin]}, {}},
      {"un groupe en consultation", {CopiesGroupes[GA::GA_Consult]}, {modifUser}},
      {"un administrateur", {modifGroupe}, {CopiesUtilisateurs[GA::GA_Admin]}},
      {"un utilisateur en consultation", {}, {CopiesUtilisateurs[GA::GA_Consult]}},
      {"l'utilisateur réservé", {}, {modifUser, CopieSuperviseur}},
  };
  for (TypeOptionOperationTableau option : {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur})
    for (const auto& c : refus) {
      SCOPED_TRACE(c.nom);
      Intf<IResultat> r = AjouterAcces(V{Salle, Prof}, c.groupes, c.users, option);
      ASSERT_TRUE(Tableau(r));
      EXPECT_EQ(Tableau(r)->GetNbEchecs(), 0);
      EXPECT_EQ(Tableau(r)->GetNumerosAnnules(), (V{Salle, Prof}));
      EXPECT_EQ(MessageElement(r), "Erreur sur traitement comptabilisée dans les Succes");
      EXPECT_FALSE(r->EstErreur());
      EXPECT_TRUE(Acces(Salle).empty());
      EXPECT_TRUE(Acces(Prof).empty());
    }
  // A group and a user that modify get their records, each once.
  for (int fois = 0; fois < 2; ++fois) {
    Intf<IResultat> r = AjouterAcces(V{Salle}, V{modifGroupe}, V{modifUser, modifUser});
    ASSERT_TRUE(Tableau(r));
    EXPECT_EQ(Tableau(r)->GetNbSucces(), 1);
    EXPECT_EQ(Acces(Salle), (std::vector<TypeAdministre>{{GAd::Grp, modifGroupe}, {GAd::User, modifUser}}));
  }
  const TypeProtectionRessource* p =
      Racine->XiProtectionRessource()->Donnees(NumeroAccesRessource(Racine.get(), Salle, {GAd::User, modifUser}));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GenreRessource, G::Salle);
  EXPECT_EQ(p->NumeroRessource, Salle);
  // A copy or a resource that does not exist is a failure of its resource.
  Intf<IResultat> r = AjouterAcces(V{Prof, 999999}, V{999999}, V{}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), (V{Prof, 999999}));
  EXPECT_TRUE(Acces(Prof).empty());
}

TEST_F(AccesRessources, EnleverLesAcces) {
  using GAd = TypeGenreAdministre;
  const uint32_t g = CopiesGroupes[GA::GA_Modif], u = CopiesUtilisateurs[GA::GA_Modif];
  const uint32_t autreGroupe = CopieGroupe("Autre", Utilisateurs->Groupe("Autre", GA::GA_ModifRestreinte));
  AjouterAcces(V{Salle, Prof}, V{g, autreGroupe}, V{u});
  ASSERT_EQ(Acces(Salle).size(), 3u);
  // A party without record: "Article Inexistant" against element 0, and the
  // resource's removals are rolled back with the failure.
  Intf<IResultat> r = S->EnleverProtections(Prof, V{g}, V{CopiesUtilisateurs[GA::GA_Consult]}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(MessageElement(r), "Article Inexistant");
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{0});
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 0);
  EXPECT_EQ(Acces(Prof).size(), 3u);
  EXPECT_EQ(Refus([&] { S->EnleverProtections(Prof, V{}, V{CopieSuperviseur}, OOT_AnnulerSiErreur); }),
            "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_EQ(S->EnleverProtections(Prof, V{g}, V{u}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Acces(Prof), (std::vector<TypeAdministre>{{GAd::Grp, autreGroupe}}));
  // The array twin: each resource's result under it.
  r = S->EnleverProtectionsAuTableau(V{Salle, Prof}, V{g}, V{}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{Prof});
  EXPECT_EQ(Acces(Salle), (std::vector<TypeAdministre>{{GAd::Grp, autreGroupe}, {GAd::User, u}}));
  // Everything at once; nothing left, nothing to do.
  EXPECT_EQ(S->EnleverToutesLesProtections(Salle, OOT_AnnulerSiErreur), nullptr);
  EXPECT_TRUE(Acces(Salle).empty());
  EXPECT_EQ(S->EnleverToutesLesProtections(Salle, OOT_ContinuerSiErreurRetourSucces), nullptr);
  // One record by its number.
  const uint32_t n = NumeroAccesRessource(Racine.get(), Prof, {GAd::Grp, autreGroupe});
  S->SupprimerProtection(n);
  EXPECT_TRUE(Acces(Prof).empty());
  EXPECT_THROW(S->SupprimerProtection(n), EExceptionArticleInexistant);
}

// Called from outside, the access records and the copy of zones ask the
// kind's modification right and a resource the current user may use; inside
// calls (the patcher, the deletions) ask nothing.
TEST_F(AccesRessources, AppelsExterieursVerifies) {
  using GAd = TypeGenreAdministre;
  const uint32_t g = CopiesGroupes[GA::GA_Modif];
  const uint32_t protegee = Ressource(G::Salle, "Labo");
  Proteger(protegee);
  Zone(Prof, Indispo, 0, 9, DomainePlein);
  struct Cas {
    const char* nom;
    uint32_t ressource;
    TypeDroitsRefuses refuses;
  };
  const Cas refus[] = {{"sans le droit", Salle, {D::ModifierSalle}}, {"une salle interdite", protegee, {}}};
  for (const Cas& c : refus) {
    SCOPED_TRACE(c.nom);
    Refuses = c.refuses;
    {
      TGardeAppelExterieur exterieur("AjouterProtectionsAuTableau");
      Intf<IResultat> r = AjouterAcces(V{c.ressource}, V{g}, V{});
      EXPECT_EQ(MessageElement(r), "Droits insuffisants");
    }
    EXPECT_TRUE(Acces(c.ressource).empty());
    {
      TGardeAppelExterieur exterieur("DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0");
      EXPECT_EQ(Refus([&] { S->DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0(Prof, c.ressource); }),
                "Droits insuffisants");
    }
    EXPECT_TRUE(ZonesDe(c.ressource).empty());
    // Inside calls.
    AjouterAcces(V{c.ressource}, V{g}, V{});
    EXPECT_EQ(Acces(c.ressource), (std::vector<TypeAdministre>{{GAd::Grp, g}}));
    EXPECT_EQ(S->DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0(Prof, c.ressource), nullptr);
    EXPECT_EQ(ZonesDe(c.ressource), ZonesDe(Prof));
    // The removals from outside.
    const auto exterieur = [&](const char* operation, auto&& appel) {
      TGardeAppelExterieur garde(operation);
      return Refus(appel);
    };
    EXPECT_EQ(exterieur("EnleverProtections",
                        [&] { S->EnleverProtections(c.ressource, V{g}, V{}, OOT_ContinuerSiErreur); }),
              "Droits insuffisants");
    EXPECT_EQ(exterieur("EnleverToutesLesProtections",
                        [&] { S->EnleverToutesLesProtections(c.ressource, OOT_ContinuerSiErreur); }),
              "Droits insuffisants");
    const uint32_t n = NumeroAccesRessource(Racine.get(), c.ressource, {GAd::Grp, g});
    EXPECT_EQ(exterieur("SupprimerProtection", [&] { S->SupprimerProtection(n); }), "Droits insuffisants");
    {
      TGardeAppelExterieur garde("EnleverProtectionsAuTableau");
      Intf<IResultat> r = S->EnleverProtectionsAuTableau(V{c.ressource}, V{g}, V{}, OOT_ContinuerSiErreur);
      EXPECT_EQ(MessageElement(r), "Droits insuffisants");
    }
    EXPECT_EQ(Acces(c.ressource).size(), 1u);
    EXPECT_EQ(S->EnleverToutesLesProtections(c.ressource, OOT_AnnulerSiErreur), nullptr);
    EXPECT_TRUE(Acces(c.ressource).empty());
  }
  // With the right, from outside.
  Refuses.clear();
  {
    TGardeAppelExterieur exterieur("AjouterProtectionsAuTableau");
    EXPECT_EQ(AjouterAcces(V{Salle}, V{g}, V{}, OOT_AnnulerSiErreur), nullptr);
  }
  EXPECT_EQ(Acces(Salle).size(), 1u);
}

// --- the version patcher of older bases

TEST_F(ZonesRessources, PatcheurDonneAuxPartiesLesZonesDeLeurClasse) {
  uint32_t partition = 0;
  const uint32_t classe = Classe("6A", partition);
  const uint32_t td = Ressource(G::TD, "6A G1"), option = Ressource(G::Option, "Latin");
  for (uint32_t p : {td, option}) Impl->AjouterRessourceAPartition(p, partition);
  Impl->SupprimerDisponibilitesRessource(classe);
  Zone(classe, Indispo, 5, 14, DomainePlein);
  Zone(classe, Voeu, 30, 31, Semaines(1, 10));
  Zone(td, Voeu, 50, 52, DomainePlein);
  Racine->ParametresDemiPension()->SetGenresRessources({ProfesseurEx});
  Intf<IListePatchsNetBase> patchs(
      static_cast<IListePatchsNetBase*>(Nouveau<TListePatcheursNetBaseKC>(Racine.get(), PNV_KC, TypeVersion{10, 9, 0, 0})));
  Intf<IResultat> echecs;
  patchs->Executer(true, echecs);
  EXPECT_EQ(echecs, nullptr) << (echecs ? echecs->GetMessage() : "");
  const Z attendu = {{Voeu, 30, 31, Semaines(1, 10)}, {Indispo, 5, 14, DomainePlein}};
  EXPECT_EQ(ZonesDe(classe), attendu);
  EXPECT_EQ(ZonesDe(td), attendu);
  EXPECT_EQ(ZonesDe(option), attendu);
}

}  // namespace essai_services_ressources_protections_zones
