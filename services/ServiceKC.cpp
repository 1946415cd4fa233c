/*
 * Holds the helpers that the business services share, all of them free functions working on the
 * data-model root they are given. They choose tables by enumeration, decide whether a user or
 * group needs an access record, declare parameters for remote calls, pass course operations to an
 * optional journal and release sent messages. Users and groups in the data model are copies, so
 * the rights checks first read the copy and then follow its NoOriginal into the users base, which
 * may be absent. An absent users base or journal is handled as an ordinary case, while missing
 * table associations raise.
 */
#include "services/ServiceKC.h"

#include "app/parametres/ParametresConnexion.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/Administres.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/AccesseursServices.h"
#include "model/BaseXiKC.h"
#include "model/GenreIndividu.h"
#include "model/MessagesEnvoyes.h"
#include "model/services/Messagerie_idl.h"
#include "netbase/NetXi.h"
#include "netbase/SerialisateursArticles.h"

namespace kc {

const std::vector<TXiClientServeur_*>& TablesParGenre(const TBaseXi& base, const TTypeInfo* genre) {
  // Both a root without associations and an enumeration it does not know give null here, and end
  // in the same exception.
  const std::vector<TXiClientServeur_*>* tables =
      base.AssociationsGenres() ? base.AssociationsGenres()->Tables(genre) : nullptr;
  if (!tables) throw Exception("Tables par genre non associées : " + genre->Nom);
  return *tables;
}

bool AdministreServeurDonneesCourant(TBaseXiKC* racine) {
  IGestionUtilisateurConnecte* utilisateur = racine ? racine->GestionUtilisateurConnecte() : nullptr;
  if (!utilisateur) return false;
  uint32_t serveur = 0;
  try {
    serveur = ServeurDonneesCourant();
  } catch (const Exception&) {
    return false;  // no users base: nobody administers the data server
  }
  return utilisateur->EstAdministrateurServeur(serveur);
}

namespace {

using TGA = TypeGenreAutorisation;

// An administrator or a consult-only party needs no protection.
bool AutorisationSansProtection(TGA a) { return a == TGA::GA_Admin || a == TGA::GA_Consult; }

}  // namespace

// The copy is read before the users base is consulted, so a copy that does not exist raises even
// when there is no users base.
bool ProtectionInutile(TBaseXiKC* b, TypeGenreAdministre AGenre, uint32_t ANumero) {
  Intf<IRechercheBaseUtilisateurs> base = TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
  if (AGenre == TypeGenreAdministre::User) {
    TypeCopieUtilisateur copie;
    b->XiCopieUtilisateur()->LireArticleExistant(ANumero, copie);
    if (!base) return false;
    TXiUtilisateur* utilisateurs = base->GetXiUtilisateur();
    // The test against 0 keeps a copy without original from matching a NumeroSuperviseur that is
    // itself 0.
    if (utilisateurs && copie.NoOriginal != 0 && copie.NoOriginal == utilisateurs->NumeroSuperviseur) return true;
    TXiAffectationUtilisateur* affectations = base->GetXiAffectationUtilisateur();
    return affectations &&
           AutorisationSansProtection(affectations->GetAutorisationsUtilisateur(copie.NoOriginal, ServeurDonneesCourant()));
  }
  TypeCopieGroupeUtilisateur copie;
  b->XiCopieGroupeUtilisateur()->LireArticleExistant(ANumero, copie);
  // Decided before the users base is used, so the answer is the same with or without one.
  if (copie.NoOriginal == 0) return true;
  TXiGroupeUtilisateurs* groupes = base ? base->GetXiGroupeUtilisateurs() : nullptr;
  // Without a users base, a groups table or the original group, the pointer is null and the answer
  // is false: the access record is still wanted.
  const TypeGroupeUtilisateurs* groupe = groupes ? groupes->Donnees(copie.NoOriginal) : nullptr;
  return groupe && AutorisationSansProtection(groupe->Autorisations);
}

TJournalisationOperationCours* GetJournalisationOperationCours(TBaseXi* base) {
  return base ? base->GetObjetParClasse<TJournalisationOperationCours>() : nullptr;
}

void JournaliserOperationCours(TBaseXi* base, int32_t genreOperation, bool flag, uint32_t numeroCours) {
  if (TJournalisationOperationCours* journal = GetJournalisationOperationCours(base))
    journal->JournaliserOperation(genreOperation, flag, numeroCours);
}

void JournaliserResultatOperationCours(TBaseXi* base, const std::string& texte, int32_t genre,
                                       uint32_t numeroCours) {
  if (TJournalisationOperationCours* journal = GetJournalisationOperationCours(base))
    journal->JournaliserResultat(texte, genre, numeroCours);
}

void DeclarerArticleSiReseau(IInfoServiceInvocable& info, const std::string& operation, const std::string& parametre,
                             TXiClientServeur_* table) {
  Intf<IPersistanceXi> persistance;
  table->GetPersistance(persistance);
  // The kind of persistence decides: only a TNetXi can carry the article, and for another kind the
  // operation stays without this serializer.
  if (dynamic_cast<TNetXi*>(persistance.get())) DefinirSerialisateurArticle(info, operation, parametre, table);
}

void LibererMessagesEnvoyes(TBaseXiKC* racine, TypeGenreIndividu I, uint32_t numero) {
  TXiLettreEnvoyee* lettres = racine->XiLettreEnvoyee();
  // An individual can be named as recipient or as target, so both lists are looked at. The service
  // is required only when one of them is not empty, so a base without messages for him does not
  // need it.
  if (!lettres->GetLettresDuDestinataire(numero, I).empty() || !lettres->GetLettresDeLaCible(numero, I).empty())
    ServiceDeBaseRequis<IServiceLettreEnvoyee>(racine, "IServiceLettreEnvoyee")
        ->GererSuppressionCibleOuDestinataire(I, numero);
  TXiSMSEnvoye* sms = racine->XiSMSEnvoye();
  if (!sms->GetSMSDuDestinataire(numero, I).empty() || !sms->GetSMSDeLaCible(numero, I).empty())
    ServiceDeBaseRequis<IServiceSMSEnvoye>(racine, "IServiceSMSEnvoye")->GererSuppressionCibleOuDestinataire(I, numero);
}

}  // namespace kc
