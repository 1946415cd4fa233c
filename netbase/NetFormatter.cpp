/*
 * Reads and writes a base as one stream: a header, a PARAM section, DATA sections, then CMD
 * sections, with a 4-byte size before each body. Writing reserves the size and fills it in after
 * the body; reading gives the body to a second formatter confined to the section, then checks
 * where it stopped. With a constructeur the same walk describes the stream for a skeleton instead
 * of loading it into FFichier. The format class is picked first, by signature or by probing, and
 * creates the formatter. Calls must follow the order of the stream.
 */
#include "netbase/NetFormatter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "app/InformationApplication.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/text/Format.h"
#include "netbase/Commandes.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/FichierReseau.h"
#include "netbase/SqueletteNetFichier.h"
#include "platform/Casse.h"
#include "platform/FichierPartage.h"

namespace kc {

namespace {

constexpr const char* kEnteteInconnue = "Erreur lecture Entete Signature inconnue";
constexpr const char* kVersionNonRaisonnable = "Erreur lecture Entete version non raisonnable";
constexpr const char* kSignatureParametres = "Signature parametres incorrecte";
constexpr const char* kTailleParametres = "Problème taille lue et écrite";
constexpr const char* kNombreTables = "Nombre de tables lues inférieur au nombre de tables écrites";
constexpr const char* kDonneeInconnue = "La netdonnee %s est écrite dans le fichier mais n'est plus connue (peut-être normal)";
constexpr const char* kTailleDonnee = "Différence de taille écrite et lue de la netdonnee %s";
constexpr const char* kErreurCommande = "LireCommande %s : Erreur chargement";

// Guards gEcrivain, which is copied in and out whole under the lock.
std::mutex gMutexEcrivain;
TypeEcrivainNetFichier gEcrivain;

// Reads exactly n bytes of the stream, or raises the message.
void LireOuLever(TStream& flux, void* octets, int64_t n, const char* message) {
  // The remaining size is tested first, so a stream that is too short raises without being moved.
  if (flux.Restant() < n || flux.Read(octets, n) != n) throw EExceptionLectureStream(message);
}

void EcrireOuLever(TStream& flux, const void* octets, int64_t n) {
  if (flux.Write(octets, n) != n) throw EExceptionEcritureFichier("Erreur écriture fichier");
}

template <class T>
T LireNombre(TStream& flux, const char* message) {
  // The bytes are taken as they lie in memory, so numbers in the file follow the byte order of the
  // machine.
  T v{};
  LireOuLever(flux, &v, sizeof(T), message);
  return v;
}

template <class T>
void EcrireNombre(TStream& flux, T v) {
  EcrireOuLever(flux, &v, sizeof(T));
}

// A length-prefixed 8-bit string in a fixed block: at most `max` characters
// kept, whatever the length byte says, decoded from Windows-1252.
std::string ChaineCourte(const uint8_t* bloc, size_t tailleBloc, size_t max) {
  // Three limits apply: the length byte, max, and the room left after that byte. A length byte of
  // 200 in a 40-byte block with max 38 gives min(200, 38, 39) = 38.
  size_t n = std::min<size_t>({bloc[0], max, tailleBloc - 1});
  return TEncodage::Default()->DepuisOctets(std::string_view(reinterpret_cast<const char*>(bloc + 1), n));
}

// The count is at offset 0, the flags at 4, the length byte at 8 and the characters from 9.
// EcrireEnteteBase uses the same offsets, so the two change together.
TypeEnteteNetBase DecoderEnteteBase(const uint8_t* b) {
  TypeEnteteNetBase e;
  std::memcpy(&e.NombreNetDonnees, b, 4);
  std::memcpy(&e.Flags, b + 4, 4);
  e.IdentifiantBase = ChaineCourte(b + 8, 40, TypeEnteteNetBase::kLongueurIdentifiantMax);
  return e;
}

// The old product block: a 256-byte short string, then four values whose low
// bytes form the version.
void LireBlocProduit(TStream& flux, std::string& nom, TypeVersion& version) {
  uint8_t bloc[256];
  LireOuLever(flux, bloc, sizeof bloc, kEnteteInconnue);
  nom = ChaineCourte(bloc, sizeof bloc, 255);
  version.Numeros.clear();
  // A number takes four bytes in the stream but keeps its low byte only: 0x00000107 gives 7.
  for (int i = 0; i < 4; ++i) version.Numeros.push_back(static_cast<uint8_t>(LireNombre<uint32_t>(flux, kEnteteInconnue)));
}

// A TypeVersion of exactly four numbers; any other count is unreasonable.
void LireVersionFichier(TStream& flux, TypeVersion& version) {
  int32_t n = LireNombre<int32_t>(flux, kVersionNonRaisonnable);
  // Refused before the loop, so a wrong count cannot decide how much is read.
  if (n != 4) throw EExceptionLectureStream(kVersionNonRaisonnable);
  version.Numeros.clear();
  for (int i = 0; i < 4; ++i)
    version.Numeros.push_back(static_cast<uint8_t>(LireNombre<uint32_t>(flux, kVersionNonRaisonnable)));
}

// The 1.4 header fields: the 4-byte file header, the writer's product, kind
// and country, then the version as four numbers (the reader refuses any
// other count).
void EcrireChampsEntete(TStream& flux, const TypeEnteteNetFichier& entete, uint32_t produit, uint32_t genre,
                        uint32_t pays, const TypeVersion& versionBase) {
  // The signature goes low byte first: 0x0848 is written as 48 then 08. The two version bytes
  // follow, and LireChampsEntete reads all four back by position.
  uint8_t e[4] = {static_cast<uint8_t>(entete.Signature & 0xFF), static_cast<uint8_t>(entete.Signature >> 8),
                  entete.VersionFichier, entete.SousVersionFichier};
  EcrireOuLever(flux, e, 4);
  EcrireNombre<uint32_t>(flux, produit);
  EcrireNombre<uint32_t>(flux, genre);
  EcrireNombre<uint32_t>(flux, pays);
  // Brought to four numbers so that the loop writes as many as the count announces, whatever
  // length the base's version has.
  TypeVersion version(versionBase, 4);
  EcrireNombre<int32_t>(flux, 4);
  for (uint8_t n : version.Numeros) EcrireNombre<uint32_t>(flux, n);
}

// The 48-byte base header: count, flags, then the identifier as a short
// string of at most 38 characters.
void EcrireEnteteBase(TStream& flux, const TypeEnteteNetBase& entete) {
  // Zero-filled, so the bytes after a short identifier have a fixed value in the file.
  uint8_t base[TypeEnteteNetBase::kTaille] = {};
  std::string id = TEncodage::Default()->VersOctets(entete.IdentifiantBase);
  // Cut after encoding, because the limit counts encoded bytes and the length byte must match what
  // is copied.
  if (id.size() > TypeEnteteNetBase::kLongueurIdentifiantMax) id.resize(TypeEnteteNetBase::kLongueurIdentifiantMax);
  std::memcpy(base, &entete.NombreNetDonnees, 4);
  std::memcpy(base + 4, &entete.Flags, 4);
  base[8] = static_cast<uint8_t>(id.size());
  std::memcpy(base + 9, id.data(), id.size());
  EcrireOuLever(flux, base, sizeof base);
}

}  // namespace

bool VersionEnteteRaisonnable(const TypeVersion& version) {
  const auto& v = version.Numeros;
  return v.size() == 4 && v[0] < 40 && v[1] < 10 && v[2] < 40;
}

// The registered application information comes first. The value given to DefinirEcrivainNetFichier
// is used only when there is none.
TypeEcrivainNetFichier EcrivainNetFichier() {
  if (Intf<IInformationApplication> info = TSingletonDictionnaireExtensions::TryGet<IInformationApplication>())
    return {static_cast<uint32_t>(info->GetProduit()), static_cast<uint32_t>(info->GetGenre())};
  std::lock_guard verrou(gMutexEcrivain);
  return gEcrivain;
}

void DefinirEcrivainNetFichier(const TypeEcrivainNetFichier& ecrivain) {
  std::lock_guard verrou(gMutexEcrivain);
  gEcrivain = ecrivain;
}

// --- TNetFormatter

TNetFormatter::TNetFormatter(TNetFormatterClass classe, TStream* flux, IFichierNetFormate* fichier)
    : TBinaryFormatter(classe->GetEncodage(), false, flux), FClasse(classe), FFichier(fichier) {}

// A class that has an alias is written under it, and LireMetaInfo turns the alias back into the
// class. The two must stay in step, or commands already in files can no longer be resolved.
int32_t TNetFormatter::EcrireMetaInfo(IMetaInfo* entree) {
  if (entree) {
    Intf<IAvecAliasCommande> avecAlias;
    if (entree->QueryInterface(IAvecAliasCommande::IID, reinterpret_cast<void**>(&avecAlias)) == S_OK && avecAlias) {
      Intf<IMetaInfo> alias = avecAlias->GetMetaInfoAlias();
      if (alias) return TBinaryFormatter::EcrireMetaInfo(alias.get());
    }
  }
  return TBinaryFormatter::EcrireMetaInfo(entree);
}

int32_t TNetFormatter::LireMetaInfo(Intf<IMetaInfo>& entree) {
  int32_t n = TBinaryFormatter::LireMetaInfo(entree);
  if (entree) {
    Intf<IAliasCommande> alias = entree.Query<IAliasCommande>();
    if (alias) {
      Intf<IMetaInfoClasse> classe = alias->GetMetaInfoClasseCommande();
      // An alias that yields no class is left in place. The byte count n is unaffected, since the
      // exchange reads nothing.
      if (classe) entree = classe;
    }
  }
  return n;
}

// Notes a read that came up short, whether the inherited method raised EReadError or returned a
// negative count. The flag outlasts the exception: an item's reader may catch it or turn it into
// its own error, and LireDansSection still learns that the body ran past its section.
template <class F>
int32_t TNetFormatter::NoterLectureCourte(F&& lire) {
  int32_t n = -1;
  try {
    n = lire();
  } catch (const EReadError&) {
    FLectureCourte = true;
    throw;
  }
  if (n < 0) FLectureCourte = true;
  return n;
}

// The read methods from here to LireValeur go through NoterLectureCourte. A read that bypassed it
// could hide an overrun of the section.
int32_t TNetFormatter::LireBrut(void* adresse, int32_t nombre) {
  return NoterLectureCourte([&] { return TBinaryFormatter::LireBrut(adresse, nombre); });
}

int32_t TNetFormatter::LireString(std::string& v) {
  return NoterLectureCourte([&] { return TBinaryFormatter::LireString(v); });
}

int32_t TNetFormatter::LireFlux(TStream& flux) {
  return NoterLectureCourte([&] { return TBinaryFormatter::LireFlux(flux); });
}

int32_t TNetFormatter::LireValeur(void* adresse, const TInfoType& info) {
  return NoterLectureCourte([&] { return TBinaryFormatter::LireValeur(adresse, info); });
}

// --- TNetDatabaseFormatter

uint32_t TNetDatabaseFormatter::ProduitDuNom(const std::string& nom) {
  // Old headers name the product in text where later ones store its number. An unknown name gives
  // 0 rather than an error.
  const std::string m = platform::MajusculesAscii(nom);
  if (m == "VESPRA") return 2;
  if (m == "CARNELIS") return 3;
  if (m == "KALEIDOCHRONE") return 4;
  if (m == "APPLICATIONZADEVI" || m == "CLIENTSERVEURTEST") return 6;
  return 0;
}

// The sub-version decides the layout. 0 to 2 start with the old product block, followed by a bare
// count, a 44-byte header or the 48-byte one; 3 stores the product as a number; 4 adds kind and
// country. It fills members and does not call FFichier, which lets LireVersion use it as a probe.
void TNetDatabaseFormatter::LireChampsEntete() {
  TStream& flux = *GetFlux();
  FNombreLues = 0;
  uint8_t e[4];
  LireOuLever(flux, e, 4, kEnteteInconnue);
  std::memcpy(&FEnteteFichier.Signature, e, 2);
  FEnteteFichier.VersionFichier = e[2];
  FEnteteFichier.SousVersionFichier = e[3];
  // Tested before reading on, since what follows cannot be laid out for another version.
  if (FEnteteFichier.VersionFichier != 1 || FEnteteFichier.SousVersionFichier > 4)
    throw EExceptionLectureStream(kEnteteInconnue);
  const uint8_t sousVersion = FEnteteFichier.SousVersionFichier;
  // These stand for headers that store neither kind nor country; sub-version 4 overwrites both
  // below.
  FGenreApplication = 13;
  FPays = 0;
  FEnteteBase = TypeEnteteNetBase();
  uint8_t base[TypeEnteteNetBase::kTaille] = {};
  if (sousVersion <= 2) {
    std::string nom;
    LireBlocProduit(flux, nom, FVersion);
    FProduit = ProduitDuNom(nom);
    if (sousVersion == 0) {
      FEnteteBase.NombreNetDonnees = LireNombre<int32_t>(flux, kEnteteInconnue);
    } else if (sousVersion == 1) {
      // This layout has no flags: 4 bytes of count, then the 40-byte short string. The identifier
      // thus starts at offset 4 rather than 8, and Flags keeps its default.
      LireOuLever(flux, base, 44, kEnteteInconnue);
      std::memcpy(&FEnteteBase.NombreNetDonnees, base, 4);
      FEnteteBase.IdentifiantBase = ChaineCourte(base + 4, 40, TypeEnteteNetBase::kLongueurIdentifiantMax);
    } else {
      LireOuLever(flux, base, sizeof base, kEnteteInconnue);
      FEnteteBase = DecoderEnteteBase(base);
    }
  } else {
    FProduit = LireNombre<uint32_t>(flux, kEnteteInconnue);
    if (sousVersion == 4) {
      FGenreApplication = LireNombre<uint32_t>(flux, kEnteteInconnue);
      FPays = LireNombre<uint32_t>(flux, kEnteteInconnue);
    }
    LireVersionFichier(flux, FVersion);
    // EcrireEntete makes the same test. Without it, a class that has no base header would take 48
    // bytes of the PARAM section for one.
    if (FClasse->GereEnteteNetBase()) {
      LireOuLever(flux, base, sizeof base, kEnteteInconnue);
      FEnteteBase = DecoderEnteteBase(base);
    }
  }
  if (!VersionEnteteRaisonnable(FVersion)) throw EExceptionLectureStream(kVersionNonRaisonnable);
}

void TNetDatabaseFormatter::LireEntete(Intf<IResultat>& erreurs, TConstructeurSquelette* constructeur) {
  erreurs = nullptr;
  LireChampsEntete();
  // The header is handed over before the parameters are read, so the receiver knows the version
  // when their turn comes. With neither a constructeur nor FFichier, the parameters are skipped by
  // their size.
  if (constructeur)
    constructeur->GererEnteteFichier(FEnteteFichier, FClasse->GereEnteteNetBase(), FVersion, FPays,
                                     FGenreApplication, FProduit, FEnteteBase);
  else if (FFichier)
    FFichier->RecevoirEntete(FEnteteBase, FProduit, FVersion);
  TStream& flux = *GetFlux();
  const int64_t positionTag = flux.GetPosition();
  std::string tag;
  try {
    LireString(tag);
  } catch (const EReadError&) {
    throw EExceptionLectureStream(kSignatureParametres);
  }
  if (tag != "PARAM") throw EExceptionLectureStream(kSignatureParametres);
  int32_t taille = LireTailleSection();
  if (taille < 0) throw EExceptionLectureStream(kTailleParametres);
  const int64_t debut = flux.GetPosition();
  if (constructeur) {
    // Passed on are the body's size, the length of what precedes it (tag and size field) and the
    // tag's position. The constructeur must leave the stream at the end of the body, as the test
    // below applies to it too.
    constructeur->GererParametresBase(*this, taille, debut - positionTag, positionTag);
  } else if (FFichier) {
    try {
      LireDansSection(taille, [this](TNetFormatter& section) { FFichier->LireParametresBase(&section); });
    } catch (const EReadError&) {
      // Here EReadError means that the parameters needed more bytes than the section holds.
      throw EExceptionLectureStream(kTailleParametres);
    }
  } else {
    flux.Seek(taille, TSeekOrigin::soCurrent);
  }
  // Too few bytes read is as wrong as too many: with debut 60 and taille 100, a position other
  // than 160 raises.
  if (flux.GetPosition() != debut + taille) throw EExceptionLectureStream(kTailleParametres);
}

// Runs lire on a formatter that sees just the section, so a wrong body cannot consume the next
// one. taille must come from LireTailleSection, which checks that the stream holds that many
// bytes. The stream is left where the body stopped, and the caller compares that with the expected
// end.
template <class F>
int64_t TNetDatabaseFormatter::LireDansSection(int32_t taille, F&& lire) {
  TStream& flux = *GetFlux();
  const int64_t debut = flux.GetPosition();
  std::string copie;
  std::string_view octets;
  if (TMemoryStream* memoire = flux.EnMemoire()) {
    // A view without a copy. octets refers to the stream's memory or to copie, so both must
    // outlive vue and section.
    octets = memoire->Octets().substr(static_cast<size_t>(debut), static_cast<size_t>(taille));
  } else {
    // A file: the section in one read rather than one per value.
    copie.resize(static_cast<size_t>(taille));
    flux.ReadBuffer(copie.data(), taille);
    // Reading the copy moved the stream; put back, it enters the body at debut in both branches.
    flux.SetPosition(debut);
    octets = copie;
  }
  TMemoryStream vue(TMemoryStream::Vue, octets);
  TPossede<TNetFormatter> section = FClasse->Creer(&vue, FFichier);
  // Encoding and context are taken from this formatter as it is now, not as its class creates it,
  // so that text and objects are read alike inside the section.
  section->SetEncodage(GetEncodage());
  section->SetContexte(GetContexte().get());
  try {
    lire(*section);
  } catch (...) {
    // Done on failure too: LireDonnee catches an item's gathered errors and then still checks
    // where the body stopped.
    flux.SetPosition(debut + vue.GetPosition());
    // The body ran past its section: the section's size is wrong, whatever
    // the reader made of it.
    if (section->LectureCourte()) throw EReadError();
    throw;
  }
  flux.SetPosition(debut + vue.GetPosition());
  // A reader may have swallowed the short read, so the flag counts even when nothing was raised.
  if (section->LectureCourte()) throw EReadError();
  return vue.GetPosition();
}

// Gives -1 when fewer than 4 bytes are left, when the size is negative, or when it exceeds what
// remains: 500 announced with 300 bytes left is refused. Callers raise the message of their own
// section.
int32_t TNetDatabaseFormatter::LireTailleSection() {
  TStream& flux = *GetFlux();
  int32_t taille = 0;
  if (flux.Restant() < 4 || flux.Read(&taille, 4) != 4) return -1;
  if (taille < 0 || taille > flux.Restant()) return -1;
  return taille;
}

// A look-ahead: a matching tag is consumed, otherwise the stream goes back so that another tag can
// be tried. That is how the DATA loop ends on the first CMD without losing it.
bool TNetDatabaseFormatter::SectionSuivante(std::string_view tag) {
  TStream& flux = *GetFlux();
  const int64_t position = flux.GetPosition();
  const bool avecExceptions = GetAvecExceptions();
  // The end of the stream is a normal answer here, so exceptions are turned off for this one read
  // and then set back as they were.
  SetAvecExceptions(false);
  std::string lu;
  int32_t n = -1;
  try {
    n = LireString(lu);
  } catch (const EReadError&) {
    n = -1;
  }
  SetAvecExceptions(avecExceptions);
  if (n >= 0 && lu == tag) return true;
  flux.SetPosition(position);
  return false;
}

bool TNetDatabaseFormatter::DonneeSuivante(TConstructeurSquelette* constructeur) {
  // Noted before the tag is read, because the constructeur later receives only the position after
  // it.
  if (constructeur) constructeur->SetPositionSignature(GetFlux()->GetPosition());
  if (SectionSuivante("DATA")) return true;
  // Too many items are refused as well as too few. A class without a base header has no count to
  // compare with.
  if (FClasse->GereEnteteNetBase() && FNombreLues != FEnteteBase.NombreNetDonnees)
    throw EExceptionLectureStream(kNombreTables);
  return false;
}

TObjetSerialisable* TNetDatabaseFormatter::LireDonnee(Intf<IResultat>& erreurs, TConstructeurSquelette* constructeur) {
  erreurs = nullptr;
  TStream& flux = *GetFlux();
  const int64_t positionEntete = flux.GetPosition();
  std::string nom, classe;
  try {
    LireString(nom);
    // Read to get past it: the item is looked up by name alone.
    LireString(classe);
  } catch (const EReadError&) {
    throw EExceptionLectureStream(Format(kTailleDonnee, {nom}));
  }
  const int32_t taille = LireTailleSection();
  if (taille < 0) throw EExceptionLectureStream(Format(kTailleDonnee, {nom}));
  const int64_t debut = flux.GetPosition();
  if (constructeur) {
    constructeur->GererNetDonnee(*this, nom, taille, debut - positionEntete, positionEntete);
    ++FNombreLues;
    return nullptr;
  }
  // The name is translated for the file's version first, so an item renamed since then still finds
  // its object.
  TObjetSerialisable* donnee = FFichier ? FFichier->GetNetDonneeParNom(TraduireNomNetDonnee(nom, FVersion)) : nullptr;
  if (donnee) {
    try {
      LireDansSection(taille, [donnee](TNetFormatter& section) { donnee->Deserialiser(&section, TFSTout::Classe()); });
    } catch (const EExceptionDeserializationNetDonnee& e) {
      // An item's own errors are returned, not raised, so the caller can go on to the next item as
      // long as the position test below passes.
      erreurs = e.Resultat();
    } catch (const EReadError&) {
      throw EExceptionLectureStream(Format(kTailleDonnee, {nom}));
    }
  } else {
    // An unknown item is skipped by its size and reported. It still counts as read, otherwise
    // DonneeSuivante would find the total wrong.
    flux.SetPosition(debut + taille);
    erreurs = NouvelleErreur(Format(kDonneeInconnue, {nom}));
  }
  ++FNombreLues;
  if (flux.GetPosition() != debut + taille) throw EExceptionLectureStream(Format(kTailleDonnee, {nom}));
  return donnee;
}

bool TNetDatabaseFormatter::CommandeSuivante(TConstructeurSquelette* constructeur) {
  if (constructeur) constructeur->SetPositionSignature(GetFlux()->GetPosition());
  // There is no total to check here: EcrireCommande appends commands without touching the header.
  return SectionSuivante("CMD");
}

// Unlike LireDonnee, this reports no failure through erreurs: a command that cannot be read
// raises. Null is returned in skeleton mode only.
TPossede<TCommandeModification> TNetDatabaseFormatter::LireCommande(Intf<IResultat>& erreurs,
                                                                    TConstructeurSquelette* constructeur) {
  erreurs = nullptr;
  TStream& flux = *GetFlux();
  const int64_t positionEntete = flux.GetPosition();
  const std::string message = Format(kErreurCommande, {FFichier ? FFichier->GetNomFichier() : std::string()});
  const int32_t taille = LireTailleSection();
  if (taille < 0) throw EExceptionLectureStream(message);
  const int64_t debut = flux.GetPosition();
  if (constructeur) {
    constructeur->GererCommande(*this, taille, debut - positionEntete, positionEntete);
    return nullptr;
  }
  TPossede<TCommandeModification> commande;
  try {
    TPossede<TObjet> lu;
    LireDansSection(taille, [this, &lu](TNetFormatter& section) {
      lu = section.LireInstance(FClasse->FormatCommandes(), &TCommandeModification::ClasseInfo());
    });
    auto* c = dynamic_cast<TCommandeModification*>(lu.get());
    if (c) {
      // Ownership passes to commande only once the type is confirmed. An object of another type
      // stays with lu, which frees it, and the null test below raises.
      lu.release();
      commande.reset(c);
    }
  } catch (const EExceptionNet&) {
    // Caught ahead of the general handler so that these keep their own type and message; other
    // errors are wrapped in the message naming the file.
    throw;
  } catch (const Exception& e) {
    // An unreadable command: the block cannot be trusted past it.
    flux.SetPosition(debut + taille);
    throw EExceptionLectureStream(message + " (" + e.Message() + ")");
  }
  if (!commande || flux.GetPosition() != debut + taille) {
    // Bytes left over condemn a command just as a wrong type does. The stream is put at the end of
    // the block before raising.
    flux.SetPosition(debut + taille);
    throw EExceptionLectureStream(message);
  }
  return commande;
}

// Writes a 0 to hold the place of the size and returns its position, which must go to
// ReporterTaille once the body is written.
int32_t TNetDatabaseFormatter::ReserverTaille() {
  TStream& flux = *GetFlux();
  const int64_t position = flux.GetPosition();
  EcrireNombre<int32_t>(flux, 0);
  return static_cast<int32_t>(position);
}

// The size leaves out its own 4 bytes: a place at 100 and an end at 354 give 250. The stream
// returns to the end so that the next section follows the body.
void TNetDatabaseFormatter::ReporterTaille(int64_t position) {
  TStream& flux = *GetFlux();
  const int64_t fin = flux.GetPosition();
  if (flux.Seek(position, TSeekOrigin::soBeginning) != position)
    throw EExceptionEcritureFichier("Erreur écriture fichier");
  EcrireNombre<int32_t>(flux, static_cast<int32_t>(fin - position - 4));
  flux.Seek(fin, TSeekOrigin::soBeginning);
}

void TNetDatabaseFormatter::EcrireEntete(Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  TStream& flux = *GetFlux();
  const TypeEcrivainNetFichier ecrivain = EcrivainNetFichier();
  const uint16_t signature = FClasse->GetSignature();
  // The header takes layout 1.4, the highest sub-version LireChampsEntete accepts, even when the
  // base was loaded from an older one.
  EcrireChampsEntete(flux, {signature, 1, 4}, ecrivain.Produit, ecrivain.GenreApplication,
                     static_cast<uint32_t>(PaysDistribution()), FFichier ? FFichier->GetVersionBase() : TypeVersion());
  TypeEnteteNetBase base;
  if (FFichier) {
    // Must equal the number of DATA sections written afterwards, or DonneeSuivante refuses the
    // file when it is read back.
    base.NombreNetDonnees = FFichier->GetNombreNetDonnees();
    base.Flags = FFichier->GetFlagsBase();
    base.IdentifiantBase = FFichier->GetIdentifiantBase();
  }
  if (FClasse->GereEnteteNetBase()) EcrireEnteteBase(flux, base);
  if (EcrireString("PARAM") < 0) throw EExceptionEcritureFichier("Erreur écriture fichier");
  const int64_t position = ReserverTaille();
  try {
    if (FFichier) FFichier->EcrireParametresBase(this);
  } catch (...) {
    // On failure too, the size is made to match the bytes that were written.
    ReporterTaille(position);
    throw;
  }
  ReporterTaille(position);
}

// Tag, name, class name and size come in the order LireDonnee reads them; the class name is stored
// although the look-up there does not use it.
void TNetDatabaseFormatter::EcrireDonnee(const std::string& nom, TObjetSerialisable& donnee,
                                         Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  if (EcrireString("DATA") < 0 || EcrireString(nom) < 0 || EcrireString(donnee.ClassName()) < 0)
    throw EExceptionEcritureFichier("Erreur écriture fichier");
  const int64_t position = ReserverTaille();
  try {
    donnee.Serialiser(this, TFSTout::Classe());
  } catch (const EExceptionSerializationNetDonnee& e) {
    // Gathered errors do not interrupt the file: the size is filled in as usual and the caller
    // finds them in erreurs. Other exceptions fill in the size and go on up.
    erreurs = e.Resultat();
  } catch (...) {
    ReporterTaille(position);
    throw;
  }
  ReporterTaille(position);
}

void TNetDatabaseFormatter::EcrireCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  TStream& flux = *GetFlux();
  try {
    // Commands are appended, wherever an earlier read left the stream.
    flux.Seek(0, TSeekOrigin::soEnd);
    if (EcrireString("CMD") < 0) throw EExceptionEcritureCommande("Erreur écriture commande");
    const int64_t position = ReserverTaille();
    EcrireInstance(&commande, FClasse->FormatCommandes());
    ReporterTaille(position);
  } catch (const EExceptionEcritureCommande&) {
    throw;
  } catch (const Exception& e) {
    throw EExceptionEcritureCommande(e.Message());
  }
}

