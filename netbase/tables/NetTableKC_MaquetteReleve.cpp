// "MAQUETTERELEVE".
#include "netbase/tables/NetTableKC_MaquetteReleve.h"

namespace kc {

namespace {
// Eighteen columns: seventeen are filled by RemplirColonnesMaquette and "OptionsAffichageDevoirs"
// by RemplirStructureSQL below. Since filling goes by name, a column renamed or added here needs
// the same change there. The two foreign keys name the classes whose tables LireChampsMaquette
// uses to resolve the header and the signature.
const TDescriptionSQL kSQLMaquetteReleve{"KAL_MAQUETTERELEVE",
                                         {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                          {"LIBELLE", TypeColonneSQL::Chaine, 255, true},
                                          {"ESTPARDEFAUT", TypeColonneSQL::Boolean},
                                          {"TITRE", TypeColonneSQL::Chaine, 255},
                                          {"OPTIONENTETEETAB", TypeColonneSQL::Integer},
                                          {"NOMENTETE", TypeColonneSQL::Chaine, 255},
                                          {"IDENTENTETE", TypeColonneSQL::Reference},
                                          {"OptionsEleve", TypeColonneSQL::Cardinal},
                                          {"OptionsDestinataire", TypeColonneSQL::Cardinal},
                                          {"OptionsMentionParticuliere", TypeColonneSQL::Cardinal},
                                          {"LIBELLEMENTION", TypeColonneSQL::Chaine, 255},
                                          {"OptionsAffichageDevoirs", TypeColonneSQL::Cardinal},
                                          {"OptionsQuelsServices", TypeColonneSQL::Cardinal},
                                          {"OptionsQuelsSousServices", TypeColonneSQL::Cardinal},
                                          {"OptionsZizAzovarez", TypeColonneSQL::Cardinal},
                                          {"AVECSIGNATAIRE", TypeColonneSQL::Boolean},
                                          {"NOMSIGNATAIRE", TypeColonneSQL::Chaine, 255},
                                          {"IDENTSIGNATURE", TypeColonneSQL::Reference}},
                                         "PK_KAL_MAQUETTERELEVE",
                                         {{"FK_MRELEVEENTETE", "IDENTENTETE", "TXiEntete"},
                                          {"FK_MRELEVESIGNATURE", "IDENTSIGNATURE", "TXiSignature"}},
                                         {{"IX_KAL_MAQUETTERELEVE", {"LIBELLE"}, true}}};
}  // namespace

bool TNetMaquetteReleve::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                              TStructureTable& s) {
  // The prefix reaches the free function, which the member of the same name hides.
  return kc::DeclarerStructureSQL(kSQLMaquetteReleve, structures, s);
}

void TNetMaquetteReleve::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer arrives untyped and the cast checks nothing: the caller must pass a
  // TypeNetMaquetteReleve, the record type of this class.
  const auto& f = *static_cast<const TypeNetMaquetteReleve*>(enregistrement);
  RemplirColonnesMaquette(s, f);
  // The one option set that report-card templates do not have, hence outside the shared function.
  RemplirColonne(s, "OptionsAffichageDevoirs",
                 TMethodesEnsembleDevoirsPourReleve::EnsembleVersCardinal(f.OptionsAffichageDevoirs));
}

// The parameter is ignored, so the default template is created whichever value is passed.
void TGestionnaireArticlesInitiauxMaquetteReleve::CreerArticlesObligatoires(bool) {
  auto* maquettes = TableKC<TXiMaquetteReleve>(FBaseXiKC);
  // A number of 0 stands for no default template. Once one is set the test fails, so running this
  // again adds nothing; a base without the table is left alone.
  if (maquettes && maquettes->GetMaquetteParDefaut() == 0) CreerMaquetteReleveStandard(FBaseXiKC);
}

TDeclarationTable TInstanciateurMaquetteReleve::Declaration() {
  TDeclarationTable d;
  d.Tag = "MAQUETTERELEVE";
  d.ClasseXi = &typeid(TXiMaquetteReleve);
  d.Courant = FabriqueNetXi<TNetMaquetteReleve>();
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  // The lambda captures nothing and makes a new manager for the base it is given, so the
  // declaration itself is not tied to one base.
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxMaquetteReleve>(b));
  };
  return d;
}

}  // namespace kc
