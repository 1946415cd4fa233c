// The registration of the export and import settings, print-format,
// translation, publication-variable, URL and display-panel services: each
// parameter that holds article numbers sits at its place and travels as an
// ident of its table; no other parameter is declared. The file-reading
// operations of the print formats keep the special rights 12.
#include <gtest/gtest.h>

#include <iterator>
#include <span>

#include "model/BaseXiKC.h"
#include "model/Etablissements.h"
#include "model/PanneauxLumineux.h"
#include "model/PublicationSurInternet.h"
#include "model/RelationsMatieres.h"
#include "services/ServiceFormatImpression.h"
#include "services/ServicePanneauLumineux.h"
#include "services/ServicesImportExport.h"
#include "services/ServicesPublication.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_enregistrement_publication_formats {

using essai_services::TypeNumeroSurTable;
using essai_services::VerifierNumerosSurTables;

// Checks the registered article numbers of settings, formats, publication and panel services in
// one test. After the Service calls, a loop covers the interfaces that must declare no number at
// all, then one block per remaining interface compares its rows through VerifierNumerosSurTables.
// The print-format block also reads special rights from the method descriptions. The blocks share
// Liste and Racine, so the calls at the top must stay ahead of them.
class EnregistrementPublicationFormats : public essai_services::RacineDesServices {};

