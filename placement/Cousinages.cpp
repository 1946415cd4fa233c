/*
 * Keeps, for each evaluated resource, the cousinages that tie it to cousin resources, in one list
 * per dependence. A dependence must first be accepted by the resource; a cousinage, once
 * initialised, can then be declared under it and read back. The lists hold plain pointers, the
 * same one possibly in several lists, and each cousinage points back to its evaluated resource.
 * Moving or destroying them therefore treats the lists of a resource as a whole and keeps a single
 * holder.
 */
#include "placement/Cousinages.h"

#include <algorithm>

#include "model/BaseXiKC.h"
#include "model/RelationsCours.h"
#include "placement/SupTestsCours.h"

namespace kc {

namespace {

// The enumerator's value is the position in FCousinages, so the enumeration and the size of that
// array have to change together.
size_t IndiceDependance(TypeDependanceCousinage d) { return static_cast<size_t>(d); }

bool SansSemaine(TypeDomaine d) { return d.Masque() == 0; }

// The relations, each one that belongs to the course ACours counted as 0,
// as a set.
TypeEnsembleCardinal RelationsSaufCours(TXiRelationCours* ARelations, const std::vector<uint32_t>& ANumeros,
                                        uint32_t ACours) {
  TypeEnsembleCardinal r;
  for (uint32_t n : ANumeros) {
    const TypeRelationCours* rel = ARelations ? ARelations->Donnees(n) : nullptr;
    // The 0 lets the relations of two courses compare equal: with 31 belonging to the old course
    // and 57 to the new one, 12 and 31 on one side, 12 and 57 on the other, both become 0 and 12.
    // A relation that is not found keeps its number.
    r.Add(rel && rel->NumeroCours == ACours ? 0 : n);
  }
  return r;
}

}  // namespace

// --- TRessourceEvaluee

void TRessourceEvaluee::AjouterDependancesCousinages(TypeDependancesCousinages ADependances) {
  // Dependences are added to those already accepted; none is withdrawn here.
  FDependencesCousinage = FDependencesCousinage + ADependances;
}

// The answer tells whether the cousinage was filed. On false no list points to it, so
// FreeAvecCousinages will not destroy it.
bool TRessourceEvaluee::DeclarerCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
  if (!ACousinage || !FDependencesCousinage.Contient(ADependance)) return false;
  const bool horsDomaine = ADependance == TypeDependanceCousinage::cHorsDomaine ||
                           ADependance == TypeDependanceCousinage::cHorsDomaineSelf;
  // Apart from the two cHorsDomaine dependences, a cousinage needs same-day weeks or a table by
  // day. DomaineCousinageTousJours alone does not get it in.
  if (!horsDomaine && SansSemaine(ACousinage->DomaineCousinageMemeJour) && ACousinage->DomaineCousinageParJour.empty())
    return false;
  FCousinages[IndiceDependance(ADependance)].Append(ACousinage);
  return true;
}

TCousinages TRessourceEvaluee::GetCousinages(TypeDependanceCousinage ADependance) const {
  TCousinages r;
  const size_t i = IndiceDependance(ADependance);
  if (i >= FCousinages.size()) return r;
  const TypeListeObjet& l = FCousinages[i];
  r.reserve(static_cast<size_t>(l.Count()));
  // The list gives back untyped pointers, so nothing but a TCousinage may ever be put in it. The
  // caller gets a copy of the list but the same objects.
  for (int32_t k = 0; k < l.Count(); ++k) r.push_back(static_cast<TCousinage*>(l.GetVal(k)));
  return r;
}

void TRessourceEvaluee::ClearCousinages() {
  // The lists are emptied but the cousinages are not destroyed; whoever calls this must still hold
  // them, as FreeAvecCousinages does.
  for (TypeListeObjet& l : FCousinages) l.Clear();
}

bool TRessourceEvaluee::DejaAvecCousinages() const {
  return std::any_of(FCousinages.begin(), FCousinages.end(), [](const TypeListeObjet& l) { return !l.Vide(); });
}

// --- TCousinage

