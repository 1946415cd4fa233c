// Booking requests and internships made by a client through the loopback
// data server, on the demo base: each call returns once its changes are
// broadcast, so the client's copy holds them on the numbers the replies
// carry, and a copy downloaded afterwards holds them too under the same
// idents. The number a client receives for a new course-history relation
// is that relation's, whatever the other tables hold at that number.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Administres.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/MatieresPonderations.h"
#include "model/RelationsDemandesReservation.h"
#include "model/Ressources.h"
#include "model/Stages.h"
#include "model/services/DemandeReservation_idl.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Stage_idl.h"
#include "peer/FixtureBouclage.h"
#include "tests/peer/CoursBouclageEssai.h"
#include "tests/peer/SuperviseurConnecteEssai.h"

namespace kc::essai_demandes_stages_bouclage {

using kc::essai::Chercher;
using kc::essai::Echec;
using D = TypeDemandeurDemandeReservation;
using GA = TypeGenreAdministre;
// A recipient by kind and by the name of its copy.
using TDestinataire = std::pair<GA, std::string>;

constexpr const char* kSalleLibre = "Salle 101";
constexpr const char* kGroupeDestinataire = "Gestion des salles";
constexpr const char* kCommentaire = "Soutenance de bouclage";
constexpr const char* kEntreprise = "Ateliers du Bouclage";
// Course-history relations the demo's old request holds: the new one
// created by a client is numbered after them, beyond every request.
constexpr int kRelationsHistorique = 5;

uint32_t RessourceNommee(TBaseXiKC& b, const std::string& nom) {
  return Chercher(b.XiRessource(), [&](const TypeRessource& r) { return r.Nom == nom; });
}

TypeDomaine Semaines(int32_t premiere, int32_t derniere) {
  TypeDomaine d;
  d.AjouterIntervalle(premiere, derniere);
  return d;
}

// The recipients of a request, by kind and name of their copy.
std::set<TDestinataire> Destinataires(TBaseXiKC& b, uint32_t demande) {
  std::set<TDestinataire> s;
  for (const TypeAdministre& a :
       b.XiRelationDemandeReservationDestinataire()->GetDestinatairesDeDemande(demande, {GA::Grp, GA::User})) {
    if (a.Genre == GA::Grp)
      s.emplace(a.Genre, b.XiCopieGroupeUtilisateur()->ArticleExiste(a.NumeroAdministre)
                             ? b.XiCopieGroupeUtilisateur()->Donnees(a.NumeroAdministre)->Nom
                             : "?");
    else
      s.emplace(a.Genre, b.XiCopieUtilisateur()->ArticleExiste(a.NumeroAdministre)
                             ? b.XiCopieUtilisateur()->Donnees(a.NumeroAdministre)->Nom
                             : "?");
  }
  return s;
}

// The names of a request's initial rooms.
std::vector<std::string> SallesInitiales(TBaseXiKC& b, uint32_t demande) {
  std::vector<std::string> v;
  TXiRelationDemandeReservationSalleInitiale* t = b.XiRelationDemandeReservationSalleInitiale();
  for (uint32_t r : t->GetRelationsDeDemande(demande)) {
    const uint32_t salle = t->Donnees(r)->NumeroRessource;
    v.push_back(b.XiRessource()->ArticleExiste(salle) ? b.XiRessource()->Donnees(salle)->Nom : "?");
  }
  return v;
}

// The demo base on the peer with a group copy (every free room's requests
// go to it) and an answered request of the demo's teacher on the first
// course, with its course history naming five resources; the supervisor
// connected with every right of the administration group.
class DemandesStagesBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void SetUp() override {
    Demarrer("demandes-stages-" + std::to_string(++numero) + "/", 0, [](TypeCours&, int) {});
    if (HasFatalFailure()) return;
    Superviseur.Installer();
    Superviseur.Retirer({});
  }
  void CompleterBaseServeur(TBaseXiKC& s) override {
    TypeCopieGroupeUtilisateur g;
    s.XiCopieGroupeUtilisateur()->InitialiserArticle(g);
    g.Nom = kGroupeDestinataire;
    s.XiCopieGroupeUtilisateur()->Creer(g);

    const uint32_t enseignant = RessourceNommee(s, TFixtureBouclage::kEnseignant);
    const std::vector<uint32_t> cours = s.XiCours()->GetNumerosArticles();
    const std::vector<uint32_t> copies = s.XiCopieUtilisateur()->GetNumerosArticles();
    ASSERT_NE(enseignant, 0u);
    ASSERT_FALSE(cours.empty());
    ASSERT_FALSE(copies.empty());
    TypeDemandeReservation d;
    s.XiDemandeReservation()->InitialiserArticle(d);
    d.GenreDemandeur = D::ddrProfesseur;
    d.NumeroDemandeur = enseignant;
    d.DomaineDemande = Semaines(1, 4);
    d.EtatDemande = TypeEtatDemandeReservation::tdrDemandeValidee;
    d.GenreTraiterPar = D::ddrUtilisateur;
    d.TraiteePar = copies.front();
    const uint32_t demande = s.XiDemandeReservation()->Creer(d);
    const TypeCours* c = s.XiCours()->Donnees(cours.front());
    TypeDemandeReservationHistoriqueCours h;
    s.XiDemandeReservationHistoriqueCours()->InitialiserArticle(h);
    h.NumeroDemande = demande;
    h.DureeDemande = c->Duree;
    h.NumeroTypologie = c->NumeroTypologie;
    h.NumeroMatiere = c->NumeroMatiere;
    h.Place = c->Place;
    s.XiDemandeReservationHistoriqueCours()->Creer(h);
    int relations = 0;
    for (const char* nom : {TFixtureBouclage::kEnseignant, "Master 1", "Amphi A", "Amphi B", "Labo 1"}) {
      const uint32_t r = RessourceNommee(s, nom);
      ASSERT_NE(r, 0u) << nom;
      TypeRelationDemandeReservationHistoriqueCoursRessource hr;
      s.XiRelationDemandeReservationHistoriqueCoursRessource()->InitialiserArticle(hr);
      hr.NumeroDemandeReservationHistoriqueCours = s.XiDemandeReservationHistoriqueCours()->GetNumerosArticles().front();
      hr.NumeroRessource = r;
      hr.DomaineRessource = Semaines(1, 4);
      s.XiRelationDemandeReservationHistoriqueCoursRessource()->Creer(hr);
      ++relations;
    }
    ASSERT_EQ(relations, kRelationsHistorique);
  }
  void TearDown() override {
    Superviseur.Desinstaller();
    CoursBouclage::TearDown();
  }
  TBaseXiKC& Client() { return *copie.Xi; }
  // The user copy of the users base's built-in administrator on the peer
  // (0: none), which every request's recipients take.
  uint32_t CopieAdministrateurServeur() {
    return Serveur().XiCopieUtilisateur()->GetCopieDeUtilisateur(
        Superviseur.Utilisateurs.Xi().XiUtilisateur()->NumeroSuperviseur);
  }

