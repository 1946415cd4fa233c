// The parameter blocks of a base read from arbitrary bytes, as base files and
// the data server's commands bring them. The first byte chooses the block
// and what is read: its stored values, its rollback copy, or replayed
// changes (typed parameters by class name gathered in a dictionary, then a
// setter index). Whatever a block holds then is written, read into a new
// block and written again: the two writings must be equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/base/Exception.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/Parametres.h"
#include "model/InitialisationModel.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresModificationTraduction.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresSauvegarde.h"
#include "model/ParametresSite.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"

namespace {

using namespace kc;

// One time grid serves each block whose constructor asks for it. It is built on the first call,
// from the default grid rather than from the input, and has no matching release, so blocks made
// for any input may point to it.
TParametresTemps* Temps() {
  static TParametresTemps* temps = [] {
    auto* t = Nouveau<TParametresTemps>();
    t->InitialiserDepuisGrille(DescriptionGrilleParDefaut());
    return t;
  }();
  return temps;
}

// Needs the grid, so its first call also builds Temps() if nothing has done so yet. Only the
// TParametresDemiPension factory asks for these labels.
TParametresLibelleHeure* Libelles() {
  static TParametresLibelleHeure* libelles = [] {
    auto* l = Nouveau<TParametresLibelleHeure>(Temps());
    l->InitialiserValeurs();
    return l;
  }();
  return libelles;
}

// The position in this list is part of the input format: the first byte modulo the 20 entries
// picks the factory. Adding, removing or moving an entry makes saved inputs reach other blocks.
const std::vector<std::function<TParametresBloc*()>>& Fabriques() {
  static const std::vector<std::function<TParametresBloc*()>> f = {
      [] { return Nouveau<TParametresArchivage>(); },
      [] { return Nouveau<TParametresConfiguration>(); },
      [] { return Nouveau<TParametresTemps>(); },
      [] { return Nouveau<TParametresModificationTraduction>(); },
      [] { return Nouveau<TParametresNotation>(); },
      [] { return Nouveau<TParametresProprietes>(); },
      [] { return Nouveau<TParametresSite>(Temps()); },
      [] { return Nouveau<TParametresStatutProfesseur>(); },
      [] { return Nouveau<TParametresLibelleHeure>(Temps()); },
      [] { return Nouveau<TParametresDemiPension>(Libelles(), Temps()); },
      [] { return Nouveau<TParametresExportICAL>(); },
      [] { return Nouveau<TParametresExportCarnelis>(); },
      [] { return Nouveau<TParametresExportSQL>(); },
      [] { return Nouveau<TParametresExportTexte>(); },
      [] { return Nouveau<TParametresImportSQL>(); },
      [] { return Nouveau<TParametresImportTexte>(); },
      [] { return Nouveau<TParametresIndispoParDefaut>(); },
      [] { return Nouveau<TParametresLibelleSequence>(Temps()); },
      [] { return Nouveau<TParametresSauvegarde>(); },
      [] { return Nouveau<TParametresSauvegardeMonoposte>(); },
  };
  return f;
}

// Gives the block's bytes in one of its two forms, rollback copy or stored values. The result is a
// separate string because the stream ends with the call.
std::string Ecrire(TParametresBloc* b, bool copie) {
  TMemoryStream flux;
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetAvecExceptions(true);
  copie ? b->EcrireCopie(&f, nullptr) : b->EcrireValeurs(&f, nullptr);
  return std::string(flux.Octets());
}

// The block written, read into a new block and written again: equal, and
// nothing left unread.
void AllerRetour(TParametresBloc* b, const std::function<TParametresBloc*()>& fabrique, bool copie) {
  // This first writing is the reference. Comparing bytes rather than fields lets one check serve
  // every class in the list.
  const std::string a = Ecrire(b, copie);
  // The same factory must be used here, since another class would read another layout.
  TPossede<TParametresBloc> autre(fabrique());
  TMemoryStream relu(a);
  TBinaryFormatter f(TEncodage::UTF8(), false, &relu);
  f.SetAvecExceptions(true);
  try {
    copie ? autre->LireCopie(&f, nullptr) : autre->LireValeurs(&f, nullptr);
  } catch (const Exception&) {
    std::abort();  // what we wrote must read back
  }
  // Bytes left over mean that the reader took less than the writer put, which equal values alone
  // would not show.
  if (relu.Restant() != 0 || Ecrire(autre.get(), copie) != a) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression runs both initialisations once, on the first input and before any factory
  // is called.
  static const bool initialise = (InitialiserUnitesCore(), InitialiserUnitesModel(), true);
  (void)initialise;
  if (size < 1) return 0;
  const auto& fabriques = Fabriques();
  // Both choices come from the same byte. With 45, 45 % 20 = 5 picks TParametresProprietes, and 45
  // / 8 = 5, 5 % 3 = 2 picks the replayed changes.
  const auto& fabrique = fabriques[data[0] % fabriques.size()];
  const int mode = (data[0] / 8) % 3;
  TPossede<TParametresBloc> bloc(fabrique());
  TMemoryStream flux(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  Intf<IFormatter> f = TBinaryFormatter::CreerFormateur(TEncodage::UTF8(), &flux, false);
  f->SetAvecExceptions(true);
  // A read that raises is a normal outcome. The block keeps whatever it had taken by then, and the
  // round trips below run on that state.
  try {
    switch (mode) {
      case 0:
        bloc->LireValeurs(f.get(), nullptr);
        break;
      case 1:
        bloc->LireCopie(f.get(), nullptr);
        break;
      default: {  // replayed changes
        // At most eight changes are replayed, fewer when the bytes run out. The dictionary is made
        // anew each turn, so no parameter passes from one change to the next.
        for (int n = 0; n < 8 && flux.Restant() > 0; ++n) {
          TDictionnaireParametres dictionnaire;
          uint8_t nombre = 0;
          f->LireByte(nombre);
          // Takes 0 to 3 parameters: a byte of 7 gives 3.
          for (int i = 0; i < nombre % 4; ++i) {
            Intf<IInterface> o;
            f->LireObjet(TFSTout::Classe(), o, &TCustomParametre::ClasseInfo());
            // The object read may be null or may not be a parameter; either way it is skipped and
            // the loop goes on.
            Intf<ICustomParametre> p = o ? o.Query<ICustomParametre>() : Intf<ICustomParametre>();
            if (p) dictionnaire.Ajouter(p.get());
          }
          int32_t indice = 0;
          f->LireInteger(indice);
          // Caught here, a refused change does not stop the following ones. A failure while
          // reading the bytes goes to the outer catch and ends the replay.
          try {
            bloc->AppliquerModification(indice, dictionnaire);
          } catch (const Exception&) {
          }
        }
      }
    }
  } catch (const Exception&) {
  }
  // Both forms are checked whatever the mode, so a block filled through its values also has its
  // rollback copy written and read back.
  AllerRetour(bloc.get(), fabrique, false);
  AllerRetour(bloc.get(), fabrique, true);
  return 0;
}
