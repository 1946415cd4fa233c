/*
 * Carries verification reports between copies of a base, bundles them with options, and runs the
 * registered verifiable objects. A list report holds local article numbers in memory but Idents in
 * the stream, and converts them through its table in both directions. The options object keeps its
 * reports alive and finds them by name. The service is created on demand, handed to the
 * application's services, and gathers the errors of the objects it runs into one result.
 * TSingletonVerifiables holds that service and withdraws it at finalisation.
 */
#include "netbase/Verification.h"

#include <algorithm>

#include "core/object/ClasseFinalisable.h"
#include "core/stream/ExceptionsNet.h"
#include "core/text/Format.h"
#include "netbase/NetXi.h"

namespace kc {

// ---------------------------------------------------------------------------
// Reports

void TRapportVerification::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireString(FNom);
}

void TRapportVerification::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  if (formateur->LireString(FNom) < 0) throw EReadError();
}

TRapportVerificationListeNumeros::TRapportVerificationListeNumeros(std::string nom, std::string nomTable,
                                                                   TXiClientServeur_* table,
                                                                   std::vector<uint32_t> numeros)
    : TRapportVerification(true), FNomTable(std::move(nomTable)), FTable(table), FNumeros(std::move(numeros)) {
  FNom = std::move(nom);
}

void TRapportVerificationListeNumeros::Nettoyer() {
  std::vector<uint32_t> gardes;
  for (uint32_t n : FNumeros)
    if (FTable && FTable->ArticleExiste(n)) gardes.push_back(n);
  // Sorting must come first, since std::unique drops only adjacent duplicates. With article 5
  // gone, {7, 3, 7, 5} is filtered to {7, 3, 7}, then becomes {3, 7}. Without a table the list
  // ends empty.
  std::sort(gardes.begin(), gardes.end());
  gardes.erase(std::unique(gardes.begin(), gardes.end()), gardes.end());
  FNumeros = std::move(gardes);
}

void TRapportVerificationListeNumeros::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TRapportVerification::Serialiser(formateur, format);
  formateur->EcrireString(FNomTable);
  formateur->EcrireInteger(static_cast<int32_t>(FNumeros.size()));
  // A vanished article still writes a 0, so the number of values matches the count already
  // written.
  for (uint32_t n : FNumeros)
    formateur->EcrireCardinal(FTable && FTable->ArticleExiste(n) ? FTable->IdentDeNumero(n) : 0);
}

void TRapportVerificationListeNumeros::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TRapportVerification::Deserialiser(formateur, format);
  if (formateur->LireString(FNomTable) < 0) throw EReadError();
  // The table is resolved before the list because the conversion needs it. If the context has no
  // such table, FTable is null and every number becomes 0.
  auto* netXi = dynamic_cast<TNetXi*>(ChercherObjetContexte(formateur, FNomTable));
  FTable = netXi ? netXi->Xi() : nullptr;
  int32_t nombre = 0;
  // Each Ident takes 4 bytes, so a count of 10 needs 40 bytes. The check comes before the vector
  // is sized.
  if (formateur->LireInteger(nombre) < 0 || nombre < 0 || !NombreLuAcceptable(formateur, nombre, 4))
    throw EReadError();
  FNumeros.assign(static_cast<size_t>(nombre), 0);
  for (uint32_t& n : FNumeros) {
    uint32_t ident = 0;
    // Read even without a table, so the stream stays aligned for whatever follows.
    if (formateur->LireCardinal(ident) < 0) throw EReadError();
    n = FTable && ident ? FTable->NumeroDeIdent(ident) : 0;
  }
}

// ---------------------------------------------------------------------------
// Options

