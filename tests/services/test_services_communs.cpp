// The common services on a local root with real transactions: archiving and
// backup parameters (the object AMonoposte selects, none for single-user
// archiving, all-or-nothing ModifierParametres, folders absolute without
// "..", the administrator rule), a user's parameter files (kept while he is
// connected, deleted otherwise, the older name moved first, only an
// administrator from outside), import reports through a recording
// external-file service (names made safe from the label, nothing created on
// a refusal or without the service) and automatic-import records.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "clientserver/orders/AppelExterieur.h"
#include "core/object/DictionnaireExtensions.h"
#include "model/FichiersExternes.h"
#include "model/ImportsTraductions.h"
#include "model/services/FichierExterne_idl.h"
#include "netbase/NetBase.h"
#include "placement/ResultatsBase.h"
#include "platform/Fichiers.h"
#include "services/ServicesCommuns.h"
#include "tests/services/FichiersExternesEssai.h"
#include "tests/services/ServicesRacineEssai.h"

namespace kc::essai_services_communs {

using essai_services::Refus;
namespace fs = std::filesystem;

using essai_services::TAvecAdministrateur;
using essai_services::TFichiersExternesEssai;

// The base's archiving parameters, refusing the change of the archive count
// (the fourth field) when asked.
class TArchivageRefusant : public TImplemente<TObjetInterfacable, IParametresArchivageRW> {
 public:
  // Keeps the address without owning it, so the wrapped object must outlive this one. The other
  // setters forward to it, which means the fields set before the refusal really change and only a
  // rollback can restore them.
  explicit TArchivageRefusant(TParametresArchivage* p) : TImplemente(false), P(p) {}
  bool GetArchivageActif() override { return P->GetArchivageActif(); }
  TypeOptionsArchivage GetOptionsArchivage() override { return P->GetOptionsArchivage(); }
  TDateTime GetHeureArchivage() override { return P->GetHeureArchivage(); }
  int32_t GetNombreArchivesMax() override { return P->GetNombreArchivesMax(); }
  std::string GetRepertoireArchivage() override { return P->GetRepertoireArchivage(); }
  TDateTime GetDateProchainArchivage() override { return P->GetDateProchainArchivage(); }
  bool GetAvecPhoto() override { return P->GetAvecPhoto(); }
  bool GetAvecDocJoint() override { return P->GetAvecDocJoint(); }
  bool GetAvecLettreType() override { return P->GetAvecLettreType(); }
  void SetArchivageActif(bool v) override { P->SetArchivageActif(v); }
  void SetOptionsArchivage(TypeOptionsArchivage v) override { P->SetOptionsArchivage(v); }
  void SetHeureArchivage(TDateTime v) override { P->SetHeureArchivage(v); }
  // Throws whatever the value and before touching P, so the wrapped count is not written through
  // this class.
  void SetNombreArchivesMax(int32_t) override { throw Exception("quatrième refusé"); }
  void SetRepertoireArchivage(const std::string& v) override { P->SetRepertoireArchivage(v); }
  void SetDateProchainArchivage(TDateTime v) override { P->SetDateProchainArchivage(v); }
  void SetAvecPhoto(bool v) override { P->SetAvecPhoto(v); }
  void SetAvecDocJoint(bool v) override { P->SetAvecDocJoint(v); }
  void SetAvecLettreType(bool v) override { P->SetAvecLettreType(v); }
  TParametresArchivage* P;
};

class ServicesArchivageSauvegarde : public essai_services::RacineDesServices {
 public:
  void SetUp() override {
    RacineDesServices::SetUp();
    // Both services read the same flag by address, so one assignment to Administrateur changes the
    // answer for archiving and backup alike.
    Service<TAvecAdministrateur<TServiceArchivage>>()->Administrateur = &Administrateur;
    Service<TAvecAdministrateur<TServiceSauvegarde>>()->Administrateur = &Administrateur;
    Archivage = Liste.GetService<IServiceArchivage>();
    Sauvegarde = Liste.GetService<IServiceSauvegarde>();
    ASSERT_TRUE(Archivage && Sauvegarde);
    // A(), S() and SM() dereference these three pointers without a check, and so does the loop
    // below.
    ASSERT_TRUE(Racine->ParametresArchivage() && Racine->ParametresSauvegarde() &&
                Racine->ParametresSauvegardeMonoposte());
    // The blocks keep their rollback copies in the transactions, as a
    // network base has them do.
    for (TParametresBase* p : Blocs()) p->SetBaseTrans(Transactions.get());
  }
  void TearDown() override {
    // The blocks were given the bare address of the transactions object; it is withdrawn before
    // the base TearDown so that they do not keep it afterwards.
    for (TParametresBase* p : Blocs()) p->SetBaseTrans(nullptr);
    Archivage = nullptr;
    Sauvegarde = nullptr;
    RacineDesServices::TearDown();
  }
  // One list serves both SetUp and TearDown, so each block attached is also detached. A block
  // added here follows both steps.
  std::vector<TParametresBase*> Blocs() {
    return {Racine->ParametresArchivage(), Racine->ParametresSauvegarde(), Racine->ParametresSauvegardeMonoposte()};
  }
  TParametresArchivage& A() { return *Racine->ParametresArchivage(); }
  TParametresSauvegarde& S() { return *Racine->ParametresSauvegarde(); }
  TParametresSauvegardeMonoposte& SM() { return *Racine->ParametresSauvegardeMonoposte(); }

