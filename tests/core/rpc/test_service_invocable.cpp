/*
 * Checks how a service interface is described for remote calls: its methods, and for each
 * parameter the frame offset, passing modes, size in memory and serialiser class. Most tests get
 * the description from InfoServiceDe, find a method by name and compare its parameters with a
 * table of expected values. The offsets are those of a 32-bit frame, where the first argument lies
 * at 8, each argument takes a multiple of 4 bytes, and a result too big for the register adds a
 * hidden reference ahead of the interface. The last tests leave the interfaces aside and build
 * type descriptions by hand, to check the register rule and the choice of serialiser.
 */
#include <gtest/gtest.h>

#include "core/base/Exception.h"
#include "core/rpc/InfoTypesDeBase.h"
#include "core/rpc/SerialisateurParametre.h"
#include "core/rpc/ServiceInvocable.h"
#include "tests/core/rpc/InterfacesEssai_idl.h"

#include <span>
#include <tuple>

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_rpc_service_invocable {

using namespace kc;

namespace {

// The name must be one the service has, since the expectation only records a missing method and
// does not stop the test. The reference points into the service's description, so callers keep
// info in a local for as long as they use it.
TInfoMethodeServiceInvocable& Methode(const Intf<IInfoServiceInvocable>& info, const char* nom) {
  TInfoMethodeServiceInvocable* m = info->GetInfoMethodeDeNom(nom);
  EXPECT_NE(m, nullptr) << nom;
  return *m;
}

// Goes from the interface back to the implementing object to read its class name. A null
// serialiser, or one of another family, gives an empty string, so the caller sees a plain mismatch
// with the expected name.
std::string ClasseDe(const Intf<ISerialisateurParametre>& s) {
  auto* objet = dynamic_cast<TSerialisateurParametre*>(s.get());
  return objet ? std::string(objet->ClassName()) : "";
}

}  // namespace

TEST(InfoServiceInvocable, MethodsStartWithTheThreeOfIInterface) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IEcouteurEssai>();
  ASSERT_EQ(info->GetNombreMethodes(), 5);
  const char* noms[] = {"QueryInterface", "_AddRef", "_Release", "Notifier", "Compter"};
  // Stack sizes of the three inherited methods: QueryInterface takes the interface and two
  // arguments, 3 x 4 = 12, while the other two take the interface alone. Their arguments count in
  // the size even though no parameter is described for them.
  int32_t tailles[] = {12, 4, 4};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(info->GetInfoMethodeDIndice(i)->FNom, noms[i]);
    if (i < 3) {
      EXPECT_EQ(info->GetInfoMethodeDIndice(i)->FTaillePile, tailles[i]);
      EXPECT_EQ(info->GetInfoMethodeDIndice(i)->GetNombreParametres(), 0);
    }
  }
  TGUID guid;
  info->GetGuid(guid);
  EXPECT_EQ(guid, IEcouteurEssai::IID);
  std::string nom;
  info->GetNom(nom);
  EXPECT_EQ(nom, "IEcouteurEssai");
  // Valid indices run from 0 to 4; one outside on either side gives null and does not throw.
  EXPECT_EQ(info->GetInfoMethodeDIndice(5), nullptr);
  EXPECT_EQ(info->GetInfoMethodeDIndice(-1), nullptr);
}

