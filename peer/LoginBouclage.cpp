/*
 * Answers the login commands of a connection from a state kept per connection number.
 * Identification finds the account by trying each one's key on the challenge, and authentication
 * then checks the client's block against the bytes sent and settles the stream key. Login succeeds
 * only after both, and logout clears the account and the flags. The steps must come in that order,
 * because each reads what the previous one stored.
 */
#include "peer/LoginBouclage.h"

#include <cstring>

#include "clientserver/session/LoginClient.h"
#include "clientserver/transport/ChiffreurClientServeur.h"
#include "core/text/Format.h"
#include "platform/Chiffrement.h"

namespace kc {

namespace {

// The constructor picks these by index, so the order must match its four hooks; the destructor
// walks the same array to remove them.
const char* const kClasses[] = {"TDemanderIdentification", "TDemanderAuthentification", "TSeLoguer", "TSeDeloguer"};

// This key needs no password, which lets the server recognise an account before the client has
// proved anything.
TChiffreurClientServeur ChiffreurLogins(const TCompteBouclage& c) {
  return TChiffreurClientServeur(LoginBouclage(c.Login), LoginBouclage(c.LoginEtendu));
}

// Both sides can build this key only with the passwords and the same comparison modes, hence the
// modes sent back at identification.
TChiffreurClientServeur ChiffreurComplet(const TCompteBouclage& c) {
  return TChiffreurClientServeur(LoginBouclage(c.Login), MotDePasseBouclage(c.MotDePasse, c.ModeMotDePasse),
                                 LoginBouclage(c.LoginEtendu),
                                 MotDePasseBouclage(c.MotDePasseEtendu, c.ModeMotDePasseEtendu));
}

std::string Chaine(const std::vector<uint8_t>& octets) { return std::string(octets.begin(), octets.end()); }

}  // namespace

TypeLoginChiffre LoginBouclage(const std::string& enClair) {
  TypeLoginChiffre login;
  login.SetValeurEnClair(enClair);
  return login;
}

TypeMotDePasseChiffre MotDePasseBouclage(const std::string& enClair, uint32_t mode) {
  TypeMotDePasseChiffre motDePasse;
  motDePasse.SetValeurEnClair(enClair);
  motDePasse.FModeComparaison = mode;
  return motDePasse;
}

std::string TexteAleatoire(size_t n) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string texte(n, ' ');
  // The bound is the array size less its terminating zero, 62 characters, so no zero byte is drawn
  // into the text.
  for (char& c : texte) c = kAlphabet[platform::TirageUniforme(sizeof kAlphabet - 1)];
  return texte;
}

// The hooks capture this object, so it must not be copied or moved, and the server must outlive
// it.
TLoginBouclage::TLoginBouclage(TServeurDonneesBouclage& serveur) : FServeur(serveur) {
  // Each outcome of the two steps goes to the server's blacklisting.
  FServeur.DefinirCrochet(kClasses[0], [this](TOrdreReseau& o, int32_t c) {
    // The step runs first because its result is read back from the order just below.
    const TSuiteOrdre suite = Identification(o, c);
    const auto resultat = dynamic_cast<TDemanderIdentification&>(o).Resultat;
    FServeur.EnregistrerResultatEvenement("Identification", c, resultat != LoginOk,
                                          Format("résultat %d", {static_cast<int>(resultat)}));
    return suite;
  });
  FServeur.DefinirCrochet(kClasses[1], [this](TOrdreReseau& o, int32_t c) {
    const TSuiteOrdre suite = Authentification(o, c);
    const auto resultat = dynamic_cast<TDemanderAuthentification&>(o).Resultat;
    FServeur.EnregistrerResultatEvenement("Authentification", c, resultat != LoginOk,
                                          Format("résultat %d", {static_cast<int>(resultat)}));
    return suite;
  });
  FServeur.DefinirCrochet(kClasses[2], [this](TOrdreReseau& o, int32_t c) { return Login(o, c); });
  FServeur.DefinirCrochet(kClasses[3], [this](TOrdreReseau& o, int32_t c) { return Delogin(o, c); });
}

TLoginBouclage::~TLoginBouclage() {
  for (const char* classe : kClasses) FServeur.DefinirCrochet(classe, nullptr);
}

