// The rights of a group, of a user on the current data server and of the
// connected user, over a users base with its initial groups and users; the
// accessors; the unrestricted base of rank 0.
#include "clientserver/DroitsUtilisateurCourant.h"

#include <gtest/gtest.h>

#include <set>

#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "netbase/NetBasesOuvertes.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/clientserver/UtilisateursEssai.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_droits_utilisateur_courant {

using namespace kc;
using namespace essai_droits;

namespace {

// Who is connected: only the ident the rights ask for.
class TUtilisateurConnecteEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 0; }
  uint32_t GetIdentUtilisateur() override { return Ident; }
  uint32_t Ident = 0;
};

// The list of open bases: one base at rank 0, or none.
class TNetBasesEssai : public TImplemente<TObjetInterfacable, INetBasesOuvertes> {
 public:
  TNetBase* GetNetBaseDeRang(int32_t rang) override { return rang == 0 ? Base : nullptr; }
  TNetBase* Base = nullptr;
};

const std::set<int>& PositionsAdministration() {
  static const std::set<int> p = Positions(DecoderDroits(MasqueDroitsAdministration()));
  return p;
}
const std::set<int>& PositionsConsultation() {
  static const std::set<int> p = Positions(DecoderDroits(MasqueDroitsConsultation()));
  return p;
}

}  // namespace

// The users base of the manager (Administration, Modification, Consultation,
// the supervisor and the guest) plus: a second data server, a user of each
// group on the current server, a user assigned only on the other server.
class DroitsCourants : public testing::Test {
 protected:
  void SetUp() override {
    InscrireGestionBaseUtilisateurs(G.Gestion);
    G.Xi().CreerArticlesInitiaux(nullptr, false);
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID,
                                                       Intf<IInterface>(static_cast<IGestionUtilisateurConnecte*>(Connecte.get())));
    TBaseXiUTI& x = G.Xi();
    Serveur1 = Serveur("Planning 1");
    Serveur2 = Serveur("Planning 2");
    SetIdentServeurDonneesCourant(x.XiServeurDonnees()->IdentDeNumero(Serveur1));
    Administration = x.XiGroupeUtilisateurs()->NumeroGroupeAdministration;
    Modification = x.XiGroupeUtilisateurs()->ChercherNumeroParNom("Modification");
    Consultation = x.XiGroupeUtilisateurs()->ChercherNumeroParNom("Consultation");
    ASSERT_NE(Administration, 0u);
    ASSERT_NE(Modification, 0u);
    ASSERT_NE(Consultation, 0u);
    Superviseur = x.XiUtilisateur()->NumeroSuperviseur;
    ASSERT_NE(Superviseur, 0u);
    Modifieur = Utilisateur("mod", Modification, Serveur1);
    Consultant = Utilisateur("cons", Consultation, Serveur1);
    Ailleurs = Utilisateur("ailleurs", Modification, Serveur2);
  }
  void TearDown() override {
    SetModeConnexionCourant(kModeConnexionModification);
    SetIdentServeurDonneesCourant(0);
    TSingletonDictionnaireExtensions::SupprimerExtension(INetBasesOuvertes::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    DesinscrireGestionBaseUtilisateurs();
  }

  uint32_t Serveur(const char* nom) { return CreerServeur(G.Xi(), nom); }
  uint32_t Utilisateur(const char* login, uint32_t groupe, uint32_t serveur) {
    const uint32_t n = CreerUtilisateur(G.Xi(), login);
    Affecter(G.Xi(), n, groupe, serveur);
    return n;
  }
  void Connecter(uint32_t utilisateur) {
    Connecte->Ident = utilisateur ? G.Xi().XiUtilisateur()->IdentDeNumero(utilisateur) : 0;
  }
  // Stores the timetable client's entry of a group as it stands.
  void StockerDroits(uint32_t groupe, std::vector<uint8_t> octets) {
    TXiGroupeUtilisateurs* t = G.Xi().XiGroupeUtilisateurs();
    TypeGroupeUtilisateurs g;
    t->LireArticleExistant(groupe, g);
    g.Droits[TypeGenreClientMetier::GCM_VESPRA] = std::move(octets);
    // The protected administration group refuses a change through the table's
    // checks, not through Modifier itself.
    t->Modifier(groupe, g);
  }
  void StockerDroits(uint32_t groupe, const TypeEnsembleDroits& s) { StockerDroits(groupe, OctetsDroits(s)); }
  void AccesSansRestriction(TNetBase* base) {
    Liste->Base = base;
    TSingletonDictionnaireExtensions::AjouterExtension(INetBasesOuvertes::IID, Intf<IInterface>(static_cast<INetBasesOuvertes*>(Liste.get())));
  }
  TUtilisateurConnecteEssai& ConnecteEssai() { return *Connecte; }

  essai_uti::TGestionEssai G{"", ""};
  Intf<TUtilisateurConnecteEssai> Connecte{Nouveau<TUtilisateurConnecteEssai>()};
  Intf<TNetBasesEssai> Liste{Nouveau<TNetBasesEssai>()};
  uint32_t Serveur1 = 0, Serveur2 = 0;
  uint32_t Administration = 0, Modification = 0, Consultation = 0;
  uint32_t Superviseur = 0, Modifieur = 0, Consultant = 0, Ailleurs = 0;
};

