/*
 * Keeps mark services, their parent links, the mark kinds they use and the modules that group
 * them, as tables of numbered records that refer to one another by number. The constructors
 * declare the indexes, and DeclarerReferencements ties number fields to the tables they point
 * into. A single lookup fills a key record and searches an index, with 0 for nothing found. A list
 * takes the index entries that share the leading fields, and NumerosDe then swaps relation numbers
 * for the numbers at the other end. New services and modules take their ECTS threshold from the
 * marking scale.
 */
#include "model/ServicesNotation.h"

#include "model/ArithmetiqueNotes.h"

namespace kc {

uint16_t DemiBaremeNotation(TParametresNotation* notation) {
  if (!notation) return 0;
  // The shift by 8 gives the scale 8 fractional bits, the form in which 0x0100 is 1.00. A scale of
  // 20 becomes 5120, and half of it is 2560, which reads as 10.00. The widening to 32 bits comes
  // before the shift, and the narrowing only after the division.
  return static_cast<uint16_t>(DiviserNote(static_cast<uint32_t>(notation->GetBaremeNotation()) << 8, 2));
}

// --- mark services

TXiServiceNotation_Base::TXiServiceNotation_Base(TParametresNotation* notation, TXiMatiere* matieres)
    : FNotation(notation), FMatieres(matieres) {
  // Not unique, because several services may mark the same subject.
  FIndexMatiere = DeclarerIndex(false, {"NumeroMatiere"});
}

void TXiServiceNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroMatiere", FMatieres, false);
}

void TXiServiceNotation::InitialiserArticle(TypeServiceNotation& record) {
  TXiServiceNotation_Base::InitialiserArticle(record);
  record.AvecParamParDefaut = true;
  // The values follow the declaration order of the options structure, so the single false falls on
  // AppreciationParSousService. Reordering the fields of that structure would move it to another
  // option without a compile error.
  record.OptionsBulletin = {true, true, true, false, true, true, true};
  record.MoyenneEliminatoireECTS = PasEncoreNote;
  // Taken from the scale as it stands when the record is initialised. The record stores the
  // result, not a link to the scale.
  record.MoyenneSeuilECTS = DemiBaremeNotation(FNotation);
}

std::vector<uint32_t> TXiServiceNotation::GetServicesDeMatiere(uint32_t matiere) {
  return FIndexMatiere->ListeNumerosDe(&TypeServiceNotation::NumeroMatiere, matiere);
}

uint32_t TXiServiceNotation::GetNumeroMatiere(uint32_t service) const {
  const TypeServiceNotation* s = Donnees(service);
  return s ? s->NumeroMatiere : 0;
}

int32_t TXiServiceNotation::GetNombrePointsECTS(uint32_t service) const {
  const TypeServiceNotation* s = Donnees(service);
  return s ? s->NombrePointsECTS : 0;
}

uint16_t TXiServiceNotation::GetMoyenneSeuilECTS(uint32_t service) const {
  const TypeServiceNotation* s = Donnees(service);
  return s ? s->MoyenneSeuilECTS : 0;
}

// --- sub-services

TXiRelationServicesNotation_Base::TXiRelationServicesNotation_Base(TXiServiceNotation* services) : FServices(services) {
  // Uniqueness on the sub-service alone is what limits it to one parent.
  FIndexFils = DeclarerIndex(true, {"NumeroFils"});
  // With the parent as leading field, this index serves both the search for an exact pair and the
  // list of one parent's sub-services.
  FIndexPereFils = DeclarerIndex(true, {"NumeroPere", "NumeroFils"});
}

void TXiRelationServicesNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // Both ends of the relation point into the same services table.
  DeclarerReferencement("NumeroFils", FServices, false);
  DeclarerReferencement("NumeroPere", FServices, false);
}

