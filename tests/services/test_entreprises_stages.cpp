// The services of establishments and their kinds, company activities and
// functions, companies, internship masters and internships, on a root with
// real transactions, a connected user (his copy owns new companies and
// masters), the real family services and recording letter and SMS
// services that write as the real ones would (a letter or SMS naming the
// party loses its number), so that a rollback shows in the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rpc/ResultatBase.h"
#include "model/Entreprises.h"
#include "model/Etablissements.h"
#include "model/Familles.h"
#include "model/GenreFamilles.h"
#include "model/GenreIndividu.h"
#include "model/MessagesEnvoyes.h"
#include "model/ParametresConfiguration.h"
#include "model/Ressources.h"
#include "model/Stages.h"
#include "services/ServiceEntreprise.h"
#include "services/ServiceEtablissement.h"
#include "services/ServiceFamille.h"
#include "services/ServiceStage.h"
#include "tests/services/PersonnesEssai.h"

namespace kc::essai_entreprises_stages {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using VS = std::vector<std::string>;
using GI = TypeGenreIndividu;

// Expected text when an activity, a function or a kind of establishment is still in use. It is
// compared whole with what Refus returns.
const char* const kParDefaut = "Le traitement n'est pas autorisé sur un article par défaut";
// Expected text when a teacher field is given a resource that exists but is of the wrong kind. A
// missing resource raises EExceptionArticleInexistant instead.
const char* const kContexteIncorrect = "Contexte d'appel incorrect";

// Tests call the services through the interfaces held here and read the result in the tables under
// Racine. The letter and SMS services are the recording ones from the base class, given a
// behaviour in SetUp so that their writes can be seen and rolled back.
class EntreprisesStages : public essai_services::Personnes {
 protected:
  // The base class prepares the root first, then the services are registered, then fetched. The
  // behaviours come last because they use Racine and Journal at the moment a service calls them.
  void SetUp() override {
    Personnes::SetUp();
    Service<TServiceFamille>();
    Service<TServiceSousFamille>();
    Service<TServiceEntreprise>();
    Service<TServiceMaitreDeStage>();
    Service<TServiceStage>();
    Service<TServiceActiviteEntreprise>();
    Service<TServiceFonctionDansEntreprise>();
    Service<TServiceEtablissement>();
    Service<TServiceGenreEtablissement>();
    Entreprises = Liste.GetService<IServiceEntreprise>();
    Maitres = Liste.GetService<IServiceMaitreDeStage>();
    Stages = Liste.GetService<IServiceStage>();
    Activites = Liste.GetService<IServiceActiviteEntreprise>();
    Fonctions = Liste.GetService<IServiceFonctionDansEntreprise>();
    Etablissements = Liste.GetService<IServiceEtablissement>();
    Genres = Liste.GetService<IServiceGenreEtablissement>();
    Familles = Liste.GetService<IServiceFamille>();
    SousFamilles = Liste.GetService<IServiceSousFamille>();
    ASSERT_TRUE(Entreprises && Maitres && Stages && Activites && Fonctions && Etablissements && Genres && Familles);
    // The letter and SMS services release the party as the real ones do.
    Lettres->Comportements["GererSuppressionCibleOuDestinataire"] = [this](const essai_traitements::TAppel& a) {
      const auto g = a.Valeur<TypeGenreIndividu>("AGenreCibleOuDestinataire");
      const uint32_t n = a.Valeur<uint32_t>("ANumeroCibleOuDestinataire");
      // One line per call, which lets a test count how many of the two services were asked, even
      // when their writes have been rolled back.
      Journal.push_back("Lettre " + std::to_string(static_cast<int>(g)) + " " + std::to_string(n));
      TXiLettreEnvoyee* t = Racine->XiLettreEnvoyee();
      // A letter can name the party as its target or as its recipient, so both lists are gone
      // through. Only the number is set to 0; the letter itself stays in the table.
      for (uint32_t x : t->GetLettresDeLaCible(n, g)) ModifierArticle(*t, x, false, [](auto& l) { l.NumeroCible = 0; });
      for (uint32_t x : t->GetLettresDuDestinataire(n, g))
        ModifierArticle(*t, x, false, [](auto& l) { l.NumeroDestinataire = 0; });
    };
    // Same release for SMS, where the recipient is the only link that is cleared. It writes to the
    // real table, so a rollback by the calling service puts the number back.
    SMS->Comportements["GererSuppressionCibleOuDestinataire"] = [this](const essai_traitements::TAppel& a) {
      const auto g = a.Valeur<TypeGenreIndividu>("AGenreCibleOuDestinataire");
      const uint32_t n = a.Valeur<uint32_t>("ANumeroCibleOuDestinataire");
      Journal.push_back("SMS " + std::to_string(static_cast<int>(g)) + " " + std::to_string(n));
      TXiSMSEnvoye* t = Racine->XiSMSEnvoye();
      for (uint32_t x : t->GetSMSDuDestinataire(n, g))
        ModifierArticle(*t, x, false, [](auto& s) { s.NumeroDestinataire = 0; });
    };
  }
  // The interface references are dropped before the base class takes down its own state, so the
  // fixture holds no service while that happens.
  void TearDown() override {
    Entreprises = nullptr;
    Maitres = nullptr;
    Stages = nullptr;
    Activites = nullptr;
    Fonctions = nullptr;
    Etablissements = nullptr;
    Genres = nullptr;
    Familles = nullptr;
    SousFamilles = nullptr;
    Personnes::TearDown();
  }