  essai_superviseur::TSuperviseurConnecte Superviseur;
  static inline int numero = 0;
};

TEST_F(DemandesStagesBouclage, DemandesSurUnCoursExistantDiffuseesAvantLaReponseEtRetelechargees) {
  Intf<IServiceDemandeReservation> demandes = base->GetService<IServiceDemandeReservation>();
  ASSERT_TRUE(demandes);
  TBaseXiKC& c = Client();
  const uint32_t enseignant = RessourceNommee(c, TFixtureBouclage::kEnseignant);
  const uint32_t libre = RessourceNommee(c, kSalleLibre);
  const uint32_t protegee = RessourceNommee(c, TFixtureBouclage::kSalleProtegee);
  ASSERT_TRUE(enseignant && libre && protegee);
  // The demo's first course: Monday's third place on weeks 1 to 4.
  const uint32_t cours = c.XiCours()->GetNumerosArticles().front();
  ASSERT_EQ(c.XiCours()->Donnees(cours)->DomaineCours, Semaines(1, 4));
  const size_t avant = c.XiDemandeReservation()->GetNbArticles();

  const uint32_t salles[] = {libre, protegee};
  const TDomaineDynArray domaines = {Semaines(1, 4), Semaines(2, 3)};
  TCardinalDynArray crees;
  EXPECT_EQ(Echec([&] {
              demandes->CreerAvecCoursExistant(D::ddrProfesseur, enseignant, cours, 0, 0, 24,
                                               TypeEtatLorsDemande::eld_Libre, salles, domaines, {}, kCommentaire,
                                               crees);
            }),
            "");
  demandes = nullptr;

  // The reply's numbers are the client's: its copy already holds the two
  // requests, in room order, on the course, each with its room and its
  // recipients.
  ASSERT_EQ(crees.size(), 2u);
  EXPECT_EQ(c.XiDemandeReservation()->GetNbArticles(), avant + 2);
  std::string nomAdministrateur;
  if (const uint32_t a = CopieAdministrateurServeur()) nomAdministrateur = Serveur().XiCopieUtilisateur()->Donnees(a)->Nom;
  std::set<TDestinataire> libres = {{GA::Grp, kGroupeDestinataire}};
  std::set<TDestinataire> proteges = {{GA::User, Serveur().XiCopieUtilisateur()->Donnees(
                                                     Serveur().XiCopieUtilisateur()->GetNumerosArticles().front())
                                                     ->Nom}};
  if (!nomAdministrateur.empty()) {
    libres.emplace(GA::User, nomAdministrateur);
    proteges.emplace(GA::User, nomAdministrateur);
  }
  const std::vector<std::vector<std::string>> sallesAttendues = {{kSalleLibre}, {TFixtureBouclage::kSalleProtegee}};
  const std::vector<std::set<TDestinataire>> destinatairesAttendus = {libres, proteges};
  std::vector<uint32_t> idents;
  for (size_t i = 0; i < crees.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(c.XiDemandeReservation()->ArticleExiste(crees[i]));
    const TypeDemandeReservation* d = c.XiDemandeReservation()->Donnees(crees[i]);
    EXPECT_EQ(d->GenreDemandeur, D::ddrProfesseur);
    EXPECT_EQ(d->NumeroDemandeur, enseignant);
    EXPECT_EQ(d->NumeroCours, cours);
    EXPECT_EQ(d->DomaineDemande, domaines[i]);
    EXPECT_EQ(d->Effectif, 24u);
    EXPECT_EQ(d->EtatDemande, TypeEtatDemandeReservation::tdrDemandeAttente);
    EXPECT_EQ(d->CommentaireDemandeur, kCommentaire);
    EXPECT_EQ(SallesInitiales(c, crees[i]), sallesAttendues[i]);
    EXPECT_EQ(Destinataires(c, crees[i]), destinatairesAttendus[i]);
    idents.push_back(c.XiDemandeReservation()->IdentDeNumero(crees[i]));
    // The peer holds the same.
    const uint32_t s = Serveur().XiDemandeReservation()->NumeroDeIdent(idents.back());
    ASSERT_NE(s, 0u);
    EXPECT_EQ(SallesInitiales(Serveur(), s), sallesAttendues[i]);
    EXPECT_EQ(Destinataires(Serveur(), s), destinatairesAttendus[i]);
  }

  // A copy downloaded afterwards holds them under the same idents.
  essai_produit::TBaseProduitEssai seconde;
  essai::TelechargerBaseBouclage(*seconde.Net);
  TBaseXiKC& b = *seconde.Xi;
  for (size_t i = 0; i < idents.size(); ++i) {
    SCOPED_TRACE(i);
    const uint32_t n = b.XiDemandeReservation()->NumeroDeIdent(idents[i]);
    ASSERT_NE(n, 0u);
    const TypeDemandeReservation* d = b.XiDemandeReservation()->Donnees(n);
    ASSERT_TRUE(b.XiRessource()->ArticleExiste(d->NumeroDemandeur));
    EXPECT_EQ(b.XiRessource()->Donnees(d->NumeroDemandeur)->Nom, TFixtureBouclage::kEnseignant);
    EXPECT_EQ(b.XiCours()->IdentDeNumero(d->NumeroCours), c.XiCours()->IdentDeNumero(cours));
    EXPECT_EQ(d->DomaineDemande, domaines[i]);
    EXPECT_EQ(d->CommentaireDemandeur, kCommentaire);
    EXPECT_EQ(SallesInitiales(b, n), sallesAttendues[i]);
    EXPECT_EQ(Destinataires(b, n), destinatairesAttendus[i]);
  }
}

