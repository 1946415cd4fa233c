/*
 * Reads and writes the parameter blocks tied to the time grid: day dimensions, hour and sequence
 * labels, half-board, default unavailabilities, sites and teacher status. The label blocks store
 * no record count, so they depend on the places and hours per day held by the time parameters,
 * which must be in place beforehand. When a grid conversion is active, the old grid's counts are
 * used instead. Hour labels are moved to the new grid while being read, and unavailabilities in a
 * separate pass after reading. Old versions differ in their raw label records and in the unit of
 * durations.
 */
#include "netbase/NetParametresKC_Grille.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "core/base/Exception.h"
#include "core/crypto/LoginChiffre.h"
#include "core/xi/ChaineCourte.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresSite.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "netbase/GestionConversionGrilleHoraire.h"

namespace kc {

namespace {

// The raw bytes of an old label record: a 16-bit length, six UTF-16
// characters, then the flags.
constexpr size_t cTailleChaineCourte6 = 2 + 2 * 6;

// The fewest bytes one label record takes in the layout of `version`.
int64_t TailleMinimaleInfosHeure(const TypeVersion& version) {
  // 14 bytes of short string plus two flag bytes.
  if (version < TypeVersion{10, 0, 0}) return 16;
  // The same short string with four flag bytes.
  if (version < TypeVersion{12, 0, 0}) return 18;
  // An empty string still costs its 4-byte length, and the four flags take one byte each.
  return 4 + 4;
}

// Refuses `nombre` records of at least `taille` bytes each when the stream
// holds fewer bytes (before anything is allocated for them).
void VerifierNombreEnregistrements(IFormatter* formateur, int64_t nombre, int64_t taille) {
  // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 640
  // bytes left and records of 18, at most 35 fit, so 36 is refused. Without a stream only a
  // negative count is caught.
  TStream* flux = formateur->GetFlux();
  if (nombre < 0 || (flux && nombre > flux->Restant() / std::max<int64_t>(taille, 1))) throw EReadError();
}

// Raw flag bytes may hold any value; each nonzero one counts as true.
bool Booleen(uint8_t octet) { return octet != 0; }

// These helpers fill a variable supplied by the caller and throw on a negative result, which lets
// the Lire methods loop over arrays and record fields.
void LireBooleen(IFormatter* f, bool& v) {
  if (f->LireBoolean(v) < 0) throw EReadError();
}
void LireCardinal(IFormatter* f, uint32_t& v) {
  if (f->LireCardinal(v) < 0) throw EReadError();
}
void LireInteger(IFormatter* f, int32_t& v) {
  if (f->LireInteger(v) < 0) throw EReadError();
}
void LireDouble(IFormatter* f, double& v) {
  if (f->LireDouble(v) < 0) throw EReadError();
}

// The record of a hour label or a sequence label at an index, the empty
// record beyond the arrays.
template <class FHoraire, class FVisible>
TypeInfosHeure InfosDe(bool dansTableaux, FHoraire horaire, FVisible visible) {
  TypeInfosHeure i;
  // The getters are passed as callables so that they do not run for an index outside the arrays. A
  // record is still returned, because the reader expects one for each index of the day.
  if (!dansTableaux) return i;
  // The numbers 0 to 3 given to `visible` are a private convention with the switches in the two
  // label Ecrire methods, and both sides must agree.
  i.StrHeure = horaire();
  i.VisibleEcranZuz = visible(0);
  i.VisibleImpressionZuz = visible(1);
  i.VisibleEcranPlanning = visible(2);
  i.VisibleImpressionPlanning = visible(3);
  return i;
}

// The places of one list of default unavailabilities, sorted, without
// duplicates, moved onto the new grid when there is a conversion.
std::vector<int32_t> PlacesApresLecture(const std::vector<int32_t>& lues, const TGestionConversionGrilleHoraire* conversion) {
  // Going through a set gives the order and removes duplicates even when there is no conversion.
  std::set<int32_t> ensemble(lues.begin(), lues.end());
  if (!conversion) return {ensemble.begin(), ensemble.end()};
  std::set<int32_t> converties;
  for (int32_t q : ensemble) {
    // The test on the maximum comes first because q + 1 would overflow there.
    if (q < std::numeric_limits<int32_t>::max() && ensemble.contains(q + 1)) {
      // Neighbouring places are converted as a start and end pair, and the whole resulting range
      // is inserted, so a run stays continuous on a finer grid. For 4, 5, 6 the pairs (4,5) and
      // (5,6) are converted, then 6, which has no successor, goes alone. The overlaps vanish in
      // the set.
      int32_t debut = q, fin = q + 1;
      // A pair or place the conversion refuses is left out of the result. The 64-bit counter lets
      // the loop end even if `fin` is the largest 32-bit value.
      if (conversion->ConvertirPlaceDebutEtPlaceFin(debut, fin))
        for (int64_t p = debut; p <= fin; ++p) converties.insert(static_cast<int32_t>(p));
    } else {
      int32_t nouvelle = 0;
      if (conversion->ConvertirPlace(q, 0, nouvelle)) converties.insert(nouvelle);
    }
  }
  return {converties.begin(), converties.end()};
}

}  // namespace

// ------------------------------------------------------------ label records

std::string NormaliserLibelleHeure(std::string_view libelle) {
  // A label made only of blanks becomes "00h00", so the hour labels that pass through here are not
  // empty. Sequence labels do not pass through here and may stay empty.
  const std::string_view l = TrimClassique(libelle);
  return l.empty() ? std::string("00h00") : std::string(l);
}

// Decodes one label record in the layout of `version` and leaves the stream just after it. The
// text is returned as stored; trimming is the caller's business.
TypeInfosHeure LireInfosHeure(IFormatter* formateur, const TypeVersion& version) {
  TypeInfosHeure i;
  if (!(version < TypeVersion{12, 0, 0})) {
    if (formateur->LireString(i.StrHeure) < 0) throw EReadError();
    LireBooleen(formateur, i.VisibleEcranZuz);
    LireBooleen(formateur, i.VisibleImpressionZuz);
    LireBooleen(formateur, i.VisibleEcranPlanning);
    LireBooleen(formateur, i.VisibleImpressionPlanning);
    return i;
  }
  // From 10.0.0 up to 12.0.0 the record has four flags and 18 bytes; before that it has two flags
  // and 16 bytes.
  const bool quatreIndicateurs = !(version < TypeVersion{10, 0, 0});
  std::array<uint8_t, cTailleChaineCourte6 + 4> octets{};
  const int32_t taille = static_cast<int32_t>(cTailleChaineCourte6 + (quatreIndicateurs ? 4 : 2));
  // The record is fetched in one piece, and a short read is refused rather than decoded with zeros
  // at its end.
  if (formateur->LireOctets(octets.data(), taille) != taille) throw EReadError();
  // The length is little-endian: the bytes 5 and 0 give 5, whatever the byte order of the machine.
  const uint16_t longueur = static_cast<uint16_t>(octets[0] | (octets[1] << 8));
  std::array<char16_t, 6> caracteres{};
  // All six characters are assembled, low byte first, because the slots beyond the length are also
  // part of the record. The conversion below receives both the stored length and the capacity of
  // six.
  for (size_t c = 0; c < caracteres.size(); ++c)
    caracteres[c] = static_cast<char16_t>(octets[2 + 2 * c] | (octets[3 + 2 * c] << 8));
  i.StrHeure = ChaineCourteVersChaine(longueur, caracteres.data(), caracteres.size());
  const uint8_t* drapeaux = octets.data() + cTailleChaineCourte6;
  i.VisibleEcranZuz = Booleen(drapeaux[0]);
  i.VisibleImpressionZuz = Booleen(drapeaux[1]);
  // Records with two flags say nothing about the planning, so its screen and print flags take the
  // values of the first two.
  i.VisibleEcranPlanning = quatreIndicateurs ? Booleen(drapeaux[2]) : i.VisibleEcranZuz;
  i.VisibleImpressionPlanning = quatreIndicateurs ? Booleen(drapeaux[3]) : i.VisibleImpressionZuz;
  return i;
}

// Produces only the layout that LireInfosHeure expects from 12.0.0 on, so the two must change
// together.
void EcrireInfosHeure(IFormatter* formateur, const TypeInfosHeure& infos) {
  formateur->EcrireString(infos.StrHeure);
  formateur->EcrireBoolean(infos.VisibleEcranZuz);
  formateur->EcrireBoolean(infos.VisibleImpressionZuz);
  formateur->EcrireBoolean(infos.VisibleEcranPlanning);
  formateur->EcrireBoolean(infos.VisibleImpressionPlanning);
}

// Rounds to the nearest minute on the absolute value, so both signs behave alike: 175 gives 60 +
// (75 * 60 + 50) / 100 = 60 + 45 = 105, and -175 gives -105. The work is done in 64 bits because
// the smallest 32-bit value has no 32-bit opposite.
int32_t CentiemesHeureEnMinutes(int32_t centiemes) {
  const int64_t c = centiemes;
  const int64_t a = c < 0 ? -c : c;
  const int64_t m = (a / 100) * 60 + ((a % 100) * 60 + 50) / 100;
  const int64_t r = c < 0 ? -m : m;
  return static_cast<int32_t>(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// --------------------------------------------------------------------- "TPS"

TNetParametresTemps::TNetParametresTemps(TNetBaseTrans* base, TParametresTemps* parametres)
    : TNetParametresBaseKC(base, "TPS", parametres) {}

TParametresTemps* TNetParametresTemps::Temps() const { return static_cast<TParametresTemps*>(Parametres()); }

// Places and hours per day come last here, and the label blocks rely on them for their number of
// records.
void TNetParametresTemps::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresTemps* t = Temps();
  if (!t) return;
  f->EcrireDouble(t->GetPremiereDate().Valeur());
  // The domain travels as its raw 64 bits; the signed type is only the carrier, and Lire casts it
  // back to unsigned.
  f->EcrireInt64(static_cast<int64_t>(t->GetDomaineVerrouillage().FValeur));
  f->EcrireBoolean(t->GetClotureAutomatique());
  f->EcrireCardinal(TJourKC::EnsembleJoursKCEnCardinal(t->GetJoursOuvres()->Valeur()));
  f->EcrireDouble(t->GetDateMajSMS().Valeur());
  f->EcrireCardinal(static_cast<uint32_t>(t->GetPlacesParJour()));
  f->EcrireCardinal(static_cast<uint32_t>(t->GetHeuresParJour()));
}

// All seven fields are read before the first setter, so a truncated block does not leave the day's
// dimensions half changed.
void TNetParametresTemps::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresTemps* t = Temps();
  if (!t) return;
  double premiereDate = 0, dateMajSMS = 0;
  int64_t domaine = 0;
  bool cloture = false;
  uint32_t jours = 0, places = 0, heures = 0;
  LireDouble(f, premiereDate);
  if (f->LireInt64(domaine) < 0) throw EReadError();
  LireBooleen(f, cloture);
  LireCardinal(f, jours);
  LireDouble(f, dateMajSMS);
  LireCardinal(f, places);
  LireCardinal(f, heures);
  t->SetPremiereDate(TDateTime(premiereDate));
  t->SetDomaineVerrouillage(TypeDomaine(static_cast<uint64_t>(domaine)));
  t->SetClotureAutomatique(cloture);
  // The content of the existing working-days object is replaced, not the object itself.
  t->GetJoursOuvres()->SetValeur(TJourKC::CardinalEnEnsembleJoursKC(jours));
  t->SetDateMajSMS(TDateTime(dateMajSMS));
  // The conversion to unsigned in Ecrire and back here restores the same value, even a negative
  // one.
  t->SetPlacesParJour(static_cast<int32_t>(places));
  t->SetHeuresParJour(static_cast<int32_t>(heures));
}

// -------------------------------------------------------------------- "LIBH"

TNetParametresLibelleHeure::TNetParametresLibelleHeure(TNetBaseTrans* base, TParametresLibelleHeure* parametres)
    : TNetParametresBaseKC(base, "LIBH", parametres) {}

TParametresLibelleHeure* TNetParametresLibelleHeure::Libelles() const {
  return static_cast<TParametresLibelleHeure*>(Parametres());
}

void TNetParametresLibelleHeure::Affecter(TParametresLibelleHeure* l, int32_t position, int64_t place,
                                          const TypeInfosHeure& i) {
  // The place arrives in 64 bits so that this test happens before the narrowing. Places outside
  // the label arrays are ignored, which lets callers pass each place they read without a check.
  if (place < 0 || place > cDernierePlaceLibelleHeure) return;
  const auto pos = static_cast<TypePositionPlage>(position);
  const auto p = static_cast<int32_t>(place);
  l->SetHoraire(pos, p, i.StrHeure);
  l->SetVisibleEcranVespra(pos, p, i.VisibleEcranZuz);
  l->SetVisibleImpressionVespra(pos, p, i.VisibleImpressionZuz);
  l->SetVisibleEcranPlanning(pos, p, i.VisibleEcranPlanning);
  l->SetVisibleImpressionPlanning(pos, p, i.VisibleImpressionPlanning);
}

// Writes two records per place, start then end, for each place of the day. No count is stored, so
// Lire has to find the same number of places per day.
void TNetParametresLibelleHeure::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresLibelleHeure* l = Libelles();
  TParametresTemps* t = ParametresBase<TParametresTemps>();
  if (!l || !t) return;
  const int32_t places = t->GetPlacesParJour();
  for (int32_t p = 0; p < places; ++p) {
    for (TypePositionPlage pos : {H_Debut, H_Fin}) {
      // Places beyond the label arrays still get an empty record; skipping them would shift the
      // reading of all that follows.
      EcrireInfosHeure(f, InfosDe(
                              p <= cDernierePlaceLibelleHeure, [&] { return l->GetHoraire(pos, p); },
                              [&](int k) {
                                // The case numbers follow the calls in InfosDe, which is also the
                                // order of the flags in the stream.
                                switch (k) {
                                  case 0: return l->GetVisibleEcranVespra(pos, p);
                                  case 1: return l->GetVisibleImpressionVespra(pos, p);
                                  case 2: return l->GetVisibleEcranPlanning(pos, p);
                                  default: return l->GetVisibleImpressionPlanning(pos, p);
                                }
                              }));
    }
  }
}

