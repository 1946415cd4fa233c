// The guardian and student-guardian relation services.
#include "services/ServiceResponsable.h"

#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/GenreIndividu.h"
#include "model/Responsables.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/NetXi.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// An empty identifier, set (a value never set does not unscramble).
TypeLoginChiffre LoginVide() {
  TypeLoginChiffre vide;
  vide.SetValeurEnClair("");
  return vide;
}

// The references a guardian's record names that the service checks.
void VerifierReferencesResponsable(TBaseXiKC* b, const TypeResponsable& r) {
  // The second argument, true, lets the number 0 through, so a guardian without situation,
  // civility or profession is accepted. The numbers inside Adresse are not looked at here, so a
  // caller relying on this function alone has checked three references and no more.
  b->XiSituation()->VerifierArticleExiste(r.NumeroSituation, true);
  b->XiCivilite()->VerifierArticleExiste(r.NumeroCivilite, true);
  b->XiProfession()->VerifierArticleExiste(r.NumeroProfession, true);
}

}  // namespace

// --- guardians

void TServiceResponsable::DeclarerService() {
  // Tells the service layer how to carry record numbers and records for the interface's methods.
  // Instead of naming the methods one by one, it walks through their parameters and decides by
  // parameter name, so a new method that reuses these names is covered without a change here.
  DeclarerServiceMetier<IServiceResponsable>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiClientServeur_* responsables = b->XiResponsable();
    // Pairs a parameter name with the table its numbers belong to. Three spellings of the guardian
    // array appear because the methods do not agree on one: ATableauResponsables,
    // ATableauResponsable and ATableau. A parameter under a name not listed here, and not handled
    // by the branches below, gets no serialiser from this loop, without any error being raised.
    const struct {
      const char* Parametre;
      TXiClientServeur_* Table;
    } numeros[] = {
        {"ANumeroResponsable", responsables},     {"ATableauResponsables.Elements", responsables},
        {"ATableauResponsable.Elements", responsables}, {"ATableau.Elements", responsables},
        {"ANumeroVille", b->XiLieu()},            {"ANumeroPays", b->XiPays()},
        {"ANumeroSituation", b->XiSituation()},   {"ANumeroProfession", b->XiProfession()},
        {"ANumeroCivilite", b->XiCivilite()},     {"ANumeroProvince", b->XiProvince()},
    };
    // The walk begins at index 3, so the methods at indexes 0 to 2 are left out.
    for (int32_t m = 3; m < info.GetNombreMethodes(); ++m) {
      TInfoMethodeServiceInvocable* methode = info.GetInfoMethodeDIndice(m);
      for (int32_t k = 0; k < methode->GetNombreParametres(); ++k) {
        const std::string nom = methode->GetIEmeInfoParametre(k)->FNom;
        // The record itself is declared as an article, unlike the plain numbers handled in the
        // other branches, and is therefore tested before the name table.
        if (nom == "AResponsable") {
          DeclarerArticleSiReseau(info, methode->FNom.c_str(), "AResponsable", responsables);
        } else if (nom == "ANumeroCree") {
          // The created number is an output of CreerSurModele, but it designates a guardian like
          // the input numbers and gets the same kind of serialiser.
          DefinirSerialisateurNumeroArticle(info, methode->FNom, nom, responsables);
        } else {
          // A scalar matches by its bare name, an array by its name plus ".Elements". For example
          // ATableauResponsables fails the first test, then "ATableauResponsables.Elements" equals
          // the second row, and the serialiser is set under that longer name, for the elements and
          // not for the array. ANumeroVille matches its row directly and takes the XiLieu table.
          for (const auto& n : numeros)
            if (nom == n.Parametre || nom + ".Elements" == n.Parametre)
              DefinirSerialisateurNumeroArticle(info, methode->FNom, n.Parametre, n.Table);
        }
      }
    }
  });
}

