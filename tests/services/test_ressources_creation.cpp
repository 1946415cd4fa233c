// The creation of resources: the calls to the other services in their
// order, the refusals that leave nothing behind, duplication and the
// automatic TD and options.
#include <algorithm>

#include "model/Familles.h"
#include "model/HistoriqueNotes.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/RequetesMatieres.h"
#include "tests/services/RessourcesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_ressources_creation {

using namespace kc;
using essai_services::Ressources;
using essai_traitements::TAppel;
using G = TypeGenreRessource;

namespace {

// Returns its argument unchanged. The call's parentheses keep the commas of a braced list away
// from the EXPECT_EQ macro, which would otherwise read `{td1, td2}` as two arguments.
std::vector<uint32_t> Tds(const std::vector<uint32_t>& v) { return v; }

}  // namespace

// Creates one professor and two rooms and compares the calls each creation makes. The default
// zones are set first because the creation reads them: a professor created before those two lines
// would not get them.
TEST_F(Ressources, NouveauProfesseurEtNouvelleSalle) {
  Racine->ParametresIndispoParDefaut()->SetIndispoParDefautProfesseur(TTableauIntegerPartage({3}));
  Racine->ParametresIndispoParDefaut()->SetVoeuParDefautProfesseur(TTableauIntegerPartage({5}));
  const uint32_t p = Creer(G::Professeur, "Martin Dupont");
  ASSERT_NE(p, 0u);
  // The whole vector is compared, so an extra call, a missing one or a different order fails the
  // test: the account comes first, the quotas second.
  EXPECT_EQ(Journal, (std::vector<std::string>{"Authentifiant.Creer", "Professeur.AjouterQuotites"}));
  EXPECT_EQ(R(p).QuotiteService, 18);
  EXPECT_EQ(R(p).Couleur, 0x123456);
  // Its login is proposed from the name (blanks out), its password drawn.
  const uint32_t a = Racine->XiAuthentifiant()->GetAuthentifiantNet(p, TypeGenreConnexion::GConnex_Professeur);
  ASSERT_NE(a, 0u);
  EXPECT_EQ(Racine->XiAuthentifiant()->Donnees(a)->Login.GetValeurEnClair(), "MartinDupont");
  // A drawn password cannot be compared with a fixed text, so only its length is checked.
  EXPECT_EQ(Racine->XiAuthentifiant()->Donnees(a)->MotDePasse.GetValeurEnClair().size(), 8u);
  // A self relation, and the default zones: one unavailability, one wish.
  EXPECT_NE(Racine->XiRelationRessources()->ChercherRelationEntre(p, p), 0u);
  // One record comes from the list {3} of unavailabilities and one from the list {5} of wishes,
  // hence 2.
  EXPECT_EQ(Racine->XiDisponibiliteRessource()->FIndexRessource->ListeNumerosDe(
                &TypeDisponibiliteRessource::NumeroRessource, p).size(), 2u);

  // The journal accumulates over the whole test. Without this the professor's two calls would
  // still stand in front of the room's.
  Journal.clear();
  const uint32_t s = Creer(G::Salle, "Amphi A");
  EXPECT_EQ(Journal, (std::vector<std::string>{"Authentifiant.Creer"}));
  EXPECT_EQ(R(s).EffectifSaisi, 25);
  EXPECT_NE(Racine->XiAuthentifiant()->GetAuthentifiantNet(s, TypeGenreConnexion::GConnex_Salle), 0u);
  // A room gets no default zones, a second one of the same name another login.
  const uint32_t s2 = Creer(G::Salle, "Amphi A", 0, "AMB");
  const uint32_t a2 = Racine->XiAuthentifiant()->GetAuthentifiantNet(s2, TypeGenreConnexion::GConnex_Salle);
  // The code "AMB" lets the second room pass the duplicate check in spite of its equal name. Its
  // proposed login would be "AmphiA" like the first one's, so it takes the suffix 2.
  EXPECT_EQ(Racine->XiAuthentifiant()->Donnees(a2)->Login.GetValeurEnClair(), "AmphiA2");
}

