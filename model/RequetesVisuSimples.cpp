/*
 * Turns article numbers into display texts: each label is emptied first, then filled from the
 * record the number leads to, so an unknown number cannot leave the caller's previous text in
 * place. Typology labels for courses and cancellations go through one shared method, which also
 * decides how the built-in typology shows. The label of a course's modifier has a fallback text
 * instead when a teacher yields none.
 */
#include "model/RequetesVisuSimples.h"

#include "app/langue/ChainesRessources.h"
#include "model/AnnulationsCours.h"
#include "model/Cours.h"
#include "model/MatieresPonderations.h"

namespace kc {

using P = TypeParametreAffichage;

// --- subjects

void TRequetesVisuMatiere::GetLibelleEtCouleurSelonOptions(uint32_t matiere, TypeParametresAffichage options,
                                                           TColor& couleur, const std::string& separateur,
                                                           std::string& libelle) {
  couleur = 0xFFFFFF;
  libelle.clear();
  const TypeMatiere* m = FMatieres->Donnees(matiere);
  // Leaves before the default-value step, so an unknown subject stays white with no text.
  if (!m) return;
  // An empty code starts nothing: the name then comes without separator.
  if (options.Contient(P::PAI_Code)) libelle = m->CodeMatiere;
  // Empty parts are skipped so that no separator dangles: code MAT, name Maths and separator " - "
  // build MAT - Maths, but MAT alone when the name is empty.
  if (options.Contient(P::PAI_Nom) && !m->Libelle.empty()) AjouterAuLibelle(libelle, separateur, m->Libelle);
  if (options.Contient(P::PAI_LibelleLong) && !m->NomComplet.empty())
    AjouterAuLibelle(libelle, separateur, m->NomComplet);
  couleur = m->CouleurMatiere;
  AppliquerValeurParDefaut(libelle, options, m->Libelle);
}

void TRequetesVisuMatiere::GetLibelleSelonOptions(uint32_t matiere, TypeParametresAffichage options,
                                                  const std::string& separateur, std::string& libelle) {
  // The colour is there to satisfy the shared call and is dropped.
  TColor couleur;
  GetLibelleEtCouleurSelonOptions(matiere, options, couleur, separateur, libelle);
}

// --- course typologies

void TRequetesVisuTypologieCours::GetLibelle(uint32_t typologie, bool videSiAucun, std::string& libelle) {
  libelle.clear();
  const TypeTypologieCours* t = FTypologies->Donnees(typologie);
  if (!t) return;
  // The built-in typology is told by its number, so its text is translated rather than read from
  // the record.
  if (FTypologies->EstTypologieAucun(typologie))
    libelle = videSiAucun ? std::string() : TXiTypologieCours::GetLibelleAucun();
  else
    libelle = t->Nom;
}

// --- cancellations

void TRequetesVisuAnnulationCours::GetLibelleTypologie(uint32_t annulation, std::string& libelle) {
  libelle.clear();
  if (const TypeAnnulationCours* a = FAnnulations->Donnees(annulation))
    FVisuTypologies->GetLibelle(a->NumeroTypologie, true, libelle);
}

void TRequetesVisuAnnulationCours::GetLibelleMotif(uint32_t annulation, std::string& libelle) {
  libelle.clear();
  if (const TypeAnnulationCours* a = FAnnulations->Donnees(annulation))
    libelle = FMotifs->GetLibelleMotif(a->NumeroMotifAnnulation);
}

// --- courses

void TRequetesVisuCours::GetLibelleTypologie(uint32_t cours, std::string& libelle) {
  libelle.clear();
  if (const TypeCours* c = FCours->Donnees(cours)) FVisuTypologies->GetLibelle(c->NumeroTypologie, true, libelle);
}

void TRequetesVisuCours::GetLibelleModifiant(const TypeModifiant& modifiant, TypeParametresAffichage options,
                                             std::string& libelle) {
  libelle.clear();
  // Genre decides which table Numero belongs to; another genre keeps the text empty.
  switch (modifiant.Genre) {
    case TypeGenreModifiant::dmUtilisateur:
      libelle = FCopies->GetNomComplet(modifiant.Numero);
      break;
    case TypeGenreModifiant::dmRessource:
      // A null teacher query and one that yields no text both end in the fallback below.
      if (FVisuProfesseur) FVisuProfesseur->GetLibelleSelonOptions(modifiant.Numero, options, " - ", libelle);
      if (libelle.empty()) libelle = rs::RequetesVisu_RS_ProfesseurInconnu();
      break;
  }
}

}  // namespace kc
