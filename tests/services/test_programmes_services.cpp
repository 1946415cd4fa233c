// The programme and programme-content services: orders of contents and
// their renumbering, the associated services and their IdentRPR, the
// copies of programmes (each whole or not at all) and of contents, the
// deletions, and the rights asked of calls from another process.
#include <gtest/gtest.h>

#include <functional>

#include "clientserver/orders/AppelExterieur.h"
#include "tests/services/ProgrammesEssai.h"

namespace kc::essai_programmes_services {

using TOrdres = std::vector<std::pair<std::string, int32_t>>;

class ProgrammesServices : public essai_services::Programmes {
 protected:
  uint32_t Matiere(const std::string& nom) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.Libelle = nom;
    m.CodeMatiere = nom;
    return Racine->XiMatiere()->Creer(m);
  }
  // The links of the programme: (IdentRPR, resource), in table order.
  std::vector<std::pair<uint32_t, uint32_t>> Liens(uint32_t programme) {
    std::vector<std::pair<uint32_t, uint32_t>> r;
    TXiRelationProgrammeRessource* liens = Racine->XiRelationProgrammeRessource();
    for (uint32_t n : liens->GetNumerosArticles())
      if (liens->Donnees(n)->NumeroProgramme == programme)
        r.emplace_back(liens->Donnees(n)->IdentRPR, liens->Donnees(n)->NumeroRessource);
    return r;
  }
};

// Contents take orders 1, 2, 3 with their defaults; deleting the first
// renumbers the others 1 and 2, and a new one comes after them; several
// new ones come in ascending numbers, none for 0.
TEST_F(ProgrammesServices, OrdresEtRenumerotation) {
  const uint32_t p = Programme(Prof("Blanc"), "Latin");
  const uint32_t c1 = Contenu(p, "Déclinaisons"), c2 = Contenu(p, "Conjugaisons");
  Contenu(p, "Syntaxe");
  EXPECT_EQ(Ordres(p), (TOrdres{{"Déclinaisons", 1}, {"Conjugaisons", 2}, {"Syntaxe", 3}}));
  EXPECT_EQ(C(c1).Description, "");
  EXPECT_EQ(C(c1).Delai, -1);
  EXPECT_EQ(C(c1).NbSeance, 1);
  const uint32_t premier[] = {c1};
  EXPECT_FALSE(Contenus->SupprimerTableau(premier, OOT_ContinuerSiErreur));
  EXPECT_EQ(Ordres(p), (TOrdres{{"Conjugaisons", 1}, {"Syntaxe", 2}}));
  Contenu(p, "Version");
  EXPECT_EQ(C(c2).NoOrdre, 1);
  EXPECT_EQ(Ordres(p).back(), (std::pair<std::string, int32_t>{"Version", 3}));

  TCardinalDynArray crees{7};
  Contenus->CreerXNouveaux(p, 0, crees);
  EXPECT_TRUE(crees.empty());
  Contenus->CreerXNouveaux(p, 3, crees);
  ASSERT_EQ(crees.size(), 3u);
  EXPECT_TRUE(std::is_sorted(crees.begin(), crees.end()));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(C(crees[i]).Nom, "");
    EXPECT_EQ(C(crees[i]).NoOrdre, static_cast<int32_t>(4 + i));
  }
  EXPECT_EQ(Issue([&] { Contenus->CreerXNouveaux(999, 2, crees); }), "inexistant");
  EXPECT_EQ(Issue([&] { uint32_t n = 0; Contenus->Creer(999, "x", n); }), "inexistant");
  EXPECT_FALSE(TransactionOuverte());
}

