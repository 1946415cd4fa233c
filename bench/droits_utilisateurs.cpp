// The rights of the connected user, asked through an accessor
// (PeutModifierCours) over a users base of 5,000 users, 300 groups and
// 20,000 assignments on four data servers, the connected user changing at
// every call; beside a plain anchor doing the same look-ups by hand over
// std::unordered_map (user by ident, assignment by user and server, group by
// number, its bytes masked and the one bit read). An iteration asks once for
// each of the 5,000 users; both sides must give the same answers.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/parametres/ParametresConnexion.h"
#include "bench/Ratios.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

namespace {
namespace banc_droits_utilisateurs {

using namespace kc;

constexpr int kUtilisateurs = 5000;
constexpr int kGroupes = 300;
constexpr int kServeurs = 4;  // 5,000 users on each: 20,000 assignments

class TConnecte : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 0; }
  uint32_t GetIdentUtilisateur() override { return Ident; }
  uint32_t Ident = 0;
};

std::vector<uint8_t> Droits(int g) {
  TypeEnsembleDroits s = MasqueDroitsAdministration();
  if (g % 2) s.Exclure(26);  // half the groups may not modify courses
  return OctetsDroits(s);
}

struct TJeu {
  TJeu() {
    TBaseXiUTI& x = G.Xi();
    for (int s = 0; s < kServeurs; ++s) {
      TypeServeurDonnees r;
      x.XiServeurDonnees()->InitialiserArticle(r);
      r.NomSysteme = "Planning " + std::to_string(s);
      r.GUID = NouveauGUID().ToString();
      Serveurs.push_back(x.XiServeurDonnees()->Creer(r));
    }
    for (int g = 0; g < kGroupes; ++g) {
      TypeGroupeUtilisateurs r;
      x.XiGroupeUtilisateurs()->InitialiserArticle(r);
      r.Nom = "Groupe " + std::to_string(g);
      r.Autorisations = g % 3 ? TypeGenreAutorisation::GA_Modif : TypeGenreAutorisation::GA_Consult;
      r.Droits[TypeGenreClientMetier::GCM_VESPRA] = Droits(g);
      Groupes.push_back(x.XiGroupeUtilisateurs()->Creer(r));
    }
    for (int u = 0; u < kUtilisateurs; ++u) {
      TypeUtilisateur r;
      x.XiUtilisateur()->InitialiserArticle(r);
      r.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
      r.Nom = "u" + std::to_string(u);  // names are unique
      r.LoginUtilisateur.SetValeurEnClair(r.Nom);
      const uint32_t n = x.XiUtilisateur()->Creer(r);
      Idents.push_back(x.XiUtilisateur()->IdentDeNumero(n));
      for (int s = 0; s < kServeurs; ++s) {
        TypeAffectationUtilisateur a{0, Serveurs[s], Groupes[(u * 7 + s) % kGroupes], n, false};
        x.XiAffectationUtilisateur()->Creer(a);
      }
    }

    // The anchor's maps, from the same tables.
    for (uint32_t n : x.XiUtilisateur()->GetNumerosArticles()) {
      const TypeUtilisateur* u = x.XiUtilisateur()->Donnees(n);
      AncreUtilisateurs[u->Ident] = {n, u->GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur};
    }
    for (uint32_t n : x.XiAffectationUtilisateur()->GetNumerosArticles()) {
      const TypeAffectationUtilisateur* a = x.XiAffectationUtilisateur()->Donnees(n);
      AncreAffectations[Cle(a->NumeroUtilisateur, a->NumeroServeurDonnees)] = a->NumeroGroupeUtilisateurs;
    }
    for (uint32_t n : x.XiGroupeUtilisateurs()->GetNumerosArticles()) {
      const TypeGroupeUtilisateurs* g = x.XiGroupeUtilisateurs()->Donnees(n);
      AncreGroupes[n] = {g->Autorisations, g->Droits[TypeGenreClientMetier::GCM_VESPRA]};
    }
    for (uint32_t n : x.XiServeurDonnees()->GetNumerosArticles())
      AncreServeurs[x.XiServeurDonnees()->Donnees(n)->Ident] = n;
  }
  static uint64_t Cle(uint32_t utilisateur, uint32_t serveur) { return (uint64_t{utilisateur} << 32) | serveur; }

