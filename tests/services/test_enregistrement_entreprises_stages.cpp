// The registration of the eight services of companies, internship masters,
// company activities and functions, internships, internship documents,
// establishments and their kinds: each interface's operations in their
// order (their index travels), each parameter that holds article numbers
// at its place and travelling as an ident of its table, no other parameter
// declared, and the special rights 12 of the document-fetching operation.
// On this root no table travels: the kind's whole record is declared only
// over a network table (the loopback tests check it there).
#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Entreprises.h"
#include "model/Etablissements.h"
#include "model/ListesReference.h"
#include "model/Stages.h"
#include "netbase/SerialisateursArticles.h"
#include "services/ServiceEntreprise.h"
#include "services/ServiceEtablissement.h"
#include "services/ServiceStage.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_enregistrement_entreprises_stages {

using essai_services::TypeNumeroSurTable;
using essai_services::VerifierNumerosSurTables;

// Checks what eight services expose for remote calls against lists written out by hand. SetUp
// registers them all before each test; a test then reads an interface's description back through
// its proxy in the shared Liste, compares the operation names in order, and hands the expected
// number parameters to VerifierNumerosSurTables. The expected tables are pointers taken from the
// same Racine the services are registered on, so a row stands for the very table in use and not
// for a name. Adding, removing or moving an operation or a number parameter in an interface means
// changing its list here too.
class EnregistrementEntreprisesStages : public essai_services::RacineDesServices {
 protected:
  // The base fixture is set up before the first Service call, because the registrations work on
  // the root and the list it provides. The eight registrations serve nine interfaces in the tests
  // below, since TServiceDocumentDeStage answers two of them.
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceEntreprise>();
    Service<TServiceMaitreDeStage>();
    Service<TServiceActiviteEntreprise>();
    Service<TServiceFonctionDansEntreprise>();
    Service<TServiceStage>();
    Service<TServiceDocumentDeStage>();
    Service<TServiceEtablissement>();
    Service<TServiceGenreEtablissement>();
  }
  // The description the list's proxy of `iid` serves.
  Intf<IInfoServiceInvocable> Info(const TGUID& iid) {
    // Only the generic proxy class gives access to a description. If the list returns no such
    // proxy for the identifier, the cast gives null and the caller receives an empty reference,
    // which it must test before use.
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(Liste.GetProxy(iid).get());
    return generique ? generique->GetInfoService() : nullptr;
  }
  // The operations of the interface after those of IInterface, in order.
  std::vector<std::string> Operations(const TGUID& iid) {
    std::vector<std::string> noms;
    Intf<IInfoServiceInvocable> info = Info(iid);
    // A missing description yields one placeholder name instead of an empty list. It equals none
    // of the expected lists, so the comparison fails with the reason visible in its output, and
    // the loop below is not reached with a null reference.
    if (!info) return {"(service non recensé)"};
    // Methods are indexed from 0 and the three of IInterface come first, so an interface's own
    // operations start at index 3. An interface with three operations has a count of 6, and the
    // loop reads indices 3, 4 and 5.
    for (int32_t m = 3; m < info->GetNombreMethodes(); ++m) noms.push_back(info->GetInfoMethodeDIndice(m)->FNom);
    return noms;
  }
};

