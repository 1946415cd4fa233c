#include "peer/DonneesBouclage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "clientserver/orders/NotificationsReseau.h"
#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "clientserver/orders/OrdresReseau.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/session/UtilisateurConnecte.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/BinaryFormatter.h"
#include "core/text/Format.h"
#include "model/Absences.h"
#include "model/AnnulationsCours.h"
#include "model/Devoirs.h"
#include "model/MatieresPonderations.h"
#include "model/PeriodesNotation.h"
#include "model/PublicationSurInternet.h"
#include "model/Stages.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/Commandes.h"
#include "netbase/ConstructeurCommandes.h"
#include "netbase/FichierNetBase.h"
#include "netbase/NetXi.h"
#include "netbase/TravauxDifferesLecture.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "netbase/tables/ConfigurationFichierExterneKC.h"
#include "netbase/tables/NetTableKC_PublicationSurInternet.h"
#include "netbase/tables/OutilsTablesKC.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/CacheLiens.h"
#include "placement/GestionSeanceDeService.h"
#include "placement/InfosTransactionsBase.h"
#include "platform/BouclePrincipale.h"
#include "platform/Zlib.h"

namespace kc {

namespace {

// The peer's users bases: no initial articles (the fixture writes what the
// peer serves), no connection, nothing published.
class TInstanciateurBaseUTIBouclage : public TInstanciateurBaseUTI {
 public:
  TInstanciateurBaseUTIBouclage() : TInstanciateurBaseUTI(false, 2) {}
  Intf<IInterface> GetInterlocuteur() override { return nullptr; }
  bool AvecPublication() override { return false; }
  TPaireBaseUtilisateurs InstancierBase(TGestionnaireInvocateursMultiples* evenements) override {
    TPaireBaseUtilisateurs paire;
    paire.Xi = TBaseXi::Creer<TBaseXiUTI>(FValeur);
    paire.Net.reset(Nouveau<TNetBaseUTI>(
        paire.Xi.get(), Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(this)), evenements));
    paire.Net->DefinirVersion(4, 0, 0);
    return paire;
  }
};

// The peer's product base: no connection either.
class TInstanciateurBaseKCBouclage : public TCustomInstanciateurBaseKC {
 public:
  TInstanciateurBaseKCBouclage() : TCustomInstanciateurBaseKC(false) {}
  Intf<IInterface> GetInterlocuteur() override { return nullptr; }
  bool AvecPublication() override { return false; }
  // The peer creates its business services once its base is read, and the
  // version patchers repair through them: a reading only notes the patchers
  // it would run (and whether the base was converted); they run when the
  // services exist (ExecuterPatcheursDiffere).
  Intf<IListePatchsNetBase> GetListePatchs(TNetBase* base) override;
  Intf<IResultat> ExecuterPatcheursDiffere() {
    Intf<IListePatchsNetBase> liste = std::move(FPatcheursDiffere);
    FPatcheursDiffere = nullptr;
    Intf<IResultat> erreurs;
    if (liste) liste->Executer(FBaseConvertie, erreurs);
    return erreurs;
  }

 private:
  friend class TPatcheursDifferesBouclage;
  Intf<IListePatchsNetBase> FPatcheursDiffere;
  bool FBaseConvertie = false;
};

class TPatcheursDifferesBouclage : public TImplemente<TObjetInterfacable, IListePatchsNetBase> {
 public:
  TPatcheursDifferesBouclage(TInstanciateurBaseKCBouclage* instanciateur, Intf<IListePatchsNetBase> liste)
      : TImplemente(true), FInstanciateur(instanciateur), FListe(std::move(liste)) {}
  void Executer(bool baseConvertie, Intf<IResultat>& erreurs) override {
    erreurs = nullptr;
    FInstanciateur->FPatcheursDiffere = FListe;
    FInstanciateur->FBaseConvertie = baseConvertie;
  }

