#pragma once
// What the SMTP tests share: a tracer in memory keeping its lines, and the
// message of the exception a call raises.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/stream/Traces.h"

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

}  // namespace kc::essai
