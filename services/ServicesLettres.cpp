// The services of sent letters and of letter templates.
#include "services/ServicesLettres.h"

#include <filesystem>

#include "model/AccesseursServices.h"
#include "model/Absences.h"
#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/MessagesEnvoyes.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/FichierExterne_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The genres of the external files: templates, sent letters, shipped
// originals of the templates.
constexpr uint32_t kGenreLettreType = 2;
// Templates and sent letters are told apart in the external files by this genre, which is given
// once, when CreerFichier makes the file.
constexpr uint32_t kGenreLettreEnvoyee = 3;
// Used here only to find the folder of the originals; no file is created with this genre.
constexpr uint32_t kGenreLettreOriginale = 11;

// The service is asked of the root at each use and not kept in a field, so every caller works with
// the one the root gives at that moment.
Intf<IServiceFichierExterne> ServiceFichiers(TBaseXiKC* racine) {
  return ServiceDeBaseRequis<IServiceFichierExterne>(racine, "IServiceFichierExterne");
}

// The stored form of a kind of person, refused outside its type.
int32_t GenreStocke(TypeGenreIndividu genre) { return CardinalEnInteger(GenreIndividuEnCardinal(genre)); }
// Callers convert before they open their transaction, so a category out of its type is refused
// with nothing written.
int32_t CategorieStockee(TypeCategorieMessage categorie) {
  return CardinalEnInteger(CategorieMessageEnCardinal(categorie));
}

// Only a missing name or a null stream is refused. The content is not looked at: a stream of zero
// bytes passes.
void VerifierContexte(const std::string& nom, const TFluxSerialisable* flux) {
  if (nom.empty() || !flux) LeverResultat<TResultatBaseContexteIncorrect>();
}

}  // namespace

// --- sent letters

template <class... I>
void TServiceLettreEnvoyeeDe<I...>::DecrireCommun(IInfoServiceInvocable& info) {
  // Tells the invocation layer which parameters are article numbers and of which table. Operations
  // and parameters are designated by text, which the compiler does not check: renaming one in the
  // interface requires the same change here.
  TBaseXiKC* b = this->BaseXiKC();
  TXiLettreEnvoyee* lettres = b->XiLettreEnvoyee();
  for (const char* o : {"ModifierLettreType", "ModifierDateEnvoi", "ModifierMedia", "Supprimer"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroLettreEnvoyee", lettres);
  // For the operations on arrays, the path ends in ".Elements": the serialiser applies to each
  // number of the array, not to the array parameter.
  for (const char* o : {"ModifierLettreTypeTableau", "ModifierMediaTableau", "SupprimerTableau"})
    DefinirSerialisateurNumeroArticle(info, o, "ATableauLettresEnvoyees.Elements", lettres);
  // These two also carry a template number, which belongs to another table than the letter number
  // described above.
  for (const char* o : {"ModifierLettreType", "ModifierLettreTypeTableau"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroLettreType", b->XiLettreType());
}

// Template number 0 detaches the letter from its template; the deletion of a template relies on
// it. The null answer means there is nothing to report: a failure leaves as an exception, which is
// what the array version below needs, since it ignores the value returned.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::ModifierLettreType(uint32_t ANumeroLettreEnvoyee,
                                                                  uint32_t ANumeroLettreType) {
  ModifierArticle(*this->BaseXiKC()->XiLettreEnvoyee(), ANumeroLettreEnvoyee, true,
                  [&](TypeLettreEnvoyeeCP& l) { l.NumeroLettreType = ANumeroLettreType; });
  return nullptr;
}

// Applies the single operation to each number and collects the outcome per letter. AOption decides
// what happens to the rest after a failure.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::ModifierLettreTypeTableau(
    std::span<const uint32_t> ATableauLettresEnvoyees, uint32_t ANumeroLettreType, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiLettreEnvoyee(),
                                  ATableauLettresEnvoyees, AOption,
                                  [&](uint32_t n) { ModifierLettreType(n, ANumeroLettreType); });
}

// The date stored here is the one SupprimerToutesAvant compares, so changing it can bring a letter
// into or out of that deletion.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::ModifierDateEnvoi(uint32_t ANumeroLettreEnvoyee, TDateTime ADateEnvoi) {
  ModifierArticle(*this->BaseXiKC()->XiLettreEnvoyee(), ANumeroLettreEnvoyee, true,
                  [&](TypeLettreEnvoyeeCP& l) { l.DateEnvoi = ADateEnvoi; });
  return nullptr;
}

template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::ModifierMedia(uint32_t ANumeroLettreEnvoyee,
                                                             TypeMediaLettreEnvoyee AMedia) {
  ModifierArticle(*this->BaseXiKC()->XiLettreEnvoyee(), ANumeroLettreEnvoyee, true,
                  [&](TypeLettreEnvoyeeCP& l) { l.Media = AMedia; });
  return nullptr;
}

