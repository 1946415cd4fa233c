// TSvcWModulesCursus: the content of modules and curricula (modules of
// curricula, subjects, choice labels, contributions).
#include <span>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/Duree.h"
#include "model/MatieresPonderations.h"
#include "model/services/Cursus_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/TraitementsKC_Matieres.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"
#include "webservice/operations/SvcWModulesCursus.h"
#include "webservice/operations/SvcWModulesCursusCommun.h"

namespace kc {

using namespace svcw_modules_cursus;
using namespace svcw_operations;

namespace {

// Shared by the reading operations that collect subjects in a set. The keys come out in the order
// in which Items() lists the set, and no sort is applied here.
TKcSvcWTableauClesMatieres ClesMatieres(const TypeEnsembleCardinal& matieres) {
  return TableauClesMatieresDeNumeros(matieres.Items());
}

// Fetched anew for each operation. The callers in this unit invoke it inside their guarded blocks,
// so a base that doesn't offer the service ends as the operation's own refusal and the interface
// name thrown here doesn't reach the client.
Intf<IServiceMatiereCursus> ServiceMatiereCursus(TBaseXiKC& base) {
  Intf<IServiceMatiereCursus> service;
  if (!GetServiceDeBase(&base, service)) throw Exception("IServiceMatiereCursus");
  return service;
}

// The failed numbers of an array result that reports a failure; none
// otherwise.
std::vector<uint32_t> Echecs(const Intf<IResultat>& resultat) {
  // No result object and a result without error both mean that there is nothing to report. Callers
  // look only at how many numbers come back: none, one or several.
  if (!resultat || !resultat->EstErreur()) return {};
  // The numbers are read through a second interface of the same result object. A result that
  // doesn't offer it yields an empty list as well.
  const Intf<IResultatOperationTableau> tableau = resultat.Query<IResultatOperationTableau>();
  if (!tableau) return {};
  return tableau->GetNumerosEnEchec();
}

// The subject link of the element; 0 when none.
template <class G>
uint32_t Lien(TBaseXiKC& base, uint32_t element, uint32_t matiere) {
  // The element number alone doesn't tell a module from a curriculum, so the kind of the traits
  // class G goes with it. This one lookup serves both families of operations.
  return base.XiMatiereCursus()->GetMatiereCursus(G::Genre, element, matiere);
}

// The four array additions: the element's key first, then the subjects',
// inside the guarded block, so that an unknown key gives the operation's
// own message.
template <class G>
void AjouterMatieres(TBaseXiKC& base, typename G::Cle cle, const TKcSvcWTableauClesMatieres& matieres,
                     TypeNatureApport nature, const std::string& libelle) {
  // Converted before the guarded block because the catch clause needs the key for its message,
  // whether or not the key is known to the base.
  const uint32_t c = static_cast<uint32_t>(cle);
  std::string message;
  try {
    const uint32_t element = G::Numero(cle);
    const TCardinalDynArray numeros = NumerosDeTableauClesMatieres(matieres);
    // The service accepts several elements, so the single one is passed as a span of length 1 over
    // the local variable. The option asks it to go on after an error, which is why several failed
    // subjects can come back from one call.
    const std::vector<uint32_t> echecs = Echecs(ServiceMatiereCursus(base)->AjouterMatieresPourElementsDuGenre(
        numeros, G::Genre, std::span<const uint32_t>(&element, 1), nature, libelle, OOT_ContinuerSiErreur));
    // One failed subject is named by its key, converted back from the record number. With several,
    // a general text without keys is used: failures {12} give the message with the key of record
    // 12, failures {12, 15} give the plural message.
    if (echecs.size() == 1)
      message = AvecCle(G::EchecAjoutMatiere(), static_cast<uint32_t>(CleMatiereDeNumero(echecs[0])));
    else if (echecs.size() > 1)
      message = G::EchecAjoutMatieres();
  } catch (...) {
    // This covers whatever was thrown above: a key conversion, a missing service or the service
    // itself. For subjects of choice the message quotes the label, for the other natures it quotes
    // the element's key.
    message = nature == TypeNatureApport::NA_AuChoix
                  ? Format(rs::SupSvcWModulesCursus_RS_EchecAjoutMatieresLibelle_S(), {libelle})
                  : AvecCle(G::EchecAjoutDesMatieres(), c);
  }
  // The refusal is issued after the guarded block. Inside it, catch (...) would intercept an
  // exception raised for the refusal and put the general message in place of the precise one. An
  // empty message means success.
  if (!message.empty()) RejeterOperation(message);
}

// Same course as the additions: convert the keys, call the service once for the whole array, then
// choose a message by the number of failures. Here each of the messages carries the element's key,
// and there is no distinction by nature.
template <class G>
void EnleverMatieres(TBaseXiKC& base, typename G::Cle cle, const TKcSvcWTableauClesMatieres& matieres) {
  const uint32_t c = static_cast<uint32_t>(cle);
  std::string message;
  try {
    const uint32_t element = G::Numero(cle);
    const TCardinalDynArray numeros = NumerosDeTableauClesMatieres(matieres);
    // The links to remove are designated by the element, its kind and the subjects, so neither
    // nature nor label is needed: mandatory subjects and subjects of choice go through the same
    // call.
    const std::vector<uint32_t> echecs = Echecs(ServiceMatiereCursus(base)->SupprimerApportsDeLElementDuGenreEtTableauMatieres(
        numeros, element, G::Genre, OOT_ContinuerSiErreur));
    // The subject's key comes first and the element's second, as the text expects two values. If 7
    // alone fails among subjects 4, 7 and 9, its key is named; if 7 and 9 both fail, only the
    // element's key appears.
    if (echecs.size() == 1)
      message = AvecCles(G::EchecEnleverMatiere(), static_cast<uint32_t>(CleMatiereDeNumero(echecs[0])), c);
    else if (echecs.size() > 1)
      message = AvecCle(G::EchecEnleverMatieres(), c);
  } catch (...) {
    // Reached when the operation was cut short by an exception, so no list of failed subjects is
    // available and only the element can be named.
    message = AvecCle(G::EchecEnleverDesMatieres(), c);
  }
  if (!message.empty()) RejeterOperation(message);
}

// Reads the subjects of a module or a curriculum, either the mandatory ones or those of every
// nature. Nothing is caught here, unlike in the changes: an exception from the key conversion goes
// up to the caller with its own text.
template <class G>
TKcSvcWTableauClesMatieres MatieresDeElement(TBaseXiKC& base, typename G::Cle cle, bool obligatoires) {
  const uint32_t element = G::Numero(cle);
  TypeEnsembleCardinal matieres;
  // The element's own links: never those of a curriculum's modules.
  if (obligatoires)
    base.RequetesCursus()->GetMatieresObligatoiresDeElement(element, G::EstModule, false, matieres);
  else
    base.RequetesCursus()->GetMatieresDeElement(element, G::EstModule, false, matieres);
  return ClesMatieres(matieres);
}

// A subject that isn't linked to the element is an error here and not a "no": false means that the
// link exists with another nature. Callers must therefore expect an exception for a subject
// foreign to the element.
template <class G>
bool EstObligatoire(TBaseXiKC& base, typename G::Cle cle, TKcSvcWCleMatiere matiere) {
  // The subject's key is converted before the element's, so when both are wrong it is the subject
  // that gets reported. The other reading helpers that take a subject keep the same order.
  const uint32_t m = NumeroDeCleMatiere(matiere);
  const uint32_t element = G::Numero(cle);
  // The link number isn't tested for 0 first. The code relies on Donnees giving null for it, so
  // that the one test below covers both a missing link and a missing record.
  const TypeMatiereCursus* lien = base.XiMatiereCursus()->Donnees(Lien<G>(base, element, m));
  if (!lien) throw Exception(AvecCles(G::MatiereAbsente(), static_cast<uint32_t>(matiere), static_cast<uint32_t>(cle)));
  return lien->Nature == TypeNatureApport::NA_Obligatoire;
}

// The texts of the element's choice labels, once each, in the set's order.
template <class G>
TKcSvcWTableauChaines LibellesAuChoix(TBaseXiKC& base, typename G::Cle cle) {
  const uint32_t element = G::Numero(cle);
  TXiMatiereCursus& liens = *base.XiMatiereCursus();
  // The set holds texts and not label numbers. Links with labels 5, 5 and 8 give two entries if
  // the texts of 5 and 8 differ, and a single one if both records carry the same text.
  TypeEnsembleString textes;
  for (uint32_t l : liens.GetMatieresCursusDeElement(element, G::Genre)) {
    const TypeMatiereCursus* lien = liens.Donnees(l);
    // A label number of 0 marks a link without a label, so it adds nothing to the list. A label
    // number whose record can't be found is passed over in the same way by the next test.
    if (!lien || lien->NumeroLibelle == 0) continue;
    if (const TypeLibelleMatiereCursus* libelle = base.XiLibelleMatiereCursus()->Donnees(lien->NumeroLibelle))
      textes.Add(libelle->Libelle);
  }
  return textes.Items();
}

// More lenient than EstObligatoire: an empty string is returned when the subject isn't linked,
// when its link has no label and when the label record isn't found. The caller can't tell these
// cases apart from the answer.
template <class G>
std::string LibelleDeMatiere(TBaseXiKC& base, typename G::Cle cle, TKcSvcWCleMatiere matiere) {
  const uint32_t m = NumeroDeCleMatiere(matiere);
  const uint32_t element = G::Numero(cle);
  const TypeMatiereCursus* lien = base.XiMatiereCursus()->Donnees(Lien<G>(base, element, m));
  if (!lien || lien->NumeroLibelle == 0) return {};
  const TypeLibelleMatiereCursus* libelle = base.XiLibelleMatiereCursus()->Donnees(lien->NumeroLibelle);
  return libelle ? libelle->Libelle : std::string();
}

// The label is checked before the key is converted, so a label that is refused is reported even if
// the key is wrong too.
template <class G>
TKcSvcWTableauClesMatieres MatieresAuxChoixDeLibelle(TBaseXiKC& base, typename G::Cle cle, const std::string& libelle) {
  VerifierLibelleMatieresAChoix(libelle);
  const uint32_t element = G::Numero(cle);
  TypeEnsembleCardinal matieres;
  // The nature and the label both restrict the request, so a mandatory subject of the element
  // isn't asked for here.
  base.RequetesCursus()->GetMatieresDeNature(element, G::EstModule, TypeNatureApport::NA_AuChoix, libelle, true,
                                            matieres);
  return ClesMatieres(matieres);
}

// Works in two stages. The two label checks stand outside the guarded block and keep their own
// messages; whatever goes wrong after them is turned into one refusal that quotes the old label.
template <class G>
void ModifierLibelleAuChoix(TBaseXiKC& base, typename G::Cle cle, const std::string& ancien,
                            const std::string& nouveau) {
  VerifierLibelleMatieresAChoix(ancien);
  VerifierLibelleMatieresAChoix(nouveau);
  bool echec = false;
  try {
    const uint32_t element = G::Numero(cle);
    // The old text is looked up within this element and its kind, which yields the number of the
    // label record to change. The service then works on that number and no longer on the text.
    const uint32_t libelle = base.RequetesCursus()->GetLibelleAuChoix(element, G::Genre, ancien);
    if (libelle == 0 || !base.XiLibelleMatiereCursus()->ArticleExiste(libelle))
      throw Exception(Format(G::LibelleIntrouvable(), {ancien, static_cast<unsigned>(cle)}));
    // One label is sent, so at most one failed number is expected, and exactly one means that the
    // change was refused.
    echec = Echecs(ServiceMatiereCursus(base)->ModifierTableauLibelles(std::span<const uint32_t>(&libelle, 1), nouveau,
                                                                        G::Genre, OOT_ContinuerSiErreur))
                .size() == 1;
  } catch (...) {
    // An unknown key, a label not found on the element, a missing service and an exception from
    // the service all end here, so the client gets the same text for each.
    echec = true;
  }
  if (echec) RejeterOperation(Format(rs::SupSvcWModulesCursus_RS_EchecModificationLibelle_S(), {ancien}));
}

// Goes from the subject's link and the typology of the given name to the contribution record, then
// to its duration as text. Only the keys and the type name can cause an error; a contribution that
// doesn't exist reads as a duration of 0.
template <class G>
std::string Apport(TBaseXiKC& base, typename G::Cle cle, TKcSvcWCleMatiere matiere, const std::string& type,
                   const std::string& separateur) {
  VerifierLibelleType(type);
  const uint32_t m = NumeroDeCleMatiere(matiere);
  const uint32_t element = G::Numero(cle);
  const uint32_t lien = Lien<G>(base, element, m);
  const uint32_t typologie = base.XiTypologieCours()->GetTypologieParNom(type);
  // The contribution is searched only when both ends are known. With link 12 and typology 0 the
  // search is skipped, the number stays 0 and the text returned is that of a duration of 0.
  const uint32_t apport = lien == 0 || typologie == 0 ? 0 : base.XiApportCursus()->GetApport(lien, typologie);
  const TypeApportCursus* a = base.XiApportCursus()->Donnees(apport);
  return TexteDuree(a ? a->QuotiteMatiere : 0, separateur);
}

// Keys and duration are checked before the guarded block, so their errors keep their own texts,
// while a failure of the service gives the general refusal for contributions.
template <class G>
void ModifierApport(TBaseXiKC& base, typename G::Cle cle, TKcSvcWCleMatiere matiere, const std::string& type,
                    const std::string& duree) {
  // The typology is not checked: none gives 0, and the service decides.
  const uint32_t typologie = base.XiTypologieCours()->GetTypologieParNom(type);
  const uint32_t m = NumeroDeCleMatiere(matiere);
  const uint32_t element = G::Numero(cle);
  // The link may be 0 when the subject isn't linked to the element. Like the typology, it is
  // handed on unchanged.
  const uint32_t lien = Lien<G>(base, element, m);
  int32_t minutes = 0;
  // Blanks at both ends are removed before decoding, so they don't count as a malformed duration.
  // Only the malformed answer stops the operation here; otherwise the decoded minutes go to the
  // service.
  if (DecoderDureeHeuresMinutes(SansBlancsAuxBouts(duree), minutes) == kHeuresMalFormees)
    throw Exception(rs::SupSvcW_RS_DureeChampMalForme());
  bool fait = false;
  try {
    // The service needs a variable to fill, but its value isn't used afterwards.
    uint32_t cree = 0;
    ServiceMatiereCursus(base)->ModifierQuotite(lien, typologie, minutes, cree);
    // Set only once the call has returned, so success here means that nothing was thrown.
    fait = true;
  } catch (...) {
    fait = false;
  }
  if (!fait) RejeterOperation(rs::SupSvcWModulesCursus_RS_EchecModificationApport());
}

}  // namespace

// --- modules of curricula

TKcSvcWTableauClesModules TSvcWModulesCursus::ModulesDuCursus(TKcSvcWCleCursus ACursus) {
  // The key is converted first, so the relation table is searched with a record number. The
  // numbers it returns are then turned back into module keys.
  const uint32_t n = NumeroDeCleCursus(ACursus);
  return TableauClesModulesDeNumeros(Base().XiRelationCursusModule()->GetModulesDuCursus(n));
}

// Adding a module that the curriculum already has does nothing and raises no error, so a client
// may repeat the call.
void TSvcWModulesCursus::AjouterModuleAuCursus(TKcSvcWCleModule AModule, TKcSvcWCleCursus ACursus) {
  const uint32_t module = NumeroDeCleModule(AModule);
  const uint32_t cursus = NumeroDeCleCursus(ACursus);
  // Serves only as a search key: the two fields that are filled identify the pair, and the others
  // stay at zero.
  TypeRelationCursusModule relation{};
  relation.NumeroCursus = cursus;
  relation.NumeroModule = module;
  // A number other than 0 means that the pair is already recorded. The treatment is then not
  // called at all.
  if (Base().XiRelationCursusModule()->FIndexCursusModule->ChercherNumero(relation, 0) != 0) return;
  uint32_t cree = 0;
  // The treatment takes the curriculum first and the module second, whereas the message names the
  // module first. Both are plain numbers, so the compiler wouldn't notice a swap.
  if (!TraitementsKC_RelationCursusModule::AjouterModule(cursus, module, cree))
    RejeterOperation(AvecCles(rs::SupSvcWModulesCursus_RS_EchecAjoutModuleAuCursus_DD(), static_cast<uint32_t>(AModule),
                              static_cast<uint32_t>(ACursus)));
}

// Mirror of the addition: if the module isn't in the curriculum, the wanted state already holds
// and the method returns without an error. A refusal is raised only when the treatment fails on an
// existing pair.
void TSvcWModulesCursus::EnleverModuleAuCursus(TKcSvcWCleModule AModule, TKcSvcWCleCursus ACursus) {
  const uint32_t module = NumeroDeCleModule(AModule);
  const uint32_t cursus = NumeroDeCleCursus(ACursus);
  TypeRelationCursusModule relation{};
  relation.NumeroCursus = cursus;
  relation.NumeroModule = module;
  if (Base().XiRelationCursusModule()->FIndexCursusModule->ChercherNumero(relation, 0) == 0) return;
  if (!TraitementsKC_RelationCursusModule::EnleverModule(cursus, module))
    RejeterOperation(AvecCles(rs::SupSvcWModulesCursus_RS_EchecEnleverModuleDuCursus_DD(),
                              static_cast<uint32_t>(AModule), static_cast<uint32_t>(ACursus)));
}

// Reads the same relation table as ModulesDuCursus, in the other direction.
TKcSvcWTableauClesCursus TSvcWModulesCursus::CursusDuModule(TKcSvcWCleModule AModule) {
  const uint32_t n = NumeroDeCleModule(AModule);
  return TableauClesCursusDeNumeros(Base().XiRelationCursusModule()->GetCursusDuModule(n));
}

// The resource numbers attached to the curriculum are converted to promotion keys as they stand,
// with no filter on the kind of resource here.
TKcSvcWTableauClesPromotions TSvcWModulesCursus::PromotionsDuCursus(TKcSvcWCleCursus ACursus) {
  const uint32_t n = NumeroDeCleCursus(ACursus);
  return TableauClesPromotionsDeNumeros(Base().XiRessourceCursus()->GetRessourcesDuCursus(n));
}

// --- subjects of modules

TKcSvcWTableauClesMatieres TSvcWModulesCursus::MatieresDuModule(TKcSvcWCleModule AModule) {
  // False asks for subjects of every nature, the mandatory ones included.
  return MatieresDeElement<TGenreModule>(Base(), AModule, false);
}

TKcSvcWTableauClesMatieres TSvcWModulesCursus::MatieresObligatoiresDuModule(TKcSvcWCleModule AModule) {
  return MatieresDeElement<TGenreModule>(Base(), AModule, true);
}

bool TSvcWModulesCursus::MatiereDuModuleEstObligatoire(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere) {
  return EstObligatoire<TGenreModule>(Base(), AModule, AMatiere);
}

// The single key is wrapped in an array of one, so the one-subject and array operations share the
// same path and the same messages.
void TSvcWModulesCursus::AjouterUneMatiereObligatoireAuModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere) {
  AjouterTableauMatieresObligatoiresAuModule(AModule, TableauClesMatieresDe(AMatiere));
}

