// "PERIODE".
#include "netbase/tables/NetTableKC_Periode.h"

namespace kc {

namespace {
// Both indexes start with the calendar, so a label or a rank is keyed within its calendar: rank 1
// of calendar 3 and rank 1 of calendar 4 are different keys.
const TDescriptionSQL kSQLPeriode{"KAL_PERIODE",
                                  {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                   {"LIBELLE", TypeColonneSQL::Chaine, 14},
                                   {"IDENTCALENDRIER", TypeColonneSQL::Reference},
                                   {"DOMAINE", TypeColonneSQL::Domaine},
                                   {"ORDRE", TypeColonneSQL::Cardinal, 0, true},
                                   {"COULEUR", TypeColonneSQL::Couleur}},
                                  "PK_KAL_PERIODE",
                                  {{"FK_PERIODECALENDRIER", "IDENTCALENDRIER", "TXiCalendrier"}},
                                  {{"IX_KAL_PERIODELIBELLE", {"IDENTCALENDRIER", "LIBELLE"}, true},
                                   {"IX_KAL_PERIODEORDRE", {"IDENTCALENDRIER", "ORDRE"}, true}}};

// A null base gives a null table, which the two conversions below pass on to the resolver as it
// is.
TXiClientServeur_* Calendriers(TBaseXi* base) { return base ? base->GetTableFromType<TXiCalendrier>() : nullptr; }
}  // namespace

// Copies the fields straight across except the calendar: the file knows it by identifier, the
// article by its number in the base, so it goes through the calendar table. The result starts
// empty and is handed to that resolution, then returned.
Intf<IResultat> TNetPeriode::EnregistrementVersArticle(const TypeNetPeriode& f, TypePeriode& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  a.NumeroCalendrier = ResoudreReference(Calendriers(FBaseXiKC), f.IdentCalendrier, false, FXi, e);
  a.Domaine = f.Domaine;
  a.Ordre = f.Ordre;
  a.Couleur = f.Couleur;
  return e;
}

// The reverse path: the calendar's number in the base becomes the identifier stored in the file. A
// new field must be added in both directions, or it is lost on a write followed by a read.
Intf<IResultat> TNetPeriode::ArticleVersEnregistrement(const TypePeriode& a, TypeNetPeriode& f, TypeNetCommande,
                                                       uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Libelle = a.Libelle;
  f.IdentCalendrier = ResoudreReferenceNumero(Calendriers(FBaseXiKC), a.NumeroCalendrier, false, FXi, e);
  f.Domaine = a.Domaine;
  f.Ordre = a.Ordre;
  f.Couleur = a.Couleur;
  return e;
}

bool TNetPeriode::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLPeriode, structures, s);
}

// Reads the file record, so IDENTCALENDRIER receives the file identifier and not the article's
// calendar number. The pointer must lead to a TypeNetPeriode.
void TNetPeriode::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetPeriode*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "IDENTCALENDRIER", f.IdentCalendrier);
  RemplirColonne(s, "DOMAINE", f.Domaine);
  RemplirColonne(s, "ORDRE", f.Ordre);
  RemplirColonne(s, "COULEUR", f.Couleur);
}

TDeclarationTable TInstanciateurPeriode::Declaration() {
  TDeclarationTable d;
  d.Tag = "PERIODE";
  d.ClasseXi = &typeid(TXiPeriode);
  d.Courant = FabriqueNetXi<TNetPeriode>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
