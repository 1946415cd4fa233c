/*
 * Converts the parameter blocks of automatic exports, imports, backups and archiving from older
 * file layouts into the current parameter objects. Each old reader pulls its fields through
 * TLectureAncienne, which turns a negative formatter result into EReadError, and calls the
 * object's setters only after the last read. Blocks with a single group of fields hold the values
 * in locals; blocks repeated by kind queue their setter calls with Puis and run them with
 * Appliquer. The order of the reads is the file format itself, so it must not be changed, whereas
 * the setters come afterwards. Where a layout differs before version 10, VersionMajeure picks the
 * variant.
 */
#include "netbase/NetParametresKC_Auto.h"

#include <functional>
#include <vector>

#include "core/base/Exception.h"
#include "core/crypto/LoginChiffre.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresSauvegarde.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

// Reads an old layout and keeps the changes to make once everything was
// read, so that a truncated layout changes nothing.
class TLectureAncienne {
 public:
  // The formatter is only borrowed and must outlive this reader. Every read advances its stream,
  // so the reader has no position of its own.
  explicit TLectureAncienne(IFormatter* f) : F(f) {}

  std::string Chaine() {
    std::string v;
    if (F->LireString(v) < 0) throw EReadError();
    return v;
  }
  bool Booleen() {
    bool v = false;
    if (F->LireBoolean(v) < 0) throw EReadError();
    return v;
  }
  uint8_t Octet() {
    uint8_t v = 0;
    if (F->LireByte(v) < 0) throw EReadError();
    return v;
  }
  int32_t Entier() {
    int32_t v = 0;
    if (F->LireInteger(v) < 0) throw EReadError();
    return v;
  }
  TDateTime Date() {
    double v = 0;
    if (F->LireDouble(v) < 0) throw EReadError();
    return TDateTime(v);
  }
  // Goes through the block codec of T, the form LireAvant12_0_0 needs for frequencies and times;
  // the layouts before 11 hold these as a plain byte and a double, read with Octet and Date.
  template <class T>
  T Valeur() {
    T v{};
    TValeurBloc<T>::Lire(F, v);
    return v;
  }

  // The action runs later, so it must capture its values by copy: locals of the reading loop are
  // gone by then.
  void Puis(std::function<void()> action) { FActions.push_back(std::move(action)); }
  // Runs the actions in the order they were queued. The list is not emptied, so a second call
  // would run them all again.
  void Appliquer() {
    for (auto& a : FActions) a();
  }

 private:
  IFormatter* F;
  std::vector<std::function<void()>> FActions;
};

// Blanks and control characters trimmed at both ends.
std::string Rogner(const std::string& s) { return std::string(TrimClassique(s)); }

// The stored byte is taken as the enumerator's number, so renumbering TypeFrequenceImportExport
// would change the meaning of old files.
TypeFrequenceImportExport Frequence(uint8_t octet) { return static_cast<TypeFrequenceImportExport>(octet); }

}  // namespace

// The listed counts give 24 divided by the count, for example 6 backups a day become one every 4
// hours. Any other count, such as 0, 1 or 3, gives 24.
int32_t HeuresEntreSauvegardes(int32_t sauvegardesParJour) {
  switch (sauvegardesParJour) {
    case 2: return 12;
    case 4: return 6;
    case 6: return 4;
    case 12: return 2;
    case 24: return 1;
    default: return 24;
  }
}

// The argument is a rank in a list, not a count, so the two conversions are not interchangeable: 4
// gives 2 hours here but 6 hours in HeuresEntreSauvegardes.
int32_t HeuresEntreSauvegardesMonoposte(int32_t position) {
  switch (position) {
    case 1: return 12;
    case 2: return 6;
    case 3: return 4;
    case 4: return 2;
    case 5: return 1;
    default: return 24;
  }
}

TCustomNetParametresAutoKC::TCustomNetParametresAutoKC(TNetBaseTrans* base, std::string tag,
                                                       TParametresBase* parametres)
    : TCustomNetParametresAuto(base, std::move(tag), parametres), FNetBaseKC(base) {}

// The 0 returned without base passes the "before 10" tests of the old readers, which then expect
// the oldest layout.
int32_t TCustomNetParametresAutoKC::VersionMajeure() const {
  return FNetBaseKC ? FNetBaseKC->GetVersionFichier().VersionMajeure() : 0;
}

// ----------------------------------------------------- backups and archive

TNetParametresArchivage::TNetParametresArchivage(TNetBaseTrans* base, TParametresArchivage* parametres)
    : TCustomNetParametresSauvegardeArchivage(base, "PRMARCHV", parametres) {}

