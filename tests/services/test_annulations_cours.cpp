// The cancellation service on a root with a users base and real
// transactions: the deletion over weeks (whole, in part, locked weeks, weeks
// outside the cancellation) with its resource relations, the rights of a
// deletion (the author's group, two users without a group, the
// administrator of the current data server), the rollback of a failed
// deletion, the reason written only when it changes, the course rights of
// the calls from outside against the same calls from inside, the array
// forms, and the registration of the article numbers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/InitialisationClientServeur.h"
#include "clientserver/orders/AppelExterieur.h"
#include "clientserver/orders/ProxiesServices.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/ParametresTemps.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceAnnulationCours.h"
#include "tests/model/BaseTransEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/UtilisateursEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_annulations_cours {

using essai_services::Refus;
using essai_services::Semaines;

// Refus gives back the message of the exception the call raised and "" when it went through, so
// these two texts tell a refusal for lack of rights from one about the weeks.
const char* const kDroitsInsuffisants = "Droits insuffisants";
// The same text covers three cases: only locked weeks asked for, weeks outside the cancellation,
// and no week at all. The array form passes it on unchanged.
const char* const kSuppressionImpossible = "Erreur(s) lors de la suppression d'un article";

// The service with the course rights the test gives.
class TServiceAnnulationCoursEssai : public TServiceAnnulationCours {
 public:
  using TServiceAnnulationCours::TServiceAnnulationCours;
  // True by default, so that tests about other rules are not stopped by the course rights; the
  // test on calls from outside sets it both ways.
  bool DroitCours = true;

 protected:
  // Read again at each call, so a test can change DroitCours after the service is built.
  bool PossedeDroitCours() override { return DroitCours; }
};

// Counts the writes of a table and refuses them on demand; the writes it
// takes are not applied.
class TPersistanceTemoin : public TImplemente<TObjetInterfacable, IPersistanceXi> {
 public:
  // A creation is not part of what these tests measure. Raising here means the witness must be set
  // only after the records of the test exist.
  uint32_t Creer(const void*) override { throw Exception("non attendu"); }
  void Modifier(uint32_t, const void*) override {
    // Counted before the refusal, so a refused write also shows in Ecritures.
    ++Ecritures;
    if (Refuser) throw Exception("écriture refusée");
  }
  // A whole deletion of a record arrives here and a partial one in Modifier; both add to the same
  // counter, so a test can expect one write whichever way was taken.
  void Supprimer(uint32_t) override {
    ++Ecritures;
    if (Refuser) throw Exception("écriture refusée");
  }
  void SupprimerNumeros(std::span<const uint32_t>) override { throw Exception("non attendu"); }
  void GetNom(std::string& nom) override { nom = "témoin"; }

  int Ecritures = 0;
  bool Refuser = false;
};

// A root with a users base, real transactions and the service: the
// connected user and the other one share a user group; a subject, a
// weighting and a typology for the records; two reasons.
struct TMonde {
  TMonde() {
    // The static local with the comma operator runs both registrations once per process, although
    // many tests build a new TMonde for each case.
    static const bool fait = (InitialiserUnitesClientServeur(), InitialiserUnitesPlacement(), true);
    (void)fait;
    TBaseXiKC& r = *M.Racine;
    Transactions = Intf<essai::TBaseTransEssai>(Nouveau<essai::TBaseTransEssai>(&r));
    // The root receives a plain pointer; the Transactions member keeps the object alive until the
    // destructor detaches it.
    TSetupBaseXi::SetBaseTrans(r, Transactions.get());
    // Being built with Liste is what lets GetService find the service below. The raw pointer stays
    // only to set DroitCours; the calls under test go through S.
    Service = Nouveau<TServiceAnnulationCoursEssai>(&Liste, nullptr, &r);
    // Holds a reference on the service for as long as the raw pointer Service is used.
    Gardes.emplace_back(Service->AsIInterface());
    S = Liste.GetService<IServiceAnnulationCours>();
    Refs = essai_placement::CreerReferencesCours(r);
    Annulations = r.XiAnnulationCours();
    Relations = r.XiRelationAnnulationCoursRessource();
    const uint32_t groupe = Groupe("Profs");
    // With both copies in one group, the connected user may delete what the other one cancelled.
    // Tests on weeks rely on this, and the tests on rights undo it.
    MettreDansGroupe(M.Copie, groupe);
    MettreDansGroupe(M.AutreCopie, groupe);
    Motif = Raison("Grève");
    AutreMotif = Raison("Sortie");
  }
  // Lets go of the service first: the interface, then the list, then the guards. The transaction
  // base is detached last, while the root and Transactions both still exist; Transactions is
  // declared after M and so is destroyed before it.
  ~TMonde() {
    S = nullptr;
    Liste.Vider();
    Gardes.clear();
    TSetupBaseXi::SetBaseTrans(*M.Racine, nullptr);
  }
  // The root points at this object's Transactions and the service was built on its Liste, so a
  // copy would share them and tear them down twice.
  TMonde(const TMonde&) = delete;
  TMonde& operator=(const TMonde&) = delete;

