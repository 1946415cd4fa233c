// Photos through the loopback data server: the peer's store writes the file
// beside the peer's base file, the record and the teacher's photo number
// reach the client's copy before the call returns, and the batch reading
// gives the bytes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/FichiersExternes.h"
#include "model/Ressources.h"
#include "model/services/Commun_idl.h"
#include "model/services/Photo_idl.h"
#include "model/services/Ressource_idl.h"
#include "modes/BaseServiceWeb.h"
#include "platform/Fichiers.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"

namespace kc::essai_photos_bouclage {

class PhotosBouclage : public testing::Test {
 protected:
  void Demarrer(const std::string& nom) {
    ASSERT_TRUE(d.Demarrer(nom));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    professeurs = base->GetService<IServiceProfesseur>();
    photos = base->GetService<IServicePhoto>();
    lecture = base->GetService<IServicePhotoServeur>();
    ASSERT_TRUE(professeurs && photos && lecture);
  }
  void TearDown() override {
    professeurs = nullptr;
    photos = nullptr;
    lecture = nullptr;
    if (d.lien.interlocuteur) d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }
  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  TBaseXiKC& Client() { return *copie.Xi; }

  essai::TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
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
