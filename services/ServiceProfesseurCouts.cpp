// The teacher service: taught subjects, preferred diplomas, costs per
// promotion.
#include <set>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/Professeurs.h"
#include "model/RequetesCours.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"
#include "services/ServiceProfesseur.h"

namespace kc {

namespace {

using G = TypeGenreRessource;


// The subjects of the teacher's child and simple courses (all weeks),
// ascending.
std::vector<uint32_t> MatieresEnseignees(TBaseXiKC* b, uint32_t AProfesseur) {
  // The set drops repeats and sorts: courses with subjects 7, 3 and 7 give {3, 7}. A teacher
  // without courses gives an empty list, and nothing is then added for him.
  std::set<uint32_t> matieres;
  for (uint32_t cours : b->RequetesCours()->GetCoursDeRessource(AProfesseur)) {
    const TypeCours* c = b->XiCours()->Donnees(cours);
    // A course number without a record is passed over. A subject carried by a parent course alone
    // does not reach the result.
    if (c && c->ParenteCours != TypeParenteCours::CoursPere) matieres.insert(c->NumeroMatiere);
  }
  return {matieres.begin(), matieres.end()};
}

}  // namespace

// --- taught subjects

Intf<IResultat> TServiceProfesseur::AffecterMatieresEnseignees(uint32_t AProfesseur,
                                                               std::span<const uint32_t> AMatieres,
                                                               TypeOptionOperationTableau AOption) {
  // The right and the kind are tested once, ahead of the loop, so a refusal here is raised for the
  // whole call and not noted subject by subject.
  ExigerDroit(TypeDroitRessource::ModifierProf);
  if (BaseXiKC()->XiRessource()->GetGenre(AProfesseur) != G::Professeur)
    LeverResultat<TResultatBaseContexteIncorrect>();
  // The elements are subjects: the result converts them on that table.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiMatiere(), AMatieres,
                                  AOption, [&](uint32_t matiere) {
                                    // AjouterMatiere hands back a relation number through this
                                    // variable; nobody reads it here.
                                    uint32_t relation = 0;
                                    AjouterMatiere(AProfesseur, matiere, G::Professeur, relation, 0);
                                  });
}

Intf<IResultat> TServiceProfesseur::AffecterMatieresEnseigneesPourTableau(std::span<const uint32_t> ATableauProfesseurs,
                                                                          TypeOptionOperationTableau AOption) {
  // This variant takes what the lambda returns as the element's outcome, which lets the array
  // result of a teacher's subjects become his sub-result.
  return ExecuterOperationTableauResultats(
      TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableauProfesseurs, AOption,
      [&](uint32_t professeur) {
        // AOption serves at both levels: for the run over the teachers and for the run over the
        // subjects of each.
        return AffecterMatieresEnseignees(professeur, MatieresEnseignees(BaseXiKC(), professeur), AOption);
      });
}

// --- preferred diplomas

void TServiceProfesseur::AjouterDiplomePreferentiel(uint32_t AProfesseur, uint32_t ADiplome,
                                                    uint32_t& ANumeroRelation) {
  ExigerDroit(TypeDroitRessource::ModifierProf);
  LireProfesseurControle(AProfesseur);
  // The diploma is a resource like the teacher, so it passes the modification check too, before
  // its kind is tested.
  VerifierModificationArticle(*BaseXiKC()->XiRessource(), ADiplome);
  if (!EstDiplome(LireRessource(ADiplome).Genre)) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiRelationProfesseurDiplome* relations = BaseXiKC()->XiRelationProfesseurDiplome();
  TypeRelationProfesseurDiplome r;
  // The initialiser fills the whole record, so it has to run before the two keys are set.
  relations->InitialiserArticle(r);
  r.NumeroProfesseur = AProfesseur;
  r.NumeroDiplome = ADiplome;
  // A pair that exists already is no error: the call returns without writing. A caller that wants
  // to tell the two cases apart must preset ANumeroRelation, as the callers below do with 0.
  if (relations->FIndexProfesseurDiplome->ChercherNumero(r) != 0) return;
  ANumeroRelation = relations->Creer(r);
}

