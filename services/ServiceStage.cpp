// The internship service and the internship document service.
#include "services/ServiceStage.h"

#include <vector>

#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/FichiersExternes.h"
#include "model/Ressources.h"
#include "model/Stages.h"
#include "model/services/FichierExterne_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The genre of the internship documents' files in the store.
constexpr uint32_t kGenreDocumentDeStage = 9;

// Finds the file service in the base's own service list at each use, so that no method keeps a
// reference to it between calls.
Intf<IServiceFichierExterne> ServiceFichiers(TBaseXiKC* racine) {
  return ServiceDeBaseRequis<IServiceFichierExterne>(racine, "IServiceFichierExterne");
}

}  // namespace

// --- internships

void TServiceStage::DeclarerService() {
  // Rather than listing every method, this walks the interface and ties parameters to tables by
  // name. A new method that reuses one of these names is covered without a change here; a new
  // parameter name needs a row in the table below.
  DeclarerServiceMetier<IServiceStage>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    const struct {
      const char* Parametre;
      TXiClientServeur_* Table;
    } numeros[] = {
        {"ANumeroStage", b->XiStage()},
        {"ANumerosStage.Elements", b->XiStage()},
        {"ANumeroEtudiant", b->XiEleve()},
        {"ANumeroEntreprise", b->XiEntreprise()},
        {"ANumerosEntreprise", b->XiEntreprise()},
        {"ANumeroMaitreDeStage", b->XiMaitreDeStage()},
        {"ANumeroEnseignant", b->XiRessource()},
        {"AAvantagesAjoutes.Elements", b->XiAvantageEnNature()},
        {"AAvantagesSupprimes.Elements", b->XiAvantageEnNature()},
        {"ANumeroCree", b->XiStage()},
    };
    // The walk starts at index 3, so the methods at indices 0 to 2 are passed over.
    for (int32_t m = 3; m < info.GetNombreMethodes(); ++m) {
      TInfoMethodeServiceInvocable* methode = info.GetInfoMethodeDIndice(m);
      for (int32_t k = 0; k < methode->GetNombreParametres(); ++k) {
        const std::string nom = methode->GetIEmeInfoParametre(k)->FNom;
        // A row ending in ".Elements" describes the items of an array. The method's parameter is
        // called "ANumerosStage", so it matches the row "ANumerosStage.Elements" once the suffix
        // is added, and the serializer is declared under the row's full name. "ANumerosEntreprise"
        // has no suffix because, despite its plural, it carries a single number.
        for (const auto& n : numeros)
          if (nom == n.Parametre || nom + ".Elements" == n.Parametre)
            DefinirSerialisateurNumeroArticle(info, methode->FNom, n.Parametre, n.Table);
      }
    }
  });
}

// Common path of the three creation methods, which pass 0 for what they do not know. The record is
// initialised first, so fields not set here keep the table's initial values.
uint32_t TServiceStage::CreerAvec(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise,
                                  uint32_t ANumeroMaitreDeStage) {
  TBaseXiKC* b = BaseXiKC();
  TXiStage* stages = b->XiStage();
  TypeStage s;
  stages->InitialiserArticle(s);
  // The true lets 0 through as "none"; any other number must exist. All three checks precede the
  // creation, so a bad company or master leaves no internship behind.
  b->XiEleve()->VerifierArticleExiste(ANumeroEtudiant, true);
  b->XiEntreprise()->VerifierArticleExiste(ANumeroEntreprise, true);
  b->XiMaitreDeStage()->VerifierArticleExiste(ANumeroMaitreDeStage, true);
  s.NumeroEtudiant = ANumeroEtudiant;
  s.NumeroEntreprise = ANumeroEntreprise;
  s.NumeroMaitreDeStage = ANumeroMaitreDeStage;
  return stages->Creer(s);
}

void TServiceStage::CreerStage(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise, uint32_t ANumeroMaitreDeStage,
                               uint32_t& ANumeroCree) {
  // Cleared first so that the caller reads 0, not an old value, if CreerAvec raises.
  ANumeroCree = 0;
  ANumeroCree = CreerAvec(ANumeroEtudiant, ANumeroEntreprise, ANumeroMaitreDeStage);
}

