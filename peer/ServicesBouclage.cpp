/*
 * Gives each loopback connection the services of its kind and applies the calls they receive to
 * the peer's data. TServicesBouclage draws the network identifiers, builds the published base's
 * list, then sets a hook on the server's interlocutors. Through that hook, Ajouter runs for a
 * connection, fills its main list, publishes a second list and records it in FListes, and Oublier
 * undoes this from the same record. The small service classes keep no data of the base: they
 * forward to TServicesBouclage, which changes a record of the users base and saves it, or they
 * raise for an operation that is not offered.
 */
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

// Tells a client which identifiers to look for. It sits on the connection's main list, and the
// first identifier it answers is the one Ajouter's second list carries. It is declared for all
// client types, whereas the users-base services below are limited to one.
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
  // A copy of the pair, so the answer does not depend on the map of TServicesBouclage once the
  // service is built.
  std::pair<TGUID, TGUID> FIdentifiants;
};

// One instance per connection: the remote call does not say which connection it comes from, so the
// service carries the ident given when Ajouter built it and adds it to the report.
class TServiceEtatServeurSecondaireBouclage : public TImplemente<TServiceInvocable, IServiceEtatServeurSecondaire> {
 public:
  TServiceEtatServeurSecondaireBouclage(TListeProxiesServicesInvocables* liste, TServicesBouclage* services,
                                        int32_t ident)
      : TImplemente(liste), FServices(services), FIdent(ident) {}
  // The addresses are copied into a standard vector because the recorded launch outlives the call.
  // An exception raised by RefusLancement passes through here to the caller.
  void ServeurSecondaireLance(uint32_t numero, const std::string& nomMachine, const TStringDynArray& adresses) override {
    FServices->ServeurSecondaireLance(FIdent, numero, nomMachine, std::vector<std::string>(adresses.begin(), adresses.end()));
  }

 protected:
  void DeclarerService() override {
    DeclarerServiceDe<IServiceEtatServeurSecondaire>(false, kTypeClientBaseUtilisateurs);
  }

 private:
  // Not owned. The service must not be called once TServicesBouclage is gone, which is why the
  // destructor forgets the connections and empties their lists first.
  TServicesBouclage* FServices;
  int32_t FIdent;
};

TypeVersion TroisNumeros(TypeVersion v) {
  if (v.Numeros.size() > 3) v.Numeros.resize(3);
  return v;
}

// Being noreturn, it can be the whole body of a method that must return a value, such as
// EffacerIdentifiantCASTableau. The out parameters of a refused call are left as the caller set
// them.
[[noreturn]] void NonGere(const char* operation) {
  throw Exception(Format("Opération non offerte par le serveur de bouclage : %s", {std::string(operation)}));
}

// Offers two operations on a planning, the listen address and the host association. Both end in
// ModifierPlanning, so they raise on an unknown number and save the users base on success. The
// others raise through NonGere before touching any data.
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

// The operations on the users of the users base that the administration of
// a server calls: applied to the peer's users base and saved; the others are
// not offered. The supervisor and the guest are not deleted.
class TServiceUtilisateurBouclage : public TImplemente<TServiceInvocable, IServiceUtilisateur> {
 public:
  // Each setter below passes a lambda that changes one field; ModifierUtilisateur does the
  // reading, the writing back and the saving. The lambdas capture their value by reference, which
  // holds because they are run before ModifierUtilisateur returns. They must not be stored for
  // later.
  TServiceUtilisateurBouclage(TListeProxiesServicesInvocables* liste, TServicesBouclage* services)
      : TImplemente(liste), FServices(services) {}
  void ModifierCivilite(uint32_t n, const std::string& v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.Civilite = v; });
  }
  void ModifierNom(uint32_t n, const std::string& v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.Nom = v; });
  }
  void ModifierPrenom(uint32_t n, const std::string& v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.Prenom = v; });
  }
  // The login, like the password below, is stored in the type it arrives in, with no conversion or
  // check on the way.
  void ModifierLogin(uint32_t n, const TypeLoginChiffre& v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.LoginUtilisateur = v; });
  }
  void ModifierMotDePasse(uint32_t n, const TypeMotDePasseChiffre& v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.MotDePasse = v; });
  }
  void ModifierAdminPotentiel(uint32_t n, bool v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.AdminPotentiel = v; });
  }
  void ModifierMDPModifiable(uint32_t n, bool v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.MDPModifiable = v; });
  }
  void ModifierTelephonePortable(uint32_t n, const std::string& v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.NumTelephonePortable = v; });
  }
  void ModifierTelephoneFixe(uint32_t n, const std::string& v) override {
    FServices->ModifierUtilisateur(n, [&](TypeUtilisateur& u) { u.NumTelephoneFixe = v; });
  }
  // Goes through SupprimerUtilisateur rather than straight to the table, because the refusal for
  // the two protected kinds of user is made there.
  void Supprimer(uint32_t n) override { FServices->SupprimerUtilisateur(n); }

  void Creer(const std::string&, const std::string&, const std::string&, const std::string&, TypeGenreUtilisateur,
             uint32_t&) override {
    NonGere("Creer");
  }
  void ModifierEmail(uint32_t, const std::string&) override { NonGere("ModifierEmail"); }
  void ModifierIdentifiantLDAP(uint32_t, const std::string&) override { NonGere("ModifierIdentifiantLDAP"); }
  void ModifierIdentifiantCAS(uint32_t, const std::string&) override { NonGere("ModifierIdentifiantCAS"); }
  Intf<IResultat> EffacerIdentifiantCASTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override {
    NonGere("EffacerIdentifiantCASTableau");
  }
  void CreerParvanelUtilisateur(uint32_t, uint32_t&) override { NonGere("CreerParvanelUtilisateur"); }

 protected:
  void DeclarerService() override { DeclarerServiceDe<IServiceUtilisateur>(false, kTypeClientBaseUtilisateurs); }

 private:
  TServicesBouclage* FServices;
};

}  // namespace

