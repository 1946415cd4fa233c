// The data server memorised for the update client, per executable, in the
// settings file: entries are told apart by comparing paths in code, so a path
// holding a double quote is one more path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/parametres/PersistanceParametres.h"
#include "tests/commun/Essais.h"
#include "tools/StockageConnexionServeurPourMaj.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tools_stockage_connexion_serveur_pour_maj {

using namespace kc;

namespace {

Intf<IPersistanceParametresApplicatif> Ouvrir(const std::string& chemin) {
  return NouvelleInterface<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
      chemin, Intf<IRecuperateurConfiguration>());
}

struct TLu {
  bool Memorise;
  std::string Adresse;
  std::string Port;
};

TLu Lire(const std::string& fichier, const std::string& executable) {
  auto* s = Nouveau<TStockageConnexionServeurPourMaj>(Ouvrir(fichier), executable);
  Intf<IStockageConnexionServeurPourMaj> garde(static_cast<IStockageConnexionServeurPourMaj*>(s));
  TLu l{s->InfosMemorisees(), {}, {}};
  s->GetAdresseServeur(l.Adresse);
  s->GetPortTcpServeur(l.Port);
  return l;
}

void Memoriser(const std::string& fichier, const std::string& executable, const std::string& adresse,
               const std::string& port) {
  Intf<IStockageConnexionServeurPourMaj> s(static_cast<IStockageConnexionServeurPourMaj*>(
      Nouveau<TStockageConnexionServeurPourMaj>(Ouvrir(fichier), executable)));
  s->Memoriser(adresse, port);
}

}  // namespace

TEST(StockageConnexionServeurPourMaj, TwoExecutablesOneWithADoubleQuoteEachReadBackOnItsOwn) {
  const std::string fichier = kc::essai::DossierEssais() + "stockage-maj-" + std::to_string(::getpid()) + ".xcfg";
  const std::string simple = "/opt/KC/ServiceWeb";
  const std::string guillemet = "/opt/kc \"essai\"]/ServiceWeb";
  EXPECT_FALSE(Lire(fichier, simple).Memorise);

  Memoriser(fichier, simple, "10.0.0.1", "49300");
  Memoriser(fichier, guillemet, "serveur.exemple", "49301");
  // Memorised again: the entry is replaced, not added.
  Memoriser(fichier, simple, "10.0.0.2", "49302");

  TLu a = Lire(fichier, simple);
  EXPECT_TRUE(a.Memorise);
  EXPECT_EQ(a.Adresse, "10.0.0.2");
  EXPECT_EQ(a.Port, "49302");
  TLu b = Lire(fichier, guillemet);
  EXPECT_TRUE(b.Memorise);
  EXPECT_EQ(b.Adresse, "serveur.exemple");
  EXPECT_EQ(b.Port, "49301");
  // The path is kept in lower case: the same executable written otherwise.
  EXPECT_EQ(Lire(fichier, "/OPT/kc/SERVICEWEB").Adresse, "10.0.0.2");
  // A path that is a prefix of another, or another one, has nothing.
  EXPECT_FALSE(Lire(fichier, "/opt/kc \"essai\"]").Memorise);
  EXPECT_FALSE(Lire(fichier, "/opt/kc/autre").Memorise);

  std::ifstream f(fichier);
  std::stringstream texte;
  texte << f.rdbuf();
  const std::string t = texte.str();
  EXPECT_NE(t.find("<PARAMETRESCONNEXIONCLIENTPOURMAJ VERSION=\"2\">"), std::string::npos) << t;
  EXPECT_NE(t.find("<EXECUTABLE Localisation=\"/opt/kc &quot;essai&quot;]/serviceweb\">"), std::string::npos) << t;
  EXPECT_NE(t.find("<INFOSMEMORISEES>true</INFOSMEMORISEES>"), std::string::npos) << t;
  size_t n = 0;
  for (size_t p = t.find("<EXECUTABLE "); p != std::string::npos; p = t.find("<EXECUTABLE ", p + 1)) ++n;
  EXPECT_EQ(n, 2u);
  ::unlink(fichier.c_str());
}

TEST(StockageConnexionServeurPourMaj, InfosMemoriseesReadInAnyCase) {
  const std::string fichier = kc::essai::DossierEssais() + "stockage-maj-casse-" + std::to_string(::getpid()) + ".xcfg";
  std::ofstream(fichier) << "<?xml version=\"1.0\"?><ROOT><PARAMETRESCONNEXIONCLIENTPOURMAJ VERSION=\"2\">"
                            "<EXECUTABLE Localisation=\"/a\"><INFOSMEMORISEES>TRUE</INFOSMEMORISEES>"
                            "<ADRESSESERVEUR>h</ADRESSESERVEUR></EXECUTABLE>"
                            "<EXECUTABLE Localisation=\"/b\"><INFOSMEMORISEES>oui</INFOSMEMORISEES>"
                            "</EXECUTABLE></PARAMETRESCONNEXIONCLIENTPOURMAJ></ROOT>";
  TLu a = Lire(fichier, "/a");
  EXPECT_TRUE(a.Memorise);
  EXPECT_EQ(a.Adresse, "h");
  EXPECT_EQ(a.Port, "");
  EXPECT_FALSE(Lire(fichier, "/b").Memorise);
  ::unlink(fichier.c_str());
}

}  // namespace essai_tools_stockage_connexion_serveur_pour_maj
