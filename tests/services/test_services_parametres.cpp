// The parameter services on a local root with real transactions: the
// administrator rule on calls from outside (every operation of the five
// services, refused without changing the value; inside calls and
// administrators pass; without a connected user nobody administers), the
// published HTML file kept in the program's HTML folder, the SMS prefix,
// the default unavailabilities stored as sets, the marking scale and the
// thresholds above it (16-bit comparison; rolled back whole when a write
// fails), the occupation-cache notice of the apprenticeship-centre mode, and
// the journal's clean-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "core/rpc/InvocateurMultiple.h"
#include "model/ArithmetiqueNotes.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceParametres.h"
#include "tests/services/PersistanceEnPanneEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services_parametres {

using essai_services::Refus;

using essai_services::TAvecAdministrateur;
using essai_services::TPersistanceEnPanne;

// Counts the occupation-cache notices it receives.
class TEcouteurOccupation : public TImplemente<TObjetInterfacable, INotifCacheOccupationRessources> {
 public:
  TEcouteurOccupation() : TImplemente(true) {}
  void CacheOccupationAMettreAjour() override { ++Recus; }
  // Never reset: a test reads it as a running total, so after two notified calls it expects 2.
  int Recus = 0;
};

// Counts the clean-ups asked of the base's course journal.
class TJournalCompteur : public TJournalisationOperationCours {
 public:
  // The count belongs to the caller and is reached by pointer: the journal itself is handed to the
  // root in a unique_ptr, and the test still has to read the count afterwards.
  explicit TJournalCompteur(int* nettoyages) : FNettoyages(nettoyages) {}
  void JournaliserOperation(int32_t, bool, uint32_t) override {}
  void JournaliserResultat(const std::string&, int32_t, uint32_t) override {}
  void SupprimerJournauxInutiles() override { ++*FNettoyages; }

 private:
  int* FNettoyages;
};

// Fixture whose five services take their answer about administrators from one flag. Calls go
// through the interfaces found in the list, and results are read straight from the root's
// parameter blocks, so a test never relies on what a service says about itself. The members are
// public because the lambdas of Operations() reach them from outside the class.
class ServicesParametres : public essai_services::RacineDesServices {
 public:
  void SetUp() override {
    // The factory has to be in place before the base SetUp, which makes the root and with it the
    // invoker manager; Ecouter() later casts that manager to the client-server type. It is global
    // to TBaseXi, hence the reset to null right after, so that roots made by other fixtures are
    // not affected.
    TBaseXi::SetFabriqueGestionnaireInvocateurs(&CreerGestionnaireInvocateursMultiplesCS);
    RacineDesServices::SetUp();
    TBaseXi::SetFabriqueGestionnaireInvocateurs(nullptr);
    // Each service receives the address of the fixture's flag, not its value: a test that changes
    // Administrateur changes the answer of all five services from the next call on, without
    // building them again.
    Service<TAvecAdministrateur<TServiceParametresConfiguration>>()->Administrateur = &Administrateur;
    Service<TAvecAdministrateur<TServiceParametresIndispoParDefaut>>()->Administrateur = &Administrateur;
    Service<TAvecAdministrateur<TServiceParametresNotation>>()->Administrateur = &Administrateur;
    Service<TAvecAdministrateur<TServiceParametresPropriete>>()->Administrateur = &Administrateur;
    Service<TAvecAdministrateur<TServiceParametresStatutProfesseur>>()->Administrateur = &Administrateur;
    // The interfaces are looked up only after the services above have been made, since the list
    // can return only what has been added to it.
    Configuration = Liste.GetService<IServiceParametresConfiguration>();
    Indispos = Liste.GetService<IServiceParametresIndispoParDefaut>();
    Notation = Liste.GetService<IServiceParametresNotation>();
    Proprietes = Liste.GetService<IServiceParametresPropriete>();
    Statuts = Liste.GetService<IServiceParametresStatutProfesseur>();
    // A fatal failure here skips the test body but TearDown still runs, which is why TearDown
    // tests its pointers before using them.
    ASSERT_TRUE(Configuration && Indispos && Notation && Proprietes && Statuts);
    // The short accessors C(), I(), N(), P() and St() dereference these blocks without a check;
    // this line is what makes that valid in every test.
    ASSERT_TRUE(Racine->ParametresConfiguration() && Racine->ParametresIndispoParDefaut() &&
                Racine->ParametresNotation() && Racine->ParametresProprietes() &&
                Racine->ParametresStatutProfesseur());
  }
  void TearDown() override {
    // Only tests that called Ecouter() have a listener to withdraw. It must leave the invoker
    // while both are still held, so this comes before the references are dropped.
    if (Invocateur && Ecouteur)
      RetirerEcouteur(*Invocateur, Intf<INotifCacheOccupationRessources>(
                                       static_cast<INotifCacheOccupationRessources*>(Ecouteur.get())));
    // The fixture's references to the invoker and the services are given up before the base
    // TearDown takes down the root and the list they came from.
    Invocateur = nullptr;
    Configuration = nullptr;
    Indispos = nullptr;
    Notation = nullptr;
    Proprietes = nullptr;
    Statuts = nullptr;
    RacineDesServices::TearDown();
  }

