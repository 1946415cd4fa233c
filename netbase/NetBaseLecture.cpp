// The network base's file operations: checking and opening a base file,
// reading a base (from its file or from a stream), creating, writing and
// closing it, the user-parameter file names, and the read-stream providers.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/base/Guid.h"
#include "core/object/Progression.h"
#include "core/settings/FichiersDisques.h"
#include "core/settings/Path.h"
#include "core/stream/BinaryFormatter.h"
#include "core/text/Format.h"
#include "netbase/CopiesBase.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/NetBase.h"
#include "netbase/Verification.h"
#include "netbase/NetXi.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"

namespace kc {

namespace {

// Root headings under which the reading and writing methods below gather the errors they receive.
// A method may add several errors under the same heading before it returns or throws.
constexpr const char* kErreurLecture = "Erreur lecture base";
constexpr const char* kErreurEcriture = "Erreur écriture base";

// Gathers `sous` under the heading `entete`, itself under `erreurs`.
void AjouterSousEntete(Intf<IResultat>& erreurs, const char* racine, const char* entete, IResultat* sous) {
  // A null `sous` leaves `erreurs` untouched, so a step without errors leaves no empty heading
  // behind. Otherwise two levels are built from the inside out: `sous` under `entete` in `bloc`,
  // then `bloc` under `racine`.
  if (!sous) return;
  Intf<IResultat> bloc;
  AjouterErreurSous(bloc, entete, sous);
  AjouterErreurSous(erreurs, racine, bloc.get());
}

// What an exception carries, as an error.
Intf<IResultat> ErreurDe(const std::exception& e) {
  // A network exception that carries a structured result hands it over whole, with its nested
  // errors. One without a result, and other standard exceptions, are reduced to the text of
  // what().
  if (auto* net = dynamic_cast<const EExceptionNet*>(&e); net && net->Resultat()) return net->Resultat();
  return NouvelleErreur(e.what());
}

// Inhibits the base events of the Xi base's publisher for a scope.
class TInhibition {
 public:
  // A null base, or one without publisher, gives an object that does nothing, so callers need not
  // test FBaseXi first.
  explicit TInhibition(TBaseXi* base) : FPublisher(base ? base->Publisher() : nullptr) {
    if (FPublisher) FPublisher->InhiberEvenementsBase();
  }
  ~TInhibition() { Lever(); }
  // Clearing FPublisher makes the call count once: an early Lever() followed by the destructor
  // still gives back the single inhibition taken in the constructor.
  void Lever() {
    if (FPublisher) FPublisher->DesinhiberEvenementsBase();
    FPublisher = nullptr;
  }

