/*
 * Sets up the yearly history tables of grading (modules, periods, memberships, averages and the
 * relations between them) and answers queries over them. Each _Base constructor stores the tables
 * it is given and declares the indexes; DeclarerReferencements ties the number fields to other
 * tables, and the derived classes do the querying. A query fills a key record and either lists the
 * numbers that match the leading fields of an index or looks up one number by the whole key.
 * Pupils and resources are named by a genre and a number together, because the number may belong
 * to a current or to a history table.
 */
#include "model/HistoriqueNotes.h"

#include "app/EnsembleInteger.h"
#include "core/xi/Listes.h"
#include "model/ServicesNotation.h"

namespace kc {

namespace {

// A reference by genre of a history table: the number names a current or a
// history record through the base's genre map of TypeGenreTableHistorique.
void ReferenceParGenre(TXiClientServeur_& table, const char* champGenre, const char* champNumero) {
  // Takes field names, not a table: the genre field of the record decides where its number points,
  // so changing one field without the other redirects the reference.
  table.DeclarerReferencementParGenre(InfoType<TGH>(), false, false, champGenre, champNumero);
}

}  // namespace

// --- history resources

TypeGenreRessource TXiRessourceHistorique::GetGenre(uint32_t ressource) const {
  const TypeRessourceHistorique* r = Donnees(ressource);
  // A number without a record is reported as a class, so a caller cannot tell the two cases apart
  // from this result.
  return r ? r->Genre : TypeGenreRessource::Classe;
}

// --- history modules

using TMH = TypeModuleNotationHistorique;

// The tables are kept as plain pointers and nothing here frees them, so they must stay valid for
// as long as this table uses them.
TXiModuleNotationHistorique_Base::TXiModuleNotationHistorique_Base(TParametresNotation* notation,
                                                                   TXiRessource* ressources,
                                                                   TXiRessourceHistorique* ressourcesHistorique)
    : FNotation(notation), FRessources(ressources), FRessourcesHistorique(ressourcesHistorique) {
  // This key and the next both start with the year, the genre and the number; they differ in the
  // last field, the rank here and the label there.
  FIndexAnneeRessourceOrdre = DeclarerIndex(true, {"Annee", "GenreRessourceHistorique", "NumeroRessource", "Ordre"});
  FIndexAnneeRessourceLibelle =
      DeclarerIndex(true, {"Annee", "GenreRessourceHistorique", "NumeroRessource", "Libelle"});
  // Without the year in front, this key serves the search across all years. The two others cannot,
  // since their leading field is Annee.
  FIndexRessource = DeclarerIndex(false, {"GenreRessourceHistorique", "NumeroRessource"});
}

void TXiModuleNotationHistorique_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  ReferenceParGenre(*this, "GenreRessourceHistorique", "NumeroRessource");
}

std::vector<uint32_t> TXiModuleNotationHistorique::GetModulesDeRessource(uint32_t ressource, TGH genre) {
  TMH cle;
  cle.GenreRessourceHistorique = genre;
  cle.NumeroRessource = ressource;
  // The 2 is the count of leading index fields to match, the two filled above. It must follow the
  // declaration if the index gains a field in front.
  return FIndexRessource->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiModuleNotationHistorique::GetModulesDeRessourcePourAnnee(int32_t annee, uint32_t ressource,
                                                                                  TGH genre) {
  TMH cle;
  cle.Annee = annee;
  cle.GenreRessourceHistorique = genre;
  cle.NumeroRessource = ressource;
  // Three leading fields are matched and Libelle is left open. For year 2021 and resource 12, a
  // module of 2020 stays out, and so does one of a resource 12 of another genre.
  return FIndexAnneeRessourceLibelle->ListeNumeros(cle, 3);
}

// --- history periods

using TPH = TypePeriodeNotationHistorique;

TXiPeriodeNotationHistorique_Base::TXiPeriodeNotationHistorique_Base(TXiCalendrierNotationHistorique* calendriers)
    : FCalendriers(calendriers) {
  FIndexAnneeLibelle = DeclarerIndex(true, {"Annee", "Libelle"});
  // The calendar comes first so that the periods of one calendar can be listed from this key; the
  // start date follows, then the label for periods that begin on the same day.
  FIndexCalendrierDateLibelle = DeclarerIndex(false, {"NumeroCalendrierNotationHistorique", "DateDebut", "Libelle"});
}

void TXiPeriodeNotationHistorique_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCalendrierNotationHistorique", FCalendriers, true);
}