std::string TLoginBouclage::CleFlux(int32_t ident) const {
  // A key set by hand wins for any connection, even one that has not authenticated.
  if (!FCle.empty()) return FCle;
  auto it = FEtats.find(ident);
  return it == FEtats.end() ? std::string() : it->second.Cle;
}

// The pointer aims into the connection's state: a later identification or logout on that
// connection invalidates it, so it should not be kept.
const TCompteBouclage* TLoginBouclage::CompteLogue(int32_t ident) const {
  auto it = FEtats.find(ident);
  return it == FEtats.end() || !it->second.Logue || !it->second.Compte ? nullptr : &*it->second.Compte;
}

void TLoginBouclage::Noter(const std::string& ligne) const {
  if (Journal) Journal(ligne);
}

std::vector<std::string> TLoginBouclage::Etapes(int32_t ident) const {
  auto it = FEtats.find(ident);
  return it == FEtats.end() ? std::vector<std::string>{} : it->second.Etapes;
}

size_t TLoginBouclage::TailleChallenge(int32_t ident) const {
  auto it = FEtats.find(ident);
  return it == FEtats.end() ? 0 : it->second.TailleChallenge;
}

size_t TLoginBouclage::TailleBlocAuthentification(int32_t ident) const {
  auto it = FEtats.find(ident);
  return it == FEtats.end() ? 0 : it->second.TailleBloc;
}

TSuiteOrdre TLoginBouclage::Identification(TOrdreReseau& ordre, int32_t ident) {
  auto& d = dynamic_cast<TDemanderIdentification&>(ordre);
  TEtat& etat = FEtats[ident];
  etat.Etapes.push_back("identification");
  etat.TailleChallenge = d.Challenge.size();
  // Starting again drops the previous account and both flags, so an earlier authentication cannot
  // serve for another account.
  etat.Compte.reset();
  etat.Authentifie = etat.Logue = false;
  d.Resultat = LoginInconnu;
  d.Reponse.clear();
  // Works on a copy with the added accounts first. The search stops at the first match, so an
  // added account hides one from the source with the same logins.
  std::vector<TCompteBouclage> comptes = FComptes;
  if (SourceComptes) {
    std::vector<TCompteBouclage> autres = SourceComptes();
    comptes.insert(comptes.end(), autres.begin(), autres.end());
  }
  for (const TCompteBouclage& compte : comptes) {
    uint8_t challenge[16];
    try {
      // The size is checked before deciphering because the target holds exactly 16 bytes. A wrong
      // size, a failed deciphering or a cipher exception all mean that this account does not
      // match, and the next one is tried.
      if (TChiffreurClientServeur::TailleApresDechiffrement(d.Challenge.data(), d.Challenge.size()) != 16 ||
          !ChiffreurLogins(compte).TryDechiffrer(d.Challenge.data(), d.Challenge.size(), challenge, 16))
        continue;
    } catch (const EExceptionChiffrement&) {
      continue;
    }
    // Copied into the state, since the list searched is local and disappears on return.
    etat.Compte = compte;
    // Kept for authentication, where these bytes name the places to check in the client's block.
    std::memcpy(etat.Challenge, challenge, sizeof challenge);
    GenererChallenge(etat.OctetsServeur);
    d.GenreUtilisateur = compte.GenreUtilisateur;
    d.IdentUtilisateur = compte.IdentUtilisateur;
    d.IdentEtendu = compte.IdentEtendu;
    d.ModeComparaisonMotDePasse = compte.ModeMotDePasse;
    d.ModeComparaisonMotDePasseEtendu = compte.ModeMotDePasseEtendu;
    d.Resultat = ResultatIdentificationForce;
    // Enciphered with the password key, so only a client that knows the passwords can recover the
    // 16 bytes. Under a forced refusal the response stays empty.
    if (d.Resultat == LoginOk && !ReponseIdentificationVide)
      d.Reponse = Chaine(ChiffreurComplet(compte).Chiffrer(etat.OctetsServeur, 16));
    break;
  }
  Noter(Format("#%d identification : %d", {ident, static_cast<int>(d.Resultat)}));
  return TSuiteOrdre::Repondre;
}

