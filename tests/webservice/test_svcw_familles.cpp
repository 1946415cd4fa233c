// The families and rubrics interface over a published base whose family and
// rubric services record every call and apply it to the base as the data
// server's broadcast would, or refuse it on demand. Every kind of element
// that carries rubrics has one record.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/Familles.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresConfiguration.h"
#include "model/PeriodesNotation.h"
#include "model/Ressources.h"
#include "model/services/Famille_idl.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "webservice/ChaineComposee.h"
#include "webservice/RacineSvcW.h"
#include "webservice/operations/SvcWFamilles.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_familles {

using namespace kc;
using essai_traitements::MessageLeve;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

// Ending that the expected messages carry when a request is refused as by the server. It starts
// with a line break, so it is joined straight onto the first sentence. Deletion messages do not
// carry it, while the protected-name messages do although no service is called for them.
constexpr const char* kRejet = "\r\nOpération rejetée par le serveur.";
using GF = TypeGenreFamilles;
using VC = std::vector<uint32_t>;
using S = TSvcWFamilles;
// The key is wrapped without any lookup, so a test can name a record that does not exist. For a
// record that does exist, KF and KR start from its record number instead.
TKcSvcWCleFamille CF(uint32_t cle) { return TKcSvcWCleFamille{cle}; }
TKcSvcWCleRubrique CR(uint32_t cle) { return TKcSvcWCleRubrique{cle}; }

// A message template with %0:d and %1:d (or %0:s, %1:s) filled in.
std::string Remplir(std::string modele, const std::string& a0, const std::string& a1) {
  // Each marker is searched by its first three characters and one more is replaced with it, the
  // type letter, so d and s are treated alike. With "12" for the first value, "clé %0:d à" loses
  // the four characters "%0:d" and becomes "clé 12 à". Only the first occurrence of a marker is
  // filled, and a template without it is left as it is.
  for (const auto& [marque, valeur] : {std::pair{std::string("%0:"), a0}, std::pair{std::string("%1:"), a1}}) {
    const size_t p = modele.find(marque);
    if (p != std::string::npos) modele.replace(p, marque.size() + 1, valeur);
  }
  return modele;
}

