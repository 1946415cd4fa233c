/*
 * Reads and writes the file of a network base: a header, the items, then commands appended behind
 * them. Reading finds the formatter class from the file, loads header and items, and runs each
 * command as it is read. Writing makes the whole image in memory and then delivers it to the file
 * or a destination, while EcrireCommandes extends the open file. Both sides share the open file
 * and the position of a torn command section, which reading records and the next append cuts off.
 * Errors are gathered in a result tree that the exceptions carry.
 */
#include "netbase/FichierNetBase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/object/Progression.h"
#include "core/settings/FichiersDisques.h"
#include "core/text/Format.h"
#include "netbase/Commandes.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/NetBase.h"
#include "netbase/NetFormatter.h"
#include "platform/Chemins.h"

namespace kc {

namespace {

constexpr const char* kDonnees = "Erreur de lecture donnees";
// A CMD section begins with its tag as a string: Int32 3, then "CMD".
constexpr uint8_t kDebutSectionCommande[] = {3, 0, 0, 0, 'C', 'M', 'D'};

// The position of the extension's dot in the last part of a path; npos when
// there is none.
size_t PositionExtension(const std::string& nom) {
  const size_t separateur = nom.find_last_of("\\/");
  const size_t point = nom.rfind('.');
  // A dot before the last separator belongs to a folder: "C:\v1.2\base" has no extension,
  // "C:\v1.2\base.abc" has ".abc".
  if (point == std::string::npos || (separateur != std::string::npos && point < separateur)) return std::string::npos;
  return point;
}

std::string SansExtension(const std::string& nom) {
  const size_t p = PositionExtension(nom);
  return p == std::string::npos ? nom : nom.substr(0, p);
}

std::string Extension(const std::string& nom) {
  const size_t p = PositionExtension(nom);
  return p == std::string::npos ? std::string() : nom.substr(p);
}

// Whether the bytes from `debut` to the end are the start of a CMD section
// cut before its size (a torn append).
bool DebutSectionCommande(TStream& flux, int64_t debut) {
  const int64_t reste = flux.GetSize() - debut;
  // Only 1 to 6 bytes can be a cut tag; from 7 on the tag is whole and the formatter can judge it.
  // A tail of 3, 0, 0, 0, 'C' is five bytes long, matches the first five and counts as torn.
  if (reste <= 0 || reste >= static_cast<int64_t>(sizeof kDebutSectionCommande)) return false;
  uint8_t octets[sizeof kDebutSectionCommande];
  const int64_t position = flux.GetPosition();
  flux.SetPosition(debut);
  const bool lu = flux.Read(octets, reste) == reste;
  // The position is put back whatever the answer, so the test leaves no trace on the stream.
  flux.SetPosition(position);
  return lu && std::memcmp(octets, kDebutSectionCommande, static_cast<size_t>(reste)) == 0;
}

// Gathers under `entete` what an exception carries.
void Chainer(Intf<IResultat>& erreurs, const std::string& entete, const std::exception& e) {
  if (auto* net = dynamic_cast<const EExceptionNet*>(&e); net && net->Resultat())
    AjouterErreurSous(erreurs, entete, net->Resultat().get());
  else
    AjouterErreurSous(erreurs, entete, NouvelleErreur(e.what()).get());
}

// The failures of a reading loop, gathered under `entete` in `erreurs`: the
// conversion refusal passes as it is, an abandonment after its error was
// gathered, anything else as EExceptionLectureFichier carrying the errors.
[[noreturn]] void LeverEchecBoucle(Intf<IResultat>& erreurs, const std::string& entete) {
  // Rethrows the exception being handled so that the clauses below can sort it by type. It must be
  // called from inside a catch block: with no exception in flight, this throw ends the program.
  try {
    throw;
  } catch (const EExceptionLectureCommandesSurConversion&) {
    throw;
  } catch (const EExceptionAbandonLecture& e) {
    Chainer(erreurs, entete, e);
    throw;
  } catch (const std::exception& e) {
    Chainer(erreurs, entete, e);
    throw EExceptionLectureFichier(erreurs);
  }
}

}  // namespace

TFichierNetBase::TFichierNetBase(TNetBase* base, std::string extension)
    : TImplemente(true), FBase(base), FExtension(std::move(extension)) {}

TFichierNetBase::~TFichierNetBase() {
  // The items are not owned and may outlive this object, so the callback they hold to it is
  // cleared. One that has since been pointed elsewhere does not compare equal and is left alone.
  const TOnDeleteCustomNetDonnee nous(this, &TFichierNetBase::RetirerDonnee);
  for (TCustomNetDonnee* d : FDonnees)
    if (d->FOnDelete == nous) d->FOnDelete = {};
}

const TListeNetFormatterClass& TFichierNetBase::ListeFormatters() const {
  const TListeNetFormatterClass* liste = FBase ? FBase->ListeFormatters() : nullptr;
  // Throwing here spares the callers a null test: reading and writing both use the list directly.
  if (!liste) throw EExceptionNet("Aucune classe de format de fichier pour la base");
  return *liste;
}

// --- partial sending

void TFichierNetBase::ActiverEnvoiPartiel() {
  // An item that does not offer the interface is passed over.
  for (TCustomNetDonnee* d : FDonnees)
    if (Intf<INetEnvoiPartiel> e = Intf<IInterface>(d->AsIInterface()).Query<INetEnvoiPartiel>()) e->SetEnvoiPartiel(true);
}

void TFichierNetBase::DesactiverEnvoiPartiel() {
  for (TCustomNetDonnee* d : FDonnees)
    if (Intf<INetEnvoiPartiel> e = Intf<IInterface>(d->AsIInterface()).Query<INetEnvoiPartiel>()) e->SetEnvoiPartiel(false);
}

void TFichierNetBase::SetEnvoiPartiel(bool valeur) {
  // Setting the same value again does not visit the items. The setting reaches those listed at the
  // time of the change; AjouterNetDonnee does not pass it on to later ones.
  if (valeur == FEnvoiPartiel) return;
  FEnvoiPartiel = valeur;
  if (valeur)
    ActiverEnvoiPartiel();
  else
    DesactiverEnvoiPartiel();
}

// --- name and file on disk

void TFichierNetBase::SetExtension(const std::string& extension) {
  FExtension = extension;
  // The extension holds its own dot, since it is joined directly: "base.abc" with ".xyz" becomes
  // "base.xyz".
  if (!FNomFichier.empty()) FNomFichier = SansExtension(FNomFichier) + FExtension;
}

Intf<IResultat> TFichierNetBase::SetNomFichier(const std::string& nom, bool prendreExtension) {
  // An empty name is ignored and the current one kept.
  if (nom.empty()) return nullptr;
  const std::string extension = Extension(nom);
  // With FExtension at ".xyz", "b\old.abc" is stored as "b\old.xyz". With `prendreExtension` it
  // stays "b\old.abc" and ".abc" becomes the extension for later names.
  if (prendreExtension && !extension.empty()) FExtension = extension;
  FNomFichier = SansExtension(nom) + FExtension;
  return nullptr;
}

bool TFichierNetBase::FichierOuvertValide() {
  // An open object is not enough: it must sit on a file, and that file must still be valid.
  // ReouvrirSiNecessaire decides on this answer whether to reconnect.
  return FFichierOuvert && FFichierOuvert->SurFichier() && FFichierOuvert->FichierValide();
}

bool TFichierNetBase::FichierExiste() { return !FNomFichier.empty() && TFile::Exists(FNomFichier); }

bool TFichierNetBase::SupprimerFichier() {
  if (FNomFichier.empty()) return true;
  const std::string chemin = platform::CheminLinux(FNomFichier);
  struct stat st {};
  // lstat looks at a link itself, so a link is removed and not what it leads to. A name where
  // nothing is found counts as deleted.
  if (::lstat(chemin.c_str(), &st) != 0) return true;
  FermerFichier();
  if (S_ISDIR(st.st_mode))
    ::rmdir(chemin.c_str());
  else
    ::unlink(chemin.c_str());
  // Success is judged by the name being gone, not by the return codes above. A folder that still
  // has content makes rmdir fail and gives false.
  return ::lstat(chemin.c_str(), &st) != 0;
}

void TFichierNetBase::PreparerCible(const std::string& cible, Intf<IResultat>& erreur) {
  erreur = nullptr;
  if (!TFile::Exists(cible)) return;
  try {
    // The opening is the test: when it throws, the caller has the copy error before a copy is
    // started. The object closes the target again at the end of this block.
    TFichierReseau vide(platform::CheminLinux(cible), GOF_LectureEcriture, false, true, false);
  } catch (const std::exception&) {
    erreur = NouvelleErreur(Format("Impossible de copier le fichier %s en %s", {FNomFichier, cible}));
  }
}

void TFichierNetBase::CopierFichier(const std::string& cible, bool depuisDisque, Intf<IResultat>& erreur) {
  erreur = nullptr;
  // Made first because it serves three times: for the two refusals thrown below and for the result
  // they end in.
  const std::string message = Format("Impossible de copier le fichier %s en %s", {FNomFichier, cible});
  try {
    if (depuisDisque) {
      if (!FichierExiste()) throw Exception(message);
      // Without overwrite_existing, copy_file fails on a target that already exists.
      std::filesystem::copy_file(platform::CheminLinux(FNomFichier), platform::CheminLinux(cible),
                                 std::filesystem::copy_options::overwrite_existing);
    } else {
      if (!FFichierOuvert) throw Exception(message);
      TFichierReseau copie(*FFichierOuvert, platform::CheminLinux(cible), GOF_LectureEcriture, true, true, false);
    }
  } catch (const std::exception&) {
    erreur = NouvelleErreur(message);
  }
}

void TFichierNetBase::EcrireFichierDans(IFormatter* formateur) {
  auto* simples = dynamic_cast<IFormatterTypesSimples*>(formateur);
  if (!simples) throw EWriteError();
  auto ecrire = [&](TFichierReseau& fichier) {
    TStream& flux = *fichier.Flux();
    // The open file's stream is shared with the rest of this object, so its position is put back
    // after the copy.
    const int64_t position = flux.GetPosition();
    if (simples->EcrireFlux(flux) < 0) throw EWriteError();
    flux.SetPosition(position);
  };
  if (FFichierOuvert) {
    ecrire(*FFichierOuvert);
    return;
  }
  // With no file open, the one on disk is opened read-only for the time of the copy.
  TFichierReseau lecture(platform::CheminLinux(FNomFichier), GOF_LectureSeule, false, false, false);
  ecrire(lecture);
}

bool TFichierNetBase::SignalerFichier(const TVisiteurFichier& visiteur) {
  if (!FichierExiste() || !FFichierOuvert) return false;
  // A null visitor is accepted: the call then just tells whether there is an open file to show.
  if (visiteur) visiteur(FNomFichier, *FFichierOuvert->Flux());
  return true;
}

void TFichierNetBase::CreerFichier(TypeModeOuvertureFichier mode, Intf<IResultat>& erreur) {
  erreur = nullptr;
  FErreurOuverture = 0;
  // The previous file is closed before the new one is tried, so a failure leaves no file open.
  FermerFichier();
  try {
    FFichierOuvert = std::make_unique<TFichierReseau>(platform::CheminLinux(FNomFichier), mode, true, true, false, FModeCreation);
    // A file just created holds neither commands nor a torn section, whatever the previous one
    // held.
    FAvecCommandes = false;
    FPositionDechirure = -1;
  } catch (const std::exception& e) {
    // The system's code is kept apart from the texts, so a caller can test the cause without
    // reading the message.
    FErreurOuverture = CodeErreurSysteme(e);
    erreur = NouvelleErreur(Format("Impossible de créer le fichier %s", {FNomFichier}));
    erreur->AjouterResultat(NouvelleErreur(e.what()).get());
  }
}

void TFichierNetBase::OuvrirFichier(TypeModeOuvertureFichier mode, bool reessayer, Intf<IResultat>& erreur) {
  erreur = nullptr;
  FErreurOuverture = 0;
  FermerFichier();
  if (!FichierExiste()) {
    // A folder where the file should be is no missing file.
    struct stat etat {};
    const bool dossier = !FNomFichier.empty() && ::stat(platform::CheminLinux(FNomFichier).c_str(), &etat) == 0 &&
                         S_ISDIR(etat.st_mode);
    // The message is the same in both cases; the code is what tells a folder from a missing file.
    FErreurOuverture = dossier ? EISDIR : ENOENT;
    erreur = NouvelleErreur(Format("Le fichier %s n'existe pas", {FNomFichier}));
    return;
  }
  try {
    FFichierOuvert = std::make_unique<TFichierReseau>(platform::CheminLinux(FNomFichier), mode, false, false, reessayer);
    // A torn position belongs to the file it was found in. Kept across an opening, it would make
    // EcrireCommandes cut the new file at an unrelated place.
    FPositionDechirure = -1;
  } catch (const std::exception& e) {
    FErreurOuverture = CodeErreurSysteme(e);
    erreur = NouvelleErreur(Format("Impossible d'ouvrir le fichier %s", {FNomFichier}));
    erreur->AjouterResultat(NouvelleErreur(e.what()).get());
  }
}

void TFichierNetBase::FermerFichier() {
  FFichierOuvert.reset();
  FAVider = false;
}

void TFichierNetBase::Vider() {
  if (!FFichierOuvert) return;
  if (!FFichierOuvert->Synchroniser())
    throw EExceptionEcritureFichierPhysique(Format("Erreur écriture fichier %s : %s", {FNomFichier, std::string(std::strerror(errno))}));
  // Reached only after a successful sync: when it fails, the flag keeps saying that written bytes
  // are still waiting.
  FAVider = false;
}

int64_t TFichierNetBase::GetTaille() {
  // While EcrireUneFois makes its image, the open file is the one in memory, so this gives the
  // image's size and not that of the disk file.
  if (FFichierOuvert) return FFichierOuvert->Flux()->GetSize();
  return TFile::GetSize(FNomFichier);
}

void TFichierNetBase::ReouvrirSiNecessaire(bool autorise) {
  if (FichierOuvertValide()) return;
  // A caller that does not allow reopening gets an exception instead of a silent reconnection.
  if (!autorise) throw EExceptionEcritureFichier("Fichier ouvert invalide");
  Reconnecter();
}

void TFichierNetBase::Reconnecter() {
  FermerFichier();
  Intf<IResultat> e;
  const TypeModeOuvertureFichier mode = FBase ? FBase->ModeOuverture() : GOF_LectureEcriture;
  // GOF_Aucun names no way to open a file, so read-write takes its place, as it does when there is
  // no base.
  OuvrirFichier(mode == GOF_Aucun ? GOF_LectureEcriture : mode, true, e);
  if (e) {
    Intf<IResultat> erreurs;
    AjouterErreurSous(erreurs, "RéOuverture fichier impossible", e.get());
    throw EExceptionEcritureFichier(erreurs);
  }
}

// --- items

void TFichierNetBase::AjouterNetDonnee(TCustomNetDonnee* donnee) {
  // A null item or one already listed is ignored, so that no item is written twice. The order of
  // adding is the order in which EcrireNetDonnees writes.
  if (!donnee || std::find(FDonnees.begin(), FDonnees.end(), donnee) != FDonnees.end()) return;
  FDonnees.push_back(donnee);
  // The item tells this object when it is deleted; without that the list would keep a dangling
  // pointer.
  donnee->FOnDelete = TOnDeleteCustomNetDonnee(this, &TFichierNetBase::RetirerDonnee);
}

void TFichierNetBase::RetirerDonnee(TCustomNetDonnee* donnee) { std::erase(FDonnees, donnee); }

// --- appending commands

void TFichierNetBase::EcrireCommandes(const std::vector<TypeCommandeSerialisee>& commandes, Intf<IResultat>& erreur) {
  erreur = nullptr;
  const std::string message = Format("TNetFichier.EcrireCommandes : Erreur sur écriture commandes %s", {FNomFichier});
  if (!FFichierOuvert) throw EExceptionEcritureFichier(message);
  // The destructor sets the flag on each way out from here, even when the block is empty or the
  // write fails. Creating the file or rewriting it whole clears it.
  struct TDrapeau {
    bool& drapeau;
    ~TDrapeau() { drapeau = true; }
  } drapeau{FAvecCommandes};
  // The commands are first joined in memory, so the file receives them in one write with one place
  // to cut back to. Those not marked for the file, or without bytes, are left out.
  TMemoryStream bloc;
  for (const TypeCommandeSerialisee& c : commandes)
    if (c.Actions.Contient(ACS_EcritureDansFichier) && !c.Flux.empty())
      bloc.WriteBuffer(c.Flux.data(), static_cast<int64_t>(c.Flux.size()));
  TStream& flux = *FFichierOuvert->Flux();
  // -1 means that nothing has been appended yet, so the handler below has nothing to cut.
  int64_t debut = -1;
  try {
    // A torn section left by an earlier crash is dropped first.
    if (FPositionDechirure >= 0 && flux.GetSize() > FPositionDechirure) flux.SetSize(FPositionDechirure);
    // With 5000 recorded in a file of 5012 bytes, the size is now 5000 and the append starts
    // there. Without the cut, the new commands would lie behind a torn start and be read as part
    // of it.
    FPositionDechirure = -1;
    if (bloc.GetSize() == 0) return;
    debut = flux.Seek(0, TSeekOrigin::soEnd);
    const std::string_view octets = bloc.Octets();
    // Cleared first so that a short write without a system error does not report an older one; it
    // is read again right after the write, before another call can change it.
    errno = 0;
    const int64_t ecrits = flux.Write(octets.data(), static_cast<int64_t>(octets.size()));
    const int cause = errno;
    FAVider = true;
    // A short append names the system's reason (a full disk, a size limit).
    if (ecrits != static_cast<int64_t>(octets.size()))
      throw EExceptionEcritureFichier(cause ? message + " : " + std::strerror(cause) : message);
    // Synced at once: a crash after the commit keeps the commands.
    if (!FFichierOuvert->Synchroniser()) throw EExceptionEcritureFichier(message + " : " + std::strerror(errno));
    FAVider = false;
  } catch (const std::exception& e) {
    // What was written of the block goes: the file ends on a whole section.
    if (debut >= 0) {
      // An append begun at 5000 that stopped 300 bytes later is cut back to 5000, and the earlier
      // sections are untouched. An error of the cut itself is swallowed, since the first failure
      // is the one to report.
      try {
        if (flux.GetSize() > debut) flux.SetSize(debut);
      } catch (...) {
      }
    }
    // This type already carries the message; another exception is wrapped with its text beneath
    // it.
    if (dynamic_cast<const EExceptionEcritureFichier*>(&e)) throw;
    Intf<IResultat> erreurs = NouvelleErreur(message);
    erreurs->AjouterResultat(NouvelleErreur(e.what()).get());
    throw EExceptionEcritureFichier(erreurs);
  }
}

TypeCommandeSerialisee SerialiserCommandeFichier(TCommandeModification& commande, TNetFormatterClass classe,
                                                TypeActionsCommandeSerialisee actions) {
  TMemoryStream flux;
  {
    // The inner block ends the formatter before the bytes are taken from the stream it writes to.
    TPossede<TNetFormatter> f = classe->Creer(&flux, nullptr);
    Intf<IResultat> e;
    f->EcrireCommande(commande, e);
  }
  TypeCommandeSerialisee c;
  const std::string_view octets = flux.Octets();
  c.Flux.assign(octets.begin(), octets.end());
  c.Actions = actions;
  return c;
}

// --- what the formatters ask

std::string TFichierNetBase::GetIdentifiantBase() { return FBase ? FBase->IdentifiantBase() : std::string(); }
// Without a base the formatters get neutral answers: an empty identifier, no flags and a default
// version.
uint32_t TFichierNetBase::GetFlagsBase() { return FBase ? FBase->Flags() : 0; }
TypeVersion TFichierNetBase::GetVersionBase() { return FBase ? FBase->VersionFichier() : TypeVersion(); }

void TFichierNetBase::RecevoirEntete(const TypeEnteteNetBase& entete, uint32_t produit, const TypeVersion& version) {
  if (!FBase) return;
  // An older layout's probe accepts a third number up to 99. A base read from
  // a stream keeps its version and is written back in the current layout,
  // whose reader would refuse it: refused here. A file opened keeps opening,
  // whatever its version, as it always did.
  if (FBase->EstLectureFlux() && !VersionEnteteRaisonnable(version))
    throw EExceptionLectureStream("Erreur lecture Entete version non raisonnable");
  // The setters come after the version check, so a refused image leaves the base's identifier,
  // flags and version as they were.
  FBase->SetIdentifiantBase(entete.IdentifiantBase);
  FBase->SetFlags(entete.Flags);
  FBase->SetProduitEcrivain(produit);
  FBase->SetVersionFichier(version, true);
  // A whole image read from a stream starts from empty tables.
  if (FBase->EstLectureFlux()) FBase->ReinitialiserBaseXi();
}

void TFichierNetBase::EcrireParametresBase(IFormatter* formateur) {
  Intf<IResultat> e;
  EcrireParametresBase(formateur, e);
  // The formatter's form has no result parameter, so the error of the two-argument form can only
  // leave as an exception.
  if (e) throw EExceptionEcritureFichier(e);
}

void TFichierNetBase::LireParametresBase(IFormatter* formateur) {
  Intf<IResultat> e;
  LireParametresBase(formateur, e);
  if (e) throw EExceptionLectureFichier(e);
}

TObjetSerialisable* TFichierNetBase::GetNetDonneeParNom(const std::string& nom) {
  return FBase ? FBase->ChercherNetDonnee(nom) : nullptr;
}

// --- reading the whole file

void TFichierNetBase::LireParametres(TNetFormatter& formateur, Intf<IResultat>& erreurs) {
  formateur.LireEntete(erreurs);
}

void TFichierNetBase::LireNetDonnees(TNetFormatter& formateur, const TRecepteurLegende& legende,
                                     IProgression* progression, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  try {
    while (formateur.DonneeSuivante()) {
      // Each item has its own result: an error returned there is gathered and the loop goes on,
      // whereas an exception ends it.
      Intf<IResultat> e;
      TObjetSerialisable* lu = formateur.LireDonnee(e);
      // An object that is not a network item, or a null one, skips the legend and the class list;
      // its errors and its progress step still count.
      if (auto* d = dynamic_cast<TCustomNetDonnee*>(lu)) {
        if (legende) legende(d->Nom());
        const std::string classe = d->GetNomClasseXi();
        if (!classe.empty()) FClassesXiLues.insert(classe);
      }
      AjouterErreurSous(erreurs, kDonnees, e.get());
      if (progression) progression->Avancer(1);
    }
  } catch (...) {
    LeverEchecBoucle(erreurs, kDonnees);
  }
}

void TFichierNetBase::LireCommandes(TNetFormatter& formateur, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  const std::string entete = Format("%s : Erreur de lecture", {FNomFichier});
  TStream& flux = *formateur.GetFlux();
  auto dechirure = [&](int64_t debut) {
    // Remembered for EcrireCommandes, which cuts the file there. A torn end is logged but not
    // added to `erreurs`: it does not make the reading fail.
    FPositionDechirure = debut;
    JournaliserAnomalieBase("Section CMD incomplète en fin de fichier : ignorée",
                            FNomFichier + " (position " + std::to_string(debut) + ")");
  };
  bool premiere = true;
  try {
    for (;;) {
      // Taken before the tag is consumed, because a torn section must be cut from its tag on and
      // not from its size.
      const int64_t debut = flux.GetPosition();
      if (!formateur.CommandeSuivante()) {
        if (DebutSectionCommande(flux, debut)) dechirure(debut);
        break;
      }
      // Done at the first command and not before the loop: a base to be converted that holds no
      // commands reads normally, and the replay state is entered only when there is something to
      // replay.
      if (premiere) {
        // Commands are never replayed on a base being converted.
        if (FBase && FBase->VersionFichier() < TypeVersion(FBase->GetVersionCourante(), 3))
          throw EExceptionLectureCommandesSurConversion("Commandes présentes dans une base à convertir");
        if (FBase) FBase->EntrerEtat(ENB_RejeuCommandes);
        premiere = false;
      }
      // The last section cut by a crash: its size cannot be read or runs
      // past the end of the file.
      const int64_t reste = flux.Restant();
      int32_t taille = 0;
      if (reste >= 4) {
        flux.ReadBuffer(&taille, 4);
        // The size is only peeked at: LireCommande expects to read it itself.
        flux.Seek(-4, TSeekOrigin::soCurrent);
      }
      // The size does not count its own four bytes. With 100 bytes left, a size of 96 fits exactly
      // and 97 means that the end was cut off.
      if (reste < 4 || taille > reste - 4) {
        dechirure(debut);
        break;
      }
      Intf<IResultat> e;
      // Owned by this turn of the loop, so the command is destroyed once it has been executed.
      TPossede<TCommandeModification> commande = formateur.LireCommande(e);
      AjouterErreurSous(erreurs, entete, e.get());
      // A command that fails is reported and the next one replayed.
      Intf<IResultat> application;
      try {
        // Only the execution is shielded. An exception from LireCommande ends the loop instead, as
        // the place of the next section in the stream is then uncertain.
        commande->ExecuterCommande(application);
      } catch (const std::exception& x) {
        application = NouvelleErreur(x.what());
      }
      AjouterErreurSous(erreurs, entete, application.get());
    }
  } catch (...) {
    LeverEchecBoucle(erreurs, entete);
  }
}

void TFichierNetBase::Lire(const TRecepteurLegende& legende, IProgression* progression, Intf<IResultat>& erreur) {
  erreur = nullptr;
  const std::string entete = Format("TNetFichier.Lire : Erreur de lecture %s", {FNomFichier});
  // What an earlier reading left behind is cleared, so that the class list and the torn position
  // speak of this reading.
  FClassesXiLues.clear();
  FPositionDechirure = -1;
  TPossede<TNetFormatter> formateur;
  // Declared after the formatter and so destroyed before it: this object and the base let go of
  // their pointers while the formatter still exists, on a normal exit as on an exception.
  struct TRetrait {
    TFichierNetBase* f;
    ~TRetrait() {
      f->FFormateurLecture = nullptr;
      if (f->FBase) f->FBase->SetTraducteurNoms(nullptr);
    }
  } retrait{this};
  try {
    if (!FFichierOuvert) throw EExceptionLectureFichier(Format("Fichier %s non ouvert", {FNomFichier}));
    TNetFormatterClass classe = ListeFormatters().ClasseDuFichier(*FFichierOuvert);
    if (!classe) throw EExceptionFormatFichierInconnu("TNetFichier.Lire : Format de fichier inconnu");
    // Set before the header is read, which is when the product found in the image arrives.
    if (FBase && FBase->EstLectureFlux()) FBase->SetProduitAttendu(classe->GetProduit());
    formateur = classe->CreerSurFichier(*FFichierOuvert, static_cast<IFichierNetFormate*>(this));
    if (FBase) formateur->SetContexte(FBase->GetContexte().get());
    // Recognising the format may have moved the stream, so reading starts again from the first
    // byte.
    formateur->GetFlux()->SetPosition(0);
    FFormateurLecture = formateur.get();
    // From here until the withdrawal above, the base can translate item names through this
    // formatter.
    if (FBase) FBase->SetTraducteurNoms(formateur.get());
    Intf<IResultat> e;
    LireParametres(*formateur, e);
    AjouterErreurSous(erreur, entete, e.get());
    if (progression && FBase && FBase->EstLectureFlux()) progression->SetValeurMax(PasProgression(int64_t{GetNombreNetDonnees()} + 1));
    e = nullptr;
    try {
      // When the loop throws, the errors it gathered are still in `e`; the handler moves them to
      // `erreur` before the exception goes on. The commands below are treated the same way.
      LireNetDonnees(*formateur, legende, progression, e);
    } catch (...) {
      AjouterErreurSous(erreur, entete, e.get());
      throw;
    }
    AjouterErreurSous(erreur, entete, e.get());
    e = nullptr;
    try {
      LireCommandes(*formateur, e);
    } catch (...) {
      AjouterErreurSous(erreur, entete, e.get());
      throw;
    }
    AjouterErreurSous(erreur, entete, e.get());
  } catch (const EExceptionLectureCommandesSurConversion&) {
    // This type and the two after it pass unchanged, because a caller could not tell them apart
    // once they were turned into a general reading error.
    throw;
  } catch (const EExceptionAbandonLecture&) {
    throw;
  } catch (const EExceptionFichierManquant&) {
    throw;
  } catch (const EExceptionFormatFichierInconnu& x) {
    AjouterErreurSous(erreur, entete, x.Resultat().get());
    // A copy keeps the type, so an unknown format can still be recognised, while its result
    // becomes the whole tree gathered here.
    EExceptionFormatFichierInconnu copie(x);
    copie.SetResultat(erreur);
    throw copie;
  } catch (const EExceptionLectureFichier& x) {
    // Raised by a loop with its errors already gathered here.
    if (!erreur) AjouterErreurSous(erreur, entete, x.Resultat().get());
    throw EExceptionLectureFichier(erreur);
  } catch (const std::exception& x) {
    Chainer(erreur, entete, x);
    throw EExceptionLectureFichier(erreur);
  }
}

// --- writing the whole file

void TFichierNetBase::EcrireEntete(TNetFormatter& formateur, Intf<IResultat>& erreurs) {
  formateur.EcrireEntete(erreurs);
}

void TFichierNetBase::EcrireNetDonnees(TNetFormatter& formateur, IProgression* progression,
                                       Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  const std::string entete = Format("%s : Erreur d'écriture", {FNomFichier});
  // The loop runs on a copy, so a change of FDonnees while an item is being written does not upset
  // the iteration.
  const std::vector<TCustomNetDonnee*> donnees = FDonnees;
  for (TCustomNetDonnee* d : donnees) {
    Intf<IResultat> e;
    formateur.EcrireDonnee(d->Nom(), *d, e);
    // An item that returns an error does not stop the others from being written.
    AjouterErreurSous(erreurs, entete, e.get());
    if (progression) progression->Avancer(1);
  }
}

void TFichierNetBase::EcrireUneFois(IFormatter* destination, IProgression* progression, Intf<IResultat>& erreur) {
  // 1. Without destination the file must be open.
  if (!destination && !FFichierOuvert) ReouvrirSiNecessaire(true);
  // 2. The image is made in memory, the real open file set aside meanwhile.
  auto image = std::make_unique<TMemoryStream>();
  std::unique_ptr<TFichierReseau> reel = std::move(FFichierOuvert);
  // Until the restitution below, what asks this object for its open file gets the image in memory
  // and not the disk file.
  FFichierOuvert = std::make_unique<TFichierReseau>(image.get(), false);
  TPossede<TNetFormatter> formateur;
  bool livre = false;
  // Declared last and so run first on the way out. It destroys the formatter, then the memory file
  // it wrote to, both while `image` still exists, and puts the real file back even after an
  // exception.
  struct TRestitution {
    TFichierNetBase* f;
    std::unique_ptr<TFichierReseau>& reel;
    TPossede<TNetFormatter>& formateur;
    ~TRestitution() {
      // 9. In every case.
      f->FFormateurEcriture = nullptr;
      formateur.reset();
      f->FFichierOuvert = std::move(reel);
    }
  } restitution{this, reel, formateur};
  // 3.
  const std::string entete = Format("TNetFichier.Ecrire : Erreur sur écriture %s", {FNomFichier});
  try {
    // 4.
    const TListeNetFormatterClass& liste = ListeFormatters();
    // Writing uses the default class, whichever class read the file, so a file in another layout
    // is rewritten in the default one.
    TNetFormatterClass classe = liste.GetClasseParDefaut();
    if (!classe) {
      // Returned as a result and not thrown. `livre` stays false, so what is known of the file's
      // commands does not change.
      erreur = NouvelleErreur("TNetFichier.Ecrire : Aucune classe d'écriture trouvée");
    } else {
      // 5.
      formateur = classe->CreerSurFichier(*FFichierOuvert, static_cast<IFichierNetFormate*>(this));
      if (FBase) formateur->SetContexte(FBase->GetContexte().get());
      formateur->GetFlux()->SetPosition(0);
      FFormateurEcriture = formateur.get();
      // 6. and 7.
      Intf<IResultat> e;
      EcrireEntete(*formateur, e);
      AjouterErreurSous(erreur, entete, e.get());
      e = nullptr;
      EcrireNetDonnees(*formateur, progression, e);
      AjouterErreurSous(erreur, entete, e.get());
      // The formatter must be gone before the view below is taken: a later write to the image
      // could leave that view pointing at old memory.
      formateur.reset();
      FFormateurEcriture = nullptr;
      // 8. Deliver the image.
      const std::string_view octets = image->Octets();
      try {
        if (!destination) {
          if (!reel) throw EWriteError("Aucun fichier ouvert");
          if (reel->SurFichier()) {
            // The old file stays whole until the new one replaces it.
            reel->RemplacerParImage(octets);
          } else {
            TStream& flux = *reel->Flux();
            // Emptied first because an image shorter than the old content would leave its tail
            // behind: 900 bytes written over 1000 would keep the last 100.
            flux.SetSize(0);
            flux.SetPosition(0);
            if (flux.Write(octets.data(), static_cast<int64_t>(octets.size())) != static_cast<int64_t>(octets.size()))
              throw EWriteError();
          }
        } else if (FBase && FBase->EstEnEtat(ENB_EcritureMemoire)) {
          // In this state the raw bytes of the image go straight into the destination's stream; in
          // the other case the formatter's own EcrireFlux takes the image.
          TStream* flux = destination->GetFlux();
          if (!flux) throw EWriteError();
          if (flux->Write(octets.data(), static_cast<int64_t>(octets.size())) != static_cast<int64_t>(octets.size()))
            throw EWriteError();
        } else {
          auto* simples = dynamic_cast<IFormatterTypesSimples*>(destination);
          if (!simples || simples->EcrireFlux(*image) < 0) throw EWriteError();
        }
      } catch (const EExceptionEcritureFichierPhysique&) {
        throw;
      } catch (const std::exception& x) {
        // A failed delivery gets the type on which Ecrire tries again. An ordinary failure while
        // the image is made leaves as EExceptionEcritureFichier and is not retried.
        throw EExceptionEcritureFichierPhysique(x.what());
      }
      livre = true;
    }
  } catch (const EExceptionEcritureFichierPhysique&) {
    throw;
  } catch (const std::exception& x) {
    Chainer(erreur, entete, x);
    throw EExceptionEcritureFichier(erreur);
  }
  if (!destination && livre) {
    // Only a rewrite of the file itself drops its commands. An image sent to a destination leaves
    // the file, with the commands appended to it, as it was.
    FAvecCommandes = false;
    FPositionDechirure = -1;
  }
}

void TFichierNetBase::Ecrire(IFormatter* destination, IProgression* progression, Intf<IResultat>& erreur,
                             bool reessayer) {
  erreur = nullptr;
  try {
    EcrireUneFois(destination, progression, erreur);
  } catch (const EExceptionEcritureFichierPhysique& x) {
    if (!destination) {
      try {
        // A failed sync is ignored here so that it does not replace the error being handled.
        Vider();
      } catch (...) {
      }
    }
    if (reessayer) {
      // Reopens only when the file is no longer valid; a file that is still good serves for the
      // second attempt as it is.
      ReouvrirSiNecessaire(true);
      // Passing false limits the whole to two attempts. The inner call starts with a null
      // `erreur`, so errors of the first attempt do not remain after a success.
      Ecrire(destination, progression, erreur, false);
      return;
    }
    erreur = NouvelleErreur(x.Message());
    throw;
  }
  // The write counts as done only once synced, and Vider throws if that fails. After a retry the
  // inner call has already done it.
  if (!destination) Vider();
}

}  // namespace kc
