// Dispatches arbitrary bytes as requests of the administration interface's
// registered operations. The first byte chooses the operation (its upper
// bits), the options (bit 1: SOAP 1.1 callers, encoded arrays, references)
// and the form (bit 0: the parts wrapped in an envelope, so that the part
// decoding is reached often; else the request as it came).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "webservice/KcSvcW_Admin_soap.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/InvocableBaseXi.h"

using namespace kc;

namespace {

class TSvcWAdminFuzz : public IKcSvcWAdmin, public TSvcWInvokableBaseXi {
 public:
  std::string Version() override { return "1.0"; }
  TKcSvcWTableauSemaines SemaineEnTableauSemaines(TKcSvcWSemaine s) override { return {s}; }
  TKcSvcWTableauSemaines AjouterSemaineAuTableauSemaines(TKcSvcWSemaine s, const TKcSvcWTableauSemaines& t) override {
    auto r = t;
    r.push_back(s);
    return r;
  }
  TKcSvcWTableauSemaines EnleverSemaineAuTableauSemaines(TKcSvcWSemaine, const TKcSvcWTableauSemaines& t) override {
    return t;
  }
  TKcSvcWTableauSemaines AnneeComplete() override { return {1, 2}; }
  TKcSvcWDuree HeureMinuteEnKcSvcWDuree(uint8_t h, uint8_t m) override { return (h * 60 + m) / 1440.0; }
  void KcSvcWDureeEnHeureMinute(TKcSvcWDuree d, uint8_t& h, uint8_t& m) override {
    h = static_cast<uint8_t>(static_cast<double>(d) > 0 && static_cast<double>(d) < 1 ? d * 24 : 0);
    m = 0;
  }
  TKcSvcWCouleur RGBEnKcSvcWCouleur(uint8_t r, uint8_t g, uint8_t b) override { return r << 16 | g << 8 | b; }
  void KcSvcWCouleurEnRGB(TKcSvcWCouleur c, uint8_t& r, uint8_t& g, uint8_t& b) override {
    r = static_cast<uint8_t>(c >> 16);
    g = static_cast<uint8_t>(c >> 8);
    b = static_cast<uint8_t>(c);
  }
  TKcSvcWFormatTexteICAL FormatTexteICAL(bool a, bool b, bool c) override { return a + 2u * b + 4u * c; }
  TKcSvcWFormatTexteICAL FormatTexteICALEnseignant(bool a, bool, bool, bool, bool, bool) override { return a; }
  TKcSvcWDuree DureeTotale(const TKcSvcWTableauSemaines& d) override { return static_cast<double>(d.size()); }
  TKcSvcWDevise DeviseCoutsHoraires() override { return TKcSvcWDevise::mcEuros; }
  void ModifierDeviseCoutsHoraires(TKcSvcWDevise d) override {
    if (d == TKcSvcWDevise::mcCHF) throw std::runtime_error("refus");
  }
  TDateSoap DatePremierJourBase() override { return TDateSoap{EncodeDate(2026, 9, 1)}; }
};


bool Preparer() {
  EnregistrerInterfacesSvcW();
  TRegistreInvocablesSoap::Instance().DefinirFabrique(
      "TSvcWAdmin", [] { return std::unique_ptr<IInvocableSoap>(std::make_unique<TSvcWAdminFuzz>()); });
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool pret = Preparer();
  (void)pret;
  if (size == 0) return 0;
  const auto* admin = TRegistreInvocablesSoap::Instance().Chercher("IKcSvcWAdmin");
  const auto& operation = admin->Interface->Operations[(data[0] / 4) % admin->Interface->NbOperations];
  // Bit 1: the options of SOAP 1.1 callers (SOAP-encoded arrays, references followed).
  const TOptionsConversionSoap options =
      (data[0] & 2) ? TOptionsConversionSoap{TOptionConversionSoap::soTryAllSchema, TOptionConversionSoap::soUTF8InHeader}
                    : kOptionsConversionNeutres;
  std::string reste(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string requete = reste;
  if (data[0] & 1)
    requete = std::string("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><") +
              operation.Nom + ">" + reste + "</" + operation.Nom + "></e:Body></e:Envelope>";
  // Small bounds on the elements, read and copied, so that inputs of a few KB
  // reach them; the attributes of one element keep the run time's bound.
  TLimitesSoap limites;
  limites.ElementsMax = 400;
  limites.ElementsReferencesMax = 400;
  // The flat reading of the run time accepts only what the tree reader
  // accepts, into the same elements.
  platform::TLimitesArbreXml bornes;
  bornes.ElementsMax = limites.ElementsMax;
  bool compacte = true;
  platform::TArbreXmlCompact plat;
  try {
    plat = platform::LireArbreXmlCompact(requete, bornes);
  } catch (const platform::EXmlErreur&) {
    compacte = false;
  }
  if (compacte && platform::DecrireArbreXml(plat) !=
                      platform::DecrireArbreXml(platform::CompacterArbreXml(platform::LireArbreXml(requete, bornes))))
    __builtin_trap();
  auto r = DispatcherSoap(std::string("urn:IKcSvcWAdmin#") + operation.Nom, requete, options, limites);
  // Whatever came in, the answer is well-formed XML.
  platform::LireArbreXml(r.Octets);
  return 0;
}
