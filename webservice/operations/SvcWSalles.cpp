/*
 * Carries out the room operations of the web service on top of the published base. Keys received
 * from the caller are turned into record numbers first, the work is done on numbers, and numbers
 * are turned back into keys for the answer. Most single-room readers wrap their key in a
 * one-element array and take the first result of the array form, so the logic sits in the array
 * form. Changes check their input, skip values that are already in place, then go through the
 * treatments or a service, and a refusal becomes an error naming the room. A room whose
 * NombreSalles is 1 is a plain room; a larger number makes it a group.
 */
#include "webservice/operations/SvcWSalles.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "app/parametres/ParametresConnexion.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesRessources.h"
#include "model/RequetesRessourcesCours.h"
#include "model/services/Ressource_idl.h"
#include "placement/Traitements.h"
#include "placement/TraitementsKC_Cours.h"
#include "placement/TraitementsKC_Ressource.h"
#include "webservice/CacheSeancesProfesseur.h"
#include "webservice/ChaineComposee.h"
#include "webservice/ClesSvcW.h"
#include "webservice/operations/RangsPourTri.h"
#include "webservice/EmploisDuTempsICal.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/VerificationsSvcW.h"
#include "webservice/operations/OutilsOperationsSvcW.h"

namespace kc {

using namespace svcw_operations;

namespace {

namespace TR = TraitementsKC_Ressource;

// The bound is inclusive: ModifierCapaciteSalle accepts 99999 and refuses 100000. It also keeps
// the later conversion to int32_t free of overflow.
constexpr uint32_t kCapaciteMax = 99999;
// The group rank of a room without group: after every group.
constexpr uint32_t kRangSansGroupe = 0x7FFFFFFF;

// Assembles the room queries from four tables of the base. Operations build one when they need it
// and reuse it for their whole loop instead of building one per room.
TRequetesSalles RequetesSalles(TBaseXiKC& base) {
  return TRequetesSalles(base.XiRessource(), base.XiRelationRessources(), base.XiAuthentifiant(),
                         base.XiCoutHoraire());
}

// One value per key, in order; every key is checked first.
template <class T, class F>
std::vector<T> LireSalles(TBaseXiKC& base, const TKcSvcWTableauClesSalles& cles, F&& lire) {
  // The whole array is converted before the first read, so a bad key raises before any value is
  // produced. A key given twice yields its value twice, and an empty array yields an empty one;
  // the single-room readers rely on this one-to-one match when they take element 0.
  const TCardinalDynArray numeros = NumerosDeTableauClesSalles(cles);
  std::vector<T> valeurs;
  valeurs.reserve(numeros.size());
  for (uint32_t n : numeros) valeurs.push_back(lire(Ressource(base, n)));
  return valeurs;
}

// The keys whose resource passes the test, in order; every key is checked first.
template <class F>
TKcSvcWTableauClesSalles RestreindreSalles(const TKcSvcWTableauClesSalles& cles, F&& garder) {
  // numeros and cles run in parallel: position i is the same room in both. This lets the test work
  // on record numbers while the answer gives back the caller's own keys.
  const TCardinalDynArray numeros = NumerosDeTableauClesSalles(cles);
  TKcSvcWTableauClesSalles r;
  for (size_t i = 0; i < numeros.size(); ++i)
    if (garder(numeros[i])) r.push_back(cles[i]);
  return r;
}

// Whether the key designates a room; never raises for a key.
bool EstCleDeSalle(TBaseXiKC& base, TKcSvcWCleSalle cle) {
  TXiRessource& ressources = Ressources(base);
  // Key 0 is answered here without consulting the key index, and number 0 stands for no record.
  // The existence test must stay ahead of Donnees, which is then read for an existing record.
  const uint32_t n = static_cast<uint32_t>(cle) == 0 ? 0 : ressources.NumeroDeIdent(static_cast<uint32_t>(cle));
  if (n == 0 || !ressources.ArticleExiste(n)) return false;
  // All genres of resource share this table, so an existing record is not enough: the key of a
  // class or a teacher would get this far and must fail on the genre.
  return ressources.Donnees(n)->Genre == TypeGenreRessource::Salle;
}

// The record number of an hourly cost from the key text that
// CoutHoraireDeValeur gives.
uint32_t NumeroCoutHoraire(TBaseXiKC& base, const std::string& cle) {
  // The text is read as a decimal key, then looked up to get the record number that a room stores.
  // std::stoul raises when the text does not start with a number.
  return base.XiCoutHoraire()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(cle)));
}

// The records of the sort by room group, kept for one call and freed with
// it, in insertion order; walked by group rank, then room rank, then
// insertion order.
struct TypeRangsPourTriSalles {
  uint32_t RangGroupeDeSalles;
  uint32_t RangSalle;
  // The order comes from comparing the pairs field by field. With a group of rank 12 and its rooms
  // of ranks 5 and 30, the pairs (12, 0), (12, 5) and (12, 30) put the group first and its rooms
  // after it. A room of rank 7 without group gives (0x7FFFFFFF, 7) and lands behind them.
  std::tuple<uint32_t, uint32_t> Rangs() const { return {RangGroupeDeSalles, RangSalle}; }
};
using TTableRangsPourTriSalles = TTableRangsPourTri<TypeRangsPourTriSalles>;

// The keys sorted along one index of the resource table (stable; ties by
// ascending record number; duplicates kept).
TKcSvcWTableauClesSalles TrierClesSalles(TIndexComparaison_& index, const TKcSvcWTableauClesSalles& cles) {
  // Sorting works on record numbers and the result is converted back to keys. The callers differ
  // just in the index they pass, which alone decides the order.
  const TCardinalDynArray numeros = NumerosDeTableauClesSalles(cles);
  return TableauClesSallesDeNumeros(index.TrierNumerosArticles(numeros, false));
}

}  // namespace

