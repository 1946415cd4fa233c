#pragma once
// The cache manager of the tests: special folders under a folder of the
// test, a connected user of a chosen code, the fixed test key
// (tests/data/cache/cle-essai.pem).

#include <filesystem>
#include <memory>
#include <string>

#include "app/Dossiers.h"
#include "core/xi/TablesUtilisateurs.h"
#include "netbase/GestionCacheNetBase.h"
#include "netbase/NetFormatter.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "platform/Rsa.h"
#include "tests/commun/Essais.h"
#include "tests/commun/CheminsEssai.h"

namespace essai_cache {

using namespace kc;

// Every folder is `racine` joined with the sub-folder.
class TDossiersEssai : public TImplemente<TObjetInterfacable, IDossierSpecial> {
 public:
  explicit TDossiersEssai(std::string racine) : TImplemente(true), FRacine(std::move(racine)) {}
  // The first argument is ignored, and level and options are only recorded. With the root "/t",
  // sub-folder "a" gives "/t/a" and an empty one gives "/t" without a trailing slash.
  void CheminDossier(uint8_t, TypeNiveauDossierSpecial niveau, uint8_t options, const std::string& sousDossier,
                     std::string& chemin) override {
    Niveau = niveau;
    Options = options;
    chemin = sousDossier.empty() ? FRacine : FRacine + "/" + sousDossier;
  }
  // Ignores the application's name, so all applications share the root, and records level and
  // options through CheminDossier.
  void CheminDossierApplication(const std::string&, uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options,
                                const std::string& sousDossier, std::string& chemin) override {
    CheminDossier(racine, niveau, options, sousDossier, chemin);
  }
  void DossierDuContexte(IContexteExecution*, std::string& chemin) override { chemin = FRacine; }
  void GetDossierDonnees(std::string& chemin) override { chemin = FRacine; }
  // Refuses the change; the root stays the one given at construction.
  bool SetDossierDonnees(const std::string&) override { return false; }

  TypeNiveauDossierSpecial Niveau = NDS_Societe;
  uint8_t Options = 0;

 private:
  std::string FRacine;
};

class TUtilisateurEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  explicit TUtilisateurEssai(uint8_t code) : TImplemente(true), Code(code) {}
  uint32_t GetNumeroUtilisateur() override { return 1; }
  uint8_t GetGenreUtilisateur() override { return Code; }
  uint8_t Code;
};

inline std::shared_ptr<const platform::TCleRsa> CleEssai() {
  // The static is initialised on the first call, so the key file is read and parsed once per
  // process and later callers share the object.
  static const auto cle = std::make_shared<const platform::TCleRsa>(
      platform::TCleRsa::DepuisPem(platform::LireFichier(std::string(KC_TEST_DATA_DIR) + "/cache/cle-essai.pem")));
  return cle;
}
inline std::string CheminCleEssai() { return std::string(KC_TEST_DATA_DIR) + "/cache/cle-essai.pem"; }

struct TCacheEssai {
  // Members are initialised in declaration order, and each one uses those before it: keep Racine
  // first and Gestion last. Two live fixtures with the same nom would share a folder, and the
  // second would wipe the first one's files.
  explicit TCacheEssai(const std::string& nom, uint8_t code = 5)
      : Racine(kc::essai::DossierEssais() + "dossiers-cache-" + nom),
        Dossiers(NouvelleInterface<IDossierSpecial, TDossiersEssai>(Racine)),
        Utilisateur(NouvelleInterface<IGestionUtilisateurConnecte, TUtilisateurEssai>(code)),
        Gestion(Nouveau<TGestionCacheNetBase>(Dossiers, &ListeNetFormatterClassKC(), Utilisateur, CleEssai())) {
    // Clears what an earlier run left, and does nothing if the folder is absent. No destructor
    // removes it, so the files remain after the test.
    std::filesystem::remove_all(Racine);
  }
  std::string Racine;
  Intf<IDossierSpecial> Dossiers;
  Intf<IGestionUtilisateurConnecte> Utilisateur;
  Intf<TGestionCacheNetBase> Gestion;
};

}  // namespace essai_cache