// The new relation is numbered beyond every request on both sides: a
// number carried as a request's would name no article, or another one.
TEST_F(DemandesStagesBouclage, LaRelationDHistoriqueCreeeRevientSousSonPropreNumero) {
  Intf<IServiceDemandeReservation> demandes = base->GetService<IServiceDemandeReservation>();
  ASSERT_TRUE(demandes);
  TBaseXiKC& c = Client();
  const std::vector<uint32_t> historiques = c.XiDemandeReservationHistoriqueCours()->GetNumerosArticles();
  ASSERT_EQ(historiques.size(), 1u);
  const uint32_t salle = RessourceNommee(c, "Labo 2");
  ASSERT_NE(salle, 0u);
  const size_t avant = c.XiRelationDemandeReservationHistoriqueCoursRessource()->GetNbArticles();
  ASSERT_EQ(avant, static_cast<size_t>(kRelationsHistorique));

  uint32_t cree = 0;
  EXPECT_EQ(Echec([&] {
              demandes->CreerRelationReservationHistoriqueCoursRessource(historiques.front(), salle, Semaines(3, 4),
                                                                         cree);
            }),
            "");
  demandes = nullptr;

  TXiRelationDemandeReservationHistoriqueCoursRessource* relations =
      c.XiRelationDemandeReservationHistoriqueCoursRessource();
  EXPECT_EQ(relations->GetNbArticles(), avant + 1);
  ASSERT_NE(cree, 0u);
  ASSERT_TRUE(relations->ArticleExiste(cree));
  EXPECT_EQ(relations->Donnees(cree)->NumeroDemandeReservationHistoriqueCours, historiques.front());
  EXPECT_EQ(relations->Donnees(cree)->NumeroRessource, salle);
  EXPECT_EQ(relations->Donnees(cree)->DomaineRessource, Semaines(3, 4));
  // The peer's relation of that ident is the new one, numbered beyond
  // every request there and on the client.
  const uint32_t ident = relations->IdentDeNumero(cree);
  const uint32_t s = Serveur().XiRelationDemandeReservationHistoriqueCoursRessource()->NumeroDeIdent(ident);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(Serveur().XiRessource()->Donnees(
                Serveur().XiRelationDemandeReservationHistoriqueCoursRessource()->Donnees(s)->NumeroRessource)
                ->Nom,
            "Labo 2");
  EXPECT_FALSE(Serveur().XiDemandeReservation()->ArticleExiste(s)) << "the test needs a number no request holds";
  EXPECT_FALSE(c.XiDemandeReservation()->ArticleExiste(cree)) << "the test needs a number no request holds";
}

