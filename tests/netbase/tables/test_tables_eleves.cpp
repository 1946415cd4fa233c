// Students, guardians, programmes and families: the readers of older files,
// the identities made while reading them, the former photo table, the
// mandatory families and the family links' items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <set>

#include "netbase/tables/NetTableKC_Eleve.h"
#include "netbase/tables/NetTableKC_EleveHistorique.h"
#include "netbase/tables/NetTableKC_Famille.h"
#include "netbase/tables/NetTableKC_Photo.h"
#include "netbase/tables/NetTableKC_Programme.h"
#include "netbase/tables/NetTableKC_Responsable.h"
#include "netbase/tables/NetTableKC_FichierExterne.h"
#include "netbase/tables/ConfigurationFichierExterneKC.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_eleves {

using namespace kc;
using namespace essai_tables;

namespace {

// The person's identities of that kind as "Net login" or "CAS login", with
// "*" for a hidden password, in index order.
std::string Identites(TBaseXiTablesKC& b, uint32_t individu, TypeGenreConnexion connexion) {
  // An entry ends in a blank, the last one included, so expected strings carry a trailing blank,
  // as in "Net jeanpaul2* CAS jp@cas ". A person without an identity of that kind gives "". The
  // order is the one GetAuthentifiantsIndividu returns, and nothing is sorted here.
  std::string texte;
  for (uint32_t n : b.Authentifiants->GetAuthentifiantsIndividu(individu, connexion)) {
    const TypeAuthentifiant& a = *b.Authentifiants->Donnees(n);
    texte += (a.GenreAuthentifiant == TypeGenreAuthentifiant::GAut_CAS ? "CAS " : "Net ") + a.Login.GetValeurEnClair() +
             (a.MasquerMDP ? "*" : "") + " ";
  }
  return texte;
}

// Builds a student record as a 10.x file holds it, with login, CAS login and password inside the
// student himself. The first name is derived from the Ident, so Ident 3 gives "P3", and the
// remaining fields keep the defaults of the record type.
TypeNetEleveAvant_11_0_0 EleveAvant11(uint32_t ident, const std::string& nom, const std::string& login,
                                      const std::string& cas, const std::string& motDePasse) {
  TypeNetEleveAvant_11_0_0 f;
  f.Ident = ident;
  f.Nom = nom;
  f.Prenom = "P" + std::to_string(ident);
  f.IdentifiantConnexion = login;
  f.IdentifiantCAS = cas;
  f.MotDePasse = motDePasse;
  return f;
}

}  // namespace

// --- students

TEST(TablesEleves, StudentsOfA10FileGetTheirIdentities) {
  // The version passed to the base stands for that of the file being read and decides which reader
  // the tag "ELEVE" yields, here the one for records before 11.0.0. The class name is asserted
  // first because the section below is laid out for that reader.
  TBaseTablesKC b(TypeVersion{10, 5, 0, 0});
  TNetXi* t = b.Instancier("ELEVE");
  ASSERT_EQ(t->ClassName(), std::string("TNetEleveAvant_11_0_0"));
  const std::vector<TypeNetEleveAvant_11_0_0> section = {
      EleveAvant11(1, "Dupont", "jean paul", "", "mdp-un"),
      EleveAvant11(2, "Durand", "jeanpaul", "jp@cas", "mdp-deux"),
      EleveAvant11(3, "Le Goff", "", "", ""),
      EleveAvant11(4, "  ", "", "", ""),
  };
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(section))), "");
  struct Cas {
    uint32_t ident;
    const char* identites;
  };
  // The order of the section matters for these results. Student 1 turns "jean paul" into
  // "jeanpaul" and takes that login, so student 2, who asks for "jeanpaul" as it stands, gets
  // "jeanpaul2". The CAS login is a second identity of student 2, kept as written and without a
  // hidden password.
  const Cas cas[] = {
      {1, "Net jeanpaul* "},                // the two words joined
      {2, "Net jeanpaul2* CAS jp@cas "},    // taken: suffixed; the CAS login
      {3, "Net LeGoff* "},                  // no login: the surname
      {4, "Net Eleve* "},                   // nothing left of the surname
  };
  // The cases name students by the Ident of the file, while identities are filed under the index
  // in the table, hence the passage through NumeroDeIdent.
  for (const Cas& c : cas)
    EXPECT_EQ(Identites(*b.Xi, b.Xi->Eleves->NumeroDeIdent(c.ident), TypeGenreConnexion::GConnex_Eleve), c.identites)
        << c.ident;
  // The password of the record must reach the identity unchanged, even though the login was
  // altered on the way.
  const uint32_t premier = b.Xi->Eleves->NumeroDeIdent(1);
  EXPECT_EQ(b.Xi->Authentifiants->GetMotDePasseEnClair(premier, TypeGenreConnexion::GConnex_Eleve), "mdp-un");
  const uint32_t cas2 = b.Xi->Authentifiants->GetAuthentifiantCAS(b.Xi->Eleves->NumeroDeIdent(2),
                                                                  TypeGenreConnexion::GConnex_Eleve);
  // An index of 0 means that nothing was found, so the test stops here instead of reading an
  // identity that does not exist.
  ASSERT_NE(cas2, 0u);
  // The record of student 2 carries "mdp-deux", which goes with the Net login. The CAS identity
  // must be left with an empty password.
  EXPECT_EQ(b.Xi->Authentifiants->Donnees(cas2)->MotDePasse.GetValeurEnClair(), "");
  // The passwords given above share the prefix "mdp-", so one search per journal entry shows that
  // neither was written there in clear.
  for (const std::string& entree : b.Journal) EXPECT_EQ(entree.find("mdp-"), std::string::npos) << entree;
  // A 10.x record has no photo.
  EXPECT_EQ(b.Xi->Eleves->Donnees(premier)->NumeroPhoto, 0u);
}

