/*
 * Moves a stream between two processes in chunks, each exchange being one synchronous command to
 * an interlocutor. TServiceTransfertFlux turns a call into a command and copies the reply's fields
 * out; TGestionnaireTransfertFluxClient strings those calls into a whole transfer. A transfer
 * opens with an exchange of descriptions that yields its ident and size, goes on with chunks
 * located by the stream's own position, and ends with a success or failure signal. On reception
 * TFluxRecu stands between the chunks and the target, counting bytes as sent while the target
 * receives them inflated.
 */
#include "clientserver/orders/ServiceTransfertFlux.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "clientserver/orders/CommandesTransfertFlux.h"
#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "platform/Memoire.h"
#include "platform/Zlib.h"

namespace kc {

namespace {

// The command of class T on the interlocutor of that kind.
template <class T>
TPossede<T> Commande(int32_t genreInterlocuteur) {
  Intf<IInterlocuteur> interlocuteur = InterlocuteurEnregistre(static_cast<uint32_t>(genreInterlocuteur));
  // Stops here so that no command is created without an interlocutor to carry it.
  if (!interlocuteur) throw Exception(Format("Aucun interlocuteur de genre %d", {genreInterlocuteur}));
  return CreerOrdre<T>(Intf<IInterface>(interlocuteur.get()));
}

// Sends synchronously; a result object of the reply is raised.
void Executer(TOrdreReseau& ordre, int32_t option) {
  Intf<IResultat> resultat;
  ordre.Traiter(TComportementSynchrone::Classe(), option, resultat);
  if (resultat) throw EResultat(resultat);
}

void Progression(IRecepteurProgressionTransfert* p, const std::string& texte, int64_t maximum) {
  if (!p) return;
  p->SetTexte(texte);
  p->SetMaximum(maximum);
  p->SetPosition(0);
}

// The received stream as the chunk requests see it: its position and size
// are the bytes received so far; what is written to it goes on, inflated
// (or raw), to the end of the target, a piece at a time.
class TFluxRecu : public TStream, private platform::ISortieZlib {
 public:
  // `annonce`: the size the sender announced (of the bytes it sends).
  TFluxRecu(TMemoryStream& cible, bool brut, size_t limite, uint64_t annonce) : FCible(cible) {
    // The decompressor calls back into this object through Place and Ecrits, which is why the zlib
    // output interface is a private base. Without a decompressor, Write copies straight to the
    // target.
    if (!brut) FDecompresseur.emplace(static_cast<platform::ISortieZlib&>(*this), limite);
    // The target reserved once, at the size announced (raw) or at a usual
    // inflation of it: growing it chunk by chunk copied it again at each
    // doubling. Pages not written are not taken from the system.
    const uint64_t prevu = brut ? annonce : std::min<uint64_t>(annonce * kGonflementPrevu, limite);
    // With 1 MiB announced, a raw stream reserves 1 MiB and a compressed one 8 MiB, or limite if
    // that is smaller. Nothing announced reserves nothing.
    if (prevu > 0) {
      try {
        size_t place = 0;
        (void)FCible.PlaceEnFin(static_cast<size_t>(prevu), place);
      } catch (const std::bad_alloc&) {
        // Only a forecast: the target grows as the bytes come.
      }
    }
  }
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* octets, int64_t n) override {
    if (n <= 0) return 0;
    if (FDecompresseur)
      FDecompresseur->Alimenter(static_cast<const uint8_t*>(octets), static_cast<size_t>(n));
    else
      FCible.WriteBuffer(octets, n);
    // Counted after the bytes were accepted, and in bytes as sent: 1,000 compressed bytes that
    // inflate to 5,000 move the position by 1,000. The next request's offset and the end of the
    // receiving loop depend on this.
    FRecus += n;
    return n;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    // A zero offset from the current position or from the end merely asks where the stream stands,
    // and both give the same answer because position and size are equal here.
    if (offset != 0 || origin == TSeekOrigin::soBeginning)
      throw Exception("Transfert de flux : flux reçu non repositionnable");
    return FRecus;
  }
  int64_t GetSize() override { return FRecus; }
  void SetSize(int64_t) override { throw Exception("Transfert de flux : flux reçu non redimensionnable"); }
  // Every byte announced was received: the compressed stream must be whole.
  void Terminer() {
    // When nothing was received the decompressor was not fed, so there is no stream to finish and
    // a transfer of size zero leaves an empty target.
    if (FDecompresseur && FRecus > 0) FDecompresseur->Terminer();
  }

