// The services of the history of marking modules, resources and their
// relations.
#include "services/ServicesHistoriqueModules.h"

#include <vector>

#include "core/rpc/ResultatBase.h"
#include "model/AccesseursServices.h"
#include "model/ArithmetiqueNotes.h"
#include "model/BaseXiKC.h"
#include "model/HistoriqueNotes.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/Eleve_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using TGO = TypeGenreOperationTableau;

// --- values given to a creation or a change

bool EstGenreHistoriqueValide(TGH genre) {
  // An enumeration received from a caller can hold a number that matches no kind. The unsigned
  // cast turns a negative one into a very large one, so one comparison covers both ends. It relies
  // on TH_PromoHistorique being the last kind: one added after it would be refused until this
  // bound is moved.
  return static_cast<uint32_t>(genre) <= static_cast<uint32_t>(TGH::TH_PromoHistorique);
}
// The same test for a resource's kind, with Salle as the last accepted value.
bool EstGenreRessourceValide(TypeGenreRessource genre) {
  return static_cast<uint32_t>(genre) <= static_cast<uint32_t>(TypeGenreRessource::Salle);
}

void ExigerValeurs(bool valides) {
  // The callers join their tests into one condition, so the caller of a service learns that the
  // values are refused but not which one. It runs before the table is touched, so a refusal has
  // nothing to undo.
  if (!valides) LeverResultat<TResultatBaseModificationImpossible>();
}

// --- the services called

void SupprimerMoyennesHistoriques(TBaseXiKC* b, const std::vector<uint32_t>& moyennes) {
  // With no average to delete, the service is not even looked up.
  if (moyennes.empty()) return;
  ServiceDeBaseRequis<IServiceMoyenneHistorique>(b, "IServiceMoyenneHistorique")
      ->Supprimer(moyennes, OOT_AnnulerSiErreur);
}

// The history period deleted (with its calendar when it was the last one)
// when no resource relation names it any more.
void SupprimerPeriodeSansRessource(TBaseXiKC* b, uint32_t periode) {
  // The caller has to delete its own relation first, or that relation would keep the period alive.
  // If resources 3 and 4 share period 7, removing the relation of 3 leaves one and the period
  // stays; removing that of 4 then deletes it.
  if (!b->XiRelationHistoriqueRessourcePeriodeNotation()->GetRelationsDeLaPeriode(periode).empty()) return;
  // The service deletes lists, so the single number is wrapped in an array of one.
  const uint32_t periodes[] = {periode};
  ServiceDeBaseRequis<IServicePeriodeNotationHistorique>(b, "IServicePeriodeNotationHistorique")
      ->Supprimer(periodes, OOT_AnnulerSiErreur);
}

// The history student deleted when no relation names it any more.
void SupprimerEleveSansRelation(TBaseXiKC* b, uint32_t eleve) {
  // The existence test lets the same student be passed twice: the second call finds nothing and
  // returns. Relations are searched with the kind TH_EleveHistorique because a number means
  // something only with its kind; a current student may bear the same number.
  if (!b->XiEleveHistorique()->ArticleExiste(eleve) ||
      !b->XiRelationHistoriqueRessourceEleve()->GetRelationsDeEleve(eleve, TGH::TH_EleveHistorique).empty())
    return;
  const uint32_t eleves[] = {eleve};
  ServiceDeBaseRequis<IServiceEleveHistorique>(b, "IServiceEleveHistorique")->Supprimer(eleves, OOT_AnnulerSiErreur);
}

// The resource number of an operation, declared by the kind that goes with it.
void DeclarerRessourceParGenre(IInfoServiceInvocable& info, TBaseXiKC* b, const char* operation) {
  // A resource number does not tell which table it belongs to, so it is declared together with the
  // kind that selects the table. The two parameter names are fixed here, so an operation using
  // this helper has to name its parameters the same way.
  DefinirSerialisateurNumeroEtGenreArticle(info, operation, "ANumeroRessource", TablesParGenre<TGH>(*b),
                                           "AGenreRessourceHistorique");
}