  // The copy of a new group of the users base.
  uint32_t Groupe(const char* nom) {
    // Creates the group in the users base, then its copy in the root. The number returned is that
    // of the copy, which is what NoCopieGroupe holds.
    return M.CopieDeGroupe(M.Base.Groupe(nom, TypeGenreAutorisation::GA_Modif), nom);
  }
  void MettreDansGroupe(uint32_t copie, uint32_t groupe) {
    // Takes a copy of the record, changes one field and writes it back through the table, so the
    // other fields keep their values. A group of 0 leaves the user without a group.
    TypeCopieUtilisateur c = *M.Racine->XiCopieUtilisateur()->Donnees(copie);
    c.NoCopieGroupe = groupe;
    M.Racine->XiCopieUtilisateur()->Modifier(copie, c);
  }
  // Makes the connected user an administrator of that data server.
  void Administrer(uint32_t serveur) {
    // The right holds for the given server only, which lets a test give it on ServeurCourant() or
    // on another number.
    M.Base.Affecter(M.Utilisateur, M.Base.Groupe("Administration", TypeGenreAutorisation::GA_Admin), serveur);
  }
  uint32_t ServeurCourant() { return M.Base.Recherche().FServeur; }
  uint32_t Raison(const char* libelle) {
    TypeMotifAnnulation m;
    M.Racine->XiMotifAnnulation()->InitialiserArticle(m);
    m.Libelle = libelle;
    return M.Racine->XiMotifAnnulation()->Creer(m);
  }
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    M.Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    return M.Racine->XiRessource()->Creer(r);
  }
  // A cancellation of those weeks made by the other user's copy, for the
  // first reason.
  uint32_t Annulation(TypeDomaine semaines) {
    // Writes straight to the table, past the service, so neither rights nor locked weeks hinder
    // the setup: a case can lock week 3 first and still cancel weeks 2 to 5.
    TypeAnnulationCours a;
    Annulations->InitialiserArticle(a);
    essai_placement::NommerReferencesCours(Refs, a);
    a.DomaineAnnulation = semaines;
    a.NumeroMotifAnnulation = Motif;
    // The author is not the connected user, so the right to delete has to come from the shared
    // group or from the administration, not from being the author.
    a.Modifiant = {TypeGenreModifiant::dmUtilisateur, M.AutreCopie};
    return Annulations->Creer(a);
  }
  uint32_t Relation(uint32_t annulation, uint32_t ressource, TypeDomaine semaines) {
    TypeRelationAnnulationCoursRessource l;
    Relations->InitialiserArticle(l);
    l.NumeroAnnulationCours = annulation;
    l.NumeroRessource = ressource;
    l.NumeroOrdre = 1;
    l.DomaineRelation = semaines;
    return Relations->Creer(l);
  }
  // A course the cancellation names.
  uint32_t LierACours(uint32_t annulation) {
    // Creates the course first, since its number is needed for the link, then rewrites the
    // cancellation with NumeroCours set. The cancellation must already exist.
    TypeCours c;
    M.Racine->XiCours()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    const uint32_t cours = M.Racine->XiCours()->Creer(c);
    TypeAnnulationCours a = *Annulations->Donnees(annulation);
    a.NumeroCours = cours;
    Annulations->Modifier(annulation, a);
    return cours;
  }
  // Replaces the locked weeks of the whole root; an empty domain locks none.
  void Verrouiller(TypeDomaine semaines) { M.Racine->ParametresTemps()->SetDomaineVerrouillage(semaines); }
  std::optional<TypeDomaine> SemainesAnnulees(uint32_t annulation) {
    // Donnees gives null once the record is gone. Turning that into nullopt keeps "deleted" apart
    // from "still there with no week left", which the tests on relations need.
    const TypeAnnulationCours* a = Annulations->Donnees(annulation);
    return a ? std::optional(a->DomaineAnnulation) : std::nullopt;
  }
  std::optional<TypeDomaine> SemainesRelation(uint32_t relation) {
    const TypeRelationAnnulationCoursRessource* l = Relations->Donnees(relation);
    return l ? std::optional(l->DomaineRelation) : std::nullopt;
  }
  // Reads the record without a null check, as does CoursDe: call them only for a cancellation that
  // still exists.
  uint32_t MotifDe(uint32_t annulation) { return Annulations->Donnees(annulation)->NumeroMotifAnnulation; }
  uint32_t CoursDe(uint32_t annulation) { return Annulations->Donnees(annulation)->NumeroCours; }
  bool TransactionOuverte() {
    Intf<ITransactionBase> t;
    // The pointer stays null when no transaction is current, so this shows whether a call left one
    // open behind it.
    Transactions->GetTransactionCourante(t);
    return t != nullptr;
  }

  // Declared first and therefore destroyed last: the members below refer to its root.
  essai_utilisateurs::TRacineAvecUtilisateurs M;
  Intf<essai::TBaseTransEssai> Transactions;
  TListeProxiesServicesInvocables Liste;
  std::vector<Intf<IInterface>> Gardes;
  TServiceAnnulationCoursEssai* Service = nullptr;
  Intf<IServiceAnnulationCours> S;
  essai_placement::TypeReferencesCours Refs;
  TXiAnnulationCours* Annulations = nullptr;
  TXiRelationAnnulationCoursRessource* Relations = nullptr;
  uint32_t Motif = 0, AutreMotif = 0;
};

