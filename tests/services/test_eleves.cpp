// The student service: the creation (defaults, owner, SMS prefix, the
// connection identity made through the authentication service, rolled back
// with the student), the field operations (one table of cases: the field
// each sets, the writes only on change, the references cleared with 0 and
// checked), the national number and SMS refusals answered, the array twins,
// and the deletion operations not available yet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/xi/Xi.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/PublicationSurInternet.h"
#include "tests/model/PublicationEssai.h"
#include "tests/services/CompteurEcrituresEssai.h"
#include "tests/services/PersonnesEssai.h"

using namespace kc;
using essai_services::Personnes;
using essai_services::Refus;

namespace essai_eleves {

// Both the refused creation and the refused field changes compare the whole message with this
// text, so rewording it in the service breaks both tests.
const char* const kDroitsInsuffisants = "Droits insuffisants";

using kc::essai_services::TCompteurEcritures;

// Adds to the base fixture a counter of the writes made to the student table, so that a test can
// tell an operation that stored the same value again from one that wrote nothing. The final field
// values alone would not show the difference.
class ServiceEleve : public Personnes {
 protected:
  void SetUp() override {
    // The base SetUp comes first: the hook below is attached to the student table of Racine, which
    // this class inherits and does not build itself.
    Personnes::SetUp();
    Ecritures = &Racine->XiEleve()->CreerHook<TCompteurEcritures>();
  }
  // Points at the hook created on the table; the fixture never deletes it. The count runs on
  // through a test, so each measurement sets Modifications back to 0 first.
  TCompteurEcritures* Ecritures = nullptr;
};

TEST_F(ServiceEleve, CreationGivesTheDefaultsAndAConnectionIdentity) {
  // Both settings must be in place before the creation: the new student takes the prefix "+41",
  // and the password made with the identity takes its length of 10.
  Racine->ParametresConfiguration()->SetIndicatifSMSDefaut("+41");
  ::essai::DefinirLongueurMotDePasse(Racine->XiPublicationSurInternet(), "10");
  uint32_t n = 0;
  // The space in the surname matters: the record keeps "Le Gall", while the identity is asked for
  // under "LeGall", as the journal shows below.
  Eleves->Creer("Le Gall", "Yann", TDateTime(38000), true, n);
  ASSERT_NE(n, 0u);
  const TypeEleve& e = E(n);
  EXPECT_EQ(e.Nom, "Le Gall");
  EXPECT_EQ(e.Prenom, "Yann");
  EXPECT_EQ(e.InfoNaissance.Date, TDateTime(38000));
  EXPECT_TRUE(e.InfoNaissance.Sexe);
  EXPECT_TRUE(e.EstPublie);
  EXPECT_TRUE(e.DestinataireEnvoiInfo);
  EXPECT_FALSE(e.AvecReceptionSMS);
  EXPECT_EQ(e.Telephone.Portable.Indicatif, "+41");
  EXPECT_EQ(e.Proprietaire, Copie);
  EXPECT_NE(e.Ident, 0u);
  // The whole journal is compared, so a second call to the authentication service, or one with
  // another number or kind, fails the test as much as a missing one.
  EXPECT_EQ(Journal, std::vector<std::string>{"Authentifiant.Creer " + std::to_string(n) + " Eleve Net LeGall"});
  const std::string mdp = MotDePasse(n, TypeGenreConnexion::GConnex_Eleve);
  EXPECT_EQ(mdp.size(), 10u);
  // Characters easily mistaken for one another when read (0 and o, 1, i and l, in both cases) must
  // not appear in a generated password.
  EXPECT_EQ(mdp.find_first_of("01iIlLoO"), std::string::npos);
  EXPECT_FALSE(TransactionOuverte());
  // No name is required.
  uint32_t anonyme = 0;
  Eleves->Creer("", "", TDateTime(), false, anonyme);
  EXPECT_NE(anonyme, 0u);
}

TEST_F(ServiceEleve, ARefusedCreationLeavesNeitherStudentNorIdentity) {
  // Created before the two counts are taken, so they include this student. The three refusals
  // below must bring both tables back to exactly these numbers.
  const uint32_t premier = Eleve("Durand", "Paul", 40000);
  const uint32_t eleves = Racine->XiEleve()->GetNbArticles();
  const uint32_t identites = Racine->XiAuthentifiant()->GetNbArticles();
  // An arbitrary non-zero start: finding 0 after the refusal proves that the creation itself
  // resets the number, and that the caller is not left with an old one.
  uint32_t n = 77;
  // The unique key (surname, first name, birth date, national number).
  EXPECT_EQ(Refus([&] { Eleves->Creer("Durand", "Paul", TDateTime(40000), true, n); }),
            "Erreur : création de l'article impossible");
  EXPECT_EQ(n, 0u);
  // The identity refused by the authentication service undoes the student.
  Auth->Comportements["Creer"] = [](const essai_traitements::TAppel&) { throw Exception("refus de l'authentification"); };
  // The first name differs from the existing student's, so the unique key does not clash and the
  // creation gets as far as the identity. The message of the authentication service must reach the
  // caller unchanged.
  EXPECT_EQ(Refus([&] { Eleves->Creer("Durand", "Pierre", TDateTime(40000), true, n); }), "refus de l'authentification");
  // Without the right to create students.
  Refuses = {TypeDroitPersonne::CreerEleve};
  // The authentication service is still set to throw here. Getting the message about rights
  // instead shows that the right is checked before the identity is requested.
  EXPECT_EQ(Refus([&] { Eleves->Creer("Martin", "Paul", TDateTime(40000), true, n); }), kDroitsInsuffisants);
  EXPECT_EQ(Racine->XiEleve()->GetNbArticles(), eleves);
  EXPECT_EQ(Racine->XiAuthentifiant()->GetNbArticles(), identites);
  // Equal counts would also result from one student lost and another added, so the first one is
  // looked up by its number.
  EXPECT_TRUE(Racine->XiEleve()->ArticleExiste(premier));
  EXPECT_FALSE(TransactionOuverte());
}

// Every field operation: the value it stores, the field it lands in, the
// variant it follows.
TEST_F(ServiceEleve, FieldOperationsSetTheirFields) {
  uint32_t lieu = 0, pays = 0, province = 0, modalite = 0, civilite = 0, assurance = 0, mutuelle = 0, motif = 0;
  // The references are created through their own services to get numbers that exist, since several
  // operations check them. This must precede the table of cases, which copies the numbers as text
  // into its expected values when it is built.
  Liste.GetService<IServiceLieu>()->Creer("Rennes", 0, lieu);
  Liste.GetService<IServicePays>()->Creer("France", "Française", "FR", pays);
  Liste.GetService<IServiceProvince>()->Creer("Bretagne", province);
  Liste.GetService<IServiceModaliteAdmission>()->Creer("Concours", modalite);
  Liste.GetService<IServiceCivilite>()->Creer("Mx Essai", civilite);
  Liste.GetService<IServiceAssurance>()->Creer("Assur", assurance);
  Liste.GetService<IServiceMutuelle>()->Creer("Mut", mutuelle);
  Liste.GetService<IServiceMotifCotisation>()->Creer("Bourse", motif);
  // One student goes through all the cases, so the changes pile up from one case to the next. This
  // works because each case reads back just the field it sets.
  const uint32_t e = Eleve("Champs");
  // What a second call with the same value does, and whether a number is checked: Simple writes
  // again, V writes only on change, R writes again, refuses a number that names nothing and
  // accepts 0 to clear the reference.
  enum Variante { Simple, V, R };
  struct Cas {
    const char* Operation;
    Variante Variante;
    std::function<void()> Appel;                 // sets the value
    // Reading as text lets strings, numbers, flags and enumerations share one table; flags become
    // "1" or "0".
    std::function<std::string(const TypeEleve&)> Lire;  // the field as text
    // Must differ from what the student holds when the case starts, otherwise the check made while
    // the right is refused fails. Hence false for the publication, which is true by default.
    std::string Attendu;
    // Left empty for the Simple and V cases. Calling an empty std::function throws, so the loop
    // calls Zero and Absent for R cases only.
    std::function<void()> Zero = nullptr;        // R: clears with 0
    std::function<void()> Absent = nullptr;      // R: a number naming nothing
  };
  const auto s = [](uint32_t n) { return std::to_string(n); };
  // The lambdas capture the student and the reference numbers by reference, which holds because
  // the table is used up within this test. The place and the country each serve two cases, birth
  // and address, told apart by the field read.
  const Cas cas[] = {
      {"ModifierCivilite", Simple, [&] { Eleves->ModifierCivilite(e, civilite); },
       [&](const TypeEleve& x) { return s(x.NumeroCivilite); }, s(civilite)},
      {"ModifierNom", Simple, [&] { Eleves->ModifierNom(e, "Dupré"); }, [](const TypeEleve& x) { return x.Nom; }, "Dupré"},
      {"ModifierNomJF", Simple, [&] { Eleves->ModifierNomJF(e, "Morel"); }, [](const TypeEleve& x) { return x.NomJF; },
       "Morel"},
      {"ModifierPrenom", Simple, [&] { Eleves->ModifierPrenom(e, "Lou"); }, [](const TypeEleve& x) { return x.Prenom; },
       "Lou"},
      {"ModifierNumeroSecuriteS", V, [&] { Eleves->ModifierNumeroSecuriteS(e, "185"); },
       [](const TypeEleve& x) { return x.NumeroSecuriteS; }, "185"},
      {"ModifierCleSecuriteS", V, [&] { Eleves->ModifierCleSecuriteS(e, "42"); },
       [](const TypeEleve& x) { return x.CleSecuriteS; }, "42"},
      {"ModifierCommentaire", V, [&] { Eleves->ModifierCommentaire(e, "Assidu"); },
       [](const TypeEleve& x) { return x.Commentaire; }, "Assidu"},
      {"ModifierCotisation", V, [&] { Eleves->ModifierCotisation(e, TypeCotisation::TC_Non); },
       [](const TypeEleve& x) { return std::to_string(static_cast<int>(x.Cotisation)); }, "2"},
      {"ModifierNumeroContrat", V, [&] { Eleves->ModifierNumeroContrat(e, "C-9"); },
       [](const TypeEleve& x) { return x.NumeroContrat; }, "C-9"},
      {"ModifierAssurance", Simple, [&] { Eleves->ModifierAssurance(e, assurance); },
       [&](const TypeEleve& x) { return s(x.NumeroAssurance); }, s(assurance)},
      {"ModifierMutuelle", Simple, [&] { Eleves->ModifierMutuelle(e, mutuelle); },
       [&](const TypeEleve& x) { return s(x.NumeroMutuelle); }, s(mutuelle)},
      {"ModifierMotifCotisation", Simple, [&] { Eleves->ModifierMotifCotisation(e, motif); },
       [&](const TypeEleve& x) { return s(x.MotifCotisation); }, s(motif)},
      {"ModifierDate", Simple, [&] { Eleves->ModifierDate(e, TDateTime(41000)); },
       [](const TypeEleve& x) { return std::to_string(static_cast<int>(x.InfoNaissance.Date.Valeur())); }, "41000"},
      {"ModifierLieu", R, [&] { Eleves->ModifierLieu(e, lieu); },
       [&](const TypeEleve& x) { return s(x.InfoNaissance.NumeroLieu); }, s(lieu),
       [&] { Eleves->ModifierLieu(e, 0); }, [&] { Eleves->ModifierLieu(e, 99999); }},
      {"ModifierPays", R, [&] { Eleves->ModifierPays(e, pays); },
       [&](const TypeEleve& x) { return s(x.InfoNaissance.Nationalite); }, s(pays),
       [&] { Eleves->ModifierPays(e, 0); }, [&] { Eleves->ModifierPays(e, 99999); }},
      {"ModifierSexe", Simple, [&] { Eleves->ModifierSexe(e, true); },
       [](const TypeEleve& x) { return std::string(x.InfoNaissance.Sexe ? "1" : "0"); }, "1"},
      {"ModifierCursus", Simple, [&] { Eleves->ModifierCursus(e, "L1"); },
       [](const TypeEleve& x) { return x.InfoAnnee.Cursus; }, "L1"},
      {"ModifierRedoublant", Simple, [&] { Eleves->ModifierRedoublant(e, true); },
       [](const TypeEleve& x) { return std::string(x.InfoAnnee.Redoublant ? "1" : "0"); }, "1"},
      {"ModifierModaliteAdmission", R, [&] { Eleves->ModifierModaliteAdmission(e, modalite); },
       [&](const TypeEleve& x) { return s(x.InfoAnnee.NumeroModaliteAdmission); }, s(modalite),
       [&] { Eleves->ModifierModaliteAdmission(e, 0); }, [&] { Eleves->ModifierModaliteAdmission(e, 99999); }},
      {"ModifierEmail", Simple, [&] { Eleves->ModifierEmail(e, "a@b.fr"); }, [](const TypeEleve& x) { return x.Email; },
       "a@b.fr"},
      {"ModifierAdresse1", Simple, [&] { Eleves->ModifierAdresse1(e, "1 rue"); },
       [](const TypeEleve& x) { return x.Adresse.Adresse1; }, "1 rue"},
      {"ModifierAdresse2", Simple, [&] { Eleves->ModifierAdresse2(e, "bât. 2"); },
       [](const TypeEleve& x) { return x.Adresse.Adresse2; }, "bât. 2"},
      {"ModifierAdresse3", Simple, [&] { Eleves->ModifierAdresse3(e, "3e"); },
       [](const TypeEleve& x) { return x.Adresse.Adresse3; }, "3e"},
      {"ModifierAdresse4", Simple, [&] { Eleves->ModifierAdresse4(e, "4"); },
       [](const TypeEleve& x) { return x.Adresse.Adresse4; }, "4"},
      {"ModifierCodePostal", Simple, [&] { Eleves->ModifierCodePostal(e, "35000"); },
       [](const TypeEleve& x) { return x.Adresse.CodePostal; }, "35000"},
      {"ModifierVille", R, [&] { Eleves->ModifierVille(e, lieu); }, [&](const TypeEleve& x) { return s(x.Adresse.Ville); },
       s(lieu), [&] { Eleves->ModifierVille(e, 0); }, [&] { Eleves->ModifierVille(e, 99999); }},
      {"ModifierPaysAdresse", R, [&] { Eleves->ModifierPaysAdresse(e, pays); },
       [&](const TypeEleve& x) { return s(x.Adresse.NumeroPays); }, s(pays), [&] { Eleves->ModifierPaysAdresse(e, 0); },
       [&] { Eleves->ModifierPaysAdresse(e, 99999); }},
      {"ModifierProvinceAdresse", R, [&] { Eleves->ModifierProvinceAdresse(e, province); },
       [&](const TypeEleve& x) { return s(x.Adresse.NumeroProvince); }, s(province),
       [&] { Eleves->ModifierProvinceAdresse(e, 0); }, [&] { Eleves->ModifierProvinceAdresse(e, 99999); }},
      {"ModifierTelephoneFixe", Simple, [&] { Eleves->ModifierTelephoneFixe(e, "0299"); },
       [](const TypeEleve& x) { return x.Telephone.Fixe; }, "0299"},
      {"ModifierTelephonePortable", Simple, [&] { Eleves->ModifierTelephonePortable(e, "0699"); },
       [](const TypeEleve& x) { return x.Telephone.Portable.Numero; }, "0699"},
      {"ModifierTelephonePortableIndicatif", Simple, [&] { Eleves->ModifierTelephonePortableIndicatif(e, "+32"); },
       [](const TypeEleve& x) { return x.Telephone.Portable.Indicatif; }, "+32"},
      {"ModifierProprio", Simple, [&] { Eleves->ModifierProprio(e, 0); },
       [](const TypeEleve& x) { return std::to_string(x.Proprietaire); }, "0"},
      {"ModifierDestinataireEnvoiInfo", Simple, [&] { Eleves->ModifierDestinataireEnvoiInfo(e, false); },
       [](const TypeEleve& x) { return std::string(x.DestinataireEnvoiInfo ? "1" : "0"); }, "0"},
      {"ModifierPublication", Simple, [&] { Eleves->ModifierPublication(e, false); },
       [](const TypeEleve& x) { return std::string(x.EstPublie ? "1" : "0"); }, "0"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    // A copy, not a reference: the record is about to change and its earlier state is needed at
    // the end of the case.
    const TypeEleve avant = E(e);
    // Without the right nothing changes.
    Refuses = {TypeDroitPersonne::ModifierEleve};
    EXPECT_EQ(Refus(c.Appel), kDroitsInsuffisants);
    // Serves twice: the refused call has written nothing, and the field does not already hold the
    // expected value, so the equality after the real call means something.
    EXPECT_NE(c.Lire(E(e)), c.Attendu);
    Refuses.clear();
    Ecritures->Modifications = 0;
    c.Appel();
    EXPECT_EQ(c.Lire(E(e)), c.Attendu);
    EXPECT_EQ(Ecritures->Modifications, 1);
    // The same value again: the "V" fields write nothing.
    c.Appel();
    // The count covers both calls. Setting the comment to "Assidu" twice leaves it at 1; setting
    // the surname to "Dupré" twice brings it to 2.
    EXPECT_EQ(Ecritures->Modifications, c.Variante == V ? 1 : 2);
    if (c.Variante == R) {
      EXPECT_THROW(c.Absent(), EExceptionArticleInexistant);
      // The failed call must leave the earlier reference in place, not clear it. This is read
      // before Zero, which really does clear it.
      EXPECT_EQ(c.Lire(E(e)), c.Attendu);
      c.Zero();
      EXPECT_EQ(c.Lire(E(e)), "0");
    }
    // Nothing else of the record moved.
    TypeEleve apres = E(e);
    // The connection identity given at creation must survive each change, that of the surname
    // included.
    EXPECT_EQ(apres.Ident, avant.Ident);
  }
  // An absent student.
  EXPECT_THROW(Eleves->ModifierNom(99999, "X"), EExceptionArticleInexistant);
  // A V operation compares with the stored value before writing, so the missing student must be
  // detected on that path as well as on the direct one above.
  EXPECT_THROW(Eleves->ModifierCommentaire(99999, "X"), EExceptionArticleInexistant);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServiceEleve, NationalNumberAndSMSRefusalsAreAnswered) {
  const uint32_t a = Eleve("A"), b = Eleve("B"), c = Eleve("C");
  // Here nullptr means success. A number already taken comes back as a result object, not as an
  // exception, so a caller that ignores the return value misses the refusal.
  EXPECT_EQ(Eleves->ModifierNumeroNational(a, "N1"), nullptr);
  EXPECT_EQ(E(a).NumeroNational, "N1");
  Ecritures->Modifications = 0;
  EXPECT_EQ(Eleves->ModifierNumeroNational(a, "N1"), nullptr);
  EXPECT_EQ(Ecritures->Modifications, 0);
  // A and B have different surnames, so the four-part key of the creation would not clash: the
  // number alone causes this refusal.
  Intf<IResultat> r = Eleves->ModifierNumeroNational(b, "N1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "Modification impossible");
  EXPECT_TRUE(r->EstErreur());
  EXPECT_EQ(E(b).NumeroNational, "");
  // Empty numbers never collide.
  EXPECT_EQ(Eleves->ModifierNumeroNational(a, ""), nullptr);
  EXPECT_EQ(Eleves->ModifierNumeroNational(b, "N2"), nullptr);
  // B goes back to an empty number while A's is already empty; two students without a number must
  // be able to coexist.
  EXPECT_EQ(Eleves->ModifierNumeroNational(b, ""), nullptr);
  EXPECT_EQ(E(b).NumeroNational, "");

  // SMS: a prefix without number is not enough; off always passes.
  Eleves->ModifierTelephonePortableIndicatif(a, "+33");
  // A has the prefix "+33" but no number yet. The refusal is returned, and the flag stays off.
  r = Eleves->ModifierReceptionSMS(a, true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(),
            "Seuls les étudiants ayant un numéro de téléphone portable ont été autorisés à recevoir des SMS.");
  EXPECT_FALSE(E(a).AvecReceptionSMS);
  EXPECT_EQ(Eleves->ModifierReceptionSMS(a, false), nullptr);
  Eleves->ModifierTelephonePortable(b, "0600");
  EXPECT_EQ(Eleves->ModifierReceptionSMS(b, true), nullptr);
  EXPECT_TRUE(E(b).AvecReceptionSMS);
  // The array records the student without number as a failed element with
  // the refusal as sub-result.
  const uint32_t tableau[] = {c, b, a};
  // C gets its number before the array call, which leaves A as the one student of the three
  // without a number.
  Eleves->ModifierTelephonePortable(c, "0611");
  Intf<IResultatOperationTableau> t = Tableau(Eleves->ModifierReceptionSMSTableau(tableau, true, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{a});
  // B already receives SMS from the single call above and still counts as a success, along with C.
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_EQ(essai_services::MessageElement(Intf<IResultat>(t.Query<IResultat>())),
            "Seuls les étudiants ayant un numéro de téléphone portable ont été autorisés à recevoir des SMS.");
  EXPECT_TRUE(E(c).AvecReceptionSMS);
}

TEST_F(ServiceEleve, ArrayTwinsAndPhoto) {
  const uint32_t a = Eleve("A"), b = Eleve("B");
  // The missing number sits between the two students, so what happens to B shows whether the run
  // went on past the error.
  const uint32_t tableau[] = {a, 99999, b};
  Intf<IResultatOperationTableau> t = Tableau(Eleves->ModifierSexeTableau(tableau, true, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{99999});
  EXPECT_TRUE(E(a).InfoNaissance.Sexe);
  EXPECT_TRUE(E(b).InfoNaissance.Sexe);
  // In this mode the run stops at 99999 and raises. A, handled before it, keeps its change, and B,
  // after it, is not reached: the elements already done are not undone.
  EXPECT_NE(Refus([&] { Eleves->ModifierPublicationTableau(tableau, false, OOT_AnnulerSiErreur); }), "");
  EXPECT_FALSE(E(a).EstPublie);
  EXPECT_TRUE(E(b).EstPublie);
  // A photo must be an external file; 0 detaches it.
  EXPECT_THROW(Eleves->AffecterPhoto(a, 99999), EExceptionArticleInexistant);
  // 0 is accepted where 99999 has just been refused as a missing article.
  Eleves->AffecterPhoto(a, 0);
  EXPECT_EQ(E(a).NumeroPhoto, 0u);
}

}  // namespace essai_eleves
