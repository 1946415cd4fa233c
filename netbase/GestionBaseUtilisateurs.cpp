#include "netbase/GestionBaseUtilisateurs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/Path.h"
#include "core/stream/BinaryFormatter.h"
#include "core/text/Format.h"
#include "core/xi/DroitsUtilisateurs.h"
#include "netbase/ContexteSerialisation.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/SqueletteNetFichier.h"
#include "platform/Chemins.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"

namespace kc {

namespace {

Intf<IFabriqueInterlocuteursBases> Fabrique() {
  return TSingletonDictionnaireExtensions::TryGet<IFabriqueInterlocuteursBases>();
}

// The name of a path without its folder.
std::string NomSansDossier(const std::string& chemin) {
  const size_t s = chemin.find_last_of("\\/");
  return s == std::string::npos ? chemin : chemin.substr(s + 1);
}

// The exception's message, followed by the errors gathered under it that
// say why (the leaves of its tree of results).
std::string MessageDe(const std::exception& e) {
  std::string message = e.what();
  auto* r = dynamic_cast<const EResultat*>(&e);
  if (!r || !r->Resultat()) return message;
  std::string causes;
  for (const Intf<IResultat>& s : r->Resultat()->GetTousLesResultats()) {
    const std::string m = s->GetMessage();
    if (s->GetNbResultats() != 0 || m.empty() || message.find(m) != std::string::npos ||
        causes.find(m) != std::string::npos)
      continue;
    causes += (causes.empty() ? "" : " ; ") + m;
  }
  return causes.empty() ? message : message + " : " + causes;
}

}  // namespace

// ---------------------------------------------------------------------------
// TCustomInstanciateurBase

Intf<IContexteSerialisation> TCustomInstanciateurBase::CreerContexteSerialisation(TNetBase* base) {
  return Intf<IContexteSerialisation>(Nouveau<TContexteSerialisationNetBase>(base));
}

Intf<ISuiviModifications> TCustomInstanciateurBase::CreerSuiviModifications(TGestionnaireInvocateursMultiples*,
                                                                            IControleBase*) {
  return Intf<ISuiviModifications>(Nouveau<TSuiviModifications>());
}

void TCustomInstanciateurBase::ApresLecture(TNetBase* base, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  Publier(base);
}

void TCustomInstanciateurBase::BaseFermee(TNetBase* base) {
  AvantFermeture(base);
  Depublier(base);
}

void TCustomInstanciateurBase::BaseDetruite(TNetBase* base) { Depublier(base); }

void TCustomInstanciateurBase::Depublier(TNetBase* base) {
  if (base == FBasePubliee) PublierBase(nullptr);
  Intf<IInterface> interlocuteur = GetInterlocuteur();
  if (Intf<IFabriqueInterlocuteursBases> f = Fabrique(); f && interlocuteur) f->RetirerProxies(interlocuteur.get(), base);
}

void TCustomInstanciateurBase::PublierBase(TNetBase* base) {
  if (base == FBasePubliee) return;
  if (FBasePubliee && base) throw Exception(rs::InstanciateurBase_RS_PublierDeuxBases());
  Intf<IInterface> interlocuteur = GetInterlocuteur();
  if (Intf<IFabriqueInterlocuteursBases> f = Fabrique(); f && interlocuteur)
    f->PublierBase(interlocuteur.get(), base, FBasePubliee, FAvecServices && AvecPublication());
  FBasePubliee = base;
}

// ---------------------------------------------------------------------------
// Profiles file and instantiators

TNetFichierParametresUtilisateurs::TNetFichierParametresUtilisateurs(TNetBase* base)
    : TFichierNetBase(base, ".profils") {
  // Logins and passwords are only scrambled in it.
  SetModeCreation(0600);
}

void TNetFichierParametresUtilisateurs::LireParametres(TNetFormatter& formateur, Intf<IResultat>& erreurs) {
  TFichierNetBase::LireParametres(formateur, erreurs);
  auto* uti = dynamic_cast<TNetBaseUTI*>(GetNetBase());
  if (uti && !uti->AccepteProduit(uti->GetProduitEcrivain()))
    throw EExceptionLectureStream("Fichier profils avec mauvais nom de produit");
}

Intf<IFichierNetBase> TInstanciateurBaseUTI::CreerFichierNetBase(TNetBase* base) {
  return Intf<IFichierNetBase>(static_cast<IFichierNetBase*>(Nouveau<TNetFichierParametresUtilisateurs>(base)));
}

Intf<IInterface> TInstanciateurBaseUTIClient::GetInterlocuteur() {
  Intf<IFabriqueInterlocuteursBases> f = Fabrique();
  return f ? f->GetInterlocuteur(kGenreInterlocuteur) : nullptr;
}

void TInstanciateurBaseUTIClient::Publier(TNetBase* base) {
  TInstanciateurBaseUTI::Publier(base);
  Intf<IFabriqueInterlocuteursBases> f = Fabrique();
  // (A base with a parent keeps the proxies it was given.)
  Intf<IInterface> interlocuteur = GetInterlocuteur();
  if (!f || !interlocuteur || !base || !base->BaseXi() || base->BaseSource()) return;
  base->SetProxiesClient(f->CreerProxiesClient(interlocuteur.get(), 2, 16, base->BaseXi()->GestionnaireInvocateurs()));
}

TPaireBaseUtilisateurs TInstanciateurBaseUTIKCClient::InstancierBase(TGestionnaireInvocateursMultiples* evenements) {
  TPaireBaseUtilisateurs paire;
  paire.Xi = TBaseXi::Creer<TBaseXiUTI>(FValeur);
  paire.Net.reset(Nouveau<TNetBaseUTI>(paire.Xi.get(),
                                       Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(this)),
                                       evenements));
  paire.Net->DefinirVersion(4, 0, 0);
  TBaseXiUTI* xi = paire.Xi.get();
  paire.Net->SetGestionnairesArticlesInitiaux(
      Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireServeursDonneesInitiauxMonoServeur>(xi)), nullptr,
      Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireUtilisateursInitiaux>(xi)),
      Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireGroupesUtilisateursInitiauxKC>(xi)), nullptr);
  return paire;
}

