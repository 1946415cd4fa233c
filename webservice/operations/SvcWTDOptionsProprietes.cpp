// The properties of partitions, TDs and options: the fields of the resource
// record with their setters, the computed head counts, the hour limits as
// text, the owner and the calendar.
#include <string>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/text/Chaines.h"
#include "model/AccesseursServices.h"
#include "model/Partitions.h"
#include "model/RequetesVisuRessources.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/RequetesRessourcesSalles.h"
#include "placement/TraitementsKC_Ressource.h"
#include "model/AutorisationsProfesseurs.h"
#include "webservice/PersonnesSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/SvcWTDOptions.h"
#include "webservice/operations/SvcWTDOptionsCommun.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;
using namespace svcw_tdoptions;
using svcw_promotions::CacheEffectifs;
using svcw_promotions::LimitesEnTexte;

namespace {

namespace TR = TraitementsKC_Ressource;

}  // namespace

// --- partition name

std::string TSvcWTDOptions::NomPartition(TKcSvcWClePartition APartition) {
  // Takes element 0, which exists because the table version appends one name per key received.
  return NomsTableauDePartitions(TableauClesPartitionsDe(APartition))[0];
}

void TSvcWTDOptions::ModifierNomPartition(TKcSvcWClePartition APartition, const std::string& ANom) {
  const uint32_t n = NumeroDeClePartition(APartition);
  // The name is checked before it is compared with the current one, so an invalid name is refused
  // even if the partition already bears it.
  VerifierNomPartition(ANom);
  TBaseXiKC& base = Base();
  // The modifying methods follow one pattern: current value, new value, key for the message,
  // failure text, and the write as a lambda. The lambda lets ModifierSiDifferent leave the write
  // out when the values are equal. Both names are passed as std::string so that like is compared
  // with like.
  ModifierSiDifferent(std::string(base.XiPartition()->Donnees(n)->Nom), ANom, static_cast<uint32_t>(APartition),
                      rs::SupSvcWTDOptions_RS_EchecModificationNomPartition_D(),
                      [&] { return ModifierNomPartitionParService(&base, n, ANom); });
}

TKcSvcWTableauChaines TSvcWTDOptions::NomsTableauDePartitions(const TKcSvcWTableauClesPartitions& ATableau) {
  TXiPartition& partitions = *Base().XiPartition();
  TKcSvcWTableauChaines r;
  // The name is copied into a std::string of its own, so the result does not depend on the record
  // afterwards.
  for (uint32_t n : NumerosDeTableauClesPartitions(ATableau)) r.push_back(std::string(partitions.Donnees(n)->Nom));
  return r;
}

// --- name, code, UID

std::string TSvcWTDOptions::NomTDOption(TKcSvcWCleTDOption ATDOption) {
  return NomsTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

void TSvcWTDOptions::ModifierNomTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ANom) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Same order as for the partition name: key, check of the text, then comparison and write.
  VerifierNomTDOption(ANom);
  ModifierSiDifferent(std::string(Ressource(Base(), n).Nom), ANom, static_cast<uint32_t>(ATDOption),
                      rs::SupSvcWTDOptions_RS_EchecModificationNomTDOption_D(), [&] { return TR::ModifierNom(n, ANom); });
}

TKcSvcWTableauChaines TSvcWTDOptions::NomsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  // The same shape serves the other record fields below: one lambda per field, one value per key,
  // in the order of the keys.
  return ValeursTDOptions<std::string>(ATableau, [&](uint32_t n) { return std::string(Ressource(base, n).Nom); });
}

std::string TSvcWTDOptions::CodeTDOption(TKcSvcWCleTDOption ATDOption) {
  return CodesTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

void TSvcWTDOptions::ModifierCodeTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ACode) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // The check comes ahead of the comparison, so a code that fails it is refused even when it
  // matches the current one.
  VerifierCodeTDOption(ACode);
  // Codes that differ only by case are the same code.
  if (ComparerChaines(std::string(Ressource(Base(), n).Code), ACode, NORM_IGNORECASE) == 0) return;
  // Since the comparison is done here, the rejection that ModifierSiDifferent handles elsewhere
  // has to be written out too.
  if (!TR::ModifierCode(n, ACode))
    RejeterOperation(AvecCles(rs::SupSvcWTDOptions_RS_EchecModificationCode_D(), static_cast<uint32_t>(ATDOption)));
}