// The deletion of an array whose elements are plain records of `table`: an
// absent one fails on the table's refusal.
template <class T>
Intf<IResultat> SupprimerRelations(TServiceBaseTransactionnel& service, T* table, std::span<const uint32_t> numeros,
                                   TypeOptionOperationTableau option) {
  // Only the relation records are deleted. What stands on either side of them (period, module,
  // marking service) is not examined, unlike in the deletions of modules and of resource-student
  // relations, which also clean up what is left alone.
  return ExecuterOperationTableauToutOuRien(service, TGO::Suppression, table, numeros, option,
                                            [&](uint32_t n) { table->SupprimerArticle(n); });
}

template <class R>
void ModifierRessourceHistorique(TXiClientServeur<R>& table, uint32_t numero, uint32_t ressource, TGH genre) {
  // Shared by the three services whose records point to a resource by number and kind. The kind is
  // tested before the record is looked up, so a bad one is refused whatever the number.
  ExigerValeurs(EstGenreHistoriqueValide(genre));
  ModifierArticle(table, numero, true, [&](R& r) {
    // Number and kind change in the same write, since a new number beside the old kind would point
    // into the wrong table.
    r.NumeroRessource = ressource;
    r.GenreRessourceHistorique = genre;
  });
}

}  // namespace

// --- history modules

void TServiceModuleNotationHistorique::DeclarerService() {
  DeclarerServiceMetier<IServiceModuleNotationHistorique>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiModuleNotationHistorique* modules = b->XiModuleNotationHistorique();
    DeclarerRessourceParGenre(info, b, "Creer");
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", modules);
    // ModifierRessource carries two numbers: the module's, which belongs to this table, and the
    // resource's, whose table depends on the kind declared next.
    DefinirSerialisateurNumeroArticle(info, "ModifierRessource", "ANumeroModuleNotationHistorique", modules);
    DeclarerRessourceParGenre(info, b, "ModifierRessource");
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosModulesNotationHistoriques.Elements", modules);
    DeclarerRessourceParGenre(info, b, "SupprimerAnneeDeRessource");
  });
}

void TServiceModuleNotationHistorique::Creer(int32_t AAnnee, const std::string& ALibelle, uint32_t ANumeroRessource,
                                             TypeGenreTableHistorique AGenreRessourceHistorique, uint16_t ACoefficient,
                                             uint32_t AOrdre, int32_t ANombrePointsECTS, uint16_t AMoyenneSeuilECTS,
                                             uint32_t& ANumeroCree) {
  // Zeroed ahead of the tests, so that refused values leave no earlier number in the caller's
  // variable. The other creations of these services do the same.
  ANumeroCree = 0;
  // The points are signed, so a negative count has to be refused explicitly; 0 is accepted. Year,
  // label, order and resource number are not tested here and go to the table as given.
  ExigerValeurs(EstGenreHistoriqueValide(AGenreRessourceHistorique) && EstCoefficientValide(ACoefficient) &&
                ANombrePointsECTS >= 0 && EstNoteValide(AMoyenneSeuilECTS));
  TXiModuleNotationHistorique* modules = BaseXiKC()->XiModuleNotationHistorique();
  TypeModuleNotationHistorique m;
  // The table's starting values go in before the caller's, so a field that this operation does not
  // receive still holds a defined value.
  modules->InitialiserArticle(m);
  m.Annee = AAnnee;
  m.Libelle = ALibelle;
  m.NumeroRessource = ANumeroRessource;
  m.GenreRessourceHistorique = AGenreRessourceHistorique;
  m.Coefficient = ACoefficient;
  m.Ordre = AOrdre;
  m.NombrePointsECTS = ANombrePointsECTS;
  m.MoyenneSeuilECTS = AMoyenneSeuilECTS;
  ANumeroCree = modules->Creer(m);
}

void TServiceModuleNotationHistorique::ModifierRessource(uint32_t ANumeroModuleNotationHistorique,
                                                         uint32_t ANumeroRessource,
                                                         TypeGenreTableHistorique AGenreRessourceHistorique) {
  ModifierRessourceHistorique(*BaseXiKC()->XiModuleNotationHistorique(), ANumeroModuleNotationHistorique,
                              ANumeroRessource, AGenreRessourceHistorique);
}

