#pragma once
// The identity card of a base: a short XML text that counts its main
// contents, rebuilt before every write and kept in the properties block so
// that a server can describe a base without opening it.

#include <cstdint>
#include <string>

#include "core/base/DateTime.h"

namespace kc {

struct IFormatter;
class TBaseXi;
class TNetBase;

// The values of the card, in the order they are written.
struct TCarteIdentiteBaseKC {
  std::string Version = "KC10";
  uint32_t NbMatieres = 0;
  uint32_t NbProfs = 0;
  uint32_t NbClasses = 0;
  uint32_t NbTDs = 0;
  uint32_t NbOptions = 0;
  uint32_t NbGroupes = 0;
  uint32_t NbSalles = 0;
  uint32_t NbSites = 0;
  bool AvecGestionSites = false;
  uint32_t NbEleves = 0;
  bool AvecGestionEleves = false;
  uint32_t NbResponsables = 0;
  uint32_t NbCours = 0;
  uint32_t NbModules = 0;
  uint32_t NbCursus = 0;
  bool AvecGestionCursus = false;
  uint32_t NbDemandes = 0;
  uint32_t NbProgrammes = 0;
  uint32_t NbAbsencesEleves = 0;
  uint32_t NbDocJoint = 0;
  uint32_t NbDevoirs = 0;
  uint32_t NbNotes = 0;
  uint32_t NbAppreciations = 0;
  TDateTime DateConstruction;
  TDateTime DateEcriture;
  std::string NomBaseOriginal;

  // The counts of the data-model root (none for a base that is no product
  // root); the date and the base's name from the network base (0 and empty
  // in the neutral mode, or without network base).
  void Remplir(const TBaseXi& base, TNetBase* netBase);
  // "CARTEIDENTITE" holding one element per value.
  void Ecrire(IFormatter* formateur) const;
};

// The card's text: the byte-order mark, the XML declaration, then the
// elements with no blank between them.
std::string TexteCarteIdentite(const TBaseXi& base, TNetBase* netBase);

}  // namespace kc
