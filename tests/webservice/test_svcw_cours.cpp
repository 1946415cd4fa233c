// The courses interface over a published base whose course, weighting and
// course-type services record every call (in order, with the values they
// receive) and apply the changes to the base as the data server's broadcast
// would; some calls are refused on demand, raised or reported as an array
// result in error. Most operations are called on the class; the key
// operations and a creation also go through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/Eleves.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/AnnulationCours_idl.h"
#include "model/services/Cours_idl.h"
#include "model/services/MotifAnnulation_idl.h"
#include "model/services/Periode_idl.h"
#include "model/services/Ponderations_idl.h"
#include "tests/placement/ConsultantEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "webservice/KcSvcW_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"
#include "webservice/operations/SvcWCours.h"
#include "webservice/operations/SvcWCoursAnnulation.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_cours {

using namespace kc;
using essai_traitements::MessageLeve;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using essai_svcw::AppelSoap;
using essai_svcw::ListeClesSoap;

namespace {

// Tail that follows the operation's own sentence when a change is rejected. Messages about
// malformed input (an unknown key, weeks out of range, a bad duration or label) are expected
// without it, so a test that adds or drops it pins down which of the two paths was taken.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
using G = TypeGenreRessource;

// Strips a typed key down to its number, for building the expected messages and for lookups by
// identifier in the base.
template <class C>
uint32_t U(C cle) {
  return static_cast<uint32_t>(cle);
}

// Week set with gaps. The order of the arguments has no effect on comparisons: weeks passed to an
// operation as {5, 3} are expected equal to Semaines({3, 5}).
TypeDomaine Semaines(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}

// Both ends are included, so SemainesDe(1, 52) holds 52 weeks; a last week below the first gives
// an empty set.
TypeDomaine SemainesDe(int premiere, int derniere) {
  TypeDomaine d;
  for (int w = premiere; w <= derniere; ++w) d.AjouterSemaine(w);
  return d;
}

// How a refused change reaches the operation.
enum class TypeRefus { Aucun, Leve, ResultatEnErreur };

// A test calls an operation through S() or SOAP, the operation calls a recording service, and that
// service's scripted behaviour notes the arguments and writes the change into Racine. The test
// then checks three things: the arguments noted, the list of calls, and the records read back.
// Records prepared by the Creer... helpers go straight to the base, so they leave the list of
// calls empty.
class TCoursSvcWOperations : public essai_traitements::RacineAvecServices {
 protected:
  // The order matters: the base class provides Racine, the grid must exist before courses and
  // weeks are created, the services must be registered before Programmer writes into them, and the
  // object under test is made last.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // Monday to Friday, 4 places an hour, 8 hours: 32 places a day.
    TypeDescriptionGrille grille;
    // Week w starts 7 * (w - 1) days after this Monday, and the dates written in the tests rely on
    // it: Tuesday of week 2 is 7 + 7 + 1, hence 15 September.
    grille.PremiereDate = EncodeDate(2026, 9, 7);
    grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    grille.PlacesParHeure = 4;
    grille.HeuresParJour = 8;
    Racine->ParametresTemps()->InitialiserDepuisGrille(grille);
    Racine->ParametresTemps()->GetJoursOuvres()->SetValeur(grille.Jours);
    // Place numbers in the tests are built on 32 a day (Tuesday's first place is 32, Friday's last
    // is 4 * 32 + 31 = 159). A fatal failure here keeps the test body from running with another
    // grid.
    ASSERT_EQ(Racine->ParametresTemps()->GetPlacesParJour(), 32);
    // Records that a course must refer to, such as a subject and a weighting; CreerCours fills its
    // courses with them.
    Refs = essai_placement::CreerReferencesCours(*Racine);
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "MATH";
    Maths = Racine->XiMatiere()->Creer(m);
    Durand = essai_placement::CreerRessource(*Racine, G::Professeur, "Durand");
    L1 = essai_placement::CreerRessource(*Racine, G::Classe, "L1");
    S12 = essai_placement::CreerRessource(*Racine, G::Salle, "S12");
    // The creation order is relied on: TousLesCours is expected to answer Simple, Pere, Fils, and
    // the sorting test needs Simple's key below that of Fils. Simple takes the reference subject
    // while the other two take Maths, so a listing by subject can tell them apart.
    Simple = CreerCours(TypeParenteCours::CoursSimple, Refs.Matiere);
    Pere = CreerCours(TypeParenteCours::CoursPere, Maths);
    Fils = CreerCours(TypeParenteCours::CoursFils, Maths);

    // The fixture keeps plain pointers to the recorders and does not delete them.
    ServiceCours = &Inscrire<IServiceCours>();
    ServicePonderations = &Inscrire<IServicePonderation>();
    ServiceTypes = &Inscrire<IServiceTypologieCours>();
    // Writes through the three service pointers, which are null until the registrations above.
    Programmer();
    FSvc = std::make_unique<TSvcWCours>();
  }
  void TearDown() override {
    // Released before the base class takes down the root, in the reverse order of SetUp, because
    // the object holds what it took from the published root.
    FSvc.reset();
    DefinirRacineSvcW(nullptr);
    RacineAvecServices::TearDown();
  }

  // Creates a course directly in the base, with no service call. The default of 4 places is one
  // hour, and both the actual and the potential weeks are 1 to 52, so a test narrows only the
  // domain it is about. Returns the record number, not the key.
  uint32_t CreerCours(TypeParenteCours parente, uint32_t matiere, int32_t duree = 4) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    c.NumeroMatiere = matiere;
    c.Duree = duree;
    c.DomaineCours = c.DomainePotentiel = SemainesDe(1, 52);
    return Racine->XiCours()->Creer(c);
  }
  // Reads the record into a copy, lets f alter it, then writes the whole record back. Tests use it
  // to prepare a state and scripted services use it to apply a change; n must exist.
  template <class F>
  void ChangerCours(uint32_t n, F&& f) {
    TypeCours c;
    Racine->XiCours()->LireArticleExistant(n, c);
    f(c);
    Racine->XiCours()->Modifier(n, c);
  }
  // Writes the pair as given, with no look for an existing one; the scripted CreerPonderation
  // makes that check before calling this.
  uint32_t CreerPonderationBase(int32_t numerateur, int32_t denominateur) {
    TypePonderation p;
    Racine->XiPonderation()->InitialiserArticle(p);
    p.Numerateur = numerateur;
    p.Denominateur = denominateur;
    return Racine->XiPonderation()->Creer(p);
  }
  // Shared by the tests that need a type in place and by the scripted creation, which passes
  // colour 0.
  uint32_t CreerType(const std::string& nom, TColor couleur) {
    TypeTypologieCours t;
    Racine->XiTypologieCours()->InitialiserArticle(t);
    t.Nom = nom;
    t.Couleur = couleur;
    return Racine->XiTypologieCours()->Creer(t);
  }

  // A change of an array of courses: applied to each course, or refused as
  // Refus[op] says (raised, or an array result naming the course).
  void ChangementTableau(const char* op, std::function<void(const TAppel&, TypeCours&)> changer) {
    // The behaviour keeps the pointer op, not a copy of the text, so the names passed must outlive
    // the service; the callers pass string literals.
    ServiceCours->Comportements[op] = [this, op, changer](const TAppel& a) {
      // Noted before the refusal is decided, so the weeks sent can be checked for a refused call
      // too. A later call of the same operation replaces them.
      Domaines[op] = a.Valeur<TypeDomaine>("ADomaineTraitement");
      const std::vector<uint32_t> cours = a.Tableau("ATableauCours");
      // The count comes first because Refus[op] alone would insert an entry, and several other
      // behaviours take the mere presence of an entry as a refusal.
      const TypeRefus refus = Refus.count(op) ? Refus[op] : TypeRefus::Aucun;
      // The text thrown differs from the messages the tests expect, which shows that the operation
      // puts its own sentence in place of the service's.
      if (refus == TypeRefus::Leve) throw Exception("Modification impossible");
      if (refus == TypeRefus::ResultatEnErreur) {
        // Zero successes and the whole array as failures, without an exception: the operation has
        // to read the result to notice the refusal.
        a.Repondre(essai_traitements::ResultatTableau(0, cours));
        return;
      }
      for (uint32_t n : cours) ChangerCours(n, [&](TypeCours& c) { changer(a, c); });
      // The output array names the same courses as the input, as for a change that splits no
      // course into several.
      a.Valeur<TCardinalDynArray>("ATableauCoursDest") = TCardinalDynArray(cours.begin(), cours.end());
    };
  }

  // Scripts the three services once for the whole fixture. A behaviour reads its arguments by
  // parameter name, writes output parameters through the reference that Valeur returns, and hands
  // back an array result with Repondre. What it captures is the fixture itself, so entries that a
  // test adds to Refus or NonSupprimables later still take effect.
  void Programmer() {
    ServiceCours->Comportements["Creer"] = [this](const TAppel& a) {
      // A refused creation throws before anything is noted, so Creations counts accepted calls.
      if (Refus.count("Creer")) throw Exception("Création impossible");
      Creations.push_back(a.Tableau("AListeRessource"));
      CreationDomaineCours = a.Valeur<TypeDomaine>("ADomaineCours");
      CreationDomainePotentiel = a.Valeur<TypeDomaine>("ADomainePotentiel");
      CreationNombreSemaine = a.Valeur<int32_t>("ANombreSemaine");
      CreationVariable = a.Valeur<bool>("AEstVariable");
      CreationMobile = a.Valeur<bool>("AEstMobile");
      CreationCumulable = a.Valeur<bool>("AEstCumulable");
      CreationDuree = a.Valeur<int32_t>("ADuree");
      CreationDomainesRessources = a.Valeur<TDomaineDynArray>("AListeDomaine");
      // References first, then the values received: whatever the call does not carry keeps a valid
      // reference, and the subject, duration and weeks come from the arguments.
      TypeCours c;
      Racine->XiCours()->InitialiserArticle(c);
      essai_placement::NommerReferencesCours(Refs, c);
      c.ParenteCours = TypeParenteCours::CoursSimple;
      c.NumeroMatiere = a.Valeur<uint32_t>("ANumeroMatiere");
      c.Duree = CreationDuree;
      c.DomaineCours = CreationDomaineCours;
      c.DomainePotentiel = CreationDomainePotentiel;
      c.NombreSemaines = CreationNombreSemaine;
      // Mobility is stored in the course; the variable and cumulable flags are kept only in the
      // Creation... members, where the tests read them.
      c.CoursMobile = CreationMobile;
      // The service answers with a record number, whereas the caller of the operation is expected
      // to receive a key.
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiCours()->Creer(c);
    };
    // Deletes what it can and reports the rest. For {Simple, Fils} with Fils in NonSupprimables,
    // Simple goes, the count of successes is 1 and the list of failures is {Fils}.
    ServiceCours->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      Suppressions.push_back(a.Tableau("ATableauCours"));
      DomaineSuppression = a.Valeur<TypeDomaine>("ADomaineTraitement");
      std::vector<uint32_t> echecs;
      int32_t succes = 0;
      for (uint32_t n : Suppressions.back()) {
        if (NonSupprimables.count(n)) {
          echecs.push_back(n);
        } else {
          Racine->XiCours()->Supprimer(n);
          ++succes;
        }
      }
      // A result is sent even when nothing failed, so the operation must judge by its contents and
      // not by its presence. The deletion of types below answers null in that case.
      a.Repondre(essai_traitements::ResultatTableau(succes, echecs));
    };
    // The names given here are also the keys under which Domaines keeps the weeks and Refus looks
    // for a refusal.
    ChangementTableau("ModifierMatiereTableau",
                      [](const TAppel& a, TypeCours& c) { c.NumeroMatiere = a.Valeur<uint32_t>("ANumeroMatiere"); });
    ChangementTableau("ModifierDureeTableau", [](const TAppel& a, TypeCours& c) { c.Duree = a.Valeur<int32_t>("ADuree"); });
    ChangementTableau("ModifierTypologieTableau",
                      [](const TAppel& a, TypeCours& c) { c.NumeroTypologie = a.Valeur<uint32_t>("ANumeroTypologie"); });
    ChangementTableau("ModifierMemoTableau", [](const TAppel& a, TypeCours& c) { c.Memo = a.Valeur<std::string>("AMemo"); });
    ChangementTableau("ModifierPonderationAvantApportTableau", [](const TAppel& a, TypeCours& c) {
      c.NumeroPonderationAvantApport = a.Valeur<uint32_t>("ANumeroPonderation");
    });
    ChangementTableau("ModifierPonderationApresApportTableau", [](const TAppel& a, TypeCours& c) {
      c.NumeroPonderationApresApport = a.Valeur<uint32_t>("ANumeroPonderation");
    });
    // Leaves the base unchanged and keeps each call as one line of text: course number, then
    // curricula/modules added after +, then those removed after -. Adding curriculum 1 with module
    // 0 to course 3 gives "3 +1;/0; -/". The line is written before a refusal is raised, so
    // refused calls are listed too.
    ServiceCours->Comportements["ModifierCursus"] = [this](const TAppel& a) {
      auto texte = [&](const char* nom) {
        std::string s;
        for (uint32_t n : a.Tableau(nom)) s += std::to_string(n) + ";";
        return s;
      };
      ChangementsCursus.push_back(std::to_string(a.Valeur<uint32_t>("ANumeroCours")) + " +" +
                                  texte("ATableauCursusAjoutes") + "/" + texte("AModulesAjoutes") + " -" +
                                  texte("ATableauCursusEnleves") + "/" + texte("AModulesEnleves"));
      if (Refus.count("ModifierCursus")) throw Exception("Modification impossible");
    };
    ServicePonderations->Comportements["CreerPonderation"] = [this](const TAppel& a) {
      const int32_t num = a.Valeur<int32_t>("ANumerateur"), den = a.Valeur<int32_t>("ADenominateur");
      TypePonderation cle;
      cle.Numerateur = num;
      cle.Denominateur = den;
      // The fraction index answers 0 when it holds no such pair. Another answer means a duplicate,
      // which is raised as an error instead of handing back the existing weighting.
      if (Racine->XiPonderation()->FIndexFraction->ChercherNumero(cle, 0) != 0) throw Exception("Cet article existe déjà");
      a.Valeur<uint32_t>("ANumeroCree") = CreerPonderationBase(num, den);
    };
    ServicePonderations->Comportements["ModifierPonderation"] = [this](const TAppel& a) {
      if (Refus.count("ModifierPonderation")) throw Exception("Modification impossible");
      TypePonderation p;
      Racine->XiPonderation()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroPonderation"), p);
      p.Numerateur = a.Valeur<int32_t>("ANumerateur");
      p.Denominateur = a.Valeur<int32_t>("ADenominateur");
      Racine->XiPonderation()->Modifier(a.Valeur<uint32_t>("ANumeroPonderation"), p);
    };
    // Reports the whole array as failed and deletes nothing. The deletion test therefore passes
    // only because the operation does not turn this result into an error.
    ServicePonderations->Comportements["SupprimerTableauPonderations"] = [this](const TAppel& a) {
      SuppressionsPonderations.push_back(a.Tableau("ATableauPonderations"));
      a.Repondre(essai_traitements::ResultatTableau(0, SuppressionsPonderations.back()));
    };
    ServiceTypes->Comportements["Creer"] = [this](const TAppel& a) {
      // The refusal has its own name because "Creer" in Refus already stands for the creation of a
      // course.
      if (Refus.count("CreerType")) throw Exception("Création impossible");
      a.Valeur<uint32_t>("ANumeroCree") = CreerType(a.Valeur<std::string>("ANom"), 0);
    };
    // Changes the colour alone on the record read back, so the name of the type survives.
    ServiceTypes->Comportements["ModifierCouleur"] = [this](const TAppel& a) {
      TypeTypologieCours t;
      Racine->XiTypologieCours()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroTypologieCours"), t);
      t.Couleur = a.Valeur<TColor>("ACouleur");
      Racine->XiTypologieCours()->Modifier(a.Valeur<uint32_t>("ANumeroTypologieCours"), t);
    };
    // Types still used by a course stay and are reported, the others are deleted. With no type in
    // use the answer is null, so the operation must accept a missing result as a success.
    ServiceTypes->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      SuppressionsTypes.push_back(a.Tableau("ATableauTypologieCours"));
      std::vector<uint32_t> utilises;
      int32_t succes = 0;
      for (uint32_t n : SuppressionsTypes.back()) {
        // Asks the index on the type field for the courses carrying type n; one of them is enough
        // to keep the type.
        if (!Racine->XiCours()->FIndexTypologie->ListeNumerosDe(&TypeCours::NumeroTypologie, n).empty()) {
          utilises.push_back(n);
        } else {
          Racine->XiTypologieCours()->Supprimer(n);
          ++succes;
        }
      }
      a.Repondre(utilises.empty() ? nullptr : essai_traitements::ResultatTableau(succes, utilises));
    };
  }

  // Two numberings meet here: the base and the services work with record numbers, the operations
  // with keys. IdentDeNumero goes from number to key and NumeroDeIdent comes back; mixing them up
  // would compare unrelated values.
  uint32_t Cle(uint32_t cours) { return Racine->XiCours()->IdentDeNumero(cours); }
  TKcSvcWCleCours K(uint32_t cours) { return static_cast<TKcSvcWCleCours>(Cle(cours)); }
  TKcSvcWClePonderation KP(uint32_t ponderation) {
    return static_cast<TKcSvcWClePonderation>(Racine->XiPonderation()->IdentDeNumero(ponderation));
  }
  // Dereferences without a check, so n must be the number of an existing course.
  const TypeCours& C(uint32_t n) { return *Racine->XiCours()->Donnees(n); }
  // Groups the calls by service, in the order of the braces, and not by time across services: a
  // type created before a course is changed still appears after "Cours.". Use the recorder's own
  // Appels to check an order within one service.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const auto& [nom, s] : {std::pair{"Cours", ServiceCours}, std::pair{"Ponderation", ServicePonderations},
                                 std::pair{"Type", ServiceTypes}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }

  essai_placement::TypeReferencesCours Refs;
  uint32_t Maths = 0, Durand = 0, L1 = 0, S12 = 0, Simple = 0, Pere = 0, Fils = 0;
  TServiceEnregistreur *ServiceCours = nullptr, *ServicePonderations = nullptr, *ServiceTypes = nullptr;
  // Refusals asked for by the test. The kind counts only for the behaviours made by
  // ChangementTableau; elsewhere the presence of the entry triggers the refusal and the behaviour
  // fixes its form. Some keys are not operation names, such as "CreerType" or "Proprietes".
  std::map<std::string, TypeRefus> Refus;
  // Weeks to be treated as last received by each array operation, by operation name.
  std::map<std::string, TypeDomaine> Domaines;
  // Courses that the scripted deletion keeps and reports as failed.
  std::set<uint32_t> NonSupprimables;
  std::vector<std::vector<uint32_t>> Creations, Suppressions, SuppressionsPonderations, SuppressionsTypes;
  std::vector<std::string> ChangementsCursus;
  TypeDomaine CreationDomaineCours, CreationDomainePotentiel, DomaineSuppression;
  // The starting value -1 is expected by no test, so a creation that did not reach the service
  // cannot pass for one that did.
  int32_t CreationNombreSemaine = -1, CreationDuree = -1;
  TDomaineDynArray CreationDomainesRessources;
  bool CreationVariable = false, CreationMobile = false, CreationCumulable = false;
  // Made once the root is published: the object takes it when it is made.
  TSvcWCours& S() { return *FSvc; }
  std::unique_ptr<TSvcWCours> FSvc;
};

