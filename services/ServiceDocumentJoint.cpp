// The attached-document service.
#include "services/ServiceDocumentJoint.h"

#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/Programmes.h"
#include "model/services/FichierExterne_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/AccesSalles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The genre of the documents' files.
constexpr uint32_t kGenreDocumentJoint = 1;

// Looked up from the root at each use instead of being kept in a field, so this service holds no
// lasting reference to the file service.
Intf<IServiceFichierExterne> ServiceFichiers(TBaseXiKC* racine) {
  return ServiceDeBaseRequis<IServiceFichierExterne>(racine, "IServiceFichierExterne");
}

// The link of the pair; 0 when there is none.
uint32_t Lien(TXiRelationDocumentJoint& liens, uint32_t document, uint32_t contenu) {
  // Only the two fields of the index are filled; the record serves as a search key and is not
  // written, so it needs no InitialiserArticle.
  TypeRelationDocumentJoint cle;
  cle.NumeroDocumentJoint = document;
  cle.NumeroProgrammeContenu = contenu;
  return liens.FIndexDocumentContenu->ChercherNumero(cle);
}

}  // namespace

void TServiceDocumentJoint::DeclarerService() {
  DeclarerServiceMetier<IServiceDocumentJoint>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiDocumentJoint* documents = b->XiDocumentJoint();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroProfesseur", b->XiRessource());
    for (const char* operation : {"Creer", "AjouterAuProgrammeContenu", "EnleverAuProgrammeContenu"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroProgrammeContenu", b->XiProgrammeContenu());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", documents);
    for (const char* operation : {"Modifier", "ModifierNom", "AjouterAuProgrammeContenu", "EnleverAuProgrammeContenu"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroDocumentJoint", documents);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauDocumentJoints.Elements", documents);
  });
  // A second interface is declared for the same object, holding the retrieval of a document's
  // content apart from the operations that manage documents.
  DeclarerServiceMetier<IServiceDocumentJointServeur>([this](IInfoServiceInvocable& info) {
    DefinirSerialisateurNumeroArticle(info, "RecupererDocumentJointClient", "ANumeroDocumentJoint",
                                      BaseXiKC()->XiDocumentJoint());
  });
}

void TServiceDocumentJoint::VerifierAcces(uint32_t ressource) {
  if (AccesSalleInterdit(BaseXiKC(), ressource)) LeverResultat<TResultatBaseArticleProtege>();
}

// The name passed must be that of the calling operation, since AppelExterieur answers for it. The
// operations here also call one another: Creer adds a link and SupprimerDocument removes some, and
// the access check is tied to calls coming from outside.
void TServiceDocumentJoint::VerifierAccesSiExterieur(std::string_view operation, uint32_t document) {
  if (!AppelExterieur(operation)) return;
  // A document that does not exist passes this check without an error. The callers then read it or
  // verify that it exists, and it is there that the absence is dealt with.
  if (const TypeDocumentJoint* d = BaseXiKC()->XiDocumentJoint()->Donnees(document)) VerifierAcces(d->NumeroRessource);
}