void TServiceStage::CreerStageEtudiant(uint32_t ANumeroEtudiant, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = CreerAvec(ANumeroEtudiant, 0, 0);
}

void TServiceStage::CreerStageEtudiantEntreprise(uint32_t ANumeroEtudiant, uint32_t ANumeroEntreprise,
                                                 uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ANumeroCree = CreerAvec(ANumeroEtudiant, ANumeroEntreprise, 0);
}

// The dependants go before the internship they refer to, in a single transaction: a refusal at any
// check raises and brings back what was already deleted.
void TServiceStage::Supprimer(uint32_t ANumeroStage) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TXiDatesDeStage* dates = b->XiDatesDeStage();
    for (uint32_t d : dates->GetDatesDuStage(ANumeroStage)) {
      // Each date range and each link passes its own table's deletion check just before it is
      // removed, so one refused record stops the whole deletion.
      VerifierSuppressionArticle(*dates, d);
      dates->SupprimerArticle(d);
    }
    TXiRelationStageAvantageEnNature* liens = b->XiRelationStageAvantageEnNature();
    for (uint32_t l : liens->GetRelationsDuStage(ANumeroStage)) {
      VerifierSuppressionArticle(*liens, l);
      liens->SupprimerArticle(l);
    }
    // Each document with its stored file, through the document service.
    const std::vector<uint32_t> documents = b->XiDocumentDeStage()->GetDocumentsDuStage(ANumeroStage);
    // The document service is looked up only when there is something to delete; an internship
    // without documents does not need it.
    if (!documents.empty())
      ServiceDeBaseRequis<IServiceDocumentDeStage>(b, "IServiceDocumentDeStage")
          ->SupprimerTableau(documents, OOT_AnnulerSiErreur);
    // The internship's own check comes after its dates and links are gone. A refusal at this point
    // still restores them, through the transaction.
    VerifierSuppressionArticle(*b->XiStage(), ANumeroStage);
    b->XiStage()->SupprimerArticle(ANumeroStage);
  });
}

Intf<IResultat> TServiceStage::SupprimerTableau(std::span<const uint32_t> ANumerosStage,
                                                TypeOptionOperationTableau AOption) {
  // Each number goes through Supprimer, which opens its own transaction inside the array
  // operation. AOption decides how the array as a whole treats a failing element.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiStage(), ANumerosStage,
                                  AOption, [&](uint32_t n) { Supprimer(n); });
}

// This template and the two others below are private and defined here rather than in the header,
// so they can be instantiated only by code in this source file.
template <class F>
void TServiceStage::ModifierChamp(uint32_t ANumeroStage, bool verifier, F&& champ) {
  ModifierArticle(*BaseXiKC()->XiStage(), ANumeroStage, verifier, std::forward<F>(champ));
}

template <class F>
Intf<IResultat> TServiceStage::PourChaqueStage(std::span<const uint32_t> ANumerosStage,
                                               TypeOptionOperationTableau AOption, F&& operation) {
  // The array is declared as a modification on the internship table, so failures are reported
  // against internship numbers, whatever table the operation itself writes to.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiStage(), ANumerosStage,
                                  AOption, std::forward<F>(operation));
}

// The read only proves that the internship exists, and its record is not reused: ModifierChamp
// reads it again. Reading first settles which error is given when both numbers are wrong, the
// internship's before the student's. The company and master changes follow the same pattern.
void TServiceStage::ModifierEtudiant(uint32_t ANumeroStage, uint32_t ANumeroEtudiant) {
  TypeStage s;
  BaseXiKC()->XiStage()->LireArticleExistant(ANumeroStage, s);
  BaseXiKC()->XiEleve()->VerifierArticleExiste(ANumeroEtudiant, true);
  ModifierChamp(ANumeroStage, false, [&](TypeStage& x) { x.NumeroEtudiant = ANumeroEtudiant; });
}

