#pragma once
// "COURS": the courses. Files older than 12.0.0 had one weighting and kept
// the memo in "MEMOCOURS"; files older than 10.0.0 had one state fewer.
// Every reader converts the course's place when the base is read into
// another week grid (a time-grid conversion manager in the root).

#include <cstdint>
#include <string>

#include "model/Cours.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetCours {
  uint32_t Ident = 0;
  TypeParenteCours ParenteCours = TypeParenteCours::CoursPere;
  TypeEtatCours Etat = TypeEtatCours::EnEchec;
  TypeDomaine DomaineCours;
  TypeDomaine DomainePotentiel;
  bool CoursMobile = false;
  TypeEnsembleCompactabilite Compactabilite;
  TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
  int32_t Place = 0;  // the grid's number of places: not placed
  int32_t Duree = 0;  // in places
  int32_t NombreSemaines = 0;
  uint32_t IdentMatiere = 0;
  uint32_t IdentPonderationAvantApport = 0;
  uint32_t IdentPonderationApresApport = 0;
  uint32_t IdentPonderationT2 = 0;
  uint32_t IdentTypologie = 0;
  uint32_t IdentRegroupement = 0;
  TypeRaisonEchec RaisonEchec = TypeRaisonEchec::Indetermine;  // always written Indetermine, never read
  TColor Couleur = 0;
  TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;
  uint32_t IdentProprietaire = 0;
  uint32_t IdentMemo = 0;  // written 0
  uint32_t EffectifCours = 0;
  TypeGenreModifiant GenreCreateur = TypeGenreModifiant::dmUtilisateur;
  uint32_t IdentCreateur = 0;
  TypeGenreModifiant GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;
  uint32_t IdentDernierModifiant = 0;
  TDateTime DateModif;
  uint32_t DerniereModif = 0;
  uint32_t IdentSite = 0;
  TypeStatusExportationCarnelis StatusExportationCarnelis = TypeStatusExportationCarnelis::SCR_ExporterNotation;
  bool RespecterPauses = false;
  bool AppelOblig = false;
  std::string Memo;
};
BOOST_DESCRIBE_STRUCT(TypeNetCours, (),
                      (Ident, ParenteCours, Etat, DomaineCours, DomainePotentiel, CoursMobile, Compactabilite,
                       Fractionnement, Place, Duree, NombreSemaines, IdentMatiere, IdentPonderationAvantApport,
                       IdentPonderationApresApport, IdentPonderationT2, IdentTypologie, IdentRegroupement,
                       RaisonEchec, Couleur, Protection, IdentProprietaire, IdentMemo, EffectifCours, GenreCreateur,
                       IdentCreateur, GenreDernierModifiant, IdentDernierModifiant, DateModif, DerniereModif,
                       IdentSite, StatusExportationCarnelis, RespecterPauses, AppelOblig, Memo))

// The states before 10.0.0.
enum class TypeEtatCoursAvant_10_0_0 : uint8_t { _EnEchec, _Impose, _Pose, _APoser, _NonPlacable };
BOOST_DESCRIBE_ENUM(TypeEtatCoursAvant_10_0_0, _EnEchec, _Impose, _Pose, _APoser, _NonPlacable)

// The record of files from 10.0.0 and older than 12.0.0, and the one of
// older files, whose state is the raw byte of a TypeEtatCoursAvant_10_0_0
// (any value is read: those past _NonPlacable become NonPlacable): the same
// fields but for the state's type.
#define KC_CHAMPS_COURS_AVANT12(TYPE_ETAT)                                                             \
  uint32_t Ident = 0;                                                                                  \
  TypeParenteCours ParenteCours = TypeParenteCours::CoursPere;                                         \
  TYPE_ETAT Etat{};                                                                                    \
  TypeDomaine DomaineCours;                                                                            \
  TypeDomaine DomainePotentiel;                                                                        \
  bool CoursMobile = false;                                                                            \
  TypeEnsembleCompactabilite Compactabilite;                                                           \
  TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;                  \
  int32_t Place = 0;                                                                                   \
  int32_t Duree = 0;                                                                                   \
  int32_t NombreSemaines = 0;                                                                          \
  uint32_t IdentMatiere = 0;                                                                           \
  uint32_t IdentPonderation = 0; /* both weightings */                                                 \
  uint32_t IdentPonderationT2 = 0;                                                                     \
  uint32_t IdentTypologie = 0;                                                                         \
  uint32_t IdentRegroupement = 0;                                                                      \
  TypeRaisonEchec RaisonEchec = TypeRaisonEchec::Indetermine;                                          \
  TColor Couleur = 0;                                                                                  \
  TypeProtectionAcces Protection = TypeProtectionAcces::AccesLibre;                                    \
  uint32_t IdentProprietaire = 0;                                                                      \
  uint32_t IdentMemo = 0; /* in "MEMOCOURS" */                                                         \
  uint32_t EffectifCours = 0;                                                                          \
  TypeGenreModifiant GenreCreateur = TypeGenreModifiant::dmUtilisateur;                                \
  uint32_t IdentCreateur = 0;                                                                          \
  TypeGenreModifiant GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;                        \
  uint32_t IdentDernierModifiant = 0;                                                                  \
  TDateTime DateModif;                                                                                 \
  uint32_t DerniereModif = 0;                                                                          \
  uint32_t IdentSite = 0;                                                                              \
  TypeStatusExportationCarnelis StatusExportationCarnelis = TypeStatusExportationCarnelis::SCR_ExporterNotation; \
  bool RespecterPauses = false;                                                                        \
  bool AppelOblig = false;
