/*
 * Lets the user pick a page range and a number of copies, and writes them straight into the shared
 * document object. Each show event reloads the texts and resets the range to all pages; after that
 * the radio buttons and edits change the document first and then redisplay what it holds. The two
 * buttons only record whether to print. The document may be null, so it is tested before each use.
 */
#include "ui/windows/FicheApercuImpConfiguration.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <string>

#include "app/langue/ChainesRessources.h"
#include "core/text/Conversions.h"
#include "ui/controls/BoutonSkin.h"
#include "ui/controls/CasesACocher.h"
#include "ui/controls/EditsSkin.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/TexteDessin.h"

namespace kc::ui {

namespace apercu_imp_configuration {

QString EnQ(int32_t valeur) { return QString::number(valeur); }

// The edit's number, when its whole text is one.
bool LireEntier(const QLineEdit& edit, int32_t& valeur) {
  // An empty or blank text is refused before the conversion. The callers look at valeur only after
  // a true answer.
  const std::string texte = edit.text().trimmed().toStdString();
  return !texte.empty() && TryStrToInt(texte, valeur);
}

}  // namespace apercu_imp_configuration

// The group box is the parent of the radio buttons and range edits, so its member must be declared
// before theirs: C++ initialises members in declaration order, not in the order of this list.
TFicheApercuImpConfiguration::TFicheApercuImpConfiguration(QWidget* parent)
    : TFicheModaleSkin(parent),
      FGroupBoxSelectionPage(new TNvSkinGroupBox(Client())),
      FRadioBoutonToutesLesPages(new TNvSkinRadioButton(FGroupBoxSelectionPage)),
      FRadioBoutonPageEnCours(new TNvSkinRadioButton(FGroupBoxSelectionPage)),
      FRadioBoutonPagesChoisies(new TNvSkinRadioButton(FGroupBoxSelectionPage)),
      FEditPremierePageImp(new TNvbsSkinMaskEdit(FGroupBoxSelectionPage)),
      FLabelA(new QLabel(FGroupBoxSelectionPage)),
      FEditDernierePageImp(new TNvbsSkinMaskEdit(FGroupBoxSelectionPage)),
      FLabelNombreCopies(new QLabel(Client())),
      FEditNombreCopies(new TNvbsSkinMaskEdit(Client())),
      FBoutonImprimer(new TNvbsSkinButton(Client())),
      FBoutonFermer(new TNvbsSkinButton(Client())) {
  SetCaption(rs::ApercuImpConfiguration_RS_PagesAImprimer());
  TFont gras;
  gras.Style = fsBold;
  SetFont(gras);
  SetAide(false);
  SetConfiguration(false);
  SetFermer(false);  // closed by its buttons
  SetTailleClient(300, 150);

  // A default font for the edits and labels, so that they do not take the bold one given to the
  // form.
  TFont police;
  FGroupBoxSelectionPage->setGeometry(8, 6, 284, 82);
  FRadioBoutonToutesLesPages->setGeometry(14, 22, 120, 17);
  FRadioBoutonPageEnCours->setGeometry(140, 22, 138, 17);
  FRadioBoutonPagesChoisies->setGeometry(14, 50, 80, 17);
  FEditPremierePageImp->setGeometry(98, 48, 44, 21);
  FLabelA->setGeometry(148, 50, 20, 17);
  FEditDernierePageImp->setGeometry(170, 48, 44, 21);
  FLabelNombreCopies->setGeometry(14, 98, 110, 17);
  FEditNombreCopies->setGeometry(130, 96, 44, 21);
  for (TNvbsSkinMaskEdit* edit : {FEditPremierePageImp, FEditDernierePageImp, FEditNombreCopies}) {
    // Four characters cap a typed number at 9999, which is the only upper limit on the copies.
    edit->setMaxLength(4);
    edit->setFont(VersQFont(police));
  }
  FLabelA->setFont(VersQFont(police));
  FLabelNombreCopies->setFont(VersQFont(police));
  FEditNombreCopies->setText(QStringLiteral("1"));

  FBoutonImprimer->setGeometry(136, 122, 75, 25);
  // The results 1 and 2 tell printing from closing; the click handlers record the same answer in
  // the document's ImprimerDepuisConfig.
  FBoutonImprimer->ModalResult = 1;
  FBoutonImprimer->SetCaption(rs::ApercuImpConfiguration_RS_Imprimer());
  FBoutonImprimer->OnClick = TNotifyEvent(this, &TFicheApercuImpConfiguration::BoutonImprimerClick);
  FBoutonFermer->setGeometry(217, 122, 75, 25);
  FBoutonFermer->Cancel = true;
  FBoutonFermer->ModalResult = 2;
  FBoutonFermer->OnClick = TNotifyEvent(this, &TFicheApercuImpConfiguration::BoutonFermerClick);

  FRadioBoutonToutesLesPages->OnClick =
      TNotifyEvent(this, &TFicheApercuImpConfiguration::RadioBoutonToutesLesPagesClick);
  FRadioBoutonPageEnCours->OnClick = TNotifyEvent(this, &TFicheApercuImpConfiguration::RadioBoutonPageEnCoursClick);
  FRadioBoutonPagesChoisies->OnClick =
      TNotifyEvent(this, &TFicheApercuImpConfiguration::RadioBoutonPagesChoisiesClick);
  // editingFinished comes on Return or loss of focus, so a half-typed number is not judged. The
  // handlers may call setText freely, since that does not emit this signal.
  QObject::connect(FEditPremierePageImp, &QLineEdit::editingFinished, this,
                   [this]() { EditPremierePageImpExit(); });
  QObject::connect(FEditDernierePageImp, &QLineEdit::editingFinished, this,
                   [this]() { EditDernierePageImpExit(); });
  QObject::connect(FEditNombreCopies, &QLineEdit::editingFinished, this, [this]() { EditNombreCopiesExit(); });
}

TFicheApercuImpConfiguration::~TFicheApercuImpConfiguration() = default;

void TFicheApercuImpConfiguration::showEvent(QShowEvent* evenement) {
  // Runs at each show event, so a range chosen during an earlier showing is not kept, whereas the
  // number of copies is read back from the document.
  Preparer();
  TFicheModaleSkin::showEvent(evenement);
}

void TFicheApercuImpConfiguration::Preparer() {
  FGroupBoxSelectionPage->SetCaption(rs::ApercuImpConfiguration_RS_SelectionDePages());
  FRadioBoutonToutesLesPages->SetCaption(rs::ApercuImpConfiguration_RS_Toutes());
  FLabelA->setText(QString::fromStdString(rs::ApercuImpConfiguration_RS_A()));
  FLabelNombreCopies->setText(QString::fromStdString(rs::ApercuImpConfiguration_RS_NbDeCopies()));
  FBoutonFermer->SetCaption(rs::ApercuImpConfiguration_RS_Fermer());
  FRadioBoutonPagesChoisies->SetCaption(rs::ApercuImpConfiguration_RS_Pages() + " " +
                                        rs::ApercuImpConfiguration_RS_De());
  // Without a document the caption shows page 0.
  const int32_t courante = FDocument ? FDocument->PageCourante : 0;
  FRadioBoutonPageEnCours->SetCaption(rs::ApercuImpConfiguration_RS_PageCourante() + " (" +
                                      rs::ApercuImpConfiguration_RS_Numero() + std::to_string(courante) + ")");
  // With a single page or none, "all pages" is the only choice that makes a difference, so the
  // others are disabled.
  const bool plusieurs = FDocument && FDocument->NombrePage > 1;
  FRadioBoutonPageEnCours->setEnabled(plusieurs);
  FRadioBoutonPagesChoisies->setEnabled(plusieurs);
  FEditPremierePageImp->setEnabled(plusieurs);
  FEditDernierePageImp->setEnabled(plusieurs);
  // The range is written explicitly below, so this reset does not depend on the radio buttons'
  // click handlers.
  FRadioBoutonToutesLesPages->SetCheckedSansEvenement(true);
  FRadioBoutonPageEnCours->SetCheckedSansEvenement(false);
  FRadioBoutonPagesChoisies->SetCheckedSansEvenement(false);
  if (FDocument) {
    // A document of 12 pages gets the range 1 to 12; one without pages gets 0 to 0.
    const bool avecPages = FDocument->NombrePage > 0;
    FDocument->PremierePage = avecPages ? 1 : 0;
    FDocument->DernierePage = avecPages ? FDocument->NombrePage : 0;
    FEditNombreCopies->setText(apercu_imp_configuration::EnQ(FDocument->NombreCopie));
  }
  // Must come after the range has been reset, or the edits would show the previous one.
  AfficherPlage();
}

void TFicheApercuImpConfiguration::AfficherPlage() {
  if (!FDocument) return;
  FEditPremierePageImp->setText(apercu_imp_configuration::EnQ(FDocument->PremierePage));
  FEditDernierePageImp->setText(apercu_imp_configuration::EnQ(FDocument->DernierePage));
}

void TFicheApercuImpConfiguration::RadioBoutonToutesLesPagesClick(QObject*) {
  if (!FDocument) return;
  const bool avecPages = FDocument->NombrePage > 0;
  FDocument->PremierePage = avecPages ? 1 : 0;
  FDocument->DernierePage = avecPages ? FDocument->NombrePage : 0;
  AfficherPlage();
}

void TFicheApercuImpConfiguration::RadioBoutonPageEnCoursClick(QObject*) {
  if (!FDocument) return;
  // Both ends take the current page: on page 5 the range is 5 to 5, and the edits show 5 twice.
  FDocument->PremierePage = FDocument->PageCourante;
  FDocument->DernierePage = FDocument->PageCourante;
  AfficherPlage();
}

void TFicheApercuImpConfiguration::RadioBoutonPagesChoisiesClick(QObject*) {
  // Sets no range of its own: it checks again what the edits hold, the first page against the
  // stored last page, then the last page against the first just stored.
  EditPremierePageImpExit();
  EditDernierePageImpExit();
}

void TFicheApercuImpConfiguration::EditPremierePageImpExit() {
  if (!FDocument) return;
  int32_t valeur = 0;
  // The first page must lie between 1 and the stored last page. With 1 to 12, "3" is taken and
  // "15" refused. From 5 to 5, reaching 7 to 9 means entering the last page first, since 7 is
  // above 5.
  if (apercu_imp_configuration::LireEntier(*FEditPremierePageImp, valeur) && valeur >= 1 &&
      valeur <= FDocument->DernierePage)
    FDocument->PremierePage = valeur;
  // Done in both cases: a refused entry is replaced by the stored page, so the edit and the
  // document agree.
  FEditPremierePageImp->setText(apercu_imp_configuration::EnQ(FDocument->PremierePage));
}

void TFicheApercuImpConfiguration::EditDernierePageImpExit() {
  if (!FDocument) return;
  int32_t valeur = 0;
  // The mirror rule: from the stored first page up to the page count. With 3 to 12 of 12 pages,
  // "8" gives 3 to 8, while "2" and "13" are refused. Together the two checks keep first ≤ last.
  if (apercu_imp_configuration::LireEntier(*FEditDernierePageImp, valeur) && valeur >= FDocument->PremierePage &&
      valeur <= FDocument->NombrePage)
    FDocument->DernierePage = valeur;
  FEditDernierePageImp->setText(apercu_imp_configuration::EnQ(FDocument->DernierePage));
}

void TFicheApercuImpConfiguration::EditNombreCopiesExit() {
  const QString texte = FEditNombreCopies->text().trimmed();
  // Must precede the reading below, which takes its text from the edit again: an empty entry or
  // "0" thus counts as one copy, while "abc" or "-2" brings back the previous number.
  if (texte.isEmpty() || texte == QStringLiteral("0")) FEditNombreCopies->setText(QStringLiteral("1"));
  int32_t valeur = 0;
  if (!apercu_imp_configuration::LireEntier(*FEditNombreCopies, valeur) || valeur < 1) {
    // Not a number of copies: the previous one stays.
    FEditNombreCopies->setText(apercu_imp_configuration::EnQ(FDocument ? FDocument->NombreCopie : 1));
    return;
  }
  if (FDocument) FDocument->NombreCopie = valeur;
}

void TFicheApercuImpConfiguration::BoutonImprimerClick(QObject*) {
  // Nothing is printed here; the flag is left in the document for whoever opened the form.
  if (FDocument) FDocument->ImprimerDepuisConfig = true;
}

void TFicheApercuImpConfiguration::BoutonFermerClick(QObject*) {
  // Cleared explicitly because the document can still carry true from an earlier click on the
  // print button.
  if (FDocument) FDocument->ImprimerDepuisConfig = false;
}

}  // namespace kc::ui