TypeDomaine TCousinage::GetDomaineCousinage(int32_t AJour) const {
  // Without a table by day the same weeks serve for any AJour, even a negative one. With a table
  // of 5 entries, day 4 gives the last one and day 5 gives no week.
  if (DomaineCousinageParJour.empty()) return DomaineCousinageTousJours;
  if (AJour < 0 || static_cast<size_t>(AJour) >= DomaineCousinageParJour.size()) return TypeDomaine();
  return DomaineCousinageParJour[static_cast<size_t>(AJour)];
}

// --- TRessourceKC

void TRessourceKC::Initialiser(uint32_t ANumero, const TypeRessource& AContenu) {
  FNumero = ANumero;
  FContenu = AContenu;
}

bool TRessourceKC::EstGroupeSalles() const {
  return FContenu.Genre == TypeGenreRessource::Salle && FContenu.NombreSalles > 1;
}

// --- TRessourceEvalueeKC

TypeCategorieCousinage TRessourceEvalueeKC::GetCategorie() const {
  // Only a room group goes by occurrences; a plain room goes by superposition like the other
  // genres.
  return EstGroupeSalles() ? TypeCategorieCousinage::cParOccurrences : TypeCategorieCousinage::cParSuperposition;
}

bool TRessourceEvalueeKC::CouvertePar(const TRessourceCousine* ACousine) const {
  // The cast gives null for a null cousin as well as for one of another class, and both answer
  // false.
  const auto* cousine = dynamic_cast<const TRessourceKC*>(ACousine);
  if (!cousine) return false;
  if (cousine->FNumero == FNumero) return true;
  // The cover goes one way: a TD or an option is covered by a class, but a class is not covered by
  // its TD. The genres alone decide, without a look at the parent.
  return (FContenu.Genre == TypeGenreRessource::TD || FContenu.Genre == TypeGenreRessource::Option) &&
         cousine->FContenu.Genre == TypeGenreRessource::Classe;
}

void TRessourceEvalueeKC::Initialiser(const TRessourceKC& ARessource, std::span<const uint32_t> ARelations,
                                      TypeDomaine ADomainePresence, TypeDomaine ADomainePresenceParEcho) {
  FNumero = ARessource.FNumero;
  FContenu = ARessource.FContenu;
  FDomainePresence = ADomainePresence;
  FDomainePresenceParEcho = ADomainePresenceParEcho;
  FRelationsAssociees.assign(ARelations.begin(), ARelations.end());
  // The reported rooms are reset, but the cousinage lists and the accepted dependences are left as
  // they were.
  FSallesReportGroupe.clear();
  FNbSallesReportGroupe = 0;
}

bool TRessourceEvalueeKC::EstGroupeSalles() const {
  return FContenu.Genre == TypeGenreRessource::Salle && FContenu.NombreSalles > 1;
}

void TRessourceEvalueeKC::DeclarerSalleReportGroupe(TRessourceEvalueeKC* ARessourceEvaluee) {
  // The vector grows by 10 and FNbSallesReportGroupe tells how many slots are filled: the first
  // call makes 10 slots, the eleventh 20. The slots beyond the count are null.
  if (static_cast<size_t>(FNbSallesReportGroupe) >= FSallesReportGroupe.size())
    FSallesReportGroupe.resize(FSallesReportGroupe.size() + 10, nullptr);
  FSallesReportGroupe[static_cast<size_t>(FNbSallesReportGroupe++)] = ARessourceEvaluee;
}

std::vector<TRessourceEvalueeKC*> TRessourceEvalueeKC::SallesReportGroupe() {
  // Cuts the null slots off before the copy, which is why the method is not const. A later
  // declaration simply makes the vector grow again.
  FSallesReportGroupe.resize(static_cast<size_t>(FNbSallesReportGroupe));
  return FSallesReportGroupe;
}

void TRessourceEvalueeKC::FreeAvecCousinages(TAllocateurRawObjects& AAllocateurRessources,
                                             TAllocateurRawObjects& AAllocateurCousinages) {
  // A cousinage declared under two dependences is destroyed once.
  std::vector<void*> cousinages;
  for (const TypeListeObjet& l : FCousinages) {
    std::vector<void*> v = l.Items();
    cousinages.insert(cousinages.end(), v.begin(), v.end());
  }
  // Sorting brings equal pointers together, as std::unique needs; a cousinage left in twice would
  // be destroyed twice.
  std::sort(cousinages.begin(), cousinages.end());
  cousinages.erase(std::unique(cousinages.begin(), cousinages.end()), cousinages.end());
  ClearCousinages();
  for (void* c : cousinages) AAllocateurCousinages.DetruireObjet(c);
  // The object ends here, so no member may be touched afterwards and the caller's pointer is dead.
  // The rooms declared for the group report are not destroyed with it.
  AAllocateurRessources.DetruireObjet(this);
}