// A result returned in the register takes no room in the frame, so its offset is 0 and the
// interface comes first, at 8. A and S follow at 12 and 16, which makes three slots of 4 bytes, 12
// in all.
TEST(InfoServiceInvocable, IntegerResultInRegisterAndConstString) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  TInfoMethodeServiceInvocable& m = Methode(info, "Additionner");
  EXPECT_TRUE(m.FResultatDansEax);
  EXPECT_EQ(m.FOffsetInterface, 8);
  EXPECT_EQ(m.FTaillePile, 12);
  ASSERT_EQ(m.GetNombreParametres(), 3);
  struct Attendu {
    const char* nom;
    int32_t offset;
    TypeModesParametre modes;
    const char* classe;
  } attendus[] = {{"Result", 0, mpSortant, "TSerialisateurParametreRaw"},
                  {"A", 12, mpEntrant, "TSerialisateurParametreRaw"},
                  {"S", 16, mpEntrant, "TSerialisateurParametreString"}};
  for (int32_t i = 0; i < 3; ++i) {
    TInfoParametreServiceInvocable* p = m.GetIEmeInfoParametre(i);
    EXPECT_EQ(p->FNom, attendus[i].nom);
    EXPECT_EQ(p->FOffset, attendus[i].offset) << attendus[i].nom;
    EXPECT_EQ(p->FModes, attendus[i].modes) << attendus[i].nom;
    EXPECT_EQ(ClasseDe(p->FSerialisateur), attendus[i].classe);
  }
}

// A string result is passed as a hidden reference in the first slot, at 8, which pushes the
// interface to 12. The two slots make the stack size of 8.
TEST(InfoServiceInvocable, StringResultTravelsByReferenceBeforeTheInterface) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  TInfoMethodeServiceInvocable& m = Methode(info, "Nom");
  EXPECT_FALSE(m.FResultatDansEax);
  TInfoParametreServiceInvocable* r = m.GetIEmeInfoParametre(0);
  EXPECT_EQ(r->FNom, "Result");
  EXPECT_EQ(r->FModes, mpSortant | mpParReference);
  EXPECT_EQ(r->FOffset, 8);
  EXPECT_EQ(m.FOffsetInterface, 12);
  EXPECT_EQ(m.FTaillePile, 8);
}

// An open array passed by value takes two slots: T starts at 20 and the next parameter only at 28.
// Passed by reference, U takes one slot, so P is at 32, although its size in memory is still 8.
// The last slot, E2 at 44, ends at 48; less the 8 bytes before the first argument, that gives the
// stack size of 40.
TEST(InfoServiceInvocable, ModesOffsetsAndSizesOfEveryKindOfParameter) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  TInfoMethodeServiceInvocable& m = Methode(info, "Echanger");
  struct Attendu {
    const char* nom;
    int32_t offset;
    TypeModesParametre modes;
    int32_t taille;
    const char* classe;
  } attendus[] = {
      {"X", 12, mpEntrant | mpSortant | mpParReference, 4, "TSerialisateurParametreRaw"},
      {"Y", 16, mpSortant | mpParReference, 4, "TSerialisateurParametreString"},
      {"T", 20, mpEntrant, 8, "TSerialisateurParametreTableauOuvert"},  // address and last index
      {"U", 28, mpEntrant | mpSortant | mpParReference, 8, "TSerialisateurParametreTableauOuvert"},
      {"P", 32, mpEntrant | mpParReference, 12, "TSerialisateurParametreRecord"},
      {"L", 36, mpEntrant | mpSortant | mpParReference, 4, "TSerialisateurParametreTableauDynamique"},
      {"E", 40, mpEntrant, 4, "TSerialisateurParametreInterface"},
      {"E2", 44, mpSortant | mpParReference, 4, "TSerialisateurParametreInterface"},
  };
  // Stops the test on a wrong count, because the loop below dereferences a description for each of
  // the eight rows.
  ASSERT_EQ(m.GetNombreParametres(), 8);
  EXPECT_EQ(m.FOffsetInterface, 8);
  for (int32_t i = 0; i < 8; ++i) {
    TInfoParametreServiceInvocable* p = m.GetIEmeInfoParametre(i);
    EXPECT_EQ(p->FNom, attendus[i].nom);
    EXPECT_EQ(p->FOffset, attendus[i].offset) << attendus[i].nom;
    EXPECT_EQ(p->FModes, attendus[i].modes) << attendus[i].nom;
    EXPECT_EQ(p->TailleMemoireEx(), attendus[i].taille) << attendus[i].nom;
    EXPECT_EQ(ClasseDe(p->FSerialisateur), attendus[i].classe) << attendus[i].nom;
  }
  EXPECT_EQ(m.FTaillePile, 40);
  EXPECT_EQ(m.FAutorisationsSpeciales, 0);
}

