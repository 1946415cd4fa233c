#pragma once
// The display queries of individuals: civility, name in a numbered format
// and postal address of teachers, students, staff members, guardians,
// companies (their contact person) and internship tutors, through one
// interface; the option-driven labels of teachers and students, the student
// sort, logins in clear and students' details. Every operation clears its
// out text first and leaves it empty when the individual (or a record it
// needs) does not exist. They read and never write.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "model/BaseXi.h"
#include "model/Coordonnees.h"
#include "model/RequetesVisu.h"

namespace kc {

class TParametresConfiguration;
class TParametresTemps;
class TRequetesEleves;
class TRequetesElevesCours;
class TRequetesPersonnel;
class TRequetesProfesseurs;
class TRequetesResponsable;
class TRequetesVisuClasse;
class TRequetesVisuGroupe;
class TRequetesVisuRessources;
class TXiAuthentifiant;
class TXiAutorisationProfesseur;
class TXiCivilite;
class TXiCopieGroupeUtilisateur;
class TXiCopieUtilisateur;
class TXiCoutHoraire;
class TXiEleve;
class TXiEntreprise;
class TXiFonctionDansEntreprise;
class TXiActiviteEntreprise;
class TXiLieu;
class TXiMaitreDeStage;
class TXiModaliteAdmission;
class TXiPays;
class TXiPersonnel;
class TXiProvince;
class TXiRelationCoutProfesseur;
class TXiRelationEleveResponsable;
class TXiRelationLogisticienSalle;
class TXiRelationRessourceEleve;
class TXiResponsable;
class TXiRessource;
class TXiStatutProfesseur;
struct TypeRessource;

struct IRequetesVisuIndividu : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{9DEDFAE7-75A6-41E8-8CAD-9B07F67580FF}");
  virtual void GetCivilite(uint32_t individu, std::string& texte) = 0;
  // The name in one of the formats of NomSelonFormat.
  virtual void GetNomSelonFormat(uint32_t individu, uint8_t format, std::string& texte) = 0;
  virtual void GetAdresse1(uint32_t individu, std::string& texte) = 0;
  virtual void GetAdresse2(uint32_t individu, std::string& texte) = 0;
  virtual void GetAdresse3(uint32_t individu, std::string& texte) = 0;
  virtual void GetAdresse4(uint32_t individu, std::string& texte) = 0;
  virtual void GetCodePostal(uint32_t individu, std::string& texte) = 0;
  // The place's label.
  virtual void GetVille(uint32_t individu, std::string& texte) = 0;
  // Always empty.
  virtual void GetLigneSupplementaire(uint32_t individu, std::string& texte) = 0;
  virtual void GetProvince(uint32_t individu, std::string& texte) = 0;
  virtual void GetPays(uint32_t individu, std::string& texte) = 0;
};

// --- text rules of the names
// Removes the characters up to the blank (U+0020 and below) at both ends.
std::string SansBlancsAuxBords(std::string_view texte);
// The first code point, upper-cased; empty for an empty text.
std::string InitialeDe(std::string_view texte);
// The initials of the first word of a first name: "Ab-Cd Ef" gives "A.-C.",
// "Ab--Cd" "A.--C."; leading hyphens are ignored.
void GetInitialesPrenom(const std::string& prenom, std::string& initiales);
// The name in a format numbered 0 to 21 (any other number: empty); format 20
// (the first word of the first name) only for students. Trimmed.
std::string NomSelonFormat(const std::string& civilite, const std::string& nom, const std::string& prenom,
                           uint8_t format, bool estEleve);

// What an individual gives to the interface.
struct TypeIdentiteIndividu {
  std::string Civilite;  // the text
  std::string Nom;
  std::string Prenom;
  bool AvecAdresse = false;
  TypeAdresse Adresse;
};

// The interface implemented once over what each kind reads.
class TRequetesVisuIndividu : public TImplemente<TRequetesVisu, IRequetesVisuIndividu> {
 public:
  void GetCivilite(uint32_t individu, std::string& texte) override;
  void GetNomSelonFormat(uint32_t individu, uint8_t format, std::string& texte) override;
  void GetAdresse1(uint32_t individu, std::string& texte) override;
  void GetAdresse2(uint32_t individu, std::string& texte) override;
  void GetAdresse3(uint32_t individu, std::string& texte) override;
  void GetAdresse4(uint32_t individu, std::string& texte) override;
  void GetCodePostal(uint32_t individu, std::string& texte) override;
  void GetVille(uint32_t individu, std::string& texte) override;
  void GetLigneSupplementaire(uint32_t individu, std::string& texte) override;
  void GetProvince(uint32_t individu, std::string& texte) override;
  void GetPays(uint32_t individu, std::string& texte) override;