  // Subscribes a counting listener to the occupation-cache notices. Call it before the operation
  // to be observed, since earlier notices are not counted. An ASSERT that fails in this helper
  // leaves the helper only and not the calling test.
  void Ecouter() {
    // GetInvocateurInterface is called on the client-server manager type, so the cast must
    // succeed; it does because SetUp installed the matching factory.
    auto* gestionnaire = dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(Racine->GestionnaireInvocateurs());
    ASSERT_NE(gestionnaire, nullptr);
    Invocateur = gestionnaire->GetInvocateurInterface<INotifCacheOccupationRessources>();
    ASSERT_TRUE(Invocateur);
    // Kept under its own class rather than as the interface, so that tests can read Recus; the
    // invoker is given the interface view of the same object, and TearDown withdraws it through
    // the same cast.
    Ecouteur = Intf<TEcouteurOccupation>(Nouveau<TEcouteurOccupation>());
    AjouterEcouteur(*Invocateur, Intf<INotifCacheOccupationRessources>(
                                     static_cast<INotifCacheOccupationRessources*>(Ecouteur.get())));
  }

  // Creates a subject and a marking service on it with the given eliminatory average, and returns
  // the service's number. The average is written directly in the table, so any 16-bit mark can be
  // set up, special values included.
  uint32_t ServiceNotation(uint16_t eliminatoire) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    // The counter moves once here and is reused for the label, so a first call gives code M1 and
    // label Matière 1. It keeps codes and labels distinct when a test creates several subjects on
    // one root.
    m.CodeMatiere = "M" + std::to_string(++Compteur);
    m.Libelle = "Matière " + std::to_string(Compteur);
    // The subject comes first because the service record stores its number.
    const uint32_t matiere = Racine->XiMatiere()->Creer(m);
    TypeServiceNotation s;
    Racine->XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = matiere;
    s.MoyenneEliminatoireECTS = eliminatoire;
    return Racine->XiServiceNotation()->Creer(s);
  }
  // Creates a module with the given threshold, attached to a class that the first call creates and
  // later calls reuse.
  uint32_t ModuleNotation(uint16_t seuil) {
    if (!Promotion) {
      TypeRessource r;
      Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Classe);
      r.Nom = "P1";
      r.Code = "P1";
      // Remembered for the whole test: a second class named P1 is never created.
      Promotion = Racine->XiRessource()->Creer(r);
    }
    TypeModuleNotation m;
    Racine->XiModuleNotation()->InitialiserArticle(m);
    // The counter is shared with ServiceNotation: a service followed by a module on a new fixture
    // gives M1 and then Module 2.
    m.Libelle = "Module " + std::to_string(++Compteur);
    m.NumeroRessource = Promotion;
    // The rank is the number of modules the class already has, so the first module gets 0 and a
    // second one beside it gets 1.
    m.Ordre = static_cast<uint32_t>(Racine->XiModuleNotation()->GetModulesDeRessource(Promotion).size());
    m.MoyenneSeuilECTS = seuil;
    return Racine->XiModuleNotation()->Creer(m);
  }
  // Reads the raw 16-bit mark, so special values such as PasEncoreNote or Absent compare directly
  // with composed marks. The number must be that of an existing record, as the result is
  // dereferenced.
  uint16_t Eliminatoire(uint32_t s) { return Racine->XiServiceNotation()->Donnees(s)->MoyenneEliminatoireECTS; }
  uint16_t Seuil(uint32_t m) { return Racine->XiModuleNotation()->Donnees(m)->MoyenneSeuilECTS; }

  // These accessors return the root's own blocks by reference: a read after a service call shows
  // what was really stored, and a write through them bypasses the service and its rule.
  TParametresConfiguration& C() { return *Racine->ParametresConfiguration(); }
  TParametresIndispoParDefaut& I() { return *Racine->ParametresIndispoParDefaut(); }
  TParametresNotation& N() { return *Racine->ParametresNotation(); }
  TParametresProprietes& P() { return *Racine->ParametresProprietes(); }
  TParametresStatutProfesseur& St() { return *Racine->ParametresStatutProfesseur(); }

  // False at the start, so a call from outside is refused until a test raises the flag. Calls from
  // inside do not depend on it.
  bool Administrateur = false;
  Intf<IServiceParametresConfiguration> Configuration;
  Intf<IServiceParametresIndispoParDefaut> Indispos;
  Intf<IServiceParametresNotation> Notation;
  Intf<IServiceParametresPropriete> Proprietes;
  Intf<IServiceParametresStatutProfesseur> Statuts;
  Intf<IInvocateurMultipleInterface> Invocateur;
  Intf<TEcouteurOccupation> Ecouteur;
  // Zero means that ModuleNotation has not yet created its class.
  uint32_t Promotion = 0;
  int Compteur = 0;
};

