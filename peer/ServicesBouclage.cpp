#include "peer/ServicesBouclage.h"

#include "modes/BaseServiceWeb.h"
#include "clientserver/orders/GestionDonneesAnnexesBase.h"
#include "clientserver/orders/ServicesInvocables.h"
#include "core/text/Format.h"
#include "model/services/ServeurDonnees_idl.h"
#include "peer/DonneesBouclage.h"
#include "services/ServiceFichierExterne.h"

namespace kc {

namespace {

// The users-base services are offered to the clients of kind 16.
constexpr uint32_t kTypeClientBaseUtilisateurs = 16;

class TServiceBasePublieeBouclage : public TImplemente<TServiceInvocable, IServiceBasePubliee> {
 public:
  TServiceBasePublieeBouclage(TListeProxiesServicesInvocables* liste, std::pair<TGUID, TGUID> identifiants)
      : TImplemente(liste), FIdentifiants(identifiants) {}
  void IdentifiantsReseauxBasePubliee(TGUID& services, TGUID& invocateurs) override {
    services = FIdentifiants.first;
    invocateurs = FIdentifiants.second;
  }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceBasePubliee>(false, kTousTypesDeClient); }

 private:
  std::pair<TGUID, TGUID> FIdentifiants;
};

class TServiceEtatServeurSecondaireBouclage : public TImplemente<TServiceInvocable, IServiceEtatServeurSecondaire> {
 public:
  TServiceEtatServeurSecondaireBouclage(TListeProxiesServicesInvocables* liste, TServicesBouclage* services,
                                        int32_t ident)
      : TImplemente(liste), FServices(services), FIdent(ident) {}
  void ServeurSecondaireLance(uint32_t numero, const std::string& nomMachine, const TStringDynArray& adresses) override {
    FServices->ServeurSecondaireLance(FIdent, numero, nomMachine, std::vector<std::string>(adresses.begin(), adresses.end()));
  }

 protected:
  void DeclarerService() override {
    DeclarerServiceDe<IServiceEtatServeurSecondaire>(false, kTypeClientBaseUtilisateurs);
  }

 private:
  TServicesBouclage* FServices;
  int32_t FIdent;
};

TypeVersion TroisNumeros(TypeVersion v) {
  if (v.Numeros.size() > 3) v.Numeros.resize(3);
  return v;
}

[[noreturn]] void NonGere(const char* operation) {
  throw Exception(Format("Opération non offerte par le serveur de bouclage : %s", {std::string(operation)}));
}

class TServiceServeurSecondaireBouclage : public TImplemente<TServiceInvocable, IServiceServeurSecondaire> {
 public:
  TServiceServeurSecondaireBouclage(TListeProxiesServicesInvocables* liste, TServicesBouclage* services)
      : TImplemente(liste), FServices(services) {}
  void ModifierAdresseIpEcouteDonnees(uint32_t numero, const std::string& adresse) override {
    FServices->ModifierAdresseEcoute(numero, adresse);
  }
  void SupprimerAssociationPosteHote(uint32_t numero) override { FServices->SupprimerAssociationPosteHote(numero); }

  void Creer(uint32_t, TypeGenreServeurSecondaire, const std::string&, const std::string&, uint32_t&) override {
    NonGere("Creer");
  }
  void ModifierNomPublie(uint32_t, const std::string&) override { NonGere("ModifierNomPublie"); }
  void ModifierPortTcpEcouteDonnees(uint32_t, const std::string&) override { NonGere("ModifierPortTcpEcouteDonnees"); }
  void ModifierChiffre(uint32_t, bool) override { NonGere("ModifierChiffre"); }
  void ModifierRacine(uint32_t, const std::string&) override { NonGere("ModifierRacine"); }
  void ModifierAdressesIpLocalesDonnees(uint32_t, const TStringDynArray&) override {
    NonGere("ModifierAdressesIpLocalesDonnees");
  }
  void ModifierNomMachineLocaleDonnees(uint32_t, const std::string&) override {
    NonGere("ModifierNomMachineLocaleDonnees");
  }
  void ModifierUrlPubliqueDonnees(uint32_t, const std::string&) override { NonGere("ModifierUrlPubliqueDonnees"); }
  void Supprimer(uint32_t) override { NonGere("Supprimer"); }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceServeurSecondaire>(false, kTypeClientBaseUtilisateurs); }

 private:
  TServicesBouclage* FServices;
};

}  // namespace

