/*
 * Reads and writes four blocks of general settings, each with the fixed sequence of fields its
 * Ecrire produces. Both directions first run the base class part, then fetch the typed parameter
 * object and stop there when it is null. Ecrire emits the full newest layout, while Lire tests the
 * file's version to know which fields are present. The Lire methods collect their own values in
 * locals and call the setters afterwards, so a failed read throws before those setters run. Two
 * blocks have a PreparerEcriture that changes the parameter object itself and has to run before
 * Ecrire to affect the output.
 */
#include "netbase/NetParametresKC_Configuration.h"

#include "core/base/Exception.h"
#include "core/stream/Parametres.h"
#include "model/Horloge.h"
#include "model/ImportsTraductions.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresModificationTraduction.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "netbase/CarteIdentiteBaseKC.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

// The formatter reports failure by a negative result; these helpers turn it into EReadError so the
// Lire methods can read straight into const locals without testing each call.
bool LireBooleen(IFormatter* f) {
  bool v = false;
  if (f->LireBoolean(v) < 0) throw EReadError();
  return v;
}
int32_t LireInteger(IFormatter* f) {
  int32_t v = 0;
  if (f->LireInteger(v) < 0) throw EReadError();
  return v;
}
uint32_t LireCardinal(IFormatter* f) {
  uint32_t v = 0;
  if (f->LireCardinal(v) < 0) throw EReadError();
  return v;
}
std::string LireChaine(IFormatter* f) {
  std::string v;
  if (f->LireString(v) < 0) throw EReadError();
  return v;
}
TDateTime LireDate(IFormatter* f) {
  TDateTime v;
  if (f->LireDateTime(v) < 0) throw EReadError();
  return v;
}

}  // namespace

// --------------------------------------------------------------------- "CFG"

TNetParametresConfiguration::TNetParametresConfiguration(TNetBaseTrans* base, TParametresConfiguration* parametres)
    : TNetParametresBaseKC(base, "CFG", parametres) {}

// The cast is unchecked and rests on the constructor, which accepts only a
// TParametresConfiguration. A null pointer stays null through it, hence the test in each caller.
TParametresConfiguration* TNetParametresConfiguration::Configuration() const {
  return static_cast<TParametresConfiguration*>(Parametres());
}

// Nothing in the stream names the fields, so their order is the format and must match Lire. A new
// field belongs at the end, with its own version test in Lire; inserted earlier, it would shift
// all later reads.
void TNetParametresConfiguration::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresConfiguration* c = Configuration();
  if (!c) return;
  f->EcrireBoolean(c->GetLienSelonElevesAutresClasses());
  f->EcrireBoolean(c->GetModulesEtCursusActives());
  f->EcrireBoolean(c->GetSuiviModificationPageHTML());
  f->EcrireBoolean(c->GetCFAActive());
  f->EcrireString(c->GetNomFichierHTML());
  f->EcrireBoolean(c->GetGestionParEleves());
  f->EcrireBoolean(c->GetGestionEffectif());
  f->EcrireBoolean(c->GetConserverTrace());
  f->EcrireCardinal(c->GetJoursConservationJournaux());
  f->EcrireInteger(c->GetDateDebutFormation());
  f->EcrireInteger(c->GetDateDernierEnregistrementFormation());
  f->EcrireString(c->GetIndicatifSMSDefaut());
  f->EcrireBoolean(true);  // BaseConsultable
  f->EcrireBoolean(c->GetGestionDesStages());
  // The enumerations pass through uint8_t before being widened, so only their low byte is stored;
  // Lire narrows in the same way.
  f->EcrireCardinal(static_cast<uint8_t>(c->GetDeviseCoutHoraire()));
  f->EcrireCardinal(static_cast<uint8_t>(c->GetGenreLibelleGrille()));
  f->EcrireInteger(c->GetTailleMaximalePieceJointe());
}

