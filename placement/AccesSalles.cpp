/*
 * Answers whether a user or a group may use a protected room, and marks the weeks of changed
 * courses on the resources they touch. The access tests take explicit numbers and go from the
 * current user down to a lookup in the index of access records. The marking functions pass their
 * subject through the base's cursors instead: the outer ones make a course, relation or resource
 * current, and MarquerRessourcesModifiees reads whatever is current. The variants that take a
 * number move those cursors under guards, so their caller finds them where they were.
 */
#include "placement/AccesSalles.h"

#include "core/xi/TablesUtilisateurs.h"
#include "model/AccesseursServices.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Partitions.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/services/Ressource_idl.h"
#include "placement/CoursDeRessource.h"
#include "placement/GardesCurseurs.h"

namespace kc {

bool AccesSalleInterdit(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  if (ABaseXi->EstEnSimulation()) return false;
  // This must come before the access test: AccesSalleAutorise reads the resource as one that
  // exists and raises for an unknown number, whereas here an unknown number simply means not
  // forbidden.
  if (!ABaseXi->XiRessource()->ArticleExiste(ANumeroRessource)) return false;
  return SalleInterditeUtilisateurCourant(ABaseXi, ANumeroRessource);
}

bool SalleInterditeUtilisateurCourant(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  const TypeAdministre utilisateur{TypeGenreAdministre::User, ABaseXi->XiCopieUtilisateur()->GetCopieUtilisateurCourant()};
  return !AccesSalleAutorise(ABaseXi, ANumeroRessource, utilisateur);
}

bool AccesSalleAutorise(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeAdministre& AReference) {
  TypeRessource r;
  ABaseXi->XiRessource()->LireArticleExistant(ANumeroRessource, r);
  if (r.Genre != TypeGenreRessource::Salle || r.Protection != TypeProtectionAcces::AccesProtege) return true;
  const bool estUtilisateur = AReference.Genre == TypeGenreAdministre::User;
  // Stays null for a group reference. The code below the direct lookup uses it again, which holds
  // only because a reference that is not a user has returned by then.
  const TypeCopieUtilisateur* copie = nullptr;
  if (estUtilisateur) {
    copie = ABaseXi->XiCopieUtilisateur()->Donnees(AReference.NumeroAdministre);
    if (!copie) return false;
    if (TRequetesAdministreUtilisateur::EstAdministrateurServeurCourant(copie->NoOriginal)) return true;
    if (AReference.NumeroAdministre == r.Proprietaire) return true;
  }
  // The reference's own record is tried first; only a user goes on to the record of its group.
  if (ExisteAccesRessource(ABaseXi, ANumeroRessource, AReference)) return true;
  if (!estUtilisateur) return false;
  const uint32_t groupe = TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(copie->NoOriginal);
  if (groupe == 0) return false;
  // Access records name the base's copy of a group, not the group's own number, so the number has
  // to be translated before the lookup. A group without a copy in this base has no record here and
  // gives no access.
  const uint32_t copieGroupe = ABaseXi->XiCopieGroupeUtilisateur()->GetCopieDeGroupe(groupe);
  return copieGroupe != 0 &&
         ExisteAccesRessource(ABaseXi, ANumeroRessource, TypeAdministre{TypeGenreAdministre::Grp, copieGroupe});
}

bool ExisteAccesRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeAdministre& AReference) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return false;
  // The index is searched with the full key, genre included, so the genre is read from the
  // resource itself. A number without a resource has no access record.
  TypeProtectionRessource cle;
  cle.GenreRessource = r->Genre;
  cle.NumeroRessource = ANumeroRessource;
  cle.Administre = AReference;
  return ABaseXi->XiProtectionRessource()->FIndexGenreRessourceAdministre->ChercherNumero(cle) != 0;
}

