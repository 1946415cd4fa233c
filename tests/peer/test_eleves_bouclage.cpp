// Students, guardians, families and marks changed by a client through the
// loopback data server, on the demo's students and guardian: each call
// returns once its changes are broadcast, so the client's copy holds them
// on the numbers the replies carry, and a copy downloaded afterwards holds
// them too, found by their texts (every base has its own numbering).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "model/Authentifiants.h"
#include "model/Devoirs.h"
#include "model/Eleves.h"
#include "model/Familles.h"
#include "model/RelationsCours.h"
#include "model/Responsables.h"
#include "model/ServicesNotation.h"
#include "model/services/Devoirs_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/Responsable_idl.h"
#include "peer/FixtureBouclage.h"
#include "tests/peer/CoursBouclageEssai.h"
#include "tests/peer/SuperviseurConnecteEssai.h"

namespace kc::essai_eleves_bouclage {

using kc::essai::Echec;
using kc::essai::Chercher;

// Matches the surname exactly and ignores the first name. It returns 0 when no student bears it,
// and the tests use that result to prove that an old name is gone.
uint32_t EleveNomme(TBaseXiKC& b, const std::string& nom) {
  return Chercher(b.XiEleve(), [&](const TypeEleve& e) { return e.Nom == nom; });
}

// Contains a non-ASCII letter, so the rename also checks that accented text survives the call, the
// broadcast and the later download unchanged.
constexpr const char* kNouveauNom = "Durand-Lefèvre";
// The downloaded copy is searched on this surname alone, so no other guardian in the demo base may
// bear it.
constexpr const char* kResponsable = "Bernard";
constexpr const char* kFamille = "Boursiers";
// The high byte holds the whole part and the low byte the hundredths: 0x0F is 15 and 0x32 is 50.
// It stays below the assignment's scale, 0x1400, which reads as 20.00 the same way.
constexpr uint16_t kNote = 0x0F32;  // 15.50
// Serves as the search key for the assignment in the client's copy, where its number on the server
// would not be a valid reference.
constexpr const char* kCommentaireDevoir = "Devoir de bouclage";

// The demo base on the peer, with an assignment out of 20 in the demo's
// marking service; the supervisor connected with every right of the
// administration group.
class ElevesBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  // Each test starts its own server under a fresh name ("eleves-1/", then "eleves-2/"), because
  // the counter is shared by all tests of the process. A failed ASSERT inside a helper only leaves
  // that helper, so the fatal failure has to be tested here before the supervisor is installed on
  // a base that may not be ready. The empty list given to Retirer takes no right away.
  void SetUp() override {
    Demarrer("eleves-" + std::to_string(++numero) + "/", 0, [](TypeCours&, int) {});
    if (HasFatalFailure()) return;
    Superviseur.Installer();
    Superviseur.Retirer({});
  }
  // Adds the assignment on the server side, so that clients receive it with the base instead of
  // creating it. The mark test needs it, and it can only be attached to a marking service and a
  // marking kind that already exist, hence the two checks before the record is filled.
  void CompleterBaseServeur(TBaseXiKC& s) override {
    const std::vector<uint32_t> services = s.XiServiceNotation()->GetNumerosArticles();
    const std::vector<uint32_t> genres = s.XiGenreNotation()->GetNumerosArticles();
    ASSERT_EQ(services.size(), 1u) << "the demo's marking service";
    ASSERT_FALSE(genres.empty());
    TypeDevoir d;
    // Gives the record its initial values first; the assignments below would be lost if this came
    // after them.
    s.XiDevoir()->InitialiserArticle(d);
    d.NumeroServiceNotation = services.front();
    d.NumeroGenreNotation = genres.front();
    // In the same notation as the mark, a coefficient of 1.00 and a scale of 20.00.
    d.Coefficient = 0x0100;
    d.Bareme = 0x1400;
    d.Commentaire = kCommentaireDevoir;
    s.XiDevoir()->Creer(d);
  }
  // GoogleTest runs this even after SetUp has stopped early. The supervisor goes first, while the
  // base it was connected to still exists.
  void TearDown() override {
    Superviseur.Desinstaller();
    CoursBouclage::TearDown();
  }
  TBaseXiKC& Client() { return *copie.Xi; }

  essai_superviseur::TSuperviseurConnecte Superviseur;
  static inline int numero = 0;
};