// With inversion the content holding the order takes the moved one's, and
// towards an order nobody holds nothing changes; without inversion the
// order is set even if another content holds it.
TEST_F(ProgrammesServices, ModifierNoOrdre) {
  const uint32_t p = Programme(Prof("Noir"), "Grec");
  const uint32_t a = Contenu(p, "A"), b = Contenu(p, "B"), c = Contenu(p, "C");
  Contenus->ModifierNoOrdre(a, 3, true);
  EXPECT_EQ(C(a).NoOrdre, 3);
  EXPECT_EQ(C(c).NoOrdre, 1);
  EXPECT_EQ(C(b).NoOrdre, 2);
  Contenus->ModifierNoOrdre(a, 9, true);
  EXPECT_EQ(C(a).NoOrdre, 3);
  Contenus->ModifierNoOrdre(a, 2, false);
  EXPECT_EQ(C(a).NoOrdre, 2);
  EXPECT_EQ(C(b).NoOrdre, 2);
  EXPECT_EQ(Issue([&] { Contenus->ModifierNoOrdre(999, 1, true); }), "inexistant");

  Contenus->ModifierNom(b, "Bêta");
  Contenus->ModifierDescription(b, "Lettres");
  Contenus->ModifierNbSeance(b, 4);
  Contenus->ModifierDelai(b, 7);
  EXPECT_EQ(C(b).Nom, "Bêta");
  EXPECT_EQ(C(b).Description, "Lettres");
  EXPECT_EQ(C(b).NbSeance, 4);
  EXPECT_EQ(C(b).Delai, 7);
  Progs->ModifierNom(p, "Grec ancien");
  EXPECT_EQ(P(p).Nom, "Grec ancien");
  EXPECT_EQ(Issue([&] { Progs->ModifierNom(999, "x"); }), "inexistant");
}

// A service is associated only when the programme's teacher is among the
// teachers; the same subject and resources again create nothing; a new
// group takes the lowest IdentRPR no link uses; a resource given twice is
// linked once; the removals by programme and by IdentRPR.
TEST_F(ProgrammesServices, ServicesAssocies) {
  const uint32_t prof = Prof("Vert"), autre = Prof("Jaune");
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "6A"), classe2 = Ressource(TypeGenreRessource::Classe, "6B");
  const uint32_t p = Programme(prof, "Maths"), q = Programme(autre, "Maths");
  const uint32_t math = Matiere("MATH"), info = Matiere("INFO");
  const uint32_t publics[] = {classe};
  const uint32_t sansLui[] = {autre};
  Progs->AssocierUnService(p, publics, sansLui, math);
  EXPECT_TRUE(Liens(p).empty());
  Progs->AssocierUnService(p, {}, std::vector<uint32_t>{prof}, math);
  EXPECT_TRUE(Liens(p).empty());

  const uint32_t profs[] = {prof};
  Progs->AssocierUnService(p, publics, profs, math);
  EXPECT_EQ(Liens(p), (std::vector<std::pair<uint32_t, uint32_t>>{{1, classe}, {1, prof}}));
  Progs->AssocierUnService(p, publics, profs, math);
  EXPECT_EQ(Liens(p).size(), 2u);
  const uint32_t deux[] = {classe, classe2};
  Progs->AssocierUnService(p, deux, profs, info);
  const uint32_t autres[] = {autre};
  Progs->AssocierUnService(q, publics, autres, math);
  EXPECT_EQ(Liens(q), (std::vector<std::pair<uint32_t, uint32_t>>{{3, classe}, {3, autre}}));
  Progs->EnleverLeServiceAssocieI(2);
  EXPECT_EQ(Liens(p).size(), 2u);
  Progs->EnleverLeServiceAssocieI(2);  // none: no error
  // The lowest free IdentRPR; the teacher also among the publics once.
  const uint32_t avecLui[] = {classe2, prof};
  Progs->AssocierUnService(p, avecLui, profs, info);
  EXPECT_EQ(Liens(p), (std::vector<std::pair<uint32_t, uint32_t>>{{1, classe}, {1, prof}, {2, classe2}, {2, prof}}));
  Progs->EnleverLeServiceAssocie(p);
  EXPECT_TRUE(Liens(p).empty());
  EXPECT_EQ(Liens(q).size(), 2u);
  EXPECT_EQ(Issue([&] { Progs->EnleverLeServiceAssocie(999); }), "inexistant");
}

