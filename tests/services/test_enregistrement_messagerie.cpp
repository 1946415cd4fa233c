// The registration of the messaging services: each product class registers
// its own interfaces for this product's clients, each parameter that holds
// article numbers sits at its place and travels as an ident of its table
// (through the table of the person's kind where a kind goes with it), no
// other is declared, and
// the two document-fetching operations keep the special rights 12.
#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "services/ServiceSMSEnvoye.h"
#include "services/ServicesEntetes.h"
#include "services/ServicesLettres.h"
#include "services/ServicesModelesMessages.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_enregistrement_messagerie {

using essai_services::TypeNumeroParGenre;
using essai_services::TypeNumeroSurTable;
using essai_services::VerifierNumerosSurTables;

// The first test compares the declarations of every messaging interface with hand-written rows;
// the second feeds deliberately wrong rows to the same check and requires it to complain. Both
// need the services registered in Liste and take their expected tables from Racine.
class EnregistrementMessagerie : public essai_services::RacineDesServices {
 protected:
  // Gives the generic proxy behind an interface identifier, or null when the proxy is of another
  // class, so callers assert on the result before using it.
  TProxyGeneriqueServiceInvocable* Proxy(const TGUID& iid) {
    Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(iid);
    return dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  }
};

// All seven services are registered in the same list before any check, so the blocks below can
// look up any of their interfaces. Each block opens a trace naming its interface, because the
// shared helper is called many times and its failures would otherwise be hard to place.
TEST_F(EnregistrementMessagerie, NumerosDeclaresSurLeursTables) {
  Service<TServiceEntete>();
  Service<TServiceSignature>();
  Service<TServiceLettreEnvoyee>();
  Service<TServiceLettreType>();
  Service<TServiceMailType>();
  Service<TServiceSMSType>();
  Service<TServiceSMSEnvoye>();
  TBaseXiKC& b = *Racine;
  // The product interfaces are registered, the common ones are not.
  for (const TGUID& iid : {IServiceEnteteCP::IID, IServiceSignatureCP::IID, IServiceLettreEnvoyeeCP::IID,
                           IServiceLettreTypeCP::IID, IServiceMailTypeCP::IID, IServiceSMSTypeCP::IID,
                           IServiceSMSEnvoyeCP::IID})
    EXPECT_NE(essai_services::Refus([&] { Liste.GetProxy(iid); }), "");
  {
    // A vector is used instead of an array so that the loop can add the twenty operations that
    // take just one header at position 0. With the four rows written out, that makes 24. The names
    // with a leading underscore are operations of their own, beside those without it, and need
    // their own rows.
    SCOPED_TRACE("IServiceEntete");
    TXiClientServeur_* e = b.XiEntete();
    std::vector<TypeNumeroSurTable> attendus = {{"Creer", "ANumeroCree", e, 1},
                                                {"_SupprimerTableau", "ATableauEntetes.Elements", e, 0},
                                                {"CreerSurModele", "ANumeroCree", e, 1},
                                                {"SupprimerTableau", "ATableauEntetes.Elements", e, 0}};
    for (const char* o :
         {"ModifierLibelle", "ModifierAfficherLeLogo", "ModifierTailleR", "ModifierTailleB", "ModifierAfficherLeTexte",
          "ModifierProportions", "ModifierAffichageADroite", "ModifierAffichageCadre", "ModifierTexte",
          "ModifierAutorisationTexte", "ModifierPolice", "ModifierHeight", "ModifierStyle", "ModifierCouleur",
          "ModifierAlignementTexte", "ModifierLogo", "SupprimerLogo", "_Supprimer", "ModifierSurModele", "Supprimer"})
      attendus.push_back({o, "ANumeroEntete", e, 0});
    // The two empty lists say that no number of this interface is expected to be declared by kind.
    VerifierNumerosSurTables(Liste, IServiceEntete::IID, attendus, {}, {});
  }
  {
    SCOPED_TRACE("IServiceSignature");
    TXiClientServeur_* s = b.XiSignature();
    // Only Creer differs: the new signature's number comes back at position 2, while the other
    // operations take an existing signature first.
    const TypeNumeroSurTable attendus[] = {
        {"Creer", "ANumeroCree", s, 2},           {"ModifierLibelle", "ANumeroSignature", s, 0},
        {"ModifierLogo", "ANumeroSignature", s, 0}, {"_Supprimer", "ANumeroSignature", s, 0},
        {"Supprimer", "ANumeroSignature", s, 0},
    };
    VerifierNumerosSurTables(Liste, IServiceSignature::IID, attendus, {}, {});
  }
  // The tables a person's number may belong to, chosen by kind. The letter and SMS blocks both
  // compare with this list, so the test stops if it is empty instead of checking against nothing.
  const std::vector<TXiClientServeur_*>& individus = TablesParGenre<TypeGenreIndividu>(b);
  ASSERT_FALSE(individus.empty());
  {
    SCOPED_TRACE("IServiceLettreEnvoyee");
    TXiClientServeur_* l = b.XiLettreEnvoyee();
    TXiClientServeur_* t = b.XiLettreType();
    // An operation may use two tables, as ModifierLettreType does with the letter at 0 and its
    // type at 1. Rows need not follow the order of the parameters: those of Creer at 4 and 8 are
    // in the by-kind list below.
    const TypeNumeroSurTable attendus[] = {
        {"ModifierLettreType", "ANumeroLettreEnvoyee", l, 0},
        {"ModifierLettreType", "ANumeroLettreType", t, 1},
        {"ModifierLettreTypeTableau", "ATableauLettresEnvoyees.Elements", l, 0},
        {"ModifierLettreTypeTableau", "ANumeroLettreType", t, 1},
        {"ModifierDateEnvoi", "ANumeroLettreEnvoyee", l, 0},
        {"ModifierMedia", "ANumeroLettreEnvoyee", l, 0},
        {"ModifierMediaTableau", "ATableauLettresEnvoyees.Elements", l, 0},
        {"Supprimer", "ANumeroLettreEnvoyee", l, 0},
        {"SupprimerTableau", "ATableauLettresEnvoyees.Elements", l, 0},
        {"Creer", "ANumeroLettreType", t, 12},
        {"Creer", "ANumeroEntete", b.XiEntete(), 13},
        {"Creer", "ANumeroCree", l, 15},
    };
    // The last field is the position of the number, not of its kind. The recipient comes before
    // the target here, at 4 and 8; the SMS service has them the other way round.
    const TypeNumeroParGenre parGenre[] = {
        {"Creer", "ANumeroDestinataire", "AGenreDestinataire", 4},
        {"Creer", "ANumeroCible", "AGenreCible", 8},
        {"GererSuppressionCibleOuDestinataire", "ANumeroCibleOuDestinataire", "AGenreCibleOuDestinataire", 1},
    };
    VerifierNumerosSurTables(Liste, IServiceLettreEnvoyee::IID, attendus, parGenre, individus);
  }
  {
    SCOPED_TRACE("IServiceLettreType");
    TXiClientServeur_* t = b.XiLettreType();
    // ModifierEntete gets two rows: this one for the header at position 1, and one from the loop
    // for the letter type at 0. ModifierIdentLettreTypeSuivante gets only the loop's row, so no
    // second number is expected to be declared on it.
    std::vector<TypeNumeroSurTable> attendus = {
        {"ModifierProposeeParDefautTableau", "ATableauLettresTypes.Elements", t, 0},
        {"SupprimerTableau", "ATableauLettresTypes.Elements", t, 0},
        {"ModifierEntete", "ANumeroEntete", b.XiEntete(), 1},
        {"Creer", "ANumeroCree", t, 9},
    };
    for (const char* o :
         {"ModifierNomFichier", "ModifierStreamFichier", "ModifierEnregistrementStreamFichier", "ModifierLibelle",
          "ModifierOrigineCreation", "ModifierIdentLettreTypeSuivante", "ModifierDelaiLettreTypeSuivante",
          "ModifierProposeeParDefaut", "ModifierFichierPresent", "ModifierEntete", "RestaurerLettreOriginale",
          "Supprimer", "ModifierCategorie"})
      attendus.push_back({o, "ANumeroLettreType", t, 0});
    VerifierNumerosSurTables(Liste, IServiceLettreType::IID, attendus, {}, {});
  }
  {
    SCOPED_TRACE("IServiceMailType");
    TXiClientServeur_* m = b.XiMailType();
    // No operation on an array is expected in this interface; the five that act on an existing
    // mail type take it first, and Creer returns the new number at position 6.
    const TypeNumeroSurTable attendus[] = {
        {"ModifierLibelle", "ANumeroMailType", m, 0}, {"ModifierObjet", "ANumeroMailType", m, 0},
        {"ModifierTexte", "ANumeroMailType", m, 0},   {"Supprimer", "ANumeroMailType", m, 0},
        {"Modifier", "ANumeroMailType", m, 0},        {"Creer", "ANumeroCree", m, 6},
    };
    VerifierNumerosSurTables(Liste, IServiceMailType::IID, attendus, {}, {});
  }
  {
    SCOPED_TRACE("IServiceSMSType");
    TXiClientServeur_* s = b.XiSMSType();
    // ModifierGenreDestinataire, added by the loop, is expected to declare only the SMS type's
    // number: a kind with no person's number beside it needs no by-kind row.
    std::vector<TypeNumeroSurTable> attendus = {
        {"ModifierProposeParDefautTableau", "ATableauSMSTypes.Elements", s, 0},
        {"Creer", "ANumeroCree", s, 6},
    };
    for (const char* o : {"ModifierLibelle", "ModifierOrigineCreation", "ModifierTexte", "ModifierProposeParDefaut",
                          "Supprimer", "Modifier", "ModifierGenreDestinataire", "ModifierCategorie"})
      attendus.push_back({o, "ANumeroSMSType", s, 0});
    VerifierNumerosSurTables(Liste, IServiceSMSType::IID, attendus, {}, {});
  }
  {
    SCOPED_TRACE("IServiceSMSEnvoye");
    TXiClientServeur_* e = b.XiSMSEnvoye();
    TXiClientServeur_* s = b.XiSMSType();
    // Creer has four declared numbers spread over two lists: the target at 5 and the recipient at
    // 9 by kind, then the SMS type at 11 and the created SMS at 13.
    const TypeNumeroSurTable attendus[] = {
        {"ModifierSMSType", "ANumeroSMSEnvoye", e, 0},
        {"ModifierSMSType", "ANumeroSMSType", s, 1},
        {"ModifierSMSTypeTableau", "ATableauSMSEnvoyes.Elements", e, 0},
        {"ModifierSMSTypeTableau", "ANumeroSMSType", s, 1},
        {"ModifierEtat", "ANumeroSMSEnvoye", e, 0},
        {"Supprimer", "ANumeroSMSEnvoye", e, 0},
        {"SupprimerTableau", "ATableauSMSEnvoyes.Elements", e, 0},
        {"Creer", "ANumeroSMSType", s, 11},
        {"Creer", "ANumeroCree", e, 13},
    };
    const TypeNumeroParGenre parGenre[] = {
        {"Creer", "ANumeroCible", "AGenreCible", 5},
        {"Creer", "ANumeroDestinataire", "AGenreDestinataire", 9},
        {"GererSuppressionCibleOuDestinataire", "ANumeroCibleOuDestinataire", "AGenreCibleOuDestinataire", 1},
    };
    VerifierNumerosSurTables(Liste, IServiceSMSEnvoye::IID, attendus, parGenre, individus);
  }
  // The two servers: the number and the special rights 12.
  {
    // No Service call names the two server interfaces, so finding them here relies on the seven
    // registrations at the top of the test.
    const TypeNumeroSurTable lettres[] = {{"RecupererStreamFichier", "ANumeroLettreEnvoyee", b.XiLettreEnvoyee(), 0}};
    VerifierNumerosSurTables(Liste, IServiceLettreEnvoyeeServeur::IID, lettres, {}, {});
    const TypeNumeroSurTable modeles[] = {{"RecupererStreamFichier", "ANumeroLettreType", b.XiLettreType(), 0}};
    VerifierNumerosSurTables(Liste, IServiceLettreTypeServeur::IID, modeles, {}, {});
    for (const TGUID& iid : {IServiceLettreEnvoyeeServeur::IID, IServiceLettreTypeServeur::IID}) {
      TProxyGeneriqueServiceInvocable* proxy = Proxy(iid);
      ASSERT_NE(proxy, nullptr);
      // The operation has the same name in both interfaces, so one loop body serves for the two.
      TInfoMethodeServiceInvocable* m = proxy->GetInfoService()->GetInfoMethodeDeNom("RecupererStreamFichier");
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->FAutorisationsSpeciales, 12);
    }
  }
}

