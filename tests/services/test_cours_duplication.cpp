// The duplication of courses on a domain of weeks, on a root with a users
// base and real transactions: rooms forbidden to the user (the only
// resources on the weeks: nothing made), a course without session, the
// number of sessions of a mobile copy, a parent copied with its children,
// the availabilities written back, the protections copied, the right to
// create courses, and a copy the consistency check rejects rolled back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/ParametresTemps.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "placement/AccesSalles.h"
#include "placement/ResultatOperationTableau.h"
#include "placement/SupTestsCours.h"
#include "services/ServiceCours.h"
#include "tests/model/DomainesEssai.h"
#include "tests/services/CoursUtilisateursEssai.h"

namespace essai_cours_duplication {

using namespace kc;
using V = std::vector<uint32_t>;
using G = TypeGenreRessource;
using P = TypeParenteCours;
using E = TypeEtatCours;

const std::string kDroits = "Droits insuffisants";
const std::string kContexte = "Contexte d'appel incorrect";

// The compactability of the members of a family whose children differ.
const TypeEnsembleCompactabilite kNonCompactables{TypeGenreCompactabilite::NonCompactable,
                                                  TypeGenreCompactabilite::NonEvaluable};

TypeDomaine Semaines(int de, int a) { return essai_domaines::Intervalle(de, a); }

// A relation as the tests compare it: resource and weeks.
using TypeLien = std::pair<uint32_t, TypeDomaine>;
// A protection as the tests compare it: kind and party.
using TypeProtege = std::pair<TypeGenreAdministre, uint32_t>;

// The service with the right to create courses as the test sets it.
class TServiceCoursEssai : public TServiceCours {
 public:
  using TServiceCours::TServiceCours;
  bool DroitCreer = true;

