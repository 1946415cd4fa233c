/*
 * Packs orders into compressed frames, unpacks received ones and runs the handler registered for
 * each order. On the way out, the sending methods gather pieces that Envoyer joins in FTravail,
 * compresses and hands to EnvoyerTrame; ChiffrerTrame wraps a finished frame in a cipher block. On
 * the way in, TraiterTramesRecues loops over LireTrame, which takes one frame from the buffer and
 * has DecoderCharge inflate it, then Dispatcher, which finds the order's row and checks its size
 * before the call. FActif gates the reading loop, and the decoded parameters live in reused
 * buffers, valid only until the next frame.
 */
#include "clientserver/transport/CommunicationIp.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

#include "app/Dossiers.h"
#include "clientserver/transport/ChiffreurClientServeur.h"
#include "clientserver/transport/OctetsPetitBoutiste.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/NiveauxTraces.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/text/Format.h"
#include "platform/PartageLectures.h"

namespace kc {

namespace {

constexpr const char* kNomTrace = "Reseau";
// The largest inner frame: its header and the largest parameters.
constexpr uint64_t kTailleInterneMax = uint64_t{kTailleEnteteOrdre} + kTailleMaxOrdre;
// Work buffers above this size are freed once their frame is handled.
constexpr size_t kTailleTamponGarde = size_t{16} << 20;
// The parameter buffer starts at this size, or at the announced length when that is smaller, and
// then grows by doubling.
constexpr size_t kTailleTamponInitiale = size_t{64} << 10;

// The 258 bytes of a fixed string of 128: its length, then 128 UTF-16 units.
constexpr size_t kTailleChaineCourte128 = 2 + 2 * 128;
// All 128 units are written whatever the text's length, so the fields that follow keep fixed
// offsets: a string placed at byte 7 ends just before byte 265.
void EcrireChaineCourte128(uint8_t* p, const TypeChaineCourte128& chaine) {
  p[0] = static_cast<uint8_t>(chaine.FLongueur);
  p[1] = static_cast<uint8_t>(chaine.FLongueur >> 8);
  for (size_t i = 0; i < 128; ++i) {
    p[2 + 2 * i] = static_cast<uint8_t>(chaine.FCaracteres[i]);
    p[3 + 2 * i] = static_cast<uint8_t>(chaine.FCaracteres[i] >> 8);
  }
}

// The text of a fixed string of 128 read from the wire; false when its
// length is beyond the capacity.
bool LireChaineCourte128(const uint8_t* p, std::string& texte) {
  TypeChaineCourte128 chaine;
  chaine.FLongueur = static_cast<uint16_t>(p[0] | (p[1] << 8));
  // Refused before the conversion, which relies on the length to know how many of the 128 units
  // belong to the text. The output is left unchanged.
  if (chaine.FLongueur > 128) return false;
  for (size_t i = 0; i < 128; ++i) chaine.FCaracteres[i] = static_cast<char16_t>(p[2 + 2 * i] | (p[3 + 2 * i] << 8));
  texte = chaine;
  return true;
}

// Used for trace lines: a name that cannot be converted is shown as empty instead of making the
// send fail.
std::string TexteChaineCourte(const TypeChaineCourte128& chaine) {
  try {
    return chaine;
  } catch (const Exception&) {
    return {};
  }
}

// Ends a zlib inflation whatever happens.
struct TGonfleur {
  z_stream Flux{};
  // The stream keeps a pointer to the input and copies nothing, so the bytes must outlive this
  // object. The zeroed z_stream makes zlib use its default allocator. The const_cast only suits
  // zlib's type: inflate does not write to its input.
  TGonfleur(const uint8_t* entree, size_t taille) {
    if (inflateInit(&Flux) != Z_OK) throw std::bad_alloc();
    Flux.next_in = const_cast<Bytef*>(entree);
    Flux.avail_in = static_cast<uInt>(taille);
  }
  ~TGonfleur() { inflateEnd(&Flux); }
  // Not copyable: two destructors would end the same zlib state.
  TGonfleur(const TGonfleur&) = delete;
  TGonfleur& operator=(const TGonfleur&) = delete;

