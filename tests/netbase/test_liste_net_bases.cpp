// The list of open bases: ranks, events, the table updater, the subscribers
// by rank and their work-session handlers, the registration as the list of
// open bases, the displayed base's closing and the instantiator of its
// managers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "netbase/ListeNetBases.h"
#include "tests/commun/Essais.h"
#include "tests/netbase/BaseFichierEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_liste_net_bases {

using namespace kc;
using namespace essai_net;

namespace {

class TCreationEssai : public TImplemente<TObjetInterfacable, ICreationBaseRang> {
 public:
  TCreationEssai() : TImplemente(true) {}
  int32_t NombreBasesPermises() override { return 3; }
  void CreerBase(int32_t rang, TPossede<TBaseXi>& baseXi, TPossede<TNetBase>& netBase) override {
    Rangs.push_back(rang);
    TPossede<TBaseXiEssaiNet> xi = TBaseXi::Creer<TBaseXiEssaiNet>();
    netBase.reset(Nouveau<TNetBaseTrans>(0, xi.get(), 0, Instanciateur, nullptr));
    baseXi.reset(xi.release());
  }
  std::vector<int32_t> Rangs;
  Intf<IPersonnalisationNetBase> Instanciateur;  // the bases' (none by default)
};

class TMajEssai : public TImplemente<TObjetInterfacable, IMajGlobalesTablesXi> {
 public:
  TMajEssai() : TImplemente(true) {}
  void MettreAJourGlobales(int32_t ident, void* valeur) override { Appels.push_back({ident, valeur}); }
  std::vector<std::pair<int32_t, void*>> Appels;
};

struct TListeEssai {
  TListeEssai() {
    TBaseNetEssai::Initialiser();
    creation = Intf<TCreationEssai>(Nouveau<TCreationEssai>());
    maj = Intf<TMajEssai>(Nouveau<TMajEssai>());
    liste = NouvelleInterface<IListeNetBases, TListeNetBases>(Intf<ICreationBaseRang>(creation.get()),
                                                               Intf<IMajGlobalesTablesXi>(maj.get()));
    InscrireListeNetBases(liste);
  }
  ~TListeEssai() {
    liste->ViderListe();
    DesinscrireListeNetBases();
  }
  Intf<TCreationEssai> creation;
  Intf<TMajEssai> maj;
  Intf<IListeNetBases> liste;
};

TEST(ListeNetBases, RangsOuvertsFermesEtLibres) {
  TListeEssai l;
  TNetBase* b2 = l.liste->OuvrirBase(2, nullptr);
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(l.creation->Rangs, (std::vector<int32_t>{2}));
  EXPECT_EQ(b2->BaseXi(), l.liste->GetBaseXi(2));
  // Ranks 0 and 1 are free ranks of the grown list.
  EXPECT_FALSE(l.liste->ExisteBase(0));
  EXPECT_FALSE(l.liste->ExisteBase(1));
  EXPECT_EQ(l.liste->GetNetBase(7), nullptr);
  EXPECT_EQ(l.liste->RangDeNetBase(b2), 2);
  EXPECT_EQ(l.liste->RangDeNetBase(nullptr), -1);
  struct TCas {
    int32_t Exclu;
    int32_t Attendu;
  };
  for (const TCas& c : {TCas{-1, 0}, TCas{0, 1}, TCas{1, 0}}) EXPECT_EQ(l.liste->PremierRangLibre(c.Exclu), c.Attendu);
  l.liste->OuvrirBase(0, nullptr);
  l.liste->OuvrirBase(1, nullptr);
  for (const TCas& c : {TCas{3, 4}, TCas{-1, 3}, TCas{0, 3}}) EXPECT_EQ(l.liste->PremierRangLibre(c.Exclu), c.Attendu);
  // A rank that holds a base is refused.
  try {
    l.liste->OuvrirBase(1, nullptr);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Une base est déjà ouverte au rang 1");
  }
  // Not loaded: no file name, title or folder.
  EXPECT_FALSE(l.liste->BaseChargee(0));
  EXPECT_EQ(l.liste->NomFichier(0), "");
  EXPECT_EQ(l.liste->NombreBasesPermises(), 3);
  // Registered as the list of open bases.
  EXPECT_EQ(NetBaseOuverteDeRang(2), b2);
  EXPECT_TRUE(ExisteNetBase(2));
  EXPECT_FALSE(NetBaseChargee(2));
}

TEST(ListeNetBases, EvenementsEtMiseAJourDesTables) {
  TListeEssai l;
  std::vector<std::string> vus;
  TAbonneurEvenementListeNetBase tous(-1, [&](TypeEvenementListeBase e, TNetBase* b) {
    vus.push_back("tous:" + std::to_string(e) + ":" + std::to_string(l.liste->RangDeNetBase(b)));
  }, {});
  TAbonneurEvenementListeNetBase rang2(2, [&](TypeEvenementListeBase e, TNetBase*) {
    vus.push_back("rang2:" + std::to_string(e));
  }, {});
  TNetBase* b0 = l.liste->OuvrirBase(0, nullptr);
  TBaseXi* xi0 = l.liste->GetBaseXi(0);
  l.liste->FermerBase(1);  // a free rank: nothing
  l.liste->FermerBase(0);
  EXPECT_EQ(vus, (std::vector<std::string>{"tous:0:0", "tous:2:0"}));
  ASSERT_EQ(l.maj->Appels.size(), 2u);
  EXPECT_EQ(l.maj->Appels[0], (std::pair<int32_t, void*>{0, xi0}));
  EXPECT_EQ(l.maj->Appels[1], (std::pair<int32_t, void*>{0, nullptr}));
  EXPECT_FALSE(l.liste->ExisteBase(0));
  (void)b0;
  // Another instantiator given to OuvrirBase is used instead of the default.
  Intf<TCreationEssai> autre(Nouveau<TCreationEssai>());
  l.liste->OuvrirBase(2, autre.get());
  EXPECT_EQ(autre->Rangs, (std::vector<int32_t>{2}));
  EXPECT_EQ(vus.back(), "rang2:0");
}

TEST(ListeNetBases, LesEvenementsDeLaBaseSuiventLAbonnement) {
  TListeEssai l;
  TEvenementsBase evenements;
  TAbonneurEvenementListeNetBase abonne(0, {}, TEvenementNetBase(&evenements, &TEvenementsBase::Recevoir));
  TNetBase* b = l.liste->OuvrirBase(0, nullptr);
  b->Fermer();
  EXPECT_FALSE(evenements.Vus.empty());
  l.liste->FermerBase(0);
  const size_t avant = evenements.Vus.size();
  TNetBase* autre = l.liste->OuvrirBase(1, nullptr);
  autre->Fermer();
  EXPECT_EQ(evenements.Vus.size(), avant);
}

TEST(ListeNetBases, UnAbonneQuiDisparaitQuitteLesBasesOuvertes) {
  TListeEssai l;
  TEvenementsBase evenements;
  TNetBase* b = nullptr;
  {
    // A heap object, so that a call after its end is seen by the sanitizers.
    auto abonne = std::make_unique<TAbonneurEvenementListeNetBase>(
        -1, nullptr, TEvenementNetBase(&evenements, &TEvenementsBase::Recevoir));
    b = l.liste->OuvrirBase(0, nullptr);
    b->Fermer();
    ASSERT_FALSE(evenements.Vus.empty());
  }
  // The base stays open after its subscriber went: its events reach nobody.
  const size_t avant = evenements.Vus.size();
  b->Fermer();
  l.liste->FermerBase(0);
  EXPECT_EQ(evenements.Vus.size(), avant);
}

class TConfirmationEssai : public TImplemente<TObjetInterfacable, IConfirmationFermetureBase> {
 public:
  TConfirmationEssai() : TImplemente(true) {}
  bool ConfirmerFermeture(bool avecQuestion, bool quitter, const std::string&, const std::string&,
                          const std::string&) override {
    Appels.push_back(std::to_string(avecQuestion) + std::to_string(quitter));
    return Reponse;
  }
  bool Reponse = false;
  std::vector<std::string> Appels;
};

TEST(ListeNetBases, FermetureDeLaBaseAffichee) {
  TListeEssai l;
  // Without confirmation interface: always allowed.
  Intf<IGestionFermetureBase> libre = NouvelleInterface<IGestionFermetureBase, TAuxGestionFermetureBaseClient>();
  EXPECT_TRUE(libre->PeutFermerBase(false));
  EXPECT_TRUE(libre->PeutFermerBase(true));
  Intf<TConfirmationEssai> confirmation(Nouveau<TConfirmationEssai>());
  Intf<IGestionFermetureBase> confirmee = NouvelleInterface<IGestionFermetureBase, TAuxGestionFermetureBaseClient>(
      Intf<IConfirmationFermetureBase>(confirmation.get()));
  // Nothing displayed: true, nothing asked.
  TGestionnaireNetBaseAffichee vide(l.liste, 0, nullptr, nullptr, confirmee);
  EXPECT_TRUE(vide.FermerBaseAvecConfirmation(false));
  EXPECT_TRUE(confirmation->Appels.empty());
  l.liste->OuvrirBase(0, nullptr);
  TGestionnaireNetBaseAffichee affichee(l.liste, 0, nullptr, nullptr, confirmee);
  EXPECT_FALSE(affichee.FermerBaseAvecConfirmation(true));
  EXPECT_TRUE(l.liste->ExisteBase(0));
  confirmation->Reponse = true;
  EXPECT_TRUE(affichee.FermerBaseAvecConfirmation(false));
  EXPECT_FALSE(l.liste->ExisteBase(0));
  EXPECT_EQ(confirmation->Appels, (std::vector<std::string>{"11", "10"}));
}

// A work session that may always start.
class TSessionEssai : public TNetSessionDeTravail {
 public:
  using TNetSessionDeTravail::TNetSessionDeTravail;

