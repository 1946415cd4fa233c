// The services of mail and SMS templates and of sent SMS: the whole change
// that makes a template this product's, the text of a protected SMS
// template, the deletion of an SMS template used by sent SMS, the refusals of
// out-of-range ordinals, and the identifier of a sent SMS (its format, a
// given one kept and its unique key, a drawn one already taken drawn again).
#include <gtest/gtest.h>

#include <deque>

#include "model/BaseXiKC.h"
#include "model/Horloge.h"
#include "model/MessagesEnvoyes.h"
#include "services/ServiceSMSEnvoye.h"
#include "services/ServicesModelesMessages.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_modeles_sms {

using essai_services::Issue;
using G = TypeGenreIndividu;
using C = TypeCategorieMessage;

// Compared word for word with the text returned by Issue, so a change of wording in the service
// must be made here too.
constexpr const char* kParDefaut = "Le traitement n'est pas autorisé sur un article par défaut";

// Fixture with the mail template, SMS template and sent SMS services registered on one root. The
// tests act through the service interfaces and then read the records straight from the root's
// tables, so a check does not depend on the service it is checking.
class ModelesSMS : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    // Runs before the rest because the lines below use the inherited Racine and Liste.
    RacineDesServices::SetUp();
    // The services reach each other through the root's list.
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    // The three services are registered first; the lookups by interface below search that same
    // list.
    Service<TServiceMailType>();
    Service<TServiceSMSType>();
    Service<TServiceSMSEnvoye>();
    Mails = Liste.GetService<IServiceMailType>();
    SMSTypes = Liste.GetService<IServiceSMSType>();
    SMS = Liste.GetService<IServiceSMSEnvoye>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the three
    // interfaces without checking them again.
    ASSERT_TRUE(Mails && SMSTypes && SMS);
  }
  // Creates a template for a parent with category CM_Absence, the value a later test expects to
  // find unchanged after a refused modification. The number comes back through the last argument.
  uint32_t ModeleSMS(const std::string& libelle) {
    uint32_t n = 0;
    SMSTypes->Creer(TypeOrigineCreationSMSType::OCSMST_Utilisateur, G::GI_Parent, C::CM_Absence, libelle, "Texte",
                    {}, n);
    return n;
  }
  // An empty crsmid makes the service draw the identifier itself, and a modele of 0 links the SMS
  // to no template. The default phone number is there because the service refuses an empty one.
  uint32_t EnvoyerSMS(const std::string& crsmid, uint32_t modele = 0, const std::string& tel = "0601020304") {
    uint32_t n = 0;
    SMS->Creer(crsmid, TDateTime(42000), G::GI_Etudiant, "Paul", "L1", 0, G::GI_Parent, "M. Durand", tel, 0,
               "Absence", modele, "Votre enfant est absent", n);
    return n;
  }
  // Reads the record from the table without going through the service; the result is null once the
  // SMS is deleted.
  const TypeSMSEnvoyeCP* S(uint32_t n) { return Racine->XiSMSEnvoye()->Donnees(n); }

  Intf<IServiceMailType> Mails;
  Intf<IServiceSMSType> SMSTypes;
  Intf<IServiceSMSEnvoye> SMS;
};

