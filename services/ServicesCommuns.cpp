/*
 * Implements the services that change the archiving and backup settings, delete users' parameter
 * files, and keep import reports and automatic-import records. In the two settings services, a
 * setter first goes through Parametres, which checks the administrator right for an outside call
 * and picks one of two parameter objects, then stores its value in that object. An import report
 * is a table record paired with an external file, so its creation, change and deletion handle both
 * inside one transaction. An automatic-import record has no such file, and old ones are purged one
 * by one with the failures gathered in a result. Refusals travel as raised results, so many
 * operations simply return null when they succeed.
 */
#include "services/ServicesCommuns.h"

#include <filesystem>
#include <system_error>

#include "core/object/DictionnaireExtensions.h"
#include "core/settings/FichiersDisques.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/ImportsTraductions.h"
#include "model/services/FichierExterne_idl.h"
#include "netbase/NetBase.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "platform/Chemins.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The object AMonoposte selects, or "Contexte d'appel incorrect".
template <class P>
P& Selection(P* parametres, P* monoposte, bool choixMonoposte) {
  // There is no fallback from one object to the other: when the chosen one is null, the call is
  // refused even if the other exists. Callers can therefore use the returned reference without a
  // test.
  P* p = choixMonoposte ? monoposte : parametres;
  if (!p) LeverResultat<TResultatBaseContexteIncorrect>();
  return *p;
}

// A new folder must be admissible; the stored one is always accepted (the
// setter ignores it).
void VerifierRepertoire(const std::string& actuel, const std::string& nouveau) {
  // The comparison comes first so that ModifierParametres, which sends every value again, isn't
  // blocked by an unchanged folder that would no longer be admitted. It compares exact text: the
  // same folder with an added final separator counts as new and is checked.
  if (nouveau != actuel && !RepertoireAbsoluAdmissible(nouveau)) LeverResultat<TResultatBaseContexteIncorrect>();
}

// The external-file service of the base's list.
Intf<IServiceFichierExterne> ServiceFichiersExternes(TBaseXiKC* racine) {
  return ServiceDeBaseRequis<IServiceFichierExterne>(racine, "IServiceFichierExterne");
}

}  // namespace

// --- archiving

TServiceArchivage::TServiceArchivage(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine)
    : TServiceArchivage(liste, netBase, racine, racine ? racine->ParametresArchivage() : nullptr, nullptr) {}

// Both pointers are kept as given, null included. The shorter constructor passes null for the
// second, so on a service built that way any call with AMonoposte true ends in the refusal raised
// by Selection.
TServiceArchivage::TServiceArchivage(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine,
                                     IParametresArchivageRW* parametres, IParametresArchivageRW* parametresMonoposte)
    : TImplemente(liste, netBase, racine), FParametres(parametres), FParametresMonoposte(parametresMonoposte) {}

// The description is left empty because no operation of this service takes or returns a record
// number.
void TServiceArchivage::DeclarerService() {
  DeclarerServiceMetier<IServiceArchivage>([](IInfoServiceInvocable&) {}, kTypesDeClientServicesCommuns);
}

// The right is checked before the choice, so an outside caller without it gets that refusal
// whether or not the chosen object exists.
IParametresArchivageRW& TServiceArchivage::Parametres(std::string_view operation, bool monoposte) {
  ExigerAdministrateurSiExterieur(operation);
  return Selection(FParametres, FParametresMonoposte, monoposte);
}

void TServiceArchivage::ModifierArchivageActif(bool AMonoposte, bool AArchivageActif) {
  Parametres("ModifierArchivageActif", AMonoposte).SetArchivageActif(AArchivageActif);
}

void TServiceArchivage::ModifierOptionsArchivage(bool AMonoposte, TypeOptionsArchivage AOptionsArchivage) {
  Parametres("ModifierOptionsArchivage", AMonoposte).SetOptionsArchivage(AOptionsArchivage);
}

void TServiceArchivage::ModifierHeureArchivage(bool AMonoposte, TDateTime AHeureArchivage) {
  Parametres("ModifierHeureArchivage", AMonoposte).SetHeureArchivage(AHeureArchivage);
}

