// "MAQUETTEBULLETIN".
#include "netbase/tables/NetTableKC_MaquetteBulletin.h"

#include "app/langue/ChainesRessources.h"
#include "netbase/ExceptionsNet.h"

namespace kc {

namespace {
// Besides the texts, most settings are stored as numbers: each set of options takes one cardinal
// column. The page header and the signature are references with foreign keys of their own. Column
// names mix upper and lower case, and the export below uses the same spelling.
const TDescriptionSQL kSQLMaquetteBulletin{"KAL_MAQUETTEBULLETIN",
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
                                            {"LIBELLEAPPRECIATION", TypeColonneSQL::Chaine, 255},
                                            {"OptionsServiceEtMoyenne", TypeColonneSQL::Cardinal},
                                            {"LIBELLECorrection", TypeColonneSQL::Chaine, 255},
                                            {"LIBELLEMoyenneCorrigee", TypeColonneSQL::Chaine, 255},
                                            {"OptionsQuelsServices", TypeColonneSQL::Cardinal},
                                            {"OptionsQuelsSousServices", TypeColonneSQL::Cardinal},
                                            {"OptionsZizAzovarez", TypeColonneSQL::Cardinal},
                                            {"OptionsAppreciation", TypeColonneSQL::Cardinal},
                                            {"AVECSIGNATAIRE", TypeColonneSQL::Boolean},
                                            {"NOMSIGNATAIRE", TypeColonneSQL::Chaine, 255},
                                            {"IDENTSIGNATURE", TypeColonneSQL::Reference}},
                                           "PK_KAL_MAQUETTEBULLETIN",
                                           {{"FK_MBULLETINENTETE", "IDENTENTETE", "TXiEntete"},
                                            {"FK_MBULLETINSIGNATURE", "IDENTSIGNATURE", "TXiSignature"}},
                                           {{"IX_KAL_MAQUETTEBULLETIN", {"LIBELLE"}, true}}};

using E = TypeOptionsServiceEtMoyennePourBulletin;
}  // namespace

// Turns the stored number into an option, and is the one place here where an unknown value stops
// the reading of the article instead of being accepted.
TypeOptionEnteteEtablissementPourReleveEtBulletin OptionEnteteLue(uint32_t stocke) {
  // Only the low byte counts: a stored 258 (0x102) gives 2, and 256 gives 0. The upper bytes are
  // ignored, not rejected.
  const uint8_t octet = static_cast<uint8_t>(stocke & 0xFF);
  // TOEERB_EnteteSaisi is the highest value accepted. The test comes before the cast so that no
  // value outside the enumeration reaches the model; an option added after it needs this bound
  // raised.
  if (octet > static_cast<uint8_t>(TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteSaisi))
    throw EExceptionDeserialisationArticle(
        Format("Option d'en-tête d'établissement inconnue : %d", {static_cast<int64_t>(octet)}));
  return static_cast<TypeOptionEnteteEtablissementPourReleveEtBulletin>(octet);
}

// The work is in LireChampsMaquette, which the older readers call too, so a change there affects
// files of every version.
Intf<IResultat> TNetMaquetteBulletin::EnregistrementVersArticle(const TypeNetMaquetteBulletin& f,
                                                                TypeMaquetteBulletin& a, TypeNetCommande) {
  return LireChampsMaquette(FBaseXiKC, FXi, f, a);
}

Intf<IResultat> TNetMaquetteBulletin::ArticleVersEnregistrement(const TypeMaquetteBulletin& a,
                                                                TypeNetMaquetteBulletin& f, TypeNetCommande, uint32_t) {
  return EcrireChampsMaquette(FBaseXiKC, FXi, a, f);
}

bool TNetMaquetteBulletin::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLMaquetteBulletin, structures, s);
}

// The columns are filled in two steps: RemplirColonnesMaquette takes its share of the record, and
// the lines after it add the remaining texts and option sets.
void TNetMaquetteBulletin::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetMaquetteBulletin*>(enregistrement);
  RemplirColonnesMaquette(s, f);
  RemplirColonne(s, "LIBELLEAPPRECIATION", f.LibelleAppreciation);
  // A set cannot be stored as such, so it is packed into one cardinal.
  RemplirColonne(s, "OptionsServiceEtMoyenne",
                 TMethodesEnsembleServiceEtMoyennePourBulletin::EnsembleVersCardinal(f.OptionsAffichageServiceEtMoyenne));
  RemplirColonne(s, "LIBELLECorrection", f.LibelleCorrection);
  RemplirColonne(s, "LIBELLEMoyenneCorrigee", f.LibelleMoyenneCorrigee);
  RemplirColonne(s, "OptionsAppreciation",
                 TMethodesEnsembleAppreciationPourBulletin::EnsembleVersCardinal(f.OptionsAffichageAppreciation));
}

