// The report-card and transcript template services on a new base's root with
// real transactions: the rules both kinds share run on each (typed tests),
// then the report cards' own labels, the templates of a base's initial
// articles and the registration of each service's article numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/orders/ProxiesServices.h"
#include "model/BaseXiKC.h"
#include "model/Entetes.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/services/Maquettes_idl.h"
#include "netbase/tables/NetTableKC_MaquetteBulletin.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceMaquettes.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_maquettes {

using essai_services::MessageElement;
using essai_services::Refus;
using V = std::vector<uint32_t>;
using Zv = TypeOptionsZizAzovarezPourReleveEtBulletin;
using EnsembleZv = TypeEnsembleOptionZizAzovarezPourReleveEtBulletin;

// The services with a right the test can withdraw.
class TBulletinEssai : public TServiceMaquetteBulletin {
 public:
  using TServiceMaquetteBulletin::TServiceMaquetteBulletin;
  // Read again at every right check, so a test can create its articles with the right held and
  // then withdraw it through Impl.
  bool Refuse = false;

 protected:
  bool PossedeDroit() override { return !Refuse; }
};
class TReleveEssai : public TServiceMaquetteReleve {
 public:
  using TServiceMaquetteReleve::TServiceMaquetteReleve;
  bool Refuse = false;

 protected:
  bool PossedeDroit() override { return !Refuse; }
};

// Ties one kind of template to its service, interface, record and table. The fixture and the typed
// tests reach the kind through these four names alone, so a further kind must offer the same four.
struct Bulletins {
  using Service = TBulletinEssai;
  using Interface = IServiceMaquetteBulletin;
  using Record = TypeMaquetteBulletin;
  static TXiMaquetteBulletin* Table(TBaseXiKC& r) { return r.XiMaquetteBulletin(); }
};
struct Releves {
  using Service = TReleveEssai;
  using Interface = IServiceMaquetteReleve;
  using Record = TypeMaquetteReleve;
  static TXiMaquetteReleve* Table(TBaseXiKC& r) { return r.XiMaquetteReleve(); }
};

// Gives null both for a null result and for one that lacks the array interface.
// ASSERT_TRUE(Tableau(x)) thus checks the two at once, and must come before any dereference of the
// returned pointer.
Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
  Intf<IResultatOperationTableau> t;
  if (r) Supports(r, t);
  return t;
}

template <class K>
class Maquettes : public essai_services::RacineDesServices {
 protected:
  // The base SetUp runs first because the lines after it use Racine. The principal header is then
  // written straight to its table, before any test creates a template.
  void SetUp() override {
    RacineDesServices::SetUp();
    // A base always holds its principal header, which new templates name.
    TypeEnteteCP e;
    Racine->XiEntete()->InitialiserArticle(e);
    e.Libelle = "Principal";
    e.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
    Racine->XiEntete()->SetNumeroEntetePrincipal(Racine->XiEntete()->Creer(e));
    // The service is set up before its interface is asked of Liste. Impl keeps the concrete class
    // because Refuse is not part of the interface; the operations themselves go through S. The
    // template keyword is needed since `this` has a type that depends on K.
    Impl = this->template Service<typename K::Service>();
    S = Liste.GetService<typename K::Interface>();
  }
  void TearDown() override {
    // The interface reference is dropped while the base fixture is still standing, before its
    // TearDown takes the rest apart.
    S = nullptr;
    RacineDesServices::TearDown();
  }
  // The return type is deduced because each kind has its own table class.
  auto* Table() { return K::Table(*Racine); }
  // Since n starts at 0, a creation that gives no number is noticed here. The check is an EXPECT
  // because a gtest ASSERT cannot be used in a function that returns a value, so the test goes on
  // with 0 after a failure.
  uint32_t Creer(const std::string& libelle) {
    uint32_t n = 0;
    S->Creer(libelle, n);
    EXPECT_NE(n, 0u) << libelle;
    return n;
  }
  // Returns a copy, so a value read before an operation can be compared with one read after it.
  // The article must exist, as Donnees(n) is dereferenced directly; tests of deletion ask
  // ArticleExiste instead.
  typename K::Record Lire(uint32_t n) { return *Table()->Donnees(n); }
  // Counts the flags by walking the whole table rather than asking for the default's number, so
  // two templates flagged at once would show up as 2.
  int NombreParDefaut() {
    int nombre = 0;
    for (uint32_t n : Table()->GetNumerosArticles()) nombre += Lire(n).EstParDefaut ? 1 : 0;
    return nombre;
  }
  // Creates a header directly in its table, without the template service, and returns the number
  // it was given.
  uint32_t Entete(const std::string& libelle) {
    TypeEnteteCP e;
    Racine->XiEntete()->InitialiserArticle(e);
    e.Libelle = libelle;
    return Racine->XiEntete()->Creer(e);
  }
  uint32_t Signature(const std::string& libelle) {
    TypeSignatureCP s;
    Racine->XiSignature()->InitialiserArticle(s);
    s.Libelle = libelle;
    return Racine->XiSignature()->Creer(s);
  }

