// "MP" and the "PARAMBASE" datum.
#include "netbase/ParametresBaseNet.h"

#include "core/object/MetaInfo.h"
#include "core/stream/ExceptionsNet.h"
#include "core/text/Format.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {
// The fewest bytes one argument takes: its name's length, then the class
// name's length of the object.
constexpr int64_t kOctetsMinimumArgument = 8;
}  // namespace

TCommandeModificationParametreBase::TCommandeModificationParametreBase(
    TCustomNetDonnee* cible, std::string tag, int32_t operation, const std::vector<Intf<ICustomParametre>>& arguments)
    : TCommandeModification(true),
      FTag(std::move(tag)),
      FOperation(operation),
      FArguments(std::make_unique<TDictionnaireParametres>(arguments)) {
  SetCible(cible);
  // Without a target there is no object to take the name from, so it is set here to the same name
  // that TNetDonneeParametresBase gives itself.
  if (!cible) FNomCible = "PARAMBASE";
}

// The default constructor leaves the dictionary null, so it is created on first use. This is why
// the accessor is not const, and why callers can use the reference without a null test.
const TDictionnaireParametres& TCommandeModificationParametreBase::Arguments() {
  if (!FArguments) FArguments = std::make_unique<TDictionnaireParametres>();
  return *FArguments;
}

Intf<IMetaInfo> TCommandeModificationParametreBase::GetMetaInfoAlias() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D3580BD0-AD6B-4EFC-9406-D80C72135C16}"), "MP");
}

void TCommandeModificationParametreBase::DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
  TObjetSerialisable::DeclarerMetaInfoClasse(entree);
  DeclarerAliasCommande(entree, GetMetaInfoAlias().get());
}

// The order of the writes is the format: DeserialiserCommande must read the same fields in the
// same sequence, starting with the parent's part.
void TCommandeModificationParametreBase::SerialiserCommande(IFormatter* formateur,
                                                            TypeClasseFormatSerialisation format) {
  TCommandeModification::SerialiserCommande(formateur, format);
  const auto& arguments = Arguments().Parametres();
  formateur->EcrireString(FTag);
  formateur->EcrireInteger(FOperation);
  formateur->EcrireInteger(static_cast<int32_t>(arguments.size()));
  // The name is written apart from the object, and the reader puts it back with SetNom.
  for (const auto& [nom, argument] : arguments) {
    formateur->EcrireString(nom);
    if (formateur->EcrireObjet(argument.get(), TFSElements::Classe()) < 0) throw EWriteError();
  }
}

void TCommandeModificationParametreBase::DeserialiserCommande(IFormatter* formateur,
                                                              TypeClasseFormatSerialisation format) {
  TCommandeModification::DeserialiserCommande(formateur, format);
  if (!FArguments) FArguments = std::make_unique<TDictionnaireParametres>();
  int32_t nombre = 0;
  // The conditions run from left to right, so the tag, operation and count are read in the order
  // they were written. Each integer must yield exactly 4 bytes, which also refuses a truncated
  // stream.
  if (formateur->LireString(FTag) < 0 || formateur->LireInteger(FOperation) != 4 ||
      formateur->LireInteger(nombre) != 4)
    throw EReadError();
  // A count of 3 needs at least 24 bytes left, or the read stops before the loop starts. The
  // constant is 64-bit, so the product cannot overflow even for the largest count. A count of 0
  // skips the size test and leaves the loop empty.
  if (nombre < 0 || (nombre > 0 && !ControlerTailleLue(formateur, nombre * kOctetsMinimumArgument)))
    throw EReadError();
  for (int32_t i = 0; i < nombre; ++i) {
    std::string nom;
    if (formateur->LireString(nom) < 0) throw EReadError();
    Intf<IInterface> objet;
    if (formateur->LireObjet(TFSElements::Classe(), objet, &TCustomParametre::ClasseInfo()) < 0) throw EReadError();
    Intf<ICustomParametre> argument;
    // A null object is refused as well as one that is not a parameter, since SetNom is called on
    // it next.
    if (!objet || !Supports(objet, argument)) throw EReadError();
    argument->SetNom(nom);
    FArguments->Ajouter(argument.get());
  }
}

// --- "PARAMBASE"

TNetDonneeParametresBase::TNetDonneeParametresBase(TNetBaseTrans* base) : TCustomNetDonnee(base, "PARAMBASE") {}

void TNetDonneeParametresBase::AjouterNetParametresBase(TPossede<TNetParametresBase> bloc) {
  // Ownership of the block passes to the base's dictionary, where GetParametre looks it up.
  if (bloc) FBase->ParametresBase().AjouterNetParametresBase(std::move(bloc));
}

TNetParametresBase* TNetDonneeParametresBase::GetParametre(const std::string& tag) const {
  return FBase->ParametresBase().GetParametre(tag);
}

void TNetDonneeParametresBase::AppliquerCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) {
  // A command of another type is ignored, and `erreurs` stays as it was.
  auto* mp = dynamic_cast<TCommandeModificationParametreBase*>(&commande);
  if (!mp) return;
  TNetParametresBase* bloc = GetParametre(mp->Tag());
  if (!bloc) {
    erreurs = NouvelleErreur(Format("Paramètres de base \"%s\" inconnus : modification non appliquée", {mp->Tag()}));
    return;
  }
  // A block can be registered without a parameter object, so this is tested before the call below
  // dereferences it.
  if (!bloc->Parametres()) {
    erreurs = NouvelleErreur(
        Format("Paramètres de base \"%s\" sans objet de paramètres : modification non appliquée", {mp->Tag()}));
    return;
  }
  bloc->Parametres()->AppliquerModification(mp->Operation(), mp->Arguments());
}

TNetDonneeParametresBaseKC::TNetDonneeParametresBaseKC(TNetBaseTrans* base) : TNetDonneeParametresBase(base) {
  // The parent constructor passes on only the name, so this first version is set for the product's
  // datum alone.
  SetPremiereVersion(TypeVersion{7, 0, 0, 0});
}

void DeclarerCommandeParametresBase() {
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeModificationParametreBase>();
}

}  // namespace kc