// --- keys, kinds, counts and lists

TEST_F(TCoursSvcWOperations, ValiditeDesClesGardeOrdreEtRepetitions) {
  // Four sorts of key are compared: valid, zero, belonging to a deleted course, and unknown. The
  // key of the deleted course is read before its deletion.
  const uint32_t k = Cle(Simple);
  const uint32_t mort = CreerCours(TypeParenteCours::CoursSimple, Maths);
  const uint32_t kMort = Cle(mort);
  Racine->XiCours()->Supprimer(mort);
  // The expected values are the returned keys joined by single blanks. A valid key passed twice
  // must come back twice from the valid list, and {0, k, kMort, 999} must leave "0 kMort 999" in
  // the invalid list, in the order given.
  struct Cas {
    std::string operation, cles, attendu;
  } cas[] = {
      {"ClesCoursValidesTableauDeCours", ListeClesSoap({k, k}), std::to_string(k) + " " + std::to_string(k)},
      {"ClesCoursInvalidesTableauDeCours", ListeClesSoap({k, k}), ""},
      {"ClesCoursInvalidesTableauDeCours", ListeClesSoap({0, k, kMort, 999}), "0 " + std::to_string(kMort) + " 999"},
      {"ClesCoursValidesTableauDeCours", "", ""},
  };
  for (const Cas& c : cas) {
    const auto r = AppelSoap("IKcSvcWCours", "TKcSvcWCleCours", c.operation, {{"ATableau", c.cles}});
    // The fault is checked before the values: an unexpected fault stops the test here with its
    // text, instead of showing as an empty list that some cases expect.
    ASSERT_EQ(r.Faute, "") << c.operation;
    std::string obtenu;
    for (const std::string& v : r.Valeurs) obtenu += (obtenu.empty() ? "" : " ") + v;
    EXPECT_EQ(obtenu, c.attendu) << c.operation << " " << c.cles;
  }
  EXPECT_TRUE(S().CleCoursEstValide(K(Simple)));
  EXPECT_FALSE(S().CleCoursEstValide(TKcSvcWCleCours{}));
  EXPECT_FALSE(S().CleCoursEstValide(static_cast<TKcSvcWCleCours>(kMort)));
  EXPECT_TRUE(S().ClePonderationEstValide(KP(Refs.Ponderation)));
  EXPECT_FALSE(S().ClePonderationEstValide(TKcSvcWClePonderation{}));
}

TEST_F(TCoursSvcWOperations, GenresEtRestrictions) {
  EXPECT_TRUE(S().CoursEstUnCoursPere(K(Pere)));
  EXPECT_TRUE(S().CoursEstUnCoursFils(K(Fils)));
  EXPECT_TRUE(S().CoursEstUnCoursSimple(K(Simple)));
  EXPECT_FALSE(S().CoursEstUnCoursSimple(K(Pere)));
  // Simple appears twice so that the restriction is seen to filter without removing repetitions;
  // the other kinds are dropped around it.
  const TKcSvcWTableauClesCours tous{K(Simple), K(Pere), K(Fils), K(Simple)};
  EXPECT_EQ(S().RestreindreTableauDeCoursAuxCoursSimples(tous), (TKcSvcWTableauClesCours{K(Simple), K(Simple)}));
  EXPECT_EQ(S().RestreindreTableauDeCoursAuxCoursPeres(tous), (TKcSvcWTableauClesCours{K(Pere)}));
  EXPECT_EQ(S().RestreindreTableauDeCoursAuxCoursFils(tous), (TKcSvcWTableauClesCours{K(Fils)}));
  EXPECT_TRUE(S().RestreindreTableauDeCoursAuxCoursFils({}).empty());
  // Every invalid key of the array named in one message, the valid ones too.
  EXPECT_EQ(MessageLeve([&] {
              S().RestreindreTableauDeCoursAuxCoursSimples(
                  {K(Simple), static_cast<TKcSvcWCleCours>(777), static_cast<TKcSvcWCleCours>(778)});
            }),
            "Les clés de cours 777 et 778 ne sont pas valides.");
  EXPECT_EQ(MessageLeve([&] { S().CoursEstUnCoursPere(static_cast<TKcSvcWCleCours>(777)); }),
            "La clé de cours 777 n'est pas valide.");
}

TEST_F(TCoursSvcWOperations, ComptesEtListesAvecLesPeres) {
  EXPECT_EQ(S().NombreCours(), 3u);
  EXPECT_EQ(S().NombreCoursSaufPere(), 2u);
  EXPECT_EQ(S().TousLesCours(), (TKcSvcWTableauClesCours{K(Simple), K(Pere), K(Fils)}));
  // Deleted straight from the base. With no parent left, both counts must agree, which shows that
  // they are taken from the current records.
  Racine->XiCours()->Supprimer(Pere);
  EXPECT_EQ(S().NombreCoursSaufPere(), S().NombreCours());
}

TEST_F(TCoursSvcWOperations, TousLesCoursEntre2DatesSansPere) {
  // Unplaced: their potential weeks count; week 1 is 7 to 11 September.
  const TDateSoap lundi{EncodeDate(2026, 9, 7)};
  // The same Monday on both sides makes an interval of one day. Pere has the same weeks as the
  // other two courses and is still left out.
  const TKcSvcWTableauClesCours r = S().TousLesCoursEntre2Dates(lundi, lundi);
  EXPECT_EQ(r, (TKcSvcWTableauClesCours{K(Simple), K(Fils)}));
  // Week 3 begins on 21 September, after the day asked for, so both remaining courses fall out
  // through their potential weeks alone; their actual weeks still cover week 1.
  ChangerCours(Simple, [](TypeCours& c) { c.DomainePotentiel = Semaines({3}); });
  ChangerCours(Fils, [](TypeCours& c) { c.DomainePotentiel = Semaines({3}); });
  EXPECT_TRUE(S().TousLesCoursEntre2Dates(lundi, lundi).empty());
}

TEST_F(TCoursSvcWOperations, TriParCleGardeLesDoublons) {
  // (30, 10, 30) in the shape of the base's keys: the greater one twice.
  const uint32_t grand = Cle(Fils), petit = Cle(Simple);
  // The expected order below is written from this relation, so it is verified rather than assumed
  // from the order of creation.
  ASSERT_LT(petit, grand);
  const auto r = AppelSoap("IKcSvcWCours", "TKcSvcWCleCours", "TrierTableauDeCoursParCle",
                           {{"ATableau", ListeClesSoap({grand, petit, grand})}});
  ASSERT_EQ(r.Faute, "");
  EXPECT_EQ(r.Valeurs, (std::vector<std::string>{std::to_string(petit), std::to_string(grand), std::to_string(grand)}));
  // One unknown key refuses the whole array, and no partial sort is returned.
  EXPECT_EQ(AppelSoap("IKcSvcWCours", "TKcSvcWCleCours", "TrierTableauDeCoursParCle",
                      {{"ATableau", ListeClesSoap({grand, 555})}})
                .Faute,
            "La clé de cours 555 n'est pas valide.");
}

// --- durations

TEST_F(TCoursSvcWOperations, DureeEnPlaces) {
  // Durations are fractions of a day, and a place of this grid is 15 of these minutes.
  const double minute = 1.0 / 1440;
  // The bounds are tested on the unrounded number of places: 7.5 minutes is 0.5 and accepted, 7.4
  // is refused, 32.49 is accepted and 32.5 refused. Halves go to the even number: 22.5 minutes is
  // 1.5 places and gives 2, 7.5 minutes gives 0. Zero, negative, infinite and not-a-number values
  // fall outside the bounds.
  struct Cas {
    double duree;
    int32_t places;  // -1: refused
  } cas[] = {
      {7.5 * minute, 0},   {7.4 * minute, -1}, {22.5 * minute, 2}, {15 * minute, 1},
      {8 * 60 * minute, 32}, {(32.5 * 15) * minute, -1}, {(32.49 * 15) * minute, 32}, {0, -1},
      {-1, -1}, {std::nan(""), -1}, {std::numeric_limits<double>::infinity(), -1},
  };
  for (const Cas& c : cas) {
    if (c.places >= 0) {
      EXPECT_EQ(TSvcWCours::DureeEnPlaces(c.duree), c.places) << c.duree / minute;
    } else {
      // The limits in the text follow the grid: one place of 15 minutes and one day of 8 hours.
      EXPECT_EQ(MessageLeve([&] { TSvcWCours::DureeEnPlaces(c.duree); }),
                "La durée d'un cours doit être comprise entre 00:15:00 et 08:00:00.")
          << c.duree / minute;
    }
  }
}

// --- creation

