// The course-model service on the model's test base with real transactions:
// creation from the table's initialiser, the single-field changes, the
// protection switches, the allowed groups and users, the rubrics (one
// transaction, undone when the first failure stops the call), the deletion
// of a model still referred to (refused and reported), and the
// registration of its article numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/Familles.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/ServiceModeleCours.h"
#include "tests/services/ServiceBaseEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_service_modeles_cours {

using essai_services::Refus;
using V = std::vector<uint32_t>;
using A = TypeGenreAdministre;

// Checks the course-model service by calling it through Svc and then reading the tables directly,
// so a result never rests on the service's own word. The helpers prepare models, allowed parties
// and sub-families, and return lists in sorted order so they can be compared whole. Starting
// states that the service would alter on the way are written straight into the tables. Refusals
// are checked together with what must stay unchanged and with no transaction left open, and array
// operations through their lists of failures. The last test inspects the registered parameter
// descriptions instead of running the operations.
class ServiceModeleCours : public essai_services::ServiceSurBaseEssai<TServiceModeleCours, IServiceModeleCours> {
 protected:
  // Creates a model through the service, which returns its number by reference. The zero start
  // makes a creation that sets no number visible to the callers that test for it.
  uint32_t Modele(const std::string& nom) {
    uint32_t n = 0;
    Svc->Creer(nom, n);
    return n;
  }
  // Reads the record afresh on each call, so a test compares the state after the last operation
  // and not an earlier copy.
  TypeModeleCours Lu(uint32_t modele) {
    TypeModeleCours m;
    modeles->LireArticleExistant(modele, m);
    return m;
  }
  // Writes the permission straight into the table, without the checks and replacements of
  // AjouterAdministre, so a test can set up a user and that user's group in the state it needs.
  uint32_t Autoriser(uint32_t modele, A genre, uint32_t numero) {
    TypeProtectionModeleCours p;
    p.NumeroModeleCours = modele;
    p.Administre = {genre, numero};
    return protectionsModeles->Creer(p);
  }
  // The parties allowed on the model, ordered.
  std::vector<TypeAdministre> Autorises(uint32_t modele) {
    std::vector<TypeAdministre> r;
    for (uint32_t p : protectionsModeles->GetProtectionsDeModele(modele))
      r.push_back(protectionsModeles->Donnees(p)->Administre);
    // Uses the model's own comparison. Expected lists must be written in that order: a group comes
    // before a user.
    std::sort(r.begin(), r.end(), [](const TypeAdministre& a, const TypeAdministre& b) {
      return TComparerAdministre::ComparerAdministre(a, b) < 0;
    });
    return r;
  }
  // Creates the sub-family under one family shared by the test, making that family on the first
  // call only. A sub-family needs its number, so the order of the two creations is fixed.
  uint32_t SousFamille(const std::string& nom) {
    if (famille == 0) {
      TypeFamille f;
      familles->InitialiserArticle(f);
      f.Nom = "Rubriques";
      famille = familles->Creer(f);
    }
    TypeSousFamille s;
    s.NumeroFamille = famille;
    s.Nom = nom;
    return sousFamilles->Creer(s);
  }
  // The model's sub-families, ascending.
  V Rubriques(uint32_t modele) {
    V r;
    for (uint32_t l : modelesFamilles->GetRelationsModeleCours(modele))
      r.push_back(modelesFamilles->Donnees(l)->NumeroSousFamille);
    std::sort(r.begin(), r.end());
    return r;
  }
  // The result a refusal carried; null when the call did not raise one.
  template <class F>
  static Intf<IResultat> ResultatRefus(F&& appel) {
    // Catches EResultat alone. Another kind of exception passes through and fails the test, so it
    // is not mistaken for a refusal that carries a result.
    try {
      appel();
    } catch (const EResultat& e) {
      return e.Resultat();
    }
    return nullptr;
  }

  // Zero until SousFamille has made the family. GoogleTest builds a new fixture for each test, so
  // the number does not carry over from one base to the next.
  uint32_t famille = 0;
};

