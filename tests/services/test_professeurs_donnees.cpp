// The teacher service: personal data, limits of presence against the base's
// working days, the first name's uniqueness, consents to SMS and e-mail,
// and the CAS identifier as it reaches the authentication service.
#include <gtest/gtest.h>

#include <functional>

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/ListesReference.h"
#include "model/ParametresTemps.h"
#include "tests/services/CompteurEcrituresEssai.h"
#include "tests/services/ProfesseursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_professeurs_donnees {

using namespace kc;
using essai_services::kContexte;
using essai_services::kDroits;

namespace {

using G = TypeGenreRessource;

// Fixture for the tests below. Its helpers create places, countries and provinces straight in the
// base's tables, without the teacher service, so a test can pass their numbers to the setters as
// references that exist.
class DonneesProfesseurs : public essai_services::Professeurs {
 protected:
  uint32_t Lieu(const std::string& nom) {
    TypeLieu l;
    Racine->XiLieu()->InitialiserArticle(l);
    l.Libelle = nom;
    return Racine->XiLieu()->Creer(l);
  }
  uint32_t Pays(const std::string& nom) {
    TypePays p;
    Racine->XiPays()->InitialiserArticle(p);
    // The name and the code get the same text, so one argument fills both fields.
    p.Nom = p.Code = nom;
    return Racine->XiPays()->Creer(p);
  }
  uint32_t Province(const std::string& nom) {
    TypeProvince p;
    Racine->XiProvince()->InitialiserArticle(p);
    p.Nom = nom;
    return Racine->XiProvince()->Creer(p);
  }
  // The CAS setter takes a TypeLoginChiffre, not a string, so clear text goes through
  // SetValeurEnClair first. Blanks are left as given, since removing them is the service's task
  // and is tested below.
  static TypeLoginChiffre Login(const std::string& clair) {
    TypeLoginChiffre l;
    l.SetValeurEnClair(clair);
    return l;
  }
  // The teacher's CAS record (0 when none).
  uint32_t CAS(uint32_t professeur) {
    return Racine->XiAuthentifiant()->GetAuthentifiantCAS(professeur, TypeGenreConnexion::GConnex_Professeur);
  }
};

// Each setter: the teacher checks, the extra check of its number when it
// has one (0 allowed), the field written; the same value given again is
// written again, but for the civility and the authorisation.
TEST_F(DonneesProfesseurs, ChampsDuProfesseur) {
  // Created before the table because its rows use these numbers as valid values. No record is made
  // for 777, which is what lets the extra checks refuse it.
  const uint32_t lieu = Lieu("Lyon"), pays = Pays("FR"), province = Province("Rhône");
  using Op = std::function<void(IServiceProfesseur&, uint32_t, uint32_t)>;
  using Lire = std::function<std::string(const TypeRessource&)>;
  // Lets one numeric column drive the text fields as well: 11 is written as "11" and the reader
  // gives back "11". The rows that use it capture it by reference, so it must be declared before
  // the table and live as long.
  const auto texte = [](uint32_t n) { return std::to_string(n); };
  // One row for each setter, pairing the call with a reader of the field it must write. The
  // readers all return text, so the loop below compares numbers, dates and strings in the same
  // way.
  const struct {
    const char* nom;
    Op operation;  // the value: a number, or a text from it
    Lire lire;
    uint32_t valeur;  // a valid value
    uint32_t inconnu;  // a number the extra check refuses (0: no check)
  } cas[] = {
      {"NomJF", [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierNomJF(n, texte(v)); },
       [](const TypeRessource& r) { return r.NomJF; }, 11, 0},
      {"CodeFiscal", [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierCodeFiscal(n, texte(v)); },
       [](const TypeRessource& r) { return r.CodeFiscal; }, 12, 0},
      {"Date", [](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierDate(n, TDateTime(v)); },
       [](const TypeRessource& r) { return std::to_string(static_cast<uint32_t>(r.InfoNaissance.Date.Valeur())); },
       40000, 0},
      {"VilleNaissance", [](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierVilleNaissance(n, v); },
       [](const TypeRessource& r) { return std::to_string(r.InfoNaissance.NumeroLieu); }, lieu, 777},
      {"Adresse1", [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierAdresse1(n, texte(v)); },
       [](const TypeRessource& r) { return r.Adresse.Adresse1; }, 1, 0},
      {"Adresse2", [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierAdresse2(n, texte(v)); },
       [](const TypeRessource& r) { return r.Adresse.Adresse2; }, 2, 0},
      {"Adresse3", [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierAdresse3(n, texte(v)); },
       [](const TypeRessource& r) { return r.Adresse.Adresse3; }, 3, 0},
      {"Adresse4", [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierAdresse4(n, texte(v)); },
       [](const TypeRessource& r) { return r.Adresse.Adresse4; }, 4, 0},
      {"CodePostal", [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierCodePostal(n, texte(v)); },
       [](const TypeRessource& r) { return r.Adresse.CodePostal; }, 69000, 0},
      {"Ville", [](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierVille(n, v); },
       [](const TypeRessource& r) { return std::to_string(r.Adresse.Ville); }, lieu, 777},
      {"Pays", [](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierPays(n, v); },
       [](const TypeRessource& r) { return std::to_string(r.Adresse.NumeroPays); }, pays, 777},
      {"Province", [](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierProvince(n, v); },
       [](const TypeRessource& r) { return std::to_string(r.Adresse.NumeroProvince); }, province, 777},
      {"TelephonePortable",
       [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierTelephonePortable(n, texte(v)); },
       [](const TypeRessource& r) { return r.Telephone.Portable.Numero; }, 612, 0},
      {"TelephonePortableIndicatif",
       [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierTelephonePortableIndicatif(n, texte(v)); },
       [](const TypeRessource& r) { return r.Telephone.Portable.Indicatif; }, 33, 0},
      {"TelephoneFixe", [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierTelephoneFixe(n, texte(v)); },
       [](const TypeRessource& r) { return r.Telephone.Fixe; }, 478, 0},
      {"TelephoneBureau",
       [&](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierTelephoneBureau(n, texte(v)); },
       [](const TypeRessource& r) { return r.Telephone.Bureau; }, 479, 0},
      {"AffecterPhoto", [](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.AffecterPhoto(n, v); },
       [](const TypeRessource& r) { return std::to_string(r.NumeroPhoto); }, 0, 777},
      // Not looked up: any number is stored.
      {"Civilite", [](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierCivilite(n, v); },
       [](const TypeRessource& r) { return std::to_string(r.NumeroCivilite); }, 0, 0},
      {"Autorisation", [](IServiceProfesseur& p, uint32_t n, uint32_t v) { p.ModifierAutorisation(n, v); },
       [](const TypeRessource& r) { return std::to_string(r.NumeroAutorisation); }, 0, 0},
  };
  // A resource that exists but is not a teacher, so the kind test can be told apart from the test
  // of existence, which uses 999.
  const uint32_t salle = Creer(G::Salle, "Salle");
  // The hook counts the writes made to the resource table. Reading the field back could not show
  // whether an identical value was written again.
  auto& ecritures = Racine->XiRessource()->CreerHook<kc::essai_services::TCompteurEcritures>();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t n = Enseignant(c.nom);
    c.operation(*Prof, n, c.valeur);
    EXPECT_EQ(c.lire(R(n)), std::to_string(c.valeur));
    // Reset after the first call, so that only the repeated one is counted.
    ecritures.Modifications = 0;
    c.operation(*Prof, n, c.valeur);
    const std::string nom = c.nom;
    // The exemption goes by setter, not by value: AffecterPhoto is also called with 0 and must
    // still write once, while the civility and the authorisation must not write at all.
    EXPECT_EQ(ecritures.Modifications, nom == "Civilite" || nom == "Autorisation" ? 0 : 1);
    if (c.inconnu != 0) {
      // An unknown reference such as 777 is refused with "inexistant", and the valid number stored
      // before must survive the refusal.
      EXPECT_EQ(Issue([&] { c.operation(*Prof, n, c.inconnu); }), "inexistant");
      EXPECT_EQ(c.lire(R(n)), std::to_string(c.valeur));
      // 0 clears it.
      c.operation(*Prof, n, 0);
      EXPECT_EQ(c.lire(R(n)), "0");
    }
    // The value is valid here, so the refusal can only come from the resource: the wrong kind
    // gives the context error, an absent number "inexistant".
    EXPECT_EQ(Issue([&] { c.operation(*Prof, salle, c.valeur); }), kContexte);
    EXPECT_EQ(Issue([&] { c.operation(*Prof, 999, c.valeur); }), "inexistant");
    Refuses = {TypeDroitRessource::ModifierProf};
    // The value differs from the stored one, for example 12 against 11 for NomJF, so a write
    // slipping past the refused right would show in the next check.
    EXPECT_EQ(Issue([&] { c.operation(*Prof, n, c.valeur + 1); }), kDroits);
    // The setters with an extra check were cleared to 0 above; the others still hold their valid
    // value.
    EXPECT_EQ(c.lire(R(n)), std::to_string(c.inconnu != 0 ? 0 : c.valeur));
    // The next row starts with a plain call that needs this right, so the refusal must not outlast
    // the iteration.
    Refuses.clear();
  }
}

