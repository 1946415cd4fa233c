/*
 * Checks the report card and transcript template tables through the tables that TBaseEssai
 * provides. SetUp creates the principal header first, because a new template takes its header
 * number from it and creation refuses a template without one. From there the tests follow a
 * template's life: the values it starts with, the unique name and references checked on creation,
 * its choice as default, its hand-over to a new class, and the conditions for deleting it. The
 * last test leaves the tables and drives the serialiser of single fields over a memory stream, to
 * fix how option sets are stored.
 */
#include "model/MaquettesBulletinReleve.h"

#include <gtest/gtest.h>

#include "core/stream/BinaryFormatter.h"
#include "core/stream/Stream.h"
#include "model/Ressources.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_maquettes_bulletin_releve {

using namespace kc;

namespace {

// The header must be registered as principal before a test initialises a template:
// InitialiserArticle copies that number into NumeroEntete, and creation with header 0 is refused.
struct Maquettes : ::testing::Test, essai::TBaseEssai {
  uint32_t principal = 0;

  void SetUp() override {
    TypeEnteteCP e;
    entetes->InitialiserArticle(e);
    e.Libelle = "Principal";
    e.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
    principal = entetes->Creer(e);
    entetes->SetNumeroEntetePrincipal(principal);
  }
  // The record type follows from the table pointer: TXiMaquetteBulletin* selects
  // TypeMaquetteBulletin, and another table type falls to TypeMaquetteReleve. The header, options
  // and texts keep their initial values, so a test varies just the name and the default flag.
  template <class Table>
  uint32_t Maquette(Table& table, const std::string& libelle, bool parDefaut) {
    std::conditional_t<std::is_same_v<Table, TXiMaquetteBulletin*>, TypeMaquetteBulletin, TypeMaquetteReleve> m;
    table->InitialiserArticle(m);
    m.Libelle = libelle;
    m.EstParDefaut = parDefaut;
    return table->Creer(m);
  }
  uint32_t Classe(const std::string& nom) {
    TypeRessource r;
    ressources->InitialiserRessource(r, TypeGenreRessource::Classe);
    r.Nom = nom;
    return ressources->Creer(r);
  }
};

// Option sets are compared as cardinals, where value n of the enumeration weighs 2^n. So 65 = 64 +
// 1 means values 0 and 6, 13 = 8 + 4 + 1 means values 0, 2 and 3, and 6248 = 4096 + 2048 + 64 + 32
// + 8 means values 3, 5, 6, 11 and 12. Reordering an enumeration would change these numbers.
TEST_F(Maquettes, DefautsDuBulletin) {
  TypeMaquetteBulletin m;
  bulletins->InitialiserArticle(m);
  EXPECT_FALSE(m.EstParDefaut);
  EXPECT_EQ(m.Titre, "Bulletin du <<Période>>");
  EXPECT_EQ(m.OptionEnteteEtablissement, TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteDefiniDansParametre);
  EXPECT_EQ(m.NomEntete, "NORVEL");
  EXPECT_EQ(m.NumeroEntete, principal);
  EXPECT_EQ(TMethodesEnsembleAffichageElevePourReleveEtBulletin::EnsembleVersCardinal(m.OptionsAffichageEleve), 65u);
  EXPECT_EQ(TMethodesEnsembleAffichageDestinatairePourReleveEtBulletin::EnsembleVersCardinal(
                m.OptionsAffichageDestinataire),
            13u);
  EXPECT_EQ(TMethodesEnsembleMentionParticulirePourReleveEtBulletin::EnsembleVersCardinal(
                m.OptionsAffichageMentionParticuliere),
            0u);
  EXPECT_EQ(m.LibelleMention, "");
  EXPECT_EQ(m.LibelleAppreciation, "Appréciations");
  EXPECT_EQ(TMethodesEnsembleServiceEtMoyennePourBulletin::EnsembleVersCardinal(m.OptionsAffichageServiceEtMoyenne),
            6248u);
  EXPECT_EQ(m.LibelleCorrection, "Correction");
  EXPECT_EQ(m.LibelleMoyenneCorrigee, "Moyenne corrigée");
  EXPECT_EQ(TMethodesEnsembleQuelsServicesPourReleveEtBulletin::EnsembleVersCardinal(m.OptionsAffichageQuelsServices),
            255u);
  EXPECT_EQ(
      TMethodesEnsembleQuelsServicesPourReleveEtBulletin::EnsembleVersCardinal(m.OptionsAffichageQuelsSousServices),
      255u);
  EXPECT_EQ(TMethodesEnsembleZizAzovarezPourReleveEtBulletin::EnsembleVersCardinal(m.OptionsAffichageZizAzovarez), 2u);
  EXPECT_EQ(TMethodesEnsembleAppreciationPourBulletin::EnsembleVersCardinal(m.OptionsAffichageAppreciation), 3u);
  EXPECT_FALSE(m.AvecSignataire);
  EXPECT_EQ(m.NomSignataire, "Le chef d'établissement");
  EXPECT_EQ(m.NumeroSignature, 0u);
}

// The transcript shares most defaults with the report card but differs in the recipient set: 5 = 4
// + 1 keeps values 0 and 2 and leaves out value 3. Its homework set, 48 = 32 + 16, holds values 4
// and 5.
TEST_F(Maquettes, DefautsDuReleve) {
  TypeMaquetteReleve m;
  releves->InitialiserArticle(m);
  EXPECT_FALSE(m.EstParDefaut);
  EXPECT_EQ(m.Titre, "Relevé du <<Période>>");
  EXPECT_EQ(m.OptionEnteteEtablissement, TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteDefiniDansParametre);
  EXPECT_EQ(m.NomEntete, "NORVEL");
  EXPECT_EQ(m.NumeroEntete, principal);
  EXPECT_EQ(TMethodesEnsembleAffichageElevePourReleveEtBulletin::EnsembleVersCardinal(m.OptionsAffichageEleve), 65u);
  EXPECT_EQ(TMethodesEnsembleAffichageDestinatairePourReleveEtBulletin::EnsembleVersCardinal(
                m.OptionsAffichageDestinataire),
            5u);
  EXPECT_EQ(TMethodesEnsembleMentionParticulirePourReleveEtBulletin::EnsembleVersCardinal(
                m.OptionsAffichageMentionParticuliere),
            0u);
  EXPECT_EQ(TMethodesEnsembleDevoirsPourReleve::EnsembleVersCardinal(m.OptionsAffichageDevoirs), 48u);
  EXPECT_EQ(TMethodesEnsembleQuelsServicesPourReleveEtBulletin::EnsembleVersCardinal(m.OptionsAffichageQuelsServices),
            255u);
  EXPECT_EQ(
      TMethodesEnsembleQuelsServicesPourReleveEtBulletin::EnsembleVersCardinal(m.OptionsAffichageQuelsSousServices),
      255u);
  EXPECT_EQ(TMethodesEnsembleZizAzovarezPourReleveEtBulletin::EnsembleVersCardinal(m.OptionsAffichageZizAzovarez), 2u);
  EXPECT_FALSE(m.AvecSignataire);
  EXPECT_EQ(m.NomSignataire, "Le chef d'établissement");
  EXPECT_EQ(m.NumeroSignature, 0u);
  // Without a header table the header is none.
  TPossede<TXiMaquetteReleve> seule{Nouveau<TXiMaquetteReleve>(nullptr, nullptr)};
  // The record is reused on purpose: it still carries the principal header from the first
  // initialisation, so reading 0 afterwards shows that the field is overwritten and not merely
  // left alone.
  seule->InitialiserArticle(m);
  EXPECT_EQ(m.NumeroEntete, 0u);
}

// The widths matter because a set is written to the stream at its own size; a set that grew from
// one byte to four would change the stored form.
TEST_F(Maquettes, LargeurDesEnsembles) {
  EXPECT_EQ(sizeof(TypeEnsembleOptionAffichageElevePourReleveEtBulletin), 1u);
  EXPECT_EQ(sizeof(TypeEnsembleOptionDevoirsPourReleve), 1u);
  EXPECT_EQ(sizeof(TypeEnsembleOptionServiceEtMoyennePourBulletin), 4u);
  // Bit n for value n, up to the last value of the four-byte set.
  using S = TypeOptionsServiceEtMoyennePourBulletin;
  // The two values are the ends of the enumeration, 0 and 17: bit 0 gives 1 and bit 17 gives
  // 0x20000, together 0x20001.
  TypeEnsembleOptionServiceEtMoyennePourBulletin e{S::TOSMB_AfficherECTS, S::TOSMB_AfficherMoyennesParGenre};
  EXPECT_EQ(TMethodesEnsembleServiceEtMoyennePourBulletin::EnsembleVersCardinal(e), 0x20001u);
}

TEST_F(Maquettes, NomsUniquesEtChampsRequis) {
  Maquette(bulletins, "Standard", true);
  // The default flag differs from the first template's, which shows that the name alone decides
  // the refusal.
  EXPECT_THROW(Maquette(bulletins, "Standard", false), EExceptionCreationImpossible);
  Maquette(releves, "Standard", true);  // the other table is another name space
  // A header is required; a signature may be none but must exist when named.
  TypeMaquetteBulletin m;
  bulletins->InitialiserArticle(m);
  m.Libelle = "Sans entête";
  m.NumeroEntete = 0;
  EXPECT_THROW(bulletins->Creer(m), EExceptionReferencementInvalide);
  // The valid header is put back before the signature is spoiled, so that the second refusal can
  // come only from signature 42, which was not created.
  m.NumeroEntete = principal;
  m.NumeroSignature = 42;
  EXPECT_THROW(bulletins->Creer(m), EExceptionReferencementInvalide);
  // The two templates named "Standard" still refer to this header. The base class Exception is
  // expected, so the test does not fix which refusal comes first.
  EXPECT_THROW(entetes->SupprimerArticle(principal), Exception);
}

TEST_F(Maquettes, MaquetteParDefaut) {
  // 0 stands for no default, both in an empty table and when the templates present are not
  // flagged.
  EXPECT_EQ(bulletins->GetMaquetteParDefaut(), 0u);
  Maquette(bulletins, "A", false);
  EXPECT_EQ(bulletins->GetMaquetteParDefaut(), 0u);
  const uint32_t b = Maquette(bulletins, "B", true);
  const uint32_t c = Maquette(bulletins, "C", true);
  // Two defaults: the first through the index (equal keys by number).
  EXPECT_EQ(bulletins->GetMaquetteParDefaut(), b);
  EXPECT_EQ(static_cast<ITableMaquettes&>(*bulletins).GetMaquetteParDefaut(), b);
  (void)c;
  // Through the interface a caller reaches the table as its common base; comparing addresses
  // proves that it is the same object and not a copy.
  EXPECT_EQ(&static_cast<ITableMaquettes&>(*releves).TableMaquettes(), static_cast<TXiClientServeur_*>(releves));
}

TEST_F(Maquettes, UneNouvelleClasseRecoitLesDeuxMaquettesParDefaut) {
  // Both defaults must exist before the class is initialised, since InitialiserRessource reads
  // them at that moment and stores their numbers in the record.
  const uint32_t bulletin = Maquette(bulletins, "Bulletin standard", true);
  const uint32_t releve = Maquette(releves, "Relevé standard", true);
  TypeRessource r;
  ressources->InitialiserRessource(r, TypeGenreRessource::Classe);
  EXPECT_EQ(r.NumeroMaquetteBulletin, bulletin);
  EXPECT_EQ(r.NumeroMaquetteReleve, releve);
  // A class cannot name a template that does not exist.
  r.Nom = "L1";
  // The report card number stays valid, so the refusal is due to transcript template 77 alone.
  r.NumeroMaquetteReleve = 77;
  EXPECT_THROW(ressources->Creer(r), EExceptionReferencementInvalide);
}

// Two separate reasons forbid deletion: being the default, and being named by a class. The three
// report card templates cover the default, a named one and an unused one.
TEST_F(Maquettes, Suppression) {
  const uint32_t defaut = Maquette(bulletins, "Standard", true);
  const uint32_t nommee = Maquette(bulletins, "Licence", false);
  const uint32_t libre = Maquette(bulletins, "Inutilisée", false);
  const uint32_t releveDefaut = Maquette(releves, "Standard", true);
  // The default template is refused even when no class names it.
  EXPECT_FALSE(bulletins->PeutSupprimerArticle(defaut));
  EXPECT_FALSE(releves->PeutSupprimerArticle(releveDefaut));
  const uint32_t classe = Classe("L1");
  TypeRessource r;
  ressources->LireArticleExistant(classe, r);
  // The new class received the default template on creation, so it has to be pointed at the other
  // one by hand before that one counts as used.
  r.NumeroMaquetteBulletin = nommee;
  ressources->Modifier(classe, r);
  EXPECT_FALSE(bulletins->PeutSupprimerArticle(nommee));
  EXPECT_TRUE(bulletins->PeutSupprimerArticle(libre));
  bulletins->SupprimerArticle(libre);
  EXPECT_FALSE(bulletins->ArticleExiste(libre));
  // Once no class names it any more, the template may go.
  r.NumeroMaquetteBulletin = defaut;
  // Writing the record back is what releases the template; changing the local copy in r has no
  // effect on the table.
  ressources->Modifier(classe, r);
  EXPECT_TRUE(bulletins->PeutSupprimerArticle(nommee));
  // Modification is not restricted.
  EXPECT_TRUE(bulletins->PeutModifierArticle(defaut));
}

// The option sets are written at their width; bits beyond the enumeration
// are cleared when read.
TEST_F(Maquettes, EnsemblesStockes) {
  // The field descriptions come from the type information of the record, so a field is found by
  // its name as text and its serialiser can be run without a table.
  const TTypeInfo* info = InfoType<TypeMaquetteBulletin>();
  TInfosChamps champs(info);
  // The bytes are taken by value and live until the lambda returns, which is longer than the
  // stream and formatter that work on them.
  auto lire = [&](const char* nom, std::vector<uint8_t> octets, TypeMaquetteBulletin& m) {
    const TInfoChamp* c = champs.GetInfoChamp(nom);
    // A fatal assertion leaves only this lambda, not the test. It also needs a function returning
    // void, which is why the writing lambda, which returns the bytes, has none.
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->Serialiseur(), nullptr);
    TMemoryStream flux(octets.data(), octets.size());
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    // With exceptions off, a stream that ends too early does not throw, which the one-byte read at
    // the end relies on.
    f->SetAvecExceptions(false);
    // The first argument gives the direction: 1 reads from the stream into the field, 0 writes the
    // field out.
    c->Serialiseur()(1, c->Adresse(&m), f.get());
  };
  auto ecrire = [&](const char* nom, TypeMaquetteBulletin& m) {
    const TInfoChamp* c = champs.GetInfoChamp(nom);
    TMemoryStream flux;
    TPossede<TBinaryFormatter> f(Nouveau<TBinaryFormatter>(TEncodage::UTF8(), false, &flux));
    c->Serialiseur()(0, c->Adresse(&m), f.get());
    std::vector<uint8_t> v(static_cast<size_t>(flux.GetSize()));
    // After writing, the position is at the end of the stream; without going back to 0 the read
    // would return nothing.
    flux.SetPosition(0);
    if (!v.empty()) flux.Read(v.data(), static_cast<int64_t>(v.size()));
    return v;
  };
  TypeMaquetteBulletin m;
  bulletins->InitialiserArticle(m);
  // The default 6248 is 0x1868, stored with the low byte first and padded to the four bytes of the
  // set.
  EXPECT_EQ(ecrire("OptionsAffichageServiceEtMoyenne", m), (std::vector<uint8_t>{0x68, 0x18, 0x00, 0x00}));
  EXPECT_EQ(ecrire("OptionsAffichageDestinataire", m), (std::vector<uint8_t>{13}));
  // Of the 32 bits set in the input, the 18 for values 0 to 17 survive, which gives 0x3FFFF.
  lire("OptionsAffichageServiceEtMoyenne", {0xFF, 0xFF, 0xFF, 0xFF}, m);
  EXPECT_EQ(TMethodesEnsembleServiceEtMoyennePourBulletin::EnsembleVersCardinal(m.OptionsAffichageServiceEtMoyenne),
            0x3FFFFu);
  // This byte holds bits 16 to 23, of which just 16 and 17 belong to the enumeration, hence 0x03.
  EXPECT_EQ(m.OptionsAffichageServiceEtMoyenne.Octets()[2], 0x03);
  EXPECT_EQ(m.OptionsAffichageServiceEtMoyenne.Octets()[3], 0x00);
  lire("OptionsAffichageDestinataire", {0xFF}, m);
  EXPECT_EQ(m.OptionsAffichageDestinataire.Octets()[0], 0x1F);
  // 0xFE lacks bit 0 and has bits 1 to 7; only bit 1 names a value, so 2 remains.
  lire("OptionsAffichageAppreciation", {0xFE}, m);
  EXPECT_EQ(TMethodesEnsembleAppreciationPourBulletin::EnsembleVersCardinal(m.OptionsAffichageAppreciation), 2u);
  // A short read leaves the set as it was.
  lire("OptionsAffichageServiceEtMoyenne", {0x01}, m);
  // The single byte 0x01 must not replace the low byte either: a partly applied read would have
  // left 0x3FF01.
  EXPECT_EQ(TMethodesEnsembleServiceEtMoyennePourBulletin::EnsembleVersCardinal(m.OptionsAffichageServiceEtMoyenne),
            0x3FFFFu);
}

}  // namespace

}  // namespace essai_model_maquettes_bulletin_releve