TEST_F(Ressources, ApportAnnuelIgnoreEnCentreDApprentissage) {
  // The switch is set before the creation, which is when the service quota is filled. The same
  // creation gives 18 without it; the test only demands another value and does not fix which.
  Racine->ParametresConfiguration()->SetCFAActive(true);
  const uint32_t p = Creer(G::Professeur, "Durand");
  EXPECT_NE(R(p).QuotiteService, 18);
}

TEST_F(Ressources, NouvelleClasseEtSesParties) {
  Racine->ParametresIndispoParDefaut()->SetIndispoParDefautClasse(TTableauIntegerPartage({7}));
  // Filled by Classe with the number of the default partition that the creation of the class
  // makes.
  uint32_t defaut = 0;
  const uint32_t c = Classe("L1", defaut);
  // Only a default unavailability was set for classes, no wish, so one record is expected here
  // where the professor had two.
  EXPECT_EQ(Racine->XiDisponibiliteRessource()->FIndexRessource->ListeNumerosDe(
                &TypeDisponibiliteRessource::NumeroRessource, c).size(), 1u);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Partition.Creer"}));
  EXPECT_EQ(Racine->XiPartition()->Donnees(defaut)->Nom, "");
  EXPECT_EQ(R(c).EffectifSaisi, 25);
  EXPECT_NE(Racine->XiRelationRessources()->ChercherRelationEntre(c, c), 0u);
  // The class's zones, sub-families and curricula go to each new part.
  Intf<IResultat> ignore;
  // A second zone beside the default one. Both must reach the TD created below, where the count of
  // 2 would be 1 if only the defaults were applied again.
  Impl->AjouterDisponibiliteRessource(c, 2, 4, TypeGenreDisponibilite::GRDisponibilite, DomainePlein, ignore);
  TypeFamille f;
  Racine->XiFamille()->InitialiserArticle(f);
  f.Nom = "Filières";
  f.Genres = TypeGenresFamilles{TypeGenreFamilles::GF_Classes};
  // The numbers returned by these creations feed the next records, so the order is fixed: family,
  // then sub-family, then the relation that ties the class to both.
  const uint32_t famille = Racine->XiFamille()->Creer(f);
  TypeSousFamille sf;
  Racine->XiSousFamille()->InitialiserArticle(sf);
  sf.NumeroFamille = famille;
  sf.Nom = "Sciences";
  const uint32_t sousFamille = Racine->XiSousFamille()->Creer(sf);
  TypeRelationFamille rf;
  Racine->XiRelationFamille()->InitialiserArticle(rf);
  rf.NumeroFamille = famille;
  rf.NumeroSousFamille = sousFamille;
  rf.GenreFamille = TypeGenreFamilles::GF_Classes;
  rf.NumeroElement = c;
  Racine->XiRelationFamille()->Creer(rf);
  uint32_t ssf = 0;
  // Assigning to Comportements replaces what the simulated service does, including its journal
  // entry. The replacement therefore pushes the entry itself, or the comparison of the journal
  // below would miss the call.
  Famille->Comportements["AjouterSousFamilleAElement"] = [&](const TAppel& a) {
    Journal.push_back("Famille.AjouterSousFamilleAElement");
    ssf = a.Valeur<uint32_t>("ANumeroSousFamille");
  };
  std::vector<uint32_t> cursus;
  Cursus->Comportements["AffecterLesCursusDeLaRessource"] = [&](const TAppel& a) {
    Journal.push_back("RessourceCursus.AffecterLesCursusDeLaRessource");
    cursus = {a.Valeur<uint32_t>("ANumeroRessourceInit"), a.Valeur<uint32_t>("ANumeroRessourceDest")};
  };
  const uint32_t groupes = CreerPartition(c, "Groupes");
  const uint32_t langues = CreerPartition(c, "Langues");
  // The class creation left "Partition.Creer" in the journal; only the calls of the TD's own
  // creation are to be compared.
  Journal.clear();
  const uint32_t td1 = Creer(G::TD, "G1", groupes, "", true);
  ASSERT_NE(td1, 0u);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Famille.AjouterSousFamilleAElement",
                                               "RessourceCursus.AffecterLesCursusDeLaRessource"}));
  EXPECT_EQ(ssf, sousFamille);
  // The copy goes from the class to the TD. The TD's number is already known at that call, so its
  // record is created before the curricula are copied.
  EXPECT_EQ(cursus, (std::vector<uint32_t>{c, td1}));
  EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNumeroPartition(td1), groupes);
  EXPECT_EQ(R(td1).NumeroCalendrier, R(c).NumeroCalendrier);
  EXPECT_NE(Racine->XiRelationRessources()->ChercherRelationEntre(c, td1), 0u);
  // The class's two zones, and no default zones of its own.
  EXPECT_EQ(Racine->XiDisponibiliteRessource()->FIndexRessource->ListeNumerosDe(
                &TypeDisponibiliteRessource::NumeroRessource, td1).size(), 2u);
  EXPECT_TRUE(Impl->Liens.empty());  // no TD in another partition yet
  // A second TD of the same partition is not linked with it; a TD of
  // another partition is linked with every TD of the others.
  const uint32_t td2 = Creer(G::TD, "G2", groupes, "", true);
  EXPECT_TRUE(Impl->Liens.empty());
  const uint32_t anglais = Creer(G::TD, "Anglais", langues, "", true);
  ASSERT_EQ(Impl->Liens.size(), 1u);
  // One call carries all the TDs of the other partition, here td1 and td2 of "Groupes", rather
  // than one call for each pair.
  EXPECT_EQ(Impl->Liens[0].Autres, Tds({td1, td2}));
  EXPECT_EQ(Impl->Liens[0].Ressource, anglais);
  EXPECT_EQ(Impl->Liens[0].Option, OOT_AnnulerSiErreur);
  // Without the flag, or for an option, nothing is linked.
  Creer(G::TD, "Espagnol", langues, "", false);
  Creer(G::Option, "Latin", langues, "", true);
  EXPECT_EQ(Impl->Liens.size(), 1u);
}