  bool Administrateur = true;
  Intf<IServiceArchivage> Archivage;
  Intf<IServiceSauvegarde> Sauvegarde;
};

// AMonoposte False changes the base's objects; True the single-user backup
// parameters, and for archiving (none on the server) a refusal that changes
// nothing.
TEST_F(ServicesArchivageSauvegarde, ObjetChoisiParMonoposte) {
  // The new value is the opposite of the one read, so the change shows whatever the default is.
  const bool archivage = A().GetArchivageActif();
  Archivage->ModifierArchivageActif(false, !archivage);
  EXPECT_EQ(A().GetArchivageActif(), !archivage);
  // The value asked for is the original one. Had the refused call gone through, the flag would
  // have returned to it and the check below would see the difference.
  EXPECT_EQ(Refus([&] { Archivage->ModifierArchivageActif(true, archivage); }), "Contexte d'appel incorrect");
  EXPECT_EQ(Refus([&] { Archivage->ModifierNombreArchivesMax(true, 3); }), "Contexte d'appel incorrect");
  EXPECT_EQ(A().GetArchivageActif(), !archivage);
  EXPECT_FALSE(TransactionOuverte());

  // Both values are read before either changes, because each step must move one object and leave
  // the other. The single-user flag is flipped first, then the server's, and the single-user one
  // must still hold its new value at the end.
  const bool serveur = S().GetSauvegardeActive();
  const bool mono = SM().GetSauvegardeActive();
  Sauvegarde->ModifierSauvegardeActive(true, !mono);
  EXPECT_EQ(SM().GetSauvegardeActive(), !mono);
  EXPECT_EQ(S().GetSauvegardeActive(), serveur);
  const int32_t frequenceMono = SM().GetFrequenceSauvegarde();
  Sauvegarde->ModifierFrequenceSauvegarde(false, S().GetFrequenceSauvegarde() + 5);
  EXPECT_EQ(SM().GetFrequenceSauvegarde(), frequenceMono);
  Sauvegarde->ModifierSauvegardeActive(false, !serveur);
  EXPECT_EQ(S().GetSauvegardeActive(), !serveur);
  EXPECT_EQ(SM().GetSauvegardeActive(), !mono);
}

// ModifierParametres sets every field in one transaction.
TEST_F(ServicesArchivageSauvegarde, ModifierParametresChangeTout) {
  // The first false is AMonoposte and selects the base's object; the second is the new active
  // flag. Likewise, in the backup call below, true selects the single-user object and false turns
  // the backup off.
  Archivage->ModifierParametres(false, false, TypeOptionsArchivage{oaAChaqueOuverture, oaAPremiereOuverture},
                                TDateTime(0.75), 7, "/srv/archives", TDateTime(46000.5), true, true, true);
  EXPECT_FALSE(A().GetArchivageActif());
  EXPECT_EQ(A().GetOptionsArchivage(), (TypeOptionsArchivage{oaAChaqueOuverture, oaAPremiereOuverture}));
  EXPECT_EQ(A().GetHeureArchivage(), TDateTime(0.75));
  EXPECT_EQ(A().GetNombreArchivesMax(), 7);
  EXPECT_EQ(A().GetRepertoireArchivage(), "/srv/archives");
  EXPECT_EQ(A().GetDateProchainArchivage(), TDateTime(46000.5));
  EXPECT_TRUE(A().GetAvecPhoto() && A().GetAvecDocJoint() && A().GetAvecLettreType());
  // The arguments after the two flags are the frequency, the folder, the counter and the date of
  // the last backup. The dates used in this test are exact binary fractions, so comparing them for
  // equality raises no rounding question.
  Sauvegarde->ModifierParametres(true, false, 6, "D:\\sauvegardes", 4, TDateTime(46001.25));
  EXPECT_FALSE(SM().GetSauvegardeActive());
  EXPECT_EQ(SM().GetFrequenceSauvegarde(), 6);
  EXPECT_EQ(SM().GetRepertoireSauvegarde(), "D:\\sauvegardes");
  EXPECT_EQ(SM().GetCompteurDerniereSauvegarde(), 4);
  EXPECT_EQ(SM().GetDateDerniereSauvegarde(), TDateTime(46001.25));
  EXPECT_FALSE(TransactionOuverte());
}

// A failure on the fourth setter leaves the first three fields as they were
// (rolled back), and the exception reaches the caller.
TEST_F(ServicesArchivageSauvegarde, EchecAuQuatriemeSetterRienNeReste) {
  TArchivageRefusant refusant(&A());
  TListeProxiesServicesInvocables liste;  // the fixture's has its own archiving service
  // This service works on the same root and so in the same transactions, but its archiving object
  // is the refusing wrapper. The checks further down read the real block through A().
  auto* s = Nouveau<TServiceArchivage>(&liste, nullptr, Racine.get(), &refusant, nullptr);
  // Holds a reference so that the service stays alive until the end of the test, past the emptying
  // of the list.
  Intf<IInterface> garde(s->AsIInterface());
  const bool actif = A().GetArchivageActif();
  const TypeOptionsArchivage options = A().GetOptionsArchivage();
  const TDateTime heure = A().GetHeureArchivage();
  const int32_t nombre = A().GetNombreArchivesMax();
  // The values about to be set must differ from the current ones, otherwise finding them unchanged
  // would prove nothing about the rollback. The active flag and the count differ by construction:
  // !actif and nombre + 1.
  ASSERT_NE(options, TypeOptionsArchivage{oaAChaqueOuverture});
  ASSERT_NE(heure, TDateTime(0.125));
  // The setters run in the order of the arguments: active flag, options and time reach the real
  // block, then the count throws. Expecting the wrapper's own text shows that the call got as far
  // as that setter and was not turned away earlier.
  EXPECT_EQ(Refus([&] {
              s->ModifierParametres(false, !actif, TypeOptionsArchivage{oaAChaqueOuverture}, TDateTime(0.125),
                                    nombre + 1, "/srv/a", TDateTime(46000.0), true, true, true);
            }),
            "quatrième refusé");
  EXPECT_EQ(A().GetArchivageActif(), actif);
  EXPECT_EQ(A().GetOptionsArchivage(), options);
  EXPECT_EQ(A().GetHeureArchivage(), heure);
  EXPECT_EQ(A().GetNombreArchivesMax(), nombre);
  EXPECT_FALSE(TransactionOuverte());
  // The list lets go of the service while garde still holds it, the same order as in the user-file
  // fixture's TearDown.
  liste.Vider();
}

// Archives and backups are written in their folder: it must be absolute
// and never climb with "..". A refused folder keeps the stored one; inside
// ModifierParametres it undoes the fields set before it.
TEST_F(ServicesArchivageSauvegarde, RepertoiresAbsolusSansRemontee) {
  // A path is absolute when it begins with a slash, with two backslashes, or with a letter, a
  // colon and a separator: "C:archives" lacks the separator and "1:\archives" the letter. ".." is
  // refused only as a whole component, so "/srv/a...b/..x" passes. Both slashes separate
  // components whatever the path's style, so "/srv\..\etc" is refused.
  const struct {
    const char* Dossier;
    bool Admis;
  } cas[] = {
      {"/srv/archives", true},
      {"/srv/archives/", true},
      {"\\\\serveur\\partage\\archives", true},
      {"C:\\Archives", true},
      {"d:/archives", true},
      {"/srv/a...b/..x", true},
      {"", false},
      {"archives", false},
      {"./archives", false},
      {"C:archives", false},
      {"1:\\archives", false},
      {"/srv/../etc", false},
      {"C:\\Archives\\..\\Windows", false},
      {"/srv/archives/..", false},
      {"/srv\\..\\etc", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Dossier);
    EXPECT_EQ(RepertoireAbsoluAdmissible(c.Dossier), c.Admis);
    // Read again on each turn, because an accepted row replaces the stored folder. The refused
    // rows are thus compared with the last accepted one, "/srv/a...b/..x".
    const std::string archives = A().GetRepertoireArchivage();
    const std::string sauvegardes = SM().GetRepertoireSauvegarde();
    // Refus gives the message of the exception, or an empty string when the call goes through.
    const std::string attendu = c.Admis ? "" : "Contexte d'appel incorrect";
    EXPECT_EQ(Refus([&] { Archivage->ModifierRepertoireArchivage(false, c.Dossier); }), attendu);
    EXPECT_EQ(Refus([&] { Sauvegarde->ModifierRepertoireSauvegarde(true, c.Dossier); }), attendu);
    EXPECT_EQ(A().GetRepertoireArchivage(), c.Admis ? std::string(c.Dossier) : archives);
    EXPECT_EQ(SM().GetRepertoireSauvegarde(), c.Admis ? std::string(c.Dossier) : sauvegardes);
  }
  // The stored folder itself is accepted again, whatever it holds.
  EXPECT_EQ(Refus([&] { Archivage->ModifierRepertoireArchivage(false, A().GetRepertoireArchivage()); }), "");

  const int32_t frequence = S().GetFrequenceSauvegarde();
  const std::string dossier = S().GetRepertoireSauvegarde();
  // The frequency comes before the folder in the arguments, so it may already be set when the
  // folder is refused. Finding the old frequency afterwards shows that the whole call was undone,
  // not just the folder left out.
  EXPECT_EQ(Refus([&] { Sauvegarde->ModifierParametres(false, true, frequence + 3, "/srv/../x", 1, TDateTime(1.0)); }),
            "Contexte d'appel incorrect");
  EXPECT_EQ(S().GetFrequenceSauvegarde(), frequence);
  EXPECT_EQ(S().GetRepertoireSauvegarde(), dossier);
  const int32_t nombre = A().GetNombreArchivesMax();
  // The same check for archiving, with a relative folder: the count, nombre + 2, precedes it and
  // must come back to nombre.
  EXPECT_EQ(Refus([&] {
              Archivage->ModifierParametres(false, true, TypeOptionsArchivage{}, TDateTime(0.5), nombre + 2, "relatif",
                                            TDateTime(2.0), false, false, false);
            }),
            "Contexte d'appel incorrect");
  EXPECT_EQ(A().GetNombreArchivesMax(), nombre);
  EXPECT_FALSE(TransactionOuverte());
}

// Called from outside, each operation needs an administrator of the data
// server; refused, nothing changes; inside calls pass.
TEST_F(ServicesArchivageSauvegarde, AppelExterieurReserveAuxAdministrateurs) {
  // The two folder operations below append "x" to the stored folder, so it must start out
  // absolute. "/srv/archives" then becomes "/srv/archivesx" and "/srv/archivesxx", both
  // admissible.
  Archivage->ModifierRepertoireArchivage(false, "/srv/archives");
  Sauvegarde->ModifierRepertoireSauvegarde(false, "/srv/sauvegardes");
  // Each row pairs a change with a reading of the field it changes. Faire must give a new value
  // every time it runs, since the loop lets it through twice and expects a difference each time.
  // It therefore starts from the current value: flags flip, counts and dates grow by one, and the
  // time becomes half of itself plus 0.01, so that 0.5 gives 0.26, then 0.14.
  const struct {
    const char* Nom;
    std::function<void()> Faire;
    std::function<std::string()> Lire;
  } operations[] = {
      {"ModifierArchivageActif", [&] { Archivage->ModifierArchivageActif(false, !A().GetArchivageActif()); },
       [&] { return std::to_string(A().GetArchivageActif()); }},
      {"ModifierOptionsArchivage",
       [&] {
         // Alternates between two sets: a daily option alone becomes "at each opening", and
         // anything else becomes the daily one. Two runs in a row therefore both change the field,
         // whatever it held at first.
         Archivage->ModifierOptionsArchivage(false, A().GetOptionsArchivage() == TypeOptionsArchivage{oaQuotidien}
                                                        ? TypeOptionsArchivage{oaAChaqueOuverture}
                                                        : TypeOptionsArchivage{oaQuotidien});
       },
       [&] { return std::to_string(TMethodesOptionsArchivage::EnsembleEnCardinal(A().GetOptionsArchivage())); }},
      {"ModifierHeureArchivage",
       [&] { Archivage->ModifierHeureArchivage(false, TDateTime(A().GetHeureArchivage().Valeur() / 2 + 0.01)); },
       [&] { return std::to_string(A().GetHeureArchivage().Valeur()); }},
      {"ModifierNombreArchivesMax", [&] { Archivage->ModifierNombreArchivesMax(false, A().GetNombreArchivesMax() + 1); },
       [&] { return std::to_string(A().GetNombreArchivesMax()); }},
      {"ModifierRepertoireArchivage",
       [&] { Archivage->ModifierRepertoireArchivage(false, A().GetRepertoireArchivage() + "x"); },
       [&] { return A().GetRepertoireArchivage(); }},
      {"ModifierDateProchainArchivage",
       [&] { Archivage->ModifierDateProchainArchivage(false, TDateTime(A().GetDateProchainArchivage().Valeur() + 1)); },
       [&] { return std::to_string(A().GetDateProchainArchivage().Valeur()); }},
      {"ModifierAvecPhoto", [&] { Archivage->ModifierAvecPhoto(false, !A().GetAvecPhoto()); },
       [&] { return std::to_string(A().GetAvecPhoto()); }},
      {"ModifierAvecDocJoint", [&] { Archivage->ModifierAvecDocJoint(false, !A().GetAvecDocJoint()); },
       [&] { return std::to_string(A().GetAvecDocJoint()); }},
      {"ModifierAvecLettreType", [&] { Archivage->ModifierAvecLettreType(false, !A().GetAvecLettreType()); },
       [&] { return std::to_string(A().GetAvecLettreType()); }},
      {"ModifierParametres",
       [&] {
         // Only the count depends on the current state. The other arguments are fixed and would be
         // the same on the second run, which is why the reading below looks at the count.
         Archivage->ModifierParametres(false, true, TypeOptionsArchivage{}, TDateTime(0.5),
                                       A().GetNombreArchivesMax() + 1, "/srv/a", TDateTime(2.0), false, false, false);
       },
       [&] { return std::to_string(A().GetNombreArchivesMax()); }},
      {"ModifierSauvegardeActive", [&] { Sauvegarde->ModifierSauvegardeActive(false, !S().GetSauvegardeActive()); },
       [&] { return std::to_string(S().GetSauvegardeActive()); }},
      {"ModifierFrequenceSauvegarde",
       [&] { Sauvegarde->ModifierFrequenceSauvegarde(false, S().GetFrequenceSauvegarde() + 1); },
       [&] { return std::to_string(S().GetFrequenceSauvegarde()); }},
      {"ModifierRepertoireSauvegarde",
       [&] { Sauvegarde->ModifierRepertoireSauvegarde(false, S().GetRepertoireSauvegarde() + "x"); },
       [&] { return S().GetRepertoireSauvegarde(); }},
      {"ModifierCompteurDerniereSauvegarde",
       [&] { Sauvegarde->ModifierCompteurDerniereSauvegarde(false, S().GetCompteurDerniereSauvegarde() + 1); },
       [&] { return std::to_string(S().GetCompteurDerniereSauvegarde()); }},
      {"ModifierDateDerniereSauvegarde",
       [&] {
         Sauvegarde->ModifierDateDerniereSauvegarde(false, TDateTime(S().GetDateDerniereSauvegarde().Valeur() + 1));
       },
       [&] { return std::to_string(S().GetDateDerniereSauvegarde().Valeur()); }},
  };
  // Each operation goes through three steps: from outside without the administrator, where nothing
  // may change; from inside, still without; then from outside as administrator. The middle step
  // shows that the rule hangs on the origin of the call and not on the flag alone.
  for (const auto& o : operations) {
    SCOPED_TRACE(o.Nom);
    Administrateur = false;
    const std::string avant = o.Lire();
    {
      // The guard bears the name of the operation being called and ends with the block, so the
      // inside call further down runs without it.
      TGardeAppelExterieur exterieur(o.Nom);
      EXPECT_EQ(Refus(o.Faire), "Droits insuffisants");
    }
    EXPECT_EQ(o.Lire(), avant);
    EXPECT_FALSE(TransactionOuverte());
    o.Faire();  // inside
    const std::string dedans = o.Lire();
    EXPECT_NE(dedans, avant);
    Administrateur = true;
    {
      TGardeAppelExterieur exterieur(o.Nom);
      EXPECT_EQ(Refus(o.Faire), "");
    }
    // Compared with the value after the inside call, not with the first one: a two-state field is
    // back at its starting value after two flips.
    EXPECT_NE(o.Lire(), dedans);
  }
}

// --- users' parameter files

// The connected user of the process: number 42.
class TConnecte42 : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecte> {
 public:
  uint32_t GetNumeroUtilisateur() override { return 42; }
};

// A server that knows user 7 connected.
class TServeurEssai : public TImplemente<TObjetInterfacable, IServeur> {
 public:
  // Every other number is answered as not connected, including 42, the process's own user. The two
  // sources thus disagree on both users, and a test can tell which one was asked.
  bool EstUtilisateurConnecte(uint32_t numero) override { return numero == 7; }
};

class ServiceFichierParametreUtilisateur : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number in the name keeps test processes running at the same time out of each
    // other's folder. A folder left by an earlier run with the same number is removed before use.
    Dossier = (fs::temp_directory_path() / ("kc-fichiers-parametres-" + std::to_string(::getpid()))).string();
    fs::remove_all(Dossier);
    // The user folder sits under a directory named after the base file without its extension:
    // Lycee.kal goes with Lycee/UTILISATEURS.
    fs::create_directories(Dossier + "/Lycee/UTILISATEURS");
    Racine = TBaseXiKC::Creer(0, Intf<IGestionUtilisateurConnecte>(
                                     static_cast<IGestionUtilisateurConnecte*>(Nouveau<TConnecte42>())));
    Racine->InitialiserParametres();
    Net.reset(Nouveau<TNetBase>(static_cast<TBaseXi*>(nullptr)));
    ASSERT_TRUE(Net->SetNomFichier(Dossier + "/Lycee.kal", true));
    // The service is given the list, the network base and the root as bare pointers, so all three
    // must outlive it. The interface asked of the list below leads to this object.
    auto* s = Nouveau<TAvecAdministrateur<TServiceFichierParametreUtilisateur>>(&Liste, Net.get(), Racine.get());
    // Taken at once, so that the service is held by a reference of the fixture and not only
    // through the list.
    Garde = Intf<IInterface>(s->AsIInterface());
    s->Administrateur = &Administrateur;
    Service = Liste.GetService<IServiceFichierParametreUtilisateur>();
    ASSERT_TRUE(Service);
  }
  // The interface goes first, then the list's references, and last the fixture's own, so the
  // service is still held while the list empties. The folder is removed once nothing uses it.
  void TearDown() override {
    Service = nullptr;
    Liste.Vider();
    Garde = nullptr;
    // With an error code, remove_all reports a failure instead of throwing, so a file that cannot
    // be deleted does not break the teardown.
    std::error_code ec;
    fs::remove_all(Dossier, ec);
  }
  // A file of the base's user folder, written by hand.
  std::string Fichier(const std::string& nom) {
    const std::string f = Dossier + "/Lycee/UTILISATEURS/" + nom;
    std::ofstream(f) << "paramètres";
    return f;
  }

  std::string Dossier;
  bool Administrateur = true;
  // The order of declaration matters: members are destroyed in reverse, so the references to the
  // service go before the list, the network base and the root it points to.
  TPossede<TBaseXiKC> Racine;
  TPossede<TNetBase> Net;
  TListeProxiesServicesInvocables Liste;
  Intf<IInterface> Garde;
  Intf<IServiceFichierParametreUtilisateur> Service;
};

