// Resources, report-card and transcript templates, links between
// resources and the former label tables.
#include <gtest/gtest.h>

#include "model/ArithmetiqueNotes.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/SerialisateursArticles.h"
#include "netbase/tables/NetTableKC_LibelleClasse.h"
#include "netbase/tables/NetTableKC_LiensPartie.h"
#include "netbase/tables/NetTableKC_MaquetteBulletin.h"
#include "netbase/tables/NetTableKC_MaquetteReleve.h"
#include "netbase/tables/NetTableKC_RelationRessourceMatiere.h"
#include "netbase/tables/NetTableKC_RelationRessources.h"
#include "netbase/tables/NetTableKC_Ressource.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_tables_tables_ressources {

using namespace kc;
using namespace essai_tables;

namespace {

using S = TypeOptionsServiceEtMoyennePourBulletin;
using SA = TypeOptionsServiceEtMoyennePourBulletinAvant12_0_0;
using G = TypeGenreRessource;

// Each option sits at its own bit, so expected sets can be written as binary masks: the export
// test below finds TOSMB_AfficherECTS at bit 0 and TOSMB_AfficherMoyennesParGenre at bit 17.
uint32_t Bits(const TypeEnsembleOptionServiceEtMoyennePourBulletin& e) {
  return TMethodesEnsembleServiceEtMoyennePourBulletin::EnsembleVersCardinal(e);
}

// Builds a report card in whichever older record layout F is, as long as it has these four fields.
// What F holds beyond them stays at its default, so the tests can see what the reader supplies by
// itself.
template <class F>
F MaquetteAncienne(uint32_t ident, TypeEnsembleOptionServiceEtMoyennePourBulletinAvant12_0_0 options) {
  F f;
  f.Ident = ident;
  f.Libelle = "Ancienne " + std::to_string(ident);
  // 257 is 0x0101: the low byte says 1 and the byte above it is not zero, so a reader that took
  // the whole integer would not find option 1.
  f.OptionEnteteEtablissement = 257;
  f.OptionsAffichageServiceEtMoyenne = options;
  return f;
}

// Goes from the ident stored in the file to the base's own number, then to the article. Call it
// only for an ident that the section has brought in, as the result is dereferenced at once.
const TypeMaquetteBulletin& Bulletin(TBaseTablesKC& b, uint32_t ident) {
  return *b.Xi->Bulletins->Donnees(b.Xi->Bulletins->NumeroDeIdent(ident));
}

// A file record that sets every field, for the genre given.
TypeNetRessource RessourcePleine(uint32_t ident, G genre) {
  // Fields of teachers, rooms and groups are filled together whatever the genre, so a reader that
  // forgets to drop another genre's field shows up as a value that is not zero or not empty.
  TypeNetRessource f;
  f.Ident = ident;
  f.Genre = static_cast<uint32_t>(genre);
  f.Nom = "Nom";
  f.Prenom = "Prénom";
  f.LibelleLong = "Libellé long";
  f.Code = "C1";
  f.Email = "a@b.fr";
  f.NomJF = "Jeune fille";
  f.QuotiteService = 600;
  f.QuotiteMensuelle = 40;
  f.ModeCalculHS = 1;
  // The dialling code carries blanks and a plus sign on purpose: a teacher's article must come out
  // with "33" alone.
  f.Telephone = {"0102", {" +33 ", "612"}, "0304"};
  f.NombreSalles = 3;
  f.Protection = 1;
  f.Couleur = 0x123456;
  f.ECTSAttributionParModule = false;
  f.ECTSAvecRattrapage = true;
  f.ECTSNoteSeuilRattrapage = 0x0C00;
  f.PeriodeVespraDeporte = 1;
  f.Memo = "mémo";
  f.CodeFiscal = "CF";
  f.JoursParSemaineMaximum = 4;
  f.MaxHeuresJour = 6;
  return f;
}

// Converts one record without a section and without adding the article to the table, so the same
// ident may be converted many times. The generic parameter lets it take the current record and the
// older layouts alike.
TypeRessource Lue(TNetXi* t, const auto& f, Intf<IResultat>* erreurs = nullptr) {
  TypeRessource a;
  Intf<IResultat> e;
  t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
  // Messages are dropped when the caller passes no pointer; such calls test the converted fields
  // alone.
  if (erreurs) *erreurs = e;
  return a;
}

// The main letter header the templates name.
void EntetePrincipal(TBaseXiTablesKC& b) {
  // The header must exist before it can be named the main one, since the number to declare is the
  // one Creer returns. Tests call this before they create or read templates.
  TypeEnteteCP entete;
  b.Entetes->InitialiserArticle(entete);
  entete.OrigineCreation = TypeOrigineCreationEntete::OCE_Pre_Principal;
  entete.Libelle = "Principal";
  b.Entetes->SetNumeroEntetePrincipal(b.Entetes->Creer(entete));
}

// The identities of an individual as "Net login" or "CAS login", "*" for a
// hidden password.
std::string Identites(TBaseXiTablesKC& b, uint32_t individu, TypeGenreConnexion genre) {
  // Entries follow the order GetAuthentifiantsIndividu gives and each ends with a blank, so
  // expected texts end with one too: "Net pmartin* CAS pm@cas ". An individual without identity
  // gives an empty text.
  std::string texte;
  for (uint32_t n : b.Authentifiants->GetAuthentifiantsIndividu(individu, genre)) {
    const TypeAuthentifiant& a = *b.Authentifiants->Donnees(n);
    texte += (a.GenreAuthentifiant == TypeGenreAuthentifiant::GAut_CAS ? "CAS " : "Net ") + a.Login.GetValeurEnClair() +
             (a.MasquerMDP ? "*" : "") + " ";
  }
  return texte;
}

}  // namespace

// --- templates