// Eleven services are set up and eleven interfaces checked: seven in the loop without numbers and
// four in blocks with rows.
TEST_F(EnregistrementPublicationFormats, NumerosDeclaresSurLeursTables) {
  Service<TServiceExportICAL>();
  Service<TServiceExportCarnelis>();
  Service<TServiceExportSQL>();
  Service<TServiceExportTexte>();
  Service<TServiceImportSQL>();
  Service<TServiceImportTexte>();
  Service<TServiceFormatImpression>();
  Service<TServiceModificationTraduction>();
  Service<TServicePublicationSurInternet>();
  Service<TServiceURL>();
  Service<TServicePanneauLumineux>();
  TBaseXiKC& b = *Racine;
  // An operation of one of these interfaces that gains an article number must move its interface
  // out of this array and into a block with rows; otherwise the empty expectation fails.
  const TGUID sansNumeros[] = {IServiceExportICAL::IID,  IServiceExportCarnelis::IID, IServiceExportSQL::IID,
                               IServiceExportTexte::IID, IServiceImportSQL::IID,      IServiceImportTexte::IID,
                               IServiceModificationTraduction::IID};
  for (size_t i = 0; i < std::size(sansNumeros); ++i) {
    // The trace shows the index in sansNumeros, not a name: 0 is the ICAL export and 6 the
    // translation service.
    SCOPED_TRACE(i);
    const TGUID& iid = sansNumeros[i];
    // With nothing to expect, a missing registration could be confused with a correct empty one.
    // The presence of the proxy is therefore required first, and its absence ends the test.
    ASSERT_TRUE(Liste.GetProxy(iid));
    // The empty span states the expectation itself: any parameter declared as an article number in
    // this interface is an error.
    VerifierNumerosSurTables(Liste, iid, std::span<const TypeNumeroSurTable>());
  }
  {
    SCOPED_TRACE("IServiceFormatImpression");
    TXiClientServeur_* f = b.XiFormatImpression();
    // All six operations carry the format's number in first place, including the three that handle
    // the file stream; their other parameters must remain undeclared.
    const TypeNumeroSurTable attendus[] = {
        {"ModifierNom", "ANumeroFormatImpression", f, 0},
        {"RecupererStreamFichier", "ANumeroFormatImpression", f, 0},
        {"ModifierStreamFichier", "ANumeroFormatImpression", f, 0},
        {"Supprimer", "ANumeroFormatImpression", f, 0},
        {"SupprimerArticle", "ANumeroFormatImpression", f, 0},
        {"VerifierStreamFichier", "ANumeroFormatImpression", f, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceFormatImpression::IID, attendus);
    Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceFormatImpression::IID);
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
    // A failure here ends the test, so the publication, URL and panel blocks below are not
    // reached.
    ASSERT_NE(generique, nullptr);
    // "ModifierStreamFichier" is listed with 0 as a counter-example: it shows that 12 belongs to
    // the two reading operations and was not given to the stream operations as a whole.
    const struct {
      const char* Operation;
      uint32_t Autorisations;
    } speciales[] = {{"RecupererStreamFichier", 12}, {"VerifierStreamFichier", 12}, {"ModifierStreamFichier", 0}};
    for (const auto& s : speciales) {
      TInfoMethodeServiceInvocable* m = generique->GetInfoService()->GetInfoMethodeDeNom(s.Operation);
      // Checked for each row, because the description is dereferenced on the next line; a misspelt
      // or renamed operation stops the test here.
      ASSERT_NE(m, nullptr);
      // The operation name is added to the message because the same line runs for three rows, and
      // the values alone would not tell which one failed.
      EXPECT_EQ(m->FAutorisationsSpeciales, s.Autorisations) << s.Operation;
    }
  }
  {
    SCOPED_TRACE("IServicePublicationSurInternet");
    TXiClientServeur_* v = b.XiPublicationSurInternet();
    // The created number comes last at position 5, so the five parameters before it must not be
    // declared as numbers.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroCree", v, 5},
        {"ModifierValeur", "ANumeroPublicationSurInternet", v, 0},
        {"ModifierIndice", "ANumeroPublicationSurInternet", v, 0},
        {"ModifierPublie", "ANumeroPublicationSurInternet", v, 0},
        {"Supprimer", "ANumeroPublicationSurInternet", v, 0},
    };
    VerifierNumerosSurTables(Liste, IServicePublicationSurInternet::IID, attendus);
  }
  {
    SCOPED_TRACE("IServiceURL");
    TXiClientServeur_* u = b.XiURL();
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroCree", u, 1},
        {"ModifierNom", "ANumeroURL", u, 0},
        {"SupprimerTableau", "ATableauURL.Elements", u, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceURL::IID, attendus);
  }
  {
    SCOPED_TRACE("IServicePanneauLumineux");
    TXiClientServeur_* p = b.XiPanneauLumineux();
    TXiClientServeur_* r = b.XiRessource();
    // Most panel operations call their array by this name. "SupprimerTableau" spells it
    // ATableauPanneauLumineux, without the x, and keeps its own literal; replacing it with this
    // constant would make the row miss its parameter.
    const char* tableaux = "ATableauPanneauxLumineux.Elements";
    // "CreerRelationPanneauxRessource" uses three tables at positions 0, 1 and 2: one panel, an
    // array of resources, and the created numbers, which are idents of the relation table and not
    // of the panels. Its counterpart for removal takes an array of panels and has no created
    // numbers.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroCree", p, 1},
        {"ModifierNom", "ANumeroPanneauLumineux", p, 0},
        {"SupprimerTableau", "ATableauPanneauLumineux.Elements", p, 0},
        {"ModifierProprioTableau", tableaux, p, 0},
        {"ModifierProprioTableau", "ANumeroCopieUtilisateur", b.XiCopieUtilisateur(), 1},
        {"ModifierIdentifiantConnexion", "ANumeroPanneauLumineux", p, 0},
        {"ModifierNomEtablissement", tableaux, p, 0},
        {"ModifierNomPage", tableaux, p, 0},
        {"ModifierJeuxCouleurPolice", tableaux, p, 0},
        {"ModifierIntervalleDefilement", tableaux, p, 0},
        {"ModifierNombrePlaceAffiche", tableaux, p, 0},
        {"ModifierNatureCours", tableaux, p, 0},
        {"ModifierTheme", tableaux, p, 0},
        {"ModifierCoefPolice", tableaux, p, 0},
        {"ModifierVisibiliteInfoAffiche", tableaux, p, 0},
        {"ModifierOrdreInfoAffiche", tableaux, p, 0},
        {"CreerRelationPanneauxRessource", "ANumeroPanneauxLumineux", p, 0},
        {"CreerRelationPanneauxRessource", "ATableauRessources.Elements", r, 1},
        {"CreerRelationPanneauxRessource", "ANumerosCrees.Elements", b.XiRelationPanneauLumineuxRessource(), 2},
        {"SupprimerRelationPanneauxRessource", tableaux, p, 0},
        {"SupprimerRelationPanneauxRessource", "ATableauNumeroRessource.Elements", r, 1},
        {"ModifierMemoAffiche", tableaux, p, 0},
        {"ModifierPublication", tableaux, p, 0},
    };
    VerifierNumerosSurTables(Liste, IServicePanneauLumineux::IID, attendus);
  }
}

}  // namespace kc::essai_enregistrement_publication_formats
