#pragma once
// The web service's network bases and their instantiator:
//  - TNetBaseClientServeurKC: the product base as a client of the data
//    server; a file of the product's formats is checked against the
//    application's version (VerifierVersionBaseKC) after the inherited check;
//    a copy written under another name takes the folder of external files;
//  - TSupNetBaseServiceWeb: the web service's own base, which may send its
//    user parameters to the data server as it closes;
//  - TInstanciateurBaseServiceWeb: the default instantiator of the list of
//    network bases. A rank gets its data-model root (TBaseXiKC, mode = the
//    rank, the registered connected-user manager), its network base on the
//    application's event manager, the watch of the registered base cache,
//    the link cache (placement/CacheLiens.h) with its students' links
//    queries, and the configuration of its external files; then its
//    services: the remote
//    proxies of the data server on the interlocutor of kind 1 (when one is
//    registered) and the 122 local services. A base unloaded is told to the
//    data server. Main thread only.

#include <cstdint>

#include "netbase/ListeNetBases.h"
#include "netbase/NetBaseKC.h"

namespace kc {

class TNetBaseClientServeurKC : public TNetBaseKC {
 public:
  using TNetBaseKC::TNetBaseKC;
  // The inherited verdict; when it gives none and the file is of one of the
  // product's three formats, the rule of the application's major version.
  int32_t VerifierFichier(const TListeNetFormatterClass& liste, int32_t code, TNetFormatterClass classe,
                          const TypeVersion& version, uint32_t produit, Intf<IResultat>& erreur) override;
  // Written to another file: the folder of the base's external files is
  // copied beside that file (CopierFichiersExternes from the base's own file
  // to `chemin`, deleting only inside the program's data folders). Written
  // to its own file: nothing.
  void ApresEcritureFichier(const std::string& chemin, IProgression* progression) override;
  // After the inherited preparation: the companion of the base's link cache
  // (a rollback restores its links and its computed set).
  void PreparerTransaction(ITransactionBase& transaction) override;
};

class TSupNetBaseServiceWeb : public TNetBaseClientServeurKC {
 public:
  using TNetBaseClientServeurKC::TNetBaseClientServeurKC;
  // Before the inherited closing (which ends by emptying the proxy lists):
  // while the data link's TCP channel is active and the registered
  // exclusive-mode state reports the second server's lock, the data module
  // sends this base's user parameters to the server. A failed send does not
  // stop the closing.
  void SurFermeture() override;
};

class TInstanciateurBaseServiceWeb : public TImplemente<TCustomInstanciateurBaseKC, ICreationBaseRang> {
 public:
  static constexpr int32_t kGenreInterlocuteurDonnees = 1;
  // `evenements`: the application's event manager (not owned; may be null).
  explicit TInstanciateurBaseServiceWeb(TGestionnaireInvocateursMultiples* evenements = nullptr);

  // --- ICreationBaseRang
  int32_t NombreBasesPermises() override { return 1; }
  // Creates the two objects of the rank, then attaches the base's services.
  void CreerBase(int32_t rang, TPossede<TBaseXi>& baseXi, TPossede<TNetBase>& netBase) override;

  // The remote proxies (on the interlocutor of kind 1 and the data model's
  // client-server invoker manager; skipped without that interlocutor) and
  // the local services, both given to the network base.
  virtual void AttacherServices(TNetBase& base);

  // --- TCustomInstanciateurBase
  Intf<IInterface> GetInterlocuteur() override;
  // The web service publishes no base of its own on the data server.
  bool AvecPublication() override { return false; }
  // The data server is told (asynchronously) that the base is unloaded.
  void BaseLiberee(TNetBase* base) override;
  // The published base is also the one the web service's operations read.
  void PublierBase(TNetBase* base) override;

 private:
  TGestionnaireInvocateursMultiples* FEvenements;
};

}  // namespace kc
