#pragma once
// The programme services: programmes owned by a resource (in practice a
// teacher), the teaching services associated with them (groups of links
// sharing one IdentRPR: a subject with its publics and teachers), and their
// ordered contents (description, lessons, delay, web links and attached
// documents; orders from 1, kept without gaps by the deletions).
//
// Called from another process, every change needs PeutModifierProf
// ("Droits insuffisants") and an owning resource that is not protected
// against the current user ("Article protégé"); the calls between services
// inside the server (the resource and subject services, the copies) ask
// nothing.
//
// A programme's copy runs in a transaction of its own: a step that fails
// rolls that copy back whole and is reported in the array result (never
// raised, whatever the option); the other programmes are still copied.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/services/Programmes_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// What both services share: the right asked of outside calls.
class TServiceProgrammeKC : public TServiceKC {
 public:
  using TServiceKC::TServiceKC;

 protected:
  // The current user may change teachers (tests override it).
  virtual bool PossedeDroit();
  // Called from outside: the right, then the access to the resource (none
  // asked for a resource that does not exist: the operation refuses it).
  void ExigerDroitsSiExterieur(bool exterieur, uint32_t ressource);
  // The owner of the programme (0 when it does not exist).
  uint32_t RessourceDuProgramme(uint32_t programme) const;
  uint32_t RessourceDuContenu(uint32_t contenu) const;
  void DeclarerService() override {}
};

class TServiceProgramme : public TImplemente<TServiceProgrammeKC, IServiceProgramme> {
 public:
  using TImplemente::TImplemente;

  // The copy-name generator's limits.
  static constexpr int32_t kTailleNomCopie = 40;
  static constexpr int32_t kEssaisNomCopie = 100;

  // The resource must exist; no two programmes of a resource share a name.
  void Creer(uint32_t ANumeroRessource, const std::string& ANom, uint32_t& ANumeroCree) override;
  // Each programme copied under the first free copy name of its resource
  // (at most 40 characters), with its contents (names, descriptions,
  // lessons, orders, delays), their web links and their documents. The
  // copies in ascending order; a programme that does not exist ends the
  // operation (the copies made stay, and are given back).
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t> ATableauProgramme,
                                   TCardinalDynArray& ATableauProgrammeDupliques,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierNom(uint32_t ANumeroProgramme, const std::string& ANomProgramme) override;
  // Each programme in a transaction of its own: its associated services, its
  // contents (all or none), the programme.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauProgrammes,
                                   TypeOptionOperationTableau AOption) override;
  // Nothing without publics, when the owner is not among the teachers, or
  // when a programme of the owner already has, for the subject, a service of
  // exactly these resources. Otherwise one link per resource (publics, then
  // teachers, each once) under the lowest IdentRPR no link uses. No
  // transaction of its own.
  void AssocierUnService(uint32_t ANumeroProgramme, std::span<const uint32_t> ATableauRessource,
                         std::span<const uint32_t> ATableauProf, uint32_t ANumeroMatiere) override;
  void EnleverLeServiceAssocie(uint32_t ANumeroProgramme) override;
  // None is no error.
  void EnleverLeServiceAssocieI(uint32_t AIdentRPR) override;

 protected:
  void DeclarerService() override;

 private:
  // The copy of one programme; its number.
  uint32_t DupliquerProgramme(uint32_t programme);
};

class TServiceProgrammeContenu : public TImplemente<TServiceProgrammeKC, IServiceProgrammeContenu> {
 public:
  using TImplemente::TImplemente;

  // Placed last: 1 + the programme's greatest order; empty description,
  // delay -1, one lesson.
  void Creer(uint32_t ANumeroProgramme, const std::string& ANom, uint32_t& ANumeroCree) override;
  // ANombre unnamed contents, in one transaction.
  void CreerXNouveaux(uint32_t ANumeroProgramme, uint32_t ANombre, TCardinalDynArray& ANumerosCrees) override;
  // Each content copied unnamed, last in its programme, with its
  // description, lessons, delay, web links and documents; in one
  // transaction: a failure copies nothing. The result is always null.
  Intf<IResultat> DupliquerTableau(std::span<const uint32_t> ATableauProgrammeContenu,
                                   TCardinalDynArray& ATableauProgrammeContenuDupliques,
                                   TypeOptionOperationTableau AOption) override;
  void ModifierNom(uint32_t ANumeroProgrammeContenu, const std::string& ANomProgrammeContenu) override;
  void ModifierDescription(uint32_t ANumeroProgrammeContenu, const std::string& ADescriptionProgrammeContenu) override;
  // With AAvecInversion, the content holding that order takes this one's,
  // and nothing changes when none holds it; without, two contents may end
  // with one order.
  void ModifierNoOrdre(uint32_t ANumeroProgrammeContenu, int32_t ANoOrdreProgrammeContenu,
                       bool AAvecInversion) override;
  void ModifierNbSeance(uint32_t ANumeroProgrammeContenu, int32_t ANbSeanceProgrammeContenu) override;
  void ModifierDelai(uint32_t ANumeroProgrammeContenu, int32_t ADelaiProgrammeContenu) override;
  // Each content in a transaction of its own: its documents and web links
  // unlinked, the content deleted, the later ones of its programme moved up
  // by one.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauProgrammeContenus,
                                   TypeOptionOperationTableau AOption) override;
  // The links that do not exist yet; the result is always null.
  Intf<IResultat> AjouterURLs(uint32_t ANumeroContenu, std::span<const uint32_t> ATableauURL) override;
  // The content must exist; the links that exist; the result is always null.
  Intf<IResultat> EnleverURLs(uint32_t ANumeroContenu, std::span<const uint32_t> ATableauURL) override;

 protected:
  void DeclarerService() override;

 private:
  // Reads the content, `changer`, writes it, in a transaction, after the
  // outside check.
  template <class F>
  void ModifierContenu(std::string_view operation, uint32_t contenu, F&& changer);
  void SupprimerContenu(uint32_t contenu);
};

}  // namespace kc
