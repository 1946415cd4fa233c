// The staff service on a root with real transactions and recording
// authentication, letter and SMS services: the usher's defaults and the
// numbered logins, the password lengths, a login held by another, the CAS
// sequence, the web space and its password rule, the rooms of an usher
// (groups, already associated rooms, a resource that is no room), the
// deletion of an usher and of a user copy, the generated passwords, and the
// administration right asked of calls from outside only.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/MessagesEnvoyes.h"
#include "model/ModelesMessages.h"
#include "model/ParametresConfiguration.h"
#include "model/Personnels.h"
#include "model/PublicationSurInternet.h"
#include "services/ServicePersonnel.h"
#include "tests/model/PublicationEssai.h"
#include "tests/services/PersonnesEssai.h"

namespace kc::essai_service_personnel {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using VS = std::vector<std::string>;

const char* const kDroitsInsuffisants = "Droits insuffisants";
const char* const kLoginDejaUtilise = "Cet identifiant est déjà utilisé !";
const char* const kModificationImpossible = "Modification impossible";
constexpr auto kPersonnel = TypeGenreConnexion::GConnex_Personnel;

using essai_services::LoginClair;
using essai_services::Mdp;

class ServicePersonnel : public essai_services::Personnes {
 protected:
  void SetUp() override {
    Personnes::SetUp();
    auto* s = Service<essai_services::TAvecAdministrateur<TServicePersonnel>>();
    s->Administrateur = &Administrateur;
    P = Liste.GetService<IServicePersonnel>();
    ASSERT_TRUE(P);
  }
  void TearDown() override {
    P = nullptr;
    Personnes::TearDown();
  }
  uint32_t Personnel(const std::string& nom, const std::string& prenoms = "Yann") {
    uint32_t n = 0;
    P->Creer(nom, prenoms, n);
    return n;
  }
  const TypePersonnel& Lu(uint32_t n) { return *Racine->XiPersonnel()->Donnees(n); }
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom, int32_t nombreSalles = 1) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.NombreSalles = nombreSalles;
    return Racine->XiRessource()->Creer(r);
  }
  V Salles(uint32_t personnel) { return Racine->XiRelationLogisticienSalle()->GetSallesDeLogisticien(personnel); }

  bool Administrateur = false;
  Intf<IServicePersonnel> P;
};

// An usher with the usher's web space, the default SMS prefix and a login
// from his surname, numbered for a second staff member of that name; a
// refused login record undoes the staff member.
TEST_F(ServicePersonnel, UnNouveauPersonnelEstUnAppariteur) {
  Racine->ParametresConfiguration()->SetIndicatifSMSDefaut("32");
  const uint32_t a = Personnel("Le Gall");
  const uint32_t b = Personnel("Le Gall", "Anne");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(Lu(a).Genre, TypeGenrePersonnel::GP_Appariteur);
  EXPECT_EQ(Lu(a).EspacePNet, TypeEspacePointNet::EPN_Appariteur);
  EXPECT_EQ(Lu(a).NoTableExterne, 0u);
  EXPECT_EQ(Lu(a).TelephonePortable.Indicatif, "32");
  EXPECT_EQ(Lu(a).Nom, "Le Gall");
  EXPECT_EQ(Lu(a).Prenoms, "Yann");
  EXPECT_EQ(Login(a, kPersonnel), "LeGall");
  EXPECT_EQ(Login(b, kPersonnel), "LeGall2");
  EXPECT_GE(MotDePasse(a, kPersonnel).size(), 8u);
  EXPECT_EQ(Journal, (VS{"Authentifiant.Creer " + std::to_string(a) + " Personnel Net LeGall",
                         "Authentifiant.Creer " + std::to_string(b) + " Personnel Net LeGall2"}));
  // A surname without letters still gets a login.
  EXPECT_EQ(Login(Personnel("  ", "X"), kPersonnel), "Personnel");

  const uint32_t avant = Racine->XiPersonnel()->GetNbArticles();
  Auth->Comportements["Creer"] = [](const essai_traitements::TAppel&) { throw Exception("refus"); };
  uint32_t n = 7;
  EXPECT_EQ(Refus([&] { P->Creer("Autre", "Luc", n); }), "refus");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiPersonnel()->GetNbArticles(), avant);
  EXPECT_FALSE(TransactionOuverte());
}