// Chooses between two paths: a direct copy when the grid is unchanged, or LireAvecConversion when
// the file was written on another grid.
void TNetParametresLibelleHeure::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresLibelleHeure* l = Libelles();
  TParametresTemps* t = ParametresBase<TParametresTemps>();
  if (!l || !t) return;
  const TypeVersion version = VersionFichier3();
  auto lire = [&] {
    TypeInfosHeure i = LireInfosHeure(f, version);
    i.StrHeure = NormaliserLibelleHeure(i.StrHeure);
    return i;
  };
  // This test must precede any use of the current places per day, since the records then number
  // two per place of the old grid.
  if (const TGestionConversionGrilleHoraire* c = GetGestionConversionGrilleHoraire(FBaseXiKC)) {
    LireAvecConversion(f, *c, version);
    return;
  }
  const int32_t places = t->GetPlacesParJour();
  // Two records per place: 36 places at version 11.0.0 need 72 * 18 = 1296 bytes. A negative place
  // count is treated as zero.
  VerifierNombreEnregistrements(f, 2 * int64_t{std::max(places, 0)}, TailleMinimaleInfosHeure(version));
  for (int32_t p = 0; p < places; ++p) {
    // Separate statements fix the order, start before end; as arguments of one call the two reads
    // could run in either order.
    const TypeInfosHeure debut = lire();
    const TypeInfosHeure fin = lire();
    Affecter(l, H_Debut, p, debut);
    Affecter(l, H_Fin, p, fin);
  }
  // The labels and flags read stay as they are: nothing is derived from them.
}

