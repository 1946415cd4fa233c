/*
 * Sorts the items of a table into those that may be deleted and those still used elsewhere, and
 * words the uses found as message lines. Tables are recognised by their runtime class: one fixed
 * list says which referencing classes block a deletion and which only warn, another gives each
 * class its French label. The check goes through the items one by one, asks the table about each
 * relevant reference, and gathers labels in sets so that a label appears once per message. It only
 * reads; the deletion itself is left to the caller.
 */
#include "placement/SuppressionAvecTableReferencante.h"

#include <algorithm>
#include <set>
#include <typeindex>
#include <typeinfo>

#include "core/xi/Listes.h"
#include "model/Absences.h"
#include "model/AnnulationsCours.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/Familles.h"
#include "model/LiensNotation.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/Oraux.h"
#include "model/PanneauxLumineux.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesVisuSimples.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/Stages.h"

namespace kc {

namespace {

// The class is that of the object behind the pointer, which must not be null. Comparison is exact:
// a class derived from a listed one would not match it.
std::type_index Classe(const TXiClientServeur_* table) { return std::type_index(typeid(*table)); }

template <class T>
std::type_index De() {
  return std::type_index(typeid(T));
}

// One row per table whose items are checked: a use in Bloquantes keeps the item, a use in
// Avertissements only adds a line.
struct TypeTablesReferencantes {
  std::type_index Table;
  std::vector<std::type_index> Bloquantes;
  std::vector<std::type_index> Avertissements;
};

// Built once, on the first call. The same class can play both roles depending on the row:
// TXiAbsenceEleve blocks a resource but only warns for a student. A class added here also needs a
// label in LibelleTableReferencante, or its line would hold nothing but blanks.
const std::vector<TypeTablesReferencantes>& TablesParClasse() {
  static const std::vector<TypeTablesReferencantes> tables = {
      {De<TXiRessource>(),
       {De<TXiRelationCours>(), De<TXiRelationDemandeReservationHistoriqueCoursRessource>(), De<TXiModuleNotation>(),
        De<TXiRelationDevoirRessourcePeriodeNotation>(), De<TXiRelationRessourceServiceNotation>(),
        De<TXiAnnulationCours>(), De<TXiRelationAnnulationCoursRessource>(), De<TXiStage>(),
        De<TXiDemandeReservation>(), De<TXiCours>(), De<TXiAbsenceEleve>()},
       {De<TXiRelationPanneauLumineuxRessource>()}},
      {De<TXiMatiere>(),
       {De<TXiServiceNotation>(), De<TXiCours>(), De<TXiAnnulationCours>(), De<TXiDemandeReservationHistoriqueCours>()},
       {De<TXiMatiereCursus>()}},
      {De<TXiTypologieCours>(),
       {De<TXiApportCursus>(), De<TXiCours>(), De<TXiAnnulationCours>(), De<TXiDemandeReservationHistoriqueCours>(),
        De<TXiModeleCours>()},
       {}},
      {De<TXiPonderation>(), {De<TXiCours>(), De<TXiModeleCours>(), De<TXiAnnulationCours>()}, {}},
      {De<TXiEleve>(),
       {De<TXiStage>()},
       {De<TXiNoteDEleve>(), De<TXiAppreciation>(), De<TXiRelationOralEleve>(), De<TXiAbsenceEleve>()}},
  };
  return tables;
}

bool Contient(const std::vector<std::type_index>& classes, std::type_index classe) {
  return std::find(classes.begin(), classes.end(), classe) != classes.end();
}

// The leading line break is added only when there is a line, so an empty text still means nothing
// to report. One label gives CR LF, eight blanks, the label, CR LF.
std::string Message(const TypeEnsembleString& libelles) {
  std::string texte;
  for (const std::string& l : libelles) texte += "        " + l + "\r\n";
  if (!texte.empty()) texte = "\r\n" + texte;
  return texte;
}

}  // namespace

// Several classes share a label, so a resource used by both TXiCours and TXiRelationCours yields a
// single line about courses.
std::string LibelleTableReferencante(const TXiClientServeur_* ATableReferencante) {
  if (!ATableReferencante) return {};
  static const std::vector<std::pair<std::vector<std::type_index>, const char*>> libelles = {
      {{De<TXiRelationDemandeReservationHistoriqueCoursRessource>(), De<TXiDemandeReservation>(),
        De<TXiRelationDemandeReservationSalleInitiale>(), De<TXiDemandeReservationHistoriqueCours>()},
       "- dans des demandes de réservation"},
      {{De<TXiAnnulationCours>(), De<TXiRelationAnnulationCoursRessource>()}, "- dans des cours annulés"},
      {{De<TXiRelationRessourceServiceNotation>(), De<TXiServiceNotation>()}, "- dans des services de notation"},
      {{De<TXiRelationCours>(), De<TXiCours>()}, "- dans des cours"},
      {{De<TXiModuleNotation>()}, "- dans des modules de notation"},
      {{De<TXiRelationDevoirRessourcePeriodeNotation>()}, "- dans des devoirs"},
      {{De<TXiRelationPanneauLumineuxRessource>()}, "- dans des panneaux lumineux"},
      {{De<TXiStage>()}, "- dans des stages"},
      {{De<TXiMatiereCursus>(), De<TXiApportCursus>()}, "- dans des cursus ou modules"},
      {{De<TXiModeleCours>()}, "- dans des modèles de cours"},
      {{De<TXiNoteDEleve>()}, "- dans des notes"},
      {{De<TXiAppreciation>()}, "- dans des appréciations"},
      {{De<TXiRelationOralEleve>()}, "- dans des oraux"},
      {{De<TXiAbsenceEleve>()}, "- dans des absences"},
  };
  const std::type_index classe = Classe(ATableReferencante);
  for (const auto& [classes, libelle] : libelles)
    if (Contient(classes, classe)) return libelle;
  return {};
}

void ListerReferencesAvantSuppression(std::span<const uint32_t> AArticles, TXiClientServeur_* ATable,
                                      std::string& AMessageBloquant, std::string& AMessageAvertissement,
                                      std::vector<uint32_t>& ASupprimables) {
  // The outputs are emptied before the null test, so nothing from an earlier call survives an
  // early return.
  AMessageBloquant.clear();
  AMessageAvertissement.clear();
  ASupprimables.clear();
  if (!ATable) return;
  // Stands in for both lists when the table has no row; every referencing table is then skipped
  // below and PeutSupprimerArticle alone decides.
  static const std::vector<std::type_index> aucune;
  const std::vector<std::type_index>* bloquantes = &aucune;
  const std::vector<std::type_index>* avertissements = &aucune;
  for (const TypeTablesReferencantes& t : TablesParClasse())
    if (t.Table == Classe(ATable)) {
      bloquantes = &t.Bloquantes;
      avertissements = &t.Avertissements;
    }
  const std::vector<TXiClientServeur_*> referencantes = ATable->TablesReferencantes();
  std::set<uint32_t> supprimables;
  TypeEnsembleString bloquantsTous, avertissementsTous;
  for (uint32_t article : AArticles) {
    TypeEnsembleString bloquantsArticle, avertissementsArticle;
    // The item enters on the table's own agreement and is taken out again by a blocking use. A
    // refusal by PeutSupprimerArticle adds no line, so an empty blocking message does not prove
    // that every item may go.
    if (ATable->PeutSupprimerArticle(article)) supprimables.insert(article);
    for (TXiClientServeur_* referencante : referencantes) {
      const std::type_index classe = Classe(referencante);
      const bool bloquante = Contient(*bloquantes, classe);
      // A referencing table in neither list is ignored, even when it does use the item.
      if (!bloquante && !Contient(*avertissements, classe)) continue;
      if (!ATable->EstReferencePar(article, referencante)) continue;
      if (bloquante) {
        bloquantsArticle.Add(LibelleTableReferencante(referencante));
        supprimables.erase(article);
      } else {
        avertissementsArticle.Add(LibelleTableReferencante(referencante));
      }
    }
    // Warnings of a blocked item are dropped, since it will not be deleted. If student 5 has an
    // internship and marks while student 6 has only marks, the marks warning comes from 6 alone.
    if (bloquantsArticle.Count() > 0) {
      for (const std::string& l : bloquantsArticle) bloquantsTous.Add(l);
    } else {
      for (const std::string& l : avertissementsArticle) avertissementsTous.Add(l);
    }
  }
  ASupprimables.assign(supprimables.begin(), supprimables.end());
  AMessageBloquant = Message(bloquantsTous);
  AMessageAvertissement = Message(avertissementsTous);
}

}  // namespace kc