void TServiceArchivage::ModifierNombreArchivesMax(bool AMonoposte, int32_t ANombreArchivesMax) {
  Parametres("ModifierNombreArchivesMax", AMonoposte).SetNombreArchivesMax(ANombreArchivesMax);
}

// The object is fetched once and used for both the comparison and the write, so the new folder is
// compared with the one it will replace.
void TServiceArchivage::ModifierRepertoireArchivage(bool AMonoposte, const std::string& ARepertoireArchivage) {
  IParametresArchivageRW& p = Parametres("ModifierRepertoireArchivage", AMonoposte);
  VerifierRepertoire(p.GetRepertoireArchivage(), ARepertoireArchivage);
  p.SetRepertoireArchivage(ARepertoireArchivage);
}

void TServiceArchivage::ModifierDateProchainArchivage(bool AMonoposte, TDateTime ADateProchainArchivage) {
  Parametres("ModifierDateProchainArchivage", AMonoposte).SetDateProchainArchivage(ADateProchainArchivage);
}

void TServiceArchivage::ModifierAvecPhoto(bool AMonoposte, bool AAvecPhoto) {
  Parametres("ModifierAvecPhoto", AMonoposte).SetAvecPhoto(AAvecPhoto);
}

void TServiceArchivage::ModifierAvecDocJoint(bool AMonoposte, bool AAvecDocJoint) {
  Parametres("ModifierAvecDocJoint", AMonoposte).SetAvecDocJoint(AAvecDocJoint);
}

void TServiceArchivage::ModifierAvecLettreType(bool AMonoposte, bool AAvecLettreType) {
  Parametres("ModifierAvecLettreType", AMonoposte).SetAvecLettreType(AAvecLettreType);
}

void TServiceArchivage::ModifierParametres(bool AMonoposte, bool AArchivageActif,
                                           TypeOptionsArchivage AOptionsArchivage, TDateTime AHeureArchivage,
                                           int32_t ANombreArchivesMax, const std::string& ARepertoireArchivage,
                                           TDateTime ADateProchainArchivage, bool AAvecPhoto, bool AAvecDocJoint,
                                           bool AAvecLettreType) {
  // The returned reference is dropped on purpose: the call is there for its checks, so a missing
  // right or a null object raises before the transaction opens.
  Parametres("ModifierParametres", AMonoposte);
  ExecuterEnTransaction([&] {
    ModifierArchivageActif(AMonoposte, AArchivageActif);
    ModifierOptionsArchivage(AMonoposte, AOptionsArchivage);
    ModifierHeureArchivage(AMonoposte, AHeureArchivage);
    ModifierNombreArchivesMax(AMonoposte, ANombreArchivesMax);
    // This is the fifth setter and can refuse its value. By then four values have been set, which
    // is why the whole series needs the transaction around it.
    ModifierRepertoireArchivage(AMonoposte, ARepertoireArchivage);
    ModifierDateProchainArchivage(AMonoposte, ADateProchainArchivage);
    ModifierAvecPhoto(AMonoposte, AAvecPhoto);
    ModifierAvecDocJoint(AMonoposte, AAvecDocJoint);
    ModifierAvecLettreType(AMonoposte, AAvecLettreType);
  });
}

// --- backups

TServiceSauvegarde::TServiceSauvegarde(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine)
    : TServiceSauvegarde(liste, netBase, racine, racine ? racine->ParametresSauvegarde() : nullptr,
                         racine ? racine->ParametresSauvegardeMonoposte() : nullptr) {}

// Unlike archiving, the shorter constructor takes both objects from the base. Without a base both
// are null, and every setter then raises in Selection once the right is granted.
TServiceSauvegarde::TServiceSauvegarde(TListeProxiesServicesInvocables* liste, TNetBase* netBase, TBaseXiKC* racine,
                                       IParametresSauvegardeRW* parametres,
                                       IParametresSauvegardeRW* parametresMonoposte)
    : TImplemente(liste, netBase, racine), FParametres(parametres), FParametresMonoposte(parametresMonoposte) {}

