/*
 * Exercises the letter, SMS and mail template tables, then the helpers that turn the message
 * enumerations into text and numbers. The fixture builds the tables by hand and creates one
 * external file record, which the letters built by its helper all point at. Creation through a
 * table returns the new record's number or throws, so the tests chain those numbers into
 * references, protections and queries. The last test needs no table and works only on the
 * conversion functions.
 */
#include "model/ModelesMessages.h"

#include <gtest/gtest.h>

#include <map>

#include "core/base/Exception.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_modeles_messages {

using namespace kc;

namespace {

// Genre 2 under "LettresTypes" and genre 11 under "Secondaire".
class TConfigurationLettres : public TImplemente<TObjetInterfacable, IConfigurationFichierExterne> {
 public:
  // Returns a pointer into the map, or null for a genre that Initialiser has not filled. Map nodes
  // do not move when other genres are added, so the pointer stays valid as long as the entry does.
  const TInfosGenreFichierExterne* GetInfosGenre(uint32_t genre) override {
    auto it = FGenres.find(genre);
    return it == FGenres.end() ? nullptr : &it->second;
  }
  TAssociationCardinalObjet* GetAssociationGenres() override { return nullptr; }
  void Initialiser(const std::string& cheminBase) override {
    // Only the first pair spells out its type; the second braces are converted to it.
    for (auto [g, dossier] : {std::pair<uint32_t, const char*>{2, "LettresTypes"}, {11, "Secondaire"}}) {
      FGenres[g].FGenre = g;
      FGenres[g].FRepertoireRacinePrincipal = cheminBase;
      FGenres[g].FSousRepertoireGenre = dossier;
    }
  }
  std::map<uint32_t, TInfosGenreFichierExterne> FGenres;
};

// Each call gives a fresh configuration whose genre map is empty until Initialiser receives the
// base path.
class TInstanciateurLettres
    : public TImplemente<TObjetInterfacable, IInstanciateurConfigurationFichierExterne> {
 public:
  Intf<IConfigurationFichierExterne> CreerConfiguration() override {
    return NouvelleInterface<IConfigurationFichierExterne, TConfigurationLettres>();
  }
};

// Tests that want no product pass {} straight to the creation helpers and do not go through here.
TypeProduitsMessage Produits(std::initializer_list<TypeProduitMessage> p) {
  TypeProduitsMessage s;
  for (auto e : p) s.Inclure(e);
  return s;
}

struct ModelesMessages : ::testing::Test {
  TXiEntete* entetes = new TXiEntete();
  TXiFichierExterne* fichiers = new TXiFichierExterne();
  // The letters table receives the other two in its constructor, so they must be declared before
  // it: members are initialised in declaration order.
  TXiLettreType* lettres = new TXiLettreType(entetes, fichiers);
  TXiSMSType* sms = new TXiSMSType();
  TXiMailType* mails = new TXiMailType();
  uint32_t fichier = 0;
  void SetUp() override {
    lettres->DeclarerReferencements();
    TypeFichierExterne f{0, 2, "a.cou", 3, ""};
    // Kept for Lettre, because a letter without an external file is refused.
    fichier = fichiers->Creer(f);
  }
  void TearDown() override {
    // The letters go before the files and headers they were built on. The list type is written out
    // because the pointers have different derived types.
    for (TXiClientServeur_* t : std::initializer_list<TXiClientServeur_*>{mails, sms, lettres, fichiers, entetes})
      t->Free();
  }
  // Starts from the table's own defaults and then overwrites the fields a test chooses. A refusal
  // by Creer reaches the caller as an exception.
  uint32_t Lettre(const std::string& libelle, TypeGenreIndividu genre, TypeProduitsMessage produits,
                  uint32_t suivante = 0,
                  TypeOrigineCreationLettreType origine = TypeOrigineCreationLettreType::OCLT_Utilisateur) {
    TypeLettreTypeCP l;
    lettres->InitialiserArticle(l);
    l.Libelle = libelle;
    // The raw field holds the enumeration's ordinal as a signed integer, for example 2 for
    // GI_Parent.
    l._GenreDestinataire = CardinalEnInteger(GenreIndividuEnCardinal(genre));
    l.ProduitsUtilisateurs = produits;
    l.NumeroFichierExterne = fichier;
    // Takes an ident, as given by IdentDeNumero, and not the number Creer returns; 0 means no
    // follow-up.
    l.IdentLettreTypeSuivante = suivante;
    l._OrigineCreation = CardinalEnInteger(OrigineCreationLettreTypeEnCardinal(origine));
    return lettres->Creer(l);
  }
  // Recipient and category are raw integers here, so a test can vary each one alone against the
  // unique indexes.
  uint32_t Sms(const std::string& libelle, int32_t genre, int32_t categorie, TypeProduitsMessage produits) {
    TypeSMSTypeCP s;
    s.Libelle = libelle;
    s._GenreDestinataire = genre;
    s._Categorie = categorie;
    s.ProduitsUtilisateurs = produits;
    return sms->Creer(s);
  }
};

TEST_F(ModelesMessages, IndexUniquesDesTroisTables) {
  const auto kc = Produits({PNV_KC});
  Lettre("Relevé", TypeGenreIndividu::GI_Etudiant, kc);
  // Same name and recipient, other products: accepted; the same three: refused.
  EXPECT_NE(Lettre("Relevé", TypeGenreIndividu::GI_Etudiant, Produits({PNV_KC, PNV_VESPRA})), 0u);
  // Changing the recipient alone is enough to make the triple new.
  EXPECT_NE(Lettre("Relevé", TypeGenreIndividu::GI_Parent, kc), 0u);
  // The uniqueness test ignores case, accented letters included: "RELEVÉ" collides with "Relevé".
  EXPECT_THROW(Lettre("RELEVÉ", TypeGenreIndividu::GI_Etudiant, kc), EExceptionCreationImpossible);

  Sms("Rappel", 1, 2, kc);
  EXPECT_NE(Sms("Rappel", 1, 3, Produits({PNV_OSTRANE})), 0u);
  // Category 4 is new, but recipient 1, the name and the products match the first message.
  EXPECT_THROW(Sms("Rappel", 1, 4, kc), EExceptionCreationImpossible);  // genre, name, products
  EXPECT_THROW(Sms("Rappel", 2, 2, kc), EExceptionCreationImpossible);  // category, name, products
  // Passes only if the two refusals above left nothing behind: a kept (1, 4) would clash on
  // category 4, and a kept (2, 2) on recipient 2.
  EXPECT_NE(Sms("Rappel", 2, 4, kc), 0u);

  TypeMailTypeCP m;
  m.Libelle = "Fiche";
  m._Categorie = 0;
  mails->Creer(m);
  m._Categorie = 1;
  EXPECT_NE(mails->Creer(m), 0u);  // unique within its category only
  EXPECT_THROW(mails->Creer(m), EExceptionCreationImpossible);
}

// Follows the references of a letter in both directions: a creation must name existing records,
// and a record that is still named cannot be deleted.
TEST_F(ModelesMessages, ReferencesDesLettres) {
  TypeLettreTypeCP l;
  l.Libelle = "Sans fichier";
  EXPECT_THROW(lettres->Creer(l), EExceptionReferencementInvalide);  // the external file may not be null
  l.NumeroFichierExterne = fichier;
  l.NumeroEntete = 42;
  // No header has been created, so 42 names nothing. Unlike the file, the header may be zero, as
  // the accepted creation below shows.
  EXPECT_THROW(lettres->Creer(l), EExceptionReferencementInvalide);
  l.NumeroEntete = 0;
  uint32_t a = lettres->Creer(l);
  uint32_t identA = lettres->IdentDeNumero(a);
  // The follow-up names a template by its ident.
  uint32_t b = Lettre("Relance", TypeGenreIndividu::GI_Etudiant, {}, identA);
  EXPECT_THROW(Lettre("Relance 2", TypeGenreIndividu::GI_Etudiant, {}, a + 1000), EExceptionReferencementInvalide);
  // The letter b names a as its follow-up, which blocks the deletion.
  EXPECT_THROW(lettres->SupprimerArticle(a), EExceptionReferencementArticleSurSuppression);
  EXPECT_THROW(fichiers->SupprimerArticle(fichier), EExceptionReferencementArticleSurSuppression);
  // Looks backwards: returns the letters whose follow-up is the given ident.
  EXPECT_EQ(lettres->GetLettresTypesPrecedentes(identA), std::vector<uint32_t>{b});
  // With 0 it returns the letters that have no follow-up, so b is left out and c joins a once
  // created.
  EXPECT_EQ(lettres->GetLettresTypesPrecedentes(0), std::vector<uint32_t>{a});
  uint32_t c = Lettre("Troisième", TypeGenreIndividu::GI_Parent, {});
  EXPECT_EQ(lettres->GetLettresTypesPrecedentes(0), (std::vector<uint32_t>{a, c}));
}

TEST_F(ModelesMessages, ProtectionsEtVider) {
  uint32_t l = Lettre("Mot de passe", TypeGenreIndividu::GI_Enseignant, {});
  uint32_t s = Sms("Bonne rentrée", 0, 1, {});
  EXPECT_TRUE(lettres->ProtegerArticle(l));
  // False means that the letter was already protected, not that the protection failed.
  EXPECT_FALSE(lettres->ProtegerArticle(l));
  EXPECT_TRUE(sms->ProtegerArticle(s));
  EXPECT_FALSE(lettres->PeutSupprimerArticle(l));
  // Protection differs by table: a protected letter can still be modified but not deleted, while a
  // protected SMS allows neither.
  EXPECT_TRUE(lettres->PeutModifierArticle(l));
  EXPECT_FALSE(sms->PeutSupprimerArticle(s));
  EXPECT_FALSE(sms->PeutModifierArticle(s));
  // A rolled-back level forgets a protection given inside it.
  uint32_t l2 = Lettre("Autre", TypeGenreIndividu::GI_Enseignant, {});
  lettres->DebuterTransaction();
  EXPECT_TRUE(lettres->ProtegerArticle(l2));
  lettres->AnnulerTransaction();
  EXPECT_TRUE(lettres->PeutSupprimerArticle(l2));
  // Only l is counted, since the protection of l2 went with the cancelled transaction.
  EXPECT_EQ(lettres->ArticlesProteges().Count(), 1);
  lettres->Vider();
  sms->Vider();
  EXPECT_EQ(lettres->ArticlesProteges().Count(), 0);
  EXPECT_EQ(sms->ArticlesProteges().Count(), 0);
  // Numbers are given again after Vider: nothing stays protected.
  uint32_t s2 = Sms("Bonne rentrée", 0, 1, {});
  EXPECT_TRUE(sms->PeutModifierArticle(s2));
  EXPECT_TRUE(sms->PeutSupprimerArticle(s2));
}

TEST_F(ModelesMessages, OriginesEtDossiers) {
  uint32_t a = Lettre("A", TypeGenreIndividu::GI_Etudiant, {}, 0, TypeOrigineCreationLettreType::OCLT_Pre_EtuReleveAbs);
  Lettre("B", TypeGenreIndividu::GI_Etudiant, {});
  uint32_t c = Lettre("C", TypeGenreIndividu::GI_Parent, {}, 0, TypeOrigineCreationLettreType::OCLT_Pre_EtuReleveAbs);
  // A and C have different recipients, so the origin alone selects them. B took the helper's
  // default origin, OCLT_Utilisateur, and is left out.
  EXPECT_EQ(lettres->GetLettresTypesDOrigine(TypeOrigineCreationLettreType::OCLT_Pre_EtuReleveAbs),
            (std::vector<uint32_t>{a, c}));
  EXPECT_TRUE(lettres->GetLettresTypesDOrigine(TypeOrigineCreationLettreType::OCLT_Pre_ParMotDePasse).empty());
  EXPECT_EQ(lettres->GetRepertoireLettresTypes(), "");  // no configuration yet
  fichiers->SetInstanciateur(NouvelleInterface<IInstanciateurConfigurationFichierExterne, TInstanciateurLettres>());
  // The folder is asked for again after this call: the base path and the genre's subfolder are
  // joined with a slash, giving "/srv/base/LettresTypes".
  fichiers->InitialiserConfiguration("/srv/base");
  EXPECT_EQ(lettres->GetRepertoireLettresTypes(), "/srv/base/LettresTypes");
  EXPECT_EQ(lettres->GetRepertoireLettresTypesSecondaire(), "/srv/base/Secondaire");
}

TEST_F(ModelesMessages, NomDeFichierDUnModele) {
  EXPECT_EQ(TXiLettreTypeCP::GetNomFichier("ETU_RELEVEABS.COU"), "ETU_RELEVEABS.COU");
  // None of these is a bare file name: a parent folder, a path with either kind of slash, a drive
  // prefix and an empty name.
  for (const char* nom : {"..", "sous/lettre.cou", "sous\\lettre.cou", "C:lettre.cou", ""}) {
    try {
      TXiLettreTypeCP::GetNomFichier(nom);
      ADD_FAILURE() << nom;
    } catch (const Exception& e) {
      // The message must quote the refused name. For the empty name this looks for two double
      // quotes in a row.
      EXPECT_NE(e.Message().find(std::string("\"") + nom + "\""), std::string::npos) << e.Message();
    }
  }
}

TEST(LibellesMessages, TextesEtConversions) {
  EXPECT_EQ(CategorieMessageEnTexte(TypeCategorieMessage::CM_MotDePasse), "Mot de passe");
  EXPECT_EQ(CategorieMessageEnTexte(TypeCategorieMessage::CM_Absenteisme), "Absentéisme");
  EXPECT_EQ(CategorieMessageEnTexte(TypeCategorieMessage::CM_AbsenceStage), "Stage > Absence");
  EXPECT_EQ(CategorieMessageEnTexte(TypeCategorieMessage::CM_Cours), "Cours");
  // CM_Cours is 7, so 8 is the first value past the end. The text function answers with an empty
  // string, whereas CategorieMessageEnCardinal throws for the same value.
  EXPECT_EQ(CategorieMessageEnTexte(static_cast<TypeCategorieMessage>(8)), "");
  EXPECT_EQ(GenreIndividuEnTexte(TypeGenreIndividu::GI_ResponsableEntreprise), "Responsable d'entreprise");
  EXPECT_EQ(GenreIndividuEnTexte(TypeGenreIndividu::GI_MaitreDeStage), "Maître de stage");
  EXPECT_EQ(GenreIndividuEnTexte(static_cast<TypeGenreIndividu>(200)), "");
  EXPECT_EQ(OptionVisibiliteMessageEnTexte(TypeOptionVisibiliteMessage::OVM_Etudiants), "Etudiants");
  EXPECT_EQ(OptionVisibiliteMessageEnTexte(TypeOptionVisibiliteMessage::OVM_Client), "");
  EXPECT_EQ(OrigineCreationLettreTypeEnTexte(TypeOrigineCreationLettreType::OCLT_Pre_ParAbsenteisme),
            "Suivi de l'absentéisme");
  EXPECT_EQ(OrigineCreationLettreTypeEnTexte(TypeOrigineCreationLettreType::OCLT_Pre_EtuConvocOral),
            "Convocation oral");
  EXPECT_EQ(OrigineCreationLettreTypeEnTexte(TypeOrigineCreationLettreType::OCLT_Pre_ParMotDePasse), "Mot de passe");
  EXPECT_EQ(CategorieModeleMailEnTexte(TypeCategorieModeleMail::CMM_DemandeResa), "Demande Réservation");
  EXPECT_EQ(CategorieModeleMailEnTexte(TypeCategorieModeleMail::CMM_Annulation), "Annulation de cours");
  TypeOptionsVisibiliteMessage v;
  EXPECT_EQ(OptionsVisibiliteMessageEnTexte(v), "");
  v.Inclure(TypeOptionVisibiliteMessage::OVM_Etudiants);
  EXPECT_EQ(OptionsVisibiliteMessageEnTexte(v), "Etudiants");
  v.Inclure(TypeOptionVisibiliteMessage::OVM_Client);
  // OVM_Client has no text but still gets its separator, hence the trailing comma and space.
  EXPECT_EQ(OptionsVisibiliteMessageEnTexte(v), "Etudiants, ");

  EXPECT_EQ(CategorieMessageEnCardinal(TypeCategorieMessage::CM_Cours), 7u);
  EXPECT_EQ(GenreIndividuEnCardinal(TypeGenreIndividu::GI_Parent), 2u);
  EXPECT_EQ(OrigineCreationLettreTypeEnCardinal(TypeOrigineCreationLettreType::OCLT_Pre_ParMotDePasse), 11u);
  EXPECT_EQ(CategorieModeleMailEnCardinal(TypeCategorieModeleMail::CMM_Annulation), 3u);
  EXPECT_THROW(CategorieMessageEnCardinal(static_cast<TypeCategorieMessage>(8)), ERangeError);
  try {
    // CMM_Annulation is 3, so 4 is just out of range.
    EnumereEnCardinal(static_cast<TypeCategorieModeleMail>(4));
    ADD_FAILURE();
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), "Valeur hors limites");
  }
  uint32_t pasUnEnumere = 3;
  try {
    // This overload reads the value through an untyped address and relies on the type information,
    // so a plain integer type is refused whatever its value.
    EnumereEnCardinal(&pasUnEnumere, InfoType<uint32_t>());
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "AValeur doit être un énuméré ou un ensemble");
  }
  EXPECT_THROW(EnumereEnCardinal(&pasUnEnumere, nullptr), EConvertError);
  // An enumeration stored on more than one byte gives 0.
  enum class TLarge : uint16_t { A = 0, B = 300 };
  TLarge large = TLarge::B;
  EXPECT_EQ(EnumereEnCardinal(&large, InfoType<TLarge>()), 0u);

  // The 32 bits are kept and read as signed, so the largest cardinal becomes -1.
  EXPECT_EQ(CardinalEnInteger(0xFFFFFFFFu), -1);
  EXPECT_EQ(CardinalEnInteger(7u), 7);
  using M = TMethodesEnsembleOptionVisibiliteMessage;
  // Each option is one bit by its ordinal: OVM_Etudiants gives 1 and OVM_Client gives 2, so both
  // make 3.
  EXPECT_EQ(M::EnsembleEnCardinal(v), 3u);
  EXPECT_EQ(M::EnsembleEnCardinal(TypeOptionsVisibiliteMessage{}), 0u);
  // 0x102 has bits 1 and 8 set. Bit 8 matches no option and is dropped, leaving OVM_Client.
  EXPECT_EQ(M::CardinalEnEnsemble(0x102u), [] {
    TypeOptionsVisibiliteMessage s;
    s.Inclure(TypeOptionVisibiliteMessage::OVM_Client);
    return s;
  }());
  EXPECT_EQ(M::CardinalEnEnsemble(0xFFu), v);  // bits outside the set dropped
}

}  // namespace

}  // namespace essai_model_modeles_messages
