// The teacher service: registration, creation and service quotas.
#include "services/ServiceProfesseur.h"

#include <climits>
#include <map>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "clientserver/orders/AppelExterieur.h"
#include "core/base/MethodesMathematique.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/Professeurs.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

constexpr TColor kGris = 0x808080;

// The 64-bit parameter takes both signed and unsigned quotas without wrapping: an unsigned
// 4294967295 stays above the limit instead of turning into -1. A value equal to the limit passes,
// and so does a negative one.
void ExigerSousLimite(int64_t AValeur) {
  if (AValeur > TServiceProfesseur::kQuotiteMaximale) LeverResultat<TResultatBaseContexteIncorrect>();
}

// Sums of stored quotas wrap on 32 bits, as the fields do.
int32_t Enveloppe(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The variable T2 of a status.
int32_t T2Variable(const TypeStatutProfesseur& s) { return Enveloppe(int64_t{s.Quotite} - s.T1 - s.T3 - s.T2Forfait); }

// MulDiv (a, b, c), refused ("Contexte d'appel incorrect") where MulDiv
// would answer its -1 of failure: a divisor 0, or a quotient outside 32
// bits. The quotient is rounded half away from zero, as MulDiv does.
int32_t PartDuStatut(int32_t a, int32_t b, int32_t c) {
  if (c == 0) LeverResultat<TResultatBaseContexteIncorrect>();
  const int64_t produit = int64_t{a} * b;  // |a x b| <= 2^62
  // The division truncates toward zero, then moves one step away from zero when twice the
  // remainder reaches the divisor. For 7 x 1 / 2 the quotient 3 leaves 1, and 2 >= 2 gives 4; for
  // -7 x 1 / 2 it goes from -3 to -4.
  int64_t quotient = produit / c;
  const int64_t reste = produit % c;
  if (2 * (reste < 0 ? -reste : reste) >= (c < 0 ? -int64_t{c} : int64_t{c}))
    quotient += (produit < 0) == (c < 0) ? 1 : -1;
  if (quotient < INT32_MIN || quotient > INT32_MAX) LeverResultat<TResultatBaseContexteIncorrect>();
  // The quotient computed above serves only for the range test. With the failures ruled out, a -1
  // returned here is a true result.
  return MulDiv(a, b, c);
}

// A base without configuration parameters counts as inactive.
bool CFAActive(TBaseXiKC* b) { return b->ParametresConfiguration() && b->ParametresConfiguration()->GetCFAActive(); }

}  // namespace

// --- registration

void TServiceProfesseur::DeclarerService() {
  DeclarerServiceMetier<IServiceProfesseur>([this](IInfoServiceInvocable& info) {
    DecrireOperationsRessource(info);
    TBaseXiKC* b = BaseXiKC();
    TXiClientServeur_* ressources = b->XiRessource();
    // The tables of the teacher's own number parameters, by name; arrays of
    // resources are every other "ATableau..." and "ANumeroCree" is the
    // teacher but in AjouterQuotites.
    const std::map<std::string, TXiClientServeur_*> tables = {
        {"ANumeroRessource", ressources},
        {"ANumeroProfesseur", ressources},
        {"ANumeroAutorisation", b->XiAutorisationProfesseur()},
        {"ANumeroCivilite", b->XiCivilite()},
        {"ANumeroVille", b->XiLieu()},
        {"ANumeroPays", b->XiPays()},
        {"ANumeroProvince", b->XiProvince()},
        {"ANumeroPhoto", b->XiFichierExterne()},
        {"ANumeroStatutProfesseur", b->XiStatutProfesseur()},
        {"ANumeroDiplome", ressources},
        {"ANumeroCout", b->XiCoutHoraire()},
        {"ATableauCout", b->XiCoutHoraire()},
    };
    // The number of methods in the resource interface serves as the index of the first teacher
    // method, which relies on the inherited methods coming first. With 40 of them the loop would
    // start at index 40; DecrireOperationsRessource sees to those before it.
    const int32_t premiere = InfoServiceDe<IServiceRessource>()->GetNombreMethodes();
    for (int32_t m = premiere; m < info.GetNombreMethodes(); ++m) {
      TInfoMethodeServiceInvocable* methode = info.GetInfoMethodeDIndice(m);
      const std::string& operation = methode->FNom;
      for (int32_t i = 0; i < methode->GetNombreParametres(); ++i) {
        const std::string& parametre = methode->GetIEmeInfoParametre(i)->FNom;
        const bool tableau = parametre.rfind("ATableau", 0) == 0;
        const std::string nom = tableau ? parametre + ".Elements" : parametre;
        // The order of the tests matters: "ATableauCout" must be found in the map before the
        // general rule for arrays would give it the resource table. A parameter that matches
        // nothing keeps a null table and gets no serialiser, as for a plain quota.
        TXiClientServeur_* table = nullptr;
        if (parametre == "ANumeroCree")
          table =
              operation == "AjouterQuotites" ? static_cast<TXiClientServeur_*>(b->XiQuotitesProfesseur()) : ressources;
        else if (auto it = tables.find(parametre); it != tables.end())
          table = it->second;
        else if (tableau)
          table = ressources;
        if (table) DefinirSerialisateurNumeroArticle(info, operation, nom, table);
      }
    }
  });
}

