/*
 * Runs a table of 48 placement result classes through the same checks: message, error and
 * cancellation flags, the exception made from the result, and a write and read back by class name.
 * The table stores factories, so a result exists just for the time of its row. Two further tests
 * follow a single result more closely: the insufficient-rights marker must still be found through
 * a raised exception, and an exception written to a memory stream must come back with its result's
 * concrete class. The fixture initialises the core and placement units before the test bodies run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatsBase.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_placement_resultats_base {

using namespace kc;

namespace {

class ResultatsBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static local is initialised once per process, so both units are set up by the first test
    // and left alone by the next ones. The comma operator runs the calls from left to right, core
    // before placement, and true is merely the value stored.
    static const bool fait = (InitialiserUnitesCore(), InitialiserUnitesPlacement(), true);
    (void)fait;
  }
};

// One row of expectations. The two flags vary independently:
// TResultatBaseAnnulationTraitementSansErreur is a cancellation without being an error,
// TResultatBaseArticleProtege is the reverse, and the partial results are neither.
struct TCas {
  const char* classe;
  // A factory and not an object: the table is static, so a result stored here would outlive its
  // test. The caller wraps the raw pointer in an Intf at once.
  std::function<TResultat*()> creer;
  std::string message;
  bool erreur;
  bool annulation;
};

// Turns a class into a factory with one common return type. The cast inside the lambda brings the
// concrete pointer to TResultat, so the rows fit a single std::function type; a class unrelated to
// TResultat would not compile here.
template <class T>
std::function<TResultat*()> Creer() {
  return [] { return static_cast<TResultat*>(Nouveau<T>()); };
}

// The table is built on the first call, which comes from a test body and thus after SetUp, and it
// lives until the process ends. The returned reference therefore stays valid, and looping over it
// copies no row.
const std::vector<TCas>& Cas() {
  static const std::vector<TCas> cas = {
      // Generic refusals.
      {"TResultatBaseAnnulationTraitementAvecErreur", Creer<TResultatBaseAnnulationTraitementAvecErreur>(),
       "Erreur sur traitement comptabilisée dans les Echecs", true, true},
      {"TResultatBaseAnnulationTraitementSansErreur", Creer<TResultatBaseAnnulationTraitementSansErreur>(),
       "Erreur sur traitement comptabilisée dans les Succes", false, true},
      {"TResultatBaseDroitsInsuffisants", Creer<TResultatBaseDroitsInsuffisants>(), "Droits insuffisants", true, true},
      {"TResultatBaseSuppressionElementImpossible", Creer<TResultatBaseSuppressionElementImpossible>(),
       "Erreur(s) lors de la suppression d'un article", true, false},
      {"TResultatBaseModificationElementImpossible", Creer<TResultatBaseModificationElementImpossible>(),
       "Modification impossible", true, false},
      {"TResultatBaseModificationElementParDefautImpossible",
       Creer<TResultatBaseModificationElementParDefautImpossible>(), "C'est un article par défaut !!", true, false},
      {"TResultatLettreOriginaleInexistante", Creer<TResultatLettreOriginaleInexistante>(),
       "Le modèle original de la lettre type est introuvable sur le disque.", true, false},
      {"TResultatRepertoireLettresOriginalesInexistant", Creer<TResultatRepertoireLettresOriginalesInexistant>(),
       "Le répertoire contenant les lettres types originales n'existe pas.", true, false},
      {"TResultatBaseLoginDejaUtilise", Creer<TResultatBaseLoginDejaUtilise>(), "Cet identifiant est déjà utilisé !",
       true, false},
      {"TResultatErreurFichierPhoto", Creer<TResultatErreurFichierPhoto>(),
       "Erreur lors de la manipulation d'un fichier photo", false, false},
      {"TResultatBaseContexteIncorrect", Creer<TResultatBaseContexteIncorrect>(), "Contexte d'appel incorrect", true,
       false},
      // Partial results, empty: neither error nor cancellation.
      {"TResultatBaseSuppressionTableauPartielle", Creer<TResultatBaseSuppressionTableauPartielle>(),
       "Erreur(s) lors de la suppression d'un tableau d'articles", false, false},
      {"TResultatBaseModificationTableauPartielle", Creer<TResultatBaseModificationTableauPartielle>(),
       "Erreur(s) lors de la modification d'un tableau d'articles", false, false},
      {"TResultatBaseCreationTableauPartielle", Creer<TResultatBaseCreationTableauPartielle>(),
       "Erreur(s) lors de la création d'un tableau d'articles", false, false},
      // Refusals of the timetable data.
      {"TResultatBaseArticleProtege", Creer<TResultatBaseArticleProtege>(), "Article protégé", true, false},
      {"TResultatBaseIdentifiantDejaAffecte", Creer<TResultatBaseIdentifiantDejaAffecte>(),
       "Cet identifiant est déjà affecté à un autre élément", true, false},
      {"TResultatBaseIdentifiantCASDejaAffecte", Creer<TResultatBaseIdentifiantCASDejaAffecte>(),
       "Modification de l'identifiant CAS interdite car une valeur est déjà renseignée", true, false},
      {"TResultatBasePasAccesAuCours", Creer<TResultatBasePasAccesAuCours>(), "Vous n'avez pas accès au cours", true,
       false},
      {"TResultatBaseCreationTDOuOptionSansPartition", Creer<TResultatBaseCreationTDOuOptionSansPartition>(),
       "Impossible de créer un TD ou une option sans partition", true, false},
      {"TResultatBaseRessourceDansGroupe", Creer<TResultatBaseRessourceDansGroupe>(),
       "La ressource est déjà dans un groupe", true, false},
      {"TResultatBaseRessourceErronnee", Creer<TResultatBaseRessourceErronnee>(), "La ressource est érronée", true,
       false},
      {"TResultatBaseNombreSallesTropFaible", Creer<TResultatBaseNombreSallesTropFaible>(),
       "Le nombre de salles est trop faible", true, false},
      {"TResultatBaseCapaciteSalleInsuffisante", Creer<TResultatBaseCapaciteSalleInsuffisante>(),
       "Cette salle a une capacité insuffisante pour appartenir au groupe.", true, false},
      {"TResultatBasePlusDUneSalleUtilisee", Creer<TResultatBasePlusDUneSalleUtilisee>(),
       "Plus d'une salle est utilisée", true, false},
      {"TResultatBasePlusDUneSalleSimultanee", Creer<TResultatBasePlusDUneSalleSimultanee>(),
       "Plus d'une salle simultanée", true, false},
      {"TResultatBaseGroupeDeSalleNonVide", Creer<TResultatBaseGroupeDeSalleNonVide>(),
       "Le groupe de salles est non vide", true, false},
      {"TResultatBaseMatiereExisteDansCursus", Creer<TResultatBaseMatiereExisteDansCursus>(),
       "Le cursus contient déjà au moins une matière de ce module", true, false},
      {"TResultatBaseLibelleMatiereExisteDansCursus", Creer<TResultatBaseLibelleMatiereExisteDansCursus>(),
       "Le libellé existe déjà dans les cursus liés", true, false},
      {"TResultatBaseLiensPartieEntreClasseEtTDOption", Creer<TResultatBaseLiensPartieEntreClasseEtTDOption>(),
       "On ne peut pas créer de PointeurLiensPartie entre une promotion et un de ses TD/options", true, false},
      {"TResultatBaseIncompatibiliteAffiliationLiensPartie",
       Creer<TResultatBaseIncompatibiliteAffiliationLiensPartie>(), "Incompatibilité d'affiliation", true, false},
      {"TResultatBaseIncompatibiliteVespraLiensPartie", Creer<TResultatBaseIncompatibiliteVespraLiensPartie>(),
       "Les ressources ont un emploi du temps incompatible", true, false},
      {"TResultatBaseElementAffecteAAutreElement", Creer<TResultatBaseElementAffecteAAutreElement>(),
       "L'élement est déjà affecté", true, false},
      {"TResultatBaseAnnulationElementAffecteAAutreElement",
       Creer<TResultatBaseAnnulationElementAffecteAAutreElement>(), "L'élement est déjà affecté", true, true},
      {"TResultatBaseModificationHorsDomaine", Creer<TResultatBaseModificationHorsDomaine>(),
       "La modification demandée est inefficace sur le domaine", true, false},
      {"TResultatBaseCompactageImpossible", Creer<TResultatBaseCompactageImpossible>(),
       "Les cours fils ne sont pas compactables", true, false},
      {"TResultatBaseFractionnementImpossible", Creer<TResultatBaseFractionnementImpossible>(),
       "Le cours n'est pas fractionnable avec les paramètres passés", true, false},
      {"TResultatBaseDepassementNbMaxProfesseurs", Creer<TResultatBaseDepassementNbMaxProfesseurs>(),
       "Le nombre maximal d'enseignants est déjà atteint.", true, true},
      {"TResultatBaseModifArticleParDefautFamilles", Creer<TResultatBaseModifArticleParDefautFamilles>(),
       "Pour la famille CFA, \"Matière\" est obligatoire", true, false},
      {"TResultatBaseSMSimpossibleResponsableSansNoTelephone",
       Creer<TResultatBaseSMSimpossibleResponsableSansNoTelephone>(),
       "Seuls les parents ayant un numéro de téléphone portable ont été autorisés à recevoir des SMS.", true, false},
      {"TResultatBaseSMSimpossibleProfSansNoTelephone", Creer<TResultatBaseSMSimpossibleProfSansNoTelephone>(),
       "Seuls les enseignants ayant un numéro de téléphone portable ont été autorisés à recevoir des SMS.", true,
       false},
      {"TResultatBaseSMSimpossibleEtudiantSansNoTelephone",
       Creer<TResultatBaseSMSimpossibleEtudiantSansNoTelephone>(),
       "Seuls les étudiants ayant un numéro de téléphone portable ont été autorisés à recevoir des SMS.", true,
       false},
      {"TResultatBaseReceptionEmailimpossibleSansEmail", Creer<TResultatBaseReceptionEmailimpossibleSansEmail>(),
       "Il est impossible d'autoriser une personne sans e-mail à recevoir des e-mails.", true, false},
      {"TResultatBaseAffectationSiteParDefaut", Creer<TResultatBaseAffectationSiteParDefaut>(),
       "Pour modifier le site par défaut, vous devez désigner le nouveau.", true, false},
      {"TResultatBaseAffectationMaquetteParDefaut", Creer<TResultatBaseAffectationMaquetteParDefaut>(),
       "Pour modifier la maquette par défaut, vous devez désigner la nouvelle.", true, false},
      {"TResultatBaseAffectationMotifAbsenceParDefaut", Creer<TResultatBaseAffectationMotifAbsenceParDefaut>(),
       "Pour modifier le motif d'absence par défaut, vous devez désigner le nouveau.", true, false},
      {"TResultatBaseNommerRegroupementImpossibleCauseDomaine",
       Creer<TResultatBaseNommerRegroupementImpossibleCauseDomaine>(),
       "Les promotions, TD et options de ce cours n'ont aucune semaine commune dans la période active.", true, false},
      {"TResultatBaseNommerRegroupementImpossiblePasPublics",
       Creer<TResultatBaseNommerRegroupementImpossiblePasPublics>(),
       "Ce cours n'a pas au moins 2 promotions, TD ou options simultanément sur la période active.", true, false},
      {"TResultatBaseNommerRegroupementImpossibleCausePasCree",
       Creer<TResultatBaseNommerRegroupementImpossibleCausePasCree>(), "La création du regroupement a échoué.", true,
       false},
  };
  return cas;
}

}  // namespace

// Every class: its message, whether it is an error and a cancellation, the
// exception it raises; written, then read back by its class name with the
// same answers.
TEST_F(ResultatsBase, EveryClassItsMessageItsKindItsExceptionAndItsName) {
  // Guards the table against a lost or doubled row: 14 is the 11 generic refusals plus the 3
  // partial results, and 34 the timetable refusals. Adding a class to the table means changing
  // this sum too.
  EXPECT_EQ(Cas().size(), 14u + 34u);
  for (const TCas& c : Cas()) {
    SCOPED_TRACE(c.classe);
    // The result is held through its interface for the whole row. objet below is a plain pointer
    // to the same object, valid as long as r is.
    Intf<IResultat> r(static_cast<IResultat*>(c.creer()));
    // A sideways cast from the interface to the object base, which succeeds at run time when the
    // object derives from both. The assertion after it stops the test before a null objet is
    // dereferenced.
    auto* objet = dynamic_cast<TObjet*>(r.get());
    ASSERT_NE(objet, nullptr);
    EXPECT_EQ(objet->ClassName(), c.classe);
    EXPECT_EQ(r->GetMessage(), c.message);
    EXPECT_EQ(r->EstErreur(), c.erreur);
    EXPECT_EQ(r->EstAnnulation(), c.annulation);
    std::unique_ptr<EResultat> e = r->CreerException();
    // The exception's type follows the cancellation flag alone: a row with erreur false and
    // annulation true must still give an EResultatAnnulation, and a plain error must not.
    EXPECT_EQ(dynamic_cast<EResultatAnnulation*>(e.get()) != nullptr, c.annulation);
    EXPECT_EQ(std::string(e->what()), c.message);
    // Compares addresses: the exception refers to this very result, not to a copy with the same
    // text.
    EXPECT_EQ(e->Resultat().get(), r.get());

    // The partial results need their table to be written: an empty one has
    // none, their round trip is tested with a base.
    if (dynamic_cast<TResultatOperationTableau*>(objet)) continue;
    TMemoryStream flux;
    {
      // The writer lives in its own block so that it is destroyed before the stream is rewound;
      // whatever it does on destruction cannot disturb the reading.
      TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
      f.EcrireObjet(r.get(), TFSTout::Classe());
    }
    // Writing moves the position past the last byte, so without this reset the reader would start
    // at the end.
    flux.SetPosition(0);
    // The reader is built with the same encoding and the same second argument as the writer, so
    // that both sides agree on the format.
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    Intf<IInterface> lu;
    // The object comes back as a general IInterface. The query that follows obtains the result
    // interface, and its assertion protects the comparisons, which dereference relu.
    f.LireObjet(TFSTout::Classe(), lu, &TResultat::ClasseInfo());
    Intf<IResultat> relu = lu.Query<IResultat>();
    ASSERT_TRUE(relu);
    // The message alone does not identify a class: TResultatBaseElementAffecteAAutreElement and
    // TResultatBaseAnnulationElementAffecteAAutreElement share one text and differ by name and by
    // the cancellation flag.
    EXPECT_EQ(dynamic_cast<TObjet*>(relu.get())->ClassName(), c.classe);
    EXPECT_EQ(relu->GetMessage(), c.message);
    EXPECT_EQ(relu->EstErreur(), c.erreur);
    EXPECT_EQ(relu->EstAnnulation(), c.annulation);
  }
}

// Looks for the marker interface on the result itself, then on the result reached through a caught
// exception, and ends with a result that must not have it.
TEST_F(ResultatsBase, InsufficientRightsCarryTheirMarker) {
  Intf<IResultat> r(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TResultatBaseDroitsInsuffisants>())));
  EXPECT_TRUE(r.Query<IResultatDroitsInsuffisant>());
  try {
    r->CreerException()->Lever();
  } catch (const EResultat& e) {
    EXPECT_TRUE(e.Resultat().Query<IResultatDroitsInsuffisant>());
  }
  // The counter-example has the same flags as the insufficient-rights result, error and
  // cancellation both true. The marker therefore cannot be deduced from the flags and has to be
  // queried.
  Intf<IResultat> autre(
      static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TResultatBaseAnnulationTraitementAvecErreur>())));
  EXPECT_FALSE(autre.Query<IResultatDroitsInsuffisant>());
}

// An exception read back from a stream is raised again with its result's
// class: the refusal of the data server reaches the caller as such.
TEST_F(ResultatsBase, ARefusalTravelsInsideItsException) {
  Intf<IResultat> r(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TResultatBaseReceptionEmailimpossibleSansEmail>())));
  std::unique_ptr<EResultat> e = r->CreerException();
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    // EcrireInstance takes the exception as an object, whereas EcrireObjet in the first test takes
    // an interface. The carried result must be written along with it, since the reader below has
    // nothing but the stream to rebuild it from.
    f.EcrireInstance(e.get(), TFSTout::Classe());
  }
  flux.SetPosition(0);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  // lu owns the object that was read and relue is merely a view of it, so lu has to stay in scope
  // until the last check.
  TPossede<TObjet> lu = f.LireInstance(TFSTout::Classe());
  auto* relue = dynamic_cast<EResultat*>(lu.get());
  ASSERT_NE(relue, nullptr);
  ASSERT_TRUE(relue->Resultat());
  // Checks the concrete class of the carried result: a plain TResultat with the right message
  // would not do.
  EXPECT_EQ(dynamic_cast<TObjet*>(relue->Resultat().get())->ClassName(),
            "TResultatBaseReceptionEmailimpossibleSansEmail");
  EXPECT_STREQ(relue->what(), "Il est impossible d'autoriser une personne sans e-mail à recevoir des e-mails.");
}

}  // namespace essai_placement_resultats_base
