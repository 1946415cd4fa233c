#pragma once
// The named items of a network base: TCustomNetDonnee, what every item
// stored as a DATA entry shares (its name, its base, the four steps of
// reading and writing with their gathered errors), and TCustomNetTable, the
// base of the network tables (a file-record serialiser and its buffer, the
// conversions between file record and Xi record). Beside them: the record
// serialisers, the post-read actions of articles, the parameter blocks'
// network counterpart and the converters of an older base being read.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/settings/TypeVersion.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/ExceptionsNet.h"
#include "core/stream/ObjetSerialisable.h"
#include "core/xi/InfosChamps.h"
#include "core/xi/Listes.h"
#include "model/BaseXi.h"
#include "model/ParametresBase.h"

namespace kc {

class TNetBaseTrans;
class TCommandeModification;
struct IInfosNetBase;

// --- record serialisers

// Writes and reads one file record, field after field in the formatter's
// encoding, and manages the record buffers of its type.
class TSerialiseurEnregistrement {
 public:
  virtual ~TSerialiseurEnregistrement() = default;
  virtual void* CreerBuffer() const = 0;
  virtual void LibererBuffer(void* buffer) const = 0;
  // Puts the record back to its empty value.
  virtual void Reinitialiser(void* buffer) const = 0;
  virtual void Ecrire(IFormatter* formateur, const void* record) const = 0;
  virtual void Lire(IFormatter* formateur, void* record) const = 0;
  // Lire from a binary formatter whose values come straight from `memoire`
  // (TBinaryFormatter::MemoireDirecte): the same bytes, values and errors.
  virtual void LireEnMemoire(TBinaryFormatter& formateur, TMemoryStream&, void* record) const {
    Lire(formateur.AsIFormatter(), record);
  }
  // The memory size of the record (written, and ignored when read, in the
  // article block of a command).
  virtual int32_t Taille() const = 0;
  // The bytes a record takes at least when read (0 when unknown): bounds
  // what a count read from a stream may make a reader reserve.
  virtual uint32_t OctetsLusMinimum() const { return 0; }
};

// The serialiser of a described record type: every field that has a
// serialiser (see core/xi/InfosChamps.h), in declaration order.
class TSerialiseurChamps : public TSerialiseurEnregistrement {
 public:
  explicit TSerialiseurChamps(const TTypeInfo* type);
  void Ecrire(IFormatter* formateur, const void* record) const override;
  void Lire(IFormatter* formateur, void* record) const override;

 private:
  std::unique_ptr<TInfosChamps> FChamps;
  std::vector<const TInfoChamp*> FSerialises;
};

// The record buffers of a serialiser of file records F (over the serialiser
// class Base).
template <class F, class Base>
class TSerialiseurBuffersType : public Base {
 public:
  using Base::Base;
  void* CreerBuffer() const override { return new F(); }
  void LibererBuffer(void* buffer) const override { delete static_cast<F*>(buffer); }
  void Reinitialiser(void* buffer) const override { *static_cast<F*>(buffer) = F{}; }
  int32_t Taille() const override { return static_cast<int32_t>(sizeof(F)); }
};

template <class F>
class TSerialiseurEnregistrementType : public TSerialiseurBuffersType<F, TSerialiseurChamps> {
 public:
  TSerialiseurEnregistrementType() : TSerialiseurBuffersType<F, TSerialiseurChamps>(InfoType<F>()) {}
};

// --- items

// Called with the item from its destructor.
using TOnDeleteCustomNetDonnee = TPointeurMethode<void(class TCustomNetDonnee* donnee)>;

class TCustomNetDonnee : public TImplemente<TObjetSerialisable, ITableDesignee> {
  KC_CLASSE(TCustomNetDonnee, TObjetSerialisable)

 public:
  // Owned by its base (freed by it), not by counting.
  TCustomNetDonnee(TNetBaseTrans* base, std::string nom);
  ~TCustomNetDonnee() override;

  // AvantEcriture, EcrireEntete, EcrireDonnees, ApresEcriture; their errors
  // gathered under "Erreur de sérialisation NetDonnee <name>" raise
  // EExceptionSerializationNetDonnee.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // AvantLecture, LireEntete, LireDonnees, ApresLecture; the same with
  // "Erreur de désérialisation NetDonnee <name>" and
  // EExceptionDeserializationNetDonnee.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  virtual void LireEntete(IFormatter* formateur, Intf<IResultat>& erreurs) = 0;
  virtual void LireDonnees(IFormatter* formateur, Intf<IResultat>& erreurs) = 0;
  virtual void AvantLecture(Intf<IResultat>&) {}
  virtual void ApresLecture(Intf<IResultat>&) {}
  virtual void EcrireEntete(IFormatter* formateur, Intf<IResultat>& erreurs) = 0;
  virtual void EcrireDonnees(IFormatter* formateur, Intf<IResultat>& erreurs) = 0;
  virtual void AvantEcriture(Intf<IResultat>&) {}
  virtual void ApresEcriture(Intf<IResultat>&) {}
  virtual std::string GetNomClasseXi() { return {}; }
  // Executes a modification command aimed at this item (nothing here).
  virtual void AppliquerCommande(TCommandeModification& commande, Intf<IResultat>& erreurs);

