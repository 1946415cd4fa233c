// The update prompts of both families against a recording low-level client:
// what each decision downloads and installs, which questions and
// informations reach the message handlers, and the proxy page shown as text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/InformationApplication.h"
#include "app/MessagesSimples.h"
#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Resultat.h"
#include "core/text/Format.h"
#include "tools/ClientSvcMajPropositions.h"
#include "tools/EvenementsSvcMaj.h"

using namespace kc;

namespace essai_propositions_maj {

// Plays the low-level client: answers from its fields, records the calls
// that change something ("T 2.0" download, "I 2.0" install, "C1"/"C0" a
// forced or quiet search).
class TBasNiveauEnregistreur : public TImplemente<TObjetInterfacable, IClientBasNiveauSvcMaj> {
 public:
  // The running application counts as version 1.0 throughout, so a proposal of {1, 0} is equal,
  // {0, 9} is older, and {1, 5}, {2, 0} or {3, 0} is an update.
  Intf<IInformationApplication> Information =
      NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb, TypeVersion{1, 0});
  TypeParamClientSvcMajV1 Parametres;
  bool LancePourMaj = false;
  // Derniere is what a search returns; Connue is what SetDerniereVersion stored last. Keeping them
  // apart lets a test tell an installation that followed a search (2.0 by default) from one that
  // took the version already known.
  TypeVersion Derniere{2, 0};
  TypeVersion Connue;
  bool Disponible = false;
  bool AEchoue = false;
  int32_t AutresClients = 0;
  bool ArretALInstallation = false;
  // An empty hook means the call succeeds. A test assigns a lambda that throws to make that one
  // step fail, and sets the hook back to nullptr if later steps of the same test need the call to
  // work again.
  std::function<void()> EchecRecherche, EchecDisponible, EchecTelechargement, EchecInstallation;
  std::vector<std::string> Appels;
  std::vector<Intf<IAbonneClientBasNiveauSvcMaj>> Abonnes;

  Intf<IInformationApplication> GetInformationApplication() override { return Information; }
  TypeParamClientSvcMajV1 GetParametres() override { return Parametres; }
  void SetParametres(const TypeParamClientSvcMajV1& p) override { Parametres = p; }
  bool EstConnecte() override { return true; }
  bool EstLancePourMaj() override { return LancePourMaj; }
  TypeVersion GetDerniereVersion() override { return Connue; }
  void SetDerniereVersion(const TypeVersion& v) override { Connue = v; }
  void ChercherDerniereVersion(bool forcer, TypeVersion& v) override {
    Appels.push_back(forcer ? "C1" : "C0");
    // The hook runs after the call is recorded and before v is written, so a failing search still
    // leaves its "C0" or "C1" in Appels while the caller's version stays untouched.
    if (EchecRecherche) EchecRecherche();
    v = Derniere;
  }
  bool VersionDisponible(const TypeVersion&) override {
    // This check adds nothing to Appels. A test sees its effect through the wording of the
    // question, or through the absence of a download when Disponible is true.
    if (EchecDisponible) EchecDisponible();
    return Disponible;
  }
  void TelechargerVersion(const TypeVersion& v) override {
    // Recorded before the hook can throw: a download that fails still shows as "T 2.0", which is
    // how the tests tell a failed download from one never tried.
    Appels.push_back("T " + v.EnChaine());
    if (EchecTelechargement) EchecTelechargement();
  }
  int32_t NombreAutresClientsDeMemeExecutable() override { return AutresClients; }
  void InstallerVersion(const TypeVersion& v) override {
    Appels.push_back("I " + v.EnChaine());
    if (EchecInstallation) EchecInstallation();
    // Plays the stop that an installation may bring: each subscriber is told before
    // InstallerVersion returns. It is skipped when the hook throws. SurArretPourMaj must not
    // subscribe or unsubscribe anyone, since the loop walks the same vector that Abonner and
    // Desabonner change.
    if (ArretALInstallation)
      for (auto& a : Abonnes) a->SurArretPourMaj();
  }
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const std::string&) override { return true; }
  std::string GetJournal(const std::vector<std::string>&, int32_t) override { return "<JOURNAL/>"; }
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t intervalle) override {
    // Checks the caller's interval on each call, so a client that passes anything but 5 fails
    // whichever test is running. The version is ignored; AEchoue alone decides the answer.
    EXPECT_EQ(intervalle, 5);
    return AEchoue;
  }
  void DemarrerReconnexionAutomatique() override {}
  void SeConnecter() override {}
  void Abonner(const Intf<IAbonneClientBasNiveauSvcMaj>& a) override { Abonnes.push_back(a); }
  void Desabonner(const Intf<IAbonneClientBasNiveauSvcMaj>& a) override { std::erase(Abonnes, a); }

  // Joins downloads and installations in call order and leaves the searches out: {"C1", "T 2.0",
  // "I 2.0"} gives "T 2.0, I 2.0". An empty result therefore means nothing was downloaded or
  // installed, though a search may have run. Tests that care about the search read Appels itself.
  std::string Actions() const {
    std::string s;
    for (auto& a : Appels) {
      if (a[0] == 'C') continue;
      if (!s.empty()) s += ", ";
      s += a;
    }
    return s;
  }
};

