// The absences, the messaging records and the attached documents: absences
// of older files (reasons from the settled flag, internship letters, the
// modifier), the reasons of older files, the letters' addressees by version
// and their inherited fields, the accented tags of older e-mail templates,
// print formats and automatic-import sources read back, and the SQL
// structures and texts (the text of a password SMS left out).
#include <gtest/gtest.h>

#include <cstring>

#include "model/StructureTable.h"
#include "model/services/MotifAbsence_idl.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetTableCP_FichierExterne.h"
#include "netbase/tables/NetTableKC_Absences.h"
#include "netbase/tables/NetTableKC_DocumentsJoints.h"
#include "netbase/tables/NetTableKC_Entete.h"
#include "netbase/tables/NetTableKC_Messagerie.h"
#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_tables_absences_messagerie {

using namespace kc;
using namespace essai_tables;

// Reasons: CreerSurModele makes the reason in the table, the others are
// not used by the descriptors.
class TServiceMotifAbsenceEssai : public TImplemente<TObjetInterfacable, IServiceMotifAbsence> {
 public:
  // B and J are plain pointers that this class does not own: the base and the journal must outlive
  // the service. TBaseAbsences passes its own Xi and Journal.
  TServiceMotifAbsenceEssai(TBaseXiTablesKC* b, TJournalServices* j) : TImplemente(true), B(b), J(j) {}
  // The call is journaled before the refusal is tested, so a refused reason leaves a trace in the
  // journal but no article in the table, and cree keeps the value the caller gave it. The article
  // itself is made by the table's own Creer, without the checks of a full service.
  void CreerSurModele(TypeMotifAbsence& m, uint32_t& cree) override {
    J->push_back("motif " + m.Libelle);
    if (Refuses.contains(m.Libelle)) throw Exception("refusé");
    cree = B->XiMotifAbsence()->Creer(m);
  }
  void Creer(const std::string&, uint32_t&) override { NonGere(); }
  void ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  void ModifierCouleur(uint32_t, int32_t) override { NonGere(); }
  void ModifierTableauCouleur(std::span<const uint32_t>, int32_t, TypeOptionOperationTableau) override { NonGere(); }
  // No value is returned here although the signature has one: this relies on NonGere never coming
  // back to its caller.
  Intf<IResultat> ModifierParDefaut(uint32_t) override { NonGere(); }
  void ModifierStatut(uint32_t, bool) override { NonGere(); }
  void ModifierTableauStatut(std::span<const uint32_t>, bool, TypeOptionOperationTableau) override { NonGere(); }
  void ModifierEstParDefaut(uint32_t, bool) override { NonGere(); }
  void ModifierLettreTypeEleve(uint32_t, uint32_t) override { NonGere(); }
  void ModifierLettreTypeResponsable(uint32_t, uint32_t) override { NonGere(); }
  void ModifierSMSTypeEleve(uint32_t, uint32_t) override { NonGere(); }
  void ModifierSMSTypeResponsable(uint32_t, uint32_t) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiTablesKC* B;
  TJournalServices* J;
  // Labels matched whole, accents included. The set is empty at construction; a test fills it
  // before reading a section, since the default reasons are made during that read.
  std::set<std::string> Refuses;
};

// A base of the version with the references, one student, one staff
// member, one stored file of each kind used, and the tables of the tags.
struct TBaseAbsences : TBaseTablesKC {
  // The order counts: the reasons' service is registered and the references, student, staff member
  // and stored file exist before any table is instantiated. The tables come last, in the order of
  // the tags given, so a test that needs the default reasons lists MOTIFABSENCE before .ABE.
  TBaseAbsences(const TypeVersion& version, std::initializer_list<const char*> tags) : TBaseTablesKC(version, true) {
    // The plain pointer and the interface put in the list designate the same object, which lets a
    // test change Refuses after the service has been registered.
    Motifs = Nouveau<TServiceMotifAbsenceEssai>(Xi.get(), &Journal);
    Liste.Ajouter(IServiceMotifAbsence::IID, Intf<IInterface>(static_cast<IServiceMotifAbsence*>(Motifs)));
    R = CreerReferences(*Xi);
    Eleve = PremierNumero(*Xi->XiEleve());
    TypePersonnel p;
    Xi->XiPersonnel()->InitialiserArticle(p);
    p.Nom = "Le Bris";
    Personnel = Xi->XiPersonnel()->Creer(p);
    TypeFichierExterne f{0, 3, "lettre.odt", 3, "900150983CD24FB0D6963F7D28E17F72"};
    Fichier = Xi->Fichiers->Creer(f);
    // Only the tags asked for are instantiated, each by the descriptor that suits the version of
    // the base; the tests check that choice through ClassName.
    for (const char* tag : tags) Tables[tag] = Instancier(tag);
  }
  // A tag that was not passed to the constructor makes at() throw instead of adding a null table
  // to the map.
  TNetXi& T(const char* tag) { return *Tables.at(tag); }
  template <class X>
  uint32_t IdentDe(uint32_t numero) {
    // Articles refer to each other by number in the base but by ident in a file. A record built by
    // hand must therefore carry the result of this function, while the expectations after reading
    // compare numbers.
    return TableKC<X>(Xi.get())->IdentDeNumero(numero);
  }
  // Writes straight to the table, not through the service: the reason is neither journaled nor
  // subject to Refuses. InitialiserArticle comes first so that the fields left unset here hold the
  // table's own initial values.
  uint32_t Motif(const std::string& libelle, bool parDefaut = false) {
    TypeMotifAbsence m;
    Xi->XiMotifAbsence()->InitialiserArticle(m);
    m.Libelle = libelle;
    m.EstParDefaut = parDefaut;
    return Xi->XiMotifAbsence()->Creer(m);
  }
  TServiceMotifAbsenceEssai* Motifs = nullptr;
  TReferences R;
  uint32_t Eleve = 0, Personnel = 0, Fichier = 0;
};

