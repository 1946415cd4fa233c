/*
 * Checks the authorisation profiles of teachers and the table of user copies. The first tests
 * compare the rights of a profile with their byte form, 57 bytes now and 56 before, and check the
 * conversion from the older form. The next ones create profiles and verify that the predefined one
 * exists once and cannot be changed or deleted. The last test gives the table of copies a fake
 * session and a fake users base through their interfaces, then follows how the current user and
 * the full names are found.
 */
#include "model/AutorisationsProfesseurs.h"

#include <gtest/gtest.h>

#include <array>

#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_autorisations_professeurs {

using namespace kc;

namespace {

using Origine = TypeOrigineCreationAutorisationProfesseur;
using Mode = TypeModeConnectionProfesseur;

// The web entry of a new authorisation, byte by byte: Cours (21), Contenu
// (5), InfoPerso (2), Notation (10), Absence (8), Autre (11).
constexpr std::array<uint8_t, 57> kNetNouveau = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 0, 0, 0, 0, 0, 1,  // Cours
    1, 10, 0, 0, 0,                                                  // Contenu
    1, 1,                                                            // InfoPerso
    1, 0, 1, 1, 1, 1, 1, 1, 1, 1,                                    // Notation
    1, 1, 3, 0, 0, 0, 1, 1,                                          // Absence
    0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0,                                 // Autre
};

struct Autorisations : ::testing::Test {
  TXiAutorisationProfesseur* t = new TXiAutorisationProfesseur();
  void TearDown() override { t->Free(); }
  // The origin is set after InitialiserArticle, which puts it back to OCAPr_Utilisateur; the other
  // way round, no predefined profile could be created here.
  uint32_t Creer(const std::string& libelle, Origine origine) {
    TypeAutorisationProfesseur a;
    t->InitialiserArticle(a);
    a.Libelle = libelle;
    a.OrigineCreation = origine;
    return t->Creer(a);
  }
};

TEST_F(Autorisations, NouvelleAutorisationEnOctets) {
  TypeAutorisationProfesseur a;
  // Set on purpose to another value, to show that InitialiserArticle overwrites what the record
  // held.
  a.OrigineCreation = Origine::OCAPr_Pre_Profil1;
  t->InitialiserArticle(a);
  EXPECT_EQ(a.OrigineCreation, Origine::OCAPr_Utilisateur);
  // The MCP_KC entry starts with every byte at zero; only the MCP_Net entry has rights from the
  // start.
  EXPECT_EQ(a.Autorisations[Mode::MCP_KC].Octets(), (std::array<uint8_t, 57>{}));
  EXPECT_EQ(a.Autorisations[Mode::MCP_Net].Octets(), kNetNouveau);
  // Read back field by field.
  EXPECT_EQ(TypeRubriqueAutorisationProfesseur::Lire(kNetNouveau), a.Autorisations[Mode::MCP_Net]);
  const TypeRubriqueAutorisationProfesseur& n = a.Autorisations[Mode::MCP_Net];
  // The values 10, 2 and 3 each occur once in the table, so a field read from the wrong place
  // would show here.
  EXPECT_EQ(n.Contenu.TailleMaxPieceJointe, 10u);
  EXPECT_EQ(n.Cours.LimiterSaisieIndisponibilitesNombreSemaines, 2u);
  EXPECT_EQ(n.Absence.NombreLimiteJoursPrecedents, 3u);
  // One byte short must raise rather than leave the last field unread.
  EXPECT_THROW(TypeRubriqueAutorisationProfesseur::Lire(std::span(kNetNouveau).first(56)), EConvertError);
}

