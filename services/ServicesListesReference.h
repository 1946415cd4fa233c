#pragma once
// The services of the twelve reference lists that people and internship
// records point to: insurances, mutual insurers, contribution reasons,
// admission modes, civilities, benefits in kind, professions, family
// situations, kinship links, provinces, countries and places. Each creates,
// renames and deletes the entries of its table; uniqueness of the labels is
// the table's (case ignored, accents not), creations and changes open no
// transaction.
//
// What sets them apart is the deletion of an entry that records point to:
// - insurances, mutual insurers, contribution reasons: in one transaction
//   the students are detached through the student service (whose right is
//   asked), then the entry goes; their arrays under OOT_AnnulerSiErreur run
//   in one transaction, so a failure undoes every element;
// - civilities: refused with TResultatBaseArticleParDefaut;
// - benefits in kind: refused with TResultatBaseSuppressionElementImpossible
//   while an internship names it;
// - admission modes, professions, family situations, kinship links,
//   provinces, countries, places: refused with
//   TResultatBaseSuppressionElementImpossible.
// Only the kinship links ask rights (those over guardians): without them an
// operation raises "Droits insuffisants" before it changes anything.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/ListesReference_idl.h"
#include "services/DroitsPersonnes.h"
#include "services/ServiceKC.h"

namespace kc {

// The four lists of names whose interfaces have the same shape.
#define KC_SERVICE_LISTE_NOMS(N, NUMERO, TABLEAU)                                                               \
  class TService##N : public TImplemente<TServiceKC, IService##N> {                                           \
   public:                                                                                                   \
    using TImplemente::TImplemente;                                                                          \
    void Creer(const std::string& ANom, uint32_t& ANumeroCree) override;                                     \
    void ModifierNom(uint32_t NUMERO, const std::string& ANom) override;                                     \
    void Supprimer(uint32_t NUMERO) override;                                                                \
    Intf<IResultat> SupprimerTableau(std::span<const uint32_t> TABLEAU, TypeOptionOperationTableau AOption) override; \
                                                                                                             \
   protected:                                                                                                \
    void DeclarerService() override;                                                                         \
  };

KC_SERVICE_LISTE_NOMS(Assurance, ANumeroAssurance, ATableauAssurances)
KC_SERVICE_LISTE_NOMS(Mutuelle, ANumeroMutuelle, ATableauMutuelles)
KC_SERVICE_LISTE_NOMS(MotifCotisation, ANumeroMotifCotisation, ATableauMotifsCotisation)
KC_SERVICE_LISTE_NOMS(Civilite, ANumeroCivilite, ATableauCivilites)
#undef KC_SERVICE_LISTE_NOMS

class TServiceModaliteAdmission : public TImplemente<TServiceKC, IServiceModaliteAdmission> {
 public:
  using TImplemente::TImplemente;
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroModaliteAdmission, const std::string& ALibelleModalite) override;
  void Supprimer(uint32_t ANumeroModaliteAdmission) override;

 protected:
  void DeclarerService() override;
};

class TServiceAvantageEnNature : public TImplemente<TServiceKC, IServiceAvantageEnNature> {
 public:
  using TImplemente::TImplemente;
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroAvantageEnNature, const std::string& ALibelle) override;
  void Supprimer(uint32_t ANumeroAvantageEnNature) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauAvantagesEnNature,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceProfession : public TImplemente<TServiceKC, IServiceProfession> {
 public:
  using TImplemente::TImplemente;
  // The record as given; the table gives its Ident (written back).
  void CreerSurModele(TypeProfession& AProfession, uint32_t& ANumeroCree) override;
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroProfession, const std::string& ALibelle) override;
  void Supprimer(uint32_t ANumeroProfession) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauProfessions,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceSituation : public TImplemente<TServiceKC, IServiceSituation> {
 public:
  using TImplemente::TImplemente;
  void CreerSurModele(TypeSituation& ASituation, uint32_t& ANumeroCree) override;
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroSituation, const std::string& ALibelle) override;
  void Supprimer(uint32_t ANumeroSituation) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauSituations,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

class TServiceLienParente : public TImplemente<TServiceKC, IServiceLienParente> {
 public:
  using TImplemente::TImplemente;
  // Creations need the right to create guardians, changes the right to
  // modify them, deletions the right to delete them (asked before the
  // first element of an array).
  void CreerSurModele(TypeLienParente& ALienParente, uint32_t& ANumeroCree) override;
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  // The stored Ident is kept and handed back in the record.
  void Modifier(uint32_t ANumeroLienParente, TypeLienParente& ALienParente) override;
  void ModifierLibelle(uint32_t ANumeroLienParente, const std::string& ALibelle) override;
  void Supprimer(uint32_t ANumeroLienParente) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauLiensParente,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  virtual bool PossedeDroit(TypeDroitPersonne ADroit) { return DroitPersonneCourant(ADroit); }

 private:
  void ExigerDroit(TypeDroitPersonne ADroit);
};

class TServiceProvince : public TImplemente<TServiceKC, IServiceProvince> {
 public:
  using TImplemente::TImplemente;
  void Creer(const std::string& ANom, uint32_t& ANumeroCree) override;
  void Modifier(uint32_t ANumeroProvince, const std::string& ANomProvince) override;
  void Supprimer(uint32_t ANumeroProvince) override;

 protected:
  void DeclarerService() override;
};

class TServicePays : public TImplemente<TServiceKC, IServicePays> {
 public:
  using TImplemente::TImplemente;
  void Creer(const std::string& ANom, const std::string& ANationalite, const std::string& ACode,
             uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroPays, const std::string& ANomPays) override;
  void ModifierNationalite(uint32_t ANumeroPays, const std::string& ANationalitePays) override;
  void ModifierCode(uint32_t ANumeroPays, const std::string& ACodePays) override;
  void Supprimer(uint32_t ANumeroPays) override;

 protected:
  void DeclarerService() override;
};

class TServiceLieu : public TImplemente<TServiceKC, IServiceLieu> {
 public:
  using TImplemente::TImplemente;
  // A country number that names no country (0 is none) is refused before
  // anything is written.
  void Creer(const std::string& ALibelle, uint32_t ANumeroPays, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroLieu, const std::string& ALibelle) override;
  void ModifierPays(uint32_t ANumeroLieu, uint32_t ANumeroPays) override;
  Intf<IResultat> ModifierPaysTableau(std::span<const uint32_t> ATableauLieux, uint32_t ANumeroPays,
                                      TypeOptionOperationTableau AOption) override;
  void Supprimer(uint32_t ANumeroLieu) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
