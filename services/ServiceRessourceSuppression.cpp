// Deletion of resources: the cascade over everything that refers to a
// teacher, group, class, TD, option or room, and the routines it shares
// (teacher-diploma relations, partition attachment, associated programmes).
#include <algorithm>
#include <set>

#include "model/AccesseursServices.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/GenreFamilles.h"
#include "model/HistoriqueNotes.h"
#include "model/LiensNotation.h"
#include "model/MessagesEnvoyes.h"
#include "model/PanneauxLumineux.h"
#include "model/Partitions.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/Programmes.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesRessources.h"
#include "model/services/Cursus_idl.h"
#include "model/services/Documents_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/ModuleNotation_idl.h"
#include "model/services/Partition_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Programmes_idl.h"
#include "model/services/Publication_idl.h"
#include "model/services/Ressource_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "placement/AccesSalles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"
#include "services/ServiceRessource.h"

namespace kc {

namespace {

using G = TypeGenreRessource;
using TGH = TypeGenreTableHistorique;


template <class I>
Intf<I> Service(TBaseXiKC* b, const char* nom) {
  return ServiceDeBaseRequis<I>(b, nom);
}

}  // namespace

template <class I>
void TServiceRessourceDe<I>::Supprimer(uint32_t ANumeroRessource) {
  TBaseXiKC* b = this->BaseXiKC();
  try {
    this->ExecuterEnTransaction([&] {
      TServiceBase::VerifierSuppressionArticle(*b->XiRessource(), ANumeroRessource);
      const TypeRessource r = LireRessource(ANumeroRessource);
      switch (r.Genre) {
        case G::TD:
        case G::Option: ExigerDroit(TypeDroitRessource::SupprimerTD); break;
        case G::Professeur: ExigerDroit(TypeDroitRessource::SupprimerProf); break;
        case G::Salle: ExigerDroit(TypeDroitRessource::SupprimerSalle); break;
        case G::Classe: ExigerDroit(TypeDroitRessource::SupprimerDiplome); break;
        default: break;
      }
      if (r.Genre == G::Salle && AccesSalleInterdit(b, ANumeroRessource))
        LeverResultat<TResultatBaseDroitsInsuffisants>();
      const uint32_t parente = EstPartie(r.Genre) ? b->RequetesRessources()->GetRessourceParente(ANumeroRessource) : 0;
      if (!b->XiRelationCours()->GetRelationsDeRessource(ANumeroRessource).empty() ||
          !b->XiRelationDemandeReservationSalleInitiale()->GetRelationsDeSalle(ANumeroRessource).empty())
        LeverResultat<TResultatBaseSuppressionImpossible>();
      SupprimerEnCascade(ANumeroRessource, r);
      if (parente != 0 && b->XiRessource()->ArticleExiste(parente)) this->RecolorerPartitionsClasse(parente);
    });
  } catch (EResultat& e) {
    e.AjouterResultatParent(NouveauResultat<TResultatBaseSuppressionImpossible>().get());
    throw;
  }
}

template <class I>
Intf<IResultat> TServiceRessourceDe<I>::SupprimerTableau(std::span<const uint32_t> ATableauRessources,
                                                         TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, this->BaseXiKC()->XiRessource(),
                                  ATableauRessources, AOption, [&](uint32_t n) { Supprimer(n); });
}

