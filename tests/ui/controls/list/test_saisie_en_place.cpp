// In-place editing: the text edit's modal loop driven by keys and clicks
// sent from inside the loop, what each ending gives back (result, the
// caller's text, the final key), the password variant, and an exception
// raised by a key handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/base/DateTime.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "ui/base/ApplicationGraphique.h"
#include "ui/controls/ControlesSkinPack.h"
#include "ui/controls/list/GestionSaisies.h"
#include "ui/controls/list/ListeAbstraite.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/list/SaisieEnPlace.h"

namespace essai_ui_controls_list_saisie_en_place {

using namespace kc;
using namespace kc::ui;
using G = TSingletonGestionSaisies;

// One thing the person does while the edit runs.
struct Geste {
  // The kind decides which of the other fields are read: touche and mods for Touche, texte for
  // Frappe, action for Action. ClicAilleurs and EncoreEnCours need none of them.
  enum Genre { Touche, Frappe, ClicAilleurs, EncoreEnCours, Action } genre;
  int touche = 0;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  const char* texte = "";
  std::function<void(QLineEdit*)> action = {};
};
// These short builders keep the case tables readable; the fields they leave out take the defaults
// of Geste.
Geste T(int touche, Qt::KeyboardModifiers mods = Qt::NoModifier) { return {Geste::Touche, touche, mods}; }
Geste Frappe(const char* texte) { return {Geste::Frappe, 0, Qt::NoModifier, texte}; }
const Geste Clic{Geste::ClicAilleurs};
const Geste EnCours{Geste::EncoreEnCours};
Geste Faire(std::function<void(QLineEdit*)> action) { return {Geste::Action, 0, Qt::NoModifier, "", std::move(action)}; }

// A window with room for the edit and another control to click on.
struct Scene {
  QWidget fenetre;
  // Owned by the window and declared after it, since its initialiser needs the window to exist
  // already. The window's destructor deletes it.
  QWidget* autre = new QWidget(&fenetre);

  Scene() {
    fenetre.setGeometry(20, 20, 300, 200);
    // Placed at the bottom, below the edits that the tests open, so that a click on it really
    // falls outside them.
    autre->setGeometry(10, 150, 100, 30);
    fenetre.show();
    fenetre.activateWindow();
    // Keys and focus need an active window. EXPECT is used because ASSERT returns from the
    // function, which a constructor does not allow.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
  }
  // The plays still waiting end without an edit.
  ~Scene() { QCoreApplication::processEvents(); }
};

// Gives the widget of the running edit, or null when the tracker holds none; the plays use it to
// find the edit they act on.
QWidget* SaisieOuverte() {
  auto controle = G::ControleDynamiqueSaisie();
  return controle ? controle->HandleSaisie() : nullptr;
}

// Plays the gestures one per turn of the edit's loop; when the edit still
// runs after the last one, the test fails and the edit is abandoned. The
// play stops when the edit it started on has ended.
void Jouer(std::vector<Geste> gestes, QWidget* autre, size_t i = 0, QPointer<QWidget> cible = nullptr) {
  // The play is queued before the blocking call that opens the edit, and the timer fires inside
  // that call's own loop. Each turn plays one gesture and queues the next, so the edit handles its
  // events in between.
  QTimer::singleShot(0, [gestes = std::move(gestes), autre, i, cible]() mutable {
    QWidget* saisie = SaisieOuverte();
    // The edit exists only once its loop runs, so it is noted at the first turn. The QPointer
    // becomes null if that edit is destroyed.
    if (i == 0) cible = saisie;
    // Ends the play quietly when the edit has closed, when another has replaced it, or when it is
    // already ending. Without this, a late turn would send its keys to the edit of the next case.
    if (saisie == nullptr || saisie != cible || G::EtatSaisie() != esInit) return;
    if (i == gestes.size() || !saisie->isVisible()) {
      ADD_FAILURE() << (saisie->isVisible() ? "the edit still runs after the last gesture" : "the edit is hidden");
      // Abandons the edit so that the blocked call returns. Otherwise a failed case would hang the
      // whole run.
      G::SortirSiEnSaisie(true);
      return;
    }
    // A reference into gestes, so the vector may be moved on to the next turn only after the
    // switch has finished with it.
    const Geste& g = gestes[i];
    switch (g.genre) {
      case Geste::Touche:
        QTest::keyClick(saisie, static_cast<Qt::Key>(g.touche), g.mods);
        break;
      case Geste::Frappe:
        QTest::keyClicks(saisie, g.texte);
        break;
      case Geste::ClicAilleurs:
        QTest::mouseClick(autre, Qt::LeftButton);
        break;
      case Geste::EncoreEnCours:
        EXPECT_TRUE(G::EstEnSaisie()) << "at gesture " << i;
        break;
      case Geste::Action:
        // The cast relies on the edits opened in these tests being QLineEdit widgets.
        g.action(static_cast<QLineEdit*>(saisie));
        break;
    }
    Jouer(std::move(gestes), autre, i + 1, cible);
  });
}

// The messages shown, answered OK.
class TGestionEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // Filled together with Titres, so that entry i of both belongs to the same message.
  std::vector<std::string> Messages;
  std::vector<std::string> Titres;
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t, uint16_t,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Messages.push_back(message);
    Titres.push_back(titre);
    // Returns at once, with no window, so the edit that shows a message goes on without a second
    // loop to drive.
    return mrOk;
  }
  int AfficherMessageAvecDelai(const std::string&, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
};