// Mind the argument order: this helper takes the maximum length before the "too long" message,
// while the helper used for codes and UIDs takes it last.
void VerifierNomSalle(const std::string& nom) {
  VerifierNonVideSansEspaceEtLongueurMax(nom, rs::SupSvcWSalles_RS_NomVide(), rs::SupSvcWSalles_RS_NomAvecEspaces(),
                                         kLongueurMaxNomRessource, rs::SupSvcWSalles_RS_NomTropLong_D());
}

void VerifierCodeSalle(const std::string& code) {
  VerifierSansEspaceEtLongueurMax(code, rs::SupSvcWSalles_RS_CodeAvecEspaces(), rs::SupSvcWSalles_RS_ACodeTropLong_D(),
                                  kLongueurMaxCodeRessource);
}

// An empty UID gets no message here, since a room may go without one. AccederSalleParIdentifiant,
// which cannot work with an empty text, refuses it separately.
void VerifierIdentifiantSalle(const std::string& identifiant) {
  VerifierSansEspaceEtLongueurMax(identifiant, rs::SupSvcWSalles_RS_IdentifiantAvecEspaces(),
                                  rs::SupSvcWSalles_RS_AIdentifiantTropLong_D(), kLongueurMaxIdentifiant);
}

// The base is looked up from the root each time an operation asks for it; the operations hold the
// reference for the length of one call and do not keep it.
TBaseXiKC& TSvcWSalles::Base() const { return BaseXiKCDeRacineSvcW(FBaseXiKC); }

// --- validity and kinds

bool TSvcWSalles::CleSalleEstValide(TKcSvcWCleSalle ASalle) {
  // With one key in the array the result holds one key or none, so a size of 1 means valid. An
  // unknown key gives false here, whereas the other operations raise on it.
  return ClesSallesValidesTableauDeSalles(TableauClesSallesDe(ASalle)).size() == 1;
}

TKcSvcWTableauClesSalles TSvcWSalles::ClesSallesValidesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  TBaseXiKC& base = Base();
  TKcSvcWTableauClesSalles r;
  // Order and duplicates of the caller's array are kept.
  for (TKcSvcWCleSalle c : ATableau)
    if (EstCleDeSalle(base, c)) r.push_back(c);
  return r;
}

// The exact complement of the method above: both use the same test, so a key of the array lands in
// one of the two results and not in both.
TKcSvcWTableauClesSalles TSvcWSalles::ClesSallesInvalidesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  TBaseXiKC& base = Base();
  TKcSvcWTableauClesSalles r;
  for (TKcSvcWCleSalle c : ATableau)
    if (!EstCleDeSalle(base, c)) r.push_back(c);
  return r;
}

// This question and the two after it ask whether the restricted one-element array still holds the
// key. They go through the key conversion, so an invalid key raises instead of answering false;
// CleSalleEstValide is the one to call for a doubtful key.
bool TSvcWSalles::SalleEstUnGroupeDeSalles(TKcSvcWCleSalle ASalle) {
  return !RestreindreTableauDeSallesAuxGroupesDeSalles(TableauClesSallesDe(ASalle)).empty();
}

bool TSvcWSalles::SalleEstDansUnGroupeDeSalles(TKcSvcWCleSalle ASalle) {
  return !RestreindreTableauDeSallesAuxSallesDansUnGroupeDeSalles(TableauClesSallesDe(ASalle)).empty();
}

bool TSvcWSalles::SalleEstUneSalleSimple(TKcSvcWCleSalle ASalle) {
  return !RestreindreTableauDeSallesAuxSallesSimples(TableauClesSallesDe(ASalle)).empty();
}

TKcSvcWTableauClesSalles TSvcWSalles::RestreindreTableauDeSallesAuxGroupesDeSalles(
    const TKcSvcWTableauClesSalles& ATableau) {
  TBaseXiKC& base = Base();
  // A group is recognised by its own NombreSalles, not by looking for member rooms. A group that
  // has no room yet is therefore still a group.
  return RestreindreSalles(ATableau, [&](uint32_t n) { return Ressource(base, n).NombreSalles > 1; });
}

TKcSvcWTableauClesSalles TSvcWSalles::RestreindreTableauDeSallesAuxSallesDansUnGroupeDeSalles(
    const TKcSvcWTableauClesSalles& ATableau) {
  TBaseXiKC& base = Base();
  TRequetesSalles requetes = RequetesSalles(base);
  // GetGroupeDeSalles answers 0 for a resource that is no room.
  return RestreindreSalles(ATableau, [&](uint32_t n) { return requetes.GetGroupeDeSalles(n) != 0; });
}

TKcSvcWTableauClesSalles TSvcWSalles::RestreindreTableauDeSallesAuxSallesSimples(
    const TKcSvcWTableauClesSalles& ATableau) {
  TBaseXiKC& base = Base();
  TRequetesSalles requetes = RequetesSalles(base);
  // Both conditions are needed: the first drops the groups, the second drops the rooms that belong
  // to one. The first reads a field already at hand and spares the group query when it fails.
  return RestreindreSalles(
      ATableau, [&](uint32_t n) { return Ressource(base, n).NombreSalles == 1 && requetes.GetGroupeDeSalles(n) == 0; });
}

// --- counts, lists, creation, deletion and access

uint32_t TSvcWSalles::NombreSalles() {
  TBaseXiKC& base = Base();
  uint32_t nombre = 0;
  // Groups are left out of the count but not out of ToutesLesSalles. With ten rooms of which two
  // have a NombreSalles of 5, this answers 8 while the list holds ten keys, so the count must not
  // be used as the size of the list.
  for (uint32_t n : Ressources(base).GetRessourcesDeGenre(TypeGenreRessource::Salle))
    if (Ressource(base, n).NombreSalles == 1) ++nombre;
  return nombre;
}

TKcSvcWTableauClesSalles TSvcWSalles::ToutesLesSalles() {
  TBaseXiKC& base = Base();
  return TableauClesSallesDeNumeros(Ressources(base).GetRessourcesDeGenre(TypeGenreRessource::Salle));
}

