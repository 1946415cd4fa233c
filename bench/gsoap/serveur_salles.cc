// The anchor server of bench_charge_service_web: the rooms port made by
// wsdl2h and soapcpp2 -S from the reduced WSDL document our server serves,
// compiled by the benchmark at run time against libgsoap. Stand-alone and
// multi-threaded: one thread per connection, keep-alive.
//
//   serveur_salles FICHIER LOGIN MOTDEPASSE
//
// FICHIER holds the rooms, one "key<TAB>name" line each, kept in memory.
// Answers NomsTableauDeSalles, NomSalle and ModifierNomSalle with Basic
// credentials, as our server does; an unknown key is a fault. Prints
// "PORT n" once it listens on 127.0.0.1, then serves until killed.
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "BindingSalles.nsmap"
#include "soapBindingSallesService.h"

namespace {

std::unordered_map<unsigned, std::string> Salles;
std::shared_mutex Verrou;
std::string Login, MotDePasse;

int Autoriser(struct soap* soap) {
  if (soap->userid && soap->passwd && Login == soap->userid && MotDePasse == soap->passwd) return SOAP_OK;
  soap->authrealm = "kc";
  return 401;
}

int CleInconnue(struct soap* soap, unsigned cle) {
  const std::string texte = "La clé de salle " + std::to_string(cle) + " n'est pas valide.";
  return soap_receiver_fault(soap, texte.c_str(), nullptr);
}

class TServeur : public BindingSallesService {
 public:
  using BindingSallesService::BindingSallesService;
  BindingSallesService* copy() override {
    auto* copie = new TServeur;
    soap_done(copie->soap);
    soap_copy_context(copie->soap, soap);
    return copie;
  }
  int NomsTableauDeSalles(ns1__TKcSvcWTableauClesSalles* tableau, ns1__NomsTableauDeSallesResponse& r) override {
    if (int a = Autoriser(soap)) return a;
    r.return_ = soap_new_ns1__TKcSvcWTableauChaines(soap);
    if (!tableau) return SOAP_OK;
    r.return_->ns1__string.reserve(tableau->ns1__TKcSvcWCleSalle_.size());
    std::shared_lock l(Verrou);
    for (unsigned cle : tableau->ns1__TKcSvcWCleSalle_) {
      auto i = Salles.find(cle);
      if (i == Salles.end()) return CleInconnue(soap, cle);
      r.return_->ns1__string.push_back(i->second);
    }
    return SOAP_OK;
  }
  int NomSalle(unsigned cle, ns1__NomSalleResponse& r) override {
    if (int a = Autoriser(soap)) return a;
    std::shared_lock l(Verrou);
    auto i = Salles.find(cle);
    if (i == Salles.end()) return CleInconnue(soap, cle);
    r.return_ = i->second;
    return SOAP_OK;
  }
  int ModifierNomSalle(unsigned cle, const std::string& nom, ns1__ModifierNomSalleResponse&) override {
    if (int a = Autoriser(soap)) return a;
    std::unique_lock l(Verrou);
    auto i = Salles.find(cle);
    if (i == Salles.end()) return CleInconnue(soap, cle);
    i->second = nom;
    return SOAP_OK;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::ifstream f(argv[1]);
  for (std::string ligne; std::getline(f, ligne);) {
    const size_t tab = ligne.find('\t');
    if (tab == std::string::npos) return 2;
    Salles[static_cast<unsigned>(std::stoul(ligne.substr(0, tab)))] = ligne.substr(tab + 1);
  }
  Login = argv[2];
  MotDePasse = argv[3];
  TServeur serveur(SOAP_IO_KEEPALIVE | SOAP_C_UTFSTRING);
  serveur.soap->bind_flags = SO_REUSEADDR;
  // A connection keeps alive as long as its client wants.
  serveur.soap->max_keep_alive = INT_MAX;
  if (!soap_valid_socket(serveur.bind("127.0.0.1", 0, 128))) {
    serveur.soap_stream_fault(std::cerr);
    return 1;
  }
  sockaddr_in adresse{};
  socklen_t longueur = sizeof adresse;
  if (getsockname(serveur.soap->master, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0) return 1;
  std::printf("PORT %u\n", static_cast<unsigned>(ntohs(adresse.sin_port)));
  std::fflush(stdout);
  for (;;) {
    if (!soap_valid_socket(serveur.accept())) {
      serveur.soap_stream_fault(std::cerr);
      return 1;
    }
    BindingSallesService* copie = serveur.copy();
    std::thread([copie] {
      copie->serve();
      copie->destroy();
      delete copie;
    }).detach();
  }
}
