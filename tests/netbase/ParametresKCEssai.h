#pragma once
// A product root with a network base of a chosen file version and the
// twenty parameter blocks bound to the root's parameter objects, for the
// tests and the fuzz target of the blocks; and a writer of hand-built block
// bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/stream/BinaryFormatter.h"
#include "model/BaseXiKC.h"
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
#include "netbase/NetParametresKC_Auto.h"
#include "netbase/NetParametresKC_Configuration.h"
#include "netbase/NetParametresKC_Grille.h"
#include "tests/netbase/BaseNetEssai.h"

namespace essai_parametres {

using namespace kc;
using Octs = std::vector<uint8_t>;

// Little-endian block bytes built by hand.
struct TOctets {
  Octs o;
  TOctets& Chaine(const std::string& s) {
    Cardinal(static_cast<uint32_t>(s.size()));
    o.insert(o.end(), s.begin(), s.end());
    return *this;
  }
  TOctets& Booleen(bool b) { return Octet(b ? 1 : 0); }
  TOctets& Octet(uint8_t b) {
    o.push_back(b);
    return *this;
  }
  TOctets& Cardinal(uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  TOctets& Entier(int32_t v) { return Cardinal(static_cast<uint32_t>(v)); }
  TOctets& Int64(int64_t v) {
    for (int i = 0; i < 8; ++i) o.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return *this;
  }
  TOctets& Reel(double d) {
    int64_t v;
    std::memcpy(&v, &d, 8);
    return Int64(v);
  }
  // A six-character short string as old records hold it: its 16-bit
  // length, then six UTF-16 characters (ASCII here).
  TOctets& ChaineCourte6(const std::string& s, uint16_t longueur) {
    o.push_back(static_cast<uint8_t>(longueur));
    o.push_back(static_cast<uint8_t>(longueur >> 8));
    for (size_t i = 0; i < 6; ++i) {
      o.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
      o.push_back(0);
    }
    return *this;
  }
  TOctets& ChaineCourte6(const std::string& s) { return ChaineCourte6(s, static_cast<uint16_t>(s.size())); }
};

// The calendar export of files 11 to before 12: the tag, then the current
// layout over 17 kinds (only the last one active; kind k's interval k).
inline TOctets ExportCalendrierDixSeptGenres(const char* tag) {
  TOctets o;
  o.Chaine(tag);
  for (int k = 0; k < 17; ++k) o.Chaine("R" + std::to_string(k));
  for (int k = 0; k < 17; ++k) o.Chaine("N");
  for (int k = 0; k < 17; ++k) o.Chaine(".ics");
  for (int k = 0; k < 17; ++k) o.Booleen(k == 16);
  for (int k = 0; k < 17; ++k) o.Entier(FE_HeureFixe);
  for (int k = 0; k < 17; ++k) o.Reel(0.5);
  for (int k = 0; k < 17; ++k) o.Entier(k);
  for (int k = 0; k < 17; ++k) o.Booleen(true);
  for (int k = 0; k < 17; ++k) o.Booleen(false);
  return o;
}

// A product root, its network base at `version` (as read from a file) and
// the twenty blocks.
struct TBaseParametresKC {
  explicit TBaseParametresKC(TypeVersion version = TypeVersion{12, 0, 5, 0}) {
    essai_net::TBaseNetEssai::Initialiser();
    Racine = TBaseXiKC::Creer(0, nullptr);
    Net.reset(Nouveau<TNetBaseTrans>(Racine.get()));
    Net->SetVersionFichier(version, true);
    TNetBaseTrans* n = Net.get();
    TBaseXiKC* r = Racine.get();
    Archivage = Bloc<TNetParametresArchivage>(n, r->ParametresArchivage());
    Configuration = Bloc<TNetParametresConfiguration>(n, r->ParametresConfiguration());
    ExportICAL = Bloc<TNetParametresExportICAL>(n, r->ParametresExportICAL());
    ExportCarnelis = Bloc<TNetParametresExportCarnelis>(n, r->ParametresExportCarnelis());
    ExportSQL = Bloc<TNetParametresExportSQL>(n, r->ParametresExportSQL());
    ExportTexte = Bloc<TNetParametresExportTexte>(n, r->ParametresExportTexte());
    ImportSQL = Bloc<TNetParametresImportSQL>(n, r->ParametresImportSQL());
    ImportTexte = Bloc<TNetParametresImportTexte>(n, r->ParametresImportTexte());
    Indispo = Bloc<TNetParametresIndispoParDefaut>(n, r->ParametresIndispoParDefaut());
    Traduction = Bloc<TNetParametresModificationTraduction>(n, r->ParametresModificationTraduction());
    Notation = Bloc<TNetParametresNotation>(n, r->ParametresNotation());
    Proprietes = Bloc<TNetParametresProprietes>(n, r->ParametresProprietes());
    Sauvegarde = Bloc<TNetParametresSauvegarde>(n, r->ParametresSauvegarde());
    SauvegardeMonoposte = Bloc<TNetParametresSauvegardeMonoposte>(n, r->ParametresSauvegardeMonoposte());
    Statut = Bloc<TNetParametresStatutProfesseur>(n, r->ParametresStatutProfesseur());
    Temps = Bloc<TNetParametresTemps>(n, r->ParametresTemps());
    LibelleHeure = Bloc<TNetParametresLibelleHeure>(n, r->ParametresLibelleHeure());
    DemiPension = Bloc<TNetParametresDemiPension>(n, r->ParametresDemiPension());
    LibelleSequence = Bloc<TNetParametresLibelleSequence>(n, r->ParametresLibelleSequence());
    Site = Bloc<TNetParametresSite>(n, r->ParametresSite());
  }
  ~TBaseParametresKC() {
    FBlocs.clear();  // the blocks unbind their parameter objects first
    Net.reset();
  }

