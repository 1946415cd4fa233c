// The class service: links by students, templates, coordinator, and the
// distribution of the students into TD.
#include "services/ServiceClasse.h"

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RequetesEleves.h"
#include "model/RequetesVisuIndividus.h"
#include "model/RequetesVisuRessources.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Partition_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using G = TypeGenreRessource;
using enum TypeOptionRepartitionEtudiantsDansTD;
using enum TypeErreurRepartitionEtudiantsDansTD;

// A refusal handed back as the result of a single change.
template <class R>
Intf<IResultat> Refus() {
  // The new object is converted to TResultat first and to IResultat from there, so each refusal
  // type is handed back through the same base.
  return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<R>())));
}

// The display order of the parts of a partition: on their names.
constexpr TypeEnsembleChampsTri kTriSurNom = 1u << static_cast<unsigned>(TypeParamChampTri::CT_Nom);
// How many tries a TD named after a student gets.
constexpr int kEssaisTDAuNomDeLEtudiant = 20;

}  // namespace

// Ties each parameter that carries article numbers to the table those numbers belong to.
// Operations and parameters are named by plain strings, so renaming one in the interface means
// changing it here too: the compiler cannot see the link. A path ending in ".Elements" addresses
// the entries of an array, and a dotted path a field of a structure.
void TServiceClasse::DeclarerService() {
  DeclarerServiceMetier<IServiceClasse>([this](IInfoServiceInvocable& info) {
    DecrireOperationsRessource(info);
    TBaseXiKC* b = BaseXiKC();
    TXiRessource* ressources = b->XiRessource();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierLiensSelonEleves", "ANumeroRessource", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierLiensSelonElevesDuTableau", "ATableauClasses.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierMaquetteBulletinDuTableau", "ATableauClasses.Elements", ressources);
    // One operation can need several entries: here the classes are numbers of the resource table,
    // while the template is a number of its own table.
    DefinirSerialisateurNumeroArticle(info, "ModifierMaquetteBulletinDuTableau", "ANumeroMaquette",
                                      b->XiMaquetteBulletin());
    DefinirSerialisateurNumeroArticle(info, "ModifierMaquetteReleveDuTableau", "ATableauClasses.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierMaquetteReleveDuTableau", "ANumeroMaquette",
                                      b->XiMaquetteReleve());
    DefinirSerialisateurNumeroArticle(info, "ModifierCoordinateurDuTableau", "ATableauClasses.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierCoordinateurDuTableau", "ANumeroProfesseur", ressources);
    DefinirSerialisateurNumeroArticle(info, "RepartirLesEtudiants", "ATableauClasses.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "RepartirLesEtudiants", "AParametresRepartition.NumeroPartition",
                                      b->XiPartition());
    // This operation starts from partitions and not from classes, so its array is tied to the
    // partition table.
    DefinirSerialisateurNumeroArticle(info, "RepartirLesEtudiantsDansLesPartitions", "ATableauPartitions.Elements",
                                      b->XiPartition());
  });
}

void TServiceClasse::Creer(const std::string& ACode, const std::string& ANom, uint32_t AEffectif, int32_t ACouleur,
                           uint32_t& ANumeroCree) {
  // The kind is fixed to class; only the code, the name, the headcount and the colour come from
  // the caller, and the other arguments are constants.
  CreerRessource(G::Classe, ACode, ANom, "", ACouleur, 0, true, AEffectif, 0, false, ANumeroCree);
}

// --- single changes

template <class F>
Intf<IResultat> TServiceClasse::ModifierClasse(uint32_t ANumeroClasse, F&& changer) {
  // The right and the article are checked by calls that raise, before anything is read or any
  // transaction is opened.
  ExigerDroit(TypeDroitRessource::ModifierDiplome);
  VerifierModificationArticle(*BaseXiKC()->XiRessource(), ANumeroClasse);
  // The record read here is passed by reference to the changer, which alters it and writes it back
  // whole. A changer must therefore not write the same class by another path first: its own
  // Modifier would put the older values back.
  TypeRessource r = LireRessource(ANumeroClasse);
  if (r.Genre != G::Classe) return Refus<TResultatBaseContexteIncorrect>();
  ExecuterEnTransaction([&] { changer(r); });
  // A null result stands for success, also when the changer found the value already in place and
  // returned without writing.
  return nullptr;
}

