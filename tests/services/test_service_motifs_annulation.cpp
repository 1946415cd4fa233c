// The cancellation-reason service on the model's test base with real
// transactions: the codes a creation makes, the label and code changes, the
// single default mark (a new default clears the others; with none marked
// the reason given is marked), the deletions refused for the default and
// for a reason a cancellation names, and the registration of its article
// numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "placement/ResultatsBase.h"
#include "services/ServiceMotifAnnulation.h"
#include "tests/services/ServiceBaseEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_service_motifs_annulation {

using essai_services::Refus;
using V = std::vector<uint32_t>;

// The helpers reach the data by two routes. Motif goes through the service under test, while
// Marquer and Annulation write straight to the tables, so a test can set up states such as two
// default marks or none before it calls the service. Results are then read back from the tables,
// not from the service.
class ServiceMotifAnnulation
    : public essai_services::ServiceSurBaseEssai<TServiceMotifAnnulation, IServiceMotifAnnulation> {
 protected:
  // Starts from 0 so that a creation which leaves the number unset shows up as 0. A refusal is not
  // caught here and goes up to the calling test.
  uint32_t Motif(const std::string& libelle, bool defaut = false) {
    uint32_t n = 0;
    Svc->Creer(libelle, defaut, n);
    return n;
  }
  // Marks the reason directly, the others as they are.
  void Marquer(uint32_t motif, bool defaut) {
    TypeMotifAnnulation m;
    // The stored record is read first so that Modifier writes the other fields back unchanged;
    // only the mark differs.
    motifsAnnulation->LireArticleExistant(motif, m);
    m.EstDefaut = defaut;
    motifsAnnulation->Modifier(motif, m);
  }
  // The reasons marked default, ascending.
  V Marques() {
    V r = motifsAnnulation->FIndexEstDefaut->ListeNumerosDe(&TypeMotifAnnulation::EstDefaut, true);
    // Sorted because vectors compare element by element, and a test should not depend on the order
    // in which the index lists its numbers.
    std::sort(r.begin(), r.end());
    return r;
  }
  // A cancellation of a lesson that names the reason.
  uint32_t Annulation(uint32_t motif) {
    TypeAnnulationCours a;
    annulations->InitialiserArticle(a);
    a.Duree = 2;
    a.DomaineAnnulation = essai_services::Semaines({3});
    a.NumeroMatiere = matiere;
    a.NumeroTypologie = typologies->GetTypologieAucun();
    a.NumeroPonderationAvantApport = a.NumeroPonderationApresApport = a.NumeroPonderationT2 =
        ponderations->GetPonderationInitiale();
    a.Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, copie};
    // This reference is what makes the service refuse to delete the reason in SupprimerRefus.
    a.NumeroMotifAnnulation = motif;
    return annulations->Creer(a);
  }
};