// Same checks as the addition, on both ends of the pair, so a wrong kind is refused even when
// there is no relation to remove.
void TServiceProfesseur::SupprimerDiplomePreferentiel(uint32_t AProfesseur, uint32_t ADiplome) {
  ExigerDroit(TypeDroitRessource::ModifierProf);
  LireProfesseurControle(AProfesseur);
  VerifierModificationArticle(*BaseXiKC()->XiRessource(), ADiplome);
  if (!EstDiplome(LireRessource(ADiplome).Genre)) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiRelationProfesseurDiplome* relations = BaseXiKC()->XiRelationProfesseurDiplome();
  // This record is only a search key and is not stored, so the pair is all that gets filled in.
  TypeRelationProfesseurDiplome cle;
  cle.NumeroProfesseur = AProfesseur;
  cle.NumeroDiplome = ADiplome;
  // The index answers 0 for an unknown pair; removing a diploma the teacher does not prefer
  // changes nothing and raises nothing.
  if (const uint32_t n = relations->FIndexProfesseurDiplome->ChercherNumero(cle)) relations->SupprimerArticle(n);
}

Intf<IResultat> TServiceProfesseur::AjouterDiplomePreferentielTableau(std::span<const uint32_t> ATableau,
                                                                      uint32_t ANumeroDiplome,
                                                                      TypeOptionOperationTableau AOption) {
  // The elements are the teachers and the diploma is the same for all, so its checks run again for
  // each one; a number that is not a diploma is refused teacher by teacher.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableau,
                                  AOption, [&](uint32_t professeur) {
                                    uint32_t relation = 0;
                                    AjouterDiplomePreferentiel(professeur, ANumeroDiplome, relation);
                                  });
}

Intf<IResultat> TServiceProfesseur::SupprimerDiplomePreferentielTableau(std::span<const uint32_t> ATableau,
                                                                        uint32_t ANumeroDiplome,
                                                                        TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableau,
                                  AOption,
                                  [&](uint32_t professeur) { SupprimerDiplomePreferentiel(professeur, ANumeroDiplome); });
}

// Every teacher that goes through counts as a success; the first promotion
// refused stops that teacher's.
Intf<IResultat> TServiceProfesseur::AffecterPromotionsEnseigneesPourTableau(
    std::span<const uint32_t> ATableauProfesseurs, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, b->XiRessource(), ATableauProfesseurs,
                                  AOption, [&](uint32_t professeur) {
                                    // The flag is false here and true in AffecterCoutPromo, where
                                    // the preferred diplomas are wanted along with the taught
                                    // ones.
                                    for (uint32_t promotion :
                                         b->RequetesProfesseurs()->GetRessourcesEnseignees(professeur, false)) {
                                      uint32_t relation = 0;
                                      // A promotion already preferred passes silently, so running
                                      // the operation again adds no second relation.
                                      AjouterDiplomePreferentiel(professeur, promotion, relation);
                                    }
                                  });
}

// --- costs per promotion

Intf<IResultat> TServiceProfesseur::ModifierCoutParDefaut(uint32_t ANumeroRessource, uint32_t ANumeroCout) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    // Both rights are needed, and lacking either one gives the same refusal, before the teacher is
    // read.
    if (!PossedeDroit(TypeDroitRessource::ModifierProf) || !PossedeDroitCoutHoraire())
      LeverResultat<TResultatBaseDroitsInsuffisants>();
    TypeRessource r = LireProfesseurControle(ANumeroRessource);
    r.CoutHoraire = ANumeroCout;
    // The new default and the clean-up of the relations share the transaction, so the default
    // cannot change while a relation equal to it stays behind.
    b->XiRessource()->Modifier(ANumeroRessource, r);
    // A promotion's cost equal to the default one is never kept.
    TXiRelationCoutProfesseur* relations = b->XiRelationCoutProfesseur();
    // Example: the new default is 5 and the teacher has cost 5 for promotion 10 and cost 3 for
    // promotion 11. The first relation is deleted, the second stays.
    for (uint32_t n : relations->GetRelationsDeProfesseur(ANumeroRessource))
      if (relations->Donnees(n)->NumeroCout == ANumeroCout) relations->SupprimerArticle(n);
  });
  // Refusals are raised out of the transaction, so coming here means the work is done and null has
  // nothing to report.
  return nullptr;
}

Intf<IResultat> TServiceProfesseur::ModifierCoutParDefautTableau(std::span<const uint32_t> ATableau,
                                                                 uint32_t ANumeroCout,
                                                                 TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableau,
                                  AOption, [&](uint32_t n) { ModifierCoutParDefaut(n, ANumeroCout); });
}