// Number 0 means no reason; giving it a text of its own lets the cases below compare labels alone,
// the absence of a reason included.
std::string LibelleMotif(TBaseAbsences& b, uint32_t numero) {
  return numero ? b.Xi->XiMotifAbsence()->GetLibelle(numero) : "(aucun)";
}

// --- absences

TEST(TablesAbsences, OlderAbsencesTakeTheirReasonFromTheSettledFlag) {
  // The flag picks the first choice, Justifié or Injustifié. When that one could not be made, the
  // fallback is "Motif non encore connu", and when that is lacking too the absence is kept without
  // a reason. Each row refuses just enough labels to reach one step of this chain.
  struct Cas {
    const char* nom;
    bool reglee;
    std::vector<std::string> refuses;  // reasons the service refuses to make
    const char* motif;
  };
  const Cas cas[] = {
      {"réglée", true, {}, "Justifié"},
      {"non réglée", false, {}, "Injustifié"},
      {"sans Justifié", true, {"Justifié"}, "Motif non encore connu"},
      {"sans Injustifié", false, {"Injustifié"}, "Motif non encore connu"},
      {"sans aucun motif", true, {"Justifié", "Motif non encore connu"}, "(aucun)"},
  };
  for (const Cas& c : cas) {
    // The reasons' table (none in such a file) still registers its defaults.
    TBaseAbsences b({9, 0, 0, 0}, {"MOTIFABSENCE", ".ABE"});
    // Has to precede the read below, which is what triggers the defaults. Each refused label takes
    // one away from the eleven: ten remain with one refusal, nine with two.
    b.Motifs->Refuses.insert(c.refuses.begin(), c.refuses.end());
    EXPECT_EQ(b.T(".ABE").ClassName(), std::string("TNetAbsenceEleveAvant10_0_0"));
    const uint32_t eleve = b.IdentDe<TXiEleve>(b.Eleve);
    // Positional values: ident 5, from week 3 place 4 to week 3 place 7, then the student's ident
    // and the settled flag. The last but one, 2, is the count of letters sent checked at the end.
    TypeNetAbsenceEleveAvant10_0_0 a{5, 3, 4, 3, 7, eleve, c.reglee, 0, 0, 0, 0, 2, 1};
    // The report must be empty even in the rows where the service throws: a default reason that
    // cannot be made does not stop the read and is not reported.
    ASSERT_EQ(Messages(LireSection(b.T(".ABE"), SectionDe(std::vector{a}))), "") << c.nom;
    // The defaults were made before the section was read, in their order.
    EXPECT_EQ(b.Xi->XiMotifAbsence()->GetNbArticles(), 11u - c.refuses.size()) << c.nom;
    TXiAbsenceEleve* absences = b.Xi->XiAbsenceEleve();
    // The number given to the absence is the base's own choice, so the article is found again
    // through the ident 5 of the file.
    const TypeAbsenceEleve& lu = *absences->Donnees(absences->NumeroDeIdent(5));
    EXPECT_EQ(LibelleMotif(b, lu.NumeroMotifAbsence), c.motif) << c.nom;
    EXPECT_EQ(lu.NumeroEleve, b.Eleve);
    EXPECT_EQ(lu.PlaceDebut, 4);
    EXPECT_EQ(lu.PlaceFin, 7);
    EXPECT_EQ(lu.CompteurLettresEnvoyees, 2);
  }
}

