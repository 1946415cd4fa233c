#pragma once
// TOrdreEchoBouclage: the loopback data server's own order, for tests. Its
// request carries a number and a text; executed on the server, its reply
// carries them back with the ident of the connection it arrived on, read
// into the echo fields of the order that was sent.

#include <cstdint>
#include <string>

#include "clientserver/orders/OrdresReseau.h"

namespace kc {

class TOrdreEchoBouclage : public TOrdreReseau {
  KC_CLASSE(TOrdreEchoBouclage, TOrdreReseau)

 public:
  using TOrdreReseau::TOrdreReseau;

  // Request: Int32 number, then the text.
  void EcrireRequete(IFormatter* formateur) override;
  void LireRequete(IFormatter* formateur) override;
  // Reply, after the result object: Int32 number, text, Int32 connection ident.
  void EcrireReponse(IFormatter* formateur) override;
  void LireReponse(IFormatter* formateur) override;
  // Copies the request fields into the echo fields, with the connection's ident.
  void Executer(Intf<IResultat>& resultat) override;

  int32_t Nombre = 0;
  std::string Texte;
  int32_t EchoNombre = 0;
  std::string EchoTexte;
  int32_t EchoIdentConnexion = 0;
};

// Declares the loopback server's classes read from the network (can run
// again). After the core's and the client-server layer's registrations.
void InitialiserUnitesBouclage();

// Every initialisation the loopback data server's program runs, in its order:
// the core, the model, the client-server layer, the placement, the network
// base, then InitialiserUnitesBouclage.
void InitialiserUnitesProgrammeBouclage();

}  // namespace kc
