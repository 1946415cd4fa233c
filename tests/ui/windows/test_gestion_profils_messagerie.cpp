// The profiles form against a recording service: unique names, the calls
// Valider makes (none for a profile created then deleted, one ModifierProfil
// for a changed one, the deletions first), the failures counted and
// reported once, and the list's own gestures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "output/ParametresSmtp.h"
#include "ui/controls/BoitesSkin.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/skin/GestionSkin.h"
#include "ui/windows/GestionProfilsMessagerie.h"
#include "ui/windows/ParametresMessagerie.h"

namespace essai_ui_windows_gestion_profils_messagerie {

using namespace kc;
using namespace kc::ui;

// Answers message boxes without showing them: the text is kept in order and mrOk comes back at
// once, so a report raised by the form can't block the test. Messages sent with a delay are
// answered too, but not recorded.
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  int AfficherMessage(bool, const std::string& message, const std::string&, uint8_t, uint16_t, TControleFenetre*,
                      uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    return mrOk;
  }
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  std::vector<std::string> Messages;
};

// Records every call as one line; the names or identifiers listed fail.
class TServiceEssai : public TImplemente<TObjetInterfacable, IServiceProfilsMessagerie> {
 public:
  void RecupererListe(TArrayProfilMessagerie& AProfils) override { AProfils = Liste; }
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override { Appel("Ajouter " + AProfil.Nom, AProfil.Nom); }
  void ModifierProfil(const std::string& AIdentifiant, const TypeProfilMessagerie& AProfil) override {
    Appel("Modifier " + AIdentifiant + " " + AProfil.Nom + " " + AProfil.Parametres.NomServeur, AIdentifiant);
    // Reached only when Appel did not throw, so Dernier holds the last accepted modification, not
    // a refused one.
    Dernier = AProfil;
  }
  void SupprimerProfil(const std::string& AIdentifiant) override { Appel("Supprimer " + AIdentifiant, AIdentifiant); }

  TArrayProfilMessagerie Liste;
  std::vector<std::string> Appels, Echecs;
  TypeProfilMessagerie Dernier;

 private:
  // Logs the call before deciding whether it fails, so a refused call still appears in Appels. The
  // key compared with Echecs is the name for an addition and the identifier for a modification or
  // a deletion.
  void Appel(const std::string& ligne, const std::string& cle) {
    Appels.push_back(ligne);
    for (const std::string& e : Echecs)
      if (e == cle) throw Exception("refus de " + cle);
  }
};

// Starts from the default settings and sets the server alone, so a test can recognise a profile by
// its server name.
TypeProfilMessagerie Profil(const std::string& id, const std::string& nom, const std::string& serveur) {
  TypeProfilMessagerie p;
  p.Identifiant = id;
  p.Nom = nom;
  p.Parametres = ParametresSmtpParDefaut();
  p.Parametres.NomServeur = serveur;
  return p;
}

// Member order matters: Pile is built from Gestion, so Gestion has to be declared first. The
// destructor withdraws the registration because the dictionary is a singleton that outlives each
// test.
struct Monde {
  Intf<IGestionMessageSimple> Gestion = NouvelleInterface<IGestionMessageSimple, TMessagesEssai>();
  Intf<IPileGestionMessageSimple> Pile =
      NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(Gestion);
  Intf<IGestionSkin> Skins = NouvelleInterface<IGestionSkin, TGestionSkinOutils>();
  Intf<IServiceProfilsMessagerie> Service = NouvelleInterface<IServiceProfilsMessagerie, TServiceEssai>();
  Monde() {
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(Pile.get()));
    // The tests address these by row: 0 is id1 "Académie", 1 is id2 "Lycée". A profile created
    // next lands in row 2.
    Essai().Liste = {Profil("id1", "Académie", "smtp.academie.fr"), Profil("id2", "Lycée", "smtp.lycee.fr")};
  }
  ~Monde() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // The cast holds because Service is created as a TServiceEssai just above; another
  // implementation there would make it undefined behaviour.
  TServiceEssai& Essai() { return *static_cast<TServiceEssai*>(Service.get()); }
  std::vector<std::string>& Messages() { return static_cast<TMessagesEssai*>(Gestion.get())->Messages; }
};