Intf<IResultat> TServiceModuleNotationHistorique::Supprimer(
    std::span<const uint32_t> ANumerosModulesNotationHistoriques, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiModuleNotationHistorique* modules = b->XiModuleNotationHistorique();
  return ExecuterOperationTableauToutOuRien(
      *this, TGO::Suppression, modules, ANumerosModulesNotationHistoriques, AOption, [&](uint32_t module) {
        // A module already gone is skipped without error. With the list 5, 5 the first turn
        // deletes module 5 and the second does nothing. The plain relation deletions have no such
        // test.
        if (!modules->ArticleExiste(module)) return;
        // The relations, the marking services left alone and the module form one unit for each
        // element of the list, so a failure partway does not leave a module stripped of its
        // relations.
        ExecuterEnTransaction([&] {
          TXiRelationHistoriqueServiceNotationModuleNotation* servicesModules =
              b->XiRelationHistoriqueServiceNotationModuleNotation();
          for (uint32_t relation : servicesModules->GetRelationsDuModule(module)) {
            // Read before the relation is deleted, because the number is held only in that record.
            const uint32_t service = servicesModules->Donnees(relation)->NumeroServiceNotationHistorique;
            // Deleted before the count below, which must see only the other modules. If service 8
            // sits in modules 3 and 4, deleting module 3 leaves one relation and the service
            // stays; deleting module 4 then finds none and the service goes.
            servicesModules->SupprimerArticle(relation);
            // A marking service goes with the last module it sits in.
            if (servicesModules->GetRelationsDuService(service).empty()) {
              const uint32_t services[] = {service};
              ServiceDeBaseRequis<IServiceServiceNotationHistorique>(b, "IServiceServiceNotationHistorique")
                  ->Supprimer(services, OOT_AnnulerSiErreur);
            }
          }
          TXiRelationHistoriquePeriodeNotationModuleNotation* periodesModules =
              b->XiRelationHistoriquePeriodeNotationModuleNotation();
          // Only the links to the periods go. The periods themselves remain, as they are tied to
          // resources through another table.
          for (uint32_t relation : periodesModules->GetRelationsDuModule(module))
            periodesModules->SupprimerArticle(relation);
          // The module comes last, once the relations found in both tables no longer name it.
          modules->SupprimerArticle(module);
        });
      });
}

bool TServiceModuleNotationHistorique::SupprimerAnneeDeRessource(int32_t AAnneeHistorique, uint32_t ANumeroRessource,
                                                                 TypeGenreTableHistorique AGenreRessourceHistorique) {
  TBaseXiKC* b = BaseXiKC();
  // One transaction around both steps, so that the year's modules and the year's students are
  // removed together.
  ExecuterEnTransaction([&] {
    // Year, number and kind are all needed to pick the modules: the same resource may have modules
    // in other years, and the same number may exist under another kind.
    const std::vector<uint32_t> modules = b->XiModuleNotationHistorique()->GetModulesDeRessourcePourAnnee(
        AAnneeHistorique, ANumeroRessource, AGenreRessourceHistorique);
    // The modules are asked to go on after an error, whereas the relations below are asked to
    // cancel on one. An empty list skips the call.
    if (!modules.empty()) Supprimer(modules, OOT_ContinuerSiErreur);
    // The deletion of these relations reaches further than the relations: it also removes
    // averages, the resource's period links for the year and students no longer named. When a
    // history promotion loses its last student relation, the promotion goes too, with its modules
    // of the other years.
    const std::vector<uint32_t> relations = b->XiRelationHistoriqueRessourceEleve()->GetRelationsDeRessourcePourAnnee(
        AAnneeHistorique, ANumeroRessource, AGenreRessourceHistorique);
    if (!relations.empty())
      ServiceDeBaseRequis<IServiceRelationHistoriqueRessourceEleve>(b, "IServiceRelationHistoriqueRessourceEleve")
          ->Supprimer(relations, OOT_AnnulerSiErreur);
  });
  // No other value is returned, including when the resource had nothing for that year. A failure
  // that raises never gets here.
  return true;
}

// --- history resources

