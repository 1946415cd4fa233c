// "MATIERE".
#include "netbase/tables/NetTableKC_Matiere.h"

#include <algorithm>

#include "model/ParametresTemps.h"
#include "netbase/GestionConversionGrilleHoraire.h"

namespace kc {

namespace {
// RemplirStructureSQL fills these columns by name, so both lists must change together. The owner
// column has a foreign key to the user copies, which is why the record's identifier is written
// there and not the article's number.
const TDescriptionSQL kSQLMatiere{"KAL_MATIERE",
                                  {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                   {"CODEMATIERE", TypeColonneSQL::Chaine, 16},
                                   {"IDENTIFIANT", TypeColonneSQL::Chaine, 80},
                                   {"LIBELLE", TypeColonneSQL::Chaine, 255},
                                   {"NOMCOMPLET", TypeColonneSQL::Chaine, 255},
                                   {"COULEURMATIERE", TypeColonneSQL::Couleur},
                                   {"COEFFCCCA", TypeColonneSQL::Cardinal},
                                   {"MAXHEURESJOUR", TypeColonneSQL::Integer},
                                   {"MAXHEURESHEBDO", TypeColonneSQL::Integer},
                                   {"ESTPUBLIE", TypeColonneSQL::Boolean},
                                   {"NONIMPRIMABLE", TypeColonneSQL::Boolean},
                                   // A plain Cardinal column, with its foreign key.
                                   {"IDENTPROPRIETAIRE", TypeColonneSQL::Cardinal}},
                                  "PK_KAL_MATIERE",
                                  {{"FK_MATIEREPROPRIO", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"}},
                                  {{"IX_KAL_MATIERE", {"LIBELLE", "CODEMATIERE"}, true}}};
}  // namespace

// Rescales the two maxima in place, so it must run once per article read and after the fields are
// copied; a second call would scale them again.
template <class F>
void TNetMatiere_Base<F>::AdapterGrilleHoraire(TypeMatiere& a) {
  TGestionConversionGrilleHoraire* g = GetGestionConversionGrilleHoraire(this->FBaseXiKC);
  TParametresTemps* temps = this->FBaseXiKC ? this->FBaseXiKC->ParametresTemps() : nullptr;
  // Also keeps the divisions below from dividing by zero.
  if (!g || !temps || g->FPlacesParHeureAConvertir <= 0) return;
  // In 64 bits: the product of stored values may pass 32 bits.
  const int64_t h = temps->GetPlacesParHeure();
  const int64_t h0 = g->FPlacesParHeureAConvertir;
  // Multiplying before dividing keeps the precision. With h = 2, h0 = 4 and a maximum of 6, 2 * 6
  // / 4 gives 3, whereas 2 / 4 taken first would give 0. With h = 4, h0 = 2 and the same 6 the
  // result is 12, brought down to 10 if a day has 10 places. The cap is applied in 64 bits, before
  // the narrowing cast.
  a.MaxHeuresJour = static_cast<int32_t>(std::min<int64_t>(h * a.MaxHeuresJour / h0, temps->GetPlacesParJour()));
  a.MaxHeuresHebdo = static_cast<int32_t>(std::min<int64_t>(h * a.MaxHeuresHebdo / h0, temps->GetPlacesParSemaine()));
}

// The template's body lives in this source file, so other files can link only against the
// instantiations made here. Another record type needs a line of its own.
template class TNetMatiere_Base<TypeNetMatiere>;

Intf<IResultat> TNetMatiere::EnregistrementVersArticle(const TypeNetMatiere& f, TypeMatiere& a, TypeNetCommande) {
  Intf<IResultat> e;
  CopierChampsHomonymes(f, a);
  // The owner needs its own step, as its name differs between record and article. The last two
  // arguments are what lets an owner that is not found become 0 without an error.
  a.Proprietaire =
      ResoudreReference(TableKC<TXiCopieUtilisateur>(FBaseXiKC), f.IdentProprietaire, true, FXi, e, true, 0);
  // Must follow the copy, which brings in the maxima as the file counted them.
  AdapterGrilleHoraire(a);
  return e;
}

Intf<IResultat> TNetMatiere::ArticleVersEnregistrement(const TypeMatiere& a, TypeNetMatiere& f, TypeNetCommande,
                                                       uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  // Here the reference is passed as optional, unlike in the reading above. The maxima go out as
  // they stand, in places of the base's own grid, with no reverse conversion.
  f.IdentProprietaire =
      ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.Proprietaire, false, FXi, e);
  return e;
}

bool TNetMatiere::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLMatiere, structures, s);
}

void TNetMatiere::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The untyped pointer must be a TypeNetMatiere; nothing verifies it.
  const auto& f = *static_cast<const TypeNetMatiere*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "CODEMATIERE", f.CodeMatiere);
  RemplirColonne(s, "IDENTIFIANT", f.Identifiant);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "NOMCOMPLET", f.NomComplet);
  RemplirColonne(s, "COULEURMATIERE", f.CouleurMatiere);
  RemplirColonne(s, "COEFFCCCA", f.CoeffCCCA);
  RemplirColonne(s, "MAXHEURESJOUR", f.MaxHeuresJour);
  RemplirColonne(s, "MAXHEURESHEBDO", f.MaxHeuresHebdo);
  RemplirColonne(s, "ESTPUBLIE", f.EstPublie);
  RemplirColonne(s, "NONIMPRIMABLE", f.NonImprimable);
  RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
}

TDeclarationTable TInstanciateurMatiere::Declaration() {
  TDeclarationTable d;
  d.Tag = "MATIERE";
  d.ClasseXi = &typeid(TXiMatiere);
  d.Courant = FabriqueNetXi<TNetMatiere>();
  // A manager is supplied although its class adds no creation step of its own. No first version is
  // set, in keeping with a table found in every file version.
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxMatiere>(b));
  };
  return d;
}

}  // namespace kc
