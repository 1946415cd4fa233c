/*
 * Implements the remote administration services of a server and the operations that change its
 * users. User changes look up the users service afresh on each call, through the users base and
 * its list of proxies, so no reference to it is kept here. The ten free functions turn a failure
 * of that service into false, whereas the SPR password service journals it and raises it again for
 * the caller. The journals and the deferred treatments come from the extension registry, and their
 * absence is tolerated: the work that needs them is skipped or gives an empty result.
 */
#include "tools/ServicesAdministration.h"

#include <sys/stat.h>

#include <fstream>

#include "app/Application.h"
#include "app/langue/ChainesRessources.h"
#include "app/JournalEvenements.h"
#include "clientserver/session/RapportErreur.h"
#include "clientserver/transport/RequetesHttp.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "model/services/ServeurDonnees_idl.h"
#include "netbase/BaseUtilisateurs.h"
#include "netbase/GestionBaseUtilisateurs.h"

namespace kc {

namespace {

// The part of a journal file handed to the administration program.
constexpr std::streamoff kTailleMaxJournal = 4 << 20;

// The users service of the registered users base; raises when there is none.
Intf<IServiceUtilisateur> ServiceUtilisateur() {
  TBaseXiUTI* base = GetBaseXiUTI();
  // A missing base becomes a null list, so no base, no proxy and a proxy without the right
  // interface all end in the same exception below.
  TListeProxiesServicesAbstraite* liste = base ? base->ListeProxies() : nullptr;
  Intf<IInterface> proxy;
  Intf<IServiceUtilisateur> service;
  if (liste && liste->ChercherProxy(IServiceUtilisateur::IID, proxy) && proxy)
    service = proxy.Query<IServiceUtilisateur>();
  if (!service) throw Exception(rs::ServicesAdministration_RS_ServiceUtilisateurAbsent());
  return service;
}

// Runs one operation on the users service and reduces its outcome to a bool. The caller cannot
// tell a missing service from a refused change, since both give false.
template <class F>
bool Garder(F&& appel) {
  try {
    // The lookup sits inside the try because it raises too. The temporary interface lives until
    // the end of this statement, so the reference stays valid for the whole call.
    appel(*ServiceUtilisateur());
    return true;
  } catch (...) {
    return false;
  }
}

void EcrireHistorique(const char* priorite, const std::string& texte) {
  Intf<IJournauxEvenements> journaux = TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>();
  // Without journals the entry is dropped silently, so a password change does not depend on them.
  if (!journaux) return;
  // The category is declared on first use (the journals know only theirs).
  if (!journaux->SetNiveauActivation(kCategorieHistorique, 1))
    journaux->DeclarerCategorie(kCategorieHistorique, "Historique", "Historique de l'administration", 0, true, 1, 1);
  journaux->Ecrire(kCategorieHistorique, priorite, texte, "", 1);
}

}  // namespace

// --- TServiceAdministrationApplicatifServeurAS

TServiceAdministrationApplicatifServeurAS::TServiceAdministrationApplicatifServeurAS(
    TListeProxiesServicesInvocables* liste, ILibellesAdministration* libelles, Intf<IGestionTraitementDiffere> differes)
    : TImplemente(liste), FLibelles(libelles), FDifferes(std::move(differes)) {}

void TServiceAdministrationApplicatifServeurAS::DeclarerService() {
  DeclarerServiceDe<IServiceAdministrationApplicatifServeur>(false, kTypesDeClientAdministration);
}

void TServiceAdministrationApplicatifServeurAS::StopperApplication() { TApplicationNorvelVcl::Terminer(); }

void TServiceAdministrationApplicatifServeurAS::GetLibelles(std::string& ANom, std::string& ADescriptif) {
  // Cleared first so that the caller gets empty texts, not its old values, when there is no label
  // manager.
  ANom.clear();
  ADescriptif.clear();
  if (FLibelles) FLibelles->GetLibelles(ANom, ADescriptif);
}

void TServiceAdministrationApplicatifServeurAS::AffecterLibelles(const std::string& ANom,
                                                                 const std::string& ADescriptif) {
  if (FLibelles) FLibelles->AffecterLibelles(ANom, ADescriptif);
}

std::string TServiceAdministrationApplicatifServeurAS::GetJournal(std::span<const std::string> ACategories,
                                                                  int32_t AIndiceJournal) {
  Intf<IJournauxEvenements> journaux = TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>();
  if (!journaux) return {};
  const std::string chemin = journaux->GetNomFichier(AIndiceJournal);
  if (chemin.empty()) return {};
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return {};
  f.seekg(0, std::ios::end);
  const std::streamoff taille = f.tellg();
  // For a file of 5,000,000 bytes the window of 4,194,304 starts at 805,696. A file that fits in
  // the window starts at 0 and keeps its first line.
  const std::streamoff debut = taille > kTailleMaxJournal ? taille - kTailleMaxJournal : 0;
  f.seekg(debut);
  // A line cut by the start of the window is dropped.
  std::string ligne;
  if (debut > 0) std::getline(f, ligne);
  std::string texte;
  while (std::getline(f, ligne)) {
    for (const std::string& c : ACategories) {
      // The category must stand between double quotes: HIST selects a line holding "HIST" but not
      // one holding "HISTORIQUE". An empty category is skipped, as it would otherwise match any
      // line with an empty quoted field.
      if (!c.empty() && ligne.find("\"" + c + "\"") != std::string::npos) {
        texte += ligne;
        texte += '\n';
        // A line that holds several of the categories is copied once.
        break;
      }
    }
  }
  return texte;
}

void TServiceAdministrationApplicatifServeurAS::ReinitParamWinhttp() {
  TSingletonSessionWinHttp::Reinitialiser(TypeInfoProxyHttp{});
}

bool TServiceAdministrationApplicatifServeurAS::GetConfigRapportErreur() { return EnvoiAutomatiqueRapportErreur(); }

void TServiceAdministrationApplicatifServeurAS::SetConfigRapportErreur(bool ActiveAuto) {
  SetEnvoiAutomatiqueRapportErreur(ActiveAuto);
}

void TServiceAdministrationApplicatifServeurAS::GenererException() {
  // The queue given at construction comes first, then the registered one; with neither, nothing is
  // raised. The exception is only queued here, so this call itself returns normally.
  Intf<IGestionTraitementDiffere> differes = FDifferes;
  if (!differes) differes = TSingletonDictionnaireExtensions::TryGet<IGestionTraitementDiffere>();
  if (differes) differes->Ajouter(NouvelleInterface<ITraitementDiffere, TTraitementDiffereException>());
}

bool TTraitementDiffereException::ExecuterTraitement() {
  throw Exception(rs::ServicesAdministration_RS_ExceptionTest());
}

// --- TServiceASGestionUtilisateurs

void TServiceASGestionUtilisateurs::DeclarerService() {
  DeclarerServiceDe<IServiceASGestionUtilisateurs>(false, kTypesDeClientAdministration);
}

// The length is checked before the try, so a password that is too short is refused without a
// journal entry. From there on, a failure is journalled as an anomaly and then raised again.
void TServiceASGestionUtilisateurs::AffecterMotDePasseSPR(const std::string& AMotDePasseHexa) {
  TypeMotDePasseChiffre motDePasse;
  motDePasse.SetValeurHexa(AMotDePasseHexa);
  // Counted in characters, not bytes.
  const std::string clair = motDePasse.GetValeurEnClair();
  size_t caracteres = 0;
  for (unsigned char c : clair)
    if ((c & 0xC0) != 0x80) ++caracteres;
  if (caracteres < static_cast<size_t>(kLongueurMinMotDePasseSPR))
    throw Exception(Format(rs::ServicesAdministration_RS_MotDePasseTropCourt(), {kLongueurMinMotDePasseSPR}));
  try {
    TBaseXiUTI* base = GetBaseXiUTI();
    // Zero stands for no supervisor account, whether the base is missing or holds no number for
    // it.
    const uint32_t spr = base ? base->XiUtilisateur()->NumeroSuperviseur : 0;
    if (spr == 0) throw Exception(rs::ServicesAdministration_RS_CompteSPRIntrouvable());
    ServiceUtilisateur()->ModifierMotDePasse(spr, motDePasse);
    EcrireHistorique(cPrioriteInformations, rs::ServicesAdministration_RS_AttributionMotDePasseSPR());
  } catch (...) {
    EcrireHistorique(cPrioriteAnomalie, rs::ServicesAdministration_RS_EchecAttributionMdpSPR());
    throw;
  }
}

// --- the user operations

bool ModifierLoginUtilisateur(uint32_t numero, const TypeLoginChiffre& login) {
  // Capturing by reference is enough here and in the functions below, because Garder runs the
  // lambda before it returns.
  return Garder([&](IServiceUtilisateur& s) { s.ModifierLogin(numero, login); });
}
bool ModifierNomUtilisateur(uint32_t numero, const std::string& nom) {
  return Garder([&](IServiceUtilisateur& s) { s.ModifierNom(numero, nom); });
}
bool ModifierPrenomUtilisateur(uint32_t numero, const std::string& prenom) {
  return Garder([&](IServiceUtilisateur& s) { s.ModifierPrenom(numero, prenom); });
}
bool ModifierCiviliteUtilisateur(uint32_t numero, const std::string& civilite) {
  return Garder([&](IServiceUtilisateur& s) { s.ModifierCivilite(numero, civilite); });
}
bool ModifierTelephoneFixeUtilisateur(uint32_t numero, const std::string& telephone) {
  return Garder([&](IServiceUtilisateur& s) { s.ModifierTelephoneFixe(numero, telephone); });
}
bool ModifierTelephonePortableUtilisateur(uint32_t numero, const std::string& telephone) {
  return Garder([&](IServiceUtilisateur& s) { s.ModifierTelephonePortable(numero, telephone); });
}
bool ModifierMDPModifiableUtilisateur(uint32_t numero, bool modifiable) {
  return Garder([&](IServiceUtilisateur& s) { s.ModifierMDPModifiable(numero, modifiable); });
}
bool ModifierAdminPotentielUtilisateur(uint32_t numero, bool adminPotentiel) {
  return Garder([&](IServiceUtilisateur& s) { s.ModifierAdminPotentiel(numero, adminPotentiel); });
}
bool ModifierMotDePasseUtilisateur(uint32_t numero, const TypeMotDePasseChiffre& motDePasse, bool forcer) {
  TBaseXiUTI* base = GetBaseXiUTI();
  if (!base) return false;
  TypeUtilisateur utilisateur;
  if (!base->XiUtilisateur()->LireArticle(numero, utilisateur)) return false;
  // Forcing bypasses only the user's own flag; the record must still have been read above.
  if (!forcer && !utilisateur.MDPModifiable) return false;
  return Garder([&](IServiceUtilisateur& s) { s.ModifierMotDePasse(numero, motDePasse); });
}
bool SupprimerUtilisateur(uint32_t numero) {
  return Garder([&](IServiceUtilisateur& s) { s.Supprimer(numero); });
}

}  // namespace kc
