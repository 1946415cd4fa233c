// Objects read from arbitrary bytes, as they come from the network and from
// files: the first byte chooses the formatter (with or without sizes), the
// error policy and what is read (an object, an instance that is raised again
// when it is an exception, or typed values); the rest is the stream. Reading
// must end with a clear error or a result, never a crash, a huge allocation or
// a leak. An object read whole (exceptions on) is written again: what the
// writer wrote must be read back by the same formatter and written again to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ErreursActivationDesactivationServeur.h"
#include "core/stream/BinaryFormatter.h"
#include "core/InitialisationCore.h"
#include "core/stream/Resultat.h"
#include "model/InitialisationModel.h"

namespace {

enum class TCouleur : uint8_t { Rouge, Vert, Bleu };
constexpr kc::TInfoType kCouleur = kc::FaireInfoTypeEnumeration<TCouleur>("TCouleur", 0, 2);
constexpr kc::TInfoType kJours = kc::FaireInfoTypeEnsemble("TJours", 1, 7);
constexpr kc::TInfoType kTextes = kc::FaireInfoTypeTableau<std::string>("TTextes", &kc::InfoTypeDe<std::string>());
constexpr kc::TInfoType kTableauTextes = kc::FaireInfoTypeTableau<std::vector<std::string>>("TTableauTextes", &kTextes);

void LireValeurs(kc::TCustomFormateur& f) {
  TCouleur c;
  uint8_t jours;
  std::vector<std::vector<std::string>> textes;
  kc::TGUID g;
  long double e;
  kc::TClasse classe;
  f.LireValeur(&c, kCouleur);
  f.LireValeur(&jours, kJours);
  f.LireValeur(&textes, kTableauTextes);
  f.LireGuid(g);
  f.LireExtended(e);
  f.LireClasse(classe);
  f.DebutLectureSection("a");
  f.LireValeur(&textes, kTableauTextes);
  f.FinLectureSection();
}

kc::TPossede<kc::TCustomFormateur> Formateur(bool avecTailles, kc::TMemoryStream& flux) {
  if (avecTailles)
    return kc::TPossede<kc::TCustomFormateur>(
        kc::Nouveau<kc::TBinaryFormatterWithSize>(kc::TEncodage::UTF8(), false, &flux));
  return kc::TPossede<kc::TCustomFormateur>(kc::Nouveau<kc::TBinaryFormatter>(kc::TEncodage::UTF8(), false, &flux));
}

// The bytes of the object as the formatter writes it; empty when the object
// refuses to be written.
std::string Ecrire(bool avecTailles, kc::IInterface* objet) {
  kc::TMemoryStream flux;
  try {
    Formateur(avecTailles, flux)->EcrireObjet(objet, kc::TFSTout::Classe());
  } catch (const kc::Exception&) {
    return {};
  }
  return std::string(flux.Octets());
}

void Relire(bool avecTailles, kc::IInterface* objet) {
  const std::string une = Ecrire(avecTailles, objet);
  if (une.empty()) return;
  kc::TMemoryStream flux(une);
  kc::Intf<kc::IInterface> relu;
  try {
    Formateur(avecTailles, flux)->LireObjet(kc::TFSTout::Classe(), relu);
  } catch (...) {
    std::abort();
  }
  if (!relu || Ecrire(avecTailles, relu.get()) != une) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialise = (kc::InitialiserUnitesCore(), kc::InitialiserUnitesModel(),
                                  kc::DeclarerErreursActivationDesactivationServeur(), true);
  (void)initialise;
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  kc::TMemoryStream flux(data + 1, size - 1);
  kc::TPossede<kc::TCustomFormateur> f;
  if (mode & 1)
    f.reset(kc::Nouveau<kc::TBinaryFormatterWithSize>(kc::TEncodage::UTF8(), false, &flux));
  else
    f.reset(kc::Nouveau<kc::TBinaryFormatter>(kc::TEncodage::UTF8(), false, &flux));
  f->SetAvecExceptions((mode & 2) == 0);
  // Several objects one after the other, until the stream ends.
  for (int i = 0; i < 8 && flux.Restant() > 0; ++i) {
    try {
      switch ((mode >> 2) & 3) {
        case 0: {
          kc::Intf<kc::IInterface> objet;
          f->LireObjet(kc::TFSTout::Classe(), objet);
          if (auto r = objet.Query<kc::IResultat>()) r->GetTousLesResultats();
          if (objet && (mode & 2) == 0) Relire(mode & 1, objet.get());
          break;
        }
        case 1: {
          kc::TPossede<kc::TObjet> objet = f->LireInstance(kc::TFSTout::Classe());
          kc::LeverExceptionLue(objet);
          break;
        }
        case 2: {
          // Bit 4: an activation error of a data server, the class its readers expect.
          kc::TClasse attendue = (mode & 16) ? &kc::EErreurActivationDesactivationServeur::ClasseInfo()
                                             : &kc::EExceptionSerialisable::ClasseInfo();
          kc::TPossede<kc::TObjet> objet = f->LireInstance(kc::TFSTout::Classe(), attendue);
          kc::LeverExceptionLue(objet);
          break;
        }
        default: LireValeurs(*f); break;
      }
    } catch (const kc::Exception&) {
      if (mode & 2) break;  // exceptions on: a stream whose reading failed is abandoned
    }
  }
  return 0;
}
