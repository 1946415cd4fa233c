// The subjects interface over a published base whose subject and
// incompatibility services record every call (in order) and apply the
// changes to the base as the data server's broadcast would; some calls are
// refused on demand. Reads and changes go through SOAP requests to the run
// time.
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/BaseXiKC.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/RelationsMatieres.h"
#include "model/services/JoursFeries_idl.h"
#include "model/services/Matiere_idl.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/CoefficientsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

namespace essai_svcw_matieres {

using namespace kc;
using essai_svcw::kRefusService;
using essai_svcw::kRejet;
using essai_svcw::TRetourSoap;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

// Fixes the interface and key type for this file, so a test names just the operation and its
// parts. The answer carries both the values and the fault text, an empty Faute meaning success.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  return essai_svcw::AppelSoap("IKcSvcWMatieres", "TKcSvcWCleMatiere", operation, parties);
}

// The items of an answer; an empty array reads as one empty text.
std::vector<std::string> Elements(const TRetourSoap& r) {
  // A fault makes the test fail here without stopping it. Without this check a refused request,
  // which brings no values, could pass for an empty list.
  EXPECT_EQ(r.Faute, "");
  if (r.Valeurs.size() == 1 && r.Valeurs[0].empty()) return {};
  return r.Valeurs;
}

// Restores the process locale when the test ends.
struct TGardeLocale {
  // With a null second argument setlocale only queries. The name is copied into a string because a
  // later setlocale call may overwrite the buffer it returns.
  std::string Avant = std::setlocale(LC_ALL, nullptr);
  ~TGardeLocale() { std::setlocale(LC_ALL, Avant.c_str()); }
};

