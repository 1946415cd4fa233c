#include "ui/base/AttenteGraphique.h"

#include <glib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <boost/asio/detail/epoll_reactor.hpp>
#include <boost/asio/detail/reactor.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <system_error>
#include <type_traits>

#include "platform/BouclePrincipale.h"
#include "platform/PartageLectures.h"
#include "ui/base/ApplicationGraphique.h"

namespace kc::ui {

namespace attente_graphique {

namespace asio = boost::asio;
using platform::TBouclePrincipale;
using platform::TPartageLectures;

// The reactor's epoll descriptor is a private member of Boost's reactor. The
// access rules do not apply to the arguments of an explicit instantiation:
// the pointer to the member is handed out by a friend it defines. Should
// Boost rename or retype the member, this fails to compile.
static_assert(std::is_same_v<asio::detail::reactor, asio::detail::epoll_reactor>,
              "the io_context's reactor is expected to be epoll's");
struct TCleEpoll {
  using Type = int asio::detail::epoll_reactor::*;
  friend Type MembreEpoll(TCleEpoll);
};
template <typename Cle, typename Cle::Type Membre>
struct TAccesMembre {
  friend typename Cle::Type MembreEpoll(Cle) { return Membre; }
};
template struct TAccesMembre<TCleEpoll, &asio::detail::epoll_reactor::epoll_fd_>;

// In a nested loop of the toolkit, a message or an event handled asks for
// one more look at the loop's queue before blocking (a handler may have
// queued a completion that wakes nothing); a pass handles at most this many
// messages before the toolkit's events get their turn.
constexpr int kMessagesParPassage = 64;

struct TAttente final : platform::IAttenteBoucle {
  TBouclePrincipale* Boucle = nullptr;
  GMainContext* Contexte = nullptr;
  GSource* Source = nullptr;
  GSource* SourceInactivite = nullptr;
  GPollFD DescripteurReveil{};
  GPollFD DescripteurReacteur{};
  GPollFunc SondeAvant = nullptr;
  int Reveil = -1;  // eventfd, kept to the end of the process (Poster may run on any thread)
  // The frame's own wait or non-blocking pass in progress: the dispatch depth
  // its iteration runs at, its count of messages, the exception to raise
  // to it; none (-1, null) otherwise.
  int ProfondeurCadre = -1;
  size_t* Executes = nullptr;
  std::exception_ptr* Erreur = nullptr;
  bool AVerifier = false;
  bool InactiviteDue = false;
  bool EnInactivite = false;  // the idle hook runs (it is not entered again from a loop it opens)
  std::atomic<uint64_t> Reveils{0};

  size_t Attendre() override { return Iterer(true); }
  bool TraiterEvenements() override { return Iterer(false) > 0; }
  void Reveiller() override {
    const uint64_t un = 1;
    if (Reveil >= 0 && ::write(Reveil, &un, sizeof un) < 0 && errno != EAGAIN) {
      // The counter is full: a wake is pending anyway.
    }
  }

  // One iteration of the context for the frame: the messages it handled
  // (bloquer), or whether it handled anything (not bloquer).
  size_t Iterer(bool bloquer) {
    size_t executes = 0;
    std::exception_ptr erreur;
    struct TRestaurer {
      TAttente& a;
      int profondeur;
      size_t* executes;
      std::exception_ptr* erreur;
      ~TRestaurer() {
        a.ProfondeurCadre = profondeur;
        a.Executes = executes;
        a.Erreur = erreur;
      }
    } restaurer{*this, ProfondeurCadre, Executes, Erreur};
    ProfondeurCadre = g_main_depth();
    Executes = &executes;
    Erreur = &erreur;
    const gboolean distribue = g_main_context_iteration(Contexte, bloquer ? TRUE : FALSE);
    if (erreur) std::rethrow_exception(erreur);
    return bloquer ? executes : (distribue ? 1 : 0);
  }

  // In prepare and check (the depth of the iteration itself): whether the
  // frame runs this iteration.
  bool CadreIci() const { return ProfondeurCadre >= 0 && g_main_depth() == ProfondeurCadre; }