TEST_F(ServiceModeleCours, CreerDepuisLInitialisationDeLaTable) {
  // Four places per hour: a new model lasts two hours, 8 places.
  temps.SetHeuresParJour(10);
  temps.SetPlacesParJour(40);
  const uint32_t m = Modele("TP");
  ASSERT_NE(m, 0u);
  const TypeModeleCours lu = Lu(m);
  EXPECT_EQ(lu.Nom, "TP");
  EXPECT_EQ(lu.Duree, 8);
  EXPECT_EQ(lu.ProprietaireModele, copie);
  // The default typology and weighting are compared with what their tables designate, not with
  // fixed numbers, so the test does not depend on the order in which the base was filled.
  EXPECT_EQ(lu.NumeroTypologie, typologies->GetTypologieAucun());
  EXPECT_EQ(lu.NumeroPonderationAvantApport, ponderations->GetPonderationInitiale());
  // An empty name is accepted.
  EXPECT_NE(Modele(""), 0u);
  EXPECT_FALSE(TransactionOuverte());
}

// Each row pairs a call with a condition on the stored record. The condition must be false before
// the call and true after it, so a value that a new model already has cannot pass for a written
// one.
TEST_F(ServiceModeleCours, ChaqueModificationEcritSonChamp) {
  const uint32_t site = Site("Campus nord");
  const uint32_t autre = Copie("Martin");
  TypeTypologieCours ty;
  ty.Nom = "TP";
  const uint32_t typologie = typologies->Creer(ty);
  // The last two members are a numerator and a denominator, as the names below show: 1/2 and 3/2.
  // Two distinct weightings let the before and after fields be told apart.
  TypePonderation p1{0, 1, 2}, p2{0, 3, 2};
  const uint32_t demi = ponderations->Creer(p1), unEtDemi = ponderations->Creer(p2);
  struct Cas {
    const char* Nom;
    std::function<void(IServiceModeleCours&, uint32_t)> Appel;
    std::function<bool(const TypeModeleCours&)> Ecrit;
  };
  // The places are deliberately out of order: the comparison below is exact, so the list must be
  // stored as 7, 3, 5 and not sorted.
  const std::vector<int32_t> indispos = {7, 3, 5}, voeux = {9};
  const Cas cas[] = {
      {"ModifierNom", [](auto& s, uint32_t m) { s.ModifierNom(m, "Cours magistral"); },
       [](const auto& m) { return m.Nom == "Cours magistral"; }},
      {"ModifierDuree", [](auto& s, uint32_t m) { s.ModifierDuree(m, 6); }, [](const auto& m) { return m.Duree == 6; }},
      {"ModifierProprietaire", [&](auto& s, uint32_t m) { s.ModifierProprietaire(m, autre); },
       [&](const auto& m) { return m.ProprietaireModele == autre; }},
      {"ModifierTypologieCours", [&](auto& s, uint32_t m) { s.ModifierTypologieCours(m, typologie); },
       [&](const auto& m) { return m.NumeroTypologie == typologie; }},
      {"ModifierStatutExportCarnelis",
       [](auto& s, uint32_t m) { s.ModifierStatutExportCarnelis(m, TypeStatusExportationCarnelis::SCR_NonExporte); },
       [](const auto& m) { return m.StatutExportationCarnelis == TypeStatusExportationCarnelis::SCR_NonExporte; }},
      {"ModifierRespectDesPauses", [](auto& s, uint32_t m) { s.ModifierRespectDesPauses(m, true); },
       [](const auto& m) { return m.RespectDesPauses; }},
      {"ModifierPresenceObligatoire", [](auto& s, uint32_t m) { s.ModifierPresenceObligatoire(m, true); },
       [](const auto& m) { return m.PresenceObligatoire; }},
      {"ModifierPonderationAvantApport", [&](auto& s, uint32_t m) { s.ModifierPonderationAvantApport(m, demi); },
       [&](const auto& m) {
         // Also looks at the other weighting, which must not have received the value; a call that
         // wrote both fields, or the wrong one, fails here.
         return m.NumeroPonderationAvantApport == demi && m.NumeroPonderationApresApport != demi;
       }},
      {"ModifierPonderationApresApport", [&](auto& s, uint32_t m) { s.ModifierPonderationApresApport(m, unEtDemi); },
       [&](const auto& m) {
         // The mirror of the row above: only the weighting after the contribution may change.
         return m.NumeroPonderationApresApport == unEtDemi && m.NumeroPonderationAvantApport != unEtDemi;
       }},
      {"ModifierSiteCours", [&](auto& s, uint32_t m) { s.ModifierSiteCours(m, site); },
       [&](const auto& m) { return m.NumeroSite == site; }},
      {"ModifierEffectif", [](auto& s, uint32_t m) { s.ModifierEffectif(m, 35); },
       [](const auto& m) { return m.Effectif == 35u; }},
      {"ModifierMemoCours", [](auto& s, uint32_t m) { s.ModifierMemoCours(m, "salle équipée"); },
       [](const auto& m) { return m.Memo == "salle équipée"; }},
      {"ModifierIndisposEtVoeux", [&](auto& s, uint32_t m) { s.ModifierIndisposEtVoeux(m, indispos, voeux); },
       [&](const auto& m) { return m.IndispoParDefaut == indispos && m.VoeuParDefaut == voeux; }},
      {"ModifierPlacement", [](auto& s, uint32_t m) { s.ModifierPlacement(m, true, TypeGenreFractionnement::Superposable); },
       [](const auto& m) { return m.CoursMobile && m.Fractionnement == TypeGenreFractionnement::Superposable; }},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new model per row, so an earlier change cannot satisfy a later condition; the counter
    // keeps the names distinct.
    const uint32_t m = Modele("Modèle " + std::to_string(++i));
    // Fails if the initialiser already gives the value the row is about to write, since the row
    // would then prove nothing.
    ASSERT_FALSE(c.Ecrit(Lu(m)));
    c.Appel(*Svc, m);
    EXPECT_TRUE(c.Ecrit(Lu(m)));
    // A number that names no model is refused, and nothing is created.
    const uint32_t avant = modeles->GetNbArticles();
    // Adds 1000 to a number just created, which goes well past the few models this test makes.
    EXPECT_NE(Refus([&] { c.Appel(*Svc, m + 1000); }), "");
    EXPECT_EQ(modeles->GetNbArticles(), avant);
  }
}

