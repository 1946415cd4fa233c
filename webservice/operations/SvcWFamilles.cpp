/*
 * Answers the web service operations on families and on their rubrics, which the model calls
 * sous-familles. An operation turns the caller's keys into record numbers, works on the tables of
 * the published base, and turns numbers back into keys. Reads go straight to the tables and their
 * indexes, while writes go through a service or a TraitementsKC treatment, whose failure becomes
 * an exception with a readable message. Operations on one key often build an array of one and call
 * the array form. The methods that repeat for each genre or kind of element are generated from two
 * macro lists, so a change to a shared helper reaches all of them.
 */
#include "webservice/operations/SvcWFamilles.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/Tableaux.h"
#include "core/text/Format.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Familles.h"
#include "model/services/Famille_idl.h"
#include "placement/TraitementsKC_Personnes.h"
#include "webservice/ChaineComposee.h"
#include "webservice/ClesSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

// One limit serves both family and rubric labels, since both verifiers pass it on. Changing it
// changes what creation, access by label and renaming accept for the two.
constexpr int32_t kLongueurMaxLibelleFamille = 30;

using GF = TypeGenreFamilles;

// The genres that operation names carry, each with its word in creation
// messages and in access messages:
// X(word in names, word after "AccederFamille", genre, creation word, access word).
#define KC_GENRES_FAMILLES_SVCW(X)                                                    \
  X(Matiere, DeMatiere, GF_Matieres, GenreMatiere, GenreMatiere)                      \
  X(Enseignant, DEnseignant, GF_Professeurs, GenreEnseignant, GenreEnseignant)        \
  X(Promotion, DePromotion, GF_Classes, GenrePromotion, GenrePromotion)               \
  X(Etudiant, DEtudiant, GF_Eleves, GenreEtudiant, GenreEtudiant)                     \
  X(Salle, DeSalle, GF_Salles, GenreSalle, GenreSalle)                                \
  X(Cursus, DeCursus, GF_Cursus, GenreCursus, GenreCursus)                            \
  X(Module, DeModule, GF_Modules, GenreModuleCreation, GenreModule)                   \
  X(Cours, DeCours, GF_Cours, GenreCours, GenreCours)                                 \
  X(Entreprise, DEntreprise, GF_Entreprises, GenreEntreprise, GenreEntreprise)        \
  X(MaitreStage, DeMaitreStage, GF_MaitresDeStage, GenreMaitreStage, GenreMaitreStage) \
  X(PeriodeNotation, DePeriodeNotation, GF_PeriodesNotation, GenrePeriodeNotation, GenrePeriodeNotation)

