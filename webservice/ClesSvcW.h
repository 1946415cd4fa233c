#pragma once
// Keys to article numbers and back, for every kind of object callers
// designate by key. Two generic operations carry the logic: a key that
// designates no record (0 included) is refused, and the keys of an array are
// all looked at before one composed message names every refused key, in
// order. Numbers to keys never raise: a number that designates no article
// gives key 0. The families bind each kind of object to its table of the
// published base's root (RacineSvcW.h) and to its message.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "webservice/ChaineComposee.h"
#include "webservice/RacineSvcW.h"
#include "webservice/TypesSvcW.h"

namespace kc {

using TypeConstructeurChaineComposee = TypeChaineComposee (*)();

uint32_t NumeroDeCle(TypeConstructeurChaineComposee message, TXiClientServeur_& table, uint32_t cle);

template <class Cle>
TCardinalDynArray NumerosDeTableauCles(TypeConstructeurChaineComposee message, TXiClientServeur_& table,
                                       const std::vector<Cle>& cles) {
  TCardinalDynArray numeros(cles.size());
  TypeChaineComposee refus;
  bool refuse = false;
  for (size_t i = 0; i < cles.size(); ++i) {
    const uint32_t cle = static_cast<uint32_t>(cles[i]);
    numeros[i] = cle == 0 ? 0 : table.NumeroDeIdent(cle);
    if (numeros[i] != 0) continue;
    if (!refuse) refus = message();  // made when a key is refused
    refuse = true;
    refus.AjouterFragment(std::to_string(cle));
  }
  refus.DeclencherExceptionSiNecessaire();
  return numeros;
}

template <class Cle>
std::vector<Cle> ClesDeNumeros(const TXiClientServeur_& table, const TCardinalDynArray& numeros) {
  std::vector<Cle> cles;
  cles.reserve(numeros.size());
  for (uint32_t n : numeros) cles.push_back(static_cast<Cle>(table.IdentDeNumero(n)));
  return cles;
}

TKcSvcWTableauChaines TableauChainesDe(const std::string& chaine);

// Whether the key designates a live record of the table; never raises.
inline bool CleDesigneArticle(TXiClientServeur_& table, uint32_t cle) {
  const uint32_t n = cle == 0 ? 0 : table.NumeroDeIdent(cle);
  return n != 0 && table.ArticleExiste(n);
}

// The keys whose validity is `valides`, in order, repeats kept; never raises.
template <class Cle>
std::vector<Cle> FiltrerClesSelonValidite(TXiClientServeur_& table, const std::vector<Cle>& cles, bool valides) {
  std::vector<Cle> r;
  for (Cle c : cles)
    if (CleDesigneArticle(table, static_cast<uint32_t>(c)) == valides) r.push_back(c);
  return r;
}

// X(entity, plural, table of the root, families):
//   Toutes: NumeroDeCle<E>, NumerosDeTableauCles<P>, Cle<E>DeNumero,
//     TableauCles<P>DeNumeros, TableauCles<P>De;
//   TDOption: the same, numbers to keys named TableauClesTDOptions;
//   SansClesDeNumeros: all but numbers to keys;
//   TableauSeul: TableauCles<P>De only.
// The message of each is ChaineComposee<P>Invalides.
#define KC_ENTITES_SVCW(X)                                                  \
  X(Matiere, Matieres, Matiere, Toutes)                                     \
  X(Module, Modules, Module, Toutes)                                        \
  X(Cursus, Cursus, Cursus, Toutes)                                         \
  X(Enseignant, Enseignants, Ressource, Toutes)                             \
  X(Promotion, Promotions, Ressource, Toutes)                               \
  X(Partition, Partitions, Partition, Toutes)                               \
  X(TDOption, TDOptions, Ressource, TDOption)                               \
  X(Etudiant, Etudiants, Eleve, Toutes)                                     \
  X(Regroupement, Regroupements, Ressource, Toutes)                         \
  X(Salle, Salles, Ressource, Toutes)                                       \
  X(Appariteur, Appariteurs, Personnel, Toutes)                             \
  X(Ponderation, Ponderations, Ponderation, SansClesDeNumeros)              \
  X(Cours, Cours, Cours, Toutes)                                            \
  X(CoursAnnule, CoursAnnules, AnnulationCours, Toutes)                     \
  X(Famille, Familles, Famille, Toutes)                                     \
  X(Rubrique, Rubriques, SousFamille, Toutes)                               \
  X(Parent, Parents, Responsable, Toutes)                                   \
  X(Entreprise, Entreprises, Entreprise, Toutes)                            \
  X(MaitreStage, MaitresStage, MaitreDeStage, Toutes)                       \
  X(Stage, Stages, Stage, Toutes)                                           \
  X(Devoir, Devoirs, Devoir, Toutes)                                        \
  X(ModuleNotation, ModulesNotation, ModuleNotation, Toutes)                \
  X(ServiceNotation, ServicesNotation, ServiceNotation, Toutes)             \
  X(CalendrierNotation, CalendriersNotation, CalendrierNotation, Toutes)    \
  X(PeriodeNotation, PeriodesNotation, PeriodeNotation, Toutes)             \
  X(PeriodeHorsCalendrier, PeriodesHorsCalendrier, PeriodeNotation, Toutes) \
  X(AbsenceEtudiant, AbsencesEtudiants, AbsenceEleve, Toutes)

#define KC_SVCW_CLE_VERS_NUMERO(E, P, T)                                                                     \
  inline uint32_t NumeroDeCle##E(TKcSvcWCle##E cle) {                                                        \
    return NumeroDeCle(&ChaineComposee##P##Invalides, TableRacineSvcW(TypeTableClesSvcW::T),                 \
                       static_cast<uint32_t>(cle));                                                          \
  }                                                                                                          \
  inline TCardinalDynArray NumerosDeTableauCles##P(const TKcSvcWTableauCles##P& cles) {                      \
    return NumerosDeTableauCles(&ChaineComposee##P##Invalides, TableRacineSvcW(TypeTableClesSvcW::T), cles); \
  }                                                                                                          \
  inline TKcSvcWCle##E Cle##E##DeNumero(uint32_t numero) {                                                   \
    return static_cast<TKcSvcWCle##E>(TableRacineSvcW(TypeTableClesSvcW::T).IdentDeNumero(numero));          \
  }
