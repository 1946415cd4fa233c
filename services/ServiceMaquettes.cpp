// The report-card and transcript template services.
#include "services/ServiceMaquettes.h"

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "clientserver/DroitsUtilisateurCourant.h"
#include "core/crypto/LoginChiffre.h"
#include "model/BaseXiKC.h"
#include "model/Entetes.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "platform/Utf16.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// These limits count UTF-16 units, not bytes: they are passed to PremiersUtf16 while the strings
// themselves are std::string. An accented letter such as é therefore counts for one.
constexpr int64_t kTailleMaxLibelle = 50;
constexpr int64_t kTailleMaxTitre = 40;
constexpr int64_t kTailleMaxNomEntete = 30;
constexpr int64_t kTailleMaxLibelleMention = 40;
constexpr int64_t kTailleMaxLibelleAppreciation = 40;
constexpr int64_t kTailleMaxLibelleCorrection = 30;
constexpr int64_t kTailleMaxLibelleMoyenneCorrigee = 30;
constexpr int64_t kTailleMaxNomSignataire = 40;

// The array operations both kinds have.
constexpr const char* kOperationsTableauCommunes[] = {
    "SupprimerTableau",
    "ModifierTitreTableau",
    "ModifierOptionEnteteEtablissementTableau",
    "ModifierNomEnteteTableau",
    "ModifierNumeroEnteteTableau",
    "AjouterOptionsAffichageEleveTableau",
    "EnleverOptionsAffichageEleveTableau",
    "AjouterOptionsAffichageDestinataireTableau",
    "EnleverOptionsAffichageDestinataireTableau",
    "AjouterOptionsAffichageMentionParticuliereTableau",
    "EnleverOptionsAffichageMentionParticuliereTableau",
    "ModifierLibelleMentionTableau",
    "AjouterOptionsAffichageQuelsServicesTableau",
    "EnleverOptionsAffichageQuelsServicesTableau",
    "AjouterOptionsAffichageQuelsSousServicesTableau",
    "EnleverOptionsAffichageQuelsSousServicesTableau",
    "AjouterOptionsAffichageZizAzovarezTableau",
    "EnleverOptionsAffichageZizAzovarezTableau",
    "ModifierAvecSignataireTableau",
    "ModifierNomSignataireTableau",
    "ModifierNumeroSignatureTableau",
};

// A template's name: its first 50 UTF-16 units, trimmed.
std::string NomMaquette(const std::string& texte) {
  // The cut comes before the trim, so a cut that falls just after a blank leaves no blank at the
  // end: 49 letters, a space and more text give 49 units. A text that starts with 50 blanks
  // becomes empty, which the callers refuse.
  return std::string(TrimClassique(platform::PremiersUtf16(texte, kTailleMaxLibelle)));
}

// A set from a remote call may carry bits outside its enumeration: refused
// before anything is written.
template <class S>
void VerifierEnsemble(const S& s) {
  // Gathers the set's bytes into one integer, the first byte lowest: bytes 0x05 and 0x01 give
  // 0x0105. The result has 32 bits, so S::Taille must not exceed 4.
  uint32_t bits = 0;
  for (size_t i = 0; i < S::Taille; ++i) bits |= uint32_t{s.Octets()[i]} << (8 * i);
  // BitsEnsembleOptions gives the value to compare with; any difference from the raw bytes refuses
  // the whole set rather than dropping the extra bits.
  if (bits != BitsEnsembleOptions(s)) LeverResultat<TResultatBaseModificationImpossible>();
}

// Without either absence option, the missed hours are not shown either.
void CompleterZizAzovarez(TypeEnsembleOptionZizAzovarezPourReleveEtBulletin& s) {
  using E = TypeOptionsZizAzovarezPourReleveEtBulletin;
  // One of the two absence options is enough to keep the missed hours. The set is changed in
  // place, so this must run on the final set, after options have been added or removed.
  if (!s.Contient(E::TOVSRB_AfficherAbsencesJustifiees) && !s.Contient(E::TOVSRB_AfficherAbsencesInjustifiees))
    s.Exclure(E::TOVSRB_AfficherHeuresCoursObligatoireManques);
}

}  // namespace

