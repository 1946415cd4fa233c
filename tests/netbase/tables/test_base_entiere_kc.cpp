// The whole product base through its file: every table the program writes
// holds records, the base is written to a file, read into a fresh base and
// compared table by table, record by record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/netbase/tables/ServicesTablesKCEssai.h"
#include "core/rpc/ServiceInvocable.h"
#include "model/Horloge.h"
#include "model/ParametresDemiPension.h"
#include "model/services/Matiere_idl.h"
#include "netbase/NetBaseKC.h"
#include "netbase/NetXi.h"
#include "netbase/tables/NetTableKC_LibelleClasse.h"
#include "netbase/tables/NetTableKC_MemoCours.h"
#include "netbase/tables/NetTableKC_Photo.h"
#include "netbase/tables/NetTableKC_ProtectionRessource.h"
#include "netbase/tables/NetTableKC_Ressource.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/netbase/FichierBaseAncienEssai.h"
// After the tables' fixtures, which name ::essai from within kc.
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_tables_base_entiere_kc {

using namespace kc;
using namespace essai_tables;

namespace {

// The tables only files older than the program's hold.
const std::set<std::string> kTablesAnciennes = {"MEMOCOURS", "LIBELLECLASSE", "LIBELLESALLE", "PHO"};

// A product base over the descriptors' test root (its handles on the
// tables), with the real network base of the product; the header service
// its creation asks for.
// Without the version patchers (their own tests read older files).
class TInstanciateurSansPatcheurs : public essai_produit::TInstanciateurProduitEssai {
 public:
  bool AvecPatcheurs() override { return false; }
};

// Another list's services, as the network base's local list.
class TListeRelais : public TListeProxiesServicesAbstraite {
 public:
  explicit TListeRelais(TListeProxiesServicesAbstraite* liste) : FListe(liste) {}
  bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) override { return FListe->ChercherProxy(iid, proxy); }
  void Vider() override {}

 private:
  TListeProxiesServicesAbstraite* FListe;
};

// Opens a file of an older version too (the default check leaves that to
// the program's conversion question).
class TNetBaseKCEssai : public TNetBaseKC {
 public:
  using TNetBaseKC::TNetBaseKC;
  int32_t VerifierFichier(const TListeNetFormatterClass& liste, int32_t code, TNetFormatterClass classe,
                          const TypeVersion& version, uint32_t produit, Intf<IResultat>& erreur) override {
    const int32_t v = TNetBaseKC::VerifierFichier(liste, code, classe, version, produit, erreur);
    return v == 0 && code == 1 ? 1 : v;
  }
};

struct TBaseEntiere {
  explicit TBaseEntiere(bool avecPatcheurs = true) {
    essai_net::TBaseNetEssai::Initialiser();
    Xi = TBaseXi::Creer<TBaseXiTablesKC>();
    Entete = Nouveau<essai_produit::TServiceEnteteEssai>(Xi->XiEntete(), &Journal);
    Liste.Ajouter(IServiceEntete::IID, Intf<IInterface>(static_cast<IServiceEntete*>(Entete)));
    essai_produit::TInstanciateurProduitEssai* instanciateur =
        avecPatcheurs ? Nouveau<essai_produit::TInstanciateurProduitEssai>() : Nouveau<TInstanciateurSansPatcheurs>();
    Net.reset(Nouveau<TNetBaseKCEssai>(0, Xi.get(), 0,
                                  Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(instanciateur)),
                                  nullptr));
    Xi->SetListeProxies(&Liste);
    Net->SetProduitFichier(PNV_KC);
    Net->SetVersionFichier(Net->GetVersionCourante(), false);
  }
  // A hub answering the resource interface `i` whose ModifierLibelleLong
  // changes the resource's long label.
  void ServiceLibelleLong(TInterfaceGenerique i, const char* prefixe) {
    auto* s = Nouveau<TServiceGeneriqueEssai>(&Appels);
    Gardes.emplace_back(s->AsIInterface());
    s->Initialiser(InfoInterfaceGenerique(i));
    s->Prefixe = prefixe;
    TBaseXiTablesKC* b = Xi.get();
    s->Comportements["ModifierLibelleLong"] = [b](TCadreAppel& cadre) {
      TypeRessource r = *b->Ressources->Donnees(cadre.A<uint32_t>(0));
      r.LibelleLong = cadre.A<std::string>(1);
      b->Ressources->Modifier(cadre.A<uint32_t>(0), r);
    };
    Liste.Ajouter(IIDInterfaceGenerique(i), Intf<IInterface>(s->InterfaceGeneree()));
  }
  // A hub answering interface I that records "prefixe + operation".
  template <class I>
  TServiceGeneriqueEssai* Service(const char* prefixe) {
    auto* s = Nouveau<TServiceGeneriqueEssai>(&Appels);
    Gardes.emplace_back(s->AsIInterface());
    s->Initialiser(InfoServiceDe<I>());
    s->Prefixe = prefixe;
    Liste.Ajouter(I::IID, Intf<IInterface>(s->InterfaceGeneree()));
    return s;
  }
  ~TBaseEntiere() {
    Net.reset();
    Xi->SetListeProxies(nullptr);
  }
  essai_uti::TListeServicesEssai Liste;
  essai_produit::TJournal Journal;
  TJournalServices Appels;
  std::vector<Intf<IInterface>> Gardes;
  essai_produit::TServiceEnteteEssai* Entete = nullptr;
  TPossede<TBaseXiTablesKC> Xi;
  TPossede<TNetBaseKC> Net;
};

