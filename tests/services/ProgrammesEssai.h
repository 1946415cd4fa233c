/*
 * Gives the tests a fixture whose helpers create resources, programmes, contents, URLs and
 * documents and return their article numbers for the next calls. Resources and URLs are written
 * straight to their tables, while programmes, contents and documents go through the service
 * interfaces. SetUp puts the proxy list on the root, registers the store and the services, then
 * fetches the interfaces from that list. The tests then read the results back from the tables.
 */
#pragma once
// The programme, programme-content and attached-document services on a
// root whose list holds them with a recording external-file store
// (tests/services/FichiersExternesEssai.h). The right to change teachers is
// the fixture's (`Refuse`); a resource is protected against the current
// user when it is a protected room (the tests have no connected user).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Programmes.h"
#include "model/RelationsMatieres.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceDocumentJoint.h"
#include "services/ServiceProgramme.h"
#include "tests/services/FichiersExternesEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services {

// S must declare a virtual PossedeDroit() without parameters, or the override does not compile.
template <class S>
class TAvecDroitProf : public S {
 public:
  using S::S;
  // Borrowed and read at each check, so a test can change the answer between two calls. Null or a
  // false target grants the right; a true target refuses it.
  const bool* Refuse = nullptr;

 protected:
  bool PossedeDroit() override { return !Refuse || !*Refuse; }
};

class Programmes : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Fichiers = Nouveau<TFichiersExternesEssai>(&Liste, Racine.get());
    // The reference kept in Gardes covers the raw pointer Fichiers, which is usable until the base
    // TearDown clears the guards.
    Gardes.emplace_back(Fichiers->AsIInterface());
    Service<TServiceDocumentJoint>();
    // Both services point to the same flag, so one assignment in a test refuses the right to both.
    Service<TAvecDroitProf<TServiceProgramme>>()->Refuse = &Refuse;
    Service<TAvecDroitProf<TServiceProgrammeContenu>>()->Refuse = &Refuse;
    Documents = Liste.GetService<IServiceDocumentJoint>();
    DocumentsServeur = Liste.GetService<IServiceDocumentJointServeur>();
    Progs = Liste.GetService<IServiceProgramme>();
    Contenus = Liste.GetService<IServiceProgrammeContenu>();
    ASSERT_TRUE(Documents && DocumentsServeur && Progs && Contenus);
  }
  void TearDown() override {
    // The interfaces are dropped before the base TearDown empties the list and the guards behind
    // them.
    Documents = nullptr;
    DocumentsServeur = nullptr;
    Progs = nullptr;
    Contenus = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  // A resource written through its table.
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom, bool protegee = false) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    if (protegee) r.Protection = TypeProtectionAcces::AccesProtege;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Prof(const std::string& nom) { return Ressource(TypeGenreRessource::Professeur, nom); }
  uint32_t SalleProtegee(const std::string& nom) { return Ressource(TypeGenreRessource::Salle, nom, true); }
  uint32_t Programme(uint32_t ressource, const std::string& nom) {
    uint32_t n = 0;
    Progs->Creer(ressource, nom, n);
    // A failed creation is recorded but does not stop the test: the caller receives 0 and goes on
    // with it.
    EXPECT_NE(n, 0u);
    return n;
  }
  uint32_t Contenu(uint32_t programme, const std::string& nom) {
    uint32_t n = 0;
    Contenus->Creer(programme, nom, n);
    EXPECT_NE(n, 0u);
    return n;
  }
  uint32_t URL(const std::string& nom) {
    TypeURL u;
    Racine->XiURL()->InitialiserArticle(u);
    u.Nom = nom;
    return Racine->XiURL()->Creer(u);
  }
  uint32_t Document(uint32_t ressource, const std::string& nom, uint32_t contenu = 0) {
    auto flux = Flux("contenu de " + nom);
    uint32_t n = 0;
    // The stream stays owned by the local variable; the service gets a raw pointer that is valid
    // for the call.
    Documents->Creer(ressource, nom, "C:\\cours\\" + nom, flux.get(), contenu, n);
    EXPECT_NE(n, 0u);
    return n;
  }
  static TPossede<TFluxSerialisable> Flux(const std::string& texte) {
    TPossede<TFluxSerialisable> f(Nouveau<TFluxSerialisable>(false));
    f->WriteBuffer(texte.data(), static_cast<int64_t>(texte.size()));
    return f;
  }
  // The number must name an existing content, as the result is dereferenced directly.
  const TypeProgrammeContenu& C(uint32_t n) { return *Racine->XiProgrammeContenu()->Donnees(n); }
  const TypeProgramme& P(uint32_t n) { return *Racine->XiProgramme()->Donnees(n); }
  // The contents of the programme by order: (name, order).
  std::vector<std::pair<std::string, int32_t>> Ordres(uint32_t programme) {
    std::vector<std::pair<std::string, int32_t>> r;
    for (uint32_t n : Racine->XiProgrammeContenu()->GetContenusDuProgramme(programme))
      r.emplace_back(C(n).Nom, C(n).NoOrdre);
    return r;
  }
  std::vector<uint32_t> DocumentsDe(uint32_t contenu) {
    return Racine->XiRelationDocumentJoint()->GetDocumentsDuContenu(contenu);
  }
  std::vector<uint32_t> URLsDe(uint32_t contenu) {
    return Racine->XiRelationURLProgrammeContenu()->GetURLsProgrammeContenu(contenu);
  }
  template <class F>
  static std::string Issue(F&& appel) {
    // The namespace is needed: an unqualified Issue would find this member first and call itself
    // without end.
    return essai_services::Issue(std::forward<F>(appel));
  }
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) { return ResultatTableau(r); }

  bool Refuse = false;
  TFichiersExternesEssai* Fichiers = nullptr;
  Intf<IServiceDocumentJoint> Documents;
  Intf<IServiceDocumentJointServeur> DocumentsServeur;
  Intf<IServiceProgramme> Progs;
  Intf<IServiceProgrammeContenu> Contenus;
};

}  // namespace kc::essai_services