void TServiceSauvegarde::DeclarerService() {
  DeclarerServiceMetier<IServiceSauvegarde>([](IInfoServiceInvocable&) {}, kTypesDeClientServicesCommuns);
}

// This follows the same order as in the archiving service, right first and choice second, on the
// backup objects.
IParametresSauvegardeRW& TServiceSauvegarde::Parametres(std::string_view operation, bool monoposte) {
  ExigerAdministrateurSiExterieur(operation);
  return Selection(FParametres, FParametresMonoposte, monoposte);
}

void TServiceSauvegarde::ModifierSauvegardeActive(bool AMonoposte, bool ASauvegardeActive) {
  Parametres("ModifierSauvegardeActive", AMonoposte).SetSauvegardeActive(ASauvegardeActive);
}

void TServiceSauvegarde::ModifierFrequenceSauvegarde(bool AMonoposte, int32_t AFrequenceSauvegarde) {
  Parametres("ModifierFrequenceSauvegarde", AMonoposte).SetFrequenceSauvegarde(AFrequenceSauvegarde);
}

// The folder is checked against the stored one before anything is written, so a refused folder
// leaves the old value in place.
void TServiceSauvegarde::ModifierRepertoireSauvegarde(bool AMonoposte, const std::string& ARepertoireSauvegarde) {
  IParametresSauvegardeRW& p = Parametres("ModifierRepertoireSauvegarde", AMonoposte);
  VerifierRepertoire(p.GetRepertoireSauvegarde(), ARepertoireSauvegarde);
  p.SetRepertoireSauvegarde(ARepertoireSauvegarde);
}

// The counter is stored as received; this layer checks no range and doesn't tie it to the date of
// the last backup, which has its own setter.
void TServiceSauvegarde::ModifierCompteurDerniereSauvegarde(bool AMonoposte, int32_t ACompteurDerniereSauvegarde) {
  Parametres("ModifierCompteurDerniereSauvegarde", AMonoposte).SetCompteurDerniereSauvegarde(ACompteurDerniereSauvegarde);
}

void TServiceSauvegarde::ModifierDateDerniereSauvegarde(bool AMonoposte, TDateTime ADateDerniereSauvegarde) {
  Parametres("ModifierDateDerniereSauvegarde", AMonoposte).SetDateDerniereSauvegarde(ADateDerniereSauvegarde);
}

void TServiceSauvegarde::ModifierParametres(bool AMonoposte, bool ASauvegardeActive, int32_t AFrequenceSauvegarde,
                                            const std::string& ARepertoireSauvegarde,
                                            int32_t ACompteurDerniereSauvegarde, TDateTime ADateDerniereSauvegarde) {
  // Called only for its checks, ahead of the transaction, as in the archiving service. Each setter
  // below repeats them under its own operation name.
  Parametres("ModifierParametres", AMonoposte);
  ExecuterEnTransaction([&] {
    ModifierSauvegardeActive(AMonoposte, ASauvegardeActive);
    ModifierFrequenceSauvegarde(AMonoposte, AFrequenceSauvegarde);
    // The folder can be refused here, after the first two values have been set, so the setters
    // must stay in one transaction.
    ModifierRepertoireSauvegarde(AMonoposte, ARepertoireSauvegarde);
    ModifierCompteurDerniereSauvegarde(AMonoposte, ACompteurDerniereSauvegarde);
    ModifierDateDerniereSauvegarde(AMonoposte, ADateDerniereSauvegarde);
  });
}

// --- users' parameter files

void TServiceFichierParametreUtilisateur::DeclarerService() {
  DeclarerServiceMetier<IServiceFichierParametreUtilisateur>([](IInfoServiceInvocable&) {},
                                                              kTypesDeClientServicesCommuns);
}

// When a server is registered its answer is final, even when it is false. Otherwise the base knows
// a single connected user: if that is 12, the answer is true for 12 and false for 15. With neither
// a server nor a connected user, nobody counts as connected.
bool TServiceFichierParametreUtilisateur::UtilisateurConnecte(uint32_t numeroUtilisateur) {
  Intf<IServeur> serveur;
  if (TSingletonDictionnaireExtensions::TryGet(serveur)) return serveur->EstUtilisateurConnecte(numeroUtilisateur);
  IGestionUtilisateurConnecte* connecte = BaseXiKC() ? BaseXiKC()->GestionUtilisateurConnecte() : nullptr;
  return connecte && connecte->GetNumeroUtilisateur() == numeroUtilisateur;
}

