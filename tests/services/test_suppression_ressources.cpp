// Deletion of resources with everything that refers to them, on the
// resource service's fixture: the room, partition and history services are
// real, the others record their calls (and, where the deletion needs it,
// remove their records as the real ones would).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/rpc/ResultatBase.h"
#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "model/HistoriqueNotes.h"
#include "model/ParametresDemiPension.h"
#include "model/MatieresPonderations.h"
#include "model/Partitions.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/RelationsCours.h"
#include "model/services/Documents_idl.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/PeriodeNotation_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Programmes_idl.h"
#include "model/services/Publication_idl.h"
#include "netbase/ListePatcheursNetBaseKC.h"
#include "services/ServicePartition.h"
#include "services/ServicesHistoriqueModules.h"
#include "services/ServicesHistoriqueNotation.h"
#include "tests/placement/RacineEssai.h"
#include "tests/services/RessourcesEssai.h"

namespace kc::essai_suppression_ressources {

using G = TypeGenreRessource;
using TGH = TypeGenreTableHistorique;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

// Fixture of the resource deletion tests. SetUp first builds the base fixture, then puts real
// services or recorders in place of some interfaces. Where a test counts records afterwards, the
// recorder gets a behaviour that removes them. Calls can be read in two places: the Journal shared
// by several services, and the Appels of each recorder kept below.
class SuppressionRessources : public essai_services::Ressources {
 protected:
  void SetUp() override {
    Ressources::SetUp();
    // Records that a course has to refer to, made once and used by each call of Cours.
    Refs = essai_placement::CreerReferencesCours(*Racine);
    // Real services replace the fixture's recorders of their interfaces.
    Service<TServicePartition>();
    // The history has to be real: the class test follows a relation that changes its target when
    // the class goes and again when it is created anew.
    Service<TServiceRessourceHistorique>();
    Service<TServiceRelationHistoriqueRessourceEleve>();
    Service<TServiceRelationHistoriqueRessourcePeriodeNotation>();
    Service<TServiceModuleNotationHistorique>();
    Classes = &Enregistrer<IServiceClasse>();
    Eleve = &Enregistrer<IServiceEleve>();
    // Removes the relations that join this student to this resource and leaves the student's own
    // record alone, which ElevesEtDroitDeLesModifier checks.
    Eleve->Comportements["RetirerDeLaRessource"] = [this](const TAppel& a) {
      TXiRelationRessourceEleve* t = Racine->XiRelationRessourceEleve();
      for (uint32_t n : t->GetRelationsEleveRessource(a.Valeur<uint32_t>("ANumeroEleve"),
                                                      a.Valeur<uint32_t>("ANumeroRessource")))
        t->SupprimerArticle(n);
    };
    Periodes = &Enregistrer<IServicePeriodeNotation>();
    Photo = &Enregistrer<IServicePhoto>();
    Programme = &Enregistrer<IServiceProgramme>();
    Documents = &Enregistrer<IServiceDocumentJoint>();
    Panneaux = &Enregistrer<IServicePanneauLumineux>();
    Lettres = &Enregistrer<IServiceLettreEnvoyee>();
    SMS = &Enregistrer<IServiceSMSEnvoye>();
    // Assigning a behaviour replaces one already set under that name, so this one writes its own
    // line in the Journal, where the teacher test looks for it.
    Auth->Comportements["Supprimer"] = [this](const TAppel& a) {
      Journal.push_back("Authentifiant.Supprimer");
      Racine->XiAuthentifiant()->SupprimerArticle(a.Valeur<uint32_t>("ANumeroAuthentifiant"));
    };
    // The key holds the teacher and the diploma, and the index gives the number of their link. It
    // gives 0 when there is none, so teachers of the table without this diploma are passed over.
    Professeur->Comportements["SupprimerDiplomePreferentielTableau"] = [this](const TAppel& a) {
      Journal.push_back("Professeur.SupprimerDiplomePreferentielTableau");
      TXiRelationProfesseurDiplome* t = Racine->XiRelationProfesseurDiplome();
      const uint32_t diplome = a.Valeur<uint32_t>("ANumeroDiplome");
      for (uint32_t p : a.Tableau("ATableau")) {
        TypeRelationProfesseurDiplome cle;
        cle.NumeroProfesseur = p;
        cle.NumeroDiplome = diplome;
        if (const uint32_t n = t->FIndexProfesseurDiplome->ChercherNumero(cle)) t->SupprimerArticle(n);
      }
    };
    // Both arguments are tables, and a link goes when its room is in the first and its usher in
    // the second. The numbers are fetched again for each pair, so a link deleted for an earlier
    // pair is not read again through Donnees.
    Personnel->Comportements["EnleverLesSallesAssocieesPourTableau"] = [this](const TAppel& a) {
      Journal.push_back("Personnel.EnleverLesSallesAssocieesPourTableau");
      TXiRelationLogisticienSalle* t = Racine->XiRelationLogisticienSalle();
      for (uint32_t s : a.Tableau("ATableauSalle"))
        for (uint32_t l : a.Tableau("ATableauLogisticiens"))
          for (uint32_t n : t->GetNumerosArticles())
            if (t->Donnees(n)->NumeroSalle == s && t->Donnees(n)->NumeroLogisticien == l) t->SupprimerArticle(n);
    };
  }

