#pragma once
// Sets of network parameters by support (registry, XML settings file,
// command line), the named sets of them, and the product's client set: the
// connection to the data server, the identifier of the published data
// server to serve, and the connection mode (direct, or through the
// controller with its own address and port).
//
// Stored values:
//   registry, key "Software\Norvel\Kaleidochrone\<root>\Connexion" (machine
//     and user parts chosen by "Derniere Sauvegarde"): "Adresse IP du
//     Serveur", "Port TCP du Serveur", "Verrouillage automatique actif",
//     "Mode de connexion", "Adresse IP du Controleur", "Port TCP du Controleur";
//   settings file, section "PARAMETRESCONNEXION" (attributes):
//     "VERROUILLAGEAUTOMATIQUE", "ADRESSEIPSERVEUR", "PORTTCPSERVEUR",
//     "MODECONNEXION", "ADRESSEIPCONTROLEUR", "PORTTCPCONTROLEUR";
//   command line: a lone parameter that is not a switch (the identifier), or
//     "-Serveur ID", "-ST port", "-SA address"; always direct.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Mapping.h"
#include "app/parametres/ParametresConnexion.h"
#include "core/settings/Registre.h"

namespace kc {

struct IPersistanceParametresApplicatif;

enum TypeGenreSupport : uint8_t { GS_Fichier, GS_Registre, GS_LigneDeCommande };

enum TypeModeConnexion : int32_t { MC_Direct = 0, MC_ParControleur = 1 };

// Values of the command line longer than this are refused.
inline constexpr size_t kLongueurMaxParametreConnexion = 1024;

class TParametresReseau {
 public:
  explicit TParametresReseau(TypeGenreSupport support) : FSupport(support) {}
  virtual ~TParametresReseau() = default;
  TParametresReseau(const TParametresReseau&) = delete;
  TParametresReseau& operator=(const TParametresReseau&) = delete;

  virtual void Initialiser() {}
  virtual void Lire() {}
  virtual void Ecrire() {}
  virtual void Synchroniser() {}
  virtual bool Verifier() { return true; }
  TypeGenreSupport GetSupport() const { return FSupport; }

 protected:
  TypeGenreSupport FSupport;
};

// Named sets; it owns them.
class TMultiParametresReseau {
 public:
  TMultiParametresReseau();
  virtual ~TMultiParametresReseau();
  TMultiParametresReseau(const TMultiParametresReseau&) = delete;
  TMultiParametresReseau& operator=(const TMultiParametresReseau&) = delete;

  // Adds the set when the name is not empty and not used yet (an existing
  // set stays); answers whether it was added (otherwise the set is freed).
  bool DefinirJeuParametres(const std::string& nom, std::unique_ptr<TParametresReseau> parametres);
  TParametresReseau* GetJeuParametres(const std::string& nom) const;
  // The current set, else the default one; null without either name.
  TParametresReseau* GetCourants() const;
  TParametresReseau* GetParDefaut() const;
  // Only the name of a defined set is accepted (an empty one never for the current).
  void SetNomJeuCourant(const std::string& nom);
  void SetNomJeuParDefaut(const std::string& nom);
  const std::string& GetNomJeuCourant() const { return FNomJeuCourant; }
  const std::string& GetNomJeuParDefaut() const { return FNomJeuParDefaut; }
  virtual bool Verifier();

 private:
  TMapping<std::string, TParametresReseau*, TComparaisonOrdinale> FJeuxParametresReseau;  // views
  std::vector<std::unique_ptr<TParametresReseau>> FJeuxPossedes;  // owns every set of the mapping
  std::string FNomJeuCourant;
  std::string FNomJeuParDefaut;
};

// What the product's sets act upon.
struct TClientsParametresReseau {
  Intf<IClientDonnees> ClientDonnees;
  Intf<IMachineEtatServeurDonnees> MachineEtat;
};

class TParametresReseauClientKc : public TParametresReseau {
 public:
  TParametresReseauClientKc(TypeGenreSupport support, const TClientsParametresReseau& clients);

