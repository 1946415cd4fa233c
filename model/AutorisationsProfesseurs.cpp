/*
 * Packs teachers' rights into fixed-size byte records and back, sets up the table of named
 * authorisations, and finds user copies by several keys. The bytes come from walking the described
 * members of the rights structures, so those descriptions are the format. A record in the older
 * form goes through Lire, then Convert, to become a current one. In the authorisation table,
 * OrigineCreation decides both whether a record enters the origin index and whether it may be
 * changed or deleted. The user copy searches fill only the indexed fields of a key record and hand
 * it to the matching index; they give 0 when there is nothing to search for.
 */
#include "model/AutorisationsProfesseurs.h"

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <type_traits>

#include "app/langue/ChainesRessources.h"
#include "app/parametres/ParametresConnexion.h"
#include "core/crypto/LoginChiffre.h"
#include "core/text/Format.h"

namespace kc {

void DeclarerReferencementModifiant(TXiClientServeur_& table, const std::string& champNumero,
                                    const std::string& champGenre, bool nullAutorise) {
  // The genre field goes before the number field here, the reverse of this function's own
  // parameters. Both are strings, so a swap would still compile.
  table.DeclarerReferencementParGenre(InfoType<TypeGenreModifiant>(), false, nullAutorise, champGenre, champNumero);
}

namespace {

// Names come in the order of the BOOST_DESCRIBE_ENUM list, which matches the numeric values:
// pesd_Jour is at index 0 and pesd_Semaine at 1. Reordering one without the other would break
// lookups by value.
template <class E>
std::vector<std::string> NomsValeurs() {
  std::vector<std::string> r;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) { r.emplace_back(d.name); });
  return r;
}

// Field by field, in declaration order: Boolean one byte, Cardinal four
// bytes little-endian, sub-records in place.
template <class S>
void EcrireChamps(const S& s, uint8_t*& p) {
  // The walk follows the BOOST_DESCRIBE_STRUCT list, so a member left out of it is not stored, and
  // moving one there changes the layout of stored records. The pointer is taken by reference, so
  // nested calls advance the same position.
  boost::mp11::mp_for_each<boost::describe::describe_members<S, boost::describe::mod_public>>([&](auto d) {
    using M = std::remove_cvref_t<decltype(s.*d.pointer)>;
    if constexpr (std::is_same_v<M, bool>) {
      *p++ = s.*d.pointer ? 1 : 0;
    } else if constexpr (std::is_same_v<M, uint32_t>) {
      uint32_t v = s.*d.pointer;
      // Lowest byte first whatever the machine's own order: 258 gives 2, 1, 0, 0.
      for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
    } else {
      EcrireChamps(s.*d.pointer, p);
    }
  });
}

// Mirror of EcrireChamps, and it must keep the same branches and widths. It has no end check of
// its own; DepuisOctets checks the length beforehand.
template <class S>
void LireChamps(S& s, const uint8_t*& p) {
  boost::mp11::mp_for_each<boost::describe::describe_members<S, boost::describe::mod_public>>([&](auto d) {
    using M = std::remove_cvref_t<decltype(s.*d.pointer)>;
    if constexpr (std::is_same_v<M, bool>) {
      // Any nonzero byte reads as true, and is written back as 1, so a stored 2 does not survive a
      // round trip.
      s.*d.pointer = *p++ != 0;
    } else if constexpr (std::is_same_v<M, uint32_t>) {
      uint32_t v = 0;
      // The cast to 32 bits comes before the shift, so a high byte of 128 or more does not
      // overflow a signed int.
      for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(*p++) << (8 * i);
      s.*d.pointer = v;
    } else {
      LireChamps(s.*d.pointer, p);
    }
  });
}

// kTailleOctets must equal the summed widths of the described fields. For the current form: Cours
// 21, Contenu 5, InfoPerso 2, Notation 10, Absence 8, Autre 11, which makes 57. The older form has
// 7 for Absence, hence 56.
template <class R>
std::array<uint8_t, R::kTailleOctets> VersOctets(const R& r) {
  std::array<uint8_t, R::kTailleOctets> o{};
  uint8_t* p = o.data();
  EcrireChamps(r, p);
  if (p != o.data() + o.size()) throw Exception("Rubrique d'autorisations : taille incohérente");
  return o;
}

template <class R>
R DepuisOctets(std::span<const uint8_t> octets) {
  // Tested before reading, since the two forms differ by a single byte and decoding the wrong one
  // would shift the fields of Autre.
  if (octets.size() != R::kTailleOctets)
    throw EConvertError(Format("Rubrique d'autorisations : %d octets attendus, %d reçus",
                               {static_cast<int64_t>(R::kTailleOctets), static_cast<int64_t>(octets.size())}));
  R r;
  const uint8_t* p = octets.data();
  LireChamps(r, p);
  return r;
}

}  // namespace