TEST(TablesMaquettes, OptionsOfOlderReportCards) {
  // Two sets are enough to separate the conversions: this one holds the coefficients, which spread
  // to several new options, and the next holds an option that maps to a single bit.
  const TypeEnsembleOptionServiceEtMoyennePourBulletinAvant12_0_0 ectsCoefficients{SA::TOSMB_AfficherECTS,
                                                                                   SA::TOSMB_AfficherCoefficients};
  const TypeEnsembleOptionServiceEtMoyennePourBulletinAvant12_0_0 rang{SA::TOSMB_AfficherRangEleve};
  {
    // The version given to the base decides which reader Instancier returns for the tag. 11.0.1
    // lies just under the 11.0.2 bound, so the oldest of the two layouts tested here is chosen.
    TBaseTablesKC b(TypeVersion{11, 0, 1, 0});
    TNetXi* t = b.Instancier("MAQUETTEBULLETIN");
    ASSERT_EQ(t->ClassName(), std::string("TNetMaquetteBulletinAvant11_0_2"));
    using F = TypeNetMaquetteBulletinAvant11_0_2;
    EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{MaquetteAncienne<F>(1, ectsCoefficients),
                                                              MaquetteAncienne<F>(2, rang)}))),
              "");
    // The appraisals added, the coefficients spread over the three kinds.
    EXPECT_EQ(Bits(Bulletin(b, 1).OptionsAffichageServiceEtMoyenne), 0b1111000000000011u);
    // Bit 10 is the pupil's rank carried over and bit 12 the appraisals, which this reader adds
    // even when the old set did not ask for them.
    EXPECT_EQ(Bits(Bulletin(b, 2).OptionsAffichageServiceEtMoyenne), (1u << 10) | (1u << 12));
    // The record was given no such label, so this text comes from the reader.
    EXPECT_EQ(Bulletin(b, 1).LibelleAppreciation, "Appréciations");
  }
  {
    // Exactly 11.0.2: the bound is exclusive, so the file already goes to the next reader, the one
    // for files before 12.0.0.
    TBaseTablesKC b(TypeVersion{11, 0, 2, 0});
    TNetXi* t = b.Instancier("MAQUETTEBULLETIN");
    ASSERT_EQ(t->ClassName(), std::string("TNetMaquetteBulletinAvant12_0_0"));
    auto f = MaquetteAncienne<TypeNetMaquetteBulletinAvant12_0_0>(1, ectsCoefficients);
    f.LibelleAppreciation = "Remarques";
    auto g = MaquetteAncienne<TypeNetMaquetteBulletinAvant12_0_0>(2, rang);
    EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{f, g}))), "");
    // The same mask as for the older file less bit 12: bits 13 to 15 still come from the
    // coefficients, but the appraisals are no longer added.
    EXPECT_EQ(Bits(Bulletin(b, 1).OptionsAffichageServiceEtMoyenne), 0b1110000000000011u);
    EXPECT_EQ(Bits(Bulletin(b, 2).OptionsAffichageServiceEtMoyenne), 1u << 10);
    const TypeMaquetteBulletin& m = Bulletin(b, 1);
    EXPECT_EQ(m.LibelleAppreciation, "Remarques");
    // 3 is bits 0 and 1: both options are set although the test put none in the record.
    EXPECT_EQ(TMethodesEnsembleAppreciationPourBulletin::EnsembleVersCardinal(m.OptionsAffichageAppreciation), 3u);
    EXPECT_EQ(m.LibelleCorrection, "");
    EXPECT_EQ(m.LibelleMoyenneCorrigee, "");
    EXPECT_EQ(m.OptionEnteteEtablissement, TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteSaisi);
  }
}

// Follows one value both ways: 257 is read as option 1 and written back as plain 1, so the upper
// bytes of the stored integer do not survive a round trip.
TEST(TablesMaquettes, HeaderOptionFromItsLowByte) {
  TBaseTablesKC b;
  auto* t = static_cast<TNetMaquetteBulletin*>(b.Instancier("MAQUETTEBULLETIN"));
  TypeNetMaquetteBulletin f;
  f.Ident = 4;
  f.Libelle = "Annuel";
  f.OptionEnteteEtablissement = 257;
  TypeMaquetteBulletin a;
  // The conversion returns null when it succeeds. It adds nothing to the table, which is why the
  // section read further down can bring in the same ident 4.
  ASSERT_EQ(t->EnregistrementVersArticle(f, a, TypeNetCommande::C), nullptr);
  EXPECT_EQ(a.OptionEnteteEtablissement, TypeOptionEnteteEtablissementPourReleveEtBulletin::TOEERB_EnteteSaisi);
  TypeNetMaquetteBulletin ecrit;
  EXPECT_EQ(t->ArticleVersEnregistrement(a, ecrit, TypeNetCommande::C, 0), nullptr);
  EXPECT_EQ(ecrit.OptionEnteteEtablissement, 1u);
  // A byte beyond the enumeration refuses the article, naming the value.
  TypeNetMaquetteBulletin mauvais = f;
  mauvais.Ident = 5;
  mauvais.Libelle = "Autre";
  // 0x102 has 2 as its low byte, and the message names that 2, not 258.
  mauvais.OptionEnteteEtablissement = 0x102;
  // The good record comes first in the same section: the refusal must cost only the article
  // concerned, hence the single article counted at the end.
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{f, mauvais})));
  EXPECT_NE(rapport.find("Option d'en-tête d'établissement inconnue : 2"), std::string::npos) << rapport;
  EXPECT_EQ(b.Xi->Bulletins->GetNbArticles(), 1u);
}

TEST(TablesMaquettes, StandardTemplatesOfANewBase) {
  // Both values of the flag must give the templates, unlike the civilities, for which a true flag
  // asks nothing of the service.
  for (bool sansCreation : {false, true}) {
    TBaseTablesKC b;
    EntetePrincipal(*b.Xi);
    b.Instancier("MAQUETTEBULLETIN");
    b.Instancier("MAQUETTERELEVE");
    b.Xi->CreerArticlesInitiaux(&typeid(TXiMaquetteBulletin), sansCreation);
    b.Xi->CreerArticlesInitiaux(&typeid(TXiMaquetteReleve), sansCreation);
    ASSERT_EQ(b.Xi->Bulletins->GetNbArticles(), 1u);
    ASSERT_EQ(b.Xi->Releves->GetNbArticles(), 1u);
    // A number other than 0 shows that the template was also made the default, not merely created.
    const uint32_t bulletin = b.Xi->Bulletins->GetMaquetteParDefaut();
    const uint32_t releve = b.Xi->Releves->GetMaquetteParDefaut();
    ASSERT_NE(bulletin, 0u);
    ASSERT_NE(releve, 0u);
    EXPECT_EQ(b.Xi->Bulletins->Donnees(bulletin)->Libelle, "Standard");
    EXPECT_EQ(b.Xi->Releves->Donnees(releve)->Libelle, "Standard");
    // Run again: the defaults exist, nothing more is asked.
    const size_t demandes = b.Journal.size();
    b.Xi->CreerArticlesInitiaux(&typeid(TXiMaquetteBulletin), false);
    EXPECT_EQ(b.Journal.size(), demandes);
  }
  // A refusing service: no template, no fault.
  TBaseTablesKC refus;
  EntetePrincipal(*refus.Xi);
  refus.Instancier("MAQUETTEBULLETIN");
  // The behaviour registered under "Creer" throws when the service is asked for the creation,
  // which stands for a server that refuses.
  refus.MaquetteBulletin->Comportements["Creer"] = [](TCadreAppel&) { throw Exception("refusé"); };
  refus.Xi->CreerArticlesInitiaux(&typeid(TXiMaquetteBulletin), false);
  EXPECT_EQ(refus.Xi->Bulletins->GetNbArticles(), 0u);
  // The call is journalled even though it failed, and nothing follows it: after a refused creation
  // there is no attempt to set the default.
  EXPECT_EQ(refus.Journal, (TJournalServices{"bulletin Creer"}));
}

