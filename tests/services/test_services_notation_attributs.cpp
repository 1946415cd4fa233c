// The marking-service operations that change an existing service, on a local
// root with real transactions: the single-field operations as one table of
// cases (their checks in order, nothing written on a refusal), the ECTS
// values, a student's bonus, the periods and their settings, the order and
// the parent in the modules (orders kept 0..n-1), the kinds of marking (a
// new default rolled back whole when a write fails), the
// publics (groupings, closed periods, removal of a promotion) and the active
// periods. The module and appreciation services are recorders that journal
// each call and write the records as the real services would.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/object/Objet.h"
#include "model/ArithmetiqueNotes.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/LiensNotation.h"
#include "model/MatieresPonderations.h"
#include "model/Partitions.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceServiceNotation.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/PersistanceEnPanneEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services_notation_attributs {

using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;
using D = TypeDroitServiceNotation;

// The real service with its rights check replaced by a set the test controls. The rest of the
// behaviour is inherited, so the tests run the production operations against the fixture's tables.
class TServiceServiceNotationEssai : public TServiceServiceNotation {
 public:
  using TServiceServiceNotation::TServiceServiceNotation;
  // Borrowed from the fixture, which owns the set and assigns this pointer in SetUp. Since the set
  // is read at the moment of each check, a test changes the rights just by assigning its Refuses,
  // without fetching the service again.
  std::set<D>* Refuses = nullptr;

 protected:
  // With no set attached every right is granted; with one, only the listed rights are withheld. A
  // test therefore names what is missing, and an empty set means full rights.
  bool PossedeDroit(D d) override { return !Refuses || !Refuses->count(d); }
};

// Gives "[4 7]" for {4, 7} and "[]" for an empty list. The journal entries and the expected values
// both go through it, so the two stay comparable whatever numbers the tables hand out.
std::string Texte(const std::vector<uint32_t>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s + "]";
}

// What the first element of an array result reports: the refusal's class,
// or the message of a plain error; "" when no element failed.
std::string Refus(const Intf<IResultat>& r) {
  // A null result reads the same as a success without failed elements, so "" alone does not prove
  // that a write took place. The tests read the tables back for that.
  if (!r) return "";
  const IResultats elements = r->GetResultats();
  if (elements.empty()) return "";
  // The elements are interfaces, so the implementing object is reached by a cross-cast; one that
  // is no TObjet gives "?", which matches none of the expected constants.
  auto* objet = dynamic_cast<TObjet*>(elements.front().get());
  const std::string classe = objet ? objet->ClassType()->Nom : "?";
  // For TErreur the class says nothing about the cause, so the message is returned instead. This
  // is why "Article inexistant" and "Écriture refusée" are compared as texts while the other
  // refusals are compared as class names.
  return classe == "TErreur" ? elements.front()->GetMessage() : classe;
}