// A TD is a duplicate when name, code and partition all agree. "TD1" with code "T" is refused
// twice in A, accepted in B, and accepted in A again once the code is "T2".
TEST_F(Ressources, UniciteParPartition) {
  uint32_t defaut = 0;
  const uint32_t c = Classe("L2", defaut);
  const uint32_t a = CreerPartition(c, "A"), b = CreerPartition(c, "B");
  ASSERT_NE(Creer(G::TD, "TD1", a, "T"), 0u);
  EXPECT_EQ(Refus([&] { Creer(G::TD, "TD1", a, "T"); }), "Cet article existe déjà");
  EXPECT_NE(Creer(G::TD, "TD1", b, "T"), 0u);
  EXPECT_NE(Creer(G::TD, "TD1", a, "T2"), 0u);  // another code
}

// Every refusal, and every failure of a called service, leaves nothing.
TEST_F(Ressources, UnRefusNeLaisseRien) {
  uint32_t defaut = 0;
  const uint32_t c = Classe("L3", defaut);
  const uint32_t p = CreerPartition(c, "P");
  Creer(G::TD, "Existant", p);
  // Each row plants one cause of failure with Preparer, then gives the arguments of the creation
  // and a fragment of the expected message. A partition of 0 for a TD or an option is reported
  // with the same message as a duplicate.
  struct {
    const char* Cas;
    std::function<void()> Preparer;
    G Genre;
    std::string Nom;
    uint32_t Partition;
    std::string Message;
  } cas[] = {
      {"nom vide", [] {}, G::Classe, "", 0, "Cet article existe déjà"},
      {"TD sans partition", [] {}, G::TD, "X", 0, "Cet article existe déjà"},
      {"option sans partition", [] {}, G::Option, "X", 0, "Cet article existe déjà"},
      {"doublon", [] {}, G::TD, "Existant", p, "Cet article existe déjà"},
      {"partition absente", [] {}, G::TD, "X", p + 100, "Article inexistant"},
      {"droit", [&] { Refuses = {TypeDroitRessource::CreerSalle}; }, G::Salle, "S", 0, "Droits insuffisants"},
      {"droit TD", [&] { Refuses = {TypeDroitRessource::CreerTD}; }, G::Option, "O", p, "Droits insuffisants"},
      {"authentification", [&] { Auth->Comportements["Creer"] = [](const TAppel&) { throw Exception("refus"); }; },
       G::Professeur, "P", 0, "refus"},
      {"quotités", [&] {
         // The quotas are asked for after the account, so this failure comes when part of the work
         // is done and has to be undone.
         Professeur->Comportements["AjouterQuotites"] = [](const TAppel&) { throw Exception("quotités"); };
       }, G::Professeur, "P", 0, "quotités"},
      {"partition par défaut", [&] {
         // Fails while the class is being given its default partition.
         Partition->Comportements["Creer"] = [](const TAppel&) { throw Exception("partition"); };
       }, G::Classe, "L4", 0, "partition"},
      {"cursus", [&] {
         // The copy of the curricula receives the new TD's number, so the TD's record exists when
         // this throws and must disappear with the rollback.
         Cursus->Comportements["AffecterLesCursusDeLaRessource"] = [](const TAppel&) { throw Exception("cursus"); };
       }, G::TD, "Y", p, "cursus"},
  };
  // Kept to be put back before each row. Otherwise the "authentification" row would leave its
  // exception in place and the "quotités" row would end with "refus". The other replaced
  // behaviours stay, which the order of the rows allows: no professor is created after "quotités"
  // and no class after "partition par défaut".
  const auto creerAuthentifiant = Auth->Comportements["Creer"];
  for (auto& k : cas) {
    SCOPED_TRACE(k.Cas);
    Auth->Comportements["Creer"] = creerAuthentifiant;
    k.Preparer();
    // Taken after Preparer and just before the call, so the comparison sees only what the refused
    // creation did.
    const auto avant = Empreinte();
    std::string message = "(rien)";
    // Any value but 0 serves: the check below then proves that the service resets the output
    // number even when it raises.
    uint32_t n = 7;
    try {
      S->CreerRessource(k.Genre, "", k.Nom, "", 0, k.Partition, true, 0, 0, false, n);
    } catch (const Exception& e) {
      message = e.Message();
    }
    // A fragment is enough, as the message may carry more text. If nothing was raised, message is
    // still "(rien)" and the search fails.
    EXPECT_NE(message.find(k.Message), std::string::npos) << message;
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(Empreinte(), avant);
    EXPECT_FALSE(TransactionOuverte());
    Refuses.clear();
  }
  // Groups need no right at all.
  Refuses = {TypeDroitRessource::CreerProf, TypeDroitRessource::CreerDiplome, TypeDroitRessource::CreerTD,
             TypeDroitRessource::CreerSalle};
  EXPECT_NE(Creer(G::Groupe, "Chorale"), 0u);
}