TKcSvcWTableauChaines TSvcWTDOptions::CodesTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursTDOptions<std::string>(ATableau, [&](uint32_t n) { return std::string(Ressource(base, n).Code); });
}

std::string TSvcWTDOptions::IdentifiantTDOption(TKcSvcWCleTDOption ATDOption) {
  return IdentifiantsTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

void TSvcWTDOptions::ModifierIdentifiantTDOption(TKcSvcWCleTDOption ATDOption, const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  VerifierIdentifiantTDOption(AIdentifiant);
  // The identifier goes through the common comparison, without the case-blind test used for codes.
  ModifierSiDifferent(std::string(Ressource(Base(), n).Identifiant), AIdentifiant, static_cast<uint32_t>(ATDOption),
                      rs::SupSvcWTDOptions_RS_EchecModificationIdentifiantTDOption_D(),
                      [&] { return TR::ModifierIdentifiant(n, AIdentifiant); });
}

TKcSvcWTableauChaines TSvcWTDOptions::IdentifiantsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursTDOptions<std::string>(ATableau,
                                       [&](uint32_t n) { return std::string(Ressource(base, n).Identifiant); });
}

// --- entered head count

uint32_t TSvcWTDOptions::EffectifSaisiTDOption(TKcSvcWCleTDOption ATDOption) {
  return EffectifsSaisisTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

void TSvcWTDOptions::ModifierEffectifSaisiTDOption(TKcSvcWCleTDOption ATDOption, uint32_t AEffectif) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Tested while the value is still unsigned: cast to int32_t, 4294967295 becomes -1 and would
  // pass an upper limit. Too large a value throws an Exception directly, before the record is
  // read.
  if (AEffectif > kEffectifMax) throw Exception(rs::SupSvcWTDOptions_RS_EffectifTropGrand());
  const auto effectif = static_cast<int32_t>(AEffectif);
  // The stored count is cast to the same signed type as the new one, so the two sides compare
  // without mixing signed and unsigned.
  ModifierSiDifferent(static_cast<int32_t>(Ressource(Base(), n).EffectifSaisi), effectif,
                      static_cast<uint32_t>(ATDOption), rs::SupSvcWTDOptions_RS_EchecModificationEffectif_D(),
                      [&] { return TR::ModifierEffectifSaisi(n, effectif); });
}

TKcSvcWTableauEntiersNS TSvcWTDOptions::EffectifsSaisisTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  // The count goes back to the unsigned type of the service; this is the entered figure, not the
  // one computed from the students.
  return ValeursTDOptions<uint32_t>(ATableau,
                                    [&](uint32_t n) { return static_cast<uint32_t>(Ressource(base, n).EffectifSaisi); });
}

// --- computed head counts

uint32_t TSvcWTDOptions::NombreEtudiantsTDOption(TKcSvcWCleTDOption ATDOption) {
  return NombresEtudiantsTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

TKcSvcWTableauEntiersNS TSvcWTDOptions::NombresEtudiantsTableauDeTDOptions(
    const TKcSvcWTableauClesTDOptions& ATableau) {
  // The cache is fetched once and shared by the whole table.
  TCacheEffectifCalcule& cache = CacheEffectifs(Base());
  // DomainePlein asks for the count over the full domain; the dated version below calls the same
  // Get with a day instead.
  return ValeursTDOptions<uint32_t>(ATableau, [&](uint32_t n) { return cache.Get(n, DomainePlein); });
}

uint32_t TSvcWTDOptions::NombreEtudiantsTDOptionALaDate(TKcSvcWCleTDOption ATDOption, TDateSoap ADate) {
  return NombresEtudiantsTableauDeTDOptionsALaDate(TableauClesTDOptionsDe(ATDOption), ADate)[0];
}

TKcSvcWTableauEntiersNS TSvcWTDOptions::NombresEtudiantsTableauDeTDOptionsALaDate(
    const TKcSvcWTableauClesTDOptions& ATableau, TDateSoap ADate) {
  TCacheEffectifCalcule& cache = CacheEffectifs(Base());
  // Converted once, ahead of the loop, so the same day applies to the whole table and the
  // conversion runs even if the table is empty.
  const TDateTime jour = JourDe(ADate);
  return ValeursTDOptions<uint32_t>(ATableau, [&](uint32_t n) { return cache.Get(n, jour); });
}

// --- hour limits

std::string TSvcWTDOptions::MHJTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ASeparateur) {
  // The separator affects only the text that is returned; the modifying method takes no separator.
  return MHJTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption), ASeparateur)[0];
}