// The handler registered for the life of a test.
struct Messages {
  // A member initialiser, so the handler exists before the constructor's body wraps it in the
  // stack that it registers.
  Intf<IGestionMessageSimple> gestion = NouvelleInterface<IGestionMessageSimple, TGestionEssai>();
  Messages() {
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(gestion);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  // Takes the registration back, so that the next test, or the next case of a loop, starts with no
  // handler from this one.
  ~Messages() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  // The cast holds because gestion is created above as a TGestionEssai and is not replaced.
  TGestionEssai& Vus() { return *static_cast<TGestionEssai*>(gestion.get()); }
};

// Left and Right validate, with Enter.
bool FiltreFleches(int k, Qt::KeyboardModifiers s, bool d, bool f, TypeToucheDeValidation& t) {
  // Accepting just these three keys leaves Tab out, and the translation still decides, from the
  // modifiers and the two flags, whether an arrow validates or moves the caret.
  return TraduireToucheDeValidation({Qt::Key_Return, Qt::Key_Left, Qt::Key_Right}, k, s, d, f, t);
}

// One edit per case, opened with the case's options and ended by its gestures. The result, the
// text and the final key are compared, then the window is checked for leftovers, as the next case
// uses it again.
TEST(SaisieEnPlace, TextEditEndings) {
  struct Cas {
    const char* nom;
    // Null stands for the default filter, under which the cases show Enter validating and Tab
    // staying an ordinary key.
    TFiltreToucheDeValidation filtre;
    bool videInterdit;
    bool annulerSiInchange;
    bool autoSelect;
    const char* initial;
    std::vector<Geste> gestes;
    bool resultat;
    const char* texte;
    // The key that ended the edit; tvAucune when it was abandoned or ended by a click.
    TypeToucheDeValidation touche;
  };
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
  // Without autoSelect the caret starts before the text, so typing x in "abc" gives "xabc". In
  // "left inside moves the caret", End puts it at 3, Left brings it to 2 and z gives "abzc". An
  // arrow that could still move the caret does not validate, unless Ctrl is held.
  const std::vector<Cas> cas = {
      {"escape, default filter", nullptr, false, false, false, "abc", {Frappe("x"), T(Qt::Key_Escape)}, false,
       "abc", tvAucune},
      {"escape, enter or tab", ToucheDeValidationEntreeOuTabulation, false, false, false, "abc",
       {Frappe("x"), T(Qt::Key_Escape)}, false, "abc", tvAucune},
      {"escape, chained", ToucheDeValidationEditionChainee, false, false, false, "abc", {T(Qt::Key_Escape)}, false,
       "abc", tvAucune},
      {"enter", nullptr, false, false, false, "abc", {Frappe("x"), T(Qt::Key_Return)}, true, "xabc", tvRetour},
      {"keypad enter", nullptr, false, false, false, "abc", {T(Qt::Key_Enter, Qt::KeypadModifier)}, true, "abc",
       tvRetour},
      {"tab is ordinary by default", nullptr, false, false, false, "abc",
       {T(Qt::Key_Tab), EnCours, Frappe("y"), T(Qt::Key_Return)}, true, "yabc", tvRetour},
      {"tab, enter or tab", ToucheDeValidationEntreeOuTabulation, false, false, false, "abc", {T(Qt::Key_Tab)}, true,
       "abc", tvTabulationAvant},
      {"shift+tab, enter or tab", ToucheDeValidationEntreeOuTabulation, false, false, false, "abc",
       {T(Qt::Key_Backtab, shift)}, true, "abc", tvTabulationArriere},
      {"shift+tab as tab with shift", ToucheDeValidationEntreeOuTabulation, false, false, false, "abc",
       {T(Qt::Key_Tab, shift)}, true, "abc", tvTabulationArriere},
      {"tab, chained", ToucheDeValidationEditionChainee, false, false, false, "abc", {T(Qt::Key_Tab)}, true, "abc",
       tvRetour},
      {"shift+tab, chained", ToucheDeValidationEditionChainee, false, false, false, "abc",
       {T(Qt::Key_Backtab, shift)}, true, "abc", tvRetour},
      {"right at the end, chained", ToucheDeValidationEditionChainee, false, false, false, "abc",
       {T(Qt::Key_Right), EnCours, T(Qt::Key_End), T(Qt::Key_Right)}, true, "abc", tvRetour},
      {"shift+enter never validates", nullptr, false, false, false, "abc",
       {T(Qt::Key_Return, shift), EnCours, T(Qt::Key_Escape)}, false, "abc", tvAucune},
      {"left at the start", FiltreFleches, false, false, false, "abc", {T(Qt::Key_Left)}, true, "abc",
       tvFlecheGauche},
      {"left inside moves the caret", FiltreFleches, false, false, false, "abc",
       {T(Qt::Key_End), T(Qt::Key_Left), EnCours, Frappe("z"), T(Qt::Key_Return)}, true, "abzc", tvRetour},
      {"ctrl+left inside", FiltreFleches, false, false, false, "abc", {T(Qt::Key_End), T(Qt::Key_Left, ctrl)}, true,
       "abc", tvFlecheGauche},
      {"right inside moves the caret", FiltreFleches, false, false, false, "abc",
       {T(Qt::Key_Right), EnCours, Frappe("z"), T(Qt::Key_Return)}, true, "azbc", tvRetour},
      {"right at the end", FiltreFleches, false, false, false, "abc", {T(Qt::Key_End), T(Qt::Key_Right)}, true,
       "abc", tvFlecheDroite},
      {"ctrl+right at the start", FiltreFleches, false, false, false, "abc", {T(Qt::Key_Right, ctrl)}, true, "abc",
       tvFlecheDroite},
      {"right over a whole selection", FiltreFleches, false, false, true, "abc",
       {T(Qt::Key_Right), EnCours, T(Qt::Key_Right)}, true, "abc", tvFlecheDroite},
      {"empty forbidden: enter does nothing, a click abandons", nullptr, true, false, false, "",
       {T(Qt::Key_Return), EnCours, Clic}, false, "", tvAucune},
      {"emptied and forbidden: enter does nothing", nullptr, true, false, true, "abc",
       {T(Qt::Key_Delete), T(Qt::Key_Return), EnCours, Frappe("q"), T(Qt::Key_Return)}, true, "q", tvRetour},
      {"empty allowed: enter validates", nullptr, false, false, false, "", {T(Qt::Key_Return)}, true, "", tvRetour},
      {"click, unchanged, cancel if unchanged", nullptr, false, true, false, "abc", {Clic}, false, "abc", tvAucune},
      {"click, unchanged, kept", nullptr, false, false, false, "abc", {Clic}, true, "abc", tvAucune},
      {"click, changed, cancel if unchanged", nullptr, false, true, false, "abc", {Frappe("x"), Clic}, true, "xabc",
       tvAucune},
      {"click, changed", nullptr, false, false, false, "abc", {Frappe("x"), Clic}, true, "xabc", tvAucune},
      {"enter, unchanged, cancel if unchanged", nullptr, false, true, false, "abc", {T(Qt::Key_Return)}, true, "abc",
       tvRetour},
  };
  Scene s;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::string texte = c.initial;
    // A value that no case expects, so the check also catches a call that forgets to write the
    // key.
    TypeToucheDeValidation touche = tvPageBas;
    // Must come before the call below, which does not return until the edit has ended.
    Jouer(c.gestes, s.autre);
    const bool resultat = SaisirTexteEnPlace(&s.fenetre, Rect(10, 10, 110, 30), 50, c.autoSelect, c.videInterdit,
                                             c.filtre, touche, texte, {}, c.annulerSiInchange);
    EXPECT_EQ(resultat, c.resultat);
    EXPECT_EQ(texte, c.texte);
    EXPECT_EQ(touche, c.touche);
    // The edit is gone and the tracker free.
    EXPECT_FALSE(G::ControleDynamiqueSaisie());
    EXPECT_FALSE(G::EstEnSaisie());
    // The line edit must be destroyed by the time the call returns, not merely hidden or left for
    // a later event.
    EXPECT_EQ(s.fenetre.findChildren<QLineEdit*>().size(), 0);
  }
}