// Changes nothing: it establishes that the starting data the other tests rely on came through the
// download, memberships and guardian link included.
TEST_F(ElevesBouclage, LaDemoATransiteAvecLaBase) {
  // The last student also belongs to the second class.
  const std::vector<std::vector<std::string>> attendues{{"Master 1"}, {"Master 1", "Master 2"}};
  // The expected lists are matched to the students by position. A student added to the fixture
  // needs an entry here too, or at(i) throws.
  for (size_t i = 0; i < std::size(TFixtureBouclage::kEleves); ++i) {
    SCOPED_TRACE(TFixtureBouclage::kEleves[i]);
    const uint32_t eleve = EleveNomme(Client(), TFixtureBouclage::kEleves[i]);
    ASSERT_NE(eleve, 0u);
    std::vector<std::string> noms;
    for (uint32_t c : Client().XiRelationRessourceEleve()->GetRessourcesDeEleve(eleve, {TypeGenreRessource::Classe}))
      noms.push_back(Client().XiRessource()->Donnees(c)->Nom);
    // Sorted because the order in which the relation returns the classes is not part of what is
    // tested.
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(noms, attendues.at(i));
  }
  const uint32_t responsable = Chercher(Client().XiResponsable(), [](const TypeResponsable& r) {
    return r.Nom == TFixtureBouclage::kResponsable && r.Prenoms == TFixtureBouclage::kPrenomsResponsable;
  });
  ASSERT_NE(responsable, 0u);
  // Comparing whole vectors also fails if the guardian is linked to a second student or to the
  // same one twice.
  EXPECT_EQ(Client().XiRelationEleveResponsable()->GetElevesDeResponsable(responsable),
            std::vector<uint32_t>{EleveNomme(Client(), TFixtureBouclage::kEleves[0])});
}

TEST_F(ElevesBouclage, NomResponsableEtFamilleDiffusesAvantLaReponseEtRetelecharges) {
  Intf<IServiceEleve> eleves = base->GetService<IServiceEleve>();
  Intf<IServiceResponsable> responsables = base->GetService<IServiceResponsable>();
  Intf<IServiceFamille> familles = base->GetService<IServiceFamille>();
  ASSERT_TRUE(eleves && responsables && familles);

  // A demo student renamed: the copy holds the new name on return.
  const uint32_t eleve = EleveNomme(Client(), TFixtureBouclage::kEleves[0]);
  ASSERT_NE(eleve, 0u);
  // Echec gives the text of the failure, empty when the call went through, so a refusal shows its
  // reason in the test output.
  EXPECT_EQ(Echec([&] { eleves->ModifierNom(eleve, kNouveauNom); }), "");
  EXPECT_EQ(Client().XiEleve()->Donnees(eleve)->Nom, kNouveauNom);
  // The server is searched by name because the client's number means nothing there. Finding the
  // old name gone as well shows that the record was changed, not duplicated.
  EXPECT_EQ(EleveNomme(Serveur(), TFixtureBouclage::kEleves[0]), 0u);
  EXPECT_NE(EleveNomme(Serveur(), kNouveauNom), 0u);

  // A guardian on a model: the number of the reply is the copy's, and his
  // login record came with him.
  TypeResponsable modele;
  modele.Nom = kResponsable;
  modele.Prenoms = "Lucie";
  modele.EMail = "lucie.bernard@example.org";
  uint32_t responsable = 0;
  EXPECT_EQ(Echec([&] { responsables->CreerSurModele(modele, responsable); }), "");
  ASSERT_NE(responsable, 0u);
  ASSERT_TRUE(Client().XiResponsable()->ArticleExiste(responsable));
  EXPECT_EQ(Client().XiResponsable()->Donnees(responsable)->Nom, kResponsable);
  EXPECT_EQ(Client().XiResponsable()->Donnees(responsable)->EMail, "lucie.bernard@example.org");
  // The login record is found from the guardian's number together with the connection kind; 0
  // would mean that the guardian arrived without one.
  EXPECT_NE(Client().XiAuthentifiant()->GetAuthentifiantNet(responsable, TypeGenreConnexion::GConnex_Responsable),
            0u);

  // A family of students.
  uint32_t famille = 0;
  EXPECT_EQ(Echec([&] { familles->Creer(TypeGenresFamilles{GF_Eleves}, kFamille, famille); }), "");
  ASSERT_NE(famille, 0u);
  ASSERT_TRUE(Client().XiFamille()->ArticleExiste(famille));
  EXPECT_EQ(Client().XiFamille()->Donnees(famille)->Nom, kFamille);
  EXPECT_TRUE(Client().XiFamille()->Donnees(famille)->Genres.Contient(GF_Eleves));
  eleves = nullptr;
  responsables = nullptr;
  familles = nullptr;

  // A copy downloaded afterwards.
  essai_produit::TBaseProduitEssai seconde;
  essai::TelechargerBaseBouclage(*seconde.Net);
  TBaseXiKC& b = *seconde.Xi;
  EXPECT_EQ(EleveNomme(b, TFixtureBouclage::kEleves[0]), 0u);
  const uint32_t renomme = EleveNomme(b, kNouveauNom);
  ASSERT_NE(renomme, 0u);
  // The two copies may number the same student differently, so the numbers are not compared. The
  // ident is common to all bases and proves it is the same record.
  EXPECT_EQ(b.XiEleve()->IdentDeNumero(renomme), Client().XiEleve()->IdentDeNumero(eleve));
  const uint32_t r = Chercher(b.XiResponsable(), [](const TypeResponsable& x) { return x.Nom == kResponsable; });
  ASSERT_NE(r, 0u);
  EXPECT_EQ(b.XiResponsable()->Donnees(r)->Prenoms, "Lucie");
  EXPECT_NE(b.XiAuthentifiant()->GetAuthentifiantNet(r, TypeGenreConnexion::GConnex_Responsable), 0u);
  const uint32_t f = Chercher(b.XiFamille(), [](const TypeFamille& x) { return x.Nom == kFamille; });
  ASSERT_NE(f, 0u);
  EXPECT_TRUE(b.XiFamille()->Donnees(f)->Genres.Contient(GF_Eleves));
}