TKcSvcWCleSalle TSvcWSalles::CreerSalle(const std::string& ANom, const std::string& ACode) {
  // The texts are checked outside the try block, so their precise messages reach the caller.
  // Inside it they would be replaced by the general creation error.
  VerifierNomSalle(ANom);
  VerifierCodeSalle(ACode);
  TBaseXiKC& base = Base();
  try {
    Intf<IServiceSalle> service;
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceSalle");
    uint32_t numero = 0;
    // The service takes the code before the name, the reverse of this method's own parameters.
    // Both are strings, so a swap would compile. The new record number comes back in numero.
    service->Creer(ACode, ANom, 0, numero);
    const TKcSvcWCleSalle cle = CleSalleDeNumero(numero);
    // A key of 0 counts as a failed creation. The text of this exception, like that of the missing
    // service above, does not reach the caller: the catch block replaces both with the message
    // naming the room.
    if (static_cast<uint32_t>(cle) == 0) throw Exception("0");
    return cle;
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWSalles_RS_CreationImpossible_SS(), {ANom, ACode}));
  }
}

TKcSvcWCleSalle TSvcWSalles::CreerSalleAvecIdentifiant(const std::string& ANom, const std::string& ACode,
                                                       const std::string& AIdentifiant) {
  // The UID is checked before anything is created, so a badly formed one leaves no room behind. A
  // UID refused later, by the treatment itself, comes after the creation.
  VerifierIdentifiantSalle(AIdentifiant);
  const TKcSvcWCleSalle cle = CreerSalle(ANom, ACode);
  const uint32_t numero = NumeroDeCleSalle(cle);
  // The room stays when the UID is refused.
  if (!TR::ModifierIdentifiant(numero, AIdentifiant))
    RejeterOperation(Format(rs::SupSvcWSalles_RS_SalleCreationIdentifiantImpossible_SSS(), {AIdentifiant, ANom, ACode}));
  return cle;
}

void TSvcWSalles::SupprimerSalle(TKcSvcWCleSalle ASalle) { SupprimerTableauDeSalles(TableauClesSallesDe(ASalle)); }

void TSvcWSalles::SupprimerTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  TypeChaineComposee refus = TypeChaineComposee::Create(rs::SupSvcWSalles_RS_UneSalleNonSupprimable(),
                                                        rs::SupSvcWSalles_RS_DeuxSallesNonSupprimables(),
                                                        rs::SupSvcWSalles_RS_TroisSallesNonSupprimables());
  // All keys are converted before the deletion starts, so one bad key stops the call with no room
  // deleted.
  const TCardinalDynArray numeros = NumerosDeTableauClesSalles(ATableau);
  // The treatment answers the numbers it could not delete. They are converted back to keys because
  // the caller knows rooms by key and not by record number.
  for (uint32_t n : TR::SupprimerTableauRessources(numeros))
    refus.AjouterFragment(std::to_string(static_cast<uint32_t>(CleSalleDeNumero(n))));
  // Raises if at least one key was added, and otherwise does nothing. The deletion has already run
  // by then, so an error here does not mean that the other rooms of the array are still there.
  refus.DeclencherExceptionSiNecessaire();
}

TKcSvcWCleSalle TSvcWSalles::AccederSalleParNomEtCode(const std::string& ANom, const std::string& ACode) {
  VerifierNomSalle(ANom);
  VerifierCodeSalle(ACode);
  TBaseXiKC& base = Base();
  // This record serves as a search key and is not stored. It starts zeroed, and the three fields
  // set below are the ones that the genre, code and name index compares.
  TypeRessource cle{};
  cle.Genre = TypeGenreRessource::Salle;
  cle.Code = ACode;
  cle.Nom = ANom;
  const uint32_t n = Ressources(base).FIndexGenreCodeNom->ChercherNumero(cle, 0);
  // A search without result raises a plain exception with its own message, and not through
  // RejeterOperation as a refused change does.
  if (n == 0) throw Exception(Format(rs::SupSvcWSalles_RS_Introuvable_SS(), {ANom, ACode}));
  return CleSalleDeNumero(n);
}

TKcSvcWCleSalle TSvcWSalles::AccederSalleParIdentifiant(const std::string& AIdentifiant) {
  VerifierIdentifiantSalle(AIdentifiant);
  // An empty text would match on the absence of a UID instead of on a UID, so it is turned away
  // before the search.
  if (AIdentifiant.empty()) RejeterOperation(rs::SupSvcWSalles_RS_AccesIdentifiantVide());
  TBaseXiKC& base = Base();
  TypeRessource cle{};
  // The genre is part of the search key, so a class or a teacher carrying the same UID is not
  // taken for the room.
  cle.Genre = TypeGenreRessource::Salle;
  cle.Identifiant = AIdentifiant;
  const uint32_t n = Ressources(base).FIndexGenreIdentifiant->ChercherNumero(cle, 0);
  if (n == 0) throw Exception(Format(rs::SupSvcWSalles_RS_IdentifiantIntrouvable_S(), {AIdentifiant}));
  return CleSalleDeNumero(n);
}

// --- properties

std::string TSvcWSalles::NomSalle(TKcSvcWCleSalle ASalle) { return NomsTableauDeSalles(TableauClesSallesDe(ASalle))[0]; }

void TSvcWSalles::ModifierNomSalle(TKcSvcWCleSalle ASalle, const std::string& ANom) {
  // The other property setters keep this order too: key first, then the new value, then the
  // comparison with the stored value, then the change. A bad key is thus reported before a bad
  // name, and nothing is written until both have passed.
  const uint32_t n = NumeroDeCleSalle(ASalle);
  VerifierNomSalle(ANom);
  // Setting the name already in place succeeds without calling the treatment, so it cannot be
  // refused.
  if (Ressource(Base(), n).Nom == ANom) return;
  if (!TR::ModifierNom(n, ANom)) RejeterOperation(AvecCle(rs::SupSvcWSalles_RS_EchecModificationNom_D(), ASalle));
}

TKcSvcWTableauChaines TSvcWSalles::NomsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  // The text is copied into a string of its own, so the answer does not depend on the record after
  // the call.
  return LireSalles<std::string>(Base(), ATableau, [](const TypeRessource& r) { return std::string(r.Nom); });
}

