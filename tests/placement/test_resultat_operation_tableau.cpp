#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "placement/InitialisationPlacement.h"
#include "placement/ResultatsBase.h"
#include "tests/netbase/BaseNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_placement_resultat_operation_tableau {

using namespace kc;
using essai_net::TBaseNetEssai;

namespace {

class ResultatOperationTableau : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool fait = (InitialiserUnitesCore(), InitialiserUnitesPlacement(), true);
    (void)fait;
  }
};

Intf<IEditionResultatOperationTableau> NouveauResultat(bool tolerant = false) {
  Intf<IEditionResultatOperationTableau> r;
  CreerResultatModificationTableauPartielle(tolerant, r);
  return r;
}
Intf<IResultatOperationTableau> Lecture(const Intf<IEditionResultatOperationTableau>& r) {
  return Intf<IInterface>(static_cast<IInterface*>(r.get())).Query<IResultatOperationTableau>();
}
Intf<IResultat> Erreur(const char* message) { return NouvelleErreur(message); }
Intf<IResultat> Annulation(const char* message) {
  return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TErreurAnnulation>(message))));
}
// A cancellation that is no error.
Intf<IResultat> AnnulationSeule() {
  return Intf<IResultat>(static_cast<IResultat*>(Nouveau<TResultatBaseAnnulationTraitementSansErreur>()));
}
// A result that is neither an error nor a cancellation.
Intf<IResultat> Information() { return Intf<IResultat>(static_cast<IResultat*>(Nouveau<TResultat>())); }

}  // namespace

