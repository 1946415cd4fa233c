#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/transport/NotificationsBaseUtilisateurs.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_transport_notifications_base_utilisateurs {

using namespace kc;

namespace {

std::vector<std::string> gAppels;

// A subscriber that records each call with its name, the change, the ident
// and the table it was given.
struct TAbonne {
  std::string Nom;
  const void* TableRecue = nullptr;

  void SurUtilisateurs(TypeGenreModifBU c, uint32_t ident, TXiUtilisateur& t) { Noter(c, ident, &t); }
  void SurGroupes(TypeGenreModifBU c, uint32_t ident, TXiGroupeUtilisateurs& t) { Noter(c, ident, &t); }
  void SurAffectations(TypeGenreModifBU c, uint32_t ident, TXiAffectationUtilisateur& t) { Noter(c, ident, &t); }
  void SurServeurs(TypeGenreModifBU c, uint32_t ident, TXiServeurDonnees& t) { Noter(c, ident, &t); }
  void SurSecondaires(TypeGenreModifBU c, uint32_t ident, TXiServeurSecondaire& t) { Noter(c, ident, &t); }
  void AutreRoutine(TypeGenreModifBU c, uint32_t ident, TXiServeurDonnees& t) { Noter(c, ident, &t, "*"); }

  void Noter(TypeGenreModifBU c, uint32_t ident, const void* table, const char* marque = "") {
    gAppels.push_back(Nom + marque + ":" + std::to_string(c) + ":" + std::to_string(ident));
    TableRecue = table;
  }
};

// The tables of a users base, enough to be handed to the handlers.
struct TTables {
  TXiParvanel* parvanel = new TXiParvanel();
  TXiUtilisateur* utilisateurs = new TXiUtilisateur(parvanel);
  TXiGroupeUtilisateurs* groupes = new TXiGroupeUtilisateurs(parvanel);
  TXiServeurDonnees* serveurs = new TXiServeurDonnees();
  TXiServeurSecondaire* secondaires = new TXiServeurSecondaire(serveurs);
  TXiAffectationUtilisateur* affectations = new TXiAffectationUtilisateur(groupes, serveurs, utilisateurs);
  ~TTables() {
    for (TXiClientServeur_* t : std::vector<TXiClientServeur_*>{affectations, secondaires, serveurs, groupes,
                                                                utilisateurs, parvanel})
      t->Free();
  }
};

class NotificationsBaseUtilisateurs : public testing::Test {
 protected:
  void SetUp() override { gAppels.clear(); }
  void TearDown() override {
    ListeNotifications<TXiUtilisateur>().Vider();
    ListeNotifications<TXiGroupeUtilisateurs>().Vider();
    ListeNotifications<TXiAffectationUtilisateur>().Vider();
    ListeNotifications<TXiServeurDonnees>().Vider();
    ListeNotifications<TXiServeurSecondaire>().Vider();
  }
  TTables tables;
};

}  // namespace

TEST_F(NotificationsBaseUtilisateurs, CallsInOrderAndRemovalKeepsTheOthers) {
  TAbonne a{"A"}, b{"B"}, c{"C"};
  for (TAbonne* x : {&a, &b, &c}) AbonnerChangementServeursDonnees({x, &TAbonne::SurServeurs});
  NotifierChangementServeursDonnees(GM_Creation, 7, *tables.serveurs);
  EXPECT_EQ(gAppels, (std::vector<std::string>{"A:0:7", "B:0:7", "C:0:7"}));
  EXPECT_EQ(a.TableRecue, tables.serveurs);

  gAppels.clear();
  DesabonnerChangementServeursDonnees({&b, &TAbonne::SurServeurs});
  NotifierChangementServeursDonnees(GM_Suppression, 9, *tables.serveurs);
  EXPECT_EQ(gAppels, (std::vector<std::string>{"A:2:9", "C:2:9"}));

  // Not subscribed (object or routine): nothing changes.
  gAppels.clear();
  DesabonnerChangementServeursDonnees({&b, &TAbonne::SurServeurs});
  DesabonnerChangementServeursDonnees({&a, &TAbonne::AutreRoutine});
  NotifierChangementServeursDonnees(GM_Modification, 1, *tables.serveurs);
  EXPECT_EQ(gAppels, (std::vector<std::string>{"A:1:1", "C:1:1"}));
}