// Each public method that calls this passes its own name as a literal, which AppelExterieur uses
// to tell whether the call came from outside. Keep the literal and the method name equal when
// copying or renaming a method.
void TServiceResponsable::ExigerDroitSiExterieur(std::string_view operation, TypeDroitPersonne ADroit) {
  // The right is looked up only once the call is known to be external, since && stops at the first
  // false operand. PossedeDroit is virtual, so a derived class can change the answer for all the
  // operations guarded here.
  if (AppelExterieur(operation) && !PossedeDroit(ADroit)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// Builds a fresh helper at each call, bound to guardians by the connection kind. The rights test
// is handed over as a lambda that goes through PossedeDroit, so an override applies to the
// connection operations too. The lambda holds this: the helper must not outlive the service.
TIdentitesPersonnes TServiceResponsable::Identites() {
  return TIdentitesPersonnes(BaseXiKC(), TypeGenreConnexion::GConnex_Responsable,
                             [this](TypeDroitPersonne d) { return PossedeDroit(d); });
}

// Common path of the changes that set one reference of a guardian. The caller supplies the table
// to check against and champ, a lambda returning the field by reference. ModifierVille(12, 5), for
// instance, checks 5 in XiLieu, then sets Adresse.Ville of guardian 12 to 5.
template <class F>
void TServiceResponsable::ModifierReference(uint32_t ANumeroResponsable, TXiClientServeur_* table, uint32_t ANumero,
                                            F&& champ) {
  // Checked before the guardian is touched, so an unknown reference raises while his record is
  // still unchanged. The number 0 passes and clears the reference.
  table->VerifierArticleExiste(ANumero, true);
  // The assignment works because the lambdas declare auto& as their return type; with a plain auto
  // they would return a copy of the number instead of the field.
  ModifierArticle(*BaseXiKC()->XiResponsable(), ANumeroResponsable, false,
                  [&](TypeResponsable& r) { champ(r) = ANumero; });
}

// Shared by the array operations that change guardians and whose single operation returns nothing.
// It fixes the kind Modification and the guardian table. Deletion and the SMS authorisation do not
// use it: the first needs another kind, the second has a result to pass on for each element.
template <class F>
Intf<IResultat> TServiceResponsable::PourChaqueResponsable(std::span<const uint32_t> ATableau,
                                                           TypeOptionOperationTableau AOption, F&& operation) {
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiResponsable(), ATableau,
                                  AOption, std::forward<F>(operation));
}

// AResponsable is checked, stored, then given a first connection identity built from its Nom.
void TServiceResponsable::CreerSurModele(TypeResponsable& AResponsable, uint32_t& ANumeroCree) {
  // Cleared before the rights test, so a refused or failed creation hands back 0 and not whatever
  // the caller's variable held.
  ANumeroCree = 0;
  ExigerDroitSiExterieur("CreerSurModele", TypeDroitPersonne::CreerParent);
  TBaseXiKC* b = BaseXiKC();
  VerifierReferencesResponsable(b, AResponsable);
  // The number is kept in a local until the transaction is over. If the identity cannot be created
  // and the block raises, ANumeroCree is still 0 and the caller never sees the number of a record
  // that was not kept.
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    // The record comes first because the identity is attached to the number that Creer returns.
    cree = b->XiResponsable()->Creer(AResponsable);
    Identites().CreerIdentiteInitiale(cree, AResponsable.Nom);
  });
  ANumeroCree = cree;
}

// Takes a complete record, not a set of changes: a field the caller leaves at its default
// overwrites the stored one. To change a single field, use the specific methods below, which read
// the stored guardian first.
void TServiceResponsable::Modifier(uint32_t ANumeroResponsable, TypeResponsable& AResponsable) {
  ExigerDroitSiExterieur("Modifier", TypeDroitPersonne::ModifierParent);
  TBaseXiKC* b = BaseXiKC();
  VerifierReferencesResponsable(b, AResponsable);
  TypeResponsable stocke;
  // Read only for the Ident, and to raise on an unknown guardian before the write.
  b->XiResponsable()->LireArticleExistant(ANumeroResponsable, stocke);
  // Written into the caller's own record, so an Ident supplied by the caller is ignored and
  // replaced by the stored one.
  AResponsable.Ident = stocke.Ident;
  b->XiResponsable()->Modifier(ANumeroResponsable, AResponsable);
}