TEST_F(ModelesSMS, ModifierUnModeleDUnAutreProduitLeRendACeluiCi) {
  uint32_t mail = 0;
  Mails->Creer(TypeOrigineCreationMailType::OCMT_Utilisateur, TypeCategorieModeleMail::CMM_Annulation, "Annulation",
               "Cours annulé", "Bonjour", {}, mail);
  ASSERT_NE(mail, 0u);
  TXiMailType* mails = Racine->XiMailType();
  // Taken right after creation, this 16 (a single bit of the first byte) is the reference for the
  // check made after the service's modification.
  EXPECT_EQ(mails->Donnees(mail)->ProduitsUtilisateurs.Octets()[0], 16);
  // A copy of the record is altered and written back through the table itself. This plants another
  // product in the template without running the service code under test.
  TypeMailTypeCP autre = *mails->Donnees(mail);
  autre.ProduitsUtilisateurs = TypeProduitsMessage{PNV_VESPRA};
  mails->Modifier(mail, autre);
  Mails->Modifier(mail, TypeOrigineCreationMailType::OCMT_Utilisateur, TypeCategorieModeleMail::CMM_Divers,
                  "Divers", "Objet", "Corps", {TypeOptionVisibiliteMessage::OVM_Client});
  const TypeMailTypeCP& m = *mails->Donnees(mail);
  // The set planted above is replaced as a whole: had the service added its product to the
  // existing one, the byte could hold more than the single bit of 16.
  EXPECT_EQ(m.ProduitsUtilisateurs.Octets()[0], 16);
  EXPECT_EQ(m._Categorie, static_cast<int32_t>(TypeCategorieModeleMail::CMM_Divers));
  EXPECT_EQ(m.Objet, "Objet");
  // The options are stored as a bit mask: the set holding just OVM_Client gives 2, that is bit 1.
  EXPECT_EQ(m._OptionsVisibilite, 2u);
  Mails->ModifierTexte(mail, "Autre corps");
  EXPECT_EQ(mails->Donnees(mail)->Texte, "Autre corps");

  const uint32_t sms = ModeleSMS("Absence");
  TXiSMSType* smsTypes = Racine->XiSMSType();
  TypeSMSTypeCP s = *smsTypes->Donnees(sms);
  s.ProduitsUtilisateurs = TypeProduitsMessage{PNV_OSTRANE};
  smsTypes->Modifier(sms, s);
  // Same scenario for SMS templates. The bare true in this call is the value read back below as
  // ProposeParDefaut.
  SMSTypes->Modifier(sms, TypeOrigineCreationSMSType::OCSMST_Utilisateur, G::GI_Etudiant, C::CM_Divers, "Rentrée",
                     "Bonne rentrée", true, {});
  EXPECT_EQ(smsTypes->Donnees(sms)->ProduitsUtilisateurs.Octets()[0], 16);
  EXPECT_TRUE(smsTypes->Donnees(sms)->ProposeParDefaut);
  EXPECT_EQ(smsTypes->Donnees(sms)->_GenreDestinataire, static_cast<int32_t>(G::GI_Etudiant));
}

// Ordinals out of their types leave no record and change nothing.
TEST_F(ModelesSMS, OrdinauxHorsDeLeurType) {
  // The number starts at 99 so that finding 0 afterwards proves the service reset it, even though
  // the call raised. The other refusals in these tests use the same device.
  uint32_t n = 99;
  EXPECT_NE(Issue([&] {
              Mails->Creer(TypeOrigineCreationMailType::OCMT_Utilisateur, static_cast<TypeCategorieModeleMail>(9),
                           "X", "", "", {}, n);
            }),
            "");
  EXPECT_EQ(n, 0u);
  n = 99;
  EXPECT_NE(Issue([&] {
              SMSTypes->Creer(TypeOrigineCreationSMSType::OCSMST_Utilisateur, static_cast<G>(99), C::CM_Divers, "X",
                              "", {}, n);
            }),
            "");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiMailType()->GetNbArticles(), 0);
  EXPECT_EQ(Racine->XiSMSType()->GetNbArticles(), 0);
  const uint32_t sms = ModeleSMS("Absence");
  // The bounds are tested from both sides: 3 and -1 are refused here, while 2 is accepted further
  // down, which makes 2 the highest valid origin.
  EXPECT_NE(Issue([&] { SMSTypes->ModifierOrigineCreation(sms, 3); }), "");
  EXPECT_NE(Issue([&] { SMSTypes->ModifierOrigineCreation(sms, -1); }), "");
  EXPECT_NE(Issue([&] { SMSTypes->ModifierCategorie(sms, static_cast<C>(8)); }), "");
  // CM_Absence is what ModeleSMS gave at creation, so the refused category was not written.
  EXPECT_EQ(Racine->XiSMSType()->Donnees(sms)->_Categorie, static_cast<int32_t>(C::CM_Absence));
  SMSTypes->ModifierOrigineCreation(sms, 2);
  EXPECT_EQ(Racine->XiSMSType()->Donnees(sms)->_OrigineCreation, 2);
  uint32_t s = 99;
  // The phone number "06" is filled in on purpose: an empty one is a reason for refusal of its own
  // and would hide the check on the ordinal 50.
  EXPECT_NE(Issue([&] {
              SMS->Creer("", TDateTime(1), static_cast<G>(50), "", "", 0, G::GI_Parent, "", "06", 0, "", 0, "", s);
            }),
            "");
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(Racine->XiSMSEnvoye()->GetNbArticles(), 0);
}

