// The deletion of courses on weeks through the course service, on a root
// with a users base and real transactions: the refusals, a whole deletion
// with its cancellation and everything that referred to the course, a
// booking service that cannot refuse the requests, a child's deletion
// rebuilding its parent, a parent's deletion through its children, the
// partial deletion through the change of weeks, the array operation (numbers under
// the parent, the empty parent deleted after the loop, the batch closed on
// every path, the journal after each deletion, the forcing of rights kept
// for calls of this process) and the outright deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/AppelExterieur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/Absences.h"
#include "model/AnnulationsCours.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/DemandesReservation.h"
#include "model/Eleves.h"
#include "model/Familles.h"
#include "model/Horloge.h"
#include "model/Oraux.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "model/services/Appel_idl.h"
#include "model/services/DemandeReservation_idl.h"
#include "model/services/Famille_idl.h"
#include "placement/BatchCours.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceAnnulationCours.h"
#include "services/ServiceCours.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/model/DomainesEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/placement/UtilisateursEssai.h"

namespace essai_suppression_cours {

using namespace kc;
using essai_traitements::MessageLeve;
using essai_traitements::TServiceEnregistreur;
using V = std::vector<uint32_t>;
using P = TypeParenteCours;
using E = TypeEtatCours;

// Expected when the deletion of one course is refused because of its state, a missing right, a
// protection, or weeks on which it has no session. The more precise reason is not part of what
// these tests compare.
const std::string kRefus = "Erreur(s) lors de la suppression d'un article";
// Expected when the booking request service answers with an error, which is a different message
// from the refusals grouped under kRefus.
const std::string kImpossible = "Suppression impossible";
// Expected in two places: a deletion with history when the right to cancel is missing, and an
// outright deletion called from outside. A missing right to delete in SupprimerCoursSurDomaine
// gives kRefus instead.
const std::string kDroits = "Droits insuffisants";

// Both ends are included: Semaines(1, 4) holds four weeks and Semaines(3, 3) holds one.
TypeDomaine Semaines(int de, int a) { return essai_domaines::Intervalle(de, a); }

// The course service with its rights in the test's hands; the rebuilding
// of a parent's relations (made) and the post-step recorded.
class TServiceSuppressionEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  using TServiceCours::CreerAnnulationCours;
  using TServiceCours::MettreAJourDomainesPere;
  using TServiceCours::SupprimerCoursSurDomaine;

  // The three rights are read again at each call, so a test can change them between two deletions
  // on the same service. All are granted by default, so a test names only the right it withdraws.
  bool DroitModifier = true;
  bool DroitSupprimer = true;
  bool DroitAnnuler = true;
  // Parents in the order of the calls, repeats kept. Comparing with V{pere} therefore also checks
  // that the parent was rebuilt exactly once.
  V PeresMisAJour;
  // Courses handed to the post-step, in the order of the calls and with repeats kept.
  V Compactes;

  // The call is noted and then really carried out, so tests can check both that the rebuilding was
  // asked for and which relations the parent ends up with.
  void MAJRelationsCoursPourPere(uint32_t ANumeroCoursPere) override {
    PeresMisAJour.push_back(ANumeroCoursPere);
    TServiceCours::MAJRelationsCoursPourPere(ANumeroCoursPere);
  }
  // The number is noted before the real compaction runs, because the compaction can merge children
  // and change what the tables hold. An entry therefore means that the step was started, not that
  // it changed something.
  void CompacterCours(uint32_t ANumeroCours, uint32_t& ANumeroResultat,
                      std::map<uint32_t, uint32_t>* ACorrespondances) override {
    Compactes.push_back(ANumeroCours);
    TServiceCours::CompacterCours(ANumeroCours, ANumeroResultat, ACorrespondances);
  }
  // What the frame's compactability follow-up of a relation change needs
  // nothing of here.
  Intf<IResultat> MettreAJourCompactabilite(uint32_t) override { return nullptr; }

 protected:
  // These three answers replace the real checks of rights. Protections and the state of a course
  // are not covered by them, which is why a protected or imposed course is still refused with all
  // flags at true.
  bool PeutModifierLesCours() override { return DroitModifier; }
  bool PeutSupprimerLesCours() override { return DroitSupprimer; }
  bool PeutAnnulerLesCours() override { return DroitAnnuler; }
};

// A journal keeping each operation with its outcome, and each message.
class TJournalEssai : public TJournalisationOperationCours {
 public:
  // Kind of operation, success, course number. The course is the one asked for, even when the
  // array result reports the failure under its parent.
  std::vector<std::tuple<int32_t, bool, uint32_t>> Operations;
  std::vector<std::pair<std::string, uint32_t>> Messages;
  void JournaliserOperation(int32_t genre, bool succes, uint32_t cours) override {
    Operations.emplace_back(genre, succes, cours);
  }
  // The middle argument is dropped: tests compare the text and the course alone.
  void JournaliserResultat(const std::string& texte, int32_t, uint32_t cours) override {
    Messages.emplace_back(texte, cours);
  }
  // Does nothing, so the entries recorded during a test stay complete until they are compared.
  void SupprimerJournauxInutiles() override {}
};

