/*
 * Reads and writes parameter blocks of a network base: the inherited block part first, then the
 * parameter object through TFSPersistanceParametresBase. The backup and archive variant can also
 * keep the raw bytes its object was read from. Lire fills that copy, and a later Ecrire writes it
 * in place of the object's current state.
 */
#include "netbase/NetParametresBaseKC.h"

#include "core/settings/OptionsCommunProduits.h"
#include "model/BaseXiKC.h"
#include "model/ParametresBase.h"
#include "netbase/NetBase.h"

namespace kc {

TNetParametresBaseKC::TNetParametresBaseKC(TNetBaseTrans* base, std::string tag, TParametresBase* parametres)
    : TNetParametresBase(base, std::move(tag), parametres),
      FBaseXiKC(base ? base->BaseXi() : nullptr),
      FNetBaseKC(base) {}

const std::vector<TParametresBase*>& TNetParametresBaseKC::ParametresDeLaBase() const {
  static const std::vector<TParametresBase*> aucun;
  // The cast yields null for a null root as well as for one of another type, so both cases give
  // the shared empty list.
  const auto* racine = dynamic_cast<const TBaseXiKC*>(FBaseXiKC);
  return racine ? racine->ParametresEnregistres() : aucun;
}

TypeVersion TNetParametresBaseKC::VersionFichier() const {
  return FNetBaseKC ? FNetBaseKC->GetVersionFichier() : TypeVersion();
}

void TCustomNetParametresAuto::LireParametres(IFormatter* formateur) {
  if (TParametresBase* p = Parametres()) TFSPersistanceParametresBase::Classe()->Deserialiser(p->AsIInterface(), formateur);
}

void TCustomNetParametresAuto::EcrireParametres(IFormatter* formateur) {
  if (TParametresBase* p = Parametres()) TFSPersistanceParametresBase::Classe()->Serialiser(p->AsIInterface(), formateur);
}

void TCustomNetParametresAuto::Lire(IFormatter* formateur) {
  TNetParametresBase::Lire(formateur);
  LireParametres(formateur);
}

void TCustomNetParametresAuto::Ecrire(IFormatter* formateur) {
  TNetParametresBase::Ecrire(formateur);
  EcrireParametres(formateur);
}

void TCustomNetParametresSauvegardeArchivage::Lire(IFormatter* formateur) {
  TNetParametresBase::Lire(formateur);
  // Without this, a copy left from an earlier read would be written back by Ecrire.
  FCopie.clear();
  if (!OptionsCommunProduits().sauvegardeserveur.changementinterdit) {
    LireParametres(formateur);
    return;
  }
  // The bytes the parameter object took, read again from the stream.
  TStream* flux = formateur->GetFlux();
  const int64_t debut = flux->GetPosition();
  LireParametres(formateur);
  const int64_t fin = flux->GetPosition();
  if (fin <= debut) return;
  FCopie.resize(static_cast<size_t>(fin - debut));
  // Reading the span a second time also brings the stream back to fin, where LireParametres had
  // left it.
  flux->SetPosition(debut);
  flux->ReadBuffer(FCopie.data(), static_cast<int64_t>(FCopie.size()));
}

void TCustomNetParametresSauvegardeArchivage::Ecrire(IFormatter* formateur) {
  TNetParametresBase::Ecrire(formateur);
  // The copy decides here, not the option: it stays empty when the option was off or no byte was
  // read, and the object is then serialised.
  if (FCopie.empty()) {
    EcrireParametres(formateur);
    return;
  }
  if (formateur->EcrireOctets(FCopie.data(), static_cast<int32_t>(FCopie.size())) < 0) throw EWriteError();
}

}  // namespace kc