  essai_uti::TGestionEssai G{"", ""};
  Intf<TConnecte> Connecte{Nouveau<TConnecte>()};
  std::vector<uint32_t> Serveurs, Groupes, Idents;

  struct TUtilisateurAncre {
    uint32_t Numero;
    bool Super;
  };
  struct TGroupeAncre {
    TypeGenreAutorisation Autorisations;
    std::vector<uint8_t> Droits;
  };
  std::unordered_map<uint32_t, TUtilisateurAncre> AncreUtilisateurs;
  std::unordered_map<uint64_t, uint32_t> AncreAffectations;
  std::unordered_map<uint32_t, TGroupeAncre> AncreGroupes;
  std::unordered_map<uint32_t, uint32_t> AncreServeurs;
};

TJeu& Jeu() {
  static TJeu j;
  return j;
}

// The users base, the connected user and the current data server, the
// process's while a measure runs only: the other benchmarks of the program
// run without them.
struct TInscription {
  explicit TInscription(TJeu& j) {
    InscrireGestionBaseUtilisateurs(j.G.Gestion);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionUtilisateurConnecte::IID,
        Intf<IInterface>(static_cast<IGestionUtilisateurConnecte*>(j.Connecte.get())));
    SetIdentServeurDonneesCourant(j.G.Xi().XiServeurDonnees()->IdentDeNumero(j.Serveurs[2]));
  }
  ~TInscription() {
    SetIdentServeurDonneesCourant(0);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    DesinscrireGestionBaseUtilisateurs();
  }
};

// The nanoseconds of one call (an iteration asks for every user), and the
// answers of the last pass checked.
void Verifier(benchmark::State& state, const std::vector<uint8_t>& reponses) {
  state.counters["ns_par_appel"] = benchmark::Counter(static_cast<double>(reponses.size()) * 1e-9,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  bench::VerifierResultat(state, "droits", reponses);
}

void BM_AccesseurDroits(benchmark::State& state) {
  TJeu& j = Jeu();
  TInscription inscription(j);
  std::vector<uint8_t> reponses(j.Idents.size());
  for (auto _ : state) {
    for (size_t i = 0; i < j.Idents.size(); ++i) {
      j.Connecte->Ident = j.Idents[i];
      reponses[i] = PeutModifierCours();
    }
    benchmark::DoNotOptimize(reponses.data());
  }
  Verifier(state, reponses);
}
BENCHMARK(BM_AccesseurDroits);

// The same look-ups by hand: the user, the current server, the assignment,
// the group, its stored bytes under the mask of its kind, element 26.
void BM_AncreDroits(benchmark::State& state) {
  TJeu& j = Jeu();
  TInscription inscription(j);
  const auto& admin = MasqueDroitsAdministration().Octets();
  const auto& consult = MasqueDroitsConsultation().Octets();
  std::vector<uint8_t> reponses(j.Idents.size());
  for (auto _ : state) {
    for (size_t i = 0; i < j.Idents.size(); ++i) {
      const uint32_t ident = j.Idents[i];
      const auto u = j.AncreUtilisateurs.find(ident);
      const uint32_t serveur = j.AncreServeurs.find(GetIdentServeurDonneesCourant())->second;
      const auto a = j.AncreAffectations.find(TJeu::Cle(u->second.Numero, serveur));
      const auto& g = j.AncreGroupes.find(a->second)->second;
      const auto& masque = g.Autorisations == TypeGenreAutorisation::GA_Consult ? consult : admin;
      const uint8_t octet = g.Droits.size() > 3 ? g.Droits[3] & masque[3] : 0;
      reponses[i] = (octet >> 2) & 1;
    }
    benchmark::DoNotOptimize(reponses.data());
  }
  Verifier(state, reponses);
}
BENCHMARK(BM_AncreDroits);

}  // namespace banc_droits_utilisateurs
}  // namespace

KC_BENCHMARK_RATIOS({{"BM_AccesseurDroits", "BM_AncreDroits"}})