TEST(SaisieEnPlace, EditIsPlacedOverTheRectangleWithTheLengthLimit) {
  Scene s;
  QRect place;
  int longueur = -1;
  bool focus = false;
  // A plain timer replaces the gestures here, because the geometry, limit and focus have to be
  // read while the edit is open.
  QTimer::singleShot(0, [&] {
    QWidget* saisie = SaisieOuverte();
    ASSERT_NE(saisie, nullptr);
    place = saisie->geometry();
    longueur = static_cast<QLineEdit*>(saisie)->maxLength();
    focus = saisie->hasFocus();
    // Six characters are typed but the limit is 4 and "ab" already takes two, so just 1 and 2 get
    // in, before the old text: "12ab".
    QTest::keyClicks(saisie, "123456");
    QTest::keyClick(saisie, Qt::Key_Return);
  });
  // An empty play acts as a guard. It is queued after the timer above: if the edit has ended by
  // then it does nothing, otherwise it fails the test and abandons the edit.
  Jouer({}, s.autre);
  std::string texte = "ab";
  TypeToucheDeValidation touche{};
  EXPECT_TRUE(SaisirTexteEnPlace(&s.fenetre, Rect(15, 12, 95, 31), 4, false, false, nullptr, touche, texte));
  // Rect takes left, top, right and bottom, whereas QRect takes a width and a height: 95 - 15 = 80
  // and 31 - 12 = 19.
  EXPECT_EQ(place, QRect(15, 12, 80, 19));
  EXPECT_EQ(longueur, 4);
  EXPECT_TRUE(focus);
  EXPECT_EQ(texte, "12ab");
}