bool TRessourceEvalueeKC::TransfererCousinagesSiJumelles(TBaseXiKC* ABase, uint32_t ACoursOld, uint32_t ACoursNew,
                                                         TRessourceEvalueeKC* AVers) {
  if (!AVers || AVers == this) return false;
  if (FNumero != AVers->FNumero || !(FDomainePresence == AVers->FDomainePresence) ||
      !(FDomainePresenceParEcho == AVers->FDomainePresenceParEcho))
    return false;
  // The sets compared below fold repeated zeros into one, so two relations of the old course would
  // match a single one of the new course without this test.
  if (FRelationsAssociees.size() != AVers->FRelationsAssociees.size()) return false;
  // The target's lists are overwritten below, so cousinages already there would be lost without
  // being destroyed.
  if (AVers->DejaAvecCousinages()) return false;
  TXiRelationCours* relations = ABase ? ABase->XiRelationCours() : nullptr;
  if (!(RelationsSaufCours(relations, FRelationsAssociees, ACoursOld) ==
        RelationsSaufCours(relations, AVers->FRelationsAssociees, ACoursNew)))
    return false;
  for (size_t i = 0; i < FCousinages.size(); ++i) {
    AVers->FCousinages[i] = FCousinages[i];
    // The source gives up its list, otherwise freeing both resources would destroy the same
    // cousinages twice.
    FCousinages[i] = TypeListeObjet();
    const TypeListeObjet& l = AVers->FCousinages[i];
    // The back pointer must follow the move, or it would still lead to the source once that is
    // freed. A cousinage in two lists is just set twice to the same value.
    for (int32_t k = 0; k < l.Count(); ++k) static_cast<TCousinage*>(l.GetVal(k))->RessourceEvaluee = AVers;
  }
  return true;
}

// --- TCousinageKC

void TCousinageKC::Initialiser(TBaseXiKC* ABaseXi, TRessourceEvalueeKC* ARessourceEvaluee,
                               TRessourceKC* ARessourceCousine, uint32_t ANumeroRelation, uint32_t ANumeroCours,
                               TypeCoordGrille ACoordCousin, TypeDomaine ADomaineCousinageTousJours,
                               TypeDomaine ADomaineCousinageMemeJour,
                               std::span<const TypeDomaine> ADomaineCousinageParJour,
                               const TypeCours& AContenuCours) {
  RessourceEvaluee = ARessourceEvaluee;
  RessourceCousine = ARessourceCousine;
  FNumeroRelation = ANumeroRelation;
  FNumeroCousin = ANumeroCours;
  CoordCousin = ACoordCousin;
  DomaineCousinageTousJours = ADomaineCousinageTousJours;
  DomaineCousinageMemeJour = ADomaineCousinageMemeJour;
  // The days are copied, so the caller's array need not outlive the call.
  DomaineCousinageParJour.assign(ADomaineCousinageParJour.begin(), ADomaineCousinageParJour.end());
  DureeCousin = AContenuCours.Duree;
  FContenuCours = AContenuCours;
  // The access check is made only for a course marked protected and with a base given; without a
  // base the flag is false.
  FCousinProtege = AContenuCours.Protection == TypeProtectionAcces::AccesProtege &&
                   ABaseXi && AccesCoursInterdit(ABaseXi, ANumeroCours);
}

TRessourceEvalueeKC* TCousinageKC::RessourceEvalueeKC() const {
  // Null when no evaluated resource is set or when it is of another class, so the result has to be
  // tested before use.
  return dynamic_cast<TRessourceEvalueeKC*>(RessourceEvaluee);
}

TRessourceKC* TCousinageKC::RessourceCousineKC() const { return dynamic_cast<TRessourceKC*>(RessourceCousine); }

}  // namespace kc