 private:
  TPublisherBaseXi* FPublisher;
};

}  // namespace

std::string DossierBase(const std::string& nomFichier) {
  std::string nom = nomFichier;
  const size_t separateur = nom.find_last_of("\\/");
  const size_t point = nom.rfind('.');
  // A dot counts as the start of an extension only after the last separator. "C:\v1.2\Base"
  // therefore stays whole instead of being cut to "C:\v1".
  if (point != std::string::npos && (separateur == std::string::npos || point > separateur)) nom.resize(point);
  // The file's own name loses its blanks at both ends, not only the whole
  // path: " Planning .kal" gives the folder "Planning" beside it.
  const size_t debutNom = separateur == std::string::npos ? 0 : separateur + 1;
  size_t debut = 0;
  while (debut < nom.size() && static_cast<unsigned char>(nom[debut]) <= ' ') ++debut;
  // The maximum matters for a name without separator: with " Plan", debutNom is 0 but debut is 1,
  // so the folder part is empty and the leading blank is not copied back.
  const size_t finDossier = std::max(debut, debutNom);
  size_t debutPropre = finDossier;
  while (debutPropre < nom.size() && static_cast<unsigned char>(nom[debutPropre]) <= ' ') ++debutPropre;
  size_t fin = nom.size();
  while (fin > debutPropre && static_cast<unsigned char>(nom[fin - 1]) <= ' ') --fin;
  return nom.substr(debut, finDossier - debut) + nom.substr(debutPropre, fin - debutPropre);
}

// --- read-stream providers

void TFournisseurFluxLecture::Preparer(IFichierNetBase& fichier) {
  // The whole content is brought into memory first, then a file object over that memory takes the
  // place of the open file, so the reading code of `fichier` needs no special case. FPrepare is
  // set last: if RemplirFlux throws, nothing has been exchanged and Restituer does nothing.
  FFlux = std::make_unique<TMemoryStream>();
  RemplirFlux(fichier, *FFlux);
  FFlux->SetPosition(0);
  FFichierMisDeCote = fichier.PrendreFichierOuvert();
  fichier.SetFichierOuvert(std::make_unique<TFichierReseau>(FFlux.get(), false));
  FPrepare = true;
}

// Undoes Preparer. A second call, or a call after a failed Preparer, returns at once because
// FPrepare is false.
void TFournisseurFluxLecture::Restituer(IFichierNetBase& fichier) {
  if (!FPrepare) return;
  FPrepare = false;
  // The original file goes back before FFlux is destroyed, since the substitute file object holds
  // a raw pointer to that stream.
  fichier.SetFichierOuvert(std::move(FFichierMisDeCote));
  FFlux.reset();
  if (!MemesOctetsQueLeFichier()) fichier.OublierDechirure();
}

void TFournisseurFluxLectureFichiersVerrouilles::RemplirFlux(IFichierNetBase& fichier, TMemoryStream& flux) {
  // This provider opens nothing itself: the base must already hold its file open, which
  // OuvrirFichiers has done before the read starts.
  TFichierReseau* ouvert = fichier.GetFichierOuvert();
  if (!ouvert || !ouvert->SurFichier())
    throw EExceptionLectureFichier(Format("Fichier %s non verrouillé", {fichier.GetNomFichier()}));
  TStream& source = *ouvert->Flux();
  // The position of the open file is put back after the copy, on success as on failure, so that
  // the file object finds its stream as it left it.
  const int64_t position = source.GetPosition();
  const int64_t taille = source.GetSize();
  int64_t copies = 0;
  try {
    // An empty file skips the copy and gives an empty stream without error here; it is for the
    // reader of the stream to judge it.
    copies = taille > 0 ? flux.CopyFrom(source, 0) : 0;
  } catch (const std::exception& e) {
    source.SetPosition(position);
    throw EExceptionLectureFichier(Format("Lecture du fichier %s : %s", {fichier.GetNomFichier(), std::string(e.what())}));
  }
  source.SetPosition(position);
  // A short copy is refused rather than read as a base: with a size of 1000 and 600 bytes copied,
  // the read stops here instead of failing later on a truncated image.
  if (copies < taille) throw EExceptionLectureFichier(Format("Lecture du fichier %s incomplète", {fichier.GetNomFichier()}));
}

void TFournisseurFluxLectureFluxAgglomere::RemplirFlux(IFichierNetBase&, TMemoryStream& flux) {
  // The formatter must offer the simple-type interface. A null formatter ends in the same
  // exception, because the cast then gives null.
  auto* simples = dynamic_cast<IFormatterTypesSimples*>(FFormateur);
  if (!simples) throw EExceptionLectureStream("Erreur de lecture du flux");
  try {
    // A received base is read where it lies in the formatter's memory stream
    // (the formatter is not used during the read): no copy of the image.
    auto* binaire = dynamic_cast<TBinaryFormatter*>(FFormateur);
    // With a binary formatter, `flux` refers to memory the formatter holds, so the formatter must
    // outlive the read. A negative result is turned into an exception here, to leave by the same
    // handlers as a failure of the read itself.
    if ((binaire ? binaire->LireFluxSansCopie(flux) : simples->LireFlux(flux)) < 0) throw EReadError();
  } catch (const EExceptionNet&) {
    throw;
  } catch (const std::exception& e) {
    throw EExceptionLectureStream(e.what());
  }
}

// --- checking and opening

int32_t TNetBase::VerifierFichier(const TListeNetFormatterClass&, int32_t code, TNetFormatterClass,
                                  const TypeVersion& version, uint32_t, Intf<IResultat>& erreur) {
  erreur = nullptr;
  // Both versions are reduced with the same argument before the comparison, so a difference that
  // the reduction drops does not make a file count as later than the program.
  if (code == 1 && TypeVersion(version, 3) > TypeVersion(GetVersionCourante(), 3)) {
    erreur = NouvelleErreur("Lecture de base ultérieure impossible");
    return -1;
  }
  return 0;
}

// The caller's modes come first, then those of the instantiator, then plain read-write when the
// base has no instantiator.
std::vector<TypeModeOuvertureFichier> TNetBase::ModesOuParDefaut(const std::vector<TypeModeOuvertureFichier>& modes) {
  if (!modes.empty()) return modes;
  if (FInstanciateur) return FInstanciateur->GetModesOuvertureParDefaut();
  return {GOF_LectureEcriture};
}

// Tries the modes in the order given and stops at the first that opens, which FModeOuverture then
// records. If none succeeds, or the list is empty, it throws; the exception carries the error of
// the last attempt, the earlier ones having gone to the listener only.
void TNetBase::OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& modes, IEcouteurOuvertureFichier* ecouteur,
                              IGestionRecuperationBackup* backup) {
  Intf<IResultat> derniere;
  for (size_t i = 0; i < modes.size(); ++i) {
    const TypeModeOuvertureFichier mode = modes[i];
    // Each attempt starts from a closed file, so that a handle from an earlier opening or a failed
    // mode cannot get in the way of the next one.
    FFichier->FermerFichier();
    Intf<IResultat> e;
    // A missing file is created only while the base is being created or saved. In other states the
    // opening is attempted all the same, which lets the file object supply the error.
    const bool existe = FFichier->FichierExiste();
    if (existe)
      FFichier->OuvrirFichier(mode, false, e);
    else if (EstEnEtat(ENB_Creation) || EstEnEtat(ENB_Enregistrement))
      FFichier->CreerFichier(mode, e);
    else
      FFichier->OuvrirFichier(mode, false, e);
    if (e) {
      FFichier->FermerFichier();
      derniere = e;
      // The listener learns which mode comes next, or -1 after the last. With two modes, a failure
      // of the first announces the second, and a failure of the second announces -1.
      if (ecouteur) ecouteur->EchecOuverture(mode, i + 1 < modes.size() ? modes[i + 1] : -1, e->GetMessage());
      continue;
    }
    FModeOuverture = mode;
    if (ecouteur) ecouteur->FichierOuvert(mode);
    // A backup is looked for only when the file was opened in a mode other than the two read-only
    // ones. If one is to be recovered, the opening is given up by an exception carrying its name;
    // the file is still open then, and the caller's error path must close it.
    if (backup && mode != GOF_LectureSeule && mode != GOF_LectureSeuleExclusive) {
      std::string nomBackup;
      if (backup->RecupererBackup(FNomFichier, nomBackup)) throw EExceptionAbandonPourRecuperationBackup(nomBackup, nullptr);
    }
    return;
  }
  // No mode could lock the file.
  if (!derniere) derniere = NouvelleErreur(Format("Impossible d'ouvrir le fichier %s", {FNomFichier}));
  throw EExceptionVerrouillageFichier(derniere);
}

std::string TNetBase::TexteLecture() const {
  // The text depends on FVersionLue and FNomFichier, so both must be set before it is asked for.
  // An older file is announced as a conversion, others as a plain reading.
  TypeVersion courante = const_cast<TNetBase*>(this)->GetVersionCourante();
  if (TypeVersion(FVersionLue, 3) < TypeVersion(courante, 3))
    return Format("Conversion de la base de %s en %s", {FVersionLue.EnChaine(), courante.EnChaine()});
  return Format("Lecture de la base %s", {FNomFichier});
}

// --- controllers, verification, patches