template <class I>
void TServiceRessourceDe<I>::SupprimerEnCascade(uint32_t R, const TypeRessource& ARessource) {
  TBaseXiKC* b = this->BaseXiKC();
  const G genre = ARessource.Genre;
  const uint32_t seul[] = {R};
  constexpr TypeOptionOperationTableau annuler = OOT_AnnulerSiErreur;

  if (genre == G::Salle && ARessource.NombreSalles > 1)
    Service<IServiceSalle>(b, "IServiceSalle")->DissocierLesSallesDuGroupe(R);
  this->SupprimerTousLesLiens(R, annuler);
  if (genre == G::Classe) {
    const std::vector<uint32_t> partitions = b->XiPartition()->GetPartitionsDeClasse(R);
    if (!partitions.empty())
      Service<IServicePartition>(b, "IServicePartition")->SupprimerTableau(partitions, true, annuler);
    Service<IServiceClasse>(b, "IServiceClasse")->ModifierCoordinateurDuTableau(seul, 0, annuler);
    TXiRelationEleveRessourcePeriodeNotation* periodes = b->XiRelationEleveRessourcePeriodeNotation();
    for (uint32_t n : periodes->GetRelationsDeRessource(R)) periodes->SupprimerArticle(n);
  }
  if (genre == G::Professeur) {
    TXiRelationCoordinateurPromotion* coordinations = b->XiRelationCoordinateurPromotion();
    for (uint32_t n : coordinations->GetRelationsDeCoordinateur(R)) {
      const uint32_t classe[] = {coordinations->GetNumeroPromotion(n)};
      Service<IServiceClasse>(b, "IServiceClasse")->ModifierCoordinateurDuTableau(classe, 0, annuler);
    }
  }
  if (EstDiplome(genre)) {
    const std::vector<uint32_t> programmes = GetProgrammesAssociesRessource(R, false);
    if (!programmes.empty()) {
      Intf<IServiceProgramme> s = Service<IServiceProgramme>(b, "IServiceProgramme");
      for (uint32_t p : programmes) {
        try {
          s->EnleverLeServiceAssocie(p);
        } catch (const Exception&) {
          // The programme keeps its service: the resource's deletion goes on.
        }
      }
    }
  }
  if (EstPartie(genre)) RetirerDePartition(R);
  const std::vector<uint32_t> eleves = b->XiRelationRessourceEleve()->GetElevesDeRessource(R).Items();
  if (!eleves.empty()) {
    ExigerDroit(TypeDroitRessource::ModifierEleve);
    Intf<IServiceEleve> s = Service<IServiceEleve>(b, "IServiceEleve");
    for (uint32_t e : eleves) s->RetirerDeLaRessource(e, R, true, annuler);
  }
  Service<IServiceRessourceCursus>(b, "IServiceRessourceCursus")->EnleverTousLesCursusDeLaRessource(R, annuler);
  {
    Intf<IServicePeriodeNotation> s = Service<IServicePeriodeNotation>(b, "IServicePeriodeNotation");
    s->EnleverCalendrierDesRessources(seul, annuler);
    const std::vector<uint32_t> periodes = b->XiRelationRessourcePeriodeNotation()->GetPeriodesDeRessource(R);
    s->EnleverPeriodesHorsCalendrierDesRessources(seul, periodes, annuler);
  }
  this->EnleverToutesLesProtections(R, annuler);
  Intf<IResultat> relations;
  SupprimerRelationsRessource(R, relations);
  this->SupprimerTousLesLiens(R, annuler);
  if (EstDiplome(genre)) {
    SupprimerRelationsProfesseurDiplome(R);
    TXiRelationCoutProfesseur* couts = b->XiRelationCoutProfesseur();
    for (uint32_t n : couts->GetRelationsDePromotion(R)) couts->SupprimerArticle(n);
  }
  if (genre == G::Salle) {
    const std::vector<uint32_t> logisticiens = b->XiRelationLogisticienSalle()->GetLogisticiensDeSalle(R);
    if (!logisticiens.empty())
      Service<IServicePersonnel>(b, "IServicePersonnel")->EnleverLesSallesAssocieesPourTableau(logisticiens, seul, annuler);
  }
  this->SupprimerDisponibilitesRessource(R);
  this->EnleverToutesLesMatieres(R, annuler);
  {
    const TypeGenreFamilles familles = genre == G::Professeur ? TypeGenreFamilles::GF_Professeurs
                                       : genre == G::Salle    ? TypeGenreFamilles::GF_Salles
                                                              : TypeGenreFamilles::GF_Classes;
    if (genre != G::Groupe)
      Service<IServiceFamille>(b, "IServiceFamille")->EnleverSousFamillesAElementDuGenre(familles, R, annuler);
  }
  const std::vector<uint32_t> documents =
      b->XiDocumentJoint()->FIndexRessource->ListeNumerosDe(&TypeDocumentJoint::NumeroRessource, R);
  if (!documents.empty())
    Service<IServiceDocumentJoint>(b, "IServiceDocumentJoint")->SupprimerTableau(documents, OOT_ContinuerSiErreur);
  if (genre == G::Professeur) {
    Intf<IServiceProfesseur> professeurs = Service<IServiceProfesseur>(b, "IServiceProfesseur");
    professeurs->EnleverQuotites(R);
    professeurs->SupprimerAffectationsCoutPromo(R);
    const std::vector<uint32_t> programmes = b->XiProgramme()->GetProgrammesDeRessource(R);
    if (!programmes.empty())
      Service<IServiceProgramme>(b, "IServiceProgramme")->SupprimerTableau(programmes, annuler);
    constexpr TypeGenreIndividu enseignant = TypeGenreIndividu::GI_Enseignant;
    TXiLettreEnvoyee* lettres = b->XiLettreEnvoyee();
    if (!lettres->GetLettresDeLaCible(R, enseignant).empty() || !lettres->GetLettresDuDestinataire(R, enseignant).empty())
      Service<IServiceLettreEnvoyee>(b, "IServiceLettreEnvoyee")->GererSuppressionCibleOuDestinataire(enseignant, R);
    TXiSMSEnvoye* sms = b->XiSMSEnvoye();
    if (!sms->GetSMSDeLaCible(R, enseignant).empty() || !sms->GetSMSDuDestinataire(R, enseignant).empty())
      Service<IServiceSMSEnvoye>(b, "IServiceSMSEnvoye")->GererSuppressionCibleOuDestinataire(enseignant, R);
    SupprimerRelationsProfesseurDiplome(R);
  }
  if (genre == G::Professeur || genre == G::Salle) {
    const std::vector<uint32_t> identites = b->XiAuthentifiant()->GetAuthentifiantsIndividu(
        R, genre == G::Professeur ? TypeGenreConnexion::GConnex_Professeur : TypeGenreConnexion::GConnex_Salle);
    if (!identites.empty()) {
      Intf<IServiceAuthentifiant> s = Service<IServiceAuthentifiant>(b, "IServiceAuthentifiant");
      for (uint32_t a : identites) s->Supprimer(a);
    }
  }
  if (genre == G::Professeur && b->RequetesPhoto()->AUnePhoto(R, TRequetesPhoto::kGenreEnseignant))
    Service<IServicePhoto>(b, "IServicePhoto")->SupprimerPhotoIndividu(R, TypeGenreIndividu::GI_Enseignant);
  {
    std::vector<uint32_t> panneaux = b->XiRelationPanneauLumineuxRessource()->GetPanneauxRessource(R);
    std::sort(panneaux.begin(), panneaux.end());
    panneaux.erase(std::unique(panneaux.begin(), panneaux.end()), panneaux.end());
    if (!panneaux.empty())
      Service<IServicePanneauLumineux>(b, "IServicePanneauLumineux")
          ->SupprimerRelationPanneauxRessource(panneaux, seul, OOT_ContinuerSiErreur);
  }
  if (genre == G::Classe) {
    TXiRelationHistoriqueRessourceEleve* historiques = b->XiRelationHistoriqueRessourceEleve();
    const std::vector<uint32_t> relationsEleves = historiques->GetRelationsDeRessource(R, TGH::TH_Promo);
    if (!relationsEleves.empty()) {
      uint32_t historique = 0;
      Service<IServiceRessourceHistorique>(b, "IServiceRessourceHistorique")
          ->Creer(G::Classe, ARessource.Nom, ARessource.Prenom, ARessource.Code, ARessource.ECTSAttributionParModule,
                  ARessource.ECTSAvecRattrapage, ARessource.ECTSNoteSeuilRattrapage, historique);
      Intf<IServiceRelationHistoriqueRessourceEleve> eleves =
          Service<IServiceRelationHistoriqueRessourceEleve>(b, "IServiceRelationHistoriqueRessourceEleve");
      for (uint32_t n : relationsEleves) eleves->ModifierRessource(n, historique, TGH::TH_PromoHistorique);
      const std::vector<uint32_t> relationsPeriodes =
          b->XiRelationHistoriqueRessourcePeriodeNotation()->GetRelationsDeRessource(R, TGH::TH_Promo);
      if (!relationsPeriodes.empty()) {
        Intf<IServiceRelationHistoriqueRessourcePeriodeNotation> s =
            Service<IServiceRelationHistoriqueRessourcePeriodeNotation>(
                b, "IServiceRelationHistoriqueRessourcePeriodeNotation");
        for (uint32_t n : relationsPeriodes) s->ModifierRessource(n, historique, TGH::TH_PromoHistorique);
      }
      const std::vector<uint32_t> modules = b->XiModuleNotationHistorique()->GetModulesDeRessource(R, TGH::TH_Promo);
      if (!modules.empty()) {
        Intf<IServiceModuleNotationHistorique> s =
            Service<IServiceModuleNotationHistorique>(b, "IServiceModuleNotationHistorique");
        for (uint32_t n : modules) s->ModifierRessource(n, historique, TGH::TH_PromoHistorique);
      }
    }
  }
  b->XiRessource()->SupprimerArticle(R);
}