// The limits of presence against the base's working days (5 here), the
// comparisons signed; the array twins record each refusal.
TEST_F(DonneesProfesseurs, LimitesDePresence) {
  // Five working days put the weekly limit at 5 days and at 10 half-days. The rows below test each
  // limit and the first value above it.
  Racine->ParametresTemps()->GetJoursOuvres()->SetValeur(
      TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi});
  const uint32_t n = Enseignant("Limites");
  using Op = std::function<void(IServiceProfesseur&, uint32_t, int32_t)>;
  // The value is an int32_t so that -3 reaches the setter as a negative number. An unsigned
  // comparison would see it as a huge one and refuse it.
  const Op an = [](IServiceProfesseur& p, uint32_t r, int32_t v) { p.ModifierJoursParAnMaximum(r, v); };
  const Op semaine = [](IServiceProfesseur& p, uint32_t r, int32_t v) { p.ModifierJoursParSemaineMaximum(r, v); };
  const Op demi = [](IServiceProfesseur& p, uint32_t r, int32_t v) { p.ModifierDemiJoursParSemaineMaximum(r, v); };
  const struct {
    const char* nom;
    Op operation;
    int32_t valeur;
    bool accepte;
    // A pointer to member, so that the same loop can read whichever limit the row is about.
    int32_t TypeRessource::*champ;
  } cas[] = {
      {"an 364", an, 364, true, &TypeRessource::JoursParAnMaximum},
      {"an 365", an, 365, false, &TypeRessource::JoursParAnMaximum},
      {"an négatif", an, -3, true, &TypeRessource::JoursParAnMaximum},
      {"semaine 5", semaine, 5, true, &TypeRessource::JoursParSemaineMaximum},
      {"semaine 6", semaine, 6, false, &TypeRessource::JoursParSemaineMaximum},
      {"demi-journées 10", demi, 10, true, &TypeRessource::DemiJoursParSemaineMaximum},
      {"demi-journées 11", demi, 11, false, &TypeRessource::DemiJoursParSemaineMaximum},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The rows share one teacher, so a refused value must leave what an earlier row stored: 365
    // leaves 364, and 6 days a week leaves 5.
    const int32_t avant = R(n).*c.champ;
    EXPECT_EQ(Issue([&] { c.operation(*Prof, n, c.valeur); }), c.accepte ? "" : kContexte);
    EXPECT_EQ(R(n).*c.champ, c.accepte ? c.valeur : avant);
    // The limit comes before the article check.
    if (!c.accepte) EXPECT_EQ(Issue([&] { c.operation(*Prof, 999, c.valeur); }), kContexte);
  }
  const uint32_t m = Enseignant("Second");
  // The absent number sits between the two teachers, so the change to the second one proves that
  // the array went on after the failure.
  const uint32_t tableau[] = {n, 999, m};
  Intf<IResultatOperationTableau> r =
      Tableau(Prof->ModifierJoursParSemaineMaximumTableau(tableau, 4, OOT_ContinuerSiErreur));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetNbSucces(), 2);
  EXPECT_EQ(R(n).JoursParSemaineMaximum, 4);
  EXPECT_EQ(R(m).JoursParSemaineMaximum, 4);
  // With no failure the array call returns no result object. The span keeps only the first
  // element, which leaves 999 out; 8 is within both limits.
  EXPECT_FALSE(Prof->ModifierDemiJoursParSemaineMaximumTableau(std::span<const uint32_t>(tableau, 1), 8,
                                                              OOT_ContinuerSiErreur));
  EXPECT_FALSE(Prof->ModifierJoursParAnMaximumTableau(std::span<const uint32_t>(tableau, 1), 8, OOT_ContinuerSiErreur));
  EXPECT_EQ(R(n).DemiJoursParSemaineMaximum, 8);
  EXPECT_EQ(R(n).JoursParAnMaximum, 8);
}

