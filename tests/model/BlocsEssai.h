#pragma once
// What the tests of the parameter blocks watch: an owner that records the
// changes handed to it (and answers a base path), a publisher listener, and
// the text form "T:value" of a typed parameter (B Boolean, I Integer,
// C Cardinal, S string, D date-time, L 64-bit integer, A integer array).

#include <string>
#include <vector>

#include "core/stream/Parametres.h"
#include "core/text/Conversions.h"
#include "model/ParametresBase.h"
#include "model/PublisherBase.h"

namespace essai {

using namespace kc;

class TProprietaireEspion : public TImplemente<TObjetInterfacable, IPersistanceParametresBase> {
 public:
  TProprietaireEspion() : TImplemente(false) {}
  void SignalerModification(int32_t, const std::string&) override {}
  // False: the blocks record their changes.
  bool ModificationAutorisee() override { return FAutorisee; }
  uint32_t GetCleBase() override { return 0; }
  std::string GetNomFichierBase() override { return FChemin; }
  bool EstBaseChargee() override { return true; }
  void NotifierModification(int32_t numero, const std::vector<Intf<ICustomParametre>>& parametres, bool indexe) override {
    FRecus.push_back({numero, parametres, indexe});
  }
  struct TRecu {
    int32_t Numero;
    std::vector<Intf<ICustomParametre>> Parametres;
    bool Indexe;
  };
  bool FAutorisee = false;
  std::string FChemin;
  std::vector<TRecu> FRecus;
};

class TPublisherEspion : public TPublisherParametresBase {
 public:
  TPublisherEspion() { AbonnerATout(TypeCallbackNotification(this, &TPublisherEspion::Recevoir)); }
  bool EstEnSimulation() override { return false; }
  void Recevoir(TPublisher*, const std::vector<std::string>& e, void* arg) {
    FRecus.push_back(e);
    FArgs.push_back(arg);
  }
  std::vector<std::vector<std::string>> FRecus;
  std::vector<void*> FArgs;
};

// "T:value" of a typed parameter.
inline std::string TexteParametre(ICustomParametre* p) {
  if (auto b = Intf<ICustomParametre>(p).Query<IParametreBooleen>()) return b->GetValeur() ? "B:1" : "B:0";
  if (auto i = Intf<ICustomParametre>(p).Query<IParametreInteger>()) return "I:" + std::to_string(i->GetValeur());
  if (auto c = Intf<ICustomParametre>(p).Query<IParametreCardinal>()) return "C:" + std::to_string(c->GetValeur());
  if (auto s = Intf<ICustomParametre>(p).Query<IParametreString>()) return "S:" + s->GetValeur();
  if (auto d = Intf<ICustomParametre>(p).Query<IParametreDateTime>()) return "D:" + FloatToStr(d->GetValeur().Valeur());
  if (auto l = Intf<ICustomParametre>(p).Query<IParametreInt64>()) return "L:" + std::to_string(l->GetValeur());
  if (auto a = Intf<ICustomParametre>(p).Query<IParametreIntegerArray>()) {
    std::string t = "A:";
    for (int32_t v : a->GetValeur()) t += std::to_string(v) + ",";
    return t;
  }
  return "?";
}

// The typed parameter of a text form.
inline Intf<ICustomParametre> ParametreDeTexte(const std::string& nom, const std::string& texte) {
  const std::string v = texte.substr(2);
  switch (texte[0]) {
    case 'B': return Intf<ICustomParametre>(CreerParametreBooleen(v == "1", nom).get());
    case 'I': return Intf<ICustomParametre>(CreerParametreInteger(StrToInt(v), nom).get());
    case 'C': return Intf<ICustomParametre>(CreerParametreCardinal(static_cast<uint32_t>(StrToInt64(v)), nom).get());
    case 'S': return Intf<ICustomParametre>(CreerParametreString(v, nom).get());
    case 'D': return Intf<ICustomParametre>(CreerParametreDateTime(TDateTime(static_cast<double>(StrToFloat(v))), nom).get());
    case 'L': return Intf<ICustomParametre>(CreerParametreInt64(StrToInt64(v), nom).get());
    case 'A': {  // "A:1,2,"
      std::vector<int32_t> valeurs;
      for (size_t debut = 0, fin; (fin = v.find(',', debut)) != std::string::npos; debut = fin + 1)
        valeurs.push_back(StrToInt(v.substr(debut, fin - debut)));
      return Intf<ICustomParametre>(CreerParametreIntegerArray(valeurs, nom).get());
    }
    default: return {};
  }
}

}  // namespace essai
