/*
 * Gives the storage exceptions their user texts, their serialised form and their registration. An
 * abandoned reading draws its title and message from its cause, and the later-version case builds
 * them from the product's information and the version read. Each serialising method writes its
 * parent's part first and then its own fields, and the matching reader takes them back in that
 * same order, so the two must be changed together. A new exception class also needs its line in
 * the registration at the end.
 */
#include "netbase/ExceptionsNet.h"

#include "app/InformationApplication.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"

namespace kc {

// The marker interface is tried before the parent's. The pointer given leads into the exception
// itself, whose _AddRef and _Release count nothing, so it is valid only as long as the exception
// lives.
bool EExceptionArretServeurNecessaire::ChercherInterface(const TGUID& iid, void** obj) {
  if (iid == IArretServeurNecessaire::IID) {
    *obj = static_cast<IArretServeurNecessaire*>(this);
    return true;
  }
  return EExceptionNet::ChercherInterface(iid, obj);
}

void EExceptionAbandonLecture::DeterminerMessageEtTitreSelonCause() {
  if (FCause == ResterSilencieux) return;
  // With an empty message this cause falls through to the default text, so the user still gets
  // one.
  if (FCause == CausePreRenseignee && !FMessage.empty()) return;
  // The remaining causes all end here, VersionUlterieure included when the object is not of the
  // class that overrides this method.
  FTitre = "Lecture de la base impossible";
  FMessage = "Lecture de ce fichier de données impossible !";
}

void EExceptionAbandonLecture::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionNet::Serialiser(formateur, format);
  // The cause travels as its number, so renumbering the enum would change the meaning of what was
  // already serialised.
  formateur->EcrireInteger(FCause);
  formateur->EcrireString(FTitre);
}

void EExceptionAbandonLecture::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionNet::Deserialiser(formateur, format);
  int32_t cause = 0;
  formateur->LireInteger(cause);
  // The number is kept as read. One outside the enum is neither silent nor pre-filled, so it gets
  // the default message.
  FCause = static_cast<TypeCauseAbandonLecture>(cause);
  formateur->LireString(FTitre);
}

void EExceptionAbandonLectureVersionUlterieure::DeterminerMessageEtTitreSelonCause() {
  Intf<IInformationApplication> information;
  // When no information object is registered, or the registered one is null, one is created here,
  // so that the product can be named in either case.
  if (!TSingletonDictionnaireExtensions::TryGet(information) || !information)
    information = CreerInformationApplication();
  const std::string produit = information->GetNomProduit();
  FTitre = Format("Mettez à jour %s !", {produit});
  FMessage = "Pour pouvoir ouvrir cette base, vous devez installer la dernière version de " +
             information->TexteVersionDe(FVersionLue, static_cast<int>(FVersionLue.Numeros.size()), 0);
  // The ending depends on whether the update command exists: "(Aide(?) > Mise à jour...)" with it,
  // the site's address in brackets without it.
  if (FCommandeMAJ)
    FMessage += Format(" (%s > %s)", {"Aide(?)", "Mise à jour..."});
  else
    FMessage += Format(" (%s)", {FURLSiteWeb});
}

void EExceptionAbandonLectureVersionUlterieure::Serialiser(IFormatter* formateur,
                                                          TypeClasseFormatSerialisation format) {
  EExceptionAbandonLecture::Serialiser(formateur, format);
  // The version writes itself, between the parent's fields and the site address; the reader must
  // meet it at that same place.
  FVersionLue.Serialiser(*formateur);
  formateur->EcrireString(FURLSiteWeb);
  formateur->EcrireBoolean(FCommandeMAJ);
}

void EExceptionAbandonLectureVersionUlterieure::Deserialiser(IFormatter* formateur,
                                                            TypeClasseFormatSerialisation format) {
  EExceptionAbandonLecture::Deserialiser(formateur, format);
  FVersionLue.Deserialiser(*formateur);
  formateur->LireString(FURLSiteWeb);
  formateur->LireBoolean(FCommandeMAJ);
}

void EExceptionAbandonPourRecuperationBackup::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionNet::Serialiser(formateur, format);
  formateur->EcrireString(FNomFichierBackup);
}

void EExceptionAbandonPourRecuperationBackup::Deserialiser(IFormatter* formateur,
                                                          TypeClasseFormatSerialisation format) {
  EExceptionNet::Deserialiser(formateur, format);
  formateur->LireString(FNomFichierBackup);
}

void DeclarerExceptionsNet() {
  // Registration goes class by class: the line of a parent such as EExceptionEcritureFichier does
  // not cover EExceptionEcritureFichierPhysique, which has its own.
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDeserializationNetDonnee>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerializationNetDonnee>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionLectureStream>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionFormatFichierInconnu>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionFichierManquant>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionLectureCommandesSurConversion>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonLecture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonLectureVersionUlterieure>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureFichier>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureFichierPhysique>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionEcritureCommande>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisationArticle>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDeserialisationArticle>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionVerrouillageFichier>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionControlePostLecture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionControlePreEcriture>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionAbandonPourRecuperationBackup>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionArretServeurNecessaire>();
}

}  // namespace kc
