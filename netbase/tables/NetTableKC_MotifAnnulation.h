#pragma once
// "MOTIFANNULATION": the reasons for cancelling a course, from file version
// 10.0.0.0 on, with the reader of files older than 12.0.0 and the manager
// that keeps exactly one default reason.

#include <cstdint>
#include <string>

#include "model/AnnulationsCours.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetMotifAnnulation {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstDefaut = false;
  std::string LibelleProf;
  std::string LibellePublic;
  std::string LibelleSalle;
  std::string CodeProf;
  std::string CodePublic;
  std::string CodeSalle;
};
BOOST_DESCRIBE_STRUCT(TypeNetMotifAnnulation, (),
                      (Ident, Libelle, EstDefaut, LibelleProf, LibellePublic, LibelleSalle, CodeProf, CodePublic,
                       CodeSalle))

struct TypeNetMotifAnnulationAvant12_0_0 {
  uint32_t Ident = 0;
  std::string Libelle;
  bool EstDefaut = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetMotifAnnulationAvant12_0_0, (), (Ident, Libelle, EstDefaut))

class TNetMotifAnnulation : public TNetXiKCCopie<TypeMotifAnnulation, TypeNetMotifAnnulation> {
  KC_CLASSE(TNetMotifAnnulation, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// The three labels "ANNULÉ", the three codes "ANN." (string table).
class TNetMotifAnnulationAvant12_0_0
    : public TNetXiKCTypeAncien<TypeMotifAnnulation, TypeNetMotifAnnulationAvant12_0_0> {
  KC_CLASSE(TNetMotifAnnulationAvant12_0_0, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMotifAnnulationAvant12_0_0& f, TypeMotifAnnulation& a,
                                            TypeNetCommande) override;
};

// Exactly one default reason: the first found among several (the others
// cleared through the table), else the reason labelled "Annulation" (string
// table) made the default, else one created through the reason service.
// With the no-new-articles flag it only looks.
class TGestionnaireArticlesInitiauxMotifAnnulation : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

struct TInstanciateurMotifAnnulation {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