// XiLieu is the table that city numbers are checked against, as in the serialiser table of
// DeclarerService.
void TServiceResponsable::ModifierVille(uint32_t ANumeroResponsable, uint32_t ANumeroVille) {
  ExigerDroitSiExterieur("ModifierVille", TypeDroitPersonne::ModifierParent);
  ModifierReference(ANumeroResponsable, BaseXiKC()->XiLieu(), ANumeroVille,
                    [](TypeResponsable& r) -> auto& { return r.Adresse.Ville; });
}

// The pattern of the array operations: the right is tested once for the array under its own name,
// then the single operation runs on the elements with its own checks. A rule added to
// ModifierVille therefore holds for the array as well, and the city is checked again with each
// element.
Intf<IResultat> TServiceResponsable::ModifierVilleTableau(std::span<const uint32_t> ATableauResponsables,
                                                          uint32_t ANumeroVille, TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierVilleTableau", TypeDroitPersonne::ModifierParent);
  return PourChaqueResponsable(ATableauResponsables, AOption, [&](uint32_t n) { ModifierVille(n, ANumeroVille); });
}

void TServiceResponsable::ModifierPays(uint32_t ANumeroResponsable, uint32_t ANumeroPays) {
  ExigerDroitSiExterieur("ModifierPays", TypeDroitPersonne::ModifierParent);
  ModifierReference(ANumeroResponsable, BaseXiKC()->XiPays(), ANumeroPays,
                    [](TypeResponsable& r) -> auto& { return r.Adresse.NumeroPays; });
}

Intf<IResultat> TServiceResponsable::ModifierPaysTableau(std::span<const uint32_t> ATableauResponsables,
                                                         uint32_t ANumeroPays, TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierPaysTableau", TypeDroitPersonne::ModifierParent);
  return PourChaqueResponsable(ATableauResponsables, AOption, [&](uint32_t n) { ModifierPays(n, ANumeroPays); });
}

void TServiceResponsable::ModifierDestinataireEnvoiInfo(uint32_t ANumeroResponsable, bool ADestinataireEnvoiInfo) {
  ExigerDroitSiExterieur("ModifierDestinataireEnvoiInfo", TypeDroitPersonne::ModifierParent);
  // A flag has no table to be checked against, so this goes straight to ModifierArticle and not
  // through ModifierReference.
  ModifierArticle(*BaseXiKC()->XiResponsable(), ANumeroResponsable, false,
                  [&](TypeResponsable& r) { r.DestinataireEnvoiInfo = ADestinataireEnvoiInfo; });
}

Intf<IResultat> TServiceResponsable::ModifierDestinataireEnvoiInfoTableau(std::span<const uint32_t> ATableauResponsables,
                                                                          bool ADestinataireEnvoiInfo,
                                                                          TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierDestinataireEnvoiInfoTableau", TypeDroitPersonne::ModifierParent);
  return PourChaqueResponsable(ATableauResponsables, AOption,
                               [&](uint32_t n) { ModifierDestinataireEnvoiInfo(n, ADestinataireEnvoiInfo); });
}

void TServiceResponsable::ModifierSituation(uint32_t ANumeroResponsable, uint32_t ANumeroSituation) {
  ExigerDroitSiExterieur("ModifierSituation", TypeDroitPersonne::ModifierParent);
  // NumeroSituation sits in the guardian's record itself, while the city, country and province are
  // fields of Adresse.
  ModifierReference(ANumeroResponsable, BaseXiKC()->XiSituation(), ANumeroSituation,
                    [](TypeResponsable& r) -> auto& { return r.NumeroSituation; });
}