// --- deletion over weeks

struct TypeCasSemaines {
  const char* Nom;
  TypeDomaine Annulees;
  TypeDomaine Verrouillees;
  TypeDomaine Demandees;
  // Never null: the test reads its first character to choose between the refused and accepted
  // branches.
  const char* Refus;  // "" when accepted
  // The weeks left on the cancellation (nullopt: deleted with its
  // relations); unused when refused.
  std::optional<TypeDomaine> Reste;
};

// Each case cancels weeks 2 to 5 and compares what is left with the expected weeks. Weeks asked
// for are first limited to those cancelled and not locked: asking for 3 and 4 with 3 locked
// removes only 4 and leaves 2, 3 and 5. If nothing remains to remove, the call is refused.
TEST(AnnulationsCours, SupprimerRetireLesSemainesDeLAnnulationEtDeSesRelations) {
  const TypeDomaine vide;
  const TypeDomaine deuxACinq = Semaines({2, 3, 4, 5});
  const TypeCasSemaines cas[] = {
      {"toutes les semaines", deuxACinq, vide, deuxACinq, "", std::nullopt},
      {"au-delà des semaines annulées", deuxACinq, vide, Semaines({1, 2, 3, 4, 5, 6, 40}), "", std::nullopt},
      {"semaines 3 et 4 d'une annulation de 2 à 5", deuxACinq, vide, Semaines({3, 4}), "", Semaines({2, 5})},
      {"une semaine verrouillée reste", deuxACinq, Semaines({3}), Semaines({3, 4}), "", Semaines({2, 3, 5})},
      {"toutes, la verrouillée reste", deuxACinq, Semaines({5}), deuxACinq, "", Semaines({5})},
      {"seulement des semaines verrouillées", deuxACinq, Semaines({3, 4}), Semaines({3, 4}), kSuppressionImpossible,
       std::nullopt},
      {"des semaines hors de l'annulation", deuxACinq, vide, Semaines({6, 7}), kSuppressionImpossible, std::nullopt},
      {"aucune semaine", deuxACinq, vide, vide, kSuppressionImpossible, std::nullopt},
  };
  for (const TypeCasSemaines& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new world for each case, so locked weeks and records do not carry over to the next one.
    TMonde m;
    m.Verrouiller(c.Verrouillees);
    const uint32_t a = m.Annulation(c.Annulees);
    // The teacher on every cancelled week, the room on weeks 2 and 3 only.
    const TypeDomaine semainesSalle = c.Annulees * Semaines({2, 3});
    const uint32_t surProf = m.Relation(a, m.Ressource(TypeGenreRessource::Professeur, "Martin"), c.Annulees);
    const uint32_t surSalle = m.Relation(a, m.Ressource(TypeGenreRessource::Salle, "B12"), semainesSalle);
    // Same weeks and same author as the first, so a deletion that chose its records by weeks
    // instead of by number would show here.
    const uint32_t autre = m.Annulation(c.Annulees);
    const uint32_t surAutre = m.Relation(autre, m.Ressource(TypeGenreRessource::Professeur, "Durand"), c.Annulees);
    EXPECT_EQ(Refus([&] { m.S->Supprimer(a, c.Demandees); }), c.Refus);
    // Holds for refused and accepted calls alike: the service must end its transaction on both
    // paths.
    EXPECT_FALSE(m.TransactionOuverte());
    // An empty string starts with the zero character, so this is true only for the cases that
    // expect a refusal.
    if (*c.Refus) {
      EXPECT_EQ(m.SemainesAnnulees(a), c.Annulees);
      EXPECT_EQ(m.SemainesRelation(surProf), c.Annulees);
      EXPECT_EQ(m.SemainesRelation(surSalle), semainesSalle);
    } else if (!c.Reste) {
      EXPECT_EQ(m.SemainesAnnulees(a), std::nullopt);
      EXPECT_EQ(m.SemainesRelation(surProf), std::nullopt);
      EXPECT_EQ(m.SemainesRelation(surSalle), std::nullopt);
    } else {
      EXPECT_EQ(m.SemainesAnnulees(a), *c.Reste);
      EXPECT_EQ(m.SemainesRelation(surProf), *c.Reste);
      // The star between two domains is their intersection: with 2 and 5 left, the room on 2 and 3
      // keeps week 2. With only week 5 left the result is empty, and the relation must still exist
      // with no week, because nullopt would not equal an empty domain.
      EXPECT_EQ(m.SemainesRelation(surSalle), *c.Reste * semainesSalle);
    }
    // Another cancellation is never touched.
    EXPECT_EQ(m.SemainesAnnulees(autre), c.Annulees);
    EXPECT_EQ(m.SemainesRelation(surAutre), c.Annulees);
  }
}

