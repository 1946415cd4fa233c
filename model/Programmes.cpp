/*
 * Defines the record sets of teaching programmes, their contents, the attached documents, and the
 * links from documents to contents and from programmes to resources. Each constructor declares the
 * indexes that the lookups later use, and DeclarerReferencements ties the number fields to the
 * sets they point into. Lookups pass article numbers around, and a caller reads the article with
 * Donnees when it needs more. The getters that read a field from one programme or content return 0
 * when the article does not exist.
 */
#include "model/Programmes.h"

#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "platform/Chemins.h"

namespace kc {

// --- programmes

TXiProgramme_Base::TXiProgramme_Base(TXiRessource* ressources) : FRessources(ressources) {
  // Unique on the pair: one resource cannot have two programmes of the same name, while different
  // resources can. The resource leads, so GetProgrammesDeRessource can use this index too.
  FIndexRessourceNom = DeclarerIndex(true, {"NoRessource", "Nom"});
}

void TXiProgramme_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NoRessource", FRessources, false);
}

std::vector<uint32_t> TXiProgramme::GetProgrammesDeRessource(uint32_t ressource) {
  return FIndexRessourceNom->ListeNumerosDe(&TypeProgramme::NoRessource, ressource);
}

uint32_t TXiProgramme::GetRessourceDuProgramme(uint32_t programme) const {
  const TypeProgramme* p = Donnees(programme);
  return p ? p->NoRessource : 0;
}

// --- contents of programmes

namespace {
// Bridges the index's plain function pointer to the member function. The context must be the same
// TXiProgrammeContenu_Base pointer given to SetFonctionMode, because the cast back from void* is
// not checked.
uint8_t ModeContenuNomme(const void* contexte, const void* record) {
  return static_cast<const TXiProgrammeContenu_Base*>(contexte)->ContenuEstNomme(
      *static_cast<const TypeProgrammeContenu*>(record));
}
}  // namespace

TXiProgrammeContenu_Base::TXiProgrammeContenu_Base(TXiProgramme* programmes) : FProgrammes(programmes) {
  FIndexProgrammeNom = DeclarerIndex(true, {"NoProgramme", "Nom"});
  // The index keeps this as context, so the object must stay at its address for as long as the
  // index calls the function.
  FIndexProgrammeNom->SetFonctionMode(&ModeContenuNomme, this);
  // Not unique, so two contents of a programme may share a NoOrdre, for instance while they are
  // being renumbered.
  FIndexProgrammeOrdre = DeclarerIndex(false, {"NoProgramme", "NoOrdre"});
}

void TXiProgrammeContenu_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NoProgramme", FProgrammes, false);
}

// Only an empty name counts as unnamed; a name made of spaces gives 1.
uint8_t TXiProgrammeContenu_Base::ContenuEstNomme(const TypeProgrammeContenu& record) const {
  return record.Nom.empty() ? 0 : 1;
}

// Uses the index by order rather than the one by name, so the contents follow NoOrdre within the
// programme.
std::vector<uint32_t> TXiProgrammeContenu::GetContenusDuProgramme(uint32_t programme) {
  return FIndexProgrammeOrdre->ListeNumerosDe(&TypeProgrammeContenu::NoProgramme, programme);
}

// Both fields of the index are filled in, so the match is exact. If several contents share the
// order, a single number still comes back.
uint32_t TXiProgrammeContenu::GetContenuParOrdre(uint32_t programme, int32_t ordre) {
  TypeProgrammeContenu cle;
  cle.NoProgramme = programme;
  cle.NoOrdre = ordre;
  return FIndexProgrammeOrdre->ChercherNumero(cle);
}

// A result of 0 can mean a missing content or one whose NoOrdre is 0; a caller that must tell them
// apart has to test the article itself.
int32_t TXiProgrammeContenu::GetOrdreContenu(uint32_t contenu) const {
  const TypeProgrammeContenu* c = Donnees(contenu);
  return c ? c->NoOrdre : 0;
}

uint32_t TXiProgrammeContenu::GetProgrammeDuContenu(uint32_t contenu) const {
  const TypeProgrammeContenu* c = Donnees(contenu);
  return c ? c->NoProgramme : 0;
}

// --- attached documents

TXiDocumentJoint_Base::TXiDocumentJoint_Base(TXiFichierExterne* fichiers, TXiRessource* ressources)
    : FFichiers(fichiers), FRessources(ressources) {
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
  FIndexFichier = DeclarerIndex(false, {"NumeroFichierExterne"});
}

void TXiDocumentJoint_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroFichierExterne", FFichiers, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