// Both lists are filled first, so finding them empty afterwards proves that empty input clears the
// fields and is not taken to mean no change.
TEST_F(ServiceModeleCours, DeuxListesVidesEffacentIndisposEtVoeux) {
  const uint32_t m = Modele("TD");
  const std::vector<int32_t> places = {1, 2};
  Svc->ModifierIndisposEtVoeux(m, places, places);
  Svc->ModifierIndisposEtVoeux(m, {}, {});
  EXPECT_TRUE(Lu(m).IndispoParDefaut.empty());
  EXPECT_TRUE(Lu(m).VoeuParDefaut.empty());
}

// The switch acts on two fields with an asymmetry: going to protected also turns the access limit
// on, going to free leaves the limit as it was, and asking for the stored value changes neither.
TEST_F(ServiceModeleCours, ModifierProtectionCours) {
  using P = TypeProtectionAcces;
  struct Cas {
    const char* Nom;
    P Avant;
    bool LimiteAvant;
    P Demandee;
    bool LimiteApres;
  };
  const Cas cas[] = {
      {"protéger limite l'accès", P::AccesLibre, false, P::AccesProtege, true},
      {"libérer garde la limite", P::AccesProtege, true, P::AccesLibre, true},
      {"libérer sans limite", P::AccesProtege, false, P::AccesLibre, false},
      // The stored value again: nothing written, the limit stays off.
      {"déjà protégé", P::AccesProtege, false, P::AccesProtege, false},
  };
  int i = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t m = Modele("Modèle " + std::to_string(++i));
    // The starting state goes directly into the table. Through the service it could not be built:
    // protecting a free model turns the limit on, so "protected without limit" would not be
    // reached.
    TypeModeleCours lu = Lu(m);
    lu.ProtectionCours = c.Avant;
    lu.AccesLimiteUtilProfil = c.LimiteAvant;
    modeles->Modifier(m, lu);
    Svc->ModifierProtectionCours(m, c.Demandee);
    EXPECT_EQ(Lu(m).ProtectionCours, c.Demandee);
    EXPECT_EQ(Lu(m).AccesLimiteUtilProfil, c.LimiteApres);
  }
}

