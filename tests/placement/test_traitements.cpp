// The typed treatments over recording services in the published root's list:
// each shape's answer and the call it makes, the special treatments, and the
// accessors of the catalogue.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/JournalEvenements.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/Familles.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/ParametresConfiguration.h"
#include "model/RequetesMatieres.h"
#include "model/Ressources.h"
#include "model/Stages.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/AnnulationCours_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/AutorisationProfesseur_idl.h"
#include "model/services/Calendrier_idl.h"
#include "model/services/Cours_idl.h"
#include "model/services/Cursus_idl.h"
#include "model/services/DemandeReservation_idl.h"
#include "model/services/DemiPension_idl.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/Documents_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Etablissement_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/FichierExterne_idl.h"
#include "model/services/ImportExport_idl.h"
#include "model/services/JoursFeries_idl.h"
#include "model/services/Libelles_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Maquettes_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/ModeleCours_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/MotifAbsence_idl.h"
#include "model/services/MotifAnnulation_idl.h"
#include "model/services/Oral_idl.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Partition_idl.h"
#include "model/services/Periode_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Ponderations_idl.h"
#include "model/services/Produits_idl.h"
#include "model/services/ProfilsMessagerie_idl.h"
#include "model/services/Programmes_idl.h"
#include "model/services/Publication_idl.h"
#include "model/services/Responsable_idl.h"
#include "model/services/Ressource_idl.h"
#include "model/services/ServeurDonnees_idl.h"
#include "model/services/ServiceNotation_idl.h"
#include "model/services/Site_idl.h"
#include "model/services/Stage_idl.h"
#include "model/services/StatutProfesseur_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "model/Cours.h"
#include "placement/TraitementsKC_Cours.h"
#include "placement/TraitementsKC_Matieres.h"
#include "placement/TraitementsKC_Notation.h"
#include "placement/TraitementsKC_Personnes.h"
#include "placement/TraitementsKC_Ressource.h"
#include "placement/TraitementsKC_Stages.h"
#include "tests/model/JournauxEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_placement_traitements {

using namespace kc;
using namespace kc::essai_traitements;

namespace {

using Traitements = RacineAvecServices;

// What a service does when called.
enum class Reponse { Rien, Exception, Refus, AutreObjet, ResultatErreur, ResultatInfo, TableauSansSucces, TableauAvecSucces };

// Turns a table entry into the callable that the recorder runs in place of the real operation. The
// lambda holds its entry by value, since it is stored in the service and runs after this function
// has returned. A case either raises, answers with a result through Repondre, or returns without
// answering, which is how a row gets an operation that gives no result.
TypeComportement Comportement(Reponse r) {
  return [r](const TAppel& a) {
    switch (r) {
      case Reponse::Rien: return;
      // This case and AutreObjet are kept apart because some treatments tell them apart:
      // ModifierNom of a resource turns an Exception into false but lets a std::runtime_error go
      // through to its caller.
      case Reponse::Exception: throw Exception("refusé");
      case Reponse::Refus: Lever<TResultatBaseDroitsInsuffisants>();
      case Reponse::AutreObjet: throw std::runtime_error("hors du cadre");
      case Reponse::ResultatErreur: a.Repondre(Resultat<TResultatBaseModificationElementImpossible>()); return;
      // A result that does not count as an error for the E shape, which still answers true. The S
      // shape wants a success recorded in an array, so the same object makes it answer false.
      case Reponse::ResultatInfo: a.Repondre(Resultat<TResultatErreurFichierPhoto>()); return;
      case Reponse::TableauSansSucces: a.Repondre(ResultatTableau(0, {})); return;
      // One success beside one failing number, 9. This mixed answer separates two shapes in the
      // table: the T row gives false because something failed, and the S row gives true because
      // something succeeded.
      case Reponse::TableauAvecSucces: a.Repondre(ResultatTableau(1, {9})); return;
    }
  };
}

// The spans below do not own their numbers. These arrays have static storage, so the spans stay
// valid whenever a row's lambda runs, and lambdas without captures can name them directly.
const uint32_t kUnT[] = {7};
const uint32_t kDeuxT[] = {7, 8};
const std::span<const uint32_t> kUn(kUnT);
const std::span<const uint32_t> kDeux(kDeuxT);
// A default span has no elements; it feeds the rows that expect a treatment to settle its answer
// before it looks at the service.
const std::span<const uint32_t> kVide;

// One row of the table: which service to register, which of its operations to script, the
// treatment to run, and what must come of it. Appele tells a service that was called from one that
// was not, which the answer alone cannot show: "T vide" and "T sans résultat" both answer true,
// yet the first makes no call.
struct TypeCas {
  const char* Nom;
  std::function<TServiceEnregistreur&(Traitements&)> Service;
  const char* Operation;
  std::function<bool()> Traitement;
  Reponse Comportement;
  bool Attendu;
  bool Appele;
};

// Gives back a function rather than a registered service, so that registration waits until the
// loop reaches the row. Registering while the table is being built would put the services of all
// the rows in the list at once, and the first emptying of the list would take them out.
template <class I>
std::function<TServiceEnregistreur&(Traitements&)> De() {
  return [](Traitements& t) -> TServiceEnregistreur& { return t.Inscrire<I>(); };
}

}  // namespace

