// A client of the marking interface made by wsdl2h and soapcpp2 from the
// reduced WSDL document the server serves. Usage: client_notation URL LOGIN
// PASSWORD. Prints the number of marking calendars, then the fault text of the
// ECTS threshold of an unknown marking module.
#include <cstdio>

#include "BindingNotation.nsmap"
#include "soapBindingNotationProxy.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  BindingNotationProxy proxy(argv[1]);
  soap_set_mode(proxy.soap, SOAP_C_UTFSTRING);  // texts stay UTF-8
  // The credentials go with one call only.
  proxy.soap->userid = argv[2];
  proxy.soap->passwd = argv[3];
  ns1__NombreCalendriersNotationResponse nombre;
  if (proxy.NombreCalendriersNotation(nombre) != SOAP_OK) {
    proxy.soap_stream_fault(std::cerr);
    return 1;
  }
  std::printf("calendriers %u\n", static_cast<unsigned>(nombre.return_));
  proxy.soap->userid = argv[2];
  proxy.soap->passwd = argv[3];
  ns1__NoteSeuilECTSDeModuleNotationResponse seuil;
  if (proxy.NoteSeuilECTSDeModuleNotation(999999, seuil) == SOAP_OK) return 1;
  const char* texte = proxy.soap_fault_string();
  std::printf("faute %s\n", texte ? texte : "(aucune)");
  proxy.destroy();
  return 0;
}