TEST(TablesMaquettes, OptionColumnsOfTheExport) {
  TBaseTablesKC b({}, false);
  auto* t = static_cast<TNetMaquetteBulletin*>(b.Instancier("MAQUETTEBULLETIN"));
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  // The structure has to be declared before it is filled, as RemplirStructureSQL writes into the
  // fields that this call sets up.
  ASSERT_TRUE(t->DeclarerStructureSQL(structures, s));
  TypeNetMaquetteBulletin f;
  f.OptionEnteteEtablissement = 1;
  f.OptionsAffichageEleve = {TypeOptionsAffichageElevePourReleveEtBulletin::TOAERB_AfficherPhoto,
                             TypeOptionsAffichageElevePourReleveEtBulletin::TOAERB_AfficherRedoublement};
  f.OptionsAffichageServiceEtMoyenne = {S::TOSMB_AfficherECTS, S::TOSMB_AfficherMoyennesParGenre};
  f.OptionsAffichageAppreciation = {TypeOptionsAppreciationPourBulletin::TOAB_AfficherDecision};
  t->RemplirStructureSQL(s, &f);
  // Option sets are exported as decimal cardinals: the photo is bit 2 and the repeated year bit 4,
  // so 4 + 16 = 20.
  EXPECT_EQ(s.GetChampDepuisNom("OptionsEleve")->GetValeur(), "20");
  // 1 + 131072 = 131073: bit 17 lies beyond 16 bits, so the column would lose this option if the
  // set were narrowed on the way.
  EXPECT_EQ(s.GetChampDepuisNom("OptionsServiceEtMoyenne")->GetValeur(), std::to_string(1 + (1 << 17)));
  EXPECT_EQ(s.GetChampDepuisNom("OptionsAppreciation")->GetValeur(), "2");
  EXPECT_EQ(s.GetChampDepuisNom("OPTIONENTETEETAB")->GetValeur(), "1");
}

// --- resources

TEST(TablesRessources, EachGenreReadWithItsFieldsAndDefaults) {
  TBaseTablesKC b({}, false);
  const TReferences r = CreerReferences(*b.Xi);
  TypeCalendrier cal;
  cal.Libelle = "Année";
  // The record names no calendar, so groups can only receive this one, as the default; the other
  // genres must stay at 0.
  cal.EstParDefaut = true;
  const uint32_t calendrier = b.Xi->Calendriers->Creer(cal);
  TypeAutorisationProfesseur profil;
  b.Xi->Autorisations->InitialiserArticle(profil);
  // A teacher's record without a profile ident gets the predefined profile found by this origin.
  profil.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1;
  profil.Libelle = "Profil 1";
  const uint32_t predefini = b.Xi->Autorisations->Creer(profil);
  TypeMaquetteBulletin bulletin;
  b.Xi->Bulletins->InitialiserArticle(bulletin);
  bulletin.Libelle = "Semestre";
  const uint32_t numeroBulletin = b.Xi->Bulletins->Creer(bulletin);
  TNetXi* t = b.Instancier("RESSOURCE");
  for (G genre : {G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle}) {
    SCOPED_TRACE(static_cast<int>(genre));
    // Every genre gets its own ident from 50 up.
    TypeNetRessource f = RessourcePleine(50 + static_cast<uint32_t>(genre), genre);
    // The template's ident is given to all six genres, though only the class may keep it.
    f.IdentMaquetteBulletin = b.Xi->Bulletins->IdentDeNumero(numeroBulletin);
    Intf<IResultat> e;
    const TypeRessource a = Lue(t, f, &e);
    EXPECT_EQ(Messages(e), "");
    EXPECT_EQ(a.Genre, genre);
    EXPECT_EQ(a.Nom, "Nom");
    EXPECT_EQ(a.LibelleLong, "Libellé long");
    EXPECT_EQ(a.Memo, "mémo");
    EXPECT_EQ(a.PeriodeVespraDeporte, TypePeriodeVespraDeporte::pesd_Semaine);
    // "groupe" covers the four genres that are neither teacher nor room: groups, classes, TD and
    // options share the calendar, colour and ECTS fields.
    const bool prof = genre == G::Professeur, salle = genre == G::Salle, groupe = !prof && !salle;
    EXPECT_EQ(a.QuotiteService, prof ? 600 : 0);
    EXPECT_EQ(a.NomJF, prof ? "Jeune fille" : "");
    EXPECT_EQ(a.Telephone.Portable.Indicatif, prof ? "33" : "");
    EXPECT_EQ(a.Telephone.Bureau, prof ? "0304" : "");
    // The one phone field that two genres share: teachers and rooms keep the fixed line, while the
    // mobile and the office number are a teacher's only.
    EXPECT_EQ(a.Telephone.Fixe, groupe ? "" : "0102");
    EXPECT_EQ(a.NumeroStatut, 0u);  // ident 0: no status
    EXPECT_EQ(a.NumeroAutorisation, prof ? predefini : 0u);
    EXPECT_EQ(a.NombreSalles, salle ? 3 : 0);
    EXPECT_EQ(a.Protection, salle ? TypeProtectionAcces::AccesProtege : TypeProtectionAcces::AccesLibre);
    // The record has no site ident, so the room falls back on the default site; the other genres
    // have no site at all.
    EXPECT_EQ(a.NumeroSite, salle ? b.Xi->Sites->GetSiteParDefaut(G::Salle) : 0u);
    EXPECT_EQ(a.NumeroCalendrier, groupe ? calendrier : 0u);
    // The stored colour is ignored outside the group genres, which get grey instead of 0.
    EXPECT_EQ(a.Couleur, groupe ? 0x123456 : clGris);
    EXPECT_EQ(a.ECTSNoteSeuilRattrapage, groupe ? 0x0C00 : 0);
    EXPECT_EQ(a.NumeroMaquetteBulletin, genre == G::Classe ? numeroBulletin : 0u);
  }
  (void)r;
}

