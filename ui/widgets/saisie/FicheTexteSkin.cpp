/*
 * Builds and runs a one-line text entry form. SaisirTexteSkin obtains the form through the
 * registered skin manager, fills in caption, label, length limit and starting text, fits the
 * client width to the label, then waits in ShowModal. Only modal result 1 writes the trimmed text
 * back to the caller. The constructor sets the controls' sizes and first positions; after that
 * Ancrer moves the edit and buttons on each size change.
 */
#include "ui/widgets/saisie/FicheTexteSkin.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>

#include <memory>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/TexteDessin.h"
#include "ui/controls/skin/GestionSkin.h"

namespace kc::ui {

namespace fiche_texte_skin {

// The application's style with "*" as a password edit's mask character.
class TStyleMotDePasse : public QProxyStyle {
 public:
  int styleHint(StyleHint indice, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* retour) const override {
    if (indice == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(indice, option, widget, retour);
  }
};

}  // namespace fiche_texte_skin

void AppliquerMasqueEtoile(QLineEdit& edit, QObject& proprietaire) {
  // Made after the edit and owned by the owner, so destroyed after it.
  auto style = std::make_unique<fiche_texte_skin::TStyleMotDePasse>();
  style->setParent(&proprietaire);
  // QWidget::setStyle takes no ownership, so the parent set just above is what frees the style;
  // release only ends the unique_ptr's claim on it.
  edit.setStyle(style.release());
}

TFicheTexteSkin::TFicheTexteSkin(QWidget* parent)
    : TFicheModaleSkin(parent),
      FLabelAffecter(new QLabel(Client())),
      FEditTexte(new TNvbsSkinMaskEdit(Client())),
      FBtnValider(new TNvbsSkinButton(Client())),
      FBtnAnnule(new TNvbsSkinButton(Client())) {
  SetCaption("");
  TFont gras;
  gras.Style = fsBold;
  SetFont(gras);
  SetAide(false);
  SetConfiguration(false);
  SetFermer(true);
  // Ends in Ancrer, which moves the edit and the buttons, so they must exist by now; the
  // initialiser list has made them.
  SetTailleClient(LargeurInitiale, HauteurInitiale);

  TFont police;
  FLabelAffecter->setFont(VersQFont(police));
  FLabelAffecter->move(3, 11);
  FLabelAffecter->setAutoFillBackground(true);

  FEditTexte->setGeometry(287, 8, 281, 22);
  FEditTexte->setFrame(false);
  FEditTexte->setFont(VersQFont(police));
  AppliquerMasqueEtoile(*FEditTexte, *this);
  // Masked until told otherwise; SaisirTexteSkin sets the mode again from AMotDePasse.
  SetMotDePasse(true);

  FBtnValider->setGeometry(499, 55, 75, 25);
  FBtnValider->SetDefault(true);
  FBtnValider->ModalResult = 1;
  FBtnValider->SetCaption(rs::SaisirTexteSup_RS_SaisirTexteSupConstValider());
  FBtnValider->OnClick = TNotifyEvent(this, &TFicheTexteSkin::BtnValiderClick);
  FBtnAnnule->setGeometry(424, 55, 75, 25);
  FBtnAnnule->Cancel = true;
  FBtnAnnule->ModalResult = 2;
  FBtnAnnule->SetCaption(rs::SaisirTexteSup_RS_SaisirTexteSupConstAnnuler());
  FBtnAnnule->OnClick = TNotifyEvent(this, &TFicheTexteSkin::BtnAnnulerClick);
}

TFicheTexteSkin::~TFicheTexteSkin() = default;

void TFicheTexteSkin::SetMotDePasse(bool motDePasse) {
  FEditTexte->setEchoMode(motDePasse ? QLineEdit::Password : QLineEdit::Normal);
  // Qt's password mode already refuses copy, cut and drag out of the edit.
  FEditTexte->setContextMenuPolicy(motDePasse ? Qt::NoContextMenu : Qt::DefaultContextMenu);
}

void TFicheTexteSkin::showEvent(QShowEvent* evenement) {
  TFicheModaleSkin::showEvent(evenement);
  FEditTexte->setFocus(Qt::OtherFocusReason);
}

void TFicheTexteSkin::resizeEvent(QResizeEvent* evenement) {
  TFicheModaleSkin::resizeEvent(evenement);
  Ancrer();
}

void TFicheTexteSkin::SetTailleClient(int largeur, int hauteur) {
  TFicheModaleSkin::SetTailleClient(largeur, hauteur);
  Ancrer();
}

void TFicheTexteSkin::Ancrer() {
  // The edit keeps its distance to the right edge, the buttons theirs to
  // the right and bottom edges.
  const int largeur = Client()->width(), hauteur = Client()->height();
  // The offset is 576 - 287 = 289. With a client 700 wide the edit starts at 411 and ends at 692,
  // the same 8 pixels from the right edge as at first.
  FEditTexte->move(largeur - (LargeurInitiale - 287), 8);
  // Both buttons stay 82 - 55 = 27 above the client's bottom edge, measured from their top: a
  // height of 100 puts them at y = 73.
  FBtnValider->move(largeur - (LargeurInitiale - 499), hauteur - (HauteurInitiale - 55));
  FBtnAnnule->move(largeur - (LargeurInitiale - 424), hauteur - (HauteurInitiale - 55));
}

// Moves two bounds inward: for " a b" and a line feed, debut stops at 1 and fin at 4, leaving "a
// b" with its inner blank. Text made only of blanks brings the bounds together and gives an empty
// string. Bytes are compared unsigned, so those of accented UTF-8 letters, negative where char is
// signed, are not taken for blanks.
std::string TexteSaisiNettoye(const std::string& texte) {
  size_t debut = 0, fin = texte.size();
  while (debut < fin && static_cast<unsigned char>(texte[debut]) <= ' ') ++debut;
  while (fin > debut && static_cast<unsigned char>(texte[fin - 1]) <= ' ') --fin;
  return texte.substr(debut, fin - debut);
}

bool SaisirTexteSkin(const std::string& ACaption, int ALongueurMax, const std::string& ALabel, std::string& ATexte,
                     bool AMotDePasse) {
  const Intf<IGestionSkin> gestion = TSingletonDictionnaireExtensions::TryGet<IGestionSkin>();
  if (!gestion) throw Exception(rs::SaisirTexteSup_RS_GestionSkinAbsent());
  // The downcast relies on the manager handing back the form that the lambda makes. No owner is
  // passed, so the unique_ptr is what frees it.
  std::unique_ptr<TFicheTexteSkin> fiche(static_cast<TFicheTexteSkin*>(
      gestion->CreerFicheSkinnee([](QWidget* AOwner) { return new TFicheTexteSkin(AOwner); }, nullptr, 1)));
  fiche->SetCaption(ACaption);
  fiche->LabelAffecter()->setText(QString::fromStdString(ALabel));
  fiche->LabelAffecter()->adjustSize();
  // A limit of zero or less means no special limit: 32767 is QLineEdit's own default. It is set
  // before the text, so a longer starting text is cut to fit.
  fiche->EditTexte()->setMaxLength(ALongueurMax > 0 ? ALongueurMax : 32767);
  fiche->EditTexte()->setText(QString::fromStdString(ATexte));
  fiche->SetMotDePasse(AMotDePasse);
  const QLabel& label = *fiche->LabelAffecter();
  const int hauteurClient = fiche->Client()->height();
  // Needs the label's final width, hence adjustSize earlier. A label 100 wide gives 3 + 100 + 281
  // + 15 = 399; Ancrer then puts the edit at 110, 7 pixels after the label's end at 103.
  fiche->SetTailleClient(label.x() + label.width() + fiche->EditTexte()->width() + 15, hauteurClient);
  if (fiche->ShowModal() != 1) return false;
  ATexte = TexteSaisiNettoye(fiche->EditTexte()->text().toStdString());
  return true;
}

}  // namespace kc::ui
