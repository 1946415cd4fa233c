// Deletion of students with what names them, on the people's fixture: the
// guardian relations go through the real relation service; the photo,
// family, oral and history-average services record their calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "model/HistoriqueNotes.h"
#include "model/RelationsCours.h"
#include "model/Ressources.h"
#include "model/services/Famille_idl.h"
#include "model/services/Photo_idl.h"
#include "tests/services/PersonnesEssai.h"

namespace kc::essai_suppression_eleves {

using essai_traitements::TServiceEnregistreur;
using TGH = TypeGenreTableHistorique;

// Fixture of the student deletion tests. Records are written straight into the tables of Racine,
// the deletion goes through Eleves, and Nommant counts before and after what still names the
// student. The family and photo services are recorders, so for them a test can only check which
// calls were made, not what they did to the records.
class SuppressionEleves : public essai_services::Personnes {
 protected:
  void SetUp() override {
    Personnes::SetUp();
    Familles = &essai_traitements::InscrireEnregistreur<IServiceFamille>(Liste, Gardes);
    Photos = &essai_traitements::InscrireEnregistreur<IServicePhoto>(Liste, Gardes);
    // By default a recorder would leave the login in its table and the third count of Nommant
    // could not fall to 0. The argument is looked up by its name, so the string must stay equal to
    // the parameter name of the interface.
    Auth->Comportements["Supprimer"] = [this](const essai_traitements::TAppel& a) {
      Racine->XiAuthentifiant()->SupprimerArticle(a.Valeur<uint32_t>("ANumeroAuthentifiant"));
    };
  }
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    Racine->XiRessource()->InitialiserArticle(r);
    r.Genre = genre;
    r.Nom = nom;
    return Racine->XiRessource()->Creer(r);
  }
  void Inscrire(uint32_t eleve, uint32_t ressource) {
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    m.NumeroEleve = eleve;
    m.NumeroRessource = ressource;
    // The kind is copied from the resource's own record, so the two agree. Donnees is dereferenced
    // without a test: the resource must already exist.
    m.GenreRessource = Racine->XiRessource()->Donnees(ressource)->Genre;
    Racine->XiRelationRessourceEleve()->Creer(m);
  }
  // How many records name the student, table by table.
  std::vector<size_t> Nommant(uint32_t eleve) {
    // The positions matter: tests read [0] as enrolments and [1] as guardian relations; logins and
    // history follow. The last two lookups also take a kind, because there a number alone does not
    // tell which table it belongs to.
    return {Racine->XiRelationRessourceEleve()->GetRelationsDeEleve(eleve).size(),
            Racine->XiRelationEleveResponsable()->GetRelationsDeEleve(eleve).size(),
            Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(eleve, TypeGenreConnexion::GConnex_Eleve).size(),
            Racine->XiRelationHistoriqueRessourceEleve()->GetRelationsDeEleve(eleve, TGH::TH_Eleve).size()};
  }
  TServiceEnregistreur *Familles = nullptr, *Photos = nullptr;
};