// The order matters: identifiers first, then the published list that carries them, and the hook
// last, since Ajouter reads both FIdentifiants and FBasePubliee. FDonnees is kept by reference and
// must outlive this object, whose destructor still uses the server and the base.
TServicesBouclage::TServicesBouclage(TDonneesBouclage& donnees) : FDonnees(donnees) {
  // New identifiers are drawn for each instance, so a client cannot keep them from an earlier run
  // and has to ask the published-base service. Kinds absent from this map get nothing from
  // Ajouter.
  for (uint32_t genre : {1u, 8u}) FIdentifiants[genre] = {NouveauGUID(), NouveauGUID()};
  // The second identifier of kind 1 names the base's invoker manager, whose
  // proxies a client's notifications reach.
  if (TGestionnaireInvocateursMultiplesCS* invocateurs = GestionnaireBase())
    invocateurs->ListeProxies().SetIdentifiantReseau(FIdentifiants[1].second);
  // The published base: the services of the peer's own base (a base, not a
  // client: its transactions are real), which is also the base's own list of
  // services, the calls' annex data opening their transactions on it.
  auto liste = std::make_unique<TProxiesServicesLocauxKC>(FDonnees.BaseXi(), &FDonnees.Base());
  // The raw pointer is taken before the list is moved into the base further down. It stays usable
  // after the move because the object itself does not change place, only its owner.
  FBasePubliee = liste.get();
  FBasePubliee->SetIdentifiantReseau(FIdentifiants[1].first);
  FBasePubliee->SetGestionDonneesAnnexes(Intf<IGestionDonneesAnnexes>(
      static_cast<IGestionDonneesAnnexes*>(Nouveau<TGestionDonneesAnnexesBase>(&FDonnees.BaseXi()))));
  // GestionnaireBase may return null here; the service is then built without an invoker manager,
  // as it is for the lists of kind 8.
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
  // Ownership passes to the base. From here on FBasePubliee is a borrowed pointer, valid until the
  // destructor sets the base's list back to null.
  FDonnees.Base().SetProxiesLocaux(std::move(liste));
  // The hook captures this, so it must be cleared before the object dies; the destructor does so
  // as its first step.
  FDonnees.Serveur().Interlocuteurs().AjouterServices =
      [this](IInterlocuteur& i, TListeProxiesServicesInvocables& principale, int32_t ident, uint32_t genre) {
        Ajouter(i, principale, ident, genre);
      };
}

// The hook goes first, so that no connection can add a list while the others are being removed.
// The published list is emptied after the connections have let go of it and before the base drops
// it, because FBasePubliee dangles after that.
TServicesBouclage::~TServicesBouclage() {
  FDonnees.Serveur().Interlocuteurs().AjouterServices = nullptr;
  // The idents are copied first because Oublier erases from FListes, which would break a loop
  // running over it. An ident present under both kinds appears twice; the second call finds
  // nothing and does no harm.
  std::vector<int32_t> idents;
  for (const auto& [cle, l] : FListes) idents.push_back(cle.first);
  for (int32_t ident : idents) Oublier(ident);
  FBasePubliee->Vider();
  FDonnees.Base().SetProxiesLocaux(nullptr);
}

// The cast gives null both when the base has no manager and when it has one of another class, so
// callers test or pass on a single null case.
TGestionnaireInvocateursMultiplesCS* TServicesBouclage::GestionnaireBase() const {
  return dynamic_cast<TGestionnaireInvocateursMultiplesCS*>(FDonnees.BaseXi().GestionnaireInvocateurs());
}

// An unknown kind gives a pair of default identifiers instead of raising, and the lookup adds no
// entry to the map. An entry added by accident would make Ajouter serve that kind.
std::pair<TGUID, TGUID> TServicesBouclage::Identifiants(uint32_t genre) const {
  auto it = FIdentifiants.find(genre);
  return it == FIdentifiants.end() ? std::pair<TGUID, TGUID>{} : it->second;
}