// The listener gets the character by reference before the edit does: changing it changes what is
// inserted, and a null QChar inserts nothing. From "a-b" it keeps a, turns the dash into an
// underscore and drops b.
TEST(SaisieEnPlace, KeyListenerSeesEveryTypedCharacterFirst) {
  Scene s;
  std::string vus;
  Jouer({Frappe("a-b"), T(Qt::Key_Return)}, s.autre);
  std::string texte;
  TypeToucheDeValidation touche{};
  // A length of 0 sets no limit here, as the typed text still gets in.
  EXPECT_TRUE(SaisirTexteEnPlace(&s.fenetre, Rect(10, 10, 110, 30), 0, false, false, nullptr, touche, texte,
                                 [&vus](QChar& c) {
                                   // Noted before any change, so vus holds what was typed and
                                   // texte what was kept.
                                   vus += static_cast<char>(c.unicode());
                                   if (c == u'-') c = u'_';  // changed
                                   if (c == u'b') c = QChar();  // dropped
                                 }));
  EXPECT_EQ(vus, "a-b");
  EXPECT_EQ(texte, "a_");
}

// The exception is thrown while a key is handled, inside the edit's loop. It must not come out of
// the call: the edit ends as a refusal, the caller's text stays, and the message goes to the
// registered handler.
TEST(SaisieEnPlace, ExceptionInAKeyHandlerEndsTheEditAndIsShown) {
  Scene s;
  Messages m;
  // The application's hook before the edit: the default one.
  auto avant = DefinirSurException({});
  Jouer({Frappe("q")}, s.autre);
  std::string texte = "abc";
  TypeToucheDeValidation touche{};
  const bool resultat = SaisirTexteEnPlace(&s.fenetre, Rect(10, 10, 110, 30), 0, false, false, nullptr, touche, texte,
                                           [](QChar&) { throw Exception("Touche refusée"); });
  // The state outlives the edit: esError can still be read once the call has returned, which tells
  // a failure from a plain cancel.
  const TEtatSaisie etat = G::EtatSaisie();
  // The hook is the application's again.
  auto apres = DefinirSurException(std::move(avant));
  EXPECT_FALSE(resultat);
  EXPECT_EQ(etat, esError);
  EXPECT_EQ(texte, "abc");
  // DefinirSurException gives back the hook it replaces. An empty one means that the edit has put
  // back the empty hook set before it.
  EXPECT_FALSE(apres);
  EXPECT_EQ(m.Vus().Messages, std::vector<std::string>{"Touche refusée"});
}

