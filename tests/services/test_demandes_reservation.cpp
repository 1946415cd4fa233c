// The room-booking request service on the model's test base with real
// transactions and a users base (its built-in administrator and group):
// the creations (rooms requested only when eligible, refusals before any
// transaction, rollbacks emptying the created requests), the default
// recipients, the changes of recipients and the course protections that
// follow them, the state changes and the history they write, the rooms put
// into the course, the transfer reason, the deletions, outside calls, and
// the registration of the article numbers. The course service is a
// recorder that changes the course records as the real one would; the
// eligibility is the real one, with the test's rights.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/AppelExterieur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/services/Cours_idl.h"
#include "model/services/Matiere_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/InitialisationPlacement.h"
#include "placement/Matieres.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceDemandeReservation.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/model/DomainesEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_demandes_reservation {

using essai_domaines::Intervalle;
using essai_services::MessageElement;
using essai_services::Refus;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using A = TypeGenreAdministre;
using D = TypeDemandeurDemandeReservation;
using E = TypeEtatDemandeReservation;
using G = TypeGenreRessource;
using V = std::vector<uint32_t>;

// These three texts are compared whole with what Refus and MessageElement give back, so a change
// of one character, accents included, makes the tests fail.
const char* const kEchecs = "Erreur sur traitement comptabilisée dans les Echecs";
const char* const kContexte = "Contexte d'appel incorrect";
const char* const kDroits = "Droits insuffisants";

// The real service with only its two questions about rights answered by public fields. A test can
// thus change the rights between two calls on the same object, and the next call sees the new
// value because the overrides read the field each time.
class TServiceDemandeEssai : public TServiceDemandeReservation {
 public:
  using TServiceDemandeReservation::TServiceDemandeReservation;
  // Starts with the right to request. AvecCoursExistantSeulesLesSallesEligibles sets {false,
  // false} to show what the service does without it.
  TypeDroitsDemandeReservation Droits{true, false};
  bool Administrateur = false;

 protected:
  TypeDroitsDemandeReservation DroitsDemande() override { return Droits; }
  bool AdministreServeurCourant() override { return Administrateur; }
};

// Counts the transactions opened.
class TTransactionsComptees : public essai::TBaseTransEssai {
 public:
  using essai::TBaseTransEssai::TBaseTransEssai;
  // The count goes up before the real opening, so an opening that throws is counted too. Tests
  // compare the count before and after a call, since earlier calls of the same test have already
  // raised it.
  void CreerTransaction(bool simulation, Intf<ITransactionBase>& t) override {
    ++Ouvertes;
    essai::TBaseTransEssai::CreerTransaction(simulation, t);
  }
  int Ouvertes = 0;
};

