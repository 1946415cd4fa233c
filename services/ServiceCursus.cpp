// The curriculum service.
#include "services/ServiceCursus.h"

#include <map>
#include <set>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/GenreFamilles.h"
#include "model/RequetesCursus.h"
#include "model/services/Famille_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "netbase/SupDuplication.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using GA = TypeGenreApport;

// The curriculum of that label and code; 0 when none (as the table's unique
// index compares them).
uint32_t CursusDeLibelleEtCode(TXiCursus& cursus, const std::string& libelle, const std::string& code) {
  // Only the label and the code are filled in, as these are the fields the index searches on.
  TypeCursus cle;
  cle.Libelle = libelle;
  cle.Code = code;
  return cursus.FIndexLibelleCode->ChercherNumero(cle);
}

// The link of the curriculum to the module; 0 when none.
uint32_t LienCursusModule(TXiRelationCursusModule& liens, uint32_t cursus, uint32_t module) {
  TypeRelationCursusModule cle;
  cle.NumeroCursus = cursus;
  cle.NumeroModule = module;
  return liens.FIndexCursusModule->ChercherNumero(cle);
}

}  // namespace

// --- registration and rights

void TServiceCursus::DeclarerService() {
  // Ties the number parameters of each operation to the table they refer to, for the serialisers.
  // Operations and parameters are named by strings, with .Elements for the items of an array. The
  // compiler cannot check them, so renaming a method or a parameter, or adding one that carries
  // record numbers, must be followed here.
  DeclarerServiceMetier<IServiceCursus>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiCursus* cursus = b->XiCursus();
    TXiModule* modules = b->XiModule();
    TXiCopieUtilisateur* copies = b->XiCopieUtilisateur();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", cursus);
    DefinirSerialisateurNumeroArticle(info, "AjouterModule", "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "AjouterModule", "ANumeroModule", modules);
    DefinirSerialisateurNumeroArticle(info, "AjouterModule", "ANumeroCree", b->XiRelationCursusModule());
    DefinirSerialisateurNumeroArticle(info, "AjouterModules", "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "AjouterModules", "ATableauModules.Elements", modules);
    DefinirSerialisateurNumeroArticle(info, "AjouterModulesPourTableau", "ATableauCursus.Elements", cursus);
    DefinirSerialisateurNumeroArticle(info, "AjouterModulesPourTableau", "ATableauModules.Elements", modules);
    DefinirSerialisateurNumeroArticle(info, "Dupliquer", "ANumeroCursusADupliquer", cursus);
    DefinirSerialisateurNumeroArticle(info, "Dupliquer", "ANumeroCree", cursus);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauCursus.Elements", cursus);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ACursusCrees.Elements", cursus);
    // These four name their curriculum alike. The other number of ModifierProprio refers to user
    // copies and is declared after the loop.
    for (const char* operation : {"ModifierLibelle", "ModifierCode", "ModifierProprio", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "ModifierProprio", "ANumeroCopieUtilisateur", copies);
    DefinirSerialisateurNumeroArticle(info, "ModifierProprioTableau", "ATableauCursus.Elements", cursus);
    DefinirSerialisateurNumeroArticle(info, "ModifierProprioTableau", "ANumeroCopieUtilisateur", copies);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauCursus.Elements", cursus);
    DefinirSerialisateurNumeroArticle(info, "EnleverModule", "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "EnleverModule", "ANumeroModule", modules);
    DefinirSerialisateurNumeroArticle(info, "EnleverTableauModules", "ANumeroCursus", cursus);
    DefinirSerialisateurNumeroArticle(info, "EnleverTableauModules", "ATableauModules.Elements", modules);
    DefinirSerialisateurNumeroArticle(info, "Enlever", "ATableauCursus.Elements", cursus);
    DefinirSerialisateurNumeroArticle(info, "Enlever", "ATableauModules.Elements", modules);
    DefinirSerialisateurNumeroArticle(info, "Enlever", "ATableauMatieresCursus.Elements", b->XiMatiereCursus());
    DefinirSerialisateurNumeroArticle(info, "Enlever", "ATableauLibelles.Elements", b->XiLibelleMatiereCursus());
  });
}

// A value outside the four cases falls through to false, so an unknown right is refused.
bool TServiceCursus::PossedeDroit(TypeDroitCursus ADroit) {
  switch (ADroit) {
    case TypeDroitCursus::Creer: return PeutCreerCursus();
    case TypeDroitCursus::Modifier: return PeutModifierCursus();
    case TypeDroitCursus::Supprimer: return PeutSupprimerCursus();
    case TypeDroitCursus::ModifierMatiere: return PeutModifierMatiere();
  }
  return false;
}

void TServiceCursus::ExigerDroit(TypeDroitCursus ADroit) {
  if (!PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- creation and fields

void TServiceCursus::Creer(const std::string& ALibelle, const std::string& ACode, uint32_t& ANumeroCree) {
  // Reset before the rights check, so that a refused or failed creation does not leave an old
  // number with the caller.
  ANumeroCree = 0;
  ExigerDroit(TypeDroitCursus::Creer);
  TXiCursus* cursus = BaseXiKC()->XiCursus();
  TypeCursus c;
  // Gives the fields not set here their starting values, so it has to come before the assignments.
  cursus->InitialiserArticle(c);
  c.Libelle = ALibelle;
  c.Code = ACode;
  ANumeroCree = cursus->Creer(c);
}

void TServiceCursus::ModifierLibelle(uint32_t ANumeroCursus, const std::string& ALibelle) {
  ExigerDroit(TypeDroitCursus::Modifier);
  ModifierArticle(*BaseXiKC()->XiCursus(), ANumeroCursus, false, [&](TypeCursus& c) { c.Libelle = ALibelle; });
}

void TServiceCursus::ModifierCode(uint32_t ANumeroCursus, const std::string& ACode) {
  ExigerDroit(TypeDroitCursus::Modifier);
  ModifierArticle(*BaseXiKC()->XiCursus(), ANumeroCursus, false, [&](TypeCursus& c) { c.Code = ACode; });
}

void TServiceCursus::ModifierProprio(uint32_t ANumeroCursus, uint32_t ANumeroCopieUtilisateur) {
  // Changing the owner depends on the right over subjects, not on the right to modify a curriculum
  // that the label and the code ask for.
  ExigerDroit(TypeDroitCursus::ModifierMatiere);
  ModifierArticle(*BaseXiKC()->XiCursus(), ANumeroCursus, true,
                  [&](TypeCursus& c) { c.Proprietaire = ANumeroCopieUtilisateur; });
}

Intf<IResultat> TServiceCursus::ModifierProprioTableau(std::span<const uint32_t> ATableauCursus,
                                                       uint32_t ANumeroCopieUtilisateur,
                                                       TypeOptionOperationTableau AOption) {
  // Each curriculum goes through ModifierProprio, which checks the right again every time; what a
  // failure means for the rest of the array is left to AOption.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiCursus(), ATableauCursus,
                                  AOption, [&](uint32_t n) { ModifierProprio(n, ANumeroCopieUtilisateur); });
}

// --- modules

void TServiceCursus::VerifierLibellesAuChoix(uint32_t ANumeroCursus, uint32_t ANumeroModule) {
  // Refuses a module that would bring in a label text the curriculum already has. Texts are
  // compared, not numbers: label 7 of the module and label 9 of the curriculum clash if both read
  // the same.
  TBaseXiKC* b = BaseXiKC();
  TXiMatiereCursus* liens = b->XiMatiereCursus();
  TXiLibelleMatiereCursus* libelles = b->XiLibelleMatiereCursus();
  // Being a set, it has each label looked up once, however many links of the module carry it. A
  // label number of 0 means no label and is left out.
  std::set<uint32_t> libellesDuModule;
  for (uint32_t n : liens->GetMatieresCursusDeElement(ANumeroModule, GA::ApportModule))
    if (const TypeMatiereCursus* l = liens->Donnees(n); l && l->NumeroLibelle != 0)
      libellesDuModule.insert(l->NumeroLibelle);
  // The curriculum's own links and those of its modules, texts compared
  // exactly.
  const uint32_t cursus[] = {ANumeroCursus};
  for (uint32_t libelle : libellesDuModule)
    if (const TypeLibelleMatiereCursus* texte = libelles->Donnees(libelle);
        texte && b->RequetesCursus()->LibelleExisteDansCursus(texte->Libelle, cursus, 0))
      LeverResultat<TResultatBaseLibelleMatiereExisteDansCursus>();
}

void TServiceCursus::AjouterModule(uint32_t ANumeroCursus, uint32_t ANumeroModule, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ExigerDroit(TypeDroitCursus::Modifier);
  // The check must precede the creation: once linked, the module's own labels would count among
  // those of the curriculum and clash with themselves.
  VerifierLibellesAuChoix(ANumeroCursus, ANumeroModule);
  TXiRelationCursusModule* liens = BaseXiKC()->XiRelationCursusModule();
  TypeRelationCursusModule r;
  liens->InitialiserArticle(r);
  r.NumeroCursus = ANumeroCursus;
  r.NumeroModule = ANumeroModule;
  ANumeroCree = liens->Creer(r);
}

Intf<IResultat> TServiceCursus::AjouterModules(uint32_t ANumeroCursus, std::span<const uint32_t> ATableauModules,
                                               TypeOptionOperationTableau AOption) {
  // The outcomes are recorded per module. Modules are linked one after the other, so if two of
  // them share a label text, the second is checked against a curriculum that already has the
  // first, and is refused.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Creation, BaseXiKC()->XiModule(), ATableauModules,
                                  AOption, [&](uint32_t m) {
                                    uint32_t lien = 0;
                                    AjouterModule(ANumeroCursus, m, lien);
                                  });
}

Intf<IResultat> TServiceCursus::AjouterModulesPourTableau(std::span<const uint32_t> ATableauCursus,
                                                          std::span<const uint32_t> ATableauModules,
                                                          TypeOptionOperationTableau AOption) {
  // Results are on two levels: what AjouterModules returns for all the modules of one curriculum
  // is filed here as a single entry. Two curricula and three modules give up to six links but two
  // entries.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Creation, BaseXiKC()->XiCursus());
  for (uint32_t cursus : ATableauCursus) {
    Intf<IResultat> element;
    try {
      element = AjouterModules(cursus, ATableauModules, AOption);
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, cursus, AOption);
      continue;
    }
    resultat->AjouterResultatElement(element, cursus, AOption);
  }
  return ResultatOperationTableau(*resultat, AOption);
}

