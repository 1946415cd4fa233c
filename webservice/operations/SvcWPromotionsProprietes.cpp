// The properties of promotions: the fields of the resource record with
// their setters, the computed head counts, the hour limits as text, the
// owner, the calendar and the management of links.
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/ListesReference.h"
#include "model/RequetesVisuRessources.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/RequetesRessourcesSalles.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWPromotions.h"
#include "webservice/operations/SvcWPromotionsCommun.h"

namespace kc {

using namespace svcw_operations;
using namespace svcw_promotions;

namespace {

namespace TR = TraitementsKC_Ressource;

}  // namespace

// Turns a record's calendar into text for the web service. Calendar number 0 means the record has
// none, and it is refused here with the wording supplied by the caller, so StrCalendrierRessource
// is called only with a record whose calendar number is not 0. The message carries Ident, the key
// that clients handle, and not the internal number.
std::string svcw_promotions::CalendrierRessource(TBaseXiKC& base, uint32_t numero,
                                                 const std::string& sansCalendrier) {
  const TypeRessource& r = Ressource(base, numero);
  if (r.NumeroCalendrier == 0) {
    // The exception is built on the calendar table and number 0, then given the caller's text
    // before it is thrown, so it keeps its specific type for code that catches it.
    EExceptionArticleInexistant e(base.XiCalendrier(), 0);
    e.SetMessage(AvecCle(sansCalendrier, r.Ident));
    throw e;
  }
  return StrCalendrierRessource(&base, numero);
}

// --- name, code, colour, UID

std::string TSvcWPromotions::NomPromotion(TKcSvcWClePromotion APromotion) {
  // Single-key readers go through the table version with a table of one key and take element 0.
  // The index relies on the table version giving one value for that key or raising, so this must
  // hold if ValeursPromotions changes.
  return NomsTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

// The key is resolved and the name checked before the record is read, so a bad name never reaches
// the write. ModifierSiDifferent receives the current value, the wanted value, the key and message
// for a refusal, and the write itself as a lambda; the write therefore happens only if the helper
// calls it. The other setters of promotions follow the same scheme.
void TSvcWPromotions::ModifierNomPromotion(TKcSvcWClePromotion APromotion, const std::string& ANom) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  VerifierNomPromotion(ANom);
  ModifierSiDifferent(std::string(Ressource(Base(), n).Nom), ANom, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationNom_D(), [&] { return TR::ModifierNom(n, ANom); });
}

TKcSvcWTableauChaines TSvcWPromotions::NomsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  // The base is obtained once before the loop and the lambda works on record numbers, the key
  // conversion being left to ValeursPromotions. The field is copied into a std::string, so the
  // result does not depend on the record afterwards.
  return ValeursPromotions<std::string>(ATableau, [&](uint32_t n) { return std::string(Ressource(base, n).Nom); });
}

std::string TSvcWPromotions::CodePromotion(TKcSvcWClePromotion APromotion) {
  return CodesTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

// No case folding is done here: both codes are handed over as they stand. ModifierCodeRegroupement
// differs, since it treats codes that differ only by case as equal.
void TSvcWPromotions::ModifierCodePromotion(TKcSvcWClePromotion APromotion, const std::string& ACode) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  VerifierCodePromotion(ACode);
  ModifierSiDifferent(std::string(Ressource(Base(), n).Code), ACode, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationCode_D(), [&] { return TR::ModifierCode(n, ACode); });
}

TKcSvcWTableauChaines TSvcWPromotions::CodesTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<std::string>(ATableau, [&](uint32_t n) { return std::string(Ressource(base, n).Code); });
}

TKcSvcWCouleur TSvcWPromotions::CouleurPromotion(TKcSvcWClePromotion APromotion) {
  return CouleursTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

void TSvcWPromotions::ModifierCouleurPromotion(TKcSvcWClePromotion APromotion, TKcSvcWCouleur ACouleur) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // Converted once to int32_t so that the check, the comparison with the stored colour and the
  // write all work on the same signed value.
  const auto couleur = static_cast<int32_t>(ACouleur);
  VerifierCouleur(couleur);
  ModifierSiDifferent(static_cast<int32_t>(Ressource(Base(), n).Couleur), couleur, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationCouleur_D(),
                      [&] { return TR::ModifierCouleurTableau(n, static_cast<TColor>(couleur)); });
}