 private:
  // Inflated straight into the target's buffer, at its end (no copy).
  // The pages a window ahead are mapped at once (most of the room reserved
  // may stay unwritten, so not the whole room).
  uint8_t* Place(size_t& taille) override {
    uint8_t* p = FCible.PlaceEnFin(kPlaceMinimale, taille);
    // FDebutPrepare holds the address predicted by the last Ecrits. A different address makes both
    // marks point into an old buffer, so they restart at p; the first call takes this path too,
    // the marks being null.
    if (p != FDebutPrepare) FDebutPrepare = FFinPrepare = p;  // the buffer moved
    // More pages are mapped when less than 64 KiB remains prepared ahead of p and the room goes
    // further. For example, with 512 KiB prepared and 450 KiB since written, 62 KiB remain, so the
    // next 512 KiB are mapped, or what is left of the room if that is less.
    if (static_cast<size_t>(FFinPrepare - p) < kPlaceMinimale && FFinPrepare < p + taille) {
      const size_t n = std::min<size_t>(kFenetrePreparee, static_cast<size_t>(p + taille - FFinPrepare));
      platform::PreparerPagesEcriture(FFinPrepare, n);
      FFinPrepare += n;
    }
    FDebutPrepare = p;
    return p;
  }
  void Ecrits(size_t n) override {
    // Place hands out room without counting it as content; this call adds the n bytes really
    // written. The mark then moves by the same n so that the next Place can tell whether the
    // buffer stayed where it was.
    FCible.Ajoutes(n);
    FDebutPrepare += n;
  }

  // 64 KiB, used both as the least room asked of the target and as the threshold under which more
  // pages are mapped.
  static constexpr size_t kPlaceMinimale = 1 << 16;
  // A base image inflates about five times; eight leaves room.
  static constexpr uint64_t kGonflementPrevu = 8;
  // 512 KiB, eight times kPlaceMinimale, so one mapping can serve several rounds of writing.
  static constexpr size_t kFenetrePreparee = 1 << 19;
  // Held by reference: the target must outlive this object.
  TMemoryStream& FCible;
  std::optional<platform::TDecompresseurZlib> FDecompresseur;
  int64_t FRecus = 0;
  // The end of the room the next Place should give, and how far from it the
  // pages are mapped.
  uint8_t* FDebutPrepare = nullptr;
  uint8_t* FFinPrepare = nullptr;
};

}  // namespace

// ---- TServiceTransfertFlux

void TServiceTransfertFlux::DemanderInfosFlux(TInfosFlux* description, int32_t genreInterlocuteur, int32_t option,
                                              uint32_t& identTransfert, uint64_t& taille,
                                              TPossede<TInfosFlux>& reponse) {
  TPossede<TCommandeDemanderInfosFlux> c = Commande<TCommandeDemanderInfosFlux>(genreInterlocuteur);
  // The command writes the caller's description; it does not own it.
  c->FDemande.reset(description);
  // The guard gives the pointer back on every way out, including a throw from Executer. It is
  // declared after c and so destroyed before it; otherwise the command would delete the caller's
  // description.
  struct TRendre {
    TCommandeDemanderInfosFlux* C;
    ~TRendre() { (void)C->FDemande.release(); }
  } rendre{c.get()};
  Executer(*c, option);
  identTransfert = c->FIdentTransfert;
  taille = c->FTaille;
  reponse = std::move(c->FDescription);
}

uint32_t TServiceTransfertFlux::DemanderFlux(int32_t genreInterlocuteur, int32_t option, TStream& cible,
                                             uint64_t taille, uint32_t maximum, uint32_t identTransfert) {
  // The target's position is the offset requested, so successive calls on the same stream continue
  // where the last one stopped.
  const uint64_t position = static_cast<uint64_t>(cible.GetPosition());
  // With taille 250,000 and maximum 100,000, position 200,000 asks for 50,000 bytes. At or past
  // the end the test gives 0 instead of letting the unsigned subtraction wrap.
  const uint32_t voulu = static_cast<uint32_t>(std::min<uint64_t>(maximum, taille > position ? taille - position : 0));
  TPossede<TCommandeDemanderFlux> c = Commande<TCommandeDemanderFlux>(genreInterlocuteur);
  c->FIdentTransfert = identTransfert;
  c->FPosition = static_cast<uint32_t>(position);
  c->FNombre = voulu;
  Executer(*c, option);
  // Checked before writing, so an oversized reply leaves the target untouched. A shorter reply is
  // accepted, and the returned count tells the caller how far it got.
  if (c->FOctets.size() > voulu)
    throw Exception(Format("Transfert de flux : %d octets reçus pour %d demandés",
                           {static_cast<int64_t>(c->FOctets.size()), static_cast<int64_t>(voulu)}));
  if (!c->FOctets.empty()) cible.WriteBuffer(c->FOctets.data(), static_cast<int64_t>(c->FOctets.size()));
  return static_cast<uint32_t>(c->FOctets.size());
}