 private:
  TInstanciateurBaseKCBouclage* FInstanciateur;
  Intf<IListePatchsNetBase> FListe;
};

Intf<IListePatchsNetBase> TInstanciateurBaseKCBouclage::GetListePatchs(TNetBase* base) {
  Intf<IListePatchsNetBase> liste = TCustomInstanciateurBaseKC::GetListePatchs(base);
  if (!liste) return liste;
  return Intf<IListePatchsNetBase>(
      static_cast<IListePatchsNetBase*>(Nouveau<TPatcheursDifferesBouclage>(this, std::move(liste))));
}

// The peer's product base: it opens its own file, of any version this
// program reads (a recognised file the default check does not refuse).
class TNetBaseKCBouclage : public TNetBaseKC {
 public:
  using TNetBaseKC::TNetBaseKC;
  int32_t VerifierFichier(const TListeNetFormatterClass& liste, int32_t code, TNetFormatterClass classe,
                          const TypeVersion& version, uint32_t produit, Intf<IResultat>& erreur) override {
    const int32_t v = TNetBaseKC::VerifierFichier(liste, code, classe, version, produit, erreur);
    return v == 0 && code == 1 ? 1 : v;
  }
  // After the inherited preparation: the companions of the base's caches.
  void PreparerTransaction(ITransactionBase& transaction) override {
    TNetBaseKC::PreparerTransaction(transaction);
    AttacherInfosTransactionsBase(dynamic_cast<TBaseXiKC*>(BaseXi()), &transaction);
  }
};


// Raises the error with the messages below it: the file and the system's
// reason are often there.
void Verifier(const Intf<IResultat>& erreurs, const std::string& quoi) {
  if (!erreurs || !erreurs->EstErreur()) return;
  std::string message = quoi + " : " + erreurs->GetMessage();
  for (const Intf<IResultat>& r : erreurs->GetTousLesResultats()) {
    const std::string detail = r ? r->GetMessage() : std::string();
    if (!detail.empty() && message.find(detail) == std::string::npos) message += " : " + detail;
  }
  throw Exception(message);
}

}  // namespace

// The connected user of the peer's product base: the caller of the served
// call once the process registered one (InscrireDansLeProcessus), else
// nobody.
class TUtilisateurConnecteBase : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  TUtilisateurConnecteBase() : TImplemente(true) {}
  Intf<IGestionUtilisateurConnecte> Cible;

  uint32_t GetNumeroUtilisateur() override { return Cible ? Cible->GetNumeroUtilisateur() : 0; }
  int32_t GetIdentConnexionDirecte() override { return Cible ? Cible->GetIdentConnexionDirecte() : 0; }
  int32_t GetIdentConnexionServeurDonnees() override { return Cible ? Cible->GetIdentConnexionServeurDonnees() : 0; }
  uint8_t GetGenreUtilisateur() override { return Cible ? Cible->GetGenreUtilisateur() : 0; }
  TypeLoginChiffre GetLogin() override { return Cible ? Cible->GetLogin() : TypeLoginChiffre{}; }
  uint32_t GetIdentUtilisateur() override { return Cible ? Cible->GetIdentUtilisateur() : 0; }
  uint32_t GetIdentEtendu() override { return Cible ? Cible->GetIdentEtendu() : 0; }
  uint8_t GetStatut() override { return Cible ? Cible->GetStatut() : static_cast<uint8_t>(NonAutorise); }
  uint32_t GetIdentEffectif() override { return Cible ? Cible->GetIdentEffectif() : 0; }
  bool EstSuperUtilisateur() override { return Cible && Cible->EstSuperUtilisateur(); }
  bool EstAdministrateurServeur(uint32_t numero) override { return Cible && Cible->EstAdministrateurServeur(numero); }
};