// The operation returns a result for its class, so the refusal that ModifierClasse returns without
// raising is still recorded. The distributions below use ExecuterOperationTableau instead, because
// their steps return nothing and report failure only by raising.
template <class F>
Intf<IResultat> TServiceClasse::PourChaqueClasse(std::span<const uint32_t> ATableauClasses,
                                                 TypeOptionOperationTableau AOption, F&& operation) {
  return ExecuterOperationTableauResultats(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                           ATableauClasses, AOption, std::forward<F>(operation));
}

Intf<IResultat> TServiceClasse::ModifierLiensSelonEleves(uint32_t ANumeroRessource, bool ALiensSelonEleves) {
  return ModifierClasse(ANumeroRessource, [&](TypeRessource& r) {
    ExigerDroit(TypeDroitRessource::ModifierDiplome);
    if (r.LiensSelonEleves == ALiensSelonEleves) return;
    r.LiensSelonEleves = ALiensSelonEleves;
    BaseXiKC()->XiRessource()->Modifier(ANumeroRessource, r);
  });
}

Intf<IResultat> TServiceClasse::ModifierLiensSelonElevesDuTableau(std::span<const uint32_t> ATableauClasses,
                                                                  bool ALiensSelonEleves,
                                                                  TypeOptionOperationTableau AOption) {
  return PourChaqueClasse(ATableauClasses, AOption,
                          [&](uint32_t c) { return ModifierLiensSelonEleves(c, ALiensSelonEleves); });
}

Intf<IResultat> TServiceClasse::ModifierMaquetteBulletinDuTableau(std::span<const uint32_t> ATableauClasses,
                                                                  uint32_t ANumeroMaquette,
                                                                  TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  // ModifierClasse runs once per class, so the right, the article and the kind are checked again
  // for each, and each change has its own transaction.
  return PourChaqueClasse(ATableauClasses, AOption, [&](uint32_t c) {
    return ModifierClasse(c, [&](TypeRessource& r) {
      // The template is checked inside the step of each class, so a bad number is recorded against
      // each class that gets this far and does not fail the call as a whole. The check comes
      // before the comparison, so a class that already holds the number is checked as well. The
      // true argument lets 0 through, which clears the template.
      b->XiMaquetteBulletin()->VerifierArticleExiste(ANumeroMaquette, true);
      if (r.NumeroMaquetteBulletin == ANumeroMaquette) return;
      r.NumeroMaquetteBulletin = ANumeroMaquette;
      b->XiRessource()->Modifier(c, r);
    });
  });
}

Intf<IResultat> TServiceClasse::ModifierMaquetteReleveDuTableau(std::span<const uint32_t> ATableauClasses,
                                                                uint32_t ANumeroMaquette,
                                                                TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return PourChaqueClasse(ATableauClasses, AOption, [&](uint32_t c) {
    return ModifierClasse(c, [&](TypeRessource& r) {
      // Same order as for the report card, on the transcript table and field. The two templates
      // are numbered in separate tables, so a number of one means nothing in the other.
      b->XiMaquetteReleve()->VerifierArticleExiste(ANumeroMaquette, true);
      if (r.NumeroMaquetteReleve == ANumeroMaquette) return;
      r.NumeroMaquetteReleve = ANumeroMaquette;
      b->XiRessource()->Modifier(c, r);
    });
  });
}

// The coordinator is not a field of the class but a separate relation article, which is why the
// changer ignores the record it is given. With 0 the relation is deleted if there is one; with a
// teacher it is created when absent, updated when it names someone else, and left alone when it
// already names that teacher.
Intf<IResultat> TServiceClasse::ModifierCoordinateur(uint32_t ANumeroClasse, uint32_t ANumeroProfesseur) {
  TBaseXiKC* b = BaseXiKC();
  return ModifierClasse(ANumeroClasse, [&](TypeRessource&) {
    TXiRelationCoordinateurPromotion* coordinateurs = b->XiRelationCoordinateurPromotion();
    // 0 means that the class has no coordinator yet.
    const uint32_t existant = coordinateurs->GetRelationDePromotion(ANumeroClasse);
    if (ANumeroProfesseur == 0) {
      if (existant != 0) coordinateurs->SupprimerArticle(existant);
      return;
    }
    // Only a teacher coordinates a class.
    TypeRessource professeur;
    b->XiRessource()->LireArticleExistant(ANumeroProfesseur, professeur);
    // Raised and not returned as in ModifierClasse: a changer has no result to give back, and an
    // exception is what stops the transaction.
    if (professeur.Genre != G::Professeur) LeverResultat<TResultatBaseContexteIncorrect>();
    TypeRelationCoordinateurPromotion rel;
    if (existant == 0) {
      // Initialised before the two numbers are set, so that the initialisation cannot wipe them.
      coordinateurs->InitialiserArticle(rel);
      rel.NumeroPromotion = ANumeroClasse;
      rel.NumeroCoordinateur = ANumeroProfesseur;
      coordinateurs->Creer(rel);
      return;
    }
    // The existing relation is read in full so that only its coordinator changes; the article
    // keeps its number and its other fields.
    coordinateurs->LireArticleExistant(existant, rel);
    if (rel.NumeroCoordinateur == ANumeroProfesseur) return;
    rel.NumeroCoordinateur = ANumeroProfesseur;
    coordinateurs->Modifier(existant, rel);
  });
}

