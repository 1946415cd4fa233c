// The site service on a local root with real transactions: the travel
// records a new site brings, the travel time of one direction, the default
// site and who may move it, the deletion (courses and rooms moved through
// recording course and room services that change the records as the real
// ones would, travel records removed, any failure undoing all of it), the
// site settings, and the declared article numbers.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/Cours.h"
#include "model/ParametresSite.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"
#include "model/TrajetsSites.h"
#include "model/services/Cours_idl.h"
#include "model/services/Ressource_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceSite.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_sites {

using essai_services::Refus;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

// The site service with two controls for the tests: the answer to the administrator question, and
// one travel record whose deletion fails. Everything else is the real service.
class TServiceSiteEssai : public TServiceSite {
 public:
  using TServiceSite::TServiceSite;
  bool Administrateur = true;
  // Zero is what GetTrajet returns when there is no record, so by default no deletion is refused.
  uint32_t TrajetRefuse = 0;  // its deletion raises

 protected:
  // Replaces the question put to the connected user. The real rule is covered by SitesDroits,
  // which uses the plain service.
  bool AdministreServeurCourant() override { return Administrateur; }
  void SupprimerTrajet(uint32_t ANumeroTrajetSite) override {
    // Raised before the base method, so the record itself is not touched; those deleted earlier in
    // the same call are, and have to be brought back by the rollback.
    if (ANumeroTrajetSite == TrajetRefuse) throw Exception("trajet retenu");
    TServiceSite::SupprimerTrajet(ANumeroTrajetSite);
  }
};