// Same scheme as ModifierLettreTypeTableau: one medium for all the letters given.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::ModifierMediaTableau(std::span<const uint32_t> ATableauLettresEnvoyees,
                                                                    TypeMediaLettreEnvoyee AMedia,
                                                                    TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiLettreEnvoyee(),
                                  ATableauLettresEnvoyees, AOption, [&](uint32_t n) { ModifierMedia(n, AMedia); });
}

// The mode is a state of this service object and lasts until the next call, whoever deletes in
// between. The old value is handed back so that the caller can restore it: if the mode is false, a
// call with true answers false, and passing that false back ends the change. AOn is a copy, so
// writing AOnPrecedent first cannot alter it.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::ChangeModeSuppressionFichierExterne(bool AOn, bool& AOnPrecedent) {
  AOnPrecedent = FModeSuppressionFichierExterne;
  FModeSuppressionFichierExterne = AOn;
  return nullptr;
}

// Deletes the letter and its external file in one transaction. All the bulk deletions below end
// here, so the check, the file handling and the mode hold for them too.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::Supprimer(uint32_t ANumeroLettreEnvoyee) {
  TBaseXiKC* b = this->BaseXiKC();
  TXiLettreEnvoyee* lettres = b->XiLettreEnvoyee();
  this->ExecuterEnTransaction([&] {
    TServiceBase::VerifierSuppressionArticle(*lettres, ANumeroLettreEnvoyee);
    TypeLettreEnvoyeeCP l;
    // The record is copied before the deletion because its file number is still needed afterwards.
    lettres->LireArticleExistant(ANumeroLettreEnvoyee, l);
    lettres->SupprimerArticle(ANumeroLettreEnvoyee);
    // A letter without file (number 0), or whose file record no longer exists, is deleted alone.
    // This return leaves only the lambda: the transaction ends normally and the deletion of the
    // letter stands.
    if (l.NumeroFichierExterne == 0 || !b->XiFichierExterne()->Donnees(l.NumeroFichierExterne)) return;
    Intf<IServiceFichierExterne> fichiers = ServiceFichiers(b);
    // The mode is read at the time of the deletion. It chooses between SupprimerFichier and
    // SupprimerArticle of the file service; in both cases the letter has already gone, so no
    // letter is left naming a removed file.
    if (FModeSuppressionFichierExterne)
      fichiers->SupprimerFichier(l.NumeroFichierExterne, true);
    else
      fichiers->SupprimerArticle(l.NumeroFichierExterne);
  });
  return nullptr;
}

// Fills its result by hand instead of calling ExecuterOperationTableau, because the letters to
// delete are chosen while the table is gone through. Letters that are not old enough do not appear
// among the deletions attempted.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::SupprimerToutesAvant(TDateTime ADateLimite,
                                                                    TypeOptionOperationTableau AOption) {
  TXiLettreEnvoyee* lettres = this->BaseXiKC()->XiLettreEnvoyee();
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Suppression, lettres);
  for (uint32_t n : lettres->GetNumerosArticles()) {
    const TypeLettreEnvoyeeCP* l = lettres->Donnees(n);
    // The limit itself is excluded: with a limit at noon, a letter of 11:59 is deleted and one of
    // 12:00 stays. A number whose record can no longer be read is passed over without an error.
    // The pointer is not used after Supprimer, which removes the record it points to.
    if (!l || !(l->DateEnvoi < ADateLimite)) continue;
    ExecuterElementTableau(*resultat, n, AOption, [&] { Supprimer(n); });
  }
  return ResultatOperationTableau(*resultat, AOption);
}

template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::SupprimerTableau(std::span<const uint32_t> ATableauLettresEnvoyees,
                                                                TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, this->BaseXiKC()->XiLettreEnvoyee(),
                                  ATableauLettresEnvoyees, AOption, [&](uint32_t n) { Supprimer(n); });
}

// The numbers are copied into a vector before the first deletion, so the list does not move while
// the table shrinks.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::SupprimerToutes(TypeOptionOperationTableau AOption) {
  const std::vector<uint32_t> toutes = this->BaseXiKC()->XiLettreEnvoyee()->GetNumerosArticles();
  return SupprimerTableau(toutes, AOption);
}

// The output is set to null before anything can fail, so a caller that catches an exception never
// holds a stale pointer. On success release() gives the stream up: the caller owns it and must
// free it.
template <class... I>
Intf<IResultat> TServiceLettreEnvoyeeDe<I...>::RecupererStreamFichier(uint32_t ANumeroLettreEnvoyee,
                                                                      TFluxSerialisable*& AStreamFichier) {
  AStreamFichier = nullptr;
  TBaseXiKC* b = this->BaseXiKC();
  TypeLettreEnvoyeeCP l;
  b->XiLettreEnvoyee()->LireArticleExistant(ANumeroLettreEnvoyee, l);
  AStreamFichier = b->XiFichierExterne()->ChargerFichier(l.NumeroFichierExterne).release();
  return nullptr;
}