// Kept for the connected user (user 42 here), deleted for another; the
// answer says whether it existed. The print-parameter file is the ".imp" one.
TEST_F(ServiceFichierParametreUtilisateur, GardeSiConnecteSupprimeSinon) {
  // The name carries the user's number as eight hexadecimal digits: 42 is 2A, hence 0000002A. The
  // 04 after it is the part that goes with PNV_KC in these tests.
  const std::string connecte = Fichier("00_0000002A_04.util");
  const std::string autre = Fichier("00_00000007_04.util");
  const std::string impression = Fichier("00_00000007_04.imp");
  // absent starts true so that the false expected next is the call's own answer. The variables are
  // then reused, and enLigne, true after the first call, must be brought to false by the second.
  bool enLigne = true, absent = true;
  EXPECT_FALSE(Service->SupprimerFichierParametreUtilisateur(42, PNV_KC, enLigne, absent));
  EXPECT_TRUE(enLigne);
  EXPECT_FALSE(absent);
  EXPECT_TRUE(fs::exists(connecte));

  // User 7 is not the connected one, so his file is deleted. absent stays false because the file
  // was there when the call began; the ".imp" file with the same number is left alone.
  Service->SupprimerFichierParametreUtilisateur(7, PNV_KC, enLigne, absent);
  EXPECT_FALSE(enLigne);
  EXPECT_FALSE(absent);
  EXPECT_FALSE(fs::exists(autre));
  EXPECT_TRUE(fs::exists(impression));
  // The same call again finds nothing to delete. That is not an error: the answer comes through
  // absent and no exception is raised.
  Service->SupprimerFichierParametreUtilisateur(7, PNV_KC, enLigne, absent);
  EXPECT_FALSE(enLigne);
  EXPECT_TRUE(absent);

  Service->SupprimerFichierParametreImpression(7, PNV_KC, enLigne, absent);
  EXPECT_FALSE(absent);
  EXPECT_FALSE(fs::exists(impression));
}

