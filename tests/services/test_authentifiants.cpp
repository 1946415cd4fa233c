// The authentication records service on a root with real transactions: what
// each change writes and keeps (the password digest, zeroed by every
// password change, the date of the last password change), the checks before
// a change, the rights of outside calls, a login already held, the array
// deletion, and the article numbers that travel as idents.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"

#include "model/Authentifiants.h"
#include "model/Ressources.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceAuthentifiant.h"
#include "tests/services/ServicesRacineEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_authentifiants {

using namespace kc;
using essai_services::RacineDesServices;

namespace {

TypeLoginChiffre Login(const std::string& clair) {
  TypeLoginChiffre l;
  l.SetValeurEnClair(clair);
  return l;
}

TypeMotDePasseChiffre MotDePasse(const std::string& clair) {
  TypeMotDePasseChiffre m;
  m.SetValeurEnClair(clair);
  return m;
}

TypeEmpreinteMD5 EmpreinteNonNulle() {
  uint8_t octets[16];
  for (uint8_t i = 0; i < 16; ++i) octets[i] = static_cast<uint8_t>(i + 1);
  return TypeEmpreinteMD5::DepuisOctets(octets);
}

// The service, whose current user holds the rights of the kinds of
// connection in `Droits` (all of them at first).
class TAuthentifiantEssai : public TServiceAuthentifiant {
 public:
  using TServiceAuthentifiant::TServiceAuthentifiant;
  std::set<TypeGenreConnexion> Droits{TypeGenreConnexion::GConnex_Eleve,         TypeGenreConnexion::GConnex_Personnel,
                                      TypeGenreConnexion::GConnex_Professeur,    TypeGenreConnexion::GConnex_Salle,
                                      TypeGenreConnexion::GConnex_PanneauLumineux, TypeGenreConnexion::GConnex_Responsable};

 protected:
  bool PossedeDroitConnexion(TypeGenreConnexion AGenre) override { return Droits.count(AGenre) != 0; }
};

class Authentifiants : public RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    Impl = Service<TAuthentifiantEssai>();
    S = Liste.GetService<IServiceAuthentifiant>();
    ASSERT_TRUE(S);
    // The records name rooms of the base: the table checks its references.
    Salle = CreerSalle("Amphi");
    AutreSalle = CreerSalle("Labo");
  }
  uint32_t CreerSalle(const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  void TearDown() override {
    S = nullptr;
    RacineDesServices::TearDown();
  }
  TXiAuthentifiant* Table() { return Racine->XiAuthentifiant(); }
  // A record of the room (one record a room and kind of connection).
  uint32_t Creer(const std::string& login, uint32_t salle = 0) {
    uint32_t n = 0;
    S->Creer(salle ? salle : Salle, TypeGenreConnexion::GConnex_Salle, TypeGenreAuthentifiant::GAut_Net, Login(login),
             MotDePasse("mdp-" + login), n);
    return n;
  }
  // Gives the stored record a digest, a date and a masked password, as a
  // record that lived for a while would have.
  void Vieillir(uint32_t n) {
    TypeAuthentifiant a = *Table()->Donnees(n);
    a.MD5MotDePasse = EmpreinteNonNulle();
    a.DateModifMDP = TDateTime(45000.5);
    Table()->Modifier(n, a);
  }
  Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    EXPECT_TRUE(Supports(r, t));
    return t;
  }

  TAuthentifiantEssai* Impl = nullptr;
  Intf<IServiceAuthentifiant> S;
  uint32_t Salle = 0, AutreSalle = 0;
};

}  // namespace

TEST_F(Authentifiants, CreerEcritLesChampsEtUneEmpreinteNulle) {
  const uint32_t n = Creer("amphi");
  ASSERT_NE(n, 0u);
  const TypeAuthentifiant& a = *Table()->Donnees(n);
  EXPECT_EQ(a.NumeroIndividu, Salle);
  EXPECT_EQ(a.GenreConnexion, TypeGenreConnexion::GConnex_Salle);
  EXPECT_EQ(a.GenreAuthentifiant, TypeGenreAuthentifiant::GAut_Net);
  EXPECT_TRUE(a.Login.MemeValeurQue(std::string_view("amphi")));
  EXPECT_TRUE(a.MotDePasse.MemeValeurQue(std::string_view("mdp-amphi")));
  EXPECT_EQ(a.MD5MotDePasse, TypeEmpreinteMD5{});
  // No transaction of its own.
  EXPECT_FALSE(TransactionOuverte());
}