// Three layouts of the same absence, one on each side of 12.0.0 and 12.0.1. The first knows no
// internship letters, the second has them but no modifier, the third has both. What a layout lacks
// must come out as 0 for the letters and as the supervisor for the modifier.
TEST(TablesAbsences, InternshipLettersAndModifierByFileVersion) {
  ::essai::TBaseUtilisateursInstallee u;
  TXiUtilisateur& utilisateurs = *u.Recherche().FUtilisateurs;
  // The supervisor must be designated before the section is read, as the reader falls back on that
  // user when the file names no modifier.
  utilisateurs.NumeroSuperviseur = u.Utilisateur("Superviseur");
  struct Cas {
    TypeVersion version;
    const char* lecteur;
    bool lettresStage;
    bool modifiantLu;  // else the supervisor's copy
  };
  const Cas cas[] = {
      {{11, 0, 0, 0}, "TNetAbsenceEleveAvant12_0_0", false, false},
      {{12, 0, 0, 0}, "TNetAbsenceEleveAvant12_0_1", true, false},
      {{12, 0, 1, 0}, "TNetAbsenceEleve", true, true},
  };
  for (const Cas& c : cas) {
    TBaseAbsences b(c.version, {"MOTIFABSENCE", ".ABE"});
    TypeCopieUtilisateur copie;
    // NoOriginal ties this copy to the supervisor among the installed users. The absence must then
    // hold the number of the copy in this base, not that of the original user.
    copie.NoOriginal = utilisateurs.NumeroSuperviseur;
    copie.Nom = "Superviseur";
    const uint32_t copieSuperviseur = b.Xi->Copies->Creer(copie);
    // One reason present before the read is enough to keep the default ones from being made, which
    // the count at the end of the loop verifies.
    b.Motif("Maladie");
    TypeLettreTypeCP l;
    b.Xi->XiLettreType()->InitialiserArticle(l);
    l.Libelle = "Stage";
    l.NumeroFichierExterne = b.Fichier;
    const uint32_t lettre = b.Xi->XiLettreType()->Creer(l);
    // The same letter serves all four roles below, so a single ident is enough, and a role that is
    // not read shows up as 0 against a number known to be valid.
    const uint32_t identLettre = b.IdentDe<TXiLettreType>(lettre);
    const uint32_t eleve = b.IdentDe<TXiEleve>(b.Eleve);
    const uint32_t prof = b.IdentDe<TXiRessource>(b.R.Prof);
    ASSERT_EQ(b.T(".ABE").ClassName(), std::string(c.lecteur)) << c.version.EnChaine();
    // Filled as the newest layout, whatever the version of the case; the older sections are then
    // taken from it or written beside it with the same values.
    TypeNetAbsenceEleve a;
    a.Ident = 8;
    a.SemaineDebut = a.SemaineFin = 2;
    a.PlaceDebut = 1;
    a.PlaceFin = 3;
    a.IdentEleve = eleve;
    a.IdentLettreTypeEleve = identLettre;
    a.IdentLettreTypeMaitreDeStage = identLettre;
    a.IdentLettreTypeTuteur = identLettre;
    a.IdentLettreTypeResponsableDeStage = identLettre;
    // The modifier is a teacher, deliberately different from the supervisor, so that a value read
    // from the file cannot be confused with the fallback.
    a.GenreModifiant = static_cast<uint8_t>(TypeGenreModifiant::dmRessource);
    a.IdentModifiant = prof;
    std::vector<uint8_t> section;
    if (c.version < TypeVersion{12, 0, 0}) {
      // This layout is written out by position with the values of a: ident 8, week 2 place 1 to
      // week 2 place 3, the student, the flag, no reason, then the student's letter in ninth
      // place.
      TypeNetAbsenceEleveAvant12_0_0 v{8, 2, 1, 2, 3, eleve, false, 0, identLettre, 0, 0, 0, 0, 0};
      section = SectionDe(std::vector{v});
    } else if (c.version < TypeVersion{12, 0, 1}) {
      // The older record is a base of the newest one. Copying through the base reference cuts off
      // the modifier, so the section holds only the bytes that a 12.0.0 file has.
      section = SectionDe(std::vector{static_cast<const TypeNetAbsenceEleveAvant12_0_1&>(a)});
    } else {
      section = SectionDe(std::vector{a});
    }
    ASSERT_EQ(Messages(LireSection(b.T(".ABE"), section)), "") << c.version.EnChaine();
    TXiAbsenceEleve* absences = b.Xi->XiAbsenceEleve();
    const TypeAbsenceEleve& lu = *absences->Donnees(absences->NumeroDeIdent(8));
    EXPECT_EQ(lu.NumeroLettreTypeEleve, lettre);
    // The student's letter is expected in every version, the three internship ones only from
    // 12.0.0 on: for 11.0.0 all three must be 0.
    const uint32_t stage = c.lettresStage ? lettre : 0;
    EXPECT_EQ(lu.NumeroLettreTypeMaitreDeStage, stage) << c.version.EnChaine();
    EXPECT_EQ(lu.NumeroLettreTypeTuteur, stage) << c.version.EnChaine();
    EXPECT_EQ(lu.NumeroLettreTypeResponsableDeStage, stage) << c.version.EnChaine();
    if (c.modifiantLu) {
      EXPECT_EQ(lu.Modifiant.Genre, TypeGenreModifiant::dmRessource);
      EXPECT_EQ(lu.Modifiant.Numero, b.R.Prof);
    } else {
      EXPECT_EQ(lu.Modifiant.Genre, TypeGenreModifiant::dmUtilisateur) << c.version.EnChaine();
      EXPECT_EQ(lu.Modifiant.Numero, copieSuperviseur) << c.version.EnChaine();
      // Without this check, a copy that had not been created would have number 0, and the
      // comparison above would succeed against an absence with no modifier.
      ASSERT_NE(copieSuperviseur, 0u);
    }
    // A table that already held a reason got no default one.
    EXPECT_EQ(b.Xi->XiMotifAbsence()->GetNbArticles(), 1u) << c.version.EnChaine();
  }
}