// The kinds of element that carry rubrics:
// X(key kind, parameter, read, add, remove, genre, add message, remove message,
//   whether the rubric key is converted before the element key).
#define KC_ELEMENTS_RUBRIQUES_SVCW(X)                                                                               \
  X(Matiere, AMatiere, RubriqueDeLaMatiereDeFamille, AjouterUneRubriqueALaMatiere, EnleverUneRubriqueALaMatiere,    \
    GF_Matieres, AjoutRubriqueMatiere_DD, RetraitRubriqueMatiere_DD, false)                                         \
  X(Enseignant, AEnseignant, RubriqueDeLEnseignantDeFamille, AjouterUneRubriqueALEnseignant,                       \
    EnleverUneRubriqueALEnseignant, GF_Professeurs, AjoutRubriqueEnseignant_DD, RetraitRubriqueEnseignant_DD, false) \
  X(Promotion, APromotion, RubriqueDeLaPromotionDeFamille, AjouterUneRubriqueALaPromotion,                         \
    EnleverUneRubriqueALaPromotion, GF_Classes, AjoutRubriquePromotion_DD, RetraitRubriquePromotion_DD, false)      \
  X(Etudiant, AEtudiant, RubriqueDeLEtudiantDeFamille, AjouterUneRubriqueALEtudiant, EnleverUneRubriqueALEtudiant,  \
    GF_Eleves, AjoutRubriqueEtudiant_DD, RetraitRubriqueEtudiant_DD, false)                                         \
  X(Salle, ASalle, RubriqueDeLaSalleDeFamille, AjouterUneRubriqueALaSalle, EnleverUneRubriqueALaSalle, GF_Salles,   \
    AjoutRubriqueSalle_DD, RetraitRubriqueSalle_DD, false)                                                          \
  X(Cursus, ACursus, RubriqueDuCursusDeFamille, AjouterUneRubriqueAuCursus, EnleverUneRubriqueAuCursus, GF_Cursus,  \
    AjoutRubriqueCursus_DD, RetraitRubriqueCursus_DD, false)                                                        \
  X(Module, AModule, RubriqueDuModuleDeFamille, AjouterUneRubriqueAuModule, EnleverUneRubriqueAuModule, GF_Modules, \
    AjoutRubriqueModule_DD, RetraitRubriqueModule_DD, false)                                                        \
  X(Cours, ACours, RubriqueDuCoursDeFamille, AjouterUneRubriqueAuCours, EnleverUneRubriqueAuCours, GF_Cours,        \
    AjoutRubriqueCours_DD, RetraitRubriqueCours_DD, false)                                                          \
  X(Entreprise, AEntreprise, RubriqueDEntrepriseDeFamille, AjouterUneRubriqueALEntreprise,                         \
    EnleverUneRubriqueALEntreprise, GF_Entreprises, AjoutRubriqueEntreprise_DD, RetraitRubriqueEntreprise_DD, false) \
  X(MaitreStage, AMaitreStage, RubriqueDuMaitreStageDeFamille, AjouterUneRubriqueAuMaitreStage,                    \
    EnleverUneRubriqueAuMaitreStage, GF_MaitresDeStage, AjoutRubriqueMaitreStage_DD, RetraitRubriqueMaitreStage_DD, \
    false)                                                                                                          \
  X(CalendrierNotation, ACalendrierNotation, RubriqueDuCalendrierNotationDeFamille,                                \
    AjouterUneRubriqueAuCalendrierNotation, EnleverUneRubriqueAuCalendrierNotation, GF_CalendriersNotation,         \
    AjoutRubriqueCalendrier_DD, RetraitRubriqueCalendrier_DD, true)                                                 \
  X(PeriodeHorsCalendrier, APeriodeHorsCalendrier, RubriqueDePeriodeHorsCalendrierDeFamille,                       \
    AjouterUneRubriqueALaPeriodeHorsCalendrier, EnleverUneRubriqueALaPeriodeHorsCalendrier, GF_PeriodesNotation,    \
    AjoutRubriquePeriodeHC_DD, RetraitRubriquePeriodeHC_DD, false)

// Dereferences the table pointer without testing it, as the next two do, so the base passed in
// must already have its tables.
TXiFamille& Familles(TBaseXiKC& base) { return *base.XiFamille(); }
// The names meet here: what operations and messages call a rubric is a record of the sous-famille
// table.
TXiSousFamille& Rubriques(TBaseXiKC& base) { return *base.XiSousFamille(); }
// Each record of this table links one element to one rubric, and also holds the rubric's family
// and the genre under which the element is numbered.
TXiRelationFamille& Relations(TBaseXiKC& base) { return *base.XiRelationFamille(); }

// The labels of the records, one per number, in order.
template <class T>
TKcSvcWTableauChaines Libelles(TXiClientServeur<T>& table, const TCardinalDynArray& numeros) {
  // One label per number, in the order given and with repeats kept: numbers 7, 3, 7 give three
  // labels. The single-label operations rely on this when they take the front of the result.
  TKcSvcWTableauChaines r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) {
    table.VerifierArticleExiste(n);  // numbers come from checked keys
    r.push_back(table.Donnees(n)->Nom);
  }
  return r;
}

// A renaming: a protected record refuses before its new label is even
// looked at; the stored label, case included, calls nothing.
template <class T>
void ModifierLibelle(TXiClientServeur<T>& table, uint32_t numero, const std::string& libelle,
                     const std::string& nonModifiable, void (*verifier)(const std::string&),
                     bool (*traitement)(uint32_t, const std::string&), const std::string& echec) {
  if (!table.PeutModifierArticle(numero)) RejeterOperation(nonModifiable);
  // The verifier reports by raising, so nothing is tested here. It runs before the comparison
  // below, which means that a label breaking the rules is refused even when it is the one already
  // stored.
  verifier(libelle);
  // Must come before the two uses of the record: the next line dereferences what Donnees returns.
  table.VerifierArticleExiste(numero);
  if (table.Donnees(numero)->Nom == libelle) return;
  // The failure text was formatted by the caller beforehand, so this template needs to know
  // nothing of the key or of the kind of record.
  if (!traitement(numero, libelle)) RejeterOperation(echec);
}