// The service that makes identities is told to refuse before the section is read. The refusal must
// come out in the read report, without the password, and the student himself must still be in the
// table: one article for one record.
TEST(TablesEleves, AFailedIdentityIsAReadErrorOfTheStudent) {
  TBaseTablesKC b(TypeVersion{10, 5, 0, 0});
  TNetXi* t = b.Instancier("ELEVE");
  b.Authentifiant->Refuser = true;
  // For a file of this version the identity is made during the read of the section, so the refusal
  // is found in the report of LireSection itself. The guardians further down get theirs later,
  // from a converter.
  const std::string rapport =
      Messages(LireSection(*t, SectionDe(std::vector{EleveAvant11(1, "Dupont", "dupont", "", "mdp-un")})));
  EXPECT_NE(rapport.find("refusé"), std::string::npos) << rapport;
  EXPECT_EQ(rapport.find("mdp-"), std::string::npos) << rapport;
  EXPECT_EQ(b.Xi->Eleves->GetNbArticles(), 1u);
}

// A file from 11 on but before 12 has its own reader. The fields its record lacks must end up at
// neutral values in the article: empty strings, index 0 and TC_Sans.
TEST(TablesEleves, StudentsOfA11FileLackTheLaterFields) {
  TBaseTablesKC b(TypeVersion{11, 5, 0, 0});
  TNetXi* t = b.Instancier("ELEVE");
  ASSERT_EQ(t->ClassName(), std::string("TNetEleveAvant_12_0_0"));
  TypeNetEleveAvant_12_0_0 f;
  f.Ident = 7;
  f.Nom = "Martin";
  // The prefix is cleaned when read: the blanks around it and the "+" go, so " +33 " becomes "33"
  // in the article.
  f.Telephone.Portable = {" +33 ", "600000000"};
  f.IdentCivilite = 999;  // gone: read without civility and without error
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  const TypeEleve& e = *b.Xi->Eleves->Donnees(b.Xi->Eleves->NumeroDeIdent(7));
  EXPECT_EQ(e.Nom, "Martin");
  EXPECT_EQ(e.NumeroSecuriteS, "");
  EXPECT_EQ(e.Commentaire, "");
  EXPECT_EQ(e.NumeroContrat, "");
  EXPECT_EQ(e.Cotisation, TypeCotisation::TC_Sans);
  EXPECT_EQ(e.NumeroAssurance, 0u);
  EXPECT_EQ(e.NumeroCivilite, 0u);
  EXPECT_EQ(e.Telephone.Portable.Indicatif, "33");
}

