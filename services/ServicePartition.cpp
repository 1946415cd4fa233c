// The partition service: partitions of the classes, their names, their
// deletion with their parts, and the copy of a class's partitions.
#include "services/ServicePartition.h"

#include <exception>
#include <map>
#include <utility>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/ModelesCours.h"
#include "model/Partitions.h"
#include "model/RequetesRessources.h"
#include "model/services/Ressource_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "platform/Utf16.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The resource service of the base; a clear error without it.
Intf<IServiceRessource> ServiceRessources(TBaseXiKC* b) {
  // Every caller gets either a usable service or an exception, so results can be used without a
  // null test.
  return ServiceDeBaseRequis<IServiceRessource>(b, "IServiceRessource");
}

}  // namespace

void TServicePartition::DeclarerService() {
  // Each entry ties a parameter of an operation to the table whose article numbers it carries:
  // classes belong to the resources, partitions to their own table. The strings repeat the names
  // of the method declarations, so a renamed parameter has to be changed here too.
  DeclarerServiceMetier<IServicePartition>([this](IInfoServiceInvocable& info) {
    TXiRessource* ressources = BaseXiKC()->XiRessource();
    TXiPartition* partitions = BaseXiKC()->XiPartition();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroClasse", ressources);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", partitions);
    DefinirSerialisateurNumeroArticle(info, "CreerPourTableauClasse", "ATableauClasse.Elements", ressources);
    DefinirSerialisateurNumeroArticle(info, "DupliquerDeLaPromotion", "ANumeroClasseADupliquer", ressources);
    DefinirSerialisateurNumeroArticle(info, "DupliquerDeLaPromotion", "ANumeroClasseDupliquee", ressources);
    DefinirSerialisateurNumeroArticle(info, "ModifierNom", "ANumeroPartition", partitions);
    DefinirSerialisateurNumeroArticle(info, "ModifierNomTableau", "ATableauPartitions.Elements", partitions);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroPartition", partitions);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauPartitions.Elements", partitions);
  });
}

bool TServicePartition::PossedeDroitModifierDiplome() { return PeutModifierDiplome(); }

std::string TServicePartition::NomCopie(const std::string& ANom, uint32_t k) {
  // The first try is the name itself, uncut. From 2 on, the cut leaves room for the digits: with k
  // = 12, a name of 30 characters keeps its first 28 and gets "12", so the result stays at 30.
  if (k <= 1) return ANom;
  const std::string numero = std::to_string(k);
  return platform::PremiersUtf16(ANom, kTailleMaxNom - static_cast<int64_t>(numero.size())) + numero;
}

void TServicePartition::Creer(const std::string& ANom, uint32_t ANumeroClasse, uint32_t& ANumeroCree) {
  // Set before the first check, so that the caller reads 0 when a refusal leaves by exception.
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  TXiPartition* partitions = b->XiPartition();
  TypePartition p;
  partitions->InitialiserArticle(p);
  // Adding a partition counts as a modification of its class, so the check is made on the class,
  // before anything is written.
  VerifierModificationArticle(*b->XiRessource(), ANumeroClasse);
  TypeRessource classe;
  b->XiRessource()->LireArticleExistant(ANumeroClasse, classe);
  // Parts and classes share the resource table, so an existing number is not enough: the genre has
  // to be tested too.
  if (classe.Genre != TypeGenreRessource::Classe) LeverResultat<TResultatBaseContexteIncorrect>();
  p.Nom = ANom;
  p.NumeroClasse = ANumeroClasse;
  ANumeroCree = partitions->Creer(p);
  // Comes after the creation, so that the new partition is already in the table when the class is
  // recoloured.
  RecolorerPartitionsClasse(ANumeroClasse);
}

Intf<IResultat> TServicePartition::CreerPourTableauClasse(const std::string& ANom,
                                                          std::span<const uint32_t> ATableauClasse,
                                                          TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Creation, BaseXiKC()->XiRessource(),
                                            ATableauClasse, AOption, [&](uint32_t classe) {
                                              // The new partition's number is dropped: the result
                                              // refers to the classes passed in.
                                              uint32_t cree = 0;
                                              Creer(ANom, classe, cree);
                                            });
}

void TServicePartition::ModifierNom(uint32_t ANumeroPartition, const std::string& ANom) {
  if (!PossedeDroitModifierDiplome()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  uint32_t classe = 0;
  // The class number is picked up while the article is being changed, which spares a second read
  // before the recolouring.
  ModifierArticle(*BaseXiKC()->XiPartition(), ANumeroPartition, true, [&](TypePartition& p) {
    p.Nom = ANom;
    classe = p.NumeroClasse;
  });
  RecolorerPartitionsClasse(classe);
}

Intf<IResultat> TServicePartition::ModifierNomTableau(std::span<const uint32_t> ATableauPartitions,
                                                      const std::string& ANom, TypeOptionOperationTableau AOption) {
  // Each element goes through ModifierNom, so the right and the article check apply to each one.
  // As a class cannot hold a name twice, two partitions of the same class cannot both take ANom.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiPartition(),
                                  ATableauPartitions, AOption, [&](uint32_t p) { ModifierNom(p, ANom); });
}