// ---------------------------------------------------------------------------
// Initial articles

void TGestionnaireServeursDonneesInitiauxMonoServeur::CreerArticlesObligatoires(bool sansCreation) {
  TXiServeurDonnees* t = FBase->XiServeurDonnees();
  uint32_t n = t->ChercherNumeroParNomSysteme(kNomSysteme);
  if (n == 0 && !sansCreation) {
    if (Intf<IServiceServeurDonnees> s = Service<IServiceServeurDonnees>()) {
      try {
        s->Creer(kNomSysteme, n);
      } catch (const std::exception&) {
        n = 0;
      }
      // The article is found again in the copy the table holds.
      n = t->ChercherNumeroParNomSysteme(kNomSysteme);
    }
  }
  t->ModeMonoServeur = true;
  t->NumeroServeurMono = n;
}

uint32_t TGestionnaireUtilisateursInitiaux::Obtenir(TypeGenreUtilisateur genre, const char* login, const char* nom,
                                                    bool sansCreation) {
  TXiUtilisateur* t = FBase->XiUtilisateur();
  TypeUtilisateur cle;
  cle.GenreUtilisateur = genre;
  uint32_t n = t->FIndexGenre->ChercherNumero(cle);
  if (n != 0 || sansCreation) return n;
  Intf<IServiceUtilisateur> s = Service<IServiceUtilisateur>();
  if (!s) return 0;
  TypeLoginChiffre l;
  l.SetValeurEnClair(login);
  try {
    s->Creer("", nom, "", l.GetValeurHexa(), genre, n);
  } catch (const std::exception&) {
  }
  return t->FIndexGenre->ChercherNumero(cle);
}

void TGestionnaireUtilisateursInitiaux::CreerArticlesObligatoires(bool sansCreation) {
  TXiUtilisateur* t = FBase->XiUtilisateur();
  t->NumeroSuperviseur = Obtenir(TypeGenreUtilisateur::GU_SuperUtilisateur, "SPR", "Superviseur", sansCreation);
  if (t->NumeroSuperviseur) t->ProtegerNumero(t->NumeroSuperviseur);
  t->NumeroInvite = Obtenir(TypeGenreUtilisateur::GU_Invite, "INV", "Invité", sansCreation);
  if (t->NumeroInvite) t->ProtegerNumero(t->NumeroInvite);
}