TEST(SaisieEnPlace, PasswordEditShowsStarsAndKeepsTheSecretFromTheClipboard) {
  Scene s;
  QString affiche, presse;
  QTimer::singleShot(0, [&] {
    auto* saisie = static_cast<QLineEdit*>(SaisieOuverte());
    ASSERT_NE(saisie, nullptr);
    QTest::keyClicks(saisie, "sec");
    // displayText is what is painted, as opposed to text, which holds the secret: three characters
    // typed, three stars.
    affiche = saisie->displayText();
    // A known content is put there first, so that a copy or a cut that went through would replace
    // it.
    QApplication::clipboard()->setText("avant");
    saisie->selectAll();
    QTest::keyClick(saisie, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(saisie, Qt::Key_X, Qt::ControlModifier);
    presse = QApplication::clipboard()->text();
    // The text was wholly selected before the two shortcuts, so these keys replace it: the result
    // is "sec", not "secsec".
    QTest::keyClicks(saisie, "sec");
    QTest::keyClick(saisie, Qt::Key_Tab);
  });
  Jouer({}, s.autre);
  std::string texte = "old";
  TypeToucheDeValidation touche{};
  // AutoSelect: the old secret is replaced by what is typed.
  EXPECT_TRUE(SaisirMotDePasseEnPlace(&s.fenetre, Rect(10, 10, 110, 30), 0, false,
                                      ToucheDeValidationEntreeOuTabulation, touche, texte));
  EXPECT_EQ(affiche, "***");
  EXPECT_EQ(presse, "avant");
  EXPECT_EQ(texte, "sec");
  EXPECT_EQ(touche, tvTabulationAvant);
}

// The value starts at 5. A number out of bounds validated by Enter or by a click shows one
// message, puts the starting text back selected and keeps the edit open; the same number left from
// code ends the edit as a refusal, with no message.
TEST(SaisieEnPlace, IntegerEdit) {
  struct Cas {
    const char* nom;
    int min, max;
    bool indetermine;
    // When empty, the message is the default sentence giving the bounds; otherwise this text
    // replaces it.
    const char* messageAppelant;
    std::vector<Geste> gestes;
    bool resultat;
    int valeur;
    std::vector<std::string> messages;
  };
  const std::string bornes = "Le nombre saisi doit être compris entre 1 et 10.";
  // After a refusal: the initial text again, wholly selected, the edit going on.
  const Geste initialSelectionne = Faire([](QLineEdit* e) {
    EXPECT_EQ(e->text(), "5");
    EXPECT_EQ(e->selectedText(), "5");
    EXPECT_EQ(G::EtatSaisie(), esInit);
  });
  // End then 5 turns "5" into "55", above 10 and so refused. As the starting text comes back
  // selected, typing 9 gives 9 and not 59 or 95. With bounds 3 and 3 there is no limit, and "5"
  // followed by "15" is accepted as 515.
  const std::vector<Cas> cas = {
      {"in bounds", 1, 10, false, "", {T(Qt::Key_End), T(Qt::Key_Backspace), Frappe("7"), T(Qt::Key_Return)}, true, 7,
       {}},
      {"out of bounds, then corrected", 1, 10, false, "",
       {T(Qt::Key_End), Frappe("5"), T(Qt::Key_Return), initialSelectionne, Frappe("9"), T(Qt::Key_Return)}, true,
       9, {bornes}},
      {"out of bounds, the caller's message", 1, 10, false, "Trop grand",
       {T(Qt::Key_End), Frappe("5"), T(Qt::Key_Return), initialSelectionne, T(Qt::Key_Escape)}, false, 5,
       {"Trop grand"}},
      {"out of bounds, a click elsewhere", 1, 10, false, "",
       {T(Qt::Key_End), Frappe("5"), Clic, initialSelectionne, T(Qt::Key_Escape)}, false, 5, {bornes}},
      {"equal bounds mean none", 3, 3, false, "", {T(Qt::Key_End), Frappe("15"), T(Qt::Key_Return)}, true, 515, {}},
      {"the placeholder validated abandons", 1, 10, true, "", {T(Qt::Key_Return)}, false, 5, {}},
      {"out of bounds when left from code", 1, 10, false, "",
       {T(Qt::Key_End), Frappe("5"), Faire([](QLineEdit*) { EXPECT_TRUE(G::SortirSiEnSaisie(false)); })}, false, 5,
       {}},
  };
  Scene s;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Created anew at each turn, so the messages compared are those of this case alone.
    Messages m;
    // Matches the "5" that the gestures expect to find, and is what a refused or abandoned edit
    // must leave to the caller.
    int valeur = 5;
    bool vide = false;
    TypeToucheDeValidation touche{};
    Jouer(c.gestes, s.autre);
    const bool resultat = SaisirEntierEnPlace(&s.fenetre, Rect(10, 10, 110, 30), false, c.min, c.max, false, false,
                                              nullptr, touche, valeur, vide, false, c.indetermine,
                                              c.messageAppelant, false);
    EXPECT_EQ(resultat, c.resultat);
    EXPECT_EQ(valeur, c.valeur);
    EXPECT_EQ(m.Vus().Messages, c.messages);
    for (const std::string& titre : m.Vus().Titres) EXPECT_EQ(titre, "Saisie incorrecte");
    EXPECT_FALSE(G::ControleDynamiqueSaisie());
  }
}