// Fixture in which a request really changes the base: the interface calls a recording service, the
// handler set by Programmer updates the tables behind Racine, and the next request reads the
// result. Tests steer the handlers through Refusees and NonSupprimables, and look at the calls
// through Appels, Creations and Supprimes.
class TMatieresSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The order counts: the base class comes first because Racine is used below, the services are
  // registered before Programmer dereferences their pointers, and the three subjects come last.
  // They are written straight to the table, so each test starts with no recorded call.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // 2 places an hour.
    TypeDescriptionGrille grille;
    // A Monday, matching the first of the days opened on the next line.
    grille.PremiereDate = EncodeDate(2026, 9, 7);
    grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    // One place is therefore 30 minutes: 2:30 makes 5 places, while 2:20 falls between two places
    // and has no value on this grid.
    grille.PlacesParHeure = 2;
    grille.HeuresParJour = 8;
    Racine->ParametresTemps()->InitialiserDepuisGrille(grille);
    // The fixture keeps the address of the registered service and does not own it. Programmer and
    // the tests go through this pointer to set handlers and read calls.
    Matieres = &Inscrire<IServiceMatiere>();
    Incompatibilites = &Inscrire<IServiceIncompatibiliteMatieres>();
    Programmer();
    // Record numbers in this order.
    Physique = Creer("Physique", "PHY");
    // The creation order (Physique, Maths, Chimie) is the reverse of the alphabetical one, which
    // lets the sort test tell an order by key from an order by label.
    Maths = Creer("Mathématiques", "MAT");
    Chimie = Creer("Chimie", "CHI");
  }
  void TearDown() override {
    // The dictionary is shared by the whole process, so a user session left in it would still be
    // there for the next test. The removal runs after each test, including those that installed no
    // session.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  // The services apply what they are asked to the base, unless the operation
  // is in Refusees.
  void Programmer() {
    // Builds the handler of one setter: refuse if asked, otherwise read the subject, apply the one
    // change and write it back. The handler outlives this call, so it copies appliquer, and nom
    // must point to a text that lasts, as the literals below do.
    auto champ = [this](const char* nom, auto appliquer) {
      Matieres->Comportements[nom] = [this, nom, appliquer](const TAppel& a) {
        // Refusees is consulted when the call arrives, so a test can change it between two
        // requests. Throwing before Changer leaves the subject as it was.
        if (Refusees.count(nom)) throw Exception(kRefusService);
        // The setters share this argument name for the subject, and it carries a record number,
        // not the key that the SOAP requests use. Changer runs the lambda before returning, so
        // capturing by reference is enough here.
        Changer(a.Valeur<uint32_t>("ANumeroMatiere"), [&](TypeMatiere& m) { appliquer(m, a); });
      };
    };
    champ("ModifierLibelle", [](TypeMatiere& m, const TAppel& a) { m.Libelle = a.Valeur<std::string>("ALibelle"); });
    champ("ModifierCode", [](TypeMatiere& m, const TAppel& a) { m.CodeMatiere = a.Valeur<std::string>("ACode"); });
    // What the SOAP operations call the long label is stored in NomComplet;
    // ModifierLibelleLongMatiere ends up in this handler.
    champ("ModifierNomComplet",
          [](TypeMatiere& m, const TAppel& a) { m.NomComplet = a.Valeur<std::string>("ANomComplet"); });
    champ("ModifierIdentifiant",
          [](TypeMatiere& m, const TAppel& a) { m.Identifiant = a.Valeur<std::string>("AIdentifiant"); });
    // The coefficient travels and is stored in hundredths: the text "1,5" arrives here as 150.
    champ("ModifierCoeff", [](TypeMatiere& m, const TAppel& a) { m.CoeffCCCA = a.Valeur<uint32_t>("ACoeff"); });
    // The maximum is counted in places of the grid, not in hours: 2:30 arrives as 5. The weekly
    // maximum below follows the same rule.
    champ("ModifierMaxHeuresJour",
          [](TypeMatiere& m, const TAppel& a) { m.MaxHeuresJour = a.Valeur<int32_t>("AMaxHeuresJour"); });
    champ("ModifierMaxHeuresHebdo",
          [](TypeMatiere& m, const TAppel& a) { m.MaxHeuresHebdo = a.Valeur<int32_t>("AMaxHeuresHebdo"); });
    champ("ModifierCouleur", [](TypeMatiere& m, const TAppel& a) { m.CouleurMatiere = a.Valeur<TColor>("ACouleur"); });
    // The owner is the record number of a user copy, the one that XiCopieUtilisateur()->Creer
    // returns in the owner test.
    champ("ModifierProprio",
          [](TypeMatiere& m, const TAppel& a) { m.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur"); });
    Matieres->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      // Noted after the refusal check, so a refused creation leaves no entry. The colour is kept
      // here as decimal text because the record created below does not receive it.
      Creations.push_back({a.Valeur<std::string>("ACode"), a.Valeur<std::string>("ALibelle"),
                           std::to_string(a.Valeur<TColor>("ACouleur"))});
      // Valeur gives access to the argument itself, so this assignment fills the output parameter
      // of the call. The interface needs that number to answer with the key of the new subject.
      a.Valeur<uint32_t>("ANumeroCree") = Creer(a.Valeur<std::string>("ALibelle"), a.Valeur<std::string>("ACode"));
    };
    // The tests change NonSupprimables and read Supprimes long after this line, so the helper has
    // to work on these two members themselves and not on copies.
    Matieres->Comportements["SupprimerTableau"] = essai_traitements::SuppressionTableau(
        *Racine->XiMatiere(), "ATableauMatieres", Supprimes, NonSupprimables);
    // The incompatibility service stores the pair in the order given.
    Incompatibilites->Comportements["Creer"] = [this](const TAppel& a) {
      // The same name serves the subject service, so putting "Creer" in Refusees refuses new
      // subjects and new incompatibilities alike.
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      TypeRelationMatieres r{};
      r.NumeroMatiere1 = a.Valeur<uint32_t>("ANumeroMatiere1");
      r.NumeroMatiere2 = a.Valeur<uint32_t>("ANumeroMatiere2");
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiRelationMatieres()->Creer(r);
    };
    Incompatibilites->Comportements["RendreCompatible"] = [this](const TAppel& a) {
      if (Refusees.count("RendreCompatible")) throw Exception(kRefusService);
      TXiRelationMatieres& t = *Racine->XiRelationMatieres();
      // The lookup takes the two numbers in the order received, like the storage above. The pair
      // (Maths, Chimie) is found under that order and not under (Chimie, Maths).
      t.Supprimer(t.GetRelation(a.Valeur<uint32_t>("ANumeroMatiere1"), a.Valeur<uint32_t>("ANumeroMatiere2")));
    };
  }

  // Writes to the table directly, without passing through the service, so nothing is added to the
  // recorded calls. It returns the record number, which C or Cle turns into the key a request
  // needs.
  uint32_t Creer(const std::string& libelle, const std::string& code) {
    TypeMatiere m;
    // Gives the fields that are not set below their starting values. Tests count on them: grey
    // 0x808080 as colour, coefficient 0, no hour maximum, and empty UID and long label.
    Racine->XiMatiere()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.CodeMatiere = code;
    return Racine->XiMatiere()->Creer(m);
  }
  // Works on a copy of the record: f changes the copy and Modifier writes it back. The subject
  // must exist. Tests also call it directly to prepare data without leaving a recorded call.
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeMatiere m;
    Racine->XiMatiere()->LireArticleExistant(numero, m);
    f(m);
    Racine->XiMatiere()->Modifier(numero, m);
  }
  // Dereferences the result with no check, so the number must belong to a subject still in the
  // base; after a deletion use ArticleExiste instead.
  const TypeMatiere& M(uint32_t numero) { return *Racine->XiMatiere()->Donnees(numero); }
  // A subject has two identities: the record number, used by the tables and the services, and the
  // key, used in SOAP requests and answers. Cle and C go from number to key, Numero goes back.
  uint32_t Cle(uint32_t numero) { return Racine->XiMatiere()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  // Meant for a key taken from an answer: stoul throws if the text does not start with a number,
  // which happens when a fault left the answer empty.
  uint32_t Numero(const std::string& cle) {
    return Racine->XiMatiere()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(cle)));
  }
  // Takes record numbers and writes the list of their keys as a SOAP array. Order and duplicates
  // are kept, which the list and sort tests need.
  std::string Liste(std::initializer_list<uint32_t> numeros) {
    std::vector<uint32_t> cles;
    // A 0 stands for an unknown subject and becomes the key 999999, so Liste({Maths, 0}) mixes a
    // valid key with an invalid one.
    for (uint32_t n : numeros) cles.push_back(n == 0 ? 999999 : Cle(n));
    return essai_svcw::ListeClesSoap(cles);
  }
  // The calls are grouped by service, subjects first, so the order of two entries tells the order
  // in time only when both come from the same service.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const auto& [nom, s] : {std::pair{"Matiere", Matieres}, std::pair{"Incompatibilite", Incompatibilites}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  // Forgets the call names of both services; Creations, Supprimes and the state of the base
  // remain.
  void OublierAppels() {
    Matieres->Appels.clear();
    Incompatibilites->Appels.clear();
  }

  TServiceEnregistreur *Matieres = nullptr, *Incompatibilites = nullptr;
  // Holds names of service operations such as "ModifierCode", not names of SOAP operations such as
  // "ModifierCodeMatiere".
  std::set<std::string> Refusees;
  std::set<uint32_t> NonSupprimables;
  // One entry for each deletion call that reached the service, with the record numbers it
  // received. An unchanged size therefore shows that nothing was forwarded.
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<std::vector<std::string>> Creations;  // code, label, colour
  uint32_t Physique = 0, Maths = 0, Chimie = 0;
};

