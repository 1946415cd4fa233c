/*
 * Lets one template body serve both modules and curricula by taking a descriptor struct as its
 * parameter G. A descriptor supplies the types, conversions, table access and message texts of its
 * kind, and holds no data of its own. An operation typically turns incoming keys into record
 * numbers, reads the table through them, and turns numbers back into keys for its answer. Element
 * covers the middle step and expects a number already extracted from a key. The functions are
 * inline, in-class or templates, so several units can include them without duplicate definitions.
 */
#pragma once
// What the two units of TSvcWModulesCursus share: one description per kind
// of element (module, curriculum) binding its table, its key conversions,
// its genre of subject link and its messages, so that each operation is
// written once for both kinds. Internal to webservice/operations.

#include <cstdint>
#include <string>

#include "app/langue/ChainesRessources.h"
#include "core/text/Format.h"
#include "model/BaseXiKC.h"
#include "model/Cursus.h"
#include "model/Duree.h"
#include "model/RequetesCursus.h"
#include "webservice/ClesSvcW.h"

namespace kc::svcw_modules_cursus {

// Minutes written hours, separator, two digits of minutes ("1h30", "0h00").
inline std::string TexteDuree(int32_t minutes, const std::string& separateur) {
  // The formatter is given seconds, hence the factor 60: 90 minutes become 5400 and come out as
  // "1h30" with the separator "h". Widening comes before the multiplication because a 32-bit
  // product would overflow above 35,791,394 minutes.
  return TCustomTime::FormaterHeure(static_cast<int64_t>(minutes) * 60, TCustomTime::FH_HeuresMinutes, separateur,
                                    "0", "00", "");
}

struct TGenreModule {
  using Cle = TKcSvcWCleModule;
  using Tableau = TKcSvcWTableauClesModules;
  using Article = TypeModule;
  using Table = TXiModule;
  // Both constants are known at compile time, so a template can branch on the kind with if
  // constexpr and leave out code that only suits the other one.
  static constexpr TypeGenreApport Genre = TypeGenreApport::ApportModule;
  static constexpr bool EstModule = true;

  // Dereferenced without a test: the base passed in must have its module table.
  static Table& Xi(TBaseXiKC& base) { return *base.XiModule(); }
  static uint32_t Numero(Cle cle) { return NumeroDeCleModule(cle); }
  static TCardinalDynArray Numeros(const Tableau& cles) { return NumerosDeTableauClesModules(cles); }
  static Cle CleDe(uint32_t numero) { return CleModuleDeNumero(numero); }
  static Tableau ClesDe(const TCardinalDynArray& numeros) { return TableauClesModulesDeNumeros(numeros); }
  // Starts from a key, whereas ClesDe starts from record numbers; a caller holding a number
  // converts it with CleDe first.
  static Tableau TableauDe(Cle cle) { return TableauClesModulesDe(cle); }

  // Subject links.
  static std::string MatiereAbsente() { return rs::SupSvcWModulesCursus_RS_MatiereAbsenteModule_DD(); }
  static std::string EchecAjoutMatiere() { return rs::SupSvcWModulesCursus_RS_EchecAjoutMatiereModule_D(); }
  static std::string EchecAjoutMatieres() { return rs::SupSvcWModulesCursus_RS_EchecAjoutMatieresModule(); }
  static std::string EchecAjoutDesMatieres() { return rs::SupSvcWModulesCursus_RS_EchecAjoutDesMatieresModule_D(); }
  static std::string EchecEnleverMatiere() { return rs::SupSvcWModulesCursus_RS_EchecEnleverMatiereModule_DD(); }
  static std::string EchecEnleverMatieres() { return rs::SupSvcWModulesCursus_RS_EchecEnleverMatieresModule_D(); }
  static std::string EchecEnleverDesMatieres() {
    return rs::SupSvcWModulesCursus_RS_EchecEnleverDesMatieresModule_D();
  }
  static std::string LibelleIntrouvable() { return rs::SupSvcWModulesCursus_RS_LibelleIntrouvableModule_SD(); }
};

// Member names must match those of TGenreModule exactly, since templates reach them through G. A
// member missing here is reported only when a template using it is instantiated for curricula.
struct TGenreCursus {
  using Cle = TKcSvcWCleCursus;
  using Tableau = TKcSvcWTableauClesCursus;
  using Article = TypeCursus;
  using Table = TXiCursus;
  static constexpr TypeGenreApport Genre = TypeGenreApport::ApportCursus;
  static constexpr bool EstModule = false;

  static Table& Xi(TBaseXiKC& base) { return *base.XiCursus(); }
  static uint32_t Numero(Cle cle) { return NumeroDeCleCursus(cle); }
  static TCardinalDynArray Numeros(const Tableau& cles) { return NumerosDeTableauClesCursus(cles); }
  static Cle CleDe(uint32_t numero) { return CleCursusDeNumero(numero); }
  static Tableau ClesDe(const TCardinalDynArray& numeros) { return TableauClesCursusDeNumeros(numeros); }
  static Tableau TableauDe(Cle cle) { return TableauClesCursusDe(cle); }

  static std::string MatiereAbsente() { return rs::SupSvcWModulesCursus_RS_MatiereAbsenteCursus_DD(); }
  static std::string EchecAjoutMatiere() { return rs::SupSvcWModulesCursus_RS_EchecAjoutMatiereCursus_D(); }
  static std::string EchecAjoutMatieres() { return rs::SupSvcWModulesCursus_RS_EchecAjoutMatieresCursus(); }
  static std::string EchecAjoutDesMatieres() { return rs::SupSvcWModulesCursus_RS_EchecAjoutDesMatieresCursus_D(); }
  static std::string EchecEnleverMatiere() { return rs::SupSvcWModulesCursus_RS_EchecEnleverMatiereCursus_DD(); }
  static std::string EchecEnleverMatieres() { return rs::SupSvcWModulesCursus_RS_EchecEnleverMatieresCursus_D(); }
  static std::string EchecEnleverDesMatieres() {
    return rs::SupSvcWModulesCursus_RS_EchecEnleverDesMatieresCursus_D();
  }
  static std::string LibelleIntrouvable() { return rs::SupSvcWModulesCursus_RS_LibelleIntrouvableCursus_SD(); }
};

// The record of a number that comes from a checked key.
template <class G>
const typename G::Article& Element(TBaseXiKC& base, uint32_t numero) {
  // Must come before Donnees, whose result is dereferenced untested. The check's outcome is not
  // read here, so only an exception can stop an unknown number.
  G::Xi(base).VerifierArticleExiste(numero);
  // Refers to the table's data without copying it, so the reference lasts no longer than what
  // Donnees points to.
  return *G::Xi(base).Donnees(numero);
}

}  // namespace kc::svcw_modules_cursus
