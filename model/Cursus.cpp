/*
 * Gives the tables around curricula their indexes, reference rules and finders. The records form a
 * chain: a subject link belongs to a curriculum or a module, a contribution belongs to a subject
 * link, and a customisation joins a contribution to a resource's link with a curriculum.
 * Constructors keep the neighbouring tables and declare the indexes; DeclarerReferencements then
 * ties the number fields to those tables. Some finders return the numbers of link records and
 * others follow a field to the curriculum, module or resource behind them, so callers must not mix
 * the two kinds of number.
 */
#include "model/Cursus.h"

#include "model/ParcoursIndex.h"

namespace kc {

// A value outside the enumeration matches no case and leaves `texte` untouched, so the caller
// decides beforehand what it holds then.
void GenreApportVersChaine(TypeGenreApport genre, std::string& texte) {
  switch (genre) {
    case TypeGenreApport::ApportCursus:
      texte = "ApportCursus";
      break;
    case TypeGenreApport::ApportModule:
      texte = "ApportModule";
      break;
  }
}

// The texts drop the NA_ prefix of the enumerators, so they cannot be obtained from the enumerator
// names as they stand. An unlisted value leaves `texte` as it was.
void NatureApportVersChaine(TypeNatureApport nature, std::string& texte) {
  switch (nature) {
    case TypeNatureApport::NA_Obligatoire:
      texte = "Obligatoire";
      break;
    case TypeNatureApport::NA_AuChoix:
      texte = "AuChoix";
      break;
  }
}

// --- curricula and modules

void TXiCursus::InitialiserArticle(TypeCursus& record) {
  // The base fills the record first; in the reverse order its defaults could replace the owner set
  // by the next call.
  TXiCursus_Base::InitialiserArticle(record);
  InitialiserProprietaire(record);
}

void TXiModule::InitialiserArticle(TypeModule& record) {
  TXiModule_Base::InitialiserArticle(record);
  InitialiserProprietaire(record);
}

// --- choice labels

std::vector<uint32_t> TXiLibelleMatiereCursus::ChercherLibelles(const std::string& libelle) {
  // Gives a list, so a caller must be ready for no label as well as for several with the same
  // text.
  return FIndexLibelle->ListeNumerosDe(&TypeLibelleMatiereCursus::Libelle, libelle);
}

// --- subject links

TXiMatiereCursus_Base::TXiMatiereCursus_Base(TXiCursus* cursus, TXiLibelleMatiereCursus* libelles,
                                             TXiMatiere* matieres, TXiModule* modules)
    : FCursus(cursus), FLibelles(libelles), FMatieres(matieres), FModules(modules) {
  // NumeroElement is a curriculum or a module number depending on GenreApport: number 5 can be
  // curriculum 5 or module 5. The genre therefore leads the key, and the first two fields alone
  // serve to list the links of one element.
  FIndexGenreElementMatiere = DeclarerIndex(true, {"GenreApport", "NumeroElement", "NumeroMatiere"});
  FIndexMatiere = DeclarerIndex(false, {"NumeroMatiere"});
  FIndexLibelle = DeclarerIndex(false, {"NumeroLibelle"});
}

void TXiMatiereCursus_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroLibelle", FLibelles, true);
  DeclarerReferencement("NumeroMatiere", FMatieres, false);
  // The table that NumeroElement refers to depends on the genre in the same record, so it is tied
  // through the enumeration's type and not to FCursus or FModules directly.
  DeclarerReferencementParGenre(InfoType<TypeGenreApport>(), false, false, "GenreApport", "NumeroElement");
}

uint32_t TXiMatiereCursus::GetMatiereCursus(TypeGenreApport genre, uint32_t element, uint32_t matiere) {
  TypeMatiereCursus cle;
  cle.GenreApport = genre;
  cle.NumeroElement = element;
  cle.NumeroMatiere = matiere;
  return FIndexGenreElementMatiere->ChercherNumero(cle);
}