// ---------------------------------------------------------------------------
// Validity, counts, lists

TEST_F(TMatieresSvcW, ValidityCountsAndLists) {
  // One unknown key between two copies of the same valid one: the valid filter must return Maths
  // twice, the invalid one just 999999.
  const std::string t = Liste({Maths, 0, Maths});
  EXPECT_EQ(Soap("ClesMatieresValidesTableauDeMatieres", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(Maths), C(Maths)}));
  EXPECT_EQ(Soap("ClesMatieresInvalidesTableauDeMatieres", {{"ATableau", t}}).Valeurs,
            std::vector<std::string>{"999999"});
  EXPECT_EQ(Soap("CleMatiereEstValide", {{"AMatiere", C(Chimie)}}).Valeurs, std::vector<std::string>{"true"});
  // Asking about key 0 is answered with false, not with a fault, unlike the reads of a label
  // below, which refuse an unknown key.
  EXPECT_EQ(Soap("CleMatiereEstValide", {{"AMatiere", "0"}}).Valeurs, std::vector<std::string>{"false"});
  EXPECT_EQ(Soap("NombreMatieres").Valeurs, std::vector<std::string>{"3"});
  EXPECT_EQ(Soap("ToutesLesMatieres").Valeurs, (std::vector<std::string>{C(Physique), C(Maths), C(Chimie)}));
  // Unknown keys: one message naming them all.
  EXPECT_EQ(Soap("LibellesTableauDeMatieres", {{"ATableau", "[7001 7002]"}}).Faute,
            "Les clés de matières 7001 et 7002 ne sont pas valides.");
  EXPECT_EQ(Soap("LibelleMatiere", {{"AMatiere", "7001"}}).Faute, "La clé de matière 7001 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Checks of the texts, each before any call

TEST_F(TMatieresSvcW, ChecksOfTextsComeBeforeAnyCall) {
  struct Cas {
    const char* operation;
    essai_svcw::TPartiesSoap parties;
    std::string faute;  // empty: accepted
  };
  const std::string m = C(Maths);
  // The cases share one base and run in this order; the accepted ones at the end do change it. The
  // long texts repeat an ASCII letter, so bytes and characters agree: 31 letters exceed the label
  // limit of 30. A tab at the end of a code counts as a space.
  const Cas cas[] = {
      {"CreerMatiere", {{"ALibelle", ""}, {"ACode", "X"}}, "Le libellé d'une matière ne doit pas être vide."},
      {"CreerMatiere", {{"ALibelle", " Algèbre"}, {"ACode", "X"}},
       "Le libellé d'une matière ne doit pas commencer ni finir par un espace."},
      {"CreerMatiere", {{"ALibelle", std::string(31, 'l')}, {"ACode", "X"}},
       "Le libellé d'une matière ne doit pas dépasser 30 caractères."},
      {"CreerMatiere", {{"ALibelle", "Algèbre"}, {"ACode", std::string(17, 'c')}},
       "Le code d'une matière ne doit pas dépasser 16 caractères."},
      {"CreerMatiere", {{"ALibelle", "Algèbre"}, {"ACode", "X\t"}},
       "Le code d'une matière ne doit pas commencer ni finir par un espace."},
      {"CreerMatiereAvecIdentifiant", {{"ALibelle", "Algèbre"}, {"ACode", ""}, {"AIdentifiant", std::string(81, 'u')}},
       "L'UID-identifiant d'une matière ne doit pas dépasser 80 caractères."},
      {"ModifierLibelleLongMatiere", {{"AMatiere", m}, {"ALibelleLong", std::string(81, 'l')}},
       "Le libellé long d'une matière ne doit pas dépasser 80 caractères."},
      {"ModifierLibelleLongMatiere", {{"AMatiere", m}, {"ALibelleLong", "x "}},
       "Le libellé long d'une matière ne doit pas commencer ni finir par un espace."},
      {"ModifierIdentifiantMatiere", {{"AMatiere", m}, {"AIdentifiant", " u"}},
       "L'UID-identifiant d'une matière ne doit pas commencer ni finir par un espace."},
      {"ModifierCouleurMatiere", {{"AMatiere", m}, {"ACouleur", "-1"}}, "Couleur invalide"},
      {"AccederMatiereParLibelleEtCode", {{"ALibelle", ""}, {"ACode", ""}}, "Le libellé d'une matière ne doit pas être vide."},
      // Limits are inclusive; empty codes, UIDs and long labels pass.
      {"CreerMatiere", {{"ALibelle", std::string(30, 'l')}, {"ACode", std::string(16, 'c')}}, ""},
      {"CreerMatiere", {{"ALibelle", "Algèbre"}, {"ACode", ""}}, ""},
      {"ModifierIdentifiantMatiere", {{"AMatiere", m}, {"AIdentifiant", std::string(80, 'u')}}, ""},
      {"ModifierLibelleLongMatiere", {{"AMatiere", m}, {"ALibelleLong", std::string(80, 'l')}}, ""},
      {"ModifierLibelleLongMatiere", {{"AMatiere", m}, {"ALibelleLong", ""}}, ""},
  };
  for (const Cas& c : cas) {
    // Reads the second part of the request to tell the cases apart, so each case of the table must
    // have at least two parts.
    SCOPED_TRACE(std::string(c.operation) + " " + c.parties[1].second);
    OublierAppels();
    EXPECT_EQ(Soap(c.operation, c.parties).Faute, c.faute);
    // Looking at the fault alone would not show that the check came first; the empty call list
    // does. Accepted cases are left out because they may call the service.
    if (!c.faute.empty()) EXPECT_EQ(Appels(), std::vector<std::string>{});
  }
}

// ---------------------------------------------------------------------------
// Creation, lookups, deletion

TEST_F(TMatieresSvcW, CreationCallsTheSubjectServiceWithGrey) {
  const TRetourSoap r = Soap("CreerMatiere", {{"ALibelle", "Algèbre"}, {"ACode", "ALG"}});
  ASSERT_EQ(r.Faute, "");
  // An assertion that stops the test, since the next line reads Creations[0].
  ASSERT_EQ(Creations.size(), 1u);
  // The request gives no colour: the interface itself supplies grey, 0x808080, recorded as the
  // text "8421504".
  EXPECT_EQ(Creations[0], (std::vector<std::string>{"ALG", "Algèbre", std::to_string(0x808080)}));
  EXPECT_EQ(M(Numero(r.Valeurs.at(0))).Libelle, "Algèbre");
  EXPECT_EQ(Soap("LibelleMatiere", {{"AMatiere", r.Valeurs[0]}}).Valeurs[0], "Algèbre");
  Refusees = {"Creer"};
  // The fault has two parts: a sentence built by the interface with the label and code asked for,
  // then the text kRejet that follows a refusal.
  EXPECT_EQ(Soap("CreerMatiere", {{"ALibelle", "Géo"}, {"ACode", "G"}}).Faute,
            std::string("Impossible de créer la matière de libellé \"Géo\" et code \"G\".") + kRejet);
}

// The creation takes two service calls, first the subject, then its UID. They are not undone
// together: if the second is refused, the caller gets a fault but the subject exists.
TEST_F(TMatieresSvcW, CreationWithAUidKeepsTheSubjectWhenTheUidIsRefused) {
  const TRetourSoap r = Soap("CreerMatiereAvecIdentifiant", {{"ALibelle", "Algèbre"}, {"ACode", "ALG"}, {"AIdentifiant", "U-1"}});
  ASSERT_EQ(r.Faute, "");
  EXPECT_EQ(M(Numero(r.Valeurs.at(0))).Identifiant, "U-1");
  // Both calls go to the same service, so this list does prove that the subject is created before
  // its UID is set.
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Matiere.Creer", "Matiere.ModifierIdentifiant"}));
  Refusees = {"ModifierIdentifiant"};
  EXPECT_EQ(Soap("CreerMatiereAvecIdentifiant", {{"ALibelle", "Géo"}, {"ACode", "G"}, {"AIdentifiant", "U-2"}}).Faute,
            std::string("Impossible d'affecter l'UID-identifiant \"U-2\" à la matière de libellé \"Géo\" et code \"G\".") +
                kRejet);
  // The three subjects of SetUp, the one with UID "U-1", and "Géo", which stayed although its UID
  // was refused: 5.
  EXPECT_EQ(Soap("NombreMatieres").Valeurs, std::vector<std::string>{"5"});
}

TEST_F(TMatieresSvcW, LookupsByLabelAndCodeOrByUid) {
  Changer(Chimie, [](TypeMatiere& m) { m.Identifiant = "UID-C"; });
  // Label and code compare without regard to case, accented letters included: "MATHÉMATIQUES" with
  // "mat" finds Maths. Both must match the same subject, so "Mathématiques" with "PHY" finds none.
  // An empty UID is refused outright, not searched for among the subjects that have none.
  struct {
    const char* operation;
    essai_svcw::TPartiesSoap parties;
    std::string cle, faute;
  } cas[] = {
      {"AccederMatiereParLibelleEtCode", {{"ALibelle", "MATHÉMATIQUES"}, {"ACode", "mat"}}, C(Maths), ""},
      {"AccederMatiereParLibelleEtCode", {{"ALibelle", "Mathématiques"}, {"ACode", "PHY"}}, "",
       "Aucune matière n'a pour libellé et code \"Mathématiques\" et \"PHY\"."},
      {"AccederMatiereParIdentifiant", {{"AIdentifiant", "UID-C"}}, C(Chimie), ""},
      {"AccederMatiereParIdentifiant", {{"AIdentifiant", "UID-X"}}, "",
       "Aucune matière n'a pour UID-identifiant \"UID-X\"."},
      {"AccederMatiereParIdentifiant", {{"AIdentifiant", ""}}, "",
       std::string("Impossible d'accéder à une matière par un identifiant vide.") + kRejet},
  };
  for (const auto& c : cas) {
    // The parentheses are needed: they make a std::string first, since two plain C texts cannot be
    // added.
    SCOPED_TRACE(c.operation + (" " + c.parties[0].second));
    const TRetourSoap r = Soap(c.operation, c.parties);
    EXPECT_EQ(r.Faute, c.faute);
    if (c.faute.empty()) EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.cle});
  }
}

