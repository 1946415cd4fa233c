#pragma once
// The verification of a base: the options and reports handed to a
// verification object (IVerifiable, which the base's instantiator gives after
// each reading), the report that lists articles of a table and travels as
// Idents, and the registry of verifiable objects, one list per thread, whose
// service the main loop polls: each poll runs the calling thread's objects
// and reports their errors to the subscribers of SurErreurService.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/ServicesApplication.h"
#include "core/object/StockageDonnees.h"
#include "core/stream/ObjetSerialisable.h"
#include "core/xi/XiClientServeur.h"

namespace kc {

// Option bit 4: reports are available.
inline constexpr uint8_t kOptionVerificationAvecRapports = 0x10;
// The options of the verification at the end of a reading.
inline constexpr uint8_t kOptionsVerificationFinLecture = 0x4C;

// A named report.
class TRapportVerification : public TObjetSerialisable {
  KC_CLASSE(TRapportVerification, TObjetSerialisable)

 public:
  explicit TRapportVerification(bool libererSurDerniereRef = true) : TObjetSerialisable(libererSurDerniereRef) {}
  const std::string& Nom() const { return FNom; }
  void SetNom(std::string nom) { FNom = std::move(nom); }
  // Drops what no longer holds (nothing here).
  virtual void Nettoyer() {}
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  std::string FNom;
};

// The article numbers concerned in one table; they travel as Idents, so that
// the report holds in another copy of the base.
class TRapportVerificationListeNumeros : public TRapportVerification {
  KC_CLASSE(TRapportVerificationListeNumeros, TRapportVerification)

 public:
  explicit TRapportVerificationListeNumeros(bool libererSurDerniereRef = true)
      : TRapportVerification(libererSurDerniereRef) {}
  // `nomTable`: the network table's name, by which the reader finds it.
  TRapportVerificationListeNumeros(std::string nom, std::string nomTable, TXiClientServeur_* table,
                                   std::vector<uint32_t> numeros);

  const std::vector<uint32_t>& Numeros() const { return FNumeros; }
  TXiClientServeur_* Table() const { return FTable; }
  const std::string& NomTable() const { return FNomTable; }
  // Keeps each number of an existing article once, in ascending order.
  void Nettoyer() override;
  // The name, the table's name, a count, then each article's Ident (0 for
  // one that no longer exists).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The table found through the reading formatter's context; each Ident
  // becomes the local number (0 when absent). A count the bytes left cannot
  // hold raises before anything is allocated.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  std::string FNomTable;
  TXiClientServeur_* FTable = nullptr;
  std::vector<uint32_t> FNumeros;
};

struct IOptionsVerification : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9A6A8D82-932E-4BC0-B7CB-433B6E7065A1}");
  virtual uint8_t GetOptions() = 0;
  virtual bool GetIndicateur() = 0;
  virtual void SetIndicateur(bool valeur) = 0;
  virtual std::vector<Intf<IInterface>> GetRapports() = 0;
  // Null when the options carry no reports; an unknown name raises
  // EListError.
  virtual TRapportVerification* GetRapport(const std::string& nom) = 0;
};

// Raises EListError for two reports of one name.
Intf<IOptionsVerification> CreerOptionsVerification(uint8_t options,
                                                    const std::vector<TRapportVerification*>& rapports = {});

struct IVerifiable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{8B2A1D9F-DAC6-4CB8-B5F8-4B5825125C6E}");
  virtual std::string GetNomVerifiable() = 0;
  virtual bool EstActif() = 0;
  virtual void SetActif(bool actif) = 0;
  // Options null: none.
  virtual void Verifier(IOptionsVerification* options, Intf<IResultat>& erreurs) = 0;
};

// The verifiable objects, per thread.
class TStockageVerifiablesParThread : public TStockageInterfacesParThread {
 public:
  using TStockageInterfacesParThread::TStockageInterfacesParThread;
};

namespace detail {
// Holds the service's store, built before the service that works on it.
struct TPorteurStockageVerifiables {
  std::unique_ptr<TStockageVerifiablesParThread> FStockageVerifiables = std::make_unique<TStockageVerifiablesParThread>();
};
}  // namespace detail

class TServiceVerifiables : private detail::TPorteurStockageVerifiables, public TServiceInterfaces {
 public:
  TServiceVerifiables() : TServiceInterfaces(FStockageVerifiables.get()) {}

 protected:
  // Runs the calling thread's objects; their errors under
  // "TServiceVerifiables.Verifier".
  Intf<IResultat> InterfaceARapporter() override;
};

class TSingletonVerifiables : public TSingletonServiceInterfaces<TSingletonVerifiables> {
 public:
  // Only objects that implement IVerifiable are kept.
  static bool Ajouter(const Intf<IInterface>& i);
  static bool Enlever(const Intf<IInterface>& i) { return TSingletonServiceInterfaces::Enlever(i); }
  static Intf<IInvocateurMultiple<TypeProcSurErreurService>> GetSurErreurService();
  // The service, created on first use and registered with the main loop.
  static Intf<IServiceInterfaces> GetService(bool creer);
  static void Finaliser();
};

}  // namespace kc
