// The services of the twelve reference lists.
#include "services/ServicesListesReference.h"

#include <vector>

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/ListesLibelles.h"
#include "model/ListesReference.h"
#include "model/Stages.h"
#include "model/services/Eleve_idl.h"
#include "netbase/NetXi.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// A new entry from the table's initialiser, filled by `remplir`.
template <class T, class X, class F>
uint32_t CreerEntree(X& table, F&& remplir) {
  // The initialiser runs before `remplir`, so the caller's fields overwrite the initial values and
  // the fields it leaves alone keep them. In the opposite order the initialiser could wipe what
  // the caller had set.
  T r;
  table.InitialiserArticle(r);
  remplir(r);
  return table.Creer(r);
}

// The entry-number parameters of a list: "ANumeroCree" of Creer, `numero` of
// each single operation, `tableau` (its elements) of the array ones.
void DeclarerNumerosListe(IInfoServiceInvocable& info, TXiClientServeur_* table, const char* numero,
                          std::initializer_list<const char*> operations, const char* tableau = nullptr,
                          std::initializer_list<const char*> operationsTableau = {}) {
  // For insurances this ties ANumeroCree of Creer, ANumeroAssurance of ModifierNom and Supprimer,
  // and the elements of ATableauAssurances of SupprimerTableau to the insurance table. Operations
  // and parameters are named by strings, so renaming one in the interface does not make the
  // compiler point here.
  DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", table);
  for (const char* operation : operations) DefinirSerialisateurNumeroArticle(info, operation, numero, table);
  // `tableau` may stay null only while operationsTableau is empty: the std::string is built inside
  // the loop, and building it from a null pointer is undefined.
  for (const char* operation : operationsTableau)
    DefinirSerialisateurNumeroArticle(info, operation, std::string(tableau) + ".Elements", table);
}

// The deletion of an entry that students may name: in one transaction,
// each of them detached through the student service, then the entry.
template <class X>
void SupprimerEnDetachantEleves(TServiceKC& service, X& table, uint32_t numero,
                                std::vector<uint32_t> (TXiEleve::*chercher)(uint32_t),
                                void (IServiceEleve::*detacher)(uint32_t, uint32_t)) {
  // Checked before the transaction is opened, so a refused deletion does not touch the students.
  VerifierSuppressionArticle(table, numero);
  service.ExecuterEnTransaction([&] {
    // The numbers are held in a local vector before the first student is changed, so the loop does
    // not depend on a search whose result changes as students are detached.
    const std::vector<uint32_t> eleves = (service.BaseXiKC()->XiEleve()->*chercher)(numero);
    if (!eleves.empty()) {
      // The student service is requested only when someone must be detached; an entry no student
      // names is deleted without it.
      Intf<IServiceEleve> s = ServiceDeBaseRequis<IServiceEleve>(service.BaseXiKC(), "IServiceEleve");
      // Passing 0 as the new number clears the link. If insurance 7 is named by students 12 and
      // 30, the calls are ModifierAssurance(12, 0) and ModifierAssurance(30, 0), and only then is
      // entry 7 deleted.
      for (uint32_t eleve : eleves) ((*s).*detacher)(eleve, 0);
    }
    // Last step, once the students found above no longer name the entry. An exception while
    // detaching one of them leaves the lambda before this line.
    table.SupprimerArticle(numero);
  });
}

// The deletion of an entry of a list that refuses the entries in use:
// TResultatBaseSuppressionElementImpossible while a record names it.
template <class X>
void SupprimerSiInutilise(TServiceKC& service, X& table, uint32_t numero) {
  // The checks and the deletion share one transaction, so the answer that the entry is unused and
  // its removal belong to the same unit of work.
  service.ExecuterEnTransaction([&] {
    // Existence comes first, so that an unknown number is reported as such and not as an entry in
    // use.
    table.VerifierArticleExiste(numero);
    if (!table.PeutSupprimerArticle(numero)) LeverResultat<TResultatBaseSuppressionElementImpossible>();
    table.SupprimerArticle(numero);
  });
}