TSuiteOrdre TLoginBouclage::Authentification(TOrdreReseau& ordre, int32_t ident) {
  auto& d = dynamic_cast<TDemanderAuthentification&>(ordre);
  TEtat& etat = FEtats[ident];
  etat.Etapes.push_back("authentification");
  etat.TailleBloc = d.Bloc.size();
  // Failure is set beforehand, so every early return below answers a wrong password and leaves the
  // connection unauthenticated.
  d.Resultat = MotDePasseIncorrect;
  d.Reponse.clear();
  etat.Authentifie = false;
  // No account means that identification was skipped or failed, or that a logout followed it;
  // there is then no key to try.
  if (!etat.Compte) return TSuiteOrdre::Repondre;
  const TChiffreurClientServeur chiffreur = ChiffreurComplet(*etat.Compte);
  uint8_t bloc[48];
  try {
    if (TChiffreurClientServeur::TailleApresDechiffrement(d.Bloc.data(), d.Bloc.size()) != 48 ||
        !chiffreur.TryDechiffrer(d.Bloc.data(), d.Bloc.size(), bloc, 48))
      return TSuiteOrdre::Repondre;
  } catch (const EExceptionChiffrement&) {
    return TSuiteOrdre::Repondre;
  }
  // The low five bits of each challenge byte give a place from 0 to 31, within the 48-byte block.
  // For instance, a first challenge byte of 69 gives 69 & 31 = 5, so bloc[5] must equal
  // OctetsServeur[0].
  for (int i = 0; i < 16; ++i)
    if (bloc[etat.Challenge[i] & 31] != etat.OctetsServeur[i]) return TSuiteOrdre::Repondre;
  // Stored in the state so that CleFlux reports the key drawn for this connection.
  etat.Cle = FCle.empty() ? TexteAleatoire(40) : FCle;
  const std::string& cle = etat.Cle;
  const std::vector<uint8_t> enregistrement =
      EnregistrementCleForce.empty() ? EcrireCleFlux(TypeChaineCourte60(cle)) : EnregistrementCleForce;
  d.Resultat = LoginOk;
  etat.Authentifie = true;
  d.Reponse = Chaine(chiffreur.Chiffrer(enregistrement.data(), static_cast<int32_t>(enregistrement.size())));
  // The reply itself must leave in the current format, since the client learns the key from it.
  // With a forced record no switch is made, as those bytes need not carry this key.
  if (EnregistrementCleForce.empty()) FServeur.BasculerFormat2ApresReponse(ident, "TDemanderAuthentification", cle);
  Noter(Format("#%d authentification de %s", {ident, etat.Compte->Login}));
  return TSuiteOrdre::Repondre;
}

TSuiteOrdre TLoginBouclage::Login(TOrdreReseau& ordre, int32_t ident) {
  auto& d = dynamic_cast<TSeLoguer&>(ordre);
  TEtat& etat = FEtats[ident];
  etat.Etapes.push_back("login");
  // Only an authenticated connection logs in.
  d.Resultat = etat.Compte && etat.Authentifie ? etat.Compte->ResultatLogin : LoginInconnu;
  // A refused login never carries the account's status, whatever the account holds.
  d.StatutObtenu = etat.Compte && d.Resultat == LoginOk ? etat.Compte->StatutObtenu : NonAutorise;
  etat.Logue = d.Resultat == LoginOk;
  // The server may no longer know the connection, hence the null test; the state here is updated
  // either way.
  if (TConnexionBouclage* c = FServeur.Connexion(ident)) c->Loguee = etat.Logue;
  Noter(Format("#%d login : %d", {ident, static_cast<int>(d.Resultat)}));
  return TSuiteOrdre::Repondre;
}

TSuiteOrdre TLoginBouclage::Delogin(TOrdreReseau&, int32_t ident) {
  TEtat& etat = FEtats[ident];
  etat.Etapes.push_back("delogin");
  // Logged before the reset below, which would lose the login; "?" stands for a connection with no
  // account.
  Noter(Format("#%d logout de %s", {ident, etat.Compte ? etat.Compte->Login : std::string("?")}));
  etat.Compte.reset();
  etat.Authentifie = etat.Logue = false;
  if (TConnexionBouclage* c = FServeur.Connexion(ident)) c->Loguee = false;
  // Deferred like the switch at authentication, so the logout reply still leaves in the format in
  // use.
  FServeur.BasculerFormat1ApresReponse(ident, "TSeDeloguer");
  return TSuiteOrdre::Repondre;
}

}  // namespace kc