// Reads the common fields first, then the ones the version grants, and only then touches the
// configuration object.
void TNetParametresConfiguration::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresConfiguration* c = Configuration();
  if (!c) return;
  const TypeVersion v = VersionFichier3();
  // Several reads may share one declaration because its declarators are initialised from left to
  // right, which keeps the order used by Ecrire.
  const bool lien = LireBooleen(f), modules = LireBooleen(f), suivi = LireBooleen(f), cfa = LireBooleen(f);
  const std::string html = LireChaine(f);
  const bool parEleves = LireBooleen(f), effectif = LireBooleen(f), trace = LireBooleen(f);
  const uint32_t jours = LireCardinal(f);
  const int32_t debutFormation = LireInteger(f), dernierEnregistrement = LireInteger(f);
  const std::string indicatif = LireChaine(f);
  const bool consultable = LireBooleen(f);
  // The fields added by later versions start from the object's current values. The setters below
  // can then run unconditionally: a field absent from the file is simply set to what it already
  // was.
  bool stages = c->GetGestionDesStages();
  TypeDevise devise = c->GetDeviseCoutHoraire();
  TypeGenreLibelleGrille genreLibelle = c->GetGenreLibelleGrille();
  int32_t taille = c->GetTailleMaximalePieceJointe();
  // A file at 10.5.0 passes this test but neither of the next two, so it supplies the internships
  // flag and the currency while the label kind and the maximum size keep their current values.
  if (!(v < TypeVersion{10, 0, 0})) {
    stages = LireBooleen(f);
    // Only the low byte of the stored cardinal counts: 258 would give the value 2.
    devise = static_cast<TypeDevise>(static_cast<uint8_t>(LireCardinal(f)));
  }
  if (!(v < TypeVersion{11, 0, 0})) genreLibelle = static_cast<TypeGenreLibelleGrille>(static_cast<uint8_t>(LireCardinal(f)));
  if (!(v < TypeVersion{12, 0, 0})) taille = LireInteger(f);
  c->SetLienSelonElevesAutresClasses(lien);
  c->SetModulesEtCursusActives(modules);
  c->SetSuiviModificationPageHTML(suivi);
  c->SetCFAActive(cfa);
  c->SetNomFichierHTML(html);
  c->SetGestionParEleves(parEleves);
  c->SetGestionEffectif(effectif);
  c->SetConserverTrace(trace);
  c->SetJoursConservationJournaux(jours);
  c->SetDateDebutFormation(debutFormation);
  c->SetDateDernierEnregistrementFormation(dernierEnregistrement);
  c->SetIndicatifSMSDefaut(IndicatifSansPlus(indicatif));
  c->SetBaseConsultable(consultable);
  c->SetGestionDesStages(stages);
  c->SetDeviseCoutHoraire(devise);
  c->SetGenreLibelleGrille(genreLibelle);
  c->SetTailleMaximalePieceJointe(taille);
}

// Ecrire outputs both dates as it finds them, so this has to be called first. The zeros stay in
// the configuration object after the write.
void TNetParametresConfiguration::PreparerEcriture() {
  TParametresConfiguration* c = Configuration();
  if (!c) return;
  c->SetDateDebutFormation(0);
  c->SetDateDernierEnregistrementFormation(0);
}

// ---------------------------------------------------------------- "Notation"

TNetParametresNotation::TNetParametresNotation(TNetBaseTrans* base, TParametresNotation* parametres)
    : TNetParametresBaseKC(base, "Notation", parametres) {}

// As in the configuration block, the constructor's parameter type is what makes this cast hold.
TParametresNotation* TNetParametresNotation::Notation() const {
  return static_cast<TParametresNotation*>(Parametres());
}

// The seven flags go out in the order of the braces, which Lire takes back as b[0] to b[6]; a
// change to one list must be made in the other.
void TNetParametresNotation::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresNotation* n = Notation();
  if (!n) return;
  f->EcrireInteger(n->GetBaremeNotation());
  for (bool b : {n->GetProfService(), n->GetMoyenneMatiere(), n->GetAvecSousService(), n->GetMoyenneSousService(),
                 n->GetAppreciationSousService(), n->GetProfSousService(), n->GetMatiereSousService()})
    f->EcrireBoolean(b);
  f->EcrireString(n->GetHintRattrapage());
}

// The layout grows in three steps. Version 11 holds only the scale, 12.0.0 adds the seven flags,
// and 12.0.1 adds the hint text.
void TNetParametresNotation::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresNotation* n = Notation();
  if (!n) return;
  // Whole versions compared: 11.0.0.0 is at least 11.
  const TypeVersion v = VersionFichier();
  // Nothing of this block's own fields is stored before 11, so not a byte is consumed here and the
  // current values remain.
  if (v < TypeVersion{11}) return;
  const int32_t bareme = LireInteger(f);
  // The flags must not be read for an 11.x file: the bytes that follow the scale there are not
  // part of these fields.
  if (v < TypeVersion{12}) {
    n->SetBaremeNotation(bareme);
    return;
  }
  bool b[7];
  for (bool& x : b) x = LireBooleen(f);
  // For a file at exactly 12.0.0 the hint keeps its current text, since the setter below runs in
  // either case.
  std::string hint = n->GetHintRattrapage();
  if (!(v < TypeVersion{12, 0, 1})) hint = LireChaine(f);
  n->SetBaremeNotation(bareme);
  n->SetProfService(b[0]);
  n->SetMoyenneMatiere(b[1]);
  n->SetAvecSousService(b[2]);
  n->SetMoyenneSousService(b[3]);
  n->SetAppreciationSousService(b[4]);
  n->SetProfSousService(b[5]);
  n->SetMatiereSousService(b[6]);
  n->SetHintRattrapage(hint);
}

// --------------------------------------------------------- "ModifTraduction"

TNetParametresModificationTraduction::TNetParametresModificationTraduction(
    TNetBaseTrans* base, TParametresModificationTraduction* parametres)
    : TNetParametresBaseKC(base, "ModifTraduction", parametres) {}

TParametresModificationTraduction* TNetParametresModificationTraduction::Traduction() const {
  return static_cast<TParametresModificationTraduction*>(Parametres());
}

