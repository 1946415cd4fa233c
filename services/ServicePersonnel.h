#pragma once
// The staff service: ushers and copies of users, their civil identity and
// telephones, their login to the web spaces (services/IdentitesPersonnes.h),
// their CAS identifier and the rooms in an usher's care.
//
// - A new staff member is an usher with the usher's web space, the base's
//   default SMS prefix and a login record: login from his surname (numbered
//   2, 3... while another staff member holds it), a generated password;
//   record and login are made in one transaction.
// - Rights: called from another process, the changes of logins, passwords,
//   web spaces and CAS identifiers (and their arrays) need the connected
//   user to administer the current data server, else "Droits insuffisants"
//   before anything is read; the other operations, and every call made
//   inside the data server, ask none.
// - A web space is given only to a staff member whose current password has
//   the length setting's characters; else nothing changes and nothing is
//   raised. The clear password is only counted: never returned, journalled
//   or put in a message.
// - Only rooms become an usher's rooms: any other resource refuses the whole
//   call ("Contexte d'appel incorrect") before any relation is made; room
//   groups and rooms already associated are skipped.
// - Deleting a staff member, in one transaction: an usher's rooms, the sent
//   letters and SMS that name him (through their services, called only when
//   one does), an usher's login and CAS records, then the record. A user
//   copy's records belong to the users base and stay.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/services/Personnel_idl.h"
#include "services/IdentitesPersonnes.h"
#include "services/ServiceKC.h"

namespace kc {

class TServicePersonnel : public TImplemente<TServiceKC, IServicePersonnel> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, const std::string& APrenoms, uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumeroPersonnel) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauPersonnels,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierCivilite(uint32_t ANumeroPersonnel, uint32_t ANumeroCivilite) override;
  void ModifierNom(uint32_t ANumeroPersonnel, const std::string& ANom) override;
  void ModifierPrenoms(uint32_t ANumeroPersonnel, const std::string& APrenoms) override;
  void ModifierEmail(uint32_t ANumeroPersonnel, const std::string& AEmail) override;
  void ModifierTelephoneFixe(uint32_t ANumeroPersonnel, const std::string& ATelephoneFixe) override;
  void ModifierTelephonePortableIndicatif(uint32_t ANumeroPersonnel,
                                         const std::string& ATelephonePortableIndicatif) override;
  void ModifierTelephonePortableNumero(uint32_t ANumeroPersonnel, const std::string& ATelephonePortableNumero) override;
  void ModifierIdentifiantConnexion(uint32_t ANumeroPersonnel, const TypeLoginChiffre& AIdentifiant) override;
  void ModifierMotDePasse(uint32_t ANumeroPersonnel, const TypeMotDePasseChiffre& AMotDePasse,
                          bool AMasquerMDP) override;
  Intf<IResultat> ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauPersonnels,
                                              const TypeMotDePasseChiffre& AMotDePasse, bool AMasquerMDP,
                                              TypeOptionOperationTableau AOption) override;
  void ModifierEspacePNet(uint32_t ANumeroPersonnel, TypeEspacePointNet AEspacePNet) override;
  Intf<IResultat> ModifierEspacePNetDuTableau(std::span<const uint32_t> ATableauPersonnels,
                                              TypeEspacePointNet AEspacePNet,
                                              TypeOptionOperationTableau AOption) override;
  // 1 to 54 characters, drawn without repetition among the digits 2-9 and
  // the letters without i, l, o in either case.
  Intf<IResultat> GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau, int32_t ANbCaracteres,
                                                          TypeOptionOperationTableau AOption) override;
  void AssocierLesSalles(uint32_t ANumeroPersonnel, std::span<const uint32_t> ATableauSalle) override;
  // Procedures: the option decides whether the first failure goes on to the
  // caller; nothing else is reported.
  void AssocierLesSallesPourTableau(std::span<const uint32_t> ATableauLogisticiens,
                                    std::span<const uint32_t> ATableauSalle,
                                    TypeOptionOperationTableau AOption) override;
  void EnleverLesSallesAssociees(uint32_t ANumeroPersonnel, std::span<const uint32_t> ATableauSalle) override;
  void EnleverLesSallesAssocieesPourTableau(std::span<const uint32_t> ATableauLogisticiens,
                                            std::span<const uint32_t> ATableauSalle,
                                            TypeOptionOperationTableau AOption) override;
  // An identifier another staff member holds is refused
  // ("Cet identifiant est déjà utilisé !"); his own again changes nothing.
  void ModifierIdentifiantCAS(uint32_t ANumeroPersonnel, const TypeLoginChiffre& AIdentifiantCAS) override;
  Intf<IResultat> EffacerIdentifiantCASTableau(std::span<const uint32_t> ATableau,
                                               TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The connected user administers the current data server (tests
  // override it).
  virtual bool AdministreServeurCourant();

 private:
  // False when `operation` is called from outside by a user who does not
  // administer the data server; asked once, at the operation's entry.
  bool AppelAutorise(std::string_view operation);
  // The identities, with the right of a call of `operation`.
  TIdentitesPersonnes Identites(std::string_view operation);
  TIdentitesPersonnes IdentitesAvecDroit(bool autorise);
  void ExigerAdministrationSiExterieur(std::string_view operation);
  template <class F>
  void ModifierChamp(uint32_t ANumeroPersonnel, F&& changer);
  template <class F>
  Intf<IResultat> PourChaquePersonnel(std::span<const uint32_t> ATableau, TypeOptionOperationTableau AOption,
                                      F&& operation);
  template <class F>
  void PourChaqueLogisticien(std::span<const uint32_t> ATableauLogisticiens, TypeOptionOperationTableau AOption,
                             F&& operation);
};

}  // namespace kc
