/*
 * Stands in for the business services so that table code can be tested without the real ones. A
 * handled call usually appends a line to one shared journal, may then throw if the test asked for
 * a refusal, and otherwise writes the record straight into the tables of the base. Operations a
 * test is not expected to reach throw through NonGere. TBaseTablesKC creates the services,
 * registers them by IID in its list and hands that list to the root, which it detaches again on
 * destruction. Seven further interfaces go through generic hubs whose behaviours are keyed by
 * operation name.
 */
#pragma once
// Recording business services for the tests of the table descriptors, and
// the test base with them in its proxy list. Kept apart from the base
// because the interface sources' headers may not be included beside every
// model header.

#include <functional>
#include <set>
#include <string>

#include "model/services/AutorisationProfesseur_idl.h"
#include "model/services/Calendrier_idl.h"
#include "model/services/Etablissement_idl.h"
#include "model/services/FichierExterne_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/ModeleCours_idl.h"
#include "model/services/Periode_idl.h"
#include "model/services/StatutProfesseur_idl.h"
#include "model/services/Utilisateurs_idl.h"
#include "tests/netbase/BaseUtilisateursEssai.h"
#include "tests/netbase/tables/BaseTablesKCEssai.h"
#include "tests/netbase/tables/ServicesGeneriquesEssai.h"

namespace essai_tables {

using essai_uti::TListeServicesEssai;

// What the recording services were asked, in order.
using TJournalServices = std::vector<std::string>;

// Throws instead of returning a default, so an unexpected call cannot pass for a success. It adds
// nothing to the journal. The noreturn attribute matters for the overrides that return a value:
// their bodies hold this call and no return statement.
[[noreturn]] inline void NonGere() { throw Exception("opération non gérée par le service d'essai"); }

// Calendars: Creer makes the calendar in the table.
class TServiceCalendrierEssai : public TImplemente<TObjetInterfacable, IServiceCalendrier> {
 public:
  // Both pointers are borrowed: the base and the journal must outlive the service.
  TServiceCalendrierEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(const std::string& libelle, uint32_t modele, bool parDefaut, uint32_t& cree) override {
    // Written before the refusal test, so a refused attempt is in the journal too. Creer("Annuel",
    // 3, true, n) gives "calendrier Annuel 3 1". The model number is recorded here and used
    // nowhere else in the method.
    J->push_back("calendrier " + libelle + " " + std::to_string(modele) + " " + (parDefaut ? "1" : "0"));
    // Throws before the table is touched: no record is made and cree keeps the value the caller
    // gave it.
    if (Refuser) throw Exception("refusé");
    TypeCalendrier c;
    c.Libelle = libelle;
    c.EstParDefaut = parDefaut;
    cree = B->Calendriers->Creer(c);
  }
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t>, TCardinalDynArray&, TypeOptionOperationTableau) override { NonGere(); }
  void Modifier(uint32_t, TypeCalendrier&) override { NonGere(); }
  void ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  Intf<IResultat> ModifierParDefaut(uint32_t) override { NonGere(); }
  Intf<IResultat> ModifierProprietaire(uint32_t, uint32_t) override { NonGere(); }
  Intf<IResultat> ModifierProprietaireTableau(std::span<const uint32_t>, uint32_t, TypeOptionOperationTableau) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
  bool Refuser = false;
  std::set<uint32_t> RefuserIndividu;  // refused for these people only
};

// Periods: Creer refuses a label the calendar already has (the table's
// unique index), as the service does.
class TServicePeriodeEssai : public TImplemente<TObjetInterfacable, IServicePeriode> {
 public:
  TServicePeriodeEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(const std::string& libelle, uint32_t calendrier, const TypeDomaine& domaine, uint32_t ordre,
             uint32_t& cree) override {
    // The journal shows the label and the order, for instance "periode S1 ordre 2"; the calendar
    // and the domain are left out, so a test checks those on the record.
    J->push_back("periode " + libelle + " ordre " + std::to_string(ordre));
    TypePeriode p;
    p.Libelle = libelle;
    p.NumeroCalendrier = calendrier;
    p.Domaine = domaine;
    p.Ordre = ordre;
    // There is no duplicate check in this method: a refusal comes as an exception out of the
    // table's own Creer, when the journal line is already written.
    cree = B->Periodes->Creer(p);
  }
  // Leaves no journal line, unlike Creer. The record is copied, changed and given back through
  // Modifier, so the other fields keep their values and the change goes through the table. The
  // period must exist, since its record is dereferenced at once.
  void ModifierCouleur(uint32_t periode, int32_t couleur) override {
    TypePeriode p = *B->Periodes->Donnees(periode);
    p.Couleur = couleur;
    B->Periodes->Modifier(periode, p);
  }
  void ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  void ModifierDomaine(uint32_t, const TypeDomaine&) override { NonGere(); }
  void ModifierOrdre(uint32_t, uint32_t) override { NonGere(); }
  Intf<IResultat> ModifierCouleurTableau(std::span<const uint32_t>, int32_t, TypeOptionOperationTableau) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
};