// A class created with the kind, name and code of a historical record takes that record's grading
// modules back, and the record is then deleted.
TEST_F(Ressources, ClasseRecreeeReprendSonHistorique) {
  TypeRessourceHistorique h;
  Racine->XiRessourceHistorique()->InitialiserArticle(h);
  h.Genre = G::Classe;
  h.Nom = "M1";
  h.Code = "CM1";
  const uint32_t historique = Racine->XiRessourceHistorique()->Creer(h);
  // Only the name changes, so this second record has the same kind and code as the first. It shows
  // that the code alone is not enough for a match.
  h.Nom = "M2";
  Racine->XiRessourceHistorique()->Creer(h);  // another identity: untouched
  TypeModuleNotationHistorique m;
  Racine->XiModuleNotationHistorique()->InitialiserArticle(m);
  // The module hangs on the historical record, with the historical kind of table. Both the number
  // and the kind have to change when it moves to the live class.
  m.NumeroRessource = historique;
  m.GenreRessourceHistorique = TypeGenreTableHistorique::TH_PromoHistorique;
  m.Libelle = "UE1";
  const uint32_t module = Racine->XiModuleNotationHistorique()->Creer(m);
  std::vector<uint32_t> deplacement, supprimes;
  // Starts at a value other than the expected one, so the check fails if the callback never runs.
  TypeGenreTableHistorique genre = TypeGenreTableHistorique::TH_Eleve;
  Modules->Comportements["ModifierRessource"] = [&](const TAppel& a) {
    Journal.push_back("ModuleNotationHistorique.ModifierRessource");
    deplacement = {a.Valeur<uint32_t>("ANumeroModuleNotationHistorique"), a.Valeur<uint32_t>("ANumeroRessource")};
    genre = a.Valeur<TypeGenreTableHistorique>("AGenreRessourceHistorique");
  };
  Historiques->Comportements["Supprimer"] = [&](const TAppel& a) {
    Journal.push_back("RessourceHistorique.Supprimer");
    // Appends instead of overwriting, so the deletion of a second record, such as the one for
    // "M2", would show in the comparison.
    supprimes.push_back(a.Valeur<uint32_t>("ANumeroRessourceHistorique"));
  };
  uint32_t c = 0;
  S->CreerRessource(G::Classe, "CM1", "M1", "", 0, 0, false, 0, 0, false, c);
  ASSERT_NE(c, 0u);
  // The modules are moved before the record is deleted; in the other order they would refer to a
  // record that is gone.
  EXPECT_EQ(Journal, (std::vector<std::string>{"Partition.Creer", "ModuleNotationHistorique.ModifierRessource",
                                               "RessourceHistorique.Supprimer"}));
  EXPECT_EQ(deplacement, (std::vector<uint32_t>{module, c}));
  EXPECT_EQ(genre, TypeGenreTableHistorique::TH_Promo);
  EXPECT_EQ(supprimes, (std::vector<uint32_t>{historique}));
}

