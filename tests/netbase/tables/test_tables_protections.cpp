// The access protections of courses, course models and resources (their
// administered party), and the availabilities of courses and resources
// (their places after a change of time grid).
#include <gtest/gtest.h>

#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetTableKC_DisponibiliteCours.h"
#include "netbase/tables/NetTableKC_DisponibiliteRessource.h"
#include "netbase/tables/NetTableKC_ProtectionCours.h"
#include "netbase/tables/NetTableKC_ProtectionModeleCours.h"
#include "netbase/tables/NetTableKC_ProtectionRessource.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_tables_protections {

using namespace kc;
using namespace essai_tables;
using GA = TypeGenreAdministre;
// The stored genres of availabilities.
constexpr uint8_t kVoeu = static_cast<uint8_t>(TypeGenreDisponibilite::GRVoeu);
constexpr uint8_t kDispo = static_cast<uint8_t>(TypeGenreDisponibilite::GRDisponibilite);
// The stored genres of parties.
constexpr uint8_t kGrp = static_cast<uint8_t>(GA::Grp);
constexpr uint8_t kUser = static_cast<uint8_t>(GA::User);

// A base with the references, a group copy, a course and a course model.
struct TBaseProtections : TBaseTablesKC {
  TBaseProtections() : TBaseTablesKC({}, false) {
    R = CreerReferences(*Xi);
    TypeCopieGroupeUtilisateur g{0, 0, "Groupe A"};
    Groupe = Xi->CopiesGroupes->Creer(g);
    TypeTypologieCours td{0, 0, "TD"};
    const uint32_t typologie = Xi->Typologies->Creer(td);
    TypeCours c = CoursEssai(*Xi, R, 0);
    c.NumeroTypologie = typologie;
    Cours = Xi->Cours->Creer(c);
    Modele = CreerModeleCours(*Xi, R, typologie);
  }
  uint32_t Ident(TXiClientServeur_* t, uint32_t numero) const { return t->IdentDeNumero(numero); }
  TReferences R;
  uint32_t Groupe = 0, Cours = 0, Modele = 0;
};