void TSvcWTDOptions::ModifierMHJTDOption(TKcSvcWCleTDOption ATDOption, const std::string& AMHJ) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // The text is converted to a number of places before anything is compared. Two spellings that
  // convert to the same number therefore count as no change, and a conversion failure would come
  // before the record is read.
  const int32_t places = ConvertirMaximumHoraireJournalier(AMHJ);
  ModifierSiDifferent(static_cast<int32_t>(Ressource(Base(), n).MaxHeuresJour), places,
                      static_cast<uint32_t>(ATDOption), rs::SupSvcWTDOptions_RS_TDOptionsEchecModificationMHJ_D(),
                      [&] { return TR::ModifierMaxHeuresJour(n, places); });
}

TKcSvcWTableauChaines TSvcWTDOptions::MHJTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau,
                                                            const std::string& ASeparateur) {
  // The daily and weekly limits share LimitesEnTexte and differ only in the function pointer,
  // which supplies the text for one resource.
  return LimitesEnTexte(Base(), NumerosDeTableauClesTDOptions(ATableau), ASeparateur, &StrMaxHeuresJourRessource);
}

std::string TSvcWTDOptions::MHHTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ASeparateur) {
  return MHHTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption), ASeparateur)[0];
}

void TSvcWTDOptions::ModifierMHHTDOption(TKcSvcWCleTDOption ATDOption, const std::string& AMHH) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Weekly counterpart of the daily limit, with its own conversion; the daily one must not be
  // reused here, although both give an int32_t.
  const int32_t places = ConvertirMaximumHoraireHebdomadaire(AMHH);
  ModifierSiDifferent(static_cast<int32_t>(Ressource(Base(), n).MaxHeuresHebdo), places,
                      static_cast<uint32_t>(ATDOption), rs::SupSvcWTDOptions_RS_TDOptionsEchecModificationMHH_D(),
                      [&] { return TR::ModifierMaxHeuresHebdo(n, places); });
}

TKcSvcWTableauChaines TSvcWTDOptions::MHHTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau,
                                                            const std::string& ASeparateur) {
  // The weekly formatter is the only difference from the daily version.
  return LimitesEnTexte(Base(), NumerosDeTableauClesTDOptions(ATableau), ASeparateur, &StrMaxHeuresHebdoRessource);
}

// --- long label, e-mail

std::string TSvcWTDOptions::LibelleLongTDOption(TKcSvcWCleTDOption ATDOption) {
  return LibellesLongsTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

void TSvcWTDOptions::ModifierLibelleLongTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ALibelleLong) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Length is the only check made on the label here; unlike the e-mail address, it may contain
  // spaces.
  VerifierLongueurMax(ALibelleLong, rs::SupSvcWTDOptions_RS_LibelleLongTropLong_D(), kLongueurMaxLibelleLongRessource);
  std::string actuel;
  // The long label is not a field read from the resource record: it comes from a separate query
  // that writes into its second argument. It has to be fetched before the comparison.
  Base().RequetesVisuRessources()->GetLibelleLong(n, actuel);
  ModifierSiDifferent(actuel, ALibelleLong, static_cast<uint32_t>(ATDOption),
                      rs::SupSvcWTDOptions_RS_EchecModificationLibelleLong_D(),
                      [&] { return TR::ModifierLibelleLong(n, ALibelleLong); });
}

