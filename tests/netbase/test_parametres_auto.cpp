// The blocks of automatic exports, imports, backups and archive: their
// current layout field by field, and the layouts of files before 11.
#include <gtest/gtest.h>

#include "core/base/Exception.h"
#include "netbase/ExceptionsNet.h"
#include "tests/netbase/ParametresKCEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_netbase_parametres_auto {

using namespace kc;
using namespace essai_parametres;

// The server's old value is a number of backups a day, turned into hours: 4 a day gives 6. The
// single-user one is a rank from 1 to 5 in the list 12, 6, 4, 2, 1. A value outside the recognised
// ones gives 24, so 24 means 1 hour for the server and 24 for the other.
TEST(ParametresAuto, OldBackupFrequencies) {
  const std::pair<int32_t, int32_t> serveur[] = {{2, 12}, {4, 6}, {6, 4}, {12, 2}, {24, 1}, {3, 24}, {0, 24}, {-2, 24}};
  for (auto [ancienne, heures] : serveur) EXPECT_EQ(HeuresEntreSauvegardes(ancienne), heures) << ancienne;
  const std::pair<int32_t, int32_t> mono[] = {{1, 12}, {2, 6}, {3, 4}, {4, 2}, {5, 1}, {0, 24}, {6, 24}, {24, 24}};
  for (auto [ancienne, heures] : mono) EXPECT_EQ(HeuresEntreSauvegardesMonoposte(ancienne), heures) << ancienne;
}

TEST(ParametresAuto, CurrentLayoutIsFieldByFieldOverTheKinds) {
  TBaseParametresKC b;
  TParametresImportSQL* p = b.Racine->ParametresImportSQL();
  p->InitialiserValeurs();
  // Values depend on the kind, so one stored under the wrong kind or in the wrong order changes
  // the bytes. Kind 5, for example, gets "F5", active, frequency 1, hour 0.05 and interval 5.
  for (int k = 0; k < 17; ++k) {
    const auto g = static_cast<TypeImportAsciiAutomatique>(k);
    p->SetNomFormat(g, "F" + std::to_string(k));
    p->SetActif(g, k % 2 == 1);
    p->SetFrequence(g, static_cast<TypeFrequenceImportExport>(k % 4));
    p->SetHeure(g, TDateTime(k / 100.0));
    p->SetIntervalle(g, k);
  }
  TOctets o;
  // The tag comes first, then one field for the 17 kinds before the next field begins. Writing
  // kind by kind would hold the same values and still be unreadable for this layout.
  o.Chaine("PRMIMPSQL");
  for (int k = 0; k < 17; ++k) o.Chaine("F" + std::to_string(k));
  for (int k = 0; k < 17; ++k) o.Booleen(k % 2 == 1);
  for (int k = 0; k < 17; ++k) o.Entier(k % 4);
  for (int k = 0; k < 17; ++k) o.Reel(k / 100.0);
  for (int k = 0; k < 17; ++k) o.Entier(k);
  EXPECT_EQ(Ecrire(*b.ImportSQL), o.o);

  TOctets s;
  // Read and written again, the block must give the same bytes. It includes the counter of the
  // last backup, which the old layouts do not carry.
  s.Chaine("PRMSAUV").Booleen(true).Entier(6).Chaine("D:\\sauv").Entier(3).Reel(46000.25);
  EXPECT_EQ(Lire(*b.Sauvegarde, s.o), 0);
  EXPECT_EQ(Ecrire(*b.Sauvegarde), s.o);
  EXPECT_EQ(b.Racine->ParametresSauvegarde()->GetCompteurDerniereSauvegarde(), 3);
}

