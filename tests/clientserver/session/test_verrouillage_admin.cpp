// The administration lock: its notifications, the inactivity countdown on
// the loop's clock, the deferred lock after the closing pass, the saved
// delay, and the countdown panel's text.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/parametres/PersistanceParametres.h"
#include "clientserver/session/TraitementDiffere.h"
#include "clientserver/session/VerrouillageAdmin.h"
#include "core/InitialisationCore.h"
#include "core/object/DictionnaireExtensions.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/Essais.h"

namespace kc::essai_clientserver_session_verrouillage_admin {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Keeps each state it is told of, in order, so a test compares the whole sequence and sees a
// repeated or missing notification, not just the last state.
class TAbonne {
 public:
  void Changement(bool verrou) { Etats.push_back(verrou); }
  std::vector<bool> Etats;
};

class VerrouillageAdmin : public testing::Test {
 protected:
  VerrouillageAdmin() {
    InitialiserUnitesCore();
    dossier = essai::DossierEssais() + "verrouillage-" +
              testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    // The directory is emptied before the test rather than after it: a config.xcfg left by an
    // earlier run would otherwise supply a saved delay where a test counts on the default.
    std::filesystem::remove_all(dossier);
    std::filesystem::create_directories(dossier);
  }
  // Each call builds a new object on the same path, so a test can write through one and read
  // through another that shares no state with it except the file.
  Intf<IPersistanceParametresApplicatif> Parametres() {
    return NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
        dossier + "config.xcfg", Intf<IRecuperateurConfiguration>());
  }
  // Both arguments may be null. Without parameters the lock has nothing saved to read and starts
  // with its default delay of 180 seconds.
  Intf<IVerrouillageAdministrationAuthentification> Verrou(Intf<IPersistanceParametresApplicatif> p,
                                                           Intf<IInterface> fiche = nullptr) {
    return NouvelleInterface<IVerrouillageAdministrationAuthentification, TVerrouillageAdmin>(
        std::move(p), Intf<IControleurActiviteUtilisateur>(), std::move(fiche));
  }
  std::string dossier;
};

TEST_F(VerrouillageAdmin, UneNotificationParChangement) {
  auto verrou = Verrou(nullptr);
  TAbonne abonne;
  verrou->GetInvocateurNotification()->Ajouter({&abonne, &TAbonne::Changement});
  EXPECT_FALSE(verrou->EstVerrouille());
  // The lock is already open, so this call changes nothing. Of the four calls only the second
  // (open to locked) and the fourth (locked to open) are changes, hence the two entries true,
  // false.
  verrou->SetVerrouille(false);
  verrou->SetVerrouille(true);
  verrou->SetVerrouille(true);
  verrou->SetVerrouille(false);
  EXPECT_EQ(abonne.Etats, (std::vector<bool>{true, false}));
  verrou->Verrouiller();
  EXPECT_TRUE(verrou->EstVerrouille());
  EXPECT_EQ(abonne.Etats, (std::vector<bool>{true, false, true}));
  // The subscriber is declared after the lock and so destroyed before it; it is removed here while
  // its address is still valid.
  verrou->GetInvocateurNotification()->Retirer({&abonne, &TAbonne::Changement});
}

TEST_F(VerrouillageAdmin, DeverrouillerDemarreLeDecompteVerrouillerLArrete) {
  auto verrou = Verrou(nullptr);
  auto* admin = dynamic_cast<TVerrouillageAdmin*>(verrou.get());
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(verrou->GetDelai(), 180);
  // A new lock is open but its countdown is not running: it is the change from locked to open that
  // starts it, which is why the test locks before it unlocks.
  EXPECT_FALSE(admin->Controleur()->EstActif());
  verrou->SetVerrouille(true);
  verrou->SetVerrouille(false);
  EXPECT_TRUE(admin->Controleur()->EstActif());
  // TDateTime values count days, so the difference is multiplied by 86400 to give seconds; 180
  // seconds is about 0.00208 of a day.
  const double reste = (verrou->GetEcheance().Valeur() - MaintenantBoucle().Valeur()) * 86400.0;
  EXPECT_NEAR(reste, 180.0, 1.0);
  verrou->SetVerrouille(true);
  EXPECT_FALSE(admin->Controleur()->EstActif());
  // A delay of 0 stops the countdown.
  verrou->ActiverControle(true);
  EXPECT_TRUE(admin->Controleur()->EstActif());
  verrou->SetDelai(0);
  EXPECT_FALSE(admin->Controleur()->EstActif());
}

