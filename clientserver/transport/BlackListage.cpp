/*
 * Scores peers from the outcomes of their exchanges and flags those whose points reach a limit. An
 * outcome enters through EnregistrerResultatEvenement, which finds the event's malus or bonus by
 * name and has MettreAJour apply it to the machine's record, the address's record or both.
 * MettreAJour then stores the record, journals a new entry and purges if the table has grown too
 * large. Events and privileged ranges must be added beforehand, since an unknown event is ignored.
 * EstBlackliste only reads the stored flag; refusing the peer is up to its caller.
 */
#include "clientserver/transport/BlackListage.h"

#include <algorithm>

#include "app/JournalEvenements.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// On false, octets may already hold the numbers read before the bad one, so callers must discard
// it.
bool AnalyserOctets(const std::string& ip, TClassBlackListageClientServeur::TypeOctetsIp& octets) {
  // Strict dotted decimal: four numbers of 1 to 3 digits, each at most 255.
  size_t position = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      if (position >= ip.size() || ip[position] != '.') return false;
      ++position;
    }
    uint32_t valeur = 0;
    size_t chiffres = 0;
    // Reading up to a fourth digit lets the test below refuse "1234" or "0001" as too long, and
    // keeps valeur at 9999 at most, so it cannot overflow.
    while (position < ip.size() && ip[position] >= '0' && ip[position] <= '9' && chiffres < 4) {
      valeur = valeur * 10 + uint32_t(ip[position] - '0');
      ++position;
      ++chiffres;
    }
    if (chiffres == 0 || chiffres > 3 || valeur > 255) return false;
    octets[i] = valeur;
  }
  return position == ip.size();
}

}  // namespace

TClassBlackListageClientServeur::TClassBlackListageClientServeur()
    : FTableBlackListageCSEvenement(Nouveau<TXiBlackListageCSEvenement>()),
      FTableBlackListageCSPrivilegeIP(Nouveau<TXiBlackListageCSPrivilegeIP>()),
      FTableBlackListageCSIP(Nouveau<TXiBlackListageCSIP>()) {}

TClassBlackListageClientServeur::~TClassBlackListageClientServeur() = default;

TClassBlackListageClientServeur::TypeOctetsIp TClassBlackListageClientServeur::AnalyserIp(const std::string& ip) {
  TypeOctetsIp octets{};
  if (!AnalyserOctets(ip, octets)) octets = {};
  return octets;
}

void TClassBlackListageClientServeur::AjouterEvenement(const std::string& nom, bool machine, bool ip, uint32_t malus,
                                                       uint32_t bonus) {
  TypeBlackListageCSEvenement e{nom, machine, ip, malus, bonus};
  FTableBlackListageCSEvenement->Creer(e);
}

void TClassBlackListageClientServeur::AjouterPrivilege(const std::string& debut, const std::string& fin,
                                                       uint32_t genre) {
  TypeOctetsIp d{}, f{};
  // Checked before anything is stored, so a refused range changes neither the table nor the
  // filter. The limit of 9 keeps genre inside the last dimension of FTableHashCodingIP.
  if (!AnalyserOctets(debut, d) || !AnalyserOctets(fin, f) || genre > 9)
    throw EConvertError("'" + debut + "-" + fin + "'");
  TypeBlackListageCSPrivilegeIP p{d[0], d[1], d[2], d[3], f[0], f[1], f[2], f[3], genre};
  FTableBlackListageCSPrivilegeIP->Creer(p);
  // The filter admits, at each position, the octets between the two ends
  // while the octets before are the same at both ends, every octet after.
  bool memePrefixe = true;
  for (size_t i = 0; i < 4; ++i) {
    const uint32_t bas = memePrefixe ? std::min(d[i], f[i]) : 0;
    const uint32_t haut = memePrefixe ? std::max(d[i], f[i]) : 255;
    for (uint32_t o = bas; o <= haut; ++o) FTableHashCodingIP[i][o][genre] = true;
    memePrefixe = memePrefixe && d[i] == f[i];
  }
}

