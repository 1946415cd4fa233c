// The reference document drawn at 400 pixels wide, with and without the
// debug frames of hidden table borders, against pictures a person checked.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "tests/ui/commun/ComparaisonImages.h"
#include "ui/controls/Canevas.h"
#include "ui/widgets/html/DocumentHtml.h"
#include "ui/widgets/html/vue/MiseEnPageHtml.h"

namespace essai_ui_widgets_html_vue_images_html {

using namespace kc::ui;
using TDoc = THtmlDocument;

// Draws one fixed HTML document with and without the debug frames and compares each picture with a
// stored reference. Dessiner reads the markup, measures it in a first pass, then paints it on an
// image of exactly the measured height; the tests only choose the debug flag and the name of the
// reference. A visible change to this markup changes both pictures, so both references depend on
// it.
const char* const kDocument =
    "<h1>Titre principal</h1>"
    "<p>Un paragraphe avec du <b>gras</b>, de l'<i>italique</i> et un "
    "<a href=\"http://exemple.org\">lien</a>.</p>"
    "<ol><li>premier</li><li>second<ul><li>puce</li><li>autre puce</li></ul></li><li>troisième</li></ol>"
    "<table border=\"1\"><caption>Tableau</caption>"
    "<tr><th>Nom</th><th>Valeur</th></tr>"
    "<tr><td>alpha</td><td style=\"text-align:right\">12</td></tr>"
    "<tr><td>beta</td><td style=\"text-align:right\">3456</td></tr></table>"
    "<table><tr><td>sans</td><td>bordure</td></tr></table>"
    "<fieldset><legend>Formulaire</legend>"
    "Nom <input type=\"text\" value=\"Dupont\"><br>"
    "<input type=\"checkbox\" value=\"1\"> coché <input type=\"checkbox\" value=\"0\"> non "
    "<input type=\"radio\" value=\"1\"> radio<br>"
    "<select>rouge<br>vert</select> <input type=\"submit\" value=\"Envoyer\"> "
    "<input type=\"button\" value=\"Annuler\"><input type=\"hidden\" value=\"x\">"
    "</fieldset><hr>Fin du document.";

QImage Dessiner(bool debug) {
  TDoc doc;
  doc.SetHTMLString(kDocument);
  // ASSERT_ macros need a function that returns void, so the failure is added and the drawing goes
  // on.
  if (!doc.PrepareDocument()) ADD_FAILURE() << "the reference document was not read";
  doc.ShowDebugTable(debug);
  QImage mesure(1, 1, QImage::Format_RGB32);
  TRect taille;
  TDoc::TypeDrawErrors erreurs = 0;
  {
    TCanvas canvas(mesure);
    // The height of 65535 leaves the measure room for the whole document; only the width of 400
    // constrains it.
    Draw(doc, canvas, {0, 0, 400, 65535}, taille, erreurs, TDoc::doCalcSize);
  }
  QImage image(400, taille.Height(), QImage::Format_RGB32);
  // Whatever the drawing leaves unpainted stays black and shows in the comparison.
  image.fill(Qt::black);
  {
    TCanvas canvas(image);
    Draw(doc, canvas, {0, 0, 400, taille.Height()}, taille, erreurs, 0);
  }
  EXPECT_EQ(erreurs, 0) << "the measured height holds the document";
  return image;
}

TEST(ImagesHtml, TheReferenceDocument) {
  EXPECT_TRUE(kc::essai::ui::ResembleReference(Dessiner(false), "document_html_reference"));
}

TEST(ImagesHtml, TheReferenceDocumentWithHiddenTableFramesShown) {
  EXPECT_TRUE(kc::essai::ui::ResembleReference(Dessiner(true), "document_html_reference_debug"));
}

}  // namespace essai_ui_widgets_html_vue_images_html
