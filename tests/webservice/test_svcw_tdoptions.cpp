// The TD/options interface over a published base whose resource, partition,
// TD, option, curriculum, grouping and course services record every call
// and apply the changes to the base as the data server's broadcast would;
// some calls are refused on demand. Reads and changes go through SOAP
// requests to the run time.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/object/DictionnaireExtensions.h"
#include "core/text/FormatDateTime.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Cursus.h"
#include "model/Eleves.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/ParametresConfiguration.h"
#include "model/Periodes.h"
#include "model/PublisherBase.h"
#include "model/RelationsCours.h"
#include "model/RequetesMatieres.h"
#include "model/Ressources.h"
#include "model/services/Cours_idl.h"
#include "model/services/Cursus_idl.h"
#include "model/services/Partition_idl.h"
#include "model/services/Ressource_idl.h"
#include "placement/CacheEffectifCalcule.h"
#include "placement/CacheLiens.h"
#include "tests/commun/Essais.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/placement/RacineEssai.h"
#include "tests/placement/ServicesEnregistreurs.h"
#include "tests/webservice/AppelSoapEssai.h"
#include "tests/webservice/RessourcesSvcWEssai.h"
#include "webservice/KcSvcW_TDOptions_soap.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RuntimeSoap.h"
#include "webservice/operations/SvcWAdmin.h"
#include "webservice/operations/SvcWTDOptions.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_svcw_tdoptions {

using namespace kc;
using essai_traitements::TAppel;
using essai_traitements::TServiceEnregistreur;

namespace {

using G = TypeGenreRessource;

using essai_svcw::kRefusService;
using essai_svcw::kRejet;

// Runs each test against a small base of two promotions, their partitions, TDs, options and one
// teacher. A test sends a SOAP request, the operation under test may call one of the recording
// services, and the behaviour programmed for that service writes the change to Racine, so that a
// later read request sees it. The helpers write straight to the tables and leave no trace in
// Appels(), which therefore shows just what the operations asked for. Refusees and NonSupprimables
// are looked up at the moment of each call, so a test can change them between two requests.
class TTDOptionsSvcW : public essai_traitements::RacineAvecServices {
 protected:
  // The order matters: the base class provides Racine, the registrations give the service
  // pointers, and Programmer dereferences four of these. The records come last and are written
  // directly to the tables, so a test starts with an empty call log without calling OublierAppels
  // first.
  void SetUp() override {
    RacineAvecServices::SetUp();
    EnregistrerInterfacesSvcW();
    DefinirFabriquesSvcW();
    DefinirRacineSvcW(nullptr);
    Ressources = &Inscrire<IServiceRessource>();
    Partitions = &Inscrire<IServicePartition>();
    TDs = &Inscrire<IServiceTD>();
    Options = &Inscrire<IServiceOption>();
    Cursus = &Inscrire<IServiceRessourceCursus>();
    Groupes = &Inscrire<IServiceGroupe>();
    Programmer();

    // L1: partition "Groupes" holding TD A (td1) and TD B, the unnamed
    // partition holding the option Anglais; M1: only its unnamed partition
    // and the option Espagnol; Martin, a teacher.
    L1 = Creer(G::Classe, "Licence 1", "L1");
    Martin = Creer(G::Professeur, "Martin", "MA");
    // A partition carries the number of its promotion, so the promotion has to exist first. The
    // TDs and options below name their partition in turn. No direct relation between a promotion
    // and its TDs is written here; a test that needs one adds it with Relier.
    Groupes1 = Partition(L1, "Groupes");
    Options1 = Partition(L1, "");
    TdA = Creer(G::TD, "TD A", "td1", Groupes1);
    TdB = Creer(G::TD, "TD B", "TB", Groupes1);
    Anglais = Creer(G::Option, "Anglais", "ANG", Options1);
    M1 = Creer(G::Classe, "Master 1", "M1");
    Options2 = Partition(M1, "");
    Espagnol = Creer(G::Option, "Espagnol", "ESP", Options2);
  }

  // The extension dictionary is a singleton, so a session left under this identifier would still
  // be there for the next test of the process. The removal runs after each test, including those
  // that never called Session().
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionUtilisateurConnecte::IID);
    RacineAvecServices::TearDown();
  }

  // Gives the caller a reference to the installed session, whose Administrateur flag can be
  // switched in the middle of a test. A test that does not depend on the user's rights has no need
  // to call it.
  essai_svcw::TSessionAdministrateurEssai& Session() { return essai_svcw::InstallerSessionEssai(); }

  // The services apply what they are asked to the base, unless the operation
  // is in Refusees; the deletions keep the numbers of NonSupprimables.
  void Programmer() {
    // The operations of the resource service are refused under their bare name, such as
    // "ModifierNom". Those programmed in this method carry a prefix, such as
    // "Partition.ModifierNom" or "TD.Creer", because several services have operations of the same
    // name and one entry must not refuse two of them.
    essai_svcw::ProgrammerRessourcesEssai(*Ressources, *Racine, Refusees, NonSupprimables, Supprimes);
    // The reference returned by Valeur for "ANumeroCree" is the output parameter: the number
    // assigned to it is what the calling operation receives as the new record. Partition here is
    // the fixture's helper, which writes the record to the table.
    Partitions->Comportements["Creer"] = [this](const TAppel& a) {
      // The refusal is thrown before anything is written, so a refused creation leaves the tables
      // as they were. The tests that compare the record counts before and after a fault depend on
      // this.
      if (Refusees.count("Partition.Creer")) throw Exception(kRefusService);
      a.Valeur<uint32_t>("ANumeroCree") = Partition(a.Valeur<uint32_t>("ANumeroClasse"), a.Valeur<std::string>("ANom"));
    };
    // Reads the whole record, replaces the name and writes it back, so that the promotion number
    // and the other fields survive the renaming.
    Partitions->Comportements["ModifierNom"] = [this](const TAppel& a) {
      if (Refusees.count("Partition.ModifierNom")) throw Exception(kRefusService);
      TypePartition p;
      Racine->XiPartition()->LireArticleExistant(a.Valeur<uint32_t>("ANumeroPartition"), p);
      p.Nom = a.Valeur<std::string>("ANom");
      Racine->XiPartition()->Modifier(a.Valeur<uint32_t>("ANumeroPartition"), p);
    };
    // Deletes the partitions one by one and answers with those it kept. With p1 and p3 in
    // NonSupprimables, a call for p1, p2, p3 deletes p2 and answers with p1 and p3. Refusees is
    // not consulted here: a test that wants the whole call to fail replaces this behaviour by one
    // that throws.
    Partitions->Comportements["SupprimerTableau"] = [this](const TAppel& a) {
      // The array is noted before any deletion, so Supprimes shows what the service was asked for
      // and not what was deleted. The loop below then reads this stored copy, which stays in place
      // because nothing is added to Supprimes while it runs.
      Supprimes.push_back(a.Tableau("ATableauPartitions"));
      std::vector<uint32_t> echecs;
      for (uint32_t n : Supprimes.back()) {
        if (NonSupprimables.count(n)) {
          echecs.push_back(n);
        } else {
          Racine->XiPartition()->Supprimer(n);
        }
      }
      // A null answer stands for a deletion without failure; otherwise the result carries the
      // numbers that were kept, and the operation turns them into the keys of its message.
      a.Repondre(echecs.empty() ? nullptr : essai_traitements::ResultatTableau(0, echecs));
    };
    // Creations: code, name, colour, partition, relations with the other
    // TDs, head count.
    TDs->Comportements["Creer"] = [this](const TAppel& a) {
      // Thrown before the entry is added to Creations, so that list holds accepted creations only,
      // and an index in it counts successes and not attempts.
      if (Refusees.count("TD.Creer")) throw Exception(kRefusService);
      // The six values are kept as text so that one vector can hold them all. The colour, the
      // relations flag and the head count are not copied to the record created below, so this
      // entry is the only place where a test can check them.
      Creations.push_back({a.Valeur<std::string>("ACode"), a.Valeur<std::string>("ANom"),
                           std::to_string(a.Valeur<TColor>("ACouleur")),
                           std::to_string(a.Valeur<uint32_t>("ANumeroPartition")),
                           a.Valeur<bool>("ACreerRelationsTDs") ? "relations" : "sans relations",
                           std::to_string(a.Valeur<uint32_t>("AEffectif"))});
      // A partition number of 0 reaches Creer as "no partition", and the record is then made
      // without a partition relation.
      a.Valeur<uint32_t>("ANumeroCree") = Creer(G::TD, a.Valeur<std::string>("ANom"), a.Valeur<std::string>("ACode"),
                                                a.Valeur<uint32_t>("ANumeroPartition"));
    };
    Options->Comportements["Creer"] = [this](const TAppel& a) {
      if (Refusees.count("Option.Creer")) throw Exception(kRefusService);
      // The slot of the relations flag is filled with an empty text because this call does not
      // read such a parameter. It keeps the head count at index 5 and the partition at index 3, as
      // for a TD.
      Creations.push_back({a.Valeur<std::string>("ACode"), a.Valeur<std::string>("ANom"),
                           std::to_string(a.Valeur<TColor>("ACouleur")),
                           std::to_string(a.Valeur<uint32_t>("ANumeroPartition")), "",
                           std::to_string(a.Valeur<uint32_t>("AEffectif"))});
      a.Valeur<uint32_t>("ANumeroCree") = Creer(G::Option, a.Valeur<std::string>("ANom"),
                                                a.Valeur<std::string>("ACode"), a.Valeur<uint32_t>("ANumeroPartition"));
    };
  }

  // A resource, in the partition when one is given.
  uint32_t Creer(G genre, const std::string& nom, const std::string& code, uint32_t partition = 0) {
    TypeRessource r;
    // The genre decides how the record is initialised, so this call has to come before the name
    // and code are set, or it could overwrite them.
    Racine->XiRessource()->InitialiserRessource(r, genre);
    r.Nom = nom;
    r.Code = code;
    const uint32_t n = Racine->XiRessource()->Creer(r);
    // Promotions, teachers and groupings are made with 0 and get no relation. For a TD or an
    // option, this relation is what ties it to its partition and, through the partition's
    // NumeroClasse, to its promotion.
    if (partition != 0) {
      TypeRelationRessourcePartition rp;
      Racine->XiRelationRessourcePartition()->InitialiserArticle(rp);
      rp.NumeroRessource = n;
      rp.NumeroPartition = partition;
      Racine->XiRelationRessourcePartition()->Creer(rp);
    }
    return n;
  }
  // Makes a named partition, or with an empty name the unnamed one in which this fixture places
  // the options. Nothing is checked: a second call with the same name makes a second partition.
  // The result is a record number, which has to go through ClePart or P before it is sent in a
  // request.
  uint32_t Partition(uint32_t classe, const std::string& nom) {
    TypePartition p;
    Racine->XiPartition()->InitialiserArticle(p);
    p.NumeroClasse = classe;
    p.Nom = nom;
    return Racine->XiPartition()->Creer(p);
  }
  // A relation from the first resource to the second.
  void Relier(uint32_t r1, uint32_t r2) {
    TypeRelationRessources rel;
    Racine->XiRelationRessources()->InitialiserArticle(rel);
    // The genres are copied from the two records, so both resources must already exist. The
    // direction counts: in these tests the container, a promotion or a grouping, comes first and
    // its TD or option second.
    rel.GenreRessource1 = R(r1).Genre;
    rel.NumeroRessource1 = r1;
    rel.GenreRessource2 = R(r2).Genre;
    rel.NumeroRessource2 = r2;
    Racine->XiRelationRessources()->Creer(rel);
  }
  // Hands a copy of the record to the caller's function, then writes the whole copy back, so the
  // fields the function does not touch keep their values. It bypasses the resource service: the
  // change is neither refused by Refusees nor seen in Appels().
  template <class F>
  void Changer(uint32_t numero, F&& f) {
    TypeRessource r;
    Racine->XiRessource()->LireArticleExistant(numero, r);
    f(r);
    Racine->XiRessource()->Modifier(numero, r);
  }
  // The result of Donnees is dereferenced at once, so the number must be that of an existing
  // record. Tests use it to look at the stored fields themselves, without going through a read
  // operation.
  const TypeRessource& R(uint32_t numero) { return *Racine->XiRessource()->Donnees(numero); }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    Racine->XiEleve()->InitialiserArticle(e);
    e.Nom = nom;
    return Racine->XiEleve()->Creer(e);
  }
  // Enrols a student without setting any date; a test that needs a leaving date fills the record
  // itself. The genre is taken from the resource, so the same helper serves a TD, an option and a
  // promotion.
  void Membre(uint32_t eleve, uint32_t ressource) {
    TypeRelationRessourceEleve m;
    Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
    m.GenreRessource = R(ressource).Genre;
    m.NumeroRessource = ressource;
    m.NumeroEleve = eleve;
    Racine->XiRelationRessourceEleve()->Creer(m);
  }
  // A manual link record, as the data server would have it.
  void LienManuel(uint32_t r1, uint32_t r2) {
    // The two numbers are stored in the order given and nobody is notified. The tests therefore
    // write these records before they create the link cache; a link added later has to be
    // announced through the publisher, as the "AjouterLien" behaviour below does.
    TypeLiensPartie lien;
    Racine->XiLiensPartie()->InitialiserArticle(lien);
    lien.NumeroRessource1 = r1;
    lien.NumeroRessource2 = r2;
    Racine->XiLiensPartie()->Creer(lien);
  }
  std::string CleEleve(uint32_t eleve) { return std::to_string(Racine->XiEleve()->IdentDeNumero(eleve)); }
  uint32_t Matiere(const std::string& libelle) {
    TypeMatiere m;
    Racine->XiMatiere()->InitialiserArticle(m);
    m.Libelle = libelle;
    return Racine->XiMatiere()->Creer(m);
  }
  std::string CleMatiere(uint32_t matiere) { return std::to_string(Racine->XiMatiere()->IdentDeNumero(matiere)); }
  // Record numbers and keys are two different things: the tables and services work with numbers,
  // while the requests and answers carry the keys given by IdentDeNumero. Cle and ClePart give a
  // key as an integer for ListeCles, C and P give it as text for a single parameter or an expected
  // answer.
  uint32_t Cle(uint32_t numero) { return Racine->XiRessource()->IdentDeNumero(numero); }
  std::string C(uint32_t numero) { return std::to_string(Cle(numero)); }
  uint32_t ClePart(uint32_t partition) { return Racine->XiPartition()->IdentDeNumero(partition); }
  std::string P(uint32_t partition) { return std::to_string(ClePart(partition)); }
  // Goes back from a key in an answer to the record number. std::stoul throws on a text that holds
  // no number, so the answer should be known to contain a key before this is called.
  uint32_t Numero(const std::string& cle) {
    return Racine->XiRessource()->NumeroDeIdent(static_cast<uint32_t>(std::stoul(cle)));
  }
  // Every call the services received, "Service.Operation", in order.
  std::vector<std::string> Appels() const {
    // The result is grouped by service in the order listed below, and call order holds only inside
    // one service. A creation of a TD followed by a change of its UID would thus show
    // "Ressource.ModifierIdentifiant" before "TD.Creer". A service that a test registers itself,
    // such as the course service, is not included.
    std::vector<std::string> v;
    for (const auto& [nom, s] :
         {std::pair{"Ressource", Ressources}, std::pair{"Partition", Partitions}, std::pair{"TD", TDs},
          std::pair{"Option", Options}, std::pair{"RessourceCursus", Cursus}, std::pair{"Groupe", Groupes}})
      for (const std::string& op : s->Appels) v.push_back(std::string(nom) + "." + op);
    return v;
  }
  // Clears the call logs only. Supprimes, Creations and Refusees keep their content, so indexes
  // into the first two go on counting from the start of the test.
  void OublierAppels() {
    for (TServiceEnregistreur* s : {Ressources, Partitions, TDs, Options, Cursus, Groupes}) s->Appels.clear();
  }

  // Assigned in SetUp from the references that Inscrire returns; the fixture does not delete them.
  TServiceEnregistreur *Ressources = nullptr, *Partitions = nullptr, *TDs = nullptr, *Options = nullptr,
                       *Cursus = nullptr, *Groupes = nullptr;
  std::set<std::string> Refusees;
  // Holds record numbers, not keys. The same set serves partitions and resources, so a number
  // entered for a partition also protects the resource that happens to bear that number.
  std::set<uint32_t> NonSupprimables;
  // One entry for each deletion call, with the record numbers in the order in which the service
  // received them.
  std::vector<std::vector<uint32_t>> Supprimes;
  std::vector<std::vector<std::string>> Creations;
  // All of these are record numbers. They are passed as they are to the helpers that write to the
  // tables, and through C, Cle, P or ClePart when they go into a request.
  uint32_t L1 = 0, M1 = 0, Martin = 0, Groupes1 = 0, Options1 = 0, Options2 = 0, TdA = 0, TdB = 0, Anglais = 0,
           Espagnol = 0;
};