// A student made by the students' service has no civility, insurer, mutual
// insurer or reason: the peer still writes its base for the next download.
TEST_F(ElevesBouclage, EleveCreeSansCiviliteRetelecharge) {
  Intf<IServiceEleve> eleves = base->GetService<IServiceEleve>();
  ASSERT_TRUE(eleves);
  uint32_t eleve = 0;
  // Only the two names, an empty date and a flag are supplied, which leaves the references to
  // other tables at 0.
  EXPECT_EQ(Echec([&] { eleves->Creer("Nouvel", "Arrivant", TDateTime{}, true, eleve); }), "");
  ASSERT_NE(eleve, 0u);
  ASSERT_TRUE(Client().XiEleve()->ArticleExiste(eleve));
  // 0 in a reference field means that no record is named. The download below has to carry it as
  // such, not fail while looking for a record number 0.
  EXPECT_EQ(Client().XiEleve()->Donnees(eleve)->NumeroCivilite, 0u);
  EXPECT_EQ(Client().XiEleve()->Donnees(eleve)->NumeroAssurance, 0u);
  eleves = nullptr;

  essai_produit::TBaseProduitEssai seconde;
  essai::TelechargerBaseBouclage(*seconde.Net);
  TBaseXiKC& b = *seconde.Xi;
  const uint32_t n = EleveNomme(b, "Nouvel");
  ASSERT_NE(n, 0u);
  EXPECT_EQ(b.XiEleve()->Donnees(n)->Prenom, "Arrivant");
  EXPECT_EQ(b.XiEleve()->Donnees(n)->NumeroCivilite, 0u);
  // The demo's students came with it.
  EXPECT_NE(EleveNomme(b, TFixtureBouclage::kEleves[0]), 0u);
}

TEST_F(ElevesBouclage, NoteDUnEleveDeLaDemoRetrouveeAvecSonEleve) {
  Intf<IServiceNoteDEleve> notes = base->GetService<IServiceNoteDEleve>();
  ASSERT_TRUE(notes);
  const uint32_t eleve = EleveNomme(Client(), TFixtureBouclage::kEleves[1]);
  const uint32_t devoir =
      Chercher(Client().XiDevoir(), [](const TypeDevoir& d) { return d.Commentaire == kCommentaireDevoir; });
  // Either number at 0 would make the creation below fail for a reason unrelated to marks, so the
  // test stops here.
  ASSERT_TRUE(eleve && devoir);
  uint32_t note = 0;
  // The student and the assignment are given by their numbers in the client's copy, and the new
  // mark must come back naming those same numbers.
  EXPECT_EQ(Echec([&] { notes->Creer(kNote, eleve, devoir, note); }), "");
  ASSERT_NE(note, 0u);
  ASSERT_TRUE(Client().XiNoteDEleve()->ArticleExiste(note));
  EXPECT_EQ(Client().XiNoteDEleve()->Donnees(note)->NumeroEleve, eleve);
  EXPECT_EQ(Client().XiNoteDEleve()->Donnees(note)->NumeroDevoir, devoir);
  EXPECT_EQ(Client().XiNoteDEleve()->Donnees(note)->Note, kNote);
  notes = nullptr;

  essai_produit::TBaseProduitEssai seconde;
  essai::TelechargerBaseBouclage(*seconde.Net);
  TBaseXiKC& b = *seconde.Xi;
  // A mark has no text to be found by, so its value is the key. This holds as long as no other
  // mark in the base is worth 15.50.
  const uint32_t n = Chercher(b.XiNoteDEleve(), [](const TypeNoteDEleve& x) { return x.Note == kNote; });
  ASSERT_NE(n, 0u);
  const TypeNoteDEleve* trouvee = b.XiNoteDEleve()->Donnees(n);
  // The references read from this mark are numbers of the second copy and must be followed there,
  // not in the first client's tables. Existence is checked before each record is read, so a
  // dangling reference fails the test instead of being dereferenced.
  ASSERT_TRUE(b.XiEleve()->ArticleExiste(trouvee->NumeroEleve));
  EXPECT_EQ(b.XiEleve()->Donnees(trouvee->NumeroEleve)->Nom, TFixtureBouclage::kEleves[1]);
  EXPECT_EQ(b.XiEleve()->Donnees(trouvee->NumeroEleve)->Prenom, TFixtureBouclage::kPrenomsEleves[1]);
  ASSERT_TRUE(b.XiDevoir()->ArticleExiste(trouvee->NumeroDevoir));
  EXPECT_EQ(b.XiDevoir()->Donnees(trouvee->NumeroDevoir)->Commentaire, kCommentaireDevoir);
}

}  // namespace kc::essai_eleves_bouclage