// Shared by the two public deletions, with `impression` choosing the kind of file. The file is
// removed only if its user isn't connected. Both flags are set in either case, so the caller can
// tell a file kept because of a connection from one that wasn't there.
void TServiceFichierParametreUtilisateur::Supprimer(std::string_view operation, bool impression, uint32_t utilisateur,
                                                    TypeProduitNorvel genreClient, bool& connecte, bool& inexistant) {
  ExigerAdministrateurSiExterieur(operation);
  TNetBase* net = NetBase();
  if (!net) LeverResultat<TResultatBaseContexteIncorrect>();
  const auto option = static_cast<uint8_t>(genreClient);
  // Asking for the name moves a file of the older name to it.
  const std::string nom = impression ? net->GetNomFichierParametresImpression(0, utilisateur, option)
                                     : net->GetNomFichierParametresUtilisateurs(0, utilisateur, option);
  // Tested after the naming, so a file just moved to its current name counts as present, and
  // before the removal, so the flag describes what was found. It stays false when the file is then
  // deleted.
  inexistant = !TFile::Exists(nom);
  connecte = UtilisateurConnecte(utilisateur);
  if (!connecte) {
    // With an error_code, remove reports file-system errors there instead of throwing, and a file
    // that doesn't exist isn't an error for it.
    std::error_code ec;
    std::filesystem::remove(platform::CheminLinux(nom), ec);  // a failure is ignored
  }
}

// The null result says nothing in itself: the outcome is in the two output flags, and refusals are
// raised.
Intf<IResultat> TServiceFichierParametreUtilisateur::SupprimerFichierParametreUtilisateur(
    uint32_t ANumeroUtilisateur, TypeProduitNorvel AGenreClient, bool& AUtilisateurConnecte,
    bool& AFichierInexistant) {
  Supprimer("SupprimerFichierParametreUtilisateur", false, ANumeroUtilisateur, AGenreClient, AUtilisateurConnecte,
            AFichierInexistant);
  return nullptr;
}

Intf<IResultat> TServiceFichierParametreUtilisateur::SupprimerFichierParametreImpression(
    uint32_t ANumeroUtilisateur, TypeProduitNorvel AGenreClient, bool& AUtilisateurConnecte,
    bool& AFichierInexistant) {
  Supprimer("SupprimerFichierParametreImpression", true, ANumeroUtilisateur, AGenreClient, AUtilisateurConnecte,
            AFichierInexistant);
  return nullptr;
}

// --- import reports

std::string NomFichierRapportDImport(std::string_view libelle) {
  // Turns a label into a usable file name: "Notes 12/03: A" becomes "Notes 12_03_ A". Separators,
  // colons and control characters are replaced one for one, so the length in bytes doesn't change.
  std::string nom(libelle);
  bool seulementDesPoints = true;
  for (char& c : nom) {
    // The unsigned value matters: where char is signed, a byte such as 0xC3 from an accented UTF-8
    // letter would be negative, pass the test below 0x20 and be replaced.
    const auto octet = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || octet < 0x20 || octet == 0x7F) c = '_';
    // This looks at the character after replacement, so "../" becomes ".._" and is no longer made
    // of dots only.
    if (c != '.') seulementDesPoints = false;
  }
  // The flag starts true, so an empty label is refused here along with "." and "..", which name
  // folders rather than files.
  if (seulementDesPoints) LeverResultat<TResultatBaseContexteIncorrect>();
  return TXiRapportDImport::GetNomFichier(nom);
}

void TServiceRapportDImport::DeclarerService() {
  DeclarerServiceMetier<IServiceRapportDImport>(
      [this](IInfoServiceInvocable& info) {
        TXiRapportDImport* rapports = BaseXiKC()->XiRapportDImport();
        DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", rapports);
        for (const char* operation : {"Modifier", "Supprimer", "RecupererStreamFichier"})
          DefinirSerialisateurNumeroArticle(info, operation, "ANumeroRapportDImport", rapports);
      },
      kTypesDeClientServicesCommuns);
}

