// A query file's bytes loaded by the code scanner (any byte-order mark, or
// none) and read token by token to the end: every token found moves the
// position forward, the start of each token lies at or before its end, a
// position saved and restored reads the same token again, and reading with
// comments skipped ends too. A file above the size limit is refused before
// it is read.
//
// The same bytes are then analysed by the whole query parser, as Analyse
// reads a file: the analysis ends (the depth guard bounds any nesting), it
// leaves a root, and its error flag agrees with its lines, each in the
// "Erreur ligne L colonne C : ... !" form, the depth guard's at most once.
// The tree is then resolved with no base loaded: it ends, and fails only with
// the tree error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/Exception.h"
#include "core/stream/Stream.h"
#include "model/BaseXiKC.h"
#include "webservice/xquery/CustomParseurCode.h"
#include "webservice/xquery/ParserXQuery.h"
#include "webservice/xquery/SupSvcWXQuery.h"

namespace {

constexpr int64_t kLimite = 4 * 1024;

class TScannerFuzz : public kc::TCustomParseurCode {
 public:
  TScannerFuzz() : kc::TCustomParseurCode(true) {
    // The buffer, made once with a fixed limit: no settings read per input.
    kc::TMemoryStream vide;
    SetFichier("requete.xq", &vide);
    GetBuffer()->SetTailleMax(kLimite);
  }
};

// The parser reading bytes as Analyse reads a file (no report shown).
class TParserFuzz : public kc::TParserXQuery {
 public:
  TParserFuzz() : kc::TParserXQuery(true) {}
  void AnalyserOctets(const uint8_t* data, size_t size) {
    kc::TMemoryStream vide;
    SetFichier("requete.xq", &vide);
    GetBuffer()->SetTailleMax(kLimite);
    kc::TMemoryStream flux(data, size);
    SetFichier("requete.xq", &flux);
    AllerAuDebut();
    LireModule(1);
  }
};

bool Avant(const kc::TContexteCustomParseur& a, int32_t ligne, int32_t colonne) {
  return a.FLigne < ligne || (a.FLigne == ligne && a.FColonne <= colonne);
}

// The tree, complete or left by an error, resolved with no base loaded: the
// resolution ends, fails only with the tree error, and no FLWOR expression
// gives a line.
void ResoudreSansBase(kc::TParserXQuery& p) {
  if (kc::GetBaseXiKC()) std::abort();
  try {
    kc::TDynamicContext contexte;
    if (contexte.Resoudre(p.FArbreRequete).find("\r\n<-") != std::string::npos) std::abort();
  } catch (const kc::Exception& e) {
    if (e.Message() != "Pb dans la construction de l' arbre !!! \r\nOpération rejetée par le serveur.") std::abort();
  }
}

void VerifierAnalyse(const uint8_t* data, size_t size) {
  // A parser per input: its name lists and errors are never reset.
  TParserFuzz p;
  p.AnalyserOctets(data, size);
  if (!p.FArbreRequete || p.FArbreRequete->GetNom() != "Module") std::abort();
  if (p.FErreur != !p.FMessageErreur.empty()) std::abort();
  int lignesGarde = 0;
  std::string_view reste = p.FMessageErreur;
  while (!reste.empty()) {
    const size_t fin = reste.find(" !\r\n");
    if (fin == std::string_view::npos || reste.rfind("Erreur ligne ", 0) != 0) std::abort();
    // A message may hold line breaks of its own: the next line starts after
    // the next " !\r\n" that an "Erreur ligne " or the end follows.
    size_t suite = fin + 4;
    while (suite < reste.size() && reste.substr(suite).rfind("Erreur ligne ", 0) != 0) {
      const size_t autre = reste.find(" !\r\n", suite);
      if (autre == std::string_view::npos) std::abort();
      suite = autre + 4;
    }
    if (reste.substr(0, suite).find("requête trop imbriquée") != std::string_view::npos) ++lignesGarde;
    reste.remove_prefix(suite);
  }
  if (lignesGarde > 1) std::abort();
  ResoudreSansBase(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TScannerFuzz s;
  kc::TMemoryStream flux(data, size);
  try {
    s.SetFichier("requete.xq", &flux);
  } catch (const kc::EFichierXQueryTropGrand&) {
    if (static_cast<int64_t>(size) <= kLimite) std::abort();
    return 0;
  }
  if (static_cast<int64_t>(size) > kLimite) std::abort();

  // Each line gives at most one token per character and one more.
  int64_t plafond = 1;
  for (int32_t i = 0; i < s.GetBuffer()->Count(); ++i)
    plafond += static_cast<int64_t>(s.GetBuffer()->Ligne(i).size()) + 1;

  s.AllerAuDebut();
  std::unique_ptr<kc::TContexteCustomParseur> sauve;
  int64_t lus = 0;
  int32_t ligne = s.GetLigneCourante(), colonne = s.GetColonneCourante();
  while (s.GetGenreToken() != kc::TypeGenreToken::FIN) {
    if (++lus > plafond) std::abort();
    const std::unique_ptr<kc::TContexteCustomParseur> debut = s.ContexteDebutToken();
    if (!Avant(*debut, s.GetLigneCourante(), s.GetColonneCourante())) std::abort();
    if (lus == 3) sauve = s.ContexteCourant();
    s.Avancer();
    if (s.GetGenreToken() != kc::TypeGenreToken::FIN &&
        (s.GetLigneCourante() < ligne || (s.GetLigneCourante() == ligne && s.GetColonneCourante() <= colonne)))
      std::abort();
    ligne = s.GetLigneCourante();
    colonne = s.GetColonneCourante();
  }
  if (sauve) {
    // Back to the third token: the next one read is the fourth again.
    s.RestaurerContexte(*sauve);
    if (s.GetTokenUtf16() != sauve->FToken) std::abort();
    s.Avancer();
  }
  // The same text with comments and directives skipped.
  s.AllerAuDebut();
  lus = 0;
  while (s.AvancerHorsComment())
    if (++lus > plafond) std::abort();

  VerifierAnalyse(data, size);
  return 0;
}