// The grid: 20 places a day, 100 a week. The users base holds its built-in
// administrator and group, and a group "A" whose copy holds the current
// user's copy; the base holds the copies of the three groups and of the
// administrator.
class DemandesReservation : public ::testing::Test, public essai::TBaseEssai {
 protected:
  void SetUp() override {
    // The comma expression runs both initialisations and yields true, and the static makes it run
    // once per process although SetUp runs for each test.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    // The handle keeps its exact type so that the tests can read Ouvertes, while the base receives
    // the object only as its transaction provider.
    Transactions = Intf<TTransactionsComptees>(Nouveau<TTransactionsComptees>(racine.get()));
    TSetupBaseXi::SetBaseTrans(*racine, Transactions.get());
    TSetupBaseXi::ChangerListeProxies(*racine, &Liste);
    S = Nouveau<TServiceDemandeEssai>(&Liste, nullptr, racine.get());
    // S is a plain pointer. The interface reference put into Gardes is what holds the service
    // during the test, so S must not be used once Gardes is cleared.
    Gardes.emplace_back(S->AsIInterface());
    InscrireCours();
    InscrireMatieres();

    // Two sets of numbers are in play: those of the users base, and those of the copies kept in
    // the model's base. Groupe and Copie take the first and give the second. The fields grpAdmin,
    // grpA, grpB and admin hold copy numbers, which is what recipients and protections are
    // compared with.
    auto& u = Utilisateurs.Recherche();
    u.FUtilisateurs->NumeroSuperviseur = Utilisateurs.Utilisateur("admin");
    u.FGroupes->NumeroGroupeAdministration = Utilisateurs.Groupe("Administration", TypeGenreAutorisation::GA_Admin);
    grpAdmin = Groupe("Administration", u.FGroupes->NumeroGroupeAdministration);
    grpA = Groupe("A", Utilisateurs.Groupe("A", TypeGenreAutorisation::GA_Modif));
    grpB = Groupe("B", Utilisateurs.Groupe("B", TypeGenreAutorisation::GA_Modif));
    admin = Copie("Admin", u.FUtilisateurs->NumeroSuperviseur);
    TypeCopieUtilisateur c;
    // The current user's copy is read, given group A and written back whole, so its other fields
    // stay as they were. Many tests rest on this: a request addressed to grpA is one the current
    // user may answer, and one addressed to grpB alone is not.
    copies->LireArticleExistant(copie, c);
    c.NoCopieGroupe = grpA;
    copies->Modifier(copie, c);
    prof = Ressource(G::Professeur, "Martin");
    // The order matters to the tests: salles[0] is S1, the room DemandeSur asks for, and salles[1]
    // is S2, the one Occuper is given.
    for (const char* nom : {"S1", "S2", "S3"}) salles.push_back(Ressource(G::Salle, nom));
  }
  // Undoes SetUp from the outside in: the root first forgets the list, then the list is emptied,
  // and only then are the references in Gardes dropped. In another order the root or the list
  // could still point to services already released. S, Cours_ and Matieres_ are not valid after
  // this.
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*racine, nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*racine, nullptr);
  }

  // The course service: each call journalled; the calls below write what
  // the real ones would.
  void InscrireCours() {
    // The reference returned is kept as a plain pointer, and Gardes holds the recorder behind it.
    // Each entry of Comportements is run when the operation of that name is called. The functions
    // capture this, so they must not outlive the fixture.
    Cours_ = &essai_traitements::InscrireEnregistreur<IServiceCours>(Liste, Gardes);
    Cours_->Comportements["Creer"] = [this](const TAppel& a) {
      // Thrown before anything is written, so the failure reaches the caller from inside its own
      // work, as an error of the course service would. The text is checked word for word by the
      // test that sets the flag.
      if (CreationRefusee) throw Exception("création refusée");
      const TypeDomaine semaines = a.Valeur<TypeDomaine>("ADomaineCours");
      TypeCours c;
      cours->InitialiserArticle(c);
      c.NumeroMatiere = a.Valeur<uint32_t>("ANumeroMatiere");
      c.Duree = a.Valeur<int32_t>("ADuree");
      // The same weeks go into both domains, so the new course starts with no difference between
      // the weeks it has and those it could have.
      c.DomaineCours = c.DomainePotentiel = semaines;
      c.NombreSemaines = a.Valeur<int32_t>("ANombreSemaine");
      c.Proprietaire = copie;
      const uint32_t cree = cours->Creer(c);
      // Resources and weeks are paired by index: the first resource is linked on the first domain,
      // and so on. The loop is bounded by the resources, so the domains must be at least as many.
      const V ressources = a.Tableau("AListeRessource");
      const auto& domaines = a.Valeur<TDomaineDynArray>("AListeDomaine");
      for (size_t i = 0; i < ressources.size(); ++i) Lier(cree, ressources[i], domaines[i]);
      // Output parameters are written through the reference that Valeur returns. Without this line
      // the caller would not learn the number of the course and could not attach its requests to
      // it.
      a.Valeur<uint32_t>("ANumeroCree") = cree;
    };
    // Protection and owner are written together, as the call carries both. The entries of who has
    // access are separate records, handled by SupprimerLesProtections and CreerProtection below.
    Cours_->Comportements["ModifierProtection"] = [this](const TAppel& a) {
      ModifierCours(a.Valeur<uint32_t>("ANumeroCours"), [&](TypeCours& c) {
        c.Protection = a.Valeur<TypeProtectionAcces>("AProtection");
        c.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur");
      });
    };
    Cours_->Comportements["SupprimerLesProtections"] = [this](const TAppel& a) {
      for (uint32_t p : protectionsCours->GetProtectionsDeCours(a.Valeur<uint32_t>("ANumeroCours")))
        protectionsCours->SupprimerArticle(p);
    };
    Cours_->Comportements["CreerProtection"] = [this](const TAppel& a) {
      Protection(a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<TypeGenreAdministre>("AGenreAdministre"),
                 a.Valeur<uint32_t>("ANumeroAdministre"));
    };
    // Place and state change in one write. The course given as destination is the one received, so
    // a caller that goes on with the destination number stays on the same course.
    Cours_->Comportements["ModifierPlace"] = [this](const TAppel& a) {
      const uint32_t c = a.Valeur<uint32_t>("ANumeroCours");
      ModifierCours(c, [&](TypeCours& r) {
        r.Place = a.Valeur<int32_t>("APlace");
        r.Etat = a.Valeur<TypeEtatCours>("AEtat");
      });
      a.Valeur<uint32_t>("ANumeroCoursDest") = c;
    };
    Cours_->Comportements["ModifierTypologieTableau"] = [this](const TAppel& a) {
      for (uint32_t c : a.Tableau("ATableauCours"))
        ModifierCours(c, [&](TypeCours& r) { r.NumeroTypologie = a.Valeur<uint32_t>("ANumeroTypologie"); });
    };
    // The protections go before the course, while they can still be found by its number. Left
    // behind, they would name a course that no longer exists.
    Cours_->Comportements["Supprimer"] = [this](const TAppel& a) {
      const uint32_t c = a.Valeur<uint32_t>("ANumeroCours");
      for (uint32_t p : protectionsCours->GetProtectionsDeCours(c)) protectionsCours->SupprimerArticle(p);
      cours->SupprimerArticle(c);
    };
    // Only adds links: the resources already in the course stay, whatever the name suggests. The
    // destination array is emptied first and then receives the source courses themselves, in the
    // same order.
    Cours_->Comportements["RemplacerRessourcesPourTableau"] = [this](const TAppel& a) {
      auto& dest = a.Valeur<TCardinalDynArray>("ATableauCoursDest");
      dest.clear();
      for (uint32_t c : a.Tableau("ATableauCoursSource")) {
        // The last argument numbers the link among those of the same resource in the same course.
        // With none yet it is 1, with one already there it is 2, so a second link does not collide
        // with the first.
        for (uint32_t r : a.Tableau("ATableauNouvellesRessources"))
          Lier(c, r, a.Valeur<TypeDomaine>("ADomaineTraitement"), relations->NombreRelationsRessourceCours(c, r) + 1);
        dest.push_back(c);
      }
    };
  }
  // The subject service: Creer writes the subject.
  void InscrireMatieres() {
    Matieres_ = &essai_traitements::InscrireEnregistreur<IServiceMatiere>(Liste, Gardes);
    // Keeps the label only. The tests find the subject again through the number written to
    // ANumeroCree, and count the calls to see that it is made once.
    Matieres_->Comportements["Creer"] = [this](const TAppel& a) {
      TypeMatiere m;
      matieres->InitialiserArticle(m);
      m.Libelle = a.Valeur<std::string>("ALibelle");
      a.Valeur<uint32_t>("ANumeroCree") = matieres->Creer(m);
    };
  }

  // --- fixtures
  uint32_t SalleProtegee(const std::string& nom, uint32_t proprietaire) {
    // The room is created plain and then changed, because its protection and its owner are set on
    // the record. It starts with no access entry; a test adds those with Acces.
    const uint32_t s = Ressource(G::Salle, nom);
    ModifierRessource(s, [&](TypeRessource& r) {
      r.Protection = TypeProtectionAcces::AccesProtege;
      r.Proprietaire = proprietaire;
    });
    return s;
  }
  // Gives a group or a user, according to genre, access to a room. The number is a copy number,
  // and the resource kind is fixed to rooms, so another kind of resource must not be passed.
  uint32_t Acces(uint32_t salle, A genre, uint32_t numero) {
    TypeProtectionRessource p;
    protectionsRessources->InitialiserArticle(p);
    p.GenreRessource = G::Salle;
    p.NumeroRessource = salle;
    p.Administre = {genre, numero};
    return protectionsRessources->Creer(p);
  }
  // A room taken at places 40 and 41 on weeks 1 to 10.
  void Occuper(uint32_t salle) {
    // The course covers the place and weeks that CreerSans uses by default (place 40, duration 2,
    // weeks 1 to 10), so a room passed here is no longer eligible for a default request.
    const uint32_t occupant = CoursPlace(40, 2, Intervalle(1, 10));
    Lier(occupant, salle, Intervalle(1, 10));
  }
  // One domain for each of n rooms. Passing fewer than the number of rooms is how the tests build
  // the refusal for missing weeks.
  TDomaineDynArray Domaines(size_t n, TypeDomaine d = Intervalle(1, 10)) { return TDomaineDynArray(n, d); }

  // CreerSansCourExistant with the fixture's defaults.
  struct TypeCreation {
    // The tests fill this structure with designated initialisers, which must follow the order of
    // the fields. Moving a field breaks the calls that name it together with others.
    D Genre = D::ddrProfesseur;
    uint32_t Demandeur = 0;  // 0: the teacher, or the user's copy
    V Ressources;
    TDomaineDynArray DomainesRessources;  // empty: weeks 1 to 10 each
    int32_t Place = 40, Duree = 2;
    uint32_t Matiere = 0, Typologie = 0;
  };
  // On a refusal the exception leaves before the return, so the caller's array keeps its old
  // value, whereas coursCree, passed by reference, shows what the service wrote.
  V CreerSans(const TypeCreation& t, uint32_t& coursCree) {
    TCardinalDynArray crees;
    // A requester given explicitly wins. Otherwise a teacher's request comes from prof and a
    // user's from copie. The explicit form lets a test pass a number that does not fit the kind.
    const uint32_t demandeur = t.Demandeur != 0 ? t.Demandeur : t.Genre == D::ddrProfesseur ? prof : copie;
    // An empty list of weeks stands for the default here, so it cannot reach the service when
    // rooms are asked. Domaines(2) with three rooms goes through unchanged.
    const TDomaineDynArray domaines =
        t.DomainesRessources.empty() ? Domaines(t.Ressources.size()) : t.DomainesRessources;
    // A value that is no result: a test that then reads 0 knows the service reset the number
    // itself and did not merely leave the caller's zero.
    coursCree = 99;
    S->CreerSansCourExistant(t.Genre, demandeur, Intervalle(1, 10), t.Duree, t.Matiere, 0, 0, 0, t.Typologie, 20,
                             t.Place, TypeEtatLorsDemande::eld_Libre, t.Ressources, domaines, {}, "merci", coursCree,
                             crees);
    return crees;
  }
  // Only the two kinds of requester are told apart: prof for a teacher, the current user's copy
  // otherwise. The weeks are 1 to 10 for each room, so a test about missing weeks calls the
  // service directly.
  V CreerAvec(uint32_t numeroCours, const V& lesSalles, D genre = D::ddrUtilisateur) {
    TCardinalDynArray crees;
    S->CreerAvecCoursExistant(genre, genre == D::ddrProfesseur ? prof : copie, numeroCours, 0, 0, 20,
                              TypeEtatLorsDemande::eld_Libre, lesSalles, Domaines(lesSalles.size()), {}, "", crees);
    return crees;
  }
  // A pending request on the course, for room S1, with the recipients.
  uint32_t DemandeSur(uint32_t numeroCours, std::vector<TypeAdministre> lesDestinataires = {{A::Grp, 0}}) {
    // Writes the records directly, without the service, so the course protections are not touched
    // and no transaction is opened. The request is for weeks 1 to 10.
    const uint32_t d = Demande(numeroCours, Intervalle(1, 10));
    TypeRelationDemandeReservationSalleInitiale s;
    sallesInitiales->InitialiserArticle(s);
    s.NumeroDemandeReservation = d;
    s.NumeroRessource = salles[0];
    sallesInitiales->Creer(s);
    for (TypeAdministre a : lesDestinataires) {
      // A default argument cannot read the member grpA, so a group numbered 0 stands for it. The
      // loop works on a copy of the entry, which may therefore be changed. By default the current
      // user is thus allowed to answer.
      if (a.Genre == A::Grp && a.NumeroAdministre == 0) a.NumeroAdministre = grpA;
      Destinataire(d, a.Genre, a.NumeroAdministre);
    }
    return d;
  }

  // --- reading
  std::set<std::tuple<int, uint32_t>> DestinatairesDe(uint32_t demande) {
    // A set makes the comparison independent of the order in which the recipients are stored. A
    // recipient recorded twice would appear once, so a test that cares about doubles must count
    // the records.
    std::set<std::tuple<int, uint32_t>> r;
    for (const TypeAdministre& a : destinataires->GetDestinatairesDeDemande(demande, {A::Grp, A::User}))
      r.emplace(static_cast<int>(a.Genre), a.NumeroAdministre);
    return r;
  }
  // Built in the same form as DestinatairesDe, so the two can be compared directly to check that a
  // course is protected for exactly the recipients of its request.
  std::set<std::tuple<int, uint32_t>> ProtectionsDe(uint32_t numeroCours) {
    std::set<std::tuple<int, uint32_t>> r;
    for (uint32_t p : protectionsCours->GetProtectionsDeCours(numeroCours))
      r.emplace(static_cast<int>(protectionsCours->Donnees(p)->Administre.Genre),
                protectionsCours->Donnees(p)->Administre.NumeroAdministre);
    return r;
  }
  static std::tuple<int, uint32_t> Grp(uint32_t n) { return {static_cast<int>(A::Grp), n}; }
  static std::tuple<int, uint32_t> User(uint32_t n) { return {static_cast<int>(A::User), n}; }
  // Gives a copy of the record. It does not follow later changes, so the tests call this again
  // after each operation.
  TypeDemandeReservation Lue(uint32_t demande) {
    TypeDemandeReservation d;
    demandes->LireArticleExistant(demande, d);
    return d;
  }
  // Gives null for a null result, which is what the operations return here when the whole array
  // went through under OOT_AnnulerSiErreur. Tests that read failures or successes assert the
  // handle first.
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    if (r) Supports(r, t);
    return t;
  }

  essai::TBaseUtilisateursInstallee Utilisateurs;
  Intf<TTransactionsComptees> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceDemandeEssai* S = nullptr;
  TServiceEnregistreur* Cours_ = nullptr;
  TServiceEnregistreur* Matieres_ = nullptr;
  // Read by the recorder's Creer at each call, so setting it before calling the service is enough.
  bool CreationRefusee = false;
  uint32_t grpAdmin = 0, grpA = 0, grpB = 0, admin = 0, prof = 0;
  V salles;
};

