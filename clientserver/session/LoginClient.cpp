/*
 * Runs the client side of a login as a fixed chain: identification, authentication, switch of the
 * stream key, login command. Echanger drives it and carries the result from stage to stage; a
 * refusal or an undecipherable reply skips the stages that remain. The service class wraps each
 * network command in one synchronous call and turns a failed send into an exception, which
 * Echanger answers with a result code. The credentials stay in members between calls, so that a
 * relogin can repeat the chain. SeDeloguer undoes the stream switch and resets the recorded user.
 */
#include "clientserver/session/LoginClient.h"

#include <algorithm>
#include <cstring>

#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/OrdresBaseUtilisateurs.h"
#include "clientserver/transport/ChiffreurClientServeur.h"
#include "netbase/GestionBaseUtilisateurs.h"
#include "platform/Chiffrement.h"

namespace kc {

// ---- the challenge and the key record

namespace {

// A uniform draw in 0..n-1 (n from 1 to 256) from the cryptographic
// generator, by rejection so that no value is favoured.
uint32_t Tirer(uint32_t n) {
  // The largest multiple of n that fits in 256. For n = 31 it is 248, so bytes 248 to 255 are
  // drawn again; without that, the low remainders would come up more often.
  const uint32_t limite = 256 - 256 % n;
  for (;;) {
    uint8_t octet = 0;
    platform::OctetsAleatoires(&octet, 1);
    if (octet < limite) return octet % n;
  }
}

}  // namespace

void GenererChallengeLogin(uint8_t (&challenge)[16]) {
  bool pris[32] = {};
  for (uint32_t i = 0; i < 16; ++i) {
    // The k-th value of 0..31 not taken yet.
    uint32_t k = Tirer(32 - i);
    // Walks the free values, counting k down. With 0 and 2 taken and k = 1, it passes 1, skips 2
    // and stops at 3. As k is below the number of free values, the index stays under 32.
    uint32_t valeur = 0;
    for (;; ++valeur) {
      if (pris[valeur]) continue;
      if (k == 0) break;
      --k;
    }
    pris[valeur] = true;
    // The value fills the low five bits and the mask keeps the top three of a second draw, so the
    // sum never carries: value 5 with draw 0xB7 gives 0xA0 + 5 = 0xA5.
    challenge[i] = static_cast<uint8_t>(valeur + (Tirer(256) & 0xE0));
  }
}

bool LireCleFlux(const uint8_t* octets, size_t taille, TypeChaineCourte60& cle) {
  // Checked before any byte is read: the last index used below is 3 + 2 * 59 = 121, the end of a
  // 122-byte record.
  if (taille != static_cast<size_t>(kTailleCleFlux)) return false;
  const uint16_t longueur = static_cast<uint16_t>(octets[0] | (octets[1] << 8));
  if (longueur > TypeChaineCourte60::Capacite) return false;
  // Filled apart and assigned at the end, so the caller's key is unchanged when false is returned.
  TypeChaineCourte60 lue;
  lue.FLongueur = longueur;
  for (size_t i = 0; i < TypeChaineCourte60::Capacite; ++i)
    lue.FCaracteres[i] = static_cast<char16_t>(octets[2 + 2 * i] | (octets[3 + 2 * i] << 8));
  cle = lue;
  return true;
}

// Mirror of LireCleFlux, low byte first: a length of 5 is written as 05 00. All 60 character slots
// are written whatever the length, so the record has a constant size.
std::vector<uint8_t> EcrireCleFlux(const TypeChaineCourte60& cle) {
  std::vector<uint8_t> octets(kTailleCleFlux, 0);
  const uint16_t longueur = std::min<uint16_t>(cle.FLongueur, TypeChaineCourte60::Capacite);
  octets[0] = static_cast<uint8_t>(longueur);
  octets[1] = static_cast<uint8_t>(longueur >> 8);
  for (size_t i = 0; i < TypeChaineCourte60::Capacite; ++i) {
    octets[2 + 2 * i] = static_cast<uint8_t>(cle.FCaracteres[i]);
    octets[3 + 2 * i] = static_cast<uint8_t>(cle.FCaracteres[i] >> 8);
  }
  return octets;
}

// ---- TServiceLoginNorvel

TServiceLoginNorvel::TServiceLoginNorvel(Intf<IGestionnaireInterlocuteurs> interlocuteurs)
    : TImplemente(true), FInterlocuteurs(std::move(interlocuteurs)) {}

Intf<IInterlocuteur> TServiceLoginNorvel::Interlocuteur() {
  Intf<IInterlocuteur> interlocuteur;
  if (!FInterlocuteurs || !FInterlocuteurs->TryGetInterlocuteur(TInstanciateurBaseUTIClient::kGenreInterlocuteur,
                                                                interlocuteur) ||
      !interlocuteur)
    throw Exception("Aucun interlocuteur pour le login");
  return interlocuteur;
}

// The interlocutor must be set before the command is processed. A non-null result means failure
// and is raised as an exception, so callers read the reply fields only after a send that
// succeeded.
void TServiceLoginNorvel::Envoyer(TOrdreReseau& commande) {
  commande.SetInterlocuteur(Intf<IInterface>(Interlocuteur().get()));
  Intf<IResultat> resultat;
  commande.Traiter(TComportementSynchrone::Classe(), 0, resultat);
  if (resultat) resultat->CreerException()->Lever();
}

TypeResultatReponseLogin TServiceLoginNorvel::SeLoguer(TypeStatutConnexion statutDemande, bool option,
                                                       TypeStatutConnexion& statutObtenu) {
  TPossede<TSeLoguer> commande(Nouveau<TSeLoguer>());
  commande->StatutDemande = statutDemande;
  commande->Option = option;
  Envoyer(*commande);
  // Copied only once Envoyer has returned; if it raises, the caller's variable keeps its value.
  statutObtenu = commande->StatutObtenu;
  return commande->Resultat;
}

void TServiceLoginNorvel::SeDeloguer() {
  TPossede<TSeDeloguer> commande(Nouveau<TSeDeloguer>());
  Envoyer(*commande);
}

TypeResultatReponseLogin TServiceLoginNorvel::DemanderIdentification(uint8_t genreDemande, const std::string& challenge,
                                                                     uint8_t& genreUtilisateur,
                                                                     uint32_t& identUtilisateur, uint32_t& identEtendu,
                                                                     uint32_t& modeMotDePasse,
                                                                     uint32_t& modeMotDePasseEtendu,
                                                                     std::string& reponse) {
  TPossede<TDemanderIdentification> commande(Nouveau<TDemanderIdentification>());
  commande->GenreDemande = genreDemande;
  commande->Challenge = challenge;
  Envoyer(*commande);
  genreUtilisateur = commande->GenreUtilisateur;
  identUtilisateur = commande->IdentUtilisateur;
  identEtendu = commande->IdentEtendu;
  modeMotDePasse = commande->ModeComparaisonMotDePasse;
  modeMotDePasseEtendu = commande->ModeComparaisonMotDePasseEtendu;
  // Moved rather than copied, since the command is released when this method returns.
  reponse = std::move(commande->Reponse);
  return commande->Resultat;
}

TypeResultatReponseLogin TServiceLoginNorvel::DemanderAuthentification(const std::string& bloc, std::string& reponse) {
  TPossede<TDemanderAuthentification> commande(Nouveau<TDemanderAuthentification>());
  commande->Bloc = bloc;
  Envoyer(*commande);
  reponse = std::move(commande->Reponse);
  return commande->Resultat;
}

// ---- TGestionnaireLoginClient

TGestionnaireLoginClient::TGestionnaireLoginClient(Intf<IServiceLoginNorvel> service, TNvClient* clientControleur,
                                                   TNvClient* clientDonnees,
                                                   Intf<IGestionUtilisateurConnecte> utilisateur)
    : TImplemente(true),
      FService(std::move(service)),
      FClientControleur(clientControleur),
      FClientDonnees(clientDonnees),
      FEvenements(std::make_unique<TGestionnaireInvocateursMultiples>()),
      FUtilisateur(std::move(utilisateur)) {}

TGestionnaireLoginClient::~TGestionnaireLoginClient() = default;

TNvClient* TGestionnaireLoginClient::ClientEchange() {
  // The commands leave through the interlocutor of kind 8: the cipher
  // switch must hit the connection it sends on.
  if (Intf<IInterlocuteur> i = InterlocuteurEnregistre(TInstanciateurBaseUTIClient::kGenreInterlocuteur))
    if (Intf<IInterlocuteurReseau> reseau = i.Query<IInterlocuteurReseau>())
      if (Intf<ICommuniquantReseau> c = reseau->GetCommuniquant())
        if (auto* client = dynamic_cast<TNvClient*>(c.get())) return client;
  if (FClientControleur && FClientControleur->TcpActif()) return FClientControleur;
  return FClientDonnees;
}

TypeResultatReponseLogin TGestionnaireLoginClient::SeLoguer(const TypeLoginChiffre& login,
                                                            const TypeMotDePasseChiffre& motDePasse,
                                                            const TypeLoginChiffre& loginEtendu,
                                                            const TypeMotDePasseChiffre& motDePasseEtendu,
                                                            uint8_t genreDemande, TypeStatutConnexion statutDemande,
                                                            bool option) {
  // Echanger takes its credentials from these members, so all of them must be set before the call;
  // Reloguer relies on them later.
  FLogin = login;
  FMotDePasse = motDePasse;
  FLoginEtendu = loginEtendu;
  FMotDePasseEtendu = motDePasseEtendu;
  FGenreDemande = genreDemande;
  FStatutDemande = statutDemande;
  FOption = option;
  return Echanger(false);
}

TypeResultatReponseLogin TGestionnaireLoginClient::Reloguer(bool) { return Echanger(true); }

// Carries one result, r, through the stages. Each later stage tests it, and all paths that do not
// raise meet at the final login event.
TypeResultatReponseLogin TGestionnaireLoginClient::Echanger(bool relogin) {
  try {
    TNvClient* client = ClientEchange();
    if (!client || !client->ClientTcp()) throw Exception("Aucune connexion pour le login");
    // Read once, so that all the events of this exchange carry the same connection identifier.
    const int32_t identDirect = client->IdentConnexionDirecte();

    // Identification: the challenge under the logins' key.
    auto premier = std::make_unique<TChiffreurClientServeur>(FLogin, FLoginEtendu);
    uint8_t challenge[16];
    GenererChallengeLogin(challenge);
    const std::vector<uint8_t> challengeChiffre = premier->Chiffrer(challenge, sizeof challenge);
    uint8_t genreUtilisateur = 0;
    uint32_t identUtilisateur = 0, identEtendu = 0, modeMotDePasse = 0, modeMotDePasseEtendu = 0;
    std::string reponse;
    const TypeResultatReponseLogin r1 = FService->DemanderIdentification(
        FGenreDemande, std::string(challengeChiffre.begin(), challengeChiffre.end()), genreUtilisateur,
        identUtilisateur, identEtendu, modeMotDePasse, modeMotDePasseEtendu, reponse);
    // Fired before the result is examined, so listeners hear of refusals too.
    FEvenements->Declencher<TEvenementReponseIdentification>(true, identDirect, genreUtilisateur, identUtilisateur,
                                                              identEtendu, FStatutDemande, r1);

    // Works on copies: the comparison modes come from this reply, and the members must keep the
    // credentials as the caller gave them for a relogin. The modes have to be set before the
    // second cipher is built from these objects.
    TypeMotDePasseChiffre motDePasse = FMotDePasse;
    TypeMotDePasseChiffre motDePasseEtendu = FMotDePasseEtendu;
    motDePasse.FModeComparaison = modeMotDePasse;
    motDePasseEtendu.FModeComparaison = modeMotDePasseEtendu;
    auto second = std::make_unique<TChiffreurClientServeur>(FLogin, motDePasse, FLoginEtendu, motDePasseEtendu);

    // The server's 16 bytes: only a server that knows the password gets the
    // masked block (a refused or undecipherable identification stops here).
    uint8_t octetsServeur[16];
    bool dechiffre = false;
    if (r1 == LoginOk) {
      try {
        // The size test comes first because the output buffer holds exactly 16 bytes; a reply of
        // another size is not deciphered at all.
        dechiffre = TChiffreurClientServeur::TailleApresDechiffrement(reponse.data(), reponse.size()) == 16 &&
                    second->TryDechiffrer(reponse.data(), reponse.size(), octetsServeur, 16);
      } catch (const EExceptionChiffrement&) {
        dechiffre = false;
      }
    }
    // Result if the exchange stops here: a refusal keeps its own code, while an accepted
    // identification whose answer does not decipher counts as a wrong password. It is replaced by
    // r2 when deciphering succeeded.
    TypeResultatReponseLogin r = r1 != LoginOk ? r1 : MotDePasseIncorrect;
    TypeStatutConnexion statutObtenu = NonAutorise;
    if (dechiffre) {
      // Layout of the 48 bytes: 0 to 31 hold the output computed from the server's bytes and our
      // challenge, 32 to 47 a fresh random part.
      uint8_t bloc[48];
      uint8_t masque[32];
      DisperserSelonMasque(octetsServeur, challenge, masque);
      std::memcpy(bloc, masque, sizeof masque);
      uint8_t aleatoire[16];
      GenererChallenge(aleatoire);
      std::memcpy(bloc + 32, aleatoire, sizeof aleatoire);
      const std::vector<uint8_t> blocChiffre = second->Chiffrer(bloc, sizeof bloc);
      std::string reponseAuthentification;
      const TypeResultatReponseLogin r2 = FService->DemanderAuthentification(
          std::string(blocChiffre.begin(), blocChiffre.end()), reponseAuthentification);
      // Carries r2 alone, before the key record is read. The final login event can therefore
      // report a different result, when r2 is LoginOk but the record cannot be read.
      FEvenements->Declencher<TEvenementReponseAuthentification>(true, identDirect, genreUtilisateur,
                                                                  identUtilisateur, identEtendu, FStatutDemande, r2);
      r = r2;
      if (r == LoginOk) {
        // The key record switches both directions of the link.
        std::vector<uint8_t> cle;
        TypeChaineCourte60 cleFlux;
        bool lue = false;
        try {
          // The three tests run in order: expected size, deciphering, then the length word inside
          // the record. The link is touched only when all three pass.
          lue = TChiffreurClientServeur::TailleApresDechiffrement(reponseAuthentification.data(),
                                                                  reponseAuthentification.size()) == kTailleCleFlux &&
                second->TryDechiffrer(reponseAuthentification.data(), reponseAuthentification.size(), cle) &&
                LireCleFlux(cle.data(), cle.size(), cleFlux);
        } catch (const EExceptionChiffrement&) {
          lue = false;
        }
        // Overwrites the deciphered bytes whether or not they could be read; from here on only
        // cleFlux is used.
        std::fill(cle.begin(), cle.end(), 0);
        if (!lue) {
          r = MotDePasseIncorrect;
        } else {
          TCommunicationTcpClientConnexion* tcp = client->ClientTcp();
          // Reads the current entries, changes format and key in each, and writes them back, so
          // their other fields keep their values.
          TypeInfosFluxDonnees flux = tcp->GetInfosFlux(nullptr);
          for (TypeInfoFluxDonnees& sens : flux) {
            sens.Format = kFormatChiffre;
            sens.CleFlux = cleFlux;
          }
          tcp->SetInfosFlux(nullptr, flux);
        }
      }
      // Sent after the stream switch, and only if the key record was read, since r would otherwise
      // have become MotDePasseIncorrect.
      if (r == LoginOk) r = FService->SeLoguer(FStatutDemande, FOption, statutObtenu);
      if (r == LoginOk) {
        // Reached only when every stage, the login command included, gave LoginOk; the user's
        // identity is therefore not recorded for a partial login.
        client->ClientTcp()->DemanderInfosUtilisateurs();
        if (FUtilisateur)
          FUtilisateur->SetInfos(identDirect, client->IdentConnexionServeurDonnees(), statutObtenu, genreUtilisateur,
                                 identUtilisateur, identEtendu);
      }
    }
    // Fired for refusals as well. After a refused identification, listeners get that event and
    // this one, with no authentication event between and statutObtenu still NonAutorise.
    FEvenements->Declencher<TEvenementReponseLogin>(true, identDirect, genreUtilisateur, identUtilisateur,
                                                     identEtendu, relogin, FStatutDemande, statutObtenu, r);
    return r;
  } catch (const std::exception&) {
    return LoginInconnu;
  }
}

void TGestionnaireLoginClient::SeDeloguer() {
  // Chosen once, before the command is sent, so the restoring step acts on this connection
  // whatever the command does.
  TNvClient* client = ClientEchange();
  auto retablir = [&] {
    if (client && client->ClientTcp()) {
      TCommunicationTcpClientConnexion* tcp = client->ClientTcp();
      TypeInfosFluxDonnees flux = tcp->GetInfosFlux(nullptr);
      // Default entries replace both the format and the key that the login had put in each
      // direction.
      flux.fill(TypeInfoFluxDonnees{});
      tcp->SetInfosFlux(nullptr, flux);
    }
    if (FUtilisateur) FUtilisateur->Reinitialiser();
    // On the failure path this runs while the command's exception is being handled; a listener's
    // exception let out here would take its place.
    try {
      FEvenements->Declencher<TEvenementAnnulationLogin>(true, client ? client->IdentConnexionDirecte() : 0);
    } catch (...) {
    }
  };
  try {
    FService->SeDeloguer();
  } catch (...) {
    retablir();
    // Passes on the command's original exception once the link and the user are reset.
    throw;
  }
  // The restoring step comes after the command, so the logout still leaves with the stream
  // settings of the session.
  retablir();
}

}  // namespace kc