// A probe that answers 1 or -1 instead of raising, and puts the stream back. It still goes through
// LireChampsEntete, which overwrites the header members and resets the count of items read, so it
// must not be called in the middle of a load.
int32_t TNetDatabaseFormatter::LireVersion(TypeVersion& version, uint32_t& produit) {
  TStream& flux = *GetFlux();
  const int64_t position = flux.GetPosition();
  int32_t resultat = -1;
  try {
    flux.SetPosition(0);
    LireChampsEntete();
    version = FVersion;
    // The product of the format class, not the one the header names, which stays in FProduit.
    produit = FClasse->GetProduit();
    resultat = 1;
  } catch (const Exception&) {
    resultat = -1;
  }
  flux.SetPosition(position);
  return resultat;
}

// --- TNetDataBaseFormatterKC7

std::string TNetDataBaseFormatterKC7::TraduireNomNetDonnee(const std::string& nom, const TypeVersion& versionFichier) {
  // From 8.0.0 on, names are taken as they are. In a file of version 7.9.0, "SMS" becomes
  // "SMSENVOYE", and names not listed pass through.
  if (versionFichier >= TypeVersion{8, 0, 0}) return nom;
  const std::string m = platform::MajusculesAscii(nom);
  if (m == "COURRIERENVOYE") return "LETTREENVOYEE";
  if (m == "SMS") return "SMSENVOYE";
  return nom;
}