// Fixture with the site service under test and recorders in place of the course and room services.
// The service finds the recorders through the list, their calls go to Journal and EnTransaction,
// and the tests then compare these with the records read from the root.
class Sites : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    // Ties the root to this fixture's list, the one that holds the recorders. TearDown undoes it
    // before the base class takes the root and the list down.
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    // The pointer to the concrete service is kept to set its controls, while the operations go
    // through the interface S, as a caller would use it.
    Essai = Service<TServiceSiteEssai>();
    S = Liste.GetService<IServiceSite>();
    ASSERT_TRUE(S);
    Refs = essai_placement::CreerReferencesCours(*Racine);
    InscrireEnregistreurs();
  }
  void TearDown() override {
    S = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // The course and room services: each records its call and moves the
  // records as the real one would, or refuses as the test asks.
  void InscrireEnregistreurs() {
    // The behaviour is attached by method name and reads its arguments by parameter name, so
    // renaming either in the interface means changing these strings too.
    auto& cours = essai_traitements::InscrireEnregistreur<IServiceCours>(Liste, Gardes);
    cours.Comportements["ModifierSiteTableau"] = [this](const TAppel& a) {
      // One line per call, for instance "Cours [4 5] site 0 semaines toutes option 0"; the first
      // word is what the refusal test extracts.
      Journal.push_back("Cours " + Texte(a.Tableau("ATableauCours")) + " site " +
                        std::to_string(a.Valeur<uint32_t>("ANumeroSite")) + " semaines " +
                        (a.Valeur<TypeDomaine>("ADomaineTraitement") == DomainePlein ? "toutes" : "partie") +
                        " option " + std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      // Noted during the call itself, the only moment at which one can tell whether the service
      // had its transaction open.
      EnTransaction.push_back(TransactionOuverte());
      // The records are changed before any failure below, so a refused deletion leaves real
      // changes for the rollback to undo.
      for (uint32_t n : a.Tableau("ATableauCours")) {
        TypeCours c;
        Racine->XiCours()->LireArticleExistant(n, c);
        c.NumeroSite = a.Valeur<uint32_t>("ANumeroSite");
        Racine->XiCours()->Modifier(n, c);
      }
      if (EchecCours == 1) throw Exception("cours retenu");
      // The other way to fail: no exception, only a result naming the first course as failed. The
      // site service has to read the result to notice it.
      if (EchecCours == 2) a.Repondre(essai_traitements::ResultatTableau(0, {a.Tableau("ATableauCours").front()}));
    };
    auto& salles = essai_traitements::InscrireEnregistreur<IServiceSalle>(Liste, Gardes);
    salles.Comportements["ModifierSiteDuTableau"] = [this](const TAppel& a) {
      // Same form as the course line but without weeks, as a room's site does not depend on them.
      Journal.push_back("Salle " + Texte(a.Tableau("ATableauRessources")) + " site " +
                        std::to_string(a.Valeur<uint32_t>("ANumeroSite")) + " option " +
                        std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      EnTransaction.push_back(TransactionOuverte());
      for (uint32_t n : a.Tableau("ATableauRessources")) {
        TypeRessource r;
        Racine->XiRessource()->LireArticleExistant(n, r);
        r.NumeroSite = a.Valeur<uint32_t>("ANumeroSite");
        Racine->XiRessource()->Modifier(n, r);
      }
      if (EchecSalle) throw Exception("salle retenue");
    };
  }

  // A new root and service for the next case of a table.
  void Recommencer() {
    // Ends with a complete SetUp, so the framework's own final TearDown still finds a matching
    // state. Journal and failure switches are cleared by hand because SetUp does not touch them.
    // Essai then points to a new service, so its controls must be set after this call, and numbers
    // obtained earlier are no longer valid.
    TearDown();
    Journal.clear();
    EnTransaction.clear();
    EchecCours = 0;
    EchecSalle = false;
    SetUp();
  }
  // Gives "[3 4]" for {3, 4} and "[]" for an empty list.
  static std::string Texte(const std::vector<uint32_t>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
    return s + "]";
  }
  // Goes through the service, so the travel records to the existing sites are created as well.
  uint32_t Site(const std::string& nom) {
    uint32_t n = 0;
    S->Creer(nom, 0x123456, n);
    return n;
  }
  // A site marked default straight in the table.
  uint32_t SiteParDefaut(const std::string& nom) {
    // Created as an ordinary site first, then marked without the service and its check of rights.
    // It does not unmark another default, so call it once per root.
    const uint32_t n = Site(nom);
    TypeSite s = *Racine->XiSite()->Donnees(n);
    s.EstParDefaut = true;
    Racine->XiSite()->Modifier(n, s);
    return n;
  }
  uint32_t Cours(uint32_t site) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    // Fills in the references a course needs, from those created in SetUp.
    essai_placement::NommerReferencesCours(Refs, c);
    c.NumeroSite = site;
    return Racine->XiCours()->Creer(c);
  }
  uint32_t Salle(const std::string& nom, uint32_t site) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserArticle(r);
    r.Genre = TypeGenreRessource::Salle;
    r.Nom = nom;
    r.NumeroSite = site;
    return Racine->XiRessource()->Creer(r);
  }
  // The order of the arguments matters: each direction has its own record, and 0 means there is
  // none.
  uint32_t Trajet(uint32_t a, uint32_t b) { return Racine->XiTrajetSite()->GetTrajet(a, b); }
  int32_t NbTrajets() { return static_cast<int32_t>(Racine->XiTrajetSite()->GetNumerosArticles().size()); }
  // Returns a list rather than one number, so that a test also fails when two sites are marked or
  // none.
  std::vector<uint32_t> SitesMarques() {
    std::vector<uint32_t> v;
    for (uint32_t n : Racine->XiSite()->GetNumerosArticles())
      if (Racine->XiSite()->Donnees(n)->EstParDefaut) v.push_back(n);
    return v;
  }
  const TypeSite& Lu(uint32_t n) { return *Racine->XiSite()->Donnees(n); }

  TServiceSiteEssai* Essai = nullptr;
  Intf<IServiceSite> S;
  essai_placement::TypeReferencesCours Refs;
  std::vector<std::string> Journal;
  // One entry for each line of Journal, in the same order.
  std::vector<bool> EnTransaction;
  int EchecCours = 0;  // 1: raises, 2: answers a failed array result
  bool EchecSalle = false;
};

// --- creation and travel times