 protected:
  bool PeutDemarrer() override { return true; }
};

struct TEcouteurSessions {
  std::vector<bool> Vus;  // the session's state at each change
  void Recevoir(ISessionDeTravail* s) { Vus.push_back(s->EstDemarree()); }
};

TEST(ListeNetBases, LaSessionDeTravailSuitLAbonnement) {
  TListeEssai l;
  TEcouteurSessions rang0, rang2;
  TAbonneurEvenementListeNetBase abonne0(0, {}, {}, TSessionDeTravailChangeEvent(&rang0, &TEcouteurSessions::Recevoir));
  TAbonneurEvenementListeNetBase abonne2(2, {}, {}, TSessionDeTravailChangeEvent(&rang2, &TEcouteurSessions::Recevoir));
  TNetBase* b = l.liste->OuvrirBase(0, nullptr);
  Intf<ISessionDeTravail> session(static_cast<ISessionDeTravail*>(Nouveau<TSessionEssai>(DiffusionSessionTravail(*b))));
  session->Demarrer();
  session->Terminer();
  EXPECT_EQ(rang0.Vus, (std::vector<bool>{true, false}));
  // The removal event unsubscribes the handler, a manual addition subscribes
  // it again.
  TypeCoupleBaseXiNetBase couple{b, l.liste->GetBaseXi(0)};
  l.liste->GetPublisher().NotifierEvenementListeBases(ELB_Suppression, couple);
  session->Demarrer();
  EXPECT_EQ(rang0.Vus.size(), 2u);
  l.liste->GetPublisher().NotifierEvenementListeBases(ELB_AjoutManuel, couple);
  session->Terminer();
  EXPECT_EQ(rang0.Vus, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(rang2.Vus.empty());
}

// Bases whose own session may always start.
class TPersonnalisationSessionEssai : public TPersonnalisationNetBase {
 public:
  TPersonnalisationSessionEssai() : TPersonnalisationNetBase(nullptr) {}
  Intf<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples* invocateurs,
                                                IInterface* objet) override {
    return NouvelleInterface<ISessionDeTravail, TSessionEssai>(invocateurs, objet);
  }
};

TEST(ListeNetBases, EachBasesOwnSessionReachesItsRanksHandler) {
  TListeEssai l;
  l.creation->Instanciateur =
      Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(Nouveau<TPersonnalisationSessionEssai>()));
  TEcouteurSessions rang0, rang1;
  TAbonneurEvenementListeNetBase abonne0(0, {}, {}, TSessionDeTravailChangeEvent(&rang0, &TEcouteurSessions::Recevoir));
  TAbonneurEvenementListeNetBase abonne1(1, {}, {}, TSessionDeTravailChangeEvent(&rang1, &TEcouteurSessions::Recevoir));
  TNetBase* b0 = l.liste->OuvrirBase(0, nullptr);
  TNetBase* b1 = l.liste->OuvrirBase(1, nullptr);
  ASSERT_TRUE(b0 && b1);
  // What whoever asks the base for its session gets.
  Intf<ISessionDeTravail> s0 = Intf<IInterface>(b0->AsIInterface()).Query<ISessionDeTravail>();
  Intf<ISessionDeTravail> s1 = Intf<IInterface>(b1->AsIInterface()).Query<ISessionDeTravail>();
  ASSERT_TRUE(s0 && s1);
  ASSERT_NE(s0.get(), s1.get());
  s0->Demarrer();
  s0->Terminer();
  EXPECT_EQ(rang0.Vus, (std::vector<bool>{true, false}));
  EXPECT_TRUE(rang1.Vus.empty());
  s1->Demarrer();
  EXPECT_EQ(rang1.Vus, (std::vector<bool>{true}));
  EXPECT_EQ(rang0.Vus.size(), 2u);
  // Once the base is closed its session, still held here, no longer reaches
  // the handler of its former rank.
  l.liste->FermerBase(1);
  s1->Terminer();
  EXPECT_EQ(rang1.Vus, (std::vector<bool>{true}));
}