std::vector<uint32_t> TXiPeriodeNotationHistorique::GetPeriodesDuCalendrier(uint32_t calendrier) {
  // The member given here has to be the first field of the index, as the search uses that single
  // value.
  return FIndexCalendrierDateLibelle->ListeNumerosDe(&TPH::NumeroCalendrierNotationHistorique, calendrier);
}

int32_t TXiPeriodeNotationHistorique::GetAnnee(uint32_t periode) const {
  const TPH* p = Donnees(periode);
  // 0 stands for a period without a record, which lets GetPeriodesDeRessourcePourAnnee ask for the
  // year without testing the number first.
  return p ? p->Annee : 0;
}

uint32_t TXiPeriodeNotationHistorique::GetCalendrier(uint32_t periode) const {
  const TPH* p = Donnees(periode);
  // As with the year, 0 means that the period was not found; a period whose calendar field is 0
  // gives the same answer.
  return p ? p->NumeroCalendrierNotationHistorique : 0;
}

// --- who belonged to which resource

using TRRE = TypeRelationHistoriqueRessourceEleve;

TXiRelationHistoriqueRessourceEleve_Base::TXiRelationHistoriqueRessourceEleve_Base(
    TXiEleve* eleves, TXiEleveHistorique* elevesHistorique, TXiRessource* ressources,
    TXiRessourceHistorique* ressourcesHistorique)
    : FEleves(eleves),
      FElevesHistorique(elevesHistorique),
      FRessources(ressources),
      FRessourcesHistorique(ressourcesHistorique) {
  // Each genre stands just before its number, since the same number under two genres names two
  // different records. The year and the resource lead, which is what
  // GetRelationsDeRessourcePourAnnee matches.
  FIndexAnneeRessourceEleve = DeclarerIndex(
      true, {"Annee", "GenreRessourceHistorique", "NumeroRessource", "GenreEleveHistorique", "NumeroEleve"});
  // This index and the next leave the year out, to find the relations of a pupil or of a resource
  // through all years.
  FIndexEleve = DeclarerIndex(false, {"GenreEleveHistorique", "NumeroEleve"});
  FIndexRessource = DeclarerIndex(false, {"GenreRessourceHistorique", "NumeroRessource"});
}

void TXiRelationHistoriqueRessourceEleve_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // The pupil and the resource have separate genre fields, so the two sides of one relation can
  // point to different kinds of table.
  ReferenceParGenre(*this, "GenreEleveHistorique", "NumeroEleve");
  ReferenceParGenre(*this, "GenreRessourceHistorique", "NumeroRessource");
}