// A file of the older name (without client kind) takes the new name first,
// then is handled as one.
TEST_F(ServiceFichierParametreUtilisateur, AncienNomRenommeAvant) {
  // These names stop after the user number, where the newer ones go on with "_04".
  const std::string ancienConnecte = Fichier("00_0000002A.util");
  const std::string ancienAutre = Fichier("00_00000009.util");
  bool enLigne = false, absent = true;
  // The connected user's file is kept, but under the new name: the old one disappears and
  // 00_0000002A_04.util takes its place.
  Service->SupprimerFichierParametreUtilisateur(42, PNV_KC, enLigne, absent);
  EXPECT_TRUE(enLigne);
  EXPECT_FALSE(absent);
  EXPECT_FALSE(fs::exists(ancienConnecte));
  EXPECT_TRUE(fs::exists(Dossier + "/Lycee/UTILISATEURS/00_0000002A_04.util"));
  // For a user who is not connected the renamed file is deleted in turn, so neither name remains.
  // absent is false, since a file of the older name counts as existing.
  Service->SupprimerFichierParametreUtilisateur(9, PNV_KC, enLigne, absent);
  EXPECT_FALSE(absent);
  EXPECT_FALSE(fs::exists(ancienAutre));
  EXPECT_FALSE(fs::exists(Dossier + "/Lycee/UTILISATEURS/00_00000009_04.util"));
}