std::vector<uint8_t> TGestionnaireGroupesUtilisateursInitiauxKC::DroitsAdministration() {
  std::vector<uint8_t> droits(32, 0xFF);
  droits[0] = 0xFE;
  return droits;
}

uint32_t TGestionnaireGroupesUtilisateursInitiauxKC::Creer(TypeGenreAutorisation autorisation, const std::string& nom,
                                                           bool deuxConnexions, const std::vector<uint8_t>& droits) {
  Intf<IServiceGroupeUtilisateurs> s = Service<IServiceGroupeUtilisateurs>();
  if (!s) return 0;
  uint32_t n = 0;
  try {
    s->Creer(autorisation, nom, true, deuxConnexions, droits, {}, n);
  } catch (const std::exception&) {
  }
  return FBase->XiGroupeUtilisateurs()->ChercherNumeroParNom(nom);
}

void TGestionnaireGroupesUtilisateursInitiauxKC::CreerArticlesObligatoires(bool sansCreation) {
  TXiGroupeUtilisateurs* t = FBase->XiGroupeUtilisateurs();
  TypeGroupeUtilisateurs cle;
  cle.Autorisations = TypeGenreAutorisation::GA_Admin;
  uint32_t n = t->FIndexAutorisations->ChercherNumero(cle);
  if (n == 0) n = t->ChercherNumeroParNom("Administration");
  if (n == 0 && !sansCreation) n = Creer(TypeGenreAutorisation::GA_Admin, "Administration", true, DroitsAdministration());
  t->NumeroGroupeAdministration = n;
  if (n) t->ProtegerNumero(n);
}

void TGestionnaireGroupesUtilisateursInitiauxKC::CreerArticlesParDefaut(uint32_t nbArticlesAvant) {
  if (nbArticlesAvant != 0) return;
  TXiGroupeUtilisateurs* t = FBase->XiGroupeUtilisateurs();
  for (const auto& [autorisation, nom] : {std::pair{TypeGenreAutorisation::GA_Modif, "Modification"},
                                          std::pair{TypeGenreAutorisation::GA_Consult, "Consultation"}})
    if (t->ChercherNumeroParNom(nom) == 0) Creer(autorisation, nom, false, OctetsDroits(DroitsParDefaut(autorisation)));
}

// ---------------------------------------------------------------------------
// Lock results

void TGestionnaireResultatVerrouillageFichierUTI::ResultatVerrouillage(TNetBase*, IFichierNetBase* fichier,
                                                                       bool reussite) {
  if (reussite || !fichier) return;
  const std::string nom = fichier->GetNomFichier();
  const std::string court = NomSansDossier(nom);
  const std::string linux = platform::CheminLinux(nom);
  // The system's reason of the failed opening: "in use" only when another
  // opening refused it (no error number), never for a file or a folder that
  // cannot be written.
  const int code = fichier->GetErreurOuverture();
  struct stat etat {};
  std::string message;
  if (code == EROFS)
    message = Format(rs::GestionBaseUtilisateurs_RS_SystemeFichiersLectureSeule_S(), {court});
  else if (code == ENOSPC || code == EDQUOT)
    message = Format(rs::GestionBaseUtilisateurs_RS_EspaceInsuffisant_S(), {court});
  else if (::stat(linux.c_str(), &etat) != 0)
    message = Format("Vous ne possédez pas les droits permettant d'écrire le fichier %s", {court});
  else if (platform::TFichierPartage::EstEnLectureSeule(linux))
    message = Format("Le fichier %s est en lecture seule.", {court});
  else if (code == 0)
    message = Format("Le fichier %s est en cours d'utilisation.", {court});
  else if (code == EACCES || code == EPERM)
    message = Format("Vous ne possédez pas les droits permettant d'écrire le fichier %s", {court});
  else
    message = Format(rs::GestionBaseUtilisateurs_RS_OuvertureImpossible_SS(), {court, std::string(std::strerror(code))});
  throw EExceptionVerrouillageFichier(NouvelleErreur(message));
}

// ---------------------------------------------------------------------------
// TGestionBaseUtilisateurs

TGestionBaseUtilisateurs::TGestionBaseUtilisateurs(Intf<IInstanciateurBaseUTI> instanciateur,
                                                   const std::string& nomFichier,
                                                   const std::function<std::string()>& dossier,
                                                   TGestionnaireInvocateursMultiples* evenements)
    : TImplemente(true), FInstanciateur(std::move(instanciateur)), FEvenements(evenements) {
  if (!nomFichier.empty() && dossier) FNomFichier = TPath::Make(dossier(), nomFichier);
}