  // The result of Creer is not looked at: a refusal is raised and fails the test by itself. The
  // same holds for Maitre and Stage.
  uint32_t Entreprise(const std::string& nom) {
    uint32_t n = 0;
    Entreprises->Creer(nom, n);
    return n;
  }
  uint32_t Maitre(const std::string& nom, const std::string& prenoms, uint32_t entreprise) {
    uint32_t n = 0;
    Maitres->Creer(nom, prenoms, entreprise, n);
    return n;
  }
  // The value 0 stands for no company and no master, so Stage(eleve) alone makes an internship
  // that names only its student.
  uint32_t Stage(uint32_t eleve, uint32_t entreprise = 0, uint32_t maitre = 0) {
    uint32_t n = 0;
    Stages->CreerStage(eleve, entreprise, maitre, n);
    return n;
  }
  // Written straight into the table, since no resource service is registered by this fixture. The
  // kind is given to InitialiserRessource, before the name is set.
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Avantage(const std::string& libelle) {
    TypeAvantageEnNature a{0, libelle};
    return Racine->XiAvantageEnNature()->Creer(a);
  }
  // A letter whose target, and an SMS whose recipient, is the party.
  void Messages(GI genre, uint32_t numero) {
    // Each call overwrites Lettre and Sms. A test that calls this twice must finish its checks on
    // the first pair before the second call.
    TypeLettreEnvoyeeCP l;
    Racine->XiLettreEnvoyee()->InitialiserArticle(l);
    // The kind is stored in the record as a plain number, hence the two conversions. The letter
    // leaves its recipient as initialised and names the party only as its target.
    l._GenreCible = CardinalEnInteger(GenreIndividuEnCardinal(genre));
    l.NumeroCible = numero;
    Lettre = Racine->XiLettreEnvoyee()->Creer(l);
    TypeSMSEnvoyeCP s;
    Racine->XiSMSEnvoye()->InitialiserArticle(s);
    s._GenreDestinataire = CardinalEnInteger(GenreIndividuEnCardinal(genre));
    s.NumeroDestinataire = numero;
    // Built from the kind and the number, so the SMS written for two different parties do not bear
    // the same identifier.
    s.CRSMID = "sms-" + std::to_string(static_cast<int>(genre)) + "-" + std::to_string(numero);
    Sms = Racine->XiSMSEnvoye()->Creer(s);
  }
  // The party filed under a new entry of a new family of that kind.
  uint32_t Filer(TypeGenreFamilles genre, uint32_t numero) {
    // The steps depend on each other: the entry needs its family, and the link needs the entry.
    // The family is labelled from the number, so party 12 gives "F12", and a second call for the
    // same number would ask for the same label again.
    uint32_t famille = 0, entree = 0, lien = 0;
    Familles->Creer(TypeGenresFamilles{genre}, "F" + std::to_string(numero), famille);
    SousFamilles->Creer("E", famille, entree);
    Familles->AjouterSousFamilleAElement(entree, genre, numero, lien);
    return lien;
  }
  // Counts the links of the party for that kind of family: 1 after one call to Filer, and 0 once
  // the links have been removed.
  size_t Filings(TypeGenreFamilles genre, uint32_t numero) {
    return Racine->XiRelationFamille()->GetRelationsElement(numero, genre).size();
  }
  // Gives null when the number is not in the table, which is how the tests check a deletion. The
  // pointer shows the stored record, so a test that needs the earlier values must copy it.
  const TypeEntreprise* E(uint32_t n) { return Racine->XiEntreprise()->Donnees(n); }
  const TypeMaitreDeStage* M(uint32_t n) { return Racine->XiMaitreDeStage()->Donnees(n); }
  const TypeStage* S(uint32_t n) { return Racine->XiStage()->Donnees(n); }
  const TypeEtablissement* Et(uint32_t n) { return Racine->XiEtablissement()->Donnees(n); }
  // Gives null when the result is null, or is not the result of an array operation. An array call
  // that succeeds throughout returns null in these tests, so a non-null value here goes with at
  // least one refused number.
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    if (r) Supports(r, t);
    return t;
  }
  // Turns the stored ranges into pairs of plain numbers, in the order the table gives them, so
  // that one comparison checks both the values and their order.
  std::vector<std::pair<double, double>> Dates(uint32_t stage) {
    std::vector<std::pair<double, double>> r;
    for (uint32_t d : Racine->XiDatesDeStage()->GetDatesDuStage(stage)) {
      const TypeDatesDeStage* x = Racine->XiDatesDeStage()->Donnees(d);
      r.emplace_back(x->DateDebut.Valeur(), x->DateFin.Valeur());
    }
    return r;
  }

  Intf<IServiceEntreprise> Entreprises;
  Intf<IServiceMaitreDeStage> Maitres;
  Intf<IServiceStage> Stages;
  Intf<IServiceActiviteEntreprise> Activites;
  Intf<IServiceFonctionDansEntreprise> Fonctions;
  Intf<IServiceEtablissement> Etablissements;
  Intf<IServiceGenreEtablissement> Genres;
  Intf<IServiceFamille> Familles;
  Intf<IServiceSousFamille> SousFamilles;
  // Numbers of the last letter and SMS written by Messages, kept so that a test can read them
  // again after a deletion.
  uint32_t Lettre = 0, Sms = 0;
};

// --- establishments and kinds

// A new establishment: the table's default name, the rank given (stored as
// it is), no kind, not sensitive, built as a new base; each setter writes
// its own field, the export folder included (stored as text).
TEST_F(EntreprisesStages, EtablissementNouveauEtChamps) {
  uint32_t e = 0;
  Etablissements->Creer(7, "0351234A", e);
  ASSERT_NE(e, 0u);
  // The name comes from the table, since Creer receives only a rank and a national number.
  EXPECT_EQ(Et(e)->Nom, TXiEtablissement::GetNomParDefaut());
  EXPECT_EQ(Et(e)->RangEtablissement, 7u);
  EXPECT_EQ(Et(e)->NumeroRNE, "0351234A");
  EXPECT_EQ(Et(e)->NumeroGenreEtablissement, 0u);
  EXPECT_FALSE(Et(e)->Sensible);
  EXPECT_EQ(Et(e)->OrigineConstruction, TypeOrigineConstruction::OC_NouvelleBase);

  Etablissements->ModifierNom(e, "Lycée Nord");
  Etablissements->ModifierRang(e, 1);
  Etablissements->ModifierAdresse(e, "1 rue A");
  Etablissements->ModifierCP(e, "35000");
  Etablissements->ModifierVille(e, "Rennes");
  Etablissements->ModifierTelSecretariat(e, "0299");
  Etablissements->ModifierFax(e, "0298");
  Etablissements->ModifierOrigineConstruction(e, TypeOrigineConstruction::OC_AUTRE);
  // The C++ text stands for D:\Export\..\Carnelis. The ".." must still be there when it is read
  // back, so the path is neither resolved nor shortened.
  Etablissements->ModifierCheminExportCarnelis(e, "D:\\Export\\..\\Carnelis");
  Etablissements->ModifierNumeroHebergement(e, "H42");
  // The reference is taken after the last setter, so the checks below read the final record.
  const TypeEtablissement& x = *Et(e);
  EXPECT_EQ(x.Nom, "Lycée Nord");
  EXPECT_EQ(x.RangEtablissement, 1u);
  EXPECT_EQ(x.Adresse, "1 rue A");
  EXPECT_EQ(x.CP, "35000");
  EXPECT_EQ(x.Ville, "Rennes");
  EXPECT_EQ(x.TelSecretariat, "0299");
  EXPECT_EQ(x.Fax, "0298");
  EXPECT_EQ(x.OrigineConstruction, TypeOrigineConstruction::OC_AUTRE);
  EXPECT_EQ(x.CheminExportationCarnelis, "D:\\Export\\..\\Carnelis");
  EXPECT_EQ(x.NumeroHebergement, "H42");
  // No setter above touches this field, so the value given at creation must have come through all
  // of them.
  EXPECT_EQ(x.NumeroRNE, "0351234A");
  EXPECT_FALSE(TransactionOuverte());
}