TEST_F(ServiceMotifAnnulation, CreerDonneLibellesEtCodes) {
  struct Cas {
    const char* Libelle;
    const char* Code;
  };
  // The code is the first four characters of the label, with a to z capitalised. The cut counts
  // characters, not bytes: "grève" gives "GRèV", which is five bytes in UTF-8 because è takes two.
  // A label of fewer than four characters is used whole, and an empty one gives an empty code.
  const Cas cas[] = {
      {"abc1x", "ABC1"},
      {"éa", "éA"},          // the accent kept, a shorter label
      {"grève", "GRèV"},     // only a to z in capitals
      {"Zz-yy", "ZZ-Y"},
      {"", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Libelle);
    const uint32_t n = Motif(c.Libelle);
    ASSERT_NE(n, 0u);
    const TypeMotifAnnulation* m = motifsAnnulation->Donnees(n);
    // The single label passed to Creer fills all four label fields, and the three codes are
    // derived from it.
    for (const std::string* libelle : {&m->Libelle, &m->LibelleProf, &m->LibellePublic, &m->LibelleSalle})
      EXPECT_EQ(*libelle, c.Libelle);
    for (const std::string* code : {&m->CodeProf, &m->CodePublic, &m->CodeSalle}) EXPECT_EQ(*code, c.Code);
    EXPECT_FALSE(m->EstDefaut);
  }
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServiceMotifAnnulation, ChaqueModificationEcritSonChamp) {
  // Pairs a setter with the one field it must write, both as member pointers, so the same body
  // checks every row.
  struct Cas {
    const char* Nom;
    void (IServiceMotifAnnulation::*Operation)(uint32_t, const std::string&);
    std::string TypeMotifAnnulation::*Champ;
  };
  const Cas cas[] = {
      {"ModifierLibelle", &IServiceMotifAnnulation::ModifierLibelle, &TypeMotifAnnulation::Libelle},
      {"ModifierLibelleProf", &IServiceMotifAnnulation::ModifierLibelleProf, &TypeMotifAnnulation::LibelleProf},
      {"ModifierLibellePublic", &IServiceMotifAnnulation::ModifierLibellePublic, &TypeMotifAnnulation::LibellePublic},
      {"ModifierLibelleSalle", &IServiceMotifAnnulation::ModifierLibelleSalle, &TypeMotifAnnulation::LibelleSalle},
      {"ModifierCodeProf", &IServiceMotifAnnulation::ModifierCodeProf, &TypeMotifAnnulation::CodeProf},
      {"ModifierCodePublic", &IServiceMotifAnnulation::ModifierCodePublic, &TypeMotifAnnulation::CodePublic},
      {"ModifierCodeSalle", &IServiceMotifAnnulation::ModifierCodeSalle, &TypeMotifAnnulation::CodeSalle},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t n = Motif("motif " + std::to_string(++i));
    // A copy, not the pointer: the record has to be kept as it was before the setter runs.
    const TypeMotifAnnulation avant = *motifsAnnulation->Donnees(n);
    (Svc.get()->*c.Operation)(n, "texte tel quel");
    TypeMotifAnnulation attendu = avant;
    // The text is in small letters and longer than four characters, so the code setters are shown
    // to store it as given, without the cut and capitals applied at creation.
    attendu.*c.Champ = "texte tel quel";
    const TypeMotifAnnulation* apres = motifsAnnulation->Donnees(n);
    // Every label and code is compared, so a setter that also touched a neighbour, or a label
    // change that recomputed a code, would fail here.
    for (std::string TypeMotifAnnulation::*champ :
         {&TypeMotifAnnulation::Libelle, &TypeMotifAnnulation::LibelleProf, &TypeMotifAnnulation::LibellePublic,
          &TypeMotifAnnulation::LibelleSalle, &TypeMotifAnnulation::CodeProf, &TypeMotifAnnulation::CodePublic,
          &TypeMotifAnnulation::CodeSalle})
      EXPECT_EQ(apres->*champ, attendu.*champ);
    // A number with no reason behind it must be refused; the wording of the message is left open.
    EXPECT_NE(Refus([&] { (Svc.get()->*c.Operation)(n + 100, "x"); }), "");
  }
}

TEST_F(ServiceMotifAnnulation, UnNouveauDefautEnleveLesAutresMarques) {
  const uint32_t a = Motif("Grève", true);
  EXPECT_EQ(Marques(), V{a});
  // The mark moves from a to b within the creation itself, with no separate call to
  // ModifierEstDefaut.
  const uint32_t b = Motif("Maladie", true);
  EXPECT_EQ(Marques(), V{b});
  EXPECT_EQ(motifsAnnulation->GetMotifParDefaut(), b);
  // A reason created without the mark leaves it where it is.
  Motif("Sortie");
  EXPECT_EQ(Marques(), V{b});
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServiceMotifAnnulation, ModifierEstDefaut) {
  // Marques, Cible and Apres hold positions 0 to 2 in the case's own three reasons, since the real
  // numbers are known only once these are created.
  struct Cas {
    const char* Nom;
    std::vector<int> Marques;  // indices of the reasons marked before
    int Cible;
    bool Refuse;
    std::vector<int> Apres;
  };
  const Cas cas[] = {
      {"déplace la marque", {0}, 1, false, {1}},
      // With no reason marked, the one given is marked.
      {"aucune marque", {}, 2, false, {2}},
      // Two marks left by older data: the one given is the only one after.
      {"deux marques", {0, 1}, 2, false, {2}},
      {"déjà par défaut", {1}, 1, true, {1}},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    V motifs;
    for (int k = 0; k < 3; ++k) motifs.push_back(Motif("cas " + std::to_string(i) + "." + std::to_string(k)));
    ++i;
    // Reasons from earlier cases stay in the table, so their marks must go before this case sets
    // its own. The second case, for instance, would otherwise start with the mark left by the
    // first. Marques returns its own vector, so changing marks does not disturb the loop.
    for (uint32_t m : Marques()) Marquer(m, false);
    for (int k : c.Marques) Marquer(motifs[static_cast<size_t>(k)], true);
    const std::string refus = Refus([&] { Svc->ModifierEstDefaut(motifs[static_cast<size_t>(c.Cible)]); });
    if (c.Refuse)
      EXPECT_EQ(refus, "C'est un article par défaut !!");
    else
      EXPECT_EQ(refus, "");
    V attendu;
    for (int k : c.Apres) attendu.push_back(motifs[static_cast<size_t>(k)]);
    EXPECT_EQ(Marques(), attendu);
    EXPECT_FALSE(TransactionOuverte());
  }
  // A reason that does not exist: refused, the marks as they were.
  const V avant = Marques();
  EXPECT_NE(Refus([&] { Svc->ModifierEstDefaut(9999); }), "");
  EXPECT_EQ(Marques(), avant);
}

