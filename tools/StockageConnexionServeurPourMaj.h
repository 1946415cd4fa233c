#pragma once
// The data server memorised for the update client, per executable, in the
// application settings file: section "PARAMETRESCONNEXIONCLIENTPOURMAJ"
// (version 2), one "EXECUTABLE" per executable (attribute "Localisation": its
// full path in lower case) holding "INFOSMEMORISEES" ("true"/"false"),
// "ADRESSESERVEUR" and "PORTTCPSERVEUR". Entries are found by comparing the
// attribute in code (a path may hold any character). Main thread only.

#include <string>

#include "app/Dossiers.h"
#include "clientserver/session/MemorisationServeurPourMaj.h"

namespace kc {

class TStockageConnexionServeurPourMaj
    : public TImplemente<TObjetInterfacable, IStockageConnexionServeurPourMaj> {
 public:
  // `executable`: the executable's full path (empty: this process's).
  TStockageConnexionServeurPourMaj(Intf<IPersistanceParametresApplicatif> persistance,
                                   const std::string& executable = {});
  void GetAdresseServeur(std::string& adresse) override { adresse = FAdresseServeur; }
  void GetPortTcpServeur(std::string& port) override { port = FPortTcpServeur; }
  void Memoriser(const std::string& adresse, const std::string& port) override;
  bool InfosMemorisees() const { return FInfosMemorisees; }

 private:
  void Lire();
  void Ecrire();

  Intf<IPersistanceParametresApplicatif> FPersistance;
  bool FInfosMemorisees = false;
  std::string FAdresseServeur;
  std::string FPortTcpServeur;
  std::string FLocalisation;
};

}  // namespace kc