// A missing establishment, a missing kind, a duplicate national number at
// creation and by change: refused, nothing changed.
TEST_F(EntreprisesStages, EtablissementRefus) {
  uint32_t a = 0, b = 0;
  Etablissements->Creer(0, "RNE-A", a);
  Etablissements->Creer(1, "RNE-B", b);
  uint32_t c = 99;
  EXPECT_THROW(Etablissements->Creer(1, "RNE-A", c), EExceptionCreationImpossible);
  // Still two establishments, so the refused creation left no half-made record behind.
  EXPECT_EQ(Racine->XiEtablissement()->GetNbArticles(), 2u);
  EXPECT_THROW(Etablissements->ModifierNumeroRNE(b, "RNE-A"), EExceptionModificationImpossible);
  // The refused change left the second establishment with its own number, not the one it asked
  // for.
  EXPECT_EQ(Et(b)->NumeroRNE, "RNE-B");
  EXPECT_THROW(Etablissements->ModifierNom(999, "X"), EExceptionArticleInexistant);
  EXPECT_THROW(Etablissements->ModifierCheminExportCarnelis(999, "X"), EExceptionArticleInexistant);
  // The establishment exists and the kind does not: the missing kind alone is enough to refuse,
  // and the field stays at 0.
  EXPECT_THROW(Etablissements->ModifierGenreEtablissement(a, 999), EExceptionArticleInexistant);
  EXPECT_EQ(Et(a)->NumeroGenreEtablissement, 0u);
}

// A kind in use cannot be deleted until its establishment is detached; a
// duplicate label is refused at creation and by change; CreerSurModele
// takes the record as it is, an empty label included.
TEST_F(EntreprisesStages, GenresEtablissement) {
  uint32_t lycee = 0, fac = 0, e = 0;
  Genres->Creer("Lycée", lycee);
  Genres->Creer("Université", fac);
  Etablissements->Creer(0, "R1", e);
  Etablissements->ModifierGenreEtablissement(e, lycee);
  EXPECT_EQ(Et(e)->NumeroGenreEtablissement, lycee);
  EXPECT_EQ(Refus([&] { Genres->Supprimer(lycee); }), kParDefaut);
  EXPECT_NE(Racine->XiGenreEtablissement()->Donnees(lycee), nullptr);
  // The value 0 detaches the establishment. It is not looked up as a kind, otherwise it would be
  // refused as 999 is.
  Etablissements->ModifierGenreEtablissement(e, 0);
  EXPECT_EQ(Et(e)->NumeroGenreEtablissement, 0u);
  // The same call that was refused above now passes, which shows that the use by the establishment
  // was the only obstacle.
  Genres->Supprimer(lycee);
  EXPECT_EQ(Racine->XiGenreEtablissement()->Donnees(lycee), nullptr);

  uint32_t autre = 99;
  EXPECT_THROW(Genres->Creer("Université", autre), EExceptionCreationImpossible);
  // The service still works after the refusal, and this valid kind is then used to try the
  // duplicate by change.
  Genres->Creer("IUT", autre);
  EXPECT_THROW(Genres->ModifierLibelle(autre, "Université"), EExceptionModificationImpossible);
  EXPECT_EQ(Racine->XiGenreEtablissement()->Donnees(autre)->Libelle, "IUT");
  Genres->ModifierLibelle(autre, "Institut");
  EXPECT_EQ(Racine->XiGenreEtablissement()->Donnees(autre)->Libelle, "Institut");

  // Both fields are given in order: a number of 0, then an empty label. The new number comes back
  // through the second argument of CreerSurModele.
  TypeGenreEtablissement modele{0, ""};
  uint32_t vide = 0;
  Genres->CreerSurModele(modele, vide);
  ASSERT_NE(vide, 0u);
  EXPECT_EQ(Racine->XiGenreEtablissement()->Donnees(vide)->Libelle, "");
  EXPECT_THROW(Genres->Supprimer(999), EExceptionArticleInexistant);
  EXPECT_THROW(Genres->ModifierLibelle(999, "x"), EExceptionArticleInexistant);
}

// --- activities and functions