// The deletion is not all or nothing: what can go is deleted and the fault lists the keys that
// remain. The steps build on each other, Maths and Chimie staying in the base through the refusals
// so that they can be asked for again.
TEST_F(TMatieresSvcW, DeletionNamesTheSubjectsThatStay) {
  const uint32_t bio = Creer("Biologie", "BIO");
  // One, two, then three keys named.
  NonSupprimables = {Maths};
  EXPECT_EQ(Soap("SupprimerTableauDeMatieres", {{"ATableau", Liste({Physique, Maths})}}).Faute,
            "Impossible de supprimer la matière de clé " + C(Maths) + ".");
  // Physique is gone although the same request ended in a fault because of Maths.
  EXPECT_FALSE(Racine->XiMatiere()->ArticleExiste(Physique));
  NonSupprimables = {Maths, Chimie};
  EXPECT_EQ(Soap("SupprimerTableauDeMatieres", {{"ATableau", Liste({Maths, Chimie})}}).Faute,
            "Impossible de supprimer les matières de clés " + C(Maths) + " et " + C(Chimie) + ".");
  NonSupprimables = {Maths, Chimie, bio};
  EXPECT_EQ(Soap("SupprimerTableauDeMatieres", {{"ATableau", Liste({Maths, Chimie, bio})}}).Faute,
            "Impossible de supprimer les matières de clés " + C(Maths) + ", " + C(Chimie) + " et " + C(bio) + ".");
  NonSupprimables = {};
  // Deleting one subject also goes through the service's table deletion, which is why the call
  // appears in Supprimes as a list of one number.
  EXPECT_EQ(Soap("SupprimerMatiere", {{"AMatiere", C(bio)}}).Faute, "");
  EXPECT_EQ(Supprimes.back(), std::vector<uint32_t>{bio});
  // An unknown key: nothing forwarded.
  const size_t avant = Supprimes.size();
  // Maths is still in the base and could now be deleted, yet one unknown key beside it stops the
  // whole request before the service is called.
  EXPECT_EQ(Soap("SupprimerTableauDeMatieres", {{"ATableau", Liste({Maths, 0})}}).Faute,
            "La clé de matière 999999 n'est pas valide.");
  EXPECT_EQ(Supprimes.size(), avant);
}