TEST_F(DroitsCourants, EtapesEtReplis) {
  // Each group holds a distinct marked set: create courses for Modification,
  // consult courses for Consultation, the web service for Administration.
  StockerDroits(Modification, Ensemble({54, 24}));
  StockerDroits(Consultation, Ensemble({54, 101, 24}));
  StockerDroits(Administration, Ensemble({54, 28}));
  struct Cas {
    const char* Nom;
    uint32_t Utilisateur;  // 0: nobody; ~0u: an ident the users table lacks
    std::set<int> Attendu;
  } const cas[] = {
      {"personne", 0, PositionsAdministration()},
      {"inconnu de la table", ~0u, PositionsConsultation()},
      {"super-utilisateur: groupe d'administration", Superviseur, {DU_DroitsFormatCourant, DU_ActivationServiceWeb}},
      {"modification", Modifieur, {DU_DroitsFormatCourant, DU_CreerCours}},
      // The consultation mask drops the creation of courses.
      {"consultation", Consultant, {DU_DroitsFormatCourant, DU_ConsultationCours}},
      {"sans affectation sur ce serveur", Ailleurs, PositionsAdministration()},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.Nom);
    if (k.Utilisateur == ~0u)
      ConnecteEssai().Ident = 999999;
    else
      Connecter(k.Utilisateur);
    EXPECT_EQ(Positions(DroitsUtilisateurCourant()), k.Attendu);
  }
  // On the other data server the last user has his group's rights.
  SetIdentServeurDonneesCourant(G.Xi().XiServeurDonnees()->IdentDeNumero(Serveur2));
  EXPECT_EQ(Positions(DroitsUtilisateurCourant()), (std::set<int>{DU_DroitsFormatCourant, DU_CreerCours}));
}

TEST_F(DroitsCourants, SuperUtilisateurSansGroupeDAdministration) {
  StockerDroits(Administration, Ensemble({54, 28}));
  G.Xi().XiGroupeUtilisateurs()->NumeroGroupeAdministration = 0;
  Connecter(Superviseur);
  EXPECT_EQ(Positions(DroitsUtilisateurCourant()), PositionsAdministration());
}

TEST_F(DroitsCourants, MasqueAvantLaMiseANiveau) {
  // An unmarked set of a consultation profile still receives the rights the
  // upgrade adds; a marked one never shows a right outside its mask.
  StockerDroits(Consultation, Ensemble({1, 24, 101}));
  const std::set<int> ancien = Positions(DroitsDuGroupe(Consultation));
  EXPECT_TRUE(ancien.count(DU_CreerMatiere) && ancien.count(DU_ConsultationCours));
  EXPECT_FALSE(ancien.count(DU_ActivationUsageExclusif) || ancien.count(DU_PlacementAutomatique));
  StockerDroits(Consultation, OctetsDroits(MasqueDroitsAdministration() + MasqueDroitsConsultation()));
  EXPECT_EQ(Positions(DroitsDuGroupe(Consultation)), PositionsConsultation());
  // A GA_Modif profile never shows the four consultation-only rights.
  StockerDroits(Modification, std::vector<uint8_t>(32, 0xFF));
  const std::set<int> modification = Positions(DroitsDuGroupe(Modification));
  EXPECT_EQ(modification, PositionsAdministration());
  for (int p : {5, 6, 7, 36}) EXPECT_FALSE(modification.count(p)) << p;
}

