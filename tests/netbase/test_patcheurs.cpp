// The version patchers: when each runs, what each changes through the
// services, and what a failing patcher leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/rpc/ServiceInvocable.h"
#include "core/settings/OptionsCommunProduits.h"
#include "model/AccesseursServices.h"
#include "model/Cursus.h"
#include "model/DisponibilitesRessources.h"
#include "model/Eleves.h"
#include "model/Etablissements.h"
#include "model/Familles.h"
#include "model/LiensNotation.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresTemps.h"
#include "model/PublicationSurInternet.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/Responsables.h"
#include "model/ServicesNotation.h"
#include "model/services/Cursus_idl.h"
#include "model/services/DemiPension_idl.h"
#include "model/services/Eleve_idl.h"
#include "model/services/Etablissement_idl.h"
#include "model/services/Famille_idl.h"
#include "model/services/ListesReference_idl.h"
#include "model/services/Matiere_idl.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Responsable_idl.h"
#include "model/services/Ressource_idl.h"
#include "netbase/ListePatcheursNetBaseKC.h"
#include "netbase/tables/GenerationMotDePasse.h"
#include "tests/model/PublicationEssai.h"
#include "tests/netbase/BaseFichierEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/netbase/tables/ServicesGeneriquesEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_patcheurs {

using namespace kc;
using essai_produit::TBaseProduitEssai;
using essai_tables::TServiceGeneriqueEssai;