// An array deletion through its treatment: every record the service names
// as not deleted goes into the composed message, by key. A treatment that
// fails without naming any record has those of the given records that still
// exist named instead, so that a refused call never passes for a success.
void SupprimerTableauAvecMessage(TXiClientServeur_& table, const TCardinalDynArray& numeros,
                                 bool (*traitement)(std::span<const uint32_t>, TArrayOfNumero*),
                                 TypeChaineComposee refus) {
  // An empty array is a success that does nothing; the treatment is not called at all.
  if (numeros.empty()) return;
  TArrayOfNumero echecs;
  // The result and the list are two separate signals: a treatment may return false and name
  // records, or return false and name none. Both are looked at below.
  const bool reussi = traitement(numeros, &echecs);
  std::vector<uint32_t> nommes = echecs.VersTableau();
  // Records named by the treatment raise the message even if it returned true. The fallback serves
  // only a false result with an empty list.
  if (!reussi && nommes.empty()) {
    // With numbers 4, 9, 4, where 9 is gone and 4 remains, only 4 is named, and once. If none of
    // the records is left, nothing is named, since the deletion the caller wanted has happened.
    for (uint32_t n : numeros)
      if (table.ArticleExiste(n) && std::find(nommes.begin(), nommes.end(), n) == nommes.end()) nommes.push_back(n);
  }
  // Callers know keys, not record numbers, so the message gives the key of each record.
  for (uint32_t n : nommes) refus.AjouterFragment(std::to_string(table.IdentDeNumero(n)));
  // Reached after a full success too, with no fragment added; it must raise only when a record was
  // named.
  refus.DeclencherExceptionSiNecessaire();
}

}  // namespace

// Stands outside the unnamed namespace, unlike the helpers above. It is also passed by address to
// ModifierLibelle, so its signature has to stay the one expected there.
void VerifierLibelleFamille(const std::string& libelle) {
  VerifierNonVideSansEspaceEtLongueurMax(libelle, rs::SupSvcWFamilles_RS_LibelleFamilleVide(),
                                         rs::SupSvcWFamilles_RS_LibelleFamilleAvecEspaces(), kLongueurMaxLibelleFamille,
                                         rs::SupSvcWFamilles_RS_LibelleFamilleTropLong_D());
}

// Same rules and same limit as for a family, with messages that speak of rubrics. The two
// verifiers must keep the same signature, because ModifierLibelle takes either.
void VerifierLibelleRubrique(const std::string& libelle) {
  VerifierNonVideSansEspaceEtLongueurMax(
      libelle, rs::SupSvcWFamilles_RS_LibelleRubriqueVide(), rs::SupSvcWFamilles_RS_LibelleRubriqueAvecEspaces(),
      kLongueurMaxLibelleFamille, rs::SupSvcWFamilles_RS_LibelleRubriqueTropLong_D());
}

// The operations ask for the base again on each call instead of keeping a reference between calls.
TBaseXiKC& TSvcWFamilles::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- key validity

bool TSvcWFamilles::CleFamilleEstValide(TKcSvcWCleFamille AFamille) {
  // Runs the filter on an array of one: the size is 1 if the key was kept and 0 if it was dropped,
  // so the single and array forms cannot disagree.
  return ClesFamillesValidesTableauDeFamilles(TableauClesFamillesDe(AFamille)).size() == 1;
}

TKcSvcWTableauClesFamilles TSvcWFamilles::ClesFamillesValidesTableauDeFamilles(
    const TKcSvcWTableauClesFamilles& ATableau) {
  // The last argument chooses which keys are kept. The operation after this one passes false on
  // the same table, so together they split the caller's array in two.
  return FiltrerClesSelonValidite(Familles(Base()), ATableau, true);
}

TKcSvcWTableauClesFamilles TSvcWFamilles::ClesFamillesInvalidesTableauDeFamilles(
    const TKcSvcWTableauClesFamilles& ATableau) {
  return FiltrerClesSelonValidite(Familles(Base()), ATableau, false);
}

