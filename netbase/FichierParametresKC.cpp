/*
 * Reads and writes the parameter blocks of a base file, found by tag in the base, as one sequence
 * in a fixed order. Writing follows a single table; reading branches on the file's version, since
 * older files order some blocks differently, use former layouts or carry bytes that are now
 * skipped. Before 10.0.1 a temporary object also reads the old ETAB block, and before 10.0.0 it
 * hands the content to a converter kept by the base, whose Executer merges it into the main
 * header. The base must know the file version before reading starts.
 */
#include "netbase/FichierParametresKC.h"

#include "app/InformationApplication.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/ImagesJPEG.h"
#include "core/stream/Stream.h"
#include "core/text/Format.h"
#include "model/ParametresBase.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "model/services/Messagerie_idl.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

// The tags of the PARAM section, in writing order; the canary comes before
// kApresCanary.
constexpr const char* kOrdreEcriture[] = {
    "TPS",        "DP",           "LIBH",      "LIBS",           "SIT",       "STPR",      "CFG",
    "PRMARCHV",   "PRMSAUV",      "PRMSAUVMONO", "PRMEXPICAL",   "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT",
    "PRMIMPTXT",  "PRMIMPSQL",    "ModifTraduction", "INDISPO",  "PROPRIETES", "Notation"};
// An index into the table, not a tag: 16 is "ModifTraduction", so the canary falls right after
// "PRMIMPSQL", where LireContenu checks it. Adding or removing a tag before that point means
// moving this number too.
constexpr size_t kApresCanary = 16;

// Reads n bytes and drops them, to bring the stream to the next field; a short read raises.
void LireBrut(IFormatter* f, int32_t n) {
  std::string o(static_cast<size_t>(n), '\0');
  if (f->LireOctets(o.data(), n) != n) throw EReadError();
}

void VerifierCanary(IFormatter* f) { TNetParametresBase::VerifierCanary(f); }

// The version cut to its first three numbers.
TypeVersion Trois(const TypeVersion& v) { return TypeVersion(v, 3); }

}  // namespace

TNetFichierParametresKC::TNetFichierParametresKC(TNetBase* base) : TFichierNetBase(base, ".kal") {}

// Raises on a null base or an unknown tag, so callers use the reference without a check.
TNetParametresBase& TNetFichierParametresKC::Bloc(const char* tag) const {
  TNetParametresBase* bloc = FBase ? FBase->ParametresBase().GetParametre(tag) : nullptr;
  if (!bloc) throw EExceptionLectureFichier(Format("Bloc de paramètres %s absent de la base", {tag}));
  return *bloc;
}

// Failures come out as exceptions; the result is always null. The table's order is the file
// layout, and LireContenu must consume the blocks in the same order.
void TNetFichierParametresKC::EcrireParametresBase(IFormatter* formateur, Intf<IResultat>& erreur) {
  erreur = nullptr;
  for (size_t i = 0; i < std::size(kOrdreEcriture); ++i) {
    if (i == kApresCanary) TNetParametresBase::EcrireCanary(formateur);
    Bloc(kOrdreEcriture[i]).Ecrire(formateur);
  }
}

void TNetFichierParametresKC::LireParametresBase(IFormatter* formateur, Intf<IResultat>& erreur) {
  erreur = nullptr;
  const TypeVersion v = FBase->VersionFichier();
  TypeVersion application = FVersionApplication;
  if (application.Numeros.empty())
    if (Intf<IInformationApplication> info = TSingletonDictionnaireExtensions::TryGet<IInformationApplication>())
      application = info->GetVersion();
  if (!application.Numeros.empty() && Trois(v) > Trois(application)) {
    const bool deuxPremiers = TypeVersion(v, 2) == TypeVersion(application, 2);
    throw EExceptionAbandonLectureVersionUlterieure(v, std::string(), deuxPremiers, nullptr);
  }
  // The state is left here only if this call entered it, on success as on exception, so a caller
  // already in it keeps it.
  const bool dejaEnLecture = FBase->EstEnEtat(ENB_LectureParametres);
  FBase->EntrerEtat(ENB_LectureParametres);
  try {
    LireContenu(formateur, v);
  } catch (...) {
    if (!dejaEnLecture) FBase->SortirEtat(ENB_LectureParametres);
    throw;
  }
  if (!dejaEnLecture) FBase->SortirEtat(ENB_LectureParametres);
}