// Reads the labels of the old grid, then sets on the new grid those that fall on a shared
// boundary. Lire has already checked that the labels and the time parameters exist, so they are
// not tested again here.
void TNetParametresLibelleHeure::LireAvecConversion(IFormatter* f, const TGestionConversionGrilleHoraire& c,
                                                    const TypeVersion& version) {
  TParametresLibelleHeure* l = Libelles();
  TParametresTemps* t = ParametresBase<TParametresTemps>();
  const int64_t p0 = std::max(c.FPlacesParJourAConvertir, 0);
  const int64_t h0 = c.FPlacesParHeureAConvertir;
  VerifierNombreEnregistrements(f, 2 * p0, TailleMinimaleInfosHeure(version));
  // Everything is read before anything is placed: the stream ends up after the block even if no
  // label can be used, and the end label of an earlier place stays at hand.
  std::vector<TypeInfosHeure> debuts, fins;
  debuts.reserve(static_cast<size_t>(p0));
  fins.reserve(static_cast<size_t>(p0));
  for (int64_t i = 0; i < p0; ++i) {
    TypeInfosHeure d = LireInfosHeure(f, version);
    d.StrHeure = NormaliserLibelleHeure(d.StrHeure);
    TypeInfosHeure e = LireInfosHeure(f, version);
    e.StrHeure = NormaliserLibelleHeure(e.StrHeure);
    debuts.push_back(std::move(d));
    fins.push_back(std::move(e));
  }
  // An old grid whose places last over an hour (no place per hour) maps no
  // place: the labels stay as they are.
  if (h0 <= 0 || p0 <= 0) return;
  // P and h describe the new grid, p0 and h0 the old one: places per day and places per hour.
  const int64_t P = t->GetPlacesParJour();
  const int64_t h = t->GetPlacesParHeure();
  // Sets the start label with its flags, but only the flags for the end. The end text belongs to
  // the last old place covered by the new one, and is set separately in the loop.
  auto fixer = [&](int64_t k, const TypeInfosHeure& s, const TypeInfosHeure& e) {
    Affecter(l, H_Debut, k, s);
    if (k < 0 || k > cDernierePlaceLibelleHeure) return;
    const auto p = static_cast<int32_t>(k);
    l->SetVisibleEcranVespra(H_Fin, p, e.VisibleEcranZuz);
    l->SetVisibleImpressionVespra(H_Fin, p, e.VisibleImpressionZuz);
    l->SetVisibleEcranPlanning(H_Fin, p, e.VisibleEcranPlanning);
    l->SetVisibleImpressionPlanning(H_Fin, p, e.VisibleImpressionPlanning);
  };
  // With as many places per hour on both grids, place numbers keep their meaning and labels are
  // copied index to index.
  if (h == h0) {
    for (int64_t p = 0; p < p0; ++p) {
      if (p > P) break;
      Affecter(l, H_Debut, p, debuts[static_cast<size_t>(p)]);
      Affecter(l, H_Fin, p, fins[static_cast<size_t>(p)]);
    }
  } else {
    // The loop includes p0 itself, the boundary that closes the old day, because the end label of
    // the last new place is set from there.
    for (int64_t i = 0; i <= p0; ++i) {
      const int64_t reste = i % h0;
      // Only whole hours are carried over, and half hours when the new grid has several places per
      // hour. With h0 = 4 and h = 2, i = 0, 2, 4 are kept and 1, 3 skipped; with h = 1 only 0, 4,
      // 8 remain. New places between these boundaries are left as they were by this loop.
      if (!(reste == 0 || (h > 1 && reste * 2 == h0))) continue;
      // For h0 = 4 and h = 2, the old boundary 6 becomes the new boundary 3.
      const int64_t k = i * h / h0;
      if (k > P + 1) break;
      // Boundary k ends new place k - 1, which takes the end text of old place i - 1. With h0 = 4
      // and h = 2, i = 4 gives k = 2: new place 1 ends as old place 3 did.
      if (k > 0 && i > 0 && k - 1 <= cDernierePlaceLibelleHeure)
        l->SetHoraire(H_Fin, static_cast<int32_t>(k - 1), fins[static_cast<size_t>(i - 1)].StrHeure);
      if (k > P) break;
      // The old grid holds no place P0: past its last place only the end
      // label of the place before is set.
      if (i < p0) fixer(k, debuts[static_cast<size_t>(i)], fins[static_cast<size_t>(i)]);
    }
  }
  // Hours added to the day: the new places are labelled on from the last
  // end label carried over.
  const int64_t heures0 = p0 / h0;
  if (heures0 < t->GetHeuresParJour()) {
    // First place of the added hours. With 8 old hours and h = 2 it is place 16, so the labels
    // continue from the end of place 15.
    const int64_t premiere = heures0 * h;
    if (premiere >= 1 && premiere - 1 <= cDernierePlaceLibelleHeure && premiere <= cDernierePlaceLibelleHeure) {
      const std::string fin = l->GetHoraire(H_Fin, static_cast<int32_t>(premiere - 1));
      // An empty end label offers no time to continue from, so the added places are then left
      // alone.
      if (!fin.empty()) l->CalculerHoraires(static_cast<int32_t>(premiere), H_Fin, fin, false);
    }
  }
}

