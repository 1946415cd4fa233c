// The grid list's text export: title and data rows without the creation
// row, two texts of a cell joined and quoted, picture cells answered by the
// accessor, then the provider, then left empty and listed once, the quoting
// rules of a line, and the list put back as it was when a drawer raises.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "ui/controls/Canevas.h"
#include "ui/controls/Graphique.h"
#include "ui/controls/list/ExportListe.h"
#include "ui/controls/list/ListeChaines.h"
#include "ui/controls/skin/GestionCacheImages.h"

namespace essai_ui_controls_list_export_liste {

using namespace kc;
using namespace kc::ui;

TBitmap& Image() {
  static TBitmap image;
  return image;
}

int gLigneEnErreur = -1;

void Titre(TVespraStringList* l, int c, int, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, l->NomColParRangAffiche(c + 1));
}
void Creation(TVespraStringList* l, int, int, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, "nouveau");
}
void Code(TVespraStringList* l, int, int ligne, TRect& r, TListVespraDrawState) {
  if (ligne == gLigneEnErreur) throw std::runtime_error("drawer");
  l->GetCanvasDeDessin()->TextOut(r.Left, r.Top, "C" + std::to_string(ligne));
}
// Two texts in each cell.
void Nom(TVespraStringList* l, int, int ligne, TRect& r, TListVespraDrawState) {
  TCanvas* cv = l->GetCanvasDeDessin();
  cv->TextOut(r.Left, r.Top, "Jean");
  TRect copie = r;
  cv->DrawText(copie, ligne == 3 ? "a\"b" : "Dupont", 0);
}
// A picture and no text.
void Etat(TVespraStringList* l, int, int, TRect& r, TListVespraDrawState) {
  l->GetCanvasDeDessin()->Draw(r.Left, r.Top, Image());
}

// A title row, a creation row, 4 data rows (grid rows 2 to 5).
struct TListeExport {
  TVespraStringList l;
  TListeExport() {
    l.AjouterColonneAvecProcedures("Code", 40, "", nullptr, &Code, &Creation, &Titre);
    l.AjouterColonneAvecProcedures("Nom", 40, "", nullptr, &Nom, &Creation, &Titre);
    l.AjouterColonneAvecProcedures("Etat", 40, "", nullptr, &Etat, &Creation, &Titre);
    l.SetVespraOptions(AvecMultiSelec | AvecCreation);
    l.SetFixedRows(2);
    l.SetRowCount(6);
    l.resize(100, 60);  // smaller than the grid: the export does not depend on it
  }
};

// The accessor answers for data row 1 only and names the column.
struct TAccesseur {
  std::vector<int> Lignes;
  std::string Accede(QObject*, int colonne, int ligne, std::string& nomCol, int& largeurSup) {
    Lignes.push_back(ligne);
    nomCol = "Etat (col " + std::to_string(colonne) + ")";
    largeurSup = 4;
    return ligne == 1 ? "Oui" : "";
  }
};

// The provider answers while asked for the second time.
class TFournisseur : public TImplemente<TObjetInterfacable, IFournisseurTexteRemplacementImage> {
 public:
  TFournisseur() : TImplemente(false) {}
  int Appels = 0;
  void GetTexteRemplacement(const TGraphic* graphic, std::string& texte) override {
    ++Appels;
    texte = graphic == &Image() && Appels == 2 ? "Image" : "";
  }
  void AjouterTexteRemplacement(const std::string&, const std::string&, const TClasseGraphique*) override {}
};

TEST(ExportListe, LignesDesTitresEtDesDonneesSansLaLigneDeCreation) {
  TListeExport e;
  TAccesseur a;
  TFournisseur f;
  std::vector<std::string> lignes{"ancienne"};
  std::vector<std::string> manquantes;
  int colonnes = 0;
  ExporterTexteListe(e.l, '\t', &e.l, lignes, &manquantes, colonnes, TSurAccederHintEvent(&a, &TAccesseur::Accede),
                     &f);
  EXPECT_EQ(colonnes, 3);
  const std::vector<std::string> attendues = {
      "Code\tNom\tEtat",
      "C2\t\"Jean Dupont\"\tOui",  // the accessor's text
      "C3\t\"Jean a\"\"b\"\t",      // neither: empty
      "C4\t\"Jean Dupont\"\tImage",  // the provider's (its second call)
      "C5\t\"Jean Dupont\"\t",
  };
  EXPECT_EQ(lignes, attendues);
  EXPECT_EQ(a.Lignes, (std::vector<int>{1, 2, 3, 4}));  // data row numbers
  EXPECT_EQ(f.Appels, 3);
  // Listed once, with the name the accessor last gave.
  EXPECT_EQ(manquantes, (std::vector<std::string>{"Etat (col 3)"}));
}

struct TJournal {
  std::vector<std::string> Evenements;
  void Sauver(QObject*) { Evenements.push_back("sauver"); }
  void Restaurer(QObject*) { Evenements.push_back("restaurer"); }
  bool Premier(QObject*, TListCoord c) {
    Evenements.push_back("premier " + std::to_string(c.Y));
    return true;
  }
  bool Avancer(QObject*, TListCoord c) {
    Evenements.push_back("avancer " + std::to_string(c.Y));
    return true;
  }
};