TEST(TablesRessources, TeachersStatus) {
  // Ratios T2 / T1: 2 and 0.5 (the nearest to 0.4887).
  TBaseTablesKC b({}, false);
  TNetXi* t = b.Instancier("RESSOURCE");
  // With T1 at 100 and neither T3 nor flat-rate T2, the rest of the quota is T2: 300 leaves 200, a
  // ratio of 2, and 150 leaves 50, a ratio of 0.5.
  auto statut = [&](const char* nom, int32_t quotite) {
    TypeStatutProfesseur s;
    b.Xi->StatutsProfesseurs->InitialiserArticle(s);
    s.Nom = nom;
    s.Quotite = quotite;
    s.T1 = 100;
    s.T3 = 0;
    s.T2Forfait = 0;
    return b.Xi->StatutsProfesseurs->Creer(s);
  };
  const uint32_t double_ = statut("Double", 300), demi = statut("Demi", 150);
  struct Cas {
    uint32_t ident;
    uint32_t attendu;
  };
  // Three paths: ident 0 means no status, a known ident gives that status, and an ident no status
  // bears falls back on the nearest ratio. 0.5 is about 0.011 away from 0.4887 and 2 about 1.5
  // away, so "Demi" is chosen, without any message.
  for (const Cas& c : {Cas{0, 0}, Cas{b.Xi->StatutsProfesseurs->IdentDeNumero(double_), double_}, Cas{999, demi}}) {
    TypeNetRessource f = RessourcePleine(60, G::Professeur);
    f.IdentStatut = c.ident;
    Intf<IResultat> e;
    EXPECT_EQ(Lue(t, f, &e).NumeroStatut, c.attendu) << c.ident;
    EXPECT_EQ(Messages(e), "");
  }
}

TEST(TablesRessources, TeacherWithoutCivilityCarriedAsAWholeArticle) {
  // A teacher without civility, place of birth nor profile goes through an
  // article serialiser (a remote call's whole article) without error.
  TBaseTablesKC b({}, false);
  CreerReferences(*b.Xi);
  TNetXi* t = b.Instancier("RESSOURCE");
  TypeRessource prof;
  b.Xi->Ressources->InitialiserRessource(prof, G::Professeur);
  prof.Nom = "Sans civilité";
  prof.NumeroCivilite = 0;
  prof.InfoNaissance.NumeroLieu = 0;
  prof.NumeroAutorisation = 0;
  // The serialiser wraps the table's converter, so the article takes the path of a call parameter
  // instead of that of a file section.
  Intf<ISerialisateurParametre> article(
      static_cast<ISerialisateurParametre*>(Nouveau<TSerialisateurArticle>(t)));
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  EXPECT_NO_THROW(article->ValeurVersFormateur(&prof, &f, false));
  // Checks that something was written, as a serialiser that did nothing would also pass the check
  // for exceptions.
  EXPECT_GT(flux.GetSize(), 0);
}

TEST(TablesRessources, GenreFromTheLowByteAndBeyondTheRoomsRefused) {
  TBaseTablesKC b({}, false);
  CreerReferences(*b.Xi);
  TNetXi* t = b.Instancier("RESSOURCE");
  TypeNetRessource classe = RessourcePleine(70, G::Classe);
  // The low byte, 2, is the class; the 3 above it must be ignored. Read whole, the value would be
  // 770, beyond every genre.
  classe.Genre = 0x0302;
  TypeNetRessource inconnu = RessourcePleine(71, G::Salle);
  inconnu.Genre = 6;
  const std::string rapport = Messages(LireSection(*t, SectionDe(std::vector{classe, inconnu})));
  EXPECT_NE(rapport.find("Genre de ressource inconnu : 6"), std::string::npos) << rapport;
  EXPECT_EQ(b.Xi->Ressources->GetGenre(b.Xi->Ressources->NumeroDeIdent(70)), G::Classe);
  // Number 0 means that no article bears this ident: the record was refused, not stored under
  // another genre.
  EXPECT_EQ(b.Xi->Ressources->NumeroDeIdent(71), 0u);
}

TEST(TablesRessources, WritingKeepsOnlyTheGenresFields) {
  TBaseTablesKC b({}, false);
  const TReferences r = CreerReferences(*b.Xi);
  // The last loop of this test needs a default site to fall back on.
  TypeSite principal;
  principal.Nom = "Principal";
  principal.EstParDefaut = true;
  b.Xi->Sites->Creer(principal);
  auto* t = static_cast<TNetRessource*>(b.Instancier("RESSOURCE"));
  // One article carries values for all genres at once and only its Genre changes between cases, so
  // what differs in the record comes from the genre alone.
  TypeRessource a;
  b.Xi->Ressources->InitialiserRessource(a, G::Professeur);
  a.Nom = "Nom";
  a.Prenom = "Prénom";
  a.QuotiteService = 600;
  a.NomJF = "JF";
  a.NombreSalles = 4;
  a.NumeroCalendrier = 0;
  a.Couleur = 0x123456;
  a.ECTSNoteSeuilRattrapage = 0x0C00;
  a.NumeroSite = r.Site;
  a.Telephone = {"0102", {"33", "6"}, "0304"};
  struct Cas {
    G genre;
    const char* prenom;
    int32_t quotite;
    uint32_t salles;
    uint32_t site;
    TColor couleur;
  };
  const uint32_t identSite = b.Xi->Sites->IdentDeNumero(r.Site);
  // Teachers keep first name and quota, groups and classes the colour, rooms the number of rooms
  // and the site; elsewhere the record must hold 0 or an empty text.
  const Cas cas[] = {
      {G::Professeur, "Prénom", 600, 0, 0, 0},
      {G::Groupe, "", 0, 0, 0, 0x123456},
      {G::Classe, "", 0, 0, 0, 0x123456},
      {G::Salle, "", 0, 4, identSite, 0},
  };
  for (const Cas& c : cas) {
    a.Genre = c.genre;
    TypeNetRessource f;
    // A teacher without civility, place of birth nor profile: written
    // without error, the idents 0.
    a.NumeroCivilite = 0;
    a.InfoNaissance.NumeroLieu = 0;
    a.NumeroAutorisation = 0;
    EXPECT_EQ(Messages(t->ArticleVersEnregistrement(a, f, TypeNetCommande::C, 0)), "");
    EXPECT_EQ(f.Genre, static_cast<uint32_t>(c.genre));
    EXPECT_EQ(f.Prenom, c.prenom);
    EXPECT_EQ(f.QuotiteService, c.quotite);
    EXPECT_EQ(f.NomJF, c.genre == G::Professeur ? "JF" : "");
    EXPECT_EQ(f.Telephone.Bureau, c.genre == G::Professeur ? "0304" : "");
    EXPECT_EQ(f.Telephone.Fixe, c.genre == G::Professeur || c.genre == G::Salle ? "0102" : "");
    EXPECT_EQ(f.NombreSalles, c.salles);
    EXPECT_EQ(f.IdentSite, c.site);
    EXPECT_EQ(f.Couleur, c.couleur);
    EXPECT_EQ(f.IdentCivilite, 0u);
    EXPECT_EQ(f.IdentAutorisation, 0u);
  }
  // A room without a site, or whose site is gone, takes the default site's
  // ident.
  a.Genre = G::Salle;
  // 0 is a room without a site and 999 a number that no site bears.
  for (uint32_t site : {0u, 999u}) {
    a.NumeroSite = site;
    TypeNetRessource f;
    EXPECT_EQ(Messages(t->ArticleVersEnregistrement(a, f, TypeNetCommande::C, 0)), "");
    EXPECT_EQ(f.IdentSite, b.Xi->Sites->IdentDeNumero(b.Xi->Sites->GetSiteParDefaut(G::Salle)));
    // Without this, the comparison above would also pass if both sides were 0.
    EXPECT_NE(f.IdentSite, 0u);
  }
}

