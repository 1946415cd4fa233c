#include "core/InitialisationCore.h"

#include "core/Resultat.h"

namespace kc {

void InitialiserUnitesCore() {
  TSingletonMetaInfo::GetMetaInfo(IFSTout::IID, "IFSTout");
  TSingletonMetaInfo::GetMetaInfo(IFSPourTrace::IID, "IFSPourTrace");
  TSingletonMetaInfo::GetMetaInfo(IInstanciateurObjetSerialisable::IID, "IInstanciateurObjetSerialisable");
  TSingletonMetaInfo::GetMetaInfo(IFSJustePourTailleMemoire::IID, "IFSJustePourTailleMemoire");
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisable>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionSerialisableAvecTitre>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EResultat>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EResultatAnnulation>();
  TObjetSerialisable::GarantirMetaInfoClasse<TErreur>();
  TObjetSerialisable::GarantirMetaInfoClasse<TErreurAnnulation>();
  // Plain results too, so that a result list read first can hold them.
  TObjetSerialisable::GarantirMetaInfoClasse<TResultat>();
}

}  // namespace kc