// Two bases are needed: "a" writes a student whose prefix holds a "+", and "b" reads the same
// bytes back. The "+" must be present in the stored record and absent from the article read, which
// places the clean-up in the read and not in the write.
TEST(TablesEleves, MobilePrefixWrittenAsStoredReadWithoutPlus) {
  TBaseTablesKC a({}, false), b({}, false);
  a.InstancierTout();
  b.InstancierTout();
  RemplirTables(*a.Xi, CreerReferences(*a.Xi));
  CreerReferences(*b.Xi, false);
  // The tables a student refers to are carried over before the students. The record holds Idents
  // that are looked up in the tables of "b", so an insurer not yet read there could not be found.
  for (const char* tag : {"CIVILITE", "PAYS", "ASSURANCE", "MUTUELLE", "MOTIFCOTISATION", "MODALITEADMISSION"})
    LireSection(*b.Tables[tag], EcrireSection(*a.Tables[tag]));
  // The first student's prefix given with its "+".
  const uint32_t premier = PremierNumero(*a.Xi->Eleves);
  // The change is made on a copy and handed back through Modifier, and the section is written
  // after it, so that the bytes contain "+33".
  TypeEleve plus = *a.Xi->Eleves->Donnees(premier);
  plus.Telephone.Portable.Indicatif = "+33";
  a.Xi->Eleves->Modifier(premier, plus);
  const std::vector<uint8_t> octets = EcrireSection(*a.Tables["ELEVE"]);
  // The stored record holds the "+".
  TMemoryStream flux(TMemoryStream::Vue, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  TBinaryFormatter formateur(TEncodage::UTF8(), false, &flux);
  // The bytes are decoded by hand up to the first record: two 32-bit words of header, that is
  // eight bytes, then one cardinal. Their values are not checked, but they must be consumed in
  // this order or the codec would start at the wrong place.
  uint32_t entete[2];
  formateur.LireOctets(entete, sizeof(entete));
  uint32_t canary = 0;
  formateur.LireCardinal(canary);
  TypeNetEleve f;
  // One record is decoded, the first of the section, and the test counts on it being the student
  // modified above. Its Ident then serves to find the same student in "b".
  TCodecEnregistrement<TypeNetEleve>::Instance().Lire(formateur.AsIFormatter(), f);
  EXPECT_EQ(f.Telephone.Portable.Indicatif, "+33");
  // Without an insurer in the record, the comparison of insurers further down could succeed with 0
  // on both sides and prove nothing.
  EXPECT_NE(f.IdentAssurance, 0u);
  EXPECT_EQ(Messages(LireSection(*b.Tables["ELEVE"], octets)), "");
  const TypeEleve& lu = *b.Xi->Eleves->Donnees(b.Xi->Eleves->NumeroDeIdent(f.Ident));
  EXPECT_EQ(lu.Telephone.Portable.Indicatif, "33");
  // The two bases may number their insurers differently, so the index expected is obtained by
  // looking the Ident up in "b", not by taking the index used in "a".
  EXPECT_EQ(lu.NumeroAssurance, b.Xi->Assurances->NumeroDeIdent(f.IdentAssurance));
  EXPECT_EQ(lu.Cotisation, TypeCotisation::TC_Oui);
}

TEST(TablesEleves, StudentWithoutCivilityInsurerOrReasonIsWritten) {
  // A student as the students' service makes him: none of the four references.
  TBaseTablesKC a({}, false), b({}, false);
  TNetXi* t = a.Instancier("ELEVE");
  TNetXi* u = b.Instancier("ELEVE");
  // Apart from the name the article keeps its defaults, so its references are 0. Both directions
  // are checked for an empty report: 0 must be accepted when written and come back as 0 when read.
  TypeEleve e;
  e.Nom = "Sans civilité";
  a.Xi->Eleves->Creer(e);
  Intf<IResultat> rapport;
  const std::vector<uint8_t> octets = EcrireSection(*t, &rapport);
  EXPECT_EQ(Messages(rapport), "");
  EXPECT_EQ(Messages(LireSection(*u, octets)), "");
  const TypeEleve& lu = *b.Xi->Eleves->Donnees(PremierNumero(*b.Xi->Eleves));
  EXPECT_EQ(lu.Nom, "Sans civilité");
  EXPECT_EQ(lu.NumeroCivilite, 0u);
  EXPECT_EQ(lu.NumeroAssurance, 0u);
  EXPECT_EQ(lu.NumeroMutuelle, 0u);
  EXPECT_EQ(lu.MotifCotisation, 0u);
}

// The SQL structure is declared once and filled again for successive records, so a value must
// replace the one before it. The values compared are SQL literals, with their quotes.
TEST(TablesEleves, ContributionAndFamilyKindsInTheSqlExport) {
  TBaseTablesKC b({}, false);
  auto* eleves = static_cast<TNetEleve*>(b.Instancier("ELEVE"));
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  ASSERT_TRUE(eleves->DeclarerStructureSQL(structures, s));
  struct Cas {
    TypeCotisation cotisation;
    const char* texte;
  };
  // TC_Sans has no word of its own in the export: it gives the empty literal '' and not NULL.
  for (const Cas& c : {Cas{TypeCotisation::TC_Sans, "''"}, Cas{TypeCotisation::TC_Oui, "'Oui'"},
                       Cas{TypeCotisation::TC_Non, "'Non'"}}) {
    TypeNetEleve f;
    f.Cotisation = c.cotisation;
    eleves->RemplirStructureSQL(s, &f);
    EXPECT_EQ(s.GetChampDepuisNom("COTISATION")->GetValeur(), c.texte);
  }
  auto* familles = static_cast<TNetFamille*>(b.Instancier("FAMILLE"));
  TStructureTable sf;
  ASSERT_TRUE(familles->DeclarerStructureSQL(structures, sf));
  TypeNetFamille f;
  // The set is given as GF_Cours then GF_Matieres and comes out as "GF_Matieres, GF_Cours": the
  // text follows the order of the kinds, not that in which they were listed.
  f.Genres = TypeGenresFamilles{GF_Cours, GF_Matieres};
  familles->RemplirStructureSQL(sf, &f);
  EXPECT_EQ(sf.GetChampDepuisNom("GENRES")->GetValeur(), "'GF_Matieres, GF_Cours'");
  // An emptied set must clear the text left in the same structure by the previous fill.
  f.Genres = {};
  familles->RemplirStructureSQL(sf, &f);
  EXPECT_EQ(sf.GetChampDepuisNom("GENRES")->GetValeur(), "''");
}

TEST(TablesEleves, ArchivedMembershipOfTheWrongSide) {
  TBaseTablesKC b(TypeVersion{12, 0, 0, 0}, false);
  const TReferences r = CreerReferences(*b.Xi);
  TNetXi* t = b.Instancier("RELATIONHISTORIQUERESSOURCEELEVE");
  // Records of a file hold Idents and articles hold indexes. The Idents are fetched here to build
  // the records, and the indexes are what the articles are compared with afterwards.
  const uint32_t eleve = b.Xi->Eleves->IdentDeNumero(PremierNumero(*b.Xi->Eleves));
  const uint32_t classe = b.Xi->Ressources->IdentDeNumero(r.Classe);
  using H = TypeGenreTableHistorique;
  // The resource comes first and the student second, each as a kind followed by an Ident. The
  // second record swaps both pairs: its Idents exist, but a student kind stands on the resource
  // side and a class kind on the student side.
  TypeNetRelationHistoriqueRessourceEleve bon{900, 2023, H::TH_Promo, classe, H::TH_Eleve, eleve};
  TypeNetRelationHistoriqueRessourceEleve inverse{901, 2023, H::TH_Eleve, eleve, H::TH_Promo, classe};
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{bon, inverse})));
  size_t n = 0;
  // Counts the occurrences of the message, resuming one character after the last one found. Two
  // are expected, one for each side of the swapped record, so record 900 must add none.
  for (size_t p = rapport.find("Table historique non prise en charge"); p != std::string::npos;
       p = rapport.find("Table historique non prise en charge", p + 1))
    ++n;
  EXPECT_EQ(n, 2u) << rapport;
  auto* x = b.Xi->XiRelationHistoriqueRessourceEleve();
  const auto* lu = x->Donnees(x->NumeroDeIdent(900));
  EXPECT_EQ(lu->NumeroRessource, r.Classe);
  EXPECT_EQ(lu->NumeroEleve, PremierNumero(*b.Xi->Eleves));
  // The swapped Idents must not be resolved in the table of the other side: both references of 901
  // stay at 0.
  lu = x->Donnees(x->NumeroDeIdent(901));
  EXPECT_EQ(lu->NumeroRessource, 0u);
  EXPECT_EQ(lu->NumeroEleve, 0u);
}

