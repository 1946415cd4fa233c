#pragma once
// The folders of this checkout and of its build that the tests, fuzz targets
// and benchmarks read and write. They come from a unit generated at
// configuration (CheminsEssai.cpp.in), compiled apart, so that the units that
// use them compile to the same text in every checkout and hit the compiler
// cache from another folder.

namespace kc::essais {

const char* DossierSources();       // the checkout
const char* DossierConstruction();  // its build folder
const char* DossierDonneesEssai();  // tests/data of the checkout
const char* DossierEssaisWebservice();
// The helper programs the tests start, built in the tests' build folder.
const char* ProgrammeFauxServiceMaj();
const char* ProgrammeHoteService();
// The fixed key of the cache's fuzz target.
const char* CleCacheFuzz();

}  // namespace kc::essais

#define KC_TEST_DATA_DIR (::kc::essais::DossierDonneesEssai())
#define KC_BINARY_DIR (::kc::essais::DossierConstruction())
#define KC_DOSSIER_ESSAIS_WEBSERVICE (::kc::essais::DossierEssaisWebservice())
#define KC_FAUX_SERVICE_MAJ (::kc::essais::ProgrammeFauxServiceMaj())
#define KC_HOTE_SERVICE (::kc::essais::ProgrammeHoteService())
#define KC_FUZZ_CLE_CACHE (::kc::essais::CleCacheFuzz())
