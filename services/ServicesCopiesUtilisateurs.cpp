// The user-group copy and user copy services.
#include "services/ServicesCopiesUtilisateurs.h"

#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "model/AccesseursServices.h"
#include "model/Administres.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Personnels.h"
#include "model/Protections.h"
#include "model/RelationsDemandesReservation.h"
#include "model/RequetesAdministre.h"
#include "model/services/Calendrier_idl.h"
#include "model/services/Cours_idl.h"
#include "model/services/Cursus_idl.h"
#include "model/services/DemandeReservation_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/ModeleCours_idl.h"
#include "model/services/Personnel_idl.h"
#include "model/services/Ressource_idl.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// Ties together the twelve tables that decide whether a copy is still in use or still owns
// something. GroupeSupprimable, EstUtilise and EstProprietaire are all asked through this object,
// built afresh for each question. The nine kinds of data that TransfererLesDonneesProprietairesA
// hands over are all among these tables, so a kind added there needs its table here too, or the
// final check cannot see it.
TRequetesAdministre RequetesAdministre(TBaseXiKC& b) {
  return TRequetesAdministre(b.XiMatiere(), b.XiRessource(), b.XiEleve(), b.XiCours(), b.XiDemandeReservation(),
                             b.XiRelationDemandeReservationDestinataire(), b.XiCopieUtilisateur(), b.XiCalendrier(),
                             b.XiCursus(), b.XiFamille(), b.XiModeleCours(), b.XiModule());
}

// A new copy from the table's defaults, with its original and its name.
template <class T>
uint32_t CreerCopie(TXiClientServeur<T>& table, uint32_t original, const std::string& nom) {
  T c;
  // The defaults come first because they fill the whole article: set afterwards, they could
  // overwrite the original and the name. Fields not assigned here keep their default, such as the
  // first name of a user copy, which ModifierIdentite sets later.
  table.InitialiserArticle(c);
  c.NoOriginal = original;
  c.Nom = nom;
  return table.Creer(c);
}

}  // namespace

// --- the check of outside calls

bool TServiceCopiesKC::AdministreServeurCourant() { return AdministreServeurDonneesCourant(BaseXiKC()); }

void TServiceCopiesKC::ControlerAppelExterieur(std::string_view operation) {
  // The origin of the call is tested first, so the rights are looked up for outside calls only.
  // Each operation calls this before it touches a table, so a refusal has nothing to undo.
  if (AppelExterieur(operation) && !AdministreServeurCourant()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- user-group copies

void TServiceCopieGroupeUtilisateur::DeclarerService() {
  // Ties each parameter that carries an article number to the table it belongs to. Operations and
  // parameters are named by plain strings that the compiler does not check, so renaming one in the
  // interface means changing it here as well.
  DeclarerServiceMetier<IServiceCopieGroupeUtilisateur>([this](IInfoServiceInvocable& info) {
    // AOriginal is a number of the users base: not declared.
    TXiCopieGroupeUtilisateur* table = BaseXiKC()->XiCopieGroupeUtilisateur();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", table);
    DefinirSerialisateurNumeroArticle(info, "ModifierNom", "ANumeroCopieGroupeUtilisateur", table);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroCopieGroupeUtilisateur", table);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauCopieGroupeUtilisateur.Elements", table);
  });
}

void TServiceCopieGroupeUtilisateur::Creer(uint32_t AOriginal, const std::string& ANom, uint32_t& ANumeroCree) {
  // Cleared before the check, so that a refused or failed creation leaves 0 and not whatever the
  // caller's variable held.
  ANumeroCree = 0;
  ControlerAppelExterieur("Creer");
  ExecuterEnTransaction([&] { ANumeroCree = CreerCopie(*BaseXiKC()->XiCopieGroupeUtilisateur(), AOriginal, ANom); });
}

void TServiceCopieGroupeUtilisateur::ModifierNom(uint32_t ANumeroCopieGroupeUtilisateur, const std::string& ANom) {
  ControlerAppelExterieur("ModifierNom");
  ExecuterEnTransaction([&] {
    ModifierArticle(*BaseXiKC()->XiCopieGroupeUtilisateur(), ANumeroCopieGroupeUtilisateur, false,
                    [&](TypeCopieGroupeUtilisateur& c) { c.Nom = ANom; });
  });
}

Intf<IResultat> TServiceCopieGroupeUtilisateur::Supprimer(uint32_t ANumeroCopieGroupeUtilisateur) {
  ControlerAppelExterieur("Supprimer");
  TBaseXiKC& b = *BaseXiKC();
  ExecuterEnTransaction([&] {
    TXiCopieGroupeUtilisateur* table = b.XiCopieGroupeUtilisateur();
    // Existence is checked before use, so that an unknown number is reported as such and does not
    // reach the question of whether the group may be deleted.
    table->VerifierArticleExiste(ANumeroCopieGroupeUtilisateur, false);
    if (!RequetesAdministre(b).GroupeSupprimable(ANumeroCopieGroupeUtilisateur))
      LeverResultat<TResultatBaseAnnulationElementAffecteAAutreElement>();
    table->SupprimerArticle(ANumeroCopieGroupeUtilisateur);
  });
  return nullptr;
}

Intf<IResultat> TServiceCopieGroupeUtilisateur::SupprimerTableau(
    std::span<const uint32_t> ATableauCopieGroupeUtilisateur, TypeOptionOperationTableau AOption) {
  ControlerAppelExterieur("SupprimerTableau");
  // Goes through Supprimer for each number, so the existence and use checks apply to every element
  // as they do to a single deletion. Supprimer's null answer is dropped: a refusal reaches the
  // array operation as an exception.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiCopieGroupeUtilisateur(),
                                  ATableauCopieGroupeUtilisateur, AOption,
                                  [&](uint32_t n) { Supprimer(n); });
}

