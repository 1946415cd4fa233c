// The server mode's loading of the published base, wired as the mode wires
// it: the state machine's loading step opens rank 0 through the registered
// list (its services bound) and the data module downloads the base through
// the published base's downloader, from a transfer manager standing for the
// data server, which serves the image of a new product base.
#include <gtest/gtest.h>

#include "modes/ChargementBaseServeur.h"
#include "core/object/Progression.h"
#include "clientserver/session/MessagesEvenementsReseau.h"
#include "clientserver/session/ModeExclusif.h"
#include "clientserver/session/ModulesClientsKC.h"
#include "core/stream/BinaryFormatter.h"
#include "tests/commun/Essais.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "tests/modes/BaseServiceWebEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_modes_chargement_base_serveur {

using namespace kc;
using namespace kc::essai_base_service_web;

namespace {

// The data server's side of the transfers: the base image after a header
// text (as a full download sends it), no user parameters.
class TTransfertEssai : public TImplemente<TObjetInterfacable, IGestionnaireTransfertFluxClient> {
 public:
  TTransfertEssai() : TImplemente(true) {}
  void Recevoir(TInfosFlux* description, int32_t genreInterlocuteur, IRecepteurProgressionTransfert* progression,
                int32_t, std::vector<uint8_t>& octets, TPossede<TInfosFlux>& reponse) override {
    Demandes.push_back(std::string(description->ClassName()) + " " + std::to_string(genreInterlocuteur));
    if (auto* u = dynamic_cast<TInfosFluxParametresUtilisateur*>(description)) {
      Parametres = std::to_string(u->FGenreUtilisateur) + "," + std::to_string(u->FIdentUtilisateur) + "," +
                   std::to_string(u->FIdentEtendu) + "," + std::to_string(u->FProduit);
      octets.clear();
      reponse.reset(Nouveau<TInfosFlux>());
      return;
    }
    if (progression) {
      progression->SetMaximum(static_cast<int64_t>(Image.size()));
      progression->SetPosition(static_cast<int64_t>(Image.size()));
    }
    TMemoryStream envoi;
    {
      TBinaryFormatterWithSize f(TEncodage::UTF8(), false, &envoi);
      f.EcrireString("Base du planning");
      TMemoryStream image(Image.data(), Image.size());
      f.EcrireFlux(image);
    }
    const std::string_view o = envoi.Octets();
    octets.assign(o.begin(), o.end());
    Envoye = octets;
    auto* produit = Nouveau<TInfosFluxNetBaseProduit>();
    produit->FTexte = "Base du planning";
    reponse.reset(produit);
  }
  TPossede<TInfosFlux> Envoyer(TInfosFlux* description, int32_t genreInterlocuteur, TStream& source,
                               IRecepteurProgressionTransfert*, int32_t) override {
    std::string envoi = std::string(description->ClassName()) + " " + std::to_string(genreInterlocuteur);
    if (auto* u = dynamic_cast<TInfosFluxParametresUtilisateur*>(description))
      envoi += " " + std::to_string(u->FGenreUtilisateur) + "," + std::to_string(u->FIdentUtilisateur) + "," +
               std::to_string(u->FIdentEtendu) + "," + std::to_string(u->FProduit);
    Envois.push_back(envoi);
    TailleEnvoyee = source.GetSize() - source.GetPosition();
    if (EchecEnvoi) throw Exception("Transfert interrompu");
    return TPossede<TInfosFlux>(Nouveau<TInfosFlux>());
  }
  std::vector<std::string> Envois;
  int64_t TailleEnvoyee = -1;
  bool EchecEnvoi = false;
  std::vector<uint8_t> Image, Envoye;
  std::vector<std::string> Demandes;
  std::string Parametres;
};

class TProgressionEssai : public TProgressionSilencieuse {
 public:
  void SetValeurMax(uint32_t maximum) override {
    Maximum = static_cast<int32_t>(maximum);
    TProgressionSilencieuse::SetValeurMax(maximum);
  }
  void Avancer(uint32_t pas) override {
    Position += static_cast<int32_t>(pas);
    TProgressionSilencieuse::Avancer(pas);
  }
  int32_t Maximum = 0, Position = 0;
};

// The messages the data module queues.
class TAfficheurEssai : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  TAfficheurEssai() : TImplemente(true) {}
  bool AfficherMessage(TypeGenreMessageReseau) override { return false; }
  bool AfficherMessageAvecQuestion(TypeGenreMessageReseau, int32_t&) override { return false; }
  void AjouterMessage(TypeGenreMessageReseau, const std::string& message, const std::string& titre) override {
    Messages.push_back(titre + " : " + message);
  }
  bool RequeteToujoursFausse() override { return false; }
  std::vector<std::string> Messages;
};

