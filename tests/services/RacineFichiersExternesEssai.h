/*
 * Gives each test its own temporary folder and a root configured on it, then offers helpers that
 * create files through the service and read them back. Creer and Relu go through the service
 * interface, while SurDisque and Contenu look at the disk itself, so a test can compare the two
 * views. SetUp configures the external-file table before it creates the service, and TearDown
 * deletes the folder last.
 */
#pragma once
// A root whose external files live under a test folder (the product's
// configuration, base file "<folder>/Base.kal": files under "<folder>/Base",
// the transactions folder "<folder>/Base/_SysTransaction"), with the real
// store in its list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "model/FichiersExternes.h"
#include "netbase/tables/ConfigurationFichierExterneKC.h"
#include "platform/Fichiers.h"
#include "services/ServiceFichierExterne.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services {

class RacineAvecFichiers : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    static int rang = 0;
    // The process number separates parallel runs and the counter separates the tests of one run:
    // the second test of process 4242 gets a name ending in "-4242-2".
    Dossier = std::filesystem::temp_directory_path().string() + "/fichiers-externes-" + std::to_string(::getpid()) + "-" + std::to_string(++rang);
    // Process numbers come round again, so a folder left by an interrupted run may bear this name.
    std::filesystem::remove_all(Dossier);
    std::filesystem::create_directories(Dossier);
    TXiFichierExterne* t = Racine->XiFichierExterne();
    t->SetInstanciateur(Intf<IInstanciateurConfigurationFichierExterne>(
        static_cast<IInstanciateurConfigurationFichierExterne*>(Nouveau<TInstanciateurConfigurationFichierExterneKC>(Racine.get()))));
    t->InitialiserConfiguration(Dossier + "/Base.kal");
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Magasin = Service<TServiceFichierExterne>();
    Fichiers = Liste.GetService<IServiceFichierExterne>();
    ASSERT_TRUE(Fichiers);
  }
  void TearDown() override {
    Fichiers = nullptr;
    RacineDesServices::TearDown();
    std::filesystem::remove_all(Dossier);
  }

  static TPossede<TFluxSerialisable> Flux(std::string_view octets) {
    TPossede<TFluxSerialisable> f(Nouveau<TFluxSerialisable>(false));
    f->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    return f;
  }
  std::string Base() const { return Dossier + "/Base"; }
  std::string Transactions() const { return Base() + "/_SysTransaction"; }
  // The regular files under the test folder, relative to it, sorted.
  std::set<std::string> SurDisque() const {
    std::set<std::string> r;
    // With an error code, a folder that is missing or cannot be read ends the walk instead of
    // throwing.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(Dossier, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file()) r.insert(std::filesystem::relative(it->path(), Dossier).string());
    return r;
  }
  std::string Contenu(const std::string& relatif) const { return platform::LireFichier(Dossier + "/" + relatif); }
  std::string Relu(uint32_t numero) {
    TFluxSerialisable* lu = nullptr;
    Fichiers->GetStreamFichier(numero, lu);
    // Takes ownership of the returned stream; the bytes are copied into the string before it is
    // freed. "(nul)" tells no stream from an empty file.
    TPossede<TFluxSerialisable> garde(lu);
    return lu ? std::string(lu->Octets()) : "(nul)";
  }
  uint32_t Creer(const std::string& chemin, uint32_t genre, std::string_view octets) {
    uint32_t n = 0;
    // The temporary stream lives until the end of the full expression, hence through the call.
    Fichiers->CreerFichier(chemin, genre, Flux(octets).get(), n);
    return n;
  }
  size_t NbFichiers() { return static_cast<size_t>(Racine->XiFichierExterne()->GetNbArticles()); }

  std::string Dossier;
  TServiceFichierExterne* Magasin = nullptr;
  Intf<IServiceFichierExterne> Fichiers;
};

}  // namespace kc::essai_services
