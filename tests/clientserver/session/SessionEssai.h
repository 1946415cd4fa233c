#pragma once
// What the tests of the client session share: a special-folders service over
// a folder of the test, registered for the scope with settings-store roots of
// its own; the lines of a trace file; fakes of the client modules and the
// windows.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Dossiers.h"
#include "clientserver/session/LoginClient.h"
#include "clientserver/session/ModulesClients.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/NiveauxTraces.h"
#include "core/settings/Registre.h"
#include "tests/commun/Essais.h"

namespace kc::essai_session {

// Folders under `racine`: the data folder "donnees/", and CheminDossier's
// "racine<R>-niveau<N>/<sub-folder>".
class TDossiersEssai : public TImplemente<TObjetInterfacable, IDossierSpecial> {
 public:
  explicit TDossiersEssai(std::string racine) : TImplemente(true), FRacine(std::move(racine)) {}
  void CheminDossier(uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options, const std::string& sousDossier,
                     std::string& chemin) override {
    if (Refuser) throw Exception("Dossier spécial indisponible");
    chemin = FRacine + "racine" + std::to_string(racine) + "-niveau" + std::to_string(niveau) + "/" + sousDossier;
    if (options & kOptionCreerDossier) std::filesystem::create_directories(chemin);
  }
  void CheminDossierApplication(const std::string&, uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options,
                                const std::string& sousDossier, std::string& chemin) override {
    CheminDossier(racine, niveau, options, sousDossier, chemin);
  }
  void DossierDuContexte(IContexteExecution* contexte, std::string& chemin) override {
    chemin = FRacine + "contextes/" + std::to_string(contexte->GetGenre()) + "/" + contexte->GetNom();
  }
  void GetDossierDonnees(std::string& chemin) override { chemin = FRacine + "donnees/"; }
  bool SetDossierDonnees(const std::string&) override { return false; }
  bool Refuser = false;

 private:
  std::string FRacine;
};

// A test's own folder (emptied), settings-store roots and special folders,
// registered for the scope.
class TEnvironnementSession {
 public:
  explicit TEnvironnementSession(const std::string& nom)
      : FDossier(essai::DossierEssais() + nom + "/"),
        FMachine("KC_REGLAGES_MACHINE", FDossier + "reglages-machine"),
        FUtilisateur("KC_REGLAGES_UTILISATEUR", FDossier + "reglages-utilisateur") {
    std::filesystem::remove_all(FDossier);
    std::filesystem::create_directories(FDossier);
    Dossiers = Intf<IDossierSpecial>(static_cast<IDossierSpecial*>(Nouveau<TDossiersEssai>(FDossier)));
    TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID, Intf<IInterface>(Dossiers.get()));
  }
  ~TEnvironnementSession() { TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID); }

  const std::string& Dossier() const { return FDossier; }
  // The level of a trace in the per-user store.
  void NiveauTrace(const std::string& nom, int32_t niveau) {
    core::TRegistre registre;
    registre.Racine = std::string(kCleNiveauxTraces);
    if (!registre.EcrireEntierHKCU(nom, niveau)) throw Exception("niveau de trace non écrit");
  }

  Intf<IDossierSpecial> Dossiers;

 private:
  std::string FDossier;
  essai::TGardeEnv FMachine, FUtilisateur;
};

// The lines of a text file ("\r\n" or "\n" ends), a byte-order mark dropped;
// empty when the file is missing.
inline std::vector<std::string> LignesFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string texte = ss.str();
  if (texte.rfind("\xEF\xBB\xBF", 0) == 0) texte.erase(0, 3);
  std::vector<std::string> lignes;
  std::string ligne;
  std::istringstream in(texte);
  while (std::getline(in, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    lignes.push_back(ligne);
  }
  return lignes;
}

