/*
 * Gives callers typed functions for the records about people and for the relations between them.
 * Most come from KC_TRAITEMENT, which joins a shape, a service interface and a method name; those
 * written by hand return something more, either the numbers that failed or the number of a created
 * relation. A record and its relations sit in separate namespaces, so deleting a guardian and
 * deleting the link between a student and a guardian are different calls. Four constants placed
 * directly in kc give the absence and roll call treatments names that are clear without a
 * namespace.
 */
#pragma once
// The typed treatments of students, families, staff, absences, roll calls and guardians (placement/Traitements.h gives the shapes).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "placement/Traitements.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/Responsable_idl.h"

namespace kc {

namespace TraitementsKC_Eleve {
// Neighbouring attributes of a student do not all share a shape: five of them, from
// ModifierNumeroNational to ModifierCleSecuriteS, use E, ModifierReceptionSMS uses M and most
// others use D. Copying a line for a new attribute therefore means choosing the shape afresh.
KC_TRAITEMENT(D, IServiceEleve, ModifierNom)
KC_TRAITEMENT(D, IServiceEleve, ModifierNomJF)
KC_TRAITEMENT(D, IServiceEleve, ModifierPrenom)
KC_TRAITEMENT(E, IServiceEleve, ModifierNumeroNational)
KC_TRAITEMENT(E, IServiceEleve, ModifierCommentaire)
KC_TRAITEMENT(E, IServiceEleve, ModifierNumeroContrat)
KC_TRAITEMENT(E, IServiceEleve, ModifierNumeroSecuriteS)
KC_TRAITEMENT(E, IServiceEleve, ModifierCleSecuriteS)
KC_TRAITEMENT(D, IServiceEleve, ModifierAssurance)
KC_TRAITEMENT(D, IServiceEleve, ModifierMutuelle)
KC_TRAITEMENT(D, IServiceEleve, ModifierMotifCotisation)
KC_TRAITEMENT(D, IServiceEleve, ModifierCotisation)
KC_TRAITEMENT(D, IServiceEleve, ModifierDate)
KC_TRAITEMENT(D, IServiceEleve, ModifierCivilite)
KC_TRAITEMENT(D, IServiceEleve, ModifierLieu)
KC_TRAITEMENT(D, IServiceEleve, ModifierPays)
KC_TRAITEMENT(D, IServiceEleve, ModifierSexe)
KC_TRAITEMENT(D, IServiceEleve, ModifierCursus)
KC_TRAITEMENT(D, IServiceEleve, ModifierRedoublant)
KC_TRAITEMENT(D, IServiceEleve, ModifierModaliteAdmission)
KC_TRAITEMENT(D, IServiceEleve, ModifierEmail)
KC_TRAITEMENT(D, IServiceEleve, ModifierMotDePasse)
KC_TRAITEMENT(D, IServiceEleve, ModifierIdentifiantConnexion)
KC_TRAITEMENT(D, IServiceEleve, ModifierAdresse1)
KC_TRAITEMENT(D, IServiceEleve, ModifierAdresse2)
KC_TRAITEMENT(D, IServiceEleve, ModifierAdresse3)
KC_TRAITEMENT(D, IServiceEleve, ModifierAdresse4)
KC_TRAITEMENT(D, IServiceEleve, ModifierCodePostal)
KC_TRAITEMENT(D, IServiceEleve, ModifierVille)
KC_TRAITEMENT(D, IServiceEleve, ModifierProvinceAdresse)
KC_TRAITEMENT(D, IServiceEleve, ModifierPaysAdresse)
KC_TRAITEMENT(D, IServiceEleve, ModifierTelephoneFixe)
KC_TRAITEMENT(D, IServiceEleve, ModifierTelephonePortable)
KC_TRAITEMENT(D, IServiceEleve, ModifierTelephonePortableIndicatif)
KC_TRAITEMENT(D, IServiceEleve, ModifierProprio)
KC_TRAITEMENT(M, IServiceEleve, ModifierReceptionSMS)
KC_TRAITEMENT(D, IServiceEleve, ModifierIdentifiant)
KC_TRAITEMENT(D, IServiceEleve, ModifierIdentifiantCAS)
KC_TRAITEMENT(D, IServiceEleve, ModifierDestinataireEnvoiInfo)
KC_TRAITEMENT(T, IServiceEleve, SupprimerTableau)
}  // namespace TraitementsKC_Eleve

namespace TraitementsKC_Famille {
KC_TRAITEMENT(D, IServiceFamille, ModifierNom)
// Shape T; the failed numbers are appended to AEchecs when given.
bool SupprimerTableau(std::span<const uint32_t> ATableau, TArrayOfNumero* AEchecs = nullptr);
}  // namespace TraitementsKC_Famille

namespace TraitementsKC_RelationFamille {
// The created relation becomes the current record of its table.
bool AjouterSousFamilleAElement(uint32_t ANumeroSousFamille, TypeGenreFamilles AGenreFamille,
                                uint32_t ANumeroArticle, uint32_t& ANumeroCree);
// Attaching is written out by hand because it returns the number of the new relation; detaching
// has no such result and comes from the macro. Both work on the relation, not on the sub-family
// record, which TraitementsKC_SousFamille handles.
KC_TRAITEMENT(D, IServiceFamille, EnleverSousFamilleAElement)
}  // namespace TraitementsKC_RelationFamille

namespace TraitementsKC_SousFamille {
KC_TRAITEMENT(D, IServiceSousFamille, ModifierNom)
// Shape T; the failed numbers are appended to AEchecs when given.
bool SupprimerTableau(std::span<const uint32_t> ATableau, TArrayOfNumero* AEchecs = nullptr);
}  // namespace TraitementsKC_SousFamille

namespace TraitementsKC_Personnel {
// The mobile prefix and the mobile number have separate treatments, so changing both takes two
// calls, and one may fail after the other has succeeded.
KC_TRAITEMENT(T, IServicePersonnel, SupprimerTableau)
KC_TRAITEMENT(D, IServicePersonnel, ModifierCivilite)
KC_TRAITEMENT(D, IServicePersonnel, ModifierNom)
KC_TRAITEMENT(D, IServicePersonnel, ModifierPrenoms)
KC_TRAITEMENT(D, IServicePersonnel, ModifierEmail)
KC_TRAITEMENT(D, IServicePersonnel, ModifierTelephoneFixe)
KC_TRAITEMENT(D, IServicePersonnel, ModifierTelephonePortableIndicatif)
KC_TRAITEMENT(D, IServicePersonnel, ModifierTelephonePortableNumero)
KC_TRAITEMENT(D, IServicePersonnel, ModifierMotDePasse)
KC_TRAITEMENT(D, IServicePersonnel, ModifierIdentifiantConnexion)
KC_TRAITEMENT(D, IServicePersonnel, ModifierIdentifiantCAS)
}  // namespace TraitementsKC_Personnel

namespace TraitementsKC_AbsenceEleve {
// An absence is handled through its periods: this namespace adds or removes one and has no
// treatment that alters a period in place.
KC_TRAITEMENT(D, IServiceAbsenceEleve, AjouterPeriode)
KC_TRAITEMENT(D, IServiceAbsenceEleve, SupprimerPeriode)
}  // namespace TraitementsKC_AbsenceEleve

namespace TraitementsKC_Appel {
KC_TRAITEMENT(D, IServiceAppel, CreerSurModele)
KC_TRAITEMENT(D, IServiceAppel, Supprimer)
}  // namespace TraitementsKC_Appel

// The names the web service's absence operations use: adding and removing a
// period of absence of a student, creating a roll call on a record and
// deleting one; false when the call raised.
inline constexpr auto AjouterPeriodeAbsence = TraitementsKC_AbsenceEleve::AjouterPeriode;
// The type is deduced from the name on the right, so the treatment must be declared above this
// line and must stay free of overloads: a second SupprimerPeriode with other parameters would
// leave the deduction undecided and stop the build.
inline constexpr auto SupprimerPeriodeAbsence = TraitementsKC_AbsenceEleve::SupprimerPeriode;
// The prefix in the name matters, since TraitementsKC_RelationEleveResponsable also has a
// CreerSurModele; this constant stands for the roll call one.
inline constexpr auto CreerAppelSurModele = TraitementsKC_Appel::CreerSurModele;
// Deletes a roll call; removing a period of absence is SupprimerPeriodeAbsence, which goes through
// another service.
inline constexpr auto SupprimerAppel = TraitementsKC_Appel::Supprimer;

namespace TraitementsKC_Responsable {
KC_TRAITEMENT(D, IServiceResponsable, Modifier)
KC_TRAITEMENT(M, IServiceResponsable, ModifierAutorisationSMS)
KC_TRAITEMENT(T, IServiceResponsable, SupprimerTableau)
}  // namespace TraitementsKC_Responsable

namespace TraitementsKC_RelationEleveResponsable {
// The link between a student and a guardian has its own service. The kinship is changed here, on
// the link, while the guardian's own data is changed through TraitementsKC_Responsable.
KC_TRAITEMENT(D, IServiceRelationEleveResponsable, CreerSurModele)
KC_TRAITEMENT(D, IServiceRelationEleveResponsable, ModifierLienParente)
KC_TRAITEMENT(D, IServiceRelationEleveResponsable, Supprimer)
}  // namespace TraitementsKC_RelationEleveResponsable

}  // namespace kc