TDonneesBouclage::TDonneesBouclage(TServeurDonneesBouclage& serveur, std::string dossier)
    : FServeur(serveur),
      FDossier(std::move(dossier)),
      FLogin(serveur),
      FTransferts(Nouveau<TGestionnaireTransfertFluxBouclage>()) {
  OuvrirBaseUtilisateurs();
  // Whatever happens, the base's root keeps no work past this constructor.
  struct TFinTravauxDifferes {
    TDonneesBouclage& d;
    ~TFinTravauxDifferes() {
      if (d.FBaseXi) AutoriserTravauxDifferes(d.FBaseXi.get(), false);
    }
  } finTravaux{*this};
  const bool nouvelle = OuvrirBase();
  FServices = std::make_unique<TServicesBouclage>(*this);
  // The work the reading kept for want of a service (the login records of
  // the students, teachers, rooms and staff of a file before 11.0.0), done
  // now through the services, before the patchers that may count on it; its
  // failure fails the opening, as a reading's errors do.
  Verifier(ExecuterTravauxDifferes(FBaseXi.get()), "Base " + (std::filesystem::path(FDossier) / kNomBase).string());
  AutoriserTravauxDifferes(FBaseXi.get(), false);
  // A base created before its services existed lacks the initial articles
  // its tables ask of them: the course typologies (the built-in "Aucun"
  // that new courses and course models take among them), the decisions, the
  // weightings (with the unit one), the example mark calendars and the
  // default cancellation reason, the predefined letter templates (where
  // their master documents exist), the connection SMS templates, the
  // eleven absence reasons, the three benefits in kind of internships and
  // the web-publication settings' default tree are made now, through the
  // real services, as a data server creating its base makes them.
  if (nouvelle)
    for (const std::type_info* table :
         {&typeid(TXiTypologieCours), &typeid(TXiDecision), &typeid(TXiPonderation), &typeid(TXiPeriodeNotation),
          &typeid(TXiMotifAnnulation), &typeid(TXiLettreType), &typeid(TXiSMSType), &typeid(TXiMotifAbsence),
          &typeid(TXiAvantageEnNature), &typeid(TXiPublicationSurInternet)})
      FBaseXi->CreerArticlesInitiaux(table, false);
  else
    // A file read before the services existed: the web-publication tree is
    // brought in line with the program's now, through the publication
    // service, as a data server does at each opening; with the version the
    // file had (the base has the program's since the end of the read), for
    // the upgrade of the display settings of files older than 10.0.0.
    Intf<IGestionnaireArticlesInitiaux>(
        Nouveau<TGestionnaireArticlesInitiauxPublicationSurInternet>(FBaseXi.get(), FBase->VersionLue()))
        ->CreerArticlesObligatoires(false);
  // The patchers of the file just read, now that their services exist; a
  // patcher that failed or skipped items fails the opening, as a reading's
  // errors do (before any hook on the server refers to this object).
  if (auto* instanciateur = dynamic_cast<TInstanciateurBaseKCBouclage*>(FBase->Instanciateur()))
    Verifier(instanciateur->ExecuterPatcheursDiffere(), "Base " + (std::filesystem::path(FDossier) / kNomBase).string());
  FLogin.SourceComptes = [this] { return Comptes(); };
  FLogin.Journal = [this](const std::string& ligne) { Noter(ligne); };
  FTransferts->Fournir = [this](TInfosFlux* d, std::vector<uint8_t>& o, TPossede<TInfosFlux>& r) { Fournir(d, o, r); };
  FTransferts->Recu = [this](int32_t c, TInfosFlux* d, const std::vector<uint8_t>& o) { Recevoir(c, d, o); };
  DefinirCrochetsTransfertFlux(FServeur, FTransferts.get());
  FServeur.DefinirCrochet("TCommandeRecupererBaseUtilisateurs", [this](TOrdreReseau& o, int32_t) {
    auto& c = dynamic_cast<TCommandeRecupererBaseUtilisateurs&>(o);
    c.FFlux = std::make_unique<TMemoryStream>();
    FGestionUtilisateurs.Query<IGestionNetBaseUtilisateurs>()->EcrirePartieDansFlux(*c.FFlux, c.FProfilsServeurs);
    return TSuiteOrdre::Repondre;
  });
  FServeur.DefinirCrochet("TCommandeSignalerDechargementBase", [this](TOrdreReseau&, int32_t c) {
    Noter(Format("#%d base déchargée", {c}));
    return TSuiteOrdre::Repondre;
  });
  FTransferts->AvantMorceau = [this](int32_t c, uint32_t position) {
    for (auto it = FEntreMorceaux.begin(); it != FEntreMorceaux.end();) {
      if (it->Connexion != c || position < it->Position) {
        ++it;
        continue;
      }
      std::vector<TypeCommandeSerialisee> commandes = std::move(it->Commandes);
      it = FEntreMorceaux.erase(it);
      EnvoyerNotifications({c, GE_Unique}, std::move(commandes));
    }
  };
  FServeur.SurConnexionFermee = [this](int32_t c) {
    FTransferts->OublierConnexion(c);
    FServices->Oublier(c);
  };
}

