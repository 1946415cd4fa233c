// "SERVICENOTATION".
#include "netbase/tables/NetTableKC_ServiceNotation.h"

#include "model/BaseXiKC.h"

namespace kc {

namespace {
// GENRESERVICE and IDENTPERE have no counterpart in TypeNetServiceNotation, which is why
// RemplirStructureSQL has no value to give them. IDENTPERE is typed as a reference yet has no
// foreign key here; the subject is the one column tied to another table.
const TDescriptionSQL kSQLServiceNotation{"KAL_SERVICENOTATION",
                                          {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                           {"IDENTMATIERE", TypeColonneSQL::Reference, 0, true},
                                           {"GENRESERVICE", TypeColonneSQL::Chaine, 15},
                                           {"FACULTATIF", TypeColonneSQL::Boolean},
                                           {"AVECPARAMPARDEFAUT", TypeColonneSQL::Boolean},
                                           {"IDENTPERE", TypeColonneSQL::Reference},
                                           {"OPT_SOUSSERVICE", TypeColonneSQL::Boolean},
                                           {"OPT_MOYENNESSOUSSERV", TypeColonneSQL::Boolean},
                                           {"OPT_MOYENNEMATIERE", TypeColonneSQL::Boolean},
                                           {"OPT_APPRECIATIONSOUSSERV", TypeColonneSQL::Boolean},
                                           {"OPT_PROFSERV", TypeColonneSQL::Boolean},
                                           {"OPT_PROFSOUSSERV", TypeColonneSQL::Boolean},
                                           {"OPT_MATIERESOUSSERV", TypeColonneSQL::Boolean}},
                                          "PK_KAL_SERVICENOTATION",
                                          {{"FK_SERVICENOTATIONMATIERE", "IDENTMATIERE", "TXiMatiere"}},
                                          {}};
}  // namespace

// Fields that bear the same name on both sides are copied in one go. The subject is IdentMatiere
// in the record and NumeroMatiere in the article, so the copy passes it by and it has to be
// resolved separately. A field renamed on one side alone would likewise drop out of the copy and
// need its own line here and in the inverse method.
Intf<IResultat> TNetServiceNotation::EnregistrementVersArticle(const TypeNetServiceNotation& f,
                                                               TypeServiceNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  CopierChampsHomonymes(f, a);
  a.NumeroMatiere = ResoudreReference(TableKC<TXiMatiere>(FBaseXiKC), f.IdentMatiere, true, FXi, e);
  return e;
}

// Mirror of the reading side: same-named fields are copied, then the subject's table number is
// turned back into an ident, with the outcome of that lookup returned in e.
Intf<IResultat> TNetServiceNotation::ArticleVersEnregistrement(const TypeServiceNotation& a,
                                                               TypeNetServiceNotation& f, TypeNetCommande,
                                                               uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  f.IdentMatiere = ResoudreReferenceNumero(TableKC<TXiMatiere>(FBaseXiKC), a.NumeroMatiere, true, FXi, e);
  return e;
}

bool TNetServiceNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLServiceNotation, structures, s);
}

void TNetServiceNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetServiceNotation*>(enregistrement);
  // The display options are nested in the record but flat in the SQL table, hence one OPT_ column
  // for a member of this struct.
  const TypeOptionsAffichageServicesPourBulletin& o = f.OptionsBulletin;
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTMATIERE", f.IdentMatiere);
  RemplirColonne(s, "FACULTATIF", f.Facultatif);
  RemplirColonne(s, "AVECPARAMPARDEFAUT", f.AvecParamParDefaut);
  RemplirColonne(s, "OPT_SOUSSERVICE", o.AfficherSousServices);
  RemplirColonne(s, "OPT_MOYENNESSOUSSERV", o.AfficherMoyennesSousServices);
  RemplirColonne(s, "OPT_MOYENNEMATIERE", o.AfficherMoyenneMatiere);
  RemplirColonne(s, "OPT_APPRECIATIONSOUSSERV", o.AppreciationParSousService);
  RemplirColonne(s, "OPT_PROFSERV", o.AfficherProfService);
  RemplirColonne(s, "OPT_PROFSOUSSERV", o.AfficherProfsSousServices);
  RemplirColonne(s, "OPT_MATIERESOUSSERV", o.AfficherMatieresSousServices);
}

// Converts field by field because the old record differs from the article: it carries
// GenreService, which has no place there, and lacks three later fields, which are filled below
// with fixed or computed values. The subject is resolved as in the current format.
Intf<IResultat> TNetServiceNotationAvant12_0_0::EnregistrementVersArticle(const TypeNetServiceNotationAvant12_0_0& f,
                                                                          TypeServiceNotation& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroMatiere = ResoudreReference(TableKC<TXiMatiere>(FBaseXiKC), f.IdentMatiere, true, FXi, e);
  a.Facultatif = f.Facultatif;
  a.OptionsBulletin = f.OptionsBulletin;
  a.MoyenneEliminatoireECTS = f.MoyenneEliminatoireECTS;
  // These fields are absent from the old record, so they are assigned here rather than left at
  // whatever the caller's article held. The threshold that follows depends on the base's marking
  // parameters; without a base, DemiBaremeNotation is handed a null pointer.
  a.AvecParamParDefaut = false;
  a.NombrePointsECTS = 0;
  // Half the marking scale of the base (10.00 for marks out of 20).
  a.MoyenneSeuilECTS = DemiBaremeNotation(FBaseXiKC ? FBaseXiKC->ParametresNotation() : nullptr);
  return e;
}

TDeclarationTable TInstanciateurServiceNotation::Declaration() {
  TDeclarationTable d;
  d.Tag = "SERVICENOTATION";
  d.ClasseXi = &typeid(TXiServiceNotation);
  d.Courant = FabriqueNetXi<TNetServiceNotation>();
  d.Anciens = {{TypeVersion{12, 0, 0}, FabriqueNetXi<TNetServiceNotationAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  return d;
}

}  // namespace kc
