#pragma once
// The attached-document service: files a teacher sends, stored through the
// base's external-file service (IServiceFichierExterne, in the base's list;
// "Service indisponible : IServiceFichierExterne" without it) under genre 1
// and the name "<teacher's Ident>\<document's name>", and linked to
// programme contents (one link per pair).
//
// A document's name comes from the client: it must be one plain file name
// (TXiDocumentJoint::CheminDocumentDeRessource), checked before the store
// sees it. A teacher protected against the current user is refused ("Article
// protégé") at creation, and, called from another process, by every other
// change of one of his documents.
//
// Creation, replacement of the content and deletion run in a transaction: a
// refusal of the store leaves no document and no link. The renaming and the
// links run without one of their own.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/services/Documents_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceDocumentJoint
    : public TImplemente<TServiceKC, IServiceDocumentJoint, IServiceDocumentJointServeur> {
 public:
  using TImplemente::TImplemente;

  // When ANumeroProgrammeContenu is not 0, the content must exist and the
  // new document is linked to it.
  void Creer(uint32_t ANumeroProfesseur, const std::string& ANom, const std::string& APathOriginalSurClient,
             TFluxSerialisable* AStream, uint32_t ANumeroProgrammeContenu, uint32_t& ANumeroCree) override;
  void Modifier(uint32_t ANumeroDocumentJoint, const std::string& APathOriginalSurClient,
                TFluxSerialisable* AStream) override;
  // The stored file renamed, on disk too.
  void ModifierNom(uint32_t ANumeroDocumentJoint, const std::string& ANomDocumentJoint) override;
  // "Cet article existe déjà" for a link that exists.
  void AjouterAuProgrammeContenu(uint32_t ANumeroDocumentJoint, uint32_t ANumeroProgrammeContenu) override;
  // "Article Inexistant" for a link that does not exist.
  void EnleverAuProgrammeContenu(uint32_t ANumeroDocumentJoint, uint32_t ANumeroProgrammeContenu) override;
  // Each document in a transaction of its own: its links, the document, its
  // file (a file already gone from the disk accepted).
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauDocumentJoints,
                                   TypeOptionOperationTableau AOption) override;
  // The content of the document's file, in a new stream the caller owns.
  bool RecupererDocumentJointClient(uint32_t ANumeroDocumentJoint, TFluxSerialisable*& AStream) override;

 protected:
  void DeclarerService() override;

 private:
  // "Article protégé" when the resource is protected against the current
  // user.
  void VerifierAcces(uint32_t ressource);
  // The check of VerifierAcces for the document's teacher, called from
  // outside only.
  void VerifierAccesSiExterieur(std::string_view operation, uint32_t document);
  void SupprimerDocument(uint32_t document);
};

}  // namespace kc