bool TSvcWFamilles::CleRubriqueEstValide(TKcSvcWCleRubrique ARubrique) {
  // Same reduction to an array of one as for a family key, this time against the rubric table.
  return ClesRubriquesValidesTableauDeRubriques(TableauClesRubriquesDe(ARubrique)).size() == 1;
}

TKcSvcWTableauClesRubriques TSvcWFamilles::ClesRubriquesValidesTableauDeRubriques(
    const TKcSvcWTableauClesRubriques& ATableau) {
  // Only the table differs from the family filter. A family key passed here would be judged as a
  // rubric key, since the check knows nothing of families.
  return FiltrerClesSelonValidite(Rubriques(Base()), ATableau, true);
}

TKcSvcWTableauClesRubriques TSvcWFamilles::ClesRubriquesInvalidesTableauDeRubriques(
    const TKcSvcWTableauClesRubriques& ATableau) {
  return FiltrerClesSelonValidite(Rubriques(Base()), ATableau, false);
}

// --- what repeats over the genres: counts, lists, creation, access by label

namespace {

// Both the count and the list of each genre come from here, so they agree. A family can serve
// several genres, so adding up the counts of all genres may count the same family more than once.
TKcSvcWTableauClesFamilles FamillesDuGenre(TBaseXiKC& base, GF genre) {
  return TableauClesFamillesDeNumeros(Familles(base).GetFamillesDeGenre(genre));
}

// Every genre's creation comes through here; only the genre and the word put in the message
// change.
TKcSvcWCleFamille CreerFamille(TBaseXiKC& base, const std::string& libelle, GF genre, const std::string& mot) {
  // Stays outside the try block so that an empty or overlong label keeps its own message. Inside,
  // the catch would replace it with the general creation failure.
  VerifierLibelleFamille(libelle);
  try {
    Intf<IServiceFamille> service;
    // This text never reaches the caller, as the catch below replaces it. Throwing is just the way
    // to the common failure message.
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceFamille");
    // The service takes a set of genres, so the single genre is put in one. A family created here
    // therefore starts with exactly one genre.
    TypeGenresFamilles genres;
    genres.Inclure(genre);
    // The service writes the new number here. Starting from zero lets a call that leaves it
    // untouched be recognised as a failure.
    uint32_t numero = 0;
    service->Creer(genres, libelle, numero);
    const TKcSvcWCleFamille cle = CleFamilleDeNumero(numero);
    // A zero key means that no family was obtained, so it is turned into a failure instead of
    // being returned as if it were usable.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // Every failure in the block ends in this one message, with the label and the genre word. The
    // call has to throw, as no value is returned after it.
    RejeterOperation(Format(rs::SupSvcWFamilles_RS_EchecCreationFamille_SS(), {libelle, mot}));
  }
}

// The label alone selects the family; it answers only when it serves the genre.
TKcSvcWCleFamille AccederFamille(TBaseXiKC& base, const std::string& libelle, GF genre, const std::string& mot) {
  // Checked first, so a malformed label gets the message about labels rather than one saying that
  // no family was found.
  VerifierLibelleFamille(libelle);
  TXiFamille& familles = Familles(base);
  const uint32_t n = familles.GetFamilleDeNom(libelle);
  // The order of the tests matters: zero means no match, and Donnees is dereferenced only once the
  // record is known to exist. A family "Sport" that serves only GF_Salles is found by name but
  // fails the last test when asked for as a GF_Matieres family.
  if (n != 0 && familles.ArticleExiste(n) && familles.Donnees(n)->Genres.Contient(genre))
    return CleFamilleDeNumero(n);
  // Not found and found under another genre give the same message, so the caller cannot tell the
  // two cases apart.
  throw Exception(Format(rs::SupSvcWFamilles_RS_AucuneFamilleDuGenre_SS(), {libelle, mot}));
}

}  // namespace