// Empty when the bytes are equal; else where they first differ, with up to
// 16 bytes around it on both sides.
std::string Difference(const std::vector<uint8_t>& lu, const std::vector<uint8_t>& ecrit) {
  const auto d = std::mismatch(lu.begin(), lu.end(), ecrit.begin(), ecrit.end());
  if (d.first == lu.end() && d.second == ecrit.end()) return "";
  const std::ptrdiff_t position = d.first - lu.begin();
  auto hexa = [position](const std::vector<uint8_t>& o) {
    std::string s;
    char c[4];
    for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(position - 8, 0);
         k < std::min<std::ptrdiff_t>(position + 8, static_cast<std::ptrdiff_t>(o.size())); ++k) {
      std::snprintf(c, sizeof(c), "%02x ", o[static_cast<size_t>(k)]);
      s += c;
    }
    return s;
  };
  return "first difference at byte " + std::to_string(position) + ", read " + hexa(lu) + ", written " + hexa(ecrit);
}

std::string TexteResultat(const Intf<IResultat>& r) {
  if (!r) return "";
  std::string s = r->GetMessage();
  for (const auto& e : r->GetTousLesResultats()) s += "\n" + e->GetMessage();
  return s;
}

TEST(BaseEntiereKC, EveryTagHasItsRoutineAndNoTableIsLeftInMemoryOnly) {
  ASSERT_EQ(TablesBaseKC().size(), 152u);
  std::set<std::string> decrites;
  for (const TEntreeTableKC& e : DescripteursTablesKC()) decrites.insert(e.Tag);
  for (const std::string& tag : TablesBaseKC()) {
    EXPECT_TRUE(decrites.contains(tag)) << tag;
    EXPECT_TRUE(InstanciateurTableKC(tag)) << tag;
  }
  EXPECT_EQ(decrites.size(), 152u);
  TBaseEntiere b;
  Intf<IResultat> e;
  b.Net->Creer(nullptr, true, e);
  ASSERT_TRUE(b.Net->EstChargee()) << TexteResultat(e);
  // Registered: every table of the current version, and each table of the
  // root has its network table (none got the placeholder store).
  size_t enregistrees = 0;
  for (const std::string& tag : TablesBaseKC())
    if (b.Net->Table(tag)) {
      EXPECT_FALSE(kTablesAnciennes.contains(tag)) << tag;
      ++enregistrees;
    }
  EXPECT_EQ(enregistrees, 148u);
  for (TXiClientServeur_* xi : b.Xi->Tables()) {
    Intf<IPersistanceXi> persistance;
    xi->GetPersistance(persistance);
    ASSERT_TRUE(persistance) << xi->NomClasse();
    std::string nom;
    persistance->GetNom(nom);
    EXPECT_FALSE(nom.ends_with("_tmp")) << nom;
  }
}

