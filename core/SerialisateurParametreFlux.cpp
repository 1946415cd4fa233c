// Parameter serialisers: what they write to a formatter and read back.
#include "core/Exception.h"
#include "core/SerialisateurParametre.h"

namespace kc {

namespace {
// Because this is [[noreturn]], the int32_t methods below need no return statement: control leaves
// through the exception, so no result value ever reaches their callers.
[[noreturn]] void PasEncore() { throw Exception("formatter not available yet"); }
}  // namespace

// The parameters are unnamed because the body uses none of them. The exception leaves before the
// value or the formatter is touched, so both keep their state, and a null pointer gives the same
// result as a valid one. The bool changes nothing either. The same holds for the other definitions
// that call PasEncore.
int32_t TSerialisateurParametreRaw::ValeurVersFormateur(const void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreRaw::FormateurVersValeur(void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreString::ValeurVersFormateur(const void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreString::FormateurVersValeur(void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreWideString::ValeurVersFormateur(const void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreWideString::FormateurVersValeur(void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreInterface::ValeurVersFormateur(const void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreInterface::FormateurVersValeur(void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreRecord::ValeurVersFormateur(const void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreRecord::FormateurVersValeur(void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreTableauDynamique::ValeurVersFormateur(const void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreTableauDynamique::FormateurVersValeur(void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreTableauOuvert::ValeurVersFormateur(const void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreTableauOuvert::FormateurVersValeur(void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreTableauOuvert::FormateurVersConteneur(TConteneurParametre*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreTableauTailleFixe::ValeurVersFormateur(const void*, IFormatter*, bool) { PasEncore(); }
int32_t TSerialisateurParametreTableauTailleFixe::FormateurVersValeur(void*, IFormatter*, bool) { PasEncore(); }
// Callers get no count check from this: control never returns from it, so code placed after a call
// to it does not run.
void TSerialisateurParametreTableau::VerifierNombre(int32_t, IFormatter*) { PasEncore(); }

// Gives back an empty interface whatever type is passed, and does so without throwing, unlike the
// methods above. A caller has to test the result before calling through it.
Intf<ISerialisateurParametre> CreerSerialisateurObjet(const TTypeNatif*) { return nullptr; }

}  // namespace kc
