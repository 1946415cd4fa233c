// The oral service.
#include "services/ServiceOral.h"

#include <algorithm>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ModelesCours.h"
#include "model/ModelesMessages.h"
#include "model/Oraux.h"
#include "model/ParametresConfiguration.h"
#include "model/RequetesSeance.h"
#include "model/RequetesVisuIndividus.h"
#include "model/services/Cours_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/SupTestsCours.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// A value of a remote call out of its range.
void VerifierValeurs(int32_t ADureOralParEleve, TypeRepartitionOral ARepartition) {
  // The unsigned cast lets one comparison cover both ends, since a negative raw value would become
  // a very large one. The test takes ro_aleatoire as the highest value: a distribution added after
  // it would be refused here until the bound is moved.
  if (ADureOralParEleve < 0 ||
      static_cast<uint32_t>(ARepartition) > static_cast<uint32_t>(TypeRepartitionOral::ro_aleatoire))
    LeverResultat<TResultatBaseModificationImpossible>();
}

}  // namespace

// --- registration and rights

void TServiceOral::DeclarerService() {
  DeclarerServiceMetier<IServiceOral>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiOral* oraux = b->XiOral();
    // Keeps each declaration below to operation, parameter and table. The first two are plain
    // strings that the compiler does not compare with the method signatures, so renaming a
    // parameter means changing it here too. Array parameters take the suffix .Elements.
    const auto declarer = [&](const char* operation, const char* parametre, TXiClientServeur_* table) {
      DefinirSerialisateurNumeroArticle(info, operation, parametre, table);
    };
    declarer("CreerAvecCoursExistant", "AListeCours.Elements", b->XiCours());
    declarer("CreerAvecCoursExistant", "ATableauOralCree.Elements", oraux);
    declarer("CreerSansCoursExistant", "ANumeroMatiere", b->XiMatiere());
    declarer("CreerSansCoursExistant", "AListeRessource.Elements", b->XiRessource());
    declarer("CreerSansCoursExistant", "ANumeroModeleCours", b->XiModeleCours());
    declarer("CreerSansCoursExistant", "ANumeroCree", oraux);
    declarer("Generer", "ANumeroOral", oraux);
    declarer("ModifierPublication", "ATableauOral.Elements", oraux);
    declarer("ModifierLettreType", "ANumeroOral", oraux);
    declarer("ModifierLettreType", "ANumeroLettreType", b->XiLettreType());
    declarer("ModifierLettresTypesTableau", "ANumeroOraux.Elements", oraux);
    declarer("ModifierLettresTypesTableau", "ANumeroLettreType", b->XiLettreType());
    declarer("SupprimerRelationOralEleve", "ANumeroEleve", b->XiEleve());
  });
}

bool TServiceOral::PossedeDroit(TypeDroitOral ADroit) {
  switch (ADroit) {
    case TypeDroitOral::ModifierCours: return PeutModifierCours();
    case TypeDroitOral::CreerCours: return PeutCreerCours();
  }
  // A value outside the enumeration reaches this line and counts as a right not held.
  return false;
}

