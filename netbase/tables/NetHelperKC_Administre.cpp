// The administered party of the stored protections.
#include "netbase/tables/NetHelperKC_Administre.h"

#include "model/BaseXiKC.h"

namespace kc {

namespace {

// Converts a protection's party between its stored genre and Ident and its data-model form, and
// lays the stored form out as SQL columns. Both conversions leave the lookup to the query object
// that Requetes gets from the root, null when there is no base or the base has none. Without that
// object, reading returns a party holding only its genre, while writing treats the absence as an
// error to report.
TRequetesAdministreUtilisateur* Requetes(TBaseXiKC* base) {
  return base ? base->RequetesAdministreUtilisateur() : nullptr;
}

bool GenreConnu(TypeGenreAdministre genre) {
  return genre == TypeGenreAdministre::Grp || genre == TypeGenreAdministre::User;
}

}  // namespace

TypeAdministre AdministreDepuisNet(TBaseXiKC* base, const TypeNetAdministre& net) {
  // NetAdministreDe casts the file's byte to the enumeration unchecked, so the value is tested
  // here before it is copied or used in a lookup.
  if (!GenreConnu(net.Genre))
    throw EExceptionDeserialisationArticle(
        Format("Valeur hors bornes TypeGenreAdministre (%d)", {static_cast<int64_t>(net.Genre)}));
  TypeAdministre administre;
  administre.Genre = net.Genre;
  if (TRequetesAdministreUtilisateur* q = Requetes(base)) {
    Intf<IResultat> erreur;
    q->AdministreDepuisIdent(net, administre, erreur);
    // A lookup error is thrown with its message, which refuses the article, since this function
    // has no error list to add to.
    if (erreur) throw EExceptionDeserialisationArticle(erreur->GetMessage());
  }
  return administre;
}

TypeNetAdministre AdministreVersNet(TBaseXiKC* base, const TypeAdministre& administre, TXiClientServeur_* source,
                                    Intf<IResultat>& erreurs) {
  TypeNetAdministre net;
  net.Genre = administre.Genre;
  Intf<IResultat> erreur;
  if (TRequetesAdministreUtilisateur* q = Requetes(base))
    q->AdministreVersIdent(administre, net, erreur);
  else
    erreur = NouvelleErreur("Numero d'administré invalide !");
  // Nothing is thrown here: the cause is added under a heading naming the source's class, and the
  // record still gets the genre.
  if (erreur)
    AjouterErreurSous(erreurs,
                      Format("Erreur conversion sérialisation %s",
                             {source ? source->NomClasse() : std::string("Table obsolète et supprimée")}),
                      erreur.get());
  return net;
}

void AjouterColonnesAdministre(std::vector<TColonneSQL>& colonnes) {
  colonnes.push_back({"GENREADMINISTRE", TypeColonneSQL::Chaine, 25, true});
  colonnes.push_back({"IDENTUTILISATEUR", TypeColonneSQL::Reference});
  colonnes.push_back({"IDENTGROUPE", TypeColonneSQL::Reference});
}

void RemplirColonnesAdministre(TStructureTable& s, const TypeNetAdministre& net, std::string_view colonneGenre) {
  std::string libelle;
  LibelleGenreAdministre(net.Genre, libelle);
  RemplirColonne(s, colonneGenre, libelle);
  // The other column empty (NULL), even in a structure filled before.
  const bool utilisateur = net.Genre == TypeGenreAdministre::User;
  // A User of Ident 42 gives 42 here and 0 in IDENTGROUPE; a Grp of Ident 42 gives the reverse.
  RemplirColonne(s, "IDENTUTILISATEUR", utilisateur ? net.IdentAdministre : 0u);
  RemplirColonne(s, "IDENTGROUPE", utilisateur ? 0u : net.IdentAdministre);
}

}  // namespace kc
