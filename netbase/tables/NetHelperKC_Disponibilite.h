#pragma once
// What "DISPONIBILITECOURS" and "DISPONIBILITERESSOURCE" share: their file
// record, their conversions (the article required, its places following a
// change of time grid) and the shape of their SQL structure.

#include <cstdint>

#include "model/DemandesReservation.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetDisponibilite {
  uint32_t Ident = 0;
  int32_t IdentArticle = 0;  // the course or the resource
  uint8_t Genre = 0;  // TypeGenreDisponibilite, checked when converted
  int32_t PlaceDebut = 0;
  int32_t PlaceFin = 0;
  TypeDomaine DomaineDisponibilite;
};
BOOST_DESCRIBE_STRUCT(TypeNetDisponibilite, (), (Ident, IdentArticle, Genre, PlaceDebut, PlaceFin, DomaineDisponibilite))

// The stored genre; one beyond GRDisponibilite refuses the article alone
// ("Valeur hors bornes TypeGenreDisponibilite (%d)").
TypeGenreDisponibilite GenreDisponibiliteLu(uint8_t stocke);
// The two places moved into the base's new time grid when the base has a
// conversion manager; an abandonment ("Indispo hors grille") when nothing
// of the range is left, so that the record is skipped without report.
Intf<IResultat> ConvertirPlacesDisponibilite(TBaseXi* base, int32_t& debut, int32_t& fin);
// The SQL structure of either table.
bool DeclarerStructureSQLDisponibilite(const char* table, const char* clePrimaire, const char* cleArticle,
                                       const char* classeArticle, std::map<std::string, TStructureTable*>& structures,
                                       TStructureTable& s);
void RemplirStructureSQLDisponibilite(TStructureTable& s, const TypeNetDisponibilite& f);

// An availability of an article of the table X, `Numero` its field in the
// data-model record R.
template <class R, class X, uint32_t R::*Numero>
class TNetDisponibiliteArticle : public TNetXiKCType<R, TypeNetDisponibilite> {
 public:
  using TNetXiKCType<R, TypeNetDisponibilite>::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetDisponibilite& f, R& a, TypeNetCommande) override {
    Intf<IResultat> e;
    a.Ident = f.Ident;
    a.Genre = GenreDisponibiliteLu(f.Genre);
    a.*Numero = ResoudreReference(TableKC<X>(this->FBaseXiKC), static_cast<uint32_t>(f.IdentArticle), true,
                                  this->FXi, e);
    a.PlaceDebut = f.PlaceDebut;
    a.PlaceFin = f.PlaceFin;
    a.DomaineDisponibilite = f.DomaineDisponibilite;
    if (Intf<IResultat> abandon = ConvertirPlacesDisponibilite(this->FBaseXi, a.PlaceDebut, a.PlaceFin))
      return abandon;
    return e;
  }
  Intf<IResultat> ArticleVersEnregistrement(const R& a, TypeNetDisponibilite& f, TypeNetCommande,
                                            uint32_t) override {
    Intf<IResultat> e;
    f.Ident = a.Ident;
    f.IdentArticle =
        static_cast<int32_t>(ResoudreReferenceNumero(TableKC<X>(this->FBaseXiKC), a.*Numero, true, this->FXi, e));
    f.Genre = static_cast<uint8_t>(a.Genre);
    f.PlaceDebut = a.PlaceDebut;
    f.PlaceFin = a.PlaceFin;
    f.DomaineDisponibilite = a.DomaineDisponibilite;
    return e;
  }
};

}  // namespace kc