  typename K::Service* Impl = nullptr;
  Intf<typename K::Interface> S;
};

using Genres = ::testing::Types<Bulletins, Releves>;
// Every TYPED_TEST below runs twice, once for each kind. Fixture members need `this->` in those
// tests because the base class depends on the type parameter.
TYPED_TEST_SUITE(Maquettes, Genres);

TYPED_TEST(Maquettes, LeNomEstCoupeA50EtJamaisVide) {
  const std::string long60(60, 'a');
  const uint32_t m = this->Creer(long60);
  EXPECT_EQ(this->Lire(m).Libelle, std::string(50, 'a'));
  // Cut in UTF-16 units, then trimmed of blanks and control characters.
  const uint32_t e = this->Creer(" " + std::string(48, 'e') + "é" + "zzz");
  // The input has 1 + 48 + 1 + 3 = 53 units. Cutting at 50 leaves the blank, the 48 letters and
  // the é, and trimming then leaves 49. Trimming first would have kept one z, and cutting at 50
  // bytes would have split the é, which takes two bytes in UTF-8.
  EXPECT_EQ(this->Lire(e).Libelle, std::string(48, 'e') + "é");

  uint32_t n = 0;
  // A name made only of blanks is empty once trimmed. The creation is refused and the output
  // number keeps its 0.
  EXPECT_EQ(Refus([&] { this->S->Creer(" \t  ", n); }), "Cet article existe déjà");
  EXPECT_EQ(n, 0u);
  // A rename to blanks is refused as well, with another message than the creation's, and the
  // former name stays.
  EXPECT_EQ(Refus([&] { this->S->ModifierLibelle(m, "   "); }), "Modification impossible");
  EXPECT_EQ(this->Lire(m).Libelle, std::string(50, 'a'));
  this->S->ModifierLibelle(m, "  Licence 3 ");
  EXPECT_EQ(this->Lire(m).Libelle, "Licence 3");
}

TYPED_TEST(Maquettes, LaMaquetteParDefautNeSeRetireQuEnDesignantUneAutre) {
  const uint32_t a = this->Creer("A");
  const uint32_t b = this->Creer("B");
  this->S->ModifierEstParDefaut(a);
  EXPECT_TRUE(this->Lire(a).EstParDefaut);
  EXPECT_EQ(this->NombreParDefaut(), 1);

  // Naming the current default again does not toggle it off: the call is refused and the flag
  // stays, so a base that has a default keeps one.
  EXPECT_EQ(Refus([&] { this->S->ModifierEstParDefaut(a); }),
            "Pour modifier la maquette par défaut, vous devez désigner la nouvelle.");
  EXPECT_TRUE(this->Lire(a).EstParDefaut);

  // Naming b takes the flag off a in the same call. The count of 1 and the table's own
  // GetMaquetteParDefaut must then agree on b.
  this->S->ModifierEstParDefaut(b);
  EXPECT_FALSE(this->Lire(a).EstParDefaut);
  EXPECT_TRUE(this->Lire(b).EstParDefaut);
  EXPECT_EQ(this->NombreParDefaut(), 1);
  EXPECT_EQ(this->Table()->GetMaquetteParDefaut(), b);
  EXPECT_FALSE(this->TransactionOuverte());

  // An absent template changes nothing.
  EXPECT_NE(Refus([&] { this->S->ModifierEstParDefaut(b + 100); }), "");
  // The refusal must leave the flag on b: had the old default been cleared before the new number
  // was checked, the count would now be 0.
  EXPECT_EQ(this->Table()->GetMaquetteParDefaut(), b);
  EXPECT_EQ(this->NombreParDefaut(), 1);
}