// -------------------------------------------------------------------- "LIBS"

TNetParametresLibelleSequence::TNetParametresLibelleSequence(TNetBaseTrans* base,
                                                             TParametresLibelleSequence* parametres)
    : TNetParametresBaseKC(base, "LIBS", parametres) {}

TParametresLibelleSequence* TNetParametresLibelleSequence::Libelles() const {
  return static_cast<TParametresLibelleSequence*>(Parametres());
}

// One record per hour of the day, without a count; hours from 24 on have no entry in the model and
// are written as empty records.
void TNetParametresLibelleSequence::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresLibelleSequence* l = Libelles();
  TParametresTemps* t = ParametresBase<TParametresTemps>();
  if (!l || !t) return;
  const int32_t heures = t->GetHeuresParJour();
  for (int32_t s = 0; s < heures; ++s) {
    EcrireInfosHeure(f, InfosDe(
                            s < 24, [&] { return l->GetHoraire(s); },
                            [&](int k) {
                              switch (k) {
                                case 0: return l->GetVisibleEcranVespra(s);
                                case 1: return l->GetVisibleImpressionVespra(s);
                                case 2: return l->GetVisibleEcranPlanning(s);
                                default: return l->GetVisibleImpressionPlanning(s);
                              }
                            }));
  }
}

