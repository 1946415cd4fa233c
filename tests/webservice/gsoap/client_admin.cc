// A client of the administration interface made by wsdl2h and soapcpp2 from
// the reduced WSDL document the server serves. Usage: client_admin URL LOGIN
// PASSWORD. Prints the duration of 1 h 30, then the fault text of a week 53.
#include <cstdio>

#include "BindingAdmin.nsmap"
#include "soapBindingAdminProxy.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  BindingAdminProxy proxy(argv[1]);
  soap_set_mode(proxy.soap, SOAP_C_UTFSTRING);  // texts stay UTF-8
  // The credentials go with one call only.
  proxy.soap->userid = argv[2];
  proxy.soap->passwd = argv[3];
  ns1__HeureMinuteEnKcSvcWDureeResponse duree;
  if (proxy.HeureMinuteEnKcSvcWDuree(1, 30, duree) != SOAP_OK) {
    proxy.soap_stream_fault(std::cerr);
    return 1;
  }
  std::printf("duree %.17g\n", duree.return_);
  proxy.soap->userid = argv[2];
  proxy.soap->passwd = argv[3];
  ns1__SemaineEnTableauSemainesResponse semaines;
  if (proxy.SemaineEnTableauSemaines(53, semaines) == SOAP_OK) return 1;
  const char* texte = proxy.soap_fault_string();
  std::printf("faute %s\n", texte ? texte : "(aucune)");
  proxy.destroy();
  return 0;
}