// ---------------------------------------------------------------------------
// Properties

TEST_F(TMatieresSvcW, SettersCallTheTreatmentOnlyForAChange) {
  struct Cas {
    const char *operation, *partie;
    std::string valeur;
    const char* appel;  // null: nothing called
  };
  // Each row starts from the state left by the rows above, so their order matters: "U-M" causes a
  // call the first time and none the second. A change of case alone is a change for the label and
  // the code.
  const Cas cas[] = {
      {"ModifierLibelleMatiere", "ALibelle", "Mathématiques", nullptr},
      {"ModifierLibelleMatiere", "ALibelle", "mathématiques", "Matiere.ModifierLibelle"},
      // Subject codes compare exactly.
      {"ModifierCodeMatiere", "ACode", "MAT", nullptr},
      {"ModifierCodeMatiere", "ACode", "mat", "Matiere.ModifierCode"},
      {"ModifierCouleurMatiere", "ACouleur", std::to_string(0x808080), nullptr},
      {"ModifierCouleurMatiere", "ACouleur", "255", "Matiere.ModifierCouleur"},
      {"ModifierLibelleLongMatiere", "ALibelleLong", "", nullptr},
      {"ModifierLibelleLongMatiere", "ALibelleLong", "Maths générales", "Matiere.ModifierNomComplet"},
      {"ModifierIdentifiantMatiere", "AIdentifiant", "U-M", "Matiere.ModifierIdentifiant"},
      {"ModifierIdentifiantMatiere", "AIdentifiant", "U-M", nullptr},
  };
  const std::string m = C(Maths);
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.valeur);
    // Clears the calls of the previous row, so the comparison below sees one request at a time.
    OublierAppels();
    EXPECT_EQ(Soap(c.operation, {{"AMatiere", m}, {c.partie, c.valeur}}).Faute, "");
    EXPECT_EQ(Appels(), c.appel ? std::vector<std::string>{c.appel} : std::vector<std::string>{});
  }
  // Reads back the final values of the loop. Maths appears twice to show that the answers follow
  // the list asked for, position by position, without merging duplicates.
  const std::string t = Liste({Maths, Physique, Maths});
  EXPECT_EQ(Soap("LibellesTableauDeMatieres", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{"mathématiques", "Physique", "mathématiques"}));
  EXPECT_EQ(Soap("CodesTableauDeMatieres", {{"ATableau", t}}).Valeurs, (std::vector<std::string>{"mat", "PHY", "mat"}));
  EXPECT_EQ(Soap("CouleursTableauDeMatieres", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{"255", std::to_string(0x808080), "255"}));
  EXPECT_EQ(Soap("LibellesLongsTableauDeMatieres", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{"Maths générales", "", "Maths générales"}));
  EXPECT_EQ(Soap("IdentifiantMatiere", {{"AMatiere", m}}).Valeurs, std::vector<std::string>{"U-M"});
}

