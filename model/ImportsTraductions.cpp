/*
 * Declares the report table's indexes and file reference, builds report file names, and looks up
 * changed texts through an index.
 */
#include "model/ImportsTraductions.h"

#include "model/FichiersExternes.h"

namespace kc {

TXiRapportDImport_Base::TXiRapportDImport_Base(TXiFichierExterne* fichiers) : FFichiers(fichiers) {
  FIndexLibelleDate = DeclarerIndex(false, {"Libelle", "Date"});
  FIndexFichier = DeclarerIndex(false, {"NumeroFichierExterne"});
}

void TXiRapportDImport_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroFichierExterne", FFichiers, true);
}

std::string TXiRapportDImport::GetNomFichier(const std::string& nom) {
  // Checked before the extension is added, so a refused name never yields a path.
  VerifierNomFichierSimple(nom);
  return nom + ".xml";
}

uint32_t TXiModificationTraduction::ChercherParValeurDefaut(const std::string& texte) {
  // A probe record: only the indexed field needs filling.
  TypeModificationTraduction cle;
  cle.ValeurDefaut = texte;
  return FIndexValeurDefaut->ChercherNumero(cle);
}

}  // namespace kc