// Runs one table over the shapes of treatment, marked by the letter that opens a row's name.
// Comparing rows with the same service answer shows what a shape does with it: ResultatErreur
// gives false in the E row and true in the U row, where a raised Exception is still a failure.
TEST_F(Traitements, ChaqueFormeRepondSelonLeService) {
  std::string message;
  // The rows hold lambdas that are not run until the loop below. The M row captures message by
  // reference, so message has to be declared before the table and live as long as it.
  const TypeCas cas[] = {
      // D: true unless anything is raised.
      {"D", De<IServiceEleve>(), "ModifierNom", [] { return TraitementsKC_Eleve::ModifierNom(5, "Martin"); },
       Reponse::Rien, true, true},
      {"D exception", De<IServiceEleve>(), "ModifierNom", [] { return TraitementsKC_Eleve::ModifierNom(5, "M"); },
       Reponse::Exception, false, true},
      {"D refus de droits", De<IServiceEleve>(), "ModifierNom",
       [] { return TraitementsKC_Eleve::ModifierNom(5, "M"); }, Reponse::Refus, false, true},
      {"D autre objet", De<IServiceEleve>(), "ModifierNom", [] { return TraitementsKC_Eleve::ModifierNom(5, "M"); },
       Reponse::AutreObjet, false, true},
      {"D résultat ignoré", De<IServiceEleve>(), "ModifierCotisation",
       [] { return TraitementsKC_Eleve::ModifierCotisation(5, TypeCotisation{}); }, Reponse::ResultatErreur, true,
       true},
      // E: the result's error decides.
      {"E sans résultat", De<IServiceEleve>(), "ModifierNumeroNational",
       [] { return TraitementsKC_Eleve::ModifierNumeroNational(5, "X"); }, Reponse::Rien, true, true},
      {"E informatif", De<IServiceEleve>(), "ModifierNumeroNational",
       [] { return TraitementsKC_Eleve::ModifierNumeroNational(5, "X"); }, Reponse::ResultatInfo, true, true},
      {"E erreur", De<IServiceEleve>(), "ModifierNumeroNational",
       [] { return TraitementsKC_Eleve::ModifierNumeroNational(5, "X"); }, Reponse::ResultatErreur, false, true},
      // U: the result is not examined.
      {"U erreur", De<IServiceDevoir>(), "ModifierCoefficient",
       [] { return TraitementsKC_Devoir::ModifierCoefficient(7, 3); }, Reponse::ResultatErreur, true, true},
      {"U exception", De<IServiceDevoir>(), "ModifierCoefficient",
       [] { return TraitementsKC_Devoir::ModifierCoefficient(7, 3); }, Reponse::Exception, false, true},
      // T: an empty array is done without a call.
      {"T vide", De<IServicePersonnel>(), "SupprimerTableau",
       [] { return TraitementsKC_Personnel::SupprimerTableau(kVide); }, Reponse::Exception, true, false},
      {"T erreur", De<IServicePersonnel>(), "SupprimerTableau",
       [] { return TraitementsKC_Personnel::SupprimerTableau(kDeux); }, Reponse::TableauAvecSucces, false, true},
      {"T sans résultat", De<IServicePersonnel>(), "SupprimerTableau",
       [] { return TraitementsKC_Personnel::SupprimerTableau(kDeux); }, Reponse::Rien, true, true},
      // S: an empty array fails without a call; a success is needed.
      {"S vide", De<IServiceModuleNotation>(), "Supprimer",
       [] { return TraitementsKC_ModuleNotation::Supprimer(kVide); }, Reponse::Rien, false, false},
      {"S second tableau vide", De<IServiceServiceNotation>(), "EnleverRessources",
       [] { return TraitementsKC_ServiceNotation::EnleverRessources(kUn, kVide); }, Reponse::Rien, false, false},
      {"S sans succès", De<IServiceModuleNotation>(), "Supprimer",
       [] { return TraitementsKC_ModuleNotation::Supprimer(kDeux); }, Reponse::TableauSansSucces, false, true},
      {"S un succès", De<IServiceModuleNotation>(), "Supprimer",
       [] { return TraitementsKC_ModuleNotation::Supprimer(kDeux); }, Reponse::TableauAvecSucces, true, true},
      {"S sans résultat", De<IServiceModuleNotation>(), "Supprimer",
       [] { return TraitementsKC_ModuleNotation::Supprimer(kDeux); }, Reponse::Rien, true, true},
      {"S résultat simple", De<IServiceModuleNotation>(), "Supprimer",
       [] { return TraitementsKC_ModuleNotation::Supprimer(kDeux); }, Reponse::ResultatInfo, false, true},
      // M: as E, the message copied.
      {"M erreur", De<IServiceEleve>(), "ModifierReceptionSMS",
       [&] { return TraitementsKC_Eleve::ModifierReceptionSMS(5, true, message); }, Reponse::ResultatErreur, false,
       true},
      // Special rows that behave as D.
      {"groupe de salles vide", De<IServiceSalle>(), "ModifierGroupeDeSalleDuTableau",
       [] { return TraitementsKC_Ressource::ModifierGroupeDeSalleDuTableau(kVide, 3); }, Reponse::Exception, true,
       false},
      {"groupe de salles", De<IServiceSalle>(), "ModifierGroupeDeSalleDuTableau",
       [] { return TraitementsKC_Ressource::ModifierGroupeDeSalleDuTableau(kDeux, 3); }, Reponse::Rien, true, true},
      {"opération héritée", De<IServiceProfesseur>(), "ModifierMotDePasse",
       [] { return TraitementsKC_Ressource::ModifierMotDePasse(5, TypeMotDePasseChiffre{}, false); },
       Reponse::Rien, true, true},
      {"nom, exception", De<IServiceRessource>(), "ModifierNom",
       [] { return TraitementsKC_Ressource::ModifierNom(5, "A"); }, Reponse::Refus, false, true},
  };
  for (const TypeCas& c : cas) {
    // Adds the row's name to any failure message; otherwise all rows would fail at the same source
    // line with nothing to tell them apart.
    SCOPED_TRACE(c.Nom);
    TServiceEnregistreur& s = c.Service(*this);
    // The script must be in place before the treatment runs, since the call happens inside
    // c.Traitement().
    s.Comportements[c.Operation] = Comportement(c.Comportement);
    EXPECT_EQ(c.Traitement(), c.Attendu);
    // Compares the whole list of calls, so a second call, or a call to another operation, fails
    // the row as surely as a missing one. For "T vide" the scripted operation would raise; the
    // answer true together with an empty list shows that it was not reached.
    EXPECT_EQ(s.Appels, c.Appele ? std::vector<std::string>{c.Operation} : std::vector<std::string>{});
    // Empties the list so that the next row starts with its own service alone. Many rows register
    // the same interface again, and a recorder left from an earlier row would bring its old script
    // and calls with it.
    Liste.Vider();
  }
}

