// The registration of the teacher-authorisation, attached-document,
// programme and programme-content services: each parameter that holds
// article numbers sits at its place and travels as an ident of its table;
// no other parameter is declared. The document-fetching operation keeps
// the special rights 12.
#include <string>

#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Programmes.h"
#include "model/RelationsMatieres.h"
#include "services/ServiceAutorisationProfesseur.h"
#include "services/ServiceDocumentJoint.h"
#include "services/ServiceProgramme.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_enregistrement_programmes {

using essai_services::TypeNumeroSurTable;
using essai_services::VerifierNumerosSurTables;

// Compares the article numbers declared by the registration of four services with expected rows,
// one block per interface. The single test first calls Service for each service, then takes the
// tables from Racine and passes each block's rows to VerifierNumerosSurTables, which works on
// Liste. The document block for the server interface goes on to read the generic proxy directly,
// since the rows carry no special rights.
class EnregistrementProgrammesDocuments : public essai_services::RacineDesServices {};

// All blocks share one fixture instance and one Liste. The braces let each block reuse the name
// attendus and end its trace, so a failure is labelled with the interface it belongs to.
TEST_F(EnregistrementProgrammesDocuments, NumerosDeclaresSurLeursTables) {
  // The Service calls come before any block because the checks look the interfaces up in Liste.
  // Four calls serve five blocks: IServiceDocumentJointServeur has no call of its own.
  Service<TServiceAutorisationProfesseur>();
  Service<TServiceDocumentJoint>();
  Service<TServiceProgramme>();
  Service<TServiceProgrammeContenu>();
  TBaseXiKC& b = *Racine;
  {
    // The helper is shared by the blocks, so the line of a failure inside it would not tell which
    // interface was being checked. The trace adds that name to each message until the block
    // closes.
    SCOPED_TRACE("IServiceAutorisationProfesseur");
    TXiClientServeur_* a = b.XiAutorisationProfesseur();
    // "CreerSurModele" has its created number at position 1, so position 0 must stay undeclared;
    // the other operations take their number, or array of numbers, first.
    const TypeNumeroSurTable attendus[] = {
        {"CreerSurModele", "ANumeroCree", a, 1},
        {"ModifierSurModele", "ANumeroAutorisationProfesseur", a, 0},
        {"ModifierLibelle", "ANumeroAutorisationProfesseur", a, 0},
        {"Supprimer", "ANumeroAutorisationProfesseur", a, 0},
        {"SupprimerTableau", "ATableauAutorisationsProfesseur.Elements", a, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceAutorisationProfesseur::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceDocumentJoint");
    TXiClientServeur_* d = b.XiDocumentJoint();
    TXiClientServeur_* c = b.XiProgrammeContenu();
    // Three tables meet in "Creer": the teacher at 0 on the resource table, the programme content
    // at 4 and the new document at 5. Positions 1 to 3 have no row, so declaring one of them as a
    // number is an error.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroProfesseur", b.XiRessource(), 0},
        {"Creer", "ANumeroProgrammeContenu", c, 4},
        {"Creer", "ANumeroCree", d, 5},
        {"Modifier", "ANumeroDocumentJoint", d, 0},
        {"ModifierNom", "ANumeroDocumentJoint", d, 0},
        {"AjouterAuProgrammeContenu", "ANumeroDocumentJoint", d, 0},
        {"AjouterAuProgrammeContenu", "ANumeroProgrammeContenu", c, 1},
        {"EnleverAuProgrammeContenu", "ANumeroDocumentJoint", d, 0},
        {"EnleverAuProgrammeContenu", "ANumeroProgrammeContenu", c, 1},
        {"SupprimerTableau", "ATableauDocumentJoints.Elements", d, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceDocumentJoint::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceDocumentJointServeur");
    const TypeNumeroSurTable attendus[] = {
        {"RecupererDocumentJointClient", "ANumeroDocumentJoint", b.XiDocumentJoint(), 0},
    };
    VerifierNumerosSurTables(Liste, IServiceDocumentJointServeur::IID, attendus);
    // The proxy is held in a named Intf for the whole block, so the raw pointer obtained from it
    // by the cast stays valid while the method description is read.
    Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceDocumentJointServeur::IID);
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
    // An ASSERT in the test body leaves the whole test, not just this block: if it fails, the two
    // programme blocks below do not run.
    ASSERT_NE(generique, nullptr);
    TInfoMethodeServiceInvocable* m = generique->GetInfoService()->GetInfoMethodeDeNom("RecupererDocumentJointClient");
    // The lookup is by name, so a renamed operation stops the test here instead of leading to a
    // null dereference on the next line.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->FAutorisationsSpeciales, 12);
  }
  {
    SCOPED_TRACE("IServiceProgramme");
    TXiClientServeur_* p = b.XiProgramme();
    TXiClientServeur_* r = b.XiRessource();
    // "AssocierUnService" fills positions 0 to 3 without a gap: programme, two arrays on the
    // resource table, then subject. Since both arrays share a table, only their names and
    // positions tell them apart. "DupliquerTableau" takes its sources at 0 and gives the copies at
    // 1, both on the programme table.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroRessource", r, 0},
        {"Creer", "ANumeroCree", p, 2},
        {"DupliquerTableau", "ATableauProgramme.Elements", p, 0},
        {"DupliquerTableau", "ATableauProgrammeDupliques.Elements", p, 1},
        {"ModifierNom", "ANumeroProgramme", p, 0},
        {"SupprimerTableau", "ATableauProgrammes.Elements", p, 0},
        {"AssocierUnService", "ANumeroProgramme", p, 0},
        {"AssocierUnService", "ATableauRessource.Elements", r, 1},
        {"AssocierUnService", "ATableauProf.Elements", r, 2},
        {"AssocierUnService", "ANumeroMatiere", b.XiMatiere(), 3},
        {"EnleverLeServiceAssocie", "ANumeroProgramme", p, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceProgramme::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceProgrammeContenu");
    TXiClientServeur_* c = b.XiProgrammeContenu();
    TXiClientServeur_* p = b.XiProgramme();
    // "Creer" and "CreerXNouveaux" both have the parent programme at 0 and the result at 2, but
    // the second returns an array, hence the ".Elements" suffix. The URL operations name their
    // content ANumeroContenu, unlike the ANumeroProgrammeContenu used elsewhere, and the rows must
    // keep that difference.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroProgramme", p, 0},
        {"Creer", "ANumeroCree", c, 2},
        {"CreerXNouveaux", "ANumeroProgramme", p, 0},
        {"CreerXNouveaux", "ANumerosCrees.Elements", c, 2},
        {"DupliquerTableau", "ATableauProgrammeContenu.Elements", c, 0},
        {"DupliquerTableau", "ATableauProgrammeContenuDupliques.Elements", c, 1},
        {"ModifierNom", "ANumeroProgrammeContenu", c, 0},
        {"ModifierDescription", "ANumeroProgrammeContenu", c, 0},
        {"ModifierNoOrdre", "ANumeroProgrammeContenu", c, 0},
        {"ModifierNbSeance", "ANumeroProgrammeContenu", c, 0},
        {"ModifierDelai", "ANumeroProgrammeContenu", c, 0},
        {"SupprimerTableau", "ATableauProgrammeContenus.Elements", c, 0},
        {"AjouterURLs", "ANumeroContenu", c, 0},
        {"AjouterURLs", "ATableauURL.Elements", b.XiURL(), 1},
        {"EnleverURLs", "ANumeroContenu", c, 0},
        {"EnleverURLs", "ATableauURL.Elements", b.XiURL(), 1},
    };
    VerifierNumerosSurTables(Liste, IServiceProgrammeContenu::IID, attendus);
  }
}

}  // namespace kc::essai_enregistrement_programmes