// Writes the resources of one base and reads them into another, then writes them again. The second
// base needs the same references first, as the records name towns, sites and the like by ident.
TEST(TablesRessources, EveryGenreReadBackAsWritten) {
  TBaseTablesKC a({}, false), b({}, false);
  a.InstancierTout();
  b.InstancierTout();
  const TReferences ra = CreerReferences(*a.Xi);
  CreerReferences(*b.Xi);
  for (G genre : {G::Groupe, G::TD, G::Option}) {
    TypeRessource r;
    a.Xi->Ressources->InitialiserRessource(r, genre);
    r.Nom = "Groupe " + std::to_string(static_cast<int>(genre));
    r.Couleur = 0x00FF00;
    r.ECTSAvecRattrapage = true;
    a.Xi->Ressources->Creer(r);
  }
  TypeRessource prof = *a.Xi->Ressources->Donnees(ra.Prof);
  prof.Prenom = "Anne";
  prof.Telephone.Portable = {"33", "612345678"};
  // The birthplace is a reference to another table, so it goes out as an ident and has to be
  // resolved in the second base.
  prof.InfoNaissance = {EncodeDate(1980, 5, 4), ra.Ville};
  prof.QuotiteService = 1234;
  a.Xi->Ressources->Modifier(ra.Prof, prof);
  const std::vector<uint8_t> octets = EcrireSection(*a.Tables["RESSOURCE"]);
  // Empties the resources that CreerReferences put there, so that everything compared below comes
  // from the bytes read.
  b.Xi->Ressources->Vider();
  EXPECT_EQ(Messages(LireSection(*b.Tables["RESSOURCE"], octets)), "");
  EXPECT_EQ(b.Xi->Ressources->GetNbArticles(), a.Xi->Ressources->GetNbArticles());
  // Comparing bytes covers fields not checked one by one. A field that the writer always left out
  // would still match here, which is why a few values are also checked on the article itself.
  EXPECT_EQ(EcrireSection(*b.Tables["RESSOURCE"]), octets);
  // Looked up by ident: the ident travels in the file, while a number belongs to its own base.
  const TypeRessource lu = *b.Xi->Ressources->Donnees(b.Xi->Ressources->NumeroDeIdent(prof.Ident));
  EXPECT_EQ(lu.Prenom, "Anne");
  EXPECT_EQ(lu.QuotiteService, 1234);
  EXPECT_EQ(b.Xi->Lieux->Donnees(lu.InfoNaissance.NumeroLieu)->Libelle, "Rennes");
}

TEST(TablesRessources, QuotasOfOlderFilesInMinutes) {
  {
    TBaseTablesKC b(TypeVersion{10, 5, 0, 0}, false);
    TNetXi* t = b.Instancier("RESSOURCE");
    TypeNetRessourceAvant_11_0_0 f;
    f.Ident = 3;
    f.Nom = "Durand";
    // Quotas before version 11 are in hundredths of an hour: 150 is 1.5 hours, so 150 * 60 / 100 =
    // 90 minutes, and the T1 quota of 100 gives 60. The number of months is not a duration to
    // convert and stays at 10.
    f.QuotiteService = 150;
    f.QuotiteT1 = 100;
    f.NombreMoisDeTravail = 10;
    const TypeRessource a = Lue(t, f);
    EXPECT_EQ(a.QuotiteService, 90);
    EXPECT_EQ(a.QuotiteT1, 60);
    EXPECT_EQ(a.NombreMoisDeTravail, 10);
  }
  {
    // Version 11.0.0 itself already stores minutes: converting again would turn 150 into 90.
    TBaseTablesKC b(TypeVersion{11, 0, 0, 0}, false);
    TNetXi* t = b.Instancier("RESSOURCE");
    TypeNetRessourceAvant_12_0_0 f;
    f.Ident = 3;
    f.QuotiteService = 150;
    EXPECT_EQ(Lue(t, f).QuotiteService, 150);
  }
}