  // Inflates into `sortie` until `voulu` bytes are out, the stream ends or it
  // cannot go on; the bytes produced and the last status.
  int Gonfler(uint8_t* sortie, size_t voulu, size_t& produit) {
    Flux.next_out = sortie;
    Flux.avail_out = static_cast<uInt>(voulu);
    int r = Z_OK;
    // Stops on a full output with Z_OK, at the end of the stream, or on an error. A truncated
    // stream cannot loop for ever: once inflate can make no progress it returns Z_BUF_ERROR.
    while (Flux.avail_out > 0) {
      r = inflate(&Flux, Z_NO_FLUSH);
      if (r != Z_OK) break;
    }
    // The zlib state is kept between calls, so the next call continues exactly where this one
    // stopped, into another buffer if need be.
    produit = voulu - Flux.avail_out;
    if (r == Z_MEM_ERROR) throw std::bad_alloc();
    return r;
  }
};

}  // namespace

// ---- addressing and order table ----

void TypeInfosEchange::Ecrire(uint8_t* octets) const {
  // The addressing takes five bytes on the wire: the connection number in 0 to 3, the kind in 4.
  // Lire reads the same layout, and a negative number survives the trip through uint32_t.
  EcrireUInt32LE(octets, static_cast<uint32_t>(IdentConnexion));
  octets[4] = static_cast<uint8_t>(Genre);
}

TypeInfosEchange TypeInfosEchange::Lire(const uint8_t* octets) {
  return {static_cast<int32_t>(LireUInt32LE(octets)), static_cast<TypeGenreEchange>(octets[4])};
}

void TXiOrdreReseau::DefinirOrdre(uint32_t ordreId, std::string nom, uint32_t tailleMin, uint32_t tailleMax,
                                  TypeTraitementOrdre traitement) {
  // Both bounds are capped at kTailleMaxOrdre, so a row can never admit parameters larger than the
  // decoder accepts.
  TypeOrdreReseau o{ordreId, std::move(nom), std::min(tailleMin, kTailleMaxOrdre), std::min(tailleMax, kTailleMaxOrdre),
                    traitement};
  // Keeps the rows sorted by id, which the binary search in Chercher requires: adding 7 to 5 and 9
  // gives 5, 7, 9. A second row for an existing id goes after the first.
  auto apres = std::upper_bound(FOrdres.begin(), FOrdres.end(), ordreId,
                                [](uint32_t id, const TypeOrdreReseau& r) { return id < r.OrdreID; });
  FOrdres.insert(apres, std::move(o));
}

const TypeOrdreReseau* TXiOrdreReseau::Chercher(uint32_t ordreId) const {
  // Finds the first row of that id, so the earliest definition wins over later duplicates. The
  // returned pointer refers to the table itself and must not be kept across a DefinirOrdre.
  auto it = std::lower_bound(FOrdres.begin(), FOrdres.end(), ordreId,
                             [](const TypeOrdreReseau& r, uint32_t id) { return r.OrdreID < id; });
  return it != FOrdres.end() && it->OrdreID == ordreId ? &*it : nullptr;
}

// ---- the shared trace ----

TTraceSimple* TraceReseau() { return TTraceSimple::Chercher(kNomTrace); }

namespace {

void OuvrirTraceReseau() {
  // The trace is shared by name: the first channel that can open it does so, and later ones find
  // it already there.
  if (TraceReseau()) return;
  const std::string fichier = CheminFichierTraceDebug(".Reseau.traces");
  if (fichier.empty()) return;  // no folder to write in yet
  TTraceSimple* trace = TTraceSimple::Creer(kNomTrace, fichier, true, 9, false);
  trace->Activer(LireNiveauTrace(kNomTrace));
}

}  // namespace

// Returns an empty string when the folder service is absent or gives no folder. With "C:/Data" and
// ".Reseau.traces" the answer is "C:/Data/Debug/.Reseau.traces"; the separator is added only when
// the folder lacks one. Nothing is created on disk here.
std::string CheminFichierTraceDebug(const std::string& nomFichier) {
  Intf<IDossierSpecial> dossiers;
  if (!TSingletonDictionnaireExtensions::TryGet(dossiers) || !dossiers) return {};
  std::string dossier;
  dossiers->GetDossierDonnees(dossier);
  if (dossier.empty()) return {};
  if (dossier.back() != '/' && dossier.back() != '\\') dossier += '/';
  return dossier + "Debug/" + nomFichier;
}

// ---- the channel ----

TCommunicationIp::TCommunicationIp(IBlackListageClientServeur* blackList) : FBlackListageClientServeur(blackList) {
  OuvrirTraceReseau();
  // The handlers are bound to this object, so the rows are meaningful only for the channel that
  // defined them. A host order may carry 53 to 102400 bytes, a disconnection exactly its fixed
  // block.
  DefinirOrdreReseau(CM_ENVOYER_HOST, "CM_ENVOYER_HOST", 53, 102400,
                     TypeTraitementOrdre(this, &TCommunicationIp::TraiterOrdreEnvoyerHost));
  DefinirOrdreReseau(CM_DECONNEXION, "CM_DECONNEXION", kTailleParametresDeconnexion, kTailleParametresDeconnexion,
                     TypeTraitementOrdre(this, &TCommunicationIp::TraiterOrdreDeconnexion));
}

TCommunicationIp::~TCommunicationIp() = default;

std::string TCommunicationIp::NomProtocole() const {
  switch (FProtocole) {
    case UDP:
      return "UDP";
    case TCP:
      return "TCP";
    default:
      return "???";
  }
}

void TCommunicationIp::SignalerMauvaisFormatEchange(const TAdresseSocket& adresse, const std::string& identMachine,
                                                    const std::string& raison) {
  // Met while a frame is decoded, possibly with the data given up
  // (TCommunicationTcp::LectureHorsPartage).
  platform::TPartageLectures::Retenir();
  // The failure is recorded first, then the callback is told. Either may be absent.
  if (FBlackListageClientServeur)
    FBlackListageClientServeur->EnregistrerEchec(adresse, "EchangeDonnées", identMachine, raison);
  if (SurMauvaisFormatEchangeDonnees) SurMauvaisFormatEchangeDonnees(adresse, identMachine, raison);
}

// Dispatcher calls this before it looks at the order, so it also runs for heartbeats, unknown
// orders and wrong sizes.
void TCommunicationIp::AvantTraitementOrdre(const TAdresseSocket&, const TypeInfosEchange&, uint32_t) {}

// This body drops the frame. The vector is taken by value so that Envoyer can move the frame in
// without copying it.
void TCommunicationIp::EnvoyerTrame(const TypeInfosEchange&, std::vector<uint8_t>) {}

bool TCommunicationIp::TraiterOrdreEnvoyerHost(const TAdresseSocket&, const TypeInfosEchange&, uint32_t,
                                               const uint8_t*, uint32_t) {
  // True tells TraiterTramesRecues to go on with the next frame.
  return true;
}

bool TCommunicationIp::TraiterOrdreDeconnexion(const TAdresseSocket&, const TypeInfosEchange&, uint32_t,
                                               const uint8_t*, uint32_t) {
  // False ends the current reading loop: frames that follow a disconnection in the buffer are not
  // handled in that pass.
  return false;
}

bool TCommunicationIp::ActiverCommunication() {
  FActif = true;
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationIp(%x %s).ActiverCommunication () !", {IdTrace(), NomProtocole()}, 1);
  return true;
}

bool TCommunicationIp::DesactiverCommunication(TypeModeDeconnexionApplicatif mode) {
  // The notice goes out while the channel is still marked active, before anything is stopped.
  // MDA_Aucun stops without telling the connected peers.
  if (mode != MDA_Aucun) SignalerArretImminent(AToutLeMondeConnecte(), mode, TDateTime(0.0));
  FActif = false;
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationIp(%x %s).DesactiverCommunication () !", {IdTrace(), NomProtocole()}, 1);
  return true;
}

// Connection number 0 goes with the kind that addresses every connected peer; the kind carries the
// meaning.
TypeInfosEchange TCommunicationIp::AToutLeMondeConnecte() const { return {0, GE_TousConnectes}; }

void TCommunicationIp::DefinirOrdreReseau(uint32_t ordreId, std::string nom, uint32_t tailleMin, uint32_t tailleMax,
                                          TypeTraitementOrdre traitement) {
  FTableOrdreReseau.DefinirOrdre(ordreId, std::move(nom), tailleMin, tailleMax, traitement);
}

// Used in traces and error texts: an id without a row is shown in hexadecimal, so the message can
// still be built.
std::string TCommunicationIp::StrOrdreReseau(uint32_t ordreId) const {
  if (const TypeOrdreReseau* o = FTableOrdreReseau.Chercher(ordreId)) return o->Nom;
  return Format("%x", {ordreId});
}

// ---- activation ----

bool TCommunicationIp::Activer(bool forcer) {
  // An already active channel answers true at once, without asking SurRequeteActivation or raising
  // SurActivation again.
  if (FActif) return true;
  TTraceSimple* t = TraceReseau();
  // The local addresses are looked up only when the trace is detailed enough to show them. A
  // failed lookup is traced in their place and does not prevent activation.
  if (t && t->Niveau() >= 1) {
    t->FormatterEtTracer("TCommunicationIp(%x %s).Activer () --->", {IdTrace(), NomProtocole()}, 1);
    std::string adresses;
    try {
      adresses = AdressesIpLocalesEnTexte();
    } catch (const Exception& e) {
      adresses = e.Message();
    }
    t->FormatterEtTracer("Adresse(s) IP locale(s) : %s", {adresses}, 1);
  }
  // The request callback can veto the activation, unless forcer is set. After a veto FActif stays
  // false and so does the answer.
  if (forcer || !SurRequeteActivation || SurRequeteActivation(this)) {
    FActif = ActiverCommunication();
    if (FActif && SurActivation) SurActivation(this);
  }
  // The trace is looked up again because callbacks have run since the first lookup.
  if ((t = TraceReseau())) t->FormatterEtTracer("TCommunicationIp(%x %s).Activer () <---", {IdTrace(), NomProtocole()}, 1);
  return FActif;
}

// The answer tells whether the channel is inactive on return, so it is true when there was nothing
// to stop and false after a veto.
bool TCommunicationIp::Desactiver(TypeModeDeconnexionApplicatif mode, bool forcer) {
  if (!FActif) return true;
  TTraceSimple* t = TraceReseau();
  if (t) t->FormatterEtTracer("TCommunicationIp(%x %s).Desactiver () --->", {IdTrace(), NomProtocole()}, 1);
  if (forcer || !SurRequeteDesactivation || SurRequeteDesactivation(this)) {
    // DesactiverCommunication answers true once stopped, hence the negation. SurDesactivation is
    // raised only if the stop succeeded.
    FActif = !DesactiverCommunication(mode);
    if (!FActif && SurDesactivation) SurDesactivation(this);
  }
  if ((t = TraceReseau()))
    t->FormatterEtTracer("TCommunicationIp(%x %s).Desactiver () <---", {IdTrace(), NomProtocole()}, 1);
  return !FActif;
}

// ---- sending ----

void TCommunicationIp::Envoyer(const TypeInfosEchange& infos, uint32_t ordreId, uint8_t version,
                               std::vector<std::vector<uint8_t>>& pieces) {
  // Summed in 64 bits so that many large pieces cannot wrap round before the limit test.
  uint64_t total = 0;
  for (const auto& p : pieces) total += p.size();
  // The length field is an Int32.
  if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    // The pieces are emptied on refusal as they are after a normal send, so a caller must not
    // count on them afterwards. The error text uses total, computed before.
    pieces.clear();
    throw Exception(Format("Taille erronée (%d octets) pour ordre %s (0x%x)", {total, StrOrdreReseau(ordreId), ordreId}));
  }
  // The inner frame: header, then the pieces from the last to the first,
  // each freed once copied.
  FTravail.resize(kTailleEnteteOrdre + total);
  // Layout: version at 0, a zero byte at 1, order id at 2, addressing at 6 to 10, parameter length
  // at 11, then the parameters. DecoderCharge reads the same offsets. FTravail serves every send
  // of this channel, so two sends must not overlap.
  uint8_t* p = FTravail.data();
  // Version 0 stands for the current protocol version.
  p[0] = version ? version : kVersionProtocole;
  p[1] = 0;
  EcrireUInt32LE(p + 2, ordreId);
  infos.Ecrire(p + 6);
  EcrireUInt32LE(p + 11, static_cast<uint32_t>(total));
  size_t position = kTailleEnteteOrdre;
  // Going backwards lets a caller append a header after its body: the list {body, header} leaves
  // as header, then body.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (!it->empty()) std::memcpy(p + position, it->data(), it->size());
    position += it->size();
    // Swapping with an empty vector releases the storage, which clear() would keep. The pieces and
    // their joined copy are thus not all held until the compression.
    std::vector<uint8_t>().swap(*it);
  }
  pieces.clear();

  // The outer frame: version, format 1, size, the zlib stream.
  uLongf tailleCompressee = compressBound(static_cast<uLong>(FTravail.size()));
  // compressBound gives the worst case, so the compressed stream always fits. compress2 takes
  // tailleCompressee as the room available and replaces it with the real length, to which the
  // frame is then cut.
  std::vector<uint8_t> trame(kTailleEnteteTrame + tailleCompressee);
  int r = compress2(trame.data() + kTailleEnteteTrame, &tailleCompressee, FTravail.data(),
                    static_cast<uLong>(FTravail.size()), Z_DEFAULT_COMPRESSION);
  if (r == Z_MEM_ERROR) throw std::bad_alloc();
  if (r != Z_OK) throw Exception(Format("Échec de la compression de l'ordre %s (%d)", {StrOrdreReseau(ordreId), r}));
  trame.resize(kTailleEnteteTrame + tailleCompressee);
  trame[0] = kVersionProtocole;
  trame[1] = kFormatClair;
  // The size field counts the payload alone, without the frame header; LireTrame relies on this to
  // know how many bytes to wait for.
  EcrireUInt32LE(trame.data() + 2, static_cast<uint32_t>(tailleCompressee));
  if (FTravail.capacity() > kTailleTamponGarde) std::vector<uint8_t>().swap(FTravail);
  EnvoyerTrame(infos, std::move(trame));
}

void TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange& infos, uint32_t ordreId, uint8_t version) {
  // An empty list gives an inner frame with length 0 and no parameters.
  std::vector<std::vector<uint8_t>> aucune;
  EnvoyerOrdre(infos, ordreId, aucune, version);
}

// The pieces are consumed: Envoyer empties the list, so a caller that needs the bytes again must
// keep a copy.
void TCommunicationIp::EnvoyerOrdre(const TypeInfosEchange& infos, uint32_t ordreId,
                                    std::vector<std::vector<uint8_t>>& pieces, uint8_t version) {
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationIp(%x, %s/#%d).EnvoyerOrdre (Ordre : %s)",
                         {IdTrace(), NomProtocole(), infos.IdentConnexion, StrOrdreReseau(ordreId)}, 9);
  Envoyer(infos, ordreId, version, pieces);
}

void TCommunicationIp::EnvoyerOrdreRecord(const TypeInfosEchange& infos, uint32_t ordreId, const void* record,
                                          uint32_t taille, uint8_t version) {
  std::vector<std::vector<uint8_t>> pieces(1);
  // With a size of 0 the record is not read, so it may be null; the single empty piece adds
  // nothing to the frame.
  if (taille) pieces[0].assign(static_cast<const uint8_t*>(record), static_cast<const uint8_t*>(record) + taille);
  EnvoyerOrdre(infos, ordreId, pieces, version);
}