TServicesBouclage::TServicesBouclage(TDonneesBouclage& donnees) : FDonnees(donnees) {
  for (uint32_t genre : {1u, 8u}) FIdentifiants[genre] = {NouveauGUID(), NouveauGUID()};
  // The second identifier of kind 1 names the base's invoker manager, whose
  // proxies a client's notifications reach.
  if (TGestionnaireInvocateursMultiplesCS* invocateurs = GestionnaireBase())
    invocateurs->ListeProxies().SetIdentifiantReseau(FIdentifiants[1].second);
  // The published base: the services of the peer's own base (a base, not a
  // client: its transactions are real), which is also the base's own list of
  // services, the calls' annex data opening their transactions on it.
  auto liste = std::make_unique<TProxiesServicesLocauxKC>(FDonnees.BaseXi(), &FDonnees.Base());
  FBasePubliee = liste.get();
  FBasePubliee->SetIdentifiantReseau(FIdentifiants[1].first);
  FBasePubliee->SetGestionDonneesAnnexes(Intf<IGestionDonneesAnnexes>(
      static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBase>(&FDonnees.BaseXi()))));
  Nouveau<TServiceGestionProxies>(FBasePubliee, GestionnaireBase());
  // The store of the base's external files: the program's own list holds
  // none, the data server does.
  auto* fichiers = Nouveau<TServiceFichierExterne>(FBasePubliee, &FDonnees.Base(), &FDonnees.BaseXi());
  // The base was read before its store was there: the file steps a stopped
  // run left behind are undone now, as after the reading of a file of this
  // version.
  if (!FDonnees.Base().EstLectureFlux() && TroisNumeros(FDonnees.Base().GetVersionApplication()) ==
                                               TroisNumeros(FDonnees.Base().VersionLue()))
    fichiers->RollBack();
  FDonnees.Base().SetProxiesLocaux(std::move(liste));
  FDonnees.Serveur().Interlocuteurs().AjouterServices =
      [this](IInterlocuteur& i, TListeProxiesServicesInvocables& principale, int32_t ident, uint32_t genre) {
        Ajouter(i, principale, ident, genre);
      };
}

TServicesBouclage::~TServicesBouclage() {
  FDonnees.Serveur().Interlocuteurs().AjouterServices = nullptr;
  std::vector<int32_t> idents;
  for (const auto& [cle, l] : FListes) idents.push_back(cle.first);
  for (int32_t ident : idents) Oublier(ident);
  FBasePubliee->Vider();
  FDonnees.Base().SetProxiesLocaux(nullptr);
}

TGestionnaireInvocateursMultiplesCS* TServicesBouclage::GestionnaireBase() const {
  return dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(FDonnees.BaseXi().GestionnaireInvocateurs());
}

std::pair<TGUID, TGUID> TServicesBouclage::Identifiants(uint32_t genre) const {
  auto it = FIdentifiants.find(genre);
  return it == FIdentifiants.end() ? std::pair<TGUID, TGUID>{} : it->second;
}

void TServicesBouclage::Ajouter(IInterlocuteur& interlocuteur, TListeProxiesServicesInvocables& principale,
                                int32_t ident, uint32_t genre) {
  auto identifiants = FIdentifiants.find(genre);
  if (identifiants == FIdentifiants.end()) return;
  Nouveau<TServiceBasePublieeBouclage>(&principale, identifiants->second);
  TListeConnexion& l = FListes[{ident, genre}];
  l.Interlocuteur = Intf<IInterlocuteur>(&interlocuteur);
  if (genre == 1) {
    // Calls to the published base read and write its article numbers as the
    // Idents of the peer's base; every connection reaches the one list.
    interlocuteur.SetContexteSerialisation(FDonnees.Base().GetContexte());
    l.Publiee = FBasePubliee;
    interlocuteur.AjouterListeProxies(l.Publiee);
    return;
  }
  l.Liste = std::make_unique<TListeProxiesServicesInvocables>();
  l.Publiee = l.Liste.get();
  l.Liste->SetIdentifiantReseau(identifiants->second.first);
  Nouveau<TServiceGestionProxies>(l.Liste.get(), nullptr);
  Nouveau<TServiceEtatServeurSecondaireBouclage>(l.Liste.get(), this, ident);
  Nouveau<TServiceServeurSecondaireBouclage>(l.Liste.get(), this);
  interlocuteur.AjouterListeProxies(l.Liste.get());
}

void TServicesBouclage::Oublier(int32_t ident) {
  for (auto it = FListes.begin(); it != FListes.end();) {
    if (it->first.first != ident) {
      ++it;
      continue;
    }
    try {
      it->second.Interlocuteur->RetirerListeProxies(it->second.Publiee);
    } catch (...) {
      // The connection may be gone already.
    }
    if (it->second.Liste) it->second.Liste->Vider();
    it = FListes.erase(it);
  }
}

void TServicesBouclage::ServeurSecondaireLance(int32_t identConnexion, uint32_t numero, const std::string& nomMachine,
                                               const std::vector<std::string>& adresses) {
  if (!RefusLancement.empty()) throw Exception(RefusLancement);
  Lancements.push_back({identConnexion, numero, nomMachine, adresses});
  if (FDonnees.Serveur().Journal)
    FDonnees.Serveur().Journal(Format("#%d planning %d lancé sur %s", {identConnexion, numero, nomMachine}));
}

void TServicesBouclage::ModifierPlanning(uint32_t numero, const std::function<void(TypeServeurSecondaire&)>& changer) {
  TXiServeurSecondaire* t = FDonnees.BaseUtilisateurs().XiServeurSecondaire();
  TypeServeurSecondaire planning;
  if (!t->LireArticle(numero, planning)) throw Exception(Format("Planning %d inconnu", {numero}));
  changer(planning);
  t->Modifier(numero, planning);
  FDonnees.EnregistrerBaseUtilisateurs();
}

void TServicesBouclage::ModifierAdresseEcoute(uint32_t numero, const std::string& adresse) {
  ModifierPlanning(numero, [&](TypeServeurSecondaire& p) { p.ParametresPublication.AdresseIPEcoute = adresse; });
}

void TServicesBouclage::SupprimerAssociationPosteHote(uint32_t numero) {
  ModifierPlanning(numero, [](TypeServeurSecondaire& p) {
    p.ParametresPublication.NomMachineLocal.clear();
    p.ParametresPublication.AdressesIPLocale.clear();
  });
}

}  // namespace kc