Intf<IResultat> TServiceClasse::ModifierCoordinateurDuTableau(std::span<const uint32_t> ATableauClasses,
                                                              uint32_t ANumeroProfesseur,
                                                              TypeOptionOperationTableau AOption) {
  return PourChaqueClasse(ATableauClasses, AOption,
                          [&](uint32_t c) { return ModifierCoordinateur(c, ANumeroProfesseur); });
}

// --- distribution of the students

void TServiceClasse::Echouer(TErreurs& AErreurs, TypeErreurRepartitionEtudiantsDansTD AErreur) {
  // The error is stored before the raise, since nothing after LeverResultat runs. The set belongs
  // to the caller, outside the transaction, so it survives the rollback.
  AErreurs.Inclure(AErreur);
  LeverResultat<TResultatBaseAnnulationTraitementAvecErreur>();
}

// Works on its own copy, which it empties while filling the result. With 4, 7, 9 and the draws 1,
// 1, 0: 7 leaves 4, 9; then 9 leaves 4; then 4; the order is 7, 9, 4.
std::vector<uint32_t> TServiceClasse::Melanger(std::vector<uint32_t> AEleves) {
  std::vector<uint32_t> ordre;
  ordre.reserve(AEleves.size());
  while (!AEleves.empty()) {
    // Rebuilt at each turn because the range shrinks with the list. The loop condition keeps the
    // list from being empty here, where the unsigned size() - 1 would wrap round.
    std::uniform_int_distribution<size_t> tirage(0, AEleves.size() - 1);
    const size_t k = tirage(FAleatoire);
    ordre.push_back(AEleves[k]);
    AEleves.erase(AEleves.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return ordre;
}

// A student who was in the class over two separate periods ends up with two memberships of the
// part, one for each period, and not with one long membership covering the gap.
void TServiceClasse::InscrireCommeDansLaClasse(uint32_t ANumeroEleve, uint32_t ANumeroClasse, uint32_t ANumeroPartie) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationRessourceEleve* membres = b->XiRelationRessourceEleve();
  // The periods are read first: the student service writes that table.
  std::vector<TypeRelationRessourceEleve> periodes;
  for (uint32_t n : membres->GetRelationsEleveRessource(ANumeroEleve, ANumeroClasse))
    if (const TypeRelationRessourceEleve* m = membres->Donnees(n)) periodes.push_back(*m);
  // A student without any period in the class is passed over without an error.
  if (periodes.empty()) return;
  Intf<IServiceEleve> eleves = ServiceDeBaseRequis<IServiceEleve>(b, "IServiceEleve");
  for (const TypeRelationRessourceEleve& p : periodes) {
    uint32_t cree = 0;
    eleves->InsererDansLaRessource(ANumeroEleve, ANumeroPartie, p.DateEntree, cree);
    // Insertion takes only the entry date, so the exit date is set by a second call, on the
    // membership number the first call has just given back.
    eleves->ModifierDateSortieDansLaPromoEleve(cree, p.DateSortie, false);
  }
}

// Runs alone for a partition given by the caller, or as the last step of RepartirClasse, inside
// that method's transaction. Either way a failure leaves by an exception, after its error has been
// added to AErreurs.
void TServiceClasse::RepartirPartition(uint32_t ANumeroPartition, bool AAlphabetiquement, TErreurs& AErreurs) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TypePartition partition;
    b->XiPartition()->LireArticleExistant(ANumeroPartition, partition);
    const uint32_t classe = partition.NumeroClasse;
    // The class is taken from the partition itself, so the students shared out are those of the
    // class that owns the parts.
    std::vector<uint32_t> eleves = b->RequetesEleves()->GetElevesDeRessourceALaDate(classe);
    if (eleves.empty()) Echouer(AErreurs, ERE_PasDEtudiantDansClasse);
    // In alphabetical mode each part receives a run of neighbouring names; otherwise the shuffled
    // order decides. Melanger takes over the list and its result is put back into the same
    // variable.
    eleves = AAlphabetiquement ? b->RequetesVisuEleve()->Trier(eleves, TypeParamChampTri::CT_Nom)
                               : Melanger(std::move(eleves));
    // Sorted by name, so that the parts that take the extra students are the first ones as
    // displayed, whatever the order of their numbers.
    const std::vector<uint32_t> parties = b->RequetesVisuRessources()->Trier(
        b->XiRelationRessourcePartition()->GetRessourcesPartition(ANumeroPartition), kTriSurNom, kTriSurNom);
    // Echouer does not return, which keeps the division below from ever meeting zero parts.
    if (parties.empty()) Echouer(AErreurs, ERE_PasDeTDDansPartition);
    // The first parts take the remainder, one student each.
    const size_t quotient = eleves.size() / parties.size(), reste = eleves.size() % parties.size();
    size_t suivant = 0;
    for (size_t i = 0; i < parties.size(); ++i) {
      // 17 students in 5 parts give a quotient of 3 and a remainder of 2, so the parts receive 4,
      // 4, 3, 3, 3. With 3 students the quotient is 0 and they receive 1, 1, 1, 0, 0. The quotas
      // add up to the number of students, so suivant never runs past the end of the list.
      const size_t quota = quotient + (i < reste ? 1 : 0);
      for (size_t k = 0; k < quota; ++k) InscrireCommeDansLaClasse(eleves[suivant++], classe, parties[i]);
    }
  });
}