// The internship is checked and read before the transaction opens, so an absent one raises before
// any range is touched. An empty array is accepted and leaves the internship without dates.
void TServiceStage::ModifierDates(uint32_t ANumeroStage, const TIntervalDatetimeDynArray& ADates) {
  TBaseXiKC* b = BaseXiKC();
  VerifierModificationArticle(*b->XiStage(), ANumeroStage);
  TypeStage s;
  b->XiStage()->LireArticleExistant(ANumeroStage, s);
  ExecuterEnTransaction([&] {
    TXiDatesDeStage* dates = b->XiDatesDeStage();
    for (uint32_t d : dates->GetDatesDuStage(ANumeroStage)) {
      TypeDatesDeStage lu;
      // A range that can no longer be read is passed over instead of raising, since its absence is
      // what the replacement wants.
      if (dates->LireArticle(d, lu)) dates->SupprimerArticle(d);
    }
    // Ranges are not matched with the old ones: every item becomes a new record. Replacing two
    // ranges by one deletes two records and creates one, so numbers of date records must not be
    // kept across this call.
    for (const TypeIntervalDateTime& i : ADates) {
      TypeDatesDeStage d;
      dates->InitialiserArticle(d);
      d.NumeroStage = ANumeroStage;
      d.DateDebut = i.DateDebut;
      d.DateFin = i.DateFin;
      dates->Creer(d);
    }
  });
}

Intf<IResultat> TServiceStage::ModifierDatesTableau(std::span<const uint32_t> ANumerosStage,
                                                    const TIntervalDatetimeDynArray& ADates,
                                                    TypeOptionOperationTableau AOption) {
  // Every internship receives the same list of ranges, each through its own ModifierDates and
  // hence its own transaction.
  return PourChaqueStage(ANumerosStage, AOption, [&](uint32_t n) { ModifierDates(n, ADates); });
}

void TServiceStage::ModifierEntreprise(uint32_t ANumeroStage, uint32_t ANumeroEntreprise) {
  TypeStage s;
  BaseXiKC()->XiStage()->LireArticleExistant(ANumeroStage, s);
  BaseXiKC()->XiEntreprise()->VerifierArticleExiste(ANumeroEntreprise, true);
  ModifierChamp(ANumeroStage, false, [&](TypeStage& x) { x.NumeroEntreprise = ANumeroEntreprise; });
}

Intf<IResultat> TServiceStage::ModifierEntrepriseTableau(std::span<const uint32_t> ANumerosStage,
                                                         uint32_t ANumerosEntreprise,
                                                         TypeOptionOperationTableau AOption) {
  return PourChaqueStage(ANumerosStage, AOption, [&](uint32_t n) { ModifierEntreprise(n, ANumerosEntreprise); });
}

void TServiceStage::ModifierMaitreDeStage(uint32_t ANumeroStage, uint32_t ANumeroMaitreDeStage) {
  TypeStage s;
  BaseXiKC()->XiStage()->LireArticleExistant(ANumeroStage, s);
  // Only existence is tested, with 0 allowed to clear the master; the internship's company is not
  // compared with the master's.
  BaseXiKC()->XiMaitreDeStage()->VerifierArticleExiste(ANumeroMaitreDeStage, true);
  ModifierChamp(ANumeroStage, false, [&](TypeStage& x) { x.NumeroMaitreDeStage = ANumeroMaitreDeStage; });
}

Intf<IResultat> TServiceStage::ModifierMaitreDeStageTableau(std::span<const uint32_t> ANumerosStage,
                                                            uint32_t ANumeroMaitreDeStage,
                                                            TypeOptionOperationTableau AOption) {
  return PourChaqueStage(ANumerosStage, AOption,
                         [&](uint32_t n) { ModifierMaitreDeStage(n, ANumeroMaitreDeStage); });
}

void TServiceStage::ModifierSujet(uint32_t ANumeroStage, const std::string& ASujet) {
  ModifierChamp(ANumeroStage, false, [&](TypeStage& x) { x.Sujet = ASujet; });
}