void TCommunicationIp::EnvoyerOrdreReseau(const TypeInfosEchange& infos, const TypeChaineCourte128& nomOrdre,
                                          int32_t autorisations, int32_t identifiantInterlocuteur,
                                          std::vector<uint8_t>& ordre) {
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationIp(%x, %s/#%d).EnvoyerOrdreReseau (OrdreReseau : %s)",
                         {IdTrace(), NomProtocole(), infos.IdentConnexion, TexteChaineCourte(nomOrdre)}, 9);
  std::vector<uint8_t> entete(kTailleEnteteOrdreReseau);
  // Block layout: version at 0, addressing at 2, name at 7, authorisations at 265, interlocutor at
  // 269, order size at 273, then the order. LireBlocOrdreReseau must stay in step with it.
  uint8_t* p = entete.data();
  p[0] = 1;  // block version
  p[1] = 0;
  infos.Ecrire(p + 2);
  EcrireChaineCourte128(p + 7, nomOrdre);
  EcrireUInt32LE(p + 265, static_cast<uint32_t>(autorisations));
  EcrireUInt32LE(p + 269, static_cast<uint32_t>(identifiantInterlocuteur));
  // The size has to be taken here, before the order is moved into the pieces below.
  EcrireUInt32LE(p + 273, static_cast<uint32_t>(ordre.size()));
  std::vector<std::vector<uint8_t>> pieces;
  // The order is added before its header because Envoyer writes the pieces from last to first.
  pieces.push_back(std::move(ordre));
  pieces.push_back(std::move(entete));
  // A moved-from vector has an unspecified content; this gives the caller a definite empty one.
  ordre.clear();
  Envoyer(infos, CM_ENVOYER_OrdreReseau, kVersionProtocole, pieces);
}

void TCommunicationIp::RepondreOrdreReseau(const TypeInfosEchange& infos, const TypeChaineCourte128& nomOrdre,
                                           const void* reponse, uint32_t tailleReponse) {
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationIp(%x, %s/#%d).RepondreOrdreReseau (OrdreReseau : %s)",
                         {IdTrace(), NomProtocole(), infos.IdentConnexion, TexteChaineCourte(nomOrdre)}, 9);
  std::vector<std::vector<uint8_t>> pieces(1);
  std::vector<uint8_t>& bloc = pieces[0];
  // The reply travels as a single piece: the name on 258 bytes, the reply's size on 4, then its
  // bytes. Unlike the order block, it carries no version or addressing of its own.
  bloc.resize(kTailleEnteteReponseOrdreReseau + tailleReponse);
  EcrireChaineCourte128(bloc.data(), nomOrdre);
  EcrireUInt32LE(bloc.data() + kTailleChaineCourte128, tailleReponse);
  if (tailleReponse) std::memcpy(bloc.data() + kTailleEnteteReponseOrdreReseau, reponse, tailleReponse);
  Envoyer(infos, CM_REPONDRE_OrdreReseau, kVersionProtocole, pieces);
}