std::vector<uint32_t> TXiRelationHistoriqueRessourceEleve::GetRelationsDeEleve(uint32_t eleve, TGH genre) {
  TRRE cle;
  cle.GenreEleveHistorique = genre;
  cle.NumeroEleve = eleve;
  // Relations of every year are returned; GetAnnee gives the year of each.
  return FIndexEleve->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiRelationHistoriqueRessourceEleve::GetRelationsDeRessource(uint32_t ressource, TGH genre) {
  TRRE cle;
  cle.GenreRessourceHistorique = genre;
  cle.NumeroRessource = ressource;
  return FIndexRessource->ListeNumeros(cle, 2);
}

int32_t TXiRelationHistoriqueRessourceEleve::GetAnnee(uint32_t relation) const {
  const TRRE* r = Donnees(relation);
  return r ? r->Annee : 0;
}

std::vector<uint32_t> TXiRelationHistoriqueRessourceEleve::GetRelationsDeRessourcePourAnnee(int32_t annee,
                                                                                            uint32_t ressource,
                                                                                            TGH genre) {
  TRRE cle;
  cle.Annee = annee;
  cle.GenreRessourceHistorique = genre;
  cle.NumeroRessource = ressource;
  // The match stops before the pupil fields, so the list can mix pupils of several genres;
  // GetElevesDeRessourcePourAnnee separates them.
  return FIndexAnneeRessourceEleve->ListeNumeros(cle, 3);
}

std::vector<int32_t> TXiRelationHistoriqueRessourceEleve::GetAnneesDeRessource(uint32_t ressource, TGH genre) {
  TypeEnsembleInteger annees;
  // The numbers come from this table's own index, which is why Donnees is dereferenced without a
  // test. The set keeps a year once: relations of 2019, 2020 and 2020 give 2019 and 2020.
  for (uint32_t n : GetRelationsDeRessource(ressource, genre)) annees.Add(Donnees(n)->Annee);
  return annees.Items();
}

std::vector<uint32_t> TXiRelationHistoriqueRessourceEleve::GetElevesDeRessourcePourAnnee(int32_t annee,
                                                                                         uint32_t ressource,
                                                                                         TGH genreRessource,
                                                                                         TGH genreEleve) {
  TypeEnsembleCardinal eleves;
  // NumeroEleve alone does not identify a pupil, so the genre is checked before it is dropped from
  // the result. If the relations name pupil 5 under the wanted genre and pupil 8 under another,
  // only 5 is returned; a caller that wants both genres has to ask once for each.
  for (uint32_t n : GetRelationsDeRessourcePourAnnee(annee, ressource, genreRessource))
    if (const TRRE* r = Donnees(n); r->GenreEleveHistorique == genreEleve) eleves.Add(r->NumeroEleve);
  return eleves.Items();
}

// --- history averages

using TMoy = TypeMoyenneHistorique;

TXiMoyenneHistorique_Base::TXiMoyenneHistorique_Base(TParametresNotation* notation,
                                                     TXiPeriodeNotationHistorique* periodes,
                                                     TXiRelationHistoriqueRessourceEleve* relations,
                                                     TXiServiceNotationHistorique* services)
    : FNotation(notation), FPeriodes(periodes), FRelations(relations), FServices(services) {
  // The complete key of an average, searched by GetMoyenne. The three indexes after it are needed
  // because a period, a relation or a service alone is not a leading part of this key.
  FIndexAnneeServicePeriodeRelation =
      DeclarerIndex(true, {"Annee", "NumeroServiceNotationHistorique", "NumeroPeriodeNotationHistorique",
                           "NumeroRelationHistoriqueRessourceEleve"});
  FIndexPeriode = DeclarerIndex(false, {"NumeroPeriodeNotationHistorique"});
  FIndexRelation = DeclarerIndex(false, {"NumeroRelationHistoriqueRessourceEleve"});
  FIndexService = DeclarerIndex(false, {"NumeroServiceNotationHistorique"});
}

void TXiMoyenneHistorique_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroPeriodeNotationHistorique", FPeriodes, false);
  // No reference by genre is needed in this table: the membership relation carries the genres, and
  // an average reaches its pupil and its resource through it.
  DeclarerReferencement("NumeroRelationHistoriqueRessourceEleve", FRelations, false);
  DeclarerReferencement("NumeroServiceNotationHistorique", FServices, false);
}

