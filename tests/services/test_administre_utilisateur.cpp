// The synchronisations of a base's copies with the users base, on a root
// with real transactions and a users base registered in the process: groups
// renamed, deleted and adopted again, users matched by login (base files
// before 8) or by name, the staff records of users who have a group on the
// current data server (never the guest), copies never deleted, and the copy
// of a data server's base that compares without writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/Administres.h"
#include "model/Personnels.h"
#include "model/services/Personnel_idl.h"
#include "services/ServiceAdministreUtilisateur.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_administre_utilisateur {

using namespace kc;
using essai_services::RacineDesServices;

namespace {

// The service, comparing only when `Comparer` is set.
class TAdministreEssai : public TServiceAdministreUtilisateur {
 public:
  using TServiceAdministreUtilisateur::TServiceAdministreUtilisateur;
  bool Comparer = false;

 protected:
  bool CopieDUnServeur() override { return Comparer; }
};

class AdministreUtilisateur : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Impl = Service<TAdministreEssai>();
    S = Liste.GetService<IServiceAdministreUtilisateur>();
    ASSERT_TRUE(S);
    // The staff service deletes the record and records the call.
    auto& personnel = essai_traitements::InscrireEnregistreur<IServicePersonnel>(Liste, Gardes);
    personnel.Comportements["Supprimer"] = [this](const essai_traitements::TAppel& a) {
      const uint32_t n = a.Valeur<uint32_t>("ANumeroPersonnel");
      PersonnelsSupprimes.push_back(n);
      Racine->XiPersonnel()->SupprimerArticle(n);
    };
    Utilisateurs.emplace();
  }
  void TearDown() override {
    S = nullptr;
    Utilisateurs.reset();
    RacineDesServices::TearDown();
  }
  essai::TRechercheBaseUtilisateursEssai& UB() { return Utilisateurs->Recherche(); }
  uint32_t Utilisateur(const std::string& nom, const std::string& prenom, const std::string& login) {
    TypeUtilisateur u;
    UB().FUtilisateurs->InitialiserArticle(u);
    u.Nom = nom;
    u.Prenom = prenom;
    u.LoginUtilisateur.SetValeurEnClair(login);
    return UB().FUtilisateurs->Creer(u);
  }
  uint32_t Groupe(const std::string& nom) {
    TypeGroupeUtilisateurs g;
    UB().FGroupes->InitialiserArticle(g);
    g.Nom = nom;
    return UB().FGroupes->Creer(g);
  }
  // Assigned to the group on the current data server (1), or on another (2).
  uint32_t Affecter(uint32_t u, uint32_t g, uint32_t serveur = 1) {
    TypeAffectationUtilisateur a{0, serveur, g, u, false};
    return UB().FAffectations->Creer(a);
  }
  uint32_t CopieGroupe(const std::string& nom, uint32_t original) {
    TypeCopieGroupeUtilisateur c;
    Racine->XiCopieGroupeUtilisateur()->InitialiserArticle(c);
    c.Nom = nom;
    c.NoOriginal = original;
    return Racine->XiCopieGroupeUtilisateur()->Creer(c);
  }
  uint32_t Copie(const std::string& nom, const std::string& prenom, uint32_t original = 0, uint32_t groupe = 0) {
    TypeCopieUtilisateur c;
    Racine->XiCopieUtilisateur()->InitialiserArticle(c);
    c.Nom = nom;
    c.Prenom = prenom;
    c.NoOriginal = original;
    c.NoCopieGroupe = groupe;
    return Racine->XiCopieUtilisateur()->Creer(c);
  }
  const TypeCopieUtilisateur& C(uint32_t n) { return *Racine->XiCopieUtilisateur()->Donnees(n); }
  const TypeCopieGroupeUtilisateur& G(uint32_t n) { return *Racine->XiCopieGroupeUtilisateur()->Donnees(n); }
  uint32_t PersonnelDe(uint32_t copie) {
    return Racine->XiPersonnel()->GetPersonnelDeTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, copie);
  }
  // Every copy as text, for comparisons of whole tables.
  std::vector<std::string> Etat() {
    std::vector<std::string> e;
    for (uint32_t n : Racine->XiCopieGroupeUtilisateur()->GetNumerosArticles())
      e.push_back("G" + std::to_string(n) + " " + G(n).Nom + " " + std::to_string(G(n).NoOriginal));
    for (uint32_t n : Racine->XiCopieUtilisateur()->GetNumerosArticles())
      e.push_back("U" + std::to_string(n) + " " + C(n).Nom + "/" + C(n).Prenom + " " + std::to_string(C(n).NoOriginal) +
                  " " + std::to_string(C(n).NoCopieGroupe));
    for (uint32_t n : Racine->XiPersonnel()->GetNumerosArticles())
      e.push_back("P" + std::to_string(n) + " " + std::to_string(Racine->XiPersonnel()->Donnees(n)->NoTableExterne));
    return e;
  }

  std::optional<essai::TBaseUtilisateursInstallee> Utilisateurs;
  TAdministreEssai* Impl = nullptr;
  Intf<IServiceAdministreUtilisateur> S;
  std::vector<uint32_t> PersonnelsSupprimes;
};