// --- guardians

namespace {

// The same record type serves the tests of files 10, 11 and 12, because the guardian readers used
// there take the same layout. A 9 file needs a separate type.
TypeNetResponsable Responsable(uint32_t ident, const std::string& nom, const std::string& prenoms) {
  TypeNetResponsable f;
  f.Ident = ident;
  f.Nom = nom;
  f.Prenoms = prenoms;
  return f;
}

// Reads the guardians' section of a file of that version, then the
// converters of the end of the read. The read report.
template <class F>
std::string LireResponsables(TBaseTablesKC& b, const std::vector<F>& section) {
  TNetXi* t = b.Instancier("RSP");
  std::string rapport = Messages(LireSection(*t, SectionDe(section)));
  // The guardians' identities are made here, once the section has been read, and not during it as
  // for the students of a 10 file. Convertisseurs() may be null, in which case there is nothing to
  // run and "e" is passed on unset. The two reports are joined so that one comparison covers both
  // stages.
  Intf<IResultat> e;
  if (b.Net->Convertisseurs()) b.Net->Convertisseurs()->TraiterPostLecture(e);
  return rapport + Messages(e);
}

}  // namespace

// Identities are checked for both file versions: the surname serves as login, the second "Martin"
// becomes "Martin2", and a guardian without a surname gets "Responsable" even though he has a
// first name.
TEST(TablesResponsables, GuardiansOfOlderFilesGetAnIdentity) {
  struct Cas {
    TypeVersion version;
    const char* lecteur;
  };
  for (const Cas& c : {Cas{{11, 0, 0, 0}, "TNetResponsableAvant_12_0_0"},
                       Cas{{10, 0, 0, 0}, "TNetResponsableAvant_12_0_0"}}) {
    TBaseTablesKC b(c.version);
    EXPECT_EQ(b.Instancier("RSP")->ClassName(), std::string(c.lecteur));
    // A second base is used for the read, since LireResponsables instantiates the table itself and
    // the one above served to check the reader's class.
    TBaseTablesKC lu(c.version);
    const std::string rapport = LireResponsables(
        lu, std::vector{Responsable(1, "Martin", "Anne"), Responsable(2, "Martin", "Luc"), Responsable(3, "", "X")});
    EXPECT_EQ(rapport, "") << c.version.EnChaine();
    TBaseXiTablesKC& x = *lu.Xi;
    const uint32_t un = x.Responsables->NumeroDeIdent(1), deux = x.Responsables->NumeroDeIdent(2);
    const auto R = TypeGenreConnexion::GConnex_Responsable;
    EXPECT_EQ(Identites(x, un, R), "Net Martin* ") << c.version.EnChaine();
    EXPECT_EQ(Identites(x, deux, R), "Net Martin2* ") << c.version.EnChaine();
    EXPECT_EQ(Identites(x, x.Responsables->NumeroDeIdent(3), R), "Net Responsable* ") << c.version.EnChaine();
    const std::string mdp1 = x.Authentifiants->GetMotDePasseEnClair(un, R);
    const std::string mdp2 = x.Authentifiants->GetMotDePasseEnClair(deux, R);
    // The passwords are not those of a record but made along with the identity. Two guardians of
    // the same surname must get different ones, of eight characters.
    EXPECT_EQ(mdp1.size(), 8u);
    EXPECT_EQ(mdp2.size(), 8u);
    EXPECT_NE(mdp1, mdp2);
  }
}

// This older record type has its own reader. An Ident of civility found nowhere must give 0
// without a message, and the identity must be made as for the later versions.
TEST(TablesResponsables, GuardiansOfA9FileReadTheirOlderRecord) {
  TBaseTablesKC b(TypeVersion{9, 0, 0, 0});
  TypeNetResponsableAvant_10_0_0 f;
  f.Ident = 4;
  f.Nom = "Bernard";
  f.EMail = "b@exemple.fr";
  f.EMailModifier = true;
  f.IdentCivilite = 77;  // gone: no civility, no report
  EXPECT_EQ(LireResponsables(b, std::vector{f}), "");
  const uint32_t n = b.Xi->Responsables->NumeroDeIdent(4);
  EXPECT_EQ(b.Xi->Responsables->Donnees(n)->EMail, "b@exemple.fr");
  EXPECT_EQ(b.Xi->Responsables->Donnees(n)->NumeroCivilite, 0u);
  EXPECT_EQ(Identites(*b.Xi, n, TypeGenreConnexion::GConnex_Responsable), "Net Bernard* ");
}

