/*
 * Exercises a communication channel with no socket under it, first what it sends, then what it
 * makes of received bytes, then its order table, activation and trace. Helper functions build an
 * inner frame, deflate it and put a 6-byte outer header in front, so that a test can falsify one
 * field at a time. A channel subclass keeps outgoing frames, reports and dispatched orders in
 * vectors that the tests read back. Received bytes go into a buffer that outlives the call, and
 * the frame loop is run on it, so bytes left by one read are seen by the next. Sent payloads are
 * inflated by a separate python3 process before being compared byte for byte.
 */
#include <sys/resource.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "tests/Commande.h"
#include "clientserver/transport/ChiffreurClientServeur.h"
#include "app/Dossiers.h"
#include "app/InformationApplication.h"
#include "clientserver/transport/CommunicationIp.h"
#include "core/object/DictionnaireExtensions.h"
#include "platform/MagasinReglages.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_transport_communication_ip {

using namespace kc;

namespace {

using TOctets = std::vector<uint8_t>;

TOctets Octets(std::string_view texte) { return {texte.begin(), texte.end()}; }

// Writes the low byte first: 0x01020304 becomes 04 03 02 01, the order in which the expected
// frames below are spelled out.
void Ajouter32(TOctets& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Copies four bytes in the machine's own order, so it undoes Ajouter32 on a little-endian host.
// The caller must make sure that i + 4 stays within the vector, since nothing is checked here.
uint32_t Lire32(const TOctets& b, size_t i) {
  uint32_t v;
  std::memcpy(&v, b.data() + i, 4);
  return v;
}

// The inner frame: version, flag, order id, addressing, length, parameters.
TOctets Interne(uint32_t ordre, const TOctets& parametres, TypeInfosEchange infos = {12, GE_Unique},
                std::optional<uint32_t> longueur = std::nullopt, uint8_t version = 1) {
  // These two bytes, then 4 + 4 + 1 + 4, make the 15-byte header that the size checks below keep
  // adding to the parameters.
  TOctets b{version, 0};
  Ajouter32(b, ordre);
  Ajouter32(b, static_cast<uint32_t>(infos.IdentConnexion));
  b.push_back(infos.Genre);
  // A given length replaces the true one while the parameters are still appended as they are, so a
  // test can announce 4 bytes and supply 3.
  Ajouter32(b, longueur ? *longueur : static_cast<uint32_t>(parametres.size()));
  b.insert(b.end(), parametres.begin(), parametres.end());
  return b;
}

// Allocates the worst-case size first, because compress2 fails when the output does not fit.
TOctets Compresser(const TOctets& b) {
  uLongf n = compressBound(static_cast<uLong>(b.size()));
  TOctets z(n);
  EXPECT_EQ(compress2(z.data(), &n, b.data(), static_cast<uLong>(b.size()), Z_DEFAULT_COMPRESSION), Z_OK);
  // compress2 has put the number of bytes written into n. Without this cut, unused bytes of the
  // bound would follow the stream and be counted in the outer size.
  z.resize(n);
  return z;
}

// An outer frame around a payload.
TOctets Trame(const TOctets& charge, uint8_t format = 1, std::optional<uint32_t> taille = std::nullopt,
              uint8_t version = 1) {
  TOctets b{version, format};
  // The announced size counts the payload without the 6 header bytes. An explicit value lets a
  // test announce an impossible size without supplying the bytes.
  Ajouter32(b, taille ? *taille : static_cast<uint32_t>(charge.size()));
  b.insert(b.end(), charge.begin(), charge.end());
  return b;
}

// The well-formed case: both lengths are computed, both versions are 1 and the outer format is 1.
TOctets TrameOrdre(uint32_t ordre, const TOctets& parametres, TypeInfosEchange infos = {12, GE_Unique}) {
  return Trame(Compresser(Interne(ordre, parametres, infos)));
}

// What python3's zlib.decompress makes of a payload.
TOctets GonflerParPython(const TOctets& charge) {
  // The payload is binary and may hold zero bytes, which a command line cannot carry, so it
  // travels through a file.
  const std::string fichier = essai::DossierEssais() + "charge.z";
  {
    // The inner scope closes the stream, which flushes the bytes before python3 opens the file.
    std::ofstream f(fichier, std::ios::binary);
    f.write(reinterpret_cast<const char*>(charge.data()), static_cast<std::streamsize>(charge.size()));
  }
  int code = 0;
  std::string sortie = essais::ExecuterCommande(
      "/usr/bin/python3 -c \"import sys, zlib; sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1], 'rb').read()))\" '" +
          fichier + "'",
      code, false);
  EXPECT_EQ(code, 0) << "python3 zlib.decompress failed";
  return Octets(sortie);
}

// One dispatched order, with its parameters copied. A null pointer and an empty block would both
// give an empty vector, hence the separate flag.
struct TOrdreRecu {
  TAdresseSocket Adresse;
  TypeInfosEchange Infos;
  uint32_t OrdreId;
  TOctets Parametres;
  bool ParametresNuls;
};

// A channel that records what it sends, reports and dispatches; its handlers
// answer FReponse, or raise when asked.
class TCanalEssai : public TCommunicationIp {
 public:
  // Registers four orders on the same recording handler, each with the smallest and largest
  // parameter size it accepts. 277 and 262 are the fixed parts of the two network order blocks, 0
  // to 4 gives a narrow range to overstep, and 0x20 takes any size up to the limit to which the
  // table clamps its maximum.
  explicit TCanalEssai(IBlackListageClientServeur* b = nullptr) : TCommunicationIp(b) {
    for (auto [id, nom, min, max] : std::initializer_list<std::tuple<uint32_t, const char*, uint32_t, uint32_t>>{
             {CM_ENVOYER_OrdreReseau, "CM_ENVOYER_OrdreReseau", 277, 0x0C800000},
             {CM_REPONDRE_OrdreReseau, "CM_REPONDRE_OrdreReseau", 262, 0x0C800000},
             {0x70010, "CM_DEBUT_REQUETE", 0, 4},
             {0x20, "ESSAI", 0, 0xFFFFFFFF}})
      DefinirOrdreReseau(id, nom, min, max, TypeTraitementOrdre(this, &TCanalEssai::Traiter));
    SetAttenteApresArretImminent(0);
  }
  // Answers with the remote port, which is why PortServeur() gives "49300" after
  // SetPortDistant("49300") in the test of initial values.
  std::string GetPortServeur() const override { return PortDistant(); }
  // Keeps the reason, then calls the base, which passes the report on to the event and the
  // blacklisting. Without that call ReportsReachTheEventAndTheBlacklisting would see nothing.
  void SignalerMauvaisFormatEchange(const TAdresseSocket& a, const std::string& id, const std::string& r) override {
    Rapports.push_back(r);
    TCommunicationIp::SignalerMauvaisFormatEchange(a, id, r);
  }
  // Does not call the base: the frame ends here, with its addressing, and the tests need no peer.
  void EnvoyerTrame(const TypeInfosEchange& infos, std::vector<uint8_t> trame) override {
    Envois.push_back({infos, std::move(trame)});
  }
  // CM_DECONNEXION arrives through this override and not through an order registered above.
  // Forwarding it to Traiter puts it in Recus with the others.
  bool TraiterOrdreDeconnexion(const TAdresseSocket& a, const TypeInfosEchange& i, uint32_t id, const uint8_t* p,
                               uint32_t t) override {
    return Traiter(a, i, id, p, t);
  }
  // Copies the order before anything else happens, so it is recorded even if the handler then
  // raises or answers false. The result tells the frame loop whether to go on reading.
  bool Traiter(const TAdresseSocket& a, const TypeInfosEchange& i, uint32_t id, const uint8_t* p, uint32_t t) {
    Recus.push_back({a, i, id, p ? TOctets(p, p + t) : TOctets{}, p == nullptr});
    // Runs after the recording, so an order read from inside this call lands behind the outer one
    // in Recus.
    if (Pendant) Pendant();
    if (Lever) throw Exception("refusé");
    return Reponse;
  }

  // The reason texts alone, in the order reported; the address and machine id are checked through
  // the event and the blacklisting.
  std::vector<std::string> Rapports;
  std::vector<std::pair<TypeInfosEchange, TOctets>> Envois;
  std::vector<TOrdreRecu> Recus;
  // False makes the loop stop after the current frame and leave the following ones in the buffer.
  bool Reponse = true;
  // Makes Traiter raise whatever Reponse says.
  bool Lever = false;
  // Optional action run inside the handler, used to start a nested read.
  std::function<void()> Pendant;
};

// Joins the four arguments with "|", so that one string comparison checks their values and their
// order.
class TBlackListeEssai : public IBlackListageClientServeur {
 public:
  void EnregistrerEchec(const TAdresseSocket& a, const std::string& e, const std::string& id,
                        const std::string& r) override {
    Echecs.push_back(a.ToString() + "|" + e + "|" + id + "|" + r);
  }
  std::vector<std::string> Echecs;
};

const TAdresseSocket kPair{0x0100007F, 49300};

// Each test gets a fresh channel and buffer, since the test library builds a new fixture object
// for every test.
class CommunicationIp : public testing::Test {
 protected:
  // An inactive channel leaves received bytes unread, so the receiving tests depend on this. A
  // fatal failure here keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(canal.Activer(true)); }
  // Feeds bytes and runs the frame loop.
  void Recevoir(const TOctets& octets, const TypeInfoFluxDonnees& reception = {}) {
    // Recevoir({}) adds nothing and just runs the loop again on what the buffer still holds.
    if (!octets.empty()) buffer.Put(octets.data(), octets.size());
    canal.TraiterTramesRecues(buffer, kPair, reception, "machine-1");
  }
  TCanalEssai canal;
  TBufferDynamique buffer;
};

}  // namespace

// ---- sending ----

TEST_F(CommunicationIp, OrderFromPiecesIsAZlibStreamOfTheInnerFrame) {
  std::vector<TOctets> pieces{Octets("trois"), Octets("deux"), Octets("un")};
  canal.EnvoyerOrdre({0x01020304, GE_TousLogues}, 0x20, pieces);
  // The call consumes the pieces; the caller's vector comes back empty.
  EXPECT_TRUE(pieces.empty());
  ASSERT_EQ(canal.Envois.size(), 1u);
  EXPECT_EQ(canal.Envois[0].first, (TypeInfosEchange{0x01020304, GE_TousLogues}));
  const TOctets& t = canal.Envois[0].second;
  ASSERT_GE(t.size(), 6u);
  EXPECT_EQ(t[0], 1);
  EXPECT_EQ(t[1], 1);
  // The outer size excludes the version, the format and the size field itself: 1 + 1 + 4 bytes.
  EXPECT_EQ(Lire32(t, 2), t.size() - 6);
  // The last piece first.
  const TOctets attendu = {1, 0, 0x20, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 1, 11, 0, 0, 0,
                           'u', 'n', 'd', 'e', 'u', 'x', 't', 'r', 'o', 'i', 's'};
  // Skips the 6-byte outer header. The inner length is 11 because "un", "deux" and "trois" add up
  // to 2 + 4 + 5.
  EXPECT_EQ(GonflerParPython(TOctets(t.begin() + 6, t.end())), attendu);
}

TEST_F(CommunicationIp, VersionsRecordAndDisconnectionBlock) {
  // The last argument is the inner version. Zero stands for the default and comes out as 1, while
  // the 7 of the next call is written as it is.
  canal.EnvoyerOrdre({3, GE_Unique}, 0, 0);
  canal.EnvoyerOrdre({3, GE_Unique}, 0, 7);
  canal.EnvoyerOrdreRecord({3, GE_Unique}, 0x20, "abc", 3);
  canal.SignalerArretImminent({0, GE_TousConnectes}, MDA_ArretFonctionServeur, TDateTime(45000.5));
  ASSERT_EQ(canal.Envois.size(), 4u);
  auto gonfler = [&](size_t i) {
    const TOctets& t = canal.Envois[i].second;
    return GonflerParPython(TOctets(t.begin() + 6, t.end()));
  };
  EXPECT_EQ(gonfler(0), (TOctets{1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(gonfler(1)[0], 7);
  EXPECT_EQ(gonfler(2), Interne(0x20, Octets("abc"), {3, GE_Unique}));
  // The disconnection block has 16 bytes: the mode in byte 0 (4 here), seven zeros, then the date
  // as the 8 bytes of a double.
  TOctets bloc{4, 0, 0, 0, 0, 0, 0, 0};
  double d = 45000.5;
  uint8_t o[8];
  std::memcpy(o, &d, 8);
  bloc.insert(bloc.end(), o, o + 8);
  EXPECT_EQ(gonfler(3), Interne(CM_DECONNEXION, bloc, {0, GE_TousConnectes}));
}

TEST_F(CommunicationIp, NetworkOrderBlocks) {
  TOctets ordre = Octets("ORDRE-SERIALISE");
  // The name holds an accented letter, so that its length in characters (11) differs from its
  // length in UTF-8 bytes (12). The -2 checks that a signed value keeps its four bytes.
  canal.EnvoyerOrdreReseau({5, GE_Unique}, TypeChaineCourte128("TOrdreÉssai"), 0x100, -2, ordre);
  EXPECT_TRUE(ordre.empty());
  canal.RepondreOrdreReseau({5, GE_Unique}, TypeChaineCourte128("TOrdreÉssai"), "REPONSE", 7);
  ASSERT_EQ(canal.Envois.size(), 2u);

  const TOctets& t0 = canal.Envois[0].second;
  TOctets interne = GonflerParPython(TOctets(t0.begin() + 6, t0.end()));
  // 15 bytes of header, 277 of fixed block, then the 15 bytes of the text. The block adds up as 2
  // + 5 (addressing) + 258 (name) + three 4-byte numbers.
  ASSERT_EQ(interne.size(), 15u + 277u + 15u);
  EXPECT_EQ(Lire32(interne, 2), CM_ENVOYER_OrdreReseau);
  EXPECT_EQ(Lire32(interne, 11), 277u + 15u);
  TOctets b(interne.begin() + 15, interne.end());
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(TOctets(b.begin() + 2, b.begin() + 7), (TOctets{5, 0, 0, 0, GE_Unique}));
  // The name: its length in UTF-16 units, then 128 units, zeros after the text.
  EXPECT_EQ(b[7] | b[8] << 8, 11);
  EXPECT_EQ(b[9], 'T');
  // É is the seventh unit, at index 6, and a unit takes 2 bytes after the length at 7 and 8: 9 +
  // 12 = 21.
  EXPECT_EQ(b[9 + 2 * 6] | b[10 + 2 * 6] << 8, 0xC9);  // É
  // The first unit after the 11 of the name must be zero.
  EXPECT_EQ(b[9 + 2 * 11], 0);
  EXPECT_EQ(Lire32(b, 265), 0x100u);
  EXPECT_EQ(static_cast<int32_t>(Lire32(b, 269)), -2);
  // The length of the serialised order closes the fixed block, at 273 to 276, and the order itself
  // starts at 277.
  EXPECT_EQ(Lire32(b, 273), 15u);
  EXPECT_EQ(TOctets(b.begin() + 277, b.end()), Octets("ORDRE-SERIALISE"));

  const TOctets& t1 = canal.Envois[1].second;
  TOctets r = GonflerParPython(TOctets(t1.begin() + 6, t1.end()));
  ASSERT_EQ(r.size(), 15u + 262u + 7u);
  EXPECT_EQ(Lire32(r, 2), CM_REPONDRE_OrdreReseau);
  // The reply opens directly with the 258-byte name block, with no leading bytes or addressing. It
  // must equal bytes 7 to 264 of the order sent above, and the reply's length follows it, hence
  // 262.
  EXPECT_EQ(TOctets(r.begin() + 15, r.begin() + 15 + 258), TOctets(b.begin() + 7, b.begin() + 265));
  EXPECT_EQ(Lire32(r, 15 + 258), 7u);
  EXPECT_EQ(TOctets(r.begin() + 15 + 262, r.end()), Octets("REPONSE"));
}

// ---- the frame loop ----

TEST_F(CommunicationIp, AFrameInPiecesIsDispatchedOnceWhenComplete) {
  TOctets t = TrameOrdre(0x20, Octets("paramètres"), {77, GE_TousLogues});
  // Stops one byte short of the end. Whatever the cut, within the header or within the payload, an
  // incomplete frame must stay in the buffer without being dispatched or reported.
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    Recevoir({t[i]});
    ASSERT_TRUE(canal.Recus.empty()) << i;
  }
  Recevoir({t.back()});
  ASSERT_EQ(canal.Recus.size(), 1u);
  EXPECT_EQ(canal.Recus[0].OrdreId, 0x20u);
  EXPECT_EQ(canal.Recus[0].Infos, (TypeInfosEchange{77, GE_TousLogues}));
  EXPECT_EQ(canal.Recus[0].Parametres, Octets("paramètres"));
  EXPECT_EQ(canal.Recus[0].Adresse, kPair);
  EXPECT_TRUE(buffer.EstVide());
  // A further run on the emptied buffer must not dispatch the same frame again.
  Recevoir({});
  EXPECT_EQ(canal.Recus.size(), 1u);
  EXPECT_TRUE(canal.Rapports.empty());
}

TEST_F(CommunicationIp, TwoFramesInOrderAndAFalseHandlerStopsTheReading) {
  TOctets deux = TrameOrdre(0x20, Octets("A"));
  // No parameters at all: the handler then receives a null pointer, which ParametresNuls records.
  TOctets b = TrameOrdre(0x20, {});
  deux.insert(deux.end(), b.begin(), b.end());
  Recevoir(deux);
  ASSERT_EQ(canal.Recus.size(), 2u);
  EXPECT_EQ(canal.Recus[0].Parametres, Octets("A"));
  EXPECT_TRUE(canal.Recus[1].ParametresNuls);

  canal.Recus.clear();
  canal.Reponse = false;
  Recevoir(deux);
  ASSERT_EQ(canal.Recus.size(), 1u);
  // The refused frame has been consumed and the second is still there whole, so the remaining size
  // is exactly that of b.
  EXPECT_EQ(buffer.Size(), static_cast<int64_t>(b.size()));
  canal.Reponse = true;
  // No new bytes: the second frame is read from what the previous call left, which brings the
  // count to two.
  Recevoir({});
  EXPECT_EQ(canal.Recus.size(), 2u);

  // A handler that raises counts as false.
  canal.Recus.clear();
  // Reponse is still true, so the stop can come from the exception alone. It is not a format error
  // either, hence no report.
  canal.Lever = true;
  Recevoir(deux);
  EXPECT_EQ(canal.Recus.size(), 1u);
  EXPECT_FALSE(buffer.EstVide());
  EXPECT_TRUE(canal.Rapports.empty());
}

TEST_F(CommunicationIp, EachReportWithItsText) {
  // A fault in the outer header empties the buffer, while a fault in the inner frame costs that
  // frame alone. The flag tells which of the two is expected.
  struct Cas {
    const char* nom;
    TOctets octets;
    const char* rapport;  // null: none
    bool vide;            // the buffer is emptied
  };
  TOctets bon = TrameOrdre(0x20, {});
  TOctets troncature = Trame(Compresser(Interne(0x20, {})));
  // Sizes sit just outside their limits: 0x0C800001 is one above 209715200, and 0xFFFFFFFF and
  // 0xFFFFFFFB are -1 and -5 as signed numbers. In the same way 276 is one below 277 and 5 one
  // above 4. Order 3 and an empty order 0 are consumed without report or dispatch, whereas order 0
  // with parameters is reported.
  const Cas cas[] = {
      {"version 2", Trame(Compresser(Interne(0x20, {})), 1, std::nullopt, 2), "Version 2 non supportée", true},
      {"format 3", Trame(Compresser(Interne(0x20, {})), 3), "Format 3 inconnu", true},
      {"size above", Trame({}, 1, 0x0C800001), "Exception (Taille erronée !) pendant le décodége de l'ordre", true},
      {"negative size", Trame({}, 1, 0xFFFFFFFFu), "Exception (Taille erronée !) pendant le décodége de l'ordre", true},
      {"negative size, format 2", Trame({}, 2, 0xFFFFFFFBu), "Exception (Taille erronée !) pendant le décodége de l'ordre",
       true},
      {"276 bytes", TrameOrdre(CM_ENVOYER_OrdreReseau, TOctets(276)),
       "Taille erronée (276 hors de [277,209715200])pour ordre CM_ENVOYER_OrdreReseau (0x70003)", false},
      {"5 bytes for 0..4", TrameOrdre(0x70010, TOctets(5)),
       "Taille erronée (5 hors de [0,4])pour ordre CM_DEBUT_REQUETE (0x70010)", false},
      {"order 5", TrameOrdre(5, {}), "Ordre réseau (0x5) non trouvé", false},
      {"order 3", TrameOrdre(3, Octets("xyz")), nullptr, false},
      {"heartbeat", TrameOrdre(0, {}), nullptr, false},
      {"heartbeat with parameters", TrameOrdre(0, TOctets(4)), "Heart bit avec paramètres (taille paramètres = 4)",
       false},
  };
  // The channel and buffer are shared by the cases, so each pass clears them first; a leftover
  // report would otherwise be counted against the next case.
  for (const Cas& c : cas) {
    canal.Rapports.clear();
    canal.Recus.clear();
    buffer.Clear();
    TOctets octets = c.octets;
    octets.insert(octets.end(), bon.begin(), bon.end());  // a good frame behind
    Recevoir(octets);
    if (c.rapport) {
      // Fatal, because the next line reads element 0.
      ASSERT_EQ(canal.Rapports.size(), 1u) << c.nom;
      EXPECT_EQ(canal.Rapports[0], c.rapport) << c.nom;
    } else {
      EXPECT_TRUE(canal.Rapports.empty()) << c.nom;
    }
    // An emptied buffer loses the good frame; otherwise it is read.
    EXPECT_EQ(canal.Recus.size(), c.vide ? 0u : 1u) << c.nom;
    EXPECT_TRUE(buffer.EstVide()) << c.nom;
  }
}

TEST_F(CommunicationIp, ReportsReachTheEventAndTheBlacklisting) {
  TBlackListeEssai liste;
  // A channel of its own, because the blacklisting is given at construction and the fixture's
  // channel has none. The fixture's buffer is still used.
  TCanalEssai c(&liste);
  c.Activer(true);
  std::vector<std::string> evenements;
  c.SurMauvaisFormatEchangeDonnees = [&](const TAdresseSocket& a, const std::string& id, const std::string& r) {
    evenements.push_back(a.ToString() + "|" + id + "|" + r);
  };
  TOctets t = TrameOrdre(5, {});
  buffer.Put(t.data(), t.size());
  c.TraiterTramesRecues(buffer, kPair, {}, "machine-1");
  // The event and the blacklisting get the same address, id and reason, once each; the
  // blacklisting also gets the kind of failure, "EchangeDonnées".
  EXPECT_EQ(evenements, (std::vector<std::string>{"127.0.0.1:49300|machine-1|Ordre réseau (0x5) non trouvé"}));
  EXPECT_EQ(liste.Echecs,
            (std::vector<std::string>{"127.0.0.1:49300|EchangeDonnées|machine-1|Ordre réseau (0x5) non trouvé"}));
}

TEST_F(CommunicationIp, PayloadsThatDoNotInflateOrParseAreDropped) {
  TOctets bon = TrameOrdre(0x20, Octets("ok"));
  TOctets z = Compresser(Interne(0x20, Octets("abcdef")));
  // A zlib stream ends with a 4-byte checksum, so losing 3 bytes leaves the data complete and the
  // checksum cut.
  TOctets tronque(z.begin(), z.end() - 3);
  TOctets altere = z;
  // Byte 4 lies past the 2-byte zlib header, so the damage is in the compressed data and not in
  // the signature.
  altere[4] ^= 0xFF;
  // The outer header of each of these is right. The loop therefore knows where the next frame
  // starts, and a bad payload costs that frame alone.
  const TOctets fautifs[] = {
      Trame({}),                                                 // size 0: no zlib stream
      Trame(Octets("pas du zlib")),                              // not zlib
      Trame(tronque),                                            // cut short
      Trame(altere),                                             // altered
      Trame(Compresser(Interne(0x20, Octets("abc"), {}, 4))),    // length beyond the bytes
      Trame(Compresser(Interne(0x20, Octets("abc"), {}, 0x80000000u))),     // negative length
      Trame(Compresser(TOctets{1, 0, 0x20, 0, 0})),              // header cut short
  };
  for (const TOctets& f : fautifs) {
    TOctets octets = f;
    octets.insert(octets.end(), bon.begin(), bon.end());
    Recevoir(octets);
  }
  EXPECT_TRUE(canal.Rapports.empty());
  // One good frame followed each faulty one, so equal counts mean that none of the faulty ones was
  // dispatched and none of the good ones lost.
  ASSERT_EQ(canal.Recus.size(), std::size(fautifs));
  for (const TOrdreRecu& r : canal.Recus) EXPECT_EQ(r.Parametres, Octets("ok"));
  // Bytes after the inner frame inside the stream are ignored.
  canal.Recus.clear();
  TOctets avecReste = Interne(0x20, Octets("abc"));
  // The inner length still says 3, so the "!" lies outside the parameters.
  avecReste.push_back('!');
  Recevoir(Trame(Compresser(avecReste)));
  ASSERT_EQ(canal.Recus.size(), 1u);
  EXPECT_EQ(canal.Recus[0].Parametres, Octets("abc"));
}

// A zlib stream of `total` bytes: a 20-byte order 0x20, then zeros; deflated
// in pieces, so that the test never holds the inflated bytes.
TOctets ChargeGonflantA(uint64_t total) {
  // The inner length covers the 20 bytes of 'p' alone, so the frame stays readable however many
  // zeros follow. The header and parameters make 35 bytes, and total must be larger than that for
  // the loop below to finish the stream.
  TOctets entete = Interne(0x20, TOctets(20, 'p'));
  z_stream z{};
  EXPECT_EQ(deflateInit(&z, Z_DEFAULT_COMPRESSION), Z_OK);
  TOctets charge;
  std::vector<uint8_t> zeros(1 << 20, 0), sortie(1 << 20);
  // Feeds one block to deflate and collects what comes out through the reused 1 MiB buffer.
  auto pousser = [&](const uint8_t* p, size_t n, int flush) {
    // z_stream may declare next_in as a pointer to non-const bytes; deflate only reads them.
    z.next_in = const_cast<uint8_t*>(p);
    z.avail_in = static_cast<uInt>(n);
    do {
      z.next_out = sortie.data();
      z.avail_out = static_cast<uInt>(sortie.size());
      deflate(&z, flush);
      // avail_out is the room left, so the difference is what this call produced. A completely
      // filled buffer may mean that more output is pending, hence another turn.
      charge.insert(charge.end(), sortie.data(), sortie.data() + (sortie.size() - z.avail_out));
    } while (z.avail_out == 0);
  };
  pousser(entete.data(), entete.size(), Z_NO_FLUSH);
  uint64_t donne = entete.size();
  while (donne < total) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(zeros.size(), total - donne));
    donne += n;
    // The flush is chosen after donne is updated, so Z_FINISH goes with the last block alone and
    // writes the end of the stream.
    pousser(zeros.data(), n, donne < total ? Z_NO_FLUSH : Z_FINISH);
  }
  deflateEnd(&z);
  return charge;
}

// A payload whose inner frame inflates beyond its header and the largest
// parameters (15 + 0x0C800000 bytes) is dropped, without the inflated size
// being allocated; one that inflates to exactly that is read.
TEST_F(CommunicationIp, InflatingStopsPastTheLargestInnerFrame) {
  const uint64_t plafond = uint64_t{15} + 0x0C800000;
  TOctets bon = TrameOrdre(0x20, Octets("ok"));

  // Exactly 209715215 inflated bytes, the last accepted size; the zeros behind the 20 parameters
  // are ignored.
  TOctets octets = Trame(ChargeGonflantA(plafond));
  Recevoir(octets);
  ASSERT_EQ(canal.Recus.size(), 1u);
  EXPECT_EQ(canal.Recus[0].Parametres, TOctets(20, 'p'));

  canal.Recus.clear();
  octets = Trame(ChargeGonflantA(plafond + 1));
  // More than 200 MiB of zeros deflate to well under 1 MiB. The outer size is thus far below its
  // own limit, and the drop must come from the inflated size.
  ASSERT_LT(octets.size(), size_t{1} << 20);
  octets.insert(octets.end(), bon.begin(), bon.end());
  rusage avant{};
  // ru_maxrss is a peak that does not go down, so the difference with the second reading tells how
  // far this read raised it.
  getrusage(RUSAGE_SELF, &avant);
  Recevoir(octets);
  rusage apres{};
  getrusage(RUSAGE_SELF, &apres);
  ASSERT_EQ(canal.Recus.size(), 1u);
  EXPECT_EQ(canal.Recus[0].Parametres, Octets("ok"));
  EXPECT_TRUE(canal.Rapports.empty());
  // Far below the 200 MiB it inflates to (ru_maxrss is in KiB).
  EXPECT_LT(apres.ru_maxrss - avant.ru_maxrss, 32 * 1024);
}

TEST_F(CommunicationIp, EncipheredFramesReadWithTheReceivingKey) {
  TOctets clair = TrameOrdre(0x20, Octets("secret"));
  // Wraps the complete plain frame, header included, in an outer frame of format 2.
  TOctets t = TCommunicationIp::ChiffrerTrame(clair, "clé de flux");
  EXPECT_EQ(t[0], 1);
  EXPECT_EQ(t[1], 2);
  EXPECT_EQ(Lire32(t, 2), t.size() - 6);
  TypeInfoFluxDonnees chiffre{2, TypeChaineCourte60("clé de flux")};
  TypeInfoFluxDonnees autreCle{2, TypeChaineCourte60("une autre clé")};
  // Right key but format 1: a connection set to receive plain frames must drop an enciphered one
  // even when it could decipher it.
  TypeInfoFluxDonnees enClair{1, TypeChaineCourte60("clé de flux")};
  TOctets bon = TrameOrdre(0x20, Octets("ok"));

  for (const TypeInfoFluxDonnees* r : {&enClair, &autreCle}) {
    canal.Recus.clear();
    TOctets octets = t;
    octets.insert(octets.end(), bon.begin(), bon.end());
    Recevoir(octets, *r);
    ASSERT_EQ(canal.Recus.size(), 1u);  // dropped, the next frame read
    EXPECT_EQ(canal.Recus[0].Parametres, Octets("ok"));
  }
  canal.Recus.clear();
  Recevoir(t, chiffre);
  ASSERT_EQ(canal.Recus.size(), 1u);
  EXPECT_EQ(canal.Recus[0].Parametres, Octets("secret"));
  // A plain frame is still read by a connection that receives format 2.
  Recevoir(bon, chiffre);
  EXPECT_EQ(canal.Recus.size(), 2u);

  // Blocks that fail the checks, or whose clear text is not a format-1
  // frame, are dropped without a report.
  TChiffreurClientServeur c("clé de flux");
  // Enciphers arbitrary bytes under the right key and with a right outer size, so that a drop can
  // come from the clear text alone.
  auto bloc = [&](const TOctets& b) {
    return Trame(c.Chiffrer(b.data(), static_cast<int32_t>(b.size())), 2);
  };
  TOctets pasUneTrame = bloc(Octets("n'importe quoi"));
  TOctets format2 = clair;
  format2[1] = 2;
  TOctets taille = clair;
  // Flips one bit of the low size byte, so the frame found after deciphering announces a length
  // that differs from its own.
  taille[2] ^= 0x40;
  TOctets tronque = t;
  tronque.resize(t.size() - 16);
  // The shortened frame must announce its new size, or the loop would take 16 bytes of the good
  // frame behind it. Two bytes are enough, since the frame is far below 65536 bytes.
  tronque[2] = static_cast<uint8_t>(tronque.size() - 6);
  tronque[3] = static_cast<uint8_t>((tronque.size() - 6) >> 8);
  const TOctets fautifs[] = {pasUneTrame, bloc(format2), bloc(taille), tronque, Trame(TOctets(39), 2)};
  canal.Recus.clear();
  for (const TOctets& f : fautifs) {
    TOctets octets = f;
    octets.insert(octets.end(), bon.begin(), bon.end());
    Recevoir(octets, chiffre);
  }
  EXPECT_EQ(canal.Recus.size(), std::size(fautifs));
  EXPECT_TRUE(canal.Rapports.empty());
}

TEST_F(CommunicationIp, AHandlerReadingInANestedLoopKeepsItsParameters) {
  TBufferDynamique autre;
  TOctets interieure = TrameOrdre(0x20, Octets("intérieur"));
  autre.Put(interieure.data(), interieure.size());
  bool fait = false;
  std::vector<TOctets> vus;
  canal.Pendant = [&] {
    if (fait) return;
    // Set before the nested read: the inner order goes through the same handler and would
    // otherwise start another read.
    fait = true;
    // Uses a second buffer, so the inner read does not touch the one that the outer loop is
    // working on.
    canal.TraiterTramesRecues(autre, kPair, {}, "machine-1");
  };
  Recevoir(TrameOrdre(0x20, Octets("extérieur")));
  ASSERT_EQ(canal.Recus.size(), 2u);
  EXPECT_EQ(canal.Recus[0].Parametres, Octets("extérieur"));
  EXPECT_EQ(canal.Recus[1].Parametres, Octets("intérieur"));
}

TEST_F(CommunicationIp, AnInactiveChannelReadsNothing) {
  canal.Desactiver(MDA_Aucun, true);
  TOctets t = TrameOrdre(0x20, {});
  Recevoir(t);
  EXPECT_TRUE(canal.Recus.empty());
  // The bytes are neither read nor discarded; they stay in the buffer.
  EXPECT_EQ(buffer.Size(), static_cast<int64_t>(t.size()));
}

TEST_F(CommunicationIp, DisconnectionOrderReachesItsHandler) {
  // The same 16-byte layout as the block sent on a stop, with the mode in byte 0 and a zero date.
  TOctets bloc(16, 0);
  bloc[0] = MDA_DeconnexionParAdministrateur;
  Recevoir(TrameOrdre(CM_DECONNEXION, bloc));
  ASSERT_EQ(canal.Recus.size(), 1u);
  EXPECT_EQ(canal.Recus[0].OrdreId, CM_DECONNEXION);
  // Minimum and maximum are both 16, so 15 bytes are reported and do not reach the handler.
  Recevoir(TrameOrdre(CM_DECONNEXION, TOctets(15)));
  EXPECT_EQ(canal.Rapports,
            (std::vector<std::string>{"Taille erronée (15 hors de [16,16])pour ordre CM_DECONNEXION (0xA0001)"}));
}

// ---- order table and activation ----

TEST(TXiOrdreReseau, LimitsAreClampedAndNamesGiven) {
  TCanalEssai canal;
  // Both limits are far above the largest size and come back as 0x0C800000.
  canal.DefinirOrdreReseau(0x99, "GRAND", 0xFFFFFFFF, 0xFFFFFFFF, {});
  const TypeOrdreReseau* o = canal.TableOrdreReseau().Chercher(0x99);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->TailleMin, 0x0C800000u);
  EXPECT_EQ(o->TailleMax, 0x0C800000u);
  EXPECT_EQ(canal.StrOrdreReseau(0x99), "GRAND");
  // TCanalEssai does not register this order, nor CM_DECONNEXION below, so their names come from
  // the base class.
  EXPECT_EQ(canal.StrOrdreReseau(CM_ENVOYER_HOST), "CM_ENVOYER_HOST");
  EXPECT_EQ(canal.StrOrdreReseau(0xA0001), "CM_DECONNEXION");
  // An unknown id is shown as bare hexadecimal digits, without "0x".
  EXPECT_EQ(canal.StrOrdreReseau(0xABCDEF), "ABCDEF");
  const TypeOrdreReseau* h = canal.TableOrdreReseau().Chercher(CM_ENVOYER_HOST);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->TailleMin, 53u);
  EXPECT_EQ(h->TailleMax, 102400u);
  EXPECT_FALSE(canal.TableOrdreReseau().Chercher(0x98));
  // Ids compare as unsigned numbers.
  canal.DefinirOrdreReseau(0x80000000, "HAUT", 0, 0, {});
  EXPECT_EQ(canal.StrOrdreReseau(0x80000000), "HAUT");
  // A second definition of an id is ignored: the first name stays.
  canal.DefinirOrdreReseau(0x99, "DOUBLE", 0, 0, {});
  EXPECT_EQ(canal.StrOrdreReseau(0x99), "GRAND");
}