// Only turning the limit on empties the list of allowed parties, and only for the model concerned.
// Turning it off keeps the three entries.
TEST_F(ServiceModeleCours, LimiterLAccesEnleveLesAutorises) {
  const uint32_t m = Modele("TP"), voisin = Modele("TD");
  const uint32_t a = Copie("A"), b = Copie("B"), c = Copie("C");
  for (uint32_t u : {a, b, c}) Autoriser(m, A::User, u);
  Autoriser(voisin, A::User, a);
  // Turning the limit off keeps the list.
  TypeModeleCours lu = Lu(m);
  // Set in the table and not through the service, which would have removed the three users before
  // the first check.
  lu.AccesLimiteUtilProfil = true;
  modeles->Modifier(m, lu);
  Svc->ModifierAccesLimiteUtilProfil(m, false);
  EXPECT_FALSE(Lu(m).AccesLimiteUtilProfil);
  EXPECT_EQ(Autorises(m).size(), 3u);
  Svc->ModifierAccesLimiteUtilProfil(m, true);
  EXPECT_TRUE(Lu(m).AccesLimiteUtilProfil);
  EXPECT_TRUE(Autorises(m).empty());
  // The neighbour allows the same user, so a removal made by user instead of by model would show
  // here.
  EXPECT_EQ(Autorises(voisin), (std::vector<TypeAdministre>{{A::User, a}}));
}

// Allowing a group makes the separate entries of its members redundant, so they are removed. Of
// the three users, the two teachers give way to their group and the secretary, from another group,
// stays.
TEST_F(ServiceModeleCours, AjouterUnGroupeRemplaceSesUtilisateurs) {
  const uint32_t profs = Groupe("Professeurs"), secretariat = Groupe("Secrétariat");
  // The last argument puts the copy in its group; that membership decides which entries the group
  // replaces.
  const uint32_t p1 = Copie("Prof 1", 0, profs), p2 = Copie("Prof 2", 0, profs);
  const uint32_t s1 = Copie("Secrétaire", 0, secretariat);
  const uint32_t m = Modele("TP");
  for (uint32_t u : {p1, p2, s1}) Autoriser(m, A::User, u);
  Svc->AjouterAdministre(m, A::Grp, profs);
  EXPECT_EQ(Autorises(m), (std::vector<TypeAdministre>{{A::Grp, profs}, {A::User, s1}}));
  EXPECT_FALSE(TransactionOuverte());
}

// Two kinds of refusal are kept apart. A party already allowed gives a cancellation that is not an
// error, while a missing party or model gives a message. In both cases the list stays as it was.
TEST_F(ServiceModeleCours, AjouterAdministreRefus) {
  const uint32_t g = Groupe("Professeurs");
  const uint32_t u = Copie("Prof", 0, g);
  const uint32_t m = Modele("TP");
  Autoriser(m, A::User, u);
  const std::vector<TypeAdministre> avant = Autorises(m);

  // Already allowed: a cancellation without error, nothing changed.
  Intf<IResultat> r = ResultatRefus([&] { Svc->AjouterAdministre(m, A::User, u); });
  ASSERT_TRUE(r);
  // Checks the exact kind of result as well as its two flags, since a caller may tell this case
  // from an ordinary failure by its type.
  EXPECT_NE(dynamic_cast<TResultatBaseAnnulationTraitementSansErreur*>(r.get()), nullptr);
  EXPECT_TRUE(r->EstAnnulation());
  EXPECT_FALSE(r->EstErreur());
  EXPECT_EQ(Autorises(m), avant);

  // A party or model that does not exist.
  struct Cas {
    const char* Nom;
    uint32_t Modele;
    A Genre;
    uint32_t Numero;
  } cas[] = {
      {"copie absente", m, A::User, u + 100},
      {"groupe absent", m, A::Grp, g + 100},
      {"modèle absent", m + 100, A::Grp, g},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_NE(Refus([&] { Svc->AjouterAdministre(c.Modele, c.Genre, c.Numero); }), "");
    EXPECT_EQ(Autorises(m), avant);
    // Counts the whole table, not only this model's entries: the row with a missing model would
    // otherwise leave a record that Autorises(m) does not see. The one expected is the user set up
    // above.
    EXPECT_EQ(protectionsModeles->GetNbArticles(), 1u);
    EXPECT_FALSE(TransactionOuverte());
  }
}

