// The version patchers of a base read from its own file by the loopback data
// server, with its real business services (no recording service): what the
// patchers repair at every opening is repaired through those services, the
// repair saved, and the next reading changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/DisponibilitesRessources.h"
#include "model/Eleves.h"
#include "model/Etablissements.h"
#include "model/Partitions.h"
#include "model/MatieresPonderations.h"
#include "model/ListesReference.h"
#include "model/ModelesCours.h"
#include "model/ParametresDemiPension.h"
#include "model/Personnels.h"
#include "model/PublicationSurInternet.h"
#include "peer/DonneesBouclage.h"
#include "peer/FixtureBouclage.h"
#include "tests/commun/Essais.h"
#include "netbase/tables/NetTableKC_ApportCursus.h"
#include "netbase/tables/NetTableKC_Civilite.h"
#include "netbase/tables/NetTableKC_Eleve.h"
#include "netbase/tables/NetTableKC_GenreEtablissement.h"
#include "netbase/tables/NetTableKC_MatiereCursus.h"
#include "netbase/tables/NetTableKC_Ressource.h"
#include "netbase/tables/NetTableKC_TypologieCours.h"
#include "tests/netbase/FichierBaseAncienEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_peer_patcheurs_bouclage {

using namespace kc;
using namespace kc::essai;