TEST_F(Ressources, Duplication) {
  const uint32_t prof = Creer(G::Professeur, "Prof"), salle = Creer(G::Salle, "Salle");
  // Professors and rooms cannot be duplicated. The output number starts at 9 to show that the
  // refusal resets it to 0.
  for (uint32_t n : {prof, salle}) {
    const auto avant = Empreinte();
    uint32_t copie = 9;
    EXPECT_EQ(Refus([&] { S->Dupliquer(n, 0, copie); }), "Contexte d'appel incorrect");
    EXPECT_EQ(copie, 0u);
    EXPECT_EQ(Empreinte(), avant);
  }
  // A class takes the generator's first candidate; the copy gets the
  // source's limits, label and colour, its partitions through the partition
  // service, and its subjects again.
  uint32_t defaut = 0;
  const uint32_t c = Classe("Licence", defaut);
  TypeRessource r = R(c);
  // These values differ from what a new class receives, for instance 31 against a headcount of 25,
  // so finding them on the copy proves that they were copied and not initialised.
  r.MaxHeuresJour = 4;
  r.LibelleLong = "Licence première année";
  r.EffectifSaisi = 31;
  Racine->XiRessource()->Modifier(c, r);
  TypeRelationRessourceMatiere rm;
  Racine->XiRelationRessourceMatiere()->InitialiserArticle(rm);
  rm.GenreRessource = G::Classe;
  rm.NumeroRessource = c;
  rm.NumeroMatiere = essai_placement::CreerReferencesCours(*Racine).Matiere;
  Racine->XiRelationRessourceMatiere()->Creer(rm);
  Journal.clear();
  uint32_t copie = 0;
  S->Dupliquer(c, 0, copie);
  ASSERT_NE(copie, 0u);
  EXPECT_EQ(R(copie).Nom, "Licence - Copie");
  EXPECT_EQ(R(copie).MaxHeuresJour, 4);
  EXPECT_EQ(R(copie).EffectifSaisi, 31);
  EXPECT_EQ(R(copie).LibelleLong, "Licence première année");
  // The copy is first created as a class, which makes its default partition. The curricula follow,
  // and the source's partitions come last, when the copy exists to receive them.
  EXPECT_EQ(Journal, (std::vector<std::string>{"Partition.Creer", "RessourceCursus.AffecterLesCursusDeLaRessource",
                                               "Partition.DupliquerDeLaPromotion"}));
  ASSERT_EQ(Impl->Matieres.size(), 1u);
  EXPECT_EQ(Impl->Matieres[0].Ressource, copie);
  EXPECT_EQ(Impl->Matieres[0].Matiere, rm.NumeroMatiere);
  // Twice: the next candidate.
  S->Dupliquer(c, 0, copie);
  // The two blanks before "(2)" belong to the expected name.
  EXPECT_EQ(R(copie).Nom, "Licence - Copie  (2)");
  // A TD keeps its name in another partition, not in its own.
  const uint32_t a = CreerPartition(c, "A"), b = CreerPartition(c, "B");
  // Names of TDs are compared within one partition. "TP1" is therefore free in B and kept, while
  // in A the source itself holds it and the copy needs the next candidate.
  const uint32_t td = Creer(G::TD, "TP1", a);
  S->Dupliquer(td, b, copie);
  EXPECT_EQ(R(copie).Nom, "TP1");
  EXPECT_EQ(Racine->XiRelationRessourcePartition()->GetNumeroPartition(copie), b);
  S->Dupliquer(td, a, copie);
  EXPECT_EQ(R(copie).Nom, "TP1 - Copie");
  // A group's components join the copy through the group service.
  const uint32_t groupe = Creer(G::Groupe, "Chorale");
  // The class becomes a component of the group through this link, which gives the duplication
  // something to pass on.
  Impl->LierRessources(groupe, c);
  std::vector<uint32_t> composantes;
  Groupe->Comportements["AjouterComposante"] = [&](const TAppel& a2) {
    composantes = {a2.Valeur<uint32_t>("ANumeroRessource"), a2.Valeur<uint32_t>("ANumeroGroupe")};
  };
  S->Dupliquer(groupe, 0, copie);
  EXPECT_EQ(composantes, (std::vector<uint32_t>{c, copie}));
}

