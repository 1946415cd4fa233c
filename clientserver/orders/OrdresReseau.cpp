/*
 * Turns network orders into bytes and back, and runs or sends them. A sender hands its order to a
 * behaviour, which looks on the interlocutor for the matching sending interface. The bytes name
 * the order's class, then hold its request or reply fields depending on the format used. The
 * receiving side rebuilds the order and runs it through ExecuterOrdre, which stores the result
 * that the reply then starts with. A reply of another class than the order sent is itself run as
 * an order, which is how a remote exception gets raised locally.
 */
#include "clientserver/orders/OrdresReseau.h"

#include "core/stream/BinaryFormatter.h"
#include "core/text/Format.h"
#include "platform/Casse.h"

namespace kc {

// ---- formats ----

TypeClasseFormatSerialisation TFSModeRequete::Classe() {
  // One shared instance for the whole process, built on the first call; the returned pointer stays
  // valid, so callers never free it.
  static const TFSModeRequete format;
  return &format;
}

void TFSModeRequete::Serialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSModeRequete> fs;
  if (Supports(objet, fs))
    fs->EcrireRequete(formateur);
  else
    TFSTout::Serialiser(objet, formateur);
}

void TFSModeRequete::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSModeRequete> fs;
  if (Supports(objet, fs))
    fs->LireRequete(formateur);
  else
    TFSTout::Deserialiser(objet, formateur);
}

TypeClasseFormatSerialisation TFSModeReponse::Classe() {
  static const TFSModeReponse format;
  return &format;
}

void TFSModeReponse::Serialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSModeReponse> fs;
  if (Supports(objet, fs))
    fs->EcrireReponse(formateur);
  else
    TFSTout::Serialiser(objet, formateur);
}

void TFSModeReponse::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  Intf<IFSModeReponse> fs;
  if (Supports(objet, fs))
    fs->LireReponse(formateur);
  else
    TFSTout::Deserialiser(objet, formateur);
}

// ---- behaviours ----

namespace {

// A null interlocutor and one that lacks the interface end in the same exception, so the
// behaviours can call through the returned reference without testing it.
template <class I>
Intf<I> InterfaceDeComportement(IInterface* interlocuteur, TOrdreReseau* ordre) {
  Intf<I> comportement;
  if (!interlocuteur || !Supports(interlocuteur, comportement))
    throw Exception(Format("Aucun interlocuteur ne sait envoyer l'ordre %s", {ordre->GetNomOrdre()}));
  return comportement;
}

}  // namespace

TClasseComportementCS TComportementSynchrone::Classe() {
  static const TComportementSynchrone comportement;
  return &comportement;
}

Intf<IResultat> TComportementSynchrone::Traiter(TOrdreReseau* ordre, IInterface* interlocuteur,
                                                int32_t autorisationsSpeciales) const {
  return InterfaceDeComportement<IComportementSynchrone>(interlocuteur, ordre)
      ->EnvoyerSynchrone(ordre, autorisationsSpeciales);
}

TClasseComportementCS TComportementAsynchrone::Classe() {
  static const TComportementAsynchrone comportement;
  return &comportement;
}

Intf<IResultat> TComportementAsynchrone::Traiter(TOrdreReseau* ordre, IInterface* interlocuteur,
                                                 int32_t autorisationsSpeciales) const {
  return InterfaceDeComportement<IComportementAsynchrone>(interlocuteur, ordre)
      ->EnvoyerAsynchrone(ordre, autorisationsSpeciales);
}

// ---- TOrdreReseau ----

void TOrdreReseau::EcrireReponse(IFormatter* formateur) {
  formateur->EcrireObjet(FResultat.get(), TFSTout::Classe());
}

// Reads the object first and clears FResultat before the conversion, so a result from an earlier
// reply cannot survive. A null object leaves FResultat null, which means success; an object
// without IResultat is a read error.
void TOrdreReseau::LireReponse(IFormatter* formateur) {
  Intf<IInterface> objet;
  formateur->LireObjet(TFSTout::Classe(), objet, &TResultat::ClasseInfo());
  FResultat = nullptr;
  if (objet && !Supports(objet.get(), FResultat)) throw EReadError();
}

void TOrdreReseau::Traiter(TClasseComportementCS comportement, int32_t autorisationsSpeciales,
                           Intf<IResultat>& resultat) {
  resultat = comportement->Traiter(this, FInterlocuteur.get(), autorisationsSpeciales);
}

// FResultat is set before ApresExecution so that the hook can already see it, and EcrireReponse
// later writes that field. When Executer raises, FResultat keeps its former value.
void TOrdreReseau::ExecuterOrdre(Intf<IResultat>& resultat) {
  AvantExecution();
  Executer(resultat);
  FResultat = resultat;
  ApresExecution();
}

void TOrdreReseau::DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
  Intf<IMetaInfoClasse> garde(entree);
  Intf<IAvecConteneur> instanciateur(Nouveau<TInstanciateurOrdreReseau>(entree->GetClasse()));
  entree->AjouterExtension(IInstanciateur::IID, instanciateur.get());
}