void TSvcWModulesCursus::AjouterTableauMatieresObligatoiresAuModule(TKcSvcWCleModule AModule,
                                                                    const TKcSvcWTableauClesMatieres& AMatieres) {
  // Mandatory subjects are sent with an empty label, since only subjects of choice are grouped
  // under one.
  AjouterMatieres<TGenreModule>(Base(), AModule, AMatieres, TypeNatureApport::NA_Obligatoire, "");
}

void TSvcWModulesCursus::AjouterMatiereAuChoixDeLibelleAuModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere,
                                                                const std::string& ALibelle) {
  AjouterTableauMatieresAuChoixDeLibelleAuModule(AModule, TableauClesMatieresDe(AMatiere), ALibelle);
}

void TSvcWModulesCursus::AjouterTableauMatieresAuChoixDeLibelleAuModule(TKcSvcWCleModule AModule,
                                                                        const TKcSvcWTableauClesMatieres& AMatieres,
                                                                        const std::string& ALibelle) {
  // The label isn't checked before the call, unlike in the reading of subjects by label. An
  // exception about it would come out as the refusal that quotes this label.
  AjouterMatieres<TGenreModule>(Base(), AModule, AMatieres, TypeNatureApport::NA_AuChoix, ALibelle);
}

// Calls the service's removal for a single subject and not the array path that the curriculum
// counterpart takes. There is thus one message for any failure, and it always carries both keys.
void TSvcWModulesCursus::EnleverMatiereDuModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere) {
  TBaseXiKC& base = Base();
  bool fait = false;
  try {
    // Both conversions are inside the guarded block, so an unknown key also gives this operation's
    // own message.
    const uint32_t matiere = NumeroDeCleMatiere(AMatiere);
    const uint32_t module = NumeroDeCleModule(AModule);
    ServiceMatiereCursus(base)->SupprimerApportDeLElementDuGenreEtMatiere(module, TypeGenreApport::ApportModule,
                                                                          matiere);
    fait = true;
  } catch (...) {
    fait = false;
  }
  if (!fait)
    RejeterOperation(AvecCles(rs::SupSvcWModulesCursus_RS_EchecEnleverMatiereModule_DD(),
                              static_cast<uint32_t>(AMatiere), static_cast<uint32_t>(AModule)));
}