TEST_F(Ressources, DuplicationSansNomPossible) {
  uint32_t defaut = 0;
  // The source class is created before the partition service is made to throw, because creating a
  // class calls that service.
  const uint32_t c = Classe("Sature", defaut);
  // Every candidate refused: the first creation fails in the partition
  // service, so nothing is left.
  Partition->Comportements["Creer"] = [](const TAppel&) { throw Exception("refus"); };
  const auto avant = Empreinte();
  uint32_t copie = 5;
  // The caller gets the duplicate message once the candidates are used up, not the "refus" raised
  // by the partition service.
  EXPECT_EQ(Refus([&] { S->Dupliquer(c, 0, copie); }), "Cet article existe déjà");
  EXPECT_EQ(copie, 0u);
  EXPECT_EQ(Empreinte(), avant);
  EXPECT_FALSE(TransactionOuverte());
}

namespace {

// Gives the names in the order of the numbers. The reader is passed in because a free function has
// no direct access to the fixture's R; the test hands over a lambda that captures the fixture.
std::vector<std::string> Noms(Ressources& f, const TCardinalDynArray& numeros,
                              const std::function<const TypeRessource&(uint32_t)>& r) {
  std::vector<std::string> noms;
  for (uint32_t n : numeros) noms.push_back(r(n).Nom);
  (void)f;
  return noms;
}

}  // namespace