bool ConteneurUniqueDeRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, TypeGenreRessource AGenre,
                                uint32_t& AConteneur) {
  AConteneur = 0;
  TXiRelationRessources* relations = ABaseXi->XiRelationRessources();
  int32_t nombre = 0;
  for (uint32_t n : relations->FIndexNumero2->ListeNumerosDe(&TypeRelationRessources::NumeroRessource2,
                                                             ANumeroRessource)) {
    const TypeRelationRessources* rel = relations->Donnees(n);
    if (rel->NumeroRessource1 == ANumeroRessource || rel->GenreRessource1 != AGenre) continue;
    // Several relations to one container count once when they follow each other. With first
    // resources 7 and 7, nombre stays at 1 and 7 is given back; with 7 and 9, nombre reaches 2,
    // AConteneur goes back to 0 and the answer is false.
    if (rel->NumeroRessource1 == AConteneur) continue;
    if (++nombre > 1) {
      AConteneur = 0;
      return false;
    }
    AConteneur = rel->NumeroRessource1;
  }
  return nombre == 1;
}

std::vector<uint32_t> UtilisateursAutorisesRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource,
                                                     TypeGenreAdministre AGenre) {
  std::vector<uint32_t> resultat;
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return resultat;
  TXiProtectionRessource* protections = ABaseXi->XiProtectionRessource();
  TypeProtectionRessource cle;
  cle.GenreRessource = r->Genre;
  cle.NumeroRessource = ANumeroRessource;
  // Only the genre and the resource are filled in, and the search is limited to those 2 key
  // fields, so users and groups come back together; the test on Genre below keeps the kind asked
  // for.
  for (uint32_t n : protections->FIndexGenreRessourceAdministre->ChercherNumerosArticles(&cle, 2)) {
    const TypeProtectionRessource* p = protections->Donnees(n);
    if (p && p->Administre.Genre == AGenre) resultat.push_back(p->Administre.NumeroAdministre);
  }
  return resultat;
}

uint32_t NumeroAccesRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeAdministre& AReference) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return 0;
  TXiProtectionRessource* protections = ABaseXi->XiProtectionRessource();
  TypeProtectionRessource cle;
  cle.GenreRessource = r->Genre;
  cle.NumeroRessource = ANumeroRessource;
  cle.Administre = AReference;
  const uint32_t n = protections->FIndexGenreRessourceAdministre->ChercherNumeroArticle(&cle);
  const TypeProtectionRessource* p = n != 0 ? protections->Donnees(n) : nullptr;
  // The record found is compared with the reference once more, so a number is given back only for
  // a record of exactly this user or group.
  return p && p->Administre == AReference ? n : 0;
}

bool SuiviModificationsActif(TBaseXiKC* ABaseXi) {
  TParametresConfiguration* configuration = ABaseXi->ParametresConfiguration();
  return configuration && configuration->GetSuiviModificationPageHTML();
}

void MarquerRessourcesModifiees(TBaseXiKC* ABaseXi, const TypeRequeteSuivi& ARequete) {
  const uint32_t relation = ABaseXi->XiRelationCours()->Courant()->NumeroCourant();
  const uint32_t ressource = ABaseXi->XiRessource()->Courant()->NumeroCourant();
  if (relation == 0 || ressource == 0) return;
  // A copy of the relation's weeks, so narrowing it leaves the relation untouched. A relation on
  // weeks 3 to 10 with a request for weeks 8 to 12 marks weeks 8 to 10.
  TypeDomaine semaines = ABaseXi->XiRelationCours()->Courant()->Fenetre().DomaineRelation;
  if (!ARequete.RelationEntiere) semaines.Intersecter(ARequete.Domaine);
  if (!SuiviModificationsActif(ABaseXi)) return;
  Intf<IServiceRessource> service;
  if (!GetServiceRessource(ABaseXi, service)) return;
  // Linked resources are looked up by date, so the weeks are turned into date intervals counted
  // from the first day of the year.
  const TIntervalDatetimeDynArray dates =
      TMethodesDomaineKC::DomaineEnIntervallesDeDates(semaines, ABaseXi->ParametresTemps()->GetPremiereDate());
  TypeListeCardinalArrayOfInterval liees;
  IntervallesRessourcesAssociees(ABaseXi, ressource, ORA_LiensMemeClasse, dates, liees);
  for (int32_t i = 0; i < liees.Count(); ++i) {
    try {
      service->MettreAJourDomaineModifie(liees[i].Numero, true, semaines);
    } catch (...) {
      // One resource refused: the others are still marked.
    }
  }
}