TGestionBaseUtilisateurs::~TGestionBaseUtilisateurs() {
  try {
    LibererBase();
  } catch (...) {
  }
}

void TGestionBaseUtilisateurs::CreerBase() {
  FPaire = FInstanciateur->InstancierBase(FEvenements);
  FPaire.Net->SetGestionResultatVerrouillage(Intf<IGestionResultatVerrouillageFichier>(
      Nouveau<TGestionnaireResultatVerrouillageFichierUTI>()));
  if (!FEvenements) return;
  if (auto inv = FEvenements->GetInvocateurEvenement<void(TBaseXiUTI*, TNetBaseUTI*)>()) {
    TEvenementCreationBaseUtilisateurs multiple;
    inv->GetMultiple(multiple);
    multiple(FPaire.Xi.get(), FPaire.Net.get());
  }
}

void TGestionBaseUtilisateurs::LibererBase() {
  if (!FPaire.Net && !FPaire.Xi) return;
  if (FEvenements) {
    if (auto inv = FEvenements->GetInvocateurEvenement<void(TBaseXiUTI*, TNetBaseUTI*, TMarqueLiberationBaseUtilisateurs)>()) {
      TEvenementLiberationBaseUtilisateurs multiple;
      inv->GetMultiple(multiple);
      multiple(FPaire.Xi.get(), FPaire.Net.get(), TMarqueLiberationBaseUtilisateurs{});
    }
  }
  if (FPaire.Net) {
    try {
      FPaire.Net->Fermer();
    } catch (...) {
    }
  }
  FPaire.Liberer();
}

TPaireBaseUtilisateurs TGestionBaseUtilisateurs::CreerBaseTemporaire() {
  TPaireBaseUtilisateurs paire = FInstanciateur->InstancierBase(FEvenements);
  paire.Net->SetBaseSource(FPaire.Net.get());
  return paire;
}

void TGestionBaseUtilisateurs::Informer(const std::string& message) {
  if (message.empty()) return;
  if (Intf<IPileGestionMessageSimple> m = GestionnaireMessages())
    m->AfficherMessage(true, message, "Base utilisateurs", kmInformation, kbOk, nullptr, 0, 0, 0);
}

int32_t TGestionBaseUtilisateurs::LireFichier(const std::vector<TypeModeOuvertureFichier>& modes) {
  try {
    Intf<IResultat> e;
    FPaire.Net->LireBaseDepuisFichiers(FNomFichier, modes, nullptr, 0, 0, 0, nullptr, nullptr, e);
    return 0;
  } catch (const EExceptionVerrouillageFichier& x) {
    FMessage = MessageDe(x);
    return 1;
  } catch (const std::exception& x) {
    FMessage = Format("Lecture de la base utilisateurs %s impossible (%s)", {NomSansDossier(FNomFichier), MessageDe(x)});
    return 2;
  }
}

bool TGestionBaseUtilisateurs::CreerFichier() {
  const TypeModeOuvertureFichier mode = FPaire.Net->ModePartage() ? GOF_LectureEcriture : GOF_LectureEcritureExclusive;
  try {
    Intf<IResultat> e;
    FPaire.Net->CreerNouvelleBase(FNomFichier, {mode}, nullptr, nullptr, 0, 0, 0, nullptr, e);
    return true;
  } catch (const EExceptionVerrouillageFichier& x) {
    FMessage = MessageDe(x);
  } catch (const std::exception& x) {
    FMessage = Format("Lecture de la base utilisateurs %s impossible (%s)", {FNomFichier, MessageDe(x)});
  }
  return false;
}

bool TGestionBaseUtilisateurs::MettreDeCote() {
  namespace fs = std::filesystem;
  const fs::path chemin(platform::CheminLinux(FNomFichier));
  if (platform::TFichierPartage::EstTenu(chemin.string())) return false;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char horodatage[32];
  std::strftime(horodatage, sizeof horodatage, "%Y%m%d-%H%M%S", &local);
  std::error_code ec;
  fs::path cible;
  for (int i = 0;; ++i) {
    std::string nom = chemin.stem().string() + ".illisible-" + horodatage;
    if (i > 0) nom += "-" + std::to_string(i);
    cible = chemin.parent_path() / (nom + chemin.extension().string());
    if (!fs::exists(cible, ec)) break;
    if (i > 100) return false;
  }
  fs::rename(chemin, cible, ec);
  if (ec) return false;
  JournaliserAnomalieBase(Format("Fichier profils illisible conservé sous %s", {cible.string()}), FMessage);
  return true;
}