TEST(TablesRessources, ClassOfAFileOlderThan10) {
  TBaseTablesKC b(TypeVersion{9, 0, 0, 0}, false);
  EntetePrincipal(*b.Xi);
  // Both default templates have to be in place before the class is read, since this record names
  // none and the converter gives it the defaults.
  TypeMaquetteBulletin bulletin;
  b.Xi->Bulletins->InitialiserArticle(bulletin);
  bulletin.Libelle = "Standard";
  bulletin.EstParDefaut = true;
  const uint32_t defautBulletin = b.Xi->Bulletins->Creer(bulletin);
  TypeMaquetteReleve releve;
  b.Xi->Releves->InitialiserArticle(releve);
  releve.Libelle = "Standard";
  releve.EstParDefaut = true;
  const uint32_t defautReleve = b.Xi->Releves->Creer(releve);
  TNetXi* t = b.Instancier("RESSOURCE");
  ASSERT_EQ(t->ClassName(), std::string("TNetRessourceAvant_10_0_0"));
  TypeNetRessourceAvant_10_0_0 f;
  f.Ident = 8;
  f.Genre = static_cast<uint32_t>(G::Classe);
  f.Nom = "L2";
  f.Email = "classe@u.fr";
  const TypeRessource a = Lue(t, f);
  EXPECT_EQ(a.NumeroMaquetteBulletin, defautBulletin);
  EXPECT_EQ(a.NumeroMaquetteReleve, defautReleve);
  // The record sets none of the ECTS options below, so these values, with the threshold of 10, are
  // what the reader gives a class of such a file.
  EXPECT_TRUE(a.ECTSAttributionParModule);
  EXPECT_FALSE(a.ECTSAvecRattrapage);
  EXPECT_EQ(NoteEnReel(a.ECTSNoteSeuilRattrapage), 10.0);
  EXPECT_EQ(a.Couleur, clGris);
  EXPECT_EQ(a.Email, "");  // teachers only
  EXPECT_EQ(a.PeriodeVespraDeporte, TypePeriodeVespraDeporte::pesd_Jour);
}

TEST(TablesRessources, TimeGridAdaptation) {
  // The file's grid had 4 places an hour; the base has 2, 20 a day, 100 a
  // week on five days.
  TBaseTablesKC b({}, false);
  TNetXi* t = b.Instancier("RESSOURCE");
  TypeNetRessource f = RessourcePleine(9, G::Professeur);
  f.JoursParSemaineMaximum = 6;
  f.DemiJoursParSemaineMaximum = 12;
  struct Cas {
    int32_t jour, hebdo, jourLu, hebdoLu;
  };
  // Without a conversion manager in the base the maxima are taken as stored, even 30, which is
  // beyond the 20 places of the base's day.
  const Cas sansGestion{30, 300, 30, 300};
  f.MaxHeuresJour = sansGestion.jour;
  f.MaxHeuresHebdo = sansGestion.hebdo;
  EXPECT_EQ(Lue(t, f).MaxHeuresJour, 30);
  // Registering this object in the base is what turns the adaptation on: the reader is the same
  // before and after. 126 is the file's week of six days, with 40 places a day and 4 an hour.
  b.Xi->AjouterObjetParClasse(
      std::make_unique<TGestionConversionGrilleHoraire>(TJourKC::CardinalEnEnsembleJoursKC(126), 40, 4));
  // Places are scaled by 2 / 4, then limited to the base's grid: 30 gives 15 and 150 gives 75; 50
  // gives 25, cut to 20, and 300 gives 150, cut to 100; 3 and 5 give 1.5 and 2.5, rounded down to
  // 1 and 2.
  for (const Cas& c : {Cas{30, 150, 15, 75}, Cas{50, 300, 20, 100}, Cas{3, 5, 1, 2}}) {
    f.MaxHeuresJour = c.jour;
    f.MaxHeuresHebdo = c.hebdo;
    const TypeRessource a = Lue(t, f);
    EXPECT_EQ(a.MaxHeuresJour, c.jourLu) << c.jour;
    EXPECT_EQ(a.MaxHeuresHebdo, c.hebdoLu) << c.hebdo;
    // The six days and twelve half-days of the record are cut to the base's five days and ten
    // half-days.
    EXPECT_EQ(a.JoursParSemaineMaximum, 5);
    EXPECT_EQ(a.DemiJoursParSemaineMaximum, 10);
  }
  // Other genres keep their day maxima.
  TypeNetRessource salle = RessourcePleine(10, G::Salle);
  salle.JoursParSemaineMaximum = 6;
  // A room's article reads 0: the 6 of the record is not carried over, so there is nothing for the
  // grid to limit.
  EXPECT_EQ(Lue(t, salle).JoursParSemaineMaximum, 0);
}

// --- older files: identities, staff and converters

TEST(TablesRessources, IdentitiesOfTeachersAndRoomsOfOlderFiles) {
  TBaseTablesKC b(TypeVersion{10, 5, 0, 0});
  TNetXi* t = b.Instancier("RESSOURCE");
  auto ancienne = [](uint32_t ident, G genre, const std::string& nom, const std::string& login,
                     const std::string& cas, const std::string& motDePasse) {
    TypeNetRessourceAvant_11_0_0 f;
    f.Ident = ident;
    f.Genre = static_cast<uint32_t>(genre);
    f.Nom = nom;
    f.IdentifiantConnexion = login;
    f.IdentifiantCAS = cas;
    f.MotDePasse = motDePasse;
    return f;
  };
  // The cases: a teacher without login, one with both a login and a CAS identity, a room whose
  // login must be ignored, a second room whose name gives the same login once blanks are removed,
  // and a class, which gets no identity.
  const std::vector<TypeNetRessourceAvant_11_0_0> section = {
      ancienne(21, G::Professeur, "Le Goff", "", "", "secret-a"),
      ancienne(22, G::Professeur, "Martin", "pmartin", "pm@cas", "secret-b"),
      ancienne(23, G::Salle, "Salle B12", "salle", "", "secret-c"),
      ancienne(24, G::Salle, "SalleB12", "", "", ""),
      ancienne(25, G::Classe, "L1", "classe", "", "secret-d"),
  };
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(section))), "");
  auto& x = *b.Xi;
  const auto numero = [&](uint32_t ident) { return x.Ressources->NumeroDeIdent(ident); };
  using C = TypeGenreConnexion;
  // With no stored login the name is used, its blank removed: "Le Goff" gives "LeGoff".
  EXPECT_EQ(Identites(x, numero(21), C::GConnex_Professeur), "Net LeGoff* ");
  EXPECT_EQ(Identites(x, numero(22), C::GConnex_Professeur), "Net pmartin* CAS pm@cas ");
  // The stored login "salle" is not kept: a room's login is made from its name.
  EXPECT_EQ(Identites(x, numero(23), C::GConnex_Salle), "Net SalleB12* ");
  // "SalleB12" is already taken by the room read just before, so a 2 is appended. The result
  // depends on the order of the records.
  EXPECT_EQ(Identites(x, numero(24), C::GConnex_Salle), "Net SalleB122* ");
  // Joins the identities of both connection genres, so the text is empty only if the class has
  // neither.
  EXPECT_EQ(Identites(x, numero(25), C::GConnex_Professeur) + Identites(x, numero(25), C::GConnex_Salle), "");
  // The teacher keeps the stored password; a room gets a generated one.
  EXPECT_EQ(x.Authentifiants->GetMotDePasseEnClair(numero(22), C::GConnex_Professeur), "secret-b");
  // A room's password is random in effect for this test, so only its length and its difference
  // from the stored one can be checked.
  const std::string salle = x.Authentifiants->GetMotDePasseEnClair(numero(23), C::GConnex_Salle);
  EXPECT_EQ(salle.size(), 8u);
  EXPECT_NE(salle, "secret-c");
  // No password in the journal.
  for (const std::string& ligne : b.Journal) EXPECT_EQ(ligne.find("secret"), std::string::npos) << ligne;
  // A refusing service: a read error of the article, the resource kept.
  TBaseTablesKC refus(TypeVersion{10, 5, 0, 0});
  refus.Authentifiant->Refuser = true;
  const std::string rapport =
      Messages(LireSection(*refus.Instancier("RESSOURCE"), SectionDe(std::vector{section[0]})));
  EXPECT_NE(rapport.find("refusé"), std::string::npos) << rapport;
  // The identity is asked for after the resource has been stored, so a refusal there leaves the
  // teacher in the table.
  EXPECT_NE(refus.Xi->Ressources->NumeroDeIdent(21), 0u);
}