void TNetBase::ControlerPostLecture(Intf<IResultat>& erreurs) {
  // The loop runs over a copy of the list, which keeps the iteration valid and the controllers
  // alive even if one of them registers or removes a controller.
  for (const auto& c : std::vector<Intf<IControleurPostLecture>>(FControleursPostLecture)) {
    Intf<IResultat> e;
    try {
      c->Controler(this, e);
    } catch (EExceptionAbandonLecture& x) {
      // When a controller gives up the reading, what it had already reported and what the
      // exception carries are both added to `erreurs`. The exception then takes the full list, and
      // its message is determined again from it.
      AjouterErreurSous(erreurs, kErreurLecture, e.get());
      AjouterErreurSous(erreurs, kErreurLecture, x.Resultat().get());
      x.SetResultat(erreurs);
      x.DeterminerMessageEtTitreSelonCause();
      throw;
    }
    AjouterErreurSous(erreurs, kErreurLecture, e.get());
  }
}

void TNetBase::ControlerPreEcriture() {
  // Unlike the controls after reading, which gather their errors, the first error here stops the
  // write: it is thrown, and the remaining controllers are not run.
  for (const auto& c : std::vector<Intf<IControleurPreEcriture>>(FControleursPreEcriture)) {
    Intf<IResultat> e;
    c->Controler(this, e);
    if (e) throw EExceptionControlePreEcriture(e);
  }
}

void TNetBase::SetVerifiable(Intf<IInterface> verifiable) {
  // The registry of verifiables must hold this base's object once at most. Setting the same object
  // again changes nothing; a new one is added after the old one is removed, and null just removes.
  if (FVerifiable == verifiable) return;
  if (FVerifiable) TSingletonVerifiables::Enlever(FVerifiable);
  FVerifiable = std::move(verifiable);
  if (FVerifiable) TSingletonVerifiables::Ajouter(FVerifiable);
}

void TNetBase::VerifierApresLecture(Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  // Without a verifiable, with one that does not offer IVerifiable, or with an inactive one, the
  // method returns with `erreurs` null, which callers see as no error.
  Intf<IVerifiable> v = FVerifiable ? FVerifiable.Query<IVerifiable>() : Intf<IVerifiable>();
  if (!v || !v->EstActif()) return;
  Intf<IResultat> e;
  v->Verifier(CreerOptionsVerification(kOptionsVerificationFinLecture).get(), e);
  AjouterErreurSous(erreurs, "---------------------------------------\r\nERREURS VERIFICATIONS FIN LECTURE", e.get());
}

void TNetBase::ObtenirVerifiable() {
  if (FInstanciateur) SetVerifiable(FInstanciateur->GetVerifiable(this));
}

void TNetBase::AppliquerPatchs(Intf<IResultat>& erreurs) {
  Intf<IListePatchsNetBase> patchs = FInstanciateur ? FInstanciateur->GetListePatchs(this) : nullptr;
  if (!patchs) return;
  // This test relies on FVersionFichier still being the version of the file. It holds because
  // LireBaseDepuisFichiers moves that field to the current version only after LireBase, and so the
  // patches, have finished.
  const bool convertie = (FEtats & 0x8u) != 0 || TypeVersion(FVersionFichier, 3) < TypeVersion(GetVersionCourante(), 3);
  Intf<IResultat> e;
  patchs->Executer(convertie, e);
  AjouterSousEntete(erreurs, kErreurLecture, "PATCHS CORRECTIFS", e.get());
}

// --- reading

void TNetBase::ReinitialiserBaseXi() {
  if (!FBaseXi) return;
  // Empties the Xi base before a reading or a creation. The tables go first, then the parameters
  // return to their initial values with the base events held back, so subscribers are not told of
  // each reset.
  FBaseXi->ViderTables();
  {
    TInhibition inhibition(FBaseXi);
    FBaseXi->InitialiserParametres();
  }
  // The instantiator prepares the base for file readings and new bases, not for stream readings.
  if (!EstLectureFlux() && FInstanciateur) FInstanciateur->PreparerBaseXi(this);
}

