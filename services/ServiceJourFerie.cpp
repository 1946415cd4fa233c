// The service of public holidays.
#include "services/ServiceJourFerie.h"

#include <cmath>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Periodes.h"
#include "model/PeriodesFeriees.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"

namespace kc {

namespace {

// Tells whether the date has no time part. The finite test is needed because floor(infinity)
// equals infinity and would otherwise pass as a whole day. 45000.0 is accepted, 45000.5 is not.
bool JourEntier(TDateTime d) {
  const double v = d.Valeur();
  return std::isfinite(v) && std::floor(v) == v;
}

// Whole days, in order; refused before anything is read.
void VerifierPlage(TDateTime debut, TDateTime fin) {
  // Equal bounds pass, which gives a period of one day. The order is compared last, once both
  // values are known to be finite.
  if (!JourEntier(debut) || !JourEntier(fin) || fin < debut) LeverResultat<TResultatBaseContexteIncorrect>();
}

// The deletions first, then the changes in their order (a change without
// number is a creation). Answers the number of the last period created.
uint32_t Appliquer(TXiJourFerie* feries, const std::vector<uint32_t>& suppressions,
                   const TypeListeModifsJours& changements) {
  // Stays 0 when no change is a creation.
  uint32_t cree = 0;
  for (uint32_t n : suppressions) feries->SupprimerArticle(n);
  for (const TypeModifJours& c : changements) {
    // A creation starts from the table's initial record, a change from the stored one, so fields
    // other than the two dates keep their values.
    TypeJourFerie p;
    if (c.Numero == 0)
      feries->InitialiserArticle(p);
    else
      feries->LireArticleExistant(c.Numero, p);
    p.DateDebut = c.Contenu.DateDebut;
    p.DateFin = c.Contenu.DateFin;
    if (c.Numero == 0)
      cree = feries->Creer(p);
    else
      feries->Modifier(c.Numero, p);
  }
  return cree;
}

}  // namespace

void TServiceJourFerie::DeclarerService() {
  DeclarerServiceMetier<IServiceJourFerie>([this](IInfoServiceInvocable& info) {
    TXiJourFerie* feries = BaseXiKC()->XiJourFerie();
    DefinirSerialisateurNumeroArticle(info, "Ajouter", "ANumeroCree", feries);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroJourFerie", feries);
  });
}

void TServiceJourFerie::Ajouter(TDateTime ADebut, TDateTime AFin, uint32_t& ANumeroCree) {
  // Zeroed before the check and set again only after the transaction has ended, so a refusal or a
  // failure leaves 0 with the caller.
  ANumeroCree = 0;
  VerifierPlage(ADebut, AFin);
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    std::vector<uint32_t> suppressions;
    // FusionnerJoursFeries receives only Contenu. Numero keeps its initial value, and Appliquer
    // creates the period only if that is 0.
    TypeModifJours fusion;
    FusionnerJoursFeries(BaseXiKC(), suppressions, fusion.Contenu, ADebut, AFin);
    cree = Appliquer(BaseXiKC()->XiJourFerie(), suppressions, {fusion});
  });
  ANumeroCree = cree;
}

void TServiceJourFerie::Supprimer(uint32_t ANumeroJourFerie) {
  TXiJourFerie* feries = BaseXiKC()->XiJourFerie();
  // A missing number raises an exception naming the table and the number, before any deletion is
  // tried.
  if (!feries->ArticleExiste(ANumeroJourFerie)) throw EExceptionArticleInexistant(feries, ANumeroJourFerie);
  feries->SupprimerArticle(ANumeroJourFerie);
}

void TServiceJourFerie::SupprimerPeriode(TDateTime ADebut, TDateTime AFin) {
  VerifierPlage(ADebut, AFin);
  ExecuterEnTransaction([&] {
    std::vector<uint32_t> suppressions;
    TypeListeModifsJours changements;
    // Removing days 10 to 12 from a period 8 to 15 gives two changes: 8 to 9 under the old number,
    // and 13 to 15 without number, which Appliquer creates.
    ModifsSuppressionPeriode(BaseXiKC(), suppressions, changements, ADebut, AFin);
    Appliquer(BaseXiKC()->XiJourFerie(), suppressions, changements);
  });
}

void TServiceJourFerie::SupprimerHorsDates(TDateTime ADebut, TDateTime AFin) {
  VerifierPlage(ADebut, AFin);
  ExecuterEnTransaction([&] {
    std::vector<uint32_t> suppressions;
    TypeListeModifsJours changements;
    ModifsSuppressionHorsDates(BaseXiKC(), suppressions, changements, ADebut, AFin);
    // The number Appliquer returns is not used, since this operation has no number to answer.
    Appliquer(BaseXiKC()->XiJourFerie(), suppressions, changements);
  });
}

}  // namespace kc
