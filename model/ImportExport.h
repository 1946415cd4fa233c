#pragma once
// The kinds and frequencies of the automatic imports and exports of a base:
// the kinds of resources of the iCalendar export, when an export or import
// runs, how groups go to the Carnelis export, the encoding of written files,
// and the kinds of data of the text exports and of the imports, with the
// labels these kinds carry in file names and SQL rows.

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace kc {

enum TypeGenreRessourceImp : uint8_t {
  ProfesseurImp, GroupeImp, ClasseImp, TDImp, OptionImp, PartieImp, SalleImp, EleveImp, ParentImp, PersonnelImp,
  RespEntrepriseImp, MaitreDeStageImp, ParticipantConseilImp, ResponsableImp, PresidentImp, AutreImp, MatiereImp,
  PartitionImp, AucunImp
};
BOOST_DESCRIBE_ENUM(TypeGenreRessourceImp, ProfesseurImp, GroupeImp, ClasseImp, TDImp, OptionImp, PartieImp, SalleImp,
                    EleveImp, ParentImp, PersonnelImp, RespEntrepriseImp, MaitreDeStageImp, ParticipantConseilImp,
                    ResponsableImp, PresidentImp, AutreImp, MatiereImp, PartitionImp, AucunImp)

// When the base is closed, at each save, at a fixed hour, at a regular interval.
enum TypeFrequenceImportExport : uint8_t { FE_Fermeture, FE_Enregistrement, FE_HeureFixe, FE_IntervalleRegulier };
BOOST_DESCRIBE_ENUM(TypeFrequenceImportExport, FE_Fermeture, FE_Enregistrement, FE_HeureFixe, FE_IntervalleRegulier)

enum TypeGestionGroupeExportVersCarnelis : uint8_t { GGEP_Suppression, GGEP_ConservationDansListeGroupe };
BOOST_DESCRIBE_ENUM(TypeGestionGroupeExportVersCarnelis, GGEP_Suppression, GGEP_ConservationDansListeGroupe)

enum TypeEncodageFichier : uint8_t { TEF_Utf8, TEF_Unicode, TEF_ANSI };
BOOST_DESCRIBE_ENUM(TypeEncodageFichier, TEF_Utf8, TEF_Unicode, TEF_ANSI)

enum TypeExportAsciiAutomatique : uint8_t {
  teaMatiere, teaEnseignant, teaGroupe, teaPromotion, teaSalle, teaEtudiant, teaCursus, teaCours, teaCalendrier,
  teaBaseStatutaire, teaMatieresPerso, teaParents, teaLogisticien, teaEntreprise, teaMaitreDeStage, teaStage
};
BOOST_DESCRIBE_ENUM(TypeExportAsciiAutomatique, teaMatiere, teaEnseignant, teaGroupe, teaPromotion, teaSalle,
                    teaEtudiant, teaCursus, teaCours, teaCalendrier, teaBaseStatutaire, teaMatieresPerso, teaParents,
                    teaLogisticien, teaEntreprise, teaMaitreDeStage, teaStage)

enum TypeImportAsciiAutomatique : uint8_t {
  tiaMatiere, tiaEnseignant, tiaGroupe, tiaPromotion, tiaSalle, tiaEtudiant, tiaCursus, tiaCours, tiaCalendrier,
  tiaBaseStatutaire, tiaMatieresPerso, tiaLienTDOptions, tiaParents, tiaLogisticien, tiaEntreprise, tiaMaitreDeStage,
  tiaStage
};
BOOST_DESCRIBE_ENUM(TypeImportAsciiAutomatique, tiaMatiere, tiaEnseignant, tiaGroupe, tiaPromotion, tiaSalle,
                    tiaEtudiant, tiaCursus, tiaCours, tiaCalendrier, tiaBaseStatutaire, tiaMatieresPerso,
                    tiaLienTDOptions, tiaParents, tiaLogisticien, tiaEntreprise, tiaMaitreDeStage, tiaStage)

// The label of a kind ("Matieres", "MatieresPerso." with its full stop);
// empty for any other value.
const char* LibelleExportAsciiAutomatique(TypeExportAsciiAutomatique type);
const char* LibelleImportAsciiAutomatique(TypeImportAsciiAutomatique type);

// The kind that SQL row `numero` (1-based) describes: row n, kind n - 1.
inline TypeGenreRessourceImp GenreImpDeLigne(int32_t numero) { return static_cast<TypeGenreRessourceImp>(numero - 1); }
inline TypeExportAsciiAutomatique ExportAsciiDeLigne(int32_t numero) {
  return static_cast<TypeExportAsciiAutomatique>(numero - 1);
}
inline TypeImportAsciiAutomatique ImportAsciiDeLigne(int32_t numero) {
  return static_cast<TypeImportAsciiAutomatique>(numero - 1);
}

}  // namespace kc
