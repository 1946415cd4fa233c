// ServiceWeb: the program routine chooses the mode from the command line and
// the application object runs its phases.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/JournalEvenements.h"
#include "app/LigneDeCommande.h"
#include "app/ServiceNTNorvel.h"
#include "app/langue/ChangementDeLangue.h"
#include "app/langue/Traduction.h"
#include "modes/ApplicationKC.h"
#include "modes/InitialisationUnites.h"
#include "modes/ProgrammeServiceWeb.h"
#include "core/object/ClasseFinalisable.h"
#include "core/object/DictionnaireExtensions.h"
#include "clientserver/orders/ProxiesServices.h"
#include "platform/LimiteDescripteurs.h"
#include "platform/Memoire.h"

int main(int argc, char** argv) {
  using namespace kc;
  // Every HTTP connection and data-server channel holds a descriptor: the
  // soft limit goes up to the hard one, from which the listener draws its
  // connection bounds.
  platform::RelacherLimiteDescripteurs();
  // Past a file-size limit (ulimit -f, systemd's LimitFSIZE) a write fails
  // with EFBIG, which every writer reports and survives (a rewrite keeps the
  // old file), instead of the signal ending the server.
  std::signal(SIGXFSZ, SIG_IGN);
  // A server runs for months: freed memory goes back to the system.
  platform::FixerSeuilsAllocateur();
  TLigneDeCommande::DefinirParametres(std::vector<std::string>(argv, argv + argc));
  // The units' initialisations, in order, before the program routine: what
  // is read from a stream is recreated through their registrations.
  try {
    InitialiserUnitesServiceWeb();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ServiceWeb : %s\n", e.what());
    TClasseFinalisable::FinaliserTout();
    return 1;
  }
  // Every base's multicast manager connects proxies with its invokers.
  TBaseXi::SetFabriqueGestionnaireInvocateurs(&CreerGestionnaireInvocateursMultiplesCS);
  // The program does not start without a language module that translates
  // its texts (ServiceWeb.lng beside the program names it).
  try {
    VerifierModuleDeRessources();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ServiceWeb : %s\n", e.what());
    const std::string raison = TChangementDeLangue::DerniereErreur();
    if (!raison.empty()) std::fprintf(stderr, "ServiceWeb : %s\n", raison.c_str());
    TClasseFinalisable::FinaliserTout();
    return 1;
  }
  // The library options, then the debug options, from their files next to
  // the program.
  ChargerOptionsProgramme();
  int code = 0;
  bool journaux = false;
  try {
    TApplicationNorvel& application = ProgrammeServiceWeb();
    // The product's application layers register the event journals; the
    // modes not built on them yet get them here.
    if (!dynamic_cast<TApplicationKC*>(&application)) {
      auto j = NouvelleInterface<IJournauxEvenements, TJournaux>();
      j->CreerJournaux();
      DeclarerCategoriesJournaux(*j);
      TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, Intf<IInterface>(j.get()));
      journaux = true;
    }
    application.Execute();
    // Under the service host, the stop reason gives the exit status.
    code = TSingletonServiceNTNorvel::CodeSortie(application.CodeDeSortie());
  } catch (const EFinProgramme& e) {
    // The program routine's own end, with its status.
    for (const std::string& m : e.Messages()) std::fprintf(stderr, "ServiceWeb : %s\n", m.c_str());
    code = e.CodeSortie();
  } catch (const std::exception& e) {
    // What leaves the program routine or the phases unhandled ends the process.
    std::fprintf(stderr, "ServiceWeb : %s\n", e.what());
    code = 1;
  }
  if (journaux) TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
  // End of the program: the application first.
  TInstanceApplicationNorvel::Liberer();
  // Then the units, last first, and every singleton, last created first.
  FinaliserUnitesServiceWeb();
  TClasseFinalisable::FinaliserTout();
  return code;
}
