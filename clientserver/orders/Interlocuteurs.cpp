/*
 * Carries a service call to a peer and back as byte blocks. On the calling side InvoquerDistant
 * packs the call and EnvoyerRequete sends it inside an order; on the receiving side TraiterRequete
 * unpacks it, InvoquerLocal finds the proxy list and runs it, and the output or the exception
 * returns in a response block. One serialisation context serves both the calls run locally and the
 * exceptions written or read. The server variant also ties its proxies and idents to the life of
 * its connections, so they can vanish between two calls.
 */
#include "clientserver/orders/Interlocuteurs.h"

#include <cstring>

#include "clientserver/orders/InvocateurService.h"
#include "clientserver/transport/OctetsPetitBoutiste.h"
#include "core/stream/BinaryFormatter.h"
#include "core/text/Format.h"
#include "netbase/ExceptionsNet.h"

namespace kc {

// ---- blocks ----

namespace {

// Fields are written byte by byte, so the layout does not depend on the host's byte order: a D2 of
// 0x1234 goes out as 34 12. D4 is already a byte array and is copied as it stands.
void EcrireGuid(std::string& s, const TGUID& g) {
  uint8_t b[16];
  EcrireUInt32LE(b, g.D1);
  b[4] = static_cast<uint8_t>(g.D2);
  b[5] = static_cast<uint8_t>(g.D2 >> 8);
  b[6] = static_cast<uint8_t>(g.D3);
  b[7] = static_cast<uint8_t>(g.D3 >> 8);
  std::memcpy(b + 8, g.D4.data(), 8);
  s.append(reinterpret_cast<const char*>(b), 16);
}

// Reads 16 bytes without a bounds check; LireBlocRequete verifies the block's size before calling
// it.
TGUID LireGuid(const uint8_t* b) {
  TGUID g;
  g.D1 = LireUInt32LE(b);
  g.D2 = static_cast<uint16_t>(b[4] | (b[5] << 8));
  g.D3 = static_cast<uint16_t>(b[6] | (b[7] << 8));
  std::memcpy(g.D4.data(), b + 8, 8);
  return g;
}

// The cast keeps the bits, so -1 travels as FF FF FF FF and LireEntier gives -1 back. That is how
// a negative length can be recognised on reading.
void EcrireEntier(std::string& s, int32_t v) {
  uint8_t b[4];
  EcrireUInt32LE(b, static_cast<uint32_t>(v));
  s.append(reinterpret_cast<const char*>(b), 4);
}

int32_t LireEntier(const uint8_t* b) { return static_cast<int32_t>(LireUInt32LE(b)); }

const uint8_t* Octets(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

std::string EcrireBlocRequete(const TGUID& liste, const TGUID& service, int32_t indice, const std::string& parametres,
                              const std::string& annexes) {
  std::string bloc;
  // The header is 16 + 16 + 4 + 4 + 4 = 44 bytes. With 5 parameter bytes and 3 annex bytes the
  // block has 52: parameters start at 44 and annexes at 49.
  bloc.reserve(kTailleEnteteRequete + parametres.size() + annexes.size());
  EcrireGuid(bloc, liste);
  EcrireGuid(bloc, service);
  EcrireEntier(bloc, indice);
  EcrireEntier(bloc, static_cast<int32_t>(parametres.size()));
  EcrireEntier(bloc, static_cast<int32_t>(annexes.size()));
  bloc += parametres;
  bloc += annexes;
  return bloc;
}

bool LireBlocRequete(const std::string& bloc, TGUID& liste, TGUID& service, int32_t& indice, std::string& parametres,
                     std::string& annexes) {
  // The header must be complete before the lengths at offsets 36 and 40 are read.
  if (bloc.size() < kTailleEnteteRequete) return false;
  const uint8_t* b = Octets(bloc);
  const int32_t p = LireEntier(b + 36);
  const int32_t a = LireEntier(b + 40);
  if (p < 0 || a < 0) return false;
  const size_t reste = bloc.size() - kTailleEnteteRequete;
  // Testing p against the rest first keeps the subtraction from wrapping, and no sum of the two
  // lengths is formed that could overflow. A 52-byte block leaves 8: p = 5 requires a = 3, and p =
  // 9 is refused by the first test.
  if (static_cast<size_t>(p) > reste || static_cast<size_t>(a) != reste - static_cast<size_t>(p)) return false;
  // Outputs are assigned only once the checks have passed, so a refused block leaves the caller's
  // variables unchanged.
  liste = LireGuid(b);
  service = LireGuid(b + 16);
  indice = LireEntier(b + 32);
  parametres.assign(bloc, kTailleEnteteRequete, static_cast<size_t>(p));
  annexes.assign(bloc, kTailleEnteteRequete + static_cast<size_t>(p), static_cast<size_t>(a));
  return true;
}

std::string EcrireBlocReponse(const std::string& charge, bool exception) {
  std::string bloc;
  bloc.reserve(kTailleEnteteReponse + charge.size());
  EcrireEntier(bloc, static_cast<int32_t>(charge.size()));
  bloc.push_back(exception ? 1 : 0);
  bloc.append(3, '\0');
  bloc += charge;
  return bloc;
}

bool LireBlocReponse(const std::string& bloc, std::string& charge, bool& exception) {
  if (bloc.size() < kTailleEnteteReponse) return false;
  const uint8_t* b = Octets(bloc);
  const int32_t n = LireEntier(b);
  // The three filler bytes are not examined. A 10-byte block passes only with n = 2 and a flag of
  // 0 or 1.
  if (n < 0 || static_cast<size_t>(n) != bloc.size() - kTailleEnteteReponse || b[4] > 1) return false;
  exception = b[4] == 1;
  charge.assign(bloc, kTailleEnteteReponse, static_cast<size_t>(n));
  return true;
}

// ---- TInterlocuteur ----

TInterlocuteur::TInterlocuteur(uint32_t genre) : TObjetInterfacable(true), FGenre(genre) {}

TInterlocuteur::~TInterlocuteur() = default;

bool TInterlocuteur::ChercherInterface(const TGUID& iid, void** obj) {
  const int niveau = NiveauInterface();
  // A level opens its own interface and those above it in the chain: at level 1 the first two
  // identifiers match and the other two fall through to the base class. One pointer serves all
  // four because each interface derives singly from the previous one.
  if (iid == IInterlocuteur::IID || (niveau >= 1 && iid == IInterlocuteurDistant::IID) ||
      (niveau >= 2 && iid == IInterlocuteurReseau::IID) || (niveau >= 3 && iid == IInterlocuteurServeur::IID)) {
    *obj = static_cast<IInterlocuteurServeur*>(this);
    // The caller receives a counted reference and has to release it.
    _AddRef();
    return true;
  }
  return TObjetInterfacable::ChercherInterface(iid, obj);
}

TGestionnaireInvocateursMultiplesCS& TInterlocuteur::CreerGestionnaireInvocateursCS() {
  // An existing manager is kept, so pointers already handed out stay valid.
  if (!FGestionnaireInvocateursCS) FGestionnaireInvocateursCS = std::make_unique<TGestionnaireInvocateursMultiplesCS>();
  return *FGestionnaireInvocateursCS;
}

void TInterlocuteur::AjouterListeProxies(TListeProxiesServicesInvocables* liste) {
  if (!liste) return;
  // The map does not own the list: it has to be withdrawn before it is destroyed. On a duplicate,
  // emplace leaves the first list in place.
  if (!FListesProxiesLocales.emplace(liste->IdentifiantReseau(), liste).second)
    throw Exception(Format("Liste proxies déjà publiée %s", {liste->IdentifiantReseau().ToString()}));
}

void TInterlocuteur::RetirerListeProxies(TListeProxiesServicesInvocables* liste) {
  if (liste) FListesProxiesLocales.erase(liste->IdentifiantReseau());
}

void TInterlocuteur::InvoquerLocal(const TGUID& liste, const TGUID& service, std::string& reponse,
                                   const std::string& annexes, const std::string& parametres, int32_t indice) {
  // The two reserved identifiers are tested before the map, so a local list published under one of
  // them would not be reached.
  if (liste == kIdentifiantListeNotifications) {
    if (!FGestionnaireInvocateursCS) throw Exception(Format("Liste proxies non recensée %s", {liste.ToString()}));
    reponse = FGestionnaireInvocateursCS->InvoquerViaProxy(service, indice, FContexteSerialisation, parametres, annexes);
    return;
  }
  TListeProxiesServicesInvocables* l = nullptr;
  if (liste == kIdentifiantListePrincipale) {
    // The member is read directly because GetListeProxies, in a server interlocutor, could start a
    // fetch from the peer while that peer's own call is being run.
    l = FListeProxies.get();
  } else if (auto it = FListesProxiesLocales.find(liste); it != FListesProxiesLocales.end()) {
    l = it->second;
  }
  if (!l) throw Exception(Format("Liste proxies non recensée %s", {liste.ToString()}));
  reponse = l->InvoquerViaProxy(service, indice, FContexteSerialisation, parametres, annexes);
}

void TInterlocuteur::EnvoyerRequete(std::string&, int32_t, std::string&, bool) {
  throw Exception("Interlocuteur sans envoi de requête");
}

void TInterlocuteur::TraiterRequete(std::string&, std::string&) {
  throw Exception("Interlocuteur sans traitement de requête");
}

// ---- TInterlocuteurDistant ----

void TInterlocuteurDistant::InvoquerDistant(const TGUID& liste, const TGUID& service, std::string& reponse,
                                            bool asynchrone, int32_t autorisations, std::string& annexes,
                                            std::string& parametres, int32_t indice) {
  std::string requete = EcrireBlocRequete(liste, service, indice, parametres, annexes);
  // The block holds its own copy of both texts, so they can be released before the wait for the
  // reply.
  parametres.clear();
  annexes.clear();
  std::string bloc;
  EnvoyerRequete(requete, autorisations, bloc, asynchrone);
  reponse.clear();
  // Nothing has come back to check in this case; bloc is still empty and would fail the reading
  // below.
  if (asynchrone) return;
  bool exception = false;
  if (!LireBlocReponse(bloc, reponse, exception)) throw Exception(kMsgReponseIncorrecte);
  if (!exception) return;
  TPossede<TObjet> lu;
  try {
    // The stream is built over a view of reponse, which must therefore stay unchanged until the
    // object has been read.
    TMemoryStream flux(TMemoryStream::Vue, std::string_view(reponse));
    TPossede<TBinaryFormatter> formateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    formateur->SetContexte(FContexteSerialisation.get());
    lu = formateur->LireInstance(TFSTout::Classe(), &EExceptionSerialisable::ClasseInfo());
  } catch (const Exception&) {
    // A failed read is handled like an object of the wrong class: the cast below gives null, and
    // the caller gets the malformed-response error.
    lu = nullptr;
  }
  if (!dynamic_cast<EExceptionSerialisable*>(lu.get())) throw Exception(kMsgReponseIncorrecte);
  // Keeps the serialised bytes from being left in the caller's output when the exception is
  // raised.
  reponse.clear();
  LeverExceptionLue(lu);
  throw Exception(kMsgReponseIncorrecte);  // not reached: the exception was raised
}

void TInterlocuteurDistant::TraiterRequete(std::string& requete, std::string& reponse) {
  TGUID liste, service;
  int32_t indice = 0;
  std::string parametres, annexes;
  // Raised outside the try, so a malformed request gets no response block; the caller of this
  // method has to deal with it.
  if (!LireBlocRequete(requete, liste, service, indice, parametres, annexes)) throw Exception(kMsgRequeteIncorrecte);
  requete.clear();
  std::string charge;
  try {
    // Only Exception and its descendants are turned into a response block; anything else thrown
    // here leaves the method.
    InvoquerLocal(liste, service, charge, annexes, parametres, indice);
  } catch (Exception& e) {
    // The bare throw passes on the original object with its class, and reponse has not been
    // touched yet.
    if (dynamic_cast<IArretServeurNecessaire*>(&e)) throw;
    TPossede<TObjet> copie;
    // An exception that is already serialisable is written as it is and stays owned by the
    // handler. Only the substitute built from the message belongs to copie.
    EExceptionSerialisable* serialisable = dynamic_cast<EExceptionSerialisable*>(&e);
    if (!serialisable) {
      serialisable = Nouveau<EExceptionSerialisable>(e.Message());
      copie.reset(serialisable);
    }
    TMemoryStream flux;
    {
      TPossede<TBinaryFormatter> formateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
      formateur->SetContexte(FContexteSerialisation.get());
      formateur->EcrireInstance(serialisable, TFSTout::Classe());
    }
    reponse = EcrireBlocReponse(std::string(flux.Octets()), true);
    return;
  }
  reponse = EcrireBlocReponse(charge, false);
}

// ---- TInterlocuteurReseau ----

bool TInterlocuteurReseau::ChercherInterface(const TGUID& iid, void** obj) {
  // The two behaviour interfaces lie outside the interlocutor chain, so each needs its own cast to
  // give a pointer to the right base.
  if (iid == IComportementSynchrone::IID) {
    *obj = static_cast<IComportementSynchrone*>(this);
    _AddRef();
    return true;
  }
  if (iid == IComportementAsynchrone::IID) {
    *obj = static_cast<IComportementAsynchrone*>(this);
    _AddRef();
    return true;
  }
  return TInterlocuteurDistant::ChercherInterface(iid, obj);
}

void TInterlocuteurReseau::EnvoyerRequete(std::string& requete, int32_t autorisations, std::string& reponse,
                                          bool asynchrone) {
  TPossede<TOrdreInvocationService> ordre(Nouveau<TOrdreInvocationService>());
  ordre->SetInterlocuteur(Intf<IInterface>(static_cast<IInterlocuteur*>(this)));
  ordre->FRequete = std::move(requete);
  // A moved-from string has unspecified contents; clearing it makes the emptiness certain.
  requete.clear();
  Intf<IResultat> resultat;
  reponse.clear();
  if (asynchrone) {
    // An order that expects a reply would have to live until that reply. With none expected, it
    // can be destroyed as soon as the sending call returns.
    ordre->SetReponseAttendue(false);
    resultat = EnvoyerAsynchrone(ordre.get(), autorisations);
  } else {
    ordre->SetReponseAttendue(true);
    resultat = EnvoyerSynchrone(ordre.get(), autorisations);
    // Taken before the order is destroyed, even if a result is about to be raised.
    reponse = std::move(ordre->FReponse);
  }
  // The order keeps this interlocutor: it goes before the result is raised.
  ordre.reset();
  // A null result means the sending succeeded.
  if (resultat) resultat->CreerException()->Lever();
}

Intf<IResultat> TInterlocuteurReseau::Envoyer(TOrdreReseau* ordre, int32_t autorisations, bool synchrone) {
  Intf<ICommuniquantReseau> c = GetCommuniquant();
  // A closed connection is reported as a result, not thrown here; EnvoyerRequete turns it into an
  // exception, while direct callers of EnvoyerSynchrone or EnvoyerAsynchrone must look at what
  // they get.
  if (!c || !c->TcpActif()) return Erreur(kMsgConnexionClose);
  Intf<IResultat> resultat;
  if (synchrone)
    c->EnvoyerOrdreSynchrone(FProtocole, GetInfosEchange(), resultat, autorisations, ordre);
  else
    c->EnvoyerOrdreAsynchrone(FProtocole, GetInfosEchange(), resultat, autorisations, ordre);
  return resultat;
}

Intf<IResultat> TInterlocuteurReseau::EnvoyerSynchrone(TOrdreReseau* ordre, int32_t autorisations) {
  return Envoyer(ordre, autorisations, true);
}

Intf<IResultat> TInterlocuteurReseau::EnvoyerAsynchrone(TOrdreReseau* ordre, int32_t autorisations) {
  return Envoyer(ordre, autorisations, false);
}

bool TInterlocuteurReseau::EstConnecte() {
  Intf<ICommuniquantReseau> c = GetCommuniquant();
  if (!c) return false;
  return FProtocole == UDP ? c->UdpActif() : c->TcpActif();
}

Intf<IInterlocuteur> CreerInterlocuteurClientUnique(uint32_t genre, Intf<ICommuniquantReseau> communiquant,
                                                    TypeDefinitionProtocole protocole, int32_t identConnexion) {
  return Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(
      Nouveau<TInterlocuteurClientUnique>(genre, std::move(communiquant), protocole, identConnexion)));
}

// ---- TInterlocuteurServeur ----

TInterlocuteurServeur::TInterlocuteurServeur(uint32_t genre, std::vector<Intf<ICommuniquantReseau>> communiquants,
                                             int32_t autorisationsSupplementaires)
    : TInterlocuteurReseau(genre, TCP), FCommuniquants(std::move(communiquants)),
      FAutorisationsSupplementaires(autorisationsSupplementaires) {
  // The handlers carry a plain pointer to this object, so the destructor must remove exactly the
  // same pairs. Null connections are skipped in both places.
  for (auto& c : FCommuniquants) {
    if (!c) continue;
    TGestionnaireInvocateursMultiples* g = c->GetGestionnaireInvocateurs();
    g->GetInvocateurDe<TEvenementDeconnexionServeur>()->Ajouter({this, &TInterlocuteurServeur::SurDeconnexion});
    g->GetInvocateurDe<TEvenementIdentConnexionAttribue>()->Ajouter({this, &TInterlocuteurServeur::SurIdentConnexion});
  }
  // Must exist before the first GetListeProxies, which passes it to the fetch.
  CreerGestionnaireInvocateursCS();
}

TInterlocuteurServeur::~TInterlocuteurServeur() {
  // Unsubscribing comes first, so that no later event of these connections calls into an object
  // being destroyed.
  for (auto& c : FCommuniquants) {
    if (!c) continue;
    TGestionnaireInvocateursMultiples* g = c->GetGestionnaireInvocateurs();
    g->GetInvocateurDe<TEvenementDeconnexionServeur>()->Retirer({this, &TInterlocuteurServeur::SurDeconnexion});
    g->GetInvocateurDe<TEvenementIdentConnexionAttribue>()->Retirer({this, &TInterlocuteurServeur::SurIdentConnexion});
  }
  // The proxies hold invokers that hold this object: gone with it.
  if (FListeProxies) FListeProxies->Vider();
}

void TInterlocuteurServeur::SurDeconnexion(bool, int32_t, int32_t) {
  // The notification proxies go but their manager stays, ready for the next fetch. The arguments
  // are not used: a disconnection on any of the connections has this effect.
  if (FGestionnaireInvocateursCS) FGestionnaireInvocateursCS->ViderListeProxies();
  // The proxies' invokers keep this interlocutor: the list is emptied before
  // it goes, so that no cycle remains.
  std::unique_ptr<TListeProxiesServicesInvocables> liste = std::move(FListeProxies);
  // The member is already null, so code that runs during the emptying sees no main list instead of
  // a half-emptied one.
  if (liste) liste->Vider();
  FIdentConnexion = 0;
  FIdentServeur = 0;
}

void TInterlocuteurServeur::SurIdentConnexion(int32_t identLocal, int32_t identDirect, int32_t identServeurDonnees,
                                              int32_t identControleur) {
  // An event with a non-zero local ident changes nothing.
  if (identLocal != 0) return;
  FIdentConnexion = identDirect;
  // The event (0, 12, 3, 7) sets the connection ident to 12, and the server ident to 3 for kind 1
  // or to 7 for kind 4. Any other kind keeps its server ident.
  if (FGenre == 1 || FGenre == 16)
    FIdentServeur = identServeurDonnees;
  else if (FGenre == 2 || FGenre == 4 || FGenre == 8)
    FIdentServeur = identControleur;
}

Intf<ICommuniquantReseau> TInterlocuteurServeur::GetCommuniquant() {
  // The choice is made anew on each call, in the order of the vector: if the first connection is
  // down the second serves, until the first is active again.
  for (auto& c : FCommuniquants)
    if (c && c->TcpActif()) return c;
  return nullptr;
}

TListeProxiesServicesInvocables* TInterlocuteurServeur::GetListeProxies() {
  if (FListeProxies) return FListeProxies.get();
  // This null is not remembered, so a later call tries again once a connection is up.
  if (!GetCommuniquant()) return nullptr;
  // The list is filled in a local variable and stored only when complete; a failed fetch leaves
  // the member null and the next call starts over.
  auto liste = std::make_unique<TListeProxiesServicesInvocables>();
  try {
    auto* invocateur = Nouveau<TNetInvocateurService>(Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(this)),
                                                      0x7FFFFFFF, kIdentifiantListePrincipale);
    // From here the invoker is counted, so it is released if a later step raises.
    Intf<IInvocateurService> i(static_cast<IInvocateurService*>(invocateur));
    i->SetAutorisationsSupplementaires(FAutorisationsSupplementaires);
    RecupererProxiesDistants(*liste, i, FGestionnaireInvocateursCS.get());
  } catch (const std::exception&) {
    // Proxies fetched before the failure may hold invokers that keep this interlocutor; emptying
    // the list cuts those links.
    liste->Vider();
    return nullptr;
  }
  FListeProxies = std::move(liste);
  return FListeProxies.get();
}

void CreerInterlocuteurServeur(uint32_t genre, std::vector<Intf<ICommuniquantReseau>> communiquants,
                               Intf<IInterlocuteur>& interlocuteur, int32_t autorisationsSupplementaires) {
  interlocuteur = Intf<IInterlocuteur>(static_cast<IInterlocuteur*>(
      Nouveau<TInterlocuteurServeur>(genre, std::move(communiquants), autorisationsSupplementaires)));
}

}  // namespace kc
