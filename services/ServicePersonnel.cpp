// The staff service.
#include "services/ServicePersonnel.h"

#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/GenreIndividu.h"
#include "model/MessagesEnvoyes.h"
#include "model/ParametresConfiguration.h"
#include "model/Personnels.h"
#include "model/PublicationSurInternet.h"
#include "model/RequetesRessources.h"
#include "model/services/Messagerie_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "platform/Utf16.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// An empty identifier, set (a value never set does not unscramble).
TypeLoginChiffre IdentifiantVide() {
  TypeLoginChiffre vide;
  vide.SetValeurEnClair("");
  return vide;
}

}  // namespace

// Numbers that refer to table records need a serialiser tied to their table. The lambda walks the
// declared methods and binds one by parameter name, so a parameter renamed in the interface, or a
// new one holding a record number, also needs its entry in the list below.
void TServicePersonnel::DeclarerService() {
  DeclarerServiceMetier<IServicePersonnel>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiClientServeur_* personnels = b->XiPersonnel();
    const struct {
      const char* Parametre;
      TXiClientServeur_* Table;
    } numeros[] = {
        {"ANumeroCree", personnels},
        {"ANumeroPersonnel", personnels},
        {"ATableauPersonnels.Elements", personnels},
        {"ATableau.Elements", personnels},
        {"ATableauLogisticiens.Elements", personnels},
        {"ANumeroCivilite", b->XiCivilite()},
        {"ATableauSalle.Elements", b->XiRessource()},
    };
    // Indices 0 to 2 are passed over; binding starts with the method at index 3.
    for (int32_t m = 3; m < info.GetNombreMethodes(); ++m) {
      TInfoMethodeServiceInvocable* methode = info.GetInfoMethodeDIndice(m);
      for (int32_t k = 0; k < methode->GetNombreParametres(); ++k) {
        const std::string nom = methode->GetIEmeInfoParametre(k)->FNom;
        // A single number matches by its own name, an array by its name plus ".Elements": the
        // parameter ATableauSalle selects "ATableauSalle.Elements", and the serialiser is then set
        // on the elements, against the resource table. The listed names are all different, so a
        // parameter matches one entry at most.
        for (const auto& n : numeros)
          if (nom == n.Parametre || nom + ".Elements" == n.Parametre)
            DefinirSerialisateurNumeroArticle(info, methode->FNom, n.Parametre, n.Table);
      }
    }
  });
}

// --- rights

bool TServicePersonnel::AdministreServeurCourant() { return AdministreServeurDonneesCourant(BaseXiKC()); }

// The user's rights are looked up only when the call comes from outside, because the second test
// is not evaluated otherwise. Callers pass the name of their own method.
bool TServicePersonnel::AppelAutorise(std::string_view operation) {
  return !AppelExterieur(operation) || AdministreServeurCourant();
}

// For operations that must refuse before doing anything else. Identites, by contrast, raises
// nothing itself and leaves the refusal to the object it returns.
void TServicePersonnel::ExigerAdministrationSiExterieur(std::string_view operation) {
  if (!AppelAutorise(operation)) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// The right is settled here, once, and travels inside the returned object; later calls on that
// object do not ask again.
TIdentitesPersonnes TServicePersonnel::Identites(std::string_view operation) {
  return IdentitesAvecDroit(AppelAutorise(operation));
}

// The callback gives the same answer whichever right it is asked about. It captures the boolean by
// value, so the returned object does not depend on this call's stack frame.
TIdentitesPersonnes TServicePersonnel::IdentitesAvecDroit(bool autorise) {
  return TIdentitesPersonnes(BaseXiKC(), TypeGenreConnexion::GConnex_Personnel,
                             [autorise](TypeDroitPersonne) { return autorise; });
}

// --- helpers

template <class F>
void TServicePersonnel::ModifierChamp(uint32_t ANumeroPersonnel, F&& changer) {
  // Shared path of the single-field setters: `changer` receives the record and alters only its own
  // field. The template is defined in this source file, so it can be used only from here.
  ModifierArticle(*BaseXiKC()->XiPersonnel(), ANumeroPersonnel, true, std::forward<F>(changer));
}

template <class F>
Intf<IResultat> TServicePersonnel::PourChaquePersonnel(std::span<const uint32_t> ATableau,
                                                       TypeOptionOperationTableau AOption, F&& operation) {
  // Elements are handed one by one to `operation`, and AOption is passed along to govern failures.
  // The result returned is the one the public array operations give back to their caller.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiPersonnel(), ATableau,
                                  AOption, std::forward<F>(operation));
}