TDonneesBouclage::~TDonneesBouclage() {
  if (FUtilisateurConnecte) {
    FServeur.AvantOrdre = nullptr;
    FServeur.ApresOrdre = nullptr;
    if (FUtilisateurBase) FUtilisateurBase->Cible = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    DesinscrireGestionBaseUtilisateurs();
    FUtilisateurConnecte = nullptr;
  }
  FServeur.SurConnexionFermee = nullptr;
  FServices.reset();
  for (const char* classe : {"TCommandeRecupererBaseUtilisateurs", "TCommandeSignalerDechargementBase"})
    FServeur.DefinirCrochet(classe, nullptr);
  DefinirCrochetsTransfertFlux(FServeur, nullptr);
  FTransferts->Fournir = nullptr;
  FTransferts->Recu = nullptr;
  FTransferts->AvantMorceau = nullptr;
  FBase.reset();
  FBaseXi.reset();
  FGestionUtilisateurs = nullptr;
}

void TDonneesBouclage::Noter(const std::string& ligne) const {
  if (FServeur.Journal) FServeur.Journal(ligne);
}

void TDonneesBouclage::OuvrirBaseUtilisateurs() {
  const std::string dossier = FDossier;
  auto* gestion = Nouveau<TGestionBaseUtilisateurs>(
      Intf<IInstanciateurBaseUTI>(static_cast<IInstanciateurBaseUTI*>(Nouveau<TInstanciateurBaseUTIBouclage>())),
      kNomProfils, [dossier] { return dossier; }, &FEvenements);
  FGestionUtilisateurs = Intf<IGestionBaseUtilisateurs>(static_cast<IGestionBaseUtilisateurs*>(gestion));
  const int32_t code = FGestionUtilisateurs->ChargerFichier(false);
  if (code != kChargementLu && code != kChargementCree)
    throw Exception(Format("Base des utilisateurs du dossier %s illisible (%d) : %s",
                           {FDossier, static_cast<int64_t>(code), gestion->DernierMessage()}));
}

bool TDonneesBouclage::OuvrirBase() {
  auto* utilisateur = Nouveau<TUtilisateurConnecteBase>();
  Intf<IGestionUtilisateurConnecte> garde(static_cast<IGestionUtilisateurConnecte*>(utilisateur));
  FUtilisateurBase = utilisateur;
  FBaseXi = TBaseXiKC::Creer(0, garde);
  // Its services come once it is read: the reading keeps aside the work that
  // needs them.
  AutoriserTravauxDifferes(FBaseXi.get(), true);
  // Its external files live beside its file, as the data server keeps them.
  FBaseXi->XiFichierExterne()->SetInstanciateur(Intf<IInstanciateurConfigurationFichierExterne>(
      static_cast<IInstanciateurConfigurationFichierExterne*>(
          Nouveau<TInstanciateurConfigurationFichierExterneKC>(FBaseXi.get()))));
  FBase.reset(Nouveau<TNetBaseKCBouclage>(0, FBaseXi.get(), 0,
                                  Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(
                                      Nouveau<TInstanciateurBaseKCBouclage>())),
                                  nullptr));
  // The lessons of services, the links between classes, TD and options and
  // the computed head counts, as the web service's base has them (built
  // when the base is read).
  TGestionSeanceDeService::Creer(FBaseXi.get(), FBase.get(), nullptr);
  TRequetesGestionLiensEleves::Creer(FBaseXi.get(), TCacheLiens::Creer(FBase.get(), nullptr, nullptr, FBaseXi.get()));
  TCacheEffectifCalcule::Creer(FBase.get(), FBaseXi.get(), nullptr);
  FBase->SetProduitFichier(4);
  FBase->SetVersionFichier(FBase->GetVersionCourante(), false);
  const std::string chemin = (std::filesystem::path(FDossier) / kNomBase).string();
  Intf<IResultat> erreurs;
  const bool existe = std::filesystem::exists(chemin);
  try {
    if (existe)
      FBase->LireBaseDepuisFichiers(chemin, {}, nullptr, 0, 0, 0, nullptr, nullptr, erreurs);
    else
      FBase->CreerNouvelleBase(chemin, {}, nullptr, nullptr, 0, 0, 0, nullptr, erreurs);
  } catch (const EResultat& e) {
    // Its message alone would not name the cause.
    Verifier(e.Resultat(), "Base " + chemin);
    throw;
  }
  Verifier(erreurs, "Base " + chemin);
  return !existe;
}