void TServiceDocumentJoint::Creer(uint32_t ANumeroProfesseur, const std::string& ANom,
                                  const std::string& APathOriginalSurClient, TFluxSerialisable* AStream,
                                  uint32_t ANumeroProgrammeContenu, uint32_t& ANumeroCree) {
  // Same pattern as for assignments: 0 until the transaction has succeeded, so a failed creation
  // does not hand back a number.
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  TXiDocumentJoint* documents = b->XiDocumentJoint();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    b->XiRessource()->VerifierArticleExiste(ANumeroProfesseur, false);
    // Access is checked on the teacher given, whatever the origin of the call, as there is no
    // document yet from which to read an owner.
    VerifierAcces(ANumeroProfesseur);
    // Everything the client gave is checked before the store is asked.
    const std::string chemin = documents->CheminDocumentDeRessource(ANumeroProfesseur, ANom);
    // The programme content is optional, 0 meaning none, so this check passes true where the
    // teacher's passes false. Line by line, the link is then created only for a number other than
    // 0.
    b->XiProgrammeContenu()->VerifierArticleExiste(ANumeroProgrammeContenu, true);
    Intf<IServiceFichierExterne> fichiers = ServiceFichiers(b);
    uint32_t fichier = 0;
    // The file comes before the document because the document's record stores the file's number.
    fichiers->CreerFichier(chemin, kGenreDocumentJoint, AStream, fichier);
    TypeDocumentJoint d;
    documents->InitialiserArticle(d);
    d.NumeroRessource = ANumeroProfesseur;
    d.NumeroFichierExterne = fichier;
    d.PathOriginalSurClient = APathOriginalSurClient;
    cree = documents->Creer(d);
    // The link is made inside the same transaction, so if it is refused the document's record is
    // not kept either.
    if (ANumeroProgrammeContenu != 0) AjouterAuProgrammeContenu(cree, ANumeroProgrammeContenu);
  });
  ANumeroCree = cree;
}

void TServiceDocumentJoint::Modifier(uint32_t ANumeroDocumentJoint, const std::string& APathOriginalSurClient,
                                     TFluxSerialisable* AStream) {
  VerifierAccesSiExterieur("Modifier", ANumeroDocumentJoint);
  TBaseXiKC* b = BaseXiKC();
  TXiDocumentJoint* documents = b->XiDocumentJoint();
  TypeDocumentJoint d;
  // The whole record is read, one field is changed and the whole is written back, so the owner and
  // the file number survive the change of path.
  documents->LireArticleExistant(ANumeroDocumentJoint, d);
  Intf<IServiceFichierExterne> fichiers = ServiceFichiers(b);
  ExecuterEnTransaction([&] {
    // The content is replaced under the existing file number. The document and its links to
    // programme contents stay valid without being touched.
    fichiers->ModifierFichier(d.NumeroFichierExterne, AStream, false);
    d.PathOriginalSurClient = APathOriginalSurClient;
    documents->Modifier(ANumeroDocumentJoint, d);
  });
}

void TServiceDocumentJoint::ModifierNom(uint32_t ANumeroDocumentJoint, const std::string& ANomDocumentJoint) {
  VerifierAccesSiExterieur("ModifierNom", ANumeroDocumentJoint);
  TBaseXiKC* b = BaseXiKC();
  TXiDocumentJoint* documents = b->XiDocumentJoint();
  TypeDocumentJoint d;
  documents->LireArticleExistant(ANumeroDocumentJoint, d);
  // The document's record is not written here: the name lives in the file's path, rebuilt from the
  // owning resource and the new name. Using the same path builder as Creer keeps both forms of
  // path alike.
  const std::string chemin = documents->CheminDocumentDeRessource(d.NumeroRessource, ANomDocumentJoint);
  ServiceFichiers(b)->ModifierNomFichier(d.NumeroFichierExterne, chemin, true);
}

void TServiceDocumentJoint::AjouterAuProgrammeContenu(uint32_t ANumeroDocumentJoint,
                                                      uint32_t ANumeroProgrammeContenu) {
  VerifierAccesSiExterieur("AjouterAuProgrammeContenu", ANumeroDocumentJoint);
  TBaseXiKC* b = BaseXiKC();
  b->XiDocumentJoint()->VerifierArticleExiste(ANumeroDocumentJoint, false);
  b->XiProgrammeContenu()->VerifierArticleExiste(ANumeroProgrammeContenu, false);
  TXiRelationDocumentJoint* liens = b->XiRelationDocumentJoint();
  // A document can be linked once to a given content; a second request is refused, not ignored.
  // Existence of both ends is verified first, so this refusal concerns the pair alone.
  if (Lien(*liens, ANumeroDocumentJoint, ANumeroProgrammeContenu) != 0)
    LeverResultat<TResultatBaseCreationImpossible>();
  TypeRelationDocumentJoint l;
  liens->InitialiserArticle(l);
  l.NumeroDocumentJoint = ANumeroDocumentJoint;
  l.NumeroProgrammeContenu = ANumeroProgrammeContenu;
  liens->Creer(l);
}

