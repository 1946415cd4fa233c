/*
 * Works out the checks of one teacher's service in two stages. The entry by resource number
 * gathers weekly and monthly totals from the occupation cache, plus the thresholds, quotas and
 * status rule of the base, into one input structure. Calculer then turns that structure into the
 * public result fields, weeks first, because the annual overtime figures sum what the weekly loop
 * stored. Both stages start from a reset, so the fields never mix two teachers.
 */
#include "webservice/ResultatControleCFA.h"

#include <algorithm>

#include "core/base/MethodesMathematique.h"
#include "core/xi/Xi.h"
#include "model/BaseXiKC.h"
#include "model/Familles.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/SitesStatuts.h"
#include "webservice/CacheOccupationRessources.h"

namespace kc {

namespace {

// Weeks and months are numbered from 1, so the loops below run up to and including these bounds.
constexpr int kSemaines = 52;
constexpr int kMois = 13;

}  // namespace

TResultatControleCFA::TResultatControleCFA() : HCAMensuels(std::make_unique<TFixedArrayOfValeurMensuelle>()) {}

TResultatControleCFA::~TResultatControleCFA() = default;

// Every result field has to be listed here. Calculer writes HSSHebdomadaires, HCAMensuels and the
// two overrun domains only under conditions, so a field left out would keep the previous teacher's
// value.
void TResultatControleCFA::Reinitialiser() {
  for (TypeFixedArrayOfValeurHebdomadaire* t :
       {&T1Hebdomadaires, &T1HebdomadairesP, &T2Hebdomadaires, &T2TheoriqueHebdomadaires, &T2RealiseHebdomadaires,
        &EcartT2Hebdomadaires, &T3Hebdomadaires, &TempDispoHebdomadaires, &A1Hebdomadaires, &Total1Hebdomadaires,
        &HSSHebdomadaires, &A2Hebdomadaires, &Total2Hebdomadaires})
    t->Vider();
  HCAMensuels->Vider();
  QuotiteAjustee = T3AnnuelPourHS = A1Annuel = A2Annuel = HSAAnnuel = HCAAnnuel = 0;
  QuotiteT1Actualisee = QuotiteT2Actualisee = QuotiteT3Actualisee = 0;
  T1Annuel = T1DisponibleAnnuel = T2AnnuelTheorique = T3DisponibleAnnuel = 0;
  FDomaineDepassementT1Hebdo.Vider();
  FDomaineDepassementT1Cycle.Vider();
  FRessourceProfesseur = TypeRessource{};
}

void TResultatControleCFA::CalculerResultatControleCFARessourceNumero(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  // Reset first: a key that is not a teacher's, or the mode off, answers
  // zeros rather than the previous teacher's values.
  Reinitialiser();
  if (!ABaseXi->ParametresConfiguration()->GetCFAActive()) return;
  TXiRessource* ressources = ABaseXi->XiRessource();
  const TypeRessource* r = ANumeroRessource != 0 && ressources->ArticleExiste(ANumeroRessource)
                               ? ressources->Donnees(ANumeroRessource)
                               : nullptr;
  if (!r || r->Genre != TypeGenreRessource::Professeur) return;
  // The cache is asked for only once the resource is known to be a teacher and the mode is on, so
  // other calls return zeros without needing one.
  TCacheOccupationRessources* cache = GetCacheOccupationRessources(ABaseXi);
  if (!cache) throw Exception("TResultatControleCFA : aucun cache d'occupation n'est enregistré.");

  TypeEntreesControleCFA e;
  e.Professeur = *r;
  TXiSousFamille* sousFamilles = ABaseXi->XiSousFamille();
  const uint32_t t1 = sousFamilles->GetSousFamilleT1(), t2 = sousFamilles->GetSousFamilleT2(),
                 t3 = sousFamilles->GetSousFamilleT3(), a1 = sousFamilles->GetSousFamilleA1(),
                 a2 = sousFamilles->GetSousFamilleA2();
  const uint32_t n = ANumeroRessource;
  cache->GetCumulHebdomadaire(n, DomainePlein, e.T1, t1);
  cache->GetCumulHebdomadairePondere(n, DomainePlein, e.T1P, t1);
  cache->GetCumulHebdomadaire(n, DomainePlein, e.T2, t2);
  cache->GetCumulHebdomadaire(n, DomainePlein, e.T3, t3);
  cache->GetCumulHebdomadaire(n, DomainePlein, e.A1, a1);
  cache->GetCumulHebdomadaire(n, DomainePlein, e.A2, a2);
  cache->GetCumulHebdomadaireT2Theorique(n, DomainePlein, e.T2Theorique);
  // The cache hands back pointers for the monthly totals. Their values are copied so that the
  // inputs do not depend on the cache's arrays afterwards.
  e.MensuelT1.Copier(*cache->GetCumulMensuel(n, cDomaineMensuelComplet, t1));
  e.MensuelT3.Copier(*cache->GetCumulMensuel(n, cDomaineMensuelComplet, t3));
  e.MensuelA1.Copier(*cache->GetCumulMensuel(n, cDomaineMensuelComplet, a1));
  e.MensuelA2.Copier(*cache->GetCumulMensuel(n, cDomaineMensuelComplet, a2));
  e.MensuelT2Theorique.Copier(*cache->GetCumulMensuelT2Theorique(n, cDomaineMensuelComplet));

  TParametresStatutProfesseur* parametres = ABaseXi->ParametresStatutProfesseur();
  e.SeuilHSS = parametres->GetSeuilHSS();
  e.MaxHSS = parametres->GetMaxHSS();
  e.SeuilHSA = parametres->GetSeuilHSA();
  e.CycleT1 = parametres->GetCycleT1();

  TXiQuotitesProfesseur* quotites = ABaseXi->XiQuotitesProfesseur();
  e.TableQuotites = quotites;
  // A missing quota number or record leaves the optional empty without raising here. Calculer
  // raises only if it meets a week that needs the quota.
  if (const uint32_t q = quotites->GetQuotitesProfesseur(n))
    if (const TypeQuotitesProfesseur* record = quotites->Donnees(q)) e.QuotitesHebdomadaires = record->Quotites;
  TXiStatutProfesseur* statuts = ABaseXi->XiStatutProfesseur();
  const uint32_t statut = r->NumeroStatut;
  // Captures the status table by pointer and the status number by value. The function is used only
  // inside the Calculer call below.
  e.T2DepuisT1 = [statuts, statut](int32_t t1Actualise) { return statuts->GetT2DepuisT1(statut, t1Actualise); };
  Calculer(e);
}

void TResultatControleCFA::Calculer(const TypeEntreesControleCFA& e) {
  Reinitialiser();
  FRessourceProfesseur = e.Professeur;
  const TypeRessource& p = FRessourceProfesseur;

  T1Hebdomadaires = e.T1;
  T1HebdomadairesP = e.T1P;
  T2Hebdomadaires = e.T2;
  T3Hebdomadaires = e.T3;
  A1Hebdomadaires = e.A1;
  A2Hebdomadaires = e.A2;

  T1Annuel = T1Hebdomadaires.Cumuler(DomainePlein);
  const int32_t t3Annuel = T3Hebdomadaires.Cumuler(DomainePlein);
  A1Annuel = A1Hebdomadaires.Cumuler(DomainePlein);
  A2Annuel = A2Hebdomadaires.Cumuler(DomainePlein);

  if (A1Annuel + A2Annuel == 0) {
    QuotiteT1Actualisee = p.QuotiteT1;
    QuotiteT2Actualisee = p.QuotiteT2;
    QuotiteT3Actualisee = p.QuotiteT3;
  } else {
    // A1 and A2 hours shrink the service that T1 and T3 share in proportion. With a service of
    // 60000, 6000 of A1 and no A2, 54000 remain, so a T1 quota of 30000 becomes 27000.
    const int32_t reste = p.QuotiteService - A1Annuel - A2Annuel;
    QuotiteT1Actualisee = MulDiv(p.QuotiteT1, reste, p.QuotiteService);
    QuotiteT3Actualisee = MulDiv(p.QuotiteT3, reste, p.QuotiteService);
    // T2 is derived from T1 before T1 is floored at 0, so the order of these lines affects the
    // value the status function receives.
    QuotiteT2Actualisee = e.T2DepuisT1 ? e.T2DepuisT1(QuotiteT1Actualisee) : 0;
    QuotiteT1Actualisee = std::max(QuotiteT1Actualisee, 0);
    QuotiteT3Actualisee = std::max(QuotiteT3Actualisee, 0);
  }
  QuotiteAjustee = p.QuotiteService - A1Annuel + A2Annuel;

  T2TheoriqueHebdomadaires = e.T2Theorique;

  for (int w = 1; w <= kSemaines; ++w) {
    const int32_t s = T1Hebdomadaires.GetValeur(w) + T3Hebdomadaires.GetValeur(w) + A1Hebdomadaires.GetValeur(w);
    int32_t realise = 0;
    // T2 counts as done only while the week stays within the threshold. With a threshold of 2400,
    // s = 1500, T2 = 600, A2 = 0 and a quota of 2100, the week gives 600; with T2 = 1000 it gives
    // 0.
    if (T2Hebdomadaires.GetValeur(w) + s <= e.SeuilHSS) {
      if (!e.QuotitesHebdomadaires) throw EExceptionArticleInexistant(e.TableQuotites, 0);
      realise = std::max(e.QuotitesHebdomadaires->GetValeur(w) - s - A2Hebdomadaires.GetValeur(w), 0);
    }
    T2RealiseHebdomadaires.SetValeur(w, realise);
    const int32_t ecart = realise - T2TheoriqueHebdomadaires.GetValeur(w);
    EcartT2Hebdomadaires.SetValeur(w, ecart);
    TempDispoHebdomadaires.SetValeur(w, ecart);
    const int32_t total1 = realise + s;
    Total1Hebdomadaires.SetValeur(w, total1);
    Total2Hebdomadaires.SetValeur(w, total1 + A2Hebdomadaires.GetValeur(w));

    // Weekly overtime is the excess over the threshold, capped. A total of 2600 against 2400 with
    // a maximum of 120 gives 120.
    if (realise <= 0 && total1 - e.SeuilHSS > 0 && p.QuotiteMensuelle == 0)
      HSSHebdomadaires.SetValeur(w, std::min(total1 - e.SeuilHSS, e.MaxHSS));

    // A window cut short by the last week is left out of the check.
    if (p.QuotiteT1MaxCycle > 0 && e.CycleT1 > 0 && w + e.CycleT1 - 1 <= kSemaines) {
      // With a cycle of 4 the last window starts at week 49. An overrun marks the first week of
      // its window, and windows overlap.
      int32_t somme = 0;
      for (int k = w; k < w + e.CycleT1; ++k) somme += T1Hebdomadaires.GetValeur(k);
      if (somme > p.QuotiteT1MaxCycle) FDomaineDepassementT1Cycle.AjouterSemaine(w);
    }
    // The weekly maximum is compared with the weighted T1, whereas the cycle above sums the
    // unweighted one.
    if (p.QuotiteT1MaxHebdo > 0 && T1HebdomadairesP.GetValeur(w) > p.QuotiteT1MaxHebdo)
      FDomaineDepassementT1Hebdo.AjouterSemaine(w);
  }

  T2AnnuelTheorique = T2TheoriqueHebdomadaires.Cumuler(DomainePlein);
  T3AnnuelPourHS = std::max(t3Annuel, 0);
  T1DisponibleAnnuel = QuotiteT1Actualisee - T1Annuel;
  T3DisponibleAnnuel = QuotiteT3Actualisee - t3Annuel;
  const int32_t x = T1Annuel + T2AnnuelTheorique + T3AnnuelPourHS + A1Annuel;

  if (p.QuotiteMensuelle == 0) {
    // Hours already paid in one category are taken out of the next. With x = 70000, hss = 1000, a
    // threshold of 66000, a service of 60000 and no A2, HSA is 3000 and HCA is 6000.
    const int32_t hss = HSSHebdomadaires.Cumuler(DomainePlein);
    HSAAnnuel = std::max(x - hss - e.SeuilHSA, 0);
    HCAAnnuel = std::max(x - hss - HSAAnnuel - (p.QuotiteService - A2Annuel), 0);
  } else {
    // Each month is floored on its own, so a month below the quota does not offset another: 9000
    // then 7000 against 8000 gives 1000 and 0.
    for (int m = 1; m <= kMois; ++m) {
      const int32_t v = e.MensuelT1.GetValeurMensuelle(m) + e.MensuelT2Theorique.GetValeurMensuelle(m) +
                        std::max(e.MensuelT3.GetValeurMensuelle(m), 0) + e.MensuelA1.GetValeurMensuelle(m) +
                        e.MensuelA2.GetValeurMensuelle(m) - p.QuotiteMensuelle;
      HCAMensuels->SetValeurMensuelle(m, std::max(v, 0));
    }
    HSAAnnuel = 0;
    HCAAnnuel = HCAMensuels->Cumuler(cDomaineMensuelComplet);
  }
}

}  // namespace kc
