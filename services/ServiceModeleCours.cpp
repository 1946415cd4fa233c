// The course-model service.
#include "services/ServiceModeleCours.h"

#include <vector>

#include "model/Administres.h"
#include "model/BaseXiKC.h"
#include "model/ModelesCours.h"
#include "model/Protections.h"
#include "model/RelationsMatieres.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// Checks the model, reads it, changes it, writes it.
template <class F>
void ModifierModele(TBaseXiKC& racine, uint32_t modele, F&& changer) {
  // The lambda runs on the record as read, so the fields it leaves alone are written back with
  // their stored values. Check, read and write sit in this one call, which leaves the setters
  // below no order to respect.
  ModifierArticle(*racine.XiModeleCours(), modele, true, std::forward<F>(changer));
}

}  // namespace

void TServiceModeleCours::DeclarerService() {
  // Operations and parameters are named by strings, which the compiler cannot match against the
  // interface: renaming a parameter there, or adding an operation that takes an ident, needs the
  // same change here. Each call ties one ident parameter to the table its numbers belong to.
  DeclarerServiceMetier<IServiceModeleCours>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiModeleCours* modeles = b->XiModeleCours();
    // The operations whose model ident is called ANumeroModeleCours. Creer and the array
    // operations name theirs otherwise and are registered apart; EnleverRubriques takes no model
    // at all.
    const char* const surModele[] = {"ModifierNom",
                                     "ModifierDuree",
                                     "ModifierProprietaire",
                                     "ModifierTypologieCours",
                                     "ModifierStatutExportCarnelis",
                                     "ModifierRespectDesPauses",
                                     "ModifierPresenceObligatoire",
                                     "ModifierPonderationAvantApport",
                                     "ModifierPonderationApresApport",
                                     "ModifierSiteCours",
                                     "ModifierEffectif",
                                     "ModifierRubriques",
                                     "ModifierMemoCours",
                                     "ModifierIndisposEtVoeux",
                                     "ModifierProtectionCours",
                                     "AjouterAdministre",
                                     "EnleverAdministre",
                                     "ModifierAccesLimiteUtilProfil",
                                     "ModifierPlacement",
                                     "Supprimer"};
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", modeles);
    for (const char* operation : surModele)
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroModeleCours", modeles);
    for (const char* operation : {"ModifierProprietaireTableau", "SupprimerTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauModelesCours.Elements", modeles);
    for (const char* operation : {"ModifierProprietaire", "ModifierProprietaireTableau"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroProprietaire", b->XiCopieUtilisateur());
    DefinirSerialisateurNumeroArticle(info, "ModifierTypologieCours", "ANumeroTypologie", b->XiTypologieCours());
    DefinirSerialisateurNumeroArticle(info, "ModifierPonderationAvantApport", "ANumeroPonderationAvantApport",
                                      b->XiPonderation());
    DefinirSerialisateurNumeroArticle(info, "ModifierPonderationApresApport", "ANumeroPonderationApresApport",
                                      b->XiPonderation());
    DefinirSerialisateurNumeroArticle(info, "ModifierSiteCours", "ANumeroSite", b->XiSite());
    for (const char* operation : {"ModifierRubriques", "EnleverRubriques"})
      DefinirSerialisateurNumeroArticle(info, operation, "ASousFamilles.Elements", b->XiSousFamille());
    // The allowed party by its kind: group copies (Grp) or user copies (User).
    const std::vector<TXiClientServeur_*>& parGenre = TablesParGenre<TypeGenreAdministre>(*b);
    // One ident parameter can point to two tables here, so the registration also names
    // AGenreAdministre, the parameter whose value picks the table in parGenre.
    for (const char* operation : {"AjouterAdministre", "EnleverAdministre"})
      DefinirSerialisateurNumeroEtGenreArticle(info, operation, "ANumeroAdministre", parGenre, "AGenreAdministre");
  });
}

void TServiceModeleCours::Creer(const std::string& ANomModele, uint32_t& ANumeroCree) {
  // Zeroed first, so a creation that raises leaves the caller with 0 and not an old ident.
  ANumeroCree = 0;
  TXiModeleCours* modeles = BaseXiKC()->XiModeleCours();
  TypeModeleCours m;
  modeles->InitialiserArticle(m);
  m.Nom = ANomModele;
  ANumeroCree = modeles->Creer(m);
}

void TServiceModeleCours::ModifierNom(uint32_t ANumeroModeleCours, const std::string& ANomModele) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours, [&](TypeModeleCours& m) { m.Nom = ANomModele; });
}

void TServiceModeleCours::ModifierDuree(uint32_t ANumeroModeleCours, int32_t ADuree) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours, [&](TypeModeleCours& m) { m.Duree = ADuree; });
}

