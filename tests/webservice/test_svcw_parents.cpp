// The parents interface over a published base whose guardian, relation and
// reference-list services record every call and apply the changes to the
// base as the data server's broadcast would; some calls are refused on
// demand. Reads and changes go through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/ListesLibelles.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/Responsables.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Responsable_idl.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_parents {

using namespace kc;
using essai_svcw::TRetourSoap;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

using essai_svcw::kRefusService;
using essai_svcw::kRejet;
using Valeurs = std::vector<std::string>;
// An empty array as the call helper reads it (one empty text).
const Valeurs kVideParents{""};

// Each test starts with three parents and three students written straight into the base, so the
// preparation appears in no service's call list. Requests go out through Soap; the programmed
// services then change the same base, and the tests look both at the replies and at what is now
// stored. Two kinds of identifier are in play: record numbers for the base and the service
// arguments, keys for the SOAP side.
class TParentsSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // Members, so that the names stay apart from those of other test units.
  static TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
    // The interface and key type names are fixed here, so a test gives just the operation and its
    // named parts. A reply carries either Valeurs or a text in Faute; an empty Faute means
    // success.
    return essai_svcw::AppelSoap("IKcSvcWParents", "TKcSvcWCleParent", operation, parties);
  }
  static std::string ListeCles(const std::vector<uint32_t>& cles) { return essai_svcw::ListeClesSoap(cles); }
  static std::string Repeter(char c, size_t n) { return std::string(n, c); }

  // The order matters: the base class prepares Racine before it is used here, and the services are
  // registered before Programmer, which goes through the pointers stored just above it. The names
  // given to Listes must match those Programmer passes to Liste.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // The prefix readers fall back on this value, so the "+33" expected for a parent with no
    // prefix of its own comes from here.
    Racine->ParametresConfiguration()->SetIndicatifSMSDefaut("+33");
    Responsables = &Inscrire<IServiceResponsable>();
    Relations = &Inscrire<IServiceRelationEleveResponsable>();
    Listes["Civilite"] = &Inscrire<IServiceCivilite>();
    Listes["Profession"] = &Inscrire<IServiceProfession>();
    Listes["Situation"] = &Inscrire<IServiceSituation>();
    Listes["Lieu"] = &Inscrire<IServiceLieu>();
    Listes["Pays"] = &Inscrire<IServicePays>();
    Listes["Province"] = &Inscrire<IServiceProvince>();
    Listes["LienParente"] = &Inscrire<IServiceLienParente>();
    Programmer();

    // The creation order gives ascending keys: Dupont, Martin, Dupont2. The two Duponts differ in
    // case and address alone, so a search that ignores case finds both, and the address decides
    // between them: "1 rue A" puts Dupont2 first although it was created last.
    Dupont = CreerParent("Dupont", "Jean", "2 rue B");
    Martin = CreerParent("Martin", "Alice", "");
    Dupont2 = CreerParent("DUPONT", "jean", "1 rue A");
    // The names are not in alphabetical order, which lets a test tell record order from name
    // order: for students 0 and 2, record order gives Zola then Hugo, name order the reverse.
    for (const char* nom : {"Zola", "Abel", "Hugo"}) {
      TypeEleve e;
      Racine->XiEleve()->InitialiserArticle(e);
      e.Nom = nom;
      Eleves.push_back(Racine->XiEleve()->Creer(e));
    }
  }

  // Gives each recording service the effect of the real change. Where a behaviour consults
  // Refusees, it does so before touching the base, so a refused call leaves the records as they
  // were. The call is recorded all the same: the tests expect it in Appels() after a refusal.
  void Programmer() {
    Responsables->Comportements["Modifier"] = [this](const TAppel& a) {
      if (Refusees.count("Modifier")) throw Exception(kRefusService);
      // The record is kept as received and the same copy is written to the base, so a test can
      // inspect what the operation sent, not just what is stored afterwards.
      Modifies.push_back(a.Valeur<TypeResponsable>("AResponsable"));
      Racine->XiResponsable()->Modifier(a.Valeur<uint32_t>("ANumeroResponsable"), Modifies.back());
    };
    // This call carries a number and a flag, not a whole record. The stored record is therefore
    // read first and written back with that one field changed, which keeps the other fields.
    Responsables->Comportements["ModifierAutorisationSMS"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierAutorisationSMS")) throw Exception(kRefusService);
      TypeResponsable r;
      Racine->XiResponsable()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroResponsable"), r);
      r.SMSAutorise = a.Valeur<bool>("AAutorisationSMS");
      Racine->XiResponsable()->Modifier(a.Valeur<uint32_t>("ANumeroResponsable"), r);
    };
    Responsables->Comportements["CreerSurModele"] = [this](const TAppel& a) {
      if (Refusees.count("CreerSurModele")) throw Exception(kRefusService);
      // ANumeroCree is an output argument: Valeur gives a reference into the call, and the
      // assignment hands the new record number back to the caller, which needs it to answer with a
      // key.
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiResponsable()->Creer(a.Valeur<TypeResponsable>("AResponsable"));
    };
    Responsables->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      if (Refusees.count("SupprimerTableau")) throw Exception(kRefusService);
      // SuppressionTableau builds a behaviour that is run at once on this call. It notes the
      // numbers received in Supprimes and leaves the records listed in NonSupprimables in place. A
      // refusal is thrown earlier, so a refused call adds nothing to Supprimes.
      essai_traitements::SuppressionTableau(*Racine->XiResponsable(), "ATableauResponsables", Supprimes,
                                           NonSupprimables)(a);
    };
    Relations->Comportements["CreerSurModele"] = [this](const TAppel& a) {
      // The "Relation." prefix separates this refusal from that of the guardian service, which has
      // an operation of the same name. Appels() writes relation calls in the same form.
      if (Refusees.count("Relation.CreerSurModele")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") =
          Racine->XiRelationEleveResponsable()->Creer(a.Valeur<TypeRelationEleveResponsable>("ARelationEleveResponsable"));
    };
    Relations->Comportements["ModifierLienParente"] = [this](const TAppel& a) {
      if (Refusees.count("Relation.ModifierLienParente")) throw Exception(kRefusService);
      TypeRelationEleveResponsable r;
      const uint32_t n = a.Valeur<uint32_t>("ANumeroRelationEleveResponsable");
      Racine->XiRelationEleveResponsable()->LireArticleExistant(n, r);
      r.NumeroLienParente = a.Valeur<uint32_t>("ANumeroLienParente");
      Racine->XiRelationEleveResponsable()->Modifier(n, r);
    };
    // Refusees is not consulted here: a removal fails through the existence check. The test that
    // removes a student from a parent without a link relies on this to get its rejection.
    Relations->Comportements["Supprimer"] = [this](const TAppel& a) {
      const uint32_t n = a.Valeur<uint32_t>("ANumeroRelationEleveResponsable");
      // As the relation service: number 0 designates no record.
      Racine->XiRelationEleveResponsable()->VerifierArticleExiste(n);
      Racine->XiRelationEleveResponsable()->Supprimer(n);
    };
    // The first argument must be a key of Listes. The last one is the name of the creation
    // argument that carries the label, "ANom" or "ALibelle" depending on the list, and the member
    // pointer says which field of the record receives it.
    Liste<TypeCivilite>("Civilite", *Racine->XiCivilite(), &TypeCivilite::Nom, "ANom");
    Liste<TypeProfession>("Profession", *Racine->XiProfession(), &TypeProfession::Libelle, "ALibelle");
    Liste<TypeSituation>("Situation", *Racine->XiSituation(), &TypeSituation::Libelle, "ALibelle");
    Liste<TypeLieu>("Lieu", *Racine->XiLieu(), &TypeLieu::Libelle, "ALibelle");
    Liste<TypePays>("Pays", *Racine->XiPays(), &TypePays::Nom, "ANom");
    Liste<TypeProvince>("Province", *Racine->XiProvince(), &TypeProvince::Nom, "ANom");
    Liste<TypeLienParente>("LienParente", *Racine->XiLienParente(), &TypeLienParente::Libelle, "ALibelle");
  }
  // The list's Creer records its arguments and adds the entry.
  template <class T, class Table>
  void Liste(const std::string& nom, Table& table, std::string T::*champ, const char* texte) {
    // An unknown name would make operator[] insert a null pointer, which is dereferenced at once,
    // so each list has to be registered in SetUp first. Creation is refused under the name
    // "<list>.Creer", for example "Lieu.Creer", and its arguments are noted in Creations.
    essai_svcw::ProgrammerCreationListe<T>(*Listes[nom], "Creer", nom, table, champ, texte, Refusees, Creations);
  }

  // Returns a record number, not a key; Cle or C converts it before it goes into a request.
  // InitialiserArticle comes first so that the fields not set here hold their initial values.
  uint32_t CreerParent(const std::string& nom, const std::string& prenom, const std::string& adresse) {
    TypeResponsable r;
    Racine->XiResponsable()->InitialiserArticle(r);
    r.Nom = nom;
    r.Prenoms = prenom;
    r.Adresse.Adresse1 = adresse;
    return Racine->XiResponsable()->Creer(r);
  }
  // The number must designate an existing record, since the result is dereferenced without a
  // check. The tests call it again after a change instead of holding on to the reference.
  const TypeResponsable& R(uint32_t numero) { return *Racine->XiResponsable()->Donnees(numero); }
  // The tests convert with this before sending: requests carry the record's Ident, while the base
  // and the service arguments use the record number. C gives the same key as text, ready to be a
  // request part.
  uint32_t Cle(uint32_t numero) { return Racine->XiResponsable()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  // Takes a position in Eleves (0 to 2), not a record number, and gives the student's key as text.
  std::string E(size_t i) { return std::to_string(Racine->XiEleve()->IdentDeNumero(Eleves[i])); }
  // Writes the link directly to the base, so no relation call is recorded. The default lien of 0
  // means a link without a kinship label.
  uint32_t Lier(uint32_t parent, size_t eleve, uint32_t niveau, uint32_t lien = 0) {
    TypeRelationEleveResponsable r;
    Racine->XiRelationEleveResponsable()->InitialiserArticle(r);
    r.NumeroEleve = Eleves[eleve];
    r.NumeroResponsable = parent;
    r.Niveau = niveau;
    r.NumeroLienParente = lien;
    return Racine->XiRelationEleveResponsable()->Creer(r);
  }
  // The calls, service by service (guardians, relations, then the lists).
  Valeurs Appels() const {
    // The result is grouped by service and does not show the order in time between services. A
    // label created before the parent is changed still reads as "Modifier", "Civilite.Creer".
    // Guardian operations carry no prefix, and the lists follow in the alphabetical order of the
    // map.
    Valeurs v;
    for (const std::string& op : Responsables->Appels) v.push_back(op);
    for (const std::string& op : Relations->Appels) v.push_back("Relation." + op);
    for (const auto& [nom, s] : Listes)
      for (const std::string& op : s->Appels) v.push_back(nom + "." + op);
    return v;
  }
  // Clears the recorded calls and Creations. Refusees, NonSupprimables, Supprimes and Modifies are
  // left alone, so a test that changes what is refused must do that itself.
  void OublierAppels() {
    Responsables->Appels.clear();
    Relations->Appels.clear();
    for (auto& [nom, s] : Listes) s->Appels.clear();
    Creations.clear();
  }

  TServiceEnregistreur* Responsables = nullptr;
  TServiceEnregistreur* Relations = nullptr;
  // Keyed by the list's own name, which may differ from the property's: the city of a parent is in
  // "Lieu". The map's sorted order is also the order of the lists in Appels().
  std::map<std::string, TServiceEnregistreur*> Listes;
  // Names of the operations to refuse, written as Appels() writes them: bare for guardians,
  // "Relation." or the list's name in front for the others. A name stays refused until the set is
  // replaced or cleared.
  std::set<std::string> Refusees;
  // Record numbers, not keys, of the parents that the deletion must leave in place.
  std::set<uint32_t> NonSupprimables;
  // One inner vector for each deletion call that was not refused, holding the record numbers
  // received.
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<TypeResponsable> Modifies;
  // One text for each creation in a list: the list's name, a colon, the label, then any further
  // arguments after "|", as in "Lieu:Nouveau|0".
  Valeurs Creations;
  // Record numbers in creation order; E and Lier take positions in this vector.
  std::vector<uint32_t> Eleves;
  uint32_t Dupont = 0, Martin = 0, Dupont2 = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Keys, count, list, search, sorts

TEST_F(TParentsSvcW, ValidityCountListSearchAndSorts) {
  // A parent created and then deleted gives a key that was valid once. Its text has to be taken
  // before the deletion, while the record can still be converted to a key.
  const uint32_t parti = CreerParent("Parti", "", "");
  const std::string clePartie = C(parti);
  Racine->XiResponsable()->Supprimer(parti);
  const std::string tableau = "[" + C(Martin) + " 0 " + C(Martin) + " 777 " + clePartie + "]";
  // The five entries are split between the two operations without reordering or removing repeats:
  // Martin comes out twice on the valid side, and 0, 777 and the deleted parent's key on the
  // other.
  EXPECT_EQ(Soap("ClesParentsValidesTableauDeParents", {{"ATableau", tableau}}).Valeurs, (Valeurs{C(Martin), C(Martin)}));
  EXPECT_EQ(Soap("ClesParentsInvalidesTableauDeParents", {{"ATableau", tableau}}).Valeurs,
            (Valeurs{"0", "777", clePartie}));
  EXPECT_EQ(Soap("CleParentEstValide", {{"AParent", C(Dupont)}}).Valeurs, Valeurs{"true"});
  EXPECT_EQ(Soap("CleParentEstValide", {{"AParent", "0"}}).Valeurs, Valeurs{"false"});
  // Three, since the extra parent is already gone.
  EXPECT_EQ(Soap("NombreParents").Valeurs, Valeurs{"3"});
  EXPECT_EQ(Soap("TousLesParents").Valeurs, (Valeurs{C(Dupont), C(Martin), C(Dupont2)}));
  EXPECT_EQ(Soap("NomsTableauDeParents", {{"ATableau", ListeCles({Cle(Martin), Cle(Martin)})}}).Valeurs,
            (Valeurs{"Martin", "Martin"}));
  // One bad key is enough to refuse the whole array, and Martin's name is not returned. The
  // message lists the bad keys in the order given, 0 being treated like any unknown key.
  EXPECT_EQ(Soap("NomsTableauDeParents", {{"ATableau", ListeCles({Cle(Martin), 777, 0})}}).Faute,
            "Les clés de parents 777 et 0 ne sont pas valides.");
  EXPECT_EQ(Soap("NomParent", {{"AParent", "0"}}).Faute, "La clé de parent 0 n'est pas valide.");

  // Both Duponts whatever the case, by address.
  EXPECT_EQ(Soap("AccederParentsParNomEtPrenom", {{"ANom", "dupont"}, {"APrenom", "JEAN"}}).Valeurs,
            (Valeurs{C(Dupont2), C(Dupont)}));
  // Finding nobody is a fault here, not an empty array.
  EXPECT_EQ(Soap("AccederParentsParNomEtPrenom", {{"ANom", "Dupont"}, {"APrenom", "Paul"}}).Faute,
            "Aucun parent n'a pour nom et prénom \"Dupont\" et \"Paul\".");
  EXPECT_EQ(Soap("AccederParentsParNomEtPrenom", {{"ANom", ""}, {"APrenom", "Paul"}}).Faute,
            "Le nom d'un parent ne doit pas être vide.");

  // Martin is in the array twice to show that sorting keeps repeats. By name the two Duponts tie
  // when case is ignored, and the address puts Dupont2 before Dupont; by key the creation order
  // returns, with Dupont2 last.
  const std::string melange = ListeCles({Cle(Martin), Cle(Dupont), Cle(Martin), Cle(Dupont2)});
  EXPECT_EQ(Soap("TrierTableauDeParentsParNomEtPrenom", {{"ATableau", melange}}).Valeurs,
            (Valeurs{C(Dupont2), C(Dupont), C(Martin), C(Martin)}));
  EXPECT_EQ(Soap("TrierTableauDeParentsParCle", {{"ATableau", melange}}).Valeurs,
            (Valeurs{C(Dupont), C(Martin), C(Martin), C(Dupont2)}));
  EXPECT_EQ(Soap("TrierTableauDeParentsParCle", {{"ATableau", "[]"}}).Valeurs, kVideParents);
  // Reading, searching and sorting are answered from the base, without any call to the recorded
  // services.
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Creation and deletion

TEST_F(TParentsSvcW, CreationChecksItsTextsThenCreatesOrRejects) {
  const TRetourSoap r = Soap("CreerParent", {{"ANom", "Roy"}, {"APrenom", ""}});
  // An assertion that stops the test, because the next line takes the first value and converts it
  // to a number, which makes sense for a successful reply alone.
  ASSERT_EQ(r.Faute, "");
  // The reply holds a key; it is turned back into a record number to look at the stored parent. A
  // result of 0 would mean that no record has this key.
  const uint32_t n = Racine->XiResponsable()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(r.Valeurs.at(0))));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(R(n).Nom, "Roy");
  EXPECT_EQ(R(n).Prenoms, "");
  OublierAppels();
  // The name must not be empty, whereas the empty first name above was accepted.
  EXPECT_EQ(Soap("CreerParent", {{"ANom", ""}, {"APrenom", "Luc"}}).Faute, "Le nom d'un parent ne doit pas être vide.");
  EXPECT_EQ(Soap("CreerParent", {{"ANom", "Roy"}, {"APrenom", " Luc"}}).Faute,
            "Le prénom d'un parent ne doit pas commencer ni finir par un espace.");
  EXPECT_TRUE(Appels().empty());
  // The texts are now valid, so the request reaches the service. Its refusal is reported as the
  // operation's own message followed by kRejet, and the attempt is still recorded.
  Refusees = {"CreerSurModele"};
  EXPECT_EQ(Soap("CreerParent", {{"ANom", "Roy"}, {"APrenom", "Luc"}}).Faute,
            "Impossible de créer le parent de nom \"Roy\" et prénom \"Luc\"." + std::string(kRejet));
  EXPECT_EQ(Appels(), Valeurs{"CreerSurModele"});
}

