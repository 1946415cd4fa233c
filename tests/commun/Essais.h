#pragma once
// What every test program shares.
//  - TGardeEnv sets or removes an environment variable for a scope and gives
//    it back its former value (or absence) at the end of the scope.
//  - Each test process runs with its own temporary folder: it is created in
//    $TMPDIR (or /tmp) before the tests start, TMPDIR and TEST_TMPDIR (that of
//    testing::TempDir()) name it for the process and the programs it starts,
//    and it is removed with everything in it when the process ends. A test run
//    leaves nothing behind in the temporary folder it was given.

#include <optional>
#include <string>

namespace kc::essai {

class TGardeEnv {
 public:
  // Sets nom to valeur; removes it when valeur is std::nullopt.
  TGardeEnv(std::string nom, std::optional<std::string> valeur);
  ~TGardeEnv();
  TGardeEnv(const TGardeEnv&) = delete;
  TGardeEnv& operator=(const TGardeEnv&) = delete;

 private:
  std::string FNom;
  std::optional<std::string> FAvant;
};

// The temporary folder of this test process, with its final "/".
const std::string& DossierEssais();

}  // namespace kc::essai