TEST(TablesRessources, PeopleWhoLookAfterARoomOfAFileOlderThan10) {
  TBaseTablesKC b(TypeVersion{9, 0, 0, 0});
  TypePersonnel existant;
  existant.Nom = "dupont";
  const uint32_t dupont = b.Xi->Personnels->Creer(existant);
  TNetXi* t = b.Instancier("RESSOURCE");
  TypeNetRessourceAvant_10_0_0 salle;
  salle.Ident = 31;
  salle.Genre = static_cast<uint32_t>(G::Salle);
  salle.Nom = "Amphi";
  // The field is a list split at semicolons: the middle part holds only blanks and must be
  // skipped, and the blanks around the second address removed.
  salle.EmailResponsable = "dupont@u.fr; \t ;  martin@u.fr ";
  EXPECT_EQ(Messages(LireSection(*t, SectionDe(std::vector{salle}))), "");
  const uint32_t numeroSalle = b.Xi->Ressources->NumeroDeIdent(31);
  const std::vector<uint32_t> logisticiens = b.Xi->Logisticiens->GetLogisticiensDeSalle(numeroSalle);
  // Stops the test here if the count is wrong, as both entries are indexed below.
  ASSERT_EQ(logisticiens.size(), 2u);
  EXPECT_EQ(logisticiens[0], dupont);
  const TypePersonnel& martin = *b.Xi->Personnels->Donnees(logisticiens[1]);
  EXPECT_EQ(martin.Nom, "martin");
  EXPECT_EQ(martin.Email, "martin@u.fr");
  EXPECT_EQ(martin.Prenoms, "");
  EXPECT_EQ(martin.EspacePNet, TypeEspacePointNet::EPN_Appariteur);
  // Someone already on the staff is only linked to the room and gets no new identity; the person
  // created from the address does get one.
  EXPECT_EQ(Identites(*b.Xi, dupont, TypeGenreConnexion::GConnex_Personnel), "");
  EXPECT_EQ(Identites(*b.Xi, logisticiens[1], TypeGenreConnexion::GConnex_Personnel), "Net martin* ");
  // The room's own identity comes from the second action.
  EXPECT_EQ(Identites(*b.Xi, numeroSalle, TypeGenreConnexion::GConnex_Salle), "Net Amphi* ");
}

TEST(TablesRessources, ConvertersOfOlderFiles) {
  struct Cas {
    TypeVersion version;
    const char* apresCivilites;  // the journal after the civilities' table
    const char* apresEntetes;    // then after the headers' table
  };
  // Files before 10 get their templates and the profile after the civilities; at 10.5 the
  // templates wait for the headers; at 11.5 only the profile is left to create; from 12.0.0 there
  // is nothing to do. The order inside each text is checked too.
  const Cas cas[] = {
      {{9, 5, 0, 0}, "bulletin Creer|bulletin ModifierEstParDefaut|releve Creer|releve ModifierEstParDefaut|profil cree Profil 1|", ""},
      {{10, 5, 0, 0}, "profil cree Profil 1|", "bulletin Creer|bulletin ModifierEstParDefaut|releve Creer|releve ModifierEstParDefaut|"},
      {{11, 5, 0, 0}, "profil cree Profil 1|", ""},
      {{12, 0, 0, 0}, "", ""},
  };
  for (const Cas& c : cas) {
    TBaseTablesKC b(c.version);
    EntetePrincipal(*b.Xi);
    for (const char* tag : {"MAQUETTEBULLETIN", "MAQUETTERELEVE", "AUTORISATIONPROFESSEUR", "RESSOURCE"})
      b.Instancier(tag);
    // Empties the journal after copying it, so each check sees only the calls of the step just
    // run.
    auto journal = [&] {
      std::string s;
      for (const std::string& l : b.Journal) s += l + "|";
      b.Journal.clear();
      return s;
    };
    TDictionnaireConvertisseurs* conv = b.Net->Convertisseurs();
    // A version with nothing to convert may have no converters at all; that is right only if the
    // case expects no call after either table.
    if (!conv) {
      EXPECT_EQ(std::string(c.apresCivilites) + c.apresEntetes, "") << c.version.EnChaine();
      continue;
    }
    Intf<IResultat> e;
    // Plays the end of the civilities' table and then that of the headers', the two moments at
    // which the converters act.
    conv->TraiterPostTable(typeid(TXiCivilite), e);
    EXPECT_EQ(journal(), c.apresCivilites) << c.version.EnChaine();
    conv->TraiterPostTable(typeid(TXiEntete), e);
    EXPECT_EQ(journal(), c.apresEntetes) << c.version.EnChaine();
    EXPECT_EQ(Messages(e), "");
  }
}

// --- links and former labels

