#pragma once
// The network table: the stored form of one Xi table. It writes and reads the
// table as the body of a DATA entry (an 8-byte header: ident counter and
// article count, then each article behind a 4-byte canary), it is the
// persistence of its Xi table (every creation, modification and deletion goes
// through it), and it applies changes given in file form (modification
// commands). TNetXiTrans is the table of transactional bases: it tells the
// Xi base's publisher around each change and runs received commands.
// TNetXiType<R, F> gives a table over an Xi record R and a file record F.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "netbase/NetBase.h"
#include "netbase/NetDonnee.h"

namespace kc {

// Article canaries of a table body.
inline constexpr uint32_t kCanaryArticle = 0x69547241;        // "ArTi"
inline constexpr uint32_t kCanaryArticleNonEcrit = 0x63456E41;  // "AnEc"

// Kinds of change.
enum : int32_t {
  kModifCreation = 0,
  kModifModification = 1,
  kModifSuppression = 2,
};

class TCustomNetTable : public TCustomNetDonnee {
  KC_CLASSE(TCustomNetTable, TCustomNetDonnee)

 public:
  // Takes the serialiser (owned) and a record buffer from it.
  TCustomNetTable(TNetBaseTrans* base, std::string nom, TypeVersion premiereVersion,
                  std::unique_ptr<TSerialiseurEnregistrement> serialiseur);
  ~TCustomNetTable() override;

  virtual void AvantApplicationCommande(int32_t, uint32_t) {}
  virtual void ApresApplicationCommande(int32_t, uint32_t) {}
  // Fills the Xi record from the file record; errors in `erreurs` (an
  // IAbandonLectureArticle error drops the article).
  virtual void ConvertirVersArticleXi(const void* fichier, void* xi, int32_t genre, Intf<IResultat>& erreurs) = 0;
  // Fills the file record from an Xi record (`stocke` with the number of an
  // article of the table, else false and 0).
  virtual void ConvertirVersArticleFichier(const void* xi, void* fichier, bool stocke, uint32_t numero,
                                           Intf<IResultat>& erreurs) = 0;
  virtual uint32_t GetNombreArticles() = 0;
  virtual void EntrerEtat(TypeEtatNetBase) {}
  virtual void SortirEtat(TypeEtatNetBase) {}
  virtual void NouvelleBase() {}
  virtual void ApresInsertionArticleLu(const void*, uint32_t, const void*, Intf<IResultat>&) {}

  void ConvertirFichierVersXi(const void* fichier, void* xi, int32_t genre, Intf<IResultat>& erreurs) {
    ConvertirVersArticleXi(fichier, xi, genre, erreurs);
  }
  // Resets the file record first.
  void ConvertirXiVersFichier(const void* xi, void* fichier, bool stocke, uint32_t numero, Intf<IResultat>& erreurs) {
    FSerialiseur->Reinitialiser(fichier);
    ConvertirVersArticleFichier(xi, fichier, stocke, numero, erreurs);
  }
  const TSerialiseurEnregistrement& Serialiseur() const { return *FSerialiseur; }
  // A file-record buffer of this table (give it back with RendreEnregistrement).
  void* PrendreEnregistrement() const { return FSerialiseur->CreerBuffer(); }
  void RendreEnregistrement(void* buffer) const { FSerialiseur->LibererBuffer(buffer); }

 protected:
  std::unique_ptr<TSerialiseurEnregistrement> FSerialiseur;
  void* FEnregistrement;  // the work buffer shared by every read and write
};

class TNetXi : public TImplemente<TCustomNetTable, IPersistanceXi> {
  KC_CLASSE(TNetXi, TCustomNetTable)

 public:
  // Becomes the Xi table's persistence unless the base is a working copy.
  TNetXi(TNetBaseTrans* base, TXiClientServeur_* xi, std::string nom, TypeVersion premiereVersion,
         std::unique_ptr<TSerialiseurEnregistrement> serialiseur);
  ~TNetXi() override;

  // Called around each change (kind 0 creation, 1 modification, 2 deletion).
  virtual void AvantModification(int32_t, uint32_t, const void*) {}
  virtual void ApresModification(int32_t, uint32_t) {}
  // Called with the numbers changed (one for a single change).
  virtual void NotifierModification(int32_t genre, std::span<const uint32_t> numeros) = 0;
  // "Article inexistant <name> (<Xi class>)".
  std::string MessageArticleInexistant();

  // Reads one file record into the work buffer (any failure:
  // EExceptionLectureFichier), writes one (EExceptionEcritureFichier).
  virtual void LireEnregistrement(IFormatter* formateur, void* enregistrement);
  virtual void EcrireEnregistrement(IFormatter* formateur, const void* enregistrement);

  // --- the table body
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void LireEntete(IFormatter* formateur, Intf<IResultat>& erreurs) override;
  void LireDonnees(IFormatter* formateur, Intf<IResultat>& erreurs) override;
  void EcrireEntete(IFormatter* formateur, Intf<IResultat>& erreurs) override;
  void EcrireDonnees(IFormatter* formateur, Intf<IResultat>& erreurs) override;
  void ApresLecture(Intf<IResultat>& erreurs) override;
  std::string GetNomClasseXi() override;
  uint32_t GetNombreArticles() override;

  // --- IPersistanceXi
  uint32_t Creer(const void* record) override;
  void Modifier(uint32_t numero, const void* record) override;
  void Supprimer(uint32_t numero) override;
  void SupprimerNumeros(std::span<const uint32_t> numeros) override;
  void GetNom(std::string& nom) override { nom = FNom; }