TEST(ParametresAuto, OldBackupsAndArchive) {
  TBaseParametresKC b(TypeVersion{10, 0, 0, 0});
  TBaseXiKC* r = b.Racine.get();
  // Neither the counter nor the archive options are in the old blocks. They are set beforehand to
  // show that reading such a block leaves them as they were.
  r->ParametresSauvegarde()->SetCompteurDerniereSauvegarde(8);
  r->ParametresArchivage()->SetOptionsArchivage(TypeOptionsArchivage{oaQuotidien});

  TOctets sauv;
  // A frequency of 3 is not among the known numbers of backups a day and falls back to 24 hours.
  // The folder has blanks and a tab around it, which this reader removes.
  sauv.Booleen(true).Entier(3).Chaine("  D:\\sauv\t").Reel(46000.5);
  EXPECT_EQ(LireAvec(sauv.o, [&](IFormatter* f) { b.Sauvegarde->LireAvant11_0_0(f); }), 0);
  EXPECT_TRUE(r->ParametresSauvegarde()->GetSauvegardeActive());
  EXPECT_EQ(r->ParametresSauvegarde()->GetFrequenceSauvegarde(), 24);  // 3 a day is not recognised
  EXPECT_EQ(r->ParametresSauvegarde()->GetRepertoireSauvegarde(), "D:\\sauv");
  EXPECT_EQ(r->ParametresSauvegarde()->GetDateDerniereSauvegarde().Valeur(), 46000.5);
  EXPECT_EQ(r->ParametresSauvegarde()->GetCompteurDerniereSauvegarde(), 8);

  TOctets mono;
  // The single-user block has the folder before the frequency, the reverse of the server's. Its 2
  // is a rank, hence 6 hours; read as times a day it would have given 12.
  mono.Booleen(true).Chaine(" E:\\mono ").Entier(2).Reel(46001.0);
  EXPECT_EQ(LireAvec(mono.o, [&](IFormatter* f) { b.SauvegardeMonoposte->LireAvant11_0_0(f); }), 0);
  EXPECT_EQ(r->ParametresSauvegardeMonoposte()->GetFrequenceSauvegarde(), 6);
  EXPECT_EQ(r->ParametresSauvegardeMonoposte()->GetRepertoireSauvegarde(), " E:\\mono ");  // not trimmed

  TOctets arch;
  // The layout ends with one boolean where the parameters now have three content flags; after the
  // reading photos, attached documents and letters are all on.
  arch.Booleen(true).Reel(0.5).Entier(7).Chaine(" F:\\arch ").Reel(46002.0).Booleen(true);
  EXPECT_EQ(LireAvec(arch.o, [&](IFormatter* f) { b.Archivage->LireAvant11_0_0(f); }), 0);
  TParametresArchivage* a = r->ParametresArchivage();
  EXPECT_TRUE(a->GetArchivageActif());
  EXPECT_EQ(a->GetHeureArchivage().Valeur(), 0.5);
  EXPECT_EQ(a->GetNombreArchivesMax(), 7);
  EXPECT_EQ(a->GetRepertoireArchivage(), "F:\\arch");
  EXPECT_EQ(a->GetDateProchainArchivage().Valeur(), 46002.0);
  EXPECT_TRUE(a->GetAvecPhoto() && a->GetAvecDocJoint() && a->GetAvecLettreType());
  EXPECT_EQ(a->GetOptionsArchivage(), TypeOptionsArchivage{oaQuotidien});
}