// Labels keep their index even under a conversion: only the number of records to read depends on
// the old grid, nothing is moved. The texts are stored as read, without the trimming applied to
// hour labels.
void TNetParametresLibelleSequence::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresLibelleSequence* l = Libelles();
  TParametresTemps* t = ParametresBase<TParametresTemps>();
  if (!l || !t) return;
  // The old day's hours when the grid is converted: the count its writer
  // wrote.
  const TGestionConversionGrilleHoraire* c = GetGestionConversionGrilleHoraire(FBaseXiKC);
  const int64_t nombre = std::max<int64_t>(c ? c->FHeuresParJourAConvertir : t->GetHeuresParJour(), 0);
  const TypeVersion version = VersionFichier3();
  // Records are the 18 raw bytes of the old layout before 12.0.0.
  const TypeVersion lecture = version < TypeVersion{12, 0, 0} ? TypeVersion{10, 0, 0} : version;
  // The minimum size is taken for the layout really used for reading, so a file before 10.0.0 is
  // checked at 18 bytes per record here, not 16.
  VerifierNombreEnregistrements(f, nombre, TailleMinimaleInfosHeure(lecture));
  for (int64_t s = 0; s < nombre; ++s) {
    const TypeInfosHeure i = LireInfosHeure(f, lecture);
    // Records beyond the 24 stored hours are read and discarded, so that the stream still ends
    // after the block.
    if (s >= 24) continue;
    const auto h = static_cast<int32_t>(s);
    l->SetHoraire(h, i.StrHeure);
    l->SetVisibleEcranVespra(h, i.VisibleEcranZuz);
    l->SetVisibleImpressionVespra(h, i.VisibleImpressionZuz);
    l->SetVisibleEcranPlanning(h, i.VisibleEcranPlanning);
    l->SetVisibleImpressionPlanning(h, i.VisibleImpressionPlanning);
  }
}

