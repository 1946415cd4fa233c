#pragma once
// "TYPOLOGIECOURS": the typologies of courses. Every base holds the built-in
// "Aucun"; a new base also "Cours", "TD", "TP" and "Option". Files older
// than 12.0.0 kept a duration and an attendance setting on the typology:
// they are carried over to the course models once the models are read.

#include <cstdint>
#include <map>
#include <string>

#include "model/MatieresPonderations.h"
#include "netbase/NetDonnee.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetTypologieCours {
  uint32_t Ident = 0;
  TColor Couleur = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeNetTypologieCours, (), (Ident, Couleur, Nom))

enum class TypeAppelObligTypologieCoursAvant12_0_0 : uint8_t { aotcNonRenseignee, aotcOui, aotcNon };
BOOST_DESCRIBE_ENUM(TypeAppelObligTypologieCoursAvant12_0_0, aotcNonRenseignee, aotcOui, aotcNon)

struct TypeNetTypologieCoursAvant12_0_0 {
  uint32_t Ident = 0;
  TColor Couleur = 0;
  std::string Nom;
  int32_t Duree = 0;  // in places
  TypeAppelObligTypologieCoursAvant12_0_0 AppelObligatoire = TypeAppelObligTypologieCoursAvant12_0_0::aotcNonRenseignee;
};
BOOST_DESCRIBE_STRUCT(TypeNetTypologieCoursAvant12_0_0, (), (Ident, Couleur, Nom, Duree, AppelObligatoire))

class TNetTypologieCours : public TNetXiKCCopie<TypeTypologieCours, TypeNetTypologieCours> {
  KC_CLASSE(TNetTypologieCours, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetTypologieCoursAvant12_0_0
    : public TNetXiKCTypeAncien<TypeTypologieCours, TypeNetTypologieCoursAvant12_0_0> {
  KC_CLASSE(TNetTypologieCoursAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // Also hands the duration and the attendance to the report below.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetTypologieCoursAvant12_0_0& f, TypeTypologieCours& a,
                                            TypeNetCommande) override;
};

// The durations and attendance settings of the typologies of a file older
// than 12.0.0, carried over to the course models through the model service:
// after "MODELECOURS" has been read, or, when the file had no such section
// (files older than 8.0.5.0), once the whole base has been read.
class TReportDureeEtPresenceObligDeTypologieSurModeleCours
    : public TImplemente<TObjetInterfacable, IConvertisseurPostTable, IConvertisseurPostLecture> {
 public:
  static constexpr const char* kNom = "ReporterDureeDeTypologieSurModeleAvant12_0_0";

  explicit TReportDureeEtPresenceObligDeTypologieSurModeleCours(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  void Ajouter(uint32_t identTypologie, int32_t duree, TypeAppelObligTypologieCoursAvant12_0_0 appel) {
    FDurees[identTypologie] = duree;
    FPresences[identTypologie] = appel;
  }
  // Existing models take the duration of their typology; each typology that
  // no model uses gets a new model "Modèle<n>" with its duration and, for
  // aotcOui, attendance required. The model service's exceptions pass.
  void ConvertirPostTable();
  void Executer(const std::type_info&, Intf<IResultat>&) override { ConvertirPostTable(); }
  void Executer(Intf<IResultat>&) override {
    if (!FFait) ConvertirPostTable();
  }

 private:
  TBaseXi* FBaseXiKC;
  std::map<uint32_t, int32_t> FDurees;
  std::map<uint32_t, TypeAppelObligTypologieCoursAvant12_0_0> FPresences;
  bool FFait = false;
};

// "Aucun" in every base (unless it may receive no article); in an empty
// table also "Cours", "TD", "TP" and "Option". Each is marked built in.
class TGestionnaireArticlesInitiauxTypologieCours : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
  void CreerArticlesParDefaut(uint32_t nombreAvant) override;
};

struct TInstanciateurTypologieCours {
  static TDeclarationTable Declaration(TBaseXi* base);
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration(base.BaseXi())); }
};

}  // namespace kc