// Looks at what reaches the service rather than at the answer. The callers give single numbers,
// while the operations take arrays, so the treatment has to wrap each number in an array of one
// and add the option itself.
TEST_F(Traitements, LesValeursPasseesSontCellesDeLOperation) {
  TServiceEnregistreur& devoirs = Inscrire<IServiceDevoir>();
  std::vector<uint32_t> tableau;
  uint16_t coefficient = 0;
  // Starts at the value that is not expected. If the behaviour did not run, or did not store the
  // option, the comparison with OOT_ContinuerSiErreur would fail instead of passing by luck.
  TypeOptionOperationTableau option = OOT_AnnulerSiErreur;
  // Copies the arguments into locals for checking after the call. Capturing by reference is sound
  // here because the locals last until the end of the test, beyond the last call to the service.
  devoirs.Comportements["ModifierCoefficient"] = [&](const TAppel& a) {
    tableau = a.Tableau("ATableauDevoirs");
    coefficient = a.Valeur<uint16_t>("ACoefficient");
    option = a.Valeur<TypeOptionOperationTableau>("AOption");
  };
  EXPECT_TRUE(TraitementsKC_Devoir::ModifierCoefficient(7, 3));
  EXPECT_EQ(tableau, std::vector<uint32_t>{7});
  EXPECT_EQ(coefficient, 3);
  EXPECT_EQ(option, OOT_ContinuerSiErreur);

  TServiceEnregistreur& notation = Inscrire<IServiceServiceNotation>();
  std::vector<uint32_t> services, ressources;
  notation.Comportements["AjouterRessources"] = [&](const TAppel& a) {
    services = a.Tableau("ANumerosServicesNotation");
    ressources = a.Tableau("ANumerosRessources");
    option = a.Valeur<TypeOptionOperationTableau>("AOption");
  };
  // The first half left OOT_ContinuerSiErreur in this variable, so it is set back before the
  // second call; without that, the last check would pass even if nothing had been stored.
  option = OOT_AnnulerSiErreur;
  // Two single numbers, each becoming its own array: 4 must arrive as {4} among the services and
  // 12 as {12} among the resources. Different values make an exchange of the two arguments
  // visible.
  EXPECT_TRUE(TraitementsKC_ServiceNotation::AjouterRessources(4, 12));
  EXPECT_EQ(services, std::vector<uint32_t>{4});
  EXPECT_EQ(ressources, std::vector<uint32_t>{12});
  EXPECT_EQ(option, OOT_ContinuerSiErreur);
}

