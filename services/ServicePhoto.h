#pragma once
// Photos of teachers and students: a photo is an external file of genre 10
// ("PHOTO\Enseignants\<Ident>.jpg", "PHOTO\Etudiants\<Ident>.jpg") kept by
// the base's store (IServiceFichierExterne) and named by the individual's
// NumeroPhoto. Changes (IServicePhoto) attach the file through the teacher
// and student services' AffecterPhoto, with their checks; reading
// (IServicePhotoServeur) never raises for a missing or unreadable photo.
//
// - Only teachers (resources of genre Professeur for reading) and students
//   have photos: a creation for another kind is refused with "Contexte
//   d'appel incorrect" before anything is stored; the other changes do
//   nothing for them.
// - Called from outside, MettreAJourPhotoIndividu asks the right to modify
//   teachers (students), as AffecterPhoto does; "Droits insuffisants" else.
// - A photo that cannot be read gives an empty stream and a journal line
//   naming it.
// - LirePhotosIndividus' stream (integers little-endian): the count (Int32),
//   then per individual with a non-empty photo, in list order, its Ident
//   (UInt32), the byte count n (Int32) and the n bytes.

#include <cstdint>
#include <span>

#include "model/GenreIndividu.h"
#include "model/services/Photo_idl.h"
#include "services/ServiceKC.h"

namespace kc {

class TServicePhoto : public TImplemente<TServiceKC, IServicePhoto, IServicePhotoServeur> {
 public:
  using TImplemente::TImplemente;

  void CreerEtAffecterPhotoIndividu(uint32_t ANumeroIndividu, TypeGenreIndividu AGenreIndividu,
                                    TFluxSerialisable* AStream) override;
  void MettreAJourPhotoIndividu(uint32_t ANumeroIndividu, TypeGenreIndividu AGenreIndividu,
                                TFluxSerialisable* AStream) override;
  void SupprimerPhotoIndividu(uint32_t ANumeroIndividu, TypeGenreIndividu AGenreIndividu) override;
  Intf<IResultat> SupprimerPhotosTableauIndividus(std::span<const uint32_t> ATableauIndividus,
                                                  TypeGenreIndividu AGenreIndividu,
                                                  TypeOptionOperationTableau AOption) override;

  // Without a photo the stream is left null; the caller owns it.
  void LirePhotoIndividu(uint32_t ANumeroIndividu, TypeGenreIndividu AGenreIndividu,
                         TFluxSerialisable*& AStream) override;
  void LirePhotosIndividus(std::span<const uint32_t> AListeIndividus, TypeGenreIndividu AGenreIndividu,
                           TFluxSerialisable*& AStream) override;
  TBooleanDynArray FiltrerIndividusAvecPhoto(std::span<const uint32_t> ANumerosIndividus,
                                             TypeGenreIndividu AGenreIndividu) override;

 protected:
  void DeclarerService() override;
  // The current user's right to modify teachers (students); false for the
  // other kinds.
  virtual bool PeutModifierIndividus(TypeGenreIndividu AGenreIndividu);

 private:
  // The individual's photo number; for teachers, with `professeurSeulement`,
  // only a resource of genre Professeur has one.
  uint32_t PhotoDe(uint32_t numero, TypeGenreIndividu genre, bool professeurSeulement) const;
  // AffecterPhoto of the teacher or student service.
  void Affecter(uint32_t numero, TypeGenreIndividu genre, uint32_t photo);
};

}  // namespace kc
