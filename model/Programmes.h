#pragma once
// Programmes: named syllabi that belong to a resource (a teacher or a
// class), made of ordered contents; documents (stored external files)
// attached to resources and linked to contents; and the links that say
// which resource follows which programme in which subject.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/FichiersExternes.h"
#include "model/MatieresPonderations.h"
#include "model/Ressources.h"

namespace kc {

// --- programmes
struct TypeProgramme {
  uint32_t Ident = 0;
  std::string Nom;
  uint32_t NoRessource = 0;  // the owner
};
BOOST_DESCRIBE_STRUCT(TypeProgramme, (), (Ident, Nom, NoRessource))

class TXiProgramme_Base : public TXiClientServeur<TypeProgramme> {
 public:
  explicit TXiProgramme_Base(TXiRessource* ressources);
  void DeclarerReferencements() override;

  TXiRessource* FRessources;
  TIndexComparaison<TypeProgramme>* FIndexRessourceNom;  // unique
};

class TXiProgramme : public TXiProgramme_Base {
 public:
  using TXiProgramme_Base::TXiProgramme_Base;
  // The resource's programmes by name.
  std::vector<uint32_t> GetProgrammesDeRessource(uint32_t ressource);
  // 0 when the programme does not exist.
  uint32_t GetRessourceDuProgramme(uint32_t programme) const;
};

// --- contents of programmes
struct TypeProgrammeContenu {
  uint32_t Ident = 0;
  uint32_t NoProgramme = 0;
  std::string Nom;
  std::string Description;
  int32_t Delai = 0;
  int32_t NbSeance = 0;  // number of sessions
  int32_t NoOrdre = 0;   // rank in the programme
};
BOOST_DESCRIBE_STRUCT(TypeProgrammeContenu, (), (Ident, NoProgramme, Nom, Description, Delai, NbSeance, NoOrdre))

class TXiProgrammeContenu_Base : public TXiClientServeur<TypeProgrammeContenu> {
 public:
  explicit TXiProgrammeContenu_Base(TXiProgramme* programmes);
  void DeclarerReferencements() override;
  // The mode of a content in the named-contents index: 1 (unique) when it
  // has a name, 0 (absent) otherwise.
  virtual uint8_t ContenuEstNomme(const TypeProgrammeContenu& record) const;

  TXiProgramme* FProgrammes;
  TIndexComparaison<TypeProgrammeContenu>* FIndexProgrammeNom;    // named contents, unique
  TIndexComparaison<TypeProgrammeContenu>* FIndexProgrammeOrdre;
};

class TXiProgrammeContenu : public TXiProgrammeContenu_Base {
 public:
  using TXiProgrammeContenu_Base::TXiProgrammeContenu_Base;
  // The programme's contents by rank.
  std::vector<uint32_t> GetContenusDuProgramme(uint32_t programme);
  // The first content of that rank; 0 when none.
  uint32_t GetContenuParOrdre(uint32_t programme, int32_t ordre);
  // 0 when the content does not exist.
  int32_t GetOrdreContenu(uint32_t contenu) const;
  uint32_t GetProgrammeDuContenu(uint32_t contenu) const;
};

// --- attached documents
struct TypeDocumentJoint {
  uint32_t Ident = 0;
  uint32_t NumeroRessource = 0;
  uint32_t NumeroFichierExterne = 0;  // the stored file
  std::string PathOriginalSurClient;  // the file's path on the client that sent it
};
BOOST_DESCRIBE_STRUCT(TypeDocumentJoint, (), (Ident, NumeroRessource, NumeroFichierExterne, PathOriginalSurClient))

class TXiDocumentJoint_Base : public TXiClientServeur<TypeDocumentJoint> {
 public:
  TXiDocumentJoint_Base(TXiFichierExterne* fichiers, TXiRessource* ressources);
  void DeclarerReferencements() override;

