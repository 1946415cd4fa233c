// The registration of the teacher, TD and teacher-status services: the
// shared resource operations first, then each service's own in the
// interface's order; each parameter that holds article numbers sits at its
// place and travels as an ident of its table, and no other parameter of the
// own operations is declared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/ListesReference.h"
#include "model/Professeurs.h"
#include "tests/services/ProfesseursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_enregistrement_professeurs {

using namespace kc;
using essai_services::TypeNumeroSurTable;
using essai_services::VerifierNumerosSurTables;

namespace {

// Checks what a service's registration declares against hand-written tables. Operations reads the
// registered names out of the generic proxy found in Liste, so a test can compare them, in order,
// with the interface. Each test then builds rows of operation, parameter, table and zero-based
// position, taking the tables from Racine, and hands them to VerifierNumerosSurTables. The tests
// make no Service call of their own, so Liste and Racine must already be filled by the base
// fixture.
class EnregistrementProfesseurs : public essai_services::Professeurs {
 protected:
  // The operation names of the registered description from slot `premiere`.
  std::vector<std::string> Operations(const TGUID& iid, int32_t premiere) {
    // The cast goes to the generic proxy because GetInfoService, the way to the registered method
    // descriptions, is called on that type. Any other kind of proxy gives null here and is
    // reported as a failure.
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(Liste.GetProxy(iid).get());
    EXPECT_NE(generique, nullptr);
    std::vector<std::string> r;
    // EXPECT_NE records the failure but does not stop the function, and gtest's ASSERT macros
    // cannot be used in a function that returns a value. This explicit return prevents the null
    // dereference below; the caller then compares an empty list with a filled one and fails too.
    if (!generique) return r;
    Intf<IInfoServiceInvocable> info = generique->GetInfoService();
    // Names are pushed in slot order, so element i of the result is the operation at slot premiere
    // + i. A start at or past GetNombreMethodes gives an empty list rather than an error.
    for (int32_t m = premiere; m < info->GetNombreMethodes(); ++m) r.push_back(info->GetInfoMethodeDIndice(m)->FNom);
    return r;
  }
};

// Two separate checks cover the teacher service: the names and order of its own operations, then
// the place and table of each article number among their parameters. An operation added to the
// interface needs its name at the right place in the first list and, if it takes article numbers,
// a row in the second.
TEST_F(EnregistrementProfesseurs, ServiceProfesseur) {
  // The slot count of the resource interface doubles as the index of the first teacher operation,
  // since slots count from zero and the shared ones come first.
  const int32_t partagees = InfoServiceDe<IServiceRessource>()->GetNombreMethodes();
  // Pins the count at 69, so "Creer" is expected at slot 69 and "AjouterQuotites" at slot 70. A
  // change to the shared interface fails here first, which tells a shifted start apart from a
  // wrong list of names.
  EXPECT_EQ(partagees, 66 + 3);
  // Vector equality makes both order and length count: two swapped operations fail just as a
  // missing one does. The list follows the interface rather than themes, which is why
  // "ModifierStatut" stands between "ModifierQuotiteT1" and "ModifierQuotiteT3".
  EXPECT_EQ(Operations(IServiceProfesseur::IID, partagees),
            (std::vector<std::string>{
                "Creer", "AjouterQuotites", "AffecterMatieresEnseigneesPourTableau", "ModifierAutorisation",
                "ModifierAutorisationTableau", "ModifierCivilite", "ModifierCiviliteDuTableau",
                "AffecterPromotionsEnseigneesPourTableau", "ModifierPrenom", "ModifierNomJF", "ModifierCodeFiscal",
                "ModifierDate", "ModifierVilleNaissance", "ModifierAdresse1", "ModifierAdresse2", "ModifierAdresse3",
                "ModifierAdresse4", "ModifierCodePostal", "ModifierVille", "ModifierPays", "ModifierProvince",
                "ModifierTelephonePortable", "ModifierTelephonePortableIndicatif",
                "ModifierTelephonePortableIndicatifTableau", "ModifierTelephoneFixe", "ModifierTelephoneBureau",
                "AffecterPhoto", "ModifierApportAnnuelDuTableau", "ModifierQuotiteService",
                "ModifierNombreMoisDeTravail", "ModifierModeCalculHS", "ModifierQuotiteMensuelle", "ModifierQuotiteT1",
                "ModifierStatut", "ModifierQuotiteT3", "ModifierQuotiteT1MaxHebdo", "ModifierQuotiteT1MaxCycle",
                "ModifierQuotiteHebdomadaire", "AffecterQuotites", "EnleverQuotites", "ModifierJoursParAnMaximum",
                "ModifierJoursParAnMaximumTableau", "ModifierJoursParSemaineMaximum",
                "ModifierJoursParSemaineMaximumTableau", "ModifierDemiJoursParSemaineMaximum",
                "ModifierDemiJoursParSemaineMaximumTableau", "AjouterDiplomePreferentielTableau",
                "ModifierReceptionSMS", "ModifierReceptionSMSTableau", "ModifierReceptionEMAIL",
                "ModifierReceptionEMAILTableau", "SupprimerDiplomePreferentielTableau", "ModifierCoutParDefaut",
                "ModifierCoutParDefautTableau", "ModifierIdentifiantCAS", "EffacerIdentifiantCASTableau",
                "AffecterCoutPromo", "AffecterCoutPromoTableau", "SupprimerAffectationsCoutPromo"}));
  // Teacher numbers are expected as idents of the resource table, and so are the ANumeroDiplome
  // and ATableauPromo numbers in the rows below. One pointer therefore serves parameters with
  // quite different names.
  TXiClientServeur_* r = Racine->XiRessource();
  TXiClientServeur_* couts = Racine->XiCoutHoraire();
  // A vector, because the loops below append to it. The last field is the parameter's position
  // from zero: in "Creer" the created number is at 4, so positions 0 to 3 have no row and must not
  // be declared as numbers. The ".Elements" suffix names the items inside an array parameter.
  // These 39 rows cover the 20 operations that do not fit the loops; the loops add 39 more, one
  // for each remaining operation, 78 in all for 59 operations.
  std::vector<TypeNumeroSurTable> attendus = {
      {"Creer", "ANumeroCree", r, 4},
      {"AjouterQuotites", "ANumeroProfesseur", r, 0},
      {"AjouterQuotites", "ANumeroCree", Racine->XiQuotitesProfesseur(), 1},
      {"AffecterMatieresEnseigneesPourTableau", "ATableauProfesseurs.Elements", r, 0},
      {"ModifierAutorisation", "ANumeroRessource", r, 0},
      {"ModifierAutorisation", "ANumeroAutorisation", Racine->XiAutorisationProfesseur(), 1},
      {"ModifierAutorisationTableau", "ATableauRessource.Elements", r, 0},
      {"ModifierAutorisationTableau", "ANumeroAutorisation", Racine->XiAutorisationProfesseur(), 1},
      {"ModifierCivilite", "ANumeroRessource", r, 0},
      {"ModifierCivilite", "ANumeroCivilite", Racine->XiCivilite(), 1},
      {"ModifierCiviliteDuTableau", "ATableauRessources.Elements", r, 0},
      {"ModifierCiviliteDuTableau", "ANumeroCivilite", Racine->XiCivilite(), 1},
      {"AffecterPromotionsEnseigneesPourTableau", "ATableauProfesseurs.Elements", r, 0},
      {"ModifierVilleNaissance", "ANumeroRessource", r, 0},
      {"ModifierVilleNaissance", "ANumeroVille", Racine->XiLieu(), 1},
      {"ModifierVille", "ANumeroRessource", r, 0},
      {"ModifierVille", "ANumeroVille", Racine->XiLieu(), 1},
      {"ModifierPays", "ANumeroRessource", r, 0},
      {"ModifierPays", "ANumeroPays", Racine->XiPays(), 1},
      {"ModifierProvince", "ANumeroRessource", r, 0},
      {"ModifierProvince", "ANumeroProvince", Racine->XiProvince(), 1},
      {"AffecterPhoto", "ANumeroRessource", r, 0},
      {"AffecterPhoto", "ANumeroPhoto", Racine->XiFichierExterne(), 1},
      {"ModifierStatut", "ANumeroRessource", r, 0},
      {"ModifierStatut", "ANumeroStatutProfesseur", Racine->XiStatutProfesseur(), 1},
      {"AjouterDiplomePreferentielTableau", "ATableau.Elements", r, 0},
      {"AjouterDiplomePreferentielTableau", "ANumeroDiplome", r, 1},
      {"SupprimerDiplomePreferentielTableau", "ATableau.Elements", r, 0},
      {"SupprimerDiplomePreferentielTableau", "ANumeroDiplome", r, 1},
      {"ModifierCoutParDefaut", "ANumeroRessource", r, 0},
      {"ModifierCoutParDefaut", "ANumeroCout", couts, 1},
      {"ModifierCoutParDefautTableau", "ATableau.Elements", r, 0},
      {"ModifierCoutParDefautTableau", "ANumeroCout", couts, 1},
      {"AffecterCoutPromo", "ANumeroRessource", r, 0},
      {"AffecterCoutPromo", "ATableauPromo.Elements", r, 1},
      {"AffecterCoutPromo", "ATableauCout.Elements", couts, 2},
      {"AffecterCoutPromoTableau", "ATableauProfs.Elements", r, 0},
      {"AffecterCoutPromoTableau", "ATableauPromo.Elements", r, 1},
      {"AffecterCoutPromoTableau", "ATableauCout.Elements", couts, 2},
  };
  // Every other operation: its resource, or its array of resources.
  for (const char* o :
       {"ModifierPrenom", "ModifierNomJF", "ModifierCodeFiscal", "ModifierDate", "ModifierAdresse1", "ModifierAdresse2",
        "ModifierAdresse3", "ModifierAdresse4", "ModifierCodePostal", "ModifierTelephonePortable",
        "ModifierTelephonePortableIndicatif", "ModifierTelephoneFixe", "ModifierTelephoneBureau",
        "ModifierQuotiteService", "ModifierNombreMoisDeTravail", "ModifierModeCalculHS", "ModifierQuotiteMensuelle",
        "ModifierQuotiteT1", "ModifierQuotiteT3", "ModifierQuotiteT1MaxHebdo", "ModifierQuotiteT1MaxCycle",
        "ModifierQuotiteHebdomadaire", "AffecterQuotites", "EnleverQuotites", "ModifierJoursParAnMaximum",
        "ModifierJoursParSemaineMaximum", "ModifierDemiJoursParSemaineMaximum", "ModifierReceptionSMS",
        "ModifierReceptionEMAIL", "ModifierIdentifiantCAS", "SupprimerAffectationsCoutPromo"})
    attendus.push_back({o, "ANumeroRessource", r, 0});
  // These array operations are kept apart from the next loop because their parameter has a
  // different name, ATableauRessources instead of ATableau. Rows match by name, so merging the two
  // loops would break one group.
  for (const char* o : {"ModifierTelephonePortableIndicatifTableau", "ModifierApportAnnuelDuTableau",
                        "ModifierReceptionSMSTableau", "ModifierReceptionEMAILTableau", "EffacerIdentifiantCASTableau"})
    attendus.push_back({o, "ATableauRessources.Elements", r, 0});
  // The three limits on working days call their array just ATableau, like the diploma and
  // default-cost rows above.
  for (const char* o : {"ModifierJoursParAnMaximumTableau", "ModifierJoursParSemaineMaximumTableau",
                        "ModifierDemiJoursParSemaineMaximumTableau"})
    attendus.push_back({o, "ATableau.Elements", r, 0});
  // The start slot is passed along so that the shared resource operations, which have no rows
  // here, are not held to this list.
  VerifierNumerosSurTables(Liste, IServiceProfesseur::IID, attendus, partagees);
}

// The TD interface also extends the resource one, so its own two operations are read from the slot
// after the shared ones.
TEST_F(EnregistrementProfesseurs, ServiceTD) {
  const int32_t partagees = InfoServiceDe<IServiceRessource>()->GetNombreMethodes();
  EXPECT_EQ(Operations(IServiceTD::IID, partagees), (std::vector<std::string>{"Creer", "CreerPourTableauPartition"}));
  // Partition numbers come in at position 3 in both operations, but the created numbers move from
  // 6 to 7, because the array form has one more parameter in between. Input and output also sit on
  // different tables: a partition goes in, a resource comes out.
  const TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroPartition", Racine->XiPartition(), 3},
      {"Creer", "ANumeroCree", Racine->XiRessource(), 6},
      {"CreerPourTableauPartition", "ATableauPartitions.Elements", Racine->XiPartition(), 3},
      {"CreerPourTableauPartition", "ANumerosCrees.Elements", Racine->XiRessource(), 7},
  };
  // As for teachers, the check begins at the service's own operations; without the start slot the
  // shared ones would be examined against rows that do not mention them.
  VerifierNumerosSurTables(Liste, IServiceTD::IID, attendus, partagees);
}