TEST(TablesResponsables, OneGuardianRefusedTheNextOnesGoOn) {
  TBaseTablesKC b(TypeVersion{11, 0, 0, 0});
  TNetXi* t = b.Instancier("RSP");
  LireSection(*t, SectionDe(std::vector{Responsable(1, "Martin", "Anne"), Responsable(2, "Petit", "Luc"),
                                        Responsable(3, "Roux", "Eve")}));
  // The refusal is set between the read and the converters, because it needs the guardian's index,
  // known only once the section is read. This is why the test does not go through
  // LireResponsables, which runs both stages at once.
  b.Authentifiant->RefuserIndividu = {b.Xi->Responsables->NumeroDeIdent(2)};
  Intf<IResultat> e;
  b.Net->Convertisseurs()->TraiterPostLecture(e);
  const std::string rapport = Messages(e);
  // The report must tell which guardian failed, by surname then first names, as well as the reason
  // given by the service.
  EXPECT_NE(rapport.find("Petit Luc"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("refusé"), std::string::npos) << rapport;
  const auto R = TypeGenreConnexion::GConnex_Responsable;
  EXPECT_EQ(Identites(*b.Xi, b.Xi->Responsables->NumeroDeIdent(1), R), "Net Martin* ");
  EXPECT_EQ(Identites(*b.Xi, b.Xi->Responsables->NumeroDeIdent(2), R), "");
  // Guardian 3 comes after the one refused: his identity shows that the converter went on past the
  // failure.
  EXPECT_EQ(Identites(*b.Xi, b.Xi->Responsables->NumeroDeIdent(3), R), "Net Roux* ");
}

// Bounds the creation of identities on the side of recent files: a 12 file is read without a
// report and leaves the table of identities empty.
TEST(TablesResponsables, NoIdentityFromA12FileNorTablesBefore8) {
  TBaseTablesKC b(TypeVersion{12, 0, 0, 0});
  EXPECT_EQ(LireResponsables(b, std::vector{Responsable(1, "Martin", "Anne")}), "");
  EXPECT_EQ(b.Xi->Authentifiants->GetNbArticles(), 0u);
  // The absence of the converter is checked by its key, besides its lack of effect. The list is
  // tested first because it may be null when no converter was registered.
  EXPECT_FALSE(b.Net->Convertisseurs() &&
               b.Net->Convertisseurs()->ContainsKey(TCreerAutentifiantResponsableAvant12_0_0::kNom));
  TBaseTablesKC vieille(TypeVersion{7, 9, 0, 0});
  // Before version 8 these two tags have no reader, and Instancier answers null instead of an
  // unusable table.
  EXPECT_EQ(vieille.Instancier("RSP"), nullptr);
  EXPECT_EQ(vieille.Instancier("REB"), nullptr);
}

TEST(TablesResponsables, LinksLenientWhenReadRequiredWhenWritten) {
  TBaseTablesKC b(TypeVersion{11, 0, 0, 0}, false);
  TNetXi* t = b.Instancier("REB");
  ASSERT_EQ(t->ClassName(), std::string("TNetRelationEleveResponsableAvant12_0_0"));
  // The link names student 404, who does not exist, and guardian 0. Both must be read as index 0
  // without a message, so that a link with a lost end does not spoil the read.
  TypeNetRelationEleveResponsableAvant12_0_0 f{5, 404, 0, 1, 0, true, true};
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  auto* x = b.Xi->XiRelationEleveResponsable();
  const auto* lu = x->Donnees(x->NumeroDeIdent(5));
  EXPECT_EQ(lu->NumeroEleve, 0u);
  EXPECT_EQ(lu->NumeroResponsable, 0u);
  // Written without student nor guardian: both reported, the link optional.
  TBaseTablesKC douze({}, false);
  auto* courant = static_cast<TNetRelationEleveResponsable*>(douze.Instancier("REB"));
  // The same two references at 0 that were accepted in the read are errors when an article is
  // turned into a record. The conversion is called directly, so that its report can be examined
  // without writing a section.
  TypeRelationEleveResponsable sans{0, 0, 0, 1, 0};
  TypeNetRelationEleveResponsable ecrit;
  const std::string rapport = Messages(courant->ArticleVersEnregistrement(sans, ecrit, TypeNetCommande::M, 1));
  size_t n = 0;
  for (size_t p = rapport.find("Numero = 0"); p != std::string::npos; p = rapport.find("Numero = 0", p + 1)) ++n;
  EXPECT_EQ(n, 2u) << rapport;
}

// --- programmes

TEST(TablesProgrammes, DelayOfOlderContentsAndSubjectNone) {
  struct Cas {
    TypeVersion version;
    int32_t delai;
  };
  // The contents of an 11 file have no delay and must get -1, while those of a 12 file keep the 9
  // they carry.
  for (const Cas& c : {Cas{{11, 0, 0, 0}, -1}, Cas{{12, 0, 0, 0}, 9}}) {
    TBaseTablesKC b(c.version, false);
    const TReferences r = CreerReferences(*b.Xi);
    TNetXi* pro = b.Instancier("PRO");
    TNetXi* ctn = b.Instancier("CTN");
    TNetXi* rpr = b.Instancier("RELATIONPROGRAMMERESSOURCE");
    const uint32_t classe = b.Xi->Ressources->IdentDeNumero(r.Classe);
    // The programme is read before its contents and its links, whose records refer to it by Ident
    // 3 and are looked up in the base.
    EXPECT_EQ(Messages(LireSection(*pro, SectionDe(std::vector{TypeNetProgramme{3, "Analyse", classe, true}}))), "");
    std::string rapport;
    // The record type must match the version of the file, as the two layouts differ by the last
    // field: {4, 3, "Suites", "", 2, 1} before 12, and the same followed by 9 from 12 on.
    if (c.version < TypeVersion{12, 0, 0}) {
      rapport = Messages(LireSection(*ctn, SectionDe(std::vector{TypeNetProgrammeContenuAvant12_0_0{4, 3, "Suites", "", 2, 1}})));
    } else {
      rapport = Messages(LireSection(*ctn, SectionDe(std::vector{TypeNetProgrammeContenu{4, 3, "Suites", "", 2, 1, 9}})));
    }
    EXPECT_EQ(rapport, "");
    const auto* contenu = b.Xi->XiProgrammeContenu()->Donnees(b.Xi->XiProgrammeContenu()->NumeroDeIdent(4));
    EXPECT_EQ(contenu->Delai, c.delai) << c.version.EnChaine();
    EXPECT_EQ(contenu->NoProgramme, b.Xi->XiProgramme()->NumeroDeIdent(3));
    // The subject's Ident is 0 here, which means no subject: the link is accepted without a
    // message and its index stays at 0. The last field, 77, is carried over as it stands, with no
    // lookup.
    EXPECT_EQ(Messages(LireSection(*rpr, SectionDe(std::vector{TypeNetRelationProgrammeRessource{6, 3, 0, classe, 77}}))),
              "");
    const auto* lien = b.Xi->XiRelationProgrammeRessource()->Donnees(
        b.Xi->XiRelationProgrammeRessource()->NumeroDeIdent(6));
    EXPECT_EQ(lien->NumeroMatiere, 0u);
    EXPECT_EQ(lien->IdentRPR, 77u);
  }
  // "EstDeploye" is written False.
  TBaseTablesKC b({}, false);
  const TReferences r = CreerReferences(*b.Xi);
  TypeProgramme p{0, "Algèbre", r.Classe};
  b.Xi->XiProgramme()->Creer(p);
  const std::vector<uint8_t> octets = EcrireSection(*b.Instancier("PRO"));
  // Taking the last byte of an empty vector would be undefined, so the size is asserted first. The
  // flag is the last field of the record, hence the last byte of the section.
  ASSERT_GE(octets.size(), 1u);
  EXPECT_EQ(octets.back(), 0);
}

// --- families

TEST(TablesFamilles, KindsOfA10Family) {
  TBaseTablesKC b(TypeVersion{10, 0, 0, 0}, false);
  TNetXi* t = b.Instancier("FAMILLE");
  ASSERT_EQ(t->ClassName(), std::string("TNetFamilleAvant11_0_0"));
  TypeNetFamilleAvant11_0_0 f;
  f.Ident = 2;
  // The older record has its own set type, so the kinds must be converted to the current set and
  // not merely copied. Two kinds are given to show that both survive.
  f.Genres = TypeGenresFamillesAvant11_0_0{GF_Matieres, GF_Cours};
  f.Nom = "Niveaux";
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f}))), "");
  const TypeFamille& lu = *b.Xi->XiFamille()->Donnees(b.Xi->XiFamille()->NumeroDeIdent(2));
  EXPECT_EQ(lu.Genres, (TypeGenresFamilles{GF_Matieres, GF_Cours}));
  // The current record: its bits beyond the last kind are dropped.
  TBaseTablesKC douze({}, false);
  TypeNetFamille g;
  g.Ident = 3;
  g.Nom = "Tout";
  // Counting from the low bit, 0x01 sets bit 0 of the first byte, which is GF_Matieres, and 0xC0
  // sets bits 6 and 7 of the second, that is positions 14 and 15 of the set. After the read
  // GF_Matieres must be the sole kind left.
  std::array<uint8_t, 2> octets{0x01, 0xC0};
  g.Genres = TypeGenresFamilles::DepuisOctets(octets.data());
  EXPECT_EQ(Messages(LireSection(*douze.Instancier("FAMILLE"), SectionDe(std::vector{g}))), "");
  EXPECT_EQ(douze.Xi->XiFamille()->Donnees(douze.Xi->XiFamille()->NumeroDeIdent(3))->Genres,
            (TypeGenresFamilles{GF_Matieres}));
}