TEST(AnnulationsCours, SupprimerUnNumeroSansAnnulationEstRefuse) {
  TMonde m;
  const uint32_t a = m.Annulation(Semaines({2}));
  // Zero and a number beyond the records created: neither names a cancellation. The exact message
  // is left open, only a refusal is required.
  for (const uint32_t n : {0u, a + 100}) {
    SCOPED_TRACE(n);
    EXPECT_NE(Refus([&] { m.S->Supprimer(n, Semaines({2})); }), "");
    EXPECT_FALSE(m.TransactionOuverte());
  }
  EXPECT_EQ(m.SemainesAnnulees(a), Semaines({2}));
}

// The cancellation's own write refused, after its relations were cut or
// deleted: the relations are as they were.
TEST(AnnulationsCours, SupprimerEnEchecNeChangeRien) {
  // The partial case rewrites the cancellation and the whole one deletes it, so both writing
  // methods of the witness are made to fail.
  const std::pair<const char*, TypeDomaine> cas[] = {{"en partie", Semaines({3})},
                                                     {"en entier", Semaines({2, 3, 4, 5})}};
  for (const auto& [nom, semaines] : cas) {
    SCOPED_TRACE(nom);
    // A plain variable for the lambda to capture, as not every compiler accepts the capture of a
    // structured binding.
    const TypeDomaine demandees = semaines;
    TMonde m;
    const uint32_t a = m.Annulation(Semaines({2, 3, 4, 5}));
    const uint32_t l = m.Relation(a, m.Ressource(TypeGenreRessource::Professeur, "Martin"), Semaines({2, 3, 4, 5}));
    auto temoin = Intf<TPersistanceTemoin>(Nouveau<TPersistanceTemoin>());
    temoin->Refuser = true;
    // Set after the cancellation and its relation are created, as the witness raises on creation.
    // Only the cancellations' table gets it, so changes to the relations succeed before the
    // refusal.
    m.Annulations->SetPersistance(temoin.get());
    EXPECT_EQ(Refus([&] { m.S->Supprimer(a, demandees); }), "écriture refusée");
    // Detached before the witness goes out of scope; it is declared after m and so is destroyed
    // first.
    m.Annulations->SetPersistance(nullptr);
    // One write tried and no second attempt after the refusal; writes to the relations are not
    // counted here.
    EXPECT_EQ(temoin->Ecritures, 1);
    EXPECT_FALSE(m.TransactionOuverte());
    EXPECT_EQ(m.SemainesAnnulees(a), Semaines({2, 3, 4, 5}));
    // The relation had been cut to 2, 4 and 5 or deleted before the failure, so finding all four
    // weeks proves that the rollback restored it.
    EXPECT_EQ(m.SemainesRelation(l), Semaines({2, 3, 4, 5}));
  }
}