// Each change: what it writes, and whether the digest, the date and the mask
// stay as they were.
TEST_F(Authentifiants, ChaqueModificationGardeCeQuElleNeChangePas) {
  const TDateTime date(46000.25);
  struct Cas {
    const char* Nom;
    std::function<void(IServiceAuthentifiant&, uint32_t)> Faire;
    bool EmpreinteGardee;
    std::function<bool(const TypeAuthentifiant&)> Ecrit;
  } cas[] = {
      {"Modifier avec la date", [this](IServiceAuthentifiant& s, uint32_t n) {
         s.Modifier(n, AutreSalle, TypeGenreConnexion::GConnex_Salle, TypeGenreAuthentifiant::GAut_CAS, Login("neuf"),
                    MotDePasse("autre"), true);
       },
       false,
       [this](const TypeAuthentifiant& a) {
         return a.NumeroIndividu == AutreSalle && a.GenreConnexion == TypeGenreConnexion::GConnex_Salle &&
                a.GenreAuthentifiant == TypeGenreAuthentifiant::GAut_CAS && a.Login.MemeValeurQue(std::string_view("neuf")) &&
                a.MotDePasse.MemeValeurQue(std::string_view("autre")) && a.MasquerMDP;
       }},
      {"ModifierLogin", [](IServiceAuthentifiant& s, uint32_t n) { s.ModifierLogin(n, Login("autre-login")); }, true,
       [](const TypeAuthentifiant& a) { return a.Login.MemeValeurQue(std::string_view("autre-login")); }},
      {"ModifierMotDePasse",
       [](IServiceAuthentifiant& s, uint32_t n) { s.ModifierMotDePasse(n, MotDePasse("nouveau"), false); }, false,
       [](const TypeAuthentifiant& a) { return a.MotDePasse.MemeValeurQue(std::string_view("nouveau")) && !a.MasquerMDP; }},
      {"ModifierMasquerMotDePasse",
       [](IServiceAuthentifiant& s, uint32_t n) { s.ModifierMasquerMotDePasse(n, false); }, true,
       [](const TypeAuthentifiant& a) { return !a.MasquerMDP; }},
      {"FaireSurChangement", [](IServiceAuthentifiant& s, uint32_t n) { s.FaireSurChangement(n, n); }, true,
       [](const TypeAuthentifiant& a) { return a.MasquerMDP && a.Login.MemeValeurQue(std::string_view("x")); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t n = Creer("x");
    Vieillir(n);
    S->ModifierMasquerMotDePasse(n, true);
    c.Faire(*S, n);
    const TypeAuthentifiant& a = *Table()->Donnees(n);
    EXPECT_TRUE(c.Ecrit(a));
    EXPECT_EQ(a.MD5MotDePasse, c.EmpreinteGardee ? EmpreinteNonNulle() : TypeEmpreinteMD5{});
    // Only ModifierDateModifMDP changes the date.
    EXPECT_EQ(a.DateModifMDP, TDateTime(45000.5));
    S->Supprimer(n);
  }
  const uint32_t n = Creer("d");
  S->ModifierDateModifMDP(n, date);
  EXPECT_EQ(Table()->Donnees(n)->DateModifMDP, date);
}

TEST_F(Authentifiants, UnArticleAbsentEstRefuse) {
  const uint32_t n = Creer("parti");
  S->Supprimer(n);
  EXPECT_FALSE(Table()->ArticleExiste(n));
  const std::function<void()> appels[] = {
      [&] { S->ModifierLogin(n, Login("y")); },
      [&] { S->ModifierMotDePasse(n, MotDePasse("y"), false); },
      [&] { S->ModifierMasquerMotDePasse(n, true); },
      [&] { S->ModifierDateModifMDP(n, TDateTime(1.0)); },
      [&] { S->Modifier(n, Salle, TypeGenreConnexion::GConnex_Salle, TypeGenreAuthentifiant::GAut_Net, Login("y"),
                        MotDePasse("y"), false); },
      [&] { S->Supprimer(n); },
  };
  for (size_t i = 0; i < std::size(appels); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THROW(appels[i](), EExceptionArticleInexistant);
  }
}

// [a, b, c] with b gone: stopped at b under OOT_AnnulerSiErreur, a staying
// deleted; every other element deleted under OOT_ContinuerSiErreur.
TEST_F(Authentifiants, SuppressionsEnTableau) {
  const auto trois = [&](const std::string& prefixe) {
    std::vector<uint32_t> t;
    for (const char* nom : {"a", "b", "c"}) t.push_back(Creer(prefixe + nom, CreerSalle(prefixe + nom)));
    return t;
  };
  {
    const std::vector<uint32_t> t = trois("annuler-");
    S->Supprimer(t[1]);
    EXPECT_THROW(S->SupprimerTableau(t, OOT_AnnulerSiErreur), EResultat);
    EXPECT_FALSE(Table()->ArticleExiste(t[0]));
    EXPECT_TRUE(Table()->ArticleExiste(t[2]));
  }
  {
    const std::vector<uint32_t> t = trois("continuer-");
    S->Supprimer(t[1]);
    Intf<IResultatOperationTableau> r = Tableau(S->SupprimerTableau(t, OOT_ContinuerSiErreur));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetNbSucces(), 2);
    EXPECT_EQ(r->GetNumerosEnEchec(), std::vector<uint32_t>{t[1]});
    EXPECT_FALSE(Table()->ArticleExiste(t[0]));
    EXPECT_FALSE(Table()->ArticleExiste(t[2]));
  }
  // Nothing failed: no result unless the successes are asked for.
  const uint32_t seul[] = {Creer("s")};
  EXPECT_FALSE(S->SupprimerTableau(seul, OOT_ContinuerSiErreur));
}

TEST_F(Authentifiants, LesNumerosDeclaresVoyagentEnIdents) {
  essai_services::VerifierNumerosDeclares<IServiceAuthentifiant>(
      Liste, {{"Creer", "ANumeroCree", true},
              {"Creer", "ANumeroIndividu", false},
              {"Modifier", "ANumeroAuthentifiant", true},
              {"Modifier", "ANumeroIndividu", false},
              {"ModifierLogin", "ANumeroAuthentifiant", true},
              {"ModifierMotDePasse", "ANumeroAuthentifiant", true},
              {"ModifierMasquerMotDePasse", "ANumeroAuthentifiant", true},
              {"ModifierDateModifMDP", "ANumeroAuthentifiant", true},
              {"FaireSurChangement", "ANumeroOldAuthentifiant", true},
              {"FaireSurChangement", "ANumeroNewAuthentifiant", true},
              {"Supprimer", "ANumeroAuthentifiant", true}});
}

// A login held by another record of the same kinds is refused with its own
// message, whatever its case; the record's own login, another kind of
// connection and another kind of authentication are free.
TEST_F(Authentifiants, UnLoginDejaDetenuEstRefuse) {
  const uint32_t a = Creer("amphi");
  const uint32_t b = Creer("labo", AutreSalle);
  const std::string deja = "Cet identifiant est déjà utilisé !";
  uint32_t n = 0;
  EXPECT_EQ(essai_services::Refus([&] {
              S->Creer(CreerSalle("Autre"), TypeGenreConnexion::GConnex_Salle, TypeGenreAuthentifiant::GAut_Net,
                       Login("AMPHI"), MotDePasse("x"), n);
            }),
            deja);
  EXPECT_EQ(essai_services::Refus([&] { S->ModifierLogin(b, Login("amphi")); }), deja);
  EXPECT_EQ(essai_services::Refus([&] {
              S->Modifier(b, AutreSalle, TypeGenreConnexion::GConnex_Salle, TypeGenreAuthentifiant::GAut_Net,
                          Login("Amphi"), MotDePasse("x"), false);
            }),
            deja);
  EXPECT_TRUE(Table()->Donnees(b)->Login.MemeValeurQue(std::string_view("labo")));
  EXPECT_EQ(essai_services::Refus([&] { S->ModifierLogin(a, Login("amphi")); }), "");
  EXPECT_EQ(essai_services::Refus([&] {
              S->Creer(Salle, TypeGenreConnexion::GConnex_Salle, TypeGenreAuthentifiant::GAut_CAS, Login("amphi"),
                       MotDePasse(""), n);
            }),
            "");
}

// Called from outside, each change needs the right of the record's kind of
// connection (for Modifier, of the stored kind and of the new one), else
// "Droits insuffisants" and the record stays as it was; the same calls from
// inside pass without the rights.
TEST_F(Authentifiants, AppelsExterieursSelonLeDroitDuGenreDeConnexion) {
  TypeRessource r;
  Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Professeur);
  r.Nom = "Durand";
  const uint32_t prof = Racine->XiRessource()->Creer(r);
  using G = TypeGenreConnexion;
  struct Cas {
    const char* Operation;
    std::set<G> Droits;  // those the user holds
    bool Accepte;
    std::function<void(uint32_t)> Appeler;  // on a room's record
  } cas[] = {
      {"Creer", {G::GConnex_Professeur}, false,
       [&](uint32_t) {
         uint32_t n = 0;
         S->Creer(CreerSalle("Nouvelle"), G::GConnex_Salle, TypeGenreAuthentifiant::GAut_Net, Login("nouvelle"),
                  MotDePasse("x"), n);
       }},
      {"Creer", {G::GConnex_Salle}, true,
       [&](uint32_t) {
         uint32_t n = 0;
         S->Creer(CreerSalle("Nouvelle"), G::GConnex_Salle, TypeGenreAuthentifiant::GAut_Net, Login("nouvelle"),
                  MotDePasse("x"), n);
       }},
      {"Modifier", {G::GConnex_Salle}, false,
       [&](uint32_t n) {
         S->Modifier(n, prof, G::GConnex_Professeur, TypeGenreAuthentifiant::GAut_Net, Login("durand"),
                     MotDePasse("x"), false);
       }},
      {"Modifier", {G::GConnex_Professeur}, false,
       [&](uint32_t n) {
         S->Modifier(n, prof, G::GConnex_Professeur, TypeGenreAuthentifiant::GAut_Net, Login("durand"),
                     MotDePasse("x"), false);
       }},
      {"Modifier", {G::GConnex_Salle, G::GConnex_Professeur}, true,
       [&](uint32_t n) {
         S->Modifier(n, prof, G::GConnex_Professeur, TypeGenreAuthentifiant::GAut_Net, Login("durand"),
                     MotDePasse("x"), false);
       }},
      {"ModifierLogin", {G::GConnex_Eleve, G::GConnex_Personnel, G::GConnex_Responsable}, false,
       [&](uint32_t n) { S->ModifierLogin(n, Login("pris")); }},
      {"ModifierLogin", {G::GConnex_Salle}, true, [&](uint32_t n) { S->ModifierLogin(n, Login("pris")); }},
      {"ModifierMotDePasse", {G::GConnex_PanneauLumineux}, false,
       [&](uint32_t n) { S->ModifierMotDePasse(n, MotDePasse("pirate"), false); }},
      {"ModifierMotDePasse", {G::GConnex_Salle}, true,
       [&](uint32_t n) { S->ModifierMotDePasse(n, MotDePasse("pirate"), false); }},
      {"ModifierMasquerMotDePasse", {}, false, [&](uint32_t n) { S->ModifierMasquerMotDePasse(n, false); }},
      {"ModifierDateModifMDP", {}, false, [&](uint32_t n) { S->ModifierDateModifMDP(n, TDateTime(1.0)); }},
      {"Supprimer", {G::GConnex_Professeur}, false, [&](uint32_t n) { S->Supprimer(n); }},
      {"Supprimer", {G::GConnex_Salle}, true, [&](uint32_t n) { S->Supprimer(n); }},
      {"SupprimerTableau", {}, false,
       [&](uint32_t n) {
         const uint32_t t[] = {n};
         if (Intf<IResultat> r = S->SupprimerTableau(t, OOT_ContinuerSiErreur))
           throw Exception(essai_services::MessageElement(r));
       }},
  };
  const auto etat = [&] {
    std::vector<std::string> e;
    for (uint32_t n : Table()->GetNumerosArticles()) {
      const TypeAuthentifiant& a = *Table()->Donnees(n);
      e.push_back(std::to_string(n) + " " + std::to_string(a.NumeroIndividu) + " " + a.Login.GetValeurEnClair() + " " +
                  std::to_string(a.MasquerMDP) + " " + std::to_string(a.DateModifMDP.Valeur()) + " " +
                  std::to_string(a.MotDePasse.MemeValeurQue(std::string_view("mdp-salle"))));
    }
    return e;
  };
  for (bool exterieur : {true, false}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.Operation) + (exterieur ? " de l'extérieur" : " de l'intérieur"));
      for (uint32_t n : Table()->GetNumerosArticles()) S->Supprimer(n);
      const uint32_t n = Creer("salle");
      S->ModifierMasquerMotDePasse(n, true);
      Impl->Droits = c.Droits;
      const std::vector<std::string> avant = etat();
      std::string refus;
      {
        std::optional<TGardeAppelExterieur> garde;
        if (exterieur) garde.emplace(c.Operation);
        refus = essai_services::Refus([&] { c.Appeler(n); });
      }
      Impl->Droits = {G::GConnex_Eleve, G::GConnex_Personnel, G::GConnex_Professeur, G::GConnex_Salle,
                      G::GConnex_PanneauLumineux, G::GConnex_Responsable};
      if (exterieur && !c.Accepte) {
        EXPECT_NE(refus.find("Droits insuffisants"), std::string::npos) << refus;
        EXPECT_EQ(etat(), avant);
      } else {
        EXPECT_EQ(refus, "");
        EXPECT_NE(etat(), avant);
      }
    }
  }
}

}  // namespace essai_services_authentifiants