// Gives null when the class is unknown or has no factory.
TObjet* TInstanciateurOrdreReseau::Instancier() {
  return FClasse && FClasse->Fabrique ? FClasse->Fabrique(false) : nullptr;
}

// ---- requests ----

void TRequeteReseau::Traiter(TClasseComportementCS comportement, int32_t autorisationsSpeciales,
                             Intf<IResultat>& resultat) {
  Intf<IBaseDeDonnees> base;
  GetBaseDeDonnees(base);
  // Running in place ignores both the behaviour and the authorisations: even an asynchronous send
  // has finished when this returns. With no base, as GetBaseDeDonnees answers by default, the
  // request is sent.
  if (base && base->GetIndicateurA()) {
    ExecuterOrdre(resultat);
    return;
  }
  TOrdreReseau::Traiter(comportement, autorisationsSpeciales, resultat);
}

void TRequeteReseau::EcrireOctets(IFormatter* formateur, const std::string& octets) {
  // The length travels as an Int32, so the size is checked before the cast; 2147483648 bytes would
  // otherwise be written as a negative length.
  if (octets.size() > static_cast<size_t>(INT32_MAX)) throw EWriteError();
  const auto n = static_cast<int32_t>(octets.size());
  formateur->EcrireInteger(n);
  if (n > 0) formateur->EcrireOctets(octets.data(), n);
}

void TRequeteReseau::LireOctets(IFormatter* formateur, std::string& octets) {
  int32_t n = 0;
  if (formateur->LireInteger(n) < 0) throw EReadError();
  // The sign is tested first: a length of -1 turned into size_t would ask for an enormous
  // allocation. A length of 0 is valid and empties the string.
  if (n < 0 || !ControlerTailleLue(formateur, n)) throw EReadError();
  octets.resize(static_cast<size_t>(n));
  if (n > 0 && formateur->LireOctets(octets.data(), n) < 0) throw EReadError();
}

// ---- service invocation ----

void TOrdreInvocationService::EcrireReponse(IFormatter* formateur) {
  TRequeteReseau::EcrireReponse(formateur);
  EcrireOctets(formateur, FReponse);
}

void TOrdreInvocationService::LireReponse(IFormatter* formateur) {
  // The result object comes before the response block, in the same order as EcrireReponse writes
  // them; changing one side alone would shift the whole reading.
  TRequeteReseau::LireReponse(formateur);
  LireOctets(formateur, FReponse);
}

void TOrdreInvocationService::Executer(Intf<IResultat>& resultat) {
  resultat = nullptr;
  Intf<IInterlocuteurDistant> interlocuteur;
  if (!FInterlocuteur || !Supports(FInterlocuteur.get(), interlocuteur))
    throw Exception("Aucun interlocuteur distant pour exécuter l'appel de service");
  // The response is built in a local string, so FReponse keeps its old value if the call raises.
  // FRequete is handed over by reference and comes back emptied, so the order cannot be run twice
  // with the same block.
  std::string reponse;
  interlocuteur->TraiterRequete(FRequete, reponse);
  FReponse = std::move(reponse);
}

// ---- remote exception ----

TOrdreDeclencherException::TOrdreDeclencherException(Exception& exception) : TCommandeReseau(false) {
  FReponseAttendue = false;
  if (auto* serialisable = dynamic_cast<EExceptionSerialisable*>(&exception)) {
    // Only the pointer is kept: the caller's exception must outlive this order.
    FException = serialisable;
  } else {
    FException = Nouveau<EExceptionSerialisable>(exception.Message());
    FPossedee.reset(FException);
  }
}

TOrdreDeclencherException::~TOrdreDeclencherException() = default;

void TOrdreDeclencherException::EcrireRequete(IFormatter* formateur) {
  formateur->EcrireInstance(FException, TFSTout::Classe());
}

// The fields change only once the object read has proved to be of the right class, so a failed
// read leaves the previous exception in place. Moving the owner does not move the object, so the
// pointer taken before stays valid.
void TOrdreDeclencherException::Lire(IFormatter* formateur) {
  TPossede<TObjet> lu = formateur->LireInstance(TFSTout::Classe(), &EExceptionSerialisable::ClasseInfo());
  auto* exception = dynamic_cast<EExceptionSerialisable*>(lu.get());
  if (!exception) throw EReadError();
  FPossedee = std::move(lu);
  FException = exception;
}

void TOrdreDeclencherException::LireRequete(IFormatter* formateur) { Lire(formateur); }

void TOrdreDeclencherException::EcrireReponse(IFormatter* formateur) {
  TCommandeReseau::EcrireReponse(formateur);
  formateur->EcrireInstance(FException, TFSTout::Classe());
}

void TOrdreDeclencherException::LireReponse(IFormatter* formateur) {
  TCommandeReseau::LireReponse(formateur);
  Lire(formateur);
}

