// Checks of input, rejection, the hour parsers and the user-copy lookups.

#include <gtest/gtest.h>

#include <climits>

#include "EssaisHttp.h"
#include "core/base/Exception.h"
#include "model/AutorisationsProfesseurs.h"
#include "webservice/VerificationsSvcW.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_verifications_svcw {

using namespace kc;

// The caller's sentence comes first and the server's line follows after a CRLF, within a single
// message.
TEST(VerificationsSvcW, RejectionAddsTheServersLine) {
  EXPECT_EQ(kc::essai::MessageLeve([] { RejeterOperation("Impossible de modifier le nom de la salle de clé 12."); }),
            "Impossible de modifier le nom de la salle de clé 12.\r\nOpération rejetée par le serveur.");
}

// Each row runs one check and compares the message raised. Limits are inclusive: "Dupont" passes
// at 6 and fails at 5. A lone space is reported as a space at the edge, not as an empty name, and
// an address is accepted with spaces at both ends.
TEST(VerificationsSvcW, TextChecks) {
  const std::string vide = "Un nom ne doit pas être vide.";
  const std::string espace = "Un nom ne doit pas commencer ni finir par un espace.";
  struct Cas {
    std::function<void()> verifier;
    std::string attendu;  // "(rien)" when accepted
  } cas[] = {
      {[] { VerifierNom("Dupont", 6); }, "(rien)"},
      {[] { VerifierNom("Dupont", 5); }, "Un nom ne doit pas dépasser 5 caractères."},
      {[] { VerifierNom("\xC3\xA9t\xC3\xA9", 3); }, "(rien)"},  // UTF-16 units, not bytes
      {[] { VerifierNom("\xF0\x9F\x98\x80", 1); }, "Un nom ne doit pas dépasser 1 caractères."},  // two units
      {[] { VerifierNom("", 10); }, vide},
      {[] { VerifierNom(" Dupont", 10); }, espace},
      {[] { VerifierNom("Dupont\t", 10); }, espace},
      {[] { VerifierNom("Dupont\x01", 10); }, espace},  // any code up to 32
      {[] { VerifierNom("Du pont", 10); }, "(rien)"},
      {[] { VerifierNom(" ", 10); }, espace},
      {[] { VerifierPrenom("", 10); }, "(rien)"},
      {[] { VerifierPrenom("Jean ", 10); }, "Un prénom ne doit pas commencer ni finir par un espace."},
      {[] { VerifierPrenom("Jean-Pierre", 5); }, "Un prénom ne doit pas dépasser 5 caractères."},
      {[] { VerifierAdresse(" 1 rue ", 10); }, "(rien)"},
      {[] { VerifierAdresse("1 rue de la Paix", 10); }, "Une adresse doit pas dépasser 10 caractères."},
      {[] { VerifierTelephone("0102030405", 10); }, "(rien)"},
      {[] { VerifierTelephone("01 02 03 04 05", 10); }, "Un numéro de téléphone ne doit pas dépasser 10 caractères."},
      {[] { VerifierLibelleType(std::string(13, 'T')); }, "(rien)"},
      {[] { VerifierLibelleType(std::string(14, 'T')); }, "Un type ne doit pas dépasser 13 caractères."},
      {[] { VerifierLibelleType(""); }, "Le type ne doit pas être vide."},
      {[] { VerifierLibelleType("TD "); }, "Le type ne doit pas commencer ni finir par un espace."},
      {[] { VerifierMotifAbsence(std::string(500, 'm')); }, "(rien)"},
      {[] { VerifierMotifAbsence(""); }, "Le motif d'absence ne doit pas être vide."},
      {[] { VerifierMotifAbsence(" m"); }, "Le motif d'absence ne doit pas commencer ni finir par un espace."},
      {[] { VerifierMotifAnnulation(""); }, "Le motif d'annulation ne doit pas être vide."},
      {[] { VerifierMotifAnnulation("m\n"); }, "Le motif d'annulation ne doit pas commencer ni finir par un espace."},
      {[] { VerifierCouleur(0); }, "(rien)"},
      {[] { VerifierCouleur(-1); }, "Couleur invalide"},
  };
  for (const Cas& c : cas) EXPECT_EQ(kc::essai::MessageLeve(c.verifier), c.attendu);
  // The checks also return the length they measured.
  EXPECT_EQ(VerifierLongueurMax("abc", "%d", 3), 3);
  // The length returned is in UTF-16 units: these five bytes of UTF-8 count as 3.
  EXPECT_EQ(VerifierSansEspaceEtLongueurMax("\xC3\xA9t\xC3\xA9", "e", "%d", 5), 3);
}