// The member functions are defined in this source file, so only the combinations instantiated here
// can be linked. A further variant of the service needs its own line.
template class TServiceLettreEnvoyeeDe<IServiceLettreEnvoyeeCP, IServiceLettreEnvoyeeServeur>;
template class TServiceLettreEnvoyeeDe<IServiceLettreEnvoyee, IServiceLettreEnvoyeeServeur>;

namespace {

// Shared by the two classes below, since both also expose the server interface, whose operation is
// not covered by DecrireCommun.
void DecrireServeurLettreEnvoyee(IInfoServiceInvocable& info, TBaseXiKC* b) {
  DefinirSerialisateurNumeroArticle(info, "RecupererStreamFichier", "ANumeroLettreEnvoyee", b->XiLettreEnvoyee());
}

}  // namespace

// Declares the two interfaces separately, each with the client types of the common services. The
// lambdas use the object itself to reach the tables of its base.
void TServiceLettreEnvoyeeCP::DeclarerService() {
  DeclarerServiceMetier<IServiceLettreEnvoyeeCP>([this](IInfoServiceInvocable& info) { DecrireCommun(info); },
                                                 kTypesDeClientServicesCommuns);
  DeclarerServiceMetier<IServiceLettreEnvoyeeServeur>(
      [this](IInfoServiceInvocable& info) { DecrireServeurLettreEnvoyee(info, BaseXiKC()); },
      kTypesDeClientServicesCommuns);
}

// Adds to the common operations those that exist only in this interface: creation and the handling
// of a deleted person. No list of client types is given here, so the default of
// DeclarerServiceMetier applies.
void TServiceLettreEnvoyee::DeclarerService() {
  DeclarerServiceMetier<IServiceLettreEnvoyee>([this](IInfoServiceInvocable& info) {
    DecrireCommun(info);
    TBaseXiKC* b = BaseXiKC();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroLettreType", b->XiLettreType());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroEntete", b->XiEntete());
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", b->XiLettreEnvoyee());
    // A person's number means nothing without its kind, which selects the table. Each number below
    // is therefore tied to the genre parameter passed beside it, and the pairs must not be
    // crossed.
    const std::vector<TXiClientServeur_*>& individus = TablesParGenre<TypeGenreIndividu>(*b);
    DefinirSerialisateurNumeroEtGenreArticle(info, "Creer", "ANumeroDestinataire", individus, "AGenreDestinataire");
    DefinirSerialisateurNumeroEtGenreArticle(info, "Creer", "ANumeroCible", individus, "AGenreCible");
    DefinirSerialisateurNumeroEtGenreArticle(info, "GererSuppressionCibleOuDestinataire", "ANumeroCibleOuDestinataire",
                                             individus, "AGenreCibleOuDestinataire");
  });
  DeclarerServiceMetier<IServiceLettreEnvoyeeServeur>(
      [this](IInfoServiceInvocable& info) { DecrireServeurLettreEnvoyee(info, BaseXiKC()); });
}

// Works in three steps: check and convert the arguments, fill a record in memory, then create the
// file and the letter in one transaction. Names are stored as text next to the numbers, so the
// letter still shows them once GererSuppressionCibleOuDestinataire has reset a number to 0.
Intf<IResultat> TServiceLettreEnvoyee::Creer(const std::string& ANomFichier, TFluxSerialisable* AStreamFichier,
                                             TypeGenreIndividu AGenreDestinataire, const std::string& ANomDestinataire,
                                             uint32_t ANumeroDestinataire, TypeGenreIndividu AGenreCible,
                                             const std::string& ANomCible, const std::string& ANomClasseCible,
                                             uint32_t ANumeroCible, TypeCategorieMessage ACategorie,
                                             TDateTime ADateEnvoi, const std::string& ALibelleLettreType,
                                             uint32_t ANumeroLettreType, uint32_t ANumeroEntete,
                                             TypeMediaLettreEnvoyee AMedia, uint32_t& ANumeroCree) {
  // Set first, so that any failure below leaves 0 as the answer.
  ANumeroCree = 0;
  VerifierContexte(ANomFichier, AStreamFichier);
  TBaseXiKC* b = BaseXiKC();
  TXiLettreEnvoyee* lettres = b->XiLettreEnvoyee();
  // Everything the caller gave is checked before the store writes a byte.
  const std::string nom = TXiLettreEnvoyeeCP::GetNomFichier(ANomFichier);
  TypeLettreEnvoyeeCP l;
  // Starts from the table's initial record, so a field not assigned below keeps the table's
  // starting value.
  lettres->InitialiserArticle(l);
  l._GenreDestinataire = GenreStocke(AGenreDestinataire);
  l.NomDestinataire = ANomDestinataire;
  l.NumeroDestinataire = ANumeroDestinataire;
  l._GenreCible = GenreStocke(AGenreCible);
  l.NomCible = ANomCible;
  l.NomClasseCible = ANomClasseCible;
  l.NumeroCible = ANumeroCible;
  l._Categorie = CategorieStockee(ACategorie);
  l.DateEnvoi = ADateEnvoi;
  l.LibelleLettreType = ALibelleLettreType;
  l.NumeroLettreType = ANumeroLettreType;
  l.ProduitEnvoyeur = PNV_KC;
  l.NumeroEntete = ANumeroEntete;
  l.Media = AMedia;
  // The new number stays in a local until the transaction has ended. Writing ANumeroCree inside it
  // could give the caller the number of a letter that was then rolled back.
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    // The file must come first: its number is written straight into the record, and
    // VerifierReferencements then checks a record that is complete. If the check or the creation
    // fails, the file's creation fails with the same transaction.
    ServiceFichiers(b)->CreerFichier(nom, kGenreLettreEnvoyee, AStreamFichier, l.NumeroFichierExterne);
    lettres->VerifierReferencements(&l);
    cree = lettres->Creer(l);
  });
  ANumeroCree = cree;
  return nullptr;
}

