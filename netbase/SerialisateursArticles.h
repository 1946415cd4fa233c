#pragma once
// Articles in remote calls. Three parameter serialisers pass articles of the
// network tables between processes, by their Idents: a whole article (its
// file record), an article number, and an article number whose table a genre
// parameter of the same call chooses. Read back from a stream, a serialiser's
// description finds its tables by their tags through the reading
// formatter's context (the network base). TGestionDonneesAnnexesBaseXi
// gives and applies the annex data of a call: the simulation marker, which
// drives the transaction the call runs in.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rpc/SerialisateurParametre.h"
#include "core/xi/XiClientServeur.h"
#include "model/BaseXi.h"

namespace kc {

class TNetXi;

// --- containers

class TConteneurParametreCardinal : public TConteneurParametre {
 public:
  explicit TConteneurParametreCardinal(std::string nom) : TConteneurParametre(std::move(nom)) {
    FAdresseValeur = &FValeur;
  }
  uint32_t FValeur = 0;
};

// The genre value of the call (its first byte).
class TConteneurGenreArticle : public TConteneurParametre {
 public:
  explicit TConteneurGenreArticle(std::string nom) : TConteneurParametre(std::move(nom)) { FAdresseValeur = &FValeur; }
  uint8_t FValeur = 0;
};

class TConteneurNumeroEtGenreArticle : public TConteneurParametreCardinal {
 public:
  explicit TConteneurNumeroEtGenreArticle(std::string nom)
      : TConteneurParametreCardinal(nom), FConteneurGenreArticle(std::make_unique<TConteneurGenreArticle>(nom)) {}
  std::unique_ptr<TConteneurGenreArticle> FConteneurGenreArticle;
};

// --- serialisers

// A 32-bit value copied and cleared to 0; it writes and reads nothing by
// itself (its descendants do).
class TSerialisateurParametreCardinal : public TSerialisateurParametre {
  KC_CLASSE(TSerialisateurParametreCardinal, TSerialisateurParametre)

 public:
  TConteneurParametre* CreerConteneur(const std::string& nom) override;
  void CopierMemoire(const void* source, void* destination, bool) override {
    *static_cast<uint32_t*>(destination) = *static_cast<const uint32_t*>(source);
  }
  void ReinitialiserMemoire(void* adresse, bool) override { *static_cast<uint32_t*>(adresse) = 0; }
  int32_t TailleMemoire() override { return 4; }
  int32_t ValeurVersFormateur(const void*, IFormatter*, bool) override { return 0; }
  int32_t FormateurVersValeur(void*, IFormatter*, bool) override { return 0; }
};

// A whole article of a table: its current file record, converted by the
// network table. Copy and clear go through the Xi table's own operations.
class TSerialisateurArticle : public TSerialisateurParametreRaw {
  KC_CLASSE(TSerialisateurArticle, TSerialisateurParametreRaw)

 public:
  TSerialisateurArticle() = default;
  explicit TSerialisateurArticle(TNetXi* table);

  TConteneurParametre* CreerConteneur(const std::string& nom) override;
  void CopierMemoire(const void* source, void* destination, bool libererDestination) override;
  void ReinitialiserMemoire(void* adresse, bool libererValeur) override;
  // A conversion error is raised.
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t TailleMinimaleFlux() override { return 1; }
  // The size (Int32), then the network table's tag; read back, the tag is
  // resolved through the context (it must be a network table).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TNetXi* NetXi() const { return FNetXi; }
  TCustomXi* Xi() const { return FXi; }

 protected:
  void SerialiserPourTraceChamps(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  TCustomXi& XiRequise() const;
  // A tag read before the context's base declared its tables is resolved
  // through that context at the first use.
  void Resoudre() const;
  mutable TNetXi* FNetXi = nullptr;
  mutable TCustomXi* FXi = nullptr;
  mutable Intf<IInterface> FContexteAResoudre;
  mutable std::string FTagAResoudre;
};

// An article number, as the article's Ident (0 as 0). A number or an Ident
// that no article bears raises EExceptionArticleInexistant. Read from a
// stream with no table tag (the serving side's table is not a network
// table), it refuses to convert rather than pass the number unchanged, which
// would name another article on the other side.
class TSerialisateurNumeroArticle : public TSerialisateurParametreCardinal {
  KC_CLASSE(TSerialisateurNumeroArticle, TSerialisateurParametreCardinal)

 public:
  TSerialisateurNumeroArticle() = default;
  explicit TSerialisateurNumeroArticle(TXiClientServeur_* table) : FTable(table) {}

  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
  // The table's tag; read back, resolved through the context.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TXiClientServeur_* Table() const { return FTable; }

 protected:
  void SerialiserPourTraceChamps(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  void VerifierTable(IFormatter* formateur);
  TXiClientServeur_* FTable = nullptr;
  bool FSansTableReseau = false;
  // A tag read before the context's base declared its tables: resolved at
  // the first conversion.
  std::string FTagAResoudre;
};

// An article number whose table is chosen by the genre value of the call
// (a parameter, or a field of a record parameter): the genre as one byte,
// then the number as an Ident when the genre has a table, unchanged when its
// entry is null. A genre at or beyond the tables given is refused: reading
// with "Erreur de lecture du flux", writing with ERangeError.
class TSerialisateurNumeroEtGenreArticle : public TImplemente<TSerialisateurParametreCardinal, ISerialisateurRattachable> {
  KC_CLASSE(TSerialisateurNumeroEtGenreArticle, TSerialisateurParametreCardinal)