int32_t TGestionBaseUtilisateurs::ChargerFichier(bool verifierEcriture) {
  FMessage.clear();
  if (FNomFichier.empty()) return kChargementSansChemin;
  if (!FPaire.Net) CreerBase();
  int32_t resultat;
  if (TPath::Exists(platform::CheminLinux(FNomFichier))) {
    std::vector<TypeModeOuvertureFichier> modes;
    if (FPaire.Net->ModePartage()) modes = {GOF_LectureEcriture, GOF_LectureSeule};
    switch (LireFichier(modes)) {
      case 0:
        resultat = kChargementLu;
        break;
      case 1:
        resultat = kChargementImpossible;
        break;
      default:
        Informer(FMessage);
        // The unreadable file is kept aside, never overwritten: what it holds
        // may still be recovered.
        if (!MettreDeCote())
          resultat = kChargementImpossible;
        else
          resultat = CreerFichier() ? kChargementRecree : kChargementImpossible;
        break;
    }
  } else {
    resultat = CreerFichier() ? kChargementCree : kChargementCreationImpossible;
  }
  if (resultat == kChargementLu || resultat == kChargementRecree || resultat == kChargementCree) {
    if (verifierEcriture && !VerifierEcriture()) resultat = kChargementNonEcrivable;
  } else {
    Informer(FMessage);
  }
  return resultat;
}