uint32_t TXiMoyenneHistorique::GetMoyenne(int32_t annee, uint32_t service, uint32_t periode, uint32_t relation) {
  TMoy cle;
  cle.Annee = annee;
  cle.NumeroServiceNotationHistorique = service;
  cle.NumeroPeriodeNotationHistorique = periode;
  cle.NumeroRelationHistoriqueRessourceEleve = relation;
  // The search uses the whole key, so all four fields must be filled. The year counts too: the
  // right service, period and relation given with another year do not find the average.
  return FIndexAnneeServicePeriodeRelation->ChercherNumero(cle);
}

std::vector<uint32_t> TXiMoyenneHistorique::GetMoyennesDePeriode(uint32_t periode) {
  return FIndexPeriode->ListeNumerosDe(&TMoy::NumeroPeriodeNotationHistorique, periode);
}

std::vector<uint32_t> TXiMoyenneHistorique::GetMoyennesDeRelation(uint32_t relation) {
  return FIndexRelation->ListeNumerosDe(&TMoy::NumeroRelationHistoriqueRessourceEleve, relation);
}

std::vector<uint32_t> TXiMoyenneHistorique::GetMoyennesDeService(uint32_t service) {
  return FIndexService->ListeNumerosDe(&TMoy::NumeroServiceNotationHistorique, service);
}

// --- modules in periods

using TRPMH = TypeRelationHistoriquePeriodeNotationModuleNotation;

TXiRelationHistoriquePeriodeNotationModuleNotation_Base::TXiRelationHistoriquePeriodeNotationModuleNotation_Base(
    TXiCalendrierNotationHistorique* calendriers, TXiModuleNotationHistorique* modules,
    TXiPeriodeNotationHistorique* periodes)
    : FCalendriers(calendriers), FModules(modules), FPeriodes(periodes) {
  // With the period first, this key also lists all the modules of a period. The module comes
  // second and so needs its own index, declared below.
  FIndexPeriodeModule =
      DeclarerIndex(true, {"NumeroPeriodeNotationHistorique", "NumeroModuleNotationHistorique"});
  FIndexCalendrier = DeclarerIndex(false, {"NumeroCalendrierNotationHistorique"});
  FIndexModule = DeclarerIndex(false, {"NumeroModuleNotationHistorique"});
}

void TXiRelationHistoriquePeriodeNotationModuleNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCalendrierNotationHistorique", FCalendriers, true);
  DeclarerReferencement("NumeroModuleNotationHistorique", FModules, true);
  DeclarerReferencement("NumeroPeriodeNotationHistorique", FPeriodes, true);
}

std::vector<uint32_t> TXiRelationHistoriquePeriodeNotationModuleNotation::GetRelationsDeLaPeriode(uint32_t periode) {
  return FIndexPeriodeModule->ListeNumerosDe(&TRPMH::NumeroPeriodeNotationHistorique, periode);
}

std::vector<uint32_t> TXiRelationHistoriquePeriodeNotationModuleNotation::GetRelationsDuModule(uint32_t module) {
  // These are relation numbers, not period numbers; the period has to be read from each record.
  return FIndexModule->ListeNumerosDe(&TRPMH::NumeroModuleNotationHistorique, module);
}

// --- services in periods

using TRPSH = TypeRelationHistoriquePeriodeNotationServiceNotation;

TXiRelationHistoriquePeriodeNotationServiceNotation_Base::TXiRelationHistoriquePeriodeNotationServiceNotation_Base(
    TXiCalendrierNotationHistorique* calendriers, TXiPeriodeNotationHistorique* periodes,
    TXiServiceNotationHistorique* services)
    : FCalendriers(calendriers), FPeriodes(periodes), FServices(services) {
  // The same layout as for the modules: the period is matched as the leading field, while searches
  // by service go through FIndexService.
  FIndexPeriodeService =
      DeclarerIndex(true, {"NumeroPeriodeNotationHistorique", "NumeroServiceNotationHistorique"});
  FIndexCalendrier = DeclarerIndex(false, {"NumeroCalendrierNotationHistorique"});
  FIndexService = DeclarerIndex(false, {"NumeroServiceNotationHistorique"});
}