TYPED_TEST(Maquettes, LesHeuresManqueesSuiventLesAbsences) {
  const uint32_t m = this->Creer("M");
  const EnsembleZv tout{Zv::TOVSRB_AfficherAbsencesJustifiees, Zv::TOVSRB_AfficherAbsencesInjustifiees,
                        Zv::TOVSRB_AfficherHeuresCoursObligatoireManques};
  this->S->AjouterOptionsAffichageZizAzovarezTableau(V{m}, tout, OOT_AnnulerSiErreur);
  EXPECT_EQ(this->Lire(m).OptionsAffichageZizAzovarez, tout);

  // One kind of absence is still shown after this removal, which is enough for the missed hours to
  // stay.
  this->S->EnleverOptionsAffichageZizAzovarezTableau(V{m}, EnsembleZv{Zv::TOVSRB_AfficherAbsencesJustifiees},
                                                     OOT_AnnulerSiErreur);
  EXPECT_EQ(this->Lire(m).OptionsAffichageZizAzovarez,
            (EnsembleZv{Zv::TOVSRB_AfficherAbsencesInjustifiees, Zv::TOVSRB_AfficherHeuresCoursObligatoireManques}));

  // Only the unjustified absences are removed here, yet the set ends up empty: with no absence
  // option left, the missed hours go too.
  this->S->EnleverOptionsAffichageZizAzovarezTableau(V{m}, EnsembleZv{Zv::TOVSRB_AfficherAbsencesInjustifiees},
                                                     OOT_AnnulerSiErreur);
  EXPECT_EQ(this->Lire(m).OptionsAffichageZizAzovarez, EnsembleZv{});

  // Nor can the missed hours come back alone.
  this->S->AjouterOptionsAffichageZizAzovarezTableau(
      V{m}, EnsembleZv{Zv::TOVSRB_AfficherHeuresCoursObligatoireManques}, OOT_AnnulerSiErreur);
  // The option is dropped without a refusal. The call returns normally under OOT_AnnulerSiErreur,
  // and the set stays empty.
  EXPECT_EQ(this->Lire(m).OptionsAffichageZizAzovarez, EnsembleZv{});
}

TYPED_TEST(Maquettes, EnteteObligatoireSignatureFacultative) {
  const uint32_t a = this->Creer("A");
  const uint32_t b = this->Creer("B");
  const uint32_t entete = this->Entete("Université");
  const uint32_t signature = this->Signature("Le président");

  // A template must have a header, so 0 fails for each element and both numbers are listed, in the
  // order given. A non-zero number with no header behind it gets the same message.
  const Intf<IResultat> zero = this->S->ModifierNumeroEnteteTableau(V{a, b}, 0, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(zero));
  EXPECT_EQ(Tableau(zero)->GetNumerosEnEchec(), (V{a, b}));
  EXPECT_EQ(MessageElement(zero), "Modification impossible");
  const Intf<IResultat> absent = this->S->ModifierNumeroEnteteTableau(V{a}, entete + 100, OOT_ContinuerSiErreur);
  EXPECT_EQ(MessageElement(absent), "Modification impossible");

  // Under OOT_ContinuerSiErreur a call with no failure returns a null result, so null here means
  // full success.
  EXPECT_EQ(this->S->ModifierNumeroEnteteTableau(V{a, b}, entete, OOT_ContinuerSiErreur), nullptr);
  EXPECT_EQ(this->Lire(a).NumeroEntete, entete);
  EXPECT_EQ(this->Lire(b).NumeroEntete, entete);

  this->S->ModifierNumeroSignatureTableau(V{a, b}, signature, OOT_AnnulerSiErreur);
  EXPECT_EQ(this->Lire(b).NumeroSignature, signature);
  // For a signature, 0 is a valid value that removes it; a real one was set just before so that
  // the change can be seen. OOT_ContinuerSiErreurRetourSucces gives a result even when nothing
  // failed.
  const Intf<IResultat> sans = this->S->ModifierNumeroSignatureTableau(V{a, b}, 0, OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(sans));
  EXPECT_EQ(Tableau(sans)->GetNbSucces(), 2);
  EXPECT_EQ(Tableau(sans)->GetNbEchecs(), 0);
  EXPECT_EQ(this->Lire(a).NumeroSignature, 0u);
  EXPECT_EQ(this->Lire(b).NumeroSignature, 0u);
  // An unknown non-zero signature is still refused, which separates "none" from "not found".
  EXPECT_EQ(MessageElement(this->S->ModifierNumeroSignatureTableau(V{a}, signature + 100, OOT_ContinuerSiErreur)),
            "Modification impossible");
  EXPECT_EQ(this->Lire(a).NumeroSignature, 0u);
}

