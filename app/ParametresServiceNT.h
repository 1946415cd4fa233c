#pragma once
// The description of the system service of one server instance: its
// identifier, title, description, executable, command line, load-order group
// and dependencies. TParametresServicesNTMultiServeur builds them for one of
// several servers run from the same executable, each with its own service:
//   identifier    prefix, first and second version numbers, then the
//                 TMethodesMathematique::Crc32 of the server's name (UTF-16
//                 bytes) in upper-case hexadecimal, then "Service";
//   command line  ` -Serveur "<name>"`;
//   title         prefix, first and second version numbers, a blank and the
//                 server's label (LibelleServeur, computed on each call).
// A server name holding a double quote, a backslash or a control character
// is refused when the parameters are built: it would change the command
// line (the service host quotes the rest for systemd).

#include <string>
#include <vector>

#include "app/InformationApplication.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

struct IParametresServicesNT : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{EEF86A50-6129-4117-A006-BE19E2768419}");
  virtual std::string Identifiant() = 0;
  virtual std::string Titre() = 0;
  virtual std::string Description() = 0;
  virtual std::string Executable() = 0;
  virtual std::string LigneDeCommande() = 0;
  virtual std::string Groupe() = 0;
  virtual std::vector<std::string> Dependances() = 0;
};

class TParametresServiceNT : public TImplemente<TObjetInterfacable, IParametresServicesNT> {
 public:
  TParametresServiceNT(std::string identifiant, std::string description, std::string executable,
                       std::string ligneDeCommande, std::string groupe, std::vector<std::string> dependances);

  std::string Identifiant() override { return FIdentifiant; }
  std::string Description() override { return FDescription; }
  std::string Executable() override { return FExecutable; }
  std::string LigneDeCommande() override { return FLigneDeCommande; }
  std::string Groupe() override { return FGroupe; }
  std::vector<std::string> Dependances() override { return FDependances; }

 protected:
  std::string FIdentifiant;
  std::string FDescription;
  std::string FExecutable;
  std::string FLigneDeCommande;
  std::string FGroupe;
  std::vector<std::string> FDependances;
};

class TParametresServicesNTMultiServeur : public TParametresServiceNT {
 public:
  // Raises an Exception for a server name the command line cannot carry as it is.
  TParametresServicesNTMultiServeur(const Intf<IInformationApplication>& application, const std::string& nomServeur,
                                    const std::string& prefixeIdentifiant, std::string prefixeTitre,
                                    std::string description, std::string groupe, std::string executable,
                                    std::vector<std::string> dependances);

  std::string Titre() override;
  // The server's display name.
  virtual std::string LibelleServeur() = 0;

  const std::string& NomServeur() const { return FNomServeur; }

 protected:
  Intf<IInformationApplication> FApplication;
  std::string FPrefixeTitre;
  std::string FNomServeur;
};

// The identifier of the service of a server name (see above).
std::string IdentifiantServiceServeur(const std::string& prefixe, const TypeVersion& version,
                                      const std::string& nomServeur);
// Raises when the name holds a double quote, a backslash or a control character.
void VerifierNomServeurService(const std::string& nomServeur);

}  // namespace kc
