#pragma once
// "ANNULATIONCOURS": the cancelled courses, from file version 10.0.0.0 on,
// with the readers of files older than 10.0.1, 11.0.0 and 12.0.0.

#include <cstdint>

#include "model/AnnulationsCours.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

// The modifier's genre is a plain byte (TypeGenreModifiant), checked when
// converted so that a bad one refuses its article alone.
struct TypeNetAnnulationCours {
  uint32_t Ident = 0;
  uint32_t IdentCours = 0;
  TypeDomaine DomaineAnnulation;
  int32_t Place = 0;
  int32_t Duree = 0;
  uint32_t IdentMatiere = 0;
  uint32_t IdentTypologie = 0;
  uint32_t IdentSite = 0;
  uint32_t IdentPonderationAvantApport = 0;
  uint32_t IdentPonderationApresApport = 0;
  uint32_t IdentPonderationT2 = 0;
  uint32_t IdentMotifAnnulation = 0;
  TDateTime DateAnnulation;
  uint8_t GenreModifiant = 0;
  uint32_t IdentModifiant = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAnnulationCours, (),
                      (Ident, IdentCours, DomaineAnnulation, Place, Duree, IdentMatiere, IdentTypologie, IdentSite,
                       IdentPonderationAvantApport, IdentPonderationApresApport, IdentPonderationT2,
                       IdentMotifAnnulation, DateAnnulation, GenreModifiant, IdentModifiant))

// Files from 11.0.0: one weighting for before and after the contribution.
struct TypeNetAnnulationCoursAvant12_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentCours = 0;
  TypeDomaine DomaineAnnulation;
  int32_t Place = 0;
  int32_t Duree = 0;
  uint32_t IdentMatiere = 0;
  uint32_t IdentTypologie = 0;
  uint32_t IdentSite = 0;
  uint32_t IdentPonderation = 0;
  uint32_t IdentPonderationT2 = 0;
  uint32_t IdentMotifAnnulation = 0;
  TDateTime DateAnnulation;
  uint8_t GenreModifiant = 0;
  uint32_t IdentModifiant = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAnnulationCoursAvant12_0_0, (),
                      (Ident, IdentCours, DomaineAnnulation, Place, Duree, IdentMatiere, IdentTypologie, IdentSite,
                       IdentPonderation, IdentPonderationT2, IdentMotifAnnulation, DateAnnulation, GenreModifiant,
                       IdentModifiant))

// Files from 10.0.1: no second weighting.
struct TypeNetAnnulationCoursAvant11_0_0 {
  uint32_t Ident = 0;
  uint32_t IdentCours = 0;
  TypeDomaine DomaineAnnulation;
  int32_t Place = 0;
  int32_t Duree = 0;
  uint32_t IdentMatiere = 0;
  uint32_t IdentTypologie = 0;
  uint32_t IdentSite = 0;
  uint32_t IdentPonderation = 0;
  uint32_t IdentMotifAnnulation = 0;
  TDateTime DateAnnulation;
  uint8_t GenreModifiant = 0;
  uint32_t IdentModifiant = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAnnulationCoursAvant11_0_0, (),
                      (Ident, IdentCours, DomaineAnnulation, Place, Duree, IdentMatiere, IdentTypologie, IdentSite,
                       IdentPonderation, IdentMotifAnnulation, DateAnnulation, GenreModifiant, IdentModifiant))

// Files before 10.0.1: no course either.
struct TypeNetAnnulationCoursAvant10_0_1 {
  uint32_t Ident = 0;
  TypeDomaine DomaineAnnulation;
  int32_t Place = 0;
  int32_t Duree = 0;
  uint32_t IdentMatiere = 0;
  uint32_t IdentTypologie = 0;
  uint32_t IdentSite = 0;
  uint32_t IdentPonderation = 0;
  uint32_t IdentMotifAnnulation = 0;
  TDateTime DateAnnulation;
  uint8_t GenreModifiant = 0;
  uint32_t IdentModifiant = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetAnnulationCoursAvant10_0_1, (),
                      (Ident, DomaineAnnulation, Place, Duree, IdentMatiere, IdentTypologie, IdentSite,
                       IdentPonderation, IdentMotifAnnulation, DateAnnulation, GenreModifiant, IdentModifiant))

// What every reader does: the subject and the typology required, the other
// references optional, no default; a single weighting given to both; before
// 11.0.0 the second weighting is the weighting table's default one; before
// 10.0.1 no course. Only the current reader follows a change of time grid.
template <class F>
class TNetAnnulationCours_Base : public TNetXiKCType<TypeAnnulationCours, F> {
 public:
  using TNetXiKCType<TypeAnnulationCours, F>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeAnnulationCours& a, TypeNetCommande) override;
  // Older readers never write.
  Intf<IResultat> ArticleVersEnregistrement(const TypeAnnulationCours&, F&, TypeNetCommande, uint32_t) override {
    throw Exception(Format("La table %s lue dans un format antérieur ne peut être écrite", {this->ClassName()}));
  }

 protected:
  // With a conversion manager: the duration in the new places per hour, the
  // place moved into the new grid (the grid's number of places when it has
  // no room there).
  void ConvertirGrilleHoraire(TypeAnnulationCours& a);
};

class TNetAnnulationCours : public TNetAnnulationCours_Base<TypeNetAnnulationCours> {
  KC_CLASSE(TNetAnnulationCours, TNetXiKC)

 public:
  using TNetAnnulationCours_Base::TNetAnnulationCours_Base;
  Intf<IResultat> ArticleVersEnregistrement(const TypeAnnulationCours& a, TypeNetAnnulationCours& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

class TNetAnnulationCoursAvant12_0_0 : public TNetAnnulationCours_Base<TypeNetAnnulationCoursAvant12_0_0> {
  KC_CLASSE(TNetAnnulationCoursAvant12_0_0, TNetXiKC)

 public:
  using TNetAnnulationCours_Base::TNetAnnulationCours_Base;
};
class TNetAnnulationCoursAvant11_0_0 : public TNetAnnulationCours_Base<TypeNetAnnulationCoursAvant11_0_0> {
  KC_CLASSE(TNetAnnulationCoursAvant11_0_0, TNetXiKC)

 public:
  using TNetAnnulationCours_Base::TNetAnnulationCours_Base;
};
class TNetAnnulationCoursAvant10_0_1 : public TNetAnnulationCours_Base<TypeNetAnnulationCoursAvant10_0_1> {
  KC_CLASSE(TNetAnnulationCoursAvant10_0_1, TNetXiKC)

 public:
  using TNetAnnulationCours_Base::TNetAnnulationCours_Base;
};

struct TInstanciateurAnnulationCours {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
