/*
 * Gives the message enumerations their texts and checked ordinals, and sets up the letter and SMS
 * template tables. Texts come from arrays of accessor functions indexed by ordinal, so an array
 * and its enumeration must keep the same order. The table constructors declare the indexes, whose
 * unique ones decide which templates may coexist. Protection tests come before the general table
 * rules, and searches by origin turn the enumeration into the integer kept in the rows.
 */
#include "model/ModelesMessages.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"

namespace kc {

namespace {

using TAccesseurTexte = std::string (*)();

// A value outside the table gives an empty text: a negative one becomes a very large size_t, so
// the single upper bound test rejects both ends. The null test must come before the call. As the
// array holds functions, the text is fetched anew each time.
template <class E, size_t N>
std::string Libelle(E v, const TAccesseurTexte (&textes)[N]) {
  const auto i = static_cast<size_t>(v);
  return i < N && textes[i] ? textes[i]() : std::string();
}

const TAccesseurTexte kCategoriesMessage[] = {
      &rs::ModelesMessages_RS_CategorieMessageMotDePasse,
      &rs::ModelesMessages_RS_CategorieMessageDivers,
      &rs::ModelesMessages_RS_CategorieMessageAbsence,
      &rs::ModelesMessages_RS_CategorieMessageStage,
      &rs::ModelesMessages_RS_CategorieMessageAbsenteisme,
      &rs::ModelesMessages_RS_CategorieMessageOral,
      &rs::ModelesMessages_RS_CategorieMessageAbsenceStage,
      &rs::ModelesMessages_RS_CategorieMessageCours};
const TAccesseurTexte kGenresIndividu[] = {
      &rs::ModelesMessages_RS_GenreIndividuEnseignant,
      &rs::ModelesMessages_RS_GenreIndividuEtudiant,
      &rs::ModelesMessages_RS_GenreIndividuParent,
      &rs::ModelesMessages_RS_GenreIndividuPersonnel,
      &rs::ModelesMessages_RS_GenreIndividuResponsableEntreprise,
      &rs::ModelesMessages_RS_GenreIndividuMaitreDeStage};
// OVM_Client has an empty label.
const TAccesseurTexte kOptionsVisibilite[] = {
      &rs::ModelesMessages_RS_OptionVisibiliteEtudiants, nullptr};
// Twelve texts for ordinals 0 to 11. The last entry stands apart from the other password origins;
// moving it next to them would shift the texts that follow away from their values.
const TAccesseurTexte kOriginesLettreType[] = {
      &rs::ModelesMessages_RS_OrigineLettreTypeUtilisateur,
      &rs::ModelesMessages_RS_OrigineLettreTypeEnsMotDePasse,
      &rs::ModelesMessages_RS_OrigineLettreTypeEtuReleveAbs,
      &rs::ModelesMessages_RS_OrigineLettreTypeParReleveAbs,
      &rs::ModelesMessages_RS_OrigineLettreTypeEtuMotDePasse,
      &rs::ModelesMessages_RS_OrigineLettreTypePersonnelMotDePasse,
      &rs::ModelesMessages_RS_OrigineLettreTypeEtuAbsenteisme,
      &rs::ModelesMessages_RS_OrigineLettreTypeParAbsenteisme,
      &rs::ModelesMessages_RS_OrigineLettreTypeEtuDemandeJustif,
      &rs::ModelesMessages_RS_OrigineLettreTypeParDemandeJustif,
      &rs::ModelesMessages_RS_OrigineLettreTypeEtuConvocOral,
      &rs::ModelesMessages_RS_OrigineLettreTypeParMotDePasse};
const TAccesseurTexte kCategoriesModeleMail[] = {
      &rs::ModelesMessages_RS_CategorieModeleMailFicheCours,
      &rs::ModelesMessages_RS_CategorieModeleMailDemandeResa,
      &rs::ModelesMessages_RS_CategorieModeleMailDivers,
      &rs::ModelesMessages_RS_CategorieModeleMailAnnulation};

}  // namespace

std::string CategorieMessageEnTexte(TypeCategorieMessage v) { return Libelle(v, kCategoriesMessage); }
std::string GenreIndividuEnTexte(TypeGenreIndividu v) { return Libelle(v, kGenresIndividu); }
std::string OptionVisibiliteMessageEnTexte(TypeOptionVisibiliteMessage v) { return Libelle(v, kOptionsVisibilite); }
std::string OrigineCreationLettreTypeEnTexte(TypeOrigineCreationLettreType v) {
  return Libelle(v, kOriginesLettreType);
}
std::string CategorieModeleMailEnTexte(TypeCategorieModeleMail v) { return Libelle(v, kCategoriesModeleMail); }

std::string OptionsVisibiliteMessageEnTexte(const TypeOptionsVisibiliteMessage& v) {
  std::string r;
  // Walks the ordinals upward, so the texts come in enumeration order whatever order the set was
  // filled in; an empty set gives an empty text.
  for (int o = TypeOptionsVisibiliteMessage::Premier; o <= TypeOptionsVisibiliteMessage::Dernier; ++o) {
    const auto e = static_cast<TypeOptionVisibiliteMessage>(o);
    if (!v.Contient(e)) continue;
    if (!r.empty()) r += ", ";
    r += OptionVisibiliteMessageEnTexte(e);
  }
  return r;
}

uint32_t EnumereEnCardinal(const void* valeur, const TTypeInfo* info) {
  if (!info || info->Genre != TTypeKind::tkEnumeration)
    throw EConvertError("AValeur doit être un énuméré ou un ensemble");
  // Reads one byte and no more; with any other size the pointer is left alone and the ordinal is
  // 0.
  const uint32_t ordinal = info->Taille == 1 ? *static_cast<const uint8_t*>(valeur) : 0;
  // Comparing in 64 bits keeps the signs right: against a 32-bit signed bound of -1, an unsigned
  // ordinal would be compared with 4294967295. With bounds 0 to 7, an ordinal of 9 throws.
  if (info->AvecBornes &&
      (static_cast<int64_t>(ordinal) < info->ValeurMin || static_cast<int64_t>(ordinal) > info->ValeurMax))
    throw ERangeError("Valeur hors limites");
  return ordinal;
}

uint32_t CategorieMessageEnCardinal(TypeCategorieMessage v) { return EnumereEnCardinal(v); }
uint32_t GenreIndividuEnCardinal(TypeGenreIndividu v) { return EnumereEnCardinal(v); }
uint32_t OrigineCreationLettreTypeEnCardinal(TypeOrigineCreationLettreType v) { return EnumereEnCardinal(v); }
uint32_t CategorieModeleMailEnCardinal(TypeCategorieModeleMail v) { return EnumereEnCardinal(v); }

// --- letter templates

TXiLettreTypeCP_Base::TXiLettreTypeCP_Base(TXiEntete* entetes, TXiFichierExterne* fichiers)
    : FEntetes(entetes), FFichiers(fichiers) {
  FIndexLibelle = DeclarerIndex(false, {"Libelle"});
  FIndexLibelleGenre = DeclarerIndex(false, {"Libelle", "_GenreDestinataire"});
  // The one unique index of this table: the same label and genre may recur as long as
  // ProduitsUtilisateurs differs.
  FIndexLibelleGenreProduits = DeclarerIndex(true, {"Libelle", "_GenreDestinataire", "ProduitsUtilisateurs"});
  FIndexCategorieLibelle = DeclarerIndex(false, {"_Categorie", "Libelle"});
  FIndexGenreCategorieLibelle = DeclarerIndex(false, {"_GenreDestinataire", "_Categorie", "Libelle"});
  FIndexGenreOrigine = DeclarerIndex(false, {"_GenreDestinataire", "_OrigineCreation"});
  FIndexOrigine = DeclarerIndex(false, {"_OrigineCreation"});
  FIndexEntete = DeclarerIndex(false, {"NumeroEntete"});
  FIndexFichier = DeclarerIndex(false, {"NumeroFichierExterne"});
  FIndexSuivante = DeclarerIndex(false, {"IdentLettreTypeSuivante"});
}

void TXiLettreTypeCP_Base::DeclarerReferencements() {
  DeclarerReferencement("NumeroEntete", FEntetes, true);
  DeclarerReferencement("NumeroFichierExterne", FFichiers, false);
  // The table refers to itself: a template can name the one that follows it, by Ident rather than
  // by row number.
  DeclarerReferencementParIdent("IdentLettreTypeSuivante", this, true);
}

// Both tests must agree; when FProteges refuses the row, the general test is not run.
bool TXiLettreTypeCP::PeutSupprimerArticle(uint32_t numero) {
  return FProteges.Autorise(numero) && TTableAvecProteges::PeutSupprimerArticle(numero);
}

// Returns the name unchanged; the work lies in the check, which throws for anything but a plain
// name. TXiLettreEnvoyeeCP::GetNomFichier forwards here, so a change of rule reaches sent letters
// too.
std::string TXiLettreTypeCP::GetNomFichier(const std::string& nom) {
  // The name becomes part of a stored file's path: one plain name only.
  VerifierNomFichierSimple(nom);
  return nom;
}

// Takes an Ident but returns row numbers. It walks the whole table, so its cost grows with the
// number of templates, and it returns a list because several can name the same successor.
std::vector<uint32_t> TXiLettreTypeCP::GetLettresTypesPrecedentes(uint32_t ident) {
  std::vector<uint32_t> r;
  TIterateurXi<TypeLettreTypeCP> it;
  InitIterateur(it);
  while (IterateurAvancer(it))
    if (TArticle<TypeLettreTypeCP>::Record(it.FArticle).IdentLettreTypeSuivante == ident) r.push_back(it.Numero());
  return r;
}

std::vector<uint32_t> TXiLettreTypeCP::ListeNumerosParOrigine(int32_t origine) {
  return FIndexOrigine->ListeNumerosDe(&TypeLettreTypeCP::_OrigineCreation, origine);
}

std::vector<uint32_t> TXiLettreType::GetLettresTypesDOrigine(TypeOrigineCreationLettreType origine) {
  return ListeNumerosParOrigine(CardinalEnInteger(OrigineCreationLettreTypeEnCardinal(origine)));
}

std::string TXiLettreType::GetRepertoireLettresTypes() { return FFichiers->GetRepertoireRacine(2); }
std::string TXiLettreType::GetRepertoireLettresTypesSecondaire() { return FFichiers->GetRepertoireRacine(11); }

// --- SMS templates

TXiSMSTypeCP_Base::TXiSMSTypeCP_Base() {
  FIndexGenreLibelle = DeclarerIndex(false, {"_GenreDestinataire", "Libelle"});
  FIndexGenreLibelleProduits = DeclarerIndex(true, {"_GenreDestinataire", "Libelle", "ProduitsUtilisateurs"});
  FIndexCategorieLibelle = DeclarerIndex(false, {"_Categorie", "Libelle"});
  // A second unique index beside the one on genre. Two templates with equal label and products
  // therefore collide if they share the genre or the category: genres 1 and 3 pass the first
  // index, but category 2 in both fails here.
  FIndexCategorieLibelleProduits = DeclarerIndex(true, {"_Categorie", "Libelle", "ProduitsUtilisateurs"});
  FIndexGenreCategorieLibelle = DeclarerIndex(false, {"_GenreDestinataire", "_Categorie", "Libelle"});
  FIndexOrigine = DeclarerIndex(false, {"_OrigineCreation"});
}

// SMS templates guard changes as well as deletions, each through FProteges first and the table's
// own rule second.
bool TXiSMSTypeCP::PeutModifierArticle(uint32_t numero) {
  return FProteges.Autorise(numero) && TTableAvecProteges::PeutModifierArticle(numero);
}

bool TXiSMSTypeCP::PeutSupprimerArticle(uint32_t numero) {
  return FProteges.Autorise(numero) && TTableAvecProteges::PeutSupprimerArticle(numero);
}

}  // namespace kc
