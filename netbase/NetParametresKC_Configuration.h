#pragma once
// The parameter blocks of general settings, each choosing its stored layout
// by the file's version:
//   "CFG"             configuration switches (fields added at 10.0.0,
//                     11.0.0 and 12.0.0; those absent keep their values);
//   "Notation"        marks (fields from 11, 12 and 12.0.1 on, whole
//                     versions compared);
//   "ModifTraduction" translation replacement (files before 11.0 also held
//                     the replacements, which become articles of their
//                     table);
//   "PROPRIETES"      last change, identity card, hosted version, product
//                     options and the check flag (forced on for files read
//                     before 12.0.2).

#include "netbase/NetParametresBaseKC.h"

namespace kc {

class TParametresConfiguration;
class TParametresNotation;
class TParametresModificationTraduction;
class TParametresProprietes;

class TNetParametresConfiguration : public TNetParametresBaseKC {
 public:
  TNetParametresConfiguration(TNetBaseTrans* base, TParametresConfiguration* parametres);
  // BaseConsultable is always written True; the SMS prefix is read without
  // its blanks and leading plus sign.
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;
  // Before each write: the two training dates set to 0.
  void PreparerEcriture();

 private:
  TParametresConfiguration* Configuration() const;
};

class TNetParametresNotation : public TNetParametresBaseKC {
 public:
  TNetParametresNotation(TNetBaseTrans* base, TParametresNotation* parametres);
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 private:
  TParametresNotation* Notation() const;
};

class TNetParametresModificationTraduction : public TNetParametresBaseKC {
 public:
  TNetParametresModificationTraduction(TNetBaseTrans* base, TParametresModificationTraduction* parametres);
  // The old replacements' count is checked against the bytes left; a
  // replacement the table refuses (a text already replaced) is skipped.
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;

 private:
  TParametresModificationTraduction* Traduction() const;
};

class TNetParametresProprietes : public TNetParametresBaseKC {
 public:
  TNetParametresProprietes(TNetBaseTrans* base, TParametresProprietes* parametres);
  void Lire(IFormatter* formateur) override;
  void Ecrire(IFormatter* formateur) override;
  // Before each write: the date of the last change (now, 0 in the neutral
  // mode) and the identity card rebuilt from the data-model root.
  void PreparerEcriture();

 private:
  TParametresProprietes* Proprietes() const;
};

}  // namespace kc
