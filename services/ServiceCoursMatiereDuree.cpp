// The course service: what a course teaches and how long it lasts, on a
// domain of weeks (the subject only where it is free, the duration only
// where it fits), the curriculum links of a course, and the application of
// a course model to a course and its family.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/base/Exception.h"
#include "model/AccesseursServices.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/ParametresSite.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "model/RelationsMatieres.h"
#include "model/RequetesCours.h"
#include "model/services/Famille_idl.h"
#include "placement/AccesSalles.h"
#include "placement/BatchCours.h"
#include "placement/GestionDerniereOperationCours.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/ResultatsBase.h"
#include "placement/SupRelationParenteCours.h"
#include "placement/SupTestsCours.h"
#include "placement/SupportCours.h"
#include "services/ServiceCours.h"
#include "services/UtilitaireKC_EditionRessourcesCours.h"

namespace kc {

namespace {
using P = TypeParenteCours;
using TO = TypeOperationUtilisateur;

// The numbers in their first order, each once.
std::vector<uint32_t> SansDoublons(std::span<const uint32_t> ANumeros) {
  std::vector<uint32_t> r;
  std::set<uint32_t> vus;
  for (uint32_t n : ANumeros)
    if (vus.insert(n).second) r.push_back(n);
  return r;
}

// The numbers an array result lists as failed (none for a null result).
std::set<uint32_t> EnEchec(const Intf<IResultat>& AResultat) {
  Intf<IResultatOperationTableau> tableau;
  if (!AResultat || !Supports(AResultat, tableau) || !tableau) return {};
  const std::vector<uint32_t> echecs = tableau->GetNumerosEnEchec();
  return {echecs.begin(), echecs.end()};
}
}  // namespace

// --- subject

bool TServiceCours::SansPlace(const TypeCours& ACours) {
  return ACours.Place == BaseXiKC()->ParametresTemps()->GetNombrePlacesGrille();
}

uint32_t TServiceCours::PartieDansSemaines(uint32_t ANumeroCours, const TypeDomaine& ASemaines) {
  uint32_t dedans = 0, dehors = 0;
  Intf<IResultat> r = Fractionner(ANumeroCours, ASemaines, ASemaines.NombreSemaines(), dedans, dehors);
  if ((r && r->EstErreur()) || dedans == 0) return ANumeroCours;
  return dedans;
}

uint32_t TServiceCours::DonnerMatiere(uint32_t ANumeroCours, uint32_t ANumeroMatiere, const TypeDomaine& ASemaines,
                                      const TypeParametresDiagnostic& AParametresDiagnostic) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  const bool place = b->XiCours()->EstPlace(ANumeroCours);
  if (((place ? c.DomaineCours : c.DomainePotentiel) * ASemaines).EstVide())
    LeverResultat<TResultatBaseModificationHorsDomaine>();
  if (c.ParenteCours == P::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
  const auto donner = [&](uint32_t numero) {
    ModifierArticle(*b->XiCours(), numero, false, [&](TypeCours& r) { r.NumeroMatiere = ANumeroMatiere; });
  };
  if (c.CoursMobile && SansPlace(c)) {
    donner(ANumeroCours);
    return ANumeroCours;
  }
  const TypeDomaine libres = TUtilitaireKCEditionRessourcesCours::DomaineLibertePourMatiereDansCours(
      b, ANumeroMatiere, AParametresDiagnostic, ASemaines, ANumeroCours);
  const TypeDomaine& comptent = place && c.CoursMobile ? c.DomaineCours : c.DomainePotentiel;
  if ((libres * comptent).EstVide()) LeverResultat<TResultatBaseModificationHorsDomaine>();
  const uint32_t partie = PartieDansSemaines(ANumeroCours, libres);
  donner(partie);
  return partie;
}

Intf<IResultat> TServiceCours::ModifierMatiereTableau(std::span<const uint32_t> ATableauCours, uint32_t ANumeroMatiere,
                                                     const TypeDomaine& ADomaineTraitement,
                                                     const TypeParametresDiagnostic& AParametresDiagnostic,
                                                     TCardinalDynArray& ATableauCoursDest,
                                                     TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  // The parent of each child given, read before any split or merge.
  std::map<uint32_t, uint32_t> peres;
  for (uint32_t n : ATableauCours) {
    const TypeCours* c = cours->Donnees(n);
    if (c && c->ParenteCours == P::CoursFils) {
      const uint32_t pere = b->RequetesCours()->GetCoursPere(n);
      if (pere != 0 && pere != n) peres[n] = pere;
    }
  }
  TypeTableauCours t;
  t.Operation = "ModifierMatiereTableau";
  t.Genre = TO::TO_CoursMatiere;
  Intf<IResultat> resultat =
      ExecuterTableauCours(t, ATableauCours, &ATableauCoursDest, AOption, [&](uint32_t n, Intf<IResultat>&) {
        uint32_t rendu = n;
        ExecuterEnTransaction([&] {
          ExigerDroitModifierCours();
          if (AccesCoursInterdit(b, n)) LeverResultat<TResultatBaseDroitsInsuffisants>();
          b->XiMatiere()->VerifierArticleExiste(ANumeroMatiere);
          TypeCours c;
          cours->LireArticleExistant(n, c);
          const TypeDomaine semaines = ADomaineTraitement - b->ParametresTemps()->GetDomaineVerrouillage();
          if (c.ParenteCours != P::CoursPere) {
            rendu = PostEtape(DonnerMatiere(n, ANumeroMatiere, semaines, AParametresDiagnostic));
            return;
          }
          for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(n))
            DonnerMatiere(fils, ANumeroMatiere, semaines, AParametresDiagnostic);
          rendu = PostEtape(n);
        });
        return rendu;
      });
  const std::vector<uint32_t> distincts = SansDoublons(ATableauCoursDest);
  ATableauCoursDest.assign(distincts.begin(), distincts.end());