// The pattern of an array operation, element by element, under each option.
TEST_F(ResultatOperationTableau, ElementsUnderTheThreeOptions) {
  struct TCas {
    const char* nom;
    TypeOptionOperationTableau option;
    std::vector<Intf<IResultat>> elements;  // null: success
    bool rendu;                              // GetResultat gives the result
    int32_t succes;
    std::vector<uint32_t> echecs, annules;
    int32_t sousResultats;
    bool erreur, annulation;
  };
  const std::vector<TCas> cas = {
      {"tout réussi, continuer", OOT_ContinuerSiErreur, {nullptr, nullptr}, false, 2, {}, {}, 0, false, false},
      {"tout réussi, retour succès", OOT_ContinuerSiErreurRetourSucces, {nullptr, nullptr}, true, 2, {}, {}, 0, false,
       false},
      {"information", OOT_ContinuerSiErreur, {Information(), nullptr}, true, 2, {}, {}, 1, false, false},
      {"une erreur", OOT_ContinuerSiErreur, {nullptr, Erreur("e"), nullptr}, true, 2, {2}, {}, 1, true, false},
      {"deux annulations", OOT_ContinuerSiErreur, {Annulation("a"), Annulation("b")}, true, 0, {1, 2}, {1, 2}, 2,
       true, true},
      {"annulation et erreur", OOT_ContinuerSiErreur, {Annulation("a"), Erreur("b")}, true, 0, {1, 2}, {1}, 2, true,
       false},
      {"annulation sans erreur", OOT_ContinuerSiErreur,
       {AnnulationSeule(), AnnulationSeule()},
       true, 0, {}, {1, 2}, 2, false, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto r = NouveauResultat();
    uint32_t numero = 0;
    for (const Intf<IResultat>& e : c.elements) r->AjouterResultatElement(e, ++numero, c.option);
    Intf<IResultat> rendu;
    EXPECT_EQ(r->GetResultat(rendu, c.option), c.rendu);
    EXPECT_EQ(static_cast<bool>(rendu), c.rendu);
    auto l = Lecture(r);
    EXPECT_EQ(l->GetNbSucces(), c.succes);
    EXPECT_EQ(l->GetNumerosEnEchec(), c.echecs);
    EXPECT_EQ(l->GetNbEchecs(), static_cast<int32_t>(c.echecs.size()));
    EXPECT_EQ(l->GetNumerosAnnules(), c.annules);
    EXPECT_EQ(l->GetNbResultats(), c.sousResultats);
    EXPECT_EQ(l->EstErreur(), c.erreur);
    EXPECT_EQ(l->EstAnnulation(), c.annulation);
    EXPECT_EQ(l->GetMessage(), "Erreur(s) lors de la modification d'un tableau d'articles");
  }
}

TEST_F(ResultatOperationTableau, FirstErrorRaisesUnderAnnulerSiErreur) {
  auto r = NouveauResultat();
  r->AjouterSucces();
  try {
    r->AjouterResultatElement(Erreur("refus"), 7, OOT_AnnulerSiErreur);
    ADD_FAILURE();
  } catch (const EResultatAnnulation&) {
    ADD_FAILURE() << "not a cancellation";
  } catch (const EResultat& e) {
    EXPECT_STREQ(e.what(), "Erreur(s) lors de la modification d'un tableau d'articles");
    EXPECT_EQ(dynamic_cast<TObjet*>(e.Resultat().get()), dynamic_cast<TObjet*>(r.get()));
  }
  auto l = Lecture(r);
  EXPECT_EQ(l->GetNbSucces(), 1);
  EXPECT_EQ(l->GetNumerosEnEchec(), std::vector<uint32_t>{7});
  // Nothing succeeded and the failure was cancelled: raised as a cancellation.
  auto a = NouveauResultat();
  EXPECT_THROW(a->AjouterResultatElement(Annulation("x"), 3, OOT_AnnulerSiErreur), EResultatAnnulation);
}

// Three elements, the second raising a plain exception: the failure carries
// the exception's message; an exception with a result gives its result.
TEST_F(ResultatOperationTableau, ExceptionsOfElements) {
  auto r = NouveauResultat();
  for (uint32_t n : {1u, 2u, 3u}) {
    try {
      if (n == 2) throw Exception("panne");
      r->AjouterSucces();
    } catch (const std::exception& e) {
      EXPECT_TRUE(r->AjouterExceptionElement(e, n, OOT_ContinuerSiErreur));
    }
  }
  auto l = Lecture(r);
  EXPECT_EQ(l->GetNbSucces(), 2);
  EXPECT_EQ(l->GetNumerosEnEchec(), std::vector<uint32_t>{2});
  ASSERT_EQ(l->GetNbResultats(), 1);
  EXPECT_EQ(l->GetResultats()[0]->GetMessage(), "panne");
  EXPECT_TRUE(l->EstErreur());
  EXPECT_FALSE(l->EstAnnulation());

  Intf<IResultat> refus(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TResultatBaseArticleProtege>())));
  try {
    refus->CreerException()->Lever();
  } catch (const std::exception& e) {
    r->AjouterExceptionElement(e, 4, OOT_ContinuerSiErreur);
  }
  EXPECT_EQ(l->GetResultats().back().get(), refus.get());
  // An exception that claims to carry a result and carries none is a failure.
  try {
    throw EResultat(nullptr);
  } catch (const std::exception& e) {
    r->AjouterExceptionElement(e, 5, OOT_ContinuerSiErreur);
  }
  EXPECT_EQ(l->GetNumerosEnEchec(), (std::vector<uint32_t>{2, 4, 5}));
  // The same number recorded twice is listed twice; the result itself is not
  // its own sub-result.
  r->AjouterEchec(2);
  r->AjouterResultatElement(l, 9, OOT_ContinuerSiErreur);
  EXPECT_EQ(l->GetNumerosEnEchec(), (std::vector<uint32_t>{2, 4, 5, 2, 9}));
  EXPECT_EQ(l->GetNbResultats(), 3);
}

namespace {

// Two bases whose articles of the same idents have other numbers: in the
// first, numbers 1, 2, 3 carry idents 11, 12, 13; in the second, idents
// 11, 12, 13 are numbers 4, 5, 6.
struct TDeuxBases {
  TDeuxBases() {
    A.Xi->FArticles->SetCompteurIdent(10);
    for (const char* n : {"a", "b", "c"}) numerosA.push_back(A.Creer(n, 0));
    for (const char* n : {"x", "y", "z"}) B.Creer(n, 0);
    B.Xi->FArticles->SetCompteurIdent(10);
    for (const char* n : {"a", "b", "c"}) numerosB.push_back(B.Creer(n, 0));
  }
  TBaseNetEssai A, B;
  std::vector<uint32_t> numerosA, numerosB;
};

std::string Ecrire(IInterface* objet) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.EcrireObjet(objet, TFSTout::Classe());
  return std::string(flux.Octets());
}

Intf<IResultatOperationTableau> Lire(const std::string& octets, IInterface* contexte) {
  TMemoryStream flux(TMemoryStream::Vue, octets);
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetContexte(contexte);
  Intf<IInterface> lu;
  f.LireObjet(TFSTout::Classe(), lu, &TResultat::ClasseInfo());
  return lu.Query<IResultatOperationTableau>();
}

}  // namespace