// --- common checks

bool TServiceProfesseur::PossedeDroitCoutHoraire() { return PeutModifierCoutHoraire(); }

// The returned record is a copy: callers change it and must pass it to Modifier for the change to
// be stored. The genre test is needed because the table also holds resources that are not
// teachers.
TypeRessource TServiceProfesseur::LireProfesseurControle(uint32_t ANumeroRessource) {
  VerifierModificationArticle(*BaseXiKC()->XiRessource(), ANumeroRessource);
  TypeRessource r = LireRessource(ANumeroRessource);
  if (r.Genre != G::Professeur) LeverResultat<TResultatBaseContexteIncorrect>();
  return r;
}

// Calls from inside return at once, so the operations here can call one another without these
// checks. From outside, the right comes before the genre, and `ACouts` adds the right on hourly
// costs.
void TServiceProfesseur::ControlerAppelExterieur(std::string_view operation, uint32_t ANumeroRessource, bool ACouts) {
  if (!AppelExterieur(operation)) return;
  ExigerDroit(TypeDroitRessource::ModifierProf);
  if (ACouts && !PossedeDroitCoutHoraire()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  if (BaseXiKC()->XiRessource()->GetGenre(ANumeroRessource) != G::Professeur)
    LeverResultat<TResultatBaseContexteIncorrect>();
}

// --- creation

void TServiceProfesseur::Creer(const std::string& ACode, const std::string& ANom, const std::string& APrenom,
                               int32_t AApportAnnuel, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  CreerRessource(G::Professeur, ACode, ANom, APrenom, kGris, 0, true, 0, AApportAnnuel, false, ANumeroCree);
}

// --- service and its split

void TServiceProfesseur::ModifierQuotiteService(uint32_t ANumeroRessource, int32_t AQuotite) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    ExigerDroit(TypeDroitRessource::ModifierProf);
    TypeRessource r = LireProfesseurControle(ANumeroRessource);
    ExigerSousLimite(AQuotite);
    // Kept before it is overwritten: the last step depends on whether the teacher already had a
    // service.
    const int32_t ancien = r.QuotiteService;
    r.QuotiteService = AQuotite;
    TypeStatutProfesseur s;
    b->XiStatutProfesseur()->LireArticleExistant(r.NumeroStatut, s);
    // Without status parameters the minimum is 0, and so is T3.
    const int32_t t3Min = b->ParametresStatutProfesseur() ? b->ParametresStatutProfesseur()->GetT3MinParDefaut() : 0;
    // Take a status with Quotite 1000, T1 600, T3 100 and fixed T2 100, so a variable T2 of 200,
    // and a default minimum T3 of 100. A service of 500 gives T3 = 500 x 100 / 1000 = 50, leaves
    // 500 - 50 - 100 = 350, and T1 = 350 x 600 / 800 = 262.5, rounded to 263. A status whose
    // Quotite is 0 is refused by PartDuStatut.
    r.QuotiteT3 = PartDuStatut(AQuotite, t3Min, s.Quotite);
    // The hours left after T3 and the fixed T2, shared between T1 and T2 in
    // the status's proportion.
    r.QuotiteT1 = PartDuStatut(Enveloppe(int64_t{AQuotite} - r.QuotiteT3 - s.T2Forfait), s.T1,
                               Enveloppe(int64_t{s.T1} + T2Variable(s)));
    // Comes after T1, from which the status table derives it.
    r.QuotiteT2 = b->XiStatutProfesseur()->GetT2DepuisT1(r.NumeroStatut, r.QuotiteT1);
    b->XiRessource()->Modifier(ANumeroRessource, r);
    // Must follow Modifier, as AffecterQuotites reads the service back from the stored record.
    // When CFA is active and a service was already set, the weekly quotas are left as they are.
    if (!(CFAActive(b) && ancien != 0)) AffecterQuotites(ANumeroRessource, static_cast<uint32_t>(AQuotite));
  });
}

