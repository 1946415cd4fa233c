/*
 * Computes the folders of an application and keeps one settings persistence per folder level. The
 * constructor settles the common and per-user roots first, from an override, else from the
 * environment or a default, because the data folder it then works out is built on them. Each path
 * goes through CheminDossierApplication, which adds one folder per level below the chosen root.
 */
#include "app/Dossiers.h"


#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "core/settings/Path.h"
#include "core/settings/ProduitNorvel.h"
#include "platform/Chemins.h"
#include "platform/Casse.h"
#include "platform/Environnement.h"
#include "platform/Fichiers.h"
#include "platform/MagasinReglages.h"

namespace kc {

namespace {

std::string AvecSeparateur(std::string chemin) {
  // An empty path stays empty, so appending a name to it gives a relative path and not one at the
  // root of the disk.
  if (!chemin.empty() && !platform::EstSeparateur(chemin.back())) chemin += '/';
  return chemin;
}

// Appends one folder name.
void Ajouter(std::string& chemin, const std::string& nom) {
  chemin = AvecSeparateur(chemin) + nom;
}

bool CreerDossiers(const std::string& chemin) {
  std::error_code ec;
  return platform::CreerDossiers(platform::CheminLinux(chemin), ec);
}

// Empty means no override: the value is missing, unreadable or not a string.
std::string Surcharge(const char* nom) {
  platform::TValeurReglage v;
  if (platform::TMagasinReglages::LireValeur(platform::TRacineReglages::Machine,
                                             "SOFTWARE\\Norvel\\SurchargeRepertoiresWindows", nom,
                                             v) != platform::kReglageOk ||
      v.Genre != platform::TValeurReglage::TGenre::Chaine)
    return {};
  return v.Chaine;
}

}  // namespace

std::string TDossierSpecial::RacineTousUtilisateurs() {
  // One variable moves both roots: with /srv/kc the common root is /srv/kc/commun and the per-user
  // root /srv/kc/utilisateur.
  std::string d = platform::ValeurEnvironnement("KC_DOSSIERS_DONNEES");
  return d.empty() ? std::string("/var/lib") : AvecSeparateur(d) + "commun";
}

std::string TDossierSpecial::RacineUtilisateur() {
  std::string d = platform::ValeurEnvironnement("KC_DOSSIERS_DONNEES");
  if (!d.empty()) return AvecSeparateur(d) + "utilisateur";
  return platform::DossierUtilisateur("XDG_DATA_HOME", ".local/share");
}

std::string TDossierSpecial::RacineTemporaire() {
  return platform::DossierTemporaire();
}

TDossierSpecial::TDossierSpecial(const Intf<IInformationApplication>& information, IContexteExecution* contexte)
    : FInformation(information) {
  FDossierTousUtilisateurs = Surcharge("CSIDL_COMMON_APPDATA");
  FDossierUtilisateur = Surcharge("CSIDL_APPDATA");
  if (FDossierTousUtilisateurs.empty()) FDossierTousUtilisateurs = RacineTousUtilisateurs();
  if (FDossierUtilisateur.empty()) {
    // Without a per-user folder, only the folders under root 1 are refused.
    try {
      FDossierUtilisateur = RacineUtilisateur();
    } catch (const platform::EErreurChemin& e) {
      // The message is kept and raised later, when a folder under root 1 is asked for.
      FErreurRacineUtilisateur = e.what();
    }
  }
  if (contexte) {
    DossierDuContexte(contexte, FDossierDonnees);
  } else if (FInformation->GetProduit() != PNV_OUTIL) {
    // Products other than PNV_OUTIL get a data folder per version and language; that one shares a
    // single folder between its versions.
    CheminDossier(0, NDS_AppliVersionnee, kOptionCreerDossier | kOptionLangue, "", FDossierDonnees);
  } else {
    CheminDossier(0, NDS_Application, kOptionCreerDossier, "", FDossierDonnees);
  }
}

void TDossierSpecial::CheminDossier(uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options,
                                    const std::string& sousDossier, std::string& chemin) {
  CheminDossierApplication(FInformation->GetCodeGenre(), racine, niveau, options, sousDossier, chemin);
}

void TDossierSpecial::CheminDossierApplication(const std::string& nomApplication, uint8_t racine,
                                               TypeNiveauDossierSpecial niveau, uint8_t options,
                                               const std::string& sousDossier, std::string& chemin) {
  switch (racine) {
    case 0: chemin = FDossierTousUtilisateurs; break;
    case 1:
      if (FDossierUtilisateur.empty()) throw platform::EErreurChemin(FErreurRacineUtilisateur);
      chemin = FDossierUtilisateur;
      break;
    case 2: chemin = RacineTemporaire(); break;
    default: chemin.clear();
  }
  if (!chemin.empty()) {
    Ajouter(chemin, "Norvel");
    // The levels add up through >=, so the order of the enumeration matters. For root 0 by default
    // and version 12.3, NDS_AppliVersionnee gives /var/lib/Norvel/, then the product, the
    // application and "VERSION 12-3" followed by the version name in brackets.
    if (niveau >= NDS_Produit) Ajouter(chemin, FInformation->GetNomProduit());
    if (niveau >= NDS_Application) Ajouter(chemin, nomApplication);
    if (niveau == NDS_ApplicationCommun) Ajouter(chemin, "TOUTES VERSIONS");
    if (niveau == NDS_AppliVersionnee) {
      std::vector<uint8_t> v = FInformation->GetVersion().Numeros;
      // Exactly two numbers are used: {7} becomes 7-0 and {7, 2, 5} becomes 7-2. Without the
      // resize, v[1] could be read past the end.
      v.resize(2, 0);
      Ajouter(chemin, Format("VERSION %s (%s)", {std::to_string(v[0]) + "-" + std::to_string(v[1]),
                                                 FInformation->GetNomVersion()}));
    }
  } else {
    // A root other than 0, 1 or 2 starts from the program's folder and ignores the level, but the
    // language and the subfolder below still apply.
    chemin = CheminProgramme(true);
  }
  if (options & kOptionLangue) Ajouter(chemin, platform::MajusculesSimples(FInformation->GetCodePays()));
  if (!sousDossier.empty()) Ajouter(chemin, sousDossier);
  chemin = AvecSeparateur(chemin);
  if (options & kOptionCreerDossier) CreerDossiers(chemin);
}

void TDossierSpecial::DossierDuContexte(IContexteExecution* contexte, std::string& chemin) {
  // Kinds 0 to 2 get a folder of their own under this path, and an unlisted kind puts its name
  // directly in it. Kind 3 starts again without the language and returns before the context's name
  // is read.
  CheminDossier(0, NDS_AppliVersionnee, kOptionCreerDossier | kOptionLangue, "", chemin);
  switch (contexte->GetGenre()) {
    case 0: Ajouter(chemin, "Serveurs"); break;
    case 1: Ajouter(chemin, "Plannings"); break;
    case 2: Ajouter(chemin, "Installations"); break;
    case 3: CheminDossier(0, NDS_AppliVersionnee, kOptionCreerDossier, "", chemin); return;
    default: break;
  }
  // The name comes from the command line: one plain folder name only.
  const std::string nom = contexte->GetNom();
  if (!platform::EstNomSimple(nom))
    throw platform::EErreurChemin("Nom de contexte d'exécution refusé : '" + nom + "'");
  // The path is only composed here: the creation above covers the version and language folder, not
  // the kind's folder or the named one.
  chemin = AvecSeparateur(platform::JoindreSousRacine(chemin, nom));
}

bool TDossierSpecial::SetDossierDonnees(const std::string& chemin) {
  // The path is recorded as given, without adding a separator, and stays recorded even when the
  // creation answers false.
  FDossierDonnees = chemin;
  return CreerDossiers(chemin);
}

bool TListePersistanceParametresApplicatif::GetPersistanceNiveau(TypeNiveauDossierSpecial niveau,
                                                                Intf<IPersistanceParametresApplicatif>& p) {
  auto it = FPersistances.find(niveau);
  if (it == FPersistances.end()) {
    // The caller's pointer is cleared, so no earlier persistence survives a failed search.
    p = nullptr;
    return false;
  }
  p = it->second;
  return true;
}

void TListePersistanceParametresApplicatif::AjouterPersistance(
    const Intf<IPersistanceParametresApplicatif>& persistance) {
  TypeNiveauDossierSpecial niveau = persistance->GetNiveauDossier();
  // Tested before the insertion, so a second persistence for a level raises and the first one
  // stays in place.
  if (FPersistances.count(niveau)) throw Exception("Duplicates not allowed");
  FPersistances[niveau] = persistance;
}

}  // namespace kc