template <class F>
void TServicePersonnel::PourChaqueLogisticien(std::span<const uint32_t> ATableauLogisticiens,
                                              TypeOptionOperationTableau AOption, F&& operation) {
  // ExecuterElementTableau needs a result to work with, but the operations using this helper
  // return nothing, so it is dropped when the function ends.
  Intf<IEditionResultatOperationTableau> resultat =
      CreerResultatOperationTableau(TypeGenreOperationTableau::Modification, BaseXiKC()->XiPersonnel());
  for (uint32_t logisticien : ATableauLogisticiens)
    ExecuterElementTableau(*resultat, logisticien, AOption, [&] { operation(logisticien); });
}

// --- creation and deletion

void TServicePersonnel::Creer(const std::string& ANom, const std::string& APrenoms, uint32_t& ANumeroCree) {
  // Zeroed first and assigned only after the transaction has returned, so a creation that raises
  // leaves the caller with 0 and not the number of a record that was undone.
  ANumeroCree = 0;
  TBaseXiKC* b = BaseXiKC();
  TXiPersonnel* personnels = b->XiPersonnel();
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    TypePersonnel p;
    personnels->InitialiserArticle(p);
    p.Nom = ANom;
    p.Prenoms = APrenoms;
    // Supprimer tests this kind to decide whether rooms and login records must be removed too, so
    // the kind and the web space set below have to stay consistent.
    p.Genre = TypeGenrePersonnel::GP_Appariteur;
    p.NoTableExterne = 0;
    p.EspacePNet = TypeEspacePointNet::EPN_Appariteur;
    // Without a configuration record the prefix keeps the value InitialiserArticle gave it.
    if (b->ParametresConfiguration())
      p.TelephonePortable.Indicatif = b->ParametresConfiguration()->GetIndicatifSMSDefaut();
    cree = personnels->Creer(p);
    // The right is granted outright because creating a staff member asks for none, even from
    // outside; going through Identites would apply the administrator rule. It needs the number
    // just created, and stays inside the transaction so that no record is left without its login.
    IdentitesAvecDroit(true).CreerIdentiteInitiale(cree, ANom);
  });
  ANumeroCree = cree;
}