TEST(BaseEntiereKC, EveryTableWrittenToAFileAndReadBackRecordByRecord) {
  // Every write dates the last change: the clock is fixed.
  THorlogeFixe horloge(TDateTime(46000.25));
  const std::filesystem::path dossier = std::filesystem::path(kc::essai::DossierEssais()) / "base-entiere";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier / "source");
  // The source has a file of the same name (its identity card names it).
  TBaseEntiere a;
  Intf<IResultat> e;
  a.Net->CreerNouvelleBase((dossier / "source" / "Base.kal").string(), {}, nullptr, nullptr, 0, 0, 0, nullptr, e);
  ASSERT_TRUE(a.Net->EstChargee()) << TexteResultat(e);
  // The records of the tables' fixtures in place of the initial articles.
  a.Xi->ViderTables();
  // Prefixes are read without their leading plus sign: the default one, which
  // new resources take, is stored without it.
  a.Xi->ParametresConfiguration()->SetIndicatifSMSDefaut("33");
  RemplirTables(*a.Xi, CreerReferences(*a.Xi));
  TypeSignatureCP signature;
  signature.Libelle = "Directeur des études";
  signature.Logo = {1, 2, 3};
  a.Xi->Signatures->Creer(signature);
  // Then the initial articles a base holds once opened (those the fixtures
  // did not make).
  a.Xi->CreerArticlesInitiaux(nullptr, false);
  // A class without calendar, a room without site and a teacher without
  // authorisation profile take the default one when read: the fixtures'
  // resources, made before those, get it here, as a base of the program
  // holds them.
  for (uint32_t n : NumerosDe(*a.Xi->Ressources)) {
    TypeRessource r = *a.Xi->Ressources->Donnees(n);
    if (r.Genre == TypeGenreRessource::Salle) {
      if (r.NumeroSite == 0) r.NumeroSite = a.Xi->Sites->GetSiteParDefaut(TypeGenreRessource::Salle);
    } else if (r.Genre == TypeGenreRessource::Classe && r.NumeroCalendrier == 0) {
      r.NumeroCalendrier = a.Xi->Calendriers->GetCalendrierParDefaut();
    } else if (r.Genre == TypeGenreRessource::Professeur && r.NumeroAutorisation == 0) {
      r.NumeroAutorisation = a.Xi->Autorisations->GetAutorisationPredefinie();
    }
    a.Xi->Ressources->Modifier(n, r);
  }
  // At least one record in every table the program writes.
  std::vector<std::string> tags;
  for (const std::string& tag : TablesBaseKC())
    if (TNetXi* t = a.Net->Table(tag)) {
      ASSERT_NE(t->Xi(), nullptr) << tag;
      EXPECT_GT(t->Xi()->GetNbArticles(), 0u) << tag;
      tags.push_back(tag);
    }
  ASSERT_EQ(tags.size(), 148u);

  const std::string chemin = (dossier / "Base.kal").string();
  const std::vector<uint8_t> image = essai_produit::Image(*a.Net);
  std::ofstream(chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

  TBaseEntiere b;
  Intf<IResultat> lecture;
  b.Net->LireBaseDepuisFichiers(chemin, {}, nullptr, 0, 0, 0, nullptr, nullptr, lecture);
  ASSERT_TRUE(b.Net->EstChargee()) << TexteResultat(lecture);
  // No conversion error, no anomaly of any kind.
  EXPECT_EQ(TexteResultat(lecture), "");
  for (const std::string& tag : tags) {
    TNetXi* ta = a.Net->Table(tag);
    TNetXi* tb = b.Net->Table(tag);
    ASSERT_NE(tb, nullptr) << tag;
    ASSERT_NE(tb->Xi(), nullptr) << tag;
    EXPECT_EQ(tb->Xi()->GetNbArticles(), ta->Xi()->GetNbArticles()) << tag;
    // The records in the order of their table, as their section holds them.
    EXPECT_EQ(Difference(EcrireSection(*tb), EcrireSection(*ta)), "") << tag;
  }
  // The base written again from what was read: the same file (its header,
  // parameters and sections).
  const essai_ancien::TImageBase relue = essai_ancien::Decouper(essai_produit::Image(*b.Net)),
                                 ecrite = essai_ancien::Decouper(image);
  EXPECT_EQ(relue.Entete, ecrite.Entete);
  EXPECT_EQ(Difference(relue.Parametres, ecrite.Parametres), "");
  ASSERT_EQ(relue.Sections.size(), ecrite.Sections.size());
  for (size_t i = 0; i < relue.Sections.size(); ++i)
    EXPECT_EQ(Difference(relue.Sections[i].Corps, ecrite.Sections[i].Corps), "") << relue.Sections[i].Nom;
  // A few references resolved through the read.
  const TypeCours* c = b.Xi->Cours->Donnees(NumerosDe(*b.Xi->Cours)[1]);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(b.Xi->Typologies->Donnees(c->NumeroTypologie)->Nom, "TD");
  EXPECT_EQ(b.Xi->Ponderations->Donnees(c->NumeroPonderationApresApport)->Denominateur, 2);
  EXPECT_EQ(b.Xi->Matieres->Donnees(c->NumeroMatiere)->Libelle, "Mathématiques");
  b.Net->Fermer();
  a.Net->Fermer();
  std::filesystem::remove_all(dossier);
}