void TServiceTransfertFlux::SignalerFinReception(int32_t genreInterlocuteur, int32_t option, bool succes,
                                                 uint32_t identTransfert) {
  // The same command closes a sending in SignalerFinEnvoi; here a description in the reply is not
  // passed on and goes with the command.
  TPossede<TCommandeSignalerTransfertFluxTermine> c = Commande<TCommandeSignalerTransfertFluxTermine>(genreInterlocuteur);
  c->FIdentTransfert = identTransfert;
  c->FSucces = succes;
  Executer(*c, option);
}

void TServiceTransfertFlux::EnvoyerInfosFlux(TInfosFlux* description, int32_t genreInterlocuteur, uint64_t taille,
                                             int32_t option, uint32_t& identTransfert) {
  TPossede<TCommandeEnvoyerInfosFlux> c = Commande<TCommandeEnvoyerInfosFlux>(genreInterlocuteur);
  c->FDescription.reset(description);
  // The same loan as in DemanderInfosFlux: the command must let go of the description before it is
  // destroyed.
  struct TRendre {
    TCommandeEnvoyerInfosFlux* C;
    ~TRendre() { (void)C->FDescription.release(); }
  } rendre{c.get()};
  c->FTaille = taille;
  Executer(*c, option);
  identTransfert = c->FIdentTransfert;
}

void TServiceTransfertFlux::EnvoyerFlux(int32_t genreInterlocuteur, int32_t option, TStream& source, uint32_t maximum,
                                        uint32_t identTransfert) {
  const int64_t position = source.GetPosition();
  // A position past the end counts as nothing left, which keeps the conversion to an unsigned
  // count valid.
  const int64_t reste = std::max<int64_t>(source.GetSize() - position, 0);
  const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(maximum, reste));
  TPossede<TCommandeEnvoyerFlux> c = Commande<TCommandeEnvoyerFlux>(genreInterlocuteur);
  c->FIdentTransfert = identTransfert;
  c->FPosition = static_cast<uint32_t>(position);
  c->FOctets.resize(n);
  // Reading advances the source, and the loop in Envoyer relies on that to progress. The chunk's
  // offset was therefore taken before this read.
  if (n) source.ReadBuffer(c->FOctets.data(), n);
  Executer(*c, option);
}

TPossede<TInfosFlux> TServiceTransfertFlux::SignalerFinEnvoi(int32_t genreInterlocuteur, int32_t option, bool succes,
                                                             uint32_t identTransfert) {
  TPossede<TCommandeSignalerTransfertFluxTermine> c = Commande<TCommandeSignalerTransfertFluxTermine>(genreInterlocuteur);
  c->FIdentTransfert = identTransfert;
  c->FSucces = succes;
  Executer(*c, option);
  return std::move(c->FDescription);
}

// ---- TGestionnaireTransfertFluxClient

Intf<IServiceTransfertFlux> TGestionnaireTransfertFluxClient::Service() {
  // A service set on this object takes precedence over the registered one. Callers fetch it once
  // per transfer, so all the exchanges of a transfer go through the same service.
  if (FService) return FService;
  return TSingletonDictionnaireExtensions::Get<IServiceTransfertFlux>();
}

void TGestionnaireTransfertFluxClient::Recevoir(TInfosFlux* description, int32_t genreInterlocuteur,
                                                IRecepteurProgressionTransfert* progression, int32_t option,
                                                std::vector<uint8_t>& octets, TPossede<TInfosFlux>& reponse) {
  // Cleared first, so a failed reception leaves the caller with an empty vector rather than
  // earlier content. The copy at the end is what a direct call to RecevoirDans avoids.
  octets.clear();
  TMemoryStream flux;
  RecevoirDans(description, genreInterlocuteur, progression, option, flux, reponse);
  const std::string_view o = flux.Octets();
  octets.assign(o.begin(), o.end());
}

