#pragma once
// "PHO": the former photo table of files from 10.0.0.0 to below 11.0.0 (not
// declared at all from 11.0.0 on). Read only, into no table: each article
// gives its student its photo through the student service. Before the first
// article, the photos' old folder "Photos" under the base's external-file
// root is renamed "PHOTO", the folder the photos now live in. Everything is
// done on absolute paths under that root: the process's working directory is
// never changed (other threads share it), and the stored file names are
// never used as paths.

#include <cstdint>
#include <string>

#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPhoto {
  uint32_t Ident = 0;
  uint32_t IdentEleve = 0;
  uint32_t IdentFichierExterne = 0;
  std::string PathOriginalSurClient;  // not used
};
BOOST_DESCRIBE_STRUCT(TypeNetPhoto, (), (Ident, IdentEleve, IdentFichierExterne, PathOriginalSurClient))

// Renames "Photos" to "PHOTO" under the photos' root of the base's external
// files; nothing when there is no root, no old folder, or the new one is
// there already. False when a rename was due and failed.
bool RenommerAncienDossierPhotos(TBaseXi* base);

class TNetPhoto : public TNetXiKCTypeAncien<TypeNetPhoto, TypeNetPhoto> {
  KC_CLASSE(TNetPhoto, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // Never an article of its own.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPhoto&, TypeNetPhoto&, TypeNetCommande) override {
    return nullptr;
  }
  // Each record once read: the folder renamed once; the student and the
  // file optional; the service called only when both are found.
  void LireEnregistrement(IFormatter* formateur, void* enregistrement) override;
  // The section's reference and service errors go to the read report.
  void ApresLecture(Intf<IResultat>& erreurs) override;

 private:
  bool FDossierTraite = false;
  Intf<IResultat> FErreurs;
};

struct TInstanciateurPhoto {
  // Registers the table only for a file older than 11.0.0.
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