TEST_F(TCoursSvcWOperations, CreationSansRessourceRefuseeApresLaMatiereSeule) {
  // Week 53 is out of range here and there is no resource, yet the subject is what gets reported:
  // its key is converted before the rest.
  EXPECT_EQ(MessageLeve([&] {
              S().CreerCoursFixe(static_cast<TKcSvcWCleMatiere>(999), 1.0 / 24, {}, {}, {}, {}, {}, {53});
            }),
            "La clé de matière 999 n'est pas valide.");
  const auto matiere = static_cast<TKcSvcWCleMatiere>(Racine->XiMatiere()->IdentDeNumero(Maths));
  // Weeks, duration: not looked at.
  EXPECT_EQ(MessageLeve([&] { S().CreerCoursFixe(matiere, 1.0 / 24, {}, {}, {}, {}, {}, {53}); }),
            "Impossible de créer le cours de clé matière " + std::to_string(U(matiere)) +
                " et durée 01:00:00.\r\nLa création d'un cours nécessite au moins un enseignant ou regroupement ou "
                "promotion ou TD/option ou salle." +
                kRejet);
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TCoursSvcWOperations, CreationMessagesComposesParGenreDansLOrdre) {
  const auto matiere = static_cast<TKcSvcWCleMatiere>(Racine->XiMatiere()->IdentDeNumero(Maths));
  // Unknown keys: one for the teachers to get the singular sentence, two for the rooms to get the
  // plural one.
  const TKcSvcWTableauClesEnseignants profs{static_cast<TKcSvcWCleEnseignant>(900)};
  const TKcSvcWTableauClesSalles salles{static_cast<TKcSvcWCleSalle>(901), static_cast<TKcSvcWCleSalle>(902)};
  // Teachers first, then the rooms.
  EXPECT_EQ(MessageLeve([&] { S().CreerCoursFixe(matiere, 1.0 / 24, profs, {}, {}, {}, salles, {3}); }),
            "La clé d'enseignant 900 n'est pas valide.");
  const auto prof = static_cast<TKcSvcWCleEnseignant>(Racine->XiRessource()->IdentDeNumero(Durand));
  EXPECT_EQ(MessageLeve([&] { S().CreerCoursFixe(matiere, 1.0 / 24, {prof}, {}, {}, {}, salles, {3}); }),
            "Les clés de salles 901 et 902 ne sont pas valides.");
  // The weeks are converted once the first resource comes: after the
  // teachers' keys, before the rooms'.
  EXPECT_EQ(MessageLeve([&] { S().CreerCoursFixe(matiere, 1.0 / 24, {prof}, {}, {}, {}, salles, {53}); }),
            "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
  // The duration comes after every key.
  EXPECT_EQ(MessageLeve([&] { S().CreerCoursFixe(matiere, 0, {prof}, {}, {}, {}, {}, {3}); }),
            "La durée d'un cours doit être comprise entre 00:15:00 et 08:00:00.");
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TCoursSvcWOperations, CreationDesCinqGenres) {
  const auto matiere = static_cast<TKcSvcWCleMatiere>(Racine->XiMatiere()->IdentDeNumero(Maths));
  const auto prof = static_cast<TKcSvcWCleEnseignant>(Racine->XiRessource()->IdentDeNumero(Durand));
  const auto classe = static_cast<TKcSvcWClePromotion>(Racine->XiRessource()->IdentDeNumero(L1));
  const auto salle = static_cast<TKcSvcWCleSalle>(Racine->XiRessource()->IdentDeNumero(S12));
  // The three flags are what the service must receive: variable for the last three operations,
  // mobile for the three that take a number of sessions, cumulable for the last one alone.
  struct Cas {
    const char* nom;
    bool variable, mobile, cumulable;
  } cas[] = {{"CreerCoursFixe", false, false, false},
             {"CreerCoursFixeMobile", false, true, false},
             {"CreerCoursVariable", true, false, false},
             {"CreerCoursVariableMobile", true, true, false},
             {"CreerCoursVariableCumulable", true, true, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Cleared for each case, so that the size of 1 checked below proves one call to the service
    // per operation.
    Creations.clear();
    TKcSvcWCleCours cle{};
    // Given out of order on purpose: the service must receive the set of weeks 3 and 5.
    const TKcSvcWTableauSemaines semaines{5, 3};
    // One and a half hours, hence 6 places of 15 minutes.
    const double duree = 1.5 / 24;
    // The mobile forms take one more argument, the number of sessions, here 1 for two possible
    // weeks.
    if (std::string(c.nom) == "CreerCoursFixe")
      cle = S().CreerCoursFixe(matiere, duree, {prof}, {}, {classe}, {}, {salle}, semaines);
    else if (std::string(c.nom) == "CreerCoursFixeMobile")
      cle = S().CreerCoursFixeMobile(matiere, duree, {prof}, {}, {classe}, {}, {salle}, semaines, 1);
    else if (std::string(c.nom) == "CreerCoursVariable")
      cle = S().CreerCoursVariable(matiere, duree, {prof}, {}, {classe}, {}, {salle}, semaines);
    else if (std::string(c.nom) == "CreerCoursVariableMobile")
      cle = S().CreerCoursVariableMobile(matiere, duree, {prof}, {}, {classe}, {}, {salle}, semaines, 1);
    else
      cle = S().CreerCoursVariableCumulable(matiere, duree, {prof}, {}, {classe}, {}, {salle}, semaines, 1);
    ASSERT_EQ(Creations.size(), 1u);
    // Teachers, then promotions, then rooms, each with the course's weeks.
    EXPECT_EQ(Creations[0], (std::vector<uint32_t>{Durand, L1, S12}));
    // One week set per resource, in the same order as the resources in Creations[0].
    EXPECT_EQ(CreationDomainesRessources, (TDomaineDynArray{Semaines({3, 5}), Semaines({3, 5}), Semaines({3, 5})}));
    EXPECT_EQ(CreationDuree, 6);
    EXPECT_EQ(CreationVariable, c.variable);
    EXPECT_EQ(CreationMobile, c.mobile);
    EXPECT_EQ(CreationCumulable, c.cumulable);
    // For a mobile course the weeks are possible ones: the actual set stays empty and the number
    // of sessions is the one requested. Otherwise both sets hold the weeks and the number follows
    // from them, 2 for weeks 3 and 5.
    if (c.mobile) {
      EXPECT_TRUE(CreationDomaineCours.EstVide());
      EXPECT_EQ(CreationDomainePotentiel, Semaines({3, 5}));
      EXPECT_EQ(CreationNombreSemaine, 1);
    } else {
      EXPECT_EQ(CreationDomaineCours, Semaines({3, 5}));
      EXPECT_EQ(CreationDomainePotentiel, Semaines({3, 5}));
      EXPECT_EQ(CreationNombreSemaine, 2);
    }
    // The key returned is turned back into a record number, which proves that the operation
    // answered a key of the new course.
    const uint32_t n = Racine->XiCours()->NumeroDeIdent(U(cle));
    ASSERT_NE(n, 0u);
    EXPECT_EQ(C(n).NumeroMatiere, Maths);
  }
  // Set after the loop, so the five creations above are accepted and this one is refused.
  Refus["Creer"] = TypeRefus::Leve;
  EXPECT_EQ(MessageLeve([&] { S().CreerCoursFixe(matiere, 1.0 / 24, {prof}, {}, {}, {}, {}, {3}); }),
            "Impossible de créer le cours de clé matière " + std::to_string(U(matiere)) + " et durée 01:00:00." +
                kRejet);
}

TEST_F(TCoursSvcWOperations, CreationParSoap) {
  const uint32_t matiere = Racine->XiMatiere()->IdentDeNumero(Maths);
  const uint32_t prof = Racine->XiRessource()->IdentDeNumero(Durand);
  // The arrays travel as XML lists, and the four kinds without a resource are sent as empty
  // elements. The duration is 1/24 of a day in decimal form and must arrive as exactly one hour, 4
  // places.
  const auto r = AppelSoap("IKcSvcWCours", "TKcSvcWCleEnseignant", "CreerCoursFixe",
                           {{"AMatiere", std::to_string(matiere)},
                            {"ADuree", "0.041666666666666664"},
                            {"ATableauEnseignant", ListeClesSoap({prof})},
                            {"ATableauGroupe", ""},
                            {"ATableauPromotion", ""},
                            {"ATableauTDOption", ""},
                            {"ATableauSalle", ""},
                            {"ADomaineCours", "<TKcSvcWSemaine>3</TKcSvcWSemaine><TKcSvcWSemaine>5</TKcSvcWSemaine>"}});
  ASSERT_EQ(r.Faute, "");
  ASSERT_EQ(r.Valeurs.size(), 1u);
  // The answer is the key as text; it is parsed and converted to a number before the stored course
  // is read.
  const uint32_t n = Racine->XiCours()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(r.Valeurs[0])));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(C(n).Duree, 4);
  EXPECT_EQ(C(n).DomaineCours, Semaines({3, 5}));
}

// --- deletion

TEST_F(TCoursSvcWOperations, SuppressionTableauVideNAppelleRien) {
  S().SupprimerTableauDeCours({});
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TCoursSvcWOperations, SuppressionSansSemainesVerrouilleesEtCoursRestantsNommes) {
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines({50, 51}));
  // Fils is kept by the service while Simple is deleted: the operation must report what remains
  // without undoing what succeeded.
  NonSupprimables = {Fils};
  EXPECT_EQ(MessageLeve([&] { S().SupprimerTableauDeCours({K(Simple), K(Fils)}); }),
            "Impossible de supprimer le cours de clé " + std::to_string(Cle(Fils)) + ".");
  // The treated weeks are the whole year less the locked ones, so 50 of the 52 weeks here.
  EXPECT_EQ(DomaineSuppression, SemainesDe(1, 52) - Semaines({50, 51}));
  EXPECT_FALSE(Racine->XiCours()->ArticleExiste(Simple));
  NonSupprimables.clear();
  S().SupprimerCours(K(Fils));
  EXPECT_FALSE(Racine->XiCours()->ArticleExiste(Fils));
  EXPECT_EQ(MessageLeve([&] { S().SupprimerCours(K(Fils)); }),
            "La clé de cours " + std::to_string(Cle(Fils)) + " n'est pas valide.");
}

// --- subject, duration, type, memo

TEST_F(TCoursSvcWOperations, Matiere) {
  // Simple starts with the reference subject and the two other courses with Maths, so the test can
  // set a subject that is already there as well as a new one.
  const auto maths = static_cast<TKcSvcWCleMatiere>(Racine->XiMatiere()->IdentDeNumero(Maths));
  const auto ref = static_cast<TKcSvcWCleMatiere>(Racine->XiMatiere()->IdentDeNumero(Refs.Matiere));
  EXPECT_EQ(S().MatiereCours(K(Simple)), ref);
  // The parent course too, in the order of the subject index.
  EXPECT_EQ(S().CoursMatiere(maths), (TKcSvcWTableauClesCours{K(Pere), K(Fils)}));
  // Its own subject: at once, even with invalid weeks.
  S().ModifierMatiereCours(K(Simple), ref, {53});
  EXPECT_TRUE(Appels().empty());
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines({4}));
  // Week 4 is locked and leaves the treated weeks, {3, 4} becoming {3}. The operations on the memo
  // and on a course's weightings pass locked weeks on unchanged.
  S().ModifierMatiereCours(K(Simple), maths, {3, 4});
  EXPECT_EQ(C(Simple).NumeroMatiere, Maths);
  EXPECT_EQ(Domaines["ModifierMatiereTableau"], Semaines({3}));
  Refus["ModifierMatiereTableau"] = TypeRefus::Leve;
  EXPECT_EQ(MessageLeve([&] { S().ModifierMatiereCours(K(Simple), ref, {3}); }),
            "Impossible de modifier la matière du cours de clé " + std::to_string(Cle(Simple)) + "." + kRejet);
}

// The comparison with the current duration comes before the weeks are read, which is why week 53
// raises nothing in the first change. Two hours then give 8 places.
TEST_F(TCoursSvcWOperations, DureeModifiee) {
  const double heure = 1.0 / 24;
  EXPECT_DOUBLE_EQ(S().DureeCours(K(Simple)), heure);
  S().ModifierDureeCours(K(Simple), heure, {53});  // unchanged: at once
  EXPECT_TRUE(Appels().empty());
  S().ModifierDureeCours(K(Simple), 2 * heure, {1, 2});
  EXPECT_EQ(C(Simple).Duree, 8);
  EXPECT_EQ(Domaines["ModifierDureeTableau"], Semaines({1, 2}));
}

// A change the service refuses, raised or reported, is reported.
TEST_F(TCoursSvcWOperations, ChangementsRefusesRapportes) {
  const std::string cle = std::to_string(Cle(Simple));
  // One row per array operation: the service call to refuse, the operation that leads to it and
  // the sentence it must raise.
  struct Cas {
    const char* op;
    std::function<void(TSvcWCours&)> appel;
    std::string message;
  } cas[] = {
      {"ModifierDureeTableau", [&](TSvcWCours& s) { s.ModifierDureeCours(K(Simple), 2.0 / 24, {1}); },
       "Impossible de modifier la durée du cours de clé " + cle + "."},
      {"ModifierTypologieTableau", [&](TSvcWCours& s) { s.ModifierTypeCours(K(Simple), "TD"); },
       "Impossible de modifier le type du cours de clé " + cle + "."},
      {"ModifierMemoTableau", [&](TSvcWCours& s) { s.ModifierMemoCours(K(Simple), "salle B", {1}); },
       "Impossible de modifier le mémo du cours de clé " + cle + "."},
      {"ModifierPonderationAvantApportTableau",
       [&](TSvcWCours& s) { s.ModifierPonderationAvantApportCours(K(Simple), KP(Refs.Ponderation), {1}); },
       "Impossible de modifier la pondération avant apport du cours de clé " + cle + "."},
      {"ModifierPonderationApresApportTableau",
       [&](TSvcWCours& s) { s.ModifierPonderationApresApportCours(K(Simple), KP(Refs.Ponderation), {1}); },
       "Impossible de modifier la pondération après apport du cours de clé " + cle + "."},
  };
  // Both forms of refusal must end in the same message, whether the service throws or answers a
  // result listing the course.
  for (const Cas& c : cas)
    for (TypeRefus refus : {TypeRefus::Leve, TypeRefus::ResultatEnErreur}) {
      SCOPED_TRACE(std::string(c.op) + (refus == TypeRefus::Leve ? " levé" : " résultat"));
      // Emptied each time so that a single operation is refused. For the type, the creation of
      // "TD" then succeeds and the refusal comes from the change of the course, as the expected
      // sentence says.
      Refus.clear();
      Refus[c.op] = refus;
      EXPECT_EQ(MessageLeve([&] { c.appel(S()); }), c.message + kRejet);
    }
  // The type created on the way stays.
  TypeTypologieCours cleType;
  cleType.Nom = "TD";
  // The first round creates the type and the next one finds it by name; a refused change does not
  // take it away again.
  EXPECT_NE(Racine->XiTypologieCours()->FIndexNom->ChercherNumero(cleType, 0), 0u);
}

TEST_F(TCoursSvcWOperations, TypesDeCours) {
  const uint32_t aucun = CreerType("Aucun", 0);
  // Declares this record as the one standing for no type. Its expected text is taken from
  // GetLibelleAucun, not from the name stored just above.
  Racine->XiTypologieCours()->SetTypologieAucun(aucun);
  ChangerCours(Fils, [&](TypeCours& c) { c.NumeroTypologie = aucun; });
  EXPECT_EQ(S().TypesTableauDeCours({K(Simple), K(Fils)}),
            (TKcSvcWTableauChaines{"Cours", TXiTypologieCours::GetLibelleAucun()}));
  // A bad label is refused before anything is created.
  for (const std::string nom : {" TP", "TP ", "", "ABCDEFGHIJKLMN"}) {
    EXPECT_NE(MessageLeve([&] { S().ModifierTypeCours(K(Simple), nom); }), "") << '"' << nom << '"';
  }
  EXPECT_TRUE(Appels().empty());
  // A new name: created, then set, over weeks 1 to 52 even when locked.
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines({52}));
  S().ModifierTypeCours(K(Simple), "TP");
  // Each recorder is checked separately because Appels() would not show the order between two
  // services.
  EXPECT_EQ(ServiceTypes->Appels, (std::vector<std::string>{"Creer"}));
  EXPECT_EQ(ServiceCours->Appels, (std::vector<std::string>{"ModifierTypologieTableau"}));
  EXPECT_EQ(S().TypeCours(K(Simple)), "TP");
  EXPECT_EQ(Domaines["ModifierTypologieTableau"], SemainesDe(1, 52));
  // No shortcut for an unchanged type.
  S().ModifierTypeCours(K(Simple), "TP");
  // One creation and two changes: the second change finds the type by name, so it creates nothing,
  // but it is sent even though the course already has that type.
  EXPECT_EQ(Appels().size(), 3u);
  Refus["CreerType"] = TypeRefus::Leve;
  EXPECT_EQ(MessageLeve([&] { S().ModifierTypeCours(K(Simple), "Projet"); }),
            std::string("Impossible de créer le type \"Projet\".") + kRejet);
}

TEST_F(TCoursSvcWOperations, CouleursEtSuppressionDesTypes) {
  const uint32_t tp = CreerType("TP", 0x00FF00);
  EXPECT_EQ(int{S().CouleurType("TP")}, 0x00FF00);
  // The unknown names are gathered into one message, and the known one between them is not
  // mentioned.
  EXPECT_EQ(MessageLeve([&] { S().CouleursTableauDeTypes({"X", "TP", "Y"}); }), "Les types X et Y n'existent pas.");
  EXPECT_EQ(MessageLeve([&] { S().ModifierCouleurType("TP", -1); }), "Couleur invalide");
  // The colour is valid here, so the type's name is what fails, with the wording used for access
  // and not the one of the array reader.
  EXPECT_EQ(MessageLeve([&] { S().ModifierCouleurType("X", 5); }),
            std::string("Impossible d'accéder au type \"X\".") + kRejet);
  // The colour is already the stored one, so no call is made.
  S().ModifierCouleurType("TP", 0x00FF00);
  EXPECT_TRUE(Appels().empty());
  S().ModifierCouleurType("TP", 0x0000FF);
  EXPECT_EQ(int{S().CouleurType("TP")}, 0x0000FF);
  // A name twice: deleted once; a missing name: nothing sent.
  EXPECT_EQ(MessageLeve([&] { S().SupprimerTableauDeTypes({"TP", "Z"}); }), "Le type Z n'existe pas.");
  EXPECT_TRUE(SuppressionsTypes.empty());
  S().SupprimerTableauDeTypes({"TP", "TP"});
  EXPECT_EQ(SuppressionsTypes, (std::vector<std::vector<uint32_t>>{{tp}}));
  EXPECT_FALSE(Racine->XiTypologieCours()->ArticleExiste(tp));
  // A type in use.
  EXPECT_EQ(MessageLeve([&] { S().SupprimerType("Cours"); }),
            std::string("Suppression de types utilisés impossible") + kRejet);
}