// A programme named with 40 characters is copied under a name of at most
// 40, with its contents (names, orders, descriptions, lessons, delays),
// their web links and documents; a second copy takes another name.
TEST_F(ProgrammesServices, DuplicationDUnProgramme) {
  const uint32_t prof = Prof("Gris");
  const std::string nom(40, 'P');
  const uint32_t p = Programme(prof, nom);
  const uint32_t a = Contenu(p, "Intro"), b = Contenu(p, "Suite");
  Contenus->ModifierNoOrdre(b, 5, false);
  Contenus->ModifierDescription(a, "Début");
  Contenus->ModifierNbSeance(a, 3);
  Contenus->ModifierDelai(a, 2);
  const uint32_t u1 = URL("https://a.example"), u2 = URL("https://b.example");
  const uint32_t urls[] = {u1, u2};
  Contenus->AjouterURLs(a, urls);
  const uint32_t d = Document(prof, "Cours.pdf", b);

  TCardinalDynArray copies;
  const uint32_t source[] = {p};
  EXPECT_FALSE(Progs->DupliquerTableau(source, copies, OOT_AnnulerSiErreur));
  ASSERT_EQ(copies.size(), 1u);
  const uint32_t c = copies[0];
  EXPECT_NE(P(c).Nom, nom);
  EXPECT_LE(P(c).Nom.size(), 40u);
  EXPECT_EQ(P(c).NoRessource, prof);
  EXPECT_EQ(Ordres(c), (TOrdres{{"Intro", 1}, {"Suite", 5}}));
  const std::vector<uint32_t> nouveaux = Racine->XiProgrammeContenu()->GetContenusDuProgramme(c);
  ASSERT_EQ(nouveaux.size(), 2u);
  EXPECT_EQ(C(nouveaux[0]).Description, "Début");
  EXPECT_EQ(C(nouveaux[0]).NbSeance, 3);
  EXPECT_EQ(C(nouveaux[0]).Delai, 2);
  EXPECT_EQ(URLsDe(nouveaux[0]), (std::vector<uint32_t>{u1, u2}));
  EXPECT_EQ(DocumentsDe(nouveaux[1]), std::vector<uint32_t>{d});
  // The source keeps its own.
  EXPECT_EQ(URLsDe(a), (std::vector<uint32_t>{u1, u2}));
  EXPECT_EQ(DocumentsDe(b), std::vector<uint32_t>{d});

  TCardinalDynArray encore;
  Progs->DupliquerTableau(source, encore, OOT_AnnulerSiErreur);
  ASSERT_EQ(encore.size(), 1u);
  EXPECT_NE(P(encore[0]).Nom, P(c).Nom);
  EXPECT_LE(P(encore[0]).Nom.size(), 40u);
  EXPECT_FALSE(TransactionOuverte());
}

// A programme whose copy fails at a step leaves no copy at all (programme
// and contents rolled back) and is reported in the array result, never
// raised; the others are copied. A programme that does not exist ends the
// operation, the copies made before given back.
TEST_F(ProgrammesServices, DuplicationEchoueeAnnuleeEtSignalee) {
  const uint32_t prof = Prof("Brun");
  const uint32_t avecDoc = Programme(prof, "Avec document"), sans = Programme(prof, "Sans document");
  Contenu(avecDoc, "Premier");
  const uint32_t c = Contenu(avecDoc, "Second");
  Document(prof, "Annexe.pdf", c);
  Contenu(sans, "Seul");
  const uint32_t programmes = Racine->XiProgramme()->GetNbArticles();
  const uint32_t contenus = Racine->XiProgrammeContenu()->GetNbArticles();
  // Without the document service the copy of the linked document fails.
  Liste.SetProxy(IServiceDocumentJoint::IID, nullptr);
  TCardinalDynArray copies;
  const uint32_t tableau[] = {avecDoc, sans};
  Intf<IResultatOperationTableau> t;
  EXPECT_EQ(Issue([&] { t = Tableau(Progs->DupliquerTableau(tableau, copies, OOT_AnnulerSiErreur)); }), "");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{avecDoc});
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(Ordres(copies[0]), (TOrdres{{"Seul", 1}}));
  EXPECT_EQ(Racine->XiProgramme()->GetNbArticles(), programmes + 1);
  EXPECT_EQ(Racine->XiProgrammeContenu()->GetNbArticles(), contenus + 1);
  EXPECT_FALSE(TransactionOuverte());

  const uint32_t absent[] = {sans, 999, avecDoc};
  EXPECT_EQ(Issue([&] { Progs->DupliquerTableau(absent, copies, OOT_ContinuerSiErreur); }), "inexistant");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(P(copies[0]).NoRessource, prof);
}

