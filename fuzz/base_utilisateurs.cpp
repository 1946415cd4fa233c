// A users base received from arbitrary bytes through the users-base manager
// (LireDepuisFlux through the temporary pair, as after a login): the image,
// size-prefixed, then the servers' state blocks. A read that fails must
// leave the current tables exactly as they were; anything else aborts. Then
// the rights of every group of the base: a marked stored set (of any length)
// never shows a right outside the mask of its group's kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

using namespace kc;
using namespace essai_uti;

namespace {

// What the six tables hold, as text.
std::string Etat(TBaseXiUTI& b) {
  std::string t;
  auto idents = [&t](TXiClientServeur_& x) {
    for (uint32_t n : x.GetNumerosArticles()) t += std::to_string(n) + ":" + std::to_string(x.IdentDeNumero(n)) + ",";
    t += std::to_string(x.CompteurIdent()) + ";";
  };
  idents(*b.XiParvanel());
  idents(*b.XiUtilisateur());
  idents(*b.XiGroupeUtilisateurs());
  idents(*b.XiServeurDonnees());
  idents(*b.XiServeurSecondaire());
  idents(*b.XiAffectationUtilisateur());
  for (uint32_t n : b.XiUtilisateur()->GetNumerosArticles()) t += b.XiUtilisateur()->Donnees(n)->Nom + ";";
  for (uint32_t n : b.XiGroupeUtilisateurs()->GetNumerosArticles()) t += b.XiGroupeUtilisateurs()->Donnees(n)->Nom + ";";
  for (uint32_t n : b.XiServeurDonnees()->GetNumerosArticles())
    t += std::to_string(static_cast<int>(b.XiServeurDonnees()->Donnees(n)->Etat)) + ";";
  return t;
}

// The manager is made once, with the initial articles, and kept while the
// reads fail (a failed read leaves the tables as they were, which is checked);
// after a read that changed them, the next input gets a new one.
struct TEnvironnement {
  essai_net::TJournauxInstalles Journaux;
  std::unique_ptr<TGestionEssai> Gestion;
  std::string Initial;
  TGestionEssai& Preparer() {
    if (!Gestion) {
      Gestion = std::make_unique<TGestionEssai>("", "");
      Gestion->Xi().CreerArticlesInitiaux(nullptr, false);
      Initial = Etat(Gestion->Xi());
    }
    Journaux.Entrees().clear();
    return *Gestion;
  }
};

TEnvironnement& Environnement() {
  static TEnvironnement* env = new TEnvironnement();
  return *env;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Environnement().Preparer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvironnement& env = Environnement();
  TGestionEssai& g = env.Preparer();
  const std::string& avant = env.Initial;
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    g.Gestion->LireDepuisFlux(flux, false);
  } catch (const std::exception&) {
    if (Etat(g.Xi()) != avant) std::abort();
  }
  InscrireGestionBaseUtilisateurs(g.Gestion);
  TXiGroupeUtilisateurs* groupes = g.Xi().XiGroupeUtilisateurs();
  for (uint32_t n : groupes->GetNumerosArticles()) {
    const TypeGroupeUtilisateurs& groupe = *groupes->Donnees(n);
    const TypeEnsembleDroits stockes = EnsembleDroitsDepuisOctets(groupe.Droits[TypeGenreClientMetier::GCM_VESPRA]);
    const bool modification = groupe.Autorisations == TypeGenreAutorisation::GA_Admin ||
                              groupe.Autorisations == TypeGenreAutorisation::GA_Modif;
    const TypeEnsembleDroits& masque = modification ? MasqueDroitsAdministration() : MasqueDroitsConsultation();
    const TypeDroitsUtilisateur droits = DroitsDuGroupe(n);
    if (stockes.Contient(kElementFormatDroitsCourant) && !(EncoderDroits(droits) <= masque)) std::abort();
  }
  DesinscrireGestionBaseUtilisateurs();
  // Tables changed by a successful read: a new manager for the next input.
  if (Etat(g.Xi()) != avant) env.Gestion.reset();
  return 0;
}