// Used by the lists whose entries are deleted one by one: no transaction is opened here around the
// array, and each `supprimer` call brings its own. Insurances, mutual insurers and contribution
// reasons use ExecuterOperationTableauToutOuRien instead.
template <class F>
Intf<IResultat> SuppressionTableau(TXiClientServeur_* table, std::span<const uint32_t> numeros,
                                   TypeOptionOperationTableau option, F&& supprimer) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, table, numeros, option,
                                  std::forward<F>(supprimer));
}

}  // namespace

// --- insurances, mutual insurers, contribution reasons

void TServiceAssurance::DeclarerService() {
  // The lambda captures `this` because the serialisers are bound to a table of the base this
  // service belongs to. A new operation taking an insurance number has to be added to one of these
  // lists.
  DeclarerServiceMetier<IServiceAssurance>([this](IInfoServiceInvocable& info) {
    DeclarerNumerosListe(info, BaseXiKC()->XiAssurance(), "ANumeroAssurance", {"ModifierNom", "Supprimer"},
                         "ATableauAssurances", {"SupprimerTableau"});
  });
}

void TServiceAssurance::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  // Set to 0 before anything can raise, so a failed creation does not leave the caller's old value
  // looking like a new entry number. Every creation method of these services starts this way.
  ANumeroCree = 0;
  ANumeroCree = CreerEntree<TypeAssurance>(*BaseXiKC()->XiAssurance(), [&](TypeAssurance& a) { a.Nom = ANom; });
}

void TServiceAssurance::ModifierNom(uint32_t ANumeroAssurance, const std::string& ANom) {
  // The Boolean argument of ModifierArticle differs from list to list: true here, false for
  // professions or countries, for example. Keep it in mind when copying a method from one service
  // to another.
  ModifierArticle(*BaseXiKC()->XiAssurance(), ANumeroAssurance, true, [&](TypeAssurance& a) { a.Nom = ANom; });
}

void TServiceAssurance::Supprimer(uint32_t ANumeroAssurance) {
  // The two member pointers must concern the same link: the first finds the students naming the
  // insurance, the second clears that very field. A mismatched pair would clear another field and
  // leave these students naming a deleted entry.
  SupprimerEnDetachantEleves(*this, *BaseXiKC()->XiAssurance(), ANumeroAssurance, &TXiEleve::GetElevesDeAssurance,
                             &IServiceEleve::ModifierAssurance);
}

Intf<IResultat> TServiceAssurance::SupprimerTableau(std::span<const uint32_t> ATableauAssurances,
                                                    TypeOptionOperationTableau AOption) {
  // The service itself is passed along, unlike in the plain ExecuterOperationTableau. Each number
  // goes through Supprimer, so the students are detached exactly as in a single deletion.
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Suppression, BaseXiKC()->XiAssurance(),
                                            ATableauAssurances, AOption, [&](uint32_t n) { Supprimer(n); });
}

void TServiceMutuelle::DeclarerService() {
  // Same operations as for insurances, but bound to the mutual insurer table; the table and the
  // parameter names have to change together.
  DeclarerServiceMetier<IServiceMutuelle>([this](IInfoServiceInvocable& info) {
    DeclarerNumerosListe(info, BaseXiKC()->XiMutuelle(), "ANumeroMutuelle", {"ModifierNom", "Supprimer"},
                         "ATableauMutuelles", {"SupprimerTableau"});
  });
}

void TServiceMutuelle::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // Only Nom is filled in; the rest of the record stays as InitialiserArticle left it.
  ANumeroCree = CreerEntree<TypeMutuelle>(*BaseXiKC()->XiMutuelle(), [&](TypeMutuelle& m) { m.Nom = ANom; });
}

void TServiceMutuelle::ModifierNom(uint32_t ANumeroMutuelle, const std::string& ANom) {
  ModifierArticle(*BaseXiKC()->XiMutuelle(), ANumeroMutuelle, true, [&](TypeMutuelle& m) { m.Nom = ANom; });
}