TEST(TCommunicationIp, InitialValuesAndProtocolNames) {
  TCanalEssai c;
  EXPECT_FALSE(c.Actif());
  EXPECT_EQ(c.AdresseLocal(), "0.0.0.0");
  EXPECT_EQ(c.AdresseDistant(), "127.0.0.1");
  EXPECT_EQ(c.PortLocal(), "0");
  EXPECT_EQ(c.PortDistant(), "0");
  EXPECT_EQ(c.GenreApplication(), GP_Client);
  EXPECT_EQ(c.GenreProduit(), PNV_NONASSIGNE);
  EXPECT_EQ(c.NomApplication(), "");
  c.SetPortDistant("49300");
  EXPECT_EQ(c.PortServeur(), "49300");
  c.SetProtocole(TCP);
  EXPECT_EQ(c.NomProtocole(), "TCP");
  c.SetProtocole(UDP);
  EXPECT_EQ(c.NomProtocole(), "UDP");
  // A value that is neither TCP nor UDP must give a placeholder.
  c.SetProtocole(static_cast<TypeDefinitionProtocole>(5));
  EXPECT_EQ(c.NomProtocole(), "???");
}

TEST(TCommunicationIp, ActivationAskedRefusedAndAnnounced) {
  TCanalEssai c;
  std::vector<std::string> journal;
  bool accepter = false;
  // Each event adds a line to the journal, so one comparison at the end checks what was asked,
  // what was announced and in which order.
  c.SurRequeteActivation = [&](TCommunicationIp*) { journal.push_back("requête"); return accepter; };
  c.SurActivation = [&](TCommunicationIp*) { journal.push_back("activé"); };
  c.SurRequeteDesactivation = [&](TCommunicationIp*) { journal.push_back("requête arrêt"); return accepter; };
  c.SurDesactivation = [&](TCommunicationIp*) { journal.push_back("désactivé"); };
  EXPECT_FALSE(c.Activer(false));
  EXPECT_FALSE(c.Actif());
  accepter = true;
  EXPECT_TRUE(c.Activer(false));
  EXPECT_TRUE(c.Activer(false));  // already active: nothing asked
  accepter = false;
  EXPECT_FALSE(c.Desactiver(MDA_Silencieux, false));
  // A refused stop must not be announced to the peers.
  EXPECT_TRUE(c.Envois.empty());
  // The answer is still a refusal, yet the stop goes through: true skips the question, and the
  // journal holds a single "requête arrêt", that of the refused attempt.
  EXPECT_TRUE(c.Desactiver(MDA_Silencieux, true));
  EXPECT_TRUE(c.Desactiver(MDA_Silencieux, false));  // already inactive
  EXPECT_EQ(journal, (std::vector<std::string>{"requête", "requête", "activé", "requête arrêt", "désactivé"}));
  // The stop was announced to every connected peer.
  ASSERT_EQ(c.Envois.size(), 1u);
  EXPECT_EQ(c.Envois[0].first, (TypeInfosEchange{0, GE_TousConnectes}));
  const TOctets& t = c.Envois[0].second;
  TOctets interne = GonflerParPython(TOctets(t.begin() + 6, t.end()));
  // 15 bytes of header and the 16-byte disconnection block, whose first byte, at 15, is the mode.
  ASSERT_EQ(interne.size(), 31u);
  EXPECT_EQ(Lire32(interne, 2), CM_DECONNEXION);
  EXPECT_EQ(interne[15], MDA_Silencieux);
  // No announcement for MDA_Aucun.
  c.Activer(true);
  c.Desactiver(MDA_Aucun, true);
  EXPECT_EQ(c.Envois.size(), 1u);
}

