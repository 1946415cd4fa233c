#pragma once
// Administered parties: the users and user groups of the users base, copied
// into every base (user copies, group copies), which own or protect data and
// receive booking requests. A party is named by its genre and its article
// number; the network tables store it by genre and Ident (5 bytes).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/stream/Resultat.h"
#include "core/xi/XiClientServeur.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXi.h"

namespace kc {

// A group copy (Grp) or a user copy (User).
enum class TypeGenreAdministre : uint8_t { Grp, User };
BOOST_DESCRIBE_ENUM(TypeGenreAdministre, Grp, User)
using TypeEnsembleGenresAdministre = EnumSet<TypeGenreAdministre, 0, 7>;

// "Groupe utilisateur", "Utilisateur" (string table); another value leaves
// `texte` as it was.
void LibelleGenreAdministre(TypeGenreAdministre genre, std::string& texte);

struct TypeAdministre {
  TypeGenreAdministre Genre = TypeGenreAdministre::Grp;
  uint32_t NumeroAdministre = 0;  // in the group copies (Grp) or the user copies (User)
  friend bool operator==(const TypeAdministre&, const TypeAdministre&) = default;
};
BOOST_DESCRIBE_STRUCT(TypeAdministre, (), (Genre, NumeroAdministre))
using TypeTableauAdministre = std::vector<TypeAdministre>;

// By genre, then by number.
class TComparerAdministre {
 public:
  // 0 when both fields are equal, -1 when a comes first, 1 otherwise.
  static int32_t ComparerAdministre(const TypeAdministre& a, const TypeAdministre& b);
  using TComparateur = int32_t (*)(const TypeAdministre&, const TypeAdministre&);
  static TComparateur GetComparateur() { return &ComparerAdministre; }
};

// Indexes on a whole party order it as ComparerAdministre; its two fields
// stay sub-fields ("Destinataire.Genre").
template <>
struct TTraitsChamp<TypeAdministre> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TypeAdministre& a, const TypeAdministre& b) {
    return TComparerAdministre::ComparerAdministre(a, b);
  }
};

// The stored form: the genre byte, then the Ident (little-endian Cardinal);
// 5 bytes, written and read field by field. A stored genre may be any byte.
struct TypeNetAdministre {
  TypeGenreAdministre Genre = TypeGenreAdministre::Grp;
  uint32_t IdentAdministre = 0;
  friend bool operator==(const TypeNetAdministre&, const TypeNetAdministre&) = default;
};
constexpr size_t kTailleNetAdministre = 5;
void EcrireNetAdministre(const TypeNetAdministre& valeur, std::span<uint8_t, kTailleNetAdministre> octets);
TypeNetAdministre LireNetAdministre(std::span<const uint8_t, kTailleNetAdministre> octets);

template <>
struct TTraitsChamp<TypeNetAdministre> {
  static constexpr TTypeKind Genre = TTypeKind::tkRecord;
  static int32_t Comparer(const TypeNetAdministre& a, const TypeNetAdministre& b);
  // Mode 0 writes the byte and the Cardinal, any other mode reads them.
  static void Serialiser(int32_t mode, TypeNetAdministre& v, IFormatterTypesSimples& f);
};

// --- group copies
struct TypeCopieGroupeUtilisateur {
  uint32_t Ident = 0;
  uint32_t NoOriginal = 0;  // the group's number in the users base
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypeCopieGroupeUtilisateur, (), (Ident, NoOriginal, Nom))

class TXiCopieGroupeUtilisateur_Base : public TXiClientServeur<TypeCopieGroupeUtilisateur> {
 public:
  TXiCopieGroupeUtilisateur_Base();
  TIndexComparaison<TypeCopieGroupeUtilisateur>* FIndexNom;
  TIndexComparaison<TypeCopieGroupeUtilisateur>* FIndexOriginal;
};

class TXiCopieGroupeUtilisateur : public TXiCopieGroupeUtilisateur_Base {
 public:
  // The first copy (in index order) of the users base's group; 0 when none.
  uint32_t GetCopieDeGroupe(uint32_t noOriginal);
  // The first copy of that name, as the name index compares; 0 for an
  // empty name or when none.
  uint32_t GetCopieDeGroupeDeNom(const std::string& nom);
};

// Conversions of administered parties and the user's group on the current
// data server.
class TRequetesAdministreUtilisateur : public TRequetesXi {
 public:
  TRequetesAdministreUtilisateur(TXiCopieUtilisateur* copies, TXiCopieGroupeUtilisateur* groupes)
      : FCopies(copies), FGroupes(groupes) {}

  // Never raise: a failure is an error result ("Numero d'administré
  // invalide !" for no Ident, "Valeur hors bornes TypeGenreAdministre (%d)"
  // for a genre that is neither Grp nor User or an exception), the out
  // value keeping what was filled before it (zeros at the start). An Ident
  // no article bears gives number 0 without error.
  void AdministreVersIdent(const TypeAdministre& administre, TypeNetAdministre& net, Intf<IResultat>& erreur);
  void AdministreDepuisIdent(const TypeNetAdministre& net, TypeAdministre& administre, Intf<IResultat>& erreur);
  // The name of the user copy (User) or of the group copy (any other
  // genre); EExceptionArticleInexistant for a missing one.
  void GetNomAdministre(const TypeAdministre& administre, std::string& nom);
  static bool EstUtilisateur(const TypeAdministre& administre, uint32_t numero) {
    return administre.Genre == TypeGenreAdministre::User && administre.NumeroAdministre == numero;
  }
  // For a user of the users base: 0 for its supervisor, else the group of
  // its assignment on the current data server, 0 when it has none or when
  // no users base is registered.
  static uint32_t GetGroupeSurServeurCourant(uint32_t numeroUtilisateur);
  // The users base says that this user of the users base administers the
  // current data server; False when no users base is registered.
  static bool EstAdministrateurServeurCourant(uint32_t numeroUtilisateur);

  TXiCopieUtilisateur* FCopies;
  TXiCopieGroupeUtilisateur* FGroupes;

 private:
  // The copy table of a genre; null for a genre that is neither.
  TXiClientServeur_* TableDuGenre(TypeGenreAdministre genre) const;
  // convertir(table of the genre); an unknown genre or an exception gives
  // the out-of-range error.
  template <class F>
  void ConvertirSelonGenre(TypeGenreAdministre genre, Intf<IResultat>& erreur, F convertir);
};

}  // namespace kc