namespace {

// Broadcasts the commands the peer's base committed.
class TEcouteurCommandesBouclage : public TImplemente<TObjetInterfacable, IEcouteurCommandesCommitees> {
 public:
  explicit TEcouteurCommandesBouclage(TDonneesBouclage* donnees) : TImplemente(true), FDonnees(donnees) {}
  void CommandesCommitees(const std::vector<TypeCommandeSerialisee>& commandes) override {
    using TDiffusion = TDonneesBouclage::TDiffusion;
    if (FDonnees->Diffusion == TDiffusion::Aucune) return;
    std::vector<TypeCommandeSerialisee> diffusees;
    for (const TypeCommandeSerialisee& c : commandes)
      if (c.Actions.Contient(ACS_DiffusionClient)) diffusees.push_back(c);
    if (diffusees.empty()) return;
    if (FDonnees->Diffusion == TDiffusion::AvantReponse) {
      FDonnees->EnvoyerNotifications({0, GE_TousLogues}, std::move(diffusees));
      return;
    }
    TDonneesBouclage* donnees = FDonnees;
    platform::TBouclePrincipale::Instance().AjouterMinuterie(
        FDonnees->DelaiApresReponse,
        [donnees, diffusees]() mutable { donnees->EnvoyerNotifications({0, GE_TousLogues}, std::move(diffusees)); },
        false);
  }

 private:
  TDonneesBouclage* FDonnees;
};

// The base file takes the commands of every change from now on: one this
// process cannot write is refused at once, not at the first change. A file
// nobody may write is read-only on purpose, even for root (as the whole-file
// writes hold).
void VerifierFichierModifiable(const std::string& chemin) {
  struct stat etat {};
  if (::stat(chemin.c_str(), &etat) != 0)
    throw Exception(Format("Fichier %s non modifiable : %s", {chemin, std::string(std::strerror(errno))}));
  if (!S_ISREG(etat.st_mode)) throw Exception(Format("Fichier %s non modifiable : pas un fichier ordinaire", {chemin}));
  if ((etat.st_mode & 0222) == 0) throw Exception(Format("Fichier %s non modifiable : lecture seule", {chemin}));
  if (::faccessat(AT_FDCWD, chemin.c_str(), W_OK, AT_EACCESS) != 0)
    throw Exception(Format("Fichier %s non modifiable : %s", {chemin, std::string(std::strerror(errno))}));
}

}  // namespace

void TDonneesBouclage::DevenirServeurDeDonnees() {
  VerifierFichierModifiable((std::filesystem::path(FDossier) / kNomBase).string());
  FBase->SetConstructeurCommandes(Intf<IConstructeurCommandes>(static_cast<IConstructeurCommandes*>(
      Nouveau<TConstructeurCommandesNetBase>(FBase.get(), ClasseSupFormatterKalMonoFichier()))));
  FBase->SetIndicateurB(true);
  FBase->SetEcouteurCommandes(Intf<IEcouteurCommandesCommitees>(
      static_cast<IEcouteurCommandesCommitees*>(Nouveau<TEcouteurCommandesBouclage>(this))));
}

void TDonneesBouclage::InscrireDansLeProcessus() {
  if (FUtilisateurConnecte) return;
  FUtilisateurConnecte =
      NouvelleInterface<IGestionUtilisateurConnecte, TGestionUtilisateurConnecte>(FGestionUtilisateurs);
  InscrireGestionBaseUtilisateurs(FGestionUtilisateurs);
  AlignerCopiesUtilisateurs();
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionUtilisateurConnecte::IID,
                                                     Intf<IInterface>(FUtilisateurConnecte.get()));
  if (FUtilisateurBase) FUtilisateurBase->Cible = FUtilisateurConnecte;
  FServeur.AvantOrdre = [this](TOrdreReseau& ordre, int32_t ident, int32_t genre) { AvantAppel(ordre, ident, genre); };
  FServeur.ApresOrdre = [this] { FUtilisateurConnecte->Reinitialiser(); };
}