void TGestionnaireTransfertFluxClient::RecevoirDans(TInfosFlux* description, int32_t genreInterlocuteur,
                                                    IRecepteurProgressionTransfert* progression, int32_t option,
                                                    TMemoryStream& cible, TPossede<TInfosFlux>& reponse) {
  cible.SetSize(0);
  cible.SetPosition(0);
  reponse.reset();
  Intf<IServiceTransfertFlux> service = Service();
  if (progression && description) progression->SetTexte(description->GetTitre());
  uint32_t ident = 0;
  uint64_t taille = 0;
  // Outside the try: if this request fails there is no transfer ident yet, and so no end to
  // signal.
  service->DemanderInfosFlux(description, genreInterlocuteur, option, ident, taille, reponse);
  try {
    // The announced size is checked before TFluxRecu uses it to reserve memory.
    const uint64_t limite = TailleMaxFluxTransfere();
    if (taille > limite)
      throw Exception(Format("Transfert de flux : taille annoncée %d au-delà de la limite de %d octets",
                             {static_cast<int64_t>(taille), static_cast<int64_t>(limite)}));
    Progression(progression, description ? description->GetLibelle() : std::string(), static_cast<int64_t>(taille));
    // The flag in the reply wins over the one in the request; with neither description the stream
    // is taken as compressed.
    const bool brut = reponse ? reponse->FBrut : (description && description->FBrut);
    auto flux = std::make_unique<TFluxRecu>(cible, brut, static_cast<size_t>(limite), taille);
    // Each turn adds at least one byte or throws, so the loop ends. A size of 250,000 with chunks
    // of 100,000 takes three full requests: 100,000, 100,000 and 50,000.
    while (static_cast<uint64_t>(flux->GetPosition()) < taille) {
      const uint32_t recus = service->DemanderFlux(genreInterlocuteur, option, *flux, taille,
                                                   static_cast<uint32_t>(FTailleMorceau), ident);
      if (recus == 0)
        throw Exception(Format("Transfert de flux : morceau vide à la position %d sur %d",
                               {flux->GetPosition(), static_cast<int64_t>(taille)}));
      if (progression) progression->SetPosition(flux->GetPosition());
    }
    // Kept inside the try so that an incomplete compressed stream is signalled as a failure and
    // the target emptied.
    flux->Terminer();
  } catch (...) {
    // An error while signalling is swallowed so that the caller gets the exception that broke the
    // transfer.
    try {
      service->SignalerFinReception(genreInterlocuteur, option, false, ident);
    } catch (...) {
    }
    // Drops the partial content, so a caller that catches the exception finds no truncated data.
    cible.SetSize(0);
    cible.SetPosition(0);
    throw;
  }
  // Outside the try: if this signal raises, the exception goes out without a second, contradictory
  // signal, and the target keeps its complete content.
  service->SignalerFinReception(genreInterlocuteur, option, true, ident);
}

TPossede<TInfosFlux> TGestionnaireTransfertFluxClient::Envoyer(TInfosFlux* description, int32_t genreInterlocuteur,
                                                               TStream& source,
                                                               IRecepteurProgressionTransfert* progression,
                                                               int32_t option) {
  Intf<IServiceTransfertFlux> service = Service();
  uint32_t ident = 0;
  try {
    TMemoryStream compresse;
    TStream* aEnvoyer = &source;
    // A missing description means compression, as on reception. The source is read whole from its
    // beginning, wherever it stood, and both the clear and the compressed bytes are held in
    // memory.
    if (!(description && description->FBrut)) {
      source.SetPosition(0);
      const int64_t taille = source.GetSize();
      std::vector<uint8_t> clair(static_cast<size_t>(taille));
      if (taille) source.ReadBuffer(clair.data(), taille);
      const std::vector<uint8_t> z = platform::CompresserZlib(clair.data(), clair.size());
      compresse.WriteBuffer(z.data(), static_cast<int64_t>(z.size()));
      aEnvoyer = &compresse;
    }
    aEnvoyer->SetPosition(0);
    // The size announced and shown as progress is that of the bytes sent, hence the compressed
    // size unless the stream is raw.
    const int64_t taille = aEnvoyer->GetSize();
    Progression(progression, description ? description->GetLibelle() : std::string(), taille);
    service->EnvoyerInfosFlux(description, genreInterlocuteur, static_cast<uint64_t>(taille), option, ident);
    // EnvoyerFlux moves the position by reading, so FTailleMorceau must be above zero for the loop
    // to end.
    while (aEnvoyer->GetPosition() < taille) {
      service->EnvoyerFlux(genreInterlocuteur, option, *aEnvoyer, static_cast<uint32_t>(FTailleMorceau), ident);
      if (progression) progression->SetPosition(aEnvoyer->GetPosition());
    }
  } catch (...) {
    // As on reception, a failed signal must not replace the exception being raised.
    try {
      (void)service->SignalerFinEnvoi(genreInterlocuteur, option, false, ident);
    } catch (...) {
    }
    throw;
  }
  // The description returned comes from the reply to the final signal, so it exists after a
  // complete sending.
  return service->SignalerFinEnvoi(genreInterlocuteur, option, true, ident);
}

void InscrireTransfertFlux() {
  auto service = NouvelleInterface<IServiceTransfertFlux, TServiceTransfertFlux>();
  // Registered under the interface's IID, which is how Service finds it when no service was set on
  // the client.
  TSingletonDictionnaireExtensions::AjouterExtension(IServiceTransfertFlux::IID, Intf<IInterface>(service.get()));
  auto client = NouvelleInterface<IGestionnaireTransfertFluxClient, TGestionnaireTransfertFluxClient>();
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireTransfertFluxClient::IID,
                                                     Intf<IInterface>(client.get()));
}

void DesinscrireTransfertFlux() {
  // Removed in the reverse order of registration: the client goes first because it looks the
  // service up.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireTransfertFluxClient::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IServiceTransfertFlux::IID);
}

}  // namespace kc