// Turns one row of the genre list into four methods. The first word builds three of the names and
// the second builds the access one: the row for Matiere gives NombreFamillesDuGenreMatiere and
// AccederFamilleDeMatiereParLibelle, among others. Creation and access have separate message words
// because the row for Module uses two different ones.
#define KC_OPERATIONS_GENRE_SVCW(Mot, Acces, Genre, Creation, AccesMot)                              \
  uint32_t TSvcWFamilles::NombreFamillesDuGenre##Mot() {                                            \
    return static_cast<uint32_t>(FamillesDuGenre(Base(), GF::Genre).size());                        \
  }                                                                                                 \
  TKcSvcWTableauClesFamilles TSvcWFamilles::ToutesLesFamillesDuGenre##Mot() {                       \
    return FamillesDuGenre(Base(), GF::Genre);                                                      \
  }                                                                                                 \
  TKcSvcWCleFamille TSvcWFamilles::CreerFamilleDuGenre##Mot(const std::string& ALibelle) {          \
    return CreerFamille(Base(), ALibelle, GF::Genre, rs::SupSvcWFamilles_RS_##Creation());          \
  }                                                                                                 \
  TKcSvcWCleFamille TSvcWFamilles::AccederFamille##Acces##ParLibelle(const std::string& ALibelle) { \
    return AccederFamille(Base(), ALibelle, GF::Genre, rs::SupSvcWFamilles_RS_##AccesMot());        \
  }
// Expands the eleven rows into 44 method definitions. A row added to the list also needs its four
// declarations in the class, or the expansion does not compile.
KC_GENRES_FAMILLES_SVCW(KC_OPERATIONS_GENRE_SVCW)
#undef KC_OPERATIONS_GENRE_SVCW

// --- rubrics of a family

uint32_t TSvcWFamilles::NombreRubriquesDeLaFamille(TKcSvcWCleFamille AFamille) {
  // Counts by building the full list, so an invalid family key meets the same check as in the list
  // operation.
  return static_cast<uint32_t>(ToutesLesRubriquesDeLaFamille(AFamille).size());
}

TKcSvcWTableauClesRubriques TSvcWFamilles::ToutesLesRubriquesDeLaFamille(TKcSvcWCleFamille AFamille) {
  // The key is converted before the base is asked for its tables, so a key that is refused stops
  // the call before any search.
  const uint32_t famille = NumeroDeCleFamille(AFamille);
  return TableauClesRubriquesDeNumeros(Rubriques(Base()).GetSousFamillesDeFamille(famille));
}

TKcSvcWCleRubrique TSvcWFamilles::CreerRubriqueDeFamille(TKcSvcWCleFamille AFamille, const std::string& ALibelle) {
  // Comes before the family key is looked at: when both label and family are wrong, the caller
  // gets the label message.
  VerifierLibelleRubrique(ALibelle);
  // Fetched outside the try block so that an error about the base itself is not reported as a
  // failed creation.
  TBaseXiKC& base = Base();
  try {
    // An unknown family gives the creation message too.
    const uint32_t famille = NumeroDeCleFamille(AFamille);
    Intf<IServiceSousFamille> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceSousFamille");
    uint32_t numero = 0;
    // The service takes the family's record number, not the caller's key, and writes the number of
    // the new rubric in its last argument.
    service->Creer(ALibelle, famille, numero);
    const TKcSvcWCleRubrique cle = CleRubriqueDeNumero(numero);
    // As for families, a zero key counts as a failure and goes to the catch below.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    // Quotes the family key exactly as the caller sent it. The record number could not serve here,
    // because its conversion may be the step that failed.
    RejeterOperation(
        Format(rs::SupSvcWFamilles_RS_EchecCreationRubrique_SD(), {ALibelle, static_cast<unsigned>(AFamille)}));
  }
}

// --- deletion

void TSvcWFamilles::SupprimerFamille(TKcSvcWCleFamille AFamille) {
  // Goes through the array form, so one family and many are refused with the same composed
  // message.
  SupprimerTableauDeFamilles(TableauClesFamillesDe(AFamille));
}

void TSvcWFamilles::SupprimerTableauDeFamilles(const TKcSvcWTableauClesFamilles& ATableau) {
  // Three wordings are supplied, for one, two and three families. The message stays unused unless
  // a record is named as not deleted.
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWFamilles_RS_SuppressionUneFamille(),
                                                        rs::SupSvcWFamilles_RS_SuppressionDeuxFamilles(),
                                                        rs::SupSvcWFamilles_RS_SuppressionTroisFamilles());
  // The whole array is converted before the treatment is called, so a key refused at this step
  // stops the operation with nothing deleted.
  const TCardinalDynArray numeros = NumerosDeTableauClesFamilles(ATableau);
  // The treatment is passed as a function pointer, which lets families and rubrics share the same
  // reporting. The message object is moved because it is not used again here.
  SupprimerTableauAvecMessage(Familles(Base()), numeros, &TraitementsKC_Famille::SupprimerTableau,
                                                 std::move(refus));
}

