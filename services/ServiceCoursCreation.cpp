// The creation of a course by the course service: a course made of the
// course table's defaults and the values given, with its resources; and a
// course of a room booking, whose rooms the user may not take go to booking
// requests of the new course.
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/Ressources.h"
#include "model/SitesStatuts.h"
#include "model/services/DemandeReservation_idl.h"
#include "placement/AccesSalles.h"
#include "placement/Matieres.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceCours.h"
#include "services/VerifierCours.h"

namespace kc {

// What a new course takes from its caller.
struct TServiceCours::TypeNouveauCours {
  uint32_t Matiere = 0;
  int32_t Duree = 0;
  bool EstVariable = false;
  TypeDomaine DomaineCours;
  TypeDomaine DomainePotentiel;
  int32_t NombreSemaines = 0;
  bool EstMobile = false;
  bool EstCumulable = false;
};

namespace {

// Resources given at creation are added whatever the conflicts: every
// symptom accepted, not totally free.
TypeParametresDiagnostic ToutAccepter() {
  TypeParametresDiagnostic p;
  for (int s = TypeSymptomes::Premier; s <= TypeSymptomes::Dernier; ++s)
    p.FSymptomesAcceptes.Inclure(static_cast<TypeSymptome>(s));
  p.TotalementLibres = false;
  return p;
}

}  // namespace

uint32_t TServiceCours::CreerUnCours(const TypeNouveauCours& ANouveau, std::span<const uint32_t> ARessources,
                                     const TDomaineDynArray& ADomaines) {
  if (ANouveau.Duree == 0) LeverResultat<TResultatBaseContexteIncorrect>();
  TBaseXiKC* b = BaseXiKC();
  TXiCours* cours = b->XiCours();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    b->XiMatiere()->VerifierArticleExiste(ANouveau.Matiere);
    TypeCours c;
    cours->InitialiserArticle(c);
    c.ParenteCours = TypeParenteCours::CoursSimple;
    c.Etat = TypeEtatCours::APoser;
    c.DomaineCours = ANouveau.DomaineCours;
    c.DomainePotentiel = ANouveau.DomainePotentiel;
    c.CoursMobile = ANouveau.EstMobile;
    c.Fractionnement = !ANouveau.EstVariable  ? TypeGenreFractionnement::NonFractionnable
                       : ANouveau.EstCumulable ? TypeGenreFractionnement::Superposable
                                               : TypeGenreFractionnement::SansSuperposition;
    c.AnciennePlace = c.Place = b->ParametresTemps()->GetNombrePlacesGrille();
    c.Duree = ANouveau.Duree;
    c.NombreSemaines = ANouveau.NombreSemaines;
    c.NumeroMatiere = ANouveau.Matiere;
    c.NumeroPonderationAvantApport = c.NumeroPonderationApresApport = c.NumeroPonderationT2 =
        b->XiPonderation()->GetPonderationInitiale();
    c.NumeroTypologie = b->XiTypologieCours()->GetTypologieAucun();
    c.Protection = TypeProtectionAcces::AccesLibre;
    c.Proprietaire = b->XiCopieUtilisateur()->GetCopieUtilisateurCourant();
    // The modifier of the operation in progress: the one the base's manager
    // of the last operation recorded, else the current one. The course names
    // it as its last modifier too: a stored course must name an existing
    // modifier.
    TypeModifiant modifiant = b->XiCopieUtilisateur()->GetModifiantCourant();
    if (TGestionDerniereOperationCours* derniere = TGestionDerniereOperationCours::DeLaBase(b))
      if (derniere->Modifiant().Numero != 0) modifiant = derniere->Modifiant();
    c.Createur = c.DernierModifiant = modifiant;
    c.NumeroSite = b->XiSite()->GetSiteParDefaut(TypeGenreRessource::Salle);
    c.Persistance = TypePersistance::epBase;
    c.NumeroCoursCopie = 0;
    cree = cours->Creer(c);
    const TypeParametresDiagnostic tout = ToutAccepter();
    for (size_t i = 0; i < ARessources.size(); ++i) AjouterRessource(cree, ARessources[i], ADomaines[i], tout);
    if (!VerifierCours(b, cree)) LeverResultat<TResultatBaseContexteIncorrect>();
  });
  return cree;
}