// Fixture that gives the interface two recording services whose behaviours write to the same base
// the interface reads, so a test can call an operation and then check its effect. Two kinds of
// number circulate: the record number, which the tables and the service arguments use, and the
// key, which the interface takes and returns. Mixing them up compiles whenever both are plain
// integers, so go through KF, KR, TF and TR.
class TFamillesSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The base class comes first because the behaviours below dereference Racine. They capture the
  // fixture itself, so a refusal that a test adds later is seen at the next call.
  void SetUp() override {
    RacineAvecServices::SetUp();
    DefinirRacineSvcW(nullptr);
    ServiceFamilles = &Inscrire<IServiceFamille>();
    ServiceRubriques = &Inscrire<IServiceSousFamille>();
    // The refusal is tested before anything is written, so a refused creation leaves the base
    // unchanged and the created number unset. Otherwise the number of the new record goes back
    // through the ANumeroCree argument of the call.
    ServiceFamilles->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refus.count("CreerFamille")) throw Exception("Refusé");
      a.Valeur<uint32_t>("ANumeroCree") = Famille(a.Valeur<std::string>("ANom"), a.Valeur<TypeGenresFamilles>("AGenres"));
    };
    ServiceRubriques->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refus.count("CreerRubrique")) throw Exception("Refusé");
      a.Valeur<uint32_t>("ANumeroCree") = Rubrique(a.Valeur<uint32_t>("ANumeroFamille"), a.Valeur<std::string>("ANom"));
    };
    // The whole record is read, only its name is changed, and it is written back. Building a fresh
    // record here would lose the genres of the family, or the owning family in the case of a
    // rubric.
    ServiceFamilles->Comportements["ModifierNom"] = [this](const TAppel& a) {
      if (Refus.count("ModifierNom")) throw Exception("Refusé");
      TypeFamille f;
      Racine->XiFamille()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroFamille"), f);
      f.Nom = a.Valeur<std::string>("ANom");
      Racine->XiFamille()->Modifier(a.Valeur<uint32_t>("ANumeroFamille"), f);
    };
    ServiceRubriques->Comportements["ModifierNom"] = [this](const TAppel& a) {
      if (Refus.count("ModifierNom")) throw Exception("Refusé");
      TypeSousFamille r;
      Racine->XiSousFamille()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroSousFamille"), r);
      r.Nom = a.Valeur<std::string>("ANom");
      Racine->XiSousFamille()->Modifier(a.Valeur<uint32_t>("ANumeroSousFamille"), r);
    };
    // Makes the deletion behaviour of one table, so that families and rubrics share the same
    // rules. A refusal is thrown before the inner deletion runs: nothing is deleted, and Supprimes
    // gets no entry for that call. NonSupprimables is filled by the tests after this point and
    // still takes effect.
    auto supprimer = [this](TXiClientServeur_& table, const char* tableau) {
      auto suppression = essai_traitements::SuppressionTableau(table, tableau, Supprimes, NonSupprimables);
      return [this, suppression](const TAppel& a) {
        if (Refus.count("Supprimer")) throw Exception("Refusé");
        suppression(a);
      };
    };
    ServiceFamilles->Comportements["SupprimerTableau"] = supprimer(*Racine->XiFamille(), "ATableauFamilles");
    ServiceRubriques->Comportements["SupprimerTableau"] = supprimer(*Racine->XiSousFamille(), "ATableauSousFamilles");
    ServiceFamilles->Comportements["AjouterSousFamilleAElement"] = [this](const TAppel& a) {
      // The genre is noted before the refusal test, so refused calls are counted in GenresRecus
      // too.
      GenresRecus.push_back(a.Valeur<GF>("AGenreFamille"));
      if (Refus.count("Ajouter")) throw Exception("Refusé");
      const uint32_t rubrique = a.Valeur<uint32_t>("ANumeroSousFamille");
      TypeRelationFamille r;
      r.NumeroElement = a.Valeur<uint32_t>("ANumeroArticle");
      r.GenreFamille = a.Valeur<GF>("AGenreFamille");
      // The call gives no family. It is taken from the rubric's own record, which keeps the
      // relation consistent with the rubric it names. Donnees is dereferenced at once, so the
      // rubric must exist.
      r.NumeroFamille = Racine->XiSousFamille()->Donnees(rubrique)->NumeroFamille;
      r.NumeroSousFamille = rubrique;
      a.Valeur<uint32_t>("ANumeroCree") = Racine->XiRelationFamille()->Creer(r);
    };
    ServiceFamilles->Comportements["EnleverSousFamilleAElement"] = [this](const TAppel& a) {
      GenresRecus.push_back(a.Valeur<GF>("AGenreFamille"));
      if (Refus.count("Enlever")) throw Exception("Refusé");
      const uint32_t rubrique = a.Valeur<uint32_t>("ANumeroSousFamille");
      // The relation to remove is found by filling the same four fields that the addition stored,
      // the genre among them. Leaving one out would make the search miss the record or hit another
      // one.
      TypeRelationFamille r;
      r.NumeroElement = a.Valeur<uint32_t>("ANumeroArticle");
      r.GenreFamille = a.Valeur<GF>("AGenreFamille");
      r.NumeroFamille = Racine->XiSousFamille()->Donnees(rubrique)->NumeroFamille;
      r.NumeroSousFamille = rubrique;
      const uint32_t n = Racine->XiRelationFamille()->FIndexElementFamilleGenreSousFamille->ChercherNumero(r);
      // A search that returns 0 found no relation. The removal is then skipped and the call
      // succeeds, which is what lets a test remove a rubric the element does not carry.
      if (n != 0) Racine->XiRelationFamille()->Supprimer(n);
    };
    Svc = std::make_unique<TSvcWFamilles>();
  }
  // Undoes SetUp in reverse: the interface goes before the base class takes down the base it works
  // on.
  void TearDown() override {
    Svc.reset();
    DefinirRacineSvcW(nullptr);
    RacineAvecServices::TearDown();
  }

  // Writes straight to the table without passing through a service, so records prepared by a test
  // never count as calls. The name and genres are set after the initialisation so that it cannot
  // overwrite them. Returns the record number, not the key.
  uint32_t Famille(const std::string& nom, TypeGenresFamilles genres) {
    TypeFamille f;
    Racine->XiFamille()->InitialiserArticle(f);
    f.Nom = nom;
    f.Genres = genres;
    return Racine->XiFamille()->Creer(f);
  }
  // Lets a test list the genres in braces. The set is built here and handed to the other overload,
  // which the creation behaviour uses directly because it already receives a set.
  uint32_t Famille(const std::string& nom, std::initializer_list<GF> genres) {
    TypeGenresFamilles g;
    for (GF x : genres) g.Inclure(x);
    return Famille(nom, g);
  }
  // The owning family is given by its record number, and the result is the rubric's record number.
  uint32_t Rubrique(uint32_t famille, const std::string& nom) {
    TypeSousFamille r{0, famille, nom};
    return Racine->XiSousFamille()->Creer(r);
  }
  TKcSvcWCleFamille KF(uint32_t n) { return CF(Racine->XiFamille()->IdentDeNumero(n)); }
  TKcSvcWCleRubrique KR(uint32_t n) { return CR(Racine->XiSousFamille()->IdentDeNumero(n)); }
  // The key as text, for building expected messages: the interface names records by key, never by
  // record number, in the messages checked here.
  std::string TF(uint32_t n) { return std::to_string(Racine->XiFamille()->IdentDeNumero(n)); }
  std::string TR(uint32_t n) { return std::to_string(Racine->XiSousFamille()->IdentDeNumero(n)); }
  // Total for both services since the start of the test, or since a test last cleared the lists.
  // Zero therefore proves that no request left the interface.
  size_t Appels() const { return ServiceFamilles->Appels.size() + ServiceRubriques->Appels.size(); }
  S& F() { return *Svc; }

  TServiceEnregistreur *ServiceFamilles = nullptr, *ServiceRubriques = nullptr;
  // Words for the operations to refuse, looked up at each call. "ModifierNom" and "Supprimer" act
  // on both services at once, while the two creations have separate words. A word stays in force
  // until the test removes it.
  std::set<std::string> Refus;
  // Record numbers that the deletion behaviours must keep. The families' and the rubrics'
  // behaviours share this one set, so a test that passes from one table to the other has to give
  // it new contents.
  std::set<uint32_t> NonSupprimables;
  // One entry per deletion call that was not refused, holding the record numbers as received,
  // including those that were then kept.
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<GF> GenresRecus;
  std::unique_ptr<TSvcWFamilles> Svc;
};

// ---------------------------------------------------------------------------
// Label checks