void RefuserAncienFormat(const std::string& tag) {
  throw EExceptionLectureFichier(Format("Le bloc de paramètres %s ne lit pas son ancien format", {tag}));
}

void TNetFichierParametresKC::LireBloc(IFormatter* f, const char* tag) { Bloc(tag).Lire(f); }

// Reads a block in a former layout, which the block must support through
// ILectureAncienneParametres. RefuserAncienFormat always throws, so the pointer is valid
// afterwards.
void TNetFichierParametresKC::LireAncien(IFormatter* f, const char* tag,
                                         TypeDispositionAncienneParametres disposition) {
  auto* ancien = dynamic_cast<ILectureAncienneParametres*>(&Bloc(tag));
  if (!ancien) RefuserAncienFormat(tag);
  ancien->LireAncien(f, FBase->VersionFichier(), disposition);
}

// Gives a block that the file is too old to contain its initial values, rather than leaving what
// the base held before.
void TNetFichierParametresKC::Reinitialiser(const char* tag) {
  if (TParametresBase* p = Bloc(tag).Parametres()) p->InitialiserParametres();
}

// Nothing here searches for a tag: each read starts where the previous one stopped, so a step
// skipped or misplaced for one version shifts all that follows. An empty version counts as older
// than 11, which also makes the later accesses to the first number valid.
void TNetFichierParametresKC::LireContenu(IFormatter* f, const TypeVersion& v) {
  // "V < 11" compares the first number only; "(three numbers)" the version
  // cut to three; the others the whole version.
  const bool avant11 = v.Numeros.empty() || v.Numeros[0] < 11;
  const TypeVersion v3 = Trois(v);
  using D = TypeDispositionAncienneParametres;
  if (avant11) LireBrut(f, 24);
  LireBloc(f, "TPS");
  LireBloc(f, "DP");
  // With a time-grid conversion manager, the grid read becomes the old one,
  // the chosen grid the base's, and the half-board places follow the new
  // places per hour.
  if (TGestionConversionGrilleHoraire* conversion = GetGestionConversionGrilleHoraire(FBase->BaseXi())) {
    // Must follow the reading of both TPS and DP, whose values are used and adjusted here.
    conversion->AffecterDonneesLues();
    conversion->AffecterDonneesChoisies();
    auto* demiPension = dynamic_cast<TParametresDemiPension*>(Bloc("DP").Parametres());
    auto* temps = dynamic_cast<TParametresTemps*>(Bloc("TPS").Parametres());
    if (demiPension && temps)
      demiPension->AdapterAuPasHoraire(temps->GetPlacesParHeure(), conversion->FPlacesParHeureAConvertir);
  }
  LireBloc(f, "LIBH");
  if (v3 >= TypeVersion{11, 0, 0})
    LireBloc(f, "LIBS");
  else
    Reinitialiser("LIBS");
  LireBloc(f, "SIT");
  LireBloc(f, "STPR");
  LireBloc(f, "CFG");
  // Files before 11 hold these blocks in another order, with canaries between some of them, and
  // "PRMIMPTXT" before "PRMEXPICAL". The string read first is dropped.
  if (avant11) {
    std::string abandon;
    f->LireString(abandon);
    LireAncien(f, "PRMEXPCARNELIS", D::Avant11);
    VerifierCanary(f);
    LireAncien(f, "PRMSAUV", D::Avant11);
    VerifierCanary(f);
    LireAncien(f, "PRMARCHV", D::Avant11);
    VerifierCanary(f);
    LireAncien(f, "PRMEXPTXT", D::Avant11);
    LireAncien(f, "PRMIMPTXT", D::Avant11);
    LireAncien(f, "PRMEXPICAL", D::Avant11);
    LireAncien(f, "PRMSAUVMONO", D::Avant11);
    LireAncien(f, "PRMEXPSQL", D::Avant11);
  } else {
    LireBloc(f, "PRMARCHV");
    LireBloc(f, "PRMSAUV");
    LireBloc(f, "PRMSAUVMONO");
    if (v.Numeros[0] < 12)
      LireAncien(f, "PRMEXPICAL", D::Avant12);
    else
      LireBloc(f, "PRMEXPICAL");
    LireBloc(f, "PRMEXPCARNELIS");
    LireBloc(f, "PRMEXPSQL");
    LireBloc(f, "PRMEXPTXT");
    LireBloc(f, "PRMIMPTXT");
  }
  if (v >= TypeVersion{11, 0, 1})
    LireBloc(f, "PRMIMPSQL");
  else
    Reinitialiser("PRMIMPSQL");
  VerifierCanary(f);
  // Files before 9.0.0 carry 20 more bytes (8 + 8 + 2 + 2) closed by their own canary.
  if (v < TypeVersion{9, 0, 0}) {
    LireBrut(f, 8);
    LireBrut(f, 8);
    LireBrut(f, 2);
    LireBrut(f, 2);
    VerifierCanary(f);
  }
  // The block has to be read even if its content is not kept, as in a 10.0.0 file, because
  // "INDISPO" comes after it.
  if (v < TypeVersion{10, 0, 1}) {
    TPossede<TNetParametresEtablissementEntete> etab(
        Nouveau<TNetParametresEtablissementEntete>(dynamic_cast<TNetBaseTrans*>(FBase)));
    etab->Lire(f);
  }
  if (v3 >= TypeVersion{9, 0, 0}) LireBloc(f, "ModifTraduction");
  if (v3 >= TypeVersion{10, 0, 0}) LireBloc(f, "INDISPO");
  // Runs for old files too, where the block itself was not read.
  if (auto* indispo = dynamic_cast<IApresLectureParametres*>(&Bloc("INDISPO"))) indispo->ApresLectureParametres();
  if (v3 >= TypeVersion{10, 0, 0}) LireBloc(f, "PROPRIETES");
  if (v3 >= TypeVersion{11, 0, 0}) LireBloc(f, "Notation");
  if (avant11) {
    LireBrut(f, 4);
    LireBrut(f, 4);
  }
}