// Unique labels per list (the same label in both lists accepted, an empty
// one once); one in use cannot be deleted until nothing names it.
TEST_F(EntreprisesStages, ActivitesEtFonctions) {
  // One row of calls per list, so the same scenario runs on each. Inside this test the name hides
  // the fixture's own Liste, from which the services were fetched.
  struct Liste {
    const char* Nom;
    std::function<uint32_t(const std::string&)> Ajouter;
    std::function<void(uint32_t, const std::string&)> Modifier;
    std::function<void(uint32_t)> Supprimer;
    std::function<void(uint32_t)> Utiliser;    // named by a company or master
    std::function<void()> Liberer;             // no longer named
    // Held through the common base type, because the rows point to two different tables and the
    // scenario needs only their number of articles.
    TXiClientServeur_* Table;
  };
  // The company and the master serve as users of the labels. The lambdas capture them by
  // reference, so they must live as long as the rows do.
  const uint32_t ent = Entreprise("ACME");
  const uint32_t maitre = Maitre("Roy", "Luc", ent);
  // Functions appear twice because two fields can name one: that of a master and that of a
  // company's person in charge. Each must block the deletion on its own.
  const Liste listes[] = {
      {"activites", [&](const std::string& n) { uint32_t x = 0; Activites->Ajouter(n, x); return x; },
       [&](uint32_t x, const std::string& n) { Activites->Modifier(x, n); },
       [&](uint32_t x) { Activites->Supprimer(x); }, [&](uint32_t x) { Entreprises->ModifierActivite(ent, x); },
       [&] { Entreprises->ModifierActivite(ent, 0); }, Racine->XiActiviteEntreprise()},
      {"fonctions", [&](const std::string& n) { uint32_t x = 0; Fonctions->Ajouter(n, x); return x; },
       [&](uint32_t x, const std::string& n) { Fonctions->Modifier(x, n); },
       [&](uint32_t x) { Fonctions->Supprimer(x); }, [&](uint32_t x) { Maitres->ModifierFonction(maitre, x); },
       [&] { Maitres->ModifierFonction(maitre, 0); }, Racine->XiFonctionDansEntreprise()},
      {"fonctions du responsable", [&](const std::string& n) { uint32_t x = 0; Fonctions->Ajouter(n, x); return x; },
       [&](uint32_t x, const std::string& n) { Fonctions->Modifier(x, n); },
       [&](uint32_t x) { Fonctions->Supprimer(x); },
       [&](uint32_t x) { Entreprises->ModifierFonctionResponsable(ent, x); },
       [&] { Entreprises->ModifierFonctionResponsable(ent, 0); }, Racine->XiFonctionDansEntreprise()},
  };
  for (const Liste& l : listes) {
    SCOPED_TRACE(l.Nom);
    // Counted at the start of each row, as the second and third rows work on the same table.
    const size_t avant = l.Table->GetNbArticles();
    // The row's name is added to the label, so the two rows that share a table do not use the same
    // labels.
    const uint32_t a = l.Ajouter(std::string("Commerce ") + l.Nom);
    ASSERT_NE(a, 0u);
    EXPECT_THROW(l.Ajouter(std::string("Commerce ") + l.Nom), EExceptionCreationImpossible);
    const uint32_t b = l.Ajouter(std::string("Industrie ") + l.Nom);
    // Here b bears "Industrie" and asks for the label of a, so a change is refused just as a
    // creation is.
    EXPECT_THROW(l.Modifier(b, std::string("Commerce ") + l.Nom), EExceptionModificationImpossible);
    l.Modifier(b, std::string("Services ") + l.Nom);
    EXPECT_THROW(l.Modifier(999, "x"), EExceptionArticleInexistant);
    l.Utiliser(a);
    EXPECT_EQ(Refus([&] { l.Supprimer(a); }), kParDefaut);
    EXPECT_FALSE(TransactionOuverte());
    // Only a and b were added: the refused creation, the refused change and the refused deletion
    // leave the count at avant + 2.
    EXPECT_EQ(l.Table->GetNbArticles(), avant + 2);
    // Nothing names a any more, so the deletion refused a few steps above must now pass and the
    // table returns to its first count.
    l.Liberer();
    l.Supprimer(a);
    l.Supprimer(b);
    EXPECT_EQ(l.Table->GetNbArticles(), avant);
    EXPECT_THROW(l.Supprimer(999), EExceptionArticleInexistant);
  }
  // The same label in both lists; an empty label once.
  uint32_t x = 0, y = 0;
  Activites->Ajouter("Conseil", x);
  Fonctions->Ajouter("Conseil", y);
  EXPECT_TRUE(x && y);
  // This reuses x, which now holds the number of the empty label. The second empty label is
  // refused in the same list, so an empty text counts as a label like another.
  Activites->Ajouter("", x);
  EXPECT_THROW(Activites->Ajouter("", y), EExceptionCreationImpossible);
}

// --- companies

