#pragma once
// Students' guardians (parents and other persons responsible for a
// student), with the lists of professions, family situations and kinship
// links their records name, the links of a guardian to the students he
// answers for (one guardian per level and per student), and the
// guardians' logins.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/Authentifiants.h"
#include "model/BaseXi.h"
#include "model/Coordonnees.h"
#include "model/Eleves.h"
#include "model/ListesLibelles.h"
#include "model/ListesReference.h"

namespace kc {


struct TypeResponsable {
  uint32_t Ident = 0;
  std::string Nom;
  std::string Prenoms;
  TypeAdresse Adresse;
  std::string EMail;
  uint32_t NumeroSituation = 0;
  uint32_t NumeroCivilite = 0;
  std::string TelephoneFixe;
  bool PortableModifie = false;
  TypeTelephonePortable TelephonePortable;
  std::string TelephoneBureau;
  bool SMSAutorise = false;
  bool DestinataireEnvoiInfo = false;  // receives the information mailings
  uint32_t NumeroProfession = 0;
};
BOOST_DESCRIBE_STRUCT(TypeResponsable, (),
                      (Ident, Nom, Prenoms, Adresse, EMail, NumeroSituation, NumeroCivilite, TelephoneFixe,
                       PortableModifie, TelephonePortable, TelephoneBureau, SMSAutorise, DestinataireEnvoiInfo,
                       NumeroProfession))

class TXiResponsable_Base : public TXiClientServeur<TypeResponsable> {
 public:
  TXiResponsable_Base(TXiCivilite* civilites, TXiLieu* lieux, TXiPays* pays, TXiProfession* professions,
                      TXiProvince* provinces, TXiSituation* situations);
  void DeclarerReferencements() override;

  // The guardians naming the article, in index order.
  std::vector<uint32_t> GetResponsablesDeCivilite(uint32_t civilite);
  std::vector<uint32_t> GetResponsablesDeProfession(uint32_t profession);
  std::vector<uint32_t> GetResponsablesDeSituation(uint32_t situation);
  // One of the guardians, taken in order, exists and receives the
  // information mailings (information) or accepts SMS (otherwise).
  bool ExisteDestinataire(std::span<const uint32_t> responsables, bool information);

  TXiCivilite* FCivilites;
  TXiLieu* FLieux;
  TXiPays* FPays;
  TXiProfession* FProfessions;
  TXiProvince* FProvinces;
  TXiSituation* FSituations;
  TIndexComparaison<TypeResponsable>* FIndexNomPrenomsAdresseCivilite;  // unique
  TIndexComparaison<TypeResponsable>* FIndexVille;
  TIndexComparaison<TypeResponsable>* FIndexPays;
  TIndexComparaison<TypeResponsable>* FIndexIndicatif;
  TIndexComparaison<TypeResponsable>* FIndexCivilite;
  TIndexComparaison<TypeResponsable>* FIndexProfession;
  TIndexComparaison<TypeResponsable>* FIndexProvince;
  TIndexComparaison<TypeResponsable>* FIndexSituation;
};

class TXiResponsable : public TXiResponsable_Base {
 public:
  using TXiResponsable_Base::TXiResponsable_Base;
};

struct TypeRelationEleveResponsable {
  uint32_t Ident = 0;
  uint32_t NumeroEleve = 0;
  uint32_t NumeroResponsable = 0;
  uint32_t Niveau = 0;  // the guardian's level for the student (unique per student)
  uint32_t NumeroLienParente = 0;
};
BOOST_DESCRIBE_STRUCT(TypeRelationEleveResponsable, (),
                      (Ident, NumeroEleve, NumeroResponsable, Niveau, NumeroLienParente))

class TXiRelationEleveResponsable_Base : public TXiClientServeur<TypeRelationEleveResponsable> {
 public:
  TXiRelationEleveResponsable_Base(TXiEleve* eleves, TXiLienParente* liens, TXiResponsable* responsables);
  void DeclarerReferencements() override;

  // 0 when none.
  uint32_t GetRelationEleveResponsable(uint32_t eleve, uint32_t responsable);
  uint32_t GetRelationDeNiveau(uint32_t eleve, uint32_t niveau);
  // The student's relations by level.
  std::vector<uint32_t> GetRelationsDeEleve(uint32_t eleve);
  // The guardian's relations by student.
  std::vector<uint32_t> GetRelationsDeResponsable(uint32_t responsable);
  std::vector<uint32_t> GetRelationsDeLienParente(uint32_t lien);
  // The student's guardians by guardian; the guardian's students by
  // student.
  std::vector<uint32_t> GetResponsablesDeEleve(uint32_t eleve);
  std::vector<uint32_t> GetElevesDeResponsable(uint32_t responsable);
  // 0 when the relation does not exist.
  uint32_t GetLienParente(uint32_t relation) const;

  TXiEleve* FEleves;
  TXiLienParente* FLiens;
  TXiResponsable* FResponsables;
  TIndexComparaison<TypeRelationEleveResponsable>* FIndexEleveResponsable;  // unique
  TIndexComparaison<TypeRelationEleveResponsable>* FIndexResponsableEleve;
  TIndexComparaison<TypeRelationEleveResponsable>* FIndexEleveNiveau;  // unique
  TIndexComparaison<TypeRelationEleveResponsable>* FIndexNiveau;
  TIndexComparaison<TypeRelationEleveResponsable>* FIndexLienParente;
};

class TXiRelationEleveResponsable : public TXiRelationEleveResponsable_Base {
 public:
  using TXiRelationEleveResponsable_Base::TXiRelationEleveResponsable_Base;
};

// The guardians' logins (no password in clear for them).
class TRequetesResponsable : public TRequetesXi {
 public:
  explicit TRequetesResponsable(TXiAuthentifiant* authentifiants) : FAuthentifiants(authentifiants) {}

  uint32_t GetAuthentifiantResponsable(uint32_t responsable);
  uint32_t GetAuthentifiantCASResponsable(uint32_t responsable);
  uint32_t GetResponsableDeLogin(std::string_view login);
  uint32_t GetResponsableDeLoginCAS(std::string_view login);

  TXiAuthentifiant* FAuthentifiants;
};

}  // namespace kc
