/*
 * Answers questions that join the curriculum, module, subject link, contribution and label tables.
 * Most answers start from the subject links of an element, asked by its number together with a
 * genre that says whether the number is a curriculum's or a module's. Durations add up from
 * contributions to links, then modules, then the curriculum. Subject sets go through ModulesDe,
 * which decides whose module links join the curriculum's own. Checks on a label's text first
 * gather the matching label numbers, then look for a link carrying one. No result is kept between
 * calls, so each call reads the tables as they stand.
 */
#include "model/RequetesCursus.h"

#include "platform/Collation.h"

namespace kc {

using GAp = TypeGenreApport;

TRequetesCursus::TRequetesCursus(TXiCursus* cursus, TXiModule* modules, TXiRelationCursusModule* cursusModules,
                                 TXiMatiereCursus* matieresCursus, TXiApportCursus* apports,
                                 TXiPersonnalisationCursus* personnalisations, TXiRessourceCursus* ressourcesCursus,
                                 TXiLibelleMatiereCursus* libelles)
    : FCursus(cursus),
      FModules(modules),
      FCursusModules(cursusModules),
      FMatieresCursus(matieresCursus),
      FApports(apports),
      FPersonnalisations(personnalisations),
      FRessourcesCursus(ressourcesCursus),
      FLibelles(libelles) {}

// --- durations

int32_t TRequetesCursus::GetDureeMatiereCursus(uint32_t matiereCursus) {
  int32_t minutes = 0;
  // A contribution whose record cannot be read adds nothing: readable ones of 60 and 30 minutes
  // beside an unreadable one give 90.
  for (uint32_t a : FApports->GetApportsDeMatiereCursus(matiereCursus))
    if (const TypeApportCursus* apport = FApports->Donnees(a)) minutes += apport->QuotiteMatiere;
  return minutes;
}

int32_t TRequetesCursus::GetDureeModule(uint32_t module) {
  int32_t minutes = 0;
  // The genre must go with the number: the same number asked with ApportCursus would fetch a
  // curriculum's links.
  for (uint32_t l : FMatieresCursus->GetMatieresCursusDeElement(module, GAp::ApportModule))
    minutes += GetDureeMatiereCursus(l);
  return minutes;
}

int32_t TRequetesCursus::GetDureeCursus(uint32_t cursus) {
  int32_t minutes = 0;
  // Modules of 120 and 60 minutes and one link of 45 on the curriculum itself give 225.
  for (uint32_t m : FCursusModules->GetModulesDuCursus(cursus)) minutes += GetDureeModule(m);
  for (uint32_t l : FMatieresCursus->GetMatieresCursusDeElement(cursus, GAp::ApportCursus))
    minutes += GetDureeMatiereCursus(l);
  return minutes;
}

// --- subjects

void TRequetesCursus::GetMatieresCursusDeRessourceCursus(uint32_t ressourceCursus,
                                                          TypeEnsembleCardinal& matieresCursus) {
  // Cleared before the lookup, so the early return cannot leave the caller's previous contents in
  // place.
  matieresCursus.Clear();
  const TypeRessourceCursus* rc = FRessourcesCursus->Donnees(ressourceCursus);
  if (!rc) return;
  // The set receives the numbers of subject links, not of subjects; the link must still be read to
  // reach its subject.
  matieresCursus.AddNotSorted(FMatieresCursus->GetMatieresCursusDeElement(rc->NumeroCursus, GAp::ApportCursus));
  for (uint32_t m : FCursusModules->GetModulesDuCursus(rc->NumeroCursus))
    matieresCursus.AddNotSorted(FMatieresCursus->GetMatieresCursusDeElement(m, GAp::ApportModule));
}

std::vector<uint32_t> TRequetesCursus::ModulesDe(uint32_t element, bool estModule, bool avecModules) {
  // estModule wins over avecModules, and the module number is handed back without checking that it
  // exists.
  if (estModule) return {element};
  if (avecModules) return FCursusModules->GetModulesDuCursus(element);
  return {};
}

namespace {

// The subject of every link of the element (with its genre) that passes.
template <class F>
void AjouterMatieres(TXiMatiereCursus& liens, uint32_t element, GAp genre, TypeEnsembleCardinal& matieres, F garder) {
  for (uint32_t l : liens.GetMatieresCursusDeElement(element, genre)) {
    // The filter receives the subject number and not the link, so a filter that depends on the
    // link has to look it up again.
    const uint32_t matiere = liens.GetNumeroMatiere(l);
    if (garder(matiere)) matieres.Add(matiere);
  }
}

}  // namespace

void TRequetesCursus::GetMatieresDeElement(uint32_t element, bool estModule, bool avecModules,
                                           TypeEnsembleCardinal& matieres) {
  matieres.Clear();
  const auto tout = [](uint32_t) { return true; };
  // For a module this step is skipped, and the loop below covers it, since ModulesDe then returns
  // the element itself.
  if (!estModule) AjouterMatieres(*FMatieresCursus, element, GAp::ApportCursus, matieres, tout);
  for (uint32_t m : ModulesDe(element, estModule, avecModules))
    AjouterMatieres(*FMatieresCursus, m, GAp::ApportModule, matieres, tout);
}

void TRequetesCursus::GetMatieresObligatoiresDeElement(uint32_t element, bool estModule, bool avecModules,
                                                       TypeEnsembleCardinal& matieres) {
  matieres.Clear();
  // The link found again for (genre, element, subject) is compulsory.
  auto obligatoire = [&](GAp genre, uint32_t e) {
    // genre and e are captured by value because the returned filter outlives the call that
    // received them; references would dangle.
    return [this, genre, e](uint32_t matiere) {
      const TypeMatiereCursus* l = FMatieresCursus->Donnees(FMatieresCursus->GetMatiereCursus(genre, e, matiere));
      return l && l->Nature == TypeNatureApport::NA_Obligatoire;
    };
  };
  if (!estModule)
    AjouterMatieres(*FMatieresCursus, element, GAp::ApportCursus, matieres, obligatoire(GAp::ApportCursus, element));
  // Each link is judged by its own nature, so a subject compulsory in one module and optional in
  // another is still added.
  for (uint32_t m : ModulesDe(element, estModule, avecModules))
    AjouterMatieres(*FMatieresCursus, m, GAp::ApportModule, matieres, obligatoire(GAp::ApportModule, m));
}

std::vector<uint32_t> TRequetesCursus::GetModulesDuCursusAvecMatiere(uint32_t cursus, uint32_t matiere) {
  std::vector<uint32_t> modules = FCursusModules->GetModulesDuCursus(cursus);
  // A link number of 0 means that the module does not hold the subject. erase_if keeps the order
  // of what remains, so the result follows GetModulesDuCursus. A subject linked only to the
  // curriculum itself leaves the list empty.
  std::erase_if(modules, [&](uint32_t m) { return FMatieresCursus->GetMatiereCursus(GAp::ApportModule, m, matiere) == 0; });
  return modules;
}

void TRequetesCursus::GetMatieresDeNature(uint32_t element, bool estModule, TypeNatureApport nature,
                                          const std::string& libelle, bool sansModules,
                                          TypeEnsembleCardinal& matieres) {
  matieres.Clear();
  auto parcourir = [&](uint32_t e, GAp genre) {
    for (uint32_t n : FMatieresCursus->GetMatieresCursusDeElement(e, genre)) {
      TypeMatiereCursus l;
      FMatieresCursus->LireArticleExistant(n, l);
      // Tested before the label is read, so that links of other natures, which may have no label,
      // never reach the read that raises.
      if (l.Nature != nature) continue;
      if (nature == TypeNatureApport::NA_AuChoix) {
        TypeLibelleMatiereCursus etiquette;
        FLibelles->LireArticleExistant(l.NumeroLibelle, etiquette);
        if (etiquette.Libelle != libelle) continue;  // byte for byte
      }
      matieres.Add(l.NumeroMatiere);
    }
  };
  if (!estModule) parcourir(element, GAp::ApportCursus);
  // ModulesDe asks whether to include the modules, hence the negation of sansModules.
  for (uint32_t m : ModulesDe(element, estModule, !sansModules)) parcourir(m, GAp::ApportModule);
}

// --- choice labels

uint32_t TRequetesCursus::GetLibelleAuChoix(uint32_t element, TypeGenreApport genre, const std::string& libelle) {
  for (uint32_t n : FMatieresCursus->GetMatieresCursusDeElement(element, genre)) {
    const TypeMatiereCursus* l = FMatieresCursus->Donnees(n);
    // Unreadable links and labels are passed over here, whereas GetMatieresDeNature raises on
    // them.
    if (!l || l->Nature != TypeNatureApport::NA_AuChoix) continue;
    const TypeLibelleMatiereCursus* etiquette = FLibelles->Donnees(l->NumeroLibelle);
    // The first match in link order decides: if two links carry "Option" and "option" as separate
    // labels, the earlier link's label is returned for either spelling.
    if (etiquette && platform::ComparerTexte(etiquette->Libelle, libelle) == 0) return l->NumeroLibelle;
  }
  return 0;
}

uint32_t TRequetesCursus::GetElementDuLibelle(uint32_t libelle) {
  const std::vector<uint32_t> liens = FMatieresCursus->GetMatieresCursusDuLibelle(libelle);
  if (liens.empty()) return 0;
  TypeMatiereCursus l;
  FMatieresCursus->LireArticleExistant(liens.front(), l);
  // Only the element's number comes back, not its genre, so the caller must know by other means
  // whether it is a curriculum or a module.
  return l.NumeroElement;
}

// With labels 4 and 9 reading "Option" and 12 reading "option", asking for "Option" while ignoring
// 4 gives only 9.
TypeEnsembleCardinal TRequetesCursus::Candidats(const std::string& libelle, uint32_t ignore) {
  TypeEnsembleCardinal candidats;
  // The index compares loosely (case ignored): the text must be equal exactly.
  for (uint32_t n : FLibelles->ChercherLibelles(libelle))
    if (const TypeLibelleMatiereCursus* l = FLibelles->Donnees(n); n != ignore && l && l->Libelle == libelle)
      candidats.Add(n);
  return candidats;
}

// The link's nature is not tested: carrying one of the labels is enough.
bool TRequetesCursus::PorteUnLibelle(uint32_t element, TypeGenreApport genre, const TypeEnsembleCardinal& candidats) {
  for (uint32_t n : FMatieresCursus->GetMatieresCursusDeElement(element, genre))
    if (const TypeMatiereCursus* l = FMatieresCursus->Donnees(n); l && candidats.Contains(l->NumeroLibelle))
      return true;
  return false;
}

bool TRequetesCursus::LibelleExisteDansCursus(const std::string& libelle, std::span<const uint32_t> cursus,
                                              uint32_t ignore) {
  const TypeEnsembleCardinal candidats = Candidats(libelle, ignore);
  // Without a matching label no link can qualify, so the walk over curricula and modules is
  // spared.
  if (candidats.Count() == 0) return false;
  // The curricula's own links are tried before any module list is fetched; the order changes the
  // cost, not the answer.
  for (uint32_t c : cursus)
    if (PorteUnLibelle(c, GAp::ApportCursus, candidats)) return true;
  for (uint32_t c : cursus)
    for (uint32_t m : FCursusModules->GetModulesDuCursus(c))
      if (PorteUnLibelle(m, GAp::ApportModule, candidats)) return true;
  return false;
}

bool TRequetesCursus::LibelleExisteDansModule(const std::string& libelle, uint32_t module, uint32_t ignore) {
  const TypeEnsembleCardinal candidats = Candidats(libelle, ignore);
  return candidats.Count() != 0 && PorteUnLibelle(module, GAp::ApportModule, candidats);
}

}  // namespace kc