 private:
  bool PeutCreerLesCours() override { return DroitCreer; }
};

class DuplicationCours : public ::testing::Test,
                         public essai_services::TCoursSurRacineUtilisateurs<TServiceCoursEssai> {
 protected:
  void SetUp() override {
    Monter();
    // The other user and a third one change courses on the current data
    // server (a protection naming them is kept), in two groups: the third's
    // has a copy in the base.
    Modif = Monde->Base.Groupe("Modif", TypeGenreAutorisation::GA_Modif);
    Affecter(UtilisateurDe(Monde->AutreCopie), Monde->Base.Groupe("Autres", TypeGenreAutorisation::GA_Modif));
    Troisieme = Monde->CopieDe(Monde->Base.Utilisateur("troisieme"), "Troisième");
    Affecter(UtilisateurDe(Troisieme), Modif);
    CopieGroupe = Monde->CopieDeGroupe(Modif, "Modif");
    Prof = Ressource(G::Professeur, "Prof");
    Classe = Ressource(G::Classe, "Classe");
    Interdite = Ressource(G::Salle, "Protégée");
    TypeRessource r = *Racine()->XiRessource()->Donnees(Interdite);
    r.Protection = TypeProtectionAcces::AccesProtege;
    r.Proprietaire = 0;
    Racine()->XiRessource()->Modifier(Interdite, r);
    P0 = Racine()->ParametresTemps()->GetPlacesParJour();
    ASSERT_TRUE(AccesSalleInterdit(Racine(), Interdite));
  }
  void TearDown() override { Demonter(); }

  TXiCours* Table() { return Racine()->XiCours(); }
  int32_t SansPlace() { return Racine()->ParametresTemps()->GetNombrePlacesGrille(); }
  uint32_t UtilisateurDe(uint32_t copie) { return Racine()->XiCopieUtilisateur()->Donnees(copie)->NoOriginal; }
  void Affecter(uint32_t utilisateur, uint32_t groupe) {
    Monde->Base.Affecter(utilisateur, groupe, Monde->Base.Recherche().FServeur);
  }
  uint32_t Ressource(G genre, const char* nom) {
    TypeRessource r;
    Racine()->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    return Racine()->XiRessource()->Creer(r);
  }
  // A simple fixed course to place on `semaines`, one hour long, owned by the
  // other user, changed by `changer`.
  uint32_t Cours(TypeDomaine semaines, const std::function<void(TypeCours&)>& changer = {}) {
    TypeCours c;
    Table()->InitialiserArticle(c);
    essai_placement::NommerReferencesCours(Refs, c);
    c.ParenteCours = P::CoursSimple;
    c.Etat = E::APoser;
    c.Place = SansPlace();
    c.Duree = 1;
    c.DomaineCours = c.DomainePotentiel = semaines;
    c.NombreSemaines = semaines.NombreSemaines();
    c.Proprietaire = Monde->AutreCopie;
    if (changer) changer(c);
    return Table()->Creer(c);
  }
  void Fils(uint32_t pere, uint32_t fils) {
    TypeRelationParenteCours r;
    Racine()->XiRelationParenteCours()->InitialiserArticle(r);
    r.NumeroCoursPere = pere;
    r.NumeroCoursFils = fils;
    Racine()->XiRelationParenteCours()->Creer(r);
  }
  void Lier(uint32_t cours, uint32_t ressource, TypeDomaine semaines) {
    essai_placement::CreerRelationCours(*Racine(), cours, ressource, semaines, 1);
  }
  void Proteger(uint32_t cours, TypeGenreAdministre genre, uint32_t numero) {
    TypeProtectionCours p;
    Racine()->XiProtectionCours()->InitialiserArticle(p);
    p.NumeroCours = cours;
    p.Administre = {genre, numero};
    Racine()->XiProtectionCours()->Creer(p);
  }
  // A wish or unavailability of the course, stored as it stands.
  void Zone(uint32_t cours, TypeGenreDisponibilite genre, int32_t de, int32_t a, TypeDomaine semaines) {
    TypeDisponibiliteCours d;
    Racine()->XiDisponibiliteCours()->InitialiserArticle(d);
    d.NumeroCours = cours;
    d.Genre = genre;
    d.PlaceDebut = de;
    d.PlaceFin = a;
    d.DomaineDisponibilite = semaines;
    Racine()->XiDisponibiliteCours()->Creer(d);
  }
  // Duplicates the courses on the weeks; the copies answered.
  V Dupliquer(const V& cours, TypeDomaine reference, TypeOptionOperationTableau option = OOT_ContinuerSiErreur,
              Intf<IResultat>* resultat = nullptr) {
    TCardinalDynArray copies{7777};
    Intf<IResultat> r = Service->DupliquerTableau(cours, reference, copies, option);
    if (resultat) *resultat = r;
    return V(copies.begin(), copies.end());
  }
  // The refusal of the duplication of one course ("" when it is made).
  std::string Refus(uint32_t cours, TypeDomaine reference) {
    Intf<IResultat> r;
    Dupliquer({cours}, reference, OOT_ContinuerSiErreurRetourSucces, &r);
    if (!r || !r->EstErreur()) return "";
    const IResultats sous = r->GetResultats();
    return sous.empty() ? "échec sans raison" : sous[0]->GetMessage();
  }
  std::vector<TypeLien> Liens(uint32_t cours) {
    std::vector<TypeLien> l;
    TXiRelationCours* t = Racine()->XiRelationCours();
    for (uint32_t n : t->GetRelationsDuCours(cours)) l.emplace_back(t->Donnees(n)->NumeroRessource, t->Donnees(n)->DomaineRelation);
    std::sort(l.begin(), l.end(), [](const TypeLien& a, const TypeLien& b) { return a.first < b.first; });
    return l;
  }
  std::vector<TypeProtege> Protections(uint32_t cours) {
    std::vector<TypeProtege> p;
    TXiProtectionCours* t = Racine()->XiProtectionCours();
    for (uint32_t n : t->GetProtectionsDeCours(cours))
      p.emplace_back(t->Donnees(n)->Administre.Genre, t->Donnees(n)->Administre.NumeroAdministre);
    std::sort(p.begin(), p.end());
    return p;
  }
  // What the base holds, to show that a refused duplication left nothing.
  std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t> Etat() {
    TBaseXiKC* b = Racine();
    return {b->XiCours()->GetNbArticles(), b->XiRelationCours()->GetNbArticles(),
            b->XiRelationParenteCours()->GetNbArticles(), b->XiProtectionCours()->GetNbArticles(),
            b->XiDisponibiliteCours()->GetNbArticles()};
  }
  const TypeCours& Lu(uint32_t cours) { return *Table()->Donnees(cours); }

  uint32_t Modif = 0, Troisieme = 0, CopieGroupe = 0;
  uint32_t Prof = 0, Classe = 0, Interdite = 0;
  int32_t P0 = 0;
};


// Rooms forbidden to the user are never copied; when they are all the
// course has on the weeks, nothing is made.
TEST_F(DuplicationCours, SallesInterditesLaisseesDeCote) {
  const uint32_t c = Cours(Semaines(1, 20));
  Lier(c, Interdite, Semaines(1, 10));
  Lier(c, Prof, Semaines(11, 20));
  const struct {
    const char* nom;
    TypeDomaine reference;
    TypeDomaine semainesProf;  // empty: nothing made
  } cas[] = {
      {"seulement la salle interdite", Semaines(1, 10), TypeDomaine()},
      {"la salle et le professeur", Semaines(5, 15), Semaines(11, 15)},
      {"seulement le professeur", Semaines(11, 30), Semaines(11, 20)},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const auto avant = Etat();
    Journal.clear();
    Intf<IResultat> r;
    const V copies = Dupliquer({c}, k.reference, OOT_ContinuerSiErreur, &r);
    if (k.semainesProf.EstVide()) {
      EXPECT_EQ(Refus(c, k.reference), kDroits);
      EXPECT_TRUE(copies.empty());
      EXPECT_EQ(Etat(), avant);
      EXPECT_TRUE(Journal.empty());
      continue;
    }
    ASSERT_EQ(copies.size(), 1u);
    const uint32_t n = copies[0];
    EXPECT_EQ(Liens(n), (std::vector<TypeLien>{{Prof, k.semainesProf}}));
    const TypeCours& copie = Lu(n);
    const TypeDomaine semaines = k.reference * Semaines(1, 20);
    EXPECT_EQ(copie.ParenteCours, P::CoursSimple);
    EXPECT_EQ(copie.Etat, E::APoser);
    EXPECT_EQ(copie.Place, SansPlace());
    EXPECT_EQ(copie.DomainePotentiel, semaines);
    EXPECT_EQ(copie.DomaineCours, semaines);
    EXPECT_EQ(copie.NombreSemaines, semaines.NombreSemaines());
    EXPECT_EQ(copie.Proprietaire, Monde->Copie);
    EXPECT_EQ(copie.NumeroMatiere, Refs.Matiere);
    EXPECT_EQ(Journal, (std::vector<std::pair<int32_t, uint32_t>>{
                           {static_cast<int32_t>(TypeOperationUtilisateur::TO_CoursDuplication), c}}));
  }
}

// A course without session makes nothing; the others of the array are
// copied and answered in order, the failure reported.
TEST_F(DuplicationCours, CoursSansSeanceRienNEstFait) {
  const uint32_t a = Cours(Semaines(1, 10));
  const uint32_t vide = Cours(Semaines(1, 10), [](TypeCours& r) {
    r.CoursMobile = true;
    r.DomaineCours = TypeDomaine();
    r.NombreSemaines = 0;
  });
  const uint32_t b = Cours(Semaines(3, 6));
  for (uint32_t n : {a, vide, b}) Lier(n, Prof, Semaines(1, 10));
  const auto avant = Etat();
  EXPECT_EQ(Refus(vide, Semaines(1, 52)), kDroits);
  EXPECT_EQ(Etat(), avant);

  Intf<IResultat> r;
  const V copies = Dupliquer({a, vide, b}, Semaines(1, 52), OOT_ContinuerSiErreur, &r);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(Lu(copies[0]).DomainePotentiel, Semaines(1, 10));
  EXPECT_EQ(Lu(copies[1]).DomainePotentiel, Semaines(3, 6));
  ASSERT_TRUE(r);
  auto* tab = dynamic_cast<TResultatOperationTableau*>(r.get());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetNbSucces(), 2);
  EXPECT_EQ(tab->GetNumerosEnEchec(), V{vide});
  // The copies may be merged away later: their numbers convert tolerantly.
  EXPECT_TRUE(tab->IdentsTolerants());
}

