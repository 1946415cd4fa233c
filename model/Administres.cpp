/*
 * Converts administered parties, each a genre and an article number, to and from their stored
 * 5-byte form, orders and names them, and answers two questions about a user on the current data
 * server. Both conversions choose the group or user copy table from the genre through one shared
 * wrapper, which turns an unknown genre or an exception into an error result. The two server
 * questions use no copy table: they ask the extension dictionary for the users base and fall back
 * to 0 or false without it.
 */
#include "model/Administres.h"

#include "app/langue/ChainesRessources.h"
#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"

namespace kc {

void LibelleGenreAdministre(TypeGenreAdministre genre, std::string& texte) {
  switch (genre) {
    case TypeGenreAdministre::Grp:
      texte = rs::Administre_RS_GenreGroupe();
      break;
    case TypeGenreAdministre::User:
      texte = rs::Administre_RS_GenreUtilisateur();
      break;
  }
}

int32_t TComparerAdministre::ComparerAdministre(const TypeAdministre& a, const TypeAdministre& b) {
  const auto ga = static_cast<uint8_t>(a.Genre);
  const auto gb = static_cast<uint8_t>(b.Genre);
  // The genre outranks the number: Grp (0) number 9 comes before User (1) number 2. Numbers are
  // unsigned, so they are compared rather than subtracted, since a difference could wrap.
  if (ga != gb) return ga < gb ? -1 : 1;
  if (a.NumeroAdministre == b.NumeroAdministre) return 0;
  return a.NumeroAdministre < b.NumeroAdministre ? -1 : 1;
}

void EcrireNetAdministre(const TypeNetAdministre& valeur, std::span<uint8_t, kTailleNetAdministre> octets) {
  octets[0] = static_cast<uint8_t>(valeur.Genre);
  // Low byte first, whatever the machine: Ident 0x01020304 is stored as 04 03 02 01 after the
  // genre byte.
  for (size_t i = 0; i < 4; ++i) octets[1 + i] = static_cast<uint8_t>(valeur.IdentAdministre >> (8 * i));
}

TypeNetAdministre LireNetAdministre(std::span<const uint8_t, kTailleNetAdministre> octets) {
  TypeNetAdministre v;
  // Any byte is accepted here. A value other than 0 or 1 is refused later, when TableDuGenre finds
  // no table for it.
  v.Genre = static_cast<TypeGenreAdministre>(octets[0]);
  // The bytes are OR-ed in, which relies on IdentAdministre starting at 0. Widening to 32 bits
  // before the shift keeps the top byte out of the sign bit of an int.
  for (size_t i = 0; i < 4; ++i) v.IdentAdministre |= uint32_t{octets[1 + i]} << (8 * i);
  return v;
}

int32_t TTraitsChamp<TypeNetAdministre>::Comparer(const TypeNetAdministre& a, const TypeNetAdministre& b) {
  // The Ident stands in for the article number, so stored parties sort by genre then Ident without
  // any table lookup. That order may differ from the one by number.
  return TComparerAdministre::ComparerAdministre({a.Genre, a.IdentAdministre}, {b.Genre, b.IdentAdministre});
}

void TTraitsChamp<TypeNetAdministre>::Serialiser(int32_t mode, TypeNetAdministre& v, IFormatterTypesSimples& f) {
  if (mode == 0) {
    f.EcrireByte(static_cast<uint8_t>(v.Genre));
    f.EcrireCardinal(v.IdentAdministre);
  } else {
    uint8_t genre = 0;
    f.LireByte(genre);
    // The byte is read into a plain integer and then cast, so an unexpected genre passes through
    // unchanged. The reads must keep the order of the writes above: genre, then Ident.
    v.Genre = static_cast<TypeGenreAdministre>(genre);
    f.LireCardinal(v.IdentAdministre);
  }
}

// --- group copies

TXiCopieGroupeUtilisateur_Base::TXiCopieGroupeUtilisateur_Base() {
  FIndexNom = DeclarerIndex(false, {"Nom"});
  FIndexOriginal = DeclarerIndex(false, {"NoOriginal"});
}

uint32_t TXiCopieGroupeUtilisateur::GetCopieDeGroupe(uint32_t noOriginal) {
  TypeCopieGroupeUtilisateur cle;
  // Only the indexed field needs a value; the other fields of the key keep their defaults and take
  // no part in the search.
  cle.NoOriginal = noOriginal;
  return FIndexOriginal->ChercherNumero(cle);
}

uint32_t TXiCopieGroupeUtilisateur::GetCopieDeGroupeDeNom(const std::string& nom) {
  // Without this test an empty name would be searched like any other and could find a copy whose
  // Nom is empty.
  if (nom.empty()) return 0;
  TypeCopieGroupeUtilisateur cle;
  cle.Nom = nom;
  return FIndexNom->ChercherNumero(cle);
}

// --- queries

namespace {

Intf<IResultat> Erreur(std::string message) {
  return Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>(std::move(message))));
}

