// The blocks of the week grid, labels, half-board, default unavailabilities,
// sites and teacher statuses.
#include <gtest/gtest.h>

#include "core/base/Exception.h"
#include "tests/netbase/ParametresKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_parametres_grille {

using namespace kc;
using namespace essai_parametres;

namespace {

// Starts a block with its tag, to which each test appends the fields in file order.
TOctets Entete(const char* tag) {
  TOctets o;
  o.Chaine(tag);
  return o;
}

}  // namespace

TEST(ParametresGrille, TimeSettingsAgainstBytesBuiltByHand) {
  TBaseParametresKC b;
  TParametresTemps* t = b.Racine->ParametresTemps();
  TOctets o = Entete("TPS");
  // The values differ from one field to the next, so two fields exchanged would be noticed: the
  // places (24) are stored before the hours (12), and the mask 0x3E sets bits 1 to 5.
  o.Reel(46000.5).Int64(0x0000000000000106).Booleen(true).Cardinal(0x3E).Reel(46001.25).Cardinal(24).Cardinal(12);
  EXPECT_EQ(Lire(*b.Temps, o.o), 0);
  EXPECT_EQ(t->GetPremiereDate().Valeur(), 46000.5);
  EXPECT_EQ(t->GetDomaineVerrouillage().FValeur, 0x106u);
  EXPECT_TRUE(t->GetClotureAutomatique());
  EXPECT_EQ(TJourKC::EnsembleJoursKCEnCardinal(t->GetJoursOuvres()->Valeur()), 0x3Eu);
  EXPECT_EQ(t->GetDateMajSMS().Valeur(), 46001.25);
  EXPECT_EQ(t->GetPlacesParJour(), 24);
  EXPECT_EQ(t->GetHeuresParJour(), 12);
  // Writing what was just read must give the same bytes, which checks the writer against the
  // hand-built block and not merely against the reader.
  EXPECT_EQ(Ecrire(*b.Temps), o.o);
}

TEST(ParametresGrille, HalfBoardAgainstBytesBuiltByHand) {
  TBaseParametresKC b;
  // The grid has to be set before the reading, since places are checked against the day. With 20
  // places, the values 8, 12, 9 and the break places up to 19 are all inside and come back
  // unchanged.
  b.Grille(20, 10);
  TParametresDemiPension* d = b.Racine->ParametresDemiPension();
  TOctets o = Entete("DP");
  o.Booleen(true).Cardinal(8).Cardinal(12).Cardinal(2).Cardinal(0x05).Booleen(false).Cardinal(3).Cardinal(4).Cardinal(9);
  // Four breaks follow, each a flag and a place on one byte. They are numbered from 1 in the
  // getters, so break 3 is the pair true and 7.
  o.Booleen(true).Octet(5).Booleen(false).Octet(6).Booleen(true).Octet(7).Booleen(false).Octet(19);
  EXPECT_EQ(Lire(*b.DemiPension, o.o), 0);
  EXPECT_TRUE(d->GetActivation());
  EXPECT_EQ(d->GetDebut(), 8);
  EXPECT_EQ(d->GetFin(), 12);
  EXPECT_EQ(d->GetDuree(), 2);
  EXPECT_EQ(TMethodesGenresRessources::GenresRessourcesExEnCardinal(d->GetGenresRessources()), 0x05u);
  EXPECT_FALSE(d->GetRegroupementAutourDP());
  EXPECT_EQ(d->GetEspacementMinimumProfesseur(), 3);
  EXPECT_EQ(d->GetEspacementMinimumClasse(), 4);
  EXPECT_EQ(d->GetPlaceDemiJournee(), 9);
  EXPECT_TRUE(d->GetPauseActive(3));
  EXPECT_EQ(d->GetPausePlace(4), 19);
  EXPECT_EQ(Ecrire(*b.DemiPension), o.o);
}

