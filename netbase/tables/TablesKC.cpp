// The registration routines of the table descriptors.
#include "netbase/tables/TablesKC.h"

#include "netbase/tables/NetTableKC_Authentifiant.h"
#include "netbase/tables/NetTableKC_AutorisationProfesseur.h"
#include "netbase/tables/NetTableKC_Calendrier.h"
#include "netbase/tables/NetTableKC_CalendrierNotation.h"
#include "netbase/tables/NetTableKC_Decision.h"
#include "netbase/tables/NetTableKC_GenreNotation.h"
#include "netbase/tables/NetTableKC_PeriodeNotation.h"
#include "netbase/tables/NetTableKC_Ponderation.h"
#include "netbase/tables/NetTableKC_Civilite.h"
#include "netbase/tables/NetTableKC_CopieGroupeUtilisateur.h"
#include "netbase/tables/NetTableKC_CopieUtilisateur.h"
#include "netbase/tables/NetTableKC_Cours.h"
#include "netbase/tables/NetTableKC_CoutHoraire.h"
#include "netbase/tables/NetTableKC_Entete.h"
#include "netbase/tables/NetTableKC_Etablissement.h"
#include "netbase/tables/NetTableKC_FichierExterne.h"
#include "netbase/tables/NetTableKC_GenreEtablissement.h"
#include "netbase/tables/NetTableKC_JourFerie.h"
#include "netbase/tables/NetTableKC_LienParente.h"
#include "netbase/tables/NetTableKC_Lieu.h"
#include "netbase/tables/NetTableKC_LibelleClasse.h"
#include "netbase/tables/NetTableKC_LiensPartie.h"
#include "netbase/tables/NetTableKC_MaquetteBulletin.h"
#include "netbase/tables/NetTableKC_MaquetteReleve.h"
#include "netbase/tables/NetTableKC_Matiere.h"
#include "netbase/tables/NetTableKC_Module.h"
#include "netbase/tables/NetTableKC_Partition.h"
#include "netbase/tables/NetTableKC_RelationRessourceMatiere.h"
#include "netbase/tables/NetTableKC_RelationRessources.h"
#include "netbase/tables/NetTableKC_Ressource.h"
#include "netbase/tables/NetTableKC_RessourceHistorique.h"
#include "netbase/tables/NetTableKC_MemoCours.h"
#include "netbase/tables/NetTableKC_Parvanel.h"
#include "netbase/tables/NetTableKC_Pays.h"
#include "netbase/tables/NetTableKC_Periode.h"
#include "netbase/tables/NetTableKC_Personnel.h"
#include "netbase/tables/NetTableKC_Profession.h"
#include "netbase/tables/NetTableKC_Province.h"
#include "netbase/tables/NetTableKC_QuotitesProfesseur.h"
#include "netbase/tables/NetTableKC_RegroupementCours.h"
#include "netbase/tables/NetTableKC_RelationCoordinateurPromotion.h"
#include "netbase/tables/NetTableKC_RelationCours.h"
#include "netbase/tables/NetTableKC_RelationMatieres.h"
#include "netbase/tables/NetTableKC_RelationCoutProfesseur.h"
#include "netbase/tables/NetTableKC_RelationLogisticienSalle.h"
#include "netbase/tables/NetTableKC_RelationParenteCours.h"
#include "netbase/tables/NetTableKC_RelationProfesseurDiplome.h"
#include "netbase/tables/NetTableKC_Site.h"
#include "netbase/tables/NetTableKC_Situation.h"
#include "netbase/tables/NetTableKC_StatutProfesseur.h"
#include "netbase/tables/NetTableKC_TrajetSite.h"
#include "netbase/tables/NetTableKC_TypologieCours.h"
#include "netbase/tables/NetTableKC_ModuleNotation.h"
#include "netbase/tables/NetTableKC_RelationRessourceServiceNotation.h"
#include "netbase/tables/NetTableKC_RelationServiceNotationGenreNotation.h"
#include "netbase/tables/NetTableKC_RelationServiceNotationModuleNotation.h"
#include "netbase/tables/NetTableKC_RelationServicesNotation.h"
#include "netbase/tables/NetTableKC_ServiceNotation.h"