TEST_F(TFamillesSvcW, LabelChecksComeBeforeAnyCall) {
  const uint32_t f = Famille("Niveau", {GF::GF_Salles, GF::GF_Matieres});
  const uint32_t r = Rubrique(f, "Bas");
  // 30 UTF-16 units: "é" counts one, the G clef (U+1D11E) two.
  const std::string l30 = std::string(26, 'a') + "é" + "\xF0\x9D\x84\x9E" + "z";
  const std::string l31 = l30 + "z";
  const std::string vf = "Le libellé d'une famille ne doit pas être vide.";
  const std::string ef = "Le libellé d'une famille ne doit pas commencer ni finir par un espace.";
  const std::string lf = "Le libellé d'une famille ne doit pas dépasser 30 caractères.";
  const std::string vr = "Le libellé d'une rubrique de famille ne doit pas être vide.";
  const std::string er = "Le libellé d'une rubrique de famille ne doit pas commencer ni finir par un espace.";
  const std::string lr = "Le libellé d'une rubrique de famille ne doit pas dépasser 30 caractères.";
  using Op = std::function<void(S&, const std::string&)>;
  // All six operations are brought to one signature so that the table can mix them. Those that
  // need a key work it out when they run, from the records made above.
  const Op creerF = [](S& s, const std::string& l) { s.CreerFamilleDuGenreSalle(l); };
  const Op accederF = [](S& s, const std::string& l) { s.AccederFamilleDeMatiereParLibelle(l); };
  const Op renommerF = [&](S& s, const std::string& l) { s.ModifierLibelleFamille(KF(f), l); };
  const Op creerR = [&](S& s, const std::string& l) { s.CreerRubriqueDeFamille(KF(f), l); };
  const Op accederR = [&](S& s, const std::string& l) { s.AccederRubriqueDeLaFamilleParLibelle(KF(f), l); };
  const Op renommerR = [&](S& s, const std::string& l) { s.ModifierLibelleRubrique(KR(r), l); };
  struct Cas {
    const char* nom;
    Op op;
    std::string libelle, attendu;
  };
  // The blank cases cover a space, a tab and a line feed, at the front and at the back. All of
  // them must give the message about a space, so the check concerns white space in general.
  const Cas cas[] = {
      {"creer famille vide", creerF, "", vf},
      {"creer famille blanc devant", creerF, " Bâtiment", ef},
      {"creer famille tab derriere", creerF, "Bâtiment\t", ef},
      {"creer famille 31", creerF, l31, lf},
      {"acceder famille vide", accederF, "", vf},
      {"acceder famille 31", accederF, l31, lf},
      {"renommer famille blanc", renommerF, "Niveau ", ef},
      {"renommer famille 31", renommerF, l31, lf},
      {"creer rubrique vide", creerR, "", vr},
      {"creer rubrique blanc", creerR, "\nHaut", er},
      {"creer rubrique 31", creerR, l31, lr},
      {"acceder rubrique blanc", accederR, " Bas", er},
      {"acceder rubrique 31", accederR, l31, lr},
      {"renommer rubrique vide", renommerR, "", vr},
      {"renommer rubrique 31", renommerR, l31, lr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(MessageLeve([&] { c.op(F(), c.libelle); }), c.attendu);
  }
  // Fifteen refused labels and not one request: the label is judged entirely before the services
  // are reached, for creation, access and renaming alike.
  EXPECT_EQ(Appels(), 0u);

  // At the limit every check passes and the service is called.
  EXPECT_NE(static_cast<uint32_t>(F().CreerFamilleDuGenreSalle(l30)), 0u);
  EXPECT_NE(static_cast<uint32_t>(F().CreerRubriqueDeFamille(KF(f), l30)), 0u);
  // The two bytes dropped are two plain letters "a", so no accented character is cut. One "é"
  // replaces them, which gives 29 units, and the label differs from "Bas", so the renaming is
  // really sent.
  F().ModifierLibelleRubrique(KR(r), "é" + l30.substr(2));
  EXPECT_EQ(Racine->XiSousFamille()->Donnees(r)->Nom, "é" + l30.substr(2));
  EXPECT_EQ(ServiceFamilles->Appels, std::vector<std::string>{"Creer"});
  EXPECT_EQ(ServiceRubriques->Appels, (std::vector<std::string>{"Creer", "ModifierNom"}));
}

TEST_F(TFamillesSvcW, ProtectedFamilyAndRubricsRefuseBeforeTheLabelCheck) {
  // The labels matter here: with the mode on, this family and its rubric "T1" are refused, while
  // "Autre", in the same family, is not.
  const uint32_t cfa = Famille("CFA", {GF::GF_Matieres});
  const uint32_t t1 = Rubrique(cfa, "T1");
  const uint32_t autre = Rubrique(cfa, "Autre");
  // Mode off: nothing is protected, the label check answers.
  EXPECT_EQ(MessageLeve([&] { F().ModifierLibelleFamille(KF(cfa), ""); }),
            "Le libellé d'une famille ne doit pas être vide.");
  Racine->ParametresConfiguration()->SetCFAActive(true);
  // The label is empty on purpose. It would fail the label check as well, so receiving the
  // protection message shows which of the two checks runs first. The leading space in the rubric
  // case below serves the same purpose.
  EXPECT_EQ(MessageLeve([&] { F().ModifierLibelleFamille(KF(cfa), ""); }),
            std::string("Le nom de cette famille n'est pas modifiable") + kRejet);
  EXPECT_EQ(MessageLeve([&] { F().ModifierLibelleRubrique(KR(t1), " x"); }),
            std::string("Cette rubrique n'est pas modifiable") + kRejet);
  EXPECT_EQ(Appels(), 0u);
  // Another rubric of the family stays modifiable.
  F().ModifierLibelleRubrique(KR(autre), "Autre2");
  EXPECT_EQ(Racine->XiSousFamille()->Donnees(autre)->Nom, "Autre2");
}

// ---------------------------------------------------------------------------
// Genres: counts, lists, creation and access by label

TEST_F(TFamillesSvcW, EachGenreWordCountsListsCreatesAndFinds) {
  // Pointers to the four operations of one genre, so the same checks run on every row. The genre
  // word is held twice because creation and access messages do not always spell it alike: the row
  // for modules has "Module" for the one and "module" for the other.
  struct Genre {
    GF genre;
    uint32_t (S::*nombre)();
    TKcSvcWTableauClesFamilles (S::*toutes)();
    TKcSvcWCleFamille (S::*creer)(const std::string&);
    TKcSvcWCleFamille (S::*acceder)(const std::string&);
    std::string motCreation, motAcces;
  };
  // The order of the rows is used below: each turn looks for the family that the previous row
  // created. A row may be added anywhere, provided its genre is not already listed, since the
  // expected counts allow one creation per genre.
  const Genre genres[] = {
      {GF::GF_Matieres, &S::NombreFamillesDuGenreMatiere, &S::ToutesLesFamillesDuGenreMatiere,
       &S::CreerFamilleDuGenreMatiere, &S::AccederFamilleDeMatiereParLibelle, "matière", "matière"},
      {GF::GF_Professeurs, &S::NombreFamillesDuGenreEnseignant, &S::ToutesLesFamillesDuGenreEnseignant,
       &S::CreerFamilleDuGenreEnseignant, &S::AccederFamilleDEnseignantParLibelle, "enseignant", "enseignant"},
      {GF::GF_Classes, &S::NombreFamillesDuGenrePromotion, &S::ToutesLesFamillesDuGenrePromotion,
       &S::CreerFamilleDuGenrePromotion, &S::AccederFamilleDePromotionParLibelle, "promotion", "promotion"},
      {GF::GF_Eleves, &S::NombreFamillesDuGenreEtudiant, &S::ToutesLesFamillesDuGenreEtudiant,
       &S::CreerFamilleDuGenreEtudiant, &S::AccederFamilleDEtudiantParLibelle, "étudiant", "étudiant"},
      {GF::GF_Salles, &S::NombreFamillesDuGenreSalle, &S::ToutesLesFamillesDuGenreSalle,
       &S::CreerFamilleDuGenreSalle, &S::AccederFamilleDeSalleParLibelle, "salle", "salle"},
      {GF::GF_Cursus, &S::NombreFamillesDuGenreCursus, &S::ToutesLesFamillesDuGenreCursus,
       &S::CreerFamilleDuGenreCursus, &S::AccederFamilleDeCursusParLibelle, "cursus", "cursus"},
      {GF::GF_Modules, &S::NombreFamillesDuGenreModule, &S::ToutesLesFamillesDuGenreModule,
       &S::CreerFamilleDuGenreModule, &S::AccederFamilleDeModuleParLibelle, "Module", "module"},
      {GF::GF_Cours, &S::NombreFamillesDuGenreCours, &S::ToutesLesFamillesDuGenreCours,
       &S::CreerFamilleDuGenreCours, &S::AccederFamilleDeCoursParLibelle, "cours", "cours"},
      {GF::GF_Entreprises, &S::NombreFamillesDuGenreEntreprise, &S::ToutesLesFamillesDuGenreEntreprise,
       &S::CreerFamilleDuGenreEntreprise, &S::AccederFamilleDEntrepriseParLibelle, "entreprise", "entreprise"},
      {GF::GF_MaitresDeStage, &S::NombreFamillesDuGenreMaitreStage, &S::ToutesLesFamillesDuGenreMaitreStage,
       &S::CreerFamilleDuGenreMaitreStage, &S::AccederFamilleDeMaitreStageParLibelle, "maitrestage", "maitrestage"},
      {GF::GF_PeriodesNotation, &S::NombreFamillesDuGenrePeriodeNotation,
       &S::ToutesLesFamillesDuGenrePeriodeNotation, &S::CreerFamilleDuGenrePeriodeNotation,
       &S::AccederFamilleDePeriodeNotationParLibelle, "Périodes de notation", "Périodes de notation"},
  };
  // One family serves subjects and rooms; a family of display panels serves
  // no genre of the interface.
  const uint32_t mixte = Famille("Mixte", {GF::GF_Matieres, GF::GF_Salles});
  Famille("Panneaux", {GF::GF_PanneauLumineux});
  int i = 0;
  for (const Genre& g : genres) {
    SCOPED_TRACE(g.motAcces);
    const std::string libelle = "Famille " + std::to_string(++i);
    const TKcSvcWCleFamille cle = (F().*g.creer)(libelle);
    // The operation returns a key, which is turned back into a record number to read the record.
    // Zero means that no record has this key, and the test stops there because the next lines
    // dereference the record.
    const uint32_t n = Racine->XiFamille()->NumeroDeIdent(static_cast<uint32_t>(cle));
    ASSERT_NE(n, 0u);
    TypeGenresFamilles seul;
    seul.Inclure(g.genre);
    // The sets are compared whole, so a family created with an extra genre would fail as well as
    // one without the right genre.
    EXPECT_EQ(Racine->XiFamille()->Donnees(n)->Genres, seul);
    const bool avecMixte = g.genre == GF::GF_Matieres || g.genre == GF::GF_Salles;
    EXPECT_EQ((F().*g.nombre)(), avecMixte ? 2u : 1u);
    // The mixed family comes first although "Mixte" sorts after "Famille 1": the list does not
    // follow the labels, and this family is the older record.
    const TKcSvcWTableauClesFamilles attendues =
        avecMixte ? TKcSvcWTableauClesFamilles{KF(mixte), cle} : TKcSvcWTableauClesFamilles{cle};
    EXPECT_EQ((F().*g.toutes)(), attendues);
    // Access by label, whatever the case.
    EXPECT_EQ((F().*g.acceder)("FAMILLE " + std::to_string(i)), cle);
    // The family of the previous genre word does not serve this one.
    const std::string autre = i == 1 ? "Panneaux" : "Famille " + std::to_string(i - 1);
    EXPECT_EQ(MessageLeve([&] { (F().*g.acceder)(autre); }),
              "Aucune famille du genre \"" + g.motAcces + "\" n'a pour libellé \"" + autre + "\".");
    EXPECT_EQ(MessageLeve([&] { (F().*g.acceder)("Inconnue"); }),
              "Aucune famille du genre \"" + g.motAcces + "\" n'a pour libellé \"Inconnue\".");
    Refus.insert("CreerFamille");
    EXPECT_EQ(MessageLeve([&] { (F().*g.creer)("Refusée"); }),
              "Impossible de créer la famille de genre \"" + g.motCreation + "\" de libellé \"Refusée\"." + kRejet);
    // Needed before the next turn, whose own creation would otherwise be refused.
    Refus.clear();
  }
  EXPECT_EQ(F().AccederFamilleDeSalleParLibelle("mixte"), KF(mixte));
}

// ---------------------------------------------------------------------------
// Validity, rubrics of a family, creation of rubrics, labels

TEST_F(TFamillesSvcW, ValidityRubricsOfAFamilyAndLabels) {
  const uint32_t f = Famille("Niveau", {GF::GF_Salles});
  const uint32_t vide = Famille("Vide", {GF::GF_Salles});
  const uint32_t haut = Rubrique(f, "haut");
  const uint32_t bas = Rubrique(f, "Bas");
  EXPECT_FALSE(F().CleFamilleEstValide(CF(987654)));
  EXPECT_FALSE(F().CleFamilleEstValide(CF(0)));
  EXPECT_TRUE(F().CleFamilleEstValide(KF(f)));
  // Filtering keeps the given order and the duplicates: the valid key passed twice comes back
  // twice.
  EXPECT_EQ(F().ClesFamillesValidesTableauDeFamilles({KF(f), CF(987654), KF(f)}), (TKcSvcWTableauClesFamilles{KF(f), KF(f)}));
  EXPECT_EQ(F().ClesFamillesInvalidesTableauDeFamilles({KF(f), CF(987654), CF(0)}), (TKcSvcWTableauClesFamilles{CF(987654), CF(0)}));
  EXPECT_TRUE(F().CleRubriqueEstValide(KR(bas)));
  EXPECT_EQ(F().ClesRubriquesInvalidesTableauDeRubriques({KR(bas), CR(5555555)}),
            TKcSvcWTableauClesRubriques{CR(5555555)});

  // The family's rubrics by label, case ignored.
  EXPECT_EQ(F().NombreRubriquesDeLaFamille(KF(f)), 2u);
  // "haut" was created first, so a list in record order would come out the other way round.
  EXPECT_EQ(F().ToutesLesRubriquesDeLaFamille(KF(f)), (TKcSvcWTableauClesRubriques{KR(bas), KR(haut)}));
  EXPECT_EQ(F().NombreRubriquesDeLaFamille(KF(vide)), 0u);
  EXPECT_TRUE(F().ToutesLesRubriquesDeLaFamille(KF(vide)).empty());
  EXPECT_EQ(F().AccederRubriqueDeLaFamilleParLibelle(KF(f), "HAUT"), KR(haut));
  // The label exists in the other family, which shows that the search is confined to the family
  // given.
  EXPECT_EQ(MessageLeve([&] { F().AccederRubriqueDeLaFamilleParLibelle(KF(vide), "Haut"); }),
            "Aucune rubrique de la famille de clé \"" + TF(vide) + "\" n'a pour libellé \"Haut\".");

  // Creation of a rubric: an unknown family gives the creation message.
  EXPECT_EQ(MessageLeve([&] { F().CreerRubriqueDeFamille(CF(55555), "Milieu"); }),
            std::string("Impossible de créer la rubrique de libellé \"Milieu\" pour la famille de clé \"55555\".") +
                kRejet);
  EXPECT_EQ(Appels(), 0u);
  const TKcSvcWCleRubrique milieu = F().CreerRubriqueDeFamille(KF(f), "Milieu");
  EXPECT_EQ(F().LibelleRubrique(milieu), "Milieu");
  Refus.insert("CreerRubrique");
  EXPECT_EQ(MessageLeve([&] { F().CreerRubriqueDeFamille(KF(f), "Autre"); }),
            "Impossible de créer la rubrique de libellé \"Autre\" pour la famille de clé \"" + TF(f) + "\"." + kRejet);
  Refus.clear();

  // Labels: one per key, in order; unknown keys named together.
  EXPECT_TRUE(F().LibellesTableauDeFamilles({}).empty());
  // A key given twice gets its label twice, so the result can be matched with the keys by
  // position.
  EXPECT_EQ(F().LibellesTableauDeFamilles({KF(vide), KF(f), KF(vide)}),
            (TKcSvcWTableauChaines{"Vide", "Niveau", "Vide"}));
  EXPECT_EQ(MessageLeve([&] { F().LibellesTableauDeFamilles({CF(424242)}); }),
            "La clé de famille 424242 n'est pas valide.");
  // The valid key between the two unknown ones is left out of the message, which also changes to
  // the plural form. One wrong key is enough for no label to be returned at all.
  EXPECT_EQ(MessageLeve([&] { F().LibellesTableauDeRubriques({CR(1111), KR(bas), CR(2222)}); }),
            "Les clés de rubriques 1111 et 2222 ne sont pas valides.");
  EXPECT_EQ(F().LibelleFamille(KF(f)), "Niveau");

  // Renaming: the same label, case included, calls nothing.
  ServiceFamilles->Appels.clear();
  ServiceRubriques->Appels.clear();
  F().ModifierLibelleFamille(KF(f), "Niveau");
  F().ModifierLibelleRubrique(KR(bas), "Bas");
  EXPECT_EQ(Appels(), 0u);
  // A change of case alone is a real change and must reach the service. Comparing the labels
  // without regard to case would wrongly skip it.
  F().ModifierLibelleFamille(KF(f), "NIVEAU");
  EXPECT_EQ(ServiceFamilles->Appels, std::vector<std::string>{"ModifierNom"});
  EXPECT_EQ(F().LibelleFamille(KF(f)), "NIVEAU");
  Refus.insert("ModifierNom");
  EXPECT_EQ(MessageLeve([&] { F().ModifierLibelleFamille(KF(f), "Étage"); }),
            "Impossible de modifier le libellé de la famille de clé " + TF(f) + "." + kRejet);
  EXPECT_EQ(MessageLeve([&] { F().ModifierLibelleRubrique(KR(bas), "Sol"); }),
            "Impossible de modifier le libellé de la rubrique de clé " + TR(bas) + "." + kRejet);
  // The refusal is still in force, yet the invalid-key message comes out, so the key is checked
  // before the service is called.
  EXPECT_EQ(MessageLeve([&] { F().ModifierLibelleFamille(CF(31337), "Étage"); }),
            "La clé de famille 31337 n'est pas valide.");
}

// ---------------------------------------------------------------------------
// Deletion

TEST_F(TFamillesSvcW, DeletionNamesWhatTheServiceKept) {
  const uint32_t f1 = Famille("Un", {GF::GF_Salles}), f2 = Famille("Deux", {GF::GF_Salles});
  const uint32_t f3 = Famille("Trois", {GF::GF_Salles}), f4 = Famille("Quatre", {GF::GF_Salles});
  NonSupprimables = {f2, f4};
  // The two families that could go are deleted even though the operation ends with an error. The
  // message names only those that remain, in the order given.
  EXPECT_EQ(MessageLeve([&] { F().SupprimerTableauDeFamilles({KF(f1), KF(f2), KF(f3), KF(f4)}); }),
            "Impossible de supprimer les familles de clés " + TF(f2) + " et " + TF(f4) + ".");
  // The four families travel in a single call, as record numbers, and the interface does not try
  // to guess beforehand which ones will be kept.
  EXPECT_EQ(Supprimes, (std::vector<VC>{{f1, f2, f3, f4}}));
  EXPECT_FALSE(Racine->XiFamille()->ArticleExiste(f1));
  EXPECT_FALSE(Racine->XiFamille()->ArticleExiste(f3));
  EXPECT_TRUE(Racine->XiFamille()->ArticleExiste(f2));
  // An unknown key: nothing is called.
  EXPECT_EQ(MessageLeve([&] { F().SupprimerTableauDeFamilles({KF(f2), CF(8888)}); }),
            "La clé de famille 8888 n'est pas valide.");
  EXPECT_EQ(Supprimes.size(), 1u);
  EXPECT_EQ(MessageLeve([&] { F().SupprimerFamille(KF(f4)); }), "Impossible de supprimer la famille de clé " + TF(f4) + ".");

  // Rubrics likewise.
  const uint32_t r1 = Rubrique(f2, "a"), r2 = Rubrique(f2, "b"), r3 = Rubrique(f2, "c"), r4 = Rubrique(f2, "d");
  // The set held family numbers until now and is replaced, because the rubrics' behaviour reads
  // the same one. Three kept rubrics also show the punctuation: a comma between the first two,
  // then "et" before the last.
  NonSupprimables = {r1, r2, r4};
  EXPECT_EQ(MessageLeve([&] { F().SupprimerTableauDeRubriques({KR(r1), KR(r2), KR(r3), KR(r4)}); }),
            "Impossible de supprimer les rubriques de clés " + TR(r1) + ", " + TR(r2) + " et " + TR(r4) + ".");
  EXPECT_FALSE(Racine->XiSousFamille()->ArticleExiste(r3));
  NonSupprimables.clear();
  F().SupprimerRubrique(KR(r4));
  EXPECT_FALSE(Racine->XiSousFamille()->ArticleExiste(r4));
}

// A service that refuses the whole call names nothing: the given records
// that are still there are named, never a silent success.
TEST_F(TFamillesSvcW, DeletionRefusedWholeIsNotASuccess) {
  const uint32_t f1 = Famille("Un", {GF::GF_Salles}), f2 = Famille("Deux", {GF::GF_Salles});
  const uint32_t r = Rubrique(f1, "a");
  Refus.insert("Supprimer");
  // One family is given twice and named once, at its first place. The names follow the given
  // order, not the order of the keys: f2 comes before f1 although it was created after it.
  EXPECT_EQ(MessageLeve([&] { F().SupprimerTableauDeFamilles({KF(f2), KF(f1), KF(f2)}); }),
            "Impossible de supprimer les familles de clés " + TF(f2) + " et " + TF(f1) + ".");
  EXPECT_EQ(MessageLeve([&] { F().SupprimerRubrique(KR(r)); }), "Impossible de supprimer la rubrique de clé " + TR(r) + ".");
  EXPECT_TRUE(Racine->XiFamille()->ArticleExiste(f1));
  EXPECT_TRUE(Racine->XiSousFamille()->ArticleExiste(r));
}

// ---------------------------------------------------------------------------
// Sorts

TEST_F(TFamillesSvcW, SortsByKeyAndLabel) {
  // The creation order is beta, Alpha, Gamma, which differs from the order of the labels, so the
  // two sorts below cannot give the same result by accident.
  const uint32_t b = Famille("beta", {GF::GF_Salles}), a = Famille("Alpha", {GF::GF_Cours});
  const uint32_t c = Famille("Gamma", {GF::GF_Salles});
  // Comparing bytes would put "Gamma" before "beta", since capitals come first, so the expected
  // order requires that case be ignored. The duplicate is kept.
  EXPECT_EQ(F().TrierTableauDeFamillesParLibelle({KF(c), KF(b), KF(a), KF(b)}),
            (TKcSvcWTableauClesFamilles{KF(a), KF(b), KF(b), KF(c)}));
  EXPECT_EQ(F().TrierTableauDeFamillesParCle({KF(c), KF(a), KF(b)}), (TKcSvcWTableauClesFamilles{KF(b), KF(a), KF(c)}));
  EXPECT_EQ(MessageLeve([&] { F().TrierTableauDeFamillesParCle({KF(c), CF(0)}); }), "La clé de famille 0 n'est pas valide.");
  // Rubrics come grouped by their family's record number, then by label.
  const uint32_t cz = Rubrique(c, "z"), ba = Rubrique(b, "y"), ca = Rubrique(c, "A"), bb = Rubrique(b, "X");
  EXPECT_EQ(F().TrierTableauDeRubriquesParLibelle({KR(cz), KR(ba), KR(ca), KR(bb)}),
            (TKcSvcWTableauClesRubriques{KR(bb), KR(ba), KR(ca), KR(cz)}));
  EXPECT_EQ(F().TrierTableauDeRubriquesParCle({KR(bb), KR(cz), KR(ba)}),
            (TKcSvcWTableauClesRubriques{KR(cz), KR(ba), KR(bb)}));
}

// ---------------------------------------------------------------------------
// Rubrics of elements

TEST_F(TFamillesSvcW, RubricsOfEveryKindOfElement) {
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
  // Initialises and creates a record that needs nothing more, and returns its record number. The
  // course and the supervisor are written out separately because they need fields set between the
  // initialisation and the creation.
  auto creer = [](auto* table, auto record) {
    table->InitialiserArticle(record);
    return table->Creer(record);
  };
  const uint32_t matiere = creer(Racine->XiMatiere(), TypeMatiere{});
  const uint32_t enseignant = essai_placement::CreerRessource(*Racine, TypeGenreRessource::Professeur, "Durand");
  const uint32_t promotion = essai_placement::CreerRessource(*Racine, TypeGenreRessource::Classe, "L1");
  const uint32_t salle = essai_placement::CreerRessource(*Racine, TypeGenreRessource::Salle, "A101");
  const uint32_t eleve = creer(Racine->XiEleve(), TypeEleve{});
  const uint32_t cursus = creer(Racine->XiCursus(), TypeCursus{});
  const uint32_t module = creer(Racine->XiModule(), TypeModule{});
  TypeCours cours{};
  Racine->XiCours()->InitialiserArticle(cours);
  essai_placement::NommerReferencesCours(refs, cours);
  const uint32_t nCours = Racine->XiCours()->Creer(cours);
  const uint32_t entreprise = creer(Racine->XiEntreprise(), TypeEntreprise{});
  TypeMaitreDeStage m{};
  Racine->XiMaitreDeStage()->InitialiserArticle(m);
  m.NumeroEntreprise = entreprise;  // a supervisor belongs to a company
  const uint32_t maitre = Racine->XiMaitreDeStage()->Creer(m);
  const uint32_t calendrier = creer(Racine->XiCalendrierNotation(), TypeCalendrierNotation{});
  const uint32_t periode = creer(Racine->XiPeriodeNotation(), TypePeriodeNotation{});

  using Lire = std::function<TKcSvcWTableauClesRubriques(S&, uint32_t, uint32_t)>;
  using Changer = std::function<void(S&, uint32_t, uint32_t)>;
  // One row per kind of element. The operations are held as functions over plain numbers because
  // each kind has its own key type, which would otherwise prevent a common table.
  struct Genre {
    const char* nom;
    uint32_t cle;
    GF genre;
    Lire lire;
    Changer ajouter, enlever;
    // Messages are compared character for character. Some templates end with a space after the
    // full stop and others do not, and the line break of kRejet follows directly, so these endings
    // must not be evened out.
    std::string ajout, retrait;
    // The invalid-key message of an unknown element key 777777.
    TypeChaineComposee (*invalide)();
    // Which key is reported when an addition is given an unknown rubric and an unknown element:
    // true for the rubric, false for the element. It concerns additions only, since removals
    // report the element in every row.
    bool rubriqueDAbord;
  };
// The three operations of a kind, over plain numbers.
#define OPS(E, LireOp, AjouterOp, EnleverOp)                                                                    \
  [](S& s, uint32_t f, uint32_t e) { return s.LireOp(TKcSvcWCleFamille{f}, TKcSvcWCle##E{e}); },                \
      [](S& s, uint32_t r, uint32_t e) { s.AjouterOp(TKcSvcWCleRubrique{r}, TKcSvcWCle##E{e}); },               \
      [](S& s, uint32_t r, uint32_t e) { s.EnleverOp(TKcSvcWCleRubrique{r}, TKcSvcWCle##E{e}); }
  // The macro expands to three functions in the order of the fields: read, add, remove. Teachers,
  // promotions and rooms all live in the resource table, so for them it is the genre sent to the
  // service that tells the kinds apart.
  const Genre genres[] = {
      {"matière", Racine->XiMatiere()->IdentDeNumero(matiere), GF::GF_Matieres, OPS(Matiere, RubriqueDeLaMatiereDeFamille, AjouterUneRubriqueALaMatiere, EnleverUneRubriqueALaMatiere),
       "Impossible d'ajouter la rubrique de clé %0:d à la matière de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d à la matière de clé %1:d. ", &ChaineComposeeMatieresInvalides,
       false},
      {"enseignant", Racine->XiRessource()->IdentDeNumero(enseignant), GF::GF_Professeurs,
       OPS(Enseignant, RubriqueDeLEnseignantDeFamille, AjouterUneRubriqueALEnseignant, EnleverUneRubriqueALEnseignant),
       "Impossible d'ajouter la rubrique de clé %0:d à l'enseignant de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d à l'enseignant de clé %1:d. ",
       &ChaineComposeeEnseignantsInvalides, false},
      {"promotion", Racine->XiRessource()->IdentDeNumero(promotion), GF::GF_Classes,
       OPS(Promotion, RubriqueDeLaPromotionDeFamille, AjouterUneRubriqueALaPromotion, EnleverUneRubriqueALaPromotion),
       "Impossible d'ajouter la rubrique de clé %0:d à la promotion de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d à la promotion de clé %1:d. ", &ChaineComposeePromotionsInvalides,
       false},
      {"étudiant", Racine->XiEleve()->IdentDeNumero(eleve), GF::GF_Eleves, OPS(Etudiant, RubriqueDeLEtudiantDeFamille, AjouterUneRubriqueALEtudiant, EnleverUneRubriqueALEtudiant),
       "Impossible d'ajouter la rubrique de clé %0:d à l'étudiant de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d à l'étudiant de clé %1:d. ", &ChaineComposeeEtudiantsInvalides,
       false},
      {"salle", Racine->XiRessource()->IdentDeNumero(salle), GF::GF_Salles, OPS(Salle, RubriqueDeLaSalleDeFamille, AjouterUneRubriqueALaSalle, EnleverUneRubriqueALaSalle),
       "Impossible d'ajouter la rubrique de clé %0:d à la salle de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d à la salle de clé %1:d. ", &ChaineComposeeSallesInvalides, false},
      {"cursus", Racine->XiCursus()->IdentDeNumero(cursus), GF::GF_Cursus, OPS(Cursus, RubriqueDuCursusDeFamille, AjouterUneRubriqueAuCursus, EnleverUneRubriqueAuCursus),
       "Impossible d'ajouter la rubrique de clé %0:d au cursus de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d au cursus de clé %1:d. ", &ChaineComposeeCursusInvalides, false},
      {"module", Racine->XiModule()->IdentDeNumero(module), GF::GF_Modules, OPS(Module, RubriqueDuModuleDeFamille, AjouterUneRubriqueAuModule, EnleverUneRubriqueAuModule),
       "Impossible d'ajouter la rubrique de clé %0:d au module de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d au module de clé %1:d. ", &ChaineComposeeModulesInvalides, false},
      {"cours", Racine->XiCours()->IdentDeNumero(nCours), GF::GF_Cours, OPS(Cours, RubriqueDuCoursDeFamille, AjouterUneRubriqueAuCours, EnleverUneRubriqueAuCours),
       "Impossible d'ajouter la rubrique de clé %0:d au cours de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d au cours de clé %1:d.", &ChaineComposeeCoursInvalides, false},
      {"entreprise", Racine->XiEntreprise()->IdentDeNumero(entreprise), GF::GF_Entreprises,
       OPS(Entreprise, RubriqueDEntrepriseDeFamille, AjouterUneRubriqueALEntreprise, EnleverUneRubriqueALEntreprise),
       "Impossible d'ajouter la rubrique de clé %0:d à l'entreprise de clé %1:d.",
       "Impossible d'enlever la rubrique de clé %0:d à l'entreprise de clé %1:d.",
       &ChaineComposeeEntreprisesInvalides, false},
      {"maître de stage", Racine->XiMaitreDeStage()->IdentDeNumero(maitre), GF::GF_MaitresDeStage,
       OPS(MaitreStage, RubriqueDuMaitreStageDeFamille, AjouterUneRubriqueAuMaitreStage, EnleverUneRubriqueAuMaitreStage),
       "Impossible d'ajouter la rubrique de clé %0:d au maître de stage de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d au maître de stage de clé %1:d.",
       &ChaineComposeeMaitresStageInvalides, false},
      {"calendrier", Racine->XiCalendrierNotation()->IdentDeNumero(calendrier), GF::GF_CalendriersNotation,
       OPS(CalendrierNotation, RubriqueDuCalendrierNotationDeFamille, AjouterUneRubriqueAuCalendrierNotation, EnleverUneRubriqueAuCalendrierNotation),
       "Impossible d'ajouter la rubrique de clé %0:d au calendrier de notation de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d au calendrier de notation de clé %1:d.",
       &ChaineComposeeCalendriersNotationInvalides, true},
      {"période hors calendrier", Racine->XiPeriodeNotation()->IdentDeNumero(periode), GF::GF_PeriodesNotation,
       OPS(PeriodeHorsCalendrier, RubriqueDePeriodeHorsCalendrierDeFamille, AjouterUneRubriqueALaPeriodeHorsCalendrier, EnleverUneRubriqueALaPeriodeHorsCalendrier),
       "Impossible d'ajouter la rubrique de clé %0:d à la période hors calendrier de clé %1:d. ",
       "Impossible d'enlever la rubrique de clé %0:d à la période hors calendrier de clé %1:d.",
       &ChaineComposeePeriodesHorsCalendrierInvalides, false},
  };
#undef OPS
  // The family serves rooms only, yet its rubrics are given to elements of every kind below.
  // Neither the interface nor the behaviours compare the genres of the family with the kind of
  // element.
  const uint32_t f = Famille("Tout", {GF::GF_Salles});
  const uint32_t autre = Famille("Autre", {GF::GF_Salles});
  // The labels run against the record numbers: r1 is the older record but its label sorts last. A
  // list ordered by label would therefore be told apart from one ordered by number.
  const uint32_t r1 = Rubrique(f, "z premier"), r2 = Rubrique(f, "a second"), r3 = Rubrique(autre, "x");
  const std::string rubriqueInconnue = "La clé de rubrique 666666 n'est pas valide.";
  for (const Genre& g : genres) {
    SCOPED_TRACE(g.nom);
    S& s = F();
    const std::string e = std::to_string(g.cle);
    // The same rubrics serve every row and earlier rows leave some attached to their own elements.
    // Starting empty shows that those relations do not show through here.
    EXPECT_TRUE(g.lire(s, Racine->XiFamille()->IdentDeNumero(f), g.cle).empty());
    // The previous row's refusals and removals were noted too, so the list must be emptied for the
    // count of three to hold.
    GenresRecus.clear();
    // r2 is added before r1, so the list expected below cannot come from the order of addition
    // either.
    g.ajouter(s, Racine->XiSousFamille()->IdentDeNumero(r2), g.cle);
    g.ajouter(s, Racine->XiSousFamille()->IdentDeNumero(r1), g.cle);
    g.ajouter(s, Racine->XiSousFamille()->IdentDeNumero(r3), g.cle);
    EXPECT_EQ(GenresRecus, std::vector<GF>(3, g.genre));
    // By ascending record number of the rubric, this family only.
    EXPECT_EQ(g.lire(s, Racine->XiFamille()->IdentDeNumero(f), g.cle), (TKcSvcWTableauClesRubriques{KR(r1), KR(r2)}));
    EXPECT_EQ(g.lire(s, Racine->XiFamille()->IdentDeNumero(autre), g.cle), TKcSvcWTableauClesRubriques{KR(r3)});

    // Unknown keys: the element's first, but for a marking calendar.
    TypeChaineComposee inconnu = g.invalide();
    inconnu.AjouterFragment("777777");
    EXPECT_EQ(MessageLeve([&] { g.ajouter(s, 666666, 777777); }), g.rubriqueDAbord ? rubriqueInconnue : inconnu.EnChaine());
    EXPECT_EQ(MessageLeve([&] { g.enlever(s, 666666, 777777); }), inconnu.EnChaine());
    EXPECT_EQ(MessageLeve([&] { g.lire(s, Racine->XiFamille()->IdentDeNumero(f), 777777); }), inconnu.EnChaine());
    EXPECT_EQ(MessageLeve([&] { g.lire(s, 424242, g.cle); }), "La clé de famille 424242 n'est pas valide.");

    Refus.insert("Ajouter");
    EXPECT_EQ(MessageLeve([&] { g.ajouter(s, Racine->XiSousFamille()->IdentDeNumero(r2), g.cle); }), Remplir(g.ajout, TR(r2), e) + kRejet);
    // Assigning the set drops the refusal of additions at the same time as it brings in that of
    // removals.
    Refus = {"Enlever"};
    EXPECT_EQ(MessageLeve([&] { g.enlever(s, Racine->XiSousFamille()->IdentDeNumero(r2), g.cle); }), Remplir(g.retrait, TR(r2), e) + kRejet);
    Refus.clear();

    g.enlever(s, Racine->XiSousFamille()->IdentDeNumero(r1), g.cle);
    // r2 is still there, so the refused removal above changed nothing.
    EXPECT_EQ(g.lire(s, Racine->XiFamille()->IdentDeNumero(f), g.cle), TKcSvcWTableauClesRubriques{KR(r2)});
    // Removing a rubric the element does not carry succeeds.
    g.enlever(s, Racine->XiSousFamille()->IdentDeNumero(r1), g.cle);
    EXPECT_EQ(g.lire(s, Racine->XiFamille()->IdentDeNumero(f), g.cle), TKcSvcWTableauClesRubriques{KR(r2)});
  }
}

// The genre is part of every search: a student's rubric is not a rubric of
// the promotion of the same record number.
TEST_F(TFamillesSvcW, AStudentsRubricIsNotSeenFromAPromotionOfTheSameNumber) {
  TypeEleve e{};
  Racine->XiEleve()->InitialiserArticle(e);
  uint32_t eleve = Racine->XiEleve()->Creer(e);
  uint32_t promotion = essai_placement::CreerRessource(*Racine, TypeGenreRessource::Classe, "P0");
  // Brings both tables to the same record number by adding a record to whichever is behind. If the
  // student has number 1 and the promotion 3, and numbers go up by one, two more students are
  // enough. The bound keeps the loop from running on for ever, and the assertion after it stops
  // the test if the numbers never met.
  for (int i = 1; eleve != promotion && i < 50; ++i) {
    if (eleve < promotion) {
      TypeEleve x{};
      Racine->XiEleve()->InitialiserArticle(x);
      eleve = Racine->XiEleve()->Creer(x);
    } else {
      promotion = essai_placement::CreerRessource(*Racine, TypeGenreRessource::Classe, "P" + std::to_string(i));
    }
  }
  ASSERT_EQ(eleve, promotion);
  // The family serves both genres, so an empty answer for the promotion cannot be put down to the
  // family itself and must come from the genre stored in the relation.
  const uint32_t f = Famille("Suivi", {GF::GF_Eleves, GF::GF_Classes});
  const uint32_t r = Rubrique(f, "Boursier");
  const TKcSvcWCleEtudiant ke{Racine->XiEleve()->IdentDeNumero(eleve)};
  const TKcSvcWClePromotion kp{Racine->XiRessource()->IdentDeNumero(promotion)};
  F().AjouterUneRubriqueALEtudiant(KR(r), ke);
  EXPECT_EQ(F().RubriqueDeLEtudiantDeFamille(KF(f), ke), TKcSvcWTableauClesRubriques{KR(r)});
  EXPECT_TRUE(F().RubriqueDeLaPromotionDeFamille(KF(f), kp).empty());
  // Nor removed through it.
  F().EnleverUneRubriqueALaPromotion(KR(r), kp);
  EXPECT_EQ(F().RubriqueDeLEtudiantDeFamille(KF(f), ke), TKcSvcWTableauClesRubriques{KR(r)});
}

}  // namespace

}  // namespace essai_webservice_svcw_familles