// A message handler that records what it is shown and answers Reponse.
struct TMessageVu {
  std::string Texte, Titre;
  uint8_t Genre;
  uint16_t Boutons;
  // Stays 0 for a message shown without a countdown, so this field also tells which of the two
  // display methods the client called.
  uint32_t Delai;
};
// Both display methods record first and then share Repondre, so Vus holds questions and
// informations in the order they were shown, whatever the answer.
class TRepondeur : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  std::vector<TMessageVu> Vus;
  std::vector<int> Reponses;  // in order; then Yes
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t genre, uint16_t boutons,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Vus.push_back({message, titre, genre, boutons, 0});
    return Repondre(boutons);
  }
  int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delaiMs, uint8_t genre,
                               uint16_t boutons, uint8_t, uint8_t) override {
    Vus.push_back({message, titre, genre, boutons, delaiMs});
    return Repondre(boutons);
  }
  bool MessageEnCours() override { return false; }

 private:
  int Repondre(uint16_t boutons) {
    // A message without a Yes button is an information: it gets mrOk and uses up no entry of
    // Reponses. With {mrYes, mrNo}, the two answers go to the first two questions even if an
    // information is shown between them.
    if (!(boutons & kbOui)) return mrOk;
    if (Reponses.empty()) return mrYes;
    int r = Reponses.front();
    Reponses.erase(Reponses.begin());
    return r;
  }
};

// Gives each test a new recording client and, on request, a message handler. Without
// AvecGestionnaire no handler is registered by the fixture, which is itself a case under test.
class PropositionsMaj : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static local runs the initialisation once per process, at the first test of the fixture;
    // later tests only read the stored value.
    static const bool fait = [] {
      InitialiserUnitesCore();
      return true;
    }();
    (void)fait;
    FBas = NouvelleInterface<IClientBasNiveauSvcMaj, TBasNiveauEnregistreur>();
    // FBas is the reference handed to the clients under test; Bas is the same object seen as its
    // concrete class, to set its fields and read its records. Bas is only valid while FBas holds
    // the object.
    Bas = static_cast<TBasNiveauEnregistreur*>(FBas.get());
  }
  // The dictionary of extensions outlives the test, so the handler is taken out here. Otherwise
  // the tests that rely on having no handler would depend on the order of execution.
  void TearDown() override { SansGestionnaire(); }

  // Registers a handler stack with a recording handler.
  TRepondeur* AvecGestionnaire() {
    FRepondeur = NouvelleInterface<IGestionMessageSimple, TRepondeur>();
    FPile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(FRepondeur);
    // The stack goes in under the IID of its own interface, the same key that SansGestionnaire
    // removes. The clients are not given the handler directly: they have to find it through this
    // entry.
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(FPile.get()));
    return static_cast<TRepondeur*>(FRepondeur.get());
  }
  void SansGestionnaire() {
    // FPile doubles as the mark that this fixture registered something, so a second call, or a
    // test without a handler, removes nothing. FRepondeur is kept, and the pointer returned by
    // AvecGestionnaire stays usable.
    if (FPile) TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    FPile = nullptr;
  }

  Intf<IClientBasNiveauSvcMaj> FBas;
  TBasNiveauEnregistreur* Bas = nullptr;
  Intf<IGestionMessageSimple> FRepondeur;
  Intf<IPileGestionMessageSimple> FPile;
};