TEST_F(TCoursSvcWOperations, Memo) {
  ChangerCours(Simple, [](TypeCours& c) { c.Memo = "ligne 1\r\nligne 2"; });
  EXPECT_EQ(S().MemoCours(K(Simple)), "ligne 1\r\nligne 2");
  // The weeks before the key; used as given, locked weeks included.
  EXPECT_EQ(MessageLeve([&] { S().ModifierMemoCours(static_cast<TKcSvcWCleCours>(777), "x", {0}); }),
            "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines({2}));
  // The text is the one already stored and the call is still made: this operation has no shortcut
  // for an unchanged memo, as the weeks noted by the service show.
  S().ModifierMemoCours(K(Simple), "ligne 1\r\nligne 2", {1, 2});
  EXPECT_EQ(Domaines["ModifierMemoTableau"], Semaines({1, 2}));
  S().ModifierMemoCours(K(Simple), "autre", {1});
  EXPECT_EQ(S().MemosTableauDeCours({K(Simple), K(Fils)}), (TKcSvcWTableauChaines{"autre", ""}));
}

// --- weightings

TEST_F(TCoursSvcWOperations, PonderationsParValeur) {
  const uint32_t demi = CreerPonderationBase(1, 2);
  // The pair is compared as a fraction, so 3/6 finds 1/2.
  EXPECT_EQ(S().AccederPonderation(3, 6), KP(demi));
  // Preset to true, so that the false expected below can only come from the operation.
  bool creee = true;
  EXPECT_EQ(S().AccederOuCreerPonderation(3, 6, creee), KP(demi));
  EXPECT_FALSE(creee);
  // With no stored pair holding a zero term, 1/0 is not found. Once 0/5 is added the same request
  // finds it, so pairs with a zero term match one another.
  EXPECT_EQ(MessageLeve([&] { S().AccederPonderation(1, 0); }),
            std::string("Impossible d'accéder à la pondération 1/0.") + kRejet);
  const uint32_t zero = CreerPonderationBase(0, 5);
  EXPECT_EQ(S().AccederPonderation(1, 0), KP(zero));
  // Terms beyond 32 signed bits: reduced, else not found.
  EXPECT_EQ(S().AccederPonderation(4000000000u, 4000000000u), KP(Refs.Ponderation));
  EXPECT_EQ(MessageLeve([&] { S().AccederPonderation(4000000001u, 2); }),
            std::string("Impossible d'accéder à la pondération 4000000001/2.") + kRejet);
  EXPECT_TRUE(Appels().empty());

  // No pair equals 1/3, so the service creates one and the flag turns true; the key returned is
  // used at once by the readers.
  const TKcSvcWClePonderation tiers = S().AccederOuCreerPonderation(1, 3, creee);
  EXPECT_TRUE(creee);
  EXPECT_EQ(S().NumerateursTableauDePonderations({tiers, KP(demi)}), (TKcSvcWTableauEntiersNS{1, 1}));
  EXPECT_EQ(S().DenominateurPonderation(tiers), 3u);
  // An existing pair: refused, never answered.
  EXPECT_EQ(MessageLeve([&] { S().CreerPonderation(1, 2); }),
            std::string("Impossible de créer la pondération 1/2.") + kRejet);
  // The refused 1/2 above did reach the service, so the count is taken after it. 2147483648 is one
  // more than the largest signed 32-bit number, and the operation must refuse it without another
  // call.
  const size_t appels = Appels().size();
  EXPECT_EQ(MessageLeve([&] { S().CreerPonderation(2147483648u, 1); }),
            std::string("Impossible de créer la pondération 2147483648/1.") + kRejet);
  EXPECT_EQ(Appels().size(), appels);
}

TEST_F(TCoursSvcWOperations, PonderationModifieeEtSupprimee) {
  const uint32_t demi = CreerPonderationBase(1, 2);
  // Same terms as stored, so nothing is sent.
  S().ModifierPonderation(KP(demi), 1, 2);
  EXPECT_TRUE(Appels().empty());
  // 4294967295 fits the operation's unsigned parameter but not the signed one of the service; it
  // is refused before any call.
  EXPECT_EQ(MessageLeve([&] { S().ModifierPonderation(KP(demi), 1, 4294967295u); }),
            "Impossible de modifier la pondération de clé " + std::to_string(U(KP(demi))) + "." + kRejet);
  EXPECT_TRUE(Appels().empty());
  S().ModifierPonderation(KP(demi), 2, 3);
  EXPECT_EQ(S().NumerateurPonderation(KP(demi)), 2u);
  Refus["ModifierPonderation"] = TypeRefus::Leve;
  EXPECT_EQ(MessageLeve([&] { S().ModifierPonderation(KP(demi), 1, 3); }),
            "Impossible de modifier la pondération de clé " + std::to_string(U(KP(demi))) + "." + kRejet);
  // An unknown key gets the message about the key, not the one about the change. The operations
  // that set a course's weighting behave otherwise: they wrap an unknown key in their own
  // sentence.
  EXPECT_EQ(MessageLeve([&] { S().ModifierPonderation(static_cast<TKcSvcWClePonderation>(999), 1, 3); }),
            "La clé de pondération 999 n'est pas valide.");
  // The service's outcome is not looked at; an empty array sends nothing.
  S().SupprimerTableauDePonderations({});
  EXPECT_TRUE(SuppressionsPonderations.empty());
  // The scripted service answers that the weighting could not be deleted, and the operation is
  // still expected to end without an error.
  S().SupprimerPonderation(KP(demi));
  EXPECT_EQ(SuppressionsPonderations, (std::vector<std::vector<uint32_t>>{{demi}}));
}

TEST_F(TCoursSvcWOperations, PonderationsDesCours) {
  const uint32_t demi = CreerPonderationBase(1, 2);
  EXPECT_EQ(S().PonderationsApresApportTableauDeCours({K(Simple), K(Fils)}),
            (TKcSvcWTableauClesPonderations{KP(Refs.Ponderation), KP(Refs.Ponderation)}));
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines({2}));
  // Week 2 is locked and is sent all the same: the weeks go to the service as given.
  S().ModifierPonderationAvantApportCours(K(Simple), KP(demi), {1, 2});
  EXPECT_EQ(S().PonderationAvantApportCours(K(Simple)), KP(demi));
  EXPECT_EQ(Domaines["ModifierPonderationAvantApportTableau"], Semaines({1, 2}));
  S().ModifierPonderationApresApportCours(K(Fils), KP(demi), {1});
  EXPECT_EQ(S().PonderationApresApportCours(K(Fils)), KP(demi));
  // Every failure gives the operation's own message with the key received.
  for (auto appel : std::vector<std::function<void()>>{
           [&] { S().ModifierPonderationAvantApportCours(static_cast<TKcSvcWCleCours>(777), KP(demi), {1}); },
           [&] { S().ModifierPonderationAvantApportCours(static_cast<TKcSvcWCleCours>(777), KP(demi), {53}); },
           [&] {
             S().ModifierPonderationAvantApportCours(static_cast<TKcSvcWCleCours>(777),
                                                     static_cast<TKcSvcWClePonderation>(999), {1});
           }})
    EXPECT_EQ(MessageLeve(appel), std::string("Impossible de modifier la pondération avant apport du cours de clé 777.") +
                                      kRejet);
}

// --- curriculum modules

TEST_F(TCoursSvcWOperations, ModulesDuCursus) {
  TypeCursus cu;
  cu.Libelle = "Licence";
  const uint32_t licence = Racine->XiCursus()->Creer(cu);
  TypeModule mo;
  mo.Libelle = "Algèbre";
  const uint32_t algebre = Racine->XiModule()->Creer(mo);
  const auto kLicence = static_cast<TKcSvcWCleCursus>(Racine->XiCursus()->IdentDeNumero(licence));
  const auto kAlgebre = static_cast<TKcSvcWCleModule>(Racine->XiModule()->IdentDeNumero(algebre));

  // The output arrays start with a key in them, so the empty result shows that the operation
  // clears them.
  TKcSvcWTableauClesModules modules{kAlgebre};
  TKcSvcWTableauClesCursus cursus{kLicence};
  S().ModulesCursusAssociesCours(K(Simple), modules, cursus);
  EXPECT_TRUE(modules.empty());
  EXPECT_TRUE(cursus.empty());
  // Two relations to the same curriculum, one with a module and one with module 0. The curriculum
  // is therefore listed twice and the module array holds a 0 at the matching position.
  for (uint32_t module : {algebre, 0u}) {
    TypeRelationCoursCursus r;
    r.NumeroCours = Simple;
    r.NumeroCursus = licence;
    r.NumeroModule = module;
    Racine->XiRelationCoursCursus()->Creer(r);
  }
  S().ModulesCursusAssociesCours(K(Simple), modules, cursus);
  ASSERT_EQ(cursus, (TKcSvcWTableauClesCursus{kLicence, kLicence}));
  // Compared as a set because the order of the two relations is not fixed by this test.
  EXPECT_EQ(std::set<uint32_t>({U(modules[0]), U(modules[1])}), (std::set<uint32_t>{U(kAlgebre), 0u}));

  // A parent course: refused before the other keys.
  EXPECT_EQ(MessageLeve([&] {
              // Course, module and curriculum would each give a reason to refuse; the parent
              // course wins. The next two calls show the rest of the order: curriculum, then
              // module.
              S().AjouterModuleDuCursusAssocieCours(K(Pere), static_cast<TKcSvcWCleModule>(999),
                                                    static_cast<TKcSvcWCleCursus>(998));
            }),
            std::string("Impossible de modifier le cursus d'un cours père.") + kRejet);
  EXPECT_EQ(MessageLeve([&] {
              S().AjouterModuleDuCursusAssocieCours(K(Fils), static_cast<TKcSvcWCleModule>(999),
                                                    static_cast<TKcSvcWCleCursus>(998));
            }),
            "La clé de cursus 998 n'est pas valide.");
  EXPECT_EQ(MessageLeve([&] {
              S().AjouterModuleDuCursusAssocieCours(K(Fils), static_cast<TKcSvcWCleModule>(999), kLicence);
            }),
            "La clé de module 999 n'est pas valide.");
  EXPECT_TRUE(ChangementsCursus.empty());
  // Module 0 is never looked up.
  S().AjouterModuleDuCursusAssocieCours(K(Fils), TKcSvcWCleModule{}, kLicence);
  S().EnleverModuleDuCursusAssocieCours(K(Simple), kAlgebre, kLicence);
  // Both calls carry the curriculum along with the module, in the added half for the first and in
  // the removed half for the second.
  EXPECT_EQ(ChangementsCursus,
            (std::vector<std::string>{
                std::to_string(Fils) + " +" + std::to_string(licence) + ";/0; -/",
                std::to_string(Simple) + " +/ -" + std::to_string(licence) + ";/" + std::to_string(algebre) + ";"}));
  // The messages quote keys and not record numbers, hence the three conversions below.
  Refus["ModifierCursus"] = TypeRefus::Leve;
  const std::string c = std::to_string(Cle(Fils)), l = std::to_string(U(kLicence)), a = std::to_string(U(kAlgebre));
  EXPECT_EQ(MessageLeve([&] { S().AjouterModuleDuCursusAssocieCours(K(Fils), kAlgebre, kLicence); }),
            "Impossible d'ajouter le module de clé " + a + " du cursus de clé " + l + " pour le cours de clé " + c +
                "." + kRejet);
  EXPECT_EQ(MessageLeve([&] { S().EnleverModuleDuCursusAssocieCours(K(Fils), kAlgebre, kLicence); }),
            "Impossible d'enlever le module de clé " + a + " du cursus de clé " + l + " du cours " + c + "." + kRejet);
}

// --- place, session placement and weeks

// The grid above with a break: 8:00 to 9:00, then from 9:30 to 16:30;
// Monday 8:00 is place 0, Tuesday 8:00 place 32.
class TCoursSvcWPlacement : public TCoursSvcWOperations {
 protected:
  void SetUp() override {
    TCoursSvcWOperations::SetUp();
    // Start times are set from a place onwards: place 0 at 8:00 and place 4 at 9:30. Place 3 thus
    // ends at 9:00, the break belongs to no place, and place 31 starts at 9:30 plus 27 quarters of
    // an hour, 16:15.
    Racine->ParametresLibelleHeure()->CalculerHoraires(0, H_Debut, "08h00", false);
    Racine->ParametresLibelleHeure()->CalculerHoraires(4, H_Debut, "09h30", false);
    ServiceCours->Comportements["ModifierPlace"] = [this](const TAppel& a) {
      const uint32_t n = a.Valeur<uint32_t>("ANumeroCours");
      // The values follow the order of the fields of TypePlacement; keep the two in step.
      Places.push_back({a.Valeur<int32_t>("APlace"), a.Valeur<TypeEtatCours>("AEtat"),
                        a.Valeur<TypeDomaine>("ADomaine"), a.Valeur<TypeDomaine>("ADomaineTraitement"),
                        a.Valeur<bool>("APlacementSurJourFerie"), a.Valeur<bool>("ALeVerrouillageEstActif")});
      if (Refus.count("ModifierPlace")) throw Exception("Placement impossible");
      // Stores the place and leaves the state of the course as it was. A test that needs another
      // state sets it with Etat, and reads the state requested from Places.
      ChangerCours(n, [&](TypeCours& c) { c.Place = a.Valeur<int32_t>("APlace"); });
      a.Valeur<uint32_t>("ANumeroCoursDest") = n;
    };
    // Notes the properties and leaves the course unchanged; an accepted call sends no result at
    // all.
    ServiceCours->Comportements["ModifierProprietesPlacementTableau"] = [this](const TAppel& a) {
      Proprietes.emplace_back(a.Valeur<bool>("AFractionnable"), a.Valeur<TypeMobiliteCours>("AMobilite"));
      if (Refus.count("Proprietes")) a.Repondre(essai_traitements::ResultatTableau(0, a.Tableau("ATableauCours")));
    };
    // Notes the parameters and the history arguments, then applies the four week sets: two for the
    // actual weeks, two for the potential ones.
    ServiceCours->Comportements["ModifierDomainesTableau"] = [this](const TAppel& a) {
      ParametresDomaines.push_back(a.Valeur<TypeParamModifExistenceCours>("AParamModif"));
      HistoriquesDomaines.emplace_back(a.Valeur<bool>("AAvecHistorique"), a.Valeur<uint32_t>("ANumeroMotifAnnulation"));
      const std::vector<uint32_t> cours = a.Tableau("ATableauCours");
      if (Refus.count("ModifierDomainesTableau")) {
        a.Repondre(essai_traitements::ResultatTableau(0, cours));
        return;
      }
      const TypeParamModifExistenceCours& p = ParametresDomaines.back();
      for (uint32_t n : cours)
        ChangerCours(n, [&](TypeCours& c) {
          // Removal comes before addition, so a week present in both sets stays. {1, 2, 5} less
          // {2} plus {7} gives {1, 5, 7}.
          c.DomaineCours = (c.DomaineCours - p.DCAEnlever) + p.DCAAjouter;
          c.DomainePotentiel = (c.DomainePotentiel - p.DPAEnlever) + p.DPAAjouter;
        });
      a.Valeur<TCardinalDynArray>("ATableauCoursDest") = TCardinalDynArray(cours.begin(), cours.end());
    };
  }
  // State and place are set together because they must agree: an unplaced state goes with Vide()
  // as its place.
  void Etat(uint32_t n, TypeEtatCours etat, int32_t place) {
    ChangerCours(n, [&](TypeCours& c) {
      c.Etat = etat;
      c.Place = place;
    });
  }
  // Stands for "no place": the number of places of the grid, one past the last valid place since
  // places count from 0.
  int32_t Vide() { return Racine->ParametresTemps()->GetNombrePlacesGrille(); }
  std::string Cles(uint32_t n) { return std::to_string(Cle(n)); }

