/*
 * Checks the rules for guardians: when two count as the same person, how they are linked to
 * students by level, when a list entry they name may be deleted, and whether a set of them
 * contains a recipient. The fixture's helpers store records and return their numbers, which the
 * tests then use as links. In these links 0 means none, and it is also the answer when a relation
 * is not found.
 */
#include <gtest/gtest.h>

#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_responsables {

using namespace kc;

namespace {

struct Responsables : ::testing::Test, essai::TBaseEssai {
  // The leading 0 is the record's number, not yet assigned; Creer returns the real one.
  uint32_t Civilite(const std::string& nom) {
    TypeCivilite c{0, nom};
    return civilites->Creer(c);
  }
  template <class T>
  static uint32_t Libelle(T& table, const std::string& libelle) {
    // The call inside decltype is not evaluated, so entry 1 need not exist; it only gives the
    // record type of the table. This lets one helper serve kinship links, professions and family
    // situations alike.
    typename std::remove_cvref_t<decltype(*table.Donnees(1))> r{};
    r.Libelle = libelle;
    return table.Creer(r);
  }
  // The first name is the same for all, so that two such guardians can differ only in name, first
  // address line and civility.
  uint32_t Parent(const std::string& nom, const std::string& adresse1, uint32_t civilite) {
    TypeResponsable r;
    responsables->InitialiserArticle(r);
    r.Nom = nom;
    r.Prenoms = "Claude";
    r.Adresse.Adresse1 = adresse1;
    r.NumeroCivilite = civilite;
    return responsables->Creer(r);
  }
  // The level is the guardian's rank for that student, and the kinship link is optional.
  uint32_t Lien(uint32_t eleve, uint32_t responsable, uint32_t niveau, uint32_t lien = 0) {
    TypeRelationEleveResponsable r{0, eleve, responsable, niveau, lien};
    return elevesResponsables->Creer(r);
  }
  template <class F>
  void Modifier(uint32_t responsable, F changer) {
    // The change is made on a copy, and the stored record is replaced only by the call to Modifier
    // at the end. The number must be that of an existing guardian.
    TypeResponsable r = *responsables->Donnees(responsable);
    changer(r);
    responsables->Modifier(responsable, r);
  }
};

// Two guardians clash when name, first address line and civility all agree, without regard to
// capitals. Changing the civility or the address line is enough to be accepted.
TEST_F(Responsables, CleUnique) {
  const uint32_t m = Civilite("M.");
  const uint32_t mme = Civilite("Mme");
  const uint32_t p1 = Parent("Martin", "1 rue des Lilas", m);
  const uint32_t p2 = Parent("Martin", "1 rue des Lilas", mme);  // another civility
  EXPECT_THROW(Parent("MARTIN", "1 rue des lilas", m), EExceptionCreationImpossible);
  const uint32_t p3 = Parent("Martin", "2 rue des Lilas", m);  // another first address line
  const uint32_t p4 = Parent("Martin", "1 rue des Lilas", 0);
  EXPECT_EQ(responsables->GetResponsablesDeCivilite(m), (std::vector<uint32_t>{p1, p3}));
  // Asking for civility 0 lists the guardians that have none.
  EXPECT_EQ(responsables->GetResponsablesDeCivilite(0), (std::vector<uint32_t>{p4}));
  EXPECT_NE(p2, 0u);
}

TEST_F(Responsables, UnResponsableParNiveauEtParEleve) {
  const uint32_t e1 = Eleve("Martin");
  const uint32_t e2 = Eleve("Durand");
  const uint32_t r1 = Responsable("Martin", "Paul");
  const uint32_t r2 = Responsable("Martin", "Anne");
  const uint32_t pere = Libelle(*liensParente, "Père");
  const uint32_t mere = Libelle(*liensParente, "Mère");
  // Level 2 is stored before level 1, so the lists expected by level below cannot pass by mere
  // order of creation.
  const uint32_t l12 = Lien(e1, r2, 2, mere);
  const uint32_t l11 = Lien(e1, r1, 1, pere);
  EXPECT_THROW(Lien(e1, r2, 1), EExceptionCreationImpossible);  // level 1 is taken
  EXPECT_THROW(Lien(e1, r1, 3), EExceptionCreationImpossible);  // the same guardian twice
  EXPECT_THROW(Lien(e1, 0, 3), EExceptionReferencementInvalide);
  // Both limits apply within one student: r2 may take level 1 for e2, even though it is linked to
  // e1 and that level is in use there.
  const uint32_t l21 = Lien(e2, r2, 1);
  EXPECT_EQ(elevesResponsables->GetRelationEleveResponsable(e1, r2), l12);
  EXPECT_EQ(elevesResponsables->GetRelationEleveResponsable(e2, r1), 0u);
  EXPECT_EQ(elevesResponsables->GetRelationDeNiveau(e1, 1), l11);
  EXPECT_EQ(elevesResponsables->GetRelationDeNiveau(e2, 2), 0u);
  EXPECT_EQ(elevesResponsables->GetRelationsDeEleve(e1), (std::vector<uint32_t>{l11, l12}));  // by level
  EXPECT_EQ(elevesResponsables->GetResponsablesDeEleve(e1), (std::vector<uint32_t>{r1, r2}));
  EXPECT_EQ(elevesResponsables->GetRelationsDeResponsable(r2), (std::vector<uint32_t>{l12, l21}));
  EXPECT_EQ(elevesResponsables->GetElevesDeResponsable(r2), (std::vector<uint32_t>{e1, e2}));
  EXPECT_EQ(elevesResponsables->GetRelationsDeLienParente(mere), (std::vector<uint32_t>{l12}));
  EXPECT_EQ(elevesResponsables->GetLienParente(l11), pere);
  EXPECT_EQ(elevesResponsables->GetLienParente(l21), 0u);
  EXPECT_EQ(elevesResponsables->GetLienParente(9999), 0u);
  std::string t = "x";
  liensParente->GetLibelle(mere, t);
  EXPECT_EQ(t, "Mère");
  liensParente->GetLibelle(9999, t);
  EXPECT_EQ(t, "");
}

TEST_F(Responsables, ListesReferencees) {
  const uint32_t medecin = Libelle(*professions, "Médecin");
  const uint32_t marie = Libelle(*situations, "Marié");
  // Labels are unique without regard to capitals, so "médecin" clashes with "Médecin".
  EXPECT_THROW(Libelle(*professions, "médecin"), EExceptionCreationImpossible);
  const uint32_t r1 = Responsable("Martin");
  const uint32_t r2 = Responsable("Durand");
  Modifier(r2, [&](TypeResponsable& r) {
    r.NumeroProfession = medecin;
    r.NumeroSituation = marie;
  });
  Modifier(r1, [&](TypeResponsable& r) { r.NumeroProfession = medecin; });
  EXPECT_EQ(responsables->GetResponsablesDeProfession(medecin), (std::vector<uint32_t>{r1, r2}));
  EXPECT_EQ(responsables->GetResponsablesDeSituation(marie), (std::vector<uint32_t>{r2}));
  // A profession that a guardian names cannot be deleted; then it can.
  EXPECT_FALSE(professions->PeutSupprimerArticle(medecin));
  Modifier(r1, [&](TypeResponsable& r) { r.NumeroProfession = 0; });
  // The deletion stays blocked because r2 still names the profession. Removing r2 below frees both
  // the profession and the family situation.
  EXPECT_FALSE(professions->PeutSupprimerArticle(medecin));
  EXPECT_THROW(professions->SupprimerArticle(medecin), EExceptionReferencementArticleSurSuppression);
  responsables->SupprimerArticle(r2);
  EXPECT_TRUE(professions->PeutSupprimerArticle(medecin));
  EXPECT_TRUE(situations->PeutSupprimerArticle(marie));
  professions->SupprimerArticle(medecin);
  std::string t = "x";
  professions->GetLibelle(medecin, t);
  EXPECT_EQ(t, "");
}

// The flag chooses what counts as a recipient: with true it is a guardian marked for information
// mailings, and one who only accepts SMS is not enough; with false, the one who accepts SMS is
// found.
TEST_F(Responsables, ExisteDestinataire) {
  const uint32_t sms = Responsable("Martin");
  const uint32_t info = Responsable("Durand");
  const uint32_t aucun = Responsable("Leroy");
  Modifier(sms, [](TypeResponsable& r) { r.SMSAutorise = true; });
  Modifier(info, [](TypeResponsable& r) { r.DestinataireEnvoiInfo = true; });
  const uint32_t absents[] = {9997, 9998, 0};
  EXPECT_FALSE(responsables->ExisteDestinataire(absents, true));
  EXPECT_FALSE(responsables->ExisteDestinataire(absents, false));
  EXPECT_FALSE(responsables->ExisteDestinataire({}, true));
  // The list begins with an unknown number and a guardian who accepts neither, so the search must
  // go past both before it finds a match.
  const uint32_t tous[] = {9999, aucun, sms, info};
  EXPECT_TRUE(responsables->ExisteDestinataire(tous, true));
  EXPECT_TRUE(responsables->ExisteDestinataire(tous, false));
  const uint32_t parSms[] = {aucun, sms};
  EXPECT_FALSE(responsables->ExisteDestinataire(parSms, true));
  EXPECT_TRUE(responsables->ExisteDestinataire(parSms, false));
}

}  // namespace

}  // namespace essai_model_responsables
