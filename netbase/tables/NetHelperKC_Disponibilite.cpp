// What the two availability tables share.
#include "netbase/tables/NetHelperKC_Disponibilite.h"

#include "netbase/GestionConversionGrilleHoraire.h"

namespace kc {

// Checks, converts and exports the availability records of courses and resources. Reading passes
// the stored genre through a bound check, which throws, and then the two places through the
// time-grid conversion, which returns a result instead. The SQL functions serve both tables, the
// names that differ being given by the caller.
TypeGenreDisponibilite GenreDisponibiliteLu(uint8_t stocke) {
  if (stocke > static_cast<uint8_t>(TypeGenreDisponibilite::GRDisponibilite))
    throw EExceptionDeserialisationArticle(
        Format("Valeur hors bornes TypeGenreDisponibilite (%d)", {static_cast<int64_t>(stocke)}));
  return static_cast<TypeGenreDisponibilite>(stocke);
}

Intf<IResultat> ConvertirPlacesDisponibilite(TBaseXi* base, int32_t& debut, int32_t& fin) {
  TGestionConversionGrilleHoraire* g = GetGestionConversionGrilleHoraire(base);
  // The places are changed in place through the references. Without a manager they stay as they
  // were and the null result lets the article through.
  if (!g || g->ConvertirPlaceDebutEtPlaceFin(debut, fin)) return nullptr;
  // TNetDisponibiliteArticle returns this result in place of the errors it has gathered, so a
  // missing article noted just before is not reported for a skipped record.
  return Intf<IResultat>(static_cast<IResultat*>(
      static_cast<TResultat*>(Nouveau<TErreurAbandonLectureArticle>(std::string("Indispo hors grille")))));
}

bool DeclarerStructureSQLDisponibilite(const char* table, const char* clePrimaire, const char* cleArticle,
                                       const char* classeArticle, std::map<std::string, TStructureTable*>& structures,
                                       TStructureTable& s) {
  // Only the table, key and class names vary; the column names must stay those that
  // RemplirStructureSQLDisponibilite fills.
  const TDescriptionSQL d{table,
                          {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                           {"IDENTARTICLE", TypeColonneSQL::Reference, 0, true},
                           {"GENRE", TypeColonneSQL::Chaine, 50},
                           {"PLACEDEBUT", TypeColonneSQL::Integer},
                           {"PLACEFIN", TypeColonneSQL::Integer},
                           {"DOMAINEDISPONIBILITE", TypeColonneSQL::Domaine}},
                          clePrimaire,
                          {{cleArticle, "IDENTARTICLE", classeArticle}},
                          {}};
  return DeclarerStructureSQL(d, structures, s);
}

void RemplirStructureSQLDisponibilite(TStructureTable& s, const TypeNetDisponibilite& f) {
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTARTICLE", static_cast<uint32_t>(f.IdentArticle));
  // The genre is exported as the name of its value, although the file record holds a byte.
  RemplirColonne(s, "GENRE", NomValeur(static_cast<TypeGenreDisponibilite>(f.Genre)));
  RemplirColonne(s, "PLACEDEBUT", f.PlaceDebut);
  RemplirColonne(s, "PLACEFIN", f.PlaceFin);
  RemplirColonne(s, "DOMAINEDISPONIBILITE", f.DomaineDisponibilite);
}

}  // namespace kc
