/*
 * Reads, checks, edits and saves the outgoing-mail settings of the current user. Reading fills a
 * record over the defaults and derives its confirmed flag from what was found; the completeness
 * test then tells whether that record can be used without asking. When it can't, the settings go
 * through an editor function held in one static variable, which has to be installed beforehand,
 * otherwise every edit request answers false. Validated settings are written back value by value,
 * and the old-format values are removed last.
 */
#include "output/ParametresSmtp.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/crypto/ChiffrementNorvel.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "platform/MagasinReglages.h"

namespace kc {

using platform::TMagasinReglages;
using platform::TRacineReglages;
using platform::TValeurReglage;

// Confirmes starts false, so SontIncomplets rejects a fresh record whatever its other fields hold.
TypeParametresSmtp ParametresSmtpParDefaut() {
  TypeParametresSmtp p;
  p.Confirmes = false;
  p.PortTcpServeur = 25;
  p.ConserverUneCopie = false;
  p.TousEnCopieCachee = true;
  p.AvecAuthentification = false;
  p.TLSImplicite = false;
  p.IgnorerStartTls = false;
  p.TimeOut = 10000;
  return p;
}

namespace {

// Unscrambles the value just to learn whether any text comes out, then drops the text. Empty bytes
// and a failed unscrambling both answer false.
bool EnClairNonVide(const TypeValeurChiffree& valeur) {
  if (valeur.FValeurChiffree.empty()) return false;
  std::string clair;
  if (!DechiffrerTexte(valeur.FValeurChiffree, clair)) return false;
  return !clair.empty();
}

// One reading of the key: each value read records whether it was found.
class TLecteur {
 public:
  bool Incomplet = false;  // a value missing or unreadable: the record stays unconfirmed