TEST_F(DroitsCourants, EntreesDeDroitsDeToutesLongueurs) {
  struct Cas {
    std::vector<uint8_t> Octets;
    std::set<int> Attendu;
  } const cas[] = {
      // Longer: the first 32 bytes.
      {std::vector<uint8_t>(40, 0xFF), PositionsAdministration()},
      // Shorter: padded with zeros (element 1 and the marker in byte 6).
      {{0x02, 0, 0, 0, 0, 0, 0x40}, {DU_DroitsFormatCourant, DU_ActivationUsageExclusif}},
      // Missing: the empty set, which is upgraded.
      {{}, Positions(DecoderDroits(TypeEnsembleDroits{}))},
  };
  for (const Cas& k : cas) {
    StockerDroits(Modification, k.Octets);
    EXPECT_EQ(Positions(DroitsDuGroupe(Modification)), k.Attendu) << k.Octets.size();
  }
}

TEST_F(DroitsCourants, ConnexionEnConsultation) {
  StockerDroits(Modification, OctetsDroits(MasqueDroitsAdministration()));
  Connecter(Modifieur);
  EXPECT_EQ(Positions(DroitsUtilisateurCourant()), PositionsAdministration());
  EXPECT_TRUE(PeutModifierCours());
  SetModeConnexionCourant(kModeConnexionConsultation);
  std::set<int> attendu;
  for (int p : PositionsAdministration())
    if (PositionsConsultation().count(p)) attendu.insert(p);
  EXPECT_EQ(Positions(DroitsUtilisateurCourant()), attendu);
  EXPECT_FALSE(PeutModifierCours());
}

TEST_F(DroitsCourants, AffectationChangeeVueAuProchainAppel) {
  StockerDroits(Modification, Ensemble({54, 25}));
  StockerDroits(Consultation, Ensemble({54, 101}));
  Connecter(Modifieur);
  EXPECT_TRUE(PeutSupprimerCours());
  TXiAffectationUtilisateur* a = G.Xi().XiAffectationUtilisateur();
  const uint32_t affectation = a->ChercherAffectation(Serveur1, Modifieur);
  TypeAffectationUtilisateur r;
  a->LireArticleExistant(affectation, r);
  r.NumeroGroupeUtilisateurs = Consultation;
  a->Modifier(affectation, r);
  EXPECT_FALSE(PeutSupprimerCours());
  a->SupprimerArticle(affectation);
  EXPECT_TRUE(PeutSupprimerCours());  // no assignment: the administration mask
}

TEST_F(DroitsCourants, GroupeAbsentEtBaseAbsente) {
  EXPECT_THROW(DroitsDuGroupe(4242), EExceptionArticleInexistant);
  DesinscrireGestionBaseUtilisateurs();
  // No groups table: the administration mask; a connected user the absent
  // users table cannot hold: the consultation mask.
  EXPECT_EQ(Positions(DroitsDuGroupe(4242)), PositionsAdministration());
  Connecter(0);
  ConnecteEssai().Ident = 17;
  EXPECT_EQ(Positions(DroitsUtilisateurCourant()), PositionsConsultation());
  InscrireGestionBaseUtilisateurs(G.Gestion);
}

TEST_F(DroitsCourants, BaseDeRang0SansRestriction) {
  essai_net::TBaseNetEssai base;
  StockerDroits(Consultation, Ensemble({54}));
  Connecter(Consultant);
  AccesSansRestriction(base.Net.get());
  EXPECT_FALSE(PeutCreerCours());
  EXPECT_FALSE(PeutCreerMatiere());
  base.Net->SetAccesSansRestriction(true);
  EXPECT_TRUE(PeutCreerCours());
  EXPECT_TRUE(PeutCreerMatiere());
  // The group's rights: all of them, without masking.
  EXPECT_EQ(Positions(DroitsDuGroupe(Consultation)).size(), kNombreDroitsUtilisateur);
  // The transactional base also grants it while its transaction does.
  base.Net->SetAccesSansRestriction(false);
  Intf<ITransactionBase> t;
  base.Net->CreerTransaction(false, t);
  EXPECT_FALSE(base.Net->AccesSansRestriction());
  dynamic_cast<TNetTransaction*>(t.get())->SetAccesSansRestriction(true);
  EXPECT_TRUE(base.Net->AccesSansRestriction());
  EXPECT_TRUE(PeutCreerCours());
  t->Rollback();
  t = nullptr;
  EXPECT_FALSE(base.Net->AccesSansRestriction());
}