  // The parents follow: a parent takes the subject when all its children
  // took it in this call (given together, none failed), or when it was
  // given itself and every child now carries it.
  const std::set<uint32_t> echecs = EnEchec(resultat);
  std::set<uint32_t> reussis;
  for (uint32_t n : ATableauCours)
    if (!echecs.contains(n)) reussis.insert(n);
  std::vector<uint32_t> aSuivre;
  const auto ajouter = [&](uint32_t pere) {
    if (std::find(aSuivre.begin(), aSuivre.end(), pere) == aSuivre.end()) aSuivre.push_back(pere);
  };
  for (uint32_t n : ATableauCours) {
    if (!reussis.contains(n)) continue;
    if (auto it = peres.find(n); it != peres.end()) {
      if (!cours->ArticleExiste(it->second)) continue;
      const std::vector<uint32_t> fils = b->XiRelationParenteCours()->GetCoursFils(it->second);
      if (!fils.empty() && std::all_of(fils.begin(), fils.end(), [&](uint32_t f) { return reussis.contains(f); }))
        ajouter(it->second);
    } else if (cours->ArticleExiste(n) && cours->EstCoursPere(n)) {
      const std::vector<uint32_t> fils = b->XiRelationParenteCours()->GetCoursFils(n);
      if (!fils.empty() && std::all_of(fils.begin(), fils.end(), [&](uint32_t f) {
            const TypeCours* c = cours->Donnees(f);
            return c && c->NumeroMatiere == ANumeroMatiere;
          }))
        ajouter(n);
    }
  }
  if (!aSuivre.empty()) ModifierMatiereTableauPere(aSuivre, ANumeroMatiere, AOption);
  return resultat;
}

Intf<IResultat> TServiceCours::ModifierMatiereTableauPere(std::span<const uint32_t> ATableauCours,
                                                         uint32_t ANumeroMatiere, TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ChangerCoursEntiersTableau("ModifierMatiereTableauPere", TO::TO_CoursMatiere, ATableauCours, AOption,
                                    [&](uint32_t n, const TypeCours& c) {
                                      b->XiMatiere()->VerifierArticleExiste(ANumeroMatiere);
                                      // Only a parent changes: its children carry their own subject.
                                      if (c.ParenteCours != P::CoursPere) return;
                                      ExigerSemainesNonVerrouillees(c);
                                      ModifierArticle(*b->XiCours(), n, false,
                                                      [&](TypeCours& r) { r.NumeroMatiere = ANumeroMatiere; });
                                    });
}

