/*
 * Finds, loads and checks files kept on disk outside the base, each described by a record with a
 * genre, a relative path, a size and an MD5. The genre's configuration supplies the root folder,
 * GetCheminComplet joins the relative path to it, and Charger reads the file into memory and
 * answers with a code. ChargerFichier turns a failure code into a raised result, while
 * VerifierFichier turns it into a verdict. The stream and result classes also write and read
 * themselves through a formatter, in matching order.
 */
#include "model/FichiersExternes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "app/langue/ChainesRessources.h"
#include "core/settings/Path.h"
#include "core/stream/Empreintes.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "platform/Casse.h"
#include "platform/Chemins.h"
#include "platform/FichierPartage.h"

namespace kc {

// ---------------------------------------------------------------------------
// TFluxSerialisable

namespace {
IBinaryFormatter* FormateurBinaire(IFormatter* formateur) {
  Intf<IBinaryFormatter> binaire;
  // The streams need the binary interface; any other formatter is refused with an exception rather
  // than a null pointer.
  if (!Supports(formateur, binaire)) throw EIntfCastError();
  return binaire.get();  // the caller holds the formatter
}
}  // namespace

void TFluxSerialisable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  IBinaryFormatter* f = FormateurBinaire(formateur);
  // The position is noted before the content is written and put back afterwards, so that
  // serialising leaves the stream where the caller had it. It follows the content, and
  // Deserialiser must read the two in that order.
  int64_t position = GetPosition();
  f->EcrireFlux(*this);
  SetPosition(position);
  f->EcrireInt64(position);
}

void TFluxSerialisable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  IBinaryFormatter* f = FormateurBinaire(formateur);
  if (f->LireFlux(*this) < 0) return;
  int64_t position = 0;
  if (f->LireInt64(position) < 0) return;
  // A position equal to the size is valid and means the end of the stream; anything beyond it, or
  // negative, is refused.
  if (position < 0 || position > GetSize()) throw EReadError();
  SetPosition(position);
}

// ---------------------------------------------------------------------------
// TResultatFichierExterne

std::string TResultatFichierExterne::GetMessage() {
  std::string m;
  switch (FCode) {
    case 0: m = rs::FichierExterne_RS_Succes(); break;
    case 2: m = rs::FichierExterne_RS_AbsentBase(); break;
    case 3: m = rs::FichierExterne_RS_Utilise(); break;
    case 4: m = rs::FichierExterne_RS_Desynchronise(); break;
    case 5: m = rs::FichierExterne_RS_ErreurCopieFlux(); break;
    case 6: m = rs::FichierExterne_RS_ArticleInexistant(); break;
    case 7: m = rs::FichierExterne_RS_ErreurRepertoires(); break;
    case 8: m = rs::FichierExterne_RS_ErreurRenommage(); break;
    case 9: m = rs::FichierExterne_RS_ErreurSuppression(); break;
    // Code 1 has no case of its own and gets the undetermined text, like any code above 9.
    default: m = rs::FichierExterne_RS_ErreurIndeterminee(); break;
  }
  return FDetail.empty() ? m : Format("%s (%s)", {m, FDetail});
}

void TResultatFichierExterne::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TImplemente::Serialiser(formateur, format);
  formateur->EcrireCardinal(FCode);
  formateur->EcrireString(FDetail);
}

void TResultatFichierExterne::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TImplemente::Deserialiser(formateur, format);
  // The code travels as a cardinal but is held in one byte, hence the intermediate variable.
  uint32_t code = 0;
  formateur->LireCardinal(code);
  FCode = static_cast<uint8_t>(code);
  formateur->LireString(FDetail);
}

// Does not return: callers such as ChargerFichier go on to use a pointer they have just tested,
// counting on the exception.
void LeverResultatFichierExterne(uint8_t code, const std::string& detail) {
  Intf<IResultat> r(static_cast<IResultat*>(Nouveau<TResultatFichierExterne>(code, detail)));
  r->CreerException()->Lever();
  std::abort();  // Lever always raises
}

void DeclarerClassesFichiersExternes() {
  TSingletonMetaInfo::GetMetaInfo(IResultatFichierExterne::IID, "IResultatFichierExterne");
  TObjetSerialisable::GarantirMetaInfoClasse<TResultatFichierExterne>();
  TObjetSerialisable::GarantirMetaInfoClasse<TFluxSerialisable>();
}

// ---------------------------------------------------------------------------
// Genres and the table