// A server in the extension registry answers who is connected, instead of
// the process's connected user.
TEST_F(ServiceFichierParametreUtilisateur, LeServeurDuRegistreDitQuiEstConnecte) {
  const std::string sept = Fichier("00_00000007_04.util");
  const std::string quarantedeux = Fichier("00_0000002A_04.util");
  TSingletonDictionnaireExtensions::AjouterExtension(
      IServeur::IID, Intf<IInterface>(static_cast<IServeur*>(Nouveau<TServeurEssai>())));
  bool enLigne = false, absent = true;
  Service->SupprimerFichierParametreUtilisateur(7, PNV_KC, enLigne, absent);
  // Saved because the next call writes its answer into the same variable.
  const bool septEnLigne = enLigne;
  // Number 42 is the process's connected user but not one the server knows, so this time his file
  // is deleted.
  Service->SupprimerFichierParametreUtilisateur(42, PNV_KC, enLigne, absent);
  // Removed before the checks, because the registry is shared by the whole process and a server
  // left there would answer for later tests.
  TSingletonDictionnaireExtensions::SupprimerExtension(IServeur::IID);
  EXPECT_TRUE(septEnLigne);
  EXPECT_FALSE(enLigne);
  EXPECT_TRUE(fs::exists(sept));
  EXPECT_FALSE(fs::exists(quarantedeux));
}

