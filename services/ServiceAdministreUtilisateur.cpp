// The user administration service.
#include "services/ServiceAdministreUtilisateur.h"

#include <vector>

#include "app/JournalEvenements.h"
#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/AccesseursServices.h"
#include "model/Administres.h"
#include "model/BaseXiKC.h"
#include "model/Personnels.h"
#include "model/services/Personnel_idl.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

// Null when no users base is registered. Executer tests this, and the presence of the user table,
// before it runs a step, so CopiesGroupes, CopiesUtilisateurs and Personnels use the result
// without testing it again.
Intf<IRechercheBaseUtilisateurs> BaseUtilisateurs() {
  return TSingletonDictionnaireExtensions::TryGet<IRechercheBaseUtilisateurs>();
}

// The article numbers already seen, by number.
class TVus {
 public:
  // Grows the flags up to the number noted: 7 in an empty set gives 8 flags. 0 is dropped because
  // TEcritures::Creer returns it when it only compares, and no article was then made.
  void Noter(uint32_t n) {
    if (n == 0) return;
    if (n >= FVus.size()) FVus.resize(n + 1, false);
    FVus[n] = true;
  }
  bool Vu(uint32_t n) const { return n < FVus.size() && FVus[n]; }

 private:
  std::vector<bool> FVus;
};

// The copy of the group of a user of the users base on the current data
// server; 0 when he has none there or the group has no copy.
uint32_t CopieGroupeDe(TXiCopieGroupeUtilisateur& copiesGroupes, uint32_t utilisateur) {
  // Two numberings are crossed here: the users base's group number is translated into the number
  // of its copy in this base. The group copies must therefore be up to date before a user copy
  // stores the result.
  const uint32_t groupe = TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(utilisateur);
  return groupe ? copiesGroupes.GetCopieDeGroupe(groupe) : 0;
}

}  // namespace

// The writes of one synchronisation: made on the tables, or only counted
// when the base is a copy working for a data server.
struct TServiceAdministreUtilisateur::TEcritures {
  bool Comparer = false;
  int32_t Differences = 0;

  template <class T>
  void Modifier(TXiClientServeur<T>& table, uint32_t numero, const T& record) {
    // Counted in both modes, so callers must call this only for a real difference; otherwise a
    // comparison would report copies that are already in line.
    ++Differences;
    if (!Comparer) table.Modifier(numero, record);
  }
  // The new article's number; 0 when only compared.
  template <class T>
  uint32_t Creer(TXiClientServeur<T>& table, T& record) {
    ++Differences;
    return Comparer ? 0 : table.Creer(record);
  }
};

std::string TServiceAdministreUtilisateur::MessageDifferences(int32_t differences) {
  return Format("Copies des utilisateurs : %d différence(s) avec la base des utilisateurs, laissée(s) aux diffusions "
                "du serveur de données",
                {differences});
}

void TServiceAdministreUtilisateur::DeclarerService() {
  // No operation takes an article number.
  DeclarerServiceMetier<IServiceAdministreUtilisateur>([](IInfoServiceInvocable&) {});
}

// A base without a network base is not a copy, so its synchronisations write.
bool TServiceAdministreUtilisateur::CopieDUnServeur() { return NetBase() && NetBase()->ProxiesClient(); }

template <class F>
void TServiceAdministreUtilisateur::Executer(F&& synchroniser) {
  Intf<IRechercheBaseUtilisateurs> base = BaseUtilisateurs();
  if (!base || !base->GetXiUtilisateur()) return;
  TEcritures e;
  e.Comparer = CopieDUnServeur();
  synchroniser(e);
  // The count is journalled only after a comparison; when the base writes, the differences have
  // just been removed.
  if (e.Comparer && e.Differences > 0)
    if (Intf<IJournauxEvenements> j = TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>())
      j->Ecrire("Base", cPrioriteAvertissement, MessageDifferences(e.Differences), "IServiceAdministreUtilisateur", 1);
}

// The order matters: user copies store group copy numbers, and staff records are derived from user
// copies. When only comparing, each step reads tables the previous one left unchanged, so a new
// user counts for his missing copy but not for the staff record that would follow from it.
void TServiceAdministreUtilisateur::SynchroniserGeneral(const TypeVersion& AVersionLue) {
  Executer([&](TEcritures& e) {
    CopiesGroupes(e);
    CopiesUtilisateurs(e, AVersionLue);
    Personnels(e, true);
  });
}

void TServiceAdministreUtilisateur::SynchroniserCopieGroupeUtilisateur() {
  Executer([&](TEcritures& e) { CopiesGroupes(e); });
}