Intf<IResultat> ErreurGenre(TypeGenreAdministre genre) {
  return Erreur(Format("Valeur hors bornes TypeGenreAdministre (%d)", {static_cast<int32_t>(genre)}));
}

}  // namespace

TXiClientServeur_* TRequetesAdministreUtilisateur::TableDuGenre(TypeGenreAdministre genre) const {
  switch (genre) {
    case TypeGenreAdministre::Grp:
      return FGroupes;
    case TypeGenreAdministre::User:
      return FCopies;
  }
  return nullptr;
}

template <class F>
void TRequetesAdministreUtilisateur::ConvertirSelonGenre(TypeGenreAdministre genre, Intf<IResultat>& erreur,
                                                         F convertir) {
  // Cleared before the callback runs, so an error the callback sets itself is still there on
  // return; the normal path does not touch it again.
  erreur = nullptr;
  try {
    TXiClientServeur_* table = TableDuGenre(genre);
    if (!table) {
      erreur = ErreurGenre(genre);
      return;
    }
    convertir(*table);
  } catch (...) {
    // Whatever was thrown, the caller gets the genre error, and it replaces one the callback may
    // have set. Fields filled before the exception stay filled.
    erreur = ErreurGenre(genre);
  }
}

void TRequetesAdministreUtilisateur::AdministreVersIdent(const TypeAdministre& administre, TypeNetAdministre& net,
                                                         Intf<IResultat>& erreur) {
  net = TypeNetAdministre{};
  net.Genre = administre.Genre;
  ConvertirSelonGenre(administre.Genre, erreur, [&](TXiClientServeur_& table) {
    net.IdentAdministre = table.IdentDeNumero(administre.NumeroAdministre);
    // Ident 0 means that the number leads to no article, so a party with a valid genre can still
    // fail here, with its genre already copied to net.
    if (net.IdentAdministre == 0) erreur = Erreur("Numero d'administré invalide !");
  });
}

void TRequetesAdministreUtilisateur::AdministreDepuisIdent(const TypeNetAdministre& net, TypeAdministre& administre,
                                                           Intf<IResultat>& erreur) {
  administre = TypeAdministre{};
  administre.Genre = net.Genre;
  ConvertirSelonGenre(net.Genre, erreur, [&](TXiClientServeur_& table) {
    administre.NumeroAdministre = table.NumeroDeIdent(net.IdentAdministre);
  });
}

void TRequetesAdministreUtilisateur::GetNomAdministre(const TypeAdministre& administre, std::string& nom) {
  if (administre.Genre == TypeGenreAdministre::User) {
    TypeCopieUtilisateur c;
    FCopies->LireArticleExistant(administre.NumeroAdministre, c);
    nom = c.Nom;
  } else {
    TypeCopieGroupeUtilisateur g;
    FGroupes->LireArticleExistant(administre.NumeroAdministre, g);
    nom = g.Nom;
  }
}

uint32_t TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(uint32_t numeroUtilisateur) {
  Intf<IRechercheBaseUtilisateurs> base = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  if (!base) return 0;
  TXiUtilisateur* utilisateurs = base->GetXiUtilisateur();
  // The test against 0 keeps a missing user number from matching a supervisor number that is
  // itself 0. With no user table the supervisor cannot be recognised and the assignment alone
  // decides.
  if (utilisateurs && numeroUtilisateur != 0 && numeroUtilisateur == utilisateurs->NumeroSuperviseur) return 0;
  TXiAffectationUtilisateur* affectations = base->GetXiAffectationUtilisateur();
  if (!affectations) return 0;
  const uint32_t a = affectations->ChercherAffectation(ServeurDonneesCourant(), numeroUtilisateur);
  // ChercherAffectation gives 0 when the user has no assignment on this server, and 0 must not be
  // used to read an article.
  return a ? affectations->Donnees(a)->NumeroGroupeUtilisateurs : 0;
}

bool TRequetesAdministreUtilisateur::EstAdministrateurServeurCourant(uint32_t numeroUtilisateur) {
  Intf<IRechercheBaseUtilisateurs> base = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  if (!base) return false;
  TXiAffectationUtilisateur* affectations = base->GetXiAffectationUtilisateur();
  return affectations && affectations->EstAdministrateurServeur(numeroUtilisateur, ServeurDonneesCourant());
}

}  // namespace kc
