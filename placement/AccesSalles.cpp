#include "placement/AccesSalles.h"

#include "core/xi/TablesUtilisateurs.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Partitions.h"
#include "model/Protections.h"

namespace kc {

bool AccesSalleInterdit(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource) {
  if (ABaseXi->EstEnSimulation()) return false;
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
  const TypeCopieUtilisateur* copie = nullptr;
  if (estUtilisateur) {
    copie = ABaseXi->XiCopieUtilisateur()->Donnees(AReference.NumeroAdministre);
    if (!copie) return false;
    if (TRequetesAdministreUtilisateur::EstAdministrateurServeurCourant(copie->NoOriginal)) return true;
    if (AReference.NumeroAdministre == r.Proprietaire) return true;
  }
  if (ExisteAccesRessource(ABaseXi, ANumeroRessource, AReference)) return true;
  if (!estUtilisateur) return false;
  const uint32_t groupe = TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(copie->NoOriginal);
  if (groupe == 0) return false;
  const uint32_t copieGroupe = ABaseXi->XiCopieGroupeUtilisateur()->GetCopieDeGroupe(groupe);
  return copieGroupe != 0 &&
         ExisteAccesRessource(ABaseXi, ANumeroRessource, TypeAdministre{TypeGenreAdministre::Grp, copieGroupe});
}

bool ExisteAccesRessource(TBaseXiKC* ABaseXi, uint32_t ANumeroRessource, const TypeAdministre& AReference) {
  const TypeRessource* r = ABaseXi->XiRessource()->Donnees(ANumeroRessource);
  if (!r) return false;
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
    if (rel->NumeroRessource1 == AConteneur) continue;
    if (++nombre > 1) {
      AConteneur = 0;
      return false;
    }
    AConteneur = rel->NumeroRessource1;
  }
  return nombre == 1;
}

void MarquerDomainesModifiesDesCours(TBaseXiKC*, std::span<const uint32_t>) {}

}  // namespace kc