void TServiceCursus::EnleverModule(uint32_t ANumeroCursus, uint32_t ANumeroModule) {
  // Unlinks the module in one transaction; the module and its contributions stay. Both records are
  // read first, so an unknown number is reported before the rights are examined.
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TypeCursus c;
    b->XiCursus()->LireArticleExistant(ANumeroCursus, c);
    TypeModule m;
    b->XiModule()->LireArticleExistant(ANumeroModule, m);
    ExigerDroit(TypeDroitCursus::Modifier);
    TXiRelationCursusModule* liens = b->XiRelationCursusModule();
    const uint32_t lien = LienCursusModule(*liens, ANumeroCursus, ANumeroModule);
    // Removing a module that the curriculum does not have is an error, so EnleverTableauModules
    // reports it as a failure of that module.
    if (lien == 0) LeverResultat<TResultatBaseSuppressionImpossible>();

    // The customisations of the module's contributions made for resources
    // that follow this curriculum; those of its other curricula stay.
    TXiMatiereCursus* matieres = b->XiMatiereCursus();
    TXiApportCursus* apports = b->XiApportCursus();
    TXiPersonnalisationCursus* personnalisations = b->XiPersonnalisationCursus();
    TXiRessourceCursus* ressourcesCursus = b->XiRessourceCursus();
    // A module can serve several curricula, so its customisations are filtered by the curriculum
    // of their resource. When a module of curricula 4 and 9 is taken out of 4, those leading to 4
    // go and those leading to 9 stay.
    for (uint32_t matiere : matieres->GetMatieresCursusDeElement(ANumeroModule, GA::ApportModule))
      for (uint32_t apport : apports->GetApportsDeMatiereCursus(matiere))
        for (uint32_t p : personnalisations->GetPersonnalisationsDeApport(apport)) {
          const TypePersonnalisationCursus* perso = personnalisations->Donnees(p);
          if (!perso) continue;
          const TypeRessourceCursus* rc = ressourcesCursus->Donnees(perso->NoRessourceCursus);
          // A customisation whose resource record is not found cannot be tied to a curriculum, so
          // it is kept.
          if (rc && rc->NumeroCursus == ANumeroCursus) personnalisations->SupprimerArticle(p);
        }
    liens->SupprimerArticle(lien);
  });
}

