#pragma once
// The parameter blocks of the base's automatic jobs: exports ("PRMEXPICAL",
// "PRMEXPCARNELIS", "PRMEXPSQL", "PRMEXPTXT"), imports ("PRMIMPSQL",
// "PRMIMPTXT"), backups ("PRMSAUV", "PRMSAUVMONO") and the archive
// ("PRMARCHV"). Their current content is the parameter object's own
// persistence form (TCustomNetParametresAuto); files before 11 held other
// layouts, without tag and kind by kind, which LireAvant11_0_0 reads (the
// container chooses the reader by the file's version). Old readers read
// everything before changing the parameter object: a truncated layout
// raises the formatter's read error and changes nothing.

#include "netbase/NetParametresBaseKC.h"

namespace kc {

class TParametresArchivage;
class TParametresExportICAL;
class TParametresExportCarnelis;
class TParametresExportSQL;
class TParametresExportTexte;
class TParametresImportSQL;
class TParametresImportTexte;
class TParametresSauvegarde;
class TParametresSauvegardeMonoposte;

// Old backup frequencies to hours between backups: backups per day for the
// server ones (2, 4, 6, 12, 24), the chosen position for the single-user
// ones (1 to 5); 24 for any other value.
int32_t HeuresEntreSauvegardes(int32_t sauvegardesParJour);
int32_t HeuresEntreSauvegardesMonoposte(int32_t position);

// A block of the automatic family whose reading needs the base's version.
class TCustomNetParametresAutoKC : public TCustomNetParametresAuto {
 public:
  TCustomNetParametresAutoKC(TNetBaseTrans* base, std::string tag, TParametresBase* parametres);

 protected:
  // The major number of the file's version (0 without base).
  int32_t VersionMajeure() const;
  TNetBaseTrans* FNetBaseKC;
};

class TNetParametresArchivage : public TCustomNetParametresSauvegardeArchivage {
 public:
  TNetParametresArchivage(TNetBaseTrans* base, TParametresArchivage* parametres);
  void LireAvant11_0_0(IFormatter* formateur);
};

class TNetParametresSauvegarde : public TCustomNetParametresSauvegardeArchivage {
 public:
  TNetParametresSauvegarde(TNetBaseTrans* base, TParametresSauvegarde* parametres);
  void LireAvant11_0_0(IFormatter* formateur);
};

class TNetParametresSauvegardeMonoposte : public TCustomNetParametresSauvegardeArchivage {
 public:
  TNetParametresSauvegardeMonoposte(TNetBaseTrans* base, TParametresSauvegardeMonoposte* parametres);
  void LireAvant11_0_0(IFormatter* formateur);
};

class TNetParametresExportICAL : public TCustomNetParametresAutoKC {
 public:
  TNetParametresExportICAL(TNetBaseTrans* base, TParametresExportICAL* parametres);
  // The kinds 0 to 4 and 6 to 11 (before 10: 0 to 4 and 6 to 8), kind by kind.
  void LireAvant11_0_0(IFormatter* formateur);
  // Files 11 to before 12: the tag (checked), then the current layout over
  // the first 17 kinds.
  void LireAvant12_0_0(IFormatter* formateur);
};

class TNetParametresExportCarnelis : public TCustomNetParametresAutoKC {
 public:
  TNetParametresExportCarnelis(TNetBaseTrans* base, TParametresExportCarnelis* parametres);
  void LireAvant11_0_0(IFormatter* formateur);
};

class TNetParametresExportSQL : public TCustomNetParametresAutoKC {
 public:
  TNetParametresExportSQL(TNetBaseTrans* base, TParametresExportSQL* parametres);
  // The encoding is stored from 10 on; before, it becomes 0.
  void LireAvant11_0_0(IFormatter* formateur);
};

class TNetParametresExportTexte : public TCustomNetParametresAutoKC {
 public:
  TNetParametresExportTexte(TNetBaseTrans* base, TParametresExportTexte* parametres);
  // The kinds 0 to 15 (before 10: 0 to 11).
  void LireAvant11_0_0(IFormatter* formateur);
};

class TNetParametresImportTexte : public TCustomNetParametresAutoKC {
 public:
  TNetParametresImportTexte(TNetBaseTrans* base, TParametresImportTexte* parametres);
  // The kinds 0 to 16 (before 10: 0 to 12).
  void LireAvant11_0_0(IFormatter* formateur);
};

// No old layout: files before 11.0.1 have no such block.
class TNetParametresImportSQL : public TCustomNetParametresAutoKC {
 public:
  TNetParametresImportSQL(TNetBaseTrans* base, TParametresImportSQL* parametres);
};

}  // namespace kc