TEST(TablesLiensRessources, RelationFlagsAndSidesFromTheResources) {
  TBaseTablesKC b({}, false);
  const TReferences r = CreerReferences(*b.Xi);
  TNetXi* t = b.Instancier("RELATIONRESSOURCES");
  TypeNetRelationRessources f{40, b.Xi->Ressources->IdentDeNumero(r.Classe), 999};
  TypeRelationRessources a;
  // Both flags are set opposite to what a creation gives, so that keeping them and resetting them
  // can be told apart.
  a.EstExtrait = true;
  a.EstVisualisable = false;
  a.GenreRessource2 = G::TD;
  a.CodeRessource2 = "ancien";
  Intf<IResultat> e;
  t->ConvertirFichierVersXi(&f, &a, kModifModification, e);
  // Modified: both flags kept; the side that cannot be read keeps its values
  // (and its required reference reports).
  EXPECT_TRUE(a.EstExtrait);
  EXPECT_FALSE(a.EstVisualisable);
  // The record holds only idents: the genre and the name of each side are copied from the resource
  // found.
  EXPECT_EQ(a.GenreRessource1, G::Classe);
  EXPECT_EQ(a.NomRessource1, "L1");
  EXPECT_EQ(a.GenreRessource2, G::TD);
  EXPECT_EQ(a.CodeRessource2, "ancien");
  EXPECT_NE(Messages(e).find("IDENT = 999"), std::string::npos) << Messages(e);
  // Created (read from the section): not extracted, visible.
  t->ConvertirFichierVersXi(&f, &a, kModifCreation, e);
  EXPECT_FALSE(a.EstExtrait);
  EXPECT_TRUE(a.EstVisualisable);
}

TEST(TablesLiensRessources, ObligatoireOfOlderRecordsReadAndLost) {
  TBaseTablesKC b(TypeVersion{9, 5, 0, 0}, false);
  const TReferences r = CreerReferences(*b.Xi);
  const uint32_t classe = b.Xi->Ressources->IdentDeNumero(r.Classe), salle = b.Xi->Ressources->IdentDeNumero(r.Salle);
  TypeNetRelationRessourcesAvant10_0_0 relation;
  relation.Ident = 1;
  relation.IdentRessource1 = classe;
  relation.IdentRessource2 = salle;
  relation.Obligatoire = true;
  TypeNetLiensPartieAvant10_0_0 lien;
  lien.Ident = 1;
  lien.IdentRessource1 = classe;
  lien.IdentRessource2 = salle;
  lien.Obligatoire = true;
  // Two records each: the flag's byte is consumed, the second record reads.
  auto second = relation;
  second.Ident = 2;
  second.IdentRessource1 = salle;
  auto secondLien = lien;
  secondLien.Ident = 2;
  secondLien.IdentRessource1 = salle;
  EXPECT_EQ(Messages(LireSection(*b.Instancier("RELATIONRESSOURCES"), SectionDe(std::vector{relation, second}))), "");
  EXPECT_EQ(Messages(LireSection(*b.Instancier("LIENSPARTIE"), SectionDe(std::vector{lien, secondLien}))), "");
  EXPECT_EQ(b.Xi->RelationsRessources->GetNbArticles(), 2u);
  EXPECT_EQ(b.Xi->LiensPartie->GetNbArticles(), 2u);
  // The second link's first side is the room, unlike the first link's, so this value can only come
  // from the second record, read at its right place.
  EXPECT_EQ(b.Xi->LiensPartie->Donnees(b.Xi->LiensPartie->NumeroDeIdent(2))->NumeroRessource1, r.Salle);
}

TEST(TablesLiensRessources, SubjectWithoutPersonalSubject) {
  TBaseTablesKC b({}, false);
  const TReferences r = CreerReferences(*b.Xi);
  TNetXi* t = b.Instancier("RELATIONRESSOURCEMATIERE");
  // The last ident, 0, means no personal subject; it must read as number 0 without costing the
  // record.
  TypeNetRelationRessourceMatiere f{5, G::Professeur, b.Xi->Ressources->IdentDeNumero(r.Prof),
                                    b.Xi->Matieres->IdentDeNumero(r.Matiere), 0};
  TypeNetRelationRessourceMatiere genreInconnu = f;
  genreInconnu.Ident = 6;
  genreInconnu.GenreRessource = static_cast<G>(9);
  // A genre byte beyond the rooms: the record codec refuses it, the table
  // stops there.
  (void)LireSection(*t, SectionDe(std::vector{f, genreInconnu}));
  EXPECT_EQ(b.Xi->RelationsMatiere->NumeroDeIdent(6), 0u);
  // The valid record placed before the refused one stays; the check also guards the access to the
  // article that follows.
  ASSERT_EQ(b.Xi->RelationsMatiere->GetNbArticles(), 1u);
  const auto& lu = *b.Xi->RelationsMatiere->Donnees(b.Xi->RelationsMatiere->NumeroDeIdent(5));
  EXPECT_EQ(lu.NumeroMatierePerso, 0u);
  EXPECT_EQ(lu.NumeroRessource, r.Prof);
}

TEST(TablesLiensRessources, FormerLabelsMovedIntoTheResources) {
  TBaseTablesKC b(TypeVersion{10, 9, 0, 0});
  const TReferences r = CreerReferences(*b.Xi);
  const uint32_t classe = b.Xi->Ressources->IdentDeNumero(r.Classe), salle = b.Xi->Ressources->IdentDeNumero(r.Salle);
  TNetXi* classes = b.Instancier("LIBELLECLASSE");
  TNetXi* salles = b.Instancier("LIBELLESALLE");
  ASSERT_TRUE(classes && salles);
  // The empty label comes after the real one for the same class, so it would erase the text if it
  // were applied. Ident 999 is a class the base does not have, and it must be passed over without
  // a message.
  EXPECT_EQ(Messages(LireSection(*classes, SectionDe(std::vector{TypeNetLibelleClasse{1, classe, "Licence première année"},
                                                                 TypeNetLibelleClasse{2, classe, ""},
                                                                 TypeNetLibelleClasse{3, 999, "Inconnue"}}))),
            "");
  EXPECT_EQ(Messages(LireSection(*salles, SectionDe(std::vector{TypeNetLibelleSalle{1, salle, "Bâtiment B, salle 12"}}))),
            "");
  // The former tables keep no text of their own here: reading them ends in the long label of the
  // resource, through a call to the class or room service.
  EXPECT_EQ(b.Xi->Ressources->Donnees(r.Classe)->LibelleLong, "Licence première année");
  EXPECT_EQ(b.Xi->Ressources->Donnees(r.Salle)->LibelleLong, "Bâtiment B, salle 12");
  // The empty label and the unknown class change nothing: one call each.
  EXPECT_EQ(b.Journal, (TJournalServices{"classe ModifierLibelleLong", "salle ModifierLibelleLong"}));
}

}  // namespace essai_netbase_tables_tables_ressources