// Removing a party takes out that entry alone, and a second removal is refused instead of passing
// as already done.
TEST_F(ServiceModeleCours, EnleverAdministre) {
  const uint32_t u = Copie("Prof"), v = Copie("Autre");
  const uint32_t m = Modele("TP");
  Autoriser(m, A::User, u);
  Autoriser(m, A::User, v);
  Svc->EnleverAdministre(m, A::User, u);
  EXPECT_EQ(Autorises(m), (std::vector<TypeAdministre>{{A::User, v}}));
  // One that is not allowed.
  EXPECT_NE(Refus([&] { Svc->EnleverAdministre(m, A::User, u); }), "");
  EXPECT_EQ(Autorises(m), (std::vector<TypeAdministre>{{A::User, v}}));
}

// The list given is the complete new set, not an addition. From {a, b}, the call with {c, a, c}
// keeps a, adds c once and drops b.
TEST_F(ServiceModeleCours, ModifierRubriquesRemplaceLesSousFamilles) {
  const uint32_t a = SousFamille("A"), b = SousFamille("B"), c = SousFamille("C");
  const uint32_t m = Modele("TP"), autre = Modele("TD");
  Svc->ModifierRubriques(m, V{a, b}, OOT_AnnulerSiErreur);
  Svc->ModifierRubriques(autre, V{a}, OOT_AnnulerSiErreur);
  // The same sub-family twice gives one record; b leaves.
  Svc->ModifierRubriques(m, V{c, a, c}, OOT_AnnulerSiErreur);
  EXPECT_EQ(Rubriques(m), (V{a, c}));
  // Counts the link records themselves: a double would also show in Rubriques, but this states the
  // rule of one record per sub-family.
  EXPECT_EQ(modelesFamilles->GetRelationsModeleCours(m).size(), 2u);
  // The other model shares sub-family a, so a change applied by sub-family instead of by model
  // would be seen.
  EXPECT_EQ(Rubriques(autre), V{a});
  Svc->ModifierRubriques(m, V{}, OOT_AnnulerSiErreur);
  EXPECT_TRUE(Rubriques(m).empty());
}

// Runs the same call, one valid sub-family and one missing, under three options. Where the call
// goes on, the result is {c}: a and b leave because the list replaces the set, and the missing one
// is simply not linked.
TEST_F(ServiceModeleCours, ModifierRubriquesUneSousFamilleAbsente) {
  const uint32_t a = SousFamille("A"), b = SousFamille("B"), c = SousFamille("C");
  const uint32_t absente = c + 100;
  struct Cas {
    const char* Nom;
    TypeOptionOperationTableau Option;
    // Whether the call must raise; it is compared with Refus returning a message or an empty
    // string.
    bool Leve;
    V Apres;
  };
  // Under OOT_AnnulerSiErreur the first failure raises and the model keeps
  // the rubrics it had; the other options set the others.
  const Cas cas[] = {
      {"annuler si erreur", OOT_AnnulerSiErreur, true, V{a, b}},
      {"continuer si erreur", OOT_ContinuerSiErreur, false, V{c}},
      {"continuer, succès", OOT_ContinuerSiErreurRetourSucces, false, V{c}},
  };
  int i = 0;
  for (const Cas& c0 : cas) {
    SCOPED_TRACE(c0.Nom);
    const uint32_t m = Modele("Modèle " + std::to_string(++i));
    // Gives each new model a known set first, so that "unchanged" and "replaced" lead to different
    // results.
    Svc->ModifierRubriques(m, V{a, b}, OOT_AnnulerSiErreur);
    ASSERT_EQ(Rubriques(m), (V{a, b}));
    const std::string refus = Refus([&] { Svc->ModifierRubriques(m, V{c, absente}, c0.Option); });
    // An empty refusal means the call returned normally, so the two sides agree when raising
    // matches the row; the message is shown if they differ.
    EXPECT_EQ(refus.empty(), !c0.Leve) << refus;
    EXPECT_EQ(Rubriques(m), c0.Apres);
    EXPECT_FALSE(TransactionOuverte());
  }
}