// --- duration

void TServiceCours::DonnerDuree(uint32_t ANumeroCours, int32_t ADuree, int32_t ADecalage) {
  TBaseXiKC* b = BaseXiKC();
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  if (c.ParenteCours == P::CoursPere) LeverResultat<TResultatBaseContexteIncorrect>();
  if (!SansPlace(c)) c.Place += ADecalage;
  c.Duree = ADuree;
  b->XiCours()->Modifier(ANumeroCours, c);
  MarquerRessourcesDuCours(b, ANumeroCours, TypeRequeteSuivi{true, TypeDomaine{}}, false);
}

uint32_t TServiceCours::ChangerDureeCours(uint32_t ANumeroCours, int32_t ADuree, bool AParLeHaut,
                                          bool AAutoriseSurIndisp, const TypeDomaine& ADomaineTraitement) {
  TBaseXiKC* b = BaseXiKC();
  uint32_t rendu = ANumeroCours;
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    const TypeDomaine& t = ADomaineTraitement;
    const bool pere = c.ParenteCours == P::CoursPere;
    const bool place = b->XiCours()->EstPlace(ANumeroCours);
    // A course to place counts its potential weeks, any other its weeks.
    const TypeDomaine& semaines = !pere && !place ? c.DomainePotentiel : c.DomaineCours;
    if (ADuree <= 0 || (semaines * t).EstVide() ||
        VerifierNouvelleDuree(b, ANumeroCours, ADuree, t, AAutoriseSurIndisp, AParLeHaut) >= VND_PasDePlace)
      LeverResultat<TResultatBaseModificationHorsDomaine>();
    // From the top, the course keeps its end.
    const int32_t decalage = AParLeHaut ? c.Duree - ADuree : 0;
    if (c.ParenteCours == P::CoursFils || !(semaines - t).EstVide()) {
      if (!(c.CoursMobile && SansPlace(c))) rendu = PartieDansSemaines(ANumeroCours, t);
      DonnerDuree(rendu, ADuree, decalage);
    } else if (!pere) {
      DonnerDuree(ANumeroCours, ADuree, decalage);
    } else {
      for (uint32_t fils : b->XiRelationParenteCours()->GetCoursFils(ANumeroCours))
        DonnerDuree(fils, ADuree, decalage);
    }
    if (EstEnModeBatchCours()) return;
    // The compaction may renumber the course: the number it stands under
    // afterwards is answered. Its failure leaves the change made.
    try {
      std::map<uint32_t, uint32_t> correspondances;
      uint32_t compacte = rendu;
      CompacterCours(rendu, compacte, &correspondances);
      const auto it = correspondances.find(rendu);
      rendu = it != correspondances.end() ? it->second : compacte;
    } catch (const Exception&) {
    }
  });
  return rendu;
}

Intf<IResultat> TServiceCours::ModifierDureeTableau(std::span<const uint32_t> ATableauCours, int32_t ADuree,
                                                   bool AParLeHaut, bool AAutoriseSurIndisp,
                                                   const TypeDomaine& ADomaineTraitement,
                                                   TCardinalDynArray& ATableauCoursDest,
                                                   TypeOptionOperationTableau AOption) {
  TypeTableauCours t;
  t.Operation = "ModifierDureeTableau";
  t.Genre = TO::TO_CoursDuree;
  t.SortieSuitEntree = true;
  return ExecuterTableauCours(t, ATableauCours, &ATableauCoursDest, AOption, [&](uint32_t n, Intf<IResultat>&) {
    return ChangerDureeCours(n, ADuree, AParLeHaut, AAutoriseSurIndisp, ADomaineTraitement);
  });
}

// --- curricula

