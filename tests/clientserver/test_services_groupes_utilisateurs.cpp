// The wrappers over the users-group service: their guards, the calls they
// make in order, and false for a service that raises or is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/text/Format.h"
#include "tests/clientserver/UtilisateursEssai.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_services_groupes_utilisateurs {

using namespace kc;

namespace {

// Two upper-case digits per byte with no separator: the bytes 1 and 2 give "0102", and an empty
// vector gives an empty string. The buffer holds the two digits and the terminator.
std::string Hexa(const std::vector<uint8_t>& octets) {
  std::string r;
  char b[3];
  for (uint8_t o : octets) {
    std::snprintf(b, sizeof b, "%02X", o);
    r += b;
  }
  return r;
}

// One journal is shared by the group service and the user service, so the order of calls across
// the two can be checked in a single list.
struct TJournalAppels {
  std::vector<std::string> Appels;
  bool Lever = false;
  void Noter(std::string appel) {
    Appels.push_back(std::move(appel));
    // The call is noted before the exception leaves, so a test can tell a call that failed from
    // one that was never made.
    if (Lever) throw Exception("refusé par le serveur");
  }
};

// Takes the place of the group service in the client's list and writes each call with its
// arguments as text. It never touches the users base, so a group read after a call still has its
// former content. The journal is borrowed and must outlive the calls.
class TServiceGroupesEnregistreur : public TImplemente<TObjetInterfacable, IServiceGroupeUtilisateurs> {
 public:
  explicit TServiceGroupesEnregistreur(TJournalAppels* j) : TImplemente(true), J(j) {}
  void Creer(TypeGenreAutorisation a, const std::string& nom, bool c1, bool c2, const TypeOctetsDroits& d1,
             const TypeOctetsDroits& d2, uint32_t& numero) override {
    J->Noter(Format("Creer(%d,%s,%d,%d,%s,%s)", {static_cast<int32_t>(a), nom, static_cast<int32_t>(c1),
                                                  static_cast<int32_t>(c2), Hexa(d1), Hexa(d2)}));
    // Set only once the call is noted, so a raising service leaves the caller's number as it was.
    // The test looks for 77 to see that the number comes back through the wrapper.
    numero = 77;
  }
  void ModifierAutorisation(uint32_t g, TypeGenreAutorisation a) override {
    J->Noter(Format("ModifierAutorisation(%d,%d)", {static_cast<int32_t>(g), static_cast<int32_t>(a)}));
  }
  void ModifierNom(uint32_t g, const std::string& nom) override {
    J->Noter(Format("ModifierNom(%d,%s)", {static_cast<int32_t>(g), nom}));
  }
  void ModifierDroits(uint32_t g, TypeGenreClientMetier c, const TypeOctetsDroits& d) override {
    J->Noter(Format("ModifierDroits(%d,%d,%s)", {static_cast<int32_t>(g), static_cast<int32_t>(c), Hexa(d)}));
  }
  // This method and the next note only their name, which is enough to make an unexpected call show
  // up in the journal.
  void ModifierDroitsTousGenresClientMetier(uint32_t, const TypeOctetsDroits&, const TypeOctetsDroits&) override {
    J->Noter("ModifierDroitsTousGenresClientMetier");
  }
  void ModifierConnexionAutorisee(uint32_t, TypeGenreClientMetier, bool) override {
    J->Noter("ModifierConnexionAutorisee");
  }
  void ModifierOptionsDeconnexionAutomatique(uint32_t g, bool actif, int32_t delai) override {
    J->Noter(Format("ModifierOptionsDeconnexionAutomatique(%d,%d,%d)",
                    {static_cast<int32_t>(g), static_cast<int32_t>(actif), delai}));
  }
  void Supprimer(uint32_t g) override { J->Noter(Format("SupprimerGroupe(%d)", {static_cast<int32_t>(g)})); }

