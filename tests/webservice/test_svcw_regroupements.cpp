// The groupings interface over a published base whose resource, group and
// course services record every call and apply the changes as the data
// server's broadcast would; some calls are refused on demand. Reads and
// changes go through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/ParametresTemps.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "model/services/Ressource_idl.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/CacheOccupationRessources.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

namespace essai_svcw_regroupements {

using namespace kc;
using essai_svcw::kRefusService;
using essai_svcw::kRejet;
using essai_svcw::TRetourSoap;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using G = TypeGenreRessource;

// Binds every call to the groupings interface and its key type, so tests give only the operation
// and its parties. Calls to another interface go straight to AppelSoap, as Valeur does further
// down.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  return essai_svcw::AppelSoap("IKcSvcWRegroupements", "TKcSvcWCleRegroupement", operation, parties);
}

// Renders weeks as the text of a SOAP array, one element per week in the order given. No weeks
// gives "[]", the same notation the tests use for an empty ATableau, so an empty array is sent
// rather than an empty text.
std::string Semaines(std::initializer_list<int> semaines) {
  std::string s;
  for (int w : semaines) s += "<TKcSvcWSemaine>" + std::to_string(w) + "</TKcSvcWSemaine>";
  return s.empty() ? "[]" : s;
}
// Reads a reply as a list. A single empty value counts as no element, so a list holding just one
// empty string cannot be told from an empty list here. A fault is reported without stopping the
// test.
std::vector<std::string> Elements(const TRetourSoap& r) {
  EXPECT_EQ(r.Faute, "");
  if (r.Valeurs.size() == 1 && r.Valeurs[0].empty()) return {};
  return r.Valeurs;
}
// The model's form of a set of weeks, for writing relations and courses straight into the base;
// Semaines is its counterpart for requests.
TypeDomaine Domaine(std::initializer_list<int> semaines) {
  TypeDomaine d;
  for (int w : semaines) d.AjouterSemaine(w);
  return d;
}
// The parties of the cost and course-duration operations.
essai_svcw::TPartiesSoap AvecOptions(essai_svcw::TPartiesSoap p) {
  // Appends the three flags, set to true, after the parties the caller gave; p is taken by value,
  // so the caller's list is unchanged.
  for (const char* b : {"AAvecCoursNonPlace", "AAvecCoursNonPlacable", "AAvecJoursFerie"}) p.emplace_back(b, "true");
  return p;
}

