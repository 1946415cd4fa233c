/*
 * Converts teaching programmes, their contents, their assignments and their web links between flat
 * records and model articles. A record names another row by ident while the article holds a
 * number, so the converter classes translate references instead of copying them.
 * EnregistrementVersArticle goes from the stored record to the article, ArticleVersEnregistrement
 * goes back, and the classes that override the two SQL methods also describe and fill a table for
 * export. The contents have two record layouts, read by one shared template that settles the
 * missing delay at compile time. The instantiator structs at the end give one entry point per
 * table, taking the base to work on.
 */
#pragma once
// The teaching programmes: "PRO" (a programme of a resource), "CTN" (its
// contents), "RELATIONPROGRAMMERESSOURCE" (a programme assigned to a
// resource for a subject), from file version 7.0.0.0 on; "URL" (web links)
// and "RELATIONURLPROGRAMMECONTENU" (the links of a content), from
// 12.0.0.0 on, without SQL structure. Contents of files older than 12.0.0
// had no delay: they get -1.

#include <cstdint>
#include <string>

#include "model/Programmes.h"
#include "model/RelationsMatieres.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetProgramme {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t IdentRessource = 0;
  bool EstDeploye = false;  // not held by the data model: written False
};
// Boost.Describe exposes just the members listed here, so a field added to the struct must be
// added to this list as well or code that walks the description will not see it.
BOOST_DESCRIBE_STRUCT(TypeNetProgramme, (), (Ident, Nom, IdentRessource, EstDeploye))

class TNetProgramme : public TNetXiKCType<TypeProgramme, TypeNetProgramme> {
  KC_CLASSE(TNetProgramme, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetProgramme& f, TypeProgramme& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeProgramme& a, TypeNetProgramme& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  // The record arrives as an untyped pointer, so the compiler cannot check that it really is a
  // TypeNetProgramme; the caller has to guarantee it.
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Current layout of a content. Delai is the one field that the older layout lacks, and its
// presence is what the shared converter tests.
struct TypeNetProgrammeContenu {
  uint32_t Ident = 0;
  uint32_t IdentProgramme = 0;
  std::string Nom;
  std::string Description;
  int32_t NbSeance = 0;
  int32_t NoOrdre = 0;
  int32_t Delai = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetProgrammeContenu, (), (Ident, IdentProgramme, Nom, Description, NbSeance, NoOrdre, Delai))

struct TypeNetProgrammeContenuAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentProgramme = 0;
  std::string Nom;
  std::string Description;
  int32_t NbSeance = 0;
  int32_t NoOrdre = 0;
};
// Keep Delai out of this layout: with it, the shared converter would read a delay from the record
// instead of setting -1.
BOOST_DESCRIBE_STRUCT(TypeNetProgrammeContenuAvant12_0_0, (), (Ident, IdentProgramme, Nom, Description, NbSeance, NoOrdre))

// The programme required both ways; the older record's delay is -1.
template <class F, template <class, class> class B>
class TNetProgrammeContenu_Base : public B<TypeProgrammeContenu, F> {
 public:
  using B<TypeProgrammeContenu, F>::B;
  // Serves both layouts, so a field they have in common is copied in one place. The result starts
  // empty, is handed to the reference lookup and is returned as that lookup left it.
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeProgrammeContenu& a, TypeNetCommande) override {
    Intf<IResultat> e;
    a.Ident = f.Ident;
    a.Nom = f.Nom;
    a.Description = f.Description;
    a.NbSeance = f.NbSeance;
    a.NoOrdre = f.NoOrdre;
    // The test depends on the template parameter F, so the branch not taken is never instantiated
    // and the older record compiles without the field. A current record holding 14 gives 14, while
    // an older one gives -1.
    if constexpr (requires { f.Delai; })
      a.Delai = f.Delai;
    else
      a.Delai = -1;
    // The record holds the programme's ident and the article its number, hence a lookup in the
    // programme table instead of a copy. The members need "this->" because the base class depends
    // on the template parameters.
    a.NoProgramme = ResoudreReference(TableKC<TXiProgramme>(this->FBaseXiKC), f.IdentProgramme, true, this->FXi, e);
    return e;
  }
};