// One operation of a parameter service: its name, a call that changes a
// value, and that value read as text.
struct TypeOperation {
  // Also passed to the outside-call guard and compared by the test to pick out the operations that
  // write a fixed value, so it must match the spelling used there.
  const char* Nom;
  // Receives the fixture as an argument and captures nothing of it, which lets the table be built
  // by a free function and run on any fixture.
  std::function<void(ServicesParametres&)> Faire;
  std::function<std::string(ServicesParametres&)> Lire;
};

// Gives flags the same text form as numbers and names, so that one Lire signature serves every
// row.
std::string B(bool b) { return b ? "1" : "0"; }

// Builds the table that the administrator test walks through. Most rows derive the new value from
// the current one, by inverting a flag, adding to a number or alternating between two values, so
// that calling them twice changes the value twice. A new operation should do the same, or be added
// to the exceptions listed in that test.
std::vector<TypeOperation> Operations() {
  using F = ServicesParametres;
  // Turns a list into text, for instance {2, 4} into "2,4,". The row that uses it captures it by
  // copy, because the returned functions outlive this local variable.
  const auto places = [](const TTableauIntegerPartage& t) {
    std::string s;
    for (int32_t p : t.Valeurs()) s += std::to_string(p) + ",";
    return s;
  };
  return {
      {"ModifierLienSelonElevesAutresClasses", [](F& f) { f.Configuration->ModifierLienSelonElevesAutresClasses(!f.C().GetLienSelonElevesAutresClasses()); },
       [](F& f) { return B(f.C().GetLienSelonElevesAutresClasses()); }},
      {"ModifierActivationModuleEtCursus", [](F& f) { f.Configuration->ModifierActivationModuleEtCursus(!f.C().GetModulesEtCursusActives()); },
       [](F& f) { return B(f.C().GetModulesEtCursusActives()); }},
      {"ModifierSuiviModificationPageHTML", [](F& f) { f.Configuration->ModifierSuiviModificationPageHTML(!f.C().GetSuiviModificationPageHTML()); },
       [](F& f) { return B(f.C().GetSuiviModificationPageHTML()); }},
      {"ModifierActivationCFA", [](F& f) { f.Configuration->ModifierActivationCFA(!f.C().GetCFAActive()); },
       [](F& f) { return B(f.C().GetCFAActive()); }},
      {"ModifierFichierRacineHTML", [](F& f) { f.Configuration->ModifierFichierRacineHTML(DossierHTMLProgramme() + "/autre/index.htm"); },
       [](F& f) { return f.C().GetNomFichierHTML(); }},
      {"ModifierGestionParEleves", [](F& f) { f.Configuration->ModifierGestionParEleves(!f.C().GetGestionParEleves()); },
       [](F& f) { return B(f.C().GetGestionParEleves()); }},
      {"ModifierGestionDesStages", [](F& f) { f.Configuration->ModifierGestionDesStages(!f.C().GetGestionDesStages()); },
       [](F& f) { return B(f.C().GetGestionDesStages()); }},
      {"ModifierGestionEffectif", [](F& f) { f.Configuration->ModifierGestionEffectif(!f.C().GetGestionEffectif()); },
       [](F& f) { return B(f.C().GetGestionEffectif()); }},
      {"ModifierConserverTrace", [](F& f) { f.Configuration->ModifierConserverTrace(!f.C().GetConserverTrace()); },
       [](F& f) { return B(f.C().GetConserverTrace()); }},
      {"ModifierJoursConservationJournal", [](F& f) { f.Configuration->ModifierJoursConservationJournal(f.C().GetJoursConservationJournaux() + 3); },
       [](F& f) { return std::to_string(f.C().GetJoursConservationJournaux()); }},
      {"ModifierIndicatifSMSDefaut", [](F& f) { f.Configuration->ModifierIndicatifSMSDefaut("+41"); },
       [](F& f) { return f.C().GetIndicatifSMSDefaut(); }},
      {"ModifierGenreLibelleGrille",
       [](F& f) { f.Configuration->ModifierGenreLibelleGrille(f.C().GetGenreLibelleGrille() == glg_Horaire ? glg_Sequence : glg_Horaire); },
       [](F& f) { return std::to_string(f.C().GetGenreLibelleGrille()); }},
      {"ModifierTailleMaximalePieceJointe", [](F& f) { f.Configuration->ModifierTailleMaximalePieceJointe(f.C().GetTailleMaximalePieceJointe() + 7); },
       [](F& f) { return std::to_string(f.C().GetTailleMaximalePieceJointe()); }},
      {"ModifierDeviseCoutHoraire",
       [](F& f) { f.Configuration->ModifierDeviseCoutHoraire(f.C().GetDeviseCoutHoraire() == DCH_Euro ? DCH_Dollar : DCH_Euro); },
       [](F& f) { return std::to_string(f.C().GetDeviseCoutHoraire()); }},
      {"ModifierIndispoParDefaut",
       [](F& f) {
         // Given out of order on purpose: the lists are stored sorted, so the row reads back as
         // "2,4,/9,". The slash keeps a place that moved from one list to the other from giving
         // the same text.
         const int32_t indispo[] = {4, 2}, voeu[] = {9};
         f.Indispos->ModifierIndispoParDefaut(ProfesseurEx, indispo, voeu);
       },
       [=](F& f) { return places(f.I().GetIndispoParDefautProfesseur()) + "/" + places(f.I().GetVoeuParDefautProfesseur()); }},
      {"ModifierBaremeNotation", [](F& f) { f.Notation->ModifierBaremeNotation(f.N().GetBaremeNotation() == 20 ? 40 : 20); },
       [](F& f) { return std::to_string(f.N().GetBaremeNotation()); }},
      {"ModifierProfService", [](F& f) { f.Notation->ModifierProfService(!f.N().GetProfService()); },
       [](F& f) { return B(f.N().GetProfService()); }},
      {"ModifierMoyenneMatiere", [](F& f) { f.Notation->ModifierMoyenneMatiere(!f.N().GetMoyenneMatiere()); },
       [](F& f) { return B(f.N().GetMoyenneMatiere()); }},
      {"ModifierAvecSousService", [](F& f) { f.Notation->ModifierAvecSousService(!f.N().GetAvecSousService()); },
       [](F& f) { return B(f.N().GetAvecSousService()); }},
      {"ModifierMoyenneSousService", [](F& f) { f.Notation->ModifierMoyenneSousService(!f.N().GetMoyenneSousService()); },
       [](F& f) { return B(f.N().GetMoyenneSousService()); }},
      {"ModifierAppreciationSousService", [](F& f) { f.Notation->ModifierAppreciationSousService(!f.N().GetAppreciationSousService()); },
       [](F& f) { return B(f.N().GetAppreciationSousService()); }},
      {"ModifierProfSousService", [](F& f) { f.Notation->ModifierProfSousService(!f.N().GetProfSousService()); },
       [](F& f) { return B(f.N().GetProfSousService()); }},
      {"ModifierMatiereSousService", [](F& f) { f.Notation->ModifierMatiereSousService(!f.N().GetMatiereSousService()); },
       [](F& f) { return B(f.N().GetMatiereSousService()); }},
      {"ModifierVersionHebergee", [](F& f) { f.Proprietes->ModifierVersionHebergee(!f.P().GetVersionHebergee()); },
       [](F& f) { return B(f.P().GetVersionHebergee()); }},
      {"ModifierVerificationBaseNecessaire",
       [](F& f) { f.Proprietes->ModifierVerificationBaseNecessaire(!f.P().GetVerificationBaseNecessaire()); },
       [](F& f) { return B(f.P().GetVerificationBaseNecessaire()); }},
      {"ModifierNbMoisParDefaut", [](F& f) { f.Statuts->ModifierNbMoisParDefaut(f.St().GetNbMoisParDefaut() + 1); },
       [](F& f) { return std::to_string(f.St().GetNbMoisParDefaut()); }},
      {"ModifierT3MinParDefaut", [](F& f) { f.Statuts->ModifierT3MinParDefaut(f.St().GetT3MinParDefaut() + 1); },
       [](F& f) { return std::to_string(f.St().GetT3MinParDefaut()); }},
      {"ModifierCycleT1", [](F& f) { f.Statuts->ModifierCycleT1(f.St().GetCycleT1() + 1); },
       [](F& f) { return std::to_string(f.St().GetCycleT1()); }},
      {"ModifierSeuilHSS", [](F& f) { f.Statuts->ModifierSeuilHSS(f.St().GetSeuilHSS() + 1); },
       [](F& f) { return std::to_string(f.St().GetSeuilHSS()); }},
      {"ModifierMaxHSS", [](F& f) { f.Statuts->ModifierMaxHSS(f.St().GetMaxHSS() + 1); },
       [](F& f) { return std::to_string(f.St().GetMaxHSS()); }},
      {"ModifierSeuilHSA", [](F& f) { f.Statuts->ModifierSeuilHSA(f.St().GetSeuilHSA() + 1); },
       [](F& f) { return std::to_string(f.St().GetSeuilHSA()); }},
      {"ModifierMaxHSA", [](F& f) { f.Statuts->ModifierMaxHSA(f.St().GetMaxHSA() + 1); },
       [](F& f) { return std::to_string(f.St().GetMaxHSA()); }},
  };
}