  template <class I>
  TServiceEnregistreur& Enregistrer() {
    return essai_traitements::InscrireEnregistreur<I>(Liste, Gardes);
  }
  // Creates a course that uses the resource. The relation made at the end is what ties the
  // resource to it; the deletion tests use this to have a resource refused.
  uint32_t Cours(uint32_t ressource) {
    TypeCours c;
    Racine->XiCours()->InitialiserArticle(c);
    // The references are filled in before Creer, so that the course is stored with its subject and
    // the rest already named.
    essai_placement::NommerReferencesCours(Refs, c);
    c.DomainePotentiel = DomainePlein;
    c.DomaineCours = DomainePlein;
    const uint32_t cours = Racine->XiCours()->Creer(c);
    essai_placement::CreerRelationCours(*Racine, cours, ressource, DomainePlein, 1);
    return cours;
  }
  uint32_t NouvelEleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  void Inscrire(uint32_t eleve, uint32_t ressource) {
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    m.NumeroEleve = eleve;
    m.NumeroRessource = ressource;
    // Taken from the resource itself, so the relation cannot disagree with it on the kind.
    m.GenreRessource = R(ressource).Genre;
    Racine->XiRelationRessourceEleve()->Creer(m);
  }
  uint32_t Authentifiant(uint32_t individu, TypeGenreConnexion connexion, const std::string& login) {
    TypeAuthentifiant a;
    Racine->XiAuthentifiant()->InitialiserArticle(a);
    a.NumeroIndividu = individu;
    a.GenreConnexion = connexion;
    a.GenreAuthentifiant = TypeGenreAuthentifiant::GAut_Net;
    a.Login.SetValeurEnClair(login);
    return Racine->XiAuthentifiant()->Creer(a);
  }
  bool Existe(uint32_t ressource) { return Racine->XiRessource()->ArticleExiste(ressource); }
  // Every table the cascades touch, by record count.
  std::vector<int64_t> Tout() {
    // Two equal vectors mean that a refused deletion left these tables alone. The six tables added
    // here are compared by their number of records, so a cascade that has begun shows as soon as
    // it removes one. A table that a new cascade touches belongs in this list.
    std::vector<int64_t> e = Empreinte();
    // The element type is spelled out because the tables are of different classes and a list
    // cannot deduce their common base.
    for (TXiClientServeur_* t : std::initializer_list<TXiClientServeur_*>{
             Racine->XiRelationCours(), Racine->XiRelationRessourceEleve(), Racine->XiRelationProfesseurDiplome(),
             Racine->XiRelationLogisticienSalle(), Racine->XiRelationHistoriqueRessourceEleve(),
             Racine->XiRessourceHistorique()})
      e.push_back(static_cast<int64_t>(t->GetNbArticles()));
    return e;
  }
  // The message of the refusal and whether "Suppression impossible" is its
  // parent result ("" when the call raises nothing).
  template <class F>
  std::string RefusSuppression(F&& appel, bool& parent) {
    // Reset first, so that a call that raises nothing leaves false and not the value of an earlier
    // call.
    parent = false;
    try {
      appel();
    } catch (const EResultat& e) {
      // The cast gives null for another type of result, hence false: a refusal that is not wrapped
      // as an impossible deletion is told apart from one that is.
      parent = dynamic_cast<TResultatBaseSuppressionImpossible*>(e.Resultat().get()) != nullptr;
      // The first child holds the precise reason, such as "Droits insuffisants"; with no child the
      // message of the exception itself is returned.
      const IResultats enfants = e.Resultat()->GetResultats();
      return enfants.empty() ? e.Message() : enfants.front()->GetMessage();
    }
    return "";
  }