using essai_svcw::TRetourSoap;
using TParties = essai_svcw::TPartiesSoap;

// Key arrays prepared by ListeCles are sent as TD/option keys. An array of partition keys needs
// SoapPartitions, or items written out with their own tag as some tests do. For a single key the
// choice makes no difference, so both helpers are used for those.
TRetourSoap Soap(const std::string& operation, const TParties& parties = {}) {
  return essai_svcw::AppelSoap("IKcSvcWTDOptions", "TKcSvcWCleTDOption", operation, parties);
}
// The partition arrays are written with their own item type.
TRetourSoap SoapPartitions(const std::string& operation, const TParties& parties) {
  return essai_svcw::AppelSoap("IKcSvcWTDOptions", "TKcSvcWClePartition", operation, parties);
}

std::string ListeCles(const std::vector<uint32_t>& cles) { return essai_svcw::ListeClesSoap(cles); }

// Writes week numbers without checking them, which lets a test send 0 or 53 on purpose. With no
// week it gives "[]", the notation these tests use for an empty array.
std::string Semaines(const std::vector<int>& semaines) {
  std::string s;
  for (int n : semaines) s += "<TKcSvcWSemaine>" + std::to_string(n) + "</TKcSvcWSemaine>";
  return s.empty() ? "[]" : s;
}

// The count is that of the copies, not of bytes: "é" repeated 31 times is 31 characters but 62
// bytes in UTF-8.
std::string Repeter(const std::string& motif, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += motif;
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Checks of texts, before any service call

TEST_F(TTDOptionsSvcW, ChecksOfPartitionNamesComeBeforeAnyCall) {
  // The three messages are mutually exclusive and one blank shows the limit between the first two:
  // " " is not empty, so it gets the message about spaces. A tab at the end counts as a space as
  // well.
  const std::string vide = "Le nom d'une partition ne doit pas être vide.";
  const std::string espace = "Le nom d'une partition ne doit pas commencer ni finir par un espace.";
  const std::string longueur = "Le nom d'une partition ne doit pas dépasser 30 caractères.";
  // The length limit is tried on both sides: 30 letters are accepted and 31 refused. The accepted
  // row is the one that has to reach the service, all the others must stop before it.
  struct {
    std::string nom, faute;
  } cas[] = {
      {"", vide},           {" ", espace},        {" Groupes", espace},  {"Groupes ", espace},
      {"Groupes\t", espace}, {Repeter("p", 30), ""}, {Repeter("p", 31), longueur}, {Repeter("é", 31), longueur},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE("\"" + c.nom + "\"");
    OublierAppels();
    const uint32_t avant = Racine->XiPartition()->GetNbArticles();
    // M1 starts with its unnamed partition only, so the accepted name cannot meet a partition
    // already called that.
    const TRetourSoap creee = Soap("CreerPartitionDeLaPromotion", {{"APromotion", C(M1)}, {"ANom", c.nom}});
    EXPECT_EQ(creee.Faute, c.faute);
    if (!c.faute.empty()) {
      EXPECT_TRUE(Appels().empty());
      // Compared with the count taken before the request: a refused name must leave no partition
      // behind.
      EXPECT_EQ(Racine->XiPartition()->GetNbArticles(), avant);
      // The same check in the lookup (before the promotion is converted)
      // and in the renaming.
      EXPECT_EQ(Soap("AccederPartitionParPromotionEtNom", {{"APromotion", "7777"}, {"ANom", c.nom}}).Faute, c.faute);
      // The renaming is sent with the key of an existing partition, so the only thing wrong in the
      // request is the name.
      EXPECT_EQ(Soap("ModifierNomPartition", {{"APartition", P(Groupes1)}, {"ANom", c.nom}}).Faute, c.faute);
      EXPECT_TRUE(Appels().empty());
    } else {
      // The list must be exactly this one call: the creation asks nothing else of the services.
      EXPECT_EQ(Appels(), std::vector<std::string>{"Partition.Creer"});
      // Stops the test here if no key came back, since the next line reads the first value without
      // checking.
      ASSERT_EQ(creee.Valeurs.size(), 1u);
      EXPECT_EQ(Soap("NomPartition", {{"APartition", creee.Valeurs[0]}}).Valeurs, std::vector<std::string>{c.nom});
    }
  }
}

TEST_F(TTDOptionsSvcW, ChecksOfTDAndOptionTextsComeBeforeAnyCall) {
  const std::string nomVide = "Le nom d'un TD / d'une option ne doit pas être vide.";
  const std::string nomEspace = "Le nom d'un TD / d'une option ne doit pas commencer ni finir par un espace.";
  const std::string nomLong = "Le nom d'un TD / d'une option ne doit pas dépasser 50 caractères.";
  const std::string codeEspace = "Le code d'un TD / d'une option ne doit pas commencer ni finir par un espace.";
  const std::string codeLong = "Le code d'un TD / d'une option ne doit pas dépasser 16 caractères.";
  const std::string uidEspace =
      "L'UID-identifiant d'un TD / d'une option ne doit pas commencer ni finir par un espace.";
  const std::string uidLong = "L'UID-identifiant d'un TD / d'une option ne doit pas dépasser 80 caractères.";
  // Each row gives the three texts and the fault expected for both creations. The two last rows
  // have several wrong texts at once and fix the order of the checks: a UID of 81 letters is
  // reported before an empty name, and a name of 51 before a code that starts with a space.
  struct {
    std::string nom, code, uid, faute;
  } cas[] = {
      {"", "C", "", nomVide},
      {"TD\t", "C", "", nomEspace},
      {" TD", "C", "", nomEspace},
      {Repeter("n", 50), "C", "", ""},
      {Repeter("n", 51), "C", "", nomLong},
      {"TD", "", "", ""},  // an empty code is accepted
      {"TD", "C ", "", codeEspace},
      {"TD", Repeter("c", 16), "", ""},
      {"TD", Repeter("c", 17), "", codeLong},
      {"TD", "C", " U", uidEspace},
      {"TD", "C", Repeter("u", 80), ""},
      {"TD", "C", Repeter("u", 81), uidLong},
      // The UID first, then the name, then the code.
      {"", " C", Repeter("u", 81), uidLong},
      {Repeter("n", 51), " C", "", nomLong},
  };
  // Numbers the accepted short names: the rows "TD" that succeed become "TD1", "TD2" and "TD3".
  // The accepted name of 50 letters gets no number, since a single digit more would make 51 and be
  // refused; it is unlike the others anyway.
  int serie = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE("nom \"" + c.nom + "\" code \"" + c.code + "\" uid \"" + c.uid + "\"");
    // Each creation gets its own name so that none finds an earlier one.
    const std::string suffixe = c.faute.empty() && c.nom.size() < 40 ? std::to_string(++serie) : "";
    // The same rows serve a TD and an option, because both creations share their checks and
    // messages. Only the parent differs: a partition key for the TD, a promotion key for the
    // option.
    for (const char* operation : {"CreerTDAvecIdentifiant", "CreerOptionDeLaPromotionAvecIdentifiant"}) {
      SCOPED_TRACE(operation);
      OublierAppels();
      const uint32_t avant = Racine->XiRessource()->GetNbArticles();
      const bool td = std::string(operation) == "CreerTDAvecIdentifiant";
      const TRetourSoap r =
          Soap(operation, {{td ? "APartition" : "APromotion", td ? P(Groupes1) : C(L1)},
                           {"ANom", c.nom + suffixe},
                           {"ACode", c.code},
                           {"AIdentifiant", c.uid}});
      EXPECT_EQ(r.Faute, c.faute);
      if (!c.faute.empty()) {
        // A wrong UID must be noticed before the creation, although it is stored after it.
        // Otherwise the request would fail and still leave a new TD or option in the base.
        EXPECT_TRUE(Appels().empty());
        EXPECT_EQ(Racine->XiRessource()->GetNbArticles(), avant);
      } else {
        ASSERT_EQ(r.Valeurs.size(), 1u);
        const uint32_t n = Numero(r.Valeurs[0]);
        EXPECT_EQ(R(n).Genre, td ? G::TD : G::Option);
        EXPECT_EQ(std::string(R(n).Code), c.code);
        // The UID is read from the stored record, which shows that the operation went on to set it
        // after the creation and did not just accept it.
        EXPECT_EQ(std::string(R(n).Identifiant), c.uid);
      }
    }
    // The lookups and the renaming check the same texts before reading.
    if (c.uid.empty() && !c.faute.empty()) {
      // The lookups have no UID parameter, so rows with a UID are left out, and rows without a
      // fault too. Key 7777 belongs to no record: receiving the message about the text, and not
      // one about the key, shows which check comes first.
      OublierAppels();
      EXPECT_EQ(Soap("AccederTDParPartitionNomEtCode", {{"APartition", "7777"}, {"ANom", c.nom}, {"ACode", c.code}}).Faute,
                c.faute);
      EXPECT_EQ(
          Soap("AccederOptionParPromotionNomEtCode", {{"APromotion", "7777"}, {"ANom", c.nom}, {"ACode", c.code}}).Faute,
          c.faute);
      EXPECT_TRUE(Appels().empty());
    }
  }
}

// ---------------------------------------------------------------------------
// Creation