TEST_F(SuppressionEleves, ClasseEtDeuxTDSansRienQuiLeNomme) {
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "L1");
  const uint32_t td1 = Ressource(TypeGenreRessource::TD, "TD1"), td2 = Ressource(TypeGenreRessource::TD, "TD2");
  const uint32_t e = Eleve("Dupont"), autre = Eleve("Durand");
  // The deleted student has three enrolments, the other only the class they share. If the cascade
  // filtered by resource instead of by student, the other one's count would drop from 1 to 0.
  for (uint32_t r : {classe, td1, td2}) Inscrire(e, r);
  Inscrire(autre, classe);
  const uint32_t mere = Responsable("Dupont", "Anne");
  // One guardian for both students: removing her with the first would also break the relation of
  // the second.
  Relation(e, mere);
  Relation(autre, mere);
  TypeFichierExterne f;
  Racine->XiFichierExterne()->InitialiserArticle(f);
  f.Genre = 10;
  f.CheminRelatif = "Etudiants\\1.jpg";
  TypeEleve fiche = E(e);
  fiche.NumeroPhoto = Racine->XiFichierExterne()->Creer(f);
  Racine->XiEleve()->Modifier(e, fiche);
  TypeRessourceHistorique promo;
  Racine->XiRessourceHistorique()->InitialiserArticle(promo);
  promo.Nom = "L0";
  const uint32_t ancienne = Racine->XiRessourceHistorique()->Creer(promo);
  TypeRelationHistoriqueRessourceEleve h;
  Racine->XiRelationHistoriqueRessourceEleve()->InitialiserArticle(h);
  h.Annee = 2020;
  h.NumeroRessource = ancienne;
  // The two kinds say which table each number points to: here a class of the history and a student
  // who is still in the base. Nommant searches with TH_Eleve, so another student kind would not be
  // counted.
  h.GenreRessourceHistorique = TGH::TH_PromoHistorique;
  h.NumeroEleve = e;
  h.GenreEleveHistorique = TGH::TH_Eleve;
  Racine->XiRelationHistoriqueRessourceEleve()->Creer(h);
  // Three enrolments, one guardian, one login, one history relation. No line of this test makes
  // the login; it is there once the student is. Without this check the zeros below could come from
  // an empty start.
  ASSERT_EQ(Nommant(e), (std::vector<size_t>{3, 1, 1, 1}));

  Eleves->Supprimer(e);
  EXPECT_FALSE(Racine->XiEleve()->ArticleExiste(e));
  EXPECT_EQ(Nommant(e), (std::vector<size_t>{0, 0, 0, 0}));
  // The whole vector is compared, so a second call or a different one fails the test too.
  EXPECT_EQ(Photos->Appels, std::vector<std::string>{"SupprimerPhotoIndividu"});
  EXPECT_EQ(Familles->Appels, std::vector<std::string>{"EnleverSousFamillesAElementDuGenre"});
  // The guardian stays, the other student keeps his relation and enrolment.
  EXPECT_TRUE(Racine->XiResponsable()->ArticleExiste(mere));
  EXPECT_EQ(Nommant(autre)[0], 1u);
  EXPECT_EQ(Nommant(autre)[1], 1u);
  // No letter or SMS named him.
  EXPECT_TRUE(Lettres->Appels.empty());
  EXPECT_TRUE(SMS->Appels.empty());
}

TEST_F(SuppressionEleves, SansLeDroitRienNeChange) {
  const uint32_t classe = Ressource(TypeGenreRessource::Classe, "L1");
  const uint32_t e = Eleve("Dupont");
  Inscrire(e, classe);
  Relation(e, Responsable("Dupont"));
  const std::vector<size_t> avant = Nommant(e);
  Refuses = {TypeDroitPersonne::SupprimerEleve};
  // The counts taken before are compared again below: a refusal has to come before the first
  // record is removed, not halfway through the cascade.
  EXPECT_EQ(essai_services::Refus([&] { Eleves->Supprimer(e); }), "Droits insuffisants");
  EXPECT_TRUE(Racine->XiEleve()->ArticleExiste(e));
  EXPECT_EQ(Nommant(e), avant);
  // The right is given back first, so the message comes from the unknown number and not from the
  // right.
  EXPECT_EQ(essai_services::Issue([&] {
              Refuses.clear();
              Eleves->Supprimer(9999);
            }),
            "inexistant");
}

// SupprimerTous deletes what it may and lists the others.
TEST_F(SuppressionEleves, SupprimerTousListeLesRefus) {
  const uint32_t a = Eleve("A"), b = Eleve("B");
  Refuses = {TypeDroitPersonne::SupprimerEleve};
  // With this option the refusals do not leave as an exception: they come back as two failures in
  // the result table.
  Intf<IResultatOperationTableau> t = Tableau(Eleves->SupprimerTous(OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNbEchecs(), 2);
  EXPECT_TRUE(Racine->XiEleve()->ArticleExiste(a));
  Refuses.clear();
  // Both students survived the first call, so two successes are expected now, and this option has
  // them reported in the table.
  t = Tableau(Eleves->SupprimerTous(OOT_ContinuerSiErreurRetourSucces));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNbSucces(), 2);
  EXPECT_FALSE(Racine->XiEleve()->ArticleExiste(a));
  EXPECT_FALSE(Racine->XiEleve()->ArticleExiste(b));
}

}  // namespace kc::essai_suppression_eleves
