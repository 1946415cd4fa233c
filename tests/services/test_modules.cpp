// The module service on a local root with real transactions, beside the real
// subject-link service; the family service is a recorder that journals its
// calls: creation (empty code, the unique label and code), deletion (refused
// for a module of a curriculum, the right asked first), duplication (the
// code kept, the links and families copied, the curricula unchanged, the
// answer's order), and the registration of the article numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "model/Cursus.h"
#include "model/GenreFamilles.h"
#include "model/MatieresPonderations.h"
#include "model/services/Famille_idl.h"
#include "placement/ResultatOperationTableau.h"
#include "services/ServiceMatiereCursus.h"
#include "services/ServiceModule.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/services/CursusEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_modules {

using essai_traitements::TAppel;
using GA = TypeGenreApport;
using NA = TypeNatureApport;
using VN = std::vector<uint32_t>;

// The real module service with its check of rights replaced: a right is refused when it is in the
// set that Refuses points to, and a null pointer grants them all.
class TServiceModuleEssai : public TServiceModule {
 public:
  using TServiceModule::TServiceModule;
  std::set<TypeDroitModule>* Refuses = nullptr;

 protected:
  bool PossedeDroit(TypeDroitModule d) override { return !Refuses || !Refuses->count(d); }
};

// The subject-link service with every right.
class TServiceMatiereCursusSansRefus : public TServiceMatiereCursus {
 public:
  using TServiceMatiereCursus::TServiceMatiereCursus;

 protected:
  // With every right granted here, a refusal of rights on a link cannot disturb the tests of the
  // module service.
  bool PossedeDroit(TypeDroitMatiereCursus) override { return true; }
};