// Puts the texts in display order with " | " between them, so one comparison checks which messages
// appeared, how many and in what order. An empty string stands for no message at all.
std::string Joindre(const std::vector<TMessageVu>& vus) {
  std::string s;
  for (auto& v : vus) {
    if (!s.empty()) s += " | ";
    s += v.Texte;
  }
  return s;
}

// The wording depends on VersionDisponible: the first question is put when the version is already
// there to install, the second when it must be downloaded first.
const std::string kQDispo = "Une version plus récente est disponible. Voulez-vous l'installer ?";
const std::string kQTelech = "Voulez-vous télécharger et installer une version plus récente ?";

// ---- without windows ----

TEST_F(PropositionsMaj, WithoutWindowsProposedVersionFollowsThePreferences) {
  struct Cas {
    const char* Nom;
    TypeVersion Version;
    bool Silencieux, LancePourMaj, MajDemarrage, Disponible, Optionnelle, AEchoue;
    std::string Attendu;
  };
  // Columns follow the members: silent, launched for update, MajDemarrage, available, optional,
  // failed recently. A version not above 1.0 does nothing, and a request that is not silent goes
  // ahead. When silent, being launched for an update overrides both MajDemarrage off and a recent
  // failure; otherwise either of them blocks, and an optional version must already be available.
  // Available versions skip the download.
  const Cas cas[] = {
      {"equal version", {1, 0}, false, false, true, false, true, false, ""},
      {"older version", {0, 9}, false, true, true, false, false, false, ""},
      {"not silent: downloads and installs", {2, 0}, false, false, false, false, true, false, "T 2.0, I 2.0"},
      {"not silent, already available", {2, 0}, false, false, false, true, true, false, "I 2.0"},
      {"silent, launched for update", {2, 0}, true, true, false, false, true, true, "T 2.0, I 2.0"},
      {"silent, MajDemarrage off", {2, 0}, true, false, false, true, false, false, ""},
      {"silent, optional and not available", {2, 0}, true, false, true, false, true, false, ""},
      {"silent, required and not available", {2, 0}, true, false, true, false, false, false, "T 2.0, I 2.0"},
      {"silent, available, failed recently", {2, 0}, true, false, true, true, true, true, ""},
      {"silent, available", {2, 0}, true, false, true, true, true, false, "I 2.0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // All rows share one low-level client, so each row clears the log and sets every field it
    // depends on; a field left over from the row before would change the decision.
    Bas->Appels.clear();
    Bas->LancePourMaj = c.LancePourMaj;
    Bas->Parametres.MajDemarrage = c.MajDemarrage;
    Bas->Disponible = c.Disponible;
    Bas->AEchoue = c.AEchoue;
    auto client = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajNonGraphiqueSecondaire>(FBas);
    // False means the application is not stopping: ArretALInstallation is off here, so even the
    // rows that install return false.
    EXPECT_FALSE(client->ProposerVersion(c.Version, c.Optionnelle, c.Silencieux));
    EXPECT_EQ(Bas->Actions(), c.Attendu);
    EXPECT_EQ(Bas->Connue, c.Version);  // stored as the last version known
  }
}

TEST_F(PropositionsMaj, WithoutWindowsSearchInstallsOrRaisesOnlyWhenNotSilent) {
  struct Cas {
    const char* Nom;
    bool Silencieux, LancePourMaj, MajDemarrage, AEchoue;
    std::string Attendu;
  };
  // Each row finds version 2.0 and Disponible stays false. Unlike the optional proposal of the
  // previous table, a silent search with MajDemarrage on does download a version that is not yet
  // available. The search itself runs even in the rows that go no further, leaving "C0" alone.
  const Cas cas[] = {
      {"not silent: forced search, installs", false, false, false, false, "C1, T 2.0, I 2.0"},
      {"silent, launched for update", true, true, false, true, "C0, T 2.0, I 2.0"},
      {"silent, MajDemarrage on", true, false, true, false, "C0, T 2.0, I 2.0"},
      {"silent, failed recently", true, false, true, true, "C0"},
      {"silent, MajDemarrage off", true, false, false, false, "C0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    Bas->Appels.clear();
    Bas->LancePourMaj = c.LancePourMaj;
    Bas->Parametres.MajDemarrage = c.MajDemarrage;
    Bas->AEchoue = c.AEchoue;
    auto client = NouvelleInterface<IClientSvcMaj, TClientSvcMajNonGraphique>(FBas);
    static_cast<TClientSvcMajNonGraphique*>(client.get())->RechercherDerniereVersion(c.Silencieux);
    // Joined by hand instead of with Actions(), because the forced or quiet search is part of what
    // is checked here.
    std::string appels;
    for (auto& a : Bas->Appels) appels += (appels.empty() ? "" : ", ") + a;
    EXPECT_EQ(appels, c.Attendu);
    // The version found is stored even where the preferences then stop the installation.
    EXPECT_EQ(Bas->Connue, (TypeVersion{2, 0}));
  }
  // A failure reaches the caller only when not silent.
  Bas->EchecTelechargement = [] { throw Exception("disque plein"); };
  auto client = NouvelleInterface<IClientSvcMaj, TClientSvcMajNonGraphique>(FBas);
  auto* c = static_cast<TClientSvcMajNonGraphique*>(client.get());
  EXPECT_THROW(c->RechercherDerniereVersion(false), Exception);
  // The last row left MajDemarrage off. Without this flag the silent calls would stop before the
  // download, and the checks that nothing is thrown would pass without the failure ever happening.
  Bas->LancePourMaj = true;
  EXPECT_NO_THROW(c->RechercherDerniereVersion(true));
  // Version 3 is above 1.0, so both calls reach the failing download. They differ only in the
  // silent flag, the last argument, which decides whether the exception comes out.
  EXPECT_THROW(c->TraiterVersionProposee(TypeVersion{3}, true, false), Exception);
  EXPECT_NO_THROW(c->TraiterVersionProposee(TypeVersion{3}, true, true));
}

TEST_F(PropositionsMaj, SearchOfTheUpdateFrameFollowsTheLatestVersionOption) {
  auto client = NouvelleInterface<IClientSvcMaj, TClientSvcMajNonGraphique>(FBas);
  // 1.5 differs from the 2.0 that a search would return, so the version in the log shows where it
  // came from.
  Bas->Connue = TypeVersion{1, 5};
  client->RechercherMiseAJour();  // the last version known, not the service's search
  EXPECT_EQ(Bas->Actions(), "T 1.5, I 1.5");
  Bas->Appels.clear();
  Bas->Parametres.OptionsMaj.Inclure(osmDerniereVersion);
  client->RechercherMiseAJour();
  // Compared with the raw log: with the option included the search must be a forced one, "C1", and
  // must come before the download.
  EXPECT_EQ(Bas->Appels, (std::vector<std::string>{"C1", "T 2.0", "I 2.0"}));
  // The recording client returns the text "<JOURNAL/>"; reading the root element's name shows that
  // the client hands it on as a parsed document.
  EXPECT_EQ(client->GetJournal({"HIST"}, 0).ElementDocument().Nom(), "JOURNAL");
}

// ---- with windows ----

TEST_F(PropositionsMaj, WithWindowsSearchAsksThenInstalls) {
  auto* r = AvecGestionnaire();
  struct Cas {
    const char* Nom;
    bool Silencieux, MajDemarrage, Disponible, AvertirMdp, Accepter, Delai;
    std::vector<int> Reponses;
    std::string Questions, Attendu;
    uint32_t DelaiVu;
  };
  // The warning is added to the question on a new line; it is not a message of its own, so Joindre
  // shows no separator between the two.
  const std::string avertir = kQTelech + "\r\n" + "Attention, vous pourrez être amené à saisir votre mot de passe SPR.";
  // MajDemarrage off stops a silent search even when the client accepts without asking. In the
  // countdown rows only mrNo refuses: mrCancel, the countdown reaching its end, installs just as
  // mrYes does. DelaiVu is 0 where the question was put without a countdown.
  const Cas cas[] = {
      {"not silent, yes", false, false, false, false, false, false, {mrYes}, kQTelech, "T 2.0, I 2.0", 0},
      {"not silent, available, no", false, false, true, false, false, false, {mrNo}, kQDispo, "", 0},
      {"password warning", false, false, false, true, false, false, {mrYes}, avertir, "T 2.0, I 2.0", 0},
      {"silent, MajDemarrage off: nothing", true, false, true, false, true, true, {}, "", "", 0},
      {"silent, accepted without asking", true, true, false, false, true, true, {}, "", "T 2.0, I 2.0", 0},
      {"silent, countdown yes", true, true, true, false, false, true, {mrYes}, kQDispo, "I 2.0", kDelaiQuestionMaj},
      {"silent, countdown no", true, true, true, false, false, true, {mrNo}, kQDispo, "", kDelaiQuestionMaj},
      {"silent, countdown ended by itself", true, true, true, false, false, true, {mrCancel}, kQDispo, "I 2.0",
       kDelaiQuestionMaj},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    Bas->Appels.clear();
    r->Vus.clear();
    // Replaces the whole list, so an answer left unused by one row cannot answer the next row's
    // question.
    r->Reponses = c.Reponses;
    Bas->Parametres.MajDemarrage = c.MajDemarrage;
    Bas->Disponible = c.Disponible;
    Bas->AEchoue = true;  // the client with windows does not ask
    auto client = NouvelleInterface<IClientSvcMaj, TClientSvcMajGraphique>(FBas, c.AvertirMdp, c.Accepter, c.Delai);
    static_cast<TClientSvcMajGraphique*>(client.get())->RechercherDerniereVersion(c.Silencieux);
    EXPECT_EQ(Joindre(r->Vus), c.Questions);
    // Rows that expect no question have nothing to index; that absence was already checked by the
    // comparison of Joindre just above.
    if (!r->Vus.empty()) {
      EXPECT_EQ(r->Vus[0].Boutons, kbOui | kbNon);
      EXPECT_EQ(r->Vus[0].Delai, c.DelaiVu);
    }
    EXPECT_EQ(Bas->Actions(), c.Attendu);
    // The search is recorded before anything can stop it, so there is a first entry in each row,
    // and it must be the search: forced when not silent, quiet otherwise.
    EXPECT_EQ(Bas->Appels.front(), c.Silencieux ? "C0" : "C1");
  }
}

TEST_F(PropositionsMaj, UnseenQuestionsInstallNothingUnlessAcceptedWithoutAsking) {
  // Without this the silent pass would stop at the preferences and never come to the question
  // whose missing answer is tested.
  Bas->Parametres.MajDemarrage = true;
  // No message handler: the countdown and the plain question answer No.
  for (bool silencieux : {true, false}) {
    auto client = NouvelleInterface<IClientSvcMaj, TClientSvcMajGraphique>(FBas, false, false, true);
    static_cast<TClientSvcMajGraphique*>(client.get())->RechercherDerniereVersion(silencieux);
    // The log is not cleared between the two passes; that works because Actions() drops the
    // searches and neither pass may add anything else.
    EXPECT_EQ(Bas->Actions(), "");
  }
  // The server under the service manager accepts without asking.
  auto serveur = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajGraphiqueSecondaire>(FBas, true, true);
  // A required version proposed silently, with no handler to show anything: the first boolean of
  // the constructor, accepting without asking, is what lets it through.
  serveur->ProposerVersion(TypeVersion{2, 0}, false, true);
  EXPECT_EQ(Bas->Actions(), "T 2.0, I 2.0");
}

TEST_F(PropositionsMaj, LatestVersionAlreadyHeldIsSaidOnlyWhenNotSilent) {
  auto* r = AvecGestionnaire();
  // The search now returns the version already running. MajDemarrage is on so that the silent
  // call's lack of any message is not just the effect of the preference.
  Bas->Derniere = TypeVersion{1, 0};
  Bas->Parametres.MajDemarrage = true;
  auto client = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajGraphiqueSecondaire>(FBas, false, true);
  auto* g = dynamic_cast<TClientSvcMajGraphique*>(client.get());
  g->RechercherDerniereVersion(true);
  EXPECT_TRUE(r->Vus.empty());
  g->RechercherDerniereVersion(false);
  ASSERT_EQ(r->Vus.size(), 1u);
  EXPECT_EQ(r->Vus[0].Texte, std::string("Vous disposez déjà de la dernière version."));
  EXPECT_EQ(r->Vus[0].Genre, kmInformation);
  r->Vus.clear();
  client->ProposerVersion(TypeVersion{1, 0}, true, false);
  client->ProposerVersion(TypeVersion{1, 0}, true, true);
  // Two proposals but one text: the call that is not silent speaks and the silent one adds
  // nothing.
  EXPECT_EQ(Joindre(r->Vus), std::string("Vous disposez déjà de la dernière version."));
  EXPECT_EQ(Bas->Actions(), "");
}

TEST_F(PropositionsMaj, TwoCopiesOfTheExecutableNameTheApplication) {
  auto* r = AvecGestionnaire();
  Bas->AutresClients = 1;
  const std::string autres = Format("%s est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à jour ?", {Bas->Information->GetNomApplication()});
  // With an empty name the expected sentence would still match a client that left the name out, so
  // the comparison below would prove nothing.
  ASSERT_NE(Bas->Information->GetNomApplication(), "");
  auto client = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajGraphiqueSecondaire>(FBas, false, true);
  // The first answer goes to the download question, the second to the one about the other
  // processes. That second question comes after the download and before the installation, so
  // refusing it leaves "T 2.0" alone.
  r->Reponses = {mrYes, mrNo};
  client->ProposerVersion(TypeVersion{2, 0}, true, false);
  EXPECT_EQ(Joindre(r->Vus), kQTelech + " | " + autres);
  EXPECT_EQ(Bas->Actions(), "T 2.0");  // downloaded, not installed
  r->Vus.clear();
  Bas->Appels.clear();
  r->Reponses = {mrYes, mrYes};
  client->ProposerVersion(TypeVersion{2, 0}, true, false);
  EXPECT_EQ(Bas->Actions(), "T 2.0, I 2.0");
}

TEST_F(PropositionsMaj, WithWindowsProposedVersionTable) {
  auto* r = AvecGestionnaire();
  const std::string requise = std::string("Cette version ne vous permet pas de vous connecter.") + "\r\n";
  struct Cas {
    const char* Nom;
    bool Optionnelle, Silencieux, MajDemarrage, Disponible;
    std::string Questions, Attendu;
  };
  // No answers are queued, so each question gets Yes and an empty action list means no question
  // was asked. A required version is announced by the sentence in requise and is asked about even
  // with MajDemarrage off. An optional one, when silent, needs both MajDemarrage on and the
  // version already available.
  const Cas cas[] = {
      {"required, not silent", false, false, false, false, requise + kQTelech, "T 2.0, I 2.0"},
      {"required, silent, MajDemarrage off: still asked", false, true, false, true, requise + kQDispo, "I 2.0"},
      {"optional, silent, MajDemarrage off: blocked", true, true, false, true, "", ""},
      {"optional, silent, not available: not asked", true, true, true, false, "", ""},
      {"optional, silent, available", true, true, true, true, kQDispo, "I 2.0"},
      {"optional, not silent", true, false, false, false, kQTelech, "T 2.0, I 2.0"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    Bas->Appels.clear();
    r->Vus.clear();
    Bas->Parametres.MajDemarrage = c.MajDemarrage;
    Bas->Disponible = c.Disponible;
    auto client = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajGraphiqueSecondaire>(FBas, false, true);
    EXPECT_FALSE(client->ProposerVersion(TypeVersion{2, 0}, c.Optionnelle, c.Silencieux));
    EXPECT_EQ(Joindre(r->Vus), c.Questions);
    EXPECT_EQ(Bas->Actions(), c.Attendu);
  }
}

TEST_F(PropositionsMaj, FailuresAreShownExceptAbort) {
  auto* r = AvecGestionnaire();
  auto client = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajGraphiqueSecondaire>(FBas, false, true);
  auto* g = dynamic_cast<TClientSvcMajGraphique*>(client.get());
  struct Cas {
    const char* Nom;
    // Points at one of the hooks of the low-level client, so a single loop can make each step fail
    // in turn and then restore it.
    std::function<void()>* Point;
    bool Silencieux;
    std::string Vu;
  };
  // EAbort ends the operation without a message. Where the search or the check aborts, the
  // question is not reached either; where the download or the installation aborts, the question
  // was already shown and nothing follows it.
  const Cas cas[] = {
      {"search aborted", &Bas->EchecRecherche, false, ""},
      {"check aborted", &Bas->EchecDisponible, false, ""},
      {"download aborted", &Bas->EchecTelechargement, false, kQTelech},
      {"install aborted (silent: the countdown question)", &Bas->EchecInstallation, true, kQTelech},
  };
  // Needed by the silent row and the silent searches below, which would otherwise stop before the
  // step that fails.
  Bas->Parametres.MajDemarrage = true;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    r->Vus.clear();
    *c.Point = [] { throw EAbort(); };
    g->RechercherDerniereVersion(c.Silencieux);
    EXPECT_EQ(Joindre(r->Vus), c.Vu);
    *c.Point = nullptr;
  }
  // Another failure of the search: shown only when not silent.
  Bas->EchecRecherche = [] { throw Exception("service injoignable"); };
  r->Vus.clear();
  g->RechercherDerniereVersion(true);
  EXPECT_TRUE(r->Vus.empty());
  g->RechercherDerniereVersion(false);
  EXPECT_EQ(Joindre(r->Vus), "service injoignable");
  Bas->EchecRecherche = nullptr;
  // A failure of the installation: shown even when silent.
  Bas->EchecInstallation = [] { throw Exception("installation refusée"); };
  r->Vus.clear();
  g->RechercherDerniereVersion(true);
  // The silent search went as far as the question and its Yes, so the failure that follows is
  // shown, unlike a failure of the silent search itself.
  EXPECT_EQ(Joindre(r->Vus), kQTelech + " | installation refusée");
  Bas->EchecInstallation = nullptr;
  // A check that fails: shown, then the question as if not available.
  Bas->EchecDisponible = [] { throw Exception("vérification impossible"); };
  r->Vus.clear();
  Bas->Appels.clear();
  client->ProposerVersion(TypeVersion{2, 0}, true, false);
  EXPECT_EQ(Joindre(r->Vus), "vérification impossible | " + kQTelech);
  EXPECT_EQ(Bas->Actions(), "T 2.0, I 2.0");
  // ... unless blocked (silent, MajDemarrage off): nothing shown at all.
  Bas->Parametres.MajDemarrage = false;
  r->Vus.clear();
  // A required version is normally asked about here, as the table of proposed versions shows, but
  // with the check failing as well neither the error nor the question appears.
  client->ProposerVersion(TypeVersion{2, 0}, false, true);
  EXPECT_TRUE(r->Vus.empty());
}

TEST_F(PropositionsMaj, ProxyPageIsShownAsTextWithoutScripts) {
  auto* r = AvecGestionnaire();
  // Each part tests one rule of the conversion: a tag inside a script string, a style sheet, a
  // comment holding a paragraph, a run of spaces, named and numeric entities, a line break and a
  // script tag in capitals.
  const std::string page =
      "<html><head><title>Proxy</title><script type=\"text/javascript\">alert('x<b>')</script>"
      "<style>p { color: red }</style></head><body><!-- <p>cach\xC3\xA9</p> -->"
      "<h1>Acc&egrave;s   refus&eacute;</h1><p>Contactez&nbsp;l'administrateur &amp; r&#233;essayez.<br>Merci"
      "</p><SCRIPT>document.write('y')</SCRIPT></body></html>";
  // The page is captured by copy, so the hook holds its own text whenever the download runs.
  Bas->EchecTelechargement = [page] {
    throw EResultat(Intf<IResultat>(
        static_cast<IErreur*>(Nouveau<TSvcMajErreurTypeMimeNonValide>(std::string("text/html"), page))));
  };
  auto client = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajGraphiqueSecondaire>(FBas, false, true);
  client->ProposerVersion(TypeVersion{2, 0}, true, false);
  // Message 0 is the download question and message 1 the information about the page. The assertion
  // stops the test before the second one is read if it is missing.
  ASSERT_EQ(r->Vus.size(), 2u);
  const auto& vu = r->Vus[1];
  EXPECT_EQ(vu.Titre, std::string("Mise à jour impossible"));
  EXPECT_EQ(vu.Genre, kmInformation);
  const std::string message = Format("Le Type Mime n'est pas valide : %s ", {std::string("text/html")});
  // The title, the heading and the paragraph each start a line, and so does the text after the br
  // tag. Runs of spaces shrink to one, while the non-breaking space is kept as bytes C2 A0. The
  // literal is split before "essayez" because the e would otherwise be read as another digit of
  // the escape \xA9.
  EXPECT_EQ(vu.Texte, std::string("Un proxy empêche la mise à jour automatique d'norvel de fonctionner correctement.") + "\r\n\r\nErreur : " + message +
                          "\r\n\r\nProxy\r\nAcc\xC3\xA8s refus\xC3\xA9\r\nContactez\xC2\xA0l'administrateur & "
                          "r\xC3\xA9" "essayez.\r\nMerci");
  EXPECT_EQ(Bas->Actions(), "T 2.0");
}

TEST_F(PropositionsMaj, PageTextIsCappedOnWholeCharacters) {
  std::string page = "<p>";
  for (int i = 0; i < 5000; ++i) page += "\xC3\xA9";  // é, two bytes
  std::string texte = TFrameAfficHtml::PageEnTexte(page);
  // The page holds 5000 characters in 10000 bytes. The limit counts characters, so the text kept
  // is twice kTailleMaxPageTexte in bytes and no é is cut in half.
  EXPECT_EQ(texte.size(), 2 * kTailleMaxPageTexte);
  // An inline tag separates words by one space, and a tag that is never closed takes the rest of
  // the page with it.
  EXPECT_EQ(TFrameAfficHtml::PageEnTexte("a<b>c</b>d<img src='x'>e<p unterminated"), "a c d e");
  EXPECT_EQ(TFrameAfficHtml::PageEnTexte("x<script>never closed"), "x");
  // An unknown name, invalid hexadecimal digits, zero and the surrogate D800 stay as written.
  // Valid codes become UTF-8: 20AC gives the three bytes E2 82 AC and 1F600 the four bytes F0 9F
  // 98 80.
  EXPECT_EQ(TFrameAfficHtml::PageEnTexte("&bogus; &#xZZ; &#0; &#xD800; &#x20AC;&#x1F600; ok"),
            "&bogus; &#xZZ; &#0; &#xD800; \xE2\x82\xAC\xF0\x9F\x98\x80 ok");
}

TEST_F(PropositionsMaj, StopForTheInstallationEndsTheQuestions) {
  auto* r = AvecGestionnaire();
  Bas->ArretALInstallation = true;
  auto client = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajGraphiqueSecondaire>(FBas, false, true);
  // The question gets Yes by default, the installation calls SurArretPourMaj on the client, and
  // from then on ProposerVersion answers true.
  EXPECT_TRUE(client->ProposerVersion(TypeVersion{2, 0}, true, false));
  // Terminating: no question, no information, nothing installed.
  r->Vus.clear();
  Bas->Appels.clear();
  // Before the stop, 3.0 would have raised the download question and 1.0 the information that the
  // latest version is held. Both are tried so that neither kind of message gets through.
  client->ProposerVersion(TypeVersion{3, 0}, true, false);
  client->ProposerVersion(TypeVersion{1, 0}, true, false);
  EXPECT_TRUE(r->Vus.empty());
  EXPECT_EQ(Bas->Actions(), "");
  // The non-graphical client says so as well.
  auto autre = NouvelleInterface<IClientSvcMajSecondaire, TClientSvcMajNonGraphiqueSecondaire>(FBas);
  EXPECT_TRUE(autre->ProposerVersion(TypeVersion{2, 0}, true, false));
  // Both clients are released before the check, since it is their end that must remove them from
  // Abonnes.
  client = nullptr;
  autre = nullptr;
  EXPECT_TRUE(Bas->Abonnes.empty());  // each client unsubscribed
}

TEST_F(PropositionsMaj, RegisteredUnderBothInterfaces) {
  auto client = NouvelleInterface<IClientSvcMaj, TClientSvcMajGraphiqueSecondaire>(FBas, true, true);
  EnregistrerClientSvcMaj(client);
  // Readers take each entry as its own interface: calls reach the client.
  Intf<IClientSvcMaj> maj;
  Intf<IClientSvcMajSecondaire> secondaire;
  ASSERT_TRUE(TSingletonDictionnaireExtensions::TryGet(maj));
  ASSERT_TRUE(TSingletonDictionnaireExtensions::TryGet(secondaire));
  Bas->Connue = TypeVersion{1, 0};
  EXPECT_EQ(maj->GetDerniereVersion(), (TypeVersion{1, 0}));
  Bas->Parametres.MajDemarrage = true;
  // No handler is registered, so the installation also shows that the client accepts without
  // asking when reached through the dictionary.
  EXPECT_FALSE(secondaire->ProposerVersion(TypeVersion{2, 0}, false, true));
  EXPECT_EQ(Bas->Actions(), "T 2.0, I 2.0");
  auto* g = dynamic_cast<TClientSvcMajGraphique*>(client.get());
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->AccepterSansDemander());
  EXPECT_TRUE(g->QuestionAvecDelai());
  EXPECT_FALSE(g->AvertirMotDePasse());
  // The dictionary is shared by the whole process: entries left behind would be found by later
  // tests.
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMaj::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMajSecondaire::IID);
}

}  // namespace essai_propositions_maj
