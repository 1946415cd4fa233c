/*
 * Checks a whole TBaseXiKC root built in memory: the order in which its parameter blocks, tables
 * and queries are registered, the links between them, the genre map, the global pointer, the
 * default parameter values, and the names, addresses and logins that the display queries return.
 * The fixtures build a root for each test under a fixed clock, since the root is never handed a
 * time and takes it from the installed clock. The class-name arrays below serve as the reference
 * for registration order, and their indexes are reused by later tests. The display-query tests
 * first create records through the root's tables, then read them back as text, so records referred
 * to by number must exist before those that name them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/stream/BinaryFormatter.h"
#include "core/xi/Xi.h"
#include "model/Administres.h"
#include "model/AnnulationsCours.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/Familles.h"
#include "model/HistoriqueNotes.h"
#include "model/Horloge.h"
#include "model/Jours.h"
#include "model/ListesReference.h"
#include "model/PanneauxLumineux.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresModificationTraduction.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresSauvegarde.h"
#include "model/ParametresSite.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "model/Periodes.h"
#include "model/PeriodesNotation.h"
#include "model/Personnels.h"
#include "model/RequetesSeance.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuSimples.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/Stages.h"
#include "tests/model/BaseUtilisateursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_base_xikc {

using namespace kc;

namespace {

// The content of a root, in creation order (the factory is no query).
// clang-format off
const char* const kParametres[] = {
    "TParametresArchivage", "TParametresConfiguration", "TParametresExportICAL", "TParametresExportCarnelis",
    "TParametresExportSQL", "TParametresExportTexte", "TParametresImportSQL", "TParametresImportTexte",
    "TParametresIndispoParDefaut", "TParametresModificationTraduction", "TParametresNotation",
    "TParametresProprietes", "TParametresSauvegarde", "TParametresSauvegardeMonoposte", "TParametresStatutProfesseur",
    "TParametresTemps", "TParametresLibelleHeure", "TParametresDemiPension", "TParametresLibelleSequence",
    "TParametresSite",
};
// Order matters here: ListsInCreationOrder compares entry i with GetTableFromIndex(i), so a table
// created in another position shifts each name after it. A table added to the root needs its name
// at the same position here, and the count of 148 changed in the test.
const char* const kTables[] = {
    "TXiActiviteEntreprise", "TXiAssurance", "TXiAutorisationProfesseur", "TXiAvantageEnNature",
    "TXiCalendrierNotationHistorique", "TXiCivilite", "TXiCopieGroupeUtilisateur", "TXiCopieUtilisateur",
    "TXiCalendrier", "TXiCalendrierNotation", "TXiCoutHoraire", "TXiCursus", "TXiDecision", "TXiEleveHistorique",
    "TXiEntete", "TXiFamille", "TXiFichierExterne", "TXiFonctionDansEntreprise", "TXiFormatImpression",
    "TXiGenreEtablissement", "TXiEtablissement", "TXiGenreNotation", "TXiJourFerie", "TXiLibelleMatiereCursus",
    "TXiLienParente", "TXiParvanel", "TXiMailType", "TXiMatiere", "TXiModaliteAdmission", "TXiModificationTraduction",
    "TXiModule", "TXiMatiereCursus", "TXiMotifAnnulation", "TXiMotifCotisation", "TXiMutuelle", "TXiPanneauLumineux",
    "TXiInfoAfficheePanneauLumineux", "TXiPays", "TXiLieu", "TXiPeriode", "TXiPeriodeNotation",
    "TXiPeriodeNotationHistorique", "TXiPersonnel", "TXiPonderation", "TXiProfession", "TXiProvince", "TXiEleve",
    "TXiEntreprise", "TXiMaitreDeStage", "TXiPublicationSurInternet", "TXiRapportDImport", "TXiRegroupementCours",
    "TXiRelationCursusModule", "TXiRelationMatieres", "TXiRessourceHistorique", "TXiServiceNotation", "TXiDevoir",
    "TXiNoteDEleve", "TXiRelationPeriodeNotationServiceNotation", "TXiAppreciation",
    "TXiRelationEleveServiceNotation", "TXiRelationServiceNotationGenreNotation", "TXiRelationServicesNotation",
    "TXiServiceNotationHistorique", "TXiRelationHistoriquePeriodeNotationServiceNotation", "TXiSignature",
    "TXiMaquetteBulletin", "TXiMaquetteReleve", "TXiSite", "TXiSituation", "TXiResponsable",
    "TXiRelationEleveResponsable", "TXiSourceImportAuto", "TXiSousFamille", "TXiStatutProfesseur", "TXiRessource",
    "TXiAuthentifiant", "TXiDisponibiliteRessource", "TXiDocumentJoint", "TXiLettreType", "TXiLettreEnvoyee",
    "TXiLiensPartie", "TXiModuleNotation", "TXiModuleNotationHistorique", "TXiPartition", "TXiProgramme",
    "TXiProgrammeContenu", "TXiProtectionRessource", "TXiQuotitesProfesseur", "TXiRelationCoordinateurPromotion",
    "TXiRelationCoutProfesseur", "TXiRelationDevoirRessourcePeriodeNotation", "TXiRelationDocumentJoint",
    "TXiRelationEleveRessourcePeriodeNotation", "TXiRelationHistoriquePeriodeNotationModuleNotation",
    "TXiRelationHistoriqueRessourceEleve", "TXiMoyenneHistorique", "TXiRelationHistoriqueRessourcePeriodeNotation",
    "TXiRelationHistoriqueServiceNotationModuleNotation", "TXiRelationLogisticienSalle",
    "TXiRelationPanneauLumineuxRessource", "TXiRelationPeriodeNotationModuleNotation", "TXiRelationProfesseurDiplome",
    "TXiRelationProgrammeRessource", "TXiRelationRessourceEleve", "TXiRelationRessourceMatiere",
    "TXiRelationRessourcePartition", "TXiRelationRessourcePeriodeNotation", "TXiRelationRessources",
    "TXiRelationRessourceServiceNotation", "TXiRelationServiceNotationModuleNotation", "TXiRessourceCursus",
    "TXiSMSType", "TXiMotifAbsence", "TXiAbsenceEleve", "TXiSMSEnvoye", "TXiStage", "TXiDatesDeStage",
    "TXiDocumentDeStage", "TXiRelationStageAvantageEnNature", "TXiTrajetSite", "TXiTypologieCours", "TXiApportCursus",
    "TXiCours", "TXiRelationParenteCours", "TXiAnnulationCours", "TXiAppel", "TXiDemandeReservation",
    "TXiDemandeReservationHistoriqueCours", "TXiDisponibiliteCours", "TXiModeleCours", "TXiOral",
    "TXiPersonnalisationCursus", "TXiProtectionCours", "TXiProtectionModeleCours",
    "TXiRelationAnnulationCoursRessource", "TXiRelationCours", "TXiRelationCoursCursus",
    "TXiRelationDemandeReservationDestinataire", "TXiRelationDemandeReservationHistoriqueCoursRessource",
    "TXiRelationDemandeReservationRelationCours", "TXiRelationDemandeReservationSalleInitiale",
    "TXiRelationDemandeReservationSousFamille", "TXiRelationFamille", "TXiRelationModeleCoursFamille",
    "TXiRelationOralEleve", "TXiURL", "TXiRelationURLProgrammeContenu",
};
// These queries take indexes 0 to 38 of the root's single query list. AccessorsAndWiring relies on
// one of the positions: TRequetesCours is entry 19.
const char* const kRequetes[] = {
    "TRequetesAdministre", "TRequetesAdministreUtilisateur", "TRequetesCalculMoyenne", "TRequetesCalendrier",
    "TRequetesClasses", "TRequetesCursus", "TRequetesDisponibilite", "TRequetesFamille", "TRequetesJourFerie",
    "TRequetesMessage", "TRequetesModelesCours", "TRequetesNotationHistorique", "TRequetesParametresTemps",
    "TRequetesPersonnel", "TRequetesPhoto", "TRequetesPublicationSurInternet", "TRequetesResponsable",
    "TRequetesSalles", "TRequetesRessources", "TRequetesCours", "TRequetesCoursProtectionDemande",
    "TRequetesDemandeReservation", "TRequetesEleves", "TRequetesElevesCours", "TRequetesLiensPartie", "TRequetesOral",
    "TRequetesProfesseurs", "TRequetesRessourcesCours", "TRequetesRessourcesEleves", "TRequetesSeance",
    "TRequetesAbsenceEleve", "TRequetesNotation", "TRequetesSites", "TRequetesAnnulationCours", "TRequetesMatieres",
    "TRequetesCoursCursus", "TRequetesPanneauLumineux", "TRequetesStage", "TRequetesTypologieCours",
};
// These follow the 39 above in the same list, so entry i here sits at 39 + i there.
// TRequetesVisuEleve is entry 18, hence index 57 of the root's list.
const char* const kRequetesVisu[] = {
    "TRequetesVisuCalendrier", "TRequetesVisuClasse", "TRequetesVisuCPCalculMoyenne", "TRequetesVisuCursus",
    "TRequetesVisuEntreprise", "TRequetesVisuFamille", "TRequetesVisuGroupe", "TRequetesVisuLibelleHeure",
    "TRequetesVisuMaitreDeStage", "TRequetesVisuMatiere", "TRequetesVisuAbsenceEleve", "TRequetesVisuMessage",
    "TRequetesVisuOral", "TRequetesVisuPanneauLumineux", "TRequetesVisuParametresTemps", "TRequetesVisuPersonnel",
    "TRequetesVisuResponsable", "TRequetesVisuRessources", "TRequetesVisuEleve", "TRequetesVisuProfesseur",
    "TRequetesVisuSalle", "TRequetesVisuDemandeReservation", "TRequetesVisuSites", "TRequetesVisuStage",
    "TRequetesVisuTypologieCours", "TRequetesVisuAnnulationCours", "TRequetesVisuCours",
};
// clang-format on

class TSessionRacine : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  // No expectation in these tests reads this number; AccessorsAndWiring only checks that the root
  // and the user copies hold this very object.
  uint32_t GetNumeroUtilisateur() override { return 0; }
};

// Member order is significant. The clock is installed before the root is built, and as members are
// destroyed in reverse order, the root goes first while its session and the clock still exist.
struct BaseXiKC : ::testing::Test {
  // Thursday 10 December 2026, in the afternoon.
  THorlogeFixe horloge{EncodeDateTime(2026, 12, 10, 14, 30, 0, 0)};
  Intf<IGestionUtilisateurConnecte> session = NouvelleInterface<IGestionUtilisateurConnecte, TSessionRacine>();
  // The first argument is the mode, read back through Mode() in ListsInCreationOrder; 3 is used so
  // that the value differs from the 0 passed by the tests that build their own root.
  TPossede<TBaseXiKC> base = TBaseXiKC::Creer(3, session);
};

// Sizes are asserted before each loop because the loops index the arrays and the root's lists with
// the same counter; a mismatch must stop the test before it reads past an end. Inside the loops
// EXPECT is used instead, so one run reports each misplaced name with its index.
TEST_F(BaseXiKC, ListsInCreationOrder) {
  ASSERT_EQ(base->NbParametres(), static_cast<int32_t>(std::size(kParametres)));
  ASSERT_EQ(base->ParametresEnregistres().size(), std::size(kParametres));
  // typeid is applied to the dereferenced pointer, so it names the concrete class of the object
  // and not the base class of the list.
  for (size_t i = 0; i < std::size(kParametres); ++i)
    EXPECT_EQ(NomDeClasse(typeid(*base->ParametresEnregistres()[i])), kParametres[i]) << i;
  ASSERT_EQ(base->GetNbTables(), 148);
  ASSERT_EQ(std::size(kTables), 148u);
  for (int32_t i = 0; i < base->GetNbTables(); ++i)
    EXPECT_EQ(NomDeClasse(typeid(*base->GetTableFromIndex(i))), kTables[i]) << i;
  // 39 queries, then 27 display queries.
  ASSERT_EQ(std::size(kRequetes), 39u);
  ASSERT_EQ(std::size(kRequetesVisu), 27u);
  ASSERT_EQ(base->NbRequetes(), 66);
  const std::vector<TRequetesXi*>& requetes = base->RequetesEnregistrees();
  ASSERT_EQ(requetes.size(), 66u);
  for (size_t i = 0; i < 39; ++i) EXPECT_EQ(NomDeClasse(typeid(*requetes[i])), kRequetes[i]) << i;
  // The offset skips the 39 plain queries: i = 0 reads index 39 and i = 26 reads index 65, the
  // last of the 66.
  for (size_t i = 0; i < 27; ++i) EXPECT_EQ(NomDeClasse(typeid(*requetes[39 + i])), kRequetesVisu[i]) << i;
  EXPECT_EQ(base->Mode(), 3);
}

// Compares addresses rather than contents: two objects of the same class with equal values would
// still fail. This is what proves that the parts of a root share one another instead of each
// holding its own.
TEST_F(BaseXiKC, AccessorsAndWiring) {
  // An accessor answers the registered object.
  EXPECT_EQ(base->XiCours(), base->GetTableFromType<TXiCours>());
  EXPECT_EQ(base->XiRessource(), base->GetTableFromType<TXiRessource>());
  // Index 15 is the position of TParametresTemps in kParametres, so this ties the typed accessor
  // to the registration list. Inserting a block before it means changing this index too.
  EXPECT_EQ(static_cast<TParametresBase*>(base->ParametresTemps()), base->ParametresEnregistres()[15]);
  EXPECT_EQ(static_cast<TRequetesXi*>(base->RequetesCours()), base->RequetesEnregistrees()[19]);
  EXPECT_EQ(static_cast<TRequetesXi*>(base->RequetesVisuEleve()), base->RequetesEnregistrees()[39 + 18]);
  // The factory: built on the time parameters, held by the session queries,
  // never registered.
  ASSERT_NE(base->FactoryTypeSemaineEtPlace(), nullptr);
  EXPECT_EQ(base->FactoryTypeSemaineEtPlace()->ParametresTemps(), base->ParametresTemps());
  EXPECT_EQ(base->FactoryTypeSemaineEtPlace()->ParametreLibelleHeure(), base->ParametresLibelleHeure());
  // The factory is in none of the registered lists, so it is reached only through its accessor and
  // through queries such as this one that keep a pointer to it.
  EXPECT_EQ(base->RequetesSeance()->FFabrique, base->FactoryTypeSemaineEtPlace());
  // The connected-user manager reaches the user copies.
  EXPECT_EQ(base->GestionUtilisateurConnecte(), session.get());
  EXPECT_EQ(base->XiCopieUtilisateur()->FSession.get(), session.get());
  // Course labels ask the teacher display query for teachers' labels.
  EXPECT_EQ(base->RequetesVisuCours()->FVisuProfesseur, static_cast<ILibelleProfesseur*>(base->RequetesVisuProfesseur()));
  // The cancellation queries keep the objects they use.
  EXPECT_EQ(base->RequetesAnnulationCours()->FRequetesEleves, base->RequetesEleves());
}

// The map goes from an enumeration type and an ordinal to the table that holds records of that
// genre. Several ordinals may share a table: the six values of TypeGenreRessource all lead to the
// resource table. Adding or reordering a value in one of these enumerations requires the same
// change in the row below.
TEST_F(BaseXiKC, GenreMap) {
  const TAssocParGenreValeurEtTable& g = *base->AssociationsGenres();
  TXiClientServeur_* ressources = base->XiRessource();
  struct Cas {
    const TTypeInfo* type;
    // Written out apart from the tables list so that the size of the map's vector is checked
    // against the number of enumeration values, not only against the list typed beside it.
    size_t nbValeurs;
    std::vector<TXiClientServeur_*> tables;  // by ordinal
  } cas[] = {
      {InfoType<TypeDemandeurDemandeReservation>(), 2, {ressources, base->XiCopieUtilisateur()}},
      {InfoType<TypeGenreApport>(), 2, {base->XiCursus(), base->XiModule()}},
      {InfoType<TypeGenreFamilles>(),
       14,
       {base->XiMatiere(), ressources, ressources, base->XiEleve(), ressources, base->XiCursus(), base->XiModule(),
        base->XiCours(), base->XiEntreprise(), base->XiMaitreDeStage(), base->XiPeriodeNotation(),
        base->XiPanneauLumineux(), base->XiCalendrierNotation(), base->XiCalendrier()}},
      // Ordinals Eleve, Personnel, Professeur, Salle, PanneauLumineux, Responsable.
      {InfoType<TypeGenreConnexion>(),
       6,
       {base->XiEleve(), base->XiPersonnel(), ressources, ressources, base->XiPanneauLumineux(),
        base->XiResponsable()}},
      // Grp is ordinal 0, User 1.
      {InfoType<TypeGenreAdministre>(), 2, {base->XiCopieGroupeUtilisateur(), base->XiCopieUtilisateur()}},
      {InfoType<TypeGenreRessource>(), 6, {ressources, ressources, ressources, ressources, ressources, ressources}},
      {InfoType<TypeGenreIndividu>(),
       6,
       {ressources, base->XiEleve(), base->XiResponsable(), base->XiPersonnel(), base->XiEntreprise(),
        base->XiMaitreDeStage()}},
      // dmUtilisateur is ordinal 0, dmRessource 1.
      {InfoType<TypeGenreModifiant>(), 2, {base->XiCopieUtilisateur(), ressources}},
      {InfoType<TypeGenreTableHistorique>(),
       4,
       {base->XiEleve(), base->XiEleveHistorique(), ressources, base->XiRessourceHistorique()}},
  };
  // ASSERT_NE stops at a type absent from the map, because the next lines dereference v. The last
  // check asks for one ordinal past the end: for TypeGenreApport, with values 0 and 1, Table(type,
  // 2) must answer null rather than read beyond the vector.
  for (const Cas& c : cas) {
    const std::vector<TXiClientServeur_*>* v = g.Tables(c.type);
    ASSERT_NE(v, nullptr) << c.type->Nom;
    EXPECT_EQ(v->size(), c.nbValeurs) << c.type->Nom;  // one entry per value of the enumeration
    EXPECT_EQ(*v, c.tables) << c.type->Nom;
    EXPECT_EQ(g.Table(c.type, static_cast<uint32_t>(c.nbValeurs)), nullptr) << c.type->Nom;
  }
  // Comparing with the accessors would also succeed if both sides were null. Entry 2 is
  // TypeGenreFamilles, the row using the most different tables, so its 14 pointers are checked for
  // null as well.
  for (TXiClientServeur_* t : cas[2].tables) EXPECT_NE(t, nullptr);
}

// The global pointer is process-wide, so the first assertion also requires that no earlier test in
// the same program has left a root in it.
TEST(BaseXiKCGlobale, NullUntilSet) {
  ASSERT_EQ(GetBaseXiKC(), nullptr);
  {
    // A root can be built with mode 0 and no session, which the initialisation tests below rely on
    // too.
    TPossede<TBaseXiKC> base = TBaseXiKC::Creer(0, nullptr);
    EXPECT_EQ(GetBaseXiKC(), nullptr);  // building a root publishes nothing
    SetBaseXiKC(base.get());
    EXPECT_EQ(GetBaseXiKC(), base.get());
    // Cleared while the root still exists, so that the global does not keep the address of an
    // object destroyed at the end of the block.
    SetBaseXiKC(nullptr);
  }
  EXPECT_EQ(GetBaseXiKC(), nullptr);
}

// --- the values of a new base

std::string Ecrire(TParametresBase* b) {
  // Turns a parameter block into its serialized bytes, so that two blocks of any class can be
  // compared with a plain string comparison. The stream is declared before the formatter because
  // the formatter works on its address and must be destroyed first.
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetAvecExceptions(true);
  // The static_cast makes no run-time check, so the caller must pass a block that really is a
  // TParametresBloc; the callers here take them from ParametresEnregistres().
  static_cast<TParametresBloc*>(b)->EcrireCopie(&f, nullptr);
  // The bytes are copied into the returned string, as flux is destroyed on leaving the function.
  return std::string(flux.Octets());
}

// The first date is a Monday near the current day: the Monday of the same week from a Thursday,
// but the coming one from a Saturday. So 10 December 2026 gives the 7th, while the 12th gives the
// 14th.
TEST(BaseXiKCInitialisation, FirstDateAndGridFromTheClock) {
  struct Cas {
    TDateTime maintenant;
    TDateTime lundi;
  } cas[] = {
      {EncodeDateTime(2026, 12, 10, 14, 30, 0, 0), EncodeDate(2026, 12, 7)},   // Thursday: the Monday before
      {EncodeDateTime(2026, 12, 12, 9, 15, 0, 0), EncodeDate(2026, 12, 14)},   // Saturday: the Monday after
      {EncodeDateTime(2026, 12, 14, 23, 59, 0, 0), EncodeDate(2026, 12, 14)},  // Monday: itself
  };
  for (const Cas& c : cas) {
    // A new clock for each case, declared before the root so that it is in place during
    // construction and still there when the root is destroyed.
    THorlogeFixe horloge(c.maintenant);
    TPossede<TBaseXiKC> base = TBaseXiKC::Creer(0, nullptr);
    TParametresTemps* t = base->ParametresTemps();
    // Values other than the defaults are stored first. Without them the checks below could pass on
    // what the constructor left, even if InitialiserParametres wrote nothing.
    t->SetPlacesParJour(7);
    t->SetClotureAutomatique(true);
    t->GetJoursOuvres()->SetValeur(TJourKC::CardinalEnEnsembleJoursKC(2));
    base->InitialiserParametres();
    EXPECT_EQ(t->GetPremiereDate().Valeur(), c.lundi.Valeur()) << c.maintenant.Valeur();  // no time part
    // The three grid values agree with one another: 10 hours a day at 2 places an hour make 20
    // places a day, in place of the 7 set above.
    EXPECT_EQ(t->GetPlacesParJour(), 20);
    EXPECT_EQ(t->GetHeuresParJour(), 10);
    EXPECT_EQ(t->GetPlacesParHeure(), 2);
    EXPECT_FALSE(t->GetClotureAutomatique());
    // Unlike the first date, this one keeps the time of day: the Thursday case expects 10 December
    // at 14:30.
    EXPECT_EQ(t->GetDateMajSMS().Valeur(), c.maintenant.Valeur());
    // 126 is 2 + 4 + 8 + 16 + 32 + 64: bits 1 to 6 are set and bit 0 is clear. The value 2 stored
    // earlier had bit 1 alone.
    EXPECT_EQ(TJourKC::EnsembleJoursKCEnCardinal(t->GetJoursOuvres()->Valeur()), 126u);  // Monday to Saturday
  }
}

// Works in three steps: initialise two roots alike, alter one setting in each block of the second,
// then initialise the second again and require each block to serialize to the same bytes as in the
// untouched reference. The fixed clock is needed because the time block stores the current date
// and time, which would otherwise differ between the two calls.
TEST(BaseXiKCInitialisation, EveryBlockBackToItsDefaults) {
  THorlogeFixe horloge(EncodeDateTime(2026, 12, 12, 9, 15, 0, 0));
  TPossede<TBaseXiKC> reference = TBaseXiKC::Creer(0, nullptr);
  reference->InitialiserParametres();
  TPossede<TBaseXiKC> base = TBaseXiKC::Creer(0, nullptr);
  base->InitialiserParametres();
  // One setting changed in every block, the SQL import included.
  const std::vector<std::function<void()>> changements = {
      [&] { base->ParametresArchivage()->SetNombreArchivesMax(77); },
      [&] { base->ParametresConfiguration()->SetModulesEtCursusActives(true); },
      [&] { base->ParametresExportICAL()->SetRepertoire(static_cast<TypeGenreRessourceImp>(0), "ics"); },
      [&] { base->ParametresExportCarnelis()->SetRepertoire("carnelis"); },
      [&] { base->ParametresExportSQL()->SetRepertoire("sql"); },
      [&] { base->ParametresExportTexte()->SetRepertoire(static_cast<TypeExportAsciiAutomatique>(0), "txt"); },
      [&] { base->ParametresImportSQL()->SetNomFormat(static_cast<TypeImportAsciiAutomatique>(0), "format"); },
      [&] { base->ParametresImportTexte()->SetRepertoire(static_cast<TypeImportAsciiAutomatique>(0), "in"); },
      [&] { base->ParametresIndispoParDefaut()->SetIndispoParDefautProfesseur(TTableauIntegerPartage({1, 2})); },
      [&] { base->ParametresModificationTraduction()->SetAvecRemplacement(false); },
      [&] { base->ParametresNotation()->SetBaremeNotation(37); },
      [&] { base->ParametresProprietes()->SetVersionHebergee(true); },
      [&] { base->ParametresSauvegarde()->SetFrequenceSauvegarde(77); },
      [&] { base->ParametresSauvegardeMonoposte()->SetRepertoireSauvegarde("poste"); },
      [&] { base->ParametresStatutProfesseur()->SetNbMoisParDefaut(3); },
      [&] { base->ParametresTemps()->SetHeuresParJour(5); },
      [&] { base->ParametresLibelleHeure()->SetHoraire(static_cast<TypePositionPlage>(0), 1, "8h07"); },
      [&] { base->ParametresDemiPension()->SetDebut(3); },
      [&] { base->ParametresLibelleSequence()->SetHoraire(2, "2h07"); },
      [&] { base->ParametresSite()->SetActivationPause(static_cast<TypeGenrePauseSite>(0), true); },
  };
  ASSERT_EQ(changements.size(), 20u);
  for (size_t i = 0; i < changements.size(); ++i) {
    TParametresBase* b = base->ParametresEnregistres()[i];
    // The bytes are taken before the change and compared after it. This proves that the setting
    // takes part in the serialized form; if it did not, the final comparison would succeed even
    // when the setting was not reset.
    const std::string avant = Ecrire(b);
    changements[i]();
    EXPECT_NE(Ecrire(b), avant) << kParametres[i];  // the change shows
  }
  base->InitialiserParametres();
  for (size_t i = 0; i < std::size(kParametres); ++i)
    EXPECT_EQ(Ecrire(base->ParametresEnregistres()[i]), Ecrire(reference->ParametresEnregistres()[i]))
        << kParametres[i];
}

// --- the display queries of teachers, staff members and guardians, over a
// root's tables

struct VisuIndividusRacine : BaseXiKC {
  // Record numbers returned by Creer and filled in by SetUp. Passing 0 as a civility number means
  // that the person has none.
  uint32_t mr = 0, lyon = 0, xy = 0, sansCode = 0, salle = 0;

  // Like the other helpers, it lets the table initialise the record first and then sets only the
  // fields the tests need; the number returned is what other records store to refer to it.
  uint32_t Civilite(const char* nom) {
    TypeCivilite c;
    base->XiCivilite()->InitialiserArticle(c);
    c.Nom = nom;
    return base->XiCivilite()->Creer(c);
  }
  // Teachers and rooms are records of the same table, told apart by genre alone. That is why a
  // display query for teachers has to look at the genre and not merely find the number.
  uint32_t Ressource(TypeGenreRessource genre, const char* code, const char* nom, const char* prenom,
                     uint32_t civilite) {
    TypeRessource r;
    base->XiRessource()->InitialiserArticle(r);
    r.Genre = genre;
    r.Code = code;
    r.Nom = nom;
    r.Prenom = prenom;
    r.NumeroCivilite = civilite;
    // Each resource gets the same address, rooms included, so an empty address returned for a room
    // comes from its genre and not from missing data.
    r.Adresse.Adresse1 = "2 place B";
    // The city is stored as a record number, so lyon must already be set when this helper is
    // called; SetUp creates the place first for that reason.
    r.Adresse.Ville = lyon;
    return base->XiRessource()->Creer(r);
  }
  // The person and the connection genre have to agree: Creer throws an Exception when the number
  // is not found in the table the genre map gives for that connection.
  void Login(uint32_t individu, TypeGenreConnexion connexion, TypeGenreAuthentifiant genre, const char* login) {
    TypeAuthentifiant a;
    base->XiAuthentifiant()->InitialiserArticle(a);
    a.NumeroIndividu = individu;
    a.GenreConnexion = connexion;
    a.GenreAuthentifiant = genre;
    a.Login.SetValeurEnClair(login);
    base->XiAuthentifiant()->Creer(a);
  }
  // Runs once the root exists, since it is a base-class member. The three resources cover
  // different situations: xy has every part of a name, with a hyphen in the first name, sansCode
  // has neither code, first name nor civility, and salle is a room.
  void SetUp() override {
    mr = Civilite("Mr");
    TypeLieu l;
    base->XiLieu()->InitialiserArticle(l);
    l.Libelle = "Lyon";
    lyon = base->XiLieu()->Creer(l);
    xy = Ressource(TypeGenreRessource::Professeur, "XYZ", "Xy", "Zt-Ab", mr);
    sansCode = Ressource(TypeGenreRessource::Professeur, "", "Vu", "", 0);
    salle = Ressource(TypeGenreRessource::Salle, "S1", "Salle 1", "", 0);
  }
};

// The code comes first, then the separator, then civility, name and first name joined by blanks.
// The separator appears only if there is text on both sides: an empty code gives "Vu" and a code
// alone gives "XYZ". If the chosen parts yield nothing, the name is used instead, unless
// PAI_SansValeurParDefaut is present. Initials keep the hyphen, so "Zt-Ab" becomes "Z.-A.".
TEST_F(VisuIndividusRacine, TeacherLabel) {
  using P = TypeParametreAffichage;
  auto o = [](std::initializer_list<P> l) { return TypeParametresAffichage(l); };
  struct Cas {
    uint32_t professeur;
    TypeParametresAffichage options;
    const char* attendu;
  } cas[] = {
      {xy, o({P::PAI_Code}), "XYZ"},  // no separator when nothing follows
      {xy, o({P::PAI_Code, P::PAI_Nom}), "XYZ | Xy"},
      {xy, o({P::PAI_Code, P::PAI_Civilite, P::PAI_Nom, P::PAI_Prenom}), "XYZ | Mr Xy Zt-Ab"},
      {xy, o({P::PAI_Civilite}), "Mr"},
      {xy, o({P::PAI_Nom, P::PAI_EnMajuscule, P::PAI_Prenom, P::PAI_InitialeDuPrenom}), "XY Z.-A."},
      {xy, o({P::PAI_Prenom}), "Zt-Ab"},
      {sansCode, o({P::PAI_Code, P::PAI_Nom}), "Vu"},          // an empty code adds nothing
      {sansCode, o({P::PAI_Civilite, P::PAI_Nom}), "Vu"},      // no civility: no blank
      {sansCode, o({P::PAI_Code}), "Vu"},                      // the name by default
      {sansCode, o({P::PAI_Code, P::PAI_SansValeurParDefaut}), ""},
      {xy, o({}), "Xy"},
      {salle, o({P::PAI_Nom}), ""},  // a room is no teacher
      {9999, o({P::PAI_Nom}), ""},
  };
  for (const Cas& c : cas) {
    // Starts non-empty so that the cases expecting "" prove that the call overwrites the text
    // rather than leaving it alone.
    std::string libelle = "avant";
    base->RequetesVisuProfesseur()->GetLibelleSelonOptions(c.professeur, c.options, " | ", libelle);
    EXPECT_EQ(libelle, c.attendu) << c.professeur << " " << ParametresAffichageEnCardinal(c.options);
  }
}

// Goes through the interface shared by the display queries of individuals, then through the
// concrete class for the logins. texte is reused from call to call, so each expected "" also shows
// that the previous result was erased.
TEST_F(VisuIndividusRacine, TeacherInterfaceAndLogins) {
  IRequetesVisuIndividu* q = base->RequetesVisuProfesseur();
  std::string texte;
  // These numbered formats shorten a hyphenated first name to one initial: "Zt-Ab" gives "Z." in
  // formats 6 and 9, where the label options give "Z.-A.". Format 9 puts the initial before the
  // name, and format 7 keeps only the two initials, without dots.
  const std::pair<uint8_t, const char*> formats[] = {{4, "Mr Xy Zt-Ab"}, {6, "Mr Xy Z."}, {7, "XZ"}, {9, "Mr Z. Xy"}};
  for (const auto& [format, attendu] : formats) {
    q->GetNomSelonFormat(xy, format, texte);
    EXPECT_EQ(texte, attendu) << int(format);
  }
  // With no first name, format 7 gives the name's initial followed by a dot, not a bare "V".
  q->GetNomSelonFormat(sansCode, 7, texte);
  EXPECT_EQ(texte, "V.");
  // The teacher's record holds only the number of the place; the query looks up its wording in the
  // table of places.
  q->GetVille(xy, texte);
  EXPECT_EQ(texte, "Lyon");
  q->GetAdresse1(salle, texte);
  EXPECT_EQ(texte, "");
  q->GetLigneSupplementaire(xy, texte);
  EXPECT_EQ(texte, "");

  // Two logins for the same person and connection, differing only by authentication genre; each
  // getter must pick its own.
  Login(xy, TypeGenreConnexion::GConnex_Professeur, TypeGenreAuthentifiant::GAut_Net, "x.y");
  Login(xy, TypeGenreConnexion::GConnex_Professeur, TypeGenreAuthentifiant::GAut_CAS, "xy-cas");
  // A reference by connection genre is checked in the table the genre map
  // names: a teacher's number is no student.
  EXPECT_THROW(Login(xy, TypeGenreConnexion::GConnex_Eleve, TypeGenreAuthentifiant::GAut_Net, "eleve"), Exception);
  TRequetesVisuProfesseur* p = base->RequetesVisuProfesseur();
  p->GetLoginNet(xy, texte);
  EXPECT_EQ(texte, "x.y");
  p->GetLoginCAS(xy, texte);
  EXPECT_EQ(texte, "xy-cas");
  p->GetLoginNet(sansCode, texte);
  EXPECT_EQ(texte, "");
}

// A staff member is either described by its own record or tied to a user copy. In the second case
// the names are found by following two numbers: NoTableExterne leads to the copy, and NoOriginal
// leads from there to the user in the separate users base.
TEST_F(VisuIndividusRacine, StaffMembers) {
  essai::TBaseUtilisateursInstallee utilisateurs;
  const uint32_t utilisateur = utilisateurs.Utilisateur("Martin");
  TypeUtilisateur u;
  // The whole record is read before it is written back, so the fields not changed here, such as
  // the name "Martin", are kept.
  utilisateurs.Recherche().FUtilisateurs->LireArticleExistant(utilisateur, u);
  u.Civilite = "Dr";
  u.Prenom = "Léa";
  utilisateurs.Recherche().FUtilisateurs->Modifier(utilisateur, u);
  TypeCopieUtilisateur copie;
  base->XiCopieUtilisateur()->InitialiserArticle(copie);
  copie.NoOriginal = utilisateur;
  // A third name, different from both the user's and the staff record's, so the result shows which
  // of the three records was read.
  copie.Nom = "Ancien";
  const uint32_t c = base->XiCopieUtilisateur()->Creer(copie);
  // externe is the number of the user copy for GP_CopieUtilisateur, and 0 for a person with no
  // other record. Both kinds receive the civility "Mr" and first name "Jo", which must not show
  // for the linked one.
  auto personnel = [&](TypeGenrePersonnel genre, uint32_t externe, const char* nom) {
    TypePersonnel p;
    base->XiPersonnel()->InitialiserArticle(p);
    p.Genre = genre;
    p.NoTableExterne = externe;
    p.NumeroCivilite = mr;
    p.Nom = nom;
    p.Prenoms = "Jo";
    return base->XiPersonnel()->Creer(p);
  };
  const uint32_t appariteur = personnel(TypeGenrePersonnel::GP_Appariteur, 0, "Roux");
  // The staff record of a user copy holds other names: the user's show.
  const uint32_t lie = personnel(TypeGenrePersonnel::GP_CopieUtilisateur, c, "Autre");
  IRequetesVisuIndividu* q = base->RequetesVisuPersonnel();
  // Format 0 gives the name alone, and an unknown staff number gives an empty text.
  struct Cas {
    uint32_t personnel;
    uint8_t format;
    const char* attendu;
  } cas[] = {{appariteur, 4, "Mr Roux Jo"}, {lie, 4, "Dr Martin Léa"}, {lie, 0, "Martin"}, {9999, 4, ""}};
  for (const Cas& k : cas) {
    std::string texte = "avant";
    q->GetNomSelonFormat(k.personnel, k.format, texte);
    EXPECT_EQ(texte, k.attendu) << k.personnel;
  }
  std::string texte;
  q->GetCivilite(lie, texte);
  EXPECT_EQ(texte, "Dr");
  // No address for staff members.
  using M = void (IRequetesVisuIndividu::*)(uint32_t, std::string&);
  // The same check is run on nine getters through member pointers; texte is refilled each time, so
  // that a getter doing nothing would be caught.
  for (M m : {&IRequetesVisuIndividu::GetAdresse1, &IRequetesVisuIndividu::GetAdresse2,
              &IRequetesVisuIndividu::GetAdresse3, &IRequetesVisuIndividu::GetAdresse4,
              &IRequetesVisuIndividu::GetCodePostal, &IRequetesVisuIndividu::GetVille,
              &IRequetesVisuIndividu::GetLigneSupplementaire, &IRequetesVisuIndividu::GetProvince,
              &IRequetesVisuIndividu::GetPays}) {
    texte = "avant";
    (q->*m)(appariteur, texte);
    EXPECT_EQ(texte, "");
  }
  // Logins through the staff queries.
  Login(appariteur, TypeGenreConnexion::GConnex_Personnel, TypeGenreAuthentifiant::GAut_Net, "roux");
  Login(appariteur, TypeGenreConnexion::GConnex_Personnel, TypeGenreAuthentifiant::GAut_CAS, "roux-cas");
  base->RequetesVisuPersonnel()->GetLoginNet(appariteur, texte);
  EXPECT_EQ(texte, "roux");
  base->RequetesVisuPersonnel()->GetLoginCAS(appariteur, texte);
  EXPECT_EQ(texte, "roux-cas");
  base->RequetesVisuPersonnel()->GetLoginCAS(lie, texte);
  EXPECT_EQ(texte, "");
  // A copy whose user is gone: empty civility and name.
  utilisateurs.Recherche().FUtilisateurs->Supprimer(utilisateur);
  // The copy still holds "Ancien" and the staff record "Autre", yet neither replaces the missing
  // user.
  q->GetNomSelonFormat(lie, 4, texte);
  EXPECT_EQ(texte, "");
}

// Same chain of numbers, but with no users base installed, so NoOriginal cannot be followed. The
// queries must answer with empty texts and not fail.
TEST_F(VisuIndividusRacine, StaffMemberOfAUserWithoutUsersBase) {
  TypeCopieUtilisateur copie;
  base->XiCopieUtilisateur()->InitialiserArticle(copie);
  copie.NoOriginal = 1;
  const uint32_t c = base->XiCopieUtilisateur()->Creer(copie);
  TypePersonnel p;
  base->XiPersonnel()->InitialiserArticle(p);
  p.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
  p.NoTableExterne = c;
  p.NumeroCivilite = mr;
  p.Nom = "Autre";
  const uint32_t lie = base->XiPersonnel()->Creer(p);
  // The test means something only without a users base, so it stops here if one is still
  // installed.
  ASSERT_EQ(GetXiUtilisateur(), nullptr);
  std::string texte = "avant";
  // The staff record does hold a civility, "Mr", but as the record is tied to a user copy it is
  // not used as a fallback.
  base->RequetesVisuPersonnel()->GetCivilite(lie, texte);
  EXPECT_EQ(texte, "");
  base->RequetesVisuPersonnel()->GetNomSelonFormat(lie, 4, texte);
  EXPECT_EQ(texte, "");
}

// Guardians keep their name and address in their own table, so one record is enough. "Paul Henri"
// is shortened to the single initial "P." in format 9.
TEST_F(VisuIndividusRacine, Guardians) {
  TypeResponsable r;
  base->XiResponsable()->InitialiserArticle(r);
  r.NumeroCivilite = mr;
  r.Nom = "Blanc";
  r.Prenoms = "Paul Henri";
  r.Adresse.Adresse3 = "Bât. C";
  r.Adresse.Ville = lyon;
  const uint32_t parent = base->XiResponsable()->Creer(r);
  IRequetesVisuIndividu* q = base->RequetesVisuResponsable();
  std::string texte;
  q->GetNomSelonFormat(parent, 9, texte);
  EXPECT_EQ(texte, "Mr P. Blanc");
  q->GetNomSelonFormat(parent, 20, texte);  // students only
  EXPECT_EQ(texte, "");
  // Adresse3 is returned as stored, whereas the city just after goes through the table of places
  // by its number.
  q->GetAdresse3(parent, texte);
  EXPECT_EQ(texte, "Bât. C");
  q->GetVille(parent, texte);
  EXPECT_EQ(texte, "Lyon");
  // An unknown number empties the text, which still held "Lyon" from the call before.
  q->GetCivilite(9999, texte);
  EXPECT_EQ(texte, "");
}

}  // namespace

}  // namespace essai_model_base_xikc