// --- rights of a deletion

struct TypeCasDroits {
  const char* Nom;
  // Runs on a new world in which both users share a group, before the cancellation is created.
  std::function<void(TMonde&)> Preparer;  // groups and assignments
  bool Autorise;
};

// Two ways give the right: a real group in common with the author, or the administration of the
// current server. Either is enough, and each case removes or adds one of them.
TEST(AnnulationsCours, SupprimerSelonLeGroupeDeLAuteurOuLAdministrationDuServeur) {
  const TypeCasDroits cas[] = {
      {"même groupe", [](TMonde&) {}, true},
      {"deux utilisateurs sans groupe",
       [](TMonde& m) {
         // Both group numbers become 0 and so are equal, yet this must not count as a shared
         // group.
         m.MettreDansGroupe(m.M.Copie, 0);
         m.MettreDansGroupe(m.M.AutreCopie, 0);
       },
       false},
      {"l'auteur sans groupe", [](TMonde& m) { m.MettreDansGroupe(m.M.AutreCopie, 0); }, false},
      {"un autre groupe", [](TMonde& m) { m.MettreDansGroupe(m.M.AutreCopie, m.Groupe("Autres")); }, false},
      {"un autre groupe, administrateur du serveur courant",
       [](TMonde& m) {
         m.MettreDansGroupe(m.M.AutreCopie, m.Groupe("Autres"));
         m.Administrer(m.ServeurCourant());
       },
       true},
      {"sans groupe, administrateur du serveur courant",
       [](TMonde& m) {
         m.MettreDansGroupe(m.M.Copie, 0);
         m.MettreDansGroupe(m.M.AutreCopie, 0);
         m.Administrer(m.ServeurCourant());
       },
       true},
      {"un autre groupe, administrateur d'un autre serveur",
       [](TMonde& m) {
         m.MettreDansGroupe(m.M.AutreCopie, m.Groupe("Autres"));
         // Any server number other than the current one: an administrator elsewhere gets no right
         // here.
         m.Administrer(m.ServeurCourant() + 1);
       },
       false},
  };
  for (const TypeCasDroits& c : cas) {
    SCOPED_TRACE(c.Nom);
    TMonde m;
    c.Preparer(m);
    const uint32_t a = m.Annulation(Semaines({2, 3}));
    const uint32_t l = m.Relation(a, m.Ressource(TypeGenreRessource::Professeur, "Martin"), Semaines({2, 3}));
    EXPECT_EQ(Refus([&] { m.S->Supprimer(a, Semaines({2, 3})); }), c.Autorise ? "" : kDroitsInsuffisants);
    EXPECT_EQ(m.SemainesAnnulees(a).has_value(), !c.Autorise);
    EXPECT_EQ(m.SemainesRelation(l).has_value(), !c.Autorise);
  }
}

// A cancellation made by a resource has no user group to share: only an
// administrator deletes it.
TEST(AnnulationsCours, SupprimerLAnnulationDUneRessource) {
  for (const bool administrateur : {false, true}) {
    SCOPED_TRACE(administrateur);
    TMonde m;
    if (administrateur) m.Administrer(m.ServeurCourant());
    const uint32_t a = m.Annulation(Semaines({2}));
    TypeAnnulationCours r = *m.Annulations->Donnees(a);
    // The author becomes a resource. The connected user still has a group, but there is no
    // author's group to compare it with.
    r.Modifiant = {TypeGenreModifiant::dmRessource, m.Ressource(TypeGenreRessource::Professeur, "Martin")};
    m.Annulations->Modifier(a, r);
    EXPECT_EQ(Refus([&] { m.S->Supprimer(a, Semaines({2})); }), administrateur ? "" : kDroitsInsuffisants);
    EXPECT_EQ(m.SemainesAnnulees(a).has_value(), !administrateur);
  }
}

