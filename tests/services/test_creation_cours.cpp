// The creation of courses through the course service, on the model's test
// base with real transactions: the refusals of Creer (nothing left behind,
// nothing journalled), the record a new course starts from, its resources
// added accepting every symptom, the course the consistency check rejects
// rolled back whole; a course of a room booking, its rooms split between
// the course and the booking requests of a recording service, the
// refusals, and requests refused leaving no course.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/DemandesReservation.h"
#include "model/services/DemandeReservation_idl.h"
#include "placement/AccesSalles.h"
#include "placement/GestionDerniereOperationCours.h"
#include "placement/Matieres.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseEssai.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/CoursEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_creation_cours {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using G = TypeGenreRessource;
using TO = TypeOperationUtilisateur;
using F = TypeGenreFractionnement;

// One call of AjouterRessource as the creation made it.
struct TypeAjout {
  uint32_t Cours;
  uint32_t Ressource;
  TypeDomaine Domaine;
  TypeParametresDiagnostic Parametres;
};

// The course service with the creation rights in the test's hands and
// AjouterRessource recorded: it makes the relation a new simple course
// gets (CreerRelationCours) or runs the service's own, or raises for the
// resource `Refusee`.
class TServiceCreationEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  // Both rights are granted unless a test withdraws them. The first is withdrawn in the refusals
  // of Creer, the second in those of CreerPourReservationSalle.
  bool DroitCreer = true;
  bool DroitReserver = true;
  // Left at 0, it matches none of the resources that the tests add.
  uint32_t Refusee = 0;
  // The service's own AjouterRessource, after the call is recorded.
  bool AjoutReel = false;
  // One entry per call, in call order, with its arguments copied so that they can be read once the
  // creation is over.
  std::vector<TypeAjout> Ajouts;

  void AjouterRessource(uint32_t ANumeroCours, uint32_t ANumeroRessource, const TypeDomaine& ADomaineAAjouter,
                        const TypeParametresDiagnostic& AParametresDiagnostic) override {
    // Recorded before the refusal can be raised, so a refused call counts as well: with Refusee
    // set to Classe, adding Prof then Classe leaves two entries.
    Ajouts.push_back({ANumeroCours, ANumeroRessource, ADomaineAAjouter, AParametresDiagnostic});
    if (ANumeroRessource == Refusee) throw Exception("Ressource refusée");
    // The class name in front is needed: without it the call would come back to this override and
    // recurse without end.
    if (AjoutReel) return TServiceCours::AjouterRessource(ANumeroCours, ANumeroRessource, ADomaineAAjouter,
                                                          AParametresDiagnostic);
    // The number of the new relation is not kept; the tests find the relations again from the
    // course, through RelationsDe.
    uint32_t n = 0;
    CreerRelationCours(ANumeroCours, ANumeroRessource, ADomaineAAjouter, false, n);
  }

 protected:
  bool PeutCreerLesCours() override { return DroitCreer; }
  bool PeutReserverLesSalles() override { return DroitReserver; }
};