TKcSvcWTableauCouleurs TSvcWPromotions::CouleursTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<TKcSvcWCouleur>(
      ATableau, [&](uint32_t n) { return static_cast<TKcSvcWCouleur>(Ressource(base, n).Couleur); });
}

std::string TSvcWPromotions::IdentifiantPromotion(TKcSvcWClePromotion APromotion) {
  return IdentifiantsTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

// Same order as the name: key, check, then comparison and write. The stored UID and the new one
// are compared as whole strings, with no normalising in this method.
void TSvcWPromotions::ModifierIdentifiantPromotion(TKcSvcWClePromotion APromotion, const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  VerifierIdentifiantPromotion(AIdentifiant);
  ModifierSiDifferent(std::string(Ressource(Base(), n).Identifiant), AIdentifiant, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationIdentifiant_D(),
                      [&] { return TR::ModifierIdentifiant(n, AIdentifiant); });
}

TKcSvcWTableauChaines TSvcWPromotions::IdentifiantsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<std::string>(ATableau,
                                        [&](uint32_t n) { return std::string(Ressource(base, n).Identifiant); });
}

// --- long label, e-mail, entered head count

std::string TSvcWPromotions::LibelleLongPromotion(TKcSvcWClePromotion APromotion) {
  return LibellesLongsTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

void TSvcWPromotions::ModifierLibelleLongPromotion(TKcSvcWClePromotion APromotion, const std::string& ALibelleLong) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // The maximum length is the only limit asked for, so unlike the e-mail a long label may contain
  // spaces.
  VerifierLongueurMax(ALibelleLong, rs::SupSvcWPromotions_RS_LibelleLongTropLong_D(), kLongueurMaxLibelleLongRessource);
  std::string actuel;
  // The long label is not read from the record like the other fields but through the query object,
  // which fills a local string. That string starts empty and must be filled before
  // ModifierSiDifferent, which compares it with the new label.
  Base().RequetesVisuRessources()->GetLibelleLong(n, actuel);
  ModifierSiDifferent(actuel, ALibelleLong, static_cast<uint32_t>(APromotion), rs::SupSvcWPromotions_RS_EchecModificationLibelleLong_D(),
                      [&] { return TR::ModifierLibelleLong(n, ALibelleLong); });
}

TKcSvcWTableauChaines TSvcWPromotions::LibellesLongsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  TRequetesVisuRessources* requetes = Base().RequetesVisuRessources();
  return ValeursPromotions<std::string>(ATableau, [&](uint32_t n) {
    // A fresh string for each promotion, so a label read for one key cannot carry over to the
    // next.
    std::string t;
    requetes->GetLibelleLong(n, t);
    return t;
  });
}

std::string TSvcWPromotions::EMailPromotion(TKcSvcWClePromotion APromotion) {
  return EMailsTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

void TSvcWPromotions::ModifierEMailPromotion(TKcSvcWClePromotion APromotion, const std::string& AEMail) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // Spaces and excess length have separate messages, and both are checked before the stored
  // address is read for the comparison.
  VerifierSansEspaceEtLongueurMax(AEMail, rs::SupSvcWPromotions_RS_EMailAvecEspaces(),
                                  rs::SupSvcWPromotions_RS_EMailTropLong_D(), kLongueurMaxEMail);
  ModifierSiDifferent(std::string(Ressource(Base(), n).Email), AEMail, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationEMail_D(), [&] { return TR::ModifierEmail(n, AEMail); });
}

TKcSvcWTableauChaines TSvcWPromotions::EMailsTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<std::string>(ATableau, [&](uint32_t n) { return std::string(Ressource(base, n).Email); });
}

uint32_t TSvcWPromotions::EffectifSaisiPromotion(TKcSvcWClePromotion APromotion) {
  return EffectifsSaisisTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

void TSvcWPromotions::ModifierEffectifSaisiPromotion(TKcSvcWClePromotion APromotion, uint32_t AEffectif) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // The bound is tested while the value is still unsigned. A client sending 4294967295 is refused
  // here, whereas after the cast it would read as -1 and slip under an upper limit. The cast that
  // follows stays exact as long as kEffectifMax itself fits in int32_t.
  if (AEffectif > kEffectifMax) throw Exception(rs::SupSvcWPromotions_RS_EffectifHorsLimites());
  const auto effectif = static_cast<int32_t>(AEffectif);
  ModifierSiDifferent(static_cast<int32_t>(Ressource(Base(), n).EffectifSaisi), effectif, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationEffectif_D(),
                      [&] { return TR::ModifierEffectifSaisi(n, effectif); });
}

