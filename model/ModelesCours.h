#pragma once
// Course models (named templates from which courses are created) and the
// links between two parts of partitions, with the questions over those
// links.

#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/BaseXi.h"
#include "model/Cours.h"
#include "model/IntervallesDates.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresTemps.h"
#include "model/RequetesEleves.h"
#include "model/RequetesRessources.h"

namespace kc {

// --- course models
struct TypeModeleCours {
  uint32_t Ident = 0;
  std::string Nom;
  int32_t Duree = 0;  // in places
  uint32_t ProprietaireModele = 0;  // a user copy
  bool CoursMobile = false;
  TypeGenreFractionnement Fractionnement = TypeGenreFractionnement::NonFractionnable;
  uint32_t NumeroTypologie = 0;
  uint32_t NumeroPonderationAvantApport = 0;
  uint32_t NumeroPonderationApresApport = 0;
  uint32_t NumeroSite = 0;
  uint32_t Effectif = 0;
  std::string Memo;
  TypeProtectionAcces ProtectionCours = TypeProtectionAcces::AccesLibre;
  bool AccesLimiteUtilProfil = false;
  bool RespectDesPauses = false;
  bool PresenceObligatoire = false;
  TypeStatusExportationCarnelis StatutExportationCarnelis = TypeStatusExportationCarnelis::SCR_ExporterNotation;
  std::vector<int32_t> IndispoParDefaut;  // places of the week grid
  std::vector<int32_t> VoeuParDefaut;
};
BOOST_DESCRIBE_STRUCT(TypeModeleCours, (),
                      (Ident, Nom, Duree, ProprietaireModele, CoursMobile, Fractionnement, NumeroTypologie,
                       NumeroPonderationAvantApport, NumeroPonderationApresApport, NumeroSite, Effectif, Memo,
                       ProtectionCours, AccesLimiteUtilProfil, RespectDesPauses, PresenceObligatoire,
                       StatutExportationCarnelis, IndispoParDefaut, VoeuParDefaut))

class TXiModeleCours_Base : public TXiClientServeur<TypeModeleCours> {
 public:
  // Any table may be none: its reference is then not declared and its
  // default not read.
  TXiModeleCours_Base(TParametresTemps* temps, TXiCopieUtilisateur* copies, TXiPonderation* ponderations,
                      TXiSite* sites, TXiTypologieCours* typologies);
  void DeclarerReferencements() override;

  std::vector<uint32_t> GetModelesDeProprietaire(uint32_t proprietaire);
  std::vector<uint32_t> GetModelesDeTypologie(uint32_t typologie);

  TParametresTemps* FTemps;
  TXiCopieUtilisateur* FCopies;
  TXiPonderation* FPonderations;
  TXiSite* FSites;
  TXiTypologieCours* FTypologies;
  TIndexComparaison<TypeModeleCours>* FIndexNom;  // unique
  TIndexComparaison<TypeModeleCours>* FIndexProprietaire;
  TIndexComparaison<TypeModeleCours>* FIndexPonderationApresApport;
  TIndexComparaison<TypeModeleCours>* FIndexPonderationAvantApport;
  TIndexComparaison<TypeModeleCours>* FIndexSite;
  TIndexComparaison<TypeModeleCours>* FIndexTypologie;
};

class TXiModeleCours : public TXiModeleCours_Base {
 public:
  using TXiModeleCours_Base::TXiModeleCours_Base;
  // Owned by the connected user's copy, two hours long, the built-in
  // typology and weighting, the default site of genre 0, no capacity, no
  // memo, not mobile, not split.
  void InitialiserArticle(TypeModeleCours& record) override;
  uint32_t GetPremierModeleDeTypologie(uint32_t typologie);
  // Two hours in places: 2 x places per hour; when a place lasts more than
  // an hour (no places per hour), 2 x places per day div hours per day, at
  // least one place (one place without hours per day).
  int32_t GetDureeParDefaut();
};

// --- links between partition parts
struct TypeLiensPartie {
  uint32_t Ident = 0;
  uint32_t NumeroRessource1 = 0;
  uint32_t NumeroRessource2 = 0;
};
BOOST_DESCRIBE_STRUCT(TypeLiensPartie, (), (Ident, NumeroRessource1, NumeroRessource2))

class TXiLiensPartie_Base : public TXiClientServeur<TypeLiensPartie> {
 public:
  explicit TXiLiensPartie_Base(TXiRessource* ressources);
  void DeclarerReferencements() override;

  // The link (part 1, part 2) in that order; 0 when none.
  uint32_t GetLienOrdonne(uint32_t partie1, uint32_t partie2);
  // The link of the two parts in either order; 0 when none.
  uint32_t GetLien(uint32_t partieA, uint32_t partieB);
  bool SontLies(uint32_t partieA, uint32_t partieB) { return GetLien(partieA, partieB) != 0; }
  std::vector<uint32_t> GetLiensDePremier(uint32_t partie);
  // The parts linked to the part in either direction, ascending.
  std::vector<uint32_t> GetPartiesLiees(uint32_t partie);
  // The links the part takes part in, in either direction, ascending (a
  // link of the part with itself once).
  std::vector<uint32_t> GetRessourcesLiees(uint32_t partie);

  TXiRessource* FRessources;
  TIndexComparaison<TypeLiensPartie>* FIndex12;  // unique
  TIndexComparaison<TypeLiensPartie>* FIndex21;
};
class TXiLiensPartie : public TXiLiensPartie_Base {
 public:
  using TXiLiensPartie_Base::TXiLiensPartie_Base;
};

class TRequetesLiensPartie : public TRequetesXi {
 public:
  TRequetesLiensPartie(TXiLiensPartie* liens, TXiRessource* ressources, TParametresConfiguration* configuration,
                       TParametresTemps* temps, TRequetesRessources* requetesRessources,
                       TRequetesEleves* requetesEleves)
      : FLiens(liens),
        FRessources(ressources),
        FConfiguration(configuration),
        FTemps(temps),
        FRequetesRessources(requetesRessources),
        FRequetesEleves(requetesEleves) {}

  // The two parts stand for different classes or groups (their parent
  // resources differ); False for a missing link.
  bool LienEntreClassesDifferentes(uint32_t lien);
  // The weeks 1 to 52 in which the date of product day A and that of day B
  // each lie inside some interval (not necessarily the same one).
  TypeDomaine GetDomaineDansIntervalles(const TIntervalDatetimeDynArray& intervalles, int jourA, int jourB);

  TXiLiensPartie* FLiens;
  TXiRessource* FRessources;
  TParametresConfiguration* FConfiguration;
  TParametresTemps* FTemps;
  TRequetesRessources* FRequetesRessources;
  TRequetesEleves* FRequetesEleves;
};

}  // namespace kc