// The sections only files older than the program's hold, each read from a
// small file of such a version (header, parameters and sections in that
// version's layout): the former long labels of classes and rooms reach their
// resources through the resource services, the course memos are taken.
TEST(BaseEntiereKC, SectionsOfOlderFilesReadFromSmallOlderFiles) {
  using essai_ancien::TSectionDonnee;
  TBaseEntiere source;
  Intf<IResultat> e;
  source.Net->Creer(nullptr, true, e);
  const essai_ancien::TImageBase image = essai_ancien::Decouper(essai_produit::Image(*source.Net));
  const std::filesystem::path dossier = std::filesystem::path(kc::essai::DossierEssais()) / "fichiers-anciens";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  const auto genre = [](TypeGenreRessource g) { return static_cast<uint32_t>(g); };
  for (const TypeVersion& version : {TypeVersion{9, 5, 0, 0}, TypeVersion{10, 0, 0, 5}, TypeVersion{10, 5, 0, 0}}) {
    SCOPED_TRACE(version.EnChaine());
    std::vector<TSectionDonnee> sections;
    if (version < TypeVersion{10, 0, 0}) {
      TypeNetRessourceAvant_10_0_0 classe, salle;
      classe.Ident = 1, classe.Genre = genre(TypeGenreRessource::Classe), classe.Nom = "L1";
      salle.Ident = 2, salle.Genre = genre(TypeGenreRessource::Salle), salle.Nom = "B12";
      sections.push_back({"RESSOURCE", "TNetRessourceAvant_10_0_0", SectionDe(std::vector{classe, salle})});
    } else {
      TypeNetRessourceAvant_11_0_0 classe, salle;
      classe.Ident = 1, classe.Genre = genre(TypeGenreRessource::Classe), classe.Nom = "L1";
      salle.Ident = 2, salle.Genre = genre(TypeGenreRessource::Salle), salle.Nom = "B12";
      sections.push_back({"RESSOURCE", "TNetRessourceAvant_11_0_0", SectionDe(std::vector{classe, salle})});
    }
    sections.push_back({"LIBELLECLASSE", "TNetLibelleClasse",
                        SectionDe(std::vector{TypeNetLibelleClasse{1, 1, "Licence première année"}})});
    sections.push_back(
        {"LIBELLESALLE", "TNetLibelleSalle", SectionDe(std::vector{TypeNetLibelleSalle{1, 2, "Bâtiment B, salle 12"}})});
    sections.push_back({"MEMOCOURS", "TNetMemoCours", SectionDe(std::vector{TypeNetMemoCours{7, "texte sept"}})});
    if (!(version < TypeVersion{10, 0, 0}))
      sections.push_back({"PHO", "TNetPhoto", SectionDe(std::vector<TypeNetPhoto>{})});
    const std::string chemin = (dossier / ("Base-" + version.EnChaine() + ".kal")).string();
    essai_ancien::EcrireFichier(
        chemin, essai_ancien::FichierAncien(image, version, essai_ancien::ParametresAvant11(*source.Net, version),
                                            sections));
    TBaseEntiere b(false);
    b.ServiceLibelleLong(TInterfaceGenerique::Classe, "classe ");
    b.ServiceLibelleLong(TInterfaceGenerique::Salle, "salle ");
    Intf<IResultat> lecture;
    b.Net->LireBaseDepuisFichiers(chemin, {}, nullptr, 0, 0, 0, nullptr, nullptr, lecture);
    ASSERT_TRUE(b.Net->EstChargee()) << TexteResultat(lecture);
    EXPECT_EQ(TexteResultat(lecture), "");
    EXPECT_EQ(b.Net->VersionLue(), version);
    const uint32_t classe = b.Xi->Ressources->NumeroDeIdent(1), salle = b.Xi->Ressources->NumeroDeIdent(2);
    ASSERT_NE(classe, 0u);
    ASSERT_NE(salle, 0u);
    EXPECT_EQ(b.Xi->Ressources->Donnees(classe)->LibelleLong, "Licence première année");
    EXPECT_EQ(b.Xi->Ressources->Donnees(salle)->LibelleLong, "Bâtiment B, salle 12");
    EXPECT_EQ(b.Appels, (TJournalServices{"classe ModifierLibelleLong", "salle ModifierLibelleLong"}));
    b.Net->Fermer();
  }
  std::filesystem::remove_all(dossier);
}

