/*
 * Keeps guardians, their links to students and their logins searchable. Constructors declare the
 * indexes, and a separate step declares which fields refer to other tables. The list methods fill
 * a key record with the fields they search on and ask the matching index; lists of students or
 * guardians then take one more step, from relation numbers to a field of each relation. Login
 * queries pass the guardian kind on to the login table.
 */
#include "model/Responsables.h"

#include "model/ParcoursIndex.h"

namespace kc {

namespace {

// Goes with each login call, since a person's number or login is looked up together with a kind of
// connection.
constexpr auto kResponsable = TypeGenreConnexion::GConnex_Responsable;

}  // namespace

// --- guardians

TXiResponsable_Base::TXiResponsable_Base(TXiCivilite* civilites, TXiLieu* lieux, TXiPays* pays,
                                         TXiProfession* professions, TXiProvince* provinces,
                                         TXiSituation* situations)
    : FCivilites(civilites),
      FLieux(lieux),
      FPays(pays),
      FProfessions(professions),
      FProvinces(provinces),
      FSituations(situations) {
  // True makes the index unique: two guardians may share name and first names if the address line
  // or the title differs. The dotted names reach into nested structures and must match the
  // described fields.
  FIndexNomPrenomsAdresseCivilite = DeclarerIndex(true, {"Nom", "Prenoms", "Adresse.Adresse1", "NumeroCivilite"});
  FIndexVille = DeclarerIndex(false, {"Adresse.Ville"});
  FIndexPays = DeclarerIndex(false, {"Adresse.NumeroPays"});
  FIndexIndicatif = DeclarerIndex(false, {"TelephonePortable.Indicatif"});
  FIndexCivilite = DeclarerIndex(false, {"NumeroCivilite"});
  FIndexProfession = DeclarerIndex(false, {"NumeroProfession"});
  FIndexProvince = DeclarerIndex(false, {"Adresse.NumeroProvince"});
  FIndexSituation = DeclarerIndex(false, {"NumeroSituation"});
}

void TXiResponsable_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCivilite", FCivilites, true);
  DeclarerReferencement("Adresse.Ville", FLieux, true);
  DeclarerReferencement("Adresse.NumeroPays", FPays, true);
  DeclarerReferencement("NumeroProfession", FProfessions, true);
  DeclarerReferencement("Adresse.NumeroProvince", FProvinces, true);
  DeclarerReferencement("NumeroSituation", FSituations, true);
}

std::vector<uint32_t> TXiResponsable_Base::GetResponsablesDeCivilite(uint32_t civilite) {
  TypeResponsable cle;
  cle.NumeroCivilite = civilite;
  // The 1 limits the comparison to the first index field; the rest of the key keeps its defaults
  // and plays no part.
  return FIndexCivilite->ListeNumeros(cle, 1);
}

std::vector<uint32_t> TXiResponsable_Base::GetResponsablesDeProfession(uint32_t profession) {
  TypeResponsable cle;
  cle.NumeroProfession = profession;
  return FIndexProfession->ListeNumeros(cle, 1);
}

std::vector<uint32_t> TXiResponsable_Base::GetResponsablesDeSituation(uint32_t situation) {
  TypeResponsable cle;
  cle.NumeroSituation = situation;
  return FIndexSituation->ListeNumeros(cle, 1);
}

// Numbers without a record are skipped and the first match ends the search, so an empty list gives
// false. With information false, two guardians whose SMSAutorise is false then true give true.
bool TXiResponsable_Base::ExisteDestinataire(std::span<const uint32_t> responsables, bool information) {
  for (uint32_t n : responsables)
    if (const TypeResponsable* r = Donnees(n))
      if (information ? r->DestinataireEnvoiInfo : r->SMSAutorise) return true;
  return false;
}

// --- links of students and guardians

TXiRelationEleveResponsable_Base::TXiRelationEleveResponsable_Base(TXiEleve* eleves, TXiLienParente* liens,
                                                                   TXiResponsable* responsables)
    : FEleves(eleves), FLiens(liens), FResponsables(responsables) {
  // Allows one relation per pair of student and guardian.
  FIndexEleveResponsable = DeclarerIndex(true, {"NumeroEleve", "NumeroResponsable"});
  // The same pair in reverse, for searches that start from the guardian; the index above already
  // keeps the pair unique.
  FIndexResponsableEleve = DeclarerIndex(false, {"NumeroResponsable", "NumeroEleve"});
  // A student has at most one relation per level, yet the same level may recur for other students.
  FIndexEleveNiveau = DeclarerIndex(true, {"NumeroEleve", "Niveau"});
  FIndexNiveau = DeclarerIndex(false, {"Niveau"});
  FIndexLienParente = DeclarerIndex(false, {"NumeroLienParente"});
}

