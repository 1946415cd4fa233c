/*
 * Checks how the table of resources (teachers, classes, parts, groups, rooms) fills in a new
 * record, answers searches and refuses bad references. The fixture first stocks the neighbouring
 * tables and parameters, because the expected defaults are read from them: default status,
 * calendar, site, report templates, grading scale. Each fixture test then builds records through
 * Nouvelle or Creer and compares what the table returns with the numbers kept by SetUp. The last
 * two tests do without the fixture: one runs the table with no neighbour at all, the other
 * inspects the field description of the record.
 */
#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_ressources {

using namespace kc;

namespace {

using G = TypeGenreRessource;

struct TableRessources : ::testing::Test, essai::TBaseEssai {
  TXiRessource& t = *ressources;
  uint32_t statut = 0, predefinie = 0, calendrier = 0, site = 0, bulletin = 0, releve = 0, monsieur = 0;

  void SetUp() override {
    TypeStatutProfesseur s;
    statuts->InitialiserArticle(s);
    s.Nom = "Certifié";
    s.Quotite = 1000;
    s.T1 = 400;
    s.T3 = 100;  // T2 = 500, 1.25 × T1
    s.MaxT1ParSemaine = 20;
    s.MaxT1ParCycle = 60;
    // This flag is what ties new teachers to the status: NouveauProfesseur clears it and then gets
    // status 0 and zero quotas.
    s.Defaut = true;
    statut = statuts->Creer(s);
    TypeAutorisationProfesseur a;
    autorisations->InitialiserArticle(a);
    a.Libelle = "Prédéfini";
    a.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1;
    predefinie = autorisations->Creer(a);
    TypeCalendrier c;
    c.Libelle = "Année";
    c.EstParDefaut = true;
    calendrier = calendriers->Creer(c);
    TypeSite si{0, "Campus", 0, true};
    site = sites->Creer(si);
    TypeEnteteCP e;  // the templates name the main header
    entetes->InitialiserArticle(e);
    e.Libelle = "Principal";
    entetes->SetNumeroEntetePrincipal(entetes->Creer(e));
    // A template that is not the default comes first and its number is dropped. A search that
    // merely took the first row would return it, and the class test, which expects the second,
    // would fail.
    Maquette<TypeMaquetteBulletin>(*bulletins, "Bulletin simple", false);
    bulletin = Maquette<TypeMaquetteBulletin>(*bulletins, "Bulletin ECTS", true);
    releve = Maquette<TypeMaquetteReleve>(*releves, "Relevé", true);
    TypeCivilite civ{0, "M."};
    monsieur = civilites->Creer(civ);
    configuration.SetIndicatifSMSDefaut("+41");
    configuration.SetCFAActive(false);
    parametresStatuts.SetNbMoisParDefaut(10);
    // New classes take half this scale as ECTSNoteSeuilRattrapage: 20 gives 10.00, stored as
    // 0x0A00.
    notation.SetBaremeNotation(20);
  }
  template <class T, class Table>
  uint32_t Maquette(Table& table, const std::string& libelle, bool parDefaut) {
    T m;
    table.InitialiserArticle(m);
    m.Libelle = libelle;
    m.EstParDefaut = parDefaut;
    return table.Creer(m);
  }
  // The name is filled before the call on purpose: initialisation has to clear it, and
  // DefautsCommunsATousLesGenres checks that nothing of it is left.
  TypeRessource Nouvelle(G genre) {
    TypeRessource r;
    r.Nom = "reste";
    t.InitialiserRessource(r, genre);
    return r;
  }
  uint32_t Creer(G genre, const std::string& nom, const std::string& prenom = {}) {
    TypeRessource r = Nouvelle(genre);
    r.Nom = nom;
    r.Prenom = prenom;
    return t.Creer(r);
  }
};

TEST_F(TableRessources, DefautsCommunsATousLesGenres) {
  for (G genre : {G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle}) {
    TypeRessource r = Nouvelle(genre);
    EXPECT_EQ(r.Genre, genre);
    EXPECT_EQ(r.Nom, "");
    EXPECT_EQ(r.DomaineModifie.NombreSemaines(), 52);
    EXPECT_TRUE(r.DomaineModifie.Contient(1) && r.DomaineModifie.Contient(52));
    EXPECT_EQ(r.Couleur, 0x808080);
    EXPECT_EQ(r.Proprietaire, copie);
    EXPECT_TRUE(r.EstPublie);
    EXPECT_NE(t.Creer(r), 0u);
  }
}

TEST_F(TableRessources, NouveauProfesseur) {
  TypeRessource p = Nouvelle(G::Professeur);
  EXPECT_EQ(p.NumeroStatut, statut);
  EXPECT_EQ(p.NumeroCivilite, 0u);
  EXPECT_EQ(p.NombreMoisDeTravail, 10);
  EXPECT_EQ(p.QuotiteService, 0);  // the apprenticeship mode is off
  // T1 is the status's 400 and T2 is derived as 1.25 × 400 = 500. T3 is what the service quota
  // leaves, not the status's own T3 of 100.
  EXPECT_EQ(p.QuotiteT1, 400);
  EXPECT_EQ(p.QuotiteT2, 500);
  EXPECT_EQ(p.QuotiteT3, -900);    // 0 - 400 - 500, kept negative
  EXPECT_EQ(p.QuotiteT1MaxHebdo, 20);
  EXPECT_EQ(p.QuotiteT1MaxCycle, 60);
  EXPECT_EQ(p.Telephone.Portable.Indicatif, "+41");
  EXPECT_FALSE(p.AvecReceptionSMS);
  EXPECT_FALSE(p.AvecReceptionEMAIL);
  EXPECT_EQ(p.NumeroAutorisation, predefinie);
  EXPECT_EQ(p.NumeroSite, 0u);

  // The quotas are computed during initialisation, so a new record is needed to see the switch.
  // The service quota is now 1000, and T3 becomes 1000 - 400 - 500 = 100.
  configuration.SetCFAActive(true);
  p = Nouvelle(G::Professeur);
  EXPECT_EQ(p.QuotiteService, 1000);
  EXPECT_EQ(p.QuotiteT3, 100);

  // Without a default status the quotas are 0.
  TypeStatutProfesseur s = *statuts->Donnees(statut);
  s.Defaut = false;
  statuts->Modifier(statut, s);
  p = Nouvelle(G::Professeur);
  EXPECT_EQ(p.NumeroStatut, 0u);
  EXPECT_EQ(p.QuotiteT1, 0);
  EXPECT_EQ(p.QuotiteT3, 0);
}

TEST_F(TableRessources, NouvelleClasseSalleGroupe) {
  TypeRessource c = Nouvelle(G::Classe);
  EXPECT_EQ(c.NumeroCalendrier, calendrier);
  EXPECT_TRUE(c.LiensSelonEleves);
  EXPECT_EQ(c.NumeroMaquetteBulletin, bulletin);
  EXPECT_EQ(c.NumeroMaquetteReleve, releve);
  EXPECT_TRUE(c.ECTSAttributionParModule);
  EXPECT_FALSE(c.ECTSAvecRattrapage);
  EXPECT_EQ(c.ECTSNoteSeuilRattrapage, 0x0A00);  // 10.00
  EXPECT_EQ(c.NumeroStatut, 0u);
  EXPECT_EQ(c.Telephone.Portable.Indicatif, "");
  // Half of 15 is 7.5: the high byte holds the whole part 7 and the low byte the hundredths, 0x32
  // = 50. The scale is read at initialisation, so a second class record is built.
  notation.SetBaremeNotation(15);
  EXPECT_EQ(Nouvelle(G::Classe).ECTSNoteSeuilRattrapage, 0x0732);  // 7.50

  TypeRessource s = Nouvelle(G::Salle);
  EXPECT_EQ(s.NombreSalles, 1);
  EXPECT_EQ(s.Protection, TypeProtectionAcces::AccesLibre);
  EXPECT_EQ(s.NumeroSite, site);
  EXPECT_TRUE(s.AccessibleALAReservation);
  EXPECT_EQ(s.NumeroCalendrier, 0u);

  for (G genre : {G::Groupe, G::TD, G::Option}) {
    TypeRessource g = Nouvelle(genre);
    EXPECT_EQ(g.NombreSalles, 0);
    EXPECT_EQ(g.NumeroSite, 0u);
    EXPECT_EQ(g.NumeroCalendrier, 0u);
    EXPECT_FALSE(g.LiensSelonEleves);
    EXPECT_EQ(g.NumeroAutorisation, 0u);
  }
}

TEST_F(TableRessources, GenresEtEnsembles) {
  uint32_t prof = Creer(G::Professeur, "Martin");
  uint32_t salle = Creer(G::Salle, "A101");
  uint32_t td = Creer(G::TD, "TD1");
  uint32_t classe = Creer(G::Classe, "L1");
  uint32_t option = Creer(G::Option, "Latin");
  uint32_t prof2 = Creer(G::Professeur, "Bernard");
  EXPECT_EQ(t.GetGenre(prof), G::Professeur);
  EXPECT_EQ(t.GetGenre(td), G::TD);
  // A room is the answer for number 0, for an unknown number and for a deleted row. Getting Salle
  // back therefore does not prove that the resource exists.
  EXPECT_EQ(t.GetGenre(0), G::Salle);
  EXPECT_EQ(t.GetGenre(99), G::Salle);
  t.SupprimerArticle(prof2);
  EXPECT_EQ(t.GetGenre(prof2), G::Salle);  // freed

  EXPECT_TRUE(t.GetRessourcesDeGenres({}).empty());
  // The order is that of creation, whatever the order of the kinds in the set: the room comes
  // second here though Salle is listed last. The deleted teacher no longer appears.
  EXPECT_EQ(t.GetRessourcesDeGenres({G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle}),
            (std::vector<uint32_t>{prof, salle, td, classe, option}));
  EXPECT_EQ(t.GetRessourcesDeGenres({G::Salle, G::TD}), (std::vector<uint32_t>{salle, td}));
  EXPECT_EQ(t.GetRessourcesDeGenre(G::Professeur), (std::vector<uint32_t>{prof}));
  EXPECT_EQ(t.NombreRessourcesDeGenre(G::Salle), 1);
  EXPECT_EQ(t.NombreRessourcesDeGenre(G::Groupe), 0);

  EXPECT_EQ(t.GetRessourceEx(td), (TypeRessourceEx{PartieEx, td}));
  EXPECT_EQ(t.GetRessourceEx(99), (TypeRessourceEx{InvalideEx, 0}));
  // Six entries give four results: the unknown 99 is dropped, the repeated room is kept once, and
  // the rest is grouped by extended kind, teacher first and room last.
  const uint32_t numeros[] = {salle, 99, td, prof, salle, option};
  EXPECT_EQ(t.GetRessourcesEx(numeros), (TypeRessourceExDynArray{{ProfesseurEx, prof}, {PartieEx, td},
                                                                  {PartieEx, option}, {SalleEx, salle}}));
  const struct {
    G genre;
    TypeGenreRessourceEx ex;
  } cas[] = {{G::Professeur, ProfesseurEx}, {G::Groupe, GroupeEx}, {G::Classe, ClasseEx}, {G::TD, PartieEx},
             {G::Option, PartieEx},         {G::Salle, SalleEx},   {static_cast<G>(6), InvalideEx}};
  for (const auto& c : cas) EXPECT_EQ(GenreRessourceVersGenreRessourceEx(c.genre), c.ex);
}

TEST_F(TableRessources, NomsEtIdentifiants) {
  TypeRessource p = Nouvelle(G::Professeur);
  p.Nom = "Martin";
  p.Prenom = "Claire";
  p.NumeroCivilite = monsieur;
  uint32_t avecCivilite = t.Creer(p);
  uint32_t sansCivilite = Creer(G::Professeur, "Durand", "Paul");
  TypeRessource s = Nouvelle(G::Salle);
  s.Nom = "A101";
  // A first name is stored on the room only to show that GetNomRessource ignores it for this kind,
  // even when asked for it.
  s.Prenom = "x";
  s.Identifiant = "S-A101";
  uint32_t salle = t.Creer(s);
  // The full form is civility, name, first name. A part that is absent or not asked for leaves no
  // stray space: Durand has no civility and gives "Durand Paul".
  const struct {
    uint32_t numero;
    bool civilite, prenom;
    const char* nom;
  } cas[] = {
      {avecCivilite, true, true, "M. Martin Claire"}, {avecCivilite, true, false, "M. Martin"},
      {avecCivilite, false, true, "Martin Claire"},   {avecCivilite, false, false, "Martin"},
      {sansCivilite, true, false, "Durand"},          {sansCivilite, true, true, "Durand Paul"},
      {salle, true, true, "A101"},                    {99, true, true, ""},
  };
  for (const auto& c : cas) EXPECT_EQ(t.GetNomRessource(c.numero, c.civilite, c.prenom), c.nom) << c.nom;

  EXPECT_EQ(t.GetIdentifiantOuBlanc(salle), "S-A101");
  // An existing resource with no identifier gives one space, while an unknown number gives an
  // empty string, so the two cases can be told apart.
  EXPECT_EQ(t.GetIdentifiantOuBlanc(avecCivilite), " ");
  EXPECT_EQ(t.GetIdentifiantOuBlanc(99), "");
  EXPECT_EQ(t.GetProfesseursDeCivilite(monsieur), (std::vector<uint32_t>{avecCivilite}));
  EXPECT_EQ(t.GetProfesseursDeCivilite(0), (std::vector<uint32_t>{sansCivilite}));
}

TEST_F(TableRessources, RecherchesParReference) {
  uint32_t c1 = Creer(G::Classe, "L1");
  uint32_t p = Creer(G::Professeur, "Martin");
  uint32_t td = Creer(G::TD, "TD1");
  // The row is copied, changed and written back with Modifier. A part starts with calendar 0,
  // unlike the class c1, which took the default calendar at creation.
  TypeRessource r = *t.Donnees(td);
  r.NumeroCalendrier = calendrier;
  t.Modifier(td, r);
  uint32_t groupe = Creer(G::Groupe, "G1");
  r = *t.Donnees(groupe);
  r.NumeroCalendrier = calendrier;  // not a class nor a part
  t.Modifier(groupe, r);
  uint32_t salle = Creer(G::Salle, "A101");
  EXPECT_EQ(t.GetClassesEtPartiesDuCalendrier(calendrier), (std::vector<uint32_t>{c1, td}));
  EXPECT_EQ(t.GetSallesDuSite(site), (std::vector<uint32_t>{salle}));
  EXPECT_EQ(t.GetProfesseursDuStatut(statut), (std::vector<uint32_t>{p}));
  EXPECT_EQ(t.GetProfesseursDeLAutorisation(predefinie), (std::vector<uint32_t>{p}));
  EXPECT_EQ(t.GetRessourcesDuProprietaire(copie), (std::vector<uint32_t>{c1, p, td, groupe, salle}));
  EXPECT_TRUE(t.GetRessourcesDuProprietaire(copie + 1).empty());

  // ECTS accessors.
  EXPECT_TRUE(t.GetECTSAttributionParModule(c1));
  EXPECT_FALSE(t.GetECTSAvecRattrapage(c1));
  EXPECT_EQ(t.GetECTSNoteSeuilRattrapage(c1), 0x0A00);
  EXPECT_FALSE(t.GetECTSAttributionParModule(99));
  EXPECT_EQ(t.GetECTSNoteSeuilRattrapage(99), 0);

  // References: the targets of a resource must exist; those in use cannot
  // be deleted.
  EXPECT_TRUE(statuts->EstReference(statut));
  // The teacher p holds this status and the class c1 holds the releve template, both only through
  // defaults, which is enough to block deletion.
  EXPECT_THROW(statuts->SupprimerArticle(statut), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(releves->SupprimerArticle(releve), EExceptionReferencementArticleSurSuppression);
  r = Nouvelle(G::Salle);
  r.NumeroSite = 99;
  EXPECT_THROW(t.Creer(r), EExceptionReferencementInvalide);
  // Site 0 means none and is accepted, so the next refusal can come only from the template. It is
  // checked on a room too, although the template is a class default.
  r.NumeroSite = 0;
  r.NumeroMaquetteBulletin = 99;
  EXPECT_THROW(t.Creer(r), EExceptionReferencementInvalide);
  EXPECT_TRUE(t.PeutModifierArticle(salle));
  EXPECT_TRUE(t.PeutSupprimerArticle(salle));
}

TEST(RessourcesSansTables, DefautsSansParametres) {
  auto* t = new TXiRessource(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  t->DeclarerReferencements();
  TypeRessource r;
  t->InitialiserRessource(r, G::Professeur);
  EXPECT_EQ(r.Proprietaire, 0u);
  EXPECT_EQ(r.NumeroStatut, 0u);
  EXPECT_EQ(r.QuotiteT3, 0);
  t->InitialiserRessource(r, G::Classe);
  EXPECT_EQ(r.ECTSNoteSeuilRattrapage, 0);
  r.NumeroSite = 7;  // nothing to check it against
  EXPECT_NE(t->Creer(r), 0u);
  // The checks above use EXPECT, which does not leave the function, so a failed one still reaches
  // this release of the table.
  t->Free();
}

TEST(RessourcesChamps, OrdreEtNomsDesChamps) {
  // 54 fields, though one description takes at most 52: the described base
  // comes first, so the order and the flat names are the record's.
  const auto champs = TInfosChamps::De<TypeRessource>();
  std::vector<std::string> noms;
  for (const auto& c : champs->Champs())
    if (!c->Parent()) noms.push_back(c->NomChamp());
  // ASSERT stops the test here on a wrong count, because the lines below index up to noms[53].
  ASSERT_EQ(noms.size(), 54u);
  EXPECT_EQ(noms[0], "Ident");
  EXPECT_EQ(noms[12], "Genre");
  EXPECT_EQ(noms[39], "Protection");
  EXPECT_EQ(noms[40], "NumeroSite");
  EXPECT_EQ(noms[53], "ECTSNoteSeuilRattrapage");
  for (const char* nom : {"Adresse.Ville", "Telephone.Portable.Indicatif", "InfoNaissance.NumeroLieu"})
    EXPECT_NE(champs->GetInfoChamp(nom), nullptr) << nom;
  const TInfoChamp* causes = champs->GetInfoChamp("CauseReparation");
  ASSERT_NE(causes, nullptr);
  EXPECT_EQ(causes->TypeKind(), TTypeKind::tkSet);
  EXPECT_EQ(causes->Size(), 5);
  TypeRessource r;
  r.CauseReparation.Inclure(TypeCauseReparation::ParenteInvalide).Inclure(TypeCauseReparation::ProtectionCoursSansCours);
  std::string texte;
  causes->StrContenuChamp(&r, texte);
  EXPECT_EQ(texte, "[ParenteInvalide,ProtectionCoursSansCours]");
}

}  // namespace

}  // namespace essai_model_ressources