// Works from the sub-family's side: no model is named, and a is taken from both. The first model
// keeps b, which shows that only the listed links go.
TEST_F(ServiceModeleCours, EnleverRubriquesDeTousLesModeles) {
  const uint32_t a = SousFamille("A"), b = SousFamille("B");
  const uint32_t m1 = Modele("TP"), m2 = Modele("TD");
  Svc->ModifierRubriques(m1, V{a, b}, OOT_AnnulerSiErreur);
  Svc->ModifierRubriques(m2, V{a}, OOT_AnnulerSiErreur);
  Svc->EnleverRubriques(V{a}, OOT_AnnulerSiErreur);
  EXPECT_EQ(Rubriques(m1), V{b});
  EXPECT_TRUE(Rubriques(m2).empty());
}

// The model's permissions go with it, and the other model's entry for the same user stays. A
// second deletion of the same number is refused.
TEST_F(ServiceModeleCours, SupprimerAvecSesAutorises) {
  const uint32_t u = Copie("Prof");
  const uint32_t m = Modele("TP"), reste = Modele("TD");
  Autoriser(m, A::User, u);
  Autoriser(reste, A::User, u);
  Svc->Supprimer(m);
  EXPECT_FALSE(modeles->ArticleExiste(m));
  EXPECT_TRUE(protectionsModeles->GetProtectionsDeModele(m).empty());
  EXPECT_EQ(Autorises(reste).size(), 1u);
  EXPECT_NE(Refus([&] { Svc->Supprimer(m); }), "");
}

// A model still referred to (by a rubric) is not deleted: the refusal
// reaches the caller, its allowed users stay, and an array counts it as a
// failure.
TEST_F(ServiceModeleCours, UnModeleEncoreReferenceEstRefuseEtSignale) {
  const uint32_t sf = SousFamille("A");
  const uint32_t u = Copie("Prof");
  const uint32_t libre = Modele("Libre"), reference = Modele("Référencé");
  Svc->ModifierRubriques(reference, V{sf}, OOT_AnnulerSiErreur);
  Autoriser(reference, A::User, u);

  EXPECT_NE(Refus([&] { Svc->Supprimer(reference); }), "");
  EXPECT_TRUE(modeles->ArticleExiste(reference));
  // The permission must survive the refusal, though a successful deletion removes it: a failed
  // call may not leave the model half stripped.
  EXPECT_EQ(Autorises(reference), (std::vector<TypeAdministre>{{A::User, u}}));
  EXPECT_FALSE(TransactionOuverte());

  // The refused model comes first, so the deletion of the free one proves that the operation went
  // on after a failure.
  Intf<IResultat> r = Svc->SupprimerTableau(V{reference, libre}, OOT_ContinuerSiErreur);
  Intf<IResultatOperationTableau> t = Tableau(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetNumerosEnEchec(), V{reference});
  EXPECT_EQ(t->GetNbSucces(), 1);
  // One success does not hide the failure: the overall result is still an error, while the list of
  // failed numbers says which one.
  EXPECT_TRUE(r->EstErreur());
  EXPECT_FALSE(modeles->ArticleExiste(libre));
  EXPECT_TRUE(modeles->ArticleExiste(reference));
  EXPECT_EQ(Autorises(reference).size(), 1u);
}

// The missing number sits between two valid ones, so both the part before and the part after the
// failure must be applied: two successes, one failure.
TEST_F(ServiceModeleCours, ModifierProprietaireTableau) {
  const uint32_t p = Copie("Martin");
  const uint32_t m1 = Modele("TP"), m2 = Modele("TD");
  const uint32_t absent = m2 + 100;
  Intf<IResultat> r = Svc->ModifierProprietaireTableau(V{m1, absent, m2}, p, OOT_ContinuerSiErreur);
  ASSERT_TRUE(Tableau(r));
  EXPECT_EQ(Tableau(r)->GetNumerosEnEchec(), V{absent});
  EXPECT_EQ(Tableau(r)->GetNbSucces(), 2);
  EXPECT_EQ(Lu(m1).ProprietaireModele, p);
  EXPECT_EQ(Lu(m2).ProprietaireModele, p);
}