// A company is owned by the current user's copy; two companies may bear one
// name; each setter writes its field, a number naming nothing is refused
// and the company keeps its value; 0 clears.
TEST_F(EntreprisesStages, EntrepriseCreationEtChamps) {
  const uint32_t a = Entreprise("ACME");
  const uint32_t b = Entreprise("ACME");
  // The two numbers must differ: the second call makes a new company and does not hand back the
  // one that already bears the name.
  ASSERT_TRUE(a && b && a != b);
  EXPECT_EQ(E(a)->Proprietaire, Copie);
  const uint32_t vide = Entreprise("");
  EXPECT_EQ(E(vide)->Nom, "");

  // The city is an article of the table of places, so the company stores its number and not its
  // name. It is created directly in the table for this test.
  TypeLieu lieu;
  Racine->XiLieu()->InitialiserArticle(lieu);
  lieu.Libelle = "Rennes";
  const uint32_t ville = Racine->XiLieu()->Creer(lieu);
  Entreprises->ModifierVille(a, ville);
  EXPECT_EQ(E(a)->Adresse.Ville, ville);
  EXPECT_THROW(Entreprises->ModifierVille(a, 999), EExceptionArticleInexistant);
  // The valid city set before the refused call is still there, so the lookup comes before the
  // write.
  EXPECT_EQ(E(a)->Adresse.Ville, ville);
  Entreprises->ModifierVille(a, 0);
  EXPECT_EQ(E(a)->Adresse.Ville, 0u);
  // The company was given an owner at creation; 0 removes it, which shows that a company may be
  // left without one.
  Entreprises->ModifierProprietaire(a, 0);
  EXPECT_EQ(E(a)->Proprietaire, 0u);

  // Number setters refusing a missing article.
  const std::vector<std::pair<const char*, std::function<void(uint32_t)>>> numeros = {
      {"pays", [&](uint32_t n) { Entreprises->ModifierPays(a, n); }},
      {"province", [&](uint32_t n) { Entreprises->ModifierProvince(a, n); }},
      {"activite", [&](uint32_t n) { Entreprises->ModifierActivite(a, n); }},
      {"proprietaire", [&](uint32_t n) { Entreprises->ModifierProprietaire(a, n); }},
      {"civilite", [&](uint32_t n) { Entreprises->ModifierCiviliteResponsable(a, n); }},
      {"fonction", [&](uint32_t n) { Entreprises->ModifierFonctionResponsable(a, n); }},
  };
  // All six setters take 999, which names no article in the tables concerned, and each must raise
  // the same exception.
  for (const auto& [nom, modifier] : numeros) {
    SCOPED_TRACE(nom);
    // Copied by value, since E(a) points to the stored record and would change together with it.
    const TypeEntreprise avant = *E(a);
    EXPECT_THROW(modifier(999), EExceptionArticleInexistant);
    EXPECT_EQ(E(a)->Ident, avant.Ident);
    EXPECT_EQ(E(a)->Adresse.NumeroPays, avant.Adresse.NumeroPays);
    EXPECT_EQ(E(a)->NumeroActiviteEntreprise, avant.NumeroActiviteEntreprise);
    EXPECT_EQ(E(a)->Responsable.NumeroFonction, avant.Responsable.NumeroFonction);
  }
  // Text setters: stored unchanged.
  const std::vector<std::pair<std::function<void(const std::string&)>, std::function<std::string()>>> textes = {
      {[&](const std::string& v) { Entreprises->ModifierNom(a, v); }, [&] { return E(a)->Nom; }},
      {[&](const std::string& v) { Entreprises->ModifierAdresse1(a, v); }, [&] { return E(a)->Adresse.Adresse1; }},
      {[&](const std::string& v) { Entreprises->ModifierAdresse4(a, v); }, [&] { return E(a)->Adresse.Adresse4; }},
      {[&](const std::string& v) { Entreprises->ModifierCodePostal(a, v); }, [&] { return E(a)->Adresse.CodePostal; }},
      {[&](const std::string& v) { Entreprises->ModifierTelephonePortableNumero(a, v); },
       [&] { return E(a)->TelephonePortable.Numero; }},
      {[&](const std::string& v) { Entreprises->ModifierAPE(a, v); }, [&] { return E(a)->APE; }},
      {[&](const std::string& v) { Entreprises->ModifierEmailResponsable(a, v); },
       [&] { return E(a)->Responsable.Email; }},
      {[&](const std::string& v) { Entreprises->ModifierTelephonePortableIndicatifResponsable(a, v); },
       [&] { return E(a)->Responsable.TelephonePortable.Indicatif; }},
      {[&](const std::string& v) { Entreprises->ModifierFaxResponsable(a, v); }, [&] { return E(a)->Responsable.Fax; }},
  };
  // Each pair holds a setter and the matching reader. The reader goes back to the table at each
  // call, so it sees what was really stored.
  for (const auto& [modifier, lu] : textes) {
    // The text has spaces at both ends and is no valid telephone number, postal code or email
    // address. It must come back whole, so nothing is trimmed and no format is checked.
    modifier("  pas un @ format ");
    EXPECT_EQ(lu(), "  pas un @ format ");
  }
  EXPECT_THROW(Entreprises->ModifierNom(999, "x"), EExceptionArticleInexistant);
  EXPECT_FALSE(TransactionOuverte());
}

// Deleting a company still named by a master or an internship is refused,
// and the letter, SMS and family filings that call undid come back; a free
// company goes with its messages released and its filings removed.
TEST_F(EntreprisesStages, EntrepriseSuppression) {
  // Three cases: a company that nothing names, one named by a master, and one named by an
  // internship.
  const uint32_t libre = Entreprise("Libre");
  const uint32_t prise = Entreprise("Prise");
  const uint32_t stagiaire = Entreprise("Stagiaire");
  Maitre("Roy", "Luc", prise);
  Stage(Eleve("Leroux"), stagiaire);
  for (uint32_t e : {prise, stagiaire}) {
    SCOPED_TRACE(e);
    // Must run inside the loop, so that Lettre and Sms point to the messages of the company being
    // tested.
    Messages(GI::GI_ResponsableEntreprise, e);
    Filer(TypeGenreFamilles::GF_Entreprises, e);
    // Emptied just before the deletion, so that the count below covers this call alone.
    Journal.clear();
    EXPECT_THROW(Entreprises->Supprimer(e), EExceptionReferencementArticleSurSuppression);
    EXPECT_NE(E(e), nullptr);
    EXPECT_EQ(Journal.size(), 2u);  // both services were called, then undone
    // The behaviour in SetUp had set this number to 0. Finding the company's number here again
    // shows that the write was rolled back with the refused deletion.
    EXPECT_EQ(Racine->XiLettreEnvoyee()->Donnees(Lettre)->NumeroCible, e);
    EXPECT_EQ(Racine->XiSMSEnvoye()->Donnees(Sms)->NumeroDestinataire, e);
    // The link made by Filer is back as well: the filings are part of the same transaction as the
    // messages.
    EXPECT_EQ(Filings(TypeGenreFamilles::GF_Entreprises, e), 1u);
    EXPECT_FALSE(TransactionOuverte());
  }
  // Without letters or SMS naming it, neither service is called.
  Filer(TypeGenreFamilles::GF_Entreprises, libre);
  Journal.clear();
  // This company has a filing but no letter or SMS. The empty journal shows that the services are
  // called only when there is something to release.
  EXPECT_EQ(Entreprises->Supprimer(libre), nullptr);
  EXPECT_EQ(E(libre), nullptr);
  EXPECT_TRUE(Journal.empty());
  EXPECT_EQ(Filings(TypeGenreFamilles::GF_Entreprises, libre), 0u);

  // The array: the free one goes, the refused one is listed.
  const uint32_t autre = Entreprise("Autre");
  // Lettre and Sms now belong to this company, no longer to the one from the end of the loop.
  Messages(GI::GI_ResponsableEntreprise, autre);
  const uint32_t tableau[] = {autre, prise};
  // The first company is deleted for good although the second is refused, so the failure of one
  // item does not undo the others.
  Intf<IResultatOperationTableau> t = Tableau(Entreprises->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{prise});
  EXPECT_EQ(E(autre), nullptr);
  // The letter still exists and only its link is gone, since reading it by its number still gives
  // a record.
  EXPECT_EQ(Racine->XiLettreEnvoyee()->Donnees(Lettre)->NumeroCible, 0u);
  EXPECT_EQ(Racine->XiSMSEnvoye()->Donnees(Sms)->NumeroDestinataire, 0u);
  EXPECT_NE(E(prise), nullptr);
  EXPECT_THROW(Entreprises->Supprimer(999), EExceptionArticleInexistant);
}