// Each value below passes the interface's checks and differs from the stored one. A value equal to
// the stored one would succeed without calling the service, and the refusal would not be seen.
TEST_F(TMatieresSvcW, RefusalsOfTheServiceNameTheKey) {
  Refusees = {"ModifierLibelle", "ModifierCode", "ModifierCouleur", "ModifierNomComplet", "ModifierIdentifiant",
              "ModifierMaxHeuresJour", "ModifierMaxHeuresHebdo", "ModifierCoeff"};
  const std::string m = C(Chimie);
  // The field quoi is the piece of the message that names the property, as in "Impossible de
  // modifier le code de la matière de clé ...".
  struct {
    const char *operation, *partie, *valeur, *quoi;
  } cas[] = {
      {"ModifierLibelleMatiere", "ALibelle", "Chimie 2", "le libellé"},
      {"ModifierCodeMatiere", "ACode", "CH", "le code"},
      {"ModifierCouleurMatiere", "ACouleur", "1", "la couleur"},
      {"ModifierLibelleLongMatiere", "ALibelleLong", "L", "le libellé long"},
      {"ModifierIdentifiantMatiere", "AIdentifiant", "U", "l'UID-identifiant"},
      {"ModifierMHJMatiere", "AMHJ", "2:00", "le maximum horaire journalier"},
      {"ModifierMHHMatiere", "AMHH", "2:00", "le maximum horaire hebdomadaire"},
      {"ModifierCoefficientMatiere", "ACoefficient", "2", "le coefficient"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(Soap(c.operation, {{"AMatiere", m}, {c.partie, c.valeur}}).Faute,
              "Impossible de modifier " + std::string(c.quoi) + " de la matière de clé " + m + "." + kRejet);
  }
  EXPECT_EQ(M(Chimie).Libelle, "Chimie");
}

// Runs the same table under a locale with a decimal point and under a French one. The texts must
// come out alike in both, with a comma in answers and either sign accepted in requests.
TEST_F(TMatieresSvcW, CoefficientsThroughTheServerSettings) {
  // A process locale whose decimal separator differs from the server's comma:
  // neither reading nor writing may follow it.
  TGardeLocale garde;
  ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr) << "the C.UTF-8 locale is needed";
  // Makes sure that the first locale really uses a point; otherwise the test could pass without
  // trying the case it is meant for.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ".");
  for (const char* locale : {"C.UTF-8", "fr_FR.UTF-8"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is needed";
    // Puts 7,00 back at the start of each pass, so that the empty text of the first row is a real
    // change to 0 and both passes start from the same value.
    Changer(Maths, [](TypeMatiere& m) { m.CoeffCCCA = 700; });
    // The fields centiemes and relu give the state after the row, not the value of the text. A
    // refused row therefore repeats what the last accepted one left.
    struct Cas {
      std::string texte;
      std::string faute;  // empty: accepted
      uint32_t centiemes;
      std::string relu;
    };
    const std::string plage = "Le coefficient saisi doit être compris entre 0 et 100.";
    // Values round to the hundredth: "0,375" is 37.5 hundredths and gives 38, "0,125" is 12.5 and
    // gives 12. The refused rows after it show 12 unchanged. "100,01" is well formed but out of
    // range, while "1e1" and "+1" fail on the format.
    const Cas cas[] = {
        {"", "", 0, "0"},
        {"1,5", "", 150, "1,5"},
        {"1.5", "", 150, "1,5"},
        {"0,12", "", 12, "0,12"},
        {"100", "", 10000, "100"},
        {"0,375", "", 38, "0,38"},
        {"0,125", "", 12, "0,12"},  // halves to even
        {"100,01", plage, 12, "0,12"},
        {"-1", plage, 12, "0,12"},
        {"abc", "Cette valeur n'a pas le format attendu. : XX,XX", 12, "0,12"},
        {"1,5,0", "Cette valeur n'a pas le format attendu. : XX,XX", 12, "0,12"},
        {"1e1", "Cette valeur n'a pas le format attendu. : XX,XX", 12, "0,12"},
        {"+1", "Cette valeur n'a pas le format attendu. : XX,XX", 12, "0,12"},
        {" 2", "Le coefficient d'une matière ne doit pas commencer ni finir par un espace.", 12, "0,12"},
    };
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.texte);
      EXPECT_EQ(Soap("ModifierCoefficientMatiere", {{"AMatiere", C(Maths)}, {"ACoefficient", c.texte}}).Faute, c.faute);
      EXPECT_EQ(M(Maths).CoeffCCCA, c.centiemes);
      EXPECT_EQ(Soap("CoefficientMatiere", {{"AMatiere", C(Maths)}}).Valeurs, std::vector<std::string>{c.relu});
    }
    // The same hundredths: nothing called.
    OublierAppels();
    // "0.12" is written differently from the stored "0,12" but gives the same 12 hundredths: the
    // comparison is made on the number, not on the text.
    EXPECT_EQ(Soap("ModifierCoefficientMatiere", {{"AMatiere", C(Maths)}, {"ACoefficient", "0.12"}}).Faute, "");
    EXPECT_TRUE(Appels().empty());
  }
  EXPECT_EQ(Soap("CoefficientsTableauDeMatieres", {{"ATableau", Liste({Maths, Physique})}}).Valeurs,
            (std::vector<std::string>{"0,12", "0"}));
}