TKcSvcWTableauEntiersNS TSvcWPromotions::EffectifsSaisisTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<uint32_t>(ATableau,
                                     [&](uint32_t n) { return static_cast<uint32_t>(Ressource(base, n).EffectifSaisi); });
}

// --- computed head counts

uint32_t TSvcWPromotions::NombreEtudiantsPromotion(TKcSvcWClePromotion APromotion) {
  return NombresEtudiantsTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

// The count comes from the cache of computed head counts, asked over DomainePlein, and has nothing
// to do with the EffectifSaisi field that EffectifsSaisisTableauDePromotions returns. The two can
// differ for the same promotion.
TKcSvcWTableauEntiersNS TSvcWPromotions::NombresEtudiantsTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau) {
  TCacheEffectifCalcule& cache = CacheEffectifs(Base());
  return ValeursPromotions<uint32_t>(ATableau, [&](uint32_t n) { return cache.Get(n, DomainePlein); });
}

uint32_t TSvcWPromotions::NombreEtudiantsPromotionALaDate(TKcSvcWClePromotion APromotion, TDateSoap ADate) {
  return NombresEtudiantsTableauDePromotionsALaDate(TableauClesPromotionsDe(APromotion), ADate)[0];
}

TKcSvcWTableauEntiersNS TSvcWPromotions::NombresEtudiantsTableauDePromotionsALaDate(
    const TKcSvcWTableauClesPromotions& ATableau, TDateSoap ADate) {
  TCacheEffectifCalcule& cache = CacheEffectifs(Base());
  // The date is converted once, before the loop, so all the keys of a call are counted for the
  // same day. Passing a TDateTime instead of a domain is also what selects the day variant of Get.
  const TDateTime jour = JourDe(ADate);
  return ValeursPromotions<uint32_t>(ATableau, [&](uint32_t n) { return cache.Get(n, jour); });
}

// --- hour limits

std::string TSvcWPromotions::MHJPromotion(TKcSvcWClePromotion APromotion, const std::string& ASeparateur) {
  return MHJTableauDePromotions(TableauClesPromotionsDe(APromotion), ASeparateur)[0];
}

// The text is converted to a number before anything is compared. The comparison is therefore
// between numbers, and two texts that convert to the same value count as the same limit.
void TSvcWPromotions::ModifierMHJPromotion(TKcSvcWClePromotion APromotion, const std::string& AMHJ) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  const int32_t places = ConvertirMaximumHoraireJournalier(AMHJ);
  ModifierSiDifferent(static_cast<int32_t>(Ressource(Base(), n).MaxHeuresJour), places, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationMHJ_D(),
                      [&] { return TR::ModifierMaxHeuresJour(n, places); });
}

TKcSvcWTableauChaines TSvcWPromotions::MHJTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau,
                                                              const std::string& ASeparateur) {
  // Keys are converted here and not by ValeursPromotions, because LimitesEnTexte works on record
  // numbers. The function passed last picks the limit to format; the separator is handed on
  // unchanged.
  return LimitesEnTexte(Base(), NumerosDeTableauClesPromotions(ATableau), ASeparateur, &StrMaxHeuresJourRessource);
}

std::string TSvcWPromotions::MHHPromotion(TKcSvcWClePromotion APromotion, const std::string& ASeparateur) {
  return MHHTableauDePromotions(TableauClesPromotionsDe(APromotion), ASeparateur)[0];
}

// Weekly counterpart of ModifierMHJPromotion. It differs by the conversion function, the field
// compared and the write called, and these three must stay matched.
void TSvcWPromotions::ModifierMHHPromotion(TKcSvcWClePromotion APromotion, const std::string& AMHH) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  const int32_t places = ConvertirMaximumHoraireHebdomadaire(AMHH);
  ModifierSiDifferent(static_cast<int32_t>(Ressource(Base(), n).MaxHeuresHebdo), places, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationMHH_D(),
                      [&] { return TR::ModifierMaxHeuresHebdo(n, places); });
}