namespace {

class TImplOptionsVerification : public TImplemente<TObjetInterfacable, IOptionsVerification> {
 public:
  TImplOptionsVerification(uint8_t options, const std::vector<TRapportVerification*>& rapports)
      : TImplemente(true), FOptions(options) {
    for (TRapportVerification* r : rapports) {
      if (!r) continue;
      // This reference keeps the report alive; FParNom holds only bare pointers, valid as long as
      // FRapports holds the same reports.
      Intf<IInterface> i(static_cast<IFSTout*>(r));
      if (!FParNom.emplace(r->Nom(), r).second) throw EListError("Duplicates not allowed");
      FRapports.push_back(i);
    }
    // The bit follows from the list, whatever the caller passed: 0x4C with one report becomes
    // 0x5C. Null entries do not count as reports.
    if (!FRapports.empty()) FOptions |= kOptionVerificationAvecRapports;
  }
  uint8_t GetOptions() override { return FOptions; }
  bool GetIndicateur() override { return FIndicateur; }
  void SetIndicateur(bool valeur) override { FIndicateur = valeur; }
  std::vector<Intf<IInterface>> GetRapports() override { return FRapports; }
  TRapportVerification* GetRapport(const std::string& nom) override {
    if (FRapports.empty()) return nullptr;
    auto it = FParNom.find(nom);
    if (it == FParNom.end()) throw EListError(Format("Rapport de vérification introuvable : %s", {nom}));
    return it->second;
  }

 private:
  uint8_t FOptions;
  bool FIndicateur = false;
  std::vector<Intf<IInterface>> FRapports;  // keep the reports alive
  std::map<std::string, TRapportVerification*> FParNom;
};

}  // namespace

Intf<IOptionsVerification> CreerOptionsVerification(uint8_t options, const std::vector<TRapportVerification*>& rapports) {
  return Intf<IOptionsVerification>(Nouveau<TImplOptionsVerification>(options, rapports));
}

// ---------------------------------------------------------------------------
// The verifiables service

Intf<IResultat> TServiceVerifiables::InterfaceARapporter() {
  Intf<IResultat> erreurs;
  // The loop runs over a copy, so an object that registers or removes others while being verified
  // does not disturb the iteration.
  for (const Intf<IInterface>& i : std::vector<Intf<IInterface>>(Interfaces())) {
    Intf<IVerifiable> v = i.Query<IVerifiable>();
    if (!v) continue;
    Intf<IResultat> e;
    try {
      v->Verifier(nullptr, e);
    } catch (const std::exception& x) {
      // An exception becomes an ordinary error, so one failing object does not stop those after
      // it.
      e = NouvelleErreur(x.what());
    }
    AjouterErreurSous(erreurs, "TServiceVerifiables.Verifier", e.get());
  }
  return erreurs;
}

namespace {

struct TEtatVerifiables {
  Intf<IServiceInterfaces> Service;
};
// constinit guarantees constant initialisation, so the singleton does not depend on the order in
// which translation units are initialised.
constinit TEtatSingleton<TEtatVerifiables> gVerifiables(&TSingletonVerifiables::Finaliser);

}  // namespace

Intf<IServiceInterfaces> TSingletonVerifiables::GetService(bool creer) {
  TEtatVerifiables* etat = gVerifiables.Existant();
  if (etat && etat->Service) return etat->Service;
  if (!creer) return nullptr;
  Intf<IServiceInterfaces> service(Nouveau<TServiceVerifiables>());
  // Stored before registration, so a nested GetService call during Ajouter finds this service
  // instead of making a second one.
  gVerifiables.Obtenir().Service = service;
  TServicesApplication::Ajouter(service.Query<IServiceNorvel>(), dsiBouclePrincApp, psiIndifferent, true);
  return service;
}

void TSingletonVerifiables::Finaliser() {
  // The state now belongs to this function, so the service stays referenced until it has been
  // withdrawn from the application's lists.
  std::unique_ptr<TEtatVerifiables> etat = gVerifiables.Extraire();
  if (!etat || !etat->Service) return;
  if (TServicesApplication::ListesCreees()) TServicesApplication::Enlever(etat->Service.Query<IServiceNorvel>());
}

bool TSingletonVerifiables::Ajouter(const Intf<IInterface>& i) {
  // Null and objects without IVerifiable are refused here with false; the polling loop would only
  // skip them.
  if (!i || !i.Query<IVerifiable>()) return false;
  return TSingletonServiceInterfaces::Ajouter(i);
}

Intf<IInvocateurMultiple<TypeProcSurErreurService>> TSingletonVerifiables::GetSurErreurService() {
  Intf<IServiceInterfaces> s = GetService(true);
  // The subscriber list is reached through the concrete class, hence the cast. Asking for it
  // creates the service if needed.
  auto* service = dynamic_cast<TServiceVerifiables*>(s.get());
  return service ? service->GetSurErreurService() : nullptr;
}

}  // namespace kc
