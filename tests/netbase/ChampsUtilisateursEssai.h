/*
 * Writes records as a sequence of call-operator calls on TChampsFlux, where the C++ type of each
 * member selects its encoding. Composite values break down into the scalar overloads, and every
 * formatter call passes through Verifier, which turns a failure into EWriteError. The order of the
 * lines in a Champs function and the declared type of each field therefore are the file layout:
 * reordering lines or changing a member's type changes the bytes.
 */
#pragma once
// Users-base file records written by hand, field after field, with no help
// from the file-record codec: the tests build their older files with them,
// and the codec's bytes are compared with theirs. Layout in
// docs/formats/profils.md.

#include <cstdint>
#include <string>
#include <vector>

#include "core/stream/Formatter.h"
#include "netbase/BaseUtilisateurs.h"

namespace essai_uti {

using namespace kc;

class TChampsFlux {
 public:
  // The formatter is borrowed and must outlive this object; successive Champs calls on the same
  // object append to the same stream.
  explicit TChampsFlux(IFormatter* formateur) : FFormateur(formateur) {}

  void operator()(uint32_t v) { Verifier(FFormateur->EcrireCardinal(v)); }
  void operator()(bool v) { Verifier(FFormateur->EcrireBoolean(v)); }
  void operator()(const std::string& v) { Verifier(FFormateur->EcrireString(v)); }
  void operator()(TDateTime v) { Verifier(FFormateur->EcrireDateTime(v)); }
  // An Int32 count, then the bytes.
  void operator()(const std::vector<uint8_t>& v) {
    // Three bytes give the Integer 3 and then the bytes; an empty vector gives just the Integer 0.
    Verifier(FFormateur->EcrireInteger(static_cast<int32_t>(v.size())));
    if (!v.empty()) Verifier(FFormateur->EcrireOctets(v.data(), static_cast<int32_t>(v.size())));
  }
  // An Int32 count, then the strings.
  void operator()(const std::vector<std::string>& v) {
    Verifier(FFormateur->EcrireInteger(static_cast<int32_t>(v.size())));
    for (const std::string& s : v) (*this)(s);
  }
  // The scrambled bytes as a byte array, then the comparison mode.
  void operator()(const TypeValeurChiffree& v) {
    (*this)(v.FValeurChiffree);
    (*this)(v.FModeComparaison);
  }
  // The fields are written inline, with no count or marker around them, so a reader must know the
  // exact list.
  void operator()(const TypeParametresPublication& p) {
    (*this)(p.AdresseIPEcoute);
    (*this)(p.PortTcpEcoute);
    (*this)(p.AdresseIPEcouteAdmin);
    (*this)(p.PortTcpAdmin);
    (*this)(p.Chiffre);
    (*this)(p.Racine);
    (*this)(p.AdressesIPLocale);
    (*this)(p.NomMachineLocal);
    (*this)(p.AdressePublique);
    (*this)(p.PortTcpPublic);
    (*this)(p.DateDerniereUtilisation);
  }
  // An enumeration: one byte.
  template <class E>
    requires std::is_enum_v<E>
  void operator()(E v) {
    // The constraint limits this overload to enumerations. Without it, a type with no overload of
    // its own, such as int32_t, would be silently cut to one byte instead of failing to compile.
    Verifier(FFormateur->EcrireByte(static_cast<uint8_t>(v)));
  }
  // An enumeration stored as a Cardinal.
  template <class E>
  void Cardinal(E v) {
    (*this)(static_cast<uint32_t>(v));
  }
  // Unlike the vectors, no count is written: the number of elements is fixed by the enumeration,
  // so enlarging the array lengthens every record that holds one.
  template <class I, class V>
  void operator()(const TTableauParEnum<I, V>& t) {
    for (const V& v : t.FValeurs) (*this)(v);
  }

