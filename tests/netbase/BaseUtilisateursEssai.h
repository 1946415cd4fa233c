/*
 * Each TGestionEssai subscribes SurCreation to its own event invoker and then builds the manager
 * around that invoker, so a base created later can be handed to AttacherServices. That function
 * fills a proxy list with three services and gives the list to the network base. A service's Creer
 * counts the call, raises if refusal is switched on, and otherwise fills an article through the Xi
 * tables and returns its number. The services of one fixture share its Compteurs by raw pointer,
 * so counts add up across its bases and the fixture has to outlive them.
 */
#pragma once
// A users-base manager for the tests, the fuzz target and the benchmark: the
// client instantiator of the program, and small users services of our own in
// the proxy list of every users base the manager creates (they create the
// articles in the local tables, as the data server's copy would, and count
// their calls).

#include <map>
#include <memory>
#include <string>

#include "core/crypto/LoginChiffre.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "tests/netbase/BaseNetEssai.h"

namespace essai_uti {

using namespace kc;

// Each Creer raises its counter before it looks at Refuser, so refused attempts count too: with
// Refuser set, one user creation leaves Utilisateurs at 1 and adds no article to the table.
struct TCompteursServices {
  int Serveurs = 0;
  int Utilisateurs = 0;
  int Groupes = 0;
  bool Refuser = false;  // every creation raises
};

class TListeServicesEssai : public TListeProxiesServicesAbstraite {
 public:
  // The key is the identifier's text form, the same one Ajouter stores under. On a miss proxy is
  // left as the caller passed it, so only the return value tells whether a service was found.
  bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) override {
    auto it = FServices.find(iid.ToString());
    if (it == FServices.end()) return false;
    proxy = it->second;
    return true;
  }
  // The tests' data server stays reachable: its services are kept.
  void Vider() override {}
  // Adding a second service under the same identifier replaces the first one.
  void Ajouter(const TGUID& iid, Intf<IInterface> service) { FServices[iid.ToString()] = std::move(service); }

 private:
  std::map<std::string, Intf<IInterface>> FServices;
};

// The initial articles need only Creer; any other operation is a fault of
// the code under test.
[[noreturn]] inline void NonGere() { throw Exception("opération non gérée par le service d'essai"); }

// The base and the counters are borrowed pointers that are never released here; both must stay
// alive as long as a proxy list can still hand this service out.
class TServiceServeurDonneesEssai : public TImplemente<TObjetInterfacable, IServiceServeurDonnees> {
 public:
  TServiceServeurDonneesEssai(TBaseXiUTI* base, TCompteursServices* c) : TImplemente(true), FBase(base), FC(c) {}
  // numero is written by the last statement, so it keeps the caller's value when the refusal or
  // the table raises.
  void Creer(const std::string& nom, uint32_t& numero) override {
    ++FC->Serveurs;
    if (FC->Refuser) throw Exception("refusé");
    TypeServeurDonnees s;
    // Defaults go in first; called after the assignments, this could overwrite the fields set from
    // the arguments.
    FBase->XiServeurDonnees()->InitialiserArticle(s);
    s.NomSysteme = nom;
    // A fresh GUID for each creation keeps two servers apart even when they are given the same
    // system name.
    s.GUID = NouveauGUID().ToString();
    numero = FBase->XiServeurDonnees()->Creer(s);
  }

  void Dupliquer(uint32_t, bool, uint32_t&) override { NonGere(); }
  void ModifierNomSysteme(uint32_t, const std::string&) override { NonGere(); }
  void ModifierNomPublie(uint32_t, const std::string&) override { NonGere(); }
  void ModifierAdresseIpEcoute(uint32_t, const std::string&) override { NonGere(); }
  void ModifierPortTcpEcoute(uint32_t, const std::string&) override { NonGere(); }
  void ModifierNomMachineLocale(uint32_t, const std::string&) override { NonGere(); }
  void ModifierAdressePublique(uint32_t, const std::string&) override { NonGere(); }
  void ModifierPortTcpPublic(uint32_t, const std::string&) override { NonGere(); }
  void ModifierAdressesIpLocales(uint32_t, const TStringDynArray&) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }

 private:
  TBaseXiUTI* FBase;
  TCompteursServices* FC;
};