// --- creation with a new course

TEST_F(DemandesReservation, UnProfesseurDemandeLesSallesEligiblesEtSonCoursEstImposeEtProtege) {
  // S2 is taken at the very place and weeks asked. Of the three rooms requested only S1 and S3 are
  // eligible, hence two requests.
  Occuper(salles[1]);
  uint32_t coursCree = 0;
  const V crees = CreerSans({.Ressources = salles}, coursCree);
  ASSERT_EQ(crees.size(), 2u);
  // The requests come back in the order of the rooms asked, with the ineligible one left out: the
  // first is for S1 and the second for S3.
  EXPECT_EQ(sallesInitiales->Donnees(sallesInitiales->GetRelationsDeDemande(crees[0]).front())->NumeroRessource,
            salles[0]);
  EXPECT_EQ(sallesInitiales->Donnees(sallesInitiales->GetRelationsDeDemande(crees[1]).front())->NumeroRessource,
            salles[2]);
  ASSERT_TRUE(cours->ArticleExiste(coursCree));
  const TypeCours& c = *cours->Donnees(coursCree);
  // The recorder's Creer writes no protection, place or state. They appear when the service calls
  // ModifierProtection and ModifierPlace afterwards, so these three checks cover the calls that
  // follow the creation.
  EXPECT_EQ(c.Protection, TypeProtectionAcces::AccesProtege);
  EXPECT_EQ(c.Place, 40);
  EXPECT_EQ(c.Etat, TypeEtatCours::Impose);
  EXPECT_TRUE(relations->GetRelationsDuCours(coursCree).empty()) << "the rooms are asked, not put";
  // One course serves both requests. A creation inside the loop over the rooms would give 2 here.
  EXPECT_EQ(std::count(Cours_->Appels.begin(), Cours_->Appels.end(), "Creer"), 1);
  for (uint32_t d : crees) {
    const TypeDemandeReservation lue = Lue(d);
    EXPECT_EQ(lue.NumeroCours, coursCree);
    EXPECT_EQ(lue.EtatDemande, E::tdrDemandeAttente);
    EXPECT_EQ(lue.GenreDemandeur, D::ddrProfesseur);
    EXPECT_EQ(lue.NumeroDemandeur, prof);
    EXPECT_EQ(lue.DomaineDemande, Intervalle(1, 10));
    EXPECT_EQ(lue.CommentaireDemandeur, "merci");
  }
  // Free rooms: every group copy and the administrator's copy; the course's
  // protections are those recipients.
  const std::set<std::tuple<int, uint32_t>> attendus = {Grp(grpAdmin), Grp(grpA), Grp(grpB), User(admin)};
  // Both sides are compared with the same set, which includes the current user's own group A but
  // not his copy, although he is the owner of the course.
  EXPECT_EQ(DestinatairesDe(crees[0]), attendus);
  EXPECT_EQ(ProtectionsDe(coursCree), attendus);
}

// A request without a subject gets the one labelled by LibelleReservationSalles. The first
// creation makes it and the second must find it again, so a single call to the subject service is
// expected for two courses.
TEST_F(DemandesReservation, SansMatiereLeCoursPrendLaMatiereDesReservations) {
  uint32_t premier = 0, second = 0;
  CreerSans({.Ressources = {salles[0]}}, premier);
  CreerSans({.Ressources = {salles[1]}}, second);
  const uint32_t m = cours->Donnees(premier)->NumeroMatiere;
  EXPECT_EQ(matieres->Donnees(m)->Libelle, LibelleReservationSalles());
  EXPECT_EQ(cours->Donnees(second)->NumeroMatiere, m) << "created once";
  EXPECT_EQ(std::count(Matieres_->Appels.begin(), Matieres_->Appels.end(), "Creer"), 1);
  // Takes the first typology of the test base, so that base must hold at least one.
  const uint32_t typo = typologies->GetNumerosArticles().front();
  uint32_t avecMatiere = 0;
  // With a subject given, the course takes it and the reservation subject plays no part. The
  // typology is passed in the same call and checked on the course.
  CreerSans({.Ressources = {salles[2]}, .Matiere = matiere, .Typologie = typo}, avecMatiere);
  EXPECT_EQ(cours->Donnees(avecMatiere)->NumeroMatiere, matiere);
  EXPECT_EQ(cours->Donnees(avecMatiere)->NumeroTypologie, typo);
}