TEST_F(TMatieresSvcW, HourMaximaAsTextsOfTheGrid) {
  // 5 places at 2 places an hour: 2 h 30.
  for (const char* mhj : {"MHJ", "MHH"}) {
    SCOPED_TRACE(mhj);
    // The loop covers the daily maximum (MHJ) and the weekly one (MHH). Their operations differ by
    // these three letters, so the names are built below, for example "ModifierMHJMatiere" with the
    // part "AMHJ".
    const bool jour = std::string(mhj) == "MHJ";
    const std::string lire = std::string(mhj) + "Matiere", tableau = std::string(mhj) + "TableauDeMatieres";
    const std::string modifier = "Modifier" + lire, partie = std::string("A") + mhj;
    // A maximum that was not set reads as an empty text, not as zero hours.
    EXPECT_EQ(Soap(lire, {{"AMatiere", C(Maths)}, {"ASeparateur", ""}}).Valeurs, std::vector<std::string>{""});
    OublierAppels();
    EXPECT_EQ(Soap(modifier, {{"AMatiere", C(Maths)}, {partie, "2:30"}}).Faute, "");
    EXPECT_EQ(jour ? M(Maths).MaxHeuresJour : M(Maths).MaxHeuresHebdo, 5);
    // An empty separator gives the form "2h30"; the next request passes ":" and gets "2:30" for
    // the same 5 places.
    EXPECT_EQ(Soap(lire, {{"AMatiere", C(Maths)}, {"ASeparateur", ""}}).Valeurs, std::vector<std::string>{"2h30"});
    EXPECT_EQ(Soap(tableau, {{"ATableau", Liste({Maths, Physique})}, {"ASeparateur", ":"}}).Valeurs,
              (std::vector<std::string>{"2:30", ""}));
    // Unchanged places call nothing; a step of the grid is required.
    EXPECT_EQ(Soap(modifier, {{"AMatiere", C(Maths)}, {partie, "2:30"}}).Faute, "");
    EXPECT_EQ(Appels().size(), 1u);
    // 2:20 is 140 minutes, or 4 places and two thirds, so it is refused. The call count below
    // stays at 1, which shows that the service was not asked.
    EXPECT_EQ(Soap(modifier, {{"AMatiere", C(Maths)}, {partie, "2:20"}}).Faute,
              "La valeur n'est pas compatible avec le pas horaire défini.");
    EXPECT_EQ(Appels().size(), 1u);
  }
}

TEST_F(TMatieresSvcW, OwnerOnlyByAnAdministratorOfTheDataServer) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // The session is held by reference, so setting Administrateur further down takes effect for the
  // next request. Until then the session is not an administrator's and the first attempt is
  // refused.
  essai_svcw::TSessionAdministrateurEssai& session = essai_svcw::InstallerSessionEssai();
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  // The request names the owner by name and first name; this record must exist for them to lead to
  // a number, the one compared with Proprietaire below.
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  const std::string m = C(Maths);
  const essai_svcw::TPartiesSoap durandPaul{{"AMatiere", m}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}};
  EXPECT_EQ(Soap("ModifierProprietaireMatiere", durandPaul).Faute,
            std::string("Impossible de modifier le propriétaire de la matière : Opération autorisée seulement pour un "
                        "administrateur") +
                kRejet);
  session.Administrateur = true;
  EXPECT_EQ(Soap("ModifierProprietaireMatiere", durandPaul).Faute, "");
  EXPECT_EQ(M(Maths).Proprietaire, durand);
  // An owner is written as name, then first name. Physique has none and still takes its place in
  // the answer, as an empty text.
  EXPECT_EQ(Soap("ProprietairesTableauDeMatieres", {{"ATableau", Liste({Maths, Physique})}}).Valeurs,
            (std::vector<std::string>{"Durand Paul", ""}));
  OublierAppels();
  // Durand is already the owner, so the request succeeds without calling the service.
  EXPECT_EQ(Soap("ModifierProprietaireMatiere", durandPaul).Faute, "");
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Incompatibilities

