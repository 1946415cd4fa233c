// The fixtures' tables are built and destroyed here, once, rather than in
// every test unit that uses them.

#include "tests/model/TablesAbsencesEssai.h"

namespace essai {

TTablesAbsences::TTablesAbsences() {
  Declarer({lettresTypes.get(), motifs.get(), absences.get()});
}
TTablesAbsences::~TTablesAbsences() = default;

}  // namespace essai
