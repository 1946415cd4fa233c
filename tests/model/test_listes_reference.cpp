/*
 * Checks the small reference tables: calendars, civilities, countries, places, hourly costs and
 * provinces. Each test builds its own tables, declares the references between them before creating
 * records, and frees the referring table before the one it refers to. The checks cover duplicates,
 * references to missing records, and whether a record may be deleted.
 */
#include "model/ListesReference.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_listes_reference {

using namespace kc;

namespace {

class TSessionEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  // The fixed number 12 must match NoOriginal in the calendar test, where it ties the session to
  // the user copy.
  uint32_t GetNumeroUtilisateur() override { return 12; }
};

// A table that refers to civilities, as the resources will.
struct TypePersonne {
  uint32_t Ident = 0;
  uint32_t NumeroCivilite = 0;
};
// Describes the fields so that they can be reached by name. The text given to
// DeclarerReferencement has to match one of these names.
BOOST_DESCRIBE_STRUCT(TypePersonne, (), (Ident, NumeroCivilite))
class TXiPersonne : public TXiClientServeur<TypePersonne> {
 public:
  explicit TXiPersonne(TXiCivilite* c) : FCivilites(c) {}
  void DeclarerReferencements() override { DeclarerReferencement("NumeroCivilite", FCivilites, true); }
  // Not owned: the test frees both tables itself.
  TXiCivilite* FCivilites;
};

TEST(Calendriers, ParDefautEtProprietaire) {
  auto* copies = new TXiCopieUtilisateur(NouvelleInterface<IGestionUtilisateurConnecte, TSessionEssai>());
  auto* cal = new TXiCalendrier(copies);
  cal->DeclarerReferencements();
  TypeCopieUtilisateur c;
  c.NoOriginal = 12;
  c.Nom = "Durand";
  // The copy of user 12 must exist before a calendar is initialised, since its number becomes the
  // owner.
  uint32_t copie = copies->Creer(c);
  auto creer = [&](const std::string& libelle, bool parDefaut) {
    TypeCalendrier r;
    // Set to true beforehand to show that the initialisation resets it. The real values are
    // therefore assigned after that call.
    r.EstParDefaut = true;
    cal->InitialiserArticle(r);
    EXPECT_EQ(r.Proprietaire, copie);
    EXPECT_FALSE(r.EstParDefaut);
    r.Libelle = libelle;
    r.EstParDefaut = parDefaut;
    return cal->Creer(r);
  };
  uint32_t a = creer("Semestre 1", false);
  uint32_t b = creer("Semestre 2", false);
  EXPECT_EQ(cal->GetCalendrierParDefaut(), 0u);
  EXPECT_TRUE(cal->PeutSupprimerArticle(a));
  EXPECT_TRUE(cal->PeutSupprimerArticle(b));
  uint32_t d = creer("Année", true);
  EXPECT_EQ(cal->GetCalendrierParDefaut(), d);
  EXPECT_FALSE(cal->PeutSupprimerArticle(d));
  EXPECT_TRUE(cal->PeutSupprimerArticle(a));
  EXPECT_EQ(cal->GetCalendriersDuProprietaire(copie), (std::vector<uint32_t>{a, b, d}));
  // Refused because names are compared without regard to case.
  EXPECT_THROW(creer("année", false), EExceptionCreationImpossible);
  cal->Free();
  copies->Free();
}

TEST(ListesReference, CivilitesReferencees) {
  auto* civ = new TXiCivilite();
  auto* pers = new TXiPersonne(civ);
  pers->DeclarerReferencements();
  TypeCivilite c{0, "M."};
  uint32_t m = civ->Creer(c);
  TypePersonne p{0, m};
  uint32_t n = pers->Creer(p);
  EXPECT_FALSE(civ->PeutSupprimerArticle(m));
  // The person was the only record naming this civility, so deleting it makes the civility
  // deletable again.
  pers->SupprimerArticle(n);
  EXPECT_TRUE(civ->PeutSupprimerArticle(m));
  EXPECT_EQ(civ->GetNom(m), "M.");
  EXPECT_EQ(civ->GetNom(99), "");
  pers->Free();
  civ->Free();
}