void TServiceAdministreUtilisateur::SynchroniserCopieUtilisateur(const TypeVersion& AVersionLue) {
  Executer([&](TEcritures& e) { CopiesUtilisateurs(e, AVersionLue); });
}

void TServiceAdministreUtilisateur::SynchroniserPersonnel(bool AAvecSuppression) {
  Executer([&](TEcritures& e) { Personnels(e, AAvecSuppression); });
}

void TServiceAdministreUtilisateur::CopiesGroupes(TEcritures& e) {
  TXiGroupeUtilisateurs* groupes = BaseUtilisateurs()->GetXiGroupeUtilisateurs();
  // Without a group table the copies stay as they are; going on would leave no way to tell which
  // originals still exist.
  if (!groupes) return;
  TXiCopieGroupeUtilisateur& copies = *BaseXiKC()->XiCopieGroupeUtilisateur();
  TVus vus;
  for (uint32_t g : groupes->GetNumerosArticles()) {
    TypeGroupeUtilisateurs groupe;
    groupes->LireArticleExistant(g, groupe);
    TypeCopieGroupeUtilisateur c;
    // The original is tried before the name so that a renamed group keeps its copy and number: if
    // copy 4 points to group 9, renaming group 9 only rewrites the name of copy 4. The search by
    // name serves a group no copy points to, such as one whose copy had lost its original.
    if (uint32_t n = copies.GetCopieDeGroupe(g)) {
      vus.Noter(n);
      copies.LireArticleExistant(n, c);
      if (c.Nom != groupe.Nom) {
        c.Nom = groupe.Nom;
        e.Modifier(copies, n, c);
      }
    } else if (uint32_t m = copies.GetCopieDeGroupeDeNom(groupe.Nom)) {
      vus.Noter(m);
      copies.LireArticleExistant(m, c);
      if (c.NoOriginal != g) {
        c.NoOriginal = g;
        e.Modifier(copies, m, c);
      }
    } else {
      copies.InitialiserArticle(c);
      c.Nom = groupe.Nom;
      c.NoOriginal = g;
      vus.Noter(e.Creer(copies, c));
    }
  }
  for (uint32_t n : copies.GetNumerosArticles()) {
    if (vus.Vu(n)) continue;
    TypeCopieGroupeUtilisateur c;
    copies.LireArticleExistant(n, c);
    // Not having been noted is not enough to detach a copy: a second copy of a living group is not
    // noted either, and it keeps its original.
    if (c.NoOriginal != 0 && !groupes->ArticleExiste(c.NoOriginal)) {
      c.NoOriginal = 0;
      e.Modifier(copies, n, c);
    }
  }
}

void TServiceAdministreUtilisateur::CopiesUtilisateurs(TEcritures& e, const TypeVersion& AVersionLue) {
  TXiUtilisateur& utilisateurs = *BaseUtilisateurs()->GetXiUtilisateur();
  TXiCopieUtilisateur& copies = *BaseXiKC()->XiCopieUtilisateur();
  TXiCopieGroupeUtilisateur& copiesGroupes = *BaseXiKC()->XiCopieGroupeUtilisateur();
  const bool ancienFormat = TypeVersion::Comparer(AVersionLue, TypeVersion{8}) < 0;
  TVus vus;
  for (uint32_t u : utilisateurs.GetNumerosArticles()) {
    TypeUtilisateur utilisateur;
    utilisateurs.LireArticleExistant(u, utilisateur);
    const uint32_t groupe = CopieGroupeDe(copiesGroupes, u);
    TypeCopieUtilisateur c;
    // A copy that already points to the user is settled here and never searched by name. This
    // branch comes before the test for an empty name, so a user whose name was emptied still has
    // that change carried to his copy.
    if (uint32_t n = copies.GetCopieDeUtilisateur(u)) {
      vus.Noter(n);
      copies.LireArticleExistant(n, c);
      if (c.Nom != utilisateur.Nom || c.Prenom != utilisateur.Prenom || c.NoCopieGroupe != groupe) {
        c.Nom = utilisateur.Nom;
        c.Prenom = utilisateur.Prenom;
        c.NoCopieGroupe = groupe;
        e.Modifier(copies, n, c);
      }
      continue;
    }
    if (utilisateur.Nom.empty()) continue;
    // In the old format the copy holds the login as its name. Once matched, it receives the real
    // name, first name and original, so the next run finds it by original: ("jdupont", "") becomes
    // ("Dupont", "Jean").
    const uint32_t m = ancienFormat
                           ? copies.ChercherParNomPrenom(utilisateur.LoginUtilisateur.GetValeurEnClair(), "")
                           : copies.ChercherParNomPrenom(utilisateur.Nom, utilisateur.Prenom);
    if (m != 0) {
      vus.Noter(m);
      copies.LireArticleExistant(m, c);
      if (c.Nom != utilisateur.Nom || c.Prenom != utilisateur.Prenom || c.NoOriginal != u ||
          c.NoCopieGroupe != groupe) {
        c.Nom = utilisateur.Nom;
        c.Prenom = utilisateur.Prenom;
        c.NoOriginal = u;
        c.NoCopieGroupe = groupe;
        e.Modifier(copies, m, c);
      }
    } else {
      copies.InitialiserArticle(c);
      c.Nom = utilisateur.Nom;
      c.Prenom = utilisateur.Prenom;
      c.NoOriginal = u;
      c.NoCopieGroupe = groupe;
      vus.Noter(e.Creer(copies, c));
    }
  }
  for (uint32_t n : copies.GetNumerosArticles()) {
    if (vus.Vu(n)) continue;
    TypeCopieUtilisateur c;
    copies.LireArticleExistant(n, c);
    // Both links are tested before a single write, so a copy that lost its user and its group
    // counts as one difference. A link already at 0 is no change.
    bool change = false;
    if (c.NoOriginal != 0 && !utilisateurs.ArticleExiste(c.NoOriginal)) {
      c.NoOriginal = 0;
      change = true;
    }
    if (c.NoCopieGroupe != 0 && !copiesGroupes.ArticleExiste(c.NoCopieGroupe)) {
      c.NoCopieGroupe = 0;
      change = true;
    }
    if (change) e.Modifier(copies, n, c);
  }
}