std::string TInfosGenreFichierExterne::GetRepertoireRacine() const {
  // Without a principal root the answer is empty, not a path made of the sub-folder alone; callers
  // take empty to mean "no root".
  if (FRepertoireRacinePrincipal.empty()) return {};
  return TPath::Make(FRepertoireRacinePrincipal, FSousRepertoireGenre, true);
}

Intf<IConfigurationFichierExterne> TXiFichierExterne::GetConfiguration() {
  // Created at the first request and then kept. This route does not call Initialiser; only
  // InitialiserConfiguration passes the base's path.
  if (!FConfiguration && FInstanciateur) FConfiguration = FInstanciateur->CreerConfiguration();
  return FConfiguration;
}

void TXiFichierExterne::InitialiserConfiguration(const std::string& cheminBase) {
  // The old configuration is dropped first, so that none survives when there is no factory or it
  // creates nothing.
  FConfiguration = nullptr;
  if (!FInstanciateur) return;
  FConfiguration = FInstanciateur->CreerConfiguration();
  if (FConfiguration) FConfiguration->Initialiser(cheminBase);
}

std::string TXiFichierExterne::GetRepertoireRacine(uint32_t genre) {
  Intf<IConfigurationFichierExterne> c = GetConfiguration();
  // The pointer comes from the configuration, which the local reference keeps alive while it is
  // used.
  const TInfosGenreFichierExterne* g = c ? c->GetInfosGenre(genre) : nullptr;
  return g ? g->GetRepertoireRacine() : std::string();
}

std::string TXiFichierExterne::GetRepertoireRacinePrincipal(uint32_t genre) {
  Intf<IConfigurationFichierExterne> c = GetConfiguration();
  const TInfosGenreFichierExterne* g = c ? c->GetInfosGenre(genre) : nullptr;
  return g ? g->FRepertoireRacinePrincipal : std::string();
}

std::string TXiFichierExterne::GetNomFichier(uint32_t numero) const {
  const TypeFichierExterne* f = Donnees(numero);
  if (!f) return {};
  // Both kinds of slash and the colon count as separators, whatever the platform: "docs\plan.pdf"
  // gives "plan.pdf", and a path ending in a separator gives an empty name.
  size_t p = f->CheminRelatif.find_last_of("\\/:");
  return p == std::string::npos ? f->CheminRelatif : f->CheminRelatif.substr(p + 1);
}

// An empty answer has three causes: no such record, no root for its genre, or a path that would
// leave the root. ChargerFichier tells them apart by testing the record and the root itself.
std::string TXiFichierExterne::GetCheminComplet(uint32_t numero, bool avecPrefixeEtendu) {
  const TypeFichierExterne* f = Donnees(numero);
  if (!f) return {};
  std::string racine = GetRepertoireRacine(f->Genre);
  if (racine.empty()) return {};
  std::string chemin;
  try {
    // The relative path comes from the data server and the clients: it
    // stays under the root.
    chemin = platform::JoindreSousRacine(racine, f->CheminRelatif);
  } catch (const platform::EErreurChemin&) {
    return {};
  }
  return avecPrefixeEtendu ? TPath::AjouterExtendedPrefix(chemin) : chemin;
}