// Works in three stages: settle the partition, existing or created; create numbered TD in a new
// one if asked; then share the students out, or give each a TD of their own. One transaction spans
// all three, so a late failure also undoes the partition and the TD created on the way.
void TServiceClasse::RepartirClasse(uint32_t ANumeroClasse, const TypeRepartitionEtudiantDansTD& AParametres,
                                    int32_t ACouleur, TErreurs& AErreurs) {
  TBaseXiKC* b = BaseXiKC();
  const auto avec = [&](TypeOptionRepartitionEtudiantsDansTD o) { return AParametres.OptionsRepartition.Contient(o); };
  ExecuterEnTransaction([&] {
    // Read before anything is created: an empty class fails at once, and the count is needed below
    // to work out the number of TD.
    const std::vector<uint32_t> eleves = b->RequetesEleves()->GetElevesDeRessourceALaDate(ANumeroClasse);
    if (eleves.empty()) Echouer(AErreurs, ERE_PasDEtudiantDansClasse);
    // Stays 0 unless one of the two options gives a partition; the check after this block turns a
    // remaining 0 into an error.
    uint32_t partition = 0;
    if (avec(ORE_PartitionExistante)) partition = AParametres.NumeroPartition;
    if (avec(ORE_PartitionACreer)) {
      try {
        ServiceDeBaseRequis<IServicePartition>(b, "IServicePartition")->Creer(AParametres.NomPartition, ANumeroClasse, partition);
      } catch (const Exception&) {
        // The error is added here and the original exception goes on, so the refusal recorded
        // against the class keeps its real cause. Echouer would replace it with the general one.
        AErreurs.Inclure(ERE_CreationPartitionImpossible);
        throw;
      }
      // TD are prepared in advance only in a new partition; an existing one is used with the parts
      // it has.
      if (!avec(ORE_TDAuNomDeLEtudiant)) {
        // A count of students per TD below 1 gives no number of TD.
        int64_t nombre = AParametres.NombreARespecter;
        // With this option the parameter is a maximum per TD, and the division rounds up: 25
        // students at 10 at most give (25 + 9) / 10 = 3 TD, and 20 give 29 / 10 = 2. Without it
        // the parameter is the number of TD itself. The sum is done in 64 bits so that a very
        // large maximum cannot overflow it.
        if (avec(ORE_NombreEtudiantsMax))
          nombre = nombre < 1 ? 0 : (static_cast<int64_t>(eleves.size()) + nombre - 1) / nombre;
        if (nombre < 1) Echouer(AErreurs, ERE_PasDeTDACreer);
        // The creation takes a list of partitions, hence an array of one. The new TD reach the
        // students through the partition, whose parts RepartirPartition reads afterwards.
        const uint32_t partitions[1] = {partition};
        TCardinalDynArray crees;
        CreationAutomatiqueTDOptions(ACouleur, avec(ORE_CodePrefixeParCodePromo), avec(ORE_NomPrefixeParNomPromo),
                                     avec(ORE_NomPrefixeParNomPartition), AParametres.CodeTDs, AParametres.NomTDs,
                                     static_cast<uint32_t>(nombre), partitions, true, 10, OOT_AnnulerSiErreur, crees);
      }
    }
    if (partition == 0) Echouer(AErreurs, ERE_CreationPartitionImpossible);
    if (!avec(ORE_TDAuNomDeLEtudiant)) {
      RepartirPartition(partition, avec(ORE_RepartitionAlphabetique), AErreurs);
      return;
    }
    Intf<IServiceTD> tds = ServiceDeBaseRequis<IServiceTD>(b, "IServiceTD");
    for (uint32_t eleve : eleves) {
      std::string libelle;
      b->RequetesVisuEleve()->GetLibelleSelonOptions(
          eleve, TypeParametresAffichage{TypeParametreAffichage::PAI_Nom, TypeParametreAffichage::PAI_Prenom}, libelle);
      uint32_t td = 0;
      // The first try uses the plain name, the next ones add a number: "X", "X (1)", and so on up
      // to "X (19)", 20 tries in all. The loop ends as soon as a TD has a number.
      for (int essai = 0; essai < kEssaisTDAuNomDeLEtudiant && td == 0; ++essai) {
        const std::string nom = essai == 0 ? libelle : libelle + " (" + std::to_string(essai) + ")";
        try {
          tds->Creer("", nom, ACouleur, partition, true, 0, td);
        } catch (const Exception&) {
          // Any exception counts as a failed try, whatever its cause. The number is reset so that
          // the loop condition does not take a half-done creation for a success.
          td = 0;
        }
      }
      // One student without a TD fails the whole class, and the TD already made for the others are
      // rolled back with it.
      if (td == 0) Echouer(AErreurs, ERE_CreationTDImpossible);
      InscrireCommeDansLaClasse(eleve, ANumeroClasse, td);
    }
  });
}

