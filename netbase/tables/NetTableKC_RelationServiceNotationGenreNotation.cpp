// "RELATIONSERVICENOTATIONGENRENOTATION".
#include "netbase/tables/NetTableKC_RelationServiceNotationGenreNotation.h"

#include "model/BaseXiKC.h"

namespace kc {

// Coefficient and default flag are copied unchanged, so the fixed-point value keeps its scale in
// both directions; only the two references need translating.
Intf<IResultat> TNetRelationServiceNotationGenreNotation::EnregistrementVersArticle(
    const TypeNetRelationServiceNotationGenreNotation& f, TypeRelationServiceNotationGenreNotation& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroServiceNotation =
      ResoudreReference(TableKC<TXiServiceNotation>(FBaseXiKC), f.IdentServiceNotation, true, FXi, e);
  a.NumeroGenreNotation = ResoudreReference(TableKC<TXiGenreNotation>(FBaseXiKC), f.IdentGenreNotation, true, FXi, e);
  a.Coefficient = f.Coefficient;
  a.Defaut = f.Defaut;
  return e;
}

// Mirrors the reader field by field. A field added to one side has to be added to the other, or it
// is lost over a save and reload.
Intf<IResultat> TNetRelationServiceNotationGenreNotation::ArticleVersEnregistrement(
    const TypeRelationServiceNotationGenreNotation& a, TypeNetRelationServiceNotationGenreNotation& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentServiceNotation =
      ResoudreReferenceNumero(TableKC<TXiServiceNotation>(FBaseXiKC), a.NumeroServiceNotation, true, FXi, e);
  f.IdentGenreNotation =
      ResoudreReferenceNumero(TableKC<TXiGenreNotation>(FBaseXiKC), a.NumeroGenreNotation, true, FXi, e);
  f.Coefficient = a.Coefficient;
  f.Defaut = a.Defaut;
  return e;
}

void TGestionnaireArticlesInitiauxRelationServiceNotationGenreNotation::CreerArticlesObligatoires(
    bool consultationSeule) {
  auto* relations = TableKC<TXiRelationServiceNotationGenreNotation>(FBaseXiKC);
  auto* services = TableKC<TXiServiceNotation>(FBaseXiKC);
  auto* genres = TableKC<TXiGenreNotation>(FBaseXiKC);
  // The ident index is tested here too because it is dereferenced just below. If anything is
  // missing, no service is touched.
  if (!relations || !services || !genres || !genres->IndexIdent()) return;
  // The kind of smallest ident; none at all: nothing to give.
  const std::vector<uint32_t> parIdent = genres->IndexIdent()->TousLesNumeros();
  // Calling front() on an empty vector is undefined, so this return has to come before the loop.
  if (parIdent.empty()) return;
  TypeRelationServiceNotationGenreNotation record;
  relations->InitialiserArticle(record);
  // One record serves every pass. It is handed on by non-const reference, so the four fields are
  // set again for each service instead of being assumed to have survived the previous call.
  for (uint32_t service : services->GetNumerosArticles()) {
    record.NumeroServiceNotation = service;
    record.NumeroGenreNotation = parIdent.front();
    // The scale is 256 for one unit, so 1.50 would be 384 and 0.50 would be 128.
    record.Coefficient = 256;  // 1.00
    record.Defaut = true;
    // The returned number is ignored, and failures come back as 0 instead of as an exception, so
    // one failed service does not stop those after it.
    GetOuCreerRelationGenreNotation(consultationSeule, record);
  }
}

uint32_t TGestionnaireArticlesInitiauxRelationServiceNotationGenreNotation::GetOuCreerRelationGenreNotation(
    bool consultationSeule, TypeRelationServiceNotationGenreNotation& record) {
  // Exceptions derived from std::exception end here and turn into 0, the same value as for a
  // missing table or a relation that was not found. A caller cannot tell these cases apart.
  try {
    auto* relations = TableKC<TXiRelationServiceNotationGenreNotation>(FBaseXiKC);
    if (!relations) return 0;
    uint32_t relation = relations->GetRelation(record.NumeroServiceNotation, record.NumeroGenreNotation);
    // Looking up first keeps the call repeatable: a service already linked to this kind gets its
    // existing relation, whose coefficient and default flag are left as they are. In consultation
    // mode an absent relation gives 0 and nothing is written.
    if (relation == 0 && !consultationSeule) relation = relations->Creer(record);
    return relation;
  } catch (const std::exception&) {
    return 0;
  }
}

TDeclarationTable TInstanciateurRelationServiceNotationGenreNotation::Declaration(const TypeVersion& version) {
  TDeclarationTable d;
  d.Tag = "RELATIONSERVICENOTATIONGENRENOTATION";
  d.ClasseXi = &typeid(TXiRelationServiceNotationGenreNotation);
  d.Courant = FabriqueNetXi<TNetRelationServiceNotationGenreNotation>();
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  // Only a file without the table needs the services' default kinds.
  if (version < TypeVersion{12, 0, 0, 0})
    d.Gestionnaire = [](TBaseXi* b) {
      return Intf<IGestionnaireArticlesInitiaux>(
          Nouveau<TGestionnaireArticlesInitiauxRelationServiceNotationGenreNotation>(b));
    };
  return d;
}

TNetXi* TInstanciateurRelationServiceNotationGenreNotation::Instancier(TNetBaseTrans& base) {
  TypeVersion version = base.GetVersionFichier();
  // No version numbers means no file version to go by, so the program's own is used. This has to
  // be settled before Declaration runs, as the version decides whether the handler that creates
  // default relations is attached.
  if (version.Numeros.empty()) version = base.GetVersionCourante();
  return kc::Instancier(base, Declaration(version));
}

}  // namespace kc
