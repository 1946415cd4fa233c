/*
 * Links orals to courses and pupils to orals, then judges each oral by comparing its pupils with
 * those of its course. GetElevesAvecEtat gives each pupil a state, GetEtatOral reduces these to a
 * set, and EstOralComplet and EstOralPubliable decide from that set. GetDefautsCoursPourOral works
 * from the course instead, and reports what stands against giving it an oral.
 */
#include "model/Oraux.h"

#include <algorithm>

#include "model/ParametresTemps.h"

namespace kc {

TXiOral_Base::TXiOral_Base(TXiCours* cours, TXiLettreType* lettresTypes) : FCours(cours), FLettresTypes(lettresTypes) {
  // Unique, so a course has at most one oral, which lets GetOralDuCours return a single number.
  FIndexCours = DeclarerIndex(true, {"NumeroCours"});
  FIndexLettreType = DeclarerIndex(false, {"NumeroLettreType"});
}

void TXiOral_Base::DeclarerReferencements() {
  DeclarerReferencement("NumeroCours", FCours, false);
  DeclarerReferencement("NumeroLettreType", FLettresTypes, true);
}

uint32_t TXiOral::GetOralDuCours(uint32_t cours) {
  // The record serves as a search key on its course field; 0 means that the course has no oral.
  return FIndexCours->ChercherNumero(TypeOral{0, cours});
}

uint32_t TXiOral::GetCoursDeOral(uint32_t oral) const {
  const TypeOral* o = ArticleExiste(oral) ? Donnees(oral) : nullptr;
  return o ? o->NumeroCours : 0;
}

std::vector<uint32_t> TXiOral::GetOrauxDesCours(const std::vector<uint32_t>& cours) {
  std::vector<uint32_t> r;
  for (uint32_t c : cours)
    if (uint32_t o = GetOralDuCours(c)) r.push_back(o);
  // unique() removes only adjacent duplicates, hence the sort; the result follows oral numbers,
  // not the order of the courses given.
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

TXiRelationOralEleve_Base::TXiRelationOralEleve_Base(TXiEleve* eleves, TXiOral* oraux)
    : FEleves(eleves), FOraux(oraux) {
  FIndexOralEleve = DeclarerIndex(true, {"NumeroOral", "NumeroEleve"});
  // Unique, so two pupils of one oral cannot hold the same order number.
  FIndexOralOrdre = DeclarerIndex(true, {"NumeroOral", "NumeroOrdreOral"});
  FIndexEleve = DeclarerIndex(false, {"NumeroEleve"});
}

void TXiRelationOralEleve_Base::DeclarerReferencements() {
  DeclarerReferencement("NumeroEleve", FEleves, false);
  DeclarerReferencement("NumeroOral", FOraux, true);
}

uint32_t TXiRelationOralEleve::GetRelation(uint32_t oral, uint32_t eleve) {
  return FIndexOralEleve->ChercherNumero(TypeRelationOralEleve{0, oral, eleve, 0});
}

std::vector<uint32_t> TXiRelationOralEleve::GetRelationsDeOral(uint32_t oral) {
  return FIndexOralOrdre->ListeNumerosDe(&TypeRelationOralEleve::NumeroOral, oral);
}

std::vector<uint32_t> TXiRelationOralEleve::GetRelationsDeEleve(uint32_t eleve) {
  return FIndexEleve->ListeNumerosDe(&TypeRelationOralEleve::NumeroEleve, eleve);
}

int32_t TXiRelationOralEleve::GetOrdreDePassage(uint32_t oral, uint32_t eleve) {
  const uint32_t r = GetRelation(oral, eleve);
  // A pupil without a relation gives 0, the same as a stored order of 0; GetRelation tells the two
  // apart.
  return r ? Donnees(r)->NumeroOrdreOral : 0;
}

// --- queries

TypeDomaine TRequetesOral::GetDomaineOral(uint32_t oral) {
  TypeOral o;
  if (!FOraux->LireArticle(oral, o)) return TypeDomaine();
  return FCours->GetDomaine(o.NumeroCours);
}

int32_t TRequetesOral::GetDecalageDePassage(uint32_t oral, uint32_t eleve) {
  TypeOral o;
  TypeCours c;
  if (!FOraux->LireArticle(oral, o) || !FCours->LireArticle(o.NumeroCours, c)) return -1;
  // The course's length in minutes; a place of more than an hour counts
  // through the hours per day (SecondesDePlaces), 0 without places per day.
  const auto dureeCours = static_cast<int64_t>(SecondesDePlaces(*FTemps, c.Duree) / 60);
  // Multiplied in 64 bits so that a large order number cannot overflow before the comparison.
  const int64_t decalage = int64_t{FRelations->GetOrdreDePassage(oral, eleve)} * o.DureeOralParEleve;
  // The whole turn must end within the course. With 60 minutes and 20 per pupil, order 2 gives 40
  // and fits, while order 3 gives 60, above the limit of 40, and returns -1.
  return decalage <= dureeCours - o.DureeOralParEleve ? static_cast<int32_t>(decalage) : -1;
}

TEleveOralAvecEtatDynArray TRequetesOral::GetElevesAvecEtat(uint32_t oral) {
  TEleveOralAvecEtatDynArray r;
  TypeOral o;
  if (!FOraux->LireArticle(oral, o)) return r;
  const TypeEnsembleCardinal elevesCours = FElevesCours->GetElevesDuCours(o.NumeroCours, GetDomaineOral(oral));
  TypeEnsembleCardinal notes;
  for (uint32_t relation : FRelations->GetRelationsDeOral(oral)) {
    const uint32_t eleve = FRelations->Donnees(relation)->NumeroEleve;
    notes.Add(eleve);
    // Kept for a pupil who is not in the course; the passing time is then not checked.
    TypeEtatEleveOral etat = TypeEtatEleveOral::eeo_PresentOralAbsentCours;
    if (elevesCours.Contains(eleve))
      etat = GetDecalageDePassage(oral, eleve) != -1 ? TypeEtatEleveOral::eeo_OK
                                                     : TypeEtatEleveOral::eeo_PresentOralDepassantHoraire;
    r.push_back({eleve, etat});
  }
  // Pupils of the course that the first loop did not meet have no place in the oral.
  for (uint32_t eleve : elevesCours)
    if (!notes.Contains(eleve)) r.push_back({eleve, TypeEtatEleveOral::eeo_PresentCoursAbsentOral});
  return r;
}

TypeEtatsEleveOral TRequetesOral::GetEtatOral(uint32_t oral) {
  TypeEtatsEleveOral etats;
  const TEleveOralAvecEtatDynArray eleves = GetElevesAvecEtat(oral);
  for (const TypeEleveOralAvecEtat& e : eleves) etats.Inclure(e.EtatEleveOral);
  // Reached when neither the course nor the oral has pupils, and also when the oral cannot be
  // read.
  if (eleves.empty()) etats.Inclure(TypeEtatEleveOral::eeo_AbsentCoursAbsentOral);
  TypeEtatsEleveOral ok;
  ok.Inclure(TypeEtatEleveOral::eeo_OK);
  if (etats == ok) return etats;
  // OK survives only when it is the sole state: OK with an overrun becomes the overrun alone, so
  // one faulty pupil makes the oral incomplete.
  etats.Exclure(TypeEtatEleveOral::eeo_OK);
  return etats;
}

bool TRequetesOral::EstOralComplet(uint32_t oral) {
  TypeEtatsEleveOral ok;
  ok.Inclure(TypeEtatEleveOral::eeo_OK);
  return GetEtatOral(oral) == ok;
}

uint8_t TRequetesOral::GetDefautsCoursPourOral(uint32_t cours, bool avecCoursPlace) {
  TypeDomaine semaines = FCours->GetDomaine(cours);
  semaines.EnleverDomaine(FTemps->GetDomaineVerrouillage());
  // Returned at once, so 16 is never combined with the other bits.
  if (semaines.NombreSemaines() == 0) return 16;
  uint8_t defauts = 0;
  TypeCours c;
  FCours->LireArticle(cours, c);
  if (c.ParenteCours != TypeParenteCours::CoursSimple) defauts |= 32;
  // Counts the course's full domain, locked weeks included, unlike the test above. A course of two
  // weeks without pupils gets 2 and 1, so 3 if nothing else applies.
  if (FCours->GetDomaine(cours).NombreSemaines() != 1) defauts |= 2;
  if (FElevesCours->GetElevesDuCours(cours, FCours->GetDomaine(cours)).Count() == 0) defauts |= 1;
  if (avecCoursPlace && !FCours->EstPlace(cours)) defauts |= 4;
  if (FOraux->GetOralDuCours(cours) != 0) defauts |= 8;
  return defauts;
}

bool TRequetesOral::EstOralPubliable(uint32_t oral) {
  TypeOral o;
  FOraux->LireArticleExistant(oral, o);
  TypeCours c;
  FCours->LireArticleExistant(o.NumeroCours, c);
  TypeMatiere m;
  FMatieres->LireArticleExistant(c.NumeroMatiere, m);
  // The pupils are examined only when the subject is published.
  return m.EstPublie && EstOralComplet(oral);
}

}  // namespace kc