void TSvcWFamilles::SupprimerRubrique(TKcSvcWCleRubrique ARubrique) {
  // Same path as for a single family: an array of one, then the shared reporting.
  SupprimerTableauDeRubriques(TableauClesRubriquesDe(ARubrique));
}

void TSvcWFamilles::SupprimerTableauDeRubriques(const TKcSvcWTableauClesRubriques& ATableau) {
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWFamilles_RS_SuppressionUneRubrique(),
                                                        rs::SupSvcWFamilles_RS_SuppressionDeuxRubriques(),
                                                        rs::SupSvcWFamilles_RS_SuppressionTroisRubriques());
  // Rubric keys are likewise all converted first, before any rubric is deleted.
  const TCardinalDynArray numeros = NumerosDeTableauClesRubriques(ATableau);
  SupprimerTableauAvecMessage(Rubriques(Base()), numeros,
                                                  &TraitementsKC_SousFamille::SupprimerTableau, std::move(refus));
}

// --- access by label

TKcSvcWCleRubrique TSvcWFamilles::AccederRubriqueDeLaFamilleParLibelle(TKcSvcWCleFamille AFamille,
                                                                      const std::string& ALibelle) {
  // The label is checked before the family key, the same order as in CreerRubriqueDeFamille.
  VerifierLibelleRubrique(ALibelle);
  const uint32_t famille = NumeroDeCleFamille(AFamille);
  // The search needs the family as well as the label, because two families may each have a rubric
  // with the same label.
  const uint32_t n = Rubriques(Base()).GetSousFamilleDeNom(famille, ALibelle);
  // Zero is the index's answer for no match. The message gives the caller's family key, not the
  // record number used in the search.
  if (n == 0)
    throw Exception(
        Format(rs::SupSvcWFamilles_RS_AucuneRubriqueDeFamille_SD(), {ALibelle, static_cast<unsigned>(AFamille)}));
  return CleRubriqueDeNumero(n);
}

// --- labels

std::string TSvcWFamilles::LibelleFamille(TKcSvcWCleFamille AFamille) {
  // Taking the front is sound because one key gives exactly one label; a key that fails its check
  // raises before this point.
  return LibellesTableauDeFamilles(TableauClesFamillesDe(AFamille)).front();
}

TKcSvcWTableauChaines TSvcWFamilles::LibellesTableauDeFamilles(const TKcSvcWTableauClesFamilles& ATableau) {
  // Converting the keys also checks them, and Libelles counts on that. One bad key fails the whole
  // call instead of leaving a gap in the answer.
  const TCardinalDynArray numeros = NumerosDeTableauClesFamilles(ATableau);
  return Libelles(Familles(Base()), numeros);
}

void TSvcWFamilles::ModifierLibelleFamille(TKcSvcWCleFamille AFamille, const std::string& ALibelle) {
  const uint32_t n = NumeroDeCleFamille(AFamille);
  // The failure message is formatted on every call, even one that succeeds. It names the caller's
  // key, while the work is done on the record number.
  ModifierLibelle(Familles(Base()), n, ALibelle, rs::SupSvcWFamilles_RS_FamilleNonModifiable(), &VerifierLibelleFamille,
                  TraitementsKC_Famille::ModifierNom,
                  Format(rs::SupSvcWFamilles_RS_EchecModifLibelleFamille_D(), {static_cast<unsigned>(AFamille)}));
}

std::string TSvcWFamilles::LibelleRubrique(TKcSvcWCleRubrique ARubrique) {
  // Takes the single element of an array of one, as LibelleFamille does.
  return LibellesTableauDeRubriques(TableauClesRubriquesDe(ARubrique)).front();
}

TKcSvcWTableauChaines TSvcWFamilles::LibellesTableauDeRubriques(const TKcSvcWTableauClesRubriques& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesRubriques(ATableau);
  return Libelles(Rubriques(Base()), numeros);
}