// Called when a person disappears. The letters are kept: only the number is reset to 0, while the
// kind and the names remain as a trace of whom the letter concerned.
Intf<IResultat> TServiceLettreEnvoyee::GererSuppressionCibleOuDestinataire(TypeGenreIndividu AGenreCibleOuDestinataire,
                                                                           uint32_t ANumeroCibleOuDestinataire) {
  TXiLettreEnvoyee* lettres = BaseXiKC()->XiLettreEnvoyee();
  // Converted before the transaction, because the same stored form is what the two searches below
  // compare.
  const int32_t genre = GenreStocke(AGenreCibleOuDestinataire);
  ExecuterEnTransaction([&] {
    for (uint32_t n : lettres->GetLettresDuDestinataire(ANumeroCibleOuDestinataire, genre))
      ModifierArticle(*lettres, n, false, [](TypeLettreEnvoyeeCP& l) { l.NumeroDestinataire = 0; });
    // A person can be both the recipient and the subject of one letter. The two roles are searched
    // separately, so such a letter is changed twice and ends with both numbers at 0.
    for (uint32_t n : lettres->GetLettresDeLaCible(ANumeroCibleOuDestinataire, genre))
      ModifierArticle(*lettres, n, false, [](TypeLettreEnvoyeeCP& l) { l.NumeroCible = 0; });
  });
  return nullptr;
}

// --- letter templates

template <class... I>
void TServiceLettreTypeDe<I...>::DecrireCommun(IInfoServiceInvocable& info) {
  // The template counterpart of the description of sent letters: the single operations use
  // ANumeroLettreType, the array operations the elements of their array. A new operation on a
  // template must be added to one of these lists.
  TBaseXiKC* b = this->BaseXiKC();
  TXiLettreType* modeles = b->XiLettreType();
  for (const char* o :
       {"ModifierNomFichier", "ModifierStreamFichier", "ModifierEnregistrementStreamFichier", "ModifierLibelle",
        "ModifierOrigineCreation", "ModifierIdentLettreTypeSuivante", "ModifierDelaiLettreTypeSuivante",
        "ModifierProposeeParDefaut", "ModifierFichierPresent", "ModifierEntete", "RestaurerLettreOriginale",
        "Supprimer"})
    DefinirSerialisateurNumeroArticle(info, o, "ANumeroLettreType", modeles);
  for (const char* o : {"ModifierProposeeParDefautTableau", "SupprimerTableau"})
    DefinirSerialisateurNumeroArticle(info, o, "ATableauLettresTypes.Elements", modeles);
  // ModifierEntete appears twice, since it takes both a template number and a header number, each
  // from its own table.
  DefinirSerialisateurNumeroArticle(info, "ModifierEntete", "ANumeroEntete", b->XiEntete());
}

// Renames the template's external file and changes the label together: both succeed or neither
// does.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierNomFichier(uint32_t ANumeroLettreType,
                                                               const std::string& ANomFichier,
                                                               const std::string& ALibelle) {
  TBaseXiKC* b = this->BaseXiKC();
  TXiLettreType* modeles = b->XiLettreType();
  const std::string nom = TXiLettreTypeCP::GetNomFichier(ANomFichier);
  this->ExecuterEnTransaction([&] {
    // Checked explicitly and first, because the file is renamed before the template's own record
    // goes through a modification.
    TServiceBase::VerifierModificationArticle(*modeles, ANumeroLettreType);
    TypeLettreTypeCP m;
    modeles->LireArticleExistant(ANumeroLettreType, m);
    ServiceFichiers(b)->ModifierNomFichier(m.NumeroFichierExterne, nom, true);
    ModifierLibelle(ANumeroLettreType, ALibelle);
    // The flag is written only when it was false, which spares a modification of the record in the
    // usual case.
    if (!m.FichierPresent) ModifierFichierPresent(ANumeroLettreType, true);
  });
  return nullptr;
}