void TServiceRessourceHistorique::DeclarerService() {
  DeclarerServiceMetier<IServiceRessourceHistorique>([this](IInfoServiceInvocable& info) {
    TXiRessourceHistorique* ressources = BaseXiKC()->XiRessourceHistorique();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", ressources);
    // This deletion takes one number and not a list, hence no ".Elements" in the declared name.
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroRessourceHistorique", ressources);
  });
}

void TServiceRessourceHistorique::Creer(TypeGenreRessource AGenre, const std::string& ANom, const std::string& APrenom,
                                        const std::string& ACode, bool AECTSAttributionParModule,
                                        bool AECTSAvecRattrapage, uint16_t AECTSNoteSeuilRattrapage,
                                        uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // The threshold must be a valid mark even when AECTSAvecRattrapage is false, since it is stored
  // either way.
  ExigerValeurs(EstGenreRessourceValide(AGenre) && EstNoteValide(AECTSNoteSeuilRattrapage));
  TXiRessourceHistorique* ressources = BaseXiKC()->XiRessourceHistorique();
  TypeRessourceHistorique r;
  ressources->InitialiserArticle(r);
  r.Genre = AGenre;
  r.Nom = ANom;
  r.Prenom = APrenom;
  r.Code = ACode;
  r.ECTSAttributionParModule = AECTSAttributionParModule;
  r.ECTSAvecRattrapage = AECTSAvecRattrapage;
  r.ECTSNoteSeuilRattrapage = AECTSNoteSeuilRattrapage;
  ANumeroCree = ressources->Creer(r);
}

void TServiceRessourceHistorique::Supprimer(uint32_t ANumeroRessourceHistorique) {
  TBaseXiKC* b = BaseXiKC();
  const uint32_t h = ANumeroRessourceHistorique;
  // Students, periods, modules and finally the resource are handled in one transaction, so an
  // error in a later step does not leave the resource half emptied.
  ExecuterEnTransaction([&] {
    TXiRelationHistoriqueRessourceEleve* eleves = b->XiRelationHistoriqueRessourceEleve();
    // The relations are deleted through their table and not through their service. On the last
    // relation of a history promotion that service calls this very method, which would start again
    // in the middle of its own work.
    for (uint32_t relation : eleves->GetRelationsDeRessource(h, TGH::TH_PromoHistorique)) {
      // The students are gathered by the resource's number read as a
      // current promotion's, as the history was always read here.
      const std::vector<uint32_t> rassembles =
          eleves->GetElevesDeRessourcePourAnnee(eleves->GetAnnee(relation), h, TGH::TH_Promo, TGH::TH_EleveHistorique);
      // The averages hang on the relation and are found by its number, so they go first. The
      // students above are likewise gathered before the deletion, because the year is read from
      // the relation.
      SupprimerMoyennesHistoriques(b, b->XiMoyenneHistorique()->GetMoyennesDeRelation(relation));
      eleves->SupprimerArticle(relation);
      // Being gathered does not condemn a student: each is tested again now that the relation is
      // gone, and one still named by another relation stays. A student gathered for several
      // relations is harmless, because an absent one is skipped.
      for (uint32_t eleve : rassembles) SupprimerEleveSansRelation(b, eleve);
    }
    TXiRelationHistoriqueRessourcePeriodeNotation* periodes = b->XiRelationHistoriqueRessourcePeriodeNotation();
    for (uint32_t relation : periodes->GetRelationsDeRessource(h, TGH::TH_PromoHistorique)) {
      // Taken from the relation while it still exists, for the test that follows its deletion.
      const uint32_t periode = periodes->Donnees(relation)->NumeroPeriodeNotationHistorique;
      periodes->SupprimerArticle(relation);
      // Called after the deletion so that this resource no longer counts. A period shared with
      // another resource remains.
      SupprimerPeriodeSansRessource(b, periode);
    }
    // The modules go through their own service, which also removes their relations and the marking
    // services that sit in no other module. Deleting them straight from the table would leave
    // those behind.
    for (uint32_t module : b->XiModuleNotationHistorique()->GetModulesDeRessource(h, TGH::TH_PromoHistorique)) {
      const uint32_t modules[] = {module};
      ServiceDeBaseRequis<IServiceModuleNotationHistorique>(b, "IServiceModuleNotationHistorique")
          ->Supprimer(modules, OOT_AnnulerSiErreur);
    }
    // The resource itself is deleted last, after the records that point to it by number and kind
    // have been dealt with.
    b->XiRessourceHistorique()->SupprimerArticle(h);
  });
}