TEST_F(VerrouillageAdmin, ExpirationVerrouilleApresLaPasseDeFermeture) {
  Intf<IGestionTraitementDiffere> differe = NouvelleInterface<IGestionTraitementDiffere, TGestionTraitementDiffere>();
  // The expiry finds its queue through this dictionary, so the queue must be registered before the
  // countdown runs out.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                     Intf<IInterface>(differe.get()));
  auto* gestion = dynamic_cast<TGestionTraitementDiffere*>(differe.get());
  // Two forms are open: the pass made when the lock is queued closes one, the
  // readiness check's pass the other, and only the next check finds nothing
  // left to close.
  std::vector<std::string> journal;
  int fichesOuvertes = 2;
  // The pass answers true when it closed a form and false when none was left. Three calls take the
  // count from 2 to 1, from 1 to 0, then find 0.
  PasseFermetureFiches() = [&](IInterface*) {
    journal.push_back("passe");
    if (fichesOuvertes == 0) return false;
    --fichesOuvertes;
    return true;
  };
  Intf<IVerrouillageAdministrationAuthentification> fichePrincipale = Verrou(nullptr);  // any object will do
  auto verrou = Verrou(nullptr, Intf<IInterface>(fichePrincipale.get()));
  TAbonne abonne;
  verrou->GetInvocateurNotification()->Ajouter({&abonne, &TAbonne::Changement});
  verrou->SetVerrouille(true);
  verrou->SetVerrouille(false);
  // The lock and unlock above only served to start the countdown; their notifications are dropped
  // so that the expiry's stands alone.
  abonne.Etats.clear();
  // Activity keeps it unlocked; a move to the same place is no activity.
  auto* controleur = dynamic_cast<TVerrouillageAdmin*>(verrou.get())->Controleur().get();
  // Seconds since the unlocking: activity at 170 moves the deadline to 350, the first mouse
  // position at 340 moves it to 520, and the two moves at 510 count for nothing. Ten seconds are
  // then left, and the last advance of 11 reaches 521.
  essai::AvancerHorloge(seconds(170));
  controleur->SignalerActivite();
  essai::AvancerHorloge(seconds(170));
  controleur->SignalerMouvementSouris(10, 20, true);
  essai::AvancerHorloge(seconds(170));
  controleur->SignalerMouvementSouris(10, 20, true);
  controleur->SignalerMouvementSouris(30, 40, false);  // application inactive: no activity
  EXPECT_EQ(gestion->NombreEnAttente(), 0u);
  essai::AvancerHorloge(seconds(11));
  // Expired: the lock is queued, not made.
  EXPECT_FALSE(verrou->EstVerrouille());
  EXPECT_EQ(gestion->NombreEnAttente(), 1u);
  EXPECT_FALSE(controleur->EstActif());
  // Queuing the lock already closed one form. This step's check closes the second, so the lock
  // waits; the next step's check closes nothing and the lock is made.
  EXPECT_FALSE(gestion->ExecuterEtape());  // the pass closed the form: not yet
  EXPECT_FALSE(verrou->EstVerrouille());
  EXPECT_TRUE(gestion->ExecuterEtape());
  EXPECT_TRUE(verrou->EstVerrouille());
  EXPECT_EQ(abonne.Etats, std::vector<bool>{true});
  EXPECT_EQ(journal.size(), 3u);
  EXPECT_EQ(fichesOuvertes, 0);
  verrou->GetInvocateurNotification()->Retirer({&abonne, &TAbonne::Changement});
  // The pass captures this test's locals by reference, so it must be cleared before they go out of
  // scope.
  PasseFermetureFiches() = nullptr;
  // The dictionary outlives the test; a queue left in it would make a later expiry in the same run
  // wait instead of locking at once.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
}

TEST_F(VerrouillageAdmin, SansGestionnaireDiffereVerrouilleAussitot) {
  auto verrou = Verrou(nullptr);
  verrou->SetDelai(5);
  // The countdown is started directly, without a lock and unlock, and after the delay is set, so
  // it runs for 5 seconds. With no queue registered, the lock is made while the clock advances.
  verrou->ActiverControle(true);
  essai::AvancerHorloge(seconds(6));
  EXPECT_TRUE(verrou->EstVerrouille());
}

