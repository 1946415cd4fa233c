/*
 * Fetches a base and the user parameters through the client transfer manager and serialises the
 * descriptions that go with those transfers. RecupererBase puts the cached copy's fingerprints
 * into its request, then either leaves the received bytes as they are or rebuilds the image from a
 * minimal answer and the cache. When the rebuild gives nothing, it asks again without the cache.
 * The answer's description tells which case applies, while the data itself goes straight into the
 * caller's stream. Each Serialiser and its Deserialiser must handle the same fields in the same
 * order, the inherited part first.
 */
#include "netbase/UtilitairesTransfertBase.h"

#include "core/object/DictionnaireExtensions.h"
#include "core/stream/BinaryFormatter.h"

namespace kc {

namespace {

void EcrireNoms(IFormatter* f, const std::vector<std::string>& noms) {
  f->EcrireInteger(static_cast<int32_t>(noms.size()));
  for (const std::string& n : noms) f->EcrireString(n);
}

// A count of strings, each at least its 4-byte length.
void LireNoms(IFormatter* f, std::vector<std::string>& noms) {
  int32_t m = 0;
  f->LireInteger(m);
  // The count is checked before the vector is sized, so a corrupt one raises instead of causing a
  // huge allocation. At 4 bytes or more per string, 1000 names need at least 4000 bytes.
  if (!NombreLuAcceptable(f, m, 4)) throw EReadError("Nombre de noms invalide");
  noms.assign(static_cast<size_t>(m), {});
  for (std::string& n : noms) f->LireString(n);
}

Intf<IGestionnaireTransfertFluxClient> Client() {
  return TSingletonDictionnaireExtensions::Get<IGestionnaireTransfertFluxClient>();
}

}  // namespace

void TInfosProductionFluxNetBase::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TInfosFlux::Serialiser(f, format);
  // The length goes out even when it is 0, because the reader expects it before the names. Three
  // bytes of fingerprints give the Integer 3, the 3 bytes, then the names.
  f->EcrireInteger(static_cast<int32_t>(FEmpreintes.size()));
  if (!FEmpreintes.empty()) f->EcrireOctets(FEmpreintes.data(), static_cast<int32_t>(FEmpreintes.size()));
  EcrireNoms(f, FNoms);
}

void TInfosProductionFluxNetBase::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TInfosFlux::Deserialiser(f, format);
  int32_t n = 0;
  f->LireInteger(n);
  // Tested before the cast below: -1 turned into a size_t would be an enormous size.
  if (n < 0) throw EReadError("Taille d'empreintes invalide");
  ControlerTailleLue(f, n);
  FEmpreintes.assign(static_cast<size_t>(n), 0);
  if (n) f->LireOctets(FEmpreintes.data(), n);
  LireNoms(f, FNoms);
}

void TInfosFluxNetBaseProduit::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TInfosFlux::Serialiser(f, format);
  f->EcrireString(FTexte);
  f->EcrireBoolean(FMinimal);
}

void TInfosFluxNetBaseProduit::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TInfosFlux::Deserialiser(f, format);
  f->LireString(FTexte);
  f->LireBoolean(FMinimal);
}

void TInfosExploitationFluxNetBase::Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TInfosFlux::Serialiser(f, format);
  EcrireNoms(f, FNoms);
  f->EcrireBoolean(FDrapeau);
}

void TInfosExploitationFluxNetBase::Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) {
  TInfosFlux::Deserialiser(f, format);
  LireNoms(f, FNoms);
  f->LireBoolean(FDrapeau);
}

