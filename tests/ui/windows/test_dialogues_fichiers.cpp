// The file dialogs on the offscreen platform: the filter conversion; the
// open and save dialogs' OK label, title, filters, start folder and default
// suffix; save-as creating a missing folder and removing it again when it
// was not used; deleting a file; opening a folder through the desktop.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

#include "ui/windows/DialoguesFichiers.h"

namespace essai_ui_windows_dialogues_fichiers {

using kc::ui::FiltreVersFiltresQt;
using kc::ui::TNvDialogueFichiers;

// What the test saw of the dialog it answered.
struct TDialogueVu {
  bool FVu = false;
  QString FTitre;
  QString FLabelOK;
  QString FTexteBoutonOK;
  QStringList FFiltres;
  QString FDossier;
  QString FSuffixe;
  QString FNomPropose;
  bool FConfirmeEcrasement = false;
};

// Once the modal file dialog shows, records it and runs the answer on it
// (accept after choosing a name, or reject). The dialog is polled for from
// the event loop the dialog itself runs.
void Repondre(TDialogueVu& vu, std::function<void(QFileDialog&)> reponse) {
  auto* minuterie = new QTimer();
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, &vu, reponse]() {
    auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialogue) return;
    minuterie->stop();
    minuterie->deleteLater();
    vu.FVu = true;
    vu.FTitre = dialogue->windowTitle();
    vu.FLabelOK = dialogue->labelText(QFileDialog::Accept);
    if (auto* boite = dialogue->findChild<QDialogButtonBox*>()) {
      const auto boutons = boite->buttons();
      for (QAbstractButton* b : boutons)
        if (boite->buttonRole(b) == QDialogButtonBox::AcceptRole) vu.FTexteBoutonOK = b->text();
    }
    vu.FFiltres = dialogue->nameFilters();
    vu.FDossier = dialogue->directory().absolutePath();
    vu.FSuffixe = dialogue->defaultSuffix();
    if (auto* edit = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) vu.FNomPropose = edit->text();
    vu.FConfirmeEcrasement = !dialogue->testOption(QFileDialog::DontConfirmOverwrite);
    reponse(*dialogue);
  });
  minuterie->start();
}

// Each test's own folder, its path without links (as the dialog shows it).
class DialoguesFichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDossier.isValid());
    FRacine = QDir(FDossier.path()).canonicalPath();
  }
  QTemporaryDir FDossier;
  QString FRacine;
};

void Choisir(QFileDialog& dialogue, const QString& chemin) {
  dialogue.selectFile(chemin);
  static_cast<QDialog&>(dialogue).accept();
}

TEST_F(DialoguesFichiers, FiltersBecomeQtNameFilters) {
  struct Cas {
    std::string FEntree;
    std::string FAttendu;
  };
  const std::vector<Cas> cas = {
      {"", ""},
      {"Fichiers PDF|*pdf", "Fichiers PDF (*pdf)"},
      {"Bases (*.kcb)|*.kcb|Tous|*.*", "Bases (*.kcb) (*.kcb);;Tous (*.*)"},
      {"Images|*.png;*.jpg", "Images (*.png *.jpg)"},
      {"*.txt", "*.txt (*.txt)"},
  };
  for (const Cas& c : cas) EXPECT_EQ(FiltreVersFiltresQt(c.FEntree), c.FAttendu) << c.FEntree;
}

TEST_F(DialoguesFichiers, SaveDialogShowsItsLabelTitleFilterAndFolder) {
  const QString& racine = FRacine;
  TDialogueVu vu;
  Repondre(vu, [&](QFileDialog& d) { Choisir(d, racine + QStringLiteral("/sortie.txt")); });
  std::string nom = (racine + QStringLiteral("/propose.txt")).toStdString();
  ASSERT_TRUE(TNvDialogueFichiers::ChoisirFichierPourSauvegarde(nom, "Textes|*.txt", nullptr, kc::ui::ofOverwritePrompt,
                                                                "Exporter", "Exporter la liste", "/", ".txt"));
  ASSERT_TRUE(vu.FVu);
  EXPECT_EQ(vu.FTitre, QStringLiteral("Exporter la liste"));
  EXPECT_EQ(vu.FLabelOK, QStringLiteral("Exporter"));
  EXPECT_EQ(vu.FTexteBoutonOK, QStringLiteral("Exporter"));
  EXPECT_EQ(vu.FFiltres, QStringList{QStringLiteral("Textes (*.txt)")});
  EXPECT_EQ(vu.FDossier, racine);  // the folder of the proposed name wins over the start folder
  EXPECT_EQ(vu.FSuffixe, QStringLiteral("txt"));
  EXPECT_EQ(vu.FNomPropose, QStringLiteral("propose.txt"));
  EXPECT_TRUE(vu.FConfirmeEcrasement);
  EXPECT_EQ(nom, (racine + QStringLiteral("/sortie.txt")).toStdString());
}

TEST_F(DialoguesFichiers, OpenDialogStartsInTheGivenFolderAndCancelKeepsTheName) {
  const QString& racine = FRacine;
  TDialogueVu vu;
  Repondre(vu, [](QFileDialog& d) { d.reject(); });
  std::string nom = "base.kcb";
  EXPECT_FALSE(TNvDialogueFichiers::ChoisirFichier(nom, "Bases|*.kcb", nullptr, kc::ui::ofFileMustExist, {}, {},
                                                   racine.toStdString(), "kcb"));
  ASSERT_TRUE(vu.FVu);
  EXPECT_EQ(vu.FDossier, racine);
  EXPECT_FALSE(vu.FConfirmeEcrasement);
  EXPECT_EQ(nom, "base.kcb");
}