void TCommunicationIp::SignalerArretImminent(const TypeInfosEchange& infos, TypeModeDeconnexionApplicatif mode,
                                             TDateTime parametre) {
  // The block starts zeroed, so the bytes between the mode at 0 and the date at 8 are sent as
  // zero.
  uint8_t bloc[kTailleParametresDeconnexion] = {};
  bloc[0] = static_cast<uint8_t>(mode);
  const double valeur = parametre.Valeur();
  uint64_t bits;
  std::memcpy(&bits, &valeur, sizeof bits);
  // Writes the double's bits lowest byte first, whatever the machine's byte order. For 1.0
  // (0x3FF0000000000000), bytes 8 to 13 are 0, byte 14 is 0xF0 and byte 15 is 0x3F.
  for (int i = 0; i < 8; ++i) bloc[8 + i] = static_cast<uint8_t>(bits >> (8 * i));
  EnvoyerOrdreRecord(infos, CM_DECONNEXION, bloc, sizeof bloc);
  // Blocks the calling thread for that many milliseconds after the notice has been sent; with zero
  // or less there is no pause.
  if (FAttenteApresArretImminent > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(FAttenteApresArretImminent));
}

void TCommunicationIp::EnvoyerHostClient(const TypeInfosEchange& infos, TypeVersionHostClient version) {
  TEnvoiHostClient host;
  host.SetGenreProcess(FGenreApplication);
  host.SetGenreProduit(FGenreProduit);
  host.SetNomApplication(FNomApplication);
  host.SetPaysDeDistribution(PaysDistribution());
  // The callback can change what was set above it, but the machine name and the local addresses
  // are set afterwards and replace anything it put there.
  if (OnRemplirInfosHostClient) OnRemplirInfosHostClient(this, infos.IdentConnexion, host);
  host.SetHost(NomMachineComplet());
  std::vector<uint32_t> adresses;
  for (int32_t a : AdressesIpLocalesNumeriques()) adresses.push_back(static_cast<uint32_t>(a));
  host.SetAdressesIpLocales(std::move(adresses));
  EnvoyerHostClient(infos, host, version);
}

void TCommunicationIp::EnvoyerHostClient(const TypeInfosEchange& infos, const TEnvoiHostClient& host,
                                         TypeVersionHostClient version) {
  std::vector<uint8_t> octets = host.Serialiser(version);
  EnvoyerHostClient_(infos, octets);
}

// Takes over the bytes and leaves the caller's vector empty. Both directions of the host exchange
// end up here.
void TCommunicationIp::EnvoyerHostClient_(const TypeInfosEchange& infos, std::vector<uint8_t>& host) {
  std::vector<std::vector<uint8_t>> pieces;
  pieces.push_back(std::move(host));
  host.clear();
  EnvoyerOrdre(infos, CM_ENVOYER_HOST, pieces);
}

void TCommunicationIp::EnvoyerHostServeur(const TypeInfosEchange& infos, const TEnvoiHostServeur& host,
                                          TypeVersionHostServeur version) {
  std::vector<uint8_t> octets = host.Serialiser(version);
  EnvoyerHostServeur_(infos, octets);
}

void TCommunicationIp::EnvoyerHostServeur_(const TypeInfosEchange& infos, std::vector<uint8_t>& host) {
  // The server's answer travels under the same order id as the client's host, CM_ENVOYER_HOST;
  // only the serialised content differs.
  EnvoyerHostClient_(infos, host);
}

// The result points into the received bytes without copying them, so it is valid only as long as
// they are. On false some fields may already be filled and must not be used.
bool TCommunicationIp::LireBlocOrdreReseau(const uint8_t* p, uint32_t taille, TBlocOrdreReseau& bloc) {
  if (!p || taille < kTailleEnteteOrdreReseau || p[0] != 1) return false;
  bloc.Infos = TypeInfosEchange::Lire(p + 2);
  if (!LireChaineCourte128(p + 7, bloc.NomOrdre)) return false;
  bloc.Autorisations = static_cast<int32_t>(LireUInt32LE(p + 265));
  bloc.IdentifiantInterlocuteur = static_cast<int32_t>(LireUInt32LE(p + 269));
  const uint32_t n = LireUInt32LE(p + 273);
  // The subtraction cannot wrap, since the block was checked to hold its header. With 277 header
  // bytes, a block of 300 admits an order of at most 23. Surplus bytes after the order are
  // ignored.
  if (n > taille - kTailleEnteteOrdreReseau) return false;
  bloc.Ordre = n ? p + kTailleEnteteOrdreReseau : nullptr;
  bloc.Taille = n;
  return true;
}

// Works like LireBlocOrdreReseau, with the same borrowed pointer: Reponse is null when the reply
// is empty.
bool TCommunicationIp::LireBlocReponseOrdreReseau(const uint8_t* p, uint32_t taille, TBlocReponseOrdreReseau& bloc) {
  if (!p || taille < kTailleEnteteReponseOrdreReseau) return false;
  if (!LireChaineCourte128(p, bloc.NomOrdre)) return false;
  const uint32_t n = LireUInt32LE(p + kTailleChaineCourte128);
  // The announced size must fit in what remains after the header; the earlier size test keeps this
  // subtraction from wrapping.
  if (n > taille - kTailleEnteteReponseOrdreReseau) return false;
  bloc.Reponse = n ? p + kTailleEnteteReponseOrdreReseau : nullptr;
  bloc.Taille = n;
  return true;
}

// The constructor does not add these two rows. Until this has run, Dispatcher reports both orders
// as not found. The lower bounds are the header sizes, so a shorter block never reaches the
// handlers.
void TCommunicationIp::DefinirOrdresOrdreReseau() {
  DefinirOrdreReseau(CM_ENVOYER_OrdreReseau, "CM_ENVOYER_OrdreReseau", kTailleEnteteOrdreReseau, kTailleMaxOrdre,
                     TypeTraitementOrdre(this, &TCommunicationIp::TraiterOrdreReseau));
  DefinirOrdreReseau(CM_REPONDRE_OrdreReseau, "CM_REPONDRE_OrdreReseau", kTailleEnteteReponseOrdreReseau,
                     kTailleMaxOrdre, TypeTraitementOrdre(this, &TCommunicationIp::TraiterReponseOrdre));
}

