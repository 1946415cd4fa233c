#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientserver/orders/OrdresReseau.h"
#include "core/InitialisationCore.h"
#include "core/stream/BinaryFormatter.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_orders_ordres_reseau {

using namespace kc;

namespace {

using TOctets = std::vector<uint8_t>;

// A string of the binary formatter: Int32 byte length, then the bytes.
void Chaine(TOctets& b, std::string_view s) {
  const auto n = static_cast<uint32_t>(s.size());
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
  b.insert(b.end(), s.begin(), s.end());
}

void Entier(TOctets& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An order of the tests: a request whose base may answer itself, whose
// execution gives a result, raises, or records that it ran.
class TRequeteEssai : public TRequeteReseau {
  KC_CLASSE(TRequeteEssai, TRequeteReseau)

 public:
  using TRequeteReseau::TRequeteReseau;
  void Executer(Intf<IResultat>& resultat) override {
    ++Executions;
    if (Lever == 1) throw EExceptionSerialisableAvecTitre("refusé par le serveur", "Titre");
    if (Lever == 2) throw Exception("panne ordinaire");
    resultat = Resultat;
  }
  void GetBaseDeDonnees(Intf<IBaseDeDonnees>& base) override { base = Base; }
  void EcrireRequete(IFormatter* f) override { f->EcrireInteger(Lever); }
  void LireRequete(IFormatter* f) override { f->LireInteger(Lever); }

  int32_t Lever = 0;
  int Executions = 0;
  Intf<IResultat> Resultat;
  Intf<IBaseDeDonnees> Base;
};

class TBaseEssai : public TImplemente<TObjetInterfacable, IBaseDeDonnees> {
 public:
  explicit TBaseEssai(bool repond) : TImplemente(true), FRepond(repond) {}
  bool GetIndicateurA() override { return FRepond; }
  void SetIndicateurA(bool) override {}
  bool GetIndicateurB() override { return false; }
  void SetIndicateurB(bool) override {}

 private:
  bool FRepond;
};

// An interlocutor that records what it is asked to send, and answers a result.
class TInterlocuteurEssai
    : public TImplemente<TObjetInterfacable, IComportementSynchrone, IComportementAsynchrone, IInterlocuteurDistant> {
 public:
  TInterlocuteurEssai() : TImplemente(true) {}
  Intf<IResultat> EnvoyerSynchrone(TOrdreReseau* ordre, int32_t autorisations) override {
    Envois.push_back("sync " + ordre->GetNomOrdre() + " " + std::to_string(autorisations));
    return Reponse;
  }
  Intf<IResultat> EnvoyerAsynchrone(TOrdreReseau* ordre, int32_t autorisations) override {
    Envois.push_back("async " + ordre->GetNomOrdre() + " " + std::to_string(autorisations));
    return nullptr;
  }
  Intf<IInterface> GetContexteSerialisation() override { return nullptr; }
  void SetContexteSerialisation(const Intf<IInterface>&) override {}
  TListeProxiesServicesInvocables* GetListeProxies() override { return nullptr; }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursCS() override { return nullptr; }
  uint32_t GetGenre() override { return 1; }
  void AjouterListeProxies(TListeProxiesServicesInvocables*) override {}
  void RetirerListeProxies(TListeProxiesServicesInvocables*) override {}
  void InvoquerDistant(const TGUID&, const TGUID&, std::string&, bool, int32_t, std::string&, std::string&,
                       int32_t) override {}
  void InvoquerLocal(const TGUID&, const TGUID&, std::string&, const std::string&, const std::string&,
                     int32_t) override {}
  void EnvoyerRequete(std::string&, int32_t, std::string&, bool) override {}
  void TraiterRequete(std::string& requete, std::string& reponse) override {
    reponse = "réponse à " + requete;
    requete.clear();
  }
  std::vector<std::string> Envois;
  Intf<IResultat> Reponse;
};

class OrdresReseau : public testing::Test {
 protected:
  void SetUp() override {
    InitialiserUnitesCore();
    InitialiserUnitesOrdresReseau();
    TObjetSerialisable::GarantirMetaInfoClasse<TRequeteEssai>();
  }
};

}  // namespace

TEST_F(OrdresReseau, OctetsDUneInvocationDeService) {
  TPossede<TOrdreInvocationService> ordre = CreerOrdre<TOrdreInvocationService>(nullptr);
  ordre->FRequete = std::string("\x01\x02\x00\x03", 4);
  TOctets attendu{1};
  Chaine(attendu, "TORDREINVOCATIONSERVICE");
  Entier(attendu, 4);
  attendu.insert(attendu.end(), {1, 2, 0, 3});
  EXPECT_EQ(EcrireRequeteOrdre(*ordre, true, nullptr), attendu);

  // Read back by the instantiator: a reply is expected before the byte is read.
  bool reponseAttendue = true;
  attendu[0] = 0;
  TPossede<TOrdreReseau> lu = LireRequeteOrdre(attendu.data(), attendu.size(), reponseAttendue, nullptr);
  ASSERT_NE(lu, nullptr);
  EXPECT_FALSE(reponseAttendue);
  EXPECT_TRUE(lu->ReponseAttendue());
  auto* invocation = dynamic_cast<TOrdreInvocationService*>(lu.get());
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(invocation->FRequete, ordre->FRequete);

  // The reply: the class name, the result object ("NIL" for none), the block.
  ordre->FReponse = "ok";
  TOctets reponse;
  Chaine(reponse, "TORDREINVOCATIONSERVICE");
  Chaine(reponse, "NIL");
  Entier(reponse, 2);
  reponse.insert(reponse.end(), {'o', 'k'});
  EXPECT_EQ(EcrireReponseOrdre(*ordre, nullptr), reponse);

  // With a result: the result's fields follow its name.
  TPossede<TOrdreInvocationService> avecResultat = CreerOrdre<TOrdreInvocationService>(nullptr);
  TOctets reponseErreur;
  Chaine(reponseErreur, "TORDREINVOCATIONSERVICE");
  Chaine(reponseErreur, "TERREUR");
  Entier(reponseErreur, 0);
  Chaine(reponseErreur, "non");
  Entier(reponseErreur, 0);
  // Read into the order that was sent: the result and the block.
  LireReponseOrdre(*avecResultat, reponseErreur.data(), reponseErreur.size(), nullptr);
  ASSERT_TRUE(avecResultat->Resultat());
  EXPECT_EQ(avecResultat->Resultat()->GetMessage(), "non");
  EXPECT_TRUE(avecResultat->FReponse.empty());
  // A nil result writes an empty object and reads back nil.
  LireReponseOrdre(*avecResultat, reponse.data(), reponse.size(), nullptr);
  EXPECT_FALSE(avecResultat->Resultat());
  EXPECT_EQ(avecResultat->FReponse, "ok");
}

TEST_F(OrdresReseau, OctetsDUneExceptionDistante) {
  EExceptionSerialisable e("échec");
  TPossede<TOrdreDeclencherException> ordre(Nouveau<TOrdreDeclencherException>(e));
  EXPECT_FALSE(ordre->ReponseAttendue());
  TOctets attendu;
  Chaine(attendu, "TORDREDECLENCHEREXCEPTION");
  Chaine(attendu, "NIL");
  Chaine(attendu, "EEXCEPTIONSERIALISABLE");
  Chaine(attendu, "\xC3\xA9" "chec");
  EXPECT_EQ(EcrireReponseOrdre(*ordre, nullptr), attendu);
  // In request mode: the reply-expected byte, the name, the exception.
  TOctets requete{0};
  Chaine(requete, "TORDREDECLENCHEREXCEPTION");
  Chaine(requete, "EEXCEPTIONSERIALISABLE");
  Chaine(requete, "\xC3\xA9" "chec");
  EXPECT_EQ(EcrireRequeteOrdre(*ordre, false, nullptr), requete);
}

TEST_F(OrdresReseau, UneExecutionEnEchecRevientLevee) {
  // The receiving side executes; a failure becomes the exception order,
  // which the sending side reads in place of its reply and raises.
  struct TCas {
    int32_t Lever;
    std::string Classe;
    std::string Message;
  };
  for (const TCas& c : {TCas{1, "EExceptionSerialisableAvecTitre", "refusé par le serveur"},
                        TCas{2, "EExceptionSerialisable", "panne ordinaire"}}) {
    SCOPED_TRACE(c.Classe);
    TPossede<TRequeteEssai> envoye = CreerOrdre<TRequeteEssai>(nullptr);
    envoye->Lever = c.Lever;
    const TOctets requete = EcrireRequeteOrdre(*envoye, true, nullptr);

    bool reponseAttendue = false;
    TPossede<TOrdreReseau> recu = LireRequeteOrdre(requete.data(), requete.size(), reponseAttendue, nullptr);
    ASSERT_TRUE(reponseAttendue);
    TOctets reponse;
    try {
      Intf<IResultat> resultat;
      recu->ExecuterOrdre(resultat);
      FAIL() << "the execution should fail";
    } catch (Exception& e) {
      TPossede<TOrdreDeclencherException> echec(Nouveau<TOrdreDeclencherException>(e));
      reponse = EcrireReponseOrdre(*echec, nullptr);
    }
    try {
      LireReponseOrdre(*envoye, reponse.data(), reponse.size(), nullptr);
      FAIL() << "the reply should raise";
    } catch (const EExceptionSerialisable& e) {
      EXPECT_EQ(e.ClassName(), c.Classe);
      EXPECT_EQ(e.Message(), c.Message);
      if (c.Lever == 1) {
        EXPECT_EQ(dynamic_cast<const EExceptionSerialisableAvecTitre&>(e).FTitre, "Titre");
      }
    }
  }
}

TEST_F(OrdresReseau, ProprieteDeLExceptionPortee) {
  // Made from a serialisable exception: the order carries it and leaves it to its owner.
  EExceptionSerialisable serialisable("gardée");
  {
    TPossede<TOrdreDeclencherException> ordre(Nouveau<TOrdreDeclencherException>(serialisable));
    EXPECT_EQ(ordre->GetException(), &serialisable);
    EXPECT_TRUE(ordre->ExceptionLiberee());
  }
  EXPECT_EQ(serialisable.Message(), "gardée");
  // Made from another exception: it owns a copy, freed with it.
  Exception ordinaire("copie");
  {
    TPossede<TOrdreDeclencherException> ordre(Nouveau<TOrdreDeclencherException>(ordinaire));
    ASSERT_NE(ordre->GetException(), nullptr);
    EXPECT_FALSE(ordre->ExceptionLiberee());
    EXPECT_EQ(ordre->GetException()->Message(), "copie");
    // Raised: a copy of its own class leaves, nothing is freed twice.
    Intf<IResultat> resultat(NouvelleInterface<IErreur, TErreur>("avant"));
    EXPECT_THROW(ordre->Executer(resultat), EExceptionSerialisable);
    EXPECT_FALSE(resultat);
    EXPECT_THROW(ordre->TraiterReponse(resultat), EExceptionSerialisable);
  }
  // Read back: it owns what it read.
  TPossede<TOrdreDeclencherException> source(Nouveau<TOrdreDeclencherException>(serialisable));
  const TOctets requete = EcrireRequeteOrdre(*source, true, nullptr);
  bool reponse = false;
  TPossede<TOrdreReseau> lu = LireRequeteOrdre(requete.data(), requete.size(), reponse, nullptr);
  auto* declencher = dynamic_cast<TOrdreDeclencherException*>(lu.get());
  ASSERT_NE(declencher, nullptr);
  EXPECT_FALSE(declencher->ExceptionLiberee());
  EXPECT_NE(declencher->GetException(), &serialisable);
}

TEST_F(OrdresReseau, LesClassesAttenduesSontExigees) {
  // A registered class that is not an order, named where an order is read.
  TOctets requete{1};
  Chaine(requete, "TERREUR");
  Entier(requete, 0);
  Chaine(requete, "x");
  bool reponse = false;
  EXPECT_THROW(LireRequeteOrdre(requete.data(), requete.size(), reponse, nullptr), EReadError);
  // An exception order carrying something that is not an exception.
  TOctets declencher{1};
  Chaine(declencher, "TORDREDECLENCHEREXCEPTION");
  Chaine(declencher, "TERREUR");
  Entier(declencher, 0);
  Chaine(declencher, "x");
  EXPECT_THROW(LireRequeteOrdre(declencher.data(), declencher.size(), reponse, nullptr), EReadError);
  // ... or nothing.
  TOctets vide{1};
  Chaine(vide, "TORDREDECLENCHEREXCEPTION");
  Chaine(vide, "NIL");
  EXPECT_THROW(LireRequeteOrdre(vide.data(), vide.size(), reponse, nullptr), EReadError);
  // A reply whose result is not a result, or whose class is unknown.
  TPossede<TOrdreInvocationService> ordre = CreerOrdre<TOrdreInvocationService>(nullptr);
  TOctets mauvaisResultat;
  Chaine(mauvaisResultat, "TORDREINVOCATIONSERVICE");
  Chaine(mauvaisResultat, "EEXCEPTIONSERIALISABLE");
  Chaine(mauvaisResultat, "x");
  Entier(mauvaisResultat, 0);
  EXPECT_THROW(LireReponseOrdre(*ordre, mauvaisResultat.data(), mauvaisResultat.size(), nullptr), EReadError);
  TOctets inconnue;
  Chaine(inconnue, "TRESULTAT");
  Entier(inconnue, 0);
  try {
    LireReponseOrdre(*ordre, inconnue.data(), inconnue.size(), nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Réponse inattendue du serveur \"TRESULTAT\" au lieu de \"TOrdreInvocationService\"");
  }
}

TEST_F(OrdresReseau, BlocsDOctetsBornes) {
  for (int32_t longueur : {-1, 5, 0x7FFFFFFF}) {
    TOctets b{1};
    Chaine(b, "TORDREINVOCATIONSERVICE");
    Entier(b, static_cast<uint32_t>(longueur));
    b.insert(b.end(), {1, 2, 3, 4});
    bool reponse = false;
    EXPECT_THROW(LireRequeteOrdre(b.data(), b.size(), reponse, nullptr), EReadError) << longueur;
  }
}

TEST_F(OrdresReseau, UneRequeteDontLaBaseRepondNAtteintPasLInterlocuteur) {
  auto* essai = Nouveau<TInterlocuteurEssai>();
  Intf<IInterface> interlocuteur(static_cast<IComportementSynchrone*>(essai));
  Intf<IResultat> attendu(NouvelleInterface<IErreur, TErreur>("en place"));

  TPossede<TRequeteEssai> requete = CreerOrdre<TRequeteEssai>(interlocuteur);
  requete->Resultat = attendu;
  requete->Base = NouvelleInterface<IBaseDeDonnees, TBaseEssai>(true);
  Intf<IResultat> resultat;
  requete->Traiter(TComportementSynchrone::Classe(), 2, resultat);
  EXPECT_EQ(resultat.get(), attendu.get());
  EXPECT_EQ(requete->Executions, 1);
  EXPECT_TRUE(essai->Envois.empty());

  // A base that does not answer, or none: the order goes through the interlocutor.
  requete->Base = NouvelleInterface<IBaseDeDonnees, TBaseEssai>(false);
  requete->Traiter(TComportementSynchrone::Classe(), 2, resultat);
  requete->Base = nullptr;
  requete->Traiter(TComportementAsynchrone::Classe(), 0, resultat);
  EXPECT_EQ(requete->Executions, 1);
  EXPECT_EQ(essai->Envois, (std::vector<std::string>{"sync TRequeteEssai 2", "async TRequeteEssai 0"}));

  // The service invocation runs its block through the interlocutor.
  TPossede<TOrdreInvocationService> invocation = CreerOrdre<TOrdreInvocationService>(interlocuteur);
  invocation->FRequete = "abc";
  invocation->ExecuterOrdre(resultat);
  EXPECT_FALSE(resultat);
  EXPECT_EQ(invocation->FReponse, "réponse à abc");
  TPossede<TOrdreInvocationService> seule = CreerOrdre<TOrdreInvocationService>(nullptr);
  EXPECT_THROW(seule->ExecuterOrdre(resultat), Exception);
  // A command asks no reply; an order made by CreerOrdre does.
  EXPECT_FALSE(CreerCommande<TRequeteEssai>(nullptr)->ReponseAttendue());
  EXPECT_TRUE(CreerOrdre<TRequeteEssai>(nullptr)->ReponseAttendue());
}

TEST_F(OrdresReseau, FormatsDesObjetsQuiNeSontPasDesOrdres) {
  // Without the order interfaces, the formats write everything.
  Intf<IResultat> erreur(NouvelleInterface<IErreur, TErreur>("texte"));
  TMemoryStream requete, tout;
  {
    TPossede<TBinaryFormatter> a(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &requete));
    a->EcrireObjet(erreur.get(), TFSModeRequete::Classe());
    TPossede<TBinaryFormatter> b(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &tout));
    b->EcrireObjet(erreur.get(), TFSTout::Classe());
  }
  EXPECT_EQ(requete.Octets(), tout.Octets());
}

}  // namespace essai_clientserver_orders_ordres_reseau
