#pragma once
// The service of sent SMS, in two levels like the headers'
// (services/ServicesEntetes.h): the common part (TServiceSMSEnvoyeCP) and
// the product's class, which adds the creation and the clearing of a
// deleted person.
//
// Each SMS carries the identifier by which the gateway's reports find it
// (CRSMID, unique in the table). Without one from the caller, the service
// makes "yymmddhhnnss" of the model's clock (model/Horloge.h) followed by a
// draw of 1 to 2147483647 written with ten digits at least, drawn again
// while an SMS of the table has it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/services/Messagerie_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// Uniform draws of whole numbers with the platform's random source.
class TRandomObjet {
 public:
  // A number from 1 to AMaxElement (> 0), drawn again while it is one of
  // AInterdits.
  static uint32_t GetCardinal(uint32_t AMaxElement, std::span<const uint32_t> AInterdits = {});
};

// Replaces the source of TRandomObjet for its lifetime (tests): `tirage`
// gives the number 1..max of each draw. Main thread only.
class TTirageFixe {
 public:
  explicit TTirageFixe(std::function<uint32_t(uint32_t max)> tirage);
  ~TTirageFixe();
  TTirageFixe(const TTirageFixe&) = delete;
  TTirageFixe& operator=(const TTirageFixe&) = delete;

 private:
  std::function<uint32_t(uint32_t)> FPrecedent;
};

// The identifier made of the moment and the number drawn.
std::string IdentifiantSMS(TDateTime moment, uint32_t tirage);

template <class I>
class TServiceSMSEnvoyeDe : public TImplemente<TServiceKC, I> {
 public:
  using TImplemente<TServiceKC, I>::TImplemente;

  Intf<IResultat> ModifierSMSType(uint32_t ANumeroSMSEnvoye, uint32_t ANumeroSMSType) override;
  Intf<IResultat> ModifierSMSTypeTableau(std::span<const uint32_t> ATableauSMSEnvoyes, uint32_t ANumeroSMSType,
                                         TypeOptionOperationTableau AOption) override;
  Intf<IResultat> ModifierEtat(uint32_t ANumeroSMSEnvoye, int32_t ACodeStatut, const std::string& AErreur,
                               double ACout) override;
  // In a transaction of its own.
  Intf<IResultat> Supprimer(uint32_t ANumeroSMSEnvoye) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauSMSEnvoyes,
                                   TypeOptionOperationTableau AOption) override;
  Intf<IResultat> SupprimerTous(TypeOptionOperationTableau AOption) override;

 protected:
  void DecrireCommun(IInfoServiceInvocable& info);
};

class TServiceSMSEnvoyeCP : public TServiceSMSEnvoyeDe<IServiceSMSEnvoyeCP> {
 public:
  using TServiceSMSEnvoyeDe::TServiceSMSEnvoyeDe;

 protected:
  void DeclarerService() override;
};

class TServiceSMSEnvoye : public TServiceSMSEnvoyeDe<IServiceSMSEnvoye> {
 public:
  using TServiceSMSEnvoyeDe::TServiceSMSEnvoyeDe;

  // "Contexte d'appel incorrect" without a phone number; a given identifier
  // is stored as it is (the table's unique key refuses a second one).
  Intf<IResultat> Creer(const std::string& ACRSMID, TDateTime ADateEnvoi, TypeGenreIndividu AGenreCible,
                        const std::string& ANomCible, const std::string& ANomClasseCible, uint32_t ANumeroCible,
                        TypeGenreIndividu AGenreDestinataire, const std::string& ANomDestinataire,
                        const std::string& ATelDestinataire, uint32_t ANumeroDestinataire,
                        const std::string& ALibelleSMSType, uint32_t ANumeroSMSType, const std::string& ATexte,
                        uint32_t& ANumeroCree) override;
  // A person is deleted: in one transaction, his number is cleared in the
  // SMS sent to him and in those about him; the names stay.
  Intf<IResultat> GererSuppressionCibleOuDestinataire(TypeGenreIndividu AGenreCibleOuDestinataire,
                                                      uint32_t ANumeroCibleOuDestinataire) override;

 protected:
  void DeclarerService() override;
};

}  // namespace kc