std::vector<uint32_t> TXiMatiereCursus::GetMatieresCursusDeElement(uint32_t element, TypeGenreApport genre) {
  TypeMatiereCursus cle;
  cle.GenreApport = genre;
  cle.NumeroElement = element;
  // The 2 stops the comparison after genre and element; the subject left at its default in the key
  // plays no part.
  return FIndexGenreElementMatiere->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiMatiereCursus::GetMatieresCursusDuLibelle(uint32_t libelle) {
  return FIndexLibelle->ListeNumerosDe(&TypeMatiereCursus::NumeroLibelle, libelle);
}

std::vector<uint32_t> TXiMatiereCursus::GetMatieresCursusDeMatiere(uint32_t matiere) {
  return FIndexMatiere->ListeNumerosDe(&TypeMatiereCursus::NumeroMatiere, matiere);
}

int32_t TXiMatiereCursus::GetNombreMatieresCursusDeMatiere(uint32_t matiere) {
  TypeMatiereCursus cle;
  cle.NumeroMatiere = matiere;
  // Queries the same index as GetMatieresCursusDeMatiere, so the count and the list rest on the
  // same field.
  return FIndexMatiere->CompterArticles(cle, 1);
}

uint32_t TXiMatiereCursus::GetNumeroMatiere(uint32_t matiereCursus) const {
  const TypeMatiereCursus* m = Donnees(matiereCursus);
  // Takes the number of a link and gives the number of its subject. The 0 for a missing link
  // cannot be confused with a valid subject, as the reference to the subject does not accept null.
  return m ? m->NumeroMatiere : 0;
}

// --- courses in curricula

TXiRelationCoursCursus_Base::TXiRelationCoursCursus_Base(TXiCours* cours, TXiCursus* cursus, TXiModule* modules)
    : FCours(cours), FCursus(cursus), FModules(modules) {
  // The order of the fields matters: course and curriculum come first so that
  // GetRelationsDuCoursDansCursus can use the same index without knowing the module.
  FIndexCoursCursusModule = DeclarerIndex(true, {"NumeroCours", "NumeroCursus", "NumeroModule"});
  FIndexCours = DeclarerIndex(false, {"NumeroCours"});
  FIndexCursus = DeclarerIndex(false, {"NumeroCursus"});
  FIndexModule = DeclarerIndex(false, {"NumeroModule"});
}

void TXiRelationCoursCursus_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCours", FCours, false);
  DeclarerReferencement("NumeroCursus", FCursus, false);
  // Only the module may be null: a course can be tied to a curriculum without passing through a
  // module.
  DeclarerReferencement("NumeroModule", FModules, true);
}

uint32_t TXiRelationCoursCursus::GetRelation(uint32_t cours, uint32_t cursus, uint32_t module) {
  TypeRelationCoursCursus cle;
  cle.NumeroCours = cours;
  cle.NumeroCursus = cursus;
  cle.NumeroModule = module;
  return FIndexCoursCursusModule->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationCoursCursus::GetRelationsDuCours(uint32_t cours) {
  return FIndexCours->ListeNumerosDe(&TypeRelationCoursCursus::NumeroCours, cours);
}

std::vector<uint32_t> TXiRelationCoursCursus::GetRelationsDuCursus(uint32_t cursus) {
  return FIndexCursus->ListeNumerosDe(&TypeRelationCoursCursus::NumeroCursus, cursus);
}

std::vector<uint32_t> TXiRelationCoursCursus::GetRelationsDuCoursDansCursus(uint32_t cours, uint32_t cursus) {
  TypeRelationCoursCursus cle;
  cle.NumeroCours = cours;
  cle.NumeroCursus = cursus;
  // Comparing two of the three fields gives one relation for each module through which the course
  // belongs to the curriculum, and the one without module if there is one.
  return FIndexCoursCursusModule->ListeNumeros(cle, 2);
}

void TXiRelationCoursCursus::GetCursusEtModulesDuCours(uint32_t cours, TypeListeCardinal& cursus,
                                                      TypeListeCardinal& modules) {
  // Both lists are emptied first, so what the caller had in them is lost even when the course has
  // no relation.
  cursus.Clear();
  modules.Clear();
  for (uint32_t n : GetRelationsDuCours(cours)) {
    TypeRelationCoursCursus r;
    // A relation that cannot be read is skipped for both lists at once, which keeps them the same
    // length.
    if (!LireArticle(n, r)) continue;
    // The lists are filled in step: the same position in both describes one relation. Relations
    // with curriculum 4 and module 7, then curriculum 4 and module 9, give 4, 4 and 7, 9. A
    // relation without module still adds its null number, which the caller must expect.
    cursus.Append(r.NumeroCursus);
    modules.Append(r.NumeroModule);
  }
}

// --- modules of curricula

TXiRelationCursusModule_Base::TXiRelationCursusModule_Base(TXiCursus* cursus, TXiModule* modules)
    : FCursus(cursus), FModules(modules) {
  // The two indexes hold the same pair in opposite orders, one for each direction: modules of a
  // curriculum here, curricula of a module below.
  FIndexCursusModule = DeclarerIndex(true, {"NumeroCursus", "NumeroModule"});
  FIndexModuleCursus = DeclarerIndex(false, {"NumeroModule", "NumeroCursus"});
}

void TXiRelationCursusModule_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCursus", FCursus, false);
  DeclarerReferencement("NumeroModule", FModules, false);
}

std::vector<uint32_t> TXiRelationCursusModule::GetRelationsDuModule(uint32_t module) {
  return FIndexModuleCursus->ListeNumerosDe(&TypeRelationCursusModule::NumeroModule, module);
}