// Replaces the content of the template's file; the name and the label do not change.
// AFichierPhysiqueSeulement is handed to the file service as it is.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierStreamFichier(uint32_t ANumeroLettreType,
                                                                  TFluxSerialisable* AStreamFichier,
                                                                  bool AFichierPhysiqueSeulement) {
  if (!AStreamFichier) LeverResultat<TResultatBaseContexteIncorrect>();
  TBaseXiKC* b = this->BaseXiKC();
  this->ExecuterEnTransaction([&] {
    TypeLettreTypeCP m;
    b->XiLettreType()->LireArticleExistant(ANumeroLettreType, m);
    ServiceFichiers(b)->ModifierFichier(m.NumeroFichierExterne, AStreamFichier, AFichierPhysiqueSeulement);
    // A content has just been supplied, so a template marked as having lost its file is marked
    // present again, in the same transaction.
    if (!m.FichierPresent) ModifierFichierPresent(ANumeroLettreType, true);
  });
  return nullptr;
}

// Does the replacement in two steps, the physical file and then its record. ModifierStreamFichier
// opens a transaction itself, so it runs nested in this one, and a failure of the second step
// concerns both.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierEnregistrementStreamFichier(uint32_t ANumeroLettreType,
                                                                                TFluxSerialisable* AStreamFichier) {
  if (!AStreamFichier) LeverResultat<TResultatBaseContexteIncorrect>();
  TBaseXiKC* b = this->BaseXiKC();
  this->ExecuterEnTransaction([&] {
    TypeLettreTypeCP m;
    b->XiLettreType()->LireArticleExistant(ANumeroLettreType, m);
    ModifierStreamFichier(ANumeroLettreType, AStreamFichier, true);
    // The first step has read the stream. Without going back to 0 the second would start from
    // where the first stopped and miss the content.
    AStreamFichier->SetPosition(0);
    ServiceFichiers(b)->ModifierEnregistrement(m.NumeroFichierExterne, AStreamFichier);
  });
  return nullptr;
}

template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierLibelle(uint32_t ANumeroLettreType, const std::string& ALibelle) {
  ModifierArticle(*this->BaseXiKC()->XiLettreType(), ANumeroLettreType, true,
                  [&](TypeLettreTypeCP& m) { m.Libelle = ALibelle; });
  return nullptr;
}

// The origin arrives as a plain integer, not as the enumeration, so the range is tested by hand: 0
// and the last value are accepted, -1 and the last plus one raise ERangeError. If a value is added
// after OCLT_Pre_ParMotDePasse, the bound must follow or the new value will be refused.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierOrigineCreation(uint32_t ANumeroLettreType,
                                                                    int32_t A_OrigineCreation) {
  constexpr int32_t dernier = static_cast<int32_t>(TypeOrigineCreationLettreType::OCLT_Pre_ParMotDePasse);
  if (A_OrigineCreation < 0 || A_OrigineCreation > dernier) throw ERangeError();
  ModifierArticle(*this->BaseXiKC()->XiLettreType(), ANumeroLettreType, true,
                  [&](TypeLettreTypeCP& m) { m._OrigineCreation = A_OrigineCreation; });
  return nullptr;
}

// The follow-up is designated by the Ident of a template, not by its article number; the two must
// not be mixed. 0 means no follow-up and skips the search. The test comes before the modification,
// so an unknown Ident leaves the record as it was.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierIdentLettreTypeSuivante(uint32_t ANumeroLettreType,
                                                                            uint32_t AIdentLettreTypeSuivante) {
  TXiLettreType* modeles = this->BaseXiKC()->XiLettreType();
  // A follow-up must be a template of the table: no dangling reference.
  if (AIdentLettreTypeSuivante != 0 && modeles->NumeroDeIdent(AIdentLettreTypeSuivante) == 0)
    throw EExceptionArticleInexistant(modeles, 0);
  ModifierArticle(*modeles, ANumeroLettreType, false,
                  [&](TypeLettreTypeCP& m) { m.IdentLettreTypeSuivante = AIdentLettreTypeSuivante; });
  return nullptr;
}

// Stored independently of the follow-up: a delay is accepted even when no follow-up is set, and
// removing the follow-up does not reset it.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierDelaiLettreTypeSuivante(uint32_t ANumeroLettreType,
                                                                            uint32_t ADelaiLettreTypeSuivante) {
  ModifierArticle(*this->BaseXiKC()->XiLettreType(), ANumeroLettreType, false,
                  [&](TypeLettreTypeCP& m) { m.DelaiLettreTypeSuivante = ADelaiLettreTypeSuivante; });
  return nullptr;
}