// What the session asked of the windows, in order.
class TFenetresEssai : public TImplemente<TObjetInterfacable, IFenetresSessionClient> {
 public:
  TFenetresEssai() : TImplemente(true) {}
  void ChangerModeModification(bool modification) override {
    Appels.push_back(modification ? "modification" : "consultation");
  }
  bool FermerBaseAfficheeAvecConfirmation() override {
    Appels.push_back("fermer base");
    return true;
  }
  void MasquerFenetreLoginControleur() override { Appels.push_back("masquer login contrôleur"); }
  void FermerFenetreLoginControleur() override { Appels.push_back("fermer login contrôleur"); }
  void ReactiverFenetreLoginControleur() override { Appels.push_back("réactiver login contrôleur"); }
  void RafraichirEtatClient() override { ++Rafraichissements; }
  std::vector<std::string> Appels;
  int Rafraichissements = 0;
};

// A data-client module over a link owned elsewhere.
class TClientDonneesEssai : public TImplemente<TObjetInterfacable, IGestionClientDonnees> {
 public:
  explicit TClientDonneesEssai(TNvClientDonnees* client) : TImplemente(true), Client(client) {}
  TNvClientDonnees* GetClient() override {
    if (Lever) throw Exception("module indisponible");
    return Client;
  }
  TDateTime GetDateFinSuspension() override { return {}; }
  TGestionnaireInvocateursMultiples* GetGestionnaireEvenementsClient() override {
    return Client ? Client->GetGestionnaireInvocateurs() : nullptr;
  }
  bool GetIndicateurComplementaire() override { return false; }
  bool GetAccesRefuse() override { return AccesRefuse; }
  void AutoriserReconnexion() override { AccesRefuse = false; }
  void ChargerBase(TNetBase*, const TTelechargementBase&) override { ++Chargements; }
  TNvClientDonnees* Client;
  bool Lever = false;
  bool AccesRefuse = false;
  int Chargements = 0;
};

class TClientLicencesEssai : public TImplemente<TObjetInterfacable, IGestionClientLicences> {
 public:
  explicit TClientLicencesEssai(TNvClient* client) : TImplemente(true), Client(client) {}
  TNvClient* GetClient() override { return Client; }
  TDateTime GetDateFinSuspension() override { return {}; }
  TGestionnaireInvocateursMultiples* GetGestionnaireEvenementsClient() override {
    return Client ? Client->GetGestionnaireInvocateurs() : nullptr;
  }
  bool GetAccesRefuse() override { return false; }
  void AutoriserReconnexion() override {}
  TNvClient* Client;
};

// Scrambled values from clear texts.
inline TypeLoginChiffre Login(const char* texte) {
  TypeLoginChiffre l;
  l.SetValeurEnClair(texte);
  return l;
}
inline TypeMotDePasseChiffre MotDePasse(const char* texte) {
  TypeMotDePasseChiffre m;
  m.SetValeurEnClair(texte);
  return m;
}

// A login manager whose events a test fires; it counts the logouts.
class TLoginEssai : public TImplemente<TObjetInterfacable, IGestionnaireLoginClient> {
 public:
  TLoginEssai() : TImplemente(true) {}
  TGestionnaireInvocateursMultiples* GetGestionnaireEvenements() override { return &Evenements; }
  TypeResultatReponseLogin SeLoguer(const TypeLoginChiffre&, const TypeMotDePasseChiffre&, const TypeLoginChiffre&,
                                    const TypeMotDePasseChiffre&, uint8_t, TypeStatutConnexion, bool) override {
    return LoginOk;
  }
  TypeResultatReponseLogin Reloguer(bool) override { return LoginOk; }
  void SeDeloguer() override { ++Delogins; }
  // The reply of this process's (client true) or another's login.
  void Repondre(bool client, uint32_t identUtilisateur, bool relogin, TypeStatutConnexion obtenu,
                TypeResultatReponseLogin resultat) {
    Evenements.Declencher<TEvenementReponseLogin>(client, 1, uint8_t{0}, identUtilisateur, uint32_t{0}, relogin,
                                                  DemandeModif, obtenu, resultat);
  }
  TGestionnaireInvocateursMultiples Evenements;
  int Delogins = 0;
};

}  // namespace kc::essai_session