TEST_F(EntreprisesStages, EntrepriseProprietaireTableau) {
  const uint32_t a = Entreprise("A");
  const uint32_t b = Entreprise("B");
  // The missing number stands in the middle, so the change made to b shows that the loop went on
  // after the failure.
  const uint32_t tableau[] = {a, 999, b};
  Intf<IResultatOperationTableau> t =
      Tableau(Entreprises->ModifierProprietaireTableau(tableau, 0, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{999});
  EXPECT_EQ(E(a)->Proprietaire, 0u);
  EXPECT_EQ(E(b)->Proprietaire, 0u);
}

// --- internship masters

// Owned by the current user's copy; the same names in two companies
// accepted, in one company refused at creation and by change (the master
// keeps his name); a company 0 or missing refused by the table.
TEST_F(EntreprisesStages, MaitresNomsParEntreprise) {
  const uint32_t a = Entreprise("A");
  const uint32_t b = Entreprise("B");
  // These two masters differ only by their company, so the company is part of what must be unique.
  const uint32_t m1 = Maitre("Roy", "Luc", a);
  const uint32_t m2 = Maitre("Roy", "Luc", b);
  ASSERT_TRUE(m1 && m2);
  EXPECT_EQ(M(m1)->Proprietaire, Copie);
  uint32_t x = 99;
  EXPECT_THROW(Maitres->Creer("Roy", "Luc", a, x), EExceptionCreationImpossible);
  // One letter apart from the first master and in the same company, so the change of name to "Roy"
  // would make a duplicate.
  const uint32_t m3 = Maitre("Roi", "Luc", a);
  EXPECT_THROW(Maitres->ModifierNom(m3, "Roy"), EExceptionModificationImpossible);
  EXPECT_EQ(M(m3)->Nom, "Roi");
  // The names do not change here. The move alone would put a second "Roy, Luc" in company a, so
  // the rule is checked on a change of company too.
  EXPECT_THROW(Maitres->ModifierEntreprise(m2, a), EExceptionModificationImpossible);
  EXPECT_EQ(M(m2)->NumeroEntreprise, b);
  // At creation both 0 and 999 give the exception of an invalid reference. On a change the two
  // part: 0 still gives that one, while 999 is reported as a missing article.
  EXPECT_THROW(Maitres->Creer("Bon", "Jean", 0, x), EExceptionReferencementInvalide);
  EXPECT_THROW(Maitres->Creer("Bon", "Jean", 999, x), EExceptionReferencementInvalide);
  EXPECT_THROW(Maitres->ModifierEntreprise(m3, 0), EExceptionReferencementInvalide);
  EXPECT_THROW(Maitres->ModifierEntreprise(m3, 999), EExceptionArticleInexistant);
  EXPECT_THROW(Maitres->ModifierCivilite(m3, 999), EExceptionArticleInexistant);
  EXPECT_THROW(Maitres->ModifierProprietaire(m3, 999), EExceptionArticleInexistant);
  EXPECT_THROW(Maitres->ModifierEmail(999, "x"), EExceptionArticleInexistant);
  // Stored as given, although it is no email address: this field has no format check either.
  Maitres->ModifierEmail(m3, "pas-une-adresse");
  Maitres->ModifierTelephonePortableIndicatif(m3, "+33");
  Maitres->ModifierFax(m3, "0200");
  EXPECT_EQ(M(m3)->Email, "pas-une-adresse");
  EXPECT_EQ(M(m3)->TelephonePortable.Indicatif, "+33");
  EXPECT_EQ(M(m3)->Fax, "0200");
  const uint32_t tableau[] = {m1, m3};
  // Both masters were changed, so there is no failure to report and the result is null, not an
  // empty list.
  EXPECT_EQ(Maitres->ModifierProprietaireTableau(tableau, 0, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(M(m1)->Proprietaire, 0u);
  EXPECT_EQ(M(m3)->Proprietaire, 0u);
}

// A master named by an internship cannot go (messages and filings come
// back); once the internship names no master, he goes and his SMS keeps no
// recipient.
TEST_F(EntreprisesStages, MaitreSuppression) {
  const uint32_t ent = Entreprise("A");
  const uint32_t m = Maitre("Roy", "Luc", ent);
  // The internship names both the company and the master, so that the master can later be taken
  // off while the company stays.
  const uint32_t s = Stage(Eleve("Leroux"), ent, m);
  Messages(GI::GI_MaitreDeStage, m);
  Filer(TypeGenreFamilles::GF_MaitresDeStage, m);
  Journal.clear();
  // The master is refused because of the internship. The two journal lines show that the messages
  // had already been released by then, so the values checked below are restored ones.
  EXPECT_THROW(Maitres->Supprimer(m), EExceptionReferencementArticleSurSuppression);
  EXPECT_EQ(Journal.size(), 2u);
  EXPECT_NE(M(m), nullptr);
  EXPECT_EQ(Racine->XiSMSEnvoye()->Donnees(Sms)->NumeroDestinataire, m);
  EXPECT_EQ(Racine->XiLettreEnvoyee()->Donnees(Lettre)->NumeroCible, m);
  EXPECT_EQ(Filings(TypeGenreFamilles::GF_MaitresDeStage, m), 1u);
  const uint32_t tableau[] = {m};
  // The same refusal through the array is listed in the result and not raised, because of
  // OOT_ContinuerSiErreur.
  Intf<IResultatOperationTableau> t = Tableau(Maitres->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{m});

  Stages->ModifierMaitreDeStage(s, 0);
  // Removing the master leaves the company alone, so the two links of an internship are
  // independent.
  EXPECT_EQ(S(s)->NumeroEntreprise, ent);
  EXPECT_EQ(Maitres->Supprimer(m), nullptr);
  EXPECT_EQ(M(m), nullptr);
  // This time the deletion goes through, so the release of the SMS stays, where the refused
  // attempt above had been rolled back.
  EXPECT_EQ(Racine->XiSMSEnvoye()->Donnees(Sms)->NumeroDestinataire, 0u);
  EXPECT_EQ(Filings(TypeGenreFamilles::GF_MaitresDeStage, m), 0u);
  EXPECT_FALSE(TransactionOuverte());
}

// --- internships

// The configuration's currency; a master of another company accepted;
// missing numbers refused before anything is written; a student 0 and a
// duplicate (student, company, master) refused by the table.
TEST_F(EntreprisesStages, StageCreation) {
  // Set before any internship exists, because the currency is given to an internship when it is
  // created.
  Racine->ParametresConfiguration()->SetDeviseCoutHoraire(DCH_FrancSuisse);
  const uint32_t eleve = Eleve("Leroux");
  const uint32_t a = Entreprise("A");
  const uint32_t b = Entreprise("B");
  const uint32_t mb = Maitre("Roy", "Luc", b);
  // The master works for company b while the internship names company a, and both numbers are kept
  // as given.
  const uint32_t s = Stage(eleve, a, mb);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(S(s)->Devise, DCH_FrancSuisse);
  EXPECT_EQ(S(s)->NumeroEntreprise, a);
  EXPECT_EQ(S(s)->NumeroMaitreDeStage, mb);
  // The first number is for the accepted internship and the second for the refused ones. It starts
  // at 0 so that the check below can show that a refusal leaves it so.
  uint32_t seul = 0, n = 0;
  Stages->CreerStageEtudiant(eleve, seul);
  EXPECT_EQ(S(seul)->NumeroEntreprise, 0u);
  EXPECT_THROW(Stages->CreerStageEtudiant(eleve, n), EExceptionCreationImpossible);
  EXPECT_EQ(n, 0u);
  uint32_t chezB = 0;
  // The same student may have several internships: (eleve, b, 0) differs from (eleve, 0, 0) by its
  // company.
  Stages->CreerStageEtudiantEntreprise(eleve, b, chezB);
  EXPECT_EQ(S(chezB)->NumeroEntreprise, b);
  EXPECT_EQ(S(chezB)->NumeroMaitreDeStage, 0u);
  const size_t avant = Racine->XiStage()->GetNbArticles();
  // A student 0 gets through to the table, which refuses the reference, while 999 is refused
  // earlier as a missing article. Hence the two different exceptions.
  EXPECT_THROW(Stages->CreerStageEtudiant(0, n), EExceptionReferencementInvalide);
  EXPECT_THROW(Stages->CreerStageEtudiant(999, n), EExceptionArticleInexistant);
  EXPECT_THROW(Stages->CreerStage(eleve, 999, 0, n), EExceptionArticleInexistant);
  EXPECT_THROW(Stages->CreerStage(eleve, a, 999, n), EExceptionArticleInexistant);
  // Four refused creations and the same count, so none of them left an internship behind.
  EXPECT_EQ(Racine->XiStage()->GetNbArticles(), avant);

  // The currency of one internship only.
  EXPECT_EQ(Stages->ModifierDevise(s, DCH_Dollar), nullptr);
  EXPECT_EQ(S(s)->Devise, DCH_Dollar);
  // The internship goes from (eleve, 0, 0) to (eleve, a, 0). This is not a duplicate of the first
  // one, which also names company a but has a master.
  Stages->ModifierEntreprise(seul, a);
  EXPECT_EQ(S(seul)->NumeroEntreprise, a);
  // This internship keeps the currency it was created with, though the other was changed to
  // DCH_Dollar.
  EXPECT_EQ(S(seul)->Devise, DCH_FrancSuisse);
  EXPECT_THROW(Stages->ModifierEntreprise(seul, 999), EExceptionArticleInexistant);
  EXPECT_EQ(S(seul)->NumeroEntreprise, a);
  // A negative amount is accepted. The value -12.5 has an exact binary form, so a strict
  // comparison is enough.
  EXPECT_EQ(Stages->ModifierRemuneration(s, -12.5), nullptr);
  EXPECT_EQ(S(s)->RemunerationMensuelle, -12.5);
  Stages->ModifierSujet(s, "Étude");
  EXPECT_EQ(S(s)->Sujet, "Étude");
  EXPECT_THROW(Stages->ModifierSujet(999, "x"), EExceptionArticleInexistant);
  // A student is required: 0 clears other links, but here it is refused and the internship keeps
  // its student.
  EXPECT_THROW(Stages->ModifierEtudiant(s, 0), EExceptionReferencementInvalide);
  EXPECT_EQ(S(s)->NumeroEtudiant, eleve);
}

// Teachers: a room, a group or a missing resource is refused, 0 clears; the
// arrays list the refused internships.
TEST_F(EntreprisesStages, StageEnseignants) {
  const uint32_t s = Stage(Eleve("Leroux"));
  const uint32_t prof = Ressource(TypeGenreRessource::Professeur, "Martin");
  const uint32_t salle = Ressource(TypeGenreRessource::Salle, "B12");
  const uint32_t groupe = Ressource(TypeGenreRessource::Groupe, "G1");
  // One row per teacher field, so that the person in charge and the tutor go through the same
  // checks.
  struct Cas {
    const char* Nom;
    std::function<Intf<IResultat>(uint32_t, uint32_t)> Modifier;
    // A pointer to a member of TypeStage, which lets the loop read the field that the row's setter
    // writes.
    uint32_t TypeStage::*Champ;
  };
  const Cas cas[] = {
      {"responsable", [&](uint32_t st, uint32_t r) { return Stages->ModifierEnseignantResponsable(st, r); },
       &TypeStage::NumeroEnseignantResponsable},
      {"tuteur", [&](uint32_t st, uint32_t r) { return Stages->ModifierEnseignantTuteur(st, r); },
       &TypeStage::NumeroEnseignantTuteur},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(c.Modifier(s, prof), nullptr);
    EXPECT_EQ(S(s)->*c.Champ, prof);
    // The room exists, so the refusal concerns its kind and has its own message. The group is
    // refused in the same way.
    EXPECT_EQ(Refus([&] { c.Modifier(s, salle); }), kContexteIncorrect);
    EXPECT_EQ(Refus([&] { c.Modifier(s, groupe); }), kContexteIncorrect);
    EXPECT_THROW(c.Modifier(s, 999), EExceptionArticleInexistant);
    // After three refusals the teacher set at the start is still in place.
    EXPECT_EQ(S(s)->*c.Champ, prof);
    // The value 0 passes without being checked as a teacher, and it clears the field.
    EXPECT_EQ(c.Modifier(s, 0), nullptr);
    EXPECT_EQ(S(s)->*c.Champ, 0u);
  }
  const uint32_t s2 = Stage(Eleve("Durand"));
  const uint32_t tableau[] = {s, s2};
  // The room is unsuitable whichever internship is given, so both fail and are listed in the order
  // of the array.
  Intf<IResultatOperationTableau> t =
      Tableau(Stages->ModifierEnseignantTuteurTableau(tableau, salle, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), (V{s, s2}));
  // The same array with a real teacher succeeds for both internships, hence the null result.
  EXPECT_EQ(Stages->ModifierEnseignantResponsableTableau(tableau, prof, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(S(s2)->NumeroEnseignantResponsable, prof);
}

// The date ranges are replaced whole, in the given order, unchecked; an
// empty array leaves none; the array gives each the same ranges and lists
// a missing internship.
TEST_F(EntreprisesStages, StageDates) {
  const uint32_t s = Stage(Eleve("Leroux"));
  const uint32_t s2 = Stage(Eleve("Durand"));
  // This first range is there to be replaced: it must be gone after the next call, not kept beside
  // the two new ones.
  Stages->ModifierDates(s, {CreerIntervalDateTime(TDateTime(45100), TDateTime(45130))});
  // The second range starts before the first one and ends before its own start (45010, then
  // 45005). If the service sorted the ranges or checked their bounds, the comparison below would
  // fail.
  const TIntervalDatetimeDynArray deux = {CreerIntervalDateTime(TDateTime(45200), TDateTime(45210)),
                                          CreerIntervalDateTime(TDateTime(45010), TDateTime(45005))};
  Stages->ModifierDates(s, deux);
  EXPECT_EQ(Dates(s), (std::vector<std::pair<double, double>>{{45200, 45210}, {45010, 45005}}));
  // An empty array is a valid request and removes the ranges; it does not mean that they should be
  // left as they are.
  Stages->ModifierDates(s, {});
  EXPECT_TRUE(Dates(s).empty());
  EXPECT_THROW(Stages->ModifierDates(999, deux), EExceptionArticleInexistant);

  // The missing internship is in the middle, so the dates found on s2 show that the loop went on
  // after it.
  const uint32_t tableau[] = {s, 999, s2};
  Intf<IResultatOperationTableau> t = Tableau(Stages->ModifierDatesTableau(tableau, deux, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{999});
  EXPECT_EQ(Dates(s).size(), 2u);
  // Two lists read separately are compared, so each internship has its own copy of the same
  // ranges.
  EXPECT_EQ(Dates(s2), Dates(s));
  EXPECT_FALSE(TransactionOuverte());
}

// Removals before additions (a benefit in both arrays ends linked); a
// benefit without link removed changes nothing; a missing benefit undoes
// the removals made before it.
TEST_F(EntreprisesStages, StageAvantages) {
  const uint32_t s = Stage(Eleve("Leroux"));
  const uint32_t repas = Avantage("Repas");
  const uint32_t logement = Avantage("Logement");
  const uint32_t transport = Avantage("Transport");
  // Reads the links again at each call, so every check sees the table as the last operation left
  // it.
  auto avantages = [&] { return Racine->XiRelationStageAvantageEnNature()->GetAvantagesDuStage(s); };
  const uint32_t ajout[] = {repas, logement};
  // The additions are the second argument and the removals the third, although the removals are
  // carried out first.
  EXPECT_EQ(Stages->ModifierAvantagesEnNature(s, ajout, {}), nullptr);
  EXPECT_EQ(avantages(), (V{repas, logement}));
  const uint32_t lesDeux[] = {repas};
  // The benefit is removed and then added again, so it ends linked. In the other order it would be
  // added first and then lost.
  Stages->ModifierAvantagesEnNature(s, lesDeux, lesDeux);
  EXPECT_EQ(avantages(), (V{repas, logement}));
  const uint32_t sansLien[] = {transport};
  // The third benefit exists but is not linked to this internship. Asking for its removal raises
  // nothing and leaves the two links.
  Stages->ModifierAvantagesEnNature(s, {}, sansLien);
  EXPECT_EQ(avantages(), (V{repas, logement}));
  // The valid benefit comes before the missing one, so a link may already have been added when the
  // failure occurs, and it must be undone as well.
  const uint32_t manquant[] = {transport, 999};
  const uint32_t retrait[] = {repas};
  EXPECT_THROW(Stages->ModifierAvantagesEnNature(s, manquant, retrait), EExceptionReferencementInvalide);
  // The removed benefit is back and the transport one is not linked: the call takes effect as a
  // whole or not at all.
  EXPECT_EQ(avantages(), (V{repas, logement}));
  EXPECT_FALSE(TransactionOuverte());
  EXPECT_THROW(Stages->ModifierAvantagesEnNature(999, ajout, {}), EExceptionArticleInexistant);
}

// Deleting an internship removes its dates and benefit links with it; a
// missing internship changes nothing.
TEST_F(EntreprisesStages, StageSuppression) {
  const uint32_t s = Stage(Eleve("Leroux"));
  // A second internship with the same dates and the same benefit, kept to show that the deletion
  // reaches only what belongs to the first.
  const uint32_t garde = Stage(Eleve("Durand"));
  Stages->ModifierDates(s, {CreerIntervalDateTime(TDateTime(45100), TDateTime(45130))});
  Stages->ModifierDates(garde, {CreerIntervalDateTime(TDateTime(45100), TDateTime(45130))});
  // One benefit shared by both internships: the link has to go, and the other internship must keep
  // its own link to it.
  const uint32_t avantage[] = {Avantage("Repas")};
  Stages->ModifierAvantagesEnNature(s, avantage, {});
  Stages->ModifierAvantagesEnNature(garde, avantage, {});
  // The missing number comes first, so the deletion of s shows that the failure did not stop the
  // loop.
  const uint32_t tableau[] = {999, s};
  Intf<IResultatOperationTableau> t = Tableau(Stages->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{999});
  EXPECT_EQ(S(s), nullptr);
  // There were two ranges, one per internship, so the one left belongs to the internship that was
  // kept. The same count holds for the benefit links.
  EXPECT_EQ(Racine->XiDatesDeStage()->GetNbArticles(), 1u);
  EXPECT_EQ(Racine->XiRelationStageAvantageEnNature()->GetNbArticles(), 1u);
  EXPECT_NE(S(garde), nullptr);
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_entreprises_stages
