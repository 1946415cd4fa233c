#pragma once
// A whole network base of two test tables on a base file, for the tests, the
// fuzz target and the benchmark: "ARTICLES" (the test articles, in every
// file version) and "AUTRES" (a table that exists only from file version
// 12.0.0 on, whose initial-article manager creates one default article),
// with the notifications item. The program's version and the first version
// of "AUTRES" can be set; reading an older file registers a post-read
// converter that counts its runs.

#include <memory>
#include <string>
#include <vector>

#include "core/object/Progression.h"
#include "netbase/FichierNetBase.h"
#include "tests/netbase/BaseNetEssai.h"

namespace essai_net {

struct TypeAutreEssai {
  uint32_t Ident = 0;
  std::string Libelle;
  int32_t Quantite = 0;
};
BOOST_DESCRIBE_STRUCT(TypeAutreEssai, (), (Ident, Libelle, Quantite))

class TXiAutreEssai : public TXiClientServeur<TypeAutreEssai> {};

// Creates the default article "défaut" in an empty table.
class TGestionnaireAutres : public TGestionnaireArticlesInitiaux {
 public:
  explicit TGestionnaireAutres(TXiAutreEssai* table) : FTable(table) {}
  void CreerArticlesParDefaut(uint32_t nbArticlesAvant) override {
    if (nbArticlesAvant != 0 || FTable->GetNbArticles() != 0) return;
    TypeAutreEssai a;
    a.Libelle = "défaut";
    a.Quantite = 1;
    FTable->Creer(a);
  }

 private:
  TXiAutreEssai* FTable;
};

class TBaseXiDeuxTables : public TBaseXi {
 public:
  TBaseXiDeuxTables() : TBaseXi(0) {}
  void CreerTables() override {
    FArticles = AjouterNouvelleTable<TXiArticleEssai>();
    FAutres = AjouterNouvelleTable<TXiAutreEssai>();
    DeclarerGestionnaireArticlesInitiaux<TXiAutreEssai>(
        Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireAutres>(FAutres)));
  }
  TXiArticleEssai* FArticles = nullptr;
  TXiAutreEssai* FAutres = nullptr;
};

class TNetAutreEssai : public TNetXiType<TypeAutreEssai> {
 public:
  TNetAutreEssai(TNetBaseTrans* base, TXiAutreEssai* xi) : TNetXiType(base, xi, "AUTRES") {}
};

// Counts the runs of a post-read conversion.
class TConvertisseurCompteur : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  explicit TConvertisseurCompteur(int* compteur) : TImplemente(true), FCompteur(compteur) {}
  void Executer(Intf<IResultat>&) override { ++*FCompteur; }

 private:
  int* FCompteur;
};

// Counts its runs after a table's section.
class TConvertisseurPostTableCompteur : public TImplemente<TObjetInterfacable, IConvertisseurPostTable> {
 public:
  explicit TConvertisseurPostTableCompteur(int* compteur) : TImplemente(true), FCompteur(compteur) {}
  void Executer(const std::type_info&, Intf<IResultat>&) override { ++*FCompteur; }

 private:
  int* FCompteur;
};

class TNetBaseEssai : public TNetBaseTrans {
 public:
  TNetBaseEssai(TBaseXiDeuxTables* xi, Intf<IPersonnalisationNetBase> instanciateur,
                TGestionnaireInvocateursMultiples* ouverture = nullptr)
      : TNetBaseTrans(0, xi, 0, std::move(instanciateur), ouverture), FXiEssai(xi) {}

  TypeVersion GetVersionCourante() override { return Programme; }
  // Accepts what the default does not refuse.
  int32_t VerifierFichier(const TListeNetFormatterClass& liste, int32_t code, TNetFormatterClass classe,
                          const TypeVersion& version, uint32_t produit, Intf<IResultat>& erreur) override {
    const int32_t v = TNetBaseTrans::VerifierFichier(liste, code, classe, version, produit, erreur);
    return v == 0 && code == 1 ? 1 : v;
  }
  void DeclarerNetDonnees() override {
    TNetBaseTrans::DeclarerNetDonnees();
    DeclarerNetXi(FXiEssai->FArticles, TypeVersion{1, 0}, [this] {
      return TPossede<TNetXi>(Nouveau<TNetArticleEssai>(this, FXiEssai->FArticles));
    });
    DeclarerNetXi(FXiEssai->FAutres, PremiereAutres, [this] {
      return TPossede<TNetXi>(Nouveau<TNetAutreEssai>(this, FXiEssai->FAutres));
    });
    AjouterNouvelleNetDonnee<TNetDonneeNotification>(this);
    // After "ARTICLES" in every read, whatever the file's version.
    EnregistrerConvertisseurs([this](TDictionnaireConvertisseurs& c) {
      c.AjouterConvertisseurPostTable(
          "APRESARTICLES",
          Intf<IInterface>(static_cast<IConvertisseurPostTable*>(Nouveau<TConvertisseurPostTableCompteur>(&ApresArticles))),
          {&typeid(TXiArticleEssai)});
    });
    // Only when an older file is converted.
    if (Convertisseurs())
      Convertisseurs()->AjouterConvertisseur(
          "COMPTEUR", Intf<IInterface>(static_cast<IConvertisseurPostLecture*>(Nouveau<TConvertisseurCompteur>(&Conversions))));
    ++Declarations;
  }