void TSvcWFamilles::ModifierLibelleRubrique(TKcSvcWCleRubrique ARubrique, const std::string& ALibelle) {
  const uint32_t n = NumeroDeCleRubrique(ARubrique);
  // Same steps as for a family, with the rubric's table, verifier and treatment. These must be
  // changed as a set, since nothing but the arguments ties them together.
  ModifierLibelle(Rubriques(Base()), n, ALibelle, rs::SupSvcWFamilles_RS_RubriqueNonModifiable(),
                  &VerifierLibelleRubrique, TraitementsKC_SousFamille::ModifierNom,
                  Format(rs::SupSvcWFamilles_RS_EchecModifLibelleRubrique_D(), {static_cast<unsigned>(ARubrique)}));
}

// --- sorts

TKcSvcWTableauClesFamilles TSvcWFamilles::TrierTableauDeFamillesParCle(const TKcSvcWTableauClesFamilles& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesFamilles(ATableau);
  // Sorting works on record numbers with the order of the table's key index, and the result is
  // turned back into keys.
  return TableauClesFamillesDeNumeros(Trier(*Familles(Base()).IndexIdent(), numeros));
}

TKcSvcWTableauClesFamilles TSvcWFamilles::TrierTableauDeFamillesParLibelle(
    const TKcSvcWTableauClesFamilles& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesFamilles(ATableau);
  // Same path as the sort by key; only the index changes, so the order follows whatever comparison
  // that index uses for labels.
  return TableauClesFamillesDeNumeros(Trier(*Familles(Base()).FIndexNom, numeros));
}

TKcSvcWTableauClesRubriques TSvcWFamilles::TrierTableauDeRubriquesParCle(
    const TKcSvcWTableauClesRubriques& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesRubriques(ATableau);
  // Uses the rubric table's own key index, so rubrics of different families are mixed together in
  // the result.
  return TableauClesRubriquesDeNumeros(Trier(*Rubriques(Base()).IndexIdent(), numeros));
}

// Grouped by the family's record number, then by label.
TKcSvcWTableauClesRubriques TSvcWFamilles::TrierTableauDeRubriquesParLibelle(
    const TKcSvcWTableauClesRubriques& ATableau) {
  const TCardinalDynArray numeros = NumerosDeTableauClesRubriques(ATableau);
  // A rubric "B" whose family is record 2 comes before a rubric "A" whose family is record 5,
  // because the family is compared first.
  return TableauClesRubriquesDeNumeros(Trier(*Rubriques(Base()).FIndexFamilleNom, numeros));
}

// --- rubrics of elements