// The default answer is no objection, since Supprimer goes on when it receives null.
Intf<IResultat> TServiceRapportDImport::AvantSuppression(uint32_t) { return nullptr; }

Intf<IResultat> TServiceRapportDImport::Creer(const std::string& ALibelle, TDateTime ADate, uint32_t ACreateur,
                                              TFluxSerialisable* AStreamFichier,
                                              TypeProduitsMessage AProduitsUtilisateurs, uint32_t& ANumeroCree) {
  // The output is 0 until everything has succeeded, so a caller that catches an error doesn't find
  // a stale number.
  ANumeroCree = 0;
  if (ALibelle.empty() || !AStreamFichier) LeverResultat<TResultatBaseContexteIncorrect>();
  const std::string nomFichier = NomFichierRapportDImport(ALibelle);
  Intf<IServiceFichierExterne> fichiers = ServiceFichiersExternes(BaseXiKC());
  TXiRapportDImport* rapports = BaseXiKC()->XiRapportDImport();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    uint32_t fichier = 0;
    // The file is made first because the record must carry its number. The file gets the cleaned
    // name, while the record keeps the label as typed.
    fichiers->CreerFichier(nomFichier, 8, AStreamFichier, fichier);
    TypeRapportDImport r;
    rapports->InitialiserArticle(r);
    r.Libelle = ALibelle;
    r.Date = ADate;
    r.Createur = ACreateur;
    r.ProduitsUtilisateurs = AProduitsUtilisateurs;
    r.NumeroFichierExterne = fichier;
    // The references are checked once all the fields are filled, the new file number included, and
    // before the record is written.
    rapports->VerifierReferencements(&r);
    cree = rapports->Creer(r);
  });
  // Assigned only after the transaction has ended, so the caller never receives the number of a
  // report whose creation failed.
  ANumeroCree = cree;
  return nullptr;
}

Intf<IResultat> TServiceRapportDImport::Modifier(uint32_t ANumeroRapportDImport, TDateTime ADate, uint32_t ACreateur,
                                                 TFluxSerialisable* AStreamFichier) {
  TXiRapportDImport* rapports = BaseXiKC()->XiRapportDImport();
  TypeRapportDImport r;
  rapports->LireArticleExistant(ANumeroRapportDImport, r);
  Intf<IServiceFichierExterne> fichiers = ServiceFichiersExternes(BaseXiKC());
  ExecuterEnTransaction([&] {
    // The content changes inside the same external file, so the record keeps its file number, and
    // its label stays too. Sharing a transaction with the record keeps the new date and creator
    // from being paired with the old content.
    fichiers->ModifierFichier(r.NumeroFichierExterne, AStreamFichier, false);
    r.Date = ADate;
    r.Createur = ACreateur;
    rapports->Modifier(ANumeroRapportDImport, r);
  });
  return nullptr;
}

Intf<IResultat> TServiceRapportDImport::Supprimer(uint32_t ANumeroRapportDImport) {
  TXiRapportDImport* rapports = BaseXiKC()->XiRapportDImport();
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*rapports, ANumeroRapportDImport);
    // Null or a result that isn't an error lets the deletion go on. An error is turned into an
    // exception, which leaves the transaction before anything has been deleted.
    if (Intf<IResultat> refus = AvantSuppression(ANumeroRapportDImport); refus && refus->EstErreur())
      refus->CreerException()->Lever();
    TypeRapportDImport r;
    // The record is copied before its deletion because the file number is still needed afterwards.
    rapports->LireArticleExistant(ANumeroRapportDImport, r);
    // The record goes before its file, so that it no longer refers to the file when that is
    // deleted.
    rapports->Supprimer(ANumeroRapportDImport);
    // A number of 0 means no file is attached. The existence test lets a report be deleted even if
    // its file has already gone.
    if (r.NumeroFichierExterne != 0 && BaseXiKC()->XiFichierExterne()->ArticleExiste(r.NumeroFichierExterne))
      ServiceFichiersExternes(BaseXiKC())->SupprimerFichier(r.NumeroFichierExterne, true);
  });
  return nullptr;
}