std::string TSvcWSalles::LibelleLongSalle(TKcSvcWCleSalle ASalle) {
  return LibellesLongsTableauDeSalles(TableauClesSallesDe(ASalle))[0];
}

void TSvcWSalles::ModifierLibelleLongSalle(TKcSvcWCleSalle ASalle, const std::string& ALibelleLong) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  // The long label has no named check function, as this is the one place that needs it. There is
  // no message for an empty label: passing one clears it.
  VerifierSansEspaceEtLongueurMax(ALibelleLong, rs::SupSvcWSalles_RS_LibelleLongAvecEspaces(),
                                  rs::SupSvcWSalles_RS_LibelleLongTropLong_D(), kLongueurMaxLibelleLongRessource);
  if (Ressource(Base(), n).LibelleLong == ALibelleLong) return;
  if (!TR::ModifierLibelleLong(n, ALibelleLong))
    RejeterOperation(AvecCle(rs::SupSvcWSalles_RS_EchecModificationLibelleLong_D(), ASalle));
}

TKcSvcWTableauChaines TSvcWSalles::LibellesLongsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  return LireSalles<std::string>(Base(), ATableau, [](const TypeRessource& r) { return std::string(r.LibelleLong); });
}

std::string TSvcWSalles::CodeSalle(TKcSvcWCleSalle ASalle) { return CodesTableauDeSalles(TableauClesSallesDe(ASalle))[0]; }

// Because of the comparison without case, changing "b12" to "B12" succeeds but writes nothing, and
// the room keeps "b12". Names and UIDs are compared exactly.
void TSvcWSalles::ModifierCodeSalle(TKcSvcWCleSalle ASalle, const std::string& ACode) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  VerifierCodeSalle(ACode);
  // Codes that differ only by case are the same code.
  if (ComparerChaines(std::string(Ressource(Base(), n).Code), ACode, NORM_IGNORECASE) == 0) return;
  if (!TR::ModifierCode(n, ACode)) RejeterOperation(AvecCle(rs::SupSvcWSalles_RS_EchecModificationCode_D(), ASalle));
}

TKcSvcWTableauChaines TSvcWSalles::CodesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  return LireSalles<std::string>(Base(), ATableau, [](const TypeRessource& r) { return std::string(r.Code); });
}

std::string TSvcWSalles::IdentifiantSalle(TKcSvcWCleSalle ASalle) {
  return IdentifiantsTableauDeSalles(TableauClesSallesDe(ASalle))[0];
}

void TSvcWSalles::ModifierIdentifiantSalle(TKcSvcWCleSalle ASalle, const std::string& AIdentifiant) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  VerifierIdentifiantSalle(AIdentifiant);
  // An exact comparison: a UID that changes by case alone is sent to the treatment, unlike a code.
  if (Ressource(Base(), n).Identifiant == AIdentifiant) return;
  if (!TR::ModifierIdentifiant(n, AIdentifiant))
    RejeterOperation(AvecCle(rs::SupSvcWSalles_RS_EchecModificationIdentifiant_D(), ASalle));
}

TKcSvcWTableauChaines TSvcWSalles::IdentifiantsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  return LireSalles<std::string>(Base(), ATableau, [](const TypeRessource& r) { return std::string(r.Identifiant); });
}

uint32_t TSvcWSalles::CapaciteSalle(TKcSvcWCleSalle ASalle) {
  return CapacitesTableauDeSalles(TableauClesSallesDe(ASalle))[0];
}

void TSvcWSalles::ModifierCapaciteSalle(TKcSvcWCleSalle ASalle, uint32_t ACapacite) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  // The bound is tested on the unsigned value, before the conversion to int32_t below.
  if (ACapacite > kCapaciteMax) throw Exception(rs::SupSvcWSalles_RS_EffectifTropGrand());
  // Both sides are widened to 64 bits so that a signed and an unsigned number compare by value. In
  // 32 bits, a stored -1 would equal a given 4294967295.
  if (static_cast<int64_t>(Ressource(Base(), n).EffectifSaisi) == static_cast<int64_t>(ACapacite)) return;
  if (!TR::ModifierEffectifSaisi(n, static_cast<int32_t>(ACapacite)))
    RejeterOperation(AvecCle(rs::SupSvcWSalles_RS_EchecModificationCapacite_D(), ASalle));
}

TKcSvcWTableauEntiersNS TSvcWSalles::CapacitesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  return LireSalles<uint32_t>(Base(), ATableau,
                              [](const TypeRessource& r) { return static_cast<uint32_t>(r.EffectifSaisi); });
}

uint32_t TSvcWSalles::NombreSallesMaxSalle(TKcSvcWCleSalle ASalle) {
  return NombreSallesMaxTableauDeSalles(TableauClesSallesDe(ASalle))[0];
}

void TSvcWSalles::ModifierNombreSallesMaxSalle(TKcSvcWCleSalle ASalle, uint32_t ANombreMaxSalles) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  // The same 64-bit comparison as for the capacity. It matters more here, where no upper bound has
  // been applied to the caller's number.
  if (static_cast<int64_t>(Ressource(Base(), n).NombreSalles) == static_cast<int64_t>(ANombreMaxSalles)) return;
  // Above 2147483647 the service gets a negative number, which it refuses.
  if (!TR::ModifierNombreSalles(n, static_cast<int32_t>(ANombreMaxSalles)))
    RejeterOperation(AvecCle(rs::SupSvcWSalles_RS_EchecModificationNombreSallesMax_D(), ASalle));
}

TKcSvcWTableauEntiersNS TSvcWSalles::NombreSallesMaxTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  return LireSalles<uint32_t>(Base(), ATableau,
                              [](const TypeRessource& r) { return static_cast<uint32_t>(r.NombreSalles); });
}

std::string TSvcWSalles::ProprietaireSalle(TKcSvcWCleSalle ASalle) {
  return ProprietairesTableauDeSalles(TableauClesSallesDe(ASalle))[0];
}