 private:
  TJournalAppels* J;
};

// Only the deletion is replaced; the other methods stay those of the base class. The user is not
// really deleted, so the assignments are still there after the call.
class TServiceUtilisateursEnregistreur : public essai_uti::TServiceUtilisateurEssai {
 public:
  TServiceUtilisateursEnregistreur(TBaseXiUTI* base, essai_uti::TCompteursServices* c, TJournalAppels* j)
      : TServiceUtilisateurEssai(base, c), J(j) {}
  void Supprimer(uint32_t u) override { J->Noter(Format("SupprimerUtilisateur(%d)", {static_cast<int32_t>(u)})); }

 private:
  TJournalAppels* J;
};

}  // namespace

class ServicesGroupes : public testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the base is registered and filled first, then the services are put in
    // place, and the group numbers are looked up last, once the groups exist.
    InscrireGestionBaseUtilisateurs(G.Gestion);
    TBaseXiUTI& x = G.Xi();
    // Administration, Modification, Consultation, the supervisor and the guest.
    x.CreerArticlesInitiaux(nullptr, false);
    auto liste = std::make_unique<essai_uti::TListeServicesEssai>();
    liste->Ajouter(IServiceGroupeUtilisateurs::IID, Intf<IInterface>(static_cast<IServiceGroupeUtilisateurs*>(
                                                        Nouveau<TServiceGroupesEnregistreur>(&J))));
    liste->Ajouter(IServiceUtilisateur::IID, Intf<IInterface>(static_cast<IServiceUtilisateur*>(
                                                 Nouveau<TServiceUtilisateursEnregistreur>(&x, &G.Compteurs, &J))));
    // The list passes to the network base here, and the local pointer is empty afterwards.
    G.Net().SetProxiesClient(std::move(liste));
    Administration = x.XiGroupeUtilisateurs()->NumeroGroupeAdministration;
    Modification = x.XiGroupeUtilisateurs()->ChercherNumeroParNom("Modification");
    // A number of 0 means that the group was not found. A fatal failure in SetUp keeps the test
    // body from running with it.
    ASSERT_NE(Administration, 0u);
    ASSERT_NE(Modification, 0u);
  }
  void TearDown() override { DesinscrireGestionBaseUtilisateurs(); }
  // Reads the table directly, not through the wrappers, and returns a copy. As the recording
  // service changes nothing, it gives the same bytes before and after a recorded call.
  std::vector<uint8_t> DroitsStockes(uint32_t groupe) {
    TypeGroupeUtilisateurs g;
    G.Xi().XiGroupeUtilisateurs()->LireArticleExistant(groupe, g);
    return g.Droits[TypeGenreClientMetier::GCM_VESPRA];
  }
  uint32_t Utilisateur(const char* login) { return essai_droits::CreerUtilisateur(G.Xi(), login); }
  void Affecter(uint32_t utilisateur, uint32_t groupe, uint32_t serveur) {
    essai_droits::Affecter(G.Xi(), utilisateur, groupe, serveur);
  }
  uint32_t Serveur(const char* nom) { return essai_droits::CreerServeur(G.Xi(), nom); }

  essai_uti::TGestionEssai G{"", ""};
  TJournalAppels J;
  uint32_t Administration = 0, Modification = 0;
};