class TServiceUtilisateurEssai : public TImplemente<TObjetInterfacable, IServiceUtilisateur> {
 public:
  TServiceUtilisateurEssai(TBaseXiUTI* base, TCompteursServices* c) : TImplemente(true), FBase(base), FC(c) {}
  // Same sequence as the data server service: count, refuse, fill, create. The fields that have no
  // parameter here, such as the e-mail or the password, keep what InitialiserArticle gave them.
  void Creer(const std::string& civilite, const std::string& nom, const std::string& prenom, const std::string& login,
             TypeGenreUtilisateur genre, uint32_t& numero) override {
    ++FC->Utilisateurs;
    if (FC->Refuser) throw Exception("refusé");
    TypeUtilisateur u;
    FBase->XiUtilisateur()->InitialiserArticle(u);
    u.Civilite = civilite;
    u.Nom = nom;
    u.Prenom = prenom;
    // The login goes in through the hexadecimal setter, so callers pass its hexadecimal form and
    // not the readable name.
    u.LoginUtilisateur.SetValeurHexa(login);
    u.GenreUtilisateur = genre;
    numero = FBase->XiUtilisateur()->Creer(u);
  }

  void ModifierCivilite(uint32_t, const std::string&) override { NonGere(); }
  void ModifierNom(uint32_t, const std::string&) override { NonGere(); }
  void ModifierPrenom(uint32_t, const std::string&) override { NonGere(); }
  void ModifierLogin(uint32_t, const TypeLoginChiffre&) override { NonGere(); }
  void ModifierMotDePasse(uint32_t, const TypeMotDePasseChiffre&) override { NonGere(); }
  void ModifierAdminPotentiel(uint32_t, bool) override { NonGere(); }
  void ModifierMDPModifiable(uint32_t, bool) override { NonGere(); }
  void ModifierEmail(uint32_t, const std::string&) override { NonGere(); }
  void ModifierTelephonePortable(uint32_t, const std::string&) override { NonGere(); }
  void ModifierTelephoneFixe(uint32_t, const std::string&) override { NonGere(); }
  void ModifierIdentifiantLDAP(uint32_t, const std::string&) override { NonGere(); }
  void ModifierIdentifiantCAS(uint32_t, const std::string&) override { NonGere(); }
  Intf<IResultat> EffacerIdentifiantCASTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override {
    NonGere();
  }
  void CreerParvanelUtilisateur(uint32_t, uint32_t&) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }

 private:
  TBaseXiUTI* FBase;
  TCompteursServices* FC;
};

class TServiceGroupeUtilisateursEssai : public TImplemente<TObjetInterfacable, IServiceGroupeUtilisateurs> {
 public:
  TServiceGroupeUtilisateursEssai(TBaseXiUTI* base, TCompteursServices* c) : TImplemente(true), FBase(base), FC(c) {}
  // The flat parameters are spread over two arrays indexed by client kind: each client gets its
  // connection flag in ConnexionAutorisee and its rights in Droits. Swapping two arguments of the
  // same type would still compile and give one client the rights of the other.
  void Creer(TypeGenreAutorisation autorisation, const std::string& nom, bool connexionVespra,
             bool connexionZizazovarez, const TypeOctetsDroits& droitsVespra, const TypeOctetsDroits& droitsZizazovarez,
             uint32_t& numero) override {
    ++FC->Groupes;
    if (FC->Refuser) throw Exception("refusé");
    TypeGroupeUtilisateurs g;
    FBase->XiGroupeUtilisateurs()->InitialiserArticle(g);
    g.Autorisations = autorisation;
    g.Nom = nom;
    // Only the entries of these two client kinds are assigned; any other entry keeps its value
    // from InitialiserArticle.
    g.ConnexionAutorisee[TypeGenreClientMetier::GCM_VESPRA] = connexionVespra;
    g.ConnexionAutorisee[TypeGenreClientMetier::GCM_ZIZAZOVAREZ] = connexionZizazovarez;
    g.Droits[TypeGenreClientMetier::GCM_VESPRA] = droitsVespra;
    g.Droits[TypeGenreClientMetier::GCM_ZIZAZOVAREZ] = droitsZizazovarez;
    numero = FBase->XiGroupeUtilisateurs()->Creer(g);
  }