TKcSvcWTableauChaines TSvcWPromotions::MHHTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau,
                                                              const std::string& ASeparateur) {
  return LimitesEnTexte(Base(), NumerosDeTableauClesPromotions(ATableau), ASeparateur, &StrMaxHeuresHebdoRessource);
}

// --- owner

std::string TSvcWPromotions::ProprietairePromotion(TKcSvcWClePromotion APromotion) {
  return ProprietairesTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

void TSvcWPromotions::ModifierProprietairePromotion(TKcSvcWClePromotion APromotion,
                                                    const std::string& ANomProprietaire,
                                                    const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  // Rights are tested before the user is looked up, so a caller who does not administer the server
  // gets the same refusal whether or not the named user exists. RejeterOperation does not return.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWPromotions_RS_EchecModificationProprietaireNonAdmin());
  // The record stores the number of a user copy, not a name. The names are resolved to that number
  // first, and the comparison with the current owner is made on numbers.
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  ModifierSiDifferent(static_cast<uint32_t>(Ressource(Base(), n).Proprietaire), copie, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationProprietaire_D(),
                      [&] { return TR::ModifierProprio(n, copie); });
}

TKcSvcWTableauChaines TSvcWPromotions::ProprietairesTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<std::string>(ATableau, [&](uint32_t n) {
    // A promotion without owner reads "" (no user copy 0 to name).
    const uint32_t proprietaire = Ressource(base, n).Proprietaire;
    return proprietaire == 0 ? std::string() : NomEtPrenomCopieUtilisateur(proprietaire);
  });
}

// --- calendar and link management

std::string TSvcWPromotions::CalendrierPromotion(TKcSvcWClePromotion APromotion) {
  return CalendriersTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

// A promotion without a calendar makes CalendrierRessource throw, so it does not yield an empty
// entry as a missing owner does in ProprietairesTableauDePromotions.
TKcSvcWTableauChaines TSvcWPromotions::CalendriersTableauDePromotions(const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<std::string>(
      ATableau, [&](uint32_t n) { return CalendrierRessource(base, n, rs::SupSvcWPromotions_RS_SansCalendrier_D()); });
}

bool TSvcWPromotions::GestionAutomatiqueDesLiensPromotion(TKcSvcWClePromotion APromotion) {
  return GestionAutomatiqueDesLiensTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

bool TSvcWPromotions::GestionManuelleDesLiensPromotion(TKcSvcWClePromotion APromotion) {
  return GestionManuelleDesLiensTableauDePromotions(TableauClesPromotionsDe(APromotion))[0];
}

// Automatic and manual management are the two values of one field, LiensSelonEleves. Passing false
// here is how a promotion is made manual, and GestionManuelleDesLiensPromotion then answers true.
void TSvcWPromotions::RendreGestionDesLiensAutomatiquePromotion(TKcSvcWClePromotion APromotion, bool AAutomatique) {
  const uint32_t n = NumeroDeClePromotion(APromotion);
  ModifierSiDifferent(static_cast<bool>(Ressource(Base(), n).LiensSelonEleves), AAutomatique, static_cast<uint32_t>(APromotion),
                      rs::SupSvcWPromotions_RS_EchecModificationGestionLiens_D(),
                      [&] { return TR::ModifierLiensSelonEleves(n, AAutomatique); });
}

TKcSvcWTableauBooleens TSvcWPromotions::GestionAutomatiqueDesLiensTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursPromotions<bool>(ATableau, [&](uint32_t n) { return static_cast<bool>(Ressource(base, n).LiensSelonEleves); });
}

TKcSvcWTableauBooleens TSvcWPromotions::GestionManuelleDesLiensTableauDePromotions(
    const TKcSvcWTableauClesPromotions& ATableau) {
  TBaseXiKC& base = Base();
  // Exact negation of the automatic reader on the same field, so for a given promotion one of the
  // two answers is true and the other false.
  return ValeursPromotions<bool>(ATableau, [&](uint32_t n) { return !Ressource(base, n).LiensSelonEleves; });
}

}  // namespace kc
