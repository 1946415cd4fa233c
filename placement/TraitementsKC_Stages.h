/*
 * Gives callers typed functions for companies, for internships and for the masters who supervise
 * them. KC_TRAITEMENT produces all but one from a shape, a service interface and a method name.
 * The exception is the change of a master's company, which has to carry the master's internships
 * along and so chains several calls that succeed or are put back together. The three namespaces
 * reuse names such as ModifierNom and ModifierEntreprise, so the qualifier decides which record is
 * changed.
 */
#pragma once
// The typed treatments of companies, internships and internship masters (placement/Traitements.h gives the shapes).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "placement/Traitements.h"
#include "model/services/Entreprise_idl.h"
#include "model/services/Stage_idl.h"

namespace kc {

namespace TraitementsKC_Entreprise {
// The company and its contact person are both reached through IServiceEntreprise. The suffix
// Responsable marks the contact person's attributes: ModifierFax and ModifierFaxResponsable are
// two different treatments.
KC_TRAITEMENT(D, IServiceEntreprise, ModifierNom)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierAdresse1)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierAdresse2)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierAdresse3)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierAdresse4)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierCodePostal)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierVille)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierPays)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierProvince)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierTelephoneFixe)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierTelephonePortableIndicatif)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierTelephonePortableNumero)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierFax)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierActivite)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierAPE)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierProprietaire)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierCiviliteResponsable)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierNomResponsable)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierPrenomsResponsable)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierFonctionResponsable)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierEmailResponsable)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierTelephoneFixeResponsable)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierTelephonePortableIndicatifResponsable)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierTelephonePortableNumeroResponsable)
KC_TRAITEMENT(D, IServiceEntreprise, ModifierFaxResponsable)
KC_TRAITEMENT(T, IServiceEntreprise, SupprimerTableau)
}  // namespace TraitementsKC_Entreprise

namespace TraitementsKC_Stage {
// ModifierEntreprise in this namespace comes straight from the macro and addresses the internship;
// the treatment that moves a master together with the internships is the one of the same name in
// TraitementsKC_MaitreDeStage.
KC_TRAITEMENT(D, IServiceStage, ModifierEtudiant)
KC_TRAITEMENT(D, IServiceStage, ModifierDates)
KC_TRAITEMENT(D, IServiceStage, ModifierEntreprise)
KC_TRAITEMENT(D, IServiceStage, ModifierMaitreDeStage)
KC_TRAITEMENT(D, IServiceStage, ModifierSujet)
KC_TRAITEMENT(T, IServiceStage, SupprimerTableau)
}  // namespace TraitementsKC_Stage

namespace TraitementsKC_MaitreDeStage {
// ModifierEntreprise below is the one treatment of this namespace that makes several changes. With
// three internships of which the third fails, the second is put back, then the first, then the
// master, and the caller gets false.
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierCivilite)
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierNom)
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierPrenoms)
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierEmail)
// Then the same company for each internship of the master, in order; at the
// first internship that fails, puts back what was moved (internships in
// reverse order, then the master) and answers false.
bool ModifierEntreprise(uint32_t ANumeroMaitreDeStage, uint32_t ANumeroEntreprise);
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierFonction)
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierProprietaire)
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierTelephoneFixe)
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierTelephonePortableIndicatif)
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierTelephonePortableNumero)
KC_TRAITEMENT(D, IServiceMaitreDeStage, ModifierFax)
KC_TRAITEMENT(T, IServiceMaitreDeStage, SupprimerTableau)
}  // namespace TraitementsKC_MaitreDeStage

}  // namespace kc