Intf<IResultat> TServiceResponsable::ModifierSituationTableau(std::span<const uint32_t> ATableauResponsables,
                                                              uint32_t ANumeroSituation,
                                                              TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierSituationTableau", TypeDroitPersonne::ModifierParent);
  return PourChaqueResponsable(ATableauResponsables, AOption,
                               [&](uint32_t n) { ModifierSituation(n, ANumeroSituation); });
}

void TServiceResponsable::ModifierProfession(uint32_t ANumeroResponsable, uint32_t ANumeroProfession) {
  ExigerDroitSiExterieur("ModifierProfession", TypeDroitPersonne::ModifierParent);
  ModifierReference(ANumeroResponsable, BaseXiKC()->XiProfession(), ANumeroProfession,
                    [](TypeResponsable& r) -> auto& { return r.NumeroProfession; });
}

Intf<IResultat> TServiceResponsable::ModifierProfessionTableau(std::span<const uint32_t> ATableauResponsables,
                                                               uint32_t ANumeroProfession,
                                                               TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierProfessionTableau", TypeDroitPersonne::ModifierParent);
  return PourChaqueResponsable(ATableauResponsables, AOption,
                               [&](uint32_t n) { ModifierProfession(n, ANumeroProfession); });
}

// Returns null when the change is done or was not needed, and a result object when it is refused.
// Unlike its neighbours it reads and writes the record itself, because it may have to stop between
// the two.
Intf<IResultat> TServiceResponsable::ModifierAutorisationSMS(uint32_t ANumeroResponsable, bool AAutorisationSMS) {
  ExigerDroitSiExterieur("ModifierAutorisationSMS", TypeDroitPersonne::ModifierParent);
  TXiResponsable* responsables = BaseXiKC()->XiResponsable();
  responsables->VerifierArticleExiste(ANumeroResponsable, true);
  TypeResponsable r;
  responsables->LireArticleExistant(ANumeroResponsable, r);
  // Nothing is written when the flag already has the wanted value. This comes before the telephone
  // test, so a guardian already authorised gets null even if his mobile number is empty.
  if (r.SMSAutorise == AAutorisationSMS) return nullptr;
  // Only switching on needs a number; switching off is accepted without one. With SMSAutorise
  // false, an empty Numero and true requested, the refusal is returned here and the record stays
  // as it was.
  if (AAutorisationSMS && r.TelephonePortable.Numero.empty())
    return NouveauResultat<TResultatBaseSMSimpossibleResponsableSansNoTelephone>();
  r.SMSAutorise = AAutorisationSMS;
  responsables->Modifier(ANumeroResponsable, r);
  return nullptr;
}

Intf<IResultat> TServiceResponsable::ModifierAutorisationSMSTableau(std::span<const uint32_t> ATableauResponsables,
                                                                    bool AAutorisationSMS,
                                                                    TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierAutorisationSMSTableau", TypeDroitPersonne::ModifierParent);
  // The variant that takes an operation returning a result: the lambda must return what
  // ModifierAutorisationSMS answers. With the plain ExecuterOperationTableau used elsewhere, the
  // refusal for a missing mobile number would not reach the array's result.
  return ExecuterOperationTableauResultats(TypeGenreOperationTableau::Modification, BaseXiKC()->XiResponsable(),
                                           ATableauResponsables, AOption,
                                           [&](uint32_t n) { return ModifierAutorisationSMS(n, AAutorisationSMS); });
}

// The 0 accepted by ModifierReference leaves the guardian without civility.
void TServiceResponsable::ModifierCivilite(uint32_t ANumeroResponsable, uint32_t ANumeroCivilite) {
  ExigerDroitSiExterieur("ModifierCivilite", TypeDroitPersonne::ModifierParent);
  ModifierReference(ANumeroResponsable, BaseXiKC()->XiCivilite(), ANumeroCivilite,
                    [](TypeResponsable& r) -> auto& { return r.NumeroCivilite; });
}