TEST_F(NotificationsBaseUtilisateurs, AnEmptyListCallsNobody) {
  NotifierChangementUtilisateurs(GM_Creation, 1, *tables.utilisateurs);
  NotifierChangementServeursSecondaires(GM_Creation, 1, *tables.secondaires);
  EXPECT_TRUE(gAppels.empty());
}

// Two objects of one class with the same routine: removing one removes its
// own entry, whichever was subscribed first, and the other stays.
TEST_F(NotificationsBaseUtilisateurs, RemovalComparesObjectAndRoutine) {
  TAbonne premier{"P"}, second{"S"};
  AbonnerChangementUtilisateurs({&premier, &TAbonne::SurUtilisateurs});
  AbonnerChangementUtilisateurs({&second, &TAbonne::SurUtilisateurs});
  DesabonnerChangementUtilisateurs({&second, &TAbonne::SurUtilisateurs});
  NotifierChangementUtilisateurs(GM_Modification, 4, *tables.utilisateurs);
  EXPECT_EQ(gAppels, (std::vector<std::string>{"P:1:4"}));

  // The same object subscribed twice keeps its second entry.
  gAppels.clear();
  AbonnerChangementUtilisateurs({&premier, &TAbonne::SurUtilisateurs});
  DesabonnerChangementUtilisateurs({&premier, &TAbonne::SurUtilisateurs});
  NotifierChangementUtilisateurs(GM_Modification, 5, *tables.utilisateurs);
  EXPECT_EQ(gAppels, (std::vector<std::string>{"P:1:5"}));
}

TEST_F(NotificationsBaseUtilisateurs, EachListReachesOnlyItsOwnSubscribers) {
  TAbonne u{"U"}, g{"G"}, af{"F"}, s{"S"}, sec{"X"};
  AbonnerChangementUtilisateurs({&u, &TAbonne::SurUtilisateurs});
  AbonnerChangementGroupesUtilisateurs({&g, &TAbonne::SurGroupes});
  AbonnerChangementAffectationsUtilisateurs({&af, &TAbonne::SurAffectations});
  AbonnerChangementServeursDonnees({&s, &TAbonne::SurServeurs});
  AbonnerChangementServeursSecondaires({&sec, &TAbonne::SurSecondaires});
  NotifierChangementGroupesUtilisateurs(GM_Creation, 2, *tables.groupes);
  NotifierChangementAffectationsUtilisateurs(GM_Suppression, 3, *tables.affectations);
  NotifierChangementServeursSecondaires(GM_Modification, 4, *tables.secondaires);
  EXPECT_EQ(gAppels, (std::vector<std::string>{"G:0:2", "F:2:3", "X:1:4"}));
  EXPECT_EQ(g.TableRecue, tables.groupes);
  EXPECT_EQ(af.TableRecue, tables.affectations);
  EXPECT_EQ(sec.TableRecue, tables.secondaires);
  DesabonnerChangementGroupesUtilisateurs({&g, &TAbonne::SurGroupes});
  DesabonnerChangementAffectationsUtilisateurs({&af, &TAbonne::SurAffectations});
  DesabonnerChangementServeursSecondaires({&sec, &TAbonne::SurSecondaires});
  EXPECT_EQ(ListeNotifications<TXiGroupeUtilisateurs>().Count(), 0u);
  EXPECT_EQ(ListeNotifications<TXiAffectationUtilisateur>().Count(), 0u);
  EXPECT_EQ(ListeNotifications<TXiServeurSecondaire>().Count(), 0u);
}

}  // namespace essai_transport_notifications_base_utilisateurs