// A mutual insurer in use is not refused for that reason alone: the students found by
// GetElevesDeMutuelle are set to 0 through ModifierMutuelle, then the entry goes.
void TServiceMutuelle::Supprimer(uint32_t ANumeroMutuelle) {
  SupprimerEnDetachantEleves(*this, *BaseXiKC()->XiMutuelle(), ANumeroMutuelle, &TXiEleve::GetElevesDeMutuelle,
                             &IServiceEleve::ModifierMutuelle);
}

Intf<IResultat> TServiceMutuelle::SupprimerTableau(std::span<const uint32_t> ATableauMutuelles,
                                                   TypeOptionOperationTableau AOption) {
  // The lambda calls the single deletion, so a change made to Supprimer also applies to the array
  // form.
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Suppression, BaseXiKC()->XiMutuelle(),
                                            ATableauMutuelles, AOption, [&](uint32_t n) { Supprimer(n); });
}

void TServiceMotifCotisation::DeclarerService() {
  // The array parameter is ATableauMotifsCotisation, with a plural inside the name; the string has
  // to follow that spelling and cannot be derived from the singular one.
  DeclarerServiceMetier<IServiceMotifCotisation>([this](IInfoServiceInvocable& info) {
    DeclarerNumerosListe(info, BaseXiKC()->XiMotifCotisation(), "ANumeroMotifCotisation",
                         {"ModifierNom", "Supprimer"}, "ATableauMotifsCotisation", {"SupprimerTableau"});
  });
}

void TServiceMotifCotisation::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree =
      CreerEntree<TypeMotifCotisation>(*BaseXiKC()->XiMotifCotisation(), [&](TypeMotifCotisation& m) { m.Nom = ANom; });
}

void TServiceMotifCotisation::ModifierNom(uint32_t ANumeroMotifCotisation, const std::string& ANom) {
  ModifierArticle(*BaseXiKC()->XiMotifCotisation(), ANumeroMotifCotisation, true,
                  [&](TypeMotifCotisation& m) { m.Nom = ANom; });
}

// Third user of the detaching deletion, here through the contribution reason of the students.
void TServiceMotifCotisation::Supprimer(uint32_t ANumeroMotifCotisation) {
  SupprimerEnDetachantEleves(*this, *BaseXiKC()->XiMotifCotisation(), ANumeroMotifCotisation, &TXiEleve::GetElevesDeMotifCotisation,
                             &IServiceEleve::ModifierMotifCotisation);
}

Intf<IResultat> TServiceMotifCotisation::SupprimerTableau(std::span<const uint32_t> ATableauMotifsCotisation,
                                                          TypeOptionOperationTableau AOption) {
  // Takes the same path as insurances and mutual insurers, since this deletion also modifies
  // students and not only its own table.
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Suppression,
                                            BaseXiKC()->XiMotifCotisation(), ATableauMotifsCotisation, AOption,
                                            [&](uint32_t n) { Supprimer(n); });
}

// --- civilities

void TServiceCivilite::DeclarerService() {
  DeclarerServiceMetier<IServiceCivilite>([this](IInfoServiceInvocable& info) {
    DeclarerNumerosListe(info, BaseXiKC()->XiCivilite(), "ANumeroCivilite", {"ModifierNom", "Supprimer"},
                         "ATableauCivilites", {"SupprimerTableau"});
  });
}

void TServiceCivilite::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = CreerEntree<TypeCivilite>(*BaseXiKC()->XiCivilite(), [&](TypeCivilite& c) { c.Nom = ANom; });
}

void TServiceCivilite::ModifierNom(uint32_t ANumeroCivilite, const std::string& ANom) {
  ModifierArticle(*BaseXiKC()->XiCivilite(), ANumeroCivilite, true, [&](TypeCivilite& c) { c.Nom = ANom; });
}