void TServicePersonnel::Supprimer(uint32_t ANumeroPersonnel) {
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    VerifierSuppressionArticle(*b->XiPersonnel(), ANumeroPersonnel);
    // Read while the record still exists and kept, since both the rooms and the login steps depend
    // on it.
    const bool appariteur = b->XiPersonnel()->EstDeGenre(ANumeroPersonnel, TypeGenrePersonnel::GP_Appariteur);
    if (appariteur) {
      // A local copy of the room numbers, so removing the relations does not disturb the list
      // being passed. With no rooms the service is not looked up at all.
      const std::vector<uint32_t> salles = b->XiRelationLogisticienSalle()->GetSallesDeLogisticien(ANumeroPersonnel);
      if (!salles.empty())
        ServiceDeBaseRequis<IServicePersonnel>(b, "IServicePersonnel")->EnleverLesSallesAssociees(ANumeroPersonnel, salles);
    }
    // The sent letters and SMS that name him, through their services.
    LibererMessagesEnvoyes(b, TypeGenreIndividu::GI_Personnel, ANumeroPersonnel);
    if (appariteur) {
      // Searched by number and connection kind together. The list is a copy, so the deletions
      // below can walk it while the records disappear.
      const std::vector<uint32_t> identites =
          b->XiAuthentifiant()->GetAuthentifiantsIndividu(ANumeroPersonnel, TypeGenreConnexion::GConnex_Personnel);
      if (!identites.empty()) {
        Intf<IServiceAuthentifiant> authentifiants =
            ServiceDeBaseRequis<IServiceAuthentifiant>(b, "IServiceAuthentifiant");
        // Must be declared before the loop: it lasts until the end of this block and so covers
        // every deletion made through the login service.
        TGardeAppelInterieur interieur;
        for (uint32_t a : identites) authentifiants->Supprimer(a);
      }
    }
    // Last, once the rooms, messages and logins that refer to this number have been dealt with.
    b->XiPersonnel()->SupprimerArticle(ANumeroPersonnel);
  });
}

Intf<IResultat> TServicePersonnel::SupprimerTableau(std::span<const uint32_t> ATableauPersonnels,
                                                    TypeOptionOperationTableau AOption) {
  // Each element goes through Supprimer, with the same checks and clean-up as a single deletion.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiPersonnel(),
                                  ATableauPersonnels, AOption, [&](uint32_t n) { Supprimer(n); });
}

// --- fields

void TServicePersonnel::ModifierCivilite(uint32_t ANumeroPersonnel, uint32_t ANumeroCivilite) {
  ModifierChamp(ANumeroPersonnel, [&](TypePersonnel& p) { p.NumeroCivilite = ANumeroCivilite; });
}

void TServicePersonnel::ModifierNom(uint32_t ANumeroPersonnel, const std::string& ANom) {
  // Only the surname changes here; the login made from it at creation is not worked out again.
  ModifierChamp(ANumeroPersonnel, [&](TypePersonnel& p) { p.Nom = ANom; });
}

void TServicePersonnel::ModifierPrenoms(uint32_t ANumeroPersonnel, const std::string& APrenoms) {
  ModifierChamp(ANumeroPersonnel, [&](TypePersonnel& p) { p.Prenoms = APrenoms; });
}

void TServicePersonnel::ModifierEmail(uint32_t ANumeroPersonnel, const std::string& AEmail) {
  ModifierChamp(ANumeroPersonnel, [&](TypePersonnel& p) { p.Email = AEmail; });
}

void TServicePersonnel::ModifierTelephoneFixe(uint32_t ANumeroPersonnel, const std::string& ATelephoneFixe) {
  ModifierChamp(ANumeroPersonnel, [&](TypePersonnel& p) { p.TelephoneFixe = ATelephoneFixe; });
}

void TServicePersonnel::ModifierTelephonePortableIndicatif(uint32_t ANumeroPersonnel,
                                                           const std::string& ATelephonePortableIndicatif) {
  // The prefix and the number are two halves of one telephone field; each has its own setter,
  // which leaves the other half as it was.
  ModifierChamp(ANumeroPersonnel,
                [&](TypePersonnel& p) { p.TelephonePortable.Indicatif = ATelephonePortableIndicatif; });
}

void TServicePersonnel::ModifierTelephonePortableNumero(uint32_t ANumeroPersonnel,
                                                        const std::string& ATelephonePortableNumero) {
  ModifierChamp(ANumeroPersonnel, [&](TypePersonnel& p) { p.TelephonePortable.Numero = ATelephonePortableNumero; });
}

// --- logins, passwords, web spaces

void TServicePersonnel::ModifierIdentifiantConnexion(uint32_t ANumeroPersonnel, const TypeLoginChiffre& AIdentifiant) {
  Identites("ModifierIdentifiantConnexion").ModifierIdentifiantConnexion(ANumeroPersonnel, AIdentifiant);
}