// Runs the real course and cancellation services on a fresh root for each test, and replaces the
// family, roll call and request services with recorders. The services find each other through
// Liste; the tests call S directly and then read the tables, the recorders and the journal.
class SuppressionCours : public ::testing::Test {
 protected:
  void SetUp() override {
    // The comma expression in a static initialiser runs both registrations once per process, at
    // the first SetUp, however many tests follow.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    Monde = std::make_unique<essai_utilisateurs::TRacineAvecUtilisateurs>();
    TBaseXiKC* r = Racine();
    // The transaction base is attached before a service is created or an article written, so that
    // the deletions of the tests run in real transactions and a failed one can be undone.
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(r));
    TSetupBaseXi::SetBaseTrans(*r, Transactions.get());
    // The root is pointed at the same list that the services below receive, so a call made through
    // the root and a call made by a service reach the same recorders.
    TSetupBaseXi::ChangerListeProxies(*r, &Liste);
    // S is a plain pointer for the tests' convenience. The reference stored in Gardes on the next
    // line is what the fixture holds on the service, so S must not be used once Gardes is cleared.
    S = Nouveau<TServiceSuppressionEssai>(&Liste, nullptr, r);
    Gardes.emplace_back(S->AsIInterface());
    // The cancellation service is the real one: the history tests read the cancellation articles
    // that it writes, not a recorded call.
    auto* annulations = Nouveau<TServiceAnnulationCours>(&Liste, nullptr, r);
    Gardes.emplace_back(annulations->AsIInterface());
    // Each registration returns a reference to the recorder; its address is kept so that tests can
    // read the calls it received, while Gardes holds the interface.
    Familles = &essai_traitements::InscrireEnregistreur<IServiceFamille>(Liste, Gardes);
    Appels = &essai_traitements::InscrireEnregistreur<IServiceAppel>(Liste, Gardes);
    Demandes = &essai_traitements::InscrireEnregistreur<IServiceDemandeReservation>(Liste, Gardes);
    // The recorders do what the services would: the family relations and
    // roll calls go, the requests leave the course.
    Familles->Comportements["EnleverSousFamillesAElementDuGenre"] = [this](const essai_traitements::TAppel& a) {
      const uint32_t c = a.Valeur<uint32_t>("ANumeroArticle");
      for (uint32_t n : Racine()->XiRelationFamille()->GetRelationsElement(c, TypeGenreFamilles::GF_Cours))
        Racine()->XiRelationFamille()->Supprimer(n);
    };
    // AppelsSupprimes receives the array of each call, and AucunRefus stays empty, so no roll call
    // is refused.
    Appels->Comportements["SupprimerTableau"] = essai_traitements::SuppressionTableau(
        *Racine()->XiAppel(), "ATableauAppels", AppelsSupprimes, AucunRefus);
    // The arguments are copied into the fixture for the test to compare. The arrays pile up in
    // DemandesRefusees, one per call, while the other values keep those of the last call.
    Demandes->Comportements["ModifierEtatDemandeTableau"] = [this](const essai_traitements::TAppel& a) {
      DemandesRefusees.push_back(a.Tableau("ATableauDemandeReservation"));
      Etat = a.Valeur<TypeEtatDemandeReservation>("AEtatDemande");
      Professeur = a.Valeur<uint32_t>("ANumeroDemandeurProfesseur");
      AvecSupprDuCours = a.Valeur<bool>("AAvecSupprDuCours");
      OnForce = a.Valeur<bool>("AOnForce");
      Option = a.Valeur<TypeOptionOperationTableau>("AOption");
      // The failure is answered before a request is touched, so that a test can tell whether the
      // course service stops there: the requests must still name the course afterwards.
      if (EchecDemandes) {
        a.Repondre(essai_traitements::ResultatTableau(0, DemandesRefusees.back()));
        return;
      }
      // Setting NumeroCours to 0 detaches the request as the real refusal would; without it the
      // request would go on naming a course about to be deleted.
      for (uint32_t d : DemandesRefusees.back())
        ModifierArticle(*Racine()->XiDemandeReservation(), d, false, [](TypeDemandeReservation& x) {
          x.NumeroCours = 0;
          x.EtatDemande = TypeEtatDemandeReservation::tdrDemandeRefusee;
        });
    };
    auto journal = std::make_unique<TJournalEssai>();
    // The pointer is taken before the move, since the unique_ptr is empty afterwards. The root
    // owns the journal from then on, and Journal is valid as long as Monde is.
    Journal = journal.get();
    r->AjouterObjetParClasse<TJournalisationOperationCours>(std::move(journal));
    // The subject, typology and weighting that the courses, and the cancellations made from them,
    // refer to. They are created once per test and shared by its courses.
    Refs = essai_placement::CreerReferencesCours(*r);
    TypeMotifAnnulation m;
    r->XiMotifAnnulation()->InitialiserArticle(m);
    m.Libelle = "Grève";
    // A deletion with history is refused without a reason for cancelling, so the fixture keeps a
    // valid one ready for the Supprimer helper.
    Motif = r->XiMotifAnnulation()->Creer(m);
    TypeRessource prof;
    r->XiRessource()->InitialiserArticle(prof);
    prof.Genre = TypeGenreRessource::Professeur;
    prof.Nom = "Prof";
    Prof = r->XiRessource()->Creer(prof);
    // The room starts as a copy of the teacher's article, so it shares the initialised fields and
    // differs by kind and name. It is created second, which matters to the test that sorts
    // relations by resource number.
    TypeRessource salle = prof;
    salle.Genre = TypeGenreRessource::Salle;
    salle.Nom = "101";
    Salle = r->XiRessource()->Creer(salle);
  }
  // The order matters: the root lets go of the list first, then the list is emptied, then the
  // references on the services are released, and the transaction base is detached last. The root
  // itself outlives all this, as Monde goes with the fixture.
  void TearDown() override {
    TSetupBaseXi::ChangerListeProxies(*Racine(), nullptr);
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*Racine(), nullptr);
  }

  TBaseXiKC* Racine() { return Monde->Racine.get(); }
  TXiCours* Table() { return Racine()->XiCours(); }

  // A fixed course placed at place 10 for 2 places on `semaines`.
  uint32_t CoursPlace(TypeDomaine semaines, P parente = P::CoursSimple, E etat = E::Pose) {
    // Place 10 and duration 2 are what the tests later expect in the course and its cancellation.
    // The parent kind is stored as given, but no family link is created: PereDe does that.
    TypeCours c;
    Table()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = parente;
    c.Etat = etat;
    c.Place = 10;
    c.Duree = 2;
    // Held weeks and potential weeks are the same here. A test that needs a mobile course, or
    // potential weeks beyond the held ones, changes the article afterwards.
    c.DomaineCours = c.DomainePotentiel = semaines;
    c.NombreSemaines = semaines.NombreSemaines();
    return Table()->Creer(c);
  }
  // A parent holding the children, rebuilt from them (no place of its own).
  uint32_t PereDe(const V& fils) {
    // The parent is built from children that already exist, then linked to them. For children on
    // weeks 1 to 5, 6 to 10 and 11 to 15 it gets weeks 1 to 15 and a count of 15.
    TypeCours p;
    Table()->InitialiserArticle(p);
    essai_placement::NommerReferencesCours(Refs, p);
    p.ParenteCours = P::CoursPere;
    p.Etat = E::Pose;
    p.Place = Racine()->ParametresTemps()->GetNombrePlacesGrille();
    p.Duree = 2;
    for (uint32_t f : fils) {
      const TypeCours* c = Table()->Donnees(f);
      p.DomaineCours = p.DomaineCours + c->DomaineCours;
      p.DomainePotentiel = p.DomainePotentiel + c->DomainePotentiel;
      // The count is a plain sum while the domains are united, so the two agree only if no two
      // children share a week. The tests keep to that.
      p.NombreSemaines += c->NombreSemaines;
    }
    const uint32_t pere = Table()->Creer(p);
    // The links follow the order of the given list, and the tests compare GetCoursFils with lists
    // in that same order.
    for (uint32_t f : fils) {
      TypeRelationParenteCours r{0, pere, f};
      Racine()->XiRelationParenteCours()->Creer(r);
    }
    return pere;
  }
  // The weeks are stored as given, without a check against those of the course: several tests rely
  // on this to create relations that run past it. The order number tells apart two relations of
  // one resource on one course.
  uint32_t Lier(uint32_t cours, uint32_t ressource, TypeDomaine semaines, int32_t ordre = 1) {
    TypeRelationCours r;
    Racine()->XiRelationCours()->InitialiserArticle(r);
    r.NumeroCours = cours;
    r.NumeroRessource = ressource;
    r.NumeroOrdre = ordre;
    r.DomaineRelation = semaines;
    return Racine()->XiRelationCours()->Creer(r);
  }
  // The request comes from a user, not a teacher, which is why the refusal is later expected with
  // 0 as the teacher's number.
  uint32_t Demande(uint32_t cours) {
    TypeDemandeReservation d;
    Racine()->XiDemandeReservation()->InitialiserArticle(d);
    d.NumeroCours = cours;
    d.GenreDemandeur = TypeDemandeurDemandeReservation::ddrUtilisateur;
    d.NumeroDemandeur = Monde->Copie;
    return Racine()->XiDemandeReservation()->Creer(d);
  }
  bool Existe(uint32_t cours) { return Table()->ArticleExiste(cours); }
  V AnnulationsDe(uint32_t cours) { return Racine()->XiAnnulationCours()->GetAnnulationsDeCours(cours); }
  // Reads the table by number, since a cancellation loses its course number when the course is
  // deleted and can no longer be found through AnnulationsDe. The result is in ascending order.
  V ToutesAnnulations() {
    V r;
    TXiAnnulationCours* a = Racine()->XiAnnulationCours();
    // The bound is far above the few cancellations a test creates; a cancellation numbered 1000 or
    // more would be missed.
    for (uint32_t n = 1; n < 1000; ++n)
      if (a->ArticleExiste(n)) r.push_back(n);
    return r;
  }
  // The refusal that the deletion of one course on the weeks raises; "" when
  // it went through.
  std::string Supprimer(uint32_t cours, TypeDomaine semaines, bool historique = false, bool forcer = false) {
    // A refusal can arrive as an exception or as a returned error. The error is thrown again here,
    // so that both come out as one string and the tests need not know which way was taken.
    return MessageLeve([&] {
      // The reason is passed even when no history is asked for. A test of a null reason has to
      // call the service itself.
      Intf<IResultat> r = S->SupprimerCoursSurDomaine(cours, semaines, Motif, historique, false, false, forcer);
      if (r && r->EstErreur()) throw Exception(r->GetMessage());
    });
  }

  // Declared first, so destroyed last: the members below, which work on its root, are gone by
  // then.
  std::unique_ptr<essai_utilisateurs::TRacineAvecUtilisateurs> Monde;
  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceSuppressionEssai* S = nullptr;
  TServiceEnregistreur* Familles = nullptr;
  TServiceEnregistreur* Appels = nullptr;
  TServiceEnregistreur* Demandes = nullptr;
  TJournalEssai* Journal = nullptr;
  essai_placement::TypeReferencesCours Refs;
  uint32_t Motif = 0, Prof = 0, Salle = 0;

  // One entry per call received, so the number of calls can be checked along with their contents.
  std::vector<V> AppelsSupprimes;
  std::set<uint32_t> AucunRefus;
  std::vector<V> DemandesRefusees;
  bool EchecDemandes = false;
  // The starting values of this group are chosen to differ from what a deletion must send: waiting
  // against refused, 99 against 0, true against false, and so on. A call that never came, or left
  // an argument out, cannot pass unnoticed.
  TypeEtatDemandeReservation Etat = TypeEtatDemandeReservation::tdrDemandeAttente;
  uint32_t Professeur = 99;
  bool AvecSupprDuCours = true, OnForce = false;
  TypeOptionOperationTableau Option = OOT_ContinuerSiErreur;
};