// Unlike the three lists above, no student is detached here: the deletion depends entirely on
// VerifierSuppressionArticle accepting the entry.
void TServiceCivilite::Supprimer(uint32_t ANumeroCivilite) {
  TXiCivilite* civilites = BaseXiKC()->XiCivilite();
  // The check sits inside the transaction, next to the deletion it authorises. An exception from
  // it leaves the lambda before SupprimerArticle.
  ExecuterEnTransaction([&] {
    // A civility in use: TResultatBaseArticleParDefaut.
    VerifierSuppressionArticle(*civilites, ANumeroCivilite);
    civilites->SupprimerArticle(ANumeroCivilite);
  });
}

Intf<IResultat> TServiceCivilite::SupprimerTableau(std::span<const uint32_t> ATableauCivilites,
                                                   TypeOptionOperationTableau AOption) {
  // Each civility goes through Supprimer with its own transaction, so this method does not tie the
  // fate of one entry to that of the others.
  return SuppressionTableau(BaseXiKC()->XiCivilite(), ATableauCivilites, AOption, [&](uint32_t n) { Supprimer(n); });
}

// --- admission modes

void TServiceModaliteAdmission::DeclarerService() {
  DeclarerServiceMetier<IServiceModaliteAdmission>([this](IInfoServiceInvocable& info) {
    // No array operation is declared, so the last two parameters keep their defaults and the null
    // array name is never used.
    DeclarerNumerosListe(info, BaseXiKC()->XiModaliteAdmission(), "ANumeroModaliteAdmission",
                         {"ModifierLibelle", "Supprimer"});
  });
}

void TServiceModaliteAdmission::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // This list names its text Libelle where the previous ones use Nom; the creation path is
  // otherwise the same.
  ANumeroCree = CreerEntree<TypeModaliteAdmission>(*BaseXiKC()->XiModaliteAdmission(),
                                                   [&](TypeModaliteAdmission& m) { m.Libelle = ALibelle; });
}

void TServiceModaliteAdmission::ModifierLibelle(uint32_t ANumeroModaliteAdmission, const std::string& ALibelleModalite) {
  ModifierArticle(*BaseXiKC()->XiModaliteAdmission(), ANumeroModaliteAdmission, false,
                  [&](TypeModaliteAdmission& m) { m.Libelle = ALibelleModalite; });
}

// A mode still in use is refused, not detached: PeutSupprimerArticle decides, and the records
// naming it are left as they are.
void TServiceModaliteAdmission::Supprimer(uint32_t ANumeroModaliteAdmission) {
  SupprimerSiInutilise(*this, *BaseXiKC()->XiModaliteAdmission(), ANumeroModaliteAdmission);
}

// --- benefits in kind

void TServiceAvantageEnNature::DeclarerService() {
  DeclarerServiceMetier<IServiceAvantageEnNature>([this](IInfoServiceInvocable& info) {
    DeclarerNumerosListe(info, BaseXiKC()->XiAvantageEnNature(), "ANumeroAvantageEnNature",
                         {"ModifierLibelle", "Supprimer"}, "ATableauAvantagesEnNature", {"SupprimerTableau"});
  });
}

void TServiceAvantageEnNature::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = CreerEntree<TypeAvantageEnNature>(*BaseXiKC()->XiAvantageEnNature(),
                                                  [&](TypeAvantageEnNature& a) { a.Libelle = ALibelle; });
}

void TServiceAvantageEnNature::ModifierLibelle(uint32_t ANumeroAvantageEnNature, const std::string& ALibelle) {
  ModifierArticle(*BaseXiKC()->XiAvantageEnNature(), ANumeroAvantageEnNature, true,
                  [&](TypeAvantageEnNature& a) { a.Libelle = ALibelle; });
}