// The stream comes straight from the external-file service; the report is read only to find the
// file number.
void TServiceRapportDImport::RecupererStreamFichier(uint32_t ANumeroRapportDImport, TFluxSerialisable*& AStream) {
  TypeRapportDImport r;
  BaseXiKC()->XiRapportDImport()->LireArticleExistant(ANumeroRapportDImport, r);
  ServiceFichiersExternes(BaseXiKC())->GetStreamFichier(r.NumeroFichierExterne, AStream);
}

// --- automatic-import records

void TServiceSourceImportAuto::DeclarerService() {
  DeclarerServiceMetier<IServiceSourceImportAuto>(
      [this](IInfoServiceInvocable& info) {
        TXiSourceImportAuto* sources = BaseXiKC()->XiSourceImportAuto();
        DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", sources);
        DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroSourceImportAuto", sources);
      },
      kTypesDeClientServicesCommuns);
}

// Failed imports are recorded the same way as successful ones: ASansErreur, the line count and the
// cause are stored as received, without checking that they agree. A single record is written, so
// no transaction is opened here.
Intf<IResultat> TServiceSourceImportAuto::Creer(const std::string& ATypeDonnees, TDateTime ADateDImport,
                                                bool ASansErreur, int32_t ALignesOK, const std::string& ACauseErreur,
                                                const std::string& ACheminFichier, const std::string& ANomFichier,
                                                TDateTime ADateModifFichier,
                                                TypeProduitsMessage AProduitsUtilisateurs, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiSourceImportAuto* sources = BaseXiKC()->XiSourceImportAuto();
  TypeSourceImportAuto s;
  sources->InitialiserArticle(s);
  s.TypeDonnees = ATypeDonnees;
  s.DateDImport = ADateDImport;
  s.SansErreur = ASansErreur;
  s.LignesOK = ALignesOK;
  s.CauseErreur = ACauseErreur;
  s.CheminFichier = ACheminFichier;
  s.NomFichier = ANomFichier;
  s.DateModifFichier = ADateModifFichier;
  s.ProduitsUtilisateurs = AProduitsUtilisateurs;
  ANumeroCree = sources->Creer(s);
  return nullptr;
}

Intf<IResultat> TServiceSourceImportAuto::Supprimer(uint32_t ANumeroSourceImportAuto) {
  TXiSourceImportAuto* sources = BaseXiKC()->XiSourceImportAuto();
  VerifierSuppressionArticle(*sources, ANumeroSourceImportAuto);
  sources->Supprimer(ANumeroSourceImportAuto);
  return nullptr;
}

// Purges the records of one data type dated before the limit. It always continues after a failed
// element, and the result returned carries the failures.
Intf<IResultat> TServiceSourceImportAuto::SupprimerAnciennes(const std::string& ATypeDonnees, TDateTime ADateLimite) {
  TXiSourceImportAuto* sources = BaseXiKC()->XiSourceImportAuto();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, sources);
  for (uint32_t n : sources->FIndexTypeIssueDate->ListeNumerosDe(&TypeSourceImportAuto::TypeDonnees, ATypeDonnees)) {
    const TypeSourceImportAuto* s = sources->Donnees(n);
    // The limit itself is excluded: with a limit of noon, a record of 11:59 is deleted and one of
    // exactly noon is kept. Skipped records count neither as successes nor as failures.
    if (!s || !(s->DateDImport < ADateLimite)) continue;
    try {
      Supprimer(n);
    } catch (const EResultat& e) {
      // The failure is attached to its record number and the loop goes on. Only an EResultat is
      // handled this way; any other exception ends the purge.
      resultat->AjouterExceptionElement(e, n, OOT_ContinuerSiErreur);
      continue;
    }
    // Reached only when Supprimer has returned normally, as the `continue` of the handler skips
    // it.
    resultat->AjouterSucces();
  }
  return ResultatOperationTableau(*resultat, OOT_ContinuerSiErreur);
}

}  // namespace kc