Intf<IResultat> TServiceClasse::RepartirLesEtudiants(std::span<const uint32_t> ATableauClasses,
                                                     const TypeRepartitionEtudiantDansTD& AParametresRepartition,
                                                     int32_t ACouleur, TErreurs& AErreursRepartition) {
  // Emptied first, so that what the caller left in the set does not mix with the errors of this
  // run.
  AErreursRepartition = {};
  // The errors of an element that fails are added to the answer.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableauClasses, OOT_ContinuerSiErreur,
                                  [&](uint32_t classe) {
                                    // A fresh set for each class, merged into the answer only on
                                    // failure. Two classes failing for the same reason leave that
                                    // error once in the answer; which class failed is told by the
                                    // result.
                                    TErreurs erreurs;
                                    try {
                                      RepartirClasse(classe, AParametresRepartition, ACouleur, erreurs);
                                    } catch (const Exception&) {
                                      AErreursRepartition = AErreursRepartition + erreurs;
                                      // Raised again so that the table operation records the
                                      // failure against this class before going on to the next.
                                      throw;
                                    }
                                  });
}

// Here the elements are partitions, and failures are recorded under partition numbers. Each
// partition receives all the students of its class, so two partitions of one class are filled
// independently of each other.
Intf<IResultat> TServiceClasse::RepartirLesEtudiantsDansLesPartitions(std::span<const uint32_t> ATableauPartitions,
                                                                      bool AAlphabetiquement,
                                                                      TErreurs& AErreursRepartition) {
  AErreursRepartition = {};
  // The errors of an element that fails are added to the answer.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiPartition(), ATableauPartitions, OOT_ContinuerSiErreur,
                                  [&](uint32_t partition) {
                                    TErreurs erreurs;
                                    try {
                                      RepartirPartition(partition, AAlphabetiquement, erreurs);
                                    } catch (const Exception&) {
                                      AErreursRepartition = AErreursRepartition + erreurs;
                                      throw;
                                    }
                                  });
}

}  // namespace kc