  essai_placement::TypeReferencesCours Refs;
  TServiceEnregistreur *Classes = nullptr, *Eleve = nullptr, *Periodes = nullptr, *Photo = nullptr,
                       *Programme = nullptr, *Documents = nullptr, *Panneaux = nullptr, *Lettres = nullptr,
                       *SMS = nullptr;
};

bool Contient(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(SuppressionRessources, NumeroInexistantEchoueEtTableauLeCompte) {
  const uint32_t salle = Creer(G::Salle, "S1");
  // Alone, an unknown number raises; in a table it is counted as one failure and the rest goes on.
  EXPECT_EQ(essai_services::Issue([&] { S->Supprimer(9999); }), "inexistant");
  // The unknown number stands first, so the room is deleted only if the loop goes on after a
  // failure.
  const uint32_t tableau[] = {9999, salle};
  Intf<IResultatOperationTableau> t = Tableau(S->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNbEchecs(), 1);
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_FALSE(Existe(salle));
}

TEST_F(SuppressionRessources, ProfesseurAvecCoursPuisSansCours) {
  // The teacher is given a preferred diploma, a photo and a course, one after the other. The
  // course alone must block the deletion; the others must go with him.
  const uint32_t prof = Creer(G::Professeur, "Dupont");
  uint32_t partition = 0;
  const uint32_t classe = Classe("L1", partition);
  TypeRelationProfesseurDiplome d;
  d.NumeroProfesseur = prof;
  // The diploma is the class itself: its resource number is used here, and the class must outlive
  // the link.
  d.NumeroDiplome = classe;
  Racine->XiRelationProfesseurDiplome()->Creer(d);
  TypeFichierExterne f;
  Racine->XiFichierExterne()->InitialiserArticle(f);
  f.Genre = 10;
  f.CheminRelatif = "Enseignants\\1.jpg";
  const uint32_t photo = Racine->XiFichierExterne()->Creer(f);
  TypeRessource r = R(prof);
  r.NumeroPhoto = photo;
  Racine->XiRessource()->Modifier(prof, r);
  // The login is not made in this test. It is checked here, so that its absence after the deletion
  // means something.
  ASSERT_NE(Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(prof, TypeGenreConnexion::GConnex_Professeur).size(),
            0u);
  // The course comes before the counts are taken and the Journal is emptied after all
  // preparations, so what changes from here on is the work of the deletion.
  const uint32_t cours = Cours(prof);
  Journal.clear();

  const std::vector<int64_t> avant = Tout();
  bool parent = false;
  // The refusal has to come before the cascade: same counts and an empty Journal show that no
  // service writing to it was called, so nothing has to be undone.
  EXPECT_EQ(RefusSuppression([&] { S->Supprimer(prof); }, parent), "Suppression impossible");
  EXPECT_TRUE(parent);
  EXPECT_EQ(Tout(), avant);
  EXPECT_TRUE(Journal.empty());

  // The relations name the course, so they go before it. After that nothing uses the teacher and
  // the same call must succeed.
  for (uint32_t n : Racine->XiRelationCours()->GetRelationsDuCours(cours)) Racine->XiRelationCours()->SupprimerArticle(n);
  Racine->XiCours()->SupprimerArticle(cours);
  S->Supprimer(prof);
  EXPECT_FALSE(Existe(prof));
  EXPECT_TRUE(Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(prof, TypeGenreConnexion::GConnex_Professeur).empty());
  EXPECT_EQ(Racine->XiRelationProfesseurDiplome()->GetNbArticles(), 0);
  // Only the presence of each call is checked, neither the order nor the number, as the Journal
  // may hold other calls too.
  for (const char* appel : {"Professeur.EnleverQuotites", "Professeur.SupprimerAffectationsCoutPromo",
                            "Professeur.SupprimerDiplomePreferentielTableau", "Authentifiant.Supprimer",
                            "Famille.EnleverSousFamillesAElementDuGenre", "RessourceCursus.EnleverTousLesCursusDeLaRessource"})
    EXPECT_TRUE(Contient(Journal, appel)) << appel;
  EXPECT_EQ(Photo->Appels, std::vector<std::string>{"SupprimerPhotoIndividu"});
  // Nothing names him: no programme, letter, SMS, document or panel is handed over.
  EXPECT_TRUE(Programme->Appels.empty());
  EXPECT_TRUE(Lettres->Appels.empty());
  EXPECT_TRUE(SMS->Appels.empty());
  EXPECT_TRUE(Documents->Appels.empty());
  EXPECT_TRUE(Panneaux->Appels.empty());
  // Deleting the teacher removes his link to the diploma, not the class it points to.
  EXPECT_TRUE(Existe(classe));
}

TEST_F(SuppressionRessources, ClasseAvecPartitionsEtHistorique) {
  uint32_t defaut = 0;
  // Classe returns the class and gives the number of its default partition through the second
  // argument.
  const uint32_t classe = Classe("M1", defaut);
  const uint32_t p = CreerPartition(classe, "Groupes");
  // Two TD in a named partition and an option in the default one: the cascade must empty both
  // partitions, not only the named one.
  const uint32_t td1 = Creer(G::TD, "TD1", p), td2 = Creer(G::TD, "TD2", p);
  const uint32_t opt = Creer(G::Option, "Latin", defaut);
  // A product other than 0 means that none of the three numbers is 0.
  ASSERT_NE(td1 * td2 * opt, 0u);
  TypeEleveHistorique eh;
  Racine->XiEleveHistorique()->InitialiserArticle(eh);
  eh.Nom = "Martin";
  const uint32_t ancien = Racine->XiEleveHistorique()->Creer(eh);
  uint32_t relation = 0;
  // The relation of 2020 joins the class, still in the base (TH_Promo), to a student of the
  // history. Its number comes back in the last argument and is used to find it after the deletion.
  Liste.GetService<IServiceRelationHistoriqueRessourceEleve>()->Creer(2020, classe, TGH::TH_Promo, ancien,
                                                                        TGH::TH_EleveHistorique, relation);
  ASSERT_NE(relation, 0u);

  S->Supprimer(classe);
  for (uint32_t n : {classe, td1, td2, opt}) EXPECT_FALSE(Existe(n)) << n;
  EXPECT_TRUE(Racine->XiPartition()->GetPartitionsDeClasse(classe).empty());
  // The class service is called exactly once, whatever the number of parts deleted.
  EXPECT_EQ(Classes->Appels, std::vector<std::string>{"ModifierCoordinateurDuTableau"});
  // The relation outlives the class. Its kind becomes TH_PromoHistorique, and its resource number
  // must now be read in the history table, where a copy keeps the name and code of the class.
  const TypeRelationHistoriqueRessourceEleve& h = *Racine->XiRelationHistoriqueRessourceEleve()->Donnees(relation);
  EXPECT_EQ(h.GenreRessourceHistorique, TGH::TH_PromoHistorique);
  const TypeRessourceHistorique* promo = Racine->XiRessourceHistorique()->Donnees(h.NumeroRessource);
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(promo->Nom, "M1");
  // The code is kept along with the name, and both are given again when the class is created
  // below.
  EXPECT_EQ(promo->Code, "CM1");

  // The class made again under the same identity takes its history back.
  const uint32_t encore = Creer(G::Classe, "M1", 0, "CM1");
  // The same relation turns back: it takes the number of the new class and the kind TH_Promo. The
  // record is read again because its content has changed since the first reading.
  const TypeRelationHistoriqueRessourceEleve& reprise = *Racine->XiRelationHistoriqueRessourceEleve()->Donnees(relation);
  EXPECT_EQ(reprise.NumeroRessource, encore);
  EXPECT_EQ(reprise.GenreRessourceHistorique, TGH::TH_Promo);
}

TEST_F(SuppressionRessources, SupprimerUnTDRecoloreLesPartitions) {
  uint32_t defaut = 0;
  const uint32_t classe = Classe("M2", defaut);
  // Each partition gets one TD, so both count when colours are handed out.
  const uint32_t p1 = CreerPartition(classe, "A"), p2 = CreerPartition(classe, "B");
  const uint32_t td1 = Creer(G::TD, "TD1", p1);
  Creer(G::TD, "TD2", p2);
  // Colours are set by a direct call, to have a known start: A holds the first colour, B the
  // second.
  Impl->RecolorerPartitionsClasse(classe);
  const int32_t premiere = Racine->XiPartition()->Donnees(p1)->CouleurParties;
  const int32_t seconde = Racine->XiPartition()->Donnees(p2)->CouleurParties;
  // If both colours were equal, the last check would pass without any recolouring.
  ASSERT_NE(premiere, seconde);
  // Partition A loses its only part, so it no longer takes a colour and B moves up from the second
  // to the first. The deletion has to start this recolouring itself; the test does not call it
  // again.
  S->Supprimer(td1);
  EXPECT_FALSE(Existe(td1));
  // B is now the first named partition with parts.
  EXPECT_EQ(Racine->XiPartition()->Donnees(p2)->CouleurParties, premiere);
}

TEST_F(SuppressionRessources, GroupeDeSallesEtSalle) {
  uint32_t groupe = 0, a = 0, b = 0;
  ASSERT_NO_THROW(Salles->Creer("GA", "Amphis", 0, groupe));
  // The group is set to two rooms, the number put into it below.
  ASSERT_NO_THROW(Salles->ModifierNombreSalles(groupe, 2));
  ASSERT_NO_THROW(Salles->Creer("SA", "A", 0, a));
  ASSERT_NO_THROW(Salles->Creer("SB", "B", 0, b));
  const uint32_t deux[] = {a, b};
  ASSERT_NO_THROW(Salles->ModifierGroupeDeSalleDuTableau(deux, groupe, OOT_AnnulerSiErreur));
  ASSERT_EQ(Racine->RequetesSalles()->GetGroupeDeSalles(a), groupe);
  // Deleting the group only frees its rooms: they give 0 as their group, and A can still be read
  // with its own number of rooms, 1.
  Salles->Supprimer(groupe);
  EXPECT_FALSE(Existe(groupe));
  EXPECT_EQ(Racine->RequetesSalles()->GetGroupeDeSalles(a), 0u);
  EXPECT_EQ(Racine->RequetesSalles()->GetGroupeDeSalles(b), 0u);
  EXPECT_EQ(R(a).NombreSalles, 1);

  // A room's usher links and login go with it.
  TypePersonnel pers;
  Racine->XiPersonnel()->InitialiserArticle(pers);
  pers.Nom = "Huissier";
  uint32_t huissier = 0;
  ASSERT_NO_THROW(huissier = Racine->XiPersonnel()->Creer(pers));
  TypeRelationLogisticienSalle lien;
  lien.NumeroLogisticien = huissier;
  lien.NumeroSalle = a;
  ASSERT_NO_THROW(Racine->XiRelationLogisticienSalle()->Creer(lien));
  // A login is added only when the room has none, so the count of exactly 1 below holds in both
  // cases.
  if (Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(a, TypeGenreConnexion::GConnex_Salle).empty())
    Authentifiant(a, TypeGenreConnexion::GConnex_Salle, "salleA");
  ASSERT_EQ(Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(a, TypeGenreConnexion::GConnex_Salle).size(), 1u);
  Salles->Supprimer(a);
  EXPECT_FALSE(Existe(a));
  EXPECT_EQ(Racine->XiRelationLogisticienSalle()->GetNbArticles(), 0);
  EXPECT_TRUE(Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(a, TypeGenreConnexion::GConnex_Salle).empty());
  // The usher himself stays; only his link to the room is removed.
  EXPECT_TRUE(Racine->XiPersonnel()->ArticleExiste(huissier));
}

// The right to change students is asked only when the resource has some.
TEST_F(SuppressionRessources, ElevesEtDroitDeLesModifier) {
  // One case: whether the group has a student, whether the right to change students is held, and
  // the message expected, "" when the deletion must succeed.
  struct Cas {
    bool AvecEleve, Droit;
    const char* Refus;
  };
  for (const Cas& c : {Cas{true, false, "Droits insuffisants"}, Cas{false, false, ""}, Cas{true, true, ""}}) {
    // The trace shows the two flags as digits: 10 is a student without the right, 00 neither, 11
    // both.
    SCOPED_TRACE(std::to_string(c.AvecEleve) + std::to_string(c.Droit));
    // The cases run in one fixture, so the rights of the previous one are wiped first.
    Refuses.clear();
    if (!c.Droit) Refuses.insert(TypeDroitRessource::ModifierEleve);
    // The refused group of the first case stays in the base. The record count in the name keeps
    // the next groups from taking the same name.
    const uint32_t groupe = Creer(G::Groupe, "G" + std::to_string(Racine->XiRessource()->GetNbArticles()));
    uint32_t eleve = 0;
    if (c.AvecEleve) {
      eleve = NouvelEleve("Durand" + std::to_string(Racine->XiEleve()->GetNbArticles()));
      Inscrire(eleve, groupe);
    }
    // Taken once the student is enrolled; otherwise his own creation would count as a change.
    const std::vector<int64_t> avant = Tout();
    bool parent = false;
    EXPECT_EQ(RefusSuppression([&] { S->Supprimer(groupe); }, parent), c.Refus);
    // Tests the first character, which is the closing zero for "": the branch is taken only when a
    // refusal is expected.
    if (*c.Refus) {
      EXPECT_TRUE(parent);
      EXPECT_EQ(Tout(), avant);
    } else {
      EXPECT_FALSE(Existe(groupe));
      // The student leaves the group but keeps his record.
      if (eleve) EXPECT_TRUE(Racine->XiEleve()->ArticleExiste(eleve));
    }
  }
}

// The deletion right of each kind; groups need none.
TEST_F(SuppressionRessources, DroitDeSuppressionParGenre) {
  struct Cas {
    G Genre;
    TypeDroitRessource Droit;
  };
  for (const Cas& c : {Cas{G::Professeur, TypeDroitRessource::SupprimerProf},
                       Cas{G::Salle, TypeDroitRessource::SupprimerSalle},
                       Cas{G::Classe, TypeDroitRessource::SupprimerDiplome}}) {
    // The right is withdrawn before the creation, which must still succeed: it does not depend on
    // the right to delete.
    Refuses = {c.Droit};
    const uint32_t n = Creer(c.Genre, "X" + std::to_string(Racine->XiRessource()->GetNbArticles()));
    bool parent = false;
    // The message is that of the child result, while parent confirms that it came wrapped in
    // "Suppression impossible".
    EXPECT_EQ(RefusSuppression([&] { S->Supprimer(n); }, parent), "Droits insuffisants");
    EXPECT_TRUE(parent);
    EXPECT_TRUE(Existe(n));
    // The same resource is deleted once the right is back, so the missing right was the only
    // obstacle.
    Refuses.clear();
    S->Supprimer(n);
    EXPECT_FALSE(Existe(n));
  }
  // Four deletion rights are refused together, and the group must still go.
  Refuses = {TypeDroitRessource::SupprimerProf, TypeDroitRessource::SupprimerSalle,
             TypeDroitRessource::SupprimerDiplome, TypeDroitRessource::SupprimerTD};
  const uint32_t groupe = Creer(G::Groupe, "Libre");
  S->Supprimer(groupe);
  EXPECT_FALSE(Existe(groupe));
}

TEST_F(SuppressionRessources, TableauContinueSiErreur) {
  const uint32_t occupee = Creer(G::Salle, "Occupée"), libre = Creer(G::Salle, "Libre");
  Cours(occupee);
  // The free room stands between a room used by a course and an unknown number. Each of these
  // fails for its own reason, so 1 success and 2 failures are expected, and the first failure must
  // not stop the loop.
  const uint32_t tableau[] = {occupee, libre, 9999};
  Intf<IResultatOperationTableau> t = Tableau(S->SupprimerTableau(tableau, OOT_ContinuerSiErreur));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_EQ(t->GetNbEchecs(), 2);
  EXPECT_TRUE(Existe(occupee));
  EXPECT_FALSE(Existe(libre));
}

// The version patcher of older bases deletes the resources without name
// through this service: an unnamed room goes with what names it; an unnamed
// teacher who still gives a course is refused, stays, and the patcher
// reports him as its failed article.
TEST_F(SuppressionRessources, PatcheurRessourcesSansNom) {
  Enregistrer<IServiceParametresIndispoParDefaut>();
  Racine->ParametresDemiPension()->SetGenresRessources({ProfesseurEx});
  // The second room keeps its name and serves as a control: the patcher must leave it.
  const uint32_t salle = Creer(G::Salle, "S1"), prof = Creer(G::Professeur, "P1"), nommee = Creer(G::Salle, "S2");
  // The names are cleared directly in the table, without going through the resource service.
  for (uint32_t n : {salle, prof}) {
    TypeRessource r = R(n);
    r.Nom.clear();
    Racine->XiRessource()->Modifier(n, r);
  }
  // Only the teacher gets a course, so he is refused while the unnamed room can go.
  Cours(prof);
  // The courses' subject named, so that no other patcher has work.
  TypeMatiere m = *Racine->XiMatiere()->Donnees(Refs.Matiere);
  m.Libelle = "Mathématiques";
  Racine->XiMatiere()->Modifier(Refs.Matiere, m);
  // The room's login, made with the room or here.
  std::vector<uint32_t> logins = Racine->XiAuthentifiant()->GetAuthentifiantsIndividu(salle, TypeGenreConnexion::GConnex_Salle);
  if (logins.empty()) logins.push_back(Authentifiant(salle, TypeGenreConnexion::GConnex_Salle, "salle-sans-nom"));
  // The number is kept now, because after the deletion the login can no longer be found through
  // its room.
  const uint32_t login = logins.front();
  Intf<IListePatchsNetBase> patchs(
      static_cast<IListePatchsNetBase*>(Nouveau<TListePatcheursNetBaseKC>(Racine.get(), PNV_KC, TypeVersion{9, 9, 0, 0})));
  Intf<IResultat> echecs;
  // The failures come back through the second argument. It must not be null here, since the
  // teacher cannot be deleted, and the room must have gone in the same run.
  patchs->Executer(true, echecs);
  ASSERT_NE(echecs, nullptr);
  EXPECT_NE(echecs->GetMessage(), "");
  EXPECT_FALSE(Existe(salle));
  EXPECT_FALSE(Racine->XiAuthentifiant()->ArticleExiste(login));
  EXPECT_TRUE(Existe(prof));
  // The refused teacher still has his one course relation: his deletion left no half-done work.
  EXPECT_EQ(Racine->XiRelationCours()->GetRelationsDeRessource(prof).size(), 1u);
  EXPECT_TRUE(Existe(nommee));
  // Even with one article refused, the run must close the transactions it opened.
  EXPECT_FALSE(TransactionOuverte());
}

}  // namespace kc::essai_suppression_ressources