// --- resource-student relations

void TServiceRelationHistoriqueRessourceEleve::DeclarerService() {
  DeclarerServiceMetier<IServiceRelationHistoriqueRessourceEleve>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiRelationHistoriqueRessourceEleve* relations = b->XiRelationHistoriqueRessourceEleve();
    DeclarerRessourceParGenre(info, b, "Creer");
    // Creer receives two pairs of number and kind. The student's number is declared with its own
    // kind, AGenreEleveHistorique, because it may name a current student or a history one
    // independently of the resource's kind.
    DefinirSerialisateurNumeroEtGenreArticle(info, "Creer", "ANumeroEleve", TablesParGenre<TGH>(*b),
                                             "AGenreEleveHistorique");
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", relations);
    DefinirSerialisateurNumeroArticle(info, "ModifierRessource", "ANumeroRelationHistoriqueRessourceEleve", relations);
    DeclarerRessourceParGenre(info, b, "ModifierRessource");
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosRelationsHistoriquesRessourceEleve.Elements",
                                      relations);
  });
}

void TServiceRelationHistoriqueRessourceEleve::Creer(int32_t AAnnee, uint32_t ANumeroRessource,
                                                     TypeGenreTableHistorique AGenreRessourceHistorique,
                                                     uint32_t ANumeroEleve,
                                                     TypeGenreTableHistorique AGenreEleveHistorique,
                                                     uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // Both kinds are tested, but not their agreement: this method does not compare the student's
  // kind with the resource's.
  ExigerValeurs(EstGenreHistoriqueValide(AGenreRessourceHistorique) && EstGenreHistoriqueValide(AGenreEleveHistorique));
  TXiRelationHistoriqueRessourceEleve* relations = BaseXiKC()->XiRelationHistoriqueRessourceEleve();
  TypeRelationHistoriqueRessourceEleve r;
  relations->InitialiserArticle(r);
  r.Annee = AAnnee;
  r.NumeroRessource = ANumeroRessource;
  r.GenreRessourceHistorique = AGenreRessourceHistorique;
  r.NumeroEleve = ANumeroEleve;
  r.GenreEleveHistorique = AGenreEleveHistorique;
  ANumeroCree = relations->Creer(r);
}

void TServiceRelationHistoriqueRessourceEleve::ModifierRessource(uint32_t ANumeroRelationHistoriqueRessourceEleve,
                                                                 uint32_t ANumeroRessource,
                                                                 TypeGenreTableHistorique AGenreRessourceHistorique) {
  ModifierRessourceHistorique(*BaseXiKC()->XiRelationHistoriqueRessourceEleve(),
                              ANumeroRelationHistoriqueRessourceEleve, ANumeroRessource, AGenreRessourceHistorique);
}