void TNetBase::LireBase(IFournisseurFluxLecture& fournisseur, IProgression* progression, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  // Held by pointer because it must start after the first notifications and end before the last
  // ones, or in `nettoyer` on failure, rather than with a scope.
  std::unique_ptr<TInhibition> inhibition;
  // 9. A conversion lasts one reading.
  struct TFinConversion {
    TNetBase* base;
    ~TFinConversion() { base->FConvertisseurs.reset(); }
  } finConversion{this};
  // Common exit of the failure paths. ENB_Chargee is not restored: it was left before the read and
  // is entered again only at step 8, so a failed reading leaves a base that does not count as
  // loaded.
  auto nettoyer = [&] {
    SortirEtat(ENB_Lecture);
    inhibition.reset();
  };
  // Every read has its converters: those of a conversion, registered with
  // the items for the file's version, or else those the items keep for
  // every read (the synchronisations after a table).
  if (!FConvertisseurs) {
    FConvertisseurs = std::make_unique<TDictionnaireConvertisseurs>();
    for (const auto& enregistrer : FEnregistrementsConvertisseurs) enregistrer(*FConvertisseurs);
  }
  try {
    // 1.
    NotifierOuverture(cNotifAvantOuverture);
    Evenement(evt_AvantLectureDonnees);
    Intf<IResultat> e;
    AvantLecture(e);
    AjouterErreurSous(erreurs, kErreurLecture, e.get());
    // 2.
    SortirEtat(ENB_Chargee);
    inhibition = std::make_unique<TInhibition>(FBaseXi);
    EntrerEtat(ENB_Lecture);
    // 3.
    std::set<std::string> classesLues;
    // Kept apart from `erreurs` so that errors the file reported before an unexpected exception
    // can still be attached in the last handler.
    Intf<IResultat> erreursFichier;
    try {
      fournisseur.Preparer(*FFichier);
      // Gives the real file back as soon as the block ends, by return or by exception. It is
      // declared after Preparer, so a failed preparation has nothing to restore.
      struct TRestitution {
        IFournisseurFluxLecture& f;
        IFichierNetBase& fichier;
        ~TRestitution() { f.Restituer(fichier); }
      } restitution{fournisseur, *FFichier};
      // With a null formatter the file object reads from its open file, which at this point is the
      // memory stream set up by Preparer.
      FFichier->Lire(nullptr, progression, erreursFichier);
      classesLues = FFichier->GetClassesXiLues();
    } catch (const EExceptionFormatFichierInconnu& x) {
      AjouterErreurSous(erreurs, kErreurLecture, x.Resultat().get());
      // This exception is caught again by the outer handler for EExceptionAbandonLecture, which
      // does the clean-up and sets the message.
      throw EExceptionAbandonLecture(ErreurInconnue, erreurs);
    } catch (const EExceptionLectureFichier& x) {
      AjouterErreurSous(erreurs, kErreurLecture, x.Resultat().get());
      throw EExceptionAbandonLecture(ErreurInconnue, erreurs);
    } catch (...) {
      AjouterErreurSous(erreurs, kErreurLecture, erreursFichier.get());
      throw;
    }
    AjouterErreurSous(erreurs, kErreurLecture, erreursFichier.get());
    // 4. Tables absent from the file get their initial articles.
    if (FBaseXi) {
      // The names of the classes read decide: a table whose class name is not in `classesLues`
      // gets its initial articles, as happens when a file predates the table.
      // ApresChargementTables comes after the loop, once read and initialised tables are all in
      // place.
      for (TXiClientServeur_* t : FBaseXi->Tables())
        if (!classesLues.contains(t->NomClasse())) FBaseXi->CreerArticlesInitiaux(&typeid(*t), EstLectureFlux());
      FBaseXi->ApresChargementTables();
    }
    // 5.
    if (FConvertisseurs) {
      e = nullptr;
      // The converters finish here because they may need the tables that were just given initial
      // articles, and they still run in the reading state.
      FConvertisseurs->TraiterPostLecture(e);
      AjouterErreurSous(erreurs, kErreurLecture, e.get());
    }
    // 6.
    SortirEtat(ENB_Lecture);
    if (EstLectureFlux() && FInstanciateur) FInstanciateur->BaseLueDepuisFlux(this);
    Evenement(evt_FinLectureDonnees);
    // The verifiable is obtained now but not run. The callers run VerifierApresLecture at their
    // own end, after the user parameters and the post-read controls.
    ObtenirVerifiable();
    // 7.
    e = nullptr;
    Controler(4, e);
    AjouterErreurSous(erreurs, kErreurLecture, e.get());
    AppliquerPatchs(erreurs);
    if (FInstanciateur) {
      e = nullptr;
      FInstanciateur->ApresLecture(this, e);
      AjouterErreurSous(erreurs, kErreurLecture, e.get());
    }
    // The Xi base is told last, after the patches and the instantiator, so it sees the data as
    // they corrected it.
    if (FBaseXi) FBaseXi->ApresLecture();
    e = nullptr;
    ApresLecture(progression, e);
    AjouterErreurSous(erreurs, kErreurLecture, e.get());
    // 8.
    EntrerEtat(ENB_Chargee);
    // The inhibition ends before the loading is announced, so that what listeners then do to the
    // Xi base raises its events normally.
    inhibition.reset();
    Evenement(evt_ChargementBaseChange);
    NotifierOuverture(cNotifApresOuverture);
  } catch (const EExceptionLectureCommandesSurConversion&) {
    // Passed on with its own type, because LireBaseDepuisFichiers has a separate handler for it.
    nettoyer();
    throw;
  } catch (EExceptionAbandonLecture& x) {
    nettoyer();
    // The exception may already carry `erreurs` itself, as those thrown at step 3 do. The
    // comparison keeps the list from being added under itself.
    if (x.Resultat() && x.Resultat() != erreurs) AjouterErreurSous(erreurs, kErreurLecture, x.Resultat().get());
    x.SetResultat(erreurs);
    x.DeterminerMessageEtTitreSelonCause();
    throw;
  } catch (const std::exception& x) {
    nettoyer();
    // Other standard exceptions leave as an abandoned reading too, so callers have one exception
    // type to handle, carrying all the errors gathered so far.
    AjouterErreurSous(erreurs, kErreurLecture, ErreurDe(x).get());
    EExceptionAbandonLecture abandon(ErreurInconnue, erreurs);
    abandon.DeterminerMessageEtTitreSelonCause();
    throw abandon;
  }
}

void TNetBase::LireBaseSousEntete(IFournisseurFluxLecture& fournisseur, IProgression* progression,
                                  Intf<IResultat>& erreurs, const char* entete) {
  // A local list is used because LireBase resets the one it is given. On failure it is attached
  // under `entete` before the exception goes on, so the caller's list is complete in both cases.
  Intf<IResultat> e;
  try {
    LireBase(fournisseur, progression, e);
  } catch (...) {
    AjouterErreurSous(erreurs, entete, e.get());
    throw;
  }
  AjouterErreurSous(erreurs, entete, e.get());
}

