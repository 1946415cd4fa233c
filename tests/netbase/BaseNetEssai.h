#pragma once
// A small base for the tests, the fuzz target and the benchmark of netbase/:
// one Xi table of articles (unique name), its network table with a file
// record of its own, conversions that can refuse an article (name "refus"
// on writing), drop it (name "abandon" on reading) or convert it only half
// (name "demi": error, article kept), and a fake base file.

#include <memory>
#include <string>
#include <vector>

#include "app/JournalEvenements.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/BinaryFormatter.h"
#include "model/BaseXi.h"
#include "netbase/Commandes.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/NetBase.h"
#include "netbase/NetXi.h"
#include "tests/model/JournauxEssai.h"

namespace essai_net {

using namespace kc;

struct TypeArticleEssai {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t Valeur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeArticleEssai, (), (Ident, Nom, Valeur))

// The file record: the same fields, the value stored as an Integer.
struct TypeNetArticleEssai {
  uint32_t Ident = 0;
  std::string Nom;
  int32_t Valeur = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetArticleEssai, (), (Ident, Nom, Valeur))

class TXiArticleEssai : public TXiClientServeur<TypeArticleEssai> {
 public:
  TXiArticleEssai() { FIndexNom = DeclarerIndex(true, {"Nom"}); }
  TIndexComparaison<TypeArticleEssai>* FIndexNom;
};

class TBaseXiEssaiNet : public TBaseXi {
 public:
  TBaseXiEssaiNet() : TBaseXi(0) {}
  TXiArticleEssai* FArticles = nullptr;
  void CreerTables() override { FArticles = AjouterNouvelleTable<TXiArticleEssai>(); }
};

class TNetArticleEssai : public TNetXiType<TypeArticleEssai, TypeNetArticleEssai> {
 public:
  TNetArticleEssai(TNetBaseTrans* base, TXiArticleEssai* xi)
      : TNetXiType(base, xi, "ARTICLES", TypeVersion{1, 0}) {}

  void ConvertirVersXi(const TypeNetArticleEssai& f, TypeArticleEssai& x, int32_t, Intf<IResultat>& e) override {
    if (f.Nom == "abandon") {
      e = Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TErreurAbandonLectureArticle>())));
      return;
    }
    x.Ident = f.Ident;
    x.Nom = f.Nom;
    if (f.Nom == "demi") {
      ErreurConversionDeserialisation(e, "valeur non convertie");
      return;
    }
    x.Valeur = static_cast<uint32_t>(f.Valeur);
  }
  void ConvertirVersFichier(const TypeArticleEssai& x, TypeNetArticleEssai& f, bool, uint32_t,
                            Intf<IResultat>& e) override {
    if (x.Nom == "refus") throw EExceptionSerialisationArticle("article refusé");
    (void)e;
    f.Ident = x.Ident;
    f.Nom = x.Nom;
    f.Valeur = static_cast<int32_t>(x.Valeur);
  }
  void AvantModification(int32_t genre, uint32_t numero, const void* record) override {
    FJournal.push_back("avant:" + std::to_string(genre) + ":" + std::to_string(numero));
    TNetXiTrans::AvantModification(genre, numero, record);
    if (FLeverAvant) throw Exception("avant refusé");
  }
  void ApresModification(int32_t genre, uint32_t numero) override {
    FJournal.push_back("apres:" + std::to_string(genre) + ":" + std::to_string(numero));
    TNetXiTrans::ApresModification(genre, numero);
  }
  void NotifierModification(int32_t genre, std::span<const uint32_t> numeros) override {
    FJournal.push_back("notifier:" + std::to_string(genre) + ":" + std::to_string(numeros.size()));
    TNetXiTrans::NotifierModification(genre, numeros);
  }

  std::vector<std::string> FJournal;
  bool FLeverAvant = false;
};

// Records the commands written; fails on demand.
class TFichierEssai : public TFichierNetBase {
 public:
  explicit TFichierEssai(TNetBase* base) : TFichierNetBase(base) {}
  void EcrireCommandes(const std::vector<TypeCommandeSerialisee>& commandes, Intf<IResultat>& erreur) override {
    erreur = nullptr;
    ++FEcritures;
    if (FEchecs > 0) {
      --FEchecs;
      if (FEchecCommande) throw EExceptionEcritureCommande("écriture commande");
      throw EExceptionEcritureFichier("disque plein");
    }
    for (const auto& c : commandes) FEcrites.push_back(c);
  }
  void Reconnecter() override { ++FReconnexions; }

  int FEchecs = 0;
  bool FEchecCommande = false;
  int FEcritures = 0;
  int FReconnexions = 0;
  std::vector<TypeCommandeSerialisee> FEcrites;
};

// An Xi base with its network base, table and notification item.
struct TBaseNetEssai {
  // Registration can run again, but once per process is enough.
  static void Initialiser() {
    static const bool initialise = [] {
      InitialiserUnitesCore();
      InitialiserUnitesNetBase();
      return true;
    }();
    (void)initialise;
  }
  TBaseNetEssai() {
    Initialiser();
    Xi = TBaseXi::Creer<TBaseXiEssaiNet>();
    Net.reset(Nouveau<TNetBaseTrans>(Xi.get()));
    Table = Net->AjouterNouvelleNetDonnee<TNetArticleEssai>(Net.get(), Xi->FArticles);
    Notifications = Net->AjouterNouvelleNetDonnee<TNetDonneeNotification>(Net.get());
    Fichier = Intf<IFichierNetBase>(static_cast<IFichierNetBase*>(Nouveau<TFichierEssai>(Net.get())));
    Net->SetFichier(Fichier);
  }
  ~TBaseNetEssai() { Net.reset(); }

  TFichierEssai& FichierEssai() { return *static_cast<TFichierEssai*>(Fichier.get()); }
  // The context the base's readers resolve names through.
  IInterface* Contexte() const { return Net->GetContexte().get(); }
  uint32_t Creer(const std::string& nom, uint32_t valeur) {
    TypeArticleEssai a;
    a.Nom = nom;
    a.Valeur = valeur;
    return Xi->FArticles->Creer(a);
  }

  TPossede<TBaseXiEssaiNet> Xi;
  TPossede<TNetBaseTrans> Net;
  TNetArticleEssai* Table = nullptr;
  TNetDonneeNotification* Notifications = nullptr;
  Intf<IFichierNetBase> Fichier;
};

// The tests' event journal, installed in the extension registry for the
// lifetime of this object.
using ::essai::TJournauxEssai;

struct TJournauxInstalles {
  TJournauxInstalles() : Journaux(Nouveau<TJournauxEssai>()) {
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       Intf<IInterface>(Journaux->AsIInterface()));
  }
  ~TJournauxInstalles() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
  std::vector<std::string>& Entrees() { return Journaux->FEntrees; }
  Intf<TJournauxEssai> Journaux;
};

// The bytes a formatter wrote.
inline std::vector<uint8_t> Octets(TMemoryStream& flux) {
  std::vector<uint8_t> v(static_cast<size_t>(flux.GetSize()));
  flux.SetPosition(0);
  if (!v.empty()) flux.Read(v.data(), static_cast<int64_t>(v.size()));
  return v;
}

}  // namespace essai_net