void TServicePersonnel::ModifierMotDePasse(uint32_t ANumeroPersonnel, const TypeMotDePasseChiffre& AMotDePasse,
                                           bool AMasquerMDP) {
  Identites("ModifierMotDePasse").ModifierMotDePasse(ANumeroPersonnel, AMotDePasse, AMasquerMDP);
}

Intf<IResultat> TServicePersonnel::ModifierMotDePasseDuTableau(std::span<const uint32_t> ATableauPersonnels,
                                                               const TypeMotDePasseChiffre& AMotDePasse,
                                                               bool AMasquerMDP, TypeOptionOperationTableau AOption) {
  // Asked before the array is walked, so a caller without the right is refused as a whole, even
  // for an empty array, instead of meeting one failure per element.
  ExigerAdministrationSiExterieur("ModifierMotDePasseDuTableau");
  return PourChaquePersonnel(ATableauPersonnels, AOption,
                             [&](uint32_t n) { ModifierMotDePasse(n, AMotDePasse, AMasquerMDP); });
}

void TServicePersonnel::ModifierEspacePNet(uint32_t ANumeroPersonnel, TypeEspacePointNet AEspacePNet) {
  ExigerAdministrationSiExterieur("ModifierEspacePNet");
  TBaseXiKC* b = BaseXiKC();
  TXiPersonnel* personnels = b->XiPersonnel();
  VerifierModificationArticle(*personnels, ANumeroPersonnel);
  TypePersonnel p;
  personnels->LireArticleExistant(ANumeroPersonnel, p);
  // Only the count of its characters is kept.
  const size_t longueur = platform::LongueurUtf16(b->RequetesPersonnel()->GetMotDePasse(ANumeroPersonnel));
  // Without publication settings the minimum is 0 and every password is long enough.
  const uint32_t minimum = b->XiPublicationSurInternet() ? b->XiPublicationSurInternet()->GetLongueurMotDePasse() : 0;
  // The length is in UTF-16 units, not bytes. With a setting of 8, a password of 6 units leaves
  // the web space unchanged, while one of 8 lets it be written. The return is silent, so
  // ModifierEspacePNetDuTableau sees no failure for such an element.
  if (longueur < minimum) return;
  p.EspacePNet = AEspacePNet;
  personnels->Modifier(ANumeroPersonnel, p);
}

Intf<IResultat> TServicePersonnel::ModifierEspacePNetDuTableau(std::span<const uint32_t> ATableauPersonnels,
                                                               TypeEspacePointNet AEspacePNet,
                                                               TypeOptionOperationTableau AOption) {
  ExigerAdministrationSiExterieur("ModifierEspacePNetDuTableau");
  return PourChaquePersonnel(ATableauPersonnels, AOption, [&](uint32_t n) { ModifierEspacePNet(n, AEspacePNet); });
}

Intf<IResultat> TServicePersonnel::GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t> ATableau,
                                                                           int32_t ANbCaracteres,
                                                                           TypeOptionOperationTableau AOption) {
  // One identities object serves the whole array, so the right is looked up once; the explicit
  // demand on the next line refuses the call before the first password is generated.
  TIdentitesPersonnes identites = Identites("GenererAutomatiquementMotDePasseTableau");
  identites.ExigerDroitModification();
  return PourChaquePersonnel(ATableau, AOption, [&](uint32_t n) { identites.GenererMotDePasse(n, ANbCaracteres); });
}

// --- rooms of an usher