// --- rights, table, registration

template <class I, class T>
bool TServiceMaquette<I, T>::PossedeDroit() {
  // One right covers everything here: creating, changing and deleting templates all pass through
  // this answer by way of ExigerDroit.
  return PeutCreerMaquette();
}

// Turns a missing right into a raised refusal. Single operations call it first; the array
// operations call it inside the loop's callback, so there the refusal is raised while a template
// is being handled.
template <class I, class T>
void TServiceMaquette<I, T>::ExigerDroit() {
  if (!PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

template <class I, class T>
TXiMaquette_<T>* TServiceMaquette<I, T>::Table() {
  // The choice must be made at compile time: the two tables have different types, and the one that
  // does not match T could not be returned. A T other than TypeMaquetteBulletin takes the
  // transcript table.
  if constexpr (std::is_same_v<T, TypeMaquetteBulletin>)
    return this->BaseXiKC()->XiMaquetteBulletin();
  else
    return this->BaseXiKC()->XiMaquetteReleve();
}

// Registers the service for one kind of template. `numero` is the name of the number parameter,
// which differs between the two kinds, and `propres` lists the array operations that the kind has
// beyond the common ones.
template <class I, class T>
void TServiceMaquette<I, T>::DeclarerMaquettes(const char* numero, std::initializer_list<const char*> propres) {
  std::vector<std::string> operations(std::begin(kOperationsTableauCommunes), std::end(kOperationsTableauCommunes));
  operations.insert(operations.end(), propres.begin(), propres.end());
  // The name and the operation list are captured by value, so the callback does not depend on the
  // caller's initializer list or on the local vector still existing when it runs.
  this->template DeclarerServiceMetier<I>([this, numero = std::string(numero),
                                           operations](IInfoServiceInvocable& info) {
    TBaseXiKC* b = this->BaseXiKC();
    TXiClientServeur_* maquettes = Table();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", maquettes);
    DefinirSerialisateurNumeroArticle(info, "ModifierLibelle", numero, maquettes);
    DefinirSerialisateurNumeroArticle(info, "ModifierEstParDefaut", numero, maquettes);
    // The array operations share one parameter name, so a single loop declares the numbers in
    // their array as numbers of this template table. An operation missing from both lists would
    // not get this declaration.
    for (const std::string& operation : operations)
      DefinirSerialisateurNumeroArticle(info, operation, "ATableauMaquettes.Elements", maquettes);
    // These two operations carry a second number that belongs to another table, so they are
    // declared again here for that parameter, besides their declaration in the loop.
    DefinirSerialisateurNumeroArticle(info, "ModifierNumeroEnteteTableau", "ANumeroEntete", b->XiEntete());
    DefinirSerialisateurNumeroArticle(info, "ModifierNumeroSignatureTableau", "ANumeroSignature", b->XiSignature());
  });
}

// --- single operations

template <class I, class T>
void TServiceMaquette<I, T>::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  // Set to 0 before the right is checked, so a caller who is refused does not keep an old number.
  ANumeroCree = 0;
  ExigerDroit();
  const std::string libelle = NomMaquette(ALibelle);
  // Tested after the cut and the trim, so a name made only of blanks is refused just like an empty
  // one.
  if (libelle.empty()) LeverResultat<TResultatBaseCreationImpossible>();
  TXiMaquette_<T>* table = Table();
  T m;
  // The new record starts from the table's initial values; only the name comes from the caller.
  table->InitialiserArticle(m);
  m.Libelle = libelle;
  ANumeroCree = table->Creer(m);
}

template <class I, class T>
void TServiceMaquette<I, T>::ModifierLibelle(uint32_t ANumeroMaquette, const std::string& ALibelle) {
  ExigerDroit();
  const std::string libelle = NomMaquette(ALibelle);
  // The refusal differs from the one in Creer: here it is a modification that is impossible, and
  // the template keeps its old name.
  if (libelle.empty()) LeverResultat<TResultatBaseModificationImpossible>();
  // `true` asks for the modification check before the record is read. The check, the reading and
  // the writing are all done by ModifierArticle.
  ModifierArticle(*Table(), ANumeroMaquette, true, [&](T& m) { m.Libelle = libelle; });
}

template <class I, class T>
void TServiceMaquette<I, T>::ModifierEstParDefaut(uint32_t ANumeroMaquette) {
  ExigerDroit();
  TXiMaquette_<T>* table = Table();
  // The check is made once here, before the transaction, which is why both writes below pass
  // `false` to ModifierArticle.
  VerifierModificationArticle(*table, ANumeroMaquette);
  const uint32_t actuelle = table->GetMaquetteParDefaut();
  // Choosing the template that is already the default is answered by a refusal of its own, and
  // nothing is written.
  if (actuelle == ANumeroMaquette) LeverResultat<TResultatBaseAffectationMaquetteParDefaut>();
  // Both writes or neither: a kind never ends with two defaults or none.
  this->ExecuterEnTransaction([&] {
    // 0 means that no template is the default yet, so there is nothing to clear. With 3 as the
    // default and 7 requested, 3 loses the flag first and 7 then receives it, so two defaults
    // never stand side by side, even within the transaction.
    if (actuelle != 0) ModifierArticle(*table, actuelle, false, [](T& m) { m.EstParDefaut = false; });
    ModifierArticle(*table, ANumeroMaquette, false, [](T& m) { m.EstParDefaut = true; });
  });
}

// Deletes the templates one number at a time: ExecuterOperationTableau goes through the array, and
// the callback does the checks and the deletion for one number. The option is handed on unchanged.
template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::SupprimerTableau(std::span<const uint32_t> ATableauMaquettes,
                                                         TypeOptionOperationTableau AOption) {
  TXiMaquette_<T>* table = Table();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, table, ATableauMaquettes, AOption,
                                  [&](uint32_t n) {
                                    ExigerDroit();
                                    VerifierSuppressionArticle(*table, n);
                                    // The transaction covers the deletion of one template, not the
                                    // whole array. The right and the deletion check come before
                                    // it, so a refusal opens no transaction here.
                                    this->ExecuterEnTransaction([&] { table->SupprimerArticle(n); });
                                  });
}