// ---------------------------------------------------------------------- "DP"

TNetParametresDemiPension::TNetParametresDemiPension(TNetBaseTrans* base, TParametresDemiPension* parametres)
    : TNetParametresBaseKC(base, "DP", parametres) {}

TParametresDemiPension* TNetParametresDemiPension::DemiPension() const {
  return static_cast<TParametresDemiPension*>(Parametres());
}

// The four pauses close the block, each as a flag and a single byte, so a pause place survives
// only between 0 and 255.
void TNetParametresDemiPension::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresDemiPension* d = DemiPension();
  if (!d) return;
  f->EcrireBoolean(d->GetActivation());
  f->EcrireCardinal(static_cast<uint32_t>(d->GetDebut()));
  f->EcrireCardinal(static_cast<uint32_t>(d->GetFin()));
  f->EcrireCardinal(static_cast<uint32_t>(d->GetDuree()));
  f->EcrireCardinal(TMethodesGenresRessources::GenresRessourcesExEnCardinal(d->GetGenresRessources()));
  f->EcrireBoolean(d->GetRegroupementAutourDP());
  f->EcrireCardinal(static_cast<uint32_t>(d->GetEspacementMinimumProfesseur()));
  f->EcrireCardinal(static_cast<uint32_t>(d->GetEspacementMinimumClasse()));
  f->EcrireCardinal(static_cast<uint32_t>(d->GetPlaceDemiJournee()));
  for (int32_t p = 1; p <= 4; ++p) {
    f->EcrireBoolean(d->GetPauseActive(p));
    f->EcrireByte(static_cast<uint8_t>(d->GetPausePlace(p)));
  }
}