  // --- changes in file form
  // Silent while the base is being read (the file's commands replayed).
  void AppliquerModificationArticle(const void* fichier, int32_t genre, uint32_t ident, Intf<IResultat>& erreurs);
  void AppliquerSuppressionsArticles(std::span<const uint32_t> numeros, Intf<IResultat>& erreurs);

  // Reads a file record and converts it into the Xi record (raises the
  // conversion's error); converts and writes an Xi record.
  void LireArticleSerialise(void* xi, IFormatter* formateur);
  void EcrireArticleSerialise(const void* xi, IFormatter* formateur);
  // Fills the file record from an article and gives its ident (0 when the
  // article does not exist).
  void PreparerArticleSerialise(uint32_t numero, uint32_t& ident, void* fichier);

  void AjouterActionPostLecture(std::unique_ptr<TActionPostLectureArticle> action);
  // Adds an error built from the text under the conversion headings.
  void ErreurConversionDeserialisation(Intf<IResultat>& erreurs, const std::string& texte);
  void ErreurConversionSerialisation(Intf<IResultat>& erreurs, const std::string& texte);

  TXiClientServeur_* Xi() const { return FXi; }
  uint32_t NombreArticlesEntete() const { return FNombreArticles; }

 protected:
  // One slot of the body; its errors go under `enteteConversion`.
  void LireArticle(IFormatter* formateur, const std::string& enteteConversion, Intf<IResultat>& erreurs);
  void EcrireArticle(IFormatter* formateur, uint32_t numero, Intf<IResultat>& erreurs);
  void SignalerSuivi();
  // The refused change's index text when the table's status is `statut`.
  std::string InfosIndexRefus(int32_t statut) const;

  uint32_t FNombreArticles = 0;
  // The rank (from 1) of the record being read from the table's body.
  uint32_t FRangLecture = 0;
  // While a body is read from a binary formatter reading from memory: that
  // formatter (as given, and as a binary formatter).
  IFormatter* FFormateurCorps = nullptr;
  TBinaryFormatter* FBinaireCorps = nullptr;
  TXiClientServeur_* FXi;
  TBaseXi* FBaseXi;
  std::vector<std::unique_ptr<TActionPostLectureArticle>> FActionsPostLecture;
  bool FPersistanceInstallee = false;
};

class TNetXiTrans : public TNetXi {
  KC_CLASSE(TNetXiTrans, TNetXi)

 public:
  using TNetXi::TNetXi;
  // The publisher's before and after notifications of the table.
  void AvantModification(int32_t genre, uint32_t numero, const void* record) override;
  void ApresModification(int32_t genre, uint32_t numero) override;
  // The base's command builder, when it has one, adds the change's commands
  // to the current transaction; otherwise nothing.
  void NotifierModification(int32_t genre, std::span<const uint32_t> numeros) override;
  // Runs an article command on the table; an exception becomes a TErreur
  // with its message, given back in `erreurs`.
  void AppliquerCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) override;
  // Batch deletions tell the publisher before; SupprimerNumeros of TNetXi
  // calls AvantModification(2, 0, numbers) with this flag set.
  bool FAvantBatch = false;
};

// The persistence of an Xi table that the base's file version does not hold:
// the table works in memory with automatic idents and nothing is stored.
class TPersistanceBidonPourIdentsAuto : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  explicit TPersistanceBidonPourIdentsAuto(TXiClientServeur_* xi) : TImplemente(true), FXi(xi) {}
  // The next ident, then insertion; a refusal takes the counter back and
  // raises EExceptionCreationImpossible.
  uint32_t Creer(const void* record) override;
  void Modifier(uint32_t numero, const void* record) override;
  void Supprimer(uint32_t numero) override;
  void SupprimerNumeros(std::span<const uint32_t> numeros) override { FXi->SupprimerNumeros(numeros); }
  // The Xi table's class name followed by "_tmp".
  void GetNom(std::string& nom) override { nom = FXi->NomClasse() + "_tmp"; }

 private:
  TXiClientServeur_* FXi;
};

// A table over the Xi record R and the file record F. The conversions copy
// when the two types are the same; tables override them.
template <class R, class F = R>
class TNetXiType : public TNetXiTrans {
 public:
  TNetXiType(TNetBaseTrans* base, TXiClientServeur<R>* xi, std::string nom, TypeVersion premiereVersion = {})
      : TNetXiTrans(base, xi, std::move(nom), std::move(premiereVersion),
                    std::make_unique<TSerialiseurEnregistrementType<F>>()) {}

  virtual void ConvertirVersXi(const F& fichier, R& xi, int32_t, Intf<IResultat>&) {
    if constexpr (std::is_same_v<R, F>) xi = fichier;
  }
  virtual void ConvertirVersFichier(const R& xi, F& fichier, bool, uint32_t, Intf<IResultat>&) {
    if constexpr (std::is_same_v<R, F>) fichier = xi;
  }
  void ConvertirVersArticleXi(const void* fichier, void* xi, int32_t genre, Intf<IResultat>& erreurs) override {
    ConvertirVersXi(*static_cast<const F*>(fichier), *static_cast<R*>(xi), genre, erreurs);
  }
  void ConvertirVersArticleFichier(const void* xi, void* fichier, bool stocke, uint32_t numero,
                                   Intf<IResultat>& erreurs) override {
    ConvertirVersFichier(*static_cast<const R*>(xi), *static_cast<F*>(fichier), stocke, numero, erreurs);
  }
};

}  // namespace kc