// Shared by the responsible teacher and the tutor. `champ` must return a reference into the record
// it is given, because the result is assigned to; the callers' lambdas spell out `uint32_t&` for
// that reason, as a deduced return type would give a copy.
template <class F>
void TServiceStage::ModifierEnseignant(uint32_t ANumeroStage, uint32_t ANumeroEnseignant, F&& champ) {
  TBaseXiKC* b = BaseXiKC();
  VerifierModificationArticle(*b->XiStage(), ANumeroStage);
  TypeStage s;
  b->XiStage()->LireArticleExistant(ANumeroStage, s);
  // 0 clears the field and skips both tests. Otherwise existence is tested before the genre, so an
  // unknown number and a resource that is not a teacher give different errors.
  if (ANumeroEnseignant != 0) {
    b->XiRessource()->VerifierArticleExiste(ANumeroEnseignant, false);
    if (b->XiRessource()->GetGenre(ANumeroEnseignant) != TypeGenreRessource::Professeur)
      LeverResultat<TResultatBaseContexteIncorrect>();
  }
  champ(s) = ANumeroEnseignant;
  // The whole record read above is written back, with only the chosen field changed; nothing has
  // been written before this point.
  b->XiStage()->Modifier(ANumeroStage, s);
}

Intf<IResultat> TServiceStage::ModifierEnseignantResponsable(uint32_t ANumeroStage, uint32_t ANumeroEnseignant) {
  ModifierEnseignant(ANumeroStage, ANumeroEnseignant,
                     [](TypeStage& s) -> uint32_t& { return s.NumeroEnseignantResponsable; });
  // Null means there is nothing to report: a failure has already left as an exception. The array
  // versions rely on this, since their lambdas ignore the returned value.
  return nullptr;
}

Intf<IResultat> TServiceStage::ModifierEnseignantResponsableTableau(std::span<const uint32_t> ANumerosStage,
                                                                    uint32_t ANumeroEnseignant,
                                                                    TypeOptionOperationTableau AOption) {
  return PourChaqueStage(ANumerosStage, AOption,
                         [&](uint32_t n) { ModifierEnseignantResponsable(n, ANumeroEnseignant); });
}

Intf<IResultat> TServiceStage::ModifierEnseignantTuteur(uint32_t ANumeroStage, uint32_t ANumeroEnseignant) {
  ModifierEnseignant(ANumeroStage, ANumeroEnseignant,
                     [](TypeStage& s) -> uint32_t& { return s.NumeroEnseignantTuteur; });
  return nullptr;
}

Intf<IResultat> TServiceStage::ModifierEnseignantTuteurTableau(std::span<const uint32_t> ANumerosStage,
                                                               uint32_t ANumeroEnseignant,
                                                               TypeOptionOperationTableau AOption) {
  return PourChaqueStage(ANumerosStage, AOption, [&](uint32_t n) { ModifierEnseignantTuteur(n, ANumeroEnseignant); });
}

Intf<IResultat> TServiceStage::ModifierRemuneration(uint32_t ANumeroStage, double ARemuneration) {
  // Passing true makes ModifierChamp run the modification check before reading. The amount is
  // stored as received, and the currency is left alone: ModifierDevise changes it separately,
  // without converting the amount.
  ModifierChamp(ANumeroStage, true, [&](TypeStage& x) { x.RemunerationMensuelle = ARemuneration; });
  return nullptr;
}

Intf<IResultat> TServiceStage::ModifierRemunerationTableau(std::span<const uint32_t> ANumerosStage,
                                                           double ARemuneration, TypeOptionOperationTableau AOption) {
  return PourChaqueStage(ANumerosStage, AOption, [&](uint32_t n) { ModifierRemuneration(n, ARemuneration); });
}

Intf<IResultat> TServiceStage::ModifierDevise(uint32_t ANumeroStage, TypeDevise ADevise) {
  ModifierChamp(ANumeroStage, true, [&](TypeStage& x) { x.Devise = ADevise; });
  return nullptr;
}

Intf<IResultat> TServiceStage::ModifierDeviseTableau(std::span<const uint32_t> ANumerosStage, TypeDevise ADevise,
                                                     TypeOptionOperationTableau AOption) {
  return PourChaqueStage(ANumerosStage, AOption, [&](uint32_t n) { ModifierDevise(n, ADevise); });
}