void TNetBase::LireBaseDepuisFichiers(const std::string& nom, const std::vector<TypeModeOuvertureFichier>& modes,
                                      IProgression* progression, uint8_t genre, uint32_t utilisateur, uint8_t option,
                                      IEcouteurOuvertureFichier* ecouteur, IGestionRecuperationBackup* backup,
                                      Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  constexpr const char* kEntete = "Erreurs LireBaseDepuisFichiers";
  try {
    // 1.
    FIdentifiantBase.clear();
    // What remains from an earlier opening is cleared before the first test that can throw.
    FFlags = 0;
    FModeOuverture = GOF_Aucun;
    if (!FListeFormatters) throw EExceptionNet("Aucune classe de format de fichier pour la base");
    TNetFormatterClass classe = nullptr;
    TypeVersion version;
    uint32_t produit = 0;
    const std::string chemin = nom.empty() ? nom : TPath::Expand(nom);
    const int32_t code = FListeFormatters->VersionDuFichier(chemin, classe, version, produit);
    Intf<IResultat> e;
    // A negative verdict refuses the file with the error given, or a default one; zero refuses it
    // with a message chosen from `code`; only a positive verdict lets the reading go on.
    const int32_t verdict = VerifierFichier(*FListeFormatters, code, classe, version, produit, e);
    if (verdict < 0) throw EExceptionNet(e ? e : NouvelleErreur("Fichier invalide"));
    if (verdict == 0) {
      const char* message = code == -3 ? "Le fichier n'existe pas !"
                            : code == -2 ? "Le fichier est utilisé par un autre processus"
                                         : "Fichier invalide";
      throw EExceptionNet(message);
    }
    FProduitFichier = classe ? classe->GetProduit() : 0;
    // The file's own version must be in place before the read: the progress text, the conversion
    // and the patches compare it with the program's.
    SetVersionFichier(version, true);
    SetNomFichier(nom);
    // 2.
    OuvrirFichiers(ModesOuParDefaut(modes), ecouteur, backup);
    ReinitialiserBaseXi();
    PreparerLecture(false);
    if (progression) {
      progression->SetMessage(TexteLecture());
      // One step per table plus one for the rest: with 12 tables, the maximum is
      // PasProgression(13).
      progression->SetValeurMax(PasProgression(static_cast<int64_t>(FTables.size()) + 1));
    }
    // 3.
    {
      TFournisseurFluxLectureFichiersVerrouilles fournisseur;
      LireBaseSousEntete(fournisseur, progression, erreurs, kEntete);
    }
    // 4.
    if (AvecParametresUtilisateurs(true)) {
      // Problems with the user-parameter file do not stop the opening: the method called falls
      // back to initial values and returns normally.
      LireParametresUtilisateursFichier(genre, utilisateur, option, progression);
    } else if (InitialiserParametresUtilisateursSiAbsents()) {
      e = nullptr;
      InitialiserParametresUtilisateurs(e);
      AjouterErreurSous(erreurs, kEntete, e.get());
    }
    // 5. The base now has the program's version.
    SetVersionFichier(GetVersionCourante(), false);
    ControlerPostLecture(erreurs);
    // Receives FVersionLue rather than FVersionFichier, which has just been moved to the current
    // version, so later steps can still tell which version was read.
    ApresChargement(FVersionLue, false, progression);
    SurChargement();
    Evenement(evt_FinLectureBase);
    e = nullptr;
    VerifierApresLecture(e);
    AjouterErreurSous(erreurs, kErreurLecture, e.get());
  } catch (const EExceptionLectureCommandesSurConversion& x) {
    // 6.
    FermerFichierEtBase();
    // The base is closed and the opening cancelled before the error goes out, as in the handler
    // below. The special exception is then replaced by an abandoned reading, so callers do not
    // meet it.
    AnnulerOuverture();
    AjouterErreurSous(erreurs, kEntete, x.Resultat().get());
    EExceptionAbandonLecture abandon(ErreurInconnue, erreurs);
    abandon.DeterminerMessageEtTitreSelonCause();
    throw abandon;
  } catch (...) {
    FermerFichierEtBase();
    AnnulerOuverture();
    throw;
  }
}

void TNetBase::LireBaseDepuisStream(IFormatter* formateur, IFormatter* formateurParametresUtilisateurs,
                                    IProgression* progression, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  constexpr const char* kEntete = "Erreurs LireBaseDepuisStream";
  // This state must cover the whole method, since LireBase and ReinitialiserBaseXi choose their
  // steps by EstLectureFlux; the local object leaves it on every exit. Unlike the file reading,
  // this one does not reset the Xi base first or close the base on failure: both are left to the
  // caller.
  EntrerEtat(ENB_LectureFlux);
  struct TSortie {
    TNetBase* base;
    ~TSortie() { base->SortirEtat(ENB_LectureFlux); }
  } sortie{this};
  TFournisseurFluxLectureFluxAgglomere fournisseur(formateur);
  LireBaseSousEntete(fournisseur, progression, erreurs, kEntete);
  Intf<IResultat> e;
  // Without this second formatter the user parameters stay as they are, and the event for the end
  // of their reading is not raised here.
  if (formateurParametresUtilisateurs) {
    e = nullptr;
    LireParametresUtilisateursFlux(formateurParametresUtilisateurs, progression, e);
    AjouterErreurSous(erreurs, kEntete, e.get());
  }
  ControlerPostLecture(erreurs);
  SurChargement();
  Evenement(evt_FinLectureBase);
  e = nullptr;
  VerifierApresLecture(e);
  AjouterErreurSous(erreurs, kErreurLecture, e.get());
}

// --- creating

void TNetBase::Creer(const std::function<void(TNetBase&)>& initialiser, bool charger, Intf<IResultat>& erreurs) {
  // Builds a new base in memory without writing a file. With `charger` it becomes a loaded base
  // and announces itself; without it, it stays silent, because CreerNouvelleBase goes on to write
  // it and read it back.
  erreurs = nullptr;
  try {
    FProduitFichier = FListeFormatters && FListeFormatters->GetClasseParDefaut()
                          ? FListeFormatters->GetClasseParDefaut()->GetProduit()
                          : 0;
    SetVersionFichier(GetVersionCourante(), true);
    // Nothing is converted in a new base.
    FConvertisseurs.reset();
    {
      TInhibition inhibition(FBaseXi);
      ReinitialiserBaseXi();
      if (initialiser) initialiser(*this);
      FIdentifiantBase = NouveauGUID().ToString();
      // A copy of the list is walked, so a table may change FTables from NouvelleBase without
      // breaking the loop.
      for (TNetXi* t : std::vector<TNetXi*>(FTables)) t->NouvelleBase();
      if (FBaseXi) {
        // Called without a type, for the base as a whole, whereas LireBase names one absent table
        // at a time. It follows `initialiser`, so the articles are created with the caller's
        // settings already made.
        FBaseXi->CreerArticlesInitiaux(nullptr, false);
        FBaseXi->ApresChargementTables();
      }
      Intf<IResultat> e;
      InitialiserParametresUtilisateurs(e);
      AjouterErreurSous(erreurs, kErreurLecture, e.get());
      if (charger) EntrerEtat(ENB_Chargee);
    }
    if (charger) {
      ObtenirVerifiable();
      Evenement(evt_ChargementBaseChange);
      SurChargement();
      Evenement(evt_FinLectureDonnees);
      Evenement(evt_FinLectureBase);
      Evenement(evt_FinLectureParametresUtilisateurs);
    }
  } catch (...) {
    try {
      // The half-built base is closed; a failure of the closing is dropped so that the first
      // exception is the one that reaches the caller.
      FermerBase(false, 0, 0, 0, nullptr);
    } catch (...) {
    }
    throw;
  }
}

