/*
 * Builds the student table: its indexes, the references its records hold to other tables, the
 * defaults of a new record, and the lookups that go the other way, from a referenced article to
 * the students that name it. The constructor stores the table pointers and declares the indexes.
 * DeclarerReferencements and InitialiserArticle later read those pointers and skip the fields
 * whose table is null. Each lookup depends on an index declared on the very field it searches by.
 */
#include "model/Eleves.h"

#include "app/langue/ChainesRessources.h"
#include "model/ParametresConfiguration.h"

namespace kc {

std::string LibelleOuiNon(TypeCotisation cotisation) {
  switch (cotisation) {
    case TypeCotisation::TC_Oui: return rs::Eleve_RS_Oui();
    case TypeCotisation::TC_Non: return rs::Eleve_RS_Non();
    default: return {};
  }
}

TXiEleve_Base::TXiEleve_Base(TParametresConfiguration* configuration, TXiAssurance* assurances,
                             TXiCivilite* civilites, TXiCopieUtilisateur* copies, TXiFichierExterne* fichiers,
                             TXiLieu* lieux, TXiModaliteAdmission* modalites, TXiMotifCotisation* motifs,
                             TXiMutuelle* mutuelles, TXiPays* pays, TXiProvince* provinces)
    : FConfiguration(configuration),
      FAssurances(assurances),
      FCivilites(civilites),
      FCopies(copies),
      FFichiers(fichiers),
      FLieux(lieux),
      FModalites(modalites),
      FMotifs(motifs),
      FMutuelles(mutuelles),
      FPays(pays),
      FProvinces(provinces) {
  // Students may share a name and even a birth date: only a match on all four fields collides in
  // this unique index, so the national number separates namesakes born on the same day.
  FIndexIdentite = DeclarerIndex(true, {"Nom", "Prenom", "InfoNaissance.Date", "NumeroNational"});
  FIndexNumeroNational = DeclarerIndex(false, {"NumeroNational"});
  FIndexIdentifiant = DeclarerIndex(false, {"Identifiant"});
  FIndexNomDate = DeclarerIndex(false, {"Nom", "InfoNaissance.Date"});
  FIndexNomPrenom = DeclarerIndex(false, {"Nom", "Prenom"});
  FIndexLieuNationalite = DeclarerIndex(false, {"InfoNaissance.NumeroLieu", "InfoNaissance.Nationalite"});
  FIndexVille = DeclarerIndex(false, {"Adresse.Ville"});
  FIndexPays = DeclarerIndex(false, {"Adresse.NumeroPays"});
  FIndexModaliteAdmission = DeclarerIndex(false, {"InfoAnnee.NumeroModaliteAdmission"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
  FIndexIndicatif = DeclarerIndex(false, {"Telephone.Portable.Indicatif"});
  FIndexAssurance = DeclarerIndex(false, {"NumeroAssurance"});
  FIndexCivilite = DeclarerIndex(false, {"NumeroCivilite"});
  FIndexPhoto = DeclarerIndex(false, {"NumeroPhoto"});
  FIndexMotifCotisation = DeclarerIndex(false, {"MotifCotisation"});
  FIndexMutuelle = DeclarerIndex(false, {"NumeroMutuelle"});
  // Nationality is only the second field of FIndexLieuNationalite, so it also has an index in
  // which it comes first.
  FIndexNationalite = DeclarerIndex(false, {"InfoNaissance.Nationalite"});
  FIndexProvince = DeclarerIndex(false, {"Adresse.NumeroProvince"});
}

void TXiEleve_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  const struct {
    const char* champ;
    // The common base type lets one array hold tables of different record types.
    TXiClientServeur_* cible;
  } references[] = {
      {"NumeroAssurance", FAssurances},
      {"NumeroCivilite", FCivilites},
      {"Proprietaire", FCopies},
      {"NumeroPhoto", FFichiers},
      {"Adresse.Ville", FLieux},
      {"InfoNaissance.NumeroLieu", FLieux},
      {"InfoAnnee.NumeroModaliteAdmission", FModalites},
      {"MotifCotisation", FMotifs},
      {"NumeroMutuelle", FMutuelles},
      {"Adresse.NumeroPays", FPays},
      {"InfoNaissance.Nationalite", FPays},
      {"Adresse.NumeroProvince", FProvinces},
  };
  for (const auto& r : references)
    if (r.cible) DeclarerReferencement(r.champ, r.cible, true);
}

void TXiEleve::InitialiserArticle(TypeEleve& record) {
  // The base goes first, so that the values set below replace whatever it put in the record.
  TXiEleve_Base::InitialiserArticle(record);
  record.NumeroCivilite = 0;
  record.EstPublie = true;
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
  record.InfoNaissance.NumeroLieu = 0;
  record.InfoNaissance.Nationalite = 0;
  if (FConfiguration) record.Telephone.Portable.Indicatif = FConfiguration->GetIndicatifSMSDefaut();
  record.AvecReceptionSMS = false;
  record.DestinataireEnvoiInfo = true;
  record.NumeroPhoto = 0;
}

// 0 is the default of NumeroAssurance, so passing 0 searches for the records left without an
// insurer.
std::vector<uint32_t> TXiEleve::GetElevesDeAssurance(uint32_t assurance) {
  return FIndexAssurance->ListeNumerosDe(&TypeEleve::NumeroAssurance, assurance);
}
std::vector<uint32_t> TXiEleve::GetElevesDeCivilite(uint32_t civilite) {
  return FIndexCivilite->ListeNumerosDe(&TypeEleve::NumeroCivilite, civilite);
}
std::vector<uint32_t> TXiEleve::GetElevesDuProprietaire(uint32_t proprietaire) {
  return FIndexProprietaire->ListeNumerosDe(&TypeEleve::Proprietaire, proprietaire);
}
std::vector<uint32_t> TXiEleve::GetElevesDeModaliteAdmission(uint32_t modalite) {
  // The mode lies inside the nested InfoAnnee, which a pointer to a member of TypeEleve cannot
  // designate, so a key record is filled by hand. Its other fields keep their defaults, as this
  // index holds the mode alone.
  TypeEleve cle;
  cle.InfoAnnee.NumeroModaliteAdmission = modalite;
  return FIndexModaliteAdmission->ListeNumeros(cle, 1);
}
std::vector<uint32_t> TXiEleve::GetElevesDeMotifCotisation(uint32_t motif) {
  return FIndexMotifCotisation->ListeNumerosDe(&TypeEleve::MotifCotisation, motif);
}
std::vector<uint32_t> TXiEleve::GetElevesDeMutuelle(uint32_t mutuelle) {
  return FIndexMutuelle->ListeNumerosDe(&TypeEleve::NumeroMutuelle, mutuelle);
}

}  // namespace kc