// Use is looked up in the relations between stages and benefits, not through PeutSupprimerArticle
// as in SupprimerSiInutilise. A single relation is enough to refuse the deletion, and the
// relations themselves are never removed here.
void TServiceAvantageEnNature::Supprimer(uint32_t ANumeroAvantageEnNature) {
  TBaseXiKC* b = BaseXiKC();
  // The table's own check comes before the transaction; the one on stage relations comes inside
  // it, so an entry failing both is refused by this one.
  VerifierSuppressionArticle(*b->XiAvantageEnNature(), ANumeroAvantageEnNature);
  ExecuterEnTransaction([&] {
    if (!b->XiRelationStageAvantageEnNature()->GetRelationsDeLAvantage(ANumeroAvantageEnNature).empty())
      LeverResultat<TResultatBaseSuppressionElementImpossible>();
    b->XiAvantageEnNature()->SupprimerArticle(ANumeroAvantageEnNature);
  });
}

Intf<IResultat> TServiceAvantageEnNature::SupprimerTableau(std::span<const uint32_t> ATableauAvantagesEnNature,
                                                           TypeOptionOperationTableau AOption) {
  // An entry still tied to a stage raises from its own Supprimer call, within the operation run
  // for that number; AOption is passed on unchanged.
  return SuppressionTableau(BaseXiKC()->XiAvantageEnNature(), ATableauAvantagesEnNature, AOption,
                            [&](uint32_t n) { Supprimer(n); });
}

// --- professions, family situations

void TServiceProfession::DeclarerService() {
  DeclarerServiceMetier<IServiceProfession>([this](IInfoServiceInvocable& info) {
    TXiProfession* professions = BaseXiKC()->XiProfession();
    // CreerSurModele carries a whole record as well as a number, and DeclarerNumerosListe handles
    // neither for this operation: both are declared here, and the helper then covers the remaining
    // operations.
    DeclarerArticleSiReseau(info, "CreerSurModele", "AProfession", professions);
    DefinirSerialisateurNumeroArticle(info, "CreerSurModele", "ANumeroCree", professions);
    DeclarerNumerosListe(info, professions, "ANumeroProfession", {"ModifierLibelle", "Supprimer"},
                         "ATableauProfessions", {"SupprimerTableau"});
  });
}

// The caller's record goes to the table as it is, without InitialiserArticle: fields the caller
// has not filled in do not receive the table's initial values, unlike in Creer.
void TServiceProfession::CreerSurModele(TypeProfession& AProfession, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = BaseXiKC()->XiProfession()->Creer(AProfession);
}

void TServiceProfession::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // Starts from an initialised record and sets only the label, so no model is needed from the
  // caller.
  ANumeroCree = CreerEntree<TypeProfession>(*BaseXiKC()->XiProfession(), [&](TypeProfession& p) { p.Libelle = ALibelle; });
}

void TServiceProfession::ModifierLibelle(uint32_t ANumeroProfession, const std::string& ALibelle) {
  ModifierArticle(*BaseXiKC()->XiProfession(), ANumeroProfession, false,
                  [&](TypeProfession& p) { p.Libelle = ALibelle; });
}

// Raises TResultatBaseSuppressionElementImpossible while the profession is in use, including when
// called from SupprimerTableau.
void TServiceProfession::Supprimer(uint32_t ANumeroProfession) {
  SupprimerSiInutilise(*this, *BaseXiKC()->XiProfession(), ANumeroProfession);
}

Intf<IResultat> TServiceProfession::SupprimerTableau(std::span<const uint32_t> ATableauProfessions,
                                                     TypeOptionOperationTableau AOption) {
  return SuppressionTableau(BaseXiKC()->XiProfession(), ATableauProfessions, AOption,
                            [&](uint32_t n) { Supprimer(n); });
}

void TServiceSituation::DeclarerService() {
  // Same layout as for professions: the model record and its created number by hand, the rest
  // through the helper.
  DeclarerServiceMetier<IServiceSituation>([this](IInfoServiceInvocable& info) {
    TXiSituation* situations = BaseXiKC()->XiSituation();
    DeclarerArticleSiReseau(info, "CreerSurModele", "ASituation", situations);
    DefinirSerialisateurNumeroArticle(info, "CreerSurModele", "ANumeroCree", situations);
    DeclarerNumerosListe(info, situations, "ANumeroSituation", {"ModifierLibelle", "Supprimer"},
                         "ATableauSituations", {"SupprimerTableau"});
  });
}