// A new product base's image, made on a free rank of the list.
std::vector<uint8_t> ImageNouvelleBase(IListeNetBases& liste) {
  TNetBase* b = liste.OuvrirBase(5, nullptr);
  Intf<IResultat> e;
  b->Creer(nullptr, true, e);
  EXPECT_FALSE(e && e->EstErreur());
  TMemoryStream image;
  b->EcrireDansStream(image, nullptr, e);
  liste.FermerBase(5);
  const std::string_view o = image.Octets();
  return {o.begin(), o.end()};
}

struct TChargementEssai {
  TChargementEssai() {
    InscrireListeNetBases(e.Liste);
    transfert = Intf<TTransfertEssai>(Nouveau<TTransfertEssai>());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionnaireTransfertFluxClient::IID,
        Intf<IInterface>(static_cast<IGestionnaireTransfertFluxClient*>(transfert.get())));
    transfert->Image = ImageNouvelleBase(*e.Liste);
    EXPECT_GT(transfert->Image.size(), 0u);
  }
  ~TChargementEssai() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxClient::IID);
    e.Liste->ViderListe();
    DesinscrireListeNetBases();
  }
  TListeServiceWebEssai e;
  Intf<TTransfertEssai> transfert;
};

}  // namespace

TEST(ChargementBaseServeur, TheMachinesLoadingDownloadsIntoRankZeroWithItsServices) {
  TChargementEssai c;
  TGestionnaireInvocateursMultiples evenements;
  Intf<IGestionClientDonnees> donnees(Nouveau<TModuleClientDonneesKC>(&evenements, nullptr, GP_ServiceWeb));
  auto informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
  informations->SetPlanning("Planning 2027");
  TImplMachineEtatServiceWebModeServeur machine(donnees, nullptr, nullptr, nullptr, informations, nullptr);
  RelierChargementBase(machine, informations);
  // A base left at rank 0 goes first.
  TNetBase* ancienne = c.e.Liste->OuvrirBase(0, nullptr);
  ASSERT_NE(ancienne, nullptr);
  c.e.Cache->Surveillees.clear();

  machine.ChargerBase();

  TNetBase* base = c.e.Liste->GetNetBase(0);
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->EstChargee());
  EXPECT_EQ(c.e.Cache->Surveillees, std::vector<TNetBase*>{base});
  // The downloader asked the cache for the planning's copy, then the base and
  // the user parameters, from the data server's interlocutor.
  EXPECT_EQ(c.e.Cache->Lus, std::vector<std::string>{"Planning 2027"});
  EXPECT_EQ(c.transfert->Demandes,
            (std::vector<std::string>{"TInfosProductionFluxNetBase 1", "TInfosFluxParametresUtilisateur 1"}));
  EXPECT_EQ(c.transfert->Parametres, "0,0,0,4");
  // The loaded base is bound: the data server's proxies and its 122 services.
  EXPECT_NE(dynamic_cast<TSupNetBaseServiceWeb*>(base), nullptr);
  EXPECT_NE(base->ProxiesClient(), nullptr);
  EXPECT_EQ(ServicesLocaux(*base).size(), 122u);
  EXPECT_EQ(static_cast<TBaseXi*>(BaseXiKCGlobale()), base->BaseXi());
  EXPECT_EQ(c.e.Liste->RangDeNetBase(base), 0);
}