// --- refusals

TEST_F(SuppressionCours, RefusLaissentLeCours) {
  // An empty attendu means that the course must go. Forcing makes up for a missing right, as the
  // case without right shows, but it lifts neither an imposed state nor a protection.
  const struct {
    const char* nom;
    E etat;
    bool droit;
    bool forcer;
    bool protege;
    std::string attendu;
  } cas[] = {
      {"impose", E::Impose, true, false, false, kRefus},
      {"toujours pose", E::TjsPose, true, false, false, kRefus},
      {"impose meme force", E::Impose, false, true, false, kRefus},
      {"sans droit", E::Pose, false, false, false, kRefus},
      {"protege", E::Pose, true, false, true, kRefus},
      {"protege meme force", E::Pose, true, true, true, kRefus},
      {"sans droit mais force", E::Pose, false, true, false, ""},
      {"a poser, avec le droit", E::APoser, true, false, false, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A protected course comes from the users' world with its protection; the other cases use an
    // ordinary placed course.
    const uint32_t cours = c.protege ? Monde->CoursProtege(Refs, P::CoursSimple) : CoursPlace(Semaines(1, 4), P::CoursSimple, c.etat);
    if (c.protege)
      ModifierArticle(*Table(), cours, false, [](TypeCours& x) {
        // The protected course gets the same state, place and weeks as the others, so that the
        // protection alone explains its refusal.
        x.Etat = E::Pose;
        x.Place = 10;
        x.Duree = 2;
        x.DomaineCours = x.DomainePotentiel = Semaines(1, 4);
        x.NombreSemaines = 4;
      });
    const uint32_t rel = Lier(cours, Prof, Semaines(1, 4));
    // Set on each pass, because the service is shared by all the cases and would otherwise keep
    // the right of the one before.
    S->DroitSupprimer = c.droit;
    // The full domain covers weeks 1 to 4, so this is a whole deletion. History is asked for so
    // that a refusal can also be checked to leave no cancellation behind.
    EXPECT_EQ(Supprimer(cours, DomainePlein, true, c.forcer), c.attendu);
    EXPECT_EQ(Existe(cours), !c.attendu.empty());
    EXPECT_EQ(Racine()->XiRelationCours()->ArticleExiste(rel), !c.attendu.empty());
    if (!c.attendu.empty()) EXPECT_TRUE(AnnulationsDe(cours).empty());
  }
}

// --- whole deletion

TEST_F(SuppressionCours, SuppressionEntiereAvecHistorique) {
  // The clock is held still for the test, so the date of the cancellation can be compared exactly
  // with 46000.5.
  THorlogeFixe horloge(TDateTime(46000.5));
  TBaseXiKC* r = Racine();
  // A mobile course placed on weeks 1 to 5 of its potential weeks 1 to 20:
  // its relations run over the potential weeks.
  const uint32_t cours = CoursPlace(Semaines(1, 5));
  // Held and potential weeks now differ, which lets the test tell whether the cancellation takes
  // the 5 held weeks or the 20 potential ones.
  ModifierArticle(*Table(), cours, false, [](TypeCours& x) {
    x.CoursMobile = true;
    x.DomainePotentiel = Semaines(1, 20);
    x.NumeroSite = 0;
  });
  const uint32_t relProf = Lier(cours, Prof, Semaines(1, 20));
  // Meets the held weeks 1 to 5 on weeks 4 and 5 only, which is the cut expected in the
  // cancellation.
  const uint32_t relSalle = Lier(cours, Salle, Semaines(4, 12));
  Lier(cours, Salle, Semaines(15, 16), 2);  // outside the cancelled weeks
  // What refers to it.
  const uint32_t copie = CoursPlace(Semaines(30, 31));
  ModifierArticle(*Table(), copie, false, [&](TypeCours& x) { x.NumeroCoursCopie = cours; });
  // The protection names the same user as the one later found as author of the cancellation.
  // Unlike the one in RefusLaissentLeCours, it does not stop the deletion and must disappear with
  // the course.
  TypeProtectionCours prot{0, cours, {TypeGenreAdministre::User, Monde->Copie}};
  r->XiProtectionCours()->Creer(prot);
  TypeDisponibiliteCours dispo;
  r->XiDisponibiliteCours()->InitialiserArticle(dispo);
  dispo.NumeroCours = cours;
  dispo.PlaceDebut = 0;
  dispo.PlaceFin = 3;
  dispo.DomaineDisponibilite = Semaines(1, 20);
  r->XiDisponibiliteCours()->Creer(dispo);
  // An earlier cancellation of the same course, on week 30. It must survive the deletion and
  // merely lose its course number, so the new one has to be found by setting this one aside.
  TypeAnnulationCours ancienne;
  r->XiAnnulationCours()->InitialiserArticle(ancienne);
  ancienne.NumeroCours = cours;
  ancienne.DomaineAnnulation = Semaines(30, 30);
  ancienne.NumeroMotifAnnulation = Motif;
  ancienne.NumeroMatiere = Refs.Matiere;
  ancienne.NumeroTypologie = Refs.Typologie;
  ancienne.NumeroPonderationAvantApport = ancienne.NumeroPonderationApresApport = ancienne.NumeroPonderationT2 =
      Refs.Ponderation;
  ancienne.Modifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, Monde->Copie};
  const uint32_t annulationAncienne = r->XiAnnulationCours()->Creer(ancienne);
  TypeCursus cu;
  r->XiCursus()->InitialiserArticle(cu);
  cu.Libelle = "Licence";
  const uint32_t cursus = r->XiCursus()->Creer(cu);
  TypeRelationCoursCursus rc{0, cours, cursus, 0};
  r->XiRelationCoursCursus()->Creer(rc);
  TypeFamille fa;
  r->XiFamille()->InitialiserArticle(fa);
  fa.Nom = "Niveaux";
  const uint32_t famille = r->XiFamille()->Creer(fa);
  TypeSousFamille sf{0, famille, "L1"};
  const uint32_t sousFamille = r->XiSousFamille()->Creer(sf);
  TypeRelationFamille rf{0, cours, TypeGenreFamilles::GF_Cours, famille, sousFamille};
  r->XiRelationFamille()->Creer(rf);
  TypeAppel ap{0, cours, 3};
  const uint32_t appel = r->XiAppel()->Creer(ap);
  // The oral must go with the course, and its relation to the student with the oral, but the
  // student must stay.
  TypeOral oral;
  r->XiOral()->InitialiserArticle(oral);
  oral.NumeroCours = cours;
  const uint32_t numeroOral = r->XiOral()->Creer(oral);
  TypeEleve el;
  r->XiEleve()->InitialiserArticle(el);
  el.Nom = "Martin";
  const uint32_t eleve = r->XiEleve()->Creer(el);
  TypeRelationOralEleve roe{0, numeroOral, eleve, 0};
  const uint32_t relOral = r->XiRelationOralEleve()->Creer(roe);
  const uint32_t demande = Demande(cours);

  ASSERT_EQ(Supprimer(cours, DomainePlein, true), "");

  EXPECT_FALSE(Existe(cours));
  // One new cancellation: the course's values on the weeks it held.
  V nouvelles;
  // The search goes through the whole table, as the new cancellation no longer carries the course
  // number.
  for (uint32_t a : ToutesAnnulations())
    if (a != annulationAncienne) nouvelles.push_back(a);
  ASSERT_EQ(nouvelles.size(), 1u);
  const TypeAnnulationCours* a = r->XiAnnulationCours()->Donnees(nouvelles[0]);
  EXPECT_EQ(a->NumeroCours, 0u);  // unlinked with the course's deletion
  EXPECT_EQ(a->DomaineAnnulation, Semaines(1, 5));
  EXPECT_EQ(a->Place, 10);
  EXPECT_EQ(a->Duree, 2);
  EXPECT_EQ(a->NumeroMatiere, Refs.Matiere);
  EXPECT_EQ(a->NumeroTypologie, Refs.Typologie);
  EXPECT_EQ(a->NumeroPonderationAvantApport, Refs.Ponderation);
  EXPECT_EQ(a->NumeroPonderationApresApport, Refs.Ponderation);
  EXPECT_EQ(a->NumeroPonderationT2, Refs.Ponderation);
  EXPECT_EQ(a->NumeroMotifAnnulation, Motif);
  EXPECT_EQ(a->DateAnnulation, TDateTime(46000.5));
  EXPECT_EQ(a->Modifiant.Genre, TypeGenreModifiant::dmUtilisateur);
  EXPECT_EQ(a->Modifiant.Numero, Monde->Copie);
  // One cancellation relation per relation meeting those weeks, cut to them.
  std::map<uint32_t, TypeDomaine> liens;
  // The key of the map is the resource, so the teacher and the room each count once. The room's
  // second relation, of order 2, lies on weeks 15 and 16 and must not appear; the check on order 1
  // would catch it.
  for (uint32_t l : r->XiRelationAnnulationCoursRessource()->GetRelationsDeAnnulation(nouvelles[0])) {
    const TypeRelationAnnulationCoursRessource* x = r->XiRelationAnnulationCoursRessource()->Donnees(l);
    EXPECT_EQ(x->NumeroOrdre, 1);
    liens[x->NumeroRessource] = x->DomaineRelation;
  }
  // The teacher's 1 to 20 cut to 1 to 5 gives 1 to 5; the room's 4 to 12 cut to the same weeks
  // gives 4 to 5.
  EXPECT_EQ(liens, (std::map<uint32_t, TypeDomaine>{{Prof, Semaines(1, 5)}, {Salle, Semaines(4, 5)}}));
  // Nothing refers to the course any more.
  EXPECT_FALSE(r->XiRelationCours()->ArticleExiste(relProf));
  EXPECT_FALSE(r->XiRelationCours()->ArticleExiste(relSalle));
  EXPECT_TRUE(r->XiRelationCours()->GetRelationsDuCours(cours).empty());
  EXPECT_TRUE(r->XiDisponibiliteCours()->GetDisponibilitesDuCours(cours).empty());
  EXPECT_TRUE(r->XiProtectionCours()->GetProtectionsDeCours(cours).empty());
  // The copy itself stays; only its reference back to the deleted course is reset to 0.
  EXPECT_EQ(Table()->Donnees(copie)->NumeroCoursCopie, 0u);
  EXPECT_EQ(r->XiAnnulationCours()->Donnees(annulationAncienne)->NumeroCours, 0u);
  EXPECT_TRUE(r->XiRelationCoursCursus()->GetRelationsDuCours(cours).empty());
  EXPECT_TRUE(r->XiRelationFamille()->GetRelationsElement(cours, TypeGenreFamilles::GF_Cours).empty());
  EXPECT_FALSE(r->XiOral()->ArticleExiste(numeroOral));
  EXPECT_FALSE(r->XiRelationOralEleve()->ArticleExiste(relOral));
  EXPECT_TRUE(r->XiEleve()->ArticleExiste(eleve));
  // A single call with a single roll call: the deletion goes through the service's array operation
  // and not through the table.
  EXPECT_EQ(AppelsSupprimes, (std::vector<V>{{appel}}));
  EXPECT_EQ(Appels->Appels, (std::vector<std::string>{"SupprimerTableau"}));
  EXPECT_EQ(Familles->Appels, (std::vector<std::string>{"EnleverSousFamillesAElementDuGenre"}));
  // The requests refused, forced, the course kept out of it, a user asking.
  EXPECT_EQ(DemandesRefusees, (std::vector<V>{{demande}}));
  EXPECT_EQ(Etat, TypeEtatDemandeReservation::tdrDemandeRefusee);
  EXPECT_EQ(Professeur, 0u);
  EXPECT_FALSE(AvecSupprDuCours);
  EXPECT_TRUE(OnForce);
  EXPECT_EQ(Option, OOT_AnnulerSiErreur);
}