// A content's copy has no name, comes last in its programme, and keeps the
// description, lessons, delay, web links and documents.
TEST_F(ProgrammesServices, DuplicationDeContenus) {
  const uint32_t prof = Prof("Rose");
  const uint32_t p = Programme(prof, "Dessin");
  const uint32_t a = Contenu(p, "Perspective");
  Contenu(p, "Couleur");
  Contenus->ModifierDescription(a, "Points de fuite");
  Contenus->ModifierNbSeance(a, 2);
  Contenus->ModifierDelai(a, 5);
  const uint32_t u = URL("https://dessin.example");
  const uint32_t urls[] = {u};
  Contenus->AjouterURLs(a, urls);
  Contenus->AjouterURLs(a, urls);  // an existing link stays one
  EXPECT_EQ(URLsDe(a), std::vector<uint32_t>{u});
  const uint32_t d = Document(prof, "Fuite.png", a);
  TCardinalDynArray copies;
  const uint32_t tableau[] = {a};
  EXPECT_FALSE(Contenus->DupliquerTableau(tableau, copies, OOT_AnnulerSiErreur));
  ASSERT_EQ(copies.size(), 1u);
  const uint32_t c = copies[0];
  EXPECT_EQ(C(c).Nom, "");
  EXPECT_EQ(C(c).NoProgramme, p);
  EXPECT_EQ(C(c).NoOrdre, 3);
  EXPECT_EQ(C(c).Description, "Points de fuite");
  EXPECT_EQ(C(c).NbSeance, 2);
  EXPECT_EQ(C(c).Delai, 5);
  EXPECT_EQ(URLsDe(c), std::vector<uint32_t>{u});
  EXPECT_EQ(DocumentsDe(c), std::vector<uint32_t>{d});
  Contenus->EnleverURLs(c, urls);
  EXPECT_TRUE(URLsDe(c).empty());
  EXPECT_EQ(Issue([&] { Contenus->EnleverURLs(999, urls); }), "inexistant");
}

// Deleting a programme takes its associated services, its contents with
// their links, then the programme; the documents stay. Each programme on
// its own: under OOT_ContinuerSiErreur a missing one is reported.
TEST_F(ProgrammesServices, SuppressionDeProgrammes) {
  const uint32_t prof = Prof("Mauve");
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "5A");
  const uint32_t p = Programme(prof, "Musique"), garde = Programme(prof, "Chant");
  const uint32_t c = Contenu(p, "Solfège");
  Contenu(garde, "Voix");
  const uint32_t urls[] = {URL("https://musique.example")};
  Contenus->AjouterURLs(c, urls);
  const uint32_t d = Document(prof, "Gammes.pdf", c);
  const uint32_t publics[] = {classe}, profs[] = {prof};
  Progs->AssocierUnService(p, publics, profs, Matiere("MUS"));
  const uint32_t tableau[] = {p, 999};
  Intf<IResultatOperationTableau> t = Tableau(Progs->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{999});
  EXPECT_FALSE(Racine->XiProgramme()->ArticleExiste(p));
  EXPECT_FALSE(Racine->XiProgrammeContenu()->ArticleExiste(c));
  EXPECT_TRUE(Liens(p).empty());
  EXPECT_EQ(Racine->XiRelationURLProgrammeContenu()->GetNbArticles(), 0u);
  EXPECT_EQ(Racine->XiRelationDocumentJoint()->GetNbArticles(), 0u);
  EXPECT_TRUE(Racine->XiDocumentJoint()->ArticleExiste(d));
  EXPECT_EQ(Ordres(garde), (TOrdres{{"Voix", 1}}));
  EXPECT_FALSE(TransactionOuverte());
}