Intf<IResultat> TServiceProfesseur::AffecterCoutPromo(uint32_t ANumeroRessource,
                                                      std::span<const uint32_t> ATableauPromo,
                                                      std::span<const uint32_t> ATableauCout) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    if (!PossedeDroit(TypeDroitRessource::ModifierProf) || !PossedeDroitCoutHoraire())
      LeverResultat<TResultatBaseDroitsInsuffisants>();
    if (b->XiRessource()->GetGenre(ANumeroRessource) != G::Professeur) LeverResultat<TResultatBaseContexteIncorrect>();
    // The arrays go in parallel, ATableauCout[i] being the cost for ATableauPromo[i]. Unequal
    // lengths are refused before any write; the loop below would otherwise index past the shorter
    // one.
    if (ATableauPromo.size() != ATableauCout.size()) LeverResultat<TResultatBaseModificationImpossible>();
    const uint32_t coutParDefaut = LireRessource(ANumeroRessource).CoutHoraire;
    TXiRelationCoutProfesseur* relations = b->XiRelationCoutProfesseur();
    // The promotions the teacher teaches or prefers, none, and those he has
    // a cost for already.
    std::set<uint32_t> admises;
    for (uint32_t p : b->RequetesProfesseurs()->GetRessourcesEnseignees(ANumeroRessource, true)) admises.insert(p);
    admises.insert(0);
    // Keeping these in the set lets a cost be changed or removed after the teacher has stopped
    // teaching the promotion.
    for (uint32_t p : relations->GetPromotionsDeProfesseur(ANumeroRessource)) admises.insert(p);
    // The pairs are applied in order and the last one wins: (10, 3) then (10, 4) first creates the
    // relation with 3, then finds it and changes it to 4.
    for (size_t i = 0; i < ATableauPromo.size(); ++i) {
      const uint32_t promotion = ATableauPromo[i], cout = ATableauCout[i];
      if (!admises.count(promotion)) continue;
      // With default cost 5: cost 3, if it exists, is kept, and so is 0; cost 5 and a number
      // without a record are not. A default of 0 makes 0 the cost that is not kept.
      const bool garde = (cout == 0 || b->XiCoutHoraire()->ArticleExiste(cout)) && cout != coutParDefaut;
      const uint32_t relation = relations->GetRelationCout(ANumeroRessource, promotion);
      if (relation == 0) {
        // Nothing is stored and nothing should be, so the pair needs no write.
        if (!garde) continue;
        TypeRelationCoutProfesseur r;
        relations->InitialiserArticle(r);
        r.NumeroProfesseur = ANumeroRessource;
        r.NumeroPromotion = promotion;
        r.NumeroCout = cout;
        relations->Creer(r);
      } else if (garde) {
        TypeRelationCoutProfesseur r;
        // The stored record is read first so that its other fields survive the change of cost.
        relations->LireArticleExistant(relation, r);
        r.NumeroCout = cout;
        relations->Modifier(relation, r);
      } else {
        // No relation means the default cost, hence a deletion and not a relation that repeats the
        // default.
        relations->SupprimerArticle(relation);
      }
    }
  });
  return nullptr;
}

Intf<IResultat> TServiceProfesseur::AffecterCoutPromoTableau(std::span<const uint32_t> ATableauProfs,
                                                             std::span<const uint32_t> ATableauPromo,
                                                             std::span<const uint32_t> ATableauCout,
                                                             TypeOptionOperationTableau AOption) {
  // Tested ahead of the run, so a user without this right is refused once for the whole array. The
  // right on hourly costs is left to AffecterCoutPromo, teacher by teacher.
  ExigerDroit(TypeDroitRessource::ModifierProf);
  // The same pairs go to each teacher but are judged against his own default cost and promotions:
  // one pair can create a relation for one teacher and be skipped for the next.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(), ATableauProfs,
                                  AOption, [&](uint32_t n) { AffecterCoutPromo(n, ATableauPromo, ATableauCout); });
}

Intf<IResultat> TServiceProfesseur::SupprimerAffectationsCoutPromo(uint32_t ANumeroRessource) {
  // The name tells the check which operation is being called, so it must follow any renaming. The
  // last argument asks for the right on hourly costs as well.
  ControlerAppelExterieur("SupprimerAffectationsCoutPromo", ANumeroRessource, true);
  TXiRelationCoutProfesseur* relations = BaseXiKC()->XiRelationCoutProfesseur();
  ExecuterEnTransaction([&] {
    // Only the relations go; the default cost in the teacher's record stays and applies to all his
    // promotions again.
    for (uint32_t n : relations->GetRelationsDeProfesseur(ANumeroRessource)) relations->SupprimerArticle(n);
  });
  return nullptr;
}

}  // namespace kc
