// The external-file store's path conversion from arbitrary names and
// genres: the first byte chooses the genre, the rest is the stored path. The
// answer is a refusal or a path inside the genre's root folder (the
// product's configuration of a base "/kc/Bases/Planning.kal"); every part
// of an accepted stored path is a plain name, and the path is the root
// joined with those parts. The same name given as an internship document's
// name is refused, or names a file under "DocStage/<internship's Ident>/".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/base/Exception.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Stages.h"
#include "netbase/tables/ConfigurationFichierExterneKC.h"
#include "platform/Chemins.h"
#include "services/ServiceFichierExterne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace kc;
  if (taille == 0) return 0;
  static Intf<IConfigurationFichierExterne> configuration = [] {
    auto c = NouvelleInterface<IConfigurationFichierExterne, TConfigurationFichierExterneKC>(nullptr);
    c->Initialiser("/kc/Bases/Planning.kal");
    return c;
  }();
  const uint32_t genre = donnees[0] % 16;
  const std::string_view nom(reinterpret_cast<const char*>(donnees + 1), taille - 1);

  // The internship document of that name.
  static TBaseXiKC* const base = TBaseXiKC::Creer(0, nullptr).release();
  static const uint32_t stage = [] {
    TypeEleve e;
    base->XiEleve()->InitialiserArticle(e);
    e.Nom = "E";
    TypeStage s;
    base->XiStage()->InitialiserArticle(s);
    s.NumeroEtudiant = base->XiEleve()->Creer(e);
    return base->XiStage()->Creer(s);
  }();
  std::string relatif;
  try {
    relatif = base->XiDocumentDeStage()->GetCheminRelatif(stage, std::string(nom));
  } catch (const std::exception&) {
    relatif.clear();
  }
  if (!relatif.empty()) {
    const std::string ident = std::to_string(base->XiStage()->Donnees(stage)->Ident);
    if (relatif != ident + "\\" + std::string(nom)) std::abort();
    const std::string racineDocuments = configuration->GetInfosGenre(9)->GetRepertoireRacine();
    std::string complet;
    if (CheminFichierExterneSousRacine(racineDocuments, relatif, complet)) {
      const std::string sous = platform::CheminLinux(racineDocuments) + "/" + ident + "/";
      if (complet.compare(0, sous.size(), sous) != 0 || complet.size() == sous.size() ||
          complet.find('/', sous.size()) != std::string::npos)
        std::abort();
    }
  }
  const TInfosGenreFichierExterne* infos = configuration->GetInfosGenre(genre);
  const std::string racine = infos ? infos->GetRepertoireRacine() : std::string();

  std::string chemin = "non vide";
  const bool accepte = CheminFichierExterneSousRacine(racine, nom, chemin);
  if (!accepte) {
    if (!chemin.empty()) std::abort();
    return 0;
  }
  if (racine.empty()) std::abort();  // an undeclared genre is always refused
  // Inside the root: the root, a "/", then the parts, none climbing up.
  std::string attendu = platform::CheminLinux(racine);
  size_t debut = 0;
  while (true) {
    const size_t fin = nom.find('\\', debut);
    const std::string_view partie = nom.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
    if (!platform::EstNomSimple(partie) || partie.find('/') != std::string_view::npos) std::abort();
    if (!attendu.empty() && attendu.back() != '/') attendu += '/';
    attendu += partie;
    if (fin == std::string_view::npos) break;
    debut = fin + 1;
  }
  if (chemin != attendu) std::abort();
  std::string prefixe = platform::CheminLinux(racine);
  if (prefixe.empty() || prefixe.back() != '/') prefixe += '/';
  if (chemin.compare(0, prefixe.size(), prefixe) != 0 || chemin.find("/../") != std::string::npos) std::abort();
  return 0;
}