 protected:
  TRequetesVisuIndividu(TXiCivilite* civilites, TXiLieu* lieux, TXiPays* pays, TXiProvince* provinces,
                        bool estEleve)
      : FTableCivilites(civilites), FTableLieux(lieux), FTablePays(pays), FTableProvinces(provinces),
        FEstEleve(estEleve) {}
  // False when the individual does not exist.
  virtual bool LireIdentite(uint32_t individu, TypeIdentiteIndividu& identite) = 0;
  // The civility's name; empty when there is none.
  std::string TexteCivilite(uint32_t civilite) const;

 private:
  template <class F>
  void DeLAdresse(uint32_t individu, std::string& texte, F champ);

  TXiCivilite* FTableCivilites;
  TXiLieu* FTableLieux;
  TXiPays* FTablePays;
  TXiProvince* FTableProvinces;
  bool FEstEleve;
};

// --- students
class TRequetesVisuEleve : public TRequetesVisuIndividu {
 public:
  TRequetesVisuEleve(TXiEleve* eleves, TXiRelationRessourceEleve* membres, TXiCivilite* civilites, TXiLieu* lieux,
                     TXiPays* pays, TXiCopieUtilisateur* copies, TXiCopieGroupeUtilisateur* copiesGroupes,
                     TXiAuthentifiant* authentifiants, TXiProvince* provinces, TXiModaliteAdmission* modalites,
                     TRequetesVisuRessources* visuRessources, TRequetesVisuClasse* visuClasse,
                     TRequetesVisuGroupe* visuGroupe, TRequetesEleves* requetesEleves,
                     TRequetesElevesCours* requetesElevesCours, TParametresTemps* temps)
      : TRequetesVisuIndividu(civilites, lieux, pays, provinces, true),
        FEleves(eleves), FMembres(membres), FCivilites(civilites), FLieux(lieux), FPays(pays), FCopies(copies),
        FCopiesGroupes(copiesGroupes), FAuthentifiants(authentifiants), FProvinces(provinces),
        FModalites(modalites), FVisuRessources(visuRessources), FVisuClasse(visuClasse), FVisuGroupe(visuGroupe),
        FRequetesEleves(requetesEleves), FRequetesElevesCours(requetesElevesCours), FTemps(temps) {}

  // Civility, name (PAI_Nom, or in place of an empty national number or
  // identifier asked for), a blank, first name or its initials, national
  // number and identifier after " - "; not trimmed.
  void GetLibelleSelonOptions(uint32_t eleve, TypeParametresAffichage options, std::string& libelle);
  // The numbers that are students, in display order on the field (on the
  // name: then first name, then number).
  std::vector<uint32_t> Trier(std::span<const uint32_t> numeros, TypeParamChampTri champ);
  // Logins in clear (printed on letters and exports; never traced).
  void GetLoginCAS(uint32_t eleve, std::string& texte);
  void GetLoginNet(uint32_t eleve, std::string& texte);
  void GetIdentifiant(uint32_t eleve, std::string& texte);
  void GetLieuNaissance(uint32_t eleve, std::string& texte);
  void GetNationalite(uint32_t eleve, std::string& texte);
  // The short date (dd/mm/yyyy), each "/" replaced by the separator; empty
  // for a date of 0 or less.
  void GetDateNaissance(uint32_t eleve, const std::string& separateur, std::string& texte);
  void GetModaliteAdmission(uint32_t eleve, std::string& texte);
  // "F" or "M"; "Féminin" or "Masculin" in the long form.
  void GetSexe(uint32_t eleve, bool formeLongue, std::string& texte);

