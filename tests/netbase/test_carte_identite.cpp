// The identity card of a base and its place in the properties block.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/stream/FormateurTexte.h"
#include "model/Cours.h"
#include "netbase/CarteIdentiteBaseKC.h"
#include "model/MatieresPonderations.h"
#include "model/Ressources.h"
#include "tests/commun/Essais.h"

#include "tests/netbase/ParametresKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_carte_identite {

using namespace kc;
using namespace essai_parametres;

namespace {

// Two subjects, two teachers, a room, a simple course, a child course and a
// parent course (not counted).
void Remplir(TBaseXiKC& r) {
  // One counter runs through the three loops, so no Ident is shared between tables: subjects get 1
  // and 2, resources 3 to 5, courses 6 to 8.
  uint32_t ident = 0;
  for (const char* libelle : {"Maths", "Physique"}) {
    TypeMatiere m;
    m.Ident = ++ident;
    m.Libelle = libelle;
    r.XiMatiere()->Inserer(&m);
  }
  for (TypeGenreRessource g : {TypeGenreRessource::Professeur, TypeGenreRessource::Professeur, TypeGenreRessource::Salle}) {
    TypeRessource res;
    res.Ident = ++ident;
    res.Genre = g;
    r.XiRessource()->Inserer(&res);
  }
  // The last of the three is the parent course, which the card leaves out: three insertions, but
  // NBCOURS is 2.
  for (TypeParenteCours p : {TypeParenteCours::CoursSimple, TypeParenteCours::CoursFils, TypeParenteCours::CoursPere}) {
    TypeCours c;
    c.Ident = ++ident;
    c.ParenteCours = p;
    r.XiCours()->Inserer(&c);
  }
  r.ParametresSite()->SetGenreActivation(TypeGenreActivation::ToutMoment);
  // The card shows these two settings as AVECGESTIONELEVES false and AVECGESTIONCURSUS true, so
  // changing one means changing cCarteNeutre too.
  r.ParametresConfiguration()->SetGestionParEleves(false);
  r.ParametresConfiguration()->SetModulesEtCursusActives(true);
}

// The text is compared whole, from the three bytes of the UTF-8 byte order mark on, so the order
// of the elements and the absence of line breaks count as much as the values. The counts follow
// from Remplir: two teachers and one room out of three resources. Both dates are day zero of
// TDateTime and the base name is empty, as the neutral mode gives them.
const char* const cCarteNeutre =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><CARTEIDENTITE><VERSION>KC10</VERSION>"
    "<NBMATIERES>2</NBMATIERES><NBPROFS>2</NBPROFS><NBCLASSES>0</NBCLASSES><NBTDS>0</NBTDS><NBOPTIONS>0</NBOPTIONS>"
    "<NBGROUPES>0</NBGROUPES><NBSALLES>1</NBSALLES><NBSITES>0</NBSITES><AVECGESTIONSITES>true</AVECGESTIONSITES>"
    "<NBELEVES>0</NBELEVES><AVECGESTIONELEVES>false</AVECGESTIONELEVES><NBRESPONSABLES>0</NBRESPONSABLES>"
    "<NBCOURS>2</NBCOURS><NBMODULES>0</NBMODULES><NBCURSUS>0</NBCURSUS><AVECGESTIONCURSUS>true</AVECGESTIONCURSUS>"
    "<NBDEMANDES>0</NBDEMANDES><NBPROGRAMMES>0</NBPROGRAMMES><NBABSENCESELEVES>0</NBABSENCESELEVES>"
    "<NBDOCJOINT>0</NBDOCJOINT><NBDEVOIRS>0</NBDEVOIRS><NBNOTES>0</NBNOTES><NBAPPRECIATIONS>0</NBAPPRECIATIONS>"
    "<DATECONSTRUCTION>1899-12-30T00:00:00</DATECONSTRUCTION><DATEECRITURE>1899-12-30T00:00:00</DATEECRITURE>"
    "<NOMBASEORIGINAL></NOMBASEORIGINAL></CARTEIDENTITE>";

}  // namespace

TEST(CarteIdentite, ExactTextOfABaseWithKnownCounts) {
  TBaseParametresKC b;
  Remplir(*b.Racine);
  // The state has to be entered before the text is made; otherwise the writing date and the base's
  // name would be real ones and no fixed text could match.
  b.Net->EntrerEtat(static_cast<TypeEtatNetBase>(13));  // neutral mode
  EXPECT_EQ(TexteCarteIdentite(*b.Racine, b.Net.get()), cCarteNeutre);
}