uint32_t TXiRelationServicesNotation::GetRelationDuSousService(uint32_t fils) {
  TypeRelationServicesNotation cle;
  cle.NumeroFils = fils;
  return FIndexFils->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationServicesNotation::GetRelationsDuServicePere(uint32_t pere) {
  return FIndexPereFils->ListeNumerosDe(&TypeRelationServicesNotation::NumeroPere, pere);
}

std::vector<uint32_t> TXiRelationServicesNotation::GetSousServices(uint32_t pere) {
  // NumerosDe reads each record without testing for null, so it must be given numbers of existing
  // relations. Here they come straight from an index of this same table.
  return NumerosDe(*this, GetRelationsDuServicePere(pere), &TypeRelationServicesNotation::NumeroFils);
}

uint32_t TXiRelationServicesNotation::GetRelation(uint32_t pere, uint32_t fils) {
  TypeRelationServicesNotation cle;
  cle.NumeroPere = pere;
  cle.NumeroFils = fils;
  return FIndexPereFils->ChercherNumero(cle);
}

uint32_t TXiRelationServicesNotation::GetServicePere(uint32_t fils) {
  // A service without a parent gives relation 0, for which no record is found, so the two steps
  // need only one test.
  const TypeRelationServicesNotation* r = Donnees(GetRelationDuSousService(fils));
  return r ? r->NumeroPere : 0;
}

// --- kinds of a service

TXiRelationServiceNotationGenreNotation_Base::TXiRelationServiceNotationGenreNotation_Base(TXiGenreNotation* genres,
                                                                                           TXiServiceNotation* services)
    : FGenres(genres), FServices(services) {
  // A service uses a given kind at most once, so the pair identifies the relation and its default
  // flag.
  FIndexServiceGenre = DeclarerIndex(true, {"NumeroServiceNotation", "NumeroGenreNotation"});
  FIndexGenre = DeclarerIndex(false, {"NumeroGenreNotation"});
}

void TXiRelationServiceNotationGenreNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroGenreNotation", FGenres, false);
  DeclarerReferencement("NumeroServiceNotation", FServices, false);
}

uint32_t TXiRelationServiceNotationGenreNotation::GetRelation(uint32_t service, uint32_t genre) {
  TypeRelationServiceNotationGenreNotation cle;
  cle.NumeroServiceNotation = service;
  cle.NumeroGenreNotation = genre;
  return FIndexServiceGenre->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationServiceNotationGenreNotation::GetRelationsDuService(uint32_t service) {
  return FIndexServiceGenre->ListeNumerosDe(&TypeRelationServiceNotationGenreNotation::NumeroServiceNotation, service);
}

std::vector<uint32_t> TXiRelationServiceNotationGenreNotation::GetGenresDuService(uint32_t service) {
  return NumerosDe(*this, GetRelationsDuService(service), &TypeRelationServiceNotationGenreNotation::NumeroGenreNotation);
}

bool TXiRelationServiceNotationGenreNotation::EstDefaut(uint32_t relation) const {
  const TypeRelationServiceNotationGenreNotation* r = Donnees(relation);
  return r && r->Defaut;
}

bool TXiRelationServiceNotationGenreNotation::EstGenreParDefaut(uint32_t service, uint32_t genre) {
  // A kind that the service does not use gives relation 0, and EstDefaut answers false for it.
  return EstDefaut(GetRelation(service, genre));
}

uint32_t TXiRelationServiceNotationGenreNotation::GetGenreParDefaut(uint32_t service) {
  TypeEnsembleCardinal genres;
  // The loop below relies on ascending kind numbers. With kinds 3, 5 and 8 and only 5 flagged, it
  // tests 8, then 5, and returns 5; with 5 and 8 both flagged it returns 8.
  genres.AddNotSorted(GetGenresDuService(service));
  if (genres.Count() == 0) return 0;
  // From the highest kind down to the second; the lowest answers otherwise.
  for (int32_t k = genres.Count() - 1; k >= 1; --k)
    if (EstGenreParDefaut(service, genres[k])) return genres[k];
  // Reached without testing the flag of the lowest kind: with kinds 3, 5 and 8, the answer is 3
  // whether 3 is flagged or none is.
  return genres[0];
}

// --- marking modules

TXiModuleNotation_Base::TXiModuleNotation_Base(TParametresNotation* notation, TXiRessource* ressources)
    : FNotation(notation), FRessources(ressources) {
  FIndexRessourceOrdre = DeclarerIndex(true, {"NumeroRessource", "Ordre"});
  // The same name may occur in two resources, but not twice in one.
  FIndexRessourceLibelle = DeclarerIndex(true, {"NumeroRessource", "Libelle"});
}

void TXiModuleNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

std::vector<uint32_t> TXiModuleNotation_Base::GetModulesDeRessource(uint32_t ressource) {
  // Listing through the name index rather than the rank index is what gives the order by name.
  return FIndexRessourceLibelle->ListeNumerosDe(&TypeModuleNotation::NumeroRessource, ressource);
}

void TXiModuleNotation::InitialiserArticle(TypeModuleNotation& record) {
  TXiModuleNotation_Base::InitialiserArticle(record);
  // 256 in fixed point with 8 fractional bits, that is 1.00.
  record.Coefficient = 0x0100;
  record.MoyenneSeuilECTS = DemiBaremeNotation(FNotation);
}

uint32_t TXiModuleNotation::GetModuleParLibelle(uint32_t ressource, const std::string& libelle) {
  TypeModuleNotation cle;
  cle.NumeroRessource = ressource;
  cle.Libelle = libelle;
  return FIndexRessourceLibelle->ChercherNumero(cle);
}

void TXiModuleNotation::GetLibelle(uint32_t module, std::string& libelle) const {
  const TypeModuleNotation* m = Donnees(module);
  // Assigned in both cases, so that text already in the caller's string does not pass for the name
  // of a module that does not exist.
  libelle = m ? m->Libelle : std::string();
}

uint32_t TXiModuleNotation::GetNumeroRessource(uint32_t module) const {
  const TypeModuleNotation* m = Donnees(module);
  return m ? m->NumeroRessource : 0;
}

int32_t TXiModuleNotation::GetNombrePointsECTS(uint32_t module) const {
  const TypeModuleNotation* m = Donnees(module);
  return m ? m->NombrePointsECTS : 0;
}

// --- services in modules

TXiRelationServiceNotationModuleNotation_Base::TXiRelationServiceNotationModuleNotation_Base(
    TXiModuleNotation* modules, TXiServiceNotation* services)
    : FModules(modules), FServices(services) {
  // Ranks are unique per module and parent, so services under two different parents of one module
  // may both have rank 1.
  FIndexModulePereOrdre = DeclarerIndex(true, {"NumeroModuleNotation", "NumeroServicePere", "Ordre"});
  // A service appears at most once in a module, whatever its parent. This is why GetRelation and
  // GetOrdre need no parent.
  FIndexServiceModule = DeclarerIndex(true, {"NumeroServiceNotation", "NumeroModuleNotation"});
  FIndexPere = DeclarerIndex(false, {"NumeroServicePere"});
}

void TXiRelationServiceNotationModuleNotation_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroModuleNotation", FModules, false);
  DeclarerReferencement("NumeroServiceNotation", FServices, false);
  // The parent is the one reference here that may be 0, for a service at the top level, and the
  // one declared with true.
  DeclarerReferencement("NumeroServicePere", FServices, true);
}