void TServiceModeleCours::ModifierProprietaire(uint32_t ANumeroModeleCours, uint32_t ANumeroProprietaire) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours,
                 [&](TypeModeleCours& m) { m.ProprietaireModele = ANumeroProprietaire; });
}

Intf<IResultat> TServiceModeleCours::ModifierProprietaireTableau(std::span<const uint32_t> ATableauModelesCours,
                                                                 uint32_t ANumeroProprietaire,
                                                                 TypeOptionOperationTableau AOption) {
  // Each model goes through ModifierProprietaire, hence through its own check and write; AOption
  // settles whether a refused model stops the rest.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiModeleCours(),
                                  ATableauModelesCours, AOption,
                                  [&](uint32_t n) { ModifierProprietaire(n, ANumeroProprietaire); });
}

void TServiceModeleCours::ModifierTypologieCours(uint32_t ANumeroModeleCours, uint32_t ANumeroTypologie) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours, [&](TypeModeleCours& m) { m.NumeroTypologie = ANumeroTypologie; });
}

void TServiceModeleCours::ModifierStatutExportCarnelis(uint32_t ANumeroModeleCours,
                                                       TypeStatusExportationCarnelis AStatut) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours,
                 [&](TypeModeleCours& m) { m.StatutExportationCarnelis = AStatut; });
}

void TServiceModeleCours::ModifierRespectDesPauses(uint32_t ANumeroModeleCours, bool ARespectDesPauses) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours,
                 [&](TypeModeleCours& m) { m.RespectDesPauses = ARespectDesPauses; });
}

void TServiceModeleCours::ModifierPresenceObligatoire(uint32_t ANumeroModeleCours, bool APresenceObligatoire) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours,
                 [&](TypeModeleCours& m) { m.PresenceObligatoire = APresenceObligatoire; });
}

void TServiceModeleCours::ModifierPonderationAvantApport(uint32_t ANumeroModeleCours,
                                                         uint32_t ANumeroPonderationAvantApport) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours,
                 [&](TypeModeleCours& m) { m.NumeroPonderationAvantApport = ANumeroPonderationAvantApport; });
}

void TServiceModeleCours::ModifierPonderationApresApport(uint32_t ANumeroModeleCours,
                                                         uint32_t ANumeroPonderationApresApport) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours,
                 [&](TypeModeleCours& m) { m.NumeroPonderationApresApport = ANumeroPonderationApresApport; });
}

void TServiceModeleCours::ModifierSiteCours(uint32_t ANumeroModeleCours, uint32_t ANumeroSite) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours, [&](TypeModeleCours& m) { m.NumeroSite = ANumeroSite; });
}

void TServiceModeleCours::ModifierEffectif(uint32_t ANumeroModeleCours, int32_t AEffectif) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours,
                 [&](TypeModeleCours& m) { m.Effectif = static_cast<uint32_t>(AEffectif); });
}

// The list is replaced by removal and re-creation, not by comparison. A model holding sub-families
// 3 and 5 that is given 5, 7, 7 loses both relations, then gets one for 5 and one for 7; the
// second 7 finds the relation just made and adds nothing. An empty array only removes.
void TServiceModeleCours::ModifierRubriques(uint32_t ANumeroModeleCours, std::span<const uint32_t> ASousFamilles,
                                            TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationModeleCoursFamille* rubriques = b->XiRelationModeleCoursFamille();
  // Made outside the element steps, so a refused model raises to the caller whatever AOption says,
  // and before any relation is touched.
  VerifierModificationArticle(*b->XiModeleCours(), ANumeroModeleCours);
  // The outcomes only decide whether the first failure stops the call: they
  // are not answered.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, b->XiSousFamille());
  // Removal and creation share one transaction because the model may have no rubrics left between
  // the two loops: a failure that stops the call there must bring the old relations back.
  ExecuterEnTransaction([&] {
    for (uint32_t relation : rubriques->GetRelationsModeleCours(ANumeroModeleCours))
      ExecuterElementTableau(*resultat, relation, AOption, [&] { rubriques->SupprimerArticle(relation); });
    for (uint32_t sousFamille : ASousFamilles)
      ExecuterElementTableau(*resultat, sousFamille, AOption, [&] {
        // A relation can already be there for two reasons: the array repeats the sub-family, or
        // its old relation could not be removed and the option let the call continue. The return
        // leaves only the lambda, so the element counts as done.
        if (rubriques->GetRelation(ANumeroModeleCours, sousFamille) != 0) return;
        TypeRelationModeleCoursFamille r;
        rubriques->InitialiserArticle(r);
        r.NumeroModeleCours = ANumeroModeleCours;
        r.NumeroSousFamille = sousFamille;
        rubriques->Creer(r);
      });
  });
}