// Base fixture. The SOAP operations under test reach three recording services, whose programmed
// behaviours write the change back to Racine. A test can therefore check both which service
// operation was called (Appels) and what a later read returns.
class TRegroupementsSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The order matters: the parent's set-up comes before any use of Racine, the services are
  // registered before Programmer dereferences their pointers, and the resources come last because
  // their order of creation is relied on.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // Monday to Friday, 2 places an hour, 8 hours a day: a course of 2
    // places lasts 60 minutes.
    TypeDescriptionGrille grille;
    // 7 September 2026 is a Monday, so course week 1 starts on that date and week 3 on 21
    // September. The tests between two dates depend on this.
    grille.PremiereDate = EncodeDate(2026, 9, 7);
    grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    grille.PlacesParHeure = 2;
    grille.HeuresParJour = 8;
    Racine->ParametresTemps()->InitialiserDepuisGrille(grille);
    Racine->ParametresTemps()->GetJoursOuvres()->SetValeur(grille.Jours);
    Refs = essai_placement::CreerReferencesCours(*Racine);
    TCacheSeancesProfesseur::Creer(Racine.get());
    Ressources = &Inscrire<IServiceRessource>();
    Groupes = &Inscrire<IServiceGroupe>();
    ServiceCours = &Inscrire<IServiceCours>();
    // The behaviours capture the fixture, not its present contents: Refusees is still empty here,
    // and a test that fills it later changes the outcome of the next call.
    Programmer();
    // Record numbers in this order.
    Langues = Ressource(G::Groupe, "Langues", "LG");
    // A room stands between the two groupings, and a teacher follows, so that lists and counts of
    // groupings have resources of other kinds to leave out. Langues precedes Sport, which the
    // expected order by key relies on.
    Amphi = Ressource(G::Salle, "Amphi", "AM");
    Sport = Ressource(G::Groupe, "Sport", "SP");
    Durand = Ressource(G::Professeur, "Durand", "DU");
  }
  // The occupancy cache is released while Racine can still be passed, before the parent's
  // tear-down. The extensions dictionary is a singleton, so a connected user registered by one
  // test would otherwise still be there for the next.
  void TearDown() override {
    LibererCacheOccupationRessources(Racine.get());
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  void Programmer() {
    // Builds the behaviour of a setter that changes one field of one resource. The operation's
    // name serves both as the key of the behaviour and as the word to look for in Refusees.
    auto champ = [this](const char* nom, auto appliquer) {
      // The name and the function are captured by copy because the parameters of champ are gone by
      // the time the service is called. The name is a bare pointer, which holds because the
      // callers pass string literals.
      Ressources->Comportements[nom] = [this, nom, appliquer](const TAppel& a) {
        // The refusal comes before the write, so a refused change leaves the record as it was.
        if (Refusees.count(nom)) throw Exception(kRefusService);
        Changer(a.Valeur<uint32_t>("ANumeroRessource"), [&](TypeRessource& r) { appliquer(r, a); });
      };
    };
    champ("ModifierNom", [](TypeRessource& r, const TAppel& a) { r.Nom = a.Valeur<std::string>("ANom"); });
    champ("ModifierCode", [](TypeRessource& r, const TAppel& a) { r.Code = a.Valeur<std::string>("ACode"); });
    champ("ModifierIdentifiant",
          [](TypeRessource& r, const TAppel& a) { r.Identifiant = a.Valeur<std::string>("AIdentifiant"); });
    champ("ModifierEffectifSaisi",
          [](TypeRessource& r, const TAppel& a) { r.EffectifSaisi = a.Valeur<int32_t>("AEffectif"); });
    // Colour does not fit the pattern of champ: the service takes an array of resources. The
    // change of a single grouping's colour is expected to arrive here too.
    Ressources->Comportements["ModifierCouleurTableau"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierCouleurTableau")) throw Exception(kRefusService);
      for (uint32_t n : a.Tableau("ATableauRessources"))
        Changer(n, [&](TypeRessource& r) { r.Couleur = a.Valeur<TColor>("ACouleur"); });
    };
    // Tests set NonSupprimables after this line and read Supprimes after the call, so both sets
    // must be the fixture's own. Supprimes keeps the numbers asked for, including those that stay.
    Ressources->Comportements["SupprimerTableau"] = essai_traitements::SuppressionTableau(
        *Racine->XiRessource(), "ATableauRessources", Supprimes, NonSupprimables);
    // Logs the arguments as text before creating the group. The head count and colour are only
    // logged: the record created gets its name and code, and otherwise the initial values of a
    // group.
    Groupes->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      Creations.push_back({a.Valeur<std::string>("ACode"), a.Valeur<std::string>("ANom"),
                           std::to_string(a.Valeur<uint32_t>("AEffectif")),
                           std::to_string(a.Valeur<TColor>("ACouleur"))});
      // ANumeroCree is an output: assigning to it is how the new record number gets back to the
      // caller of the service.
      a.Valeur<uint32_t>("ANumeroCree") =
          Ressource(G::Groupe, a.Valeur<std::string>("ANom"), a.Valeur<std::string>("ACode"));
    };
    // The data server refuses a change of a locked course.
    ServiceCours->Comportements["ModifierRelationCours"] = [this](const TAppel& a) {
      // The whole relation is read first so that rewriting it changes only the weeks. The lock is
      // tested on the course the relation belongs to, before the write, so a refusal leaves the
      // weeks as they were.
      TypeRelationCours r;
      Racine->XiRelationCours()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroRelationCours"), r);
      if (Racine->XiCours()->Donnees(r.NumeroCours)->Protection != TypeProtectionAcces::AccesLibre)
        throw Exception("Le cours est verrouillé.");
      r.DomaineRelation = a.Valeur<TypeDomaine>("ADomaine");
      Racine->XiRelationCours()->Modifier(a.Valeur<uint32_t>("ANumeroRelationCours"), r);
    };
    // Hands the number of the new relation back through ANumeroCree, as Creer does for groups.
    // Going through Relation gives it the next free rank of the resource in the course.
    ServiceCours->Comportements["CreerRelationCours"] = [this](const TAppel& a) {
      a.Valeur<uint32_t>("ANumeroCree") = Relation(a.Valeur<uint32_t>("ANumeroCours"),
                                                   a.Valeur<uint32_t>("ANumeroRessource"), a.Valeur<TypeDomaine>("ADomaine"));
    };
  }

  // Writes straight into the base, so no service call is recorded. The result is a record number;
  // C turns it into the key used in requests.
  uint32_t Ressource(G genre, const std::string& nom, const std::string& code) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = code;
    return Racine->XiRessource()->Creer(r);
  }
  // Reads a copy, lets f change it, then stores it. Fields f does not touch keep their values, and
  // the base sees the change only at Modifier. The record must exist.
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeRessource r;
    Racine->XiRessource()->LireArticleExistant(numero, r);
    f(r);
    Racine->XiRessource()->Modifier(numero, r);
  }
  const TypeRessource& R(uint32_t numero) { return *Racine->XiRessource()->Donnees(numero); }
  // The key of a resource as text. Record numbers serve inside the model and keys in SOAP
  // requests, so a number must pass through here before it is sent or compared with a reply.
  std::string C(uint32_t numero) { return std::to_string(Racine->XiRessource()->IdentDeNumero(numero)); }
  // The inverse of C, for a key read from a reply. The text must start with a number, since
  // std::stoul throws otherwise.
  uint32_t Numero(const std::string& cle) {
    return Racine->XiRessource()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(cle)));
  }
  // Builds an array of keys from record numbers, keeping order and duplicates. The number 0 stands
  // for an unknown key: Liste({Sport, 0}) sends Sport's key followed by 999999.
  std::string Liste(std::initializer_list<uint32_t> numeros) {
    std::vector<uint32_t> cles;
    for (uint32_t n : numeros) cles.push_back(n == 0 ? 999999 : Racine->XiRessource()->IdentDeNumero(n));
    return essai_svcw::ListeClesSoap(cles);
  }
  std::string CleCours(uint32_t cours) { return std::to_string(Racine->XiCours()->IdentDeNumero(cours)); }
  // Creates an hourly cost record and returns its number, which is what the CoutHoraire field of a
  // resource holds.
  uint32_t Cout(double valeur) {
    TypeCoutHoraire c;
    Racine->XiCoutHoraire()->InitialiserArticle(c);
    c.Valeur = valeur;
    return Racine->XiCoutHoraire()->Creer(c);
  }
  // A simple course of 2 places placed at `place` in the weeks.
  uint32_t Cours(TypeDomaine semaines, int32_t place) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    // The potential weeks and the weeks of the course are the same here, and the count below is
    // derived from them: weeks 1 and 3 give 2.
    c.DomainePotentiel = semaines;
    c.DomaineCours = semaines;
    c.Etat = TypeEtatCours::Pose;
    c.Place = place;
    // At 2 places an hour, 2 places make 60 minutes; the expected course times are computed from
    // this.
    c.Duree = 2;
    c.NombreSemaines = semaines.NombreSemaines();
    return Racine->XiCours()->Creer(c);
  }
  // The rank is one more than the number of relations already linking the two: the first gets rank
  // 1, and a second relation of the same resource in the same course gets rank 2.
  uint32_t Relation(uint32_t cours, uint32_t ressource, TypeDomaine semaines) {
    return essai_placement::CreerRelationCours(
        *Racine, cours, ressource, semaines,
        Racine->XiRelationCours()->NombreRelationsRessourceCours(cours, ressource) + 1);
  }
  // Lists the recorded calls as "service.operation". They are grouped by service, in the order
  // Ressource, Groupe, Cours, so the list does not show the order of calls made to different
  // services.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const auto& [nom, s] : {std::pair{"Ressource", Ressources}, std::pair{"Groupe", Groupes},
                                 std::pair{"Cours", ServiceCours}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  // Clears only the names of the calls; Creations and Supprimes keep what they hold.
  void OublierAppels() {
    for (TServiceEnregistreur* s : {Ressources, Groupes, ServiceCours}) s->Appels.clear();
  }

  essai_placement::TypeReferencesCours Refs;
  // Set by SetUp from the registered services; not owned here.
  TServiceEnregistreur *Ressources = nullptr, *Groupes = nullptr, *ServiceCours = nullptr;
  // Names of the service operations that must throw, looked up at each call. Assigning a new set
  // replaces the earlier refusals.
  std::set<std::string> Refusees;
  // Record numbers, not keys, of the resources a deletion must leave in place.
  std::set<uint32_t> NonSupprimables;
  // One entry for each deletion call, so its size also tells whether the service was reached.
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<std::vector<std::string>> Creations;  // code, name, head count, colour
  // Record numbers of the four resources made in SetUp; use C to get their keys.
  uint32_t Langues = 0, Amphi = 0, Sport = 0, Durand = 0;
};