TEST_F(ModelesSMS, TexteDUnModeleProtegeEtSuppressionDUnModeleUtilise) {
  const uint32_t protege = ModeleSMS("Protégé");
  // Protection is set on the table directly. It blocks the label and the deletion with the same
  // message, but leaves the text open to modification.
  Racine->XiSMSType()->ProtegerArticle(protege);
  EXPECT_EQ(Issue([&] { SMSTypes->ModifierLibelle(protege, "x"); }), kParDefaut);
  EXPECT_EQ(Issue([&] { SMSTypes->ModifierTexte(protege, "Nouveau texte"); }), "");
  EXPECT_EQ(Racine->XiSMSType()->Donnees(protege)->Texte, "Nouveau texte");
  EXPECT_EQ(Issue([&] { SMSTypes->Supprimer(protege); }), kParDefaut);

  const uint32_t modele = ModeleSMS("Absence");
  // Two SMS use the template about to be deleted; the third uses the protected one and acts as a
  // control whose link must survive.
  const uint32_t a = EnvoyerSMS("A", modele), b = EnvoyerSMS("B", modele), c = EnvoyerSMS("C", protege);
  SMSTypes->Supprimer(modele);
  EXPECT_EQ(Racine->XiSMSType()->Donnees(modele), nullptr);
  for (const uint32_t n : {a, b}) {
    // Deleting the template sets the link to 0 in each SMS that used it, but the SMS keeps its own
    // label, so the history stays readable.
    EXPECT_EQ(S(n)->NumeroSMSType, 0u);
    EXPECT_EQ(S(n)->LibelleSMSType, "Absence");
  }
  EXPECT_EQ(S(c)->NumeroSMSType, protege);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ModelesSMS, TelephoneVideRefuse) {
  uint32_t n = 99;
  EXPECT_EQ(Issue([&] {
              SMS->Creer("", TDateTime(1), G::GI_Etudiant, "", "", 0, G::GI_Parent, "", "", 0, "", 0, "", n);
            }),
            "Contexte d'appel incorrect");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiSMSEnvoye()->GetNbArticles(), 0);
}

TEST_F(ModelesSMS, IdentifiantDuMomentEtDuTirage) {
  // The identifier starts with the current date and time, so the clock is fixed to make the whole
  // string predictable.
  THorlogeFixe horloge(EncodeDateTime(2015, 3, 5, 14, 7, 9, 0));
  std::deque<uint32_t> tirages = {42};
  TTirageFixe fixe([&](uint32_t max) {
    // The upper bound is 2^31 - 1, a number of ten digits, which matches the ten places the
    // identifier reserves for the draw.
    EXPECT_EQ(max, 2147483647u);
    // Each draw consumes one value and front() needs a non-empty queue, so a test must queue at
    // least as many values as the service will ask for.
    const uint32_t t = tirages.front();
    tirages.pop_front();
    return t;
  });
  const uint32_t n = EnvoyerSMS("");
  ASSERT_NE(n, 0u);
  // 150305 is the date, 140709 the time, and 42 is padded with zeros to ten digits: 22 characters
  // in all.
  EXPECT_EQ(S(n)->CRSMID, "1503051407090000000042");
  EXPECT_EQ(S(n)->ProduitEnvoyeur, PNV_KC);
  EXPECT_EQ(S(n)->CodeStatut, 0);

  // The same draw in the same second is taken: drawn again.
  tirages = {42, 42, 2147483647};
  // The lambda holds the queue by reference, so it sees the new values. Both 42s rebuild the
  // identifier already stored and are rejected; the third draw is free. The empty queue below
  // confirms that all three were used.
  const uint32_t m = EnvoyerSMS("");
  EXPECT_EQ(S(m)->CRSMID, "1503051407092147483647");
  EXPECT_TRUE(tirages.empty());
}