// Both interfaces are checked in one test because they share the company table: a master's
// creation and its ModifierEntreprise carry company numbers. Each block opens its own trace, so a
// failure message says which interface it concerns.
TEST_F(EnregistrementEntreprisesStages, CompaniesAndMasters) {
  TBaseXiKC& b = *Racine;
  TXiClientServeur_* const e = b.XiEntreprise();
  TXiClientServeur_* const m = b.XiMaitreDeStage();
  {
    SCOPED_TRACE("IServiceEntreprise");
    // The whole vector is compared, so two swapped names fail just as a missing one does. The
    // outer parentheses are needed: the preprocessor does not treat braces as grouping, and the
    // commas between the names would otherwise split the macro's arguments.
    EXPECT_EQ(Operations(IServiceEntreprise::IID),
              (std::vector<std::string>{
                  "Creer", "Supprimer", "SupprimerTableau", "ModifierNom", "ModifierAdresse1", "ModifierAdresse2",
                  "ModifierAdresse3", "ModifierAdresse4", "ModifierCodePostal", "ModifierVille", "ModifierPays",
                  "ModifierProvince", "ModifierTelephoneFixe", "ModifierTelephonePortableIndicatif",
                  "ModifierTelephonePortableNumero", "ModifierFax", "ModifierActivite", "ModifierAPE",
                  "ModifierProprietaire", "ModifierProprietaireTableau", "ModifierCiviliteResponsable",
                  "ModifierNomResponsable", "ModifierPrenomsResponsable", "ModifierFonctionResponsable",
                  "ModifierEmailResponsable", "ModifierTelephoneFixeResponsable",
                  "ModifierTelephonePortableIndicatifResponsable", "ModifierTelephonePortableNumeroResponsable",
                  "ModifierFaxResponsable"}));
    // A row gives the operation, the parameter, its table and its position counted from 0. A
    // suffix ".Elements" designates the numbers inside an array parameter rather than the array
    // itself. These twelve rows hold what differs between operations; the company number that the
    // single modifications have in common is appended below, which is why this is a vector.
    std::vector<TypeNumeroSurTable> attendus = {
        {"Creer", "ANumeroCree", e, 1},
        {"Supprimer", "ANumeroEntreprise", e, 0},
        {"SupprimerTableau", "ATableauEntreprises.Elements", e, 0},
        {"ModifierVille", "ANumeroVille", b.XiLieu(), 1},
        {"ModifierPays", "ANumeroPays", b.XiPays(), 1},
        {"ModifierProvince", "ANumeroProvince", b.XiProvince(), 1},
        {"ModifierActivite", "ANumeroActivite", b.XiActiviteEntreprise(), 1},
        {"ModifierProprietaire", "ANumeroProprietaire", b.XiCopieUtilisateur(), 1},
        {"ModifierProprietaireTableau", "ATableauEntreprise.Elements", e, 0},
        {"ModifierProprietaireTableau", "ANumeroProprietaire", b.XiCopieUtilisateur(), 1},
        {"ModifierCiviliteResponsable", "ANumeroCiviliteResponsable", b.XiCivilite(), 1},
        {"ModifierFonctionResponsable", "ANumeroFonctionResponsable", b.XiFonctionDansEntreprise(), 1},
    };
    // Every single modification names its company first.
    for (const char* operation :
         {"ModifierNom", "ModifierAdresse1", "ModifierAdresse2", "ModifierAdresse3", "ModifierAdresse4",
          "ModifierCodePostal", "ModifierVille", "ModifierPays", "ModifierProvince", "ModifierTelephoneFixe",
          "ModifierTelephonePortableIndicatif", "ModifierTelephonePortableNumero", "ModifierFax", "ModifierActivite",
          "ModifierAPE", "ModifierProprietaire", "ModifierCiviliteResponsable", "ModifierNomResponsable",
          "ModifierPrenomsResponsable", "ModifierFonctionResponsable", "ModifierEmailResponsable",
          "ModifierTelephoneFixeResponsable", "ModifierTelephonePortableIndicatifResponsable",
          "ModifierTelephonePortableNumeroResponsable", "ModifierFaxResponsable"})
      attendus.push_back({operation, "ANumeroEntreprise", e, 0});
    // The check must come after the loop, once the list is complete: 12 rows above and 25 appended
    // make 37. ModifierVille, for example, then has two rows, ANumeroVille at position 1 and
    // ANumeroEntreprise at position 0. Rows need not follow parameter order, as each carries its
    // own position.
    VerifierNumerosSurTables(Liste, IServiceEntreprise::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceMaitreDeStage");
    EXPECT_EQ(Operations(IServiceMaitreDeStage::IID),
              (std::vector<std::string>{"Creer", "Supprimer", "SupprimerTableau", "ModifierCivilite", "ModifierNom",
                                        "ModifierPrenoms", "ModifierEmail", "ModifierTelephoneFixe",
                                        "ModifierTelephonePortableIndicatif", "ModifierTelephonePortableNumero",
                                        "ModifierFax", "ModifierEntreprise", "ModifierFonction",
                                        "ModifierProprietaire", "ModifierProprietaireTableau"}));
    // Creation takes the company at position 2 and gives the new master's number at position 3, so
    // two tables appear in a single operation. Mixing up `e` and `m` here would expect a master's
    // number to travel as a company's.
    std::vector<TypeNumeroSurTable> attendus = {
        {"Creer", "ANumeroEntreprise", e, 2},
        {"Creer", "ANumeroCree", m, 3},
        {"SupprimerTableau", "ATableauMaitresDeStage.Elements", m, 0},
        {"ModifierCivilite", "ANumeroCivilite", b.XiCivilite(), 1},
        {"ModifierEntreprise", "ANumeroEntreprise", e, 1},
        {"ModifierFonction", "ANumeroFonction", b.XiFonctionDansEntreprise(), 1},
        {"ModifierProprietaire", "ANumeroProprietaire", b.XiCopieUtilisateur(), 1},
        {"ModifierProprietaireTableau", "ATableauMaitreDeStage.Elements", m, 0},
        {"ModifierProprietaireTableau", "ANumeroProprietaire", b.XiCopieUtilisateur(), 1},
    };
    // Unlike the company list, this loop also covers Supprimer, whose master number has the same
    // name and position as in the modifications. The two array operations stay out because their
    // numbers are under ".Elements". The 12 rows added here bring the list to 21.
    for (const char* operation :
         {"Supprimer", "ModifierCivilite", "ModifierNom", "ModifierPrenoms", "ModifierEmail", "ModifierTelephoneFixe",
          "ModifierTelephonePortableIndicatif", "ModifierTelephonePortableNumero", "ModifierFax", "ModifierEntreprise",
          "ModifierFonction", "ModifierProprietaire"})
      attendus.push_back({operation, "ANumeroMaitreDeStage", m, 0});
    VerifierNumerosSurTables(Liste, IServiceMaitreDeStage::IID, attendus);
  }
}

// The two label lists are alike but for their table and number parameter.
TEST_F(EnregistrementEntreprisesStages, ActivitiesAndFunctions) {
  // Each entry holds what varies between the two interfaces, and the name is there only for the
  // trace. Another label list with the same three operations would need just one more entry, plus
  // its registration in SetUp.
  const struct {
    const char* Interface;
    TGUID Iid;
    const char* Numero;
    TXiClientServeur_* Table;
  } listes[] = {
      {"IServiceActiviteEntreprise", IServiceActiviteEntreprise::IID, "ANumeroActiviteEntreprise",
       Racine->XiActiviteEntreprise()},
      {"IServiceFonctionDansEntreprise", IServiceFonctionDansEntreprise::IID, "ANumeroFonctionDansEntreprise",
       Racine->XiFonctionDansEntreprise()},
  };
  for (const auto& l : listes) {
    SCOPED_TRACE(l.Interface);
    EXPECT_EQ(Operations(l.Iid), (std::vector<std::string>{"Ajouter", "Modifier", "Supprimer"}));
    // The rows are rebuilt on each pass because their table and parameter name come from the
    // current entry. The created number has the same name in both interfaces and sits at position
    // 1, while an existing label's number comes first.
    const TypeNumeroSurTable attendus[] = {
        {"Ajouter", "ANumeroCree", l.Table, 1},
        {"Modifier", l.Numero, l.Table, 0},
        {"Supprimer", l.Numero, l.Table, 0},
    };
    VerifierNumerosSurTables(Liste, l.Iid, attendus);
  }
}

// The 23 operations fall into three creations, 11 operations on one internship and 9 on an array
// of internships. The lists below follow that split. ModifierEtudiant and ModifierSujet have no
// array counterpart, so the two groups are not mirror images.
TEST_F(EnregistrementEntreprisesStages, Internships) {
  TBaseXiKC& b = *Racine;
  TXiClientServeur_* const s = b.XiStage();
  TXiClientServeur_* const eleves = b.XiEleve();
  TXiClientServeur_* const e = b.XiEntreprise();
  TXiClientServeur_* const m = b.XiMaitreDeStage();
  // Both the responsible teacher and the tutor are expected on this one table, so their four
  // operations share `r` and the parameter name ANumeroEnseignant.
  TXiClientServeur_* const r = b.XiRessource();
  TXiClientServeur_* const avantages = b.XiAvantageEnNature();
  EXPECT_EQ(Operations(IServiceStage::IID),
            (std::vector<std::string>{
                "CreerStage", "CreerStageEtudiant", "CreerStageEtudiantEntreprise", "Supprimer", "SupprimerTableau",
                "ModifierEtudiant", "ModifierDates", "ModifierDatesTableau", "ModifierEntreprise",
                "ModifierEntrepriseTableau", "ModifierMaitreDeStage", "ModifierMaitreDeStageTableau", "ModifierSujet",
                "ModifierEnseignantResponsable", "ModifierEnseignantResponsableTableau", "ModifierEnseignantTuteur",
                "ModifierEnseignantTuteurTableau", "ModifierRemuneration", "ModifierRemunerationTableau",
                "ModifierDevise", "ModifierDeviseTableau", "ModifierAvantagesEnNature",
                "ModifierAvantagesEnNatureTableau"}));
  // The created number comes after the inputs, so its position varies with the form of creation: 1
  // with the student alone, 2 with a company added, 3 with a master as well. ANumerosEntreprise
  // has no ".Elements" suffix despite its plural name: the row designates the parameter itself,
  // unlike ANumerosStage.Elements.
  std::vector<TypeNumeroSurTable> attendus = {
      {"CreerStage", "ANumeroEtudiant", eleves, 0},
      {"CreerStage", "ANumeroEntreprise", e, 1},
      {"CreerStage", "ANumeroMaitreDeStage", m, 2},
      {"CreerStage", "ANumeroCree", s, 3},
      {"CreerStageEtudiant", "ANumeroEtudiant", eleves, 0},
      {"CreerStageEtudiant", "ANumeroCree", s, 1},
      {"CreerStageEtudiantEntreprise", "ANumeroEtudiant", eleves, 0},
      {"CreerStageEtudiantEntreprise", "ANumeroEntreprise", e, 1},
      {"CreerStageEtudiantEntreprise", "ANumeroCree", s, 2},
      {"ModifierEtudiant", "ANumeroEtudiant", eleves, 1},
      {"ModifierEntreprise", "ANumeroEntreprise", e, 1},
      {"ModifierEntrepriseTableau", "ANumerosEntreprise", e, 1},
      {"ModifierMaitreDeStage", "ANumeroMaitreDeStage", m, 1},
      {"ModifierMaitreDeStageTableau", "ANumeroMaitreDeStage", m, 1},
      {"ModifierEnseignantResponsable", "ANumeroEnseignant", r, 1},
      {"ModifierEnseignantTuteur", "ANumeroEnseignant", r, 1},
      {"ModifierEnseignantResponsableTableau", "ANumeroEnseignant", r, 1},
      {"ModifierEnseignantTuteurTableau", "ANumeroEnseignant", r, 1},
      {"ModifierAvantagesEnNature", "AAvantagesAjoutes.Elements", avantages, 1},
      {"ModifierAvantagesEnNature", "AAvantagesSupprimes.Elements", avantages, 2},
      {"ModifierAvantagesEnNatureTableau", "AAvantagesAjoutes.Elements", avantages, 1},
      {"ModifierAvantagesEnNatureTableau", "AAvantagesSupprimes.Elements", avantages, 2},
  };
  // Operations on dates, subject, pay and currency have no row in the list above, so the
  // internship number added here is the only article number expected of them. Their other
  // parameters are not idents of a table.
  for (const char* operation :
       {"Supprimer", "ModifierEtudiant", "ModifierDates", "ModifierEntreprise", "ModifierMaitreDeStage",
        "ModifierSujet", "ModifierEnseignantResponsable", "ModifierEnseignantTuteur", "ModifierRemuneration",
        "ModifierDevise", "ModifierAvantagesEnNature"})
    attendus.push_back({operation, "ANumeroStage", s, 0});
  // The array forms carry the internships at position 0 too, but under another parameter name and
  // through the elements. An operation put in the wrong loop would be looked up with a parameter
  // it does not have. With these 9 rows the list reaches 42.
  for (const char* operation :
       {"SupprimerTableau", "ModifierDatesTableau", "ModifierEntrepriseTableau", "ModifierMaitreDeStageTableau",
        "ModifierEnseignantResponsableTableau", "ModifierEnseignantTuteurTableau", "ModifierRemunerationTableau",
        "ModifierDeviseTableau", "ModifierAvantagesEnNatureTableau"})
    attendus.push_back({operation, "ANumerosStage.Elements", s, 0});
  VerifierNumerosSurTables(Liste, IServiceStage::IID, attendus);
}

// One service answers both document interfaces; the fetching operation
// carries the special rights 12 with every remote call.
TEST_F(EnregistrementEntreprisesStages, InternshipDocumentsBothInterfaces) {
  TXiClientServeur_* const d = Racine->XiDocumentDeStage();
  {
    SCOPED_TRACE("IServiceDocumentDeStage");
    EXPECT_EQ(Operations(IServiceDocumentDeStage::IID),
              (std::vector<std::string>{"Creer", "Modifier", "ModifierNom", "SupprimerTableau"}));
    // Creation has its internship at position 0 and the created number at position 4. The
    // positions between them have no row, because no article number is expected there.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroStage", Racine->XiStage(), 0},
        {"Creer", "ANumeroCree", d, 4},
        {"Modifier", "ANumeroDocumentDeStage", d, 0},
        {"ModifierNom", "ANumeroDocumentDeStage", d, 0},
        {"SupprimerTableau", "ATableauDocumentsDeStage.Elements", d, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceDocumentDeStage::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceDocumentDeStageServeur");
    // With a single name there is no comma inside the braces, so this vector needs no extra
    // parentheses in the macro.
    EXPECT_EQ(Operations(IServiceDocumentDeStageServeur::IID),
              std::vector<std::string>{"RecupererDocumentDeStageClient"});
    const TypeNumeroSurTable attendus[] = {
        {"RecupererDocumentDeStageClient", "ANumeroDocumentDeStage", d, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceDocumentDeStageServeur::IID, attendus);
    // The reference is kept in a local variable while `m`, a plain pointer obtained from the
    // description, is in use. Both are asserted before being dereferenced, so a missing operation
    // ends the test with a failure rather than a crash.
    Intf<IInfoServiceInvocable> info = Info(IServiceDocumentDeStageServeur::IID);
    ASSERT_TRUE(info);
    TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDeNom("RecupererDocumentDeStageClient");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->FAutorisationsSpeciales, 12);
  }
  // Both interfaces lead to the same service object.
  Intf<IServiceDocumentDeStage> documents = Liste.GetService<IServiceDocumentDeStage>();
  Intf<IServiceDocumentDeStageServeur> serveur = Liste.GetService<IServiceDocumentDeStageServeur>();
  ASSERT_TRUE(documents && serveur);
  // Pointers to two different interfaces of one object may hold different addresses, so comparing
  // them directly would prove nothing. Both are cast to the concrete class first.
  auto* service = dynamic_cast<TServiceDocumentDeStage*>(documents.get());
  // This assertion gives the final comparison its meaning: if both casts failed, two null pointers
  // would compare equal.
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(dynamic_cast<TServiceDocumentDeStage*>(serveur.get()), service);
}

TEST_F(EnregistrementEntreprisesStages, EstablishmentsAndKinds) {
  TXiClientServeur_* const e = Racine->XiEtablissement();
  TXiClientServeur_* const g = Racine->XiGenreEtablissement();
  {
    SCOPED_TRACE("IServiceEtablissement");
    // The names are kept in a variable because they serve twice, as the expected order and as the
    // source of the rows built below. Creer must stay first for that second use.
    const std::vector<std::string> operations = {
        "Creer", "ModifierNom", "ModifierRang", "ModifierAdresse", "ModifierGenreEtablissement",
        "ModifierNumeroRNE", "ModifierCP", "ModifierVille", "ModifierTelSecretariat", "ModifierFax",
        "ModifierOrigineConstruction", "ModifierCheminExportCarnelis", "ModifierNumeroHebergement"};
    EXPECT_EQ(Operations(IServiceEtablissement::IID), operations);
    std::vector<TypeNumeroSurTable> attendus = {
        {"Creer", "ANumeroCree", e, 2},
        {"ModifierGenreEtablissement", "ANumeroGenreEtablissement", g, 1},
    };
    // The loop starts at 1 to skip Creer, which has no existing establishment to name. The other
    // 12 operations each take it at position 0, giving 14 rows in all. The pointers from c_str()
    // remain valid during the check, since `operations` is constant and outlives `attendus`.
    // ModifierVille gets only this row: here, unlike for companies, the town is not expected as an
    // ident.
    for (size_t k = 1; k < operations.size(); ++k) attendus.push_back({operations[k].c_str(), "ANumeroEtablissement", e, 0});
    VerifierNumerosSurTables(Liste, IServiceEtablissement::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceGenreEtablissement");
    EXPECT_EQ(Operations(IServiceGenreEtablissement::IID),
              (std::vector<std::string>{"CreerSurModele", "Creer", "ModifierLibelle", "Supprimer"}));
    // Both forms of creation give the new number at position 1. The record passed to
    // CreerSurModele is not an article number, so it has no row and is examined separately below.
    const TypeNumeroSurTable attendus[] = {
        {"CreerSurModele", "ANumeroCree", g, 1},
        {"Creer", "ANumeroCree", g, 1},
        {"ModifierLibelle", "ANumeroGenreEtablissement", g, 0},
        {"Supprimer", "ANumeroGenreEtablissement", g, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceGenreEtablissement::IID, attendus);
    // Without a network table the record keeps the description's own
    // serialiser.
    Intf<IInfoServiceInvocable> info = Info(IServiceGenreEtablissement::IID);
    ASSERT_TRUE(info);
    TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDeNom("CreerSurModele");
    ASSERT_NE(m, nullptr);
    TInfoParametreServiceInvocable* p = m->GetInfoParametre("AGenreEtablissement");
    ASSERT_NE(p, nullptr);
    // The cast tests the serialiser's class: null means that the record has not been given the
    // article serialiser.
    EXPECT_EQ(dynamic_cast<TSerialisateurArticle*>(p->FSerialisateur.get()), nullptr);
  }
}

}  // namespace kc::essai_enregistrement_entreprises_stages