// --- older files

template <class F>
Intf<IResultat> TNetMaquetteBulletinAncienne<F>::EnregistrementVersArticle(const F& f, TypeMaquetteBulletin& a,
                                                                           TypeNetCommande) {
  // The option set has another type in the older records: not copied here.
  Intf<IResultat> e = LireChampsMaquette(this->FBaseXiKC, this->FXi, f, a);
  // The oldest record type gets the standard wording from the resources, while the later one does
  // not pass here. The choice is made at compile time from F.
  if constexpr (std::is_same_v<F, TypeNetMaquetteBulletinAvant11_0_2>) a.LibelleAppreciation = rs::NetMaquetteBulletin_RS_Appreciations();
  TypeEnsembleOptionServiceEtMoyennePourBulletin options;
  // Rebuilds the set option by option, because the two enumerations are different types. The same
  // number o is cast to both, so this works only while they agree from 0 to
  // TOSMB_AfficherAppreciations, the last one included. Inserting a value in that range would
  // shift the options of older files; values past it are not looked up and stay off.
  for (int o = 0; o <= static_cast<int>(E::TOSMB_AfficherAppreciations); ++o)
    if (f.OptionsAffichageServiceEtMoyenne.Contient(static_cast<TypeOptionsServiceEtMoyennePourBulletinAvant12_0_0>(o)))
      options.Inclure(static_cast<E>(o));
  // Switches appreciations on for the oldest files whatever their stored set says, to go with the
  // label given above.
  if constexpr (std::is_same_v<F, TypeNetMaquetteBulletinAvant11_0_2>) options.Inclure(E::TOSMB_AfficherAppreciations);
  // In older files the modules option also stands for the three others. A stored set with only the
  // modules option therefore becomes modules, services, sub-services and genre. This must follow
  // the loop, which fills the set being tested, and nothing is removed when the option is absent.
  if (options.Contient(E::TOSMB_AfficherCoefficientsModules))
    options.Inclure(E::TOSMB_AfficherCoefficientsServices)
        .Inclure(E::TOSMB_AfficherCoefficientsSousServices)
        .Inclure(E::TOSMB_AfficherCoefficientsGenre);
  a.OptionsAffichageServiceEtMoyenne = options;
  // Older records are not consulted for this set: every template read here starts with exactly
  // these two options.
  a.OptionsAffichageAppreciation = TypeEnsembleOptionAppreciationPourBulletin{
      TypeOptionsAppreciationPourBulletin::TOAB_AfficherObservationGenerale,
      TypeOptionsAppreciationPourBulletin::TOAB_AfficherDecision};
  // Both correction labels are emptied explicitly, so that an article already holding text does
  // not keep it.
  a.LibelleCorrection.clear();
  a.LibelleMoyenneCorrigee.clear();
  return e;
}

// The body of the template is in this source file, so the two versions used elsewhere must be
// instantiated here. A further older record type needs its own line, or linking fails.
template class TNetMaquetteBulletinAncienne<TypeNetMaquetteBulletinAvant11_0_2>;
template class TNetMaquetteBulletinAncienne<TypeNetMaquetteBulletinAvant12_0_0>;

void TGestionnaireArticlesInitiauxMaquetteBulletin::CreerArticlesObligatoires(bool) {
  auto* maquettes = TableKC<TXiMaquetteBulletin>(FBaseXiKC);
  // The test is for a default template, not for an empty table: with several templates and none
  // marked as default, the standard one is still created. Zero is the number that means none.
  if (maquettes && maquettes->GetMaquetteParDefaut() == 0) CreerMaquetteBulletinStandard(FBaseXiKC);
}

TDeclarationTable TInstanciateurMaquetteBulletin::Declaration() {
  TDeclarationTable d;
  d.Tag = "MAQUETTEBULLETIN";
  d.ClasseXi = &typeid(TXiMaquetteBulletin);
  d.Courant = FabriqueNetXi<TNetMaquetteBulletin>();
  // The bounds go from lowest to highest. A file of 11.0.1 takes the first record type, one of
  // 11.0.2 or 11.5.0 the second, and one of 12.0.0 the current type. Since 11.0.1 is below both
  // bounds, keep the ascending order when adding another.
  d.Anciens = {{TypeVersion{11, 0, 2}, FabriqueNetXi<TNetMaquetteBulletinAvant11_0_2>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetMaquetteBulletinAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxMaquetteBulletin>(b));
  };
  return d;
}

}  // namespace kc