template <class I>
void TServiceRessourceDe<I>::SupprimerRelationsProfesseurDiplome(uint32_t ANumeroRessource) {
  TBaseXiKC* b = this->BaseXiKC();
  TServiceBase::VerifierModificationArticle(*b->XiRessource(), ANumeroRessource);
  const G genre = LireRessource(ANumeroRessource).Genre;
  TXiRelationProfesseurDiplome* relations = b->XiRelationProfesseurDiplome();
  if (genre == G::Professeur) {
    const std::vector<uint32_t> diplomes = relations->GetDiplomesDeProfesseur(ANumeroRessource);
    if (diplomes.empty()) return;
    Intf<IServiceProfesseur> s = Service<IServiceProfesseur>(b, "IServiceProfesseur");
    const uint32_t professeur[] = {ANumeroRessource};
    for (uint32_t d : diplomes) s->SupprimerDiplomePreferentielTableau(professeur, d, OOT_AnnulerSiErreur);
    return;
  }
  if (!EstDiplome(genre)) LeverResultat<TResultatBaseContexteIncorrect>();
  std::vector<uint32_t> professeurs;
  for (uint32_t n : relations->FIndexDiplome->ListeNumerosDe(&TypeRelationProfesseurDiplome::NumeroDiplome,
                                                             ANumeroRessource))
    professeurs.push_back(relations->Donnees(n)->NumeroProfesseur);
  if (professeurs.empty()) return;
  Service<IServiceProfesseur>(b, "IServiceProfesseur")
      ->SupprimerDiplomePreferentielTableau(professeurs, ANumeroRessource, OOT_AnnulerSiErreur);
}