TEST_F(Sites, ChaqueNouveauSiteRelieLesAutresDansLesDeuxSens) {
  std::vector<uint32_t> sites;
  for (const char* nom : {"Nord", "Sud", "Est", "Ouest"}) {
    sites.push_back(Site(nom));
    const int32_t n = static_cast<int32_t>(sites.size());
    // A record for each ordered pair: the successive counts are 0, 2, 6 and 12. A creation that
    // linked one direction only would give 1 at the second site.
    EXPECT_EQ(NbTrajets(), n * (n - 1)) << nom;
  }
  const TypeSite& est = Lu(sites[2]);
  EXPECT_EQ(est.Nom, "Est");
  EXPECT_EQ(est.Couleur, 0x123456);
  EXPECT_FALSE(est.EstParDefaut);
  for (uint32_t a : sites)
    for (uint32_t b : sites) {
      if (a == b) {
        EXPECT_EQ(Trajet(a, b), 0u);
        continue;
      }
      const uint32_t t = Trajet(a, b);
      // Fatal on failure, because the next line dereferences the record.
      ASSERT_NE(t, 0u) << a << " vers " << b;
      EXPECT_EQ(Racine->XiTrajetSite()->Donnees(t)->DureeTrajet, 0);
    }
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Sites, UnNomDejaPrisNeCreeNiSiteNiTrajet) {
  Site("Nord");
  Site("Sud");
  // Starts from a value that no creation here gives, so the check for 0 shows that the service
  // resets its output even when it refuses.
  uint32_t n = 99;
  EXPECT_NE(Refus([&] { S->Creer("Sud", 0, n); }), "");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiSite()->GetNbArticles(), 2u);
  // The two records linking Nord and Sud: none remains from the refused site.
  EXPECT_EQ(NbTrajets(), 2);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Sites, LaDureeDUnSensLaisseLAutre) {
  const uint32_t a = Site("A"), b = Site("B");
  // The time is stored as given, negative values included; 0 comes last to show that a time can be
  // put back to nothing.
  for (int32_t duree : {15, -2147483646, 0}) {
    S->ModifierDureeTrajet(Trajet(a, b), duree);
    EXPECT_EQ(Racine->XiTrajetSite()->Donnees(Trajet(a, b))->DureeTrajet, duree);
    EXPECT_EQ(Racine->XiTrajetSite()->Donnees(Trajet(b, a))->DureeTrajet, 0);
  }
  EXPECT_NE(Refus([&] { S->ModifierDureeTrajet(999, 5); }), "");
}

TEST_F(Sites, NomEtCouleur) {
  // The default site on purpose: unlike its deletion, its renaming and recolouring are allowed.
  const uint32_t a = SiteParDefaut("A");
  S->ModifierNom(a, "Centre");
  S->ModifierCouleur(a, 0x00FF00);
  EXPECT_EQ(Lu(a).Nom, "Centre");
  EXPECT_EQ(Lu(a).Couleur, 0x00FF00);
  for (const auto& refus : std::vector<std::function<void()>>{[&] { S->ModifierNom(0, "X"); },
                                                              [&] { S->ModifierNom(77, "X"); },
                                                              [&] { S->ModifierCouleur(77, 1); }})
    EXPECT_NE(Refus(refus), "");
}

// --- the default site

TEST_F(Sites, LeSiteParDefaut) {
  const char* droits = "Droits insuffisants";
  const char* designer = "Pour modifier le site par défaut, vous devez désigner le nouveau.";
  // A null message means that any refusal will do, and an empty one that the call must succeed.
  // The second row asks for the default itself without rights and expects the message about
  // rights, which fixes the order of the two checks.
  struct Cas {
    const char* Nom;
    bool Administrateur;
    int Cible;  // 0: the default, 1: another site, 2: no site
    const char* Message;
    bool Deplace;
  } cas[] = {
      {"sans droits", false, 1, droits, false},
      {"sans droits sur le défaut", false, 0, droits, false},
      {"le défaut lui-même", true, 0, designer, false},
      {"un site absent", true, 2, nullptr, false},
      {"un autre site", true, 1, "", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case needs A as the only default, which the last row changes.
    Recommencer();
    const uint32_t defaut = SiteParDefaut("A"), autre = Site("B");
    Essai->Administrateur = c.Administrateur;
    // 55 is the number of no site on a root that has just received two.
    const uint32_t cible = c.Cible == 0 ? defaut : c.Cible == 1 ? autre : 55;
    const std::string m = Refus([&] { S->ModifierParDefaut(cible); });
    if (c.Message)
      EXPECT_EQ(m, c.Message);
    else
      EXPECT_NE(m, "");
    // Checks in one comparison that the mark is where it should be and that it is unique.
    EXPECT_EQ(SitesMarques(), std::vector<uint32_t>{c.Deplace ? autre : defaut});
    EXPECT_FALSE(TransactionOuverte());
  }
}

// The plain service asks the root's connected user whether he administers
// the current data server: without a connected user, or without a users
// base to name the current data server, nobody does.
class TSessionAdministrateur : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 12; }
  // Says yes for every server, so the refusal expected below cannot come from the user but only
  // from the unknown current server.
  bool EstAdministrateurServeur(uint32_t) override { return true; }
};

