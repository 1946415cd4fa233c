/*
 * Gives new report-card and transcript templates their default contents, and reads or writes
 * option sets as raw bytes. Each InitialiserArticle runs the base table's initialisation, then
 * InitialiserCommun, then sets the fields of its own kind, so a later step overrides an earlier
 * one. The template member is compiled here for both record types.
 */
#include "model/MaquettesBulletinReleve.h"

#include "app/langue/ChainesRessources.h"
#include "core/stream/Formatter.h"

namespace kc {

void SerialiserOctetsOptions(int32_t mode, uint8_t* octets, size_t taille, uint32_t masque,
                             IFormatterTypesSimples& f) {
  const auto n = static_cast<int32_t>(taille);
  if (mode == 0) {
    f.EcrireOctets(octets, n);
    return;
  }
  // Reading goes through a local buffer, so a failed read leaves the caller's bytes untouched.
  // Four bytes is the widest set declared; a wider one would return here before anything is read.
  std::array<uint8_t, 4> lus{};
  if (taille > lus.size() || f.LireOctets(lus.data(), n) < 0) return;
  // Byte i is filtered by its own eight bits of the mask. The three school-life values give mask
  // 7, so a stored 0x0A becomes 0x02.
  for (size_t i = 0; i < taille; ++i) octets[i] = static_cast<uint8_t>(lus[i] & (masque >> (8 * i)));
}

using O = TypeOptionsAffichageElevePourReleveEtBulletin;
using D = TypeOptionsAffichageDestinatairePourReleveEtBulletin;
using Q = TypeOptionsQuelsServicesPourReleveEtBulletin;
using V = TypeOptionsZizAzovarezPourReleveEtBulletin;

template <class T>
void TXiMaquette_<T>::InitialiserCommun(T& record) {
  // GetMaquetteParDefaut takes the first flagged template, so a new one must not compete with the
  // current default.
  record.EstParDefaut = false;
  record.OptionEnteteEtablissement = TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteDefiniDansParametre;
  record.NomEntete = rs::BulletinEtReleve_RS_EnTeteParDefaut();
  record.NumeroEntete = FEntetes ? FEntetes->NumeroEntetePrincipal() : 0;
  record.OptionsAffichageEleve = {O::TOAERB_AfficherDateNaissance, O::TOAERB_AfficherEffectifClasse};
  record.OptionsAffichageMentionParticuliere = {};
  record.LibelleMention.clear();
  record.OptionsAffichageQuelsServices = {Q::TOQSRB_SansNoteCauseAbsence, Q::TOQSRB_SansNoteCauseNonNote,
                                          Q::TOQSRB_SansNoteCauseDispense, Q::TOQSRB_SansNoteCauseInapte,
                                          Q::TOQSRB_SansNoteCauseNonRendu, Q::TOQSRB_SansNoteSansCause,
                                          Q::TOQSRB_SansDevoir,            Q::TOQSRB_DeCoefficientNul};
  // Copies the set built just above, so it must stay after it.
  record.OptionsAffichageQuelsSousServices = record.OptionsAffichageQuelsServices;
  record.OptionsAffichageZizAzovarez = {V::TOVSRB_AfficherAbsencesInjustifiees};
  record.AvecSignataire = false;
  record.NomSignataire = rs::BulletinEtReleve_RS_LibelleSignataireParDefaut();
  record.NumeroSignature = 0;
}

// InitialiserCommun is defined only in this file, so a further kind of template needs its own
// instantiation here.
template class TXiMaquette_<TypeMaquetteBulletin>;
template class TXiMaquette_<TypeMaquetteReleve>;

void TXiMaquetteBulletin::InitialiserArticle(TypeMaquetteBulletin& record) {
  TXiMaquetteBulletin_Base::InitialiserArticle(record);
  InitialiserCommun(record);
  using S = TypeOptionsServiceEtMoyennePourBulletin;
  using A = TypeOptionsAppreciationPourBulletin;
  record.Titre = rs::BulletinEtReleve_RS_TitreBulletinParDefaut();
  record.OptionsAffichageDestinataire = {D::TOADRB_AfficherNom, D::TOADRB_AfficherAdresse,
                                         D::TOADRB_AfficherAuFormatEnveloppe};
  record.LibelleAppreciation = rs::ChainesKC_RS_Appreciations();
  // These are bits 3, 5, 6, 11 and 12, which EnsembleVersCardinal turns into 6248.
  record.OptionsAffichageServiceEtMoyenne = {S::TOSMB_AfficherMoyenneEleve, S::TOSMB_MettreEnGrasColonneMoyenneEleve,
                                             S::TOSMB_AfficherMoyenneClasse, S::TOSMB_AfficherMoyenneGenerale,
                                             S::TOSMB_AfficherAppreciations};
  record.LibelleCorrection = rs::BulletinEtReleve_RS_Correction();
  record.LibelleMoyenneCorrigee = rs::BulletinEtReleve_RS_MoyenneCorrigee();
  record.OptionsAffichageAppreciation = {A::TOAB_AfficherObservationGenerale, A::TOAB_AfficherDecision};
}

void TXiMaquetteReleve::InitialiserArticle(TypeMaquetteReleve& record) {
  TXiMaquetteReleve_Base::InitialiserArticle(record);
  InitialiserCommun(record);
  using R = TypeOptionsDevoirsPourReleve;
  record.Titre = rs::BulletinEtReleve_RS_TitreReleveParDefaut();
  // Bits 0 and 2, so 5 as a number; the report card adds the envelope format, bit 3, and gets 13.
  record.OptionsAffichageDestinataire = {D::TOADRB_AfficherNom, D::TOADRB_AfficherAdresse};
  record.OptionsAffichageDevoirs = {R::TODR_AfficherCommentaireDevoir, R::TODR_AfficherCoefficientDevoir};
}

}  // namespace kc