// ---------------------------------------------------------------------------
// Validity, counts, lists

TEST_F(TRegroupementsSvcW, ValidityTellsGroupingsFromOtherResources) {
  // The same input feeds both filters: Sport twice, an unknown key and a room. The valid list
  // keeps order and duplicates; the invalid one holds the unknown key as well as the key of an
  // existing resource of another kind.
  EXPECT_EQ(Soap("ClesRegroupementsValidesTableauDeRegroupements", {{"ATableau", Liste({Sport, 0, Amphi, Sport})}}).Valeurs,
            (std::vector<std::string>{C(Sport), C(Sport)}));
  EXPECT_EQ(Soap("ClesRegroupementsInvalidesTableauDeRegroupements", {{"ATableau", Liste({Sport, 0, Amphi, Sport})}}).Valeurs,
            (std::vector<std::string>{"999999", C(Amphi)}));
  EXPECT_EQ(Soap("CleRegroupementEstValide", {{"ARegroupement", C(Amphi)}}).Valeurs, std::vector<std::string>{"false"});
  EXPECT_EQ(Soap("CleRegroupementEstValide", {{"ARegroupement", C(Langues)}}).Valeurs, std::vector<std::string>{"true"});
  // Any resource's key passes the conversions.
  EXPECT_EQ(Soap("NomRegroupement", {{"ARegroupement", C(Amphi)}}).Valeurs, std::vector<std::string>{"Amphi"});
  // Two, not four: the room and the teacher are not groupings.
  EXPECT_EQ(Soap("NombreRegroupements").Valeurs, std::vector<std::string>{"2"});
  EXPECT_EQ(Soap("TousLesRegroupements").Valeurs, (std::vector<std::string>{C(Langues), C(Sport)}));
  EXPECT_EQ(Soap("NomsTableauDeRegroupements", {{"ATableau", "[7001 7002 7003]"}}).Faute,
            "Les clés de regroupements 7001, 7002 et 7003 ne sont pas valides.");
}