  void Initialiser() override;
  bool Verifier() override;
  // The connection parameters in the data client, then the identifier to the state machine.
  void Synchroniser() override;
  // Every value of the connection parameters, the identifier and the mode.
  void CopierDepuis(const TParametresReseauClientKc& source);

  TParametresConnexionClient& GetParametresConnexionAuServeur() { return FParametresConnexionAuServeur; }
  const TParametresConnexionClient& GetParametresConnexionAuServeur() const { return FParametresConnexionAuServeur; }
  const std::string& GetGuidServeurDonnees() const { return FGuidServeurDonnees; }
  void SetGuidServeurDonnees(const std::string& guid) { FGuidServeurDonnees = guid; }
  TypeModeConnexion GetModeConnexion() const { return FModeConnexion; }
  void SetModeConnexion(TypeModeConnexion mode) { FModeConnexion = mode; }
  const std::string& GetAdresseIpControleur() const { return FAdresseIpControleur; }
  void SetAdresseIpControleur(const std::string& a) { FAdresseIpControleur = a; }
  const std::string& GetPortTcpControleur() const { return FPortTcpControleur; }
  void SetPortTcpControleur(const std::string& p) { FPortTcpControleur = p; }

 protected:
  TClientsParametresReseau FClients;
  TParametresConnexionClient FParametresConnexionAuServeur;
  std::string FGuidServeurDonnees;
  TypeModeConnexion FModeConnexion = MC_Direct;
  std::string FAdresseIpControleur;
  std::string FPortTcpControleur;
};

class TParametresReseauClientKcRegistre : public TParametresReseauClientKc {
 public:
  // The values under "Software\Norvel\Kaleidochrone\" + racine + "\Connexion".
  TParametresReseauClientKcRegistre(const std::string& racine, const TClientsParametresReseau& clients);
  void Lire() override;
  void Ecrire() override;
  bool GetVerrouillageAutomatique() const { return FVerrouillageAutomatique; }
  void SetVerrouillageAutomatique(bool v) { FVerrouillageAutomatique = v; }
  const core::TRegistre& Registre() const { return FRegistre; }

 private:
  core::TRegistre FRegistre;
  bool FVerrouillageAutomatique = true;
};

class TParametresReseauClientKcFichierXcfg : public TParametresReseauClientKc {
 public:
  TParametresReseauClientKcFichierXcfg(Intf<IPersistanceParametresApplicatif> persistance,
                                       const TClientsParametresReseau& clients);
  // Reads the section only when the file itself holds it (not the model);
  // then "-Serveur" of the command line, then Synchroniser.
  void Lire() override;
  // Writes the section and saves the file.
  void Ecrire() override;
  bool GetVerrouillageAutomatique() const { return FVerrouillageAutomatique; }
  void SetVerrouillageAutomatique(bool v) { FVerrouillageAutomatique = v; }
  // A new set with the source's connection values and the given identifier.
  static std::unique_ptr<TParametresReseauClientKcFichierXcfg> CreateCopie(
      const TParametresReseauClientKc& source, const std::string& guidServeurDonnees,
      Intf<IPersistanceParametresApplicatif> persistance, const TClientsParametresReseau& clients);

 private:
  Intf<IPersistanceParametresApplicatif> FPersistance;
  bool FVerrouillageAutomatique = true;
};

class TParametresReseauClientKcLigneDeCommande : public TParametresReseauClientKc {
 public:
  explicit TParametresReseauClientKcLigneDeCommande(const TClientsParametresReseau& clients)
      : TParametresReseauClientKc(GS_LigneDeCommande, clients) {}
  // Raises "La valeur du paramètre ... dépasse N caractères." for a value
  // longer than kLongueurMaxParametreConnexion.
  void Lire() override;
  bool GetPrmCnxPresent() const { return FPrmCnxPresent; }

 private:
  bool FPrmCnxPresent = false;
};

}  // namespace kc
