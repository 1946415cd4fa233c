/*
 * Keeps a table of receivable order classes keyed by name, and carries one received order through
 * reading, hooks, execution and reply. ExecuterOrdreRecu drives the sequence: LireOrdreRecu builds
 * the order from the bytes, the order runs, and the reply is turned into bytes before the order is
 * freed. The class arrives already resolved in the argument; the table is consulted through
 * ClasseOrdreRecevable.
 */
#include "clientserver/orders/ReceptionOrdres.h"

#include <map>

#include "core/stream/BinaryFormatter.h"
#include "netbase/ExceptionsNet.h"
#include "platform/Casse.h"

namespace kc {

namespace {

std::map<std::string, TClasse>& Recevables() {
  // Built at the first call, so a declaration made during the static initialisation of another
  // unit finds a live map.
  static std::map<std::string, TClasse> m;
  return m;
}

}  // namespace

void DeclarerOrdreRecevable(TClasse classe) {
  if (classe) Recevables()[platform::MajusculesAscii(std::string(classe->Nom))] = classe;
}

void RetirerOrdreRecevable(TClasse classe) {
  if (classe) Recevables().erase(platform::MajusculesAscii(std::string(classe->Nom)));
}

TClasse ClasseOrdreRecevable(std::string_view nom) {
  auto it = Recevables().find(platform::MajusculesAscii(std::string(nom)));
  return it == Recevables().end() ? nullptr : it->second;
}

TPossede<TOrdreReseau> LireOrdreRecu(TClasse classe, const uint8_t* octets, size_t taille, IInterface* contexte,
                                     bool& reponseAttendue) {
  // Set before the first possible throw: a refused class or an unreadable block leaves true, and
  // ExecuterOrdreRecu then answers with the exception.
  reponseAttendue = true;
  if (!classe || !classe->HeriteDe(&TOrdreReseau::ClasseInfo())) throw EReadError();
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets), octets ? taille : 0));
  TPossede<TBinaryFormatter> formateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  formateur->SetContexte(contexte);
  formateur->LireBoolean(reponseAttendue);
  TPossede<TObjet> lu = formateur->LireInstance(TFSModeRequete::Classe(), classe);
  auto* o = dynamic_cast<TOrdreReseau*>(lu.get());
  if (!o || !o->InheritsFrom(classe)) throw EReadError();
  // Ownership moves once both checks have passed; until here a throw lets lu free the object.
  lu.release();
  return TPossede<TOrdreReseau>(o);
}

TReponseOrdre ReponseException(Exception& exception, IInterface* contexte) {
  TPossede<TOrdreDeclencherException> ordre(Nouveau<TOrdreDeclencherException>(exception));
  return {ordre->GetNomOrdre(), EcrireReponseOrdre(*ordre, contexte)};
}

TReponseOrdre EcrireReponseOuException(TOrdreReseau& ordre, IInterface* contexte) {
  try {
    return {ordre.GetNomOrdre(), EcrireReponseOrdre(ordre, contexte)};
  } catch (Exception& e) {
    return ReponseException(e, contexte);
  }
}

void ExecuterOrdreRecu(const TOrdreRecu& recu, const std::function<void(TOrdreReseau&)>& avant,
                       const std::function<void(TOrdreReseau&)>& apres,
                       const std::function<void(const TReponseOrdre&)>& repondre) {
  bool reponseAttendue = true;
  IInterface* contexte = recu.Interlocuteur ? recu.Interlocuteur->GetContexteSerialisation().get() : nullptr;
  TPossede<TOrdreReseau> ordre;
  try {
    ordre = LireOrdreRecu(recu.Classe, recu.Octets, recu.Taille, contexte, reponseAttendue);
    ordre->SetInterlocuteur(recu.Interlocuteur ? Intf<IInterface>(recu.Interlocuteur.get()) : nullptr);
    ordre->SetIdentConnexion(recu.IdentConnexion);
    if (avant) avant(*ordre);
    Intf<IResultat> resultat;
    try {
      ordre->ExecuterOrdre(resultat);
    } catch (...) {
      // The outer catch still receives the exception and builds the reply from it. A throw from
      // avant skips apres.
      if (apres) apres(*ordre);
      throw;
    }
    if (apres) apres(*ordre);
    if (!reponseAttendue) return;
    const TReponseOrdre reponse = EcrireReponseOuException(*ordre, contexte);
    // The reply holds its own bytes by now, so the order can go before repondre runs.
    ordre.reset();
    if (repondre) repondre(reponse);
  } catch (Exception& e) {
    ordre.reset();
    if (reponseAttendue && repondre) repondre(ReponseException(e, contexte));
    // Tested after the reply has been handed over; the bare throw raises the same exception object
    // again.
    if (dynamic_cast<IArretServeurNecessaire*>(&e)) throw;
  }
}

}  // namespace kc