// ---------------------------------------------------------------------------
// Checks and properties

TEST_F(TRegroupementsSvcW, ChecksAndSettersOfProperties) {
  // One change of one property of Sport. The rows run in order on the same record, so a row may
  // depend on the value left by an earlier one and cannot be moved freely.
  struct Cas {
    const char *operation, *partie;
    std::string valeur;
    const char* appel;  // the service operation called; null: nothing
    std::string faute;  // empty: accepted
  };
  // Lengths are tested one past the limit: 51, 17 and 81 characters. A value equal to the stored
  // one is accepted with no call: the name "Sport" calls nothing, but "sport" does since case
  // counts for names. "U-S" and 99999 appear twice, first as a change, then as the value already
  // stored.
  const Cas cas[] = {
      {"ModifierNomRegroupement", "ANom", "", nullptr, "Le nom d'un regroupement ne doit pas être vide."},
      {"ModifierNomRegroupement", "ANom", "Sport ", nullptr,
       "Le nom d'un regroupement ne doit pas commencer ni finir par un espace."},
      {"ModifierNomRegroupement", "ANom", std::string(51, 'n'), nullptr,
       "Le nom d'un regroupement ne doit pas dépasser 50 caractères."},
      {"ModifierNomRegroupement", "ANom", "Sport", nullptr, ""},
      {"ModifierNomRegroupement", "ANom", "sport", "Ressource.ModifierNom", ""},
      {"ModifierCodeRegroupement", "ACode", std::string(17, 'c'), nullptr,
       "Le code d'un regroupement ne doit pas dépasser 16 caractères."},
      {"ModifierCodeRegroupement", "ACode", " SP", nullptr,
       "Le code d'un regroupement ne doit pas commencer ni finir par un espace."},
      {"ModifierCodeRegroupement", "ACode", "sp", nullptr, ""},  // case ignored for codes
      {"ModifierCodeRegroupement", "ACode", "SPO", "Ressource.ModifierCode", ""},
      {"ModifierIdentifiantRegroupement", "AIdentifiant", std::string(81, 'u'), nullptr,
       "L'UID-identifiant d'un regroupement ne doit pas dépasser 80 caractères."},
      {"ModifierIdentifiantRegroupement", "AIdentifiant", "U-S", "Ressource.ModifierIdentifiant", ""},
      {"ModifierIdentifiantRegroupement", "AIdentifiant", "U-S", nullptr, ""},
      {"ModifierCouleurRegroupement", "ACouleur", "-1", nullptr, "Couleur invalide"},
      {"ModifierCouleurRegroupement", "ACouleur", "255", "Ressource.ModifierCouleurTableau", ""},
      {"ModifierEffectifSaisiRegroupement", "AEffectif", "99999", "Ressource.ModifierEffectifSaisi", ""},
      {"ModifierEffectifSaisiRegroupement", "AEffectif", "99999", nullptr, ""},
      {"ModifierEffectifSaisiRegroupement", "AEffectif", "100000", nullptr,
       "L'effectif saisi d'un regroupement doit être compris entre 0 et 99999."},
  };
  const std::string s = C(Sport);
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.valeur);
    // Without this, the calls of earlier rows would show up in the comparison below.
    OublierAppels();
    EXPECT_EQ(Soap(c.operation, {{"ARegroupement", s}, {c.partie, c.valeur}}).Faute, c.faute);
    // Compares the full list, so a row with no call expected also fails if a refused or unchanged
    // value reaches a service.
    EXPECT_EQ(Appels(), c.appel ? std::vector<std::string>{c.appel} : std::vector<std::string>{});
  }
  // Sport comes first and last, to show that the array reads answer key by key, with order and
  // duplicates kept. The values expected below for Sport are those left by the table above.
  const std::string t = Liste({Sport, Langues, Sport});
  struct {
    const char *unique, *tableau;
    std::vector<std::string> attendu;
  } lectures[] = {
      {"NomRegroupement", "NomsTableauDeRegroupements", {"sport", "Langues", "sport"}},
      {"CodeRegroupement", "CodesTableauDeRegroupements", {"SPO", "LG", "SPO"}},
      {"IdentifiantRegroupement", "IdentifiantsTableauDeRegroupements", {"U-S", "", "U-S"}},
      {"EffectifSaisiRegroupement", "EffectifsSaisisTableauDeRegroupements", {"99999", "0", "99999"}},
      {"CouleurRegroupement", "CouleursTableauDeRegroupements",
       {"255", std::to_string(R(Langues).Couleur), "255"}},
      {"ProprietaireRegroupement", "ProprietairesTableauDeRegroupements", {"", "", ""}},
  };
  for (const auto& l : lectures) {
    SCOPED_TRACE(l.tableau);
    EXPECT_EQ(Soap(l.tableau, {{"ATableau", t}}).Valeurs, l.attendu);
    // The single read is made on Sport, the first key of the array, and so must give the first
    // expected value.
    EXPECT_EQ(Soap(l.unique, {{"ARegroupement", s}}).Valeurs, std::vector<std::string>{l.attendu[0]});
  }
  // The head count is refused before the record is read, even when the
  // stored count already is that large; the key is converted first.
  Changer(Langues, [](TypeRessource& r) { r.EffectifSaisi = 100000; });
  EXPECT_EQ(Soap("ModifierEffectifSaisiRegroupement", {{"ARegroupement", C(Langues)}, {"AEffectif", "100000"}}).Faute,
            "L'effectif saisi d'un regroupement doit être compris entre 0 et 99999.");
  EXPECT_EQ(Soap("ModifierEffectifSaisiRegroupement", {{"ARegroupement", "4242"}, {"AEffectif", "100000"}}).Faute,
            "La clé de regroupement 4242 n'est pas valide.");
}