template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierProposeeParDefaut(uint32_t ANumeroLettreType,
                                                                      bool AProposeeParDefaut) {
  ModifierArticle(*this->BaseXiKC()->XiLettreType(), ANumeroLettreType, false,
                  [&](TypeLettreTypeCP& m) { m.ProposeeParDefaut = AProposeeParDefaut; });
  return nullptr;
}

// Gives the same flag to all the templates listed. It does not touch the others, so it adds to or
// removes from the defaults rather than replacing the set.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierProposeeParDefautTableau(
    std::span<const uint32_t> ATableauLettresTypes, bool AProposeeParDefaut, TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, this->BaseXiKC()->XiLettreType(),
                                  ATableauLettresTypes, AOption,
                                  [&](uint32_t n) { ModifierProposeeParDefaut(n, AProposeeParDefaut); });
}

// Besides direct calls, this is how the other operations keep the flag in step with the file: true
// after a rename, a new content or a successful load, false after a failed load.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierFichierPresent(uint32_t ANumeroLettreType, bool AFichierPresent) {
  ModifierArticle(*this->BaseXiKC()->XiLettreType(), ANumeroLettreType, false,
                  [&](TypeLettreTypeCP& m) { m.FichierPresent = AFichierPresent; });
  return nullptr;
}

template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::ModifierEntete(uint32_t ANumeroLettreType, uint32_t ANumeroEntete) {
  TXiLettreType* modeles = this->BaseXiKC()->XiLettreType();
  // The references are checked inside the change, on the record that already carries the new
  // header number. Checking before the assignment would test the old header.
  ModifierArticle(*modeles, ANumeroLettreType, true, [&](TypeLettreTypeCP& m) {
    m.NumeroEntete = ANumeroEntete;
    modeles->VerifierReferencements(&m);
  });
  return nullptr;
}

// Puts the shipped content back in place of the present one. The original is found by file name:
// the template's external file and its original must bear the same name, so a template renamed to
// a name unknown in the folder has no original.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::RestaurerLettreOriginale(uint32_t ANumeroLettreType) {
  TBaseXiKC* b = this->BaseXiKC();
  this->ExecuterEnTransaction([&] {
    TypeLettreTypeCP m;
    b->XiLettreType()->LireArticleExistant(ANumeroLettreType, m);
    TXiFichierExterne* fichiers = b->XiFichierExterne();
    const std::string dossier = fichiers->GetRepertoireRacine(kGenreLettreOriginale);
    // With an error code these calls do not throw: a folder or a file that cannot be examined is
    // treated as absent and gets the same answer as a missing one.
    std::error_code ec;
    if (dossier.empty() || !std::filesystem::is_directory(dossier, ec))
      LeverResultat<TResultatRepertoireLettresOriginalesInexistant>();
    // Only one plain name is joined to the folder: never a path out of it.
    const std::string nom = fichiers->GetNomFichier(m.NumeroFichierExterne);
    // With a folder "originals" and a file "reminder.doc" this gives "originals/reminder.doc". The
    // path is built before the name is checked, but the disk is consulted only if EstNomSimple
    // accepts the name.
    const std::string chemin = dossier + "/" + nom;
    if (!platform::EstNomSimple(nom) || !std::filesystem::is_regular_file(chemin, ec))
      LeverResultat<TResultatLettreOriginaleInexistante>();
    // The whole file is read into memory, then copied into the stream.
    const std::string octets = platform::LireFichier(chemin);
    TPossede<TFluxSerialisable> flux(Nouveau<TFluxSerialisable>(false));
    flux->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    // Writing leaves the position at the end; the stream must be read from its start.
    flux->SetPosition(0);
    // Passing false asks for more than the physical file alone. The stream remains owned here and
    // is freed when the lambda ends, and the call also marks the file as present when needed.
    ModifierStreamFichier(ANumeroLettreType, flux.get(), false);
  });
  return nullptr;
}

// Removes everything that designates the template before the template itself, then its file, all
// in one transaction.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::Supprimer(uint32_t ANumeroLettreType) {
  TBaseXiKC* b = this->BaseXiKC();
  TXiLettreType* modeles = b->XiLettreType();
  this->ExecuterEnTransaction([&] {
    TServiceBase::VerifierSuppressionArticle(*modeles, ANumeroLettreType);
    TypeLettreTypeCP m;
    modeles->LireArticleExistant(ANumeroLettreType, m);
    // Templates that had this one as their follow-up are searched by Ident, the value they store,
    // and lose that follow-up. A template that follows itself is skipped, since it is about to be
    // deleted.
    for (uint32_t n : modeles->GetLettresTypesPrecedentes(m.Ident))
      if (n != ANumeroLettreType)
        ModifierArticle(*modeles, n, false, [](TypeLettreTypeCP& p) { p.IdentLettreTypeSuivante = 0; });
    // The point where the derived service detaches its own records. It must stay before
    // SupprimerArticle, while the template still exists.
    AvantSuppression(ANumeroLettreType);
    modeles->SupprimerArticle(ANumeroLettreType);
    // Uses the copy made before the deletion. Unlike sent letters, templates have no deletion
    // mode: the file is always removed with them, provided its record exists.
    if (m.NumeroFichierExterne != 0 && b->XiFichierExterne()->Donnees(m.NumeroFichierExterne))
      ServiceFichiers(b)->SupprimerFichier(m.NumeroFichierExterne, true);
  });
  return nullptr;
}