// Reads the same two absences with and without a conversion manager in the base. Without one the
// places are kept as they stand, even 200; with one they are converted, or the absence is dropped.
TEST(TablesAbsences, PlacesFollowATimeGridConversion) {
  // The file's grid: Monday to Saturday, 40 places a day, 4 an hour; the
  // base's: Monday to Friday, 20 a day, 2 an hour.
  for (bool avecGestion : {false, true}) {
    TBaseAbsences b({}, {".ABE"});
    if (avecGestion) {
      // The day sets are given as cardinals: 126 has bits 1 to 6 set, Monday to Saturday, and 62
      // has bits 1 to 5, Monday to Friday. The manager is built with the file's grid and then told
      // the base's; both must be known before the section is read.
      auto* g = b.Xi->AjouterObjetParClasse(
          std::make_unique<TGestionConversionGrilleHoraire>(TJourKC::CardinalEnEnsembleJoursKC(126), 40, 4));
      g->ChoisirGrille(20, 10, TJourKC::CardinalEnEnsembleJoursKC(62));
    }
    const uint32_t eleve = b.IdentDe<TXiEleve>(b.Eleve);
    std::vector<TypeNetAbsenceEleve> section(2);
    section[0].Ident = 1;
    // Places run on from day to day: 44 = 1 × 40 + 4, the second day, four places after its start,
    // that is one hour.
    section[0].PlaceDebut = 44;  // Tuesday 11:00
    section[0].PlaceFin = 47;
    section[1].Ident = 2;
    // 200 = 5 × 40, the first place of the sixth day, which the five-day grid does not have.
    section[1].PlaceDebut = 200;  // Saturday: outside the new grid
    section[1].PlaceFin = 203;
    for (auto& a : section) a.IdentEleve = eleve, a.SemaineDebut = a.SemaineFin = 3;
    // The empty report is required in both passes, so the loss of the Saturday absence must stay
    // silent.
    EXPECT_EQ(Messages(LireSection(b.T(".ABE"), SectionDe(section))), "") << avecGestion;
    TXiAbsenceEleve* absences = b.Xi->XiAbsenceEleve();
    if (!avecGestion) {
      ASSERT_EQ(absences->GetNbArticles(), 2u);
      // The article is untouched: no manager, no conversion and no test against the grid.
      EXPECT_EQ(absences->Donnees(absences->NumeroDeIdent(2))->PlaceDebut, 200);
      continue;
    }
    // The absence outside the grid is dropped without a report.
    ASSERT_EQ(absences->GetNbArticles(), 1u);
    const TypeAbsenceEleve& lu = *absences->Donnees(absences->NumeroDeIdent(1));
    // Start: 44 is place 4 of day 1; at half as many places an hour this becomes 2, and 1 × 20 + 2
    // = 22. End: 47 is place 7 of day 1, which becomes 3 once rounded down, hence 23. The four
    // quarter-hours become two half-hours.
    EXPECT_EQ(lu.PlaceDebut, 22);
    EXPECT_EQ(lu.PlaceFin, 23);
  }
}

TEST(TablesAbsences, ReasonsBefore10_0_1HaveNoGuardianTemplates) {
  TBaseAbsences b({10, 0, 0, 5}, {"MOTIFABSENCE"});
  ASSERT_EQ(b.T("MOTIFABSENCE").ClassName(), std::string("TNetMotifAbsenceAvant10_0_1"));
  TypeLettreTypeCP l;
  b.Xi->XiLettreType()->InitialiserArticle(l);
  l.Libelle = "Absence";
  l.NumeroFichierExterne = b.Fichier;
  const uint32_t lettre = b.Xi->XiLettreType()->Creer(l);
  TypeSMSTypeCP s;
  b.Xi->XiSMSType()->InitialiserArticle(s);
  s.Libelle = "Absence";
  const uint32_t sms = b.Xi->XiSMSType()->Creer(s);
  // By position: ident 4, the colour, the label, not the default, justified, then the student's
  // letter and SMS templates by ident. The two flags have opposite values so that swapping them
  // would be seen below.
  TypeNetMotifAbsenceAvant10_0_1 m{4, 0x00FF00, "Maladie", false, true, b.IdentDe<TXiLettreType>(lettre),
                                   b.IdentDe<TXiSMSType>(sms)};
  ASSERT_EQ(Messages(LireSection(b.T("MOTIFABSENCE"), SectionDe(std::vector{m}))), "");
  const TypeMotifAbsence& lu = *b.Xi->XiMotifAbsence()->Donnees(b.Xi->XiMotifAbsence()->NumeroDeIdent(4));
  EXPECT_EQ(lu.Libelle, "Maladie");
  EXPECT_TRUE(lu.EstJustifie);
  EXPECT_FALSE(lu.EstParDefaut);
  EXPECT_EQ(lu.LettreTypeEleve, lettre);
  EXPECT_EQ(lu.SMSTypeEleve, sms);
  // The older layout has no field for the guardian's templates; they must be 0 and not a copy of
  // the student's.
  EXPECT_EQ(lu.LettreTypeResponsable, 0u);
  EXPECT_EQ(lu.SMSTypeResponsable, 0u);
}

// --- messaging

