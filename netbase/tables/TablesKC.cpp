// The registration routines of the table descriptors.
#include "netbase/tables/TablesKC.h"

#include "netbase/tables/NetTableKC_ApportCursus.h"
#include "netbase/tables/NetTableKC_Appreciation.h"
#include "netbase/tables/NetTableKC_Authentifiant.h"
#include "netbase/tables/NetTableKC_AutorisationProfesseur.h"
#include "netbase/tables/NetTableKC_Calendrier.h"
#include "netbase/tables/NetTableKC_Civilite.h"
#include "netbase/tables/NetTableKC_CopieGroupeUtilisateur.h"
#include "netbase/tables/NetTableKC_CopieUtilisateur.h"
#include "netbase/tables/NetTableKC_Cours.h"
#include "netbase/tables/NetTableKC_CoutHoraire.h"
#include "netbase/tables/NetTableKC_Cursus.h"
#include "netbase/tables/NetTableKC_Devoir.h"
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
#include "netbase/tables/NetTableKC_LibelleMatiereCursus.h"
#include "netbase/tables/NetTableKC_MatiereCursus.h"
#include "netbase/tables/NetTableKC_NoteDEleve.h"
#include "netbase/tables/NetTableKC_Oral.h"
#include "netbase/tables/NetTableKC_Partition.h"
#include "netbase/tables/NetTableKC_PersonnalisationCursus.h"
#include "netbase/tables/NetTableKC_RelationPeriodeNotationModuleNotation.h"
#include "netbase/tables/NetTableKC_RelationPeriodeNotationServiceNotation.h"
#include "netbase/tables/NetTableKC_RelationRessourcePeriodeNotation.h"
#include "netbase/tables/NetTableKC_RelationRessourceMatiere.h"
#include "netbase/tables/NetTableKC_RelationRessources.h"
#include "netbase/tables/NetTableKC_Ressource.h"
#include "netbase/tables/NetTableKC_RessourceCursus.h"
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
#include "netbase/tables/NetTableKC_RelationCoursCursus.h"
#include "netbase/tables/NetTableKC_RelationCours.h"
#include "netbase/tables/NetTableKC_RelationCoutProfesseur.h"
#include "netbase/tables/NetTableKC_RelationCursusModule.h"
#include "netbase/tables/NetTableKC_RelationDevoirRessourcePeriodeNotation.h"
#include "netbase/tables/NetTableKC_RelationEleveRessourcePeriodeNotation.h"
#include "netbase/tables/NetTableKC_RelationEleveServiceNotation.h"
#include "netbase/tables/NetTableKC_RelationLogisticienSalle.h"
#include "netbase/tables/NetTableKC_RelationOralEleve.h"
#include "netbase/tables/NetTableKC_RelationParenteCours.h"
#include "netbase/tables/NetTableKC_RelationProfesseurDiplome.h"
#include "netbase/tables/NetTableKC_Site.h"
#include "netbase/tables/NetTableKC_Situation.h"
#include "netbase/tables/NetTableKC_StatutProfesseur.h"
#include "netbase/tables/NetTableKC_TrajetSite.h"
#include "netbase/tables/NetTableKC_TypologieCours.h"

namespace kc {

// Maps the tag of a table to the routine that builds its descriptor for a given base. The list
// pairs each tag with a static Instancier function, and the lookup below walks that list and hands
// back the function without calling it. Building the list therefore creates no descriptor and
// needs no base; that happens when a caller invokes the returned routine with its TNetBaseTrans.
// To add a table, include its header above and add an entry here, otherwise the lookup does not
// know its tag.
const std::vector<TEntreeTableKC>& DescripteursTablesKC() {
  // Built once, on the first call, and kept until the program ends. Being local to the function,
  // it is ready even for a caller that runs during the start-up of another source file, and C++
  // guarantees that simultaneous first calls build it a single time. Tags are written exactly as
  // they are searched, mixed case included, as in "CopieGroupeUtilisateur". SIGNATURE,
  // LIBELLESALLE and RELATIONRESSOURCEPARTITION have no header of their own name among the
  // includes: their classes come in through another one, so check for such uses before removing an
  // include.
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
      {"RESSOURCEHISTORIQUE", &TInstanciateurRessourceHistorique::Instancier},
      {"RELATIONPERIODENOTATIONSERVICENOTATION", &TInstanciateurRelationPeriodeNotationServiceNotation::Instancier},
      {"RELATIONPERIODENOTATIONMODULENOTATION", &TInstanciateurRelationPeriodeNotationModuleNotation::Instancier},
      {"RELATIONRESSOURCEPERIODENOTATION", &TInstanciateurRelationRessourcePeriodeNotation::Instancier},
      {"DEVOIR", &TInstanciateurDevoir::Instancier},
      {"RELATIONDEVOIRRESSOURCEPERIODENOTATION", &TInstanciateurRelationDevoirRessourcePeriodeNotation::Instancier},
      {"NOTEDELEVE", &TInstanciateurNoteDEleve::Instancier},
      {"APPRECIATION", &TInstanciateurAppreciation::Instancier},
      {"RELATIONELEVESERVICENOTATION", &TInstanciateurRelationEleveServiceNotation::Instancier},
      {"RELATIONELEVERESSOURCEPERIODENOTATION", &TInstanciateurRelationEleveRessourcePeriodeNotation::Instancier},
      {"ORAL", &TInstanciateurOral::Instancier},
      {"RELATIONORALELEVE", &TInstanciateurRelationOralEleve::Instancier},
      {"LIBELLECLASSE", &TInstanciateurLibelleClasse::Instancier},
      {"LIBELLESALLE", &TInstanciateurLibelleSalle::Instancier},
      {"CURSUS", &TInstanciateurCursus::Instancier},
      {"LIBELLEMATIERECURSUS", &TInstanciateurLibelleMatiereCursus::Instancier},
      {"MATIERECURSUS", &TInstanciateurMatiereCursus::Instancier},
      {"RELATIONCURSUSMODULE", &TInstanciateurRelationCursusModule::Instancier},
      {"RESSOURCECURSUS", &TInstanciateurRessourceCursus::Instancier},
      {"APPORTCURSUS", &TInstanciateurApportCursus::Instancier},
      {"PERSONNALISATIONCURSUS", &TInstanciateurPersonnalisationCursus::Instancier},
      {"RELATIONCOURSCURSUS", &TInstanciateurRelationCoursCursus::Instancier},
  };
  // Returned by reference, without copying the list. The reference and the addresses of the
  // entries stay valid, since the vector is const and lives as long as the program.
  return entrees;
}

// The declaration reads from the inside out: a function that takes a tag and returns a pointer to
// a function, which in turn takes a TNetBaseTrans& and returns a TNetXi*. Finding and building are
// thus two steps, and a caller can test whether a tag is known without having a base at hand.
TNetXi* (*InstanciateurTableKC(std::string_view tag))(TNetBaseTrans&) {
  // A plain scan from the top, where the first match wins: a second entry with the same tag would
  // be unreachable. The comparison is on the characters and respects case, so "TRAJETSITE" returns
  // TInstanciateurTrajetSite::Instancier, while "TrajetSite" matches nothing. The tag is only read
  // during the call, so the view need not outlive it.
  for (const TEntreeTableKC& e : DescripteursTablesKC())
    if (tag == e.Tag) return e.Instancier;
  // An unknown tag is an ordinary answer here, not an error. The caller must test for null before
  // calling the result, because calling a null function pointer is undefined behaviour.
  return nullptr;
}

}  // namespace kc