TEST(TablesProtections, AdministeredPartyRead) {
  TBaseProtections b;
  TNetXi* t = b.Instancier("PROTECTIONRESSOURCE");
  ASSERT_TRUE(t);
  const uint32_t salle = b.Ident(b.Xi->Ressources, b.R.Salle);
  const uint32_t groupe = b.Ident(b.Xi->CopiesGroupes, b.Groupe);
  const uint32_t copie = b.Ident(b.Xi->Copies, b.R.Copie);
  struct Cas {
    TypeNetAdministre stocke;
    bool lu;
    TypeAdministre attendu;
  };
  const Cas cas[] = {
      {{GA::Grp, groupe}, true, {GA::Grp, b.Groupe}},
      {{GA::User, copie}, true, {GA::User, b.R.Copie}},
      // An Ident no copy bears: no party, no report.
      {{GA::Grp, 999}, true, {GA::Grp, 0}},
      {{GA::User, 998}, true, {GA::User, 0}},
      // A genre beyond User refuses the article.
      {{static_cast<GA>(2), groupe}, false, {}},
      {{static_cast<GA>(0xFF), copie}, false, {}},
  };
  std::vector<TypeNetProtectionRessource> section;
  uint32_t ident = 0;
  for (const Cas& c : cas) section.push_back({++ident, TypeGenreRessource::Salle, salle, static_cast<uint8_t>(c.stocke.Genre), c.stocke.IdentAdministre});
  const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
  EXPECT_NE(rapport.find("Valeur hors bornes TypeGenreAdministre (2)"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("Valeur hors bornes TypeGenreAdministre (255)"), std::string::npos) << rapport;
  EXPECT_EQ(rapport.find("Article inexistant"), std::string::npos) << rapport;
  ident = 0;
  for (const Cas& c : cas) {
    const uint32_t n = b.Xi->ProtectionsRessources->NumeroDeIdent(++ident);
    ASSERT_EQ(n != 0, c.lu) << ident;
    if (!c.lu) continue;
    const TypeProtectionRessource* p = b.Xi->ProtectionsRessources->Donnees(n);
    EXPECT_EQ(p->Administre, c.attendu) << ident;
    EXPECT_EQ(p->GenreRessource, TypeGenreRessource::Salle);
    EXPECT_EQ(p->NumeroRessource, b.R.Salle);
  }
}

// The tables that store a party announce, in the commands they write, the
// size of their record in the 32-bit layout where the party is a packed
// record of 5 bytes (byte alignment): a protection of a course or a model
// and a recipient, 4 + 4 + 5 rounded to 16; a resource's protection, 4, the
// genre byte padded to 4, 4, then the 5 bytes at 12, rounded to 20.
TEST(TablesProtections, RecordSizeAnnouncedWithThePackedParty) {
  TBaseTablesKC b({}, false);
  const struct {
    const char* Tag;
    int32_t Taille;
  } cas[] = {{"PROTECTIONCOURS", 16},
             {"PROTECTIONMODELECOURS", 16},
             {"PROTECTIONRESSOURCE", 20},
             {"DEMRESERVATIONDESTINATAIRE", 16}};
  for (const auto& c : cas) {
    TNetXi* t = b.Instancier(c.Tag);
    ASSERT_TRUE(t) << c.Tag;
    EXPECT_EQ(t->Serialiseur().Taille(), c.Taille) << c.Tag;
  }
  EXPECT_EQ(kTailleNetAdministre, 5u);
}

TEST(TablesProtections, PartyWithoutIdentReportedWhenWritten) {
  TBaseProtections b;
  TNetXi* t = b.Instancier("PROTECTIONCOURS");
  ASSERT_TRUE(t);
  // The table refuses such a party; a record converted for writing (an
  // article serialiser's value) meets it.
  struct Cas {
    TypeAdministre administre;
    bool signale;
    uint8_t genre;
    uint32_t ident;
  };
  const uint32_t groupe = b.Ident(b.Xi->CopiesGroupes, b.Groupe);
  for (const Cas& c : {Cas{{GA::User, 0}, true, kUser, 0}, Cas{{GA::Grp, 77}, true, kGrp, 0},
                       Cas{{GA::Grp, b.Groupe}, false, kGrp, groupe}}) {
    TypeProtectionCours p{0, b.Cours, c.administre};
    TypeNetProtectionCours f;
    Intf<IResultat> e;
    t->ConvertirXiVersFichier(&p, &f, false, 0, e);
    EXPECT_EQ(Messages(e).find("Numero d'administré invalide !") != std::string::npos, c.signale) << Messages(e);
    EXPECT_EQ(f.GenreAdministre, c.genre);
    EXPECT_EQ(f.IdentAdministre, c.ident);
    EXPECT_EQ(f.IdentCours, b.Ident(b.Xi->Cours, b.Cours));
  }
  // A stored protection: its section holds the party's 5 bytes, genre then
  // Ident.
  TypeProtectionCours bonne{0, b.Cours, {GA::Grp, b.Groupe}};
  b.Xi->ProtectionsCours->Creer(bonne);
  Intf<IResultat> aucun;
  const std::vector<uint8_t> octets = EcrireSection(*t, &aucun);
  EXPECT_EQ(Messages(aucun), "");
  TypeNetProtectionCours f;
  f.Ident = 1;
  f.IdentCours = b.Ident(b.Xi->Cours, b.Cours);
  f.GenreAdministre = kGrp;
  f.IdentAdministre = groupe;
  const std::vector<uint8_t> attendu = SectionDe(std::vector{f}, b.Xi->ProtectionsCours->CompteurIdent());
  EXPECT_EQ(octets, attendu);
}

// The article of each table is required: 0 and an unknown Ident are
// reported and the record kept without it.
template <class F, class Fabrique>
void VerifierArticleObligatoire(const char* tag, const char* classeCible, uint32_t identValide, Fabrique fabrique) {
  TBaseProtections b;
  TNetXi* t = b.Instancier(tag);
  ASSERT_TRUE(t) << tag;
  std::vector<F> section = {fabrique(b, 1, identValide), fabrique(b, 2, 0), fabrique(b, 3, 404)};
  const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
  EXPECT_EQ(rapport.find(std::string("Article inexistant ") + classeCible + " - IDENT = " + std::to_string(identValide)),
            std::string::npos)
      << tag << rapport;
  for (uint32_t absent : {0u, 404u})
    EXPECT_NE(rapport.find(std::string("Article inexistant ") + classeCible + " - IDENT = " + std::to_string(absent)),
              std::string::npos)
        << tag << rapport;
  EXPECT_EQ(t->Xi()->GetNbArticles(), 3u) << tag;
}

// The Ident of a known party for the i-th record: the group copy for the
// second, the user copy otherwise (the records without article then differ
// by their party, as the tables' unique indexes ask).
uint32_t PartieValide(TBaseProtections& b, uint32_t i) {
  return i == 2 ? b.Ident(b.Xi->CopiesGroupes, b.Groupe) : b.Ident(b.Xi->Copies, b.R.Copie);
}

TEST(TablesProtections, RequiredArticles) {
  TBaseProtections modele;
  const uint32_t cours = modele.Ident(modele.Xi->Cours, modele.Cours);
  const uint32_t modeleCours = modele.Ident(modele.Xi->Modeles, modele.Modele);
  const uint32_t prof = modele.Ident(modele.Xi->Ressources, modele.R.Prof);
  VerifierArticleObligatoire<TypeNetProtectionCours>(
      "PROTECTIONCOURS", "TXiCours", cours, [](TBaseProtections& b, uint32_t i, uint32_t article) {
        return TypeNetProtectionCours{i, article, i == 2 ? kGrp : kUser, PartieValide(b, i)};
      });
  VerifierArticleObligatoire<TypeNetProtectionModeleCours>(
      "PROTECTIONMODELECOURS", "TXiModeleCours", modeleCours, [](TBaseProtections& b, uint32_t i, uint32_t article) {
        return TypeNetProtectionModeleCours{i, article, i == 2 ? kGrp : kUser, PartieValide(b, i)};
      });
  VerifierArticleObligatoire<TypeNetProtectionRessource>(
      "PROTECTIONRESSOURCE", "TXiRessource", prof, [](TBaseProtections& b, uint32_t i, uint32_t article) {
        return TypeNetProtectionRessource{i, TypeGenreRessource::Professeur, article, i == 2 ? kGrp : kUser,
                                          PartieValide(b, i)};
      });
  const auto disponibilite = [](TBaseProtections&, uint32_t i, uint32_t article) {
    TypeNetDisponibilite f{i, static_cast<int32_t>(article), kDispo, 2, 3, {}};
    f.DomaineDisponibilite.AjouterIntervalle(1, 4);
    return f;
  };
  VerifierArticleObligatoire<TypeNetDisponibilite>("DISPONIBILITECOURS", "TXiCours", cours, disponibilite);
  VerifierArticleObligatoire<TypeNetDisponibilite>("DISPONIBILITERESSOURCE", "TXiRessource", prof, disponibilite);
}

TEST(TablesProtections, AvailabilitiesReadAsStoredWithoutConversionManager) {
  TBaseProtections b;
  TNetXi* t = b.Instancier("DISPONIBILITERESSOURCE");
  ASSERT_TRUE(t);
  const int32_t prof = static_cast<int32_t>(b.Ident(b.Xi->Ressources, b.R.Prof));
  TypeNetDisponibilite f{1, prof, kVoeu, 100, 119, {}};
  f.DomaineDisponibilite.AjouterIntervalle(2, 8);
  TypeNetDisponibilite refusee{2, prof, 2, 3, 4, {}};
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{f, refusee})));
  EXPECT_NE(rapport.find("Valeur hors bornes TypeGenreDisponibilite (2)"), std::string::npos) << rapport;
  ASSERT_EQ(b.Xi->DisponibilitesRessources->GetNbArticles(), 1u);
  const TypeDisponibiliteRessource* d =
      b.Xi->DisponibilitesRessources->Donnees(b.Xi->DisponibilitesRessources->NumeroDeIdent(1));
  EXPECT_EQ(d->PlaceDebut, 100);
  EXPECT_EQ(d->PlaceFin, 119);
  EXPECT_EQ(d->Genre, TypeGenreDisponibilite::GRVoeu);
  EXPECT_EQ(d->NumeroRessource, b.R.Prof);
  EXPECT_TRUE(d->DomaineDisponibilite == f.DomaineDisponibilite);
}

