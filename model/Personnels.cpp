/*
 * Finds staff members, the rooms in the care of ushers, staff logins and passwords, and the photo
 * paths of teachers and students. The two tables answer most searches from an index whose leading
 * fields are the search key. The query classes own no records: they hold pointers to tables and go
 * from one to the next by article number. For a password, the staff record comes first, as its
 * external number decides whether the login table or the users base is read.
 */
#include "model/Personnels.h"

#include <functional>

#include "app/langue/ChainesRessources.h"
#include "app/parametres/ParametresConnexion.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/ParcoursIndex.h"

namespace kc {

namespace {

// Goes with every request to the login table, so that a number or a login is looked up as that of
// a staff member.
constexpr auto kPersonnel = TypeGenreConnexion::GConnex_Personnel;

}  // namespace

void LibelleGenrePersonnel(TypeGenrePersonnel genre, std::string& texte) {
  // With no default case, a compiler that checks enumerations can report a value added later and
  // not handled here.
  switch (genre) {
    case TypeGenrePersonnel::GP_Appariteur:
      texte = rs::Personnels_RS_GenreAppariteur();
      break;
    case TypeGenrePersonnel::GP_CopieUtilisateur:
      texte = rs::Personnels_RS_GenreCopieUtilisateur();
      break;
  }
}

void LibelleEspacePointNet(TypeEspacePointNet espace, std::string& texte) {
  switch (espace) {
    case TypeEspacePointNet::EPN_Aucun:
      texte.clear();
      break;
    case TypeEspacePointNet::EPN_Secretariat:
      texte = rs::Personnels_RS_EspaceSecretariat();
      break;
    case TypeEspacePointNet::EPN_Appariteur:
      texte = rs::Personnels_RS_EspaceAppariteur();
      break;
  }
}

// --- staff

TXiPersonnel_Base::TXiPersonnel_Base(TXiCivilite* civilites, TXiCopieUtilisateur* copies)
    : FCivilites(civilites), FCopies(copies) {
  // The filters are asked on every insertion and change, once the table is
  // built (it has no article before).
  FIndexNomPrenoms = DeclarerIndex(true, {"Nom", "Prenoms"}, std::function<bool(const TypePersonnel&)>(
                                                                [this](const TypePersonnel& r) { return FiltreNomPrenoms(r); }));
  // Ushers have external number 0, so without the filter a second usher would collide with the
  // first on this unique key.
  FIndexGenreTableExterne =
      DeclarerIndex(true, {"Genre", "NoTableExterne"}, std::function<bool(const TypePersonnel&)>([this](const TypePersonnel& r) {
                      // The filter is pure virtual in this class, so it has no implementation to
                      // reach while this constructor is still running.
                      return FiltreCopieUtilisateur(r);
                    }));
  FIndexCivilite = DeclarerIndex(false, {"NumeroCivilite"});
  FIndexTableExterne = DeclarerIndex(false, {"NoTableExterne"});
}

void TXiPersonnel_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  if (FCivilites) DeclarerReferencement("NumeroCivilite", FCivilites, true);
  if (FCopies) DeclarerReferencement("NoTableExterne", FCopies, true);
}

bool TXiPersonnel::EstDeGenre(uint32_t numero, TypeGenrePersonnel genre) const {
  const TypePersonnel* p = Donnees(numero);
  return p && p->Genre == genre;
}

std::vector<uint32_t> TXiPersonnel::GetAppariteurs() {
  std::vector<uint32_t> r;
  // All articles are walked because the index that begins with Genre leaves the ushers out through
  // its filter.
  ParcourirTout(*this, [&](const TypePersonnel& p, uint32_t numero) {
    if (p.Genre == TypeGenrePersonnel::GP_Appariteur) r.push_back(numero);
    return true;
  });
  return r;
}

uint32_t TXiPersonnel::GetPersonnelDeNom(const std::string& nom, const std::string& prenoms) {
  // The filter keeps records without a surname out of the index, so an empty surname needs no
  // search.
  if (nom.empty()) return 0;
  TypePersonnel cle;
  cle.Nom = nom;
  cle.Prenoms = prenoms;
  return FIndexNomPrenoms->ChercherNumero(cle);
}

uint32_t TXiPersonnel::GetPersonnelDeTableExterne(TypeGenrePersonnel genre, uint32_t noTableExterne) {
  // Ushers never enter this index, so the answer is known without searching.
  if (genre == TypeGenrePersonnel::GP_Appariteur) return 0;
  TypePersonnel cle;
  cle.Genre = genre;
  cle.NoTableExterne = noTableExterne;
  return FIndexGenreTableExterne->ChercherNumero(cle);
}

std::vector<uint32_t> TXiPersonnel::GetPersonnelsDeTableExterne(uint32_t noTableExterne) {
  TypePersonnel cle;
  cle.NoTableExterne = noTableExterne;
  return FIndexTableExterne->ListeNumeros(cle, 1);
}

// --- ushers' rooms

TXiRelationLogisticienSalle_Base::TXiRelationLogisticienSalle_Base(TXiPersonnel* personnels,
                                                                   TXiRessource* ressources)
    : FPersonnels(personnels), FRessources(ressources) {
  FIndexLogisticienSalle = DeclarerIndex(true, {"NumeroLogisticien", "NumeroSalle"});
  // The same pair in reverse order, which brings the ushers of one room together. The other index
  // already keeps each pair unique.
  FIndexSalleLogisticien = DeclarerIndex(false, {"NumeroSalle", "NumeroLogisticien"});
}

