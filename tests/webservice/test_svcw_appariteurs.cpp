// The ushers interface over a published base whose staff and civility
// services record every call and apply the changes to the base as the data
// server's broadcast would; some calls are refused on demand. Reads and
// changes go through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <set>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/ListesReference.h"
#include "model/Personnels.h"
#include "model/Ressources.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Personnel_idl.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_appariteurs {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using essai_svcw::TRetourSoap;

namespace {

using essai_svcw::kRefusService;
using essai_svcw::kRejet;

// Binds the ushers interface and its key type, so a test gives just the operation and its named
// parts. The result carries Faute, which is empty on success, and Valeurs, the returned values as
// text.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  return essai_svcw::AppelSoap("IKcSvcWAppariteurs", "TKcSvcWCleAppariteur", operation, parties);
}
// Takes web service keys, not record numbers, so callers convert with Cle() first. Raw values such
// as 777 or 999999 stand for keys that name no record.
std::string ListeCles(const std::vector<uint32_t>& cles) { return essai_svcw::ListeClesSoap(cles); }
// Builds values of an exact length for the limit checks. The tests pass ASCII letters and digits,
// so bytes and characters count the same.
std::string Repeter(char c, size_t n) { return std::string(n, c); }

// Fixture shared by all the tests. The programmed behaviours capture this and look at the refusal
// sets when they are called, so a test can change Refusees or LoginsCASRefuses between two
// requests without programming the services again.
class TAppariteursSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The order matters: the base class prepares Racine and the services, Inscrire gives the two
  // recorders, and Programmer then dereferences both of them and Racine. The sample records come
  // last and are written straight to the base, so they leave no trace in the recorded calls.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    Personnels = &Inscrire<IServicePersonnel>();
    Civilites = &Inscrire<IServiceCivilite>();
    Programmer();

    // Record numbers in this order: Petit Luc, a user copy Durand Anne,
    // Bernard Marc, Aubert Zoé.
    Petit = CreerPersonnel("Petit", "Luc");
    // A record of the same staff table but of another kind. The tests use it to tell operations
    // that filter on the kind from those that accept any staff record.
    Copie = CreerPersonnel("Durand", "Anne", TypeGenrePersonnel::GP_CopieUtilisateur);
    Bernard = CreerPersonnel("Bernard", "Marc");
    Aubert = CreerPersonnel("Aubert", "Zoé");
    Salle1 = CreerSalle("Salle 1");
    Salle2 = CreerSalle("Salle 2");
  }
  void TearDown() override {
    // The connected user extension is held outside the fixture, so it has to be removed here. Left
    // in place, it would give a later test a connected user, and the password test starts by
    // expecting none.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  // The services apply what they are asked, unless the operation is in
  // Refusees (a CAS identifier: unless its value is in LoginsCASRefuses).
  void Programmer() {
    // Makes the behaviour of a one-field change: refuse if asked, read the record, let appliquer
    // set one field, write the record back. The same name is the key in Comportements and in
    // Refusees, so refusing "ModifierNom" leaves "ModifierEmail" working. The name is captured as
    // a pointer, which holds because callers pass string literals.
    auto champ = [this](const char* nom, auto appliquer) {
      Personnels->Comportements[nom] = [this, nom, appliquer](const TAppel& a) {
        // Thrown before the record is read, so a refused change leaves the base as it was.
        if (Refusees.count(nom)) throw Exception(kRefusService);
        TypePersonnel p;
        const uint32_t n = a.Valeur<uint32_t>("ANumeroPersonnel");
        // The whole record is read first because Modifier writes the whole record back; starting
        // from an empty one would wipe the other fields.
        Racine->XiPersonnel()->LireArticleExistant(n, p);
        appliquer(p, a);
        Racine->XiPersonnel()->Modifier(n, p);
      };
    };
    champ("ModifierNom", [](TypePersonnel& p, const TAppel& a) { p.Nom = a.Valeur<std::string>("ANom"); });
    champ("ModifierPrenoms", [](TypePersonnel& p, const TAppel& a) { p.Prenoms = a.Valeur<std::string>("APrenoms"); });
    champ("ModifierEmail", [](TypePersonnel& p, const TAppel& a) { p.Email = a.Valeur<std::string>("AEmail"); });
    champ("ModifierTelephoneFixe",
          [](TypePersonnel& p, const TAppel& a) { p.TelephoneFixe = a.Valeur<std::string>("ATelephoneFixe"); });
    // The number and the dialling prefix are two parts of one TelephonePortable value, changed by
    // separate operations. Rereading the record each time keeps the other part.
    champ("ModifierTelephonePortableNumero", [](TypePersonnel& p, const TAppel& a) {
      p.TelephonePortable.Numero = a.Valeur<std::string>("ATelephonePortableNumero");
    });
    champ("ModifierTelephonePortableIndicatif", [](TypePersonnel& p, const TAppel& a) {
      p.TelephonePortable.Indicatif = a.Valeur<std::string>("ATelephonePortableIndicatif");
    });
    champ("ModifierCivilite",
          [](TypePersonnel& p, const TAppel& a) { p.NumeroCivilite = a.Valeur<uint32_t>("ANumeroCivilite"); });
    Personnels->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      // ANumeroCree is an output parameter: the new record number is assigned into the call's own
      // arguments, where the caller picks it up. CreerPersonnel is used with its default kind, so
      // the new record is an usher.
      a.Valeur<uint32_t>("ANumeroCree") = CreerPersonnel(a.Valeur<std::string>("ANom"), a.Valeur<std::string>("APrenoms"));
    };
    // The tests set NonSupprimables and clear Supprimes long after this point and still see the
    // effect, so both members are shared with the behaviour rather than copied. They must live as
    // long as the recorder can be called.
    Personnels->Comportements["SupprimerTableau"] = essai_traitements::SuppressionTableau(
        *Racine->XiPersonnel(), "ATableauPersonnels", Supprimes, NonSupprimables);
    Personnels->Comportements["ModifierIdentifiantCAS"] = [this](const TAppel& a) {
      const std::string login = a.Valeur<TypeLoginChiffre>("AIdentifiantCAS").GetValeurEnClair();
      // Noted before the refusal test, so LoginsCASDemandes also holds the refused attempts. The
      // CAS test relies on this to check the full sequence of calls.
      LoginsCASDemandes.push_back(login);
      // Refusal goes by value and not by operation name, because a single identifier change calls
      // this operation up to three times and the tests need to refuse one of those calls and
      // accept another.
      if (LoginsCASRefuses.count(login)) throw Exception(kRefusService);
      EcrireAuthentifiant(a.Valeur<uint32_t>("ANumeroPersonnel"), TypeGenreAuthentifiant::GAut_CAS, login, "");
    };
    Personnels->Comportements["ModifierIdentifiantConnexion"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierIdentifiantConnexion")) throw Exception(kRefusService);
      // Passes std::nullopt for the password, which is distinct from the empty password given with
      // a CAS identifier. The login and the password of a GAut_Net entry are changed by two
      // operations, and each one supplies just its own half.
      EcrireAuthentifiant(a.Valeur<uint32_t>("ANumeroPersonnel"), TypeGenreAuthentifiant::GAut_Net,
                          a.Valeur<TypeLoginChiffre>("AIdentifiant").GetValeurEnClair(), std::nullopt);
    };
    Personnels->Comportements["ModifierMotDePasse"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierMotDePasse")) throw Exception(kRefusService);
      // Recorded after the refusal test, unlike the CAS identifiers, so a refused password change
      // adds nothing to MasquesDemandes.
      MasquesDemandes.push_back(a.Valeur<bool>("AMasquerMDP"));
      EcrireAuthentifiant(a.Valeur<uint32_t>("ANumeroPersonnel"), TypeGenreAuthentifiant::GAut_Net, std::nullopt,
                          a.Valeur<TypeMotDePasseChiffre>("AMotDePasse").GetValeurEnClair());
    };
    // Returns the behaviour for adding or for removing rooms; ajouter is copied into the inner
    // lambda, so the two resulting behaviours stay independent. Both are refused together by the
    // single entry "Salles", which is not an operation name.
    auto salles = [this](bool ajouter) {
      return [this, ajouter](const TAppel& a) {
        if (Refusees.count("Salles")) throw Exception(kRefusService);
        const uint32_t n = a.Valeur<uint32_t>("ANumeroPersonnel");
        // The service receives an array of room record numbers for one member of staff and handles
        // them one at a time, with one relation record for each pair.
        for (uint32_t s : a.Tableau("ATableauSalle")) {
          TXiRelationLogisticienSalle& rel = *Racine->XiRelationLogisticienSalle();
          if (ajouter) {
            TypeRelationLogisticienSalle r;
            rel.InitialiserArticle(r);
            r.NumeroLogisticien = n;
            r.NumeroSalle = s;
            rel.Creer(r);
          } else if (const uint32_t r = rel.GetRelation(n, s)) {
            // Reached when GetRelation gave a non-zero relation number. A pair that is not linked
            // gives 0 and is passed over without an error.
            rel.Supprimer(r);
          }
        }
      };
    };
    Personnels->Comportements["AssocierLesSalles"] = salles(true);
    Personnels->Comportements["EnleverLesSallesAssociees"] = salles(false);
    Civilites->Comportements["Creer"] = [this](const TAppel& a) {
      // The prefix keeps this refusal apart from "Creer", which refuses the creation of staff. A
      // test can therefore block a new civility while the staff service still answers.
      if (Refusees.count("Civilite.Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = CreerCivilite(a.Valeur<std::string>("ANom"));
    };
  }

  // Writes directly to the base and returns the record number, which is not the key that web
  // service requests carry. The default kind makes an usher; SetUp passes another one for the user
  // copy.
  uint32_t CreerPersonnel(const std::string& nom, const std::string& prenoms,
                          TypeGenrePersonnel genre = TypeGenrePersonnel::GP_Appariteur) {
    TypePersonnel p;
    Racine->XiPersonnel()->InitialiserArticle(p);
    p.Genre = genre;
    p.Nom = nom;
    p.Prenoms = prenoms;
    return Racine->XiPersonnel()->Creer(p);
  }
  uint32_t CreerSalle(const std::string& nom) {
    TypeRessource r;
    // Rooms are resources of a given kind, so the kind is set when the record is initialised,
    // before the name is filled in.
    Racine->XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t CreerCivilite(const std::string& nom) {
    TypeCivilite c;
    Racine->XiCivilite()->InitialiserArticle(c);
    c.Nom = nom;
    return Racine->XiCivilite()->Creer(c);
  }
  void EcrireAuthentifiant(uint32_t personnel, TypeGenreAuthentifiant genre, std::optional<std::string> login,
                           std::optional<std::string> motDePasse) {
    // The connection kind is fixed to staff here, so tests choose just the authentication kind and
    // the values. The write bypasses the recorded services and adds nothing to Appels().
    essai_svcw::EcrireAuthentifiant(*Racine, personnel, TypeGenreConnexion::GConnex_Personnel, genre, login, motDePasse);
  }
  // Returns a reference to the installed session, so a test can switch its Administrateur flag
  // afterwards and have the next request see the change.
  essai_svcw::TSessionAdministrateurEssai& Session() { return essai_svcw::InstallerSessionEssai(); }

  // Dereferences the record's data without a test, so the number must name an existing record. The
  // creation test asserts that its number is not 0 before coming here.
  const TypePersonnel& P(uint32_t numero) { return *Racine->XiPersonnel()->Donnees(numero); }
  // Converts a record number, used by the base and the staff service, into the key used in web
  // service requests. Mixing the two would make a test address the wrong record or none.
  uint32_t Cle(uint32_t numero) { return Racine->XiPersonnel()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  std::string CS(uint32_t salle) { return std::to_string(Racine->XiRessource()->IdentDeNumero(salle)); }
  // Every call the services received, "Service.Operation", in order.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    // The calls are grouped by service, staff first, and keep their order within each group. The
    // result therefore does not tell which of two calls to different services came first.
    for (const auto& [nom, s] : {std::pair{"Personnel", Personnels}, std::pair{"Civilite", Civilites}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  // Clears the two call logs and nothing else: Refusees, LoginsCASDemandes, MasquesDemandes and
  // Supprimes keep their content and are reset by the tests that need it.
  void OublierAppels() {
    Personnels->Appels.clear();
    Civilites->Appels.clear();
  }

  // Point at the recorders handed back by reference from Inscrire; the fixture does not delete
  // them.
  TServiceEnregistreur *Personnels = nullptr, *Civilites = nullptr;
  // Operation names to refuse, plus the two special entries "Salles" and "Civilite.Creer".
  // Assigning a new set replaces the previous refusals.
  std::set<std::string> Refusees;
  std::set<std::string> LoginsCASRefuses;
  std::vector<std::string> LoginsCASDemandes;
  std::vector<bool> MasquesDemandes;
  // Record numbers, not keys, of the staff that the deletion service must keep.
  std::set<uint32_t> NonSupprimables;
  // One inner vector for each deletion call, holding the record numbers it was given, including
  // those it kept.
  std::vector<std::vector<uint32_t>> Supprimes;
  // Record numbers, set by SetUp. Requests need them passed through C(), CS() or Cle().
  uint32_t Petit = 0, Copie = 0, Bernard = 0, Aubert = 0, Salle1 = 0, Salle2 = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Validity, counts, lists

TEST_F(TAppariteursSvcW, ValidityTellsUshersFromUserCopies) {
  const uint32_t supprime = CreerPersonnel("Ancien", "A");
  // The key is taken while the record still exists, since it could not be looked up from the
  // number after the deletion.
  const std::string cleSupprime = C(supprime);
  Racine->XiPersonnel()->Supprimer(supprime);
  struct {
    // Five ways to ask: an usher, a staff record of another kind, the key 0, a key never given
    // out, and the key of a deleted record. An invalid key is an ordinary "false" answer here and
    // not a fault.
    std::string cle;
    const char* valide;
  } cas[] = {{C(Petit), "true"}, {C(Copie), "false"}, {"0", "false"}, {"999999", "false"}, {cleSupprime, "false"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cle);
    const TRetourSoap r = Soap("CleAppariteurEstValide", {{"AAppariteur", c.cle}});
    EXPECT_EQ(r.Faute, "");
    EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.valide});
  }
  // Five entries with one valid and one unknown key each given twice. The valid and invalid lists
  // share them out as two and three, keeping the order of the request and the repetitions.
  const std::string tableau = ListeCles({Cle(Bernard), 999999, Cle(Copie), Cle(Bernard), 999999});
  EXPECT_EQ(Soap("ClesAppariteursValidesTableauDAppariteurs", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{C(Bernard), C(Bernard)}));
  EXPECT_EQ(Soap("ClesAppariteursInvalidesTableauDAppariteurs", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{"999999", C(Copie), "999999"}));
  // The conversions accept a user copy's key.
  EXPECT_EQ(Soap("NomAppariteur", {{"AAppariteur", C(Copie)}}).Valeurs, std::vector<std::string>{"Durand"});
}

TEST_F(TAppariteursSvcW, CountAndListLeaveUserCopiesOut) {
  // Four staff records exist, but Durand is a user copy, which leaves three.
  EXPECT_EQ(Soap("NombreAppariteurs").Valeurs, std::vector<std::string>{"3"});
  // The order is that of the record numbers and not alphabetical: Aubert, created last, comes
  // last.
  EXPECT_EQ(Soap("TousLesAppariteurs").Valeurs, (std::vector<std::string>{C(Petit), C(Bernard), C(Aubert)}));
}

TEST_F(TAppariteursSvcW, ReadsGiveOneValuePerKeyAndNameUnknownKeysTogether) {
  // The values follow the order of the keys sent, so a key given twice gives its name twice.
  EXPECT_EQ(Soap("NomsTableauDAppariteurs", {{"ATableau", ListeCles({Cle(Aubert), Cle(Petit), Cle(Aubert)})}}).Valeurs,
            (std::vector<std::string>{"Aubert", "Petit", "Aubert"}));
  // An empty array does not come back as an empty list: the reply is read as one empty value.
  EXPECT_EQ(Soap("PrenomsTableauDAppariteurs", {{"ATableau", ListeCles({})}}).Valeurs, std::vector<std::string>{""});
  // One bad key is enough to fail the whole read, and the valid key's name is not returned. The
  // two unknown keys are joined in a single plural message, in the order sent; 0 counts as unknown
  // like any other.
  EXPECT_EQ(Soap("NomsTableauDAppariteurs", {{"ATableau", ListeCles({Cle(Petit), 777, 0})}}).Faute,
            "Les clés des appariteurs 777 et 0 ne sont pas valides.");
  // A single read of an unknown key: the composed message, no rejection line.
  EXPECT_EQ(Soap("EMailAppariteur", {{"AAppariteur", "777"}}).Faute, "La clé de l'appariteur 777 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Field changes, table-driven

struct TCasChampAppariteur {
  // Modifier and Lire are web service operations, Parametre is the request part that carries the
  // new value, and Service is the staff operation expected in the log and used as the refusal
  // name.
  const char* Modifier;
  const char* Lire;
  const char* Parametre;
  const char* Service;  // operation of IServicePersonnel
  const char* Echec;    // with %d
  // Checks in order: a value and its message (empty: accepted).
  std::vector<std::pair<std::string, std::string>> Verifications;
};

TEST_F(TAppariteursSvcW, EachFieldIsCheckedBeforeAnyCallThenChangedOrRefused) {
  // For each field, the values are tried in order and the accepted ones are really stored. The
  // limits are tested on both sides: a name of 30 characters passes and one of 31 fails. "Petit\t"
  // shows that a tab counts as a blank at the end of a name. The first name may be empty, whereas
  // the name may not.
  const std::vector<TCasChampAppariteur> cas = {
      {"ModifierNomAppariteur", "NomAppariteur", "ANom", "ModifierNom", "Impossible de modifier le nom de l'appariteur de clé %d.",
       {{"", "Le nom d'un appariteur ne doit pas être vide."},
        {" Petit", "Le nom d'un appariteur ne doit pas commencer ni finir par un espace."},
        {"Petit\t", "Le nom d'un appariteur ne doit pas commencer ni finir par un espace."},
        {Repeter('x', 31), "Le nom d'un appariteur ne doit pas dépasser 30 caractères."},
        {Repeter('x', 30), ""}}},
      {"ModifierPrenomAppariteur", "PrenomAppariteur", "APrenom", "ModifierPrenoms",
       "Impossible de modifier le prénom de l'appariteur de clé %d.",
       {{"Luc ", "Le prénom d'un appariteur ne doit pas commencer ni finir par un espace."},
        {Repeter('y', 31), "Le prénom d'un appariteur ne doit pas dépasser 30 caractères."},
        {"", ""},
        {Repeter('y', 30), ""}}},
      {"ModifierEMailAppariteur", "EMailAppariteur", "AEMail", "ModifierEmail",
       "Impossible de modifier l'e-mail de l'appariteur de clé %d.",
       {{" a@b.fr", "L'e-mail d'un appariteur ne doit pas commencer ni finir par un espace."},
        {Repeter('e', 101), "L'e-mail d'un appariteur ne doit pas dépasser 100 caractères."},
        {Repeter('e', 100), ""}}},
      {"ModifierTelephoneFixeAppariteur", "TelephoneFixeAppariteur", "ATelephoneFixe", "ModifierTelephoneFixe",
       "Impossible de modifier le téléphone fixe de l'appariteur de clé %d.",
       {{Repeter('1', 21), "Le téléphone d'un appariteur ne doit pas dépasser 20 caractères."},
        {" 01 ", ""},  // blanks are not checked here
        {Repeter('1', 20), ""}}},
      {"ModifierTelephonePortableAppariteur", "TelephonePortableAppariteur", "ATelephonePortable",
       "ModifierTelephonePortableNumero", "Impossible de modifier le téléphone portable de l'appariteur de clé %d.",
       {{Repeter('6', 21), "Le téléphone d'un appariteur ne doit pas dépasser 20 caractères."}, {Repeter('6', 20), ""}}},
      {"ModifierIndicatifTelephonePortableAppariteur", "IndicatifTelephonePortableAppariteur", "AIndicatif",
       "ModifierTelephonePortableIndicatif",
       "Impossible de modifier l'indicatif du téléphone portable de l'appariteur de clé %d.",
       {{Repeter('3', 21), "L'indicatif téléphonique d'un appariteur ne doit pas dépasser 20 caractères."},
        {Repeter('3', 20), ""}}},
  };
  // All the rows change the same usher, each one a different field, so the values left by one row
  // do not disturb the next.
  const std::string cle = C(Bernard);
  for (const TCasChampAppariteur& c : cas) {
    SCOPED_TRACE(c.Modifier);
    for (const auto& [valeur, message] : c.Verifications) {
      SCOPED_TRACE("\"" + valeur + "\"");
      OublierAppels();
      // The service is made to refuse before the request is sent. A value stopped by the checks
      // then gives the check's message and no call, while one that passes them gives the refusal
      // message and one call, so the two outcomes cannot be confused.
      Refusees = {c.Service};
      const TRetourSoap r = Soap(c.Modifier, {{"AAppariteur", cle}, {c.Parametre, valeur}});
      if (!message.empty()) {
        EXPECT_EQ(r.Faute, message);
        EXPECT_TRUE(Appels().empty());
        continue;
      }
      // Accepted by the checks: the refusing service gives the field's message.
      const std::string stocke = Soap(c.Lire, {{"AAppariteur", cle}}).Valeurs.at(0);
      // A value equal to the stored one would send no call and meet no refusal, so there would be
      // nothing to compare below.
      if (stocke == valeur) continue;
      // The key takes the place of %d, and kRejet follows because the service refused. The
      // messages of the checks above come without that ending.
      EXPECT_EQ(r.Faute, Format(c.Echec, {Cle(Bernard)}) + kRejet);
      // The recorder logs a call even when its behaviour throws, so the refused attempt appears
      // here.
      EXPECT_EQ(Appels(), std::vector<std::string>{std::string("Personnel.") + c.Service});
      // Then accepted, read back; the same value again calls nothing, even
      // with a refusing service.
      Refusees.clear();
      EXPECT_EQ(Soap(c.Modifier, {{"AAppariteur", cle}, {c.Parametre, valeur}}).Faute, "");
      EXPECT_EQ(Soap(c.Lire, {{"AAppariteur", cle}}).Valeurs, std::vector<std::string>{valeur});
      // With the refusal back on, an empty fault proves that the unchanged value was recognised
      // before the service was reached.
      Refusees = {c.Service};
      OublierAppels();
      EXPECT_EQ(Soap(c.Modifier, {{"AAppariteur", cle}, {c.Parametre, valeur}}).Faute, "");
      EXPECT_TRUE(Appels().empty());
    }
    // A key that names no record is reported before the value is looked at.
    EXPECT_EQ(Soap(c.Modifier, {{"AAppariteur", "777"}, {c.Parametre, Repeter('z', 200)}}).Faute,
              "La clé de l'appariteur 777 n'est pas valide.");
  }
}

TEST_F(TAppariteursSvcW, CivilityIsLookedUpOrCreatedThenAssigned) {
  // Created directly in the base, so the civility service's log stays empty and any later
  // "Civilite.Creer" comes from a request.
  const uint32_t monsieur = CreerCivilite("Monsieur");
  const std::string cle = C(Petit);
  EXPECT_EQ(Soap("ModifierCiviliteAppariteur", {{"AAppariteur", cle}, {"ACivilite", " M."}}).Faute,
            "La civilité d'un appariteur ne doit pas commencer ni finir par un espace.");
  // 26 characters, one more than the limit of 25.
  EXPECT_EQ(Soap("ModifierCiviliteAppariteur", {{"AAppariteur", cle}, {"ACivilite", Repeter('c', 26)}}).Faute,
            "La civilité d'un appariteur ne doit pas dépasser 25 caractères.");
  EXPECT_TRUE(Appels().empty());
  // An existing label: no creation.
  EXPECT_EQ(Soap("ModifierCiviliteAppariteur", {{"AAppariteur", cle}, {"ACivilite", "Monsieur"}}).Faute, "");
  // Compares the record number and not just the label, which shows that the existing civility was
  // reused rather than duplicated.
  EXPECT_EQ(P(Petit).NumeroCivilite, monsieur);
  EXPECT_EQ(Soap("CiviliteAppariteur", {{"AAppariteur", cle}}).Valeurs, std::vector<std::string>{"Monsieur"});
  EXPECT_EQ(Appels(), std::vector<std::string>{"Personnel.ModifierCivilite"});
  // The same civility again calls nothing.
  OublierAppels();
  EXPECT_EQ(Soap("ModifierCiviliteAppariteur", {{"AAppariteur", cle}, {"ACivilite", "Monsieur"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  // A new label: created, then assigned.
  EXPECT_EQ(Soap("ModifierCiviliteAppariteur", {{"AAppariteur", cle}, {"ACivilite", "Docteur"}}).Faute, "");
  // Appels() lists the staff service's calls, then the civility service's.
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Personnel.ModifierCivilite", "Civilite.Creer"}));
  // The staff record now points at the number that the creation behaviour returned through
  // ANumeroCree.
  EXPECT_EQ(Racine->XiCivilite()->GetNom(P(Petit).NumeroCivilite), "Docteur");
  // Its creation refused: the creation message, nothing assigned.
  OublierAppels();
  Refusees = {"Civilite.Creer"};
  EXPECT_EQ(Soap("ModifierCiviliteAppariteur", {{"AAppariteur", cle}, {"ACivilite", "Maître"}}).Faute,
            std::string("Impossible de créer la civilité \"Maître\".") + kRejet);
  // The assignment needs the number of the new civility, so when the creation fails the staff
  // service is not called at all.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Civilite.Creer"});
  // The assignment refused: the field's message; the new civility stays.
  Refusees = {"ModifierCivilite"};
  // The label is created first and assigned second, as two separate service calls. Refusing the
  // second one does not undo the first.
  EXPECT_EQ(Soap("ModifierCiviliteAppariteur", {{"AAppariteur", cle}, {"ACivilite", "Professeur"}}).Faute,
            "Impossible de modifier la civilité de l'appariteur de clé " + cle + "." + kRejet);
  // Looks the label up in the name index with a record where just Nom is filled in. A result of 0
  // would mean that no such civility exists.
  EXPECT_NE(Racine->XiCivilite()->FIndexNom->ChercherNumero([] {
    TypeCivilite c;
    c.Nom = "Professeur";
    return c;
  }()),
            0u);
}

// ---------------------------------------------------------------------------
// Identifiers and password

TEST_F(TAppariteursSvcW, CasIdentifierIsClearedThenSetAndNeverLostSilently) {
  const std::string cle = C(Aubert);
  const std::string echec = "Impossible de modifier l'identifiant CAS de l'appariteur de clé " + cle + ".";
  // Sets the starting identifier without going through the service, so LoginsCASDemandes is still
  // empty when it is checked below.
  EcrireAuthentifiant(Aubert, TypeGenreAuthentifiant::GAut_CAS, "ancien", "");
  EXPECT_EQ(Soap("ModifierIdentifiantCASAppariteur", {{"AAppariteur", cle}, {"AIdentifiant", "nouveau "}}).Faute,
            "L'identifiant CAS d'un appariteur ne doit pas commencer ni finir par un espace.");
  // Unchanged: nothing called.
  EXPECT_EQ(Soap("ModifierIdentifiantCASAppariteur", {{"AAppariteur", cle}, {"AIdentifiant", "ancien"}}).Faute, "");
  // Covers both requests above: the one stopped by its trailing blank and the one that repeats the
  // stored identifier.
  EXPECT_TRUE(LoginsCASDemandes.empty());

  // Each case sends the same change from "ancien" to "nouveau" and varies just what the service
  // refuses. For example, with "nouveau" refused, the empty value is accepted and clears the
  // entry, "nouveau" is turned down, and "ancien" is sent to restore it: three requests to the
  // service, one failure message, and "ancien" read back.
  struct {
    std::set<std::string> refuses;
    std::vector<std::string> demandes;
    std::string faute;
    std::string reste;  // the identifier read back
  } cas[] = {
      {{}, {"", "nouveau"}, "", "nouveau"},
      // The clear refused: stops there, nothing changed.
      {{""}, {""}, echec + kRejet, "ancien"},
      // The new one refused: the old one is written back.
      {{"nouveau"}, {"", "nouveau", "ancien"}, echec + kRejet, "ancien"},
      // The old one cannot be written back either: one more line.
      {{"nouveau", "ancien"}, {"", "nouveau", "ancien"},
       echec + "\r\nL'identifiant CAS précédent n'a pas pu être rétabli." + kRejet, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.faute);
    // Put back before each case, because a case leaves its own result behind: the first ends with
    // "nouveau" and the last with nothing.
    EcrireAuthentifiant(Aubert, TypeGenreAuthentifiant::GAut_CAS, "ancien", "");
    LoginsCASDemandes.clear();
    LoginsCASRefuses = c.refuses;
    EXPECT_EQ(Soap("ModifierIdentifiantCASAppariteur", {{"AAppariteur", cle}, {"AIdentifiant", "nouveau"}}).Faute,
              c.faute);
    // Compares the exact sequence, refused attempts included, so a missing clear or a missing
    // restoration would show up here.
    EXPECT_EQ(LoginsCASDemandes, c.demandes);
    EXPECT_EQ(Soap("IdentifiantCASAppariteur", {{"AAppariteur", cle}}).Valeurs, std::vector<std::string>{c.reste});
  }
  // Aubert was left without an identifier by the last case and Petit never had one. Both read as
  // an empty value and not as a fault, so the reply still has one value for each key.
  EXPECT_EQ(Soap("IdentifiantsCASTableauDAppariteurs", {{"ATableau", ListeCles({Cle(Aubert), Cle(Petit)})}}).Valeurs,
            (std::vector<std::string>{"", ""}));
}

TEST_F(TAppariteursSvcW, ConnectionIdentifierIsCheckedComparedAndSent) {
  const std::string cle = C(Petit);
  // One character over the limit of 80; the next request sends exactly 80 and is accepted.
  EXPECT_EQ(Soap("ModifierIdentifiantConnexionAppariteur", {{"AAppariteur", cle}, {"AIdentifiant", Repeter('i', 81)}}).Faute,
            "L'identifiant de connexion de l'appariteur ne doit pas dépasser 80 caractères.");
  EXPECT_EQ(Soap("ModifierIdentifiantConnexionAppariteur", {{"AAppariteur", cle}, {"AIdentifiant", Repeter('i', 80)}}).Faute, "");
  EXPECT_EQ(Soap("IdentifiantConnexionAppariteur", {{"AAppariteur", cle}}).Valeurs,
            std::vector<std::string>{Repeter('i', 80)});
  OublierAppels();
  // The refusal is set before the stored identifier is sent again. The empty fault and the empty
  // log show that the comparison came before any call; the different value sent next shows that
  // the refusal was really active.
  Refusees = {"ModifierIdentifiantConnexion"};
  EXPECT_EQ(Soap("ModifierIdentifiantConnexionAppariteur", {{"AAppariteur", cle}, {"AIdentifiant", Repeter('i', 80)}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierIdentifiantConnexionAppariteur", {{"AAppariteur", cle}, {"AIdentifiant", "lpetit"}}).Faute,
            "Impossible de modifier l'identifiant de connexion de l'appariteur de clé " + cle + "." + kRejet);
}

TEST_F(TAppariteursSvcW, PasswordOnlyByAnAdministratorEvenWhenUnchanged) {
  const std::string cle = C(Petit);
  const std::string echec = "Impossible de modifier le mot de passe de l'appariteur de clé " + cle + ".";
  // Makes "secret" the current password without a service call, so sending it again below is an
  // unchanged value.
  EcrireAuthentifiant(Petit, TypeGenreAuthentifiant::GAut_Net, "lpetit", "secret");
  // No connected user known: refused.
  EXPECT_EQ(Soap("ModifierMotDePasseAppariteur", {{"AAppariteur", cle}, {"AMotDePasse", "secret"}}).Faute,
            echec + " : Opération autorisée seulement pour un administrateur" + kRejet);
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // The session starts without administrator rights, which the refusal a few lines below depends
  // on. The reference is kept so that the flag can be raised later.
  essai_svcw::TSessionAdministrateurEssai& session = Session();
  // The length is checked first, the administrator next, even for the
  // current password.
  EXPECT_EQ(Soap("ModifierMotDePasseAppariteur", {{"AAppariteur", cle}, {"AMotDePasse", Repeter('p', 51)}}).Faute,
            "Le mot de passe d'un appariteur ne doit pas dépasser 50 caractères.");
  // The password sent is the current one, yet it is refused: the right to change it is checked
  // before the comparison with the stored value.
  EXPECT_EQ(Soap("ModifierMotDePasseAppariteur", {{"AAppariteur", cle}, {"AMotDePasse", "secret"}}).Faute,
            echec + " : Opération autorisée seulement pour un administrateur" + kRejet);
  session.Administrateur = true;
  EXPECT_EQ(Soap("ModifierMotDePasseAppariteur", {{"AAppariteur", cle}, {"AMotDePasse", "secret"}}).Faute, "");
  // No request so far has reached the staff service: they were stopped by the missing user, the
  // length, the missing right and finally the unchanged value.
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierMotDePasseAppariteur", {{"AAppariteur", cle}, {"AMotDePasse", Repeter('p', 50)}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Personnel.ModifierMotDePasse"});
  // One accepted change, made with AMasquerMDP set to true. The refused change at the end of the
  // test would not be counted here.
  EXPECT_EQ(MasquesDemandes, std::vector<bool>{true});
  EXPECT_EQ(Racine->RequetesPersonnel()->GetMotDePasse(Petit), Repeter('p', 50));
  Refusees = {"ModifierMotDePasse"};
  // The session is an administrator by now, so the message has no line about administrators, just
  // the field's failure and the rejection.
  EXPECT_EQ(Soap("ModifierMotDePasseAppariteur", {{"AAppariteur", cle}, {"AMotDePasse", "autre"}}).Faute, echec + kRejet);
}

// ---------------------------------------------------------------------------
// Creation, deletion, lookup

TEST_F(TAppariteursSvcW, CreationChecksThenCallsTheStaffService) {
  EXPECT_EQ(Soap("CreerAppariteur", {{"ANom", ""}, {"APrenom", "A"}}).Faute,
            "Le nom d'un appariteur ne doit pas être vide.");
  EXPECT_EQ(Soap("CreerAppariteur", {{"ANom", "Roy"}, {"APrenom", Repeter('p', 31)}}).Faute,
            "Le prénom d'un appariteur ne doit pas dépasser 30 caractères.");
  EXPECT_TRUE(Appels().empty());
  const TRetourSoap r = Soap("CreerAppariteur", {{"ANom", "Roy"}, {"APrenom", "Léa"}});
  // Stops the test on a fault, since the next line reads the first returned value and a failed
  // creation may have none.
  ASSERT_EQ(r.Faute, "");
  // The request returns the new key as decimal text, which is converted back to a record number to
  // read the base. 0 means that the key names no record, hence the assertion before P(n).
  const uint32_t n = Racine->XiPersonnel()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(r.Valeurs.at(0))));
  ASSERT_NE(n, 0u);
  EXPECT_EQ(P(n).Nom, "Roy");
  EXPECT_EQ(P(n).Prenoms, "Léa");
  Refusees = {"Creer"};
  // The message quotes the name and first name because a failed creation has no key to report.
  EXPECT_EQ(Soap("CreerAppariteur", {{"ANom", "Roy"}, {"APrenom", "Léo"}}).Faute,
            std::string("Impossible de créer l'appariteur de nom \"Roy\" et prénom \"Léo\".") + kRejet);
}

TEST_F(TAppariteursSvcW, DeletionNamesTheUshersStillThere) {
  // An empty array is accepted without a fault, and the staff service is not called for it.
  EXPECT_EQ(Soap("SupprimerTableauDAppariteurs", {{"ATableau", ListeCles({})}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  // An unknown key: nothing deleted.
  EXPECT_EQ(Soap("SupprimerTableauDAppariteurs", {{"ATableau", ListeCles({Cle(Petit), 777})}}).Faute,
            "La clé de l'appariteur 777 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());
  // Four ushers, the first `refuses` of them kept by the service.
  for (size_t refuses = 0; refuses <= 4; ++refuses) {
    SCOPED_TRACE(refuses);
    // Parallel arrays: cles[i] is the key of record n[i]. Requests and messages use the keys,
    // while the service and the base use the record numbers.
    std::vector<uint32_t> n, cles;
    for (int i = 0; i < 4; ++i) {
      // The name joins the round and the position, from E00 to E43, so no two rounds create the
      // same name.
      n.push_back(CreerPersonnel("E" + std::to_string(refuses) + std::to_string(i), ""));
      cles.push_back(Cle(n.back()));
    }
    // Keeps the first records of the round. With refuses at 2, n[0] and n[1] stay and n[2] and
    // n[3] are deleted.
    NonSupprimables = {n.begin(), n.begin() + static_cast<std::ptrdiff_t>(refuses)};
    // Emptied in each round so that the size check below counts the calls of this one request.
    Supprimes.clear();
    const std::string k0 = std::to_string(cles[0]), k1 = std::to_string(cles[1]), k2 = std::to_string(cles[2]),
                      k3 = std::to_string(cles[3]);
    // Indexed by the number of records kept: no message for 0, the singular for 1, then the plural
    // with commas and "et" before the last key. With 3 kept, the text ends in k0, k1 et k2.
    const std::string attendu[] = {
        "",
        "Impossible de supprimer l'appariteur de clé " + k0 + ".",
        "Impossible de supprimer les appariteurs de clés " + k0 + " et " + k1 + ".",
        "Impossible de supprimer les appariteurs de clés " + k0 + ", " + k1 + " et " + k2 + ".",
        "Impossible de supprimer les appariteurs de clés " + k0 + ", " + k1 + ", " + k2 + " et " + k3 + ".",
    };
    // A key given twice is sent once and named once.
    EXPECT_EQ(Soap("SupprimerTableauDAppariteurs", {{"ATableau", ListeCles({cles[0], cles[1], cles[2], cles[3], cles[0]})}})
                  .Faute,
              attendu[refuses]);
    // An assertion that stops the test, because the next line reads Supprimes[0].
    ASSERT_EQ(Supprimes.size(), 1u);
    // The service gets all four numbers in one call, in the order sent and without the repeated
    // fifth key. It is the service that decides which ones to keep.
    EXPECT_EQ(Supprimes[0], n);
    // The deleted stay deleted.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Racine->XiPersonnel()->ArticleExiste(n[i]), i < refuses);
  }
  NonSupprimables.clear();
  // The single deletion, on a usher created by SetUp; its success is checked in the base and not
  // just by the absence of a fault.
  EXPECT_EQ(Soap("SupprimerAppariteur", {{"AAppariteur", C(Aubert)}}).Faute, "");
  EXPECT_FALSE(Racine->XiPersonnel()->ArticleExiste(Aubert));
}

TEST_F(TAppariteursSvcW, LookupByNameFindsAnyStaffRecordOfThatName) {
  EXPECT_EQ(Soap("AccederAppariteurParNomEtPrenom", {{"ANom", "Bernard"}, {"APrenom", "Marc"}}).Valeurs,
            std::vector<std::string>{C(Bernard)});
  // The user copy is found here although CleAppariteurEstValide answers false for its key: the
  // search does not filter on the kind of staff.
  EXPECT_EQ(Soap("AccederAppariteurParNomEtPrenom", {{"ANom", "Durand"}, {"APrenom", "Anne"}}).Valeurs,
            std::vector<std::string>{C(Copie)});
  // Both parts must match. A Bernard exists, but with the first name Marc, so the pair is reported
  // as not found.
  EXPECT_EQ(Soap("AccederAppariteurParNomEtPrenom", {{"ANom", "Bernard"}, {"APrenom", "Luc"}}).Faute,
            "Aucun appariteur n'a pour nom et prénom \"Bernard\" et \"Luc\".");
  // An empty name is stopped by the same check as a creation, before any search, so the message is
  // not the one for a missing usher.
  EXPECT_EQ(Soap("AccederAppariteurParNomEtPrenom", {{"ANom", ""}, {"APrenom", "Luc"}}).Faute,
            "Le nom d'un appariteur ne doit pas être vide.");
}

// ---------------------------------------------------------------------------
// Rooms and sorts

TEST_F(TAppariteursSvcW, RoomsAreAddedAndRemoved) {
  const std::string cle = C(Petit);
  // Salle 2 is linked before Salle 1 on purpose: the list read below gives Salle 1 first, so it
  // does not follow the order in which the rooms were added.
  EXPECT_EQ(Soap("AjouterSalleALAppariteur", {{"AAppariteur", cle}, {"ASalle", CS(Salle2)}}).Faute, "");
  EXPECT_EQ(Soap("AjouterSalleALAppariteur", {{"AAppariteur", cle}, {"ASalle", CS(Salle1)}}).Faute, "");
  EXPECT_EQ(Soap("AjouterSalleALAppariteur", {{"AAppariteur", C(Bernard)}, {"ASalle", CS(Salle1)}}).Faute, "");
  EXPECT_EQ(Soap("SallesAppariteur", {{"AAppariteur", cle}}).Valeurs, (std::vector<std::string>{CS(Salle1), CS(Salle2)}));
  // The same relations read from the room's side; Bernard was linked to Salle 1 as well, which
  // gives two ushers.
  EXPECT_EQ(Soap("AppariteursSalle", {{"ASalle", CS(Salle1)}}).Valeurs, (std::vector<std::string>{C(Petit), C(Bernard)}));
  EXPECT_EQ(Soap("EnleverSalleALAppariteur", {{"AAppariteur", cle}, {"ASalle", CS(Salle1)}}).Faute, "");
  // Just the requested pair was removed: the usher keeps Salle 2.
  EXPECT_EQ(Soap("SallesAppariteur", {{"AAppariteur", cle}}).Valeurs, std::vector<std::string>{CS(Salle2)});
  // An unknown room or usher key, or a refusal: the operation's message.
  OublierAppels();
  // Unlike the field changes, an unknown key here gives the operation's own failure message
  // followed by the rejection, and not the message about an invalid key.
  EXPECT_EQ(Soap("AjouterSalleALAppariteur", {{"AAppariteur", cle}, {"ASalle", "888"}}).Faute,
            "Impossible d'ajouter la salle de clé 888 à l'appariteur de clé " + cle + "." + kRejet);
  EXPECT_EQ(Soap("EnleverSalleALAppariteur", {{"AAppariteur", "777"}, {"ASalle", CS(Salle2)}}).Faute,
            "Impossible d'enlever la salle de clé " + CS(Salle2) + " à l'appariteur de clé 777." + kRejet);
  // Neither unknown key led to a call; they were rejected before the staff service was reached.
  EXPECT_TRUE(Appels().empty());
  Refusees = {"Salles"};
  // Salle 1 was taken off this usher above, so the request has a real link to add and gets as far
  // as the refusing service.
  EXPECT_EQ(Soap("AjouterSalleALAppariteur", {{"AAppariteur", cle}, {"ASalle", CS(Salle1)}}).Faute,
            "Impossible d'ajouter la salle de clé " + CS(Salle1) + " à l'appariteur de clé " + cle + "." + kRejet);
  // Reads of an unknown key: the composed messages.
  EXPECT_EQ(Soap("SallesAppariteur", {{"AAppariteur", "777"}}).Faute, "La clé de l'appariteur 777 n'est pas valide.");
  EXPECT_EQ(Soap("AppariteursSalle", {{"ASalle", "888"}}).Faute, "La clé de salle 888 n'est pas valide.");
}

TEST_F(TAppariteursSvcW, SortsByKeyAndByNameKeepRepetitions) {
  // An usher with an empty name, which an ordinary request could not create; it is written
  // directly to the base for the sort by name.
  const uint32_t sansNom = CreerPersonnel("", "Sans");
  // Petit was created before Aubert and comes first. Aubert's key was sent twice and is returned
  // twice.
  EXPECT_EQ(Soap("TrierTableauDAppariteursParCle", {{"ATableau", ListeCles({Cle(Aubert), Cle(Petit), Cle(Aubert)})}}).Valeurs,
            (std::vector<std::string>{C(Petit), C(Aubert), C(Aubert)}));
  // Five keys go in and four come out: the record with the empty name is absent from the result,
  // while the user copy is sorted with the others and Petit appears twice. The order is Aubert,
  // Durand, Petit, Petit.
  EXPECT_EQ(Soap("TrierTableauDAppariteursParNomEtPrenom",
                 {{"ATableau", ListeCles({Cle(Petit), Cle(sansNom), Cle(Aubert), Cle(Copie), Cle(Petit)})}})
                .Valeurs,
            (std::vector<std::string>{C(Aubert), C(Copie), C(Petit), C(Petit)}));
  // One unknown key fails the whole sort, with the same message as a read.
  EXPECT_EQ(Soap("TrierTableauDAppariteursParCle", {{"ATableau", ListeCles({Cle(Petit), 777})}}).Faute,
            "La clé de l'appariteur 777 n'est pas valide.");
}

}  // namespace essai_webservice_svcw_appariteurs
