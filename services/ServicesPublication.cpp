// The services of translations, publication variables and URLs.
#include "services/ServicesPublication.h"

#include "model/BaseXiKC.h"
#include "model/ImportsTraductions.h"
#include "model/ParametresModificationTraduction.h"
#include "model/PublicationSurInternet.h"
#include "model/RelationsMatieres.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// --- translation changes

void TServiceModificationTraduction::DeclarerService() {
  // The operations here take only a flag and texts, no record numbers, so there is no serializer
  // to declare and the callback stays empty.
  DeclarerServiceMetier<IServiceModificationTraduction>([](IInfoServiceInvocable&) {});
}

// Both modifying methods end here, so subscribers learn of a change of the setting and of a change
// of the texts through the same call, without being told which it was.
void TServiceModificationTraduction::Notifier() {
  NotifierAbonnes<INotifieurModificationTraduction>(
      *this, [](INotifieurModificationTraduction& n) { n.ApresModificationsTraduction(); });
}

void TServiceModificationTraduction::ModifierAvecRemplacement(bool AAvecRemplacement) {
  TParametresModificationTraduction* p = BaseXiKC()->ParametresModificationTraduction();
  // Without the block there is nothing to write to: the call raises before the setting changes or
  // a notice leaves.
  if (!p) LeverResultat<TResultatBaseContexteIncorrect>();
  p->SetAvecRemplacement(AAvecRemplacement);
  Notifier();
}

void TServiceModificationTraduction::ModifierOuAjouterTraductions(std::span<const std::string> AValeursDefauts,
                                                                  std::span<const std::string> AValeursModifiees) {
  // The arrays are read in pairs by position, so the lengths are compared before the transaction
  // opens; past this point both indexes are valid.
  if (AValeursDefauts.size() != AValeursModifiees.size()) LeverResultat<TResultatBaseContexteIncorrect>();
  TXiModificationTraduction* traductions = BaseXiKC()->XiModificationTraduction();
  ExecuterEnTransaction([&] {
    for (size_t i = 0; i < AValeursDefauts.size(); ++i) {
      const std::string& defaut = AValeursDefauts[i];
      const std::string& modifiee = AValeursModifiees[i];
      TypeModificationTraduction cle;
      cle.ValeurDefaut = defaut;
      // The index is searched by default text alone, hence a key with only that field filled. A
      // number of 0 means no wording is stored for it.
      const uint32_t n = traductions->FIndexValeurDefaut->ChercherNumero(cle);
      if (n == 0) {
        // An empty text asks for a deletion, and here there is nothing to delete. Example: with
        // only B stored, defaults {A, B, C} and texts {x, empty, empty} create A, delete B and
        // skip C.
        if (modifiee.empty()) continue;
        TypeModificationTraduction t;
        t.Ident = 0;
        t.ValeurDefaut = defaut;
        t.ValeurModifiee = modifiee;
        traductions->Creer(t);
      } else if (!modifiee.empty()) {
        ModifierArticle(*traductions, n, false, [&](TypeModificationTraduction& t) { t.ValeurModifiee = modifiee; });
      } else {
        traductions->SupprimerArticle(n);
      }
    }
    // Sent once after the loop and inside the transaction's body: an exception at some position
    // skips it. It does not depend on what the loop did, so two empty arrays also send a notice.
    Notifier();
  });
}

// --- publication variables