// The check itself sees the numbers declared by kind: one left out of the
// rows, one given the wrong kind and one taken for a plain number each fail
// it, with the parameter named.
TEST_F(EnregistrementMessagerie, LeControleVoitLesNumerosParGenre) {
  // The service with both plain and by-kind numbers is used, since the wrong rows below need one
  // of each form to tamper with.
  Service<TServiceSMSEnvoye>();
  TBaseXiKC& b = *Racine;
  const std::vector<TXiClientServeur_*>& individus = TablesParGenre<TypeGenreIndividu>(b);
  // These rows must stay the same as those of the first test for this interface: a change in the
  // registration that is not copied here breaks the baseline below.
  std::vector<TypeNumeroSurTable> simples = {
      {"ModifierSMSType", "ANumeroSMSEnvoye", b.XiSMSEnvoye(), 0},
      {"ModifierSMSType", "ANumeroSMSType", b.XiSMSType(), 1},
      {"ModifierSMSTypeTableau", "ATableauSMSEnvoyes.Elements", b.XiSMSEnvoye(), 0},
      {"ModifierSMSTypeTableau", "ANumeroSMSType", b.XiSMSType(), 1},
      {"ModifierEtat", "ANumeroSMSEnvoye", b.XiSMSEnvoye(), 0},
      {"Supprimer", "ANumeroSMSEnvoye", b.XiSMSEnvoye(), 0},
      {"SupprimerTableau", "ATableauSMSEnvoyes.Elements", b.XiSMSEnvoye(), 0},
      {"Creer", "ANumeroSMSType", b.XiSMSType(), 11},
      {"Creer", "ANumeroCree", b.XiSMSEnvoye(), 13},
  };
  const std::vector<TypeNumeroParGenre> parGenre = {
      {"Creer", "ANumeroCible", "AGenreCible", 5},
      {"Creer", "ANumeroDestinataire", "AGenreDestinataire", 9},
      {"GererSuppressionCibleOuDestinataire", "ANumeroCibleOuDestinataire", "AGenreCibleOuDestinataire", 1},
  };
  // Runs the check with the given rows and returns the text of its failures instead of failing
  // this test. The reporter diverts results from the current thread only while it is in scope, so
  // the inner block must close before the results are read and before any later expectation.
  const auto echecs = [&](const std::vector<TypeNumeroSurTable>& s, const std::vector<TypeNumeroParGenre>& g) {
    ::testing::TestPartResultArray resultats;
    {
      ::testing::ScopedFakeTestPartResultReporter capture(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &resultats);
      VerifierNumerosSurTables(Liste, IServiceSMSEnvoye::IID, s, g, individus);
    }
    std::string messages;
    // Messages are joined so that a search finds the expected words whichever failure carries
    // them.
    for (int i = 0; i < resultats.size(); ++i) messages += std::string(resultats.GetTestPartResult(i).message()) + "\n";
    return messages;
  };
  // The correct rows must give no failure first; otherwise the failures found below could not be
  // put down to the one change made in each copy.
  EXPECT_EQ(echecs(simples, parGenre), "");

  // The first row is the target's at position 5. With it gone, the check must notice a by-kind
  // declaration that no row accounts for.
  std::vector<TypeNumeroParGenre> sansCible = parGenre;
  sansCible.erase(sansCible.begin());
  EXPECT_NE(echecs(simples, sansCible).find("Creer.ANumeroCible déclaré par genre"), std::string::npos);

  // Row 1 is the recipient's, whose kind is AGenreDestinataire. Naming the target's kind instead
  // leaves operation, number and position right, so only the link between number and kind is
  // wrong.
  std::vector<TypeNumeroParGenre> mauvaisGenre = parGenre;
  mauvaisGenre[1].Genre = "AGenreCible";
  EXPECT_NE(echecs(simples, mauvaisGenre).find("AGenreCible"), std::string::npos);

  // The by-kind rows stay complete and a plain row is added for the same parameter, so the failure
  // sought comes from asking for a one-table declaration where a by-kind one stands.
  std::vector<TypeNumeroSurTable> commeSimple = simples;
  commeSimple.push_back({"GererSuppressionCibleOuDestinataire", "ANumeroCibleOuDestinataire", individus.front(), 1});
  EXPECT_NE(echecs(commeSimple, parGenre).find("non déclaré"), std::string::npos);
}

}  // namespace kc::essai_enregistrement_messagerie