// Checks how the parameters that hold article numbers are registered: each must be tied to the
// table its numbers belong to. A wrong table would not show in the tests above, which call the
// service directly.
TEST_F(ServiceModeleCours, ParametresDeclaresALeurPlaceSurLeursTables) {
  using essai_services::TypeNumeroSurTable;
  TXiClientServeur_* const m = modeles;
  // These operations all take the model's number under the same parameter name, so they are listed
  // once and turned into expected entries by the loop below.
  const char* const surModele[] = {"ModifierNom",
                                   "ModifierDuree",
                                   "ModifierProprietaire",
                                   "ModifierTypologieCours",
                                   "ModifierStatutExportCarnelis",
                                   "ModifierRespectDesPauses",
                                   "ModifierPresenceObligatoire",
                                   "ModifierPonderationAvantApport",
                                   "ModifierPonderationApresApport",
                                   "ModifierSiteCours",
                                   "ModifierEffectif",
                                   "ModifierRubriques",
                                   "ModifierMemoCours",
                                   "ModifierIndisposEtVoeux",
                                   "ModifierProtectionCours",
                                   "AjouterAdministre",
                                   "EnleverAdministre",
                                   "ModifierAccesLimiteUtilProfil",
                                   "ModifierPlacement",
                                   "Supprimer"};
  // Holds the entries that differ: created numbers, numbers of other tables, and arrays, whose
  // numbers are described under ".Elements".
  std::vector<TypeNumeroSurTable> attendus = {
      {"Creer", "ANumeroCree", m, 1},
      {"ModifierProprietaire", "ANumeroProprietaire", copies, 1},
      {"ModifierProprietaireTableau", "ATableauModelesCours.Elements", m, 0},
      {"ModifierProprietaireTableau", "ANumeroProprietaire", copies, 1},
      {"ModifierTypologieCours", "ANumeroTypologie", typologies, 1},
      {"ModifierPonderationAvantApport", "ANumeroPonderationAvantApport", ponderations, 1},
      {"ModifierPonderationApresApport", "ANumeroPonderationApresApport", ponderations, 1},
      {"ModifierSiteCours", "ANumeroSite", sites, 1},
      {"ModifierRubriques", "ASousFamilles.Elements", sousFamilles, 1},
      {"EnleverRubriques", "ASousFamilles.Elements", sousFamilles, 0},
      {"SupprimerTableau", "ATableauModelesCours.Elements", m, 0},
  };
  for (const char* operation : surModele) attendus.push_back({operation, "ANumeroModeleCours", m, 0});
  // Run only once the list is complete, since it compares the service's registration with all the
  // expected entries together.
  essai_services::VerifierNumerosSurTables(Liste, IServiceModeleCours::IID, attendus);

  // The allowed party travels by its kind: group copies, then user copies.
  Intf<IProxyServiceInvocable> proxy = Liste.GetProxy(IServiceModeleCours::IID);
  // The description of the methods is reached through the generic proxy, so a proxy of another
  // type stops the test here.
  auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  ASSERT_NE(generique, nullptr);
  Intf<IInfoServiceInvocable> info = generique->GetInfoService();
  for (const char* operation : {"AjouterAdministre", "EnleverAdministre"}) {
    SCOPED_TRACE(operation);
    // Stays null when no method bears the name, which the check after the loop turns into a
    // failure before the pointer is used.
    TInfoMethodeServiceInvocable* methode = nullptr;
    for (int32_t i = 3; i < info->GetNombreMethodes(); ++i)
      if (info->GetInfoMethodeDIndice(i)->FNom == operation) methode = info->GetInfoMethodeDIndice(i);
    ASSERT_NE(methode, nullptr);
    TInfoParametreServiceInvocable* p = methode->GetInfoParametre("ANumeroAdministre");
    ASSERT_NE(p, nullptr);
    // A number tied to a single table would have another serialiser. This one picks the table by
    // the kind of party, so the cast fails if the parameter was not declared that way.
    auto* s = dynamic_cast<TSerialisateurNumeroEtGenreArticle*>(p->FSerialisateur.get());
    ASSERT_NE(s, nullptr) << "non déclaré par genre";
    // The order is part of the check: the kind selects a table by its place in this list, groups
    // first and user copies second, so swapping them would link numbers to the wrong table.
    EXPECT_EQ(s->Tables(), (std::vector<TXiClientServeur_*>{groupes, copies}));
    ASSERT_NE(s->PremierGenre(), nullptr);
    // The kind must be taken from the operation's own AGenreAdministre parameter; the number alone
    // does not say whether it names a group or a user.
    EXPECT_EQ(s->PremierGenre()->FNom, "AGenreAdministre");
  }
}

}  // namespace kc::essai_service_modeles_cours