void TServiceDocumentJoint::EnleverAuProgrammeContenu(uint32_t ANumeroDocumentJoint,
                                                      uint32_t ANumeroProgrammeContenu) {
  VerifierAccesSiExterieur("EnleverAuProgrammeContenu", ANumeroDocumentJoint);
  TBaseXiKC* b = BaseXiKC();
  b->XiDocumentJoint()->VerifierArticleExiste(ANumeroDocumentJoint, false);
  b->XiProgrammeContenu()->VerifierArticleExiste(ANumeroProgrammeContenu, false);
  TXiRelationDocumentJoint* liens = b->XiRelationDocumentJoint();
  const uint32_t lien = Lien(*liens, ANumeroDocumentJoint, ANumeroProgrammeContenu);
  // A missing link is an error here, so a caller that is unsure whether the pair is linked must
  // expect this result.
  if (lien == 0) LeverResultat<TResultatBaseArticleInexistant>();
  liens->SupprimerArticle(lien);
}

void TServiceDocumentJoint::SupprimerDocument(uint32_t document) {
  TBaseXiKC* b = BaseXiKC();
  TXiDocumentJoint* documents = b->XiDocumentJoint();
  ExecuterEnTransaction([&] {
    TypeDocumentJoint d;
    // Read before anything is deleted, because the file number is needed at the end, when the
    // record that held it is gone.
    documents->LireArticleExistant(document, d);
    TXiRelationDocumentJoint* liens = b->XiRelationDocumentJoint();
    TypeRelationDocumentJoint cle;
    cle.NumeroDocumentJoint = document;
    // Only the document is set in the key and the search is limited to the first index field, so
    // it finds the document's links to all contents. For a document 8 linked to contents 3 and 5,
    // both links are removed one after the other.
    for (uint32_t lien : liens->FIndexDocumentContenu->ListeNumeros(cle, 1))
      EnleverAuProgrammeContenu(document, liens->Donnees(lien)->NumeroProgrammeContenu);
    documents->SupprimerArticle(document);
    // The file goes last, once no record refers to it. A refusal while links or the document are
    // being deleted therefore happens before the file is touched.
    ServiceFichiers(b)->SupprimerFichier(d.NumeroFichierExterne, true);
  });
}

Intf<IResultat> TServiceDocumentJoint::SupprimerTableau(std::span<const uint32_t> ATableauDocumentJoints,
                                                        TypeOptionOperationTableau AOption) {
  // The origin is asked once, before the loop, because it belongs to the call and not to an
  // element; the callback then reuses the answer.
  const bool exterieur = AppelExterieur("SupprimerTableau");
  TXiDocumentJoint* documents = BaseXiKC()->XiDocumentJoint();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, documents, ATableauDocumentJoints, AOption,
                                  [&](uint32_t n) {
                                    if (exterieur)
                                      if (const TypeDocumentJoint* d = documents->Donnees(n))
                                        VerifierAcces(d->NumeroRessource);
                                    // Each document is deleted in its own transaction. One that
                                    // was not found above reaches this call too, and
                                    // LireArticleExistant then handles its absence.
                                    SupprimerDocument(n);
                                  });
}

bool TServiceDocumentJoint::RecupererDocumentJointClient(uint32_t ANumeroDocumentJoint, TFluxSerialisable*& AStream) {
  // Cleared first, so the caller does not keep an old pointer if reading the document or its file
  // fails.
  AStream = nullptr;
  TypeDocumentJoint d;
  BaseXiKC()->XiDocumentJoint()->LireArticleExistant(ANumeroDocumentJoint, d);
  ServiceFichiers(BaseXiKC())->GetStreamFichier(d.NumeroFichierExterne, AStream);
  // True is the sole value returned, so it tells nothing about failure; callers should look at the
  // stream and at the exceptions raised.
  return true;
}

}  // namespace kc