class TServiceTypologieCoursEssai : public TImplemente<TObjetInterfacable, IServiceTypologieCours> {
 public:
  TServiceTypologieCoursEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(const std::string& nom, uint32_t& cree) override {
    J->push_back("typologie " + nom);
    TypeTypologieCours t;
    // Initialise first, name second: in the other order the initialisation could overwrite the
    // name.
    B->Typologies->InitialiserArticle(t);
    t.Nom = nom;
    cree = B->Typologies->Creer(t);
  }
  void ModifierNom(uint32_t, const std::string&) override { NonGere(); }
  void ModifierCouleur(uint32_t, int32_t) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
};

// Course models: the four operations the typology report uses.
class TServiceModeleCoursEssai : public TImplemente<TObjetInterfacable, IServiceModeleCours> {
 public:
  // The handled setters share one pattern: a journal line that names the model, then a change made
  // through Changer.
  TServiceModeleCoursEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(const std::string& nom, uint32_t& cree) override {
    J->push_back("modele " + nom);
    TypeModeleCours m;
    B->Modeles->InitialiserArticle(m);
    m.Nom = nom;
    cree = B->Modeles->Creer(m);
  }
  void ModifierDuree(uint32_t modele, int32_t duree) override {
    // Uses the model's name rather than its number, so the expected text does not depend on the
    // numbers the table hands out: a model "TP" set to 4 gives "duree TP 4". The model must exist,
    // as the name is read through its record.
    J->push_back("duree " + B->Modeles->Donnees(modele)->Nom + " " + std::to_string(duree));
    Changer(modele, [&](TypeModeleCours& m) { m.Duree = duree; });
  }
  void ModifierTypologieCours(uint32_t modele, uint32_t typologie) override {
    // Both names are looked up before anything is changed, so the model and the typology must both
    // exist. The first word is the one the typology service uses for a creation: "typologie TD" is
    // a creation, "typologie TP TD" gives the model TP the typology TD.
    J->push_back("typologie " + B->Modeles->Donnees(modele)->Nom + " " + B->Typologies->Donnees(typologie)->Nom);
    Changer(modele, [&](TypeModeleCours& m) { m.NumeroTypologie = typologie; });
  }
  void ModifierPresenceObligatoire(uint32_t modele, bool presence) override {
    J->push_back("presence " + B->Modeles->Donnees(modele)->Nom + " " + (presence ? "1" : "0"));
    Changer(modele, [&](TypeModeleCours& m) { m.PresenceObligatoire = presence; });
  }
  void ModifierNom(uint32_t, const std::string&) override { NonGere(); }
  void ModifierProprietaire(uint32_t, uint32_t) override { NonGere(); }
  Intf<IResultat> ModifierProprietaireTableau(std::span<const uint32_t>, uint32_t, TypeOptionOperationTableau) override { NonGere(); }
  void ModifierStatutExportCarnelis(uint32_t, TypeStatusExportationCarnelis) override { NonGere(); }
  void ModifierRespectDesPauses(uint32_t, bool) override { NonGere(); }
  void ModifierPonderationAvantApport(uint32_t, uint32_t) override { NonGere(); }
  void ModifierPonderationApresApport(uint32_t, uint32_t) override { NonGere(); }
  void ModifierSiteCours(uint32_t, uint32_t) override { NonGere(); }
  void ModifierEffectif(uint32_t, int32_t) override { NonGere(); }
  void ModifierRubriques(uint32_t, std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  void EnleverRubriques(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  void ModifierMemoCours(uint32_t, const std::string&) override { NonGere(); }
  void ModifierIndisposEtVoeux(uint32_t, std::span<const int32_t>, std::span<const int32_t>) override { NonGere(); }
  void ModifierProtectionCours(uint32_t, TypeProtectionAcces) override { NonGere(); }
  void AjouterAdministre(uint32_t, TypeGenreAdministre, uint32_t) override { NonGere(); }
  void EnleverAdministre(uint32_t, TypeGenreAdministre, uint32_t) override { NonGere(); }
  void ModifierAccesLimiteUtilProfil(uint32_t, bool) override { NonGere(); }
  void ModifierPlacement(uint32_t, bool, TypeGenreFractionnement) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;

 private:
  // Applies f to a copy of the record, then stores the copy; if f throws, the table is left as it
  // was. f runs before this method returns, which is what lets the callers capture their
  // parameters by reference. Keeping f for later would leave those references dangling.
  void Changer(uint32_t modele, const std::function<void(TypeModeleCours&)>& f) {
    TypeModeleCours m = *B->Modeles->Donnees(modele);
    f(m);
    B->Modeles->Modifier(modele, m);
  }
};

class TServiceCiviliteEssai : public TImplemente<TObjetInterfacable, IServiceCivilite> {
 public:
  TServiceCiviliteEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(const std::string& nom, uint32_t& cree) override {
    J->push_back("civilite " + nom);
    // The comparison is exact and comes after the journal line. With Refuse set to "Dr",
    // Creer("Dr") records "civilite Dr" and throws without making a record, while Creer("Mme")
    // reaches the table.
    if (nom == Refuse) throw Exception("refusé");
    TypeCivilite c;
    c.Nom = nom;
    cree = B->Civilites->Creer(c);
  }
  void ModifierNom(uint32_t, const std::string&) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
  // Set by the test: the one name that Creer turns down.
  std::string Refuse;
};

// Needs no base, because its two handled operations only leave their names in the journal. A test
// can thus tell whether the code under test rolled back or discarded the rollback information, and
// at what point among the other services' calls.
class TServiceFichierExterneEssai : public TImplemente<TObjetInterfacable, IServiceFichierExterne> {
 public:
  explicit TServiceFichierExterneEssai(TJournalServices* j) : TImplemente(true), J(j) {}
  void RollBack() override { J->push_back("RollBack"); }
  void SupprimerRollBackInformations() override { J->push_back("SupprimerRollBackInformations"); }
  void CreerFichier(const std::string&, uint32_t, TFluxSerialisable*, uint32_t&) override { NonGere(); }
  void CreerEnregistrement(const std::string&, uint32_t, uint32_t&) override { NonGere(); }
  void CreerEnregistrementFichier(uint32_t, TFluxSerialisable*) override { NonGere(); }
  void ModifierNomFichier(uint32_t, const std::string&, bool) override { NonGere(); }
  void ModifierFichier(uint32_t, TFluxSerialisable*, bool) override { NonGere(); }
  bool ModifierEnregistrement(uint32_t, TFluxSerialisable*) override { NonGere(); }
  void RenommerFichierPhysique(uint32_t, const std::string&) override { NonGere(); }
  void GestionFichierPhysiqueAbsent(uint32_t) override { NonGere(); }
  void SupprimerFichier(uint32_t, bool) override { NonGere(); }
  void SupprimerFichierPhysique(uint32_t) override { NonGere(); }
  void GetStreamFichier(uint32_t, TFluxSerialisable*&) override { NonGere(); }
  void SupprimerArticle(uint32_t) override { NonGere(); }
  TJournalServices* J;
};

// The synchronisations with the users base: recorded only.
class TServiceAdministreUtilisateurEssai : public TImplemente<TObjetInterfacable, IServiceAdministreUtilisateur> {
 public:
  // Takes the journal alone: no synchronisation here reads or changes a table.
  explicit TServiceAdministreUtilisateurEssai(TJournalServices* j) : TImplemente(true), J(j) {}
  void SynchroniserGeneral(const TypeVersion&) override { NonGere(); }
  void SynchroniserCopieGroupeUtilisateur() override { J->push_back("synchro groupes"); }
  void SynchroniserCopieUtilisateur(const TypeVersion& version) override {
    J->push_back("synchro utilisateurs " + version.EnChaine());
  }
  void SynchroniserPersonnel(bool avecSuppression) override {
    // The explicit std::string is needed because two character pointers cannot be added, and the
    // parentheses because + binds tighter than the conditional. With deletion the line is "synchro
    // personnels 1", without it "synchro personnels 0".
    J->push_back(std::string("synchro personnels ") + (avecSuppression ? "1" : "0"));
  }
  TJournalServices* J;
};

// Identities: Creer makes the identity in the table; the journal names the
// kinds and the login in clear (the password never).
class TServiceAuthentifiantEssai : public TImplemente<TObjetInterfacable, IServiceAuthentifiant> {
 public:
  TServiceAuthentifiantEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(uint32_t individu, TypeGenreConnexion connexion, TypeGenreAuthentifiant genre, const TypeLoginChiffre& login,
             const TypeMotDePasseChiffre& motDePasse, uint32_t& cree) override {
    // Only the CAS kind is told apart; any other kind is journaled as "Net". A CAS identity with
    // login "durand" gives "identite CAS durand".
    J->push_back(std::string("identite ") + (genre == TypeGenreAuthentifiant::GAut_CAS ? "CAS " : "Net ") +
                 login.GetValeurEnClair());
    // Two independent refusals: Refuser turns everybody down, RefuserIndividu only the people it
    // holds. With Refuser false and the set {5}, person 5 is refused and person 6 gets an
    // identity. The journal already has the line in both cases.
    if (Refuser || (!RefuserIndividu.empty() && RefuserIndividu.contains(individu))) throw Exception("refusé");
    TypeAuthentifiant a;
    a.NumeroIndividu = individu;
    a.GenreConnexion = connexion;
    a.GenreAuthentifiant = genre;
    a.Login = login;
    a.MotDePasse = motDePasse;
    cree = B->Authentifiants->Creer(a);
  }
  void ModifierMasquerMotDePasse(uint32_t numero, bool masquer) override {
    // The line carries the flag without the identity's number, so a test that masks several
    // identities has to look at the records to tell them apart.
    J->push_back(std::string("masquer ") + (masquer ? "1" : "0"));
    TypeAuthentifiant a = *B->Authentifiants->Donnees(numero);
    a.MasquerMDP = masquer;
    B->Authentifiants->Modifier(numero, a);
  }
  void Modifier(uint32_t, uint32_t, TypeGenreConnexion, TypeGenreAuthentifiant, const TypeLoginChiffre&,
                const TypeMotDePasseChiffre&, bool) override { NonGere(); }
  void ModifierLogin(uint32_t, const TypeLoginChiffre&) override { NonGere(); }
  void ModifierMotDePasse(uint32_t, const TypeMotDePasseChiffre&, bool) override { NonGere(); }
  void ModifierDateModifMDP(uint32_t, TDateTime) override { NonGere(); }
  void FaireSurChangement(uint32_t, uint32_t) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
  bool Refuser = false;
  std::set<uint32_t> RefuserIndividu;  // refused for these people only
};

class TServiceGenreEtablissementEssai : public TImplemente<TObjetInterfacable, IServiceGenreEtablissement> {
 public:
  TServiceGenreEtablissementEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(const std::string& libelle, uint32_t& cree) override {
    J->push_back("genre " + libelle);
    if (libelle == Refuse) throw Exception("refusé");
    // Positional initialisation, which depends on the field order of the type. The leading 0 is a
    // placeholder: the number of the new record is what the table's Creer returns.
    TypeGenreEtablissement g{0, libelle};
    cree = B->GenresEtablissement->Creer(g);
  }
  void CreerSurModele(TypeGenreEtablissement&, uint32_t&) override { NonGere(); }
  void ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
  std::string Refuse;
};

class TServiceStatutProfesseurEssai : public TImplemente<TObjetInterfacable, IServiceStatutProfesseur> {
 public:
  TServiceStatutProfesseurEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  void Creer(const std::string& nom, int32_t quotite, int32_t t1, int32_t t3, uint32_t& cree) override {
    // The figures follow the parameter order, quotite, t1, t3: Creer("Vacataire", 50, 10, 30, n)
    // gives "statut Vacataire 50 10 30".
    J->push_back("statut " + nom + " " + std::to_string(quotite) + " " + std::to_string(t1) + " " + std::to_string(t3));
    if (nom == Refuse) throw Exception("refusé");
    TypeStatutProfesseur s;
    // Gives the fields that the call does not carry their initial values; the four set below must
    // come after it.
    B->StatutsProfesseurs->InitialiserArticle(s);
    s.Nom = nom;
    s.Quotite = quotite;
    s.T1 = t1;
    s.T3 = t3;
    cree = B->StatutsProfesseurs->Creer(s);
  }
  // Changes the flag of this one status; the method itself does not clear the flag of a status
  // that was the default before.
  void ModifierDefaut(uint32_t numero, bool defaut) override {
    J->push_back("defaut " + B->StatutsProfesseurs->Donnees(numero)->Nom + (defaut ? " 1" : " 0"));
    TypeStatutProfesseur s = *B->StatutsProfesseurs->Donnees(numero);
    s.Defaut = defaut;
    B->StatutsProfesseurs->Modifier(numero, s);
  }
  void ModifierNom(uint32_t, const std::string&) override { NonGere(); }
  void ModifierQuotite(uint32_t, int32_t) override { NonGere(); }
  void ModifierT1(uint32_t, int32_t) override { NonGere(); }
  void ModifierT2Forfait(uint32_t, int32_t) override { NonGere(); }
  void ModifierT3(uint32_t, int32_t) override { NonGere(); }
  void ModifierMaxT1ParSemaine(uint32_t, int32_t) override { NonGere(); }
  void ModifierMaxT1ParCycle(uint32_t, int32_t) override { NonGere(); }
  void ModifierDomaineApplication(uint32_t, const TypeDomaine&) override { NonGere(); }
  Intf<IResultat> ModifierDomaineApplicationTableau(std::span<const uint32_t>, const TypeDomaine&, const TypeDomaine&,
                                                    TypeOptionOperationTableau) override { NonGere(); }
  void ModifierQuotiteHebdo(uint32_t, int32_t) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
  std::string Refuse;
};

class TServiceAutorisationProfesseurEssai : public TImplemente<TObjetInterfacable, IServiceAutorisationProfesseur> {
 public:
  TServiceAutorisationProfesseurEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  // The caller's own record goes to the table, with no initialisation or copy made here, so the
  // caller must have filled every field it cares about.
  void CreerSurModele(TypeAutorisationProfesseur& profil, uint32_t& cree) override {
    J->push_back("profil cree " + profil.Libelle);
    cree = B->Autorisations->Creer(profil);
  }
  void ModifierSurModele(uint32_t numero, TypeAutorisationProfesseur& profil) override {
    J->push_back("profil modifie " + profil.Libelle);
    // Replaces the whole record by the model: a field the caller left at its default overwrites
    // the stored one.
    B->Autorisations->Modifier(numero, profil);
  }
  void ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
};

// The same base with recording services in its proxy list.
struct TBaseTablesKC : TBaseTablesKCNue {
  // The parent is built first, so the root exists when its address is given to the services. With
  // avecServices false no list is installed and the service pointers below stay null, so a test of
  // that form must not use them.
  explicit TBaseTablesKC(const TypeVersion& version = {}, bool avecServices = true) : TBaseTablesKCNue(version) {
    if (avecServices) {
      // Ajouter registers the service under the interface's IID and returns it with its concrete
      // type, which lets a test reach switches such as Refuser.
      Calendrier = Ajouter<IServiceCalendrier>(Nouveau<TServiceCalendrierEssai>(Xi.get(), &Journal));
      Periode = Ajouter<IServicePeriode>(Nouveau<TServicePeriodeEssai>(Xi.get(), &Journal));
      Typologie = Ajouter<IServiceTypologieCours>(Nouveau<TServiceTypologieCoursEssai>(Xi.get(), &Journal));
      Modele = Ajouter<IServiceModeleCours>(Nouveau<TServiceModeleCoursEssai>(Xi.get(), &Journal));
      Civilite = Ajouter<IServiceCivilite>(Nouveau<TServiceCiviliteEssai>(Xi.get(), &Journal));
      FichierExterne = Ajouter<IServiceFichierExterne>(Nouveau<TServiceFichierExterneEssai>(&Journal));
      Administre = Ajouter<IServiceAdministreUtilisateur>(Nouveau<TServiceAdministreUtilisateurEssai>(&Journal));
      Authentifiant = Ajouter<IServiceAuthentifiant>(Nouveau<TServiceAuthentifiantEssai>(Xi.get(), &Journal));
      GenreEtablissement =
          Ajouter<IServiceGenreEtablissement>(Nouveau<TServiceGenreEtablissementEssai>(Xi.get(), &Journal));
      StatutProfesseur = Ajouter<IServiceStatutProfesseur>(Nouveau<TServiceStatutProfesseurEssai>(Xi.get(), &Journal));
      AutorisationProfesseur =
          Ajouter<IServiceAutorisationProfesseur>(Nouveau<TServiceAutorisationProfesseurEssai>(Xi.get(), &Journal));
      // The prefix separates hubs that have operations of the same name: creating a template is
      // journaled as "bulletin Creer" by this hub and "releve Creer" by the next.
      MaquetteBulletin = Generique(TInterfaceGenerique::MaquetteBulletin, "bulletin ");
      MaquetteReleve = Generique(TInterfaceGenerique::MaquetteReleve, "releve ");
      Classe = Generique(TInterfaceGenerique::Classe, "classe ");
      Salle = Generique(TInterfaceGenerique::Salle, "salle ");
      Famille = Generique(TInterfaceGenerique::Famille, "famille ");
      SousFamille = Generique(TInterfaceGenerique::SousFamille, "sousfamille ");
      Eleve = Generique(TInterfaceGenerique::Eleve, "eleve ");
      // Done last, once every interface is in the list.
      Xi->SetListeProxies(&Liste);
    }
  }

  ~TBaseTablesKC() {
    // The network base goes first, while the root can still find its services.
    Net.reset();
    // The list belongs to this struct and is destroyed before the parent's members, so the root
    // must let go of it here or it would keep a dangling pointer.
    Xi->SetListeProxies(nullptr);
  }

  TListeServicesEssai Liste;
  // One journal for all the services, so it keeps the order of calls across interfaces. They hold
  // its address: copying or moving this struct would leave them writing to the old one.
  TJournalServices Journal;
  // This pointer and those after it give tests access to the services and own nothing.
  TServiceCalendrierEssai* Calendrier = nullptr;
  TServicePeriodeEssai* Periode = nullptr;
  TServiceTypologieCoursEssai* Typologie = nullptr;
  TServiceModeleCoursEssai* Modele = nullptr;
  TServiceCiviliteEssai* Civilite = nullptr;
  TServiceFichierExterneEssai* FichierExterne = nullptr;
  TServiceAdministreUtilisateurEssai* Administre = nullptr;
  TServiceAuthentifiantEssai* Authentifiant = nullptr;
  TServiceGenreEtablissementEssai* GenreEtablissement = nullptr;
  TServiceStatutProfesseurEssai* StatutProfesseur = nullptr;
  TServiceAutorisationProfesseurEssai* AutorisationProfesseur = nullptr;
  // Creer and ModifierEstParDefaut make the template "Standard" in the
  // table; ModifierLibelleLong changes the resource's long label.
  TServiceGeneriqueEssai* MaquetteBulletin = nullptr;
  TServiceGeneriqueEssai* MaquetteReleve = nullptr;
  TServiceGeneriqueEssai* Classe = nullptr;
  TServiceGeneriqueEssai* Salle = nullptr;
  // Creer, ModifierNom and AjouterGenre act on the families' tables;
  // AffecterPhoto gives the student the photo.
  TServiceGeneriqueEssai* Famille = nullptr;
  TServiceGeneriqueEssai* SousFamille = nullptr;
  TServiceGeneriqueEssai* Eleve = nullptr;

 private:
  // Holds a reference to each generic hub for the life of the base.
  std::vector<Intf<IInterface>> FGardes;
  // Builds one hub: describes it, registers its generated interface, then gives it the behaviours
  // for the chosen interface. An operation without a behaviour is still journaled and succeeds
  // without effect.
  TServiceGeneriqueEssai* Generique(TInterfaceGenerique i, const char* prefixe) {
    auto* s = Nouveau<TServiceGeneriqueEssai>(&Journal);
    // The reference is taken before the hub is used, so that it is already held when other
    // interface references to it come and go.
    FGardes.emplace_back(s->AsIInterface());
    // Must come before the interface is requested below: the description tells the hub which
    // interface it answers for, and Invoquer finds the operation names in it.
    s->Initialiser(InfoInterfaceGenerique(i));
    s->Prefixe = prefixe;
    Liste.Ajouter(IIDInterfaceGenerique(i), Intf<IInterface>(s->InterfaceGeneree()));
    // The behaviours capture this plain pointer by value, so they depend on the root and not on
    // this struct.
    TBaseXiTablesKC* b = Xi.get();
    if (i == TInterfaceGenerique::MaquetteBulletin) Maquettes<TypeMaquetteBulletin>(s, b->Bulletins);
    if (i == TInterfaceGenerique::MaquetteReleve) Maquettes<TypeMaquetteReleve>(s, b->Releves);
    if (i == TInterfaceGenerique::Famille) {
      // The key must match the operation's described name exactly; a misspelt key raises no error,
      // the call is just journaled and nothing runs. Arguments are read by position from 0, with
      // the type the interface declares.
      s->Comportements["Creer"] = [b](TCadreAppel& cadre) {
        TypeFamille f;
        b->XiFamille()->InitialiserArticle(f);
        f.Genres = cadre.A<TypeGenresFamilles>(0);
        f.Nom = cadre.A<std::string>(1);
        // Position 2 is the output argument: assigning to it is how the caller receives the new
        // number.
        cadre.A<uint32_t>(2) = b->XiFamille()->Creer(f);
      };
      s->Comportements["ModifierNom"] = [b](TCadreAppel& cadre) {
        TypeFamille f = *b->XiFamille()->Donnees(cadre.A<uint32_t>(0));
        f.Nom = cadre.A<std::string>(1);
        b->XiFamille()->Modifier(cadre.A<uint32_t>(0), f);
      };
      s->Comportements["AjouterGenre"] = [b](TCadreAppel& cadre) {
        TypeFamille f = *b->XiFamille()->Donnees(cadre.A<uint32_t>(0));
        // Adds to the genres the family already has, whereas Creer above sets the whole set at
        // once.
        f.Genres.Inclure(cadre.A<TypeGenreFamilles>(1));
        b->XiFamille()->Modifier(cadre.A<uint32_t>(0), f);
      };
    }
    if (i == TInterfaceGenerique::SousFamille)
      s->Comportements["Creer"] = [b](TCadreAppel& cadre) {
        // The record and the call order their values differently: argument 1, the number, comes
        // before argument 0, the text.
        TypeSousFamille f{0, cadre.A<uint32_t>(1), cadre.A<std::string>(0)};
        cadre.A<uint32_t>(2) = b->XiSousFamille()->Creer(f);
      };
    if (i == TInterfaceGenerique::Eleve)
      s->Comportements["AffecterPhoto"] = [b](TCadreAppel& cadre) {
        // The same copy, change and Modifier sequence as for the families; the student must exist.
        TypeEleve e = *b->Eleves->Donnees(cadre.A<uint32_t>(0));
        e.NumeroPhoto = cadre.A<uint32_t>(1);
        b->Eleves->Modifier(cadre.A<uint32_t>(0), e);
      };
    // One behaviour serves both interfaces, since classes and rooms are records of the same
    // resource table. The journal prefix still tells them apart.
    if (i == TInterfaceGenerique::Classe || i == TInterfaceGenerique::Salle)
      s->Comportements["ModifierLibelleLong"] = [b](TCadreAppel& cadre) {
        TypeRessource r = *b->Ressources->Donnees(cadre.A<uint32_t>(0));
        r.LibelleLong = cadre.A<std::string>(1);
        b->Ressources->Modifier(cadre.A<uint32_t>(0), r);
      };
    return s;
  }
  // M has to be named by the caller because it appears in no parameter, while T is deduced from
  // the table. Both template kinds thus share the same two behaviours. The table pointer is
  // captured and must outlive the hub.
  template <class M, class T>
  static void Maquettes(TServiceGeneriqueEssai* s, T* table) {
    s->Comportements["Creer"] = [table](TCadreAppel& cadre) {
      M m;
      table->InitialiserArticle(m);
      m.Libelle = cadre.A<std::string>(0);
      cadre.A<uint32_t>(1) = table->Creer(m);
    };
    s->Comportements["ModifierEstParDefaut"] = [table](TCadreAppel& cadre) {
      M m = *table->Donnees(cadre.A<uint32_t>(0));
      // Sets the flag to true without reading any argument beyond the number, and leaves the other
      // templates' flags alone.
      m.EstParDefaut = true;
      table->Modifier(cadre.A<uint32_t>(0), m);
    };
  }

  template <class I, class T>
  T* Ajouter(T* service) {
    Liste.Ajouter(I::IID, Intf<IInterface>(static_cast<I*>(service)));
    return service;
  }
};

}  // namespace essai_tables