// The count is the duration multiplied by the places per hour, rounded down: "3:15" at 2 per hour
// is 6.5, so 6 with kHeuresHorsPas. Over the limit, the count is the limit itself: "5:30" would
// give 11 and yields 10.
TEST(VerificationsSvcW, MaximumOfHours) {
  struct Cas {
    const char* texte;
    int32_t limite, placesParHeure;
    // 0 means accepted; a refusal still comes with a count, built from what was read before it.
    // "2:75" stops after the 7, and 2:07 at 4 per hour gives 8.
    int code;
    int32_t places;
  } cas[] = {
      {"3:30", 40, 2, 0, 7},
      {"3,5", 40, 2, 0, 7},
      {"3.5", 40, 2, 0, 7},
      {"3:15", 40, 2, kHeuresHorsPas, 6},
      {"1:60", 40, 2, kHeuresMalFormees, 0},
      {"-3:00", 40, 2, kHeuresNegatif, 0},
      {"5:30", 10, 2, kHeuresAuDela, 10},
      {"  +3  ", 40, 2, 0, 6},
      {"", 40, 2, 0, 0},
      {"2:30", 100, 4, 0, 10},
      {"2,5", 100, 4, 0, 10},
      {"2:20", 100, 4, kHeuresHorsPas, 9},
      {"2:75", 100, 4, kHeuresMalFormees, 8},
      {"2.125", 100, 4, kHeuresMalFormees, 8},
      {"1:30:00", 100, 4, kHeuresMalFormees, 6},
      {"-1:00", 100, 4, kHeuresNegatif, 0},
      {"7:00", 24, 4, kHeuresAuDela, 24},  // refused at its first digit
      {"2.05", 1000, 60, 0, 123},
      {"2.005", 1000, 60, kHeuresMalFormees, 120},  // at most two decimal digits
      {"1h15", 100, 4, 0, 5},                       // any other separator gives minutes
      // Beyond 32 bits of minutes, with or without a sign: refused, never wrapped.
      {"99999999999999999999", INT32_MAX, 60, kHeuresMalFormees, 599999940},
      {"-99999999999999999999", 40, 2, kHeuresMalFormees, -19999998},
      {"99999999999999999999", 40, 2, kHeuresAuDela, 40},
      {"35791394:07", INT32_MAX, 60, 0, 2147483647},
      {"35791394:08", INT32_MAX, 60, kHeuresMalFormees, 2147483640},
  };
  // The long rows show where reading stops: seven nines make 9999999 hours, or 599999940 minutes,
  // and one more digit would pass 32 bits. "35791394:07" lands exactly on INT32_MAX, while the 8
  // of ":08" is refused and leaves 2147483640.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    // A starting value that no row expects, so a count left unwritten shows up as a failure.
    int32_t places = -99;
    EXPECT_EQ(AnalyserMaximumHoraire(c.texte, c.limite, c.placesParHeure, places), c.code);
    // A malformed row listing 0 places means the count is not checked; "1:60" is the only one.
    if (c.code != kHeuresMalFormees || c.places != 0) {
      EXPECT_EQ(places, c.places);
    }
  }
  EXPECT_EQ(ConvertirMaximumHoraire("3:30", 40, 2), 7);
  // A negative duration is no error for this function: it gives 0 places, where the parser reports
  // kHeuresNegatif.
  EXPECT_EQ(ConvertirMaximumHoraire("-3:00", 40, 2), 0);
  EXPECT_EQ(kc::essai::MessageLeve([] { ConvertirMaximumHoraire("5:30", 10, 2); }),
            "La valeur dépasse le nombre de places.");
  EXPECT_EQ(kc::essai::MessageLeve([] { ConvertirMaximumHoraire("1:60", 40, 2); }),
            "La valeur n'a pas le format attendu : \"XX:XX\"");
  EXPECT_EQ(kc::essai::MessageLeve([] { ConvertirMaximumHoraire("3:15", 40, 2); }),
            "La valeur n'est pas compatible avec le pas horaire défini.");
  // Stricter than AnalyserMaximumHoraire, which accepts spaces around "  +3  ": here the edge
  // space is refused with its own message.
  EXPECT_EQ(kc::essai::MessageLeve([] { ConvertirMaximumHoraire(" 3:30", 40, 2); }),
            "Le maximum horaire ne doit pas commencer ni finir par un espace.");
}

