#pragma once
// Long blocking work (an HTTP request to an outside server) run on one
// secondary thread, its end handed back to the main thread through the idle
// services: the thread records its end and its exception; the service,
// polled on idle, calls the completion on the main thread. The thread's end
// posts an empty work to the main loop so that the idle round comes at once.

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "app/ServicesApplication.h"

namespace kc {

class TThreadTraitementLongBloquant {
 public:
  TThreadTraitementLongBloquant() = default;
  // Waits for the thread's end.
  virtual ~TThreadTraitementLongBloquant();
  TThreadTraitementLongBloquant(const TThreadTraitementLongBloquant&) = delete;
  TThreadTraitementLongBloquant& operator=(const TThreadTraitementLongBloquant&) = delete;

  // Starts the thread (the last step of a subclass's constructor).
  void Lancer();
  bool Termine() const { return FTermine; }
  // Waits for the thread's end.
  void Attendre();
  // Asks the work to stop as soon as it can (any thread).
  void Interrompre() { FInterrompre = true; }
  // The exception the work raised (null when none); taken once.
  std::exception_ptr PrendreException() { return std::exchange(FExceptionARedeclencher, nullptr); }

 protected:
  // The work, on the secondary thread.
  virtual void Traiter() = 0;
  const std::atomic<bool>& DemandeInterruption() const { return FInterrompre; }

 private:
  void Execute();

  std::thread FThread;
  std::atomic<bool> FTermine{false};
  std::atomic<bool> FInterrompre{false};
  std::exception_ptr FExceptionARedeclencher;
};

// One HTTP request: the URL is split, the request sent with "HTTP/1.1" and
// the default limits (connection 60 s, 30 s without progress); a status
// other than 200 raises an Exception whose message is the status text, the
// body being kept.
class TThreadRequeteHttp : public TThreadTraitementLongBloquant {
 public:
  // The thread starts at once.
  TThreadRequeteHttp(std::string url, std::string methode, std::string entetes, std::string requete);
  ~TThreadRequeteHttp() override;
  const std::string& Reponse() const { return FReponse; }
  const std::string& TypeMimeReponse() const { return FTypeMimeReponse; }

 protected:
  void Traiter() override;

 private:
  std::string FUrl, FMethode, FEntetes, FRequete, FReponse, FTypeMimeReponse;
};

// The idle service that watches a thread and calls the completion.
class TServiceTraitementLongBloquantThreadSecondaire : public TImplemente<TObjetInterfacable, IServiceNorvel> {
 public:
  TServiceTraitementLongBloquantThreadSecondaire();
  ~TServiceTraitementLongBloquantThreadSecondaire() override;

  // True while a thread is held.
  bool EstActif() override { return bool(FThread); }
  // With false while a thread is held: stops the work, waits for the thread,
  // drops its exception and frees it; the completion is never called.
  void SetActif(bool actif) override;
  // When the thread has ended: leaves the application services, calls
  // TraiterFin, frees the thread (also when TraiterFin raised). True always.
  bool Executer() override;
  bool Entrer() override { return FReentrance++ == 0; }
  void Sortir() override { --FReentrance; }

 protected:
  // Holds the thread and registers the service on idle.
  void Demarrer(std::unique_ptr<TThreadTraitementLongBloquant> thread);
  virtual void TraiterFin() = 0;
  TThreadTraitementLongBloquant* Thread() const { return FThread.get(); }

 private:
  std::unique_ptr<TThreadTraitementLongBloquant> FThread;
  int32_t FReentrance = 0;
};

class TServiceRequeteHttpThreadSecondaire : public TServiceTraitementLongBloquantThreadSecondaire {
 public:
  // Starts the request and registers the service on idle.
  void Lancer(std::string url, std::string methode, std::string entetes, std::string requete);

 protected:
  void TraiterFin() override;
  // On the main thread: the body, the content type and the exception (null
  // when none).
  virtual void TraiterReponse(const std::string& reponse, const std::string& typeMime,
                              std::exception_ptr exception) = 0;
};

}  // namespace kc
