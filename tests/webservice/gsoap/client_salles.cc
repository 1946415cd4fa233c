// A client of the rooms interface made by wsdl2h and soapcpp2 from the
// reduced WSDL document the server serves. Usage: client_salles URL LOGIN
// PASSWORD. Prints the number of rooms, then the fault text of the name of an
// unknown room.
#include <cstdio>

#include "BindingSalles.nsmap"
#include "soapBindingSallesProxy.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  BindingSallesProxy proxy(argv[1]);
  soap_set_mode(proxy.soap, SOAP_C_UTFSTRING);  // texts stay UTF-8
  // The credentials go with one call only.
  proxy.soap->userid = argv[2];
  proxy.soap->passwd = argv[3];
  ns1__NombreSallesResponse nombre;
  if (proxy.NombreSalles(nombre) != SOAP_OK) {
    proxy.soap_stream_fault(std::cerr);
    return 1;
  }
  std::printf("salles %u\n", static_cast<unsigned>(nombre.return_));
  proxy.soap->userid = argv[2];
  proxy.soap->passwd = argv[3];
  ns1__NomSalleResponse nom;
  if (proxy.NomSalle(999999, nom) == SOAP_OK) return 1;
  const char* texte = proxy.soap_fault_string();
  std::printf("faute %s\n", texte ? texte : "(aucune)");
  proxy.destroy();
  return 0;
}