TEST_F(TTDOptionsSvcW, CreationsGoThroughTheirServicesAndRejectEveryFailure) {
  // A TD: grey, its relations with the other TDs, no head count.
  const TRetourSoap td = Soap("CreerTD", {{"APartition", P(Groupes1)}, {"ANom", "TD C"}, {"ACode", "TC"}});
  // An assertion and not an expectation, because the following lines read the first creation and
  // the returned key.
  ASSERT_EQ(td.Faute, "");
  ASSERT_EQ(Creations.size(), 1u);
  // The colour 8421504 is 0x808080, that is 128 for each of red, green and blue. The partition is
  // expected as its record number, not as the key sent in the request, because the service
  // receives converted values.
  EXPECT_EQ(Creations[0], (std::vector<std::string>{"TC", "TD C", std::to_string(8421504), std::to_string(Groupes1),
                                                    "relations", "0"}));
  EXPECT_EQ(R(Numero(td.Valeurs.at(0))).Genre, G::TD);
  // An option: the promotion's unnamed partition, 0 when it has none.
  const uint32_t sansPartition = Creer(G::Classe, "Doctorat", "D");
  // L1 has two partitions. The one expected below is Options1, so the operation must pick the
  // unnamed partition and not simply the first of the promotion.
  EXPECT_EQ(Soap("CreerOptionDeLaPromotion", {{"APromotion", C(L1)}, {"ANom", "Allemand"}, {"ACode", "ALL"}}).Faute, "");
  EXPECT_EQ(Soap("CreerOptionDeLaPromotion", {{"APromotion", C(sansPartition)}, {"ANom", "Latin"}, {"ACode", ""}}).Faute,
            "");
  ASSERT_EQ(Creations.size(), 3u);
  EXPECT_EQ(Creations[1], (std::vector<std::string>{"ALL", "Allemand", std::to_string(8421504),
                                                    std::to_string(Options1), "", "0"}));
  // Index 3 is the partition. A promotion without an unnamed partition is no obstacle: the service
  // is called with 0, and the creation succeeds.
  EXPECT_EQ(Creations[2][3], "0");
  // A partition.
  const TRetourSoap partition = Soap("CreerPartitionDeLaPromotion", {{"APromotion", C(M1)}, {"ANom", "Langues"}});
  ASSERT_EQ(partition.Faute, "");
  EXPECT_EQ(Soap("PromotionPartition", {{"APartition", partition.Valeurs.at(0)}}).Valeurs,
            std::vector<std::string>{C(M1)});

  // Unknown keys give the creation message, not the invalid-key one.
  const std::string l1 = C(L1);
  // The rows go in pairs, first a parent key that does not exist, then a valid parent with the
  // service refusing. The caller gets the same message in both cases, with the key repeated as it
  // was sent.
  struct {
    const char* refus;
    const char* operation;
    TParties parties;
    std::string faute;
  } cas[] = {
      {"", "CreerTD", {{"APartition", "7777"}, {"ANom", "TD D"}, {"ACode", "TD"}},
       "Impossible de créer le TD de nom \"TD D\" et code \"TD\" pour la partition de clé \"7777\"."},
      {"TD.Creer", "CreerTD", {{"APartition", P(Groupes1)}, {"ANom", "TD D"}, {"ACode", "TD"}},
       "Impossible de créer le TD de nom \"TD D\" et code \"TD\" pour la partition de clé \"" + P(Groupes1) + "\"."},
      {"", "CreerOptionDeLaPromotion", {{"APromotion", "7777"}, {"ANom", "Russe"}, {"ACode", "RU"}},
       "Impossible de créer l'option de nom \"Russe\" et code \"RU\" pour la promotion de clé \"7777\"."},
      {"Option.Creer", "CreerOptionDeLaPromotionAvecIdentifiant",
       {{"APromotion", l1}, {"ANom", "Russe"}, {"ACode", "RU"}, {"AIdentifiant", "U-RU"}},
       "Impossible de créer l'option de nom \"Russe\" et code \"RU\" pour la promotion de clé \"" + l1 + "\"."},
      {"", "CreerPartitionDeLaPromotion", {{"APromotion", "7777"}, {"ANom", "Sport"}},
       "Impossible de créer la partition de nom \"Sport\" pour la promotion de clé \"7777\"."},
      {"Partition.Creer", "CreerPartitionDeLaPromotion", {{"APromotion", l1}, {"ANom", "Sport"}},
       "Impossible de créer la partition de nom \"Sport\" pour la promotion de clé \"" + l1 + "\"."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    Refusees = {c.refus};
    // Adds the resource and partition counts, so one comparison covers creations of TDs, options
    // and partitions alike.
    const uint32_t avant = Racine->XiRessource()->GetNbArticles() + Racine->XiPartition()->GetNbArticles();
    // These faults end with kRejet, unlike those of the text checks, which are compared without
    // it. Callers that compare messages have to know which of the two kinds they receive.
    EXPECT_EQ(Soap(c.operation, c.parties).Faute, c.faute + kRejet);
    EXPECT_EQ(Racine->XiRessource()->GetNbArticles() + Racine->XiPartition()->GetNbArticles(), avant);
  }
  // A name too long: the length message, the partition never looked at.
  EXPECT_EQ(Soap("CreerTD", {{"APartition", "7777"}, {"ANom", Repeter("n", 51)}, {"ACode", ""}}).Faute,
            "Le nom d'un TD / d'une option ne doit pas dépasser 50 caractères.");
}

// Creating with a UID takes two service calls, the creation and then the change of the UID. When
// the second one is refused, the caller receives a fault, yet the new record stays in the base:
// the first call is not undone.
TEST_F(TTDOptionsSvcW, ARefusedUidKeepsTheCreatedTDOrOption) {
  Refusees = {"ModifierIdentifiant"};
  const uint32_t avant = Racine->XiRessource()->GetNbArticles();
  EXPECT_EQ(Soap("CreerTDAvecIdentifiant",
                 {{"APartition", P(Groupes1)}, {"ANom", "TD C"}, {"ACode", "TC"}, {"AIdentifiant", "U-TC"}})
                .Faute,
            "Impossible d'affecter l'UID-identifiant \"U-TC\" au TD de nom \"TD C\" et code \"TC\" dans la partition "
            "de clé \"" + P(Groupes1) + "\"." + kRejet);
  EXPECT_EQ(Soap("CreerOptionDeLaPromotionAvecIdentifiant",
                 {{"APromotion", C(L1)}, {"ANom", "Russe"}, {"ACode", "RU"}, {"AIdentifiant", ""}})
                .Faute,
            "Impossible d'affecter l'UID-identifiant \"\" à l'option de nom \"Russe\" et code \"RU\" dans la "
            "promotion de clé \"" + C(L1) + "\"." + kRejet);
  // One TD and one option were created by the two requests that ended in a fault, hence two more
  // resources than before.
  EXPECT_EQ(Racine->XiRessource()->GetNbArticles(), avant + 2);
  // The TD is found again by its name and code, so a caller that received the fault can still get
  // the key of what was created.
  EXPECT_EQ(Soap("AccederTDParPartitionNomEtCode", {{"APartition", P(Groupes1)}, {"ANom", "TD C"}, {"ACode", "TC"}}).Faute,
            "");
}

// ---------------------------------------------------------------------------
// Keys, lists and lookups

TEST_F(TTDOptionsSvcW, ValidityOfPartitionAndTDOptionKeys) {
  const uint32_t k = ClePart(Groupes1);
  // The valid keys come back in the order given and with their duplicates: from k, 0, k the answer
  // is k, k. The opposite operation gives the rest, here a single 0.
  EXPECT_EQ(SoapPartitions("ClesPartitionsValidesTableauDePartitions", {{"ATableau", ListeCles({k, 0, k})}}).Valeurs,
            (std::vector<std::string>{P(Groupes1), P(Groupes1)}));
  EXPECT_EQ(SoapPartitions("ClesPartitionsInvalidesTableauDePartitions", {{"ATableau", ListeCles({k, 0, k})}}).Valeurs,
            std::vector<std::string>{"0"});
  // Existing is not enough to be valid: the promotion and the teacher are resources of the same
  // table, but their genre is neither TD nor option.
  struct {
    std::string cle;
    const char* valide;
  } cas[] = {{C(TdA), "true"}, {C(Anglais), "true"}, {C(L1), "false"}, {C(Martin), "false"}, {"0", "false"},
             {"999999", "false"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cle);
    EXPECT_EQ(Soap("CleTDOptionEstValide", {{"ATDOption", c.cle}}).Valeurs, std::vector<std::string>{c.valide});
  }
  EXPECT_EQ(Soap("ClePartitionEstValide", {{"APartition", P(Options1)}}).Valeurs, std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("ClesTDOptionsInvalidesTableauDeTDOptions", {{"ATableau", ListeCles({Cle(L1), Cle(TdA), 0})}}).Valeurs,
            (std::vector<std::string>{C(L1), "0"}));
  // A promotion's key is no TD/option key, yet the name reads it.
  EXPECT_EQ(Soap("NomTDOption", {{"ATDOption", C(L1)}}).Valeurs, std::vector<std::string>{"Licence 1"});
  // Contrasts with the promotion's key above: a key without any record faults, while one of
  // another genre is still read.
  EXPECT_EQ(Soap("NomTDOption", {{"ATDOption", "999999"}}).Faute, "La clé de TD / option 999999 n'est pas valide.");
  // The message names the wrong keys together, joined by "et", and leaves out the valid one. The
  // plural form of the sentence goes with it.
  EXPECT_EQ(SoapPartitions("NomsTableauDePartitions", {{"ATableau", ListeCles({k, 4444, 5555})}}).Faute,
            "Les clés de partitions 4444 et 5555 ne sont pas valides.");
}

// The three partitions are the two of L1 and the unnamed one of M1; the four TDs and options are
// TD A, TD B, Anglais and Espagnol. Lists put TDs before options whatever the promotion.
TEST_F(TTDOptionsSvcW, CountsAndLists) {
  // The unnamed partitions count.
  EXPECT_EQ(Soap("NombrePartitions").Valeurs, std::vector<std::string>{"3"});
  EXPECT_EQ(Soap("ToutesLesPartitions").Valeurs, (std::vector<std::string>{P(Groupes1), P(Options1), P(Options2)}));
  EXPECT_EQ(Soap("NombreTDOptions").Valeurs, std::vector<std::string>{"4"});
  // TDs before options.
  EXPECT_EQ(Soap("TousLesTDOptions").Valeurs, (std::vector<std::string>{C(TdA), C(TdB), C(Anglais), C(Espagnol)}));
  // Gives an option of M1 the code that TD A already has. A code is not unique, so the search has
  // to return every match, TD first.
  const uint32_t optionTd1 = Creer(G::Option, "Option td1", "td1", Options2);
  EXPECT_EQ(Soap("TousLesTDOptionsDeCode", {{"ACode", "td1"}}).Valeurs,
            (std::vector<std::string>{C(TdA), C(optionTd1)}));
  EXPECT_EQ(Soap("TDOptionEstUnTD", {{"ATDOption", C(TdA)}}).Valeurs, std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("TDOptionEstUnTD", {{"ATDOption", C(Anglais)}}).Valeurs, std::vector<std::string>{"false"});
  // The array mixes the genres and repeats TD A. The two filters do not complain about the
  // promotion's key, they both drop it, and TD A comes out twice because duplicates are kept.
  const std::string t = ListeCles({Cle(Anglais), Cle(TdA), Cle(L1), Cle(TdA)});
  EXPECT_EQ(Soap("RestreindreTableauDeTDOptionsAuxTD", {{"ATableau", t}}).Valeurs,
            (std::vector<std::string>{C(TdA), C(TdA)}));
  EXPECT_EQ(Soap("RestreindreTableauDeTDOptionsAuxOptions", {{"ATableau", t}}).Valeurs,
            std::vector<std::string>{C(Anglais)});
}

TEST_F(TTDOptionsSvcW, LookupsAndTheirMessages) {
  // TD B and Anglais deliberately share a UID, so the lookup has to choose between a TD and an
  // option.
  Changer(TdB, [](TypeRessource& r) { r.Identifiant = "U-X"; });
  Changer(Anglais, [](TypeRessource& r) { r.Identifiant = "U-X"; });
  Changer(Espagnol, [](TypeRessource& r) { r.Identifiant = "U-ESP"; });
  const std::string l1 = C(L1);
  // The first two hits are asked for with another letter case, "groupes" for "Groupes" and "TD1"
  // for "td1", and must still be found. Espagnol exists, but in M1: asked for under L1 it must
  // count as absent. A valid parent without a match and an unknown parent key give different
  // messages.
  struct {
    const char* operation;
    TParties parties;
    std::string cle, faute;
  } cas[] = {
      {"AccederPartitionParPromotionEtNom", {{"APromotion", l1}, {"ANom", "groupes"}}, P(Groupes1), ""},
      {"AccederPartitionParPromotionEtNom", {{"APromotion", l1}, {"ANom", "Langues"}}, "",
       "Aucune partition de la promotion de clé \"" + l1 + "\" n'a pour nom \"Langues\"."},
      {"AccederPartitionParPromotionEtNom", {{"APromotion", "7777"}, {"ANom", "Groupes"}}, "",
       "La clé de promotion 7777 n'est pas valide."},
      {"AccederTDParPartitionNomEtCode", {{"APartition", P(Groupes1)}, {"ANom", "TD A"}, {"ACode", "TD1"}}, C(TdA), ""},
      {"AccederTDParPartitionNomEtCode", {{"APartition", P(Groupes1)}, {"ANom", "TD Z"}, {"ACode", "TZ"}}, "",
       "Aucun TD de la partition de clé \"" + P(Groupes1) + "\" n'a pour nom et code \"TD Z\" et \"TZ\"."},
      {"AccederOptionParPromotionNomEtCode", {{"APromotion", l1}, {"ANom", "Anglais"}, {"ACode", "ANG"}}, C(Anglais), ""},
      {"AccederOptionParPromotionNomEtCode", {{"APromotion", l1}, {"ANom", "Espagnol"}, {"ACode", "ESP"}}, "",
       "Aucune option de la promotion de clé \"" + l1 + "\" n'a pour nom et code \"Espagnol\" et \"ESP\"."},
      // A TD before an option of the same UID.
      {"AccederTDOptionParIdentifiant", {{"AIdentifiant", "U-X"}}, C(TdB), ""},
      {"AccederTDOptionParIdentifiant", {{"AIdentifiant", "U-ESP"}}, C(Espagnol), ""},
      {"AccederTDOptionParIdentifiant", {{"AIdentifiant", "U-Y"}}, "",
       "Aucun TD ou option n'a pour UID-identifiant \"U-Y\"."},
      {"AccederTDOptionParIdentifiant", {{"AIdentifiant", ""}}, "",
       std::string("Impossible d'accéder à un TD ou une option par un identifiant vide.") + kRejet},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation + std::string(" ") + c.parties[0].second);
    const TRetourSoap r = Soap(c.operation, c.parties);
    EXPECT_EQ(r.Faute, c.faute);
    // The key is compared only when a record is expected; for the other rows the fault is the
    // whole result.
    if (c.faute.empty()) EXPECT_EQ(r.Valeurs, std::vector<std::string>{c.cle});
  }
  EXPECT_TRUE(Appels().empty());
}

// ---------------------------------------------------------------------------
// Deletion