TEST(InfoServiceInvocable, ConstRecordOfTwelveBytesByReferenceConstDoubleByValue) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  TInfoMethodeServiceInvocable& m = Methode(info, "Compter");
  // Eight bytes do not fit the register, so the result becomes a reference in the slot at 8.
  EXPECT_FALSE(m.FResultatDansEax);  // Int64
  EXPECT_EQ(m.FAutorisationsSpeciales, 256);
  TInfoParametreServiceInvocable* d = m.GetInfoParametre("D");
  EXPECT_EQ(d->FModes, mpEntrant | mpParReference);
  TInfoParametreServiceInvocable* r = m.GetInfoParametre("R");
  EXPECT_EQ(r->FModes, mpEntrant);
  // By value the parameter fills its whole 8 bytes of the frame, where D, passed by reference,
  // needs only 4.
  EXPECT_EQ(r->TailleSurPile(), 8);
  // Result at 8, interface at 12, D at 16 (4), R at 20 (8), Grand at 28 (8).
  EXPECT_EQ(m.GetInfoParametre("Result")->FOffset, 8);
  EXPECT_EQ(m.FOffsetInterface, 12);
  EXPECT_EQ(d->FOffset, 16);
  EXPECT_EQ(r->FOffset, 20);
  EXPECT_EQ(m.GetInfoParametre("Grand")->FOffset, 28);
  // The slots add up to 4 + 4 + 4 + 8 + 8 = 28, so the frame ends at 8 + 28 = 36, just after
  // Grand.
  EXPECT_EQ(m.FTaillePile, 28);
}

TEST(InfoServiceInvocable, RecordFieldsCarryTheir32BitOffsets) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  TInfoMethodeServiceInvocable& m = Methode(info, "LireFichier");
  EXPECT_EQ(m.FAutorisationsSpeciales, 12);
  EXPECT_FALSE(m.FResultatDansEax);
  TInfoParametreServiceInvocable* resultat = m.GetInfoParametre("Result");
  EXPECT_EQ(resultat->TailleMemoireEx(), 32);
  struct {
    const char* nom;
    int32_t offset;
    int32_t taille;
  } champs[] = {{"Octet", 0, 1}, {"Entier", 4, 4}, {"Reel", 8, 8}, {"Texte", 16, 4}, {"Drapeau", 20, 1}, {"Quatre", 22, 8}};
  for (auto& c : champs) {
    // The prefix is in lower case while the parameter is called Result, so this also checks that
    // dotted names ignore case.
    TInfoParametreServiceInvocable* p = m.GetInfoParametre(std::string("result.") + c.nom);
    EXPECT_EQ(p->FNom, c.nom);
    EXPECT_EQ(p->FOffset, c.offset) << c.nom;
    EXPECT_EQ(p->TailleMemoireEx(), c.taille) << c.nom;
  }
  // The dotted name lists the descriptions from the innermost outwards.
  TypeListeInfoParametresServiceInvocable liste(false);
  m.GetListeInfoParametreDeNom("Result.Quatre.Elements", liste);
  ASSERT_EQ(liste.Nombre(), 3u);
  EXPECT_EQ(liste[0]->FNom, "Elements");
  EXPECT_TRUE(liste[0]->FPlusieursParametres);
  EXPECT_EQ(liste[1]->FNom, "Quatre");
  EXPECT_EQ(liste[2]->FNom, "Result");
  // An unknown name throws here, unlike GetInfoMethodeDeNom, which gives null for an unknown
  // method.
  EXPECT_THROW(m.GetInfoParametre("Result.Inconnu"), Exception);
  EXPECT_THROW(m.GetInfoParametre("Nom.Sous"), Exception);  // a string has no sub-parameters
  EXPECT_EQ(m.GetInfoParametre("Couleur")->TailleMemoireEx(), 1);
}

