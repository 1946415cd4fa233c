#pragma once
// The staff of a base besides the teachers: ushers, who look after rooms
// and keys, and staff members who are copies of users of the users base;
// the rooms in the care of each usher; the logins and password of a staff
// member; where the photo of a teacher or a student lies.
//
// A clear password goes to the caller only: never into a trace, a journal,
// a message or an exception text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Authentifiants.h"
#include "model/BaseXi.h"
#include "model/Coordonnees.h"
#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "model/ListesReference.h"
#include "model/Ressources.h"

namespace kc {

enum class TypeGenrePersonnel : uint8_t { GP_Appariteur, GP_CopieUtilisateur };
BOOST_DESCRIBE_ENUM(TypeGenrePersonnel, GP_Appariteur, GP_CopieUtilisateur)
// The web space a staff member uses.
enum class TypeEspacePointNet : uint8_t { EPN_Aucun, EPN_Secretariat, EPN_Appariteur };
BOOST_DESCRIBE_ENUM(TypeEspacePointNet, EPN_Aucun, EPN_Secretariat, EPN_Appariteur)

// The text of the value (from the string table); a value outside the
// enumeration leaves the text unchanged.
void LibelleGenrePersonnel(TypeGenrePersonnel genre, std::string& texte);
void LibelleEspacePointNet(TypeEspacePointNet espace, std::string& texte);

struct TypePersonnel {
  uint32_t Ident = 0;
  TypeGenrePersonnel Genre = TypeGenrePersonnel::GP_Appariteur;
  uint32_t NoTableExterne = 0;  // a user copy's article for a user copy; else 0
  TypeEspacePointNet EspacePNet = TypeEspacePointNet::EPN_Aucun;
  uint32_t NumeroCivilite = 0;
  std::string Nom;
  std::string Prenoms;
  std::string Email;
  std::string TelephoneFixe;
  TypeTelephonePortable TelephonePortable;
};
BOOST_DESCRIBE_STRUCT(TypePersonnel, (),
                      (Ident, Genre, NoTableExterne, EspacePNet, NumeroCivilite, Nom, Prenoms, Email, TelephoneFixe,
                       TelephonePortable))

class TXiPersonnel_Base : public TXiClientServeur<TypePersonnel> {
 public:
  TXiPersonnel_Base(TXiCivilite* civilites, TXiCopieUtilisateur* copies);
  void DeclarerReferencements() override;

  // Whether a record enters the unique (Nom, Prenoms) index: it has a Nom.
  virtual bool FiltreNomPrenoms(const TypePersonnel& record) const = 0;
  // Whether a record enters the unique (Genre, NoTableExterne) index: it is
  // not an usher.
  virtual bool FiltreCopieUtilisateur(const TypePersonnel& record) const = 0;

  TXiCivilite* FCivilites;
  TXiCopieUtilisateur* FCopies;
  TIndexComparaison<TypePersonnel>* FIndexNomPrenoms;        // filtered, unique
  TIndexComparaison<TypePersonnel>* FIndexGenreTableExterne;  // filtered, unique
  TIndexComparaison<TypePersonnel>* FIndexCivilite;
  TIndexComparaison<TypePersonnel>* FIndexTableExterne;
};

class TXiPersonnel : public TXiPersonnel_Base {
 public:
  using TXiPersonnel_Base::TXiPersonnel_Base;

  bool FiltreNomPrenoms(const TypePersonnel& record) const override { return !record.Nom.empty(); }
  bool FiltreCopieUtilisateur(const TypePersonnel& record) const override {
    return record.Genre != TypeGenrePersonnel::GP_Appariteur;
  }

  bool EstDeGenre(uint32_t numero, TypeGenrePersonnel genre) const;
  // The ushers, ascending.
  std::vector<uint32_t> GetAppariteurs();
  // 0 when the surname is empty or nobody has that name.
  uint32_t GetPersonnelDeNom(const std::string& nom, const std::string& prenoms);
  // The staff member of that genre linked to the user copy; 0 for an usher
  // or when none.
  uint32_t GetPersonnelDeTableExterne(TypeGenrePersonnel genre, uint32_t noTableExterne);
  // Every staff record naming the user copy, whatever its genre.
  std::vector<uint32_t> GetPersonnelsDeTableExterne(uint32_t noTableExterne);
};

// The rooms in the care of an usher.
struct TypeRelationLogisticienSalle {
  uint32_t Ident = 0;
  uint32_t NumeroLogisticien = 0;  // a staff member
  uint32_t NumeroSalle = 0;        // a room
};
BOOST_DESCRIBE_STRUCT(TypeRelationLogisticienSalle, (), (Ident, NumeroLogisticien, NumeroSalle))

class TXiRelationLogisticienSalle_Base : public TXiClientServeur<TypeRelationLogisticienSalle> {
 public:
  TXiRelationLogisticienSalle_Base(TXiPersonnel* personnels, TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The relation of the usher and the room; 0 when none.
  uint32_t GetRelation(uint32_t logisticien, uint32_t salle);
  // The usher's rooms, ascending.
  std::vector<uint32_t> GetSallesDeLogisticien(uint32_t logisticien);
  // The room's ushers, ascending.
  std::vector<uint32_t> GetLogisticiensDeSalle(uint32_t salle);

  TXiPersonnel* FPersonnels;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationLogisticienSalle>* FIndexLogisticienSalle;  // unique
  TIndexComparaison<TypeRelationLogisticienSalle>* FIndexSalleLogisticien;
};

class TXiRelationLogisticienSalle : public TXiRelationLogisticienSalle_Base {
 public:
  using TXiRelationLogisticienSalle_Base::TXiRelationLogisticienSalle_Base;
};

class TRequetesPersonnel : public TRequetesXi {
 public:
  TRequetesPersonnel(TXiPersonnel* personnels, TXiAuthentifiant* authentifiants, TXiCopieUtilisateur* copies);

  uint32_t GetAuthentifiantPersonnel(uint32_t personnel);
  uint32_t GetAuthentifiantCASPersonnel(uint32_t personnel);
  uint32_t GetPersonnelDeLogin(std::string_view login);
  uint32_t GetPersonnelDeLoginCAS(std::string_view login);
  // The staff member's password in clear, for the caller alone: a user
  // copy's is its user's in the users base, any other's its Net login's.
  // "" when the staff member, the copy, the users base or the user is
  // missing, or without Net login.
  std::string GetMotDePasse(uint32_t personnel);

  TXiPersonnel* FPersonnels;
  TXiAuthentifiant* FAuthentifiants;
  TXiCopieUtilisateur* FCopies;
};

// Photos of teachers (genre 0) and students (genre 1).
class TRequetesPhoto : public TRequetesXi {
 public:
  static constexpr int32_t kGenreEnseignant = 0;
  static constexpr int32_t kGenreEtudiant = 1;

  TRequetesPhoto(TXiFichierExterne* fichiers, TXiEleve* eleves, TXiRessource* ressources);

  // The teacher or student exists and names a photo; False for any other
  // genre.
  bool AUnePhoto(uint32_t numero, int32_t genre);
  // The path relative to the photos' folder, in its stored form:
  // "Enseignants\<Ident>.jpg" or "Etudiants\<Ident>.jpg" (the folder names
  // from the string table); "" for no teacher or student. The photo named
  // by the record is not consulted.
  void GetCheminPhoto(uint32_t numero, int32_t genre, std::string& chemin);

  TXiFichierExterne* FFichiers;
  TXiEleve* FEleves;
  TXiRessource* FRessources;
};

}  // namespace kc
