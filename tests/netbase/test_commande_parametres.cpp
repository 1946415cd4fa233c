/*
 * Checks the command that changes a block of a base's parameters: how it is written, read back,
 * applied and refused. A command carries a target, a tag, an operation and named arguments; tests
 * write it to memory, compare the bytes or read them into a command bound to a base, then execute
 * it and look at FPlacesParJour. Later tests send it through a whole file and through a received
 * run of commands. Execution reports a bad tag through its result argument, but raises when a
 * needed argument is missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "netbase/ParametresBaseNet.h"
#include "netbase/LectureCommandes.h"
#include "netbase/NetFormatter.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/ParametresBaseEssai.h"
#include "tests/netbase/FichierNetEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_commande_parametres {

using namespace kc;
using namespace essai_net;

namespace {

using Octs = std::vector<uint8_t>;

// Keeps the command alive through a counted interface and hands it out by reference; the reference
// holds only as long as the TMP does.
struct TMP {
  TMP(TCustomNetDonnee* cible, std::string tag, int32_t op, const std::vector<Intf<ICustomParametre>>& args)
      : garde(static_cast<IFSFichierCommandes*>(Nouveau<TCommandeModificationParametreBase>(cible, tag, op, args))) {}
  // The constructor fills garde with an object of exactly this class, which is what makes the
  // downcast valid.
  TCommandeModificationParametreBase& operator*() { return *static_cast<TCommandeModificationParametreBase*>(garde.get()); }
  Intf<IFSFichierCommandes> garde;
};

Octs Ecrire(TCommandeModification& c) {
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    c.Serialiser(f.get(), TFSFichierCommandes::Classe());
  }
  return Octets(flux);
}

// The returned interface owns the command and lu only points at it, so callers must keep the
// result as long as they use lu. The context is set before Deserialiser because the target is
// stored by name and found again in the base. If reading throws, the command goes with garde and
// lu must not be used.
Intf<IFSFichierCommandes> Lire(TBaseNetEssai& b, const Octs& octets, TCommandeModificationParametreBase*& lu) {
  TMemoryStream flux(octets.data(), octets.size());
  TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
  f->SetContexte(b.Contexte());
  lu = Nouveau<TCommandeModificationParametreBase>();
  Intf<IFSFichierCommandes> garde(static_cast<IFSFichierCommandes*>(lu));
  lu->Deserialiser(f.get(), TFSFichierCommandes::Classe());
  return garde;
}

// Only the first length byte is filled, so s may have at most 255 bytes. "TPS" gives 3, 0, 0, 0,
// then its three letters.
Octs Texte(const std::string& s) {
  Octs o{static_cast<uint8_t>(s.size()), 0, 0, 0};
  for (char c : s) o.push_back(static_cast<uint8_t>(c));
  return o;
}
Octs Entier(uint32_t v) {
  return Octs{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
              static_cast<uint8_t>(v >> 24)};
}
void Ajouter(Octs& o, const Octs& v) { o.insert(o.end(), v.begin(), v.end()); }

}  // namespace

TEST(CommandeParametres, AliasAndGuid) {
  TBaseNetEssai::Initialiser();
  EXPECT_EQ(AliasDeClasseCommande(&TCommandeModificationParametreBase::ClasseInfo()), "MP");
  EXPECT_EQ(ClasseDeAliasCommande("MP"), &TCommandeModificationParametreBase::ClasseInfo());
  // The alias entry is the one registered under the command's GUID.
  EXPECT_EQ(TCommandeModificationParametreBase::GetMetaInfoAlias().get(),
            TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D3580BD0-AD6B-4EFC-9406-D80C72135C16}"), "MP").get());
  EXPECT_EQ(TCommandeModificationParametreBase::GetMetaInfoAlias()->GetNom(), "MP");
}

TEST(CommandeParametres, DatumFromVersion7) {
  TBaseParametres p;
  EXPECT_EQ(p.Donnee->Nom(), "PARAMBASE");
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(p.Donnee->PremiereVersion(), (TypeVersion{7, 0, 0, 0}));
}

TEST(CommandeParametres, ZeroArgumentsWritesTargetTagOperationAndZero) {
  TBaseParametres p;
  TMP mp(p.Donnee, "TPS", 4, {});
  Octs attendu = Texte("PARAMBASE");
  Ajouter(attendu, Texte("TPS"));
  Ajouter(attendu, Entier(4));
  Ajouter(attendu, Entier(0));
  EXPECT_EQ(Ecrire(*mp), attendu);
}

TEST(CommandeParametres, ArgumentsRoundTripAndTheChangeIsApplied) {
  TBaseParametres p;
  // Arguments are looked up by name: the operation uses APlacesParJour and is not troubled by
  // AAutre, which only has to survive the trip.
  TMP mp(p.Donnee, "TPS", 4, {ParametreCardinal(12, "APlacesParJour"), ParametreChaine("x", "AAutre")});
  TCommandeModificationParametreBase* lu = nullptr;
  auto garde = Lire(p.b, Ecrire(*mp), lu);
  EXPECT_EQ(lu->Cible(), p.Donnee);
  EXPECT_EQ(lu->Tag(), "TPS");
  EXPECT_EQ(lu->Operation(), 4);
  ASSERT_EQ(lu->Arguments().Nombre(), 2u);
  EXPECT_EQ(lu->Arguments().GetCardinal("APlacesParJour"), 12u);
  EXPECT_EQ(lu->Arguments().GetString("AAutre"), "x");
  Intf<IResultat> erreur;
  lu->ExecuterCommande(erreur);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(p.Parametres->FPlacesParJour, 12u);
}

TEST(CommandeParametres, MissingArgumentRaises) {
  TBaseParametres p;
  TMP mp(p.Donnee, "TPS", 4, {ParametreChaine("x", "AAutre")});
  Intf<IResultat> erreur;
  try {
    (*mp).ExecuterCommande(erreur);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Nom de paramètres inconnu");
  }
  EXPECT_EQ(p.Parametres->FPlacesParJour, 0u);
}

TEST(CommandeParametres, UnknownTagOrBlockWithoutObjectIsAnErrorNamingTheTag) {
  TBaseParametres p;
  for (const char* tag : {"INCONNU", "VIDE"}) {
    TMP mp(p.Donnee, tag, 4, {ParametreCardinal(12, "APlacesParJour")});
    Intf<IResultat> erreur;
    (*mp).ExecuterCommande(erreur);
    ASSERT_TRUE(erreur) << tag;
    EXPECT_TRUE(erreur->EstErreur());
    EXPECT_NE(erreur->GetMessage().find(std::string("\"") + tag + "\""), std::string::npos) << erreur->GetMessage();
  }
  EXPECT_EQ(p.Parametres->FPlacesParJour, 0u);
}

TEST(CommandeParametres, OutsideInputIsChecked) {
  TBaseParametres p;
  TCommandeModificationParametreBase* lu = nullptr;
  // An argument count the bytes left cannot hold, or negative.
  for (uint32_t nombre : {1000u, 0xFFFFFFFFu}) {
    Octs o = Texte("PARAMBASE");
    Ajouter(o, Texte("TPS"));
    Ajouter(o, Entier(4));
    // Only 5 bytes follow the count, a length and one letter: far too few for 1000 arguments. The
    // other value is -1 once taken as signed.
    Ajouter(o, Entier(nombre));
    Ajouter(o, Texte("A"));
    EXPECT_THROW(Lire(p.b, o, lu), EReadError) << nombre;
  }
  // An argument that is not a typed parameter.
  Octs o = Texte("PARAMBASE");
  Ajouter(o, Texte("TPS"));
  Ajouter(o, Entier(4));
  Ajouter(o, Entier(1));
  Ajouter(o, Texte("APlacesParJour"));
  // The name of a command class stands where the argument's type belongs. The 40 zero bytes after
  // it leave something to read past the name.
  Ajouter(o, Texte("TCommandeNotification"));
  Ajouter(o, Octs(40, 0));
  EXPECT_THROW(Lire(p.b, o, lu), EReadError);
}

TEST(CommandeParametres, WrittenAsMPInACommandSectionAndReplayedOnReading) {
  TBaseParametres source;
  TFichierNetEssai fichier(source.b);
  TMemoryStream flux;
  {
    TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, &fichier);
    fichier.EcrireTout(*f);
    TMP mp(source.Donnee, "TPS", 4, {ParametreCardinal(15, "APlacesParJour")});
    Intf<IResultat> e;
    f->EcrireCommande(*mp, e);
    EXPECT_FALSE(e);
  }
  // The search below passes the length 6 because its pattern holds zero bytes: built from the
  // plain literal, the string would stop after the first byte.
  const std::string octets(flux.Octets());
  // The class goes by its alias.
  EXPECT_NE(octets.find(std::string("\x02\0\0\0MP", 6)), std::string::npos);

  // A second base starts without the change, so the 15 found at the end comes from the replayed
  // command.
  TBaseParametres lue;
  TFichierNetEssai fichierLu(lue.b);
  TMemoryStream entree(octets.data(), octets.size());
  TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&entree, &fichierLu);
  f->SetContexte(lue.b.Contexte());
  Intf<IResultat> e;
  // The order follows the file: header first, then data until none is left, and only then the
  // commands.
  f->LireEntete(e);
  while (f->DonneeSuivante()) f->LireDonnee(e);
  int commandes = 0;
  while (f->CommandeSuivante()) {
    TPossede<TCommandeModification> c = f->LireCommande(e);
    ASSERT_TRUE(c);
    Intf<IResultat> application;
    c->ExecuterCommande(application);
    EXPECT_FALSE(application);
    ++commandes;
  }
  EXPECT_EQ(commandes, 1);
  EXPECT_EQ(lue.Parametres->FPlacesParJour, 15u);
}

TEST(CommandeParametres, ReceivedMPForAnUnknownBlockIsReportedAndJournalled) {
  // Three "MP" received from the data server: the first and last for "TPS",
  // the middle one for a block the base does not have.
  TBaseParametres source;
  TMemoryStream flux;
  {
    TPossede<TNetFormatter> f = ClasseSupFormatterKalMonoFichier()->Creer(&flux, nullptr);
    const std::pair<const char*, uint32_t> commandes[] = {{"TPS", 10}, {"INCONNU", 11}, {"TPS", 12}};
    for (const auto& [tag, places] : commandes) {
      TMP mp(source.Donnee, tag, 4, {ParametreCardinal(places, "APlacesParJour")});
      Intf<IResultat> e;
      f->EcrireCommande(*mp, e);
    }
  }
  // The journals are installed before anything is read, so that the entry for the refused command
  // is caught.
  TJournauxInstalles journaux;
  TBaseParametres cible;
  TLectureEcritureCommandesModifications lecture(ListeNetFormatterClassKC(), Intf<IInterface>(cible.b.Contexte()));
  const std::string bloc(flux.Octets());
  Intf<IResultat> erreurs = lecture.LireCommandes(bloc);
  ASSERT_TRUE(erreurs);
  // 12 comes from the third command: had reading stopped at the unknown block, the value would
  // have stayed at 10.
  EXPECT_EQ(cible.Parametres->FPlacesParJour, 12u);
  ASSERT_EQ(journaux.Entrees().size(), 1u);
  EXPECT_NE(journaux.Entrees()[0].find("\"INCONNU\""), std::string::npos) << journaux.Entrees()[0];
}

// Writes the "MP" seeds of fuzz/enregistrements_fichier.cpp (the odd first
// byte, then the command) into $KC_DOSSIER_SEMENCES.
TEST(SemencesFuzz, DISABLED_CommandeMP) {
  // The DISABLED_ prefix keeps this out of ordinary runs; it has to be asked for with
  // --gtest_also_run_disabled_tests. The variable must name an existing folder, since none is
  // created here.
  const char* dossier = std::getenv("KC_DOSSIER_SEMENCES");
  ASSERT_NE(dossier, nullptr);
  TBaseParametres p;
  TMP mp(p.Donnee, "TPS", 4, {ParametreCardinal(12, "APlacesParJour"), ParametreChaine("é", "AAutre")});
  Octs octets{0x01};
  Ajouter(octets, Ecrire(*mp));
  std::ofstream f(std::string(dossier) + "/mp_arguments_types", std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  ASSERT_TRUE(f.good());
}

}  // namespace essai_netbase_commande_parametres