// --- TSupFormatterSMPMultiFichier

bool TSupFormatterSMPMultiFichier::Sonder(TStream& flux, uint16_t mots[12]) {
  // This format has no signature, so it is recognised by plausible values in its first words. mots
  // can be used only when the result is true, and the stream is put back in both cases.
  const int64_t position = flux.GetPosition();
  bool lu = flux.GetSize() >= kTailleSonde;
  if (lu) {
    flux.SetPosition(0);
    lu = flux.Read(mots, kTailleSonde) == kTailleSonde;
  }
  flux.SetPosition(position);
  return lu && mots[0] <= 7 && mots[1] <= 1 && mots[2] < 100 && mots[11] < 100;
}

std::unique_ptr<TSqueletteNetFichier> TNetDatabaseFormatter::ConstruireSquelette(
    const IDecoupeurDonneesBrutes* decoupeur) {
  TStream& flux = *GetFlux();
  const int64_t position = flux.GetPosition();
  auto squelette = std::make_unique<TSqueletteNetFichier>();
  // Passing this constructeur to the ordinary reading methods turns them into a walk: same order
  // and same checks, but no item or command is built.
  TConstructeurSquelette constructeur(squelette.get(), decoupeur);
  try {
    flux.SetPosition(0);
    Intf<IResultat> erreurs;
    LireEntete(erreurs, &constructeur);
    while (DonneeSuivante(&constructeur)) LireDonnee(erreurs, &constructeur);
    while (CommandeSuivante(&constructeur)) LireCommande(erreurs, &constructeur);
  } catch (...) {
    // The caller's position is restored on failure as well, so a load in progress can go on from
    // it.
    flux.SetPosition(position);
    throw;
  }
  flux.SetPosition(position);
  return squelette;
}