void TXiRelationHistoriquePeriodeNotationServiceNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCalendrierNotationHistorique", FCalendriers, true);
  DeclarerReferencement("NumeroPeriodeNotationHistorique", FPeriodes, true);
  DeclarerReferencement("NumeroServiceNotationHistorique", FServices, false);
}

std::vector<uint32_t> TXiRelationHistoriquePeriodeNotationServiceNotation::GetRelationsDeLaPeriode(uint32_t periode) {
  return FIndexPeriodeService->ListeNumerosDe(&TRPSH::NumeroPeriodeNotationHistorique, periode);
}

std::vector<uint32_t> TXiRelationHistoriquePeriodeNotationServiceNotation::GetRelationsDuService(uint32_t service) {
  return FIndexService->ListeNumerosDe(&TRPSH::NumeroServiceNotationHistorique, service);
}

// --- resources in periods

using TRRPH = TypeRelationHistoriqueRessourcePeriodeNotation;

TXiRelationHistoriqueRessourcePeriodeNotation_Base::TXiRelationHistoriqueRessourcePeriodeNotation_Base(
    TXiCalendrierNotationHistorique* calendriers, TXiPeriodeNotationHistorique* periodes, TXiRessource* ressources,
    TXiRessourceHistorique* ressourcesHistorique)
    : FCalendriers(calendriers),
      FPeriodes(periodes),
      FRessources(ressources),
      FRessourcesHistorique(ressourcesHistorique) {
  // One key for two uses: GetRelation matches all three fields, GetRelationsDeRessource only the
  // genre and the number.
  FIndexRessourcePeriode =
      DeclarerIndex(true, {"GenreRessourceHistorique", "NumeroRessource", "NumeroPeriodeNotationHistorique"});
  // The genre is not part of this key, so entries of a current and of a history resource with the
  // same number sit together in it.
  FIndexRessourceCalendrier = DeclarerIndex(false, {"NumeroRessource", "NumeroCalendrierNotationHistorique"});
  FIndexCalendrier = DeclarerIndex(false, {"NumeroCalendrierNotationHistorique"});
  FIndexPeriode = DeclarerIndex(false, {"NumeroPeriodeNotationHistorique"});
}

void TXiRelationHistoriqueRessourcePeriodeNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCalendrierNotationHistorique", FCalendriers, true);
  DeclarerReferencement("NumeroPeriodeNotationHistorique", FPeriodes, false);
  ReferenceParGenre(*this, "GenreRessourceHistorique", "NumeroRessource");
}

