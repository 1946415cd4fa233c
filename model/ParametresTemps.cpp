/*
 * Builds the time grid of a base and derives from it the places per week and per hour, the last
 * places and the last date. Places per day and hours per day are stored, while places per hour is
 * recovered by division. The working days are a field of this class, apart from the inherited
 * ones, so the rollback copy and the row export each add them after the inherited part.
 */
#include "model/ParametresTemps.h"

#include "model/Domaine.h"
#include "model/Horloge.h"

namespace kc {

TypeDescriptionGrille DescriptionGrilleParDefaut() {
  TypeDescriptionGrille g;
  g.PremiereDate = TMethodesCalendrier::LundiLePlusProche(MaintenantModele());
  // 126 has bits 1 to 6 set: the six days Monday to Saturday.
  g.Jours = TJourKC::CardinalEnEnsembleJoursKC(126);
  g.PlacesParHeure = 2;
  g.HeuresParJour = 10;
  return g;
}

void TParametresTemps::SetHeuresParJour(int32_t AHeuresParJour) {
  if (AHeuresParJour < 1) throw ERangeError();
  _TParametresTemps::SetHeuresParJour(AHeuresParJour);
}

void TParametresTemps::InitialiserDepuisGrille(const TypeDescriptionGrille& grille) {
  if (grille.HeuresParJour < 1) throw ERangeError();
  FPremiereDate = grille.PremiereDate;
  FDomaineVerrouillage = DomaineVide;
  FClotureAutomatique = false;
  FDateMajSMS = MaintenantModele();
  // The default grid gives 2 x 10 = 20 places per day.
  FPlacesParJour = grille.PlacesParHeure * grille.HeuresParJour;
  FHeuresParJour = grille.HeuresParJour;
  FJoursOuvres.SetValeur(grille.Jours);
}

// Values read from a file may be anything: computed on 64 bits, wrapped back.
int32_t TParametresTemps::GetPlacesParSemaine() {
  // 20 places a day over 6 working days give 120.
  return static_cast<int32_t>(int64_t{FPlacesParJour} * FJoursOuvres.Count());
}

// The division drops the remainder: 25 places over 10 hours give 2.
int32_t TParametresTemps::GetPlacesParHeure() { return FHeuresParJour < 1 ? 0 : FPlacesParJour / FHeuresParJour; }

int32_t TParametresTemps::GetDernierePlaceJour() { return static_cast<int32_t>(int64_t{FPlacesParJour} - 1); }

TDateTime TParametresTemps::GetDerniereDate() {
  return TJourKC::DateDuJourKCEtDeLaSemaineNumero(FJoursOuvres.RecupererLeDernierJour(), 52, FPremiereDate);
}

TIntervalDatetimeDynArray TParametresTemps::GetIntervalleAnnee() { return {{FPremiereDate, GetDerniereDate()}}; }

void TParametresTemps::EcrireCopie(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  _TParametresTemps::EcrireCopie(AFormateur, AFormat);
  // LireCopie must read in this same order, inherited fields first, then the days.
  TValeurBloc<TypeEnsembleJoursKC>::Ecrire(AFormateur, FJoursOuvres.Valeur());
}

void TParametresTemps::LireCopie(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  _TParametresTemps::LireCopie(AFormateur, AFormat);
  TypeEnsembleJoursKC jours = FJoursOuvres.Valeur();
  TValeurBloc<TypeEnsembleJoursKC>::Lire(AFormateur, jours);
  FJoursOuvres.SetValeur(jours);
}

void TParametresTemps::RemplirEnregistrement(TLigneStructure* ALigne, int32_t ANumero) {
  _TParametresTemps::RemplirEnregistrement(ALigne, ANumero);
  Colonne(ALigne, "JOURSOUVRES", FJoursOuvres.JoursEnTexte());
}

}  // namespace kc
