#pragma once
// The update-client mode ("maj", "testmaj"): no window; it connects to the
// data server the web service used last (memorised per executable in the
// machine-wide "config.xcfg"), reads the server's version from its host
// announcement and, when this program can no longer connect to it, has the
// update service install the server's version (the service then stops the
// process). Otherwise it disconnects and ends. Its lines go to the trace
// "TracesMaJ" ("Journaux/TracesMaj/MisesAJour.traces" of the application
// folder, level 1 with the switch "traces"). Main thread only.
//   - TModuleClientDonneesPourMaJ: the data link of the mode, its host check
//     and the launch of a required update;
//   - TApplicationClientPourMaJ: the application object of the mode.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Application.h"
#include "clientserver/session/ModulesClients.h"
#include "tools/ClientSvcMaj.h"
#include "tools/LancementMajClientPourMaj.h"

namespace kc {

class TTraceSimple;

// The products this mode accepts as its data server's: this product alone.
inline constexpr uint16_t kProduitsCompatiblesClientPourMaj = 1u << PNV_KC;

class TModuleClientDonneesPourMaJ : public TImplemente<TObjetInterfacable, IGestionClientDonnees> {
 public:
  TModuleClientDonneesPourMaJ(TGestionnaireInvocateursMultiples* evenementsApplication, TypeGenreProcess genreProcess,
                              uint16_t produitsCompatibles, const std::string& nomProduit,
                              TypeProduitNorvel genreProduit);
  ~TModuleClientDonneesPourMaJ() override;

  TNvClientDonnees* GetClient() override { return FClient.get(); }
  TDateTime GetDateFinSuspension() override { return TDateTime(0.0); }
  TGestionnaireInvocateursMultiples* GetGestionnaireEvenementsClient() override {
    return FClient->GetGestionnaireInvocateurs();
  }
  bool GetIndicateurComplementaire() override { return false; }
  bool GetAccesRefuse() override { return false; }
  void AutoriserReconnexion() override {}
  // This mode loads no base.
  void ChargerBase(TNetBase*, const TTelechargementBase&) override;

  bool LancementMajEnCours() const { return FLancement.LancementEnCours(); }
  // The update handler of the link (also the tests' entry).
  void SurMettreAJour(const TEnvoiHost& host, TypeCompatibiliteApplications resultat, bool& traite);

 private:
  void Abonner(bool abonner);
  void SurReceptionHost(TypeDefinitionProtocole protocole, const TEnvoiHostServeur& host, int32_t identConnexion);
  void SurErreurSocket(platform::TEvenementErreurSocket genre, int code, int32_t identConnexion,
                       const std::string& adresse, const std::string& poste);

  TGestionnaireInvocateursMultiples* FEvenementsApplication;
  uint16_t FProduitsCompatibles;
  std::unique_ptr<TNvClientDonnees> FClient;
  TLancementMajClientPourMaj FLancement;
};

class TApplicationClientPourMaJ : public TApplicationNorvelVcl {
 public:
  // The exit status when the update service cannot be reached.
  static constexpr int kCodeSortieSansServiceMaj = 1;
  // The update service's wait at the start, in milliseconds.
  static constexpr uint32_t kAttenteServiceMaj = 3000;

  // `configuration`: where the update service listens (the machine's by
  // default; the tests give theirs).
  TApplicationClientPourMaJ(const Intf<IInformationApplication>& information, const Intf<IContexteExecution>& contexte,
                            TypeGenreProcess genreProcess, uint16_t produitsCompatibles, std::string nomProduit,
                            TypeProduitNorvel genreProduit,
                            const TConfigurationClientSvcMaj& configuration = TConfigurationClientSvcMaj::Machine());
  ~TApplicationClientPourMaJ() override;

  void Initialize() override;
  void LancerApplication() override;
  void Finalize() override;

  TModuleClientDonneesPourMaJ* Module() const;
  // The trace file "MisesAJour.traces".
  const std::string& FichierTraces() const { return FFichierTraces; }

 private:
  TypeProduitNorvel FGenreProduit;
  std::string FNomProduit;
  uint16_t FProduitsCompatibles;
  TypeGenreProcess FGenreProcess;
  Intf<IGestionClientDonnees> FModuleClientDonnees;
  TConfigurationClientSvcMaj FConfiguration;
  Intf<IPersistanceParametresApplicatif> FPersistance;
  std::string FFichierTraces;
  std::unique_ptr<TTraceSimple> FTrace;
};

}  // namespace kc