Intf<IResultat> TServiceRelationHistoriqueRessourceEleve::Supprimer(
    std::span<const uint32_t> ANumerosRelationsHistoriquesRessourceEleve, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationHistoriqueRessourceEleve* relations = b->XiRelationHistoriqueRessourceEleve();
  return ExecuterOperationTableauToutOuRien(
      *this, TGO::Suppression, relations, ANumerosRelationsHistoriquesRessourceEleve, AOption, [&](uint32_t relation) {
        // An absent relation is skipped, so a number repeated in the list is deleted once and
        // ignored the second time.
        if (!relations->ArticleExiste(relation)) return;
        ExecuterEnTransaction([&] {
          // Copied and not kept as a pointer: the resource, the kinds and the student are still
          // needed after the record has been deleted further down.
          const TypeRelationHistoriqueRessourceEleve r = *relations->Donnees(relation);
          // The averages are found through the relation's number, so they are deleted while it
          // still exists.
          SupprimerMoyennesHistoriques(b, b->XiMoyenneHistorique()->GetMoyennesDeRelation(relation));
          // The resource's periods of the relation's year.
          TXiRelationHistoriqueRessourcePeriodeNotation* periodes = b->XiRelationHistoriqueRessourcePeriodeNotation();
          // The relation between resource and period holds no year of its own, so the links of the
          // resource are listed for every year and sorted out by the year of their period.
          for (uint32_t lien : periodes->GetRelationsDeRessource(r.NumeroRessource, r.GenreRessourceHistorique)) {
            const uint32_t periode = periodes->Donnees(lien)->NumeroPeriodeNotationHistorique;
            // For a relation of 2020, a link to a period of 2019 is passed over and stays, while a
            // link to a period of 2020 is deleted.
            if (b->XiPeriodeNotationHistorique()->GetAnnee(periode) != r.Annee) continue;
            periodes->SupprimerArticle(lien);
            // Comes after the link's deletion, as the test counts the links left. The period
            // survives if another resource still uses it.
            SupprimerPeriodeSansRessource(b, periode);
          }
          // Deleted before the two tests that follow, which ask whether the resource or the
          // student has relations left; this one would otherwise always be found. When the
          // promotion has none left, its own service removes its remaining periods and modules.
          relations->SupprimerArticle(relation);
          // A history promotion goes with its last student.
          if (r.GenreRessourceHistorique == TGH::TH_PromoHistorique &&
              b->XiRessourceHistorique()->ArticleExiste(r.NumeroRessource) &&
              relations->GetRelationsDeRessource(r.NumeroRessource, TGH::TH_PromoHistorique).empty())
            ServiceDeBaseRequis<IServiceRessourceHistorique>(b, "IServiceRessourceHistorique")
                ->Supprimer(r.NumeroRessource);
          // Only a history student can go. For any other kind the number refers to a different
          // table, and the record there must not be touched from here.
          if (r.GenreEleveHistorique == TGH::TH_EleveHistorique) SupprimerEleveSansRelation(b, r.NumeroEleve);
        });
      });
}

// --- resource-period relations

void TServiceRelationHistoriqueRessourcePeriodeNotation::DeclarerService() {
  DeclarerServiceMetier<IServiceRelationHistoriqueRessourcePeriodeNotation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiRelationHistoriqueRessourcePeriodeNotation* relations = b->XiRelationHistoriqueRessourcePeriodeNotation();
    DeclarerRessourceParGenre(info, b, "Creer");
    // The period is always a history one, so its number is declared on a single table, while the
    // resource's depends on its kind.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroPeriodeNotationHistorique",
                                      b->XiPeriodeNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", relations);
    DefinirSerialisateurNumeroArticle(info, "ModifierRessource", "ANumeroRelationHistoriqueRessourcePeriodeNotation",
                                      relations);
    DeclarerRessourceParGenre(info, b, "ModifierRessource");
    DefinirSerialisateurNumeroArticle(info, "Supprimer",
                                      "ANumerosRelationsHistoriquesRessourcePeriodeNotation.Elements", relations);
  });
}

void TServiceRelationHistoriqueRessourcePeriodeNotation::Creer(uint32_t ANumeroRessource,
                                                               TypeGenreTableHistorique AGenreRessourceHistorique,
                                                               uint32_t ANumeroPeriodeNotationHistorique,
                                                               uint16_t ACoefficient, TypeArrondi AArrondi,
                                                               uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // Kind, coefficient and rounding are tested together before the record is built. The two numbers
  // are not tested here.
  ExigerValeurs(EstGenreHistoriqueValide(AGenreRessourceHistorique) && EstCoefficientValide(ACoefficient) &&
                EstArrondiValide(AArrondi));
  TXiRelationHistoriqueRessourcePeriodeNotation* relations = BaseXiKC()->XiRelationHistoriqueRessourcePeriodeNotation();
  TypeRelationHistoriqueRessourcePeriodeNotation r;
  relations->InitialiserArticle(r);
  r.NumeroRessource = ANumeroRessource;
  r.GenreRessourceHistorique = AGenreRessourceHistorique;
  // The relation stores the period's number but not its year; code that needs the year, such as
  // the deletion of a resource-student relation, asks the period for it.
  r.NumeroPeriodeNotationHistorique = ANumeroPeriodeNotationHistorique;
  r.Coefficient = ACoefficient;
  r.Arrondi = AArrondi;
  ANumeroCree = relations->Creer(r);
}