// As for professions, the record is taken whole from the caller; use Creer to start from the
// table's initial values.
void TServiceSituation::CreerSurModele(TypeSituation& ASituation, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = BaseXiKC()->XiSituation()->Creer(ASituation);
}

void TServiceSituation::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = CreerEntree<TypeSituation>(*BaseXiKC()->XiSituation(), [&](TypeSituation& s) { s.Libelle = ALibelle; });
}

void TServiceSituation::ModifierLibelle(uint32_t ANumeroSituation, const std::string& ALibelle) {
  ModifierArticle(*BaseXiKC()->XiSituation(), ANumeroSituation, false, [&](TypeSituation& s) { s.Libelle = ALibelle; });
}

// Existence, then use, then deletion, all in the transaction opened by the helper.
void TServiceSituation::Supprimer(uint32_t ANumeroSituation) {
  SupprimerSiInutilise(*this, *BaseXiKC()->XiSituation(), ANumeroSituation);
}

Intf<IResultat> TServiceSituation::SupprimerTableau(std::span<const uint32_t> ATableauSituations,
                                                    TypeOptionOperationTableau AOption) {
  return SuppressionTableau(BaseXiKC()->XiSituation(), ATableauSituations, AOption, [&](uint32_t n) { Supprimer(n); });
}

// --- kinship links

void TServiceLienParente::DeclarerService() {
  // Declared one by one: Modifier takes both an entry number and a record, and each parameter
  // needs its own declaration. The element path "ATableauLiensParente.Elements" is written out in
  // the form DeclarerNumerosListe would build.
  DeclarerServiceMetier<IServiceLienParente>([this](IInfoServiceInvocable& info) {
    TXiLienParente* liens = BaseXiKC()->XiLienParente();
    DeclarerArticleSiReseau(info, "CreerSurModele", "ALienParente", liens);
    DefinirSerialisateurNumeroArticle(info, "CreerSurModele", "ANumeroCree", liens);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", liens);
    DefinirSerialisateurNumeroArticle(info, "Modifier", "ANumeroLienParente", liens);
    DeclarerArticleSiReseau(info, "Modifier", "ALienParente", liens);
    DefinirSerialisateurNumeroArticle(info, "ModifierLibelle", "ANumeroLienParente", liens);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroLienParente", liens);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauLiensParente.Elements", liens);
  });
}

// Kinship links are the only list here whose operations require a right of the caller. Each public
// operation calls this before it reaches the table; a new one has to do the same.
void TServiceLienParente::ExigerDroit(TypeDroitPersonne ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceLienParente::CreerSurModele(TypeLienParente& ALienParente, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // Placed after the reset of ANumeroCree, so a caller without the right gets 0 as well as the
  // exception.
  ExigerDroit(TypeDroitPersonne::CreerParent);
  ANumeroCree = BaseXiKC()->XiLienParente()->Creer(ALienParente);
}

void TServiceLienParente::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // Both ways of creating a link require the same CreerParent right; neither can be used to get
  // round the other.
  ExigerDroit(TypeDroitPersonne::CreerParent);
  ANumeroCree =
      CreerEntree<TypeLienParente>(*BaseXiKC()->XiLienParente(), [&](TypeLienParente& l) { l.Libelle = ALibelle; });
}

void TServiceLienParente::Modifier(uint32_t ANumeroLienParente, TypeLienParente& ALienParente) {
  ExigerDroit(TypeDroitPersonne::ModifierParent);
  TXiLienParente* liens = BaseXiKC()->XiLienParente();
  TypeLienParente stocke;
  liens->LireArticleExistant(ANumeroLienParente, stocke);
  // The stored Ident replaces whatever the caller put in the record, so a modification cannot
  // change the identifier of a link. The record is passed by reference, so the caller sees the
  // restored value too. An unknown number is meant to fail in the read above, before this
  // assignment.
  ALienParente.Ident = stocke.Ident;
  liens->Modifier(ANumeroLienParente, ALienParente);
}