void TSvcWModulesCursus::EnleverTableauMatieresDuModule(TKcSvcWCleModule AModule,
                                                        const TKcSvcWTableauClesMatieres& AMatieres) {
  EnleverMatieres<TGenreModule>(Base(), AModule, AMatieres);
}

// --- subjects of curricula

TKcSvcWTableauClesMatieres TSvcWModulesCursus::MatieresDuCursus(TKcSvcWCleCursus ACursus) {
  return MatieresDeElement<TGenreCursus>(Base(), ACursus, false);
}

TKcSvcWTableauClesMatieres TSvcWModulesCursus::MatieresObligatoiresDuCursus(TKcSvcWCleCursus ACursus) {
  return MatieresDeElement<TGenreCursus>(Base(), ACursus, true);
}

// Throws for a subject that isn't among the curriculum's own links, even if one of its modules
// contains it, because the lookup is made with the curriculum's kind.
bool TSvcWModulesCursus::MatiereDuCursusEstObligatoire(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere) {
  return EstObligatoire<TGenreCursus>(Base(), ACursus, AMatiere);
}

void TSvcWModulesCursus::AjouterUneMatiereObligatoireAuCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere) {
  AjouterTableauMatieresObligatoiresAuCursus(ACursus, TableauClesMatieresDe(AMatiere));
}