TEST_F(TParentsSvcW, DeletionNamesUnknownKeysFirstThenTheRecordsTheServiceKept) {
  // An empty array succeeds without the service being called.
  EXPECT_EQ(Soap("SupprimerTableauDeParents", {{"ATableau", "[]"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  // Martin's key is valid, yet nothing is deleted: all keys are checked before the service is
  // called. The case needs 4 and 7 to belong to no parent, so take care when adding parents to
  // SetUp.
  EXPECT_EQ(Soap("SupprimerTableauDeParents", {{"ATableau", ListeCles({Cle(Martin), 4, 7})}}).Faute,
            "Les clés de parents 4 et 7 ne sont pas valides.");
  EXPECT_TRUE(Appels().empty());

  // Kept by the service, named through the array result.
  NonSupprimables = {Dupont, Dupont2};
  // Four keys with Martin repeated become one call with three record numbers. The message names
  // the two kept parents in the order of the request, Dupont2 before Dupont, and has no kRejet
  // after it.
  EXPECT_EQ(Soap("SupprimerTableauDeParents", {{"ATableau", ListeCles({Cle(Dupont2), Cle(Martin), Cle(Dupont), Cle(Martin)})}})
                .Faute,
            "Impossible de supprimer les parents de clés " + C(Dupont2) + " et " + C(Dupont) + ".");
  ASSERT_EQ(Supprimes.size(), 1u);
  EXPECT_EQ(Supprimes[0], (std::vector<uint32_t>{Dupont2, Martin, Dupont}));  // each once
  // The deletion is partial: the reply is a fault, but the parent that could be removed is gone.
  EXPECT_FALSE(Racine->XiResponsable()->ArticleExiste(Martin));

  // A failure that names nothing: the given records still there.
  Refusees = {"SupprimerTableau"};
  EXPECT_EQ(Soap("SupprimerParent", {{"AParent", C(Dupont)}}).Faute,
            "Impossible de supprimer le parent de clé " + C(Dupont) + ".");
  // Both obstacles are lifted, because Dupont is still in NonSupprimables from the earlier step
  // and would be kept even by a service that accepts the call.
  Refusees.clear();
  NonSupprimables.clear();
  EXPECT_EQ(Soap("SupprimerParent", {{"AParent", C(Dupont)}}).Faute, "");
  EXPECT_FALSE(Racine->XiResponsable()->ArticleExiste(Dupont));
}

// ---------------------------------------------------------------------------
// Text properties, table-driven

struct TCasTexteParent {
  // Read after a successful change, to compare the reply with the value just sent.
  const char* Lire;       // single reader
  const char* Modifier;   // setter
  const char* Parametre;
  // The %d receives the parent's key. The test adds kRejet itself, so the text here stops at the
  // full stop.
  const char* Echec;  // with %d
  // Tried in this order on the same parent, so each accepted value must differ from the one stored
  // before it; otherwise the service would not be called.
  std::vector<std::pair<std::string, std::string>> Verifications;  // value, message (empty: accepted)
};

TEST_F(TParentsSvcW, TextPropertiesAreCheckedBeforeAnyCallThenChangedOrRefused) {
  const std::string adresse = "L'adresse d'un parent ne doit pas dépasser 32 caractères.";
  const std::string telephone = "Le téléphone d'un parent ne doit pas dépasser 20 caractères.";
  // Most limits are tried on both sides, for example 31 letters refused and 30 accepted for a
  // name. The e-mail takes 402 characters with spaces at both ends, so neither check applies to
  // it. The second address line accepts a leading space: one space and 31 letters make exactly 32.
  // The name case ends on "MARTIN", which the last step of the test needs as the stored value.
  const std::vector<TCasTexteParent> cas = {
      {"NomParent", "ModifierNomParent", "ANom", "Impossible de modifier le nom du parent de clé %d.",
       {{"", "Le nom d'un parent ne doit pas être vide."},
        {"Roy ", "Le nom d'un parent ne doit pas commencer ni finir par un espace."},
        {Repeter('n', 31), "Le nom d'un parent ne doit pas dépasser 30 caractères."},
        {Repeter('n', 30), ""},
        {"MARTIN", ""}}},
      {"PrenomParent", "ModifierPrenomParent", "APrenom", "Impossible de modifier le prénom du parent de clé %d.",
       {{"\tAnne", "Le prénom d'un parent ne doit pas commencer ni finir par un espace."},
        {Repeter('p', 31), "Le prénom d'un parent ne doit pas dépasser 30 caractères."},
        {Repeter('p', 30), ""}}},
      {"EMailParent", "ModifierEMailParent", "AEMail", "Impossible de modifier l'e-mail du parent de clé %d.",
       {{" " + Repeter('e', 400) + " ", ""}}},
      {"Adresse1Parent", "ModifierAdresse1Parent", "AAdresse1", "Impossible de modifier l'adresse1 du parent de clé %d.",
       {{Repeter('a', 33), adresse}, {Repeter('a', 32), ""}}},
      {"Adresse2Parent", "ModifierAdresse2Parent", "AAdresse2", "Impossible de modifier l'adresse2 du parent de clé %d.",
       {{Repeter('b', 33), adresse}, {" " + Repeter('b', 31), ""}}},
      {"Adresse3Parent", "ModifierAdresse3Parent", "AAdresse3", "Impossible de modifier l'adresse3 du parent de clé %d.",
       {{Repeter('c', 33), adresse}, {Repeter('c', 32), ""}}},
      {"Adresse4Parent", "ModifierAdresse4Parent", "AAdresse4", "Impossible de modifier l'adresse4 du parent de clé %d.",
       {{Repeter('d', 33), adresse}, {Repeter('d', 32), ""}}},
      {"CodePostalParent", "ModifierCodePostalParent", "ACodePostal",
       "Impossible de modifier le code postal du parent de clé %d.",
       {{"750011", "Le code postal d'un parent ne doit pas dépasser 5 caractères."}, {"75001", ""}}},
      {"TelephoneFixeParent", "ModifierTelephoneFixeParent", "ATelephoneFixe",
       "Impossible de modifier le téléphone fixe du parent de clé %d.",
       {{Repeter('1', 21), telephone}, {Repeter('1', 20), ""}}},
      {"TelephonePortableParent", "ModifierTelephonePortableParent", "ATelephonePortable",
       "Impossible de modifier le téléphone portable du parent de clé %d.",
       {{Repeter('6', 21), telephone}, {Repeter('6', 20), ""}}},
      {"TelephoneBureauParent", "ModifierTelephoneBureauParent", "ATelephoneBureau",
       "Impossible de modifier le téléphone de bureau du parent de clé %d.",
       {{Repeter('7', 21), telephone}, {Repeter('7', 20), ""}}},
      {"IndicatifTelephonePortableParent", "ModifierIndicatifTelephonePortableParent", "AIndicatif",
       "Impossible de modifier l'indicatif du téléphone portable du parent de clé %d.",
       {{Repeter('3', 21), "L'indicatif téléphonique d'un parent ne doit pas dépasser 20 caractères."},
        {Repeter('3', 20), ""}}},
  };
  const std::string cle = C(Martin);
  for (const TCasTexteParent& c : cas) {
    SCOPED_TRACE(c.Lire);
    for (const auto& [valeur, message] : c.Verifications) {
      // Cut to 40 characters because some values run to several hundred.
      SCOPED_TRACE("\"" + valeur.substr(0, 40) + "\"");
      OublierAppels();
      // Each value is first sent to a refusing service. A value that fails its check must give its
      // own message with no call; a valid one must reach the service and come back as a refusal.
      // The refusal changes nothing, so the same value sent again below is still a real change.
      Refusees = {"Modifier"};
      const TRetourSoap r = Soap(c.Modifier, {{"AParent", cle}, {c.Parametre, valeur}});
      if (!message.empty()) {
        EXPECT_EQ(r.Faute, message);
        EXPECT_TRUE(Appels().empty());
        continue;
      }
      EXPECT_EQ(r.Faute, Format(c.Echec, {Cle(Martin)}) + kRejet);
      EXPECT_EQ(Appels(), Valeurs{"Modifier"});
      Refusees.clear();
      EXPECT_EQ(Soap(c.Modifier, {{"AParent", cle}, {c.Parametre, valeur}}).Faute, "");
      EXPECT_EQ(Soap(c.Lire, {{"AParent", cle}}).Valeurs, Valeurs{valeur});
      // The whole record went, the other fields as stored.
      EXPECT_EQ(Modifies.back().Ident, Cle(Martin));
      // Unchanged: nothing called, even with a refusing service.
      Refusees = {"Modifier"};
      OublierAppels();
      EXPECT_EQ(Soap(c.Modifier, {{"AParent", cle}, {c.Parametre, valeur}}).Faute, "");
      EXPECT_TRUE(Appels().empty());
    }
    // The 300 letters exceed every limit in the table, yet the fault is about the key: the key is
    // checked before the text. The e-mail, which has no limit, must give the same answer.
    EXPECT_EQ(Soap(c.Modifier, {{"AParent", "777"}, {c.Parametre, Repeter('z', 300)}}).Faute,
              "La clé de parent 777 n'est pas valide.");
  }
  // The stored name in another case calls the service.
  Refusees.clear();
  OublierAppels();
  // The stored name is "MARTIN" at this point. Plain texts are compared with their case, unlike
  // labels in the reference lists, where another case finds the same entry.
  EXPECT_EQ(Soap("ModifierNomParent", {{"AParent", cle}, {"ANom", "martin"}}).Faute, "");
  EXPECT_EQ(Appels(), Valeurs{"Modifier"});
  EXPECT_EQ(R(Martin).Nom, "martin");
}

TEST_F(TParentsSvcW, PrefixReadersAnswerTheDefaultSMSPrefixForAnEmptyOne) {
  // The prefix is set on a copy and written straight to the base, so the single "Modifier"
  // expected at the end comes from the setter alone.
  TypeResponsable r = R(Dupont);
  r.TelephonePortable.Indicatif = "+32";
  Racine->XiResponsable()->Modifier(Dupont, r);
  EXPECT_EQ(Soap("IndicatifTelephonePortableParent", {{"AParent", C(Martin)}}).Valeurs, Valeurs{"+33"});
  EXPECT_EQ(Soap("IndicatifsTelephonesPortablesTableauDeParents",
                 {{"ATableau", ListeCles({Cle(Martin), Cle(Dupont), Cle(Dupont2)})}})
                .Valeurs,
            (Valeurs{"+33", "+32", "+33"}));
  // The setter compares with the stored text: "+33" is written.
  EXPECT_EQ(Soap("ModifierIndicatifTelephonePortableParent", {{"AParent", C(Martin)}, {"AIndicatif", "+33"}}).Faute, "");
  // The reader already answered "+33" for Martin, but the stored text was empty, so one call is
  // expected.
  EXPECT_EQ(Appels(), Valeurs{"Modifier"});
  EXPECT_EQ(R(Martin).TelephonePortable.Indicatif, "+33");
}

TEST_F(TParentsSvcW, BooleanPropertiesGoThroughTheirOwnChange) {
  const std::string cle = C(Martin);
  EXPECT_EQ(Soap("EstDestinataireCourriersAbsencesParent", {{"AParent", cle}}).Valeurs, Valeurs{"false"});
  // The option is already false, so setting it to false succeeds without a call.
  EXPECT_EQ(Soap("ModifierEstDestinataireCourriersAbsencesParent", {{"AParent", cle}, {"AEstDestinataire", "false"}}).Faute,
            "");
  EXPECT_TRUE(Appels().empty());
  // Both operations are refused so that each property shows which one it uses: the letters option
  // goes through the change of the whole record, the SMS authorisation through an operation of its
  // own.
  Refusees = {"Modifier", "ModifierAutorisationSMS"};
  EXPECT_EQ(Soap("ModifierEstDestinataireCourriersAbsencesParent", {{"AParent", cle}, {"AEstDestinataire", "true"}}).Faute,
            "Impossible de modifier l'option destinataire des courriers liés à la vie scolaire du parent de clé " + cle +
                "." + kRejet);
  EXPECT_EQ(Soap("ModifierAutorisationReceptionSMSParent", {{"AParent", cle}, {"AAutorisationReceptionSMS", "true"}}).Faute,
            "Impossible de modifier l'autorisation de réception de SMS du parent de clé " + cle + "." + kRejet);
  EXPECT_EQ(Appels(), (Valeurs{"Modifier", "ModifierAutorisationSMS"}));
  Refusees.clear();
  OublierAppels();
  EXPECT_EQ(Soap("ModifierEstDestinataireCourriersAbsencesParent", {{"AParent", cle}, {"AEstDestinataire", "true"}}).Faute,
            "");
  EXPECT_EQ(Soap("ModifierAutorisationReceptionSMSParent", {{"AParent", cle}, {"AAutorisationReceptionSMS", "true"}}).Faute,
            "");
  EXPECT_EQ(Appels(), (Valeurs{"Modifier", "ModifierAutorisationSMS"}));
  // Martin is true and Dupont false in both array readings. The keys are given in opposite orders,
  // so the replies must follow the request, not the records.
  EXPECT_EQ(Soap("SontDestinatairesCourriersAbsencesTableauDeParents", {{"ATableau", ListeCles({Cle(Martin), Cle(Dupont)})}})
                .Valeurs,
            (Valeurs{"true", "false"}));
  EXPECT_EQ(Soap("AutorisationsReceptionSMSTableauDeParents", {{"ATableau", ListeCles({Cle(Dupont), Cle(Martin)})}}).Valeurs,
            (Valeurs{"false", "true"}));
  OublierAppels();
  // The authorisation is already true, so no call is made.
  EXPECT_EQ(Soap("ModifierAutorisationReceptionSMSParent", {{"AParent", cle}, {"AAutorisationReceptionSMS", "true"}}).Faute,
            "");
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Reference lists, table-driven

struct TCasListeParent {
  // The operation names are built from this: "Ville" gives VilleParent and ModifierVilleParent.
  const char* Propriete;  // <Propriete>Parent, Modifier<Propriete>Parent
  const char* Parametre;
  // Can differ from the property: SituationProfessionnelle uses "Situation" and Ville uses "Lieu".
  // It names the expected creation call and the refusal.
  const char* Liste;     // the list's service
  int Limite;
  // The complete message, with the number already in it, which must agree with Limite.
  const char* Longueur;  // with the limit
  const char* Creation;  // with %s
  const char* Echec;     // with %d
  // True for city, country and province. For the others an empty value is a label like any other,
  // looked up and created if absent.
  bool VideEstAucun;     // an empty value sets 0 without lookup
  // Compared after "<list>:Nouveau". The country gives "Pays:Nouveau|Nouveau|", since its creation
  // receives further arguments; an empty text means the label goes alone.
  std::string Arguments;  // of the creation of "Nouveau", after the label
};

TEST_F(TParentsSvcW, ListPropertiesAreLookedUpOrCreatedByLabel) {
  const std::vector<TCasListeParent> cas = {
      {"Civilite", "ACivilite", "Civilite", 25, "La civilité d'un parent ne doit pas dépasser 25 caractères.",
       "Impossible de créer la civilité \"%s\".", "Impossible de modifier la civilité du parent de clé %d.", false, ""},
      {"Profession", "AProfession", "Profession", 40, "La profession d'un parent ne doit pas dépasser 40 caractères.",
       "Impossible de créer la profession \"%s\".", "Impossible de modifier la profession du parent de clé %d.", false,
       ""},
      {"SituationProfessionnelle", "ASituation", "Situation", 40,
       "La situation professionnelle d'un parent ne doit pas dépasser 40 caractères.",
       "Impossible de créer la situation professionnelle \"%s\".",
       "Impossible de modifier la situation professionnelle du parent de clé %d.", false, ""},
      {"Ville", "AVille", "Lieu", 30, "La ville d'un parent ne doit pas dépasser 30 caractères.",
       "Impossible de créer la ville \"%s\".", "Impossible de modifier la ville du parent de clé %d.", true, "|0"},
      {"Pays", "APays", "Pays", 30, "Un pays ne doit pas dépasser 30 caractères.", "Impossible de créer le pays \"%s\".",
       "Impossible de modifier le pays du parent de clé %d.", true, "|Nouveau|"},
      {"Province", "AProvince", "Province", 30, "Une province ne doit pas dépasser 30 caractères.",
       "Impossible de créer la province \"%s\".", "Impossible de modifier la province du parent de clé %d.", true, ""},
  };
  const std::string cle = C(Martin);
  // All cases work on Martin, who starts with none of these properties set, and each case follows
  // the same sequence of steps; the later ones rely on the value left by the earlier ones.
  for (const TCasListeParent& c : cas) {
    SCOPED_TRACE(c.Propriete);
    const std::string lire = std::string(c.Propriete) + "Parent";
    const std::string modifier = "Modifier" + lire;
    const std::string creer = std::string(c.Liste) + ".Creer";
    // Captures the case and the names built above by reference, so it is valid within this turn of
    // the loop. It returns the fault text alone, empty on success.
    auto Modifier = [&](const std::string& v) { return Soap(modifier, {{"AParent", cle}, {c.Parametre, v}}).Faute; };
    OublierAppels();
    Refusees.clear();
    EXPECT_EQ(Soap(lire, {{"AParent", cle}}).Valeurs, Valeurs{""});
    // Checks before any call, the limit included.
    EXPECT_EQ(Modifier(Repeter('x', c.Limite + 1)), c.Longueur);
    // The key is refused before any lookup, so the label "x" is not created.
    EXPECT_EQ(Soap(modifier, {{"AParent", "777"}, {c.Parametre, "x"}}).Faute, "La clé de parent 777 n'est pas valide.");
    EXPECT_TRUE(Appels().empty());
    // A missing label is created with the list's arguments, then stored.
    EXPECT_EQ(Modifier("Nouveau"), "");
    EXPECT_EQ(Creations, Valeurs{std::string(c.Liste) + ":Nouveau" + c.Arguments});
    // Grouped by service, not by time: the entry has to exist before the parent can refer to it,
    // although "Modifier" is listed first.
    EXPECT_EQ(Appels(), (Valeurs{"Modifier", creer}));
    EXPECT_EQ(Soap(lire, {{"AParent", cle}}).Valeurs, Valeurs{"Nouveau"});
    // Another case: the same entry, nothing created, nothing changed.
    OublierAppels();
    // The label is found without regard to case, which leads to the number the parent already
    // holds, so the service has nothing to change.
    EXPECT_EQ(Modifier("NOUVEAU"), "");
    EXPECT_TRUE(Appels().empty());
    // The longest label passes; a refused creation gives its message.
    Refusees = {creer};
    const std::string long_ = Repeter('y', c.Limite);
    EXPECT_EQ(Modifier(long_), Format(c.Creation, {long_}) + kRejet);
    // A refused change: the created label stays.
    Refusees = {"Modifier"};
    OublierAppels();
    // The creation of "Autre" succeeds and the change is then refused, so both calls are recorded
    // and the message is that of the change. The parent keeps "Nouveau", which makes the empty
    // value sent next a real change.
    EXPECT_EQ(Modifier("Autre"), Format(c.Echec, {Cle(Martin)}) + kRejet);
    EXPECT_EQ(Appels(), (Valeurs{"Modifier", creer}));
    Refusees.clear();
    // Empty: none for a place, looked up and created otherwise.
    OublierAppels();
    EXPECT_EQ(Modifier(""), "");
    // Clearing a place takes just the change of the parent. For the other lists the empty label
    // does not exist yet, so it is created first.
    if (c.VideEstAucun) {
      EXPECT_EQ(Appels(), Valeurs{"Modifier"});
    } else {
      EXPECT_EQ(Appels(), (Valeurs{"Modifier", creer}));
    }
    const TRetourSoap apres = Soap(lire, {{"AParent", cle}});
    if (c.VideEstAucun) {
      EXPECT_EQ(apres.Valeurs, Valeurs{""});
      // The sum covers all three places at once. It is zero in each of these cases because the
      // previous ones were emptied at their end and the following ones are not set yet.
      EXPECT_EQ(R(Martin).Adresse.Ville + R(Martin).Adresse.NumeroPays + R(Martin).Adresse.NumeroProvince, 0u);
    }
  }
  // Labels are also refused for a space at either end, checked here on the civility alone.
  EXPECT_EQ(Soap("ModifierCiviliteParent", {{"AParent", cle}, {"ACivilite", " M."}}).Faute,
            "La civilité d'un parent ne doit pas commencer ni finir par un espace.");
}

// ---------------------------------------------------------------------------
// Students and kinship

TEST_F(TParentsSvcW, StudentsAreLinkedWithARankAndUnlinked) {
  // The rank first, before the keys.
  for (const char* niveau : {"0", "3"}) {
    // Ranks 0 and 3 lie just outside the accepted 1 and 2. Both keys are unknown as well, so
    // getting the rank message shows that it is checked first.
    EXPECT_EQ(Soap("AssocierEtudiantParent", {{"AParent", "777"}, {"AEtudiant", "778"}, {"ANiveau", niveau}}).Faute,
              "Valeurs possibles du paramètre 'ANiveau' pour le service 'AssocierEtudiantParent' :\r\n1 pour affecter "
              "le parent 1 de l'étudiant \r\nou 2 pour affecter le parent 2." +
                  std::string(kRejet));
  }
  // With a valid rank, the parent's key is checked before the student's: both are wrong here, and
  // the parent's is named.
  EXPECT_EQ(Soap("AssocierEtudiantParent", {{"AParent", "777"}, {"AEtudiant", "778"}, {"ANiveau", "1"}}).Faute,
            "La clé de parent 777 n'est pas valide.");
  EXPECT_EQ(Soap("AssocierEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", "778"}, {"ANiveau", "1"}}).Faute,
            "La clé d'étudiant 778 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());

  // Student 2 is linked before student 0, so the later reading can tell the order of the student
  // records from the order in which the links were made.
  EXPECT_EQ(Soap("AssocierEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(2)}, {"ANiveau", "2"}}).Faute, "");
  EXPECT_EQ(Soap("AssocierEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(0)}, {"ANiveau", "1"}}).Faute, "");
  EXPECT_EQ(Appels(), (Valeurs{"Relation.CreerSurModele", "Relation.CreerSurModele"}));
  const uint32_t lien = Racine->XiRelationEleveResponsable()->GetRelationEleveResponsable(Eleves[2], Martin);
  // Stops the test if the link was not found, because its data is dereferenced just below.
  ASSERT_NE(lien, 0u);
  EXPECT_EQ(Racine->XiRelationEleveResponsable()->Donnees(lien)->Niveau, 2u);
  EXPECT_EQ(Racine->XiRelationEleveResponsable()->Donnees(lien)->NumeroLienParente, 0u);
  // Already linked: nothing, whatever the rank.
  OublierAppels();
  // The link has rank 2 and the request says 1: it succeeds, but the rank stays at 2. Associating
  // again is therefore no way to change a rank.
  EXPECT_EQ(Soap("AssocierEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(2)}, {"ANiveau", "1"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Racine->XiRelationEleveResponsable()->Donnees(lien)->Niveau, 2u);
  Refusees = {"Relation.CreerSurModele"};
  // Student 1 has no link yet, so the request does reach the refusing service. As nothing is
  // stored, this student is absent from the reading that follows.
  EXPECT_EQ(Soap("AssocierEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(1)}, {"ANiveau", "1"}}).Faute,
            "Impossible d'associer l'étudiant de clé " + E(1) + " au parent de clé " + C(Martin) + "." + kRejet);

  // In ascending record number of the students.
  EXPECT_EQ(Soap("EtudiantsParent", {{"AParent", C(Martin)}}).Valeurs, (Valeurs{E(0), E(2)}));
  EXPECT_EQ(Soap("EtudiantsParent", {{"AParent", C(Dupont)}}).Valeurs, kVideParents);

  // Unlike associating twice, removing a student who is not linked is a fault. The refusal still
  // set for creations plays no part in it.
  EXPECT_EQ(Soap("EnleverEtudiantParent", {{"AParent", C(Dupont)}, {"AEtudiant", E(0)}}).Faute,
            "Impossible d'enlever l'étudiant de clé " + E(0) + " du parent clé " + C(Dupont) + "." + kRejet);
  EXPECT_EQ(Soap("EnleverEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(0)}}).Faute, "");
  // The other link of the same parent must survive the removal.
  EXPECT_EQ(Soap("EtudiantsParent", {{"AParent", C(Martin)}}).Valeurs, Valeurs{E(2)});
}

TEST_F(TParentsSvcW, KinshipIsReadAndChangedOnAnExistingLinkOnly) {
  // Linked without a kinship label and without a recorded call, so the checks on Appels() below
  // count the operations alone.
  Lier(Martin, 1, 1);
  EXPECT_EQ(Soap("LienParenteEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(1)}}).Valeurs, Valeurs{""});
  // Dupont has no link with this student, and the reply is the same empty text as for a link
  // without a label: the reading does not tell the two apart.
  EXPECT_EQ(Soap("LienParenteEtudiantParent", {{"AParent", C(Dupont)}, {"AEtudiant", E(1)}}).Valeurs, Valeurs{""});

  // Not linked: refused after the length check, no label created.
  EXPECT_EQ(Soap("ModifierLienParenteEtudiantParent",
                 {{"AParent", C(Dupont)}, {"AEtudiant", E(1)}, {"ALien", Repeter('l', 41)}})
                .Faute,
            "Le lien de parenté d'un parent ne doit pas dépasser 40 caractères.");
  // The label is valid this time, so the refusal comes from the absent link. It must come before
  // the label is created, otherwise "Mère" would stay in the list with nothing using it.
  EXPECT_EQ(Soap("ModifierLienParenteEtudiantParent", {{"AParent", C(Dupont)}, {"AEtudiant", E(1)}, {"ALien", "Mère"}})
                .Faute,
            "Impossible de modifier le lien de parenté du parent de clé " + C(Dupont) + "." + kRejet);
  EXPECT_TRUE(Appels().empty());
  // Counted in the base itself, in addition to the absence of calls.
  EXPECT_EQ(Racine->XiLienParente()->GetNbArticles(), 0);

  EXPECT_EQ(Soap("ModifierLienParenteEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(1)}, {"ALien", "Mère"}})
                .Faute,
            "");
  // The label is created first and its number then put on the link; the list shows the relation
  // service first because of its grouping.
  EXPECT_EQ(Appels(), (Valeurs{"Relation.ModifierLienParente", "LienParente.Creer"}));
  EXPECT_EQ(Soap("LienParenteEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(1)}}).Valeurs, Valeurs{"Mère"});
  OublierAppels();
  // The accented capital must match too: "MÈRE" finds the entry "Mère", whose number the link
  // already has, so no call follows.
  EXPECT_EQ(Soap("ModifierLienParenteEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(1)}, {"ALien", "MÈRE"}})
                .Faute,
            "");
  EXPECT_TRUE(Appels().empty());
  // With both operations refused, the message is that of the creation, which shows that it is
  // attempted first.
  Refusees = {"Relation.ModifierLienParente", "LienParente.Creer"};
  EXPECT_EQ(Soap("ModifierLienParenteEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(1)}, {"ALien", "Tuteur"}})
                .Faute,
            "Impossible de créer le lien de parenté \"Tuteur\"." + std::string(kRejet));
  // The creation now passes and the change alone fails. The message names the parent, not the
  // label.
  Refusees = {"Relation.ModifierLienParente"};
  EXPECT_EQ(Soap("ModifierLienParenteEtudiantParent", {{"AParent", C(Martin)}, {"AEtudiant", E(1)}, {"ALien", "Tuteur"}})
                .Faute,
            "Impossible de modifier le lien de parenté du parent de clé " + C(Martin) + "." + kRejet);
}

}  // namespace essai_webservice_svcw_parents
