// Guardians and their relations with students: the reference checks before
// any transaction, the record replaced whole with its Ident kept, SMS
// answered, the deletion of a guardian (relations, identities, letters and
// SMS, his students left), the relations' level and pairs, and the rights
// asked of calls from outside only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/ListesLibelles.h"
#include "tests/services/PersonnesEssai.h"

using namespace kc;
using essai_services::Personnes;
using essai_services::Refus;

namespace essai_responsables {

const char* const kDroitsInsuffisants = "Droits insuffisants";

// Adds nothing to Personnes: the records, the doubles of the other services and the journal of
// their calls come from that base. The separate name gives these tests a suite of their own.
class ServiceResponsable : public Personnes {};

TEST_F(ServiceResponsable, CreationChecksItsReferencesBeforeAnyTransaction) {
  TypeResponsable r;
  r.Nom = "Le Goff";
  r.NumeroSituation = 99999;
  // Starts away from 0, so that the 0 expected after the refused call shows the service resetting
  // its output and not merely leaving it alone.
  uint32_t n = 5;
  const uint32_t avant = Racine->XiResponsable()->GetNbArticles();
  EXPECT_THROW(Responsables->CreerSurModele(r, n), EExceptionArticleInexistant);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Racine->XiResponsable()->GetNbArticles(), avant);
  // The authentication double writes its calls here, so an empty journal shows that the bad
  // situation number stopped the creation before any identity was asked for.
  EXPECT_TRUE(Journal.empty());
  r.NumeroSituation = 0;
  r.TelephonePortable.Indicatif = "+33";
  Responsables->CreerSurModele(r, n);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(R(n).Nom, "Le Goff");
  EXPECT_EQ(R(n).TelephonePortable.Indicatif, "+33");
  // The model is an output too: after the call it carries the Ident given to the stored record.
  EXPECT_EQ(r.Ident, R(n).Ident);
  // One call and no other. The blank inside the name is dropped for the login: "Le Goff" gives
  // "LeGoff".
  EXPECT_EQ(Journal, std::vector<std::string>{"Authentifiant.Creer " + std::to_string(n) + " Responsable Net LeGoff"});
  // A refused identity undoes the guardian.
  Auth->Comportements["Creer"] = [](const essai_traitements::TAppel&) { throw Exception("refus"); };
  TypeResponsable autre;
  autre.Nom = "Autre";
  EXPECT_EQ(Refus([&] { Responsables->CreerSurModele(autre, n); }), "refus");
  // The one added record is Le Goff. The guardian Autre, whose identity was refused, must not be
  // counted.
  EXPECT_EQ(Racine->XiResponsable()->GetNbArticles(), avant + 1);
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServiceResponsable, ModificationKeepsTheStoredIdentAndChecksReferences) {
  const uint32_t g = Responsable("Morel");
  const uint32_t ident = R(g).Ident;
  TypeResponsable r = R(g);
  // A wrong Ident on purpose: the call has to keep the stored one and also put it back into the
  // caller's model, as the next two checks show.
  r.Ident = ident + 50;
  r.Prenoms = "Claire";
  Responsables->Modifier(g, r);
  EXPECT_EQ(r.Ident, ident);
  EXPECT_EQ(R(g).Ident, ident);
  EXPECT_EQ(R(g).Prenoms, "Claire");
  // The rest of the model is still valid, so the exception can come from the profession alone. The
  // record must then keep its 0.
  r.NumeroProfession = 99999;
  EXPECT_THROW(Responsables->Modifier(g, r), EExceptionArticleInexistant);
  EXPECT_EQ(R(g).NumeroProfession, 0u);
  // Field operations: a referenced number naming nothing is refused, 0
  // clears.
  uint32_t profession = 0;
  Liste.GetService<IServiceProfession>()->Creer("Médecin", profession);
  Responsables->ModifierProfession(g, profession);
  EXPECT_EQ(R(g).NumeroProfession, profession);
  EXPECT_THROW(Responsables->ModifierProfession(g, 99999), EExceptionArticleInexistant);
  Responsables->ModifierProfession(g, 0);
  EXPECT_EQ(R(g).NumeroProfession, 0u);
  EXPECT_THROW(Responsables->ModifierVille(g, 99999), EExceptionArticleInexistant);
  // A dialling code is accepted although this guardian was given no mobile number.
  Responsables->ModifierTelephonePortableIndicatif(g, "+32");
  EXPECT_EQ(R(g).TelephonePortable.Indicatif, "+32");
}