// The filter gives a quick no, but marks from several ranges mix in it, so a yes must be confirmed
// against the stored ranges. Each octet must be at most 255, as it indexes the filter; AnalyserIp
// ensures that.
bool TClassBlackListageClientServeur::EstPrivilegie(const TypeOctetsIp& ip) const {
  for (size_t i = 0; i < 4; ++i)
    if (!FTableHashCodingIP[i][ip[i]][kGenrePrivilegeExempte]) return false;
  TypeBlackListageCSPrivilegeIP p;
  const uint32_t etendue = FTableBlackListageCSPrivilegeIP->Etendue();
  for (uint32_t n = 1; n <= etendue; ++n) {
    // Numbers run from 1 to the table's extent; one that cannot be read is skipped.
    if (!FTableBlackListageCSPrivilegeIP->LireArticle(n, p) || p.Genre != kGenrePrivilegeExempte) continue;
    const TypeOctetsIp debut{p.Debut_1, p.Debut_2, p.Debut_3, p.Debut_4};
    const TypeOctetsIp fin{p.Fin_1, p.Fin_2, p.Fin_3, p.Fin_4};
    if (debut <= ip && ip <= fin) return true;  // octet by octet from the first
  }
  return false;
}

void TClassBlackListageClientServeur::EnregistrerResultatEvenement(const std::string& nomEvenement,
                                                                   const std::string& ip,
                                                                   const std::string& identifiantMachine, bool echec,
                                                                   const std::string& raison) {
  try {
    TypeBlackListageCSEvenement cle;
    cle.NomEvenement = nomEvenement;
    const uint32_t n = FTableBlackListageCSEvenement->FIndexNom->ChercherNumero(cle);
    TypeBlackListageCSEvenement evenement;
    if (n == 0 || !FTableBlackListageCSEvenement->LireArticle(n, evenement)) return;
    const TypeOctetsIp octets = AnalyserIp(ip);
    const uint32_t points = echec ? evenement.Malus : evenement.Bonus;
    // The machine's record is keyed by address and machine together, so one machine seen from two
    // addresses has two separate scores.
    if (evenement.Machine && !FBLackListageUniquementParIP)
      MettreAJour(EntiteMachine, octets, identifiantMachine, echec, points, identifiantMachine, raison);
    // The empty machine name selects the address's own record; the identifier is still passed on
    // for the journal text.
    if (evenement.Ip) MettreAJour(EntiteIP, octets, std::string(), echec, points, identifiantMachine, raison);
  } catch (...) {
    // Best effort: the exchange that caused it goes on.
  }
}

void TClassBlackListageClientServeur::EnregistrerEchec(const TAdresseSocket& adresse, const std::string& evenement,
                                                       const std::string& identMachine, const std::string& raison) {
  // Port 0 makes ToString leave out ":port", which AnalyserOctets would refuse.
  EnregistrerResultatEvenement(evenement, TAdresseSocket{adresse.Adresse, 0}.ToString(), identMachine, true, raison);
}

// Applies one outcome to one record, creating it if needed. genre selects the limit, while ip and
// machine form the key.
void TClassBlackListageClientServeur::MettreAJour(TypeGenreEntiteABlacklister genre, const TypeOctetsIp& ip,
                                                  const std::string& machine, bool echec, uint32_t points,
                                                  const std::string& identifiantJournal, const std::string& raison) {
  TXiBlackListageCSIP& table = *FTableBlackListageCSIP;
  TypeBlackListageCSIP r;
  r.IP_1 = ip[0];
  r.IP_2 = ip[1];
  r.IP_3 = ip[2];
  r.IP_4 = ip[3];
  r.IdentifiantMachine = machine;
  const uint32_t numero = table.FIndexAdresse->ChercherNumero(r);
  // r first serves as the search key, then receives the stored record; for a new peer it keeps the
  // key and its default counters.
  const bool existe = numero != 0 && table.LireArticle(numero, r);
  const TDateTime maintenant = Now();
  const uint32_t limite = FLimiteBlackListage[genre];
  bool entree = false;
  // An exempt address, or a disabled blacklist, resets the score and lifts a flag set earlier. The
  // record is still written with its new date.
  if (FDesactiverLaBlackListe || EstPrivilegie(ip)) {
    r.PointBlackList = 0;
    r.EnBlacklist = false;
  } else if (existe) {
    // Returning here also leaves the date alone, so a flagged record ages in the purge order from
    // the moment it was flagged, and later successes take nothing off.
    if (r.EnBlacklist) return;  // left unchanged
    // The points are unsigned, so a bonus larger than the score must stop at 0: 30 points less 50
    // gives 0, not a huge number.
    if (echec)
      r.PointBlackList += points;
    else
      r.PointBlackList = r.PointBlackList > points ? r.PointBlackList - points : 0;
    // Reaching the limit is enough. With a malus of 40 and the limit of 100, failures bring 40,
    // 80, then 120, and the third one flags the peer.
    if (r.PointBlackList >= limite) {
      r.EnBlacklist = true;
      ++r.NombreEntreeEnBlackList;
      entree = true;
    } else {
      r.EnBlacklist = false;
    }
  } else {
    // A first success creates a record with 0 points; a first failure whose malus reaches the
    // limit flags the peer at once.
    r.PointBlackList = echec ? points : 0;
    if (r.PointBlackList >= limite) {
      r.EnBlacklist = true;
      r.NombreEntreeEnBlackList = 1;
      entree = true;
    }
  }
  r.DateDeDernierEvenement = maintenant;
  if (existe)
    table.Remplacer(numero, &r);
  else
    table.Creer(r);
  // Written after the record is stored, so a journal that raises does not lose the flag. entree is
  // set only when the flag goes up, which gives one line per entry.
  if (entree) Journaliser(raison, identifiantJournal, ip);
  // Only a creation makes the table grow, so removing one record here is enough to bring it back
  // to the limit.
  if (!existe && table.GetNbArticles() > FLimiteNombreEnregistrementBlackList) Purger(true);
}