void TNetParametresArchivage::LireAvant11_0_0(IFormatter* f) {
  // The constructor accepts only a TParametresArchivage, which is what the static_cast relies on.
  // The other old readers follow the same pattern with their own type.
  auto* p = static_cast<TParametresArchivage*>(Parametres());
  // Without parameter object the method returns before any read, so the stream does not move.
  if (!p) return;
  TLectureAncienne l(f);
  const bool actif = l.Booleen();
  const TDateTime heure = l.Date();
  const int32_t nombre = l.Entier();
  const std::string repertoire = Rogner(l.Chaine());
  const TDateTime prochain = l.Date();
  // The old layout has one flag for what are now three settings: photos, attached documents and
  // letter templates all receive this value.
  const bool avec = l.Booleen();
  p->SetArchivageActif(actif);
  p->SetHeureArchivage(heure);
  p->SetNombreArchivesMax(nombre);
  p->SetRepertoireArchivage(repertoire);
  p->SetDateProchainArchivage(prochain);
  p->SetAvecPhoto(avec);
  p->SetAvecDocJoint(avec);
  p->SetAvecLettreType(avec);
}

TNetParametresSauvegarde::TNetParametresSauvegarde(TNetBaseTrans* base, TParametresSauvegarde* parametres)
    : TCustomNetParametresSauvegardeArchivage(base, "PRMSAUV", parametres) {}

void TNetParametresSauvegarde::LireAvant11_0_0(IFormatter* f) {
  auto* p = static_cast<TParametresSauvegarde*>(Parametres());
  if (!p) return;
  TLectureAncienne l(f);
  const bool active = l.Booleen();
  // The file holds a number of backups per day, while the parameter object takes hours between
  // backups.
  const int32_t frequence = HeuresEntreSauvegardes(l.Entier());
  const std::string repertoire = Rogner(l.Chaine());
  const TDateTime date = l.Date();
  p->SetSauvegardeActive(active);
  p->SetFrequenceSauvegarde(frequence);
  p->SetRepertoireSauvegarde(repertoire);
  p->SetDateDerniereSauvegarde(date);
}

TNetParametresSauvegardeMonoposte::TNetParametresSauvegardeMonoposte(TNetBaseTrans* base,
                                                                     TParametresSauvegardeMonoposte* parametres)
    : TCustomNetParametresSauvegardeArchivage(base, "PRMSAUVMONO", parametres) {}

void TNetParametresSauvegardeMonoposte::LireAvant11_0_0(IFormatter* f) {
  auto* p = static_cast<TParametresSauvegardeMonoposte*>(Parametres());
  if (!p) return;
  TLectureAncienne l(f);
  const bool active = l.Booleen();
  // Here the directory comes before the frequency, the reverse of the server block, and it is kept
  // as stored, without trimming.
  const std::string repertoire = l.Chaine();
  const int32_t frequence = HeuresEntreSauvegardesMonoposte(l.Entier());
  const TDateTime date = l.Date();
  p->SetSauvegardeActive(active);
  p->SetRepertoireSauvegarde(repertoire);
  p->SetFrequenceSauvegarde(frequence);
  p->SetDateDerniereSauvegarde(date);
}

// ------------------------------------------------------------------- exports

TNetParametresExportICAL::TNetParametresExportICAL(TNetBaseTrans* base, TParametresExportICAL* parametres)
    : TCustomNetParametresAutoKC(base, "PRMEXPICAL", parametres) {}

void TNetParametresExportICAL::LireAvant11_0_0(IFormatter* f) {
  auto* p = static_cast<TParametresExportICAL*>(Parametres());
  if (!p) return;
  // Bit k set means that kind k is in the file. 0x01DF has bits 0 to 4 and 6 to 8, 0x0FDF adds 9
  // to 11; bit 5 is clear in both.
  const uint32_t masque = VersionMajeure() < 10 ? 0x01DF : 0x0FDF;
  TLectureAncienne l(f);
  for (int k = 0; k < 19; ++k) {
    // A kind absent from the file must be skipped without reading, or it would consume the fields
    // of the next one. Its settings in the parameter object stay as they are.
    if (!(masque & (1u << k))) continue;
    const auto g = static_cast<TypeGenreRessourceImp>(k);
    // Declarators separated by commas are initialised from left to right, so the three strings are
    // read in file order. Passing these reads as arguments of one call would not guarantee that
    // order.
    const std::string repertoire = l.Chaine(), nomFichier = l.Chaine(), extension = l.Chaine();
    const bool actif = l.Booleen();
    const TypeFrequenceImportExport frequence = Frequence(l.Octet());
    const TDateTime heure = l.Date();
    const int32_t intervalle = l.Entier();
    const bool avecUID = l.Booleen(), avecCle = l.Booleen();
    // Queued rather than applied, because a read for a later kind may still throw. The captures
    // copy the values and the pointer p.
    l.Puis([=] {
      p->SetRepertoire(g, repertoire);
      p->SetNomFichier(g, nomFichier);
      p->SetExtension(g, extension);
      p->SetActif(g, actif);
      p->SetFrequence(g, frequence);
      p->SetHeure(g, heure);
      p->SetIntervalle(g, intervalle);
      p->SetNomFichierAvecUID(g, avecUID);
      p->SetNomFichierAvecCleUnique(g, avecCle);
    });
  }
  l.Appliquer();
}