// The class of what `appel` raises ("" when it raises nothing).
template <class F>
std::string RefusLeve(F&& appel) {
  // Needed for the operations that refuse by raising rather than by reporting an element. A raised
  // result is turned into its class name, the same form Refus gives, so both can be compared with
  // kDroits.
  try {
    appel();
  } catch (const EResultat& e) {
    auto* objet = dynamic_cast<TObjet*>(e.Resultat().get());
    return objet ? objet->ClassType()->Nom : e.Message();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// Reads the success count out of an array result. The result has to support
// IResultatOperationTableau; -1 marks a null or other kind of result, so it cannot be mistaken for
// a count of 0.
int32_t Succes(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  if (!r || !Supports(r, t)) return -1;
  return t->GetNbSucces();
}

// The first three are class names as Refus and RefusLeve return them; kInexistant is the message
// of a TErreur. The text must match exactly, since it is compared as a whole string.
constexpr const char* kElement = "TResultatBaseModificationElementImpossible";
constexpr const char* kImpossible = "TResultatBaseModificationImpossible";
constexpr const char* kDroits = "TResultatBaseDroitsInsuffisants";
constexpr const char* kInexistant = "Article inexistant";

// Ties the service under test to real tables under Racine, while the module and appreciation
// services it calls are replaced by recorders. Helpers write records straight into the tables,
// bypassing the service's own checks, so a test can set up states and then watch one operation at
// a time.
class ServicesNotation : public essai_services::RacineDesServices {
 protected:
  // The base set-up comes first because Racine is used on the very next line. The list of proxies
  // is then attached to the root, and the recorders are put into that same list last.
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Impl = Service<TServiceServiceNotationEssai>();
    // The service gets the address of the fixture's set, not a copy, so later assignments to
    // Refuses are seen by the next rights check.
    Impl->Refuses = &Refuses;
    InscrireEnregistreurs();
  }
  // Undoes SetUp in reverse: the borrowed service pointer is dropped and the list detached from
  // the root while Racine still exists, then the base tears the rest down.
  void TearDown() override {
    Impl = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // Behaviours are looked up by method name and arguments by parameter name, so these strings must
  // follow the names in the interfaces. Each behaviour journals the call first and then changes
  // the tables, so the rest of the operation finds the records it expects.
  void InscrireEnregistreurs() {
    TServiceEnregistreur& modules = essai_traitements::InscrireEnregistreur<IServiceModuleNotation>(Liste, Gardes);
    modules.Comportements["Creer"] = [this](const TAppel& a) {
      const std::string libelle = a.Valeur<std::string>("ALibelle");
      const uint32_t ressource = a.Valeur<uint32_t>("ANumeroRessource");
      Journal.push_back("Module.Creer " + libelle + " " + std::to_string(ressource));
      // Valeur is assigned through here: this is how the number of the new module gets back to the
      // caller through the output argument. Without it the service could not attach its entry to
      // the module just created.
      a.Valeur<uint32_t>("ANumeroCree") = Module(ressource, libelle);
    };
    // The option is journalled next to the numbers, so a test also pins down how the service asks
    // for errors to be handled in the nested call.
    modules.Comportements["Supprimer"] = [this](const TAppel& a) {
      const std::vector<uint32_t> t = a.Tableau("ATableauModulesNotation");
      Journal.push_back("Module.Supprimer " + Texte(t) + " " +
                        std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      // The records really go, which lets a test check both the request in the journal and the
      // state of the table afterwards.
      for (uint32_t n : t) Racine->XiModuleNotation()->SupprimerArticle(n);
    };
    TServiceEnregistreur& appreciations =
        essai_traitements::InscrireEnregistreur<IServiceAppreciation>(Liste, Gardes);
    // Same scheme as for the modules. Removing the appreciation here keeps the tables consistent
    // when the service goes on to delete the period link the appreciation refers to.
    appreciations.Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      const std::vector<uint32_t> t = a.Tableau("ATableauAppels");
      Journal.push_back("Appreciation.SupprimerTableau " + Texte(t) + " " +
                        std::to_string(a.Valeur<TypeOptionOperationTableau>("AOption")));
      for (uint32_t n : t) Racine->XiAppreciation()->SupprimerArticle(n);
    };
  }

  // --- records written straight into the tables
  std::string Unique(const std::string& base) { return base + " " + std::to_string(++Compteur); }
  // The code is made unique but the label is kept as given, because the service names modules
  // after the subject's label and the tests look them up by it. Two calls with "Mathématiques"
  // give two subjects with the same label.
  uint32_t Matiere(const std::string& libelle) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = Unique("M");
    m.Libelle = libelle;
    return Racine->XiMatiere()->Creer(m);
  }
  // Without a name the resource gets a generated one such as "R 3", so several resources of the
  // same kind can live side by side in a test.
  uint32_t Ressource(G genre, const std::string& nom = "") {
    TypeRessource r;
    Racine->XiRessource()->InitialiserArticle(r);
    r.Genre = genre;
    r.Nom = nom.empty() ? Unique("R") : nom;
    return Racine->XiRessource()->Creer(r);
  }
  void Membre(uint32_t groupe, uint32_t membre) {
    TypeRelationRessources r;
    Racine->XiRelationRessources()->InitialiserArticle(r);
    r.GenreRessource1 = G::Groupe;
    r.NumeroRessource1 = groupe;
    // The member's kind is read from its own record, so callers pass just the number; the member
    // must therefore exist already. The first resource is the grouping and the second its member.
    r.GenreRessource2 = Racine->XiRessource()->GetGenre(membre);
    r.NumeroRessource2 = membre;
    Racine->XiRelationRessources()->Creer(r);
  }
  uint32_t Periode() {
    TypePeriodeNotation p;
    Racine->XiPeriodeNotation()->InitialiserArticle(p);
    p.Libelle = Unique("Période");
    return Racine->XiPeriodeNotation()->Creer(p);
  }
  // Closing is held by the pair of resource and period, not by the period itself: the same period
  // can be closed for one promotion and open for another.
  void PeriodeDe(uint32_t ressource, uint32_t periode, bool cloturee = false) {
    TypeRelationRessourcePeriodeNotation r;
    Racine->XiRelationRessourcePeriodeNotation()->InitialiserArticle(r);
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    r.EstCloture = cloturee;
    Racine->XiRelationRessourcePeriodeNotation()->Creer(r);
  }
  // A promotion with a period of its own (open unless asked).
  uint32_t Promotion(uint32_t& periode, bool cloturee = false) {
    // The promotion's number is returned and its period comes back through the reference
    // parameter, whose previous value is overwritten.
    const uint32_t c = Ressource(G::Classe);
    periode = Periode();
    PeriodeDe(c, periode, cloturee);
    return c;
  }
  // Writes the bare service. Publics, period links and module entries are left to the caller, so
  // each test shows exactly the links its operation depends on.
  uint32_t ServiceN(uint32_t matiere, uint32_t pere = 0) {
    TypeServiceNotation s;
    Racine->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = matiere;
    const uint32_t n = Racine->XiServiceNotation()->Creer(s);
    // A service without parent has no parent relation at all, rather than one pointing to 0;
    // GetServicePere then answers 0.
    if (pere != 0) {
      TypeRelationServicesNotation r;
      r.NumeroFils = n;
      r.NumeroPere = pere;
      Racine->XiRelationServicesNotation()->Creer(r);
    }
    return n;
  }
  // Writes the pair alone. Unlike AjouterRessources it adds neither periods nor module entries, so
  // tests that need them call LienPeriode and Entree as well.
  void Public(uint32_t service, uint32_t ressource) {
    TypeRelationRessourceServiceNotation r;
    r.NumeroServiceNotation = service;
    r.NumeroRessource = ressource;
    Racine->XiRelationRessourceServiceNotation()->Creer(r);
  }
  // Period 0 stands for the whole year. The returned number is that of the link itself, which
  // appreciations and bonuses refer to instead of naming the service and the period.
  uint32_t LienPeriode(uint32_t service, uint32_t periode, bool active = true, bool parSousMatiere = true,
                       uint16_t coefficient = kCoefficientUn) {
    TypeRelationPeriodeNotationServiceNotation r;
    Racine->XiRelationPeriodeNotationServiceNotation()->InitialiserArticle(r);
    r.NumeroServiceNotation = service;
    r.NumeroPeriodeNotation = periode;
    r.PeriodeActive = active;
    r.MoyenneParSousMatiere = parSousMatiere;
    r.CoefficientService = coefficient;
    return Racine->XiRelationPeriodeNotationServiceNotation()->Creer(r);
  }
  uint32_t Module(uint32_t ressource, const std::string& libelle) {
    TypeModuleNotation m;
    Racine->XiModuleNotation()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.NumeroRessource = ressource;
    // The current number of modules is the next free order: the first module of a resource gets 0,
    // the second 1, so a set built by successive calls runs 0..n-1.
    m.Ordre = static_cast<uint32_t>(Racine->XiModuleNotation()->GetModulesDeRessource(ressource).size());
    return Racine->XiModuleNotation()->Creer(m);
  }
  // A parent of 0 places the entry at the top level of the module. Orders are counted separately
  // for each pair of module and parent, and the caller must supply them as 0..n-1 for the
  // continuity tests to start from a valid state.
  void Entree(uint32_t service, uint32_t module, uint32_t pere, uint32_t ordre) {
    TypeRelationServiceNotationModuleNotation r;
    r.NumeroServiceNotation = service;
    r.NumeroModuleNotation = module;
    r.NumeroServicePere = pere;
    r.Ordre = ordre;
    Racine->XiRelationServiceNotationModuleNotation()->Creer(r);
  }
  uint32_t Genre() {
    TypeGenreNotation g;
    g.Libelle = Unique("Genre");
    return Racine->XiGenreNotation()->Creer(g);
  }
  void GenreDe(uint32_t service, uint32_t genre, bool defaut, uint16_t coefficient = kCoefficientUn) {
    TypeRelationServiceNotationGenreNotation r;
    r.NumeroServiceNotation = service;
    r.NumeroGenreNotation = genre;
    r.Coefficient = coefficient;
    r.Defaut = defaut;
    Racine->XiRelationServiceNotationGenreNotation()->Creer(r);
  }
  // Creates the assignment without placing it in a period; DevoirDans does that. When no kind is
  // given a fresh one is made, so the assignment does not tie up a kind the test is working on.
  uint32_t Devoir(uint32_t service, uint32_t genre = 0) {
    TypeDevoir d;
    Racine->XiDevoir()->InitialiserArticle(d);
    d.NumeroServiceNotation = service;
    d.NumeroGenreNotation = genre != 0 ? genre : Genre();  // an assignment has a kind
    return Racine->XiDevoir()->Creer(d);
  }
  // Places an assignment in a period for one public. The closed-period cases need this link,
  // because a closure is recorded for a resource and a period together.
  uint32_t DevoirDans(uint32_t devoir, uint32_t ressource, uint32_t periode) {
    TypeRelationDevoirRessourcePeriodeNotation r;
    r.NumeroDevoir = devoir;
    r.NumeroRessource = ressource;
    r.NumeroPeriodeNotation = periode;
    return Racine->XiRelationDevoirRessourcePeriodeNotation()->Creer(r);
  }
  uint32_t Eleve() {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = Unique("Élève");
    return Racine->XiEleve()->Creer(e);
  }

  // --- reading back
  const TypeServiceNotation& SN(uint32_t n) { return *Racine->XiServiceNotation()->Donnees(n); }
  // Returns null when the service has no link to the period, which tests use to check an absence.
  // The table's lookup takes the period first, the reverse of this helper's order.
  const TypeRelationPeriodeNotationServiceNotation* LP(uint32_t service, uint32_t periode) {
    TXiRelationPeriodeNotationServiceNotation* t = Racine->XiRelationPeriodeNotationServiceNotation();
    const uint32_t n = t->GetRelation(periode, service);
    return n ? t->Donnees(n) : nullptr;
  }
  // Tests compare this list with its order, the year first: {0, q1, q2}.
  std::vector<uint32_t> Periodes(uint32_t service) {
    return Racine->XiRelationPeriodeNotationServiceNotation()->GetPeriodesDuService(service);
  }
  std::vector<uint32_t> Publics(uint32_t service) {
    return Racine->XiRelationRessourceServiceNotation()->GetRessourcesDuService(service);
  }
  // "service:order" of the entries of the module under the parent, by order.
  std::string Ordres(uint32_t module, uint32_t pere) {
    // Prints the stored order rather than the position in the list, so a gap or a duplicate shows:
    // entries at 0 and 2 read "12:0 15:2", not "12:0 15:1". No entries give "".
    TXiRelationServiceNotationModuleNotation* t = Racine->XiRelationServiceNotationModuleNotation();
    std::string s;
    for (uint32_t e : t->GetRelationsDuModuleEtDuPere(module, pere))
      s += (s.empty() ? "" : " ") + std::to_string(t->Donnees(e)->NumeroServiceNotation) + ":" +
           std::to_string(t->Donnees(e)->Ordre);
    return s;
  }
  std::string Genres(uint32_t service) {
    TXiRelationServiceNotationGenreNotation* t = Racine->XiRelationServiceNotationGenreNotation();
    std::string s;
    for (uint32_t r : t->GetRelationsDuService(service)) {
      const TypeRelationServiceNotationGenreNotation* g = t->Donnees(r);
      s += (s.empty() ? "" : " ") + std::to_string(g->NumeroGenreNotation) + (g->Defaut ? "*" : "") + "/" +
           std::to_string(g->Coefficient);
    }
    return s;
  }
  // A fingerprint of the fields the single-field operations write: the subject, two flags, seven
  // bulletin options and three ECTS values. Comparing it before and after shows that a refusal
  // changed nothing. A field that is not printed here can change unnoticed, so a new single-field
  // operation needs its field added.
  static std::string Champs(const TypeServiceNotation& s) {
    const TypeOptionsAffichageServicesPourBulletin& o = s.OptionsBulletin;
    return std::to_string(s.NumeroMatiere) + " " + std::to_string(s.Facultatif) + std::to_string(s.AvecParamParDefaut) +
           " " + std::to_string(o.AfficherSousServices) + std::to_string(o.AfficherMoyennesSousServices) +
           std::to_string(o.AfficherMoyenneMatiere) + std::to_string(o.AppreciationParSousService) +
           std::to_string(o.AfficherProfService) + std::to_string(o.AfficherProfsSousServices) +
           std::to_string(o.AfficherMatieresSousServices) + " " + std::to_string(s.MoyenneEliminatoireECTS) + " " +
           std::to_string(s.NombrePointsECTS) + " " + std::to_string(s.MoyenneSeuilECTS);
  }
  // The operations take arrays of services; a single one keeps the first element read by Refus
  // tied to the service under test.
  static std::vector<uint32_t> Un(uint32_t n) { return {n}; }

  // The rights withheld from now on. Tests that go on after a rights refusal clear it first,
  // otherwise the next refusal would again come from the rights.
  std::set<D> Refuses;
  TServiceServiceNotationEssai* Impl = nullptr;
  // Calls received by the recorders, in order of arrival. Expecting it empty proves that neither
  // recorded service was asked to create or delete anything.
  std::vector<std::string> Journal;
  // Suffix for generated names. It belongs to the fixture, which googletest builds anew for each
  // test, so numbering restarts every time.
  int Compteur = 0;
};

// --- the single-field operations

TEST_F(ServicesNotation, ChampsSimplesVerificationsDansLOrdre) {
  // The second subject is created before the table because its number goes into the cases as a
  // captured value.
  const uint32_t matiere2 = Matiere("Physique");
  // The options carry the new values and the mask says which of them to take. Here one option is
  // set in both and another differs without being in the mask, which is what the bulletin case
  // checks.
  TypeOptionsAffichageServicesPourBulletin options, masque;
  options.AppreciationParSousService = true;
  options.AfficherSousServices = false;  // not in the mask: kept
  masque.AppreciationParSousService = true;
  using Appel = std::function<Intf<IResultat>(uint32_t)>;
  // A factory: the value under test is fixed here and the service number supplied later, when the
  // case runs. The inner lambda must copy the value, as the parameter is gone once the factory
  // returns.
  const auto matiere = [&](uint32_t m) -> Appel {
    return [=, this](uint32_t s) { return Impl->ModifierMatiere(Un(s), m, OOT_ContinuerSiErreur); };
  };
  // Capturing by reference is enough for the operations without a parameter, since the locals they
  // use live until the end of the test.
  const Appel facultatif = [&](uint32_t s) { return Impl->ModifierEstFacultatif(Un(s), true, OOT_ContinuerSiErreur); };
  const Appel parDefaut = [&](uint32_t s) {
    return Impl->ModifierAvecParamParDefaut(Un(s), true, OOT_ContinuerSiErreur);
  };
  const Appel bulletin = [&](uint32_t s) {
    return Impl->ModifierOptionsBulletin(Un(s), options, masque, OOT_ContinuerSiErreur);
  };
  const auto eliminatoire = [&](uint16_t v) -> Appel {
    return [=, this](uint32_t s) { return Impl->ModifierMoyenneEliminatoireECTS(Un(s), v, OOT_ContinuerSiErreur); };
  };
  const auto seuil = [&](uint16_t v) -> Appel {
    return [=, this](uint32_t s) { return Impl->ModifierMoyenneSeuilECTS(Un(s), v, OOT_ContinuerSiErreur); };
  };
  const auto points = [&](int32_t v) -> Appel {
    return [=, this](uint32_t s) { return Impl->ModifierNombrePointECTS(Un(s), v, OOT_ContinuerSiErreur); };
  };
  const uint16_t dix = ComposerNote(10, 0);
  // SurAucun is turned into a number no service has, to exercise the missing-record check.
  enum Cible { SurPere, SurFils, SurAucun };
  struct Cas {
    const char* Nom;
    Appel Operation;
    Cible Sur;
    bool Bloque;  // an assignment in a period closed for a public
    std::set<D> Refuses;
    // What Refus must return. "" announces a success, in which case Ecrit is called on the target;
    // otherwise both services must be unchanged.
    std::string Attendu;
    // Must be given whenever Attendu is "": an empty std::function throws when called. Refusal
    // cases leave it null because it is not reached.
    std::function<bool(const TypeServiceNotation&)> Ecrit;
    // Turned off for the positive number of credits, since that operation deliberately clears the
    // other level.
    bool AutreIntact = true;  // the other level keeps its fields
  };
  // Several cases break two rules at once, and the expected refusal tells which check comes first.
  // In "facultatif: sous-service avant devoir" the target is a sub-service and also has an
  // assignment in a closed period; getting kImpossible and not kElement proves the sub-service
  // check runs before the assignment check. Swapping checks in the service makes such a case fail.
  const Cas cas[] = {
      {"matière", matiere(matiere2), SurPere, false, {}, "",
       [&](const TypeServiceNotation& s) { return s.NumeroMatiere == matiere2; }},
      {"matière d'un sous-service", matiere(matiere2), SurFils, false, {}, "",
       [&](const TypeServiceNotation& s) { return s.NumeroMatiere == matiere2; }},
      {"matière: devoir clôturé avant les droits", matiere(matiere2), SurPere, true, {D::GererServiceNotation}, kElement, nullptr},
      {"matière: droits", matiere(matiere2), SurPere, false, {D::GererServiceNotation}, kDroits, nullptr},
      {"matière: droits par le père", matiere(matiere2), SurFils, false, {D::GererSousServiceNotation}, kDroits, nullptr},
      {"matière: droit du père sur un sous-service", matiere(matiere2), SurFils, false, {D::GererServiceNotation}, "",
       [&](const TypeServiceNotation& s) { return s.NumeroMatiere == matiere2; }},
      {"matière inexistante", matiere(9999), SurPere, false, {}, kInexistant, nullptr},
      {"service inexistant", matiere(matiere2), SurAucun, false, {}, kInexistant, nullptr},
      {"facultatif", facultatif, SurPere, false, {}, "", [](const TypeServiceNotation& s) { return s.Facultatif; }},
      {"facultatif: droit avant sous-service", facultatif, SurFils, false, {D::ModifierCalculMoyenne}, kDroits, nullptr},
      {"facultatif: sous-service avant devoir", facultatif, SurFils, true, {}, kImpossible, nullptr},
      {"facultatif: devoir clôturé", facultatif, SurPere, true, {}, kElement, nullptr},
      {"paramètres par défaut", parDefaut, SurPere, false, {}, "",
       [](const TypeServiceNotation& s) { return s.AvecParamParDefaut; }},
      {"paramètres par défaut: droit", parDefaut, SurPere, false, {D::ModifierCalculMoyenne}, kDroits, nullptr},
      {"paramètres par défaut: sous-service", parDefaut, SurFils, false, {}, kImpossible, nullptr},
      {"bulletin: seules les options du masque", bulletin, SurFils, false, {}, "",
       [](const TypeServiceNotation& s) {
         // AfficherSousServices was passed as false but lies outside the mask, so it must still be
         // true; AppreciationParSousService was in the mask and must have been taken.
         return s.OptionsBulletin.AppreciationParSousService && s.OptionsBulletin.AfficherSousServices;
       }},
      {"bulletin: droit", bulletin, SurPere, false, {D::ModifierCalculMoyenne}, kDroits, nullptr},
      {"éliminatoire", eliminatoire(dix), SurPere, false, {}, "",
       [&](const TypeServiceNotation& s) { return s.MoyenneEliminatoireECTS == dix; }},
      {"éliminatoire non noté", eliminatoire(PasEncoreNote), SurPere, false, {}, "",
       [](const TypeServiceNotation& s) { return s.MoyenneEliminatoireECTS == PasEncoreNote; }},
      {"éliminatoire -1", eliminatoire(NoteIndefinie), SurPere, false, {}, kImpossible, nullptr},
      {"éliminatoire absent", eliminatoire(Absent), SurPere, false, {}, kImpossible, nullptr},
      {"éliminatoire non rendu", eliminatoire(NonRendu), SurPere, false, {}, kImpossible, nullptr},
      {"éliminatoire: valeur avant sous-service", eliminatoire(Absent), SurFils, false, {}, kImpossible, nullptr},
      {"éliminatoire: sous-service", eliminatoire(dix), SurFils, false, {}, kImpossible, nullptr},
      {"éliminatoire: service inexistant", eliminatoire(dix), SurAucun, false, {}, kInexistant, nullptr},
      {"seuil", seuil(dix), SurFils, false, {}, "",
       [&](const TypeServiceNotation& s) { return s.MoyenneSeuilECTS == dix; }},
      {"seuil non noté", seuil(PasEncoreNote), SurPere, false, {}, "",
       [](const TypeServiceNotation& s) { return s.MoyenneSeuilECTS == PasEncoreNote; }},
      {"seuil dispensé", seuil(Dispense), SurPere, false, {}, kImpossible, nullptr},
      {"seuil: droits avant la valeur", seuil(Dispense), SurPere, false, {D::GererServiceNotation}, kDroits, nullptr},
      {"seuil: service inexistant avant les droits", seuil(dix), SurAucun, false, {D::GererServiceNotation},
       kInexistant, nullptr},
      {"points 500", points(500), SurPere, false, {}, "",
       [](const TypeServiceNotation& s) { return s.NombrePointsECTS == 500; }, false},
      {"points 0", points(0), SurPere, false, {}, "", [](const TypeServiceNotation& s) { return s.NombrePointsECTS == 0; }},
      {"points 501", points(501), SurPere, false, {}, kImpossible, nullptr},
      {"points négatifs", points(-1), SurPere, false, {}, kImpossible, nullptr},
      {"points très négatifs", points(INT32_MIN), SurFils, false, {}, kImpossible, nullptr},
      {"points: droits avant la valeur", points(501), SurFils, false, {D::GererSousServiceNotation}, kDroits, nullptr},
      {"points: service inexistant", points(5), SurAucun, false, {}, kInexistant, nullptr},
  };
  const uint32_t matiere1 = Matiere("Mathématiques");
  // The cases share one database but each builds its own promotion, period and pair of services,
  // so what one case writes or closes cannot influence the next.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Refuses.clear();
    // A parent with a promotion, a sub-service, each with the period active.
    uint32_t q = 0;
    const uint32_t promotion = Promotion(q);
    const uint32_t pere = ServiceN(matiere1), fils = ServiceN(matiere1, pere);
    // Both levels start from values other than those the cases write (7 credits, 8 and 5 for the
    // two averages). A write is then visible: "points 0" must turn 7 into 0 on the target while
    // the other level keeps 7.
    for (uint32_t s : {pere, fils}) {
      Public(s, promotion);
      LienPeriode(s, q);
      ModifierArticle(*Racine->XiServiceNotation(), s, false, [](TypeServiceNotation& r) {
        r.NombrePointsECTS = 7;
        r.MoyenneSeuilECTS = ComposerNote(8, 0);
        r.MoyenneEliminatoireECTS = ComposerNote(5, 0);
      });
    }
    const uint32_t cible = c.Sur == SurPere ? pere : (c.Sur == SurFils ? fils : 9999);
    // The assignment goes to the target itself, and the period is closed for the promotion that
    // the assignment is placed with. The other level has no assignment.
    if (c.Bloque) {
      DevoirDans(Devoir(cible), promotion, q);
      ModifierArticle(*Racine->XiRelationRessourcePeriodeNotation(),
                      Racine->XiRelationRessourcePeriodeNotation()->GetRelation(promotion, q), false,
                      [](TypeRelationRessourcePeriodeNotation& r) { r.EstCloture = true; });
    }
    // The rights are withdrawn after the records are in place, right before the operation being
    // tested.
    Refuses = c.Refuses;
    // Both levels are recorded, because an operation on one may write to the other.
    const std::string avantPere = Champs(SN(pere)), avantFils = Champs(SN(fils));
    EXPECT_EQ(Refus(c.Operation(cible)), c.Attendu);
    if (c.Attendu.empty()) {
      // A successful case must target one of the two services, since SurAucun has no record to
      // read back. On failure the fields are printed next to the case name from SCOPED_TRACE.
      EXPECT_TRUE(c.Ecrit(SN(cible))) << Champs(SN(cible));
      if (c.AutreIntact) {
        EXPECT_EQ(Champs(SN(c.Sur == SurPere ? fils : pere)), c.Sur == SurPere ? avantFils : avantPere);
      }
    } else {
      EXPECT_EQ(Champs(SN(pere)), avantPere);
      EXPECT_EQ(Champs(SN(fils)), avantFils);
    }
  }
}