void TServicePublicationSurInternet::DeclarerService() {
  DeclarerServiceMetier<IServicePublicationSurInternet>([this](IInfoServiceInvocable& info) {
    TXiPublicationSurInternet* variables = BaseXiKC()->XiPublicationSurInternet();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", variables);
    // These four operations name their record parameter alike, so one loop ties it to the
    // variables' table. A new operation taking such a number must be added to the list.
    for (const char* operation : {"ModifierValeur", "ModifierIndice", "ModifierPublie", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroPublicationSurInternet", variables);
  });
}

void TServicePublicationSurInternet::Creer(uint32_t AIdentPere, const std::string& ANom, uint32_t AIndice,
                                           const std::string& AValeur, TypeHttpVariable ATypeVariable,
                                           uint32_t& ANumeroCree, bool APublie, bool AModifie) {
  // Cleared first, so that a creation that raises leaves 0 in the caller's variable and not an old
  // number.
  ANumeroCree = 0;
  TXiPublicationSurInternet* variables = BaseXiKC()->XiPublicationSurInternet();
  TypePublicationSurInternet v;
  // Must come before the assignments below: it prepares the whole record, and the fields not named
  // here keep what it gives them.
  variables->InitialiserArticle(v);
  v.IdentPere = AIdentPere;
  v.Nom = ANom;
  v.Indice = AIndice;
  v.Valeur = AValeur;
  v.ValeurParDefaut = AValeur;
  v.TypeVariable = ATypeVariable;
  v.Publie = APublie;
  v.Modifie = AModifie;
  ANumeroCree = variables->Creer(v);
}

void TServicePublicationSurInternet::ModifierValeur(uint32_t ANumeroPublicationSurInternet, const std::string& AValeur,
                                                    bool AModifie) {
  TXiPublicationSurInternet* variables = BaseXiKC()->XiPublicationSurInternet();
  TypePublicationSurInternet v;
  variables->LireArticleExistant(ANumeroPublicationSurInternet, v);
  // Both must match to skip the write. The same text with another mark still goes on, as clearing
  // the mark also resets the default value.
  if (v.Valeur == AValeur && v.Modifie == AModifie) return;
  v.Valeur = AValeur;
  // A marked change keeps the former default. Example: created with "a", then set to "b" marked,
  // the record holds value "b" and default "a"; set to "c" unmarked, both become "c".
  if (!AModifie) v.ValeurParDefaut = AValeur;
  v.Modifie = AModifie;
  variables->Modifier(ANumeroPublicationSurInternet, v);
}

void TServicePublicationSurInternet::ModifierIndice(uint32_t ANumeroPublicationSurInternet, uint32_t AIndice) {
  TXiPublicationSurInternet* variables = BaseXiKC()->XiPublicationSurInternet();
  TypePublicationSurInternet v;
  variables->LireArticleExistant(ANumeroPublicationSurInternet, v);
  if (v.Indice == AIndice) return;
  v.Indice = AIndice;
  variables->Modifier(ANumeroPublicationSurInternet, v);
}

void TServicePublicationSurInternet::ModifierPublie(uint32_t ANumeroPublicationSurInternet, bool APublie,
                                                    bool AModifie) {
  TXiPublicationSurInternet* variables = BaseXiKC()->XiPublicationSurInternet();
  TypePublicationSurInternet v;
  variables->LireArticleExistant(ANumeroPublicationSurInternet, v);
  // The mark alone does not cause a write: for a variable already published, a call with APublie
  // true returns here whatever AModifie is.
  if (v.Publie == APublie) return;
  v.Publie = APublie;
  v.Modifie = AModifie;
  variables->Modifier(ANumeroPublicationSurInternet, v);
}

void TServicePublicationSurInternet::Supprimer(uint32_t ANumeroPublicationSurInternet) {
  TXiPublicationSurInternet* variables = BaseXiKC()->XiPublicationSurInternet();
  // Checked before the deletion, so that an invalid number is dealt with here and does not reach
  // SupprimerArticle.
  variables->VerifierArticleExiste(ANumeroPublicationSurInternet, false);
  variables->SupprimerArticle(ANumeroPublicationSurInternet);
}

// --- URLs

void TServiceURL::DeclarerService() {
  DeclarerServiceMetier<IServiceURL>([this](IInfoServiceInvocable& info) {
    TXiURL* urls = BaseXiKC()->XiURL();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", urls);
    DefinirSerialisateurNumeroArticle(info, "ModifierNom", "ANumeroURL", urls);
    // The path leads to the elements inside the array parameter: it is each number in it, not the
    // array, that refers to the URL table.
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauURL.Elements", urls);
  });
}

void TServiceURL::Creer(const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiURL* urls = BaseXiKC()->XiURL();
  TypeURL u;
  urls->InitialiserArticle(u);
  u.Nom = ANom;
  ANumeroCree = urls->Creer(u);
}

void TServiceURL::ModifierNom(uint32_t ANumeroURL, const std::string& ANom) {
  // The callback sets only the name; reading the record and writing it back are left to
  // ModifierArticle.
  ModifierArticle(*BaseXiKC()->XiURL(), ANumeroURL, true, [&](TypeURL& u) { u.Nom = ANom; });
}

Intf<IResultat> TServiceURL::SupprimerTableau(std::span<const uint32_t> ATableauURL,
                                              TypeOptionOperationTableau AOption) {
  TXiURL* urls = BaseXiKC()->XiURL();
  // The helper runs the callback for the URLs and builds the answer; the callback knows only how
  // to delete one. AOption decides whether a transaction encloses the whole array.
  return ExecuterOperationTableauToutOuRien(*this, TypeGenreOperationTableau::Suppression, urls, ATableauURL, AOption,
                                            [&](uint32_t n) {
                                              // The check stands outside the element's own
                                              // transaction, so a URL that fails it does not open
                                              // one.
                                              urls->VerifierArticleExiste(n, false);
                                              ExecuterEnTransaction([&] { urls->SupprimerArticle(n); });
                                            });
}

}  // namespace kc