TEST(CarteIdentite, AcceptedByXmllint) {
  TBaseParametresKC b;
  Remplir(*b.Racine);
  const std::string chemin = kc::essai::DossierEssais() + "carte.xml";
  {
    // The inner block closes the file, which flushes it, before xmllint opens it by name.
    std::ofstream f(chemin, std::ios::binary);
    f << TexteCarteIdentite(*b.Racine, b.Net.get());
  }
  // xmllint reports on the error stream, so 2>&1 brings its messages into the pipe: they explain a
  // failing exit code, and must be empty on success.
  const std::string commande = "xmllint --noout '" + chemin + "' 2>&1";
  FILE* p = popen(commande.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string sortie;
  char tampon[256];
  while (size_t n = fread(tampon, 1, sizeof tampon, p)) sortie.append(tampon, n);
  const int code = pclose(p);
  EXPECT_EQ(code, 0) << sortie;  // 127 when xmllint is missing: a failure too
  EXPECT_EQ(sortie, "");
}

TEST(CarteIdentite, ReadBackThroughTheXmlFormatter) {
  TBaseParametresKC b;
  Remplir(*b.Racine);
  const std::string texte = TexteCarteIdentite(*b.Racine, b.Net.get());
  TMemoryStream flux;
  flux.Write(texte.data(), static_cast<int64_t>(texte.size()));
  // Writing left the stream at its end; reading has to start from byte 0.
  flux.SetPosition(0);
  TPossede<TFormateurXml> f(Nouveau<TFormateurXml>("", false, &flux));
  std::string version;
  uint32_t matieres = 0, profs = 0;
  bool sites = false;
  f->DebutLectureSection("CARTEIDENTITE");
  f->DebutLectureSection("VERSION");
  f->LireString(version);
  f->DebutLectureSection("NBMATIERES");
  f->LireCardinal(matieres);
  f->DebutLectureSection("NBPROFS");
  f->LireCardinal(profs);
  // These six counts are read only to move on to AVECGESTIONSITES, as the sections are opened in
  // the order in which the text holds them.
  for (const char* nom : {"NBCLASSES", "NBTDS", "NBOPTIONS", "NBGROUPES", "NBSALLES", "NBSITES"}) {
    uint32_t n = 0;
    f->DebutLectureSection(nom);
    f->LireCardinal(n);
  }
  f->DebutLectureSection("AVECGESTIONSITES");
  f->LireBoolean(sites);
  EXPECT_EQ(version, "KC10");
  EXPECT_EQ(matieres, 2u);
  EXPECT_EQ(profs, 2u);
  EXPECT_TRUE(sites);
}

TEST(CarteIdentite, PreparationFillsTheProperties) {
  TBaseParametresKC b;
  Remplir(*b.Racine);
  b.Net->EntrerEtat(static_cast<TypeEtatNetBase>(13));
  TParametresProprietes* p = b.Racine->ParametresProprietes();
  // A date other than zero is set first, so that the 0.0 found afterwards proves that
  // PreparerEcriture resets it in this mode.
  p->SetDateDerniereModification(TDateTime(45000.0));
  b.Proprietes->PreparerEcriture();
  EXPECT_EQ(p->GetCarteIdentite(), cCarteNeutre);
  EXPECT_EQ(p->GetDateDerniereModification().Valeur(), 0.0);
  const Octs premiere = Ecrire(*b.Proprietes);
  b.Proprietes->PreparerEcriture();
  EXPECT_EQ(Ecrire(*b.Proprietes), premiere);  // two writes in the neutral mode are identical

  // Out of the neutral mode: the date of now and the base's name.
  TBaseParametresKC c;
  c.Proprietes->PreparerEcriture();
  // A present-day date lies above 40000 days from day zero and the neutral value is 0, so the
  // bound tells the two modes apart without fixing a clock.
  EXPECT_GT(c.Racine->ParametresProprietes()->GetDateDerniereModification().Valeur(), 40000.0);
  EXPECT_EQ(c.Racine->ParametresProprietes()->GetCarteIdentite().find("<DATEECRITURE>1899"), std::string::npos);
}

}  // namespace essai_netbase_carte_identite