// Like every change of a course: the right to change courses and a
// transaction of its own.
void TServiceCours::AffecterCursus(uint32_t ANumeroCours, uint32_t ANumeroCursus, uint32_t ANumeroModule) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    ExigerSemainesNonVerrouillees(c);
    TXiRelationCoursCursus* liens = b->XiRelationCoursCursus();
    TypeRelationCoursCursus r;
    liens->InitialiserArticle(r);
    r.NumeroCours = ANumeroCours;
    r.NumeroCursus = ANumeroCursus;
    r.NumeroModule = ANumeroModule;
    liens->Creer(r);
  });
}

// The curricula and their modules go by position: arrays of different
// lengths are refused before anything changes. The whole change of the
// course is one transaction, with the right to change courses.
void TServiceCours::ModifierCursus(uint32_t ANumeroCours, std::span<const uint32_t> ATableauCursusAjoutes,
                                   std::span<const uint32_t> AModulesAjoutes,
                                   std::span<const uint32_t> ATableauCursusEnleves,
                                   std::span<const uint32_t> AModulesEnleves) {
  if (ATableauCursusAjoutes.size() != AModulesAjoutes.size() ||
      ATableauCursusEnleves.size() != AModulesEnleves.size())
    LeverResultat<TResultatBaseContexteIncorrect>();
  TBaseXiKC* b = BaseXiKC();
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(TO::TO_CoursCursusAssocies);
  ExecuterEnTransaction([&] {
    ExigerDroitModifierCours();
    TypeCours c;
    b->XiCours()->LireArticleExistant(ANumeroCours, c);
    ExigerSemainesNonVerrouillees(c);
    if (TGestionDerniereOperationCours* g = TGestionDerniereOperationCours::DeLaBase(b))
      g->NotifierChangementCoursIndirect(ANumeroCours);
    TXiRelationCoursCursus* liens = b->XiRelationCoursCursus();
    for (size_t i = 0; i < ATableauCursusEnleves.size(); ++i)
      if (const uint32_t lien = liens->GetRelation(ANumeroCours, ATableauCursusEnleves[i], AModulesEnleves[i]))
        liens->SupprimerArticle(lien);
    for (size_t i = 0; i < ATableauCursusAjoutes.size(); ++i)
      if (liens->GetRelation(ANumeroCours, ATableauCursusAjoutes[i], AModulesAjoutes[i]) == 0)
        AffecterCursus(ANumeroCours, ATableauCursusAjoutes[i], AModulesAjoutes[i]);
  });
  JournaliserCours(TO::TO_CoursCursusAssocies, ANumeroCours);
}

Intf<IResultat> TServiceCours::ModifierCursusTableau(std::span<const uint32_t> ATableauCours,
                                                    std::span<const uint32_t> ATableauCursusAjoutes,
                                                    std::span<const uint32_t> AModulesAjoutes,
                                                    std::span<const uint32_t> ATableauCursusEnleves,
                                                    std::span<const uint32_t> AModulesEnleves,
                                                    TypeOptionOperationTableau AOption) {
  TypeTableauCours t;
  t.Operation = "ModifierCursusTableau";
  t.ArretSurRefus = true;
  return ExecuterTableauCours(t, ATableauCours, nullptr, AOption, [&](uint32_t n, Intf<IResultat>&) {
    ModifierCursus(n, ATableauCursusAjoutes, AModulesAjoutes, ATableauCursusEnleves, AModulesEnleves);
    return n;
  });
}

// --- course models

namespace {

// The courses a model is applied to, kept in step with the renumbering of
// the changes on the weeks (each answers the course that stands for each
// course it was given, in order), and the position of the course asked.
struct TypeFamilleModele {
  std::vector<uint32_t> Cours;
  size_t Demande = 0;