TEST(ParametresGrille, HalfBoardPlacesOutsideTheDayAreReplaced) {
  // 20 places a day, 2 an hour: default start 8, default end 12.
  struct Cas {
    const char* nom;
    // The stored places. Valid ones run from 0 to 19, so an end of 20 is already outside the day,
    // and an end equal to the start (9 and 9) is refused as well.
    int32_t debut, fin, demiJournee;
    uint8_t pause;
    // What the reading must leave. An invalid start takes the half-day place (25 becomes 10), an
    // invalid half-day place takes the start (30 becomes 6), and when both are invalid both take
    // the default 8. A refused end becomes 12.
    int32_t debutLu, finLue, demiJourneeLue;
    bool pausesGardees;
  } cas[] = {
      {"start past the day", 25, 14, 10, 3, 10, 14, 10, true},
      {"half-day place past the day", 6, 14, 30, 3, 6, 14, 6, true},
      {"both places invalid", -1, 14, 20, 3, 8, 14, 8, true},
      {"end before the start", 9, 9, 9, 3, 9, 12, 9, true},
      {"end past the day", 6, 20, 6, 3, 6, 12, 6, true},
      {"a break past the day", 6, 14, 6, 40, 6, 14, 6, false},
      {"a break on the last place", 6, 14, 6, 19, 6, 14, 6, true},
  };
  for (const Cas& c : cas) {
    TBaseParametresKC b;
    b.Grille(20, 10);
    TParametresDemiPension* d = b.Racine->ParametresDemiPension();
    TOctets o = Entete("DP");
    // The start and end are written as signed numbers here because one case stores -1.
    o.Booleen(true).Entier(c.debut).Entier(c.fin).Cardinal(2).Cardinal(0).Booleen(true).Cardinal(0).Cardinal(0);
    o.Entier(c.demiJournee);
    // Break 2 carries the place under test; breaks 1, 3 and 4 have valid places, with break 3
    // inactive, so the effect of one bad place on the others can be seen.
    o.Booleen(true).Octet(1).Booleen(true).Octet(c.pause).Booleen(false).Octet(2).Booleen(true).Octet(4);
    Lire(*b.DemiPension, o.o);
    EXPECT_EQ(d->GetDebut(), c.debutLu) << c.nom;
    EXPECT_EQ(d->GetFin(), c.finLue) << c.nom;
    EXPECT_EQ(d->GetPlaceDemiJournee(), c.demiJourneeLue) << c.nom;
    if (c.pausesGardees) {
      EXPECT_TRUE(d->GetPauseActive(1) && d->GetPauseActive(2) && d->GetPauseActive(4)) << c.nom;
      EXPECT_FALSE(d->GetPauseActive(3)) << c.nom;
      EXPECT_EQ(d->GetPausePlace(2), c.pause) << c.nom;
    } else {
      // One place outside the day resets the whole set: with 40 in break 2, the valid breaks 1 and
      // 4 are lost too.
      for (int p = 1; p <= 4; ++p) {
        EXPECT_FALSE(d->GetPauseActive(p)) << c.nom << p;
        EXPECT_EQ(d->GetPausePlace(p), 0) << c.nom << p;
      }
    }
  }
}

TEST(ParametresGrille, SitesAgainstBytesBuiltByHand) {
  TBaseParametresKC b;
  TParametresSite* s = b.Racine->ParametresSite();
  // Given a value before the reading, to show that a setting the block does not hold is left
  // alone.
  s->SetMaxChangementsHebdo(grsProfesseur, 9);
  TOctets o = Entete("SIT");
  // The activation kind, three breaks as a flag and a position, then the highest number of changes
  // for teachers and for students. An inactive break may store -1, which is kept as read.
  o.Entier(2).Booleen(true).Entier(4).Booleen(false).Entier(-1).Booleen(true).Entier(11).Entier(5).Entier(6);
  EXPECT_EQ(Lire(*b.Site, o.o), 0);
  EXPECT_EQ(s->GetGenreActivation(), TypeGenreActivation::SurPauses);
  EXPECT_TRUE(s->GetActivationPause(gpsPause1));
  EXPECT_EQ(s->GetPositionPause(gpsPause2), -1);
  EXPECT_EQ(s->GetPositionPause(gpsPause3), 11);
  EXPECT_EQ(s->GetMaxChangements(grsProfesseur), 5);
  EXPECT_EQ(s->GetMaxChangements(grsEleve), 6);
  EXPECT_EQ(s->GetMaxChangementsHebdo(grsProfesseur), 9);  // not in the block
  EXPECT_EQ(Ecrire(*b.Site), o.o);
}

