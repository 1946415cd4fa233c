#pragma once
// The product's network tables and the pattern every table descriptor
// follows (a descriptor: the section tag, the current and older file
// records, the tables converting them to and from the data-model record,
// the file version from which the table exists, its initial articles,
// post-read actions and converters).
//
//   TNetXiKC                the product's table: the data-model root and the
//                           two SQL-structure operations (defaults: none);
//   TNetXiKCType<R, F>      a current table over the data-model record R and
//                           the file record F: the codec of F, reading and
//                           writing routed to EnregistrementVersArticle and
//                           ArticleVersEnregistrement;
//   TNetXiKCTypeAncien<R,F> a reader of an older file: reading only, writing
//                           raises;
//   TNetXiTransType<R, F>   the same as TNetXiKCType for the tables shared
//                           with the maker's other products (no SQL
//                           structure).
// Instancier registers one table from its declaration (TDeclarationTable).
//
// The conversions are told the command kind: reading, C for an article read
// from the section, by an article serialiser or created by an "MA"; M for an
// "MA" modification. Writing, M with the article's number for the section
// and an "MA", C with 0 for an article serialiser.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/base/Exception.h"
#include "core/settings/ProduitNorvel.h"
#include "core/text/Format.h"
#include "model/StructureTable.h"
#include "netbase/RacineKC.h"
#include "netbase/CodecEnregistrement.h"
#include "netbase/NetXi.h"

namespace kc {

// Why a conversion runs: creation, modification, deletion (one byte).
enum class TypeNetCommande : uint8_t { C, M, S };

// The command kind of a change kind (kModifCreation ...).
constexpr TypeNetCommande NetCommandeDeGenre(int32_t genre) {
  return genre == kModifModification ? TypeNetCommande::M
         : genre == kModifSuppression ? TypeNetCommande::S
                                      : TypeNetCommande::C;
}

class TNetXiKC : public TNetXiTrans {
  KC_CLASSE(TNetXiKC, TNetXiTrans)

 public:
  TNetXiKC(TNetBaseTrans* base, TXiClientServeur_* xi, std::string nom, TypeVersion premiereVersion,
           std::unique_ptr<TSerialiseurEnregistrement> serialiseur)
      : TNetXiTrans(base, xi, std::move(nom), std::move(premiereVersion), std::move(serialiseur)),
        FBaseXiKC(RacineKC(FBaseXi)) {}

  // Fills the table's SQL structure; `structures` holds those already built
  // by Xi class name. False: the table has none (the default).
  virtual bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& /*structures*/,
                                    TStructureTable& /*structure*/) {
    return false;
  }
  // Sets each column from one file record (nothing by default).
  virtual void RemplirStructureSQL(TStructureTable& /*structure*/, const void* /*enregistrement*/) {}

 protected:
  // The data-model root of the product base (null over another base).
  TBaseXiKC* FBaseXiKC;
};

// The post-read action of a product table.
class TActionPostLectureArticleKC : public TActionPostLectureArticle {
 public:
  explicit TActionPostLectureArticleKC(TBaseXi* baseXi)
      : TActionPostLectureArticle(baseXi), FBaseXiKC(RacineKC(baseXi)) {}

 protected:
  TBaseXiKC* FBaseXiKC;
};

namespace netxikc {

// Reading through the codec of F into R.
template <class Base, class R, class F>
class TLecture : public Base {
 public:
  TLecture(TNetBaseTrans* base, TXiClientServeur_* xi, std::string nom, TypeVersion premiereVersion)
      : Base(base, xi, std::move(nom), std::move(premiereVersion), std::make_unique<TSerialiseurEnregistrementCodec<F>>()) {}

  // The parameter serialiser of the file record.
  ISerialisateurParametre* DeclarerSerialisateur() const { return TCodecEnregistrement<F>::Instance().Serialisateur(); }

  // One article read; an error or null.
  virtual Intf<IResultat> EnregistrementVersArticle(const F& fichier, R& article, TypeNetCommande commande) = 0;