namespace {

uint32_t CreerFamille(TBaseXiTablesKC& b, const std::string& nom, TypeGenresFamilles genres) {
  TypeFamille f;
  // The defaults are set first, because initialising after the name and kinds were given could
  // overwrite them. The index of the new family is returned.
  b.XiFamille()->InitialiserArticle(f);
  f.Nom = nom;
  f.Genres = genres;
  return b.XiFamille()->Creer(f);
}

// The names of the sub-families of "CFA", sorted.
std::string SousFamillesCFA(TBaseXiTablesKC& b) {
  // The set sorts the names but also merges equal ones, so a sub-family made twice would not show
  // in this text. The test that uses it counts the creations in the journal for that reason.
  std::set<std::string> noms;
  const uint32_t cfa = b.XiFamille()->GetFamilleCFA();
  for (uint32_t n : b.XiSousFamille()->GetSousFamillesDeFamille(cfa)) noms.insert(b.XiSousFamille()->Donnees(n)->Nom);
  std::string s;
  for (const std::string& n : noms) s += n + " ";
  return s;
}

}  // namespace

TEST(TablesFamilles, SubjectFamilyCCCARenamedCFA) {
  struct Cas {
    TypeGenresFamilles genres;
    bool sansCreation;
    const char* nom;
  };
  // The renaming depends on the kinds alone: a family that has GF_Matieres, by itself or with
  // others, becomes "CFA" even when creation is forbidden, for renaming creates nothing. A "CCCA"
  // of students keeps its name.
  for (const Cas& c : {Cas{{GF_Matieres}, false, "CFA"}, Cas{{GF_Matieres, GF_Eleves}, true, "CFA"},
                       Cas{{GF_Eleves}, false, "CCCA"}}) {
    TBaseTablesKC b({});
    const uint32_t f = CreerFamille(*b.Xi, "CCCA", c.genres);
    TGestionnaireArticlesInitiauxFamille(b.Xi.get()).CreerArticlesObligatoires(c.sansCreation);
    EXPECT_EQ(b.Xi->XiFamille()->Donnees(f)->Nom, c.nom);
    EXPECT_EQ(b.Xi->XiFamille()->GetNbArticles(), 1u);  // the option is off: no other family
  }
}