template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::SupprimerTableau(std::span<const uint32_t> ATableauLettresTypes,
                                                             TypeOptionOperationTableau AOption) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, this->BaseXiKC()->XiLettreType(),
                                  ATableauLettresTypes, AOption, [&](uint32_t n) { Supprimer(n); });
}

// Templates that may not be deleted are left out beforehand, so they are not reported as failures.
// With SupprimerTableau and an explicit list, the same templates would reach Supprimer and its
// check. The selection is complete before the first deletion.
template <class... I>
Intf<IResultat> TServiceLettreTypeDe<I...>::SupprimerToutes(TypeOptionOperationTableau AOption) {
  TXiLettreType* modeles = this->BaseXiKC()->XiLettreType();
  std::vector<uint32_t> supprimables;
  for (uint32_t n : modeles->GetNumerosArticles())
    if (modeles->PeutSupprimerArticle(n)) supprimables.push_back(n);
  return SupprimerTableau(supprimables, AOption);
}

// Loads the template's file and corrects FichierPresent from what is found, so a read can modify
// the record. There is no transaction around the whole: the rethrow would undo the correction made
// just before it.
template <class... I>
void TServiceLettreTypeDe<I...>::RecupererStreamFichier(uint32_t ANumeroLettreType,
                                                        TFluxSerialisable*& AStreamFichier) {
  AStreamFichier = nullptr;
  TBaseXiKC* b = this->BaseXiKC();
  TypeLettreTypeCP m;
  b->XiLettreType()->LireArticleExistant(ANumeroLettreType, m);
  TPossede<TFluxSerialisable> flux;
  try {
    flux = b->XiFichierExterne()->ChargerFichier(m.NumeroFichierExterne);
  } catch (const Exception&) {
    if (m.FichierPresent) ModifierFichierPresent(ANumeroLettreType, false);
    // Rethrows the exception caught, with its own type, after the flag has been updated; the
    // caller sees the loading error.
    throw;
  }
  if (!m.FichierPresent) ModifierFichierPresent(ANumeroLettreType, true);
  // Ownership passes to the caller only at the very end. If updating the flag fails, the stream is
  // still freed here and the output remains null.
  AStreamFichier = flux.release();
}

// As for sent letters, the two variants must be instantiated here for their members to be linked.
template class TServiceLettreTypeDe<IServiceLettreTypeCP, IServiceLettreTypeServeur>;
template class TServiceLettreTypeDe<IServiceLettreType, IServiceLettreTypeServeur>;

namespace {

void DecrireServeurLettreType(IInfoServiceInvocable& info, TBaseXiKC* b) {
  DefinirSerialisateurNumeroArticle(info, "RecupererStreamFichier", "ANumeroLettreType", b->XiLettreType());
}

}  // namespace

// Both interfaces are offered to the client types of the common services, as in the service of
// sent letters.
void TServiceLettreTypeCP::DeclarerService() {
  DeclarerServiceMetier<IServiceLettreTypeCP>([this](IInfoServiceInvocable& info) { DecrireCommun(info); },
                                              kTypesDeClientServicesCommuns);
  DeclarerServiceMetier<IServiceLettreTypeServeur>(
      [this](IInfoServiceInvocable& info) { DecrireServeurLettreType(info, BaseXiKC()); },
      kTypesDeClientServicesCommuns);
}

// Creation and the change of category belong to this interface only, so they are described here
// and not in DecrireCommun.
void TServiceLettreType::DeclarerService() {
  DeclarerServiceMetier<IServiceLettreType>([this](IInfoServiceInvocable& info) {
    DecrireCommun(info);
    TXiLettreType* modeles = BaseXiKC()->XiLettreType();
    for (const char* o : {"ModifierCategorie"}) DefinirSerialisateurNumeroArticle(info, o, "ANumeroLettreType", modeles);
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", modeles);
  });
  DeclarerServiceMetier<IServiceLettreTypeServeur>(
      [this](IInfoServiceInvocable& info) { DecrireServeurLettreType(info, BaseXiKC()); });
}

