#pragma once
// The services of students, guardians, their relations and the twelve
// reference lists on a root with real transactions and a connected user
// (number 12, his copy "Durand"), whose list also holds recording services
// for what they call outside: the authentication service (which creates and
// changes its records as the real one would, and journals every call with
// its clear values), the letter and SMS services. The rights of the current
// user are the fixture's: `Refuses` holds those it refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/Authentifiants.h"
#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/Responsables.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceEleve.h"
#include "services/ServiceResponsable.h"
#include "services/ServicesListesReference.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services {

using TypeDroitsPersonnesRefuses = std::set<TypeDroitPersonne>;

// A login or password set to the clear value.
inline TypeLoginChiffre LoginClair(const std::string& clair) {
  TypeLoginChiffre l;
  l.SetValeurEnClair(clair);
  return l;
}
inline TypeMotDePasseChiffre Mdp(const std::string& clair) {
  TypeMotDePasseChiffre m;
  m.SetValeurEnClair(clair);
  return m;
}

// A service whose rights are the fixture's.
template <class S>
class TAvecDroitsEssai : public S {
 public:
  using S::S;
  TypeDroitsPersonnesRefuses* Refuses = nullptr;

 protected:
  bool PossedeDroit(TypeDroitPersonne d) override { return !Refuses || !Refuses->count(d); }
};

class Personnes : public RacineDesServices {
 protected:
  // The services, the recorders, the connected user's copy
  // (tests/services/PersonnesEssai.cpp).
  void SetUp() override;
  void TearDown() override;

  uint32_t Eleve(const std::string& nom, const std::string& prenom = "Jean", double date = 40000) {
    uint32_t n = 0;
    Eleves->Creer(nom, prenom, TDateTime(date), false, n);
    return n;
  }
  uint32_t Responsable(const std::string& nom, const std::string& prenoms = "Anne") {
    TypeResponsable r;
    r.Nom = nom;
    r.Prenoms = prenoms;
    uint32_t n = 0;
    Responsables->CreerSurModele(r, n);
    return n;
  }
  uint32_t Relation(uint32_t eleve, uint32_t responsable, uint32_t niveau = 1, uint32_t lien = 0) {
    TypeRelationEleveResponsable r;
    r.NumeroEleve = eleve;
    r.NumeroResponsable = responsable;
    r.Niveau = niveau;
    r.NumeroLienParente = lien;
    uint32_t n = 0;
    Relations->CreerSurModele(r, n);
    return n;
  }
  const TypeEleve& E(uint32_t n) { return *Racine->XiEleve()->Donnees(n); }
  const TypeResponsable& R(uint32_t n) { return *Racine->XiResponsable()->Donnees(n); }
  // The clear login of the person's record of that kind ("" when none).
  std::string Login(uint32_t individu, TypeGenreConnexion connexion, bool cas = false) {
    const uint32_t a = Racine->XiAuthentifiant()->GetAuthentifiant(
        individu, cas ? TypeGenreAuthentifiant::GAut_CAS : TypeGenreAuthentifiant::GAut_Net, connexion);
    return a ? Racine->XiAuthentifiant()->Donnees(a)->Login.GetValeurEnClair() : std::string();
  }
  std::string MotDePasse(uint32_t individu, TypeGenreConnexion connexion) {
    const uint32_t a = Racine->XiAuthentifiant()->GetAuthentifiantNet(individu, connexion);
    return a ? Racine->XiAuthentifiant()->Donnees(a)->MotDePasse.GetValeurEnClair() : std::string();
  }
  static Intf<IResultatOperationTableau> Tableau(const Intf<IResultat>& r) {
    Intf<IResultatOperationTableau> t;
    if (r) Supports(r, t);
    return t;
  }
  template <class S>
  TAvecDroitsEssai<S>* AvecDroits() {
    auto* s = Service<TAvecDroitsEssai<S>>();
    s->Refuses = &Refuses;
    return s;
  }

  TypeDroitsPersonnesRefuses Refuses;
  uint32_t Copie = 0;  // the connected user's
  Intf<IServiceEleve> Eleves;
  Intf<IServiceResponsable> Responsables;
  Intf<IServiceRelationEleveResponsable> Relations;
  Intf<IServiceLienParente> Liens;
  // Each recorded call as "Service.Operation"; the authentication
  // service's with its values ("Authentifiant.Creer 3 GConnex_Eleve Net
  // Dupont").
  std::vector<std::string> Journal;
  essai_traitements::TServiceEnregistreur *Auth = nullptr, *Lettres = nullptr, *SMS = nullptr;
};

}  // namespace kc::essai_services