// Called from outside, each operation needs an administrator of the data
// server: refused otherwise with the value unchanged; the same call from
// inside, or an administrator's from outside, changes it.
TEST_F(ServicesParametres, AppelExterieurReserveAuxAdministrateurs) {
  // All rows run on one fixture, each starting from the values the former ones left. Every row
  // makes three calls: outside without rights, inside without rights, then outside with rights.
  for (const TypeOperation& o : Operations()) {
    SCOPED_TRACE(o.Nom);
    // Reset for each row, since the previous one ended with the flag raised.
    Administrateur = false;
    const std::string avant = o.Lire(*this);
    {
      // The call counts as coming from outside only while this guard lives; the closing brace ends
      // that before the value is read again.
      TGardeAppelExterieur exterieur(o.Nom);
      EXPECT_EQ(Refus([&] { o.Faire(*this); }), "Droits insuffisants");
    }
    EXPECT_EQ(o.Lire(*this), avant);
    // A refusal must not leave a transaction open, or the calls that follow would run inside it.
    EXPECT_FALSE(TransactionOuverte());

    // The flag is still false here, which shows that an inside call is accepted without an
    // administrator.
    o.Faire(*this);  // inside
    const std::string dedans = o.Lire(*this);
    // Also proves that the row really changes something: without this, the unchanged value after
    // the refusal would prove nothing.
    EXPECT_NE(dedans, avant);

    Administrateur = true;
    {
      TGardeAppelExterieur exterieur(o.Nom);
      EXPECT_EQ(Refus([&] { o.Faire(*this); }), "");
    }
    // These three write a constant, so the second accepted call stores what is already there and
    // only the absence of a refusal can be checked. For the others the value moves again: a flag
    // goes 0, 1, 0 and the journal's days go n, n+3, n+6.
    if (std::string(o.Nom) != "ModifierFichierRacineHTML" && std::string(o.Nom) != "ModifierIndicatifSMSDefaut" &&
        std::string(o.Nom) != "ModifierIndispoParDefaut")
      EXPECT_NE(o.Lire(*this), dedans);
  }
}