void TServicesBouclage::Ajouter(IInterlocuteur& interlocuteur, TListeProxiesServicesInvocables& principale,
                                int32_t ident, uint32_t genre) {
  auto identifiants = FIdentifiants.find(genre);
  if (identifiants == FIdentifiants.end()) return;
  Nouveau<TServiceBasePublieeBouclage>(&principale, identifiants->second);
  // The key joins connection and kind, so one connection may hold an entry for each. The entry is
  // what lets Oublier find the list to withdraw.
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
  // Kind 8 gets a list of its own per connection, because its state service remembers the
  // connection's ident. Publiee points to the same object, so Oublier can withdraw either kind in
  // the same way.
  l.Liste = std::make_unique<TListeProxiesServicesInvocables>();
  l.Publiee = l.Liste.get();
  l.Liste->SetIdentifiantReseau(identifiants->second.first);
  Nouveau<TServiceGestionProxies>(l.Liste.get(), nullptr);
  Nouveau<TServiceEtatServeurSecondaireBouclage>(l.Liste.get(), this, ident);
  Nouveau<TServiceServeurSecondaireBouclage>(l.Liste.get(), this);
  Nouveau<TServiceUtilisateurBouclage>(l.Liste.get(), this);
  // Published last, once the list has its identifier and its services.
  interlocuteur.AjouterListeProxies(l.Liste.get());
}

// Removes the entries of one connection under whatever kinds it has. Calling it for an unknown or
// already forgotten ident does nothing.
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
    // Only an owned list is emptied. On kind 1 Liste is null and Publiee is the base's shared
    // list, which the other connections still use.
    if (it->second.Liste) it->second.Liste->Vider();
    it = FListes.erase(it);
  }
}

void TServicesBouclage::ServeurSecondaireLance(int32_t identConnexion, uint32_t numero, const std::string& nomMachine,
                                               const std::vector<std::string>& adresses) {
  // Tested before anything is recorded, so a refused launch leaves neither an entry in Lancements
  // nor a line in the journal.
  if (!RefusLancement.empty()) throw Exception(RefusLancement);
  Lancements.push_back({identConnexion, numero, nomMachine, adresses});
  if (FDonnees.Serveur().Journal)
    FDonnees.Serveur().Journal(Format("#%d planning %d lancé sur %s", {identConnexion, numero, nomMachine}));
}

namespace {

// Reads the article of a users-base table, changes it and writes it back;
// an unknown article raises "<quoi> <numero> inconnu".
template <class T, class Table>
void ChangerArticle(Table* t, uint32_t numero, const std::function<void(T&)>& changer, const char* quoi) {
  // A local copy: the changes reach the table only through Modifier. If changer raises, the stored
  // record stays as it was. Saving the base is left to the caller.
  T article;
  if (!t->LireArticle(numero, article)) throw Exception(Format("%s %d inconnu", {std::string(quoi), numero}));
  changer(article);
  t->Modifier(numero, article);
}

}  // namespace

// The save comes after the change has succeeded; an unknown planning raises first and nothing is
// written to the base's file.
void TServicesBouclage::ModifierPlanning(uint32_t numero, const std::function<void(TypeServeurSecondaire&)>& changer) {
  ChangerArticle(FDonnees.BaseUtilisateurs().XiServeurSecondaire(), numero, changer, "Planning");
  FDonnees.EnregistrerBaseUtilisateurs();
}

void TServicesBouclage::ModifierAdresseEcoute(uint32_t numero, const std::string& adresse) {
  ModifierPlanning(numero, [&](TypeServeurSecondaire& p) { p.ParametresPublication.AdresseIPEcoute = adresse; });
}

// Clears the machine name and the local addresses together, in one change and one save. The listen
// address set by ModifierAdresseEcoute is kept.
void TServicesBouclage::SupprimerAssociationPosteHote(uint32_t numero) {
  ModifierPlanning(numero, [](TypeServeurSecondaire& p) {
    p.ParametresPublication.NomMachineLocal.clear();
    p.ParametresPublication.AdressesIPLocale.clear();
  });
}

void TServicesBouclage::ModifierUtilisateur(uint32_t numero, const std::function<void(TypeUtilisateur&)>& changer) {
  ChangerArticle(FDonnees.BaseUtilisateurs().XiUtilisateur(), numero, changer, "Utilisateur");
  FDonnees.EnregistrerBaseUtilisateurs();
}

// The record is read before the deletion for two reasons: to raise on an unknown number, and to
// learn the user's kind. Both refusals come before Supprimer, so they leave the table and the
// saved base untouched.
void TServicesBouclage::SupprimerUtilisateur(uint32_t numero) {
  TXiUtilisateur* t = FDonnees.BaseUtilisateurs().XiUtilisateur();
  TypeUtilisateur utilisateur;
  if (!t->LireArticle(numero, utilisateur)) throw Exception(Format("Utilisateur %d inconnu", {numero}));
  if (utilisateur.GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur ||
      utilisateur.GenreUtilisateur == TypeGenreUtilisateur::GU_Invite)
    throw Exception(Format("L'utilisateur %d ne peut pas être supprimé", {numero}));
  t->Supprimer(numero);
  FDonnees.EnregistrerBaseUtilisateurs();
}

}  // namespace kc