TEST_F(TTDOptionsSvcW, DeletionsNameWhatTheServiceKept) {
  // Adds three partitions so that the service can keep the first and the last and delete the
  // middle one.
  const uint32_t p1 = Partition(M1, "A"), p2 = Partition(M1, "B"), p3 = Partition(M1, "C");
  NonSupprimables = {p1, p3, TdA, TdB};
  // The key of p1 is given twice. The service must receive each number once, in the order of first
  // appearance, and the message must name p1 once as well.
  EXPECT_EQ(SoapPartitions("SupprimerTableauDePartitions", {{"ATableau", ListeCles({ClePart(p1), ClePart(p2), ClePart(p3), ClePart(p1)})}}).Faute,
            "Impossible de supprimer les partitions de clés " + P(p1) + " et " + P(p3) + ".");
  ASSERT_EQ(Supprimes.size(), 1u);
  EXPECT_EQ(Supprimes[0], (std::vector<uint32_t>{p1, p2, p3}));
  EXPECT_FALSE(Racine->XiPartition()->ArticleExiste(p2));
  // TDs and options go through the resource service, whose deletion fills the same lists. Anglais
  // is really deleted although its two neighbours are kept: a partial failure does not undo the
  // rest.
  EXPECT_EQ(Soap("SupprimerTableauDeTDOptions", {{"ATableau", ListeCles({Cle(TdA), Cle(Anglais), Cle(TdB)})}}).Faute,
            "Impossible de supprimer les TD / options de clés " + C(TdA) + " et " + C(TdB) + ".");
  EXPECT_FALSE(Racine->XiRessource()->ArticleExiste(Anglais));
  // The operation on one key has its own message in the singular, not the plural one with a single
  // key in it.
  EXPECT_EQ(Soap("SupprimerTDOption", {{"ATDOption", C(TdA)}}).Faute,
            "Impossible de supprimer le TD / l'option de clé " + C(TdA) + ".");
  // An empty array calls nothing; an unknown key deletes nothing.
  OublierAppels();
  EXPECT_EQ(SoapPartitions("SupprimerTableauDePartitions", {{"ATableau", "[]"}}).Faute, "");
  // Espagnol comes first and is valid, but it must survive: the whole array is converted to record
  // numbers before the service is called, so one unknown key stops everything.
  EXPECT_EQ(Soap("SupprimerTableauDeTDOptions", {{"ATableau", ListeCles({Cle(Espagnol), 4444})}}).Faute,
            "La clé de TD / option 4444 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());
  // A refused call names every partition given.
  Partitions->Comportements["SupprimerTableau"] = [](const TAppel&) { throw Exception(kRefusService); };
  // When the service throws, there is no result telling what was kept, so the message can only
  // name what was requested. p1 still exists at this point because the first deletion kept it.
  EXPECT_EQ(SoapPartitions("SupprimerPartition", {{"APartition", P(p1)}}).Faute,
            "Impossible de supprimer la partition de clé " + P(p1) + ".");
}

// ---------------------------------------------------------------------------
// Properties

TEST_F(TTDOptionsSvcW, ReadersOfEveryProperty) {
  TypeCalendrier cal;
  cal.Libelle = "Semestres";
  // Two calendars are needed so that the array read below can show a different answer for each
  // resource.
  const uint32_t semestres = Racine->XiCalendrier()->Creer(cal);
  cal.Libelle = "Annuel";
  const uint32_t annuel = Racine->XiCalendrier()->Creer(cal);
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  // 2 places an hour: 9 places are 4 h 30.
  Changer(TdA, [&](TypeRessource& r) {
    r.LibelleLong = "Groupe A du matin";
    r.Identifiant = "U-A";
    r.Email = "tda@univ.fr";
    r.EffectifSaisi = 24;
    r.MaxHeuresJour = 9;
    // At 2 places an hour, 60 places are 30 hours, read back as "30h00".
    r.MaxHeuresHebdo = 60;
    r.Proprietaire = durand;
    r.NumeroCalendrier = semestres;
  });
  // Without limits nor owner.
  Changer(Anglais, [&](TypeRessource& r) {
    // Zero means no limit here, and no owner for the field below; both are read as an empty text,
    // not as "0h00" or as a fault.
    r.MaxHeuresJour = 0;
    r.MaxHeuresHebdo = 0;
    r.Proprietaire = 0;
    r.NumeroCalendrier = annuel;
  });
  // TD A is given twice, so the expected answers have three entries: the array reads answer entry
  // by entry and do not merge duplicates.
  const std::string t = ListeCles({Cle(TdA), Cle(Anglais), Cle(TdA)});
  struct {
    // Each row pairs the operation on one key with its counterpart on an array. The parameters in
    // autres are sent to both. An empty separator gives the form "4h30", while ":" gives "4:30".
    const char *unique, *tableau;
    TParties autres;
    std::vector<std::string> attendu;  // for TD A, Anglais, TD A
  } cas[] = {
      {"NomTDOption", "NomsTableauDeTDOptions", {}, {"TD A", "Anglais", "TD A"}},
      {"CodeTDOption", "CodesTableauDeTDOptions", {}, {"td1", "ANG", "td1"}},
      {"IdentifiantTDOption", "IdentifiantsTableauDeTDOptions", {}, {"U-A", "", "U-A"}},
      {"LibelleLongTDOption", "LibellesLongsTableauDeTDOptions", {}, {"Groupe A du matin", "", "Groupe A du matin"}},
      {"EMailTDOption", "EMailsTableauDeTDOptions", {}, {"tda@univ.fr", "", "tda@univ.fr"}},
      {"EffectifSaisiTDOption", "EffectifsSaisisTableauDeTDOptions", {}, {"24", "0", "24"}},
      {"MHJTDOption", "MHJTableauDeTDOptions", {{"ASeparateur", ""}}, {"4h30", "", "4h30"}},
      {"MHJTDOption", "MHJTableauDeTDOptions", {{"ASeparateur", ":"}}, {"4:30", "", "4:30"}},
      {"MHHTDOption", "MHHTableauDeTDOptions", {{"ASeparateur", ""}}, {"30h00", "", "30h00"}},
      {"ProprietaireTDOption", "ProprietairesTableauDeTDOptions", {}, {"Durand Paul", "", "Durand Paul"}},
      {"CalendrierTDOption", "CalendriersTableauDeTDOptions", {}, {"Semestres", "Annuel", "Semestres"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tableau);
    TParties parties{{"ATableau", t}};
    parties.insert(parties.end(), c.autres.begin(), c.autres.end());
    const TRetourSoap r = Soap(c.tableau, parties);
    EXPECT_EQ(r.Faute, "");
    EXPECT_EQ(r.Valeurs, c.attendu);
    TParties une{{"ATDOption", C(Anglais)}};
    une.insert(une.end(), c.autres.begin(), c.autres.end());
    // The single read is made for Anglais, whose value is the second of the three expected ones.
    EXPECT_EQ(Soap(c.unique, une).Valeurs, std::vector<std::string>{c.attendu[1]});
    // The key array is always the first part, so it can be replaced while the separator stays. One
    // unknown key makes the whole read fail; no partial answer is given for TD A.
    parties[0].second = ListeCles({Cle(TdA), 4444});
    EXPECT_EQ(Soap(c.tableau, parties).Faute, "La clé de TD / option 4444 n'est pas valide.");
  }
  // This array goes through Soap, which would give its items the TD/option type, so the items are
  // written out with the partition type. The unnamed partition is read as an empty name and keeps
  // its place in the answer.
  EXPECT_EQ(Soap("NomsTableauDePartitions", {{"ATableau", "<TKcSvcWClePartition>" + P(Options1) +
                                                              "</TKcSvcWClePartition><TKcSvcWClePartition>" +
                                                              P(Groupes1) + "</TKcSvcWClePartition>"}})
                .Valeurs,
            (std::vector<std::string>{"", "Groupes"}));
  // An owner number that names no user copy (any more) still fails.
  copie.Nom = "Parti";
  const uint32_t parti = Racine->XiCopieUtilisateur()->Creer(copie);
  // The owner is set while the user copy still exists, then the copy is deleted. TD B is left with
  // a number that leads nowhere, which is different from 0, the value for no owner.
  Changer(TdB, [&](TypeRessource& r) { r.Proprietaire = parti; });
  Racine->XiCopieUtilisateur()->Supprimer(parti);
  // Makes sure the deletion of the user copy did not reset the owner. If it had, the next read
  // would succeed for a reason that has nothing to do with the case being tried.
  ASSERT_EQ(R(TdB).Proprietaire, parti);
  EXPECT_NE(Soap("ProprietairesTableauDeTDOptions", {{"ATableau", ListeCles({Cle(Anglais), Cle(TdB)})}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
}

// A TD or option without calendar (made while its base had no default
// calendar): its calendar's reads fault naming it, with the query's
// missing-record exception.
TEST_F(TTDOptionsSvcW, CalendrierAbsentNommeLeTDOuLOption) {
  // TD A gets a calendar and Anglais none, so the array read can show that one resource without
  // calendar fails the whole request, and that the message names this one and not its neighbour.
  TypeCalendrier cal;
  cal.Libelle = "Semestres";
  const uint32_t semestres = Racine->XiCalendrier()->Creer(cal);
  Changer(TdA, [&](TypeRessource& r) { r.NumeroCalendrier = semestres; });
  Changer(Anglais, [](TypeRessource& r) { r.NumeroCalendrier = 0; });
  const std::string sansCalendrier = "Le TD ou l'option de clé " + C(Anglais) + " n'a pas de calendrier.";
  struct {
    const char* operation;
    TParties parties;
    std::string faute;
  } const cas[] = {
      {"CalendrierTDOption", {{"ATDOption", C(TdA)}}, ""},
      {"CalendrierTDOption", {{"ATDOption", C(Anglais)}}, sansCalendrier},
      {"CalendriersTableauDeTDOptions", {{"ATableau", ListeCles({Cle(TdA), Cle(Anglais)})}}, sansCalendrier},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation + (" " + c.parties[0].second));
    const TRetourSoap r = Soap(c.operation, c.parties);
    EXPECT_EQ(r.Faute, c.faute);
    if (c.faute.empty()) EXPECT_EQ(r.Valeurs, std::vector<std::string>{"Semestres"});
  }
  // Calls the operation directly, without SOAP, because a SOAP fault only carries the text. This
  // is how the type of the exception can be checked.
  TSvcWTDOptions tdOptions;
  EXPECT_THROW(tdOptions.CalendrierTDOption(TKcSvcWCleTDOption(Cle(Anglais))), EExceptionArticleInexistant);
}

// Every setter follows the same path: convert the key, check the value, compare it with the stored
// one, and call the resource service if it differs. The expected call list is therefore empty both
// for a fault and for an unchanged value.
TEST_F(TTDOptionsSvcW, SettersCheckTheirValueAndCallOnlyOnAChange) {
  const std::string a = C(TdA);
  // The rows all work on TD A and build on each other, so their order counts. The name goes from
  // "TD A" to "Td A" and back, which takes two calls, and the second "4:30" calls nothing because
  // the first stored it. Names are compared with their letter case, codes without it. The long
  // label may begin and end with a space, the e-mail may not.
  struct {
    const char *operation, *parametre;
    std::string valeur, faute;
    std::vector<std::string> appels;
  } cas[] = {
      {"ModifierNomTDOption", "ANom", "", "Le nom d'un TD / d'une option ne doit pas être vide.", {}},
      {"ModifierNomTDOption", "ANom", "TD A", "", {}},  // unchanged
      {"ModifierNomTDOption", "ANom", "Td A", "", {"Ressource.ModifierNom"}},
      {"ModifierNomTDOption", "ANom", "TD A", "", {"Ressource.ModifierNom"}},  // case counts
      {"ModifierCodeTDOption", "ACode", "TD1", "", {}},  // case only: the same code
      {"ModifierCodeTDOption", "ACode", Repeter("c", 17),
       "Le code d'un TD / d'une option ne doit pas dépasser 16 caractères.", {}},
      {"ModifierCodeTDOption", "ACode", "td2", "", {"Ressource.ModifierCode"}},
      {"ModifierIdentifiantTDOption", "AIdentifiant", Repeter("u", 81),
       "L'UID-identifiant d'un TD / d'une option ne doit pas dépasser 80 caractères.", {}},
      {"ModifierIdentifiantTDOption", "AIdentifiant", "U-A", "", {"Ressource.ModifierIdentifiant"}},
      {"ModifierEffectifSaisiTDOption", "AEffectif", "100000",
       "L'effectif saisi d'un TD ou d'une option doit être compris entre 0 et 99999.", {}},
      {"ModifierEffectifSaisiTDOption", "AEffectif", "99999", "", {"Ressource.ModifierEffectifSaisi"}},
      {"ModifierLibelleLongTDOption", "ALibelleLong", Repeter("l", 74),
       "Le libellé long d'un TD ou d'une option ne doit pas dépasser 73 caractères.", {}},
      {"ModifierLibelleLongTDOption", "ALibelleLong", "", "", {}},  // unchanged: none yet
      {"ModifierLibelleLongTDOption", "ALibelleLong", " libellé ", "", {"Ressource.ModifierLibelleLong"}},
      {"ModifierEMailTDOption", "AEMail", "a@b.fr ",
       "L'e-mail d'un TD/option ne doit pas commencer ni finir par un espace.", {}},
      {"ModifierEMailTDOption", "AEMail", Repeter("e", 101), "L'e-mail d'un TD/option ne doit pas dépasser 100 caractères.",
       {}},
      {"ModifierEMailTDOption", "AEMail", "tda@univ.fr", "", {"Ressource.ModifierEmail"}},
      {"ModifierMHJTDOption", "AMHJ", "4:30", "", {"Ressource.ModifierMaxHeuresJour"}},
      {"ModifierMHJTDOption", "AMHJ", "4:30", "", {}},
      {"ModifierMHHTDOption", "AMHH", "20:00", "", {"Ressource.ModifierMaxHeuresHebdo"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.operation) + " \"" + c.valeur + "\"");
    OublierAppels();
    EXPECT_EQ(Soap(c.operation, {{"ATDOption", a}, {c.parametre, c.valeur}}).Faute, c.faute);
    // Compares the complete list, so a setter that called a second operation besides the expected
    // one would fail too.
    EXPECT_EQ(Appels(), c.appels);
  }
  EXPECT_EQ(std::string(R(TdA).Nom), "TD A");
  // The request with "TD1" changed nothing, since it differed from "td1" in case only; "td2" is
  // the one value that was stored.
  EXPECT_EQ(std::string(R(TdA).Code), "td2");
  EXPECT_EQ(R(TdA).EffectifSaisi, 99999);
  // Shows the round trip: "4:30" is stored as 9 places at 2 places an hour and is read back as
  // "4h30" when no separator is given.
  EXPECT_EQ(Soap("MHJTDOption", {{"ATDOption", a}, {"ASeparateur", ""}}).Valeurs, std::vector<std::string>{"4h30"});
  // An unknown key comes before the value's check.
  OublierAppels();
  // Both the key and the value are wrong in this request. The message about the key shows that the
  // conversion of the key comes first.
  EXPECT_EQ(Soap("ModifierEffectifSaisiTDOption", {{"ATDOption", "4444"}, {"AEffectif", "100000"}}).Faute,
            "La clé de TD / option 4444 n'est pas valide.");
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TTDOptionsSvcW, RefusedChangesNameTheirKey) {
  // All the setters are refused at once. The bare "ModifierNom" stands for the resource service
  // and does not affect partitions, which need their prefixed entry.
  Refusees = {"ModifierNom", "ModifierCode", "ModifierIdentifiant", "ModifierLibelleLong", "ModifierEmail",
              "ModifierEffectifSaisi", "ModifierMaxHeuresJour", "ModifierMaxHeuresHebdo", "Partition.ModifierNom"};
  const std::string b = C(TdB);
  // The column faute holds just the middle of the message; the loop adds the common beginning and
  // end. Each new value must differ from what is stored, since an unchanged value would never
  // reach the service and could not be refused.
  struct {
    const char *operation, *cleNom;
    std::string cle;
    const char *parametre, *valeur;
    std::string faute;
  } cas[] = {
      {"ModifierNomTDOption", "ATDOption", b, "ANom", "TD Bis", "le nom du TD / de l'option de clé " + b},
      {"ModifierCodeTDOption", "ATDOption", b, "ACode", "TBB", "le code du TD / de l'option de clé " + b},
      {"ModifierIdentifiantTDOption", "ATDOption", b, "AIdentifiant", "U-B",
       "l'UID-identifiant du TD / de l'option de clé " + b},
      {"ModifierLibelleLongTDOption", "ATDOption", b, "ALibelleLong", "Groupe B",
       "le libellé long du TD ou de l'option de clé " + b},
      {"ModifierEMailTDOption", "ATDOption", b, "AEMail", "b@univ.fr", "l'e-mail du TD/option de clé " + b},
      {"ModifierEffectifSaisiTDOption", "ATDOption", b, "AEffectif", "30",
       "l'effectif saisi du TD ou de l'option de clé " + b},
      {"ModifierMHJTDOption", "ATDOption", b, "AMHJ", "6:00",
       "le maximum horaire journalier du TD ou de l'option de clé " + b},
      {"ModifierMHHTDOption", "ATDOption", b, "AMHH", "20:00",
       "le maximum horaire hebdomadaire du TD ou de l'option de clé " + b},
      {"ModifierNomPartition", "APartition", P(Groupes1), "ANom", "Demi-groupes",
       "le nom de la partition de clé " + P(Groupes1)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(Soap(c.operation, {{c.cleNom, c.cle}, {c.parametre, c.valeur}}).Faute,
              "Impossible de modifier " + c.faute + "." + kRejet);
  }
  // The refused renaming left the old name in the record.
  EXPECT_EQ(std::string(R(TdB).Nom), "TD B");
  // Renaming a partition through the partition service.
  Refusees.clear();
  OublierAppels();
  // The name is the one already stored, so the partition service is not called. The next request
  // changes only a capital letter and does call it: a renaming is sensitive to case, although the
  // lookup by name is not.
  EXPECT_EQ(Soap("ModifierNomPartition", {{"APartition", P(Groupes1)}, {"ANom", "Groupes"}}).Faute, "");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierNomPartition", {{"APartition", P(Groupes1)}, {"ANom", "groupes"}}).Faute, "");
  EXPECT_EQ(Appels(), std::vector<std::string>{"Partition.ModifierNom"});
  EXPECT_EQ(Soap("NomPartition", {{"APartition", P(Groupes1)}}).Valeurs, std::vector<std::string>{"groupes"});
}

TEST_F(TTDOptionsSvcW, OwnerOnlyByAnAdministratorBeforeItsNameIsLookedAt) {
  ::essai::TBaseUtilisateursInstallee utilisateurs;
  // Kept as a reference because the test first runs without administrator rights and later grants
  // them on the same session.
  essai_svcw::TSessionAdministrateurEssai& session = Session();
  TypeCopieUtilisateur copie;
  copie.Nom = "Durand";
  copie.Prenom = "Paul";
  const uint32_t durand = Racine->XiCopieUtilisateur()->Creer(copie);
  const std::string a = C(TdA);
  const std::string nonAdmin =
      std::string("Impossible de modifier le propriétaire du TD ou de l'option : Opération autorisée seulement pour "
                  "un administrateur") +
      kRejet;
  // The user "Inconnu" does not exist either, yet the message is about the rights: a caller
  // without them does not learn whether a name is known.
  EXPECT_EQ(Soap("ModifierProprietaireTDOption", {{"ATDOption", a}, {"ANomProprietaire", "Inconnu"}, {"APrenomProprietaire", "X"}}).Faute,
            nonAdmin);
  // Still without administrator rights, but here the unknown TD key is reported. The order is thus
  // the key, then the rights, then the user's name.
  EXPECT_EQ(Soap("ModifierProprietaireTDOption", {{"ATDOption", "4444"}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "La clé de TD / option 4444 n'est pas valide.");
  // From here on the rights check passes, and the same request as before reaches the search for
  // the user.
  session.Administrateur = true;
  EXPECT_EQ(Soap("ModifierProprietaireTDOption", {{"ATDOption", a}, {"ANomProprietaire", "Inconnu"}, {"APrenomProprietaire", "X"}}).Faute,
            "L'utilisateur Inconnu X est inconnu.");
  EXPECT_TRUE(Appels().empty());
  EXPECT_EQ(Soap("ModifierProprietaireTDOption", {{"ATDOption", a}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "");
  EXPECT_EQ(R(TdA).Proprietaire, durand);
  // One call in all: the requests that failed above asked nothing of the service.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Ressource.ModifierProprio"});
  // The same owner again: nothing called.
  OublierAppels();
  EXPECT_EQ(Soap("ModifierProprietaireTDOption", {{"ATDOption", a}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "");
  EXPECT_TRUE(Appels().empty());
  Refusees = {"ModifierProprio"};
  // Uses TD B, because TD A already belongs to Durand: its request would stop at the unchanged
  // owner and never meet the refusal.
  EXPECT_EQ(Soap("ModifierProprietaireTDOption", {{"ATDOption", C(TdB)}, {"ANomProprietaire", "Durand"}, {"APrenomProprietaire", "Paul"}}).Faute,
            "Impossible de modifier le propriétaire du TD ou de l'option de clé " + C(TdB) + "." + kRejet);
}

TEST_F(TTDOptionsSvcW, ComputedHeadCountsOverTheYearOrAtADate) {
  // Creates the head count cache for this base; GetCacheEffectifCalcule finds it again below from
  // the same Racine.
  ASSERT_NE(TCacheEffectifCalcule::Creer(nullptr, Racine.get(), nullptr), nullptr);
  TypeEleve e;
  Racine->XiEleve()->InitialiserArticle(e);
  e.Nom = "Alice";
  const uint32_t alice = Racine->XiEleve()->Creer(e);
  const TDateTime debut = Racine->ParametresTemps()->GetPremiereDate();
  TypeRelationRessourceEleve m;
  Racine->XiRelationRessourceEleve()->InitialiserArticle(m);
  m.GenreRessource = G::TD;
  m.NumeroRessource = TdA;
  m.NumeroEleve = alice;
  // Alice leaves 20 days after the first date. The dates asked for below lie on both sides of it,
  // at 2 and at 60 days.
  m.DateSortie = TDateTime(debut.Valeur() + 20);
  Racine->XiRelationRessourceEleve()->Creer(m);
  // The membership was written directly to the table after the cache was created, so the cache is
  // rebuilt before the head counts are read.
  GetCacheEffectifCalcule(Racine.get())->ReconstruireTout();
  // Without a date, a student counts for the year even if she leaves during it: TD A has 1 and TD
  // B 0.
  EXPECT_EQ(Soap("NombresEtudiantsTableauDeTDOptions", {{"ATableau", ListeCles({Cle(TdA), Cle(TdB)})}}).Valeurs,
            (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(Soap("NombreEtudiantsTDOptionALaDate",
                 {{"ATDOption", C(TdA)}, {"ADate", FormatDateTime("yyyy-mm-dd", TDateTime(debut.Valeur() + 2))}})
                .Valeurs,
            std::vector<std::string>{"1"});
  // Day 60 lies after the leaving date on day 20, so the same TD that has 1 student on day 2 has
  // none here.
  EXPECT_EQ(Soap("NombresEtudiantsTableauDeTDOptionsALaDate",
                 {{"ATableau", ListeCles({Cle(TdA)})}, {"ADate", FormatDateTime("yyyy-mm-dd", TDateTime(debut.Valeur() + 60))}})
                .Valeurs,
            std::vector<std::string>{"0"});
}

// ---------------------------------------------------------------------------
// Personalised subjects and curricula

TEST_F(TTDOptionsSvcW, PersonalisedSubjects) {
  // Three subjects are needed: one with a replacement, one without, and one used as the
  // replacement.
  const uint32_t algebre = Matiere("Algèbre"), analyse = Matiere("Analyse"), geometrie = Matiere("Géométrie");
  TypeRelationRessourceMatiere rel;
  rel.GenreRessource = G::TD;
  rel.NumeroRessource = TdA;
  // For TD A, Analyse is replaced by Géométrie; TD B has no such record and Algèbre has none for
  // either of them.
  rel.NumeroMatiere = analyse;
  rel.NumeroMatierePerso = geometrie;
  Racine->XiRelationRessourceMatiere()->Creer(rel);
  const std::string a = C(TdA);
  // Without a replacement the answer is the subject itself, not 0 or an empty value.
  EXPECT_EQ(Soap("PersonnalisationMatiereTDOption", {{"ATDOption", a}, {"AMatiere", CleMatiere(algebre)}}).Valeurs,
            std::vector<std::string>{CleMatiere(algebre)});
  EXPECT_EQ(Soap("PersonnalisationMatiereTableauDeTDOptions", {{"ATableau", ListeCles({Cle(TdA), Cle(TdB)})}, {"AMatiere", CleMatiere(analyse)}}).Valeurs,
            (std::vector<std::string>{CleMatiere(geometrie), CleMatiere(analyse)}));
  // Lists the subjects that have a replacement, so the answer is Analyse and not Géométrie, which
  // takes its place.
  EXPECT_EQ(Soap("TableauDeMatierePersonnaliseeTDOption", {{"ATDOption", a}}).Valeurs,
            std::vector<std::string>{CleMatiere(analyse)});
  // Both the TD key and the subject key are unknown. The subject is the one named, so it is
  // converted first.
  EXPECT_EQ(Soap("PersonnalisationMatiereTableauDeTDOptions", {{"ATableau", ListeCles({4444})}, {"AMatiere", "5555"}}).Faute,
            "La clé de matière 5555 n'est pas valide.");
  std::vector<std::pair<uint32_t, uint32_t>> demandes;
  // Notes the request without writing it to the base. The only replacement stored therefore
  // remains Analyse by Géométrie, and all the changes below are judged against that same state.
  // The lambda holds references to local variables, so it must not be called once the test body
  // has ended.
  Ressources->Comportements["ModifierMatierePersoDuTableau"] = [&](const TAppel& x) {
    if (Refusees.count("ModifierMatierePersoDuTableau")) throw Exception(kRefusService);
    demandes.emplace_back(x.Valeur<uint32_t>("ANumeroMatiere"), x.Valeur<uint32_t>("ANumeroMatierePerso"));
  };
  const auto modifier = [&](uint32_t matiere, uint32_t perso) {
    return Soap("ModifierPersonnalisationMatiereTDOption",
                {{"ATDOption", a}, {"AMatiere", CleMatiere(matiere)}, {"AMatierePerso", CleMatiere(perso)}})
        .Faute;
  };
  // Already so, or the subject itself without replacement: nothing called.
  EXPECT_EQ(modifier(analyse, geometrie), "");
  // Asking for Algèbre to be replaced by itself changes nothing, since that is already how a
  // subject without replacement reads.
  EXPECT_EQ(modifier(algebre, algebre), "");
  EXPECT_TRUE(demandes.empty());
  // The subject itself removes the replacement: 0 to the treatment.
  EXPECT_EQ(modifier(analyse, analyse), "");
  EXPECT_EQ(modifier(algebre, geometrie), "");
  // The first pair comes from Analyse replaced by itself: a replacement exists, so the service is
  // asked to remove it by means of the number 0. The second is an ordinary replacement with both
  // record numbers.
  EXPECT_EQ(demandes, (std::vector<std::pair<uint32_t, uint32_t>>{{analyse, 0}, {algebre, geometrie}}));
  Refusees = {"ModifierMatierePersoDuTableau"};
  // The message keeps its final blank.
  EXPECT_EQ(modifier(algebre, analyse), "Impossible de personnaliser la matière de clé " + CleMatiere(algebre) +
                                            " par la matière de clé " + CleMatiere(analyse) +
                                            " pour le TD/option de clé " + a + ". " + kRejet);
}

TEST_F(TTDOptionsSvcW, CurriculaForTheYearOrAPeriodOfTheCalendar) {
  TypeCalendrier cal;
  cal.Libelle = "Semestres";
  const uint32_t calendrier = Racine->XiCalendrier()->Creer(cal);
  TypePeriode p;
  // The periods are told apart by Ordre. A request gives this rank, and not a key, so "2" has to
  // lead to the record of S2.
  p.NumeroCalendrier = calendrier;
  p.Libelle = "S1";
  p.Ordre = 1;
  Racine->XiPeriode()->Creer(p);
  p.Libelle = "S2";
  p.Ordre = 2;
  const uint32_t s2 = Racine->XiPeriode()->Creer(p);
  // The rank of a period has a meaning only inside the calendar of the TD. TD B does not receive
  // this calendar, which serves for one of the refusals below.
  Changer(TdA, [&](TypeRessource& r) { r.NumeroCalendrier = calendrier; });
  TypeCursus c;
  c.Libelle = "Informatique";
  const uint32_t info = Racine->XiCursus()->Creer(c);
  const std::string cleInfo = std::to_string(Racine->XiCursus()->IdentDeNumero(info));
  std::vector<std::vector<uint32_t>> affectations;  // resource, curriculum, period
  // Notes the numbers received and also writes the assignment to the base, so that the list of
  // curricula can be read back afterwards.
  Cursus->Comportements["AffecterUnCursusALaRessource"] = [&](const TAppel& x) {
    affectations.push_back({x.Valeur<uint32_t>("ANumeroRessource"), x.Valeur<uint32_t>("ANumeroCursus"),
                            x.Valeur<uint32_t>("ANumeroPeriode")});
    TypeRessourceCursus rc;
    rc.NumeroRessource = affectations.back()[0];
    rc.NumeroCursus = affectations.back()[1];
    rc.NumeroPeriode = affectations.back()[2];
    Racine->XiRessourceCursus()->Creer(rc);
  };
  const std::string a = C(TdA);
  const auto affecter = [&](const std::string& td, const std::string& cursus, const std::string& periode) {
    return Soap("AffecterCursusPourLaPeriodeAuTDOption", {{"ATDOption", td}, {"ACursus", cursus}, {"APeriode", periode}})
        .Faute;
  };
  EXPECT_EQ(affecter(a, cleInfo, "0"), "");
  EXPECT_EQ(affecter(a, cleInfo, "2"), "");
  // Period "0" reaches the service as 0, the whole year, while "2" has become the record number of
  // S2.
  EXPECT_EQ(affectations, (std::vector<std::vector<uint32_t>>{{TdA, info, 0}, {TdA, info, s2}}));
  // The same curriculum appears twice because it was assigned twice, for the year and for S2:
  // there is one entry for each assignment.
  EXPECT_EQ(Soap("TableauCursusDeTDOption", {{"ATDOption", a}}).Valeurs, (std::vector<std::string>{cleInfo, cleInfo}));
  // Builds the expected message with the texts as they were sent, so an unknown key or period is
  // repeated in it unchanged.
  const auto refus = [&](const std::string& td, const std::string& cursus, const std::string& periode) {
    return "Impossible d'affecter le cursus de clé " + cursus + " au TD ou à l'option de clé " + td + " pour la " +
           periode + " période." + kRejet;
  };
  // An unknown curriculum and a missing period give the message of the operation, whereas an
  // unknown TD key gives the one about invalid keys. Only the key of the TD is converted outside
  // the guarded part.
  struct {
    std::string td, cursus, periode, faute;
  } cas[] = {
      {a, "7777", "0", refus(a, "7777", "0")},
      {a, cleInfo, "3", refus(a, cleInfo, "3")},  // no third period: not the whole year
      {C(TdB), cleInfo, "1", refus(C(TdB), cleInfo, "1")},  // TD B has no such calendar
      {"8888", cleInfo, "0", "La clé de TD / option 8888 n'est pas valide."},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.td + " " + k.cursus + " " + k.periode);
    OublierAppels();
    EXPECT_EQ(affecter(k.td, k.cursus, k.periode), k.faute);
    EXPECT_TRUE(Appels().empty());
  }
  // Still the two assignments made at the start: none of the refused requests added one.
  EXPECT_EQ(affectations.size(), 2u);
}

TEST_F(TTDOptionsSvcW, RemovalsOfCurriculaRejectEveryFailure) {
  TypeCursus c;
  c.Libelle = "Informatique";
  const uint32_t info = Racine->XiCursus()->Creer(c);
  const std::string cleInfo = std::to_string(Racine->XiCursus()->IdentDeNumero(info));
  const std::string a = C(TdA);
  // The two flags select how the service fails: exception makes the call throw, echec lets it
  // return but lists every resource as failed. The behaviours capture them by reference, so
  // changing a flag acts on the following request.
  bool echec = false, exception = false;
  // Both operations on an array share this behaviour, as they both receive the resources under
  // "ATableauRessources". With no flag set there is no answer at all, which counts as success.
  for (const char* op : {"EnleverCursusAuxRessourcesTableau", "EnleverTousLesCursusAuTableau"})
    Cursus->Comportements[op] = [&](const TAppel& x) {
      if (exception) throw Exception(kRefusService);
      if (echec) x.Repondre(essai_traitements::ResultatTableau(0, x.Tableau("ATableauRessources")));
    };
  // The operation on a single resource gives no list of failures in this test, so throwing is its
  // only way to fail.
  Cursus->Comportements["EnleverTousLesCursusDeLaRessource"] = [&](const TAppel&) {
    if (exception) throw Exception(kRefusService);
  };
  // Each row has two requests: parties, valid and failing only through the service, and inconnue,
  // with a key that does not exist. In the second row the unknown key is that of the curriculum,
  // in the others that of a TD or option.
  struct {
    const char* operation;
    TParties parties, inconnue;
    std::string message, messageInconnue;
  } cas[] = {
      {"EnleverCursusTDOption", {{"ATDOption", a}, {"ACursus", cleInfo}}, {{"ATDOption", "8888"}, {"ACursus", cleInfo}},
       "Impossible d'enlever le cursus de clé " + cleInfo + " du TD ou de l'option de clé " + a + ".",
       "Impossible d'enlever le cursus de clé " + cleInfo + " du TD ou de l'option de clé 8888."},
      {"EnleverCursusTableauTDOptions", {{"ATableau", ListeCles({Cle(TdA), Cle(TdB)})}, {"ACursus", cleInfo}},
       {{"ATableau", ListeCles({Cle(TdA)})}, {"ACursus", "9999"}},
       "Impossible d'enlever le cursus de clé " + cleInfo + " à certains TD / options.",
       "Impossible d'enlever le cursus de clé 9999 à certains TD / options."},
      {"EnleverTousLesCursusTDOption", {{"ATDOption", a}}, {{"ATDOption", "8888"}},
       "Impossible d'enlever tous les cursus du TD/option de clé " + a + ".",
       "Impossible d'enlever tous les cursus du TD/option de clé 8888."},
      {"EnleverTousLesCursusTableauTDOptions", {{"ATableau", ListeCles({Cle(TdA), Cle(TdB)})}},
       {{"ATableau", ListeCles({8888})}}, "Impossible d'enlever tous les cursus à certains TD/options.",
       "Impossible d'enlever tous les cursus à certains TD/options."},
  };
  // Each operation passes through three states: success, a service that throws, then an unknown
  // key with the service working again. Resetting both flags first keeps the rows independent of
  // each other.
  for (const auto& k : cas) {
    SCOPED_TRACE(k.operation);
    echec = exception = false;
    EXPECT_EQ(Soap(k.operation, k.parties).Faute, "");
    exception = true;
    EXPECT_EQ(Soap(k.operation, k.parties).Faute, k.message + kRejet);
    // An unknown key inside the guard gives the operation's message.
    exception = false;
    OublierAppels();
    // Here an unknown TD key gives the message of the operation, unlike the assignment of a
    // curriculum, which names it as an invalid key. The service must not be called.
    EXPECT_EQ(Soap(k.operation, k.inconnue).Faute, k.messageInconnue + kRejet);
    EXPECT_TRUE(Appels().empty());
  }
  // The call returns normally but reports TD A as failed. This must lead to the same fault as an
  // exception, or a removal that did not take place would look successful.
  echec = true;
  EXPECT_EQ(Soap("EnleverTousLesCursusTableauTDOptions", {{"ATableau", ListeCles({Cle(TdA)})}}).Faute,
            std::string("Impossible d'enlever tous les cursus à certains TD/options.") + kRejet);
}

// ---------------------------------------------------------------------------
// Cost and durations

TEST_F(TTDOptionsSvcW, WeeksOfCostAndDurationsAreCheckedForEachTDOption) {
  // Week 1 is valid and 53 is not: one week out of range is enough to refuse the whole set.
  const std::string semaine53 = Semaines({1, 53});
  const std::string message = "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).";
  for (const char* operation : {"CoutsTableauDeTDOptions", "DureesCoursTableauDeTDOptions"}) {
    SCOPED_TRACE(operation);
    // The same wrong weeks are sent first with no TD at all. As the check is made for each TD, an
    // empty array gives an empty answer and no fault.
    TParties parties{{"ATableau", "[]"}, {"ADomaine", semaine53}, {"AAvecCoursNonPlace", "true"},
                     {"AAvecCoursNonPlacable", "false"}, {"AAvecJoursFerie", "false"}};
    const TRetourSoap vide = Soap(operation, parties);
    EXPECT_EQ(vide.Faute, "");
    // An empty array in an answer is read as one empty text, so the expected value is a vector
    // holding "" and not an empty vector. Many tests of this file depend on that form.
    EXPECT_EQ(vide.Valeurs, std::vector<std::string>{""});
    parties[0].second = ListeCles({Cle(TdA)});
    EXPECT_EQ(Soap(operation, parties).Faute, message);
  }
  EXPECT_EQ(Soap("DureesDisponiblesTableauDeTDOptions", {{"ATableau", "[]"}, {"ADomaine", semaine53}, {"AAvecJoursFerie", "true"}}).Valeurs,
            std::vector<std::string>{""});
  EXPECT_EQ(Soap("DureeDisponibleTDOption", {{"ATDOption", C(TdA)}, {"ADomaine", semaine53}, {"AAvecJoursFerie", "true"}}).Faute,
            message);
}

// ---------------------------------------------------------------------------
// Where they stand

TEST_F(TTDOptionsSvcW, PromotionsPartitionsAndTheirTDs) {
  // Writes the direct relations that SetUp leaves out. The list of a promotion's TDs and options
  // is read from them; the teacher is related too, to show that he is filtered out.
  Relier(L1, TdA);
  Relier(L1, TdB);
  Relier(L1, Anglais);
  Relier(L1, Martin);
  const std::string l1 = C(L1), m1 = C(M1);
  // M1 has an option but no named partition.
  EXPECT_EQ(Soap("PartitionsPromotion", {{"APromotion", m1}}).Valeurs, std::vector<std::string>{""});
  // Despite its name the operation also returns options: the unnamed partition of M1 contains
  // Espagnol.
  EXPECT_EQ(Soap("TDPartition", {{"APartition", P(Options2)}}).Valeurs, std::vector<std::string>{C(Espagnol)});
  // Added so that L1 has two named partitions; its unnamed one must be missing from the answer
  // that follows.
  const uint32_t langues = Partition(L1, "Langues");
  EXPECT_EQ(Soap("PartitionsPromotion", {{"APromotion", l1}}).Valeurs, (std::vector<std::string>{P(Groupes1), P(langues)}));
  EXPECT_EQ(Soap("TDPartition", {{"APartition", P(Groupes1)}}).Valeurs, (std::vector<std::string>{C(TdA), C(TdB)}));
  // A resource that belongs to no promotion gives the key 0 and not a fault. A promotion, on the
  // next line, answers with itself.
  EXPECT_EQ(Soap("PromotionTDOption", {{"ATDOption", C(Martin)}}).Valeurs, std::vector<std::string>{"0"});
  EXPECT_EQ(Soap("PromotionTDOption", {{"ATDOption", l1}}).Valeurs, std::vector<std::string>{l1});
  // One answer for each entry in the order sent, so L1 appears twice, on either side of M1.
  EXPECT_EQ(Soap("PromotionsTableauDeTDOptions", {{"ATableau", ListeCles({Cle(TdA), Cle(Espagnol), Cle(Anglais)})}}).Valeurs,
            (std::vector<std::string>{l1, m1, l1}));
  // An option: its promotion's unnamed partition; a teacher: none.
  EXPECT_EQ(Soap("PartitionTD", {{"ATD", C(Anglais)}}).Valeurs, std::vector<std::string>{P(Options1)});
  // In an array, the teacher's missing partition is a 0 at his place, which keeps the answers
  // aligned with the keys.
  EXPECT_EQ(Soap("PartitionsTableauDeTD", {{"ATableau", ListeCles({Cle(TdB), Cle(Martin)})}}).Valeurs,
            (std::vector<std::string>{P(Groupes1), "0"}));
  EXPECT_EQ(Soap("PromotionsTableauDePartitions", {{"ATableau", "<TKcSvcWClePartition>" + P(Options2) + "</TKcSvcWClePartition>"}}).Valeurs,
            std::vector<std::string>{m1});
  // The related TDs and options only, not the teacher.
  EXPECT_EQ(Soap("TDOptionsPromotion", {{"APromotion", l1}}).Valeurs,
            (std::vector<std::string>{C(TdA), C(TdB), C(Anglais)}));
}

TEST_F(TTDOptionsSvcW, GroupingsOfATDOrOption) {
  const uint32_t g = Creer(G::Groupe, "Tronc commun", "TC");
  const std::string cleG = C(g), a = C(TdA);
  // Writes the relation from the grouping to the resource. Without it the second, identical
  // request would not find TD A in the grouping and would call the service again.
  Groupes->Comportements["AjouterComposante"] = [&](const TAppel& x) {
    Relier(x.Valeur<uint32_t>("ANumeroGroupe"), x.Valeur<uint32_t>("ANumeroRessource"));
  };
  EXPECT_EQ(Soap("AjouterTDOptionAuRegroupement", {{"ATDOption", a}, {"ARegroupement", cleG}}).Faute, "");
  // Already in it: nothing called.
  EXPECT_EQ(Soap("AjouterTDOptionAuRegroupement", {{"ATDOption", a}, {"ARegroupement", cleG}}).Faute, "");
  // Two identical requests have been sent and a single call is recorded.
  EXPECT_EQ(Appels(), std::vector<std::string>{"Groupe.AjouterComposante"});
  EXPECT_EQ(Soap("AjouterTDOptionAuRegroupement", {{"ATDOption", C(Anglais)}, {"ARegroupement", cleG}}).Faute, "");
  // Puts the teacher into the grouping too; the list of its TDs and options must leave him out.
  Relier(g, Martin);
  EXPECT_EQ(Soap("RegroupementsTDOption", {{"ATDOption", a}}).Valeurs, std::vector<std::string>{cleG});
  EXPECT_EQ(Soap("TDOptionsRegroupement", {{"ARegroupement", cleG}}).Valeurs,
            (std::vector<std::string>{a, C(Anglais)}));
  EXPECT_EQ(Soap("AjouterTDOptionAuRegroupement", {{"ATDOption", a}, {"ARegroupement", "6666"}}).Faute,
            "La clé de regroupement 6666 n'est pas valide.");
  Groupes->Comportements["AjouterComposante"] = [](const TAppel&) { throw Exception(kRefusService); };
  // TD B is not yet in the grouping, so the request gets as far as the service. With TD A it would
  // have stopped before the refusal.
  EXPECT_EQ(Soap("AjouterTDOptionAuRegroupement", {{"ATDOption", C(TdB)}, {"ARegroupement", cleG}}).Faute,
            "Impossible d'ajouter le TD / l'option de clé " + C(TdB) + " au regroupement de clé " + cleG + "." + kRejet);
  // The removal goes through the resource service, by deleting the relation, and not through the
  // grouping service used for adding.
  Ressources->Comportements["SupprimerRelationsEntreLesRessources"] = [](const TAppel&) {
    throw Exception(kRefusService);
  };
  EXPECT_EQ(Soap("EnleverTDOptionDuRegroupement", {{"ATDOption", a}, {"ARegroupement", cleG}}).Faute,
            "Impossible d'enlever le TD / l'option de clé " + a + " du regroupement de clé " + cleG + "." + kRejet);
}

TEST_F(TTDOptionsSvcW, CoursesOfATDAndItsWeeksInACourse) {
  const essai_placement::TypeReferencesCours refs = essai_placement::CreerReferencesCours(*Racine);
  TypeCours c;
  Racine->XiCours()->InitialiserArticle(c);
  essai_placement::NommerReferencesCours(refs, c);
  TypeDomaine potentiel;
  // The course may take place in weeks 1 to 4; the relations below each cover a part of these.
  for (int w : {1, 2, 3, 4}) potentiel.AjouterSemaine(w);
  c.DomainePotentiel = potentiel;
  c.Etat = TypeEtatCours::APoser;
  c.Place = Racine->ParametresTemps()->GetPlacesParSemaine();
  c.Duree = 2;
  const uint32_t cours = Racine->XiCours()->Creer(c);
  // Ties a resource to the course for the given weeks. The last argument is the number of
  // relations this pair already has plus one, so a first relation gets 1 and a second would get 2.
  auto relation = [&](uint32_t ressource, std::initializer_list<int> semaines) {
    TypeDomaine d;
    for (int w : semaines) d.AjouterSemaine(w);
    return essai_placement::CreerRelationCours(*Racine, cours, ressource, d,
                                               Racine->XiRelationCours()->NombreRelationsRessourceCours(cours, ressource) + 1);
  };
  relation(TdA, {1, 3});
  relation(Anglais, {2});
  relation(Martin, {1, 2, 3});
  // Registered by this test alone, so its calls do not show in Appels(). They are read from
  // service.Appels, where the names have no service prefix.
  TServiceEnregistreur& service = Inscrire<IServiceCours>();
  service.Comportements["CreerRelationCours"] = [&](const TAppel& a) {
    TypeDomaine d = a.Valeur<TypeDomaine>("ADomaine");
    a.Valeur<uint32_t>("ANumeroCree") = essai_placement::CreerRelationCours(
        *Racine, a.Valeur<uint32_t>("ANumeroCours"), a.Valeur<uint32_t>("ANumeroRessource"), d, 1);
  };
  const std::string cleCours = std::to_string(Racine->XiCours()->IdentDeNumero(cours));
  // Martin takes part in the course as well, but he is neither a TD nor an option and is left out.
  EXPECT_EQ(Soap("TDOptionsCours", {{"ACours", cleCours}}).Valeurs, (std::vector<std::string>{C(TdA), C(Anglais)}));
  EXPECT_EQ(Soap("CoursTDOption", {{"ATDOption", C(Anglais)}}).Valeurs, std::vector<std::string>{cleCours});
  EXPECT_EQ(Soap("CoursTDOption", {{"ATDOption", C(TdB)}}).Valeurs, std::vector<std::string>{""});
  EXPECT_EQ(Soap("DomaineTDOptionDansLeCours", {{"ATDOption", C(TdA)}, {"ACours", cleCours}}).Valeurs,
            (std::vector<std::string>{"1", "3"}));
  // Not in the course: no weeks; with no weeks, nothing to change.
  EXPECT_EQ(Soap("DomaineTDOptionDansLeCours", {{"ATDOption", C(TdB)}, {"ACours", cleCours}}).Valeurs,
            std::vector<std::string>{""});
  // TD B is not in the course and is given no week, so there is nothing to create and nothing to
  // remove.
  EXPECT_EQ(Soap("ModifierDomaineTDOptionDansLeCours", {{"ATDOption", C(TdB)}, {"ACours", cleCours}, {"ADomaine", "[]"}}).Faute, "");
  EXPECT_TRUE(service.Appels.empty());
  // The course key is converted before the weeks.
  EXPECT_EQ(Soap("ModifierDomaineTDOptionDansLeCours", {{"ATDOption", C(TdB)}, {"ACours", "9999"}, {"ADomaine", Semaines({53})}}).Faute,
            "La clé de cours 9999 n'est pas valide.");
  EXPECT_EQ(Soap("ModifierDomaineTDOptionDansLeCours", {{"ATDOption", C(TdB)}, {"ACours", cleCours}, {"ADomaine", Semaines({4})}}).Faute, "");
  // TD B had no relation with the course, so giving it week 4 creates one instead of modifying
  // one.
  EXPECT_EQ(service.Appels, std::vector<std::string>{"CreerRelationCours"});
  EXPECT_EQ(Soap("DomaineTDOptionDansLeCours", {{"ATDOption", C(TdB)}, {"ACours", cleCours}}).Valeurs,
            std::vector<std::string>{"4"});
  // A locked course refuses the change: both keys named.
  service.Comportements["ModifierRelationCours"] = [](const TAppel&) { throw Exception("Cours verrouillé"); };
  // Anglais already has week 2, so this change goes through "ModifierRelationCours", the operation
  // programmed to refuse. The fault carries the operation's own message; the text thrown by the
  // service is not in it.
  EXPECT_EQ(Soap("ModifierDomaineTDOptionDansLeCours", {{"ATDOption", C(Anglais)}, {"ACours", cleCours}, {"ADomaine", Semaines({1})}}).Faute,
            "Impossible de modifier les semaines du TD / de l'option de clé " + C(Anglais) + " dans le cours de clé " +
                cleCours + "." + kRejet);
}

// The operations served, in the order of the interface's method table.
TEST_F(TTDOptionsSvcW, OperationsOfTheInterfaceInTheirOrder) {
  const TInterfaceEnregistreeSoap* i = TRegistreInvocablesSoap::Instance().Chercher("IKcSvcWTDOptions");
  ASSERT_NE(i, nullptr);
  std::vector<std::string> noms;
  for (size_t o = 0; o < i->Interface->NbOperations; ++o) noms.push_back(i->Interface->Operations[o].Nom);
  ASSERT_FALSE(noms.empty());
  EXPECT_EQ(noms.front(), "ClePartitionEstValide");
  // The links and shared students between the courses and the timetables;
  // the sorts last.
  const std::vector<std::string> fin{
      "ModifierDomaineTDOptionDansLeCours", "TDOptionsSontLies", "TDOptionsSontLiesManuel",
      "TDOptionsSontLiesAutoALaDate", "TDOptionsSontLiesAutoSurLeDomaine", "AjouterLienEntreTDOptions",
      "EnleverLienTDOptions", "TDOptionsLiesATDOption", "TDOptionsLiesManuelATDOption",
      "TDOptionsLiesAutoATDOptionALaDate", "TDOptionsLiesAutoATDOptionSurLeDomaine",
      "IntervallesValiditeDuLienAutoEntreTDOptions", "PromotionEtTDOptionSontLies",
      "PromotionEtTDOptionSontLiesManuel", "PromotionEtTDOptionSontLiesAutoALaDate",
      "PromotionEtTDOptionSontLiesAutoSurLeDomaine", "AjouterLienAvecPromotion", "EnleverLienAvecPromotion",
      "PromotionsLieesATDOption", "PromotionsLieesManuelATDOption", "PromotionsLieesAutoATDOptionALaDate",
      "PromotionsLieesAutoATDOptionSurLeDomaine", "IntervallesValiditeDuLienAutoEntreTDOptionEtPromotion",
      "EtudiantsEnCommunEntreTDOptions", "EtudiantsEnCommunEntreTDOptionsALaDate",
      "EtudiantsEnCommunEntreTDOptionsSurLeDomaine", "EtudiantsEnCommunEntrePromotionEtTDOption",
      "EtudiantsEnCommunEntrePromotionEtTDOptionALaDate", "EtudiantsEnCommunEntrePromotionEtTDOptionSurLeDomaine",
      "IcalEmploiDuTempsTDOption", "IcalEmploiDuTempsTableauDeTDOptions", "TrierTableauDePartitionsParCle",
      "TrierTableauDePartitionsParPromotion", "TrierTableauDeTDOptionsParCle",
      "TrierTableauDeTDOptionsParPromotionEtPartition", "TrierTableauDeTDOptionsParIdentifiant"};
  // Together the checks cover the first operation, the total, the last 36 and the absence of
  // duplicates. The order of the 96 names after the first one is not checked, so a swap among them
  // would go unnoticed, while an added operation always changes this total.
  EXPECT_EQ(noms.size(), 133u);
  // Without at least as many names as the expected tail, the subtraction below would move before
  // the beginning of the vector.
  ASSERT_GE(noms.size(), fin.size());
  EXPECT_EQ(std::vector<std::string>(noms.end() - static_cast<std::ptrdiff_t>(fin.size()), noms.end()), fin);
  // A set drops repeated names, so equal sizes mean that no operation is listed twice.
  EXPECT_EQ(std::set<std::string>(noms.begin(), noms.end()).size(), noms.size());
}

// ---------------------------------------------------------------------------
// Links and shared students

namespace {
// Several link operations check weeks and give this same sentence, hence one constant for the
// tests that follow.
const char* const kSemainesInvalides = "Les semaines d'une période de cours sont comprises entre 1 et 52 (inclus).";
}

// Each operation converts its keys in its own order: with every key
// unknown, the first converted is the one named.
TEST_F(TTDOptionsSvcW, LinkOperationsNameTheFirstUnknownKeyInTheirOrder) {
  // The number shows the position: 9991 is always sent as the first key and 9992 as the second. A
  // fault that names 9992 thus means that the second key was converted first.
  const std::string td = "La clé de TD / option 9991 n'est pas valide.", td2 = "La clé de TD / option 9992 n'est pas valide.";
  const std::string promo1 = "La clé de promotion 9991 n'est pas valide.";
  // Tests of a link and promotion changes report the second key, changes between two TDs,
  // intervals and shared students the first. Weeks are checked before the keys when a link is
  // tested, but after them for shared students: there, week 53 still gives the message about the
  // key. An operation that changes this order changes the fault its callers see.
  struct {
    const char* operation;
    const char* p1;
    const char* p2;
    std::string extra, valeurExtra, faute;
  } cas[] = {
      {"TDOptionsSontLies", "ATDOption1", "ATDOption2", "", "", td2},
      {"TDOptionsSontLiesManuel", "ATDOption1", "ATDOption2", "", "", td2},
      {"TDOptionsSontLiesAutoALaDate", "ATDOption1", "ATDOption2", "ADate", "2026-09-01", td2},
      {"TDOptionsSontLiesAutoSurLeDomaine", "ATDOption1", "ATDOption2", "ADomaine", Semaines({53}), kSemainesInvalides},
      {"TDOptionsSontLiesAutoSurLeDomaine", "ATDOption1", "ATDOption2", "ADomaine", Semaines({2}), td2},
      {"AjouterLienEntreTDOptions", "ATDOption1", "ATDOption2", "", "", td},
      {"EnleverLienTDOptions", "ATDOption1", "ATDOption2", "", "", td},
      {"IntervallesValiditeDuLienAutoEntreTDOptions", "ATDOption1", "ATDOption2", "", "", td},
      {"PromotionEtTDOptionSontLies", "APromotion", "ATDOption", "", "", td2},
      {"PromotionEtTDOptionSontLiesManuel", "APromotion", "ATDOption", "", "", td2},
      {"PromotionEtTDOptionSontLiesAutoALaDate", "APromotion", "ATDOption", "ADate", "2026-09-01", td2},
      {"PromotionEtTDOptionSontLiesAutoSurLeDomaine", "APromotion", "ATDOption", "ADomaine", Semaines({0}), kSemainesInvalides},
      {"AjouterLienAvecPromotion", "ATDOption", "APromotion", "", "", "La clé de promotion 9992 n'est pas valide."},
      {"EnleverLienAvecPromotion", "ATDOption", "APromotion", "", "", "La clé de promotion 9992 n'est pas valide."},
      {"IntervallesValiditeDuLienAutoEntreTDOptionEtPromotion", "ATDOption", "APromotion", "", "", td},
      {"EtudiantsEnCommunEntreTDOptions", "ATDOption1", "ATDOption2", "", "", td},
      {"EtudiantsEnCommunEntreTDOptionsALaDate", "ATDOption1", "ATDOption2", "ADate", "2026-09-01", td},
      {"EtudiantsEnCommunEntreTDOptionsSurLeDomaine", "ATDOption1", "ATDOption2", "ADomaine", Semaines({53}), td},
      {"EtudiantsEnCommunEntrePromotionEtTDOption", "APromotion", "ATDOption", "", "", promo1},
      {"EtudiantsEnCommunEntrePromotionEtTDOptionALaDate", "APromotion", "ATDOption", "ADate", "2026-09-01", promo1},
      {"EtudiantsEnCommunEntrePromotionEtTDOptionSurLeDomaine", "APromotion", "ATDOption", "ADomaine", Semaines({53}), promo1},
  };
  // Creates the link cache for this base before the first link request.
  ASSERT_NE(TCacheLiens::Creer(nullptr, nullptr, nullptr, Racine.get()), nullptr);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.operation);
    TParties parties{{c.p1, "9991"}, {c.p2, "9992"}};
    // Operations with neither date nor weeks leave extra empty and are sent with their two keys
    // only.
    if (!c.extra.empty()) parties.push_back({c.extra, c.valeurExtra});
    EXPECT_EQ(Soap(c.operation, parties).Faute, c.faute);
  }
  // The lists convert their TD/option first.
  for (const char* op : {"TDOptionsLiesATDOption", "PromotionsLieesManuelATDOption"})
    EXPECT_EQ(Soap(op, {{"ATDOption", "9991"}}).Faute, td) << op;
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TTDOptionsSvcW, ManualAndAutomaticLinksOfTDsAndOptions) {
  // The settings, the memberships and the manual links are all in place before the cache is
  // created further down, since none of these direct writes is announced to it.
  Racine->ParametresConfiguration()->SetGestionParEleves(true);
  Racine->ParametresConfiguration()->SetLienSelonElevesAutresClasses(true);
  Changer(L1, [](TypeRessource& r) { r.LiensSelonEleves = true; });
  // Alice is in TD A, TD B and M1: TD A is linked automatically to TD B
  // (same promotion) and to M1 (another); Bruno only in TD A. By hand: TD A
  // with Anglais and with L1.
  const uint32_t alice = Eleve("Alice"), bruno = Eleve("Bruno");
  for (uint32_t r : {TdA, TdB, M1}) Membre(alice, r);
  // Bruno shares no TD or promotion with Alice other than TD A, so he must not appear among the
  // shared students.
  Membre(bruno, TdA);
  LienManuel(TdA, Anglais);
  LienManuel(L1, TdA);
  ASSERT_NE(TCacheLiens::Creer(nullptr, nullptr, nullptr, Racine.get()), nullptr);
  const std::string a = C(TdA), b = C(TdB), ang = C(Anglais), esp = C(Espagnol), l1 = C(L1), m1 = C(M1);

  // A link holds in both directions, as the pair Anglais and TD A shows, but it does not pass
  // through a third: TD B and Anglais are both linked to TD A and still not to each other. The
  // general question accepts either kind of link, the other one manual links only.
  struct {
    const char* operation;
    std::string p1, p2;
    const char* attendu;
  } entreTD[] = {
      {"TDOptionsSontLies", a, b, "true"},          {"TDOptionsSontLies", ang, a, "true"},
      {"TDOptionsSontLies", b, ang, "false"},       {"TDOptionsSontLiesManuel", a, b, "false"},
      {"TDOptionsSontLiesManuel", ang, a, "true"},
  };
  for (const auto& k : entreTD) {
    SCOPED_TRACE(std::string(k.operation) + " " + k.p1 + " " + k.p2);
    EXPECT_EQ(Soap(k.operation, {{"ATDOption1", k.p1}, {"ATDOption2", k.p2}}).Valeurs, std::vector<std::string>{k.attendu});
  }
  // TD A is linked to M1 through Alice and to L1 by hand. The general question answers true for
  // both, the manual one for L1 alone.
  struct {
    const char* operation;
    std::string promotion, td;
    const char* attendu;
  } avecPromotion[] = {
      {"PromotionEtTDOptionSontLies", m1, a, "true"},        {"PromotionEtTDOptionSontLies", l1, a, "true"},
      {"PromotionEtTDOptionSontLies", m1, ang, "false"},     {"PromotionEtTDOptionSontLiesManuel", l1, a, "true"},
      {"PromotionEtTDOptionSontLiesManuel", m1, a, "false"},
  };
  for (const auto& k : avecPromotion) {
    SCOPED_TRACE(std::string(k.operation) + " " + k.promotion + " " + k.td);
    EXPECT_EQ(Soap(k.operation, {{"APromotion", k.promotion}, {"ATDOption", k.td}}).Valeurs, std::vector<std::string>{k.attendu});
  }
  EXPECT_EQ(Soap("TDOptionsSontLiesAutoSurLeDomaine", {{"ATDOption1", a}, {"ATDOption2", b}, {"ADomaine", Semaines({1, 2})}}).Valeurs,
            std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("PromotionEtTDOptionSontLiesAutoSurLeDomaine", {{"APromotion", m1}, {"ATDOption", a}, {"ADomaine", Semaines({4})}}).Valeurs,
            std::vector<std::string>{"true"});
  // The link with L1 was made by hand, so it does not count as automatic in any week.
  EXPECT_EQ(Soap("PromotionEtTDOptionSontLiesAutoSurLeDomaine", {{"APromotion", l1}, {"ATDOption", a}, {"ADomaine", Semaines({4})}}).Valeurs,
            std::vector<std::string>{"false"});

  // Lists: the cache's order, only their genres.
  const std::vector<std::string> vide{""};
  // TD B comes from the shared student and Anglais from the manual link; the two narrower lists
  // below each keep one of them.
  EXPECT_EQ(Soap("TDOptionsLiesATDOption", {{"ATDOption", a}}).Valeurs, (std::vector<std::string>{b, ang}));
  EXPECT_EQ(Soap("TDOptionsLiesManuelATDOption", {{"ATDOption", a}}).Valeurs, std::vector<std::string>{ang});
  EXPECT_EQ(Soap("TDOptionsLiesAutoATDOptionSurLeDomaine", {{"ATDOption", a}, {"ADomaine", Semaines({3})}}).Valeurs,
            std::vector<std::string>{b});
  EXPECT_EQ(Soap("PromotionsLieesATDOption", {{"ATDOption", a}}).Valeurs, (std::vector<std::string>{l1, m1}));
  EXPECT_EQ(Soap("PromotionsLieesManuelATDOption", {{"ATDOption", a}}).Valeurs, std::vector<std::string>{l1});
  EXPECT_EQ(Soap("PromotionsLieesAutoATDOptionSurLeDomaine", {{"ATDOption", a}, {"ADomaine", Semaines({3})}}).Valeurs,
            std::vector<std::string>{m1});
  EXPECT_EQ(Soap("PromotionsLieesATDOption", {{"ATDOption", ang}}).Valeurs, vide);
  // Week 53 faults only when a linked resource of the kept genres exists.
  EXPECT_EQ(Soap("TDOptionsLiesAutoATDOptionSurLeDomaine", {{"ATDOption", esp}, {"ADomaine", Semaines({53})}}).Faute, "");
  EXPECT_EQ(Soap("PromotionsLieesAutoATDOptionSurLeDomaine", {{"ATDOption", ang}, {"ADomaine", Semaines({53})}}).Faute, "");
  EXPECT_EQ(Soap("TDOptionsLiesAutoATDOptionSurLeDomaine", {{"ATDOption", a}, {"ADomaine", Semaines({53})}}).Faute,
            kSemainesInvalides);

  // Intervals of the automatic link as dates; none for a manual one only.
  const TRetourSoap intervalles = Soap("IntervallesValiditeDuLienAutoEntreTDOptionEtPromotion", {{"ATDOption", a}, {"APromotion", m1}});
  EXPECT_EQ(intervalles.Faute, "");
  // Stops before the first interval is read if there is none.
  ASSERT_EQ(intervalles.Champs.size(), 1u);
  // An interval has two fields, its bounds.
  EXPECT_EQ(intervalles.Champs[0].size(), 2u);
  EXPECT_EQ(Soap("IntervallesValiditeDuLienAutoEntreTDOptions", {{"ATDOption1", a}, {"ATDOption2", b}}).Champs.size(), 1u);
  // Anglais and TD A are linked by hand only, so the answer holds no interval although the two are
  // linked.
  EXPECT_TRUE(Soap("IntervallesValiditeDuLienAutoEntreTDOptions", {{"ATDOption1", a}, {"ATDOption2", ang}}).Champs.empty());

  // Shared students: over all weeks, at a date, within weeks.
  EXPECT_EQ(Soap("EtudiantsEnCommunEntreTDOptions", {{"ATDOption1", b}, {"ATDOption2", a}}).Valeurs,
            std::vector<std::string>{CleEleve(alice)});
  EXPECT_EQ(Soap("EtudiantsEnCommunEntreTDOptionsSurLeDomaine", {{"ATDOption1", a}, {"ATDOption2", b}, {"ADomaine", Semaines({5})}}).Valeurs,
            std::vector<std::string>{CleEleve(alice)});
  // Anglais has no students, so the manual link alone gives nobody in common.
  EXPECT_EQ(Soap("EtudiantsEnCommunEntreTDOptions", {{"ATDOption1", a}, {"ATDOption2", ang}}).Valeurs, vide);
  EXPECT_EQ(Soap("EtudiantsEnCommunEntrePromotionEtTDOption", {{"APromotion", m1}, {"ATDOption", a}}).Valeurs,
            std::vector<std::string>{CleEleve(alice)});
  // The first date of the year lies within Alice's memberships, which were written without dates
  // of their own.
  const std::string jour = FormatDateTime("yyyy-mm-dd", Racine->ParametresTemps()->GetPremiereDate());
  EXPECT_EQ(Soap("EtudiantsEnCommunEntrePromotionEtTDOptionALaDate", {{"APromotion", m1}, {"ATDOption", a}, {"ADate", jour}}).Valeurs,
            std::vector<std::string>{CleEleve(alice)});
  EXPECT_EQ(Soap("EtudiantsEnCommunEntrePromotionEtTDOptionSurLeDomaine", {{"APromotion", m1}, {"ATDOption", ang}, {"ADomaine", Semaines({1})}}).Valeurs,
            vide);
  EXPECT_TRUE(Appels().empty());
}

TEST_F(TTDOptionsSvcW, ManualLinkChangesAnswerByTheirBoolean) {
  Racine->ParametresConfiguration()->SetGestionParEleves(true);
  LienManuel(TdA, Anglais);
  LienManuel(L1, TdA);
  ASSERT_NE(TCacheLiens::Creer(nullptr, nullptr, nullptr, Racine.get()), nullptr);
  std::vector<std::pair<uint32_t, uint32_t>> ajouts, retraits;
  // Stores the link, returns its number and announces the creation through the publisher. The
  // cache already exists at this point, so the notification is what lets the requests further down
  // see the new link.
  Ressources->Comportements["AjouterLien"] = [&](const TAppel& x) {
    TypeLiensPartie l;
    Racine->XiLiensPartie()->InitialiserArticle(l);
    l.NumeroRessource1 = x.Valeur<uint32_t>("ANumeroRessource1");
    l.NumeroRessource2 = x.Valeur<uint32_t>("ANumeroRessource2");
    ajouts.push_back({l.NumeroRessource1, l.NumeroRessource2});
    x.Valeur<uint32_t>("ANumeroCree") = Racine->XiLiensPartie()->Creer(l);
    Racine->Publisher()->NotifierTable(Racine->XiLiensPartie(), cNotifApresCreation, x.Valeur<uint32_t>("ANumeroCree"), nullptr);
  };
  bool refuser = true;
  // Notes the pair but leaves the record in the base. The refusal is controlled by a local flag,
  // so the same removal can be tried first without and then with success.
  Ressources->Comportements["SupprimerLien"] = [&](const TAppel& x) {
    if (refuser) throw Exception(kRefusService);
    retraits.push_back({x.Valeur<uint32_t>("ANumeroRessource1"), x.Valeur<uint32_t>("ANumeroRessource2")});
  };
  const std::string a = C(TdA), b = C(TdB), ang = C(Anglais), l1 = C(L1), m1 = C(M1);
  OublierAppels();
  // Already linked by hand (either order): False, nothing called.
  EXPECT_EQ(Soap("AjouterLienEntreTDOptions", {{"ATDOption1", ang}, {"ATDOption2", a}}).Valeurs, std::vector<std::string>{"false"});
  // The promotion was stored as the first resource of this link and the TD as the second, but the
  // request must recognise it all the same.
  EXPECT_EQ(Soap("AjouterLienAvecPromotion", {{"ATDOption", a}, {"APromotion", l1}}).Valeurs, std::vector<std::string>{"false"});
  // No link record: False, nothing called.
  EXPECT_EQ(Soap("EnleverLienTDOptions", {{"ATDOption1", a}, {"ATDOption2", b}}).Valeurs, std::vector<std::string>{"false"});
  // Neither pair has a manual record. The answer is false and not a fault: there was simply
  // nothing to remove.
  EXPECT_EQ(Soap("EnleverLienAvecPromotion", {{"ATDOption", a}, {"APromotion", m1}}).Valeurs, std::vector<std::string>{"false"});
  EXPECT_TRUE(Appels().empty());

  EXPECT_EQ(Soap("AjouterLienEntreTDOptions", {{"ATDOption1", b}, {"ATDOption2", ang}}).Valeurs, std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("AjouterLienAvecPromotion", {{"ATDOption", b}, {"APromotion", m1}}).Valeurs, std::vector<std::string>{"true"});
  // Between two TDs the numbers are passed in the order of the request. With a promotion they are
  // swapped: the request names TD B first, but the service receives M1 first.
  EXPECT_EQ(ajouts, (std::vector<std::pair<uint32_t, uint32_t>>{{TdB, Anglais}, {M1, TdB}}));
  // Asked in the opposite order to that of the creation, to show that the cache took the new link
  // into account both ways.
  EXPECT_EQ(Soap("TDOptionsSontLiesManuel", {{"ATDOption1", ang}, {"ATDOption2", b}}).Valeurs, std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("PromotionsLieesManuelATDOption", {{"ATDOption", b}}).Valeurs, std::vector<std::string>{m1});

  // A refused removal is False; then the promotion key, though typed as a
  // TD/option key, removes the promotion's link.
  EXPECT_EQ(Soap("EnleverLienAvecPromotion", {{"ATDOption", a}, {"APromotion", l1}}).Valeurs, std::vector<std::string>{"false"});
  // The request that has just been answered with false is repeated unchanged. Only the service's
  // behaviour differs, so the boolean reflects its success, and a refusal here does not become a
  // fault.
  refuser = false;
  EXPECT_EQ(Soap("EnleverLienAvecPromotion", {{"ATDOption", a}, {"APromotion", l1}}).Valeurs, std::vector<std::string>{"true"});
  EXPECT_EQ(Soap("EnleverLienTDOptions", {{"ATDOption1", a}, {"ATDOption2", ang}}).Valeurs, std::vector<std::string>{"true"});
  // The refused attempt left no entry, since the exception comes before the note. The promotion is
  // again the first of its pair.
  EXPECT_EQ(retraits, (std::vector<std::pair<uint32_t, uint32_t>>{{L1, TdA}, {TdA, Anglais}}));
}

// ---------------------------------------------------------------------------
// Sorts

TEST_F(TTDOptionsSvcW, SortsByKeyAndByIdentifierKeepDuplicates) {
  EXPECT_EQ(Soap("TrierTableauDeTDOptionsParCle", {{"ATableau", "[]"}}).Valeurs, std::vector<std::string>{""});
  // TD B is given twice and must come out twice: sorting never removes an entry.
  EXPECT_EQ(Soap("TrierTableauDeTDOptionsParCle", {{"ATableau", ListeCles({Cle(TdB), Cle(TdB), Cle(TdA)})}}).Valeurs,
            (std::vector<std::string>{C(TdA), C(TdB), C(TdB)}));
  EXPECT_EQ(Soap("TrierTableauDeTDOptionsParCle", {{"ATableau", ListeCles({Cle(TdB), 4444})}}).Faute,
            "La clé de TD / option 4444 n'est pas valide.");
  // Letter case ignored; equal identifiers by record number.
  Changer(TdB, [](TypeRessource& r) { r.Identifiant = "ABD"; });
  // Without regard to case, "abc" comes before "ABD"; a comparison of plain ASCII codes would put
  // the capitals first. Anglais and TD A are equal, and TD A wins by its lower record number
  // although it is given second.
  Changer(Anglais, [](TypeRessource& r) { r.Identifiant = "abc"; });
  Changer(TdA, [](TypeRessource& r) { r.Identifiant = "abc"; });
  EXPECT_EQ(Soap("TrierTableauDeTDOptionsParIdentifiant", {{"ATableau", ListeCles({Cle(TdB), Cle(Anglais), Cle(TdA)})}}).Valeurs,
            (std::vector<std::string>{C(TdA), C(Anglais), C(TdB)}));
  const uint32_t g = ClePart(Groupes1), o = ClePart(Options1);
  EXPECT_EQ(SoapPartitions("TrierTableauDePartitionsParCle", {{"ATableau", ListeCles({o, g, o})}}).Valeurs,
            (std::vector<std::string>{P(Groupes1), P(Options1), P(Options1)}));
  // The valid key after the wrong one does not help: as for the TDs, one unknown key refuses the
  // whole sort.
  EXPECT_EQ(SoapPartitions("TrierTableauDePartitionsParCle", {{"ATableau", ListeCles({5555, g})}}).Faute,
            "La clé de partition 5555 n'est pas valide.");
}

TEST_F(TTDOptionsSvcW, SortByPromotionAndPartition) {
  // M1 gets a partition "Alpha" with TD "Zeta"; L1 a partition "Aaa" (before
  // "Groupes") with TD "ZZ".
  const uint32_t alpha = Partition(M1, "Alpha"), aaa = Partition(L1, "Aaa");
  const uint32_t zeta = Creer(G::TD, "Zeta", "Z", alpha), zz = Creer(G::TD, "ZZ", "ZZ", aaa);
  // TDs first even when their promotion sorts after an option's; then
  // promotion, partition, name.
  EXPECT_EQ(Soap("TrierTableauDeTDOptionsParPromotionEtPartition",
                 {{"ATableau", ListeCles({Cle(Espagnol), Cle(zeta), Cle(Anglais), Cle(TdB), Cle(zz), Cle(TdA), Cle(TdB)})}})
                .Valeurs,
            (std::vector<std::string>{C(zz), C(TdA), C(TdB), C(TdB), C(zeta), C(Anglais), C(Espagnol)}));
  EXPECT_EQ(Soap("TrierTableauDeTDOptionsParPromotionEtPartition", {{"ATableau", "[]"}}).Valeurs, std::vector<std::string>{""});
  // A promotion belongs to no partition: the missing-record fault.
  const TRetourSoap sansPartition = Soap("TrierTableauDeTDOptionsParPromotionEtPartition", {{"ATableau", ListeCles({Cle(TdA), Cle(L1)})}});
  // Only the presence of a fault is checked, not its text. One resource without a partition is
  // enough to refuse the whole array, although TD A could have been sorted.
  EXPECT_NE(sansPartition.Faute, "");
  EXPECT_TRUE(sansPartition.Valeurs.empty());

  // Two promotions of the same name: the one coded "a" first, each one's
  // partitions together, by name.
  const uint32_t pb = Creer(G::Classe, "Licence", "b"), pa = Creer(G::Classe, "Licence", "a");
  const uint32_t b1 = Partition(pb, "A"), a1 = Partition(pa, "Z"), a2 = Partition(pa, "B"), b2 = Partition(pb, "C");
  // The expected order is "B", "Z", "Z" for the promotion coded "a", then "A", "C" for the one
  // coded "b". The partition "A" is not first overall: names are compared only within one
  // promotion.
  EXPECT_EQ(SoapPartitions("TrierTableauDePartitionsParPromotion",
                           {{"ATableau", ListeCles({ClePart(b1), ClePart(a1), ClePart(a2), ClePart(b2), ClePart(a1)})}})
                .Valeurs,
            (std::vector<std::string>{P(a2), P(a1), P(a1), P(b1), P(b2)}));
  EXPECT_EQ(SoapPartitions("TrierTableauDePartitionsParPromotion", {{"ATableau", "[]"}}).Valeurs, std::vector<std::string>{""});
}

}  // namespace essai_webservice_svcw_tdoptions