// The clean-up of the journals is reserved the same way, and reaches the
// base's journal only when allowed.
TEST_F(ServicesParametres, NettoyageDesJournaux) {
  Configuration->SupprimerLesJournauxInutiles();  // no journal: nothing
  int nettoyages = 0;
  // Registered under its base class, the type by which the journal is known to the root. The root
  // becomes the owner, while the count stays in this test.
  Racine->AjouterObjetParClasse<TJournalisationOperationCours>(
      std::unique_ptr<TJournalisationOperationCours>(new TJournalCompteur(&nettoyages)));
  {
    TGardeAppelExterieur exterieur("SupprimerLesJournauxInutiles");
    EXPECT_EQ(Refus([&] { Configuration->SupprimerLesJournauxInutiles(); }), "Droits insuffisants");
  }
  // The refusal has to come before the journal is reached, not after the clean-up has been done.
  EXPECT_EQ(nettoyages, 0);
  Configuration->SupprimerLesJournauxInutiles();
  EXPECT_EQ(nettoyages, 1);
}

// The real rule: without a connected user nobody administers the data
// server, so a call from outside is refused; from inside it passes.
TEST_F(ServicesParametres, SansUtilisateurConnecteRefuseDeLExterieur) {
  // Precondition of the whole test: the refusal below must come from the absence of a user and not
  // from a user lacking rights.
  ASSERT_EQ(Racine->GestionUtilisateurConnecte(), nullptr);
  // The plain class, without TAvecAdministrateur around it, so its answer does not come from the
  // fixture's flag.
  const auto* s = Service<TServiceParametresStatutProfesseur>();
  ASSERT_NE(s, nullptr);
  // Looked up again after the plain service was made. Statuts was obtained in SetUp, before that,
  // and is not the one to call here.
  Intf<IServiceParametresStatutProfesseur> reel = Liste.GetService<IServiceParametresStatutProfesseur>();
  const int32_t avant = St().GetCycleT1();
  {
    TGardeAppelExterieur exterieur("ModifierCycleT1");
    EXPECT_EQ(Refus([&] { reel->ModifierCycleT1(avant + 2); }), "Droits insuffisants");
  }
  EXPECT_EQ(St().GetCycleT1(), avant);
  reel->ModifierCycleT1(avant + 2);
  EXPECT_EQ(St().GetCycleT1(), avant + 2);
}