// After the load, the exclusive-mode state decides: resumed, the base is
// taken (29); not resumable (another client's exclusive mode ended with
// validated changes while notifications were off), it is asked for again
// (27); without that state, taken.
TEST(ChargementBaseServeur, TheExclusiveModeStateDecidesWhetherTheBaseIsTaken) {
  struct TCas {
    const char* Nom;
    bool AvecEtat;
    bool ChangementsValidesPendantSuspension;
    TypeEtatClient Attendu;
  };
  const TCas cas[] = {
      {"sans état", false, false, EHC_BaseChargee},
      {"reprise possible", true, false, EHC_BaseChargee},
      {"base changée entre-temps", true, true, EHC_Logue},
  };
  for (const TCas& k : cas) {
    SCOPED_TRACE(k.Nom);
    TChargementEssai c;
    TGestionnaireInvocateursMultiples evenements;
    Intf<IGestionClientDonnees> donnees(Nouveau<TModuleClientDonneesKC>(&evenements, nullptr, GP_ServiceWeb));
    Intf<IManipulationEtatModeExclusif> etat;
    if (k.AvecEtat) {
      etat = EnregistrerEtatModeExclusifClient(&evenements, donnees, nullptr, nullptr);
      if (k.ChangementsValidesPendantSuspension) {
        etat->SetModificationsValidees(true);
        ASSERT_TRUE(etat->ChangerMode(true, GP_Serveur, 0));
        ASSERT_TRUE(etat->ChangerMode(false, GP_Serveur, 0));
      }
    }
    auto informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
    // The data module asks the registered machine for the next state.
    auto* machine = Nouveau<TImplMachineEtatServiceWebModeServeur>(donnees, nullptr, nullptr, nullptr, informations,
                                                                   nullptr);
    Intf<IMachineEtatClients> garde(static_cast<IMachineEtatClients*>(machine));
    TSingletonDictionnaireExtensions::AjouterExtension(IMachineEtatClients::IID, Intf<IInterface>(garde.get()));
    RelierChargementBase(*machine, informations);
    machine->ChargerBase();
    TSingletonDictionnaireExtensions::SupprimerExtension(IMachineEtatClients::IID);
    ASSERT_NE(c.e.Liste->GetNetBase(0), nullptr);
    EXPECT_TRUE(c.e.Liste->GetNetBase(0)->EstChargee());
    ASSERT_FALSE(machine->File().empty());
    EXPECT_EQ(machine->File().back(), k.Attendu);
    if (etat) {
      auto* client = dynamic_cast<TGestionEtatModeExclusifClient*>(etat.get());
      EXPECT_EQ(client->NotificationsSuspendues(), k.ChangementsValidesPendantSuspension);
      RetirerEtatModeExclusifClient();
    }
  }
}

// The connected user as the login left it.
class TUtilisateurEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  TUtilisateurEssai() : TImplemente(true) {}
  uint32_t GetNumeroUtilisateur() override { return 3; }
  uint8_t GetGenreUtilisateur() override { return 2; }
  uint32_t GetIdentUtilisateur() override { return 41; }
  uint32_t GetIdentEtendu() override { return 42; }
};

// An exclusive-mode state whose second server's lock a test sets.
class TEtatModeExclusifEssai : public TGestionEtatModeExclusif {
 public:
  TEtatModeExclusifEssai() : TGestionEtatModeExclusif(nullptr) {}
  bool EstVerrouAutreServeur() override { return Verrou; }
  bool Verrou = false;
};