// --- "ETAB"

TNetParametresEtablissementEntete::TNetParametresEtablissementEntete(TNetBaseTrans* base)
    : TNetParametresBase(base, "ETAB", nullptr), FBase(base) {
  // Registered once per base, under the key by which Lire finds it again; a file from 10.0.0 on
  // gets no converter.
  TDictionnaireConvertisseurs* convertisseurs = base ? base->Convertisseurs() : nullptr;
  if (convertisseurs && base->VersionFichier() < TypeVersion{10, 0, 0} &&
      !convertisseurs->ContainsKey(kNomConvertisseur))
    convertisseurs->AjouterConvertisseur(
        kNomConvertisseur,
        Intf<IInterface>(static_cast<IConvertisseurPostLecture*>(Nouveau<TConvertisseurParametreEnteteAvant10>(base->BaseXi()))));
}

void TNetParametresEtablissementEntete::Ecrire(IFormatter*) {
  throw EExceptionEcritureFichier("Le bloc ETAB n'est plus écrit");
}

// Reads the whole block before deciding on its use, so the stream ends in the right place even
// without a base or a converter.
void TNetParametresEtablissementEntete::Lire(IFormatter* f) {
  LireNom(f);
  TypeEnteteCP e;
  uint32_t tailleLogo = 0;
  if (f->LireCardinal(tailleLogo) < 0) throw EReadError();
  TStream* flux = f->GetFlux();
  // The size is checked against the bytes left before anything is taken.
  if (flux && tailleLogo > static_cast<uint64_t>(std::max<int64_t>(flux->Restant(), 0))) throw EReadError();
  e.Logo.resize(tailleLogo);
  if (tailleLogo && f->LireOctets(e.Logo.data(), static_cast<int32_t>(tailleLogo)) != static_cast<int32_t>(tailleLogo))
    throw EReadError();
  auto booleen = [f] {
    uint8_t b = 0;
    if (f->LireByte(b) < 0) throw EReadError();
    return b != 0;
  };
  auto cardinal = [f] {
    uint32_t c = 0;
    if (f->LireCardinal(c) < 0) throw EReadError();
    return c;
  };
  e.AfficherLeLogo = booleen();
  e.TailleR = cardinal();
  e.TailleB = cardinal();
  e.AfficherLeTexte = booleen();
  e.Proportions = booleen();
  e.AffichageADroite = booleen();
  e.AffichageCadre = booleen();
  // The low byte; a value beyond the enumeration is taken as left.
  const uint8_t alignement = static_cast<uint8_t>(cardinal() & 0xFF);
  e.AlignementTexte = alignement <= 2 ? static_cast<TypeAlignementTexte>(alignement) : TypeAlignementTexte::at_Gauche;
  for (size_t i = 0; i < kNbLignesLogo; ++i) {
    std::string police;
    if (f->LireString(e.Texte[i]) < 0) throw EReadError();
    e.AutorisationTexte[i] = booleen();
    if (f->LireString(police) < 0) throw EReadError();
    // The font name is present for each line in the file, so it is read each time, but stored just
    // for the first kNbPolices.
    if (i < kNbPolices) e.Police[i] = police;
    uint16_t w = 0;
    if (f->LireWord(w) < 0) throw EReadError();
    e.Height[i] = w;
    if (f->LireWord(w) < 0) throw EReadError();
    e.Style[i] = w;
    int32_t couleur = 0;
    if (f->LireInteger(couleur) < 0) throw EReadError();
    e.Couleur[i] = couleur;
  }
  FEntete = e;
  if (!FBase || !(FBase->VersionFichier() < TypeVersion{10, 0, 0}) || !FBase->Convertisseurs()) return;
  Intf<IInterface> c = FBase->Convertisseurs()->Get(kNomConvertisseur);
  auto* convertisseur = dynamic_cast<TConvertisseurParametreEnteteAvant10*>(c.get());
  if (!convertisseur) return;
  // The logo is decoded once, here, as a bitmap.
  bool decode = false;
  // An unreadable logo is logged and does not stop the reading; like an empty one, it leaves the
  // flag false.
  if (!e.Logo.empty()) {
    if (std::unique_ptr<TJPEGImage> jpeg = ChargerImageJPEGDepuisOctets(e.Logo, ".bmp")) {
      e.Logo = jpeg->Octets();
      decode = true;
    } else {
      JournaliserAnomalieBase("Logo de l'ancien en-tête d'établissement illisible", FBase->NomFichier());
    }
  }
  convertisseur->Recevoir(e, decode);
}