// For this operation the missing right is raised as an exception instead of being reported as the
// result of an element, hence RefusLeve. The value still being PasEncoreNote, as in a new service,
// shows that nothing was written first.
TEST_F(ServicesNotation, EliminatoireDemandeLeDroitAvantToutElement) {
  const uint32_t s = ServiceN(Matiere("Mathématiques"));
  Refuses = {D::ModifierCalculMoyenne};
  EXPECT_EQ(RefusLeve([&] { Impl->ModifierMoyenneEliminatoireECTS(Un(s), 0x0A00, OOT_ContinuerSiErreur); }), kDroits);
  EXPECT_EQ(SN(s).MoyenneEliminatoireECTS, PasEncoreNote);
}

// --- ECTS credits: held by a parent or by its sub-services

TEST_F(ServicesNotation, PointsECTSPositifsRemettentLAutreNiveauAZero) {
  const uint32_t m = Matiere("Mathématiques");
  // Credits of parent/first/second sub-service through the test: 5/5/5, then 0/5/5 after 0 on the
  // parent, 6/0/0 after 6 on the parent, 0/3/0 after 3 on the first sub-service. The refused -3 on
  // the second leaves 0/3/0.
  const uint32_t pere = ServiceN(m), f1 = ServiceN(m, pere), f2 = ServiceN(m, pere);
  for (uint32_t s : {pere, f1, f2})
    ModifierArticle(*Racine->XiServiceNotation(), s, false, [](TypeServiceNotation& r) { r.NombrePointsECTS = 5; });
  EXPECT_EQ(Refus(Impl->ModifierNombrePointECTS(Un(pere), 0, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(SN(f1).NombrePointsECTS, 5);  // zero leaves the sub-services alone
  EXPECT_EQ(Refus(Impl->ModifierNombrePointECTS(Un(pere), 6, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(SN(pere).NombrePointsECTS, 6);
  EXPECT_EQ(SN(f1).NombrePointsECTS, 0);
  EXPECT_EQ(SN(f2).NombrePointsECTS, 0);
  EXPECT_EQ(Refus(Impl->ModifierNombrePointECTS(Un(f1), 3, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(SN(f1).NombrePointsECTS, 3);
  EXPECT_EQ(SN(pere).NombrePointsECTS, 0);
  // A refused count changes neither level.
  EXPECT_EQ(Refus(Impl->ModifierNombrePointECTS(Un(f2), -3, OOT_ContinuerSiErreur)), kImpossible);
  EXPECT_EQ(SN(f1).NombrePointsECTS, 3);
  EXPECT_EQ(SN(f2).NombrePointsECTS, 0);
}

// --- a student's bonus

TEST_F(ServicesNotation, BonusMalusCreeModifieEtSupprime) {
  uint32_t q = 0;
  const uint32_t c = Promotion(q);
  const uint32_t s = ServiceN(Matiere("Mathématiques"));
  Public(s, c);
  // The bonus is stored against the student and this link, so it belongs to one service in one
  // period.
  const uint32_t lien = LienPeriode(s, q);
  const uint32_t eleve = Eleve();
  TXiRelationEleveServiceNotation* bonus = Racine->XiRelationEleveServiceNotation();
  // -1 means that no record exists. It keeps a deleted bonus apart from a record left behind with
  // the value 0.
  const auto valeur = [&]() -> int {
    const uint32_t r = bonus->GetRelation(eleve, lien);
    return r ? bonus->Donnees(r)->Bonus : -1;
  };
  // Both 0 and PasEncoreNote remove the bonus. Every round ends with no record, so the first call
  // of the next round tests creation again and the second tests modification.
  for (uint16_t suppression : {uint16_t{0}, PasEncoreNote}) {
    SCOPED_TRACE(suppression);
    EXPECT_EQ(Refus(Impl->ModifierBonusMalusDEleve(Un(s), q, eleve, 0x0200, OOT_ContinuerSiErreur)), "");
    EXPECT_EQ(valeur(), 0x0200);
    EXPECT_EQ(Refus(Impl->ModifierBonusMalusDEleve(Un(s), q, eleve, 0x0150, OOT_ContinuerSiErreur)), "");
    EXPECT_EQ(valeur(), 0x0150);
    // The second call must change the existing record; a count of 2 would mean it had added
    // another for the same student and link.
    EXPECT_EQ(bonus->GetNbArticles(), 1u);
    EXPECT_EQ(Refus(Impl->ModifierBonusMalusDEleve(Un(s), q, eleve, suppression, OOT_ContinuerSiErreur)), "");
    EXPECT_EQ(valeur(), -1);
  }
  // The other codes are no bonus.
  EXPECT_EQ(Refus(Impl->ModifierBonusMalusDEleve(Un(s), q, eleve, Absent, OOT_ContinuerSiErreur)), kImpossible);
  EXPECT_EQ(valeur(), -1);
  Refuses = {D::ModifierCalculMoyenne};
  EXPECT_EQ(Refus(Impl->ModifierBonusMalusDEleve(Un(s), q, eleve, 0x0200, OOT_ContinuerSiErreur)), kDroits);
  // The rights have to be back before the closed period is tested, otherwise the refusal seen
  // could be the rights one.
  Refuses.clear();
  // A period closed for the promotion.
  ModifierArticle(*Racine->XiRelationRessourcePeriodeNotation(),
                  Racine->XiRelationRessourcePeriodeNotation()->GetRelation(c, q), false,
                  [](TypeRelationRessourcePeriodeNotation& r) { r.EstCloture = true; });
  EXPECT_EQ(Refus(Impl->ModifierBonusMalusDEleve(Un(s), q, eleve, 0x0200, OOT_ContinuerSiErreur)), kElement);
  EXPECT_EQ(valeur(), -1);
}

// --- periods

TEST_F(ServicesNotation, AjouterPeriodesCreeLAnneeEtCopieLeCoefficient) {
  const uint32_t m = Matiere("Mathématiques");
  // Created in this order so that q1 has the lowest number, which matters for the choice of
  // coefficient below.
  const uint32_t q1 = Periode(), q2 = Periode(), q3 = Periode();
  const uint32_t seul = ServiceN(m);
  EXPECT_EQ(Refus(Impl->AjouterPeriodesNotation(Un(seul), Un(q2), OOT_ContinuerSiErreur)), "");
  // One period was asked for and two links exist: the year, period 0, is created along with the
  // first period.
  EXPECT_EQ(Texte(Periodes(seul)), Texte({0, q2}));

  // A service without parent keeps the coefficient of its lowest period.
  const uint32_t pere = ServiceN(m);
  // The links are written with the higher period first, so the coefficient expected below, 0x0300
  // from q1, can come from the lowest period but not from the first one written.
  LienPeriode(pere, q3, true, false, 0x0100);
  LienPeriode(pere, q1, true, false, 0x0300);
  EXPECT_EQ(Refus(Impl->AjouterPeriodesNotation(Un(pere), Un(q2), OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Texte(Periodes(pere)), Texte({0, q1, q2, q3}));
  EXPECT_EQ(LP(pere, q2)->CoefficientService, 0x0300);
  // The year created by the same call takes the coefficient as well, not the default one.
  EXPECT_EQ(LP(pere, 0)->CoefficientService, 0x0300);

  // A sub-service takes the opposite of its parent's average by sub-subject.
  const uint32_t fils = ServiceN(m, pere);
  EXPECT_EQ(Refus(Impl->AjouterPeriodesNotation(Un(fils), Un(q1), OOT_ContinuerSiErreur)), "");
  // The parent's link to q1 was written with the average by sub-subject off, so the sub-service's
  // must come out on.
  EXPECT_TRUE(LP(fils, q1)->MoyenneParSousMatiere);
  ASSERT_NE(LP(fils, 0), nullptr);

  Refuses = {D::ModifierCalculMoyenne};
  EXPECT_EQ(Refus(Impl->AjouterPeriodesNotation(Un(fils), Un(q3), OOT_ContinuerSiErreur)), kDroits);
  // The refused call left no link behind.
  EXPECT_EQ(LP(fils, q3), nullptr);
}

TEST_F(ServicesNotation, EnleverPeriodesSupprimeAppreciationsEtBonus) {
  const uint32_t q = Periode();
  const uint32_t s = ServiceN(Matiere("Mathématiques"));
  // Both the appreciation and the bonus below refer to this link by number, so they would be left
  // pointing at nothing if the link alone were deleted.
  const uint32_t lien = LienPeriode(s, q);
  const uint32_t eleve = Eleve();
  TypeAppreciation a;
  a.NumeroEleve = eleve;
  a.NumeroRelationPeriodeNotationServiceNotation = lien;
  const uint32_t appreciation = Racine->XiAppreciation()->Creer(a);
  TypeRelationEleveServiceNotation b;
  b.NumeroEleve = eleve;
  b.NumeroRelationPeriodeNotationService = lien;
  b.Bonus = 0x0100;
  Racine->XiRelationEleveServiceNotation()->Creer(b);
  EXPECT_EQ(Refus(Impl->EnleverPeriodesNotation(Un(s), Un(q), OOT_ContinuerSiErreur)), "");
  // The appreciations go through their own service, in one call. The nested option is
  // OOT_AnnulerSiErreur although the caller passed OOT_ContinuerSiErreur: the choice made for the
  // list of services is not handed down to this deletion.
  EXPECT_EQ(Journal, std::vector<std::string>{"Appreciation.SupprimerTableau " + Texte({appreciation}) + " " +
                                              std::to_string(OOT_AnnulerSiErreur)});
  EXPECT_EQ(LP(s, q), nullptr);
  // The bonus is removed without any journal entry of its own.
  EXPECT_EQ(Racine->XiRelationEleveServiceNotation()->GetNbArticles(), 0u);
}

TEST_F(ServicesNotation, CoefficientDePeriodeDUnServiceSansPereDansToutesSesPeriodes) {
  const uint32_t m = Matiere("Mathématiques");
  const uint32_t q1 = Periode(), q2 = Periode();
  const uint32_t pere = ServiceN(m), fils = ServiceN(m, pere), autre = ServiceN(m, pere);
  // The parent is linked to the year and to two periods, so that a change asked for q1 can be seen
  // spreading to the links that were not named.
  for (uint32_t q : {0u, q1, q2}) LienPeriode(pere, q);
  LienPeriode(fils, q1, true, true);
  LienPeriode(autre, q1, true, false);
  EXPECT_EQ(Refus(Impl->ModifierCoefficientDePeriodeNotation(Un(pere), q1, 0x0250, OOT_ContinuerSiErreur)), "");
  // Every link of the parent, the year included, carries the new coefficient although q1 was the
  // one requested.
  for (uint32_t q : {0u, q1, q2}) EXPECT_EQ(LP(pere, q)->CoefficientService, 0x0250) << q;
  // A sub-service: written only where it is averaged by sub-subject, never
  // in the year.
  EXPECT_EQ(Refus(Impl->ModifierCoefficientDePeriodeNotation(Un(fils), q1, 0x0300, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(LP(fils, q1)->CoefficientService, 0x0300);
  EXPECT_EQ(Refus(Impl->ModifierCoefficientDePeriodeNotation(Un(autre), q1, 0x0300, OOT_ContinuerSiErreur)), "");
  // The call above reported no error, yet the coefficient is the one the link started with: a
  // sub-service not averaged by sub-subject is passed over silently, not refused.
  EXPECT_EQ(LP(autre, q1)->CoefficientService, kCoefficientUn);
  EXPECT_EQ(Refus(Impl->ModifierCoefficientDePeriodeNotation(Un(fils), 0, 0x0300, OOT_ContinuerSiErreur)), kElement);
}

TEST_F(ServicesNotation, ParametresDePeriodeRefusesDansUnePeriodeClose) {
  uint32_t q = 0;
  // The promotion's period is closed from the start, and the service covers that promotion; the
  // two together are what makes the period closed for the service. No assignment is needed here.
  const uint32_t c = Promotion(q, true);
  const uint32_t s = ServiceN(Matiere("Mathématiques"));
  Public(s, c);
  LienPeriode(s, q, true, true);
  using Appel = std::function<Intf<IResultat>()>;
  // The operations share the same check, so they are run against the same link one after the
  // other. Each captures s and q by reference and must be called within this test.
  const Appel appels[] = {
      [&] { return Impl->ModifierMoyenneParSousMatiereDePeriodeNotation(Un(s), q, false, OOT_ContinuerSiErreur); },
      [&] { return Impl->ModifierAvecBonusDePeriodeNotation(Un(s), q, true, OOT_ContinuerSiErreur); },
      [&] { return Impl->ModifierCoefficientDePeriodeNotation(Un(s), q, 0x0200, OOT_ContinuerSiErreur); },
      [&] {
        return Impl->ModifierArrondiEleveDePeriodeNotation(Un(s), q, TypeArrondi::PointSuperieur, OOT_ContinuerSiErreur);
      },
      [&] {
        return Impl->ModifierArrondiClasseDePeriodeNotation(Un(s), q, TypeArrondi::PointSuperieur,
                                                            OOT_ContinuerSiErreur);
      },
      [&] { return Impl->ModifierCoefficientNoteHauteDePeriodeNotation(Un(s), q, 0x0200, OOT_ContinuerSiErreur); },
      [&] { return Impl->ModifierCoefficientNoteBasseDePeriodeNotation(Un(s), q, 0x0200, OOT_ContinuerSiErreur); },
  };
  // A copy of the record, not a reference: a reference would follow any write and the comparison
  // below would then hold by itself.
  const TypeRelationPeriodeNotationServiceNotation avant = *LP(s, q);
  for (const Appel& a : appels) EXPECT_EQ(Refus(a()), kElement);
  const TypeRelationPeriodeNotationServiceNotation apres = *LP(s, q);
  EXPECT_EQ(apres.MoyenneParSousMatiere, avant.MoyenneParSousMatiere);
  EXPECT_EQ(apres.AvecBonus, avant.AvecBonus);
  EXPECT_EQ(apres.CoefficientService, avant.CoefficientService);
  EXPECT_EQ(apres.Arrondi, avant.Arrondi);
  EXPECT_EQ(apres.CoefficientNoteHaute, avant.CoefficientNoteHaute);
}

TEST_F(ServicesNotation, ParametresDePeriodeEtSousServices) {
  const uint32_t m = Matiere("Mathématiques");
  const uint32_t q = Periode();
  // Three positions are needed: a parent, its sub-service, and a service with neither parent nor
  // sub-services. No public is attached, so no closed period can interfere with these cases.
  const uint32_t pere = ServiceN(m), fils = ServiceN(m, pere), seul = ServiceN(m);
  LienPeriode(pere, q, true, true);
  LienPeriode(fils, q, true, true);
  LienPeriode(seul, q, true, true);
  // The average by sub-subject and the bonus follow on the sub-services.
  EXPECT_EQ(Refus(Impl->ModifierMoyenneParSousMatiereDePeriodeNotation(Un(pere), q, false, OOT_ContinuerSiErreur)),
            "");
  // The call was made on the parent and is read back on the sub-service. From here on the average
  // by sub-subject is off on both, which the checks on high and low marks depend on.
  EXPECT_FALSE(LP(fils, q)->MoyenneParSousMatiere);
  EXPECT_EQ(Refus(Impl->ModifierAvecBonusDePeriodeNotation(Un(pere), q, true, OOT_ContinuerSiErreur)), "");
  EXPECT_TRUE(LP(fils, q)->AvecBonus);
  // The bonus setting follows the parent, so it cannot be chosen on the sub-service itself.
  EXPECT_EQ(Refus(Impl->ModifierAvecBonusDePeriodeNotation(Un(fils), q, false, OOT_ContinuerSiErreur)), kImpossible);
  // High and low marks: the parent not averaged by sub-subject, the
  // sub-service then refused; a service alone always.
  EXPECT_EQ(Refus(Impl->ModifierCoefficientNoteHauteDePeriodeNotation(Un(pere), q, 0x0200, OOT_ContinuerSiErreur)),
            "");
  EXPECT_EQ(LP(pere, q)->CoefficientNoteHaute, 0x0200);
  EXPECT_EQ(Refus(Impl->ModifierCoefficientNoteBasseDePeriodeNotation(Un(fils), q, 0x0200, OOT_ContinuerSiErreur)),
            kElement);
  EXPECT_EQ(Refus(Impl->ModifierCoefficientNoteBasseDePeriodeNotation(Un(seul), q, 0x0300, OOT_ContinuerSiErreur)),
            "");
  // This service is still averaged by sub-subject, and that does not matter for one without
  // sub-services.
  EXPECT_EQ(LP(seul, q)->CoefficientNoteBasse, 0x0300);
  // A rounding outside the enumeration is refused before anything.
  EXPECT_EQ(Refus(Impl->ModifierArrondiEleveDePeriodeNotation(Un(seul), q, static_cast<TypeArrondi>(9),
                                                              OOT_ContinuerSiErreur)),
            kImpossible);
  // The value 9 was not stored: the field still has the setting of a new link.
  EXPECT_EQ(LP(seul, q)->Arrondi, TypeArrondi::PasDArrondi);
  EXPECT_EQ(Refus(Impl->ModifierArrondiClasseDePeriodeNotation(Un(seul), q, TypeArrondi::DemiPointSuperieur,
                                                               OOT_ContinuerSiErreur)),
            "");
  // The class rounding has a field of its own, ArrondiMoyClasseGroupe, distinct from the Arrondi
  // field checked just above for the students' rounding.
  EXPECT_EQ(LP(seul, q)->ArrondiMoyClasseGroupe, TypeArrondi::DemiPointSuperieur);
}

TEST_F(ServicesNotation, PeriodesActivesSautentSansErreur) {
  const uint32_t m = Matiere("Mathématiques");
  uint32_t q = 0;
  const uint32_t c = Promotion(q);
  const uint32_t pere = ServiceN(m), fils = ServiceN(m, pere);
  // Both start inactive but already linked to the period, so what changes below is the flag and
  // not the existence of the link.
  for (uint32_t s : {pere, fils}) {
    Public(s, c);
    LienPeriode(s, q, false);
  }
  // With this option the result carries a count of successes. A service that is skipped counts as
  // one too, so the count tells that no error occurred, and the flags have to be read to know what
  // was written.
  const auto actives = [&](std::vector<uint32_t> services, bool v) {
    return Succes(Impl->ModifierPeriodesActives(services, Un(q), v, OOT_ContinuerSiErreurRetourSucces));
  };
  // A sub-service is not activated where its parent is not.
  EXPECT_EQ(actives({fils}, true), 1);
  EXPECT_FALSE(LP(fils, q)->PeriodeActive);
  // Listed with it, the parent is activated first.
  EXPECT_EQ(actives({fils, pere}, true), 2);
  EXPECT_TRUE(LP(pere, q)->PeriodeActive);
  EXPECT_TRUE(LP(fils, q)->PeriodeActive);
  // A parent stays active while a sub-service is.
  EXPECT_EQ(actives({pere}, false), 1);
  EXPECT_TRUE(LP(pere, q)->PeriodeActive);
  // Listed with it, the sub-service goes first.
  EXPECT_EQ(actives({pere, fils}, false), 2);
  EXPECT_FALSE(LP(pere, q)->PeriodeActive);
  EXPECT_FALSE(LP(fils, q)->PeriodeActive);
  // An assignment in the period.
  const uint32_t devoir = Devoir(pere);
  const uint32_t dans = DevoirDans(devoir, c, q);
  // The flag cannot be changed while the period holds an assignment, and this too is a silent
  // skip: the count is 1 and the flag stays off.
  EXPECT_EQ(actives({pere}, true), 1);
  EXPECT_FALSE(LP(pere, q)->PeriodeActive);
  // The assignment and its placement are removed so that the next skip can be due to the closed
  // period alone.
  Racine->XiRelationDevoirRessourcePeriodeNotation()->SupprimerArticle(dans);
  Racine->XiDevoir()->SupprimerArticle(devoir);
  // A period closed for the promotion.
  ModifierArticle(*Racine->XiRelationRessourcePeriodeNotation(),
                  Racine->XiRelationRessourcePeriodeNotation()->GetRelation(c, q), false,
                  [](TypeRelationRessourcePeriodeNotation& r) { r.EstCloture = true; });
  EXPECT_EQ(actives({pere}, true), 1);
  EXPECT_FALSE(LP(pere, q)->PeriodeActive);
  // A missing period is an error.
  EXPECT_EQ(Refus(Impl->ModifierPeriodesActives(Un(pere), Un(9999), true, OOT_ContinuerSiErreur)), kInexistant);
}

// --- order and parent in the modules

TEST_F(ServicesNotation, ModifierOrdreGardeLesOrdresContinus) {
  const uint32_t m = Matiere("Mathématiques");
  const uint32_t c = Ressource(G::Classe);
  const uint32_t module = Module(c, "UE 1");
  std::vector<uint32_t> s;
  // Four top-level services at orders 0 to 3 in one module, the valid state from which the moves
  // start.
  for (uint32_t i = 0; i < 4; ++i) {
    s.push_back(ServiceN(m));
    Public(s.back(), c);
    Entree(s.back(), module, 0, i);
  }
  // Takes positions in s, not service numbers: {0, 3, 1, 2} expects s[0] at order 0, s[3] at 1,
  // s[1] at 2 and s[2] at 3.
  const auto attendu = [&](std::vector<int> ordre) {
    std::string t;
    for (size_t i = 0; i < ordre.size(); ++i)
      t += (i ? " " : "") + std::to_string(s[static_cast<size_t>(ordre[i])]) + ":" + std::to_string(i);
    return t;
  };
  // A move towards the front: the entry is taken out of 0 1 2 3 and put at position 1, so those
  // formerly at 1 and 2 shift back by one.
  Impl->ModifierOrdre(s[3], c, 1);
  EXPECT_EQ(Ordres(module, 0), attendu({0, 3, 1, 2}));
  // A move towards the end. The target is the final position: s[0] ends at 3 and the three others
  // each move forward by one.
  Impl->ModifierOrdre(s[0], c, 3);
  EXPECT_EQ(Ordres(module, 0), attendu({3, 1, 2, 0}));
  // With four entries the valid positions are 0 to 3. Position 4 is ignored without an exception,
  // not brought back to the last place.
  Impl->ModifierOrdre(s[2], c, 4);  // beyond the end: nothing
  EXPECT_EQ(Ordres(module, 0), attendu({3, 1, 2, 0}));
  // Sub-services move among their parent's entries only.
  const uint32_t f1 = ServiceN(m, s[1]), f2 = ServiceN(m, s[1]);
  // The orders under a parent start again at 0, independently of those at the top level.
  Entree(f1, module, s[1], 0);
  Entree(f2, module, s[1], 1);
  Impl->ModifierOrdre(f2, c, 0);
  EXPECT_EQ(Ordres(module, s[1]), std::to_string(f2) + ":0 " + std::to_string(f1) + ":1");
  // The top level is unchanged by the move among the sub-services.
  EXPECT_EQ(Ordres(module, 0), attendu({3, 1, 2, 0}));
  // A promotion whose module does not hold the service: nothing.
  const uint32_t autre = Ressource(G::Classe);
  // The target order 0 is valid and the service exists, so the lack of effect comes from the
  // promotion.
  Impl->ModifierOrdre(s[0], autre, 0);
  EXPECT_EQ(Ordres(module, 0), attendu({3, 1, 2, 0}));
  Refuses = {D::GererServiceNotation};
  // This operation works on a single service and raises the refusal, hence RefusLeve.
  EXPECT_EQ(RefusLeve([&] { Impl->ModifierOrdre(s[0], c, 0); }), kDroits);
}

TEST_F(ServicesNotation, ModifierPereGardeLesOrdresContinus) {
  const uint32_t m = Matiere("Mathématiques");
  uint32_t q = 0;
  const uint32_t c = Promotion(q);
  const uint32_t module = Module(c, "Mathématiques");
  // x starts as a sub-service of p, which gives p an existing entry for a newcomer to be placed
  // after.
  const uint32_t a = ServiceN(m), b = ServiceN(m), p = ServiceN(m), x = ServiceN(m, p);
  for (uint32_t s : {a, b, p, x}) Public(s, c);
  Entree(a, module, 0, 0);
  Entree(b, module, 0, 1);
  Entree(p, module, 0, 2);
  Entree(x, module, p, 0);
  const auto n = [](uint32_t s, int o) { return std::to_string(s) + ":" + std::to_string(o); };
  // The service leaves order 1 at the top level, so p drops from 2 to 1 to close the gap; under p
  // it is placed after x, at order 1.
  EXPECT_EQ(Refus(Impl->ModifierPere(Un(b), p, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Racine->XiRelationServicesNotation()->GetServicePere(b), p);
  EXPECT_EQ(Ordres(module, 0), n(a, 0) + " " + n(p, 1));
  EXPECT_EQ(Ordres(module, p), n(x, 0) + " " + n(b, 1));
  // Back to the top level, at the end.
  EXPECT_EQ(Refus(Impl->ModifierPere(Un(x), 0, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Racine->XiRelationServicesNotation()->GetServicePere(x), 0u);
  EXPECT_EQ(Ordres(module, 0), n(a, 0) + " " + n(p, 1) + " " + n(x, 2));
  // With x gone from order 0, b moves from 1 to 0 under p.
  EXPECT_EQ(Ordres(module, p), n(b, 0));
  // From one parent to another.
  EXPECT_EQ(Refus(Impl->ModifierPere(Un(b), a, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Ordres(module, p), "");
  EXPECT_EQ(Ordres(module, a), n(b, 0));
  // A move between two parents leaves the top level as it was, since b had no entry there.
  EXPECT_EQ(Ordres(module, 0), n(a, 0) + " " + n(p, 1) + " " + n(x, 2));
  // Refusals: itself, a service with sub-services, a sub-service as parent.
  EXPECT_EQ(Refus(Impl->ModifierPere(Un(p), p, OOT_ContinuerSiErreur)), kElement);
  // At this point a has b beneath it. Putting a under p would make three levels, and services have
  // two.
  EXPECT_EQ(Refus(Impl->ModifierPere(Un(a), p, OOT_ContinuerSiErreur)), kElement);
  // The opposite way to a third level: b is itself a sub-service of a and cannot receive one.
  EXPECT_EQ(Refus(Impl->ModifierPere(Un(x), b, OOT_ContinuerSiErreur)), kElement);
  EXPECT_EQ(Racine->XiRelationServicesNotation()->GetServicePere(x), 0u);
}

TEST_F(ServicesNotation, ModifierModuleDeplaceLeServiceEtSesSousServices) {
  const uint32_t m = Matiere("Mathématiques");
  uint32_t q = 0;
  const uint32_t c = Promotion(q);
  // The first module carries the subject's label and the second does not. That difference decides
  // whether a module left empty may be deleted.
  const uint32_t ancien = Module(c, "Mathématiques"), nouveau = Module(c, "UE 2");
  // A service already occupies order 0 of the target module, so the moved one must be added after
  // it and not start again at 0.
  const uint32_t deja = ServiceN(m);
  Public(deja, c);
  Entree(deja, nouveau, 0, 0);
  const uint32_t s = ServiceN(m), f = ServiceN(m, s);
  Public(s, c);
  Public(f, c);
  Entree(s, ancien, 0, 0);
  Entree(f, ancien, s, 0);
  // Refusals first: a sub-service, a resource that is no promotion, a module
  // of a promotion the service does not cover.
  const uint32_t autre = Ressource(G::Classe);
  const uint32_t moduleAutre = Module(autre, "UE 3");
  EXPECT_EQ(Refus(Impl->ModifierModule(Un(f), c, nouveau, OOT_ContinuerSiErreur)), kImpossible);
  EXPECT_EQ(Refus(Impl->ModifierModule(Un(s), Ressource(G::Groupe), nouveau, OOT_ContinuerSiErreur)), kImpossible);
  EXPECT_EQ(Refus(Impl->ModifierModule(Un(s), c, moduleAutre, OOT_ContinuerSiErreur)), kImpossible);
  // The refused calls did not reach the point of deleting a module.
  EXPECT_TRUE(Journal.empty());

  EXPECT_EQ(Refus(Impl->ModifierModule(Un(s), c, nouveau, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Ordres(nouveau, 0), std::to_string(deja) + ":0 " + std::to_string(s) + ":1");
  // The sub-service was not listed in the call; it moved with its parent and is still placed under
  // it.
  EXPECT_EQ(Ordres(nouveau, s), std::to_string(f) + ":0");
  // The old module, left empty and named after the subject, goes.
  EXPECT_EQ(Journal, std::vector<std::string>{"Module.Supprimer " + Texte({ancien}) + " " +
                                              std::to_string(OOT_ContinuerSiErreur)});
  EXPECT_FALSE(Racine->XiModuleNotation()->ArticleExiste(ancien));
}

// --- kinds of marking

TEST_F(ServicesNotation, GenresDeNotation) {
  const uint32_t m = Matiere("Mathématiques");
  const uint32_t s = ServiceN(m), f = ServiceN(m, s);
  // Created in this order so that k1 is the lowest; the choice of default below goes by the
  // number.
  const uint32_t k1 = Genre(), k2 = Genre(), k3 = Genre();
  // Builds one item in the format of Genres. The coefficient 256 is what a kind gets when it is
  // added, and 0x300 in the calls appears as 768 in the text.
  const auto k = [](uint32_t g, bool defaut, int coefficient = 256) {
    return std::to_string(g) + (defaut ? "*" : "") + "/" + std::to_string(coefficient);
  };
  // Given in any order, the lowest becomes the default; the sub-service follows.
  EXPECT_EQ(Refus(Impl->AjouterGenresDeNotation(Un(s), std::vector<uint32_t>{k2, k1}, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Genres(s), k(k1, true) + " " + k(k2, false));
  EXPECT_EQ(Genres(f), Genres(s));
  EXPECT_EQ(Refus(Impl->AjouterGenresDeNotation(Un(s), Un(k3), OOT_ContinuerSiErreur)), "");
  // Adding to a service that already has kinds leaves its default where it was.
  EXPECT_EQ(Genres(s), k(k1, true) + " " + k(k2, false) + " " + k(k3, false));
  // Kinds are managed on the parent alone; the sub-service receives them from it and refuses a
  // direct change, here and in the operations below.
  EXPECT_EQ(Refus(Impl->AjouterGenresDeNotation(Un(f), Un(k3), OOT_ContinuerSiErreur)), kElement);

  EXPECT_EQ(Refus(Impl->ModifierCoefficientDeGenreNotation(Un(s), k2, 0x0300, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Genres(f), k(k1, true) + " " + k(k2, false, 0x300) + " " + k(k3, false));
  EXPECT_EQ(Refus(Impl->ModifierCoefficientDeGenreNotation(Un(f), k2, 0x0100, OOT_ContinuerSiErreur)), kElement);

  EXPECT_EQ(Refus(Impl->ModifierGenreParDefautDeService(Un(s), k3, OOT_ContinuerSiErreur)), "");
  // The star moves from k1 to k3 and the coefficients stay, k2 keeping its 0x300. There must be
  // one default at a time, so the old one loses its flag in the same operation.
  EXPECT_EQ(Genres(s), k(k1, false) + " " + k(k2, false, 0x300) + " " + k(k3, true));
  EXPECT_EQ(Genres(f), Genres(s));
  // A kind that exists but was not added to the service, and so cannot become its default.
  const uint32_t k4 = Genre();
  EXPECT_EQ(Refus(Impl->ModifierGenreParDefautDeService(Un(s), k4, OOT_ContinuerSiErreur)), kElement);
  EXPECT_EQ(Refus(Impl->ModifierGenreParDefautDeService(Un(f), k1, OOT_ContinuerSiErreur)), kElement);
  // Here a missing service gives kElement, unlike the single-field operations, which report
  // "Article inexistant".
  EXPECT_EQ(Refus(Impl->ModifierGenreParDefautDeService(Un(9999), k1, OOT_ContinuerSiErreur)), kElement);

  // The default removed: the first remaining kind takes over, on both.
  EXPECT_EQ(Refus(Impl->EnleverGenresDeNotation(Un(s), Un(k3), OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Genres(s), k(k1, true) + " " + k(k2, false, 0x300));
  EXPECT_EQ(Genres(f), Genres(s));
  // A kind an assignment uses (of the sub-service too) stays.
  const uint32_t devoir = Devoir(f, k2);
  EXPECT_EQ(Refus(Impl->EnleverGenresDeNotation(Un(s), Un(k2), OOT_ContinuerSiErreur)), kElement);
  // Once the assignment is gone k2 is free again, which leaves the following removals to be
  // decided by the other rules.
  Racine->XiDevoir()->SupprimerArticle(devoir);
  EXPECT_EQ(Refus(Impl->EnleverGenresDeNotation(Un(s), Un(k1), OOT_ContinuerSiErreur)), "");
  // k2 becomes the default because it is all that remains, and keeps the coefficient it was given
  // earlier.
  EXPECT_EQ(Genres(s), k(k2, true, 0x300));
  EXPECT_EQ(Genres(f), Genres(s));
  // The only kind stays.
  EXPECT_EQ(Refus(Impl->EnleverGenresDeNotation(Un(s), Un(k2), OOT_ContinuerSiErreur)), kElement);
  // A service that has kinds must keep one, as there would be no default left otherwise.
  EXPECT_EQ(Genres(s), k(k2, true, 0x300));

  Refuses = {D::GererServiceNotation};
  EXPECT_EQ(Refus(Impl->AjouterGenresDeNotation(Un(s), Un(k1), OOT_ContinuerSiErreur)), kDroits);
  EXPECT_EQ(Genres(s), k(k2, true, 0x300));
}

// A new default whose last write, on the sub-service, fails: the service's
// own kinds, written before it, are as they were (one default, the old
// one); without the failure both move.
TEST_F(ServicesNotation, GenreParDefautEnEchecSurLeSousServiceAnnuleLeService) {
  const uint32_t m = Matiere("Mathématiques");
  const uint32_t s = ServiceN(m), f = ServiceN(m, s);
  const uint32_t k1 = Genre(), k2 = Genre();
  // ASSERT rather than EXPECT: the rest of the test has no meaning if the two kinds are not in
  // place.
  ASSERT_EQ(Refus(Impl->AjouterGenresDeNotation(Un(s), std::vector<uint32_t>{k1, k2}, OOT_ContinuerSiErreur)), "");
  const std::string avant = Genres(s);
  ASSERT_EQ(avant, std::to_string(k1) + "*/256 " + std::to_string(k2) + "/256");
  ASSERT_EQ(Genres(f), avant);
  TXiRelationServiceNotationGenreNotation* relations = Racine->XiRelationServiceNotationGenreNotation();
  // The sub-service's relation to the new default. The parent's relations are written before it,
  // so a failure here comes when there is already something to roll back.
  const uint32_t derniere = relations->GetRelation(f, k2);
  ASSERT_NE(derniere, 0u);
  {
    // Stands in front of the table's real persistence and refuses the write of this one relation,
    // so the failure happens in the middle of a real transaction.
    Intf<IPersistanceXi> panne(Nouveau<essai_services::TPersistanceEnPanne>(relations, derniere));
    // Put in place for the length of this block. The guard is declared after the failing
    // persistence and is therefore destroyed before it, so the table is not left using an object
    // that is gone.
    essai_services::TGardePersistance garde(relations, panne.get());
    EXPECT_EQ(Refus(Impl->ModifierGenreParDefautDeService(Un(s), k2, OOT_ContinuerSiErreur)), "Écriture refusée");
  }
  // The failure must close the transaction as well as undo the writes; one left open would take in
  // the next operation.
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_EQ(Genres(s), avant);
  EXPECT_EQ(Genres(f), avant);

  // The same call once the failing persistence is removed. Its success shows that the earlier
  // refusal came from the write and that nothing was left in the way.
  EXPECT_EQ(Refus(Impl->ModifierGenreParDefautDeService(Un(s), k2, OOT_ContinuerSiErreur)), "");
  EXPECT_EQ(Genres(s), std::to_string(k1) + "/256 " + std::to_string(k2) + "*/256");
  EXPECT_EQ(Genres(f), Genres(s));
}

// --- publics

TEST_F(ServicesNotation, AjouterUnRegroupementAjouteDAbordSesMembres) {
  const uint32_t m = Matiere("Mathématiques");
  uint32_t q1 = 0, q2 = 0;
  const uint32_t c1 = Promotion(q1), c2 = Promotion(q2);
  const uint32_t g = Ressource(G::Groupe);
  Membre(g, c1);
  Membre(g, c2);
  const uint32_t s = ServiceN(m);
  EXPECT_EQ(Refus(Impl->AjouterRessources(Un(s), Un(g), OOT_ContinuerSiErreur)), "");
  // The grouping alone was asked for, and its two member promotions are publics in their own
  // right, added ahead of it.
  EXPECT_EQ(Texte(Publics(s)), Texte({c1, c2, g}));
  // The periods come from the promotions, and the year is added to them once.
  EXPECT_EQ(Texte(Periodes(s)), Texte({0, q1, q2}));
  EXPECT_TRUE(LP(s, q1)->PeriodeActive);
  EXPECT_TRUE(LP(s, q2)->PeriodeActive);
  // One module per promotion, named after the subject, and none for the grouping, which has no
  // modules of its own here.
  EXPECT_EQ(Journal, (std::vector<std::string>{"Module.Creer Mathématiques " + std::to_string(c1),
                                               "Module.Creer Mathématiques " + std::to_string(c2)}));
  for (uint32_t c : {c1, c2}) {
    const uint32_t module = Racine->XiModuleNotation()->GetModuleParLibelle(c, "Mathématiques");
    EXPECT_EQ(Ordres(module, 0), std::to_string(s) + ":0");
  }

  // A sub-service: its parent takes an entry in the module too.
  const uint32_t f = ServiceN(m, s);
  // The new promotion is given to the sub-service alone; its parent s does not have it at this
  // point.
  uint32_t q3 = 0;
  const uint32_t c3 = Promotion(q3);
  EXPECT_EQ(Refus(Impl->AjouterRessources(Un(f), Un(c3), OOT_ContinuerSiErreur)), "");
  const uint32_t module3 = Racine->XiModuleNotation()->GetModuleParLibelle(c3, "Mathématiques");
  // The entry of the parent is what the sub-service's entry hangs under, so it has to exist even
  // though s was not listed.
  EXPECT_EQ(Ordres(module3, 0), std::to_string(s) + ":0");
  EXPECT_EQ(Ordres(module3, s), std::to_string(f) + ":0");

  // A grouping one of whose promotions has no period adds nothing.
  const uint32_t sansPeriode = Ressource(G::Classe);
  const uint32_t g2 = Ressource(G::Groupe);
  Membre(g2, c1);
  Membre(g2, sansPeriode);
  const uint32_t s2 = ServiceN(m);
  EXPECT_EQ(Refus(Impl->AjouterRessources(Un(s2), Un(g2), OOT_ContinuerSiErreur)), "");
  // No error is reported, and even c1, which does have a period, was not added: the grouping is
  // taken whole or not at all.
  EXPECT_TRUE(Publics(s2).empty());
  // A room is refused.
  EXPECT_EQ(Refus(Impl->AjouterRessources(Un(s2), Un(Ressource(G::Salle)), OOT_ContinuerSiErreur)), kImpossible);
}

TEST_F(ServicesNotation, PublicAuxPeriodesToutesClosesRefuseEtAnnule) {
  const uint32_t m = Matiere("Mathématiques");
  uint32_t q = 0;
  const uint32_t c = Promotion(q, true);
  // A teacher brings no period, so this first pair can be added before the promotion is refused.
  const uint32_t prof = Ressource(G::Professeur);
  const uint32_t s = ServiceN(m);
  // Counted before the call, to show that a module created on the way is undone with the rest.
  const uint32_t modules = Racine->XiModuleNotation()->GetNbArticles();
  EXPECT_EQ(Refus(Impl->AjouterRessources(Un(s), std::vector<uint32_t>{prof, c}, OOT_ContinuerSiErreur)), kElement);
  // The teacher's pair stays; the promotion's rolled back whole.
  EXPECT_EQ(Texte(Publics(s)), Texte({prof}));
  EXPECT_TRUE(Periodes(s).empty());
  // The recorder writes modules into the same database, so its record falls under the same
  // rollback as the service's own.
  EXPECT_EQ(Racine->XiModuleNotation()->GetNbArticles(), modules);
  EXPECT_EQ(Racine->XiRelationServiceNotationModuleNotation()->GetNbArticles(), 0u);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServicesNotation, EnleverUnePromotion) {
  const uint32_t m = Matiere("Mathématiques");
  // The first promotion has q1 and q2, the second q2 and q3. Sharing q2 is what separates a period
  // to remove from one to keep.
  const uint32_t q1 = Periode(), q2 = Periode(), q3 = Periode();
  const uint32_t c1 = Ressource(G::Classe), c2 = Ressource(G::Classe);
  PeriodeDe(c1, q1);
  PeriodeDe(c1, q2);
  PeriodeDe(c2, q2);
  PeriodeDe(c2, q3);
  const uint32_t g = Ressource(G::Groupe);
  // The grouping holds c1 and not c2, so it is affected by the removal of c1.
  Membre(g, c1);
  const uint32_t m1 = Module(c1, "Mathématiques"), m2 = Module(c2, "Mathématiques");
  // A second service in the first module, at order 1, shows both that the orders close up and that
  // a module still in use is not deleted.
  const uint32_t autre = ServiceN(m);
  Public(autre, c1);
  const uint32_t s = ServiceN(m);
  for (uint32_t r : {c1, c2, g}) Public(s, r);
  for (uint32_t q : {0u, q1, q2, q3}) LienPeriode(s, q);
  Entree(s, m1, 0, 0);
  Entree(autre, m1, 0, 1);
  Entree(s, m2, 0, 0);
  // Removing c1 takes away q1 only: q2 still comes from c2, q3 was never c1's, and the year stays.
  EXPECT_EQ(Succes(Impl->EnleverRessources(Un(s), Un(c1), OOT_ContinuerSiErreurRetourSucces)), 1);
  // Only the period no other promotion brings goes; the groupings that
  // hold the promotion go too.
  EXPECT_EQ(Texte(Periodes(s)), Texte({0, q2, q3}));
  EXPECT_EQ(Texte(Publics(s)), Texte({c2}));
  // The module entry the promotion alone covered goes; the others close up.
  EXPECT_EQ(Ordres(m1, 0), std::to_string(autre) + ":0");
  // The entry in the other promotion's module is untouched.
  EXPECT_EQ(Ordres(m2, 0), std::to_string(s) + ":0");
  EXPECT_TRUE(Journal.empty());  // the module still holds a service

  // The last public of a service with periods stays, and that is a success.
  EXPECT_EQ(Succes(Impl->EnleverRessources(Un(s), Un(c2), OOT_ContinuerSiErreurRetourSucces)), 1);
  EXPECT_EQ(Texte(Publics(s)), Texte({c2}));
  EXPECT_EQ(Texte(Periodes(s)), Texte({0, q2, q3}));

  // Without that rule (a second public gone first), the emptied module named
  // after the subject is deleted.
  const uint32_t s2 = ServiceN(m);
  Public(s2, c2);
  Entree(s2, m2, 0, 1);
  // Takes s out of the second module directly, leaving s2 as its one service. Removing s2's
  // promotion then empties the module.
  Racine->XiRelationServiceNotationModuleNotation()->SupprimerArticle(
      Racine->XiRelationServiceNotationModuleNotation()->GetRelation(s, m2));
  EXPECT_EQ(Succes(Impl->EnleverRessources(Un(s2), Un(c2), OOT_ContinuerSiErreurRetourSucces)), 1);
  EXPECT_TRUE(Publics(s2).empty());
  EXPECT_EQ(Journal, std::vector<std::string>{"Module.Supprimer " + Texte({m2}) + " " +
                                              std::to_string(OOT_ContinuerSiErreur)});
}

TEST_F(ServicesNotation, EnleverUnePromotionRefuseeAvecDesDevoirs) {
  uint32_t q = 0;
  const uint32_t c1 = Promotion(q), c2 = Ressource(G::Classe);
  // Both promotions have the same period, and the second one remains, so neither the loss of a
  // period nor the last-public rule stands in the way of the removal.
  PeriodeDe(c2, q);
  const uint32_t s = ServiceN(Matiere("Mathématiques")), f = ServiceN(SN(s).NumeroMatiere, s);
  Public(s, c1);
  Public(s, c2);
  // The assignment belongs to the sub-service and is not placed in any period. It still blocks the
  // removal on the parent, so the check covers the sub-services' assignments as well.
  Devoir(f);
  EXPECT_EQ(Refus(Impl->EnleverRessources(Un(s), Un(c1), OOT_ContinuerSiErreur)), kElement);
  // The refused removal leaves both pairs in place.
  EXPECT_EQ(Texte(Publics(s)), Texte({c1, c2}));
}

}  // namespace kc::essai_services_notation_attributs