// The sessions a mobile copy keeps within the weeks; a fixed copy takes all
// its weeks there.
TEST_F(DuplicationCours, SeancesDUneCopieMobile) {
  const struct {
    const char* nom;
    bool mobile;
    E etat;
    TypeGenreFractionnement fractionnement;
    TypeDomaine domaineCours, domainePotentiel;
    int32_t seances;
    TypeDomaine reference;
    int32_t attendu;  // -1: refused by the consistency check, nothing left
  } cas[] = {
      {"placée : ses semaines dans la référence", true, E::Pose, TypeGenreFractionnement::SansSuperposition,
       Semaines(1, 6), Semaines(1, 12), 6, Semaines(4, 10), 3},
      {"non placée : bornée par ses semaines possibles", true, E::APoser, TypeGenreFractionnement::SansSuperposition,
       TypeDomaine(), Semaines(1, 12), 8, Semaines(1, 5), 5},
      {"non placée : son nombre quand il tient", true, E::APoser, TypeGenreFractionnement::SansSuperposition,
       TypeDomaine(), Semaines(1, 12), 4, Semaines(1, 8), 4},
      {"superposable : garde son nombre", true, E::APoser, TypeGenreFractionnement::Superposable, TypeDomaine(),
       Semaines(1, 12), 8, Semaines(1, 5), 8},
      {"placée hors de la référence : aucune séance", true, E::Pose, TypeGenreFractionnement::SansSuperposition,
       Semaines(1, 6), Semaines(1, 12), 6, Semaines(8, 10), -1},
      {"fixe : toutes ses semaines dans la référence", false, E::Pose, TypeGenreFractionnement::NonFractionnable,
       Semaines(1, 12), Semaines(1, 12), 12, Semaines(4, 10), 7},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    const uint32_t c = Cours(k.domainePotentiel, [&](TypeCours& r) {
      r.CoursMobile = k.mobile;
      r.Etat = k.etat;
      if (k.etat == E::Pose) r.Place = 2;
      r.Fractionnement = k.fractionnement;
      r.DomaineCours = k.domaineCours;
      r.NombreSemaines = k.seances;
    });
    Lier(c, Prof, k.domainePotentiel);
    if (k.attendu < 0) {
      const auto avant = Etat();
      EXPECT_EQ(Refus(c, k.reference), kContexte);
      EXPECT_EQ(Etat(), avant);
      continue;
    }
    const V copies = Dupliquer({c}, k.reference);
    ASSERT_EQ(copies.size(), 1u) << Refus(c, k.reference);
    const TypeCours& n = Lu(copies[0]);
    EXPECT_EQ(n.NombreSemaines, k.attendu);
    EXPECT_EQ(n.CoursMobile, k.mobile);
    EXPECT_EQ(n.DomainePotentiel, k.domainePotentiel * k.reference);
    EXPECT_EQ(n.DomaineCours, k.mobile ? TypeDomaine() : k.domainePotentiel * k.reference);
    EXPECT_EQ(Liens(copies[0]), (std::vector<TypeLien>{{Prof, k.domainePotentiel * k.reference}}));
  }
}

