#pragma once
// The establishment and establishment-kind services.
//
// - No operation asks a right or opens a transaction. Establishments have
//   no deletion.
// - A new establishment is the table's new record (default name, no kind,
//   not sensitive, built as a new base) with the rank and national number
//   given; the rank is stored as given. A second establishment with the
//   same national number, or a second kind with the same label, is refused
//   by the table's unique key.
// - ModifierGenreEtablissement checks its kind (0 detaches it) before the
//   establishment. ModifierCheminExportCarnelis stores the text as it is:
//   nothing here opens it as a path.
// - CreerSurModele creates the kind as received (an empty label included).
//   A kind still named by an establishment cannot be deleted
//   ("Le traitement n'est pas autorisé sur un article par défaut").

#include <cstdint>
#include <string>

#include "model/services/Etablissement_idl.h"
#include "services/ServiceKC.h"

namespace kc {

struct TypeEtablissement;

class TServiceEtablissement : public TImplemente<TServiceKC, IServiceEtablissement> {
 public:
  using TImplemente::TImplemente;

  void Creer(uint32_t ARangEtablissement, const std::string& ANumeroRNE, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroEtablissement, const std::string& ANom) override;
  void ModifierRang(uint32_t ANumeroEtablissement, uint32_t ARangEtablissement) override;
  void ModifierAdresse(uint32_t ANumeroEtablissement, const std::string& AAdresse) override;
  void ModifierGenreEtablissement(uint32_t ANumeroEtablissement, uint32_t ANumeroGenreEtablissement) override;
  void ModifierNumeroRNE(uint32_t ANumeroEtablissement, const std::string& ANumeroRNE) override;
  void ModifierCP(uint32_t ANumeroEtablissement, const std::string& ACodePostal) override;
  void ModifierVille(uint32_t ANumeroEtablissement, const std::string& AVille) override;
  void ModifierTelSecretariat(uint32_t ANumeroEtablissement, const std::string& ATelSecretariat) override;
  void ModifierFax(uint32_t ANumeroEtablissement, const std::string& AFax) override;
  void ModifierOrigineConstruction(uint32_t ANumeroEtablissement,
                                   TypeOrigineConstruction AOrigineConstruction) override;
  void ModifierCheminExportCarnelis(uint32_t ANumeroEtablissement, const std::string& ACheminExportCarnelis) override;
  void ModifierNumeroHebergement(uint32_t ANumeroEtablissement, const std::string& ANumeroHebergement) override;

 protected:
  void DeclarerService() override;

 private:
  // The establishment checked, read, changed and written.
  template <class F>
  void ModifierChamp(uint32_t ANumeroEtablissement, F&& champ);
};

class TServiceGenreEtablissement : public TImplemente<TServiceKC, IServiceGenreEtablissement> {
 public:
  using TImplemente::TImplemente;

  void CreerSurModele(TypeGenreEtablissement& AGenreEtablissement, uint32_t& ANumeroCree) override;
  void Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroGenreEtablissement, const std::string& ALibelle) override;
  void Supprimer(uint32_t ANumeroGenreEtablissement) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