// Each case breaks one condition and expects its exact message. The rest of the loop checks that
// nothing stays in the four tables a creation writes to.
TEST_F(DemandesReservation, CreationsRefuseesSansRienLaisser) {
  const uint32_t verrouillee = Ressource(G::Salle, "Verrouillée");
  // Weeks 1 to 4 are locked. The case that asks for weeks 2 and 3 has nothing left, while the
  // cases on weeks 1 to 10 would still have 5 to 10, so the lock is not what refuses them.
  TypeDomaine verrou = Intervalle(1, 4);
  temps.SetDomaineVerrouillage(verrou);
  struct Cas {
    const char* nom;
    TypeCreation creation;
    const char* message;
    bool avantTransaction;
  };
  // The grid has 20 places a day and 100 a week, so places run from 0 to 99: 100 is the first one
  // outside and -1 the last one before. A duration of 21 is one more than a day holds. The false
  // requester is a room, a resource that exists but is no teacher. Where avantTransaction is
  // false, nothing is asserted about the transactions.
  const Cas cas[] = {
      {"un utilisateur qui a acces a toutes les salles", {.Genre = D::ddrUtilisateur, .Ressources = salles}, kEchecs,
       false},
      {"moins de semaines que de ressources",
       {.Ressources = salles, .DomainesRessources = Domaines(2)},
       kEchecs,
       true},
      {"seulement des semaines verrouillees",
       {.Ressources = {verrouillee}, .DomainesRessources = {Intervalle(2, 3)}},
       kEchecs,
       false},
      {"place hors de la grille", {.Ressources = salles, .Place = 100}, kContexte, true},
      {"place negative", {.Ressources = salles, .Place = -1}, kContexte, true},
      {"duree nulle", {.Ressources = salles, .Duree = 0}, kContexte, true},
      {"duree au-dela d'un jour", {.Ressources = salles, .Duree = 21}, kContexte, true},
      {"un demandeur professeur qui n'en est pas un", {.Demandeur = salles[0], .Ressources = salles}, kContexte,
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Taken again for each case, so that a leftover from one case is reported under its own name
    // and not under the following ones.
    const auto avant = std::make_tuple(cours->GetNbArticles(), demandes->GetNbArticles(),
                                       destinataires->GetNbArticles(), sallesInitiales->GetNbArticles());
    const int ouvertes = Transactions->Ouvertes;
    uint32_t coursCree = 0;
    V crees = {7};
    EXPECT_EQ(Refus([&] { crees = CreerSans(c.creation, coursCree); }), c.message);
    // CreerSans had put 99 there, so 0 shows that the service cleared the number of the course
    // although it refused.
    EXPECT_EQ(coursCree, 0u);
    EXPECT_EQ(std::make_tuple(cours->GetNbArticles(), demandes->GetNbArticles(), destinataires->GetNbArticles(),
                              sallesInitiales->GetNbArticles()),
              avant);
    if (c.avantTransaction) EXPECT_EQ(Transactions->Ouvertes, ouvertes);
  }
}

// The service is called directly because CreerSans loses its array when an exception passes
// through. The subject is given, so the failing call is the creation of the course. The recorder's
// message must arrive unchanged, with the course number brought back from 5 to 0.
TEST_F(DemandesReservation, UneCreationDeCoursEnEchecVideLesDemandesCreees) {
  CreationRefusee = true;
  TCardinalDynArray crees;
  uint32_t coursCree = 5;
  EXPECT_EQ(Refus([&] {
              S->CreerSansCourExistant(D::ddrProfesseur, prof, Intervalle(1, 10), 2, matiere, 0, 0, 0, 0, 20, 40,
                                       TypeEtatLorsDemande::eld_Libre, salles, Domaines(3), {}, "", coursCree, crees);
            }),
            "création refusée");
  EXPECT_TRUE(crees.empty());
  EXPECT_EQ(coursCree, 0u);
  EXPECT_EQ(demandes->GetNbArticles(), 0u);
}

// --- default recipients

TEST_F(DemandesReservation, DestinatairesParDefautSelonLAccesDeLaSalle) {
  // The last argument is the user's group. Autre and ProprioB belong to B and Proprio to none,
  // which gives an owner covered by a group and one who is not.
  const uint32_t autre = Copie("Autre", 0, grpB);
  const uint32_t proprioSansGroupe = Copie("Proprio");
  const uint32_t proprioDeB = Copie("ProprioB", 0, grpB);
  const uint32_t libre = Ressource(G::Salle, "Libre");
  const uint32_t protegee = SalleProtegee("Protégée", proprioSansGroupe);
  // B and one of its members both have access to this room. The expected recipients keep the
  // member and drop the group, and add the owner, whom no group covers.
  Acces(protegee, A::Grp, grpB);
  Acces(protegee, A::User, autre);
  // Here the owner belongs to B and B has access, so the group stands for him and no entry of his
  // own is expected.
  const uint32_t proprioCouvert = SalleProtegee("Couverte", proprioDeB);
  Acces(proprioCouvert, A::Grp, grpB);
  struct Cas {
    const char* nom;
    uint32_t salle;
    std::set<std::tuple<int, uint32_t>> attendus;
  };
  const Cas cas[] = {
      {"salle libre", libre, {Grp(grpAdmin), Grp(grpA), Grp(grpB), User(admin)}},
      // The user with access replaces his group B.
      {"salle protegee", protegee, {Grp(grpAdmin), User(autre), User(proprioSansGroupe), User(admin)}},
      {"proprietaire dont le groupe a acces", proprioCouvert, {Grp(grpAdmin), Grp(grpB), User(admin)}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new course for each case, away from the places used elsewhere, so that the requests of one
    // case cannot influence the recipients of the next.
    const V crees = CreerAvec(CoursPlace(60, 2, Intervalle(1, 10), TypeEtatCours::APoser), {c.salle});
    ASSERT_EQ(crees.size(), 1u);
    EXPECT_EQ(DestinatairesDe(crees[0]), c.attendus);
  }
}

// --- creation on an existing course

TEST_F(DemandesReservation, AvecCoursExistantSeulesLesSallesEligibles) {
  // The occupying course sits at the same place as the one requested for, so S2 is ruled out and
  // S1 and S3 remain, as in a creation with a new course.
  Occuper(salles[1]);
  const uint32_t place = CoursPlace(40, 2, Intervalle(1, 10), TypeEtatCours::Pose);
  const V crees = CreerAvec(place, salles);
  ASSERT_EQ(crees.size(), 2u);
  for (uint32_t d : crees) EXPECT_EQ(Lue(d).NumeroCours, place);
  EXPECT_TRUE(ProtectionsDe(place).empty()) << "the protections are not rebuilt here";
  // An empty list of rooms is accepted and gives an empty result, not a refusal.
  EXPECT_TRUE(CreerAvec(place, {}).empty());
  // Fewer weeks than rooms: refused before any transaction.
  const int ouvertes = Transactions->Ouvertes;
  const uint32_t nombre = demandes->GetNbArticles();
  // The array starts with a value so that finding it empty proves the service cleared it, even
  // though it refused before opening a transaction.
  TCardinalDynArray crees2 = {7};
  EXPECT_EQ(Refus([&] {
              S->CreerAvecCoursExistant(D::ddrUtilisateur, copie, place, 0, 0, 20, TypeEtatLorsDemande::eld_Libre,
                                        salles, Domaines(1), {}, "", crees2);
            }),
            kEchecs);
  EXPECT_TRUE(crees2.empty());
  EXPECT_EQ(Transactions->Ouvertes, ouvertes);
  EXPECT_EQ(demandes->GetNbArticles(), nombre);
  const uint32_t nonPlacable = CoursPlace(40, 2, Intervalle(1, 10), TypeEtatCours::NonPlacable);
  EXPECT_EQ(Refus([&] { CreerAvec(nonPlacable, salles); }), kEchecs);
  // The course does not exist. Only the fact of the refusal is checked, not its text.
  EXPECT_NE(Refus([&] { CreerAvec(9999, salles); }), "");
  // Without the right to request, nothing is made.
  S->Droits = {false, false};
  // Lacking the right gives an empty result without an exception, unlike the refusals above. A
  // caller must therefore look at the array and not rely on an error.
  EXPECT_TRUE(CreerAvec(place, salles).empty());
}

// --- recipients

TEST_F(DemandesReservation, ChangementsDeDestinatairesEtProtectionsDuCours) {
  // One request follows several changes in a row, so each step starts from the recipients left by
  // the one before. The order of the blocks cannot be changed without changing the expected sets.
  const uint32_t k = CoursPlace(40, 2, Intervalle(1, 10));
  const uint32_t d = DemandeSur(k, {{A::Grp, grpA}, {A::Grp, grpB}});
  const uint32_t deB = Copie("De B", 0, grpB);
  const uint32_t requete[] = {d};
  // A user whose group is a recipient replaces it.
  const uint32_t users[] = {deB};
  // The recipients go from A and B to A and the user of B: the group gives way to its member, so
  // the count stays at two.
  EXPECT_EQ(S->AjouterDestinatairesTableau(requete, users, {}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(DestinatairesDe(d), (std::set<std::tuple<int, uint32_t>>{Grp(grpA), User(deB)}));
  // The course has a single request at this point, so its protections must equal the recipients of
  // that request exactly.
  EXPECT_EQ(ProtectionsDe(k), DestinatairesDe(d));
  EXPECT_EQ(Lue(d).TransfererPar, copie);
  // A recipient that is not one: no change.
  const uint32_t autres[] = {grpAdmin};
  // The administration group is not among the recipients of this request. The call succeeds with
  // nothing to do, hence the null result under the option that raises errors.
  EXPECT_EQ(S->SupprimerDestinatairesTableau(requete, {}, autres, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(DestinatairesDe(d), (std::set<std::tuple<int, uint32_t>>{Grp(grpA), User(deB)}));
  EXPECT_EQ(S->SupprimerDestinatairesTableau(requete, users, {}, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(DestinatairesDe(d), (std::set<std::tuple<int, uint32_t>>{Grp(grpA)}));
  EXPECT_EQ(ProtectionsDe(k), DestinatairesDe(d));
  // The last one stays.
  const uint32_t derniers[] = {grpA};
  // Group A is now the only recipient and a request must keep one. With OOT_ContinuerSiErreur the
  // refusal comes back as a failed element of the result instead of an exception.
  Intf<IResultat> r = S->SupprimerDestinatairesTableau(requete, {}, derniers, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{d});
  EXPECT_EQ(DestinatairesDe(d), (std::set<std::tuple<int, uint32_t>>{Grp(grpA)}));
  // A user who may not answer the request changes nothing.
  const uint32_t autre = DemandeSur(k, {{A::Grp, grpB}});
  const uint32_t autreRequete[] = {autre};
  r = S->AjouterDestinatairesTableau(autreRequete, {}, derniers, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{autre});
  EXPECT_EQ(DestinatairesDe(autre), (std::set<std::tuple<int, uint32_t>>{Grp(grpB)}));
}

// The two requests differ only by their group. In both, the relation removed is the
// administrator's, and the group remains, so the rule on the last recipient does not interfere.
TEST_F(DemandesReservation, SupprimerUnDestinataireDepuisLExterieurDemandeLeDroitDeRepondre) {
  const uint32_t k = CoursPlace(40, 2, Intervalle(1, 10));
  const uint32_t pasPourMoi = DemandeSur(k, {{A::Grp, grpB}, {A::User, admin}});
  const uint32_t pourMoi = DemandeSur(k, {{A::Grp, grpA}, {A::User, admin}});
  const uint32_t r1 = destinataires->GetRelation(pasPourMoi, {A::User, admin});
  const uint32_t r2 = destinataires->GetRelation(pourMoi, {A::User, admin});
  {
    // While this guard lives, the named operation counts as called from outside. The braces end it
    // before the next check; without them the inside call at the end would be checked as well.
    TGardeAppelExterieur garde("SupprimerDemandeReservationDestinataire");
    EXPECT_EQ(Refus([&] { S->SupprimerDemandeReservationDestinataire(r1); }), kDroits);
  }
  EXPECT_TRUE(destinataires->ArticleExiste(r1));
  {
    TGardeAppelExterieur garde("SupprimerDemandeReservationDestinataire");
    EXPECT_EQ(Refus([&] { S->SupprimerDemandeReservationDestinataire(r2); }), "");
  }
  EXPECT_FALSE(destinataires->ArticleExiste(r2));
  // Inside calls are not checked.
  EXPECT_EQ(Refus([&] { S->SupprimerDemandeReservationDestinataire(r1); }), "");
  EXPECT_FALSE(destinataires->ArticleExiste(r1));
}

// --- state changes

TEST_F(DemandesReservation, ChangementsDEtatRefuses) {
  const uint32_t place = CoursPlace(40, 2, Intervalle(1, 10));
  // Place 100 is just past the last place of the week, 99, and the state is still to be placed: a
  // course that cannot carry a validated room.
  const uint32_t nonPlace = CoursPlace(100, 2, Intervalle(1, 10), TypeEtatCours::APoser);
  struct Cas {
    const char* nom;
    uint32_t cours;
    E etatDemande;
    bool salleDansLeCours;
    bool pourMoi;
    E cible;
    uint32_t professeur;
    const char* message;
    bool autreDemandeur = false;    // another user asked
    bool demandeProfesseur = false;  // the teacher asked; another is given
  };
  // The cases meet the other conditions as far as they can, so that the named one is the cause of
  // the refusal. Asking to go back to waiting is a wrong call and has its own message; the others
  // are failures counted for the element.
  const Cas cas[] = {
      {"retour en attente", place, E::tdrDemandeAttente, true, true, E::tdrDemandeAttente, 0, kContexte},
      {"deja validee", place, E::tdrDemandeValidee, true, true, E::tdrDemandeRefusee, 0, kEchecs},
      {"deja annulee", place, E::tdrDemandeAnnulee, false, true, E::tdrDemandeAnnulee, 0, kEchecs},
      {"annuler avec la salle dans le cours", place, E::tdrDemandeAttente, true, true, E::tdrDemandeAnnulee, 0,
       kEchecs},
      {"valider un cours non place", nonPlace, E::tdrDemandeAttente, true, true, E::tdrDemandeValidee, 0, kEchecs},
      {"valider sans salle", place, E::tdrDemandeAttente, false, true, E::tdrDemandeValidee, 0, kEchecs},
      {"repondre sans etre destinataire", place, E::tdrDemandeAttente, true, false, E::tdrDemandeValidee, 0,
       kEchecs},
      {"annuler sans etre le demandeur", place, E::tdrDemandeAttente, false, true, E::tdrDemandeAnnulee, 0, kEchecs,
       true},
      {"annuler pour un autre professeur", place, E::tdrDemandeAttente, false, true, E::tdrDemandeAnnulee, 0, kEchecs,
       false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The group alone decides whether the current user may answer: A is his, B is not.
    const uint32_t d = DemandeSur(c.cours, {{A::Grp, c.pourMoi ? grpA : grpB}});
    TypeDemandeReservation lue = Lue(d);
    lue.EtatDemande = c.etatDemande;
    if (c.autreDemandeur) lue.NumeroDemandeur = admin;
    if (c.demandeProfesseur) {
      lue.GenreDemandeur = D::ddrProfesseur;
      lue.NumeroDemandeur = prof;
    }
    // The state is written straight into the record, not through the service. A request can thus
    // be already validated or cancelled without a history, which is why the count of histories
    // must still be 0 at the end of each case.
    demandes->Modifier(d, lue);
    const uint32_t autreProf = c.demandeProfesseur ? Ressource(G::Professeur, "Autre") : 0;
    // Most cases share one course, so room S1 is linked to it several times. Counting the existing
    // links and adding one gives the cases distinct numbers: 1 for the first, 2 for the second.
    // Reponse then ties the new link to the request, which is what makes the room count as put in
    // for it.
    if (c.salleDansLeCours)
      Reponse(d, Lier(c.cours, salles[0], Intervalle(1, 10),
                      relations->NombreRelationsRessourceCours(c.cours, salles[0]) + 1));
    const uint32_t requete[] = {d};
    // The professeur column is 0 in all the cases, so the sum is either 0 or the teacher created
    // just above. The failure is read from the result array because OOT_ContinuerSiErreur does not
    // raise it.
    EXPECT_EQ(MessageElement(
                  S->ModifierEtatDemandeTableau(requete, c.cible, c.professeur + autreProf, false, false,
                                               OOT_ContinuerSiErreur)),
              c.message);
    EXPECT_EQ(Lue(d).EtatDemande, c.etatDemande);
    EXPECT_EQ(Lue(d).NumeroCours, c.cours);
    EXPECT_EQ(historiques->GetNbArticles(), 0u);
  }
}

// Validating cuts the request off from its course, so what must remain known about the course is
// copied into a history. The course is given a typology, a teacher, a class and the room so that
// the copy can be checked field by field.
TEST_F(DemandesReservation, UneValidationEcritLHistoriqueEtDetacheLaDemande) {
  const uint32_t classe = Ressource(G::Classe, "L1");
  const uint32_t k = CoursPlace(40, 2, Intervalle(1, 10), TypeEtatCours::Pose);
  const uint32_t typo = typologies->GetNumerosArticles().front();
  ModifierCours(k, [&](TypeCours& c) { c.NumeroTypologie = typo; });
  Lier(k, prof, Intervalle(1, 10));
  Lier(k, classe, Intervalle(11, 12));  // off the weeks asked
  const uint32_t d = DemandeSur(k);
  const uint32_t donnee = Lier(k, salles[0], Intervalle(1, 10));
  // The room must be tied to the request as well as linked to the course: a validation without a
  // room is refused, as the previous test shows.
  Reponse(d, donnee);
  const uint32_t requete[] = {d};
  EXPECT_EQ(S->ModifierEtatDemandeTableau(requete, E::tdrDemandeValidee, 0, false, false, OOT_AnnulerSiErreur), nullptr);
  const TypeDemandeReservation lue = Lue(d);
  EXPECT_EQ(lue.EtatDemande, E::tdrDemandeValidee);
  // The number of the course is cleared, and so are the ties to its room. From here on the history
  // is the way to the data of the course.
  EXPECT_EQ(lue.NumeroCours, 0u);
  EXPECT_EQ(lue.GenreTraiterPar, D::ddrUtilisateur);
  EXPECT_EQ(lue.TraiteePar, copie);
  EXPECT_NE(lue.DateReponse.Valeur(), 0.0);
  EXPECT_TRUE(reponses->GetRelationsCoursDeDemande(d).empty());
  const uint32_t h = requetesDemandes->GetHistoriqueDeDemande(d);
  ASSERT_NE(h, 0u);
  const TypeDemandeReservationHistoriqueCours& hist = *historiques->Donnees(h);
  // Duration 2 and place 40 are those of the course, as are the subject of the fixture and the
  // typology set above.
  EXPECT_EQ(std::make_tuple(hist.DureeDemande, hist.Place, hist.NumeroMatiere, hist.NumeroTypologie),
            std::make_tuple(2, 40, matiere, typo));
  std::set<uint32_t> tenues;
  for (uint32_t r : ressourcesHistoriques->GetRelationsDeHistorique(h))
    tenues.insert(ressourcesHistoriques->Donnees(r)->NumeroRessource);
  // The teacher and the room are linked on weeks 1 to 10, those of the request. The class is there
  // only on weeks 11 and 12, so it is left out.
  EXPECT_EQ(tenues, (std::set<uint32_t>{prof, salles[0]}));
}

TEST_F(DemandesReservation, LHistoriqueDUnPerePrendLePremierFilsQuandIlsDifferent) {
  // The parent has place 40 and its children 44 and 46, three different values, so the expected 44
  // can only come from the first child.
  const uint32_t pere = CoursPlace(40, 2, Intervalle(1, 10), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  const uint32_t f1 = CoursPlace(44, 2, Intervalle(1, 5), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  const uint32_t f2 = CoursPlace(46, 2, Intervalle(6, 10), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  Fils(pere, f1);
  Fils(pere, f2);
  Lier(f1, prof, Intervalle(1, 5));
  Lier(f2, prof, Intervalle(6, 10));
  const uint32_t d = DemandeSur(pere);
  const uint32_t requete[] = {d};
  EXPECT_EQ(S->ModifierEtatDemandeTableau(requete, E::tdrDemandeRefusee, 0, false, false, OOT_AnnulerSiErreur),
            nullptr);
  const uint32_t h = requetesDemandes->GetHistoriqueDeDemande(d);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(historiques->Donnees(h)->Place, 44) << "the children disagree on the place";
  EXPECT_EQ(historiques->Donnees(h)->DureeDemande, 2) << "the children agree on the duration";
  // The same teacher is in both children, on weeks 1 to 5 and 6 to 10. The two links give two
  // history records and are not merged.
  EXPECT_EQ(ressourcesHistoriques->GetRelationsDeHistorique(h).size(), 2u);
}

// The fourth argument asks for the course to be deleted after the refusal. It is honoured only if
// the course holds no resource and no other request names it; otherwise the refusal still succeeds
// and the course stays.
TEST_F(DemandesReservation, UnRefusAvecSuppressionEnleveUnCoursVide) {
  struct Cas {
    const char* nom;
    bool ressource;
    bool autreDemande;
    bool supprime;
  };
  const Cas cas[] = {{"cours vide", false, false, true},
                     {"cours avec une ressource", true, false, false},
                     {"cours d'une autre demande", false, true, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t k = CoursPlace(40, 2, Intervalle(1, 10));
    if (c.ressource) Lier(k, prof, Intervalle(1, 10));
    const uint32_t d = DemandeSur(k);
    // The second request only has to exist on the same course; it stays pending and is not part of
    // the call.
    if (c.autreDemande) DemandeSur(k);
    const uint32_t requete[] = {d};
    EXPECT_EQ(S->ModifierEtatDemandeTableau(requete, E::tdrDemandeRefusee, 0, true, false, OOT_AnnulerSiErreur),
              nullptr);
    EXPECT_EQ(cours->ArticleExiste(k), !c.supprime);
    EXPECT_EQ(Lue(d).EtatDemande, E::tdrDemandeRefusee);
  }
}

// The room is already in the course, which normally forbids a cancellation, and the request is
// addressed to another group. The forcing flag, the last boolean, overrides the refusal only when
// the call comes from inside.
TEST_F(DemandesReservation, LeForcageNeCompteQueDeLInterieur) {
  const uint32_t k = CoursPlace(40, 2, Intervalle(1, 10));
  const uint32_t d = DemandeSur(k, {{A::Grp, grpB}});
  Reponse(d, Lier(k, salles[0], Intervalle(1, 10)));
  const uint32_t requete[] = {d};
  {
    TGardeAppelExterieur garde("ModifierEtatDemandeTableau");
    EXPECT_EQ(MessageElement(
                  S->ModifierEtatDemandeTableau(requete, E::tdrDemandeAnnulee, 0, false, true, OOT_ContinuerSiErreur)),
              kEchecs);
  }
  EXPECT_EQ(Lue(d).EtatDemande, E::tdrDemandeAttente);
  // The same arguments as above, outside the guard: the only difference is where the call comes
  // from, and now the cancellation goes through.
  EXPECT_EQ(S->ModifierEtatDemandeTableau(requete, E::tdrDemandeAnnulee, 0, false, true, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Lue(d).EtatDemande, E::tdrDemandeAnnulee);
  // An answered request is deleted by an administrator, with what refers to
  // it.
  S->Administrateur = true;
  // No forcing is needed here because the request is no longer pending. Its history and the
  // resources of that history must go with it, or they would refer to a deleted request.
  EXPECT_EQ(S->SupprimerTableau(requete, false, OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(demandes->ArticleExiste(d));
  EXPECT_EQ(historiques->GetNbArticles(), 0u);
  EXPECT_EQ(ressourcesHistoriques->GetNbArticles(), 0u);
}

// --- rooms into the course

TEST_F(DemandesReservation, UneSalleDansUnCoursPereRelieLaDemandeAChaqueFilsRencontre) {
  // The room is asked for weeks 1 to 10. The first two children share those weeks, 1 to 5 and 6 to
  // 10, and the third, on weeks 20 to 22, meets none of them, so only two links are expected.
  const uint32_t pere = CoursPlace(40, 2, Intervalle(1, 10), TypeEtatCours::Pose, TypeParenteCours::CoursPere);
  const uint32_t f1 = CoursPlace(40, 2, Intervalle(1, 5), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  const uint32_t f2 = CoursPlace(40, 2, Intervalle(6, 10), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  const uint32_t f3 = CoursPlace(40, 2, Intervalle(20, 22), TypeEtatCours::Pose, TypeParenteCours::CoursFils);
  for (uint32_t f : {f1, f2, f3}) Fils(pere, f);
  const uint32_t d = DemandeSur(pere);
  EXPECT_EQ(S->AjouterSalleDansCoursAssocie(d, salles[1], Intervalle(1, 10), TypeParametresDiagnostic{}), nullptr);
  std::set<uint32_t> coursLies;
  // The links are read back through the request, which checks both that the room is in the child
  // and that the request is tied to that link.
  for (uint32_t r : reponses->GetNumerosRelationsCoursDeDemande(d)) {
    EXPECT_EQ(relations->Donnees(r)->NumeroRessource, salles[1]);
    coursLies.insert(relations->Donnees(r)->NumeroCours);
  }
  EXPECT_EQ(coursLies, (std::set<uint32_t>{f1, f2}));
  // Nothing left to answer on those weeks; a resource that is no room.
  EXPECT_EQ(Refus([&] { S->AjouterSalleDansCoursAssocie(d, salles[2], Intervalle(1, 10), {}); }), kEchecs);
  EXPECT_EQ(Refus([&] { S->AjouterSalleDansCoursAssocie(d, prof, Intervalle(1, 10), {}); }), kEchecs);
  EXPECT_EQ(Refus([&] { S->AjouterSalleDansCoursAssocie(d, 0, Intervalle(1, 10), {}); }), kEchecs);
}

TEST_F(DemandesReservation, CopierLesSallesSansSalleInitialeNeCompteRien) {
  const uint32_t k = CoursPlace(40, 2, Intervalle(1, 10));
  // Made with Demande and not DemandeSur, which would add S1 as the initial room. The recipient is
  // still given, so the missing room is the only difference from the other request.
  const uint32_t sans = Demande(k, Intervalle(1, 10));
  Destinataire(sans, A::Grp, grpA);
  const uint32_t avec = DemandeSur(k);
  const uint32_t seule[] = {sans};
  Intf<IResultat> r = S->CopierSallesDansCoursAssociePourTableau(seule, OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(r));
  // A request with no room to copy is neither a success nor a failure. In the mixed call below,
  // the count is therefore 1 for two requests.
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 0);
  EXPECT_TRUE(Tableau(r)->GetNumerosEnEchec().empty());
  const uint32_t deux[] = {sans, avec};
  r = S->CopierSallesDansCoursAssociePourTableau(deux, OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 1);
  // The recorder numbers a first link 1, so this finds the one made by the copy. The next line
  // checks that the service tied it to the request.
  EXPECT_EQ(relations->GetRelation(k, salles[0], 1) != 0, true);
  EXPECT_EQ(reponses->GetRelationsCoursDeDemande(avec).size(), 1u);
}

// --- transfer reason, deletion

TEST_F(DemandesReservation, LeMotifDeTransfertRemplaceLaMarque) {
  const uint32_t k = CoursPlace(40, 2, Intervalle(1, 10));
  const uint32_t d = DemandeSur(k);
  const uint32_t requete[] = {d};
  struct Cas {
    const char* motif;
    const char* attendu;
  };
  // The cases form a chain, each applied to the text left by the one before. The first has no mark
  // and replaces the empty reason. In the second the mark becomes "premier". In the third both
  // marks become "premier puis second". The empty reason then clears the text. Reordering them
  // changes the expected results.
  const Cas cas[] = {{"premier", "premier"},
                     {"<<CHAINEAREMPLACER>> puis second", "premier puis second"},
                     {"[<<CHAINEAREMPLACER>>|<<CHAINEAREMPLACER>>]", "[premier puis second|premier puis second]"},
                     {"", ""}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.motif);
    EXPECT_EQ(S->ModifierMotifTransfertTableau(requete, c.motif, OOT_AnnulerSiErreur), nullptr);
    EXPECT_EQ(Lue(d).MotifTransfert, c.attendu);
  }
  // From outside, only who may answer the request.
  const uint32_t pasPourMoi = DemandeSur(k, {{A::Grp, grpB}});
  const uint32_t autre[] = {pasPourMoi};
  {
    TGardeAppelExterieur garde("ModifierMotifTransfertTableau");
    // The array operation reports the lack of rights as the message of the element, since the
    // option asks to go on after an error.
    EXPECT_EQ(MessageElement(S->ModifierMotifTransfertTableau(autre, "x", OOT_ContinuerSiErreur)), kDroits);
  }
  {
    TGardeAppelExterieur garde("ModifierMotifTransfertTableau");
    EXPECT_EQ(S->ModifierMotifTransfertTableau(requete, "dehors", OOT_AnnulerSiErreur), nullptr);
  }
  // Checked after both calls: the refused request kept its empty reason, while the one addressed
  // to the user's group took the new text.
  EXPECT_EQ(Lue(pasPourMoi).MotifTransfert, "");
  EXPECT_EQ(Lue(d).MotifTransfert, "dehors");
}

TEST_F(DemandesReservation, SupprimerUneDemandeEnAttente) {
  const uint32_t k = CoursPlace(40, 2, Intervalle(1, 10));
  const uint32_t d = DemandeSur(k);
  // The records are made from the top down: the family, then the sub-family that needs its number,
  // then the relation that needs the sub-family's.
  TypeRelationDemandeReservationSousFamille sf;
  TypeFamille f;
  familles->InitialiserArticle(f);
  f.Nom = "F";
  TypeSousFamille s;
  s.NumeroFamille = familles->Creer(f);
  s.Nom = "SF";
  sf.NumeroDemandeReservation = d;
  sf.NumeroSousFamille = sousFamilles->Creer(s);
  sousFamillesDemandes->Creer(sf);
  // With this, the request has a recipient, an initial room, a sub-family and an answer, one
  // record in each of the four tables counted at the end.
  Reponse(d, Lier(k, salles[0], Intervalle(1, 10)));
  const uint32_t requete[] = {d};
  // Without forcing: the administrator only, never a pending request.
  EXPECT_EQ(MessageElement(S->SupprimerTableau(requete, false, OOT_ContinuerSiErreur)), kDroits);
  S->Administrateur = true;
  // Being administrator removes the refusal for rights, but the request is still pending, so the
  // message changes from one refusal to the other.
  EXPECT_EQ(MessageElement(S->SupprimerTableau(requete, false, OOT_ContinuerSiErreur)), kEchecs);
  {
    TGardeAppelExterieur garde("SupprimerTableau");
    // Forcing asked from outside is not taken into account, so the result is the same as without
    // it and the request must still exist.
    EXPECT_EQ(MessageElement(S->SupprimerTableau(requete, true, OOT_ContinuerSiErreur)), kEchecs);
  }
  EXPECT_TRUE(demandes->ArticleExiste(d));
  EXPECT_EQ(S->SupprimerTableau(requete, true, OOT_AnnulerSiErreur), nullptr);
  EXPECT_FALSE(demandes->ArticleExiste(d));
  // All four tables must be empty. A deletion that forgot one of them would leave a record naming
  // a request that is gone.
  EXPECT_EQ(std::make_tuple(destinataires->GetNbArticles(), sallesInitiales->GetNbArticles(),
                            sousFamillesDemandes->GetNbArticles(), reponses->GetNbArticles()),
            std::make_tuple(0u, 0u, 0u, 0u));
}

TEST_F(DemandesReservation, RelationDHistoriqueCreee) {
  TypeDemandeReservationHistoriqueCours h;
  historiques->InitialiserArticle(h);
  // The request is made with course 0, the state in which a validation leaves it, since a history
  // takes the place of the course.
  h.NumeroDemande = Demande(0, Intervalle(1, 2));
  h.NumeroMatiere = matiere;
  const uint32_t hist = historiques->Creer(h);
  uint32_t cree = 0;
  EXPECT_EQ(S->CreerRelationReservationHistoriqueCoursRessource(hist, prof, Intervalle(3, 4), cree), nullptr);
  ASSERT_TRUE(ressourcesHistoriques->ArticleExiste(cree));
  EXPECT_EQ(ressourcesHistoriques->Donnees(cree)->NumeroRessource, prof);
  EXPECT_EQ(ressourcesHistoriques->Donnees(cree)->DomaineRessource, Intervalle(3, 4));
  // The history numbered 0 and the missing resource of the next call are both refused. Only the
  // refusal is asserted, not its text.
  EXPECT_NE(Refus([&] { S->CreerRelationReservationHistoriqueCoursRessource(0, prof, Intervalle(3, 4), cree); }), "");
  EXPECT_NE(Refus([&] { S->CreerRelationReservationHistoriqueCoursRessource(hist, 9999, Intervalle(3, 4), cree); }),
            "");
}

// --- registration

TEST_F(DemandesReservation, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  // Converted once to the common table type that the expected entries hold.
  TXiClientServeur_* const d = demandes;
  // The last number is the position of the parameter, counted from 0. In CreerSansCourExistant the
  // kind is 0, the requester 1, the weeks 2 and the duration 3, so the subject is 4. An entry
  // ending in .Elements concerns the numbers inside an array. Adding a parameter to an operation
  // shifts the positions of those after it.
  const std::vector<TypeNumeroSurTable> attendus = {
      {"CreerSansCourExistant", "ANumeroMatiere", matieres, 4},
      {"CreerSansCourExistant", "ANumeroSite", sites, 5},
      {"CreerSansCourExistant", "ANumeroPeriodeCalendrier", periodes, 6},
      {"CreerSansCourExistant", "ANumeroTypologie", typologies, 8},
      {"CreerSansCourExistant", "ATableauRessource.Elements", ressources, 12},
      {"CreerSansCourExistant", "ATableauSousFamille.Elements", sousFamilles, 14},
      {"CreerSansCourExistant", "ANumeroCoursCree", cours, 16},
      {"CreerSansCourExistant", "ATableauDemandeCrees.Elements", d, 17},
      {"CreerAvecCoursExistant", "ANumeroCours", cours, 2},
      {"CreerAvecCoursExistant", "ANumeroSite", sites, 3},
      {"CreerAvecCoursExistant", "ANumeroPeriodeCalendrier", periodes, 4},
      {"CreerAvecCoursExistant", "ATableauSalle.Elements", ressources, 7},
      {"CreerAvecCoursExistant", "ATableauSousFamille.Elements", sousFamilles, 9},
      {"CreerAvecCoursExistant", "ATableauDemandeCrees.Elements", d, 11},
      {"CreerRelationReservationHistoriqueCoursRessource", "ANumeroDemandeReservationHistoriqueCours", historiques,
       0},
      {"CreerRelationReservationHistoriqueCoursRessource", "ANumeroRessource", ressources, 1},
      {"CreerRelationReservationHistoriqueCoursRessource", "ANumeroCree", ressourcesHistoriques, 3},
      {"AjouterDestinatairesTableau", "ATableauDemandeReservation.Elements", d, 0},
      {"AjouterDestinatairesTableau", "ATableauCopieUtilisateur.Elements", copies, 1},
      {"AjouterDestinatairesTableau", "ATableauCopieGroupeUtilisateur.Elements", groupes, 2},
      {"SupprimerDestinatairesTableau", "ATableauDemandeReservation.Elements", d, 0},
      {"SupprimerDestinatairesTableau", "ATableauCopieUtilisateur.Elements", copies, 1},
      {"SupprimerDestinatairesTableau", "ATableauCopieGroupeUtilisateur.Elements", groupes, 2},
      {"ModifierEtatDemandeTableau", "ATableauDemandeReservation.Elements", d, 0},
      {"ModifierEtatDemandeTableau", "ANumeroDemandeurProfesseur", ressources, 2},
      {"CopierSallesDansCoursAssociePourTableau", "ATableauDemandeReservation.Elements", d, 0},
      {"SupprimerTableau", "ATableauDemandeReservation.Elements", d, 0},
      {"SupprimerDemandeReservationDestinataire", "ANumeroRelationDemandeReservationDestinataire", destinataires, 0},
      {"ModifierMotifTransfertTableau", "ATableauDemandeReservation.Elements", d, 0},
      {"AjouterSalleDansCoursAssocie", "ANumeroDemandeReservation", d, 0},
      {"AjouterSalleDansCoursAssocie", "ANumeroSalle", ressources, 1},
  };
  std::vector<TypeNumeroSurTable> tous = attendus;
  // The requester by its kind: teachers (resources), then user copies.
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceDemandeReservation::IID);
  // The description of the methods is reached through the generic proxy, so the cast must succeed
  // before anything else can be checked.
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  for (const char* operation : {"CreerSansCourExistant", "CreerAvecCoursExistant"}) {
    SCOPED_TRACE(operation);
    TInfoMethodeServiceInvocable* methode = nullptr;
    // Looks the method up by name, so that a change in the order of the operations does not
    // disturb the test. The pointer stays null if the name is absent, which the assertion below
    // reports.
    for (int32_t i = 3; i < info->GetNombreMethodes(); ++i)
      if (info->GetInfoMethodeDIndice(i)->FNom == operation) methode = info->GetInfoMethodeDIndice(i);
    ASSERT_NE(methode, nullptr);
    TInfoParametreServiceInvocable* p = methode->GetInfoParametre("ANumeroDemandeur");
    ASSERT_NE(p, nullptr);
    // The requester is the one number whose table depends on another parameter, so it has its own
    // kind of serialiser and cannot be listed with the fixed tables above.
    auto* s = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->FSerialisateur.get());
    ASSERT_NE(s, nullptr) << "non déclaré par genre";
    // The order counts: resources for a teacher first, then user copies. Swapped, a teacher's
    // number would be looked up among the users.
    EXPECT_EQ(s->Tables(), (std::vector<TXiClientServeur_*>{ressources, copies}));
    ASSERT_NE(s->PremierGenre(), nullptr);
    // The parameter that selects the table must be the kind of requester passed in the same call.
    EXPECT_EQ(s->PremierGenre()->FNom, "AGenreDemandeur");
  }
  // The others, each at its place on its table, and nothing else declared
  // but the requester.
  essai_services::VerifierNumerosSurTables(Liste, IServiceDemandeReservation::IID, tous);
}

}  // namespace kc::essai_demandes_reservation