void TServiceRelationHistoriqueRessourcePeriodeNotation::ModifierRessource(
    uint32_t ANumeroRelationHistoriqueRessourcePeriodeNotation, uint32_t ANumeroRessource,
    TypeGenreTableHistorique AGenreRessourceHistorique) {
  ModifierRessourceHistorique(*BaseXiKC()->XiRelationHistoriqueRessourcePeriodeNotation(),
                              ANumeroRelationHistoriqueRessourcePeriodeNotation, ANumeroRessource,
                              AGenreRessourceHistorique);
}

Intf<IResultat> TServiceRelationHistoriqueRessourcePeriodeNotation::Supprimer(
    std::span<const uint32_t> ANumerosRelationsHistoriquesRessourcePeriodeNotation,
    TypeOptionOperationTableau AOption) {
  // Removes the link alone. The period is not deleted here even if this was its last resource;
  // that follow-up belongs to the deletions of resources and of resource-student relations.
  return SupprimerRelations(*this, BaseXiKC()->XiRelationHistoriqueRessourcePeriodeNotation(),
                            ANumerosRelationsHistoriquesRessourcePeriodeNotation, AOption);
}

// --- period-module relations

void TServiceRelationHistoriquePeriodeNotationModuleNotation::DeclarerService() {
  DeclarerServiceMetier<IServiceRelationHistoriquePeriodeNotationModuleNotation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiRelationHistoriquePeriodeNotationModuleNotation* relations =
        b->XiRelationHistoriquePeriodeNotationModuleNotation();
    // The parameters are called ANumeroModuleNotation and ANumeroPeriodeNotation, without
    // "Historique", yet they are numbers of the history tables, as the tables declared here show.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroModuleNotation", b->XiModuleNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroPeriodeNotation", b->XiPeriodeNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", relations);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosHistoriquesPeriodeNotationModuleNotation.Elements",
                                      relations);
  });
}

void TServiceRelationHistoriquePeriodeNotationModuleNotation::Creer(int32_t AAnnee, uint32_t ANumeroModuleNotation,
                                                                    uint32_t ANumeroPeriodeNotation,
                                                                    TypeArrondi AArrondiEleve,
                                                                    TypeArrondi AArrondiGeneral,
                                                                    uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // The two roundings are independent, one stored as ArrondiEleve and the other as ArrondiGeneral,
  // and either one out of range refuses the creation.
  ExigerValeurs(EstArrondiValide(AArrondiEleve) && EstArrondiValide(AArrondiGeneral));
  TXiRelationHistoriquePeriodeNotationModuleNotation* relations =
      BaseXiKC()->XiRelationHistoriquePeriodeNotationModuleNotation();
  TypeRelationHistoriquePeriodeNotationModuleNotation r;
  relations->InitialiserArticle(r);
  r.Annee = AAnnee;
  r.NumeroModuleNotationHistorique = ANumeroModuleNotation;
  r.NumeroPeriodeNotationHistorique = ANumeroPeriodeNotation;
  r.ArrondiEleve = AArrondiEleve;
  r.ArrondiGeneral = AArrondiGeneral;
  ANumeroCree = relations->Creer(r);
}

Intf<IResultat> TServiceRelationHistoriquePeriodeNotationModuleNotation::Supprimer(
    std::span<const uint32_t> ANumerosHistoriquesPeriodeNotationModuleNotation, TypeOptionOperationTableau AOption) {
  // Module and period both remain; only the record joining them goes.
  return SupprimerRelations(*this, BaseXiKC()->XiRelationHistoriquePeriodeNotationModuleNotation(),
                            ANumerosHistoriquesPeriodeNotationModuleNotation, AOption);
}

// --- period-service relations

void TServiceRelationHistoriquePeriodeNotationServiceNotation::DeclarerService() {
  DeclarerServiceMetier<IServiceRelationHistoriquePeriodeNotationServiceNotation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiRelationHistoriquePeriodeNotationServiceNotation* relations =
        b->XiRelationHistoriquePeriodeNotationServiceNotation();
    // As with the period-module relations, the shorter parameter names refer to the history tables
    // of marking services and periods.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroServiceNotation", b->XiServiceNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroPeriodeNotation", b->XiPeriodeNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", relations);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumerosHistoriquesPeriodeNotationServiceNotation.Elements",
                                      relations);
  });
}

