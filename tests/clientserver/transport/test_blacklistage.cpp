/*
 * Checks how failures add points to a machine or an address until it is blacklisted, and what
 * successes, privileges, the disabling switch and a full table change to that. Each test starts
 * with a new blacklisting object, two kinds of event and a limit of 30 points, feeds it events,
 * then reads back the records and the journal entries. The journal is reached through a
 * process-wide extension dictionary, so it is registered before the first event and removed after
 * the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/transport/BlackListage.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/model/JournauxEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_transport_blacklistage {

using namespace kc;

namespace {

// A blacklisting with the events of the login and the frames, and the
// journals registered for the test.
class BlackListage : public ::testing::Test {
 protected:
  void SetUp() override {
    FJournaux = Intf<::essai::TJournauxEssai>(Nouveau<::essai::TJournauxEssai>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       Intf<IInterface>(FJournaux->AsIInterface()));
    // The two flags choose whether the event counts for the machine and for the address; the two
    // numbers are the points a failure adds and a success takes away. An event with both flags set
    // updates two records at once.
    B.AjouterEvenement("EchangeDonnées", false, true, 10, 5);
    B.AjouterEvenement("Identification", true, true, 10, 5);
    B.FLimiteBlackListage = {30, 30};
  }
  // The dictionary outlives the fixture, so an entry left in it would pass this test's journal on
  // to the next one.
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }
  // An empty machine name reads the record of the address alone. 999 stands for a missing record,
  // which keeps it apart from a record that exists with 0 points.
  uint32_t Points(const std::string& ip, const std::string& machine = "") {
    TypeBlackListageCSIP r;
    return B.LireEnregistrement(ip, machine, r) ? r.PointBlackList : 999;
  }
  const std::vector<std::string>& Journal() { return FJournaux->FEntrees; }

  TClassBlackListageClientServeur B;
  Intf<::essai::TJournauxEssai> FJournaux;
};

}  // namespace

TEST_F(BlackListage, SuitesDEvenements) {
  struct TPas {
    const char* Evenement;
    const char* Ip;
    const char* Machine;
    bool Echec;
  };
  struct TCas {
    const char* Nom;
    std::vector<TPas> Pas;
    const char* Ip;
    const char* Machine;
    uint32_t Points;     // 999: no record
    bool EnBlacklist;
    // Being blacklisted is journaled once, when the limit is reached: the third failure makes 30
    // points and one entry. After that neither a fourth failure nor a success changes the points.
    // Below the limit a success still counts: 10 + 10 - 5 = 15.
    size_t Entrees;      // journal entries written
  } cas[] = {
      {"deux échecs", {{"EchangeDonnées", "10.0.0.1", "", true}, {"EchangeDonnées", "10.0.0.1", "", true}},
       "10.0.0.1", "", 20, false, 0},
      {"trois échecs blacklistent",
       {{"EchangeDonnées", "10.0.0.2", "", true}, {"EchangeDonnées", "10.0.0.2", "", true},
        {"EchangeDonnées", "10.0.0.2", "", true}},
       "10.0.0.2", "", 30, true, 1},
      {"un quatrième ne change rien",
       {{"EchangeDonnées", "10.0.0.3", "", true}, {"EchangeDonnées", "10.0.0.3", "", true},
        {"EchangeDonnées", "10.0.0.3", "", true}, {"EchangeDonnées", "10.0.0.3", "", true},
        {"EchangeDonnées", "10.0.0.3", "", false}},
       "10.0.0.3", "", 30, true, 1},
      {"un succès après deux échecs",
       {{"EchangeDonnées", "10.0.0.4", "", true}, {"EchangeDonnées", "10.0.0.4", "", true},
        {"EchangeDonnées", "10.0.0.4", "", false}},
       "10.0.0.4", "", 15, false, 0},
      {"pas sous zéro", {{"EchangeDonnées", "10.0.0.5", "", false}, {"EchangeDonnées", "10.0.0.5", "", false}},
       "10.0.0.5", "", 0, false, 0},
      {"événement inconnu", {{"Inconnu", "10.0.0.6", "", true}}, "10.0.0.6", "", 999, false, 0},
      {"adresse illisible comptée en 0.0.0.0", {{"EchangeDonnées", "pas une adresse", "", true}}, "0.0.0.0", "", 10,
       false, 0},
      {"adresse hors bornes, comptée avec la précédente", {{"EchangeDonnées", "10.0.0.256", "", true}}, "0.0.0.0", "",
       20, false, 0},
      {"par machine et par adresse",
       {{"Identification", "10.0.0.7", "poste-a", true}, {"Identification", "10.0.0.7", "poste-b", true}},
       "10.0.0.7", "poste-a", 10, false, 0},
      {"l'adresse cumule les machines",
       {{"Identification", "10.0.0.8", "poste-a", true}, {"Identification", "10.0.0.8", "poste-b", true}},
       "10.0.0.8", "", 20, false, 0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The journal also runs on from case to case, so only the entries added by this one are
    // counted.
    const size_t avant = Journal().size();
    // A success at 0 points must stay at 0: the counter is unsigned, and taking 5 away would wrap
    // to a huge number.
    for (const TPas& p : c.Pas) B.EnregistrerResultatEvenement(p.Evenement, p.Ip, p.Machine, p.Echec, "Raison");
    TypeBlackListageCSIP r;
    const bool existe = B.LireEnregistrement(c.Ip, c.Machine, r);
    // Without a record there are no points to compare, so the case ends here.
    if (c.Points == 999) {
      EXPECT_FALSE(existe);
      continue;
    }
    ASSERT_TRUE(existe);
    EXPECT_EQ(r.PointBlackList, c.Points);
    EXPECT_EQ(r.EnBlacklist, c.EnBlacklist);
    EXPECT_EQ(Journal().size() - avant, c.Entrees);
  }
}

TEST_F(BlackListage, EntreeDuJournal) {
  for (int i = 0; i < 3; ++i) B.EnregistrerResultatEvenement("Identification", "192.168.1.20", "poste-7", true, "Identification");
  // The machine and the address both reach the limit: two entries.
  ASSERT_EQ(Journal().size(), 2u);
  EXPECT_EQ(Journal()[0],
            "Sécurité|Informations|Identification (ceci concerne le poste poste-7 d'adresse IP 192.168.1.20|"
            "Blacklistage|1");
  // Both entries name the machine and the address, whichever record reached the limit, so their
  // texts are the same.
  EXPECT_EQ(Journal()[1], Journal()[0]);
  TypeBlackListageCSIP r;
  ASSERT_TRUE(B.LireEnregistrement("192.168.1.20", "", r));
  EXPECT_EQ(r.NombreEntreeEnBlackList, 1u);
  EXPECT_TRUE(B.EstBlackliste("192.168.1.20"));
}

TEST_F(BlackListage, PremierEchecAuDelaDeLaLimite) {
  // One failure is worth 50 points, beyond the limit of 30, so the event that creates the record
  // must also blacklist it.
  B.AjouterEvenement("Grave", false, true, 50, 0);
  B.EnregistrerResultatEvenement("Grave", "10.1.1.1", "", true, "Grave");
  TypeBlackListageCSIP r;
  ASSERT_TRUE(B.LireEnregistrement("10.1.1.1", "", r));
  EXPECT_TRUE(r.EnBlacklist);
  EXPECT_EQ(r.NombreEntreeEnBlackList, 1u);
  EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(BlackListage, PlagesPrivilegiees) {
  B.AjouterPrivilege("10.0.0.200", "10.0.1.10", 3);
  B.AjouterPrivilege("172.16.0.0", "172.16.255.255", 2);  // another kind: no exemption
  struct TCas {
    const char* Ip;
    uint32_t Points;
  } cas[] = {
      {"10.0.0.200", 0}, {"10.0.0.255", 0}, {"10.0.1.0", 0}, {"10.0.1.10", 0},  // both ends included
      {"10.0.0.199", 30}, {"10.0.1.11", 30}, {"172.16.3.4", 30},
  };
  for (const TCas& c : cas) {
    for (int i = 0; i < 3; ++i) B.EnregistrerResultatEvenement("EchangeDonnées", c.Ip, "", true, "x");
    // An exempt address still gets a record, with 0 points; a missing one would read as 999. The
    // others reach 3 x 10 = 30.
    EXPECT_EQ(Points(c.Ip), c.Points) << c.Ip;
  }
  // A bound needs its four octets. The short forms that TIPAddress::Parse takes are refused here.
  EXPECT_THROW(B.AjouterPrivilege("10.0.0", "10.0.0.1", 3), EConvertError);
}

TEST_F(BlackListage, DesactiveeGardeAZero) {
  B.FDesactiverLaBlackListe = true;
  for (int i = 0; i < 5; ++i) B.EnregistrerResultatEvenement("EchangeDonnées", "10.2.0.1", "", true, "x");
  // Five failures would be worth 50 points, but with the switch on the record stays at 0 and
  // nothing is journaled.
  EXPECT_EQ(Points("10.2.0.1"), 0u);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(BlackListage, UniquementParAdresse) {
  B.FBLackListageUniquementParIP = true;
  B.EnregistrerResultatEvenement("Identification", "10.3.0.1", "poste", true, "x");
  // This event normally counts for both the machine and the address; with the option set, no
  // machine record is created and the address still gets its 10 points.
  EXPECT_EQ(Points("10.3.0.1", "poste"), 999u);
  EXPECT_EQ(Points("10.3.0.1"), 10u);
}

TEST_F(BlackListage, TablePleinePurgeLePlusAncien) {
  // A limit of three records lets the next calls fill the table exactly: a machine and its
  // address, then a second address.
  B.FLimiteNombreEnregistrementBlackList = 3;
  B.EnregistrerResultatEvenement("Identification", "10.4.0.1", "poste", true, "x");  // machine, then address
  B.EnregistrerResultatEvenement("EchangeDonnées", "10.4.0.1", "", true, "x");       // address: 20 points
  EXPECT_EQ(Points("10.4.0.1"), 20u);
  EXPECT_EQ(B.NombreEnregistrements(), 2u);
  B.EnregistrerResultatEvenement("EchangeDonnées", "10.4.0.2", "", true, "x");
  EXPECT_EQ(B.NombreEnregistrements(), 3u);
  // A fourth record removes the oldest one, the machine record, whose points
  // leave its address record.
  B.EnregistrerResultatEvenement("EchangeDonnées", "10.4.0.3", "", true, "x");
  EXPECT_EQ(B.NombreEnregistrements(), 3u);
  EXPECT_EQ(Points("10.4.0.1", "poste"), 999u);
  // The address had 20 points, 10 of them from the event it shared with the purged machine record,
  // so 10 remain.
  EXPECT_EQ(Points("10.4.0.1"), 10u);
  EXPECT_EQ(Points("10.4.0.3"), 10u);
}

TEST_F(BlackListage, EchecDUnCanal) {
  // A channel reports a malformed frame with the peer's socket address.
  const TAdresseSocket pair{uint32_t(TIPAddress::Loopback().GetAddressBytes()), 40000};
  IBlackListageClientServeur& canal = B;
  // The call goes through the interface that channels use. The port of the peer plays no part in
  // the record, which is found under the address alone.
  for (int i = 0; i < 3; ++i) canal.EnregistrerEchec(pair, "EchangeDonnées", "", "Trame incorrecte");
  EXPECT_EQ(Points("127.0.0.1"), 30u);
  EXPECT_TRUE(B.EstBlackliste("127.0.0.1"));
  ASSERT_EQ(Journal().size(), 1u);
  // The machine name is empty, which leaves two spaces in a row in the expected text.
  EXPECT_EQ(Journal()[0],
            "Sécurité|Informations|Trame incorrecte (ceci concerne le poste  d'adresse IP 127.0.0.1|Blacklistage|1");
}

}  // namespace essai_clientserver_transport_blacklistage
