/*
 * Keeps results as a tree, writes and reads that tree through a formatter, and wraps it in
 * exceptions. Parents and exceptions hold results through counted Intf references, so a tree lives
 * as long as something still points at its root. Serialisation runs down the class chain: each
 * level calls its base first and then handles its own data, and reading must follow the same order
 * as writing.
 */
#include "core/stream/Resultat.h"

namespace kc {

// TResultat

TResultat::TResultat(bool) : TImplemente(true) {}

// Lists each child just before its own descendants: with children B and C, and D under B, the
// answer is B, D, C. The tree must stay free of cycles, since the recursion ends only at results
// without children.
IResultats TResultat::GetTousLesResultats() {
  IResultats tous;
  for (const Intf<IResultat>& r : FResultats) {
    tous.push_back(r);
    IResultats dessous = r->GetTousLesResultats();
    tous.insert(tous.end(), dessous.begin(), dessous.end());
  }
  return tous;
}

std::unique_ptr<EResultat> TResultat::CreerException() {
  // The exception keeps this counted reference, so the result outlives the caller's own pointer to
  // it.
  Intf<IResultat> moi(static_cast<IResultat*>(this));
  if (EstAnnulation()) return std::make_unique<EResultatAnnulation>(moi);
  return std::make_unique<EResultat>(moi);
}

void TResultat::AjouterResultat(IResultat* resultat) {
  if (resultat) FResultats.emplace_back(resultat);
}

void TResultat::AjouterAuResultat(IResultat* parent) {
  if (parent) parent->AjouterResultat(static_cast<IResultat*>(this));
}

void TResultat::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireInteger(static_cast<int32_t>(FResultats.size()));
  for (const Intf<IResultat>& r : FResultats) formateur->EcrireObjet(r.get(), format);
}

void TResultat::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  int32_t nombre = 0;
  formateur->LireInteger(nombre);
  if (nombre <= 0) return;
  // Each sub-result takes at least the 4 bytes of its name's count.
  if (!ControlerTailleLue(formateur, int64_t(nombre) * 4)) return;
  // Reached only with a positive count that passed the size check; the product there is computed
  // in 64 bits because a large count times 4 would not fit in 32.
  for (int32_t i = 0; i < nombre; ++i) {
    Intf<IInterface> objet;
    formateur->LireObjet(format, objet, &TResultat::ClasseInfo());
    // An object that gives no IResultat is skipped, so fewer results may be added than the count
    // announced.
    Intf<IResultat> r = objet.Query<IResultat>();
    if (r) AjouterResultat(r.get());
  }
}

// TErreur_

void TErreur_::AjouterAuResultat(IResultat* parent) {
  // An error reaches IResultat both through TResultat and through IErreur; casting to IErreur says
  // which of the two the parent receives.
  if (parent) parent->AjouterResultat(static_cast<IErreur*>(this));
}

void TErreur_::RattacherAErreur(Intf<IResultat>& erreur, std::string_view message) {
  // Callers pass the same variable for a series of errors: the first call creates the parent,
  // later ones add to it and their message is ignored.
  if (!erreur) erreur = Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>(std::string(message))));
  erreur->AjouterResultat(static_cast<IErreur*>(this));
}

// TErreur

void TErreur::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur_::Serialiser(formateur, format);
  formateur->EcrireString(FMessage);
}

void TErreur::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur_::Deserialiser(formateur, format);
  // Read last because Serialiser writes the message after the sub-results.
  formateur->LireString(FMessage);
}

// EResultat

EResultat::EResultat(Intf<IResultat> resultat) : FResultat(std::move(resultat)) {
  if (FResultat) FMessage = FResultat->GetMessage();
}

// No count is taken for the pointer given out: _AddRef and _Release change nothing here, so it is
// valid only while the exception lives.
bool EResultat::ChercherInterface(const TGUID& iid, void** obj) {
  if (iid == IExceptionAvecResultat::IID) {
    *obj = static_cast<IExceptionAvecResultat*>(this);
    return true;
  }
  return EExceptionSerialisable::ChercherInterface(iid, obj);
}

void EResultat::AjouterResultatParent(IResultat* resultat) {
  if (!resultat) return;
  Intf<IResultat> parent(resultat);
  // The old result must go under the new parent before FResultat is overwritten, as that may drop
  // the last reference to it.
  if (FResultat) parent->AjouterResultat(FResultat.get());
  FResultat = parent;
  FMessage = FResultat->GetMessage();
}

void EResultat::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireObjet(FResultat.get(), format);
}

void EResultat::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  Intf<IInterface> objet;
  formateur->LireObjet(format, objet, &TResultat::ClasseInfo());
  if (!objet) {
    // Without a result, the message read by the base class stays.
    FResultat = nullptr;
    return;
  }
  if (Intf<IResultat> r = objet.Query<IResultat>()) {
    FResultat = r;
    FMessage = FResultat->GetMessage();
  }
}

void EResultat::DeclarerInstanciateur(IMetaInfoClasse* entree) {
  Intf<IMetaInfoClasse> garde(entree);
  // The instantiator is built for the class of this entry, so each declared class gets its own.
  Intf<IAvecConteneur> i(Nouveau<TInstanciateurEResultat>(entree->GetClasse()));
  entree->AjouterExtension(IInstanciateur::IID, i.get());
}

TObjet* TInstanciateurEResultat::Instancier() {
  return FClasse && FClasse->Fabrique ? FClasse->Fabrique(false) : nullptr;
}

}  // namespace kc