TEST(ParametresAuto, OldSingleExports) {
  // Version 10 added the encoding at the end of the SQL block. The reader must go by the base's
  // version, since asking a version 9 block for that byte would run past its end.
  for (int version : {9, 10}) {
    TBaseParametresKC b(TypeVersion{static_cast<uint8_t>(version), 0, 0, 0});
    TBaseXiKC* r = b.Racine.get();
    // Set to a value that neither version should leave: version 10 replaces it with the one read,
    // version 9 with UTF-8. A missing field is thus given a default and not left alone.
    r->ParametresExportSQL()->SetEncodage(TEF_Unicode);
    TOctets sql;
    sql.Chaine("C:\\sql").Booleen(true).Octet(FE_HeureFixe).Reel(0.25).Entier(5).Octet(1).Chaine("base.sql");
    if (version >= 10) sql.Octet(TEF_ANSI);
    EXPECT_EQ(LireAvec(sql.o, [&](IFormatter* f) { b.ExportSQL->LireAvant11_0_0(f); }), 0) << version;
    TParametresExportSQL* s = r->ParametresExportSQL();
    EXPECT_EQ(s->GetRepertoire(), "C:\\sql");
    EXPECT_EQ(s->GetFrequence(), FE_HeureFixe);
    EXPECT_EQ(s->GetHeure().Valeur(), 0.25);
    EXPECT_EQ(s->GetIntervalle(), 5);
    EXPECT_EQ(static_cast<int>(s->GetFormat()), 1);
    EXPECT_EQ(s->GetNomFichier(), "base.sql");
    EXPECT_EQ(s->GetEncodage(), version >= 10 ? TEF_ANSI : TEF_Utf8) << version;

    TOctets car;
    // The frequency and the group handling are single bytes in these old blocks, whereas the
    // current layout above writes its frequencies as integers.
    car.Chaine("C:\\notes").Booleen(true).Octet(FE_IntervalleRegulier).Reel(0.75).Entier(3).Octet(GGEP_Suppression);
    EXPECT_EQ(LireAvec(car.o, [&](IFormatter* f) { b.ExportCarnelis->LireAvant11_0_0(f); }), 0);
    EXPECT_EQ(r->ParametresExportCarnelis()->GetFrequence(), FE_IntervalleRegulier);
    EXPECT_EQ(r->ParametresExportCarnelis()->GetGestionGroupe(), GGEP_Suppression);
  }
}

TEST(ParametresAuto, OldPerKindExportsAndImportsReadTheirKindsOnly) {
  struct Cas {
    int version;
    uint32_t masqueICAL;
    int derniereExport, derniereImport;
  } cas[] = {{9, 0x01DF, 11, 12}, {10, 0x0FDF, 15, 16}};
  for (const Cas& c : cas) {
    TBaseParametresKC b(TypeVersion{static_cast<uint8_t>(c.version), 0, 0, 0});
    TBaseXiKC* r = b.Racine.get();
    // Each kind starts with a marker. One that the old block does not hold must still have it
    // afterwards, which shows that the reader neither shifted nor cleared it.
    for (int k = 0; k < 19; ++k) r->ParametresExportICAL()->SetNomFichier(static_cast<TypeGenreRessourceImp>(k), "avant");
    for (int k = 0; k < 16; ++k) r->ParametresExportTexte()->SetNomFichier(static_cast<TypeExportAsciiAutomatique>(k), "avant");
    for (int k = 0; k < 17; ++k) r->ParametresImportTexte()->SetRepertoire(static_cast<TypeImportAsciiAutomatique>(k), "avant");

    TOctets ical;
    for (int k = 0; k < 19; ++k) {
      // An absent kind takes no byte at all in the block. A reader that expected an empty record
      // for kind 5 would read kind 6 in its place and shift all that follows.
      if (!(c.masqueICAL & (1u << k))) continue;
      ical.Chaine("R").Chaine("N" + std::to_string(k)).Chaine(".ics").Booleen(true).Octet(FE_Enregistrement);
      ical.Reel(0.5).Entier(k).Booleen(true).Booleen(false);
    }
    EXPECT_EQ(LireAvec(ical.o, [&](IFormatter* f) { b.ExportICAL->LireAvant11_0_0(f); }), 0) << c.version;
    for (int k = 0; k < 19; ++k) {
      const auto g = static_cast<TypeGenreRessourceImp>(k);
      const bool lu = (c.masqueICAL & (1u << k)) != 0;
      EXPECT_EQ(r->ParametresExportICAL()->GetNomFichier(g), lu ? "N" + std::to_string(k) : "avant") << c.version << " " << k;
      if (lu) EXPECT_EQ(r->ParametresExportICAL()->GetIntervalle(g), k);
    }
    EXPECT_EQ(r->ParametresExportICAL()->GetNomFichier(PartieImp), "avant");
    // Kind 9 is in the version 10 mask only, so the same field is read in one case and untouched
    // in the other.
    EXPECT_EQ(r->ParametresExportICAL()->GetNomFichier(PersonnelImp), c.version >= 10 ? "N9" : "avant");

    TOctets txt;
    for (int k = 0; k <= c.derniereExport; ++k)
      txt.Chaine("F").Chaine("R").Chaine("T" + std::to_string(k)).Chaine(".txt").Booleen(false).Octet(FE_Fermeture).Reel(0).Entier(1);
    EXPECT_EQ(LireAvec(txt.o, [&](IFormatter* f) { b.ExportTexte->LireAvant11_0_0(f); }), 0);
    for (int k = 0; k < 16; ++k)
      EXPECT_EQ(r->ParametresExportTexte()->GetNomFichier(static_cast<TypeExportAsciiAutomatique>(k)),
                k <= c.derniereExport ? "T" + std::to_string(k) : "avant")
          << c.version << " " << k;

    TOctets imp;
    // An import record has no file name or extension, only the format and the folder before the
    // common fields, so it cannot share the reading order of the exports.
    for (int k = 0; k <= c.derniereImport; ++k)
      imp.Chaine("F").Chaine("I" + std::to_string(k)).Booleen(true).Octet(FE_HeureFixe).Reel(0.1).Entier(2);
    EXPECT_EQ(LireAvec(imp.o, [&](IFormatter* f) { b.ImportTexte->LireAvant11_0_0(f); }), 0);
    for (int k = 0; k < 17; ++k)
      EXPECT_EQ(r->ParametresImportTexte()->GetRepertoire(static_cast<TypeImportAsciiAutomatique>(k)),
                k <= c.derniereImport ? "I" + std::to_string(k) : "avant")
          << c.version << " " << k;
  }
}