  uint32_t CoursDemande() const { return Cours[Demande]; }
  // The output of an array operation over the courses, one course for each.
  void Suivre(const TCardinalDynArray& ADest) {
    if (ADest.size() == Cours.size()) Cours.assign(ADest.begin(), ADest.end());
  }
};

// A child's or a parent's family (the children, then the parent), else the
// course alone.
TypeFamilleModele FamilleDuModele(TBaseXiKC* b, uint32_t ANumeroCours) {
  TypeCours c;
  b->XiCours()->LireArticleExistant(ANumeroCours, c);
  TypeFamilleModele f;
  if (c.ParenteCours != P::CoursSimple) {
    const uint32_t pere = b->RequetesCours()->GetCoursPere(ANumeroCours);
    if (pere != 0) {
      f.Cours = b->XiRelationParenteCours()->GetCoursFils(pere);
      f.Cours.push_back(pere);
    }
  }
  const auto it = std::find(f.Cours.begin(), f.Cours.end(), ANumeroCours);
  if (it == f.Cours.end()) {
    f.Cours = {ANumeroCours};
    f.Demande = 0;
  } else {
    f.Demande = static_cast<size_t>(it - f.Cours.begin());
  }
  return f;
}

// The model's fractionability and mobility on each course of the family
// that is not a child.
void AppliquerProprietesModele(TServiceCours& s, TBaseXiKC* b, const TypeModeleCours& AModele,
                               const TypeFamilleModele& AFamille) {
  const int mobilite = (AModele.CoursMobile ? 1 : 0) +
                       (AModele.Fractionnement == TypeGenreFractionnement::Superposable ? 1 : 0);
  const TypeMobiliteCours m = static_cast<TypeMobiliteCours>(mobilite);
  const bool fractionnable = AModele.Fractionnement != TypeGenreFractionnement::NonFractionnable;
  if (m == TypeMobiliteCours::Determine && !fractionnable) return;
  for (uint32_t k : AFamille.Cours) {
    TypeCours c;
    b->XiCours()->LireArticleExistant(k, c);
    if (c.ParenteCours == P::CoursFils) continue;
    // A course that already has these properties is left as it is: the
    // change would refuse it as a change of nothing.
    if (CoursAPlaceVariable(b, k) == fractionnable && MobiliteSeancesCours(b, k) == m) continue;
    const uint32_t seul[] = {k};
    s.ModifierProprietesPlacementTableau(seul, fractionnable, m, OOT_AnnulerSiErreur);
  }
}

// The model's protection on each course that is not a child.
void AppliquerProtectionModele(TServiceCours& s, TBaseXiKC* b, uint32_t ANumeroModele, const TypeModeleCours& AModele,
                               std::span<const uint32_t> ACours) {
  if (AModele.ProtectionCours != TypeProtectionAcces::AccesProtege) return;
  // A protection the course cannot take (useless for that party, already
  // there) is left out.
  const auto proteger = [&](uint32_t k, TypeGenreAdministre genre, uint32_t numero) {
    try {
      s.CreerProtection(k, genre, numero);
    } catch (const Exception&) {
    }
  };
  for (uint32_t k : ACours) {
    TypeCours c;
    b->XiCours()->LireArticleExistant(k, c);
    if (c.ParenteCours == P::CoursFils) continue;
    s.ModifierProtection(k, TypeProtectionAcces::AccesProtege, c.Proprietaire);
    if (AModele.AccesLimiteUtilProfil) {
      TypeCopieUtilisateur copie;
      uint32_t groupe = 0;
      if (b->XiCopieUtilisateur()->LireArticle(b->XiCopieUtilisateur()->GetCopieUtilisateurCourant(), copie))
        groupe = copie.NoCopieGroupe;
      proteger(k, TypeGenreAdministre::Grp, groupe);
      continue;
    }
    for (uint32_t p : b->XiProtectionModeleCours()->GetProtectionsDeModele(ANumeroModele)) {
      TypeProtectionModeleCours protection;
      b->XiProtectionModeleCours()->LireArticleExistant(p, protection);
      proteger(k, protection.Administre.Genre, protection.Administre.NumeroAdministre);
    }
  }
}

}  // namespace