void TSvcWSalles::ModifierProprietaireSalle(TKcSvcWCleSalle ASalle, const std::string& ANomProprietaire,
                                            const std::string& APrenomProprietaire) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  // The right is tested before the user is looked up, so a caller who does not administer the
  // server gets the same refusal whatever owner names are given.
  if (!UtilisateurAdministreServeurCourant())
    RejeterOperation(rs::SupSvcWSalles_RS_EchecModificationProprietaireNonAdmin());
  // The room stores the number of a user copy, so the name and first name are turned into that
  // number before the comparison and the change.
  const uint32_t copie = NumeroCopieUtilisateurDeNomEtPrenom(ANomProprietaire, APrenomProprietaire);
  if (Ressource(Base(), n).Proprietaire == copie) return;
  if (!TR::ModifierProprio(n, copie))
    RejeterOperation(AvecCle(rs::SupSvcWSalles_RS_EchecModificationProprietaire_D(), ASalle));
}

TKcSvcWTableauChaines TSvcWSalles::ProprietairesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  return LireSalles<std::string>(Base(), ATableau, [](const TypeRessource& r) {
    // An owner number of 0 means that the room has no owner. It gives an empty text, so the answer
    // still has one entry per room.
    return r.Proprietaire == 0 ? std::string() : NomEtPrenomCopieUtilisateur(r.Proprietaire);
  });
}

double TSvcWSalles::CoutHoraireSalle(TKcSvcWCleSalle ASalle) {
  return CoutsHorairesTableauDeSalles(TableauClesSallesDe(ASalle))[0];
}

void TSvcWSalles::ModifierCoutHoraireSalle(TKcSvcWCleSalle ASalle, double ACoutHoraire) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  TBaseXiKC& base = Base();
  // A room holds a reference to an hourly cost record, not the amount. The amount gives the text
  // of a cost key, the key gives a record number, and that number is what is compared and stored.
  const uint32_t cout = NumeroCoutHoraire(base, CoutHoraireDeValeur(ACoutHoraire));
  if (Ressource(base, n).CoutHoraire == cout) return;
  // Three failures end in the same refusal: no service, an error reported by the service, and an
  // exception. The flag starts at false so that a missing service counts as a failure without a
  // branch of its own.
  bool fait = false;
  try {
    Intf<IServiceSalle> service;
    if (GetServiceDeBase(&base, service)) fait = traitements::SansErreur(service->ModifierCoutHoraire(n, cout));
  } catch (...) {
    fait = false;
  }
  if (!fait) RejeterOperation(AvecCle(rs::SupSvcWSalles_RS_EchecModificationCoutHoraireSalle_D(), ASalle));
}

TKcSvcWTableauDecimaux TSvcWSalles::CoutsHorairesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  TBaseXiKC& base = Base();
  // The room record holds the number of the cost and not its amount, so the values come from the
  // room queries by record number. This is why LireSalles, which hands over the record alone, is
  // not used.
  TRequetesSalles requetes = RequetesSalles(base);
  const TCardinalDynArray numeros = NumerosDeTableauClesSalles(ATableau);
  TKcSvcWTableauDecimaux r;
  r.reserve(numeros.size());
  for (uint32_t n : numeros) r.push_back(requetes.GetValeurCoutHoraire(n));
  return r;
}

// --- sorts

TKcSvcWTableauClesSalles TSvcWSalles::TrierTableauDeSallesParCle(const TKcSvcWTableauClesSalles& ATableau) {
  // Follows the index of the keys themselves, so the result is in key order whatever the names
  // are.
  return TrierClesSalles(*Ressources(Base()).IndexIdent(), ATableau);
}

TKcSvcWTableauClesSalles TSvcWSalles::TrierTableauDeSallesParNomEtCode(const TKcSvcWTableauClesSalles& ATableau) {
  // This index puts the name before the code. The search in AccederSalleParNomEtCode uses another
  // one, with the code before the name.
  return TrierClesSalles(*Ressources(Base()).FIndexGenreNomCode, ATableau);
}

TKcSvcWTableauClesSalles TSvcWSalles::TrierTableauDeSallesParIdentifiant(const TKcSvcWTableauClesSalles& ATableau) {
  return TrierClesSalles(*Ressources(Base()).FIndexIdentifiant, ATableau);
}

TKcSvcWTableauClesSalles TSvcWSalles::TrierTableauDeSallesParGroupeDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  TBaseXiKC& base = Base();
  // Ranks are positions in this index, the one TrierTableauDeSallesParNomEtCode sorts by. Groups
  // therefore follow one another by name and code, and so do the rooms within a group.
  TIndexComparaison_& index = *Ressources(base).FIndexGenreNomCode;
  TRequetesSalles requetes = RequetesSalles(base);
  // Owned by this call: freed on return and when anything raises.
  TTableRangsPourTriSalles table;
  const TCardinalDynArray numeros = NumerosDeTableauClesSalles(ATableau);
  for (uint32_t n : numeros) {
    const uint32_t rang = static_cast<uint32_t>(index.RangDuNumero(n));
    if (Ressource(base, n).NombreSalles == 1) {
      // The pair starts with the rank of the room's group, even when that group is not in the
      // caller's array. Rooms of one group thus stay together, and nothing is added to the result
      // for the absent group.
      const uint32_t groupe = requetes.GetGroupeDeSalles(n);
      table.Ajouter({groupe ? static_cast<uint32_t>(index.RangDuNumero(groupe)) : kRangSansGroupe, rang});
    } else {
      // A group uses its own rank as the group rank and 0 as the room rank, which places it ahead
      // of its rooms. The 0 also marks the entry as a group for the loop that reads the table
      // back.
      table.Ajouter({rang, 0});
    }
  }
  // The table holds ranks and no record numbers, so the numbers are found again through the same
  // index. A room is read from RangSalle, and a group, whose RangSalle is 0, from
  // RangGroupeDeSalles. The entry (12, 5) gives back the room at rank 5, and (12, 0) the group at
  // rank 12.
  TCardinalDynArray tries;
  tries.reserve(numeros.size());
  for (const TypeRangsPourTriSalles& r : table.DansLOrdreDeLIndex())
    tries.push_back(index.NumeroAuRang(static_cast<int32_t>(r.RangSalle != 0 ? r.RangSalle : r.RangGroupeDeSalles)));
  return TableauClesSallesDeNumeros(tries);
}

