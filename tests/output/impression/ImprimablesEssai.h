#pragma once
// What the tests of the report targets share: a printable of numbered lines
// filed under named documents, and a recorder of the simple messages.
#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/MessagesSimples.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/object/ObjetInterfacable.h"
#include "output/impression/Rapport.h"

namespace essai_output_impression_imprimables {

using namespace kc;

// Records the messages it is asked to show; answers confirmations with
// ReponseConfirmation.
class TMessagesVus : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  int AfficherMessage(bool, const std::string& message, const std::string& titre, uint8_t genre, uint16_t,
                      TControleFenetre*, uint8_t, uint8_t, uint8_t) override {
    Vus.push_back("[" + std::to_string(genre) + "|" + titre + "|" + message + "]");
    return genre == kmConfirmation ? ReponseConfirmation : mrOk;
  }
  int AfficherMessageAvecDelai(const std::string& message, const std::string&, uint32_t, uint8_t, uint16_t, uint8_t,
                               uint8_t) override {
    Vus.push_back("[delai|" + message + "]");
    return mrOk;
  }
  bool MessageEnCours() override { return false; }
  std::vector<std::string> Vus;
  int ReponseConfirmation = mrYes;
};

// Numbered lines of text, 100 pixels each, in whole-page blocks; each named
// document (one per entry of Documents) gets lignesParDocument lines.
class TImprimableLignes : public TImprimable {
 public:
  TImprimableLignes(TRapport& rapport, std::vector<std::string> documents, int lignesParDocument)
      : TImprimable(rapport), FDocuments(std::move(documents)), FLignesParDocument(lignesParDocument) {}
  bool Imprimer(TBlocImpression& bloc, bool) override {
    bloc.SetHauteurCellule(100);
    QFont police = bloc.Canvas()->font();
    police.setPixelSize(70);
    bloc.Canvas()->setFont(police);
    FDocumentDePage[Rapport()->NumeroDernierePage()] = Document();
    int k = 0;
    while (bloc.NbLignesLibres() > 0 && FLigne < FLignesParDocument) {
      const TRectImp l = bloc.GetLignes(bloc.NumLigneRef(), 1);
      const std::string texte = Document() + " ligne " + std::to_string(++FLigne);
      bloc.Canvas()->drawText(l.Left, l.Bottom - 20, QString::fromStdString(texte));
      bloc.Canvas()->drawLine(l.Left, l.Bottom - 1, l.Left + 300 * (FLigne % 10 + 1), l.Bottom - 1);
      bloc.AvancerLigneRef(1, true);
      ++k;
    }
    return k > 0;
  }
  void PreparerBloc(bool, bool, TTailleImp& taille, TypeOptionsBloc& options) override {
    taille = Rapport()->DecoupageRegulierDeLaPage(1, 1, nullptr);
    options = FSautPage ? nouvellePage : 0;
    FSautPage = false;
  }
  void Debuter() override {
    TImprimable::Debuter();
    FDocument = 0;
    FLigne = 0;
  }
  // The next document starts on a page of its own.
  void Avancer() override {
    if (FLigne >= FLignesParDocument && FDocument + 1 < static_cast<int>(FDocuments.size())) {
      ++FDocument;
      FLigne = 0;
      FSautPage = true;
    }
  }
  bool EstTermine() override {
    return FLigne >= FLignesParDocument && FDocument + 1 >= static_cast<int>(FDocuments.size());
  }
  // The document whose lines the page holds.
  bool NouveauDocument(int32_t numeroPage, std::string& nomDocument) override {
    nomDocument = FDocumentDePage[numeroPage];
    return !nomDocument.empty();
  }

 private:
  std::string Document() const { return FDocuments.empty() ? std::string() : FDocuments[static_cast<size_t>(FDocument)]; }
  std::vector<std::string> FDocuments;
  int FLignesParDocument;
  int FDocument = 0;
  int FLigne = 0;
  bool FSautPage = false;
  std::map<int32_t, std::string> FDocumentDePage;
};

// A fixture with a temporary folder and the messages recorded.
class TEssaiCible : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    FVus = NouvelleInterface<IGestionMessageSimple, TMessagesVus>();
    auto pile = NouvelleInterface<IPileGestionMessageSimple, TPileGestionMessageSimple>(FVus);
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, Intf<IInterface>(pile.get()));
  }
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  TMessagesVus& Messages() const { return *static_cast<TMessagesVus*>(FVus.get()); }
  const std::vector<std::string>& Vus() const { return Messages().Vus; }

  QTemporaryDir FDossier;
  Intf<IGestionMessageSimple> FVus;
};

}  // namespace essai_output_impression_imprimables