void TNetDatabaseFormatter::EcrireElementsSquelette(const TSqueletteNetFichier& squelette, TStream& destination,
                                                    TypeGenresElementSquelette genres,
                                                    const std::set<std::string>& exclus) {
  // genres is a set of bits in which 0 stands for every kind, not for none.
  auto voulu = [genres](TypeGenreElementSquelette g) { return genres == 0 || (genres & GenreSquelette(g)); };
  TStream& flux = *GetFlux();
  const int64_t position = flux.GetPosition();
  try {
    if (voulu(GES_EnteteNetFichier))
      EcrireChampsEntete(destination, squelette.FEnteteNetFichier, squelette.FProduitEcrivain,
                         squelette.FTypeLogicielEcrivain, squelette.FPaysDistribution, squelette.FVersionBase);
    if (voulu(GES_EnteteNetBase) && squelette.FGestionEnteteNetBase) {
      TypeEnteteNetBase entete = squelette.FEnteteNetBase;
      // The count written must match the DATA sections copied below: 10 items with 2 of them
      // excluded give 8. Only elements present are subtracted, so an excluded name the skeleton
      // does not hold changes nothing.
      int32_t exclues = 0;
      for (const auto& e : squelette.FElementsSquelette)
        if (e->FGenre == GES_NetDonnee && exclus.count(e->FNom)) ++exclues;
      entete.NombreNetDonnees = squelette.GetNombreElements(GenreSquelette(GES_NetDonnee)) - exclues;
      EcrireEnteteBase(destination, entete);
    }
    for (const auto& e : squelette.FElementsSquelette) {
      if (!voulu(e->FGenre) || (e->FGenre == GES_NetDonnee && exclus.count(e->FNom))) continue;
      // (CopyFrom of 0 bytes would copy the whole stream.)
      if (e->FTaille <= 0) continue;
      // FDebut is a position in this formatter's stream, which must therefore be the one the
      // skeleton was built from, unchanged. It is set for each element because skipped ones leave
      // gaps.
      flux.SetPosition(e->FDebut);
      try {
        destination.CopyFrom(flux, e->FTaille);
      } catch (const EReadError&) {
        throw EExceptionEcritureFichier("Erreur écriture fichier");
      } catch (const EWriteError&) {
        throw EExceptionEcritureFichier("Erreur écriture fichier");
      }
    }
  } catch (...) {
    flux.SetPosition(position);
    throw;
  }
  flux.SetPosition(position);
}