// Follows the same plan as the creation of a sent letter: arguments checked, record filled, then
// file and template created together.
Intf<IResultat> TServiceLettreType::Creer(const std::string& ANomFichier, TFluxSerialisable* AStreamFichier,
                                          TypeOrigineCreationLettreType AOrigineCreation, const std::string& ALibelle,
                                          TypeCategorieMessage ACategorie, TDateTime ADateCreation,
                                          TypeGenreIndividu AGenreDestinataire, TypeGenreIndividu AGenreCible,
                                          TypeOptionsVisibiliteMessage AOptionsVisibilite, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  VerifierContexte(ANomFichier, AStreamFichier);
  TBaseXiKC* b = BaseXiKC();
  TXiLettreType* modeles = b->XiLettreType();
  const std::string nom = TXiLettreTypeCP::GetNomFichier(ANomFichier);
  TypeLettreTypeCP m;
  modeles->InitialiserArticle(m);
  m._OrigineCreation = CardinalEnInteger(OrigineCreationLettreTypeEnCardinal(AOrigineCreation));
  m.Libelle = ALibelle;
  m._Categorie = CategorieStockee(ACategorie);
  // A new template starts with no follow-up, no delay, no header and not proposed by default.
  // These are changed afterwards by their own operations.
  m.IdentLettreTypeSuivante = 0;
  m.DelaiLettreTypeSuivante = 0;
  m.DateCreation = ADateCreation;
  m._GenreDestinataire = GenreStocke(AGenreDestinataire);
  m._GenreCible = GenreStocke(AGenreCible);
  m.ProposeeParDefaut = false;
  m.ProduitsUtilisateurs = TypeProduitsMessage{PNV_KC};
  m._OptionsVisibilite = TMethodesEnsembleOptionVisibiliteMessage::EnsembleEnCardinal(AOptionsVisibilite);
  // True from the start, because the file is created in the same transaction as the record: if one
  // is missing, so is the other.
  m.FichierPresent = true;
  m.EstExtrait = true;
  m.NumeroEntete = 0;
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    // The number of the new file goes directly into the record, which has to hold it before the
    // references are checked and the template is stored.
    ServiceFichiers(b)->CreerFichier(nom, kGenreLettreType, AStreamFichier, m.NumeroFichierExterne);
    modeles->VerifierReferencements(&m);
    cree = modeles->Creer(m);
  });
  // Assigned after the transaction, so the caller receives a number only for a template that was
  // really created.
  ANumeroCree = cree;
  return nullptr;
}

Intf<IResultat> TServiceLettreType::ModifierCategorie(uint32_t ANumeroLettreType, TypeCategorieMessage ACategorie) {
  // Converted outside the change, so an invalid category is refused before the record is opened.
  const int32_t categorie = CategorieStockee(ACategorie);
  ModifierArticle(*BaseXiKC()->XiLettreType(), ANumeroLettreType, true,
                  [&](TypeLettreTypeCP& m) { m._Categorie = categorie; });
  return nullptr;
}

// Called by Supprimer inside its transaction. Sent letters and absences survive the template:
// their reference to it is set to 0 through their own services, which keeps their rules in force.
void TServiceLettreType::AvantSuppression(uint32_t ANumeroLettreType) {
  TBaseXiKC* b = BaseXiKC();
  const std::vector<uint32_t> lettres = b->XiLettreEnvoyee()->GetLettresParLettreType(ANumeroLettreType);
  // The service is asked for only when there is work for it, so a template never used needs
  // neither of the other services. OOT_ContinuerSiErreur makes the call go on to the remaining
  // letters after a failure.
  if (!lettres.empty())
    ServiceDeBaseRequis<IServiceLettreEnvoyee>(b, "IServiceLettreEnvoyee")
        ->ModifierLettreTypeTableau(lettres, 0, OOT_ContinuerSiErreur);
  TXiAbsenceEleve* absences = b->XiAbsenceEleve();
  // An absence refers to templates in two distinct places, for the student and for the person
  // responsible. Both lists are read before either is changed, and an absence using this template
  // in both places appears in each.
  const std::vector<uint32_t> deLEleve = absences->GetAbsencesParLettreTypeEleve(ANumeroLettreType);
  const std::vector<uint32_t> duResponsable = absences->GetAbsencesParLettreTypeResponsable(ANumeroLettreType);
  if (deLEleve.empty() && duResponsable.empty()) return;
  Intf<IServiceAbsenceEleve> service = ServiceDeBaseRequis<IServiceAbsenceEleve>(b, "IServiceAbsenceEleve");
  // Each list has its own operation because each resets a different reference; an empty list makes
  // no call.
  if (!deLEleve.empty()) service->ModifierLettreTypeEleveTableau(deLEleve, 0, OOT_ContinuerSiErreur);
  if (!duResponsable.empty()) service->ModifierLettreTypeResponsableTableau(duResponsable, 0, OOT_ContinuerSiErreur);
}

}  // namespace kc
