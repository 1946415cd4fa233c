#pragma once
// The parameter blocks of the week grid and of what hangs on it:
//   "TPS"      time settings (first date, locked weeks, days, places, hours);
//   "LIBH"     labels of every place of the day (three stored layouts);
//   "LIBS"     labels of the hours of the day (two stored layouts);
//   "DP"       half-board, its places checked against the grid when read;
//   "INDISPO"  default unavailabilities and wishes (four lists of places);
//   "SIT"      site changes and breaks between sites;
//   "STPR"     default values of teacher statuses (hundredths of an hour
//              before 11.0.0, minutes since).
// "TPS" is read before the blocks that read the places per day from it.
// While the data-model root holds a time-grid conversion, the labels and the
// default unavailabilities are moved from the old grid to the new one.

#include <cstdint>
#include <string>

#include "netbase/NetParametresBaseKC.h"

namespace kc {

class TParametresTemps;
class TParametresLibelleHeure;
class TParametresLibelleSequence;
class TParametresDemiPension;
class TParametresIndispoParDefaut;
class TParametresSite;
class TParametresStatutProfesseur;
class TGestionConversionGrilleHoraire;

// The visible label of a place or an hour, as stored.
struct TypeInfosHeure {
  std::string StrHeure;
  bool VisibleEcranZuz = false;
  bool VisibleImpressionZuz = false;
  bool VisibleEcranPlanning = false;
  bool VisibleImpressionPlanning = false;
};

// One label record of "LIBH" or "LIBS" in the layout of `version` (three
// numbers): before 10.0.0, 16 raw bytes (a six-character short string and
// the two timetable flags, copied onto the planning flags); before 12.0.0,
// 18 raw bytes (the short string and the four flags); since, the string and
// the four flags. A stored length above 6 raises the short string's
// exception.
TypeInfosHeure LireInfosHeure(IFormatter* formateur, const TypeVersion& version);
void EcrireInfosHeure(IFormatter* formateur, const TypeInfosHeure& infos);
// Blanks and control characters trimmed at both ends; then an empty label
// becomes "00h00".
std::string NormaliserLibelleHeure(std::string_view libelle);

// "STPR" values of files before 11.0.0: hundredths of an hour to minutes,
// rounded half up, sign kept (150 -> 90, 133 -> 80).
int32_t CentiemesHeureEnMinutes(int32_t centiemes);

class TNetParametresTemps : public TNetParametresBaseKC {
 public:
  TNetParametresTemps(TNetBaseTrans* base, TParametresTemps* parametres);
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 private:
  TParametresTemps* Temps() const;
};

class TNetParametresLibelleHeure : public TNetParametresBaseKC {
 public:
  TNetParametresLibelleHeure(TNetBaseTrans* base, TParametresLibelleHeure* parametres);
  // The places of the base's grid (the time block's); past the 145 places
  // of the labels, empty records are written and the records read dropped.
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 private:
  TParametresLibelleHeure* Libelles() const;
  void Affecter(TParametresLibelleHeure* libelles, int32_t position, int64_t place, const TypeInfosHeure& infos);
  // The old grid's places moved onto the new grid.
  void LireAvecConversion(IFormatter* formateur, const TGestionConversionGrilleHoraire& conversion,
                          const TypeVersion& version);
};

class TNetParametresLibelleSequence : public TNetParametresBaseKC {
 public:
  TNetParametresLibelleSequence(TNetBaseTrans* base, TParametresLibelleSequence* parametres);
  // The hours of the base's grid; with a time-grid conversion, the old
  // grid's hours. Past the 24 labels, empty records are written and the
  // records read dropped.
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 private:
  TParametresLibelleSequence* Libelles() const;
};

class TNetParametresDemiPension : public TNetParametresBaseKC {
 public:
  TNetParametresDemiPension(TNetBaseTrans* base, TParametresDemiPension* parametres);
  // Places outside the day are replaced: the start and the half-day place
  // by each other (by the default start when both are out), the end by its
  // default when it is not after the start; the breaks all made inactive at
  // place 0 when one of them is out.
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 private:
  TParametresDemiPension* DemiPension() const;
};

class TNetParametresIndispoParDefaut : public TNetParametresBaseKC {
 public:
  TNetParametresIndispoParDefaut(TNetBaseTrans* base, TParametresIndispoParDefaut* parametres);
  // Each list's count is checked against the bytes left.
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;
  // After the parameters were read (also when the file had no such block):
  // each list sorted without duplicates; with a time-grid conversion, its
  // places moved (a pair of consecutive places as a range, filled again;
  // any other place alone), those that cannot be moved dropped.
  void TraiterApresLecture();

 private:
  TParametresIndispoParDefaut* Indispos() const;
};

class TNetParametresSite : public TNetParametresBaseKC {
 public:
  TNetParametresSite(TNetBaseTrans* base, TParametresSite* parametres);
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 private:
  TParametresSite* Site() const;
};

class TNetParametresStatutProfesseur : public TNetParametresBaseKC {
 public:
  TNetParametresStatutProfesseur(TNetBaseTrans* base, TParametresStatutProfesseur* parametres);
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 private:
  TParametresStatutProfesseur* Statut() const;
};

}  // namespace kc