TEST(SaisieEnPlace, IntegerEditEmptinessAndUnchangedValue) {
  Scene s;
  Messages m;
  TypeToucheDeValidation touche{};
  // Started empty, validated empty.
  int valeur = 4;
  // vide goes both ways: true on entry opens the edit with no text in spite of the 4 in valeur,
  // and on return it tells that nothing was entered.
  bool vide = true;
  Jouer({T(Qt::Key_Return)}, s.autre);
  EXPECT_TRUE(SaisirEntierEnPlace(&s.fenetre, Rect(10, 10, 110, 30), false, 0, 0, false, false, nullptr, touche, valeur,
                                  vide, true, false, "", false));
  EXPECT_TRUE(vide);
  // The old 4 must not stay behind an empty entry: valeur is set to 0.
  EXPECT_EQ(valeur, 0);
  // A click elsewhere with the value unchanged cancels when asked.
  for (const bool annuler : {true, false}) {
    valeur = 4;
    Jouer({Clic}, s.autre);
    // The sole difference between the two turns is the last argument: with true the click cancels
    // an unchanged value, with false it validates it.
    EXPECT_EQ(SaisirEntierEnPlaceSansVide(&s.fenetre, Rect(10, 10, 110, 30), false, 0, 0, false, false, nullptr,
                                          touche, valeur, false, "", annuler),
              !annuler);
  }
  // Empty and forbidden: Enter does nothing, a click abandons.
  valeur = 4;
  vide = false;
  Jouer({T(Qt::Key_End), T(Qt::Key_Backspace), T(Qt::Key_Return), EnCours, Clic}, s.autre);
  EXPECT_FALSE(SaisirEntierEnPlace(&s.fenetre, Rect(10, 10, 110, 30), false, 0, 0, false, true, nullptr, touche,
                                   valeur, vide, true, false, "", false));
  EXPECT_EQ(valeur, 4);
  // Covers the whole test: an empty entry, even a forbidden one, is not reported by a message.
  EXPECT_TRUE(m.Vus().Messages.empty());
}

TEST(SaisieEnPlace, TimeEdit) {
  Scene s;
  TypeToucheDeValidation touche{};
  TDateTime heure = EncodeTime(8, 30, 0, 0);
  // This text is an output: the edit opens on "08:30", made from heure, and not on "avant".
  std::string texte = "avant";
  QString initial;
  int curseur = -1;
  // The first gesture reads the edit before any key is sent, so it sees the starting text and
  // caret.
  Jouer({Faire([&](QLineEdit* e) {
           initial = e->text();
           curseur = e->cursorPosition();
         }),
         T(Qt::Key_Home), Frappe("0945"), T(Qt::Key_Tab), EnCours, T(Qt::Key_Return)},
        s.autre);
  // From the start of "08:30", the four digits 0945 overwrite those in place and step over the
  // separator, which gives 09:45. With the default filter Tab does not validate, hence the check
  // that the edit still runs.
  EXPECT_TRUE(SaisirHeureEnPlace(&s.fenetre, Rect(10, 10, 110, 30), u':', false, false, nullptr, touche, heure, texte));
  EXPECT_EQ(initial, "08:30");
  // Position 5 is the end of "08:30"; the gestures press Home first for that reason.
  EXPECT_EQ(curseur, 5);
  EXPECT_EQ(heure, EncodeTime(9, 45, 0, 0));
  EXPECT_EQ(texte, "09:45");
  EXPECT_EQ(touche, tvRetour);
  // Abandoned: the time kept, the text empty.
  Jouer({T(Qt::Key_Home), Frappe("1"), T(Qt::Key_Escape)}, s.autre);
  EXPECT_FALSE(SaisirHeureEnPlace(&s.fenetre, Rect(10, 10, 110, 30), u'h', false, false, nullptr, touche, heure, texte));
  EXPECT_EQ(heure, EncodeTime(9, 45, 0, 0));
  // Unlike the text edit, an abandoned time edit does not leave the caller's text as it was: it
  // empties it, while heure is kept.
  EXPECT_EQ(texte, "");
  // An unchanged time validated by a click elsewhere is kept.
  Jouer({Clic}, s.autre);
  EXPECT_TRUE(SaisirHeureEnPlace(&s.fenetre, Rect(10, 10, 110, 30), u'h', false, false, nullptr, touche, heure, texte));
  // The text is written again with the separator of this call, h, though the time itself has not
  // changed since the first edit.
  EXPECT_EQ(texte, "09h45");
  EXPECT_EQ(touche, tvAucune);
  // Emptied with VideInterdit: Enter does nothing, a click abandons.
  Jouer({Faire([](QLineEdit* e) { e->clear(); }), T(Qt::Key_Return), EnCours, Clic}, s.autre);
  EXPECT_FALSE(SaisirHeureEnPlace(&s.fenetre, Rect(10, 10, 110, 30), u':', false, true, nullptr, touche, heure, texte));
  EXPECT_EQ(heure, EncodeTime(9, 45, 0, 0));
}