// Follows one message through three calls: a success empties it, an error result fills it with the
// result's text, and a raised Exception leaves it empty. A caller can thus show the message after
// a failure without risk of showing one from an earlier call.
TEST_F(Traitements, LeMessageEstViderPuisRempli) {
  TServiceEnregistreur& s = Inscrire<IServiceResponsable>();
  std::string message = "ancien";
  // No behaviour is set yet, so the operation gives no result and the treatment succeeds. The old
  // text must go all the same.
  EXPECT_TRUE(TraitementsKC_Responsable::ModifierAutorisationSMS(3, true, message));
  EXPECT_EQ(message, "");
  s.Comportements["ModifierAutorisationSMS"] = Comportement(Reponse::ResultatErreur);
  EXPECT_FALSE(TraitementsKC_Responsable::ModifierAutorisationSMS(3, true, message));
  EXPECT_EQ(message, "Modification impossible");
  // Old text is put back so that the last check means something: an Exception brings no result to
  // copy from, so the message can be empty only because the treatment cleared it.
  message = "ancien";
  s.Comportements["ModifierAutorisationSMS"] = Comportement(Reponse::Exception);
  EXPECT_FALSE(TraitementsKC_Responsable::ModifierAutorisationSMS(3, true, message));
  EXPECT_EQ(message, "");
}

// The service of the pupils is registered as a witness. Treatments that need other interfaces must
// fail without falling back on whatever service the list does hold.
TEST_F(Traitements, UneInterfaceNonInscriteNAppelleRien) {
  TServiceEnregistreur& eleves = Inscrire<IServiceEleve>();
  EXPECT_FALSE(TraitementsKC_Matiere::ModifierCode(3, "MATH"));
  EXPECT_FALSE(TraitementsKC_Ressource::ModifierNom(3, "A"));
  // This treatment answers with the numbers still present rather than with a bool, so an empty
  // array given means an empty array back, even with no service to call.
  EXPECT_TRUE(TraitementsKC_Ressource::SupprimerTableauRessources(kVide).empty());
  EXPECT_TRUE(eleves.Appels.empty());
  // And with no root published at all.
  SetBaseXiKC(nullptr);
  // The recorder is still registered in the list, but the treatment finds services through the
  // published root. With that root withdrawn, the same call that succeeds in the table gives false
  // and leaves no trace in the recorder.
  EXPECT_FALSE(TraitementsKC_Eleve::ModifierNom(5, "Martin"));
  EXPECT_TRUE(eleves.Appels.empty());
}

// ModifierNom and ModifierCode of a resource are narrower than the other treatments in what they
// catch. The table shows ModifierNom giving false on a refusal of rights; here an object outside
// the Exception family must reach the caller instead of becoming false.
TEST_F(Traitements, LeNomEtLeCodeLaissentPasserCeQuiNEstPasUneException) {
  TServiceEnregistreur& s = Inscrire<IServiceRessource>();
  s.Comportements["ModifierNom"] = Comportement(Reponse::AutreObjet);
  s.Comportements["ModifierCode"] = Comportement(Reponse::AutreObjet);
  EXPECT_THROW(TraitementsKC_Ressource::ModifierNom(5, "A"), std::runtime_error);
  EXPECT_THROW(TraitementsKC_Ressource::ModifierCode(5, "A"), std::runtime_error);
  // Other treatments of the service catch it.
  s.Comportements["ModifierEmail"] = Comportement(Reponse::AutreObjet);
  EXPECT_FALSE(TraitementsKC_Ressource::ModifierEmail(5, "a@b.fr"));
}