// From outside only an administrator deletes another user's files.
TEST_F(ServiceFichierParametreUtilisateur, DeLExterieurReserveAuxAdministrateurs) {
  const std::string util = Fichier("00_00000007_04.util");
  const std::string imp = Fichier("00_00000007_04.imp");
  Administrateur = false;
  bool enLigne = false, absent = false;
  for (const char* operation : {"SupprimerFichierParametreUtilisateur", "SupprimerFichierParametreImpression"}) {
    TGardeAppelExterieur exterieur(operation);
    EXPECT_EQ(Refus([&] {
                // Converted to std::string because comparing two const char* with == would compare
                // addresses, not characters.
                if (std::string(operation) == "SupprimerFichierParametreUtilisateur")
                  Service->SupprimerFichierParametreUtilisateur(7, PNV_KC, enLigne, absent);
                else
                  Service->SupprimerFichierParametreImpression(7, PNV_KC, enLigne, absent);
              }),
              "Droits insuffisants");
  }
  // The refusal must come before any deletion: both files are still there after one outside
  // attempt on each.
  EXPECT_TRUE(fs::exists(util));
  EXPECT_TRUE(fs::exists(imp));
  Administrateur = true;
  {
    TGardeAppelExterieur exterieur("SupprimerFichierParametreUtilisateur");
    Service->SupprimerFichierParametreUtilisateur(7, PNV_KC, enLigne, absent);
  }
  EXPECT_FALSE(fs::exists(util));
}

// --- import reports

class ServiceRapportDImport : public essai_services::RacineDesServices {
 public:
  void SetUp() override {
    RacineDesServices::SetUp();
    // The root is given the fixture's list, the same one the file service of AvecFichiers is built
    // on.
    TSetupBaseXi::ChangerListeProxies(*Racine, &Liste);
    Service<TServiceRapportDImport>();
    Rapports = Liste.GetService<IServiceRapportDImport>();
    ASSERT_TRUE(Rapports);
  }
  void TearDown() override {
    Rapports = nullptr;
    RacineDesServices::TearDown();
  }
  // Called by the tests that need it and not by SetUp, so that one test can run without a file
  // service. The reference placed in Gardes keeps the object alive; the bare pointer returned is
  // for reading its journal and contents and must not be deleted.
  TFichiersExternesEssai* AvecFichiers() {
    auto* f = Nouveau<TFichiersExternesEssai>(&Liste, Racine.get());
    Gardes.emplace_back(f->AsIInterface());
    return f;
  }
  // Returns the owner, so the caller must keep it as long as the service uses the bare pointer
  // taken with get(). The length is passed explicitly, so a text containing a zero byte would be
  // written whole.
  static TPossede<TFluxSerialisable> Flux(const std::string& texte) {
    TPossede<TFluxSerialisable> f(Nouveau<TFluxSerialisable>(false));
    f->WriteBuffer(texte.data(), static_cast<int64_t>(texte.size()));
    return f;
  }
  uint32_t NbRapports() { return static_cast<uint32_t>(Racine->XiRapportDImport()->GetNbArticles()); }

  Intf<IServiceRapportDImport> Rapports;
};

// Without the external-file service nothing is created.
TEST_F(ServiceRapportDImport, SansServiceDesFichiersRienNEstCree) {
  auto flux = Flux("<rapport/>");
  // Starts at a value other than 0 so that the 0 expected afterwards can only have been written by
  // the call, which clears its output even when it fails.
  uint32_t n = 99;
  EXPECT_EQ(Refus([&] { Rapports->Creer("Import élèves", TDateTime(46000.0), 3, flux.get(), {}, n); }),
            "Service indisponible : IServiceFichierExterne");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(NbRapports(), 0u);
  EXPECT_FALSE(TransactionOuverte());
}