// --- the array loop and its shapes

template <class I, class T>
template <class F>
Intf<IResultat> TServiceMaquette<I, T>::ModifierTableau(std::span<const uint32_t> numeros,
                                                        TypeOptionOperationTableau option, F&& changer) {
  // The shared loop behind every array modification. For each number it checks the right, checks
  // that the template may be modified, reads it, lets `changer` work on the copy and writes the
  // copy back. `changer` may raise to refuse, in which case nothing is written for that template.
  TXiMaquette_<T>* table = Table();
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, table, numeros, option, [&](uint32_t n) {
    ExigerDroit();
    VerifierModificationArticle(*table, n);
    T m;
    table->LireArticleExistant(n, m);
    // `changer` answers whether there is something to write. On false the record is left alone,
    // although the checks above have already run.
    if (changer(m)) table->Modifier(n, m);
  });
}

// Stores a text in the string field that `champ` points to, so one routine serves titles, labels
// and names. The text is prepared once, before the loop, and the same value goes to each template.
template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierTexteTableau(std::span<const uint32_t> numeros,
                                                             std::string T::*champ, const std::string& texte,
                                                             int64_t capacite, bool blancInchange,
                                                             TypeOptionOperationTableau option) {
  // The text is cut to the field's capacity but stored without trimming, unlike a template's name:
  // blanks at either end are kept.
  const std::string coupe = platform::PremiersUtf16(texte, capacite);
  // The trim serves only this test. With `blancInchange` a blank text means "leave the field as it
  // is"; without it the blank text is stored and replaces the old one.
  const bool inchange = blancInchange && TrimClassique(coupe).empty();
  return ModifierTableau(numeros, option, [&](T& m) {
    // The decision is taken here rather than before the loop, so a blank text still goes through
    // the right and modification checks and can be refused.
    if (inchange) return false;
    m.*champ = coupe;
    return true;
  });
}