TEST(TablesProtections, AvailabilitiesFollowANewTimeGrid) {
  // The file's grid: Monday to Saturday, 20 places a day, 2 an hour. The
  // base's: Monday to Friday, the same day. Saturday's places are gone.
  struct Cas {
    int32_t debut, fin;
    bool gardee;
    int32_t debutLu, finLu;
  };
  const Cas cas[] = {
      {22, 25, true, 22, 25},     // Tuesday
      {100, 119, false, 0, 0},    // Saturday, whole
      {95, 105, true, 95, 99},    // Friday evening to Saturday: cut at Friday's end
  };
  for (const char* tag : {"DISPONIBILITECOURS", "DISPONIBILITERESSOURCE"}) {
    TBaseProtections b;
    auto* g = b.Xi->AjouterObjetParClasse(
        std::make_unique<TGestionConversionGrilleHoraire>(TJourKC::CardinalEnEnsembleJoursKC(126), 20, 2));
    g->ChoisirGrille(20, 10, TJourKC::CardinalEnEnsembleJoursKC(62));
    TNetXi* t = b.Instancier(tag);
    ASSERT_TRUE(t);
    const bool cours = std::string(tag) == "DISPONIBILITECOURS";
    const int32_t article =
        static_cast<int32_t>(cours ? b.Ident(b.Xi->Cours, b.Cours) : b.Ident(b.Xi->Ressources, b.R.Prof));
    std::vector<TypeNetDisponibilite> section;
    uint32_t ident = 0;
    for (const Cas& c : cas) section.push_back({++ident, article, kDispo, c.debut, c.fin, {}});
    // A place dropped with the grid is skipped without report.
    EXPECT_EQ(Messages(LireSection(*t, SectionDe(section))), "") << tag;
    ident = 0;
    for (const Cas& c : cas) {
      const uint32_t n = t->Xi()->NumeroDeIdent(++ident);
      ASSERT_EQ(n != 0, c.gardee) << tag << " " << c.debut;
      if (!n) continue;
      int32_t debut = 0, fin = 0;
      if (cours) {
        debut = b.Xi->DisponibilitesCours->Donnees(n)->PlaceDebut;
        fin = b.Xi->DisponibilitesCours->Donnees(n)->PlaceFin;
      } else {
        debut = b.Xi->DisponibilitesRessources->Donnees(n)->PlaceDebut;
        fin = b.Xi->DisponibilitesRessources->Donnees(n)->PlaceFin;
      }
      EXPECT_EQ(debut, c.debutLu) << tag << " " << c.debut;
      EXPECT_EQ(fin, c.finLu) << tag << " " << c.debut;
    }
  }
}

}  // namespace essai_tables_protections