void TNetParametresExportICAL::LireAvant12_0_0(IFormatter* f) {
  // The tag is read before the test for a parameter object, so it is consumed even when there is
  // none.
  LireNom(f);
  auto* p = static_cast<TParametresExportICAL*>(Parametres());
  if (!p) return;
  constexpr int cGenres = 17;  // up to "MatiereImp"
  TLectureAncienne l(f);
  // Reads one field for all 17 kinds, since this layout runs field by field and not kind by kind:
  // 17 directories, then 17 file names, and so on. lire is called at once; affecter is copied into
  // the queued action with the kind and the value, so it may not refer to locals of this lambda.
  auto champ = [&](auto lire, auto affecter) {
    for (int k = 0; k < cGenres; ++k) {
      auto v = lire();
      l.Puis([=] { affecter(static_cast<TypeGenreRessourceImp>(k), v); });
    }
  };
  // The order of these nine calls is the order of the fields in the file.
  champ([&] { return l.Chaine(); }, [p](TypeGenreRessourceImp g, const std::string& v) { p->SetRepertoire(g, v); });
  champ([&] { return l.Chaine(); }, [p](TypeGenreRessourceImp g, const std::string& v) { p->SetNomFichier(g, v); });
  champ([&] { return l.Chaine(); }, [p](TypeGenreRessourceImp g, const std::string& v) { p->SetExtension(g, v); });
  champ([&] { return l.Booleen(); }, [p](TypeGenreRessourceImp g, bool v) { p->SetActif(g, v); });
  champ([&] { return l.Valeur<TypeFrequenceImportExport>(); },
        [p](TypeGenreRessourceImp g, TypeFrequenceImportExport v) { p->SetFrequence(g, v); });
  champ([&] { return l.Valeur<TDateTime>(); }, [p](TypeGenreRessourceImp g, TDateTime v) { p->SetHeure(g, v); });
  champ([&] { return l.Entier(); }, [p](TypeGenreRessourceImp g, int32_t v) { p->SetIntervalle(g, v); });
  champ([&] { return l.Booleen(); }, [p](TypeGenreRessourceImp g, bool v) { p->SetNomFichierAvecUID(g, v); });
  champ([&] { return l.Booleen(); }, [p](TypeGenreRessourceImp g, bool v) { p->SetNomFichierAvecCleUnique(g, v); });
  // Reached only if all 9 times 17 values, 153 in total, were read without an exception.
  l.Appliquer();
}

TNetParametresExportCarnelis::TNetParametresExportCarnelis(TNetBaseTrans* base, TParametresExportCarnelis* parametres)
    : TCustomNetParametresAutoKC(base, "PRMEXPCARNELIS", parametres) {}

void TNetParametresExportCarnelis::LireAvant11_0_0(IFormatter* f) {
  auto* p = static_cast<TParametresExportCarnelis*>(Parametres());
  if (!p) return;
  TLectureAncienne l(f);
  const std::string repertoire = l.Chaine();
  const bool actif = l.Booleen();
  const TypeFrequenceImportExport frequence = Frequence(l.Octet());
  const TDateTime heure = l.Date();
  const int32_t intervalle = l.Entier();
  // Stored as one byte after the interval and converted by its number, like the frequency.
  const auto gestion = static_cast<TypeGestionGroupeExportVersCarnelis>(l.Octet());
  p->SetRepertoire(repertoire);
  p->SetActif(actif);
  p->SetFrequence(frequence);
  p->SetHeure(heure);
  p->SetIntervalle(intervalle);
  p->SetGestionGroupe(gestion);
}

TNetParametresExportSQL::TNetParametresExportSQL(TNetBaseTrans* base, TParametresExportSQL* parametres)
    : TCustomNetParametresAutoKC(base, "PRMEXPSQL", parametres) {}