TEST(ExportListe, CurseurDeDonneesCommeALaPeinture) {
  TListeExport e;
  TJournal j;
  e.l.SurSauverPointeurs = TSelectEvent(&j, &TJournal::Sauver);
  e.l.SurRestaurerPointeurs = TSelectEvent(&j, &TJournal::Restaurer);
  e.l.SurAccederAuPremier = TRequeteEvent(&j, &TJournal::Premier);
  e.l.SurAvancer = TRequeteEvent(&j, &TJournal::Avancer);
  std::vector<std::string> lignes;
  int colonnes = 0;
  ExporterTexteListe(e.l, '\t', &e.l, lignes, nullptr, colonnes, {}, nullptr);
  EXPECT_EQ(j.Evenements,
            (std::vector<std::string>{"sauver", "premier 2", "avancer 3", "avancer 4", "avancer 5", "restaurer"}));
}

TEST(ExportListe, SansAccesseurNiFournisseur) {
  TListeExport e;
  std::vector<std::string> lignes;
  std::vector<std::string> manquantes;
  int colonnes = 0;
  ExporterTexteListe(e.l, ' ', &e.l, lignes, &manquantes, colonnes, {}, nullptr);
  ASSERT_EQ(lignes.size(), 5u);
  EXPECT_EQ(lignes[1], "C2 \"Jean Dupont\" ");
  // No accessor ever named the column: its empty name, once.
  EXPECT_EQ(manquantes, (std::vector<std::string>{""}));
}

TEST(ExportListe, RegleDesGuillemets) {
  struct Cas {
    std::vector<std::string> items;
    char delimiteur;
    const char* attendu;
  };
  const Cas cas[] = {
      {{""}, '\t', "\"\""},
      {{"", ""}, '\t', "\t"},
      {{"a", "b c"}, '\t', "a\t\"b c\""},
      {{"a;b", "c"}, ';', "\"a;b\";c"},
      {{"dit \"oui\""}, ',', "\"dit \"\"oui\"\"\""},
      {{"x\ty", "z"}, ',', "\"x\ty\",z"},
      {{"\x01", "é"}, ',', "\"\x01\",é"},
      {{"plain"}, ' ', "plain"},
  };
  for (const auto& k : cas) EXPECT_EQ(TexteDelimite(k.items, k.delimiteur), k.attendu) << k.attendu;
}

TEST(ExportListe, UneLigneDUnSeulItemVide) {
  TVespraStringList l;
  l.AjouterColonneAvecProcedures("Vide", 40, "", nullptr, nullptr, nullptr, &Titre);
  l.SetFixedCols(0);
  l.SetRowCount(3);
  std::vector<std::string> lignes;
  int colonnes = 0;
  ExporterTexteListe(l, '\t', &l, lignes, nullptr, colonnes, {}, nullptr);
  EXPECT_EQ(lignes, (std::vector<std::string>{"Vide", "\"\"", "\"\""}));
}

TEST(ExportListe, LaListeEstRemiseEnEtatQuandUnDessinLeve) {
  TListeExport e;
  e.l.SetRowCount(40);
  e.l.show();
  e.l.DefinirLigneHaut(20);
  const int ligneHaut = e.l.LigneHaut();
  const int colonneGauche = e.l.ColonneGauche();
  ASSERT_GT(ligneHaut, e.l.FixedRows());
  TCanvasExportCSV enPlace;
  e.l.DefinirCanvasEnregistrement(&enPlace);
  gLigneEnErreur = 4;
  std::vector<std::string> lignes;
  int colonnes = 0;
  EXPECT_THROW(ExporterTexteListe(e.l, '\t', &e.l, lignes, nullptr, colonnes, {}, nullptr), std::runtime_error);
  gLigneEnErreur = -1;
  EXPECT_EQ(e.l.LigneHaut(), ligneHaut);
  EXPECT_EQ(e.l.ColonneGauche(), colonneGauche);
  EXPECT_EQ(e.l.GetCanvasDeDessin(), &enPlace);
  // The lines produced before the error: the title and data rows 2 and 3.
  EXPECT_EQ(lignes.size(), 3u);
  e.l.DefinirCanvasEnregistrement(nullptr);
}

TEST(ExportListe, CanevasEnregistreur) {
  TCanvasExportCSV cv;
  cv.AjouterTexte("a");
  cv.AjouterTexte("");
  cv.AjouterTexte("b");
  EXPECT_EQ(cv.GetTexte(), "a  b");
  TRect r = Rect(0, 0, 10, 10);
  cv.DrawText(r, "mesure", 0x400);  // measuring only
  cv.TextRect(r, 0, 0, "c");
  cv.Draw(0, 0, Image());
  EXPECT_EQ(cv.GetTexte(), "a  b c");
  EXPECT_EQ(cv.Graphic(), &Image());
  cv.ViderInfos();
  EXPECT_EQ(cv.GetTexte(), "");
  EXPECT_EQ(cv.Graphic(), nullptr);
}

}  // namespace essai_ui_controls_list_export_liste