void TServiceLienParente::ModifierLibelle(uint32_t ANumeroLienParente, const std::string& ALibelle) {
  // Needs the same right as Modifier, although it changes only the label.
  ExigerDroit(TypeDroitPersonne::ModifierParent);
  ModifierArticle(*BaseXiKC()->XiLienParente(), ANumeroLienParente, false,
                  [&](TypeLienParente& l) { l.Libelle = ALibelle; });
}

void TServiceLienParente::Supprimer(uint32_t ANumeroLienParente) {
  // The right is checked before the transaction opens and before the number is looked at, so a
  // caller without it learns nothing about whether the entry exists or is in use.
  ExigerDroit(TypeDroitPersonne::SupprimerParent);
  SupprimerSiInutilise(*this, *BaseXiKC()->XiLienParente(), ANumeroLienParente);
}

Intf<IResultat> TServiceLienParente::SupprimerTableau(std::span<const uint32_t> ATableauLiensParente,
                                                      TypeOptionOperationTableau AOption) {
  // Checked once for the whole call, before any entry is handled, so a caller without the right is
  // refused even with an empty array. Supprimer checks it again for each number.
  ExigerDroit(TypeDroitPersonne::SupprimerParent);
  return SuppressionTableau(BaseXiKC()->XiLienParente(), ATableauLiensParente, AOption,
                            [&](uint32_t n) { Supprimer(n); });
}

// --- provinces, countries, places

void TServiceProvince::DeclarerService() {
  DeclarerServiceMetier<IServiceProvince>([this](IInfoServiceInvocable& info) {
    // The renaming operation is called Modifier here, not ModifierNom, and the declared string has
    // to match it. There is no array operation.
    DeclarerNumerosListe(info, BaseXiKC()->XiProvince(), "ANumeroProvince", {"Modifier", "Supprimer"});
  });
}

void TServiceProvince::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = CreerEntree<TypeProvince>(*BaseXiKC()->XiProvince(), [&](TypeProvince& p) { p.Nom = ANom; });
}

void TServiceProvince::Modifier(uint32_t ANumeroProvince, const std::string& ANomProvince) {
  ModifierArticle(*BaseXiKC()->XiProvince(), ANumeroProvince, true, [&](TypeProvince& p) { p.Nom = ANomProvince; });
}

// A province still in use is refused; nothing is detached from it.
void TServiceProvince::Supprimer(uint32_t ANumeroProvince) {
  SupprimerSiInutilise(*this, *BaseXiKC()->XiProvince(), ANumeroProvince);
}

void TServicePays::DeclarerService() {
  DeclarerServiceMetier<IServicePays>([this](IInfoServiceInvocable& info) {
    // The three fields of a country are modified by separate operations, and each of them needs
    // its ANumeroPays declared.
    DeclarerNumerosListe(info, BaseXiKC()->XiPays(), "ANumeroPays",
                         {"ModifierNom", "ModifierNationalite", "ModifierCode", "Supprimer"});
  });
}

void TServicePays::Creer(const std::string& ANom, const std::string& ANationalite, const std::string& ACode,
                         uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // The three texts are stored as received, with no check here that they are filled in or unique.
  ANumeroCree = CreerEntree<TypePays>(*BaseXiKC()->XiPays(), [&](TypePays& p) {
    p.Nom = ANom;
    p.Nationalite = ANationalite;
    p.Code = ACode;
  });
}

// The lambda assigns Nom alone; nationality and code have their own methods, so changing all three
// takes three separate modifications.
void TServicePays::ModifierNom(uint32_t ANumeroPays, const std::string& ANomPays) {
  ModifierArticle(*BaseXiKC()->XiPays(), ANumeroPays, false, [&](TypePays& p) { p.Nom = ANomPays; });
}