Intf<IResultat> TServiceProfesseur::ModifierApportAnnuelDuTableau(std::span<const uint32_t> ATableauRessources,
                                                                  int32_t AQuotite,
                                                                  TypeOptionOperationTableau AOption) {
  // Here the yearly contribution is the service quota: each teacher goes through the whole of
  // ModifierQuotiteService, with its checks and its new split.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption,
                                  [&](uint32_t n) { ModifierQuotiteService(n, AQuotite); });
}

// T1 is imposed, T2 follows from it and T3 takes what is left of an unchanged service. With a
// service of 1000, T1 500, T2 150 and a fixed T2 of 100, T3 becomes 250.
void TServiceProfesseur::ModifierQuotiteT1(uint32_t ANumeroRessource, int32_t AQuotiteT1) {
  TBaseXiKC* b = BaseXiKC();
  ExigerDroit(TypeDroitRessource::ModifierProf);
  ExigerSousLimite(AQuotiteT1);
  TypeRessource r = LireProfesseurControle(ANumeroRessource);
  r.QuotiteT1 = AQuotiteT1;
  TypeStatutProfesseur s;
  b->XiStatutProfesseur()->LireArticleExistant(r.NumeroStatut, s);
  r.QuotiteT2 = b->XiStatutProfesseur()->GetT2DepuisT1(r.NumeroStatut, r.QuotiteT1);
  r.QuotiteT3 = Enveloppe(int64_t{r.QuotiteService} - r.QuotiteT1 - r.QuotiteT2 - s.T2Forfait);
  b->XiRessource()->Modifier(ANumeroRessource, r);
}

// The reverse of ModifierQuotiteT1: T3 is imposed and the rest is shared as in
// ModifierQuotiteService. With a service of 1000, T3 200, a fixed T2 of 100 and a status of T1 600
// and variable T2 200, T1 = 700 x 600 / 800 = 525.
void TServiceProfesseur::ModifierQuotiteT3(uint32_t ANumeroRessource, int32_t AQuotiteT3) {
  TBaseXiKC* b = BaseXiKC();
  ExigerDroit(TypeDroitRessource::ModifierProf);
  ExigerSousLimite(AQuotiteT3);
  TypeRessource r = LireProfesseurControle(ANumeroRessource);
  r.QuotiteT3 = AQuotiteT3;
  TypeStatutProfesseur s;
  b->XiStatutProfesseur()->LireArticleExistant(r.NumeroStatut, s);
  r.QuotiteT1 = PartDuStatut(Enveloppe(int64_t{r.QuotiteService} - r.QuotiteT3 - s.T2Forfait), s.T1,
                             Enveloppe(int64_t{s.T1} + T2Variable(s)));
  r.QuotiteT2 = b->XiStatutProfesseur()->GetT2DepuisT1(r.NumeroStatut, r.QuotiteT1);
  b->XiRessource()->Modifier(ANumeroRessource, r);
}