  void ConvertirVersArticleXi(const void* fichier, void* xi, int32_t genre, Intf<IResultat>& erreurs) override {
    Intf<IResultat> e = EnregistrementVersArticle(*static_cast<const F*>(fichier), *static_cast<R*>(xi),
                                                  NetCommandeDeGenre(genre));
    if (!e) return;
    if (!erreurs)
      erreurs = e;
    else
      erreurs->AjouterResultat(e.get());
  }
};

// Reading and writing.
template <class Base, class R, class F>
class TLectureEcriture : public TLecture<Base, R, F> {
 public:
  using TLecture<Base, R, F>::TLecture;

  // One article to write, into a file record just reset; an error or null.
  virtual Intf<IResultat> ArticleVersEnregistrement(const R& article, F& fichier, TypeNetCommande commande,
                                                    uint32_t numero) = 0;

  void ConvertirVersArticleFichier(const void* xi, void* fichier, bool stocke, uint32_t numero,
                                   Intf<IResultat>& erreurs) override {
    Intf<IResultat> e = ArticleVersEnregistrement(*static_cast<const R*>(xi), *static_cast<F*>(fichier),
                                                  stocke ? TypeNetCommande::M : TypeNetCommande::C,
                                                  stocke ? numero : 0);
    if (!e) return;
    if (!erreurs)
      erreurs = e;
    else
      erreurs->AjouterResultat(e.get());
  }
};

}  // namespace netxikc

template <class R, class F>
class TNetXiKCType : public netxikc::TLectureEcriture<TNetXiKC, R, F> {
 public:
  using netxikc::TLectureEcriture<TNetXiKC, R, F>::TLectureEcriture;
};

template <class R, class F>
class TNetXiKCTypeAncien : public netxikc::TLecture<TNetXiKC, R, F> {
 public:
  using netxikc::TLecture<TNetXiKC, R, F>::TLecture;

  // A file of an older format is never written.
  void ConvertirVersArticleFichier(const void*, void*, bool, uint32_t, Intf<IResultat>&) override {
    throw Exception(Format("La table %s lue dans un format antérieur ne peut être écrite", {this->ClassName()}));
  }
};

template <class R, class F>
class TNetXiTransType : public netxikc::TLectureEcriture<TNetXiTrans, R, F> {
 public:
  using netxikc::TLectureEcriture<TNetXiTrans, R, F>::TLectureEcriture;
};

// --- registration of one table

// Builds the table (the base, its Xi table, the tag, the first version).
using TFabriqueNetXi = std::function<TPossede<TNetXi>(TNetBaseTrans*, TXiClientServeur_*, const std::string&,
                                                      const TypeVersion&)>;

template <class T>
TFabriqueNetXi FabriqueNetXi() {
  return [](TNetBaseTrans* base, TXiClientServeur_* xi, const std::string& tag, const TypeVersion& premiere) {
    return TPossede<TNetXi>(Nouveau<T>(base, xi, tag, premiere));
  };
}

// The reader of files older than `Seuil` (three numbers), and the post-read
// action it needs (none when null).
struct TLecteurAncien {
  TypeVersion Seuil;
  TFabriqueNetXi Fabrique;
  std::function<std::unique_ptr<TActionPostLectureArticle>(TBaseXi*)> Action;
};

// The product codes of the base files (the file header's) are those of
// TypeProduitNorvel.

struct TDeclarationTable {
  std::string Tag;
  const std::type_info* ClasseXi = nullptr;  // null: its articles go nowhere
  TFabriqueNetXi Courant;
  // Oldest threshold first.
  std::vector<TLecteurAncien> Anciens;
  // The version from which the table exists (empty: every version) or, for
  // a shared table, by the product that wrote the base (a product absent:
  // every version).
  TypeVersion PremiereVersion;
  std::map<uint32_t, TypeVersion> PremiereVersionParProduit;
  std::function<Intf<IGestionnaireArticlesInitiaux>(TBaseXi*)> Gestionnaire;
  // Registers converters (called with whether an older reader was chosen).
  std::function<void(TDictionnaireConvertisseurs&, bool ancien)> Convertisseurs;
};

// Registers the table in the base: the reader chosen by the file version,
// the table constructed when the file holds it (else its Xi table kept in
// memory), the initial-article manager in every case, the post-read action
// of an older reader of a registered table, the converters. Returns the
// table, or null when the file is older than it.
TNetXi* Instancier(TNetBaseTrans& base, const TDeclarationTable& declaration);

}  // namespace kc