void TServicePersonnel::AssocierLesSalles(uint32_t ANumeroPersonnel, std::span<const uint32_t> ATableauSalle) {
  TBaseXiKC* b = BaseXiKC();
  VerifierModificationArticle(*b->XiPersonnel(), ANumeroPersonnel);
  b->XiPersonnel()->VerifierArticleExiste(ANumeroPersonnel, false);
  TXiRessource* ressources = b->XiRessource();
  // Every element a room before any relation is made.
  for (uint32_t salle : ATableauSalle) {
    // Existence is checked before the record's data is dereferenced on the next line.
    ressources->VerifierArticleExiste(salle, false);
    if (ressources->Donnees(salle)->Genre != TypeGenreRessource::Salle)
      LeverResultat<TResultatBaseContexteIncorrect>();
  }
  TXiRelationLogisticienSalle* relations = b->XiRelationLogisticienSalle();
  for (uint32_t salle : ATableauSalle) {
    // A room group of the room kind passes the check above and is skipped here without an error.
    // The existing relation is looked up afresh for each element, after the relations made for
    // earlier ones.
    if (b->RequetesSalles()->EstGroupeDeSalles(salle) || relations->GetRelation(ANumeroPersonnel, salle) != 0) continue;
    TypeRelationLogisticienSalle r;
    relations->InitialiserArticle(r);
    r.NumeroLogisticien = ANumeroPersonnel;
    r.NumeroSalle = salle;
    relations->Creer(r);
  }
}

void TServicePersonnel::AssocierLesSallesPourTableau(std::span<const uint32_t> ATableauLogisticiens,
                                                     std::span<const uint32_t> ATableauSalle,
                                                     TypeOptionOperationTableau AOption) {
  // The whole room list is checked again for each usher, within that usher's own element.
  PourChaqueLogisticien(ATableauLogisticiens, AOption, [&](uint32_t n) { AssocierLesSalles(n, ATableauSalle); });
}

void TServicePersonnel::EnleverLesSallesAssociees(uint32_t ANumeroPersonnel, std::span<const uint32_t> ATableauSalle) {
  TBaseXiKC* b = BaseXiKC();
  VerifierSuppressionArticle(*b->XiPersonnel(), ANumeroPersonnel);
  TXiRelationLogisticienSalle* relations = b->XiRelationLogisticienSalle();
  // All the removals share one transaction, so a relation that may not be deleted undoes those
  // removed before it.
  ExecuterEnTransaction([&] {
    for (uint32_t salle : ATableauSalle) {
      const uint32_t r = relations->GetRelation(ANumeroPersonnel, salle);
      // 0 means the room was not associated with this person; it is passed over, so asking twice
      // for the same removal does no harm.
      if (r == 0) continue;
      VerifierSuppressionArticle(*relations, r);
      relations->SupprimerArticle(r);
    }
  });
}

void TServicePersonnel::EnleverLesSallesAssocieesPourTableau(std::span<const uint32_t> ATableauLogisticiens,
                                                             std::span<const uint32_t> ATableauSalle,
                                                             TypeOptionOperationTableau AOption) {
  PourChaqueLogisticien(ATableauLogisticiens, AOption,
                        [&](uint32_t n) { EnleverLesSallesAssociees(n, ATableauSalle); });
}

// --- CAS identifier

void TServicePersonnel::ModifierIdentifiantCAS(uint32_t ANumeroPersonnel, const TypeLoginChiffre& AIdentifiantCAS) {
  Identites("ModifierIdentifiantCAS").ModifierIdentifiantCAS(ANumeroPersonnel, AIdentifiantCAS);
}

Intf<IResultat> TServicePersonnel::EffacerIdentifiantCASTableau(std::span<const uint32_t> ATableau,
                                                                TypeOptionOperationTableau AOption) {
  ExigerAdministrationSiExterieur("EffacerIdentifiantCASTableau");
  const TypeLoginChiffre vide = IdentifiantVide();
  // Erasing is an ordinary change to an empty identifier, so each element takes the same path as
  // ModifierIdentifiantCAS. The empty value is built once and shared by all elements.
  return PourChaquePersonnel(ATableau, AOption, [&](uint32_t n) { ModifierIdentifiantCAS(n, vide); });
}

}  // namespace kc
