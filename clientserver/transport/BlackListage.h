#pragma once
// The blacklisting of peers that misbehave on a server side of the
// client-server protocol: each noteworthy outcome of an exchange is recorded
// as a named event with the peer's IPv4 address and machine identifier; a
// failure adds the event's malus to the peer's points, a success takes its
// bonus off. A record whose points reach the limit of its kind (address or
// machine) is blacklisted and the fact written to the security journal.
// Addresses of privileged ranges (kind 3) are never penalised; the table of
// records is bounded (the oldest last event is purged first). The program's
// client channels keep none; the loopback data server does.

#include <array>
#include <cstdint>
#include <string>

#include <boost/describe.hpp>
#include "clientserver/transport/CommunicationIp.h"
#include "core/base/DateTime.h"
#include "core/xi/IndexXi.h"
#include "core/xi/XiClientServeur.h"

namespace kc {

enum TypeGenreEntiteABlacklister : uint8_t { EntiteIP = 0, EntiteMachine = 1 };

struct TypeBlackListageCSEvenement {
  std::string NomEvenement;
  bool Machine = false;  // counted per machine
  bool Ip = false;       // counted per address
  uint32_t Malus = 0;
  uint32_t Bonus = 0;
};
BOOST_DESCRIBE_STRUCT(TypeBlackListageCSEvenement, (), (NomEvenement, Machine, Ip, Malus, Bonus))

struct TypeBlackListageCSIP {
  uint32_t IP_1 = 0, IP_2 = 0, IP_3 = 0, IP_4 = 0;
  std::string IdentifiantMachine;  // empty in an address record
  bool EnBlacklist = false;
  uint32_t PointBlackList = 0;
  uint32_t NombreEntreeEnBlackList = 0;
  TDateTime DateDeDernierEvenement;
};
BOOST_DESCRIBE_STRUCT(TypeBlackListageCSIP, (),
                      (IP_1, IP_2, IP_3, IP_4, IdentifiantMachine, EnBlacklist, PointBlackList,
                       NombreEntreeEnBlackList, DateDeDernierEvenement))

// A range of addresses, both ends included, and its privilege kind (0 to 9).
struct TypeBlackListageCSPrivilegeIP {
  uint32_t Debut_1 = 0, Debut_2 = 0, Debut_3 = 0, Debut_4 = 0;
  uint32_t Fin_1 = 0, Fin_2 = 0, Fin_3 = 0, Fin_4 = 0;
  uint32_t Genre = 0;
};
BOOST_DESCRIBE_STRUCT(TypeBlackListageCSPrivilegeIP, (),
                      (Debut_1, Debut_2, Debut_3, Debut_4, Fin_1, Fin_2, Fin_3, Fin_4, Genre))

class TXiBlackListageCSEvenement : public TXi<TypeBlackListageCSEvenement> {
 public:
  TXiBlackListageCSEvenement() { FIndexNom = DeclarerIndex(true, {"NomEvenement"}); }
  TIndexComparaison<TypeBlackListageCSEvenement>* FIndexNom;
};

class TXiBlackListageCSIP : public TXi<TypeBlackListageCSIP> {
 public:
  TXiBlackListageCSIP() {
    FIndexAdresse = DeclarerIndex(true, {"IP_1", "IP_2", "IP_3", "IP_4", "IdentifiantMachine"});
    FIndexPurge = DeclarerIndex(false, {"DateDeDernierEvenement"});
  }
  TIndexComparaison<TypeBlackListageCSIP>* FIndexAdresse;
  TIndexComparaison<TypeBlackListageCSIP>* FIndexPurge;  // oldest last event first
};

class TXiBlackListageCSPrivilegeIP : public TXi<TypeBlackListageCSPrivilegeIP> {};

class TClassBlackListageClientServeur : public IBlackListageClientServeur {
 public:
  static constexpr uint32_t kGenrePrivilegeExempte = 3;
  using TypeOctetsIp = std::array<uint32_t, 4>;

  TClassBlackListageClientServeur();
  ~TClassBlackListageClientServeur() override;
  TClassBlackListageClientServeur(const TClassBlackListageClientServeur&) = delete;
  TClassBlackListageClientServeur& operator=(const TClassBlackListageClientServeur&) = delete;

  // Configuration.
  void AjouterEvenement(const std::string& nom, bool machine, bool ip, uint32_t malus, uint32_t bonus);
  // Raises EConvertError when an end is not a dotted IPv4 address.
  void AjouterPrivilege(const std::string& debut, const std::string& fin, uint32_t genre);
  bool FBLackListageUniquementParIP = false;
  bool FModePasDeBlacklistage = false;
  bool FGererParInterdiction = false;
  bool FFiltrageDesApplications = false;
  uint32_t FLimiteNombreEnregistrementBlackList = 10000;
  std::array<uint32_t, 2> FLimiteBlackListage{100, 100};
  std::array<uint32_t, 2> FValeurSortieBlacklistage{0, 0};
  std::array<TDateTime, 2> FDelaiSortieBlackList{};
  TDateTime FDelaiDePermanenceDansLaBlackListe{1.0};
  bool FDesactiverLaBlackListe = false;

  // Records one outcome; unknown events and unparsable addresses never raise.
  void EnregistrerResultatEvenement(const std::string& nomEvenement, const std::string& ip,
                                    const std::string& identifiantMachine, bool echec, const std::string& raison);
  // The channels' failures.
  void EnregistrerEchec(const TAdresseSocket& adresse, const std::string& evenement, const std::string& identMachine,
                        const std::string& raison) override;

  // The address's own record is blacklisted.
  bool EstBlackliste(const std::string& ip);
  // The record of the address (and machine; empty for the address's own);
  // false when there is none.
  bool LireEnregistrement(const std::string& ip, const std::string& identifiantMachine, TypeBlackListageCSIP& r);
  uint32_t NombreEnregistrements() const { return FTableBlackListageCSIP->GetNbArticles(); }

  // The four octets of a dotted address; all 0 when it is not one.
  static TypeOctetsIp AnalyserIp(const std::string& ip);

 private:
  bool EstPrivilegie(const TypeOctetsIp& ip) const;
  void MettreAJour(TypeGenreEntiteABlacklister genre, const TypeOctetsIp& ip, const std::string& machine,
                   bool echec, uint32_t points, const std::string& identifiantJournal, const std::string& raison);
  void Journaliser(const std::string& raison, const std::string& machine, const TypeOctetsIp& ip);
  void Purger(bool force);

  // Per octet position, octet value and privilege kind: whether some range
  // of that kind admits that octet there (a filter before the table).
  bool FTableHashCodingIP[4][256][10] = {};
  TPossede<TXiBlackListageCSEvenement> FTableBlackListageCSEvenement;
  TPossede<TXiBlackListageCSPrivilegeIP> FTableBlackListageCSPrivilegeIP;
  TPossede<TXiBlackListageCSIP> FTableBlackListageCSIP;
};

}  // namespace kc