// --- the reason and the link to the course

TEST(AnnulationsCours, ModifierMotifNEcritQueLorsqueLeMotifChange) {
  TMonde m;
  const uint32_t a = m.Annulation(Semaines({2}));
  auto temoin = Intf<TPersistanceTemoin>(Nouveau<TPersistanceTemoin>());
  m.Annulations->SetPersistance(temoin.get());
  m.S->ModifierMotif(a, m.Motif);
  EXPECT_EQ(temoin->Ecritures, 0);
  m.S->ModifierMotif(a, m.AutreMotif);
  EXPECT_EQ(temoin->Ecritures, 1);
  m.Annulations->SetPersistance(nullptr);
  // The witness did not apply the call before, so the record still has its first reason; this
  // call, with the witness removed, makes the change for real.
  m.S->ModifierMotif(a, m.AutreMotif);
  EXPECT_EQ(m.MotifDe(a), m.AutreMotif);
  EXPECT_NE(Refus([&] { m.S->ModifierMotif(a + 100, m.Motif); }), "");
}

TEST(AnnulationsCours, SupprimerLienCoursDelieLAnnulationDeSonCours) {
  TMonde m;
  const uint32_t a = m.Annulation(Semaines({2}));
  ASSERT_NE(m.LierACours(a), 0u);
  m.S->SupprimerLienCours(a);
  // Zero stands for no course. The cancellation itself stays, with its weeks.
  EXPECT_EQ(m.CoursDe(a), 0u);
  EXPECT_EQ(m.SemainesAnnulees(a), Semaines({2}));
  EXPECT_NE(Refus([&] { m.S->SupprimerLienCours(a + 100); }), "");
}