TEST_F(ServicesGroupes, GardesSansAppel) {
  // The stored entry is a set of mapped rights, as the form writes it.
  TypeDroitsUtilisateur decodes;
  // The marker DU_DroitsFormatCourant is set with the right: an unmarked entry would be upgraded
  // when decoded and gain rights that this set does not hold.
  decodes[DU_CreerCours] = decodes[DU_DroitsFormatCourant] = true;
  {
    TypeGroupeUtilisateurs g;
    G.Xi().XiGroupeUtilisateurs()->LireArticleExistant(Modification, g);
    g.Droits[TypeGenreClientMetier::GCM_VESPRA] = OctetsDroits(EncoderDroits(decodes));
    G.Xi().XiGroupeUtilisateurs()->Modifier(Modification, g);
  }
  // Read after the entry is written, so the "identical" case passes exactly the bytes that the
  // guard compares with.
  const std::vector<uint8_t> stockes = DroitsStockes(Modification);
  const uint32_t absent = 4242, admin = Administration, modif = Modification;
  // Each case must be refused for its own reason: a group that does not exist (4242), the
  // administration group, or a value equal to the stored one. The administration cases ask for a
  // different value, so that equality is not what stops them.
  const std::vector<std::pair<const char*, std::function<bool()>>> cas = {
      {"autorisation d'un groupe absent",
       [&] { return ModifierAutorisationGroupeUtilisateurs(absent, TypeGenreAutorisation::GA_Consult); }},
      {"autorisation inchangée",
       [&] { return ModifierAutorisationGroupeUtilisateurs(modif, TypeGenreAutorisation::GA_Modif); }},
      {"autorisation du groupe d'administration",
       [&] { return ModifierAutorisationGroupeUtilisateurs(admin, TypeGenreAutorisation::GA_Consult); }},
      {"droits d'un groupe absent",
       [&] { return ModifierDroitsGroupeUtilisateurs(absent, TypeGenreClientMetier::GCM_VESPRA, {1}); }},
      {"droits du groupe d'administration",
       [&] { return ModifierDroitsGroupeUtilisateurs(admin, TypeGenreClientMetier::GCM_VESPRA, {1}); }},
      {"droits identiques",
       [&] { return ModifierDroitsGroupeUtilisateurs(modif, TypeGenreClientMetier::GCM_VESPRA, stockes); }},
      {"droits décodés identiques",
       [&] { return ModifierDroitsGroupe(modif, decodes); }},
  };
  for (const auto& [nom, appel] : cas) EXPECT_FALSE(appel()) << nom;
  // A false result is not enough, since a service that raises gives false too. The empty journal
  // shows that the guards stopped before the service.
  EXPECT_TRUE(J.Appels.empty());
}

TEST_F(ServicesGroupes, AppelsPasses) {
  uint32_t numero = 0;
  TypeConnexionAutoriseeGenreClientMetier connexions;
  connexions[TypeGenreClientMetier::GCM_VESPRA] = true;
  TypeDroitsGenreClientMetier droits;
  // The two clients get entries of different content and length, so that swapping them would show:
  // the call must carry AB then 0102, and likewise 1 then 0 for the connections.
  droits[TypeGenreClientMetier::GCM_VESPRA] = {0xAB};
  droits[TypeGenreClientMetier::GCM_ZIZAZOVAREZ] = {0x01, 0x02};
  EXPECT_TRUE(CreerGroupeUtilisateurs("Profs", TypeGenreAutorisation::GA_Consult, connexions, droits, numero));
  EXPECT_EQ(numero, 77u);
  EXPECT_TRUE(ModifierNomGroupeUtilisateurs(Modification, "Saisie"));
  // The stored authorisation is still GA_Modif, so GA_Consult is a real change and passes the
  // guard that refused the same value in the test above.
  EXPECT_TRUE(ModifierAutorisationGroupeUtilisateurs(Modification, TypeGenreAutorisation::GA_Consult));
  // The same bytes but one longer: a change.
  std::vector<uint8_t> plusLong = DroitsStockes(Modification);
  // The added byte is zero and sets no right, yet the call must go out: the guard compares raw
  // bytes and length, not the rights they stand for.
  plusLong.push_back(0);
  EXPECT_TRUE(ModifierDroitsGroupeUtilisateurs(Modification, TypeGenreClientMetier::GCM_VESPRA, plusLong));
  // The other business client's entry is compared with its own.
  EXPECT_TRUE(ModifierDroitsGroupeUtilisateurs(Modification, TypeGenreClientMetier::GCM_ZIZAZOVAREZ,
                                               DroitsStockes(Modification)));
  // The decoded rights travel as the 32 encoded bytes of the timetable client.
  TypeDroitsUtilisateur d;
  // Element n is bit n % 8 of byte n / 8. Element 28 is bit 4 of byte 3 (10), element 54 bit 6 of
  // byte 6 (40) and element 154 bit 2 of byte 19 (04), which gives the long text expected below.
  d[DU_ActivationServiceWeb] = true;
  d[DU_DroitsFormatCourant] = true;
  d[DU_ModifierCoutHoraireSalles] = true;
  EXPECT_TRUE(ModifierDroitsGroupe(Modification, d));
  EXPECT_TRUE(ModifierDeconnexionAutoGroupeUtilisateurs(Modification, true, 900));
  const std::string m = std::to_string(Modification);
  // A single comparison checks the calls, their arguments and their order, and that no other call
  // slipped in.
  EXPECT_EQ(J.Appels, (std::vector<std::string>{
                          "Creer(3,Profs,1,0,AB,0102)",
                          "ModifierNom(" + m + ",Saisie)",
                          "ModifierAutorisation(" + m + ",3)",
                          "ModifierDroits(" + m + ",0," + Hexa(plusLong) + ")",
                          "ModifierDroits(" + m + ",1," + Hexa(DroitsStockes(Modification)) + ")",
                          // elements 28, 54 and 154
                          "ModifierDroits(" + m + ",0,0000001000004000000000000000000000000004000000000000000000000000)",
                          "ModifierOptionsDeconnexionAutomatique(" + m + ",1,900)",
                      }));
}