template <class I>
void TServiceRessourceDe<I>::RetirerDePartition(uint32_t ANumeroRessource) {
  TBaseXiKC* b = this->BaseXiKC();
  if (!EstPartie(LireRessource(ANumeroRessource).Genre)) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiRelationRessourcePartition* relations = b->XiRelationRessourcePartition();
  if (const uint32_t n = relations->GetRelationDeRessource(ANumeroRessource)) relations->SupprimerArticle(n);
}

template <class I>
std::vector<uint32_t> TServiceRessourceDe<I>::GetProgrammesAssociesRessource(uint32_t ANumeroRessource,
                                                                             bool AProfesseur) {
  TBaseXiKC* b = this->BaseXiKC();
  const TypeRessource* r = b->XiRessource()->Donnees(ANumeroRessource);
  if (!r || (r->Genre == G::Professeur) != AProfesseur) return {};
  TXiRelationProgrammeRessource* relations = b->XiRelationProgrammeRessource();
  std::set<uint32_t> programmes;
  for (uint32_t n : relations->FIndexRessourceProgramme->ListeNumerosDe(&TypeRelationProgrammeRessource::NumeroRessource,
                                                                        ANumeroRessource))
    programmes.insert(relations->Donnees(n)->NumeroProgramme);
  return {programmes.begin(), programmes.end()};
}

#define KC_SUPPRESSION_RESSOURCE(I)                                                                             \
  template void TServiceRessourceDe<I>::Supprimer(uint32_t);                                                    \
  template Intf<IResultat> TServiceRessourceDe<I>::SupprimerTableau(std::span<const uint32_t>,                  \
                                                                    TypeOptionOperationTableau);                \
  template void TServiceRessourceDe<I>::SupprimerEnCascade(uint32_t, const TypeRessource&);                     \
  template void TServiceRessourceDe<I>::SupprimerRelationsProfesseurDiplome(uint32_t);                          \
  template void TServiceRessourceDe<I>::RetirerDePartition(uint32_t);                                           \
  template std::vector<uint32_t> TServiceRessourceDe<I>::GetProgrammesAssociesRessource(uint32_t, bool);
KC_SUPPRESSION_RESSOURCE(IServiceRessource)
KC_SUPPRESSION_RESSOURCE(IServiceSalle)
KC_SUPPRESSION_RESSOURCE(IServiceClasse)
KC_SUPPRESSION_RESSOURCE(IServiceGroupe)
KC_SUPPRESSION_RESSOURCE(IServiceOption)
KC_SUPPRESSION_RESSOURCE(IServiceProfesseur)
KC_SUPPRESSION_RESSOURCE(IServiceTD)
#undef KC_SUPPRESSION_RESSOURCE

}  // namespace kc