  TXiFichierExterne* FFichiers;
  TXiRessource* FRessources;
  TIndexComparaison<TypeDocumentJoint>* FIndexRessource;
  TIndexComparaison<TypeDocumentJoint>* FIndexFichier;
};

class TXiDocumentJoint : public TXiDocumentJoint_Base {
 public:
  using TXiDocumentJoint_Base::TXiDocumentJoint_Base;
  // The stored path of a resource's document: the resource's Ident in
  // decimal, "\" and the name. The name must be one plain file name
  // (platform::EstNomSimple), else Exception naming it, before the resource
  // is read; EExceptionArticleInexistant for a resource that does not exist.
  std::string CheminDocumentDeRessource(uint32_t ressource, const std::string& nom) const;
};

// --- links of documents to contents
struct TypeRelationDocumentJoint {
  uint32_t Ident = 0;
  uint32_t NumeroProgrammeContenu = 0;
  uint32_t NumeroDocumentJoint = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationDocumentJoint, (), (Ident, NumeroProgrammeContenu, NumeroDocumentJoint))

class TXiRelationDocumentJoint_Base : public TXiClientServeur<TypeRelationDocumentJoint> {
 public:
  TXiRelationDocumentJoint_Base(TXiDocumentJoint* documents, TXiProgrammeContenu* contenus);
  void DeclarerReferencements() override;

  TXiDocumentJoint* FDocuments;
  TXiProgrammeContenu* FContenus;
  TIndexComparaison<TypeRelationDocumentJoint>* FIndexDocumentContenu;  // unique
  TIndexComparaison<TypeRelationDocumentJoint>* FIndexContenu;
};

class TXiRelationDocumentJoint : public TXiRelationDocumentJoint_Base {
 public:
  using TXiRelationDocumentJoint_Base::TXiRelationDocumentJoint_Base;
  // The documents linked to the content, in index order.
  std::vector<uint32_t> GetDocumentsDuContenu(uint32_t contenu);
};

// --- links of programmes to resources
struct TypeRelationProgrammeRessource {
  uint32_t Ident = 0;
  uint32_t NumeroProgramme = 0;
  uint32_t NumeroMatiere = 0;
  uint32_t NumeroRessource = 0;
  uint32_t IdentRPR = 0;  // shared by the links of one assignment
};
BOOST_DESCRIBE_STRUCT(TypeRelationProgrammeRessource, (),
                      (Ident, NumeroProgramme, NumeroMatiere, NumeroRessource, IdentRPR))

class TXiRelationProgrammeRessource_Base : public TXiClientServeur<TypeRelationProgrammeRessource> {
 public:
  TXiRelationProgrammeRessource_Base(TXiMatiere* matieres, TXiProgramme* programmes, TXiRessource* ressources);
  void DeclarerReferencements() override;

  TXiMatiere* FMatieres;
  TXiProgramme* FProgrammes;
  TXiRessource* FRessources;
  TIndexComparaison<TypeRelationProgrammeRessource>* FIndexProgrammeMatiereRPRRessource;  // 1, unique
  TIndexComparaison<TypeRelationProgrammeRessource>* FIndexRessourceProgramme;           // 2
  TIndexComparaison<TypeRelationProgrammeRessource>* FIndexProgrammeRPR;                 // 3
  TIndexComparaison<TypeRelationProgrammeRessource>* FIndexMatiere;                      // 4
  TIndexComparaison<TypeRelationProgrammeRessource>* FIndexRPR;                          // 5
};

class TXiRelationProgrammeRessource : public TXiRelationProgrammeRessource_Base {
 public:
  using TXiRelationProgrammeRessource_Base::TXiRelationProgrammeRessource_Base;
  std::vector<uint32_t> GetRelationsDeMatiere(uint32_t matiere);
  std::vector<uint32_t> GetRelationsDuProgramme(uint32_t programme);
  std::vector<uint32_t> GetRelationsDeIdentRPR(uint32_t identRPR);
  // The programmes of the subject's links, each once.
  TypeEnsembleCardinal GetProgrammesDeMatiere(uint32_t matiere);
};

}  // namespace kc