void TServicePays::ModifierNationalite(uint32_t ANumeroPays, const std::string& ANationalitePays) {
  ModifierArticle(*BaseXiKC()->XiPays(), ANumeroPays, false, [&](TypePays& p) { p.Nationalite = ANationalitePays; });
}

void TServicePays::ModifierCode(uint32_t ANumeroPays, const std::string& ACodePays) {
  ModifierArticle(*BaseXiKC()->XiPays(), ANumeroPays, false, [&](TypePays& p) { p.Code = ACodePays; });
}

// Places refer to countries through NumeroPays; whether a country may go is left to
// PeutSupprimerArticle of its table.
void TServicePays::Supprimer(uint32_t ANumeroPays) { SupprimerSiInutilise(*this, *BaseXiKC()->XiPays(), ANumeroPays); }

void TServiceLieu::DeclarerService() {
  DeclarerServiceMetier<IServiceLieu>([this](IInfoServiceInvocable& info) {
    TXiLieu* lieux = BaseXiKC()->XiLieu();
    TXiPays* pays = BaseXiKC()->XiPays();
    // ANumeroPays is bound to the country table, whereas the helper binds everything it declares
    // to the place table. The country numbers of Creer, ModifierPays and ModifierPaysTableau are
    // therefore declared separately; bound to the wrong table, they would be treated as place
    // numbers.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroPays", pays);
    DeclarerNumerosListe(info, lieux, "ANumeroLieu", {"ModifierLibelle", "ModifierPays", "Supprimer"}, "ATableauLieux",
                         {"ModifierPaysTableau"});
    DefinirSerialisateurNumeroArticle(info, "ModifierPays", "ANumeroPays", pays);
    DefinirSerialisateurNumeroArticle(info, "ModifierPaysTableau", "ANumeroPays", pays);
  });
}

void TServiceLieu::Creer(const std::string& ALibelle, uint32_t ANumeroPays, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  // The country is verified before the place is created, so a refused country leaves no new place
  // behind and ANumeroCree at 0. ModifierPays makes the same call with the same argument, which
  // keeps one rule for both ways of setting the country.
  b->XiPays()->VerifierArticleExiste(ANumeroPays, true);
  ANumeroCree = CreerEntree<TypeLieu>(*b->XiLieu(), [&](TypeLieu& l) {
    l.Libelle = ALibelle;
    l.NumeroPays = ANumeroPays;
  });
}

void TServiceLieu::ModifierLibelle(uint32_t ANumeroLieu, const std::string& ALibelle) {
  ModifierArticle(*BaseXiKC()->XiLieu(), ANumeroLieu, false, [&](TypeLieu& l) { l.Libelle = ALibelle; });
}

void TServiceLieu::ModifierPays(uint32_t ANumeroLieu, uint32_t ANumeroPays) {
  TBaseXiKC* b = BaseXiKC();
  ModifierArticle(*b->XiLieu(), ANumeroLieu, false, [&](TypeLieu& l) {
    // Verified inside the lambda, just before the assignment: a refused country raises while l
    // still holds its previous NumeroPays.
    b->XiPays()->VerifierArticleExiste(ANumeroPays, true);
    l.NumeroPays = ANumeroPays;
  });
}

Intf<IResultat> TServiceLieu::ModifierPaysTableau(std::span<const uint32_t> ATableauLieux, uint32_t ANumeroPays,
                                                  TypeOptionOperationTableau AOption) {
  // All the places receive the same country. For places 4 and 9 and country 33, the operation
  // given is ModifierPays(4, 33), then ModifierPays(9, 33), so the country is verified again for
  // each place and not at all by this method for an empty array.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiLieu(), ATableauLieux, AOption,
                                  [&](uint32_t n) { ModifierPays(n, ANumeroPays); });
}

// Places have no array deletion; each goes through the helper that refuses entries in use.
void TServiceLieu::Supprimer(uint32_t ANumeroLieu) { SupprimerSiInutilise(*this, *BaseXiKC()->XiLieu(), ANumeroLieu); }

}  // namespace kc
