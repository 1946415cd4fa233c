#pragma once
// The credentials with which the people of a base (students, staff,
// teachers, guardians) and two kinds of device (rooms, display panels) sign
// in to the web spaces: one record per individual, connection kind and
// authentication kind, the login and password stored scrambled with the
// MD5 digest of the password. Logins compare ignoring case and accents: a
// login is unique per authentication kind and connection kind.
//
// Nothing here puts a clear login or password into a message or a text
// form (the fields' text is their scrambled form).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/DateTime.h"
#include "core/stream/Empreintes.h"
#include "core/xi/ChampsChiffres.h"
#include "core/xi/XiClientServeur.h"
#include "model/Eleves.h"
#include "model/Ressources.h"

namespace kc {

class TXiPersonnel;
class TXiResponsable;

// Who signs in.
enum class TypeGenreConnexion : uint8_t {
  GConnex_Eleve, GConnex_Personnel, GConnex_Professeur, GConnex_Salle, GConnex_PanneauLumineux, GConnex_Responsable
};
BOOST_DESCRIBE_ENUM(TypeGenreConnexion, GConnex_Eleve, GConnex_Personnel, GConnex_Professeur, GConnex_Salle,
                    GConnex_PanneauLumineux, GConnex_Responsable)
// How: the product's own login and password, or a CAS single sign-on
// identifier.
enum class TypeGenreAuthentifiant : uint8_t { GAut_Net, GAut_CAS };
BOOST_DESCRIBE_ENUM(TypeGenreAuthentifiant, GAut_Net, GAut_CAS)
// Who set the password last.
enum class TypeModificationMotDePasse : uint8_t { TMMDP_Initialisation, TMMDP_Utilisateur };
BOOST_DESCRIBE_ENUM(TypeModificationMotDePasse, TMMDP_Initialisation, TMMDP_Utilisateur)

struct TypeAuthentifiant {
  uint32_t Ident = 0;
  uint32_t NumeroIndividu = 0;  // in the table of GenreConnexion
  TypeGenreConnexion GenreConnexion = TypeGenreConnexion::GConnex_Eleve;
  TypeGenreAuthentifiant GenreAuthentifiant = TypeGenreAuthentifiant::GAut_Net;
  TypeLoginChiffre Login;
  TypeMotDePasseChiffre MotDePasse;
  TypeEmpreinteMD5 MD5MotDePasse;
  bool MasquerMDP = false;  // the password is not to be shown
  TypeModificationMotDePasse GenreModifMDP = TypeModificationMotDePasse::TMMDP_Initialisation;
  TDateTime DateModifMDP;
};
BOOST_DESCRIBE_STRUCT(TypeAuthentifiant, (),
                      (Ident, NumeroIndividu, GenreConnexion, GenreAuthentifiant, Login, MotDePasse, MD5MotDePasse,
                       MasquerMDP, GenreModifMDP, DateModifMDP))

class TXiAuthentifiant_Base : public TXiClientServeur<TypeAuthentifiant> {
 public:
  // The logins' comparison mode in the indexes: case and accents ignored.
  static constexpr uint32_t kModeIndexLogin = 3;

  // The individual of a record is found through the base's genre map.
  TXiAuthentifiant_Base(TXiEleve* eleves, TXiPersonnel* personnels, TXiResponsable* responsables,
                        TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The record holding that login for the two kinds; 0 when none.
  uint32_t GetAuthentifiantDeLogin(const TypeLoginChiffre& login, TypeGenreAuthentifiant genreAuthentifiant,
                                   TypeGenreConnexion genreConnexion);
  // The individual's record of the two kinds; 0 when none.
  uint32_t GetAuthentifiant(uint32_t individu, TypeGenreAuthentifiant genreAuthentifiant,
                            TypeGenreConnexion genreConnexion);
  uint32_t GetAuthentifiantNet(uint32_t individu, TypeGenreConnexion genreConnexion) {
    return GetAuthentifiant(individu, TypeGenreAuthentifiant::GAut_Net, genreConnexion);
  }
  uint32_t GetAuthentifiantCAS(uint32_t individu, TypeGenreConnexion genreConnexion) {
    return GetAuthentifiant(individu, TypeGenreAuthentifiant::GAut_CAS, genreConnexion);
  }
  // Every record of the individual for the connection kind, in index order.
  std::vector<uint32_t> GetAuthentifiantsIndividu(uint32_t individu, TypeGenreConnexion genreConnexion);
  // The individual whose Net record holds the login given in clear
  // (trimmed); 0 when none.
  uint32_t GetIndividuDeLogin(std::string_view loginEnClair, TypeGenreConnexion genreConnexion) {
    return GetIndividuDeLoginSelonGenre(loginEnClair, TypeGenreAuthentifiant::GAut_Net, genreConnexion);
  }
  // The individual whose CAS record holds the login given in clear
  // (trimmed); 0 when none.
  uint32_t GetIndividuDeLoginCAS(std::string_view loginEnClair, TypeGenreConnexion genreConnexion) {
    return GetIndividuDeLoginSelonGenre(loginEnClair, TypeGenreAuthentifiant::GAut_CAS, genreConnexion);
  }
  // The individual whose record of the two kinds holds the login given in
  // clear (trimmed); 0 when none.
  uint32_t GetIndividuDeLoginSelonGenre(std::string_view loginEnClair, TypeGenreAuthentifiant genreAuthentifiant,
                                        TypeGenreConnexion genreConnexion);
  // The password of the individual's Net record, in clear; "" when none.
  // For the caller alone: never traced, journalled or put in a message.
  std::string GetMotDePasseEnClair(uint32_t individu, TypeGenreConnexion genreConnexion);
  // A login that no Net record of the connection kind holds: the
  // proposition without its spaces, else followed by 2, 3...
  void GetLoginUnique(std::string_view proposition, TypeGenreConnexion genreConnexion, std::string& login);

  TXiEleve* FEleves;
  TXiPersonnel* FPersonnels;
  TXiResponsable* FResponsables;
  TXiRessource* FRessources;
  TIndexComparaison<TypeAuthentifiant>* FIndexLogin;               // unique
  TIndexComparaison<TypeAuthentifiant>* FIndexIndividu;            // unique
  TIndexComparaison<TypeAuthentifiant>* FIndexGenres;
  TIndexComparaison<TypeAuthentifiant>* FIndexIndividuConnexion;
};

class TXiAuthentifiant : public TXiAuthentifiant_Base {
 public:
  using TXiAuthentifiant_Base::TXiAuthentifiant_Base;
};

}  // namespace kc