// Adds and removes links between the internship and benefits; the benefit records themselves are
// not changed. The modification check is on the internship, before the transaction, since the
// links are treated as part of it.
Intf<IResultat> TServiceStage::ModifierAvantagesEnNature(uint32_t ANumeroStage,
                                                         std::span<const uint32_t> AAvantagesAjoutes,
                                                         std::span<const uint32_t> AAvantagesSupprimes) {
  TBaseXiKC* b = BaseXiKC();
  VerifierModificationArticle(*b->XiStage(), ANumeroStage);
  TXiRelationStageAvantageEnNature* liens = b->XiRelationStageAvantageEnNature();
  ExecuterEnTransaction([&] {
    // A benefit that is not linked is skipped without error, which also makes a number repeated in
    // the array harmless.
    for (uint32_t a : AAvantagesSupprimes)
      if (const uint32_t lien = liens->ChercherRelation(ANumeroStage, a); lien != 0) liens->SupprimerArticle(lien);
    // Removals come first, so the lookup here sees their effect. With benefit 5 linked, 5 to
    // remove and 5 and 7 to add, the old link goes and new links to 5 and 7 are created, so 5 ends
    // linked under a new record.
    for (uint32_t a : AAvantagesAjoutes) {
      // An existing link is kept as it is, and a benefit given twice is linked once: the second
      // pass finds the link the first one made.
      if (liens->ChercherRelation(ANumeroStage, a) != 0) continue;
      TypeRelationStageAvantageEnNature l;
      l.NumeroStage = ANumeroStage;
      l.NumeroAvantageEnNature = a;
      liens->Creer(l);
    }
  });
  return nullptr;
}

Intf<IResultat> TServiceStage::ModifierAvantagesEnNatureTableau(std::span<const uint32_t> ANumerosStage,
                                                                std::span<const uint32_t> AAvantagesAjoutes,
                                                                std::span<const uint32_t> AAvantagesSupprimes,
                                                                TypeOptionOperationTableau AOption) {
  // Both arrays are applied unchanged to each internship, so one that already has an added benefit
  // or lacks a removed one is simply left as it is on that point.
  return PourChaqueStage(ANumerosStage, AOption, [&](uint32_t n) {
    ModifierAvantagesEnNature(n, AAvantagesAjoutes, AAvantagesSupprimes);
  });
}

// --- documents

void TServiceDocumentDeStage::DeclarerService() {
  DeclarerServiceMetier<IServiceDocumentDeStage>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiDocumentDeStage* documents = b->XiDocumentDeStage();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroStage", b->XiStage());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", documents);
    DefinirSerialisateurNumeroArticle(info, "Modifier", "ANumeroDocumentDeStage", documents);
    DefinirSerialisateurNumeroArticle(info, "ModifierNom", "ANumeroDocumentDeStage", documents);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauDocumentsDeStage.Elements", documents);
  });
  // The service answers two interfaces, and each needs its own declaration. The server interface
  // carries only the reading of a document.
  DeclarerServiceMetier<IServiceDocumentDeStageServeur>([this](IInfoServiceInvocable& info) {
    DefinirSerialisateurNumeroArticle(info, "RecupererDocumentDeStageClient", "ANumeroDocumentDeStage",
                                      BaseXiKC()->XiDocumentDeStage());
  });
}

// The file is stored before the record because the record needs the file's number. Both happen in
// one transaction, and the caller receives the document's number only after it has ended; until
// then ANumeroCree is 0.
void TServiceDocumentDeStage::Creer(uint32_t ANumeroStage, const std::string& ANom,
                                    const std::string& APathOriginalSurClient, TFluxSerialisable* AStream,
                                    uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  TXiDocumentDeStage* documents = b->XiDocumentDeStage();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    // With false, 0 is not accepted here, unlike in CreerAvec: a document must belong to an
    // existing internship, whose number also serves to build the path.
    b->XiStage()->VerifierArticleExiste(ANumeroStage, false);
    // The name comes from the client: checked before the store sees it.
    const std::string chemin = documents->GetCheminRelatif(ANumeroStage, ANom);
    uint32_t fichier = 0;
    ServiceFichiers(b)->CreerFichier(chemin, kGenreDocumentDeStage, AStream, fichier);
    TypeDocumentDeStage d;
    documents->InitialiserArticle(d);
    d.NumeroStage = ANumeroStage;
    d.NumeroFichierExterne = fichier;
    // The client's path is kept as information on the record only; where the file is stored
    // depends on `chemin` alone.
    d.PathOriginalSurClient = APathOriginalSurClient;
    cree = documents->Creer(d);
  });
  ANumeroCree = cree;
}

