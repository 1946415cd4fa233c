// The synchronisation of a base's copies with the users base
// (SynchroniserGeneral) over 5,000 users in 50 groups, all assigned on the
// current data server and already in line: the service compares (as in a
// copy working for a data server) and journals nothing; beside a plain loop
// comparing the same fields over std::unordered_map (group copy by original,
// user copy by original, staff record by copy). Both must find no
// difference.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bench/Ratios.h"
#include "clientserver/orders/ProxiesServices.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/Administres.h"
#include "model/BaseXiKC.h"
#include "model/Personnels.h"
#include "services/ServiceAdministreUtilisateur.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/model/JournauxEssai.h"

namespace {
namespace banc_synchronisation_utilisateurs {

using namespace kc;

constexpr int kUtilisateurs = 5000;
constexpr int kGroupes = 50;

class TAdministreBanc : public TServiceAdministreUtilisateur {
 public:
  using TServiceAdministreUtilisateur::TServiceAdministreUtilisateur;
  bool Comparer = false;

 protected:
  bool CopieDUnServeur() override { return Comparer; }
};

struct TJeu {
  TJeu() {
    auto& ub = Utilisateurs.Recherche();
    std::vector<uint32_t> groupes;
    for (int g = 0; g < kGroupes; ++g) {
      TypeGroupeUtilisateurs r;
      ub.FGroupes->InitialiserArticle(r);
      r.Nom = "Groupe " + std::to_string(g);
      groupes.push_back(ub.FGroupes->Creer(r));
    }
    for (int u = 0; u < kUtilisateurs; ++u) {
      TypeUtilisateur r;
      ub.FUtilisateurs->InitialiserArticle(r);
      r.Nom = "Nom" + std::to_string(u);
      r.Prenom = "Prénom" + std::to_string(u % 97);
      r.LoginUtilisateur.SetValeurEnClair("u" + std::to_string(u));
      const uint32_t n = ub.FUtilisateurs->Creer(r);
      TypeAffectationUtilisateur a{0, ub.FServeur, groupes[u % kGroupes], n, false};
      ub.FAffectations->Creer(a);
    }
    Service = Nouveau<TAdministreBanc>(&Liste, nullptr, Racine.get());
    Garde = Intf<IInterface>(Service->AsIInterface());
    // Brought in line once, writing.
    Service->SynchroniserGeneral(TypeVersion{12, 0});
    Service->Comparer = true;
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       Intf<IInterface>(Journaux->AsIInterface()));

    // The anchor's maps, from the same tables.
    for (uint32_t g : ub.FGroupes->GetNumerosArticles()) AncreGroupes.push_back({g, ub.FGroupes->Donnees(g)->Nom});
    for (uint32_t u : ub.FUtilisateurs->GetNumerosArticles()) {
      const TypeUtilisateur* r = ub.FUtilisateurs->Donnees(u);
      AncreUtilisateurs.push_back({u, r->Nom, r->Prenom});
    }
    for (uint32_t a : ub.FAffectations->GetNumerosArticles()) {
      const TypeAffectationUtilisateur* r = ub.FAffectations->Donnees(a);
      if (r->NumeroServeurDonnees == ub.FServeur) GroupeDe[r->NumeroUtilisateur] = r->NumeroGroupeUtilisateurs;
    }
    TXiCopieGroupeUtilisateur* cg = Racine->XiCopieGroupeUtilisateur();
    for (uint32_t n : cg->GetNumerosArticles()) CopiesGroupes[cg->Donnees(n)->NoOriginal] = {n, cg->Donnees(n)->Nom};
    TXiCopieUtilisateur* cu = Racine->XiCopieUtilisateur();
    for (uint32_t n : cu->GetNumerosArticles()) {
      const TypeCopieUtilisateur* c = cu->Donnees(n);
      Copies[c->NoOriginal] = {n, c->Nom, c->Prenom, c->NoCopieGroupe};
    }
    for (uint32_t n : Racine->XiPersonnel()->GetNumerosArticles())
      Personnels.insert(Racine->XiPersonnel()->Donnees(n)->NoTableExterne);
  }
  ~TJeu() { TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID); }

  ::essai::TBaseUtilisateursInstallee Utilisateurs;
  TPossede<TBaseXiKC> Racine{TBaseXiKC::Creer(0, nullptr)};
  TListeProxiesServicesInvocables Liste;
  TAdministreBanc* Service = nullptr;
  Intf<IInterface> Garde;
  Intf<::essai::TJournauxEssai> Journaux{Nouveau<::essai::TJournauxEssai>()};

  struct TGroupe {
    uint32_t Numero;
    std::string Nom;
  };
  struct TUtilisateur {
    uint32_t Numero;
    std::string Nom, Prenom;
  };
  struct TCopie {
    uint32_t Numero;
    std::string Nom, Prenom;
    uint32_t Groupe;
  };
  std::vector<TGroupe> AncreGroupes;
  std::vector<TUtilisateur> AncreUtilisateurs;
  std::unordered_map<uint32_t, uint32_t> GroupeDe;
  std::unordered_map<uint32_t, TGroupe> CopiesGroupes;
  std::unordered_map<uint32_t, TCopie> Copies;
  std::unordered_set<uint32_t> Personnels;
};

TJeu& Jeu() {
  static TJeu j;
  return j;
}

void BM_SynchroniserGeneral(benchmark::State& state) {
  TJeu& j = Jeu();
  for (auto _ : state) {
    j.Journaux->FEntrees.clear();
    j.Service->SynchroniserGeneral(TypeVersion{12, 0});
    benchmark::DoNotOptimize(j.Journaux->FEntrees.size());
  }
  // No line: nothing differs.
  bench::VerifierResultat(state, "differences", static_cast<uint32_t>(j.Journaux->FEntrees.size()));
}
BENCHMARK(BM_SynchroniserGeneral);

// The same comparisons by hand: each group's copy by original and name;
// each user's copy by original, names and group copy; each user copy with a
// group has its staff record.
void BM_AncreSynchronisation(benchmark::State& state) {
  TJeu& j = Jeu();
  uint32_t differences = 0;
  for (auto _ : state) {
    differences = 0;
    for (const auto& g : j.AncreGroupes) {
      const auto c = j.CopiesGroupes.find(g.Numero);
      if (c == j.CopiesGroupes.end() || c->second.Nom != g.Nom) ++differences;
    }
    for (const auto& u : j.AncreUtilisateurs) {
      const auto a = j.GroupeDe.find(u.Numero);
      const uint32_t groupe = a == j.GroupeDe.end() ? 0 : j.CopiesGroupes.find(a->second)->second.Numero;
      const auto c = j.Copies.find(u.Numero);
      if (c == j.Copies.end()) {
        ++differences;
        continue;
      }
      if (c->second.Nom != u.Nom || c->second.Prenom != u.Prenom || c->second.Groupe != groupe) ++differences;
      if (groupe != 0 && !j.Personnels.count(c->second.Numero)) ++differences;
    }
    benchmark::DoNotOptimize(differences);
  }
  bench::VerifierResultat(state, "differences", differences);
}
BENCHMARK(BM_AncreSynchronisation);

}  // namespace banc_synchronisation_utilisateurs
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_SynchroniserGeneral", "BM_AncreSynchronisation"}})