void TSupFormatterSMPMultiFichier::LireEntete(Intf<IResultat>& erreurs, TConstructeurSquelette*) {
  erreurs = nullptr;
  TypeVersion version;
  uint32_t produit = 0;
  // Stops here unless the probe succeeds, before FFichier has received anything.
  if (LireVersion(version, produit) != 1) throw EExceptionLectureStream(kEnteteInconnue);
  if (FFichier) {
    TypeEnteteNetBase entete;
    FFichier->RecevoirEntete(entete, produit, version);
    // This format has no tag or size around the parameters: they are read from the very start of
    // the stream, over the bytes just probed.
    GetFlux()->SetPosition(0);
    try {
      FFichier->LireParametresBase(this);
    } catch (const EReadError&) {
      throw EExceptionLectureStream(kTailleParametres);
    }
  }
}

TPossede<TCommandeModification> TSupFormatterSMPMultiFichier::LireCommande(Intf<IResultat>& erreurs,
                                                                          TConstructeurSquelette*) {
  erreurs = nullptr;
  // Commands are not read in this format, so a call is an error whatever the stream holds.
  throw EExceptionLectureStream(Format(kErreurCommande, {FFichier ? FFichier->GetNomFichier() : std::string()}));
}

int32_t TSupFormatterSMPMultiFichier::LireVersion(TypeVersion& version, uint32_t& produit) {
  uint16_t mots[12] = {};
  if (!Sonder(*GetFlux(), mots)) return -1;
  version = TypeVersion{static_cast<uint8_t>(mots[0]), static_cast<uint8_t>(mots[1]), static_cast<uint8_t>(mots[2]), 0};
  if (version >= TypeVersion{3, 1, 1, 0}) version.Numeros[3] = static_cast<uint8_t>(mots[11]);
  produit = FClasse->GetProduit();
  return 1;
}

