#pragma once
// Two reference tables of the timetable: hourly costs (a value each, given
// to rooms and teachers) and named course groupings (given to courses).
// Neither service opens a transaction.
//
// - Rights are asked only of a call from another process (the first entry
//   of the operation marked as called from outside): a cost's creation
//   needs PeutModifierCoutHoraire or PeutModifierCoutHoraireSalles (the
//   rooms create the costs they are given), the other cost operations
//   PeutModifierCoutHoraire, the groupings' PeutModifierCours; else
//   "Droits insuffisants" before anything is read or written. Calls made
//   inside the data server (a new base's articles, the course service)
//   ask none.
// - A cost's value is not tested, but for NaN and the infinities, which the
//   order of the table's key on the value cannot hold (NaN is neither
//   below, above nor equal to anything; the two infinities compare equal
//   within its tolerance): "Contexte d'appel incorrect". The key is unique,
//   so the table refuses a value another cost holds (to a relative 1e-12).
// - A cost still given to a room, a teacher or a teacher's promotion is not
//   deleted: the table refuses ("Tentative de suppression d'un article
//   référencé"). A grouping a course still has is refused with "L'élement
//   est déjà affecté". A grouping's name is not tested (the table's key is
//   unique).
#include <cstdint>
#include <span>
#include <string>

#include "model/services/Ponderations_idl.h"
#include "services/ServiceKC.h"

namespace kc {

// The rights the hourly costs ask.
enum class TypeDroitCoutHoraire { Modifier, ModifierSalles };

class TServiceCoutHoraire : public TImplemente<TServiceKC, IServiceCoutHoraire> {
 public:
  using TImplemente::TImplemente;

  void Creer(double AValeur, uint32_t& ANumeroCree) override;
  void Modifier(uint32_t ANumeroCoutHoraire, double AValeur) override;
  void Supprimer(uint32_t ANumeroCoutHoraire) override;
  // Supprimer of each; a deletion array result on the costs.
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauCoutsHoraires,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
  // The current user holds the right (tests override it).
  virtual bool PossedeDroit(TypeDroitCoutHoraire ADroit);
};

class TServiceRegroupementCours : public TImplemente<TServiceKC, IServiceRegroupementCours> {
 public:
  using TImplemente::TImplemente;

  void Creer(const std::string& ANom, uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumeroRegroupementCours) override;

 protected:
  void DeclarerService() override;
  // The current user may change courses (tests override it).
  virtual bool PossedeDroit();
};

}  // namespace kc