#define KC_NOMS_CHAMPS_COURS_AVANT12                                                                   \
  (Ident, ParenteCours, Etat, DomaineCours, DomainePotentiel, CoursMobile, Compactabilite, Fractionnement, \
   Place, Duree, NombreSemaines, IdentMatiere, IdentPonderation, IdentPonderationT2, IdentTypologie,    \
   IdentRegroupement, RaisonEchec, Couleur, Protection, IdentProprietaire, IdentMemo, EffectifCours,    \
   GenreCreateur, IdentCreateur, GenreDernierModifiant, IdentDernierModifiant, DateModif, DerniereModif, \
   IdentSite, StatusExportationCarnelis, RespecterPauses, AppelOblig)

struct TypeNetCoursAvant12_0_0 {
  KC_CHAMPS_COURS_AVANT12(TypeEtatCours)
};
BOOST_DESCRIBE_STRUCT(TypeNetCoursAvant12_0_0, (), KC_NOMS_CHAMPS_COURS_AVANT12)

struct TypeNetCoursAvant10_0_0 {
  KC_CHAMPS_COURS_AVANT12(uint8_t)
};
BOOST_DESCRIBE_STRUCT(TypeNetCoursAvant10_0_0, (), KC_NOMS_CHAMPS_COURS_AVANT12)

// The reading shared by the three readers, over the file record F: the
// fields copied, the references resolved (defaults as the table says), the
// place converted to the base's grid.
template <class F, class Base>
class TNetCours_Base : public Base {
 public:
  using Base::Base;

 protected:
  // Everything but the weightings and the memo; the state as given.
  Intf<IResultat> LireCours(const F& f, TypeCours& a, TypeEtatCours etat);
  // The weighting ident resolved: required, the table's default otherwise.
  uint32_t Ponderation(uint32_t ident, Intf<IResultat>& e);
  // With a time-grid conversion manager: the duration and place in the new
  // grid, the position handed to the manager, the course read unplaced.
  void ConvertirGrilleHoraire(TypeCours& a);
};

class TNetCours : public TNetCours_Base<TypeNetCours, TNetXiKCType<TypeCours, TypeNetCours>> {
  KC_CLASSE(TNetCours, TNetXiKC)

 public:
  using TNetCours_Base::TNetCours_Base;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetCours& f, TypeCours& a, TypeNetCommande) override;
  // A local course is not written ("Cours local"); RaisonEchec and IdentMemo
  // are 0.
  Intf<IResultat> ArticleVersEnregistrement(const TypeCours& a, TypeNetCours& f, TypeNetCommande,
                                            uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// Files older than 12.0.0 (from 10.0.0), and older than 10.0.0.
template <class F>
class TNetCoursAvant12 : public TNetCours_Base<F, TNetXiKCTypeAncien<TypeCours, F>> {
 public:
  using TNetCours_Base<F, TNetXiKCTypeAncien<TypeCours, F>>::TNetCours_Base;
  // The one weighting on both; the memo from the store of "MEMOCOURS" (kept
  // waiting when the store does not hold it yet).
  Intf<IResultat> EnregistrementVersArticle(const F& f, TypeCours& a, TypeNetCommande) override;
};

class TNetCoursAvant12_0_0 : public TNetCoursAvant12<TypeNetCoursAvant12_0_0> {
  KC_CLASSE(TNetCoursAvant12_0_0, TNetXiKC)

 public:
  using TNetCoursAvant12::TNetCoursAvant12;
};

class TNetCoursAvant10_0_0 : public TNetCoursAvant12<TypeNetCoursAvant10_0_0> {
  KC_CLASSE(TNetCoursAvant10_0_0, TNetXiKC)

 public:
  using TNetCoursAvant12::TNetCoursAvant12;
};

// _EnEchec, _Impose, _Pose, _APoser as their namesakes, any other value
// NonPlacable.
TypeEtatCours EtatCoursDepuis(TypeEtatCoursAvant_10_0_0 etat);
// The same from the stored byte.
TypeEtatCours EtatCoursDepuis(uint8_t etat);

struct TInstanciateurCours {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
