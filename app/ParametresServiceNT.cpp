/*
 * Derives the identity of a server's system service from the application's version and the
 * server's name. The multi-server constructor checks the name first, then fills in the identifier
 * and command line that its base received empty. The title is worked out on demand instead of
 * being stored.
 */
#include "app/ParametresServiceNT.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/MethodesMathematique.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// The first two version numbers written one after the other ("103" for 10.3).
std::string DeuxNumeros(const TypeVersion& version) {
  const TypeVersion v(version, 2);
  return std::to_string(v.Numeros[0]) + std::to_string(v.Numeros[1]);
}

}  // namespace

void VerifierNomServeurService(const std::string& nomServeur) {
  // The bytes are read as unsigned: as signed values, those of accented UTF-8 letters would be
  // negative, fall below 0x20 and be refused.
  for (unsigned char c : nomServeur)
    if (c == '"' || c == '\\' || c < 0x20 || c == 0x7F)
      throw Exception(Format(rs::ParametresServiceNT_RS_NomServeurRefuse_S(), {nomServeur}));
}

std::string IdentifiantServiceServeur(const std::string& prefixe, const TypeVersion& version,
                                      const std::string& nomServeur) {
  // A change in either of the first two version numbers gives another identifier, hence a separate
  // service for the same server name.
  return Format("%s%s%xService", {prefixe, DeuxNumeros(version),
                                  static_cast<int64_t>(TMethodesMathematique::Crc32(nomServeur))});
}

TParametresServiceNT::TParametresServiceNT(std::string identifiant, std::string description, std::string executable,
                                           std::string ligneDeCommande, std::string groupe,
                                           std::vector<std::string> dependances)
    : TImplemente(true),
      FIdentifiant(std::move(identifiant)),
      FDescription(std::move(description)),
      FExecutable(std::move(executable)),
      FLigneDeCommande(std::move(ligneDeCommande)),
      FGroupe(std::move(groupe)),
      FDependances(std::move(dependances)) {}

TParametresServicesNTMultiServeur::TParametresServicesNTMultiServeur(
    const Intf<IInformationApplication>& application, const std::string& nomServeur,
    const std::string& prefixeIdentifiant, std::string prefixeTitre, std::string description, std::string groupe,
    std::string executable, std::vector<std::string> dependances)
    : TParametresServiceNT("", std::move(description), std::move(executable), "", std::move(groupe),
                           std::move(dependances)),
      FApplication(application),
      FPrefixeTitre(std::move(prefixeTitre)),
      FNomServeur(nomServeur) {
  // This must come before the name is placed between quotes below; a refusal throws, so no object
  // is built. The application must not be null, as its version is read next.
  VerifierNomServeurService(nomServeur);
  FIdentifiant = IdentifiantServiceServeur(prefixeIdentifiant, FApplication->GetVersion(), nomServeur);
  FLigneDeCommande = Format(" -Serveur \"%s\"", {nomServeur});
}

// LibelleServeur is pure virtual, so the constructor could not call it to prepare this text.
std::string TParametresServicesNTMultiServeur::Titre() {
  return FPrefixeTitre + DeuxNumeros(FApplication->GetVersion()) + " " + LibelleServeur();
}

}  // namespace kc