TEST_F(ModelesSMS, IdentifiantDonneGardeEtCleUnique) {
  const uint32_t n = EnvoyerSMS("passerelle-123");
  EXPECT_EQ(S(n)->CRSMID, "passerelle-123");
  uint32_t doublon = 99;
  // The other arguments are valid, so the repeated identifier is what causes the refusal.
  EXPECT_NE(Issue([&] {
              SMS->Creer("passerelle-123", TDateTime(1), G::GI_Etudiant, "", "", 0, G::GI_Parent, "", "06", 0, "", 0,
                         "", doublon);
            }),
            "");
  EXPECT_EQ(doublon, 0u);
  EXPECT_EQ(Racine->XiSMSEnvoye()->GetNbArticles(), 1);
  // Identifiers drawn with the platform's source differ.
  const uint32_t a = EnvoyerSMS(""), b = EnvoyerSMS("");
  // Twelve digits of date and time plus ten of draw. The draw is not fixed in this test, so the
  // length can be checked but not the exact value.
  EXPECT_EQ(S(a)->CRSMID.size(), 22u);
  EXPECT_NE(S(a)->CRSMID, S(b)->CRSMID);
}

TEST_F(ModelesSMS, EtatSuppressionsEtPersonneSupprimee) {
  const uint32_t a = EnvoyerSMS("A"), b = EnvoyerSMS("B");
  SMS->ModifierEtat(a, 3, "Numéro invalide", 0.07);
  EXPECT_EQ(S(a)->CodeStatut, 3);
  EXPECT_EQ(S(a)->Erreur, "Numéro invalide");
  EXPECT_DOUBLE_EQ(S(a)->Cout, 0.07);
  EXPECT_EQ(Issue([&] { SMS->ModifierEtat(9999, 1, "", 0); }), "inexistant");
  SMS->Supprimer(a);
  EXPECT_EQ(S(a), nullptr);
  // Only b is left at this point, since a was deleted just above.
  SMS->SupprimerTous(OOT_ContinuerSiErreur);
  EXPECT_EQ(S(b), nullptr);
  EXPECT_FALSE(TransactionOuverte());
}

TEST(IdentifiantSMS, Format) {
  EXPECT_EQ(IdentifiantSMS(EncodeDateTime(2015, 3, 5, 14, 7, 9, 0), 42), "1503051407090000000042");
  EXPECT_EQ(IdentifiantSMS(EncodeDateTime(2009, 12, 31, 23, 59, 59, 0), 2147483647), "0912312359592147483647");
  // The year is written with its last two digits, so 2100 gives 00, just as 2000 would; the draw 1
  // becomes 0000000001.
  EXPECT_EQ(IdentifiantSMS(EncodeDateTime(2100, 1, 1, 0, 0, 0, 0), 1), "0001010000000000000001");
}

TEST(RandomObjet, TirageDansLesBornesHorsInterdits) {
  // With 1 and 2 forbidden and a maximum of 3, the only possible answer is 3, so this loop does
  // not depend on chance.
  const uint32_t interdits[] = {1, 2};
  for (int i = 0; i < 200; ++i) {
    const uint32_t n = TRandomObjet::GetCardinal(3, interdits);
    EXPECT_EQ(n, 3u);
  }
  // Six cells let the values 1 to 5 serve directly as indexes; cell 0 stays unused.
  bool vus[6] = {};
  for (int i = 0; i < 500; ++i) {
    const uint32_t n = TRandomObjet::GetCardinal(5);
    // ASSERT rather than EXPECT: it leaves the test before an out-of-range value can index the
    // array.
    ASSERT_GE(n, 1u);
    ASSERT_LE(n, 5u);
    vus[n] = true;
  }
  // If the draws are uniform, a given value is missed 500 times in a row with probability 0.8^500,
  // about 10^-48, so a failure here points to the generator and not to bad luck.
  for (uint32_t k = 1; k <= 5; ++k) EXPECT_TRUE(vus[k]) << k;
}

}  // namespace kc::essai_modeles_sms