TEST_F(ServiceMotifAnnulation, SupprimerRefus) {
  const uint32_t defaut = Motif("Grève", true), utilise = Motif("Maladie"), libre = Motif("Sortie");
  const uint32_t annulation = Annulation(utilise);
  EXPECT_EQ(Refus([&] { Svc->Supprimer(defaut); }), "Le traitement n'est pas autorisé sur un article par défaut");
  EXPECT_EQ(Refus([&] { Svc->Supprimer(utilise); }), "Erreur(s) lors de la suppression d'un article");
  EXPECT_NE(Refus([&] { Svc->Supprimer(libre + 100); }), "");
  EXPECT_TRUE(motifsAnnulation->ArticleExiste(defaut));
  EXPECT_TRUE(motifsAnnulation->ArticleExiste(utilise));
  EXPECT_FALSE(TransactionOuverte());
  // Once the cancellation is gone, the reason goes.
  annulations->SupprimerArticle(annulation);
  Svc->Supprimer(utilise);
  EXPECT_FALSE(motifsAnnulation->ArticleExiste(utilise));
}

TEST_F(ServiceMotifAnnulation, SupprimerTableauCompteLeDefautEnEchec) {
  const uint32_t defaut = Motif("Grève", true), libre = Motif("Sortie");
  // The default comes first in the array, so the deletion of libre shows that the work went on
  // after a failure. Of two elements, one fails, none is cancelled and one succeeds.
  Intf<IResultat> r = Svc->SupprimerTableau(V{defaut, libre}, OOT_ContinuerSiErreur);
  Intf<IResultatOperationTableau> t = Tableau(r);
  // Stops the test here if the result is not an array result, since the lines below dereference
  // it.
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{defaut});
  EXPECT_EQ(t->GetNumerosAnnules(), V{});
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_FALSE(motifsAnnulation->ArticleExiste(libre));
  EXPECT_TRUE(motifsAnnulation->ArticleExiste(defaut));
}

TEST_F(ServiceMotifAnnulation, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  TXiClientServeur_* const m = motifsAnnulation;
  std::vector<TypeNumeroSurTable> attendus = {
      {"Creer", "ANumeroCree", m, 2},
      {"SupprimerTableau", "ATableauMotifsAnnulation.Elements", m, 0},
  };
  // These nine operations name their number parameter alike and refer to the same table, so they
  // share one form of entry; with the two above, eleven are expected.
  for (const char* operation : {"ModifierLibelle", "ModifierLibelleProf", "ModifierLibellePublic",
                                "ModifierLibelleSalle", "ModifierCodeProf", "ModifierCodePublic", "ModifierCodeSalle",
                                "ModifierEstDefaut", "Supprimer"})
    attendus.push_back({operation, "ANumeroMotifAnnulation", m, 0});
  essai_services::VerifierNumerosSurTables(Liste, IServiceMotifAnnulation::IID, attendus);
}

}  // namespace kc::essai_service_motifs_annulation
