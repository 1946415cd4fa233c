// Deletion of a student whose marks, appreciations and absences name him,
// through the real mark, appreciation and absence services on the people's
// fixture: every record naming him goes, the other student's stay.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/LiensNotation.h"
#include "model/MatieresPonderations.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/services/Famille_idl.h"
#include "model/services/Photo_idl.h"
#include "services/ServiceAbsenceEleve.h"
#include "services/ServiceAppreciation.h"
#include "services/ServiceNoteDEleve.h"
#include "tests/services/PersonnesEssai.h"

namespace kc::essai_suppression_eleves_notes {

// The mark and appreciation services with the right of the connected user.
template <class S>
class TAvecDroit : public S {
 public:
  using S::S;

 protected:
  // Answers yes whoever is connected, so the outcome of the deletion does not hang on this right.
  // The inherited constructors let Service build the wrapper just like the class it wraps.
  bool PossedeDroit() override { return true; }
};

// Fixture with one notation service, three assignments and one link, shared by the students that
// EleveNote creates. Since the students share these parents, a deletion that removed records by
// assignment, link or class rather than by student would show in the counts of the other one.
class SuppressionElevesNotes : public essai_services::Personnes {
 protected:
  void SetUp() override {
    Personnes::SetUp();
    // The returned recorders are not kept, as no test here reads their calls.
    essai_traitements::InscrireEnregistreur<IServiceFamille>(Liste, Gardes);
    essai_traitements::InscrireEnregistreur<IServicePhoto>(Liste, Gardes);
    // Real services, because the test counts the records left in the tables; a plain recorder
    // would leave them there.
    Service<TAvecDroit<TServiceNoteDEleve>>();
    Service<TAvecDroit<TServiceAppreciation>>();
    Service<TServiceAbsenceEleve>();

    // Parents come before children: each Creer returns the number that the next record needs, from
    // subject to service, then with the kind of mark to the assignments.
    TBaseXiKC& b = *Racine;
    TypeMatiere m;
    b.XiMatiere()->InitialiserArticle(m);
    m.Libelle = "Mathématiques";
    const uint32_t matiere = b.XiMatiere()->Creer(m);
    TypeServiceNotation s;
    b.XiServiceNotation()->InitialiserArticle(s);
    s.NumeroMatiere = matiere;
    const uint32_t service = b.XiServiceNotation()->Creer(s);
    TypeGenreNotation g;
    b.XiGenreNotation()->InitialiserArticle(g);
    g.Libelle = "Contrôle de suppression";
    const uint32_t genre = b.XiGenreNotation()->Creer(g);
    // Three assignments dated 45000, 45001 and 45002, so no two share a date. Their numbers are
    // kept for the marks.
    for (int k = 0; k < 3; ++k) {
      TypeDevoir d;
      b.XiDevoir()->InitialiserArticle(d);
      d.NumeroServiceNotation = service;
      d.NumeroGenreNotation = genre;
      d.Coefficient = 0x0100;
      d.Bareme = 0x1400;
      d.DateDevoir = TDateTime(45000 + k);
      Devoirs.push_back(b.XiDevoir()->Creer(d));
    }
    // The service's link outside any period (never closed).
    TypeRelationPeriodeNotationServiceNotation lien;
    b.XiRelationPeriodeNotationServiceNotation()->InitialiserArticle(lien);
    lien.NumeroServiceNotation = service;
    Lien = b.XiRelationPeriodeNotationServiceNotation()->Creer(lien);
  }