  // The frame looks at the io_context itself before it blocks.
  bool AVerifierIci() const { return AVerifier && !CadreIci(); }

  bool MinuterieEcheue(gint* delai) const {
    const auto reste = Boucle->AvantProchaineMinuterie();
    if (!reste) return false;
    if (*reste <= std::chrono::steady_clock::duration::zero()) return true;
    if (delai) {
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*reste).count();
      *delai = ms > INT_MAX ? INT_MAX : static_cast<gint>(ms);
    }
    return false;
  }
};

TAttente& Attente() {
  static TAttente attente;
  return attente;
}

gboolean Preparer(GSource*, gint* delai) {
  TAttente& a = Attente();
  *delai = -1;
  if (!a.Boucle) return FALSE;
  if (a.AVerifierIci() || a.Boucle->TravailPoste() || a.MinuterieEcheue(delai)) {
    *delai = 0;
    return TRUE;
  }
  return FALSE;
}

gboolean Verifier(GSource*) {
  TAttente& a = Attente();
  if (!a.Boucle) return FALSE;
  if (a.DescripteurReveil.revents & G_IO_IN) {
    uint64_t valeur = 0;
    while (::read(a.Reveil, &valeur, sizeof valeur) > 0) {
    }
  }
  return a.AVerifierIci() || a.Boucle->TravailPoste() || (a.DescripteurReacteur.revents & (G_IO_IN | G_IO_ERR | G_IO_HUP)) ||
         a.MinuterieEcheue(nullptr);
}

gboolean Distribuer(GSource*, GSourceFunc, gpointer) {
  TAttente& a = Attente();
  if (!a.Boucle) return G_SOURCE_CONTINUE;
  // Dispatch runs one level deeper than the iteration.
  const bool cadre = a.Executes && g_main_depth() == a.ProfondeurCadre + 1;
  try {
    if (cadre) {
      // The frame's wait: one message, as the io_context's run_one would.
      if (a.Boucle->TraiterMessageDeLaBoucle()) ++*a.Executes;
    } else {
      a.AVerifier = false;
      bool traite = false;
      for (int i = 0; i < kMessagesParPassage && a.Boucle->TraiterMessageDeLaBoucle(); ++i) traite = true;
      if (traite) a.AVerifier = a.InactiviteDue = true;
    }
  } catch (...) {
    a.AVerifier = true;
    // The frame's wait raises it to its caller, as the loop's own wait
    // does; in a nested loop of the toolkit nobody is there to catch it.
    if (cadre && a.Erreur && !*a.Erreur)
      *a.Erreur = std::current_exception();
    else
      TransmettreException(std::current_exception());
  }
  return G_SOURCE_CONTINUE;
}

// The idle hook: in a nested loop of the toolkit only (the frame's own loop
// calls it itself), when both queues are empty once events were handled.
bool InactiviteAFaire() {
  TAttente& a = Attente();
  return a.Boucle && a.InactiviteDue && !a.EnInactivite && a.Boucle->SurInactivite && !a.CadreIci() &&
         a.Boucle->FileVide();
}

gboolean PreparerInactivite(GSource*, gint* delai) {
  *delai = -1;
  if (!InactiviteAFaire()) return FALSE;
  *delai = 0;
  return TRUE;
}

gboolean VerifierInactivite(GSource*) { return InactiviteAFaire() ? TRUE : FALSE; }

gboolean DistribuerInactivite(GSource*, GSourceFunc, gpointer) {
  TAttente& a = Attente();
  if (!a.Boucle || !a.Boucle->SurInactivite) return G_SOURCE_CONTINUE;
  a.EnInactivite = true;
  try {
    TPartageLectures::Retenir();
    const bool fini = a.Boucle->SurInactivite();
    if (fini) a.InactiviteDue = false;
  } catch (...) {
    a.InactiviteDue = false;
    TransmettreException(std::current_exception());
  }
  a.EnInactivite = false;
  return G_SOURCE_CONTINUE;
}

GSourceFuncs gFonctionsSource = {Preparer, Verifier, Distribuer, nullptr, nullptr, nullptr};
GSourceFuncs gFonctionsInactivite = {PreparerInactivite, VerifierInactivite, DistribuerInactivite, nullptr, nullptr,
                                     nullptr};

// The only place the main thread blocks. In a nested loop of the toolkit the
// lock of the shared reads is given up while it blocks (the frame's wait
// has given it up already).
gint Sonder(GPollFD* descripteurs, guint nombre, gint delai) {
  TAttente& a = Attente();
  const GPollFunc sonder = a.SondeAvant ? a.SondeAvant : g_poll;
  if (delai == 0) return sonder(descripteurs, nombre, 0);
  std::optional<TPartageLectures::TCession> cession;
  if (TPartageLectures::DetenuIci()) {
    try {
      cession.emplace();
    } catch (...) {
      // A preparation that raises keeps the lock.
      TransmettreException(std::current_exception());
    }
  }
  const gint resultat = sonder(descripteurs, nombre, delai);
  a.Reveils.fetch_add(1, std::memory_order_relaxed);
  return resultat;
}

}  // namespace attente_graphique