// --- costs and durations

double TSvcWSalles::CoutSalle(TKcSvcWCleSalle ASalle, const TKcSvcWTableauSemaines& ADomaine, bool AAvecCoursNonPlace,
                              bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  // The weeks and the three flags are passed on unchanged; the flags share one type, so their
  // order has to match the array form.
  return CoutsTableauDeSalles(TableauClesSallesDe(ASalle), ADomaine, AAvecCoursNonPlace, AAvecCoursNonPlacable,
                              AAvecJoursFerie)[0];
}
TKcSvcWTableauDecimaux TSvcWSalles::CoutsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau,
                                                         const TKcSvcWTableauSemaines& ADomaine,
                                                         bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable,
                                                         bool AAvecJoursFerie) {
  TRequetesRessourcesCours& requetes = *Base().RequetesRessourcesCours();
  return ValeursSurSemaines<double>(
      NumerosDeTableauClesSalles(ATableau), ADomaine, [&](uint32_t n, const TypeDomaine& semaines) {
        // The query reports through this variable whether the cost is an estimate. The answer has
        // no place for it, so it is dropped and the caller receives the amount alone.
        bool estime = false;
        return requetes.GetCoutSalle(n, semaines, AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie, estime);
      });
}

TKcSvcWDuree TSvcWSalles::DureeCoursSalle(TKcSvcWCleSalle ASalle, const TKcSvcWTableauSemaines& ADomaine,
                                          bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable, bool AAvecJoursFerie) {
  return DureesCoursTableauDeSalles(TableauClesSallesDe(ASalle), ADomaine, AAvecCoursNonPlace, AAvecCoursNonPlacable,
                                    AAvecJoursFerie)[0];
}
TKcSvcWTableauDurees TSvcWSalles::DureesCoursTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau,
                                                             const TKcSvcWTableauSemaines& ADomaine,
                                                             bool AAvecCoursNonPlace, bool AAvecCoursNonPlacable,
                                                             bool AAvecJoursFerie) {
  // The three flags are folded into one set of options before the loop, as they are the same for
  // all the rooms of the call.
  const TypeOptionsOccupation options = OptionsOccupation(AAvecCoursNonPlace, AAvecCoursNonPlacable, AAvecJoursFerie);
  return ValeursSurSemaines<TKcSvcWDuree>(
      NumerosDeTableauClesSalles(ATableau), ADomaine,
      [&](uint32_t n, const TypeDomaine& semaines) { return DureeCoursDeRessource(n, semaines, options); });
}

TKcSvcWDuree TSvcWSalles::DureeDisponibleSalle(TKcSvcWCleSalle ASalle, const TKcSvcWTableauSemaines& ADomaine,
                                               bool AAvecJoursFerie) {
  return DureesDisponiblesTableauDeSalles(TableauClesSallesDe(ASalle), ADomaine, AAvecJoursFerie)[0];
}
TKcSvcWTableauDurees TSvcWSalles::DureesDisponiblesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau,
                                                                   const TKcSvcWTableauSemaines& ADomaine,
                                                                   bool AAvecJoursFerie) {
  TBaseXiKC& base = Base();
  // The helper runs the function for the record numbers over the weeks of the caller's array.
  // Available time depends on the holidays alone, so no course options are built.
  return ValeursSurSemaines<TKcSvcWDuree>(NumerosDeTableauClesSalles(ATableau), ADomaine,
                                          [&](uint32_t n, const TypeDomaine& semaines) {
                                            return DureeDisponibleDeRessource(&base, n, semaines, AAvecJoursFerie);
                                          });
}

// --- room groups

namespace {

// Raises, plain, "La salle de clé $1 n'est pas un groupe de salles." for
// a room that is no group.
void ExigerGroupeDeSalles(TBaseXiKC& base, uint32_t groupe, TKcSvcWCleSalle cle) {
  // The test reads the room count that the record carries, so a group passes even when it has no
  // member.
  if (Ressource(base, groupe).NombreSalles != 1) return;
  std::string message = rs::SupSvcWSalles_RS_PasUnGroupeDeSalles_D();
  // The marker is replaced by hand, at its first occurrence. A message without the marker is
  // raised as it stands.
  const size_t position = message.find("$1");
  if (position != std::string::npos)
    message.replace(position, 2, std::to_string(static_cast<uint32_t>(cle)));
  throw Exception(message);
}

}  // namespace

TKcSvcWCleSalle TSvcWSalles::GroupeDeSallesSalle(TKcSvcWCleSalle ASalle) {
  return GroupesDeSallesTableauDeSalles(TableauClesSallesDe(ASalle))[0];
}

TKcSvcWTableauClesSalles TSvcWSalles::GroupesDeSallesTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau) {
  TypeChaineComposee sansGroupe = TypeChaineComposee::Create(rs::SupSvcWSalles_RS_UneSalleSansGroupe(),
                                                             rs::SupSvcWSalles_RS_DeuxSallesSansGroupe(),
                                                             rs::SupSvcWSalles_RS_TroisSallesSansGroupe());
  // All keys are converted before the first query. Position i in numeros therefore matches
  // position i in ATableau, which lets the error name the caller's own key.
  const TCardinalDynArray numeros = NumerosDeTableauClesSalles(ATableau);
  TRequetesSalles requetes = RequetesSalles(Base());
  TCardinalDynArray groupes;
  for (size_t i = 0; i < numeros.size(); ++i) {
    const uint32_t groupe = requetes.GetGroupeDeSalles(numeros[i]);
    if (groupe != 0)
      groupes.push_back(groupe);
    else
      sansGroupe.AjouterFragment(std::to_string(static_cast<uint32_t>(ATableau[i])));
  }
  // The rooms without group have been gathered first, so one error names them all. The call is all
  // or nothing: if one room out of five has no group, the four groups found are not returned.
  sansGroupe.DeclencherExceptionSiNecessaire();
  // On success the result has one group per room, in the caller's order. Two rooms of the same
  // group give that group's key twice.
  return TableauClesSallesDeNumeros(groupes);
}