// The shared trace opens with the first channel once the special folders are
// known, in "Debug" under the data folder, at the user's level for "Reseau".
TEST(TCommunicationIp, TheNetworkTraceInTheDataFolder) {
  // Earlier tests may have left the shared trace open elsewhere. Deleting it makes the next
  // channel open it again with the settings prepared below.
  delete TTraceSimple::Chercher("Reseau");
  const std::string racine = essai::DossierEssais() + "trace-reseau";
  essai::TGardeEnv donnees("KC_DOSSIERS_DONNEES", racine + "/donnees");
  essai::TGardeEnv utilisateur("KC_REGLAGES_UTILISATEUR", racine + "/reglages");
  platform::TValeurReglage niveau;
  niveau.Genre = platform::TValeurReglage::TGenre::Entier;
  // Written before the channel exists, because the level is checked as soon as the trace opens.
  niveau.Entier = 9;
  ASSERT_EQ(platform::TMagasinReglages::EcrireValeur(platform::TRacineReglages::Utilisateur,
                                                     "Software\\Norvel\\Traces", "Reseau", niveau),
            platform::kReglageOk);
  auto info = NouvelleInterface<IInformationApplication, TInformationApplicationKC>(GAN_ServiceWeb);
  auto dossiers = NouvelleInterface<IDossierSpecial, TDossierSpecial>(info);
  std::string dossier;
  dossiers->GetDossierDonnees(dossier);
  // The channel must be built after this registration, since the trace needs the folders to choose
  // its place.
  TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID, Intf<IInterface>(dossiers.get()));
  {
    TCanalEssai canal;
    ASSERT_TRUE(TraceReseau());
    EXPECT_EQ(TraceReseau()->Niveau(), 9);
    canal.Activer(true);
    canal.EnvoyerOrdre({4, GE_Unique}, 0x20);
    // The result is not used: the call is made so that the end of the test can check that the key
    // stays out of the trace.
    canal.ChiffrerTrame(canal.Envois[0].second, "clé secrète");
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  std::ifstream f(dossier + "/Debug/.Reseau.traces");
  std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Removes the trace once its text is in memory, so later tests do not inherit one opened in this
  // folder.
  delete TTraceSimple::Chercher("Reseau");
  EXPECT_NE(texte.find("UDP).Activer () --->"), std::string::npos) << texte;
  EXPECT_NE(texte.find("Adresse(s) IP locale(s) : "), std::string::npos) << texte;
  EXPECT_NE(texte.find(", UDP/#4).EnvoyerOrdre (Ordre : ESSAI)"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("secrète"), std::string::npos);
}

}  // namespace essai_transport_communication_ip