std::vector<std::string> TextesTypeModeCalculHS() { return NomsValeurs<TypeModeCalculHS>(); }
std::vector<std::string> TextesTypePeriodeVespraDeporte() { return NomsValeurs<TypePeriodeVespraDeporte>(); }
std::vector<std::string> TextesTypeProtectionAcces() { return NomsValeurs<TypeProtectionAcces>(); }
std::vector<std::string> TextesTypeGenreModifiant() { return NomsValeurs<TypeGenreModifiant>(); }
// Unlike the lists above, these are resource texts, not identifiers. Their order must follow the
// enumeration: user first, predefined second.
std::vector<std::string> TextesTypeOrigineCreationAutorisationProfesseur() {
  return {rs::AutorisationProfesseur_RS_Utilisateur(), rs::AutorisationProfesseur_RS_Predefini()};
}

std::array<uint8_t, 57> TypeRubriqueAutorisationProfesseur::Octets() const { return VersOctets(*this); }
TypeRubriqueAutorisationProfesseur TypeRubriqueAutorisationProfesseur::Lire(std::span<const uint8_t> octets) {
  return DepuisOctets<TypeRubriqueAutorisationProfesseur>(octets);
}
std::array<uint8_t, 56> TypeRubriqueAutorisationProfesseur_Avant12_0_1::Octets() const { return VersOctets(*this); }
TypeRubriqueAutorisationProfesseur_Avant12_0_1 TypeRubriqueAutorisationProfesseur_Avant12_0_1::Lire(
    std::span<const uint8_t> octets) {
  return DepuisOctets<TypeRubriqueAutorisationProfesseur_Avant12_0_1>(octets);
}

// The other groups have the same type in both forms and are copied whole. Absence changed type, so
// its fields are copied one at a time; a field added to the current type needs its own value here,
// or it keeps the default false.
TypeRubriqueAutorisationProfesseur TypeRubriqueAutorisationProfesseur_Avant12_0_1::Convert() const {
  TypeRubriqueAutorisationProfesseur r;
  r.Cours = Cours;
  r.Contenu = Contenu;
  r.InfoPerso = InfoPerso;
  r.Notation = Notation;
  r.Absence.AutoriserSaisie = Absence.AutoriserSaisie;
  r.Absence.LimiterSaisieJoursPrecedents = Absence.LimiterSaisieJoursPrecedents;
  r.Absence.NombreLimiteJoursPrecedents = Absence.NombreLimiteJoursPrecedents;
  r.Absence.ConsulterReleveAbsences = Absence.ConsulterReleveAbsences;
  r.Absence.AutoriserSaisieSurAbsenceSecretaire = true;
  r.Autre = Autre;
  return r;
}

// ---------------------------------------------------------------------------
// Teacher authorisations

namespace {
// Bridges the index's plain function pointer to the virtual ModeIndexOrigine. The context must be
// a TXiAutorisationProfesseur_Base pointer, as the constructor passes, because the cast from void
// does no adjustment or check.
uint8_t ModeOrigine(const void* contexte, const void* record) {
  return static_cast<const TXiAutorisationProfesseur_Base*>(contexte)->ModeIndexOrigine(
      *static_cast<const TypeAutorisationProfesseur*>(record));
}
}  // namespace

TXiAutorisationProfesseur_Base::TXiAutorisationProfesseur_Base() {
  FIndexLibelle = DeclarerIndex(true, {"Libelle"});
  FIndexOrigine = DeclarerIndex(true, {"OrigineCreation"});
  FIndexOrigine->SetFonctionMode(&ModeOrigine, this);
}

uint8_t TXiAutorisationProfesseur_Base::ModeIndexOrigine(const TypeAutorisationProfesseur& record) const {
  return record.OrigineCreation == TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1 ? 1 : 0;
}

// Presets a new record as a user-made one, so that it stays editable. Only the MCP_Net rights are
// filled here; those of MCP_KC stay as the base initialisation leaves them.
void TXiAutorisationProfesseur::InitialiserArticle(TypeAutorisationProfesseur& record) {
  TXiAutorisationProfesseur_Base::InitialiserArticle(record);
  record.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Utilisateur;
  TypeRubriqueAutorisationProfesseur& n = record.Autorisations[TypeModeConnectionProfesseur::MCP_Net];
  n.Cours.AutoriserVespraICal = true;
  n.Cours.ConsulterRecapitulatifCours = true;
  n.Cours.ConsulterCoursAnnules = true;
  // Only the number of weeks is preset; LimiterSaisieIndisponibilites, the switch beside it, is
  // not touched here.
  n.Cours.LimiterSaisieIndisponibilitesNombreSemaines = 2;
  n.Cours.AutoriserSaisieOraux = true;
  n.Contenu.SaisirContenusDeCours = true;
  n.Contenu.TailleMaxPieceJointe = 10;
  n.InfoPerso.ModifierInfosPerso = true;
  n.InfoPerso.ModifierIdentifiantEtMDP = true;
  // These lists are positional, so they depend on the declaration order of the fields. Here the
  // sole false is ModifierCoefficientServices; in Absence, 3 is NombreLimiteJoursPrecedents, with
  // its limit switched on.
  n.Notation = {true, false, true, true, true, true, true, true, true, true};
  n.Absence = {true, true, 3, true, true};
  n.Autre = {false, true, false, true, true, true, true, false, false, true, false};
}