namespace {

class PatcheursBouclage : public testing::Test {
 protected:
  void SetUp() override { TDonneesConnectees::Initialiser(); }
};

size_t ApportsSansQuotite(TBaseXiKC& base) {
  size_t n = 0;
  for (uint32_t a : base.XiApportCursus()->GetNumerosArticles())
    if (base.XiApportCursus()->Donnees(a)->QuotiteMatiere == 0) ++n;
  return n;
}

// A curriculum whose subject "Histoire" gets 90 minutes of one typology and
// none of another, as an older program left it.
void CreerApportsDeCursus(TBaseXiKC& b) {
  TypeMatiere matiere;
  b.XiMatiere()->InitialiserArticle(matiere);
  matiere.CodeMatiere = "HIST";
  matiere.Libelle = "Histoire";
  const uint32_t numeroMatiere = b.XiMatiere()->Creer(matiere);
  TypeCursus cursus;
  b.XiCursus()->InitialiserArticle(cursus);
  cursus.Libelle = "Licence";
  const uint32_t numeroCursus = b.XiCursus()->Creer(cursus);
  TypeMatiereCursus lien{0, numeroMatiere, TypeGenreApport::ApportCursus, numeroCursus,
                         TypeNatureApport::NA_Obligatoire, 0};
  const uint32_t numeroLien = b.XiMatiereCursus()->Creer(lien);
  const std::vector<uint32_t> typologies = b.XiTypologieCours()->GetNumerosArticles();
  ASSERT_GE(typologies.size(), 2u);
  TypeApportCursus vide{0, numeroLien, typologies[0], 0}, plein{0, numeroLien, typologies[1], 90};
  b.XiApportCursus()->Creer(vide);
  b.XiApportCursus()->Creer(plein);
  ASSERT_EQ(ApportsSansQuotite(b), 1u);
}

// The contributions after reading: none without minutes, the 90 minutes kept.
void VerifierApportsDeCursus(TBaseXiKC& b) {
  EXPECT_EQ(ApportsSansQuotite(b), 0u);
  ASSERT_EQ(b.XiApportCursus()->GetNbArticles(), 1u);
  EXPECT_EQ(b.XiApportCursus()->Donnees(b.XiApportCursus()->GetNumerosArticles().front())->QuotiteMatiere, 90);
}

// A curriculum contribution of no minutes, as an older program left it,
// beside one of 90 minutes: the patcher of every opening removes the first
// through the data server's curriculum services.
TEST_F(PatcheursBouclage, ApportDeCursusSansQuotiteEnleveALaLectureDuFichier) {
  const std::string dossier = DossierEssais() + "patcheurs";
  {
    TServeurDonneesBouclage serveur(1);
    TDonneesBouclage donnees(serveur, dossier);
    TFixtureBouclage fixture;
    ASSERT_TRUE(PreparerFixtureBouclage(donnees, 99, fixture));
    ASSERT_NO_FATAL_FAILURE(CreerApportsDeCursus(donnees.BaseXi()));
    donnees.Enregistrer();
  }
  // The first opening repairs (the base is changed by the patcher's
  // transaction), the second finds nothing to do.
  for (int lecture = 1; lecture <= 2; ++lecture) {
    SCOPED_TRACE(lecture);
    TServeurDonneesBouclage serveur(1);
    std::unique_ptr<TDonneesBouclage> donnees;
    ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
    VerifierApportsDeCursus(donnees->BaseXi());
    EXPECT_EQ(donnees->Base().EstModifiee(), lecture == 1);
    donnees->Enregistrer();
  }
}

// The number of the publication node at a path of names and indexes; 0
// when absent.
uint32_t Noeud(TBaseXiKC& b, std::initializer_list<std::pair<const char*, uint32_t>> chemin) {
  TXiPublicationSurInternet* t = b.XiPublicationSurInternet();
  uint32_t pere = 0, numero = 0;
  for (const auto& [nom, indice] : chemin) {
    numero = t->ChercherVariable(pere, nom, indice);
    if (!numero) return 0;
    pere = t->IdentDeNumero(numero);
  }
  return numero;
}

std::vector<uint8_t> OctetsFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The curriculum's sections of a file of the program in their layout of a
// file older than 11.0.0: the curricula and subjects as they stand, the
// links with credits, the typologies with a duration, the contributions in
// hundredths of an hour.
std::vector<essai_ancien::TSectionDonnee> SectionsCursusAvant11(const essai_ancien::TImageBase& image) {
  using namespace essai_ancien;
  return {image.Section("MATIERE"), image.Section("CURSUS"),
          SectionAncienne<TypeNetTypologieCours, TypeNetTypologieCoursAvant12_0_0>(
              "TYPOLOGIECOURS", image.Section("TYPOLOGIECOURS").Corps, "TNetTypologieCoursAvant12_0_0"),
          SectionAncienne<TypeNetMatiereCursus, TypeNetMatiereCursusAvant12_0_0>(
              "MATIERECURSUS", image.Section("MATIERECURSUS").Corps, "TNetMatiereCursusAvant12_0_0"),
          SectionAncienne<TypeNetApportCursus, TypeNetApportCursus>(
              "APPORTCURSUS", image.Section("APPORTCURSUS").Corps, "TNetApportCursusAvant11_0_0",
              [](const TypeNetApportCursus& c, TypeNetApportCursus& a) { a.QuotiteMatiere = c.QuotiteMatiere * 100 / 60; })};
}

// A 9.x file whose display mode a user changed (bits 0 and 2), opened by the
// loopback data server with its real publication service: the mode becomes
// the user's display setting, the next save writes it in the current version
// and the next opening keeps it and changes nothing.
TEST_F(PatcheursBouclage, ModeDAffichageDUnFichier9GardeApresLaSauvegarde) {
  const std::string dossier = DossierEssais() + "affichage-9";
  std::filesystem::remove_all(dossier);
  const std::string chemin = (std::filesystem::path(dossier) / TDonneesBouclage::kNomBase).string();
  const std::pair<const char*, uint32_t> genre[] = {{"Ressource", 1}, {"Affichage", 2}, {"Genre", 1}};
  const std::pair<const char*, uint32_t> inchange[] = {{"Ressource", 0}, {"Affichage", 0}, {"Genre", 2}};
  const TypeVersion neuf{9, 5, 0, 0};
  {
    // The tree of a new base, and the old modes under two of its nodes.
    TServeurDonneesBouclage serveur(1);
    TDonneesBouclage donnees(serveur, dossier);
    TBaseXiKC& b = donnees.BaseXi();
    TXiPublicationSurInternet* t = b.XiPublicationSurInternet();
    const uint32_t g = Noeud(b, {genre[0], genre[1], genre[2]}), i = Noeud(b, {inchange[0], inchange[1], inchange[2]});
    ASSERT_NE(g, 0u);
    ASSERT_NE(i, 0u);
    TypePublicationSurInternet mode{0,    t->IdentDeNumero(g), "ModeAffichage", TypeHttpVariable::TypeHttpEnsemble, 0,
                                    "[0,2]", "[1]",              true,            true};
    t->Creer(mode);
    mode.IdentPere = t->IdentDeNumero(i);
    mode.Valeur = "[1]";
    mode.Modifie = false;
    t->Creer(mode);
    donnees.Enregistrer();
    // The same settings in a file of 9.5.0.0.
    const essai_ancien::TImageBase image = essai_ancien::Decouper(OctetsFichier(chemin));
    essai_ancien::EcrireFichier(chemin, essai_ancien::FichierAncien(image, neuf,
                                                                    essai_ancien::ParametresAvant11(donnees.Base(), neuf),
                                                                    {image.Section("PUBLICATIONSURINTERNET")}));
  }
  for (int lecture = 1; lecture <= 2; ++lecture) {
    SCOPED_TRACE(lecture);
    TServeurDonneesBouclage serveur(1);
    std::unique_ptr<TDonneesBouclage> donnees;
    ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
    TBaseXiKC& b = donnees->BaseXi();
    TXiPublicationSurInternet* t = b.XiPublicationSurInternet();
    const uint32_t p = Noeud(b, {genre[0], genre[1], genre[2], {"ParametreAffichage", 0}});
    ASSERT_NE(p, 0u);
    EXPECT_EQ(t->Donnees(p)->Valeur, "[2..3]");
    EXPECT_EQ(t->Donnees(p)->ValeurParDefaut, "[4]");
    EXPECT_TRUE(t->Donnees(p)->Modifie);
    const uint32_t q = Noeud(b, {inchange[0], inchange[1], inchange[2], {"ParametreAffichage", 0}});
    ASSERT_NE(q, 0u);
    EXPECT_EQ(t->Donnees(q)->Valeur, "[4]");
    EXPECT_FALSE(t->Donnees(q)->Modifie);
    // The old modes are gone.
    EXPECT_EQ(Noeud(b, {genre[0], genre[1], genre[2], {"ModeAffichage", 0}}), 0u);
    EXPECT_EQ(Noeud(b, {inchange[0], inchange[1], inchange[2], {"ModeAffichage", 0}}), 0u);
    EXPECT_EQ(TypeVersion(donnees->Base().VersionLue(), 3),
              TypeVersion(lecture == 1 ? neuf : donnees->Base().GetVersionCourante(), 3));
    EXPECT_EQ(donnees->Base().EstModifiee(), lecture == 1);
    donnees->Enregistrer();
  }
  std::filesystem::remove_all(dossier);
}

// A teacher's record without name, as older files held some.
template <class F>
F SansNom() {
  F f;
  f.Ident = 5002;
  f.Genre = static_cast<uint32_t>(TypeGenreRessource::Professeur);
  return f;
}

// Files of 9.5.0.0 and 10.5.0.0 holding a teacher without name, a subject
// without label, a civility without name, an establishment kind without
// label, a curriculum contribution without minutes and half-board over
// classes but not their partitions, opened by the loopback data server with
// its real services: the patchers of files below 10.0.0 remove the teacher,
// the subject, the civility and the kind (the establishment losing it) from
// the 9.5 file only; that of every opening removes the contribution and that
// of files below 12.0.0 adds the partitions in both; the save writes the
// repairs and the next opening changes nothing.
TEST_F(PatcheursBouclage, FichiersAnciensReparesSelonLeurVersion) {
  for (const TypeVersion& version : {TypeVersion{9, 5, 0, 0}, TypeVersion{10, 5, 0, 0}}) {
    SCOPED_TRACE(version.EnChaine());
    const bool avant10 = version < TypeVersion{10, 0, 0};
    const std::string dossier = DossierEssais() + "patcheurs-" + version.EnChaine();
    std::filesystem::remove_all(dossier);
    const std::string chemin = (std::filesystem::path(dossier) / TDonneesBouclage::kNomBase).string();
    uint32_t identGenre = 0, identEtablissement = 0;
    {
      TServeurDonneesBouclage serveur(1);
      TDonneesBouclage donnees(serveur, dossier);
      TBaseXiKC& b = donnees.BaseXi();
      TypeMatiere matiere;
      b.XiMatiere()->InitialiserArticle(matiere);
      b.XiMatiere()->Creer(matiere);
      b.ParametresDemiPension()->SetGenresRessources({ClasseEx});
      ASSERT_NO_FATAL_FAILURE(CreerApportsDeCursus(b));
      // An establishment of a kind whose label the file leaves empty.
      TypeGenreEtablissement genre;
      b.XiGenreEtablissement()->InitialiserArticle(genre);
      genre.Libelle = "Lycée agricole";
      const uint32_t numeroGenre = b.XiGenreEtablissement()->Creer(genre);
      identGenre = b.XiGenreEtablissement()->IdentDeNumero(numeroGenre);
      TypeEtablissement etablissement;
      b.XiEtablissement()->InitialiserArticle(etablissement);
      etablissement.Nom = "Lycée du Parc";
      etablissement.NumeroRNE = "0690026D";
      etablissement.NumeroGenreEtablissement = numeroGenre;
      identEtablissement = b.XiEtablissement()->IdentDeNumero(b.XiEtablissement()->Creer(etablissement));
      donnees.Enregistrer();
      const essai_ancien::TImageBase image = essai_ancien::Decouper(OctetsFichier(chemin));
      std::vector<essai_ancien::TSectionDonnee> sections = SectionsCursusAvant11(image);
      sections.push_back(image.Section("ETABLISSEMENT"));
      sections.push_back(essai_ancien::SectionAncienne<TypeNetGenreEtablissement, TypeNetGenreEtablissementAvant11_0_0>(
          "GENREETABLISSEMENT", image.Section("GENREETABLISSEMENT").Corps, "TNetGenreEtablissementAvant11_0_0",
          [&](const TypeNetGenreEtablissement& c, TypeNetGenreEtablissementAvant11_0_0& a) {
            if (c.Ident == identGenre) a.Libelle = "";
          }));
      // The civility in its layout of the version.
      sections.push_back(avant10 ? essai_ancien::TSectionDonnee{"CIVILITE", "TNetCiviliteAvant10_0_2",
                                                                essai_ancien::SectionDe(std::vector{
                                                                    TypeNetCiviliteAvant10_0_2{5001, {}}})}
                                 : essai_ancien::TSectionDonnee{"CIVILITE", "TNetCivilite",
                                                                essai_ancien::SectionDe(std::vector{
                                                                    TypeNetCivilite{5001, ""}})});
      // A teacher without name, in the resources' layout of the version.
      sections.push_back(avant10 ? essai_ancien::TSectionDonnee{"RESSOURCE", "TNetRessourceAvant_10_0_0",
                                                                essai_ancien::SectionDe(std::vector{
                                                                    SansNom<TypeNetRessourceAvant_10_0_0>()})}
                                 : essai_ancien::TSectionDonnee{"RESSOURCE", "TNetRessourceAvant_11_0_0",
                                                                essai_ancien::SectionDe(std::vector{
                                                                    SansNom<TypeNetRessourceAvant_11_0_0>()})});
      essai_ancien::EcrireFichier(
          chemin, essai_ancien::FichierAncien(image, version, essai_ancien::ParametresAvant11(donnees.Base(), version),
                                              sections));
    }
    for (int lecture = 1; lecture <= 2; ++lecture) {
      SCOPED_TRACE(lecture);
      TServeurDonneesBouclage serveur(1);
      std::unique_ptr<TDonneesBouclage> donnees;
      ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
      TBaseXiKC& b = donnees->BaseXi();
      size_t sansLibelle = 0, sansNom = 0;
      for (uint32_t n : b.XiMatiere()->GetNumerosArticles()) sansLibelle += b.XiMatiere()->Donnees(n)->Libelle.empty();
      for (uint32_t n : b.XiCivilite()->GetNumerosArticles()) sansNom += b.XiCivilite()->Donnees(n)->Nom.empty();
      EXPECT_EQ(sansLibelle, avant10 ? 0u : 1u);
      EXPECT_EQ(sansNom, avant10 ? 0u : 1u);
      EXPECT_EQ(b.XiRessource()->NumeroDeIdent(5002) == 0, avant10);
      EXPECT_EQ(b.ParametresDemiPension()->GetGenresRessources(), (TypeGenresRessourcesEx{ClasseEx, PartitionEx}));
      // The kind without label goes with the establishments' reference to it.
      const uint32_t genre = b.XiGenreEtablissement()->NumeroDeIdent(identGenre);
      EXPECT_EQ(genre == 0, avant10);
      const uint32_t etablissement = b.XiEtablissement()->NumeroDeIdent(identEtablissement);
      ASSERT_NE(etablissement, 0u);
      EXPECT_EQ(b.XiEtablissement()->Donnees(etablissement)->NumeroGenreEtablissement, genre);
      if (genre) EXPECT_EQ(b.XiGenreEtablissement()->Donnees(genre)->Libelle, "");
      VerifierApportsDeCursus(b);
      EXPECT_EQ(donnees->Base().EstModifiee(), lecture == 1);
      donnees->Enregistrer();
    }
    std::filesystem::remove_all(dossier);
  }
}

}  // namespace

