// "JOURFERIE".
#include "netbase/tables/NetTableKC_JourFerie.h"

namespace kc {

namespace {
// Both dates are date columns without a time. The index is on the first day alone, so the last day
// plays no part in it.
const TDescriptionSQL kSQLJourFerie{"KAL_JOURFERIE",
                                    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                     {"DATEDEBUT", TypeColonneSQL::Date, 0, true},
                                     {"DATEFIN", TypeColonneSQL::Date, 0, true}},
                                    "PK_KAL_JOURFERIE",
                                    {},
                                    {{"IX_KAL_JOURFERIE_DATEDEBUT", {"DATEDEBUT"}, true}}};
}  // namespace

bool TNetJourFerie::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLJourFerie, structures, s);
}

void TNetJourFerie::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // Valid only for a TypeNetJourFerie record, the one type this table reads and writes.
  const auto& f = *static_cast<const TypeNetJourFerie*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "DATEDEBUT", f.DateDebut);
  RemplirColonne(s, "DATEFIN", f.DateFin);
}

TDeclarationTable TInstanciateurJourFerie::Declaration() {
  TDeclarationTable d;
  d.Tag = "JOURFERIE";
  d.ClasseXi = &typeid(TXiJourFerie);
  // No first version, older layout or manager of initial articles is set: the defaults of
  // TDeclarationTable stand, one record type serves for the files read, and an empty table
  // receives no holidays from here.
  d.Courant = FabriqueNetXi<TNetJourFerie>();
  return d;
}

}  // namespace kc