Intf<IResultat> TServiceResponsable::ModifierCiviliteTableau(std::span<const uint32_t> ATableauResponsables,
                                                             uint32_t ANumeroCivilite,
                                                             TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierCiviliteTableau", TypeDroitPersonne::ModifierParent);
  return PourChaqueResponsable(ATableauResponsables, AOption, [&](uint32_t n) { ModifierCivilite(n, ANumeroCivilite); });
}

void TServiceResponsable::ModifierProvince(uint32_t ANumeroResponsable, uint32_t ANumeroProvince) {
  ExigerDroitSiExterieur("ModifierProvince", TypeDroitPersonne::ModifierParent);
  // The province is checked to exist, but is not compared with the city or country in the same
  // address.
  ModifierReference(ANumeroResponsable, BaseXiKC()->XiProvince(), ANumeroProvince,
                    [](TypeResponsable& r) -> auto& { return r.Adresse.NumeroProvince; });
}

Intf<IResultat> TServiceResponsable::ModifierProvinceTableau(std::span<const uint32_t> ATableauResponsables,
                                                             uint32_t ANumeroProvince,
                                                             TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierProvinceTableau", TypeDroitPersonne::ModifierParent);
  return PourChaqueResponsable(ATableauResponsables, AOption, [&](uint32_t n) { ModifierProvince(n, ANumeroProvince); });
}

// Removes what refers to the guardian before the guardian himself, all inside one transaction, so
// that a step that raises does not leave him half deleted. A new table that names guardians needs
// its own step here, before the last one.
void TServiceResponsable::Supprimer(uint32_t ANumeroResponsable) {
  ExigerDroitSiExterieur("Supprimer", TypeDroitPersonne::SupprimerParent);
  TBaseXiKC* b = BaseXiKC();
  // Called without the second argument used for optional references: here the number must
  // designate a real guardian, and the check comes before the transaction is opened.
  b->XiResponsable()->VerifierArticleExiste(ANumeroResponsable);
  ExecuterEnTransaction([&] {
    // The relations go through their own service and not straight through the table, so that the
    // rules of that service apply. The option OOT_AnnulerSiErreur is set here, whatever option the
    // caller gave to SupprimerTableau.
    const std::vector<uint32_t> relations = b->XiRelationEleveResponsable()->GetRelationsDeResponsable(ANumeroResponsable);
    if (!relations.empty())
      ServiceDeBaseRequis<IServiceRelationEleveResponsable>(b, "IServiceRelationEleveResponsable")
          ->SupprimerTableau(relations, OOT_AnnulerSiErreur);
    // The connection kind is part of the search, which keeps it to identities held as a guardian.
    // The numbers are gathered in a vector first, so deleting identities in the loop does not
    // disturb what is being walked through.
    const std::vector<uint32_t> identites =
        b->XiAuthentifiant()->GetAuthentifiantsIndividu(ANumeroResponsable, TypeGenreConnexion::GConnex_Responsable);
    // The identity service is requested only if there is something to delete, and once for the
    // whole loop.
    if (!identites.empty()) {
      Intf<IServiceAuthentifiant> authentifiants =
          ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant");
      for (uint32_t a : identites) authentifiants->Supprimer(a);
    }
    // No list is read beforehand here: the letter service, then the SMS service, is told which
    // guardian is going and deals with its own records. Both are therefore requested at every
    // deletion. They know guardians as GI_Parent, a different enumeration from the connection kind
    // used above.
    ServiceDeBaseRequis<IServiceLettreEnvoyee>(b, "IServiceLettreEnvoyee")
        ->GererSuppressionCibleOuDestinataire(TypeGenreIndividu::GI_Parent, ANumeroResponsable);
    ServiceDeBaseRequis<IServiceSMSEnvoye>(b, "IServiceSMSEnvoye")
        ->GererSuppressionCibleOuDestinataire(TypeGenreIndividu::GI_Parent, ANumeroResponsable);
    // Last, once the relations, identities and messages have been dealt with, so that none of
    // these steps works on a guardian already gone.
    b->XiResponsable()->SupprimerArticle(ANumeroResponsable);
  });
}