TEST(TablesMessagerie, LetterSentKeepsItsInheritedFieldsAndFindsItsAddresseeByVersion) {
  struct Cas {
    TypeVersion version;
    int32_t genre;
    bool trouve;
  };
  const Cas cas[] = {
      {{9, 5, 0, 0}, static_cast<int32_t>(TypeGenreIndividu::GI_Personnel), false},
      {{9, 5, 0, 0}, static_cast<int32_t>(TypeGenreIndividu::GI_Etudiant), true},
      {{12, 0, 0, 0}, static_cast<int32_t>(TypeGenreIndividu::GI_Personnel), true},
      {{12, 0, 0, 0}, 9, false},  // no such kind: no table
  };
  for (const Cas& c : cas) {
    TBaseAbsences b(c.version, {"LETTREENVOYEE"});
    const bool personnel = c.genre == static_cast<int32_t>(TypeGenreIndividu::GI_Personnel);
    // For the unknown kind 9 the record carries the student's ident, a valid one: if number 0
    // comes out, it is because of the kind and not of a bad ident.
    const uint32_t destinataire = personnel ? b.Personnel : b.Eleve;
    TypeNetLettreEnvoyeeCP f;
    f.Ident = 31;
    f._GenreDestinataire = c.genre;
    f.NomDestinataire = "Le Bris";
    f.IdentDestinataire = personnel ? b.IdentDe<TXiPersonnel>(destinataire) : b.IdentDe<TXiEleve>(destinataire);
    f._GenreCible = static_cast<int32_t>(TypeGenreIndividu::GI_Etudiant);
    f.NomCible = "Lefebvre";
    f.NomClasseCible = "L1";
    f.IdentCible = b.IdentDe<TXiEleve>(b.Eleve);
    f._Categorie = 2;
    f.DateEnvoi = EncodeDate(2025, 10, 6);
    f.IdentFichierExterne = b.IdentDe<TXiFichierExterne>(b.Fichier);
    f.LibelleLettreType = "Relevé";
    f.ProduitEnvoyeur = PNV_KC;
    f.IdentEntete = b.IdentDe<TXiEntete>(b.R.Entete);
    f.Media = TypeMediaLettreEnvoyee{TypeMediaMessage::MLE_Courriel};
    // Before 10.0.0 the record is the base part of the current one: the copy through the base
    // reference drops the header and the media set just above.
    const bool ancien = c.version < TypeVersion{10, 0, 0};
    const auto section = ancien ? SectionDe(std::vector{static_cast<const TypeNetLettreEnvoyeeAvant10_0_0&>(f)})
                                : SectionDe(std::vector{f});
    // The report is not compared here, unlike in the other tests; what counts is that the letter
    // itself is there afterwards, found or not found addressee alike.
    LireSection(b.T("LETTREENVOYEE"), section);
    TXiLettreEnvoyee* lettres = b.Xi->XiLettreEnvoyee();
    const uint32_t numero = lettres->NumeroDeIdent(31);
    ASSERT_NE(numero, 0u) << c.version.EnChaine();
    const TypeLettreEnvoyeeCP& lu = *lettres->Donnees(numero);
    EXPECT_EQ(lu.NumeroDestinataire, c.trouve ? destinataire : 0u) << c.version.EnChaine() << " " << c.genre;
    EXPECT_EQ(lu._GenreDestinataire, c.genre);
    EXPECT_EQ(lu.NomDestinataire, "Le Bris");
    EXPECT_EQ(lu.NumeroCible, b.Eleve);
    EXPECT_EQ(lu.NomClasseCible, "L1");
    EXPECT_EQ(lu._Categorie, 2);
    EXPECT_EQ(lu.DateEnvoi, EncodeDate(2025, 10, 6));
    EXPECT_EQ(lu.NumeroFichierExterne, b.Fichier);
    EXPECT_EQ(lu.LibelleLettreType, "Relevé");
    EXPECT_EQ(lu.ProduitEnvoyeur, PNV_KC);
    // The older layout gives neither value: the header stays at 0 and the media is taken to be a
    // paper letter, even though f was filled with an e-mail.
    EXPECT_EQ(lu.NumeroEntete, ancien ? 0u : b.R.Entete);
    EXPECT_EQ(lu.Media, TypeMediaLettreEnvoyee{ancien ? TypeMediaMessage::MLE_Lettre : TypeMediaMessage::MLE_Courriel});
    // The comparison of bytes is kept for the current layout with an addressee that was found:
    // number 0 no longer tells which ident the file had.
    if (ancien || !c.trouve) continue;
    // Written back as it was read, the inherited fields included.
    EXPECT_EQ(EcrireSection(b.T("LETTREENVOYEE")), section) << c.genre;
  }
}

// The two versions frame the limit at 12: the texts of 11.0.0 lose the accents of their tags,
// those of 12.0.0 must come through unchanged.
TEST(TablesMessagerie, AccentedTagsOfOlderEmailTemplatesAreRenamed) {
  for (const TypeVersion& version : {TypeVersion{11, 0, 0, 0}, TypeVersion{12, 0, 0, 0}}) {
    TBaseAbsences b(version, {"MAILTYPE"});
    // The subject has its tags between guillemets and the body has them bare, in the middle of a
    // sentence. Both forms must be renamed, so the replacement does not depend on the guillemets.
    TypeNetMailTypeCP m{3, 0, 2, "Rappel", "«Matière» le «Créneau»", "Période, LibelléLong, Durée et Matière",
                        TypeProduitsMessage{PNV_KC}, 1};
    ASSERT_EQ(Messages(LireSection(b.T("MAILTYPE"), SectionDe(std::vector{m}))), "") << version.EnChaine();
    const TypeMailTypeCP& lu = *b.Xi->XiMailType()->Donnees(b.Xi->XiMailType()->NumeroDeIdent(3));
    if (version < TypeVersion{12}) {
      EXPECT_EQ(lu.Objet, "«Matiere» le «Creneau»");
      EXPECT_EQ(lu.Texte, "Periode, LibelleLong, Duree et Matiere");
    } else {
      EXPECT_EQ(lu.Objet, m.Objet);
      EXPECT_EQ(lu.Texte, m.Texte);
    }
  }
}

// --- attached documents, print formats, imports