#define KC_SVCW_NUMEROS_VERS_CLES(E, P, T, Nom)                                          \
  inline TKcSvcWTableauCles##P Nom(const TCardinalDynArray& numeros) {                   \
    return ClesDeNumeros<TKcSvcWCle##E>(TableRacineSvcW(TypeTableClesSvcW::T), numeros); \
  }
#define KC_SVCW_CLE_VERS_TABLEAU(E, P) \
  inline TKcSvcWTableauCles##P TableauCles##P##De(TKcSvcWCle##E cle) { return {cle}; }

#define KC_SVCW_FAMILLES_Toutes(E, P, T) \
  KC_SVCW_CLE_VERS_NUMERO(E, P, T)       \
  KC_SVCW_NUMEROS_VERS_CLES(E, P, T, TableauCles##P##DeNumeros) KC_SVCW_CLE_VERS_TABLEAU(E, P)
#define KC_SVCW_FAMILLES_TDOption(E, P, T) \
  KC_SVCW_CLE_VERS_NUMERO(E, P, T)         \
  KC_SVCW_NUMEROS_VERS_CLES(E, P, T, TableauClesTDOptions) KC_SVCW_CLE_VERS_TABLEAU(E, P)
#define KC_SVCW_FAMILLES_SansClesDeNumeros(E, P, T) KC_SVCW_CLE_VERS_NUMERO(E, P, T) KC_SVCW_CLE_VERS_TABLEAU(E, P)
#define KC_SVCW_FAMILLES_TableauSeul(E, P, T) KC_SVCW_CLE_VERS_TABLEAU(E, P)
#define KC_SVCW_FAMILLES(E, P, T, Familles) KC_SVCW_FAMILLES_##Familles(E, P, T)

KC_ENTITES_SVCW(KC_SVCW_FAMILLES)

}  // namespace kc