void TSvcWModulesCursus::AjouterTableauMatieresObligatoiresAuCursus(TKcSvcWCleCursus ACursus,
                                                                    const TKcSvcWTableauClesMatieres& AMatieres) {
  AjouterMatieres<TGenreCursus>(Base(), ACursus, AMatieres, TypeNatureApport::NA_Obligatoire, "");
}

void TSvcWModulesCursus::AjouterMatiereAuChoixDeLibelleAuCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere,
                                                                const std::string& ALibelle) {
  AjouterTableauMatieresAuChoixDeLibelleAuCursus(ACursus, TableauClesMatieresDe(AMatiere), ALibelle);
}

void TSvcWModulesCursus::AjouterTableauMatieresAuChoixDeLibelleAuCursus(TKcSvcWCleCursus ACursus,
                                                                        const TKcSvcWTableauClesMatieres& AMatieres,
                                                                        const std::string& ALibelle) {
  AjouterMatieres<TGenreCursus>(Base(), ACursus, AMatieres, TypeNatureApport::NA_AuChoix, ALibelle);
}

// With an array of one, a refusal reported by the service names the subject and the curriculum,
// while an exception gives the text that names the curriculum only.
void TSvcWModulesCursus::EnleverMatiereDuCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere) {
  EnleverTableauMatieresDuCursus(ACursus, TableauClesMatieresDe(AMatiere));
}