bool TCommunicationIp::TraiterOrdreReseau(const TAdresseSocket& adresse, const TypeInfosEchange& infos, uint32_t,
                                          const uint8_t* parametres, uint32_t taille) {
  TBlocOrdreReseau bloc;
  // A malformed block is dropped without a report, and true lets the reading go on.
  if (!LireBlocOrdreReseau(parametres, taille, bloc)) return true;
  // The decision is taken on the parsed block before the order is copied or run; a refused block
  // goes to RefuserBlocOrdreReseau instead.
  if (!AccepterBlocOrdreReseau(infos, bloc)) {
    RefuserBlocOrdreReseau(infos, bloc);
    return true;
  }
  if (ExecuterOrdreReseau) {
    // The callback gets a copy of its own, independent of the receive buffer. An empty order has a
    // null pointer and size 0, which gives an empty vector.
    std::vector<uint8_t> ordre(bloc.Ordre, bloc.Ordre + bloc.Taille);
    ExecuterOrdreReseau(this, adresse, infos, bloc.NomOrdre, bloc.Autorisations, bloc.IdentifiantInterlocuteur, ordre);
  }
  return true;
}

bool TCommunicationIp::TraiterReponseOrdre(const TAdresseSocket&, const TypeInfosEchange& infos, uint32_t,
                                           const uint8_t* parametres, uint32_t taille) {
  TBlocReponseOrdreReseau bloc;
  if (!LireBlocReponseOrdreReseau(parametres, taille, bloc)) return true;
  // Here the reply is not copied: the pointer leads into the receive buffer, so a callback that
  // needs the bytes later must copy them before it returns.
  if (OnReceptionReponseOrdre) OnReceptionReponseOrdre(infos, bloc.NomOrdre, bloc.Reponse, bloc.Taille);
  return true;
}

// Accepts every block, so RefuserBlocOrdreReseau is not reached while this answer stands.
bool TCommunicationIp::AccepterBlocOrdreReseau(const TypeInfosEchange&, const TBlocOrdreReseau&) { return true; }

void TCommunicationIp::RefuserBlocOrdreReseau(const TypeInfosEchange&, const TBlocOrdreReseau&) {}