// --- classes

TPossede<TNetFormatter> TClasseNetFormatter::CreerSurFichier(TFichierReseau& fichierReseau,
                                                             IFichierNetFormate* fichier) const {
  // The file's own formatter takes the same encoding, so text read through either one is decoded
  // alike.
  fichierReseau.GetFormatterBinaire()->SetEncodage(GetEncodage());
  return Creer(fichierReseau.Flux(), fichier);
}

namespace {

// Describes a format by constants and creates its formatter F. A new format with the same layout
// then needs just another instance.
template <class F>
class TClasseMonoFichier : public TClasseNetFormatter {
 public:
  TClasseMonoFichier(const char* nom, uint16_t signature, uint32_t produit, const TEncodage* encodage)
      : FNom(nom), FSignature(signature), FProduit(produit), FEncodage(encodage) {}
  const char* Nom() const override { return FNom; }
  uint16_t GetSignature() const override { return FSignature; }
  uint32_t GetProduit() const override { return FProduit; }
  const TEncodage* GetEncodage() const override { return FEncodage; }
  TPossede<TNetFormatter> Creer(TStream* flux, IFichierNetFormate* fichier) const override {
    // The formatter keeps this pointer as its class, so the class object must outlive it; the
    // static instances below do.
    return TPossede<TNetFormatter>(Nouveau<F>(this, flux, fichier));
  }
  TypeClasseFormatSerialisation FormatCommandes() const override { return TFSFichierCommandes::Classe(); }