uint32_t TXiRelationHistoriqueRessourcePeriodeNotation::GetRelation(TGH genre, uint32_t ressource, uint32_t periode) {
  TRRPH cle;
  cle.GenreRessourceHistorique = genre;
  cle.NumeroRessource = ressource;
  cle.NumeroPeriodeNotationHistorique = periode;
  return FIndexRessourcePeriode->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationHistoriqueRessourcePeriodeNotation::GetRelationsDeRessource(uint32_t ressource,
                                                                                            TGH genre) {
  TRRPH cle;
  cle.GenreRessourceHistorique = genre;
  cle.NumeroRessource = ressource;
  return FIndexRessourcePeriode->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiRelationHistoriqueRessourcePeriodeNotation::GetRelationsDeLaPeriode(uint32_t periode) {
  return FIndexPeriode->ListeNumerosDe(&TRRPH::NumeroPeriodeNotationHistorique, periode);
}

std::vector<uint32_t> TXiRelationHistoriqueRessourcePeriodeNotation::GetPeriodesDeRessource(uint32_t ressource,
                                                                                           TGH genre) {
  // TH_Promo sends the number to the current resources, any other genre to the history ones. The
  // number means nothing without the genre: asked of the wrong table, it could give the genre of
  // an unrelated resource.
  const TypeGenreRessource nature =
      genre == TGH::TH_Promo ? FRessources->GetGenre(ressource) : FRessourcesHistorique->GetGenre(ressource);
  // Only a class gets periods from here; a teacher, group, TD, option or room gets an empty list
  // even when relations exist for it. A history number without a record passes this test, since
  // GetGenre answers Classe for it, and its relations then decide.
  if (nature != TypeGenreRessource::Classe) return {};
  TypeEnsembleCardinal periodes;
  for (uint32_t n : GetRelationsDeRessource(ressource, genre)) periodes.Add(Donnees(n)->NumeroPeriodeNotationHistorique);
  return periodes.Items();
}

std::vector<uint32_t> TXiRelationHistoriqueRessourcePeriodeNotation::GetPeriodesDeRessourcePourAnnee(
    int32_t annee, uint32_t ressource, TGH genre) {
  std::vector<uint32_t> periodes = GetPeriodesDeRessource(ressource, genre);
  // The year is read from the period itself. If the class has period 3 in 2020 and period 4 in
  // 2021, asking for 2021 leaves 4. A period without a record counts as year 0 and so drops out
  // for any other year.
  std::erase_if(periodes, [&](uint32_t p) { return FPeriodes->GetAnnee(p) != annee; });
  return periodes;
}

// --- services in modules

using TRSMH = TypeRelationHistoriqueServiceNotationModuleNotation;

TXiRelationHistoriqueServiceNotationModuleNotation_Base::TXiRelationHistoriqueServiceNotationModuleNotation_Base(
    TXiModuleNotationHistorique* modules, TXiServiceNotationHistorique* services)
    : FModules(modules), FServices(services) {
  // The module leads and the rank follows, so GetRelationsDuModule can match the module alone in a
  // key that also holds the order of its services.
  FIndexModuleOrdre = DeclarerIndex(true, {"NumeroModuleNotationHistorique", "Ordre"});
  // The service leads here, which serves GetRelation with both fields and GetRelationsDuService
  // with the first one.
  FIndexServiceModule = DeclarerIndex(true, {"NumeroServiceNotationHistorique", "NumeroModuleNotationHistorique"});
}

void TXiRelationHistoriqueServiceNotationModuleNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroModuleNotationHistorique", FModules, false);
  DeclarerReferencement("NumeroServiceNotationHistorique", FServices, false);
}

uint32_t TXiRelationHistoriqueServiceNotationModuleNotation::GetRelation(uint32_t service, uint32_t module) {
  TRSMH cle;
  cle.NumeroServiceNotationHistorique = service;
  cle.NumeroModuleNotationHistorique = module;
  return FIndexServiceModule->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationHistoriqueServiceNotationModuleNotation::GetRelationsDuModule(uint32_t module) {
  return FIndexModuleOrdre->ListeNumerosDe(&TRSMH::NumeroModuleNotationHistorique, module);
}

std::vector<uint32_t> TXiRelationHistoriqueServiceNotationModuleNotation::GetRelationsDuService(uint32_t service) {
  return FIndexServiceModule->ListeNumerosDe(&TRSMH::NumeroServiceNotationHistorique, service);
}

std::vector<uint32_t> TXiRelationHistoriqueServiceNotationModuleNotation::GetServicesDuModule(uint32_t module) {
  // Works in two steps: the relations of the module are listed, then the service number is taken
  // from each. GetModulesDuService does the same from the other side.
  return NumerosDe(*this, GetRelationsDuModule(module), &TRSMH::NumeroServiceNotationHistorique);
}

std::vector<uint32_t> TXiRelationHistoriqueServiceNotationModuleNotation::GetModulesDuService(uint32_t service) {
  return NumerosDe(*this, GetRelationsDuService(service), &TRSMH::NumeroModuleNotationHistorique);
}

}  // namespace kc