// Sets up what a creation draws on: a teacher, a class, a default site and a recorder in place of
// the booking request service. The tests then compare the tables, the recorded calls and the
// journal with what was asked.
class CreationCours : public essai_services::ServiceCoursSurBaseEssai<TServiceCreationEssai> {
 protected:
  void SetUp() override {
    ServiceCoursSurBaseEssai::SetUp();
    S = Service;
    // Registered in the service list under the request interface, so the requests sent by the
    // course service arrive in this recorder, where the tests read them.
    Demandes = &essai_traitements::InscrireEnregistreur<IServiceDemandeReservation>(Liste, Gardes);
    Prof = Ressource(G::Professeur, "Prof");
    Classe = Ressource(G::Classe, "Classe");
    TypeSite s;
    sites->InitialiserArticle(s);
    s.Nom = "Principal";
    // Only this site is marked here as the default. The second one, Annexe, makes the choice real:
    // a course that ends up on SiteParDefaut did not simply take the sole site there was.
    s.EstParDefaut = true;
    SiteParDefaut = sites->Creer(s);
    Site("Annexe");
    // Preconditions of the later comparisons: if these numbers were 0, a course whose fields had
    // never been filled would pass for correct. A fatal failure in SetUp makes gtest skip the test
    // body.
    ASSERT_NE(ponderations->GetPonderationInitiale(), 0u);
    ASSERT_NE(typologies->GetTypologieAucun(), 0u);
    ASSERT_EQ(copies->GetCopieUtilisateurCourant(), copie);
  }
  // A room protected against the current user.
  uint32_t SalleInterdite(const std::string& nom) {
    const uint32_t s = Ressource(G::Salle, nom);
    // The room is created as usual, then protected with an owner of 0, which is not the current
    // user's copy. The booking test confirms with AccesSalleInterdit that this does forbid access.
    ModifierRessource(s, [](TypeRessource& r) {
      r.Protection = TypeProtectionAcces::AccesProtege;
      r.Proprietaire = 0;
    });
    return s;
  }
  // The resource and weeks of each relation of the course.
  std::vector<std::pair<uint32_t, TypeDomaine>> RelationsDe(uint32_t c) {
    std::vector<std::pair<uint32_t, TypeDomaine>> r;
    for (uint32_t n : relations->GetRelationsDuCours(c))
      r.emplace_back(relations->Donnees(n)->NumeroRessource, relations->Donnees(n)->DomaineRelation);
    // Sorting by resource number frees the tests from the order in which the relations come back.
    // Expected lists must therefore name the resources by rising number, as with Prof, created
    // before Classe.
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return r;
  }

  TServiceCreationEssai* S = nullptr;
  essai_traitements::TServiceEnregistreur* Demandes = nullptr;
  // A reference to the fixture's own list, not a copy, so it shows the entries as they are
  // written. Each pairs the operation's code with a course number.
  std::vector<std::pair<int32_t, uint32_t>>& Journal = Entrees;
  uint32_t Prof = 0, Classe = 0, SiteParDefaut = 0;
};

// Default options plus the single one that lets a course be created with no resource.
TypeOptionsOrdreCours SansRessourceAutorise() {
  TypeOptionsOrdreCours o;
  o.Inclure(TypeOptionOrdreCours::OOC_AutoriserCoursSansRessource);
  return o;
}

// --- Creer

TEST_F(CreationCours, RefusDeCreerSansRienLaisser) {
  const TypeDomaine d = essai::Semaines(1, 10);
  // Each row departs from an acceptable call on one point, so that the refusal can be put down to
  // it. The last two get past the simple argument checks: 30 is longer than a day, and 12 sessions
  // do not fit in the 10 weeks of d.
  const struct {
    const char* nom;
    V ressources;
    TDomaineDynArray domaines;
    int32_t duree;
    bool mobile;
    int32_t nombre;
    bool sansRessourceAutorise;
    bool droit;
    bool matiereAbsente;
    const char* attendu;  // nullptr: any refusal
  } cas[] = {
      {"sans ressource", {}, {}, 2, false, 10, false, true, false, "Contexte d'appel incorrect"},
      {"longueurs différentes", {Prof, Classe}, {d}, 2, false, 10, false, true, false, "Contexte d'appel incorrect"},
      {"durée 0", {Prof}, {d}, 0, false, 10, false, true, false, "Contexte d'appel incorrect"},
      {"matière absente", {Prof}, {d}, 2, false, 10, false, true, true, nullptr},
      {"sans le droit de créer", {Prof}, {d}, 2, false, 10, false, false, false, "Droits insuffisants"},
      // The consistency check: longer than a day, more sessions than weeks.
      {"durée au-delà du jour", {Prof, Classe}, {d, d}, 30, false, 10, false, true, false,
       "Contexte d'appel incorrect"},
      {"plus de séances que de semaines", {Prof}, {d}, 2, true, 12, false, true, false,
       "Contexte d'appel incorrect"},
  };
  // Taken once before the loop: a course or relation left behind by one case shows at once, under
  // that case's name.
  const uint32_t nbCours = cours->GetNbArticles(), nbRelations = relations->GetNbArticles();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    S->DroitCreer = c.droit;
    // A recognisable value, which shows that a refused creation leaves the caller's output number
    // untouched instead of setting it to 0 or to the number of a course rolled back.
    constexpr uint32_t kInchange = 4242;
    uint32_t cree = kInchange;
    const std::string refus = Refus([&] {
      // A mobile course is given no weeks of its own, only d as the weeks it may take; a fixed one
      // gets d for both. The absent subject is a number well beyond the existing one.
      S->Creer(c.matiereAbsente ? matiere + 1000 : matiere, c.duree, c.ressources, c.domaines, false,
               c.mobile ? TypeDomaine() : d, d, c.nombre, c.mobile, false,
               c.sansRessourceAutorise ? SansRessourceAutorise() : TypeOptionsOrdreCours(), cree);
    });
    if (c.attendu)
      EXPECT_EQ(refus, c.attendu);
    else
      EXPECT_NE(refus, "");
    EXPECT_EQ(cree, kInchange);
    EXPECT_EQ(cours->GetNbArticles(), nbCours);
    EXPECT_EQ(relations->GetNbArticles(), nbRelations);
    EXPECT_TRUE(Journal.empty());
  }
}