// A mobile parent brings its children: each takes the parent copy's weeks,
// the sessions of the parent are the sum of its children's within the
// weeks, the relations are cut to them.
TEST_F(DuplicationCours, UnPereAmeneSesFils) {
  const auto mobile = [&](E etat, TypeDomaine dc, int32_t seances, P parente) {
    return [=, this](TypeCours& r) {
      r.ParenteCours = parente;
      r.CoursMobile = true;
      r.Fractionnement = TypeGenreFractionnement::SansSuperposition;
      r.Etat = etat;
      r.Place = etat == E::Pose ? 2 : SansPlace();
      r.DomaineCours = dc;
      r.NombreSemaines = seances;
      r.Compactabilite = kNonCompactables;
    };
  };
  const uint32_t pere = Cours(Semaines(1, 20), mobile(E::APoser, TypeDomaine(), 9, P::CoursPere));
  const uint32_t place = Cours(Semaines(1, 20), mobile(E::Pose, Semaines(2, 6), 5, P::CoursFils));
  const uint32_t libre = Cours(Semaines(1, 20), mobile(E::APoser, TypeDomaine(), 4, P::CoursFils));
  Fils(pere, place);
  Fils(pere, libre);
  Lier(pere, Prof, Semaines(1, 20));
  Lier(pere, Classe, Semaines(1, 20));
  Lier(place, Prof, Semaines(1, 20));
  Lier(libre, Classe, Semaines(1, 20));

  const V copies = Dupliquer({pere}, Semaines(5, 14));
  ASSERT_EQ(copies.size(), 1u) << Refus(pere, Semaines(5, 14));
  const uint32_t n = copies[0];
  const TypeCours& copie = Lu(n);
  EXPECT_EQ(copie.ParenteCours, P::CoursPere);
  EXPECT_EQ(copie.DomainePotentiel, Semaines(5, 14));
  EXPECT_TRUE(copie.DomaineCours.EstVide());
  // 2 weeks of the placed child within 5..14, and 4 of the other.
  EXPECT_EQ(copie.NombreSemaines, 6);
  const V fils = Racine()->XiRelationParenteCours()->GetCoursFils(n);
  ASSERT_EQ(fils.size(), 2u);
  const struct {
    uint32_t ressource;
    int32_t seances;
  } attendus[] = {{Prof, 2}, {Classe, 4}};
  for (size_t i = 0; i < fils.size(); ++i) {
    SCOPED_TRACE(i);
    const TypeCours& f = Lu(fils[i]);
    EXPECT_EQ(f.ParenteCours, P::CoursFils);
    EXPECT_EQ(f.Etat, E::APoser);
    EXPECT_EQ(f.DomainePotentiel, Semaines(5, 14));
    EXPECT_TRUE(f.DomaineCours.EstVide());
    EXPECT_EQ(f.NombreSemaines, attendus[i].seances);
    EXPECT_EQ(f.Proprietaire, Monde->Copie);
    EXPECT_EQ(Liens(fils[i]), (std::vector<TypeLien>{{attendus[i].ressource, Semaines(5, 14)}}));
  }
  EXPECT_EQ(Liens(n), (std::vector<TypeLien>{{Prof, Semaines(5, 14)}, {Classe, Semaines(5, 14)}}));
  // The originals are untouched.
  EXPECT_EQ(Racine()->XiRelationParenteCours()->GetCoursFils(pere), (V{place, libre}));
  EXPECT_EQ(Lu(place).DomaineCours, Semaines(2, 6));
}