TEST(InfoServiceInvocable, SetParametersInTheFrame) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  struct Attendu {
    const char* nom;
    int32_t offset;
    TypeModesParametre modes;
    int32_t taille;
  };
  // A 4-byte set result comes back in the register; const sets of up to 4
  // bytes travel by value, larger ones by reference.
  TInfoMethodeServiceInvocable& m = Methode(info, "Ensembles");
  EXPECT_TRUE(m.FResultatDansEax);
  EXPECT_EQ(m.FOffsetInterface, 8);
  // Small sets passed by value still fill a 4-byte slot: Jours has one byte at 12, yet Vingt
  // starts at 16. The result is in the register, so the stack holds the interface and six slots, 7
  // x 4 = 28.
  Attendu ensembles[] = {
      {"Result", 0, mpSortant, 4},
      {"Jours", 12, mpEntrant, 1},
      {"Vingt", 16, mpEntrant, 4},
      {"Semaines", 20, mpEntrant | mpSortant | mpParReference, 7},
      {"Produits", 24, mpSortant | mpParReference, 2},
      {"R", 28, mpEntrant | mpParReference, 24},
      {"Ouvres", 32, mpEntrant, 1},
  };
  // A 7-byte result goes by reference; by value, 7 bytes take 8 of the frame.
  TInfoMethodeServiceInvocable& g = Methode(info, "GrandsEnsembles");
  EXPECT_FALSE(g.FResultatDansEax);
  EXPECT_EQ(g.FOffsetInterface, 12);
  // S is 7 bytes but takes 8, from 16 to 24, where S2 begins. With the hidden result reference and
  // the interface, the total is 4 + 4 + 8 + 4 + 4 = 24.
  Attendu grands[] = {
      {"Result", 8, mpSortant | mpParReference, 7},
      {"S", 16, mpEntrant, 7},
      {"S2", 24, mpEntrant | mpParReference, 7},
      {"R", 28, mpEntrant | mpSortant | mpParReference, 24},
  };
  // The spans let two tables of different lengths share one loop; they only view the local arrays,
  // which outlive it.
  for (auto [methode, attendus, taillePile] : {std::make_tuple(&m, std::span<Attendu>(ensembles), 28),
                                               std::make_tuple(&g, std::span<Attendu>(grands), 24)}) {
    ASSERT_EQ(methode->GetNombreParametres(), static_cast<int32_t>(attendus.size()));
    for (size_t i = 0; i < attendus.size(); ++i) {
      TInfoParametreServiceInvocable* p = methode->GetIEmeInfoParametre(static_cast<int32_t>(i));
      EXPECT_EQ(p->FNom, attendus[i].nom);
      EXPECT_EQ(p->FOffset, attendus[i].offset) << attendus[i].nom;
      EXPECT_EQ(p->FModes, attendus[i].modes) << attendus[i].nom;
      EXPECT_EQ(p->TailleMemoireEx(), attendus[i].taille) << attendus[i].nom;
    }
    EXPECT_EQ(methode->FTaillePile, taillePile) << methode->FNom;
  }
}

