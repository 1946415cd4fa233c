// "FICHIEREXTERNE".
#include "netbase/tables/NetTableCP_FichierExterne.h"

#include "model/services/FichierExterne_idl.h"
#include "netbase/tables/NetTableKC_FichierExterne.h"

namespace kc {

namespace {
// Ties the table of external files to the service that keeps the files on disk in step with the
// base. Creating the table gives its Xi table the base's file name; the hooks run after the
// section is read or written then have the service undo or forget pending file operations. Both
// hooks call the inherited one first and do nothing more when the service is unavailable. The SQL
// functions export the stored record by the column names described here.
const TDescriptionSQL kSQLFichierExterne{"KAL_FICHIEREXTERNE",
                                         {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                          {"GENRE", TypeColonneSQL::Cardinal, 0, true},
                                          {"CHEMINRELATIF", TypeColonneSQL::Chaine, 255, true},
                                          {"TAILLE", TypeColonneSQL::Integer},
                                          {"CHECKSUM", TypeColonneSQL::Chaine, 65}},
                                         "PK_KAL_FICHIEREXTERNE",
                                         {},
                                         {{"IX_KAL_FICHIEREXTERNE", {"GENRE", "CHEMINRELATIF"}, true}}};

TypeVersion TroisNumeros(TypeVersion v) {
  if (v.Numeros.size() > 3) v.Numeros.resize(3);
  return v;
}
}  // namespace

void TNetFichierExterneCP::ApresLecture(Intf<IResultat>& erreurs) {
  TNetXiTransType::ApresLecture(erreurs);
  if (!FBase || FBase->EstLectureFlux()) return;
  if (!(TroisNumeros(FBase->GetVersionApplication()) == TroisNumeros(FBase->VersionLue()))) return;
  if (Intf<IServiceFichierExterne> service = ServiceBase<IServiceFichierExterne>(FBaseXi)) service->RollBack();
}

void TNetFichierExterneCP::ApresEcriture(Intf<IResultat>& erreurs) {
  TNetXiTransType::ApresEcriture(erreurs);
  // Writing a copy leaves the rollback information in place, since it still concerns the original
  // base.
  if (!FBase || FBase->EstCopie()) return;
  if (Intf<IServiceFichierExterne> service = ServiceBase<IServiceFichierExterne>(FBaseXi))
    service->SupprimerRollBackInformations();
}

bool TNetFichierExterneCP::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                TStructureTable& s) {
  // The qualifier is needed: the member of the same name hides the free function.
  return kc::DeclarerStructureSQL(kSQLFichierExterne, structures, s);
}

void TNetFichierExterneCP::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetFichierExterneCP*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "GENRE", f.Genre);
  RemplirColonne(s, "CHEMINRELATIF", f.CheminRelatif);
  RemplirColonne(s, "TAILLE", static_cast<int32_t>(f.Taille));
  RemplirColonne(s, "CHECKSUM", f.Checksum);
}

TDeclarationTable TInstanciateurFichierExterne::Declaration() {
  TDeclarationTable d;
  d.Tag = "FICHIEREXTERNE";
  d.ClasseXi = &typeid(TXiFichierExterne);
  // The current reader is TNetFichierExterne, not the TNetFichierExterneCP defined here.
  d.Courant = FabriqueNetXi<TNetFichierExterne>();
  d.PremiereVersion = TypeVersion{7, 0, 0, 0};
  return d;
}

TNetXi* TInstanciateurFichierExterne::Instancier(TNetBaseTrans& base) {
  TNetXi* table = kc::Instancier(base, Declaration());
  auto* fichiers = base.BaseXi() ? base.BaseXi()->GetTableFromType<TXiFichierExterne>() : nullptr;
  // A copy is left out, so that its file name does not replace the one the configuration was set
  // up from.
  if (fichiers && !base.EstCopie()) fichiers->InitialiserConfiguration(base.NomFichier());
  return table;
}

}  // namespace kc