TEST(ParametresGrille, TeacherStatusesInHundredthsBefore11AndMinutesSince) {
  // A hundredth of an hour is 0.6 minute, rounded to the nearest: 133 gives 79.8, hence 80, and
  // the negative side mirrors it. For the smallest 32-bit number the result fits in 32 bits, but
  // multiplying by 60 before dividing would not.
  EXPECT_EQ(CentiemesHeureEnMinutes(150), 90);
  EXPECT_EQ(CentiemesHeureEnMinutes(133), 80);
  EXPECT_EQ(CentiemesHeureEnMinutes(1850), 1110);
  EXPECT_EQ(CentiemesHeureEnMinutes(-150), -90);
  EXPECT_EQ(CentiemesHeureEnMinutes(-133), -80);
  EXPECT_EQ(CentiemesHeureEnMinutes(std::numeric_limits<int32_t>::min()), -1288490189);

  struct Cas {
    TypeVersion version;
    // The second and fourth values, the number of months and the cycle, are not durations: 12 and
    // 3 stay the same in both rows. The six others are converted before 11, as 50 to 30, and taken
    // as stored from 11.
    std::array<int32_t, 8> attendus;
  } cas[] = {
      {TypeVersion{10, 5, 0, 0}, {-90, 12, 80, 3, 1110, 30, 600, 6}},
      {TypeVersion{11, 0, 0, 0}, {-150, 12, 133, 3, 1850, 50, 1000, 10}},
  };
  for (const Cas& c : cas) {
    TBaseParametresKC b(c.version);
    TParametresStatutProfesseur* s = b.Racine->ParametresStatutProfesseur();
    TOctets o = Entete("STPR");
    o.Entier(-150).Entier(12).Entier(133).Entier(3).Entier(1850).Entier(50).Entier(1000).Entier(10);
    EXPECT_EQ(Lire(*b.Statut, o.o), 0);
    // Gathered in the order of the block, so that each position lines up with the value written
    // above.
    const std::array<int32_t, 8> lus = {s->GetAncienApportParDefautProfesseur(), s->GetNbMoisParDefaut(),
                                        s->GetT3MinParDefaut(), s->GetCycleT1(), s->GetSeuilHSS(), s->GetMaxHSS(),
                                        s->GetSeuilHSA(), s->GetMaxHSA()};
    EXPECT_EQ(lus, c.attendus) << c.version.EnChaine();
  }
}

TEST(ParametresGrille, DefaultUnavailabilitiesAgainstBytesAndSortedAfterReading) {
  TBaseParametresKC b;
  TParametresIndispoParDefaut* i = b.Racine->ParametresIndispoParDefaut();
  TOctets o = Entete("INDISPO");
  // Four lists, each preceded by its count: 5, 3, 3 for the teachers, none for their wishes, 7 for
  // the classes, then 9 and -2 for the classes' wishes.
  o.Entier(3).Entier(5).Entier(3).Entier(3).Entier(0).Entier(1).Entier(7).Entier(2).Entier(9).Entier(-2);
  EXPECT_EQ(Lire(*b.Indispo, o.o), 0);
  EXPECT_EQ(i->GetIndispoParDefautProfesseur().Valeurs(), (std::vector<int32_t>{5, 3, 3}));
  // The comparison has to come before TraiterApresLecture, because that step changes the lists and
  // the bytes would no longer match.
  EXPECT_EQ(Ecrire(*b.Indispo), o.o);
  // This step sorts each list and removes repeats: 5, 3, 3 becomes 3, 5. A negative value is kept,
  // so 9, -2 becomes -2, 9.
  b.Indispo->TraiterApresLecture();
  EXPECT_EQ(i->GetIndispoParDefautProfesseur().Valeurs(), (std::vector<int32_t>{3, 5}));
  EXPECT_TRUE(i->GetVoeuParDefautProfesseur().EstVide());
  EXPECT_EQ(i->GetIndispoParDefautClasse().Valeurs(), (std::vector<int32_t>{7}));
  EXPECT_EQ(i->GetVoeuParDefautClasse().Valeurs(), (std::vector<int32_t>{-2, 9}));
}