// Closing the published base: its user parameters go to the data server
// first when the data link's TCP channel is up and the exclusive-mode state
// reports the second server's lock; a failed send does not stop the
// closing.
TEST(ChargementBaseServeur, ClosingSendsTheUserParametersUnderTheSecondServersLock) {
  struct TCas {
    const char* Nom;
    bool Tcp, AvecEtat, Verrou, EnvoiEchoue;
    bool Envoi;
  };
  const TCas cas[] = {
      {"lien actif, verrou", true, true, true, false, true},
      {"envoi en échec", true, true, true, true, true},
      {"lien inactif", false, true, true, false, false},
      {"sans verrou", true, true, false, false, false},
      {"sans état", true, false, false, false, false},
  };
  for (const TCas& k : cas) {
    SCOPED_TRACE(k.Nom);
    TChargementEssai c;
    TGestionnaireInvocateursMultiples evenements;
    Intf<IGestionClientDonnees> donnees(Nouveau<TModuleClientDonneesKC>(&evenements, nullptr, GP_ServiceWeb));
    auto informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
    TImplMachineEtatServiceWebModeServeur machine(donnees, nullptr, nullptr, nullptr, informations, nullptr);
    RelierChargementBase(machine, informations);
    machine.ChargerBase();
    TNetBase* base = c.e.Liste->GetNetBase(0);
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(base->EstChargee());
    ASSERT_EQ(ServicesLocaux(*base).size(), 122u);
    if (k.Tcp) {
      TNvClientDonnees* lien = donnees->GetClient();
      lien->SetPortTcpDistant("9");
      TypeContexteActivation a;
      a.Init({TCP}, false, false);
      lien->Activer(a, true);
      ASSERT_TRUE(lien->TcpActif());
    }
    auto utilisateur = NouvelleInterface<IGestionUtilisateurConnecte, TUtilisateurEssai>();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID,
                                                       Intf<IInterface>(utilisateur.get()));
    Intf<IManipulationEtatModeExclusif> etat;
    if (k.AvecEtat) {
      auto* e = Nouveau<TEtatModeExclusifEssai>();
      e->Verrou = k.Verrou;
      etat = Intf<IManipulationEtatModeExclusif>(static_cast<IManipulationEtatModeExclusif*>(e));
      TSingletonDictionnaireExtensions::AjouterExtension(IConsultationEtatModeExclusif::IID,
                                                         Intf<IInterface>(etat.get()));
    }
    if (k.EnvoiEchoue) c.transfert->EchecEnvoi = true;
    // The fixture's link cannot carry the unload command that the inherited
    // closing sends once the base is released: only that failure is expected.
    try {
      base->FermerBase(false, 0, 0, 0, nullptr);
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.Message()).find("TCommandeSignalerDechargementBase"), std::string::npos) << e.Message();
    }
    TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    if (k.Envoi) {
      EXPECT_EQ(c.transfert->Envois, std::vector<std::string>{"TInfosFluxParametresUtilisateur 1 2,41,42,4"});
      EXPECT_GE(c.transfert->TailleEnvoyee, 0);
    } else {
      EXPECT_TRUE(c.transfert->Envois.empty());
    }
  }
}

TEST(ChargementBaseServeur, AnOpeningThatFailsIsReportedByTheDataModule) {
  TChargementEssai c;
  // The data server does not answer the published-base service: its proxies
  // cannot be fetched.
  c.e.Lien.ListeClient.Vider();
  TGestionnaireInvocateursMultiples evenements;
  auto afficheur = Intf<TAfficheurEssai>(Nouveau<TAfficheurEssai>());
  Intf<IGestionClientDonnees> donnees(Nouveau<TModuleClientDonneesKC>(
      &evenements, Intf<IGestionMessagesEvenementsReseau>(afficheur.get()), GP_ServiceWeb));
  auto informations = NouvelleInterface<IInformationsMachineAEtats, TInformationsMachineAEtats>();
  TImplMachineEtatServiceWebModeServeur machine(donnees, nullptr, nullptr, nullptr, informations, nullptr);
  RelierChargementBase(machine, informations);
  EXPECT_NO_THROW(machine.ChargerBase());
  EXPECT_FALSE(c.e.Liste->ExisteBase(0));
  EXPECT_TRUE(c.transfert->Demandes.empty());
  ASSERT_EQ(afficheur->Messages.size(), 1u);
  EXPECT_EQ(afficheur->Messages[0].rfind("Impossible de charger la base : ", 0), 0u) << afficheur->Messages[0];
  EXPECT_GT(afficheur->Messages[0].size(), std::string("Impossible de charger la base : ").size());
}