// The answer is a sorted list of distinct numbers that are still there after the call, whatever
// the order or repetition in the service's result or in the caller's array. An empty answer
// therefore means complete success.
TEST_F(Traitements, SuppressionDeRessourcesRendLesNumerosRestants) {
  TServiceEnregistreur& s = Inscrire<IServiceRessource>();
  // Unsorted, with 3 given twice, so that the last check sees both the sorting and the removal of
  // repeats: 5, 3, 3, 8 must come back as 3, 5, 8.
  const uint32_t numeros[] = {5, 3, 3, 8};
  // The same failing number twice is reported once.
  s.Comportements["SupprimerTableau"] = [](const TAppel& a) { a.Repondre(ResultatTableau(1, {3, 3, 5})); };
  EXPECT_EQ(TraitementsKC_Ressource::SupprimerTableauRessources(numeros), (std::vector<uint32_t>{3, 5}));
  s.Comportements["SupprimerTableau"] = Comportement(Reponse::Rien);
  EXPECT_TRUE(TraitementsKC_Ressource::SupprimerTableauRessources(numeros).empty());
  // A failed call deleted nothing that the caller can know of: every number
  // given is still there.
  s.Comportements["SupprimerTableau"] = Comportement(Reponse::Exception);
  EXPECT_EQ(TraitementsKC_Ressource::SupprimerTableauRessources(numeros), (std::vector<uint32_t>{3, 5, 8}));
}

// The list of failures belongs to the caller, who may pass the same one to several deletions. Each
// adds its failing numbers at the end, without clearing the list or removing repeats.
TEST_F(Traitements, LesSuppressionsNAjoutentLesEchecs) {
  TServiceEnregistreur& familles = Inscrire<IServiceFamille>();
  TServiceEnregistreur& matieres = Inscrire<IServiceMatiere>();
  familles.Comportements["SupprimerTableau"] = [](const TAppel& a) { a.Repondre(ResultatTableau(1, {8})); };
  matieres.Comportements["SupprimerTableau"] = [](const TAppel& a) { a.Repondre(ResultatTableau(0, {7, 8})); };
  TArrayOfNumero echecs;
  // Stands for a failure noted before these calls; it must still be in front at the end.
  echecs.Ajouter(1);
  EXPECT_FALSE(TraitementsKC_Famille::SupprimerTableau(kDeux, &echecs));
  EXPECT_FALSE(TraitementsKC_Matiere::SupprimerTableau(kDeux, &echecs));
  // Traced through the calls: 1 was there, the families add 8, then the subjects add 7 and 8. The
  // second 8 is kept, since equal numbers from two kinds of article are different failures.
  EXPECT_EQ(echecs.VersTableau(), (std::vector<uint32_t>{1, 8, 7, 8}));
  // The list may be left out; the answer still tells that something failed.
  EXPECT_FALSE(TraitementsKC_Matiere::SupprimerTableau(kDeux));
  // An empty array succeeds and adds nothing, which the count of 4 on the next line confirms.
  EXPECT_TRUE(TraitementsKC_SousFamille::SupprimerTableau(kVide, &echecs));
  EXPECT_EQ(echecs.GetNombre(), 4);
}

// A creation treatment does two things after the service answers: it hands back the new number and
// makes that article current in the base. The articles are therefore created in the base
// beforehand, and the recorder merely reports their numbers, true or invented.
TEST_F(Traitements, LesCreationsRendentCourantLArticleCree) {
  TXiRessource* ressources = Racine->XiRessource();
  TypeRessource r;
  ressources->InitialiserRessource(r, TypeGenreRessource::Professeur);
  r.Nom = "Durand";
  const uint32_t prof = ressources->Creer(r);
  TypeMatiere m;
  Racine->XiMatiere()->InitialiserArticle(m);
  m.CodeMatiere = "MATH";
  const uint32_t matiere = Racine->XiMatiere()->Creer(m);
  TypeRelationRessourceMatiere rel;
  rel.GenreRessource = TypeGenreRessource::Professeur;
  rel.NumeroRessource = prof;
  rel.NumeroMatiere = matiere;
  const uint32_t relation = Racine->XiRelationRessourceMatiere()->Creer(rel);

  TServiceEnregistreur& s = Inscrire<IServiceRessource>();
  // Starts at 99 so that the 0 checked later has to come from the treatment's call, and not from
  // the variable's first value.
  uint32_t perso = 99;
  uint32_t cree = 0;
  // Valeur gives access to the argument itself, so assigning to it fills the operation's output
  // parameter. cree is captured by reference: changing it between calls changes the number
  // reported without scripting the operation again.
  s.Comportements["AjouterMatiere"] = [&](const TAppel& a) {
    a.Valeur<uint32_t>("ANumeroRelationCreee") = cree;
    perso = a.Valeur<uint32_t>("ANumeroMatierePerso");
  };
  uint32_t numero = 0;
  cree = relation;
  // Creating the relation may have moved the cursor. Clearing it first makes the later check prove
  // that the treatment itself made the relation current.
  Racine->XiRelationRessourceMatiere()->Courant()->AucunCourant();
  EXPECT_TRUE(TraitementsKC_RelationRessourceMatiere::AjouterMatiere(prof, matiere, TypeGenreRessource::Professeur,
                                                                     numero));
  EXPECT_EQ(numero, relation);
  EXPECT_EQ(perso, 0u);
  EXPECT_EQ(Racine->XiRelationRessourceMatiere()->Courant()->NumeroCourant(), relation);
  // A number that names nothing cannot be made current.
  cree = relation + 10;
  EXPECT_FALSE(TraitementsKC_RelationRessourceMatiere::AjouterMatiere(prof, matiere, TypeGenreRessource::Professeur,
                                                                      numero));

  // AjouterLien: the created link must exist.
  TypeLiensPartie lien;
  // Both ends are the same resource, which is enough here: the test is about whether the link's
  // number can be found, not about what it joins.
  lien.NumeroRessource1 = prof;
  lien.NumeroRessource2 = prof;
  const uint32_t numeroLien = Racine->XiLiensPartie()->Creer(lien);
  s.Comportements["AjouterLien"] = [&](const TAppel& a) { a.Valeur<uint32_t>("ANumeroCree") = cree; };
  cree = numeroLien;
  EXPECT_TRUE(TraitementsKC_LiensPartie::AjouterLien(prof, prof, numero));
  cree = numeroLien + 5;
  EXPECT_FALSE(TraitementsKC_LiensPartie::AjouterLien(prof, prof, numero));
}