TEST_F(VerrouillageAdmin, DelaiEnregistreEtRelu) {
  {
    // The block ends the writing lock before the file is read, so no writer is still alive when
    // its content is checked.
    auto verrou = Verrou(Parametres());
    verrou->SetDelai(600);
    EXPECT_EQ(verrou->GetDelai(), 600);
  }
  std::ifstream f(dossier + "config.xcfg");
  std::stringstream contenu;
  contenu << f.rdbuf();
  const platform::TDocumentXml document = platform::TDocumentXml::Charger(contenu.str());
  const platform::TNoeudXml delai = document.ElementDocument().SelectionnerNoeud("ControleurActiviteUtilisateur/Delai");
  ASSERT_TRUE(delai) << contenu.str();
  EXPECT_EQ(delai.Texte(), "600");
  EXPECT_EQ(Verrou(Parametres())->GetDelai(), 600);
  // Saved again: one block only.
  Verrou(Parametres())->SetDelai(1200);
  EXPECT_EQ(Verrou(Parametres())->GetDelai(), 1200);
  {
    std::ifstream g(dossier + "config.xcfg");
    std::stringstream relu;
    relu << g.rdbuf();
    const std::string texte = relu.str();
    // Equal first and last positions mean one opening tag. They would also be equal with no tag at
    // all, which the reading of 1200 above rules out.
    EXPECT_EQ(texte.find("<ControleurActiviteUtilisateur>"), texte.rfind("<ControleurActiviteUtilisateur>")) << texte;
  }
  // A value that is not an integer keeps the default.
  {
    auto p = Parametres();
    platform::TNoeudXml section;
    p->GetSection(kSectionControleurActivite, 0, section, true);
    // The text goes in through the parameters because SetDelai takes only integers. It has to be
    // saved before the check, which reads the file through a new object.
    section.AjouterFils(section.Document().CreerElement("Delai"))
        .AjouterFils(section.Document().CreerTexte("dix"));
    ASSERT_TRUE(p->Enregistrer());
  }
  EXPECT_EQ(Verrou(Parametres())->GetDelai(), 180);
}

TEST_F(VerrouillageAdmin, SansUtilisateurConnecteVerrouille) {
  Intf<IUtilisateurConnecte> kc = NouvelleInterface<IUtilisateurConnecte, TVerrouillageApplicationKC>(nullptr);
  Intf<IVerrouillageAdministrationAuthentification> verrou;
  // Both interfaces belong to one object, so the user number set through kc shows in the state
  // read through verrou.
  ASSERT_TRUE(Supports(kc, verrou));
  EXPECT_FALSE(verrou->EstVerrouille());
  kc->SetNumeroUtilisateur(0);
  EXPECT_TRUE(verrou->EstVerrouille());
  EXPECT_EQ(kc->GetNumeroUtilisateur(), 0u);
  TypeLoginChiffre login;
  kc->GetLogin(login);
  EXPECT_TRUE(login.MemeValeurQue(TypeLoginChiffre()));
}

TEST(TexteDelaiRestant, Formes) {
  const TDateTime maintenant(46000.5);
  // Turns seconds into the fraction of a day that TDateTime adds: 60 seconds is 60/86400. The
  // fixed start keeps the texts independent of the real clock.
  auto dans = [&](double secondes) { return TDateTime(maintenant.Valeur() + secondes / 86400.0); };
  // 61 minutes is over an hour and reads as hours and minutes; 3570 and 299 seconds are under it
  // and read as minutes and seconds, padded to two digits.
  EXPECT_EQ(TexteDelaiRestant(false, true, dans(61 * 60), maintenant), "01:01");
  EXPECT_EQ(TexteDelaiRestant(false, true, dans(59 * 60 + 30), maintenant), "59'30''");
  EXPECT_EQ(TexteDelaiRestant(false, true, dans(4 * 60 + 59), maintenant), "04'59''");
  // Either flag alone is enough for "off", though 60 seconds remain in both cases.
  EXPECT_EQ(TexteDelaiRestant(true, true, dans(60), maintenant), "off");
  EXPECT_EQ(TexteDelaiRestant(false, false, dans(60), maintenant), "off");
  EXPECT_EQ(ChoixDelaisVerrouillage().front(), (std::pair<int32_t, std::string>{180, "3 min"}));
  EXPECT_EQ(ChoixDelaisVerrouillage().back(), (std::pair<int32_t, std::string>{3600, "60 min"}));
}

}  // namespace
}  // namespace kc::essai_clientserver_session_verrouillage_admin
