// The students interface over a published base whose student and
// reference-list services record every call and apply the changes to the
// base as the data server's broadcast would; some calls are refused on
// demand. Reads and changes go through SOAP requests to the run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <map>
#include <set>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "model/Horloge.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/RequetesEleves.h"
#include "model/Responsables.h"
#include "model/services/Eleve_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Photo_idl.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/PersonnesEssai.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_etudiants {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;
using essai_svcw::TRetourSoap;

namespace {

using essai_svcw::kRefusService;
using essai_svcw::kRejet;

// Binds the interface and the key type that the tests share, so a test gives only the operation
// name and its named parts. The result carries either a fault text in Faute or the returned values
// as texts in Valeurs; a test that expects success compares Faute with an empty string.
TRetourSoap Soap(const std::string& operation, const essai_svcw::TPartiesSoap& parties = {}) {
  return essai_svcw::AppelSoap("IKcSvcWEtudiants", "TKcSvcWCleEtudiant", operation, parties);
}
std::string ListeCles(const std::vector<uint32_t>& cles) { return essai_svcw::ListeClesSoap(cles); }
// Makes texts of an exact length, so that a limit is tested on both of its sides: for a limit of
// 30, Repeter('n', 30) must be accepted and Repeter('n', 31) refused.
std::string Repeter(char c, size_t n) { return std::string(n, c); }

// Each test sends a SOAP request, the operation calls one of the recording services, and the
// behaviour programmed for that call either throws or writes to the base. The next request then
// reads the changed base. Tests steer refusals through the sets declared at the end of the class,
// and learn what was called through Appels.
class TEtudiantsSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The order matters. The base class must build Racine before it is used, the services must be
  // registered before Programmer attaches behaviours to them, and the students come last. They are
  // written straight to the table, so a test starts with no recorded call.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    // With this parameter off, the operations answer with the fault that student management is
    // disabled, so the other tests need it on. EveryOperationFaultsWhenStudentsAreNotManaged turns
    // it off again for itself.
    Racine->ParametresConfiguration()->SetGestionParEleves(true);
    Eleves = &Inscrire<IServiceEleve>();
    // These names serve three times: as the key that Programmer passes to Liste, as the prefix in
    // Appels, and as the prefix of a refusal such as "Lieu.Creer". They must agree, because
    // operator[] on an unknown name would insert a null pointer that Liste then dereferences.
    Listes["Civilite"] = &Inscrire<IServiceCivilite>();
    Listes["Lieu"] = &Inscrire<IServiceLieu>();
    Listes["Pays"] = &Inscrire<IServicePays>();
    Listes["Mutuelle"] = &Inscrire<IServiceMutuelle>();
    Listes["Assurance"] = &Inscrire<IServiceAssurance>();
    Listes["MotifCotisation"] = &Inscrire<IServiceMotifCotisation>();
    Listes["ModaliteAdmission"] = &Inscrire<IServiceModaliteAdmission>();
    Listes["Province"] = &Inscrire<IServiceProvince>();
    Programmer();