// The status service does not build on the shared resource operations, so no shared count is
// computed and its own operations start at slot 3.
TEST_F(EnregistrementProfesseurs, ServiceStatutProfesseur) {
  // Fourteen names are expected from slot 3, so "Creer" is at slot 3 and "SupprimerTableau" at
  // slot 16.
  EXPECT_EQ(Operations(IServiceStatutProfesseur::IID, 3),
            (std::vector<std::string>{"Creer", "ModifierNom", "ModifierQuotite", "ModifierT1", "ModifierT2Forfait",
                                      "ModifierT3", "ModifierDefaut", "ModifierMaxT1ParSemaine",
                                      "ModifierMaxT1ParCycle", "ModifierDomaineApplication",
                                      "ModifierDomaineApplicationTableau", "ModifierQuotiteHebdo", "Supprimer",
                                      "SupprimerTableau"}));
  TXiClientServeur_* s = Racine->XiStatutProfesseur();
  // The three operations that differ from the common pattern: one returns a new number at position
  // 4, and two take arrays whose parameter names differ from each other (ATableauStatutsProf and
  // ATableauStatuts).
  std::vector<TypeNumeroSurTable> attendus = {
      {"Creer", "ANumeroCree", s, 4},
      {"ModifierDomaineApplicationTableau", "ATableauStatutsProf.Elements", s, 0},
      {"SupprimerTableau", "ATableauStatuts.Elements", s, 0},
  };
  // Eleven operations share one shape, a single status number in first place. With the three rows
  // above, each of the fourteen operations has exactly one row.
  for (const char* o : {"ModifierNom", "ModifierQuotite", "ModifierT1", "ModifierT2Forfait", "ModifierT3",
                        "ModifierDefaut", "ModifierMaxT1ParSemaine", "ModifierMaxT1ParCycle",
                        "ModifierDomaineApplication", "ModifierQuotiteHebdo", "Supprimer"})
    attendus.push_back({o, "ANumeroStatutProfesseur", s, 0});
  // No start slot is given, so the helper's default applies; this interface has no shared resource
  // operations to leave out.
  VerifierNumerosSurTables(Liste, IServiceStatutProfesseur::IID, attendus);
}

}  // namespace

}  // namespace essai_services_enregistrement_professeurs