// The cancellation is created directly, without deleting the course, so it stays linked to it and
// can be read through AnnulationsDe.
TEST_F(SuppressionCours, AnnulationSurLesSemainesDemandees) {
  THorlogeFixe horloge(TDateTime(46001.25));
  const uint32_t cours = CoursPlace(Semaines(1, 10));
  Lier(cours, Prof, Semaines(1, 10));
  Lier(cours, Salle, Semaines(1, 3));
  Lier(cours, Salle, Semaines(6, 8), 2);
  // The request is cut to the weeks of the course, 1 to 10: weeks 3 to 6 remain and 20 to 22 drop
  // out. The room's 1 to 3 then gives week 3, and its 6 to 8 gives week 6, each under its own
  // order number.
  S->CreerAnnulationCours(cours, Semaines(3, 6) + Semaines(20, 22), Motif);
  const V annulations = AnnulationsDe(cours);
  ASSERT_EQ(annulations.size(), 1u);
  const TypeAnnulationCours* a = Racine()->XiAnnulationCours()->Donnees(annulations[0]);
  EXPECT_EQ(a->DomaineAnnulation, Semaines(3, 6));
  EXPECT_EQ(a->DateAnnulation, TDateTime(46001.25));
  std::vector<std::tuple<uint32_t, int32_t, TypeDomaine>> liens;
  for (uint32_t l : Racine()->XiRelationAnnulationCoursRessource()->GetRelationsDeAnnulation(annulations[0])) {
    const TypeRelationAnnulationCoursRessource* x = Racine()->XiRelationAnnulationCoursRessource()->Donnees(l);
    liens.emplace_back(x->NumeroRessource, x->NumeroOrdre, x->DomaineRelation);
  }
  // Sorted by resource and order, so the comparison does not depend on the order in which
  // relations are listed. The expected list counts on the teacher, created first, having the lower
  // number.
  std::sort(liens.begin(), liens.end(), [](const auto& x, const auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
  });
  EXPECT_EQ(liens, (std::vector<std::tuple<uint32_t, int32_t, TypeDomaine>>{
                       {Prof, 1, Semaines(3, 6)}, {Salle, 1, Semaines(3, 3)}, {Salle, 2, Semaines(6, 6)}}));
  // Weeks the course does not hold cancel nothing.
  S->CreerAnnulationCours(cours, Semaines(20, 22), Motif);
  EXPECT_EQ(AnnulationsDe(cours).size(), 1u);
}