TEST_F(TRegroupementsSvcW, RefusalsOfTheServicesNameTheKey) {
  // The values sent below must differ from the stored ones, because an unchanged value would be
  // accepted without reaching the service that refuses: code "L" against "LG", head count 12
  // against 0.
  Refusees = {"ModifierNom", "ModifierCode", "ModifierIdentifiant", "ModifierEffectifSaisi", "ModifierCouleurTableau"};
  const std::string s = C(Langues);
  struct {
    const char *operation, *partie, *valeur, *quoi;
  } cas[] = {
      {"ModifierNomRegroupement", "ANom", "L", "le nom"},
      {"ModifierCodeRegroupement", "ACode", "L", "le code"},
      {"ModifierIdentifiantRegroupement", "AIdentifiant", "U", "l'UID-identifiant"},
      {"ModifierEffectifSaisiRegroupement", "AEffectif", "12", "l'effectif saisi"},
      {"ModifierCouleurRegroupement", "ACouleur", "12", "la couleur"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    // The fault is made of the property, the key of the grouping and the common rejection text.
    // The message thrown by the service is not what the client is expected to read first.
    EXPECT_EQ(Soap(c.operation, {{"ARegroupement", s}, {c.partie, c.valeur}}).Faute,
              "Impossible de modifier " + std::string(c.quoi) + " du regroupement de clé " + s + "." + kRejet);
  }
  EXPECT_EQ(R(Langues).Nom, "Langues");
  // The owner: refused to a user who does not administer the data server.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
  essai_svcw::InstallerSessionEssai();
  EXPECT_EQ(Soap("ModifierProprietaireRegroupement", {{"ARegroupement", s}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            std::string("Impossible de modifier le propriétaire du regroupement : Opération autorisée seulement pour "
                        "un administrateur") +
                kRejet);
}

// ---------------------------------------------------------------------------
// Creation, lookups, deletion

TEST_F(TRegroupementsSvcW, CreationCallsTheGroupsServiceWithNoHeadCountAndGrey) {
  const TRetourSoap r = Soap("CreerRegroupement", {{"ANom", "Théâtre"}, {"ACode", ""}});
  ASSERT_EQ(r.Faute, "");
  ASSERT_EQ(Creations.size(), 1u);
  // Code, name, head count and colour, in the order Creer logs them. Grey is 0x808080, logged as
  // the decimal text 8421504.
  EXPECT_EQ(Creations[0], (std::vector<std::string>{"", "Théâtre", "0", std::to_string(0x808080)}));
  // The reply holds a key, so it is turned into a record number before the base is read.
  EXPECT_EQ(R(Numero(r.Valeurs.at(0))).Genre, G::Groupe);
  OublierAppels();
  EXPECT_EQ(Soap("CreerRegroupement", {{"ANom", std::string(51, 'n')}, {"ACode", ""}}).Faute,
            "Le nom d'un regroupement ne doit pas dépasser 50 caractères.");
  // A name of 51 characters is refused before the service is called; the next request shows that
  // 50 is still accepted.
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("CreerRegroupement", {{"ANom", std::string(50, 'n')}, {"ACode", ""}}).Faute, "");
  Refusees = {"Creer"};
  EXPECT_EQ(Soap("CreerRegroupement", {{"ANom", "Chorale"}, {"ACode", "CH"}}).Faute,
            std::string("Impossible de créer le regroupement de nom \"Chorale\" et code \"CH\".") + kRejet);
  // Creation with a UID takes two service calls. Here the first succeeds and the second is
  // refused, so the fault is reported but the grouping remains, hence one more group than before.
  Refusees = {"ModifierIdentifiant"};
  const int32_t avant = Racine->XiRessource()->NombreRessourcesDeGenre(G::Groupe);
  EXPECT_EQ(Soap("CreerRegroupementAvecIdentifiant", {{"ANom", "Chorale"}, {"ACode", "CH"}, {"AIdentifiant", "U-C"}}).Faute,
            std::string("Impossible d'affecter l'UID-identifiant \"U-C\" au regroupement de nom \"Chorale\" et code "
                        "\"CH\".") +
                kRejet);
  EXPECT_EQ(Racine->XiRessource()->NombreRessourcesDeGenre(G::Groupe), avant + 1);
}

TEST_F(TRegroupementsSvcW, LookupsWithinTheGroupings) {
  Changer(Sport, [](TypeRessource& r) { r.Identifiant = "U-S"; });
  // A room of the same name, code and UID is never found.
  const uint32_t salleSport = Ressource(G::Salle, "Sport", "SP");
  Changer(salleSport, [](TypeRessource& r) { r.Identifiant = "U-R"; });
  // The first row finds "Sport" and "SP" from "SPORT" and "sp", so case is ignored for both. The
  // other rows cover resources of another kind, and an empty UID, which is refused rather than
  // searched for.
  struct {
    const char* operation;
    essai_svcw::TPartiesSoap parties;
    std::string cle, faute;
  } cas[] = {
      {"AccederRegroupementParNomEtCode", {{"ANom", "SPORT"}, {"ACode", "sp"}}, C(Sport), ""},
      {"AccederRegroupementParNomEtCode", {{"ANom", "Amphi"}, {"ACode", "AM"}}, "",
       "Aucun regroupement n'a pour nom et code \"Amphi\" et \"AM\"."},
      {"AccederRegroupementParIdentifiant", {{"AIdentifiant", "U-S"}}, C(Sport), ""},
      {"AccederRegroupementParIdentifiant", {{"AIdentifiant", "U-R"}}, "",
       "Aucun regroupement n'a pour UID-identifiant \"U-R\"."},
      {"AccederRegroupementParIdentifiant", {{"AIdentifiant", ""}}, "",
       std::string("Impossible d'accéder à un regroupement par un identifiant vide.") + kRejet},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation + (" " + c.parties[0].second));
    const TRetourSoap r = Soap(c.operation, c.parties);
    EXPECT_EQ(r.Faute, c.faute);
    // The key is compared only when no fault is expected; the rows with a fault leave it empty.
    if (c.faute.empty()) EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.cle});
  }
}

