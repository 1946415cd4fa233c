/*
 * Keeps the display panels, the pieces of information they show and their links to resources in
 * three indexed tables, and answers lookups on them. Both child tables refer back to the panels
 * table. The table lookups search on the leading fields of an index, so the field order given in
 * the constructors decides which searches are possible and how the lists come out sorted. The
 * query object at the end finds a panel's authentication record, or the panel behind a login,
 * through the authentication table alone.
 */
#include "model/PanneauxLumineux.h"

#include "app/langue/ChainesRessources.h"
#include "model/ParametresTemps.h"
#include "model/ParcoursIndex.h"

namespace kc {

// --- panels

TXiPanneauLumineux_Base::TXiPanneauLumineux_Base(TParametresTemps* temps, TXiCopieUtilisateur* copies)
    : FTemps(temps), FCopies(copies) {
  FIndexNom = DeclarerIndex(true, {"Nom"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
}

void TXiPanneauLumineux_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // The copies table may be null, so the owner reference is declared only when there is a table to
  // refer to.
  if (FCopies) DeclarerReferencement("Proprietaire", FCopies, true);
}

// The base defaults go in first and the lines below overwrite them. Nom is not set here although
// its index is unique, so a distinct name has to come from elsewhere. With 4 places per hour the
// span is 3 x 4 = 12 places.
void TXiPanneauLumineux::InitialiserArticle(TypePanneauLumineux& record) {
  TXiPanneauLumineux_Base::InitialiserArticle(record);
  // A grid whose places last more than an hour gives 0: the user sets the
  // span.
  record.NombreHeureAffiche = FTemps ? 3 * FTemps->GetPlacesParHeure() : 0;
  record.IntervalleDefilement = 120;
  record.NaturedesCours = TypeEnsembleNatureCours{TypeNatureCours::nc_Cours};
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
  // The title holds markers rather than a date or time, and their names are read from the string
  // table when the record is initialised.
  record.NomPage = "<<" + rs::PanneauLumineux_RS_BaliseDate() + ">> <<" + rs::PanneauLumineux_RS_BaliseHeure() + ">>";
  record.Theme = TypeTheme::Souris;
  record.JeuxPolice = TypeJeuxCouleurPolice::jcp_TexteClairFondFonce;
  record.CoefPolice = 100;
  record.MemoAffiche = false;
  record.EstPublie = true;
}

// --- information shown

TXiInfoAfficheePanneauLumineux_Base::TXiInfoAfficheePanneauLumineux_Base(TXiPanneauLumineux* panneaux)
    : FPanneaux(panneaux) {
  FIndexPanneauGenre = DeclarerIndex(true, {"NumeroPanneauLumineux", "GenreAffiche"});
  // Panel first, then the two positions: searching on one field lists a whole panel in order,
  // searching on two lists a single first-level group.
  FIndexPanneauOrdres = DeclarerIndex(true, {"NumeroPanneauLumineux", "OrdreNiveau1", "OrdreNiveau2"});
}

void TXiInfoAfficheePanneauLumineux_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroPanneauLumineux", FPanneaux, false);
}

uint32_t TXiInfoAfficheePanneauLumineux_Base::GetInfoAffichee(uint32_t panneau, TypeGenreAffichePanneau genre) {
  TypeInfoAfficheePanneauLumineux cle;
  cle.NumeroPanneauLumineux = panneau;
  cle.GenreAffiche = genre;
  return FIndexPanneauGenre->ChercherNumero(cle);
}

std::vector<uint32_t> TXiInfoAfficheePanneauLumineux_Base::GetInfosAffichees(uint32_t panneau) {
  return FIndexPanneauOrdres->ListeNumerosDe(&TypeInfoAfficheePanneauLumineux::NumeroPanneauLumineux, panneau);
}

std::vector<uint32_t> TXiInfoAfficheePanneauLumineux_Base::GetInfosAfficheesNiveau1(uint32_t panneau,
                                                                                     int32_t ordreNiveau1) {
  TypeInfoAfficheePanneauLumineux cle;
  cle.NumeroPanneauLumineux = panneau;
  cle.OrdreNiveau1 = ordreNiveau1;
  // The 2 limits the comparison to the panel and the first-level position, leaving OrdreNiveau2
  // free. If a panel has positions (1,0), (1,1) and (2,0), asking for level 1 returns the first
  // two.
  return FIndexPanneauOrdres->ListeNumeros(cle, 2);
}

// --- resources shown

TXiRelationPanneauLumineuxRessource_Base::TXiRelationPanneauLumineuxRessource_Base(TXiPanneauLumineux* panneaux,
                                                                                   TXiRessource* ressources)
    : FPanneaux(panneaux), FRessources(ressources) {
  // With the panel leading, this index serves both the exact pair search and the list of a panel's
  // links; the search by resource needs the index below.
  FIndexPanneauRessource = DeclarerIndex(true, {"NumeroPanneauLumineux", "NumeroRessource"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

void TXiRelationPanneauLumineuxRessource_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroPanneauLumineux", FPanneaux, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

uint32_t TXiRelationPanneauLumineuxRessource_Base::GetRelation(uint32_t panneau, uint32_t ressource) {
  TypeRelationPanneauLumineuxRessource cle;
  cle.NumeroPanneauLumineux = panneau;
  cle.NumeroRessource = ressource;
  return FIndexPanneauRessource->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationPanneauLumineuxRessource_Base::GetRelationsPanneau(uint32_t panneau) {
  return FIndexPanneauRessource->ListeNumerosDe(&TypeRelationPanneauLumineuxRessource::NumeroPanneauLumineux, panneau);
}

std::vector<uint32_t> TXiRelationPanneauLumineuxRessource_Base::GetPanneauxRessource(uint32_t ressource) {
  // The index yields link numbers, which are then replaced by the panel each link points to. Since
  // a panel and resource pair is unique, no panel comes out twice.
  return ChampDesArticles(
      *this, FIndexRessource->ListeNumerosDe(&TypeRelationPanneauLumineuxRessource::NumeroRessource, ressource),
      &TypeRelationPanneauLumineuxRessource::NumeroPanneauLumineux);
}

// --- queries

TRequetesPanneauLumineux::TRequetesPanneauLumineux(
    TXiAuthentifiant* authentifiants, TXiRelationPanneauLumineuxRessource* relations, TXiCours* cours,
    TXiRelationCours* relationsCours, TXiAnnulationCours* annulations, TXiInfoAfficheePanneauLumineux* infos,
    TXiRessource* ressources, TRequetesClasses* requetesClasses, TRequetesAnnulationCours* requetesAnnulations)
    : FAuthentifiants(authentifiants),
      FRelations(relations),
      FCours(cours),
      FRelationsCours(relationsCours),
      FAnnulations(annulations),
      FInfos(infos),
      FRessources(ressources),
      FRequetesClasses(requetesClasses),
      FRequetesAnnulations(requetesAnnulations) {}

uint32_t TRequetesPanneauLumineux::GetAuthentifiantPanneau(uint32_t panneau) {
  return FAuthentifiants->GetAuthentifiant(panneau, TypeGenreAuthentifiant::GAut_Net,
                                           TypeGenreConnexion::GConnex_PanneauLumineux);
}

uint32_t TRequetesPanneauLumineux::GetPanneauDeLogin(std::string_view login) {
  return FAuthentifiants->GetIndividuDeLogin(login, TypeGenreConnexion::GConnex_PanneauLumineux);
}

}  // namespace kc
