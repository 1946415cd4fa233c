/*
 * Sets up the company table and the internship tutor table, which are built alike. Each
 * constructor keeps pointers to the tables its records refer to and declares the indexes;
 * DeclarerReferencements then ties each reference field to its table through those pointers. A new
 * record of either kind is given to the connected user's copy. Only the user copies are tested for
 * null before use.
 */
#include "model/Entreprises.h"

namespace kc {

// --- companies

TXiEntreprise_Base::TXiEntreprise_Base(TXiActiviteEntreprise* activites, TXiCivilite* civilites,
                                       TXiCopieUtilisateur* copies, TXiFonctionDansEntreprise* fonctions,
                                       TXiLieu* lieux, TXiPays* pays, TXiProvince* provinces)
    : FActivites(activites),
      FCivilites(civilites),
      FCopies(copies),
      FFonctions(fonctions),
      FLieux(lieux),
      FPays(pays),
      FProvinces(provinces) {
  // Not unique, so several companies may bear the same name.
  FIndexNom = DeclarerIndex(false, {"Nom"});
  FIndexActivite = DeclarerIndex(false, {"NumeroActiviteEntreprise"});
  FIndexCiviliteResponsable = DeclarerIndex(false, {"Responsable.NumeroCivilite"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
  FIndexFonctionResponsable = DeclarerIndex(false, {"Responsable.NumeroFonction"});
  FIndexVille = DeclarerIndex(false, {"Adresse.Ville"});
  FIndexPays = DeclarerIndex(false, {"Adresse.NumeroPays"});
  FIndexProvince = DeclarerIndex(false, {"Adresse.NumeroProvince"});
}

void TXiEntreprise_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroActiviteEntreprise", FActivites, true);
  DeclarerReferencement("Responsable.NumeroCivilite", FCivilites, true);
  if (FCopies) DeclarerReferencement("Proprietaire", FCopies, true);
  DeclarerReferencement("Responsable.NumeroFonction", FFonctions, true);
  DeclarerReferencement("Adresse.Ville", FLieux, true);
  DeclarerReferencement("Adresse.NumeroPays", FPays, true);
  DeclarerReferencement("Adresse.NumeroProvince", FProvinces, true);
}

void TXiEntreprise::InitialiserArticle(TypeEntreprise& record) {
  TXiEntreprise_Base::InitialiserArticle(record);
  // Without the copies table, the owner keeps the value left by the base initialisation.
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
}

// --- internship tutors

TXiMaitreDeStage_Base::TXiMaitreDeStage_Base(TXiCivilite* civilites, TXiCopieUtilisateur* copies,
                                             TXiEntreprise* entreprises, TXiFonctionDansEntreprise* fonctions)
    : FCivilites(civilites), FCopies(copies), FEntreprises(entreprises), FFonctions(fonctions) {
  // The company is part of the unique key: the same name and first names can be entered for
  // company 3 and again for company 7, but not twice for company 3.
  FIndexNomPrenomsEntreprise = DeclarerIndex(true, {"Nom", "Prenoms", "NumeroEntreprise"});
  FIndexCivilite = DeclarerIndex(false, {"NumeroCivilite"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
  FIndexEntreprise = DeclarerIndex(false, {"NumeroEntreprise"});
  FIndexFonction = DeclarerIndex(false, {"NumeroFonction"});
}

void TXiMaitreDeStage_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCivilite", FCivilites, true);
  if (FCopies) DeclarerReferencement("Proprietaire", FCopies, true);
  // The one reference of a tutor declared with false: NumeroEntreprise is never 0, whereas the
  // civility, owner and function numbers start at 0 and may stay there.
  DeclarerReferencement("NumeroEntreprise", FEntreprises, false);
  DeclarerReferencement("NumeroFonction", FFonctions, true);
}

void TXiMaitreDeStage::InitialiserArticle(TypeMaitreDeStage& record) {
  TXiMaitreDeStage_Base::InitialiserArticle(record);
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
}

}  // namespace kc