TEST(TablesDocuments, PrintFormatGenreIsCheckedAndWrittenBackAsACardinal) {
  TBaseAbsences b({}, {"FIM"});
  // A second stored file, of another kind than the one the base already holds: its second value is
  // 4 instead of 3.
  TypeFichierExterne f{0, 4, "A3.mimp", 3, "900150983CD24FB0D6963F7D28E17F72"};
  const uint32_t ident = b.IdentDe<TXiFichierExterne>(b.Xi->Fichiers->Creer(f));
  // Two articles alike but for their name and their genre, 1 and 2, so that only the genre can
  // explain why one is refused.
  std::vector<TypeNetFormatImpression> section = {{1, "A3", 1, ident, EncodeDate(2025, 9, 1)},
                                                  {2, "A4", 2, ident, EncodeDate(2025, 9, 1)}};
  const std::string rapport = Messages(LireSection(b.T("FIM"), SectionDe(section)));
  // The genre 2 is no genre: that article is refused, the other read.
  EXPECT_NE(rapport.find("TypeGenreFormatImpression (2)"), std::string::npos) << rapport;
  TXiFormatImpression* formats = b.Xi->XiFormatImpression();
  ASSERT_EQ(formats->GetNbArticles(), 1u);
  EXPECT_EQ(formats->Donnees(formats->NumeroDeIdent(1))->GenreFormat, TypeGenreFormatImpression::GFI_FormatPerso);
  // The refused article never entered the table, so it must leave the expected section as well
  // before the bytes are compared.
  section.pop_back();
  const auto octets = EcrireSection(b.T("FIM"));
  ASSERT_GE(octets.size(), 4u);
  uint32_t compteur = 0;
  // The section starts with a four-byte counter. It is taken from the output itself and handed to
  // SectionDe, so its value is not under test; everything after it is, including the genre written
  // as a number. The size check above keeps this copy within the buffer.
  std::memcpy(&compteur, octets.data(), 4);
  EXPECT_EQ(octets, SectionDe(section, compteur));
}

TEST(TablesDocuments, SourceOfAutomaticImportReadsWithoutLinesNorCause) {
  TBaseAbsences b({}, {"SOURCEIMPORTAUTO"});
  // Given 120 lines and a cause of error on purpose, so that their disappearance after the round
  // trip can be told from fields that were never filled.
  TypeSourceImportAuto s{0, "Etudiants", EncodeDate(2025, 9, 4), false, 120, "Colonne manquante", "/imports",
                         "etudiants.csv", EncodeDate(2025, 9, 1), TypeProduitsMessage{PNV_KC}};
  b.Xi->XiSourceImportAuto()->Creer(s);
  const auto octets = EcrireSection(b.T("SOURCEIMPORTAUTO"));
  // A second base, so that what is checked can only come from the bytes and not from the article
  // created in the first.
  TBaseAbsences autre({}, {"SOURCEIMPORTAUTO"});
  ASSERT_EQ(Messages(LireSection(autre.T("SOURCEIMPORTAUTO"), octets)), "");
  TXiSourceImportAuto* sources = autre.Xi->XiSourceImportAuto();
  ASSERT_EQ(sources->GetNbArticles(), 1u);
  const TypeSourceImportAuto& lu = *sources->Donnees(PremierNumero(*sources));
  // Neither the 120 lines nor the cause come back, whereas the file name and the error flag do: a
  // source read back can be in error without saying why.
  EXPECT_EQ(lu.LignesOK, 0);
  EXPECT_EQ(lu.CauseErreur, "");
  EXPECT_EQ(lu.NomFichier, "etudiants.csv");
  EXPECT_FALSE(lu.SansErreur);
}

// --- SQL