  // ITableDesignee
  std::string GetNomTable() override { return FNom; }
  std::string GetNomClasseTable() override { return GetNomClasseXi(); }

  const std::string& Nom() const { return FNom; }
  TNetBaseTrans* Base() const { return FBase; }
  const TypeVersion& PremiereVersion() const { return FPremiereVersion; }
  void SetPremiereVersion(TypeVersion version) { FPremiereVersion = std::move(version); }
  // Told from the destructor.
  TOnDeleteCustomNetDonnee FOnDelete;

 protected:
  std::string FNom;
  TNetBaseTrans* FBase;
  TypeVersion FPremiereVersion;
};

// An action run on each article read; it does its work only once activated.
class TActionPostLectureArticle {
 public:
  explicit TActionPostLectureArticle(TBaseXi* baseXi) : FBaseXi(baseXi) {}
  virtual ~TActionPostLectureArticle() = default;
  virtual void Init() { FActif = false; }
  void Activer() { FActif = true; }
  bool Actif() const { return FActif; }
  // What the action does to the article; an error or null.
  virtual Intf<IResultat> Executer(uint32_t numeroArticle) = 0;
  // Executer when active; an exception becomes the error
  // "Exception TActionPostLectureArticle.DoExecuter" + its message.
  Intf<IResultat> DoExecuter(uint32_t numeroArticle);

 protected:
  TBaseXi* FBaseXi;
  bool FActif = false;
};

// Tells the table reader to drop the article without reporting anything.
struct IAbandonLectureArticle : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{F1D3A2B7-6C84-4E95-A0B1-7D2C9E3F5A48}");
};

class TErreurAbandonLectureArticle : public TImplemente<TErreur, IAbandonLectureArticle> {
  KC_CLASSE(TErreurAbandonLectureArticle, TErreur)

 public:
  explicit TErreurAbandonLectureArticle(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}
  explicit TErreurAbandonLectureArticle(const std::string& message) : TImplemente(true) { FMessage = message; }
};

// --- converters of a conversion

struct IConvertisseurPostLecture : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{2B7E9A14-5F3C-4D81-96A2-C8E1B4D07F63}");
  virtual void Executer(Intf<IResultat>& erreurs) = 0;
};
struct IConvertisseurPostTable : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{8D4C1F27-A95B-4E36-B0D8-3F6A2C9E1B54}");
  virtual void Executer(const std::type_info& classeXi, Intf<IResultat>& erreurs) = 0;
};
struct ITranslateurCardinal : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5E9A3C71-2D48-4B6F-8C1E-A7F0D3B92C65}");
  virtual void AjouterTranslation(uint32_t ancienne, uint32_t nouvelle) = 0;
  // The new value; 0 when the pair is absent.
  virtual uint32_t Translater(uint32_t ancienne) = 0;
};

class TTranslateurCardinal : public TImplemente<TObjetInterfacable, ITranslateurCardinal> {
 public:
  TTranslateurCardinal() : TImplemente(true) {}
  void AjouterTranslation(uint32_t ancienne, uint32_t nouvelle) override { FDictionnaire[ancienne] = nouvelle; }
  uint32_t Translater(uint32_t ancienne) override {
    auto it = FDictionnaire.find(ancienne);
    return it == FDictionnaire.end() ? 0 : it->second;
  }

 private:
  std::unordered_map<uint32_t, uint32_t> FDictionnaire;
};

// The converters registered while an older base is read, by name (the first
// registration of a name wins), with the post-read and post-table queues.
class TDictionnaireConvertisseurs {
 public:
  void AjouterConvertisseur(const std::string& nom, Intf<IInterface> convertisseur);
  // Also queued after each listed Xi table class when it is a post-table
  // converter.
  void AjouterConvertisseurPostTable(const std::string& nom, Intf<IInterface> convertisseur,
                                     const std::vector<const std::type_info*>& executerApres);
  void AjouterTranslateurCardinal(const std::string& nom);
  void AjouterTranslation(const std::string& nom, uint32_t ancienne, uint32_t nouvelle);
  // 0 for an old value 0, a name without translator or an absent pair.
  uint32_t Translater(const std::string& nom, uint32_t ancienne);
  Intf<IInterface> Get(const std::string& nom) const;
  bool ContainsKey(const std::string& nom) const { return FDictionnaire.contains(nom); }
  void Supprimer(const std::string& nom);
  // The post-read converters in registration order; each one's errors, or
  // its exception's message, under the separator heading.
  void TraiterPostLecture(Intf<IResultat>& erreurs);
  // The converters queued for the class, in order; their errors under
  // "Erreurs". An exception is journalled and dropped, or raised again with
  // the `debug` option.
  void TraiterPostTable(const std::type_info& classeXi, Intf<IResultat>& erreurs);