// Bases on disk, created loaded.
class TCreationFichierEssai : public TImplemente<TObjetInterfacable, ICreationBaseRang> {
 public:
  TCreationFichierEssai() : TImplemente(true) {}
  int32_t NombreBasesPermises() override { return 1; }
  void CreerBase(int32_t rang, TPossede<TBaseXi>& baseXi, TPossede<TNetBase>& netBase) override {
    TPossede<TBaseXiDeuxTables> xi = TBaseXi::Creer<TBaseXiDeuxTables>();
    auto* net = Nouveau<TNetBaseEssai>(
        xi.get(), Intf<IPersonnalisationNetBase>(Nouveau<TPersonnalisationNetBase>(&ListeNetFormatterClassKC())));
    netBase.reset(net);
    baseXi.reset(xi.release());
    const std::string dossier = kc::essai::DossierEssais() + "liste-bases-affichee/";
    std::filesystem::create_directories(dossier);
    Intf<IResultat> e;
    net->CreerNouvelleBase(dossier + "rang" + std::to_string(rang) + ".base", {}, nullptr, nullptr, 0, 0, 0, nullptr,
                           e);
  }
};

// A listener of committed commands that notes its own end.
class TEcouteurCommandesEssai : public TImplemente<TObjetInterfacable, IEcouteurCommandesCommitees> {
 public:
  explicit TEcouteurCommandesEssai(bool* detruit) : TImplemente(true), FDetruit(detruit) {}
  ~TEcouteurCommandesEssai() override { *FDetruit = true; }
  void CommandesCommitees(const std::vector<TypeCommandeSerialisee>&) override {}