  // Arguments of one ModifierPlace call: the place and state asked for, the course's weeks, the
  // weeks to treat, and the two flags.
  struct TypePlacement {
    int32_t Place;
    TypeEtatCours Etat;
    TypeDomaine Domaine, Traitement;
    bool Ferie, Verrouillage;
  };
  std::vector<TypePlacement> Places;
  std::vector<std::pair<bool, TypeMobiliteCours>> Proprietes;
  std::vector<TypeParamModifExistenceCours> ParametresDomaines;
  // With or without history, and the number of the cancellation reason. A plain change of weeks
  // gives (false, 0), a cancellation gives true and its reason.
  std::vector<std::pair<bool, uint32_t>> HistoriquesDomaines;
};

TEST_F(TCoursSvcWPlacement, PlacesDeLaGrilleAvecPause) {
  const std::string horsGrille = "La place spécifiée pour le cours est hors emploi du temps.";
  const double h = 1.0 / 24;
  // A position is a number of days from Monday 0:00 with the time as the fraction: 1 + 8 h is
  // Tuesday 8:00, place 32, and 4 + 16.25 h is Friday 16:15, place 4 * 32 + 31 = 159. A time that
  // is the start of no place in the table is refused.
  struct Cas {
    double valeur;
    int32_t place;  // -1: refused
  } cas[] = {
      {8 * h, 0},        {1 + 8 * h, 32},    {8.75 * h, 3},     {9.5 * h, 4},     {4 + 16.25 * h, 4 * 32 + 31},
      {5 + 8 * h, -1},   // Saturday
      {7.99 * h, -1},    // before the first place
      {16.5 * h, -1},    // after the last place
      {9.25 * h, -1},    // in the break
      {-1, -1},          {7, -1},            {std::nan(""), -1}, {std::numeric_limits<double>::infinity(), -1},
  };
  for (const Cas& c : cas) {
    if (c.place >= 0)
      EXPECT_EQ(TSvcWCours::PlaceDeDuree(c.valeur), c.place) << c.valeur;
    else
      EXPECT_EQ(MessageLeve([&] { TSvcWCours::PlaceDeDuree(c.valeur); }), horsGrille) << c.valeur;
  }
  // Zero does not mean Monday midnight but no place, in both directions of the conversion.
  EXPECT_EQ(TSvcWCours::PlaceDeDuree(0), Vide());

  // Read back: unplaced 0, after the break 9:30.
  Etat(Simple, TypeEtatCours::APoser, Vide());
  // Place 36 is the fifth of Tuesday, the first one after the break, so it must read back as 9:30
  // and not as 9:00.
  Etat(Fils, TypeEtatCours::Pose, 32 + 4);
  const TKcSvcWTableauDurees places = S().PlacesTableauDeCours({K(Simple), K(Fils)});
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(static_cast<double>(places[0]), 0.0);
  EXPECT_NEAR(places[1], 1 + 9.5 * h, 1e-9);
  EXPECT_EQ(static_cast<double>(S().PlaceCours(K(Simple))), 0.0);
  // A bad place is refused before the key is looked up.
  EXPECT_EQ(MessageLeve([&] { S().ModifierPlaceCours(static_cast<TKcSvcWCleCours>(999), 7.99 * h, {1}, false); }),
            horsGrille);
}

TEST_F(TCoursSvcWPlacement, ModifierPlaceDemandeLEtatSelonLeCas) {
  const double h = 1.0 / 24;
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines({3}));
  using E = TypeEtatCours;
  // The state asked for depends on where the course comes from and goes to. Unplaced states become
  // Pose, a move keeps Pose or Impose, and a new position of 0 gives APoser even from TjsPose. In
  // both place columns -1 stands for Vide().
  struct Cas {
    const char* nom;
    E etat;
    int32_t placeAvant;
    double nouvelle;
    int32_t placeDemandee;
    E etatDemande;
  } cas[] = {
      {"placé déplacé", E::Pose, 0, 1 + 8 * h, 32, E::Pose},
      {"imposé déplacé", E::Impose, 0, 1 + 8 * h, 32, E::Impose},
      {"placé dépositionné", E::Pose, 0, 0, -1, E::APoser},
      {"toujours posé dépositionné", E::TjsPose, 0, 0, -1, E::APoser},
      {"en échec placé", E::EnEchec, -1, 8 * h, 0, E::Pose},
      {"non plaçable placé", E::NonPlacable, -1, 8 * h, 0, E::Pose},
      {"à poser placé", E::APoser, -1, 1 + 8 * h, 32, E::Pose},
  };
  for (const Cas& c : cas) {
    Places.clear();
    Etat(Simple, c.etat, c.placeAvant < 0 ? Vide() : c.placeAvant);
    // Reset for each case. The weeks passed below overlap them only partly, so the course's own
    // weeks and the treated ones can be told apart in the call.
    ChangerCours(Simple, [](TypeCours& x) { x.DomaineCours = Semaines({1, 2, 3}); });
    S().ModifierPlaceCours(K(Simple), c.nouvelle, {2, 3, 4}, true);
    ASSERT_EQ(Places.size(), 1u) << c.nom;
    EXPECT_EQ(Places[0].Place, c.placeDemandee < 0 ? Vide() : c.placeDemandee) << c.nom;
    EXPECT_EQ(Places[0].Etat, c.etatDemande) << c.nom;
    // The course's weeks as they are; the locked week 3 left out of the treated ones.
    EXPECT_EQ(Places[0].Domaine, Semaines({1, 2, 3})) << c.nom;
    EXPECT_EQ(Places[0].Traitement, Semaines({2, 4})) << c.nom;
    EXPECT_TRUE(Places[0].Ferie) << c.nom;
    EXPECT_TRUE(Places[0].Verrouillage) << c.nom;
  }

  // The current place: no call, even with weeks that would be refused.
  Places.clear();
  Etat(Simple, E::Pose, 32);
  // Position 1 + 8 h is place 32, where the course already is, and that is decided before weeks 0
  // and 60 are read. The next call asks for place 0, so week 60 is then refused.
  S().ModifierPlaceCours(K(Simple), 1 + 8 * h, {0, 60}, false);
  EXPECT_TRUE(Places.empty());
  EXPECT_EQ(MessageLeve([&] { S().ModifierPlaceCours(K(Simple), 8 * h, {60}, false); }),
            "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");

  Refus["ModifierPlace"] = TypeRefus::Leve;
  EXPECT_EQ(MessageLeve([&] { S().ModifierPlaceCours(K(Simple), 8 * h, {1}, false); }),
            "Impossible de modifier la place du cours de clé " + Cles(Simple) + "." + kRejet);
  // Unplacing has no shortcut: an unplaced course is asked again.
  Refus.clear();
  Places.clear();
  Etat(Simple, E::APoser, Vide());
  // No holiday argument is passed here, and the flag is nevertheless expected to be set in the
  // call.
  S().DepositionnerCours(K(Simple), {1});
  ASSERT_EQ(Places.size(), 1u);
  EXPECT_EQ(Places[0].Place, Vide());
  EXPECT_EQ(Places[0].Etat, E::APoser);
  EXPECT_TRUE(Places[0].Ferie);
  Refus["ModifierPlace"] = TypeRefus::Leve;
  EXPECT_EQ(MessageLeve([&] { S().DepositionnerCours(K(Simple), {1}); }),
            "Impossible de dépositionner le cours de clé " + Cles(Simple) + "." + kRejet);
}

TEST_F(TCoursSvcWPlacement, PlacementDesSeancesDansLesDeuxSens) {
  using P = TKcSvcWPlacementSeances;
  using F = TypeGenreFractionnement;
  using M = TypeMobiliteCours;
  // Each kind maps to a pair read from the course (mobility, kind of splitting) and to another
  // pair sent to the service (splittable, mobility). The cumulable kind is the only one with
  // superposable splitting and the Cumulable mobility.
  struct Cas {
    P genre;
    bool mobile;
    F fractionnement;
    bool fractionnable;
    M mobilite;
  } cas[] = {
      {P::mcPlaceFixe, false, F::NonFractionnable, false, M::Determine},
      {P::mcPlaceFixeSeancesMobiles, true, F::NonFractionnable, false, M::Mobile},
      {P::mcPlaceVariable, false, F::SansSuperposition, true, M::Determine},
      {P::mcPlaceVariableSeancesMobiles, true, F::SansSuperposition, true, M::Mobile},
      {P::mcPlaceVariableSeancesCumulables, true, F::Superposable, true, M::Cumulable},
  };
  for (const Cas& c : cas) {
    // The course is set by hand in each case, because the scripted service does not write the
    // properties back.
    ChangerCours(Simple, [&](TypeCours& x) {
      x.CoursMobile = c.mobile;
      x.Fractionnement = c.fractionnement;
    });
    EXPECT_EQ(S().PlacementSeancesCours(K(Simple)), c.genre) << static_cast<int>(c.genre);
    Proprietes.clear();
    S().ModifierPlacementSeancesCours(K(Simple), c.genre);
    ASSERT_EQ(Proprietes.size(), 1u);
    EXPECT_EQ(Proprietes[0], std::make_pair(c.fractionnable, c.mobilite)) << static_cast<int>(c.genre);
  }
  const std::string refus =
      "Impossible de modifier les propriétés de placement des séances du cours de clé " + Cles(Simple) + "." + kRejet;
  Proprietes.clear();
  // A value outside the five kinds gives the same message as a refusal by the service, but stops
  // before the call.
  EXPECT_EQ(MessageLeve([&] { S().ModifierPlacementSeancesCours(K(Simple), static_cast<P>(5)); }), refus);
  EXPECT_TRUE(Proprietes.empty());
  Refus["Proprietes"] = TypeRefus::ResultatEnErreur;
  EXPECT_EQ(MessageLeve([&] { S().ModifierPlacementSeancesCours(K(Simple), P::mcPlaceFixe); }), refus);
  // An array reader converts every key first.
  EXPECT_EQ(MessageLeve([&] { S().PlacementsSeancesTableauDeCours({K(Simple), static_cast<TKcSvcWCleCours>(777)}); }),
            "La clé de cours 777 n'est pas valide.");
}

TEST_F(TCoursSvcWPlacement, DomaineDuCours) {
  using E = TypeEtatCours;
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines({5}));
  Etat(Simple, E::Pose, 32);
  ChangerCours(Simple, [](TypeCours& c) { c.DomaineCours = Semaines({1, 2, 5}); });
  EXPECT_EQ(S().DomaineCours(K(Simple)), (TKcSvcWTableauSemaines{1, 2, 5}));

  // Unchanged: no call.
  S().ModifierDomaineCours(K(Simple), {5, 2, 1});
  EXPECT_TRUE(ParametresDomaines.empty());
  // The locked week 5 stays; only week 2 goes, week 7 comes.
  S().ModifierDomaineCours(K(Simple), {1, 7});
  ASSERT_EQ(ParametresDomaines.size(), 1u);
  EXPECT_EQ(ParametresDomaines[0].DCAEnlever, Semaines({2}));
  EXPECT_EQ(ParametresDomaines[0].DCAAjouter, Semaines({7}));
  EXPECT_EQ(ParametresDomaines[0].NouvNbSeances, 0);
  EXPECT_TRUE(ParametresDomaines[0].LeVerrouillageEstActif);
  // The current place is passed along, so a change of weeks leaves the course where it is.
  EXPECT_EQ(ParametresDomaines[0].PlaceFutur, 32);
  EXPECT_EQ(HistoriquesDomaines[0], std::make_pair(false, 0u));
  EXPECT_EQ(S().DomaineCours(K(Simple)), (TKcSvcWTableauSemaines{1, 5, 7}));
  // Adding only a locked week asks for it.
  ChangerCours(Simple, [](TypeCours& c) { c.DomaineCours = Semaines({1}); });
  S().ModifierDomaineCours(K(Simple), {1, 5});
  ASSERT_EQ(ParametresDomaines.size(), 2u);
  EXPECT_EQ(ParametresDomaines[1].DCAAjouter, Semaines({5}));
  EXPECT_TRUE(ParametresDomaines[1].DCAEnlever.EstVide());

  // An unplaced mobile course: five sessions asked, no weeks.
  ChangerCours(Simple, [&](TypeCours& c) {
    c.CoursMobile = true;
    c.Etat = E::APoser;
    c.Place = Vide();
  });
  // The five weeks only serve to count sessions: the service gets the number 5 and two empty week
  // sets.
  S().ModifierDomaineCours(K(Simple), {10, 11, 12, 13, 14});
  ASSERT_EQ(ParametresDomaines.size(), 3u);
  EXPECT_EQ(ParametresDomaines[2].NouvNbSeances, 5);
  EXPECT_TRUE(ParametresDomaines[2].DCAAjouter.EstVide());
  EXPECT_TRUE(ParametresDomaines[2].DCAEnlever.EstVide());
  EXPECT_EQ(ParametresDomaines[2].PlaceFutur, Vide());

  Refus["ModifierDomainesTableau"] = TypeRefus::ResultatEnErreur;
  EXPECT_EQ(MessageLeve([&] { S().ModifierDomaineCours(K(Simple), {20}); }),
            "Impossible de modifier la période du cours de clé " + Cles(Simple) + "." + kRejet);
  // A locked course is refused before its weeks are looked at.
  for (E verrou : {E::Impose, E::TjsPose}) {
    Etat(Simple, verrou, 32);
    EXPECT_EQ(MessageLeve([&] { S().ModifierDomaineCours(K(Simple), {60}); }),
              std::string("Impossible de modifier la période d'un cours verrouillé.") + kRejet);
  }
  // Three accepted changes and the refused one; the two attempts on a locked course made no call.
  EXPECT_EQ(ParametresDomaines.size(), 4u);
}

TEST_F(TCoursSvcWPlacement, DomainePotentielDuCours) {
  using E = TypeEtatCours;
  Racine->ParametresTemps()->SetDomaineVerrouillage(Semaines({5}));
  // Not mobile: the refusal carries a second line with the reason, between the sentence and the
  // usual tail.
  ChangerCours(Simple, [](TypeCours& c) {
    c.CoursMobile = false;
    c.DomainePotentiel = Semaines({1, 2, 5});
  });
  EXPECT_EQ(S().DomainePotentielCours(K(Simple)), (TKcSvcWTableauSemaines{1, 2, 5}));
  EXPECT_EQ(MessageLeve([&] { S().ModifierDomainePotentielCours(K(Simple), {1}); }),
            "Impossible de modifier le potentiel du cours de clé " + Cles(Simple) +
                ".\r\nLe cours n'est pas mobile." + kRejet);
  ChangerCours(Simple, [](TypeCours& c) { c.CoursMobile = true; });
  Etat(Simple, E::Impose, 32);
  // Week 60 is again a bad value that must not be reached, because the locked state is refused
  // before it.
  EXPECT_EQ(MessageLeve([&] { S().ModifierDomainePotentielCours(K(Simple), {60}); }),
            std::string("Impossible de modifier le potentiel d'un cours verrouillé.") + kRejet);
  Etat(Simple, E::APoser, Vide());
  S().ModifierDomainePotentielCours(K(Simple), {1, 2, 5});
  EXPECT_TRUE(ParametresDomaines.empty());
  // From {1, 2, 5} to {1, 9}, the locked week 5 is not removed, so 2 goes, 9 comes and {1, 5, 9}
  // remains. The sets for the actual weeks stay empty.
  S().ModifierDomainePotentielCours(K(Simple), {1, 9});
  ASSERT_EQ(ParametresDomaines.size(), 1u);
  EXPECT_EQ(ParametresDomaines[0].DPAAjouter, Semaines({9}));
  EXPECT_EQ(ParametresDomaines[0].DPAEnlever, Semaines({2}));
  EXPECT_TRUE(ParametresDomaines[0].DCAAjouter.EstVide());
  EXPECT_EQ(S().DomainePotentielCours(K(Simple)), (TKcSvcWTableauSemaines{1, 5, 9}));
  Refus["ModifierDomainesTableau"] = TypeRefus::ResultatEnErreur;
  EXPECT_EQ(MessageLeve([&] { S().ModifierDomainePotentielCours(K(Simple), {1}); }),
            "Impossible de modifier le potentiel du cours de clé " + Cles(Simple) + "." + kRejet);
}