namespace kc {

const std::vector<TEntreeTableKC>& DescripteursTablesKC() {
  static const std::vector<TEntreeTableKC> entrees = {
      {"CALENDRIER", &TInstanciateurCalendrier::Instancier},
      {"PERIODE", &TInstanciateurPeriode::Instancier},
      {"JOURFERIE", &TInstanciateurJourFerie::Instancier},
      {"COUTHORAIRE", &TInstanciateurCoutHoraire::Instancier},
      {"REGROUPEMENTCOURS", &TInstanciateurRegroupementCours::Instancier},
      {"TYPOLOGIECOURS", &TInstanciateurTypologieCours::Instancier},
      {"COURS", &TInstanciateurCours::Instancier},
      {"MEMOCOURS", &TInstanciateurMemoCours::Instancier},
      {"RELATIONCOURS", &TInstanciateurRelationCours::Instancier},
      {"RELATIONPARENTECOURS", &TInstanciateurRelationParenteCours::Instancier},
      {"CIVILITE", &TInstanciateurCivilite::Instancier},
      {"PAYS", &TInstanciateurPays::Instancier},
      {"PROVINCE", &TInstanciateurProvince::Instancier},
      {"LPA", &TInstanciateurLienParente::Instancier},
      {"PON", &TInstanciateurProfession::Instancier},
      {"SIT", &TInstanciateurSituation::Instancier},
      {"FICHIEREXTERNE", &TInstanciateurFichierExterne::Instancier},
      {"ENTETE", &TInstanciateurEntete::Instancier},
      {"SIGNATURE", &TInstanciateurSignature::Instancier},
      {"CopieGroupeUtilisateur", &TInstanciateurCopieGroupeUtilisateur::Instancier},
      {"COPIEUTILISATEUR", &TInstanciateurCopieUtilisateur::Instancier},
      {"PARVANEL", &TInstanciateurParvanel::Instancier},
      {"SITE", &TInstanciateurSite::Instancier},
      {"TRAJETSITE", &TInstanciateurTrajetSite::Instancier},
      {"LIEU", &TInstanciateurLieu::Instancier},
      {"GENREETABLISSEMENT", &TInstanciateurGenreEtablissement::Instancier},
      {"ETABLISSEMENT", &TInstanciateurEtablissement::Instancier},
      {"PERSONNEL", &TInstanciateurPersonnel::Instancier},
      {"AUTHENTIFIANT", &TInstanciateurAuthentifiant::Instancier},
      {"QUOTITEPROF", &TInstanciateurQuotitesProfesseur::Instancier},
      {"STATUTPROFESSEUR", &TInstanciateurStatutProfesseur::Instancier},
      {"RELPROFDIPLOME", &TInstanciateurRelationProfesseurDiplome::Instancier},
      {"RELATIONCOUTPROFESSEUR", &TInstanciateurRelationCoutProfesseur::Instancier},
      {"AUTORISATIONPROFESSEUR", &TInstanciateurAutorisationProfesseur::Instancier},
      {"RELATIONLOGISTICIENSALLE", &TInstanciateurRelationLogisticienSalle::Instancier},
      {"RELATIONCOORDINATEURPROMOTION", &TInstanciateurRelationCoordinateurPromotion::Instancier},
      {"MAQUETTEBULLETIN", &TInstanciateurMaquetteBulletin::Instancier},
      {"MAQUETTERELEVE", &TInstanciateurMaquetteReleve::Instancier},
      {"RESSOURCE", &TInstanciateurRessource::Instancier},
      {"RELATIONRESSOURCES", &TInstanciateurRelationRessources::Instancier},
      {"LIENSPARTIE", &TInstanciateurLiensPartie::Instancier},
      {"PARTITION", &TInstanciateurPartition::Instancier},
      {"RELATIONRESSOURCEPARTITION", &TInstanciateurRelationRessourcePartition::Instancier},
      {"RELATIONRESSOURCEMATIERE", &TInstanciateurRelationRessourceMatiere::Instancier},
      {"CALENDRIERNOTATION", &TInstanciateurCalendrierNotation::Instancier},
      {"PERIODENOTATION", &TInstanciateurPeriodeNotation::Instancier},
      {"GENRENOTATION", &TInstanciateurGenreNotation::Instancier},
      {"DECISION", &TInstanciateurDecision::Instancier},
      {"PONDERATION", &TInstanciateurPonderation::Instancier},
      {"MATIERE", &TInstanciateurMatiere::Instancier},
      {"RELATIONMATIERE", &TInstanciateurRelationMatieres::Instancier},
      {"MODULE", &TInstanciateurModule::Instancier},
      {"SERVICENOTATION", &TInstanciateurServiceNotation::Instancier},
      {"MODULENOTATION", &TInstanciateurModuleNotation::Instancier},
      {"RELATIONSERVICENOTATION", &TInstanciateurRelationServicesNotation::Instancier},
      {"RELATIONSERVICENOTATIONMODULENOTATION", &TInstanciateurRelationServiceNotationModuleNotation::Instancier},
      {"RELATIONSERVICENOTATIONGENRENOTATION", &TInstanciateurRelationServiceNotationGenreNotation::Instancier},
      {"RELATIONRESSOURCESERVICENOTATION", &TInstanciateurRelationRessourceServiceNotation::Instancier},
      {"RESSOURCEHISTORIQUE", &TInstanciateurRessourceHistorique::Instancier},
      {"LIBELLECLASSE", &TInstanciateurLibelleClasse::Instancier},
      {"LIBELLESALLE", &TInstanciateurLibelleSalle::Instancier},
  };
  return entrees;
}

TNetXi* (*InstanciateurTableKC(std::string_view tag))(TNetBaseTrans&) {
  for (const TEntreeTableKC& e : DescripteursTablesKC())
    if (tag == e.Tag) return e.Instancier;
  return nullptr;
}

}  // namespace kc