using Geste = std::function<void(TFicheGestionProfilsMessagerie&)>;

// Each case plays its gestures on a fresh form, then compares the complete list of calls and
// messages after Valider. An extra call, a missing one or a different order fails the case.
TEST(FicheGestionProfilsMessagerie, CallsMadeOnValider) {
  struct Cas {
    const char* nom;
    Geste geste;
    std::vector<std::string> echecs;
    std::vector<std::string> appels;
    std::vector<std::string> messages;
  };
  const std::string existe = "Un profil de messagerie existe déjà avec ce nom";
  const Cas cas[] = {
      {"nothing changed", [](auto&) {}, {}, {}, {}},
      {"created then deleted",
       [](auto& f) {
         // Two profiles are loaded, so the new one is row 2. The service never knew it, hence
         // neither an addition nor a deletion is expected.
         EXPECT_TRUE(f.CreerProfil("Rectorat"));
         EXPECT_TRUE(f.SupprimerLigne(2));
       },
       {}, {}, {}},
      {"duplicate names refused",
       [](auto& f) {
         EXPECT_FALSE(f.CreerProfil("Lycée"));
         // The spaces around the name don't make it different: " Lycée " still collides with row
         // 1. Both refusals report, which gives two messages.
         EXPECT_FALSE(f.RenommerProfil(0, " Lycée "));
       },
       {}, {}, {existe, existe}},
      {"frame changed, then selection moved",
       [](auto& f) {
         f.SelectionnerLigne(1);
         // Typed while id2 is selected. Moving to row 0 must store the text in id2 and not in id1,
         // and coming back to row 1 must not produce a second call.
         f.Frame()->EditSmtp()->setText("smtp2.lycee.fr");
         f.SelectionnerLigne(0);
         f.SelectionnerLigne(1);
       },
       {}, {"Modifier id2 Lycée smtp2.lycee.fr"}, {}},
      {"renamed and changed: one call",
       [](auto& f) {
         f.SelectionnerLigne(0);
         EXPECT_TRUE(f.RenommerProfil(0, "Rectorat"));
         // The selection doesn't move after this, so Valider itself has to take up what the frame
         // shows. The call names the profile by its identifier id1 and carries the new name.
         f.Frame()->EditSmtp()->setText("smtp.rectorat.fr");
       },
       {}, {"Modifier id1 Rectorat smtp.rectorat.fr"}, {}},
      {"created and changed before Valider: added only",
       [](auto& f) {
         EXPECT_TRUE(f.CreerProfil("Collège"));
         f.Frame()->EditSmtp()->setText("smtp.college.fr");
       },
       {}, {"Ajouter Collège"}, {}},
      {"deletions first, the first failure stops them",
       [](auto& f) {
         // Deleting row 0 twice removes id1, then id2, which has moved up into its place. As id1
         // is refused, no call is made for id2 and one failure is reported.
         EXPECT_TRUE(f.SupprimerLigne(0));
         EXPECT_TRUE(f.SupprimerLigne(0));
       },
       {"id1"}, {"Supprimer id1"}, {"1 échec(s)\r\nrefus de id1"}},
      {"two failures counted, both messages",
       [](auto& f) {
         // Created first, yet its call comes after the modification of id2. Unlike a failed
         // deletion, the failed modification doesn't stop what follows: both calls are made and
         // one message gathers the two refusals.
         EXPECT_TRUE(f.CreerProfil("Collège"));
         EXPECT_TRUE(f.RenommerProfil(1, "Lycée Curie"));
       },
       {"Collège", "id2"},
       {"Modifier id2 Lycée Curie smtp.lycee.fr", "Ajouter Collège"},
       {"2 échec(s)\r\nrefus de id2\r\nrefus de Collège"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new world for each case, so that calls and messages start empty.
    Monde monde;
    monde.Essai().Echecs = c.echecs;
    TFicheGestionProfilsMessagerie fiche(monde.Service, true);
    c.geste(fiche);
    fiche.Valider();
    EXPECT_EQ(monde.Essai().Appels, c.appels);
    EXPECT_EQ(monde.Messages(), c.messages);
  }
}

TEST(FicheGestionProfilsMessagerie, ModifiedProfileKeepsItsOtherValues) {
  Monde monde;
  // Set before the form is built, since the form reads its profiles from the service when it is
  // created.
  monde.Essai().Liste[1].Parametres.NomExpediteur = "Scolarité";
  TFicheGestionProfilsMessagerie fiche(monde.Service, true);
  fiche.SelectionnerLigne(1);
  EXPECT_EQ(fiche.Frame()->EditSmtp()->text().toStdString(), "smtp.lycee.fr");
  fiche.Frame()->EditPortSmtp()->setText("587");
  fiche.Valider();
  // Fatal, because Dernier means something only once a modification has gone through.
  ASSERT_EQ(monde.Essai().Appels.size(), 1u);
  EXPECT_EQ(monde.Essai().Dernier.Parametres.PortTcpServeur, 587);
  // The port is the one value typed; the sender name must come back from the loaded profile rather
  // than be reset by the frame.
  EXPECT_EQ(monde.Essai().Dernier.Parametres.NomExpediteur, "Scolarité");
}

TEST(FicheGestionProfilsMessagerie, ListGesturesAndReadOnly) {
  Monde monde;
  {
    TFicheGestionProfilsMessagerie fiche(monde.Service, true);
    fiche.show();
    QListWidget* liste = fiche.ListeProfils();
    // Two profiles plus the creation row, which is the last one. With no row selected yet, the
    // frame is hidden.
    ASSERT_EQ(liste->count(), 3);
    EXPECT_EQ(liste->item(2)->text().toStdString(), "Nouveau profil de messagerie");
    EXPECT_TRUE(fiche.Frame()->isHidden());
    liste->setCurrentRow(0);
    EXPECT_EQ(fiche.LigneSelectionnee(), 0);
    EXPECT_FALSE(fiche.Frame()->isHidden());
    // Typing a name in the creation row creates the profile.
    liste->item(2)->setText("Rectorat");
    ASSERT_EQ(fiche.Profils().size(), 3u);
    EXPECT_EQ(fiche.Profils()[2].Profil.Nom, "Rectorat");
    EXPECT_EQ(fiche.Profils()[2].Statut, TypeStatutModificationProfil::SMP_Cree);
    // The creation row has become a profile and a new creation row follows it: three profiles and
    // one more row.
    EXPECT_EQ(liste->count(), 4);
    // A rename to a used name is refused and the row shows its name again.
    liste->item(0)->setText("Lycée");
    EXPECT_EQ(fiche.Profils()[0].Profil.Nom, "Académie");
    EXPECT_EQ(liste->item(0)->text().toStdString(), "Académie");
    EXPECT_EQ(monde.Messages(), std::vector<std::string>{"Un profil de messagerie existe déjà avec ce nom"});
    // Delete removes the current row and hides the frame.
    liste->setCurrentRow(1);
    // Row 1 is "Lycée". Its identifier waits in Supprimes, as the service is told of deletions at
    // Valider.
    QTest::keyClick(liste, Qt::Key_Delete);
    EXPECT_EQ(fiche.Supprimes(), std::vector<std::string>{"id2"});
    EXPECT_TRUE(fiche.Frame()->isHidden());
    EXPECT_EQ(liste->count(), 3);
  }
  // A form opened without the right to modify: two rows because there is no creation row, and the
  // gestures return false.
  TFicheGestionProfilsMessagerie lecture(monde.Service, false);
  EXPECT_EQ(lecture.ListeProfils()->count(), 2);
  EXPECT_FALSE(lecture.PanelParametres()->isEnabled());
  EXPECT_FALSE(lecture.CreerProfil("Rectorat"));
  EXPECT_FALSE(lecture.SupprimerLigne(0));
  EXPECT_FALSE(lecture.ListeProfils()->item(0)->flags() & Qt::ItemIsEditable);
  lecture.SelectionnerLigne(0);
  lecture.Valider();
  // Covers both forms: the first was closed without Valider, so its creation and deletion must not
  // have reached the service either.
  EXPECT_TRUE(monde.Essai().Appels.empty());
}

}  // namespace essai_ui_windows_gestion_profils_messagerie