TEST_F(TRegroupementsSvcW, DeletionNamesTheGroupingsThatStay) {
  NonSupprimables = {Sport};
  // Both groupings are asked for but the fault names only the one that stays. The deletion of the
  // other is kept, so the operation is not all or nothing.
  EXPECT_EQ(Soap("SupprimerTableauDeRegroupements", {{"ATableau", Liste({Langues, Sport})}}).Faute,
            "Impossible de supprimer le regroupement de clé " + C(Sport) + ".");
  EXPECT_EQ(Supprimes.back(), (std::vector<uint32_t>{Langues, Sport}));
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(Langues));
  EXPECT_EQ(Soap("SupprimerRegroupement", {{"ARegroupement", "4242"}}).Faute,
            "La clé de regroupement 4242 n'est pas valide.");
  // Still one: the unknown key was refused at conversion, before the deletion service was called.
  EXPECT_EQ(Supprimes.size(), 1u);
}

TEST_F(TRegroupementsSvcW, SortsByKeyNameAndCodeAndUid) {
  // The UIDs are chosen to sort in the opposite order to the keys and names: "A" for Sport comes
  // before "b" for Langues. A sort on the wrong property would therefore show.
  Changer(Langues, [](TypeRessource& r) { r.Identifiant = "b"; });
  Changer(Sport, [](TypeRessource& r) { r.Identifiant = "A"; });
  const std::string t = Liste({Sport, Langues, Sport});
  EXPECT_EQ(Soap("TrierTableauDeRegroupementsParCle", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(Langues), C(Sport), C(Sport)}));
  EXPECT_EQ(Soap("TrierTableauDeRegroupementsParNomEtCode", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(Langues), C(Sport), C(Sport)}));
  EXPECT_EQ(Soap("TrierTableauDeRegroupementsParIdentifiant", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(Sport), C(Sport), C(Langues)}));
}