TEST(ListesReference, PaysEtLieux) {
  auto* pays = new TXiPays();
  auto* lieux = new TXiLieu(pays);
  lieux->DeclarerReferencements();
  TypePays fr{0, "FR", "France", "Française"};
  uint32_t france = pays->Creer(fr);
  TypePays autre{0, "FR", "Guyane", "Guyanaise"};  // a code shared
  uint32_t guyane = pays->Creer(autre);
  EXPECT_NE(guyane, 0u);
  TypePays memeNom{0, "GF", "france", "Autre"};
  // The code is new here, so the refusal comes from the name, which differs from an existing one
  // only by case.
  EXPECT_THROW(pays->Creer(memeNom), EExceptionCreationImpossible);
  TypePays memeNationalite{0, "XX", "Autre", "française"};
  EXPECT_THROW(pays->Creer(memeNationalite), EExceptionCreationImpossible);
  EXPECT_EQ(pays->GetNom(france), "France");
  EXPECT_EQ(pays->GetNationalite(guyane), "Guyanaise");
  EXPECT_EQ(pays->GetNationalite(99), "");

  // Country 0 means no country and is accepted, while 99 names a missing record and is refused.
  TypeLieu sansPays{0, 0, "Nulle part"};
  uint32_t l0 = lieux->Creer(sansPays);
  EXPECT_NE(l0, 0u);
  TypeLieu inconnu{0, 99, "Ailleurs"};
  EXPECT_THROW(lieux->Creer(inconnu), EExceptionReferencementInvalide);
  TypeLieu paris{0, france, "Paris"};
  lieux->Creer(paris);
  // The label must be unique across all countries, so a second Paris is refused even in another
  // one. As it was not created, guyane is still unreferenced and deletable.
  TypeLieu paris2{0, guyane, "Paris"};
  EXPECT_THROW(lieux->Creer(paris2), EExceptionCreationImpossible);
  EXPECT_FALSE(pays->PeutSupprimerArticle(france));
  EXPECT_TRUE(pays->PeutSupprimerArticle(guyane));
  EXPECT_EQ(lieux->GetLibelle(l0), "Nulle part");
  lieux->Free();
  pays->Free();
}

TEST(ListesReference, CoutHoraireParValeurExacte) {
  auto* couts = new TXiCoutHoraire();
  TypeCoutHoraire c{0, 12.5};
  uint32_t n = couts->Creer(c);
  TypeCoutHoraire d{0, 40.0};
  couts->Creer(d);
  // The comparison is exact, without tolerance: 12.5 x (1 + 1e-13) is a different double and finds
  // nothing. A value that is not stored gives 0.
  const struct {
    double valeur;
    bool trouve;
  } cas[] = {{12.5, true}, {12.50001, false}, {12.5 * (1 + 1e-13), false}, {0.0, false}};
  for (const auto& k : cas) EXPECT_EQ(couts->ChercherParValeur(k.valeur), k.trouve ? n : 0u) << k.valeur;
  couts->Free();
}

TEST(ListesReference, Provinces) {
  auto* p = new TXiProvince();
  TypeProvince a{0, "Bretagne"};
  uint32_t n = p->Creer(a);
  TypeProvince b{0, "bretagne"};
  // Differs from the stored name only by case and counts as a duplicate.
  EXPECT_THROW(p->Creer(b), EExceptionCreationImpossible);
  EXPECT_EQ(p->GetNom(n), "Bretagne");
  EXPECT_TRUE(p->PeutSupprimerArticle(n));
  p->Free();
}

}  // namespace

}  // namespace essai_model_listes_reference
