/*
 * Implements three linked tables: families, their sub-families, and the relations that give an
 * item a sub-family. Constructors declare the indexes, DeclarerReferencements ties the number
 * fields to the tables they point to, and the queries mostly fill a partial key and read the index
 * that starts with those fields. The protection of the "CFA" entries is worked out by name at each
 * request and depends on the configuration, so nothing in the records marks them.
 */
#include "model/Familles.h"

#include "model/ParametresConfiguration.h"
#include "model/ParcoursIndex.h"

namespace kc {

// --- families

TXiFamille_Base::TXiFamille_Base(TParametresConfiguration* configuration, TXiCopieUtilisateur* copies)
    : FConfiguration(configuration), FCopies(copies) {
  FIndexNom = DeclarerIndex(true, {"Nom"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
}

void TXiFamille_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // Without a table of user copies the owner is an ordinary number that refers to nothing.
  if (FCopies) DeclarerReferencement("Proprietaire", FCopies, true);
}

uint32_t TXiFamille_Base::GetFamilleDeNom(const std::string& nom) {
  // Only the name is filled in, because it is the index's sole field; the other fields keep their
  // defaults and play no part in the search.
  TypeFamille cle;
  cle.Nom = nom;
  return FIndexNom->ChercherNumero(cle);
}

bool TXiFamille_Base::CFAActive() { return FConfiguration && FConfiguration->GetCFAActive(); }

void TXiFamille::InitialiserArticle(TypeFamille& record) {
  // The base class sets its defaults first, so that the two values below are not overwritten by
  // it.
  TXiFamille_Base::InitialiserArticle(record);
  record.EstPublie = true;
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
}

// GetFamilleCFA gives 0 when the family is missing, so the test on 0 keeps number 0 from passing
// for it. The mode is tested before the name is looked up, which spares the search when it is off.
bool TXiFamille::EstProtegee(uint32_t numero) { return numero != 0 && CFAActive() && numero == GetFamilleCFA(); }

bool TXiFamille::PeutModifierArticle(uint32_t numero) {
  return TXiFamille_Base::PeutModifierArticle(numero) && !EstProtegee(numero);
}

bool TXiFamille::PeutSupprimerArticle(uint32_t numero) {
  return TXiFamille_Base::PeutSupprimerArticle(numero) && !EstProtegee(numero);
}

std::vector<uint32_t> TXiFamille::GetFamillesDeProprietaire(uint32_t proprietaire) {
  return FIndexProprietaire->ListeNumerosDe(&TypeFamille::Proprietaire, proprietaire);
}

std::vector<uint32_t> TXiFamille::GetFamillesDeGenre(TypeGenreFamilles genre) {
  // No index covers Genres, so the whole table is walked. The callback returns true for each
  // family, matching or not, to keep the walk going to the end.
  TypeEnsembleCardinal familles;
  ParcourirTout(*this, [&](const TypeFamille& f, uint32_t numero) {
    if (f.Genres.Contient(genre)) familles.Add(numero);
    return true;
  });
  return familles.Items();
}

// Builds the full list to count it, so a call costs a walk of the whole table.
int32_t TXiFamille::GetNbFamillesDeGenre(TypeGenreFamilles genre) {
  return static_cast<int32_t>(GetFamillesDeGenre(genre).size());
}

// --- sub-families

TXiSousFamille_Base::TXiSousFamille_Base(TParametresConfiguration* configuration, TXiFamille* familles)
    : FConfiguration(configuration), FFamilles(familles) {
  // Two families may each have a sub-family of the same name, but one family may not have it
  // twice. Since the family comes first, this index also lists a family's entries in name order.
  FIndexFamilleNom = DeclarerIndex(true, {"NumeroFamille", "Nom"});
  FIndexNom = DeclarerIndex(false, {"Nom"});
}

void TXiSousFamille_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroFamille", FFamilles, false);
}

uint32_t TXiSousFamille_Base::GetSousFamilleDeNom(uint32_t famille, const std::string& nom) {
  TypeSousFamille cle;
  cle.NumeroFamille = famille;
  cle.Nom = nom;
  return FIndexFamilleNom->ChercherNumero(cle);
}

bool TXiSousFamille::PeutSupprimerArticle(uint32_t numero) {
  if (!TXiSousFamille_Base::PeutSupprimerArticle(numero)) return false;
  // Number 0 must leave here: a missing protected sub-family is also 0 and would match it in the
  // loop below.
  if (numero == 0 || !FConfiguration || !FConfiguration->GetCFAActive()) return true;
  for (uint32_t protegee :
       {GetSousFamilleT1(), GetSousFamilleT2(), GetSousFamilleT3(), GetSousFamilleA1(), GetSousFamilleA2()})
    if (numero == protegee) return false;
  return true;
}

bool TXiSousFamille::PeutModifierArticle(uint32_t numero) {
  // A change also requires the right to delete, so a refusal by the base class's
  // PeutSupprimerArticle blocks the change too. TXiFamille differs: there the two rights share
  // only EstProtegee.
  return TXiSousFamille_Base::PeutModifierArticle(numero) && PeutSupprimerArticle(numero);
}

std::vector<uint32_t> TXiSousFamille::GetSousFamillesDeFamille(uint32_t famille) {
  return FIndexFamilleNom->ListeNumerosDe(&TypeSousFamille::NumeroFamille, famille);
}

// --- family relations

TXiRelationFamille_Base::TXiRelationFamille_Base(TXiCalendrier* calendriers,
                                                 TXiCalendrierNotation* calendriersNotation, TXiCours* cours,
                                                 TXiCursus* cursus, TXiEleve* eleves, TXiEntreprise* entreprises,
                                                 TXiFamille* familles, TXiMaitreDeStage* maitresDeStage,
                                                 TXiMatiere* matieres, TXiModule* modules,
                                                 TXiPanneauLumineux* panneaux, TXiPeriodeNotation* periodesNotation,
                                                 TXiRessource* ressources, TXiSousFamille* sousFamilles)
    : FCalendriers(calendriers),
      FCalendriersNotation(calendriersNotation),
      FCours(cours),
      FCursus(cursus),
      FEleves(eleves),
      FEntreprises(entreprises),
      FFamilles(familles),
      FMaitresDeStage(maitresDeStage),
      FMatieres(matieres),
      FModules(modules),
      FPanneaux(panneaux),
      FPeriodesNotation(periodesNotation),
      FRessources(ressources),
      FSousFamilles(sousFamilles) {
  // One item may have several sub-families of the same family, but not the same one twice. The
  // kind is part of the key because item numbers belong to separate tables: subject 12 and teacher
  // 12 are different items.
  FIndexElementFamilleGenreSousFamille =
      DeclarerIndex(true, {"NumeroElement", "NumeroFamille", "GenreFamille", "NumeroSousFamille"});
  FIndexFamilleGenreSousFamille = DeclarerIndex(false, {"NumeroFamille", "GenreFamille", "NumeroSousFamille"});
  FIndexFamilleGenreElement = DeclarerIndex(false, {"NumeroFamille", "GenreFamille", "NumeroElement"});
  FIndexFamilleSousFamille = DeclarerIndex(false, {"NumeroFamille", "NumeroSousFamille"});
  FIndexElementGenre = DeclarerIndex(false, {"NumeroElement", "GenreFamille"});
  FIndexSousFamille = DeclarerIndex(false, {"NumeroSousFamille"});
}

void TXiRelationFamille_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroFamille", FFamilles, false);
  DeclarerReferencement("NumeroSousFamille", FSousFamilles, false);
  // NumeroElement has no fixed table; the record's GenreFamille chooses the one it refers to.
  DeclarerReferencementParGenre(InfoType<TypeGenreFamilles>(), false, false, "GenreFamille", "NumeroElement");
}