// ---------------------------------------------------------------------------
// Costs, durations and courses

class TRegroupementsDansLesCours : public TRegroupementsSvcW {
 protected:
  // The parent's set-up must run first, since it creates the resources changed and linked here.
  // Lundi keeps the record number of the course.
  void SetUp() override {
    TRegroupementsSvcW::SetUp();
    // Monday 8h00, weeks 1 and 3: Langues, Durand at 40 an hour, the Amphi
    // at 12 an hour.
    Changer(Durand, [&](TypeRessource& r) { r.CoutHoraire = Cout(40); });
    Changer(Amphi, [&](TypeRessource& r) { r.CoutHoraire = Cout(12); });
    Lundi = Cours(Domaine({1, 3}), 0);
    for (uint32_t r : {Langues, Durand, Amphi}) Relation(Lundi, r, Domaine({1, 3}));
  }
  // Reads a cost through whichever interface is named, so that groupings, rooms and teachers are
  // asked with the same weeks and options. A reply with no value gives -1, which cannot be
  // mistaken for a cost of 0.
  double Valeur(const char* interfaceSoap, const char* typeCle, const char* operation, const char* partie,
                uint32_t ressource, const std::string& semaines) {
    const TRetourSoap r = essai_svcw::AppelSoap(interfaceSoap, typeCle, operation,
                                                AvecOptions({{partie, C(ressource)}, {"ADomaine", semaines}}));
    EXPECT_EQ(r.Faute, "");
    return r.Valeurs.empty() ? -1 : std::stod(r.Valeurs[0]);
  }
  uint32_t Lundi = 0;
};

