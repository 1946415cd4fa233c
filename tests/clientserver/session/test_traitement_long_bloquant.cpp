/*
 * Checks an HTTP request run beside the main loop, against a small local server. The test launches
 * the request, then turns the loop and the idle services until the completion has stored the
 * answer, its type and a possible error in the request object, where the test reads them. One test
 * covers a success, an error status and a closed port; the other stops a request before its
 * answer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "clientserver/session/TraitementLongBloquant.h"
#include "clientserver/transport/RequetesHttp.h"
#include "tests/commun/Boucle.h"
#include "tests/commun/ServeurHttpEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_clientserver_session_traitement_long_bloquant {

using namespace kc;
using kc::essai::TServeurHttpEssai;

namespace {

// Records the completion.
class TRequeteEssai : public TServiceRequeteHttpThreadSecondaire {
 public:
  // A count rather than a flag, so that a completion called twice would show.
  int Appels = 0;
  std::string Reponse, TypeMime;
  std::exception_ptr Erreur;

 protected:
  void TraiterReponse(const std::string& reponse, const std::string& typeMime, std::exception_ptr e) override {
    ++Appels;
    Reponse = reponse;
    TypeMime = typeMime;
    Erreur = e;
  }
};

// The pointer must hold an exception, which the caller checks first: rethrowing a null one is
// undefined. The library's own type is tried first, for its Message.
std::string Message(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const Exception& x) {
    return x.Message();
  } catch (const std::exception& x) {
    return x.what();
  }
}

// Turns the main loop, idle services included, until the completion ran.
bool AttendreFin(TRequeteEssai* r) {
  return kc::essai::TournerJusqua([r] {
    TServicesApplication::Invoquer(dsiIdle);
    return r->Appels > 0;
  }, std::chrono::seconds(20));
}


}  // namespace

TEST(TraitementLongBloquant, ReponseDuServeur) {
  TServeurHttpEssai serveur;
  serveur.Definir("/ok", TServeurHttpEssai::Reponse(200, "OK", "corps", "Content-Type: text/xml\r\n"));
  struct TCas {
    // An error status still delivers the body ("absent") along with an error made from the status
    // text. With a closed port there is no answer at all: body and type are empty. Errors are
    // compared by their beginning, since what follows is not fixed here.
    std::string Url;
    std::string Reponse, TypeMime, Erreur;  // Erreur: start of the message, empty for none
  } cas[] = {
      {serveur.Url("/ok"), "corps", "text/xml", ""},
      {serveur.Url("/absent"), "absent", "", "Not Found"},
      {"http://127.0.0.1:" + std::to_string(TServeurHttpEssai::PortFerme()) + "/", "", "", "Échec de la requête http (0x00000007) : "},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Url);
    auto* r = Nouveau<TRequeteEssai>();
    // Holds the object until the end of the case; the plain pointer beside it gives access to the
    // recorded fields.
    Intf<IServiceNorvel> garde(r);
    r->Lancer(c.Url, "POST", "Content-Type: text/plain", "demande");
    // Asked before the loop has turned, so the completion has not been awaited yet.
    EXPECT_TRUE(r->EstActif());
    ASSERT_TRUE(AttendreFin(r));
    EXPECT_EQ(r->Appels, 1);
    EXPECT_FALSE(r->EstActif());
    EXPECT_EQ(r->Reponse, c.Reponse);
    EXPECT_EQ(r->TypeMime, c.TypeMime);
    if (c.Erreur.empty()) {
      EXPECT_FALSE(r->Erreur);
    } else {
      ASSERT_TRUE(r->Erreur);
      EXPECT_EQ(Message(r->Erreur).rfind(c.Erreur, 0), 0u) << Message(r->Erreur);
    }
    // The service left the idle services: another round calls nothing.
    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(r->Appels, 1);
  }
  const auto recues = serveur.Requetes();
  ASSERT_FALSE(recues.empty());
  EXPECT_EQ(recues[0].rfind("POST /ok HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(recues[0].find("\r\nContent-Type: text/plain\r\n"), std::string::npos);
}

TEST(TraitementLongBloquant, DesactiverPendantUneReponseLente) {
  TServeurHttpEssai serveur;
  // Set up with an empty answer, so that the request is still pending when it is stopped.
  serveur.Definir("/lent", "");
  auto* r = Nouveau<TRequeteEssai>();
  Intf<IServiceNorvel> garde(r);
  r->Lancer(serveur.Url("/lent"), "GET", "", "");
  // The request is on its way once the server saw it.
  ASSERT_TRUE(kc::essai::TournerJusqua([&] { return !serveur.Requetes().empty(); }));
  const auto debut = std::chrono::steady_clock::now();
  r->SetActif(false);
  // Stopping must not wait for the server: it has to return within 5 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
  EXPECT_FALSE(r->EstActif());
  // Leaves a late completion the time to show up; after a stop it must not be called, even in a
  // later idle round.
  kc::essai::TournerPendant(std::chrono::milliseconds(50));
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(r->Appels, 0);
}

}  // namespace essai_clientserver_session_traitement_long_bloquant
