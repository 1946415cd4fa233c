// A base's work session: created with the base by its instantiator, answered
// by the base as ISessionDeTravail, its changes broadcast through the base's
// invokers, and opened by the time-grid conversion once the base is read.
#include <gtest/gtest.h>

#include <vector>

#include "model/Jours.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/ListeNetBases.h"
#include "tests/netbase/BaseProduitEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_session_travail {

using namespace kc;
using namespace essai_produit;

namespace {

// A session that may start once the test allows it.
class TSessionAutorisable : public TNetSessionDeTravail {
 public:
  using TNetSessionDeTravail::TNetSessionDeTravail;
  IInterface* ObjetRecu() const { return Objet(); }
  bool Autorisee = false;

 protected:
  bool PeutDemarrer() override { return Autorisee; }
};

class TInstanciateurSessionEssai : public TInstanciateurProduitEssai {
 public:
  Intf<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples* invocateurs,
                                                IInterface* objet) override {
    Session = Nouveau<TSessionAutorisable>(invocateurs, objet);
    return Intf<ISessionDeTravail>(static_cast<ISessionDeTravail*>(Session));
  }
  TSessionAutorisable* Session = nullptr;  // held by the base
};

using TBaseSessionEssai = TBaseProduitEssaiDe<TNetBaseKC, TInstanciateurSessionEssai>;

// Each change heard through the base's invokers: the session and its state.
struct TEcouteur {
  explicit TEcouteur(TNetBase& base) : Base(base) {
    InvocateurSessionTravail(Base)->Ajouter(TSessionDeTravailChangeEvent(this, &TEcouteur::Recevoir));
  }
  ~TEcouteur() { InvocateurSessionTravail(Base)->Retirer(TSessionDeTravailChangeEvent(this, &TEcouteur::Recevoir)); }
  void Recevoir(ISessionDeTravail* s) { Vus.push_back({s, s->EstDemarree()}); }
  TNetBase& Base;
  std::vector<std::pair<ISessionDeTravail*, bool>> Vus;
};

Intf<ISessionDeTravail> SessionDemandee(TNetBase& base) {
  return Intf<IInterface>(base.AsIInterface()).Query<ISessionDeTravail>();
}

}  // namespace

TEST(SessionDeTravail, TheProductInstantiatorGivesTheBaseItsSession) {
  TBaseProduitEssai b;
  ISessionDeTravail* session = b.Net->SessionDeTravail();
  ASSERT_NE(session, nullptr);
  EXPECT_NE(dynamic_cast<TNetSessionDeTravail*>(session), nullptr);
  // Asked for it, the base answers that same session every time.
  EXPECT_EQ(SessionDemandee(*b.Net).get(), session);
  EXPECT_EQ(SessionDemandee(*b.Net).get(), session);
  // The plain session may never start: asking changes nothing.
  TEcouteur ecouteur(*b.Net);
  session->Demarrer();
  EXPECT_FALSE(session->EstDemarree());
  EXPECT_TRUE(ecouteur.Vus.empty());
}

TEST(SessionDeTravail, NoInstantiatorNoSession) {
  essai_net::TBaseNetEssai::Initialiser();
  TPossede<TBaseXiKC> xi = TBaseXiKC::Creer(0, nullptr);
  auto instanciateur = Intf<IPersonnalisationNetBase>(
      static_cast<IPersonnalisationNetBase*>(Nouveau<TInstanciateurProduitEssai>()));
  struct TCas {
    const char* Nom;
    Intf<IPersonnalisationNetBase> Instanciateur;
    uint32_t Options;
    bool AvecSession;
  };
  const TCas cas[] = {
      {"instanciateur", instanciateur, 0, true},
      {"sans instanciateur", nullptr, 0, false},
      {"copie de travail", instanciateur, 1u << ENB_Copie, false},  // a copy keeps no instantiator
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TPossede<TNetBaseKC> net(Nouveau<TNetBaseKC>(0, xi.get(), c.Options, c.Instanciateur, nullptr));
    EXPECT_EQ(net->SessionDeTravail() != nullptr, c.AvecSession);
    EXPECT_EQ(static_cast<bool>(SessionDemandee(*net)), c.AvecSession);
  }
}

TEST(SessionDeTravail, DemarrerFiresOnceTheSessionMayStart) {
  TBaseSessionEssai b;
  TSessionAutorisable* s = b.Instanciateur->Session;
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(b.Net->SessionDeTravail(), static_cast<ISessionDeTravail*>(s));
  // The base handed itself over.
  EXPECT_EQ(s->ObjetRecu(), b.Net->AsIInterface());
  TEcouteur ecouteur(*b.Net);
  ISessionDeTravail* i = s;
  using TVus = std::vector<std::pair<ISessionDeTravail*, bool>>;
  i->Terminer();  // not started: nothing
  i->Demarrer();  // may not start: nothing
  EXPECT_TRUE(ecouteur.Vus.empty());
  s->Autorisee = true;
  i->Demarrer();
  i->Demarrer();  // already started
  EXPECT_EQ(ecouteur.Vus, (TVus{{i, true}}));
  i->Terminer();
  i->Terminer();
  EXPECT_EQ(ecouteur.Vus, (TVus{{i, true}, {i, false}}));
  EXPECT_FALSE(i->EstDemarree());
}

TEST(SessionDeTravail, TheTimeGridConversionOpensItAfterReading) {
  TBaseProduitEssai source;
  Intf<IResultat> e;
  source.Net->Creer(nullptr, true, e);
  ASSERT_FALSE(e) << e->GetMessage();
  const std::vector<uint8_t> octets = Image(*source.Net);
  TBaseSessionEssai b;
  b.Instanciateur->Session->Autorisee = true;
  TEcouteur ecouteur(*b.Net);
  TGestionConversionGrilleHoraire conversion(b.Net.get(), b.Xi.get(), 10, 5,
                                             TJourKC::CardinalEnEnsembleJoursKC(62));
  EXPECT_FALSE(b.Net->SessionDeTravail()->EstDemarree());
  LireImage(*b.Net, octets);
  ASSERT_TRUE(b.Net->EstChargee());
  EXPECT_TRUE(b.Net->SessionDeTravail()->EstDemarree());
  ASSERT_EQ(ecouteur.Vus.size(), 1u);
  EXPECT_EQ(ecouteur.Vus[0].first, b.Net->SessionDeTravail());
  EXPECT_TRUE(ecouteur.Vus[0].second);
}

}  // namespace essai_netbase_session_travail