// The access protections of a room in a file of version 10.0.0.5, written
// byte by byte as that version stored them: each administered party in 5
// bytes, its genre byte (0 a group copy, 1 a user copy), then the copy's
// Ident. Both parties reach their copies; a genre beyond the two refuses its
// protection alone.
TEST(BaseEntiereKC, AdministeredPartiesOfAnOlderFile) {
  TBaseEntiere source;
  Intf<IResultat> e;
  source.Net->Creer(nullptr, true, e);
  ASSERT_TRUE(source.Net->EstChargee()) << TexteResultat(e);
  TypeCopieGroupeUtilisateur groupe{0, 0, "Scolarité"};
  const uint32_t identGroupe = source.Xi->CopiesGroupes->IdentDeNumero(source.Xi->CopiesGroupes->Creer(groupe));
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  const uint32_t identCopie = source.Xi->Copies->IdentDeNumero(source.Xi->Copies->Creer(copie));
  const essai_ancien::TImageBase image = essai_ancien::Decouper(essai_produit::Image(*source.Net));

  constexpr uint32_t kSalle = 40;
  TypeNetRessourceAvant_11_0_0 salle;
  salle.Ident = kSalle, salle.Genre = static_cast<uint32_t>(TypeGenreRessource::Salle), salle.Nom = "B12";
  const struct {
    uint32_t Ident;
    uint8_t Genre;
    uint32_t IdentAdministre;
  } protections[] = {{1, 0, identGroupe}, {2, 1, identCopie}, {3, 2, identCopie}};
  essai_parametres::TOctets section;
  section.Cardinal(3).Cardinal(3);
  for (const auto& p : protections) {
    section.Cardinal(kCanaryArticle).Cardinal(p.Ident);
    section.Octet(static_cast<uint8_t>(TypeGenreRessource::Salle)).Cardinal(kSalle);
    section.Octet(p.Genre).Cardinal(p.IdentAdministre);
  }
  // 4 + 4 canary, then Ident, genre, resource and the party: 4 + 1 + 4 + 5.
  ASSERT_EQ(section.o.size(), 8u + 3u * (4u + 14u));

  const TypeVersion version{10, 0, 0, 5};
  const std::filesystem::path dossier = std::filesystem::path(kc::essai::DossierEssais()) / "administres-anciens";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  const std::string chemin = (dossier / "Base.kal").string();
  essai_ancien::EcrireFichier(
      chemin, essai_ancien::FichierAncien(
                  image, version, essai_ancien::ParametresAvant11(*source.Net, version),
                  {image.Section("CopieGroupeUtilisateur"), image.Section("COPIEUTILISATEUR"),
                   {"RESSOURCE", "TNetRessourceAvant_11_0_0", SectionDe(std::vector{salle})},
                   {"PROTECTIONRESSOURCE", "TNetProtectionRessource", section.o}}));
  TBaseEntiere b(false);
  Intf<IResultat> lecture;
  b.Net->LireBaseDepuisFichiers(chemin, {}, nullptr, 0, 0, 0, nullptr, nullptr, lecture);
  ASSERT_TRUE(b.Net->EstChargee()) << TexteResultat(lecture);
  EXPECT_EQ(b.Net->VersionLue(), version);
  const std::string texte = TexteResultat(lecture);
  EXPECT_NE(texte.find("Valeur hors bornes TypeGenreAdministre (2)"), std::string::npos) << texte;
  TXiProtectionRessource& lues = *b.Xi->ProtectionsRessources;
  ASSERT_EQ(lues.GetNbArticles(), 2u) << texte;
  const uint32_t numeroSalle = b.Xi->Ressources->NumeroDeIdent(kSalle);
  ASSERT_NE(numeroSalle, 0u);
  const TypeAdministre attendus[] = {{TypeGenreAdministre::Grp, b.Xi->CopiesGroupes->NumeroDeIdent(identGroupe)},
                                     {TypeGenreAdministre::User, b.Xi->Copies->NumeroDeIdent(identCopie)}};
  for (uint32_t ident : {1u, 2u}) {
    SCOPED_TRACE(ident);
    const uint32_t n = lues.NumeroDeIdent(ident);
    ASSERT_NE(n, 0u);
    const TypeProtectionRessource* p = lues.Donnees(n);
    EXPECT_NE(p->Administre.NumeroAdministre, 0u);
    EXPECT_EQ(p->Administre, attendus[ident - 1]);
    EXPECT_EQ(p->GenreRessource, TypeGenreRessource::Salle);
    EXPECT_EQ(p->NumeroRessource, numeroSalle);
  }
  EXPECT_EQ(lues.NumeroDeIdent(3), 0u);
  b.Net->Fermer();
  std::filesystem::remove_all(dossier);
}