// Follows the naming of series. "##" becomes a two-digit number; the third argument puts the
// class's name in front, the fourth the partition's name, the ninth chooses TDs or options, and
// the tenth limits the length of the partition's name.
TEST_F(Ressources, CreationAutomatiqueDesTD) {
  uint32_t defaut = 0;
  const uint32_t c = Classe("L1", defaut);
  const uint32_t p = CreerPartition(c, "Groupes"), q = CreerPartition(c, "Autres");
  const auto r = [this](uint32_t n) -> const TypeRessource& { return R(n); };
  TCardinalDynArray crees;
  const uint32_t une[1] = {p};
  Intf<IResultat> res =
      S->CreationAutomatiqueTDOptions(0, false, true, false, "", "TD##", 3, une, true, 10, OOT_ContinuerSiErreur, crees);
  // With nothing failed, OOT_ContinuerSiErreur gives back no result object.
  EXPECT_EQ(res, nullptr);
  EXPECT_EQ(Noms(*this, crees, r), (std::vector<std::string>{"L1 TD01", "L1 TD02", "L1 TD03"}));
  // "L1 TD02" already there: skipped.
  const uint32_t autre[1] = {q};
  // Only this partition counts: "L1 TD01" and "L1 TD03" also exist in "Groupes" and are still
  // created here. The taken number is passed over, and three TDs are made all the same, ending at
  // 04.
  Creer(G::TD, "L1 TD02", q);
  S->CreationAutomatiqueTDOptions(0, false, true, false, "", "TD##", 3, autre, true, 10, OOT_ContinuerSiErreur, crees);
  EXPECT_EQ(Noms(*this, crees, r), (std::vector<std::string>{"L1 TD01", "L1 TD03", "L1 TD04"}));
  // No "##": the number in front.
  const uint32_t p2 = CreerPartition(c, "G");
  const uint32_t trois[1] = {p2};
  S->CreationAutomatiqueTDOptions(0, false, false, false, "", "G", 3, trois, false, 10, OOT_ContinuerSiErreur, crees);
  EXPECT_EQ(Noms(*this, crees, r), (std::vector<std::string>{"01G", "02G", "03G"}));
  // The numbers come back in ascending order.
  EXPECT_TRUE(std::is_sorted(crees.begin(), crees.end()));
  EXPECT_EQ(R(crees[0]).Genre, G::Option);
  // The partition's name goes into TD names only.
  const uint32_t p3 = CreerPartition(c, "Langues");
  const uint32_t quatre[1] = {p3};
  S->CreationAutomatiqueTDOptions(0, false, false, true, "", "O##", 1, quatre, false, 10, OOT_ContinuerSiErreur, crees);
  // at() throws on an empty list, so a series that created nothing fails the test cleanly instead
  // of reading out of bounds.
  EXPECT_EQ(R(crees.at(0)).Nom, "O01");
  S->CreationAutomatiqueTDOptions(0, false, true, true, "", "T##", 1, quatre, true, 3, OOT_ContinuerSiErreur, crees);
  // The limit of 3 cuts "Langues" to "Lan"; the parts are the class "L1", the partition "Lan" and
  // the numbered model "T01", separated by blanks.
  EXPECT_EQ(R(crees.at(0)).Nom, "L1 Lan T01");
}