 private:
  // A negative result from the formatter means failure; zero or more is accepted.
  static void Verifier(int32_t ecrits) {
    if (ecrits < 0) throw EWriteError();
  }
  IFormatter* FFormateur;
};

// The older records in one struct: each field list writes the fields of its
// version.
struct TypeNetGroupeUtilisateursAncien {
  // Setting a field that the chosen version's list doesn't name has no effect on the bytes:
  // DroitsVespra, for instance, is written by ChampsGroupeAvant_4_0_0 alone.
  uint32_t Ident = 0;
  std::string Nom;
  TypeGenreAutorisation Autorisations = TypeGenreAutorisation::GA_Admin;
  std::vector<uint8_t> Droits;
  bool DeconnexionAuto = false;
  uint32_t DelaiDeconnexion = 0;
  uint32_t IdentParvanel = 0;
  std::vector<uint8_t> DroitsVespra;
};

// Serves two layouts of the name: NomUtilisateur is for the lists before 3.0.1 and 3.0.2, while
// Civilite, Nom and Prenom are for the one before 3.0.3.
struct TypeNetUtilisateurAncien {
  uint32_t Ident = 0;
  TypeGenreUtilisateur GenreUtilisateur = TypeGenreUtilisateur::GU_SuperUtilisateur;
  std::string Civilite;
  std::string Nom;
  std::string Prenom;
  std::string NomUtilisateur;
  std::string LoginUtilisateurHexa;
  std::string MotDePasseHexa;
  bool MDPModifiable = false;
  bool AdminPotentiel = false;
  std::string Email;
  std::string NumTelephoneFixe;
  std::string NumTelephonePortable;
  std::string IdentifiantLDAP;
  std::string IdentifiantCAS;
  uint32_t IdentParvanel = 0;
};

inline void ChampsAffectation(TChampsFlux& f, TypeNetAffectationUtilisateur& r) {
  f(r.Ident);
  f(r.IdentServeurDonnees);
  f(r.IdentUtilisateur);
  f(r.IdentGroupeUtilisateurs);
}

// Autorisations goes through Cardinal explicitly, because the plain call would pick the
// enumeration overload and write one byte instead of a uint32_t.
inline void ChampsGroupe(TChampsFlux& f, TypeNetGroupeUtilisateurs& r) {
  f(r.Ident);
  f(r.Nom);
  f.Cardinal(r.Autorisations);
  f(r.ConnexionAutorisee);
  f(r.Droits);
  f(r.DeconnexionAuto);
  f(r.DelaiDeconnexion);
  f(r.IdentParvanel);
}

inline void ChampsGroupeAvant_3_0_1(TChampsFlux& f, TypeNetGroupeUtilisateursAncien& r) {
  f(r.Ident);
  f(r.Nom);
  f.Cardinal(r.Autorisations);
  f(r.Droits);
  f(r.DeconnexionAuto);
  f(r.DelaiDeconnexion);
}

// Each older group layout is the previous one with a field appended, so a change in the first list
// shifts the bytes of all three.
inline void ChampsGroupeAvant_3_0_2(TChampsFlux& f, TypeNetGroupeUtilisateursAncien& r) {
  ChampsGroupeAvant_3_0_1(f, r);
  f(r.IdentParvanel);
}

inline void ChampsGroupeAvant_4_0_0(TChampsFlux& f, TypeNetGroupeUtilisateursAncien& r) {
  ChampsGroupeAvant_3_0_2(f, r);
  f(r.DroitsVespra);
}

// Here GenreUtilisateur takes one byte, whereas the older user lists write it as a Cardinal; login
// and password come from the record's own members and not from the hexadecimal strings of the
// older lists.
inline void ChampsUtilisateur(TChampsFlux& f, TypeNetUtilisateur& r) {
  f(r.Ident);
  f(r.GenreUtilisateur);
  f(r.Civilite);
  f(r.Nom);
  f(r.Prenom);
  f(r.LoginUtilisateur);
  f(r.MotDePasse);
  f(r.MDPModifiable);
  f(r.AdminPotentiel);
  f(r.Email);
  f(r.NumTelephoneFixe);
  f(r.NumTelephonePortable);
  f(r.IdentifiantLDAP);
  f(r.IdentifiantCAS);
  f(r.IdentParvanel);
}

inline void ChampsUtilisateurAvant_3_0_1(TChampsFlux& f, TypeNetUtilisateurAncien& r) {
  f(r.Ident);
  f.Cardinal(r.GenreUtilisateur);
  f(r.NomUtilisateur);
  f(r.LoginUtilisateurHexa);
  f(r.MotDePasseHexa);
  f(r.MDPModifiable);
  f(r.AdminPotentiel);
  f(r.Email);
  f(r.IdentifiantLDAP);
}

inline void ChampsUtilisateurAvant_3_0_2(TChampsFlux& f, TypeNetUtilisateurAncien& r) {
  ChampsUtilisateurAvant_3_0_1(f, r);
  f(r.IdentParvanel);
}

// Can't extend the previous list, since the new fields fall in the middle: three name fields
// replace NomUtilisateur, the telephones come between the e-mail and the LDAP identifier, and the
// CAS identifier precedes IdentParvanel.
inline void ChampsUtilisateurAvant_3_0_3(TChampsFlux& f, TypeNetUtilisateurAncien& r) {
  f(r.Ident);
  f.Cardinal(r.GenreUtilisateur);
  f(r.Civilite);
  f(r.Nom);
  f(r.Prenom);
  f(r.LoginUtilisateurHexa);
  f(r.MotDePasseHexa);
  f(r.MDPModifiable);
  f(r.AdminPotentiel);
  f(r.Email);
  f(r.NumTelephoneFixe);
  f(r.NumTelephonePortable);
  f(r.IdentifiantLDAP);
  f(r.IdentifiantCAS);
  f(r.IdentParvanel);
}

inline void ChampsServeurDonnees(TChampsFlux& f, TypeNetServeurDonnees& r) {
  f(r.Ident);
  f(r.GUID);
  f(r.NomSysteme);
  f(r.NomPublie);
  f(r.FichierBase);
  f(r.ParametresPublication);
}

// There is no NomSysteme or FichierBase here, unlike the data server record; the kind and the
// number of the data server come before the publication settings.
inline void ChampsServeurSecondaire(TChampsFlux& f, TypeNetServeurSecondaire& r) {
  f(r.Ident);
  f(r.GUID);
  f(r.NomPublie);
  f(r.Genre);
  f(r.IdentServeurDonnees);
  f(r.ParametresPublication);
}

inline void ChampsParvanel(TChampsFlux& f, TypeNetParvanel& r) {
  f(r.Ident);
  f(r.Email);
  f(r.MotDePasse);
  f(r.Guid);
  f(r.Etat);
  f(r.Details);
}

// Takes the record type from before 4.0.0, although the function's name carries no version.
inline void ChampsProfilServeur(TChampsFlux& f, TypeNetProfilServeurAvant_4_0_0& r) {
  f(r.Ident);
  f(r.Nom);
  f(r.PortTcpEcoute);
  f(r.BaseAssociee);
  f(r.PosteHote);
  f(r.AdresseHote);
  f(r.Iconifier);
  f(r.DemarrerEnService);
}

}  // namespace essai_uti