// Here the answer is the number of the relation itself, with 0 for failure, and the recorder
// really creates the relation during the call, as a service would. The references made first give
// the course the articles it has to name.
TEST_F(Traitements, LaRelationDeCoursCreeeDevientCourante) {
  TypeRessource r;
  Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
  r.Nom = "Salle 1";
  const uint32_t salle = Racine->XiRessource()->Creer(r);
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
  TypeCours c;
  Racine->XiCours()->InitialiserArticle(c);
  essai_placement::NommerReferencesCours(refs, c);
  const uint32_t cours = Racine->XiCours()->Creer(c);
  TypeDomaine semaines;
  semaines.AjouterIntervalle(3, 5);

  TServiceEnregistreur& s = Inscrire<IServiceCours>();
  uint32_t cree = 0;
  // The treatment takes the room before the course, while the operation names its arguments; these
  // checks catch an exchange of the two. The caller gives no choice about protected resources, so
  // the true seen here is set by the treatment.
  s.Comportements["CreerRelationCours"] = [&](const TAppel& a) {
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroCours"), cours);
    EXPECT_EQ(a.Valeur<uint32_t>("ANumeroRessource"), salle);
    EXPECT_EQ(a.Valeur<TypeDomaine>("ADomaine"), semaines);
    EXPECT_TRUE(a.Valeur<bool>("ATesterSiRessourceProtegee"));
    cree = essai_placement::CreerRelationCours(*Racine, cours, salle, semaines, 1);
    a.Valeur<uint32_t>("ANumeroCree") = cree;
  };
  Racine->XiRelationCours()->Courant()->AucunCourant();
  // EXPECT_EQ takes its operands by reference and compares them once both are evaluated, so cree
  // is read after the treatment has let the recorder fill it.
  EXPECT_EQ(TraitementsKC_Cours::CreerRelationCoursEtAcceder(salle, cours, semaines), cree);
  // Guards the comparison above: had the relation not been created, both sides could be 0 and
  // still be equal. ASSERT stops the test there, since the steps below build on this number.
  ASSERT_NE(cree, 0u);
  EXPECT_EQ(Racine->XiRelationCours()->Courant()->NumeroCourant(), cree);
  // A number that names no relation, and a refusal: 0.
  s.Comportements["CreerRelationCours"] = [&](const TAppel& a) { a.Valeur<uint32_t>("ANumeroCree") = cree + 10; };
  EXPECT_EQ(TraitementsKC_Cours::CreerRelationCoursEtAcceder(salle, cours, semaines), 0u);
  s.Comportements["CreerRelationCours"] = [&](const TAppel&) { throw Exception("refusé"); };
  EXPECT_EQ(TraitementsKC_Cours::CreerRelationCoursEtAcceder(salle, cours, semaines), 0u);
}