// One transaction around all: any failure undoes the whole application and
// is raised. The compaction waits for the end (a course batch), so that the
// family keeps its numbers from one step to the next.
void TServiceCours::AppliquerModeleCours(uint32_t ANumeroCours, uint32_t ANumeroModeleCours,
                                         const TypeDomaine& ADomaine, bool AAppliquerType,
                                         bool AAppliquerProprietesPlacement, bool AAppliquerDuree) {
  TBaseXiKC* b = BaseXiKC();
  constexpr TypeOptionOperationTableau o = OOT_AnnulerSiErreur;
  ExecuterEnTransaction([&] {
    TypeFamilleModele famille = FamilleDuModele(b, ANumeroCours);
    TypeModeleCours m;
    b->XiModeleCours()->LireArticleExistant(ANumeroModeleCours, m);
    {
      TGardeBatchCours lot;
      TCardinalDynArray dest;
      // A change on the weeks of ADomaine, followed by the family.
      const auto surDomaine = [&](auto&& AChanger) {
        AChanger(std::span<const uint32_t>(famille.Cours), dest);
        famille.Suivre(dest);
      };
      if (AAppliquerDuree)
        surDomaine([&](auto l, auto& d) { ModifierDureeTableau(l, m.Duree, false, false, ADomaine, d, o); });
      if (AAppliquerType)
        surDomaine([&](auto l, auto& d) { ModifierTypologieTableau(l, m.NumeroTypologie, ADomaine, d, o); });
      if (AAppliquerProprietesPlacement) AppliquerProprietesModele(*this, b, m, famille);
      surDomaine([&](auto l, auto& d) {
        ModifierPonderationAvantApportTableau(l, m.NumeroPonderationAvantApport, ADomaine, d, o);
      });
      surDomaine([&](auto l, auto& d) {
        ModifierPonderationApresApportTableau(l, m.NumeroPonderationApresApport, ADomaine, d, o);
      });
      // The T2 weighting takes the model's before-contribution weighting.
      surDomaine([&](auto l, auto& d) {
        ModifierPonderationT2Tableau(l, m.NumeroPonderationAvantApport, ADomaine, d, o);
      });
      if (b->ParametresSite()->EstActive())
        surDomaine([&](auto l, auto& d) { ModifierSiteTableau(l, m.NumeroSite, ADomaine, d, o); });
      const std::span<const uint32_t> l(famille.Cours);
      ModifierEffectifTableau(l, static_cast<int32_t>(m.Effectif), o);
      surDomaine([&](auto l2, auto& d) { ModifierMemoTableau(l2, m.Memo, ADomaine, d, o); });
      const std::span<const uint32_t> l3(famille.Cours);
      ModifierAppelObligTableau(l3, m.PresenceObligatoire, o);
      // The respect of breaks belongs to the simple course or the parent.
      const uint32_t pauses[] = {b->RequetesCours()->GetCoursPere(famille.CoursDemande())};
      ModifierRespecterPausesTableau(pauses, m.RespectDesPauses, o);
      ModifierStatusExportCarnelisTableau(l3, m.StatutExportationCarnelis, o);

      if (const std::vector<uint32_t> sousFamilles =
              b->XiRelationModeleCoursFamille()->GetRelationsModeleCours(ANumeroModeleCours);
          !sousFamilles.empty()) {
        Intf<IServiceFamille> familles = ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille");
        for (uint32_t r : sousFamilles) {
          TypeRelationModeleCoursFamille relation;
          b->XiRelationModeleCoursFamille()->LireArticleExistant(r, relation);
          uint32_t cree = 0;
          familles->AjouterSousFamilleAElement(relation.NumeroSousFamille, TypeGenreFamilles::GF_Cours,
                                               famille.CoursDemande(), cree);
        }
      }
      // The model's default places: one-place availabilities on all weeks.
      for (uint32_t k : famille.Cours) {
        Intf<IResultat> r;
        for (int32_t place : m.IndispoParDefaut)
          AjouterDisponibiliteCours(k, place, place, TypeGenreDisponibilite::GRDisponibilite, DomainePlein, r);
        for (int32_t place : m.VoeuParDefaut)
          AjouterDisponibiliteCours(k, place, place, TypeGenreDisponibilite::GRVoeu, DomainePlein, r);
      }
      AppliquerProtectionModele(*this, b, ANumeroModeleCours, m, famille.Cours);
    }
    PostEtapeApresLot(famille.Cours);
  });
}

}  // namespace kc
