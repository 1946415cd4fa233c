// Photos through the loopback data server: the peer's store writes the file
// beside the peer's base file, the record and the teacher's photo number
// reach the client's copy before the call returns, and the batch reading
// gives the bytes back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <cstring>

#include "model/FichiersExternes.h"
#include "model/Ressources.h"
#include "model/services/Commun_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Ressource_idl.h"
#include "platform/Fichiers.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_photos_bouclage {

// The course fixture's peer and client, without courses.
class PhotosBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void Demarrer(const std::string& nom) {
    CoursBouclage::Demarrer(nom, 0, [](TypeCours&, int) {});
    ASSERT_TRUE(base);
    professeurs = base->GetService<IServiceProfesseur>();
    photos = base->GetService<IServicePhoto>();
    lecture = base->GetService<IServicePhotoServeur>();
    ASSERT_TRUE(professeurs && photos && lecture);
  }
  void TearDown() override {
    professeurs = nullptr;
    photos = nullptr;
    lecture = nullptr;
    CoursBouclage::TearDown();
  }
  TBaseXiKC& Client() { return *copie.Xi; }

  Intf<IServiceProfesseur> professeurs;
  Intf<IServicePhoto> photos;
  Intf<IServicePhotoServeur> lecture;
};

TEST_F(PhotosBouclage, PhotoDUnEnseignantEcriteParLePairEtRelue) {
  Demarrer("PhotosEnseignant");
  uint32_t prof = 0;
  professeurs->Creer("DUP", "Dupont", "Jean", 5200, prof);
  ASSERT_NE(prof, 0u);
  const std::string octets("\xFF\xD8\xFF\xE0photo\0de Dupont", 20);
  TPossede<TFluxSerialisable> flux(Nouveau<TFluxSerialisable>(false));
  flux->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  photos->CreerEtAffecterPhotoIndividu(prof, TypeGenreIndividu::GI_Enseignant, flux.get());

  // On the peer: the file under its base folder, with its record.
  const uint32_t ident = Client().XiRessource()->IdentDeNumero(prof);
  const std::string fichier = d.dossier + "/Bouclage/PHOTO/Enseignants/" + std::to_string(ident) + ".jpg";
  EXPECT_EQ(platform::LireFichier(fichier), octets);
  const uint32_t profServeur = Serveur().XiRessource()->NumeroDeIdent(ident);
  const uint32_t photoServeur = Serveur().XiRessource()->Donnees(profServeur)->NumeroPhoto;
  const TypeFichierExterne* f = Serveur().XiFichierExterne()->Donnees(photoServeur);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Genre, 10u);
  EXPECT_EQ(f->CheminRelatif, "Enseignants\\" + std::to_string(ident) + ".jpg");
  EXPECT_EQ(f->Taille, 20);

  // On the copy, when the call has returned.
  const uint32_t photo = Client().XiRessource()->Donnees(prof)->NumeroPhoto;
  ASSERT_NE(photo, 0u);
  ASSERT_NE(Client().XiFichierExterne()->Donnees(photo), nullptr);
  EXPECT_EQ(Client().XiFichierExterne()->Donnees(photo)->Checksum, f->Checksum);

  TFluxSerialisable* lu = nullptr;
  lecture->LirePhotosIndividus(std::vector<uint32_t>{prof}, TypeGenreIndividu::GI_Enseignant, lu);
  TPossede<TFluxSerialisable> garde(lu);
  ASSERT_NE(lu, nullptr);
  std::string attendu(12, '\0');
  const int32_t un = 1, taille = 20;
  std::memcpy(attendu.data(), &un, 4);
  std::memcpy(attendu.data() + 4, &ident, 4);
  std::memcpy(attendu.data() + 8, &taille, 4);
  EXPECT_EQ(std::string(lu->Octets()), attendu + octets);
}

}  // namespace kc::essai_photos_bouclage