// The array operations answer their result: failures and successes reach the
// caller under every option.
TYPED_TEST(Maquettes, LesOperationsTableauRendentLeurResultat) {
  const uint32_t a = this->Creer("A");
  const uint32_t b = this->Creer("B");
  const uint32_t absente = b + 100;

  // The absent number sits between the two real ones, so the success on b proves that the loop
  // went on past the failure. With a failure to report, the result also carries the 2 successes.
  const Intf<IResultat> suite = this->S->ModifierTitreTableau(V{a, absente, b}, "Relevé", OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(suite));
  EXPECT_EQ(Tableau(suite)->GetNumerosEnEchec(), V{absente});
  EXPECT_EQ(Tableau(suite)->GetNbSucces(), 2);
  EXPECT_EQ(this->Lire(a).Titre, "Relevé");
  EXPECT_EQ(this->Lire(b).Titre, "Relevé");

  const Intf<IResultat> succes =
      this->S->ModifierAvecSignataireTableau(V{a, b}, true, OOT_ContinuerSiErreurRetourSucces);
  ASSERT_TRUE(Tableau(succes));
  EXPECT_EQ(Tableau(succes)->GetNbSucces(), 2);
  EXPECT_TRUE(this->Lire(b).AvecSignataire);
}

TYPED_TEST(Maquettes, AnnulerSiErreurGardeLesMaquettesDejaFaites) {
  const uint32_t a = this->Creer("A");
  const uint32_t b = this->Creer("B");
  const std::string titreInitial = this->Lire(b).Titre;
  // The elements are handled in order: a is written, b + 100 raises the error, and b is never
  // reached. The title already given to a is not rolled back, so the array is not one single
  // transaction.
  EXPECT_NE(Refus([&] { this->S->ModifierTitreTableau(V{a, b + 100, b}, "Nouveau", OOT_AnnulerSiErreur); }), "");
  EXPECT_EQ(this->Lire(a).Titre, "Nouveau");
  EXPECT_EQ(this->Lire(b).Titre, titreInitial);
}

TYPED_TEST(Maquettes, TextesCoupesAUnitesUtf16) {
  const uint32_t m = this->Creer("M");
  // 39 letters then a character outside the basic plane (two units): the
  // pair would be split at 40, so it goes whole.
  this->S->ModifierTitreTableau(V{m}, std::string(39, 't') + "\xF0\x9D\x84\x9E", OOT_AnnulerSiErreur);
  // The title has 39 + 2 = 41 units for a limit of 40, so 39 are kept rather than 40 with half a
  // pair.
  EXPECT_EQ(this->Lire(m).Titre, std::string(39, 't'));
  this->S->ModifierNomEnteteTableau(V{m}, std::string(35, 'n'), OOT_AnnulerSiErreur);
  EXPECT_EQ(this->Lire(m).NomEntete, std::string(30, 'n'));
  // Written as cut, even empty.
  this->S->ModifierNomSignataireTableau(V{m}, "", OOT_AnnulerSiErreur);
  EXPECT_EQ(this->Lire(m).NomSignataire, "");
}