bool TXiAutorisationProfesseur::PeutModifierArticle(uint32_t numero) {
  const TypeAutorisationProfesseur* a = Donnees(numero);
  // A missing article gives null and therefore false, before the base class is asked.
  return a && a->OrigineCreation != TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1 &&
         TXiAutorisationProfesseur_Base::PeutModifierArticle(numero);
}

bool TXiAutorisationProfesseur::PeutSupprimerArticle(uint32_t numero) {
  const TypeAutorisationProfesseur* a = Donnees(numero);
  return a && a->OrigineCreation != TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1 &&
         TXiAutorisationProfesseur_Base::PeutSupprimerArticle(numero);
}

uint32_t TXiAutorisationProfesseur::ChercherParOrigine(TypeOrigineCreationAutorisationProfesseur origine) {
  // User-made records have mode 0 and are absent from the origin index, so a search for them could
  // find nothing.
  if (origine != TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1) return 0;
  TypeAutorisationProfesseur cle;
  cle.OrigineCreation = origine;
  return FIndexOrigine->ChercherNumero(cle);
}

// ---------------------------------------------------------------------------
// User copies

TXiCopieUtilisateur::TXiCopieUtilisateur(Intf<IGestionUtilisateurConnecte> session) : FSession(std::move(session)) {
  FIndexNomPrenom = DeclarerIndex(false, {"Nom", "Prenom"});
  FIndexOriginal = DeclarerIndex(false, {"NoOriginal"});
  FIndexGroupe = DeclarerIndex(false, {"NoCopieGroupe"});
}

uint32_t TXiCopieUtilisateur::GetCopieDeUtilisateur(uint32_t noOriginal) {
  // 0 is the default of NoOriginal, so searching for it could return a copy tied to no user.
  if (noOriginal == 0) return 0;
  TypeCopieUtilisateur cle;
  cle.NoOriginal = noOriginal;
  return FIndexOriginal->ChercherNumero(cle);
}

uint32_t TXiCopieUtilisateur::ChercherParNomPrenom(const std::string& nom, const std::string& prenom) {
  // Only the last name is required; an empty first name is searched for as it stands.
  if (nom.empty()) return 0;
  TypeCopieUtilisateur cle;
  cle.Nom = nom;
  cle.Prenom = prenom;
  return FIndexNomPrenom->ChercherNumero(cle);
}

uint32_t TXiCopieUtilisateur::GetCopieUtilisateurCourant() {
  return FSession ? GetCopieDeUtilisateur(FSession->GetNumeroUtilisateur()) : 0;
}

// The genre is a user even when nobody is connected or the user has no copy here, so callers must
// look at Numero before following it.
TypeModifiant TXiCopieUtilisateur::GetModifiantCourant() {
  return TypeModifiant{TypeGenreModifiant::dmUtilisateur, GetCopieUtilisateurCourant()};
}

std::string TXiCopieUtilisateur::GetNomComplet(uint32_t numero) const {
  const TypeCopieUtilisateur* c = Donnees(numero);
  if (!c || c->Nom.empty()) return {};
  std::string civilite;
  if (TXiUtilisateur* utilisateurs = GetXiUtilisateur())
    if (const TypeUtilisateur* u = utilisateurs->Donnees(c->NoOriginal)) civilite = u->Civilite;
  // The trim removes the spaces left by missing parts: without civility or first name, the joined
  // text is a space, the name and a space.
  return std::string(TrimClassique(civilite + " " + c->Nom + " " + c->Prenom));
}

// 0 is not refused here, unlike in GetCopieDeUtilisateur. It is the default of NoCopieGroupe, so
// it is the key of copies with no group set.
std::vector<uint32_t> TXiCopieUtilisateur::GetCopiesDuGroupe(uint32_t noCopieGroupe) {
  TypeCopieUtilisateur cle;
  cle.NoCopieGroupe = noCopieGroupe;
  return FIndexGroupe->ListeNumeros(cle, 1);
}

}  // namespace kc