TEST_F(Autorisations, FormeAnterieureConvertie) {
  // The same rights without the secretary's entry right (byte 45 of the new
  // form): 56 bytes.
  std::array<uint8_t, 56> ancien{};
  std::copy(kNetNouveau.begin(), kNetNouveau.begin() + 45, ancien.begin());
  // Bytes 46 to 56 move down to 45 to 55, which closes the gap left by byte 45 and fills the 56
  // bytes exactly.
  std::copy(kNetNouveau.begin() + 46, kNetNouveau.end(), ancien.begin() + 45);
  auto lu = TypeRubriqueAutorisationProfesseur_Avant12_0_1::Lire(ancien);
  EXPECT_EQ(lu.Octets(), ancien);
  TypeRubriqueAutorisationProfesseur c = lu.Convert();
  // The conversion puts the dropped right back as granted, which matches the 1 at byte 45 of the
  // new form.
  EXPECT_EQ(c.Octets(), kNetNouveau);
  // Clears the byte just before the inserted one, to show that the added right does not follow its
  // neighbour: it stays true while this one turns false.
  ancien[44] = 0;  // ConsulterReleveAbsences
  c = TypeRubriqueAutorisationProfesseur_Avant12_0_1::Lire(ancien).Convert();
  EXPECT_FALSE(c.Absence.ConsulterReleveAbsences);
  EXPECT_TRUE(c.Absence.AutoriserSaisieSurAbsenceSecretaire);
  // Even an older entry with nothing set gets the added right.
  EXPECT_EQ(TypeRubriqueAutorisationProfesseur_Avant12_0_1{}.Convert().Octets()[45], 1);
}

TEST_F(Autorisations, UnSeulProfilPredefiniIntouchable) {
  uint32_t a = Creer("Standard", Origine::OCAPr_Utilisateur);
  uint32_t b = Creer("Autre", Origine::OCAPr_Utilisateur);
  EXPECT_EQ(t->GetAutorisationPredefinie(), 0u);
  uint32_t p = Creer("Prédéfini", Origine::OCAPr_Pre_Profil1);
  EXPECT_THROW(Creer("Second prédéfini", Origine::OCAPr_Pre_Profil1), EExceptionCreationImpossible);
  // Labels are unique without regard to case: "Standard" already exists.
  EXPECT_THROW(Creer("standard", Origine::OCAPr_Utilisateur), EExceptionCreationImpossible);
  EXPECT_EQ(t->GetAutorisationPredefinie(), p);
  // Two profiles have this origin, yet the search gives 0: it does not answer for profiles made by
  // users.
  EXPECT_EQ(t->ChercherParOrigine(Origine::OCAPr_Utilisateur), 0u);
  EXPECT_FALSE(t->PeutModifierArticle(p));
  EXPECT_FALSE(t->PeutSupprimerArticle(p));
  for (uint32_t n : {a, b}) {
    EXPECT_TRUE(t->PeutModifierArticle(n));
    EXPECT_TRUE(t->PeutSupprimerArticle(n));
  }
  // An unknown number gives false instead of raising.
  EXPECT_FALSE(t->PeutSupprimerArticle(99));
  EXPECT_FALSE(t->PeutModifierArticle(99));
}

TEST(EnumerationsAutorisations, Textes) {
  EXPECT_EQ(TextesTypeModeCalculHS(), (std::vector<std::string>{"AvecT3Min", "CalculReel"}));
  EXPECT_EQ(TextesTypeGenreModifiant(), (std::vector<std::string>{"dmUtilisateur", "dmRessource"}));
  EXPECT_EQ(TextesTypeOrigineCreationAutorisationProfesseur(), (std::vector<std::string>{"Utilisateur", "Prédéfini"}));
}

// The connected user, as the client's login layer gives it.
class TSessionEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  // 0 until the test sets another number, which stands for nobody being connected.
  uint32_t GetNumeroUtilisateur() override { return FNumero; }
  uint32_t FNumero = 0;
};

// Only GetXiUtilisateur gives something useful; the table stays owned by this object, so callers
// must not free it.
class TBaseUtilisateursEssai : public TImplemente<TObjetInterfacable, IRechercheBaseUtilisateurs> {
 public:
  ~TBaseUtilisateursEssai() override { FUtilisateurs->Free(); }
  uint32_t NumeroServeurDonnees(uint32_t) override { return 0; }
  uint32_t NumeroUtilisateur(uint32_t) override { return 0; }
  TXiUtilisateur* GetXiUtilisateur() override { return FUtilisateurs; }
  TXiAffectationUtilisateur* GetXiAffectationUtilisateur() override { return nullptr; }
  TXiUtilisateur* FUtilisateurs = new TXiUtilisateur(nullptr);
};