void TServiceAdministreUtilisateur::Personnels(TEcritures& e, bool AAvecSuppression) {
  TXiUtilisateur& utilisateurs = *BaseUtilisateurs()->GetXiUtilisateur();
  TXiCopieUtilisateur& copies = *BaseXiKC()->XiCopieUtilisateur();
  TXiPersonnel& personnels = *BaseXiKC()->XiPersonnel();
  // The user of the users base exists, is not the guest and has a group on
  // the current data server.
  const auto aDroitAuPersonnel = [&](uint32_t original) {
    return original != 0 && utilisateurs.ArticleExiste(original) && original != utilisateurs.NumeroInvite &&
           TRequetesAdministreUtilisateur::GetGroupeSurServeurCourant(original) != 0;
  };
  for (uint32_t n : copies.GetNumerosArticles()) {
    TypeCopieUtilisateur c;
    if (!copies.LireArticle(n, c)) continue;
    if (c.Nom.empty() || !aDroitAuPersonnel(c.NoOriginal)) continue;
    // This makes the step repeatable: a copy that already has its staff record gets no second one.
    if (personnels.GetPersonnelDeTableExterne(TypeGenrePersonnel::GP_CopieUtilisateur, n) != 0) continue;
    TypePersonnel p;
    personnels.InitialiserArticle(p);
    p.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
    p.EspacePNet = TypeEspacePointNet::EPN_Secretariat;
    // The link holds the number of the user copy, not that of the user in the users base. Together
    // with Genre it is what the search above and the deletion pass below rely on.
    p.NoTableExterne = n;
    e.Creer(personnels, p);
  }
  if (!AAvecSuppression) return;
  Intf<IServicePersonnel> service;
  // The list is read after the creations, but the new records meet the same condition and so
  // survive this pass.
  for (uint32_t s : personnels.GetNumerosArticles()) {
    TypePersonnel p;
    if (!personnels.LireArticle(s, p) || p.Genre != TypeGenrePersonnel::GP_CopieUtilisateur) continue;
    TypeCopieUtilisateur c;
    // When the user copy cannot be read, the right cannot be judged and the staff record stays.
    if (!copies.LireArticle(p.NoTableExterne, c)) continue;
    if (aDroitAuPersonnel(c.NoOriginal)) continue;
    // Counted by hand because the deletion goes through the staff service and not through
    // TEcritures. The count must come before the comparison test, or a comparison would miss the
    // record.
    ++e.Differences;
    if (e.Comparer) continue;
    // Fetched at the first real deletion, so a run that deletes nothing does not require the staff
    // service.
    if (!service) service = ServiceDeBaseRequis<IServicePersonnel>(BaseXiKC(), "IServicePersonnel");
    service->Supprimer(s);
  }
}

}  // namespace kc