void TSvcWModulesCursus::EnleverTableauMatieresDuCursus(TKcSvcWCleCursus ACursus,
                                                        const TKcSvcWTableauClesMatieres& AMatieres) {
  EnleverMatieres<TGenreCursus>(Base(), ACursus, AMatieres);
}

// --- contributions

std::string TSvcWModulesCursus::ApportMatiereDeTypeModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere,
                                                          const std::string& AType, const std::string& Aseparateur) {
  return Apport<TGenreModule>(Base(), AModule, AMatiere, AType, Aseparateur);
}

// Checks the keys and the duration, but leaves an unknown type name to the service, whereas the
// reading of the same contribution checks the name first.
void TSvcWModulesCursus::ModifierApportMatiereDeTypeDuModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere,
                                                             const std::string& AType, const std::string& ADuree) {
  ModifierApport<TGenreModule>(Base(), AModule, AMatiere, AType, ADuree);
}

std::string TSvcWModulesCursus::ApportMatiereDeTypeCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere,
                                                          const std::string& AType, const std::string& Aseparateur) {
  return Apport<TGenreCursus>(Base(), ACursus, AMatiere, AType, Aseparateur);
}

void TSvcWModulesCursus::ModifierApportMatiereDeTypeDuCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere,
                                                             const std::string& AType, const std::string& ADuree) {
  ModifierApport<TGenreCursus>(Base(), ACursus, AMatiere, AType, ADuree);
}