void TUtilitairesTransfertBase::RecupererBase(IRecepteurProgressionTransfert* progression, IGestionCacheNetBase* cache,
                                              TMemoryStream& flux, const std::vector<std::string>& noms,
                                              const std::string& nomBase) {
  Intf<IGestionnaireTransfertFluxClient> client = Client();
  bool avecCache = cache != nullptr;
  for (;;) {
    // A new request on each pass, so fingerprints sent by a failed pass cannot reach the next one.
    TPossede<TInfosProductionFluxNetBase> demande(Nouveau<TInfosProductionFluxNetBase>());
    demande->FNoms = noms;
    Intf<IFormatter> formateurCache;
    std::unique_ptr<TSqueletteNetFichier> squelette;
    // When the cache cannot be read, its three outputs are reset together. Empty fingerprints then
    // rule out a rebuild further down, and nothing half read is kept.
    if (avecCache && !cache->LireCache(nomBase, demande->FEmpreintes, formateurCache, squelette)) {
      demande->FEmpreintes.clear();
      formateurCache = nullptr;
      squelette.reset();
    }
    const bool avecEmpreintes = !demande->FEmpreintes.empty();
    TPossede<TInfosFlux> reponse;
    // A whole base is received straight into the caller's stream.
    client->RecevoirDans(demande.get(), kGenreInterlocuteurTransfertBase, progression, kOptionTransfertBase, flux,
                         reponse);
    auto* produit = dynamic_cast<TInfosFluxNetBaseProduit*>(reponse.get());
    // The stream already holds the result unless fingerprints were sent and the answer declares
    // itself minimal. Only in that case is the content replaced.
    if (!avecEmpreintes || !produit || !produit->FMinimal) return;
    const std::string_view minimal = flux.Octets();
    // A copy is needed because the view points into the stream, which is emptied just below and
    // later written again.
    const std::vector<uint8_t> octets(minimal.begin(), minimal.end());
    flux.SetSize(0);
    flux.SetPosition(0);
    std::vector<uint8_t> image;
    cache->ReconstruireFlux(octets, formateurCache.get(), image, squelette.get());
    // An empty image means the rebuild failed. The stream is already back to zero length, ready
    // for a full download. With the cache off, the next request has no fingerprints and returns at
    // the test above, so there are at most two passes.
    if (image.empty()) {
      avecCache = false;
      continue;
    }
    // Layout for an image of 1000 bytes: the text, the Integer 1000, then the 1000 bytes. The
    // position is left after the last byte, so a caller must rewind before reading.
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    f.EcrireString(produit->FTexte);
    f.EcrireInteger(static_cast<int32_t>(image.size()));
    f.EcrireOctets(image.data(), static_cast<int32_t>(image.size()));
    return;
  }
}

void TUtilitairesTransfertBase::RecupererParametresUtilisateur(IRecepteurProgressionTransfert* progression,
                                                               uint8_t genreUtilisateur, TMemoryStream& flux,
                                                               const std::string& nom, uint8_t genreBase,
                                                               uint8_t genreConnexion, uint32_t identUtilisateur,
                                                               uint32_t identEtendu) {
  TPossede<TInfosFluxParametresUtilisateur> demande(Nouveau<TInfosFluxParametresUtilisateur>());
  // The parameter names do not follow the fields: genreConnexion fills FGenreUtilisateur, and
  // genreUtilisateur becomes FProduit. These and genreBase are all uint8_t, so swapped arguments
  // compile without an error.
  demande->FGenreUtilisateur = genreConnexion;
  demande->FIdentUtilisateur = identUtilisateur;
  demande->FIdentEtendu = identEtendu;
  demande->FProduit = static_cast<TypeProduitNorvel>(genreUtilisateur);
  demande->FGenreBase = static_cast<TypeGenreBaseDemandee>(genreBase);
  demande->FNom = nom;
  TPossede<TInfosFlux> reponse;
  Client()->RecevoirDans(demande.get(), kGenreInterlocuteurTransfertBase, progression, kOptionTransfertBase, flux,
                         reponse);
}

void TUtilitairesTransfertBase::RecupererBaseEtParametresUtilisateur(
    IRecepteurProgressionTransfert* progression, IGestionCacheNetBase* cache, TMemoryStream& parametres,
    TMemoryStream& base, uint8_t genreConnexion, uint32_t identUtilisateur, uint32_t identEtendu,
    uint8_t genreUtilisateur, const std::vector<std::string>& noms, const std::string& nomBase) {
  // The base comes first: if its transfer raises, the parameters are not requested and neither
  // stream is rewound.
  RecupererBase(progression, cache, base, noms, nomBase);
  RecupererParametresUtilisateur(progression, genreUtilisateur, parametres, "", GBD_BasePubliee, genreConnexion,
                                 identUtilisateur, identEtendu);
  parametres.SetPosition(0);
  base.SetPosition(0);
}

void TTelechargeurNetBaseServeurPublie::Telecharger(IRecepteurProgressionTransfert* progression,
                                                    uint8_t genreUtilisateur, std::string& message,
                                                    TMemoryStream& parametres, TMemoryStream& base,
                                                    uint8_t genreConnexion, uint32_t identUtilisateur,
                                                    uint32_t identEtendu) {
  // The message is emptied and not filled afterwards; a failed transfer reaches the caller as an
  // exception.
  message.clear();
  TUtilitairesTransfertBase::RecupererBaseEtParametresUtilisateur(progression, FCache.get(), parametres, base,
                                                                  genreConnexion, identUtilisateur, identEtendu,
                                                                  genreUtilisateur, FNoms, FNomBase);
}

void InitialiserUnitesTransfertBase() {
  InitialiserUnitesTransfertFlux();
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosProductionFluxNetBase>();
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosFluxNetBaseProduit>();
  TObjetSerialisable::GarantirMetaInfoClasse<TInfosExploitationFluxNetBase>();
}

}  // namespace kc