TEST_F(TRegroupementsDansLesCours, CostIsTheRoomsPlusTheTeachers) {
  // The course takes place in weeks 1 and 3, so these sets cover one session, two sessions and
  // none.
  for (const std::string& semaines : {Semaines({1}), Semaines({1, 2, 3}), Semaines({2})}) {
    SCOPED_TRACE(semaines);
    const double regroupement = Valeur("IKcSvcWRegroupements", "TKcSvcWCleRegroupement", "CoutRegroupement",
                                       "ARegroupement", Langues, semaines);
    const double salle = Valeur("IKcSvcWSalles", "TKcSvcWCleSalle", "CoutSalle", "ASalle", Amphi, semaines);
    const double enseignant =
        Valeur("IKcSvcWEnseignants", "TKcSvcWCleEnseignant", "CoutEnseignant", "AEnseignant", Durand, semaines);
    EXPECT_DOUBLE_EQ(regroupement, salle + enseignant);
    // Guards against an equality that would hold only because both sides are 0: in weeks with a
    // session the room and the teacher must each cost something.
    if (semaines != Semaines({2})) {
      EXPECT_GT(salle, 0);
      EXPECT_GT(enseignant, 0);
    } else {
      EXPECT_EQ(regroupement, 0);
    }
  }
  // The weeks are converted grouping by grouping: an empty array never
  // looks at them.
  for (const char* operation : {"CoutsTableauDeRegroupements", "DureesCoursTableauDeRegroupements"}) {
    SCOPED_TRACE(operation);
    EXPECT_TRUE(Elements(Soap(operation, AvecOptions({{"ATableau", "[]"}, {"ADomaine", Semaines({53})}}))).empty());
    EXPECT_EQ(Soap(operation, AvecOptions({{"ATableau", Liste({Langues})}, {"ADomaine", Semaines({53})}})).Faute,
              "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
  }
  // This operation is given only the public holiday flag, so AvecOptions is not used. Week 53
  // again goes unnoticed because no grouping asks for the conversion.
  EXPECT_TRUE(Elements(Soap("DureesDisponiblesTableauDeRegroupements",
                            {{"ATableau", "[]"}, {"ADomaine", Semaines({53})}, {"AAvecJoursFerie", "true"}}))
                  .empty());
}

TEST_F(TRegroupementsDansLesCours, CourseTimeOverTheWeeks) {
  const TRetourSoap r = Soap("DureesCoursTableauDeRegroupements",
                             AvecOptions({{"ATableau", Liste({Langues, Sport, Langues})}, {"ADomaine", Semaines({1, 2, 3})}}));
  // Stops the test on a wrong count, because the lines below index the three values.
  ASSERT_EQ(r.Valeurs.size(), 3u) << r.Faute;
  // Durations are fractions of a day, and a day has 1440 minutes. Two of the three weeks have a
  // session of 60 minutes, so 120 minutes are expected, about 0.0833 of a day. Sport has no course
  // and gets 0.
  EXPECT_NEAR(std::stod(r.Valeurs[0]) * 1440, 120, 1e-6);
  EXPECT_NEAR(std::stod(r.Valeurs[1]) * 1440, 0, 1e-6);
  EXPECT_EQ(r.Valeurs[2], r.Valeurs[0]);
  // The request must leave no occupancy cache behind on this base.
  EXPECT_EQ(GetCacheOccupationRessources(Racine.get()), nullptr);
}

TEST_F(TRegroupementsDansLesCours, CoursesAndWeeksOfAGroupingInACourse) {
  const std::string cours = CleCours(Lundi);
  EXPECT_EQ(Soap("CoursRegroupement", {{"ARegroupement", C(Langues)}}).Valeurs, std::vector<std::string>{cours});
  EXPECT_TRUE(Elements(Soap("CoursRegroupement", {{"ARegroupement", C(Sport)}})).empty());
  // Langues twice in the course: listed once, its weeks those of rank 1.
  Relation(Lundi, Langues, Domaine({4}));
  Relation(Lundi, Sport, Domaine({1}));
  EXPECT_EQ(Soap("RegroupementsCours", {{"ACours", cours}}).Valeurs, (std::vector<std::string>{C(Langues), C(Sport)}));
  // Between two dates too, the course once.
  EXPECT_EQ(Soap("CoursRegroupementEntre2Dates", {{"ARegroupement", C(Langues)}, {"ADate1", "2026-09-07"}, {"ADate2", "2026-10-30"}}).Valeurs,
            std::vector<std::string>{cours});
  // From Tuesday 8 to Saturday 12 September: the Monday session of week 1 falls the day before and
  // that of week 3 after, so the course is not listed.
  EXPECT_TRUE(Elements(Soap("CoursRegroupementEntre2Dates", {{"ARegroupement", C(Langues)}, {"ADate1", "2026-09-08"}, {"ADate2", "2026-09-12"}})).empty());
  EXPECT_EQ(Soap("DomaineRegroupementDansLeCours", {{"ARegroupement", C(Langues)}, {"ACours", cours}}).Valeurs,
            (std::vector<std::string>{"1", "3"}));

  // A group with no relation to the course, which lets the steps below go from no relation, to a
  // created one, to a changed one.
  const uint32_t theatre = Ressource(G::Groupe, "Théâtre", "TH");
  const auto domaine = [&](uint32_t g) {
    return Elements(Soap("DomaineRegroupementDansLeCours", {{"ARegroupement", C(g)}, {"ACours", cours}}));
  };
  // Returns the whole reply rather than its values, because the callers check the fault, expected
  // or empty.
  const auto modifier = [&](uint32_t g, std::initializer_list<int> semaines) {
    return Soap("ModifierDomaineRegroupementDansLeCours",
                {{"ARegroupement", C(g)}, {"ACours", cours}, {"ADomaine", Semaines(semaines)}});
  };
  EXPECT_TRUE(domaine(theatre).empty());
  // No weeks for a grouping not in the course: nothing called.
  OublierAppels();
  EXPECT_EQ(modifier(theatre, {}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  // With no relation yet, setting weeks must create one, by exactly one call to the courses
  // service.
  EXPECT_EQ(modifier(theatre, {2, 4}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Cours.CreerRelationCours"});
  EXPECT_EQ(domaine(theatre), (std::vector<std::string>{"2", "4"}));
  // The relation now exists and is modified: the new weeks replace the old ones, so 2 and 4 give
  // way to 5 instead of being added to it.
  EXPECT_EQ(modifier(theatre, {5}).Faute, "");
  EXPECT_EQ(domaine(theatre), std::vector<std::string>{"5"});
  // A locked course: the refusal is reported, the weeks stay.
  TypeCours c;
  // The lock is set directly in the base. The grouping already has a relation in the course, so
  // the next change goes through ModifierRelationCours, the behaviour that tests the protection.
  Racine->XiCours()->LireArticleExistant(Lundi, c);
  c.Protection = TypeProtectionAcces::AccesProtege;
  Racine->XiCours()->Modifier(Lundi, c);
  EXPECT_EQ(modifier(theatre, {6}).Faute, "Impossible de modifier les semaines du regroupement de clé " + C(theatre) +
                                              " dans le cours de clé " + cours + "." + kRejet);
  EXPECT_EQ(domaine(theatre), std::vector<std::string>{"5"});
  // The course is still locked, yet the fault is about the range of weeks: they are converted
  // before the service gets a chance to refuse.
  EXPECT_EQ(modifier(theatre, {53}).Faute, "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).");
}

}  // namespace essai_svcw_regroupements