  // The student with three marks, an appreciation, two absences, a
  // class and a guardian.
  uint32_t EleveNote(const std::string& nom) {
    TBaseXiKC& b = *Racine;
    const uint32_t e = Eleve(nom);
    // One mark for each assignment, which gives the 3 at the head of kTout.
    for (uint32_t d : Devoirs) {
      TypeNoteDEleve n;
      b.XiNoteDEleve()->InitialiserArticle(n);
      n.Note = 0x0C00;
      n.NumeroEleve = e;
      n.NumeroDevoir = d;
      b.XiNoteDEleve()->Creer(n);
    }
    TypeAppreciation a;
    b.XiAppreciation()->InitialiserArticle(a);
    a.NumeroEleve = e;
    a.NumeroRelationPeriodeNotationServiceNotation = Lien;
    a.Intitule = "Sérieux";
    b.XiAppreciation()->Creer(a);
    // Two separate absences, each starting and ending in the same week (3, then 7), which gives
    // the 2 in kTout.
    for (uint32_t semaine : {3u, 7u}) {
      TypeAbsenceEleve a;
      b.XiAbsenceEleve()->InitialiserArticle(a);
      a.NumeroEleve = e;
      a.SemaineDebut = a.SemaineFin = semaine;
      a.PlaceDebut = 2;
      a.PlaceFin = 5;
      b.XiAbsenceEleve()->Creer(a);
    }
    // 0 means that no class exists yet: the first student creates it, the next ones are enrolled
    // in the same one.
    if (!Classe) {
      TypeRessource r;
      b.XiRessource()->InitialiserArticle(r);
      r.Genre = TypeGenreRessource::Classe;
      r.Nom = "L2";
      Classe = b.XiRessource()->Creer(r);
    }
    TypeRelationRessourceEleve m;
    b.XiRelationRessourceEleve()->InitialiserArticle(m);
    m.NumeroEleve = e;
    m.NumeroRessource = Classe;
    m.GenreRessource = TypeGenreRessource::Classe;
    b.XiRelationRessourceEleve()->Creer(m);
    // Each student gets a guardian of his own, named after him.
    Relation(e, Responsable(nom, "Parent"));
    return e;
  }

  // How many records name the student: marks, appreciations, absences,
  // enrolments, guardian relations.
  std::vector<size_t> Nommant(uint32_t eleve) {
    TBaseXiKC& b = *Racine;
    // In the vector the guardian relations come before the enrolments; kTout and kRien follow this
    // order.
    return {b.XiNoteDEleve()->GetNotesDeLEleve(eleve).size(), b.XiAppreciation()->GetAppreciationsDeEleve(eleve).size(),
            b.XiAbsenceEleve()->GetAbsencesEleve(eleve).size(),
            b.XiRelationEleveResponsable()->GetRelationsDeEleve(eleve).size(),
            b.XiRelationRessourceEleve()->GetRelationsDeEleve(eleve).size()};
  }

  std::vector<uint32_t> Devoirs;
  uint32_t Lien = 0, Classe = 0;
};

// What EleveNote creates for one student: 3 marks, 1 appreciation, 2 absences, 1 guardian
// relation, 1 enrolment. A record added there needs its count changed here.
const std::vector<size_t> kTout = {3, 1, 2, 1, 1};
const std::vector<size_t> kRien = {0, 0, 0, 0, 0};

TEST_F(SuppressionElevesNotes, NothingNamesTheStudentAfterwards) {
  // Both students are complete, so the tables start with 6 marks, 2 appreciations and 4 absences.
  const uint32_t e = EleveNote("Martin"), autre = EleveNote("Petit");
  ASSERT_EQ(Nommant(e), kTout);
  Eleves->Supprimer(e);
  EXPECT_FALSE(Racine->XiEleve()->ArticleExiste(e));
  EXPECT_EQ(Nommant(e), kRien);
  EXPECT_EQ(Nommant(autre), kTout);
  // Counts of the whole tables: half of the records must remain. This also catches a record that
  // was only detached from the student, which Nommant would no longer find but which would still
  // be in its table.
  EXPECT_EQ(Racine->XiNoteDEleve()->GetNbArticles(), 3u);
  EXPECT_EQ(Racine->XiAppreciation()->GetNbArticles(), 1u);
  EXPECT_EQ(Racine->XiAbsenceEleve()->GetNbArticles(), 2u);
  // The cascade runs through several services; none may leave a transaction open behind it.
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_suppression_eleves_notes