bool TGestionBaseUtilisateurs::VerifierEcriture() {
  if (!FPaire.Net) return false;
  const TypeModeOuvertureFichier mode = FPaire.Net->ModeOuverture();
  if (mode == GOF_Aucun || mode == GOF_LectureSeule || mode == GOF_LectureSeuleExclusive) return true;
  try {
    Enregistrer();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TGestionBaseUtilisateurs::Enregistrer() {
  Intf<IResultat> e;
  FPaire.Net->Enregistrer(0, 0, 0, nullptr, 0, e);
}

bool TGestionBaseUtilisateurs::RemplacerFichier(const std::string& nomFichier) {
  LibererBase();
  CreerBase();
  std::string erreurLecture;
  bool lu = false;
  try {
    Intf<IResultat> e;
    FPaire.Net->LireBaseDepuisFichiers(nomFichier, {GOF_LectureEcritureExclusive}, nullptr, 0, 0, 0, nullptr, nullptr, e);
    lu = true;
  } catch (const std::exception& x) {
    erreurLecture = MessageDe(x);
  }
  if (lu && !FNomFichier.empty()) {
    // Saved under the profiles path (the base's own file stays the one read).
    try {
      TMemoryStream image;
      Intf<IResultat> e;
      FPaire.Net->EcrireDansStream(image, nullptr, e);
      platform::EcrireFichierAtomique(platform::CheminLinux(FNomFichier), image.Octets(), 0600);
    } catch (const std::exception& x) {
      JournaliserAnomalieBase("Remplacement du fichier profils impossible", MessageDe(x));
    }
  }
  LibererBase();
  CreerBase();
  const int32_t relu = ChargerFichier(false);
  if (!lu) throw Exception(erreurLecture);
  if (relu != kChargementLu) throw Exception("Erreur relecture fichier profils suite à remplacement");
  return true;
}

namespace {

// The items of a partial image of the users base.
const std::set<std::string> kDonneesImagePartielle = {"Parvanel", "GroupeUtilisateurs", "Utilisateur",
                                                      "AffectationUtilisateur"};

// The partial image of the base's open file, through its single-file
// formatter: every part but the DATA items outside the partial set. False
// when no skeleton can be built or the copy fails; an unknown format raises.
bool ImagePartielle(TNetBase& base, TMemoryStream& image) {
  IFichierNetBase* fichier = base.Fichier();
  const TListeNetFormatterClass* liste = base.ListeFormatters();
  if (!fichier || !liste) return false;
  bool formatInconnu = false, faite = false;
  fichier->SignalerFichier([&](const std::string& nom, TStream& source) {
    const int64_t position = source.GetPosition();
    TNetFormatterClass classe = liste->ClasseDuFlux(source, nom);
    if (!classe) {
      formatInconnu = true;
      return;
    }
    try {
      TPossede<TNetFormatter> f = classe->Creer(&source, nullptr);
      auto* mono = dynamic_cast<INetFormatterMonoFichier*>(f.get());
      if (!mono) return;
      std::unique_ptr<TSqueletteNetFichier> squelette = mono->ConstruireSquelette(nullptr);
      std::set<std::string> exclus;
      for (int32_t i = 0; i < squelette->GetNombreElements(); ++i) {
        const TElementSquelette* e = squelette->GetElement(i);
        if (e->FGenre == GES_NetDonnee && !kDonneesImagePartielle.count(e->FNom)) exclus.insert(e->FNom);
      }
      mono->EcrireElementsSquelette(*squelette, image, 0, exclus);
      faite = true;
    } catch (const std::exception&) {
      faite = false;
    }
    source.SetPosition(position);
  });
  if (formatInconnu) throw EExceptionFormatFichierInconnu("Format de fichier inconnu : " + base.NomFichier());
  return faite;
}

}  // namespace

void TGestionBaseUtilisateurs::EcrireDansFlux(TStream& flux, bool partiel) {
  if (!FPaire.Net || !FPaire.Net->EstChargee())
    throw EExceptionEcritureFichier("Base utilisateurs non chargée : écriture impossible");
  TPossede<TBinaryFormatterWithSize> formateur(Nouveau<TBinaryFormatterWithSize>(TEncodage::UTF8(), false, &flux));
  TMemoryStream image;
  if (partiel && ImagePartielle(*FPaire.Net, image)) {
    image.SetPosition(0);
    formateur->EcrireFlux(image);
  } else {
    Intf<IResultat> e;
    FPaire.Net->EcrireBase(formateur.get(), nullptr, e);
  }
  FPaire.Net->EcrireDonneesCompagnes(formateur.get());
}

void TGestionBaseUtilisateurs::LireDepuisFlux(TStream& flux, bool directement) {
  if (!FPaire.Net) throw EExceptionLectureStream("Base utilisateurs absente");
  flux.SetPosition(0);
  TPossede<TBinaryFormatterWithSize> formateur(Nouveau<TBinaryFormatterWithSize>(TEncodage::UTF8(), false, &flux));
  if (!directement) {
    Charger(formateur.get(), true);
    return;
  }
  try {
    Intf<IResultat> e;
    FPaire.Net->LireBaseDepuisStream(formateur.get(), nullptr, nullptr, e);
    FPaire.Net->LireDonneesCompagnes(formateur.get());
  } catch (const EExceptionNet&) {
    throw;
  } catch (const std::exception& x) {
    throw EExceptionLectureStream(Format("Lecture de la base utilisateurs reçue impossible (%s)", {x.what()}));
  }
  if (VerifierEcriture() == false) JournaliserAnomalieBase("Fichier profils non écrit", FNomFichier);
}

void TGestionBaseUtilisateurs::Charger(IFormatter* formateur, bool avecDonneesCompagnes) {
  TPaireBaseUtilisateurs temporaire = CreerBaseTemporaire();
  try {
    Intf<IResultat> e;
    temporaire.Net->LireBaseDepuisStream(formateur, nullptr, nullptr, e);
    if (avecDonneesCompagnes) temporaire.Net->LireDonneesCompagnes(formateur);
  } catch (const EExceptionNet&) {
    throw;
  } catch (const std::exception& x) {
    throw EExceptionLectureStream(Format("Lecture de la base utilisateurs reçue impossible (%s)", {x.what()}));
  }
  TBaseXiUTI& xi = *FPaire.Xi;
  xi.DebuterMiseAJour();
  struct TFin {
    TBaseXiUTI& xi;
    ~TFin() { xi.TerminerMiseAJour(); }
  } fin{xi};
  // Every table changes or none: the copy runs in a transaction, whose
  // commit writes the profiles file.
  Intf<ITransactionBase> transaction;
  FPaire.Net->CreerTransaction(false, transaction);
  try {
    xi.MarquerNonSynchronises();
    xi.SynchroniserDepuis(*temporaire.Xi);
    xi.CreerArticlesInitiaux(nullptr, true);
    xi.SupprimerNonSynchronises();
  } catch (...) {
    transaction->Rollback();
    throw;
  }
  transaction->Commit();
  // The copy read is never published (it has a parent): the base that
  // stays is published, which gives it the data
  // server's services when a connection is there. It is published after
  // every read: a read follows a connection, and proxies fetched on an
  // earlier one name the services of a data server that may have restarted
  // since (its network identifiers are new).
  // A publication that fails leaves the base without those services (its
  // callers find none); the base read stays.
  if (auto* instanciateur = dynamic_cast<TCustomInstanciateurBase*>(FInstanciateur.get())) {
    try {
      instanciateur->Publier(FPaire.Net.get());
    } catch (const std::exception&) {
    }
  }
}

TStream* TGestionBaseUtilisateurs::GetFluxFichier() {
  if (!FPaire.Net || !FPaire.Net->Fichier()) return nullptr;
  TFichierReseau* f = FPaire.Net->Fichier()->GetFichierOuvert();
  return f ? f->Flux() : nullptr;
}

uint32_t TGestionBaseUtilisateurs::NumeroServeurDonnees(uint32_t ident) {
  return FPaire.Xi ? FPaire.Xi->XiServeurDonnees()->NumeroDeIdent(ident) : 0;
}

uint32_t TGestionBaseUtilisateurs::NumeroUtilisateur(uint32_t ident) {
  return FPaire.Xi ? FPaire.Xi->XiUtilisateur()->NumeroDeIdent(ident) : 0;
}

// ---------------------------------------------------------------------------
// Registration and accessors

void InscrireGestionBaseUtilisateurs(const Intf<IGestionBaseUtilisateurs>& gestion) {
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionBaseUtilisateurs::IID, Intf<IInterface>(gestion.get()));
  if (auto n = Intf<IGestionBaseUtilisateurs>(gestion).Query<IGestionNetBaseUtilisateurs>())
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionNetBaseUtilisateurs::IID, Intf<IInterface>(n.get()));
  if (auto r = Intf<IGestionBaseUtilisateurs>(gestion).Query<IRechercheBaseUtilisateurs>())
    TSingletonDictionnaireExtensions::AjouterExtension(IRechercheBaseUtilisateurs::IID, Intf<IInterface>(r.get()));
}