uint32_t TXiRelationServiceNotationModuleNotation::GetRelationParOrdre(uint32_t module, uint32_t servicePere,
                                                                       uint32_t ordre) {
  TypeRelationServiceNotationModuleNotation cle;
  cle.NumeroModuleNotation = module;
  cle.NumeroServicePere = servicePere;
  cle.Ordre = ordre;
  return FIndexModulePereOrdre->ChercherNumero(cle);
}

uint32_t TXiRelationServiceNotationModuleNotation::GetRelation(uint32_t service, uint32_t module) {
  TypeRelationServiceNotationModuleNotation cle;
  cle.NumeroServiceNotation = service;
  cle.NumeroModuleNotation = module;
  return FIndexServiceModule->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationServiceNotationModuleNotation::GetRelationsDuService(uint32_t service) {
  using T = TypeRelationServiceNotationModuleNotation;
  return FIndexServiceModule->ListeNumerosDe(&T::NumeroServiceNotation, service);
}

std::vector<uint32_t> TXiRelationServiceNotationModuleNotation::GetModulesDuService(uint32_t service) {
  return NumerosDe(*this, GetRelationsDuService(service), &TypeRelationServiceNotationModuleNotation::NumeroModuleNotation);
}

std::vector<uint32_t> TXiRelationServiceNotationModuleNotation::GetServicesDuModule(uint32_t module) {
  using T = TypeRelationServiceNotationModuleNotation;
  // Only the module is fixed, so the index order of parent and rank shows through. If services 10
  // and 11 are at the top level with ranks 1 and 2, and 12 is under 10, the list is 10, 11, 12.
  return NumerosDe(*this, FIndexModulePereOrdre->ListeNumerosDe(&T::NumeroModuleNotation, module),
                   &T::NumeroServiceNotation);
}

std::vector<uint32_t> TXiRelationServiceNotationModuleNotation::GetRelationsDuModuleEtDuPere(uint32_t module,
                                                                                            uint32_t servicePere) {
  TypeRelationServiceNotationModuleNotation cle;
  cle.NumeroModuleNotation = module;
  cle.NumeroServicePere = servicePere;
  // The 2 limits the comparison to the module and the parent, so the rank left at 0 in the key
  // plays no part.
  return FIndexModulePereOrdre->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiRelationServiceNotationModuleNotation::GetServicesDuModuleEtDuPere(uint32_t module,
                                                                                           uint32_t servicePere) {
  return NumerosDe(*this, GetRelationsDuModuleEtDuPere(module, servicePere),
                   &TypeRelationServiceNotationModuleNotation::NumeroServiceNotation);
}

uint32_t TXiRelationServiceNotationModuleNotation::GetOrdre(uint32_t module, uint32_t service) {
  // GetRelation takes the service first, the reverse of this method's own parameters. Both are
  // plain numbers, so the compiler would not notice a swap.
  const TypeRelationServiceNotationModuleNotation* r = Donnees(GetRelation(service, module));
  return r ? r->Ordre : 0;
}

}  // namespace kc
