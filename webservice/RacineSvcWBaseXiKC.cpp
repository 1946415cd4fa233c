/*
 * Answers the web service's questions about the data-model root by asking the bound base again on
 * every call. Nothing read from the base is kept between calls, which matters because
 * RacineSvcWCourante binds the adapter anew each time it is asked for the published base. Methods
 * reach the base through Base_, so an unbound adapter raises the "no published base" error instead
 * of following a null pointer. Record numbers stay internal: hourly costs are handed out as key
 * texts.
 */
#include "webservice/RacineSvcWBaseXiKC.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"

// The tables behind the keys.
#include "model/Absences.h"
#include "model/AnnulationsCours.h"
#include "model/Cursus.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/Partitions.h"
#include "model/PeriodesNotation.h"
#include "model/Personnels.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/Stages.h"

namespace kc {

TBaseXiKC& BaseXiKCDeRacineSvcW(IRacineSvcW* racine) {
  // The cast gives null both for a null root and for a root of another class, so an installed
  // substitute that is not this adapter raises the same error as no base at all.
  auto* adaptateur = dynamic_cast<TRacineSvcWBaseXiKC*>(racine);
  if (!adaptateur || !adaptateur->Base()) throw Exception(rs::SupSvcW_RS_AucuneBasePubliee());
  return *adaptateur->Base();
}

TBaseXiKC& TRacineSvcWBaseXiKC::Base_() const {
  if (!FBase) throw Exception(rs::SupSvcW_RS_AucuneBasePubliee());
  return *FBase;
}

TXiClientServeur_* TRacineSvcWBaseXiKC::TableCles(TypeTableClesSvcW table) {
  TBaseXiKC& b = Base_();
  using T = TypeTableClesSvcW;
  // There is no default branch, which lets a compiler warn when an enumerator is added without its
  // table. A new one also needs kNombreTablesClesSvcW raised.
  switch (table) {
    case T::Matiere: return b.XiMatiere();
    case T::Module: return b.XiModule();
    case T::Cursus: return b.XiCursus();
    case T::Ressource: return b.XiRessource();
    case T::Partition: return b.XiPartition();
    case T::Eleve: return b.XiEleve();
    case T::Personnel: return b.XiPersonnel();
    case T::Ponderation: return b.XiPonderation();
    case T::Cours: return b.XiCours();
    case T::AnnulationCours: return b.XiAnnulationCours();
    case T::Famille: return b.XiFamille();
    case T::SousFamille: return b.XiSousFamille();
    case T::Responsable: return b.XiResponsable();
    case T::Entreprise: return b.XiEntreprise();
    case T::MaitreDeStage: return b.XiMaitreDeStage();
    case T::Stage: return b.XiStage();
    case T::Devoir: return b.XiDevoir();
    case T::ModuleNotation: return b.XiModuleNotation();
    case T::ServiceNotation: return b.XiServiceNotation();
    case T::CalendrierNotation: return b.XiCalendrierNotation();
    case T::PeriodeNotation: return b.XiPeriodeNotation();
    case T::AbsenceEleve: return b.XiAbsenceEleve();
  }
  // Reached only by a value outside the enumerators, for instance one cast from an integer;
  // TableRacineSvcW turns the null into an exception.
  return nullptr;
}

TXiCopieUtilisateur* TRacineSvcWBaseXiKC::CopiesUtilisateurs() { return Base_().XiCopieUtilisateur(); }

int32_t TRacineSvcWBaseXiKC::PlacesParHeure() { return Base_().ParametresTemps()->GetPlacesParHeure(); }
int32_t TRacineSvcWBaseXiKC::PlacesParJour() { return Base_().ParametresTemps()->GetPlacesParJour(); }
int32_t TRacineSvcWBaseXiKC::PlacesParSemaine() { return Base_().ParametresTemps()->GetPlacesParSemaine(); }
// Places count from 0, so the number of places is the first value that is not one: in a week of 50
// places, 0 to 49 are real and 50 means none.
int32_t TRacineSvcWBaseXiKC::PlaceVide() { return PlacesParSemaine(); }

int32_t TRacineSvcWBaseXiKC::RangJourDansLaGrille(int32_t jourKC) {
  TJoursOuvres* jours = Base_().ParametresTemps()->GetJoursOuvres();
  // Tested before the conversion, so a day that is not worked gives -1 and not a rank.
  if (!jours->EstUnJourOuvre(static_cast<int>(jourKC))) return -1;
  return jours->IJourKCEnIJourDansLaGrille(jourKC, jours->RecupererLePremierJour());
}

int32_t TRacineSvcWBaseXiKC::JourDeLaPlace(int32_t place) {
  TParametresTemps* temps = Base_().ParametresTemps();
  const int32_t parJour = temps->GetPlacesParJour();
  // Guards the division below and negative places; 0 lies outside the days 1 to 7, so it cannot be
  // taken for one.
  if (parJour <= 0 || place < 0) return 0;
  // The integer division gives the day's rank in the grid: with 24 places a day, place 50 is in
  // day 2, the third working day, which is then converted to its day of the week.
  return temps->GetJoursOuvres()->IJourDansLaGrilleEnIJourKC(place / parJour);
}

std::string TRacineSvcWBaseXiKC::LibelleHeure(int32_t placeDansJour, int32_t debutOuFin) {
  if (placeDansJour < 0 || placeDansJour > cDernierePlaceLibelleHeure) return {};
  // Any value other than 0 asks for the end of the place.
  return Base_().ParametresLibelleHeure()->GetHoraire(debutOuFin ? H_Fin : H_Debut, placeDansJour);
}

TDateTime TRacineSvcWBaseXiKC::PremiereDate() { return Base_().ParametresTemps()->GetPremiereDate(); }

int32_t TRacineSvcWBaseXiKC::DeviseCoutsHoraires() {
  return static_cast<int32_t>(Base_().ParametresConfiguration()->GetDeviseCoutHoraire());
}

bool TRacineSvcWBaseXiKC::ModifierDeviseCoutsHoraires(int32_t devise) {
  // The range is checked on the integer, before the cast, so an unknown currency is refused
  // without calling the service.
  if (devise < DCH_Euro || devise > DCH_FrancSuisse) return false;
  return ModifierDeviseCoutHoraireParService(Base_(), static_cast<TypeDevise>(devise));
}

bool TRacineSvcWBaseXiKC::ChercherCoutHoraire(double montant, std::string& cle) {
  TXiCoutHoraire* couts = Base_().XiCoutHoraire();
  const uint32_t numero = couts->ChercherParValeur(montant);
  // The key text is left as it was when no record has this amount.
  if (numero == 0) return false;
  cle = std::to_string(couts->IdentDeNumero(numero));
  return true;
}

bool TRacineSvcWBaseXiKC::CreerCoutHoraire(double montant, std::string& cle) {
  const uint32_t numero = CreerCoutHoraireParService(Base_(), montant);
  // Number 0 means the creation failed, and it is not looked up. A missing key counts as a failure
  // too, so cle is written only on success.
  const uint32_t ident = numero == 0 ? 0 : Base_().XiCoutHoraire()->IdentDeNumero(numero);
  if (ident == 0) return false;
  cle = std::to_string(ident);
  return true;
}

}  // namespace kc