void TNetBase::CreerBase(const std::string& nom, const std::vector<TypeModeOuvertureFichier>& modes,
                         IProgression* progression, IEcouteurOuvertureFichier* ecouteur, uint8_t genre,
                         uint32_t utilisateur, uint8_t option, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  // In this state OuvrirFichiers creates a missing file instead of trying to open it. The base is
  // then written, emptied, read back from its file and written again, so what stays in memory has
  // gone through the same path as a normal opening.
  EntrerEtat(ENB_Creation);
  try {
    OuvrirFichiers(ModesOuParDefaut(modes), ecouteur, nullptr);
    if (progression) progression->SetMessage(Format("Création de la base %s", {nom.empty() ? FNomFichier : nom}));
    Intf<IResultat> e;
    Enregistrer(genre, utilisateur, option, nullptr, 1, e);
    AjouterErreurSous(erreurs, kErreurEcriture, e.get());
    if (progression) progression->SetMessage(TexteLecture());
    // From here the content in memory is given up: the file just written is its only source, so
    // the first write must have succeeded before this point.
    if (FInstanciateur) FInstanciateur->BaseLiberee(this);
    ReinitialiserBaseXi();
    PreparerLecture(false);
    {
      TFournisseurFluxLectureFichiersVerrouilles fournisseur;
      e = nullptr;
      LireBase(fournisseur, progression, e);
      AjouterErreurSous(erreurs, kErreurLecture, e.get());
    }
    if (AvecParametresUtilisateurs(true)) LireParametresUtilisateursFichier(genre, utilisateur, option, progression);
    ControlerPostLecture(erreurs);
    ApresChargement(FVersionLue, false, progression);
    SurChargement();
    Evenement(evt_FinLectureBase);
    Evenement(evt_FinLectureParametresUtilisateurs);
    e = nullptr;
    // The second write stores what the reading, the controls and the loading steps changed since
    // the first one.
    EcrireBase(nullptr, nullptr, e);
    AjouterErreurSous(erreurs, kErreurEcriture, e.get());
    SortirEtat(ENB_Creation);
  } catch (...) {
    SortirEtat(ENB_Creation);
    try {
      FermerBase(false, 0, 0, 0, nullptr);
    } catch (...) {
    }
    AnnulerOuverture();
    throw;
  }
}

void TNetBase::CreerNouvelleBase(const std::string& nom, const std::vector<TypeModeOuvertureFichier>& modes,
                                 const std::function<void(TNetBase&)>& initialiser, IProgression* progression,
                                 uint8_t genre, uint32_t utilisateur, uint8_t option,
                                 IEcouteurOuvertureFichier* ecouteur, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  // The name must be set first: CreerBase opens the file the base already names, and uses its own
  // `nom` only in the progress message.
  SetNomFichier(nom);
  Intf<IResultat> e;
  Creer(initialiser, false, e);
  AjouterErreurSous(erreurs, kErreurLecture, e.get());
  e = nullptr;
  CreerBase(nom, modes, progression, ecouteur, genre, utilisateur, option, e);
  AjouterErreurSous(erreurs, kErreurEcriture, e.get());
}

// --- writing

void TNetBase::EcrireBase(IFormatter* formateur, IProgression* progression, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  // A null formatter means a save to the base's own file; with a formatter the content goes
  // elsewhere, and neither ENB_Enregistrement nor FVersionEcrite is touched.
  const bool enregistrement = formateur == nullptr;
  struct TSortie {
    TNetBase* base;
    bool enregistrement;
    // Leaves the states on success and failure alike. The saving state is left only if this call
    // entered it, hence the flag, which is set after EntrerEtat.
    ~TSortie() {
      if (enregistrement) base->SortirEtat(ENB_Enregistrement);
      base->SortirEtat(ENB_Ecriture);
    }
  } sortie{this, false};
  try {
    // 1.
    ControlerPreEcriture();
    SortirEtat(ENB_RejeuCommandes);
    // Runs before the writing state is entered, so that content derived from other data is up to
    // date when the file is produced.
    AvantEcriture();
    EntrerEtat(ENB_Ecriture);
    if (enregistrement) {
      EntrerEtat(ENB_Enregistrement);
      sortie.enregistrement = true;
      FVersionEcrite = FVersionFichier;
    }
    // 2.
    if (progression) progression->SetValeurMax(PasProgression(static_cast<int64_t>(FTables.size()) + 1));
    Intf<IResultat> e;
    Controler(10, e);
    AjouterErreurSous(erreurs, kErreurEcriture, e.get());
    e = nullptr;
    // The change tracking below is reset only once this call has returned. A failed write
    // therefore keeps its changes marked as unsaved, and so does a write to the cache.
    FFichier->Ecrire(formateur, progression, e, enregistrement);
    AjouterErreurSous(erreurs, kErreurEcriture, e.get());
    // 3.
    if (!EstEnEtat(ENB_EcritureCache) && FSuiviModifications) FSuiviModifications->Reinitialiser();
  } catch (const std::exception& x) {
    // 4.
    AjouterErreurSous(erreurs, kErreurEcriture, ErreurDe(x).get());
    throw EExceptionEcritureFichier(erreurs);
  }
}

void TNetBase::Enregistrer(uint8_t genre, uint32_t utilisateur, uint8_t option, IProgression* progression,
                           int32_t modeParametresUtilisateurs, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  // Listeners get the start, then either failure or success. The final event follows success only,
  // so it cannot be used to undo what was done at the start.
  Evenement(evt_DebutEnregistrer);
  if (progression) progression->SetMessage("Enregistrement base en cours");
  try {
    EcrireBase(nullptr, progression, erreurs);
  } catch (...) {
    Evenement(evt_EchecEcritureBase);
    throw;
  }
  Evenement(evt_ReussiteEcritureBase);
  ApresEcritureFichier(FNomFichier, progression);
  // Mode 2 always writes the user parameters, mode 1 only if the base has them, and other values
  // skip them. A failure here is ignored, since the base itself is already saved.
  if (modeParametresUtilisateurs == 2 || (modeParametresUtilisateurs == 1 && AvecParametresUtilisateurs(false))) {
    try {
      EcrireParametresUtilisateursUtilisateur(genre, utilisateur, option, progression);
    } catch (...) {
    }
  }
  Evenement(evt_FinEnregistrer);
}