// Creation stores the stream under the label's safe name (genre 8) and the
// report with the label as given; modification replaces the content and
// sets date and creator; the stream comes back; deletion takes the file too.
TEST_F(ServiceRapportDImport, CycleDeVie) {
  TFichiersExternesEssai* fichiers = AvecFichiers();
  auto flux = Flux("<rapport>1</rapport>");
  TypeProduitsMessage produits{PNV_KC};
  uint32_t n = 0;
  EXPECT_FALSE(Rapports->Creer("Import du 3/12: élèves", TDateTime(46000.0), 3, flux.get(), produits, n));
  ASSERT_NE(n, 0u);
  EXPECT_FALSE(TransactionOuverte());
  const TypeRapportDImport* r = Racine->XiRapportDImport()->Donnees(n);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Libelle, "Import du 3/12: élèves");
  EXPECT_EQ(r->Date, TDateTime(46000.0));
  EXPECT_EQ(r->Createur, 3u);
  EXPECT_EQ(r->ProduitsUtilisateurs, produits);
  // The report refers to its content by this number alone. It is kept to follow the same file
  // through the modification and the deletion.
  const uint32_t fichier = r->NumeroFichierExterne;
  ASSERT_NE(fichier, 0u);
  // The slash and the colon of "3/12:" each become "_", giving "3_12_"; spaces and accented
  // letters stay. The label kept in the report is not altered.
  EXPECT_EQ(fichiers->Journal, std::vector<std::string>{"creer Import du 3_12_ élèves.xml 8"});
  EXPECT_EQ(fichiers->Contenus[fichier], "<rapport>1</rapport>");

  auto autre = Flux("<rapport>2</rapport>");
  EXPECT_FALSE(Rapports->Modifier(n, TDateTime(46001.0), 5, autre.get()));
  // The record is fetched again after the modification instead of going on with the pointer
  // obtained before it.
  r = Racine->XiRapportDImport()->Donnees(n);
  EXPECT_EQ(r->Date, TDateTime(46001.0));
  EXPECT_EQ(r->Createur, 5u);
  EXPECT_EQ(fichiers->Contenus[fichier], "<rapport>2</rapport>");
  // The journal shows a modification of the same file number: the content is replaced in place, so
  // the report's reference remains valid.
  EXPECT_EQ(fichiers->Journal.back(), "modifier " + std::to_string(fichier));

  TFluxSerialisable* lu = nullptr;
  Rapports->RecupererStreamFichier(n, lu);
  ASSERT_NE(lu, nullptr);
  // The caller owns the stream given back. The holder takes it only after the ASSERT has
  // established that there is one.
  TPossede<TFluxSerialisable> garde(lu);
  EXPECT_EQ(TFichiersExternesEssai::Octets(lu), "<rapport>2</rapport>");

  EXPECT_FALSE(Rapports->Supprimer(n));
  EXPECT_EQ(NbRapports(), 0u);
  // The journal entry shows that the file's deletion was asked for in the form that accepts a file
  // already absent.
  EXPECT_EQ(fichiers->Journal.back(), "supprimer " + std::to_string(fichier) + " absent accepté");
  EXPECT_FALSE(Racine->XiFichierExterne()->ArticleExiste(fichier));
  EXPECT_FALSE(TransactionOuverte());
}

// A missing label or stream, or a label that names no file (only dots), is
// a wrong context: no file, no report. Separators, drive colons and control
// characters become "_" in the file's name only.
TEST_F(ServiceRapportDImport, LibellesRefusesEtNomsDeFichiersSurs) {
  TFichiersExternesEssai* fichiers = AvecFichiers();
  auto flux = Flux("x");
  uint32_t n = 99;
  // None of these labels would leave a usable name. On the first pass n goes from 99 to 0, which
  // shows that the output is cleared on this refusal too.
  for (const std::string libelle : {"", ".", "..", "...."}) {
    SCOPED_TRACE(libelle);
    EXPECT_EQ(Refus([&] { Rapports->Creer(libelle, TDateTime(1.0), 1, flux.get(), {}, n); }),
              "Contexte d'appel incorrect");
    EXPECT_EQ(n, 0u);
  }
  EXPECT_EQ(Refus([&] { Rapports->Creer("Rapport", TDateTime(1.0), 1, nullptr, {}, n); }),
            "Contexte d'appel incorrect");
  // The empty journal shows that label and stream are checked before the file service is asked for
  // anything.
  EXPECT_TRUE(fichiers->Journal.empty());
  EXPECT_EQ(NbRapports(), 0u);

  // Each forbidden character is replaced one for one, so "C:\temp\r" gives two underscores in a
  // row, "C__temp_r". Dots are kept: "./." becomes "._." and, with the extension, "._..xml"; it is
  // accepted because it is not made of dots only. The control-character label is built from two
  // strings because "\x7f" followed directly by d would be read as one longer hexadecimal escape.
  const struct {
    std::string Libelle;
    std::string Fichier;
  } cas[] = {
      {"Import", "Import.xml"},
      {"../../etc/passwd", ".._.._etc_passwd.xml"},
      {"..\\..\\Windows\\x", ".._.._Windows_x.xml"},
      {"C:\\temp\\r", "C__temp_r.xml"},
      {std::string("a\tb\nc\x7f") + "d", "a_b_c_d.xml"},
      {"./.", "._..xml"},
      {"rapport.v2", "rapport.v2.xml"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Libelle);
    EXPECT_EQ(NomFichierRapportDImport(c.Libelle), c.Fichier);
    // Emptied on each turn so that the journal can be compared as a whole: exactly one creation,
    // under the expected name.
    fichiers->Journal.clear();
    EXPECT_EQ(Refus([&] { Rapports->Creer(c.Libelle, TDateTime(2.0), 1, flux.get(), {}, n); }), "");
    ASSERT_NE(n, 0u);
    EXPECT_EQ(Racine->XiRapportDImport()->Donnees(n)->Libelle, c.Libelle);
    EXPECT_EQ(fichiers->Journal, std::vector<std::string>{"creer " + c.Fichier + " 8"});
  }
}