// Built on TNetXiKCType and the only one of the two content classes to override the conversion
// back to a record and the SQL methods.
class TNetProgrammeContenu : public TNetProgrammeContenu_Base<TypeNetProgrammeContenu, TNetXiKCType> {
  KC_CLASSE(TNetProgrammeContenu, TNetXiKC)

 public:
  using TNetProgrammeContenu_Base::TNetProgrammeContenu_Base;
  Intf<IResultat> ArticleVersEnregistrement(const TypeProgrammeContenu& a, TypeNetProgrammeContenu& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Adds nothing to the shared reading code but the older record type and the TNetXiKCTypeAncien
// base. It declares no conversion back to a record.
class TNetProgrammeContenuAvant12_0_0
    : public TNetProgrammeContenu_Base<TypeNetProgrammeContenuAvant12_0_0, TNetXiKCTypeAncien> {
  KC_CLASSE(TNetProgrammeContenuAvant12_0_0, TNetXiKC)

 public:
  using TNetProgrammeContenu_Base::TNetProgrammeContenu_Base;
};

// One row ties a programme to a resource, so a programme assigned to three resources takes three
// rows, each with its own Ident.
struct TypeNetRelationProgrammeRessource {
  uint32_t Ident = 0;
  uint32_t IdentProgramme = 0;
  // Because 0 stands for no subject, code that follows this ident has to accept 0 as a normal
  // value, unlike the programme and the resource beside it.
  uint32_t IdentMatiere = 0;  // 0: none
  uint32_t IdentRessource = 0;
  uint32_t IdentRPR = 0;  // carried unchanged
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationProgrammeRessource, (),
                      (Ident, IdentProgramme, IdentMatiere, IdentRessource, IdentRPR))

// The programme and the resource required, the subject optional.
class TNetRelationProgrammeRessource
    : public TNetXiKCType<TypeRelationProgrammeRessource, TypeNetRelationProgrammeRessource> {
  KC_CLASSE(TNetRelationProgrammeRessource, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationProgrammeRessource& f,
                                            TypeRelationProgrammeRessource& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationProgrammeRessource& a,
                                            TypeNetRelationProgrammeRessource& f, TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Holds no reference to another table, which is why TNetURL can leave its conversions to
// TNetXiKCCopie and override none.
struct TypeNetURL {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetURL, (), (Ident, Nom))

class TNetURL : public TNetXiKCCopie<TypeURL, TypeNetURL> {
  KC_CLASSE(TNetURL, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
};

// A pure link row: it has no data besides its own ident and the two ends. A content with several
// links has one row per link, and a link can serve several contents.
struct TypeNetRelationURLProgrammeContenu {
  uint32_t Ident = 0;
  uint32_t IdentProgrammeContenu = 0;
  uint32_t IdentURL = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationURLProgrammeContenu, (), (Ident, IdentProgrammeContenu, IdentURL))

// Both references required.
class TNetRelationURLProgrammeContenu
    : public TNetXiKCType<TypeRelationURLProgrammeContenu, TypeNetRelationURLProgrammeContenu> {
  KC_CLASSE(TNetRelationURLProgrammeContenu, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationURLProgrammeContenu& f,
                                            TypeRelationURLProgrammeContenu& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationURLProgrammeContenu& a,
                                            TypeNetRelationURLProgrammeContenu& f, TypeNetCommande, uint32_t) override;
};

// Has a static function and no state, so callers name the type and pass the base without creating
// an object. The four structs below follow the same shape.
struct TInstanciateurProgramme {
  static TNetXi* Instancier(TNetBaseTrans& base);
};
struct TInstanciateurProgrammeContenu {
  static TNetXi* Instancier(TNetBaseTrans& base);
};
struct TInstanciateurRelationProgrammeRessource {
  static TNetXi* Instancier(TNetBaseTrans& base);
};
struct TInstanciateurURL {
  static TNetXi* Instancier(TNetBaseTrans& base);
};
struct TInstanciateurRelationURLProgrammeContenu {
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