// Three whole records are given where version 10 expects sixteen, so the reading fails at the
// fourth. The first must not have been applied: values have to be collected before any is
// assigned.
TEST(ParametresAuto, ATruncatedOldLayoutChangesNothing) {
  TBaseParametresKC b(TypeVersion{10, 0, 0, 0});
  TOctets txt;
  for (int k = 0; k < 3; ++k)
    txt.Chaine("F").Chaine("R").Chaine("T").Chaine(".txt").Booleen(false).Octet(FE_Fermeture).Reel(0).Entier(1);
  b.Racine->ParametresExportTexte()->SetNomFichier(static_cast<TypeExportAsciiAutomatique>(0), "avant");
  EXPECT_THROW(LireAvec(txt.o, [&](IFormatter* f) { b.ExportTexte->LireAvant11_0_0(f); }), EReadError);
  EXPECT_EQ(b.Racine->ParametresExportTexte()->GetNomFichier(static_cast<TypeExportAsciiAutomatique>(0)), "avant");
}

TEST(ParametresAuto, SeventeenKindCalendarExportChecksItsTag) {
  const auto bloc = ExportCalendrierDixSeptGenres;
  TBaseParametresKC b(TypeVersion{11, 0, 0, 0});
  TParametresExportICAL* p = b.Racine->ParametresExportICAL();
  // Kinds 17 and 18 came after this layout. The marker on one of them shows that the reader stops
  // after the seventeenth kind, numbered 16.
  p->SetRepertoire(PartitionImp, "avant");
  EXPECT_EQ(LireAvec(bloc("PRMEXPICAL").o, [&](IFormatter* f) { b.ExportICAL->LireAvant12_0_0(f); }), 0);
  EXPECT_EQ(p->GetRepertoire(MatiereImp), "R16");
  EXPECT_TRUE(p->GetActif(MatiereImp));
  EXPECT_EQ(p->GetIntervalle(AutreImp), 15);
  EXPECT_EQ(p->GetRepertoire(PartitionImp), "avant");  // kinds 17 and 18 are not stored
  // The first reading replaced this value, so the marker is put back before the attempt with the
  // wrong tag.
  p->SetRepertoire(ProfesseurImp, "avant");
  try {
    // Same content under the tag of another block. The tag is what reveals a reader out of step
    // with the file, so it must be checked before a parameter is changed.
    LireAvec(bloc("PRMEXPTXT").o, [&](IFormatter* f) { b.ExportICAL->LireAvant12_0_0(f); });
    ADD_FAILURE();
  } catch (const EExceptionLectureFichier& e) {
    EXPECT_STREQ(e.what(), "Nom de paramètres de base incorrect (décalage ?)");
  }
  EXPECT_EQ(p->GetRepertoire(ProfesseurImp), "avant");
}

}  // namespace essai_netbase_parametres_auto
