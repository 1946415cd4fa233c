/*
 * Checks the tables of sent letters and sent SMS, and the text that describes how a letter was
 * sent. A recipient or target is a pair of genre and number, and for letters the genre selects the
 * table in which the number must exist. The fixture links two small person tables to their genres
 * before references are declared, then the tests create messages and look them up by person or by
 * template. Letters refuse persons that do not exist, while SMS keep the pair as given. Referenced
 * persons and templates cannot be deleted.
 */
#include "model/MessagesEnvoyes.h"

#include <gtest/gtest.h>

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_messages_envoyes {

using namespace kc;

namespace {

// A minimal record stands in for teachers and students, since these tests need only a number that
// exists in a table.
struct TypePersonneEssai {
  uint32_t Ident = 0;
  std::string Nom;
};
BOOST_DESCRIBE_STRUCT(TypePersonneEssai, (), (Ident, Nom))
using TXiPersonneEssai = TXiClientServeur<TypePersonneEssai>;

struct MessagesEnvoyes : ::testing::Test {
  TXiEntete* entetes = new TXiEntete();
  TXiFichierExterne* fichiers = new TXiFichierExterne();
  TXiLettreType* lettresTypes = new TXiLettreType(entetes, fichiers);
  TXiSMSType* smsTypes = new TXiSMSType();
  TXiPersonneEssai* enseignants = new TXiPersonneEssai();
  TXiPersonneEssai* etudiants = new TXiPersonneEssai();
  TXiLettreEnvoyee* lettres = new TXiLettreEnvoyee(entetes, fichiers, lettresTypes);
  TXiSMSEnvoye* sms = new TXiSMSEnvoye(smsTypes);
  // The tables keep the address of this member, so it has to outlive them; TearDown frees them
  // before the fixture is destroyed.
  TAssocParGenreValeurEtTable genres;
  uint32_t prof = 0, eleve1 = 0, eleve2 = 0;

  void SetUp() override {
    // Teachers and students only: the other genres have no table here.
    genres.Associer(TypeGenreIndividu::GI_Enseignant, enseignants);
    genres.Associer(TypeGenreIndividu::GI_Etudiant, etudiants);
    // The genres are attached before the references are declared, because a reference by genre can
    // only be resolved through this association.
    for (TXiClientServeur_* t : std::initializer_list<TXiClientServeur_*>{lettresTypes, lettres, sms}) {
      t->SetAssocGenres(&genres);
      t->DeclarerReferencements();
    }
    TypePersonneEssai p;
    p.Nom = "Prof";
    prof = enseignants->Creer(p);
    p.Nom = "Eleve 1";
    eleve1 = etudiants->Creer(p);
    p.Nom = "Eleve 2";
    eleve2 = etudiants->Creer(p);
  }
  void TearDown() override {
    // Exactly the reverse of the construction order, so that a table is freed before those it was
    // given or refers to.
    for (TXiClientServeur_* t : std::initializer_list<TXiClientServeur_*>{
             sms, lettres, etudiants, enseignants, smsTypes, lettresTypes, fichiers, entetes})
      t->Free();
  }
  // Takes the genres as enumeration values and converts them to the plain integers that the record
  // stores. A template number of 0 means no template.
  uint32_t Lettre(TypeGenreIndividu genreDest, uint32_t dest, TypeGenreIndividu genreCible, uint32_t cible,
                  uint32_t lettreType = 0) {
    TypeLettreEnvoyeeCP l;
    l._GenreDestinataire = CardinalEnInteger(GenreIndividuEnCardinal(genreDest));
    l.NumeroDestinataire = dest;
    l._GenreCible = CardinalEnInteger(GenreIndividuEnCardinal(genreCible));
    l.NumeroCible = cible;
    l.NumeroLettreType = lettreType;
    return lettres->Creer(l);
  }
  // Unlike the helper for letters, it takes genres as raw integers, which lets a test store a pair
  // without a matching person.
  uint32_t Sms(const std::string& id, int32_t genreDest, uint32_t dest, int32_t genreCible, uint32_t cible,
               uint32_t smsType = 0) {
    TypeSMSEnvoyeCP s;
    s.CRSMID = id;
    s._GenreDestinataire = genreDest;
    s.NumeroDestinataire = dest;
    s._GenreCible = genreCible;
    s.NumeroCible = cible;
    s.NumeroSMSType = smsType;
    return sms->Creer(s);
  }
};

constexpr auto kProf = TypeGenreIndividu::GI_Enseignant;
constexpr auto kEtu = TypeGenreIndividu::GI_Etudiant;

TEST_F(MessagesEnvoyes, ReferencesParGenreDesLettres) {
  uint32_t a = Lettre(kEtu, eleve1, kEtu, eleve1);
  EXPECT_NE(Lettre(kProf, prof, kEtu, eleve2), 0u);
  // The number must exist in the table of its genre.
  EXPECT_THROW(Lettre(kProf, eleve2 + 5, kEtu, eleve1), EExceptionReferencementInvalide);
  // The recipient is valid here, so this covers the target: both pairs of a letter are checked.
  EXPECT_THROW(Lettre(kEtu, eleve1, kEtu, 99), EExceptionReferencementInvalide);
  // A genre without a table names nothing: only 0 is accepted there.
  EXPECT_NE(Lettre(TypeGenreIndividu::GI_Parent, 0, kEtu, eleve1), 0u);
  // A referenced student cannot be deleted; the teacher then can, once free.
  EXPECT_THROW(etudiants->SupprimerArticle(eleve1), EExceptionReferencementArticleSurSuppression);
  EXPECT_TRUE(enseignants->EstReference(prof));
  // This letter names the first student twice, as recipient and as target, and both references go
  // with it.
  lettres->SupprimerArticle(a);
  EXPECT_TRUE(etudiants->EstReference(eleve1));  // still the target of the parent's letter
}

TEST_F(MessagesEnvoyes, ListesParDestinataireEtCible) {
  uint32_t a = Lettre(kEtu, eleve1, kEtu, eleve1);
  uint32_t b = Lettre(kProf, prof, kEtu, eleve1);
  uint32_t c = Lettre(kProf, prof, kEtu, eleve2);
  // The same number under another genre is another person.
  EXPECT_EQ(lettres->GetLettresDuDestinataire(prof, kProf), (std::vector<uint32_t>{b, c}));
  EXPECT_EQ(lettres->GetLettresDuDestinataire(eleve1, kEtu), std::vector<uint32_t>{a});
  // The genre can also be passed as its stored integer; 1 is the one for students, so the result
  // equals the call with the enumeration value.
  EXPECT_EQ(lettres->GetLettresDuDestinataire(eleve1, 1), std::vector<uint32_t>{a});
  EXPECT_EQ(lettres->GetLettresDeLaCible(eleve1, kEtu), (std::vector<uint32_t>{a, b}));
  EXPECT_EQ(lettres->GetLettresDeLaCible(eleve2, 1), std::vector<uint32_t>{c});
  // The number belongs to a student, so looking it up under the teacher genre must find nothing.
  EXPECT_TRUE(lettres->GetLettresDeLaCible(eleve2, kProf).empty());

  uint32_t s1 = Sms("A1", 1, eleve1, 1, eleve1);
  uint32_t s2 = Sms("A2", 0, eleve1, 1, eleve2);  // not a reference: any number is kept
  EXPECT_EQ(sms->GetSMSDuDestinataire(eleve1, kEtu), std::vector<uint32_t>{s1});
  EXPECT_EQ(sms->GetSMSDuDestinataire(eleve1, 0), std::vector<uint32_t>{s2});
  EXPECT_EQ(sms->GetSMSDeLaCible(eleve2, kEtu), std::vector<uint32_t>{s2});
}

TEST_F(MessagesEnvoyes, IdentifiantsDePasserelleEtModeles) {
  TypeSMSTypeCP st;
  st.Libelle = "Absence";
  uint32_t modele = smsTypes->Creer(st);
  // The empty identifier is accepted once, as it is a key like any other.
  uint32_t a = Sms("", 0, 0, 0, 0, modele);
  // A second empty gateway identifier is refused like any duplicate.
  EXPECT_THROW(Sms("", 0, 0, 0, 0), EExceptionCreationImpossible);
  EXPECT_THROW(Sms("X1", 0, 0, 0, 0, modele + 3), EExceptionReferencementInvalide);
  // "X1" was refused just before for its template, yet it is accepted now: a failed creation
  // leaves nothing behind in the unique index.
  uint32_t b = Sms("X1", 0, 0, 0, 0, modele);
  EXPECT_EQ(sms->GetSMSParSMSType(modele), (std::vector<uint32_t>{a, b}));
  EXPECT_THROW(smsTypes->SupprimerArticle(modele), EExceptionReferencementArticleSurSuppression);

  TypeFichierExterne f{0, 2, "l.cou", 1, ""};
  TypeLettreTypeCP lt;
  lt.Libelle = "Relance";
  lt.NumeroFichierExterne = fichiers->Creer(f);
  uint32_t lettreType = lettresTypes->Creer(lt);
  uint32_t l = Lettre(kEtu, eleve1, kEtu, eleve1, lettreType);
  // Has no template, so it must stay out of the list requested next.
  Lettre(kEtu, eleve2, kEtu, eleve2);
  EXPECT_EQ(lettres->GetLettresParLettreType(lettreType), std::vector<uint32_t>{l});
  EXPECT_THROW(lettresTypes->SupprimerArticle(lettreType), EExceptionReferencementArticleSurSuppression);
  // A plain file name comes back unchanged. Names that could lead to another folder are refused:
  // the parent directory, either kind of slash, or a drive prefix.
  EXPECT_EQ(TXiLettreEnvoyeeCP::GetNomFichier("envoi_12.pdf"), "envoi_12.pdf");
  for (const char* nom : {"..", "a/b.pdf", "a\\b.pdf", "D:b.pdf"})
    EXPECT_THROW(TXiLettreEnvoyeeCP::GetNomFichier(nom), Exception) << nom;
}

TEST(MediaLettreEnvoyee, Textes) {
  auto media = [](std::initializer_list<TypeMediaMessage> m) {
    TypeMediaLettreEnvoyee s;
    for (auto e : m) s.Inclure(e);
    return s;
  };
  using enum TypeMediaMessage;
  // A means appears in the text only if it is in the set and its flag is true. The order is fixed,
  // mail, e-mail, then the third service, joined by " et ". The sent, delivered and error states
  // of that service all give the same word, and an empty selection gives an empty text.
  const struct {
    TypeMediaLettreEnvoyee media;
    bool courrier, courriel, maileva;
    const char* texte;
  } cas[] = {
      {media({MLE_Lettre, MLE_MailevaDelivre}), true, true, true, "Courrier et Maileva"},
      {media({MLE_Lettre, MLE_MailevaDelivre}), false, true, true, "Maileva"},
      {media({MLE_Lettre, MLE_MailevaDelivre}), false, false, false, ""},
      {media({MLE_Lettre, MLE_Courriel, MLE_MailevaErreur}), true, true, true, "Courrier et e-mail et Maileva"},
      {media({MLE_Courriel}), true, true, true, "e-mail"},
      {media({MLE_MailevaEnvoye}), true, true, true, "Maileva"},
      {media({}), true, true, true, ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(MediaLettreEnvoyeeEnTexte(c.media, c.courrier, c.courriel, c.maileva), c.texte) << c.texte;
  // One byte leaves room for at most eight values in the enumeration.
  EXPECT_EQ(sizeof(TypeMediaLettreEnvoyee), 1u);
}

}  // namespace

}  // namespace essai_model_messages_envoyes