void MarquerRessourcesDuCoursCourant(TBaseXiKC* ABaseXi, const TypeRequeteSuivi& ARequete, bool AForcer) {
  auto* courant = ABaseXi->XiCours()->Courant();
  if (courant->NumeroCourant() == 0) return;
  if (!AForcer && !ABaseXi->XiCours()->EstPlace(courant->NumeroCourant())) return;
  // Copied out of the cursor's window before the walk over the course's resources begins.
  const TypeDomaine semaines = courant->Fenetre().DomaineCours;
  // The walk has to leave each relation and its resource current, because
  // MarquerRessourcesModifiees takes no number and reads both cursors.
  PourChaqueRessourceDuCours(
      ABaseXi,
      [&](TBaseXiKC* base) {
        MarquerRessourcesModifiees(base, ARequete);
        return false;
      },
      true, false, semaines);
}

void MarquerRessourcesDuCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeRequeteSuivi& ARequete,
                              bool AForcer) {
  // Taken before the cursor moves, so it comes back on the early return too.
  TGardeCurseur garde(ABaseXi->XiCours());
  if (!ABaseXi->XiCours()->Courant()->Acceder(ANumeroCours)) return;
  MarquerRessourcesDuCoursCourant(ABaseXi, ARequete, AForcer);
}

void MarquerRessourcesDeLaRelation(TBaseXiKC* ABaseXi, uint32_t ANumeroRelation, const TypeRequeteSuivi& ARequete,
                                   bool AForcer) {
  TGardeCurseur gardeRelations(ABaseXi->XiRelationCours());
  TGardeCurseur gardeCours(ABaseXi->XiCours());
  TGardeCurseur gardeRessources(ABaseXi->XiRessource());
  auto* relations = ABaseXi->XiRelationCours()->Courant();
  if (!relations->Acceder(ANumeroRelation)) return;
  // Copied by value: the numbers of the course and the resource are still needed once the other
  // cursors move.
  const TypeRelationCours rel = relations->Fenetre();
  if (!ABaseXi->XiCours()->Courant()->Acceder(rel.NumeroCours)) return;
  if (!ABaseXi->XiRessource()->Courant()->Acceder(rel.NumeroRessource)) return;
  if (AForcer || ABaseXi->XiCours()->EstPlace(rel.NumeroCours))
    MarquerRessourcesModifiees(ABaseXi, ARequete);
}

void MarquerDomainesModifiesDesCours(TBaseXiKC* ABaseXi, std::span<const uint32_t> ACours) {
  // A request left at its defaults has RelationEntiere true, so the weeks of each relation are
  // marked without narrowing.
  const TypeRequeteSuivi relationEntiere;
  for (uint32_t c : ACours) MarquerRessourcesDuCours(ABaseXi, c, relationEntiere, false);
}

bool EstCoursVerrouilleNonPere(TBaseXiKC* ABaseXi) {
  auto* courant = ABaseXi->XiCours()->Courant();
  // Without a current course the window holds nothing to judge, so the answer is false before it
  // is read.
  if (courant->NumeroCourant() == 0) return false;
  const TypeCours& c = courant->Fenetre();
  return c.ParenteCours != TypeParenteCours::CoursPere && c.Etat == TypeEtatCours::Impose;
}

}  // namespace kc