  void ModifierAutorisation(uint32_t, TypeGenreAutorisation) override { NonGere(); }
  void ModifierNom(uint32_t, const std::string&) override { NonGere(); }
  void ModifierDroits(uint32_t, TypeGenreClientMetier, const TypeOctetsDroits&) override { NonGere(); }
  void ModifierDroitsTousGenresClientMetier(uint32_t, const TypeOctetsDroits&, const TypeOctetsDroits&) override {
    NonGere();
  }
  void ModifierConnexionAutorisee(uint32_t, TypeGenreClientMetier, bool) override { NonGere(); }
  void ModifierOptionsDeconnexionAutomatique(uint32_t, bool, int32_t) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }

 private:
  TBaseXiUTI* FBase;
  TCompteursServices* FC;
};

// Gives a base the three services.
inline void AttacherServices(TBaseXiUTI* xi, TNetBaseUTI* net, TCompteursServices* c) {
  // A new list is made for every base because the services in it are bound to that base's xi;
  // sharing one list would create articles in the wrong tables.
  auto liste = std::make_unique<TListeServicesEssai>();
  liste->Ajouter(IServiceServeurDonnees::IID,
                 Intf<IInterface>(static_cast<IServiceServeurDonnees*>(Nouveau<TServiceServeurDonneesEssai>(xi, c))));
  liste->Ajouter(IServiceUtilisateur::IID,
                 Intf<IInterface>(static_cast<IServiceUtilisateur*>(Nouveau<TServiceUtilisateurEssai>(xi, c))));
  liste->Ajouter(IServiceGroupeUtilisateurs::IID, Intf<IInterface>(static_cast<IServiceGroupeUtilisateurs*>(
                                                      Nouveau<TServiceGroupeUtilisateursEssai>(xi, c))));
  // Ownership of the list passes to the network base, so nothing may use liste after this line.
  net->SetProxiesClient(std::move(liste));
}

// A manager over the profiles file `nom` of `dossier` (no file when empty),
// whose new bases get the test services.
struct TGestionEssai {
  // With creer false no base is created here, and the caller has to call Gestion->CreerBase()
  // itself before using Xi() or Net(). That leaves room to set Compteurs.Refuser or clear
  // AvecServices before the first creation.
  explicit TGestionEssai(const std::string& dossier, const std::string& nom = "base.profils", bool creer = true) {
    essai_net::TBaseNetEssai::Initialiser();
    // The subscription has to come before CreerBase below, or the first base would be created with
    // nobody listening and would not get the test services.
    Evenements.GetInvocateurEvenement<void(TBaseXiUTI*, TNetBaseUTI*)>()->Ajouter(
        TEvenementCreationBaseUtilisateurs(this, &TGestionEssai::SurCreation));
    // The folder is captured by value, so the function stays valid after the constructor's
    // argument is gone. The manager also keeps working with the address of Evenements, which ties
    // it to this object: the fixture must not be copied or moved.
    Brut = Nouveau<TGestionBaseUtilisateurs>(
        Intf<IInstanciateurBaseUTI>(static_cast<IInstanciateurBaseUTI*>(Nouveau<TInstanciateurBaseUTIKCClient>(2))),
        nom, [dossier] { return dossier; }, &Evenements);
    // Gestion holds the counted reference while Brut is a plain view of the same object, for tests
    // that need the concrete class. Brut dangles once the last reference is released.
    Gestion = Intf<IGestionBaseUtilisateurs>(static_cast<IGestionBaseUtilisateurs*>(Brut));
    if (creer) Gestion->CreerBase();
  }
  // The manager goes while Evenements and Compteurs, which it and its services point to, still
  // exist.
  ~TGestionEssai() { Gestion = nullptr; }
  // AvecServices is read at each creation, so changing it affects later bases and leaves those
  // already equipped as they are.
  void SurCreation(TBaseXiUTI* xi, TNetBaseUTI* net) {
    if (AvecServices) AttacherServices(xi, net, &Compteurs);
  }
  TBaseXiUTI& Xi() { return *Gestion->GetBaseXiUTI(); }
  TNetBaseUTI& Net() { return *Gestion->GetNetBaseUTI(); }

  // Declared ahead of Gestion, so that members destroyed in reverse order release the manager
  // before its invoker and counters.
  TGestionnaireInvocateursMultiples Evenements;
  TCompteursServices Compteurs;
  bool AvecServices = true;
  TGestionBaseUtilisateurs* Brut = nullptr;
  Intf<IGestionBaseUtilisateurs> Gestion;
};

}  // namespace essai_uti