// Pages are written where the name says: it must stay in the program's HTML
// folder, with a file name and no way up.
TEST_F(ServicesParametres, FichierHTMLDansLeDossierDuProgramme) {
  const std::string dossier = DossierHTMLProgramme();
  const std::string initial = C().GetNomFichierHTML();
  ASSERT_TRUE(FichierHTMLAdmissible(initial, dossier)) << initial;  // the default is admissible
  // Both separators are accepted and both are watched for the way up. The folder's name followed
  // by "Autre" begins with the same characters but is a neighbouring folder, so comparing prefixes
  // alone would wrongly admit it. A name ending in a separator or in a lone dot designates no
  // file.
  const struct {
    std::string Nom;
    bool Admis;
  } cas[] = {
      {dossier + "/base/index.htm", true},
      {dossier + "\\base\\index.htm", true},
      {dossier + "/index.htm", true},
      {dossier + "/a/b/page.html", true},
      {"/srv/kc/index.htm", false},
      {dossier + "/../index.htm", false},
      {dossier + "/base/../../etc/passwd", false},
      {dossier + "\\..\\x.htm", false},
      {dossier, false},
      {dossier + "/", false},
      {dossier + "/base/", false},
      {dossier + "/base/.", false},
      {dossier + "Autre/index.htm", false},
      {"index.htm", false},
      {"", false},
  };
  // Each row checks the rule alone and then the service that applies it, so the two cannot drift
  // apart.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(FichierHTMLAdmissible(c.Nom, dossier), c.Admis);
    // Read again for each row, because admitted names stay stored. Once the four admitted rows
    // have passed, every refused one must leave the folder's /a/b/page.html in place.
    const std::string avant = C().GetNomFichierHTML();
    const std::string refus = Refus([&] { Configuration->ModifierFichierRacineHTML(c.Nom); });
    if (c.Admis) {
      EXPECT_EQ(refus, "");
      EXPECT_EQ(C().GetNomFichierHTML(), c.Nom);
    } else {
      EXPECT_EQ(refus, "Contexte d'appel incorrect");
      EXPECT_EQ(C().GetNomFichierHTML(), avant);
    }
  }
}