// Unlike the maximum of places, negative durations are accepted here. The sign applies to the
// whole duration, even when the hours are zero: "-0:45" gives -45.
TEST(VerificationsSvcW, SignedHoursAndMinutes) {
  struct Cas {
    const char* texte;
    int code;
    int32_t minutes;
  } cas[] = {
      {"-0:45", 0, -45},
      {"2h", 0, 120},
      {"1:75", kHeuresMalFormees, 67},
      {"-1:30", 0, -90},
      {"1h30", 0, 90},
      {"2", 0, 120},
      {"+0:05", 0, 5},
      {"1:30:00", kHeuresMalFormees, 90},
      {"35791394:07", 0, INT32_MAX},
      {"-35791394:07", 0, -INT32_MAX},
      {"99999999999999999999", kHeuresMalFormees, 599999940},
      {"-99999999999999999999", kHeuresMalFormees, -599999940},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    int32_t minutes = 12345;
    EXPECT_EQ(DecoderDureeHeuresMinutes(c.texte, minutes), c.code);
    // Minutes are compared on refusals too, as they hold what was read before the faulty
    // character: "1:75" leaves 60 + 7 = 67.
    EXPECT_EQ(minutes, c.minutes);
  }
  int32_t inchange = 12345;
  // Blank text is accepted but leaves the output untouched, so a caller must give the variable a
  // value beforehand.
  EXPECT_EQ(DecoderDureeHeuresMinutes("  ", inchange), 0);
  EXPECT_EQ(inchange, 12345);
}

TEST(VerificationsSvcW, UserCopies) {
  TPossede<TXiCopieUtilisateur> copies(new TXiCopieUtilisateur());
  // The record is initialised before its names are set, and the number returned by Creer is what
  // the lookups are compared with.
  auto copie = [&](const std::string& nom, const std::string& prenom) {
    TypeCopieUtilisateur c;
    copies->InitialiserArticle(c);
    c.Nom = nom;
    c.Prenom = prenom;
    return copies->Creer(c);
  };
  const uint32_t durand = copie("Durand", "Paul");
  // Differs from the first copy by case alone, so the exact lookups below prove that an exact
  // match wins over an equivalent one.
  const uint32_t minuscules = copie("durand", "paul");
  const uint32_t martin = copie("Martin", "");
  EXPECT_EQ(NumeroCopieUtilisateurDeNomEtPrenom(*copies, "Durand", "Paul"), durand);
  EXPECT_EQ(NumeroCopieUtilisateurDeNomEtPrenom(*copies, "durand", "paul"), minuscules);
  EXPECT_EQ(NumeroCopieUtilisateurDeNomEtPrenom(*copies, "Martin", ""), martin);
  // Without an exact match, one that the French comparison finds equal.
  const uint32_t trouve = NumeroCopieUtilisateurDeNomEtPrenom(*copies, "DURAND", "PAUL");
  // Both copies are equal to the search apart from case, and the test does not fix which one is
  // returned.
  EXPECT_TRUE(trouve == durand || trouve == minuscules);
  EXPECT_EQ(kc::essai::MessageLeve([&] { NumeroCopieUtilisateurDeNomEtPrenom(*copies, "Dupont", "Jean"); }),
            "L'utilisateur Dupont Jean est inconnu.");
  EXPECT_EQ(NomEtPrenomCopieUtilisateur(*copies, durand), "Durand Paul");
  // With an empty first name, no separating space is left at the end.
  EXPECT_EQ(NomEtPrenomCopieUtilisateur(*copies, martin), "Martin");
  // A number without a copy gives an empty text, whereas an unknown name raises an exception.
  EXPECT_EQ(NomEtPrenomCopieUtilisateur(*copies, 999), "");
}

}  // namespace essai_webservice_verifications_svcw