void TServiceProfesseur::ModifierStatut(uint32_t ANumeroRessource, uint32_t ANumeroStatutProfesseur,
                                        bool AAvecApportHebdo) {
  TBaseXiKC* b = BaseXiKC();
  // One transaction covers the teacher's record and the weekly quotas, so a refusal in the weekly
  // part also undoes the change of status.
  ExecuterEnTransaction([&] {
    ExigerDroit(TypeDroitRessource::ModifierProf);
    TypeRessource r = LireProfesseurControle(ANumeroRessource);
    TXiStatutProfesseur* statuts = b->XiStatutProfesseur();
    statuts->VerifierArticleExiste(ANumeroStatutProfesseur, false);
    r.NumeroStatut = ANumeroStatutProfesseur;
    TypeStatutProfesseur s;
    statuts->LireArticleExistant(ANumeroStatutProfesseur, s);
    // Must come before T3, which is the remainder of the service. Without CFA the teacher keeps
    // their own service: with 900, T1 600, T2 200 and a fixed T2 of 100, T3 is 0; with CFA and a
    // status of 1000 it is 100.
    if (CFAActive(b)) r.QuotiteService = s.Quotite;
    r.QuotiteT1 = s.T1;
    r.QuotiteT2 = statuts->GetT2DepuisT1(ANumeroStatutProfesseur, s.T1);
    r.QuotiteT3 = Enveloppe(int64_t{r.QuotiteService} - r.QuotiteT1 - r.QuotiteT2 - s.T2Forfait);
    r.QuotiteT1MaxHebdo = s.MaxT1ParSemaine;
    r.QuotiteT1MaxCycle = s.MaxT1ParCycle;
    b->XiRessource()->Modifier(ANumeroRessource, r);
    // The two calls cover complementary sets of weeks, so neither overwrites the other. A status
    // applied to weeks 1 to 36 puts 0 on weeks 37 to 52.
    if (AAvecApportHebdo) {
      // The status's weekly quota on its weeks, 0 on the others.
      ModifierQuotiteHebdomadaire(ANumeroRessource, 0, DomainePlein - s.DomaineApplication);
      ModifierQuotiteHebdomadaire(ANumeroRessource, static_cast<uint32_t>(s.QuotiteHebdomadaire), s.DomaineApplication);
    }
  });
}

// --- simple setters

void TServiceProfesseur::ModifierProfesseur(uint32_t ANumeroRessource,
                                            const std::function<bool(TypeRessource&)>& changer) {
  // The common path of the simple setters: right, checked read, change, write. When `changer`
  // returns false nothing is written.
  ExigerDroit(TypeDroitRessource::ModifierProf);
  TypeRessource r = LireProfesseurControle(ANumeroRessource);
  if (!changer(r)) return;
  BaseXiKC()->XiRessource()->Modifier(ANumeroRessource, r);
}

void TServiceProfesseur::ModifierQuotiteMensuelle(uint32_t ANumeroRessource, int32_t AQuotiteMensuelle) {
  // Asked here as well as in ModifierProfesseur, so that a missing right is reported ahead of a
  // quota over the limit. The other two setters with a limit keep the same order.
  ExigerDroit(TypeDroitRessource::ModifierProf);
  ExigerSousLimite(AQuotiteMensuelle);
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.QuotiteMensuelle = AQuotiteMensuelle;
    return true;
  });
}

void TServiceProfesseur::ModifierQuotiteT1MaxHebdo(uint32_t ANumeroRessource, int32_t AQuotiteT1MaxHebdo) {
  ExigerDroit(TypeDroitRessource::ModifierProf);
  ExigerSousLimite(AQuotiteT1MaxHebdo);
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.QuotiteT1MaxHebdo = AQuotiteT1MaxHebdo;
    return true;
  });
}

void TServiceProfesseur::ModifierQuotiteT1MaxCycle(uint32_t ANumeroRessource, int32_t AQuotiteT1MaxCycle) {
  ExigerDroit(TypeDroitRessource::ModifierProf);
  ExigerSousLimite(AQuotiteT1MaxCycle);
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.QuotiteT1MaxCycle = AQuotiteT1MaxCycle;
    return true;
  });
}

void TServiceProfesseur::ModifierNombreMoisDeTravail(uint32_t ANumeroRessource, int32_t ANombreMois) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.NombreMoisDeTravail = ANombreMois;
    return true;
  });
}

