/*
 * Turns a base into a cache file and back. Writing serialises the base to memory, compresses it,
 * encrypts it and saves it; reading undoes these steps in reverse, then builds a skeleton and its
 * fingerprints from the image. Both directions share CheminCache and Cle, so a file is found and
 * opened again only with the same user code and RSA key. A watched base starts the write itself
 * through its event invoker, and what LireCache hands out is what ReconstruireFlux needs later.
 */
#include "netbase/GestionCacheNetBase.h"

#include <algorithm>

#include "core/object/DictionnaireExtensions.h"
#include "core/object/Progression.h"
#include "core/stream/BinaryFormatter.h"
#include "core/text/Format.h"
#include "netbase/ChiffrementRsa.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "platform/Zlib.h"

namespace kc {

TGestionCacheNetBase::TGestionCacheNetBase(Intf<IDossierSpecial> dossiers, const TListeNetFormatterClass* formatters,
                                           Intf<IGestionUtilisateurConnecte> utilisateur,
                                           std::shared_ptr<const platform::TCleRsa> cle)
    : TImplemente(true),
      FDossiers(std::move(dossiers)),
      FFormatters(formatters),
      FUtilisateur(std::move(utilisateur)),
      FCle(std::move(cle)) {}

TGestionCacheNetBase::~TGestionCacheNetBase() {
  // Each subscription points to this object, so it must go before the object does. The list holds
  // just the bases still alive, because SurEvenementBase erases a base when it announces its
  // destruction.
  for (TNetBase* base : FBasesSurveillees)
    base->GetInvocateurEvenementNetBase()->Retirer(TEvenementNetBase(this, &TGestionCacheNetBase::SurEvenementBase));
}

// The key is loaded once and kept in FCle. Without a folder service this throws; LireCache and
// EcrireCache call it inside their try blocks, so there it ends as a failed read or a journalled
// write.
const platform::TCleRsa& TGestionCacheNetBase::Cle() {
  if (!FCle) {
    if (!FDossiers) throw Exception("Aucun dossier pour la clé du cache");
    std::string dossier;
    FDossiers->CheminDossier(0, NDS_AppliVersionnee, kOptionLangue, "", dossier);
    FCle = std::make_shared<const platform::TCleRsa>(
        platform::TCleRsa::ChargerOuCreer(platform::CheminLinux(dossier + "\\" + kNomFichierCleCache)));
  }
  return *FCle;
}

std::string TGestionCacheNetBase::CheminCache(const std::string& nomBase) {
  try {
    Intf<IGestionUtilisateurConnecte> utilisateur =
        FUtilisateur ? FUtilisateur : TSingletonDictionnaireExtensions::TryGet<IGestionUtilisateurConnecte>();
    // The code becomes two hexadecimal digits, high half first: code 31 is 0x1f, so the base
    // "Lycee" gives "Lycee_1f.cnb". Two user codes therefore never share a file.
    const uint8_t code = utilisateur ? utilisateur->GetGenreUtilisateur() : 0;
    static constexpr char kChiffres[] = "0123456789abcdef";
    const std::string nom = nomBase + "_" + kChiffres[code >> 4] + kChiffres[code & 15] + ".cnb";
    if (!platform::EstNomSimple(nom) || !FDossiers) return {};
    std::string dossier;
    FDossiers->CheminDossier(0, NDS_AppliVersionnee, kOptionLangue, kSousDossierCache, dossier);
    if (dossier.empty()) return {};
    return dossier + "\\" + nom;
  } catch (const std::exception&) {
    return {};
  }
}

void TGestionCacheNetBase::GetCheminCache(TNetBase* base, std::string& chemin) {
  chemin = base ? CheminCache(base->GetNom()) : std::string();
}

bool TGestionCacheNetBase::LireCache(const std::string& nomBase, std::vector<uint8_t>& empreintes,
                                     Intf<IFormatter>& formateur, std::unique_ptr<TSqueletteNetFichier>& squelette) {
  // The outputs are emptied first, so that an early false return leaves nothing from a previous
  // call.
  empreintes.clear();
  formateur = nullptr;
  squelette.reset();
  try {
    const std::string chemin = CheminCache(nomBase);
    if (chemin.empty() || !FFormatters) return false;
    std::string fichier;
    // The size passed here follows FTailleMax, like the one given to the decompression below, so
    // SetTailleMax moves both bounds together.
    if (!platform::LireFichierSiExiste(platform::CheminLinux(chemin), fichier,
                                       static_cast<size_t>(FTailleMax) + kTailleEnteteCache + 16))
      return false;
    const std::vector<uint8_t> compresse =
        DechiffrerFluxCache(reinterpret_cast<const uint8_t*>(fichier.data()), fichier.size(), Cle());
    fichier.clear();
    const std::vector<uint8_t> image =
        platform::DecompresserZlib(compresse.data(), compresse.size(), static_cast<size_t>(FTailleMax));
    // The formatter takes over the released stream, and flux remains a plain pointer to it. The
    // reader made below uses flux too, so f must live as long as both; being declared earlier, f
    // is destroyed after the reader.
    auto possede = std::make_unique<TMemoryStream>(image.data(), image.size());
    TMemoryStream* flux = possede.get();
    Intf<IFormatter> f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), possede.release(), true);
    TNetFormatterClass classe = FFormatters->ClasseDuFlux(*flux, chemin);
    if (!classe) return false;
    TPossede<TNetFormatter> lecteur = classe->Creer(flux, nullptr);
    auto* mono = dynamic_cast<INetFormatterMonoFichier*>(lecteur.get());
    if (!mono) return false;
    std::unique_ptr<TSqueletteNetFichier> s = mono->ConstruireSquelette(&FDecoupeur);
    if (!s) return false;
    empreintes = TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(*s);
    // Recognising the class and building the skeleton may have moved the position, so the caller
    // gets the stream back at its start.
    flux->SetPosition(0);
    formateur = std::move(f);
    squelette = std::move(s);
    return true;
  } catch (const std::exception&) {
    // The fingerprints may already be filled when a later step throws, hence the second clearing.
    empreintes.clear();
    formateur = nullptr;
    squelette.reset();
    return false;
  }
}