TEST_F(ServiceResponsable, SMSWithoutMobileIsAnsweredNotRaised) {
  const uint32_t sans = Responsable("Sans"), avec = Responsable("Avec");
  // A dialling code alone does not make a mobile number: this guardian has "+33" and no Numero,
  // and must still be refused.
  Responsables->ModifierTelephonePortableIndicatif(sans, "+33");
  TypeResponsable r = R(avec);
  r.TelephonePortable.Numero = "0600";
  Responsables->Modifier(avec, r);
  // The refusal comes back as a result object carrying the message, and a null result means
  // success. The pointer is therefore asserted before its message is read.
  Intf<IResultat> refus = Responsables->ModifierAutorisationSMS(sans, true);
  ASSERT_TRUE(refus);
  EXPECT_EQ(refus->GetMessage(),
            "Seuls les parents ayant un numéro de téléphone portable ont été autorisés à recevoir des SMS.");
  EXPECT_FALSE(R(sans).SMSAutorise);
  // Withdrawing the authorisation needs no number, so the guardian refused just above is accepted
  // here.
  EXPECT_EQ(Responsables->ModifierAutorisationSMS(sans, false), nullptr);
  EXPECT_EQ(Responsables->ModifierAutorisationSMS(avec, true), nullptr);
  EXPECT_TRUE(R(avec).SMSAutorise);
  const uint32_t deux[] = {avec, sans};
  // Cleared again, so that the true value read after the array call can come from that call alone.
  Responsables->ModifierAutorisationSMS(avec, false);
  Intf<IResultatOperationTableau> t =
      Tableau(Responsables->ModifierAutorisationSMSTableau(deux, true, OOT_ContinuerSiErreur));
  ASSERT_TRUE(t);
  // The element without a number is reported by its record number, while the change made to the
  // other element is kept.
  EXPECT_EQ(t->GetNumerosEnEchec(), std::vector<uint32_t>{sans});
  EXPECT_TRUE(R(avec).SMSAutorise);
}