void TServiceProfesseur::ModifierModeCalculHS(uint32_t ANumeroRessource, TypeModeCalculHS AModeCalculHS) {
  ModifierProfesseur(ANumeroRessource, [&](TypeRessource& r) {
    r.ModeCalculHS = AModeCalculHS;
    return true;
  });
}

// --- weekly quotas

void TServiceProfesseur::AjouterQuotites(uint32_t ANumeroProfesseur, uint32_t& ANumeroCree) {
  ControlerAppelExterieur("AjouterQuotites", ANumeroProfesseur);
  TBaseXiKC* b = BaseXiKC();
  b->XiRessource()->VerifierArticleExiste(ANumeroProfesseur, false);
  TypeQuotitesProfesseur q;
  b->XiQuotitesProfesseur()->InitialiserQuotites(ANumeroProfesseur, q);
  // The number returned is that of the quotas record, not of the teacher, which is why
  // DeclarerService treats this "ANumeroCree" apart.
  ANumeroCree = b->XiQuotitesProfesseur()->Creer(q);
}

// Spreads the service evenly over the weeks. The amount comes from the stored teacher record, so a
// new service must be written there before this call.
void TServiceProfesseur::AffecterQuotites(uint32_t ANumeroRessource, uint32_t) {
  ControlerAppelExterieur("AffecterQuotites", ANumeroRessource);
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    const TypeRessource r = LireRessource(ANumeroRessource);
    TXiQuotitesProfesseur* table = b->XiQuotitesProfesseur();
    uint32_t numero = table->GetQuotitesProfesseur(ANumeroRessource);
    // A teacher without a quotas record gets one first, and `numero` receives its number for the
    // steps below.
    if (numero == 0) AjouterQuotites(ANumeroRessource, numero);
    TypeQuotitesProfesseur q;
    table->LireArticleExistant(numero, q);
    // Weeks that already have a positive quota are the only ones filled, which keeps the teacher's
    // pattern of worked weeks. When there are none, the whole year is used.
    TypeDomaine semaines = q.Quotites.DomaineValeursPositives(DomainePlein);
    if (semaines.EstVide()) semaines = DomainePlein;
    // The stored service, signed, truncated toward zero.
    const int32_t valeur = r.QuotiteService / (CFAActive(b) ? 41 : 52);
    q.Quotites.Remplir(valeur, semaines);
    table->Modifier(numero, q);
  });
}

// Weeks outside the filter keep their value, which lets ModifierStatut fill the year in two calls.
void TServiceProfesseur::ModifierQuotiteHebdomadaire(uint32_t ANumeroRessource, uint32_t AQuotite,
                                                     const TypeDomaine& ADomaineFiltre) {
  ControlerAppelExterieur("ModifierQuotiteHebdomadaire", ANumeroRessource);
  TXiQuotitesProfesseur* table = BaseXiKC()->XiQuotitesProfesseur();
  ExecuterEnTransaction([&] {
    uint32_t numero = table->GetQuotitesProfesseur(ANumeroRessource);
    if (numero == 0) AjouterQuotites(ANumeroRessource, numero);
    // Raised inside the transaction, so a quota over the limit also undoes the record that may
    // just have been created.
    ExigerSousLimite(AQuotite);
    TypeQuotitesProfesseur q;
    table->LireArticleExistant(numero, q);
    for (int semaine = 1; semaine <= 52; ++semaine)
      if (ADomaineFiltre.Contient(semaine)) q.Quotites.SetValeur(semaine, static_cast<int32_t>(AQuotite));
    table->Modifier(numero, q);
  });
}

void TServiceProfesseur::EnleverQuotites(uint32_t ANumeroRessource) {
  ControlerAppelExterieur("EnleverQuotites", ANumeroRessource);
  TXiQuotitesProfesseur* table = BaseXiKC()->XiQuotitesProfesseur();
  const uint32_t numero = table->GetQuotitesProfesseur(ANumeroRessource);
  // Having no quotas is not an error, so a second removal does nothing. AffecterQuotites or
  // ModifierQuotiteHebdomadaire will create a new record when one is needed.
  if (numero == 0) return;
  table->VerifierArticleExiste(numero, false);
  table->SupprimerArticle(numero);
}

}  // namespace kc
