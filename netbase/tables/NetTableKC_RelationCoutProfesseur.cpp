// "RELATIONCOUTPROFESSEUR".
#include "netbase/tables/NetTableKC_RelationCoutProfesseur.h"

#include "model/ListesReference.h"

namespace kc {

namespace {
// Teacher and promotion are both foreign keys to TXiRessource, so only the column name tells them
// apart. IDENTPROMOTION is the one column without the true flag, in line with a cost that may name
// no promotion.
const TDescriptionSQL kSQLRelationCoutProfesseur{"KAL_Rel_CoutProfesseur",
                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                            {"IDENTPROFESSEUR", TypeColonneSQL::Reference, 0, true},
                            {"IDENTPROMOTION", TypeColonneSQL::Reference},
                            {"IDENTCOUT", TypeColonneSQL::Reference, 0, true}},
                           "PK_KAL_REL_COUTPROFESSEUR",
                           {{"FK_REL_CoutProfProfesseur", "IDENTPROFESSEUR", "TXiRessource"},
                            {"FK_REL_COUTProfPromotion", "IDENTPROMOTION", "TXiRessource"},
                            {"FK_REL_COUTProfCOUTHORAIRE", "IDENTCOUT", "TXiCoutHoraire"}},
                           {}};
}  // namespace

// Each reference is looked up with the flag false, so none is required here, not even the teacher
// or the cost. Teacher and promotion go through the same resource table; swapping the two idents
// would still compile and resolve.
Intf<IResultat> TNetRelationCoutProfesseur::EnregistrementVersArticle(const TypeNetRelationCoutProfesseur& f,
                                                                      TypeRelationCoutProfesseur& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroProfesseur = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentProfesseur, false, FXi, e);
  a.NumeroPromotion = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentPromotion, false, FXi, e);
  a.NumeroCout = ResoudreReference(TableKC<TXiCoutHoraire>(FBaseXiKC), f.IdentCout, false, FXi, e);
  return e;
}

// Uses the same tables and the same false flags as the reading method, so a record accepted on
// reading meets the same conditions on writing. All three lookups run whatever the earlier ones
// put in e.
Intf<IResultat> TNetRelationCoutProfesseur::ArticleVersEnregistrement(const TypeRelationCoutProfesseur& a,
                                                                      TypeNetRelationCoutProfesseur& f, TypeNetCommande,
                                                                      uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentProfesseur = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroProfesseur, false, FXi, e);
  f.IdentPromotion = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroPromotion, false, FXi, e);
  f.IdentCout = ResoudreReferenceNumero(TableKC<TXiCoutHoraire>(FBaseXiKC), a.NumeroCout, false, FXi, e);
  return e;
}

bool TNetRelationCoutProfesseur::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                      TStructureTable& s) {
  // Qualified with kc:: to reach the shared function, which the member of the same name would
  // otherwise hide.
  return kc::DeclarerStructureSQL(kSQLRelationCoutProfesseur, structures, s);
}

void TNetRelationCoutProfesseur::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer has lost its type, so it must really point to the stored record, not to the
  // in-memory article: the columns receive file idents, not numbers.
  const auto& f = *static_cast<const TypeNetRelationCoutProfesseur*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTPROFESSEUR", f.IdentProfesseur);
  RemplirColonne(s, "IDENTPROMOTION", f.IdentPromotion);
  RemplirColonne(s, "IDENTCOUT", f.IdentCout);
}

TDeclarationTable TInstanciateurRelationCoutProfesseur::Declaration() {
  // Only the current layout is declared and Anciens keeps its default. If the record's fields
  // change, the old layout needs its own struct and class listed there, as the course and
  // curriculum relation does for files before 11.0.0.
  TDeclarationTable d;
  d.Tag = "RELATIONCOUTPROFESSEUR";
  // A type_info object lives until the program ends, so keeping its address is valid after this
  // function returns.
  d.ClasseXi = &typeid(TXiRelationCoutProfesseur);
  d.Courant = FabriqueNetXi<TNetRelationCoutProfesseur>();
  d.PremiereVersion = TypeVersion{10, 0, 0, 0};
  return d;
}

}  // namespace kc