// The first name: the stored one changes nothing, even on a resource that
// is not a teacher; another keeps (kind, name, first name, code) unique.
TEST_F(DonneesProfesseurs, PrenomUnique) {
  // Both teachers share the code and the name, so the first name alone keeps them distinct.
  // Renaming Paul to Anne would make two equal keys.
  uint32_t a = 0, b = 0;
  Prof->Creer("C", "Martin", "Anne", 0, a);
  Prof->Creer("C", "Martin", "Paul", 0, b);
  EXPECT_EQ(Issue([&] { Prof->ModifierPrenom(b, "Anne"); }), "Cet article existe déjà");
  EXPECT_EQ(R(b).Prenom, "Paul");
  Prof->ModifierPrenom(b, "Pierre");
  EXPECT_EQ(R(b).Prenom, "Pierre");
  // Anne's own key already exists in the table, yet giving her stored first name again must not
  // count as a duplicate. A refusal would raise here and fail the test.
  Prof->ModifierPrenom(a, "Anne");
  const uint32_t salle = Creer(G::Salle, "Salle");
  // The room's first name is empty, so the empty text changes nothing and returns before the kind
  // test. "X" is a real change and reaches that test.
  EXPECT_EQ(Issue([&] { Prof->ModifierPrenom(salle, ""); }), "");
  EXPECT_EQ(Issue([&] { Prof->ModifierPrenom(salle, "X"); }), kContexte);
  Refuses = {TypeDroitRessource::ModifierProf};
  // The right is checked before the comparison with the stored value: the same call that passed
  // above is now refused.
  EXPECT_EQ(Issue([&] { Prof->ModifierPrenom(a, "Anne"); }), kDroits);
}