// A child copied alone becomes a simple course.
TEST_F(DuplicationCours, UnFilsSeulDevientSimple) {
  const uint32_t pere = Cours(Semaines(1, 10), [](TypeCours& r) { r.ParenteCours = P::CoursPere; });
  const uint32_t fils = Cours(Semaines(1, 10), [](TypeCours& r) { r.ParenteCours = P::CoursFils; });
  const uint32_t autre = Cours(Semaines(1, 10), [](TypeCours& r) { r.ParenteCours = P::CoursFils; });
  Fils(pere, fils);
  Fils(pere, autre);
  Lier(fils, Prof, Semaines(1, 10));
  const V copies = Dupliquer({fils}, Semaines(3, 4));
  ASSERT_EQ(copies.size(), 1u) << Refus(fils, Semaines(3, 4));
  EXPECT_EQ(Lu(copies[0]).ParenteCours, P::CoursSimple);
  EXPECT_EQ(Racine()->XiRelationParenteCours()->GetCoursPere(copies[0]), 0u);
  EXPECT_EQ(Liens(copies[0]), (std::vector<TypeLien>{{Prof, Semaines(3, 4)}}));
}

// The wishes and unavailabilities come back from the course's places, on
// all weeks.
TEST_F(DuplicationCours, DisponibilitesReprisesSurToutesLesSemaines) {
  const uint32_t c = Cours(Semaines(1, 10));
  Lier(c, Prof, Semaines(1, 10));
  TXiDisponibiliteCours* t = Racine()->XiDisponibiliteCours();
  constexpr auto Indispo = TypeGenreDisponibilite::GRDisponibilite;
  constexpr auto Voeu = TypeGenreDisponibilite::GRVoeu;
  Zone(c, Indispo, P0 + 2, P0 + 4, Semaines(1, 4));
  Zone(c, Indispo, 3 * P0, 3 * P0 + 1, Semaines(8, 9));
  Zone(c, Voeu, 2 * P0 + 1, 2 * P0 + 3, Semaines(5, 6));
  const V copies = Dupliquer({c}, Semaines(1, 10));
  ASSERT_EQ(copies.size(), 1u) << Refus(c, Semaines(1, 10));
  using Z = std::tuple<TypeGenreDisponibilite, int32_t, int32_t, TypeDomaine>;
  const auto trier = [](std::vector<Z> z) {
    std::sort(z.begin(), z.end(), [](const Z& a, const Z& b) {
      return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    return z;
  };
  std::vector<Z> zones;
  for (uint32_t n : t->FIndexCours->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, copies[0])) {
    const TypeDisponibiliteCours* d = t->Donnees(n);
    zones.emplace_back(d->Genre, d->PlaceDebut, d->PlaceFin, d->DomaineDisponibilite);
  }
  EXPECT_EQ(trier(zones), trier({{Voeu, 2 * P0 + 1, 2 * P0 + 3, DomainePlein},
                                 {Indispo, P0 + 2, P0 + 4, DomainePlein},
                                 {Indispo, 3 * P0, 3 * P0 + 1, DomainePlein}}));
}

// The protections of the source (a child's: its parent's) go to the copy,
// except a user protection naming the copy's owner; the source's owner keeps
// his access; nothing is copied from a course protected against the user.
TEST_F(DuplicationCours, ProtectionsCopiees) {
  using GAd = TypeGenreAdministre;
  const auto protege = [&](P parente) {
    return Cours(Semaines(1, 10), [&](TypeCours& r) {
      r.ParenteCours = parente;
      r.Protection = TypeProtectionAcces::AccesProtege;
    });
  };
  // Open to the user through his own protection.
  const uint32_t ouvert = protege(P::CoursSimple);
  Proteger(ouvert, GAd::Grp, CopieGroupe);
  Proteger(ouvert, GAd::User, Troisieme);
  Proteger(ouvert, GAd::User, Monde->Copie);
  // Closed to the user.
  const uint32_t ferme = protege(P::CoursSimple);
  Proteger(ferme, GAd::User, Troisieme);
  // A child of a parent open to the user.
  const uint32_t pere = protege(P::CoursPere);
  const uint32_t fils = protege(P::CoursFils), frere = protege(P::CoursFils);
  Fils(pere, fils);
  Fils(pere, frere);
  Proteger(pere, GAd::Grp, CopieGroupe);
  Proteger(pere, GAd::User, Monde->Copie);
  ASSERT_FALSE(AccesCoursInterdit(Racine(), ouvert));
  ASSERT_TRUE(AccesCoursInterdit(Racine(), ferme));
  ASSERT_FALSE(AccesCoursInterdit(Racine(), pere));

  const struct {
    const char* nom;
    uint32_t cours;
    std::vector<TypeProtege> attendu;
  } cas[] = {
      {"ouvert", ouvert, {{GAd::Grp, CopieGroupe}, {GAd::User, Monde->AutreCopie}, {GAd::User, Troisieme}}},
      {"fermé", ferme, {}},
      {"fils", fils, {{GAd::Grp, CopieGroupe}, {GAd::User, Monde->AutreCopie}}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    Lier(k.cours, Prof, Semaines(1, 10));
    const V copies = Dupliquer({k.cours}, Semaines(1, 10));
    ASSERT_EQ(copies.size(), 1u) << Refus(k.cours, Semaines(1, 10));
    std::vector<TypeProtege> attendu = k.attendu;
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(Protections(copies[0]), attendu);
    EXPECT_EQ(Lu(copies[0]).Protection, TypeProtectionAcces::AccesProtege);
    EXPECT_EQ(Lu(copies[0]).Proprietaire, Monde->Copie);
  }
}

// Without the right to create courses nothing is made.
TEST_F(DuplicationCours, SansDroitDeCreerDesCours) {
  const uint32_t c = Cours(Semaines(1, 10));
  Lier(c, Prof, Semaines(1, 10));
  Service->DroitCreer = false;
  const auto avant = Etat();
  EXPECT_EQ(Refus(c, Semaines(1, 10)), kDroits);
  EXPECT_EQ(Etat(), avant);
}

// A copy the consistency check rejects is undone whole: a parent of which
// one child only has resources on the weeks would be left with one child.
TEST_F(DuplicationCours, CopieIncoherenteDefaiteEntierement) {
  // Children of different lengths, which no compaction may merge.
  const auto famille = [](P parente, int32_t duree) {
    return [=](TypeCours& r) {
      r.ParenteCours = parente;
      r.Duree = duree;
      r.Compactabilite = kNonCompactables;
    };
  };
  const uint32_t pere = Cours(Semaines(1, 10), famille(P::CoursPere, 1));
  const uint32_t debut = Cours(Semaines(1, 5), famille(P::CoursFils, 1));
  const uint32_t fin = Cours(Semaines(6, 10), famille(P::CoursFils, 2));
  Fils(pere, debut);
  Fils(pere, fin);
  Lier(pere, Prof, Semaines(1, 10));
  Lier(debut, Prof, Semaines(1, 5));
  Lier(fin, Prof, Semaines(6, 10));
  Zone(pere, TypeGenreDisponibilite::GRDisponibilite, 1, 2, DomainePlein);
  Proteger(pere, TypeGenreAdministre::Grp, CopieGroupe);
  // The whole parent copies.
  ASSERT_EQ(Dupliquer({pere}, Semaines(1, 10)).size(), 1u) << Refus(pere, Semaines(1, 10));
  const auto avant = Etat();
  EXPECT_EQ(Refus(pere, Semaines(2, 4)), kContexte);
  EXPECT_EQ(Etat(), avant);
}

}  // namespace essai_cours_duplication