// --- user copies

void TServiceCopieUtilisateur::DeclarerService() {
  DeclarerServiceMetier<IServiceCopieUtilisateur>([this](IInfoServiceInvocable& info) {
    // AOriginal is a number of the users base: not declared.
    TXiCopieUtilisateur* table = BaseXiKC()->XiCopieUtilisateur();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", table);
    // These three operations give the copy's parameter the same name, hence the loop. The
    // replacement of the hand-over is a user copy as well and is declared separately below.
    for (const char* operation : {"ModifierIdentite", "Supprimer", "TransfererLesDonneesProprietairesA"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroCopieUtilisateur", table);
    DefinirSerialisateurNumeroArticle(info, "TransfererLesDonneesProprietairesA", "ANumeroRemplacant", table);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauCopieUtilisateur.Elements", table);
  });
}

void TServiceCopieUtilisateur::Creer(uint32_t AOriginal, const std::string& ANom, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  ControlerAppelExterieur("Creer");
  // Takes only a last name; the first name stays at the table's default until ModifierIdentite is
  // called.
  ExecuterEnTransaction([&] { ANumeroCree = CreerCopie(*BaseXiKC()->XiCopieUtilisateur(), AOriginal, ANom); });
}

void TServiceCopieUtilisateur::ModifierIdentite(uint32_t ANumeroCopieUtilisateur, const std::string& ANom,
                                                const std::string& APrenom) {
  ControlerAppelExterieur("ModifierIdentite");
  ExecuterEnTransaction([&] {
    ModifierArticle(*BaseXiKC()->XiCopieUtilisateur(), ANumeroCopieUtilisateur, false,
                    [&](TypeCopieUtilisateur& c) {
                      c.Nom = ANom;
                      c.Prenom = APrenom;
                    });
  });
}

Intf<IResultat> TServiceCopieUtilisateur::Supprimer(uint32_t ANumeroCopieUtilisateur) {
  ControlerAppelExterieur("Supprimer");
  TBaseXiKC* b = BaseXiKC();
  ExecuterEnTransaction([&] {
    TXiCopieUtilisateur* copies = b->XiCopieUtilisateur();
    copies->VerifierArticleExiste(ANumeroCopieUtilisateur, false);
    // Asked before anything is removed: a copy in use is refused while its protections, relations
    // and staff records are still in place.
    if (RequetesAdministre(*b).EstUtilise(ANumeroCopieUtilisateur))
      LeverResultat<TResultatBaseAnnulationElementAffecteAAutreElement>();
    // Protections name their subject by kind and number together. Copy 12 is looked up as {User,
    // 12}, so a protection for number 12 of another kind is not picked up.
    const TypeAdministre administre{TypeGenreAdministre::User, ANumeroCopieUtilisateur};
    // What refers to the copy goes through its services, each asked only
    // when there is something for it.
    if (const std::vector<uint32_t> p = b->XiProtectionCours()->GetProtectionsDeAdministre(administre); !p.empty()) {
      Intf<IServiceCours> cours = ServiceDeBaseRequis<IServiceCours>(b, "IServiceCours");
      for (uint32_t n : p) cours->SupprimerProtection(n);
    }
    if (const std::vector<uint32_t> p = b->XiProtectionRessource()->GetProtectionsDeAdministre(administre);
        !p.empty()) {
      Intf<IServiceRessource> ressources = ServiceDeBaseRequis<IServiceRessource>(b, "IServiceRessource");
      for (uint32_t n : p) ressources->SupprimerProtection(n);
    }
    if (const std::vector<uint32_t> r = b->XiRelationDemandeReservationDestinataire()->GetRelationsDeAdministre(
            ANumeroCopieUtilisateur, TypeGenreAdministre::User);
        !r.empty()) {
      Intf<IServiceDemandeReservation> demandes =
          ServiceDeBaseRequis<IServiceDemandeReservation>(b, "IServiceDemandeReservation");
      for (uint32_t n : r) demandes->SupprimerDemandeReservationDestinataire(n);
    }
    // Staff records point to the user copy through their external-table number, so the search is
    // made with the copy's own number.
    if (const std::vector<uint32_t> s = b->XiPersonnel()->GetPersonnelsDeTableExterne(ANumeroCopieUtilisateur);
        !s.empty()) {
      Intf<IServicePersonnel> personnels = ServiceDeBaseRequis<IServicePersonnel>(b, "IServicePersonnel");
      for (uint32_t n : s) personnels->Supprimer(n);
    }
    // Comes last because the records removed above refer to the copy: deleting it first would
    // leave them pointing at an article that is gone.
    copies->SupprimerArticle(ANumeroCopieUtilisateur);
  });
  return nullptr;
}

Intf<IResultat> TServiceCopieUtilisateur::SupprimerTableau(std::span<const uint32_t> ATableauCopieUtilisateur,
                                                           TypeOptionOperationTableau AOption) {
  ControlerAppelExterieur("SupprimerTableau");
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiCopieUtilisateur(),
                                  ATableauCopieUtilisateur, AOption, [&](uint32_t n) { Supprimer(n); });
}

// Runs nine independent steps, then judges the outcome by ownership alone. There is no enclosing
// transaction, which is why earlier steps survive a later failure. For example, if the subject
// service raises while the copy owns subjects 3 and 7, the students are still handed over, and the
// final check raises because the subjects have not moved. A copy that owns nothing passes through
// without calling any service. Naming the copy as its own replacement ends in the error as soon as
// it owns something.
void TServiceCopieUtilisateur::TransfererLesDonneesProprietairesA(uint32_t ANumeroCopieUtilisateur,
                                                                  uint32_t ANumeroRemplacant) {
  ControlerAppelExterieur("TransfererLesDonneesProprietairesA");
  TBaseXiKC* b = BaseXiKC();
  const uint32_t copie = ANumeroCopieUtilisateur;
  // One kind: its service gets the owned articles; a failure of the kind is
  // left to the final check, and the next kind runs.
  const auto etape = [&](const std::vector<uint32_t>& articles, auto&& transferer) {
    // With nothing to hand over the service is not even requested, so a base that lacks it is no
    // obstacle for that kind.
    if (articles.empty()) return;
    try {
      // The span views the vector the caller passed as a temporary, which lives until this call of
      // etape ends; a step must not keep it. Only Exception and its descendants are absorbed
      // below, so anything else leaves the whole hand-over.
      transferer(std::span<const uint32_t>(articles));
    } catch (const Exception&) {
    }
  };
  // Whatever the array operations return is not looked at: an article they could not move is still
  // owned by the copy and is found by the check at the end.
  constexpr TypeOptionOperationTableau kOption = OOT_ContinuerSiErreur;
  etape(b->XiMatiere()->GetMatieresDuProprietaire(copie), [&](std::span<const uint32_t> t) {
    ServiceDeBaseRequis<IServiceMatiere>(b, "IServiceMatiere")->ModifierProprioTableau(t, ANumeroRemplacant, kOption);
  });
  etape(b->XiRessource()->GetRessourcesDuProprietaire(copie), [&](std::span<const uint32_t> t) {
    ServiceDeBaseRequis<IServiceRessource>(b, "IServiceRessource")
        ->ModifierProprioTableau(t, ANumeroRemplacant, kOption);
  });
  // Courses one by one, through their protection: the same protection, the
  // new owner.
  etape(b->XiCours()->GetCoursDuProprietaire(copie), [&](std::span<const uint32_t> t) {
    Intf<IServiceCours> cours = ServiceDeBaseRequis<IServiceCours>(b, "IServiceCours");
    // A refusal here leaves the loop, since the exception is caught only in etape. With courses 4,
    // 5 and 6 and a refusal on 5, course 4 has its new owner and 6 is not tried; the final check
    // then reports the failure.
    for (uint32_t n : t) {
      const TypeCours* c = b->XiCours()->Donnees(n);
      // A course whose data cannot be found is skipped. The current protection is passed back
      // because ModifierProtection takes protection and owner together, and only the owner is
      // meant to change.
      if (c) cours->ModifierProtection(n, c->Protection, ANumeroRemplacant);
    }
  });
  etape(b->XiEleve()->GetElevesDuProprietaire(copie), [&](std::span<const uint32_t> t) {
    ServiceDeBaseRequis<IServiceEleve>(b, "IServiceEleve")->ModifierProprioTableau(t, ANumeroRemplacant, kOption);
  });
  etape(b->XiCalendrier()->GetCalendriersDuProprietaire(copie), [&](std::span<const uint32_t> t) {
    ServiceDeBaseRequis<IServiceCalendrier>(b, "IServiceCalendrier")
        ->ModifierProprietaireTableau(t, ANumeroRemplacant, kOption);
  });
  etape(b->XiCursus()->GetCursusDuProprietaire(copie), [&](std::span<const uint32_t> t) {
    ServiceDeBaseRequis<IServiceCursus>(b, "IServiceCursus")->ModifierProprioTableau(t, ANumeroRemplacant, kOption);
  });
  etape(b->XiFamille()->GetFamillesDeProprietaire(copie), [&](std::span<const uint32_t> t) {
    ServiceDeBaseRequis<IServiceFamille>(b, "IServiceFamille")
        ->ModifierProprietaireTableau(t, ANumeroRemplacant, kOption);
  });
  etape(b->XiModeleCours()->GetModelesDeProprietaire(copie), [&](std::span<const uint32_t> t) {
    ServiceDeBaseRequis<IServiceModeleCours>(b, "IServiceModeleCours")
        ->ModifierProprietaireTableau(t, ANumeroRemplacant, kOption);
  });
  etape(b->XiModule()->GetModulesDuProprietaire(copie), [&](std::span<const uint32_t> t) {
    ServiceDeBaseRequis<IServiceModule>(b, "IServiceModule")->ModifierProprioTableau(t, ANumeroRemplacant, kOption);
  });
  // Ownership is read again from the tables, not deduced from the steps, so this one test covers
  // absorbed exceptions, partial array operations and skipped courses alike.
  if (RequetesAdministre(*b).EstProprietaire(copie)) LeverResultat<TResultatBaseModificationImpossible>();
}

}  // namespace kc
