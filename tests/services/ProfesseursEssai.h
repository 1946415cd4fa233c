#pragma once
// The teacher, teacher-status and TD services on the resource fixture's root
// (tests/services/RessourcesEssai.h), in place of its teacher recorder: the
// rights refused are the fixture's; the authentication recorder creates and
// deletes its records, journalling "Authentifiant.Creer" and
// "Authentifiant.Supprimer".
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/Professeurs.h"
#include "services/ServiceProfesseur.h"
#include "services/ServiceStatutProfesseur.h"
#include "services/ServiceTD.h"
#include "tests/services/RessourcesEssai.h"

namespace kc::essai_services {

class TServiceProfesseurEssai : public TServiceProfesseur {
 public:
  using TServiceProfesseur::TServiceProfesseur;
  TypeDroitsRefuses* Refuses = nullptr;
  bool CoutHoraireRefuse = false;

  // The subjects given to AjouterMatiere (resource, subject), the refused
  // ones raising "matière refusée".
  void AjouterMatiere(uint32_t r, uint32_t m, TypeGenreRessource g, uint32_t& cree, uint32_t perso) override {
    Matieres.push_back({r, m});
    EXPECT_EQ(g, TypeGenreRessource::Professeur);
    EXPECT_EQ(perso, 0u);
    if (MatieresRefusees.count(m)) throw Exception("matière refusée");
    cree = 0;
  }
  // The teachers whose change of status raises "statut refusé".
  void ModifierStatut(uint32_t r, uint32_t statut, bool hebdo) override {
    if (StatutsRefuses.count(r)) throw Exception("statut refusé");
    TServiceProfesseur::ModifierStatut(r, statut, hebdo);
  }
  std::vector<std::pair<uint32_t, uint32_t>> Matieres;
  std::set<uint32_t> MatieresRefusees;
  std::set<uint32_t> StatutsRefuses;

 protected:
  bool PossedeDroit(TypeDroitRessource d) override { return !Refuses || !Refuses->count(d); }
  bool PossedeDroitCoutHoraire() override { return !CoutHoraireRefuse; }
};

class TServiceStatutProfesseurEssai : public TServiceStatutProfesseur {
 public:
  using TServiceStatutProfesseur::TServiceStatutProfesseur;
  TypeDroitsRefuses* Refuses = nullptr;

 protected:
  bool PossedeDroit() override { return !Refuses || !Refuses->count(TypeDroitRessource::ModifierProf); }
};

class TServiceTDEssai : public TServiceTD {
 public:
  using TServiceTD::TServiceTD;
  TypeDroitsRefuses* Refuses = nullptr;

 protected:
  bool PossedeDroit(TypeDroitRessource d) override { return !Refuses || !Refuses->count(d); }
};

class Professeurs : public Ressources {
 protected:
  Professeurs() { ProfesseurEnregistre = false; }
  void SetUp() override {
    Ressources::SetUp();
    ImplProf = Service<TServiceProfesseurEssai>();
    ImplProf->Refuses = &Refuses;
    ImplStatuts = Service<TServiceStatutProfesseurEssai>();
    ImplStatuts->Refuses = &Refuses;
    ImplTD = Service<TServiceTDEssai>();
    ImplTD->Refuses = &Refuses;
    Prof = Liste.GetService<IServiceProfesseur>();
    Statuts = Liste.GetService<IServiceStatutProfesseur>();
    TDs = Liste.GetService<IServiceTD>();
    ASSERT_TRUE(Prof && Statuts && TDs);
    Auth->Comportements["Supprimer"] = [this](const TAppel& a) {
      Journal.push_back("Authentifiant.Supprimer");
      Racine->XiAuthentifiant()->SupprimerArticle(a.Valeur<uint32_t>("ANumeroAuthentifiant"));
    };
  }
  void TearDown() override {
    Prof = nullptr;
    Statuts = nullptr;
    TDs = nullptr;
    Ressources::TearDown();
  }

  // A status written through its table.
  uint32_t Statut(const std::string& nom, int32_t quotite, int32_t t1, int32_t t3, int32_t t2Forfait = 0,
                  bool defaut = false) {
    TypeStatutProfesseur s;
    Racine->XiStatutProfesseur()->InitialiserArticle(s);
    s.Nom = nom;
    s.Quotite = quotite;
    s.T1 = t1;
    s.T3 = t3;
    s.T2Forfait = t2Forfait;
    s.Defaut = defaut;
    return Racine->XiStatutProfesseur()->Creer(s);
  }
  // A teacher made by the service, then given the status (when not 0) and
  // the service through the table.
  uint32_t Enseignant(const std::string& nom, uint32_t statut = 0, int32_t service = 0) {
    uint32_t n = 0;
    Prof->Creer("", nom, "", 0, n);
    EXPECT_NE(n, 0u);
    TypeRessource r = R(n);
    if (statut != 0) r.NumeroStatut = statut;
    r.QuotiteService = service;
    Racine->XiRessource()->Modifier(n, r);
    return n;
  }
  // The teacher's weekly-quota record (null when none).
  const TypeQuotitesProfesseur* Quotites(uint32_t professeur) {
    return Racine->XiQuotitesProfesseur()->Donnees(Racine->XiQuotitesProfesseur()->GetQuotitesProfesseur(professeur));
  }
  // The weeks 1 to 52 of the teacher's record, all 0 without one.
  std::vector<int32_t> Semaines(uint32_t professeur) {
    const TypeQuotitesProfesseur* q = Quotites(professeur);
    if (!q) return std::vector<int32_t>(52, 0);
    return {q->Quotites.FValeurs.begin(), q->Quotites.FValeurs.end()};
  }
  // 52 values: `dans` on weeks [premiere, derniere], `hors` elsewhere.
  static std::vector<int32_t> Valeurs(int premiere, int derniere, int32_t dans, int32_t hors = 0) {
    std::vector<int32_t> v(52, hors);
    for (int w = premiere; w <= derniere; ++w) v[w - 1] = dans;
    return v;
  }
  // "inexistant" for a missing article, else the refusal's message ("" when
  // nothing is raised).
  template <class F>
  static std::string Issue(F&& appel) {
    return essai_services::Issue(std::forward<F>(appel));
  }
  void ActiverCFA(bool actif) { Racine->ParametresConfiguration()->SetCFAActive(actif); }

  TServiceProfesseurEssai* ImplProf = nullptr;
  TServiceStatutProfesseurEssai* ImplStatuts = nullptr;
  TServiceTDEssai* ImplTD = nullptr;
  Intf<IServiceProfesseur> Prof;
  Intf<IServiceStatutProfesseur> Statuts;
  Intf<IServiceTD> TDs;
};

inline constexpr const char* kDroits = "Droits insuffisants";
inline constexpr const char* kContexte = "Contexte d'appel incorrect";

}  // namespace kc::essai_services