// Stores the values read, then repairs those that do not fit the day. The day's length comes from
// the time parameters, which therefore have to be set before this block is read.
void TNetParametresDemiPension::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresDemiPension* d = DemiPension();
  if (!d) return;
  bool activation = false, regroupement = false;
  uint32_t debut = 0, fin = 0, duree = 0, genres = 0, espProf = 0, espClasse = 0, demiJournee = 0;
  std::array<bool, 4> actives{};
  std::array<uint8_t, 4> places{};
  LireBooleen(f, activation);
  LireCardinal(f, debut);
  LireCardinal(f, fin);
  LireCardinal(f, duree);
  LireCardinal(f, genres);
  LireBooleen(f, regroupement);
  LireCardinal(f, espProf);
  LireCardinal(f, espClasse);
  LireCardinal(f, demiJournee);
  for (size_t p = 0; p < 4; ++p) {
    LireBooleen(f, actives[p]);
    if (f->LireByte(places[p]) < 0) throw EReadError();
  }
  // The setters receive the raw values first; the checks below go back through the getters and so
  // judge what the object really holds.
  d->SetActivation(activation);
  d->SetDebut(static_cast<int32_t>(debut));
  d->SetFin(static_cast<int32_t>(fin));
  d->SetDuree(static_cast<int32_t>(duree));
  d->SetGenresRessources(TMethodesGenresRessources::CardinalEnGenresRessourcesEx(genres));
  d->SetRegroupementAutourDP(regroupement);
  d->SetEspacementMinimumProfesseur(static_cast<int32_t>(espProf));
  d->SetEspacementMinimumClasse(static_cast<int32_t>(espClasse));
  d->SetPlaceDemiJournee(static_cast<int32_t>(demiJournee));

  // The places checked against the day (signed comparisons).
  TParametresTemps* t = ParametresBase<TParametresTemps>();
  // Last valid place: 9 for a day of 10 places. Without time parameters it is -1, which makes each
  // place invalid.
  const int64_t derniere = t ? int64_t{t->GetPlacesParJour()} - 1 : -1;
  auto invalide = [&](int64_t place) { return place < 0 || place > derniere; };
  const int64_t lDebut = d->GetDebut(), lDemiJournee = d->GetPlaceDemiJournee();
  // The start and the half-day place vouch for each other: only when both are outside the day is
  // the default start used for both. With 35 as last place, a start of 40 and a half-day place of
  // 16 give a start of 16.
  if (invalide(lDebut) && invalide(lDemiJournee)) {
    d->SetDebut(d->DebutParDefaut());
    d->SetPlaceDemiJournee(d->GetDebut());
  } else if (invalide(lDebut)) {
    d->SetDebut(d->GetPlaceDemiJournee());
  } else if (invalide(lDemiJournee)) {
    d->SetPlaceDemiJournee(d->GetDebut());
  }
  // Tested after the start is settled, since the end must lie strictly after it. An end outside
  // the day is replaced in the same way.
  if (d->GetDebut() >= d->GetFin() || d->GetFin() > derniere) d->SetFin(d->FinParDefaut());
  bool horsJournee = false;
  for (int32_t p = 1; p <= 4; ++p) {
    d->SetPauseActive(p, actives[static_cast<size_t>(p - 1)]);
    const int64_t place = places[static_cast<size_t>(p - 1)];
    // The comparison needs no lower bound, because the place was read as an unsigned byte.
    if (place <= derniere) d->SetPausePlace(p, static_cast<int32_t>(place));
    else horsJournee = true;
  }
  // A single pause outside the day disables all four and resets their places to 0, including those
  // the loop above had just accepted.
  if (horsJournee) {
    for (int32_t p = 1; p <= 4; ++p) {
      d->SetPauseActive(p, false);
      d->SetPausePlace(p, 0);
    }
  }
}

// ----------------------------------------------------------------- "INDISPO"

TNetParametresIndispoParDefaut::TNetParametresIndispoParDefaut(TNetBaseTrans* base,
                                                               TParametresIndispoParDefaut* parametres)
    : TNetParametresBaseKC(base, "INDISPO", parametres) {}

TParametresIndispoParDefaut* TNetParametresIndispoParDefaut::Indispos() const {
  return static_cast<TParametresIndispoParDefaut*>(Parametres());
}

// The four lists follow one another in the order that Lire takes back by index: teachers'
// unavailabilities and wishes, then those of classes.
void TNetParametresIndispoParDefaut::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresIndispoParDefaut* i = Indispos();
  if (!i) return;
  for (const TTableauIntegerPartage& liste :
       {i->GetIndispoParDefautProfesseur(), i->GetVoeuParDefautProfesseur(), i->GetIndispoParDefautClasse(),
        i->GetVoeuParDefautClasse()})
    TValeurBloc<TTableauIntegerPartage>::Ecrire(f, liste);
}

// Stores the lists exactly as read; sorting, removal of duplicates and conversion are left to
// TraiterApresLecture.
void TNetParametresIndispoParDefaut::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresIndispoParDefaut* i = Indispos();
  if (!i) return;
  std::array<TTableauIntegerPartage, 4> listes;
  for (TTableauIntegerPartage& liste : listes) TValeurBloc<TTableauIntegerPartage>::Lire(f, liste);
  i->SetIndispoParDefautProfesseur(listes[0]);
  i->SetVoeuParDefautProfesseur(listes[1]);
  i->SetIndispoParDefautClasse(listes[2]);
  i->SetVoeuParDefautClasse(listes[3]);
}

// Rewrites the four lists in place. Without a conversion a second call changes nothing, but with
// one it would convert places already on the new grid, so it must run once per reading.
void TNetParametresIndispoParDefaut::TraiterApresLecture() {
  TParametresIndispoParDefaut* i = Indispos();
  if (!i) return;
  const TGestionConversionGrilleHoraire* c = GetGestionConversionGrilleHoraire(FBaseXiKC);
  auto traiter = [&](const TTableauIntegerPartage& liste) {
    return TTableauIntegerPartage(PlacesApresLecture(liste.Valeurs(), c));
  };
  i->SetIndispoParDefautProfesseur(traiter(i->GetIndispoParDefautProfesseur()));
  i->SetVoeuParDefautProfesseur(traiter(i->GetVoeuParDefautProfesseur()));
  i->SetIndispoParDefautClasse(traiter(i->GetIndispoParDefautClasse()));
  i->SetVoeuParDefautClasse(traiter(i->GetVoeuParDefautClasse()));
}