 private:
  const char* FNom;
  uint16_t FSignature;
  uint32_t FProduit;
  const TEncodage* FEncodage;
};

}  // namespace

TNetFormatterClass ClasseSupFormatterKalMonoFichier() {
  // Built on the first call and kept until the program ends, so the pointer returned can be stored
  // and compared. The other class functions work the same way.
  static const TClasseMonoFichier<TNetDatabaseFormatter> c("TSupFormatterKalMonoFichier", 0x0848, 4,
                                                           TEncodage::UTF8());
  return &c;
}

TNetFormatterClass ClasseNetDataBaseFormatterKC7() {
  // Shares its product number with the class above and is told apart by its signature. The
  // encoding differs too, and this formatter translates old item names.
  static const TClasseMonoFichier<TNetDataBaseFormatterKC7> c("TNetDataBaseFormatterKC7", 0x0D0E, 4,
                                                              TEncodage::Default());
  return &c;
}

namespace {
class TClasseSMPMultiFichier : public TClasseNetFormatter {
 public:
  const char* Nom() const override { return "TSupFormatterSMPMultiFichier"; }
  uint32_t GetProduit() const override { return 4; }
  const TEncodage* GetEncodage() const override { return TEncodage::Default(); }
  // Keeps the shared code from expecting a base header, and so from comparing a count of items.
  bool GereEnteteNetBase() const override { return false; }
  // The signature is ignored: the decision rests on the words Sonder finds at the start of the
  // stream, and without a stream the answer is no.
  bool AccepteSignature(uint16_t, const std::string&, IFormatter* formateur) const override {
    uint16_t mots[12];
    return formateur && formateur->GetFlux() && TSupFormatterSMPMultiFichier::Sonder(*formateur->GetFlux(), mots);
  }
  TPossede<TNetFormatter> Creer(TStream* flux, IFichierNetFormate* fichier) const override {
    return TPossede<TNetFormatter>(Nouveau<TSupFormatterSMPMultiFichier>(this, flux, fichier));
  }
};
}  // namespace