TEST(CopiesUtilisateurs, AccesseursEtUtilisateurCourant) {
  auto session = NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>();
  auto* t = new TXiCopieUtilisateur(session);
  auto copie = [&](uint32_t original, const std::string& nom, const std::string& prenom, uint32_t groupe) {
    TypeCopieUtilisateur c;
    t->InitialiserArticle(c);
    c.NoOriginal = original;
    c.Nom = nom;
    c.Prenom = prenom;
    c.NoCopieGroupe = groupe;
    return t->Creer(c);
  };
  // This copy has 0 as its original, the same number a session without a user gives, so a plain
  // search would wrongly find it.
  uint32_t sansOriginal = copie(0, "Anonyme", "", 0);
  uint32_t durand = copie(5, "Durand", "Paul", 2);
  uint32_t martin = copie(6, "Martin", "Zoé", 2);
  uint32_t sansNom = copie(7, "", "", 3);
  EXPECT_EQ(t->GetCopieDeUtilisateur(0), 0u);  // even with a copy whose original is 0
  EXPECT_NE(sansOriginal, 0u);
  EXPECT_EQ(t->GetCopieDeUtilisateur(5), durand);
  EXPECT_EQ(t->GetCopieDeUtilisateur(8), 0u);
  EXPECT_EQ(t->ChercherParNomPrenom("durand", "paul"), durand);
  // A copy with both names empty exists, but an empty search must not return it.
  EXPECT_EQ(t->ChercherParNomPrenom("", ""), 0u);
  EXPECT_EQ(t->GetCopiesDuGroupe(2), (std::vector<uint32_t>{durand, martin}));
  EXPECT_EQ(t->GetCopieUtilisateurCourant(), 0u);
  // The interface has no way to set the number, so the test goes back to its own class; the next
  // call must see the new value, which shows that the session is asked each time.
  static_cast<TSessionEssai*>(session.get())->FNumero = 6;
  EXPECT_EQ(t->GetCopieUtilisateurCourant(), martin);
  TypeModifiant m = t->GetModifiantCourant();
  EXPECT_EQ(m.Genre, TypeGenreModifiant::dmUtilisateur);
  EXPECT_EQ(m.Numero, martin);

  // Without a users base: no civility.
  EXPECT_EQ(t->GetNomComplet(durand), "Durand Paul");
  EXPECT_EQ(t->GetNomComplet(sansNom), "");
  EXPECT_EQ(t->GetNomComplet(99), "");
  auto base = NouvelleInterface<IRechercheBaseUtilisateurs, TBaseUtilisateursEssai>();
  TXiUtilisateur* u = base->GetXiUtilisateur();
  TypeUtilisateur r;
  u->InitialiserArticle(r);
  r.Civilite = "M.";
  r.Nom = "Durand";
  r.LoginUtilisateur.SetValeurEnClair("pdurand");
  ASSERT_EQ(u->Creer(r), 1u);  // the original user is number 1 of the users table
  // The record is copied, changed and handed to Modifier, so the table is not altered behind its
  // back.
  TypeCopieUtilisateur c = *t->Donnees(durand);
  c.NoOriginal = 1;
  t->Modifier(durand, c);
  TSingletonDictionnaireExtensions::AjouterExtension(IRechercheBaseUtilisateurs::IID, Intf<IInterface>(base.get()));
  // The civility comes from the original user and "Paul" from the copy, since the original was
  // given no first name.
  EXPECT_EQ(t->GetNomComplet(durand), "M. Durand Paul");
  EXPECT_EQ(t->GetNomComplet(martin), "Martin Zoé");  // original user 6 does not exist
  // The dictionary is shared by the whole process, so an extension left here would still be found
  // by later tests.
  TSingletonDictionnaireExtensions::SupprimerExtension(IRechercheBaseUtilisateurs::IID);
  t->Free();
}

}  // namespace

}  // namespace essai_model_autorisations_professeurs