const TypeVersion kVersion7{7, 5, 0, 0};
const TypeVersion kVersion8{8, 0, 0, 0};

}  // namespace

// A renamed group passes its name to its copy; a deleted group leaves its
// copy without original; a new group of that name adopts the copy again.
TEST_F(AdministreUtilisateur, GroupesRenommesSupprimesPuisAdoptes) {
  const uint32_t a = Groupe("Direction"), b = Groupe("Scolarité");
  S->SynchroniserCopieGroupeUtilisateur();
  const uint32_t ca = Racine->XiCopieGroupeUtilisateur()->GetCopieDeGroupe(a);
  const uint32_t cb = Racine->XiCopieGroupeUtilisateur()->GetCopieDeGroupe(b);
  ASSERT_TRUE(ca && cb);
  EXPECT_EQ(G(cb).Nom, "Scolarité");

  TypeGroupeUtilisateurs g;
  UB().FGroupes->LireArticleExistant(a, g);
  g.Nom = "Présidence";
  UB().FGroupes->Modifier(a, g);
  UB().FGroupes->SupprimerArticle(b);
  S->SynchroniserCopieGroupeUtilisateur();
  EXPECT_EQ(G(ca).Nom, "Présidence");
  EXPECT_EQ(G(ca).NoOriginal, a);
  ASSERT_TRUE(Racine->XiCopieGroupeUtilisateur()->ArticleExiste(cb));
  EXPECT_EQ(G(cb).NoOriginal, 0u);
  EXPECT_EQ(G(cb).Nom, "Scolarité");

  const uint32_t nouveau = Groupe("Scolarité");
  S->SynchroniserCopieGroupeUtilisateur();
  EXPECT_EQ(G(cb).NoOriginal, nouveau);
  EXPECT_EQ(Racine->XiCopieGroupeUtilisateur()->GetNbArticles(), 2u);
}