// Replaces the content under the same file number and the same stored name; of the record, only
// the client path changes.
void TServiceDocumentDeStage::Modifier(uint32_t ANumeroDocumentDeStage, const std::string& APathOriginalSurClient,
                                       TFluxSerialisable* AStream) {
  TBaseXiKC* b = BaseXiKC();
  TXiDocumentDeStage* documents = b->XiDocumentDeStage();
  TypeDocumentDeStage d;
  documents->LireArticleExistant(ANumeroDocumentDeStage, d);
  ExecuterEnTransaction([&] {
    ServiceFichiers(b)->ModifierFichier(d.NumeroFichierExterne, AStream, false);
    TypeDocumentDeStage lu;
    // The record is read again after the file call, so the write starts from the row as it stands
    // then and not from the copy taken before the transaction.
    documents->LireArticleExistant(ANumeroDocumentDeStage, lu);
    lu.PathOriginalSurClient = APathOriginalSurClient;
    documents->Modifier(ANumeroDocumentDeStage, lu);
  });
}

// The name lives in the stored file's path, not in the document record, so only the file service
// is called and no record is written here. The new path is built by GetCheminRelatif as at
// creation, which puts the new name through the same test.
void TServiceDocumentDeStage::ModifierNom(uint32_t ANumeroDocumentDeStage, const std::string& ANom) {
  TBaseXiKC* b = BaseXiKC();
  TXiDocumentDeStage* documents = b->XiDocumentDeStage();
  TypeDocumentDeStage d;
  documents->LireArticleExistant(ANumeroDocumentDeStage, d);
  const std::string chemin = documents->GetCheminRelatif(d.NumeroStage, ANom);
  ServiceFichiers(b)->ModifierNomFichier(d.NumeroFichierExterne, chemin, true);
}

void TServiceDocumentDeStage::SupprimerDocument(uint32_t ANumeroDocumentDeStage) {
  TBaseXiKC* b = BaseXiKC();
  TXiDocumentDeStage* documents = b->XiDocumentDeStage();
  ExecuterEnTransaction([&] {
    TypeDocumentDeStage d;
    // This copy must be read before the deletion: afterwards it is the only place left that holds
    // the file's number.
    documents->LireArticleExistant(ANumeroDocumentDeStage, d);
    // The record first: it names the external file.
    documents->SupprimerArticle(ANumeroDocumentDeStage);
    ServiceFichiers(b)->SupprimerFichier(d.NumeroFichierExterne, true);
  });
}

Intf<IResultat> TServiceDocumentDeStage::SupprimerTableau(std::span<const uint32_t> ATableauDocumentsDeStage,
                                                          TypeOptionOperationTableau AOption) {
  // Each document is deleted with its file by SupprimerDocument. TServiceStage::Supprimer enters
  // here as well, from within its own transaction.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiDocumentDeStage(),
                                  ATableauDocumentsDeStage, AOption, [&](uint32_t n) { SupprimerDocument(n); });
}

bool TServiceDocumentDeStage::RecupererDocumentDeStageClient(uint32_t ANumeroDocumentDeStage,
                                                             TFluxSerialisable*& AStream) {
  // Set to null before anything can raise, so the caller never holds an undefined pointer.
  AStream = nullptr;
  TypeDocumentDeStage d;
  BaseXiKC()->XiDocumentDeStage()->LireArticleExistant(ANumeroDocumentDeStage, d);
  // release() gives up ownership: the stream now belongs to whoever receives AStream and is no
  // longer freed here. The load goes directly to the file table, not through the file service.
  AStream = BaseXiKC()->XiFichierExterne()->ChargerFichier(d.NumeroFichierExterne).release();
  // The answer is true whenever the method returns; an absent document shows as an exception, not
  // as false.
  return true;
}

}  // namespace kc