    // Tests rely on this creation order, which is also the order of the names: sorting by key and
    // by name both give Dupont, Martin, Zola. They also rely on Martin being the one student with
    // a UID and an order number.
    Dupont = CreerEleve("Dupont", "Jean", EncodeDate(2000, 1, 2));
    Martin = CreerEleve("Martin", "Alice", EncodeDate(2001, 5, 6));
    Changer(Martin, [](TypeEleve& e) {
      e.Identifiant = "uid-alice";
      e.NumeroNational = "A1";
    });
    Zola = CreerEleve("Zola", "Emile", EncodeDate(1999, 3, 4));
  }
  void TearDown() override {
    // The extension dictionary is a singleton shared by all tests of the program, so an extension
    // left in it would still be found by the next test. It is removed before the base is taken
    // down.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  template <class F>
  void Champ(const std::string& op, F appliquer) {
    // The behaviour runs long after Champ has returned, so it keeps its own copies of op and
    // appliquer. It looks in Refusees at the time of the call, which lets a test switch a refusal
    // on or off between two requests.
    Eleves->Comportements[op] = [this, op, appliquer](const TAppel& a) {
      // The refusal is thrown before the change, so a refused call leaves the student as he was.
      // The call itself still counts in Appels, as the tests of refusals expect.
      if (Refusees.count(op)) throw Exception(kRefusService);
      Changer(a.Valeur<uint32_t>("ANumeroEleve"), [&](TypeEleve& e) { appliquer(e, a); });
    };
  }
  // The list's Creer adds an entry of the text parameter `texte` to `table`.
  template <class T, class Table>
  void Liste(const std::string& nom, Table& table, std::string T::*champ, const char* texte) {
    // The table is captured by reference, so the new entry lands in the base that later requests
    // read. The refusal key joins the list name and the operation, as in "Pays.Creer", which keeps
    // it apart from the plain "Creer" that refuses the creation of a student.
    Listes[nom]->Comportements["Creer"] = [this, nom, &table, champ, texte](const TAppel& a) {
      if (Refusees.count(nom + ".Creer")) throw Exception(kRefusService);
      T t{};
      t.*champ = a.Valeur<std::string>(texte);
      // A country is created with three texts where the other lists have one: champ covers the
      // nationality, and the name and code are added here. The test is made at compile time
      // because the other entry types need not have a Code member.
      if constexpr (std::is_same_v<T, TypePays>) {
        t.Nom = a.Valeur<std::string>("ANom");
        t.Code = a.Valeur<std::string>("ACode");
      }
      // The number goes back to the caller through the call's own parameter. The operation needs
      // it to assign the new entry to the student in the call that follows.
      a.Valeur<uint32_t>("ANumeroCree") = table.Creer(t);
    };
  }

  // Each entry ties one service operation to the student field it changes, under the parameter
  // name that the service uses. That name can differ from the SOAP one: the fixed telephone
  // arrives as "ATelephoneFixe" in the request and as "ATelephone" here. A wrong name here would
  // break the call rather than the check under test.
  void Programmer() {
    Champ("ModifierNom", [](TypeEleve& e, const TAppel& a) { e.Nom = a.Valeur<std::string>("ANom"); });
    Champ("ModifierPrenom", [](TypeEleve& e, const TAppel& a) { e.Prenom = a.Valeur<std::string>("APrenom"); });
    Champ("ModifierNomJF", [](TypeEleve& e, const TAppel& a) { e.NomJF = a.Valeur<std::string>("ANom"); });
    Champ("ModifierIdentifiant",
          [](TypeEleve& e, const TAppel& a) { e.Identifiant = a.Valeur<std::string>("AIdentifiant"); });
    Champ("ModifierNumeroNational",
          [](TypeEleve& e, const TAppel& a) { e.NumeroNational = a.Valeur<std::string>("ANumeroNational"); });
    Champ("ModifierNumeroSecuriteS",
          [](TypeEleve& e, const TAppel& a) { e.NumeroSecuriteS = a.Valeur<std::string>("ANumeroSecuriteS"); });
    Champ("ModifierCleSecuriteS",
          [](TypeEleve& e, const TAppel& a) { e.CleSecuriteS = a.Valeur<std::string>("ACleSecuriteS"); });
    Champ("ModifierNumeroContrat",
          [](TypeEleve& e, const TAppel& a) { e.NumeroContrat = a.Valeur<std::string>("ANumeroContrat"); });
    Champ("ModifierCommentaire",
          [](TypeEleve& e, const TAppel& a) { e.Commentaire = a.Valeur<std::string>("ACommentaire"); });
    Champ("ModifierCursus", [](TypeEleve& e, const TAppel& a) { e.InfoAnnee.Cursus = a.Valeur<std::string>("ACursus"); });
    Champ("ModifierRedoublant",
          [](TypeEleve& e, const TAppel& a) { e.InfoAnnee.Redoublant = a.Valeur<bool>("ARedoublant"); });
    Champ("ModifierDate", [](TypeEleve& e, const TAppel& a) { e.InfoNaissance.Date = a.Valeur<TDateTime>("ADate"); });
    // The sex is stored as a boolean: true is read back as "F" and false as "M", which is also
    // what a newly created student gives.
    Champ("ModifierSexe", [](TypeEleve& e, const TAppel& a) { e.InfoNaissance.Sexe = a.Valeur<bool>("ASexe"); });
    Champ("ModifierCivilite",
          [](TypeEleve& e, const TAppel& a) { e.NumeroCivilite = a.Valeur<uint32_t>("ANumeroCivilite"); });
    Champ("ModifierLieu", [](TypeEleve& e, const TAppel& a) { e.InfoNaissance.NumeroLieu = a.Valeur<uint32_t>("ANumeroLieu"); });
    Champ("ModifierPays",
          [](TypeEleve& e, const TAppel& a) { e.InfoNaissance.Nationalite = a.Valeur<uint32_t>("ANumeroPays"); });
    Champ("ModifierMutuelle",
          [](TypeEleve& e, const TAppel& a) { e.NumeroMutuelle = a.Valeur<uint32_t>("ANumeroMutuelle"); });
    Champ("ModifierAssurance",
          [](TypeEleve& e, const TAppel& a) { e.NumeroAssurance = a.Valeur<uint32_t>("ANumeroAssurance"); });
    Champ("ModifierMotifCotisation",
          [](TypeEleve& e, const TAppel& a) { e.MotifCotisation = a.Valeur<uint32_t>("ANumeroMotifCotisation"); });
    Champ("ModifierModaliteAdmission", [](TypeEleve& e, const TAppel& a) {
      e.InfoAnnee.NumeroModaliteAdmission = a.Valeur<uint32_t>("ANumeroModaliteAdmission");
    });
    Champ("ModifierCotisation",
          [](TypeEleve& e, const TAppel& a) { e.Cotisation = a.Valeur<TypeCotisation>("ACotisation"); });
    Champ("ModifierEmail", [](TypeEleve& e, const TAppel& a) { e.Email = a.Valeur<std::string>("AEmail"); });
    Champ("ModifierAdresse1", [](TypeEleve& e, const TAppel& a) { e.Adresse.Adresse1 = a.Valeur<std::string>("AAdresse1"); });
    Champ("ModifierAdresse2", [](TypeEleve& e, const TAppel& a) { e.Adresse.Adresse2 = a.Valeur<std::string>("AAdresse2"); });
    Champ("ModifierAdresse3", [](TypeEleve& e, const TAppel& a) { e.Adresse.Adresse3 = a.Valeur<std::string>("AAdresse3"); });
    Champ("ModifierAdresse4", [](TypeEleve& e, const TAppel& a) { e.Adresse.Adresse4 = a.Valeur<std::string>("AAdresse4"); });
    Champ("ModifierCodePostal",
          [](TypeEleve& e, const TAppel& a) { e.Adresse.CodePostal = a.Valeur<std::string>("ACodePostal"); });
    Champ("ModifierVille", [](TypeEleve& e, const TAppel& a) { e.Adresse.Ville = a.Valeur<uint32_t>("ANumeroVille"); });
    Champ("ModifierPaysAdresse",
          [](TypeEleve& e, const TAppel& a) { e.Adresse.NumeroPays = a.Valeur<uint32_t>("ANumeroPays"); });
    Champ("ModifierProvinceAdresse",
          [](TypeEleve& e, const TAppel& a) { e.Adresse.NumeroProvince = a.Valeur<uint32_t>("ANumeroProvince"); });
    Champ("ModifierTelephoneFixe",
          [](TypeEleve& e, const TAppel& a) { e.Telephone.Fixe = a.Valeur<std::string>("ATelephone"); });
    Champ("ModifierTelephonePortable",
          [](TypeEleve& e, const TAppel& a) { e.Telephone.Portable.Numero = a.Valeur<std::string>("ATelephone"); });
    Champ("ModifierTelephonePortableIndicatif",
          [](TypeEleve& e, const TAppel& a) { e.Telephone.Portable.Indicatif = a.Valeur<std::string>("AIndicatif"); });
    Champ("ModifierReceptionSMS",
          [](TypeEleve& e, const TAppel& a) { e.AvecReceptionSMS = a.Valeur<bool>("AAvecReceptionSMS"); });
    Champ("ModifierDestinataireEnvoiInfo", [](TypeEleve& e, const TAppel& a) {
      e.DestinataireEnvoiInfo = a.Valeur<bool>("ADestinataireEnvoiInfo");
    });
    Champ("ModifierProprio",
          [](TypeEleve& e, const TAppel& a) { e.Proprietaire = a.Valeur<uint32_t>("ANumeroCopieUtilisateur"); });
    // This one cannot go through Champ, which changes an existing student by number. It creates
    // the record and hands the new number back in ANumeroCree.
    Eleves->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") =
          CreerEleve(a.Valeur<std::string>("ANom"), a.Valeur<std::string>("APrenom"), a.Valeur<TDateTime>("ADate"));
    };
    // Tests fill NonSupprimables after this line has run, so the behaviour has to work on the
    // fixture's set itself and not on a copy made here.
    Eleves->Comportements["SupprimerTableau"] =
        essai_traitements::SuppressionTableau(*Racine->XiEleve(), "ATableauEleves", Supprimes, NonSupprimables);
    // One change of CAS identifier can make several calls to this operation, so refusing by
    // operation name would be too coarse. The refusal depends on the login asked for, and the
    // login is noted before the refusal so that refused attempts appear in LoginsCASDemandes too.
    Eleves->Comportements["ModifierIdentifiantCAS"] = [this](const TAppel& a) {
      const std::string login = a.Valeur<TypeLoginChiffre>("AIdentifiantCAS").GetValeurEnClair();
      LoginsCASDemandes.push_back(login);
      if (LoginsCASRefuses.count(login)) throw Exception(kRefusService);
      EcrireAuthentifiant(a.Valeur<uint32_t>("ANumeroEleve"), TypeGenreAuthentifiant::GAut_CAS, login, std::nullopt);
    };
    // The password is written under the GAut_Net kind with no login given, whereas the CAS
    // behaviour writes a login under GAut_CAS with no password given. The two kinds must stay
    // apart for a test to read back the one it changed.
    Eleves->Comportements["ModifierMotDePasse"] = [this](const TAppel& a) {
      if (Refusees.count("ModifierMotDePasse")) throw Exception(kRefusService);
      EcrireAuthentifiant(a.Valeur<uint32_t>("ANumeroEleve"), TypeGenreAuthentifiant::GAut_Net, std::nullopt,
                          a.Valeur<TypeMotDePasseChiffre>("AMotDePasse").GetValeurEnClair());
    };
    Liste<TypeCivilite>("Civilite", *Racine->XiCivilite(), &TypeCivilite::Nom, "ANom");
    Liste<TypeLieu>("Lieu", *Racine->XiLieu(), &TypeLieu::Libelle, "ALibelle");
    Liste<TypePays>("Pays", *Racine->XiPays(), &TypePays::Nationalite, "ANationalite");
    Liste<TypeMutuelle>("Mutuelle", *Racine->XiMutuelle(), &TypeMutuelle::Nom, "ANom");
    Liste<TypeAssurance>("Assurance", *Racine->XiAssurance(), &TypeAssurance::Nom, "ANom");
    Liste<TypeMotifCotisation>("MotifCotisation", *Racine->XiMotifCotisation(), &TypeMotifCotisation::Nom, "ANom");
    Liste<TypeProvince>("Province", *Racine->XiProvince(), &TypeProvince::Nom, "ANom");
    Liste<TypeModaliteAdmission>("ModaliteAdmission", *Racine->XiModaliteAdmission(), &TypeModaliteAdmission::Libelle,
                                 "ALibelle");
  }

  // Writes to the table directly, without passing through a service, so nothing is recorded in
  // Appels. SetUp uses it for the starting students, and the "Creer" behaviour uses it to carry
  // out a creation asked for by a request. InitialiserArticle comes first because it prepares the
  // record that the following lines fill in.
  uint32_t CreerEleve(const std::string& nom, const std::string& prenom, TDateTime date,
                      const std::string& numeroNational = "") {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.NumeroNational = numeroNational;
    e.Nom = nom;
    e.Prenom = prenom;
    e.InfoNaissance.Date = date;
    return Racine->XiEleve()->Creer(e);
  }
  // Reads a copy of the record, lets f alter it, then writes the whole record back. Since no
  // service is involved, tests also use it to prepare a state without leaving a trace in Appels.
  // The student must exist.
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeEleve e;
    Racine->XiEleve()->LireArticleExistant(numero, e);
    f(e);
    Racine->XiEleve()->Modifier(numero, e);
  }
  void EcrireAuthentifiant(uint32_t eleve, TypeGenreAuthentifiant genre, std::optional<std::string> login,
                           std::optional<std::string> motDePasse) {
    essai_svcw::EcrireAuthentifiant(*Racine, eleve, TypeGenreConnexion::GConnex_Eleve, genre, login, motDePasse);
  }
  essai_svcw::TSessionAdministrateurEssai& Session() { return essai_svcw::InstallerSessionEssai(); }

  // Dereferences the table's record without a check, so the number must be that of an existing
  // student. Tests that get a number from a reply first assert that it is not 0.
  const TypeEleve& E(uint32_t numero) { return *Racine->XiEleve()->Donnees(numero); }
  // Two numberings live side by side: the table and the services use internal numbers, while
  // requests and replies use the keys given by IdentDeNumero. Dupont, Martin and Zola hold
  // numbers, so they go through Cle or C before being put in a request or a message.
  uint32_t Cle(uint32_t numero) { return Racine->XiEleve()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  // The calls are grouped by service, not by time: first those on students, then each list in the
  // alphabetical order of the map. So creating a place and then assigning it reads as
  // "Eleve.ModifierLieu" followed by "Lieu.Creer", although the creation came first. Within one
  // service the order is that of its record.
  std::vector<std::string> Appels() const {
    std::vector<std::string> v;
    for (const std::string& op : Eleves->Appels) v.push_back("Eleve." + op);
    for (const auto& [nom, s] : Listes)
      for (const std::string& op : s->Appels) v.push_back(nom + "." + op);
    return v;
  }
  // Only the recorded calls are dropped. The refusals in Refusees, the programmed behaviours and
  // LoginsCASDemandes stay as they are, and a test that needs them reset does so itself.
  void OublierAppels() {
    Eleves->Appels.clear();
    for (auto& [nom, s] : Listes) s->Appels.clear();
  }

  TServiceEnregistreur* Eleves = nullptr;
  std::map<std::string, TServiceEnregistreur*> Listes;
  // Holds the plain operation name for the student service, such as "ModifierNom", and the list
  // name with ".Creer" for a reference list, such as "Lieu.Creer". Most tests assign a whole new
  // set, which also lifts the earlier refusals.
  std::set<std::string> Refusees;
  std::set<std::string> LoginsCASRefuses;
  std::vector<std::string> LoginsCASDemandes;
  // These are internal numbers, not the keys that the deletion request carries.
  std::set<uint32_t> NonSupprimables;
  std::vector<std::vector<uint32_t>> Supprimes;
  // Internal numbers of the three starting students, set by SetUp. They stay 0, which stands for
  // no record, until then.
  uint32_t Dupont = 0, Martin = 0, Zola = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Keys, counts, lists

TEST_F(TEtudiantsSvcW, ValidityCountAndList) {
  const uint32_t ancien = CreerEleve("Ancien", "A", EncodeDate(1990, 1, 1));
  // The key is taken while the record still exists. After the deletion it stands for a key that
  // was once valid, as opposed to 777, which is given to no student.
  const std::string cleAncien = C(ancien);
  Racine->XiEleve()->Supprimer(ancien);
  // Mixes a valid key given twice, the key 0, a key given to nobody and the key of a deleted
  // student. The valid answer must hold Martin twice and the invalid one 0, 777 and the old key,
  // both in the order of the request.
  const std::string tableau = ListeCles({Cle(Martin), 0, Cle(Martin), 777, static_cast<uint32_t>(std::stoul(cleAncien))});
  EXPECT_EQ(Soap("ClesEtudiantsValidesTableauDEtudiants", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{C(Martin), C(Martin)}));
  EXPECT_EQ(Soap("ClesEtudiantsInvalidesTableauDEtudiants", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{"0", "777", cleAncien}));
  EXPECT_EQ(Soap("CleEtudiantEstValide", {{"AEtudiant", C(Zola)}}).Valeurs, std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("CleEtudiantEstValide", {{"AEtudiant", "0"}}).Valeurs, std::vector<std::string>{"false"});
  // The deleted student is no longer counted: four were created in all and three remain.
  EXPECT_EQ(Soap("NombreEtudiants").Valeurs, std::vector<std::string>{"3"});
  EXPECT_EQ(Soap("TousLesEtudiants").Valeurs, (std::vector<std::string>{C(Dupont), C(Martin), C(Zola)}));
  // One fault names all the invalid keys at once, joined by "et", and leaves out Zola's valid key.
  EXPECT_EQ(Soap("NomsTableauDEtudiants", {{"ATableau", ListeCles({Cle(Zola), 777, 778})}}).Faute,
            "Les clés d'étudiants 777 et 778 ne sont pas valides.");
}

TEST_F(TEtudiantsSvcW, EveryOperationFaultsWhenStudentsAreNotManaged) {
  Racine->ParametresConfiguration()->SetGestionParEleves(false);
  // The same request serves all four operations. The student key it carries is valid, so the fault
  // can come only from the disabled management.
  for (const char* op : {"NombreEtudiants", "TousLesEtudiants", "CleEtudiantEstValide", "NomEtudiant"}) {
    SCOPED_TRACE(op);
    EXPECT_EQ(Soap(op, {{"AEtudiant", C(Dupont)}}).Faute, "La gestion des étudiants est désactivée sur cette base.");
  }
  EXPECT_EQ(Soap("ModifierNomEtudiant", {{"AEtudiant", C(Dupont)}, {"ANom", "Autre"}}).Faute,
            "La gestion des étudiants est désactivée sur cette base.");
  // The modification was refused before reaching a service: had "Autre" got that far,
  // "Eleve.ModifierNom" would be recorded here.
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Text fields, table-driven

struct TCasChampEtudiant {
  const char* Champ;      // F of FEtudiant and ModifierFEtudiant
  // Name of the part that carries the value in the request. It does not always follow the field:
  // the maiden name is sent as "ANom" and the social security number as "ANumero".
  const char* Parametre;
  const char* Service;    // operation of IServiceEleve
  const char* Echec;      // with %d
  // Pairs are tried in order, and an accepted value must differ from what the student holds at
  // that point. Otherwise the operation would call nothing and the refusal expected first would
  // not appear.
  std::vector<std::pair<std::string, std::string>> Verifications;  // value, message (empty: accepted)
};

TEST_F(TEtudiantsSvcW, TextFieldsAreCheckedBeforeAnyCallThenChangedOrRefused) {
  const std::string nomEspaces = "Le nom d'un étudiant ne doit pas commencer ni finir par un espace.";
  const std::string adresse60 = "L'adresse d'un étudiant ne doit pas dépasser 60 caractères.";
  const std::string telephone20 = "Le téléphone d'un étudiant ne doit pas dépasser 20 caractères.";
  // Most fields are tried at one character over the limit and at the limit itself. Some accepted
  // values also show that outer spaces are allowed in a field: " BTS " for the cursus, "75 001  "
  // for the postcode at exactly 8 characters, and " 1 rue " plus 53 letters, which makes 60, for
  // the first address line. "Jean\n" shows that a line break counts as an outer space where spaces
  // are refused.
  const std::vector<TCasChampEtudiant> cas = {
      {"Nom", "ANom", "ModifierNom", "Impossible de modifier le nom de l'étudiant de clé %d.",
       {{"", "Le nom d'un étudiant ne doit pas être vide."},
        {" Dupont", nomEspaces},
        {Repeter('n', 31), "Le nom d'un étudiant ne doit pas dépasser 30 caractères."},
        {Repeter('n', 30), ""}}},
      {"Prenom", "APrenom", "ModifierPrenom", "Impossible de modifier le prénom de l'étudiant de clé %d.",
       {{"Jean\n", "Le prénom d'un étudiant ne doit pas commencer ni finir par un espace."},
        {Repeter('p', 26), "Le prénom d'un étudiant ne doit pas dépasser 25 caractères."},
        {Repeter('p', 25), ""}}},
      {"Identifiant", "AIdentifiant", "ModifierIdentifiant",
       "Impossible de modifier l'UID-identifiant de l'étudiant de clé %d.",
       {{" u", "L'UID-identifiant d'un étudiant ne doit pas commencer ni finir par un espace."},
        {Repeter('u', 81), "L'UID-identifiant étudiant ne doit pas dépasser 80 caractères."},
        {Repeter('u', 80), ""}}},
      {"NomJeuneFille", "ANom", "ModifierNomJF", "Impossible de modifier le nom de jeune fille de l'étudiant de clé %d.",
       {{"Roy ", nomEspaces},
        {Repeter('j', 31), "Le nom d'un étudiant ne doit pas dépasser 30 caractères."},
        {Repeter('j', 30), ""}}},
      {"NumeroSecuriteSociale", "ANumero", "ModifierNumeroSecuriteS",
       "Impossible de modifier le numéro de sécurité sociale de l'étudiant de clé %d.",
       {{" 1", "Le numéro de sécurité sociale d'un étudiant ne doit pas commencer ni finir par un espace."},
        {Repeter('1', 51), "Le numéro de sécurité sociale d'un étudiant ne doit pas dépasser 50 caractères."},
        {Repeter('1', 50), ""}}},
      {"CleSecuriteSociale", "ACle", "ModifierCleSecuriteS",
       "Impossible de modifier la clé de sécurité sociale de l'étudiant de clé %d.",
       {{"1 ", "La clé de sécurité sociale d'un étudiant ne doit pas commencer ni finir par un espace."},
        {"123", "La clé de sécurité sociale d'un étudiant ne doit pas dépasser 2 caractères."},
        {"12", ""}}},
      {"NumeroContrat", "ANumero", "ModifierNumeroContrat",
       "Impossible de modifier le numéro de contrat de l'étudiant de clé %d.",
       {{" c", "Le numéro de contrat d'un étudiant ne doit pas commencer ni finir par un espace."},
        {Repeter('c', 51), "Le numéro de contrat d'un étudiant ne doit pas dépasser 50 caractères."},
        {Repeter('c', 50), ""}}},
      {"Commentaire", "ACommentaire", "ModifierCommentaire",
       "Impossible de modifier le commentaire de l'étudiant de clé %d.",
       {{"x ", "Le commentaire d'un étudiant ne doit pas commencer ni finir par un espace."},
        {Repeter('m', 251), "Le commentaire d'un étudiant ne doit pas dépasser 250 caractères."},
        {Repeter('m', 250), ""}}},
      {"CursusAnterieur", "ACursus", "ModifierCursus",
       "Impossible de modifier le cursus antérieur de l'étudiant de clé %d.",
       {{Repeter('k', 61), "Un cursus ne doit pas dépasser 60 caractères."}, {" BTS ", ""}}},
      {"EMail", "AEMail", "ModifierEmail", "Impossible de modifier l'e-mail de l'étudiant de clé %d.",
       {{" a@b.fr", "L'e-mail d'un étudiant ne doit pas commencer ni finir par un espace."},
        {Repeter('e', 101), "L'e-mail d'un étudiant ne doit pas dépasser 100 caractères."},
        {Repeter('e', 100), ""}}},
      {"Adresse1", "AAdresse1", "ModifierAdresse1", "Impossible de modifier l'adresse1 de l'étudiant de clé %d.",
       {{Repeter('a', 61), adresse60}, {" 1 rue " + Repeter('a', 53), ""}}},
      {"Adresse2", "AAdresse2", "ModifierAdresse2", "Impossible de modifier l'adresse2 de l'étudiant de clé %d.",
       {{Repeter('b', 61), adresse60}, {Repeter('b', 60), ""}}},
      {"Adresse3", "AAdresse3", "ModifierAdresse3", "Impossible de modifier l'adresse3 de l'étudiant de clé %d.",
       {{Repeter('c', 61), adresse60}, {Repeter('c', 60), ""}}},
      {"Adresse4", "AAdresse4", "ModifierAdresse4", "Impossible de modifier l'adresse4 de l'étudiant de clé %d.",
       {{Repeter('d', 61), adresse60}, {Repeter('d', 60), ""}}},
      {"CodePostal", "ACodePostal", "ModifierCodePostal", "Impossible de modifier le code postal de l'étudiant de clé %d.",
       {{"123456789", "Le code postal d'un étudiant ne doit pas dépasser 8 caractères."}, {"75 001  ", ""}}},
      {"TelephoneFixe", "ATelephoneFixe", "ModifierTelephoneFixe",
       "Impossible de modifier le téléphone fixe de l'étudiant de clé %d.",
       {{Repeter('1', 21), telephone20}, {Repeter('1', 20), ""}}},
      {"TelephonePortable", "ATelephonePortable", "ModifierTelephonePortable",
       "Impossible de modifier le téléphone portable de l'étudiant de clé %d.",
       {{Repeter('6', 21), telephone20}, {Repeter('6', 20), ""}}},
      {"IndicatifTelephonePortable", "AIndicatif", "ModifierTelephonePortableIndicatif",
       "Impossible de modifier l'indicatif du téléphone portable de l'étudiant de clé %d.",
       {{Repeter('3', 21), "L'indicatif téléphonique d'un étudiant ne doit pas dépasser 20 caractères."},
        {"+32", ""}}},
  };
  const std::string cle = C(Zola);
  for (const TCasChampEtudiant& c : cas) {
    SCOPED_TRACE(c.Champ);
    // Both operation names come from the field: "Nom" gives "NomEtudiant" to read and
    // "ModifierNomEtudiant" to write.
    const std::string lire = std::string(c.Champ) + "Etudiant";
    const std::string modifier = "Modifier" + lire;
    for (const auto& [valeur, message] : c.Verifications) {
      SCOPED_TRACE("\"" + valeur + "\"");
      OublierAppels();
      // The service refuses from the first attempt. An invalid value must still give its own
      // message, which proves that the check comes first; a valid one must reach the service and
      // bring back the refusal.
      Refusees = {c.Service};
      const TRetourSoap r = Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, valeur}});
      if (!message.empty()) {
        EXPECT_EQ(r.Faute, message);
        EXPECT_TRUE(Appels().empty());
        continue;
      }
      // A refusal by the service is told by the field's message with the student's key, followed
      // by the common rejection text. The messages of the value checks above come without that
      // text.
      EXPECT_EQ(r.Faute, Format(c.Echec, {Cle(Zola)}) + kRejet);
      EXPECT_EQ(Appels(), std::vector<std::string>{std::string("Eleve.") + c.Service});
      Refusees.clear();
      EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, valeur}}).Faute, "");
      // The value is read back exactly as sent, spaces included, so the operation must not trim
      // what it accepts.
      EXPECT_EQ(Soap(lire, {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{valeur});
      // Unchanged: nothing called, even with a refusing service.
      Refusees = {c.Service};
      OublierAppels();
      EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, valeur}}).Faute, "");
      EXPECT_TRUE(Appels().empty());
    }
    // The 300 letters are longer than any limit in the table, yet the fault is about the key. The
    // student is therefore looked up before the value is checked.
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", "777"}, {c.Parametre, Repeter('z', 300)}}).Faute,
              "La clé d'étudiant 777 n'est pas valide.");
  }
}