 private:
  bool* FDetruit;
};

// Notes, when it closes the base, whether the command listener was already
// detached.
class TFermetureEssai : public TImplemente<TObjetInterfacable, IGestionFermetureBase> {
 public:
  explicit TFermetureEssai(const bool* ecouteurDetruit) : TImplemente(true), FEcouteurDetruit(ecouteurDetruit) {}
  bool PeutFermerBase(bool) override { return true; }
  bool FermerBase(TNetBase* base) override {
    Fermetures.push_back(*FEcouteurDetruit);
    base->Fermer();
    return true;
  }
  std::vector<bool> Fermetures;

 private:
  const bool* FEcouteurDetruit;
};

struct TListeFichiersEssai : TListeEssai {
  TListeFichiersEssai() {
    liste->ViderListe();
    DesinscrireListeNetBases();
    liste = NouvelleInterface<IListeNetBases, TListeNetBases>(
        NouvelleInterface<ICreationBaseRang, TCreationFichierEssai>());
    InscrireListeNetBases(liste);
  }
};

TEST(ListeNetBases, LaBaseChargeeEstDetacheeDeSesCommandesAvantSaFermeture) {
  TListeFichiersEssai l;
  bool detruit = false;
  TNetBase* b = l.liste->OuvrirBase(0, nullptr);
  ASSERT_TRUE(b->EstChargee());
  auto* trans = dynamic_cast<TNetBaseTrans*>(b);
  ASSERT_NE(trans, nullptr);
  // The base holds the only reference to its listener.
  trans->SetEcouteurCommandes(
      Intf<IEcouteurCommandesCommitees>(static_cast<IEcouteurCommandesCommitees*>(Nouveau<TEcouteurCommandesEssai>(&detruit))));
  Intf<TFermetureEssai> fermeture(Nouveau<TFermetureEssai>(&detruit));
  TGestionnaireNetBaseAffichee affichee(l.liste, 0, nullptr, nullptr,
                                        Intf<IGestionFermetureBase>(static_cast<IGestionFermetureBase*>(fermeture.get())));
  EXPECT_TRUE(affichee.FermerBaseAvecConfirmation(false));
  EXPECT_EQ(fermeture->Fermetures, (std::vector<bool>{true}));
  EXPECT_FALSE(l.liste->ExisteBase(0));
  // A base that is not loaded is not handed to the handler; its rank is
  // closed all the same.
  Intf<TCreationEssai> nonChargee(Nouveau<TCreationEssai>());
  ASSERT_FALSE(l.liste->OuvrirBase(1, nonChargee.get())->EstChargee());
  TGestionnaireNetBaseAffichee autre(l.liste, 1, nullptr, nullptr,
                                     Intf<IGestionFermetureBase>(static_cast<IGestionFermetureBase*>(fermeture.get())));
  EXPECT_TRUE(autre.FermerBaseAvecConfirmation(false));
  EXPECT_EQ(fermeture->Fermetures.size(), 1u);
  EXPECT_FALSE(l.liste->ExisteBase(1));
}