TEST_F(DemandesStagesBouclage, StageDUnEleveDeLaDemoChezUneEntrepriseCreeeParLeClient) {
  Intf<IServiceEntreprise> entreprises = base->GetService<IServiceEntreprise>();
  Intf<IServiceStage> stages = base->GetService<IServiceStage>();
  ASSERT_TRUE(entreprises && stages);
  TBaseXiKC& c = Client();
  const uint32_t eleve =
      Chercher(c.XiEleve(), [](const TypeEleve& e) { return e.Nom == TFixtureBouclage::kEleves[1]; });
  ASSERT_NE(eleve, 0u);

  uint32_t entreprise = 0;
  EXPECT_EQ(Echec([&] { entreprises->Creer(kEntreprise, entreprise); }), "");
  ASSERT_NE(entreprise, 0u);
  ASSERT_TRUE(c.XiEntreprise()->ArticleExiste(entreprise));
  EXPECT_EQ(c.XiEntreprise()->Donnees(entreprise)->Nom, kEntreprise);
  uint32_t stage = 0;
  EXPECT_EQ(Echec([&] { stages->CreerStageEtudiantEntreprise(eleve, entreprise, stage); }), "");
  entreprises = nullptr;
  stages = nullptr;
  ASSERT_NE(stage, 0u);
  ASSERT_TRUE(c.XiStage()->ArticleExiste(stage));
  EXPECT_EQ(c.XiStage()->Donnees(stage)->NumeroEtudiant, eleve);
  EXPECT_EQ(c.XiStage()->Donnees(stage)->NumeroEntreprise, entreprise);
  EXPECT_EQ(c.XiStage()->Donnees(stage)->NumeroMaitreDeStage, 0u);
  const uint32_t ident = c.XiStage()->IdentDeNumero(stage);
  const uint32_t s = Serveur().XiStage()->NumeroDeIdent(ident);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(Serveur().XiEntreprise()->Donnees(Serveur().XiStage()->Donnees(s)->NumeroEntreprise)->Nom, kEntreprise);

  // A copy downloaded afterwards: the internship of the same student at
  // the same company.
  essai_produit::TBaseProduitEssai seconde;
  essai::TelechargerBaseBouclage(*seconde.Net);
  TBaseXiKC& b = *seconde.Xi;
  const uint32_t n = b.XiStage()->NumeroDeIdent(ident);
  ASSERT_NE(n, 0u);
  const TypeStage* t = b.XiStage()->Donnees(n);
  ASSERT_TRUE(b.XiEleve()->ArticleExiste(t->NumeroEtudiant));
  EXPECT_EQ(b.XiEleve()->Donnees(t->NumeroEtudiant)->Nom, TFixtureBouclage::kEleves[1]);
  EXPECT_EQ(b.XiEleve()->Donnees(t->NumeroEtudiant)->Prenom, TFixtureBouclage::kPrenomsEleves[1]);
  ASSERT_TRUE(b.XiEntreprise()->ArticleExiste(t->NumeroEntreprise));
  EXPECT_EQ(b.XiEntreprise()->Donnees(t->NumeroEntreprise)->Nom, kEntreprise);
  EXPECT_EQ(b.XiEntreprise()->IdentDeNumero(t->NumeroEntreprise), c.XiEntreprise()->IdentDeNumero(entreprise));
}

}  // namespace kc::essai_demandes_stages_bouclage