namespace {

uint32_t CreerRessource(TBaseXiKC& b, TypeGenreRessource genre, const std::string& nom, bool liensSelonEleves = false) {
  TypeRessource r;
  b.XiRessource()->InitialiserArticle(r);
  r.Genre = genre;
  r.Nom = nom;
  r.LiensSelonEleves = liensSelonEleves;
  return b.XiRessource()->Creer(r);
}

// The places (first, last) of a resource's availability records.
std::vector<std::pair<int32_t, int32_t>> PlacesDisponibilites(TBaseXiKC& b, uint32_t ressource) {
  std::vector<std::pair<int32_t, int32_t>> r;
  for (uint32_t n : b.XiDisponibiliteRessource()->GetDisponibilitesDeRessource(ressource)) {
    const TypeDisponibiliteRessource* d = b.XiDisponibiliteRessource()->Donnees(n);
    r.emplace_back(d->PlaceDebut, d->PlaceFin);
  }
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

// A file of 10.5.0.0 whose data calls for the patchers of that version:
// part links implied by a common student, parts without their class's
// availabilities, a curriculum contribution without minutes, half-board over
// classes but not partitions; and a student. Opened by the loopback data
// server with its real services: the implied link goes (the one between two
// partitions stays), the parts get the class's availabilities, the
// contribution goes, the partitions join the half-board, the patcher of the
// students' passwords (files below 9.0.0) does not run; the save writes the
// repairs, the next opening changes nothing. (The family relations without element have no file form;
// the marking services' student relations exist in files from 11.0.0 only.)
TEST_F(PatcheursBouclage, FichierDe10_5ReparePourLesPatcheursDeSaVersion) {
  const TypeVersion version{10, 5, 0, 0};
  const std::string dossier = DossierEssais() + "patcheurs-10-5";
  std::filesystem::remove_all(dossier);
  const std::string chemin = (std::filesystem::path(dossier) / TDonneesBouclage::kNomBase).string();
  uint32_t identClasse = 0, identA = 0, identB = 0, identD = 0, identEleve = 0;
  uint32_t identLienImplique = 0, identLienPartitions = 0, identLienSansEleve = 0;
  {
    TServeurDonneesBouclage serveur(1);
    TDonneesBouclage donnees(serveur, dossier);
    TBaseXiKC& b = donnees.BaseXi();
    using G = TypeGenreRessource;
    const uint32_t classe = CreerRessource(b, G::Classe, "L1", true);
    auto partition = [&](const std::string& nom) {
      TypePartition p;
      b.XiPartition()->InitialiserArticle(p);
      p.Nom = nom;
      p.NumeroClasse = classe;
      return b.XiPartition()->Creer(p);
    };
    const uint32_t p1 = partition("Groupes"), p2 = partition("Langues");
    auto partie = [&](const std::string& nom, uint32_t p) {
      const uint32_t r = CreerRessource(b, G::TD, nom);
      TypeRelationRessourcePartition rel;
      b.XiRelationRessourcePartition()->InitialiserArticle(rel);
      rel.NumeroRessource = r;
      rel.NumeroPartition = p;
      b.XiRelationRessourcePartition()->Creer(rel);
      return r;
    };
    const uint32_t a = partie("A", p1), bb = partie("B", p1), e = partie("E", p1), d = partie("D", p2);
    TypeEleve el;
    b.XiEleve()->InitialiserArticle(el);
    el.Nom = "Martin";
    el.Prenom = "Léa";
    const uint32_t eleve = b.XiEleve()->Creer(el);
    for (uint32_t r : {classe, a, bb, d}) {
      TypeRelationRessourceEleve m;
      b.XiRelationRessourceEleve()->InitialiserArticle(m);
      m.GenreRessource = b.XiRessource()->GetGenre(r);
      m.NumeroRessource = r;
      m.NumeroEleve = eleve;
      b.XiRelationRessourceEleve()->Creer(m);
    }
    auto lien = [&](uint32_t r1, uint32_t r2) {
      TypeLiensPartie l;
      b.XiLiensPartie()->InitialiserArticle(l);
      l.NumeroRessource1 = r1;
      l.NumeroRessource2 = r2;
      return b.XiLiensPartie()->IdentDeNumero(b.XiLiensPartie()->Creer(l));
    };
    identLienImplique = lien(a, bb);
    identLienPartitions = lien(a, d);
    identLienSansEleve = lien(a, e);
    // The class unavailable on places 3 to 5; its parts have nothing.
    TypeDisponibiliteRessource dispo;
    b.XiDisponibiliteRessource()->InitialiserArticle(dispo);
    dispo.Genre = TypeGenreDisponibilite::GRDisponibilite;
    dispo.NumeroRessource = classe;
    dispo.PlaceDebut = 3;
    dispo.PlaceFin = 5;
    dispo.DomaineDisponibilite = DomainePlein;
    b.XiDisponibiliteRessource()->Creer(dispo);
    ASSERT_TRUE(PlacesDisponibilites(b, a).empty());
    ASSERT_NO_FATAL_FAILURE(CreerApportsDeCursus(b));
    b.ParametresDemiPension()->SetGenresRessources({ClasseEx});
    identClasse = b.XiRessource()->IdentDeNumero(classe);
    identA = b.XiRessource()->IdentDeNumero(a);
    identB = b.XiRessource()->IdentDeNumero(bb);
    identD = b.XiRessource()->IdentDeNumero(d);
    identEleve = b.XiEleve()->IdentDeNumero(eleve);
    donnees.Enregistrer();
    // The file of 10.5.0.0: the resources and the students in their layout
    // before 11.0.0, the
    // curriculum's sections in theirs, the others as the program wrote them.
    using namespace essai_ancien;
    const TImageBase image = Decouper(OctetsFichier(chemin));
    std::vector<TSectionDonnee> sections = SectionsCursusAvant11(image);
    for (const char* tag :
         {"PARTITION", "RELATIONRESSOURCEPARTITION", "RelationRessourceEleve", "LIENSPARTIE", "DISPONIBILITERESSOURCE"})
      sections.push_back(image.Section(tag));
    sections.push_back(SectionAncienne<TypeNetRessource, TypeNetRessourceAvant_11_0_0>(
        "RESSOURCE", image.Section("RESSOURCE").Corps, "TNetRessourceAvant_11_0_0"));
    sections.push_back(SectionAncienne<TypeNetEleve, TypeNetEleveAvant_11_0_0>("ELEVE", image.Section("ELEVE").Corps,
                                                                               "TNetEleveAvant_11_0_0"));
    EcrireFichier(chemin, FichierAncien(image, version, ParametresAvant11(donnees.Base(), version), sections));
  }
  for (int lecture = 1; lecture <= 2; ++lecture) {
    SCOPED_TRACE(lecture);
    essai_net::TJournauxInstalles journaux;
    TServeurDonneesBouclage serveur(1);
    std::unique_ptr<TDonneesBouclage> donnees;
    ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
    TBaseXiKC& b = donnees->BaseXi();
    // The base's journal is still caught here.
    JournaliserAnomalieBase("témoin du journal", "");
    ASSERT_FALSE(journaux.Entrees().empty());
    ASSERT_NE(journaux.Entrees().back().find("témoin du journal"), std::string::npos) << journaux.Entrees().back();
    // Part links: the one implied by the common student goes.
    EXPECT_EQ(b.XiLiensPartie()->NumeroDeIdent(identLienImplique), 0u);
    EXPECT_NE(b.XiLiensPartie()->NumeroDeIdent(identLienPartitions), 0u);
    EXPECT_NE(b.XiLiensPartie()->NumeroDeIdent(identLienSansEleve), 0u);
    // Availabilities: each part has its class's.
    const uint32_t classe = b.XiRessource()->NumeroDeIdent(identClasse);
    ASSERT_NE(classe, 0u);
    const std::vector<std::pair<int32_t, int32_t>> attendues{{3, 5}};
    EXPECT_EQ(PlacesDisponibilites(b, classe), attendues);
    for (uint32_t ident : {identA, identB, identD}) {
      const uint32_t partie = b.XiRessource()->NumeroDeIdent(ident);
      ASSERT_NE(partie, 0u);
      EXPECT_EQ(PlacesDisponibilites(b, partie), attendues) << b.XiRessource()->Donnees(partie)->Nom;
    }
    VerifierApportsDeCursus(b);
    EXPECT_EQ(b.ParametresDemiPension()->GetGenresRessources(), (TypeGenresRessourcesEx{ClasseEx, PartitionEx}));
    // The student is there and the patcher of files below 9.0.0 did not
    // reset its password (its one journal line is absent).
    EXPECT_NE(b.XiEleve()->NumeroDeIdent(identEleve), 0u);
    for (const std::string& l : journaux.Entrees())
      EXPECT_EQ(l.find("mots de passe des élèves"), std::string::npos) << l;
    EXPECT_EQ(TypeVersion(donnees->Base().VersionLue(), 3),
              TypeVersion(lecture == 1 ? version : donnees->Base().GetVersionCourante(), 3));
    EXPECT_EQ(donnees->Base().EstModifiee(), lecture == 1);
    donnees->Enregistrer();
  }
  std::filesystem::remove_all(dossier);
}

namespace {

// A login record of an individual: its login in clear, its password in
// clear, whether the password is hidden; empty when there is none.
struct TIdentifiantsLus {
  std::string Login, MotDePasse;
  bool Masque = false;
  bool operator==(const TIdentifiantsLus&) const = default;
  friend void PrintTo(const TIdentifiantsLus& i, std::ostream* os) {
    *os << "{" << i.Login << ", " << i.MotDePasse << ", " << i.Masque << "}";
  }
};

TIdentifiantsLus IdentifiantsDe(TBaseXiKC& b, uint32_t individu, TypeGenreConnexion genre,
                                TypeGenreAuthentifiant genreAuthentifiant = TypeGenreAuthentifiant::GAut_Net) {
  const uint32_t n = b.XiAuthentifiant()->GetAuthentifiant(individu, genreAuthentifiant, genre);
  if (n == 0) return {};
  const TypeAuthentifiant* a = b.XiAuthentifiant()->Donnees(n);
  return {a->Login.GetValeurEnClair(), a->MotDePasse.GetValeurEnClair(), a->MasquerMDP};
}

}  // namespace

// Files of 9.5.0.0 and 10.5.0.0, whose students and teachers carry their
// login and password in their own records (two students asking the same
// login, one with a CAS login), with a room (and, in 9.5, a room whose
// manager's address makes a staff member): read by the loopback data server,
// whose login service exists only once the base is read, each gets its login
// records (the asked login, made unique for the second student; the password
// kept, hidden; a room's and a staff member's with a new password); the save
// keeps them and the next reading changes nothing.
TEST_F(PatcheursBouclage, IdentifiantsDesFichiersAvant11GardesALaLecture) {
  using C = TypeGenreConnexion;
  for (const TypeVersion& version : {TypeVersion{9, 5, 0, 0}, TypeVersion{10, 5, 0, 0}}) {
    SCOPED_TRACE(version.EnChaine());
    const bool avant10 = version < TypeVersion{10, 0, 0};
    const std::string dossier = DossierEssais() + "identifiants-" + version.EnChaine();
    std::filesystem::remove_all(dossier);
    const std::string chemin = (std::filesystem::path(dossier) / TDonneesBouclage::kNomBase).string();
    uint32_t identLea = 0, identTom = 0, identProf = 0, identSalle = 0;
    {
      TServeurDonneesBouclage serveur(1);
      TDonneesBouclage donnees(serveur, dossier);
      TBaseXiKC& b = donnees.BaseXi();
      auto eleve = [&](const std::string& nom) {
        TypeEleve el;
        b.XiEleve()->InitialiserArticle(el);
        el.Nom = nom;
        return b.XiEleve()->IdentDeNumero(b.XiEleve()->Creer(el));
      };
      identLea = eleve("Martin");
      identTom = eleve("Bernard");
      identProf = b.XiRessource()->IdentDeNumero(CreerRessource(b, TypeGenreRessource::Professeur, "Durand"));
      identSalle = b.XiRessource()->IdentDeNumero(CreerRessource(b, TypeGenreRessource::Salle, "Labo 3"));
      ASSERT_EQ(b.XiAuthentifiant()->GetNumerosArticles().size(), 0u);
      donnees.Enregistrer();
      using namespace essai_ancien;
      const TImageBase image = Decouper(OctetsFichier(chemin));
      std::vector<TSectionDonnee> sections;
      sections.push_back(SectionAncienne<TypeNetEleve, TypeNetEleveAvant_11_0_0>(
          "ELEVE", image.Section("ELEVE").Corps, "TNetEleveAvant_11_0_0",
          [&](const TypeNetEleve& c, TypeNetEleveAvant_11_0_0& a) {
            a.IdentifiantConnexion = "lmartin";
            a.MotDePasse = c.Ident == identLea ? "Secret-1" : "Autre-2";
            if (c.Ident == identLea) a.IdentifiantCAS = "lea.martin@univ";
          }));
      auto ressource = [&](const TypeNetRessource& c, auto& a) {
        if (c.Ident != identProf) return;
        a.IdentifiantConnexion = "pdurand";
        a.MotDePasse = "Prof-3";
      };
      if (avant10)
        sections.push_back(SectionAncienne<TypeNetRessource, TypeNetRessourceAvant_10_0_0>(
            "RESSOURCE", image.Section("RESSOURCE").Corps, "TNetRessourceAvant_10_0_0",
            [&](const TypeNetRessource& c, TypeNetRessourceAvant_10_0_0& a) {
              ressource(c, a);
              if (c.Ident == identSalle) a.EmailResponsable = "gardien@lycee.example";
            }));
      else
        sections.push_back(SectionAncienne<TypeNetRessource, TypeNetRessourceAvant_11_0_0>(
            "RESSOURCE", image.Section("RESSOURCE").Corps, "TNetRessourceAvant_11_0_0",
            [&](const TypeNetRessource& c, TypeNetRessourceAvant_11_0_0& a) { ressource(c, a); }));
      EcrireFichier(chemin, FichierAncien(image, version, ParametresAvant11(donnees.Base(), version), sections));
    }
    std::map<uint32_t, TIdentifiantsLus> premiers;
    for (int lecture = 1; lecture <= 2; ++lecture) {
      SCOPED_TRACE(lecture);
      TServeurDonneesBouclage serveur(1);
      std::unique_ptr<TDonneesBouclage> donnees;
      ASSERT_EQ(Echec([&] { donnees = std::make_unique<TDonneesBouclage>(serveur, dossier); }), "");
      TBaseXiKC& b = donnees->BaseXi();
      const uint32_t lea = b.XiEleve()->NumeroDeIdent(identLea), tom = b.XiEleve()->NumeroDeIdent(identTom);
      const uint32_t prof = b.XiRessource()->NumeroDeIdent(identProf);
      const uint32_t salle = b.XiRessource()->NumeroDeIdent(identSalle);
      ASSERT_NE(lea, 0u);
      ASSERT_NE(tom, 0u);
      ASSERT_NE(prof, 0u);
      ASSERT_NE(salle, 0u);
      EXPECT_EQ(IdentifiantsDe(b, lea, C::GConnex_Eleve), (TIdentifiantsLus{"lmartin", "Secret-1", true}));
      EXPECT_EQ(IdentifiantsDe(b, lea, C::GConnex_Eleve, TypeGenreAuthentifiant::GAut_CAS).Login, "lea.martin@univ");
      EXPECT_EQ(IdentifiantsDe(b, prof, C::GConnex_Professeur), (TIdentifiantsLus{"pdurand", "Prof-3", true}));
      EXPECT_EQ(b.XiAuthentifiant()->GetIndividuDeLogin("lmartin", C::GConnex_Eleve), lea);
      EXPECT_EQ(b.XiAuthentifiant()->GetIndividuDeLogin("pdurand", C::GConnex_Professeur), prof);
      // The second student asking the same login gets another one, with its
      // own password.
      const TIdentifiantsLus deTom = IdentifiantsDe(b, tom, C::GConnex_Eleve);
      EXPECT_FALSE(deTom.Login.empty());
      EXPECT_NE(deTom.Login, "lmartin");
      EXPECT_EQ(deTom.MotDePasse, "Autre-2");
      EXPECT_EQ(b.XiAuthentifiant()->GetIndividuDeLogin(deTom.Login, C::GConnex_Eleve), tom);
      // The room gets a login from its name and a new password.
      const TIdentifiantsLus deSalle = IdentifiantsDe(b, salle, C::GConnex_Salle);
      EXPECT_FALSE(deSalle.Login.empty());
      EXPECT_FALSE(deSalle.MotDePasse.empty());
      // The room's manager of a 9.x file: a staff member with a login.
      const uint32_t gardien = b.XiPersonnel()->GetPersonnelDeNom("gardien", "");
      EXPECT_EQ(gardien != 0, avant10);
      if (gardien) {
        EXPECT_FALSE(IdentifiantsDe(b, gardien, C::GConnex_Personnel).Login.empty());
        EXPECT_FALSE(IdentifiantsDe(b, gardien, C::GConnex_Personnel).MotDePasse.empty());
      }
      // The second reading finds the same records, none added.
      const std::map<uint32_t, TIdentifiantsLus> lus{{identTom, deTom}, {identSalle, deSalle}};
      if (lecture == 1)
        premiers = lus;
      else
        EXPECT_EQ(lus, premiers);
      EXPECT_EQ(b.XiAuthentifiant()->GetNumerosArticles().size(), avant10 ? 6u : 5u);
      donnees->Enregistrer();
    }
    std::filesystem::remove_all(dossier);
  }
}

}  // namespace essai_peer_patcheurs_bouclage