TNetFormatterClass ClasseSupFormatterSMPMultiFichier() {
  static const TClasseSMPMultiFichier c;
  return &c;
}

TNetFormatterClass ClasseNetFormatterBaseUtilisateurs() {
  static const TClasseMonoFichier<TNetDatabaseFormatter> c("TNetFormatterBaseUtilisateurs", 0x0155, 5,
                                                           TEncodage::UTF8());
  return &c;
}

// --- lists

TNetFormatterClass TListeNetFormatterClass::ClasseDuFlux(TStream& flux, const std::string& nomFichier) const {
  const int64_t position = flux.GetPosition();
  // Stays 0 for a stream shorter than 2 bytes. The classes are still asked, since one may decide
  // on other grounds.
  uint16_t signature = 0;
  if (flux.GetSize() >= 2) {
    flux.SetPosition(0);
    if (flux.Read(&signature, 2) != 2) signature = 0;
  }
  flux.SetPosition(position);
  TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
  // The first class to accept wins, so the order of the list matters when several would.
  for (TNetFormatterClass c : FClasses) {
    const bool accepte = c->AccepteSignature(signature, nomFichier, &formateur);
    // A class may read from the stream to decide, so it is put back before the next one is asked
    // or the result returned.
    flux.SetPosition(position);
    if (accepte) return c;
  }
  return nullptr;
}

TNetFormatterClass TListeNetFormatterClass::ClasseDuFichier(TFichierReseau& fichier) const {
  return ClasseDuFlux(*fichier.Flux(), fichier.NomFichier());
}

int32_t TListeNetFormatterClass::VersionDuFlux(TStream& flux, const std::string& nomFichier,
                                               TNetFormatterClass& classe, TypeVersion& version,
                                               uint32_t& produit) const {
  classe = ClasseDuFlux(flux, nomFichier);
  if (!classe) return -1;
  // Created without a file object, so LireVersion has to work with a null FFichier.
  TPossede<TNetFormatter> f = classe->Creer(&flux, nullptr);
  return f->LireVersion(version, produit);
}

int32_t TListeNetFormatterClass::VersionDuFichier(const std::string& nomFichier, TNetFormatterClass& classe,
                                                  TypeVersion& version, uint32_t& produit) const {
  classe = nullptr;
  std::error_code ec;
  // The results are -3 for a missing file, -2 for one that cannot be opened or read, -1 for an
  // unknown format or header, and 1 on success.
  if (!std::filesystem::exists(nomFichier, ec)) return -3;
  // Only the header is read: a header with the old product block is the
  // longest. Opened to read, sharing everything: refused only by an opening
  // that shares nothing.
  std::string octets(4 + 256 + 16 + TypeEnteteNetBase::kTaille, '\0');
  // The buffer takes 4 + 256 + 16 + 48 = 324 bytes at most, however large the file is.
  size_t lus = 0;
  try {
    platform::TFichierPartage fichier(nomFichier, platform::TypeAccesFichier::Lecture,
                                      platform::TypePartageFichier::LectureEcriture);
    while (lus < octets.size()) {
      // pread may return less than asked or be interrupted by a signal, so it is repeated from
      // lus. A result of 0 is the end of the file: a shorter file is no error here, the header
      // reader decides.
      const ssize_t n = ::pread(fichier.Descripteur(), octets.data() + lus, octets.size() - lus, static_cast<off_t>(lus));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -2;
      if (n == 0) break;
      lus += static_cast<size_t>(n);
    }
  } catch (const std::exception&) {
    return -2;
  }
  octets.resize(lus);
  // A view of octets, which must not be resized or freed while flux is in use.
  TMemoryStream flux(TMemoryStream::Vue, octets);
  const size_t barre = nomFichier.find_last_of('/');
  // The classes see the last part of the path only: "/data/base.x" is passed as "base.x".
  return VersionDuFlux(flux, barre == std::string::npos ? nomFichier : nomFichier.substr(barre + 1), classe, version,
                       produit);
}

const TListeNetFormatterClass& ListeNetFormatterClassKC() {
  // The class recognised by probing comes first in the braces, so its test runs before those that
  // go by signature.
  static const TListeNetFormatterClass liste(
      ClasseSupFormatterKalMonoFichier(),
      {ClasseSupFormatterSMPMultiFichier(), ClasseSupFormatterKalMonoFichier(), ClasseNetDataBaseFormatterKC7()});
  return liste;
}

const TListeNetFormatterClass& ListeNetFormatterClassBaseUtilisateurs() {
  // A separate list with a single class, so the formats of the list above are not tried on these
  // files.
  static const TListeNetFormatterClass liste(ClasseNetFormatterBaseUtilisateurs(),
                                             {ClasseNetFormatterBaseUtilisateurs()});
  return liste;
}

}  // namespace kc