namespace {

// True for a folder or a pipe as well; Charger is the one that insists on a plain file.
bool Existe(const std::string& chemin) {
  struct stat st;
  return !chemin.empty() && ::stat(chemin.c_str(), &st) == 0;
}

// The MD5 in hexadecimal matches the recorded one, whatever its case.
bool MemeEmpreinte(const TMemoryStream& flux, const std::string& checksum) {
  std::string_view octets = flux.Octets();
  auto e = EmpreinteMD5(octets.data(), octets.size()).Octets();
  return platform::MajusculesAscii(OctetsEnHexa(e.data(), e.size())) == platform::MajusculesAscii(checksum);
}

// Loads a file of the expected size into the stream; the code of the
// failure, 0 on success. The file is opened as the platform's stream loading
// opens it: for reading, others may only read, so a file that another
// opening is writing is "in use".
uint8_t Charger(const std::string& chemin, int64_t tailleAttendue, TMemoryStream& flux) {
  struct stat st;
  if (chemin.empty() || ::stat(chemin.c_str(), &st) != 0) return kFichierExterneAbsentBase;
  // Something that is not a plain file (folder, pipe, device) exists there
  // but cannot be read as the file; a pipe is never opened, so that it
  // cannot hold the server.
  if (!S_ISREG(st.st_mode)) return kFichierExterneUtilise;
  std::unique_ptr<platform::TFichierPartage> f;
  try {
    f = std::make_unique<platform::TFichierPartage>(chemin, platform::TypeAccesFichier::Lecture,
                                                    platform::TypePartageFichier::Lecture);
  } catch (const platform::EErreurFichier&) {
    // The opening may fail because the file vanished after the first test, so its existence is
    // checked again; if it is still there, whatever the cause, it is reported as in use.
    return Existe(chemin) ? kFichierExterneUtilise : kFichierExterneAbsentBase;
  }
  // The path may have come to name something else since the first test, so type and size are taken
  // again from the opened file itself.
  if (::fstat(f->Descripteur(), &st) != 0) return kFichierExterneErreurCopieFlux;
  if (!S_ISREG(st.st_mode)) return kFichierExterneUtilise;
  // A size that differs is known before anything is read.
  if (st.st_size != tailleAttendue) return kFichierExterneDesynchronise;
  flux.SetSize(st.st_size);
  int64_t lu = 0;
  // One read may return less than asked, so reading goes on until the size is reached. An
  // interrupted call is retried; an end of file met early means the file shrank meanwhile, and
  // counts as out of step with its record.
  while (lu < st.st_size) {
    ssize_t n = ::read(f->Descripteur(), flux.Memory() + lu, static_cast<size_t>(st.st_size - lu));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 ? kFichierExterneDesynchronise : kFichierExterneErreurCopieFlux;
    lu += n;
  }
  flux.SetPosition(0);
  return kFichierExterneSucces;
}

}  // namespace

TPossede<TFluxSerialisable> TXiFichierExterne::ChargerFichier(uint32_t numero) {
  try {
    const TypeFichierExterne* f = Donnees(numero);
    if (!f) LeverResultatFichierExterne(kFichierExterneArticleInexistant);
    // Works on a copy of the record, so that the size and checksum used below do not depend on the
    // table's pointer staying valid.
    const TypeFichierExterne fichier = *f;
    std::string chemin = GetCheminComplet(numero);
    if (chemin.empty() && !GetRepertoireRacine(fichier.Genre).empty())
      LeverResultatFichierExterne(kFichierExterneErreurIndeterminee);  // a path that leaves its root
    TPossede<TFluxSerialisable> flux(Nouveau<TFluxSerialisable>(false));
    // With no root the path is empty, and Charger reports the file as absent.
    uint8_t code = Charger(chemin, fichier.Taille, *flux);
    // The checksum is computed only once the size has matched and the content is fully read.
    if (code == kFichierExterneSucces && !MemeEmpreinte(*flux, fichier.Checksum)) code = kFichierExterneDesynchronise;
    if (code != kFichierExterneSucces) {
      flux.reset();
      LeverResultatFichierExterne(code);
    }
    return flux;
  } catch (const EResultat& e) {
    Intf<IResultatFichierExterne> r;
    // A result that already concerns external files passes unchanged, with its code; another kind
    // becomes the undetermined error, so callers have one kind of result to handle.
    if (Supports(e.Resultat(), r)) throw;
    LeverResultatFichierExterne(kFichierExterneErreurIndeterminee);
  } catch (...) {
    LeverResultatFichierExterne(kFichierExterneErreurIndeterminee);
  }
}

// The return value says whether the check could be made, and valide holds the verdict. A missing
// file is a completed check with valide false. When the answer is false valide means nothing: it
// may still be true from the existence test, for instance if the file is in use.
bool TXiFichierExterne::VerifierFichier(uint32_t numero, bool& valide) {
  std::string chemin = GetCheminComplet(numero);
  valide = Existe(chemin);
  if (!valide) return true;
  try {
    TypeFichierExterne f;
    LireArticleExistant(numero, f);
    TMemoryStream flux;
    uint8_t code = Charger(chemin, f.Taille, flux);
    // A wrong size is a verdict on the file, whereas the other failure codes only mean that it
    // could not be read.
    if (code == kFichierExterneDesynchronise) {
      valide = false;
      return true;
    }
    if (code != kFichierExterneSucces) return false;
    valide = MemeEmpreinte(flux, f.Checksum);
    return true;
  } catch (...) {
    return false;
  }
}

// Returns quietly for a plain name and otherwise raises an exception whose message contains the
// refused name.
void VerifierNomFichierSimple(const std::string& nom) {
  if (!platform::EstNomSimple(nom)) throw Exception(Format(rs::FichierExterne_RS_NomFichierIncorrect(), {nom}));
}

}  // namespace kc