// A course with nothing but a teacher relation: no family, roll call or request exists, and none
// of the three services may be called for an empty list.
TEST_F(SuppressionCours, ServicesAppelesSeulementQuandIlsOntAFaire) {
  const uint32_t cours = CoursPlace(Semaines(1, 4));
  Lier(cours, Prof, Semaines(1, 4));
  ASSERT_EQ(Supprimer(cours, DomainePlein), "");
  EXPECT_FALSE(Existe(cours));
  EXPECT_TRUE(Familles->Appels.empty());
  EXPECT_TRUE(Appels->Appels.empty());
  EXPECT_TRUE(Demandes->Appels.empty());
  // Without history, no cancellation.
  EXPECT_TRUE(ToutesAnnulations().empty());
}

TEST_F(SuppressionCours, EchecDuServiceDesDemandesNeSupprimeRien) {
  const uint32_t cours = CoursPlace(Semaines(1, 4));
  const uint32_t rel = Lier(cours, Prof, Semaines(1, 4));
  const uint32_t demande = Demande(cours);
  // Makes the recorder answer with an error and leave the requests alone.
  EchecDemandes = true;
  EXPECT_EQ(Supprimer(cours, DomainePlein, true), kImpossible);
  // The service was really asked, so the deletion stopped on its answer and not on an earlier
  // check.
  EXPECT_EQ(DemandesRefusees, (std::vector<V>{{demande}}));
  EXPECT_TRUE(Existe(cours));
  EXPECT_TRUE(Racine()->XiRelationCours()->ArticleExiste(rel));
  EXPECT_EQ(Racine()->XiDemandeReservation()->Donnees(demande)->NumeroCours, cours);
  // History was requested, so this also checks that no cancellation outlives the failed deletion.
  EXPECT_TRUE(ToutesAnnulations().empty());
}