  // A grid of `places` places and `heures` hours a day, Monday to Friday.
  void Grille(int32_t places, int32_t heures, uint32_t jours = 62) {
    TParametresTemps* t = Racine->ParametresTemps();
    t->SetPlacesParJour(places);
    t->SetHeuresParJour(heures);
    t->GetJoursOuvres()->SetValeur(TJourKC::CardinalEnEnsembleJoursKC(jours));
  }

  const std::vector<TNetParametresBase*>& Blocs() const { return FListe; }

  TPossede<TBaseXiKC> Racine;
  TPossede<TNetBaseTrans> Net;
  TNetParametresArchivage* Archivage;
  TNetParametresConfiguration* Configuration;
  TNetParametresExportICAL* ExportICAL;
  TNetParametresExportCarnelis* ExportCarnelis;
  TNetParametresExportSQL* ExportSQL;
  TNetParametresExportTexte* ExportTexte;
  TNetParametresImportSQL* ImportSQL;
  TNetParametresImportTexte* ImportTexte;
  TNetParametresIndispoParDefaut* Indispo;
  TNetParametresModificationTraduction* Traduction;
  TNetParametresNotation* Notation;
  TNetParametresProprietes* Proprietes;
  TNetParametresSauvegarde* Sauvegarde;
  TNetParametresSauvegardeMonoposte* SauvegardeMonoposte;
  TNetParametresStatutProfesseur* Statut;
  TNetParametresTemps* Temps;
  TNetParametresLibelleHeure* LibelleHeure;
  TNetParametresDemiPension* DemiPension;
  TNetParametresLibelleSequence* LibelleSequence;
  TNetParametresSite* Site;

 private:
  template <class B, class P>
  B* Bloc(TNetBaseTrans* n, P* p) {
    B* b = Nouveau<B>(n, p);
    FBlocs.emplace_back(b);
    FListe.push_back(b);
    return b;
  }
  std::vector<TPossede<TNetParametresBase>> FBlocs;
  std::vector<TNetParametresBase*> FListe;
};

// A block written through a binary formatter (UTF-8, with exceptions).
inline Octs Ecrire(TNetParametresBase& bloc) {
  TMemoryStream flux;
  {
    TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
    f.SetAvecExceptions(true);
    bloc.Ecrire(&f);
  }
  return essai_net::Octets(flux);
}

// Runs `lire` on a binary formatter over the bytes; answers the bytes left.
template <class F>
int64_t LireAvec(const Octs& octets, F lire) {
  TMemoryStream flux(octets.data(), octets.size());
  TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
  f.SetAvecExceptions(true);
  lire(static_cast<IFormatter*>(&f));
  return flux.Restant();
}

inline int64_t Lire(TNetParametresBase& bloc, const Octs& octets) {
  return LireAvec(octets, [&](IFormatter* f) { bloc.Lire(f); });
}

}  // namespace essai_parametres