void TClassBlackListageClientServeur::Journaliser(const std::string& raison, const std::string& machine,
                                                  const TypeOctetsIp& ip) {
  Intf<IJournauxEvenements> journaux;
  // Without a journal service the entry is dropped and the blacklisting stands.
  if (!TSingletonDictionnaireExtensions::TryGet(journaux) || !journaux) return;
  // The text keeps its opening parenthesis unclosed, as the journals have always shown it.
  journaux->Ecrire("Sécurité", cPrioriteInformations,
                   Format(rs::BlackListage_RS_EntreeJournal_SSDDDD(),
                          {raison, machine, int32_t(ip[0]), int32_t(ip[1]), int32_t(ip[2]), int32_t(ip[3])}),
                   rs::BlackListage_RS_Blacklistage(), 1);
}

// Removes at most one record, the one with the oldest last event. With force its age does not
// matter; otherwise it must be strictly older than FDelaiDePermanenceDansLaBlackListe.
void TClassBlackListageClientServeur::Purger(bool force) {
  TXiBlackListageCSIP& table = *FTableBlackListageCSIP;
  const std::vector<uint32_t> ordre = table.FIndexPurge->TousLesNumeros();
  if (ordre.empty()) return;
  TypeBlackListageCSIP r;
  if (!table.LireArticle(ordre.front(), r)) return;
  if (!force && Now().Valeur() - r.DateDeDernierEvenement.Valeur() <= FDelaiDePermanenceDansLaBlackListe.Valeur())
    return;
  // A machine's points leave its address's score along with its record: an address at 70 loses a
  // machine at 50 and keeps 20, with 0 as the floor. The address's flag and date stay as they are.
  if (!r.IdentifiantMachine.empty()) {
    // Copying the record and clearing the machine name gives the key of the address's own record.
    TypeBlackListageCSIP adresse = r;
    adresse.IdentifiantMachine.clear();
    const uint32_t n = table.FIndexAdresse->ChercherNumero(adresse);
    if (n != 0 && table.LireArticle(n, adresse)) {
      adresse.PointBlackList = adresse.PointBlackList > r.PointBlackList ? adresse.PointBlackList - r.PointBlackList : 0;
      table.Remplacer(n, &adresse);
    }
  }
  table.Supprimer(ordre.front());
}

bool TClassBlackListageClientServeur::LireEnregistrement(const std::string& ip, const std::string& identifiantMachine,
                                                         TypeBlackListageCSIP& r) {
  const TypeOctetsIp o = AnalyserIp(ip);
  TypeBlackListageCSIP cle;
  cle.IP_1 = o[0];
  cle.IP_2 = o[1];
  cle.IP_3 = o[2];
  cle.IP_4 = o[3];
  cle.IdentifiantMachine = identifiantMachine;
  const uint32_t n = FTableBlackListageCSIP->FIndexAdresse->ChercherNumero(cle);
  // When no record matches the key, r is left as the caller passed it.
  return n != 0 && FTableBlackListageCSIP->LireArticle(n, r);
}

bool TClassBlackListageClientServeur::EstBlackliste(const std::string& ip) {
  TypeBlackListageCSIP r;
  // Machine records are not consulted: a machine flagged at this address does not make the address
  // itself blacklisted.
  return LireEnregistrement(ip, std::string(), r) && r.EnBlacklist;
}

}  // namespace kc