TKcSvcWTableauClesSalles TSvcWSalles::SallesGroupeDeSalles(TKcSvcWCleSalle AGroupeDeSalles) {
  const uint32_t groupe = NumeroDeCleSalle(AGroupeDeSalles);
  TBaseXiKC& base = Base();
  // The test comes before the query so that a plain room raises a clear error instead of answering
  // an empty list, which is reserved for a group without rooms.
  ExigerGroupeDeSalles(base, groupe, AGroupeDeSalles);
  return TableauClesSallesDeNumeros(RequetesSalles(base).GetSallesDuGroupe(groupe));
}

void TSvcWSalles::AjouterSalleAuGroupeDeSalles(TKcSvcWCleSalle ASalle, TKcSvcWCleSalle AGroupeDeSalles) {
  const uint32_t salle = NumeroDeCleSalle(ASalle);
  const uint32_t groupe = NumeroDeCleSalle(AGroupeDeSalles);
  TBaseXiKC& base = Base();
  ExigerGroupeDeSalles(base, groupe, AGroupeDeSalles);
  // A room already in this group is a success with nothing to do. A room that is in another group
  // goes on to the treatment with the new group.
  if (RequetesSalles(base).GetGroupeDeSalles(salle) == groupe) return;
  // The treatment works on an array of rooms, so the single room is wrapped in one.
  const uint32_t salles[] = {salle};
  if (!TR::ModifierGroupeDeSalleDuTableau(salles, groupe))
    RejeterOperation(Format(rs::SupSvcWSalles_RS_EchecAjoutSalleAGroupeDeSalles_DD(),
                            {static_cast<uint32_t>(ASalle), static_cast<uint32_t>(AGroupeDeSalles)}));
}

void TSvcWSalles::EnleverSalleDuGroupeDeSalles(TKcSvcWCleSalle ASalle, TKcSvcWCleSalle AGroupeDeSalles) {
  const uint32_t salle = NumeroDeCleSalle(ASalle);
  const uint32_t groupe = NumeroDeCleSalle(AGroupeDeSalles);
  TBaseXiKC& base = Base();
  ExigerGroupeDeSalles(base, groupe, AGroupeDeSalles);
  // Whether the room belongs to the group is the service's to judge.
  try {
    Intf<IServiceRessource> service;
    // Raised inside the try block on purpose of form: the catch turns it into the same refusal as
    // an error of the service, with both keys in the message.
    if (!GetServiceDeBase(&base, service)) throw Exception("IServiceRessource");
    // The group comes first and the room second. Both are plain record numbers, so a swap would
    // compile.
    service->SupprimerRelationsEntreLesRessources(groupe, salle);
  } catch (...) {
    RejeterOperation(Format(rs::SupSvcWSalles_RS_EchecRetraitSalleDeGroupeDeSalles_DD(),
                            {static_cast<uint32_t>(ASalle), static_cast<uint32_t>(AGroupeDeSalles)}));
  }
}

// --- courses

TKcSvcWTableauClesCours TSvcWSalles::CoursSalle(TKcSvcWCleSalle ASalle) {
  // The key is converted before the base is asked for, so an invalid room is reported first.
  const uint32_t n = NumeroDeCleSalle(ASalle);
  return TableauClesCoursDeNumeros(Base().RequetesCours()->GetCoursDeRessource(n));
}

TKcSvcWTableauClesCours TSvcWSalles::CoursSalleEntre2Dates(TKcSvcWCleSalle ASalle, TDateSoap ADate1, TDateSoap ADate2) {
  // A date left out by the caller is replaced below by a default TDateTime, so both bounds passed
  // to the search have a value.
  const uint32_t n = NumeroDeCleSalle(ASalle);
  // Courses come in ascending number, a course once for each relation: once each.
  TKcSvcWTableauClesCours cles = TableauClesCoursDeRessourceEntre2Dates(n, ADate1.Valeur.value_or(TDateTime()),
                                                                        ADate2.Valeur.value_or(TDateTime()));
  // std::unique drops equal neighbours and nothing else, so it depends on the ascending order of
  // the courses. Keys 12, 12, 15 become 12, 15; in the order 12, 15, 12 the second 12 would stay.
  cles.erase(std::unique(cles.begin(), cles.end()), cles.end());
  return cles;
}

TKcSvcWTableauClesSalles TSvcWSalles::SallesCours(TKcSvcWCleCours ACours) {
  // A course is linked to resources of several genres; the set passed here holds the room genre
  // alone, so the others are filtered out.
  return TableauClesSallesDeNumeros(RessourcesDuCoursDeGenre(ACours, TypeEnsembleGenresRessource{TypeGenreRessource::Salle}));
}

uint32_t TSvcWSalles::NombreOccurencesSalleDansLeCours(TKcSvcWCleSalle ASalle, TKcSvcWCleCours ACours) {
  return NombresOccurencesTableauDeSallesDansLeCours(TableauClesSallesDe(ASalle), ACours)[0];
}

TKcSvcWTableauEntiersNS TSvcWSalles::NombresOccurencesTableauDeSallesDansLeCours(
    const TKcSvcWTableauClesSalles& ATableau, TKcSvcWCleCours ACours) {
  // The number of occurrences is the number of relations between the course and the room. A room
  // that is not in the course counts 0 and does not raise.
  TXiRelationCours& relations = *Base().XiRelationCours();
  TKcSvcWTableauEntiersNS r;
  r.reserve(ATableau.size());
  // The course key is converted with the first room: an empty array answers
  // an empty array whatever the key.
  for (uint32_t n : NumerosDeTableauClesSalles(ATableau))
    r.push_back(static_cast<uint32_t>(relations.NombreRelationsRessourceCours(NumeroDeCleCours(ACours), n)));
  return r;
}

