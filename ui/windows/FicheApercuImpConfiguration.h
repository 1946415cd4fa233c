#pragma once
// The page-range dialog of the print preview ("Pages à imprimer"): a
// skinned rounded form run modally, with the choice of all pages, the
// current page or a range, and the number of copies.
//  - Shown: "Toutes" is chosen (pages 1 to the count, 0 to 0 without
//    pages); the other choices are enabled only with more than one page.
//  - "Page courante" takes the current page; "Pages de" takes both edits.
//  - Leaving the first-page edit keeps a value from 1 to the last page,
//    leaving the last-page edit one from the first page to the count; any
//    other text restores the previous value. Leaving the copies edit turns an
//    empty text or "0" into "1".
//  - "Imprimer" marks the document for printing and closes with result 1;
//    "Fermer" clears the mark and closes with result 2.

#include <cstdint>

#include "ui/widgets/saisie/FicheModaleSkin.h"

class QLabel;
class QObject;

namespace kc::ui {

class TNvbsSkinButton;
class TNvbsSkinMaskEdit;
class TNvSkinGroupBox;
class TNvSkinRadioButton;

// What the preview and the page-range dialog exchange.
class TDocumentImprime {
 public:
  int32_t NombrePage = 0;
  int32_t PremierePage = 0;
  int32_t DernierePage = 0;
  int32_t PageCourante = 0;
  int32_t NombreCopie = 1;
  bool ImprimerDepuisConfig = false;
};

class TFicheApercuImpConfiguration : public TFicheModaleSkin {
 public:
  explicit TFicheApercuImpConfiguration(QWidget* parent = nullptr);
  ~TFicheApercuImpConfiguration() override;

  // The document the dialog works on (not owned; set before showing).
  void SetDocument(TDocumentImprime* document) { FDocument = document; }
  TDocumentImprime* Document() const { return FDocument; }

  TNvSkinGroupBox* GroupBoxSelectionPage() const { return FGroupBoxSelectionPage; }
  TNvSkinRadioButton* RadioBoutonToutesLesPages() const { return FRadioBoutonToutesLesPages; }
  TNvSkinRadioButton* RadioBoutonPageEnCours() const { return FRadioBoutonPageEnCours; }
  TNvSkinRadioButton* RadioBoutonPagesChoisies() const { return FRadioBoutonPagesChoisies; }
  TNvbsSkinMaskEdit* EditPremierePageImp() const { return FEditPremierePageImp; }
  TNvbsSkinMaskEdit* EditDernierePageImp() const { return FEditDernierePageImp; }
  TNvbsSkinMaskEdit* EditNombreCopies() const { return FEditNombreCopies; }
  QLabel* LabelA() const { return FLabelA; }
  QLabel* LabelNombreCopies() const { return FLabelNombreCopies; }
  TNvbsSkinButton* BoutonImprimer() const { return FBoutonImprimer; }
  TNvbsSkinButton* BoutonFermer() const { return FBoutonFermer; }

  // The state of a showing (also done by showing the form).
  void Preparer();

  // Leaving the edits.
  void EditPremierePageImpExit();
  void EditDernierePageImpExit();
  void EditNombreCopiesExit();

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  void RadioBoutonToutesLesPagesClick(QObject*);
  void RadioBoutonPageEnCoursClick(QObject*);
  void RadioBoutonPagesChoisiesClick(QObject*);
  void BoutonImprimerClick(QObject*);
  void BoutonFermerClick(QObject*);
  void AfficherPlage();

  TDocumentImprime* FDocument = nullptr;
  TNvSkinGroupBox* FGroupBoxSelectionPage;
  TNvSkinRadioButton* FRadioBoutonToutesLesPages;
  TNvSkinRadioButton* FRadioBoutonPageEnCours;
  TNvSkinRadioButton* FRadioBoutonPagesChoisies;
  TNvbsSkinMaskEdit* FEditPremierePageImp;
  QLabel* FLabelA;
  TNvbsSkinMaskEdit* FEditDernierePageImp;
  QLabel* FLabelNombreCopies;
  TNvbsSkinMaskEdit* FEditNombreCopies;
  TNvbsSkinButton* FBoutonImprimer;
  TNvbsSkinButton* FBoutonFermer;
};

}  // namespace kc::ui