Intf<IResultat> TServiceCursus::EnleverTableauModules(uint32_t ANumeroCursus,
                                                      std::span<const uint32_t> ATableauModules,
                                                      TypeOptionOperationTableau AOption) {
  // An empty array gives a null result at once, without any rights check.
  if (ATableauModules.empty()) return nullptr;
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiModule(), ATableauModules,
                                  AOption, [&](uint32_t m) { EnleverModule(ANumeroCursus, m); });
}

// --- duplication

void TServiceCursus::Dupliquer(uint32_t ANumeroCursusADupliquer, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // The new number stays in this local until the transaction has ended. If the transaction raises,
  // the caller's number is still 0 and does not name a curriculum that was undone.
  uint32_t copie = 0;
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TXiCursus* cursus = b->XiCursus();
    TypeCursus source;
    cursus->LireArticleExistant(ANumeroCursusADupliquer, source);

    // The first candidate that no curriculum of the same code bears; the
    // last one when the tries run out.
    TNomCopie noms;
    noms.Init(source.Libelle, "", "", kTailleMaxNomCopie, kEssaisNomCopie, false);
    // A name is free when no curriculum bears it with the source's code; the same name under
    // another code does not count. When the tries run out, Creer receives the last name even if it
    // is taken.
    std::string nom = noms.ProchainNomDestination();
    while (CursusDeLibelleEtCode(*cursus, nom, source.Code) != 0 && !noms.NombreMaximalEssaiAtteint())
      nom = noms.ProchainNomDestination();

    // Creer starts from a fresh record, so only the label and the code are carried over; the owner
    // of the source is not copied.
    Creer(nom, source.Code, copie);
    // The copy is linked to the same modules as the source. The modules are shared, not
    // duplicated, unlike the curriculum's own subjects below.
    const std::vector<uint32_t> modules = b->XiRelationCursusModule()->GetModulesDuCursus(ANumeroCursusADupliquer);
    AjouterModules(copie, modules, OOT_AnnulerSiErreur);
    ServiceDeBaseRequis<IServiceMatiereCursus>(b, "IServiceMatiereCursus")
        ->DupliquerLesMatieresDeLElementDuGenre(ANumeroCursusADupliquer, GA::ApportCursus, copie);
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->DupliquerPourLElementDuGenre(ANumeroCursusADupliquer, TypeGenreFamilles::GF_Cursus, copie);
  });
  ANumeroCree = copie;
}