// Builds its own root instead of using the fixture, because the session has to be given when the
// root is created.
TEST(SitesDroits, SansServeurCourantConnuPersonneNAdministre) {
  InitialiserUnitesClientServeur();
  InitialiserUnitesPlacement();
  for (bool avecSession : {false, true}) {
    SCOPED_TRACE(avecSession);
    Intf<TSessionAdministrateur> session(Nouveau<TSessionAdministrateur>());
    TPossede<TBaseXiKC> racine =
        TBaseXiKC::Creer(0, avecSession ? Intf<IGestionUtilisateurConnecte>(session.get()) : nullptr);
    racine->InitialiserParametres();
    racine->CreerArticlesInitiaux(nullptr, false);
    Intf<essai::TBaseTransEssai> transactions(Nouveau<essai::TBaseTransEssai>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, transactions.get());
    TListeProxiesServicesInvocables liste;
    // Holds the service by reference for the whole case; it is released by hand after the list has
    // been emptied.
    Intf<IInterface> garde(Nouveau<TServiceSite>(&liste, nullptr, racine.get())->AsIInterface());
    Intf<IServiceSite> s = liste.GetService<IServiceSite>();
    uint32_t a = 0, b = 0;
    s->Creer("A", 0, a);
    s->Creer("B", 0, b);
    TypeSite defaut = *racine->XiSite()->Donnees(a);
    defaut.EstParDefaut = true;
    racine->XiSite()->Modifier(a, defaut);
    // No outside-call guard is in place here: moving the default site requires an administrator
    // even for a call from inside.
    EXPECT_EQ(Refus([&] { s->ModifierParDefaut(b); }), "Droits insuffisants");
    EXPECT_FALSE(racine->XiSite()->Donnees(b)->EstParDefaut);
    EXPECT_TRUE(racine->XiSite()->Donnees(a)->EstParDefaut);
    // The interface, the list and then the service are released while the root still exists, and
    // the transactions are unbound from it last.
    s = nullptr;
    liste.Vider();
    garde = nullptr;
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }
}

// --- deletion

TEST_F(Sites, LaSuppressionDeplaceCoursEtSallesPuisOteLesTrajets) {
  // Three sites make six travel records; those to and from Annexe are four of them, which leaves
  // the two checked at the end.
  const uint32_t defaut = SiteParDefaut("Centre"), vieux = Site("Annexe"), autre = Site("Campus");
  const uint32_t c1 = Cours(vieux), c2 = Cours(vieux), c3 = Cours(autre);
  const uint32_t salle = Salle("S1", vieux), ailleurs = Salle("S2", autre);
  // A time different from 0 on a pair that survives: a service that deleted and rebuilt the
  // records would lose it.
  S->ModifierDureeTrajet(Trajet(defaut, autre), 12);
  S->Supprimer(vieux);
  // Courses are left without a site, number 0, whereas rooms move to the default site. The
  // comparison also fixes the order, courses first, and the absence of the records attached to
  // Campus.
  EXPECT_EQ(Journal, (std::vector<std::string>{
                         "Cours " + Texte({c1, c2}) + " site 0 semaines toutes option 0",
                         "Salle " + Texte({salle}) + " site " + std::to_string(defaut) + " option 0",
                     }));
  EXPECT_EQ(EnTransaction, (std::vector<bool>{true, true}));
  EXPECT_FALSE(Racine->XiSite()->ArticleExiste(vieux));
  EXPECT_EQ(Racine->XiCours()->Donnees(c1)->NumeroSite, 0u);
  EXPECT_EQ(Racine->XiCours()->Donnees(c2)->NumeroSite, 0u);
  EXPECT_EQ(Racine->XiCours()->Donnees(c3)->NumeroSite, autre);
  EXPECT_EQ(Racine->XiRessource()->Donnees(salle)->NumeroSite, defaut);
  EXPECT_EQ(Racine->XiRessource()->Donnees(ailleurs)->NumeroSite, autre);
  EXPECT_EQ(NbTrajets(), 2);
  EXPECT_EQ(Racine->XiTrajetSite()->Donnees(Trajet(defaut, autre))->DureeTrajet, 12);
  EXPECT_NE(Trajet(autre, defaut), 0u);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Sites, UnSiteSansCoursNiSalleNAppelleAucunService) {
  SiteParDefaut("Centre");
  const uint32_t seul = Site("Annexe");
  S->Supprimer(seul);
  // With nothing to move, the services must not be called at all, not even with an empty array.
  EXPECT_TRUE(Journal.empty());
  EXPECT_EQ(NbTrajets(), 0);
}