// ---------------------------------------------------------------------------
// Reference lists, table-driven

struct TCasListeEtudiant {
  const char* Champ;
  const char* Parametre;
  // Must be one of the names registered in SetUp, since it builds the refusal key and the expected
  // call. Two fields may share a list: birthplace and town both use "Lieu", nationality and
  // country both use "Pays".
  const char* Liste;    // the list's service
  const char* Service;  // operation of IServiceEleve
  int Limite;
  const char* Longueur;  // with the limit
  const char* Creation;  // with %s
  const char* Echec;     // with %d
  // Fields that share a list need different letters. If the town used 'l' as the birthplace does,
  // its label of 30 letters would already be in the list, and the creation that the test expects
  // would not happen.
  char Lettre = 'l';     // of the labels made up to the limit
};

TEST_F(TEtudiantsSvcW, ReferenceListsAreLookedUpOrCreatedAndEmptyMeansNone) {
  const std::vector<TCasListeEtudiant> cas = {
      {"LieuDeNaissance", "AVille", "Lieu", "ModifierLieu", 30, "Une ville ne doit pas dépasser 30 caractères.",
       "Impossible de créer la ville \"%s\".", "Impossible de modifier le lieu de naissance de l'étudiant de clé %d."},
      {"Nationalite", "ANationalite", "Pays", "ModifierPays", 30, "Une nationalité ne doit pas dépasser 30 caractères.",
       "Impossible de créer la nationalité \"%s\".", "Impossible de modifier la nationalité de l'étudiant de clé %d."},
      {"Mutuelle", "AMutuelle", "Mutuelle", "ModifierMutuelle", 450,
       "La mutuelle d'un étudiant ne doit pas dépasser 450 caractères.", "Impossible de créer la mutuelle \"%s\".",
       "Impossible de modifier la mutuelle de l'étudiant de clé %d."},
      {"AssuranceResponsabiliteCivile", "AAssurance", "Assurance", "ModifierAssurance", 450,
       "L'assurance responsabilite civile d'un étudiant ne doit pas dépasser 450 caractères.",
       "Impossible de créer l'assurance responsabilité civile \"%s\".",
       "Impossible de modifier l'assurance responsabilite civile de l'étudiant de clé %d."},
      {"ModaliteDAdmission", "AModalite", "ModaliteAdmission", "ModifierModaliteAdmission", 60,
       "Une modalité d'admission ne doit pas dépasser 60 caractères.",
       "Impossible de créer la modalité d'admission \"%s\".",
       "Impossible de modifier la modalité d'admission de l'étudiant de clé %d."},
      {"Ville", "AVille", "Lieu", "ModifierVille", 30, "Une ville ne doit pas dépasser 30 caractères.",
       "Impossible de créer la ville \"%s\".", "Impossible de modifier la ville de l'étudiant de clé %d.", 'v'},
      {"Pays", "APays", "Pays", "ModifierPaysAdresse", 30, "Un pays ne doit pas dépasser 30 caractères.",
       "Impossible de créer le pays \"%s\".", "Impossible de modifier le pays de l'étudiant de clé %d.", 'p'},
      {"Province", "AProvince", "Province", "ModifierProvinceAdresse", 30,
       "Une province ne doit pas dépasser 30 caractères.", "Impossible de créer la province \"%s\".",
       "Impossible de modifier la province de l'étudiant de clé %d.", 'r'},
  };
  const std::string cle = C(Dupont);
  for (const TCasListeEtudiant& c : cas) {
    SCOPED_TRACE(c.Champ);
    const std::string lire = std::string(c.Champ) + "Etudiant";
    const std::string modifier = "Modifier" + lire;
    const std::string eleve = std::string("Eleve.") + c.Service;
    const std::string creer = std::string(c.Liste) + ".Creer";
    Refusees.clear();
    // The previous case ends with an assignment still on record, so the calls are cleared before
    // the first check that nothing was called.
    OublierAppels();
    // Too long: refused before any lookup.
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, Repeter(c.Lettre, c.Limite + 1)}}).Faute, c.Longueur);
    EXPECT_TRUE(Appels().empty());
    // A new label: created, then assigned; read back.
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, Repeter(c.Lettre, c.Limite)}}).Faute, "");
    // The assignment is listed first only because Appels puts the student service ahead of the
    // lists.
    EXPECT_EQ(Appels(), (std::vector<std::string>{eleve, creer}));
    EXPECT_EQ(Soap(lire, {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{Repeter(c.Lettre, c.Limite)});
    // The same label again: neither creation nor call.
    OublierAppels();
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, Repeter(c.Lettre, c.Limite)}}).Faute, "");
    // This also sets the starting point for the next request: the records are empty, so the single
    // assignment expected for Martin is his own.
    EXPECT_TRUE(Appels().empty());
    // The label of another student is reused for this one.
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", C(Martin)}, {c.Parametre, Repeter(c.Lettre, c.Limite)}}).Faute, "");
    EXPECT_EQ(Appels(), std::vector<std::string>{eleve});
    // Empty: no entry, no creation.
    OublierAppels();
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, ""}}).Faute, "");
    // The assignment is still made, because the student held an entry until now, but the list
    // receives no creation for an empty label. Reading the field then gives an empty text.
    EXPECT_EQ(Appels(), std::vector<std::string>{eleve});
    EXPECT_EQ(Soap(lire, {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{""});
    // A refused creation: its message; a refused assignment: the field's, the
    // new entry staying in its list.
    OublierAppels();
    // With the creation refused, no assignment may follow, so the list's creation is the one call
    // on record. "Nouveau" therefore stays out of the list and is still new when a later case
    // shares that list.
    Refusees = {creer};
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, "Nouveau"}}).Faute,
              Format(c.Creation, {std::string("Nouveau")}) + kRejet);
    EXPECT_EQ(Appels(), std::vector<std::string>{creer});
    Refusees = {c.Service};
    // Only the message is checked here, not the calls. For the town and the country, "Autre" is
    // already in the shared list from an earlier case, so a creation may or may not come before
    // the refused assignment.
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, "Autre"}}).Faute, Format(c.Echec, {Cle(Dupont)}) + kRejet);
    OublierAppels();
    Refusees.clear();
    EXPECT_EQ(Soap(modifier, {{"AEtudiant", cle}, {c.Parametre, "Autre"}}).Faute, "");
    // A single assignment, with no creation, shows that the entry made during the refused attempt
    // was kept and found again.
    EXPECT_EQ(Appels(), std::vector<std::string>{eleve});
  }
  // A new nationality makes a country whose code is one blank.
  const uint32_t pays = E(Dupont).InfoNaissance.Nationalite;
  // Guards the two lines below, which dereference the record of this number. The value comes from
  // the nationality case, the country case having changed the address and not this field.
  ASSERT_NE(pays, 0u);
  // The blank code belongs to countries made from a nationality. One made from a country name gets
  // an empty code, as TownCountryAndConsents checks.
  EXPECT_EQ(Racine->XiPays()->Donnees(pays)->Code, " ");
  EXPECT_EQ(Racine->XiPays()->Donnees(pays)->Nom, "Autre");
}