// Builds a relative path with one folder per resource, named by its number: resource 12 and
// plan.pdf give 12\plan.pdf. The name is tested before the resource is read, so a refused name
// costs no lookup.
std::string TXiDocumentJoint::CheminDocumentDeRessource(uint32_t ressource, const std::string& nom) const {
  // The name comes from the client: one plain name, or the path would lead
  // into another resource's folder.
  if (!platform::EstNomSimple(nom)) throw Exception(Format(rs::DocumentJoint_RS_NomIncorrect(), {nom}));
  TypeRessource r;
  FRessources->LireArticleExistant(ressource, r);
  return std::to_string(r.Ident) + "\\" + nom;
}

// --- links of documents to contents

TXiRelationDocumentJoint_Base::TXiRelationDocumentJoint_Base(TXiDocumentJoint* documents,
                                                             TXiProgrammeContenu* contenus)
    : FDocuments(documents), FContenus(contenus) {
  // Unique on the pair, so a document is linked at most once to a given content, though it may
  // serve several contents.
  FIndexDocumentContenu = DeclarerIndex(true, {"NumeroDocumentJoint", "NumeroProgrammeContenu"});
  FIndexContenu = DeclarerIndex(false, {"NumeroProgrammeContenu"});
}

void TXiRelationDocumentJoint_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDocumentJoint", FDocuments, false);
  DeclarerReferencement("NumeroProgrammeContenu", FContenus, false);
}

// The numbers come straight from the index of this same set, which is why Donnees is used without
// a null test. The unique pair keeps a document from appearing twice.
std::vector<uint32_t> TXiRelationDocumentJoint::GetDocumentsDuContenu(uint32_t contenu) {
  std::vector<uint32_t> r;
  for (uint32_t n : FIndexContenu->ListeNumerosDe(&TypeRelationDocumentJoint::NumeroProgrammeContenu, contenu))
    r.push_back(Donnees(n)->NumeroDocumentJoint);
  return r;
}

// --- links of programmes to resources

TXiRelationProgrammeRessource_Base::TXiRelationProgrammeRessource_Base(TXiMatiere* matieres,
                                                                       TXiProgramme* programmes,
                                                                       TXiRessource* ressources)
    : FMatieres(matieres), FProgrammes(programmes), FRessources(ressources) {
  // Unique on all four fields together: the same programme, subject and resource may be linked
  // again under another IdentRPR.
  FIndexProgrammeMatiereRPRRessource =
      DeclarerIndex(true, {"NumeroProgramme", "NumeroMatiere", "IdentRPR", "NumeroRessource"});
  FIndexRessourceProgramme = DeclarerIndex(false, {"NumeroRessource", "NumeroProgramme"});
  FIndexProgrammeRPR = DeclarerIndex(false, {"NumeroProgramme", "IdentRPR"});
  FIndexMatiere = DeclarerIndex(false, {"NumeroMatiere"});
  FIndexRPR = DeclarerIndex(false, {"IdentRPR"});
}

// IdentRPR is indexed but not declared here as a reference, unlike the other three number fields.
void TXiRelationProgrammeRessource_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroMatiere", FMatieres, false);
  DeclarerReferencement("NumeroProgramme", FProgrammes, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

std::vector<uint32_t> TXiRelationProgrammeRessource::GetRelationsDeMatiere(uint32_t matiere) {
  return FIndexMatiere->ListeNumerosDe(&TypeRelationProgrammeRessource::NumeroMatiere, matiere);
}

// Matches on the programme alone, the leading field, so its relations come grouped by IdentRPR.
std::vector<uint32_t> TXiRelationProgrammeRessource::GetRelationsDuProgramme(uint32_t programme) {
  return FIndexProgrammeRPR->ListeNumerosDe(&TypeRelationProgrammeRessource::NumeroProgramme, programme);
}

std::vector<uint32_t> TXiRelationProgrammeRessource::GetRelationsDeIdentRPR(uint32_t identRPR) {
  return FIndexRPR->ListeNumerosDe(&TypeRelationProgrammeRessource::IdentRPR, identRPR);
}

// A programme linked several times to the subject counts once: relations naming 4, 4 and 9 give
// the set 4, 9.
TypeEnsembleCardinal TXiRelationProgrammeRessource::GetProgrammesDeMatiere(uint32_t matiere) {
  TypeEnsembleCardinal r;
  for (uint32_t n : GetRelationsDeMatiere(matiere)) r.Add(Donnees(n)->NumeroProgramme);
  return r;
}

}  // namespace kc