TEST_F(CreationCours, CoursSansRessourceAvecLOption) {
  uint32_t cree = 0;
  // The same empty lists are refused in the test above without the option, so the option alone
  // makes the difference.
  ASSERT_EQ(Refus([&] {
              S->Creer(matiere, 2, {}, {}, false, essai::Semaines(1, 4), essai::Semaines(1, 4), 4, false, false,
                       SansRessourceAutorise(), cree);
            }),
            "");
  ASSERT_NE(cours->Donnees(cree), nullptr);
  EXPECT_TRUE(RelationsDe(cree).empty());
  // The recorder is empty too: with no resource given, AjouterRessource is not called even once.
  EXPECT_TRUE(S->Ajouts.empty());
  EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{{static_cast<int32_t>(TO::TO_CoursCreation), cree}}));
}

TEST_F(CreationCours, LeCoursPrendLesValeursDuModeleEtUneRelationParRessource) {
  // The teacher gets 5 of the course's 10 weeks. With equal domains, a relation wrongly given the
  // course's weeks would go unnoticed.
  const TypeDomaine semaines = essai::Semaines(1, 10), prof = essai::Semaines(1, 5);
  uint32_t cree = 0;
  ASSERT_EQ(Refus([&] {
              S->Creer(matiere, 3, V{Prof, Classe}, {prof, semaines}, false, semaines, semaines, 10, false, false,
                       TypeOptionsOrdreCours(), cree);
            }),
            "");
  const TypeCours* c = cours->Donnees(cree);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ParenteCours, TypeParenteCours::CoursSimple);
  EXPECT_EQ(c->Etat, TypeEtatCours::APoser);
  EXPECT_EQ(c->DomaineCours, semaines);
  EXPECT_EQ(c->DomainePotentiel, semaines);
  EXPECT_FALSE(c->CoursMobile);
  EXPECT_EQ(c->Fractionnement, F::NonFractionnable);
  // A course still to be placed carries the grid's number of places in both fields, not 0. Code
  // that reads Place must allow for that value.
  EXPECT_EQ(c->Place, temps.GetNombrePlacesGrille());
  EXPECT_EQ(c->AnciennePlace, temps.GetNombrePlacesGrille());
  EXPECT_EQ(c->Duree, 3);
  EXPECT_EQ(c->NombreSemaines, 10);
  EXPECT_EQ(c->NumeroMatiere, matiere);
  const uint32_t ponderation = ponderations->GetPonderationInitiale();
  // The three weightings of a new course start from the same initial record, whose number SetUp
  // checked to be other than 0.
  EXPECT_EQ(c->NumeroPonderationAvantApport, ponderation);
  EXPECT_EQ(c->NumeroPonderationApresApport, ponderation);
  EXPECT_EQ(c->NumeroPonderationT2, ponderation);
  EXPECT_EQ(c->NumeroTypologie, typologies->GetTypologieAucun());
  EXPECT_EQ(c->Protection, TypeProtectionAcces::AccesLibre);
  EXPECT_EQ(c->Proprietaire, copie);
  EXPECT_EQ(c->NumeroSite, SiteParDefaut);
  EXPECT_EQ(c->Persistance, TypePersistance::epBase);
  EXPECT_EQ(c->NumeroCoursCopie, 0u);
  EXPECT_TRUE(c->CauseReparation.Vide());

  // Each relation keeps the weeks given for its own resource: 1 to 5 for the teacher, 1 to 10 for
  // the class.
  EXPECT_EQ(RelationsDe(cree), (std::vector<std::pair<uint32_t, TypeDomaine>>{{Prof, prof}, {Classe, semaines}}));
  // Each resource added in order on its weeks, every symptom accepted.
  ASSERT_EQ(S->Ajouts.size(), 2u);
  const uint32_t attendues[] = {Prof, Classe};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(S->Ajouts[i].Cours, cree);
    EXPECT_EQ(S->Ajouts[i].Ressource, attendues[i]);
    EXPECT_FALSE(S->Ajouts[i].Parametres.TotalementLibres);
    // The count is written as a number, so it has to be updated here if the set of symptoms
    // changes size.
    EXPECT_EQ(S->Ajouts[i].Parametres.FSymptomesAcceptes.Nombre(), 26);
  }
  EXPECT_EQ(S->Ajouts[0].Domaine, prof);
  EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{{static_cast<int32_t>(TO::TO_CoursCreation), cree}}));
}

