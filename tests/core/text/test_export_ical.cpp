/*
 * Checks the iCalendar export: a writer receives a header and events, TerminerCalendrier hands
 * over the text, and helpers split it back into lines for comparison. A test that depends on local
 * time sets TZ before it builds its writer, because the writer keeps the zone found when it was
 * made. The current time comes from an overridden method, which makes the stamps predictable.
 * Other tests call the static time conversions directly, with gaps, overlaps and malformed texts.
 * Some calendars can also be saved to a folder for reading by an outside parser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/Exception.h"
#include "core/text/ExportIcal.h"
#include "core/text/Hexa.h"
#include "platform/FuseauHoraire.h"
#include "tests/commun/Essais.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_core_text_export_ical {

using namespace kc;

namespace essais_export_ical {

// A writer whose "now" is fixed.
class TEcrivain : public TExportIcal {
 public:
  // The flag says whether the start and end texts of events are converted to UTC or written as
  // local times.
  TEcrivain(bool conversion, TDateTime maintenant) : TExportIcal(conversion, false, ""), FMaintenant(maintenant) {}

 protected:
  // A local time, converted like the others: noon on 1 July in Paris gives a DTSTAMP of 10:00 UTC.
  TDateTime Maintenant() const override { return FMaintenant; }

 private:
  TDateTime FMaintenant;
};

// Splits on CR LF without keeping it. A rest with no CR LF is reported and left out, so a missing
// end of line fails the calling test even if the lines compare equal.
std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> r;
  size_t debut = 0;
  while (debut < texte.size()) {
    const size_t fin = texte.find("\r\n", debut);
    EXPECT_NE(fin, std::string::npos) << "a line without CR LF at the end";
    if (fin == std::string::npos) break;
    r.push_back(texte.substr(debut, fin - debut));
    debut = fin + 2;
  }
  return r;
}

// The content lines: physical lines unfolded.
std::vector<std::string> LignesDepliees(const std::string& texte) {
  std::vector<std::string> r;
  for (auto& l : Lignes(texte)) {
    // A leading space marks a continuation: that one space is dropped and the rest joins the line
    // before. The test on r keeps back() from being called on an empty vector.
    if (!l.empty() && l[0] == ' ' && !r.empty())
      r.back() += l.substr(1);
    else
      r.push_back(l);
  }
  return r;
}

// When KC_DOSSIER_CALENDRIERS names a folder (tests/core/text/python/
// calendriers_ical.py), the calendar goes there with the values a parser must
// read back from it: one "PROPERTY hex" line per text value, in order.
void Deposer(const std::string& nom, const std::string& calendrier, const std::vector<std::string>& attendus) {
  // Without the variable nothing is written, so ordinary runs leave no files behind.
  const char* dossier = std::getenv("KC_DOSSIER_CALENDRIERS");
  if (!dossier) return;
  // Binary mode keeps the CR LF and the octets exactly as produced on platforms that translate
  // line ends.
  std::ofstream(std::string(dossier) + "/" + nom + ".ics", std::ios::binary) << calendrier;
  std::ofstream a(std::string(dossier) + "/" + nom + ".attendu", std::ios::binary);
  for (const auto& v : attendus) {
    // Only the first space separates, since values may hold spaces: in "SUMMARY Vacances" it is at
    // 7 and the value starts at 8. Each entry therefore needs that space. Hexadecimal keeps a
    // value with line breaks on one line.
    const size_t p = v.find(' ');
    a << v.substr(0, p) << ' '
      << OctetsEnHexa(reinterpret_cast<const uint8_t*>(v.data() + p + 1), v.size() - p - 1) << '\n';
  }
}

// A timed event whose start and end are given as texts. Its description already holds a backslash
// and an "n", which must come out as one escaped line break and not be escaped a second time.
TypeEvenementICal Evenement() {
  TypeEvenementICal e;
  e.Categorie = "KALEIDOCHRONE";
  e.Identifiant = "Cours-12-3-Dupont";
  e.StrDateDebut = "20240701T100000";  // as the export writes it
  e.StrDateFin = "20240701T113000";
  e.Sommaire = "Mathématiques";
  e.Emplacement = "Salle 101";
  e.Description = "Matière : Mathématiques\\n";
  return e;
}

}  // namespace essais_export_ical

using namespace essais_export_ical;

TEST(ExportIcal, HeaderEventAndEndInOrder) {
  essai::TGardeEnv tz("TZ", "Europe/Paris");
  TEcrivain ecrivain(true, EncodeDateTime(2024, 7, 1, 12, 0, 0, 0));
  // The dates stand for local midnight, two hours ahead of UTC in summer: 2 September becomes
  // 22:00 on 1 September.
  ecrivain.EcrireEnTete("KALEIDOCHRONE", "KAL - Dupont", "Emploi du temps", EncodeDate(2024, 9, 2),
                        EncodeDate(2025, 6, 27));
  TypeEvenementICal e = Evenement();
  // In January Paris is one hour ahead, not two: the offset comes from the date converted and not
  // from the current one.
  e.DateModification = EncodeDateTime(2024, 1, 15, 9, 30, 0, 0);
  ecrivain.EcrireEvenement(e);
  std::string texte;
  ecrivain.TerminerCalendrier(texte);
  const std::vector<std::string> attendu = {
      "BEGIN:VCALENDAR",
      "VERSION:2.0",
      "PRODID:KALEIDOCHRONE",
      "METHOD:PUBLISH",
      "X-CALSTART:20240901T220000Z",  // local midnight in summer time
      "X-CALEND:20250626T220000Z",
      "X-WR-CALNAME;LANGUAGE=fr:KAL - Dupont",
      "X-WR-CALDESC;LANGUAGE=fr:Emploi du temps",
      "BEGIN:VEVENT",
      "CATEGORIES:KALEIDOCHRONE",
      "DTSTAMP:20240701T100000Z",
      "LAST-MODIFIED:20240115T083000Z",  // winter time
      "UID:Cours-12-3-Dupont-Norvel",
      "DTSTART:20240701T080000Z",
      "DTEND:20240701T093000Z",
      "SUMMARY;LANGUAGE=fr:Mathématiques",
      "LOCATION;LANGUAGE=fr:Salle 101",
      "DESCRIPTION;LANGUAGE=fr:Matière : Mathématiques\\n",
      "END:VEVENT",
      "END:VCALENDAR",
  };
  EXPECT_EQ(Lignes(texte), attendu);
  EXPECT_EQ(texte.substr(texte.size() - 2), "\r\n");
  // The lines are handed over once: the next calendar starts empty.
  ecrivain.TerminerCalendrier(texte);
  EXPECT_EQ(texte, "END:VCALENDAR\r\n");
  // The calendar is built again with a second writer because texte now holds only the closing
  // line. The expected description has a real line break where the calendar has the escaped form.
  Deposer("entete_evenement", [&] {
    TEcrivain w(true, EncodeDateTime(2024, 7, 1, 12, 0, 0, 0));
    w.EcrireEnTete("KALEIDOCHRONE", "KAL - Dupont", "Emploi du temps", EncodeDate(2024, 9, 2), EncodeDate(2025, 6, 27));
    w.EcrireEvenement(e);
    std::string t;
    w.TerminerCalendrier(t);
    return t;
  }(), {"SUMMARY Mathématiques", "LOCATION Salle 101", "DESCRIPTION Matière : Mathématiques\n"});
}

TEST(ExportIcal, AllDayEventAndBlankTexts) {
  essai::TGardeEnv tz("TZ", "Europe/Paris");
  TEcrivain ecrivain(true, EncodeDateTime(2024, 12, 1, 8, 0, 0, 0));
  ecrivain.EcrireEnTete("KALEIDOCHRONE", "KAL", "D", EncodeDate(2024, 12, 2), EncodeDate(2024, 12, 27));
  TypeEvenementICal e;
  e.Categorie = "KALEIDOCHRONE";
  e.Identifiant = "Férié-4-Dupont";
  // Dates instead of time texts make an all-day event: they are written as plain dates and not
  // shifted to UTC, although this writer converts.
  e.DateDebut = EncodeDate(2024, 12, 23);
  e.DateFin = EncodeDate(2024, 12, 28);  // exclusive
  e.Sommaire = "Vacances";
  // A text made of blanks counts as empty, so no LOCATION line is expected.
  e.Emplacement = "  ";
  ecrivain.EcrireEvenement(e);
  std::string texte;
  ecrivain.TerminerCalendrier(texte);
  const auto lignes = Lignes(texte);
  // 8 header lines, 7 event lines (no LAST-MODIFIED, LOCATION or DESCRIPTION), 1 end.
  ASSERT_EQ(lignes.size(), 8u + 8u + 1u);
  // Skips the header and the closing line. The size check above must come first and stop the test:
  // with fewer lines, these iterators would go out of range.
  const std::vector<std::string> evenement(lignes.begin() + 8, lignes.end() - 1);
  const std::vector<std::string> attendu = {
      "BEGIN:VEVENT",
      "CATEGORIES:KALEIDOCHRONE",
      "DTSTAMP:20241201T070000Z",
      "UID:Férié-4-Dupont-Norvel",
      "DTSTART;VALUE=DATE:20241223",
      "DTEND;VALUE=DATE:20241228",
      "SUMMARY;LANGUAGE=fr:Vacances",
      "END:VEVENT",
  };
  EXPECT_EQ(evenement, attendu);
  Deposer("journee_entiere", texte, {"SUMMARY Vacances"});
}

TEST(ExportIcal, TextsEscapedFoldedAndReadBack) {
  essai::TGardeEnv tz("TZ", "Europe/Paris");
  std::string long200;
  // Two octets a character make the value far longer than one line, which forces several folds
  // among accented letters.
  for (int i = 0; i < 50; ++i) long200 += "éèàç";  // 200 characters, 400 octets
  struct Cas {
    std::string texte;
    std::string ecrit;  // the value in the calendar, unfolded
    std::string lu;     // the value a parser reads back
  };
  // A backslash followed by "n" is taken as a line break already escaped and is kept; other
  // backslashes are doubled. Commas and semicolons are escaped, quotes are not. CR LF, CR and LF
  // all give the same escaped break. The tab stays, while the bell character is dropped.
  const std::vector<Cas> cas = {
      {"a;b\\nc\\d", "a\\;b\\nc\\\\d", "a;b\nc\\d"},
      {"Dupont, Durand, Martin", "Dupont\\, Durand\\, Martin", "Dupont, Durand, Martin"},
      {"le \"grand\" amphi", "le \"grand\" amphi", "le \"grand\" amphi"},
      {"ligne 1\r\nligne 2\nligne 3\rfin", "ligne 1\\nligne 2\\nligne 3\\nfin", "ligne 1\nligne 2\nligne 3\nfin"},
      {"tab\tbell\x07", "tab\tbell", "tab\tbell"},
      {long200, long200, long200},
  };
  TEcrivain ecrivain(false, EncodeDateTime(2024, 7, 1, 12, 0, 0, 0));
  ecrivain.EcrireEnTete("KALEIDOCHRONE", "KAL, Dupont; 1\\2", "a\nb", EncodeDate(2024, 9, 2), EncodeDate(2025, 6, 27));
  std::vector<std::string> attendus;
  for (size_t i = 0; i < cas.size(); ++i) {
    TypeEvenementICal e = Evenement();
    // The identifier is escaped like the other texts: for i = 0 it is written "Cours\;0\,x",
    // followed by the suffix that the writer adds.
    e.Identifiant = "Cours;" + std::to_string(i) + ",x";
    e.Sommaire = cas[i].texte;
    e.Emplacement = cas[i].texte;
    e.Description = cas[i].texte;
    ecrivain.EcrireEvenement(e);
    // The order matters: events one after the other, and in each the summary, the place, then the
    // description, as they appear in the calendar.
    for (const char* p : {"SUMMARY ", "LOCATION ", "DESCRIPTION "}) attendus.push_back(p + cas[i].lu);
  }
  std::string texte;
  ecrivain.TerminerCalendrier(texte);
  for (const auto& l : Lignes(texte)) {
    // The limit is in octets and leaves out the CR LF, which Lignes has already removed.
    EXPECT_LE(l.size(), 75u) << l;
    // A continuation never starts inside a UTF-8 sequence.
    if (l.size() > 1 && l[0] == ' ') EXPECT_NE(static_cast<unsigned char>(l[1]) & 0xC0, 0x80) << l;
  }
  // Values are searched in unfolded lines, because the 400-octet one is spread over several
  // physical lines.
  const auto lignes = LignesDepliees(texte);
  auto contient = [&](const std::string& ligne) {
    return std::find(lignes.begin(), lignes.end(), ligne) != lignes.end();
  };
  EXPECT_TRUE(contient("X-WR-CALNAME;LANGUAGE=fr:KAL\\, Dupont\\; 1\\\\2"));
  EXPECT_TRUE(contient("X-WR-CALDESC;LANGUAGE=fr:a\\nb"));
  for (size_t i = 0; i < cas.size(); ++i) {
    EXPECT_TRUE(contient("SUMMARY;LANGUAGE=fr:" + cas[i].ecrit)) << i;
    EXPECT_TRUE(contient("LOCATION;LANGUAGE=fr:" + cas[i].ecrit)) << i;
    EXPECT_TRUE(contient("DESCRIPTION;LANGUAGE=fr:" + cas[i].ecrit)) << i;
    EXPECT_TRUE(contient("UID:Cours\\;" + std::to_string(i) + "\\,x-Norvel")) << i;
  }
  Deposer("textes", texte, attendus);
}

TEST(ExportIcal, FoldingKeepsUtf8SequencesWhole) {
  // Every offset of a 4-octet character against the fold.
  for (size_t prefixe = 0; prefixe < 8; ++prefixe) {
    // The name and its colon take 8 octets, so the first emoji starts at offset 68 to 75. With 68
    // it ends at 72 and the next one would cross 75; with 75 the line is already full and the
    // emoji opens the continuation.
    std::string ligne = "SUMMARY:" + std::string(60 + prefixe, 'x');
    for (int i = 0; i < 40; ++i) ligne += "\xF0\x9F\x93\x85";  // a calendar emoji
    std::string sortie;
    AjouterLigneIcalPliee(sortie, ligne);
    std::string deplie;
    for (const auto& l : Lignes(sortie)) {
      EXPECT_LE(l.size(), 75u);
      if (deplie.empty()) {
        deplie = l;
      } else {
        ASSERT_EQ(l[0], ' ');
        // Octets whose two top bits are 10 continue a UTF-8 character; finding one right after the
        // space would mean that a character was cut in two.
        EXPECT_NE(static_cast<unsigned char>(l[1]) & 0xC0, 0x80);
        deplie += l.substr(1);
      }
    }
    EXPECT_EQ(deplie, ligne);
  }
}

TEST(ExportIcal, LocalTimesToUtc) {
  struct Cas {
    const char* zone;
    const char* local;
    const char* utc;  // nullptr: refused
  };
  // In Paris the clock jumps from 02:00 to 03:00 on 31 March, so 02:30 does not exist; on 27
  // October 02:30 comes twice. Both are refused, while the first minute after each change is
  // accepted. The same local times pass in zones without such a change.
  const Cas cas[] = {
      {"Europe/Paris", "20240701T1000", "20240701T080000Z"},
      {"Europe/Paris", "20240115T1000", "20240115T090000Z"},
      {"Europe/Paris", "20240331T0159", "20240331T005900Z"},
      {"Europe/Paris", "20240331T0230", nullptr},  // spring gap
      {"Europe/Paris", "20240331T0300", "20240331T010000Z"},
      {"Europe/Paris", "20241027T0230", nullptr},  // autumn overlap
      {"Europe/Paris", "20241027T0300", "20241027T020000Z"},
      {"Europe/Paris", "20240701T0000extra", "20240630T220000Z"},  // characters after the minutes ignored
      {"America/New_York", "20240310T0230", nullptr},
      {"America/New_York", "20240310T0330", "20240310T073000Z"},
      {"Asia/Tokyo", "20240331T0230", "20240330T173000Z"},  // no daylight saving: every time
      {"Asia/Tokyo", "20241027T0230", "20241026T173000Z"},
      {"Asia/Kolkata", "20240101T0000", "20231231T183000Z"},
      {"UTC", "20240331T0230", "20240331T023000Z"},
  };
  for (const auto& c : cas) {
    essai::TGardeEnv tz("TZ", c.zone);
    const auto zone = platform::TFuseauHoraire::Machine();
    // Checked before the conversion: without a readable zone the text would come back unchanged,
    // and the failure would look like a wrong offset.
    ASSERT_NE(zone, nullptr) << c.zone;
    ASSERT_EQ(zone->Identifiant(), c.zone);
    if (c.utc) {
      EXPECT_EQ(TExportIcal::TexteHeureEnUtc(c.local), c.utc) << c.zone << " " << c.local;
    } else {
      try {
        TExportIcal::TexteHeureEnUtc(c.local);
        ADD_FAILURE() << c.zone << " " << c.local << " accepted";
      } catch (const EConvertError& e) {
        ADD_FAILURE() << e.Message();
      } catch (const Exception& e) {
        const std::string l = c.local;
        // Rebuilds the date as the message shows it, skipping the "T" at index 8: "20240331T0230"
        // gives "31/03/2024 02:30:00".
        const std::string heure = l.substr(6, 2) + "/" + l.substr(4, 2) + "/" + l.substr(0, 4) + " " +
                                  l.substr(9, 2) + ":" + l.substr(11, 2) + ":00";
        EXPECT_EQ(e.Message(), "L'heure " + heure + " n'est pas valide ou est ambigüe dans le fuseau horaire \"" +
                                   std::string(c.zone) + "\".");
      }
    }
  }
}

TEST(ExportIcal, ZoneOfTheProcessFromTz) {
  struct Cas {
    const char* tz;
    const char* zone;  // nullptr: cannot be read, the time text is kept as it is
  };
  // A leading colon and a full path into the zone folder are both reduced to the zone name.
  const Cas cas[] = {
      {":Europe/Paris", "Europe/Paris"},
      {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
      {"Nulle/Part", nullptr},
      {"CET-1CEST", nullptr},  // a POSIX rule: not read as another zone
      {"", nullptr},
  };
  for (const auto& c : cas) {
    essai::TGardeEnv tz("TZ", c.tz);
    const auto zone = platform::TFuseauHoraire::Machine();
    if (c.zone) {
      ASSERT_NE(zone, nullptr) << c.tz;
      EXPECT_EQ(zone->Identifiant(), c.zone);
    } else {
      EXPECT_EQ(zone, nullptr) << c.tz;
      // Without a zone the text is returned as it came, with no "Z", so it still reads as a local
      // time.
      EXPECT_EQ(TExportIcal::TexteHeureEnUtc("20240701T100000"), "20240701T100000") << c.tz;
      // The format is checked even when no conversion can follow.
      EXPECT_THROW(TExportIcal::TexteHeureEnUtc("2024x701T1000"), EConvertError) << c.tz;
    }
  }
}

TEST(ExportIcal, EventTimesFollowTheFlag) {
  essai::TGardeEnv tz("TZ", "Europe/Paris");
  for (bool conversion : {true, false}) {
    TEcrivain ecrivain(conversion, EncodeDateTime(2024, 7, 1, 12, 0, 0, 0));
    TypeEvenementICal e = Evenement();
    e.StrDateDebut = "20240331T023000";  // in the gap: refused only when converting
    e.StrDateFin = "20240331T033000";
    if (conversion) {
      // The event must be refused as a whole: lines written before the error would leave an
      // unclosed event in the calendar.
      EXPECT_THROW(ecrivain.EcrireEvenement(e), Exception);
      std::string texte;
      ecrivain.TerminerCalendrier(texte);
      EXPECT_EQ(texte, "END:VCALENDAR\r\n") << "a refused event leaves no line";
    } else {
      ecrivain.EcrireEvenement(e);
      std::string texte;
      ecrivain.TerminerCalendrier(texte);
      const auto lignes = Lignes(texte);
      // Without conversion the time is copied with no "Z", and the gap does not matter because no
      // zone is consulted.
      EXPECT_NE(std::find(lignes.begin(), lignes.end(), "DTSTART:20240331T023000"), lignes.end());
      EXPECT_NE(std::find(lignes.begin(), lignes.end(), "DTEND:20240331T033000"), lignes.end());
    }
  }
}

TEST(ExportIcal, StampsInAGapOrOverlapTakeTheOffsetBefore) {
  essai::TGardeEnv tz("TZ", "Europe/Paris");
  struct Cas {
    TDateTime maintenant;
    const char* dtstamp;
  };
  // Stamps are not refused as event times are. In the gap, 02:30 less one hour gives 01:30 UTC; in
  // the overlap, 02:30 less the two hours of summer time gives 00:30 UTC.
  const Cas cas[] = {
      {EncodeDateTime(2024, 3, 31, 2, 30, 0, 0), "DTSTAMP:20240331T013000Z"},   // gap: +1 before
      {EncodeDateTime(2024, 10, 27, 2, 30, 0, 0), "DTSTAMP:20241027T003000Z"},  // overlap: +2 before
  };
  for (const auto& c : cas) {
    TEcrivain ecrivain(true, c.maintenant);
    TypeEvenementICal e = Evenement();
    e.DateModification = c.maintenant;
    ASSERT_NO_THROW(ecrivain.EcrireEvenement(e));
    std::string texte;
    ecrivain.TerminerCalendrier(texte);
    const auto lignes = Lignes(texte);
    EXPECT_NE(std::find(lignes.begin(), lignes.end(), c.dtstamp), lignes.end()) << c.dtstamp;
    // Adding 8 skips "DTSTAMP:", so the same expected instant serves for both properties.
    EXPECT_NE(std::find(lignes.begin(), lignes.end(), "LAST-MODIFIED:" + std::string(c.dtstamp + 8)), lignes.end());
  }
}

// A writer whose clock moves an hour at each reading.
class TEcrivainHorlogeMobile : public TExportIcal {
 public:
  TEcrivainHorlogeMobile() : TExportIcal(true, false, "") {}
  // Counts the readings; mutable because the method that raises it is const.
  mutable int FLectures = 0;

 protected:
  // The first reading gives 08:00, the second 09:00, so an extra reading would show as a different
  // stamp.
  TDateTime Maintenant() const override { return EncodeDateTime(2024, 7, 1, 8 + FLectures++, 0, 0, 0); }
};

// The zone is the one of the writer's making, "now" is read once a calendar:
// every event of a calendar has the same DTSTAMP, the next calendar reads it
// again.
TEST(ExportIcal, OneZoneAWriterOneStampACalendar) {
  std::vector<std::vector<std::string>> stamps;
  {
    essai::TGardeEnv tz("TZ", "Europe/Paris");
    TEcrivainHorlogeMobile ecrivain;
    // TZ changes after the writer is made. The next check proves that the process now sees Tokyo,
    // so the Paris times found below can only come from the zone the writer kept.
    essai::TGardeEnv tokyo("TZ", "Asia/Tokyo");
    ASSERT_EQ(platform::TFuseauHoraire::Machine()->Identifiant(), "Asia/Tokyo");
    for (int calendrier = 0; calendrier < 2; ++calendrier) {
      for (int i = 0; i < 3; ++i) ecrivain.EcrireEvenement(Evenement());
      std::string texte;
      ecrivain.TerminerCalendrier(texte);
      // Opens an empty group for this calendar; the stamps found below go into it through back().
      stamps.emplace_back();
      for (const std::string& l : Lignes(texte)) {
        if (l.starts_with("DTSTAMP:")) stamps.back().push_back(l);
        // 10:00 in Paris is 08:00 UTC; with the Tokyo zone it would have been 01:00.
        if (l.starts_with("DTSTART:")) EXPECT_EQ(l, "DTSTART:20240701T080000Z");  // Paris, summer time
      }
    }
    // Six events but two calendars: one reading for each calendar, not one for each event.
    EXPECT_EQ(ecrivain.FLectures, 2);
  }
  EXPECT_EQ(stamps, (std::vector<std::vector<std::string>>{
                        std::vector<std::string>(3, "DTSTAMP:20240701T060000Z"),
                        std::vector<std::string>(3, "DTSTAMP:20240701T070000Z")}));
}

TEST(ExportIcal, MalformedTimeTextsRaise) {
  essai::TGardeEnv tz("TZ", "Europe/Paris");
  // Texts that are too short, hold a wrong character or a sign, or give a month, day, hour, minute
  // or year that does not exist. They raise the conversion error, which keeps them apart from
  // well-formed times that the zone refuses.
  for (const char* texte : {"", "2024", "2024070", "20240701T10", "2024x701T1000", "20240701T10h0", "-0240701T1000",
                            "20241301T1000", "20240230T1000", "20240701T2500", "20240701T1060", "00000101T0000"}) {
    EXPECT_THROW(TExportIcal::TexteHeureEnUtc(texte), EConvertError) << texte;
  }
}

TEST(ExportIcal, TryTempsEnTempsUtcRoundTrip) {
  const auto paris = platform::TFuseauHoraire::DeIdentifiant("Europe/Paris");
  ASSERT_NE(paris, nullptr);
  EXPECT_EQ(platform::TFuseauHoraire::DeIdentifiant("Nulle/Part"), nullptr);
  TDateTime utc;
  // Seconds and milliseconds pass through unchanged; only the two hours of summer time are taken
  // off.
  ASSERT_TRUE(TMethodesFuseauHoraire::TryTempsEnTempsUtc(*paris, utc, EncodeDateTime(2024, 7, 1, 10, 15, 30, 250)));
  EXPECT_EQ(utc, EncodeDateTime(2024, 7, 1, 8, 15, 30, 250));
  // 02:00 is the first missing time of the gap, and 02:59 below is still inside the repeated hour.
  // The Try form answers false where TempsEnTempsUtc throws.
  EXPECT_FALSE(TMethodesFuseauHoraire::TryTempsEnTempsUtc(*paris, utc, EncodeDateTime(2024, 3, 31, 2, 0, 0, 0)));
  EXPECT_FALSE(TMethodesFuseauHoraire::TryTempsEnTempsUtc(*paris, utc, EncodeDateTime(2024, 10, 27, 2, 59, 0, 0)));
  EXPECT_THROW(TMethodesFuseauHoraire::TempsEnTempsUtc(*paris, EncodeDateTime(2024, 10, 27, 2, 0, 0, 0)), Exception);
}

TEST(ExportIcal, ConcatenationAndMidnight) {
  struct Cas {
    const char *a, *b, *attendu;
  };
  // The separator appears only between two parts that are not blank; a blank part is dropped along
  // with it.
  const Cas cas[] = {{"a", "b", "a - b"}, {"", "b", "b"}, {" ", "b", "b"}, {"a", "", "a"}, {"a", "  ", "a"}, {"", "", ""}};
  for (const auto& c : cas) EXPECT_EQ(TExportIcal::ConcatenerAvecSeparateur(c.a, c.b, " - "), c.attendu);
  // Midnight is recognised by its written form: one or two zeros, "h", then exactly two. "24h00"
  // and the colon form do not count.
  for (const char* h : {"00h00", "0h00"}) EXPECT_TRUE(TExportIcal::EstMinuit(h)) << h;
  for (const char* h : {"0h0", "00h01", "24h00", "", "00:00"}) EXPECT_FALSE(TExportIcal::EstMinuit(h)) << h;
}

}  // namespace essai_core_text_export_ical