Intf<IResultat> TServiceCursus::DupliquerTableau(std::span<const uint32_t> ATableauCursus,
                                                 TCardinalDynArray& ACursusCrees, TypeOptionOperationTableau AOption) {
  // The lambda returns the number of each copy. A failure of Dupliquer leaves it as an exception,
  // so 0 is not returned in its place.
  return DupliquerTableauCroissant(BaseXiKC()->XiCursus(), ATableauCursus, ACursusCrees, AOption, [&](uint32_t n) {
    uint32_t copie = 0;
    Dupliquer(n, copie);
    return copie;
  });
}

// --- deletion

void TServiceCursus::Supprimer(uint32_t ANumeroCursus) {
  // The refusals come first and the deletions after, in one transaction. Subjects, module links
  // and family links are dealt with before the curriculum record whose number they carry.
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TXiCursus* cursus = b->XiCursus();
    TypeCursus c;
    cursus->LireArticleExistant(ANumeroCursus, c);
    // An assigned curriculum is refused whoever asks.
    if (b->XiRessourceCursus()->GetNombreRessourcesCursusDuCursus(ANumeroCursus) > 0)
      LeverResultat<TResultatBaseSuppressionImpossible>();
    ExigerDroit(TypeDroitCursus::Supprimer);
    // A curriculum still linked to a course is refused, not detached. The other way round, the
    // deletion of a course simply removes its links to curricula.
    if (!b->XiRelationCoursCursus()->GetRelationsDuCursus(ANumeroCursus).empty())
      LeverResultat<TResultatBaseSuppressionImpossible>();

    ServiceDeBaseRequis<IServiceMatiereCursus>(b, "IServiceMatiereCursus")
        ->SupprimerApportsDeLElementDuGenre(GA::ApportCursus, ANumeroCursus, OOT_AnnulerSiErreur);
    // Listed beforehand, because the removals take rows from the table this list is read from.
    // Going through EnleverModule also removes the customisations tied to this curriculum.
    const std::vector<uint32_t> modules = b->XiRelationCursusModule()->GetModulesDuCursus(ANumeroCursus);
    EnleverTableauModules(ANumeroCursus, modules, OOT_AnnulerSiErreur);
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->EnleverSousFamillesAElementDuGenre(TypeGenreFamilles::GF_Cursus, ANumeroCursus, OOT_AnnulerSiErreur);
    cursus->SupprimerArticle(ANumeroCursus);
  });
}