TEST_F(TMatieresSvcW, IncompatibilitiesAddedAndRemovedInTheirOrder) {
  const std::string a = C(Maths), b = C(Chimie);
  EXPECT_EQ(Soap("AjouterIncompatibiliteMatiere", {{"AMatiere1", a}, {"AMatiere2", b}}).Faute, "");
  EXPECT_EQ(Soap("IncompatibiliteMatiere", {{"AMatiere", a}}).Valeurs, std::vector<std::string>{b});
  // The relation holds A first: B lists nothing.
  EXPECT_TRUE(Elements(Soap("IncompatibiliteMatiere", {{"AMatiere", b}})).empty());
  // Removing (B, A) looks for that order only: refused, nothing called.
  OublierAppels();
  const std::string refusBA =
      "Impossible d'enlever l'incompatibilité entre les matières de clé " + b + " et " + a + "." + kRejet;
  // The fault ends with kRejet as a refusal by the service would, so the text alone does not tell
  // the two apart. The empty call list below shows that the interface refused by itself.
  EXPECT_EQ(Soap("EnleverIncompatibiliteMatiere", {{"AMatiere1", b}, {"AMatiere2", a}}).Faute, refusBA);
  EXPECT_TRUE(Appels().empty());
  // A service that refuses: the pair stays and the caller is told.
  Refusees = {"RendreCompatible"};
  EXPECT_EQ(Soap("EnleverIncompatibiliteMatiere", {{"AMatiere1", a}, {"AMatiere2", b}}).Faute,
            "Impossible d'enlever l'incompatibilité entre les matières de clé " + a + " et " + b + "." + kRejet);
  EXPECT_EQ(Soap("IncompatibiliteMatiere", {{"AMatiere", a}}).Valeurs, std::vector<std::string>{b});
  Refusees.clear();
  EXPECT_EQ(Soap("EnleverIncompatibiliteMatiere", {{"AMatiere1", a}, {"AMatiere2", b}}).Faute, "");
  EXPECT_TRUE(Elements(Soap("IncompatibiliteMatiere", {{"AMatiere", a}})).empty());
  // A refused addition names both keys.
  Refusees = {"Creer"};
  // The pair was removed just above, so this refusal comes from the service and not from a
  // relation already present.
  EXPECT_EQ(Soap("AjouterIncompatibiliteMatiere", {{"AMatiere1", a}, {"AMatiere2", b}}).Faute,
            "Impossible d'ajouter une incompatibilité entre les matières de clé " + a + " et " + b + "." + kRejet);
}

// ---------------------------------------------------------------------------
// Sorts

TEST_F(TMatieresSvcW, SortsAreStableAndKeepDuplicates) {
  Changer(Physique, [](TypeMatiere& m) {
    m.NomComplet = "b";
    m.Identifiant = "Z";
  });
  Changer(Maths, [](TypeMatiere& m) {
    m.NomComplet = "A";
    m.Identifiant = "y";
  });
  // Chimie keeps its empty UID, which puts it first in the sort by UID. There "y" must come before
  // "Z", which holds when case is ignored; a comparison of bytes would put "Z" first.
  Changer(Chimie, [](TypeMatiere& m) { m.NomComplet = "b"; });
  // Maths stands at two separate positions, so a correct sort must bring its copies together and
  // return four keys, not three. The list itself matches none of the expected orders.
  const std::string t = Liste({Chimie, Maths, Physique, Maths});
  struct {
    const char* operation;
    // Expected order in record numbers; the loop turns them into keys, since the answers contain
    // keys.
    std::vector<uint32_t> ordre;
  } cas[] = {
      {"TrierTableauDeMatieresParCle", {Physique, Maths, Maths, Chimie}},
      {"TrierTableauDeMatieresParLibelleEtCode", {Chimie, Maths, Maths, Physique}},
      {"TrierTableauDeMatieresParCodeEtLibelle", {Chimie, Maths, Maths, Physique}},
      // "A" < "b" = "b": the label decides between Chimie and Physique.
      {"TrierTableauDeMatieresParLibelleLong", {Maths, Maths, Chimie, Physique}},
      {"TrierTableauDeMatieresParIdentifiant", {Chimie, Maths, Maths, Physique}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    std::vector<std::string> attendu;
    for (uint32_t n : c.ordre) attendu.push_back(C(n));
    EXPECT_EQ(Soap(c.operation, {{"ATableau", t}}).Valeurs, attendu);
  }
  EXPECT_EQ(Soap("TrierTableauDeMatieresParCle", {{"ATableau", "[4242]"}}).Faute,
            "La clé de matière 4242 n'est pas valide.");
}

TEST(CoefficientsSvcW, TextsOfHundredthsAreShortest) {
  // Trailing zeros of the fraction go but inner ones stay: 1010 gives "10,1" and 5 gives "0,05".
  // The last value, the largest uint32_t, shows that writing does not apply the limit of 100 that
  // reading does.
  struct {
    uint32_t centiemes;
    const char* texte;
  } cas[] = {{0, "0"}, {150, "1,5"}, {12, "0,12"}, {10000, "100"}, {5, "0,05"}, {1010, "10,1"}, {4294967295u, "42949672,95"}};
  for (const auto& c : cas) EXPECT_EQ(TexteCoefficientMatiere(c.centiemes), c.texte);
  // Every accepted value reads back to its hundredths.
  for (uint32_t h = 0; h <= 10000; ++h) ASSERT_EQ(ConvertirCoefficientMatiere(TexteCoefficientMatiere(h)), h);
  // Digits beyond a double: tiny values count as 0, huge ones are out of range.
  EXPECT_EQ(ConvertirCoefficientMatiere(std::string(400, '0') + "1"), 100u);
  EXPECT_EQ(ConvertirCoefficientMatiere("0," + std::string(400, '0') + "1"), 0u);
  // A 1 followed by 400 zeros is beyond the largest double, about 1.8e308, and must be refused
  // like other values above 100.
  EXPECT_THROW(ConvertirCoefficientMatiere("1" + std::string(400, '0')), Exception);
  // The value is too small for a double, yet its minus sign still makes it negative and refused.
  // The next line shows that a true zero written "-0" is accepted.
  EXPECT_THROW(ConvertirCoefficientMatiere("-0," + std::string(400, '0') + "1"), Exception);
  EXPECT_EQ(ConvertirCoefficientMatiere("-0"), 0u);
}

}  // namespace essai_svcw_matieres