TEST_F(ServicesGroupes, ServiceQuiLeveOuAbsent) {
  J.Lever = true;
  uint32_t numero = 0;
  EXPECT_FALSE(ModifierNomGroupeUtilisateurs(Modification, "Saisie"));
  EXPECT_FALSE(CreerGroupeUtilisateurs("X", TypeGenreAutorisation::GA_Modif, {}, {}, numero));
  EXPECT_FALSE(SupprimerGroupeUtilisateurs(Modification, true));
  // One entry per wrapper: each reached the service once, and the exception became false instead
  // of reaching the caller. The deletion stopped at the group.
  EXPECT_EQ(J.Appels.size(), 3u);
  // Raising is switched off so that the false results below can only come from the service being
  // absent from the new, empty list.
  J.Lever = false;
  G.Net().SetProxiesClient(std::make_unique<essai_uti::TListeServicesEssai>());
  EXPECT_FALSE(ModifierNomGroupeUtilisateurs(Modification, "Saisie"));
  EXPECT_FALSE(ServiceGroupeUtilisateursDeBase());
  EXPECT_EQ(J.Appels.size(), 3u);
}

TEST_F(ServicesGroupes, SuppressionAvecEtSansUtilisateurs) {
  // Two data servers let b hold two assignments to the same group.
  const uint32_t s1 = Serveur("P1"), s2 = Serveur("P2");
  const uint32_t a = Utilisateur("a"), b = Utilisateur("b"), c = Utilisateur("c");
  // b is assigned before a, so the order of assignment differs from the order in which the users
  // were created.
  Affecter(b, Modification, s1);
  Affecter(a, Modification, s1);
  Affecter(b, Modification, s2);  // collected once per assignment
  Affecter(c, Modification, s2);
  // The list is taken from the table before the deletion and sets the expected order of the user
  // calls, so the test does not assume one.
  const std::vector<uint32_t> affectations = G.Xi().XiAffectationUtilisateur()->ListeAffectationsGroupe(Modification);
  std::vector<std::string> attendu{"SupprimerGroupe(" + std::to_string(Modification) + ")"};
  for (uint32_t n : affectations) {
    const uint32_t u = G.Xi().XiAffectationUtilisateur()->Donnees(n)->NumeroUtilisateur;
    attendu.push_back("SupprimerUtilisateur(" + std::to_string(u) + ")");
  }
  // One call for the group, which comes first, and four for the assignments: a and c once each, b
  // twice.
  ASSERT_EQ(attendu.size(), 5u);
  (void)c;
  EXPECT_TRUE(SupprimerGroupeUtilisateurs(Modification, true));
  EXPECT_EQ(J.Appels, attendu);
  J.Appels.clear();
  // The group can be deleted a second time because the first deletion was only recorded. With
  // false, its users are left alone although the assignments are still there.
  EXPECT_TRUE(SupprimerGroupeUtilisateurs(Modification, false));
  EXPECT_EQ(J.Appels, (std::vector<std::string>{"SupprimerGroupe(" + std::to_string(Modification) + ")"}));
}

}  // namespace essai_clientserver_services_groupes_utilisateurs
