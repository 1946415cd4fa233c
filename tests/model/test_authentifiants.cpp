/*
 * Checks the table of login records, which ties an individual to a login for one kind of
 * authentication and one kind of connection. The fixture creates individuals in several tables,
 * and the tests add records for them through a short helper, then look them up by login or by
 * individual. They settle which logins count as equal, which duplicates are refused, what new
 * login is proposed when one is taken, and that clear logins stay out of error messages and field
 * texts. A search that finds nothing gives 0.
 */
#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_authentifiants {

using namespace kc;

namespace {

using C = TypeGenreConnexion;
using A = TypeGenreAuthentifiant;

// An individual's number does not say which table it belongs to; the connection kind passed along
// with it does, so the two must agree in every call.
struct Authentifiants : ::testing::Test, essai::TBaseEssai {
  uint32_t e1 = 0, e2 = 0, prof = 0, salle = 0, agent = 0, parent = 0, panneau = 0;
  void SetUp() override {
    e1 = Eleve("Martin");
    e2 = Eleve("Durand");
    prof = Ressource(TypeGenreRessource::Professeur, "Leroy");
    salle = Ressource(TypeGenreRessource::Salle, "B12");
    agent = Appariteur("Agent");
    parent = Responsable("Parent");
    TypePanneauLumineux p;
    panneauxLumineux->InitialiserArticle(p);
    p.Nom = "Hall";
    panneau = panneauxLumineux->Creer(p);
  }
  uint32_t Creer(uint32_t individu, C connexion, A genre, const std::string& login) {
    return essai::CreerAuthentifiant(*authentifiants, individu, connexion, genre, login);
  }
  // GetAuthentifiantDeLogin takes this type, while GetIndividuDeLogin takes the clear text
  // directly.
  TypeLoginChiffre Login(const std::string& clair) {
    TypeLoginChiffre l;
    l.SetValeurEnClair(clair);
    return l;
  }
};

TEST_F(Authentifiants, CaseAndAccentsFolded) {
  const uint32_t a = Creer(e1, C::GConnex_Eleve, A::GAut_Net, "Élodie.Martin");
  // Refused although e2 has no record yet: the login equals that of e1 once case and accents are
  // set aside.
  EXPECT_THROW(Creer(e2, C::GConnex_Eleve, A::GAut_Net, "ELODIE.martin"), EExceptionCreationImpossible);
  EXPECT_THROW(Creer(e2, C::GConnex_Eleve, A::GAut_Net, "elodie.martin"), EExceptionCreationImpossible);
  EXPECT_EQ(authentifiants->GetAuthentifiantDeLogin(Login("eLoDiE.mArTiN"), A::GAut_Net, C::GConnex_Eleve), a);
  // Spaces around the login are ignored here, and the result is the individual, not the number of
  // the record.
  EXPECT_EQ(authentifiants->GetIndividuDeLogin("  elodie.martin ", C::GConnex_Eleve), e1);
  // The whole login must match; one missing letter gives 0.
  EXPECT_EQ(authentifiants->GetIndividuDeLogin("elodie.marti", C::GConnex_Eleve), 0u);
}

// A login may be used again as soon as either the authentication kind or the connection kind
// differs. The same "lmartin" therefore serves a pupil, a teacher, a room, a staff member, a
// parent and a panel.
TEST_F(Authentifiants, OncePerAuthenticationAndConnectionKind) {
  const uint32_t net = Creer(e1, C::GConnex_Eleve, A::GAut_Net, "lmartin");
  const uint32_t cas = Creer(e2, C::GConnex_Eleve, A::GAut_CAS, "LMartin");
  const uint32_t prof1 = Creer(prof, C::GConnex_Professeur, A::GAut_Net, "lmartin");
  const uint32_t salle1 = Creer(salle, C::GConnex_Salle, A::GAut_Net, "lmartin");
  EXPECT_NE(Creer(agent, C::GConnex_Personnel, A::GAut_Net, "lmartin"), 0u);
  EXPECT_NE(Creer(parent, C::GConnex_Responsable, A::GAut_Net, "lmartin"), 0u);
  EXPECT_NE(Creer(panneau, C::GConnex_PanneauLumineux, A::GAut_Net, "lmartin"), 0u);
  // One record of each authentication kind per individual and connection kind.
  EXPECT_THROW(Creer(e1, C::GConnex_Eleve, A::GAut_Net, "autre"), EExceptionCreationImpossible);
  // Accepted where the Net record just above was refused, since e1 had no CAS record so far.
  const uint32_t cas1 = Creer(e1, C::GConnex_Eleve, A::GAut_CAS, "martin.l");
  EXPECT_EQ(authentifiants->GetAuthentifiantNet(e1, C::GConnex_Eleve), net);
  EXPECT_EQ(authentifiants->GetAuthentifiant(e1, A::GAut_CAS, C::GConnex_Eleve), cas1);
  EXPECT_EQ(authentifiants->GetAuthentifiant(e2, A::GAut_Net, C::GConnex_Eleve), 0u);
  EXPECT_EQ(authentifiants->GetAuthentifiantsIndividu(e1, C::GConnex_Eleve), (std::vector<uint32_t>{net, cas1}));
  EXPECT_EQ(authentifiants->GetAuthentifiantNet(prof, C::GConnex_Professeur), prof1);
  EXPECT_EQ(authentifiants->GetAuthentifiantNet(salle, C::GConnex_Salle), salle1);
  // The authentication kind decides: e1 holds this login for Net, but the CAS search must give the
  // record of e2.
  EXPECT_EQ(authentifiants->GetAuthentifiantDeLogin(Login("lmartin"), A::GAut_CAS, C::GConnex_Eleve), cas);
}

TEST_F(Authentifiants, CasAndNetNeverAnswerEachOther) {
  Creer(e1, C::GConnex_Eleve, A::GAut_CAS, "cas.seul");
  Creer(e2, C::GConnex_Eleve, A::GAut_Net, "net.seul");
  EXPECT_EQ(authentifiants->GetAuthentifiantDeLogin(Login("cas.seul"), A::GAut_Net, C::GConnex_Eleve), 0u);
  // GetIndividuDeLogin searches the Net records only, so a login known just for CAS finds nobody.
  EXPECT_EQ(authentifiants->GetIndividuDeLogin("cas.seul", C::GConnex_Eleve), 0u);
  EXPECT_EQ(authentifiants->GetAuthentifiantDeLogin(Login("net.seul"), A::GAut_CAS, C::GConnex_Eleve), 0u);
  EXPECT_EQ(authentifiants->GetIndividuDeLogin("net.seul", C::GConnex_Eleve), e2);
  EXPECT_EQ(authentifiants->GetIndividuDeLogin("net.seul", C::GConnex_Professeur), 0u);
}

// The proposal is the text without its spaces if that is free, otherwise the same text with the
// first free number from 2 up.
TEST_F(Authentifiants, UniqueLoginProposals) {
  std::string login;
  authentifiants->GetLoginUnique("jean dupont", C::GConnex_Eleve, login);
  EXPECT_EQ(login, "jeandupont");
  // The capitals differ from the proposal, yet the login counts as taken and the next proposal
  // ends in 2.
  Creer(e1, C::GConnex_Eleve, A::GAut_Net, "JeanDupont");
  authentifiants->GetLoginUnique("jean dupont", C::GConnex_Eleve, login);
  EXPECT_EQ(login, "jeandupont2");
  Creer(e2, C::GConnex_Eleve, A::GAut_Net, "jeandupont2");
  authentifiants->GetLoginUnique(" jean  dupont ", C::GConnex_Eleve, login);
  EXPECT_EQ(login, "jeandupont3");
  // Only the Net records of that connection kind count.
  Creer(e1, C::GConnex_Eleve, A::GAut_CAS, "jeandupont3");
  authentifiants->GetLoginUnique("jean dupont", C::GConnex_Eleve, login);
  EXPECT_EQ(login, "jeandupont3");
  authentifiants->GetLoginUnique("jean dupont", C::GConnex_Professeur, login);
  EXPECT_EQ(login, "jeandupont");
  // Accents count as their letters.
  Creer(prof, C::GConnex_Professeur, A::GAut_Net, "hélène");
  // The comparison folds accents and case, but the proposal keeps the capital H it was given.
  authentifiants->GetLoginUnique("Helene", C::GConnex_Professeur, login);
  EXPECT_EQ(login, "Helene2");
}

TEST_F(Authentifiants, IndividualInTheTableOfItsConnectionKind) {
  EXPECT_THROW(Creer(0, C::GConnex_Eleve, A::GAut_Net, "zero"), EExceptionReferencementInvalide);
  // A number well past the one staff member created, so that no article answers to it.
  EXPECT_THROW(Creer(agent + 10, C::GConnex_Personnel, A::GAut_Net, "absent"), EExceptionReferencementInvalide);
  Creer(agent, C::GConnex_Personnel, A::GAut_Net, "agent");
  // The login record refers to the staff member, which blocks the deletion.
  EXPECT_THROW(personnels->SupprimerArticle(agent), EExceptionReferencementArticleSurSuppression);
}

TEST_F(Authentifiants, NoClearValueInMessagesOrTexts) {
  Creer(e1, C::GConnex_Eleve, A::GAut_Net, "confidentiel");
  try {
    Creer(e2, C::GConnex_Eleve, A::GAut_Net, "Confidentiel");
    // Without this, the test would pass unnoticed if the duplicate were accepted and no message
    // existed to look at.
    ADD_FAILURE();
  } catch (const Exception& e) {
    // The first letter is left out so that both spellings, with c and with C, are caught.
    EXPECT_EQ(std::string(e.what()).find("onfidentiel"), std::string::npos) << e.what();
  }
  TypeAuthentifiant a;
  authentifiants->LireArticleExistant(authentifiants->GetAuthentifiantNet(e1, C::GConnex_Eleve), a);
  for (const char* champ : {"Login", "MotDePasse"}) {
    const TInfoChamp* info = authentifiants->GetInfosChamps().GetInfoChamp(champ);
    ASSERT_NE(info, nullptr);
    std::string texte;
    info->StrContenuChamp(&a, texte);
    // Hiding the value must still leave some text, so an empty one fails as well.
    EXPECT_FALSE(texte.empty());
    EXPECT_EQ(texte.find("onfidentiel"), std::string::npos) << texte;
  }
}

}  // namespace

}  // namespace essai_model_authentifiants