TEST(TablesAbsencesMessagerie, SqlStructuresAndTexts) {
  TBaseTablesKC b({}, false);
  b.InstancierTout();
  // Two maps over the same objects: faites owns the structures by tag, structures only points to
  // them by class name and is passed to each declaration. The foreign keys point to other
  // structures, so faites must keep them all alive until the last check.
  std::map<std::string, TStructureTable*> structures;
  std::map<std::string, std::unique_ptr<TStructureTable>> faites;
  for (const TEntreeTableKC& e : DescripteursTablesKC()) {
    TNetXi* t = b.Tables[e.Tag];
    auto s = std::make_unique<TStructureTable>();
    bool declaree = false;
    // Each of these classes brings its own DeclarerStructureSQL, hence the casts one after the
    // other; the first that fits is used. A table of no listed class leaves declaree false and
    // counts as not exported.
    if (auto* kc = dynamic_cast<TNetXiKC*>(t))
      declaree = kc->DeclarerStructureSQL(structures, *s);
    else if (auto* cp = dynamic_cast<TNetFichierExterneCP*>(t))
      declaree = cp->DeclarerStructureSQL(structures, *s);
    else if (auto* en = dynamic_cast<TNetEntete*>(t))
      declaree = en->DeclarerStructureSQL(structures, *s);
    else if (auto* lt = dynamic_cast<TNetLettreType*>(t))
      declaree = lt->DeclarerStructureSQL(structures, *s);
    else if (auto* le = dynamic_cast<TNetLettreEnvoyee*>(t))
      declaree = le->DeclarerStructureSQL(structures, *s);
    else if (auto* mt = dynamic_cast<TNetMailType*>(t))
      declaree = mt->DeclarerStructureSQL(structures, *s);
    else if (auto* st = dynamic_cast<TNetSMSType*>(t))
      declaree = st->DeclarerStructureSQL(structures, *s);
    else if (auto* se = dynamic_cast<TNetSMSEnvoye*>(t))
      declaree = se->DeclarerStructureSQL(structures, *s);
    if (!declaree) continue;
    // Registered before the move and only once declared. The move hands over ownership without
    // displacing the structure, so the pointer stays good.
    structures[t->GetNomClasseXi()] = s.get();
    faites[e.Tag] = std::move(s);
  }
  // The names are joined in declaration order, so the expected strings check the order of the
  // columns as well as their presence.
  auto colonnes = [&](const char* tag) {
    std::string c;
    for (auto& champ : faites.at(tag)->FChamps) c += champ->FNom + ";";
    return c;
  };
  // Gives the primary key, or "-" without one, then each foreign key as name>table, for example
  // "PK_KAL_APPEL FK_APPELCOURS>KAL_COURS".
  auto cles = [&](const char* tag) {
    const TStructureTable& s = *faites.at(tag);
    std::string c = s.FContraintePK ? s.FContraintePK->FNom : "-";
    for (auto& fk : s.FContraintesFK) c += " " + fk->FNom + ">" + fk->FTableFK->FNomTable;
    return c;
  };
  // A unique index is marked "(u)", so losing the uniqueness changes the text and fails the
  // comparison.
  auto index = [&](const char* tag) {
    std::string c;
    for (auto& i : faites.at(tag)->FIndex) c += i->FNom + (i->FUnique ? "(u) " : " ");
    return c;
  };
  // The shared import tables export nothing.
  EXPECT_FALSE(faites.contains("RAPPORTDIMPORT"));
  EXPECT_FALSE(faites.contains("SOURCEIMPORTAUTO"));
  EXPECT_EQ(faites.at(".ABE")->FNomTable, "KAL_ABSENCEETUDIANT");
  EXPECT_EQ(colonnes(".ABE"),
            "IDENT;SEMAINEDEBUT;PLACEDEBUT;SEMAINEFIN;PLACEFIN;IDENTETUDIANT;IDENTMOTIFABS;REGLEE;IDENTLETTREETUDIANT;"
            "IDENTLETTRERESP;IDENTLETTREMDS;IDENTLETTRETUTEUR;IDENTLETTRERESPSTAGE;IDENTSMSETUDIANT;IDENTSMSRESP;"
            "NBLETTRESENVOYEES;NBSMSENVOYES;");
  EXPECT_EQ(cles(".ABE"),
            "PK_KAL_ABSENCEETUDIANT FK_ABSENCEETUDIANTETUDIANT>KAL_ETUDIANT FK_ABSENCEETUDIANTMOTIFABS>KAL_MOTIFABSENCE "
            "FK_ABSENCEETUDIANTLETTREETUD>KAL_LETTRETYPE FK_ABSENCEETUDIANTLETTRERESP>KAL_LETTRETYPE "
            "FK_ABSENCEETUDIANTLETTREMDS>KAL_LETTRETYPE FK_ABSENCEETUDIANTLETTRETUTEUR>KAL_LETTRETYPE "
            "FK_ABSENCEETUDLETTRERESPSTAGE>KAL_LETTRETYPE FK_ABSENCEETUDIANTSMSETUD>KAL_SMSTYPE "
            "FK_ABSENCEETUDIANTSMSRESP>KAL_SMSTYPE");
  EXPECT_EQ(index(".ABE"), "IX_KAL_ABSENCETUDIANT(u) ");
  EXPECT_EQ(cles("MOTIFABSENCE"),
            "PK_KAL_MOTIFABSENCE FK_MOTIFABSENCESMSTYPEELEVE>KAL_SMSTYPE FK_MOTIFABSENCELETTRETYPEELEVE>KAL_LETTRETYPE "
            "FK_MOTIFABSENCESMSTYPERESP>KAL_SMSTYPE FK_MOTIFABSENCELETTRETYPERESP>KAL_LETTRETYPE");
  EXPECT_EQ(index("MOTIFABSENCE"), "IX_KAL_MOTIFABSENCE(u) ");
  EXPECT_EQ(cles("APPEL"), "PK_KAL_APPEL FK_APPELCOURS>KAL_COURS");
  EXPECT_EQ(index("APPEL"), "IX_KAL_APPEL(u) ");
  EXPECT_EQ(cles("SMSENVOYE"), "PK_KAL_SMSENVOYE FK_SMSSMSType>KAL_SMSTYPE");
  EXPECT_EQ(index("SMSENVOYE"), "IX_KAL_SMSENVOYE(u) ");
  EXPECT_EQ(cles("LETTREENVOYEE"),
            "PK_KAL_LETTREENVOYEE FK_LETTREENVOYEEFICHIEREXT>KAL_FICHIEREXTERNE "
            "FK_LETTREENVOYEELETTRETYPE>KAL_LETTRETYPE FK_LETTREENVOYEEENTETE>KAL_ENTETE");
  EXPECT_EQ(index("LETTRETYPE"), "IX_KAL_LETTRETYPE(u) ");
  EXPECT_EQ(index("MAILTYPE"), "IX_KAL_MAILTYPE(u) ");
  EXPECT_EQ(index("SMSTYPE"), "IX_KAL_SMSTYPE(u) ");
  EXPECT_EQ(cles("RDJ"),
            "PK_KAL_REL_DOCUMENTJOINT FK_RELDOCJOINTPROGRCONT>KAL_PROGRAMMECONTENU "
            "FK_RELDOCJOINTDOCJOINT>KAL_DOCUMENTJOINT");
  EXPECT_EQ(index("RDJ"), "IX_KAL_REL_DOCUMENTJOINT(u) ");
  EXPECT_EQ(index("FIM"), "IX_KAL_FORMATIMPRESSION(u) ");
  EXPECT_EQ(colonnes("FIM"), "IDENT;NOMFORMAT;GENREFORMAT;IDENTFICHIEREXTERNE;DATEMODIFICATION;");

  // Labels: the media joined with " et ", an ordinal outside its
  // enumeration empty.
  TStructureTable& lettre = *faites.at("LETTREENVOYEE");
  TypeNetLettreEnvoyeeCP le;
  // 5 is a known kind and gives a label; 6, just below, lies beyond the last one and must give an
  // empty text, not an error.
  le._GenreDestinataire = 5;
  le._GenreCible = 6;
  le._Categorie = 6;
  le.ProduitEnvoyeur = PNV_VESPRA;
  le.Media = TypeMediaLettreEnvoyee{TypeMediaMessage::MLE_Courriel, TypeMediaMessage::MLE_MailevaDelivre};
  auto* netLettre = dynamic_cast<TNetLettreEnvoyee*>(b.Tables["LETTREENVOYEE"]);
  ASSERT_TRUE(netLettre);
  // Puts the values into the structure it is given, as SQL literals: a text comes out between
  // quotes and an absent one as ''.
  netLettre->RemplirStructureSQL(lettre, &le);
  EXPECT_EQ(lettre.GetChampDepuisNom("MEDIA")->GetValeur(), "'e-mail et Maileva'");
  EXPECT_EQ(lettre.GetChampDepuisNom("GENREDESTINATAIRE")->GetValeur(), "'Maître de stage'");
  EXPECT_EQ(lettre.GetChampDepuisNom("GENRECIBLE")->GetValeur(), "''");
  EXPECT_EQ(lettre.GetChampDepuisNom("CATEGORIE")->GetValeur(), "'Stage > Absence'");
  EXPECT_EQ(lettre.GetChampDepuisNom("PRODUITENVOYEUR")->GetValeur(), "'VESPRA'");
  // The same structure is filled again: the empty set must replace the media text left by the
  // first call. The kind -1 tests the other end of the enumeration.
  le.Media = TypeMediaLettreEnvoyee{};
  le._GenreCible = -1;
  netLettre->RemplirStructureSQL(lettre, &le);
  EXPECT_EQ(lettre.GetChampDepuisNom("MEDIA")->GetValeur(), "''");
  EXPECT_EQ(lettre.GetChampDepuisNom("GENRECIBLE")->GetValeur(), "''");

  TStructureTable& modele = *faites.at("LETTRETYPE");
  TypeNetLettreTypeCP lt;
  // 11 still has a label and 12, tried further down, has none: the pair marks the end of the
  // origins.
  lt._OrigineCreation = 11;
  lt._OptionsVisibilite = 1;
  lt._GenreDestinataire = 2;
  // The cast is to a reference: a table of another class would throw here rather than be used
  // through a null pointer.
  dynamic_cast<TNetLettreType&>(*b.Tables["LETTRETYPE"]).RemplirStructureSQL(modele, &lt);
  EXPECT_EQ(modele.GetChampDepuisNom("ORIGINECREATION")->GetValeur(), "'Mot de passe'");
  EXPECT_EQ(modele.GetChampDepuisNom("OPTIONSVISIBILITE")->GetValeur(), "'Etudiants'");
  EXPECT_EQ(modele.GetChampDepuisNom("GENREDESTINATAIRE")->GetValeur(), "'Parent'");
  lt._OrigineCreation = 12;
  dynamic_cast<TNetLettreType&>(*b.Tables["LETTRETYPE"]).RemplirStructureSQL(modele, &lt);
  EXPECT_EQ(modele.GetChampDepuisNom("ORIGINECREATION")->GetValeur(), "''");
}