TEST_F(DialoguesFichiers, SaveAsTitleAndFilterAreExact) {
  const QString& racine = FRacine;
  TDialogueVu vu;
  Repondre(vu, [&](QFileDialog& d) { Choisir(d, racine + QStringLiteral("/choisi.pdf")); });
  std::string dossierChoisi = racine.toStdString();
  std::string nom = "Emploi/du temps";
  ASSERT_TRUE(TNvDialogueFichiers::EnregistrerLeFichierSous(dossierChoisi, nom, "pdf", "pdf", true));
  ASSERT_TRUE(vu.FVu);
  EXPECT_EQ(vu.FTitre, QStringLiteral("Enregistrer les fichiers *pdf sous :"));
  EXPECT_EQ(vu.FFiltres, QStringList{QStringLiteral("Fichiers PDF (*pdf)")});
  EXPECT_EQ(vu.FDossier, racine);
  EXPECT_TRUE(vu.FConfirmeEcrasement);
  // The proposed name was made fit for a file name: no separator left.
  EXPECT_FALSE(vu.FNomPropose.isEmpty());
  EXPECT_FALSE(vu.FNomPropose.contains(QLatin1Char('/'))) << vu.FNomPropose.toStdString();
  EXPECT_EQ(dossierChoisi, racine.toStdString());
  EXPECT_EQ(nom, (racine + QStringLiteral("/choisi")).toStdString());
}

// A folder missing before the dialog: what remains of it after each answer.
TEST_F(DialoguesFichiers, SaveAsRemovesTheFolderItCreatedWhenUnused) {
  struct Cas {
    const char* FNom;
    int FReponse;  // 0 cancel, 1 a file in the new folder, 2 a file elsewhere
    bool FResultat;
    bool FDossierReste;
  };
  const std::vector<Cas> cas = {
      {"cancel", 0, false, false},
      {"chosen inside", 1, true, true},
      {"chosen elsewhere", 2, true, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.FNom);
    QTemporaryDir temporaire;
    ASSERT_TRUE(temporaire.isValid());
    const QString racine = QDir(temporaire.path()).canonicalPath();
    const QString nouveau = racine + QStringLiteral("/nouveau/sous");
    const QString ailleurs = racine + QStringLiteral("/ailleurs");
    ASSERT_TRUE(QDir().mkpath(ailleurs));
    ASSERT_FALSE(QDir(nouveau).exists());
    TDialogueVu vu;
    Repondre(vu, [&](QFileDialog& d) {
      // The folder exists while the dialog shows.
      EXPECT_TRUE(QDir(nouveau).exists());
      if (c.FReponse == 0)
        d.reject();
      else
        Choisir(d, (c.FReponse == 1 ? nouveau : ailleurs) + QStringLiteral("/rapport.pdf"));
    });
    std::string dossierChoisi = nouveau.toStdString();
    std::string nom = "rapport";
    EXPECT_EQ(TNvDialogueFichiers::EnregistrerLeFichierSous(dossierChoisi, nom, "pdf", "pdf", false), c.FResultat);
    ASSERT_TRUE(vu.FVu);
    EXPECT_EQ(vu.FDossier, nouveau);
    EXPECT_FALSE(vu.FConfirmeEcrasement);
    EXPECT_EQ(QDir(nouveau).exists(), c.FDossierReste);
    if (c.FReponse == 2) EXPECT_EQ(dossierChoisi, ailleurs.toStdString());
    EXPECT_TRUE(QDir(ailleurs).exists());
  }
}

TEST_F(DialoguesFichiers, SaveAsKeepsAFolderThatExistedBefore) {
  const QString& racine = FRacine;
  const QString existant = racine + QStringLiteral("/existant");
  ASSERT_TRUE(QDir().mkpath(existant));
  TDialogueVu vu;
  Repondre(vu, [](QFileDialog& d) { d.reject(); });
  std::string dossierChoisi = existant.toStdString();
  std::string nom = "rapport";
  EXPECT_FALSE(TNvDialogueFichiers::EnregistrerLeFichierSous(dossierChoisi, nom, "pdf", "pdf", true));
  ASSERT_TRUE(vu.FVu);
  EXPECT_TRUE(QDir(existant).exists());
}

TEST_F(DialoguesFichiers, DeletingAFile) {
  const QString fichier = FRacine + QStringLiteral("/a.txt");
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  EXPECT_TRUE(TNvDialogueFichiers::SupprimerFichierExistant(fichier.toStdString()));
  EXPECT_FALSE(QFile::exists(fichier));
  EXPECT_FALSE(TNvDialogueFichiers::SupprimerFichierExistant(fichier.toStdString()));
  // A folder is not a file: left alone.
  EXPECT_FALSE(TNvDialogueFichiers::SupprimerFichierExistant(FRacine.toStdString()));
  EXPECT_TRUE(QDir(FRacine).exists());
}

// Records the URLs the desktop is asked to open: the handler is called by
// its slot setSource(QUrl), which ends in the overridden doSetSource.
class TOuvreurEnregistreur : public QTextBrowser {
 public:
  std::vector<QUrl> FOuverts;

 protected:
  void doSetSource(const QUrl& url, QTextDocument::ResourceType) override { FOuverts.push_back(url); }
};

TEST_F(DialoguesFichiers, OpeningAFolderAsksTheDesktopForItsUrl) {
  TOuvreurEnregistreur ouvreur;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &ouvreur, "setSource");
  TNvDialogueFichiers::OuvertureExplorateur("/tmp/des rapports");
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(ouvreur.FOuverts.size(), 1u);
  EXPECT_EQ(ouvreur.FOuverts[0], QUrl::fromLocalFile(QStringLiteral("/tmp/des rapports")));
}

}  // namespace essai_ui_windows_dialogues_fichiers