// The edits over a facade are children of it and fill its inner zone. The time one and the integer
// one must give the same place.
TEST(SaisieEnPlace, EditsOverAFacadeTakeItsZone) {
  Scene s;
  auto* facade = new TNvbsSkinPanelEdit(&s.fenetre);
  facade->setGeometry(20, 40, 120, 21);
  facade->show();
  QRect place;
  QWidget* parent = nullptr;
  const auto noter = Faire([&](QLineEdit* e) {
    place = e->geometry();
    parent = e->parentWidget();
  });
  TypeToucheDeValidation touche{};
  TDateTime heure = EncodeTime(10, 0, 0, 0);
  std::string texte;
  Jouer({noter, T(Qt::Key_Return)}, s.autre);
  EXPECT_TRUE(SaisirHeureSurFacade(facade, u':', false, false, nullptr, touche, heure, texte));
  // The facade is 120 x 21 and the edit leaves 2 pixels on the left and right and 1 above and
  // below: 120 - 4 = 116 and 21 - 2 = 19, in the facade's own coordinates.
  EXPECT_EQ(place, QRect(2, 1, 116, 19));
  EXPECT_EQ(parent, facade);
  EXPECT_EQ(texte, "10:00");

  // The integer one: Enter validates even an unchanged value; a click
  // elsewhere cancels an unchanged value and keeps a changed one.
  int valeur = 3;
  // Emptied so that the position noted by the time edit cannot satisfy the check of the integer
  // one.
  place = {};
  Jouer({noter, T(Qt::Key_Return)}, s.autre);
  EXPECT_TRUE(SaisirEntierSurFacade(facade, false, 1, 10, false, false, nullptr, touche, valeur, false, ""));
  EXPECT_EQ(place, QRect(2, 1, 116, 19));
  EXPECT_EQ(valeur, 3);
  Jouer({noter, Clic}, s.autre);
  // Takes no argument for it, yet a click on an unchanged value cancels here, where the time edit
  // tested earlier keeps it.
  EXPECT_FALSE(SaisirEntierSurFacade(facade, false, 1, 10, false, false, nullptr, touche, valeur, false, ""));
  Jouer({T(Qt::Key_End), T(Qt::Key_Backspace), Frappe("8"), Clic}, s.autre);
  EXPECT_TRUE(SaisirEntierSurFacade(facade, false, 1, 10, false, false, nullptr, touche, valeur, false, ""));
  EXPECT_EQ(valeur, 8);
}