// --- choice labels

TKcSvcWTableauChaines TSvcWModulesCursus::LibellesModule(TKcSvcWCleModule AModule) {
  return LibellesAuChoix<TGenreModule>(Base(), AModule);
}

std::string TSvcWModulesCursus::LibelleDeMatiereModule(TKcSvcWCleModule AModule, TKcSvcWCleMatiere AMatiere) {
  return LibelleDeMatiere<TGenreModule>(Base(), AModule, AMatiere);
}

TKcSvcWTableauClesMatieres TSvcWModulesCursus::MatieresAuxChoixDeLibelleModule(TKcSvcWCleModule AModule,
                                                                               const std::string& ALibelle) {
  return MatieresAuxChoixDeLibelle<TGenreModule>(Base(), AModule, ALibelle);
}

// Both labels are checked before anything is looked up, the old one first.
void TSvcWModulesCursus::ModifierLibelleDuModule(TKcSvcWCleModule AModule, const std::string& AAncienLibelle,
                                                 const std::string& ANouveauLibelle) {
  ModifierLibelleAuChoix<TGenreModule>(Base(), AModule, AAncienLibelle, ANouveauLibelle);
}

TKcSvcWTableauChaines TSvcWModulesCursus::LibellesCursus(TKcSvcWCleCursus ACursus) {
  return LibellesAuChoix<TGenreCursus>(Base(), ACursus);
}

std::string TSvcWModulesCursus::LibelleDeMatiereCursus(TKcSvcWCleCursus ACursus, TKcSvcWCleMatiere AMatiere) {
  return LibelleDeMatiere<TGenreCursus>(Base(), ACursus, AMatiere);
}

TKcSvcWTableauClesMatieres TSvcWModulesCursus::MatieresAuxChoixDeLibelleCursus(TKcSvcWCleCursus ACursus,
                                                                               const std::string& ALibelle) {
  return MatieresAuxChoixDeLibelle<TGenreCursus>(Base(), ACursus, ALibelle);
}

void TSvcWModulesCursus::ModifierLibelleDuCursus(TKcSvcWCleCursus ACursus, const std::string& AAncienLibelle,
                                                 const std::string& ANouveauLibelle) {
  ModifierLibelleAuChoix<TGenreCursus>(Base(), ACursus, AAncienLibelle, ANouveauLibelle);
}

}  // namespace kc