// Uses the kind Suppression and runs Supprimer on the elements, so the whole cascade applies to a
// guardian deleted through an array.
Intf<IResultat> TServiceResponsable::SupprimerTableau(std::span<const uint32_t> ATableauResponsables,
                                                      TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("SupprimerTableau", TypeDroitPersonne::SupprimerParent);
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiResponsable(),
                                  ATableauResponsables, AOption, [&](uint32_t n) { Supprimer(n); });
}

// Changes the prefix alone: the number beside it and the SMS authorisation keep their values. The
// text is stored as given.
void TServiceResponsable::ModifierTelephonePortableIndicatif(uint32_t ANumeroResponsable, const std::string& AIndicatif) {
  ExigerDroitSiExterieur("ModifierTelephonePortableIndicatif", TypeDroitPersonne::ModifierParent);
  ModifierArticle(*BaseXiKC()->XiResponsable(), ANumeroResponsable, false,
                  [&](TypeResponsable& r) { r.TelephonePortable.Indicatif = AIndicatif; });
}

Intf<IResultat> TServiceResponsable::ModifierTelephonePortableIndicatifTableau(
    std::span<const uint32_t> ATableauResponsables, const std::string& AIndicatif, TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierTelephonePortableIndicatifTableau", TypeDroitPersonne::ModifierParent);
  return PourChaqueResponsable(ATableauResponsables, AOption,
                               [&](uint32_t n) { ModifierTelephonePortableIndicatif(n, AIndicatif); });
}

// No ExigerDroitSiExterieur here or in the connection methods that follow: the helper asks for the
// right itself, through the lambda that Identites gives it. Adding an operation that bypasses the
// helper would need its own test.
void TServiceResponsable::ModifierMotDePasse(uint32_t ANumeroResponsable, const TypeMotDePasseChiffre& AMotDePasse,
                                             bool AMasquerMDP) {
  Identites().ModifierMotDePasse(ANumeroResponsable, AMotDePasse, AMasquerMDP);
}

void TServiceResponsable::ModifierIdentifiantConnexion(uint32_t ANumeroResponsable,
                                                       const TypeLoginChiffre& AIdentifiant) {
  Identites().ModifierIdentifiantConnexion(ANumeroResponsable, AIdentifiant);
}

// Also the path used for erasing, which calls this method with an empty identifier.
void TServiceResponsable::ModifierIdentifiantCAS(uint32_t ANumeroResponsable, const TypeLoginChiffre& AIdentifiantCAS) {
  Identites().ModifierIdentifiantCAS(ANumeroResponsable, AIdentifiantCAS);
}

// Erasing is a change to the value that LoginVide builds, so it follows the same checks as
// ModifierIdentifiantCAS. A login merely declared and never set would not do, because it cannot be
// unscrambled.
Intf<IResultat> TServiceResponsable::EffacerIdentifiantCASTableau(std::span<const uint32_t> ATableauResponsable,
                                                                  TypeOptionOperationTableau AOption) {
  return PourChaqueResponsable(ATableauResponsable, AOption,
                               [&](uint32_t n) { ModifierIdentifiantCAS(n, LoginVide()); });
}

// The generation runs separately for each guardian, so this is not one password shared by the
// array; for that, see ModifierMotDePasseDuTableau. ANbCaracteres is handed to the helper without
// being checked here.
Intf<IResultat> TServiceResponsable::GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau,
                                                                             int32_t ANbCaracteres,
                                                                             TypeOptionOperationTableau AOption) {
  return PourChaqueResponsable(ATableau, AOption, [&](uint32_t n) { Identites().GenererMotDePasse(n, ANbCaracteres); });
}

// The same password and the same masking choice are applied to the guardians of the array, through
// ModifierMotDePasse.
Intf<IResultat> TServiceResponsable::ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauResponsable,
                                                                 const TypeMotDePasseChiffre& AMotDePasse,
                                                                 bool AMasquerMDP, TypeOptionOperationTableau AOption) {
  return PourChaqueResponsable(ATableauResponsable, AOption,
                               [&](uint32_t n) { ModifierMotDePasse(n, AMotDePasse, AMasquerMDP); });
}

