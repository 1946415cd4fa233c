// A client of the whole service made by wsdl2h and soapcpp2 from the full
// WSDL document (its 17 bindings collected in one proxy): one operation of
// each interface, each sent to its port's address, one line per result; then
// the fault text of a call on a room that does not exist.
// Usage: client_complet BASE_URL LOGIN PASSWORD (BASE_URL ends with "/").
#include <cstdio>
#include <string>

#include "BindingMatieres.nsmap"
#include "soapBindingMatieresProxy.h"

namespace {

BindingMatieresProxy* proxy = nullptr;
std::string base, login, motDePasse;
int echecs = 0;

// The address of a port; the credentials go with one call only.
const char* Adresse(const char* port) {
  static std::string adresse;
  adresse = base + port;
  proxy->soap->userid = login.c_str();
  proxy->soap->passwd = motDePasse.c_str();
  return adresse.c_str();
}

bool Reussi(const char* operation, int code) {
  if (code == SOAP_OK) return true;
  std::printf("%s ECHEC\n", operation);
  proxy->soap_stream_fault(std::cerr);
  ++echecs;
  return false;
}

template <class R>
void Nombre(const char* port, const char* operation, int (BindingMatieresProxy::*appel)(const char*, const char*, R&)) {
  R r;
  if (Reussi(operation, (proxy->*appel)(Adresse(port), nullptr, r))) std::printf("%s %u\n", operation, r.return_);
}

template <class R>
void Chaines(const char* port, const char* operation, int (BindingMatieresProxy::*appel)(const char*, const char*, R&)) {
  R r;
  if (Reussi(operation, (proxy->*appel)(Adresse(port), nullptr, r)))
    std::printf("%s %zu\n", operation, r.return_ ? r.return_->ns1__string.size() : size_t{0});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  base = argv[1];
  login = argv[2];
  motDePasse = argv[3];
  BindingMatieresProxy p;
  proxy = &p;
  soap_set_mode(p.soap, SOAP_C_UTFSTRING);  // texts stay UTF-8
  using P = BindingMatieresProxy;
  Nombre<ns1__NombreMatieresResponse>("Matieres", "NombreMatieres", &P::NombreMatieres);
  Nombre<ns1__NombreModulesResponse>("ModulesCursus", "NombreModules", &P::NombreModules);
  Nombre<ns1__NombreEnseignantsResponse>("Enseignants", "NombreEnseignants", &P::NombreEnseignants);
  Nombre<ns1__NombrePromotionsResponse>("Promotions", "NombrePromotions", &P::NombrePromotions);
  Nombre<ns1__NombrePartitionsResponse>("TDOptions", "NombrePartitions", &P::NombrePartitions);
  Nombre<ns1__NombreEtudiantsResponse>("Etudiants", "NombreEtudiants", &P::NombreEtudiants);
  Nombre<ns1__NombreRegroupementsResponse>("Regroupements", "NombreRegroupements", &P::NombreRegroupements);
  Nombre<ns1__NombreSallesResponse>("Salles", "NombreSalles", &P::NombreSalles);
  Nombre<ns1__NombreAppariteursResponse>("Appariteurs", "NombreAppariteurs", &P::NombreAppariteurs);
  Nombre<ns1__NombreCoursResponse>("Cours", "NombreCours", &P::NombreCours);
  Chaines<ns1__TousLesMotifsAnnulationResponse>("CoursAnnules", "TousLesMotifsAnnulation", &P::TousLesMotifsAnnulation);
  Nombre<ns1__NombreFamillesDuGenreMatiereResponse>("Familles", "NombreFamillesDuGenreMatiere",
                                                    &P::NombreFamillesDuGenreMatiere);
  Chaines<ns1__TousLesMotifsAbsenceResponse>("Absences", "TousLesMotifsAbsence", &P::TousLesMotifsAbsence);
  Nombre<ns1__NombreParentsResponse>("Parents", "NombreParents", &P::NombreParents);
  Nombre<ns1__NombreEntreprisesResponse>("Stages", "NombreEntreprises", &P::NombreEntreprises);
  Nombre<ns1__NombreDevoirsResponse>("Notation", "NombreDevoirs", &P::NombreDevoirs);
  ns1__VersionResponse version;
  if (Reussi("Version", p.Version(Adresse("Admin"), nullptr, version)))
    std::printf("Version %s\n", version.return_.c_str());
  // A failing call: its fault text.
  ns1__NomSalleResponse nom;
  if (p.NomSalle(Adresse("Salles"), nullptr, 999999u, nom) == SOAP_OK) {
    std::printf("NomSalle 999999 sans faute\n");
    ++echecs;
  } else {
    const char* texte = p.soap_fault_string();
    std::printf("faute %s\n", texte ? texte : "(aucune)");
  }
  p.destroy();
  return echecs == 0 ? 0 : 1;
}