void DesinscrireGestionBaseUtilisateurs() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IRechercheBaseUtilisateurs::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionNetBaseUtilisateurs::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionBaseUtilisateurs::IID);
}

TBaseXiUTI* GetBaseXiUTI() {
  Intf<IGestionBaseUtilisateurs> g = TSingletonDictionnaireExtensions::TryGet<IGestionBaseUtilisateurs>();
  return g ? g->GetBaseXiUTI() : nullptr;
}

namespace {

// The table (or queries) of the registered users base; null without one.
template <class T>
T* DeLaBase(T* (TBaseXiUTI::*acces)() const) {
  TBaseXiUTI* b = GetBaseXiUTI();
  return b ? (b->*acces)() : nullptr;
}

}  // namespace

TXiServeurDonnees* GetXiServeurDonnees() { return DeLaBase(&TBaseXiUTI::XiServeurDonnees); }
TXiServeurSecondaire* GetXiServeurSecondaire() { return DeLaBase(&TBaseXiUTI::XiServeurSecondaire); }
TXiGroupeUtilisateurs* GetXiGroupeUtilisateurs() { return DeLaBase(&TBaseXiUTI::XiGroupeUtilisateurs); }
TXiAffectationUtilisateur* GetXiAffectationUtilisateur() { return DeLaBase(&TBaseXiUTI::XiAffectationUtilisateur); }
TXiParvanel* GetXiParvanel() { return DeLaBase(&TBaseXiUTI::XiParvanel); }
TRequetesVisuServeurDonnees* GetRequetesVisuServeurDonnees() {
  return DeLaBase(&TBaseXiUTI::RequetesVisuServeurDonnees);
}
TRequetesVisuServeurSecondaire* GetRequetesVisuServeurSecondaire() {
  return DeLaBase(&TBaseXiUTI::RequetesVisuServeurSecondaire);
}

}  // namespace kc