// The message of what `appel` raises ("" when it raises nothing).
template <class F>
std::string Refus(F&& appel) {
  // Catches Exception and its derived types; anything else goes through and fails the test. An
  // exception with an empty message would look the same as no exception.
  try {
    appel();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

// Fixture where modules, links and curricula are real records, while the family service merely
// records its calls. Tests steer the rights through Refuses and read the family calls, in order,
// from Familles.
class Modules : public essai_services::RacineDesServices {
 protected:
  void SetUp() override {
    RacineDesServices::SetUp();
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    // The service receives the address of the fixture's set, so a test can change Refuses at any
    // time and the next call takes it into account.
    Service<TServiceModuleEssai>()->Refuses = &Refuses;
    Service<TServiceMatiereCursusSansRefus>();
    S = Liste.GetService<IServiceModule>();
    auto& familles = essai_traitements::InscrireEnregistreur<IServiceFamille>(Liste, Gardes);
    // Writes "Dupliquer", the source, the genre, then the copy. The arguments are fetched by
    // parameter name, so renaming one in the interface means changing it here.
    familles.Comportements["DupliquerPourLElementDuGenre"] = [this](const TAppel& a) {
      Familles.push_back("Dupliquer " + std::to_string(a.Valeur<uint32_t>("ANumeroElementADupliquer")) + " " +
                         std::to_string(static_cast<int>(a.Valeur<TypeGenreFamilles>("AGenreFamille"))) + " " +
                         std::to_string(a.Valeur<uint32_t>("ANumeroNouvelElement")));
    };
    // Writes "Enlever", the genre, then the module: the genre comes first here, unlike in the
    // duplication entry.
    familles.Comportements["EnleverSousFamillesAElementDuGenre"] = [this](const TAppel& a) {
      Familles.push_back("Enlever " + std::to_string(static_cast<int>(a.Valeur<TypeGenreFamilles>("AGenreFamille"))) +
                         " " + std::to_string(a.Valeur<uint32_t>("ANumeroArticle")));
    };
  }
  void TearDown() override {
    // The interface is released and the list detached from the root before the base tears down,
    // because both steps still need what the base set up.
    S = nullptr;
    TSetupBaseXi::ChangerListeProxies(*Racine, nullptr);
    RacineDesServices::TearDown();
  }

  uint32_t Cursus(const std::string& libelle) { return essai_services::NouveauCursus(*Racine, libelle); }
  void Contenir(uint32_t cursus, uint32_t module) { essai_services::ContenirModule(*Racine, cursus, module); }
  uint32_t Matiere(const std::string& code) { return essai_services::NouvelleMatiere(*Racine, code); }
  // Throws with the missing number instead of dereferencing a null pointer, so a wrong number
  // gives a readable failure.
  const TypeModule& ModuleLu(uint32_t n) {
    const TypeModule* m = Racine->XiModule()->Donnees(n);
    if (!m) throw Exception("pas de module " + std::to_string(n));
    return *m;
  }
  // Sorted so that front() is the link with the lowest number, whatever order the table answers
  // in.
  VN LiensDe(uint32_t module) {
    VN v = Racine->XiMatiereCursus()->GetMatieresCursusDeElement(module, GA::ApportModule);
    std::sort(v.begin(), v.end());
    return v;
  }

  std::set<TypeDroitModule> Refuses;
  std::vector<std::string> Familles;
  Intf<IServiceModule> S;
};

// The genre in the form the recorder writes it, used to build the expected journal entries.
const std::string kGenreModules = std::to_string(static_cast<int>(TypeGenreFamilles::GF_Modules));

TEST_F(Modules, CreerDonneUnCodeVideEtRefuseLeMemeLibelle) {
  // doublon starts at 7 so that the 0 expected after the refusal proves the service reset it.
  uint32_t algebre = 0, doublon = 7;
  S->Creer("Algèbre", algebre);
  ASSERT_NE(algebre, 0u);
  EXPECT_EQ(ModuleLu(algebre).Libelle, "Algèbre");
  EXPECT_EQ(ModuleLu(algebre).Code, "");
  // Creer leaves the code empty, so a second "Algèbre" repeats the pair of label and code already
  // stored.
  EXPECT_NE(Refus([&] { S->Creer("Algèbre", doublon); }), "");
  EXPECT_EQ(doublon, 0u);
  EXPECT_EQ(Racine->XiModule()->GetNbArticles(), 1u);
  // Another code makes another pair.
  S->CreerAvecCode("Algèbre", "ALG", doublon);
  EXPECT_EQ(ModuleLu(doublon).Code, "ALG");
  Refuses = {TypeDroitModule::Creer};
  // The pair "Analyse" and "AN" is free, so the refusal can come only from the right. It also
  // shows that TypeDroitModule::Creer governs CreerAvecCode.
  EXPECT_EQ(Refus([&] { S->CreerAvecCode("Analyse", "AN", doublon); }), "Droits insuffisants");
}

TEST_F(Modules, UnModuleDUnCursusNeSeSupprimePas) {
  uint32_t module = 0;
  S->Creer("Tronc commun", module);
  Contenir(Cursus("Licence"), module);
  // The right is asked first.
  Refuses = {TypeDroitModule::Supprimer};
  // The module is in a curriculum, so both reasons for refusal apply at once; the message received
  // tells which one is tested first.
  EXPECT_EQ(Refus([&] { S->Supprimer(module); }), "Droits insuffisants");
  Refuses.clear();
  EXPECT_EQ(Refus([&] { S->Supprimer(module); }), "Suppression impossible");
  EXPECT_TRUE(Racine->XiModule()->ArticleExiste(module));
  // The refusal comes before any family is removed: an entry here would mean a module kept but
  // stripped of its families.
  EXPECT_TRUE(Familles.empty());
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Modules, SuppressionAvecSesLiensEtSesFamilles) {
  uint32_t module = 0;
  S->Creer("Options", module);
  uint32_t lien = 0;
  // The link is created through the real service, so the deletion below has an actual record to
  // remove.
  Liste.GetService<IServiceMatiereCursus>()->CreerPourLElementDuGenre(Matiere("FOOT"), GA::ApportModule, module,
                                                                      NA::NA_Obligatoire, 0, lien);
  S->Supprimer(module);
  EXPECT_FALSE(Racine->XiModule()->ArticleExiste(module));
  EXPECT_FALSE(Racine->XiMatiereCursus()->ArticleExiste(lien));
  // Compares the whole journal: exactly one removal, for this module and this genre.
  EXPECT_EQ(Familles, std::vector<std::string>{"Enlever " + kGenreModules + " " + std::to_string(module)});
  // The type of the exception matters here, not just its message, hence EXPECT_THROW instead of
  // Refus.
  EXPECT_THROW(S->Supprimer(module), EExceptionArticleInexistant);
}

TEST_F(Modules, DupliquerGardeLeCodeCopieLiensEtFamillesSansToucherAuxCursus) {
  uint32_t module = 0;
  S->CreerAvecCode("Langues", "LV", module);
  const uint32_t cursus = Cursus("Licence");
  Contenir(cursus, module);
  Intf<IServiceMatiereCursus> liens = Liste.GetService<IServiceMatiereCursus>();
  // Two subjects and one module give two links, the number expected on the copy.
  const uint32_t matieres[] = {Matiere("ANG"), Matiere("ALL")}, elements[] = {module};
  liens->AjouterMatieresPourElementsDuGenre(matieres, GA::ApportModule, elements, NA::NA_AuChoix, "Langue vivante",
                                            OOT_AnnulerSiErreur);
  // The first candidate name is taken with that code: the second is used.
  uint32_t pris = 0;
  // The code must be "LV" as well: uniqueness bears on the pair, so the same label with another
  // code would leave the first candidate free.
  S->CreerAvecCode("Langues - Copie", "LV", pris);

  uint32_t copie = 0;
  S->Dupliquer(module, copie);
  ASSERT_NE(copie, 0u);
  EXPECT_EQ(ModuleLu(copie).Code, "LV");
  EXPECT_EQ(ModuleLu(copie).Libelle, "Langues - Copie  (2)");  // the generator's own form
  // Fatal on purpose: the next lines call front() on this list, which must not be empty.
  ASSERT_EQ(LiensDe(copie).size(), 2u);
  const uint32_t libelleCopie = Racine->XiMatiereCursus()->Donnees(LiensDe(copie).front())->NumeroLibelle;
  const uint32_t libelleSource = Racine->XiMatiereCursus()->Donnees(LiensDe(module).front())->NumeroLibelle;
  // The copy has its own label record with the same text. If both modules shared one record,
  // changing the label of one would change it for the other.
  EXPECT_NE(libelleCopie, libelleSource);
  EXPECT_EQ(Racine->XiLibelleMatiereCursus()->Donnees(libelleCopie)->Libelle, "Langue vivante");
  EXPECT_EQ(Familles, std::vector<std::string>{"Dupliquer " + std::to_string(module) + " " + kGenreModules + " " +
                                               std::to_string(copie)});
  // The curriculum still holds the source alone, and the copy belongs to none.
  EXPECT_EQ(Racine->XiRelationCursusModule()->GetModulesDuCursus(cursus), VN{module});
  EXPECT_TRUE(Racine->XiRelationCursusModule()->GetCursusDuModule(copie).empty());
  EXPECT_FALSE(TransactionOuverte());
}

TEST_F(Modules, DupliquerTableauRepondLesCopiesEnOrdreCroissant) {
  uint32_t a = 0, b = 0;
  S->Creer("A", a);
  S->Creer("B", b);
  // The sources are out of order, with a number that matches no module between them, to test both
  // the order of the answer and the continuation after a failure.
  const uint32_t sources[] = {b, 999, a};
  // The array starts with a value in it: a final size of 2 shows that the service replaces the
  // content instead of adding to it.
  TCardinalDynArray copies{42};
  Intf<IResultat> r = S->DupliquerTableau(sources, copies, OOT_ContinuerSiErreur);
  Intf<IResultatOperationTableau> t;
  ASSERT_TRUE(r && Supports(r, t) && t);
  // The one failure is 999; OOT_ContinuerSiErreur lets a be copied after it.
  EXPECT_EQ(t->GetNbEchecs(), 1);
  ASSERT_EQ(copies.size(), 2u);
  // The numbers come back in ascending order even though b was given before a.
  EXPECT_LT(copies[0], copies[1]);
  std::set<std::string> noms;
  for (uint32_t n : copies) noms.insert(ModuleLu(n).Libelle);
  // Compared as a set, so the test does not fix which of the two copies receives the lower number.
  EXPECT_EQ(noms, (std::set<std::string>{"A - Copie", "B - Copie"}));
}

TEST_F(Modules, NumerosDeclares) {
  TXiModule* modules = Racine->XiModule();
  TXiCopieUtilisateur* copies = Racine->XiCopieUtilisateur();
  // Each row gives a method, the path of a parameter, the table its number belongs to and the
  // parameter's position counted from 0: CreerAvecCode takes the label, the code, then the number,
  // hence 2. The suffix .Elements stands for the items of an array parameter. Moving or renaming a
  // parameter requires changing its row.
  const essai_services::TypeNumeroSurTable attendus[] = {
      {"Creer", "ANumeroCree", modules, 1},
      {"CreerAvecCode", "ANumeroCree", modules, 2},
      {"Dupliquer", "ANumeroModuleADupliquer", modules, 0},
      {"Dupliquer", "ANumeroCree", modules, 1},
      {"DupliquerTableau", "ATableauModules.Elements", modules, 0},
      {"DupliquerTableau", "AModulesCrees.Elements", modules, 1},
      {"ModifierLibelle", "ANumeroModule", modules, 0},
      {"ModifierCode", "ANumeroModule", modules, 0},
      {"ModifierProprio", "ANumeroModule", modules, 0},
      {"ModifierProprio", "ANumeroCopieUtilisateur", copies, 1},
      {"ModifierProprioTableau", "ATableauModules.Elements", modules, 0},
      {"ModifierProprioTableau", "ANumeroCopieUtilisateur", copies, 1},
      {"Supprimer", "ANumeroModule", modules, 0},
      {"SupprimerTableau", "ATableauModules.Elements", modules, 0},
  };
  essai_services::VerifierNumerosSurTables(Liste, IServiceModule::IID, attendus);
}

}  // namespace kc::essai_modules
