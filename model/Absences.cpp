/*
 * Holds three tables (absence reasons, absences and roll calls) and answers questions on them from
 * ordered indexes. Each constructor keeps pointers to the tables its records refer to and declares
 * the indexes; DeclarerReferencements then uses those pointers to tie number fields to their
 * tables. A question over a domain enters through TRequetesAbsenceEleve, becomes a search between
 * two (week, place) bounds in TXiAbsenceEleve, and comes back through Croissants in number order.
 * That search starts in an index sorted by absence end, then tests each candidate for overlap.
 */
#include "model/Absences.h"

#include "app/langue/ChainesRessources.h"
#include "core/xi/Listes.h"

namespace kc {

// --- absence reasons

TXiMotifAbsence_Base::TXiMotifAbsence_Base(TXiLettreType* lettresTypes, TXiSMSType* smsTypes)
    : FLettresTypes(lettresTypes), FSMSTypes(smsTypes) {
  // Fields are named by text, so the compiler does not catch a member renamed in TypeMotifAbsence.
  // The label index alone is unique: several reasons may be flagged as default or share a
  // template.
  FIndexLibelle = DeclarerIndex(true, {"Libelle"});
  FIndexParDefaut = DeclarerIndex(false, {"EstParDefaut"});
  FIndexLettreTypeEleve = DeclarerIndex(false, {"LettreTypeEleve"});
  FIndexLettreTypeResponsable = DeclarerIndex(false, {"LettreTypeResponsable"});
  FIndexSMSTypeEleve = DeclarerIndex(false, {"SMSTypeEleve"});
  FIndexSMSTypeResponsable = DeclarerIndex(false, {"SMSTypeResponsable"});
}

void TXiMotifAbsence_Base::DeclarerReferencements() {
  DeclarerReferencement("LettreTypeEleve", FLettresTypes, true);
  DeclarerReferencement("LettreTypeResponsable", FLettresTypes, true);
  DeclarerReferencement("SMSTypeEleve", FSMSTypes, true);
  DeclarerReferencement("SMSTypeResponsable", FSMSTypes, true);
}

// The base class fills the record first, so that the three values set here have the last word. A
// record merely constructed differs: its EstJustifie is false.
void TXiMotifAbsence::InitialiserArticle(TypeMotifAbsence& record) {
  TXiMotifAbsence_Base::InitialiserArticle(record);
  record.Couleur = 0x0080FF80;
  record.EstJustifie = true;
  record.EstParDefaut = false;
}

// The index on the flag is not unique, so several reasons may carry it; the first in index order
// wins.
uint32_t TXiMotifAbsence::GetMotifParDefaut() {
  std::vector<uint32_t> n = FIndexParDefaut->ListeNumerosDe(&TypeMotifAbsence::EstParDefaut, true);
  return n.empty() ? 0 : n.front();
}

// The unique label index leaves at most one match, so taking the front loses nothing.
uint32_t TXiMotifAbsence::MotifDeLibelle(const std::string& libelle) {
  std::vector<uint32_t> n = FIndexLibelle->ListeNumerosDe(&TypeMotifAbsence::Libelle, libelle);
  return n.empty() ? 0 : n.front();
}

// The reason is recognised by its label, compared with the resource text: once renamed in the
// base, it is no longer found and the answer is 0.
uint32_t TXiMotifAbsence::GetMotifJustifie() { return MotifDeLibelle(rs::Absences_RS_MotifJustifie()); }
uint32_t TXiMotifAbsence::GetMotifInjustifie() { return MotifDeLibelle(rs::Absences_RS_MotifInjustifie()); }

std::string TXiMotifAbsence::GetLibelle(uint32_t numero) const {
  const TypeMotifAbsence* m = ArticleExiste(numero) ? Donnees(numero) : nullptr;
  return m ? m->Libelle : std::string();
}

// False covers two cases, an unjustified reason and a number with no article, so a caller that
// must tell them apart checks ArticleExiste itself.
bool TXiMotifAbsence::EstJustifie(uint32_t numero) const {
  const TypeMotifAbsence* m = ArticleExiste(numero) ? Donnees(numero) : nullptr;
  return m && m->EstJustifie;
}

// --- absences

TypeIntervalSemaineEtPlace IntervalleAbsence(const TypeAbsenceEleve& a) {
  // The casts narrow the 32-bit weeks: week 300 would become 300 - 256 = 44. The queries below
  // cast their own bounds the same way, so both sides of an overlap test agree.
  TypeIntervalSemaineEtPlace i;
  i.Initialize(static_cast<TypeIntervalleDomaineHebdomadaire>(a.SemaineDebut), a.PlaceDebut,
               static_cast<TypeIntervalleDomaineHebdomadaire>(a.SemaineFin), a.PlaceFin, nullptr);
  return i;
}

TXiAbsenceEleve_Base::TXiAbsenceEleve_Base(TXiCopieUtilisateur* copies, TXiEleve* eleves, TXiLettreType* lettresTypes,
                                           TXiMotifAbsence* motifs, TXiRessource* ressources, TXiSMSType* smsTypes)
    : FCopies(copies),
      FEleves(eleves),
      FLettresTypes(lettresTypes),
      FMotifs(motifs),
      FRessources(ressources),
      FSMSTypes(smsTypes) {
  // The order of the fields matters: a student's absences lie together, sorted by end, which the
  // searches by student rely on. Being unique, it also rules out two absences of one student
  // ending at the same week and place.
  FIndexEleveFin = DeclarerIndex(true, {"NumeroEleve", "SemaineFin", "PlaceFin"});
  FIndexDebut = DeclarerIndex(false, {"SemaineDebut", "PlaceDebut"});
  FIndexFin = DeclarerIndex(false, {"SemaineFin", "PlaceFin"});
  // The dotted names reach into the nested Modifiant member; genre and number go together because
  // a number alone does not tell which kind of modifier it belongs to.
  FIndexModifiant = DeclarerIndex(false, {"Modifiant.Genre", "Modifiant.Numero"});
  FIndexLettreTypeEleve = DeclarerIndex(false, {"NumeroLettreTypeEleve"});
  FIndexLettreTypeMaitreDeStage = DeclarerIndex(false, {"NumeroLettreTypeMaitreDeStage"});
  FIndexLettreTypeResponsable = DeclarerIndex(false, {"NumeroLettreTypeResponsable"});
  FIndexLettreTypeResponsableDeStage = DeclarerIndex(false, {"NumeroLettreTypeResponsableDeStage"});
  FIndexLettreTypeTuteur = DeclarerIndex(false, {"NumeroLettreTypeTuteur"});
  FIndexMotif = DeclarerIndex(false, {"NumeroMotifAbsence"});
  FIndexSMSTypeEleve = DeclarerIndex(false, {"NumeroSMSTypeEleve"});
  FIndexSMSTypeResponsable = DeclarerIndex(false, {"NumeroSMSTypeResponsable"});
}

void TXiAbsenceEleve_Base::DeclarerReferencements() {
  DeclarerReferencement("NumeroEleve", FEleves, false);
  // Five separate fields, one per recipient, all refer to the same letter template table.
  for (const char* champ : {"NumeroLettreTypeEleve", "NumeroLettreTypeResponsable", "NumeroLettreTypeTuteur",
                            "NumeroLettreTypeMaitreDeStage", "NumeroLettreTypeResponsableDeStage"})
    DeclarerReferencement(champ, FLettresTypes, true);
  DeclarerReferencement("NumeroMotifAbsence", FMotifs, true);
  DeclarerReferencement("NumeroSMSTypeEleve", FSMSTypes, true);
  DeclarerReferencement("NumeroSMSTypeResponsable", FSMSTypes, true);
  DeclarerReferencementModifiant(*this, "Modifiant.Numero", "Modifiant.Genre", true);
}

// Matching only the first field of the three-field index leaves the other two, week and place of
// end, to order the result.
std::vector<uint32_t> TXiAbsenceEleve::GetAbsencesEleve(uint32_t eleve) {
  return FIndexEleveFin->ListeNumerosDe(&TypeAbsenceEleve::NumeroEleve, eleve);
}
std::vector<uint32_t> TXiAbsenceEleve::GetAbsencesParLettreTypeEleve(uint32_t n) {
  return FIndexLettreTypeEleve->ListeNumerosDe(&TypeAbsenceEleve::NumeroLettreTypeEleve, n);
}
std::vector<uint32_t> TXiAbsenceEleve::GetAbsencesParLettreTypeResponsable(uint32_t n) {
  return FIndexLettreTypeResponsable->ListeNumerosDe(&TypeAbsenceEleve::NumeroLettreTypeResponsable, n);
}
std::vector<uint32_t> TXiAbsenceEleve::GetAbsencesParSMSTypeEleve(uint32_t n) {
  return FIndexSMSTypeEleve->ListeNumerosDe(&TypeAbsenceEleve::NumeroSMSTypeEleve, n);
}
std::vector<uint32_t> TXiAbsenceEleve::GetAbsencesParSMSTypeResponsable(uint32_t n) {
  return FIndexSMSTypeResponsable->ListeNumerosDe(&TypeAbsenceEleve::NumeroSMSTypeResponsable, n);
}

std::vector<uint32_t> TXiAbsenceEleve::GetAbsencesSurIntervalle(uint32_t semaineDu, int32_t placeDu,
                                                                uint32_t semaineAu, int32_t placeAu) {
  TypeIntervalSemaineEtPlace q;
  q.Initialize(static_cast<TypeIntervalleDomaineHebdomadaire>(semaineDu), placeDu,
               static_cast<TypeIntervalleDomaineHebdomadaire>(semaineAu), placeAu, nullptr);
  // The key holds the start of the interval but is compared with absence ends: whatever ends
  // before the interval starts cannot overlap it. For an interval from (10, 5), an absence ending
  // at (10, 4) is passed over and one ending at (10, 5) is kept.
  TypeAbsenceEleve cle;
  cle.SemaineFin = semaineDu;
  cle.PlaceFin = placeDu;
  std::vector<uint32_t> r;
  TIterateurXi<TypeAbsenceEleve> it;
  FIndexFin->InitIterateurSurCle(cle, 2, it);
  // The walk cannot stop at the interval's end, since an absence that ends much later may have
  // begun before it. With an interval ending at (10, 20), one from (9, 0) to (30, 0) overlaps
  // while one from (11, 0) to (12, 0) is rejected by the test.
  while (IterateurAvancer(it))
    if (TypeIntervalSemaineEtPlace::Intersects(q, IntervalleAbsence(TArticle<TypeAbsenceEleve>::Record(it.FArticle))))
      r.push_back(it.Numero());
  return r;
}

std::vector<uint32_t> TXiAbsenceEleve::GetAbsencesEleveSurIntervalle(uint32_t eleve, uint32_t semaineDu,
                                                                     int32_t placeDu, uint32_t semaineAu,
                                                                     int32_t placeAu, bool avecReglees,
                                                                     bool avecNonReglees) {
  TypeIntervalSemaineEtPlace q;
  q.Initialize(static_cast<TypeIntervalleDomaineHebdomadaire>(semaineDu), placeDu,
               static_cast<TypeIntervalleDomaineHebdomadaire>(semaineAu), placeAu, nullptr);
  TypeAbsenceEleve cle;
  cle.NumeroEleve = eleve;
  cle.SemaineFin = semaineDu;
  cle.PlaceFin = placeDu;
  std::vector<uint32_t> r;
  TIterateurXi<TypeAbsenceEleve> it;
  // All three index fields take part, so the walk begins at this student's first absence ending at
  // or after the interval's start.
  FIndexEleveFin->InitIterateurSurCle(cle, 3, it);
  while (IterateurAvancer(it)) {
    const TypeAbsenceEleve& a = TArticle<TypeAbsenceEleve>::Record(it.FArticle);
    // The index groups by student, so the first record of another student ends the search.
    if (a.NumeroEleve != eleve) break;
    if (!TypeIntervalSemaineEtPlace::Intersects(q, IntervalleAbsence(a))) continue;
    // Each flag admits one state: both set keep every overlapping absence, both clear give an
    // empty list.
    if ((avecReglees && a.Reglee) || (avecNonReglees && !a.Reglee)) r.push_back(it.Numero());
  }
  return r;
}

// --- roll calls

TXiAppel_Base::TXiAppel_Base(TXiCours* cours) : FCours(cours) {
  // Unique, so a course has at most one roll call in a given week.
  FIndexCoursSemaine = DeclarerIndex(true, {"NumeroCours", "Semaine"});
}

void TXiAppel_Base::DeclarerReferencements() { DeclarerReferencement("NumeroCours", FCours, false); }

std::vector<uint32_t> TXiAppel::GetAppelsDuCours(uint32_t cours) {
  return FIndexCoursSemaine->ListeNumerosDe(&TypeAppel::NumeroCours, cours);
}

// --- queries

namespace {

// Passes the numbers through an ordered set: the searches deliver by absence end, and {7, 3, 5}
// comes out as {3, 5, 7}.
std::vector<uint32_t> Croissants(const std::vector<uint32_t>& numeros) {
  TypeEnsembleCardinal e;
  for (uint32_t n : numeros) e.Add(n);
  std::vector<uint32_t> r;
  for (int32_t i = 0; i < e.Count(); ++i) r.push_back(e[i]);
  return r;
}

}  // namespace

// Weeks missing inside the domain are not excluded: with weeks 3 and 8 alone, the search runs from
// (3, placeDu) to (8, placeAu) and also returns an absence lying wholly in week 5.
std::vector<uint32_t> TRequetesAbsenceEleve::GetAbsencesSurDomaine(TypeDomaine domaine, int32_t placeDu,
                                                                   int32_t placeAu) {
  return Croissants(FAbsences->GetAbsencesSurIntervalle(static_cast<uint32_t>(domaine.PremiereSemaine()), placeDu,
                                                        static_cast<uint32_t>(domaine.DerniereSemaine()), placeAu));
}

std::vector<uint32_t> TRequetesAbsenceEleve::GetAbsencesEleveSurDomaine(uint32_t eleve, TypeDomaine domaine,
                                                                        int32_t placeDu, int32_t placeAu,
                                                                        bool avecReglees, bool avecNonReglees) {
  return Croissants(FAbsences->GetAbsencesEleveSurIntervalle(eleve, static_cast<uint32_t>(domaine.PremiereSemaine()),
                                                             placeDu, static_cast<uint32_t>(domaine.DerniereSemaine()),
                                                             placeAu, avecReglees, avecNonReglees));
}

}  // namespace kc