namespace essai_tables_protections {

TEST(TablesProtections, SqlColumnsOfTheParty) {
  TBaseTablesKC b({}, false);
  auto* t = static_cast<TNetProtectionRessource*>(b.Instancier("PROTECTIONRESSOURCE"));
  ASSERT_TRUE(t);
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
  struct Cas {
    TypeNetAdministre administre;
    const char *genre, *utilisateur, *groupe;
  };
  // The same structure filled in turn: the column of the other genre empty.
  for (const Cas& c : {Cas{{GA::User, 7}, "'Utilisateur'", "7", "NULL"},
                       Cas{{GA::Grp, 9}, "'Groupe utilisateur'", "NULL", "9"}}) {
    TypeNetProtectionRessource f{3, TypeGenreRessource::Salle, 5, static_cast<uint8_t>(c.administre.Genre),
                                 c.administre.IdentAdministre};
    t->RemplirStructureSQL(s, &f);
    EXPECT_EQ(s.GetChampDepuisNom("GENREADMINISTRE")->GetValeur(), c.genre);
    EXPECT_EQ(s.GetChampDepuisNom("IDENTUTILISATEUR")->GetValeur(), c.utilisateur);
    EXPECT_EQ(s.GetChampDepuisNom("IDENTGROUPE")->GetValeur(), c.groupe);
    EXPECT_EQ(s.GetChampDepuisNom("GENRERESSOURCE")->GetValeur(), "'Salle'");
  }
  auto* d = static_cast<TNetDisponibiliteCours*>(b.Instancier("DISPONIBILITECOURS"));
  TStructureTable sd;
  ASSERT_TRUE(d->DeclarerStructureSQL(structures, sd));
  TypeNetDisponibilite f{1, 4, kDispo, 2, 3, {}};
  d->RemplirStructureSQL(sd, &f);
  EXPECT_EQ(sd.GetChampDepuisNom("GENRE")->GetValeur(), "'GRDisponibilite'");
}

}  // namespace essai_tables_protections