namespace {

// The rank of a room in a course: 1 for a simple room, the one given for a group.
uint32_t RangDeSalle(TBaseXiKC& base, uint32_t salle, uint32_t rang) {
  // A rank given for a plain room is ignored: a caller who passes 3 gets rank 1. For a group, the
  // rank picks one of its occurrences in the course.
  return Ressource(base, salle).NombreSalles == 1 ? 1 : rang;
}

}  // namespace

TKcSvcWTableauSemaines TSvcWSalles::DomaineSalleDansLeCours(TKcSvcWCleSalle ASalle, uint32_t ARang,
                                                            TKcSvcWCleCours ACours) {
  const uint32_t n = NumeroDeCleSalle(ASalle);
  // The rank is settled by RangDeSalle first, so reading and changing the weeks treat a given rank
  // alike.
  return DomaineRessourceDansLeCours(n, ACours, RangDeSalle(Base(), n, ARang));
}

void TSvcWSalles::ModifierDomaineSalleDansLeCours(TKcSvcWCleSalle ASalle, uint32_t ARang, TKcSvcWCleCours ACours,
                                                  const TKcSvcWTableauSemaines& ADomaine) {
  // The two keys and the weeks are all converted before anything is written, so bad input leaves
  // the course as it was.
  const uint32_t salle = NumeroDeCleSalle(ASalle);
  const uint32_t cours = NumeroDeCleCours(ACours);
  const TypeDomaine semaines = DomaineDeTableauSemaines(ADomaine);
  TBaseXiKC& base = Base();
  const uint32_t rang = RangDeSalle(base, salle, ARang);
  TXiRelationCours& relations = *base.XiRelationCours();
  // GetRelation takes a signed rank. A rank such as 3000000000 would turn negative in the
  // conversion, so it is treated as having no relation and falls to the rank checks below.
  const uint32_t relation =
      rang <= static_cast<uint32_t>(INT32_MAX) ? relations.GetRelation(cours, salle, static_cast<int32_t>(rang)) : 0;
  // The error messages name the caller's keys, not the record numbers used for the work.
  const auto cleSalle = static_cast<uint32_t>(ASalle);
  const auto cleCours = static_cast<uint32_t>(ACours);
  // Starts at true so that the case with nothing to do ends as a success; the two treatments below
  // overwrite it with their own result.
  bool modifie = true;
  if (relation != 0) {
    // The relation exists, so its weeks are replaced. Empty weeks are passed on as well, unlike in
    // the branch that creates a relation.
    modifie = TraitementsKC_Cours::ModifierRelationCours(relation, semaines);
  } else {
    // Ranks are handed out without gaps, so a new relation may take just the next one. For a group
    // already twice in the course, suivant is 3: rank 3 creates a third occurrence, and rank 5
    // raises an error that names 3.
    const uint32_t suivant = static_cast<uint32_t>(relations.NombreRelationsRessourceCours(cours, salle)) + 1;
    if (rang == suivant) {
      // Empty weeks for a room that is not there: nothing to do.
      if (!semaines.EstVide()) modifie = TraitementsKC_Cours::CreerRelationCoursEtAcceder(salle, cours, semaines) != 0;
    } else if (suivant == 1) {
      // The room is not in the course yet, so the first rank is the one it could take; a message
      // of its own says so.
      throw Exception(Format(rs::SupSvcWSalles_RS_RangDoitEtreUn_DD(), {cleSalle, cleCours}));
    } else {
      // The room is already there and the rank skips ahead, so the message also gives the next
      // rank that would be accepted.
      throw Exception(Format(rs::SupSvcWSalles_RS_RangIncorrect_DDD(), {cleSalle, cleCours, suivant}));
    }
  }
  // A refusal of the course service is reported, not passed over.
  if (!modifie) RejeterOperation(Format(rs::SupSvcWSalles_RS_EchecModificationDomaine_DD(), {cleSalle, cleCours}));
}

// --- iCalendar timetables

TKcSvcWTableauChaines TSvcWSalles::IcalEmploiDuTempsTableauDeSalles(const TKcSvcWTableauClesSalles& ATableau, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteAutresSalles) {
  // Keys are checked before the options are built, so an invalid room raises before any timetable
  // is produced.
  const TCardinalDynArray numeros = NumerosDeTableauClesSalles(ATableau);
  // The seven text formats are matched by position: subject, teachers, groupings, promotions, TD,
  // options, other rooms. They share one type, so a change of order here would compile and apply
  // formats to the wrong texts.
  TOptionsEmploisDuTempsICal options = OptionsEmploisDuTempsICal(
      AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites,
      {AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTextePromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteAutresSalles});
  return EmploisDuTempsICalDeRessources(&Base(), numeros, ADomaine, options);
}

std::string TSvcWSalles::IcalEmploiDuTempsSalle(TKcSvcWCleSalle ASalle, const TKcSvcWTableauSemaines& ADomaine, bool AAvecFuseauHoraire, bool AAvecDateSeances, bool AAvecType, bool AAvecPonderation, bool AAvecMemo, bool AAvecEffectif, bool AAvecSites, TKcSvcWFormatTexteICAL AFormatTexteMatiere, TKcSvcWFormatTexteICAL AFormatTexteEnseignants, TKcSvcWFormatTexteICAL AFormatTexteRegroupements, TKcSvcWFormatTexteICAL AFormatTextePromotions, TKcSvcWFormatTexteICAL AFormatTexteTD, TKcSvcWFormatTexteICAL AFormatTexteOptions, TKcSvcWFormatTexteICAL AFormatTexteAutresSalles) {
  // The array form does the work for a one-element array, and the helper takes the single
  // timetable out of the result.
  return PremierEmploiDuTempsICal(IcalEmploiDuTempsTableauDeSalles(TKcSvcWTableauClesSalles{ASalle}, ADomaine, AAvecFuseauHoraire, AAvecDateSeances, AAvecType, AAvecPonderation, AAvecMemo, AAvecEffectif, AAvecSites, AFormatTexteMatiere, AFormatTexteEnseignants, AFormatTexteRegroupements, AFormatTextePromotions, AFormatTexteTD, AFormatTexteOptions, AFormatTexteAutresSalles));
}

}  // namespace kc
