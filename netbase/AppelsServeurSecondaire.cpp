/*
 * Passes each notification through one template that finds the registered users base, obtains the
 * wanted service from it and runs the caller's lambda on that service, so the rules on failure are
 * written once.
 */
#include "netbase/AppelsServeurSecondaire.h"

#include <exception>

#include "core/object/DictionnaireExtensions.h"
#include "model/AccesseursServices.h"
#include "netbase/GestionBaseUtilisateurs.h"

namespace kc {

namespace {

// Runs `appel` on the service I of the registered users base.
template <class I, class F>
bool AppelerServiceBaseUtilisateurs(F&& appel) {
  // The try block covers the search for the service as well as the call, so an exception raised by
  // either becomes false.
  try {
    Intf<IGestionBaseUtilisateurs> gestion = TSingletonDictionnaireExtensions::TryGet<IGestionBaseUtilisateurs>();
    Intf<I> service;
    // The order of the two tests matters: gestion is dereferenced in the second one.
    if (!gestion || !GetServiceXi(gestion->GetBaseXiUTI(), service)) return false;
    appel(*service);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool SignalerServeurSecondaireLance(uint32_t numeroServeurSecondaire, const std::string& nomMachine,
                                    const std::vector<std::string>& adressesIp) {
  // Capturing by reference is enough, because the helper runs the lambda before it returns.
  return AppelerServiceBaseUtilisateurs<IServiceEtatServeurSecondaire>([&](IServiceEtatServeurSecondaire& s) {
    s.ServeurSecondaireLance(numeroServeurSecondaire, nomMachine, adressesIp);
  });
}

bool ModifierAdresseIpEcouteServeurSecondaire(uint32_t numeroServeurSecondaire, const std::string& adresseIp) {
  return AppelerServiceBaseUtilisateurs<IServiceServeurSecondaire>(
      [&](IServiceServeurSecondaire& s) { s.ModifierAdresseIpEcouteDonnees(numeroServeurSecondaire, adresseIp); });
}

bool SupprimerAssociationPosteHoteServeurSecondaire(uint32_t numeroServeurSecondaire) {
  return AppelerServiceBaseUtilisateurs<IServiceServeurSecondaire>(
      [&](IServiceServeurSecondaire& s) { s.SupprimerAssociationPosteHote(numeroServeurSecondaire); });
}

}  // namespace kc
