#pragma once
// Records of curricula made directly in a root's tables, for the tests of
// the curricula services.

#include <cstdint>
#include <string>

#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/MatieresPonderations.h"

namespace kc::essai_services {

inline uint32_t NouveauCursus(TBaseXiKC& r, const std::string& libelle, const std::string& code = "") {
  TypeCursus c;
  r.XiCursus()->InitialiserArticle(c);
  c.Libelle = libelle;
  c.Code = code;
  return r.XiCursus()->Creer(c);
}

inline uint32_t NouveauModule(TBaseXiKC& r, const std::string& libelle) {
  TypeModule m;
  r.XiModule()->InitialiserArticle(m);
  m.Libelle = libelle;
  return r.XiModule()->Creer(m);
}

// The module in the curriculum.
inline uint32_t ContenirModule(TBaseXiKC& r, uint32_t cursus, uint32_t module) {
  TypeRelationCursusModule c;
  r.XiRelationCursusModule()->InitialiserArticle(c);
  c.NumeroCursus = cursus;
  c.NumeroModule = module;
  return r.XiRelationCursusModule()->Creer(c);
}

inline uint32_t NouveauLibelleCursus(TBaseXiKC& r, const std::string& texte) {
  TypeLibelleMatiereCursus l;
  r.XiLibelleMatiereCursus()->InitialiserArticle(l);
  l.Libelle = texte;
  return r.XiLibelleMatiereCursus()->Creer(l);
}

// A subject whose code is its label.
inline uint32_t NouvelleMatiere(TBaseXiKC& r, const std::string& code) {
  TypeMatiere m;
  r.XiMatiere()->InitialiserArticle(m);
  m.CodeMatiere = code;
  m.Libelle = code;
  return r.XiMatiere()->Creer(m);
}

}  // namespace kc::essai_services
