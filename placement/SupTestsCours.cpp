#include "placement/SupTestsCours.h"

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"

namespace kc {

namespace {

// The course's record; EExceptionArticleInexistant when it does not exist.
const TypeCours& CoursExistantTests(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  const TypeCours* c = ABaseXi->XiCours()->Donnees(ANumeroCours);
  if (!c) throw EExceptionArticleInexistant(ABaseXi->XiCours(), ANumeroCours);
  return *c;
}

// A protection record of the course for the party.
bool ExisteProtectionCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeAdministre& AAdministre) {
  TypeProtectionCours cle;
  cle.NumeroCours = ANumeroCours;
  cle.Administre = AAdministre;
  return ABaseXi->XiProtectionCours()->FIndexCoursAdministre->ChercherNumero(cle) != 0;
}

// The rule on one course record, its number given.
bool Autorise(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeCours& ACours, const TypeAdministre& AAdministre) {
  if (AAdministre.NumeroAdministre == 0) return false;
  const bool estUtilisateur = AAdministre.Genre == TypeGenreAdministre::User;
  uint32_t original = 0;
  if (estUtilisateur) {
    const TypeCopieUtilisateur* copie = ABaseXi->XiCopieUtilisateur()->Donnees(AAdministre.NumeroAdministre);
    if (copie) original = copie->NoOriginal;
  }
  if (ACours.Protection != TypeProtectionAcces::AccesProtege) return true;
  if (original != 0 && TRequetesAdministreUtilisateur::EstAdministrateurServeurCourant(original)) return true;
  // The owner is a user copy: a group copy of the same number is not it.
  if (estUtilisateur && AAdministre.NumeroAdministre == ACours.Proprietaire) return true;
  // Protection records are kept on the parent of a child course; a child
  // without its relation, a parent and a simple course hold their own.
  uint32_t porteur = ANumeroCours;
  if (ACours.ParenteCours == TypeParenteCours::CoursFils) {
    const uint32_t pere = ABaseXi->XiRelationParenteCours()->GetCoursPere(ANumeroCours);
    if (pere != 0 && ABaseXi->XiCours()->ArticleExiste(pere)) porteur = pere;
  }
  if (ExisteProtectionCours(ABaseXi, porteur, AAdministre)) return true;
  if (original == 0) return false;
  const uint32_t groupe = TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(original);
  if (groupe == 0) return false;
  const uint32_t copieGroupe = ABaseXi->XiCopieGroupeUtilisateur()->GetCopieDeGroupe(groupe);
  return copieGroupe != 0 &&
         ExisteProtectionCours(ABaseXi, porteur, TypeAdministre{TypeGenreAdministre::Grp, copieGroupe});
}

// The connected user's copy as a party.
TypeAdministre UtilisateurCourant(TBaseXiKC* ABaseXi) {
  return TypeAdministre{TypeGenreAdministre::User, ABaseXi->XiCopieUtilisateur()->GetCopieUtilisateurCourant()};
}

}  // namespace

bool EstAutoriseAuCours(TBaseXiKC* ABaseXi, const TypeAdministre& AAdministre) {
  if (AAdministre.NumeroAdministre == 0) return false;
  const uint32_t numero = ABaseXi->XiCours()->Courant()->NumeroCourant();
  return Autorise(ABaseXi, numero, CoursExistantTests(ABaseXi, numero), AAdministre);
}

bool AccesCoursInterdit(TBaseXiKC* ABaseXi, uint32_t ANumeroCours) {
  const TypeCours* c = ABaseXi->XiCours()->Donnees(ANumeroCours);
  if (!c || c->Protection != TypeProtectionAcces::AccesProtege) return false;
  return !Autorise(ABaseXi, ANumeroCours, *c, UtilisateurCourant(ABaseXi));
}

bool AccesCoursCourantInterdit(TBaseXiKC* ABaseXi) {
  const uint32_t numero = ABaseXi->XiCours()->Courant()->NumeroCourant();
  const TypeCours& c = CoursExistantTests(ABaseXi, numero);
  if (c.Protection != TypeProtectionAcces::AccesProtege) return false;
  return !Autorise(ABaseXi, numero, c, UtilisateurCourant(ABaseXi));
}

bool AccesCoursInterditPour(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, uint32_t ANumeroCopieUtilisateur) {
  const TypeCours& c = CoursExistantTests(ABaseXi, ANumeroCours);
  if (c.Protection != TypeProtectionAcces::AccesProtege) return false;
  return !Autorise(ABaseXi, ANumeroCours, c, TypeAdministre{TypeGenreAdministre::User, ANumeroCopieUtilisateur});
}

}  // namespace kc