void TServiceOral::ExigerDroit(TypeDroitOral ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceOral::VerifierAccesCours(uint32_t ACours) {
  if (AccesCoursInterdit(BaseXiKC(), ACours)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

void TServiceOral::VerifierChangementOral(uint32_t AOral) {
  // The order matters: the right is asked before anything is said about the oral, and the oral is
  // checked before its course is looked up, since the last check needs that course.
  ExigerDroit(TypeDroitOral::ModifierCours);
  TXiOral* oraux = BaseXiKC()->XiOral();
  VerifierModificationArticle(*oraux, AOral);
  VerifierAccesCours(oraux->GetCoursDeOral(AOral));
}

// --- passing order

std::vector<uint32_t> TServiceOral::Melanger(std::vector<uint32_t> ANumeros) {
  // Works on its own copy of the list, which it empties. With 11, 12, 13 and draws of 1, 1 and 0,
  // the order is 12, 13, 11. An empty list returns at once, so the upper bound size() - 1 is never
  // computed from zero.
  std::vector<uint32_t> ordre;
  ordre.reserve(ANumeros.size());
  while (!ANumeros.empty()) {
    std::uniform_int_distribution<size_t> tirage(0, ANumeros.size() - 1);
    const size_t k = tirage(FAleatoire);
    ordre.push_back(ANumeros[k]);
    // Removing the number drawn keeps a student from being drawn twice and narrows the next draw
    // to those left.
    ANumeros.erase(ANumeros.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return ordre;
}

// Opens no transaction itself. CreerAvecCoursExistant and Generer both call it inside theirs,
// which matters because the old relations are deleted before the new ones are written: a failure
// between the two must undo both.
void TServiceOral::GenererOrdrePassage(uint32_t AOral) {
  VerifierChangementOral(AOral);
  TBaseXiKC* b = BaseXiKC();
  TypeOral o;
  // The distribution and the course come from the stored record, not from parameters, so a caller
  // changing the distribution must write it before calling.
  b->XiOral()->LireArticleExistant(AOral, o);
  const std::vector<uint32_t> eleves =
      b->RequetesElevesCours()->GetElevesDuCours(o.NumeroCours, b->RequetesOral()->GetDomaineOral(AOral)).Items();
  const std::vector<uint32_t> ordre = o.Repartition == TypeRepartitionOral::ro_alphabetique
                                          ? b->RequetesVisuEleve()->Trier(eleves, TypeParamChampTri::CT_Nom)
                                          : Melanger(eleves);
  // The old order goes first: (oral, rank) is unique.
  TXiRelationOralEleve* relations = b->XiRelationOralEleve();
  for (uint32_t r : relations->GetRelationsDeOral(AOral)) relations->SupprimerArticle(r);
  // Ranks follow the position in the computed order without gaps: three students receive 0, 1 and
  // 2.
  int32_t rang = 0;
  for (uint32_t eleve : ordre) {
    TypeRelationOralEleve r;
    relations->InitialiserArticle(r);
    r.NumeroOral = AOral;
    r.NumeroEleve = eleve;
    r.NumeroOrdreOral = rang++;
    relations->Creer(r);
  }
}

// --- creation

void TServiceOral::CreerAvecCoursExistant(std::span<const uint32_t> AListeCours, int32_t ADureOralParEleve,
                                          TypeRepartitionOral ARepartition, TCardinalDynArray& ATableauOralCree) {
  ATableauOralCree.clear();
  ExigerDroit(TypeDroitOral::ModifierCours);
  VerifierValeurs(ADureOralParEleve, ARepartition);
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  TXiOral* oraux = b->XiOral();
  // The checks of a course run before its transaction opens. A course listed twice is refused the
  // second time, because its first pass has already given it an oral.
  for (uint32_t c : AListeCours) {
    cours->VerifierArticleExiste(c);
    VerifierAccesCours(c);
    // One oral per course.
    if (oraux->GetOralDuCours(c) != 0) LeverResultat<TResultatBaseContexteIncorrect>();
    uint32_t cree = 0;
    ExecuterEnTransaction([&] {
      TypeOral o;
      oraux->InitialiserArticle(o);
      o.NumeroCours = c;
      o.DureeOralParEleve = ADureOralParEleve;
      o.Repartition = ARepartition;
      const std::vector<uint32_t> lettres =
          b->XiLettreType()->GetLettresTypesDOrigine(TypeOrigineCreationLettreType::OCLT_Pre_EtuConvocOral);
      // Several templates may share this origin; the lowest number is taken, which gives the same
      // choice whatever order the list comes in. The empty case is tested first because
      // min_element would then return the end iterator, which must not be dereferenced.
      o.NumeroLettreType = lettres.empty() ? 0 : *std::min_element(lettres.begin(), lettres.end());
      cree = oraux->Creer(o);
      // The oral's course keeps its place: it is locked.
      if (!cours->EstImposeOuToujoursPose(c)) {
        const uint32_t aVerrouiller[] = {c};
        Intf<IResultat> r =
            ServiceDeBaseRequis<IServiceCours>(b, "IServiceCours")->VerrouillerTableau(aVerrouiller, OOT_AnnulerSiErreur);
        // The locking reports its failure in a result object. Raising it as an exception makes the
        // transaction give up the oral just created, instead of keeping an oral whose course is
        // not locked.
        if (r && r->EstErreur()) r->CreerException()->Lever();
      }
      // Comes after the creation because it reads the oral back by its number to find the course
      // and the distribution.
      GenererOrdrePassage(cree);
    });
    ATableauOralCree.push_back(cree);
  }
  std::sort(ATableauOralCree.begin(), ATableauOralCree.end());
}

void TServiceOral::CreerSansCoursExistant(uint32_t ANumeroMatiere, int32_t ADuree, int32_t APlace,
                                          std::span<const uint32_t> AListeRessource, const TypeDomaine& ADomaineCours,
                                          bool AForcerSurBleu, bool AForcerSurRouge, bool APlacementSurJourFerie,
                                          int32_t ADureOralParEleve, TypeRepartitionOral ARepartition,
                                          uint32_t ANumeroModeleCours, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ExigerDroit(TypeDroitOral::CreerCours);
  if (ADomaineCours.NombreSemaines() != 1) LeverResultat<TResultatBaseContexteIncorrect>();
  VerifierValeurs(ADureOralParEleve, ARepartition);
  TBaseXiKC* b = BaseXiKC();
  // Filled inside the transaction and copied to ANumeroCree only after it has ended, so a creation
  // that fails leaves the caller with 0.
  uint32_t oral = 0;
  ExecuterEnTransaction([&] {
    Intf<IServiceCours> serviceCours = ServiceDeBaseRequis<IServiceCours>(b, "IServiceCours");
    // A course that is not mobile, each resource over the week.
    const TDomaineDynArray domaines(AListeRessource.size(), ADomaineCours);
    uint32_t cours = 0;
    // The domains run parallel to the resources: three resources come with three copies of the
    // same week.
    serviceCours->Creer(ANumeroMatiere, ADuree, AListeRessource, domaines, false, ADomaineCours, ADomaineCours, 1,
                        false, false, TypeOptionsOrdreCours(), cours);
    // A model number that is 0 or no longer exists is passed over without an error, and the course
    // keeps the values given. The model is applied before the placement, so the course is placed
    // as the model leaves it.
    if (ANumeroModeleCours != 0 && b->XiModeleCours()->ArticleExiste(ANumeroModeleCours))
      serviceCours->AppliquerModeleCours(cours, ANumeroModeleCours, ADomaineCours, true, false, false);
    uint32_t destination = 0, horsPlacement = 0;
    serviceCours->ModifierPlace(cours, destination, horsPlacement, APlace, TypeEtatCours::Pose, ADomaineCours,
                                AForcerSurBleu, AForcerSurRouge, APlacementSurJourFerie, true, ADomaineCours,
                                TypeDomaine(), false);
    // The placement may hand back another course number. When it does, that course is the one that
    // must carry the oral; keeping the first number would attach the oral to the wrong course.
    if (destination != 0) cours = destination;
    const uint32_t leCours[] = {cours};
    TCardinalDynArray crees;
    // Reusing this method also brings in its checks: the user needs the right to modify courses as
    // well as the right to create them, and the course must pass the access check.
    CreerAvecCoursExistant(leCours, ADureOralParEleve, ARepartition, crees);
    if (crees.size() == 1) oral = crees.front();
  });
  ANumeroCree = oral;
}

// --- changes

void TServiceOral::Generer(uint32_t ANumeroOral, int32_t ADureOralParEleve, TypeRepartitionOral ARepartition) {
  TXiOral* oraux = BaseXiKC()->XiOral();
  // An unknown oral or a value out of range is refused before a transaction is opened.
  oraux->VerifierArticleExiste(ANumeroOral);
  VerifierValeurs(ADureOralParEleve, ARepartition);
  ExecuterEnTransaction([&] {
    // Called here although GenererOrdrePassage checks again, because the change of the record just
    // below comes before that call.
    VerifierChangementOral(ANumeroOral);
    ModifierArticle(*oraux, ANumeroOral, false, [&](TypeOral& o) {
      o.DureeOralParEleve = ADureOralParEleve;
      o.Repartition = ARepartition;
    });
    // Must follow the change above: the order is computed from the stored distribution, so the
    // reverse sequence would draw it under the former one.
    GenererOrdrePassage(ANumeroOral);
  });
}

Intf<IResultat> TServiceOral::ModifierPublication(std::span<const uint32_t> ATableauOral, bool AEstPublie,
                                                  TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiOral* oraux = b->XiOral();
  Intf<IResultat> resultat;
  // The result is declared outside and filled by reference, so that it can still be returned once
  // the transaction has ended.
  ExecuterEnTransaction([&] {
    resultat = ExecuterOperationTableau(TypeGenreOperationTableau::Modification, oraux, ATableauOral, AOption,
                                        [&](uint32_t oral) {
                                          VerifierChangementOral(oral);
                                          // Only publication has this condition; an oral that has
                                          // stopped being publishable can still be withdrawn.
                                          if (AEstPublie && !b->RequetesOral()->EstOralPubliable(oral))
                                            LeverResultat<TResultatBaseModificationElementImpossible>();
                                          ModifierArticle(*oraux, oral, false,
                                                          [&](TypeOral& o) { o.EstPublie = AEstPublie; });
                                        });
  });
  return resultat;
}

void TServiceOral::AffecterLettreType(uint32_t ANumeroOral, uint32_t ANumeroLettreType) {
  TBaseXiKC* b = BaseXiKC();
  // Asked before the template is looked up, so a user without the right gets that refusal and not
  // one about the template. VerifierChangementOral asks it again with the checks on the oral.
  ExigerDroit(TypeDroitOral::ModifierCours);
  b->XiLettreType()->VerifierArticleExiste(ANumeroLettreType, true);
  VerifierChangementOral(ANumeroOral);
  ModifierArticle(*b->XiOral(), ANumeroOral, false, [&](TypeOral& o) { o.NumeroLettreType = ANumeroLettreType; });
}

void TServiceOral::ModifierLettreType(uint32_t ANumeroOral, uint32_t ANumeroLettreType) {
  ExecuterEnTransaction([&] { AffecterLettreType(ANumeroOral, ANumeroLettreType); });
}

Intf<IResultat> TServiceOral::ModifierLettresTypesTableau(std::span<const uint32_t> ANumeroOraux,
                                                          uint32_t ANumeroLettreType,
                                                          TypeOptionOperationTableau AOption) {
  Intf<IResultat> resultat;
  ExecuterEnTransaction([&] {
    // Goes through AffecterLettreType and not ModifierLettreType, since the transaction is already
    // open here. The template is therefore checked again for each oral.
    resultat = ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiOral(), ANumeroOraux,
                                        AOption, [&](uint32_t oral) { AffecterLettreType(oral, ANumeroLettreType); });
  });
  return resultat;
}

// --- a student leaving the orals

void TServiceOral::SupprimerRelationOralEleve(uint32_t ANumeroEleve) {
  TBaseXiKC* b = BaseXiKC();
  TXiOral* oraux = b->XiOral();
  TXiRelationOralEleve* relations = b->XiRelationOralEleve();
  const bool parEleves = b->ParametresConfiguration()->GetGestionParEleves();
  ExecuterEnTransaction([&] {
    for (uint32_t r : relations->GetRelationsDeEleve(ANumeroEleve)) {
      // The oral's number must be read before the deletion, after which the relation can no longer
      // give it. With management by student it is left at 0, which turns off the test two lines
      // below.
      const uint32_t oral = parEleves ? 0 : relations->Donnees(r)->NumeroOral;
      relations->SupprimerArticle(r);
      // If the student sits in orals 7 and 8 and is alone in 8, both relations go, oral 7 stays
      // with its other students, and oral 8 is deleted.
      if (oral != 0 && relations->GetRelationsDeOral(oral).empty()) oraux->SupprimerArticle(oral);
    }
  });
}

}  // namespace kc
