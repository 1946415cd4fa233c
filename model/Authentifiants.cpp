/*
 * Finds credential records by login or by individual, through indexes declared once in the
 * constructor. A lookup fills a blank record with just the fields its index compares and gets back
 * a record number, 0 when there is none. The clear-text helpers build on these lookups, then read
 * the record found.
 */
#include "model/Authentifiants.h"

namespace kc {

TXiAuthentifiant_Base::TXiAuthentifiant_Base(TXiEleve* eleves, TXiPersonnel* personnels,
                                             TXiResponsable* responsables, TXiRessource* ressources)
    : FEleves(eleves), FPersonnels(personnels), FResponsables(responsables), FRessources(ressources) {
  // Logins that differ only by case or accents are one key, whatever the
  // records' own modes.
  ModifierInfosChamps().RemplacerComparateur("Login", [](const void* a, const void* b) -> int32_t {
    return TypeLoginChiffre::ComparerPourIndex(*static_cast<const TypeLoginChiffre*>(a),
                                               *static_cast<const TypeLoginChiffre*>(b), kModeIndexLogin);
  });
  // Both kinds are part of the key, so a Net and a CAS record, or a student and a teacher, may
  // hold the same login.
  FIndexLogin = DeclarerIndex(true, {"Login", "GenreAuthentifiant", "GenreConnexion"});
  // An individual's number has meaning only within the table of its connection kind: student 12
  // and staff member 12 are different people, hence GenreConnexion in the key.
  FIndexIndividu = DeclarerIndex(true, {"NumeroIndividu", "GenreAuthentifiant", "GenreConnexion"});
  FIndexGenres = DeclarerIndex(false, {"GenreAuthentifiant", "GenreConnexion"});
  FIndexIndividuConnexion = DeclarerIndex(false, {"NumeroIndividu", "GenreConnexion"});
}

void TXiAuthentifiant_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // The table that NumeroIndividu refers to depends on the record's GenreConnexion.
  DeclarerReferencementParGenre(InfoType<TypeGenreConnexion>(), false, false, "GenreConnexion", "NumeroIndividu");
}

uint32_t TXiAuthentifiant_Base::GetAuthentifiantDeLogin(const TypeLoginChiffre& login,
                                                        TypeGenreAuthentifiant genreAuthentifiant,
                                                        TypeGenreConnexion genreConnexion) {
  TypeAuthentifiant cle;
  cle.Login = login;
  cle.GenreAuthentifiant = genreAuthentifiant;
  cle.GenreConnexion = genreConnexion;
  return FIndexLogin->ChercherNumero(cle);
}

uint32_t TXiAuthentifiant_Base::GetAuthentifiant(uint32_t individu, TypeGenreAuthentifiant genreAuthentifiant,
                                                 TypeGenreConnexion genreConnexion) {
  TypeAuthentifiant cle;
  cle.NumeroIndividu = individu;
  cle.GenreAuthentifiant = genreAuthentifiant;
  cle.GenreConnexion = genreConnexion;
  return FIndexIndividu->ChercherNumero(cle);
}

std::vector<uint32_t> TXiAuthentifiant_Base::GetAuthentifiantsIndividu(uint32_t individu,
                                                                       TypeGenreConnexion genreConnexion) {
  TypeAuthentifiant cle;
  cle.NumeroIndividu = individu;
  cle.GenreConnexion = genreConnexion;
  // The result can hold both the Net and the CAS record, as this index leaves the authentication
  // kind out.
  return FIndexIndividuConnexion->ListeNumeros(cle, 2);
}

uint32_t TXiAuthentifiant_Base::GetIndividuDeLoginSelonGenre(std::string_view loginEnClair,
                                                            TypeGenreAuthentifiant genreAuthentifiant,
                                                            TypeGenreConnexion genreConnexion) {
  // The index compares TypeLoginChiffre values, so the clear login is converted before the search.
  TypeLoginChiffre login;
  login.SetValeurEnClair(loginEnClair);
  const TypeAuthentifiant* a = Donnees(GetAuthentifiantDeLogin(login, genreAuthentifiant, genreConnexion));
  return a ? a->NumeroIndividu : 0;
}

std::string TXiAuthentifiant_Base::GetMotDePasseEnClair(uint32_t individu, TypeGenreConnexion genreConnexion) {
  // Only the Net record is consulted; an individual who has just a CAS record is treated as having
  // none.
  const TypeAuthentifiant* a = Donnees(GetAuthentifiantNet(individu, genreConnexion));
  return a ? a->MotDePasse.GetValeurEnClair() : std::string();
}

// Tries the base, then numbered variants, until the Net lookup finds no holder. With "a b"
// proposed and "ab" and "ab2" taken, the answer is "ab3". Nothing is reserved: until the caller
// stores the login, a second call can return the same one.
void TXiAuthentifiant_Base::GetLoginUnique(std::string_view proposition, TypeGenreConnexion genreConnexion,
                                           std::string& login) {
  std::string base;
  for (char c : proposition)
    if (c != ' ') base += c;
  login = base;
  TypeLoginChiffre cle;
  for (uint32_t compteur = 1;;) {
    cle.SetValeurEnClair(login);
    // The lookup ignores case and accents, so "AB" already in use also rules out "ab". CAS logins
    // are not considered.
    if (GetAuthentifiantDeLogin(cle, TypeGenreAuthentifiant::GAut_Net, genreConnexion) == 0) return;
    // The counter is incremented before use, so the first suffix is 2, and it is appended to the
    // base rather than to the previous attempt.
    login = base + std::to_string(++compteur);
  }
}

}  // namespace kc