// The same through the service's own AjouterRessource: one relation per
// resource on its weeks, the creation journalled for the course.
TEST_F(CreationCours, RessourcesAjouteesParLeService) {
  // From here the recorded calls go on to the service's own AjouterRessource, so the relations
  // come from the real path and not from the shortcut of the test class.
  S->AjoutReel = true;
  const TypeDomaine semaines = essai::Semaines(1, 10), prof = essai::Semaines(2, 6);
  uint32_t cree = 0;
  ASSERT_EQ(Refus([&] {
              S->Creer(matiere, 3, V{Prof, Classe}, {prof, semaines}, false, semaines, semaines, 10, false, false,
                       TypeOptionsOrdreCours(), cree);
            }),
            "");
  ASSERT_NE(cours->Donnees(cree), nullptr);
  EXPECT_EQ(RelationsDe(cree), (std::vector<std::pair<uint32_t, TypeDomaine>>{{Prof, prof}, {Classe, semaines}}));
  EXPECT_EQ(S->Ajouts.size(), 2u);
  EXPECT_TRUE(cours->Donnees(cree)->CauseReparation.Vide());
  const std::pair<int32_t, uint32_t> creation{static_cast<int32_t>(TO::TO_CoursCreation), cree};
  // Only the last entry is compared, unlike in the previous test, so entries written while the
  // resources are added do not matter. The list must not be empty, as back() on an empty vector is
  // undefined.
  ASSERT_FALSE(Journal.empty());
  EXPECT_EQ(Journal.back(), creation);
}