  TypeVersion Programme{12, 0, 2, 0};
  TypeVersion PremiereAutres{12, 0, 0};
  int Conversions = 0;
  int ApresArticles = 0;
  int Declarations = 0;

 private:
  TBaseXiDeuxTables* FXiEssai;
};

// Records the base's events.
struct TEvenementsBase {
  std::vector<int> Vus;
  void Recevoir(TNetBase*, TypeEvenementNetBase e) { Vus.push_back(e); }
};

// Records what a progress is told.
class TProgressionEssai : public TProgressionSilencieuse {
 public:
  TProgressionEssai() : TProgressionSilencieuse(false) {}
  void SetValeurMax(uint32_t m) override {
    Maximum = static_cast<int32_t>(m);
    TProgressionSilencieuse::SetValeurMax(m);
  }
  void Avancer(uint32_t pas) override {
    Position += static_cast<int32_t>(pas);
    TProgressionSilencieuse::Avancer(pas);
  }
  void SetMessage(const std::string& t) override { Textes.push_back(t); }
  int32_t Maximum = 0;
  int32_t Position = 0;
  std::vector<std::string> Textes;
};

// An Xi base with its network base on the product's file formats.
struct TBaseFichierEssai {
  explicit TBaseFichierEssai(TypeVersion programme = {12, 0, 2, 0}, TypeVersion premiereAutres = {12, 0, 0}) {
    TBaseNetEssai::Initialiser();
    Xi = TBaseXi::Creer<TBaseXiDeuxTables>();
    Net.reset(Nouveau<TNetBaseEssai>(
        Xi.get(), Intf<IPersonnalisationNetBase>(Nouveau<TPersonnalisationNetBase>(&ListeNetFormatterClassKC()))));
    Net->Programme = std::move(programme);
    Net->PremiereAutres = std::move(premiereAutres);
    Net->GetInvocateurEvenementNetBase()->Ajouter(TEvenementNetBase(&Evenements, &TEvenementsBase::Recevoir));
  }
  ~TBaseFichierEssai() { Net.reset(); }

  // A new base of that name on disk, loaded.
  void Creer(const std::string& nom) {
    Intf<IResultat> e;
    Net->CreerNouvelleBase(nom, {}, nullptr, nullptr, 0, 0, 0, nullptr, e);
  }
  void Ouvrir(const std::string& nom, Intf<IResultat>* erreurs = nullptr, IProgression* progression = nullptr) {
    Intf<IResultat> e;
    Net->LireBaseDepuisFichiers(nom, {}, progression, 0, 0, 0, nullptr, nullptr, e);
    if (erreurs) *erreurs = e;
  }
  void Enregistrer() {
    Intf<IResultat> e;
    Net->Enregistrer(0, 0, 0, nullptr, 0, e);
  }
  uint32_t CreerArticle(const std::string& nom, uint32_t valeur) {
    TypeArticleEssai a;
    a.Nom = nom;
    a.Valeur = valeur;
    return Xi->FArticles->Creer(a);
  }
  // The names of the articles, in number order.
  std::vector<std::string> Noms() const {
    std::vector<std::string> noms;
    for (uint32_t n : Xi->FArticles->Numeros()) {
      TypeArticleEssai a;
      Xi->FArticles->LireArticle(n, &a);
      noms.push_back(a.Nom);
    }
    return noms;
  }

  TPossede<TBaseXiDeuxTables> Xi;
  TPossede<TNetBaseEssai> Net;
  TEvenementsBase Evenements;
};

}  // namespace essai_net