// Logins: another's refused, his own accepted, blanks removed, an empty one
// refused. Passwords: 7 refused and 8 accepted without setting; under the
// setting 10, 9 refused and 10 accepted.
TEST_F(ServicePersonnel, IdentifiantsEtLongueursDeMotDePasse) {
  const uint32_t a = Personnel("Morel"), b = Personnel("Roux");
  Journal.clear();
  EXPECT_EQ(Refus([&] { P->ModifierIdentifiantConnexion(b, LoginClair("morel")); }), kLoginDejaUtilise);
  EXPECT_EQ(Refus([&] { P->ModifierIdentifiantConnexion(a, LoginClair("Morel")); }), "");
  EXPECT_EQ(Refus([&] { P->ModifierIdentifiantConnexion(a, LoginClair(" J  Morel ")); }), "");
  EXPECT_EQ(Login(a, kPersonnel), "JMorel");
  EXPECT_EQ(Refus([&] { P->ModifierIdentifiantConnexion(a, LoginClair("   ")); }), kModificationImpossible);
  EXPECT_THROW(P->ModifierIdentifiantConnexion(b + 100, LoginClair("x")), EExceptionArticleInexistant);
  EXPECT_EQ(Journal, (VS{"Authentifiant.ModifierLogin Morel", "Authentifiant.ModifierLogin JMorel"}));

  Journal.clear();
  const struct {
    const char* Reglage;
    const char* MotDePasse;
    bool Accepte;
  } cas[] = {
      {"0", "1234567", false}, {"0", "12345678", true}, {"10", "123456789", false}, {"10", "1234567890", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.Reglage) + " / " + c.MotDePasse);
    ::essai::DefinirLongueurMotDePasse(Racine->XiPublicationSurInternet(), c.Reglage);
    EXPECT_EQ(Refus([&] { P->ModifierMotDePasse(a, Mdp(c.MotDePasse), true); }),
              c.Accepte ? "" : kModificationImpossible);
    if (c.Accepte) EXPECT_EQ(MotDePasse(a, kPersonnel), c.MotDePasse);
  }
  EXPECT_EQ(Journal, (VS{"Authentifiant.ModifierMotDePasse masque", "Authentifiant.ModifierMotDePasse masque"}));
  // The array: each element on its own, the modification kind of result.
  ::essai::DefinirLongueurMotDePasse(Racine->XiPublicationSurInternet(), "0");
  const uint32_t deux[] = {a, b + 100};
  Intf<IResultat> r = P->ModifierMotDePasseDuTableau(deux, Mdp("abcdefgh"), false, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(r->GetMessage(), "Erreur(s) lors de la modification d'un tableau d'articles");
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{b + 100});
  EXPECT_EQ(MotDePasse(a, kPersonnel), "abcdefgh");
}