TYPED_TEST(Maquettes, ValeursHorsEnumerationRefusees) {
  const uint32_t m = this->Creer("M");
  const auto avant = this->Lire(m).OptionEnteteEtablissement;
  // A value outside the enumeration raises the refusal from the call itself, even under
  // OOT_ContinuerSiErreur, whereas a bad header number is reported element by element in the
  // result.
  EXPECT_EQ(Refus([&] {
              this->S->ModifierOptionEnteteEtablissementTableau(
                  V{m}, static_cast<TypeOptionEnteteEtablissementPourReleveEtBulletin>(7), OOT_ContinuerSiErreur);
            }),
            "Modification impossible");
  EXPECT_EQ(this->Lire(m).OptionEnteteEtablissement, avant);
  // In binary this is 11111000: the three low bits, 0 to 2, are clear.
  const uint8_t horsEnumeration = 0xF8;  // bits 3 to 7: no school-life option
  EXPECT_EQ(Refus([&] {
              this->S->AjouterOptionsAffichageZizAzovarezTableau(V{m}, EnsembleZv::DepuisOctets(&horsEnumeration),
                                                                 OOT_ContinuerSiErreur);
            }),
            "Modification impossible");
}

TYPED_TEST(Maquettes, ChaqueOperationDemandeLeDroit) {
  const uint32_t m = this->Creer("M");
  // The right is withdrawn only after the template exists, as the creation needs it too.
  this->Impl->Refuse = true;
  uint32_t n = 0;
  EXPECT_EQ(Refus([&] { this->S->Creer("Autre", n); }), "Droits insuffisants");
  EXPECT_EQ(Refus([&] { this->S->ModifierLibelle(m, "Autre"); }), "Droits insuffisants");
  EXPECT_EQ(Refus([&] { this->S->ModifierEstParDefaut(m); }), "Droits insuffisants");
  // The single operations raise the missing right, while the array operations return it as the
  // message of the failed element. That is why these two lines use MessageElement and not Refus.
  EXPECT_EQ(MessageElement(this->S->ModifierTitreTableau(V{m}, "T", OOT_ContinuerSiErreur)), "Droits insuffisants");
  EXPECT_EQ(MessageElement(this->S->SupprimerTableau(V{m}, OOT_ContinuerSiErreur)), "Droits insuffisants");
  EXPECT_TRUE(this->Table()->ArticleExiste(m));
  EXPECT_EQ(this->Lire(m).Libelle, "M");
}

// The default template is refused for being the default: nothing names it,
// the refusal is the default article's, and once another template is the
// default it goes.
TYPED_TEST(Maquettes, SupprimerTableauEpargneLaMaquetteParDefaut) {
  const uint32_t a = this->Creer("A");
  const uint32_t b = this->Creer("B");
  this->S->ModifierEstParDefaut(a);
  // Rules out the other possible cause: if something referred to a, the refusal below would not
  // prove the rule about the default.
  ASSERT_FALSE(this->Table()->EstReference(a));
  const Intf<IResultat> r = this->S->SupprimerTableau(V{a, b}, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{a});
  EXPECT_EQ(MessageElement(r), "Le traitement n'est pas autorisé sur un article par défaut");
  EXPECT_TRUE(this->Table()->ArticleExiste(a));
  EXPECT_FALSE(this->Table()->ArticleExiste(b));
  EXPECT_FALSE(this->TransactionOuverte());

  // Making a new template the default takes the flag off a, which the ASSERT confirms before the
  // second deletion is tried.
  this->S->ModifierEstParDefaut(this->Creer("C"));
  ASSERT_FALSE(this->Lire(a).EstParDefaut);
  const Intf<IResultat> apres = this->S->SupprimerTableau(V{a}, OOT_ContinuerSiErreur);
  // Accepts both forms of success, a null result or one with no failed number.
  EXPECT_TRUE(!Tableau(apres) || Tableau(apres)->GetNumerosEnEchec().empty());
  EXPECT_FALSE(this->Table()->ArticleExiste(a));
}

// --- report cards' own labels

using MaquettesBulletin = Maquettes<Bulletins>;