  // A value of another kind counts as missing: text found where an integer is expected gives
  // false. v may have been filled all the same, so use it only after a true result.
  bool Valeur(const char* nom, TValeurReglage::TGenre genre, TValeurReglage& v) {
    if (TMagasinReglages::LireValeur(TRacineReglages::Utilisateur, TStockageParametresInternet::kCle, nom, v) !=
        platform::kReglageOk)
      return false;
    return v.Genre == genre;
  }
  // Missing: empty, as the key's strings always were.
  void Chaine(const char* nom, std::string& champ) {
    TValeurReglage v;
    // Overwrites the field even when nothing is found, unlike Booleen and Entier, which leave the
    // default in place. Incomplet is not touched: an empty required string is caught later by
    // SontIncomplets.
    champ = Valeur(nom, TValeurReglage::TGenre::Chaine, v) ? v.Chaine : std::string();
  }
  // Any non-zero integer reads as true. A missing value keeps the field's default and spoils the
  // confirmation only when requis is set.
  void Booleen(const char* nom, bool& champ, bool requis) {
    TValeurReglage v;
    if (Valeur(nom, TValeurReglage::TGenre::Entier, v))
      champ = v.Entier != 0;
    else if (requis)
      Incomplet = true;
  }
  // A missing value returns false without setting Incomplet, so the caller decides whether that
  // matters; a value out of range sets it here. The sign is dropped only for a wide range: a
  // stored -1 reads as 4294967295 when max is 4294967295, but stays -1 and is refused when max is
  // 65535.
  bool Entier(const char* nom, int64_t min, int64_t max, int64_t& champ) {
    TValeurReglage v;
    if (!Valeur(nom, TValeurReglage::TGenre::Entier, v)) return false;
    // The time-out is an unsigned 32-bit value kept in a signed integer.
    int64_t n = max > std::numeric_limits<int32_t>::max() ? static_cast<int64_t>(static_cast<uint32_t>(v.Entier))
                                                          : static_cast<int64_t>(v.Entier);
    if (n < min || n > max) {
      Incomplet = true;
      return false;
    }
    champ = n;
    return true;
  }
  // The bytes of a value written in hexadecimal; false when missing or not hexadecimal.
  bool Octets(const char* nom, std::vector<uint8_t>& octets) {
    TValeurReglage v;
    if (!Valeur(nom, TValeurReglage::TGenre::Chaine, v)) return false;
    // Two digits make one byte, so an odd length cannot be valid; "0A1F" gives a buffer of 2
    // bytes.
    if (v.Chaine.size() % 2 != 0) return false;
    octets.assign(v.Chaine.size() / 2, 0);
    return HexaEnOctets(v.Chaine, octets.data(), octets.size());
  }
};

}  // namespace

// The copies' address and the credentials count only when their option is on, so leftovers of a
// disabled option never make the record incomplete.
bool SontIncomplets(const TypeParametresSmtp& p) {
  if (!p.Confirmes || p.NomServeur.empty() || p.PortTcpServeur == 0 || p.NomExpediteur.empty() ||
      p.AdresseExpediteur.empty())
    return true;
  if (p.ConserverUneCopie && p.AdresseDesCopies.empty()) return true;
  if (p.AvecAuthentification && (!EnClairNonVide(p.Identifiant) || !EnClairNonVide(p.MotDePasse))) return true;
  return false;
}

void TStockageParametresInternet::Lire(TypeParametresSmtp& parametres) {
  // Set first, so that the early return for an absent key already leaves a valid record. The
  // values are gathered in a separate p, and an exception halfway cannot hand the caller a
  // mixture.
  parametres = ParametresSmtpParDefaut();
  try {
    if (TMagasinReglages::OuvrirCle(TRacineReglages::Utilisateur, kCle) != platform::kReglageOk) return;
    TypeParametresSmtp p = ParametresSmtpParDefaut();
    TLecteur l;
    l.Chaine("NomServeur", p.NomServeur);
    int64_t n = 0;
    // Port 0 passes this range and does not set Incomplet; SontIncomplets refuses it afterwards.
    if (l.Entier("PortIpServeur", 0, 65535, n))
      p.PortTcpServeur = static_cast<uint16_t>(n);
    else
      l.Incomplet = true;
    l.Chaine("NomExpediteur", p.NomExpediteur);
    l.Chaine("AdresseExpediteur", p.AdresseExpediteur);
    l.Chaine("AdresseReponse", p.AdresseReponse);
    l.Booleen("ConserverUneCopie", p.ConserverUneCopie, false);
    {
      TValeurReglage v;
      if (l.Valeur("AdresseDesCopies", TValeurReglage::TGenre::Chaine, v)) p.AdresseDesCopies = v.Chaine;
    }
    l.Booleen("TousEnCopieCachee", p.TousEnCopieCachee, false);
    l.Booleen("AvecAuthentification", p.AvecAuthentification, true);

    std::vector<uint8_t> octets;
    if (l.Octets("IdentifiantChiffre", octets)) {
      p.Identifiant.FValeurChiffree = std::move(octets);
      p.Identifiant.FModeComparaison = 1;
    } else {
      // An old clear identifier is scrambled at once and kept as a proposal. Incomplet is set even
      // when it was found, so the user has to validate the settings before they are used.
      std::string ancien;
      l.Chaine("Identifiant", ancien);
      if (!ancien.empty()) p.Identifiant.SetValeurEnClair(ancien);
      l.Incomplet = true;
    }
    if (l.Octets("MotDePasseChiffre", octets)) {
      p.MotDePasse.FValeurChiffree = std::move(octets);
      p.MotDePasse.FModeComparaison = 0;
    } else {
      if (l.Octets("MotDePasseCrypte", octets) && !octets.empty()) {
        // The inner catch confines a bad old password to that one field. Without it the outer
        // catch would replace all the values already read by the defaults.
        try {
          p.MotDePasse.SetValeurEnClair(DechiffrerAncienFormat(octets.data(), octets.size()));
        } catch (const Exception&) {
          p.MotDePasse = TypeMotDePasseChiffre();
        }
      }
      l.Incomplet = true;
    }
    l.Booleen("TLSImplicite", p.TLSImplicite, false);
    l.Booleen("IgnorerStartTls", p.IgnorerStartTls, false);
    // After the unsigned conversion no stored integer falls outside this range, so the default of
    // 10000 survives only when the value is missing or of another kind.
    if (l.Entier("TimeOut", 0, std::numeric_limits<uint32_t>::max(), n)) p.TimeOut = static_cast<uint32_t>(n);
    p.Confirmes = !l.Incomplet;
    parametres = std::move(p);
  } catch (...) {
    parametres = ParametresSmtpParDefaut();
  }
}

// Values are written one after the other with no rollback: a refusal throws and leaves the earlier
// ones stored. Confirmes is not written, since Lire works it out from the values present.
void TStockageParametresInternet::Ecrire(const TypeParametresSmtp& p) {
  auto ecrire = [](const char* nom, TValeurReglage v) {
    std::string erreur;
    if (TMagasinReglages::EcrireValeur(TRacineReglages::Utilisateur, kCle, nom, v, &erreur) != platform::kReglageOk)
      throw ERegistreParametres(Format(rs::ObjRegistre_RS_SetValueEchec(), {std::string(kCle), std::string(nom)}) +
                                (erreur.empty() ? std::string() : " : " + erreur));
  };
  auto chaine = [&](const char* nom, const std::string& s) {
    TValeurReglage v;
    v.Genre = TValeurReglage::TGenre::Chaine;
    v.Chaine = s;
    ecrire(nom, std::move(v));
  };
  auto entier = [&](const char* nom, int32_t n) {
    TValeurReglage v;
    v.Genre = TValeurReglage::TGenre::Entier;
    v.Entier = n;
    ecrire(nom, std::move(v));
  };
  chaine("NomServeur", p.NomServeur);
  entier("PortIpServeur", p.PortTcpServeur);
  chaine("NomExpediteur", p.NomExpediteur);
  chaine("AdresseExpediteur", p.AdresseExpediteur);
  chaine("AdresseReponse", p.AdresseReponse);
  entier("ConserverUneCopie", p.ConserverUneCopie ? 1 : 0);
  chaine("AdresseDesCopies", p.AdresseDesCopies);
  entier("TousEnCopieCachee", p.TousEnCopieCachee ? 1 : 0);
  entier("AvecAuthentification", p.AvecAuthentification ? 1 : 0);
  chaine("IdentifiantChiffre", OctetsEnHexa(p.Identifiant.FValeurChiffree.data(), p.Identifiant.FValeurChiffree.size()));
  chaine("MotDePasseChiffre", OctetsEnHexa(p.MotDePasse.FValeurChiffree.data(), p.MotDePasse.FValeurChiffree.size()));
  entier("TLSImplicite", p.TLSImplicite ? 1 : 0);
  entier("IgnorerStartTls", p.IgnorerStartTls ? 1 : 0);
  // A time-out above 2147483647 is stored as a negative integer, 4294967295 as -1, and the
  // unsigned conversion in TLecteur::Entier restores it.
  entier("TimeOut", static_cast<int32_t>(p.TimeOut));
  // The legacy values (one held the identifier in clear) go once the new form is written.
  for (const char* ancien : {"Identifiant", "MotDePasseCrypte"}) {
    int r = TMagasinReglages::SupprimerValeur(TRacineReglages::Utilisateur, kCle, ancien);
    // Not finding the old value is a success here, which is the normal case once a first write has
    // removed it.
    if (r != platform::kReglageOk && r != platform::kReglageIntrouvable)
      throw ERegistreParametres(Format(rs::ObjRegistre_RS_SetValueEchec(), {std::string(kCle), std::string(ancien)}));
  }
}

namespace {
// A local static is built on first use, so an editor can be installed even while other static
// objects are being initialised.
TEditeurParametresSmtp& Editeur() {
  static TEditeurParametresSmtp editeur;
  return editeur;
}
}  // namespace

TEditeurParametresSmtp TDemandeParametresInternet::DefinirEditeur(TEditeurParametresSmtp editeur) {
  return std::exchange(Editeur(), std::move(editeur));
}

bool TDemandeParametresInternet::EditerParametres(TypeParametresSmtp& parametres, TCustomTraceur* traceur,
                                                  bool avecUtilisateurComplet) {
  // Works on a copy of the function, which stays alive even if DefinirEditeur replaces the stored
  // one during the call.
  TEditeurParametresSmtp editeur = Editeur();
  if (!editeur) return false;
  // The editor changes a copy, so a cancelled dialog leaves the caller's record as it was, even if
  // fields had been altered.
  TypeParametresSmtp edites = parametres;
  if (!editeur(edites, traceur, avecUtilisateurComplet)) return false;
  parametres = std::move(edites);
  return true;
}

TypeParametresSmtp ObtenirParametresSmtp() {
  TypeParametresSmtp p;
  TStockageParametresInternet::Lire(p);
  if (!SontIncomplets(p)) return p;
  if (!TDemandeParametresInternet::EditerParametres(p, nullptr, true))
    throw EAbort(rs::ParametresSmtp_RS_ParametresIncomplets());
  // A failed write does not stop the sending: the validated settings are still returned and the
  // user is asked again next time if the stored ones remain incomplete.
  try {
    TStockageParametresInternet::Ecrire(p);
  } catch (const Exception& e) {
    MessageErreur(e.Message());
  }
  return p;
}

bool EditerEtEnregistrerParametresSmtp() {
  TypeParametresSmtp p;
  TStockageParametresInternet::Lire(p);
  if (!TDemandeParametresInternet::EditerParametres(p, nullptr, true)) return false;
  // Here a write error reaches the caller, unlike in ObtenirParametresSmtp, because saving is the
  // whole purpose of the call.
  TStockageParametresInternet::Ecrire(p);
  return true;
}

}  // namespace kc