// Adds options to, or removes them from, the set field that `champ` points to. Options of the
// template that are not in `valeur` keep their state, apart from the rule on missed hours below.
template <class I, class T>
template <class S>
Intf<IResultat> TServiceMaquette<I, T>::ModifierOptionsTableau(std::span<const uint32_t> numeros, S T::*champ,
                                                               const S& valeur, bool ajouter,
                                                               TypeOptionOperationTableau option) {
  // Checked before the loop, so an invalid set is raised straight to the caller, ahead of the
  // right check and before any template is read.
  VerifierEnsemble(valeur);
  return ModifierTableau(numeros, option, [&](T& m) {
    // Adding an option already present, or removing one that is absent, changes nothing in the
    // set, but the record is still written back.
    m.*champ = ajouter ? m.*champ + valeur : m.*champ - valeur;
    // Compiled for this set type alone, since CompleterZizAzovarez accepts no other. It runs after
    // the sum or difference, so the stored set follows the rule whichever way it was changed.
    if constexpr (std::is_same_v<S, TypeEnsembleOptionZizAzovarezPourReleveEtBulletin>) CompleterZizAzovarez(m.*champ);
    return true;
  });
}

// --- the shared array operations

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierTitreTableau(std::span<const uint32_t> ATableauMaquettes,
                                                             const std::string& ATitre,
                                                             TypeOptionOperationTableau AOption) {
  // `false` lets an empty title through, which is how a title is cleared.
  return ModifierTexteTableau(ATableauMaquettes, &T::Titre, ATitre, kTailleMaxTitre, false, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierOptionEnteteEtablissementTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeOptionEnteteEtablissementPourReleveEtBulletin AOptionEnteteEtablissement, TypeOptionOperationTableau AOption) {
  // The value is compared as a number with TOEERB_EnteteSaisi, taken as the highest one allowed.
  // An enumerator added above it would be refused until this bound is moved. The test comes before
  // the loop, so no template is touched.
  if (static_cast<uint8_t>(AOptionEnteteEtablissement) >
      static_cast<uint8_t>(TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteSaisi))
    LeverResultat<TResultatBaseModificationImpossible>();
  return ModifierTableau(ATableauMaquettes, AOption, [&](T& m) {
    m.OptionEnteteEtablissement = AOptionEnteteEtablissement;
    return true;
  });
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierNomEnteteTableau(std::span<const uint32_t> ATableauMaquettes,
                                                                 const std::string& ANomEntete,
                                                                 TypeOptionOperationTableau AOption) {
  // Changes only the name; the option and the number of the header have their own operations and
  // are not adjusted here.
  return ModifierTexteTableau(ATableauMaquettes, &T::NomEntete, ANomEntete, kTailleMaxNomEntete, false, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierNumeroEnteteTableau(std::span<const uint32_t> ATableauMaquettes,
                                                                    uint32_t ANumeroEntete,
                                                                    TypeOptionOperationTableau AOption) {
  TXiEntete* entetes = this->BaseXiKC()->XiEntete();
  return ModifierTableau(ATableauMaquettes, AOption, [&](T& m) {
    // 0 is refused here, so this operation cannot remove a header from a template. The test is
    // made in the callback, after the right and modification checks, and raises before the field
    // is changed.
    if (ANumeroEntete == 0 || !entetes->ArticleExiste(ANumeroEntete))
      LeverResultat<TResultatBaseModificationElementImpossible>();
    m.NumeroEntete = ANumeroEntete;
    return true;
  });
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::AjouterOptionsAffichageEleveTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionAffichageElevePourReleveEtBulletin AOptionsAffichageEleve, TypeOptionOperationTableau AOption) {
  // `true` adds the options and `false`, in the matching Enlever operation, removes them. The
  // pairs that follow differ only in the field and in the type of set.
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageEleve, AOptionsAffichageEleve, true, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::EnleverOptionsAffichageEleveTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionAffichageElevePourReleveEtBulletin AOptionsAffichageEleve, TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageEleve, AOptionsAffichageEleve, false, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::AjouterOptionsAffichageDestinataireTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin AOptionsAffichageDestinataire,
    TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageDestinataire, AOptionsAffichageDestinataire,
                                true, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::EnleverOptionsAffichageDestinataireTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionAffichageDestinatairePourReleveEtBulletin AOptionsAffichageDestinataire,
    TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageDestinataire, AOptionsAffichageDestinataire,
                                false, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::AjouterOptionsAffichageMentionParticuliereTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionMentionParticulirePourReleveEtBulletin AOptionsAffichageMentionParticuliere,
    TypeOptionOperationTableau AOption) {
  // The member pointer fixes both the field and the type of set, so a set meant for another field
  // of a different type does not compile.
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageMentionParticuliere,
                                AOptionsAffichageMentionParticuliere, true, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::EnleverOptionsAffichageMentionParticuliereTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionMentionParticulirePourReleveEtBulletin AOptionsAffichageMentionParticuliere,
    TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageMentionParticuliere,
                                AOptionsAffichageMentionParticuliere, false, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierLibelleMentionTableau(std::span<const uint32_t> ATableauMaquettes,
                                                                      const std::string& ALibelleMention,
                                                                      TypeOptionOperationTableau AOption) {
  // A blank label is stored as it is, unlike the three labels that only report cards have, where a
  // blank leaves the old text.
  return ModifierTexteTableau(ATableauMaquettes, &T::LibelleMention, ALibelleMention, kTailleMaxLibelleMention, false,
                              AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::AjouterOptionsAffichageQuelsServicesTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionQuelsServicesPourReleveEtBulletin AOptionsAffichageQuelsServices,
    TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageQuelsServices, AOptionsAffichageQuelsServices,
                                true, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::EnleverOptionsAffichageQuelsServicesTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionQuelsServicesPourReleveEtBulletin AOptionsAffichageQuelsServices,
    TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageQuelsServices, AOptionsAffichageQuelsServices,
                                false, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::AjouterOptionsAffichageQuelsSousServicesTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionQuelsServicesPourReleveEtBulletin AOptionsAffichageQuelsSousServices,
    TypeOptionOperationTableau AOption) {
  // Services and sub-services use the same type of set, so the compiler would not notice the two
  // fields being exchanged: the member pointer must be the one for sub-services.
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageQuelsSousServices,
                                AOptionsAffichageQuelsSousServices, true, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::EnleverOptionsAffichageQuelsSousServicesTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionQuelsServicesPourReleveEtBulletin AOptionsAffichageQuelsSousServices,
    TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageQuelsSousServices,
                                AOptionsAffichageQuelsSousServices, false, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::AjouterOptionsAffichageZizAzovarezTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionZizAzovarezPourReleveEtBulletin AOptionsAffichageZizAzovarez,
    TypeOptionOperationTableau AOption) {
  // Adding the missed hours alone to a template without either absence option has no lasting
  // effect: ModifierOptionsTableau takes them out again before the record is written. They must
  // come with an absence option, or after one.
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageZizAzovarez, AOptionsAffichageZizAzovarez,
                                true, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::EnleverOptionsAffichageZizAzovarezTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionZizAzovarezPourReleveEtBulletin AOptionsAffichageZizAzovarez,
    TypeOptionOperationTableau AOption) {
  // Removing the last absence option also removes the missed hours. From justified absences and
  // missed hours, taking away justified absences leaves neither, and adding the absences again
  // later does not bring the hours back.
  return ModifierOptionsTableau(ATableauMaquettes, &T::OptionsAffichageZizAzovarez, AOptionsAffichageZizAzovarez,
                                false, AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierAvecSignataireTableau(std::span<const uint32_t> ATableauMaquettes,
                                                                      bool AAvecSignataire,
                                                                      TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauMaquettes, AOption, [&](T& m) {
    // Only the flag changes: the signatory's name and signature number stay in the template when
    // it is turned off, and are there again when it is turned on.
    m.AvecSignataire = AAvecSignataire;
    return true;
  });
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierNomSignataireTableau(std::span<const uint32_t> ATableauMaquettes,
                                                                     const std::string& ANomSignataire,
                                                                     TypeOptionOperationTableau AOption) {
  // An empty name is accepted and clears the field.
  return ModifierTexteTableau(ATableauMaquettes, &T::NomSignataire, ANomSignataire, kTailleMaxNomSignataire, false,
                              AOption);
}

template <class I, class T>
Intf<IResultat> TServiceMaquette<I, T>::ModifierNumeroSignatureTableau(std::span<const uint32_t> ATableauMaquettes,
                                                                       uint32_t ANumeroSignature,
                                                                       TypeOptionOperationTableau AOption) {
  TXiSignature* signatures = this->BaseXiKC()->XiSignature();
  return ModifierTableau(ATableauMaquettes, AOption, [&](T& m) {
    // Unlike the header number, 0 is allowed: it skips the existence test and leaves the template
    // without a signature. Another number must exist in the signature table, otherwise the refusal
    // is raised before the field changes.
    if (ANumeroSignature != 0 && !signatures->ArticleExiste(ANumeroSignature))
      LeverResultat<TResultatBaseModificationElementImpossible>();
    m.NumeroSignature = ANumeroSignature;
    return true;
  });
}

// The member functions are defined in this source file, so the two kinds must be instantiated here
// for other files to link with them. A further kind of template needs its own line. The member
// templates ModifierTableau and ModifierOptionsTableau are not covered by this; they are
// instantiated where this file uses them.
template class TServiceMaquette<IServiceMaquetteBulletin, TypeMaquetteBulletin>;
template class TServiceMaquette<IServiceMaquetteReleve, TypeMaquetteReleve>;

// --- report cards

void TServiceMaquetteBulletin::DeclarerService() {
  // The names listed here are the array operations that only report cards have. A new one must be
  // added to this list as well as defined below, or its template numbers are not declared to the
  // serializer.
  DeclarerMaquettes("ANumeroMaquetteBulletin",
                    {"ModifierLibelleAppreciationTableau", "ModifierLibelleCorrectionTableau",
                     "ModifierLibelleMoyenneCorrigeeTableau", "AjouterOptionsAffichageServiceEtMoyenneTableau",
                     "EnleverOptionsAffichageServiceEtMoyenneTableau", "AjouterOptionsAffichageAppreciationTableau",
                     "EnleverOptionsAffichageAppreciationTableau"});
}

Intf<IResultat> TServiceMaquetteBulletin::ModifierLibelleAppreciationTableau(
    std::span<const uint32_t> ATableauMaquettes, const std::string& ALibelleAppreciation,
    TypeOptionOperationTableau AOption) {
  // `true` makes a blank text leave each template's label unchanged, so this label cannot be
  // emptied through this operation.
  return ModifierTexteTableau(ATableauMaquettes, &TypeMaquetteBulletin::LibelleAppreciation, ALibelleAppreciation,
                              kTailleMaxLibelleAppreciation, true, AOption);
}

Intf<IResultat> TServiceMaquetteBulletin::ModifierLibelleCorrectionTableau(std::span<const uint32_t> ATableauMaquettes,
                                                                          const std::string& ALibelleCorrection,
                                                                          TypeOptionOperationTableau AOption) {
  // Same rule for a blank text, with a shorter limit: the label is cut to 30 UTF-16 units instead
  // of 40.
  return ModifierTexteTableau(ATableauMaquettes, &TypeMaquetteBulletin::LibelleCorrection, ALibelleCorrection,
                              kTailleMaxLibelleCorrection, true, AOption);
}

Intf<IResultat> TServiceMaquetteBulletin::ModifierLibelleMoyenneCorrigeeTableau(
    std::span<const uint32_t> ATableauMaquettes, const std::string& ALibelleMoyenneCorrigee,
    TypeOptionOperationTableau AOption) {
  // A text of blanks alone is ignored, but blanks around a real text are stored, since only the
  // test trims.
  return ModifierTexteTableau(ATableauMaquettes, &TypeMaquetteBulletin::LibelleMoyenneCorrigee,
                              ALibelleMoyenneCorrigee, kTailleMaxLibelleMoyenneCorrigee, true, AOption);
}

Intf<IResultat> TServiceMaquetteBulletin::AjouterOptionsAffichageServiceEtMoyenneTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionServiceEtMoyennePourBulletin AOptionsAffichageServiceEtMoyenne,
    TypeOptionOperationTableau AOption) {
  // The set goes through VerifierEnsemble like the shared ones, so a bit outside the enumeration
  // refuses the call before the loop.
  return ModifierOptionsTableau(ATableauMaquettes, &TypeMaquetteBulletin::OptionsAffichageServiceEtMoyenne,
                                AOptionsAffichageServiceEtMoyenne, true, AOption);
}

Intf<IResultat> TServiceMaquetteBulletin::EnleverOptionsAffichageServiceEtMoyenneTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionServiceEtMoyennePourBulletin AOptionsAffichageServiceEtMoyenne,
    TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &TypeMaquetteBulletin::OptionsAffichageServiceEtMoyenne,
                                AOptionsAffichageServiceEtMoyenne, false, AOption);
}

Intf<IResultat> TServiceMaquetteBulletin::AjouterOptionsAffichageAppreciationTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionAppreciationPourBulletin AOptionsAffichageAppreciation, TypeOptionOperationTableau AOption) {
  // Works on the display options only; the text of the appreciation label has its own operation
  // above.
  return ModifierOptionsTableau(ATableauMaquettes, &TypeMaquetteBulletin::OptionsAffichageAppreciation,
                                AOptionsAffichageAppreciation, true, AOption);
}

Intf<IResultat> TServiceMaquetteBulletin::EnleverOptionsAffichageAppreciationTableau(
    std::span<const uint32_t> ATableauMaquettes,
    TypeEnsembleOptionAppreciationPourBulletin AOptionsAffichageAppreciation, TypeOptionOperationTableau AOption) {
  return ModifierOptionsTableau(ATableauMaquettes, &TypeMaquetteBulletin::OptionsAffichageAppreciation,
                                AOptionsAffichageAppreciation, false, AOption);
}

// --- transcripts

void TServiceMaquetteReleve::DeclarerService() {
  // Transcripts add only the pair on the display of assignments to the common operations; the
  // extra labels of report cards do not exist for them.
  DeclarerMaquettes("ANumeroMaquetteReleve",
                    {"AjouterOptionsAffichageDevoirsTableau", "EnleverOptionsAffichageDevoirsTableau"});
}

Intf<IResultat> TServiceMaquetteReleve::AjouterOptionsAffichageDevoirsTableau(
    std::span<const uint32_t> ATableauMaquettes, TypeEnsembleOptionDevoirsPourReleve AOptionsAffichageDevoirs,
    TypeOptionOperationTableau AOption) {
  // TypeMaquetteReleve is named directly instead of T because this field belongs to transcripts
  // and not to the shared template code.
  return ModifierOptionsTableau(ATableauMaquettes, &TypeMaquetteReleve::OptionsAffichageDevoirs,
                                AOptionsAffichageDevoirs, true, AOption);
}

Intf<IResultat> TServiceMaquetteReleve::EnleverOptionsAffichageDevoirsTableau(
    std::span<const uint32_t> ATableauMaquettes, TypeEnsembleOptionDevoirsPourReleve AOptionsAffichageDevoirs,
    TypeOptionOperationTableau AOption) {
  // Removes only the options given; the others shown for assignments stay as they are in each
  // template.
  return ModifierOptionsTableau(ATableauMaquettes, &TypeMaquetteReleve::OptionsAffichageDevoirs,
                                AOptionsAffichageDevoirs, false, AOption);
}

}  // namespace kc