namespace {

using TNoms = std::vector<std::string>;
using TVersion = TypeVersion;

// Writes the numbers between brackets, "[3,4]" for two and "[]" for none, so that a list passed to
// a service can be compared inside a recorded call.
std::string Liste(std::span<const int32_t> v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s + "]";
}
// The same for record numbers: a span of unsigned numbers does not convert to a span of signed
// ones, hence a second overload.
std::string Liste(std::span<const uint32_t> v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s + "]";
}

// The whole text of a result and of its sub-results.
std::string Texte(IResultat* r) {
  // A run with nothing to report gives a null result, which reads here as an empty text.
  if (!r) return "";
  std::string s = r->GetMessage();
  for (const auto& sous : r->GetTousLesResultats()) s += "\n" + sous->GetMessage();
  return s;
}

// The messages of a list's result that say a patcher applied in part.
TNoms Incomplets(const Intf<IResultat>& r) {
  // Filters on the words of the summary sentence, so that headings and other messages of the same
  // result do not disturb the comparison. A null result gives an empty list.
  TNoms m;
  if (!r) return m;
  for (const auto& e : r->GetTousLesResultats())
    if (e->GetMessage().find("ignoré(s)") != std::string::npos) m.push_back(e->GetMessage());
  return m;
}

// --- when a patcher runs

// A list of recording patchers.
class TListeEssai : public TListePatcheursNetBase {
 public:
  // Hands everything to the product-independent list; a null base is enough as long as the
  // patchers added do not touch it.
  TListeEssai(TBaseXi* base, uint8_t produit, TypeVersion version)
      : TListePatcheursNetBase(base, produit, std::move(version)) {}
  TNoms Executes;
  // Adds a patcher whose action just records its name, so that Executes ends up with the patchers
  // run, in order. The bounds are given as minimum then maximum, and an empty one sets no limit on
  // its side, apart from the case of a lone minimum tested below.
  void Ajouter(const std::string& nom, TypeVersion min, TypeVersion max, TypeOptionsApplicationPatch options,
               TypeProduitsNorvel produits = {PNV_KC}) {
    AjouterPatcheur(produits, std::move(min), std::move(max), options, nom, [this, nom] {
      // Each patcher finds the counters at 0.
      EXPECT_EQ(FCompteur1, 0) << nom;
      EXPECT_EQ(FCompteur2, 0) << nom;
      // Left dirty on purpose: the next patcher fails its check unless the list resets both
      // counters between patchers.
      FCompteur1 = FCompteur2 = 7;
      Executes.push_back(nom);
    });
  }
};

TEST(Patcheurs, ChoixSelonVersionConversionDebugEtProduit) {
  const TypeOptionsApplicationPatch aucune, conversion{OAP_SurConversionBase}, debug{OAP_DebugSeulement};
  struct TCas {
    TypeVersion version;
    bool convertie;
    bool debug;
    uint8_t produit;
    TNoms attendus;
  };
  // A minimum is needed for "intervalle", so 9.9 skips it. "convIntervalle" runs on a converted
  // base even at 11.5, outside its range: the conversion option takes the place of the bounds.
  // Version {11, 0} still gets "avant11" while {11, 0, 0, 0} does not, because a version with
  // fewer parts sorts before {11, 0, 0}.
  const std::vector<TCas> cas = {
      {{10, 5, 0, 0}, true, false, PNV_KC, {"avant11", "intervalle", "toujours", "conversion", "convIntervalle"}},
      {{11, 0, 0, 0}, true, false, PNV_KC, {"intervalle", "toujours", "conversion", "convIntervalle"}},
      {{11, 0}, false, false, PNV_KC, {"avant11", "intervalle", "toujours"}},
      {{11, 5}, false, false, PNV_KC, {"toujours"}},
      {{11, 5}, true, false, PNV_KC, {"toujours", "conversion", "convIntervalle"}},
      {{9, 9}, false, false, PNV_KC, {"avant11", "toujours"}},
      {{9, 9}, false, true, PNV_KC, {"avant11", "toujours", "debug"}},
      {{12, 0, 2, 0}, true, true, PNV_VESPRA, {"vespra"}},
  };
  for (const TCas& c : cas) {
    // A new list for each case, since Executes and the patchers added belong to the list.
    TListeEssai l(nullptr, c.produit, c.version);
    // The names are compared as a sequence, so the order of these calls is also the order of
    // execution expected.
    l.Ajouter("avant11", {}, {11, 0, 0}, aucune);
    l.Ajouter("intervalle", {10, 0}, {11, 0, 1}, aucune);
    l.Ajouter("toujours", {}, {}, aucune);
    l.Ajouter("conversion", {}, {}, conversion);
    l.Ajouter("convIntervalle", {10, 0}, {10, 1}, conversion);
    l.Ajouter("debug", {}, {}, debug);
    l.Ajouter("vespra", {}, {}, aucune, {PNV_VESPRA});
    // A lower bound alone leaves nothing in range.
    l.Ajouter("minSeul", {1}, {}, aucune);
    // This option is shared by the whole process. It is set just around the run and put back
    // afterwards, so that later cases and tests do not inherit it.
    OptionsCommunProduits().debug = c.debug;
    Intf<IResultat> e;
    l.Executer(c.convertie, e);
    OptionsCommunProduits().debug = false;
    EXPECT_EQ(l.Executes, c.attendus) << c.version.EnChaine() << " convertie " << c.convertie;
    EXPECT_EQ(e, nullptr);
  }
}

// The product's patchers, by number, due on a base of each version.
TEST(Patcheurs, PatcheursDuProduitSelonLaVersionLue) {
  struct TCas {
    TypeVersion version;
    // Patchers are numbered from 1 by their position in the list, so inserting one in the middle
    // changes the numbers of those that follow.
    std::set<int> attendus;
  };
  // Patcher 7 is no longer due at 9, 1 to 4 at 10, 8 and 10 at 11.0.1, 9 at 11.0.2 and 11 at 12.
  // Patchers 5 and 6 have no upper bound and are due on each version listed.
  const std::vector<TCas> cas = {
      {{8, 5, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {{9, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}},
      {{10, 5, 0, 0}, {5, 6, 8, 9, 10, 11}},
      {{11, 0, 1, 0}, {5, 6, 9, 11}},
      {{11, 0, 2, 0}, {5, 6, 11}},
      {{12, 0, 0, 0}, {5, 6}},
  };
  for (const TCas& c : cas) {
    // No base is needed here: the patchers are examined and never run.
    TListePatcheursNetBaseKC l(nullptr, PNV_KC, c.version);
    ASSERT_EQ(l.Patcheurs().size(), 11u);
    std::set<int> dus;
    for (size_t i = 0; i < l.Patcheurs().size(); ++i) {
      EXPECT_EQ(l.Patcheurs()[i].Produits, TypeProduitsNorvel{PNV_KC});
      EXPECT_TRUE(l.Patcheurs()[i].Options.Vide());
      // Converted or not makes no difference without the option.
      EXPECT_EQ(l.DoitExecuter(l.Patcheurs()[i], true), l.DoitExecuter(l.Patcheurs()[i], false));
      if (l.DoitExecuter(l.Patcheurs()[i], true)) dus.insert(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(dus, c.attendus) << c.version.EnChaine();
  }
  // Another product's base: none.
  TListePatcheursNetBaseKC autre(nullptr, PNV_VESPRA, {8, 0});
  // The version 8.0 is old enough for all eleven, so only the product can rule them out.
  for (const TypePatcheur& p : autre.Patcheurs()) EXPECT_FALSE(autre.DoitExecuter(p, true));
}

class TInstanciateurSansPatcheurs : public essai_produit::TInstanciateurProduitEssai {
 public:
  // With this answer GetListePatchs gives no list at all, rather than an empty one.
  bool AvecPatcheurs() override { return false; }
};

TEST(Patcheurs, LInstanciateurDonneLaListeDuProduit) {
  TBaseProduitEssai b({10, 5, 0, 0});
  Intf<IListePatchsNetBase> l = b.Instanciateur->GetListePatchs(b.Net.get());
  auto* kc = dynamic_cast<TListePatcheursNetBaseKC*>(l.get());
  ASSERT_NE(kc, nullptr);
  EXPECT_EQ(kc->BaseXi(), b.Xi.get());
  EXPECT_EQ(kc->Produit(), PNV_KC);
  // The list must carry the version the base was read with, because the bounds are compared with
  // it.
  EXPECT_EQ(kc->VersionBase(), (TypeVersion{10, 5, 0, 0}));
  EXPECT_EQ(kc->Patcheurs().size(), 11u);
  TInstanciateurSansPatcheurs* sans = Nouveau<TInstanciateurSansPatcheurs>();
  // Holds a reference to the new object during the call below and releases it at the end of the
  // test.
  Intf<IPersonnalisationNetBase> garde(static_cast<IPersonnalisationNetBase*>(sans));
  EXPECT_EQ(sans->GetListePatchs(b.Net.get()), nullptr);
}

// --- the product's patchers on small bases

// The fixture's list as the network base's own local list: a transaction
// of the base binds the root to the base's lists again.
class TListeRelais : public TListeProxiesServicesAbstraite {
 public:
  // Keeps a plain pointer: the fixture's list stays owned by the fixture and must outlive this
  // relay.
  explicit TListeRelais(TListeProxiesServicesAbstraite* liste) : FListe(liste) {}
  bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) override { return FListe->ChercherProxy(iid, proxy); }
  // Does nothing, so that the network base emptying its own local list leaves the recording
  // services in place.
  void Vider() override {}

 private:
  TListeProxiesServicesAbstraite* FListe;
};

// A product base of the version, with recording services added on demand.
struct TBasePatchs : TBaseProduitEssai {
  // The base class is built first and gets a copy of `v`; only then is `v` moved into Version,
  // which Executer uses as the version of the base.
  explicit TBasePatchs(TypeVersion v) : TBaseProduitEssai(v), Version(std::move(v)) {
    // Needed because a patcher works in a transaction, and that binds the root to the network
    // base's lists: through the relay they lead back to the services registered in Liste.
    Net->SetProxiesLocaux(std::make_unique<TListeRelais>(&Liste));
  }
  ~TBasePatchs() {
    // The network base goes first, since its relay points into Liste. The root is then detached
    // from the list, and both happen before the base class destroys Liste itself.
    Net.reset();
    Xi->SetListeProxies(nullptr);
  }

  // A hub answering interface I that records "prefixe + operation".
  template <class I>
  TServiceGeneriqueEssai* Service(const std::string& prefixe, essai_uti::TListeServicesEssai* liste = nullptr) {
    // All hubs write into the same Appels, which gives the order of calls across different
    // services.
    auto* s = Nouveau<TServiceGeneriqueEssai>(&Appels);
    // The reference kept here lets the plain pointer returned to the test stay valid for the life
    // of the fixture.
    Gardes.emplace_back(s->AsIInterface());
    s->Initialiser(InfoServiceDe<I>());
    s->Prefixe = prefixe;
    (liste ? liste : &Liste)->Ajouter(I::IID, Intf<IInterface>(s->InterfaceGeneree()));
    return s;
  }

  // Inserted as an older file held it: references are not checked.
  template <class T, class Table>
  uint32_t Inserer(Table* table, T record) {
    // Each record gets its own Ident, the first being 5001, whatever the table.
    record.Ident = ++FIdent;
    // The number given by the table is what links and expected calls refer to; 0 would mean the
    // insertion was refused.
    const uint32_t n = table->Inserer(&record);
    EXPECT_NE(n, 0u);
    return n;
  }
  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    r.Genre = genre;
    r.Nom = nom;
    return Inserer(Xi->XiRessource(), r);
  }

  // Runs the product's patchers on the base.
  Intf<IResultat> Executer() {
    // The list is built with the version the test chose and run as on a converted base, which
    // makes no difference for the product's patchers since none has the conversion option.
    Intf<IListePatchsNetBase> l(
        static_cast<IListePatchsNetBase*>(Nouveau<TListePatcheursNetBaseKC>(Xi.get(), PNV_KC, Version)));
    Intf<IResultat> e;
    l->Executer(true, e);
    // Null when no patcher failed or skipped an item.
    return e;
  }

  TypeVersion Version;
  // One entry per service call, prefix and operation, to which a behaviour may append the
  // arguments.
  TNoms Appels;
  std::vector<Intf<IInterface>> Gardes;
  uint32_t FIdent = 5000;
};

TEST(Patcheurs, RessourcesSansNomDonnentLesIndisposParDefautPuisDisparaissent) {
  TBasePatchs b({9, 5, 0, 0});
  b.Xi->InitialiserParametres();
  // The half-board's patcher has nothing to do.
  b.Xi->ParametresDemiPension()->SetGenresRessources({ProfesseurEx});
  const int32_t places = b.Xi->ParametresTemps()->GetPlacesParSemaine();
  // Places 3 to 8 used below must lie inside the week, and the last place must not meet them.
  ASSERT_GT(places, 10);
  const uint32_t prof = b.Ressource(TypeGenreRessource::Professeur, "");
  const uint32_t classe = b.Ressource(TypeGenreRessource::Classe, "");
  const uint32_t salle = b.Ressource(TypeGenreRessource::Salle, "");
  const uint32_t nomme = b.Ressource(TypeGenreRessource::Professeur, "Durand");
  // Inserts one availability record. Both bounds are included: 3 to 4 gives the two places 3 and
  // 4.
  auto dispo = [&](uint32_t r, TypeGenreDisponibilite g, int32_t debut, int32_t fin, TypeDomaine d) {
    TypeDisponibiliteRessource x;
    x.Genre = g;
    x.NumeroRessource = r;
    x.PlaceDebut = debut;
    x.PlaceFin = fin;
    x.DomaineDisponibilite = d;
    b.Inserer(b.Xi->XiDisponibiliteRessource(), x);
  };
  using GD = TypeGenreDisponibilite;
  // DomainePlein stands for the whole year, which a record must cover to become a default.
  dispo(prof, GD::GRDisponibilite, 3, 4, DomainePlein);
  dispo(prof, GD::GRVoeu, 6, 6, DomainePlein);
  // Not the whole year: no default.
  dispo(prof, GD::GRDisponibilite, 8, 8, TypeDomaine(0x3FE));
  // Beyond the week: ignored.
  dispo(classe, GD::GRDisponibilite, 1, 1, DomainePlein);
  // Of these seven places only the first, places - 1, lies in the week; the rest must be cut off
  // without losing it.
  dispo(classe, GD::GRVoeu, places - 1, places + 5, DomainePlein);
  // A room has no default to receive: its record gives no call, but the unnamed room is still
  // deleted.
  dispo(salle, GD::GRDisponibilite, 2, 2, DomainePlein);
  // A named resource is neither a source of defaults nor deleted, so place 5 must appear nowhere.
  dispo(nomme, GD::GRDisponibilite, 5, 5, DomainePlein);
  auto* parDefaut = b.Service<IServiceParametresIndispoParDefaut>("defaut ");
  parDefaut->Comportements["ModifierIndispoParDefaut"] = [&](TCadreAppel& c) {
    // The hub has already recorded the call when the behaviour runs, so the arguments are added to
    // the last entry. This is done before any exception, which keeps refused calls visible.
    b.Appels.back() += " " + std::to_string(c.A<TypeGenreRessourceEx>(0)) + " " +
                       Liste(c.A<std::span<const int32_t>>(1)) + " " + Liste(c.A<std::span<const int32_t>>(2));
    // The teacher's defaults are refused: the class's still go.
    if (c.A<TypeGenreRessourceEx>(0) == ProfesseurEx) throw Exception("refusé");
  };
  auto* ressource = b.Service<IServiceRessource>("ressource ");
  ressource->Comportements["Supprimer"] = [&](TCadreAppel& c) {
    const uint32_t n = c.A<uint32_t>(0);
    b.Appels.back() += " " + std::to_string(n);
    // A refusal skips that resource only.
    if (n == classe) throw Exception("refusé");
  };
  // Two items refused: the patcher says so, it is not a success.
  EXPECT_EQ(Incomplets(b.Executer()), TNoms{"Correctif de version \"ressources sans nom\" : 2 élément(s) ignoré(s)"});
  // The defaults are sent for all kinds before the first deletion, and each call holds the
  // unavailable places followed by the wishes. The two refusals counted above are the teacher's
  // defaults and the deletion of the class.
  EXPECT_EQ(b.Appels, (TNoms{"defaut ModifierIndispoParDefaut 0 [3,4] [6]",
                             "defaut ModifierIndispoParDefaut 2 [1] [" + std::to_string(places - 1) + "]",
                             "ressource Supprimer " + std::to_string(prof),
                             "ressource Supprimer " + std::to_string(classe),
                             "ressource Supprimer " + std::to_string(salle)}));
}

TEST(Patcheurs, ListesSansLibelleVideesAvant10) {
  TBasePatchs b({9, 5, 0, 0});
  // Subjects.
  TypeMatiere m;
  // Inserted with an empty label, the case the patcher looks for; "Maths" beside it must stay out
  // of the calls.
  const uint32_t matiereVide = b.Inserer(b.Xi->XiMatiere(), m);
  m.Libelle = "Maths";
  b.Inserer(b.Xi->XiMatiere(), m);
  // School types and their establishments.
  TypeGenreEtablissement g;
  const uint32_t genreVide = b.Inserer(b.Xi->XiGenreEtablissement(), g);
  g.Libelle = "Lycée";
  const uint32_t lycee = b.Inserer(b.Xi->XiGenreEtablissement(), g);
  TypeEtablissement e;
  // The first two establishments point to the unlabelled type and the third, "C", to "Lycée". Only
  // the first two have to be changed.
  e.NumeroGenreEtablissement = genreVide;
  // The national number is a unique key.
  e.Nom = e.NumeroRNE = "A";
  const uint32_t e1 = b.Inserer(b.Xi->XiEtablissement(), e);
  e.Nom = e.NumeroRNE = "B";
  const uint32_t e2 = b.Inserer(b.Xi->XiEtablissement(), e);
  e.Nom = e.NumeroRNE = "C";
  e.NumeroGenreEtablissement = lycee;
  b.Inserer(b.Xi->XiEtablissement(), e);
  // Titles and those who bear them.
  TypeCivilite c;
  const uint32_t civiliteVide = b.Inserer(b.Xi->XiCivilite(), c);
  c.Nom = "M.";
  const uint32_t monsieur = b.Inserer(b.Xi->XiCivilite(), c);
  TypeEleve el;
  el.Nom = "E1";
  // One bearer of the empty title in each of the three tables: student, guardian and teacher. The
  // student "E2", who has the title "M.", must be left alone.
  el.NumeroCivilite = civiliteVide;
  const uint32_t eleve = b.Inserer(b.Xi->XiEleve(), el);
  el.Nom = "E2";
  el.NumeroCivilite = monsieur;
  b.Inserer(b.Xi->XiEleve(), el);
  TypeResponsable re;
  re.Nom = "R1";
  re.NumeroCivilite = civiliteVide;
  const uint32_t responsable = b.Inserer(b.Xi->XiResponsable(), re);
  TypeRessource p;
  p.Genre = TypeGenreRessource::Professeur;
  p.Nom = "P1";
  p.NumeroCivilite = civiliteVide;
  const uint32_t prof = b.Inserer(b.Xi->XiRessource(), p);

  // For operations without a result, whose first argument is the record number.
  auto numero = [&](TCadreAppel& c) { b.Appels.back() += " " + std::to_string(c.A<uint32_t>(0)); };
  // Also records the second argument, the new link, which the patchers must send as 0 to detach
  // the record.
  auto numeroEtZero = [&](TCadreAppel& c) {
    b.Appels.back() += " " + std::to_string(c.A<uint32_t>(0)) + " " + std::to_string(c.A<uint32_t>(1));
  };
  // Supprimer of the subjects is a function: its number comes after the result.
  b.Service<IServiceMatiere>("matiere ")->Comportements["Supprimer"] = [&](TCadreAppel& c) {
    b.Appels.back() += " " + std::to_string(c.A<uint32_t>(1));
  };
  auto* etablissement = b.Service<IServiceEtablissement>("etablissement ");
  etablissement->Comportements["ModifierGenreEtablissement"] = [&](TCadreAppel& c) {
    // Recorded before the refusal, so that the refused call still appears in the list.
    numeroEtZero(c);
    // A refusal skips that establishment only.
    if (c.A<uint32_t>(0) == e1) throw Exception("refusé");
  };
  b.Service<IServiceGenreEtablissement>("genre ")->Comportements["Supprimer"] = numero;
  b.Service<IServiceEleve>("eleve ")->Comportements["ModifierCivilite"] = numeroEtZero;
  b.Service<IServiceResponsable>("responsable ")->Comportements["ModifierCivilite"] = numeroEtZero;
  b.Service<IServiceProfesseur>("professeur ")->Comportements["ModifierCivilite"] = numeroEtZero;
  b.Service<IServiceCivilite>("civilite ")->Comportements["Supprimer"] = numero;
  EXPECT_EQ(Incomplets(b.Executer()),
            TNoms{"Correctif de version \"genres d'établissement sans libellé\" : 1 élément(s) ignoré(s)"});
  const auto s = [](uint32_t n) { return std::to_string(n); };
  // Records that point to an empty entry are detached before the entry is deleted, for the types
  // as for the titles. The deletion of the type is still requested although the first
  // establishment refused its change, and that refusal is the one item counted.
  EXPECT_EQ(b.Appels, (TNoms{"matiere Supprimer " + s(matiereVide),
                             "etablissement ModifierGenreEtablissement " + s(e1) + " 0",
                             "etablissement ModifierGenreEtablissement " + s(e2) + " 0",
                             "genre Supprimer " + s(genreVide),
                             "eleve ModifierCivilite " + s(eleve) + " 0",
                             "responsable ModifierCivilite " + s(responsable) + " 0",
                             "professeur ModifierCivilite " + s(prof) + " 0",
                             "civilite Supprimer " + s(civiliteVide)}));
}

TEST(Patcheurs, RelationsFamilleEtApportsCursusAChaqueChargement) {
  TBasePatchs b({12, 0, 2, 0});
  TypeRelationFamille r;
  r.GenreFamille = GF_Eleves;
  // Three relations: neither element nor family, element 5, then family 3 without an element. The
  // missing element alone decides, so the first and third go.
  const uint32_t r1 = b.Inserer(b.Xi->XiRelationFamille(), r);
  r.NumeroElement = 5;
  b.Inserer(b.Xi->XiRelationFamille(), r);
  r.NumeroElement = 0;
  r.NumeroFamille = 3;
  const uint32_t r3 = b.Inserer(b.Xi->XiRelationFamille(), r);
  TypeApportCursus a;
  a.NumeroMatiereCursus = 1;
  // The first and third contributions have a quota of 0 and must be removed; the second, with 60,
  // must stay.
  const uint32_t a1 = b.Inserer(b.Xi->XiApportCursus(), a);
  a.QuotiteMatiere = 60;
  a.NumeroType = 1;
  b.Inserer(b.Xi->XiApportCursus(), a);
  a.QuotiteMatiere = 0;
  a.NumeroType = 2;
  const uint32_t a3 = b.Inserer(b.Xi->XiApportCursus(), a);
  // The relations go in a single call with all their numbers, unlike the contributions below,
  // which are removed one by one. Position 0 holds the result, so the numbers are at 1 and the
  // option at 2.
  b.Service<IServiceFamille>("famille ")->Comportements["SupprimerTableauRelationsFamille"] = [&](TCadreAppel& c) {
    b.Appels.back() += " " + Liste(c.A<std::span<const uint32_t>>(1)) + " " +
                       std::to_string(c.A<TypeOptionOperationTableau>(2));
  };
  b.Service<IServiceRessourceCursus>("perso ")->Comportements["EnleverToutesLesPersonnalisationsDApportCursus"] =
      [&](TCadreAppel& c) {
        b.Appels.back() += " " + std::to_string(c.A<uint32_t>(1));
        // Refuses the removal of the first contribution's personalisations, to see what becomes of
        // the contribution itself.
        if (c.A<uint32_t>(1) == a1) throw Exception("refusé");
      };
  b.Service<IServiceMatiereCursus>("apport ")->Comportements["EnleverApportCursus"] = [&](TCadreAppel& c) {
    b.Appels.back() += " " + std::to_string(c.A<uint32_t>(0));
  };
  EXPECT_EQ(Incomplets(b.Executer()),
            TNoms{"Correctif de version \"apports de cursus sans quotité\" : 1 élément(s) ignoré(s)"});
  const auto s = [](uint32_t n) { return std::to_string(n); };
  // Personalisations are removed before the contribution they belong to. The refusal for the first
  // one is counted once, and the contribution is removed all the same.
  EXPECT_EQ(b.Appels, (TNoms{"famille SupprimerTableauRelationsFamille [" + s(r1) + "," + s(r3) + "] 1",
                             "perso EnleverToutesLesPersonnalisationsDApportCursus " + s(a1),
                             "apport EnleverApportCursus " + s(a1),
                             "perso EnleverToutesLesPersonnalisationsDApportCursus " + s(a3),
                             "apport EnleverApportCursus " + s(a3)}));
}

// The length the publication settings give, bounded: the setting is read
// from the base file.
TEST(Patcheurs, NouveauMotDePasseDesElevesAvant9) {
  struct TCas {
    std::string reglage;  // empty: not set
    size_t longueur;
  };
  // Without a setting the length is 8, a reasonable one is followed as it is, and four thousand
  // million is cut down to kLongueurMaxMotDePasseGenere.
  for (const TCas& c : std::vector<TCas>{{"", 8}, {"12", 12}, {"4000000000", kLongueurMaxMotDePasseGenere}}) {
    // Installed anew for each case and before the base, so that the lines examined below come from
    // this run alone.
    essai_net::TJournauxInstalles journaux;
    TBasePatchs b({8, 2, 0, 0});
    if (!c.reglage.empty()) {
      TXiPublicationSurInternet* pub = b.Xi->XiPublicationSurInternet();
      ::essai::DefinirLongueurMotDePasse(pub, c.reglage);
      // The setting itself is held without a limit, so the bound checked further down is applied
      // by the patcher when it generates.
      ASSERT_EQ(std::to_string(pub->GetLongueurMotDePasse()), c.reglage);
    }
    TypeEleve e;
    e.Nom = "A";
    const uint32_t e1 = b.Inserer(b.Xi->XiEleve(), e);
    e.Nom = "B";
    const uint32_t e2 = b.Inserer(b.Xi->XiEleve(), e);
    std::map<uint32_t, std::string> mots;
    // Collects the passwords by student number, in clear, so that their length and characters can
    // be checked.
    b.Service<IServiceEleve>("eleve ")->Comportements["ModifierMotDePasse"] = [&](TCadreAppel& appel) {
      mots[appel.A<uint32_t>(0)] = appel.A<TypeMotDePasseChiffre>(1).GetValeurEnClair();
      EXPECT_FALSE(appel.A<bool>(2));
    };
    EXPECT_EQ(b.Executer(), nullptr);
    ASSERT_EQ(mots.size(), 2u);
    for (uint32_t n : {e1, e2}) {
      const std::string& m = mots[n];
      // Measured on the text the service receives, so this covers the setting, the default and the
      // bound alike.
      EXPECT_EQ(m.size(), c.longueur) << c.reglage;
      // Without repetition while the 54 characters allow it.
      if (m.size() <= 54) EXPECT_EQ(std::set<char>(m.begin(), m.end()).size(), m.size()) << m;
      // Passing a negative char to isalnum is undefined, hence the conversion to unsigned char.
      for (char ch : m) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << m;
    }
    EXPECT_NE(mots[e1], mots[e2]);
    // One journal line says how many passwords were reset, and none of them.
    std::vector<std::string> lignes;
    // Other lines may be journalled during the run, so the patcher's line is picked out by its
    // words and must be unique.
    for (const std::string& l : journaux.Entrees())
      if (l.find("mots de passe des élèves") != std::string::npos) lignes.push_back(l);
    ASSERT_EQ(lignes.size(), 1u) << testing::PrintToString(journaux.Entrees());
    EXPECT_NE(lignes[0].find("2 mot(s) de passe d'étudiant réinitialisé(s)"), std::string::npos) << lignes[0];
    // Neither password may appear in the journal line, which is allowed to give the count only.
    for (uint32_t n : {e1, e2}) EXPECT_EQ(lignes[0].find(mots[n]), std::string::npos) << lignes[0];
  }
}

TEST(Patcheurs, LiensDePartiesImpliquesParLesElevesAvant11) {
  // Run with the configuration's setting off and on: a single link, the one between two classes,
  // changes its fate.
  for (bool autresClasses : {false, true}) {
    TBasePatchs b({10, 5, 0, 0});
    b.Xi->ParametresConfiguration()->SetLienSelonElevesAutresClasses(autresClasses);
    TypeRessource c;
    c.Genre = TypeGenreRessource::Classe;
    c.Nom = "C";
    // The first class links its groups by their students and the second does not, which is what
    // separates the links inside p1 from those inside p3.
    c.LiensSelonEleves = true;
    const uint32_t classe = b.Inserer(b.Xi->XiRessource(), c);
    c.Nom = "C2";
    c.LiensSelonEleves = false;
    const uint32_t classe2 = b.Inserer(b.Xi->XiRessource(), c);
    auto partition = [&](uint32_t cl) {
      TypePartition p;
      p.NumeroClasse = cl;
      // Named after the last identifier given out, so that two partitions of the same class have
      // different names.
      p.Nom = "P" + std::to_string(b.FIdent);
      return b.Inserer(b.Xi->XiPartition(), p);
    };
    // p1 and p2 belong to the first class and p3 to the second.
    const uint32_t p1 = partition(classe), p2 = partition(classe), p3 = partition(classe2);
    // Creates a group and attaches it to a partition, through which the patcher can find its
    // class.
    auto partie = [&](TypeGenreRessource g, const std::string& nom, uint32_t p) {
      const uint32_t r = b.Ressource(g, nom);
      TypeRelationRessourcePartition rel;
      rel.NumeroRessource = r;
      rel.NumeroPartition = p;
      b.Inserer(b.Xi->XiRelationRessourcePartition(), rel);
      return r;
    };
    using G = TypeGenreRessource;
    const uint32_t a = partie(G::TD, "A", p1), bb = partie(G::TD, "B", p1), d = partie(G::TD, "D", p2);
    const uint32_t o = partie(G::Option, "O", p1);
    const uint32_t e = partie(G::TD, "E", p3), f = partie(G::TD, "F", p3), g = partie(G::TD, "G", p1);
    TypeEleve el;
    el.Nom = "X";
    const uint32_t eleve = b.Inserer(b.Xi->XiEleve(), el);
    // One student in every group except `g`. Any two of the others thus share a student, and the
    // link of `a` and `g` is the one without a common student.
    for (uint32_t r : {a, bb, d, o, e, f}) {
      TypeRelationRessourceEleve m;
      m.GenreRessource = b.Xi->XiRessource()->GetGenre(r);
      m.NumeroRessource = r;
      m.NumeroEleve = eleve;
      b.Inserer(b.Xi->XiRelationRessourceEleve(), m);
    }
    auto lien = [&](uint32_t r1, uint32_t r2) {
      TypeLiensPartie l;
      l.NumeroRessource1 = r1;
      l.NumeroRessource2 = r2;
      return b.Inserer(b.Xi->XiLiensPartie(), l);
    };
    const uint32_t memePartition = lien(a, bb);     // implied: deleted
    const uint32_t partitionsDiff = lien(a, d);     // two TD of one class in two partitions: kept
    const uint32_t avecOption = lien(a, o);         // an option: kept
    const uint32_t classeSansLiens = lien(e, f);    // the class does not link by students: kept
    const uint32_t autreClasse = lien(a, e);        // deleted only with the configuration's setting
    const uint32_t sansEleveCommun = lien(a, g);    // kept
    // Given no behaviour of its own: at 10.5 the patcher of the groups' availabilities is due as
    // well and calls this service. If it were absent that patcher would fail, and the result would
    // not be null.
    b.Service<IServiceRessource>("ressource ");
    EXPECT_EQ(b.Executer(), nullptr);
    // Looks into the table itself: the recording service deletes nothing, so a link that is gone
    // was removed by the patcher directly.
    auto existe = [&](uint32_t n) { return b.Xi->XiLiensPartie()->ArticleExiste(n); };
    EXPECT_FALSE(existe(memePartition));
    EXPECT_TRUE(existe(partitionsDiff));
    EXPECT_TRUE(existe(avecOption));
    EXPECT_TRUE(existe(classeSansLiens));
    // The two groups belong to different classes but share the student, so the link counts as
    // implied only when the setting extends to other classes.
    EXPECT_EQ(existe(autreClasse), !autresClasses);
    EXPECT_TRUE(existe(sansEleveCommun));
  }
}

TEST(Patcheurs, ElevesDesSousServicesAvant11_0_2) {
  TBasePatchs b({11, 0, 1, 0});
  TypeServiceNotation s;
  // Two services alike in themselves; only the relation inserted below makes one the father and
  // the other the son.
  const uint32_t pere = b.Inserer(b.Xi->XiServiceNotation(), s);
  const uint32_t fils = b.Inserer(b.Xi->XiServiceNotation(), s);
  TypeRelationServicesNotation rs;
  rs.NumeroPere = pere;
  rs.NumeroFils = fils;
  b.Inserer(b.Xi->XiRelationServicesNotation(), rs);
  TypeRelationPeriodeNotationServiceNotation rp;
  rp.NumeroServiceNotation = fils;
  // Student relations do not name a service but a period of one, so the patcher has to go through
  // this record to know whose student it is.
  const uint32_t periodeFils = b.Inserer(b.Xi->XiRelationPeriodeNotationServiceNotation(), rp);
  rp.NumeroServiceNotation = pere;
  rp.NumeroPeriodeNotation = 2;
  const uint32_t periodePere = b.Inserer(b.Xi->XiRelationPeriodeNotationServiceNotation(), rp);
  auto relation = [&](uint32_t eleve, uint32_t periode) {
    TypeRelationEleveServiceNotation r;
    r.NumeroEleve = eleve;
    r.NumeroRelationPeriodeNotationService = periode;
    return b.Inserer(b.Xi->XiRelationEleveServiceNotation(), r);
  };
  // The same student on the son and on the father: the relation on the son must go and the one on
  // the father stay.
  const uint32_t surFils = relation(1, periodeFils);
  const uint32_t surPere = relation(1, periodePere);
  // Refers to period 999, which does not exist. With no service to be found, the relation is kept,
  // and the run still reports nothing.
  const uint32_t sansPeriode = relation(2, 999);
  EXPECT_EQ(b.Executer(), nullptr);
  EXPECT_FALSE(b.Xi->XiRelationEleveServiceNotation()->ArticleExiste(surFils));
  EXPECT_TRUE(b.Xi->XiRelationEleveServiceNotation()->ArticleExiste(surPere));
  EXPECT_TRUE(b.Xi->XiRelationEleveServiceNotation()->ArticleExiste(sansPeriode));
}

TEST(Patcheurs, DisponibilitesDesPartiesEtDemiPensionAvant11) {
  TBasePatchs b({10, 9, 0, 0});
  const uint32_t classe = b.Ressource(TypeGenreRessource::Classe, "C");
  TypePartition p;
  p.NumeroClasse = classe;
  p.Nom = "P";
  const uint32_t partition = b.Inserer(b.Xi->XiPartition(), p);
  const uint32_t td = b.Ressource(TypeGenreRessource::TD, "T");
  const uint32_t option = b.Ressource(TypeGenreRessource::Option, "O");
  // A group attached to no partition, hence without a class to copy from.
  const uint32_t seul = b.Ressource(TypeGenreRessource::TD, "S");
  b.Ressource(TypeGenreRessource::Professeur, "P");
  for (uint32_t r : {td, option}) {
    TypeRelationRessourcePartition rel;
    rel.NumeroRessource = r;
    rel.NumeroPartition = partition;
    b.Inserer(b.Xi->XiRelationRessourcePartition(), rel);
  }
  // The copy goes from the class, at position 1, to the group, at position 2.
  b.Service<IServiceRessource>("ressource ")->Comportements["DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0"] =
      [&](TCadreAppel& c) {
        b.Appels.back() += " " + std::to_string(c.A<uint32_t>(1)) + " " + std::to_string(c.A<uint32_t>(2));
        // A group outside any partition has no class: refused, skipped.
        if (c.A<uint32_t>(1) == 0) throw Exception("refusé");
      };
  // Classes are present and partitions are not, the combination that makes the half-board patcher
  // add the partitions.
  b.Xi->ParametresDemiPension()->SetGenresRessources({ProfesseurEx, ClasseEx});
  b.Service<IServiceDemiPension>("dp ")->Comportements["ModifierGenresRessources"] = [&](TCadreAppel& c) {
    b.Appels.back() += " " + TMethodesGenresRessources::Texte(c.A<TypeGenresRessourcesEx>(0));
  };
  EXPECT_EQ(Incomplets(b.Executer()),
            TNoms{"Correctif de version \"disponibilités des parties\" : 1 élément(s) ignoré(s)"});
  const auto s = [](uint32_t n) { return std::to_string(n); };
  // Built by the same function as the recorded text, so that the comparison depends on the set of
  // kinds and not on how it is written.
  const std::string genres = TMethodesGenresRessources::Texte({ProfesseurEx, ClasseEx, PartitionEx});
  // The two groups of the partition get the class's availabilities and the third is asked for with
  // class 0. The teacher gives no call. The refusal is counted above, and the half-board patcher
  // runs after it.
  EXPECT_EQ(b.Appels, (TNoms{"ressource DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0 " + s(classe) + " " + s(td),
                             "ressource DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0 " + s(classe) + " " +
                                 s(option),
                             "ressource DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0 0 " + s(seul),
                             "dp ModifierGenresRessources " + genres}));
}

// Two settings that need no change: one without classes, and one where the partitions already
// accompany the classes.
TEST(Patcheurs, DemiPensionSansClasseInchangee) {
  for (const TypeGenresRessourcesEx& genres :
       {TypeGenresRessourcesEx{ProfesseurEx}, TypeGenresRessourcesEx{ClasseEx, PartitionEx}}) {
    TBasePatchs b({11, 5, 0, 0});
    b.Xi->ParametresDemiPension()->SetGenresRessources(genres);
    // The service is present so that an unwanted call would be recorded, instead of failing for
    // want of a service.
    b.Service<IServiceDemiPension>("dp ");
    EXPECT_EQ(b.Executer(), nullptr);
    // The first entry is read only if the check fails, so an empty list is never accessed here.
    EXPECT_TRUE(b.Appels.empty()) << b.Appels.front();
  }
}

// A patcher that needs a missing service fails alone: reported, rolled back,
// and the next patchers run.
TEST(Patcheurs, ServiceAbsentEchecReporteEtSuivantsExecutes) {
  TBasePatchs b({12, 0, 2, 0});
  TypeRelationFamille r;
  r.GenreFamille = GF_Eleves;
  // The relation gives the family patcher something to do; IServiceFamille is deliberately not
  // registered.
  b.Inserer(b.Xi->XiRelationFamille(), r);
  TypeApportCursus a;
  a.NumeroMatiereCursus = 1;
  const uint32_t apport = b.Inserer(b.Xi->XiApportCursus(), a);
  b.Service<IServiceRessourceCursus>("perso ");
  b.Service<IServiceMatiereCursus>("apport ");
  Intf<IResultat> e = b.Executer();
  ASSERT_NE(e, nullptr);
  // The result opens with a separator line, and the failures come beneath it as sub-results.
  EXPECT_EQ(e->GetMessage(), "------------------------------------");
  EXPECT_NE(Texte(e.get()).find("IServiceFamille"), std::string::npos) << Texte(e.get());
  // The calls of the following patcher are all there. They show no numbers because these services
  // were given no behaviour that appends them.
  EXPECT_EQ(b.Appels, (TNoms{"perso EnleverToutesLesPersonnalisationsDApportCursus", "apport EnleverApportCursus"}));
  // The contribution is still in the table because the recording service answers without deleting,
  // so the calls above are the evidence that the patcher ran.
  EXPECT_TRUE(b.Xi->XiApportCursus()->ArticleExiste(apport));
}

// Each item a service refuses, raised or answered as an error, is journalled
// with its patcher and its record; the patcher then says once how many items
// failed, in the journal and in the list's result.
TEST(Patcheurs, ArticlesRefusesJournalisesEtResumeUneFois) {
  // The journals have to be in place before the run, since the test compares what is written there
  // with the result.
  essai_net::TJournauxInstalles journaux;
  TBasePatchs b({9, 5, 0, 0});
  // A school type without label and two of its establishments.
  TypeGenreEtablissement g;
  const uint32_t genreVide = b.Inserer(b.Xi->XiGenreEtablissement(), g);
  TypeEtablissement e;
  e.NumeroGenreEtablissement = genreVide;
  e.Nom = e.NumeroRNE = "A";
  const uint32_t e1 = b.Inserer(b.Xi->XiEtablissement(), e);
  e.Nom = e.NumeroRNE = "B";
  const uint32_t e2 = b.Inserer(b.Xi->XiEtablissement(), e);
  // A family relation of element 0.
  TypeRelationFamille r;
  r.GenreFamille = GF_Eleves;
  const uint32_t r1 = b.Inserer(b.Xi->XiRelationFamille(), r);
  // The first establishment refused by an exception, the relations by an
  // error result.
  b.Service<IServiceEtablissement>("etablissement ")->Comportements["ModifierGenreEtablissement"] =
      [&](TCadreAppel& c) {
        // Only the first establishment is refused. The second goes through, which is why the
        // summary counts one item and not two.
        if (c.A<uint32_t>(0) == e1) throw Exception("établissement verrouillé");
      };
  b.Service<IServiceGenreEtablissement>("genre ");
  b.Service<IServiceFamille>("famille ")->Comportements["SupprimerTableauRelationsFamille"] = [&](TCadreAppel& c) {
    // The other way of refusing: no exception, but an error placed in the result at position 0.
    // Both must be counted alike.
    c.A<Intf<IResultat>>(0) = NouvelleErreur("relations protégées");
  };
  // Without classes the half-board patcher does nothing, so its missing service cannot add a
  // failure to the result.
  b.Xi->ParametresDemiPension()->SetGenresRessources({ProfesseurEx});
  const Intf<IResultat> resultat = b.Executer();
  ASSERT_NE(resultat, nullptr);
  // Exactly two summaries, one for each patcher with a refusal, in the order in which they ran.
  EXPECT_EQ(Incomplets(resultat),
            (TNoms{"Correctif de version \"genres d'établissement sans libellé\" : 1 élément(s) ignoré(s)",
                   "Correctif de version \"relations de famille sans élément\" : 1 élément(s) ignoré(s)"}));
  std::vector<std::string> articles, resumes;
  for (const std::string& l : journaux.Entrees()) {
    // Separates the lines about a single record from the summary lines, of which there must be two
    // each.
    if (l.find("article ignoré") != std::string::npos) articles.push_back(l);
    if (l.find("Correctif de version incomplet") != std::string::npos) resumes.push_back(l);
  }
  ASSERT_EQ(articles.size(), 2u) << testing::PrintToString(journaux.Entrees());
  // The journal gives both the record's number in its table and its Ident, which is read here from
  // the record itself.
  const auto ident = [](auto* table, uint32_t n) { return std::to_string(table->Donnees(n)->Ident); };
  EXPECT_NE(articles[0].find("Correctif \"genres d'établissement sans libellé\", TXiEtablissement n° " +
                             std::to_string(e1) + " (ident " + ident(b.Xi->XiEtablissement(), e1) +
                             ") : établissement verrouillé"),
            std::string::npos)
      << articles[0];
  // Checked in two parts: patcher, table and number here, then the service's own message, leaving
  // the text between them free.
  EXPECT_NE(articles[1].find("Correctif \"relations de famille sans élément\", TXiRelationFamille n° " +
                             std::to_string(r1)),
            std::string::npos)
      << articles[1];
  EXPECT_NE(articles[1].find("relations protégées"), std::string::npos) << articles[1];
  // Once per patcher.
  EXPECT_EQ(resumes.size(), 2u);
  (void)e2;
}

// On a client of a data server a patcher's changes stay in the local copy:
// its transaction is a simulation, served by the base's local services.
TEST(Patcheurs, SurUnClientLesChangementsRestentLocaux) {
  TBasePatchs b({12, 0, 2, 0});
  TypeRelationFamille r;
  r.GenreFamille = GF_Eleves;
  b.Inserer(b.Xi->XiRelationFamille(), r);
  // Two hubs for the same interface, told apart by their prefix: this one in the fixture's local
  // list, the other in the client's list.
  b.Service<IServiceFamille>("local ");
  auto client = std::make_unique<essai_uti::TListeServicesEssai>();
  // The plain pointer remains usable after the list is moved into the network base, which then
  // owns the object it points to.
  essai_uti::TListeServicesEssai* distante = client.get();
  b.Service<IServiceFamille>("distant ", distante);
  b.Net->SetProxiesClient(std::move(client));
  // Makes sure the root really goes through the client's list before the run; otherwise the test
  // would prove nothing.
  ASSERT_EQ(b.Xi->ListeProxies(), distante);
  EXPECT_EQ(b.Executer(), nullptr);
  // The single call went to the local service, and no entry starts with "distant".
  EXPECT_EQ(b.Appels, TNoms{"local SupprimerTableauRelationsFamille"});
  // The transaction switches the root to the local services for its duration, so the client's list
  // must be back afterwards.
  EXPECT_EQ(b.Xi->ListeProxies(), distante);
}

// --- a failing patcher while a base file is read

class TInstanciateurPatchsEssai : public TPersonnalisationNetBase {
 public:
  TInstanciateurPatchsEssai() : TPersonnalisationNetBase(&ListeNetFormatterClassKC()) {}
  // Called while the file is being read. Gives three patchers: one that works, one that changes a
  // record and then fails, and one meant for conversions, so that the effect of the failure on the
  // others can be seen.
  Intf<IListePatchsNetBase> GetListePatchs(TNetBase* base) override {
    // Correct for this test alone, which builds its root as a TBaseXiDeuxTables; the cast does not
    // check it.
    auto* xi = static_cast<essai_net::TBaseXiDeuxTables*>(base->BaseXi());
    auto* l = Nouveau<TListeEssai>(xi, PNV_KC, base->VersionLue());
    Intf<IListePatchsNetBase> garde(static_cast<IListePatchsNetBase*>(l));
    // Changes a copy of the record and passes it to Modifier, so that the change goes through the
    // table and can be undone.
    auto renommer = [xi](const std::string& de, const std::string& en) {
      for (uint32_t n : xi->FArticles->GetNumerosArticles()) {
        auto a = *xi->FArticles->Donnees(n);
        if (a.Nom != de) continue;
        a.Nom = en;
        xi->FArticles->Modifier(n, a);
      }
    };
    // The actions capture the list as a plain pointer. An interface reference stored in the list's
    // own patchers would keep the list alive for ever.
    l->AjouterPatcheur({PNV_KC}, {12, 0, 0}, {}, "renommer", [=] {
      // Opens the patcher's modifications before the first change to the table.
      l->DebuterModifications();
      renommer("ancien", "corrigé");
    });
    l->AjouterPatcheur({PNV_KC}, {12, 0, 0}, {}, "en échec", [=] {
      l->DebuterModifications();
      renommer("second", "perdu");
      // Raised after the record has been changed, so that there is something to roll back.
      throw Exception("cassé");
    });
    // Runs on the 11.5 file without any bounds, and its counter shows that the list goes on after
    // the failure.
    l->AjouterPatcheur({PNV_KC}, {}, {OAP_SurConversionBase}, "conversion", [this] { ++Conversions; });
    return garde;
  }
  int Conversions = 0;
};

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, which the check
// on `avant` would catch.
std::string Octets(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

TEST(Patcheurs, EchecDUnPatcheurALaLectureLaisseLeFichierIntact) {
  const std::string dossier = ::testing::TempDir() + "patcheurs";
  std::filesystem::create_directories(dossier);
  const std::string chemin = dossier + "/ancienne.kal";
  // The folder is reused from one run to the next, so a file left there earlier is removed first.
  std::filesystem::remove(chemin);
  {
    // The scope ends the life of the writing base before the file is examined and read by another
    // one.
    essai_net::TBaseFichierEssai ancienne({11, 5, 0, 0});
    ancienne.Creer(chemin);
    // One record for each patcher: "ancien" for the one that succeeds, "second" for the one that
    // fails.
    ancienne.CreerArticle("ancien", 7);
    ancienne.CreerArticle("second", 8);
    ancienne.Enregistrer();
  }
  const std::string avant = Octets(chemin);
  ASSERT_FALSE(avant.empty());

  essai_net::TBaseNetEssai::Initialiser();
  auto xi = TBaseXi::Creer<essai_net::TBaseXiDeuxTables>();
  auto* instanciateur = Nouveau<TInstanciateurPatchsEssai>();
  TPossede<essai_net::TNetBaseEssai> net(Nouveau<essai_net::TNetBaseEssai>(
      xi.get(), Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(instanciateur))));
  Intf<IResultat> erreurs;
  net->LireBaseDepuisFichiers(chemin, {}, nullptr, 0, 0, 0, nullptr, nullptr, erreurs);
  // A failing patcher does not prevent the base from loading.
  ASSERT_TRUE(net->EstChargee());
  // The patcher before and the one after ran; the failing one's change is
  // undone and reported under the reading's errors.
  std::set<std::string> libelles;
  for (uint32_t n : xi->FArticles->GetNumerosArticles()) libelles.insert(xi->FArticles->Donnees(n)->Nom);
  // The first renaming is kept, while "second" has its old name back: "perdu" would mean that the
  // failed patcher's change had survived.
  EXPECT_EQ(libelles, (std::set<std::string>{"corrigé", "second"}));
  EXPECT_EQ(instanciateur->Conversions, 1);
  const std::string texte = Texte(erreurs.get());
  EXPECT_NE(texte.find("PATCHS CORRECTIFS"), std::string::npos) << texte;
  // The message names the patcher and repeats the text of its exception.
  EXPECT_NE(texte.find("\"en échec\" en échec : cassé"), std::string::npos) << texte;
  // Closed and released before the comparison, so that anything written to the file at that point
  // would be noticed as well. The corrections live in memory, and the file keeps its old content.
  net->Fermer();
  net.reset();
  EXPECT_EQ(Octets(chemin), avant);
}

}  // namespace

}  // namespace essai_netbase_patcheurs