  TXiEleve* FEleves;
  TXiRelationRessourceEleve* FMembres;
  TXiCivilite* FCivilites;
  TXiLieu* FLieux;
  TXiPays* FPays;
  TXiCopieUtilisateur* FCopies;
  TXiCopieGroupeUtilisateur* FCopiesGroupes;
  TXiAuthentifiant* FAuthentifiants;
  TXiProvince* FProvinces;
  TXiModaliteAdmission* FModalites;
  TRequetesVisuRessources* FVisuRessources;
  TRequetesVisuClasse* FVisuClasse;
  TRequetesVisuGroupe* FVisuGroupe;
  TRequetesEleves* FRequetesEleves;
  TRequetesElevesCours* FRequetesElevesCours;
  TParametresTemps* FTemps;

 protected:
  bool LireIdentite(uint32_t eleve, TypeIdentiteIndividu& identite) override;
};

// --- companies, through their contact person
class TRequetesVisuEntreprise : public TRequetesVisuIndividu {
 public:
  TRequetesVisuEntreprise(TXiEntreprise* entreprises, TXiCivilite* civilites, TXiLieu* lieux, TXiPays* pays,
                          TXiFonctionDansEntreprise* fonctions, TXiActiviteEntreprise* activites,
                          TXiProvince* provinces)
      : TRequetesVisuIndividu(civilites, lieux, pays, provinces, false),
        FEntreprises(entreprises), FCivilites(civilites), FLieux(lieux), FPays(pays), FFonctions(fonctions),
        FActivites(activites), FProvinces(provinces) {}

  TXiEntreprise* FEntreprises;
  TXiCivilite* FCivilites;
  TXiLieu* FLieux;
  TXiPays* FPays;
  TXiFonctionDansEntreprise* FFonctions;
  TXiActiviteEntreprise* FActivites;
  TXiProvince* FProvinces;

 protected:
  bool LireIdentite(uint32_t entreprise, TypeIdentiteIndividu& identite) override;
};

// --- internship tutors: their company's address
class TRequetesVisuMaitreDeStage : public TRequetesVisuIndividu {
 public:
  TRequetesVisuMaitreDeStage(TXiMaitreDeStage* maitres, TXiCivilite* civilites, TXiLieu* lieux, TXiPays* pays,
                             TXiEntreprise* entreprises, TXiFonctionDansEntreprise* fonctions,
                             TXiProvince* provinces)
      : TRequetesVisuIndividu(civilites, lieux, pays, provinces, false),
        FMaitres(maitres), FCivilites(civilites), FLieux(lieux), FPays(pays), FEntreprises(entreprises),
        FFonctions(fonctions), FProvinces(provinces) {}

  TXiMaitreDeStage* FMaitres;
  TXiCivilite* FCivilites;
  TXiLieu* FLieux;
  TXiPays* FPays;
  TXiEntreprise* FEntreprises;
  TXiFonctionDansEntreprise* FFonctions;
  TXiProvince* FProvinces;

 protected:
  bool LireIdentite(uint32_t maitre, TypeIdentiteIndividu& identite) override;
};

// --- teachers: the label the course labels ask for, and the logins
class TRequetesVisuProfesseur : public TRequetesVisuIndividu, public ILibelleProfesseur {
 public:
  TRequetesVisuProfesseur(TXiRessource* ressources, TXiCivilite* civilites, TXiLieu* lieux, TXiPays* pays,
                          TXiStatutProfesseur* statuts, TXiCoutHoraire* coutsHoraires,
                          TXiRelationCoutProfesseur* relationsCouts, TXiAuthentifiant* authentifiants,
                          TXiProvince* provinces, TXiAutorisationProfesseur* autorisations,
                          TRequetesProfesseurs* requetesProfesseurs, TParametresConfiguration* configuration,
                          TRequetesVisuRessources* visuRessources, TRequetesVisuClasse* visuClasse)
      : TRequetesVisuIndividu(civilites, lieux, pays, provinces, false),
        FRessources(ressources), FCivilites(civilites), FLieux(lieux), FPays(pays), FStatuts(statuts),
        FCoutsHoraires(coutsHoraires), FRelationsCouts(relationsCouts), FAuthentifiants(authentifiants),
        FProvinces(provinces), FAutorisations(autorisations), FRequetesProfesseurs(requetesProfesseurs),
        FConfiguration(configuration), FVisuRessources(visuRessources), FVisuClasse(visuClasse) {}

