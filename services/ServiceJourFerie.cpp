// The service of public holidays.
#include "services/ServiceJourFerie.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Periodes.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"

namespace kc {

namespace {

constexpr double kUnJour = 1.0;

bool JourEntier(TDateTime d) {
  const double v = d.Valeur();
  return std::isfinite(v) && std::floor(v) == v;
}

// Whole days, in order; refused before anything is read.
void VerifierPlage(TDateTime debut, TDateTime fin) {
  if (!JourEntier(debut) || !JourEntier(fin) || fin < debut) LeverResultat<TResultatBaseContexteIncorrect>();
}

TDateTime Decaler(TDateTime d, double jours) { return TDateTime(d.Valeur() + jours); }

// A period: its article number (0 for one to create) and its days.
struct TPeriode {
  uint32_t Numero = 0;
  TDateTime Debut, Fin;
};

// Every period, by beginning.
std::vector<TPeriode> Periodes(TXiJourFerie* feries) {
  std::vector<TPeriode> periodes;
  TIterateurIndexXi it;
  it.Init(feries->FIndexDebut);
  while (it.MoveNext()) {
    const TypeJourFerie* f = feries->Donnees(it.Numero());
    periodes.push_back({it.Numero(), f->DateDebut, f->DateFin});
  }
  return periodes;
}

// The deletions first, then the changes in their order (a change without
// number is a creation). Answers the number of the last period created.
uint32_t Appliquer(TXiJourFerie* feries, const std::vector<uint32_t>& suppressions,
                   const std::vector<TPeriode>& changements) {
  uint32_t cree = 0;
  for (uint32_t n : suppressions) feries->SupprimerArticle(n);
  for (const TPeriode& c : changements) {
    TypeJourFerie p;
    if (c.Numero == 0)
      feries->InitialiserArticle(p);
    else
      feries->LireArticleExistant(c.Numero, p);
    p.DateDebut = c.Debut;
    p.DateFin = c.Fin;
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
  ANumeroCree = 0;
  VerifierPlage(ADebut, AFin);
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    TXiJourFerie* feries = BaseXiKC()->XiJourFerie();
    TDateTime debut = ADebut, fin = AFin;
    std::vector<uint32_t> suppressions;
    for (const TPeriode& h : Periodes(feries)) {
      // Touching (a day apart) or overlapping the range asked.
      if (Decaler(AFin, kUnJour) >= h.Debut && Decaler(h.Fin, kUnJour) >= ADebut) {
        suppressions.push_back(h.Numero);
        debut = std::min(debut, h.Debut);
        fin = std::max(fin, h.Fin);
      }
    }
    cree = Appliquer(feries, suppressions, {TPeriode{0, debut, fin}});
  });
  ANumeroCree = cree;
}

void TServiceJourFerie::Supprimer(uint32_t ANumeroJourFerie) {
  TXiJourFerie* feries = BaseXiKC()->XiJourFerie();
  if (!feries->ArticleExiste(ANumeroJourFerie)) throw EExceptionArticleInexistant(feries, ANumeroJourFerie);
  feries->SupprimerArticle(ANumeroJourFerie);
}

void TServiceJourFerie::SupprimerPeriode(TDateTime ADebut, TDateTime AFin) {
  VerifierPlage(ADebut, AFin);
  ExecuterEnTransaction([&] {
    TXiJourFerie* feries = BaseXiKC()->XiJourFerie();
    const TDateTime veille = Decaler(ADebut, -kUnJour), lendemain = Decaler(AFin, kUnJour);
    std::vector<uint32_t> suppressions;
    std::vector<TPeriode> changements;
    for (const TPeriode& h : Periodes(feries)) {
      if (!(AFin >= h.Debut && h.Fin >= ADebut)) continue;
      const bool coupeDebut = h.Debut < ADebut, coupeFin = AFin < h.Fin;
      if (!coupeDebut && !coupeFin) {
        suppressions.push_back(h.Numero);
      } else if (coupeDebut && coupeFin) {
        changements.push_back(TPeriode{h.Numero, h.Debut, veille});
        changements.push_back(TPeriode{0, lendemain, h.Fin});
      } else if (coupeDebut) {
        changements.push_back(TPeriode{h.Numero, h.Debut, veille});
      } else {
        changements.push_back(TPeriode{h.Numero, lendemain, h.Fin});
      }
    }
    Appliquer(feries, suppressions, changements);
  });
}

void TServiceJourFerie::SupprimerHorsDates(TDateTime ADebut, TDateTime AFin) {
  VerifierPlage(ADebut, AFin);
  ExecuterEnTransaction([&] {
    TXiJourFerie* feries = BaseXiKC()->XiJourFerie();
    std::vector<uint32_t> suppressions;
    std::vector<TPeriode> changements;
    for (const TPeriode& h : Periodes(feries)) {
      if (h.Fin < ADebut || h.Debut > AFin) {
        suppressions.push_back(h.Numero);
      } else if (h.Debut < ADebut || h.Fin > AFin) {
        changements.push_back(TPeriode{h.Numero, std::max(h.Debut, ADebut), std::min(h.Fin, AFin)});
      }
    }
    Appliquer(feries, suppressions, changements);
  });
}

}  // namespace kc
