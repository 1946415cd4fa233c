/*
 * Computes averages, medians and extreme marks over tables whose entries are numbered from 1.
 * Marks, coefficients and scales are 16-bit words with units in the high byte and hundredths in
 * the low one, and the top values are codes instead of marks. AjouterNote fills a table and keeps
 * the counters on which Moyenne later branches, so a table must be filled and read with the same
 * base scale. Moyenne selects entries into a working table, adjusts coefficients there, divides
 * two sums and rounds last. Public methods that need the base scale read GetBareme and hand it to
 * private static versions.
 */
#include "model/CalculMoyenne.h"

#include <algorithm>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Format.h"
#include "model/ParametresNotation.h"

namespace kc {

void LibelleArrondi(uint8_t valeur, std::string& libelle) {
  // Written as they stand by the SQL export.
  static constexpr const char* kLibelles[] = {
      "Pas d'arrondi",
      "Demi point supérieur",
      "Point supérieur",
      "Dixième de point supérieur",
      "Demi point le plus proche",
      "Point le plus proche",
      "Dixième de point le plus proche",
  };
  // The mask is applied before the range test, so 0x83 reads as 3 and gives "Dixième de point
  // supérieur".
  const uint8_t v = valeur & 0x7F;
  if (v < std::size(kLibelles)) libelle = kLibelles[v];
}

uint16_t TRequetesCPCalculMoyenne::DemiBareme(uint16_t b) {
  // Only the whole part of b is halved; an odd one leaves 50 hundredths. A scale of 15 (0x0F00)
  // gives 7 and 50, that is 0x0732, or 7.50.
  const uint16_t entier = b >> 8;
  return static_cast<uint16_t>(((entier / 2) << 8) | ((entier & 1) ? 50 : 0));
}

uint16_t TRequetesCPCalculMoyenne::SeuilBonus(uint16_t bareme, uint16_t b) {
  return bareme == b ? DemiBareme(b) : static_cast<uint16_t>(DiviserNote(bareme, 2));
}

uint16_t TRequetesCPCalculMoyenne::DemiBareme() { return DemiBareme(GetBareme()); }
uint16_t TRequetesCPCalculMoyenne::SeuilBonus(uint16_t bareme) { return SeuilBonus(bareme, GetBareme()); }

void TRequetesCPCalculMoyenne::AjouterNote(uint16_t note, uint16_t coefficient, bool facultatifNote,
                                           bool facultatifBonus, bool siSuperieureA10, uint16_t bareme,
                                           bool ramenerSur20, TypeTableauDeNotes& t) {
  AjouterNote(note, coefficient, facultatifNote, facultatifBonus, siSuperieureA10, bareme, ramenerSur20, t,
              GetBareme());
}

void TRequetesCPCalculMoyenne::AjouterNote(uint16_t note, uint16_t coefficient, bool facultatifNote,
                                           bool facultatifBonus, bool siSuperieureA10, uint16_t bareme,
                                           bool ramenerSur20, TypeTableauDeNotes& t, uint16_t b) {
  const bool numerique = EstNoteNumerique(note);
  // The averages read marks as unsigned values: a negative mark would count
  // as a large positive one.
  if (numerique && (note & 0x8000) != 0) throw ERangeError(Format(rs::ArithmetiqueNotes_RS_NoteNegative(), {note}));
  // Both refusals come before the first write, which is what leaves the table unchanged when one
  // is raised.
  if (t.NombreTotalNotes == 0xFFFF)
    throw ERangeError(Format(rs::ArithmetiqueNotes_RS_TableauPlein(), {static_cast<int32_t>(t.NombreTotalNotes)}));
  // A table full at 10 entries grows to 15; near the limit the capacity stops at 65535.
  if (t.NombreTotalNotes >= t.NombreMaxNotes)
    t.SetNombreMaxNotes(std::min<int32_t>(std::max(t.NombreMaxNotes, t.NombreTotalNotes) + 5, 0xFFFF));
  const int32_t i = ++t.NombreTotalNotes;
  t.SetNotes(i, note);
  // A code raises NombreTotalNotes but none of these three counters, which is how Moyenne
  // recognises a table that holds only codes. A mark carrying both optional flags raises two
  // counters.
  if (numerique) {
    if (facultatifBonus) ++t.NombreNotesFacultativesBonus;
    if (facultatifNote) ++t.NombreNotesFacultativesNotes;
    if (!facultatifBonus && !facultatifNote) ++t.NombreNotes;
  }
  // A code is stored with a zero coefficient, whatever the caller passed, so it brings no weight
  // of its own.
  t.SetCoefficients(i, numerique ? coefficient : 0);
  t.SetFacultatifsNotes(i, facultatifNote);
  t.SetFacultatifsBonus(i, facultatifBonus);
  t.SetSiSuperieuresA10(i, siSuperieureA10);
  t.SetBaremes(i, bareme);
  t.SetRamenerSur20(i, ramenerSur20);
  // One entry on another scale, even a code, is enough to switch Moyenne, TrierNotes and
  // NoteExtreme from raw marks to ratios.
  if (bareme != b) ++t.NombreNotesSurBaremeAutreQue20;
}

void TRequetesCPCalculMoyenne::AjouterEntree(const TypeTableauDeNotes& s, int32_t i, TypeTableauDeNotes& dest,
                                             uint16_t b) {
  // Going back through AjouterNote rebuilds the counters of dest from the entries it actually
  // receives, so they may differ from those of the source.
  AjouterNote(s.Notes(i), s.Coefficients(i), s.FacultatifsNotes(i), s.FacultatifsBonus(i), s.SiSuperieuresA10(i),
              s.Baremes(i), s.RamenerSur20(i), dest, b);
}

void TRequetesCPCalculMoyenne::SelectionnerNotes(const TypeTableauDeNotes& source, TypeTableauDeNotes& dest, bool tous,
                                                 bool ordinaires, bool facultatives, bool bonusAuDessusDuSeuil,
                                                 bool filtreSuperieuresA10) {
  SelectionnerNotes(source, dest, tous, ordinaires, facultatives, bonusAuDessusDuSeuil, filtreSuperieuresA10,
                    GetBareme());
}

void TRequetesCPCalculMoyenne::SelectionnerNotes(const TypeTableauDeNotes& source, TypeTableauDeNotes& dest, bool tous,
                                                 bool ordinaires, bool facultatives, bool bonusAuDessusDuSeuil,
                                                 bool filtreSuperieuresA10, uint16_t b) {
  // With tous, the other criteria are ignored, the filter on half the scale included.
  if (dest.EstVide() && tous) {
    CopierTableauDeNotes(source, dest);
    return;
  }
  // A table that already holds entries is kept and extended. Moyenne relies on this to add bonus
  // marks after the ordinary ones.
  if (dest.EstVide()) InitialiserTableauDeNotes(dest);
  // The bound is read again at each turn, so dest must be another table than source.
  for (int32_t i = 1; i <= source.NombreTotalNotes; ++i) {
    bool choisie = tous;
    if (!tous) {
      // Unsigned comparisons: a code passes every threshold.
      const uint16_t note = source.Notes(i);
      const bool facultative = source.FacultatifsNotes(i), bonus = source.FacultatifsBonus(i);
      // The threshold is half of the entry's own scale, and the comparison is strict: on 20, a
      // mark of 10.00 is not above it, 10.01 is.
      const bool auDessus = note > SeuilBonus(source.Baremes(i), b);
      // A code without either flag counts as ordinary here and is carried along with the ordinary
      // marks.
      choisie = (!facultative && !bonus && ordinaires) || (facultative && facultatives) ||
                (bonus && auDessus && bonusAuDessusDuSeuil);
      if (choisie && filtreSuperieuresA10 && source.SiSuperieuresA10(i) && !auDessus) choisie = false;
    }
    if (choisie) AjouterEntree(source, i, dest, b);
  }
}

uint32_t TRequetesCPCalculMoyenne::SommeDesNotes(const TypeTableauDeNotes& t, bool ponderee) {
  return SommeDesNotes(t, ponderee, GetBareme());
}

uint32_t TRequetesCPCalculMoyenne::SommeDesNotes(const TypeTableauDeNotes& t, bool ponderee, uint16_t b) {
  uint32_t somme = 0;
  for (int32_t i = 1; i <= t.NombreTotalNotes; ++i) {
    const uint16_t note = t.Notes(i);
    if (!EstNoteNumerique(note)) continue;
    // The unweighted sum takes marks as entered: no coefficient, no rescaling, and a bonus mark
    // counts whole.
    if (!ponderee) {
      somme = AdditionnerDecimaux(somme, note);
      continue;
    }
    uint32_t v = note;
    if (t.EstBonusAjoute(i)) {
      // Only the points above half the scale.
      const uint16_t seuil = SeuilBonus(t.Baremes(i), b);
      // A bonus mark at or below the threshold adds nothing; leaving here also keeps the
      // difference below from being taken the wrong way round. On 20, a mark of 14.00 goes on with
      // 4.00.
      if (note <= seuil) continue;
      v = EcartDecimaux(note, seuil);
    }
    // The coefficient multiplies before the rescaling when it is 1.00 or
    // more, after it otherwise.
    const uint16_t coefficient = t.Coefficients(i);
    // The order matters because each step works on hundredths. With a coefficient of 0.50
    // (0x0032), 12 out of 15 is first brought to 12 x 20 / 15 = 16.00, then halved to 8.00.
    if (coefficient >= 0x0100) v = MultiplierDecimaux(v, coefficient);
    if (t.RamenerSur20(i)) v = DiviserDecimaux(MultiplierDecimaux(v, b), t.Baremes(i));
    if (coefficient < 0x0100) v = MultiplierDecimaux(v, coefficient);
    somme = AdditionnerDecimaux(somme, v);
  }
  return somme;
}

uint32_t TRequetesCPCalculMoyenne::SommeDesBaremes(const TypeTableauDeNotes& t, bool ponderee) {
  return SommeDesBaremes(t, ponderee, GetBareme());
}

uint32_t TRequetesCPCalculMoyenne::SommeDesBaremes(const TypeTableauDeNotes& t, bool ponderee, uint16_t b) {
  uint32_t somme = 0;
  for (int32_t i = 1; i <= t.NombreTotalNotes; ++i) {
    // Codes are skipped here as in SommeDesNotes, so that numerator and denominator cover the same
    // marks.
    if (!EstNoteNumerique(t.Notes(i))) continue;
    if (!ponderee) {
      // The unweighted sum keeps each entry's own scale, matching the marks that SommeDesNotes
      // adds without rescaling.
      somme = AdditionnerDecimaux(somme, t.Baremes(i));
    } else if (!t.EstBonusAjoute(i)) {
      // The scale must follow the treatment of the mark in SommeDesNotes: B once rescaled, its own
      // otherwise. Added bonuses are left out altogether, so their points raise the numerator
      // alone.
      const uint16_t bareme = t.RamenerSur20(i) ? b : t.Baremes(i);
      somme = AdditionnerDecimaux(somme, MultiplierDecimauxParReels(bareme, t.Coefficients(i)));
    }
  }
  return somme;
}

uint16_t TRequetesCPCalculMoyenne::MoyennePonderee(const TypeTableauDeNotes& w, bool modeBaremes, uint16_t b) {
  // With 8 out of 10 and 10 out of 20, both of coefficient 1.00, the result is 18 x 20 / 30 =
  // 12.00. If the first is rescaled, it is 26 x 20 / 40 = 13.00, since both marks then weigh the
  // same.
  if (modeBaremes)
    return static_cast<uint16_t>(
        DiviserDecimaux(MultiplierDecimaux(SommeDesNotes(w, true, b), b), SommeDesBaremes(w, true, b)));
  return static_cast<uint16_t>(DiviserDecimaux(SommeDesNotes(w, true, b), w.SommeDesCoefficients()));
}

bool TRequetesCPCalculMoyenne::AuDessusDeLaMoitie(const TypeTableauDeNotes& t, int32_t i, bool modeBaremes,
                                                  uint16_t b) {
  return t.Notes(i) > (modeBaremes ? SeuilBonus(t.Baremes(i), b) : DemiBareme(b));
}

uint16_t TRequetesCPCalculMoyenne::Moyenne(const TypeTableauDeNotes& t, bool ponderee, uint16_t coefMeilleureNote,
                                           uint16_t coefMoinsBonneNote, TypeArrondi arrondi) {
  // B comes from a virtual call; reading it once keeps every step below on the same scale.
  const uint16_t b = GetBareme();
  const bool modeBaremes = t.NombreNotesSurBaremeAutreQue20 > 0;
  // A mark brought to the base scale.
  auto ramenee = [&](uint16_t note, uint16_t bareme) {
    return static_cast<uint16_t>(DiviserDecimaux(MultiplierDecimauxParReels(note, b), bareme));
  };

  if (t.NombreTotalNotes == 0) return PasEncoreNote;

  // A lone entry is its own average, so its coefficient and the two extreme factors are not used.
  // A lone bonus mark counts whole.
  if (t.NombreTotalNotes == 1) {
    const uint16_t note = t.Notes(1);
    uint16_t resultat = modeBaremes && EstNoteNumerique(note) ? ramenee(note, t.Baremes(1)) : note;
    // Rounding and the cap belong to the weighted average; the unweighted results are returned as
    // computed, here and further down.
    if (!ponderee) return resultat;
    // The test reads the mark as entered against half of its own scale, not the rescaled result. A
    // code is above every threshold and stays.
    if (t.SiSuperieuresA10(1) && !AuDessusDeLaMoitie(t, 1, modeBaremes, b)) resultat = PasEncoreNote;
    Arrondir(resultat, arrondi, true, b);
    return resultat;
  }

  if (t.NombreNotes == 0 && t.NombreNotesFacultativesNotes == 0 && t.NombreNotesFacultativesBonus == 0) {
    // Only codes: a code common to every entry (apart from undefined or
    // missing marks) is the result.
    uint16_t resultat = PasEncoreNote;
    for (int32_t i = 1; i <= t.NombreTotalNotes; ++i) {
      const uint16_t code = t.Notes(i);
      if (code == PasEncoreNote || code == resultat) continue;
      // The first code replaces the starting value, and a defined code replaces NoteIndefinie.
      // NoteIndefinie, X, NoteIndefinie gives X, while two different defined codes give
      // PasEncoreNote.
      if (resultat == NoteIndefinie || resultat == PasEncoreNote) {
        resultat = code;
      } else if (code != NoteIndefinie) {
        return PasEncoreNote;
      }
    }
    return resultat;
  }

  if (!ponderee) {
    // The sum of marks is set against the sum of scales, so a mark weighs in proportion to its
    // scale, whatever its rescaling flag.
    if (modeBaremes)
      return static_cast<uint16_t>(
          DiviserDecimaux(MultiplierDecimaux(SommeDesNotes(t, false, b), b), SommeDesBaremes(t, false, b)));
    // The divisor is a Word: the sum of the counters is taken on 16 bits.
    const auto nombre =
        static_cast<uint16_t>(t.NombreNotes + t.NombreNotesFacultativesNotes + t.NombreNotesFacultativesBonus);
    return static_cast<uint16_t>(DiviserNote(SommeDesNotes(t, false, b), nombre));
  }

  // Coefficients are changed only in this working table; the caller's table stays as it was.
  TypeTableauDeNotes w;
  InitialiserTableauDeNotes(w);
  uint16_t resultat;
  if (t.NombreNotes == 0 && t.NombreNotesFacultativesNotes == 0) {
    // Only bonus marks: they count as ordinary marks.
    SelectionnerNotes(t, w, true, false, false, false, false, b);
    w.AppliquerCoefficientsExtremes(coefMeilleureNote, coefMoinsBonneNote);
    resultat = MoyennePonderee(w, modeBaremes, b);
  } else if (t.NombreNotes == 0) {
    // Without ordinary marks, the optional ones form the average themselves, with no comparison to
    // pass.
    SelectionnerNotes(t, w, false, false, true, false, true, b);
    // The extreme factors are applied before the bonus marks are appended, so that a bonus is not
    // taken for the best or worst mark.
    w.AppliquerCoefficientsExtremes(coefMeilleureNote, coefMoinsBonneNote);
    SelectionnerNotes(t, w, false, false, false, true, true, b);
    resultat = MoyennePonderee(w, modeBaremes, b);
  } else {
    SelectionnerNotes(t, w, false, true, false, false, true, b);
    w.AppliquerCoefficientsExtremes(coefMeilleureNote, coefMoinsBonneNote);
    if (t.NombreNotesFacultativesBonus > 0) SelectionnerNotes(t, w, false, false, false, true, true, b);
    // This average is left unrounded, because it serves as the threshold for the optional marks
    // below.
    resultat = MoyennePonderee(w, modeBaremes, b);
    if (t.NombreNotesFacultativesNotes > 0) {
      // Second pass: the ordinary marks with every optional mark above the
      // first average (the average is not recomputed between them).
      const uint16_t premiere = resultat;
      // The table is emptied because its coefficients have already received the extreme factors;
      // the entries are selected afresh from t.
      w.ViderTables();
      SelectionnerNotes(t, w, false, true, false, false, true, b);
      for (int32_t i = 1; i <= t.NombreTotalNotes; ++i) {
        if (!t.FacultatifsNotes(i)) continue;
        const uint16_t note = t.Notes(i);
        if (t.SiSuperieuresA10(i) && !AuDessusDeLaMoitie(t, i, modeBaremes, b)) continue;
        // When the first average is a code there is nothing to compare with, and the optional mark
        // is taken.
        if (EstNoteNumerique(premiere)) {
          const uint32_t comparee = modeBaremes ? DiviserDecimaux(MultiplierDecimauxParReels(note, b), t.Baremes(i)) : note;
          // A mark equal to the first average is left out, as it could not raise it. With a first
          // average of 12.00, optional marks of 13 and 15 both enter, even though 15 alone would
          // give 13.50 and the two together give 13.33.
          if (comparee <= premiere) continue;
        }
        // In the plain mode the scale is already B, so the entry is added with rescaling turned
        // off.
        if (modeBaremes)
          AjouterEntree(t, i, w, b);
        else
          AjouterNote(note, t.Coefficients(i), t.FacultatifsNotes(i), t.FacultatifsBonus(i), t.SiSuperieuresA10(i), b,
                      false, w, b);
      }
      // The best and worst marks are looked for again, since an optional mark may now be one of
      // them.
      w.AppliquerCoefficientsExtremes(coefMeilleureNote, coefMoinsBonneNote);
      if (t.NombreNotesFacultativesBonus > 0) SelectionnerNotes(t, w, false, false, false, true, true, b);
      resultat = MoyennePonderee(w, modeBaremes, b);
    }
  }
  Arrondir(resultat, arrondi, true, b);
  return resultat;
}

void TRequetesCPCalculMoyenne::Arrondir(uint16_t& note, TypeArrondi arrondi, bool plafonner) {
  Arrondir(note, arrondi, plafonner, GetBareme());
}

void TRequetesCPCalculMoyenne::Arrondir(uint16_t& note, TypeArrondi arrondi, bool plafonner, uint16_t b) {
  // Values from 0xFFE1 up are codes; rounding or capping one would turn it into an ordinary mark.
  if (note >= 0xFFE1) return;
  switch (arrondi) {
    case TypeArrondi::DemiPointSuperieur: ArrondirDemiPointSuperieur(note); break;
    case TypeArrondi::PointSuperieur: ArrondirPointSuperieur(note); break;
    case TypeArrondi::DixiemePointSuperieur: ArrondirDixiemePointSuperieur(note); break;
    case TypeArrondi::DemiPointLePlusProche: ArrondirDemiPointLePlusProche(note); break;
    case TypeArrondi::PointLePlusProche: ArrondirPointLePlusProche(note); break;
    case TypeArrondi::DixiemePointLePlusProche: ArrondirDixiemePointLePlusProche(note); break;
    default: break;  // none, and values above 6
  }
  // The cap comes after rounding, which may itself pass B, and applies without any rounding mode
  // too. Bonus points can also exceed it: 9 out of 10 with a bonus of 18 out of 20 gives 17 x 20 /
  // 10 = 34.00, brought down to 20.00.
  if (plafonner && b < note) note = b;
}

uint16_t TRequetesCPCalculMoyenne::Mediane(const TypeTableauDeNotes& t) {
  const uint16_t b = GetBareme();
  if (t.NombreNotes == 0) return NoteIndefinie;
  TypeTableauDeNotes w;
  InitialiserTableauDeNotes(w);
  // Codes are dropped because, read as unsigned values, they would sort after every mark and shift
  // the middle. Optional and bonus marks take part like the others, their flags cleared.
  for (int32_t i = 1; i <= t.NombreTotalNotes; ++i)
    if (EstNoteNumerique(t.Notes(i)))
      AjouterNote(t.Notes(i), 0x0100, false, false, false, t.Baremes(i), t.RamenerSur20(i), w, b);
  TrierNotes(w);
  const int32_t c = w.NombreTotalNotes;
  // Positions start at 1: five marks give the third. Four give the mean of the second and third,
  // so 11.00 and 14.00 make 12.50.
  if (c % 2 == 1) return w.Notes(c / 2 + 1);
  return static_cast<uint16_t>(DiviserNote(AdditionnerNotes(w.Notes(c / 2), w.Notes(c / 2 + 1)), 2));
}

void TRequetesCPCalculMoyenne::TrierNotes(TypeTableauDeNotes& t) {
  const bool parRatio = t.NombreNotesSurBaremeAutreQue20 > 0;
  // x before y: the ratios compared by cross products, or the raw marks.
  auto plusPetite = [&](int32_t x, int32_t y) {
    // For 8 out of 10 and 15 out of 20, 8 x 20 = 160 is compared with 15 x 10 = 150, so the second
    // goes first, with no division to round.
    if (parRatio)
      return MultiplierDecimauxParReels(t.Notes(x), t.Baremes(y)) < MultiplierDecimauxParReels(t.Notes(y), t.Baremes(x));
    return t.Notes(x) < t.Notes(y);
  };
  // Each entry in turn goes before the first one already placed that is not
  // smaller (so equal entries end in reverse order). Raw marks are a strict
  // order: that place is the lower bound. The cross products need not be
  // one, so the place is found by walking the entries already placed.
  std::vector<int32_t> ordre;
  ordre.reserve(t.NombreTotalNotes);
  for (int32_t i = 1; i <= t.NombreTotalNotes; ++i) {
    auto place = parRatio ? std::find_if(ordre.begin(), ordre.end(), [&](int32_t j) { return !plusPetite(j, i); })
                          : std::lower_bound(ordre.begin(), ordre.end(), i, plusPetite);
    // Marks 12, 9, 12 give the orders 1, then 2 1, then 2 3 1: the later 12 lands before the
    // earlier one.
    ordre.insert(place, i);
  }
  // The entries are rewritten from a copy, as writing position k would otherwise destroy an entry
  // still to be read. The counters stay valid because the entries are only permuted.
  const TypeTableauDeNotes source = t;
  for (int32_t k = 1; k <= t.NombreTotalNotes; ++k) {
    const int32_t i = ordre[static_cast<size_t>(k - 1)];
    t.SetNotes(k, source.Notes(i));
    t.SetCoefficients(k, source.Coefficients(i));
    t.SetBaremes(k, source.Baremes(i));
    t.SetFacultatifsBonus(k, source.FacultatifsBonus(i));
    t.SetFacultatifsNotes(k, source.FacultatifsNotes(i));
    t.SetSiSuperieuresA10(k, source.SiSuperieuresA10(i));
    t.SetRamenerSur20(k, source.RamenerSur20(i));
  }
}

namespace {

// Lets NoteExtreme answer PasEncoreNote instead of its starting values when the table is empty or
// holds only codes.
bool AUneNoteNumerique(const TypeTableauDeNotes& t) {
  for (int32_t i = 1; i <= t.NombreTotalNotes; ++i)
    if (EstNoteNumerique(t.Notes(i))) return true;
  return false;
}

// The highest or the lowest candidate: by ratio to the scale when some scale
// differs from the base scale, else by raw mark; the first of equals stays.
uint16_t NoteExtreme(const TypeTableauDeNotes& t, bool max) {
  if (!AUneNoteNumerique(t)) return PasEncoreNote;
  const bool parRatio = t.NombreNotesSurBaremeAutreQue20 > 0;
  // The lowest ratio starts above every ratio, so that any candidate can win.
  uint32_t valeur = max ? 0 : (parRatio ? 0xFFFFFFFFu : 0xFFFFu);
  uint16_t note = max ? 0 : 0xFFFF;
  for (int32_t i = 1; i <= t.NombreTotalNotes; ++i) {
    const uint16_t n = t.Notes(i);
    if (!EstNoteNumerique(n) || t.EstBonusAjoute(i)) continue;
    const uint32_t v = parRatio ? DiviserDecimaux(n, t.Baremes(i)) : n;
    // The strict comparison keeps the first of equals: 8 out of 10 before 16 out of 20 returns
    // 8.00. If all marks are zero, the highest keeps its starting value, which is also zero.
    if (max ? v > valeur : v < valeur) {
      valeur = v;
      note = n;
    }
  }
  return note;
}

}  // namespace

uint16_t TRequetesCPCalculMoyenne::NoteMax(const TypeTableauDeNotes& t) { return NoteExtreme(t, true); }
uint16_t TRequetesCPCalculMoyenne::NoteMin(const TypeTableauDeNotes& t) { return NoteExtreme(t, false); }

uint16_t TRequetesCalculMoyenne::GetBareme() {
  // The whole number goes to the high byte and the hundredths stay zero: 20 becomes 0x1400.
  // DemiBareme is exact for such a scale. FNotation is read without a test, so it must be set and
  // outlive the calls.
  return static_cast<uint16_t>(static_cast<uint32_t>(FNotation->GetBaremeNotation()) << 8);
}

}  // namespace kc