void TServiceRelationHistoriquePeriodeNotationServiceNotation::Creer(uint32_t ANumeroServiceNotation,
                                                                     uint32_t ANumeroPeriodeNotation,
                                                                     uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  TXiRelationHistoriquePeriodeNotationServiceNotation* relations =
      b->XiRelationHistoriquePeriodeNotationServiceNotation();
  TypeRelationHistoriquePeriodeNotationServiceNotation r;
  relations->InitialiserArticle(r);
  // Two numbers are all the caller gives, so there is no kind, coefficient or rounding to test.
  // The third field, set below, is looked up from the period and not received, which keeps a
  // caller from pairing a period with another calendar.
  r.NumeroServiceNotationHistorique = ANumeroServiceNotation;
  r.NumeroPeriodeNotationHistorique = ANumeroPeriodeNotation;
  // The relation keeps the calendar of its period.
  r.NumeroCalendrierNotationHistorique = b->XiPeriodeNotationHistorique()->GetCalendrier(ANumeroPeriodeNotation);
  ANumeroCree = relations->Creer(r);
}

Intf<IResultat> TServiceRelationHistoriquePeriodeNotationServiceNotation::Supprimer(
    std::span<const uint32_t> ANumerosHistoriquesPeriodeNotationServiceNotation, TypeOptionOperationTableau AOption) {
  // The marking service and the period are left in place, even when nothing else links them.
  return SupprimerRelations(*this, BaseXiKC()->XiRelationHistoriquePeriodeNotationServiceNotation(),
                            ANumerosHistoriquesPeriodeNotationServiceNotation, AOption);
}

// --- service-module relations

void TServiceRelationHistoriqueServiceNotationModuleNotation::DeclarerService() {
  DeclarerServiceMetier<IServiceRelationHistoriqueServiceNotationModuleNotation>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiRelationHistoriqueServiceNotationModuleNotation* relations =
        b->XiRelationHistoriqueServiceNotationModuleNotation();
    // Here the parameter names do carry "Historique", unlike those of the two services above. The
    // strings have to follow each interface's own spelling.
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroServiceNotationHistorique",
                                      b->XiServiceNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroModuleNotationHistorique",
                                      b->XiModuleNotationHistorique());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", relations);
    DefinirSerialisateurNumeroArticle(info, "Supprimer",
                                      "ANumerosRelationsHistoriquesServiceNotationModuleNotation.Elements", relations);
  });
}

void TServiceRelationHistoriqueServiceNotationModuleNotation::Creer(uint32_t ANumeroServiceNotationHistorique,
                                                                    uint32_t ANumeroModuleNotationHistorique,
                                                                    uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiRelationHistoriqueServiceNotationModuleNotation* relations =
      BaseXiKC()->XiRelationHistoriqueServiceNotationModuleNotation();
  TypeRelationHistoriqueServiceNotationModuleNotation r;
  relations->InitialiserArticle(r);
  r.NumeroServiceNotationHistorique = ANumeroServiceNotationHistorique;
  // The order set below is the number of relations the module has before this one is created: 0
  // for the first service, 3 when three are already there. The count must therefore be taken
  // before Creer, or the new relation would count itself.
  r.NumeroModuleNotationHistorique = ANumeroModuleNotationHistorique;
  // Last in its module.
  r.Ordre = static_cast<uint32_t>(relations->GetRelationsDuModule(ANumeroModuleNotationHistorique).size());
  ANumeroCree = relations->Creer(r);
}

Intf<IResultat> TServiceRelationHistoriqueServiceNotationModuleNotation::Supprimer(
    std::span<const uint32_t> ANumerosRelationsHistoriquesServiceNotationModuleNotation,
    TypeOptionOperationTableau AOption) {
  // A marking service taken out of its last module by this operation stays in the base. It is the
  // deletion of the module itself that removes a service left without one.
  return SupprimerRelations(*this, BaseXiKC()->XiRelationHistoriqueServiceNotationModuleNotation(),
                            ANumerosRelationsHistoriquesServiceNotationModuleNotation, AOption);
}

}  // namespace kc
