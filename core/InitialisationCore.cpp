#include "core/InitialisationCore.h"

#include "core/stream/Resultat.h"
#include "core/stream/Tableaux.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/rpc/ResultatBase.h"

namespace kc {

void InitialiserUnitesCore() {
  TSingletonMetaInfo::GetMetaInfo(IFSTout::IID, "IFSTout");
  TSingletonMetaInfo::GetMetaInfo(IFSPourTrace::IID, "IFSPourTrace");
  TSingletonMetaInfo::GetMetaInfo(IInstanciateurObjetSerialisable::IID, "IInstanciateurObjetSerialisable");
  TSingletonMetaInfo::GetMetaInfo(IFSJustePourTailleMemoire::IID, "IFSJustePourTailleMemoire");
  // Typed parameters and their value types; serialisable arrays.
  DeclarerParametresTypes();
  DeclarerTableaux();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisable>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisableAvecTitre>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EResultat>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EResultatAnnulation>();
  TObjetSerialisable::GarantirMetaInfoClasse<TErreur>();
  TObjetSerialisable::GarantirMetaInfoClasse<TErreurAnnulation>();
  // Plain results too, so that a result list read first can hold them.
  TObjetSerialisable::GarantirMetaInfoClasse<TResultat>();
  // Service descriptions and their parameter serialisers.
  TSingletonMetaInfo::GetMetaInfo(ISerialisateurParametre::IID, "ISerialisateurParametre");
  TSingletonMetaInfo::GetMetaInfo(ISerialisateurAvecSousParametres::IID, "ISerialisateurAvecSousParametres");
  TSingletonMetaInfo::GetMetaInfo(IInfoServiceInvocable::IID, "IInfoServiceInvocable");
  TSingletonMetaInfo::GetMetaInfo(IAvecInfoServiceInvocable::IID, "IAvecInfoServiceInvocable");
  DeclarerSerialisateursParametres();
  // Results received as interface parameters belong to the results family.
  DeclarerClasseAttendueInterface(IResultat::IID, &TResultat::ClasseInfo());
  DeclarerClasseAttendueInterface(IErreur::IID, &TErreur_::ClasseInfo());
  // Refusals of the business services.
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseArticleParDefaut>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseArticleInexistant>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseCreationImpossible>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseModificationImpossible>();
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatBaseSuppressionImpossible>();
  // The base of the storage exceptions.
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionNet>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionLectureFichier>();
}

}  // namespace kc
