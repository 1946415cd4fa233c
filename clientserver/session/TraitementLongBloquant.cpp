/*
 * Runs one blocking job on a secondary thread and hands its result back on the main thread.
 * Demarrer holds the thread and registers the service for idle rounds; the thread stores its
 * result or exception, sets FTermine and wakes the main loop; Executer then joins it and calls
 * TraiterFin. The results need no lock because the completion reads them after the join.
 */
#include "clientserver/session/TraitementLongBloquant.h"

#include <utility>

#include "clientserver/transport/RequetesHttp.h"
#include "platform/BouclePrincipale.h"

namespace kc {

// ---- the thread

TThreadTraitementLongBloquant::~TThreadTraitementLongBloquant() { Attendre(); }

void TThreadTraitementLongBloquant::Lancer() { FThread = std::thread([this] { Execute(); }); }

// May be called again: joinable() is false before a start and after a first join, so the
// destructors of the request thread and of its base can both call it.
void TThreadTraitementLongBloquant::Attendre() {
  if (FThread.joinable()) FThread.join();
}

void TThreadTraitementLongBloquant::Execute() {
  // An exception leaving a std::thread function would end the process through std::terminate, so
  // it is stored for the main thread.
  try {
    Traiter();
  } catch (...) {
    FExceptionARedeclencher = std::current_exception();
  }
  FTermine = true;
  // Wakes the main loop: its next idle round sees the end.
  platform::TBouclePrincipale::Instance().Poster([] {});
}

TThreadRequeteHttp::TThreadRequeteHttp(std::string url, std::string methode, std::string entetes,
                                       std::string requete)
    : FUrl(std::move(url)), FMethode(std::move(methode)), FEntetes(std::move(entetes)), FRequete(std::move(requete)) {
  Lancer();
}

// The work reads the fields: the thread must end before they go.
TThreadRequeteHttp::~TThreadRequeteHttp() { Attendre(); }

void TThreadRequeteHttp::Traiter() {
  platform::TypeUrlDecomposee u;
  if (!u.TrySetUrlComplete(FUrl)) throw EExceptionWinhttp();
  TClientHttp client(nullptr, u.NomServeur, u.PortTcp);
  TRequeteHttp requete(client, FMethode, u.ParamUrl + u.ExtraInfo, u.Https, false, "HTTP/1.1");
  requete.SetInterruption(&DemandeInterruption());
  requete.Executer(FRequete, FEntetes, false);
  FReponse = requete.Reponse();
  FTypeMimeReponse = requete.TypeMimeReponse();
  // Tested after the body and type are copied: a 404 raises its status text and still leaves its
  // body to be read.
  if (requete.StatutReponse() != "200") throw Exception(requete.StrStatutReponse());
}

// ---- the service

TServiceTraitementLongBloquantThreadSecondaire::TServiceTraitementLongBloquantThreadSecondaire() : TImplemente(true) {}

TServiceTraitementLongBloquantThreadSecondaire::~TServiceTraitementLongBloquantThreadSecondaire() {
  if (FThread) {
    // Asked first because the reset joins the thread; without the request, the wait would last as
    // long as the work.
    FThread->Interrompre();
    FThread.reset();
  }
}

void TServiceTraitementLongBloquantThreadSecondaire::SetActif(bool actif) {
  if (actif || !FThread) return;
  FThread->Interrompre();
  FThread->Attendre();
  FThread->PrendreException();
  FThread.reset();
  TServicesApplication::Enlever(Intf<IServiceNorvel>(this));
}

bool TServiceTraitementLongBloquantThreadSecondaire::Executer() {
  if (!FThread || !FThread->Termine()) return true;
  Intf<IServiceNorvel> garde(this);  // the services may hold the last reference
  TServicesApplication::Enlever(garde);
  FThread->Attendre();
  // Declared after garde, so destroyed before it: the thread is freed while the service still
  // exists, even when TraiterFin raises.
  struct TLiberation {
    std::unique_ptr<TThreadTraitementLongBloquant>& Thread;
    ~TLiberation() { Thread.reset(); }
  } liberation{FThread};
  TraiterFin();
  return true;
}

void TServiceTraitementLongBloquantThreadSecondaire::Demarrer(std::unique_ptr<TThreadTraitementLongBloquant> thread) {
  FThread = std::move(thread);
  TServicesApplication::Ajouter(Intf<IServiceNorvel>(this), dsiIdle, psiIndifferent, true);
}

void TServiceRequeteHttpThreadSecondaire::Lancer(std::string url, std::string methode, std::string entetes,
                                                 std::string requete) {
  Demarrer(std::make_unique<TThreadRequeteHttp>(std::move(url), std::move(methode), std::move(entetes),
                                                std::move(requete)));
}

void TServiceRequeteHttpThreadSecondaire::TraiterFin() {
  // The cast holds because Lancer of this class starts a TThreadRequeteHttp.
  auto* thread = static_cast<TThreadRequeteHttp*>(Thread());
  TraiterReponse(thread->Reponse(), thread->TypeMimeReponse(), thread->PrendreException());
}

}  // namespace kc