void TGestionCacheNetBase::ReconstruireFlux(const std::vector<uint8_t>& fluxMinimal, IFormatter* formateur,
                                            std::vector<uint8_t>& octets, const TSqueletteNetFichier* squelette) {
  octets.clear();
  try {
    // The formatter and the skeleton must come from the same LireCache call, since the skeleton
    // describes that formatter's stream.
    if (!formateur || !squelette || !formateur->GetFlux()) return;
    octets = TUtilitairesSqueletteNetFichier::ReconstituerFluxComplet(fluxMinimal, *formateur->GetFlux(), *squelette);
  } catch (const std::exception&) {
    octets.clear();
  }
}

void TGestionCacheNetBase::SurveillerBase(TNetBase* base) {
  // A base already watched is not subscribed again, as one load could otherwise write its cache
  // twice.
  if (!base || std::find(FBasesSurveillees.begin(), FBasesSurveillees.end(), base) != FBasesSurveillees.end()) return;
  base->GetInvocateurEvenementNetBase()->Ajouter(TEvenementNetBase(this, &TGestionCacheNetBase::SurEvenementBase));
  FBasesSurveillees.push_back(base);
}

void TGestionCacheNetBase::SurEvenementBase(TNetBase* base, TypeEvenementNetBase evenement) {
  try {
    // The pointer must be dropped here, or the destructor would later go through a destroyed base.
    if (evenement == evt_DestructionBase) {
      base->GetInvocateurEvenementNetBase()->Retirer(
          TEvenementNetBase(this, &TGestionCacheNetBase::SurEvenementBase));
      std::erase(FBasesSurveillees, base);
    } else if (evenement == evt_ChargementBaseChange && base->EstChargee() && !base->VersionFichier().Numeros.empty()) {
      EcrireCache(base, nullptr);
    }
  } catch (const std::exception&) {
  }
}

void TGestionCacheNetBase::EcrireCache(TNetBase* base, IProgression* progression) {
  if (!base) return;
  std::string chemin;
  // This state is left at the end of the method. The catch block swallows the errors in between,
  // so a failed write still reaches SortirEtat.
  base->EntrerEtat(ENB_EcritureCache);
  try {
    if (progression) progression->SetMessage(kTexteEcritureCache);
    TMemoryStream image;
    Intf<IResultat> erreurs;
    base->EcrireDansStream(image, progression, erreurs);
    chemin = CheminCache(base->GetNom());
    if (!chemin.empty()) {
      const std::string lx = platform::CheminLinux(chemin);
      std::error_code ec;
      if (!platform::CreerDossiers(platform::DossierParent(lx), ec, 0700))
        throw platform::EErreurFichier(platform::DossierParent(lx) + " : " + ec.message());
      // Compression comes before encryption because encrypted bytes hardly shrink. LireCache
      // relies on this order.
      const std::vector<uint8_t> compresse = platform::CompresserZlib(image.Memory(), image.Octets().size());
      const std::vector<uint8_t> fichier = ChiffrerFluxCache(compresse.data(), compresse.size(), Cle());
      platform::EcrireFichierAtomique(lx, {reinterpret_cast<const char*>(fichier.data()), fichier.size()}, 0600);
    }
  } catch (const std::exception& e) {
    // The path is declared outside the try block so that it can be named here; a failure before it
    // was built is reported under the base's name.
    JournaliserAnomalieBase(Format("Ecriture du cache %s impossible", {chemin.empty() ? base->GetNom() : chemin}),
                            e.what());
  }
  base->SortirEtat(ENB_EcritureCache);
}

}  // namespace kc