// Turning the links on is a call followed by a question. If the answer is no, a second call sets
// the links back and the treatment gives false; turning them off needs no question.
TEST_F(Traitements, LiensSelonElevesDeLaClasse) {
  TServiceEnregistreur& s = Inscrire<IServiceClasse>();
  std::vector<bool> valeurs;
  s.Comportements["ModifierLiensSelonEleves"] = [&](const TAppel& a) {
    valeurs.push_back(a.Valeur<bool>("ALiensSelonEleves"));
  };
  int demandes = 0;
  bool accepter = true;
  std::vector<uint32_t> classes;
  // Plays the user's part and checks what the treatment asks with: the published root, both flags
  // true, and the single class as an array of one. accepter is read at each call, so the test can
  // change the answer between steps.
  auto confirmation = [&](TBaseXiKC* base, std::span<const uint32_t> c, bool&, bool a, bool b) {
    ++demandes;
    EXPECT_EQ(base, Racine.get());
    EXPECT_TRUE(a && b);
    classes.assign(c.begin(), c.end());
    return accepter;
  };
  // Accepted: one call.
  EXPECT_TRUE(TraitementsKC_Ressource::ModifierLiensSelonEleves(4, true, confirmation));
  EXPECT_EQ(valeurs, std::vector<bool>{true});
  EXPECT_EQ(classes, std::vector<uint32_t>{4});
  // Refused: set back, false.
  accepter = false;
  valeurs.clear();
  EXPECT_FALSE(TraitementsKC_Ressource::ModifierLiensSelonEleves(4, true, confirmation));
  // The order matters: the links are turned on before the question is put, and the refusal then
  // brings the call with false.
  EXPECT_EQ(valeurs, (std::vector<bool>{true, false}));
  // Turning the links off asks nothing.
  valeurs.clear();
  EXPECT_TRUE(TraitementsKC_Ressource::ModifierLiensSelonEleves(4, false, confirmation));
  // One question for the acceptance and one for the refusal; the count must not move when the
  // links are turned off.
  EXPECT_EQ(demandes, 2);
  // The option of the base off: nothing is called.
  Racine->ParametresConfiguration()->SetGestionParEleves(false);
  valeurs.clear();
  EXPECT_FALSE(TraitementsKC_Ressource::ModifierLiensSelonEleves(4, true, confirmation));
  EXPECT_TRUE(valeurs.empty());
  EXPECT_EQ(demandes, 2);
}

// Covers the refusal whose undoing fails as well. The treatment still gives false, and the lost
// undo is written to the event journal, because the caller cannot learn from false alone that the
// links stayed on.
TEST_F(Traitements, UnRetablissementEchoueEstJournalise) {
  Intf<IJournauxEvenements> journaux = NouvelleInterface<IJournauxEvenements, essai::TJournauxEssai>();
  // The dictionary of extensions is shared by the whole process, so what is added here would be
  // seen by later tests unless it is taken out again.
  TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, Intf<IInterface>(journaux.get()));
  TServiceEnregistreur& s = Inscrire<IServiceClasse>();
  // Accepts the call that turns the links on and raises on the one that turns them off, so the
  // failure strikes the undo alone.
  s.Comportements["ModifierLiensSelonEleves"] = [&](const TAppel& a) {
    if (!a.Valeur<bool>("ALiensSelonEleves")) throw Exception("liaison perdue");
  };
  auto refus = [](TBaseXiKC*, std::span<const uint32_t>, bool&, bool, bool) { return false; };
  EXPECT_FALSE(TraitementsKC_Ressource::ModifierLiensSelonEleves(6, true, refus));
  auto& entrees = static_cast<essai::TJournauxEssai*>(journaux.get())->FEntrees;
  // Taken out before the first ASSERT, which would otherwise leave the test early with the
  // extension still registered. The entries stay readable because journaux keeps its own hold on
  // the journal.
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
  ASSERT_EQ(entrees.size(), 1u);
  // The entry carries the class number, 6, and the text of the Exception raised by the recorder,
  // so that the class left in the wrong state can be found.
  EXPECT_EQ(entrees[0], "Base|Anomalie|Liens selon les élèves non rétablis pour la classe 6|liaison perdue|1");
  EXPECT_EQ(s.Appels.size(), 2u);
}