namespace {

// The element's rubrics of the family, by ascending record number of the
// rubric; the family's genres are not consulted.
TKcSvcWTableauClesRubriques RubriquesDeFamilleDeElement(TBaseXiKC& base, uint32_t element, TKcSvcWCleFamille famille,
                                                        GF genre) {
  // Only the first three parts of the search key are filled in. The rubric is what is being looked
  // for, so its field is left alone.
  TypeRelationFamille cle;
  cle.NumeroElement = element;
  // The family key is converted here, after the element key that the calling method has already
  // converted, so a bad element is reported first.
  cle.NumeroFamille = NumeroDeCleFamille(famille);
  cle.GenreFamille = genre;
  TXiRelationFamille& relations = Relations(base);
  TCardinalDynArray rubriques;
  // The 3 limits the comparison to the leading parts of the index: element, family and genre. The
  // genre has to be there, since elements of different kinds are numbered separately and may share
  // a number.
  for (uint32_t r : relations.FIndexElementFamilleGenreSousFamille->ListeNumeros(cle, 3))
    rubriques.push_back(relations.Donnees(r)->NumeroSousFamille);
  return TableauClesRubriquesDeNumeros(rubriques);
}

void AjouterRubriqueAElement(uint32_t rubrique, uint32_t element, GF genre, const std::string& message,
                             TKcSvcWCleRubrique cleRubrique, uint32_t cleElement) {
  // The treatment needs somewhere to write the number of the link; this operation makes no use of
  // it afterwards.
  uint32_t relation = 0;
  // Works with the record numbers and keeps the two keys for the message alone. Note that the
  // treatment takes the genre between the rubric and the element.
  if (!TraitementsKC_RelationFamille::AjouterSousFamilleAElement(rubrique, genre, element, relation))
    RejeterOperation(Format(message, {static_cast<unsigned>(cleRubrique), static_cast<unsigned>(cleElement)}));
}

// Judged by the base after the call: a rubric the element does not carry
// leaves nothing to remove, and succeeds.
void EnleverRubriqueDeElement(TBaseXiKC& base, uint32_t rubrique, uint32_t element, GF genre,
                              const std::string& message, TKcSvcWCleRubrique cleRubrique, uint32_t cleElement) {
  // The result is not tested, because the search below decides whether the link is really gone.
  TraitementsKC_RelationFamille::EnleverSousFamilleAElement(rubrique, genre, element);
  TXiSousFamille& rubriques = Rubriques(base);
  // Protects the read of the rubric's record just below. If the rubric itself no longer exists,
  // the operation ends as a success.
  if (!rubriques.ArticleExiste(rubrique)) return;
  // Here all four parts of the key are filled in, to find one exact link rather than a range as in
  // the read above.
  TypeRelationFamille cle;
  cle.NumeroElement = element;
  // The caller gives no family, so it is taken from the rubric's record; without it the index
  // search could not match.
  cle.NumeroFamille = rubriques.Donnees(rubrique)->NumeroFamille;
  cle.GenreFamille = genre;
  cle.NumeroSousFamille = rubrique;
  // A number other than zero means that the link is still there after the treatment, so the
  // removal is reported as refused.
  if (Relations(base).FIndexElementFamilleGenreSousFamille->ChercherNumero(cle) != 0)
    RejeterOperation(Format(message, {static_cast<unsigned>(cleRubrique), static_cast<unsigned>(cleElement)}));
}

}  // namespace

// The element key is converted first, but where the kind says otherwise.
#define KC_OPERATIONS_ELEMENT_SVCW(E, Param, Lire, Ajouter, Enlever, Genre, MessageAjout, MessageRetrait, \
                                   RubriqueDAbord)                                                        \
  TKcSvcWTableauClesRubriques TSvcWFamilles::Lire(TKcSvcWCleFamille AFamille, TKcSvcWCle##E Param) {      \
    const uint32_t element = NumeroDeCle##E(Param);                                                       \
    return RubriquesDeFamilleDeElement(Base(), element, AFamille, GF::Genre);                             \
  }                                                                                                       \
  void TSvcWFamilles::Ajouter(TKcSvcWCleRubrique ARubrique, TKcSvcWCle##E Param) {                        \
    uint32_t rubrique = 0, element = 0;                                                                   \
    if (RubriqueDAbord) rubrique = NumeroDeCleRubrique(ARubrique);                                        \
    element = NumeroDeCle##E(Param);                                                                      \
    if (!(RubriqueDAbord)) rubrique = NumeroDeCleRubrique(ARubrique);                                     \
    AjouterRubriqueAElement(rubrique, element, GF::Genre, rs::SupSvcWFamilles_RS_##MessageAjout(),        \
                            ARubrique, static_cast<uint32_t>(Param));                                     \
  }                                                                                                       \
  void TSvcWFamilles::Enlever(TKcSvcWCleRubrique ARubrique, TKcSvcWCle##E Param) {                        \
    const uint32_t element = NumeroDeCle##E(Param);                                                       \
    const uint32_t rubrique = NumeroDeCleRubrique(ARubrique);                                             \
    EnleverRubriqueDeElement(Base(), rubrique, element, GF::Genre,                                        \
                             rs::SupSvcWFamilles_RS_##MessageRetrait(), ARubrique,                        \
                             static_cast<uint32_t>(Param));                                               \
  }
// Expands twelve rows into 36 methods. CalendrierNotation alone converts the rubric key first, and
// only when adding; every removal starts with the element key. When both keys are wrong, this
// order decides which error the caller sees. PeriodeHorsCalendrier works under
// GF_PeriodesNotation, so its links are stored and searched with that genre.
KC_ELEMENTS_RUBRIQUES_SVCW(KC_OPERATIONS_ELEMENT_SVCW)
#undef KC_OPERATIONS_ELEMENT_SVCW

}  // namespace kc