// Surrounding blanks go first, then a single leading plus: " +33 " becomes "+33" and then "33",
// while "++33" keeps its second plus. Blanks alone give an empty prefix, which is stored and not
// refused.
TEST_F(ServicesParametres, IndicatifSMSNormalise) {
  const struct {
    const char* Donne;
    const char* Stocke;
  } cas[] = {{" +33 ", "33"}, {"++33", "+33"}, {"44", "44"}, {"  ", ""}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Donne);
    Configuration->ModifierIndicatifSMSDefaut(c.Donne);
    EXPECT_EQ(C().GetIndicatifSMSDefaut(), c.Stocke);
  }
}

// Each list is stored sorted without duplicates; only teachers and classes
// have lists.
TEST_F(ServicesParametres, IndisponibilitesParDefautEnEnsembles) {
  const int32_t indispo[] = {5, 3, 5}, voeu[] = {8, 1, 8, 1};
  Indispos->ModifierIndispoParDefaut(ProfesseurEx, indispo, voeu);
  EXPECT_EQ(I().GetIndispoParDefautProfesseur().Valeurs(), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(I().GetVoeuParDefautProfesseur().Valeurs(), (std::vector<int32_t>{1, 8}));
  // The class lists are separate: writing the teachers' lists must not touch them.
  EXPECT_TRUE(I().GetIndispoParDefautClasse().EstVide());

  const int32_t indispoClasse[] = {7};
  // An empty list is a valid argument and is stored as an empty set.
  Indispos->ModifierIndispoParDefaut(ClasseEx, indispoClasse, {});
  EXPECT_EQ(I().GetIndispoParDefautClasse().Valeurs(), (std::vector<int32_t>{7}));
  EXPECT_TRUE(I().GetVoeuParDefautClasse().EstVide());

  const int32_t autre[] = {11, 12};
  // Another kind of resource is ignored without an exception, and the lists already stored must
  // stay as they are.
  Indispos->ModifierIndispoParDefaut(SalleEx, autre, autre);
  EXPECT_EQ(I().GetIndispoParDefautProfesseur().Valeurs(), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(I().GetIndispoParDefautClasse().Valeurs(), (std::vector<int32_t>{7}));
  EXPECT_TRUE(I().GetVoeuParDefautClasse().EstVide());
}

// The thresholds above the new scale: a marking service's eliminatory
// average becomes "not yet marked", a module's threshold half the scale;
// a scale outside 4 to 100 is not stored but still compared, as a 16-bit
// mark.
TEST_F(ServicesParametres, BaremeEtSeuils) {
  // Each row gives the scale asked for, the scale expected in the block, then both thresholds
  // before and after. Only a strictly higher threshold moves: with a scale of 20, 20.00 stays and
  // 20.01 does not. The special values Absent and Dispense are not treated as high marks. The
  // halves keep their decimals: 15 gives 7.50. When the scale wraps, the half is taken from the
  // wrapped value, so 300 gives 22.00 and not 150.00.
  const struct {
    int32_t Bareme;
    int32_t BaremeStocke;  // -1: unchanged
    uint16_t Eliminatoire, EliminatoireApres;
    uint16_t Seuil, SeuilApres;
  } cas[] = {
      {20, 20, ComposerNote(25, 0), PasEncoreNote, ComposerNote(25, 0), ComposerNote(10, 0)},
      {20, 20, ComposerNote(20, 0), ComposerNote(20, 0), ComposerNote(20, 0), ComposerNote(20, 0)},
      {20, 20, ComposerNote(20, 1), PasEncoreNote, ComposerNote(20, 1), ComposerNote(10, 0)},
      {20, 20, Absent, Absent, Dispense, Dispense},
      {15, 15, ComposerNote(15, 50), PasEncoreNote, ComposerNote(16, 0), ComposerNote(7, 50)},
      // 200 x 256 on 16 bits is 200.00: below it nothing moves.
      {200, -1, ComposerNote(25, 0), ComposerNote(25, 0), ComposerNote(150, 0), ComposerNote(150, 0)},
      {200, -1, ComposerNote(201, 0), PasEncoreNote, ComposerNote(201, 0), ComposerNote(100, 0)},
      // 300 x 256 on 16 bits is 44.00.
      {300, -1, ComposerNote(45, 0), PasEncoreNote, ComposerNote(45, 0), ComposerNote(22, 0)},
      {3, -1, ComposerNote(3, 50), PasEncoreNote, ComposerNote(2, 0), ComposerNote(2, 0)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Bareme);
    // Written directly in the block, so every row starts from 30, a scale no row asks for. Finding
    // 30 afterwards therefore means that the requested scale was not stored.
    N().SetBaremeNotation(30);
    const uint32_t s = ServiceNotation(c.Eliminatoire);
    const uint32_t m = ModuleNotation(c.Seuil);
    Notation->ModifierBaremeNotation(c.Bareme);
    EXPECT_EQ(N().GetBaremeNotation(), c.BaremeStocke < 0 ? 30 : c.BaremeStocke);
    EXPECT_EQ(Eliminatoire(s), c.EliminatoireApres);
    EXPECT_EQ(Seuil(m), c.SeuilApres);
    EXPECT_FALSE(TransactionOuverte());
    // The records are removed so that the next row's call meets only its own service and module,
    // and the class is again without modules.
    Racine->XiServiceNotation()->SupprimerArticle(s);
    Racine->XiModuleNotation()->SupprimerArticle(m);
  }
}

// A failure midway leaves the base as it was: the scale, and a service's
// eliminatory average changed before the module whose write fails, are
// back; the same call without the failure changes all three.
TEST_F(ServicesParametres, BaremeEnEchecAnnuleToutesSesModifications) {
  // Set before the block is bound to the transactions, so this starting value is no part of what a
  // rollback could undo.
  N().SetBaremeNotation(30);
  // The block bound to the transactions, as the network base binds it (this
  // fixture does not).
  struct TLiaison {
    TParametresNotation& Bloc;
    // Unbinds however the test ends, so that the block no longer points to the fixture's
    // transactions when TearDown runs.
    ~TLiaison() { Bloc.SetBaseTrans(nullptr); }
  } liaison{N()};
  N().SetBaseTrans(Transactions.get());
  // Both thresholds, 25.00 and 26.00, are above the new scale of 20, so the call has to rewrite
  // both records; otherwise the failing write would never be reached.
  const uint32_t s = ServiceNotation(ComposerNote(25, 0));
  const uint32_t m = ModuleNotation(ComposerNote(26, 0));
  {
    // Stands in front of the module table's persistence and fails for record m.
    Intf<IPersistanceXi> panne(Nouveau<TPersistanceEnPanne>(Racine->XiModuleNotation(), m));
    // Keeps the failing persistence in place only until the closing brace, so the later call
    // writes normally.
    essai_services::TGardePersistance garde(Racine->XiModuleNotation(), panne.get());
    // The text is that of the failed write: undoing the changes must not hide the cause from the
    // caller.
    EXPECT_EQ(Refus([&] { Notation->ModifierBaremeNotation(20); }), "Écriture refusée");
  }
  EXPECT_FALSE(TransactionOuverte());
  // The scale lives in a parameter block and not in a table; it comes back only because the block
  // was bound to the transactions above.
  EXPECT_EQ(N().GetBaremeNotation(), 30);
  EXPECT_EQ(Eliminatoire(s), ComposerNote(25, 0));
  EXPECT_EQ(Seuil(m), ComposerNote(26, 0));

  // The same call on the same records, which also shows that the rollback left the base able to
  // open and commit a new transaction.
  Notation->ModifierBaremeNotation(20);
  EXPECT_EQ(N().GetBaremeNotation(), 20);
  EXPECT_EQ(Eliminatoire(s), PasEncoreNote);
  EXPECT_EQ(Seuil(m), ComposerNote(10, 0));
}

// The apprenticeship-centre mode: off it creates no family; on or off, the
// occupation cache's subscribers are told.
TEST_F(ServicesParametres, ActivationCFANotifieLeCacheOccupation) {
  Ecouter();
  // The mode starts off, so the first call below changes nothing, yet it must still send its
  // notice.
  ASSERT_FALSE(C().GetCFAActive());
  Configuration->ModifierActivationCFA(false);
  EXPECT_EQ(Ecouteur->Recus, 1);
  // Checked between the two calls, since it is the call with false that must create no family.
  EXPECT_TRUE(Racine->XiFamille()->GetNumerosArticles().empty());
  Configuration->ModifierActivationCFA(true);
  EXPECT_EQ(Ecouteur->Recus, 2);
  EXPECT_TRUE(C().GetCFAActive());
}

}  // namespace kc::essai_services_parametres