TEST_F(CreationCours, FractionnementSelonVariableEtCumulable) {
  const TypeDomaine semaines = essai::Semaines(1, 10);
  // Cumulable has an effect only when the course is variable: the first two rows give the same
  // result whatever its value.
  const struct {
    bool variable, cumulable;
    F attendu;
  } cas[] = {
      {false, false, F::NonFractionnable},
      {false, true, F::NonFractionnable},
      {true, false, F::SansSuperposition},
      {true, true, F::Superposable},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(std::to_string(k.variable) + std::to_string(k.cumulable));
    uint32_t cree = 0;
    // A mobile course to place: no weeks yet, 4 sessions among 10 weeks.
    ASSERT_EQ(Refus([&] {
                S->Creer(matiere, 2, V{Prof}, {semaines}, k.variable, TypeDomaine(), semaines, 4, true, k.cumulable,
                         TypeOptionsOrdreCours(), cree);
              }),
              "");
    EXPECT_EQ(cours->Donnees(cree)->Fractionnement, k.attendu);
    EXPECT_TRUE(cours->Donnees(cree)->CoursMobile);
    // The field takes the number of sessions asked for, 4, and not the 10 weeks among which they
    // may be placed.
    EXPECT_EQ(cours->Donnees(cree)->NombreSemaines, 4);
    EXPECT_TRUE(cours->Donnees(cree)->DomaineCours.EstVide());
  }
}

// The creator is the modifier of the operation in progress: the current
// user's copy, or the modifier the base's manager of the last operation
// recorded for the outermost operation.
TEST_F(CreationCours, CreateurSelonLOperationEnCours) {
  const TypeDomaine semaines = essai::Semaines(1, 4);
  // Called without Refus: an exception here is not part of the test and reaches gtest, which
  // reports it as a failure.
  const auto creer = [&] {
    uint32_t cree = 0;
    S->Creer(matiere, 2, V{Prof}, {semaines}, false, semaines, semaines, 4, false, false, TypeOptionsOrdreCours(),
             cree);
    return cree;
  };
  // Creator and last modifier are compared together, kind and number, since a creation must fill
  // both with the same identity.
  const auto modifiants = [&](uint32_t c) {
    const TypeCours* r = cours->Donnees(c);
    return std::make_tuple(r->Createur.Genre, r->Createur.Numero, r->DernierModifiant.Genre,
                           r->DernierModifiant.Numero);
  };
  const TypeModifiant courant = copies->GetModifiantCourant();
  ASSERT_NE(courant.Numero, 0u);
  // No operation has been opened by the test at this point, so the course is put down to the
  // current user's copy.
  EXPECT_EQ(modifiants(creer()), std::make_tuple(courant.Genre, copie, courant.Genre, copie));
  // With a manager, inside an operation opened for another copy.
  racine->AjouterObjetParClasse<TGestionDerniereOperationCours>(
      std::make_unique<TGestionDerniereOperationCours>(racine.get(), false, nullptr));
  const uint32_t autre = Copie("Autre");
  // Another copy than the current user's, so that the two possible answers cannot be mistaken for
  // each other.
  const TypeModifiant exterieur{TypeGenreModifiant::dmUtilisateur, autre};
  // The interface is kept in a local so that the operation is still open while creer runs. The
  // creation is then nested in it and takes the modifier of the outer operation, autre, instead of
  // the current copy.
  Intf<INotifieurDebutFinOperationCours> operation =
      TOperationUtilisateur::SetOperation(TO::TO_CoursCreation, racine.get(), exterieur);
  EXPECT_EQ(modifiants(creer()), std::make_tuple(exterieur.Genre, autre, exterieur.Genre, autre));
}

TEST_F(CreationCours, RessourceRefuseeNeLaisseRien) {
  // The second resource is the one refused, so that the course and the teacher's relation already
  // exist when the exception is raised and there is something to undo.
  S->Refusee = Classe;
  const TypeDomaine semaines = essai::Semaines(1, 10);
  const uint32_t nbCours = cours->GetNbArticles(), nbRelations = relations->GetNbArticles();
  uint32_t cree = 0;
  EXPECT_EQ(Refus([&] {
              S->Creer(matiere, 2, V{Prof, Classe}, {semaines, semaines}, false, semaines, semaines, 10, false, false,
                       TypeOptionsOrdreCours(), cree);
            }),
            "Ressource refusée");
  // The teacher's relation was made before the refusal: gone with the course.
  EXPECT_EQ(S->Ajouts.size(), 2u);
  EXPECT_EQ(cours->GetNbArticles(), nbCours);
  EXPECT_EQ(relations->GetNbArticles(), nbRelations);
  EXPECT_TRUE(Journal.empty());
}