TEST(ChargementBaseServeur, TheDownloadShowsItsProgressAndFillsOtherStreams) {
  TChargementEssai c;
  TProgressionEssai progression;
  TDemandeTelechargementBase demande;
  demande.GenreConnexion = 2;
  demande.Reference1 = 42;
  demande.Reference2 = 7;
  // Streams that are not memory streams get a copy.
  const std::string chemin = essai::DossierEssais() + "telechargement-serveur.bin";
  TFileStream base(chemin, TFileStream::fmCreate);
  TMemoryStream parametres;
  TelechargementBasePubliee([] { return std::string("Lycee"); })(&progression, demande, base, parametres);
  EXPECT_EQ(base.GetPosition(), 0);
  std::vector<uint8_t> ecrit(static_cast<size_t>(base.GetSize()));
  ASSERT_EQ(base.Read(ecrit.data(), base.GetSize()), base.GetSize());
  ASSERT_FALSE(c.transfert->Envoye.empty());
  EXPECT_EQ(ecrit, c.transfert->Envoye);
  EXPECT_EQ(c.transfert->Parametres, "2,42,7,4");
  EXPECT_EQ(progression.Maximum, static_cast<int32_t>(c.transfert->Image.size()));
  EXPECT_EQ(progression.Position, progression.Maximum);
  EXPECT_EQ(c.e.Cache->Lus, std::vector<std::string>{"Lycee"});
}

TEST(ChargementBaseServeur, WithoutRegisteredListNothingOpens) {
  EXPECT_THROW(OuvrirBasePubliee(), Exception);
}

namespace {

// A closing handler that refuses: the displayed base stays.
class TFermetureRefuseeEssai : public TImplemente<TObjetInterfacable, IGestionFermetureBase> {
 public:
  TFermetureRefuseeEssai() : TImplemente(true) {}
  bool PeutFermerBase(bool) override {
    ++Demandes;
    return false;
  }
  bool FermerBase(TNetBase*) override { return false; }
  int Demandes = 0;
};

class TInstanciateurRefusEssai : public TInstanciateurGestionNetBaseAffichee {
 public:
  using TInstanciateurGestionNetBaseAffichee::TInstanciateurGestionNetBaseAffichee;
  Intf<TFermetureRefuseeEssai> Fermeture{Nouveau<TFermetureRefuseeEssai>()};

 protected:
  void InitialiserGestionnaire(TGestionnaireNetBaseAffichee& g) override {
    g.SetGestionFermetureBase(Intf<IGestionFermetureBase>(Fermeture.get()));
  }
};

struct TGardeInstanciateur {
  ~TGardeInstanciateur() { DesinscrireInstanciateurGestionNetBaseAffichee(); }
};

}  // namespace

TEST(ChargementBaseServeur, TheDisplayedBaseClosesThroughTheRegisteredInstantiator) {
  TChargementEssai c;
  TGardeInstanciateur garde;
  // An instantiator whose closing is refused: the opening fails and the
  // displayed base is kept.
  Intf<TInstanciateurRefusEssai> refus(Nouveau<TInstanciateurRefusEssai>(nullptr, c.e.Liste));
  InscrireInstanciateurGestionNetBaseAffichee(
      Intf<IInstanciateurGestionNetBaseAffichee>(static_cast<IInstanciateurGestionNetBaseAffichee*>(refus.get())));
  TNetBase* ancienne = c.e.Liste->OuvrirBase(0, nullptr);
  ASSERT_NE(ancienne, nullptr);
  EXPECT_THROW(OuvrirBasePubliee(), Exception);
  EXPECT_EQ(refus->Fermeture->Demandes, 1);
  EXPECT_EQ(c.e.Liste->GetNetBase(0), ancienne);

  // The server's: the displayed base closes without question, a new one
  // takes rank 0.
  DesinscrireInstanciateurGestionNetBaseAffichee();
  InscrireInstanciateurGestionNetBaseAffichee(NouvelleInterface<IInstanciateurGestionNetBaseAffichee,
                                                                TInstanciateurGestionNetBaseAfficheeServeurSecondaire>(
      nullptr, c.e.Liste));
  TNetBase* nouvelle = OuvrirBasePubliee();
  ASSERT_NE(nouvelle, nullptr);
  EXPECT_EQ(c.e.Liste->GetNetBase(0), nouvelle);
  EXPECT_EQ(refus->Fermeture->Demandes, 1);
}

}  // namespace essai_modes_chargement_base_serveur