// How a user finds his copy: by original, else by login in a base file
// before 8 or by name from 8 on; a user without a name gets none.
TEST_F(AdministreUtilisateur, CopiesUtilisateursSelonLaVersionLue) {
  struct Cas {
    const char* Nom;
    TypeVersion Version;
    const char* CopieNom;  // an existing copy without original (null: none)
    const char* CopiePrenom;
    const char* UtilisateurNom;
    bool Reprise;  // the existing copy becomes the user's
  } cas[] = {
      {"7.x par le login", kVersion7, "jdupont", "", "Dupont", true},
      {"8.0 pas par le login", kVersion8, "jdupont", "", "Dupont", false},
      {"8.0 par le nom", kVersion8, "Dupont", "Jean", "Dupont", true},
      {"7.x pas par le nom", kVersion7, "Dupont", "Jean", "Dupont", false},
      {"sans copie", kVersion8, nullptr, nullptr, "Dupont", false},
      {"sans nom", kVersion8, nullptr, nullptr, "", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TearDown();
    SetUp();
    const uint32_t existante = c.CopieNom ? Copie(c.CopieNom, c.CopiePrenom) : 0;
    const uint32_t u = Utilisateur(c.UtilisateurNom, "Jean", "jdupont");
    S->SynchroniserCopieUtilisateur(c.Version);
    const uint32_t copie = Racine->XiCopieUtilisateur()->GetCopieDeUtilisateur(u);
    if (*c.UtilisateurNom == 0) {
      EXPECT_EQ(copie, 0u);
      continue;
    }
    ASSERT_NE(copie, 0u);
    EXPECT_EQ(copie == existante, c.Reprise);
    EXPECT_EQ(C(copie).Nom, "Dupont");
    EXPECT_EQ(C(copie).Prenom, "Jean");
    // No copy deleted: the one not taken stays as it was.
    if (existante && !c.Reprise) {
      ASSERT_TRUE(Racine->XiCopieUtilisateur()->ArticleExiste(existante));
      EXPECT_EQ(C(existante).Nom, c.CopieNom);
      EXPECT_EQ(C(existante).NoOriginal, 0u);
    }
  }
}

// The group copy of a user is that of his group on the current data server;
// a user without one there gets none and no staff record, and his former
// record goes only with the deletion asked for.
TEST_F(AdministreUtilisateur, GroupeEtPersonnelSurLeServeurCourant) {
  const uint32_t g = Groupe("Secrétariat");
  const uint32_t affecte = Utilisateur("Martin", "Anne", "amartin");
  const uint32_t ailleurs = Utilisateur("Durand", "Paul", "pdurand");
  const uint32_t affectation = Affecter(affecte, g);
  Affecter(ailleurs, g, 2);
  S->SynchroniserGeneral(kVersion8);
  const uint32_t copieGroupe = Racine->XiCopieGroupeUtilisateur()->GetCopieDeGroupe(g);
  const uint32_t ca = Racine->XiCopieUtilisateur()->GetCopieDeUtilisateur(affecte);
  const uint32_t cp = Racine->XiCopieUtilisateur()->GetCopieDeUtilisateur(ailleurs);
  ASSERT_TRUE(copieGroupe && ca && cp);
  EXPECT_EQ(C(ca).NoCopieGroupe, copieGroupe);
  EXPECT_EQ(C(cp).NoCopieGroupe, 0u);
  const uint32_t p = PersonnelDe(ca);
  ASSERT_NE(p, 0u);
  const TypePersonnel& personnel = *Racine->XiPersonnel()->Donnees(p);
  EXPECT_EQ(personnel.Genre, TypeGenrePersonnel::GP_CopieUtilisateur);
  EXPECT_EQ(personnel.EspacePNet, TypeEspacePointNet::EPN_Secretariat);
  EXPECT_EQ(PersonnelDe(cp), 0u);

  // The assignment gone: the record stays without deletion, goes with it.
  UB().FAffectations->SupprimerArticle(affectation);
  S->SynchroniserCopieUtilisateur(kVersion8);
  EXPECT_EQ(C(ca).NoCopieGroupe, 0u);
  S->SynchroniserPersonnel(false);
  EXPECT_TRUE(Racine->XiPersonnel()->ArticleExiste(p));
  EXPECT_TRUE(PersonnelsSupprimes.empty());
  S->SynchroniserPersonnel(true);
  EXPECT_EQ(PersonnelsSupprimes, std::vector<uint32_t>{p});
  EXPECT_FALSE(Racine->XiPersonnel()->ArticleExiste(p));
  EXPECT_TRUE(Racine->XiCopieUtilisateur()->ArticleExiste(ca));
}

// The guest has a copy but never a staff record, even with a group; the
// supervisor has no group in any planning.
TEST_F(AdministreUtilisateur, NiInviteNiSuperviseurAuPersonnel) {
  const uint32_t g = Groupe("Tous");
  const uint32_t invite = Utilisateur("Invité", "", "INV");
  const uint32_t superviseur = Utilisateur("Superviseur", "", "SPR");
  UB().FUtilisateurs->NumeroInvite = invite;
  UB().FUtilisateurs->NumeroSuperviseur = superviseur;
  Affecter(invite, g);
  Affecter(superviseur, g);
  S->SynchroniserGeneral(kVersion8);
  const uint32_t ci = Racine->XiCopieUtilisateur()->GetCopieDeUtilisateur(invite);
  const uint32_t cs = Racine->XiCopieUtilisateur()->GetCopieDeUtilisateur(superviseur);
  ASSERT_TRUE(ci && cs);
  EXPECT_NE(C(ci).NoCopieGroupe, 0u);
  EXPECT_EQ(C(cs).NoCopieGroupe, 0u);
  EXPECT_EQ(PersonnelDe(ci), 0u);
  EXPECT_EQ(PersonnelDe(cs), 0u);
  // A guest's record made before is deleted by the general synchronisation.
  TypePersonnel p;
  Racine->XiPersonnel()->InitialiserArticle(p);
  p.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
  p.NoTableExterne = ci;
  const uint32_t n = Racine->XiPersonnel()->Creer(p);
  S->SynchroniserGeneral(kVersion8);
  EXPECT_FALSE(Racine->XiPersonnel()->ArticleExiste(n));
}

// Users and groups gone from the users base: their copies stay, without
// original and without group copy; nothing is deleted.
TEST_F(AdministreUtilisateur, AucuneCopieSupprimee) {
  const uint32_t g = Groupe("Labo");
  const uint32_t u = Utilisateur("Petit", "Léa", "lpetit");
  S->SynchroniserGeneral(kVersion8);
  const uint32_t cu = Racine->XiCopieUtilisateur()->GetCopieDeUtilisateur(u);
  const uint32_t cg = Racine->XiCopieGroupeUtilisateur()->GetCopieDeGroupe(g);
  ASSERT_TRUE(cu && cg);
  UB().FUtilisateurs->SupprimerArticle(u);
  UB().FGroupes->SupprimerArticle(g);
  S->SynchroniserGeneral(kVersion8);
  ASSERT_TRUE(Racine->XiCopieUtilisateur()->ArticleExiste(cu));
  EXPECT_EQ(C(cu).NoOriginal, 0u);
  EXPECT_EQ(C(cu).Nom, "Petit");
  EXPECT_EQ(Racine->XiCopieUtilisateur()->GetNbArticles(), 1u);
  EXPECT_EQ(Racine->XiCopieGroupeUtilisateur()->GetNbArticles(), 1u);
  EXPECT_EQ(G(cg).NoOriginal, 0u);
  // No transaction of their own.
  EXPECT_FALSE(TransactionOuverte());
}

// In a copy working for a data server the synchronisations write nothing:
// one journal line counts what differs; none when nothing differs.
TEST_F(AdministreUtilisateur, CopieDUnServeurCompareSansEcrire) {
  essai_net::TJournauxInstalles journaux;
  const uint32_t g = Groupe("Direction");
  const uint32_t u = Utilisateur("Roux", "Marc", "mroux");
  Affecter(u, g);
  S->SynchroniserGeneral(kVersion8);
  ASSERT_EQ(Racine->XiPersonnel()->GetNbArticles(), 1u);
  Impl->Comparer = true;
  S->SynchroniserGeneral(kVersion8);
  EXPECT_TRUE(journaux.Entrees().empty());

  const std::vector<std::string> avant = Etat();
  TypeUtilisateur v;
  UB().FUtilisateurs->LireArticleExistant(u, v);
  v.Nom = "Leroux";
  UB().FUtilisateurs->Modifier(u, v);
  Groupe("Scolarité");
  Utilisateur("Blanc", "Eva", "eblanc");
  S->SynchroniserGeneral(kVersion8);
  EXPECT_EQ(Etat(), avant);
  EXPECT_TRUE(PersonnelsSupprimes.empty());
  ASSERT_EQ(journaux.Entrees().size(), 1u);
  // The new group copy, the renamed and the new user copies.
  EXPECT_NE(journaux.Entrees()[0].find(TServiceAdministreUtilisateur::MessageDifferences(3)), std::string::npos)
      << journaux.Entrees()[0];
  // Writing again, the same three changes are made.
  Impl->Comparer = false;
  S->SynchroniserGeneral(kVersion8);
  EXPECT_EQ(C(Racine->XiCopieUtilisateur()->GetCopieDeUtilisateur(u)).Nom, "Leroux");
  EXPECT_EQ(Racine->XiCopieGroupeUtilisateur()->GetNbArticles(), 2u);
  EXPECT_EQ(Racine->XiCopieUtilisateur()->GetNbArticles(), 2u);
}

// Without a registered users base nothing happens.
TEST_F(AdministreUtilisateur, SansBaseDesUtilisateursRienNeChange) {
  Groupe("Direction");
  Utilisateur("Roux", "Marc", "mroux");
  Utilisateurs.reset();
  S->SynchroniserGeneral(kVersion8);
  EXPECT_EQ(Racine->XiCopieGroupeUtilisateur()->GetNbArticles(), 0u);
  EXPECT_EQ(Racine->XiCopieUtilisateur()->GetNbArticles(), 0u);
}

}  // namespace essai_services_administre_utilisateur