// --- CreerPourReservationSalle

// The values of one recorded CreerAvecCoursExistant.
struct TypeDemandeRecue {
  TypeDemandeurDemandeReservation Genre{};
  // The starting values differ on purpose from those expected later: 99 against a period of 0,
  // eld_Problemes against eld_Libre, "?" against an empty comment. A field that was not filled
  // from the call cannot pass for a correct one.
  uint32_t Demandeur = 0, Cours = 0, Site = 0, Periode = 99, Effectif = 0;
  TypeEtatLorsDemande Etat = TypeEtatLorsDemande::eld_Problemes;
  V Salles, SousFamilles;
  TDomaineDynArray Domaines;
  std::string Commentaire = "?";
};

// Adds what a room booking needs: the subject it requires and a request service that records,
// accepts or refuses what it receives.
class CreationCoursReservation : public CreationCours {
 protected:
  void SetUp() override {
    CreationCours::SetUp();
    // The subject is created with the label the service itself uses for bookings. The fixture's
    // ordinary subject has another label, and the refusals below rely on it being rejected.
    MatiereReservation = Matiere(LibelleReservationSalles());
    // Runs each time the recorder receives this method. Arguments are looked up by their declared
    // names, so renaming a parameter of the interface means changing the strings here.
    Demandes->Comportements["CreerAvecCoursExistant"] = [this](const essai_traitements::TAppel& a) {
      TypeDemandeRecue d;
      d.Genre = a.Valeur<TypeDemandeurDemandeReservation>("AGenreDemandeur");
      d.Demandeur = a.Valeur<uint32_t>("ANumeroDemandeur");
      d.Cours = a.Valeur<uint32_t>("ANumeroCours");
      d.Site = a.Valeur<uint32_t>("ANumeroSite");
      d.Periode = a.Valeur<uint32_t>("ANumeroPeriodeCalendrier");
      d.Effectif = a.Valeur<uint32_t>("AEffectif");
      d.Etat = a.Valeur<TypeEtatLorsDemande>("AEtatLorsDemande");
      d.Salles = a.Tableau("ATableauSalle");
      d.Domaines = a.Valeur<TDomaineDynArray>("ATableauDomaine");
      d.SousFamilles = a.Tableau("ATableauSousFamille");
      d.Commentaire = a.Valeur<std::string>("ACommentaireDemandeur");
      // Kept before the refusal, so that a test can tell a request that was refused from one that
      // was never sent.
      Recues.push_back(d);
      if (RefuserDemandes) throw Exception("Demande refusée");
      // Valeur gives access to the caller's output array, so this assignment is how the numbers 71
      // and 72 travel back through the course service to the test.
      a.Valeur<TCardinalDynArray>("ATableauDemandeCrees") = {71, 72};
    };
  }
  // Makes a booking for the teacher, of duration 2 over weeks 1 to 6, and answers the refusal's
  // message or an empty string. The outputs are left to the caller, who can fill them beforehand
  // to see what the service does with them.
  std::string Reserver(const V& salles, const TDomaineDynArray& domaines, uint32_t matiereDuCours,
                       TCardinalDynArray& demandes, uint32_t& cree, int32_t effectif = 25) {
    return Refus([&] {
      S->CreerPourReservationSalle(TypeDemandeurDemandeReservation::ddrProfesseur, Prof, matiereDuCours, 2, salles,
                                   domaines, essai::Semaines(1, 6), SiteParDefaut, effectif, V{5, 6}, demandes, cree);
    });
  }
  uint32_t MatiereReservation = 0;
  // Read when a request arrives, not when the behaviour is installed, so a test may set it after
  // SetUp.
  bool RefuserDemandes = false;
  std::vector<TypeDemandeRecue> Recues;
};