TEST_F(ServiceResponsable, DeletionTakesHisRelationsIdentitiesLettersAndSMSAndLeavesHisStudents) {
  const uint32_t g = Responsable("Bernard"), autre = Responsable("Petit");
  const uint32_t e1 = Eleve("Bernard", "Luc"), e2 = Eleve("Bernard", "Léa");
  // The third relation ties the same student to another guardian. It must survive, which shows
  // that relations are removed by guardian and not by student.
  const uint32_t r1 = Relation(e1, g, 1), r2 = Relation(e2, g, 2), r3 = Relation(e1, autre, 2);
  // Gives the guardian a second identity beside the login made from his name, so that the deletion
  // has two to remove. The lambda is called on the spot to build the login argument.
  Responsables->ModifierIdentifiantCAS(g, [] {
    TypeLoginChiffre l;
    l.SetValeurEnClair("bernard.cas");
    return l;
  }());
  // Drops the calls made while the records were set up. The comparison below is exact and would
  // fail on them.
  Journal.clear();
  Responsables->Supprimer(g);
  EXPECT_FALSE(Racine->XiResponsable()->ArticleExiste(g));
  EXPECT_FALSE(Racine->XiRelationEleveResponsable()->ArticleExiste(r1));
  EXPECT_FALSE(Racine->XiRelationEleveResponsable()->ArticleExiste(r2));
  EXPECT_TRUE(Racine->XiRelationEleveResponsable()->ArticleExiste(r3));
  EXPECT_TRUE(Racine->XiEleve()->ArticleExiste(e1));
  EXPECT_TRUE(Racine->XiEleve()->ArticleExiste(e2));
  EXPECT_TRUE(Racine->XiResponsable()->ArticleExiste(autre));
  // The order counts as well as the content: both identities, then the letters, then the SMS. The
  // SMS service being last is what gives the refusal further down its use.
  EXPECT_EQ(Journal, (std::vector<std::string>{
                         "Authentifiant.Supprimer Bernard", "Authentifiant.Supprimer bernard.cas",
                         "LettreEnvoyee.GererSuppressionCibleOuDestinataire GI_Parent " + std::to_string(g),
                         "SMSEnvoye.GererSuppressionCibleOuDestinataire GI_Parent " + std::to_string(g)}));
  EXPECT_THROW(Responsables->Supprimer(g), EExceptionArticleInexistant);
  EXPECT_THROW(Responsables->Supprimer(0), EExceptionArticleInexistant);
  // A refusal by the SMS service undoes everything.
  SMS->Comportements["GererSuppressionCibleOuDestinataire"] = [](const essai_traitements::TAppel&) {
    throw Exception("refus SMS");
  };
  // The double throws at the last of the four recorded kinds of call, once the identities and
  // letters have been dealt with, so the checks that follow cover the undoing of the earlier
  // steps.
  EXPECT_EQ(Refus([&] { Responsables->Supprimer(autre); }), "refus SMS");
  EXPECT_TRUE(Racine->XiResponsable()->ArticleExiste(autre));
  EXPECT_TRUE(Racine->XiRelationEleveResponsable()->ArticleExiste(r3));
  // The identity has to be back as well as the guardian and his relation.
  EXPECT_EQ(Login(autre, TypeGenreConnexion::GConnex_Responsable), "Petit");
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(ServiceResponsable, RelationsNameAStudentAGuardianALevelAndOnePair) {
  const uint32_t g = Responsable("Roux"), h = Responsable("Blanc");
  const uint32_t e = Eleve("Roux");
  uint32_t lien = 0;
  Liens->Creer("Père", lien);
  TypeRelationEleveResponsable r;
  r.NumeroEleve = e;
  r.NumeroResponsable = g;
  uint32_t n = 0;
  // The values just outside the accepted levels 1 and 2. Both are refused before the missing
  // guardian link could matter.
  for (uint32_t niveau : {0u, 3u}) {
    r.Niveau = niveau;
    EXPECT_EQ(Refus([&] { Relations->CreerSurModele(r, n); }), "Contexte d'appel incorrect");
  }
  // From here one field at a time is made wrong while the others stay valid, so that each
  // exception has a single possible cause.
  r.Niveau = 1;
  r.NumeroLienParente = 99999;
  EXPECT_THROW(Relations->CreerSurModele(r, n), EExceptionArticleInexistant);
  r.NumeroLienParente = lien;
  r.NumeroEleve = 0;
  EXPECT_THROW(Relations->CreerSurModele(r, n), EExceptionArticleInexistant);
  r.NumeroEleve = e;
  // None of the four refused creations may have left a record behind.
  EXPECT_EQ(Racine->XiRelationEleveResponsable()->GetNbArticles(), 0u);
  Relations->CreerSurModele(r, n);
  ASSERT_NE(n, 0u);
  // A second relation of the same pair, at another level.
  TypeRelationEleveResponsable double_ = r;
  double_.Niveau = 2;
  uint32_t m = 0;
  // The level is no part of the key: student e and guardian g are already tied at level 1, so
  // level 2 does not make a new pair.
  EXPECT_EQ(Refus([&] { Relations->CreerSurModele(double_, m); }), "Cet article existe déjà");
  EXPECT_EQ(Racine->XiRelationEleveResponsable()->GetNbArticles(), 1u);
  double_.NumeroResponsable = h;
  Relations->CreerSurModele(double_, m);
  ASSERT_NE(m, 0u);
  // A change making a pair that exists is refused; the record keeps its
  // Ident otherwise.
  TypeRelationEleveResponsable change = *Racine->XiRelationEleveResponsable()->Donnees(m);
  // Record m ties e to h. Naming g would turn it into the pair (e, g), which the first relation
  // holds.
  change.NumeroResponsable = g;
  EXPECT_EQ(Refus([&] { Relations->Modifier(m, change); }), "Modification impossible");
  EXPECT_EQ(Racine->XiRelationEleveResponsable()->Donnees(m)->NumeroResponsable, h);
  // Back to the pair m already holds, which must not be taken for a duplicate of itself.
  change.NumeroResponsable = h;
  change.NumeroLienParente = 0;
  const uint32_t ident = Racine->XiRelationEleveResponsable()->Donnees(m)->Ident;
  change.Ident = ident + 9;
  Relations->Modifier(m, change);
  EXPECT_EQ(change.Ident, ident);
  EXPECT_EQ(Racine->XiRelationEleveResponsable()->Donnees(m)->NumeroLienParente, 0u);
  Relations->ModifierLienParente(m, lien);
  EXPECT_EQ(Racine->XiRelationEleveResponsable()->Donnees(m)->NumeroLienParente, lien);
  EXPECT_THROW(Relations->ModifierLienParente(m, 99999), EExceptionArticleInexistant);
  // Deleting a relation leaves both people, even a guardian left alone.
  Relations->Supprimer(m);
  EXPECT_TRUE(Racine->XiResponsable()->ArticleExiste(h));
  EXPECT_TRUE(Racine->XiEleve()->ArticleExiste(e));
  EXPECT_THROW(Relations->Supprimer(m), EExceptionArticleInexistant);
}

// The rights are asked of a call from another process only.
TEST_F(ServiceResponsable, RightsAreAskedOfOutsideCalls) {
  const uint32_t g = Responsable("Faure");
  const uint32_t e = Eleve("Faure");
  const uint32_t relation = Relation(e, g, 1);
  const uint32_t un[] = {g};
  const uint32_t uneRelation[] = {relation};
  TypeResponsable modele;
  modele.Nom = "Neuf";
  uint32_t n = 0;
  // One row gives the operation's name for the trace, the right to refuse and the call to make.
  struct Cas {
    const char* Operation;
    TypeDroitPersonne Droit;
    std::function<void()> Appel;
  };
  // The two rows named SupprimerTableau differ in their right: deleting guardians asks
  // SupprimerParent, while deleting relations counts as modifying a guardian and asks
  // ModifierParent.
  const Cas cas[] = {
      {"CreerSurModele", TypeDroitPersonne::CreerParent, [&] { Responsables->CreerSurModele(modele, n); }},
      {"Supprimer", TypeDroitPersonne::SupprimerParent, [&] { Responsables->Supprimer(g); }},
      {"SupprimerTableau", TypeDroitPersonne::SupprimerParent,
       [&] { Responsables->SupprimerTableau(un, OOT_AnnulerSiErreur); }},
      {"ModifierCivilite", TypeDroitPersonne::ModifierParent, [&] { Responsables->ModifierCivilite(g, 0); }},
      {"ModifierDestinataireEnvoiInfoTableau", TypeDroitPersonne::ModifierParent,
       [&] { Responsables->ModifierDestinataireEnvoiInfoTableau(un, false, OOT_AnnulerSiErreur); }},
      {"ModifierAutorisationSMS", TypeDroitPersonne::ModifierParent,
       [&] { Responsables->ModifierAutorisationSMS(g, false); }},
      {"ModifierLienParente", TypeDroitPersonne::ModifierParent, [&] { Relations->ModifierLienParente(relation, 0); }},
      {"SupprimerTableau", TypeDroitPersonne::ModifierParent,
       [&] { Relations->SupprimerTableau(uneRelation, OOT_AnnulerSiErreur); }},
  };
  // Sums up what the calls could change: with one guardian, one relation and the flag set it reads
  // "1/1/1". It reads the record of g, so g must still exist whenever it is called.
  const auto etat = [&] {
    return std::to_string(Racine->XiResponsable()->GetNbArticles()) + "/" +
           std::to_string(Racine->XiRelationEleveResponsable()->GetNbArticles()) + "/" +
           std::to_string(R(g).DestinataireEnvoiInfo);
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    const std::string avant = etat();
    // Refuses this row's right and no other. A call that asked for a different right would go
    // through and fail the check.
    Refuses = {c.Droit};
    {
      // The calls count as coming from outside while this guard lives. The inner block ends it
      // before the same call is repeated from inside.
      TGardeAppelExterieur exterieur(c.Operation);
      EXPECT_EQ(Refus(c.Appel), kDroitsInsuffisants);
    }
    EXPECT_EQ(etat(), avant);
    // Inside the data server the same call needs no right (the deletions
    // aside, it changes nothing that the state shows).
    if (std::string(c.Operation).rfind("Supprimer", 0) != 0 && std::string(c.Operation) != "CreerSurModele")
      EXPECT_EQ(Refus(c.Appel), "");
  }
  // With no guard in place the refused right is not consulted, so the creation and the deletions
  // left out of the loop succeed here.
  Refuses = {TypeDroitPersonne::CreerParent};
  Responsables->CreerSurModele(modele, n);
  EXPECT_NE(n, 0u);
  Refuses = {TypeDroitPersonne::SupprimerParent, TypeDroitPersonne::ModifierParent};
  // The relation goes first, while it still exists: deleting the guardian would take it along, and
  // a later deletion of it would throw.
  Relations->Supprimer(relation);
  Responsables->Supprimer(g);
  EXPECT_FALSE(Racine->XiResponsable()->ArticleExiste(g));
}

}  // namespace essai_responsables
