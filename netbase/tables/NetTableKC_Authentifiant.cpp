// "AUTHENTIFIANT".
#include "netbase/tables/NetTableKC_Authentifiant.h"

#include "model/PanneauxLumineux.h"
#include "model/Personnels.h"
#include "model/Responsables.h"

namespace kc {

// Converts login records between file and article, resolving the person or device behind each one
// in a table chosen by connection kind. Both directions copy the fields of the same name, set the
// kind by cast, then check it before any lookup. An unknown kind gives an individual of 0 and a
// conversion error, with the other fields already copied.
const char* const kGenreConnexionNonPrisEnCharge = "Le genre connexion n'est pas pris en charge";

namespace {
// The range check relies on this being the highest kind. A kind added after it needs this bound
// moved and a case in TableIndividus.
constexpr uint8_t kDernierGenreConnexion = static_cast<uint8_t>(TypeGenreConnexion::GConnex_Responsable);
}  // namespace

TXiClientServeur_* TableIndividus(const TBaseXi* base, TypeGenreConnexion genre) {
  switch (genre) {
    case TypeGenreConnexion::GConnex_Eleve:
      return TableKC<TXiEleve>(base);
    case TypeGenreConnexion::GConnex_Personnel:
      return TableKC<TXiPersonnel>(base);
    // Teachers and rooms are both resources, so they share one table.
    case TypeGenreConnexion::GConnex_Professeur:
    case TypeGenreConnexion::GConnex_Salle:
      return TableKC<TXiRessource>(base);
    case TypeGenreConnexion::GConnex_PanneauLumineux:
      return TableKC<TXiPanneauLumineux>(base);
    case TypeGenreConnexion::GConnex_Responsable:
      return TableKC<TXiResponsable>(base);
  }
  return nullptr;
}

Intf<IResultat> TNetAuthentifiant::EnregistrementVersArticle(const TypeNetAuthentifiant& f, TypeAuthentifiant& a,
                                                             TypeNetCommande) {
  Intf<IResultat> e;
  CopierChampsHomonymes(f, a);
  // Set by hand because the record holds a byte and the article an enum.
  a.GenreConnexion = static_cast<TypeGenreConnexion>(f.GenreConnexion);
  // Tests the raw byte and returns before TableIndividus, so the caller gets the unsupported-kind
  // message rather than a failed lookup.
  if (f.GenreConnexion > kDernierGenreConnexion) {
    a.NumeroIndividu = 0;
    ErreurConversionDeserialisation(e, kGenreConnexionNonPrisEnCharge);
    return e;
  }
  a.NumeroIndividu = ResoudreReference(TableIndividus(FBaseXiKC, a.GenreConnexion), f.IdentIndividu, true, FXi, e);
  return e;
}

Intf<IResultat> TNetAuthentifiant::ArticleVersEnregistrement(const TypeAuthentifiant& a, TypeNetAuthentifiant& f,
                                                             TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  f.GenreConnexion = static_cast<uint8_t>(a.GenreConnexion);
  if (f.GenreConnexion > kDernierGenreConnexion) {
    f.IdentIndividu = 0;
    ErreurConversionSerialisation(e, kGenreConnexionNonPrisEnCharge);
    return e;
  }
  // Reached only with a known kind; the individual is required, as in reading.
  f.IdentIndividu =
      ResoudreReferenceNumero(TableIndividus(FBaseXiKC, a.GenreConnexion), a.NumeroIndividu, true, FXi, e);
  return e;
}

TDeclarationTable TInstanciateurAuthentifiant::Declaration() {
  TDeclarationTable d;
  d.Tag = "AUTHENTIFIANT";
  d.ClasseXi = &typeid(TXiAuthentifiant);
  d.Courant = FabriqueNetXi<TNetAuthentifiant>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