// --- weeks and dates

TEST_F(TCoursSvcWPlacement, SemainesEtDates) {
  // First date: Monday 7 September 2026 (ISO week 37).
  const TDateTime f = EncodeDate(2026, 9, 7);
  const std::string semaines52 = "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).";
  const std::string semaines53 = "Les semaines d'une période de cours sont comprises entre 1 et 53 (inclus).";
  EXPECT_EQ(S().SemaineEnDate(1).Valeur, f);
  // 51 weeks after the first Monday, 51 * 7 = 357 days.
  EXPECT_EQ(S().SemaineEnDate(52).Valeur, TDateTime(f.Valeur() + 357));
  for (uint16_t w : {0, 53})
    EXPECT_EQ(MessageLeve([&] { S().SemaineEnDate(w); }), semaines52) << w;

  EXPECT_EQ(static_cast<uint16_t>(S().DateEnSemaine(TDateSoap{f})), 1);
  // Day 13 is the Sunday of week 2 and day 363 the last of week 52 (52 * 7 = 364), so days outside
  // the teaching week count too.
  EXPECT_EQ(static_cast<uint16_t>(S().DateEnSemaine(TDateSoap{TDateTime(f.Valeur() + 13)})), 2);
  EXPECT_EQ(static_cast<uint16_t>(S().DateEnSemaine(TDateSoap{TDateTime(f.Valeur() + 363)})), 52);
  const std::string horsAnnee =
      "La date spécifiée dépasse l'année en cours [lundi 7 septembre 2026 - dimanche 5 septembre 2027].";
  // One day past the end, one day before the start, then values that are no usable date; the same
  // message covers them.
  for (double d : {f.Valeur() + 364, f.Valeur() - 1, std::nan(""), 1e300})
    EXPECT_EQ(MessageLeve([&] { S().DateEnSemaine(TDateSoap{TDateTime(d)}); }), horsAnnee) << d;

  // The calendar week is 36 plus the product week up to 53: week 17 gives 53, week 18 starts again
  // at 1 and week 52 gives 35.
  EXPECT_EQ(S().SemainesEnSemainesCalendaires({1, 17, 18, 52}), (TKcSvcWTableauSemaines{37, 53, 1, 35}));
  EXPECT_EQ(MessageLeve([&] { S().SemainesEnSemainesCalendaires({1, 53}); }), semaines52);
  // Calendar weeks before 37 are in 2027: week 2 starts on 11 January 2027.
  EXPECT_EQ(S().SemainesCalendairesEnSemaines({37, 53, 1, 2, 35}), (TKcSvcWTableauSemaines{1, 17, 18, 19, 52}));
  EXPECT_EQ(static_cast<uint16_t>(S().SemaineCalendaireEnSemaine(38)), 2);
  // Week 36 of 2027 lies past the product year.
  for (uint16_t c : {0, 54, 36})
    EXPECT_EQ(MessageLeve([&] { S().SemainesCalendairesEnSemaines({37, c}); }), semaines53) << c;

  // A year without calendar week 53 (2025): refused with 53.
  TypeDescriptionGrille grille;
  grille.PremiereDate = EncodeDate(2025, 9, 1);
  grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
  grille.PlacesParHeure = 4;
  grille.HeuresParJour = 8;
  // The grid is replaced while the object under test already exists, so the conversions below must
  // use the first date as it is at the time of the call.
  Racine->ParametresTemps()->InitialiserDepuisGrille(grille);
  // 1 September 2025 falls in ISO week 36, and 2025 has 52 ISO weeks: week 52 is product week 17
  // and week 1 follows directly as 18.
  EXPECT_EQ(S().SemainesCalendairesEnSemaines({36, 52, 1}), (TKcSvcWTableauSemaines{1, 17, 18}));
  EXPECT_EQ(MessageLeve([&] { S().SemainesCalendairesEnSemaines({53}); }), semaines53);
}

// --- placed sessions and last changes

TEST_F(TCoursSvcWPlacement, SeancesPlaceesSemaineParSemaine) {
  using E = TypeEtatCours;
  const TypeDomaine semaines = Semaines({2, 5});
  ChangerCours(Simple, [&](TypeCours& c) {
    c.Etat = E::Pose;
    c.Place = 32;  // Tuesday 8:00
    c.DomaineCours = semaines;
    c.NombreSemaines = 2;
    c.NumeroPonderationAvantApport = Refs.Ponderation;
  });
  // The teacher takes part in week 5 only, while the class and the room attend both weeks. The two
  // sessions must therefore differ in their teachers and in nothing else but the date.
  essai_placement::CreerRelationCours(*Racine, Simple, Durand, Semaines({5}), 0);
  essai_placement::CreerRelationCours(*Racine, Simple, L1, semaines, 0);
  essai_placement::CreerRelationCours(*Racine, Simple, S12, semaines, 0);
  const TKcSvcWTableauTypesSeances seances = S().DetailDesSeancesPlaceesDuCours(K(Simple));
  ASSERT_EQ(seances.size(), 2u);
  const TKcSvcWCleEnseignant durand = static_cast<TKcSvcWCleEnseignant>(Racine->XiRessource()->IdentDeNumero(Durand));
  const TKcSvcWClePromotion l1 = static_cast<TKcSvcWClePromotion>(Racine->XiRessource()->IdentDeNumero(L1));
  const TKcSvcWCleSalle s12 = static_cast<TKcSvcWCleSalle>(Racine->XiRessource()->IdentDeNumero(S12));
  EXPECT_EQ(seances[0].JourEtHeureDebut.Valeur, EncodeDateTime(2026, 9, 15, 8, 0, 0, 0));
  // From week 2 to week 5 there are three weeks, 21 days.
  EXPECT_EQ(seances[1].JourEtHeureDebut.Valeur->Valeur() - seances[0].JourEtHeureDebut.Valeur->Valeur(), 21.0);
  EXPECT_TRUE(seances[0].TableauEnseignant.empty());
  EXPECT_EQ(seances[1].TableauEnseignant, (TKcSvcWTableauClesEnseignants{durand}));
  for (const TKcSvcWTypeSeance& s : seances) {
    EXPECT_EQ(s.TableauPromotion, (TKcSvcWTableauClesPromotions{l1}));
    EXPECT_EQ(s.TableauSalle, (TKcSvcWTableauClesSalles{s12}));
    EXPECT_TRUE(s.TableauRegroupement.empty());
    EXPECT_TRUE(s.TableauTDOption.empty());
    EXPECT_EQ(s.Matiere, S().MatiereCours(K(Simple)));
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Duree), 1.0 / 24);
    EXPECT_EQ(s.PonderationAvantApport, KP(Refs.Ponderation));
    EXPECT_EQ(s.TypeCours, S().TypeCours(K(Simple)));
  }
  EXPECT_EQ(S().NombreSeancesCours(K(Simple)), 2u);

  // A parent whose children are unplaced: nothing; an unplaced simple course: refused.
  TypeRelationParenteCours lien;
  // The link makes Fils a child of Pere; the sessions of a parent course are looked for in its
  // children.
  Racine->XiRelationParenteCours()->InitialiserArticle(lien);
  lien.NumeroCoursPere = Pere;
  lien.NumeroCoursFils = Fils;
  Racine->XiRelationParenteCours()->Creer(lien);
  Etat(Fils, E::APoser, Racine->ParametresTemps()->GetNombrePlacesGrille());
  EXPECT_TRUE(S().DetailDesSeancesPlaceesDuCours(K(Pere)).empty());
  // Imposed at place 0 in week 1, the child gives the parent one session, on 7 September at 8:00.
  Etat(Fils, E::Impose, 0);
  ChangerCours(Fils, [](TypeCours& c) { c.DomaineCours = Semaines({1}); });
  const TKcSvcWTableauTypesSeances fils = S().DetailDesSeancesPlaceesDuCours(K(Pere));
  ASSERT_EQ(fils.size(), 1u);
  EXPECT_EQ(fils[0].JourEtHeureDebut.Valeur, EncodeDateTime(2026, 9, 7, 8, 0, 0, 0));
  // A course in failure has no place. Asked for directly it is refused, whereas an unplaced child
  // above merely gives the parent an empty list.
  Etat(Simple, E::EnEchec, Racine->ParametresTemps()->GetNombrePlacesGrille());
  EXPECT_EQ(MessageLeve([&] { S().DetailDesSeancesPlaceesDuCours(K(Simple)); }),
            "Le cours de clé " + Cles(Simple) + " doit être placé." + kRejet);
}

TEST_F(TCoursSvcWPlacement, DernieresModificationsEnHeureLocaleEcriteZ) {
  ChangerCours(Simple, [](TypeCours& c) {
    // A treatment code without a label: the text shows it in hexadecimal.
    c.DerniereModif = 0xFE;
    c.DateModif = EncodeDateTime(2026, 9, 15, 8, 0, 0, 0);
  });
  EXPECT_EQ(S().DerniereModificationCours(K(Simple)), "Traitement inconnu (FE)");
  EXPECT_EQ(S().DatesDernieresModificationsTableauDeCours({K(Simple)}),
            (TKcSvcWTableauDatesHeures{TDateHeureSoap{EncodeDateTime(2026, 9, 15, 8, 0, 0, 0)}}));
  // The clock time of the base, whatever the server's time zone.
  for (const char* tz : {"UTC", "America/New_York", "Asia/Tokyo"}) {
    ASSERT_EQ(setenv("TZ", tz, 1), 0);
    // The C library takes a new TZ into account through tzset, so each change of the variable is
    // followed by it.
    tzset();
    const auto r = AppelSoap("IKcSvcWCours", "TKcSvcWCleCours", "DateDerniereModificationCours",
                             {{"ACours", Cles(Simple)}});
    ASSERT_EQ(r.Faute, "") << tz;
    // The same text is expected in the three zones: the stored 8:00 is written as it is, with a Z
    // and no conversion.
    EXPECT_EQ(r.Valeurs, (std::vector<std::string>{"2026-09-15T08:00:00Z"})) << tz;
  }
  unsetenv("TZ");
  tzset();
}

// --- cancelled courses