TEST_F(CreationCoursReservation, Refus) {
  const uint32_t libre = Ressource(G::Salle, "Libre");
  const TypeDomaine d = essai::Semaines(1, 6);
  // Each row spoils one point of a valid booking. In the third, one room is good and the other
  // entry is a teacher: a single wrong resource refuses the whole call.
  const struct {
    const char* nom;
    V salles;
    TDomaineDynArray domaines;
    bool matiereReservation;
    bool droit;
    int32_t effectif;
    const char* attendu;
  } cas[] = {
      {"aucune salle", {}, {}, true, true, 25, "Contexte d'appel incorrect"},
      {"longueurs différentes", {libre}, {d, d}, true, true, 25, "Contexte d'appel incorrect"},
      {"un professeur", {libre, Prof}, {d, d}, true, true, 25, "Contexte d'appel incorrect"},
      {"une ressource absente", {libre + 1000}, {d}, true, true, 25, "Contexte d'appel incorrect"},
      {"sans le droit de réserver", {libre}, {d}, true, false, 25, "Droits insuffisants"},
      {"matière d'un autre libellé, salles libres", {libre}, {d}, false, true, 25, "Contexte d'appel incorrect"},
      {"effectif négatif", {libre}, {d}, true, true, -1, "Contexte d'appel incorrect"},
  };
  const uint32_t nbCours = cours->GetNbArticles(), nbRelations = relations->GetNbArticles();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    S->DroitReserver = c.droit;
    // The two outputs behave differently on a refusal: the list of requests, given with a 9 in it,
    // comes back empty, while the course number keeps its 4242.
    TCardinalDynArray demandes{9};
    uint32_t cree = 4242;
    EXPECT_EQ(Reserver(c.salles, c.domaines, c.matiereReservation ? MatiereReservation : matiere, demandes, cree,
                       c.effectif),
              c.attendu);
    EXPECT_TRUE(demandes.empty());
    EXPECT_EQ(cree, 4242u);
    EXPECT_EQ(cours->GetNbArticles(), nbCours);
    EXPECT_EQ(relations->GetNbArticles(), nbRelations);
  }
  // Checked once after the loop, as the recorder and the journal are not cleared between cases: a
  // single request or entry from one of them would still be there.
  EXPECT_TRUE(Demandes->Appels.empty());
  EXPECT_TRUE(Journal.empty());
}