// A 9.5 file with two subjects without label, read with the version
// patchers: the subject service refuses the first deletion, which is skipped
// with its journal line, and the read's result says once that the patcher
// ignored one item; the second subject is removed.
TEST(BaseEntiereKC, RefusedItemOfAnOlderFileSkippedAndReported) {
  TBaseEntiere source;
  Intf<IResultat> e;
  source.Net->Creer(nullptr, true, e);
  // No other patcher of 9.5 finds anything to do.
  source.Xi->ParametresDemiPension()->SetGenresRessources({});
  for (const char* code : {"A", "B"}) {
    TypeMatiere m;
    source.Xi->Matieres->InitialiserArticle(m);
    m.CodeMatiere = code;
    source.Xi->Matieres->Creer(m);
  }
  const essai_ancien::TImageBase image = essai_ancien::Decouper(essai_produit::Image(*source.Net));
  const std::filesystem::path dossier = std::filesystem::path(kc::essai::DossierEssais()) / "correctif-refuse";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  const std::string chemin = (dossier / "Base.kal").string();
  const TypeVersion version{9, 5, 0, 0};
  essai_ancien::EcrireFichier(chemin, essai_ancien::FichierAncien(image, version,
                                                                  essai_ancien::ParametresAvant11(*source.Net, version),
                                                                  {image.Section("MATIERE")}));
  essai_net::TJournauxInstalles journaux;
  TBaseEntiere b;
  // The patchers' transaction binds the root to the base's local list: the
  // test's list answers there too.
  b.Net->SetProxiesLocaux(std::make_unique<TListeRelais>(&b.Liste));
  TBaseXiTablesKC* xi = b.Xi.get();
  uint32_t refusee = 0;
  b.Service<IServiceMatiere>("matiere ")->Comportements["Supprimer"] = [&](TCadreAppel& c) {
    const uint32_t n = c.A<uint32_t>(1);
    if (refusee == 0) {
      refusee = n;
      c.A<Intf<IResultat>>(0) = NouvelleErreur("matière verrouillée");
      return;
    }
    xi->Matieres->Supprimer(n);
  };
  Intf<IResultat> lecture;
  b.Net->LireBaseDepuisFichiers(chemin, {}, nullptr, 0, 0, 0, nullptr, nullptr, lecture);
  ASSERT_TRUE(b.Net->EstChargee()) << TexteResultat(lecture);
  EXPECT_EQ(b.Appels, (TJournalServices{"matiere Supprimer", "matiere Supprimer"})) << TexteResultat(lecture);
  ASSERT_NE(refusee, 0u);
  EXPECT_EQ(NumerosDe(*b.Xi->Matieres), std::vector<uint32_t>{refusee});
  const std::string texte = TexteResultat(lecture);
  EXPECT_NE(texte.find("PATCHS CORRECTIFS"), std::string::npos) << texte;
  EXPECT_NE(texte.find("Correctif de version \"matières sans libellé\" : 1 élément(s) ignoré(s)"), std::string::npos)
      << texte;
  std::vector<std::string> articles;
  for (const std::string& l : journaux.Entrees())
    if (l.find("article ignoré") != std::string::npos) articles.push_back(l);
  ASSERT_EQ(articles.size(), 1u) << testing::PrintToString(journaux.Entrees());
  EXPECT_NE(articles[0].find("Correctif \"matières sans libellé\", TXiMatiere n° " + std::to_string(refusee)),
            std::string::npos)
      << articles[0];
  EXPECT_NE(articles[0].find("matière verrouillée"), std::string::npos) << articles[0];
  b.Net->Fermer();
  std::filesystem::remove_all(dossier);
}

}  // namespace

}  // namespace essai_tables_base_entiere_kc
