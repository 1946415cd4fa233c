/*
 * Answers small lookups for the resource services by reading the tables of the base given at each
 * call. The functions do not depend on each other and keep no state between calls. What they give
 * back is plain data: names, article numbers and pointers to the base's own tables.
 */
#include "services/RequetesServicesRessource.h"

#include "model/BaseXiKC.h"
#include "model/HistoriqueNotes.h"
#include "model/Partitions.h"
#include "model/Personnels.h"
#include "model/Protections.h"
#include "model/RequetesMatieres.h"

namespace kc {

std::vector<std::pair<std::string, TXiClientServeur_*>> TablesNumerosRessource(TBaseXiKC* b) {
  TXiClientServeur_* ressources = b->XiRessource();
  // A bare name stands for one table whatever the operation. The last entry adds the operation
  // after a slash, which ties that name to AjouterLien alone.
  return {
      {"ANumeroRessource", ressources},
      {"ANumeroRessource1", ressources},
      {"ANumeroRessource2", ressources},
      {"ANumeroRessourceScr", ressources},
      {"ANumeroRessourceDest", ressources},
      {"ATableauRessources", ressources},
      {"ATableauRessource", ressources},
      {"ATableau", ressources},
      {"ATableauResultat", ressources},
      {"ATableauRegroupement", ressources},
      {"ANumeroPartition", b->XiPartition()},
      {"ATableauPartitions", b->XiPartition()},
      {"ATableauPartition", b->XiPartition()},
      {"ANumeroMatiere", b->XiMatiere()},
      {"ANumeroMatierePerso", b->XiMatiere()},
      {"ATableauMatieres", b->XiMatiere()},
      {"ANumeroRelationCreee", b->XiRelationRessourceMatiere()},
      {"ATableauGroupes", b->XiCopieGroupeUtilisateur()},
      {"ATableauUsers", b->XiCopieUtilisateur()},
      {"ANumeroCopieUtilisateur", b->XiCopieUtilisateur()},
      {"ANumeroCalendrier", b->XiCalendrier()},
      {"ANumeroProtectionRessource", b->XiProtectionRessource()},
      // The ANumeroCree of AjouterLien.
      {"ANumeroCree/AjouterLien", b->XiLiensPartie()},
  };
}

std::vector<THistoriqueClasse> HistoriquesDeClasse(TBaseXiKC* b, const std::string& ANom, const std::string& APrenom,
                                                   const std::string& ACode) {
  using TH = TypeGenreTableHistorique;
  // The kind is fixed to Classe, so a history resource of another kind with the same name and code
  // is not found.
  TypeRessourceHistorique cle;
  cle.Genre = TypeGenreRessource::Classe;
  cle.Nom = ANom;
  cle.Prenom = APrenom;
  cle.Code = ACode;
  std::vector<THistoriqueClasse> resultat;
  // The 4 matches the four key fields set above and must follow any change to them. Several
  // histories may match, each giving its own entry; no match gives an empty vector.
  for (uint32_t h : b->XiRessourceHistorique()->FIndexGenreNomPrenomCode->ListeNumeros(cle, 4))
    resultat.push_back({h, b->XiRelationHistoriqueRessourceEleve()->GetRelationsDeRessource(h, TH::TH_PromoHistorique),
                        b->XiRelationHistoriqueRessourcePeriodeNotation()->GetRelationsDeRessource(h, TH::TH_PromoHistorique),
                        b->XiModuleNotationHistorique()->GetModulesDeRessource(h, TH::TH_PromoHistorique)});
  return resultat;
}

std::vector<uint32_t> LogisticiensDeSalle(TBaseXiKC* b, uint32_t ASalle) {
  return b->XiRelationLogisticienSalle()->GetLogisticiensDeSalle(ASalle);
}

}  // namespace kc