// The second argument puts the class's code in front of the TD's. The class's code is cut to 16
// characters less the length of the model, then a blank and the model follow, so these three codes
// have 17 characters.
TEST_F(Ressources, CodesDesTDAutomatiques) {
  uint32_t defaut = 0;
  const uint32_t c = Classe("Master", defaut);  // code "CMaster"
  TypeRessource r = R(c);
  r.Code = "ABCDEFGHIJKLMNOP";  // 16 characters
  Racine->XiRessource()->Modifier(c, r);
  struct {
    std::string Modele;
    std::string Code;
  } cas[] = {
      {"T##", "ABCDEFGHIJKLM T01"},  // cut to 16 - 3 characters: 17 in all
      {"X", "ABCDEFGHIJKLMNO X"},
      {"ABCDEFGHIJKLMNOP", " ABCDEFGHIJKLMNOP"},  // the class's code dropped
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Modele);
    // A partition for each row keeps the TDs of the earlier rows out of the duplicate check.
    const uint32_t p = CreerPartition(c, "P" + k.Modele);
    const uint32_t une[1] = {p};
    TCardinalDynArray crees;
    S->CreationAutomatiqueTDOptions(0, true, false, false, k.Modele, "N##", 1, une, true, 10, OOT_ContinuerSiErreur,
                                    crees);
    ASSERT_EQ(crees.size(), 1u);
    // For "X", 16 - 1 leaves 15 characters, up to "O". For the model of 16 characters nothing is
    // left of the class's code, but the blank remains in front.
    EXPECT_EQ(R(crees[0]).Code, k.Code);
  }
  // A short code is kept whole with its blank.
  r.Code = "M1";
  Racine->XiRessource()->Modifier(c, r);
  const uint32_t p = CreerPartition(c, "Court");
  const uint32_t une[1] = {p};
  TCardinalDynArray crees;
  S->CreationAutomatiqueTDOptions(0, true, false, false, "G##", "N##", 2, une, true, 10, OOT_ContinuerSiErreur, crees);
  ASSERT_EQ(crees.size(), 2u);
  // "M1", a blank and "G02" make 6 characters, well within the limit, so nothing is cut.
  EXPECT_EQ(R(crees[1]).Code, "M1 G02");
}

TEST_F(Ressources, CreationAutomatiqueEchecParElement) {
  uint32_t defaut = 0;
  const uint32_t c = Classe("L9", defaut);
  const uint32_t p = CreerPartition(c, "P"), q = CreerPartition(c, "Q");
  const uint32_t deux[2] = {p, q};
  // The curricula fail for the second creation of each partition.
  int appels = 0;
  // Throws on even calls. With two creations in each of two partitions, calls 1 and 2 belong to P
  // and 3 and 4 to Q, so the second creation fails in both.
  Cursus->Comportements["AffecterLesCursusDeLaRessource"] = [&](const TAppel&) {
    if (++appels % 2 == 0) throw Exception("cursus");
  };
  for (TypeOptionOperationTableau option : {OOT_ContinuerSiErreur, OOT_ContinuerSiErreurRetourSucces}) {
    SCOPED_TRACE(static_cast<int>(option));
    // Reset for each option so that the first creation again falls on an odd call.
    appels = 0;
    TCardinalDynArray crees;
    // The option's number is part of the model, so the names of the second pass do not meet those
    // left by the first.
    Intf<IResultat> res = S->CreationAutomatiqueTDOptions(0, false, false, false, "", "R" + std::to_string(option) + "##",
                                                          2, deux, true, 10, option, crees);
    // Only the successes are listed: one for each partition.
    EXPECT_EQ(crees.size(), 2u);
    Intf<IResultatOperationTableau> t = Tableau(res);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNbSucces(), 2);
    // A failure is numbered by its rank within its partition, starting at 1, and not over the
    // whole operation, which would give 2 and 4.
    EXPECT_EQ(t->GetNumerosEnEchec(), (std::vector<uint32_t>{2, 2}));  // the second of each partition
  }
  // Under OOT_AnnulerSiErreur the first failure is raised; what was created
  // before stays.
  appels = 0;
  TCardinalDynArray crees;
  const auto avant = Racine->XiRessource()->GetNbArticles();
  EXPECT_THROW(S->CreationAutomatiqueTDOptions(0, false, false, false, "", "Z##", 2, deux, true, 10,
                                               OOT_AnnulerSiErreur, crees),
               Exception);
  // The first creation in P succeeds and stays, the second raises, and Q is never reached: one
  // more record than before.
  EXPECT_EQ(Racine->XiRessource()->GetNbArticles(), avant + 1);
}

}  // namespace essai_services_ressources_creation