// --------------------------------------------------------------------- "SIT"

TNetParametresSite::TNetParametresSite(TNetBaseTrans* base, TParametresSite* parametres)
    : TNetParametresBaseKC(base, "SIT", parametres) {}

TParametresSite* TNetParametresSite::Site() const { return static_cast<TParametresSite*>(Parametres()); }

// Each pause is written as its flag followed by its position, and the two limits on changes come
// last, teacher before pupil.
void TNetParametresSite::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresSite* s = Site();
  if (!s) return;
  f->EcrireInteger(static_cast<int32_t>(s->GetGenreActivation()));
  for (TypeGenrePauseSite g : {gpsPause1, gpsPause2, gpsPause3}) {
    f->EcrireBoolean(s->GetActivationPause(g));
    f->EcrireInteger(s->GetPositionPause(g));
  }
  f->EcrireInteger(s->GetMaxChangements(grsProfesseur));
  f->EcrireInteger(s->GetMaxChangements(grsEleve));
}

// Reads the ten values of the block before setting any, so a short stream leaves the site
// parameters untouched by this method.
void TNetParametresSite::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresSite* s = Site();
  if (!s) return;
  int32_t genre = 0, maxProf = 0, maxEleve = 0;
  std::array<bool, 3> actives{};
  std::array<int32_t, 3> positions{};
  LireInteger(f, genre);
  for (size_t g = 0; g < 3; ++g) {
    LireBooleen(f, actives[g]);
    LireInteger(f, positions[g]);
  }
  LireInteger(f, maxProf);
  LireInteger(f, maxEleve);
  s->SetGenreActivation(static_cast<TypeGenreActivation>(genre));
  for (size_t g = 0; g < 3; ++g) {
    // The index is cast to the pause kind, so this relies on gpsPause1 to gpsPause3 being 0, 1 and
    // 2; Ecrire names them explicitly.
    s->SetActivationPause(static_cast<TypeGenrePauseSite>(g), actives[g]);
    s->SetPositionPause(static_cast<TypeGenrePauseSite>(g), positions[g]);
  }
  s->SetMaxChangements(grsProfesseur, maxProf);
  s->SetMaxChangements(grsEleve, maxEleve);
}

// -------------------------------------------------------------------- "STPR"

TNetParametresStatutProfesseur::TNetParametresStatutProfesseur(TNetBaseTrans* base,
                                                               TParametresStatutProfesseur* parametres)
    : TNetParametresBaseKC(base, "STPR", parametres) {}

TParametresStatutProfesseur* TNetParametresStatutProfesseur::Statut() const {
  return static_cast<TParametresStatutProfesseur*>(Parametres());
}

// Eight integers with no version mark of their own: their order is the only link with the indices
// used in Lire.
void TNetParametresStatutProfesseur::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresStatutProfesseur* s = Statut();
  if (!s) return;
  for (int32_t v : {s->GetAncienApportParDefautProfesseur(), s->GetNbMoisParDefaut(), s->GetT3MinParDefaut(),
                    s->GetCycleT1(), s->GetSeuilHSS(), s->GetMaxHSS(), s->GetSeuilHSA(), s->GetMaxHSA()})
    f->EcrireInteger(v);
}

// Reads eight integers, converts the durations of older files, then distributes them by index.
void TNetParametresStatutProfesseur::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresStatutProfesseur* s = Statut();
  if (!s) return;
  // The indices follow Ecrire's list, with the month count at 1 and the cycle at 3, the two left
  // out of the conversion. In a file before 11.0.0, 150 at index 4 becomes 90 minutes, while 150
  // at index 3 stays 150.
  std::array<int32_t, 8> v{};
  for (int32_t& x : v) LireInteger(f, x);
  // Durations were hundredths of an hour before 11.0.0; the month count
  // and the cycle are not durations.
  if (VersionFichier3() < TypeVersion{11, 0, 0})
    for (size_t k : {0u, 2u, 4u, 5u, 6u, 7u}) v[k] = CentiemesHeureEnMinutes(v[k]);
  s->SetAncienApportParDefautProfesseur(v[0]);
  s->SetNbMoisParDefaut(v[1]);
  s->SetT3MinParDefaut(v[2]);
  s->SetCycleT1(v[3]);
  s->SetSeuilHSS(v[4]);
  s->SetMaxHSS(v[5]);
  s->SetSeuilHSA(v[6]);
  s->SetMaxHSA(v[7]);
}

}  // namespace kc