// The first element that raises stops the array; those before stay changed.
TEST(AnnulationsCours, ModifierMotifTableauSArreteAuPremierEchec) {
  // All three options must give the same outcome: the operation on the reason does not go on after
  // an error, nor does it undo the earlier elements.
  for (const TypeOptionOperationTableau option :
       {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    SCOPED_TRACE(static_cast<int>(option));
    TMonde m;
    const uint32_t a = m.Annulation(Semaines({2})), b = m.Annulation(Semaines({3}));
    // The number in the middle names no cancellation, so a is changed before the failure and b,
    // although valid, is not reached.
    const uint32_t tableau[] = {a, b + 100, b};
    EXPECT_NE(Refus([&] { m.S->ModifierMotifTableau(tableau, m.AutreMotif, option); }), "");
    EXPECT_EQ(m.MotifDe(a), m.AutreMotif);
    EXPECT_EQ(m.MotifDe(b), m.Motif);
  }
}

// --- course rights of the calls from outside

struct TypeCasAppel {
  const char* Operation;
  // Calls it on the cancellation.
  std::function<void(TMonde&, uint32_t)> Appeler;
  // Whether the call made its change.
  std::function<bool(TMonde&, uint32_t)> Fait;
};

TEST(AnnulationsCours, DroitsDesCoursExigesDesSeulsAppelsDeLExterieur) {
  const TypeCasAppel cas[] = {
      {"ModifierMotif", [](TMonde& m, uint32_t a) { m.S->ModifierMotif(a, m.AutreMotif); },
       [](TMonde& m, uint32_t a) { return m.MotifDe(a) == m.AutreMotif; }},
      {"ModifierMotifTableau",
       [](TMonde& m, uint32_t a) {
         const uint32_t tableau[] = {a};
         m.S->ModifierMotifTableau(tableau, m.AutreMotif, OOT_ContinuerSiErreur);
       },
       [](TMonde& m, uint32_t a) { return m.MotifDe(a) == m.AutreMotif; }},
      {"SupprimerLienCours", [](TMonde& m, uint32_t a) { m.S->SupprimerLienCours(a); },
       [](TMonde& m, uint32_t a) { return m.CoursDe(a) == 0; }},
  };
  for (const TypeCasAppel& c : cas) {
    // Each operation runs in four situations, inside or outside, with or without the right. Only
    // the call from outside without the right is refused.
    for (const bool exterieur : {false, true}) {
      for (const bool droit : {false, true}) {
        SCOPED_TRACE(std::string(c.Operation) + (exterieur ? ", de l'extérieur" : ", de l'intérieur") +
                     (droit ? ", avec droit" : ", sans droit"));
        TMonde m;
        m.Service->DroitCours = droit;
        const uint32_t a = m.Annulation(Semaines({2}));
        // Done for every operation so that SupprimerLienCours has a link to remove; otherwise
        // CoursDe would be 0 from the start and Fait would prove nothing.
        m.LierACours(a);
        const bool refuse = exterieur && !droit;
        {
          // While the guard lives, calls count as coming from outside. The optional leaves it out
          // for inside calls, and the block ends it before the result is checked.
          std::optional<TGardeAppelExterieur> garde;
          if (exterieur) garde.emplace(c.Operation);
          EXPECT_EQ(Refus([&] { c.Appeler(m, a); }), refuse ? kDroitsInsuffisants : "");
        }
        EXPECT_EQ(c.Fait(m, a), !refuse);
      }
    }
  }
}

// --- deletion of an array

TEST(AnnulationsCours, SupprimerTableauCompteLesSuccesEtSArreteAuPremierEchec) {
  for (const TypeOptionOperationTableau option :
       {OOT_AnnulerSiErreur, OOT_ContinuerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    SCOPED_TRACE(static_cast<int>(option));
    TMonde m;
    const uint32_t a = m.Annulation(Semaines({2, 3})), b = m.Annulation(Semaines({3, 4}));
    const uint32_t c = m.Annulation(Semaines({6}));
    const uint32_t bons[] = {a, b};
    // Week 3 is common to both: a goes from 2 and 3 to 2, and b from 3 and 4 to 4.
    const Intf<IResultat> r = m.S->SupprimerTableau(bons, Semaines({3}), option);
    EXPECT_EQ(m.SemainesAnnulees(a), Semaines({2}));
    EXPECT_EQ(m.SemainesAnnulees(b), Semaines({4}));
    // Only this option returns a result when all goes well, with the number of successes; the two
    // others return null.
    if (option == OOT_ContinuerSiErreurRetourSucces) {
      Intf<IResultatOperationTableau> t;
      ASSERT_TRUE(r && Supports(r, t));
      EXPECT_EQ(t->GetNbSucces(), 2);
      EXPECT_FALSE(r->EstErreur());
    } else {
      EXPECT_EQ(r, nullptr);
    }
    // c has no week 3: it stops the array, a is done, b not run.
    const uint32_t avecEchec[] = {a, c, b};
    // Here a has only week 2 left, so it is deleted whole. Then c, with week 6, raises, and b
    // keeps week 4 although it was asked for. No option turns the failure into a result or undoes
    // a.
    EXPECT_EQ(Refus([&] { m.S->SupprimerTableau(avecEchec, Semaines({2, 4}), option); }), kSuppressionImpossible);
    EXPECT_EQ(m.SemainesAnnulees(a), std::nullopt);
    EXPECT_EQ(m.SemainesAnnulees(c), Semaines({6}));
    EXPECT_EQ(m.SemainesAnnulees(b), Semaines({4}));
    EXPECT_FALSE(m.TransactionOuverte());
  }
}

// --- registration

TEST(AnnulationsCours, NumerosDArticlesDeclares) {
  TMonde m;
  TBaseXiKC& r = *m.M.Racine;
  // Seen through their common base class, so that tables of different types fit in one array of
  // expected entries.
  TXiClientServeur_* annulations = r.XiAnnulationCours();
  TXiClientServeur_* motifs = r.XiMotifAnnulation();
  // Each entry gives the operation, the parameter, the table its number belongs to and the
  // parameter's position from 0. For an array, ".Elements" points at the numbers inside it.
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"ModifierMotif", "ANumeroAnnulationCours", annulations, 0},
      {"ModifierMotif", "ANumeroMotif", motifs, 1},
      {"SupprimerLienCours", "ANumeroAnnulationCours", annulations, 0},
      {"ModifierMotifTableau", "ATableauAnnulations.Elements", annulations, 0},
      {"ModifierMotifTableau", "ANumeroMotif", motifs, 1},
      {"Supprimer", "ANumeroAnnulationCours", annulations, 0},
      {"SupprimerTableau", "ATableauAnnulations.Elements", annulations, 0},
  };
  essai_services::VerifierNumerosSurTables(m.Liste, IServiceAnnulationCours::IID, attendus);
}

}  // namespace kc::essai_annulations_cours