// Moving a master to another company moves his internships too, through two services. The
// treatment has to undo by hand what it has done when one step fails, and the order of the calls
// is what this test pins down.
TEST_F(Traitements, LEntrepriseDuMaitreSuitSesStages) {
  TypeEntreprise e;
  Racine->XiEntreprise()->InitialiserArticle(e);
  e.Nom = "Atelier";
  const uint32_t entreprise = Racine->XiEntreprise()->Creer(e);
  TypeMaitreDeStage m;
  Racine->XiMaitreDeStage()->InitialiserArticle(m);
  m.Nom = "Durand";
  m.NumeroEntreprise = entreprise;
  const uint32_t maitre = Racine->XiMaitreDeStage()->Creer(m);
  std::vector<uint32_t> stages;
  // Three internships, each with its own pupil, so that a failure on the second leaves one before
  // it to undo and one after it that must not be touched.
  for (int i = 0; i < 3; ++i) {
    TypeEleve eleve;
    Racine->XiEleve()->InitialiserArticle(eleve);
    eleve.Nom = "Martin" + std::to_string(i);
    const uint32_t etudiant = Racine->XiEleve()->Creer(eleve);
    TypeStage st;
    Racine->XiStage()->InitialiserArticle(st);
    st.NumeroEtudiant = etudiant;
    st.NumeroEntreprise = entreprise;
    st.NumeroMaitreDeStage = maitre;
    stages.push_back(Racine->XiStage()->Creer(st));
  }
  TServiceEnregistreur& serviceMaitre = Inscrire<IServiceMaitreDeStage>();
  TServiceEnregistreur& service = Inscrire<IServiceStage>();
  std::vector<uint32_t> maitreVers;
  serviceMaitre.Comportements["ModifierEntreprise"] = [&](const TAppel& a) {
    maitreVers.push_back(a.Valeur<uint32_t>("ANumeroEntreprise"));
  };
  // A refusal on the second internship: the first goes back to its company,
  // then the master, before the failure is reported.
  std::vector<std::pair<uint32_t, uint32_t>> appels;  // (internship, company)
  // The call is noted before the refusal, so the refused attempt appears in the list too. The
  // condition on 42 limits the refusal to the move itself and would let a return to the old
  // company pass.
  service.Comportements["ModifierEntreprise"] = [&](const TAppel& a) {
    const uint32_t stage = a.Valeur<uint32_t>("ANumeroStage");
    const uint32_t vers = a.Valeur<uint32_t>("ANumeroEntreprise");
    appels.emplace_back(stage, vers);
    if (stage == stages[1] && vers == 42u) throw Exception("refusé");
  };
  EXPECT_FALSE(TraitementsKC_MaitreDeStage::ModifierEntreprise(maitre, 42));
  // The third internship does not appear, since the treatment stops at the refusal, and the second
  // is not sent back, since its move did not take place.
  EXPECT_EQ(appels, (std::vector<std::pair<uint32_t, uint32_t>>{
                        {stages[0], 42u}, {stages[1], 42u}, {stages[0], entreprise}}));
  EXPECT_EQ(maitreVers, (std::vector<uint32_t>{42u, entreprise}));
  std::vector<uint32_t> modifies;
  service.Comportements["ModifierEntreprise"] = [&](const TAppel& a) {
    modifies.push_back(a.Valeur<uint32_t>("ANumeroStage"));
  };
  modifies.clear();
  // The recorders change nothing in the base, so the same move can be tried again from the same
  // state. This time no call is refused, and the three internships must be moved once each, in the
  // order of their creation.
  EXPECT_TRUE(TraitementsKC_MaitreDeStage::ModifierEntreprise(maitre, 42));
  EXPECT_EQ(modifies, stages);
}

// Every accessor finds its interface's service, and none other.
TEST_F(Traitements, LesAccesseursDuCatalogue) {
  TServiceEnregistreur& eleves = Inscrire<IServiceEleve>();
  Intf<IServiceEleve> e;
  EXPECT_TRUE(GetServiceEleve(Racine.get(), e));
  ASSERT_TRUE(e);
  // The recorder and the interface it stands behind are separate objects to the test; comparing
  // addresses as IInterface pointers proves that the accessor found this very service and not
  // merely one of the right type.
  IInterface* genere = eleves.InterfaceGeneree();
  EXPECT_EQ(static_cast<IInterface*>(e.get()), genere);
  Intf<IServiceProfesseur> p;
  EXPECT_FALSE(GetServiceProfesseur(Racine.get(), p));
  EXPECT_FALSE(p);
  // e still holds the service found above. A failed search must empty it, or a caller that ignored
  // the answer would go on using the earlier service.
  EXPECT_FALSE(GetServiceEleve(nullptr, e));
  EXPECT_FALSE(e);
  // A root without list.
  TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
  EXPECT_FALSE(GetServiceEleve(Racine.get(), e));
}

// Each accessor of the catalogue answers its own interface's service.
TEST_F(Traitements, ChaqueAccesseurDuCatalogue) {
// Makes one block for each name N in the catalogue. The search before registration must fail,
// which shows that no service registered by an earlier block answers for this interface, since the
// list is not emptied in between. #N puts the name in the failure message, as all the blocks
// expand at one source line.
#define KC_VERIFIER_ACCESSEUR(N)                                  \
  {                                                               \
    Intf<IService##N> s;                                          \
    EXPECT_FALSE(GetService##N(Racine.get(), s)) << #N;           \
    TServiceEnregistreur& e = Inscrire<IService##N>();            \
    EXPECT_TRUE(GetService##N(Racine.get(), s)) << #N;            \
    EXPECT_EQ(static_cast<IInterface*>(s.get()), e.InterfaceGeneree()) << #N; \
  }
  // The catalogue macro applies the checks to its own list of names, so a service added there is
  // tested without any change here.
  KC_SERVICES_CATALOGUE(KC_VERIFIER_ACCESSEUR)
#undef KC_VERIFIER_ACCESSEUR
}

}  // namespace essai_placement_traitements