  // Code (then the separator when more follows), civility, name, first name
  // or its initials; the name when that is empty. Empty for a number that is
  // no teacher.
  void GetLibelleSelonOptions(uint32_t professeur, TypeParametresAffichage options, const std::string& separateur,
                              std::string& libelle) override;
  // Logins in clear (printed on letters and exports; never traced).
  void GetLoginCAS(uint32_t professeur, std::string& texte);
  void GetLoginNet(uint32_t professeur, std::string& texte);

  TXiRessource* FRessources;
  TXiCivilite* FCivilites;
  TXiLieu* FLieux;
  TXiPays* FPays;
  TXiStatutProfesseur* FStatuts;
  TXiCoutHoraire* FCoutsHoraires;
  TXiRelationCoutProfesseur* FRelationsCouts;
  TXiAuthentifiant* FAuthentifiants;
  TXiProvince* FProvinces;
  TXiAutorisationProfesseur* FAutorisations;
  TRequetesProfesseurs* FRequetesProfesseurs;
  TParametresConfiguration* FConfiguration;
  TRequetesVisuRessources* FVisuRessources;
  TRequetesVisuClasse* FVisuClasse;

 protected:
  bool LireIdentite(uint32_t professeur, TypeIdentiteIndividu& identite) override;

 private:
  // The record of a resource of the teacher genre; null for any other
  // number.
  const TypeRessource* Professeur(uint32_t professeur) const;
};

// --- staff members: no address; a staff member who is a user copy shows
// the user's civility and name from the users base.
class TRequetesVisuPersonnel : public TRequetesVisuIndividu {
 public:
  TRequetesVisuPersonnel(TXiPersonnel* personnels, TXiRelationLogisticienSalle* logisticiens,
                         TXiCopieUtilisateur* copies, TXiAuthentifiant* authentifiants, TXiCivilite* civilites,
                         TRequetesPersonnel* requetesPersonnel)
      : TRequetesVisuIndividu(civilites, nullptr, nullptr, nullptr, false),
        FPersonnels(personnels), FLogisticiens(logisticiens), FCopies(copies), FAuthentifiants(authentifiants),
        FCivilites(civilites), FRequetesPersonnel(requetesPersonnel) {}

  // Logins in clear (printed on letters and exports; never traced).
  void GetLoginCAS(uint32_t personnel, std::string& texte);
  void GetLoginNet(uint32_t personnel, std::string& texte);

  TXiPersonnel* FPersonnels;
  TXiRelationLogisticienSalle* FLogisticiens;
  TXiCopieUtilisateur* FCopies;
  TXiAuthentifiant* FAuthentifiants;
  TXiCivilite* FCivilites;
  TRequetesPersonnel* FRequetesPersonnel;

 protected:
  // A user copy whose copy or user cannot be read (or without users base)
  // gives an empty civility and name.
  bool LireIdentite(uint32_t personnel, TypeIdentiteIndividu& identite) override;
};

// --- guardians
class TRequetesVisuResponsable : public TRequetesVisuIndividu {
 public:
  TRequetesVisuResponsable(TXiResponsable* responsables, TXiCivilite* civilites, TXiLieu* lieux, TXiPays* pays,
                           TXiRessource* ressources, TXiEleve* eleves, TXiRelationEleveResponsable* relations,
                           TXiRelationRessourceEleve* membres, TXiAuthentifiant* authentifiants,
                           TXiProvince* provinces, TRequetesResponsable* requetesResponsable)
      : TRequetesVisuIndividu(civilites, lieux, pays, provinces, false),
        FResponsables(responsables), FCivilites(civilites), FLieux(lieux), FPays(pays), FRessources(ressources),
        FEleves(eleves), FRelations(relations), FMembres(membres), FAuthentifiants(authentifiants),
        FProvinces(provinces), FRequetesResponsable(requetesResponsable) {}

  TXiResponsable* FResponsables;
  TXiCivilite* FCivilites;
  TXiLieu* FLieux;
  TXiPays* FPays;
  TXiRessource* FRessources;
  TXiEleve* FEleves;
  TXiRelationEleveResponsable* FRelations;
  TXiRelationRessourceEleve* FMembres;
  TXiAuthentifiant* FAuthentifiants;
  TXiProvince* FProvinces;
  TRequetesResponsable* FRequetesResponsable;

 protected:
  bool LireIdentite(uint32_t responsable, TypeIdentiteIndividu& identite) override;
};

}  // namespace kc