 private:
  std::map<std::string, Intf<IInterface>> FDictionnaire;
  std::vector<std::string> FListeConvertisseursPostLecture;
  std::unordered_map<std::type_index, std::vector<Intf<IConvertisseurPostTable>>> FConvertisseursPostTable;
};

// --- work sessions

struct ISessionDeTravail : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{C4A8E2D6-3B19-4F75-8D0C-6E1A9B7F2D34}");
  virtual void Terminer() = 0;
  virtual void Demarrer() = 0;
  virtual bool EstDemarree() = 0;
};
// Told of each start and end of a session.
using TSessionDeTravailChangeEvent = TPointeurMethode<void(ISessionDeTravail* session)>;

class TNetSessionDeTravail : public TImplemente<TObjetInterfacable, ISessionDeTravail> {
 public:
  explicit TNetSessionDeTravail(TSessionDeTravailChangeEvent surChangement = {})
      : TImplemente(true), FSurChangement(surChangement) {}
  // A base's session: its changes go to every listener of the
  // TSessionDeTravailChangeEvent invoker of `invocateurs` (kept alive by the
  // session). `objet` is kept, not counted, for descendants (a base gives
  // itself: it outlives its session's use).
  TNetSessionDeTravail(TGestionnaireInvocateursMultiples* invocateurs, IInterface* objet);
  // Starts when not started and the session may start.
  void Demarrer() override;
  void Terminer() override;
  bool EstDemarree() override { return FDemarree; }

 protected:
  // Whether the session may start (no by default).
  virtual bool PeutDemarrer() { return false; }
  IInterface* Objet() const { return FObjet; }

 private:
  TSessionDeTravailChangeEvent FSurChangement;
  Intf<IInvocateurMultiple<TSessionDeTravailChangeEvent>> FInvocateur;
  IInterface* FObjet = nullptr;
  bool FDemarree = false;
};

inline Intf<ISessionDeTravail> NouvelleSessionDeTravail(TGestionnaireInvocateursMultiples* invocateurs,
                                                        IInterface* objet) {
  return NouvelleInterface<ISessionDeTravail, TNetSessionDeTravail>(invocateurs, objet);
}

// --- parameter blocks

// The network counterpart of one parameter block: binds the block to the base
// (its persistence and the transaction manager), checks its name in a file,
// and passes its changes on.
class TNetParametresBase : public TImplemente<TObjetInterfacable, IPersistanceParametresBase> {
 public:
  // Binds the block unless the base is a working copy.
  TNetParametresBase(TNetBaseTrans* base, std::string nom, TParametresBase* parametres);
  ~TNetParametresBase() override;

  // Reads a string and compares it with the name, case ignored; a difference
  // raises EExceptionLectureFichier "Nom de paramètres de base incorrect
  // (décalage ?)".
  virtual void LireNom(IFormatter* formateur);
  virtual void EcrireNom(IFormatter* formateur);
  // The parameter canary 0xFFEFCDAB; another value read raises
  // EExceptionLectureFichier "Canary non vérifié (décalage ?)".
  static void EcrireCanary(IFormatter* formateur);
  static void VerifierCanary(IFormatter* formateur);
  // The block: its tag, then what a subclass adds after calling these.
  virtual void Lire(IFormatter* formateur) { LireNom(formateur); }
  virtual void Ecrire(IFormatter* formateur) { EcrireNom(formateur); }

  // IPersistanceParametresBase
  void SignalerModification(int32_t numeroSetter, const std::string& nomParametre) override;
  // A change that must be recorded as a command (the base records its
  // changes, FIndicateurB): the base's command builder, when it has one, gets
  // it with its typed arguments.
  void NotifierModification(int32_t numeroSetter, const std::vector<Intf<ICustomParametre>>& parametres,
                            bool indexe) override;
  bool ModificationAutorisee() override;
  uint32_t GetCleBase() override;
  std::string GetNomFichierBase() override;
  bool EstBaseChargee() override;

  const std::string& Nom() const { return FNom; }
  TParametresBase* Parametres() const { return FParametres; }

 private:
  std::string FNom;
  TNetBaseTrans* FBase;
  TParametresBase* FParametres;
  TDictionnaireConvertisseurs* FConvertisseurs;
  bool FLie = false;
};

// The blocks by name; owns them.
class TDictionnaireNetParametresBase {
 public:
  void AjouterNetParametresBase(TPossede<TNetParametresBase> parametres);
  TNetParametresBase* GetParametre(const std::string& nom) const;

 private:
  std::map<std::string, TPossede<TNetParametresBase>> FBlocs;
};

}  // namespace kc
