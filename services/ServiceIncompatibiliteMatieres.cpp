// The service of subject incompatibilities.
#include "services/ServiceIncompatibiliteMatieres.h"

#include "model/BaseXiKC.h"
#include "model/RelationsMatieres.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatOperationTableau.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// Turns a number without a subject into the missing-article exception, which carries the table and
// the number. Called inside a transaction before anything is written.
void VerifierMatiere(TXiMatiere* matieres, uint32_t numero) {
  if (!matieres->ArticleExiste(numero)) throw EExceptionArticleInexistant(matieres, numero);
}

}  // namespace

void TServiceIncompatibiliteMatieres::DeclarerService() {
  DeclarerServiceMetier<IServiceIncompatibiliteMatieres>([this](IInfoServiceInvocable& info) {
    TXiMatiere* matieres = BaseXiKC()->XiMatiere();
    TXiRelationMatieres* relations = BaseXiKC()->XiRelationMatieres();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroMatiere1", matieres);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroMatiere2", matieres);
    // The created number is a relation's, not a subject's, so it is tied to the other table; the
    // same holds for the two deletions below.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", relations);
    DefinirSerialisateurNumeroArticle(info, "CreerTableau", "ATableauMatieres1.Elements", matieres);
    DefinirSerialisateurNumeroArticle(info, "CreerTableau", "ATableauMatieres2.Elements", matieres);
    DefinirSerialisateurNumeroArticle(info, "RendreCompatible", "ANumeroMatiere1", matieres);
    DefinirSerialisateurNumeroArticle(info, "RendreCompatible", "ANumeroMatiere2", matieres);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroRelationMatieres", relations);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauIncompatibiliteMatieres.Elements",
                                      relations);
  });
}

void TServiceIncompatibiliteMatieres::Creer(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2,
                                            uint32_t& ANumeroCree) {
  // The caller sees 0 until the transaction has ended. The new number waits in a local variable,
  // so a creation undone halfway never leaves the number of a record that does not exist.
  ANumeroCree = 0;
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    TXiMatiere* matieres = BaseXiKC()->XiMatiere();
    VerifierMatiere(matieres, ANumeroMatiere1);
    VerifierMatiere(matieres, ANumeroMatiere2);
    TXiRelationMatieres* relations = BaseXiKC()->XiRelationMatieres();
    TypeRelationMatieres r;
    relations->InitialiserArticle(r);
    r.NumeroMatiere1 = ANumeroMatiere1;
    r.NumeroMatiere2 = ANumeroMatiere2;
    cree = relations->Creer(r);
    // Subjects 3 and 5 give two records, (3, 5) and (5, 3). For 3 and 3 the reverse would be the
    // same pair again, which the unique key refuses, so it is not made.
    if (ANumeroMatiere1 != ANumeroMatiere2) {
      TypeRelationMatieres inverse;
      relations->InitialiserArticle(inverse);
      inverse.NumeroMatiere1 = ANumeroMatiere2;
      inverse.NumeroMatiere2 = ANumeroMatiere1;
      relations->Creer(inverse);
    }
  });
  // The direct record's number is the one answered; that of the reverse is not kept, and
  // RendreCompatible finds it again from the two subjects.
  ANumeroCree = cree;
}

void TServiceIncompatibiliteMatieres::CreerTableau(std::span<const uint32_t> ATableauMatieres1,
                                                   std::span<const uint32_t> ATableauMatieres2,
                                                   TypeOptionOperationTableau AOption) {
  // The numbers recorded are those of the first array's subjects: the
  // result is bound to the subjects' table, so that they travel as subjects.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiMatiere());
  // Arrays {1, 2} and {5, 6} give (1, 5), (1, 6), (2, 5), (2, 6). A subject present in both arrays
  // can meet a pair already stored: with {1, 2} twice, (1, 2) also stores (2, 1), so the later (2,
  // 1) is refused and recorded as a failure of subject 2.
  for (uint32_t m1 : ATableauMatieres1)
    for (uint32_t m2 : ATableauMatieres2)
      ExecuterElementTableau(*resultat, m1, AOption, [&] {
        uint32_t cree = 0;
        Creer(m1, m2, cree);
      });
  // A partial creation is reported, unless the caller asked for silence.
  if (AOption != OOT_ContinuerSiErreur) return;
  // This operation returns nothing, so the gathered failures can reach the caller only as an
  // exception. It is raised after the loops, outside the transactions of the pairs, which is why
  // the pairs made stay.
  Intf<IResultat> r = ResultatOperationTableau(*resultat, AOption);
  if (r && r->EstErreur()) r->CreerException()->Lever();
}

void TServiceIncompatibiliteMatieres::RendreCompatible(uint32_t ANumeroMatiere1, uint32_t ANumeroMatiere2) {
  ExecuterEnTransaction([&] {
    TXiMatiere* matieres = BaseXiKC()->XiMatiere();
    VerifierMatiere(matieres, ANumeroMatiere1);
    VerifierMatiere(matieres, ANumeroMatiere2);
    TXiRelationMatieres* relations = BaseXiKC()->XiRelationMatieres();
    // GetRelation answers 0 when there is no record for that order of the two subjects, so each
    // direction needs its own lookup.
    const uint32_t directe = relations->GetRelation(ANumeroMatiere1, ANumeroMatiere2);
    // A subject paired with itself has one record for both directions. Reusing its number makes
    // the two equal, and the test below then deletes it once instead of twice.
    const uint32_t inverse =
        ANumeroMatiere1 == ANumeroMatiere2 ? directe : relations->GetRelation(ANumeroMatiere2, ANumeroMatiere1);
    // Both numbers are checked before either deletion, so a pair stored in one direction only is
    // refused whole.
    if (directe == 0 || inverse == 0) LeverResultat<TResultatBaseSuppressionImpossible>();
    if (inverse != directe) relations->SupprimerArticle(inverse);
    relations->SupprimerArticle(directe);
  });
}

void TServiceIncompatibiliteMatieres::Supprimer(uint32_t ANumeroRelationMatieres) {
  TypeRelationMatieres r;
  // The record is read for its two subjects, since the deletion works on the pair. Either of the
  // two numbers therefore removes both records: deleting (5, 3) takes (3, 5) with it.
  BaseXiKC()->XiRelationMatieres()->LireArticleExistant(ANumeroRelationMatieres, r);
  RendreCompatible(r.NumeroMatiere1, r.NumeroMatiere2);
}

Intf<IResultat> TServiceIncompatibiliteMatieres::SupprimerTableau(
    std::span<const uint32_t> ATableauIncompatibiliteMatieres, TypeOptionOperationTableau AOption) {
  // Each number goes through Supprimer and its own transaction. A list naming both records of one
  // pair fails on the second, already gone with the first, and AOption decides what that failure
  // does.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiRelationMatieres(),
                                  ATableauIncompatibiliteMatieres, AOption,
                                  [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