TEST(ParametresGrille, ACountBeyondTheBytesLeftIsRefusedBeforeReading) {
  TBaseParametresKC b;
  TParametresIndispoParDefaut* i = b.Racine->ParametresIndispoParDefaut();
  i->SetIndispoParDefautProfesseur(TTableauIntegerPartage({4}));
  // Two numbers, 8 bytes, follow the count. A count of 3 needs 12 bytes, 0x7FFFFFFF would overflow
  // 32 bits once multiplied by 4, and -1 is no count at all. In each case the list already held
  // stays {4}.
  for (int32_t nombre : {0x7FFFFFFF, 3, -1}) {
    TOctets o = Entete("INDISPO");
    o.Entier(nombre).Entier(1).Entier(2);
    EXPECT_THROW(Lire(*b.Indispo, o.o), EReadError) << nombre;
    EXPECT_EQ(i->GetIndispoParDefautProfesseur().Valeurs(), (std::vector<int32_t>{4})) << nombre;
  }
}

// --- labels

TEST(ParametresGrille, PlaceLabelsOfEachLayout) {
  struct Cas {
    TypeVersion version;
    TOctets enregistrement;  // the start label of place 0 as stored
    std::string libelle;
    // In the order timetable on screen, timetable in print, planning on screen, planning in print.
    std::array<bool, 4> visibles;
  };
  // The layouts differ in two ways: two flags before 10 and four since, a short string before 12
  // and a long one since. Blanks at both ends are dropped, control characters included, so "\t
  // \x01" counts as empty and reads as "00h00".
  Cas cas[] = {
      // Before 10: the timetable flags copied onto the planning flags; empty is "00h00".
      {TypeVersion{9, 5, 0, 0}, TOctets().ChaineCourte6("").Booleen(true).Booleen(false), "00h00",
       {true, false, true, false}},
      {TypeVersion{9, 5, 0, 0}, TOctets().ChaineCourte6("8h30").Booleen(false).Booleen(true), "8h30",
       {false, true, false, true}},
      {TypeVersion{10, 0, 0, 0},
       TOctets().ChaineCourte6(" 9h00 ").Booleen(true).Booleen(false).Booleen(false).Booleen(true), "9h00",
       {true, false, false, true}},
      {TypeVersion{11, 9, 0, 0},
       TOctets().ChaineCourte6("\t \x01").Booleen(false).Booleen(false).Booleen(true).Booleen(false), "00h00",
       {false, false, true, false}},
      {TypeVersion{12, 0, 0, 0},
       TOctets().Chaine("  10h15 du matin ").Booleen(true).Booleen(true).Booleen(false).Booleen(true),
       "10h15 du matin", {true, true, false, true}},
      {TypeVersion{12, 0, 0, 0}, TOctets().Chaine("").Booleen(false).Booleen(true).Booleen(true).Booleen(false),
       "00h00", {false, true, true, false}},
  };
  for (Cas& c : cas) {
    TBaseParametresKC b(c.version);
    b.Grille(2, 1);
    TParametresLibelleHeure* l = b.Racine->ParametresLibelleHeure();
    TOctets o = Entete("LIBH");
    o.o.insert(o.o.end(), c.enregistrement.o.begin(), c.enregistrement.o.end());
    // Two places with a start and an end each make four records: the first one above and three
    // copies.
    for (int k = 0; k < 3; ++k) o.o.insert(o.o.end(), c.enregistrement.o.begin(), c.enregistrement.o.end());
    EXPECT_EQ(Lire(*b.LibelleHeure, o.o), 0) << c.version.EnChaine();
    for (TypePositionPlage pos : {H_Debut, H_Fin}) {
      // Place 1 is the second of the two, so a record of the wrong length would shift what is read
      // here.
      EXPECT_EQ(l->GetHoraire(pos, 1), c.libelle) << c.version.EnChaine();
      const std::array<bool, 4> v = {l->GetVisibleEcranVespra(pos, 1), l->GetVisibleImpressionVespra(pos, 1),
                                     l->GetVisibleEcranPlanning(pos, 1), l->GetVisibleImpressionPlanning(pos, 1)};
      EXPECT_EQ(v, c.visibles) << c.version.EnChaine();
    }
  }
}