TEST(TablesFamilles, CFAAndItsSubFamiliesMadeOnce) {
  TBaseTablesKC b({});
  b.Xi->Configuration->SetCFAActive(true);
  // The flag set: nothing made.
  TGestionnaireArticlesInitiauxFamille(b.Xi.get()).CreerArticlesObligatoires(true);
  EXPECT_EQ(b.Xi->XiFamille()->GetFamilleCFA(), 0u);
  // The second pass must find what the first one made and add nothing. Within a pass the family
  // comes before the sub-families, which are attached to it and need its index.
  for (int passage = 0; passage < 2; ++passage) {
    TGestionnaireArticlesInitiauxFamille(b.Xi.get()).CreerArticlesObligatoires(false);
    TGestionnaireArticlesInitiauxSousFamille(b.Xi.get()).CreerArticlesObligatoires(false);
  }
  const uint32_t cfa = b.Xi->XiFamille()->GetFamilleCFA();
  ASSERT_NE(cfa, 0u);
  EXPECT_EQ(b.Xi->XiFamille()->Donnees(cfa)->Genres, (TypeGenresFamilles{GF_Matieres}));
  EXPECT_EQ(SousFamillesCFA(*b.Xi), "A1 A2 T1 T2 T3 ");
  // Counting the calls to the services shows duplicates that the sorted names would hide: one
  // family and five sub-families over the two passes.
  EXPECT_EQ(std::count(b.Journal.begin(), b.Journal.end(), "famille Creer"), 1);
  EXPECT_EQ(std::count(b.Journal.begin(), b.Journal.end(), "sousfamille Creer"), 5);
  // A "CFA" that is not a subject family becomes one.
  TBaseTablesKC c({});
  c.Xi->Configuration->SetCFAActive(true);
  // The existing family is completed, not replaced: GF_Matieres is added and GF_Eleves, which it
  // had, is kept. The index stays the same.
  const uint32_t f = CreerFamille(*c.Xi, "CFA", {GF_Eleves});
  TGestionnaireArticlesInitiauxFamille(c.Xi.get()).CreerArticlesObligatoires(false);
  EXPECT_EQ(c.Xi->XiFamille()->Donnees(f)->Genres, (TypeGenresFamilles{GF_Matieres, GF_Eleves}));
  // The option off: nothing.
  TBaseTablesKC d({});
  TGestionnaireArticlesInitiauxFamille(d.Xi.get()).CreerArticlesObligatoires(false);
  TGestionnaireArticlesInitiauxSousFamille(d.Xi.get()).CreerArticlesObligatoires(false);
  EXPECT_EQ(d.Xi->XiFamille()->GetNbArticles(), 0u);
}

TEST(TablesFamilles, ItemOfALinkInTheTableOfItsKind) {
  TBaseTablesKC b({}, false);
  const TReferences r = CreerReferences(*b.Xi);
  TNetXi* t = b.Instancier("RELATIONFAMILLE");
  // The family is taken from the sub-family itself, so that the links below name a pair that
  // belongs together.
  const uint32_t famille = b.Xi->XiSousFamille()->Donnees(r.SousFamille)->NumeroFamille;
  const uint32_t identFamille = b.Xi->XiFamille()->IdentDeNumero(famille);
  const uint32_t identSous = b.Xi->XiSousFamille()->IdentDeNumero(r.SousFamille);
  const uint32_t eleve = PremierNumero(*b.Xi->Eleves);
  const uint32_t identEleve = b.Xi->Eleves->IdentDeNumero(eleve);
  const uint32_t identClasse = b.Xi->Ressources->IdentDeNumero(r.Classe);
  const uint32_t identSalle = b.Xi->Ressources->IdentDeNumero(r.Salle);
  // Idents are specific to a table, so a student could by chance bear the same one as the room.
  // Link 42 would then find him and raise no error, and the test would prove nothing.
  ASSERT_EQ(b.Xi->Eleves->NumeroDeIdent(identSalle), 0u);  // no student bears the room's Ident
  // The second field is the item's Ident and the third the kind that tells where to look it up:
  // the students for GF_Eleves, the resources for GF_Classes. The third link pairs a room's Ident
  // with GF_Eleves on purpose.
  const std::vector<TypeNetRelationFamille> section = {{40, identEleve, GF_Eleves, identFamille, identSous},
                                                       {41, identClasse, GF_Classes, identFamille, identSous},
                                                       {42, identSalle, GF_Eleves, identFamille, identSous}};
  const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
  auto* x = b.Xi->XiRelationFamille();
  EXPECT_EQ(x->Donnees(x->NumeroDeIdent(40))->NumeroElement, eleve);
  EXPECT_EQ(x->Donnees(x->NumeroDeIdent(41))->NumeroElement, r.Classe);
  // A room's Ident among the students: the reference error, no item.
  EXPECT_NE(rapport.find("IDENT = " + std::to_string(identSalle)), std::string::npos) << rapport;
  // The link is kept although its item was not found. Its presence is asserted before it is read,
  // so that the 0 below is that of link 42 itself.
  ASSERT_NE(x->NumeroDeIdent(42), 0u);
  EXPECT_EQ(x->Donnees(x->NumeroDeIdent(42))->NumeroElement, 0u);
}