TEST(InfoServiceInvocable, SetTypesAndRecordFieldsOfSets) {
  // The generated type information, as the method declarations give it.
  auto type = [](const char* methode, const char* parametre) -> const TInfoTypeService& {
    // Walks the generated methods and their parameters until both names match exactly, case
    // included, and returns the type held by the generated description, not a copy.
    for (const TInfoMethodeType& m : IServiceEssai::InfoType().Interface->Methodes)
      if (std::string_view(m.Nom) == methode)
        for (const TInfoParametreType& p : m.Parametres)
          if (std::string_view(p.Nom) == parametre) return *p.Type;
    // Reached when no pair of names matches. Throwing makes a misspelt name fail the test, as
    // there is no type to return a reference to.
    throw Exception(parametre);
  };
  // The size follows from the bytes that hold the bits of the bounds. For 1..52 they are bytes 0
  // to 6 (52 / 8 = 6), so 7 bytes; for 0..20 they are bytes 0 to 2, and the 3 bytes become 4.
  struct {
    const TInfoTypeService& type;
    int32_t taille, min, max;
  } ensembles[] = {
      {type("Ensembles", "Jours"), 1, 0, 6},      {type("Ensembles", "Ouvres"), 1, 1, 4},
      {type("Ensembles", "Vingt"), 4, 0, 20},     {type("Ensembles", "Semaines"), 7, 1, 52},
      {type("Ensembles", "Produits"), 2, 0, 8},
  };
  for (auto& e : ensembles) {
    EXPECT_EQ(e.type.Genre, TypeGenre::Ensemble) << e.type.Nom;
    EXPECT_EQ(e.type.Taille, e.taille) << e.type.Nom;
    EXPECT_EQ(e.type.Min, e.min) << e.type.Nom;
    EXPECT_EQ(e.type.Max, e.max) << e.type.Nom;
    ASSERT_NE(e.type.Element, nullptr);
    EXPECT_EQ(e.type.Element->Min, e.min) << e.type.Nom;
    EXPECT_EQ(CreerSerialisateurParametre(&e.type)->TailleMemoire(), e.taille) << e.type.Nom;
  }
  EXPECT_EQ(type("Ensembles", "Ouvres").Element->Genre, TypeGenre::Enumeration);
  EXPECT_EQ(std::string(type("Ensembles", "Ouvres").Element->Nom), "TypeJourOuvre");
  EXPECT_EQ(std::string(type("Ensembles", "Jours").Nom), "TypeJours");
  // The formatters' description of the same sets.
  EXPECT_EQ(kInfoTypeVingt.Genre, TGenreType::Ensemble);
  // This description counts the bare bytes, 20 / 8 + 1 = 3, while the service's type gives 4 for
  // the same set.
  EXPECT_EQ(kInfoTypeVingt.TailleEnsemble(), 3u);
  EXPECT_EQ(kInfoTypeSemaines.Min, 1);
  EXPECT_EQ(kInfoTypeSemaines.Max, 52);

  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  TInfoMethodeServiceInvocable& m = Methode(info, "Ensembles");
  EXPECT_EQ(m.GetInfoParametre("R")->TailleMemoireEx(), 24);
  struct {
    const char* nom;
    int32_t offset;
    int32_t taille;
  } champs[] = {{"Octet", 0, 1}, {"Jours", 1, 1}, {"Vingt", 4, 4}, {"Semaines", 8, 7}, {"Texte", 16, 4}, {"Produits", 20, 2}};
  for (auto& c : champs) {
    TInfoParametreServiceInvocable* p = m.GetInfoParametre(std::string("R.") + c.nom);
    EXPECT_EQ(p->FOffset, c.offset) << c.nom;
    EXPECT_EQ(p->TailleMemoireEx(), c.taille) << c.nom;
  }
}

TEST(InfoServiceInvocable, MethodByNameIgnoresCase) {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceEssai>();
  // Comparing pointers shows that both lookups return the same description object. The service's
  // own methods start at index 3, after the three inherited ones.
  EXPECT_EQ(info->GetInfoMethodeDeNom("nom"), info->GetInfoMethodeDIndice(4));
  EXPECT_EQ(info->GetInfoMethodeDeNom("ADDITIONNER"), info->GetInfoMethodeDIndice(3));
  EXPECT_EQ(info->GetInfoMethodeDeNom("Inconnue"), nullptr);
}

TEST(InfoServiceInvocable, SansParametreSortant) {
  // IEcouteurEssai: one var parameter (in and out).
  Intf<IInfoServiceInvocable> ecouteur = InfoServiceDe<IEcouteurEssai>();
  // The argument decides whether a parameter that is both in and out counts as an output.
  // IServiceEssai also has parameters that are purely out, so it gives false even when the others
  // are not counted.
  EXPECT_FALSE(ecouteur->SansParametreSortant(true));
  EXPECT_TRUE(ecouteur->SansParametreSortant(false));
  EXPECT_FALSE(InfoServiceDe<IServiceEssai>()->SansParametreSortant(false));
}

