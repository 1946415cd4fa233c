#pragma once
// The teacher-status service: the statuses that fix a service, its split
// into T1, T2 and T3, a weekly quota and the weeks where it applies. None of
// its changes recomputes the teachers of a status, except the deletion,
// which moves them (their quotas recomputed) to the status whose ratio is
// nearest to 0.4887, in one transaction with the deletion itself.
//
// Called from another process, every operation needs PeutModifierProf
// ("Droits insuffisants"), as a status sets its teachers' quotas; the calls
// between services inside the server ask no right.
//
// The routines beside it keep one status marked as the default one.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/services/StatutProfesseur_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServiceStatutProfesseur : public TImplemente<TServiceKC, IServiceStatutProfesseur> {
 public:
  using TImplemente::TImplemente;

  // The replacement ratio (ten-thousandths): the status given to the
  // teachers of a deleted status, and the new default one.
  static constexpr double kRatioRemplacement = 4887;

  // From the table's initialiser (weekly quota 2100, weeks 1 to 41); no
  // check of the values or of the name.
  void Creer(const std::string& ANom, int32_t AQuotite, int32_t AT1, int32_t AT3, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroStatutProfesseur, const std::string& ANom) override;
  void ModifierQuotite(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) override;
  void ModifierT1(uint32_t ANumeroStatutProfesseur, int32_t AT1) override;
  void ModifierT2Forfait(uint32_t ANumeroStatutProfesseur, int32_t AT2Forfait) override;
  void ModifierT3(uint32_t ANumeroStatutProfesseur, int32_t AT3) override;
  // True: in one change, every other status loses the flag.
  void ModifierDefaut(uint32_t ANumeroStatutProfesseur, bool ADefaut) override;
  void ModifierMaxT1ParSemaine(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) override;
  void ModifierMaxT1ParCycle(uint32_t ANumeroStatutProfesseur, int32_t AMaxT1) override;
  // An empty domain leaves the status as it is.
  void ModifierDomaineApplication(uint32_t ANumeroStatutProfesseur, const TypeDomaine& ADomaine) override;
  // (weeks + added) - removed, for each status.
  Intf<IResultat> ModifierDomaineApplicationTableau(std::span<const uint32_t> ATableauStatutsProf,
                                                    const TypeDomaine& ADomAAjouter, const TypeDomaine& ADomAEnlever,
                                                    TypeOptionOperationTableau AOption) override;
  void ModifierQuotiteHebdo(uint32_t ANumeroStatutProfesseur, int32_t AQuotite) override;
  // In one transaction: the teachers moved to the nearest status (this one
  // included: then the deletion meets their references), the status
  // deleted, and when it was the default the nearest remaining one made
  // the default.
  void Supprimer(uint32_t ANumeroStatutProfesseur) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauStatuts,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user may change teachers (tests override it).
  virtual bool PossedeDroit();

 private:
  void ExigerDroitSiExterieur(std::string_view operation);
  // Reads the status, `changer`, writes it.
  template <class F>
  void ModifierStatut(uint32_t ANumeroStatutProfesseur, std::string_view operation, F&& changer);
};

// The first status marked as the default one, 0 when none.
uint32_t ExisteStatutParDefaut(TBaseXiKC* ARacine);
// Makes S the only default status through the status service; false for
// S = 0 or when a step fails (nothing escapes).
bool DefinirStatutParDefaut(TBaseXiKC* ARacine, uint32_t AStatut);
// The same for the status whose ratio is nearest to x (ten-thousandths).
bool DefinirStatutLePlusProcheParDefaut(TBaseXiKC* ARacine, double ARatio);

}  // namespace kc