// --- former photos

namespace {

// A base of version 10.2 whose external files have real folders. The instantiator and the name of
// the base file are in place before the table of external files is instantiated, as the folders
// are derived from that name.
struct TBasePhotos : TBaseTablesKC {
  explicit TBasePhotos(const std::string& chemin) : TBaseTablesKC(TypeVersion{10, 2, 0, 0}) {
    Xi->Fichiers->SetInstanciateur(Intf<IInstanciateurConfigurationFichierExterne>(
        static_cast<IInstanciateurConfigurationFichierExterne*>(Nouveau<TInstanciateurConfigurationFichierExterneKC>(Xi.get()))));
    Net->SetNomFichier(chemin);
    Instancier("FICHIEREXTERNE");
  }
};

}  // namespace

TEST(TablesPhotos, FormerPhotosGivenToTheirStudentsWithoutChangingDirectory) {
  namespace fs = std::filesystem;
  // The process number keeps simultaneous runs apart. The folder is emptied first because a failed
  // ASSERT leaves the test before the final removal, and a later run may get the same number.
  const fs::path dossier = fs::temp_directory_path() / ("kc_photos_" + std::to_string(::getpid()));
  fs::remove_all(dossier);
  fs::create_directories(dossier / "Base" / "Photos");
  {
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before the table looks for it.
    std::ofstream(dossier / "Base" / "Photos" / "p1.jpg") << "jpeg";
  }
  // Remembered in order to check that moving the photos does not go through a change of the
  // process's current directory, which other code relies on for its relative paths.
  const fs::path avant = fs::current_path();
  TBasePhotos b((dossier / "Base.kal").string());
  TypeEleve e1, e2;
  e1.Nom = "Lefebvre";
  e2.Nom = "Moreau";
  // The students and the external file exist before the section is read, since its records refer
  // to them by Ident.
  const uint32_t n1 = b.Xi->Eleves->Creer(e1), n2 = b.Xi->Eleves->Creer(e2);
  TypeFichierExterne photo{0, 10, "p1.jpg", 4, ""};
  const uint32_t fichier = b.Xi->Fichiers->Creer(photo);
  const uint32_t idFichier = b.Xi->Fichiers->IdentDeNumero(fichier);
  TNetXi* t = b.Instancier("PHO");
  ASSERT_NE(t, nullptr);
  // Three cases: a known student with a known file, an unknown student, and a known student whose
  // record names no file. The second must be reported by its Ident, and the third leaves the
  // student without a photo.
  const std::vector<TypeNetPhoto> section = {{1, b.Xi->Eleves->IdentDeNumero(n1), idFichier, "C:\\photos\\p1.jpg"},
                                             {2, 4242, idFichier, "../../etc/passwd"},
                                             {3, b.Xi->Eleves->IdentDeNumero(n2), 0, ""}};
  const std::string rapport = Messages(LireSection(*t, SectionDe(section)));
  EXPECT_NE(rapport.find("IDENT = 4242"), std::string::npos) << rapport;
  EXPECT_EQ(fs::current_path(), avant);
  // The old folder "Photos" must be gone and its file found under "PHOTO", the root folder of
  // external files of kind 10.
  EXPECT_FALSE(fs::exists(dossier / "Base" / "Photos"));
  EXPECT_TRUE(fs::exists(dossier / "Base" / "PHOTO" / "p1.jpg"));
  EXPECT_EQ(b.Xi->Eleves->Donnees(n1)->NumeroPhoto, fichier);
  EXPECT_EQ(b.Xi->Eleves->Donnees(n2)->NumeroPhoto, 0u);
  // The service is called for the first article only.
  EXPECT_EQ(std::count(b.Journal.begin(), b.Journal.end(), "eleve AffecterPhoto"), 1);
  fs::remove_all(dossier);
}

TEST(TablesPhotos, DeclaredFrom10To11Only) {
  // The lower bound is included and the upper one excluded: 9.0 and 11.0.0 have no such table,
  // while 10.2 does. Both the instantiation and the lookup by tag must answer null.
  for (const TypeVersion& v : {TypeVersion{9, 0, 0, 0}, TypeVersion{11, 0, 0}, TypeVersion{12, 0, 0, 0}}) {
    TBaseTablesKC b(v, false);
    EXPECT_EQ(b.Instancier("PHO"), nullptr) << v.EnChaine();
    EXPECT_EQ(b.Net->ChercherNetDonnee("PHO"), nullptr) << v.EnChaine();
  }
  TBaseTablesKC dix(TypeVersion{10, 2, 0, 0}, false);
  EXPECT_NE(dix.Instancier("PHO"), nullptr);
}

}  // namespace essai_netbase_tables_tables_eleves