 public:
  TSerialisateurNumeroEtGenreArticle() = default;
  // `cheminGenre`: the genre's descriptions, innermost first (as a dotted
  // name resolves); they must outlive the serialiser (the method owns them).
  TSerialisateurNumeroEtGenreArticle(const TypeListeInfoParametresServiceInvocable& cheminGenre,
                                     std::vector<TXiClientServeur_*> tables);

  TConteneurParametre* CreerConteneur(const std::string& nom) override;
  // The genre value read on the call's frame into the container.
  void LireAutresParametresSurPile(TCadreAppel& cadre, TConteneurParametre* conteneur) override;
  // The genre is that of the call being written (TCadreAppelCourant).
  int32_t ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersValeur(void* adresse, IFormatter* formateur, bool surPlace) override;
  // The genre is the container's.
  int32_t ConteneurVersFormateur(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace) override;
  int32_t FormateurVersConteneur(TConteneurParametre* conteneur, IFormatter* formateur, bool surPlace) override;
  int32_t TailleMinimaleFlux() override { return 5; }
  // The genre path (in the memory-size format), the Int32 count of tables,
  // each table's tag ("" for none); read back, each tag is resolved through
  // the context.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  const TypeListeInfoParametresServiceInvocable& CheminGenre() const { return FCheminGenre; }
  TInfoParametreServiceInvocable* PremierGenre() const { return FPremierGenre; }
  const std::vector<TXiClientServeur_*>& Tables() const { return FTables; }
  // The genre value of a call: its first byte, found by walking the path
  // from the parameter down to the field. Raises when it cannot be found.
  uint8_t GenreDuCadre(const TInfoMethodeServiceInvocable& methode, const TCadreAppel& cadre) const;
  // Read from a stream, the genre path knows no field of our C++ records:
  // it takes the accessors of the same names in the local method.
  void RattacherAMethode(const TInfoMethodeServiceInvocable& methode) override;

 protected:
  void SerialiserPourTraceChamps(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  int32_t Ecrire(uint8_t genre, uint32_t numero, IFormatter* formateur);
  int32_t Lire(uint8_t& genre, uint32_t& numero, IFormatter* formateur);

  TypeListeInfoParametresServiceInvocable FCheminGenre;  // a view
  TypeInfoParametresServiceInvocable FCheminLu;           // the descriptions read back
  TInfoParametreServiceInvocable* FPremierGenre = nullptr;
  TXiClientServeur_* TableDuGenre(uint8_t genre, IFormatter* formateur);
  std::vector<TXiClientServeur_*> FTables;
  // Per genre, a tag read before the context's base declared its tables
  // (empty when resolved or without table): resolved at the first use.
  std::vector<std::string> FTagsAResoudre;
};

// Gives the parameter `parametre` of method `methode` of the description a
// serialiser of articles of `table` (its network table: its persistence).
void DefinirSerialisateurArticle(IInfoServiceInvocable& service, const std::string& methode,
                                 const std::string& parametre, TXiClientServeur_* table);
void DefinirSerialisateurNumeroArticle(IInfoServiceInvocable& service, const std::string& methode,
                                       const std::string& parametre, TXiClientServeur_* table);
// The number's and the genre's names may name fields of record parameters;
// the serialiser goes on the innermost description of the number.
void DefinirSerialisateurNumeroEtGenreArticle(IInfoServiceInvocable& service, const std::string& methode,
                                              const std::string& parametreNumero,
                                              std::vector<TXiClientServeur_*> tables,
                                              const std::string& parametreGenre);

// --- annex data of a call

// The base's own annex data (the simulation marker). The client-server layer
// has an interface of the same name for the annex data of any proxy list
// (clientserver/orders/ProxiesServices.h): this one lives in netbase::.
namespace netbase {
struct IGestionDonneesAnnexes : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2E8C5A17-B4D9-4F36-8A01-6C3F9E7D2B54}");
  // The data sent with a call: "SIMULATION" while the base simulates, else
  // nothing.
  virtual std::vector<uint8_t> GetDonneesAnnexes() = 0;
  // Opens the transaction a received call runs in (a simulation for
  // "SIMULATION", an ordinary one for nothing); anything else raises
  // "Le serveur a reçu des données dans un format inconnu".
  virtual void AppliquerDonneesAnnexes(const std::vector<uint8_t>& donnees, Intf<IInterface>& jeton) = 0;
  // Commits a successful ordinary transaction, rolls back anything else.
  virtual void TerminerTransaction(IInterface* jeton, bool succes) = 0;
};
}  // namespace netbase


class TGestionDonneesAnnexesBaseXi : public TImplemente<TObjetSerialisable, netbase::IGestionDonneesAnnexes> {
  KC_CLASSE(TGestionDonneesAnnexesBaseXi, TObjetSerialisable)

 public:
  explicit TGestionDonneesAnnexesBaseXi(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}
  explicit TGestionDonneesAnnexesBaseXi(TBaseXi* base) : TImplemente(true), FBaseXi(base) {}

  std::vector<uint8_t> GetDonneesAnnexes() override;
  void AppliquerDonneesAnnexes(const std::vector<uint8_t>& donnees, Intf<IInterface>& jeton) override;
  void TerminerTransaction(IInterface* jeton, bool succes) override;
  // Nothing travels; read back, it binds itself to the context's "BaseXi".
  void Serialiser(IFormatter*, TypeClasseFormatSerialisation) override {}
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  TBaseXi* BaseXi() const { return FBaseXi; }

 private:
  TBaseXi& BaseRequise() const;
  TBaseXi* FBaseXi = nullptr;
};

inline constexpr char kMarqueurSimulation[] = "SIMULATION";

// Registers the article serialisers and the annex-data manager by name.
void DeclarerSerialisateursArticles();

}  // namespace kc