class TCoursAnnulesSvcW : public TCoursSvcWPlacement {
 protected:
  void SetUp() override {
    TCoursSvcWPlacement::SetUp();
    ServiceAnnulations = &Inscrire<IServiceAnnulationCours>();
    ServiceMotifs = &Inscrire<IServiceMotifAnnulation>();
    // Notes the array and leaves the cancellations in the base, so their keys stay valid for later
    // calls of the same test.
    ServiceAnnulations->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      SuppressionsAnnulations.push_back(a.Tableau("ATableauAnnulations"));
      // Checked inside the behaviour, so the full set of weeks is required on each deletion of
      // cancellations.
      EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaine"), DomainePlein);
      if (Refus.count("SupprimerAnnulations"))
        a.Repondre(essai_traitements::ResultatTableau(0, SuppressionsAnnulations.back()));
    };
    ServiceMotifs->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refus.count("CreerMotif")) throw Exception("Création impossible");
      a.Valeur<uint32_t>("ANumeroCree") = CreerMotif(a.Valeur<std::string>("AMotif"), a.Valeur<bool>("AEstDefaut"));
    };
    ServiceMotifs->Comportements["ModifierEstDefaut"] = [this](const TAppel& a) {
      if (Refus.count("MotifParDefaut")) throw Exception("Modification impossible");
      const uint32_t n = a.Valeur<uint32_t>("ANumeroMotifAnnulation");
      // Goes through the reasons and sets the flag on n alone, which keeps a single default at a
      // time.
      for (uint32_t m : Racine->XiMotifAnnulation()->GetNumerosArticles()) {
        TypeMotifAnnulation motif;
        Racine->XiMotifAnnulation()->LireArticleExistant(m, motif);
        motif.EstDefaut = m == n;
        Racine->XiMotifAnnulation()->Modifier(m, motif);
      }
    };
    // Deletes nothing from the base: a reason "deleted" by a test can still be found afterwards.
    ServiceMotifs->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      SuppressionsMotifs.push_back(a.Tableau("ATableauMotifsAnnulation"));
      if (Refus.count("SupprimerMotifs"))
        a.Repondre(essai_traitements::ResultatTableau(0, SuppressionsMotifs.back()));
    };
    // Takes the place of the behaviour scripted by the base fixture, so NonSupprimables has no
    // effect here; a refusal concerns the whole array.
    ServiceCours->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      Suppressions.push_back(a.Tableau("ATableauCours"));
      DomaineSuppression = a.Valeur<TypeDomaine>("ADomaineTraitement");
      HistoriquesDomaines.emplace_back(a.Valeur<bool>("AAvecHistorique"), a.Valeur<uint32_t>("ANumeroMotifAnnulation"));
      if (Refus.count("SupprimerCours")) {
        a.Repondre(essai_traitements::ResultatTableau(0, Suppressions.back()));
        return;
      }
      for (uint32_t n : Suppressions.back()) {
        // The relations of the course go before the course itself, so that none is left pointing
        // to a missing course.
        for (uint32_t r : Racine->XiRelationCours()->GetNumerosArticles())
          if (Racine->XiRelationCours()->Donnees(r)->NumeroCours == n) Racine->XiRelationCours()->Supprimer(r);
        Racine->XiCours()->Supprimer(n);
      }
    };
    // The course placed on Tuesday 8:00 in weeks 2 and 5, with its promotion.
    ChangerCours(Simple, [](TypeCours& c) {
      c.Etat = TypeEtatCours::Pose;
      c.Place = 32;
      c.DomaineCours = Semaines({2, 5});
      c.NombreSemaines = 2;
    });
    essai_placement::CreerRelationCours(*Racine, Simple, L1, Semaines({2, 5}), 0);
    // Made after the services are registered and scripted, and released before the base fixture is
    // taken down.
    A = std::make_unique<TSvcWCoursAnnulation>();
  }
  void TearDown() override {
    A.reset();
    TCoursSvcWPlacement::TearDown();
  }
  uint32_t CreerMotif(const std::string& libelle, bool defaut) {
    TypeMotifAnnulation m;
    Racine->XiMotifAnnulation()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.EstDefaut = defaut;
    return Racine->XiMotifAnnulation()->Creer(m);
  }
  // A minimal cancellation in week 3, for the tests that need a key and not its contents.
  uint32_t CreerAnnulation() {
    TypeAnnulationCours a;
    Racine->XiAnnulationCours()->InitialiserArticle(a);
    essai_placement::NommerReferencesCours(Refs, a);
    a.DomaineAnnulation = Semaines({3});
    return Racine->XiAnnulationCours()->Creer(a);
  }
  TKcSvcWCleCoursAnnule KA(uint32_t n) {
    return static_cast<TKcSvcWCleCoursAnnule>(Racine->XiAnnulationCours()->IdentDeNumero(n));
  }
  // Answers 0 when no reason has this label; the tests use it to see whether a reason was created.
  uint32_t Motif(const std::string& libelle) {
    TypeMotifAnnulation cle;
    cle.Libelle = libelle;
    return Racine->XiMotifAnnulation()->FIndexLibelle->ChercherNumero(cle, 0);
  }
  // As with Appels(), the calls are grouped by service and not by time.
  std::vector<std::string> AppelsAnnulation() const {
    std::vector<std::string> v;
    for (const auto& [nom, s] : {std::pair{"Cours", ServiceCours}, std::pair{"Annulation", ServiceAnnulations},
                                 std::pair{"Motif", ServiceMotifs}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  TSvcWCoursAnnulation& SA() { return *A; }

  TServiceEnregistreur *ServiceAnnulations = nullptr, *ServiceMotifs = nullptr;
  std::vector<std::vector<uint32_t>> SuppressionsAnnulations, SuppressionsMotifs;
  std::unique_ptr<TSvcWCoursAnnulation> A;
};

TEST_F(TCoursAnnulesSvcW, AnnulerSurDesSemainesSansSeanceNeChangeRien) {
  // The course has sessions in weeks 2 and 5 only. Nothing is to be cancelled in 3 and 4, so the
  // operation ends before the reason is looked for or created.
  SA().AnnulerCoursDeMotif(K(Simple), {3, 4}, "Grève");
  EXPECT_TRUE(AppelsAnnulation().empty());
  EXPECT_EQ(Motif("Grève"), 0u);
}

TEST_F(TCoursAnnulesSvcW, AnnulerToutesLesSemainesSupprimeLeCoursAvecLeMotif) {
  SA().AnnulerCoursDeMotif(K(Simple), {2, 5, 9}, "Grève");
  const uint32_t greve = Motif("Grève");
  ASSERT_NE(greve, 0u);
  // The deletion comes first in this list only because courses are listed before reasons. The
  // reason was created earlier, since the deletion already carries its number.
  EXPECT_EQ(AppelsAnnulation(), (std::vector<std::string>{"Cours.SupprimerTableau", "Motif.Creer"}));
  ASSERT_EQ(Suppressions.size(), 1u);
  EXPECT_EQ(Suppressions[0], (std::vector<uint32_t>{Simple}));
  // The weeks go to the deletion as requested, week 9 included although the course has no session
  // there.
  EXPECT_EQ(DomaineSuppression, Semaines({2, 5, 9}));
  EXPECT_EQ(HistoriquesDomaines, (std::vector<std::pair<bool, uint32_t>>{{true, greve}}));
  EXPECT_FALSE(Racine->XiCours()->ArticleExiste(Simple));
}

TEST_F(TCoursAnnulesSvcW, AnnulerQuelquesSemainesRaccourcitLeCours) {
  const uint32_t existant = CreerMotif("Grève", false);
  // Week 5 remains, so the course is shortened through the change of weeks instead of being
  // deleted.
  SA().AnnulerCoursDeMotif(K(Simple), {2}, "Grève");
  ASSERT_EQ(ParametresDomaines.size(), 1u);
  EXPECT_EQ(ParametresDomaines[0].DCAEnlever, Semaines({2}));
  EXPECT_TRUE(ParametresDomaines[0].LeVerrouillageEstActif);
  EXPECT_TRUE(ParametresDomaines[0].OnForcePlacementCours);
  EXPECT_EQ(HistoriquesDomaines, (std::vector<std::pair<bool, uint32_t>>{{true, existant}}));
  EXPECT_EQ(S().DomaineCours(K(Simple)), (TKcSvcWTableauSemaines{5}));
  // The reason already existed under this label and is reused.
  EXPECT_TRUE(ServiceMotifs->Appels.empty());
}

TEST_F(TCoursAnnulesSvcW, RefusDeLAnnulation) {
  const std::string prefixe = "Annulation du cours de clé " + Cles(Simple) + " impossible";
  // Locked course over all its weeks.
  Etat(Simple, TypeEtatCours::Impose, 32);
  EXPECT_EQ(MessageLeve([&] { SA().AnnulerCoursDeMotif(K(Simple), {2, 5}, "Grève"); }),
            prefixe + " : Cours verrouillé" + kRejet);
  EXPECT_TRUE(AppelsAnnulation().empty());
  Etat(Simple, TypeEtatCours::Pose, 32);
  {
    // The consultant is connected for the length of this block; afterwards the rights are those of
    // the other tests again.
    essai_consultant::TConsultantConnecte consultant;
    EXPECT_EQ(MessageLeve([&] { SA().AnnulerCoursDeMotif(K(Simple), {2, 5}, "Grève"); }),
              prefixe + " : Vos droits sont insuffisants." + kRejet);
  }
  EXPECT_TRUE(AppelsAnnulation().empty());
  // A new reason stays when the deletion then fails.
  Refus["SupprimerCours"] = TypeRefus::ResultatEnErreur;
  // Here the service reports the failure without a cause, so the message has no part after the
  // colon, unlike the two refusals above.
  EXPECT_EQ(MessageLeve([&] { SA().AnnulerCoursDeMotif(K(Simple), {2, 5}, "Grève"); }), prefixe + kRejet);
  EXPECT_NE(Motif("Grève"), 0u);
  EXPECT_TRUE(Racine->XiCours()->ArticleExiste(Simple));
  // Without default reason the empty label is refused once something is to go.
  EXPECT_EQ(MessageLeve([&] { SA().AnnulerCours(K(Simple), {2}); }), "Le motif d'annulation ne doit pas être vide.");
  SA().AnnulerCours(K(Simple), {20});
  // Bad weeks before the key.
  EXPECT_EQ(MessageLeve([&] { SA().AnnulerCours(static_cast<TKcSvcWCleCours>(999), {53}); }),
            "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
  EXPECT_EQ(MessageLeve([&] { SA().AnnulerCours(static_cast<TKcSvcWCleCours>(999), {2}); }),
            "La clé de cours 999 n'est pas valide.");
}

TEST_F(TCoursAnnulesSvcW, AnnulerCoursSousLeMotifParDefaut) {
  // Created first and not the default, so the expected number shows that the flag decides and not
  // the order of creation.
  CreerMotif("Autre", false);
  const uint32_t defaut = CreerMotif("Absence", true);
  SA().AnnulerCours(K(Simple), {2});
  EXPECT_EQ(HistoriquesDomaines, (std::vector<std::pair<bool, uint32_t>>{{true, defaut}}));
}

TEST_F(TCoursAnnulesSvcW, SuppressionDesAnnulations) {
  const uint32_t a = CreerAnnulation(), b = CreerAnnulation();
  EXPECT_TRUE(SA().CleCoursAnnuleEstValide(KA(a)));
  EXPECT_FALSE(SA().CleCoursAnnuleEstValide(TKcSvcWCleCoursAnnule{}));
  EXPECT_EQ(SA().ClesCoursAnnulesInvalidesTableauDeCoursAnnules({KA(b), static_cast<TKcSvcWCleCoursAnnule>(999)}),
            (TKcSvcWTableauClesCoursAnnules{static_cast<TKcSvcWCleCoursAnnule>(999)}));
  SA().SupprimerTableauDeCoursAnnules({});
  EXPECT_TRUE(SuppressionsAnnulations.empty());
  // Given as b, a, b, the keys must reach the service as {a, b}: repetitions removed and numbers
  // in ascending order.
  SA().SupprimerTableauDeCoursAnnules({KA(b), KA(a), KA(b)});
  EXPECT_EQ(SuppressionsAnnulations, (std::vector<std::vector<uint32_t>>{{a, b}}));
  EXPECT_EQ(MessageLeve([&] { SA().SupprimerCoursAnnule(static_cast<TKcSvcWCleCoursAnnule>(999)); }),
            "La clé de cours annulé 999 n'est pas valide.");
  Refus["SupprimerAnnulations"] = TypeRefus::ResultatEnErreur;
  EXPECT_EQ(MessageLeve([&] { SA().SupprimerCoursAnnule(KA(a)); }),
            std::string("Suppression de cours annulés impossible") + kRejet);
}

TEST_F(TCoursAnnulesSvcW, MotifsDAnnulation) {
  // Without a default reason the answer is an empty label, not an error.
  EXPECT_EQ(SA().MotifAnnulationParDefaut(), "");
  const uint32_t greve = CreerMotif("Grève", false), neige = CreerMotif("Neige", true);
  CreerMotif("Salle en travaux", false);
  EXPECT_EQ(SA().TousLesMotifsAnnulation(), (TKcSvcWTableauChaines{"Grève", "Neige", "Salle en travaux"}));
  EXPECT_EQ(SA().MotifAnnulationParDefaut(), "Neige");

  // Labels checked before any lookup; inner blanks kept.
  struct Cas {
    std::string libelle, message;
  } cas[] = {
      {"", "Le motif d'annulation ne doit pas être vide."},
      {" Neige", "Le motif d'annulation ne doit pas commencer ni finir par un espace."},
      {"Neige\t", "Le motif d'annulation ne doit pas commencer ni finir par un espace."},
      {"Salle  en travaux", "Impossible d'accéder au motif \"Salle  en travaux\"." + std::string(kRejet)},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(MessageLeve([&] { SA().ModifierMotifAnnulationParDefaut(c.libelle); }), c.message) << c.libelle;
    // Only the malformed labels are tried on the deletion, because it skips an unknown label
    // instead of refusing it.
    if (c.message.find("espace") != std::string::npos || c.libelle.empty())
      EXPECT_EQ(MessageLeve([&] { SA().SupprimerMotifAnnulation(c.libelle); }), c.message) << c.libelle;
  }
  EXPECT_EQ(SA().ChercherMotif("Salle en travaux", true), Motif("Salle en travaux"));

  // Already the default, so there is no call.
  SA().ModifierMotifAnnulationParDefaut("Neige");
  EXPECT_TRUE(ServiceMotifs->Appels.empty());
  SA().ModifierMotifAnnulationParDefaut("Grève");
  EXPECT_EQ(SA().MotifAnnulationParDefaut(), "Grève");
  Refus["MotifParDefaut"] = TypeRefus::Leve;
  EXPECT_EQ(MessageLeve([&] { SA().ModifierMotifAnnulationParDefaut("Neige"); }),
            "Impossible de modifier le motif d'annulation Neige comme etant celui par défaut." + std::string(kRejet));

  // The default reason and unknown labels are skipped without a call.
  ServiceMotifs->Appels.clear();
  SA().SupprimerMotifAnnulation("Grève");
  SA().SupprimerMotifAnnulation("Inconnu");
  EXPECT_TRUE(ServiceMotifs->Appels.empty());
  // Of the five labels, "Grève" is now the default and "Inconnu" does not exist, so both are
  // dropped, and "Neige" counts once. The two left are sent in ascending order of number, hence
  // the min and max below.
  SA().SupprimerTableauDeMotifsAnnulation({"Salle en travaux", "Neige", "Grève", "Neige", "Inconnu"});
  EXPECT_EQ(SuppressionsMotifs,
            (std::vector<std::vector<uint32_t>>{{std::min(neige, Motif("Salle en travaux")),
                                                 std::max(neige, Motif("Salle en travaux"))}}));
  (void)greve;
  Refus["SupprimerMotifs"] = TypeRefus::ResultatEnErreur;
  EXPECT_EQ(MessageLeve([&] { SA().SupprimerMotifAnnulation("Neige"); }),
            "Suppression de motifs d'annulation utilisés impossible" + std::string(kRejet));
  // A reason that cannot be created.
  Refus["CreerMotif"] = TypeRefus::Leve;
  // The trailing blank is refused before the service is asked; the next label is well formed and
  // reaches the refused creation.
  EXPECT_EQ(MessageLeve([&] { SA().ChercherOuCreerMotif("Verglas "); }),
            "Le motif d'annulation ne doit pas commencer ni finir par un espace.");
  EXPECT_EQ(MessageLeve([&] { SA().ChercherOuCreerMotif("Verglas"); }),
            "Impossible de créer le motif d'annulation \"Verglas\"." + std::string(kRejet));
}

// Lists, fields and sessions of cancellations, over cancellations written
// straight into the base: a on Monday 8:00 of week 3 (Durand, L1), b on
// Tuesday 8:00 of weeks 5 and 6 (Durand twice, S12, the room group Amphis
// three times), c without place in week 10 (S12, subject Maths).
class TCoursAnnulesLecturesSvcW : public TCoursAnnulesSvcW {
 protected:
  void SetUp() override {
    TCoursAnnulesSvcW::SetUp();
    Martin = essai_placement::CreerRessource(*Racine, G::Professeur, "Martin");
    Amphis = essai_placement::CreerRessource(*Racine, G::Salle, "Amphis");
    A1 = Annulation(Semaines({3}), 0, Refs.Matiere);
    Relier(A1, Durand, Semaines({3}), 1);
    Relier(A1, L1, Semaines({3}), 1);
    A2 = Annulation(Semaines({5, 6}), 32, Refs.Matiere);
    Relier(A2, Durand, Semaines({5}), 1);
    Relier(A2, Durand, Semaines({6}), 2);
    Relier(A2, S12, Semaines({5, 6}), 1);
    // Orders 1 and 3 are in week 5 and order 2 in week 6. The group is thus in both weeks, and
    // twice in week 5, where it must be listed once.
    for (int ordre = 1; ordre <= 3; ++ordre) Relier(A2, Amphis, Semaines({ordre == 2 ? 6 : 5}), ordre);
    A3 = Annulation(Semaines({10}), Vide(), Maths);
    Relier(A3, S12, Semaines({10}), 2);
  }
  // The duration is 6 places, one hour and a half. A place of Vide() makes a cancellation without
  // a place.
  uint32_t Annulation(TypeDomaine semaines, int32_t place, uint32_t matiere) {
    TypeAnnulationCours a;
    Racine->XiAnnulationCours()->InitialiserArticle(a);
    essai_placement::NommerReferencesCours(Refs, a);
    a.DomaineAnnulation = semaines;
    a.Place = place;
    a.Duree = 6;
    a.NumeroMatiere = matiere;
    return Racine->XiAnnulationCours()->Creer(a);
  }
  // One relation record. The same resource may be linked several times to a cancellation, with a
  // different order and its own weeks each time.
  void Relier(uint32_t annulation, uint32_t ressource, TypeDomaine semaines, int32_t ordre) {
    TypeRelationAnnulationCoursRessource r;
    Racine->XiRelationAnnulationCoursRessource()->InitialiserArticle(r);
    r.NumeroAnnulationCours = annulation;
    r.NumeroRessource = ressource;
    r.NumeroOrdre = ordre;
    r.DomaineRelation = semaines;
    Racine->XiRelationAnnulationCoursRessource()->Creer(r);
  }
  // The caller chooses the key type; nothing here compares it with the kind of the resource.
  template <class C>
  C KR(uint32_t ressource) {
    return static_cast<C>(Racine->XiRessource()->IdentDeNumero(ressource));
  }
  // Day `jour` (0 Monday) of product week `semaine`.
  TDateSoap Jour(int semaine, int jour) {
    return TDateSoap{TDateTime(EncodeDate(2026, 9, 7).Valeur() + (semaine - 1) * 7 + jour)};
  }
  TKcSvcWTableauClesCoursAnnules KAs(std::initializer_list<uint32_t> numeros) {
    TKcSvcWTableauClesCoursAnnules r;
    for (uint32_t n : numeros) r.push_back(KA(n));
    return r;
  }
  // Creates a student and one membership of the class. An empty TDateTime is passed for a student
  // who has not left.
  uint32_t Eleve(const std::string& nom, uint32_t classe, TDateTime sortie) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    const uint32_t n = Racine->XiEleve()->Creer(e);
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    m.GenreRessource = G::Classe;
    m.NumeroRessource = classe;
    m.NumeroEleve = n;
    m.DateSortie = sortie;
    Racine->XiRelationRessourceEleve()->Creer(m);
    return n;
  }

  uint32_t Martin = 0, Amphis = 0, A1 = 0, A2 = 0, A3 = 0;
};

TEST_F(TCoursAnnulesLecturesSvcW, ListesSansDates) {
  EXPECT_EQ(SA().TousLesCoursAnnules(), KAs({A1, A2, A3}));
  // One key per relation of the resource.
  EXPECT_EQ(SA().CoursAnnulesParEnseignant(KR<TKcSvcWCleEnseignant>(Durand)), KAs({A1, A2, A2}));
  EXPECT_TRUE(SA().CoursAnnulesParEnseignant(KR<TKcSvcWCleEnseignant>(Martin)).empty());
  EXPECT_EQ(MessageLeve([&] { SA().CoursAnnulesParEnseignant(static_cast<TKcSvcWCleEnseignant>(999)); }),
            "La clé d'enseignant 999 n'est pas valide.");
  EXPECT_EQ(SA().CoursAnnulesParPromotion(KR<TKcSvcWClePromotion>(L1)), KAs({A1}));
  EXPECT_EQ(SA().CoursAnnulesParSalle(KR<TKcSvcWCleSalle>(S12)), KAs({A2, A3}));
  EXPECT_EQ(SA().CoursAnnulesParMatiere(static_cast<TKcSvcWCleMatiere>(Racine->XiMatiere()->IdentDeNumero(Maths))),
            KAs({A3}));
}

TEST_F(TCoursAnnulesLecturesSvcW, ListesEntreDeuxDates) {
  // Each row gives the first and last day as week and day. The bounds cut by day inside their own
  // week: A1 is on a Monday, so starting on Wednesday of week 3 loses it. A3 has no place, hence
  // no day to compare, and Friday of week 10 alone keeps it. An interval that leaves the year
  // gives nothing instead of being cut to it.
  struct Cas {
    const char* quoi;
    int s1, j1, s2, j2;
    std::vector<uint32_t> attendu;
  } cas[] = {
      {"Monday of week 3 left out from its Wednesday", 3, 2, 3, 4, {}},
      {"the whole of week 3", 3, 0, 3, 4, {A1}},
      {"Tuesday of week 5 kept from its Monday", 5, 0, 5, 1, {A2}},
      {"Tuesday of week 6 kept up to its Tuesday", 4, 0, 6, 1, {A2}},
      {"Tuesday of week 5 left out up to its Monday", 4, 0, 5, 0, {}},
      {"weeks wholly before or after", 7, 0, 9, 4, {}},
      {"no place: not trimmed", 10, 4, 10, 4, {A3}},
      {"past the end of the year", 2, 0, 60, 0, {}},
      {"before the first date", -3, 0, 12, 0, {}},
      {"the year", 1, 0, 52, 6, {A1, A2, A3}},
  };
  for (const Cas& c : cas) {
    TKcSvcWTableauClesCoursAnnules attendu;
    for (uint32_t n : c.attendu) attendu.push_back(KA(n));
    EXPECT_EQ(SA().CoursAnnulesEntre2Dates(Jour(c.s1, c.j1), Jour(c.s2, c.j2)), attendu) << c.quoi;
  }
  // Each cancellation once, though the teacher has two relations to b.
  EXPECT_EQ(SA().CoursAnnulesParEnseignantEntre2Dates(KR<TKcSvcWCleEnseignant>(Durand), Jour(1, 0), Jour(52, 6)),
            KAs({A1, A2}));
  // A2 is also in week 5, before the interval; its session in week 6 is enough to keep it.
  EXPECT_EQ(SA().CoursAnnulesParSalleEntre2Dates(KR<TKcSvcWCleSalle>(Amphis), Jour(6, 0), Jour(8, 0)), KAs({A2}));
  EXPECT_EQ(SA().CoursAnnulesParSalleEntre2Dates(KR<TKcSvcWCleSalle>(S12), Jour(6, 0), Jour(12, 0)),
            KAs({A2, A3}));
  const auto maths = static_cast<TKcSvcWCleMatiere>(Racine->XiMatiere()->IdentDeNumero(Maths));
  EXPECT_EQ(SA().CoursAnnulesParMatiereEntre2Dates(maths, Jour(9, 0), Jour(11, 0)), KAs({A3}));
  // The interval ends on the Sunday of week 9, the day before week 10 begins.
  EXPECT_TRUE(SA().CoursAnnulesParMatiereEntre2Dates(maths, Jour(1, 0), Jour(9, 6)).empty());
  // A date that cannot be read, or none, gives nothing.
  EXPECT_TRUE(SA().CoursAnnulesEntre2Dates(TDateSoap{}, Jour(52, 0)).empty());
  EXPECT_TRUE(SA().CoursAnnulesEntre2Dates(TDateSoap{TDateTime(1e300)}, Jour(52, 0)).empty());
  // The key is converted before the dates are read.
  EXPECT_EQ(MessageLeve([&] {
              SA().CoursAnnulesParSalleEntre2Dates(static_cast<TKcSvcWCleSalle>(999), TDateSoap{}, TDateSoap{});
            }),
            "La clé de salle 999 n'est pas valide.");
}

// A student's cancellations follow his memberships at the dates of the
// cancelled sessions.
TEST_F(TCoursAnnulesLecturesSvcW, CoursAnnulesDUnEtudiant) {
  const uint32_t ana = Eleve("Ana", L1, TDateTime());
  // Leaves on the Sunday of week 2, 20 September, one day before the cancelled session of Monday
  // 21 September.
  const uint32_t bob = Eleve("Bob", L1, TDateTime(Jour(2, 6).Valeur->Valeur()));  // left before week 3
  auto cle = [&](uint32_t n) { return static_cast<TKcSvcWCleEtudiant>(Racine->XiEleve()->IdentDeNumero(n)); };
  EXPECT_EQ(SA().CoursAnnulesParEtudiant(cle(ana)), KAs({A1}));
  EXPECT_TRUE(SA().CoursAnnulesParEtudiant(cle(bob)).empty());
  // The session is on the Monday of week 3: an interval of that single day contains it, one that
  // starts on Tuesday does not.
  EXPECT_EQ(SA().CoursAnnulesParEtudiantEntre2Dates(cle(ana), Jour(3, 0), Jour(3, 0)), KAs({A1}));
  EXPECT_TRUE(SA().CoursAnnulesParEtudiantEntre2Dates(cle(ana), Jour(3, 1), Jour(4, 0)).empty());
  EXPECT_TRUE(SA().CoursAnnulesParEtudiantEntre2Dates(cle(bob), Jour(1, 0), Jour(52, 0)).empty());
  EXPECT_EQ(MessageLeve([&] { SA().CoursAnnulesParEtudiant(static_cast<TKcSvcWCleEtudiant>(999)); }),
            "La clé d'étudiant 999 n'est pas valide.");
}

TEST_F(TCoursAnnulesLecturesSvcW, ChampsDUneAnnulation) {
  const double h = 1.0 / 24;
  const TKcSvcWTableauDurees places = SA().PlacesTableauDeCoursAnnules(KAs({A1, A2, A3}));
  ASSERT_EQ(places.size(), 3u);
  EXPECT_NEAR(places[0], 8 * h, 1e-9);
  EXPECT_NEAR(places[1], 1 + 8 * h, 1e-9);
  EXPECT_EQ(static_cast<double>(places[2]), 0.0);
  // 6 places of 15 minutes, one hour and a half.
  EXPECT_NEAR(SA().DureeCoursAnnule(KA(A2)), 1.5 * h, 1e-9);
  EXPECT_EQ(SA().DomaineCoursAnnule(KA(A2)), (TKcSvcWTableauSemaines{5, 6}));
  EXPECT_EQ(SA().MatieresTableauDeCoursAnnules(KAs({A3})),
            (TKcSvcWTableauClesMatieres{static_cast<TKcSvcWCleMatiere>(Racine->XiMatiere()->IdentDeNumero(Maths))}));
  // The cancellation and the course were filled from the same references, so their type and
  // weighting must read alike.
  EXPECT_EQ(SA().TypeCoursAnnule(KA(A1)), S().TypeCours(K(Simple)));
  EXPECT_EQ(SA().PonderationAvantApportCoursAnnule(KA(A1)), S().PonderationAvantApportCours(K(Simple)));
  // All keys are converted first: one composed message.
  EXPECT_EQ(MessageLeve([&] {
              SA().MotifAnnulationTableauDeCoursAnnules(
                  {static_cast<TKcSvcWCleCoursAnnule>(998), KA(A1), static_cast<TKcSvcWCleCoursAnnule>(999)});
            }),
            "Les clés de cours annulés 998 et 999 ne sont pas valides.");

  // Resources, each once; the room group present three times too.
  EXPECT_EQ(SA().EnseignantsCoursAnnule(KA(A2)), (TKcSvcWTableauClesEnseignants{KR<TKcSvcWCleEnseignant>(Durand)}));
  EXPECT_EQ(SA().SallesCoursAnnule(KA(A2)),
            (TKcSvcWTableauClesSalles{KR<TKcSvcWCleSalle>(S12), KR<TKcSvcWCleSalle>(Amphis)}));
  EXPECT_EQ(SA().PromotionsCoursAnnule(KA(A1)), (TKcSvcWTableauClesPromotions{KR<TKcSvcWClePromotion>(L1)}));
  EXPECT_TRUE(SA().RegroupementsCoursAnnule(KA(A1)).empty());
  // The weeks of a resource related several times are those of all its
  // relations; a resource without relation fails as a missing record.
  EXPECT_EQ(SA().DomaineSalleDansLeCoursAnnule(KR<TKcSvcWCleSalle>(Amphis), KA(A2)), (TKcSvcWTableauSemaines{5, 6}));
  EXPECT_EQ(SA().DomaineEnseignantDansLeCoursAnnule(KR<TKcSvcWCleEnseignant>(Durand), KA(A2)),
            (TKcSvcWTableauSemaines{5, 6}));
  EXPECT_EQ(SA().DomainePromotionDansLeCoursAnnule(KR<TKcSvcWClePromotion>(L1), KA(A1)), (TKcSvcWTableauSemaines{3}));
  // The key is valid but Martin has no part in this cancellation. That raises the exception of a
  // missing record, whereas an unknown key gives the usual message.
  EXPECT_THROW(SA().DomaineEnseignantDansLeCoursAnnule(KR<TKcSvcWCleEnseignant>(Martin), KA(A2)),
               EExceptionArticleInexistant);
  EXPECT_EQ(MessageLeve([&] {
              SA().DomaineEnseignantDansLeCoursAnnule(static_cast<TKcSvcWCleEnseignant>(999), KA(A2));
            }),
            "La clé d'enseignant 999 n'est pas valide.");
}

TEST_F(TCoursAnnulesLecturesSvcW, MotifDateEtAuteur) {
  const uint32_t greve = CreerMotif("Grève", false);
  const TDateTime le = EncodeDateTime(2026, 10, 6, 14, 30, 0, 0);
  // The same read, change and write back as ChangerCours, for a cancellation.
  auto changer = [&](uint32_t n, auto&& f) {
    TypeAnnulationCours a;
    Racine->XiAnnulationCours()->LireArticleExistant(n, a);
    f(a);
    Racine->XiAnnulationCours()->Modifier(n, a);
  };
  // A teacher without a name: the author's text must then fall back to "Enseignant inconnu", while
  // a cancellation with no author gives an empty text.
  const uint32_t sansNom = essai_placement::CreerRessource(*Racine, G::Professeur, "");
  changer(A1, [&](TypeAnnulationCours& a) {
    a.NumeroMotifAnnulation = greve;
    a.DateAnnulation = le;
    a.Modifiant = TypeModifiant{TypeGenreModifiant::dmRessource, sansNom};
  });
  changer(A2, [&](TypeAnnulationCours& a) { a.Modifiant = TypeModifiant{TypeGenreModifiant::dmRessource, Durand}; });
  EXPECT_EQ(SA().MotifAnnulationTableauDeCoursAnnules(KAs({A1, A2})), (TKcSvcWTableauChaines{"Grève", ""}));
  EXPECT_EQ(SA().DateHeureAnnulationCoursAnnule(KA(A1)), TDateHeureSoap{le});
  EXPECT_EQ(SA().ModifiantsTableauDeCoursAnnules(KAs({A1, A2, A3})),
            (TKcSvcWTableauChaines{"Enseignant inconnu", "Durand", ""}));

  // A new label is created before the cancellation takes it.
  std::vector<std::pair<uint32_t, uint32_t>> modifies;
  // Captures the vector above by reference, so it must not be called once the test body has ended.
  ServiceAnnulations->Comportements["ModifierMotif"] = [&](const TAppel& a) {
    modifies.emplace_back(a.Valeur<uint32_t>("ANumeroAnnulationCours"), a.Valeur<uint32_t>("ANumeroMotif"));
    // Checked at the moment of the call: a new reason must already be in the base when the
    // cancellation receives its number.
    EXPECT_NE(Racine->XiMotifAnnulation()->Donnees(modifies.back().second), nullptr);
    if (Refus.count("ModifierMotif")) throw Exception("Modification impossible");
  };
  SA().ModifierMotifAnnulationCoursAnnule(KA(A1), "Neige");
  ASSERT_NE(Motif("Neige"), 0u);
  EXPECT_EQ(modifies, (std::vector<std::pair<uint32_t, uint32_t>>{{A1, Motif("Neige")}}));
  // No shortcut for an unchanged reason.
  SA().ModifierMotifAnnulationCoursAnnule(KA(A1), "Grève");
  EXPECT_EQ(modifies.size(), 2u);
  Refus["ModifierMotif"] = TypeRefus::Leve;
  EXPECT_EQ(MessageLeve([&] { SA().ModifierMotifAnnulationCoursAnnule(KA(A1), "Grève"); }),
            "Impossible de modifier le motif d'annulation du cours annulé de clé " +
                std::to_string(U(KA(A1))) + "." + kRejet);
}

TEST_F(TCoursAnnulesLecturesSvcW, SeancesAnnuleesSemaineParSemaine) {
  const TKcSvcWTableauTypesSeances seances = SA().DetailDesSeancesPlaceesDuCoursAnnule(KA(A2));
  ASSERT_EQ(seances.size(), 2u);
  // Tuesday 8:00 of week 5: four full weeks, one day and eight hours after the first Monday.
  const double mardi5 = EncodeDate(2026, 9, 7).Valeur() + 4 * 7 + 1 + 8.0 / 24;
  // The start of a session is optional and is dereferenced just below, so both must be present
  // before going on.
  ASSERT_TRUE(seances[0].JourEtHeureDebut.Valeur && seances[1].JourEtHeureDebut.Valeur);
  EXPECT_NEAR(seances[0].JourEtHeureDebut.Valeur->Valeur(), mardi5, 1e-9);
  EXPECT_NEAR(seances[1].JourEtHeureDebut.Valeur->Valeur() - seances[0].JourEtHeureDebut.Valeur->Valeur(), 7.0, 1e-9);
  // Each week its own resources, the room group once.
  EXPECT_EQ(seances[0].TableauSalle,
            (TKcSvcWTableauClesSalles{KR<TKcSvcWCleSalle>(S12), KR<TKcSvcWCleSalle>(Amphis)}));
  // In week 6 the group comes from its relation of order 2 alone, in week 5 from those of orders 1
  // and 3; the expected list is the same.
  EXPECT_EQ(seances[1].TableauSalle,
            (TKcSvcWTableauClesSalles{KR<TKcSvcWCleSalle>(S12), KR<TKcSvcWCleSalle>(Amphis)}));
  EXPECT_EQ(seances[1].TableauEnseignant, (TKcSvcWTableauClesEnseignants{KR<TKcSvcWCleEnseignant>(Durand)}));
  EXPECT_TRUE(seances[0].TableauPromotion.empty());
  EXPECT_NEAR(seances[0].Duree, 1.5 / 24, 1e-9);
  // Without place: 0:00 of the first day of each week.
  const TKcSvcWTableauTypesSeances sansPlace = SA().DetailDesSeancesPlaceesDuCoursAnnule(KA(A3));
  ASSERT_EQ(sansPlace.size(), 1u);
  // Week 10 begins nine weeks after the first date, on 9 November, and the time part stays at
  // zero.
  EXPECT_EQ(sansPlace[0].JourEtHeureDebut, TDateHeureSoap{TDateTime(EncodeDate(2026, 9, 7).Valeur() + 9 * 7)});
}

}  // namespace

}  // namespace essai_webservice_svcw_cours
