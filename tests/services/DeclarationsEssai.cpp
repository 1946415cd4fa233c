// The check of a service's registration against a table of its
// article-number parameters.
#include <set>
#include <string>
#include <vector>

#include "netbase/SerialisateursArticles.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services {

namespace {

// The parameters of `m` in order, a function's result aside.
std::vector<std::string> OrdreParametres(TInfoMethodeServiceInvocable& m) {
  std::vector<std::string> ordre;
  for (int32_t k = 0; k < m.GetNombreParametres(); ++k)
    if (m.GetIEmeInfoParametre(k)->FNom != "Result") ordre.push_back(m.GetIEmeInfoParametre(k)->FNom);
  return ordre;
}

// A negative position means the row does not check order. Otherwise it counts from 0 and leaves
// out "Result". Only the part of the name before the first dot is compared, so "X.Elements" is
// looked for as "X"; with no dot, find gives npos and substr keeps the whole name. The ASSERT
// leaves this helper only, so the caller still goes on to look at the serializer.
void VerifierPosition(TInfoMethodeServiceInvocable& m, const std::string& parametre, int32_t position) {
  if (position < 0) return;
  const std::vector<std::string> ordre = OrdreParametres(m);
  ASSERT_LT(static_cast<size_t>(position), ordre.size());
  EXPECT_EQ(ordre[static_cast<size_t>(position)], parametre.substr(0, parametre.find('.')));
}

// Checks both ways: each expected row must be declared with its table, then each operation is
// scanned for declarations that no row announces. A null parGenre switches off the by-genre half
// in both directions, while an empty span still demands that nothing be declared by genre.
void Verifier(TListeProxiesServicesInvocables& liste, const TGUID& iid, std::span<const TypeNumeroSurTable> attendus,
              const std::span<const TypeNumeroParGenre>* parGenre,
              const std::vector<TXiClientServeur_*>& tablesParGenre, int32_t premiereOperation) {
  Intf<IProxyServiceInvocable> proxy = liste.GetProxy(iid);
  // A service absent from the list and a proxy of another class both end as null here, so the one
  // assertion below covers the two cases.
  auto* generique = proxy ? dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get()) : nullptr;
  ASSERT_NE(generique, nullptr) << "service non recensé";
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  const auto methode = [&](const std::string& nom) -> TInfoMethodeServiceInvocable* {
    // This search starts at 3 whatever premiereOperation is, so a row may name an operation that
    // the final scan skips.
    for (int32_t m = 3; m < info->GetNombreMethodes(); ++m)
      if (info->GetInfoMethodeDIndice(m)->FNom == nom) return info->GetInfoMethodeDIndice(m);
    return nullptr;
  };
  const auto numero = [](TInfoParametreServiceInvocable* p) {
    // Null stands for a missing parameter as well as for one with another serializer, so callers
    // need a single test.
    return p ? dynamic_cast<TSerialisateurNumeroArticle*>(p->FSerialisateur.get()) : nullptr;
  };
  const auto parSonGenre = [](TInfoParametreServiceInvocable* p) {
    return p ? dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->FSerialisateur.get()) : nullptr;
  };
  // The description of a row's parameter, checked at its place (null, the
  // failure reported, when the operation or the parameter is missing).
  const auto parametre = [&](const char* operation, const char* nom,
                             int32_t position) -> TInfoParametreServiceInvocable* {
    TInfoMethodeServiceInvocable* m = methode(operation);
    if (!m) {
      ADD_FAILURE() << "pas d'opération";
      return nullptr;
    }
    VerifierPosition(*m, nom, position);
    TInfoParametreServiceInvocable* p = m->GetInfoParametre(nom);
    if (!p) ADD_FAILURE() << "pas de paramètre";
    return p;
  };

  std::set<std::string> declares, declaresParGenre;
  for (const TypeNumeroSurTable& d : attendus) {
    // The messages raised inside the lambdas do not name the row; this trace adds it to them.
    SCOPED_TRACE(std::string(d.Operation) + "." + d.Parametre);
    declares.insert(std::string(d.Operation) + "." + d.Parametre);
    TSerialisateurNumeroArticle* s = numero(parametre(d.Operation, d.Parametre, d.Position));
    // A missing operation is reported twice, by the lambda and here, and this ASSERT ends
    // Verifier: later rows and the reverse scan do not run.
    ASSERT_NE(s, nullptr) << "non déclaré";
    EXPECT_EQ(s->Table(), d.Table);
  }
  for (const TypeNumeroParGenre& d : parGenre ? *parGenre : std::span<const TypeNumeroParGenre>()) {
    SCOPED_TRACE(std::string(d.Operation) + "." + d.Parametre + " par genre");
    declaresParGenre.insert(std::string(d.Operation) + "." + d.Parametre);
    TSerialisateurNumeroEtGenreArticle* s = parSonGenre(parametre(d.Operation, d.Parametre, d.Position));
    ASSERT_NE(s, nullptr) << "non déclaré par genre";
    // The comparison is between whole lists, so the tables must come in the same order as in
    // tablesParGenre.
    EXPECT_EQ(s->Tables(), tablesParGenre);
    ASSERT_NE(s->PremierGenre(), nullptr);
    EXPECT_EQ(s->PremierGenre()->FNom, d.Genre);
  }

  // The reverse scan. Unlike the position check it keeps "Result", so a declared function result
  // needs its own row.
  for (int32_t i = premiereOperation; i < info->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDIndice(i);
    for (int32_t k = 0; k < m->GetNombreParametres(); ++k) {
      const std::string nom = m->GetIEmeInfoParametre(k)->FNom;
      // An array and its elements are separate keys: for parameter X of operation Op, "Op.X" and
      // "Op.X.Elements" each need a row if declared.
      for (const std::string& chemin : {nom, nom + ".Elements"}) {
        const std::string cle = m->FNom + "." + chemin;
        // A parameter that is not an array has no elements.
        TInfoParametreServiceInvocable* p = nullptr;
        try {
          p = m->GetInfoParametre(chemin);
        } catch (const Exception&) {
          continue;
        }
        // The two sets are kept apart: a key listed by genre is still refused a plain table
        // serializer, and the reverse when parGenre is given.
        if (!declares.count(cle)) EXPECT_EQ(numero(p), nullptr) << cle << " déclaré";
        if (parGenre && !declaresParGenre.count(cle)) EXPECT_EQ(parSonGenre(p), nullptr) << cle << " déclaré par genre";
      }
    }
  }
}

}  // namespace

void VerifierNumerosSurTables(TListeProxiesServicesInvocables& liste, const TGUID& iid,
                              std::span<const TypeNumeroSurTable> attendus,
                              std::span<const TypeNumeroParGenre> parGenre,
                              const std::vector<TXiClientServeur_*>& tablesParGenre, int32_t premiereOperation) {
  // The address is passed even when the span is empty, which keeps the by-genre check active.
  Verifier(liste, iid, attendus, &parGenre, tablesParGenre, premiereOperation);
}

void VerifierNumerosSurTables(TListeProxiesServicesInvocables& liste, const TGUID& iid,
                              std::span<const TypeNumeroSurTable> attendus, int32_t premiereOperation) {
  // With null here by-genre declarations are not looked at, and the empty table list is never
  // read.
  Verifier(liste, iid, attendus, nullptr, {}, premiereOperation);
}

}  // namespace kc::essai_services