// --- relations

void TServiceRelationEleveResponsable::DeclarerService() {
  // Written out method by method, unlike the guardian service: a new method or parameter carrying
  // a number needs its own line here. The strings must match the names in the interface, and an
  // array is declared through its ".Elements".
  DeclarerServiceMetier<IServiceRelationEleveResponsable>([this](IInfoServiceInvocable& info) {
    TXiClientServeur_* relations = BaseXiKC()->XiRelationEleveResponsable();
    DeclarerArticleSiReseau(info, "CreerSurModele", "ARelationEleveResponsable", relations);
    DefinirSerialisateurNumeroArticle(info, "CreerSurModele", "ANumeroCree", relations);
    DefinirSerialisateurNumeroArticle(info, "Modifier", "ANumeroRelationEleveResponsable", relations);
    DeclarerArticleSiReseau(info, "Modifier", "ARelationEleveResponsable", relations);
    DefinirSerialisateurNumeroArticle(info, "ModifierLienParente", "ANumeroRelationEleveResponsable", relations);
    // The kinship link belongs to another table than the relation, so the two numbers of this
    // method get different serialisers.
    DefinirSerialisateurNumeroArticle(info, "ModifierLienParente", "ANumeroLienParente", BaseXiKC()->XiLienParente());
    DefinirSerialisateurNumeroArticle(info, "ModifierLienParenteTableau", "ATableauRelationsEleveResponsable.Elements",
                                      relations);
    DefinirSerialisateurNumeroArticle(info, "ModifierLienParenteTableau", "ANumeroLienParente",
                                      BaseXiKC()->XiLienParente());
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroRelationEleveResponsable", relations);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauRelationsEleveResponsable.Elements",
                                      relations);
  });
}