TKcSvcWTableauChaines TSvcWTDOptions::LibellesLongsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TRequetesVisuRessources* requetes = Base().RequetesVisuRessources();
  return ValeursTDOptions<std::string>(ATableau, [&](uint32_t n) {
    // A fresh string for each resource, so a label cannot be carried over from the resource before
    // it.
    std::string t;
    requetes->GetLibelleLong(n, t);
    return t;
  });
}

std::string TSvcWTDOptions::EMailTDOption(TKcSvcWCleTDOption ATDOption) {
  return EMailsTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

void TSvcWTDOptions::ModifierEMailTDOption(TKcSvcWCleTDOption ATDOption, const std::string& AEMail) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // Two refusals with separate messages, one for spaces and one for length; both are settled
  // before the record is read.
  VerifierSansEspaceEtLongueurMax(AEMail, rs::SupSvcWTDOptions_RS_EMailAvecEspaces(),
                                  rs::SupSvcWTDOptions_RS_EMailTropLong_D(), kLongueurMaxEMail);
  ModifierSiDifferent(std::string(Ressource(Base(), n).Email), AEMail, static_cast<uint32_t>(ATDOption),
                      rs::SupSvcWTDOptions_RS_EchecModificationEmail_D(), [&] { return TR::ModifierEmail(n, AEMail); });
}

TKcSvcWTableauChaines TSvcWTDOptions::EMailsTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursTDOptions<std::string>(ATableau, [&](uint32_t n) { return std::string(Ressource(base, n).Email); });
}

// --- owner and calendar

std::string TSvcWTDOptions::ProprietaireTDOption(TKcSvcWCleTDOption ATDOption) {
  return ProprietairesTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

void TSvcWTDOptions::ModifierProprietaireTDOption(TKcSvcWCleTDOption ATDOption, const std::string& ANomProprietaire,
                                                  const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeCleTDOption(ATDOption);
  // The right is tested before the name is looked up and before any comparison, so a user who does
  // not administer the server is refused even when the owner would stay the same. The steps below
  // rely on RejeterOperation not returning.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWTDOptions_RS_EchecModificationProprietaireNonAdmin());
  // The record stores the number of a user copy, not a name, so the surname and first name are
  // resolved first. The comparison that follows is between numbers.
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  ModifierSiDifferent(static_cast<uint32_t>(Ressource(Base(), n).Proprietaire), copie, static_cast<uint32_t>(ATDOption),
                      rs::SupSvcWTDOptions_RS_EchecModificationProprietaire_D(),
                      [&] { return TR::ModifierProprio(n, copie); });
}

TKcSvcWTableauChaines TSvcWTDOptions::ProprietairesTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursTDOptions<std::string>(ATableau, [&](uint32_t n) {
    // Without owner: "" (no user copy 0 to name); a number naming no user
    // copy still fails, with the tables' missing-record exception.
    const uint32_t proprietaire = Ressource(base, n).Proprietaire;
    // Handled before the existence check, which would otherwise be asked about number 0.
    if (proprietaire == 0) return std::string();
    // The check runs only when the root supplies a table of user copies; with a null pointer the
    // number goes straight to the name lookup.
    if (TXiCopieUtilisateur* copies = RacineSvcW().CopiesUtilisateurs()) copies->VerifierArticleExiste(proprietaire);
    return NomEtPrenomCopieUtilisateur(proprietaire);
  });
}

std::string TSvcWTDOptions::CalendrierTDOption(TKcSvcWCleTDOption ATDOption) {
  return CalendriersTableauDeTDOptions(TableauClesTDOptionsDe(ATDOption))[0];
}

TKcSvcWTableauChaines TSvcWTDOptions::CalendriersTableauDeTDOptions(const TKcSvcWTableauClesTDOptions& ATableau) {
  TBaseXiKC& base = Base();
  return ValeursTDOptions<std::string>(ATableau, [&](uint32_t n) {
    // The text for a resource without a calendar is passed in, so the shared helper can answer
    // with this service's own wording.
    return svcw_promotions::CalendrierRessource(base, n, rs::SupSvcWTDOptions_RS_SansCalendrier_D());
  });
}

}  // namespace kc
