#pragma once
// What the SMTP tests share: a tracer in memory keeping its lines, the
// message of the exception a call raises, complete settings for a local
// server, the attachment size limit of a test.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/stream/Traces.h"
#include "output/CourrierHtml.h"
#include "output/ParametresSmtp.h"

namespace kc::essai {

struct TTraceEssai {
  TCustomTraceur Traceur{""};
  std::vector<std::string> Lignes;
  TTraceEssai() {
    Traceur.SetOnTraceChangeEvent([this](TCustomTraceur*, const std::string& l) { Lignes.push_back(l); });
  }
  bool Contient(const std::string& morceau) const {
    return std::any_of(Lignes.begin(), Lignes.end(),
                       [&](const std::string& l) { return l.find(morceau) != std::string::npos; });
  }
};

// "(no exception)" when the call raises none.
inline std::string MessageDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no exception)";
}

// Complete settings for 127.0.0.1 and the port, without authentication.
inline TypeParametresSmtp ParametresSmtpEssai(uint16_t port) {
  TypeParametresSmtp p = ParametresSmtpParDefaut();
  p.Confirmes = true;
  p.NomServeur = "127.0.0.1";
  p.PortTcpServeur = port;
  p.NomExpediteur = "Scolarité";
  p.AdresseExpediteur = "scolarite@exemple.fr";
  return p;
}

// The attachment size limit set for the life of the object, then restored.
class TLimitePieceJointeEssai {
 public:
  explicit TLimitePieceJointeEssai(int64_t octets) { TCourrierHtml::DefinirTaillePieceJointeMax(octets); }
  ~TLimitePieceJointeEssai() { TCourrierHtml::DefinirTaillePieceJointeMax(FAvant); }
  TLimitePieceJointeEssai(const TLimitePieceJointeEssai&) = delete;
  TLimitePieceJointeEssai& operator=(const TLimitePieceJointeEssai&) = delete;

 private:
  int64_t FAvant = TCourrierHtml::TaillePieceJointeMax();
};

}  // namespace kc::essai