// Takes no right as argument, since one right covers every operation of this service, creation and
// deletion of a relation included.
void TServiceRelationEleveResponsable::ExigerDroitSiExterieur(std::string_view operation) {
  if (AppelExterieur(operation) && !PossedeDroit(TypeDroitPersonne::ModifierParent))
    LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// Shared by CreerSurModele and Modifier, and raises at the first rule broken. It does not look for
// a second relation of the same pair, because the two callers treat that case differently: a
// creation accepts no existing relation, a change accepts the one being changed.
void TServiceRelationEleveResponsable::VerifierRelation(const TypeRelationEleveResponsable& ARelation) {
  TBaseXiKC* b = BaseXiKC();
  b->XiEleve()->VerifierArticleExiste(ARelation.NumeroEleve);
  b->XiResponsable()->VerifierArticleExiste(ARelation.NumeroResponsable);
  // The link is the only optional reference of a relation: true lets 0 through, while the student
  // and guardian above must be real records.
  b->XiLienParente()->VerifierArticleExiste(ARelation.NumeroLienParente, true);
  if (ARelation.Niveau != 1 && ARelation.Niveau != 2) LeverResultat<TResultatBaseContexteIncorrect>();
}

void TServiceRelationEleveResponsable::CreerSurModele(TypeRelationEleveResponsable& ARelationEleveResponsable,
                                                      uint32_t& ANumeroCree) {
  // Set before the tests so that a refusal leaves 0 in the caller's variable.
  ANumeroCree = 0;
  ExigerDroitSiExterieur("CreerSurModele");
  VerifierRelation(ARelationEleveResponsable);
  TXiRelationEleveResponsable* relations = BaseXiKC()->XiRelationEleveResponsable();
  // The search returns 0 when the student and guardian have no relation yet. Any other value is
  // the number of the existing one, and the creation is refused, even if the level or the kinship
  // link differs.
  if (relations->GetRelationEleveResponsable(ARelationEleveResponsable.NumeroEleve,
                                             ARelationEleveResponsable.NumeroResponsable) != 0)
    LeverResultat<TResultatBaseCreationImpossible>();
  ANumeroCree = relations->Creer(ARelationEleveResponsable);
}

// Replaces the whole relation, and may move it to another student or guardian, hence the search
// for an existing pair before the write.
void TServiceRelationEleveResponsable::Modifier(uint32_t ANumeroRelationEleveResponsable,
                                                TypeRelationEleveResponsable& ARelationEleveResponsable) {
  ExigerDroitSiExterieur("Modifier");
  VerifierRelation(ARelationEleveResponsable);
  TXiRelationEleveResponsable* relations = BaseXiKC()->XiRelationEleveResponsable();
  TypeRelationEleveResponsable stocke;
  // Raises on an unknown relation before the pair is examined, and supplies the Ident restored
  // below.
  relations->LireArticleExistant(ANumeroRelationEleveResponsable, stocke);
  const uint32_t paire = relations->GetRelationEleveResponsable(ARelationEleveResponsable.NumeroEleve,
                                                                ARelationEleveResponsable.NumeroResponsable);
  // Finding the relation itself is normal when only the level or link changes. Say relation 7 is
  // moved to student 4 and guardian 9: if paire is 0 or 7 the change goes on, if it is 12 another
  // relation already joins them and the change is refused.
  if (paire != 0 && paire != ANumeroRelationEleveResponsable) LeverResultat<TResultatBaseModificationImpossible>();
  ARelationEleveResponsable.Ident = stocke.Ident;
  relations->Modifier(ANumeroRelationEleveResponsable, ARelationEleveResponsable);
}

// Checks the link alone and skips VerifierRelation: the student, guardian and level are kept from
// the stored record, so the pair cannot become a duplicate.
void TServiceRelationEleveResponsable::ModifierLienParente(uint32_t ANumeroRelationEleveResponsable,
                                                           uint32_t ANumeroLienParente) {
  ExigerDroitSiExterieur("ModifierLienParente");
  TBaseXiKC* b = BaseXiKC();
  b->XiLienParente()->VerifierArticleExiste(ANumeroLienParente, true);
  ModifierArticle(*b->XiRelationEleveResponsable(), ANumeroRelationEleveResponsable, false,
                  [&](TypeRelationEleveResponsable& r) { r.NumeroLienParente = ANumeroLienParente; });
}

// The link is the same for the whole array, while the relations may concern different students and
// guardians.
Intf<IResultat> TServiceRelationEleveResponsable::ModifierLienParenteTableau(
    std::span<const uint32_t> ATableauRelationsEleveResponsable, uint32_t ANumeroLienParente,
    TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("ModifierLienParenteTableau");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiRelationEleveResponsable(),
                                  ATableauRelationsEleveResponsable, AOption,
                                  [&](uint32_t n) { ModifierLienParente(n, ANumeroLienParente); });
}

// Removes the relation only, leaving the student and the guardian in place. Being a single
// deletion, it opens no transaction of its own; the guardian's Supprimer reaches it through
// SupprimerTableau from inside its transaction.
void TServiceRelationEleveResponsable::Supprimer(uint32_t ANumeroRelationEleveResponsable) {
  ExigerDroitSiExterieur("Supprimer");
  TXiRelationEleveResponsable* relations = BaseXiKC()->XiRelationEleveResponsable();
  relations->VerifierArticleExiste(ANumeroRelationEleveResponsable);
  relations->SupprimerArticle(ANumeroRelationEleveResponsable);
}

// Also called by the guardian service when a guardian is deleted, so a rule added to Supprimer
// that refuses some relations would affect the deletion of guardians too.
Intf<IResultat> TServiceRelationEleveResponsable::SupprimerTableau(
    std::span<const uint32_t> ATableauRelationsEleveResponsable, TypeOptionOperationTableau AOption) {
  ExigerDroitSiExterieur("SupprimerTableau");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiRelationEleveResponsable(),
                                  ATableauRelationsEleveResponsable, AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
