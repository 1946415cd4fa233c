/*
 * Carries out the changes and deletions common to the web service's people operations and turns
 * their failures into rejections the caller can read. Every rejection goes through
 * RejeterOperation, which has to leave by an exception, since the code after it counts on not
 * being reached. Reading a photo is the exception to this: it answers empty bytes instead of
 * rejecting. Deletions run in two stages, first the treatment on distinct numbers, then the naming
 * of the records that remain.
 */
#include "webservice/PersonnesSvcW.h"

#include <algorithm>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/object/ObjetInterfacable.h"
#include "core/stream/Tableaux.h"
#include "model/FichiersExternes.h"
#include "model/BaseXiKC.h"
#include "model/Personnels.h"
#include "model/services/Photo_idl.h"
#include "webservice/ConversionsSvcW.h"

namespace kc {

std::string MessageAvecCle(std::string_view message, uint32_t cle) { return Format(message, {cle}); }

TCardinalDynArray TrierNumerosSelonIndex(TIndexComparaison_& index, const TCardinalDynArray& numeros) {
  return index.TrierNumerosArticles(numeros, false);
}

TypeLoginChiffre LoginDeTexte(std::string_view texte) {
  TypeLoginChiffre login;
  login.SetValeurEnClair(texte);
  return login;
}

TypeMotDePasseChiffre MotDePasseDeTexte(std::string_view texte) {
  TypeMotDePasseChiffre motDePasse;
  motDePasse.SetValeurEnClair(texte);
  return motDePasse;
}

void ModifierIdentifiantCASEnEtapes(const std::string& ancien, const std::string& nouveau,
                                    const std::function<bool(const TypeLoginChiffre&)>& ecrire,
                                    const std::string& messageEchec) {
  if (ancien == nouveau) return;
  // Each step's outcome is looked at: a person never loses the identifier
  // silently.
  if (!ecrire(LoginDeTexte(""))) RejeterOperation(messageEchec);
  // From here the stored identifier is empty, so a refusal has to put the old one back before
  // rejecting. Going from "a" to "b" writes "", then "b", and "a" again only if "b" is refused.
  if (ecrire(LoginDeTexte(nouveau))) return;
  if (!ecrire(LoginDeTexte(ancien)))
    RejeterOperation(messageEchec + "\r\n" + rs::SvcWPersonnes_RS_IdentifiantCASNonRetabli());
  RejeterOperation(messageEchec);
}

void ExigerAdministrateur(const std::string& messageEchec) {
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(messageEchec + " : " + rs::SvcWPersonnes_RS_OperationReserveeAdministrateur());
}

TOctetsSoap PhotoIndividu(TBaseXiKC& base, uint32_t numero, bool aUnePhoto, TypeGenreIndividu genre,
                          TKcSvcWFormatPhoto format) {
  if (!aUnePhoto) return {};
  // Reading never fails on a missing or bad picture: it answers nothing.
  try {
    Intf<IServicePhotoServeur> service;
    if (!GetServiceDeBase(&base, service)) return {};
    TFluxSerialisable* lu = nullptr;
    service->LirePhotoIndividu(numero, genre, lu);
    // Takes over the raw pointer at once, so the stream is released on every way out, a failed
    // conversion included.
    TPossede<TFluxSerialisable> flux(lu);
    if (!flux || flux->GetSize() <= 0) return {};
    const std::string_view octets = flux->Octets();
    return TOctetsSoap{PhotoDansLeFormat(std::vector<uint8_t>(octets.begin(), octets.end()), format)};
  } catch (...) {
    return {};
  }
}

void ModifierPhotoIndividu(TBaseXiKC& base, uint32_t numero, TypeGenreIndividu genre, TKcSvcWFormatPhoto format,
                           const TOctetsSoap& photo, const std::string& messageEchec) {
  if (photo.Octets.empty()) RejeterOperation(rs::SupSvcWEnseignants_RS_PhotoVide());
  // A picture that does not decode faults here with the picture layer's message.
  const std::vector<uint8_t> jpeg = PhotoAStocker(format, photo.Octets);
  // The conversion above stays outside this block so that its own error reaches the caller;
  // whatever fails inside is replaced by messageEchec.
  try {
    TPossede<TFluxSerialisable> flux(Nouveau<TFluxSerialisable>(false));
    flux->WriteBuffer(jpeg.data(), static_cast<int64_t>(jpeg.size()));
    // Writing left the position at the end of the data, so the stream is rewound before the
    // service receives it.
    flux->SetPosition(0);
    Intf<IServicePhoto> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServicePhoto");
    // The photo queries number the kinds as the photo services do.
    if (base.RequetesPhoto()->AUnePhoto(numero, static_cast<int32_t>(genre)))
      service->MettreAJourPhotoIndividu(numero, genre, flux.get());
    else
      service->CreerEtAffecterPhotoIndividu(numero, genre, flux.get());
  } catch (...) {
    RejeterOperation(messageEchec);
  }
}

void EffacerPhotoIndividu(TBaseXiKC& base, const std::function<uint32_t()>& numero, TypeGenreIndividu genre,
                          const std::string& messageEchec) {
  try {
    // Called inside the block so that a key that cannot be converted gives messageEchec like any
    // other failure.
    const uint32_t n = numero();
    Intf<IServicePhoto> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServicePhoto");
    service->SupprimerPhotoIndividu(n, genre);
  } catch (...) {
    RejeterOperation(messageEchec);
  }
}

void SignalerPersonnesNonSupprimees(TypeChaineComposee& refus, const TCardinalDynArray& numeros,
                                    TXiClientServeur_& table, const std::function<bool(uint32_t)>& echoue,
                                    const std::function<uint32_t(uint32_t)>& cle) {
  TCardinalDynArray nommes;
  for (uint32_t n : numeros) {
    if (std::find(nommes.begin(), nommes.end(), n) != nommes.end()) continue;
    // A number reported as failed is still passed over when its record has gone, because the
    // deletion did reach its goal for that one.
    if (!echoue(n) || !table.ArticleExiste(n)) continue;
    nommes.push_back(n);
    refus.AjouterFragment(std::to_string(cle(n)));
  }
  // Called once after the loop, so one exception carries all the keys instead of stopping at the
  // first.
  refus.DeclencherExceptionSiNecessaire();
}

void SupprimerEtSignalerRefus(TypeChaineComposee& refus, const TCardinalDynArray& numeros,
                              TXiClientServeur_& table,
                              const std::function<bool(std::span<const uint32_t>, TArrayOfNumero*)>& supprimer,
                              const std::function<uint32_t(uint32_t)>& cle) {
  TCardinalDynArray uniques;
  for (uint32_t n : numeros)
    if (std::find(uniques.begin(), uniques.end(), n) == uniques.end()) uniques.push_back(n);
  // With nothing to delete, neither the treatment nor the composed message is triggered.
  if (uniques.empty()) return;
  TArrayOfNumero echecs;
  const bool fait = supprimer(uniques, &echecs);
  const std::vector<uint32_t> nommes = echecs.VersTableau();
  SignalerPersonnesNonSupprimees(
      refus, uniques, table,
      [&](uint32_t n) {
        // Numbers named by the treatment take precedence over its result. For 5, 3 and 8 with 3
        // named, only 3 counts as failed, whether the call answered true or false. With none
        // named, a false answer makes all three suspects, and the table check then keeps those
        // still present.
        if (!nommes.empty()) return std::find(nommes.begin(), nommes.end(), n) != nommes.end();
        return !fait;
      },
      cle);
}

}  // namespace kc