// The facade's function is called from inside a running text edit. It must end that edit and
// return false without opening its own, so the person has to ask again; two nested loops are thus
// avoided.
TEST(SaisieEnPlace, FacadeEditCalledDuringAnEditOnlyEndsIt) {
  Scene s;
  auto* facade = new TNvbsSkinPanelEdit(&s.fenetre);
  facade->setGeometry(20, 40, 120, 21);
  facade->show();
  // These start at true, the opposite of what is expected, so the checks fail if the gesture was
  // not played.
  bool heureOuverte = true, entierOuvert = true;
  bool reponseHeure = true, reponseEntier = true;
  TEtatSaisie etatApresHeure = esInit;
  std::string texte = "abc";
  TypeToucheDeValidation touche{};
  Jouer({Frappe("x"), Faire([&](QLineEdit*) {
           TDateTime heure;
           std::string t;
           TypeToucheDeValidation tt{};
           reponseHeure = SaisirHeureSurFacade(facade, u':', false, false, nullptr, tt, heure, t);
           // Read at once, before the outer loop has returned: the edit is already marked as ended
           // from code, which is also what stops the play.
           etatApresHeure = G::EtatSaisie();
           heureOuverte = facade->findChildren<QLineEdit*>().size() > 0;
         })},
        s.autre);
  // The running text edit is validated as left from code.
  EXPECT_TRUE(SaisirTexteEnPlace(&s.fenetre, Rect(10, 10, 110, 30), 0, false, false, nullptr, touche, texte));
  EXPECT_FALSE(reponseHeure);
  EXPECT_FALSE(heureOuverte);
  EXPECT_EQ(etatApresHeure, esValidationParSortirSiEnSaisie);
  // Ending it this way keeps what was typed: "x" before "abc".
  EXPECT_EQ(texte, "xabc");
  Jouer({Faire([&](QLineEdit*) {
    int v = 1;
    reponseEntier = SaisirEntierSurFacade(facade, false, 1, 10, false, false, nullptr, touche, v, false, "");
    entierOuvert = facade->findChildren<QLineEdit*>().size() > 0;
  })},
        s.autre);
  EXPECT_TRUE(SaisirTexteEnPlace(&s.fenetre, Rect(10, 10, 110, 30), 0, false, false, nullptr, touche, texte));
  EXPECT_FALSE(reponseEntier);
  EXPECT_FALSE(entierOuvert);
}

// The state of the list picks the rules for a cell's edit. During creation the chained filter
// applies and an unchanged text is accepted; otherwise the caller's filter applies and a click on
// an unchanged text cancels.
TEST(SaisieEnPlace, ListCellEditsFollowTheCreationLoop) {
  Scene s;
  auto* liste = new TVespraStringList(&s.fenetre);
  liste->setGeometry(10, 10, 250, 120);
  liste->SetColCount(3);
  liste->SetRowCount(4);
  liste->SetDefaultColWidth(60);
  liste->SetDefaultRowHeight(20);
  liste->show();
  QRect place;
  // Put first in the gestures, while the edit is still open, since its geometry cannot be read
  // after the call.
  const auto noter = Faire([&](QLineEdit* e) { place = e->geometry(); });
  TypeToucheDeValidation touche{};
  struct Cas {
    const char* nom;
    bool creation;
    std::vector<Geste> gestes;
    bool resultat;
    TypeToucheDeValidation touche;
  };
  const std::vector<Cas> cas = {
      // In the creation loop Tab validates as Enter, and an unchanged text is kept.
      {"creation, tab", true, {noter, T(Qt::Key_Tab)}, true, tvRetour},
      {"creation, click unchanged", true, {noter, Clic}, true, tvAucune},
      // Otherwise the caller's filter, and an unchanged text clicked away cancels.
      {"plain, tab is ordinary", false, {noter, T(Qt::Key_Tab), EnCours, T(Qt::Key_Return)}, true, tvRetour},
      {"plain, click unchanged", false, {noter, Clic}, false, tvAucune},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Set before the call, with the other arguments the same in every case: differences in outcome
    // come from this state and the gestures.
    liste->EtatListe = c.creation ? EtatListeCreation : 0;
    std::string texte = "abc";
    place = {};
    Jouer(c.gestes, s.autre);
    // Column 1 then row 2, the same order as in RectangleCellule below.
    EXPECT_EQ(SaisirTexteCelluleListe(liste, 1, 2, 0, false, false, nullptr, touche, texte), c.resultat);
    EXPECT_EQ(touche, c.touche);
    const TRect cellule = liste->RectangleCellule(1, 2);
    EXPECT_EQ(place, QRect(cellule.Left, cellule.Top, cellule.Width(), cellule.Height()));
  }
  // The password cell: the row's height, the old secret wholly selected.
  liste->EtatListe = EtatListeCreation;
  std::string secret = "old";
  // The old secret is selected, so "neu" replaces it and leaves the caret at the end, where Right
  // validates under the chained filter even though the filter passed is null. It is reported as
  // tvRetour, like Enter.
  Jouer({noter, Frappe("neu"), T(Qt::Key_Right)}, s.autre);
  EXPECT_TRUE(SaisirMotDePasseCelluleListe(liste, 0, 1, 0, false, nullptr, touche, secret));
  EXPECT_EQ(secret, "neu");
  EXPECT_EQ(touche, tvRetour);
  EXPECT_EQ(place.height(), liste->RowHeights(1));
  // The creation state was set by hand for the test, so it is taken away before the window and its
  // list are destroyed.
  liste->EtatListe = 0;
}

}  // namespace essai_ui_controls_list_saisie_en_place