Intf<IResultat> TServiceCursus::SupprimerTableau(std::span<const uint32_t> ATableauCursus,
                                                 TypeOptionOperationTableau AOption) {
  // Supprimer makes its own checks and opens its own transaction for each curriculum of the array.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiCursus(), ATableauCursus,
                                  AOption, [&](uint32_t n) { Supprimer(n); });
}

Intf<IResultat> TServiceCursus::Enlever(std::span<const uint32_t> ATableauCursus,
                                        std::span<const uint32_t> ATableauModules,
                                        std::span<const uint32_t> ATableauMatieresCursus,
                                        std::span<const uint32_t> ATableauLibelles,
                                        TypeOptionOperationTableau AOption) {
  // Works in three steps: gather the links, share them out among the curricula, then for each
  // curriculum delete its links and after them its modules. The sharing must be complete before
  // the last step, because ownership through a module is read from the module links which that
  // step removes.
  TBaseXiKC* b = BaseXiKC();
  TXiMatiereCursus* liens = b->XiMatiereCursus();
  TXiRelationCursusModule* cursusModules = b->XiRelationCursusModule();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, b->XiCursus());

  // The set, gathered once: the links given and those carrying the labels.
  std::set<uint32_t> ensemble(ATableauMatieresCursus.begin(), ATableauMatieresCursus.end());
  // The set holds a link once even if it is both given directly and reached through a label, so it
  // is not deleted twice.
  for (uint32_t libelle : ATableauLibelles)
    for (uint32_t n : liens->GetMatieresCursusDuLibelle(libelle)) ensemble.insert(n);

  // Each link goes to the first curriculum of the array that owns it
  // (itself or through one of its modules), before anything is deleted; a
  // link none of them owns goes to the first.
  std::map<uint32_t, std::vector<uint32_t>> parCursus;
  for (uint32_t n : ensemble) {
    const TypeMatiereCursus* l = liens->Donnees(n);
    // With an empty array the links are filed under 0, and the loop over the curricula below has
    // no turn, so nothing is deleted.
    uint32_t proprietaire = ATableauCursus.empty() ? 0 : ATableauCursus.front();
    if (l)
      for (uint32_t cursus : ATableauCursus) {
        // NumeroElement is a curriculum for a direct contribution and is looked up as a module
        // otherwise. With curricula 4 and 9 in that order, a link of a module that both have goes
        // to 4.
        const bool possede = l->GenreApport == GA::ApportCursus
                                 ? l->NumeroElement == cursus
                                 : LienCursusModule(*cursusModules, cursus, l->NumeroElement) != 0;
        if (possede) {
          proprietaire = cursus;
          break;
        }
      }
    parCursus[proprietaire].push_back(n);
  }

  // One outcome of a curriculum recorded under it.
  const auto enregistrer = [&](uint32_t cursus, auto&& etape) {
    // A returned failure and a raised one both end as an entry of the curriculum, so a step needs
    // no handling of its own.
    Intf<IResultat> r;
    try {
      r = etape();
    } catch (const Exception& e) {
      resultat->AjouterExceptionElement(e, cursus, AOption);
      return;
    }
    resultat->AjouterResultatElement(r, cursus, AOption);
  };
  std::set<uint32_t> servis;
  for (uint32_t cursus : ATableauCursus) {
    // A curriculum listed twice received its links the first time.
    std::vector<uint32_t> siens;
    // For the array {4,9,4}, the second 4 finds no links and its first step gives a null result.
    // Indexing the map also gives an empty list for a curriculum that owns none.
    if (servis.insert(cursus).second) siens = std::move(parCursus[cursus]);
    enregistrer(cursus, [&]() -> Intf<IResultat> {
      if (siens.empty()) return nullptr;
      return ServiceDeBaseRequis<IServiceMatiereCursus>(b, "IServiceMatiereCursus")->SupprimerTableau(siens, AOption);
    });
    // The modules form a second entry of the same curriculum, apart from its links, so the outcome
    // of one step does not hide that of the other.
    enregistrer(cursus, [&] { return EnleverTableauModules(cursus, ATableauModules, AOption); });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

}  // namespace kc