std::vector<uint32_t> TXiRelationFamille::GetRelationsElement(uint32_t element, TypeGenreFamilles genre) {
  TypeRelationFamille cle;
  cle.NumeroElement = element;
  cle.GenreFamille = genre;
  // The 2 limits the comparison to the first two fields of the index, which must be the ones
  // filled in above.
  return FIndexElementGenre->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiRelationFamille::GetRelationsFamille(uint32_t famille) {
  return FIndexFamilleSousFamille->ListeNumerosDe(&TypeRelationFamille::NumeroFamille, famille);
}

std::vector<uint32_t> TXiRelationFamille::GetRelationsSousFamille(uint32_t sousFamille) {
  return FIndexSousFamille->ListeNumerosDe(&TypeRelationFamille::NumeroSousFamille, sousFamille);
}

std::vector<uint32_t> TXiRelationFamille::GetRelationsFamilleDeGenre(uint32_t famille, TypeGenreFamilles genre) {
  TypeRelationFamille cle;
  cle.NumeroFamille = famille;
  cle.GenreFamille = genre;
  return FIndexFamilleGenreElement->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiRelationFamille::GetRelationsFamilleElement(uint32_t famille, uint32_t element,
                                                                     TypeGenreFamilles genre) {
  TypeRelationFamille cle;
  cle.NumeroFamille = famille;
  cle.GenreFamille = genre;
  cle.NumeroElement = element;
  // Reads the same index as GetRelationsFamilleDeGenre, with its third field, the item, compared
  // as well.
  return FIndexFamilleGenreElement->ListeNumeros(cle, 3);
}

std::vector<uint32_t> TXiRelationFamille::GetSousFamillesElement(uint32_t element, TypeGenreFamilles genre) {
  TypeRelationFamille cle;
  cle.NumeroElement = element;
  cle.GenreFamille = genre;
  TypeListeCardinal sousFamilles;
  ParcourirDepuisCle(*this, *FIndexElementGenre, cle, 2, [&](const TypeRelationFamille& r, uint32_t) {
    // The walk starts at the key but does not end with it: the first record of another item or
    // kind must stop it.
    if (r.NumeroElement != element || r.GenreFamille != genre) return false;
    // The same number can come back under another family; relations giving 4, 7, 4 yield 4, 7.
    if (!sousFamilles.Contains(r.NumeroSousFamille)) sousFamilles.Append(r.NumeroSousFamille);
    return true;
  });
  return sousFamilles.Items();
}

}  // namespace kc