void TDonneesBouclage::AlignerCopiesUtilisateurs() {
  Intf<IServiceAdministreUtilisateur> service = ServiceLocalBase<IServiceAdministreUtilisateur>(FBaseXi.get());
  if (!service) return;
  // The groups are those of this data server; the process's current data
  // server is left as it was once done.
  struct TServeurCourant {
    uint32_t Avant = GetIdentServeurDonneesCourant();
    ~TServeurCourant() { SetIdentServeurDonneesCourant(Avant); }
  } garde;
  SetIdentServeurDonneesCourant(FServeur.IdentServeurDonnees());
  service->SynchroniserCopieGroupeUtilisateur();
  service->SynchroniserCopieUtilisateur(FBase->VersionLue());
  service->SynchroniserPersonnel(false);
}

void TDonneesBouclage::SetUtilisateurConnecteBase(Intf<IGestionUtilisateurConnecte> utilisateur) {
  if (FUtilisateurBase) FUtilisateurBase->Cible = utilisateur ? std::move(utilisateur) : FUtilisateurConnecte;
}

void TDonneesBouclage::AvantAppel(TOrdreReseau& ordre, int32_t ident, int32_t genre) {
  FUtilisateurConnecte->Reinitialiser();
  // Only the calls of the published base's services act for a user.
  if (genre != 1 || !dynamic_cast<TOrdreInvocationService*>(&ordre)) return;
  const TCompteBouclage* compte = FLogin.CompteLogue(ident);
  if (!compte) throw Exception("Aucun utilisateur n'est connecté sur cette connexion");
  FUtilisateurConnecte->SetInfos(ident, static_cast<int32_t>(FServeur.IdentServeurDonnees()),
                                 static_cast<uint8_t>(compte->StatutObtenu), compte->GenreUtilisateur,
                                 compte->IdentUtilisateur, compte->IdentEtendu);
}

void TDonneesBouclage::EnregistrerBaseUtilisateurs() {
  Intf<IResultat> erreurs;
  FGestionUtilisateurs->GetNetBaseUTI()->Enregistrer(0, 0, 0, nullptr, 0, erreurs);
  Verifier(erreurs, "Base des utilisateurs");
}

void TDonneesBouclage::Enregistrer() {
  EnregistrerBaseUtilisateurs();
  Intf<IResultat> erreurs;
  FBase->Enregistrer(0, 0, 0, nullptr, 0, erreurs);
  Verifier(erreurs, "Base");
}

std::vector<TCompteBouclage> TDonneesBouclage::Comptes() {
  std::vector<TCompteBouclage> comptes;
  TXiUtilisateur* t = BaseUtilisateurs().XiUtilisateur();
  for (uint32_t n : t->GetNumerosArticles()) {
    TypeUtilisateur u;
    if (!t->LireArticle(n, u) || u.LoginUtilisateur.FValeurChiffree.empty()) continue;
    TCompteBouclage c;
    try {
      c.Login = u.LoginUtilisateur.GetValeurEnClair();
      c.MotDePasse = u.MotDePasse.FValeurChiffree.empty() ? std::string() : u.MotDePasse.GetValeurEnClair();
    } catch (const Exception&) {
      continue;  // a record that does not unscramble logs nobody in
    }
    c.ModeMotDePasse = u.MotDePasse.FModeComparaison;
    c.GenreUtilisateur = static_cast<uint8_t>(u.GenreUtilisateur);
    c.IdentUtilisateur = u.Ident;
    c.StatutObtenu = AutoriseModif;
    comptes.push_back(std::move(c));
  }
  return comptes;
}

