// The twenty parameter blocks of a product base read from arbitrary bytes, in
// their current and older layouts, as base files and the data server bring
// them; and the identity card's text read through the XML formatter.
//   byte 0: the block and its reader (current, before 11, before 12), or the
//           card;
//   byte 1: the file version (bits 0-2) and whether the root holds a
//           time-grid conversion (bit 3);
//   bytes 2-5: the grid (places, hours a day) and the old grid of the
//           conversion;
//   the rest: the block's bytes (or the card's text).
// Whatever a block read without error is written again, and the default
// unavailabilities are sorted and converted as after a base's parameters.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/Exception.h"
#include "core/stream/FormateurTexte.h"
#include "fuzz/LecteurOctets.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "tests/netbase/ParametresKCEssai.h"

namespace {

using namespace kc;
using essai_parametres::TBaseParametresKC;

const TypeVersion cVersions[] = {
    TypeVersion{8, 0, 0, 0},  TypeVersion{9, 5, 0, 0},  TypeVersion{10, 0, 0, 0}, TypeVersion{11, 0, 0, 0},
    TypeVersion{11, 0, 1, 0}, TypeVersion{12, 0, 0, 0}, TypeVersion{12, 0, 1, 0}, TypeVersion{12, 0, 5, 0},
};

// One base per file version, kept for the process (a root per input is too
// slow to fuzz).
TBaseParametresKC& Base(size_t version) {
  static std::unique_ptr<TBaseParametresKC> bases[std::size(cVersions)];
  if (!bases[version]) bases[version] = std::make_unique<TBaseParametresKC>(cVersions[version]);
  return *bases[version];
}

// The card's elements in order, read as the formatter reads them.
void LireCarte(IFormatter* f) {
  static const char* const cNombres[] = {"NBMATIERES", "NBPROFS",   "NBCLASSES", "NBTDS",      "NBOPTIONS",
                                         "NBGROUPES",  "NBSALLES",  "NBSITES"};
  std::string texte;
  uint32_t n = 0;
  bool b = false;
  TDateTime d;
  f->DebutLectureSection("CARTEIDENTITE");
  f->DebutLectureSection("VERSION");
  f->LireString(texte);
  f->FinLectureSection();
  for (const char* nom : cNombres) {
    f->DebutLectureSection(nom);
    f->LireCardinal(n);
    f->FinLectureSection();
  }
  f->DebutLectureSection("AVECGESTIONSITES");
  f->LireBoolean(b);
  f->DebutLectureSection("DATEECRITURE");
  f->LireDateTime(d);
  f->DebutLectureSection("NOMBASEORIGINAL");
  f->LireString(texte);
  f->FinLectureSection();
}

}  // namespace

// The bases are made before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (size_t i = 0; i < std::size(cVersions); ++i) Base(i);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  fuzz::TLecteur l{data, size};
  const uint8_t choix = l.Octet();
  const uint8_t options = l.Octet();
  const int32_t places = l.Octet() % 160, heures = 1 + l.Octet() % 30;
  const int32_t anciennesPlaces = l.Octet() % 160, anciennesParHeure = l.Octet() % 5;
  const std::string octets = l.Octets(l.reste);

  if (choix == 255) {  // the card's text
    TMemoryStream flux;
    flux.Write(octets.data(), static_cast<int64_t>(octets.size()));
    flux.SetPosition(0);
    TPossede<TFormateurXml> f(Nouveau<TFormateurXml>("", false, &flux));
    try {
      LireCarte(f.get());
    } catch (const Exception&) {
    }
    return 0;
  }

  TBaseParametresKC& b = Base(options % std::size(cVersions));
  b.Grille(places, heures);
  if (options & 8) {
    auto g = std::make_unique<TGestionConversionGrilleHoraire>(TJourKC::CardinalEnEnsembleJoursKC(62), anciennesPlaces,
                                                              anciennesParHeure);
    g->ChoisirGrille(places, heures, TJourKC::CardinalEnEnsembleJoursKC(62));
    b.Racine->AjouterObjetParClasse(std::move(g));
  } else {
    b.Racine->LibererObjetParClasse<TGestionConversionGrilleHoraire>();
  }

  const auto& blocs = b.Blocs();
  TNetParametresBase* bloc = blocs[choix % blocs.size()];
  const int lecteur = (choix / blocs.size()) % 3;
  const std::vector<uint8_t> entree(octets.begin(), octets.end());
  try {
    essai_parametres::LireAvec(entree, [&](IFormatter* f) {
      if (lecteur == 1) {
        if (auto* a = dynamic_cast<TNetParametresArchivage*>(bloc)) return a->LireAvant11_0_0(f);
        if (auto* s = dynamic_cast<TNetParametresSauvegarde*>(bloc)) return s->LireAvant11_0_0(f);
        if (auto* m = dynamic_cast<TNetParametresSauvegardeMonoposte*>(bloc)) return m->LireAvant11_0_0(f);
        if (auto* i = dynamic_cast<TNetParametresExportICAL*>(bloc)) return i->LireAvant11_0_0(f);
        if (auto* c = dynamic_cast<TNetParametresExportCarnelis*>(bloc)) return c->LireAvant11_0_0(f);
        if (auto* q = dynamic_cast<TNetParametresExportSQL*>(bloc)) return q->LireAvant11_0_0(f);
        if (auto* t = dynamic_cast<TNetParametresExportTexte*>(bloc)) return t->LireAvant11_0_0(f);
        if (auto* t = dynamic_cast<TNetParametresImportTexte*>(bloc)) return t->LireAvant11_0_0(f);
      }
      if (lecteur == 2) {
        if (auto* i = dynamic_cast<TNetParametresExportICAL*>(bloc)) return i->LireAvant12_0_0(f);
      }
      bloc->Lire(f);
    });
  } catch (const Exception&) {
    return 0;
  }
  // The grid may have been read: keep the written labels within bounds.
  b.Grille(places, heures);
  b.Indispo->TraiterApresLecture();
  essai_parametres::Ecrire(*bloc);
  return 0;
}