// The CAS sequence: set; his own again is a no-op; another's refused; a new
// one while set refused; cleared; the array clears.
TEST_F(ServicePersonnel, SequenceDesIdentifiantsCAS) {
  const uint32_t a = Personnel("Morel"), b = Personnel("Roux");
  Journal.clear();
  const struct {
    uint32_t Personnel;
    const char* Identifiant;
    const char* Refus;
    const char* Cas;  // a's CAS identifier afterwards
  } etapes[] = {
      {a, " j dupont ", "", "jdupont"},
      {a, "jdupont", "", "jdupont"},
      {b, "JDUPONT", kLoginDejaUtilise, "jdupont"},
      {a, "autre", "Modification de l'identifiant CAS interdite car une valeur est déjà renseignée", "jdupont"},
      {a, "", "", ""},
      {a, "", "", ""},
      {a, "nouveau", "", "nouveau"},
  };
  for (const auto& e : etapes) {
    SCOPED_TRACE(e.Identifiant);
    EXPECT_EQ(Refus([&] { P->ModifierIdentifiantCAS(e.Personnel, LoginClair(e.Identifiant)); }), e.Refus);
    EXPECT_EQ(Login(a, kPersonnel, true), e.Cas);
  }
  EXPECT_EQ(Login(b, kPersonnel, true), "");
  const uint32_t deux[] = {a, b};
  EXPECT_EQ(P->EffacerIdentifiantCASTableau(deux, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Login(a, kPersonnel, true), "");
  EXPECT_EQ(Journal, (VS{"Authentifiant.Creer " + std::to_string(a) + " Personnel CAS jdupont",
                         "Authentifiant.Supprimer jdupont",
                         "Authentifiant.Creer " + std::to_string(a) + " Personnel CAS nouveau",
                         "Authentifiant.Supprimer nouveau"}));
}

// A web space only for a password long enough; nothing raised otherwise.
TEST_F(ServicePersonnel, EspaceWebSelonLaLongueurDuMotDePasse) {
  const uint32_t a = Personnel("Morel");
  P->ModifierMotDePasse(a, Mdp("12345678"), false);
  ::essai::DefinirLongueurMotDePasse(Racine->XiPublicationSurInternet(), "9");
  EXPECT_EQ(Refus([&] { P->ModifierEspacePNet(a, TypeEspacePointNet::EPN_Secretariat); }), "");
  EXPECT_EQ(Lu(a).EspacePNet, TypeEspacePointNet::EPN_Appariteur);
  ::essai::DefinirLongueurMotDePasse(Racine->XiPublicationSurInternet(), "8");
  const uint32_t un[] = {a};
  EXPECT_EQ(P->ModifierEspacePNetDuTableau(un, TypeEspacePointNet::EPN_Secretariat, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Lu(a).EspacePNet, TypeEspacePointNet::EPN_Secretariat);
  // The clear password reached no journal of the calls.
  for (const std::string& ligne : Journal) EXPECT_EQ(ligne.find("12345678"), std::string::npos) << ligne;
}

// Room groups and rooms already associated create nothing; a resource that
// is no room refuses the whole call before any relation; a room not
// associated is skipped by the removal.
TEST_F(ServicePersonnel, SallesDUnAppariteur) {
  const uint32_t a = Personnel("Morel");
  const uint32_t s1 = Ressource(TypeGenreRessource::Salle, "S1"), s2 = Ressource(TypeGenreRessource::Salle, "S2");
  const uint32_t groupe = Ressource(TypeGenreRessource::Salle, "G", 3);
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Dupont");
  const uint32_t premiere[] = {s1};
  P->AssocierLesSalles(a, premiere);
  const uint32_t avecGroupe[] = {groupe, s1, s2};
  P->AssocierLesSalles(a, avecGroupe);
  EXPECT_EQ(Salles(a), (V{s1, s2}));
  const uint32_t avecProf[] = {Ressource(TypeGenreRessource::Salle, "S3"), prof};
  EXPECT_EQ(Refus([&] { P->AssocierLesSalles(a, avecProf); }), "Contexte d'appel incorrect");
  EXPECT_EQ(Salles(a), (V{s1, s2}));
  const uint32_t inconnue[] = {prof + 100};
  EXPECT_THROW(P->AssocierLesSalles(a, inconnue), EExceptionArticleInexistant);
  const uint32_t enlever[] = {s1, groupe};
  P->EnleverLesSallesAssociees(a, enlever);
  EXPECT_EQ(Salles(a), V{s2});
  // The array procedures: under OOT_AnnulerSiErreur the first failure goes
  // on; under another option the failures are dropped.
  const uint32_t b = Personnel("Roux");
  const uint32_t personnels[] = {b, a + 100, a};
  EXPECT_THROW(P->AssocierLesSallesPourTableau(personnels, premiere, OOT_AnnulerSiErreur), Exception);
  EXPECT_EQ(Salles(b), V{s1});
  EXPECT_EQ(Salles(a), V{s2});
  EXPECT_NO_THROW(P->AssocierLesSallesPourTableau(personnels, premiere, OOT_ContinuerSiErreur));
  EXPECT_EQ(Salles(a), (V{s1, s2}));
  EXPECT_NO_THROW(P->EnleverLesSallesAssocieesPourTableau(personnels, premiere, OOT_ContinuerSiErreur));
  EXPECT_EQ(Salles(a), V{s2});
  EXPECT_EQ(Salles(b), V{});
}

// Deleting an usher removes his rooms, his login and CAS records; the letter
// service is called because a letter names him, the SMS service is not.
TEST_F(ServicePersonnel, SuppressionDUnAppariteur) {
  const uint32_t a = Personnel("Morel");
  const uint32_t s = Ressource(TypeGenreRessource::Salle, "S1");
  const uint32_t salles[] = {s};
  P->AssocierLesSalles(a, salles);
  P->ModifierIdentifiantCAS(a, LoginClair("jmorel"));
  TypeLettreEnvoyeeCP l;
  Racine->XiLettreEnvoyee()->InitialiserArticle(l);
  l._GenreDestinataire = CardinalEnInteger(GenreIndividuEnCardinal(TypeGenreIndividu::GI_Personnel));
  l.NumeroDestinataire = a;
  Racine->XiLettreEnvoyee()->Creer(l);
  // The letter service lets the staff member go: his letters are dropped.
  Lettres->Comportements["GererSuppressionCibleOuDestinataire"] = [this](const essai_traitements::TAppel& a) {
    const uint32_t n = a.Valeur<uint32_t>("ANumeroCibleOuDestinataire");
    Journal.push_back("LettreEnvoyee.GererSuppressionCibleOuDestinataire " + std::to_string(n));
    TXiLettreEnvoyee* lettres = Racine->XiLettreEnvoyee();
    for (uint32_t x : lettres->GetLettresDuDestinataire(n, TypeGenreIndividu::GI_Personnel)) lettres->SupprimerArticle(x);
    for (uint32_t x : lettres->GetLettresDeLaCible(n, TypeGenreIndividu::GI_Personnel)) lettres->SupprimerArticle(x);
  };
  Journal.clear();
  P->Supprimer(a);
  EXPECT_EQ(Racine->XiPersonnel()->Donnees(a), nullptr);
  EXPECT_TRUE(Racine->XiRelationLogisticienSalle()->GetLogisticiensDeSalle(s).empty());
  EXPECT_TRUE(Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(a, kPersonnel).empty());
  EXPECT_EQ(Journal, (VS{"LettreEnvoyee.GererSuppressionCibleOuDestinataire " + std::to_string(a),
                         "Authentifiant.Supprimer Morel", "Authentifiant.Supprimer jmorel"}));
  EXPECT_FALSE(TransactionOuverte());

  // A user copy (whose login lives in the users base) named as a letter's
  // target: only the letter service is called.
  TypePersonnel copie;
  Racine->XiPersonnel()->InitialiserArticle(copie);
  copie.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
  copie.NoTableExterne = Copie;
  copie.Nom = "Durand";
  const uint32_t c = Racine->XiPersonnel()->Creer(copie);
  TypeLettreEnvoyeeCP cible;
  Racine->XiLettreEnvoyee()->InitialiserArticle(cible);
  cible._GenreCible = l._GenreDestinataire;
  cible.NumeroCible = c;
  Racine->XiLettreEnvoyee()->Creer(cible);
  Journal.clear();
  const uint32_t un[] = {c};
  EXPECT_EQ(P->SupprimerTableau(un, OOT_AnnulerSiErreur), nullptr);
  EXPECT_EQ(Racine->XiPersonnel()->Donnees(c), nullptr);
  EXPECT_EQ(Journal, VS{"LettreEnvoyee.GererSuppressionCibleOuDestinataire " + std::to_string(c)});
  // Without letter or SMS naming him, neither service is called.
  const uint32_t d = Personnel("Roux");
  Journal.clear();
  P->Supprimer(d);
  EXPECT_EQ(Journal, VS{"Authentifiant.Supprimer Roux"});
}

// Generated passwords: the count asked, no repeated character and none of
// 0, 1, i, l, o, I, L, O; a count outside 1 to 54 fails its elements.
TEST_F(ServicePersonnel, MotsDePasseGeneres) {
  const uint32_t a = Personnel("Morel"), b = Personnel("Roux");
  const uint32_t deux[] = {a, b};
  for (int round = 0; round < 20; ++round) {
    EXPECT_EQ(P->GenererAutomatiquementMotDePasseTableau(deux, 8, OOT_AnnulerSiErreur), nullptr);
    for (uint32_t p : deux) {
      const std::string m = MotDePasse(p, kPersonnel);
      ASSERT_EQ(m.size(), 8u);
      EXPECT_EQ(std::set<char>(m.begin(), m.end()).size(), 8u) << m;
      EXPECT_EQ(m.find_first_of("01ilo ILO"), std::string::npos) << m;
    }
  }
  P->GenererAutomatiquementMotDePasseTableau(deux, 54, OOT_AnnulerSiErreur);
  EXPECT_EQ(MotDePasse(a, kPersonnel).size(), 54u);
  for (int32_t n : {0, 55}) {
    Intf<IResultat> r = P->GenererAutomatiquementMotDePasseTableau(deux, n, OOT_ContinuerSiErreur);
    ASSERT_TRUE(Tableau(r)) << n;
    EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), (V{a, b}));
  }
}