void InstallerAttenteGraphique() {
  using namespace attente_graphique;
  TAttente& a = Attente();
  if (a.Boucle) return;
  if (a.Reveil < 0) {
    a.Reveil = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (a.Reveil < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  }
  TBouclePrincipale& boucle = TBouclePrincipale::Instance();
  asio::io_context& io = boucle.Contexte();
  // A timer's service makes the io_context run its reactor when polled (the
  // reactor's descriptor then stops being readable once polled).
  { asio::steady_timer amorce(io); }
  auto& reacteur = asio::use_service<asio::detail::epoll_reactor>(static_cast<asio::execution_context&>(io));
  a.Contexte = g_main_context_default();
  a.DescripteurReveil = GPollFD{a.Reveil, G_IO_IN, 0};
  a.DescripteurReacteur = GPollFD{reacteur.*MembreEpoll(TCleEpoll{}), G_IO_IN, 0};
  a.Source = g_source_new(&gFonctionsSource, sizeof(GSource));
  g_source_set_name(a.Source, "boucle principale");
  g_source_set_priority(a.Source, G_PRIORITY_DEFAULT);
  // A message may wait in its turn (a nested wait of the frame, a dialog):
  // the source must keep watching while its own dispatch is on the stack.
  g_source_set_can_recurse(a.Source, TRUE);
  g_source_add_poll(a.Source, &a.DescripteurReveil);
  g_source_add_poll(a.Source, &a.DescripteurReacteur);
  g_source_attach(a.Source, a.Contexte);
  a.SourceInactivite = g_source_new(&gFonctionsInactivite, sizeof(GSource));
  g_source_set_name(a.SourceInactivite, "inactivite de la boucle principale");
  g_source_set_priority(a.SourceInactivite, G_PRIORITY_LOW);
  g_source_set_can_recurse(a.SourceInactivite, TRUE);
  g_source_attach(a.SourceInactivite, a.Contexte);
  a.SondeAvant = g_main_context_get_poll_func(a.Contexte);
  g_main_context_set_poll_func(a.Contexte, &Sonder);
  a.AVerifier = true;
  a.InactiviteDue = false;
  a.Boucle = &boucle;
  boucle.DefinirAttente(&a);
}

void RetirerAttenteGraphique() {
  using namespace attente_graphique;
  TAttente& a = Attente();
  if (!a.Boucle) return;
  a.Boucle->DefinirAttente(nullptr);
  a.Boucle = nullptr;
  g_main_context_set_poll_func(a.Contexte, a.SondeAvant);
  for (GSource** s : {&a.Source, &a.SourceInactivite}) {
    g_source_destroy(*s);
    g_source_unref(*s);
    *s = nullptr;
  }
  a.Contexte = nullptr;
}

void NoterEvenementGraphique() {
  attente_graphique::TAttente& a = attente_graphique::Attente();
  a.AVerifier = true;
  a.InactiviteDue = true;
}

uint64_t ReveilsAttenteGraphique() { return attente_graphique::Attente().Reveils.load(std::memory_order_relaxed); }

}  // namespace kc::ui