void TServicePartition::Supprimer(uint32_t ANumeroPartition, bool ASurSuppressionPromotion) {
  TBaseXiKC* b = BaseXiKC();
  TXiPartition* partitions = b->XiPartition();
  TypePartition partition;
  // Read before the transaction: an unknown number stops here, and the name and class stay at hand
  // after the article is deleted.
  partitions->LireArticleExistant(ANumeroPartition, partition);
  ExecuterEnTransaction([&] {
    const std::vector<uint32_t> parties = b->XiRelationRessourcePartition()->GetRessourcesPartition(ANumeroPartition);
    if (!parties.empty()) {
      // The array call can report a refusal in its result instead of raising it. Raising it here
      // makes the transaction undo the work and keeps the partition from being deleted after its
      // parts were refused.
      Intf<IResultat> r = ServiceRessources(b)->SupprimerTableau(parties, OOT_AnnulerSiErreur);
      if (r && r->EstErreur()) r->CreerException()->Lever();
    }
    // The default partition stays with its class unless the class goes.
    if (ASurSuppressionPromotion || !partition.Nom.empty()) partitions->SupprimerArticle(ANumeroPartition);
    RecolorerPartitionsClasse(partition.NumeroClasse);
  });
}

Intf<IResultat> TServicePartition::SupprimerTableau(std::span<const uint32_t> ATableauPartitions,
                                                    bool ASurSuppressionPromotion,
                                                    TypeOptionOperationTableau AOption) {
  // Each partition is deleted by its own call of Supprimer, with its parts.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiPartition(),
                                  ATableauPartitions, AOption,
                                  [&](uint32_t p) { Supprimer(p, ASurSuppressionPromotion); });
}

uint32_t TServicePartition::PartitionCible(const std::string& ANom, uint32_t AClasse) {
  TXiPartition* partitions = BaseXiKC()->XiPartition();
  uint32_t cible = 0;
  // A default partition already in the target class is reused, so the copied parts join those it
  // holds; a named partition always gets a new one.
  if (ANom.empty()) {
    // The default partition of the class, made when it has none (its
    // refusal goes on).
    cible = partitions->GetPartitionDeClasseEtNom(AClasse, "");
    if (cible == 0) Creer("", AClasse, cible);
    return cible;
  }
  std::exception_ptr refus;
  for (uint32_t k = 1; k <= kEssaisNomsCopie; ++k) {
    const std::string candidat = NomCopie(ANom, k);
    // A name already taken is skipped without trying a creation, and leaves no refusal behind. If
    // "Groupe" and "Groupe2" exist, the third turn tries "Groupe3".
    if (partitions->GetPartitionDeClasseEtNom(AClasse, candidat) != 0) continue;
    try {
      Creer(candidat, AClasse, cible);
      return cible;
    } catch (const Exception&) {
      // A refused creation does not end the search: the next name is tried and only the latest
      // refusal is kept, to be raised if none succeeds.
      refus = std::current_exception();
    }
  }
  // No refusal is held only when every candidate was already taken; the general error then stands
  // in for it.
  if (refus) std::rethrow_exception(refus);
  LeverResultat<TResultatBaseCreationImpossible>();
}

Intf<IResultat> TServicePartition::DupliquerDeLaPromotion(uint32_t ANumeroClasseADupliquer,
                                                          uint32_t ANumeroClasseDupliquee) {
  TBaseXiKC* b = BaseXiKC();
  // Works in two passes, first the partitions with their parts, then the links. A link may join
  // parts of two different partitions, so both copies must exist before it can be written.
  ExecuterEnTransaction([&] {
    b->XiRessource()->VerifierArticleExiste(ANumeroClasseADupliquer);
    b->XiRessource()->VerifierArticleExiste(ANumeroClasseDupliquee);
    TXiPartition* partitions = b->XiPartition();
    TXiRelationRessourcePartition* parties = b->XiRelationRessourcePartition();
    // The parts copied, in the order of the copies, and by source.
    std::vector<std::pair<uint32_t, uint32_t>> copies;
    // Gives the copy of a source part, which lets the second pass translate the far end of a link.
    std::map<uint32_t, uint32_t> copieDe;
    Intf<IServiceRessource> ressources;
    for (uint32_t source : partitions->GetPartitionsDeClasse(ANumeroClasseADupliquer)) {
      // The name and the list of parts are taken as local copies before the target is made, so the
      // writes that follow cannot change them.
      const std::string nom = partitions->Donnees(source)->Nom;
      const std::vector<uint32_t> aCopier = parties->GetRessourcesPartition(source);
      const uint32_t cible = PartitionCible(nom, ANumeroClasseDupliquee);
      for (uint32_t partie : aCopier) {
        // Fetched at the first part to copy: partitions without parts can be copied without the
        // resource service.
        if (!ressources) ressources = ServiceRessources(b);
        uint32_t copie = 0;
        ressources->Dupliquer(partie, cible, copie);
        copies.emplace_back(partie, copie);
        copieDe[partie] = copie;
      }
    }
    // The links between two copied parts of the same class.
    TXiLiensPartie* liens = b->XiLiensPartie();
    TRequetesRessources* requetes = b->RequetesRessources();
    for (const auto& [partie, copie] : copies) {
      // Links are read from their first end only, so a link between two copied parts is not met
      // again from its other end. With part 10 copied to 50 and 11 to 51, the link (10, 11) gives
      // (50, 51).
      for (uint32_t l : liens->GetLiensDePremier(partie)) {
        const uint32_t autre = liens->Donnees(l)->NumeroRessource2;
        auto it = copieDe.find(autre);
        // The other end was not copied, so there is nothing in the target class to link to.
        if (it == copieDe.end()) continue;
        // The parents compared are those of the source parts, not of the copies.
        if (requetes->GetRessourceParente(partie) != requetes->GetRessourceParente(autre)) continue;
        TypeLiensPartie lien;
        liens->InitialiserArticle(lien);
        lien.NumeroRessource1 = copie;
        lien.NumeroRessource2 = it->second;
        liens->Creer(lien);
      }
    }
  });
  // Failures leave as exceptions, so reaching this point means the copy succeeded.
  return nullptr;
}

}  // namespace kc