void TXiRelationEleveResponsable_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroEleve", FEleves, false);
  DeclarerReferencement("NumeroLienParente", FLiens, true);
  DeclarerReferencement("NumeroResponsable", FResponsables, false);
}

uint32_t TXiRelationEleveResponsable_Base::GetRelationEleveResponsable(uint32_t eleve, uint32_t responsable) {
  TypeRelationEleveResponsable cle;
  cle.NumeroEleve = eleve;
  cle.NumeroResponsable = responsable;
  // Both fields of the unique index are set, so at most one relation can match.
  return FIndexEleveResponsable->ChercherNumero(cle);
}

uint32_t TXiRelationEleveResponsable_Base::GetRelationDeNiveau(uint32_t eleve, uint32_t niveau) {
  TypeRelationEleveResponsable cle;
  cle.NumeroEleve = eleve;
  cle.Niveau = niveau;
  return FIndexEleveNiveau->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationEleveResponsable_Base::GetRelationsDeEleve(uint32_t eleve) {
  TypeRelationEleveResponsable cle;
  cle.NumeroEleve = eleve;
  // Searching the level index by student alone is what puts the relations in level order.
  return FIndexEleveNiveau->ListeNumeros(cle, 1);
}

std::vector<uint32_t> TXiRelationEleveResponsable_Base::GetRelationsDeResponsable(uint32_t responsable) {
  TypeRelationEleveResponsable cle;
  cle.NumeroResponsable = responsable;
  return FIndexResponsableEleve->ListeNumeros(cle, 1);
}

std::vector<uint32_t> TXiRelationEleveResponsable_Base::GetRelationsDeLienParente(uint32_t lien) {
  TypeRelationEleveResponsable cle;
  cle.NumeroLienParente = lien;
  return FIndexLienParente->ListeNumeros(cle, 1);
}

std::vector<uint32_t> TXiRelationEleveResponsable_Base::GetResponsablesDeEleve(uint32_t eleve) {
  TypeRelationEleveResponsable cle;
  cle.NumeroEleve = eleve;
  // Uses the pair index, so the order is by guardian number, not by level: guardian 30 at level 1
  // and guardian 7 at level 2 come out as 7, 30, whereas GetRelationsDeEleve gives the relation of
  // 30 first.
  return ChampDesArticles(*this, FIndexEleveResponsable->ListeNumeros(cle, 1),
                          &TypeRelationEleveResponsable::NumeroResponsable);
}

std::vector<uint32_t> TXiRelationEleveResponsable_Base::GetElevesDeResponsable(uint32_t responsable) {
  return ChampDesArticles(*this, GetRelationsDeResponsable(responsable), &TypeRelationEleveResponsable::NumeroEleve);
}

uint32_t TXiRelationEleveResponsable_Base::GetLienParente(uint32_t relation) const {
  const TypeRelationEleveResponsable* r = Donnees(relation);
  return r ? r->NumeroLienParente : 0;
}

// --- logins

uint32_t TRequetesResponsable::GetAuthentifiantResponsable(uint32_t responsable) {
  return FAuthentifiants->GetAuthentifiantNet(responsable, kResponsable);
}

uint32_t TRequetesResponsable::GetAuthentifiantCASResponsable(uint32_t responsable) {
  return FAuthentifiants->GetAuthentifiantCAS(responsable, kResponsable);
}

uint32_t TRequetesResponsable::GetResponsableDeLogin(std::string_view login) {
  // Searches the other way, from login to person; the kind is passed so that the number found is a
  // guardian's.
  return FAuthentifiants->GetIndividuDeLogin(login, kResponsable);
}

uint32_t TRequetesResponsable::GetResponsableDeLoginCAS(std::string_view login) {
  return FAuthentifiants->GetIndividuDeLoginCAS(login, kResponsable);
}

}  // namespace kc