TEST_F(MaquettesBulletin, UnLibelleVideLaisseLeLibelleEnPlace) {
  const uint32_t m = Creer("M");
  ASSERT_EQ(Lire(m).LibelleCorrection, "Correction");
  // An empty label is ignored rather than refused: no error is raised under OOT_AnnulerSiErreur,
  // and the initial label remains. Text made only of blanks and tabs counts as empty too.
  S->ModifierLibelleCorrectionTableau(V{m}, "", OOT_AnnulerSiErreur);
  EXPECT_EQ(Lire(m).LibelleCorrection, "Correction");
  S->ModifierLibelleCorrectionTableau(V{m}, " \t ", OOT_AnnulerSiErreur);
  EXPECT_EQ(Lire(m).LibelleCorrection, "Correction");
  S->ModifierLibelleAppreciationTableau(V{m}, "", OOT_AnnulerSiErreur);
  EXPECT_EQ(Lire(m).LibelleAppreciation, "Appréciations");
  S->ModifierLibelleMoyenneCorrigeeTableau(V{m}, "", OOT_AnnulerSiErreur);
  EXPECT_EQ(Lire(m).LibelleMoyenneCorrigee, "Moyenne corrigée");

  S->ModifierLibelleCorrectionTableau(V{m}, std::string(35, 'c'), OOT_AnnulerSiErreur);
  EXPECT_EQ(Lire(m).LibelleCorrection, std::string(30, 'c'));
  // The mention, by contrast, is written even empty.
  S->ModifierLibelleMentionTableau(V{m}, "Mention", OOT_AnnulerSiErreur);
  S->ModifierLibelleMentionTableau(V{m}, "", OOT_AnnulerSiErreur);
  EXPECT_EQ(Lire(m).LibelleMention, "");
}

// --- initial articles

// The root's list as the initial articles reach it, answering the services
// themselves (no invoker in this process).
class TListeServicesDirects : public TListeProxiesServicesAbstraite {
 public:
  // Only a reference is kept, so the list given here must outlive this object.
  explicit TListeServicesDirects(TListeProxiesServicesInvocables& liste) : FListe(liste) {}
  // Answers for the two template interfaces; for any other identifier the proxy is reset to null
  // and the result is false, so a caller's earlier value is not left in place.
  bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) override {
    proxy = nullptr;
    if (iid == IServiceMaquetteBulletin::IID)
      proxy = Intf<IInterface>(FListe.GetService<IServiceMaquetteBulletin>().get());
    if (iid == IServiceMaquetteReleve::IID)
      proxy = Intf<IInterface>(FListe.GetService<IServiceMaquetteReleve>().get());
    return proxy != nullptr;
  }
  // Nothing to empty, as each search asks FListe again and no proxy is kept here.
  void Vider() override {}

 private:
  TListeProxiesServicesInvocables& FListe;
};

TEST_F(MaquettesBulletin, LesArticlesInitiauxDesignentStandard) {
  // The fixture has set up only the report cards' service. The transcripts' one is needed as well,
  // because both standard templates are created below.
  Service<TReleveEssai>();
  TListeServicesDirects directs(Liste);
  // The base is given the address of a local object, so the list is set back to null once the two
  // creations are done and before that object goes out of scope.
  TSetupBaseXi::ChangerListeProxies(*Racine, &directs);
  CreerMaquetteBulletinStandard(Racine.get());
  CreerMaquetteReleveStandard(Racine.get());
  TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);

  TXiMaquetteBulletin* bulletins = Racine->XiMaquetteBulletin();
  TXiMaquetteReleve* releves = Racine->XiMaquetteReleve();
  // These stop the test when a default is absent, before its number is used to dereference an
  // article.
  ASSERT_NE(bulletins->GetMaquetteParDefaut(), 0u);
  ASSERT_NE(releves->GetMaquetteParDefaut(), 0u);
  EXPECT_EQ(bulletins->Donnees(bulletins->GetMaquetteParDefaut())->Libelle, "Standard");
  EXPECT_EQ(releves->Donnees(releves->GetMaquetteParDefaut())->Libelle, "Standard");
  EXPECT_EQ(bulletins->Donnees(bulletins->GetMaquetteParDefaut())->Titre, "Bulletin du <<Période>>");
  EXPECT_EQ(releves->Donnees(releves->GetMaquetteParDefaut())->Titre, "Relevé du <<Période>>");
}