TEST_F(TEtudiantsSvcW, CivilityEmptyIsLookedUpAndCreatedLikeAnyOther) {
  EXPECT_EQ(Soap("ModifierCiviliteEtudiant", {{"AEtudiant", C(Zola)}, {"ACivilite", Repeter('c', 26)}}).Faute,
            "La civilité d'un étudiant ne doit pas dépasser 25 caractères.");
  // For the other lists an empty label means no entry. Here it is searched for like any label, not
  // found, and created, so Zola ends with a civility number other than 0 whose label is empty.
  EXPECT_EQ(Soap("ModifierCiviliteEtudiant", {{"AEtudiant", C(Zola)}, {"ACivilite", ""}}).Faute, "");
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Eleve.ModifierCivilite", "Civilite.Creer"}));
  EXPECT_NE(E(Zola).NumeroCivilite, 0u);
}

// ---------------------------------------------------------------------------
// Sex, order number, contribution, schooling

TEST_F(TEtudiantsSvcW, SexIsWrittenWithoutComparison) {
  const std::string cle = C(Dupont);
  // "X" is refused before the service is reached: the list of calls checked further down holds
  // only the two accepted changes.
  EXPECT_EQ(Soap("ModifierSexeEtudiant", {{"AEtudiant", cle}, {"ASexe", "X"}}).Faute,
            "Modification du sexe impossible ! Format attendu : F, f, M ou m.");
  EXPECT_EQ(Soap("ModifierSexeEtudiant", {{"AEtudiant", cle}, {"ASexe", "f"}}).Faute, "");
  EXPECT_TRUE(E(Dupont).InfoNaissance.Sexe);
  EXPECT_EQ(Soap("SexeEtudiant", {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{"F"});
  // The value is the one already stored, yet a second call is expected. Most other fields skip the
  // call when nothing changes, so this difference must be kept.
  EXPECT_EQ(Soap("ModifierSexeEtudiant", {{"AEtudiant", cle}, {"ASexe", "F"}}).Faute, "");
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Eleve.ModifierSexe", "Eleve.ModifierSexe"}));
  // Answers follow the order of the keys in the request. Zola's sex was not set by the test and is
  // read as "M".
  EXPECT_EQ(Soap("SexesTableauDEtudiants", {{"ATableau", ListeCles({Cle(Dupont), Cle(Zola)})}}).Valeurs,
            (std::vector<std::string>{"F", "M"}));
  // The refusal is set only now, and "m" is a valid letter, so the message comes from the
  // service's refusal and not from the format check.
  Refusees = {"ModifierSexe"};
  EXPECT_EQ(Soap("ModifierSexeEtudiant", {{"AEtudiant", cle}, {"ASexe", "m"}}).Faute,
            "Impossible de modifier le sexe de l'étudiant de clé " + cle + "." + kRejet);
}

TEST_F(TEtudiantsSvcW, OrderNumberIsUniqueAmongStudents) {
  const std::string cle = C(Dupont);
  EXPECT_EQ(Soap("ModifierNumeroDOrdreEtudiant", {{"AEtudiant", cle}, {"ANumero", Repeter('9', 17)}}).Faute,
            "Le numéro d'ordre d'un étudiant ne doit pas dépasser 16 caractères.");
  // "A1" was given to Martin in SetUp, so Dupont cannot take it. The number is compared with those
  // of the other students only, which is why Martin can send his own again just below.
  EXPECT_EQ(Soap("ModifierNumeroDOrdreEtudiant", {{"AEtudiant", cle}, {"ANumero", "A1"}}).Faute,
            "Ce numéro d'ordre est déjà attribué à un autre étudiant.");
  // Its own number: no call.
  EXPECT_EQ(Soap("ModifierNumeroDOrdreEtudiant", {{"AEtudiant", C(Martin)}, {"ANumero", "A1"}}).Faute, "");
  // Covers the three requests above together: too long, already taken and unchanged all end
  // without a call.
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierNumeroDOrdreEtudiant", {{"AEtudiant", cle}, {"ANumero", Repeter('9', 16)}}).Faute, "");
  EXPECT_EQ(E(Dupont).NumeroNational, Repeter('9', 16));
  // Empty: the call is made, even though others have none.
  OublierAppels();
  // Zola has no order number either, so a plain uniqueness check would refuse the empty value.
  // Empty is exempt, and since Dupont held sixteen digits it is a real change that must reach the
  // service.
  EXPECT_EQ(Soap("ModifierNumeroDOrdreEtudiant", {{"AEtudiant", cle}, {"ANumero", ""}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Eleve.ModifierNumeroNational"});
  Refusees = {"ModifierNumeroNational"};
  EXPECT_EQ(Soap("ModifierNumeroDOrdreEtudiant", {{"AEtudiant", cle}, {"ANumero", "B2"}}).Faute,
            "Impossible de modifier le numéro d'ordre de l'étudiant de clé " + cle + "." + kRejet);
}

TEST_F(TEtudiantsSvcW, ContributionAndItsReason) {
  const std::string cle = C(Zola);
  const std::string echecMotif = "Impossible de modifier le motif de non cotisation de l'étudiant de clé " + cle + ".";
  // A new student has neither "Oui" nor "Non", and this third state is read as an empty text.
  EXPECT_EQ(Soap("CotisationEtudiant", {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{""});
  // No reason unless the student does not contribute, before the length.
  EXPECT_EQ(Soap("ModifierMotifNonCotisationEtudiant", {{"AEtudiant", cle}, {"AMotif", Repeter('r', 451)}}).Faute,
            echecMotif + kRejet);
  EXPECT_EQ(Soap("ModifierCotisationEtudiant", {{"AEtudiant", cle}, {"ACotisation", "false"}}).Faute, "");
  EXPECT_EQ(Soap("CotisationEtudiant", {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{"Non"});
  EXPECT_EQ(Soap("ModifierMotifNonCotisationEtudiant", {{"AEtudiant", cle}, {"AMotif", Repeter('r', 451)}}).Faute,
            "Le motif de non cotisation d'un étudiant ne doit pas dépasser 450 caractères.");
  EXPECT_EQ(Soap("ModifierMotifNonCotisationEtudiant", {{"AEtudiant", cle}, {"AMotif", "Boursier"}}).Faute, "");
  EXPECT_EQ(Soap("MotifNonCotisationEtudiant", {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{"Boursier"});
  // Contributing clears the reason.
  OublierAppels();
  EXPECT_EQ(Soap("ModifierCotisationEtudiant", {{"AEtudiant", cle}, {"ACotisation", "true"}}).Faute, "");
  // Both calls go to the student service, so this order is the real one: the contribution is
  // changed, then the reason is cleared.
  EXPECT_EQ(Appels(), (std::vector<std::string>{"Eleve.ModifierCotisation", "Eleve.ModifierMotifCotisation"}));
  EXPECT_EQ(E(Zola).MotifCotisation, 0u);
  EXPECT_EQ(E(Zola).Cotisation, TypeCotisation::TC_Oui);
  // Even when the contribution was already "Oui".
  Changer(Zola, [](TypeEleve& e) { e.MotifCotisation = 1; });
  OublierAppels();
  // The contribution is already "Oui", so it is not sent again, but the reason put back directly
  // in the base must still be cleared. Skipping the whole operation for an unchanged contribution
  // would leave a reason on a student who contributes.
  EXPECT_EQ(Soap("ModifierCotisationEtudiant", {{"AEtudiant", cle}, {"ACotisation", "true"}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Eleve.ModifierMotifCotisation"});
  // Not filled in.
  OublierAppels();
  EXPECT_EQ(Soap("NePasRenseignerCotisationEtudiant", {{"AEtudiant", cle}}).Faute, "");
  EXPECT_EQ(E(Zola).Cotisation, TypeCotisation::TC_Sans);
  // Sent twice in a row: the first request changes "Oui" into the unset state, the second finds
  // nothing to change. One recorded call for the two requests proves it.
  EXPECT_EQ(Soap("NePasRenseignerCotisationEtudiant", {{"AEtudiant", cle}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Eleve.ModifierCotisation"});
  Refusees = {"ModifierCotisation"};
  EXPECT_EQ(Soap("ModifierCotisationEtudiant", {{"AEtudiant", cle}, {"ACotisation", "true"}}).Faute,
            "Impossible de modifier la cotisation de l'étudiant de clé " + cle + "." + kRejet);
  // Zola's contribution is unset at this point, and asking for that state again would call nothing
  // and give no fault. "Non" is written directly so that the refused call is really attempted.
  Changer(Zola, [](TypeEleve& e) { e.Cotisation = TypeCotisation::TC_Non; });
  EXPECT_EQ(Soap("NePasRenseignerCotisationEtudiant", {{"AEtudiant", cle}}).Faute,
            "Impossible de ne pas renseigner la cotisation de l'étudiant de clé " + cle + "." + kRejet);
  EXPECT_EQ(Soap("CotisationsTableauDEtudiants", {{"ATableau", ListeCles({Cle(Zola), Cle(Dupont)})}}).Valeurs,
            (std::vector<std::string>{"Non", ""}));
}

TEST_F(TEtudiantsSvcW, RepeatingAndBirthDate) {
  const std::string cle = C(Martin);
  // A new student does not repeat the year, so "false" changes nothing and no call is expected.
  EXPECT_EQ(Soap("ModifierRedoublantEtudiant", {{"AEtudiant", cle}, {"ARedoublant", "false"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierRedoublantEtudiant", {{"AEtudiant", cle}, {"ARedoublant", "true"}}).Faute, "");
  EXPECT_EQ(Soap("LeTableauDEtudiantsSontRedoublants", {{"ATableau", ListeCles({Cle(Martin), Cle(Zola)})}}).Valeurs,
            (std::vector<std::string>{"true", "false"}));
  OublierAppels();
  // This is the birth date that SetUp gave Martin. The text must be turned into a date and
  // compared with the stored one for the call to be skipped.
  EXPECT_EQ(Soap("ModifierDateDeNaissanceEtudiant", {{"AEtudiant", cle}, {"ADateDeNaissance", "2001-05-06"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierDateDeNaissanceEtudiant", {{"AEtudiant", cle}, {"ADateDeNaissance", "2002-07-08"}}).Faute, "");
  EXPECT_EQ(Soap("DateDeNaissanceEtudiant", {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{"2002-07-08"});
  Refusees = {"ModifierDate"};
  // The date differs from the one stored just above, so the call is attempted and refused.
  EXPECT_EQ(Soap("ModifierDateDeNaissanceEtudiant", {{"AEtudiant", cle}, {"ADateDeNaissance", "2003-01-01"}}).Faute,
            "Impossible de modifier la date de naissance de l'étudiant de clé " + cle + "." + kRejet);
}

// ---------------------------------------------------------------------------
// Identifiers, password, owner

TEST_F(TEtudiantsSvcW, CasIdentifierNeverLostSilently) {
  const std::string cle = C(Martin);
  const std::string echec = "Impossible de modifier l'identifiant CAS de l'étudiant de clé " + cle + ".";
  // The change first empties the identifier, then writes the new one, and tries the old one if the
  // new one is refused. With "nouveau" refused, the logins asked for are empty, "nouveau",
  // "ancien", and "ancien" remains. If "ancien" is refused as well, the identifier stays empty and
  // the message says that it could not be restored. If the emptying itself is refused, nothing
  // else is tried.
  struct {
    std::set<std::string> refuses;
    std::vector<std::string> demandes;
    std::string faute;
    std::string reste;
  } cas[] = {
      {{}, {"", "nouveau"}, "", "nouveau"},
      {{""}, {""}, echec + kRejet, "ancien"},
      {{"nouveau"}, {"", "nouveau", "ancien"}, echec + kRejet, "ancien"},
      {{"nouveau", "ancien"}, {"", "nouveau", "ancien"},
       echec + "\r\nL'identifiant CAS précédent n'a pas pu être rétabli." + kRejet, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.faute);
    // Each case leaves a different identifier behind, so "ancien" is written back directly before
    // the next one. Writing it this way adds nothing to LoginsCASDemandes.
    EcrireAuthentifiant(Martin, TypeGenreAuthentifiant::GAut_CAS, "ancien", std::nullopt);
    LoginsCASDemandes.clear();
    LoginsCASRefuses = c.refuses;
    EXPECT_EQ(Soap("ModifierIdentifiantCASEtudiant", {{"AEtudiant", cle}, {"AIdentifiant", "nouveau"}}).Faute, c.faute);
    EXPECT_EQ(LoginsCASDemandes, c.demandes);
    // Read through a request, so the test checks what is left in the base and not only the
    // message.
    EXPECT_EQ(Soap("IdentifiantCASEtudiant", {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{c.reste});
  }
  EXPECT_EQ(Soap("ModifierIdentifiantCASEtudiant", {{"AEtudiant", cle}, {"AIdentifiant", " x"}}).Faute,
            "L'identifiant CAS d'un étudiant ne doit pas commencer ni finir par un espace.");
}

TEST_F(TEtudiantsSvcW, PasswordNeedsAnAdministratorThenAUid) {
  const std::string echec = "Impossible de modifier le mot de passe de l'étudiant de clé ";
  const std::string admin = " : Opération autorisée seulement pour un administrateur";
  // No administrator is connected yet, but the fault is about length: the value is checked before
  // the right to change it.
  EXPECT_EQ(Soap("ModifierMotDePasseEtudiant", {{"AEtudiant", C(Martin)}, {"AMotDePasse", Repeter('p', 51)}}).Faute,
            "Le mot de passe d'un étudiant ne doit pas dépasser 50 caractères.");
  EXPECT_EQ(Soap("ModifierMotDePasseEtudiant", {{"AEtudiant", C(Martin)}, {"AMotDePasse", "x"}}).Faute,
            echec + C(Martin) + "." + admin + kRejet);
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // The session is handed back by reference, so setting this flag changes the rights that the next
  // requests see.
  Session().Administrateur = true;
  // Dupont has no UID. The administrator's right is now granted, so this second condition is the
  // one that refuses.
  EXPECT_EQ(Soap("ModifierMotDePasseEtudiant", {{"AEtudiant", C(Dupont)}, {"AMotDePasse", "x"}}).Faute,
            echec + C(Dupont) + ". : Opération autorisée seulement si son UID-identifiant est non vide" + kRejet);
  EXPECT_EQ(Soap("ModifierMotDePasseEtudiant", {{"AEtudiant", C(Martin)}, {"AMotDePasse", Repeter('p', 50)}}).Faute, "");
  // Reads the password as the base gives it back, which checks the full path from the request
  // through the encrypted parameter to the stored value.
  EXPECT_EQ(Racine->RequetesEleves()->GetMotDePasseEleve(Martin), Repeter('p', 50));
  OublierAppels();
  // The password sent is the one stored, so no call is made. The comparison is what makes this
  // request free of effect.
  EXPECT_EQ(Soap("ModifierMotDePasseEtudiant", {{"AEtudiant", C(Martin)}, {"AMotDePasse", Repeter('p', 50)}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  Refusees = {"ModifierMotDePasse"};
  // The message has no explanation between the key's full stop and the rejection text, unlike the
  // two refusals for a missing right or a missing UID.
  EXPECT_EQ(Soap("ModifierMotDePasseEtudiant", {{"AEtudiant", C(Martin)}, {"AMotDePasse", "y"}}).Faute,
            echec + C(Martin) + "." + kRejet);
}

TEST_F(TEtudiantsSvcW, OwnerOnlyByAnAdministrator) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // Kept by reference because the test needs both states: the first request runs without the
  // administrator's right, the later ones with it.
  essai_svcw::TSessionAdministrateurEssai& session = Session();
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  // An owner is a record in the table of user copies, found by last and first name together. The
  // number given here is what the student must hold after the change.
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  const std::string cle = C(Zola);
  const auto changer = [&](const std::string& nom, const std::string& prenom) {
    return Soap("ModifierProprietaireEtudiant",
                {{"AEtudiant", cle}, {"ANomProprietaire", nom}, {"APrenomProprietaire", prenom}});
  };
  // The user exists, so the missing right is the one reason to refuse. This message does not name
  // the student's key, unlike those of the other fields.
  EXPECT_EQ(changer("Durand", "Paul").Faute,
            std::string("Impossible de modifier le propriétaire de l'étudiant : Opération autorisée seulement pour un "
                        "administrateur") +
                kRejet);
  session.Administrateur = true;
  // The right is granted now, and the fault repeats the two names as they were sent.
  EXPECT_EQ(changer("Inconnu", "X").Faute, "L'utilisateur Inconnu X est inconnu.");
  EXPECT_EQ(changer("Durand", "Paul").Faute, "");
  EXPECT_EQ(E(Zola).Proprietaire, durand);
  EXPECT_EQ(Soap("ProprietaireEtudiant", {{"AEtudiant", cle}}).Valeurs, std::vector<std::string>{"Durand Paul"});
  Refusees = {"ModifierProprio"};
  OublierAppels();
  // Durand is already the owner. Since the service would refuse, an empty fault proves that the
  // operation stopped before calling it.
  EXPECT_EQ(changer("Durand", "Paul").Faute, "");
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Creation, deletion, lookups, parents, sorts

TEST_F(TEtudiantsSvcW, CreationChecksTheDateAndNamesItInItsMessages) {
  // The expected date text is built with the program's own formatting, so the test does not fix a
  // wording that may depend on the regional settings. The day is 29 February of a leap year, which
  // must pass as a valid date.
  const std::string longue = FormatDateTime("dddddd", EncodeDate(2004, 2, 29));
  EXPECT_EQ(Soap("CreerEtudiant", {{"ANom", "Roy"}, {"APrenom", Repeter('p', 26)}, {"ADateDeNaissance", "2004-02-29"}}).Faute,
            "Le prénom d'un étudiant ne doit pas dépasser 25 caractères.");
  // The date part is missing from the request altogether. The fault names the parameter, and
  // neither student nor call results from it.
  EXPECT_EQ(Soap("CreerEtudiant", {{"ANom", "Roy"}, {"APrenom", "Léa"}}).Faute,
            "Le paramètre 'ADateDeNaissance' ne peut pas être vide." + std::string(kRejet));
  EXPECT_TRUE(Appels().empty());
  const TRetourSoap r = Soap("CreerEtudiant", {{"ANom", "Roy"}, {"APrenom", "Léa"}, {"ADateDeNaissance", "2004-02-29"}});
  ASSERT_EQ(r.Faute, "");
  // The reply holds the new student's key, which has to be turned into an internal number before
  // the record can be read.
  const uint32_t n = Racine->XiEleve()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(r.Valeurs.at(0))));
  // Stops the test if the key leads to no student, since E would otherwise dereference a missing
  // record.
  ASSERT_NE(n, 0u);
  EXPECT_EQ(E(n).InfoNaissance.Date, EncodeDate(2004, 2, 29));
  Refusees = {"Creer"};
  EXPECT_EQ(Soap("CreerEtudiant", {{"ANom", "Roy"}, {"APrenom", "Léo"}, {"ADateDeNaissance", "2004-02-29"}}).Faute,
            "Impossible de créer l'étudiant de nom \"Roy\", prénom \"Léo\" et date de naissance \"" + longue + "\"." +
                kRejet);
  // The UID refused: the student stays.
  Refusees = {"ModifierIdentifiant"};
  EXPECT_EQ(Soap("CreerEtudiantAvecIdentifiant",
                 {{"ANom", "Roy"}, {"APrenom", "Léo"}, {"ADateDeNaissance", "2004-02-29"}, {"AIdentifiant", "uid-leo"}})
                .Faute,
            "Impossible d'affecter l'UID-identifiant \"uid-leo\" à l'étudiant de nom \"Roy\", prénom \"Léo\" et date de "
            "naissance \"" + longue + "\"." + kRejet);
  // The three starting students, Léa, and the Léo whose UID was refused make five. The earlier
  // creation of Léo, refused by the service, added nobody.
  EXPECT_EQ(Soap("NombreEtudiants").Valeurs, std::vector<std::string>{"5"});
  EXPECT_EQ(Soap("CreerEtudiantAvecIdentifiant",
                 {{"ANom", "Roy"}, {"APrenom", "Léo"}, {"ADateDeNaissance", "2004-02-29"}, {"AIdentifiant", " u"}})
                .Faute,
            "L'UID-identifiant d'un étudiant ne doit pas commencer ni finir par un espace.");
}

// A parameter given empty (an unset date, an empty photo) is refused before
// anything is called, by one rule: its message, then the rejection line.
TEST_F(TEtudiantsSvcW, EmptyParametersAreRefusedAlikeBeforeAnyCall) {
  struct Cas {
    const char* Operation;
    essai_svcw::TPartiesSoap Parties;
    const char* Parametre;
  };
  // The dates are left out of the request, while the photo is sent as an empty text. Both forms
  // must lead to the same refusal. The other parts are valid, so no other check can answer first.
  const Cas cas[] = {
      {"CreerEtudiant", {{"ANom", "Roy"}, {"APrenom", "Léa"}}, "ADateDeNaissance"},
      {"CreerEtudiantAvecIdentifiant", {{"ANom", "Roy"}, {"APrenom", "Léa"}, {"AIdentifiant", "uid-lea"}},
       "ADateDeNaissance"},
      {"ModifierDateDeNaissanceEtudiant", {{"AEtudiant", C(Zola)}}, "ADateDeNaissance"},
      {"AccederEtudiantsParNomPrenomEtDateDeNaissance", {{"ANom", "Zola"}, {"APrenom", "Emile"}}, "ADateDeNaissance"},
      {"ModifierPhotoEtudiant", {{"AEtudiant", C(Zola)}, {"AFormat", "fpJpeg"}, {"APhoto", ""}}, "APhoto"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    OublierAppels();
    EXPECT_EQ(Soap(c.Operation, c.Parties).Faute,
              "Le paramètre '" + std::string(c.Parametre) + "' ne peut pas être vide." + kRejet);
    EXPECT_TRUE(Appels().empty());
  }
  // After all the refusals the base is as SetUp left it: still three students, and Zola's birth
  // date untouched.
  EXPECT_EQ(Soap("NombreEtudiants").Valeurs, std::vector<std::string>{"3"});
  EXPECT_EQ(E(Zola).InfoNaissance.Date, EncodeDate(1999, 3, 4));
}

TEST_F(TEtudiantsSvcW, DeletionNamesTheStudentsStillPresent) {
  // One invalid key refuses the whole request: nothing is sent to the service, so Dupont is not
  // deleted although his key is valid.
  EXPECT_EQ(Soap("SupprimerTableauDEtudiants", {{"ATableau", ListeCles({Cle(Dupont), 777})}}).Faute,
            "La clé d'étudiant 777 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());
  NonSupprimables = {Martin, Zola};
  // The deletion is partial: Dupont goes, the two protected students stay. The message lists those
  // that remain in the order of the request, Zola before Martin, and not in the order of the keys.
  EXPECT_EQ(Soap("SupprimerTableauDEtudiants", {{"ATableau", ListeCles({Cle(Zola), Cle(Dupont), Cle(Martin)})}}).Faute,
            "Impossible de supprimer les étudiants de clés " + C(Zola) + " et " + C(Martin) + ".");
  EXPECT_FALSE(Racine->XiEleve()->ArticleExiste(Dupont));
  // The behaviour reads this set at each call, so emptying it is enough for the next deletion of
  // Zola to succeed.
  NonSupprimables.clear();
  EXPECT_EQ(Soap("SupprimerEtudiant", {{"AEtudiant", C(Zola)}}).Faute, "");
  EXPECT_FALSE(Racine->XiEleve()->ArticleExiste(Zola));
}

TEST_F(TEtudiantsSvcW, LookupsAndTheirMessages) {
  // Same name and birth date, another order number.
  const uint32_t jumeau = CreerEleve("Dupont", "Jean", EncodeDate(2000, 1, 2), "J2");
  // Name, first name and birth date do not identify one student, so the operation returns all the
  // matches. The twin, created last, comes second.
  EXPECT_EQ(Soap("AccederEtudiantsParNomPrenomEtDateDeNaissance",
                 {{"ANom", "Dupont"}, {"APrenom", "Jean"}, {"ADateDeNaissance", "2000-01-02"}})
                .Valeurs,
            (std::vector<std::string>{C(Dupont), C(jumeau)}));
  // The names match and the date is one day off, so all three criteria must agree. The message
  // repeats them, with the date in its long form.
  EXPECT_EQ(Soap("AccederEtudiantsParNomPrenomEtDateDeNaissance",
                 {{"ANom", "Dupont"}, {"APrenom", "Jean"}, {"ADateDeNaissance", "2000-01-03"}})
                .Faute,
            "Aucun étudiant n'a pour nom, prénom et date de naissance \"Dupont\", \"Jean\" et \"" +
                FormatDateTime("dddddd", EncodeDate(2000, 1, 3)) + "\".");
  EXPECT_EQ(Soap("AccederEtudiantParIdentifiant", {{"AIdentifiant", "uid-alice"}}).Valeurs,
            std::vector<std::string>{C(Martin)});
  EXPECT_EQ(Soap("AccederEtudiantParIdentifiant", {{"AIdentifiant", "uid-x"}}).Faute,
            "Aucun étudiant n'a pour UID-identifiant \"uid-x\".");
  // Two of the starting students have no UID, so searching for an empty one would match students
  // at random. It is refused with a message of its own instead of the one for an unknown UID.
  EXPECT_EQ(Soap("AccederEtudiantParIdentifiant", {{"AIdentifiant", ""}}).Faute,
            std::string("Impossible d'accéder à un étudiant par un identifiant vide.") + kRejet);
  EXPECT_EQ(Soap("AccederEtudiantParNumeroDOrdre", {{"ANumero", "A1"}}).Valeurs, std::vector<std::string>{C(Martin)});
  EXPECT_EQ(Soap("AccederEtudiantParNumeroDOrdre", {{"ANumero", "Z9"}}).Faute,
            "Aucun étudiant n'a pour numero d'ordre \"Z9\".");
  // Messages are compared letter for letter, and this one differs from the UID's: "acceder" has no
  // accent here.
  EXPECT_EQ(Soap("AccederEtudiantParNumeroDOrdre", {{"ANumero", ""}}).Faute,
            std::string("Impossible d'acceder à un étudiant par un identifiant vide.") + kRejet);
  EXPECT_EQ(Soap("AccederEtudiantParNumeroDOrdre", {{"ANumero", Repeter('9', 17)}}).Faute,
            "Le numéro d'ordre d'un étudiant ne doit pas dépasser 16 caractères.");
}

TEST_F(TEtudiantsSvcW, ParentsOfLevelOneAndTwo) {
  TypeResponsable r;
  Racine->XiResponsable()->InitialiserArticle(r);
  r.Nom = "Parent";
  const uint32_t parent = Racine->XiResponsable()->Creer(r);
  TypeRelationEleveResponsable rel;
  Racine->XiRelationEleveResponsable()->InitialiserArticle(rel);
  rel.NumeroEleve = Martin;
  rel.NumeroResponsable = parent;
  // The level of the relation decides which operation returns the parent. With a single relation
  // of level 2, the first parent is answered by the key 0 and the second by the parent's key.
  rel.Niveau = 2;
  Racine->XiRelationEleveResponsable()->Creer(rel);
  EXPECT_EQ(Soap("Parent1Etudiant", {{"AEtudiant", C(Martin)}}).Valeurs, std::vector<std::string>{"0"});
  EXPECT_EQ(Soap("Parent2Etudiant", {{"AEtudiant", C(Martin)}}).Valeurs,
            std::vector<std::string>{std::to_string(Racine->XiResponsable()->IdentDeNumero(parent))});
  EXPECT_EQ(Soap("Parent1Etudiant", {{"AEtudiant", "777"}}).Faute, "La clé d'étudiant 777 n'est pas valide.");
}

TEST_F(TEtudiantsSvcW, SortsKeepRepetitions) {
  // This UID sorts after Martin's "uid-alice", so the order by UID, with Zola's empty one first,
  // is the reverse of the order by name. The two sorts cannot be taken for one another.
  Changer(Dupont, [](TypeEleve& e) { e.Identifiant = "uid-bruno"; });
  // Zola appears at both ends, so the sorts have to bring the two occurrences together without
  // dropping one.
  const std::string tableau = ListeCles({Cle(Zola), Cle(Martin), Cle(Dupont), Cle(Zola)});
  EXPECT_EQ(Soap("TrierTableauDEtudiantsParCle", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{C(Dupont), C(Martin), C(Zola), C(Zola)}));
  EXPECT_EQ(Soap("TrierTableauDEtudiantsParNomPrenomEtDateDeNaissance", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{C(Dupont), C(Martin), C(Zola), C(Zola)}));
  // An empty UID comes first.
  EXPECT_EQ(Soap("TrierTableauDEtudiantsParIdentifiant", {{"ATableau", tableau}}).Valeurs,
            (std::vector<std::string>{C(Zola), C(Zola), C(Martin), C(Dupont)}));
  EXPECT_EQ(Soap("TrierTableauDEtudiantsParCle", {{"ATableau", ListeCles({777})}}).Faute,
            "La clé d'étudiant 777 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Address details, photos

TEST_F(TEtudiantsSvcW, TownCountryAndConsents) {
  // An empty town clears it and leaves the places alone.
  ASSERT_EQ(Soap("ModifierVilleEtudiant", {{"AEtudiant", C(Dupont)}, {"AVille", "Lyon"}}).Faute, "");
  // Counted after "Lyon" was created and before the town is emptied, so any entry made for an
  // empty label would show as a difference.
  const int64_t lieux = Racine->XiLieu()->GetNbArticles();
  OublierAppels();
  EXPECT_EQ(Soap("ModifierVilleEtudiant", {{"AEtudiant", C(Dupont)}, {"AVille", ""}}).Faute, "");
  EXPECT_EQ(E(Dupont).Adresse.Ville, 0u);
  EXPECT_EQ(Racine->XiLieu()->GetNbArticles(), lieux);
  EXPECT_EQ(Appels(), std::vector<std::string>{"Eleve.ModifierVille"});
  EXPECT_EQ(Soap("VillesTableauDEtudiants", {{"ATableau", ListeCles({Cle(Dupont), Cle(Martin)})}}).Valeurs.size(), 2u);
  // A country is found by its name: a text held only as another country's
  // nationality asks for a new country, named after the text, its
  // nationality too, its code empty (the base's unique nationalities then
  // refuse it).
  ASSERT_EQ(Soap("ModifierNationaliteEtudiant", {{"AEtudiant", C(Martin)}, {"ANationalite", "Monaco"}}).Faute, "");
  TypePays p;
  Racine->XiPays()->LireArticleExistant(E(Martin).InfoNaissance.Nationalite, p);
  // Only the name changes: the record keeps "Monaco" as its nationality. The text can now be found
  // as a nationality but not as a country name, which is the situation under test.
  p.Nom = "Principauté";
  Racine->XiPays()->Modifier(E(Martin).InfoNaissance.Nationalite, p);
  std::vector<std::string> demandes;
  // Takes a copy of the present behaviour before it is replaced, so the new one can note the three
  // texts and then still do the creation. The replacement refers to local variables of this test,
  // so it is usable only while the test body runs.
  const auto creer = Listes["Pays"]->Comportements["Creer"];
  Listes["Pays"]->Comportements["Creer"] = [&](const TAppel& a) {
    demandes.push_back(a.Valeur<std::string>("ANom") + "|" + a.Valeur<std::string>("ANationalite") + "|" +
                       a.Valeur<std::string>("ACode"));
    creer(a);
  };
  EXPECT_EQ(Soap("ModifierPaysEtudiant", {{"AEtudiant", C(Dupont)}, {"APays", "Monaco"}}).Faute,
            "Impossible de créer le pays \"Monaco\"." + std::string(kRejet));
  // The trailing bar shows the empty code. Name and nationality are both the text that was asked
  // for.
  EXPECT_EQ(demandes, std::vector<std::string>{"Monaco|Monaco|"});
  // The creation failed, so no country was assigned.
  EXPECT_EQ(E(Dupont).Adresse.NumeroPays, 0u);
  // A new country, read back by its name.
  const int64_t pays = Racine->XiPays()->GetNbArticles();
  EXPECT_EQ(Soap("ModifierPaysEtudiant", {{"AEtudiant", C(Dupont)}, {"APays", "Andorre"}}).Faute, "");
  EXPECT_EQ(Racine->XiPays()->GetNbArticles(), pays + 1);
  EXPECT_EQ(Racine->XiPays()->Donnees(E(Dupont).Adresse.NumeroPays)->Code, "");
  EXPECT_EQ(Soap("PaysEtudiant", {{"AEtudiant", C(Dupont)}}).Valeurs, std::vector<std::string>{"Andorre"});
  // Consents: an unchanged value calls nothing; a refusal gives its message.
  for (const auto& [op, service, lire, message] :
       std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"ModifierAutorisationReceptionSMSEtudiant", "ModifierReceptionSMS", "AutorisationReceptionSMSEtudiant",
            "Impossible de modifier l'autorisation de réception de SMS de l'étudiant de clé %d."},
           {"ModifierEstDestinataireCourriersAbsencesEtudiant", "ModifierDestinataireEnvoiInfo",
            "EstDestinataireCourriersAbsencesEtudiant",
            "Impossible de modifier l'option destinataire des courriers liés à la vie scolaire de l'étudiant de clé %d."}}) {
    SCOPED_TRACE(op);
    const std::string parametre = op == "ModifierAutorisationReceptionSMSEtudiant" ? "AAutorisationReceptionSMS"
                                                                                   : "AEstDestinataire";
    // The present value is read first instead of being assumed, so the test holds whatever a new
    // student is given by default.
    const TRetourSoap stocke = Soap(lire, {{"AEtudiant", C(Zola)}});
    ASSERT_EQ(stocke.Valeurs.size(), 1u);
    const std::string avant = stocke.Valeurs[0], apres = avant == "true" ? "false" : "true";
    OublierAppels();
    // The service refuses from here on. Sending the present value must give no fault, because
    // nothing is called, while the opposite value must bring out the refusal.
    Refusees = {service};
    EXPECT_EQ(Soap(op, {{"AEtudiant", C(Zola)}, {parametre, avant}}).Faute, "");
    EXPECT_TRUE(Appels().empty());
    EXPECT_EQ(Soap(op, {{"AEtudiant", C(Zola)}, {parametre, apres}}).Faute, Format(message, {Cle(Zola)}) + kRejet);
    Refusees.clear();
    EXPECT_EQ(Soap(op, {{"AEtudiant", C(Zola)}, {parametre, apres}}).Faute, "");
    // The read operation must follow the accepted change, which also shows that the refused
    // attempt just before did not alter the value.
    EXPECT_EQ(Soap(lire, {{"AEtudiant", C(Zola)}}).Valeurs, std::vector<std::string>{apres});
  }
}

TEST_F(TEtudiantsSvcW, PhotoMissingErasedAndItsMessages) {
  // A missing photo is not a fault: the reply holds one empty value.
  EXPECT_EQ(Soap("PhotoEtudiant", {{"AEtudiant", C(Dupont)}, {"AFormat", "fpPng"}}).Valeurs,
            std::vector<std::string>{""});
  // An unknown key gives the message of the erasing operation followed by the rejection text,
  // whereas reading a photo with the same key gives the usual message about an invalid key.
  EXPECT_EQ(Soap("EffacerPhotoEtudiant", {{"AEtudiant", "777"}}).Faute,
            "Impossible d'effacer la photo de l'étudiant de clé 777." + std::string(kRejet));
  EXPECT_EQ(Soap("ModifierPhotoEtudiant", {{"AEtudiant", C(Dupont)}, {"AFormat", "fpPng"}, {"APhoto", ""}}).Faute,
            "Le paramètre 'APhoto' ne peut pas être vide." + std::string(kRejet));
  EXPECT_EQ(Soap("PhotoEtudiant", {{"AEtudiant", "777"}, {"AFormat", "fpJpeg"}}).Faute,
            "La clé d'étudiant 777 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Promotions, TDs and options

namespace {

// One call of ModifierPromotionsTableau as the service received it.
struct TChangementAppartenance {
  std::vector<uint32_t> Eleves;
  // Stays 0 when the operation gives no date, which is the case for changes over the whole year.
  double Date = 0;
  std::vector<uint32_t> Tableaux[4];  // add over the year, remove over the year, entry, exit
  bool AvecSuppressionNote = false;
  TypeOptionOperationTableau Option = OOT_AnnulerSiErreur;
};

// The students' base with promotions P1 and P2, a TD of P1 and an option;
// the membership service applies the changes as the data server would, and
// refuses the additions when told.
class TAppartenancesSvcW : public TEtudiantsSvcW {
 protected:
  // The base class comes first, since the resources are created in the base that it builds and the
  // behaviour is attached to the service that it registers.
  void SetUp() override {
    TEtudiantsSvcW::SetUp();
    P1 = Ressource(TypeGenreRessource::Classe, "P1");
    P2 = Ressource(TypeGenreRessource::Classe, "P2");
    TD1 = Ressource(TypeGenreRessource::TD, "TD1");
    Opt = Ressource(TypeGenreRessource::Option, "Opt");
    // Kept in a member as well as attached to the service, so a test can put a refusing behaviour
    // in its place and restore this one afterwards.
    Appliquer = [this](const TAppel& a) {
      TChangementAppartenance c;
      c.Eleves = a.Tableau("ATableauEleves");
      c.Date = a.Valeur<TDateTime>("ADateChangement").Valeur();
      // The order of these names fixes the meaning of the indexes 0 to 3 in Tableaux, which the
      // loops below and the tables of expected results both use.
      const char* noms[] = {"ATabPromosAAjouterSurAnnee", "ATabPromosASupprimerSurAnnee", "ATabPromosEntree",
                            "ATabPromosSortie"};
      for (int i = 0; i < 4; ++i) c.Tableaux[i] = a.Tableau(noms[i]);
      c.AvecSuppressionNote = a.Valeur<bool>("AAvecSuppressionNote");
      c.Option = a.Valeur<TypeOptionOperationTableau>("AOption");
      // Recorded before the refusal, so that a refused addition still counts among the changes a
      // test examines.
      Changements.push_back(c);
      // Only additions over the whole year are refused. An entry at a date still passes, which is
      // what lets an operation put a former promotion back after the refusal.
      if (RefuserAjouts && !c.Tableaux[0].empty()) throw Exception(kRefusService);
      TXiRelationRessourceEleve& m = *Racine->XiRelationRessourceEleve();
      for (uint32_t e : c.Eleves) {
        // Zero for both dates means a membership without limits, covering the whole year. The
        // entry at a date, on the next line, fixes the start and leaves the end open.
        for (uint32_t r : c.Tableaux[0]) Membre(e, r, 0, 0);
        for (uint32_t r : c.Tableaux[2]) Membre(e, r, c.Date, 0);
        for (uint32_t r : c.Tableaux[1])
          for (uint32_t rel : m.GetRelationsEleveRessource(e, r)) m.Supprimer(rel);
        for (uint32_t r : c.Tableaux[3])
          for (uint32_t rel : m.GetRelationsEleveRessource(e, r)) {
            TypeRelationRessourceEleve t;
            m.LireArticleExistant(rel, t);
            // The date of an exit is the first day outside, so the last day of membership is the
            // day before. An exit asked for on 1 July 2027 is stored as 30 June 2027.
            t.DateSortie = TDateTime(c.Date - 1);
            m.Modifier(rel, t);
          }
      }
    };
    Eleves->Comportements["ModifierPromotionsTableau"] = Appliquer;
  }
  // Creates the resource directly in the base and returns its internal number; R gives the key
  // that requests need. The kind is passed to the initialisation, since it decides whether the
  // resource is a promotion, a TD or an option.
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  uint32_t Membre(uint32_t eleve, uint32_t ressource, double entree, double sortie) {
    TypeRelationRessourceEleve t;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(t);
    // The kind is copied from the resource itself, so the membership cannot disagree with what it
    // points to.
    t.GenreRessource = Racine->XiRessource()->Donnees(ressource)->Genre;
    t.NumeroRessource = ressource;
    t.NumeroEleve = eleve;
    t.DateEntree = TDateTime(entree);
    t.DateSortie = TDateTime(sortie);
    return Racine->XiRelationRessourceEleve()->Creer(t);
  }
  std::string R(uint32_t ressource) { return std::to_string(Racine->XiRessource()->IdentDeNumero(ressource)); }
  // The student's memberships: (resource, entry, exit), by relation.
  std::vector<std::tuple<uint32_t, double, double>> Appartenances(uint32_t eleve) {
    std::vector<std::tuple<uint32_t, double, double>> v;
    TXiRelationRessourceEleve& m = *Racine->XiRelationRessourceEleve();
    for (uint32_t rel : m.GetRelationsDeEleve(eleve))
      v.emplace_back(m.Donnees(rel)->NumeroRessource, m.Donnees(rel)->DateEntree.Valeur(),
                     m.Donnees(rel)->DateSortie.Valeur());
    // Sorted so that two states compare equal even when the relations were deleted and created
    // again under other numbers.
    std::sort(v.begin(), v.end());
    return v;
  }

  uint32_t P1 = 0, P2 = 0, TD1 = 0, Opt = 0;
  bool RefuserAjouts = false;
  std::vector<TChangementAppartenance> Changements;
  essai_traitements::TypeComportement Appliquer;
};

}  // namespace

TEST_F(TAppartenancesSvcW, EachChangeSendsOneStudentTheResourceInItsArray) {
  // The date sent as "2026-10-05" in the dated requests, as the number that the service must
  // receive.
  const double d = EncodeDate(2026, 10, 5).Valeur();
  // Each row names an operation and the one array, out of four, that must receive the resource.
  // Additions use index 0 over the year and 2 at a date; removals use 1 and 3. The resource is
  // given by pointer to the fixture's member and read when the row is run.
  const struct {
    const char* Operation;
    const char* Parametre;
    uint32_t* Ressource;
    bool AvecDate;
    int Tableau;
    const char* Echec;  // with the student key, then the resource key
  } cas[] = {
      {"AjouterEtudiantALaPromotion", "APromotion", &P1, false, 0,
       "Impossible de modifier la promotion de l'étudiant de clé %d."},
      {"AjouterEtudiantALaPromotionALaDate", "APromotion", &P1, true, 2,
       "Impossible de modifier la promotion de l'étudiant de clé %d."},
      {"EnleverEtudiantDeLaPromotion", "APromotion", &P1, false, 1,
       "Impossible d'enlever l'étudiant de clé %0:d de la promotion de clé %1:d."},
      {"EnleverEtudiantDeLaPromotionALaDate", "APromotion", &P1, true, 3,
       "Impossible d'enlever l'étudiant de clé %0:d de la promotion de clé %1:d."},
      {"AjouterEtudiantATDOption", "ATDOption", &TD1, false, 0,
       "Impossible d'ajouter l'étudiant de clé %0:d au TD / à l'option de clé %1:d."},
      {"AjouterEtudiantATDOptionALaDate", "ATDOption", &Opt, true, 2,
       "Impossible d'ajouter l'étudiant de clé %0:d au TD / à l'option de clé %1:d."},
      {"EnleverEtudiantDeTDOption", "ATDOption", &TD1, false, 1,
       "Impossible d'enlever l'étudiant de clé %0:d du TD / de l'option de clé %1:d."},
      {"EnleverEtudiantDeTDOptionALaDate", "ATDOption", &Opt, true, 3,
       "Impossible d'enlever l'étudiant de clé %0:d du TD / de l'option de clé %1:d."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Operation);
    Changements.clear();
    essai_svcw::TPartiesSoap parties = {{"AEtudiant", C(Zola)}, {c.Parametre, R(*c.Ressource)}};
    if (c.AvecDate) parties.push_back({"ADate", "2026-10-05"});
    EXPECT_EQ(Soap(c.Operation, parties).Faute, "");
    // Stops here if there is not exactly one change, because the next line reads the first one.
    ASSERT_EQ(Changements.size(), 1u);
    const TChangementAppartenance& ch = Changements[0];
    EXPECT_EQ(ch.Eleves, std::vector<uint32_t>{Zola});
    EXPECT_EQ(ch.Date, c.AvecDate ? d : 0.0);
    // Checks all four arrays: the resource must be in the expected one and the other three must be
    // empty, so a resource sent twice would be caught.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ch.Tableaux[i], i == c.Tableau ? std::vector<uint32_t>{*c.Ressource} : std::vector<uint32_t>{}) << i;
    // These two settings are the same for the eight operations, additions included.
    EXPECT_TRUE(ch.AvecSuppressionNote);
    EXPECT_EQ(ch.Option, OOT_ContinuerSiErreur);
    // A refusal, and a key that names nothing: the operation's own message.
    Eleves->Comportements["ModifierPromotionsTableau"] = [](const TAppel&) { throw Exception(kRefusService); };
    // The key of the resource is supplied in each case, but the messages for adding to a promotion
    // use only the first argument, the student's key.
    const std::string echec = Format(c.Echec, {Cle(Zola), Racine->XiRessource()->IdentDeNumero(*c.Ressource)}) + kRejet;
    EXPECT_EQ(Soap(c.Operation, parties).Faute, echec);
    // The second part is the resource's key. An unknown one is told with the operation's own
    // message and the key as sent, not with the message about an invalid key.
    parties[1].second = "777";
    EXPECT_EQ(Soap(c.Operation, parties).Faute, Format(c.Echec, {Cle(Zola), 777u}) + kRejet);
    // The next row needs the recording behaviour again, since it counts its changes.
    Eleves->Comportements["ModifierPromotionsTableau"] = Appliquer;
  }
}

TEST_F(TAppartenancesSvcW, MembershipsAtADateAndToday) {
  // Zola is in P1 from 1 September to 31 December 2026, in TD1 from 1 September without end, and
  // in the option without limits. Martin is in two promotions at once, and Dupont in none.
  const double debut = EncodeDate(2026, 9, 1).Valeur(), fin = EncodeDate(2026, 12, 31).Valeur();
  Membre(Zola, P1, debut, fin);
  Membre(Zola, Opt, 0, 0);
  Membre(Zola, TD1, debut, 0);
  Membre(Martin, P1, 0, 0);
  Membre(Martin, P2, 0, 0);
  // Fixes today at 1 October 2026, inside all of Zola's memberships. The operations without a date
  // use today, so their answers would otherwise depend on when the test is run.
  THorlogeFixe horloge(EncodeDate(2026, 10, 1));
  EXPECT_EQ(Soap("PromotionEtudiant", {{"AEtudiant", C(Zola)}}).Valeurs, std::vector<std::string>{R(P1)});
  EXPECT_EQ(Soap("PromotionEtudiant", {{"AEtudiant", C(Dupont)}}).Valeurs, std::vector<std::string>{"0"});
  // The operation returns a single promotion, so two at the same date are a fault instead of an
  // arbitrary choice.
  EXPECT_EQ(Soap("PromotionEtudiant", {{"AEtudiant", C(Martin)}}).Faute,
            "L'étudiant de clé " + C(Martin) + " est dans plusieurs promotions.");
  // The TDs before the options, whatever their numbers.
  EXPECT_EQ(Soap("TDOptionsEtudiant", {{"AEtudiant", C(Zola)}}).Valeurs, (std::vector<std::string>{R(TD1), R(Opt)}));
  // One month before the start, only the membership without limits is left.
  EXPECT_EQ(Soap("TDOptionsEtudiantALaDate", {{"AEtudiant", C(Zola)}, {"ADate", "2026-08-01"}}).Valeurs,
            std::vector<std::string>{R(Opt)});
  // Zola left P1 on 31 December, so a date in January finds no promotion.
  EXPECT_EQ(Soap("PromotionsEtudiantALaDate", {{"AEtudiant", C(Zola)}, {"ADate", "2027-01-05"}}).Valeurs,
            std::vector<std::string>{""});
  EXPECT_EQ(Soap("EtudiantsPromotion", {{"APromotion", R(P1)}}).Valeurs,
            (std::vector<std::string>{C(std::min(Zola, Martin)), C(std::max(Zola, Martin))}));
  // 31 August is the day before the entry into TD1, which tests the lower limit to the day.
  EXPECT_EQ(Soap("EtudiantsTDOptionALaDate", {{"ATDOption", R(TD1)}, {"ADate", "2026-08-31"}}).Valeurs,
            std::vector<std::string>{""});
  EXPECT_EQ(Soap("EtudiantsPromotion", {{"APromotion", "777"}}).Faute, "La clé de promotion 777 n'est pas valide.");
}

TEST_F(TAppartenancesSvcW, ChangingThePromotionPutsTheOldOneBackWhenTheAdditionFails) {
  const double entree = EncodeDate(2026, 9, 1).Valeur(), sortie = EncodeDate(2027, 6, 30).Valeur();
  Membre(Zola, P1, entree, sortie);
  // To the current promotion: nothing called.
  EXPECT_EQ(Soap("ModifierPromotionEtudiant", {{"AEtudiant", C(Zola)}, {"APromotion", R(P1)}}).Faute, "");
  // Zola is already in P1, so the request succeeds without sending a change; removing and adding
  // him again would lose his dates.
  EXPECT_TRUE(Changements.empty());
  // A refused addition: the student ends as he began.
  const auto avant = Appartenances(Zola);
  RefuserAjouts = true;
  EXPECT_EQ(Soap("ModifierPromotionEtudiant", {{"AEtudiant", C(Zola)}, {"APromotion", R(P2)}}).Faute,
            "Impossible de modifier la promotion de l'étudiant de clé " + C(Zola) + "." + kRejet);
  // Compares resources and dates, not just the promotion: the limited period must come back and
  // not a membership over the whole year.
  EXPECT_EQ(Appartenances(Zola), avant);
  ASSERT_EQ(Changements.size(), 4u);  // removal, refused addition, entry, exit
  // The old membership is rebuilt in two steps, because an entry at a date leaves the end open:
  // first the entry on 1 September 2026, then an exit that sets the end.
  EXPECT_EQ(Changements[2].Tableaux[2], std::vector<uint32_t>{P1});
  EXPECT_EQ(Changements[2].Date, entree);
  EXPECT_EQ(Changements[3].Tableaux[3], std::vector<uint32_t>{P1});
  // An exit date is the first day outside, so ending on 30 June 2027 requires sending 1 July.
  // Sending the stored date itself would shorten the membership by one day.
  EXPECT_EQ(Changements[3].Date, sortie + 1);
  // Accepted: out of P1, into P2 over the year.
  RefuserAjouts = false;
  EXPECT_EQ(Soap("ModifierPromotionEtudiant", {{"AEtudiant", C(Zola)}, {"APromotion", R(P2)}}).Faute, "");
  // The removal over the year deleted the membership of P1 altogether instead of closing it, so
  // one relation is left, without dates.
  EXPECT_EQ(Appartenances(Zola), (std::vector<std::tuple<uint32_t, double, double>>{{P2, 0.0, 0.0}}));
  // In no promotion: added; in two: refused before any call.
  Changements.clear();
  EXPECT_EQ(Soap("ModifierPromotionEtudiant", {{"AEtudiant", C(Dupont)}, {"APromotion", R(P1)}}).Faute, "");
  // With no promotion to leave, the addition is the only change sent.
  EXPECT_EQ(Changements.size(), 1u);
  Membre(Martin, P1, 0, 0);
  Membre(Martin, P2, 0, 0);
  Changements.clear();
  // Martin is already in P2, but being in two promotions leaves it unclear which one to replace.
  // The request is refused with the operation's message, and no change is sent.
  EXPECT_EQ(Soap("ModifierPromotionEtudiant", {{"AEtudiant", C(Martin)}, {"APromotion", R(P2)}}).Faute,
            "Impossible de modifier la promotion de l'étudiant de clé " + C(Martin) + "." + kRejet);
  EXPECT_TRUE(Changements.empty());
}

TEST_F(TAppartenancesSvcW, CoursesOfStudentsAndStudentsOfCourses) {
  Membre(Zola, P1, 0, 0);
  Membre(Zola, TD1, 0, 0);
  Membre(Martin, TD1, 0, 0);
  TypeCours c;
  Racine->XiCours()->InitialiserArticle(c);
  essai_placement::NommerReferencesCours(essai_placement::CreerReferencesCours(*Racine), c);
  const uint32_t cours = Racine->XiCours()->Creer(c);
  // Ties the same course to the promotion and to the TD, over weeks 1 to 52. Zola belongs to both,
  // so he reaches the course by two ways, and Martin by one.
  for (uint32_t r : {P1, TD1}) {
    TypeRelationCours rel;
    Racine->XiRelationCours()->InitialiserArticle(rel);
    rel.NumeroCours = cours;
    rel.NumeroRessource = r;
    rel.NumeroOrdre = 1;
    rel.DomaineRelation.AjouterIntervalle(1, 52);
    Racine->XiRelationCours()->Creer(rel);
  }
  const std::string cle = std::to_string(Racine->XiCours()->IdentDeNumero(cours));
  // Shared by the promotion and its TD: twice.
  EXPECT_EQ(Soap("CoursEtudiant", {{"AEtudiant", C(Zola)}}).Valeurs, (std::vector<std::string>{cle, cle}));
  // The first date is after the second, so the period is empty and no course is returned; the
  // dates are not exchanged, and no fault is given.
  EXPECT_EQ(Soap("CoursEtudiantEntre2Dates", {{"AEtudiant", C(Zola)}, {"ADate1", "2026-12-01"}, {"ADate2", "2026-09-01"}})
                .Valeurs,
            std::vector<std::string>{""});
  // A student once per resource of the course.
  std::vector<std::string> eleves;
  for (const std::string& e : Soap("EtudiantsCours", {{"ACours", cle}}).Valeurs) eleves.push_back(e);
  // Both lists are sorted because the test fixes how often each student appears, not in which
  // order.
  std::sort(eleves.begin(), eleves.end());
  // Zola comes twice, through P1 and TD1, and Martin once, through TD1.
  std::vector<std::string> attendus{C(Zola), C(Zola), C(Martin)};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(eleves, attendus);
  EXPECT_EQ(Soap("EtudiantsCours", {{"ACours", "777"}}).Faute, "La clé de cours 777 n'est pas valide.");
}

TEST_F(TEtudiantsSvcW, PhotoOfKindOneCreatedThenUpdatedAndFitted) {
  // The photo service keeps the bytes by student; the record names a file.
  TServiceEnregistreur& photos = Inscrire<IServicePhoto>();
  TServiceEnregistreur& lecture = Inscrire<IServicePhotoServeur>();
  // The behaviours below refer to this local map, so they are usable only during the test body.
  std::map<uint32_t, std::vector<uint8_t>> stockees;
  // One behaviour serves both creation and update: it stores the bytes either way, and the record
  // of calls tells which of the two the operation chose.
  const auto ecrire = [&](const TAppel& a) {
    EXPECT_EQ(a.Valeur<TypeGenreIndividu>("AGenreIndividu"), TypeGenreIndividu::GI_Etudiant);
    const uint32_t n = a.Valeur<uint32_t>("ANumeroIndividu");
    TFluxSerialisable* flux = a.Valeur<TFluxSerialisable*>("AStream");
    const std::string_view o = flux->Octets();
    // Takes the bytes from the stream's current position, not from its start, so the test sees
    // what a reader of the stream would get.
    stockees[n].assign(o.begin() + flux->GetPosition(), o.end());
    // Links a file record to the student on the first write. Without it NumeroPhoto would stay 0,
    // and the second change could not be told from a first one and expected as an update.
    if (E(n).NumeroPhoto == 0) {
      TypeFichierExterne f{};
      f.CheminRelatif = "photo" + std::to_string(n);
      const uint32_t fichier = Racine->XiFichierExterne()->Creer(f);
      Changer(n, [&](TypeEleve& e) { e.NumeroPhoto = fichier; });
    }
  };
  photos.Comportements["CreerEtAffecterPhotoIndividu"] = ecrire;
  photos.Comportements["MettreAJourPhotoIndividu"] = ecrire;
  lecture.Comportements["LirePhotoIndividu"] = [&](const TAppel& a) {
    const auto it = stockees.find(a.Valeur<uint32_t>("ANumeroIndividu"));
    // With no stored bytes the stream parameter is left as it was, so the caller receives no
    // picture.
    if (it == stockees.end()) return;
    TFluxSerialisable* flux = Nouveau<TFluxSerialisable>(false);
    flux->WriteBuffer(it->second.data(), static_cast<int64_t>(it->second.size()));
    // Writing leaves the position at the end, so it is brought back to 0 for the reader to find
    // the bytes.
    flux->SetPosition(0);
    a.Valeur<TFluxSerialisable*>("AStream") = flux;
  };
  // A noisy picture of more than 200 kB.
  platform::TImageRGB image;
  image.Largeur = 640;
  image.Hauteur = 480;
  image.Pixels.resize(size_t(640) * 480 * 3);
  // A fixed seed gives the same picture at each run. Near-random pixels compress badly, which
  // makes the file large; the unsigned arithmetic may wrap without harm, and the byte is taken
  // from bits 16 to 23.
  uint32_t graine = 147;
  for (uint8_t& p : image.Pixels) {
    graine = graine * 1103515245u + 12345u;
    p = uint8_t(graine >> 16);
  }
  std::vector<uint8_t> grand;
  ASSERT_TRUE(platform::EncoderJPEG(image, 80, grand));
  // Makes sure that the picture really needs fitting. A smaller file could pass the size check
  // below without having been reduced.
  ASSERT_GT(grand.size(), 200000u);
  const auto modifier = [&](const char* format, const std::vector<uint8_t>& octets) {
    return Soap("ModifierPhotoEtudiant",
                {{"AEtudiant", C(Martin)}, {"AFormat", format}, {"APhoto", soap::EcrireBase64(octets)}});
  };
  ASSERT_EQ(modifier("fpJpeg", grand).Faute, "");
  EXPECT_EQ(photos.Appels, std::vector<std::string>{"CreerEtAffecterPhotoIndividu"});
  platform::TImageRGB stockee;
  // The operation must shrink the picture before storing it: at most 40960 bytes, and at most 245
  // by 315 pixels once decoded. The source is 640 by 480 and over 200000 bytes, so both limits are
  // at work.
  ASSERT_LE(stockees[Martin].size(), 40960u);
  ASSERT_TRUE(platform::DecoderJPEG(stockees[Martin].data(), stockees[Martin].size(), stockee));
  EXPECT_LE(stockee.Largeur, 245);
  EXPECT_LE(stockee.Hauteur, 315);
  // The second change updates; read back as PNG.
  std::vector<uint8_t> png;
  // A picture well within the limits. Its pixels are the first 7200 bytes of the earlier noise, 60
  // by 40 by 3.
  image.Largeur = 60;
  image.Hauteur = 40;
  image.Pixels.resize(size_t(60) * 40 * 3);
  ASSERT_TRUE(platform::EncoderPNG(image, png));
  ASSERT_EQ(modifier("fpPng", png).Faute, "");
  // The student now has a photo record, so the second change must go to the update and not create
  // another photo.
  EXPECT_EQ(photos.Appels, (std::vector<std::string>{"CreerEtAffecterPhotoIndividu", "MettreAJourPhotoIndividu"}));
  const TRetourSoap lu = Soap("PhotoEtudiant", {{"AEtudiant", C(Martin)}, {"AFormat", "fpPng"}});
  ASSERT_EQ(lu.Valeurs.size(), 1u);
  const std::vector<uint8_t> octets = soap::LireBase64(lu.Valeurs[0]);
  platform::TImageRGB relue;
  ASSERT_TRUE(platform::DecoderPNG(octets.data(), octets.size(), relue));
  // The small picture keeps its size through storing and reading back, so fitting only reduces
  // what is too large and does not enlarge the rest.
  EXPECT_EQ(relue.Largeur, 60);
  EXPECT_EQ(relue.Hauteur, 40);
}

}  // namespace essai_webservice_svcw_etudiants
