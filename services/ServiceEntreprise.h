#pragma once
// The services of companies, internship masters, company activities and
// functions within a company.
//
// - No operation asks a right. The owner of a new company or master is the
//   current user's copy (the tables' new record). Strings are stored as
//   given; two companies may bear one name; one company cannot have two
//   masters of the same names (refused by the masters' unique key).
// - A number parameter of a setter (town, country, province, activity,
//   owner, civility, function, company of a master) is checked first, 0
//   allowed: one naming nothing raises EExceptionArticleInexistant and
//   nothing is written. A master's company 0 is refused by his table.
// - Deleting a company or a master, in one transaction: the sent letters
//   and SMS that name him released through their services (called only
//   when one does), his family filings removed through the family service,
//   then the record; while an internship (or, for a company, a master)
//   names him the table refuses and everything is undone.
// - Activities and functions: unique labels (an empty one once); one still
//   named cannot be deleted ("Le traitement n'est pas autorisé sur un
//   article par défaut").

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Entreprise_idl.h"
#include "model/services/Stage_idl.h"
#include "services/ServiceKC.h"

namespace kc {

struct TypeEntreprise;
struct TypeMaitreDeStage;

class TServiceEntreprise : public TImplemente<TServiceKC, IServiceEntreprise> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(uint32_t ANumeroEntreprise) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauEntreprises,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierNom(uint32_t ANumeroEntreprise, const std::string& ANom) override;
  void ModifierAdresse1(uint32_t ANumeroEntreprise, const std::string& AAdresse1) override;
  void ModifierAdresse2(uint32_t ANumeroEntreprise, const std::string& AAdresse2) override;
  void ModifierAdresse3(uint32_t ANumeroEntreprise, const std::string& AAdresse3) override;
  void ModifierAdresse4(uint32_t ANumeroEntreprise, const std::string& AAdresse4) override;
  void ModifierCodePostal(uint32_t ANumeroEntreprise, const std::string& ACodePostal) override;
  void ModifierVille(uint32_t ANumeroEntreprise, uint32_t ANumeroVille) override;
  void ModifierPays(uint32_t ANumeroEntreprise, uint32_t ANumeroPays) override;
  void ModifierProvince(uint32_t ANumeroEntreprise, uint32_t ANumeroProvince) override;
  void ModifierTelephoneFixe(uint32_t ANumeroEntreprise, const std::string& ATelephoneFixe) override;
  void ModifierTelephonePortableIndicatif(uint32_t ANumeroEntreprise,
                                          const std::string& ATelephonePortableIndicatif) override;
  void ModifierTelephonePortableNumero(uint32_t ANumeroEntreprise, const std::string& ATelephonePortableNumero) override;
  void ModifierFax(uint32_t ANumeroEntreprise, const std::string& AFax) override;
  void ModifierActivite(uint32_t ANumeroEntreprise, uint32_t ANumeroActivite) override;
  void ModifierAPE(uint32_t ANumeroEntreprise, const std::string& AAPE) override;
  void ModifierProprietaire(uint32_t ANumeroEntreprise, uint32_t ANumeroProprietaire) override;
  Intf<IResultat> ModifierProprietaireTableau(std::span<const uint32_t> ATableauEntreprise,
                                              uint32_t ANumeroProprietaire,
                                              TypeOptionOperationTableau AOption) override;
  void ModifierCiviliteResponsable(uint32_t ANumeroEntreprise, uint32_t ANumeroCiviliteResponsable) override;
  void ModifierNomResponsable(uint32_t ANumeroEntreprise, const std::string& ANomResponsable) override;
  void ModifierPrenomsResponsable(uint32_t ANumeroEntreprise, const std::string& APrenomsResponsable) override;
  void ModifierFonctionResponsable(uint32_t ANumeroEntreprise, uint32_t ANumeroFonctionResponsable) override;
  void ModifierEmailResponsable(uint32_t ANumeroEntreprise, const std::string& AEmailResponsable) override;
  void ModifierTelephoneFixeResponsable(uint32_t ANumeroEntreprise,
                                        const std::string& ATelephoneFixeResponsable) override;
  void ModifierTelephonePortableIndicatifResponsable(
      uint32_t ANumeroEntreprise, const std::string& ATelephonePortableIndicatifResponsable) override;
  void ModifierTelephonePortableNumeroResponsable(uint32_t ANumeroEntreprise,
                                                  const std::string& ATelephonePortableNumeroResponsable) override;
  void ModifierFaxResponsable(uint32_t ANumeroEntreprise, const std::string& AFaxResponsable) override;

 protected:
  void DeclarerService() override;

 private:
  // `table`'s number checked (0 allowed, none when `table` is null), then
  // the company read, changed and written.
  template <class F>
  void ModifierChamp(uint32_t ANumeroEntreprise, TXiClientServeur_* table, uint32_t ANumero, F&& champ);
};

class TServiceMaitreDeStage : public TImplemente<TServiceKC, IServiceMaitreDeStage> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, const std::string& APrenoms, uint32_t ANumeroEntreprise,
             uint32_t& ANumeroCree) override;
  Intf<IResultat> Supprimer(uint32_t ANumeroMaitreDeStage) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauMaitresDeStage,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierCivilite(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroCivilite) override;
  void ModifierNom(uint32_t ANumeroMaitreDeStage, const std::string& ANom) override;
  void ModifierPrenoms(uint32_t ANumeroMaitreDeStage, const std::string& APrenoms) override;
  void ModifierEmail(uint32_t ANumeroMaitreDeStage, const std::string& AEmail) override;
  void ModifierTelephoneFixe(uint32_t ANumeroMaitreDeStage, const std::string& ATelephoneFixe) override;
  void ModifierTelephonePortableIndicatif(uint32_t ANumeroMaitreDeStage,
                                          const std::string& ATelephonePortableIndicatif) override;
  void ModifierTelephonePortableNumero(uint32_t ANumeroMaitreDeStage,
                                       const std::string& ATelephonePortableNumero) override;
  void ModifierFax(uint32_t ANumeroMaitreDeStage, const std::string& AFax) override;
  void ModifierEntreprise(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroEntreprise) override;
  void ModifierFonction(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroFonction) override;
  void ModifierProprietaire(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroProprietaire) override;
  Intf<IResultat> ModifierProprietaireTableau(std::span<const uint32_t> ATableauMaitreDeStage,
                                              uint32_t ANumeroProprietaire,
                                              TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;

 private:
  template <class F>
  void ModifierChamp(uint32_t ANumeroMaitreDeStage, TXiClientServeur_* table, uint32_t ANumero, F&& champ);
};

class TServiceActiviteEntreprise : public TImplemente<TServiceKC, IServiceActiviteEntreprise> {
 public:
  using TImplemente::TImplemente;

  void Ajouter(const std::string& ANom, uint32_t& ANumeroCree) override;
  void Modifier(uint32_t ANumeroActiviteEntreprise, const std::string& ANom) override;
  void Supprimer(uint32_t ANumeroActiviteEntreprise) override;

 protected:
  void DeclarerService() override;
};

class TServiceFonctionDansEntreprise : public TImplemente<TServiceKC, IServiceFonctionDansEntreprise> {
 public:
  using TImplemente::TImplemente;

  void Ajouter(const std::string& ANom, uint32_t& ANumeroCree) override;
  void Modifier(uint32_t ANumeroFonctionDansEntreprise, const std::string& ANom) override;
  void Supprimer(uint32_t ANumeroFonctionDansEntreprise) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