// Called from another process, every change needs the right to change
// teachers, and a resource not protected against the current user; nothing
// changes when refused. From inside, the same calls go.
TEST_F(ProgrammesServices, DroitsDesAppelsExterieurs) {
  const uint32_t prof = Prof("Ocre");
  const uint32_t salle = SalleProtegee("Studio");
  const uint32_t p = Programme(prof, "Danse");
  const uint32_t ps = Programme(salle, "Planning");
  const uint32_t c = Contenu(p, "Pas"), cs = Contenu(ps, "Réservations");
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "4A");
  const uint32_t math = Matiere("EPS");
  const uint32_t urls[] = {URL("https://danse.example")};
  TCardinalDynArray copies;
  struct TCas {
    const char* operation;
    std::function<void(uint32_t programme, uint32_t contenu, uint32_t ressource)> appel;
  };
  const TCas cas[] = {
      {"Creer", [&](uint32_t, uint32_t, uint32_t r) { uint32_t n = 0; Progs->Creer(r, "Nouveau", n); }},
      {"ModifierNom", [&](uint32_t pr, uint32_t, uint32_t) { Progs->ModifierNom(pr, "Autre"); }},
      {"DupliquerTableau",
       [&](uint32_t pr, uint32_t, uint32_t) {
         const uint32_t t[] = {pr};
         Intf<IResultat> r = Progs->DupliquerTableau(t, copies, OOT_ContinuerSiErreur);
         if (r && r->EstErreur()) throw Exception(r->GetResultats().front()->GetMessage());
       }},
      {"AssocierUnService",
       [&](uint32_t pr, uint32_t, uint32_t r) {
         const uint32_t publics[] = {classe}, profs[] = {r};
         Progs->AssocierUnService(pr, publics, profs, math);
       }},
      {"EnleverLeServiceAssocie", [&](uint32_t pr, uint32_t, uint32_t) { Progs->EnleverLeServiceAssocie(pr); }},
      {"ModifierDescription", [&](uint32_t, uint32_t co, uint32_t) { Contenus->ModifierDescription(co, "x"); }},
      {"ModifierNoOrdre", [&](uint32_t, uint32_t co, uint32_t) { Contenus->ModifierNoOrdre(co, 4, false); }},
      {"AjouterURLs", [&](uint32_t, uint32_t co, uint32_t) { Contenus->AjouterURLs(co, urls); }},
  };
  const auto empreinte = [&] {
    return std::vector<int64_t>{Racine->XiProgramme()->GetNbArticles(), Racine->XiProgrammeContenu()->GetNbArticles(),
                                Racine->XiRelationProgrammeRessource()->GetNbArticles(),
                                Racine->XiRelationURLProgrammeContenu()->GetNbArticles(), C(c).NoOrdre, C(cs).NoOrdre};
  };
  const auto avant = empreinte();
  Refuse = true;
  for (const TCas& k : cas) {
    SCOPED_TRACE(k.operation);
    TGardeAppelExterieur garde(k.operation);
    EXPECT_EQ(Issue([&] { k.appel(p, c, prof); }), "Droits insuffisants");
  }
  Refuse = false;
  for (const TCas& k : cas) {
    SCOPED_TRACE(k.operation);
    TGardeAppelExterieur garde(k.operation);
    EXPECT_EQ(Issue([&] { k.appel(ps, cs, salle); }), "Article protégé");
  }
  EXPECT_EQ(empreinte(), avant);
  EXPECT_EQ(P(p).Nom, "Danse");
  EXPECT_EQ(C(c).Description, "");
  // The deletions, refused element by element.
  {
    TGardeAppelExterieur garde("SupprimerTableau");
    const uint32_t t[] = {ps};
    Intf<IResultatOperationTableau> r = Tableau(Progs->SupprimerTableau(t, OOT_ContinuerSiErreur));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetNumerosEnEchec(), std::vector<uint32_t>{ps});
  }
  EXPECT_TRUE(Racine->XiProgramme()->ArticleExiste(ps));
  // From inside, on the protected room's programme too.
  for (const TCas& k : cas) {
    SCOPED_TRACE(k.operation);
    EXPECT_EQ(Issue([&] { k.appel(ps, cs, salle); }), "");
  }
  EXPECT_EQ(C(cs).NoOrdre, 4);
}

}  // namespace kc::essai_programmes_services