void TXiRelationLogisticienSalle_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroLogisticien", FPersonnels, false);
  DeclarerReferencement("NumeroSalle", FRessources, false);
}

uint32_t TXiRelationLogisticienSalle_Base::GetRelation(uint32_t logisticien, uint32_t salle) {
  TypeRelationLogisticienSalle cle;
  cle.NumeroLogisticien = logisticien;
  cle.NumeroSalle = salle;
  return FIndexLogisticienSalle->ChercherNumero(cle);
}

std::vector<uint32_t> TXiRelationLogisticienSalle_Base::GetSallesDeLogisticien(uint32_t logisticien) {
  TypeRelationLogisticienSalle cle;
  cle.NumeroLogisticien = logisticien;
  // Only the usher is set in the key, and the 1 limits the match to that first field; a match on
  // both fields would look for room 0. The second field of the index then puts the rooms in
  // ascending order.
  return ChampDesArticles(*this, FIndexLogisticienSalle->ListeNumeros(cle, 1),
                          &TypeRelationLogisticienSalle::NumeroSalle);
}

std::vector<uint32_t> TXiRelationLogisticienSalle_Base::GetLogisticiensDeSalle(uint32_t salle) {
  TypeRelationLogisticienSalle cle;
  cle.NumeroSalle = salle;
  return ChampDesArticles(*this, FIndexSalleLogisticien->ListeNumeros(cle, 1),
                          &TypeRelationLogisticienSalle::NumeroLogisticien);
}

// --- staff queries

TRequetesPersonnel::TRequetesPersonnel(TXiPersonnel* personnels, TXiAuthentifiant* authentifiants,
                                       TXiCopieUtilisateur* copies)
    : FPersonnels(personnels), FAuthentifiants(authentifiants), FCopies(copies) {}

uint32_t TRequetesPersonnel::GetAuthentifiantPersonnel(uint32_t personnel) {
  return FAuthentifiants->GetAuthentifiantNet(personnel, kPersonnel);
}

uint32_t TRequetesPersonnel::GetAuthentifiantCASPersonnel(uint32_t personnel) {
  return FAuthentifiants->GetAuthentifiantCAS(personnel, kPersonnel);
}

uint32_t TRequetesPersonnel::GetPersonnelDeLogin(std::string_view login) {
  return FAuthentifiants->GetIndividuDeLogin(login, kPersonnel);
}

uint32_t TRequetesPersonnel::GetPersonnelDeLoginCAS(std::string_view login) {
  return FAuthentifiants->GetIndividuDeLoginCAS(login, kPersonnel);
}

std::string TRequetesPersonnel::GetMotDePasse(uint32_t personnel) {
  const TypePersonnel* p = FPersonnels->Donnees(personnel);
  if (!p) return {};
  // The external number makes the choice here, not the genre: 0 means that the password is that of
  // the member's own Net login.
  if (p->NoTableExterne == 0) return FAuthentifiants->GetMotDePasseEnClair(personnel, kPersonnel);
  const TypeCopieUtilisateur* copie = FCopies->Donnees(p->NoTableExterne);
  TXiUtilisateur* utilisateurs = GetXiUtilisateur();
  if (!copie || !utilisateurs) return {};
  // Two steps are needed because the numbers belong to different tables: a member naming copy 12,
  // whose NoOriginal is 3, gets the password of user 3. Using 12 directly would read another
  // user's record.
  const TypeUtilisateur* u = utilisateurs->Donnees(copie->NoOriginal);
  return u ? u->MotDePasse.GetValeurEnClair() : std::string();
}

// --- photos

TRequetesPhoto::TRequetesPhoto(TXiFichierExterne* fichiers, TXiEleve* eleves, TXiRessource* ressources)
    : FFichiers(fichiers), FEleves(eleves), FRessources(ressources) {}

bool TRequetesPhoto::AUnePhoto(uint32_t numero, int32_t genre) {
  if (genre == kGenreEnseignant) {
    const TypeRessource* r = FRessources->Donnees(numero);
    // The resource table also holds rooms, so the genre is checked before the photo number: a
    // resource that is not a teacher has no photo here, whatever its NumeroPhoto.
    return r && r->Genre == TypeGenreRessource::Professeur && r->NumeroPhoto != 0;
  }
  if (genre == kGenreEtudiant) {
    const TypeEleve* e = FEleves->Donnees(numero);
    return e && e->NumeroPhoto != 0;
  }
  return false;
}

void TRequetesPhoto::GetCheminPhoto(uint32_t numero, int32_t genre, std::string& chemin) {
  // Cleared first, so that an unknown genre or a missing record leaves an empty path and not the
  // caller's former text.
  chemin.clear();
  if (genre == kGenreEnseignant) {
    const TypeRessource* r = FRessources->Donnees(numero);
    // The path is built from the record's Ident, so a teacher with no photo gets one too: number
    // 12 gives a name ending in 12.jpg. AUnePhoto tells whether the record names a photo.
    if (r && r->Genre == TypeGenreRessource::Professeur)
      chemin = rs::Personnels_RS_DossierPhotosEnseignants() + "\\" + std::to_string(r->Ident) + ".jpg";
  } else if (genre == kGenreEtudiant) {
    if (const TypeEleve* e = FEleves->Donnees(numero))
      chemin = rs::Personnels_RS_DossierPhotosEtudiants() + "\\" + std::to_string(e->Ident) + ".jpg";
  }
}

}  // namespace kc