// The same message text is exported three times and only the category of its template changes. It
// is blanked for a password template, and kept for another category or when there is no template
// at all.
TEST(TablesMessagerie, SqlTextOfAPasswordSmsIsLeftOut) {
  TBaseAbsences b({}, {"SMSTYPE", "SMSENVOYE"});
  std::map<std::string, TStructureTable*> structures;
  TStructureTable s;
  auto& sms = dynamic_cast<TNetSMSEnvoye&>(b.T("SMSENVOYE"));
  // The map of known structures is empty here, although the table has a key to the SMS templates:
  // the declaration must succeed all the same.
  ASSERT_TRUE(sms.DeclarerStructureSQL(structures, s));
  struct Cas {
    int32_t categorie;  // of the template; -1: no template
    const char* texte;
  };
  const Cas cas[] = {
      {static_cast<int32_t>(TypeCategorieMessage::CM_MotDePasse), "''"},
      {static_cast<int32_t>(TypeCategorieMessage::CM_Absence), "'Identifiant : durand'"},
      {-1, "'Identifiant : durand'"},
  };
  int rang = 0;
  for (const Cas& c : cas) {
    TypeNetSMSEnvoyeCP f;
    f.Ident = 1;
    f.CRSMID = "X1";
    f.Texte = "Identifiant : durand";
    if (c.categorie >= 0) {
      TypeSMSTypeCP m;
      b.Xi->XiSMSType()->InitialiserArticle(m);
      // The rank gives each template a label of its own, since both are created in the same base.
      m.Libelle = "Modèle " + std::to_string(++rang);
      m._Categorie = c.categorie;
      // The message carries only the ident of its template; the category has to be fetched from
      // the base, so the template must exist there before the structure is filled.
      f.IdentSMSType = b.IdentDe<TXiSMSType>(b.Xi->XiSMSType()->Creer(m));
    }
    // s is shared by the three cases, so the second must also overwrite the empty text left by the
    // first.
    sms.RemplirStructureSQL(s, &f);
    EXPECT_EQ(s.GetChampDepuisNom("TEXTE")->GetValeur(), c.texte) << c.categorie;
  }
}

}  // namespace essai_tables_absences_messagerie