void TServiceModeleCours::EnleverRubriques(std::span<const uint32_t> ASousFamilles,
                                           TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  TXiRelationModeleCoursFamille* rubriques = b->XiRelationModeleCoursFamille();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, b->XiSousFamille());
  // One element of the operation is a sub-family with its relations to whatever models. If
  // sub-family 4 is on models 10, 11 and 12, visited in that order, and 11 refuses, the exception
  // leaves the inner loop: 11 and 12 keep the sub-family, and AOption decides whether the next one
  // is tried.
  for (uint32_t sousFamille : ASousFamilles)
    ExecuterElementTableau(*resultat, sousFamille, AOption, [&] {
      for (uint32_t relation : rubriques->GetRelationsSousFamille(sousFamille)) {
        TypeRelationModeleCoursFamille r;
        rubriques->LireArticleExistant(relation, r);
        // The caller gives no model, so the one to check is read from the relation, and this has
        // to happen before the relation is deleted.
        VerifierModificationArticle(*b->XiModeleCours(), r.NumeroModeleCours);
        rubriques->SupprimerArticle(relation);
      }
    });
}

void TServiceModeleCours::ModifierMemoCours(uint32_t ANumeroModeleCours, const std::string& AMemo) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours, [&](TypeModeleCours& m) { m.Memo = AMemo; });
}

void TServiceModeleCours::ModifierIndisposEtVoeux(uint32_t ANumeroModeleCours,
                                                  std::span<const int32_t> APlacesIndispos,
                                                  std::span<const int32_t> APlacesVoeux) {
  // Both lists change in a single write. An empty span clears its list, so a caller that wants to
  // alter one must pass the other again.
  ModifierModele(*BaseXiKC(), ANumeroModeleCours, [&](TypeModeleCours& m) {
    m.IndispoParDefaut.assign(APlacesIndispos.begin(), APlacesIndispos.end());
    m.VoeuParDefaut.assign(APlacesVoeux.begin(), APlacesVoeux.end());
  });
}

void TServiceModeleCours::ModifierProtectionCours(uint32_t ANumeroModeleCours, TypeProtectionAcces AProtection) {
  TXiModeleCours* modeles = BaseXiKC()->XiModeleCours();
  // ModifierModele is not used because an unchanged value must end without a write. The check
  // still comes first: a refused model raises even when the value asked for is the stored one.
  VerifierModificationArticle(*modeles, ANumeroModeleCours);
  TypeModeleCours m;
  modeles->LireArticleExistant(ANumeroModeleCours, m);
  if (m.ProtectionCours == AProtection) return;
  m.ProtectionCours = AProtection;
  // The limit is only raised here. Another protection leaves the flag as stored, so lifting the
  // protection does not lift the limit; ModifierAccesLimiteUtilProfil does that.
  if (AProtection == TypeProtectionAcces::AccesProtege) m.AccesLimiteUtilProfil = true;
  modeles->Modifier(ANumeroModeleCours, m);
}

void TServiceModeleCours::ModifierAccesLimiteUtilProfil(uint32_t ANumeroModeleCours, bool AAccesLimiteUtilProfil) {
  TBaseXiKC* b = BaseXiKC();
  TXiModeleCours* modeles = b->XiModeleCours();
  VerifierModificationArticle(*modeles, ANumeroModeleCours);
  TypeModeleCours m;
  modeles->LireArticleExistant(ANumeroModeleCours, m);
  // This matters for the list too: on a model already limited, asking for the limit again deletes
  // no protection record.
  if (m.AccesLimiteUtilProfil == AAccesLimiteUtilProfil) return;
  m.AccesLimiteUtilProfil = AAccesLimiteUtilProfil;
  // The list goes only on the change from false to true. Lifting the limit just writes the flag
  // and allows no one by itself; AjouterAdministre fills the list.
  if (AAccesLimiteUtilProfil) {
    TXiProtectionModeleCours* protections = b->XiProtectionModeleCours();
    for (uint32_t p : protections->GetProtectionsDeModele(ANumeroModeleCours)) protections->SupprimerArticle(p);
  }
  modeles->Modifier(ANumeroModeleCours, m);
}