void TOrdreDeclencherException::Lever(Intf<IResultat>& resultat) {
  resultat = nullptr;
  // An order built by the reader's constructor and never filled has nothing to carry; it raises a
  // blank exception, so running this order never returns normally.
  if (!FException) throw EExceptionSerialisable();
  FException->Lever();
  throw *FException;  // not reached: Lever raises
}

void TOrdreDeclencherException::Executer(Intf<IResultat>& resultat) { Lever(resultat); }

void TOrdreDeclencherException::TraiterReponse(Intf<IResultat>& resultat) { Lever(resultat); }

// ---- the bytes of requests and replies ----

namespace {

// The formatter works on the caller's stream through a pointer, so the stream must be declared
// before it and outlive it.
TPossede<TBinaryFormatter> Formateur(TMemoryStream& flux, IInterface* contexte) {
  TPossede<TBinaryFormatter> formateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  formateur->SetContexte(contexte);
  return formateur;
}

std::vector<uint8_t> Contenu(const TMemoryStream& flux) {
  const std::string_view octets = flux.Octets();
  return {octets.begin(), octets.end()};
}

// Passes ownership from the general object to the order. The release comes after the check, so an
// object of the wrong class is still freed when the error is raised. Null goes through as null.
TPossede<TOrdreReseau> EnOrdre(TPossede<TObjet> objet) {
  auto* ordre = dynamic_cast<TOrdreReseau*>(objet.get());
  if (objet && !ordre) throw EReadError();
  objet.release();
  return TPossede<TOrdreReseau>(ordre);
}

}  // namespace

std::vector<uint8_t> EcrireRequeteOrdre(TOrdreReseau& ordre, bool reponseAttendue, IInterface* contexte) {
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> formateur = Formateur(flux, contexte);
    // The flag precedes the order; LireRequeteOrdre reads them in this sequence.
    formateur->EcrireBoolean(reponseAttendue);
    formateur->EcrireInstance(&ordre, TFSModeRequete::Classe());
  }
  return Contenu(flux);
}

TPossede<TOrdreReseau> LireRequeteOrdre(const uint8_t* octets, size_t taille, bool& reponseAttendue,
                                        IInterface* contexte) {
  // A null pointer is read as zero bytes, whatever taille says.
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets), octets ? taille : 0));
  TPossede<TBinaryFormatter> formateur = Formateur(flux, contexte);
  formateur->LireBoolean(reponseAttendue);
  return EnOrdre(formateur->LireInstance(TFSModeRequete::Classe(), &TOrdreReseau::ClasseInfo()));
}

std::vector<uint8_t> EcrireReponseOrdre(TOrdreReseau& ordre, IInterface* contexte) {
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> formateur = Formateur(flux, contexte);
    formateur->EcrireInstance(&ordre, TFSModeReponse::Classe());
  }
  return Contenu(flux);
}

void LireReponseOrdre(TOrdreReseau& ordre, const uint8_t* octets, size_t taille, IInterface* contexte) {
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets), octets ? taille : 0));
  TPossede<TBinaryFormatter> formateur = Formateur(flux, contexte);
  std::string nom;
  formateur->LireString(nom);
  // Reading the name has consumed it, so LireReponse starts right at the result object. The
  // comparison ignores ASCII case: "TORDREINVOCATIONSERVICE" matches TOrdreInvocationService.
  if (platform::MajusculesAscii(nom) == platform::MajusculesAscii(ordre.ClassName())) {
    ordre.LireReponse(formateur.get());
    return;
  }
  // Goes back to the start because LireInstance reads the class name again for itself.
  flux.SetPosition(0);
  TPossede<TOrdreReseau> reponse;
  try {
    reponse = EnOrdre(formateur->LireInstance(TFSModeReponse::Classe(), &TOrdreReseau::ClasseInfo()));
  } catch (const Exception&) {
    // An unreadable reply and a null one both end in the message below, which names the class
    // received and the order sent.
    reponse = nullptr;
  }
  if (!reponse)
    throw Exception(Format("Réponse inattendue du serveur \"%0:s\" au lieu de \"%1:s\"", {nom, ordre.GetNomOrdre()}));
  Intf<IResultat> resultat;
  // Runs outside the try block, so an exception carried by the reply reaches the caller. Its
  // result is dropped and the order that was sent stays unchanged.
  reponse->ExecuterOrdre(resultat);
}

// ---- registrations ----

void InitialiserUnitesOrdresReseau() {
  TSingletonMetaInfo::GetMetaInfo(IFSModeReponse::IID, "IFSModeReponse");
  TSingletonMetaInfo::GetMetaInfo(IFSModeRequete::IID, "IFSModeRequete");
  // Only concrete orders are registered here; TRequeteReseau and TCommandeReseau leave Executer
  // abstract and cannot be built.
  TObjetSerialisable::GarantirMetaInfoClasse<TOrdreInvocationService>();
  TObjetSerialisable::GarantirMetaInfoClasse<TOrdreDeclencherException>();
}

}  // namespace kc