TEST_F(DroitsCourants, ChaqueAccesseurLitSaPosition) {
  struct Accesseur {
    const char* Nom;
    bool (*Lire)();
  } const accesseurs[] = {
      {"PeutGererSallesDesCoursProteges", PeutGererSallesDesCoursProteges},
      {"PeutReserverSalles", PeutReserverSalles},
      {"PeutCreerMatiere", PeutCreerMatiere},
      {"PeutSupprimerMatiere", PeutSupprimerMatiere},
      {"PeutModifierMatiere", PeutModifierMatiere},
      {"PeutCreerParent", PeutCreerParent},
      {"PeutSupprimerParent", PeutSupprimerParent},
      {"PeutModifierParent", PeutModifierParent},
      {"PeutCreerProf", PeutCreerProf},
      {"PeutSupprimerProf", PeutSupprimerProf},
      {"PeutModifierProf", PeutModifierProf},
      {"PeutCreerDiplome", PeutCreerDiplome},
      {"PeutSupprimerDiplome", PeutSupprimerDiplome},
      {"PeutModifierDiplome", PeutModifierDiplome},
      {"PeutCreerTD", PeutCreerTD},
      {"PeutSupprimerTD", PeutSupprimerTD},
      {"PeutModifierTD", PeutModifierTD},
      {"PeutCreerEleve", PeutCreerEleve},
      {"PeutSupprimerEleve", PeutSupprimerEleve},
      {"PeutModifierEleve", PeutModifierEleve},
      {"PeutCreerSalle", PeutCreerSalle},
      {"PeutSupprimerSalle", PeutSupprimerSalle},
      {"PeutModifierSalle", PeutModifierSalle},
      {"PeutCreerCours", PeutCreerCours},
      {"PeutSupprimerCours", PeutSupprimerCours},
      {"PeutModifierCours", PeutModifierCours},
      {"PeutUtiliserServiceWeb", PeutUtiliserServiceWeb},
      {"PeutCreerCursus", PeutCreerCursus},
      {"PeutSupprimerCursus", PeutSupprimerCursus},
      {"PeutModifierCursus", PeutModifierCursus},
      {"PeutCreerCalendriers", PeutCreerCalendriers},
      {"PeutModifierCalendriers", PeutModifierCalendriers},
      {"PeutSupprimerCalendriers", PeutSupprimerCalendriers},
      {"PeutDemanderReservation", PeutDemanderReservation},
      {"PeutDemanderReservationSalleOccupee", PeutDemanderReservationSalleOccupee},
      {"PeutModifierCoutHoraire", PeutModifierCoutHoraire},
      {"PeutModifierCoutHoraireSalles", PeutModifierCoutHoraireSalles},
      {"PeutGererCalendrierNotation", PeutGererCalendrierNotation},
      {"PeutGererServiceNotation", PeutGererServiceNotation},
      {"PeutGererSousServiceNotation", PeutGererSousServiceNotation},
      {"PeutGererDevoirNotation", PeutGererDevoirNotation},
      {"PeutGererNotesNotation", PeutGererNotesNotation},
      {"PeutModifierCalculMoyenne", PeutModifierCalculMoyenne},
      {"PeutCreerMaquette", PeutCreerMaquette},
      {"PeutCreerAppreciation", PeutCreerAppreciation},
      {"PeutGererPanneauLumineux", PeutGererPanneauLumineux},
  };
  // The accessor column of the catalogue names each of them once.
  std::set<std::string> catalogue;
  for (const TypeDroitCatalogue& d : CatalogueDroits())
    if (*d.Accesseur) catalogue.insert(d.Accesseur);
  ASSERT_EQ(catalogue.size(), std::size(accesseurs));
  Connecter(Modifieur);
  for (const TypeDroitCatalogue& d : CatalogueDroits()) {
    if (!*d.Accesseur) continue;
    SCOPED_TRACE(d.Accesseur);
    // The group holds this one right (and the marker).
    StockerDroits(Modification, Ensemble({54, d.Element}));
    for (const Accesseur& a : accesseurs) EXPECT_EQ(a.Lire(), std::string(a.Nom) == d.Accesseur) << a.Nom;
  }
}

}  // namespace essai_clientserver_droits_utilisateur_courant