TEST(ParametresGrille, AStoredShortStringLongerThanSixCharactersAbortsTheRead) {
  // One version on each side of 10, so that both short-string layouts meet the bad length.
  for (TypeVersion v : {TypeVersion{9, 0, 0, 0}, TypeVersion{11, 0, 0, 0}}) {
    TBaseParametresKC b(v);
    b.Grille(1, 1);
    TOctets o = Entete("LIBH");
    for (int k = 0; k < 2; ++k) {
      // The length says 7 although six characters are given: the length itself must be refused, as
      // the text type holds six.
      o.ChaineCourte6("abcdef", 7).Booleen(true).Booleen(true);
      if (!(v < TypeVersion{10})) o.Booleen(true).Booleen(true);
    }
    try {
      Lire(*b.LibelleHeure, o.o);
      ADD_FAILURE() << v.EnChaine();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Une chaîne courte de taille 7 ne peut être traitée en tant que TypeChaineCourte6");
    }
  }
}

TEST(ParametresGrille, LabelsPastTheArraysKeepTheBlockLength) {
  // 150 places: places 145 to 149 are written empty and dropped when read.
  TBaseParametresKC b;
  b.Grille(150, 5);
  TParametresLibelleHeure* l = b.Racine->ParametresLibelleHeure();
  // Place 144 is the last one the arrays hold, the nearest neighbour of the places that are
  // dropped.
  l->SetHoraire(H_Debut, 144, "fin");
  const Octs octets = Ecrire(*b.LibelleHeure);
  // The tag is a length on 4 bytes and the four letters "LIBH".
  const size_t tailleTag = 4 + 4;
  size_t enregistrements = 0;
  for (size_t p = tailleTag; p < octets.size();) {
    // Walks through the records by hand: a text length on 4 bytes, lowest byte first, the text,
    // then four flags of one byte each.
    const uint32_t n = octets[p] | (octets[p + 1] << 8) | (octets[p + 2] << 16) | (octets[p + 3] << 24);
    p += 4 + n + 4;
    ++enregistrements;
  }
  // 150 places with a start and an end each. Records are written for the places past the arrays
  // too, since the block stores no count and its length follows from the grid.
  EXPECT_EQ(enregistrements, 300u);
  // Replaced before the reading, so that "fin" can only come back from the bytes.
  l->SetHoraire(H_Debut, 144, "x");
  EXPECT_EQ(Lire(*b.LibelleHeure, octets), 0);
  EXPECT_EQ(l->GetHoraire(H_Debut, 144), "fin");

  // 30 hours: sequences 24 to 29 likewise.
  b.Grille(60, 30);
  const Octs sequences = Ecrire(*b.LibelleSequence);
  EXPECT_EQ(Lire(*b.LibelleSequence, sequences), 0);
  // The labels past the arrays were read and dropped; writing again must produce the same empty
  // records in their place.
  EXPECT_EQ(Ecrire(*b.LibelleSequence), sequences);
}

TEST(ParametresGrille, SequenceLabelsOfEachLayout) {
  for (TypeVersion v : {TypeVersion{11, 0, 0, 0}, TypeVersion{12, 0, 0, 0}}) {
    TBaseParametresKC b(v);
    // Four places in two hours: the block holds one label per hour, hence the two records below.
    b.Grille(4, 2);
    TParametresLibelleSequence* l = b.Racine->ParametresLibelleSequence();
    TOctets o = Entete("LIBS");
    for (const char* s : {"M1", "M2"}) {
      if (v < TypeVersion{12}) o.ChaineCourte6(s);
      else o.Chaine(s);
      o.Booleen(false).Booleen(true).Booleen(false).Booleen(true);
    }
    EXPECT_EQ(Lire(*b.LibelleSequence, o.o), 0) << v.EnChaine();
    // Sequences count from 0, so 1 is the second label.
    EXPECT_EQ(l->GetHoraire(1), "M2") << v.EnChaine();
    EXPECT_FALSE(l->GetVisibleEcranVespra(1));
    EXPECT_TRUE(l->GetVisibleImpressionVespra(1));
    EXPECT_FALSE(l->GetVisibleEcranPlanning(0));
    EXPECT_TRUE(l->GetVisibleImpressionPlanning(0));
  }
}

// --- every block written and read back