// Keeps a copy, since the object that read the block is temporary and Executer is a separate call.
void TConvertisseurParametreEnteteAvant10::Recevoir(const TypeEnteteCP& entete, bool logoDecode) {
  FEntete = entete;
  FRecu = true;
  FLogoDecode = logoDecode;
}

// Does nothing, without error, when no block was received or when the base, the header table, the
// main header or the service is missing.
void TConvertisseurParametreEnteteAvant10::Executer(Intf<IResultat>& erreurs) {
  erreurs = nullptr;
  if (!FRecu || !FBaseXiKC) return;
  auto* entetes = FBaseXiKC->GetTableFromType<TXiEntete>();
  if (!entetes) return;
  const uint32_t principal = entetes->NumeroEntetePrincipal();
  const TypeEnteteCP* actuel = principal ? entetes->Donnees(principal) : nullptr;
  if (!actuel) return;  // no main header: the old block is dropped
  TListeProxiesServicesAbstraite* liste = FBaseXiKC->ListeProxies();
  Intf<IInterface> proxy;
  if (!liste || !liste->ChercherProxy(IServiceEntete::IID, proxy) || !proxy) return;
  Intf<IServiceEntete> service = proxy.Query<IServiceEntete>();
  if (!service) return;
  // The old block supplies the content, while the identity, origin and label stay those of the
  // current main header, so the change applies to that header instead of describing another.
  TypeEnteteCP e = FEntete;
  e.Ident = actuel->Ident;
  e.OrigineCreation = actuel->OrigineCreation;
  e.Libelle = actuel->Libelle;
  // A logo that gave no picture leaves the header's as it was.
  if (!FLogoDecode) e.Logo = actuel->Logo;
  // Only a result that is an error is passed on; other results are dropped.
  if (Intf<IResultat> r = service->ModifierSurModele(principal, e); r && r->EstErreur()) erreurs = r;
}

}  // namespace kc
