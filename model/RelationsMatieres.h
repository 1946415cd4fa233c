#pragma once
// Small link tables: pairs of related subjects (incompatibilities the
// placement respects), the sub-families attached to a course model, the
// URLs and the URLs attached to a programme content.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/Programmes.h"

namespace kc {

// --- related subjects
struct TypeRelationMatieres {
  uint32_t Ident = 0;
  uint32_t NumeroMatiere1 = 0;
  uint32_t NumeroMatiere2 = 0;  // may equal the first
};
BOOST_DESCRIBE_STRUCT(TypeRelationMatieres, (), (Ident, NumeroMatiere1, NumeroMatiere2))

class TXiRelationMatieres_Base : public TXiClientServeur<TypeRelationMatieres> {
 public:
  explicit TXiRelationMatieres_Base(TXiMatiere* matieres);
  void DeclarerReferencements() override;

  // The relation (subject 1, subject 2) in that order; 0 when none.
  uint32_t GetRelation(uint32_t matiere1, uint32_t matiere2);
  // The relations whose first subject is the subject, by second subject.
  std::vector<uint32_t> GetRelationsMatiere(uint32_t matiere);
  // The second subjects of those relations, in that order; the subject
  // itself only while its MaxHeuresJour is 0. Empty for no subject.
  std::vector<uint32_t> GetMatieresEnRelation(uint32_t matiere);

  TXiMatiere* FMatieres;
  TIndexComparaison<TypeRelationMatieres>* FIndex12;  // unique
  TIndexComparaison<TypeRelationMatieres>* FIndex21;
};
class TXiRelationMatieres : public TXiRelationMatieres_Base {
 public:
  using TXiRelationMatieres_Base::TXiRelationMatieres_Base;
};

// --- sub-families of a course model
struct TypeRelationModeleCoursFamille {
  uint32_t Ident = 0;
  uint32_t NumeroModeleCours = 0;
  uint32_t NumeroSousFamille = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationModeleCoursFamille, (), (Ident, NumeroModeleCours, NumeroSousFamille))

class TXiRelationModeleCoursFamille_Base : public TXiClientServeur<TypeRelationModeleCoursFamille> {
 public:
  TXiRelationModeleCoursFamille_Base(TXiModeleCours* modeles, TXiSousFamille* sousFamilles);
  void DeclarerReferencements() override;

  uint32_t GetRelation(uint32_t modele, uint32_t sousFamille);
  // By sub-family.
  std::vector<uint32_t> GetRelationsModeleCours(uint32_t modele);
  std::vector<uint32_t> GetRelationsSousFamille(uint32_t sousFamille);

  TXiModeleCours* FModeles;
  TXiSousFamille* FSousFamilles;
  TIndexComparaison<TypeRelationModeleCoursFamille>* FIndexModeleSousFamille;  // unique
  TIndexComparaison<TypeRelationModeleCoursFamille>* FIndexSousFamille;
};
class TXiRelationModeleCoursFamille : public TXiRelationModeleCoursFamille_Base {
 public:
  using TXiRelationModeleCoursFamille_Base::TXiRelationModeleCoursFamille_Base;
};

// --- URLs
struct TypeURL {
  uint32_t Ident = 0;
  std::string Nom;  // the URL text, unique
};
BOOST_DESCRIBE_STRUCT(TypeURL, (), (Ident, Nom))

class TXiURL_Base : public TXiClientServeur<TypeURL> {
 public:
  TXiURL_Base() { FIndexNom = DeclarerIndex(true, {"Nom"}); }
  TIndexComparaison<TypeURL>* FIndexNom;
};
class TXiURL : public TXiURL_Base {};

// --- URLs of a programme content
struct TypeRelationURLProgrammeContenu {
  uint32_t Ident = 0;
  uint32_t NumeroProgrammeContenu = 0;
  uint32_t NumeroURL = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationURLProgrammeContenu, (), (Ident, NumeroProgrammeContenu, NumeroURL))

class TXiRelationURLProgrammeContenu_Base : public TXiClientServeur<TypeRelationURLProgrammeContenu> {
 public:
  TXiRelationURLProgrammeContenu_Base(TXiProgrammeContenu* contenus, TXiURL* urls);
  void DeclarerReferencements() override;

  uint32_t GetRelation(uint32_t contenu, uint32_t url);
  // The URLs of the content's links, by URL number.
  std::vector<uint32_t> GetURLsProgrammeContenu(uint32_t contenu);

  TXiProgrammeContenu* FContenus;
  TXiURL* FURLs;
  TIndexComparaison<TypeRelationURLProgrammeContenu>* FIndexContenuURL;  // unique
  TIndexComparaison<TypeRelationURLProgrammeContenu>* FIndexURL;
};
class TXiRelationURLProgrammeContenu : public TXiRelationURLProgrammeContenu_Base {
 public:
  using TXiRelationURLProgrammeContenu_Base::TXiRelationURLProgrammeContenu_Base;
};

}  // namespace kc