TEST_F(SuppressionCours, HistoriqueDemandeUnDroitEtUnMotif) {
  const struct {
    const char* nom;
    bool droit;
    bool motifNul;
  } cas[] = {{"sans aucun des trois droits", false, false}, {"motif nul", true, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t cours = CoursPlace(Semaines(1, 4));
    // Only the right to cancel changes; the rights to modify and delete keep their default of
    // true, so the first case rests on this one.
    S->DroitAnnuler = c.droit;
    const std::string m = MessageLeve([&] {
      // The helper would pass the fixture's reason, so the service is called directly to be able
      // to give 0.
      Intf<IResultat> r =
          S->SupprimerCoursSurDomaine(cours, DomainePlein, c.motifNul ? 0 : Motif, true, false, false, false);
      if (r && r->EstErreur()) throw Exception(r->GetMessage());
    });
    EXPECT_NE(m, "");
    // For a null reason the test asks for a refusal of some kind, without fixing its text.
    if (!c.motifNul) EXPECT_EQ(m, kDroits);
    EXPECT_TRUE(Existe(cours));
    EXPECT_TRUE(ToutesAnnulations().empty());
  }
}

// --- families

TEST_F(SuppressionCours, DernieresSemainesDUnFilsRecalculentLePere) {
  const uint32_t a = CoursPlace(Semaines(1, 5), P::CoursFils);
  const uint32_t b = CoursPlace(Semaines(6, 10), P::CoursFils);
  const uint32_t c = CoursPlace(Semaines(11, 15), P::CoursFils);
  // Another place keeps b and c apart through the compaction.
  ModifierArticle(*Table(), c, false, [](TypeCours& x) { x.Place = 20; });
  const uint32_t pere = PereDe({a, b, c});
  Lier(pere, Prof, Semaines(1, 15));
  // The room is on the parent for weeks 1 to 5 because child a alone uses it. Once a is gone, no
  // child justifies this relation.
  Lier(pere, Salle, Semaines(1, 5));
  Lier(a, Prof, Semaines(1, 5));
  Lier(a, Salle, Semaines(1, 5));
  const uint32_t relB = Lier(b, Prof, Semaines(6, 10));
  Lier(c, Prof, Semaines(11, 15));

  // The weeks are named exactly rather than with the full domain: they cover all of a, so the
  // child goes whole and its parent is worked out again from b and c.
  ASSERT_EQ(Supprimer(a, Semaines(1, 5)), "");

  EXPECT_FALSE(Existe(a));
  EXPECT_EQ(Racine()->XiRelationParenteCours()->GetCoursFils(pere), (V{b, c}));
  const TypeCours* p = Table()->Donnees(pere);
  EXPECT_EQ(p->DomaineCours, Semaines(6, 15));
  EXPECT_EQ(p->DomainePotentiel, Semaines(6, 15));
  // Five weeks of b and five of c.
  EXPECT_EQ(p->NombreSemaines, 10);
  EXPECT_EQ(S->PeresMisAJour, V{pere});
  // The parent's relations rebuilt from the children left: the room is gone
  // with the child that held it.
  std::map<uint32_t, TypeDomaine> duPere;
  // Keyed by resource: the teacher's weeks from b and c are expected joined into one relation on
  // weeks 6 to 15.
  for (uint32_t n : Racine()->XiRelationCours()->GetRelationsDuCours(pere)) {
    const TypeRelationCours* rel = Racine()->XiRelationCours()->Donnees(n);
    duPere[rel->NumeroRessource] = rel->DomaineRelation;
  }
  EXPECT_EQ(duPere, (std::map<uint32_t, TypeDomaine>{{Prof, Semaines(6, 15)}}));
  EXPECT_EQ(Racine()->XiRelationCours()->Donnees(relB)->DomaineRelation, Semaines(6, 10));
  // The parent goes through the post-step.
  EXPECT_EQ(S->Compactes, V{pere});
}

TEST_F(SuppressionCours, RelationsDUnPereFixeCoupeesASesSemaines) {
  // Relations running past the weeks of a fixed family are cut to them; a
  // mobile child there cannot be cut.
  const uint32_t a = CoursPlace(Semaines(1, 5), P::CoursFils);
  const uint32_t b = CoursPlace(Semaines(6, 10), P::CoursFils);
  // A third child, elsewhere, keeps the family through the compaction.
  const uint32_t tiers = CoursPlace(Semaines(11, 15), P::CoursFils);
  ModifierArticle(*Table(), tiers, false, [](TypeCours& x) { x.Place = 20; });
  const uint32_t pere = PereDe({a, b, tiers});
  // Two relations that run past child b's weeks 6 to 10: this one overlaps them and is cut from 6
  // to 20 down to 6 to 10. The next, on weeks 30 to 32, has nothing in common with them and must
  // vanish.
  const uint32_t relB = Lier(b, Salle, Semaines(6, 20));
  Lier(b, Prof, Semaines(30, 32));
  ASSERT_EQ(Supprimer(a, DomainePlein), "");
  EXPECT_EQ(Racine()->XiRelationCours()->GetRelationsDuCours(b), V{relB});
  EXPECT_EQ(Racine()->XiRelationCours()->Donnees(relB)->DomaineRelation, Semaines(6, 10));
  for (uint32_t n : Racine()->XiRelationCours()->GetRelationsDuCours(pere))
    EXPECT_EQ(Racine()->XiRelationCours()->Donnees(n)->DomaineRelation * Semaines(16, 52), TypeDomaine());

  const uint32_t c = CoursPlace(Semaines(1, 5), P::CoursFils);
  const uint32_t d = CoursPlace(Semaines(6, 10), P::CoursFils);
  // The family is the same as before except that the child left behind is mobile, which alone
  // turns the deletion into an error.
  ModifierArticle(*Table(), d, false, [](TypeCours& x) { x.CoursMobile = true; });
  const uint32_t autre = PereDe({c, d});
  EXPECT_EQ(Supprimer(c, DomainePlein), "Contexte d'appel incorrect");
  EXPECT_TRUE(Existe(c));
  // Both links are still there: the failure comes after c was chosen for deletion, yet leaves the
  // family as it was.
  EXPECT_EQ(Racine()->XiRelationParenteCours()->GetCoursFils(autre), (V{c, d}));
}

TEST_F(SuppressionCours, PereSupprimeAvecSesFils) {
  const uint32_t a = CoursPlace(Semaines(1, 5), P::CoursFils);
  const uint32_t b = CoursPlace(Semaines(6, 10), P::CoursFils);
  // The two children need different places, because the cancellations are gathered by place at the
  // end of the test.
  ModifierArticle(*Table(), b, false, [](TypeCours& x) { x.Place = 20; });
  const uint32_t pere = PereDe({a, b});
  Lier(pere, Prof, Semaines(1, 10));
  Lier(a, Prof, Semaines(1, 5));
  Lier(b, Prof, Semaines(6, 10));

  ASSERT_EQ(Supprimer(pere, DomainePlein, true), "");

  for (uint32_t n : {a, b, pere}) EXPECT_FALSE(Existe(n)) << n;
  EXPECT_TRUE(Racine()->XiRelationParenteCours()->GetCoursFils(pere).empty());
  // The parent goes too, so working out its relations after each child would be useless and must
  // not happen.
  EXPECT_TRUE(S->PeresMisAJour.empty());
  // Each child leaves its cancellation with its place; the parent none.
  std::map<int32_t, TypeDomaine> annulees;
  // Two entries are expected, at places 10 and 20. A cancellation made for the parent would carry
  // the parent's own place and show up as a third.
  for (uint32_t n : ToutesAnnulations()) {
    const TypeAnnulationCours* x = Racine()->XiAnnulationCours()->Donnees(n);
    annulees[x->Place] = x->DomaineAnnulation;
  }
  EXPECT_EQ(annulees, (std::map<int32_t, TypeDomaine>{{10, Semaines(1, 5)}, {20, Semaines(6, 10)}}));
}

TEST_F(SuppressionCours, MettreAJourDomainesPere) {
  const uint32_t a = CoursPlace(Semaines(1, 3), P::CoursFils);
  const uint32_t b = CoursPlace(Semaines(8, 9), P::CoursFils);
  ModifierArticle(*Table(), b, false, [](TypeCours& x) { x.DomainePotentiel = Semaines(8, 12); });
  // The parent is first built from a alone, and b is linked by hand afterwards. Its domains are
  // therefore out of date, on weeks 1 to 3, until the method is called.
  const uint32_t pere = PereDe({a});
  TypeRelationParenteCours r{0, pere, b};
  Racine()->XiRelationParenteCours()->Creer(r);
  S->MettreAJourDomainesPere(pere);
  const TypeCours* p = Table()->Donnees(pere);
  EXPECT_EQ(p->DomaineCours, Semaines(1, 3) + Semaines(8, 9));
  EXPECT_EQ(p->DomainePotentiel, Semaines(1, 3) + Semaines(8, 12));
  // Three weeks of a and two of b: the count follows the held weeks, not the potential ones, which
  // would give eight.
  EXPECT_EQ(p->NombreSemaines, 5);
  EXPECT_EQ(S->PeresMisAJour, V{pere});
}

// --- partial deletion

TEST_F(SuppressionCours, SuppressionPartielle) {
  // Some weeks of a course: they go from the course and its relation, the
  // course stays at its place, and the history cancels those weeks; no week
  // of the course there: refused, nothing changes.
  const struct {
    const char* nom;
    TypeDomaine semaines;
    std::string attendu;
    TypeDomaine reste;
    size_t annulations;
  } cas[] = {
      {"une partie des semaines", Semaines(3, 4), "", Semaines(1, 2) + Semaines(5, 10), 1},
      {"aucune semaine du cours", Semaines(20, 22), kRefus, Semaines(1, 10), 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new course on each pass, so the first case's cut does not affect the second.
    const uint32_t cours = CoursPlace(Semaines(1, 10));
    const uint32_t rel = Lier(cours, Prof, Semaines(1, 10));
    // Cancellations from the previous pass stay in the table, so the test compares the counts
    // before and after rather than expecting a fixed number.
    const V avant = ToutesAnnulations();
    EXPECT_EQ(Supprimer(cours, c.semaines, true), c.attendu);
    ASSERT_TRUE(Existe(cours));
    EXPECT_EQ(Table()->Donnees(cours)->DomaineCours, c.reste);
    // Ten weeks less the two deleted leave eight; in the refused case the count stays at ten.
    EXPECT_EQ(Table()->Donnees(cours)->NombreSemaines, c.reste.NombreSemaines());
    EXPECT_EQ(Table()->Donnees(cours)->Place, 10);
    EXPECT_EQ(Table()->Donnees(cours)->Etat, E::Pose);
    EXPECT_EQ(Racine()->XiRelationCours()->Donnees(rel)->DomaineRelation, c.reste);
    const V apres = ToutesAnnulations();
    ASSERT_EQ(apres.size(), avant.size() + c.annulations);
    // The list is in ascending order of number, so its last entry is taken as the cancellation
    // just created.
    if (c.annulations == 1)
      EXPECT_EQ(Racine()->XiAnnulationCours()->Donnees(apres.back())->DomaineAnnulation, c.semaines);
  }
}

TEST_F(SuppressionCours, PartieDUnPereParSesFils) {
  // Weeks 1 to 5 of a fixed parent: the child on them goes whole, with its
  // cancellation; the others, without a week there, are left (a place of
  // their own each keeps them apart); the parent keeps the rest.
  const uint32_t a = CoursPlace(Semaines(1, 5), P::CoursFils);
  const uint32_t b = CoursPlace(Semaines(6, 10), P::CoursFils);
  const uint32_t c = CoursPlace(Semaines(11, 15), P::CoursFils);
  ModifierArticle(*Table(), c, false, [](TypeCours& x) { x.Place = 20; });
  const uint32_t pere = PereDe({a, b, c});
  ASSERT_EQ(Supprimer(pere, Semaines(1, 5), true), "");
  EXPECT_FALSE(Existe(a));
  EXPECT_EQ(Racine()->XiRelationParenteCours()->GetCoursFils(pere), (V{b, c}));
  EXPECT_EQ(Table()->Donnees(pere)->DomaineCours, Semaines(6, 15));
  EXPECT_EQ(Table()->Donnees(pere)->NombreSemaines, 10);
  const V annulations = ToutesAnnulations();
  // A single one, for child a: neither the parent nor the untouched children leave a cancellation.
  ASSERT_EQ(annulations.size(), 1u);
  EXPECT_EQ(Racine()->XiAnnulationCours()->Donnees(annulations[0])->DomaineAnnulation, Semaines(1, 5));
  // Looks for the parent among the compacted courses without fixing the whole list, so other
  // compactions on the way do not fail the test.
  EXPECT_NE(std::find(S->Compactes.begin(), S->Compactes.end(), pere), S->Compactes.end());
}

TEST_F(SuppressionCours, SemainesVerrouilleesGardees) {
  // Weeks 1 and 2 locked: deleting weeks 1 to 10 of a course on them is a
  // partial deletion; a course without locked weeks goes whole.
  Racine()->ParametresTemps()->SetDomaineVerrouillage(Semaines(1, 2));
  const uint32_t tenu = CoursPlace(Semaines(1, 10));
  const uint32_t libre = CoursPlace(Semaines(3, 10));
  EXPECT_EQ(Supprimer(tenu, Semaines(1, 10)), "");
  ASSERT_TRUE(Existe(tenu));
  EXPECT_EQ(Table()->Donnees(tenu)->DomaineCours, Semaines(1, 2));
  EXPECT_EQ(Supprimer(libre, Semaines(1, 10)), "");
  EXPECT_FALSE(Existe(libre));
}

// --- the array operation

TEST_F(SuppressionCours, TableauNumerosSousLePere) {
  // Child a is imposed, so its deletion is refused while that of b succeeds. Child c stays, so the
  // parent is not left empty.
  const uint32_t a = CoursPlace(Semaines(1, 5), P::CoursFils, E::Impose);
  const uint32_t b = CoursPlace(Semaines(6, 10), P::CoursFils);
  const uint32_t c = CoursPlace(Semaines(11, 15), P::CoursFils);
  // Another place keeps a and c apart through the compaction.
  ModifierArticle(*Table(), c, false, [](TypeCours& x) { x.Place = 20; });
  const uint32_t pere = PereDe({a, b, c});
  // A number that no course of this test carries, to send a missing course through the loop.
  constexpr uint32_t kAbsent = 4242;
  const V tableau{a, kAbsent, b};
  // With the option to continue, the two failures do not stop the loop, and b, last in the list,
  // is still deleted.
  Intf<IResultat> r = S->SupprimerTableau(tableau, DomainePlein, false, true, false, 0, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  Intf<IResultatOperationTableau> t = r.Query<IResultatOperationTableau>();
  ASSERT_TRUE(t);
  // The refused child under its parent's number, the missing course under
  // its own.
  EXPECT_EQ(t->GetNumerosEnEchec(), (V{pere, kAbsent}));
  EXPECT_EQ(t->GetNbSucces(), 1);
  EXPECT_TRUE(Existe(a));
  EXPECT_FALSE(Existe(b));
  EXPECT_TRUE(Existe(pere));
  EXPECT_FALSE(EstEnModeBatchCours());
  // The journal after each deletion, with its outcome.
  const int32_t genre = static_cast<int32_t>(TypeOperationUtilisateur::TO_CoursSuppression);
  // The journal names the child itself, a, where the result above names its parent. The entries
  // follow the order of the array.
  EXPECT_EQ(Journal->Operations, (std::vector<std::tuple<int32_t, bool, uint32_t>>{
                                     {genre, false, a}, {genre, false, kAbsent}, {genre, true, b}}));
  EXPECT_EQ(Journal->Messages,
            (std::vector<std::pair<std::string, uint32_t>>{{"Echec de la suppression", a},
                                                           {"Echec de la suppression", kAbsent},
                                                           {"Succès de la suppression", b}}));
  // Inside the batch the parent waits; it is compacted after.
  EXPECT_EQ(S->Compactes, V{pere});
}

TEST_F(SuppressionCours, TableauFreresRestesIdentiquesFusionnes) {
  // Children b and c alike but for their weeks; d locked elsewhere. Once a
  // is gone, the compaction after the loop merges b and c; d's refusal is
  // recorded under the parent.
  const uint32_t a = CoursPlace(Semaines(1, 5), P::CoursFils);
  // Places 40 for a and 30 for d set them apart from b and c, which share place 10, so b and c are
  // the only two that can be merged.
  ModifierArticle(*Table(), a, false, [](TypeCours& x) { x.Place = 40; });
  const uint32_t b = CoursPlace(Semaines(6, 10), P::CoursFils);
  const uint32_t c = CoursPlace(Semaines(11, 15), P::CoursFils);
  const uint32_t d = CoursPlace(Semaines(16, 20), P::CoursFils, E::Impose);
  ModifierArticle(*Table(), d, false, [](TypeCours& x) { x.Place = 30; });
  const uint32_t pere = PereDe({a, b, c, d});
  const V tableau{a, d};
  Intf<IResultat> r = S->SupprimerTableau(tableau, DomainePlein, false, true, false, 0, OOT_ContinuerSiErreur);
  ASSERT_TRUE(r);
  EXPECT_EQ(r.Query<IResultatOperationTableau>()->GetNumerosEnEchec(), V{pere});
  EXPECT_FALSE(Existe(a));
  ASSERT_TRUE(Existe(pere));
  const V fils = Racine()->XiRelationParenteCours()->GetCoursFils(pere);
  ASSERT_EQ(fils.size(), 2u);
  std::map<int32_t, TypeDomaine> parPlace;
  for (uint32_t f : fils) parPlace[Table()->Donnees(f)->Place] = Table()->Donnees(f)->DomaineCours;
  // Weeks 6 to 10 and 11 to 15 at place 10 become one course on weeks 6 to 15; d keeps its own
  // weeks and place.
  EXPECT_EQ(parPlace, (std::map<int32_t, TypeDomaine>{{10, Semaines(6, 15)}, {30, Semaines(16, 20)}}));
  // Adding the two answers checks that exactly one of the merged children survives, without
  // relying on which one.
  EXPECT_EQ(Existe(b) + Existe(c), 1);
}

TEST_F(SuppressionCours, TableauPereSansFilsSupprimeApresLaBoucle) {
  const uint32_t a = CoursPlace(Semaines(1, 5), P::CoursFils);
  const uint32_t b = CoursPlace(Semaines(6, 10), P::CoursFils);
  const uint32_t pere = PereDe({a, b});
  Lier(pere, Prof, Semaines(1, 10));
  const V tableau{a, b};
  Intf<IResultat> r = S->SupprimerTableau(tableau, DomainePlein, false, true, false, 0, OOT_ContinuerSiErreur);
  // A null result means that no element failed; the parent's own deletion after the loop adds
  // nothing to report.
  EXPECT_FALSE(r);
  for (uint32_t n : {a, b, pere}) EXPECT_FALSE(Existe(n)) << n;
  EXPECT_TRUE(Racine()->XiRelationCours()->GetRelationsDuCours(pere).empty());
  // A parent that lost all its children is deleted instead of being compacted.
  EXPECT_TRUE(S->Compactes.empty());
}

TEST_F(SuppressionCours, TableauLotFermeMemeQuandUnElementLeve) {
  const uint32_t refuse = CoursPlace(Semaines(1, 5), P::CoursSimple, E::Impose);
  const uint32_t apres = CoursPlace(Semaines(6, 10));
  // The refused course comes first, so the second one shows whether the loop went on after the
  // error.
  const V tableau{refuse, apres};
  EXPECT_EQ(MessageLeve([&] {
              // With the option to cancel on error, the refusal leaves as an exception instead of
              // being collected in a result.
              S->SupprimerTableau(tableau, DomainePlein, false, true, false, 0, OOT_AnnulerSiErreur);
            }).empty(),
            false);
  // If the batch mode stayed open after the exception, later operations on courses would run as
  // part of a batch that nobody ends.
  EXPECT_FALSE(EstEnModeBatchCours());
  EXPECT_TRUE(Existe(refuse));
  EXPECT_TRUE(Existe(apres));
}

TEST_F(SuppressionCours, ForcerLesDroitsSeulementDeLInterieur) {
  // The right is missing in both cases, so the outcome depends only on whether forcing is
  // accepted.
  S->DroitSupprimer = false;
  const struct {
    const char* nom;
    bool exterieur;
    bool supprime;
  } cas[] = {{"appel de ce processus", false, true}, {"appel d'un autre processus", true, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t cours = CoursPlace(Semaines(1, 5));
    const V tableau{cours};
    Intf<IResultat> r;
    {
      // The guard marks the call as coming from outside while it exists. The optional lets one
      // call serve both cases, and the block ends the guard before the checks.
      std::optional<TGardeAppelExterieur> garde;
      if (c.exterieur) garde.emplace("SupprimerTableau");
      // The third argument asks for the rights to be forced. It is honoured for a call from this
      // process and ignored under the guard, where the course ends up in the list of failures
      // under its own number, having no parent.
      r = S->SupprimerTableau(tableau, DomainePlein, true, true, false, 0, OOT_ContinuerSiErreur);
    }
    EXPECT_EQ(Existe(cours), !c.supprime);
    if (!c.supprime) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r.Query<IResultatOperationTableau>()->GetNumerosEnEchec(), V{cours});
    }
  }
}

// --- outright deletion

TEST_F(SuppressionCours, SupprimerRendNilEtDemandeLeDroitDeLExterieur) {
  const uint32_t cours = CoursPlace(Semaines(1, 5));
  const uint32_t rel = Lier(cours, Prof, Semaines(1, 5));
  S->DroitSupprimer = false;
  {
    // Kept in its own block, so that the second call below runs without the guard.
    TGardeAppelExterieur garde("Supprimer");
    EXPECT_EQ(MessageLeve([&] { S->Supprimer(cours); }), kDroits);
  }
  EXPECT_TRUE(Existe(cours));
  Intf<IResultat> r;
  // The same missing right no longer matters: Supprimer asks for it when the call comes from
  // outside, and an inner caller is expected to have checked beforehand.
  EXPECT_EQ(MessageLeve([&] { r = S->Supprimer(cours); }), "");
  EXPECT_FALSE(r);
  EXPECT_FALSE(Existe(cours));
  EXPECT_FALSE(Racine()->XiRelationCours()->ArticleExiste(rel));
}

}  // namespace essai_suppression_cours