// Notes the progress windows.
struct TIHMEssai : IHMGestionFichier {
  void OuvrirProgression(const std::string& texte, int32_t valeur) override {
    Appels.push_back(texte + " " + std::to_string(valeur));
  }
  void FermerProgression() override { Appels.push_back("fermée"); }
  std::vector<std::string> Appels;
};

// Gives each manager a saver that counts its calls.
class TInstanciateurGestionEssai : public TInstanciateurGestionNetBaseAffichee {
 public:
  using TInstanciateurGestionNetBaseAffichee::TInstanciateurGestionNetBaseAffichee;
  int Enregistrements = 0;

 protected:
  void InitialiserGestionnaire(TGestionnaireNetBaseAffichee& g) override {
    g.SetEnregistrerBase([this](TNetBase&) {
      ++Enregistrements;
      return true;
    });
  }
};

// Removes the registered instantiator at the end of the test.
struct TGardeInstanciateur {
  ~TGardeInstanciateur() { DesinscrireInstanciateurGestionNetBaseAffichee(); }
};

TEST(ListeNetBases, InstanciateurDuGestionnaireDeLaBaseAffichee) {
  TListeFichiersEssai l;
  TGardeInstanciateur garde;
  TIHMEssai parDefaut, donnee;
  // Without registered instantiator: false, and nothing is closed.
  l.liste->OuvrirBase(0, nullptr);
  EXPECT_FALSE(FermerBaseAfficheeAvecConfirmation(true));
  EXPECT_FALSE(EnregistrerBaseAffichee(&donnee));
  EXPECT_TRUE(l.liste->ExisteBase(0));

  // The given file dialogs, else the default ones, show the save's progress.
  Intf<TInstanciateurGestionEssai> essai(Nouveau<TInstanciateurGestionEssai>(&parDefaut, l.liste));
  InscrireInstanciateurGestionNetBaseAffichee(
      Intf<IInstanciateurGestionNetBaseAffichee>(static_cast<IInstanciateurGestionNetBaseAffichee*>(essai.get())));
  EXPECT_TRUE(EnregistrerBaseAffichee(&donnee));
  EXPECT_TRUE(EnregistrerBaseAffichee(nullptr));
  EXPECT_EQ(essai->Enregistrements, 2);
  const std::vector<std::string> progression{"Enregistrement en cours... 16", "fermée"};
  EXPECT_EQ(donnee.Appels, progression);
  EXPECT_EQ(parDefaut.Appels, progression);

  // The secondary server's: nothing to save with; the displayed base closes
  // without confirmation, by its handler, and its rank is freed.
  DesinscrireInstanciateurGestionNetBaseAffichee();
  InscrireInstanciateurGestionNetBaseAffichee(NouvelleInterface<IInstanciateurGestionNetBaseAffichee,
                                                                TInstanciateurGestionNetBaseAfficheeServeurSecondaire>(
      &parDefaut, l.liste));
  TEvenementsBase evenements;
  l.liste->GetNetBase(0)->GetInvocateurEvenementNetBase()->Ajouter(
      TEvenementNetBase(&evenements, &TEvenementsBase::Recevoir));
  EXPECT_FALSE(EnregistrerBaseAffichee(nullptr));
  EXPECT_TRUE(FermerBaseAfficheeAvecConfirmation(true));
  EXPECT_FALSE(l.liste->ExisteBase(0));
  EXPECT_NE(std::find(evenements.Vus.begin(), evenements.Vus.end(), evt_AvantFermetureBase), evenements.Vus.end());
  // Nothing displayed any more: true.
  EXPECT_TRUE(FermerBaseAfficheeAvecConfirmation(false));
}

}  // namespace

}  // namespace essai_netbase_liste_net_bases
