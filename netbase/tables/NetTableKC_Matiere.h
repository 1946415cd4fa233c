#pragma once
// "MATIERE": the subjects, in every file version. Their daily and weekly
// maxima count places of the time grid: read into another grid (a
// time-grid conversion manager in the root), they follow its places per
// hour. The table receives no initial article.

#include <cstdint>
#include <string>

#include "model/Couleur.h"
#include "model/MatieresPonderations.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetMatiere {
  uint32_t Ident = 0;
  std::string CodeMatiere;
  std::string Identifiant;
  std::string Libelle;
  std::string NomComplet;
  TColor CouleurMatiere = 0;
  uint32_t CoeffCCCA = 0;
  int32_t MaxHeuresJour = 0;   // places of the grid
  int32_t MaxHeuresHebdo = 0;  // places of the grid
  bool EstPublie = false;
  bool NonImprimable = false;
  uint32_t IdentProprietaire = 0;  // a user copy
};
BOOST_DESCRIBE_STRUCT(TypeNetMatiere, (),
                      (Ident, CodeMatiere, Identifiant, Libelle, NomComplet, CouleurMatiere, CoeffCCCA, MaxHeuresJour,
                       MaxHeuresHebdo, EstPublie, NonImprimable, IdentProprietaire))

// A subject's table over its file record F, with the step that follows a
// change of the time grid.
template <class F>
class TNetMatiere_Base : public TNetXiKCType<TypeMatiere, F> {
 public:
  using TNetXiKCType<TypeMatiere, F>::TNetXiKCType;

 protected:
  // With a conversion manager: each maximum times the base's places per
  // hour, divided by the file's (truncated), at most the places of a day
  // (of a week). Without one, or without the file's places per hour,
  // nothing changes.
  void AdapterGrilleHoraire(TypeMatiere& a);
};

class TNetMatiere : public TNetMatiere_Base<TypeNetMatiere> {
  KC_CLASSE(TNetMatiere, TNetXiKC)

 public:
  using TNetMatiere_Base::TNetMatiere_Base;
  // The owner: zero looked up, 0 when absent or not found (no error).
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMatiere& f, TypeMatiere& a, TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypeMatiere& a, TypeNetMatiere& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Creates nothing: the subjects are the base's own.
class TGestionnaireArticlesInitiauxMatiere : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
};

struct TInstanciateurMatiere {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