std::vector<uint32_t> TXiRelationCursusModule::GetModulesDuCursus(uint32_t cursus) {
  // The index gives relation numbers; the module number is then read from each of those records,
  // so the result can be used directly on the module table.
  return ChampDesArticles(*this, FIndexCursusModule->ListeNumerosDe(&TypeRelationCursusModule::NumeroCursus, cursus),
                          &TypeRelationCursusModule::NumeroModule);
}

std::vector<uint32_t> TXiRelationCursusModule::GetCursusDuModule(uint32_t module) {
  // The mirror of GetModulesDuCursus: GetRelationsDuModule finds the links and the far end is read
  // from each.
  return ChampDesArticles(*this, GetRelationsDuModule(module), &TypeRelationCursusModule::NumeroCursus);
}

// --- resources following curricula

TXiRessourceCursus_Base::TXiRessourceCursus_Base(TXiCursus* cursus, TXiPeriode* periodes, TXiRessource* ressources)
    : FCursus(cursus), FPeriodes(periodes), FRessources(ressources) {
  // The period is part of the key, so a resource can be linked to the same curriculum for several
  // periods.
  FIndexRessourceCursusPeriode = DeclarerIndex(true, {"NumeroRessource", "NumeroCursus", "NumeroPeriode"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
  // Needed for searches by resource and period: in the three-field index the curriculum stands
  // between them, so those two fields are not its leading ones.
  FIndexRessourcePeriode = DeclarerIndex(false, {"NumeroRessource", "NumeroPeriode"});
  FIndexCursus = DeclarerIndex(false, {"NumeroCursus"});
  FIndexPeriode = DeclarerIndex(false, {"NumeroPeriode"});
}

void TXiRessourceCursus_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCursus", FCursus, false);
  // A null period is accepted, so code that reads these links must not assume that a period record
  // exists.
  DeclarerReferencement("NumeroPeriode", FPeriodes, true);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

uint32_t TXiRessourceCursus::GetRessourceCursus(uint32_t ressource, uint32_t cursus, uint32_t periode) {
  TypeRessourceCursus cle;
  cle.NumeroRessource = ressource;
  cle.NumeroCursus = cursus;
  cle.NumeroPeriode = periode;
  return FIndexRessourceCursusPeriode->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRessourceCursus::GetRessourcesCursusDuCursus(uint32_t cursus) {
  return FIndexCursus->ListeNumerosDe(&TypeRessourceCursus::NumeroCursus, cursus);
}

int32_t TXiRessourceCursus::GetNombreRessourcesCursusDuCursus(uint32_t cursus) {
  TypeRessourceCursus cle;
  cle.NumeroCursus = cursus;
  return FIndexCursus->CompterArticles(cle, 1);
}

std::vector<uint32_t> TXiRessourceCursus::GetRessourcesCursusDeRessource(uint32_t ressource) {
  // The resource is the leading field of this index, so the period does not restrict the list.
  return FIndexRessourcePeriode->ListeNumerosDe(&TypeRessourceCursus::NumeroRessource, ressource);
}

std::vector<uint32_t> TXiRessourceCursus::GetRessourcesCursusDeRessourceEtCursus(uint32_t ressource,
                                                                                 uint32_t cursus) {
  TypeRessourceCursus cle;
  cle.NumeroRessource = ressource;
  cle.NumeroCursus = cursus;
  // Leaves the period out of the comparison, so the links of this resource and curriculum for all
  // periods are returned.
  return FIndexRessourceCursusPeriode->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiRessourceCursus::GetRessourcesCursusDeRessourcePourPeriode(uint32_t ressource,
                                                                                    uint32_t periode) {
  TypeRessourceCursus cle;
  cle.NumeroRessource = ressource;
  cle.NumeroPeriode = periode;
  // The period is compared as stored: a link with a null period is not found when a real period is
  // asked for.
  return FIndexRessourcePeriode->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiRessourceCursus::GetCursusDeRessource(uint32_t ressource) {
  // Returns curriculum numbers, whereas GetRessourcesCursusDeRessource returns the numbers of the
  // links themselves.
  return ChampDesArticles(
      *this, FIndexRessourceCursusPeriode->ListeNumerosDe(&TypeRessourceCursus::NumeroRessource, ressource),
      &TypeRessourceCursus::NumeroCursus);
}

uint32_t TXiRessourceCursus::GetCursusDeRessourcePourPeriode(uint32_t ressource, uint32_t periode) {
  TypeRessourceCursus cle;
  cle.NumeroRessource = ressource;
  uint32_t trouve = 0;
  ParcourirDepuisCle(*this, *FIndexRessource, cle, 1, [&](const TypeRessourceCursus& r, uint32_t) {
    // The walk starts at the resource's entries but is not limited to them; without this test it
    // would go on into those of other resources and could return one of their curricula.
    if (r.NumeroRessource != ressource) return false;
    // The first link with this period wins and ends the walk. If resource 12 has curriculum 4 in
    // period 1 and 6 in period 2, asking for period 2 passes the first link and gives 6; asking
    // for period 3 gives 0.
    if (r.NumeroPeriode == periode) {
      trouve = r.NumeroCursus;
      return false;
    }
    return true;
  });
  return trouve;
}

std::vector<uint32_t> TXiRessourceCursus::GetRessourcesDuCursus(uint32_t cursus) {
  // Collected in a set because a resource can have several links to the curriculum, one per
  // period, and is wanted once. Links for periods 1 and 2 of resource 12 give a single 12.
  TypeEnsembleCardinal ressources;
  // Goes through the whole table and filters by hand, so the cost grows with all links and not
  // just with those of this curriculum.
  ParcourirTout(*this, [&](const TypeRessourceCursus& r, uint32_t) {
    if (r.NumeroCursus == cursus) ressources.Add(r.NumeroRessource);
    return true;
  });
  return ressources.Items();
}

// --- contributions

TXiApportCursus_Base::TXiApportCursus_Base(TXiMatiereCursus* matieresCursus, TXiTypologieCours* typologies)
    : FMatieresCursus(matieresCursus), FTypologies(typologies) {
  // A contribution is identified by its subject link and its course typology, so one link can have
  // a contribution for each typology.
  FIndexMatiereCursusType = DeclarerIndex(true, {"NumeroMatiereCursus", "NumeroType"});
  FIndexMatiereCursus = DeclarerIndex(false, {"NumeroMatiereCursus"});
  FIndexType = DeclarerIndex(false, {"NumeroType"});
}

void TXiApportCursus_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroMatiereCursus", FMatieresCursus, false);
  DeclarerReferencement("NumeroType", FTypologies, false);
}

// `matiereCursus` is the number of a subject link, as GetMatiereCursus returns it, and not a
// subject number.
uint32_t TXiApportCursus::GetApport(uint32_t matiereCursus, uint32_t type) {
  TypeApportCursus cle;
  cle.NumeroMatiereCursus = matiereCursus;
  cle.NumeroType = type;
  return FIndexMatiereCursusType->ChercherNumero(cle);
}

std::vector<uint32_t> TXiApportCursus::GetApportsDeMatiereCursus(uint32_t matiereCursus) {
  return FIndexMatiereCursus->ListeNumerosDe(&TypeApportCursus::NumeroMatiereCursus, matiereCursus);
}

// --- customisations

TXiPersonnalisationCursus_Base::TXiPersonnalisationCursus_Base(TXiApportCursus* apports,
                                                               TXiRessourceCursus* ressourcesCursus)
    : FApports(apports), FRessourcesCursus(ressourcesCursus) {
  // With the resource's link as leading field, this index serves both the exact search and the
  // list for one link. Only the search by contribution needs an index of its own.
  FIndexRessourceCursusApport = DeclarerIndex(true, {"NoRessourceCursus", "NoApportCursus"});
  FIndexApport = DeclarerIndex(false, {"NoApportCursus"});
}

void TXiPersonnalisationCursus_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // Neither end may be null: a customisation has meaning only for one contribution and one
  // resource's link together.
  DeclarerReferencement("NoApportCursus", FApports, false);
  DeclarerReferencement("NoRessourceCursus", FRessourcesCursus, false);
}

// Both arguments are numbers of link records: the first as given by
// TXiRessourceCursus::GetRessourceCursus, the second by TXiApportCursus::GetApport. A resource
// number or a typology number would search for an unrelated record.
uint32_t TXiPersonnalisationCursus::GetPersonnalisation(uint32_t ressourceCursus, uint32_t apport) {
  TypePersonnalisationCursus cle;
  cle.NoRessourceCursus = ressourceCursus;
  cle.NoApportCursus = apport;
  return FIndexRessourceCursusApport->ChercherNumero(cle);
}

std::vector<uint32_t> TXiPersonnalisationCursus::GetPersonnalisationsDeApport(uint32_t apport) {
  return FIndexApport->ListeNumerosDe(&TypePersonnalisationCursus::NoApportCursus, apport);
}

std::vector<uint32_t> TXiPersonnalisationCursus::GetPersonnalisationsDeRessourceCursus(uint32_t ressourceCursus) {
  // Uses the leading field of the two-field index, so the contribution does not restrict the list.
  return FIndexRessourceCursusApport->ListeNumerosDe(&TypePersonnalisationCursus::NoRessourceCursus,
                                                     ressourceCursus);
}

}  // namespace kc