// A report that does not exist: nothing is asked of the file service.
TEST_F(ServiceRapportDImport, RapportInexistant) {
  // The file service is present here, so the refusals below cannot come from its absence.
  TFichiersExternesEssai* fichiers = AvecFichiers();
  auto flux = Flux("x");
  EXPECT_NE(Refus([&] { Rapports->Modifier(77, TDateTime(1.0), 1, flux.get()); }), "");
  EXPECT_NE(Refus([&] { Rapports->Supprimer(77); }), "");
  // Starts null and must still be null after the refusal, so there is no stream to release.
  TFluxSerialisable* lu = nullptr;
  EXPECT_NE(Refus([&] { Rapports->RecupererStreamFichier(77, lu); }), "");
  EXPECT_EQ(lu, nullptr);
  EXPECT_TRUE(fichiers->Journal.empty());
  EXPECT_FALSE(TransactionOuverte());
}

// --- automatic-import records

class ServiceSourceImportAuto : public essai_services::RacineDesServices {
 public:
  void SetUp() override {
    RacineDesServices::SetUp();
    Service<TServiceSourceImportAuto>();
    Sources = Liste.GetService<IServiceSourceImportAuto>();
    ASSERT_TRUE(Sources);
  }
  void TearDown() override {
    Sources = nullptr;
    RacineDesServices::TearDown();
  }
  // Only the kind, the date and the success flag vary, the fields the deletion of old records is
  // tested on. The file's own date is set one day before the import, so the two dates are never
  // equal.
  uint32_t Creer(const std::string& type, double date, bool sansErreur = true) {
    uint32_t n = 0;
    Sources->Creer(type, TDateTime(date), sansErreur, 10, "", "/imports", "eleves.csv", TDateTime(date - 1), {}, n);
    return n;
  }
  // Gives the numbers in whatever order the collection returns them; a caller comparing lists must
  // sort first.
  std::vector<uint32_t> Restants() { return Racine->XiSourceImportAuto()->GetNumerosArticles(); }

  Intf<IServiceSourceImportAuto> Sources;
};

TEST_F(ServiceSourceImportAuto, CreerRemplitLesChamps) {
  uint32_t n = 0;
  TypeProduitsMessage produits{PNV_KC};
  // The two dates differ, and so do the four texts, so an argument stored in the wrong field would
  // show in the checks below.
  EXPECT_FALSE(Sources->Creer("ELEVES", TDateTime(46000.25), false, 17, "ligne 18 illisible", "/imports",
                              "eleves.csv", TDateTime(45999.5), produits, n));
  ASSERT_NE(n, 0u);
  const TypeSourceImportAuto* s = Racine->XiSourceImportAuto()->Donnees(n);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->TypeDonnees, "ELEVES");
  EXPECT_EQ(s->DateDImport, TDateTime(46000.25));
  EXPECT_FALSE(s->SansErreur);
  EXPECT_EQ(s->LignesOK, 17);
  EXPECT_EQ(s->CauseErreur, "ligne 18 illisible");
  EXPECT_EQ(s->CheminFichier, "/imports");
  EXPECT_EQ(s->NomFichier, "eleves.csv");
  EXPECT_EQ(s->DateModifFichier, TDateTime(45999.5));
  EXPECT_EQ(s->ProduitsUtilisateurs, produits);
  EXPECT_FALSE(Sources->Supprimer(n));
  EXPECT_TRUE(Restants().empty());
  // The record is already gone, so a second deletion raises an exception instead of passing
  // silently.
  EXPECT_NE(Refus([&] { Sources->Supprimer(n); }), "");
}

// Only the records of that kind strictly before the limit go: one dated
// exactly at the limit stays, with or without errors.
TEST_F(ServiceSourceImportAuto, SupprimerAnciennesGardeLaLimite) {
  const uint32_t vieux = Creer("ELEVES", 100.0);
  const uint32_t vieuxEchec = Creer("ELEVES", 150.0, false);
  const uint32_t limite = Creer("ELEVES", 200.0);
  const uint32_t limiteEchec = Creer("ELEVES", 200.0, false);
  const uint32_t recent = Creer("ELEVES", 300.0);
  const uint32_t autreType = Creer("PROFESSEURS", 100.0);
  // With the limit at 200, the records dated 100 and 150 go, one successful and one failed. Both
  // records at 200 and the one at 300 stay, and so does the one dated 100 of the other kind.
  EXPECT_FALSE(Sources->SupprimerAnciennes("ELEVES", TDateTime(200.0)));
  std::vector<uint32_t> attendus{limite, limiteEchec, recent, autreType};
  std::vector<uint32_t> restants = Restants();
  // Both lists are sorted so that the comparison is on which records remain, not on the order they
  // are returned in.
  std::sort(attendus.begin(), attendus.end());
  std::sort(restants.begin(), restants.end());
  EXPECT_EQ(restants, attendus);
  EXPECT_FALSE(Racine->XiSourceImportAuto()->ArticleExiste(vieux));
  EXPECT_FALSE(Racine->XiSourceImportAuto()->ArticleExiste(vieuxEchec));
  // The limit of 1000 lies after every date in the base, so only the unknown kind protects the
  // four remaining records. No match is not an error.
  EXPECT_FALSE(Sources->SupprimerAnciennes("INCONNU", TDateTime(1000.0)));
  EXPECT_EQ(Restants().size(), 4u);
}

}  // namespace kc::essai_services_communs