std::vector<uint8_t> FluxDeBase(TNetBase& base, const std::string& nomBase) {
  TMemoryStream image;
  Intf<IResultat> erreurs;
  base.EcrireDansStream(image, nullptr, erreurs);
  Verifier(erreurs, "Image de la base");
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    f.EcrireString(nomBase);
    image.SetPosition(0);
    f.EcrireFlux(image);
  }
  const std::string_view o = flux.Octets();
  return {o.begin(), o.end()};
}

std::vector<uint8_t> TDonneesBouclage::FluxBase() { return FluxDeBase(*FBase, kNomBase); }

std::vector<uint8_t> TDonneesBouclage::ParametresUtilisateur(uint8_t genre, uint32_t identUtilisateur,
                                                             uint32_t identEtendu) const {
  auto it = FParametres.find({genre, identUtilisateur, identEtendu});
  return it == FParametres.end() ? std::vector<uint8_t>{} : it->second.Octets;
}

void TDonneesBouclage::Fournir(TInfosFlux* demande, std::vector<uint8_t>& octets,
                               TPossede<TInfosFlux>& description) {
  if (dynamic_cast<TInfosProductionFluxNetBase*>(demande)) {
    if (ReponseBase) {
      ReponseBase(octets, description);
      return;
    }
    const std::vector<uint8_t> flux = FluxBase();
    octets = platform::CompresserZlib(flux.data(), flux.size());
    auto* produit = Nouveau<TInfosFluxNetBaseProduit>();
    description.reset(produit);
    produit->FTexte = kNomBase;
    produit->FMinimal = false;
    return;
  }
  if (auto* u = dynamic_cast<TInfosFluxParametresUtilisateur*>(demande)) {
    auto it = FParametres.find({u->FGenreUtilisateur, u->FIdentUtilisateur, u->FIdentEtendu});
    description.reset(Nouveau<TInfosFlux>());
    if (it != FParametres.end()) {
      octets = it->second.Octets;
      description->FBrut = it->second.Brut;
    }
    return;
  }
  throw Exception(Format("Flux demandé inconnu : %s",
                         {demande ? std::string(demande->ClassName()) : std::string("aucune description")}));
}

TypeCommandeSerialisee TDonneesBouclage::CommandeArticle(const std::string& tag, int32_t genre, uint32_t numero) {
  TNetXi* table = FBase->Table(tag);
  if (!table) throw Exception("Table inconnue : " + tag);
  auto* commande = Nouveau<TCommandeModificationArticleElementaire>(table, genre, numero);
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(commande));
  TypeActionsCommandeSerialisee diffusion;
  diffusion.Inclure(ACS_DiffusionClient);
  return SerialiserCommandeFichier(*commande, ClasseSupFormatterKalMonoFichier(), diffusion);
}

void TDonneesBouclage::EnvoyerNotifications(const TypeInfosEchange& infos,
                                            std::vector<TypeCommandeSerialisee> commandes) {
  const auto nombre = static_cast<int64_t>(commandes.size());
  TPossede<TNotificationsReseau> notification(Nouveau<TNotificationsReseau>());
  notification->FCommandes = std::move(commandes);
  FServeur.InjecterOrdre(infos, *notification, false, 0, 1);
  Noter(Format("#%d notification de %d commande(s)", {infos.IdentConnexion, nombre}));
}

void TDonneesBouclage::NotifierEntreMorceaux(int32_t identConnexion, uint32_t position,
                                             std::vector<TypeCommandeSerialisee> commandes) {
  FEntreMorceaux.push_back({identConnexion, position, std::move(commandes)});
}

void TDonneesBouclage::Recevoir(int32_t identConnexion, TInfosFlux* description, const std::vector<uint8_t>& octets) {
  auto* u = dynamic_cast<TInfosFluxParametresUtilisateur*>(description);
  if (!u) throw Exception("Seuls les paramètres utilisateur peuvent être envoyés à ce serveur");
  FParametres[{u->FGenreUtilisateur, u->FIdentUtilisateur, u->FIdentEtendu}] = {octets, u->FBrut};
  Noter(Format("#%d paramètres utilisateur reçus (%d, %d octets)",
               {identConnexion, u->FIdentUtilisateur, static_cast<int64_t>(octets.size())}));
}

}  // namespace kc
