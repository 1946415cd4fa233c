#pragma once
// The resource and room services on a root with real transactions, whose
// list also holds recording services for everything they call outside
// (authentication, families, curricula, teachers, partitions, history, staff,
// groups), registered by a unit of their own so that the tests need not
// include the interfaces beside the data model. Each recorded call is journalled as "Service.Operation"; the
// authentication and partition recorders also create their records, as the
// real services would. The rights of the current user are the fixture's.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/DisponibilitesRessources.h"
#include "model/Partitions.h"
#include "model/PublicationSurInternet.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceRessource.h"
#include "services/ServiceSalle.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services {

using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

// The rights the fixture refuses.
using TypeDroitsRefuses = std::set<TypeDroitRessource>;

// The shared operations, recording the two that the creations call
// virtually (the service's own ones run when Reels is set).
class TServiceRessourceEssai : public TServiceRessource {
 public:
  using TServiceRessource::TServiceRessource;

  struct TLiens {
    std::vector<uint32_t> Autres;
    uint32_t Ressource;
    TypeOptionOperationTableau Option;
  };
  struct TMatiere {
    uint32_t Ressource, Matiere;
    TypeGenreRessource Genre;
    uint32_t Perso;
  };
  Intf<IResultat> AjouterLiensAvecTableau(std::span<const uint32_t> t, uint32_t n, int32_t& nb,
                                          TypeOptionOperationTableau o) override {
    if (Reels) return TServiceRessource::AjouterLiensAvecTableau(t, n, nb, o);
    Liens.push_back({{t.begin(), t.end()}, n, o});
    nb = static_cast<int32_t>(t.size());
    return nullptr;
  }
  void AjouterMatiere(uint32_t r, uint32_t m, TypeGenreRessource g, uint32_t& cree, uint32_t perso) override {
    if (Reels) return TServiceRessource::AjouterMatiere(r, m, g, cree, perso);
    Matieres.push_back({r, m, g, perso});
    cree = 0;
  }

  std::vector<TLiens> Liens;
  std::vector<TMatiere> Matieres;
  bool Reels = false;
  TypeDroitsRefuses* Refuses = nullptr;

 protected:
  bool PossedeDroit(TypeDroitRessource d) override { return !Refuses || !Refuses->count(d); }
};

class TServiceSalleEssai : public TServiceSalle {
 public:
  using TServiceSalle::TServiceSalle;
  TypeDroitsRefuses* Refuses = nullptr;

 protected:
  bool PossedeDroit(TypeDroitRessource d) override { return !Refuses || !Refuses->count(d); }
};

class Ressources : public RacineDesServices {
 protected:
  // The services, and the recorders in the root's list
  // (tests/services/RessourcesEssai.cpp).
  void SetUp() override;
  void TearDown() override {
    S = nullptr;
    Salles = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  uint32_t Creer(TypeGenreRessource genre, const std::string& nom, uint32_t partition = 0,
                 const std::string& code = "", bool relationsTD = false) {
    uint32_t n = 0;
    S->CreerRessource(genre, code, nom, "", 0x123456, partition, relationsTD, 25, 18, false, n);
    return n;
  }
  uint32_t CreerPartition(uint32_t classe, const std::string& nom) {
    TypePartition p;
    Racine->XiPartition()->InitialiserArticle(p);
    p.NumeroClasse = classe;
    p.Nom = nom;
    return Racine->XiPartition()->Creer(p);
  }
  // A class and its default partition.
  uint32_t Classe(const std::string& nom, uint32_t& partitionDefaut) {
    const uint32_t c = Creer(TypeGenreRessource::Classe, nom, 0, "C" + nom);
    partitionDefaut = Racine->XiPartition()->FIndexClasseNom->ListeNumerosDe(&TypePartition::NumeroClasse, c).at(0);
    return c;
  }
  const TypeRessource& R(uint32_t n) { return *Racine->XiRessource()->Donnees(n); }
  // How many records the tables a creation writes hold.
  std::vector<int64_t> Empreinte() {
    return {static_cast<int64_t>(Racine->XiRessource()->GetNbArticles()),
            static_cast<int64_t>(Racine->XiRelationRessources()->GetNbArticles()),
            static_cast<int64_t>(Racine->XiRelationRessourcePartition()->GetNbArticles()),
            static_cast<int64_t>(Racine->XiDisponibiliteRessource()->GetNbArticles()),
            static_cast<int64_t>(Racine->XiAuthentifiant()->GetNbArticles()),
            static_cast<int64_t>(Racine->XiPartition()->GetNbArticles())};
  }
  // The message of the refusal `appel` raises ("" when it raises nothing).
  template <class F>
  std::string Refus(F&& appel) {
    try {
      appel();
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) { return ResultatTableau(r); }

  TypeDroitsRefuses Refuses;
  // False: no recorder of the teacher service (a fixture that registers the
  // real one sets it before SetUp).
  bool ProfesseurEnregistre = true;
  TServiceRessourceEssai* Impl = nullptr;
  TServiceSalleEssai* ImplSalle = nullptr;
  Intf<IServiceRessource> S;
  Intf<IServiceSalle> Salles;
  std::vector<std::string> Journal;
  TServiceEnregistreur *Auth = nullptr, *Partition = nullptr, *Famille = nullptr, *Cursus = nullptr,
                       *Professeur = nullptr, *Groupe = nullptr, *Personnel = nullptr, *Modules = nullptr,
                       *Historiques = nullptr;
};

}  // namespace kc::essai_services