// Consent needs the means: the refusal is answered, not raised, and
// nothing is written; withdrawing is always accepted.
TEST_F(DonneesProfesseurs, ConsentementsSMSEtEMail) {
  const struct {
    const char* nom;
    std::function<Intf<IResultat>(IServiceProfesseur&, uint32_t, bool)> operation;
    std::function<void(uint32_t)> donnerLeMoyen;
    bool TypeRessource::*champ;
    const char* message;
  } cas[] = {
      {"SMS", [](IServiceProfesseur& p, uint32_t n, bool v) { return p.ModifierReceptionSMS(n, v); },
       [this](uint32_t n) { Prof->ModifierTelephonePortable(n, "0612345678"); }, &TypeRessource::AvecReceptionSMS,
       "Seuls les enseignants ayant un numéro de téléphone portable ont été autorisés à recevoir des SMS."},
      {"e-mail", [](IServiceProfesseur& p, uint32_t n, bool v) { return p.ModifierReceptionEMAIL(n, v); },
       [this](uint32_t n) { S->ModifierEmail(n, "prof@exemple.fr"); }, &TypeRessource::AvecReceptionEMAIL,
       "Il est impossible d'autoriser une personne sans e-mail à recevoir des e-mails."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t n = Enseignant(std::string("Sans ") + c.nom);
    // Called without Issue because this refusal comes back as a result object. It must be an error
    // and not a cancellation.
    Intf<IResultat> r = c.operation(*Prof, n, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetMessage(), c.message);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_FALSE(r->EstAnnulation());
    EXPECT_FALSE(R(n).*c.champ);
    // Withdrawing needs neither phone nor e-mail, and success is answered by an empty result.
    EXPECT_FALSE(c.operation(*Prof, n, false));
    c.donnerLeMoyen(n);
    EXPECT_FALSE(c.operation(*Prof, n, true));
    EXPECT_TRUE(R(n).*c.champ);
    EXPECT_FALSE(c.operation(*Prof, n, false));
    EXPECT_FALSE(R(n).*c.champ);
    // A missing right is still raised as an exception, unlike a missing means, even though this
    // teacher now has the means.
    Refuses = {TypeDroitRessource::ModifierProf};
    EXPECT_EQ(Issue([&] { c.operation(*Prof, n, true); }), kDroits);
    Refuses.clear();
  }
}

// The array twins record a returned refusal as the element's failure.
TEST_F(DonneesProfesseurs, ConsentementsEnTableau) {
  const uint32_t un = Enseignant("Un"), deux = Enseignant("Deux"), trois = Enseignant("Trois");
  // The second teacher gets neither phone nor e-mail, so the refusal falls in the middle of the
  // array.
  for (uint32_t n : {un, trois}) {
    Prof->ModifierTelephonePortable(n, "06");
    S->ModifierEmail(n, "x@y.fr");
  }
  const uint32_t tableau[] = {un, deux, trois};
  Intf<IResultatOperationTableau> sms = Tableau(Prof->ModifierReceptionSMSTableau(tableau, true, OOT_ContinuerSiErreur));
  ASSERT_TRUE(sms);
  EXPECT_EQ(sms->GetNumerosEnEchec(), std::vector<uint32_t>{deux});
  EXPECT_EQ(sms->GetNbSucces(), 2);
  EXPECT_TRUE(R(un).AvecReceptionSMS);
  EXPECT_FALSE(R(deux).AvecReceptionSMS);
  EXPECT_TRUE(R(trois).AvecReceptionSMS);
  // Under OOT_AnnulerSiErreur the array raises at the refusal; the elements
  // before it stay changed.
  EXPECT_NE(Issue([&] { Prof->ModifierReceptionEMAILTableau(tableau, true, OOT_AnnulerSiErreur); }), "");
  EXPECT_TRUE(R(un).AvecReceptionEMAIL);
  EXPECT_FALSE(R(deux).AvecReceptionEMAIL);
  // The third teacher has an e-mail, so the flag still off shows that the array stopped at the
  // second one.
  EXPECT_FALSE(R(trois).AvecReceptionEMAIL);
}

// The CAS identifier: blanks removed, set once, cleared by an empty one,
// refused when another teacher holds it; what the authentication service
// receives.
TEST_F(DonneesProfesseurs, IdentifiantCAS) {
  const uint32_t a = Enseignant("A"), b = Enseignant("B");
  // Empties the journal so that the comparison below sees only the entries made by the CAS call.
  Journal.clear();
  // The blanks are at both ends and inside, and all of them must go: the stored identifier is
  // "jean.dupont".
  Prof->ModifierIdentifiantCAS(a, Login("  jean. dupont  "));
  EXPECT_EQ(Journal, std::vector<std::string>{"Authentifiant.Creer"});
  const uint32_t cas = CAS(a);
  // An assertion that stops the test, because the record read with this number is dereferenced
  // just below.
  ASSERT_NE(cas, 0u);
  const TypeAuthentifiant* enr = Racine->XiAuthentifiant()->Donnees(cas);
  EXPECT_EQ(enr->Login.GetValeurEnClair(), "jean.dupont");
  EXPECT_EQ(enr->Login.FModeComparaison, 1u);
  EXPECT_EQ(enr->GenreAuthentifiant, TypeGenreAuthentifiant::GAut_CAS);
  EXPECT_EQ(enr->GenreConnexion, TypeGenreConnexion::GConnex_Professeur);
  EXPECT_EQ(enr->NumeroIndividu, a);
  EXPECT_EQ(enr->MotDePasse.GetValeurEnClair(), "");

  // The first two rows fail because the teacher already has an identifier, even when the value is
  // the same. The third concerns a teacher without one, so it gets as far as the uniqueness test.
  const struct {
    const char* nom;
    uint32_t professeur;
    std::string identifiant;
    std::string attendu;
  } refus[] = {
      {"le sien à nouveau", a, "jean.dupont", "Modification de l'identifiant CAS interdite car une valeur est déjà renseignée"},
      {"un autre", a, "autre", "Modification de l'identifiant CAS interdite car une valeur est déjà renseignée"},
      {"celui d'un autre, casse ignorée", b, "JEAN.DUPONT", "Cet identifiant est déjà utilisé !"},
  };
  for (const auto& r : refus) {
    SCOPED_TRACE(r.nom);
    Journal.clear();
    EXPECT_EQ(Issue([&] { Prof->ModifierIdentifiantCAS(r.professeur, Login(r.identifiant)); }), r.attendu);
    // The refusal must come before the authentication service is called, so nothing may be
    // journalled.
    EXPECT_TRUE(Journal.empty());
  }
  EXPECT_EQ(CAS(b), 0u);
  // A resource that is not a teacher, or no right: "Droits insuffisants".
  const uint32_t salle = Creer(G::Salle, "Salle");
  EXPECT_EQ(Issue([&] { Prof->ModifierIdentifiantCAS(salle, Login("s")); }), kDroits);
  Refuses = {TypeDroitRessource::ModifierProf};
  // This teacher has no identifier and "b" is free, so only the missing right can explain the
  // refusal.
  EXPECT_EQ(Issue([&] { Prof->ModifierIdentifiantCAS(b, Login("b")); }), kDroits);
  Refuses.clear();
  // Empty: the record is deleted through the service; nothing without one.
  Journal.clear();
  // Blanks are removed before the test for emptiness, so three blanks clear the identifier. The
  // rule that it is set only once does not block clearing.
  Prof->ModifierIdentifiantCAS(a, Login("   "));
  EXPECT_EQ(Journal, std::vector<std::string>{"Authentifiant.Supprimer"});
  // With the record gone the teacher can be given an identifier again, which the array case below
  // relies on.
  EXPECT_EQ(CAS(a), 0u);
  Journal.clear();
  Prof->ModifierIdentifiantCAS(a, Login(""));
  EXPECT_TRUE(Journal.empty());
  // The array clears every teacher's record.
  Prof->ModifierIdentifiantCAS(a, Login("a"));
  Prof->ModifierIdentifiantCAS(b, Login("b"));
  const uint32_t tableau[] = {a, b};
  EXPECT_FALSE(Prof->EffacerIdentifiantCASTableau(tableau, OOT_ContinuerSiErreur));
  EXPECT_EQ(CAS(a), 0u);
  EXPECT_EQ(CAS(b), 0u);
}

}  // namespace

}  // namespace essai_services_professeurs_donnees