void TServiceModeleCours::AjouterAdministre(uint32_t ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                                            uint32_t ANumeroAdministre) {
  TBaseXiKC* b = BaseXiKC();
  TXiProtectionModeleCours* protections = b->XiProtectionModeleCours();
  // Removing the users' records and creating the group's must stand or fall together, otherwise a
  // failed creation would leave those users with no record at all.
  ExecuterEnTransaction([&] {
    VerifierModificationArticle(*b->XiModeleCours(), ANumeroModeleCours);
    // Unlike the single-field setters, this method looks the ident up in the table of its kind
    // before storing it. A kind other than Grp and User raises before any protection is read.
    switch (AGenreAdministre) {
      case TypeGenreAdministre::Grp: b->XiCopieGroupeUtilisateur()->VerifierArticleExiste(ANumeroAdministre); break;
      case TypeGenreAdministre::User: b->XiCopieUtilisateur()->VerifierArticleExiste(ANumeroAdministre); break;
      default: LeverResultat<TResultatBaseContexteIncorrect>();
    }
    const TypeAdministre ajoute{AGenreAdministre, ANumeroAdministre};
    for (uint32_t p : protections->GetProtectionsDeModele(ANumeroModeleCours)) {
      TypeProtectionModeleCours protection;
      protections->LireArticleExistant(p, protection);
      // Raising, rather than returning, is what undoes the earlier passes. Say group 8 is added
      // and the records are user 21 of group 8, then group 8 itself: the first pass removes user
      // 21, the second finds the duplicate, and the rollback puts 21 back.
      if (protection.Administre == ajoute) LeverResultat<TResultatBaseAnnulationTraitementSansErreur>();
      // The group's record stands for its users.
      if (AGenreAdministre == TypeGenreAdministre::Grp &&
          protection.Administre.Genre == TypeGenreAdministre::User) {
        // LireArticle answers false for a user copy that cannot be read, and such a record is left
        // alone instead of failing the call. When group 8 is added, user 21 of group 8 loses the
        // record and user 22 of group 9 keeps it. The replacement works one way: a user added
        // while the group is allowed still gets a record.
        TypeCopieUtilisateur copie;
        if (b->XiCopieUtilisateur()->LireArticle(protection.Administre.NumeroAdministre, copie) &&
            copie.NoCopieGroupe == ANumeroAdministre)
          EnleverAdministre(ANumeroModeleCours, TypeGenreAdministre::User, protection.Administre.NumeroAdministre);
      }
    }
    TypeProtectionModeleCours nouvelle;
    protections->InitialiserArticle(nouvelle);
    nouvelle.NumeroModeleCours = ANumeroModeleCours;
    nouvelle.Administre = ajoute;
    protections->Creer(nouvelle);
  });
}

void TServiceModeleCours::EnleverAdministre(uint32_t ANumeroModeleCours, TypeGenreAdministre AGenreAdministre,
                                            uint32_t ANumeroAdministre) {
  TBaseXiKC* b = BaseXiKC();
  TXiProtectionModeleCours* protections = b->XiProtectionModeleCours();
  VerifierModificationArticle(*b->XiModeleCours(), ANumeroModeleCours);
  // An answer of 0 means the party is not on the model's list, and it is raised as a missing
  // record. Removing twice is thus an error, whereas adding twice cancels without one.
  const uint32_t p = protections->GetProtection(ANumeroModeleCours, {AGenreAdministre, ANumeroAdministre});
  if (p == 0) throw EExceptionArticleInexistant(protections, 0);
  protections->SupprimerArticle(p);
}

void TServiceModeleCours::ModifierPlacement(uint32_t ANumeroModeleCours, bool ACoursMobile,
                                            TypeGenreFractionnement AFractionnement) {
  ModifierModele(*BaseXiKC(), ANumeroModeleCours, [&](TypeModeleCours& m) {
    m.CoursMobile = ACoursMobile;
    m.Fractionnement = AFractionnement;
  });
}

void TServiceModeleCours::Supprimer(uint32_t ANumeroModeleCours) {
  TBaseXiKC* b = BaseXiKC();
  TXiModeleCours* modeles = b->XiModeleCours();
  TXiProtectionModeleCours* protections = b->XiProtectionModeleCours();
  ExecuterEnTransaction([&] {
    // The protection records go first because they refer to the model. They are removed before the
    // right to delete is checked, so a refusal by VerifierSuppressionArticle relies on this
    // transaction to restore them. Rubrics are not removed here.
    for (uint32_t p : protections->GetProtectionsDeModele(ANumeroModeleCours)) protections->SupprimerArticle(p);
    VerifierSuppressionArticle(*modeles, ANumeroModeleCours);
    // A model still referred to is refused here: the refusal undoes the
    // protections' deletion and reaches the caller.
    modeles->SupprimerArticle(ANumeroModeleCours);
  });
}

Intf<IResultat> TServiceModeleCours::SupprimerTableau(std::span<const uint32_t> ATableauModelesCours,
                                                      TypeOptionOperationTableau AOption) {
  // Supprimer treats its model as a unit, so a model that fails here keeps its protections as well
  // as its record.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiModeleCours(),
                                  ATableauModelesCours, AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