TEST_F(CreationCoursReservation, SallesInterditesDemandeesLesAutresDansLeCours) {
  // Allowed and forbidden rooms alternate, so that the split has to pick from the middle of the
  // list and not cut it in two.
  const uint32_t a = Ressource(G::Salle, "A"), x = SalleInterdite("X"), b = Ressource(G::Salle, "B"),
                 y = SalleInterdite("Y");
  // Makes sure that the protection has the intended effect; otherwise the split below would be
  // tested on four rooms alike.
  ASSERT_TRUE(AccesSalleInterdit(racine.get(), x));
  ASSERT_FALSE(AccesSalleInterdit(racine.get(), a));
  // Every room has its own weeks, which shows whether weeks stay with their room once the list is
  // split: x must arrive with 2 to 4 and y with week 6 alone.
  const TypeDomaine da = essai::Semaines(1, 3), dx = essai::Semaines(2, 4), db = essai::Semaines(5, 6),
                    dy = essai::Semaines(6, 6);
  TCardinalDynArray demandes;
  uint32_t cree = 0;
  ASSERT_EQ(Reserver({a, x, b, y}, {da, dx, db, dy}, MatiereReservation, demandes, cree), "");
  const TypeCours* c = cours->Donnees(cree);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->DomaineCours, essai::Semaines(1, 6));
  EXPECT_EQ(c->DomainePotentiel, essai::Semaines(1, 6));
  // The weeks and their number come from the domain given for the course, 1 to 6, and not from the
  // rooms, none of which covers it whole.
  EXPECT_EQ(c->NombreSemaines, 6);
  EXPECT_FALSE(c->CoursMobile);
  EXPECT_EQ(c->Fractionnement, F::NonFractionnable);
  EXPECT_EQ(c->Duree, 2);
  EXPECT_EQ(c->NumeroMatiere, MatiereReservation);
  // Only the rooms open to the user become relations of the course; x and y are absent because
  // they are still to be requested.
  EXPECT_EQ(RelationsDe(cree), (std::vector<std::pair<uint32_t, TypeDomaine>>{{a, da}, {b, db}}));

  // Both forbidden rooms go in a single request. Its size is checked fatally because the next line
  // reads the first element.
  ASSERT_EQ(Recues.size(), 1u);
  const TypeDemandeRecue& d = Recues[0];
  EXPECT_EQ(d.Genre, TypeDemandeurDemandeReservation::ddrProfesseur);
  EXPECT_EQ(d.Demandeur, Prof);
  // The request names the new course, which must therefore exist before the request is sent.
  EXPECT_EQ(d.Cours, cree);
  EXPECT_EQ(d.Site, SiteParDefaut);
  EXPECT_EQ(d.Periode, 0u);
  EXPECT_EQ(d.Effectif, 25u);
  EXPECT_EQ(d.Etat, TypeEtatLorsDemande::eld_Libre);
  EXPECT_EQ(d.Salles, (V{x, y}));
  EXPECT_EQ(d.Domaines, (TDomaineDynArray{dx, dy}));
  EXPECT_EQ(d.SousFamilles, (V{5, 6}));
  EXPECT_EQ(d.Commentaire, "");
  EXPECT_EQ(demandes, (TCardinalDynArray{71, 72}));
  EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{
                         {static_cast<int32_t>(TO::TO_CoursCreationPourReservation), cree}}));
}

TEST_F(CreationCoursReservation, SansSalleInterditePasDeDemande) {
  const uint32_t a = Ressource(G::Salle, "A");
  // The 9 shows that the list is emptied even when no request is made, so a caller cannot take old
  // numbers for new ones.
  TCardinalDynArray demandes{9};
  uint32_t cree = 0;
  ASSERT_EQ(Reserver({a}, {essai::Semaines(1, 6)}, MatiereReservation, demandes, cree), "");
  EXPECT_EQ(RelationsDe(cree), (std::vector<std::pair<uint32_t, TypeDomaine>>{{a, essai::Semaines(1, 6)}}));
  EXPECT_TRUE(Demandes->Appels.empty());
  EXPECT_TRUE(demandes.empty());
}

// A refused request takes the course back with it: neither is left.
TEST_F(CreationCoursReservation, DemandesRefuseesNeLaissentPasDeCours) {
  RefuserDemandes = true;
  // One room of each sort: a gives the course a relation and x sets off the request that fails, so
  // both the course and its relation have to be undone.
  const uint32_t a = Ressource(G::Salle, "A"), x = SalleInterdite("X");
  const uint32_t nbCours = cours->GetNbArticles(), nbRelations = relations->GetNbArticles();
  TCardinalDynArray demandes;
  uint32_t cree = 4242;
  EXPECT_EQ(Reserver({a, x}, {essai::Semaines(1, 6), essai::Semaines(1, 6)}, MatiereReservation, demandes, cree),
            "Demande refusée");
  // Proves that the request was really sent, and so that the message comes from it and not from an
  // earlier check.
  EXPECT_EQ(Recues.size(), 1u);
  // The course had a number when the request was made, but as it was rolled back, that number must
  // not reach the caller.
  EXPECT_EQ(cree, 4242u);
  EXPECT_TRUE(demandes.empty());
  EXPECT_EQ(cours->GetNbArticles(), nbCours);
  EXPECT_EQ(relations->GetNbArticles(), nbRelations);
  EXPECT_TRUE(Journal.empty());
}

}  // namespace kc::essai_creation_cours