// --- registration

// The rows of the article numbers of a template service: `numero` names the
// template of the single operations, `propres` the kind's own array
// operations.
std::vector<essai_services::TypeNumeroSurTable> NumerosAttendus(TBaseXiKC& racine, TXiClientServeur_* maquettes,
                                                                const char* numero,
                                                                std::initializer_list<const char*> propres) {
  // The header and signature operations take two article numbers each, so they appear both here,
  // for the number they assign, and in the loop below, for the templates they change.
  std::vector<essai_services::TypeNumeroSurTable> attendus = {
      {"Creer", "ANumeroCree", maquettes, 1},
      {"ModifierLibelle", numero, maquettes, 0},
      {"ModifierEstParDefaut", numero, maquettes, 0},
      {"ModifierNumeroEnteteTableau", "ANumeroEntete", racine.XiEntete(), 1},
      {"ModifierNumeroSignatureTableau", "ANumeroSignature", racine.XiSignature(), 1},
  };
  for (const char* operation :
       {"SupprimerTableau", "ModifierTitreTableau", "ModifierOptionEnteteEtablissementTableau",
        "ModifierNomEnteteTableau", "ModifierNumeroEnteteTableau", "AjouterOptionsAffichageEleveTableau",
        "EnleverOptionsAffichageEleveTableau", "AjouterOptionsAffichageDestinataireTableau",
        "EnleverOptionsAffichageDestinataireTableau", "AjouterOptionsAffichageMentionParticuliereTableau",
        "EnleverOptionsAffichageMentionParticuliereTableau", "ModifierLibelleMentionTableau",
        "AjouterOptionsAffichageQuelsServicesTableau", "EnleverOptionsAffichageQuelsServicesTableau",
        "AjouterOptionsAffichageQuelsSousServicesTableau", "EnleverOptionsAffichageQuelsSousServicesTableau",
        "AjouterOptionsAffichageZizAzovarezTableau", "EnleverOptionsAffichageZizAzovarezTableau",
        "ModifierAvecSignataireTableau", "ModifierNomSignataireTableau", "ModifierNumeroSignatureTableau"})
    attendus.push_back({operation, "ATableauMaquettes.Elements", maquettes, 0});
  // With the 5 rows above and the 21 of the shared loop, the 7 operations proper to report cards
  // make 33 rows, and the 2 proper to transcripts make 28.
  for (const char* operation : propres) attendus.push_back({operation, "ATableauMaquettes.Elements", maquettes, 0});
  return attendus;
}

// An array operation added to the report cards' interface alone belongs in this list; one shared
// by both kinds belongs in NumerosAttendus, where the transcripts' test will expect it too.
TEST_F(MaquettesBulletin, ParametresDeclaresALeurPlaceSurLeursTables) {
  const auto attendus = NumerosAttendus(
      *Racine, Racine->XiMaquetteBulletin(), "ANumeroMaquetteBulletin",
      {"ModifierLibelleAppreciationTableau", "ModifierLibelleCorrectionTableau",
       "ModifierLibelleMoyenneCorrigeeTableau", "AjouterOptionsAffichageServiceEtMoyenneTableau",
       "EnleverOptionsAffichageServiceEtMoyenneTableau", "AjouterOptionsAffichageAppreciationTableau",
       "EnleverOptionsAffichageAppreciationTableau"});
  essai_services::VerifierNumerosSurTables(Liste, IServiceMaquetteBulletin::IID, attendus);
}

using MaquettesReleve = Maquettes<Releves>;

// Same check for the transcripts, on their own table and with their own parameter name for the
// single operations.
TEST_F(MaquettesReleve, ParametresDeclaresALeurPlaceSurLeursTables) {
  const auto attendus =
      NumerosAttendus(*Racine, Racine->XiMaquetteReleve(), "ANumeroMaquetteReleve",
                      {"AjouterOptionsAffichageDevoirsTableau", "EnleverOptionsAffichageDevoirsTableau"});
  essai_services::VerifierNumerosSurTables(Liste, IServiceMaquetteReleve::IID, attendus);
}

}  // namespace kc::essai_maquettes