void TNetBase::EcrireDansStream(TStream& flux, IProgression* progression, Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  // Tells the rest of the code that this write goes to memory. As a formatter is passed,
  // EcrireBase treats it as a copy and not as a save to the base's file.
  EntrerEtat(ENB_EcritureMemoire);
  struct TSortie {
    TNetBase* base;
    ~TSortie() { base->SortirEtat(ENB_EcritureMemoire); }
  } sortie{this};
  TPossede<TBinaryFormatter> formateur(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  try {
    EcrireBase(formateur.get(), progression, erreurs);
  } catch (...) {
    Evenement(evt_EchecEcritureBase);
    throw;
  }
  Evenement(evt_ReussiteEcritureBase);
}

void TNetBase::EcrireFichierDansFlux(IFormatter* formateur, bool preparer) {
  // The file is reopened only on request, and only when one is open but no longer valid.
  if (preparer && FFichier->GetFichierOuvert() && !FFichier->FichierOuvertValide()) FFichier->ReouvrirSiNecessaire(true);
  FFichier->EcrireFichierDans(formateur);
}

// --- closing

void TNetBase::SurFermeture() {
  if (FInstanciateur) {
    // The instantiator is told while the base still has its name and its file; both are gone a few
    // lines further.
    FInstanciateur->BaseFermee(this);
    FInstanciateur->BaseLiberee(this);
  }
  SortirEtat(ENB_Chargee);
  Evenement(evt_ChargementBaseChange);
  // The file is unlocked and closed with the base.
  FFichier->FermerFichier();
  // Only the base's own name is cleared; the file object keeps its name. The name-change event
  // follows if the base had one.
  SetNomFichier("", true);
  if (FProxiesLocaux) FProxiesLocaux->Vider();
  if (FProxiesClient) FProxiesClient->Vider();
}

void TNetBase::FermerBase(bool sauverParametresUtilisateurs, uint8_t genre, uint32_t utilisateur, uint8_t option,
                          IProgression* progression) {
  // The parameters must be written before SurFermeture, because their path is derived from
  // FNomFichier, which is cleared there. A failure does not prevent the closing.
  if (sauverParametresUtilisateurs && AvecParametresUtilisateurs(false)) {
    try {
      EcrireParametresUtilisateursUtilisateur(genre, utilisateur, option, progression);
    } catch (...) {
    }
  }
  NotifierOuverture(cNotifAvantFermeture);
  Evenement(evt_AvantFermetureBase);
  SurFermeture();
  if (FBaseXi) FBaseXi->ViderTables();
  NotifierOuverture(cNotifApresFermeture);
}

void TNetBase::FermerFichierEtBase() {
  // Meant for error handlers: each step drops its own exceptions, so a failed file closing does
  // not prevent the base closing, and the error being handled is not replaced.
  try {
    FFichier->FermerFichier();
  } catch (...) {
  }
  try {
    FermerBase(false, 0, 0, 0, nullptr);
  } catch (...) {
  }
}

bool TNetBase::Verrouiller() {
  // The lock is a flag, not a count: a second call gets false, and one Deverrouiller releases it.
  if (FVerrouillee) return false;
  FVerrouillee = true;
  return true;
}

void TNetBase::Deverrouiller() {
  FVerrouillee = false;
  // Writes held back while the base was locked are flushed at the release, if the file object
  // reports some pending.
  if (!FFichier || !FFichier->AVider()) return;
  try {
    FFichier->Vider();
  } catch (const EExceptionEcritureFichierPhysique&) {
    // A physical write error leaves the file in doubt, so the base is closed and the exception
    // asks for the server to stop. Other exceptions pass through unchanged.
    JournaliserAnomalieBase("Flush en erreur", "Erreur écriture fichier : fermeture base");
    try {
      FermerBase(false, 0, 0, 0, nullptr);
    } catch (...) {
    }
    throw EExceptionArretServeurNecessaire("Erreur écriture fichier : Flush");
  }
}

// --- names

bool TNetBase::SetNomFichier(const std::string& chemin, bool nomSeul) {
  const std::string plein = chemin.empty() ? chemin : TPath::Expand(chemin);
  const std::string ancien = FNomFichier;
  // With `nomSeul` the file object is not consulted. Otherwise it may refuse the name: its old
  // name is then put back, the base keeps its own, and the result is false.
  if (nomSeul) {
    FNomFichier = plein;
  } else {
    const std::string ancienFichier = FFichier->GetNomFichier();
    if (Intf<IResultat> e = FFichier->SetNomFichier(plein, true)) {
      FFichier->SetNomFichier(ancienFichier, false);
      return false;
    }
    // Taken from the file object rather than from `plain` input, so the base and its file hold the
    // same name.
    FNomFichier = FFichier->GetNomFichier();
  }
  if (FNomFichier != ancien) Evenement(evt_NomBaseChange);
  return true;
}

void TNetBase::CopierParametresFichier(TNetBase& source) {
  FProduitFichier = source.FProduitFichier;
  if (source.FFichier && FFichier && source.FFichier->GetExtension() != FFichier->GetExtension())
    FFichier->SetExtension(source.FFichier->GetExtension());
}

std::string TNetBase::NomFichierParametres(uint8_t genre, uint32_t utilisateur, uint8_t option,
                                          const std::string& extension) {
  // For "C:\Bases\Planning.kal", genre 1, user 18, option 2 and extension "util", the result is
  // "C:\Bases\Planning\UTILISATEURS\01_00000012_02.util"; the older name is "01_00000012.util" in
  // the same folder.
  const std::string dossier = DossierBase(FNomFichier) + "\\UTILISATEURS";
  const std::string nom = Format("%s\\%.2x_%.8x_%.2x.%s", {dossier, genre, utilisateur, option, extension});
  // A file of the older name (without option) takes the new one.
  const std::string ancien = Format("%s\\%.2x_%.8x.%s", {dossier, genre, utilisateur, extension});
  // Asking for the name can therefore rename a file on disk. The older name has no option, so the
  // first option asked for takes it over. An existing new file is not replaced, and a failed
  // renaming is ignored: the new name is returned all the same.
  if (TFile::Exists(ancien) && !TFile::Exists(nom)) {
    std::error_code ec;
    std::filesystem::rename(platform::CheminLinux(ancien), platform::CheminLinux(nom), ec);
  }
  return nom;
}

std::string TNetBase::GetNomFichierParametresUtilisateurs(uint8_t genre, uint32_t utilisateur, uint8_t option) {
  return NomFichierParametres(genre, utilisateur, option, "util");
}

std::string TNetBase::GetNomFichierParametresImpression(uint8_t genre, uint32_t utilisateur, uint8_t option) {
  return NomFichierParametres(genre, utilisateur, option, "imp");
}

std::string TNetBase::GetNom() const {
  if ((FEtats & (1u << 13)) != 0) return {};
  // The last part of the base's folder path: "C:\Bases\Planning.kal" gives "Planning".
  std::string nom = DossierBase(FNomFichier);
  const size_t separateur = nom.find_last_of("\\/");
  return separateur == std::string::npos ? nom : nom.substr(separateur + 1);
}

void TNetBase::CreerFichier(const std::string& chemin, const std::vector<TypeModeOuvertureFichier>& modes) {
  SetNomFichier(chemin);
  Intf<IResultat> derniere;
  // The first mode that can create the file wins and is recorded; if all fail, the last error is
  // thrown.
  for (TypeModeOuvertureFichier mode : ModesOuParDefaut(modes)) {
    Intf<IResultat> e;
    FFichier->CreerFichier(mode, e);
    if (!e) {
      FModeOuverture = mode;
      return;
    }
    derniere = e;
  }
  throw EExceptionVerrouillageFichier(derniere ? derniere : NouvelleErreur(Format("Impossible de créer le fichier %s", {FNomFichier})));
}

void TNetBase::SauverCourants() {
  // Pairs with RestaurerCourants below; tables without a GestionCourant are skipped in both.
  if (!FBaseXi) return;
  for (TXiClientServeur_* t : FBaseXi->Tables())
    if (TGestionCourant_* g = t->GestionCourant()) g->Sauver();
}

void TNetBase::RestaurerCourants(bool) {
  if (!FBaseXi) return;
  for (TXiClientServeur_* t : FBaseXi->Tables())
    if (TGestionCourant_* g = t->GestionCourant()) g->Restaurer();
}

bool TNetBase::SupprimerFichiers() {
  // The user-parameter files are removed only once the base file is gone, so a refused deletion
  // keeps them. The result speaks of the base file alone.
  const bool supprime = FFichier->SupprimerFichier();
  if (supprime)
    for (const std::string& f : FichiersParametresUtilisateurs(*this)) ::unlink(platform::CheminLinux(f).c_str());
  return supprime;
}

// --- user-parameter files

void TNetBase::LireParametresUtilisateursFichier(uint8_t genre, uint32_t utilisateur, uint8_t option,
                                                 IProgression* progression) {
  Intf<IResultat> erreur;
  std::string contenu;
  try {
    platform::LireFichierSiExiste(platform::CheminLinux(GetNomFichierParametresUtilisateurs(genre, utilisateur, option)),
                                  contenu);
  } catch (const std::exception& e) {
    erreur = NouvelleErreur(
        Format("Exception (%s) en accédant aux fichiers des paramètres utilisateurs.", {std::string(e.what())}));
  }
  // A missing file and an empty one both leave `contenu` empty and, like a failed access, lead to
  // the initial values.
  if (!erreur && !contenu.empty()) {
    if (progression) progression->SetMessage("Chargement des paramètres utilisateur");
    // The stream is a view on `contenu`, which must stay alive and unchanged while the formatter
    // reads.
    TMemoryStream flux(TMemoryStream::Vue, contenu);
    TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
    LireParametresUtilisateursFlux(&formateur, progression, erreur);
  } else {
    Intf<IResultat> e;
    InitialiserParametresUtilisateurs(e);
    // Raises the same event and makes the same closing call as LireParametresUtilisateursFlux, so
    // listeners are told whichever branch was taken.
    Evenement(evt_FinLectureParametresUtilisateurs);
    ApresLectureParametresUtilisateurs(e);
  }
}

void TNetBase::LireParametresUtilisateursFlux(IFormatter* formateur, IProgression* progression,
                                              Intf<IResultat>& erreur) {
  erreur = nullptr;
  try {
    LireParametresUtilisateurs(formateur, progression);
  } catch (const std::exception& e) {
    erreur = NouvelleErreur(
        Format("Exception (%s) en lisant le flux des paramètres utilisateurs.", {std::string(e.what())}));
    // A reading that fails midway may have set some parameters; initialising them again avoids
    // keeping a mixture of read and initial values.
    Intf<IResultat> i;
    InitialiserParametresUtilisateurs(i);
  }
  Evenement(evt_FinLectureParametresUtilisateurs);
  Intf<IResultat> e;
  ApresLectureParametresUtilisateurs(e);
}

void TNetBase::EcrireParametresUtilisateursUtilisateur(uint8_t genre, uint32_t utilisateur, uint8_t option,
                                                       IProgression* progression) {
  const std::string nom = GetNomFichierParametresUtilisateurs(genre, utilisateur, option);
  if (progression) progression->SetMessage("Enregistrement des paramètres utilisateurs");
  // If the disk is not ready, the method returns without writing and without error.
  if (!TDisqueInfos::LeDisqueEstPret(nom, nullptr, false)) return;
  // The content is built in memory first, so an exception while producing it leaves the existing
  // file untouched. The folder is then created if needed and the file replaced in one atomic
  // write.
  TMemoryStream flux;
  TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
  Intf<IResultat> e;
  EcrireParametresUtilisateurs(&formateur, e);
  const std::string chemin = platform::CheminLinux(nom);
  std::error_code ec;
  platform::CreerDossiers(platform::DossierParent(chemin), ec);
  platform::EcrireFichierAtomique(chemin, flux.Octets());
}

}  // namespace kc