// The whole clear frame, its own header included, becomes the clear text of the block, which is
// why LireTrame finds a second frame header after deciphering. A clear frame of 100 bytes gives a
// block of 152, behind a new frame header.
std::vector<uint8_t> TCommunicationIp::ChiffrerTrame(const std::vector<uint8_t>& trameClaire,
                                                     const std::string& cleFlux) {
  // Tested before the casts to int32_t below, which would otherwise turn a larger size into a
  // wrong one.
  if (trameClaire.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw EExceptionChiffrement();
  TChiffreurClientServeur chiffreur(cleFlux);
  const int32_t tailleBloc = TChiffreurClientServeur::TailleApresChiffrement(static_cast<int32_t>(trameClaire.size()));
  std::vector<uint8_t> trame(kTailleEnteteTrame + static_cast<size_t>(tailleBloc));
  trame[0] = kVersionProtocole;
  trame[1] = kFormatChiffre;
  EcrireUInt32LE(trame.data() + 2, static_cast<uint32_t>(tailleBloc));
  chiffreur.Chiffrer(trameClaire.data(), static_cast<int32_t>(trameClaire.size()), trame.data() + kTailleEnteteTrame,
                     tailleBloc);
  return trame;
}

// ---- reading ----

uint8_t* TCommunicationIp::TTampon::Assurer(size_t taille) {
  // The content is not kept when the buffer grows. The old storage is freed first, so the two
  // never coexist; if the new allocation throws, the null Octets makes the next call allocate
  // again although Capacite still holds its former value.
  if (taille > Capacite || !Octets) {
    // At least one byte is allocated, so the pointer is not null even for an empty payload.
    size_t c = std::max(taille, size_t{1});
    Octets.reset();
    Octets = std::make_unique_for_overwrite<uint8_t[]>(c);
    Capacite = c;
  }
  return Octets.get();
}

void TCommunicationIp::TTampon::LibererSiGrand() {
  if (Capacite > kTailleTamponGarde) {
    Octets.reset();
    Capacite = 0;
  }
}

// Inflates the inner header, then exactly the announced parameters, then runs to the end of the
// stream. `ordre` is filled only on success, and its parameters point into tampons.Interne, so
// they last until that buffer is reused or freed.
bool TCommunicationIp::DecoderCharge(TTampons& tampons, const uint8_t* charge, size_t taille, TOrdreLu& ordre) {
  TGonfleur gonfleur(charge, taille);
  uint8_t entete[kTailleEnteteOrdre];
  size_t produit = 0;
  int r = gonfleur.Gonfler(entete, sizeof entete, produit);
  if (produit < sizeof entete) return false;
  const int32_t longueur = static_cast<int32_t>(LireUInt32LE(entete + 11));
  // Read as signed, a length field of 0xFFFFFFFF is -1 and is refused here, before anything is
  // allocated for it.
  if (longueur < 0 || static_cast<uint32_t>(longueur) > kTailleMaxOrdre) return false;

  // The parameters, in a buffer that grows with what really inflates (a
  // header that announces much more than the stream holds allocates little).
  TTampon& interne = tampons.Interne;
  size_t recus = 0;
  const size_t voulus = static_cast<size_t>(longueur);
  if (voulus > 0) {
    // The stream ended or failed within the header although parameters are announced.
    if (r != Z_OK) return false;
    // For 1,000,000 announced bytes and a buffer not yet used, the sizes are 65536, 131072,
    // 262144, 524288, then 1,000,000. Each step is taken only after the previous one was really
    // filled.
    size_t capacite = std::min(voulus, std::max(interne.Capacite, kTailleTamponInitiale));
    interne.Assurer(capacite);
    for (;;) {
      r = gonfleur.Gonfler(interne.Octets.get() + recus, capacite - recus, produit);
      recus += produit;
      // Past this test the buffer is full and the stream can still go on, since Gonfler returns
      // Z_OK only with its output full.
      if (recus == voulus || r != Z_OK) break;
      // Full: grow, keeping what is there.
      size_t nouvelle = std::min(voulus, capacite * 2);
      auto octets = std::make_unique_for_overwrite<uint8_t[]>(nouvelle);
      std::memcpy(octets.get(), interne.Octets.get(), recus);
      interne.Octets = std::move(octets);
      // capacite and interne.Capacite must change together: the next Gonfler call takes its room
      // from the first, later frames from the second.
      interne.Capacite = capacite = nouvelle;
    }
    if (recus < voulus) return false;
  }
  // What follows the parameters is inflated and dropped, as long as the whole
  // stays within the largest inner frame.
  uint64_t total = kTailleEnteteOrdre + recus;
  // Needed even when nothing follows the parameters: a full output can leave the end of the stream
  // unread. zlib answers Z_STREAM_END only after its checksum has matched, so a corrupted or cut
  // stream is refused below.
  while (r == Z_OK) {
    uint8_t reste[16384];
    r = gonfleur.Gonfler(reste, sizeof reste, produit);
    total += produit;
    // Bounds the work done on a small payload that would inflate without end.
    if (total > kTailleInterneMax) return false;
  }
  if (r != Z_STREAM_END) return false;

  ordre.OrdreId = LireUInt32LE(entete + 2);
  ordre.Infos = TypeInfosEchange::Lire(entete + 6);
  ordre.Parametres = voulus ? interne.Octets.get() : nullptr;
  ordre.Taille = static_cast<uint32_t>(voulus);
  return true;
}

// Takes at most one frame. Incomplete puts the read position back, to try again with more bytes;
// Signalee means a reported error with the buffer emptied; Ecartee means the frame was consumed
// and dropped without a report; Ordre means `ordre` is ready to dispatch.
TCommunicationIp::TLecture TCommunicationIp::LireTrame(TBufferDynamique& buffer, TTampons& tampons,
                                                       const TypeInfoFluxDonnees& reception,
                                                       const TAdresseSocket& adresse, const std::string& identMachine,
                                                       TOrdreLu& ordre) {
  // Marks the start of the frame, so that each Restaurer below can return to it when bytes are
  // missing.
  buffer.Sauver();
  uint8_t entete[kTailleEnteteTrame];
  if (!buffer.Get(entete, 1)) {
    buffer.Restaurer();
    return TLecture::Incomplete;
  }
  // Tested on the first byte alone, without waiting for the rest of the header. In an unknown
  // version the end of the frame cannot be located, so the whole buffer is given up.
  if (entete[0] != kVersionProtocole) {
    buffer.Clear();
    Signaler(adresse, identMachine, Format("Version %d non supportée", {entete[0]}));
    return TLecture::Signalee;
  }
  if (!buffer.Get(entete + 1, 1)) {
    buffer.Restaurer();
    return TLecture::Incomplete;
  }
  const uint8_t format = entete[1];
  if (format > kFormatChiffre) {
    buffer.Clear();
    Signaler(adresse, identMachine, Format("Format %d inconnu", {format}));
    return TLecture::Signalee;
  }
  if (!buffer.Get(entete + 2, 4)) {
    buffer.Restaurer();
    return TLecture::Incomplete;
  }
  const int32_t taille = static_cast<int32_t>(LireUInt32LE(entete + 2));
  // Thrown rather than reported here: TraiterTramesRecues empties the buffer and reports
  // exceptions raised while a frame is read.
  if (taille < 0 || static_cast<uint32_t>(taille) > kTailleMaxOrdre) throw Exception("Taille erronée !");
  if (buffer.Size() < taille) {
    buffer.Restaurer();
    return TLecture::Incomplete;
  }
  // Allocated only now that the whole payload has arrived, so a header that merely announces a
  // large size costs no memory.
  uint8_t* charge = tampons.Charge.Assurer(static_cast<size_t>(taille));
  buffer.Get(charge, static_cast<size_t>(taille));
  // The frame is consumed from here on: whatever the decoding gives, the next read starts at the
  // following frame.
  buffer.ReInitSauvegarde();
  // An empty payload holds no zlib stream: consumed and dropped.
  if (taille == 0) return TLecture::Ecartee;
  if (format != kFormatChiffre) return DecoderCharge(tampons, charge, static_cast<size_t>(taille), ordre)
                                           ? TLecture::Ordre
                                           : TLecture::Ecartee;

  // Format 2: a cipher block whose clear text is a format-1 frame.
  if (reception.Format != kFormatChiffre) return TLecture::Ecartee;
  std::vector<uint8_t>& clair = tampons.Clair;
  try {
    // A cipher object is made for each frame, from the key of the receiving stream. A malformed
    // block throws and a wrong key or altered content answers false; both drop the frame.
    TChiffreurClientServeur chiffreur(static_cast<std::string>(reception.CleFlux));
    if (!chiffreur.TryDechiffrer(charge, taille, clair)) return TLecture::Ecartee;
  } catch (const EExceptionChiffrement&) {
    return TLecture::Ecartee;
  }
  // The inner frame must be a clear one: a cipher block inside another is dropped, so decoding
  // never goes deeper than one level.
  if (clair.size() < kTailleEnteteTrame || clair[0] != kVersionProtocole || clair[1] > kFormatClair)
    return TLecture::Ecartee;
  const int32_t tailleInterne = static_cast<int32_t>(LireUInt32LE(clair.data() + 2));
  // The inner size must be at least 1 and fit in what follows the inner header. A clear text of
  // 106 bytes with a header of 6 admits 1 to 100; surplus bytes are ignored.
  if (tailleInterne <= 0 || static_cast<size_t>(tailleInterne) > clair.size() - kTailleEnteteTrame)
    return TLecture::Ecartee;
  return DecoderCharge(tampons, clair.data() + kTailleEnteteTrame, static_cast<size_t>(tailleInterne), ordre)
             ? TLecture::Ordre
             : TLecture::Ecartee;
}

// The answer tells the reading loop whether to go on. Orders that are unknown or of a wrong size
// answer true, so they do not hold up the frames behind them.
bool TCommunicationIp::Dispatcher(const TAdresseSocket& adresse, const std::string& identMachine,
                                  const TOrdreLu& ordre) {
  AvantTraitementOrdre(adresse, ordre.Infos, ordre.OrdreId);
  // Heartbeats are settled before the table lookup and need no row. One that carries parameters is
  // reported, yet reading goes on.
  if (ordre.OrdreId == CM_HEART_BIT) {
    if (ordre.Taille > 0)
      Signaler(adresse, identMachine, Format("Heart bit avec paramètres (taille paramètres = %d)", {ordre.Taille}));
    return true;
  }
  const TypeOrdreReseau* ligne = FTableOrdreReseau.Chercher(ordre.OrdreId);
  if (!ligne) {
    // Id 3 without a row is ignored silently; any other unknown id is reported.
    if (ordre.OrdreId != 3) Signaler(adresse, identMachine, Format("Ordre réseau (0x%x) non trouvé", {ordre.OrdreId}));
    return true;
  }
  if (TTraceSimple* t = TraceReseau())
    t->FormatterEtTracer("TCommunicationIp(%x, %s/#%d).TraiterOrdreReseau (Ordre : %s(%x)) !",
                         {IdTrace(), NomProtocole(), ordre.Infos.IdentConnexion, ligne->Nom, ordre.OrdreId}, 9);
  // Both bounds are inclusive. A CM_ENVOYER_HOST order of 52 bytes is refused because its row asks
  // for at least 53, so handlers can rely on their minimum size.
  if (ordre.Taille < ligne->TailleMin || ordre.Taille > ligne->TailleMax) {
    Signaler(adresse, identMachine,
             Format("Taille erronée (%d hors de [%d,%d])pour ordre %s (0x%x)",
                    {ordre.Taille, ligne->TailleMin, ligne->TailleMax, ligne->Nom, ordre.OrdreId}));
    return true;
  }
  // The row is copied: a handler may change the table.
  const TypeTraitementOrdre traitement = ligne->TraitementOrdre;
  try {
    return traitement(adresse, ordre.Infos, ordre.OrdreId, ordre.Parametres, ordre.Taille);
  } catch (const Exception& e) {
    if (TTraceSimple* t = TraceReseau())
      t->FormatterEtTracer("TCommunicationIp(%x, %s).TraiterOrdreReseau : exception (%s)",
                           {IdTrace(), NomProtocole(), e.Message()}, 9);
    // A handler that raises an Exception stops the current reading loop, as one that answers false
    // does. Exceptions of other types pass through to the caller.
    return false;
  }
}

void TCommunicationIp::TraiterTramesRecues(TBufferDynamique& buffer, const TAdresseSocket& adresse,
                                           const TypeInfoFluxDonnees& reception, const std::string& identMachine) {
  // A handler may wait for a reply in a nested main loop that reads more
  // frames of this channel: the nested reading gets buffers of its own, so
  // that the parameters being handled stay as they are.
  TTampons locaux;
  // Only the outermost reading uses the channel's lasting buffers. A nested one works in `locaux`,
  // which are freed when it returns.
  TTampons& tampons = FProfondeurLecture == 0 ? FTampons : locaux;
  ++FProfondeurLecture;
  // Lowers the depth again on every way out, exceptions included. Otherwise later readings would
  // all take themselves for nested ones.
  struct TSortie {
    int& Profondeur;
    ~TSortie() { --Profondeur; }
  } sortie{FProfondeurLecture};

  // Tested before each frame because the handler of the previous one may have stopped the channel.
  while (FActif) {
    TOrdreLu ordre;
    TLecture lecture;
    try {
      lecture = LireTrame(buffer, tampons, reception, adresse, identMachine, ordre);
    } catch (const std::bad_alloc&) {
      // Lack of memory is not blamed on the peer: the buffer is emptied and the exception passed
      // on, without a report.
      buffer.Clear();
      throw;
    } catch (const std::exception& e) {
      // After a failed decoding the position in the stream can no longer be relied on, so what
      // remains is discarded before the report.
      buffer.Clear();
      Signaler(adresse, identMachine, Format("Exception (%s) pendant le décodége de l'ordre", {std::string(e.what())}));
      return;
    }
    if (lecture == TLecture::Incomplete || lecture == TLecture::Signalee) break;
    // A dropped frame was fully consumed, so the loop moves on to the one behind it.
    if (lecture == TLecture::Ecartee) continue;
    // Decoded with the main thread's data possibly given up: held again
    // before the order runs (platform/PartageLectures.h).
    platform::TPartageLectures::Retenir();
    const bool suite = Dispatcher(adresse, identMachine, ordre);
    // The parameters are no longer needed once the handler has returned. From here on
    // ordre.Parametres may point to freed memory.
    tampons.Interne.LibererSiGrand();
    tampons.Charge.LibererSiGrand();
    // Frames still in the buffer stay there for a later call.
    if (!suite) break;
  }
  // Repeated after the loop because dropped frames skip the release above and may have left large
  // buffers behind.
  tampons.Interne.LibererSiGrand();
  tampons.Charge.LibererSiGrand();
  if (tampons.Clair.capacity() > kTailleTamponGarde) std::vector<uint8_t>().swap(tampons.Clair);
}

}  // namespace kc