// Only the flag is written; the replacements themselves are no longer part of this block, so Lire
// looks for them in older files alone.
void TNetParametresModificationTraduction::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  if (TParametresModificationTraduction* t = Traduction()) f->EcrireBoolean(t->GetAvecRemplacement());
}

// The whole block is consumed before the flag is set or any article is created, so a truncated
// list leaves both the flag and the table untouched by this method.
void TNetParametresModificationTraduction::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresModificationTraduction* t = Traduction();
  if (!t) return;
  const bool avec = LireBooleen(f);
  std::vector<TypeModificationTraduction> anciennes;
  if (TypeVersion(VersionFichier(), 2) < TypeVersion{11, 0}) {
    int32_t nombre = 0;
    // Two strings of at least their length each.
    LireNombreElements(f, nombre, 8);
    // Reserving comes after the count has been checked against the bytes left, at 8 bytes per
    // pair, so a corrupt count cannot ask for a huge allocation.
    anciennes.reserve(static_cast<size_t>(nombre));
    for (int32_t i = 0; i < nombre; ++i) {
      TypeModificationTraduction m;
      m.ValeurDefaut = LireChaine(f);
      m.ValeurModifiee = LireChaine(f);
      anciennes.push_back(std::move(m));
    }
  }
  t->SetAvecRemplacement(avec);
  if (anciennes.empty()) return;
  // Without a data-model root or without the table, the old replacements are dropped and only the
  // flag is kept.
  auto* table = FBaseXiKC ? FBaseXiKC->ChercherTable<TXiModificationTraduction_Base>() : nullptr;
  if (!table) return;
  for (TypeModificationTraduction& m : anciennes) {
    // The try block surrounds a single creation, so one refused replacement does not prevent the
    // following ones from being added.
    try {
      table->Creer(m);
    } catch (const Exception&) {
      // A text already replaced: the first replacement stays.
    }
  }
}

// -------------------------------------------------------------- "PROPRIETES"

TNetParametresProprietes::TNetParametresProprietes(TNetBaseTrans* base, TParametresProprietes* parametres)
    : TNetParametresBaseKC(base, "PROPRIETES", parametres) {}

TParametresProprietes* TNetParametresProprietes::Proprietes() const {
  return static_cast<TParametresProprietes*>(Parametres());
}

// The canary sits between the date and the identity card, and Lire checks it at that same
// position. Moving it on one side only would break the reading.
void TNetParametresProprietes::Ecrire(IFormatter* f) {
  TNetParametresBaseKC::Ecrire(f);
  TParametresProprietes* p = Proprietes();
  if (!p) return;
  f->EcrireDateTime(p->GetDateDerniereModification());
  EcrireCanary(f);
  f->EcrireString(p->GetCarteIdentite());
  f->EcrireBoolean(p->GetVersionHebergee());
  f->EcrireCardinal(p->GetOptionsProduit());
  f->EcrireBoolean(p->GetVerificationBaseNecessaire());
}

// The last change, the canary and the identity card are present in each version; the three fields
// after them exist from 11.0.0 on.
void TNetParametresProprietes::Lire(IFormatter* f) {
  TNetParametresBaseKC::Lire(f);
  TParametresProprietes* p = Proprietes();
  if (!p) return;
  const TDateTime date = LireDate(f);
  VerifierCanary(f);
  const std::string carte = LireChaine(f);
  // The check flag has three sources in rising priority: the current value, the stored one, and
  // the forced true below. An 11.0.0 file that stores false still ends with true when the base was
  // read from such a file.
  bool hebergee = p->GetVersionHebergee(), verification = p->GetVerificationBaseNecessaire();
  uint32_t options = p->GetOptionsProduit();
  if (!(VersionFichier3() < TypeVersion{11, 0, 0})) {
    hebergee = LireBooleen(f);
    options = LireCardinal(f);
    verification = LireBooleen(f);
  }
  // Bases read from files before 12.0.2 are checked.
  if (FNetBaseKC && TypeVersion(FNetBaseKC->GetVersionLue(), 3) < TypeVersion{12, 0, 2}) verification = true;
  p->SetDateDerniereModification(date);
  p->SetCarteIdentite(carte);
  p->SetVersionHebergee(hebergee);
  p->SetOptionsProduit(options);
  p->SetVerificationBaseNecessaire(verification);
}

// Refreshes the values that Ecrire then outputs, so it must come first. The new date and card
// remain in the parameter object afterwards.
void TNetParametresProprietes::PreparerEcriture() {
  TParametresProprietes* p = Proprietes();
  if (!p) return;
  const bool neutre = FNetBaseKC && FNetBaseKC->EstEnEtat(static_cast<TypeEtatNetBase>(13));
  p->SetDateDerniereModification(neutre ? TDateTime() : MaintenantModele());
  // The card is rebuilt whether or not the neutral state applies, and becomes an empty text when
  // there is no data-model root.
  p->SetCarteIdentite(FBaseXiKC ? TexteCarteIdentite(*FBaseXiKC, FNetBaseKC) : std::string());
}

}  // namespace kc