// A refusal anywhere leaves the site, its courses, its rooms and its travel
// records as they were.
TEST_F(Sites, UnRefusLaisseToutEnPlace) {
  struct Cas {
    const char* Nom;
    bool SurLeDefaut;
    int EchecCours;
    bool EchecSalle;
    bool TrajetRefuse;
    const char* Message;  // null: any
    // The services reached before the refusal, in order. The empty list of the first row shows
    // that the default site is refused before anything is moved; a failed course result must
    // likewise stop the deletion before the rooms.
    std::vector<std::string> Appels;
  } cas[] = {
      {"le site par défaut", true, 0, false, false, "Le traitement n'est pas autorisé sur un article par défaut", {}},
      {"un cours refusé", false, 1, false, false, "cours retenu", {"Cours"}},
      {"un cours en échec sans exception", false, 2, false, false, nullptr, {"Cours"}},
      {"une salle refusée", false, 0, true, false, "salle retenue", {"Cours", "Salle"}},
      {"un trajet retenu", false, 0, false, true, nullptr, {"Cours", "Salle"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Recommencer();
    const uint32_t defaut = SiteParDefaut("Centre"), vieux = Site("Annexe");
    // A third site, so that several travel records belong to the deleted one: six in all, four of
    // them concerned.
    Site("Campus");
    const uint32_t c1 = Cours(vieux), salle = Salle("S1", vieux);
    EchecCours = c.EchecCours;
    EchecSalle = c.EchecSalle;
    const uint32_t cible = c.SurLeDefaut ? defaut : vieux;
    // The last of the four, so that the others have already been deleted when the failure comes
    // and must be restored. Set after Recommencer, which replaced the service.
    if (c.TrajetRefuse) Essai->TrajetRefuse = Racine->XiTrajetSite()->GetTrajetsDuSite(vieux).back();
    const std::string m = Refus([&] { S->Supprimer(cible); });
    if (c.Message)
      EXPECT_EQ(m, c.Message);
    else
      EXPECT_NE(m, "");
    std::vector<std::string> appels;
    for (const std::string& j : Journal) appels.push_back(j.substr(0, j.find(' ')));
    EXPECT_EQ(appels, c.Appels);
    EXPECT_TRUE(Racine->XiSite()->ArticleExiste(cible));
    // The recorder had already set this to 0 in the cases that reach it, so the former number can
    // come only from the rollback.
    EXPECT_EQ(Racine->XiCours()->Donnees(c1)->NumeroSite, vieux);
    EXPECT_EQ(Racine->XiRessource()->Donnees(salle)->NumeroSite, vieux);
    EXPECT_EQ(NbTrajets(), 6);
    EXPECT_FALSE(TransactionOuverte());
  }
}

// The refusal of a travel record names it on the travel table, so that the
// number travels as the ident of that record and not of a site.
TEST_F(Sites, UnTrajetRetenuEstNommeSurLaTableDesTrajets) {
  SiteParDefaut("Centre");
  const uint32_t vieux = Site("Annexe");
  const std::vector<uint32_t> trajets = Racine->XiTrajetSite()->GetTrajetsDuSite(vieux);
  ASSERT_EQ(trajets.size(), 2u);
  Essai->TrajetRefuse = trajets.back();
  Intf<IResultat> r;
  // Only EResultat is caught, as its structured result is what is examined here. If nothing is
  // raised, r stays null and the assertion below fails.
  try {
    S->Supprimer(vieux);
  } catch (const EResultat& e) {
    r = e.Resultat();
  }
  ASSERT_TRUE(r);
  auto* tableau = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(tableau, nullptr) << r->GetMessage();
  EXPECT_EQ(tableau->Xi(), Racine->XiTrajetSite());
  EXPECT_EQ(tableau->GetNumerosEnEchec(), std::vector<uint32_t>{trajets.back()});
  // One of the two records had been deleted when the other failed. The result still counts it as a
  // success although the rollback brings it back, as the last check shows.
  EXPECT_EQ(tableau->GetNbSucces(), 1);
  EXPECT_EQ(r->GetMessage(), "Erreur(s) lors de la suppression d'un tableau d'articles");
  EXPECT_EQ(Racine->XiTrajetSite()->GetTrajetsDuSite(vieux), trajets);
}

// --- site settings

TEST_F(Sites, ChaqueReglageAtteintLeBloc) {
  // All rows act on the same block one after the other. Two of them also read a neighbouring
  // value, the first pause and the teachers' limit, to catch a setting written in the wrong place.
  TParametresSite& p = *Racine->ParametresSite();
  struct Cas {
    const char* Nom;
    std::function<void(IServiceSite&)> Faire;
    std::function<bool()> Lu;
  } cas[] = {
      {"activation", [](auto& s) { s.ModifierGenreActivation(TypeGenreActivation::SurPauses); },
       [&] { return p.GetGenreActivation() == TypeGenreActivation::SurPauses; }},
      {"pause 2 active", [](auto& s) { s.ModifierActivationPause(gpsPause2, true); },
       [&] { return p.GetActivationPause(gpsPause2) && !p.GetActivationPause(gpsPause1); }},
      {"pause 3 placée", [](auto& s) { s.ModifierPositionPause(gpsPause3, 17); },
       [&] { return p.GetPositionPause(gpsPause3) == 17; }},
      {"élèves", [](auto& s) { s.ModifierMaxChangements(grsEleve, 5); },
       [&] { return p.GetMaxChangements(grsEleve) == 5 && p.GetMaxChangements(grsProfesseur) == 3; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Faire(*S);
    EXPECT_TRUE(c.Lu());
  }
}

// In an open transaction, a value already held takes no snapshot for a
// rollback; another value does, and the rollback brings the former back.
TEST_F(Sites, UneValeurInchangeeNEnregistreRien) {
  TParametresSite& p = *Racine->ParametresSite();
  // The key under which the block leaves its snapshot in the transaction.
  const std::string cle = p.NomInfoRollback();
  const int32_t avant = p.GetMaxChangements(grsProfesseur);
  p.SetBaseTrans(Transactions.get());  // the base's blocks are not bound in this fixture
  {
    Intf<ITransactionBase> t;
    // Opened by the test and held across the calls, so that what each one leaves in the
    // transaction can be inspected before the rollback.
    Essai->DebuterTransaction(false, t);
    S->ModifierMaxChangements(grsProfesseur, avant);
    S->ModifierGenreActivation(p.GetGenreActivation());
    EXPECT_EQ(t->GetInfos(cle), nullptr);
    // Derived from the present value, so it is sure to differ from it.
    S->ModifierMaxChangements(grsProfesseur, avant + 4);
    EXPECT_NE(t->GetInfos(cle), nullptr);
    t->Rollback();
  }
  // Unbound before the last read and before TearDown, since the block must not keep a pointer to
  // the fixture's transactions.
  p.SetBaseTrans(nullptr);
  EXPECT_EQ(p.GetMaxChangements(grsProfesseur), avant);
}

// --- registration

TEST_F(Sites, NumerosDeclares) {
  // Both tables are taken under their common base type so that they fit in one column of the
  // expected list.
  TXiClientServeur_* sites = Racine->XiSite();
  TXiClientServeur_* trajets = Racine->XiTrajetSite();
  // ModifierDureeTrajet is the row to watch: its number designates a travel record, and declared
  // on the site table it would be taken for a site. The settings methods have no row, as they take
  // no article number.
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", sites, 2},
      {"ModifierNom", "ANumeroSite", sites, 0},
      {"ModifierParDefaut", "ANumeroSite", sites, 0},
      {"ModifierCouleur", "ANumeroSite", sites, 0},
      {"ModifierDureeTrajet", "ANumeroTrajetSite", trajets, 0},
      {"Supprimer", "ANumeroSite", sites, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceSite::IID, attendus);
}

}  // namespace kc::essai_sites