void TNetParametresExportSQL::LireAvant11_0_0(IFormatter* f) {
  auto* p = static_cast<TParametresExportSQL*>(Parametres());
  if (!p) return;
  TLectureAncienne l(f);
  const std::string repertoire = l.Chaine();
  const bool actif = l.Booleen();
  const TypeFrequenceImportExport frequence = Frequence(l.Octet());
  const TDateTime heure = l.Date();
  const int32_t intervalle = l.Entier();
  const auto format = static_cast<TypeFormatSpecifiqueSQL>(l.Octet());
  const std::string nomFichier = l.Chaine();
  // Only the chosen branch of the conditional is evaluated, so before 10 no byte is consumed; the
  // old layout ends with the file name.
  const auto encodage = static_cast<TypeEncodageFichier>(VersionMajeure() < 10 ? 0 : l.Octet());
  p->SetRepertoire(repertoire);
  p->SetActif(actif);
  p->SetFrequence(frequence);
  p->SetHeure(heure);
  p->SetIntervalle(intervalle);
  p->SetFormat(format);
  p->SetNomFichier(nomFichier);
  p->SetEncodage(encodage);
}

TNetParametresExportTexte::TNetParametresExportTexte(TNetBaseTrans* base, TParametresExportTexte* parametres)
    : TCustomNetParametresAutoKC(base, "PRMEXPTXT", parametres) {}

void TNetParametresExportTexte::LireAvant11_0_0(IFormatter* f) {
  auto* p = static_cast<TParametresExportTexte*>(Parametres());
  if (!p) return;
  // Index of the last kind, included by the loop: 12 kinds before version 10, 16 from then on.
  const int dernier = VersionMajeure() < 10 ? 11 : 15;
  TLectureAncienne l(f);
  for (int k = 0; k <= dernier; ++k) {
    const auto g = static_cast<TypeExportAsciiAutomatique>(k);
    const std::string nomFormat = l.Chaine(), repertoire = l.Chaine(), nomFichier = l.Chaine(),
                      extension = l.Chaine();
    const bool actif = l.Booleen();
    const TypeFrequenceImportExport frequence = Frequence(l.Octet());
    const TDateTime heure = l.Date();
    const int32_t intervalle = l.Entier();
    // Each kind's eight setters wait until the last kind is read, so an error at kind 7 leaves
    // kinds 0 to 6 untouched too.
    l.Puis([=] {
      p->SetNomFormat(g, nomFormat);
      p->SetRepertoire(g, repertoire);
      p->SetNomFichier(g, nomFichier);
      p->SetExtension(g, extension);
      p->SetActif(g, actif);
      p->SetFrequence(g, frequence);
      p->SetHeure(g, heure);
      p->SetIntervalle(g, intervalle);
    });
  }
  l.Appliquer();
}

// ------------------------------------------------------------------- imports

TNetParametresImportTexte::TNetParametresImportTexte(TNetBaseTrans* base, TParametresImportTexte* parametres)
    : TCustomNetParametresAutoKC(base, "PRMIMPTXT", parametres) {}

void TNetParametresImportTexte::LireAvant11_0_0(IFormatter* f) {
  auto* p = static_cast<TParametresImportTexte*>(Parametres());
  if (!p) return;
  // The last index again, one higher than for the text exports: 13 kinds before version 10, 17
  // from then on.
  const int dernier = VersionMajeure() < 10 ? 12 : 16;
  TLectureAncienne l(f);
  for (int k = 0; k <= dernier; ++k) {
    const auto g = static_cast<TypeImportAsciiAutomatique>(k);
    // An import kind has only a format name and a directory as strings, without the file name and
    // extension of the text export layout.
    const std::string nomFormat = l.Chaine(), repertoire = l.Chaine();
    const bool actif = l.Booleen();
    const TypeFrequenceImportExport frequence = Frequence(l.Octet());
    const TDateTime heure = l.Date();
    const int32_t intervalle = l.Entier();
    l.Puis([=] {
      p->SetNomFormat(g, nomFormat);
      p->SetRepertoire(g, repertoire);
      p->SetActif(g, actif);
      p->SetFrequence(g, frequence);
      p->SetHeure(g, heure);
      p->SetIntervalle(g, intervalle);
    });
  }
  l.Appliquer();
}

// Only the tag is specific to this block; reading and writing come from TCustomNetParametresAuto.
TNetParametresImportSQL::TNetParametresImportSQL(TNetBaseTrans* base, TParametresImportSQL* parametres)
    : TCustomNetParametresAutoKC(base, "PRMIMPSQL", parametres) {}

}  // namespace kc