// From outside, the nine operations on logins, passwords, web spaces and
// CAS identifiers need the administration of the data server: refused
// before anything changes; the same calls inside the server, or by an
// administrator, pass. The other operations ask nothing.
TEST_F(ServicePersonnel, DroitsDesAppelsExterieurs) {
  const uint32_t a = Personnel("Morel");
  const uint32_t un[] = {a};
  struct Cas {
    const char* Operation;
    std::function<void()> Appel;
  };
  const Cas cas[] = {
      {"ModifierIdentifiantConnexion", [&] { P->ModifierIdentifiantConnexion(a, LoginClair("Morel")); }},
      {"ModifierMotDePasse", [&] { P->ModifierMotDePasse(a, Mdp("12345678"), false); }},
      {"ModifierMotDePasseDuTableau", [&] { P->ModifierMotDePasseDuTableau(un, Mdp("12345678"), false, OOT_AnnulerSiErreur); }},
      {"GenererAutomatiquementMotDePasseTableau",
       [&] { P->GenererAutomatiquementMotDePasseTableau(un, 8, OOT_AnnulerSiErreur); }},
      {"ModifierEspacePNet", [&] { P->ModifierEspacePNet(a, TypeEspacePointNet::EPN_Appariteur); }},
      {"ModifierEspacePNetDuTableau",
       [&] { P->ModifierEspacePNetDuTableau(un, TypeEspacePointNet::EPN_Appariteur, OOT_AnnulerSiErreur); }},
      {"ModifierIdentifiantCAS", [&] { P->ModifierIdentifiantCAS(a, LoginClair("")); }},
      {"EffacerIdentifiantCASTableau", [&] { P->EffacerIdentifiantCASTableau(un, OOT_AnnulerSiErreur); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    Journal.clear();
    Administrateur = false;
    {
      TGardeAppelExterieur exterieur(c.Operation);
      EXPECT_EQ(Refus(c.Appel), kDroitsInsuffisants);
    }
    EXPECT_TRUE(Journal.empty());
    EXPECT_EQ(Refus(c.Appel), "") << "appel intérieur";
    Administrateur = true;
    {
      TGardeAppelExterieur exterieur(c.Operation);
      EXPECT_EQ(Refus(c.Appel), "");
    }
  }
  Administrateur = false;
  TGardeAppelExterieur exterieur("ModifierNom");
  EXPECT_EQ(Refus([&] { P->ModifierNom(a, "Morel-Roux"); }), "");
  EXPECT_EQ(Lu(a).Nom, "Morel-Roux");
}

// The field setters write their field, after the table's check.
TEST_F(ServicePersonnel, ChampsDuPersonnel) {
  const uint32_t a = Personnel("Morel");
  P->ModifierCivilite(a, 0);
  P->ModifierPrenoms(a, "Jean");
  P->ModifierEmail(a, "j@exemple.org");
  P->ModifierTelephoneFixe(a, "0102030405");
  P->ModifierTelephonePortableIndicatif(a, "33");
  P->ModifierTelephonePortableNumero(a, "0601020304");
  const TypePersonnel& p = Lu(a);
  EXPECT_EQ(p.Prenoms, "Jean");
  EXPECT_EQ(p.Email, "j@exemple.org");
  EXPECT_EQ(p.TelephoneFixe, "0102030405");
  EXPECT_EQ(p.TelephonePortable.Indicatif, "33");
  EXPECT_EQ(p.TelephonePortable.Numero, "0601020304");
  EXPECT_EQ(Login(a, kPersonnel), "Morel") << "le nom ne change pas l'identifiant";
  EXPECT_THROW(P->ModifierEmail(a + 100, "x"), EExceptionArticleInexistant);
}

}  // namespace kc::essai_service_personnel