void TServiceCours::Creer(uint32_t ANumeroMatiere, int32_t ADuree, std::span<const uint32_t> AListeRessource,
                          const TDomaineDynArray& AListeDomaine, bool AEstVariable, const TypeDomaine& ADomaineCours,
                          const TypeDomaine& ADomainePotentiel, int32_t ANombreSemaine, bool AEstMobile,
                          bool AEstCumulable, TypeOptionsOrdreCours AOptionOrdre, uint32_t& ANumeroCree) {
  constexpr TypeOperationUtilisateur kGenre = TypeOperationUtilisateur::TO_CoursCreation;
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(kGenre);
  if (AListeRessource.empty() && !AOptionOrdre.Contient(TypeOptionOrdreCours::OOC_AutoriserCoursSansRessource))
    LeverResultat<TResultatBaseContexteIncorrect>();
  if (AListeDomaine.size() != AListeRessource.size()) LeverResultat<TResultatBaseContexteIncorrect>();
  if (!PeutCreerLesCours()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  TypeNouveauCours n;
  n.Matiere = ANumeroMatiere;
  n.Duree = ADuree;
  n.EstVariable = AEstVariable;
  n.DomaineCours = ADomaineCours;
  n.DomainePotentiel = ADomainePotentiel;
  n.NombreSemaines = ANombreSemaine;
  n.EstMobile = AEstMobile;
  n.EstCumulable = AEstCumulable;
  ANumeroCree = CreerUnCours(n, AListeRessource, AListeDomaine);
  JournaliserCours(kGenre, ANumeroCree);
}

void TServiceCours::CreerPourReservationSalle(TypeDemandeurDemandeReservation AGenreDemandeur,
                                              uint32_t ANumeroDemandeur, uint32_t ANumeroMatiere, int32_t ADuree,
                                              std::span<const uint32_t> AListeRessource,
                                              const TDomaineDynArray& AListeDomaine, const TypeDomaine& ADomaineCours,
                                              uint32_t ANumeroSite, int32_t AEffectif,
                                              std::span<const uint32_t> ATableauSousFamille,
                                              TCardinalDynArray& ATableauDemandeCrees, uint32_t& ANumeroCree) {
  constexpr TypeOperationUtilisateur kGenre = TypeOperationUtilisateur::TO_CoursCreationPourReservation;
  ATableauDemandeCrees.clear();
  Intf<INotifieurDebutFinOperationCours> operation = OuvrirOperation(kGenre);
  TBaseXiKC* b = BaseXiKC();
  // A head count below 0 would reach the requests as a huge one.
  if (AListeRessource.empty() || AListeDomaine.size() != AListeRessource.size() || AEffectif < 0)
    LeverResultat<TResultatBaseContexteIncorrect>();
  for (uint32_t r : AListeRessource) {
    const TypeRessource* ressource = b->XiRessource()->Donnees(r);
    if (!ressource || ressource->Genre != TypeGenreRessource::Salle) LeverResultat<TResultatBaseContexteIncorrect>();
  }
  if (!PeutReserverLesSalles()) LeverResultat<TResultatBaseDroitsInsuffisants>();
  TypeMatiere matiere;
  b->XiMatiere()->LireArticleExistant(ANumeroMatiere, matiere);
  if (matiere.Libelle != LibelleReservationSalles()) LeverResultat<TResultatBaseContexteIncorrect>();

  // The rooms the user may take go into the course; the others are asked
  // for, each with its weeks, in their order.
  std::vector<uint32_t> salles, refusees;
  TDomaineDynArray domaines, domainesRefusees;
  for (size_t i = 0; i < AListeRessource.size(); ++i) {
    const bool interdite = AccesSalleInterdit(b, AListeRessource[i]);
    (interdite ? refusees : salles).push_back(AListeRessource[i]);
    (interdite ? domainesRefusees : domaines).push_back(AListeDomaine[i]);
  }
  TypeNouveauCours n;
  n.Matiere = ANumeroMatiere;
  n.Duree = ADuree;
  n.DomaineCours = n.DomainePotentiel = ADomaineCours;
  n.NombreSemaines = ADomaineCours.NombreSemaines();
  // The course and its requests stand or fall together: a refused request
  // leaves no course behind.
  uint32_t cree = 0;
  TCardinalDynArray demandes;
  ExecuterEnTransaction([&] {
    cree = CreerUnCours(n, salles, domaines);
    if (refusees.empty()) return;
    ServiceDeBaseRequis<IServiceDemandeReservation>(b, "IServiceDemandeReservation")
        ->CreerAvecCoursExistant(AGenreDemandeur, ANumeroDemandeur, cree, ANumeroSite, 0,
                                 static_cast<uint32_t>(AEffectif), TypeEtatLorsDemande::eld_Libre, refusees,
                                 domainesRefusees, ATableauSousFamille, std::string(), demandes);
  });
  ANumeroCree = cree;
  ATableauDemandeCrees = std::move(demandes);
  JournaliserCours(kGenre, ANumeroCree);
}

}  // namespace kc