TEST_F(ResultatOperationTableau, NumbersTravelAsIdentsBetweenBases) {
  TDeuxBases d;
  ASSERT_EQ(d.numerosA, (std::vector<uint32_t>{1, 2, 3}));
  ASSERT_EQ(d.numerosB, (std::vector<uint32_t>{4, 5, 6}));
  auto r = NouveauResultat();
  r->SetXi(d.A.Xi->FArticles);
  r->AjouterSucces();
  r->AjouterResultatElement(Erreur("e"), d.numerosA[2], OOT_ContinuerSiErreur);
  r->AjouterResultatElement(AnnulationSeule(), d.numerosA[0], OOT_ContinuerSiErreur);
  const std::string octets = Ecrire(r.get());
  // After the sub-results: the tag, the success count, then each list as its
  // count and the idents.
  const std::string fin = std::string("\x08\0\0\0ARTICLES", 12) + std::string("\x01\0\0\0", 4) +
                          std::string("\x01\0\0\0\x0D\0\0\0", 8) + std::string("\x01\0\0\0\x0B\0\0\0", 8);
  ASSERT_GE(octets.size(), fin.size());
  EXPECT_EQ(octets.substr(octets.size() - fin.size()), fin);

  auto relu = Lire(octets, d.B.Contexte());
  ASSERT_TRUE(relu);
  EXPECT_EQ(dynamic_cast<TObjet*>(relu.get())->ClassName(), "TResultatBaseModificationTableauPartielle");
  EXPECT_EQ(relu->GetNbSucces(), 1);
  EXPECT_EQ(relu->GetNumerosEnEchec(), std::vector<uint32_t>{d.numerosB[2]});
  EXPECT_EQ(relu->GetNumerosAnnules(), std::vector<uint32_t>{d.numerosB[0]});
  EXPECT_EQ(relu->GetNbResultats(), 2);
  EXPECT_TRUE(relu->EstErreur());
  // Written again through the second base: the same idents.
  EXPECT_EQ(Ecrire(relu.get()), octets);
  EXPECT_EQ(dynamic_cast<TResultatOperationTableau*>(relu.get())->Xi(), d.B.Xi->FArticles);
}

TEST_F(ResultatOperationTableau, DeletedArticleIsIdentZeroOnlyWhenTolerant) {
  TDeuxBases d;
  for (bool tolerant : {false, true}) {
    SCOPED_TRACE(tolerant);
    auto r = NouveauResultat(tolerant);
    r->SetXi(d.A.Xi->FArticles);
    r->AjouterEchec(d.numerosA[1]);
    r->AjouterEchec(99);  // no such article
    if (!tolerant) {
      EXPECT_THROW(Ecrire(r.get()), EExceptionArticleInexistant);
      continue;
    }
    const std::string octets = Ecrire(r.get());
    EXPECT_NE(octets.find(std::string("\x02\0\0\0\x0C\0\0\0\0\0\0\0", 12)), std::string::npos);
    // Ident 0 reads back as number 0.
    EXPECT_EQ(Lire(octets, d.B.Contexte())->GetNumerosEnEchec(), (std::vector<uint32_t>{d.numerosB[1], 0}));
  }
  // Without a table, nothing can be written.
  EXPECT_THROW(Ecrire(NouveauResultat().get()), Exception);
}

TEST_F(ResultatOperationTableau, ReadingChecksTheTableTheIdentsAndTheCounts) {
  TDeuxBases d;
  auto r = NouveauResultat();
  r->SetXi(d.A.Xi->FArticles);
  r->AjouterEchec(d.numerosA[0]);
  const std::string octets = Ecrire(r.get());
  // No context, or one without that table.
  EXPECT_THROW(Lire(octets, nullptr), Exception);
  std::string autreTag = octets;
  autreTag.replace(autreTag.find("ARTICLES"), 8, "ARTICLEX");
  try {
    Lire(autreTag, d.B.Contexte());
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Résultat d'une opération sur un tableau : la table ARTICLEX est inconnue de la base");
  }
  // An ident without record in the reading base.
  TBaseNetEssai vide;
  EXPECT_THROW(Lire(octets, vide.Contexte()), EExceptionArticleInexistant);
  // A count larger than the bytes left, and a negative one.
  const size_t position = octets.size() - 12;  // the failure count
  for (uint32_t compte : {1000000u, 0xFFFFFFFFu}) {
    std::string faux = octets;
    for (int i = 0; i < 4; ++i) faux[position + static_cast<size_t>(i)] = static_cast<char>((compte >> (8 * i)) & 0xFF);
    EXPECT_THROW(Lire(faux, d.B.Contexte()), EReadError) << compte;
  }
}

}  // namespace essai_placement_resultat_operation_tableau