// A result fits the register when it is at most 4 bytes of an ordinal, class, set or record kind
// with nothing managed inside. The 4-byte record shows the last condition: true as it is, false
// once ChampsGeres is set.
TEST(InfoServiceInvocable, ResultInRegisterByKind) {
  TInfoTypeService t;
  struct {
    TypeGenre genre;
    int32_t taille;
    bool geres;
    bool attendu;
  } cas[] = {
      {TypeGenre::Entier, 4, false, true},          {TypeGenre::Caractere, 1, false, true},
      {TypeGenre::CaractereLarge, 2, false, true},  {TypeGenre::Enumeration, 1, false, true},
      {TypeGenre::Classe, 4, false, true},          {TypeGenre::Flottant, 8, false, false},
      {TypeGenre::Int64, 8, false, false},          {TypeGenre::Ensemble, 4, false, true},
      {TypeGenre::Ensemble, 5, false, false},       {TypeGenre::Enregistrement, 4, false, true},
      {TypeGenre::Enregistrement, 4, true, false},  {TypeGenre::Enregistrement, 8, false, false},
      {TypeGenre::Chaine, 4, true, false},          {TypeGenre::Interface, 4, true, false},
      {TypeGenre::TableauDynamique, 4, true, false},
  };
  // One description serves all the cases, so each round must set all three fields or a value would
  // carry over from the case before.
  for (auto& c : cas) {
    t.Genre = c.genre;
    t.Taille = c.taille;
    t.ChampsGeres = c.geres;
    EXPECT_EQ(ResultatDansRegistre(t), c.attendu) << static_cast<int>(c.genre) << " " << c.taille;
  }
}

TEST(SerialisateurParametre, SetSizesFromTheBoundsOfTheirElements) {
  struct {
    int32_t min, max, taille;
  } cas[] = {{0, 20, 4}, {0, 7, 1}, {0, 15, 2}, {10, 20, 2}, {0, 31, 4}, {0, 255, 32}};
  for (auto& c : cas) {
    // Taille is left at its default, so the size can only come from Min and Max.
    TInfoTypeService t;
    t.Genre = TypeGenre::Ensemble;
    t.Min = c.min;
    t.Max = c.max;
    Intf<ISerialisateurParametre> s = CreerSerialisateurParametre(&t);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->TailleMemoire(), c.taille) << c.min << ".." << c.max;
  }
}

// Creation answers null for these kinds and does not throw, so a caller has to test the result
// before using it.
TEST(SerialisateurParametre, KindsWithoutSerialiser) {
  for (TypeGenre g : {TypeGenre::ChaineCourte, TypeGenre::Variant, TypeGenre::Methode, TypeGenre::Pointeur,
                      TypeGenre::ReferenceClasse, TypeGenre::Inconnu}) {
    TInfoTypeService t;
    t.Genre = g;
    EXPECT_FALSE(CreerSerialisateurParametre(&t)) << static_cast<int>(g);
  }
  // These are sizes in 32-bit memory: a WideString counts as its 4-byte pointer, not its text, and
  // an Extended as 10 bytes without padding.
  EXPECT_EQ(CreerSerialisateurParametre(&infotype::Guid)->TailleMemoire(), 16);
  EXPECT_EQ(CreerSerialisateurParametre(&infotype::Extended)->TailleMemoire(), 10);
  EXPECT_EQ(CreerSerialisateurParametre(&infotype::Int64)->TailleMemoire(), 8);
  EXPECT_EQ(CreerSerialisateurParametre(&infotype::WideString)->TailleMemoire(), 4);
}

}  // namespace essai_core_rpc_service_invocable