TEST(ParametresGrille, EveryBlockIsReadBackAsWritten) {
  TBaseParametresKC a;
  TBaseXiKC* r = a.Racine.get();
  r->InitialiserParametres();
  // The grid changes after the general initialisation, so the labels and the half-board are
  // initialised again below: the half-board's default places, at least, depend on the number of
  // places in the day.
  a.Grille(24, 12);
  r->ParametresLibelleHeure()->InitialiserValeurs();
  r->ParametresLibelleSequence()->InitialiserValeurs();
  r->ParametresDemiPension()->InitialiserValeurs();
  r->ParametresLibelleHeure()->SetVisibleImpressionPlanning(H_Fin, 3, true);
  r->ParametresLibelleSequence()->SetHoraire(2, "Troisième");
  r->ParametresDemiPension()->SetDuree(3);
  r->ParametresIndispoParDefaut()->SetVoeuParDefautClasse(TTableauIntegerPartage({1, 2, 40}));
  r->ParametresSite()->SetPositionPause(gpsPause2, 7);
  r->ParametresStatutProfesseur()->SetMaxHSA(123);
  r->ParametresConfiguration()->SetNomFichierHTML("C:\\pages\\index.htm");
  r->ParametresConfiguration()->SetDeviseCoutHoraire(DCH_FrancSuisse);
  r->ParametresConfiguration()->SetIndicatifSMSDefaut("39");  // as reading leaves it
  r->ParametresNotation()->SetHintRattrapage("rattrapage <B>");
  r->ParametresModificationTraduction()->SetAvecRemplacement(false);
  r->ParametresProprietes()->SetCarteIdentite("<CARTEIDENTITE/>");
  r->ParametresProprietes()->SetOptionsProduit(0x21);
  r->ParametresProprietes()->SetVerificationBaseNecessaire(false);
  r->ParametresArchivage()->SetRepertoireArchivage("D:\\archives");
  r->ParametresSauvegarde()->SetFrequenceSauvegarde(6);
  r->ParametresSauvegardeMonoposte()->SetCompteurDerniereSauvegarde(4);
  r->ParametresExportICAL()->SetIntervalle(AucunImp, 77);
  r->ParametresExportCarnelis()->SetGestionGroupe(GGEP_Suppression);
  r->ParametresExportSQL()->SetEncodage(TEF_ANSI);
  r->ParametresExportTexte()->SetExtension(teaStage, ".csv");
  r->ParametresImportSQL()->SetActif(tiaStage, true);
  r->ParametresImportTexte()->SetFrequence(tiaMatiere, FE_IntervalleRegulier);

  TBaseParametresKC c;
  // The reading base needs the same grid before any block is read, because the number of label
  // records is taken from the grid and not from the block.
  c.Grille(24, 12);
  // Blocks are paired by their position in the two bases. A block added to the product changes
  // this count and should get a value of its own above.
  ASSERT_EQ(a.Blocs().size(), 20u);
  for (size_t k = 0; k < a.Blocs().size(); ++k) {
    TNetParametresBase& ecrit = *a.Blocs()[k];
    TNetParametresBase& lu = *c.Blocs()[k];
    const Octs octets = Ecrire(ecrit);
    ASSERT_GE(octets.size(), 4 + ecrit.Nom().size()) << ecrit.Nom();
    // The first bytes must be the block's own name, written as a length and its characters.
    EXPECT_EQ(Octs(octets.begin(), octets.begin() + 4 + static_cast<long>(ecrit.Nom().size())),
              TOctets().Chaine(ecrit.Nom()).o)
        << ecrit.Nom();
    EXPECT_EQ(Lire(lu, octets), 0) << ecrit.Nom();
    EXPECT_EQ(Ecrire(lu), octets) << ecrit.Nom();
  }
  TBaseXiKC* s = c.Racine.get();
  // Comparing bytes would not notice a field that both the writer and the reader leave out, so a
  // few values are also checked through the getters.
  EXPECT_EQ(s->ParametresLibelleSequence()->GetHoraire(2), "Troisième");
  EXPECT_EQ(s->ParametresStatutProfesseur()->GetMaxHSA(), 123);
  EXPECT_EQ(s->ParametresProprietes()->GetOptionsProduit(), 0x21u);
  EXPECT_FALSE(s->ParametresProprietes()->GetVerificationBaseNecessaire());
  EXPECT_EQ(s->ParametresImportTexte()->GetFrequence(tiaMatiere), FE_IntervalleRegulier);
}

}  // namespace essai_netbase_parametres_grille
