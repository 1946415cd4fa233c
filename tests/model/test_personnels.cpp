/*
 * Checks staff records and the queries around them: unique names and user copies, labels,
 * passwords, photo paths, rooms in the charge of ushers, and login lookups. The fixture's helpers
 * create records in the shared base and return their numbers, which the tests hand to the query
 * objects. Numbers from different tables can coincide, so some tests create extra records to make
 * them differ, then check that a number or login of one kind finds nothing under another. The
 * password of a user copy comes from a separate users base, installed for one block only.
 */
#include <gtest/gtest.h>

#include "tests/model/BaseUtilisateursEssai.h"
#include "tests/model/BaseEssai.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_model_personnels {

using namespace kc;

namespace {

using P = TypeGenrePersonnel;
using C = TypeGenreConnexion;
using A = TypeGenreAuthentifiant;

struct Personnels : ::testing::Test, essai::TBaseEssai {
  // Starts from the table's defaults, so a test states only what it needs; a copieUtilisateur of 0
  // names no user copy.
  uint32_t Personnel(P genre, const std::string& nom, const std::string& prenoms, uint32_t copieUtilisateur = 0) {
    TypePersonnel p;
    personnels->InitialiserArticle(p);
    p.Genre = genre;
    p.Nom = nom;
    p.Prenoms = prenoms;
    p.NoTableExterne = copieUtilisateur;
    return personnels->Creer(p);
  }
  // No password is passed: the tests read it back as "secret-" followed by the login.
  uint32_t Login(uint32_t individu, C connexion, A genre, const std::string& login) {
    return essai::CreerAuthentifiant(*authentifiants, individu, connexion, genre, login);
  }
  uint32_t Fichier(const std::string& chemin) {
    TypeFichierExterne f{0, 1, chemin, 0, ""};
    return fichiers->Creer(f);
  }
};

// A user of the users base with that login and password.
uint32_t Utilisateur(essai::TBaseUtilisateursInstallee& base, const std::string& nom, const std::string& motDePasse) {
  TXiUtilisateur* u = base.Recherche().FUtilisateurs.get();
  TypeUtilisateur r;
  u->InitialiserArticle(r);
  r.Nom = nom;
  r.LoginUtilisateur.SetValeurEnClair(nom);
  r.MotDePasse.SetValeurEnClair(motDePasse);
  return u->Creer(r);
}

TEST_F(Personnels, NomsEtCopiesUniques) {
  const uint32_t dupont = Personnel(P::GP_Appariteur, "Dupont", "Jean");
  // Names are compared without regard to case, on surname and first names together: this one is
  // refused, while Dupont Jeanne is accepted below.
  EXPECT_THROW(Personnel(P::GP_Appariteur, "DUPONT", "jean"), EExceptionCreationImpossible);
  const uint32_t autreJean = Personnel(P::GP_Appariteur, "Dupont", "Jeanne");
  // Records without surname stay out of the name index: any number of them.
  const uint32_t sansNom1 = Personnel(P::GP_Appariteur, "", "Jean");
  const uint32_t sansNom2 = Personnel(P::GP_Appariteur, "", "Jean");
  EXPECT_EQ(personnels->GetPersonnelDeNom("dupont", "JEAN"), dupont);
  // The two records without surname cannot be found by name, even with their exact first names.
  EXPECT_EQ(personnels->GetPersonnelDeNom("", "Jean"), 0u);
  EXPECT_EQ(personnels->GetPersonnelDeNom("Martin", ""), 0u);

  // A user copy is staff once; an usher may still name it.
  const uint32_t commeCopie = Personnel(P::GP_CopieUtilisateur, "Durand", "", copie);
  EXPECT_THROW(Personnel(P::GP_CopieUtilisateur, "Durand bis", "", copie), EExceptionCreationImpossible);
  const uint32_t usherCopie = Personnel(P::GP_Appariteur, "Durand ter", "", copie);
  EXPECT_EQ(personnels->GetPersonnelDeTableExterne(P::GP_CopieUtilisateur, copie), commeCopie);
  // This lookup gives 0 although usherCopie names the copy, because an usher's link is not unique
  // and is not indexed by it. The list two lines below holds both records that name the copy,
  // whatever their kind.
  EXPECT_EQ(personnels->GetPersonnelDeTableExterne(P::GP_Appariteur, copie), 0u);
  EXPECT_EQ(personnels->GetPersonnelDeTableExterne(P::GP_CopieUtilisateur, copie + 1), 0u);
  EXPECT_EQ(personnels->GetPersonnelsDeTableExterne(copie), (std::vector<uint32_t>{commeCopie, usherCopie}));
  // In order of creation, not of name: the records without surname stay in the middle.
  EXPECT_EQ(personnels->GetAppariteurs(), (std::vector<uint32_t>{dupont, autreJean, sansNom1, sansNom2, usherCopie}));
  EXPECT_TRUE(personnels->EstDeGenre(commeCopie, P::GP_CopieUtilisateur));
  EXPECT_FALSE(personnels->EstDeGenre(commeCopie, P::GP_Appariteur));
  EXPECT_FALSE(personnels->EstDeGenre(9999, P::GP_Appariteur));

  // Turning the copy's staff record into an usher frees the copy.
  TypePersonnel p = *personnels->Donnees(commeCopie);
  p.Genre = P::GP_Appariteur;
  // The index must follow the change of kind: the entry for the copy goes away, so a new staff
  // record can take the copy.
  personnels->Modifier(commeCopie, p);
  EXPECT_EQ(personnels->GetPersonnelDeTableExterne(P::GP_CopieUtilisateur, copie), 0u);
  EXPECT_NE(Personnel(P::GP_CopieUtilisateur, "Durand 4", "", copie), 0u);

  // The copy is referenced.
  TypePersonnel mauvais;
  personnels->InitialiserArticle(mauvais);
  mauvais.NoTableExterne = copie + 50;
  EXPECT_THROW(personnels->Creer(mauvais), EExceptionReferencementInvalide);
}

TEST_F(Personnels, Libelles) {
  std::string t = "inchangé";
  LibelleGenrePersonnel(P::GP_Appariteur, t);
  EXPECT_EQ(t, "Appariteur");
  LibelleGenrePersonnel(P::GP_CopieUtilisateur, t);
  EXPECT_EQ(t, "Utilisateur");
  // A value outside the enumeration leaves the text as it was: 7 keeps Utilisateur from the call
  // before, and 9 further down keeps Appariteur. EPN_Aucun is a known value and empties the text.
  LibelleGenrePersonnel(static_cast<P>(7), t);
  EXPECT_EQ(t, "Utilisateur");
  LibelleEspacePointNet(TypeEspacePointNet::EPN_Secretariat, t);
  EXPECT_EQ(t, "Secrétariat");
  LibelleEspacePointNet(TypeEspacePointNet::EPN_Appariteur, t);
  EXPECT_EQ(t, "Appariteur");
  LibelleEspacePointNet(static_cast<TypeEspacePointNet>(9), t);
  EXPECT_EQ(t, "Appariteur");
  LibelleEspacePointNet(TypeEspacePointNet::EPN_Aucun, t);
  EXPECT_EQ(t, "");
}

TEST_F(Personnels, MotDePasse) {
  const uint32_t usher = Personnel(P::GP_Appariteur, "Dupont", "Jean");
  const uint32_t sansLogin = Personnel(P::GP_Appariteur, "Martin", "");
  const uint32_t commeCopie = Personnel(P::GP_CopieUtilisateur, "Durand", "", copie);
  Login(usher, C::GConnex_Personnel, A::GAut_Net, "jdupont");
  Login(sansLogin, C::GConnex_Personnel, A::GAut_CAS, "martin");  // no Net login
  Login(commeCopie, C::GConnex_Personnel, A::GAut_Net, "durand");  // not read for a copy
  // An usher's password comes from the Net login alone, so staff with only a CAS login have none.
  // A missing record also reads as empty.
  EXPECT_EQ(requetesPersonnel->GetMotDePasse(usher), "secret-jdupont");
  EXPECT_EQ(requetesPersonnel->GetMotDePasse(sansLogin), "");
  EXPECT_EQ(requetesPersonnel->GetMotDePasse(9999), "");
  // No users base registered: nothing for the copy.
  ASSERT_EQ(GetXiUtilisateur(), nullptr);
  EXPECT_EQ(requetesPersonnel->GetMotDePasse(commeCopie), "");
  {
    // Lives for this block only: after the closing brace the same query gives an empty text again.
    essai::TBaseUtilisateursInstallee base;
    // A first user with another password, so that taking just any user would be noticed.
    const uint32_t autre = Utilisateur(base, "autre", "pas-celui-ci");
    const uint32_t durand = Utilisateur(base, "durand", "mot de passe du compte");
    // The copy names a user that the users base does not hold.
    TypeCopieUtilisateur c = *copies->Donnees(copie);
    // The query goes from the staff record to the copy, then by NoOriginal to the account. A
    // number without account gives an empty password; the right one gives the account's password,
    // not that of the Net login created above.
    c.NoOriginal = durand + 10;
    copies->Modifier(copie, c);
    EXPECT_EQ(requetesPersonnel->GetMotDePasse(commeCopie), "");
    c.NoOriginal = durand;
    copies->Modifier(copie, c);
    EXPECT_EQ(requetesPersonnel->GetMotDePasse(commeCopie), "mot de passe du compte");
    EXPECT_NE(autre, durand);
  }
  EXPECT_EQ(requetesPersonnel->GetMotDePasse(commeCopie), "");
}

TEST_F(Personnels, CheminsDesPhotos) {
  // The teacher's Ident is 42 while its article number is small.
  const uint32_t salle = Ressource(G::Salle, "B12");
  // The next Ident is the counter plus one: 41 gives 42 for the teacher, and 6 below gives 7 for
  // the student. Paths are built on the Ident, so using the article number by mistake would give
  // another file name.
  ressources->SetCompteurIdent(41);
  const uint32_t prof = Ressource(G::Professeur, "Leroy");
  ASSERT_EQ(ressources->IdentDeNumero(prof), 42u);
  ASSERT_NE(prof, 42u);
  eleves->SetCompteurIdent(6);
  const uint32_t eleve = Eleve("Martin");
  ASSERT_EQ(eleves->Donnees(prof), nullptr);  // the teacher's number is no student's
  std::string chemin = "x";
  requetesPhoto->GetCheminPhoto(prof, TRequetesPhoto::kGenreEnseignant, chemin);
  EXPECT_EQ(chemin, "Enseignants\\42.jpg");
  requetesPhoto->GetCheminPhoto(eleve, TRequetesPhoto::kGenreEtudiant, chemin);
  EXPECT_EQ(chemin, "Etudiants\\7.jpg");
  // None of these pairs may give a path: a room is not a teacher, a teacher's number is no
  // student's, kind 2 is not handled, and 9999 exists in neither table. The text is refilled each
  // time to prove that the call empties it.
  for (auto [numero, genre] : {std::pair<uint32_t, int32_t>{salle, 0}, {prof, 1}, {eleve, 2}, {9999, 0}, {9999, 1}}) {
    chemin = "x";
    requetesPhoto->GetCheminPhoto(numero, genre, chemin);
    EXPECT_EQ(chemin, "") << numero << " " << genre;
  }

  // Both records already have a path above, yet no photo: the answer depends on NumeroPhoto, which
  // is not set yet.
  EXPECT_FALSE(requetesPhoto->AUnePhoto(prof, 0));
  EXPECT_FALSE(requetesPhoto->AUnePhoto(eleve, 1));
  ModifierRessource(prof, [&](TypeRessource& r) { r.NumeroPhoto = Fichier("p.jpg"); });
  TypeEleve e = *eleves->Donnees(eleve);
  e.NumeroPhoto = Fichier("e.jpg");
  eleves->Modifier(eleve, e);
  ModifierRessource(salle, [&](TypeRessource& r) { r.NumeroPhoto = Fichier("s.jpg"); });
  EXPECT_TRUE(requetesPhoto->AUnePhoto(prof, 0));
  EXPECT_TRUE(requetesPhoto->AUnePhoto(eleve, 1));
  EXPECT_FALSE(requetesPhoto->AUnePhoto(salle, 0));  // not a teacher
  // Number and kind must agree: the teacher has a photo, but its number read as a student's finds
  // none. Kind 2 finds nothing even for a student who has one.
  EXPECT_FALSE(requetesPhoto->AUnePhoto(prof, 1));
  EXPECT_FALSE(requetesPhoto->AUnePhoto(eleve, 2));
}

TEST_F(Personnels, SallesDesAppariteurs) {
  const uint32_t u1 = Personnel(P::GP_Appariteur, "Dupont", "");
  const uint32_t u2 = Personnel(P::GP_Appariteur, "Martin", "");
  const uint32_t s1 = Ressource(G::Salle, "S1");
  const uint32_t s2 = Ressource(G::Salle, "S2");
  const uint32_t s3 = Ressource(G::Salle, "S3");
  auto lier = [&](uint32_t u, uint32_t s) {
    TypeRelationLogisticienSalle r{0, u, s};
    return logisticiens->Creer(r);
  };
  const uint32_t r13 = lier(u1, s3);
  lier(u2, s2);
  lier(u1, s1);
  lier(u2, s3);
  EXPECT_THROW(lier(u1, s3), EExceptionCreationImpossible);
  // 0 is not taken to mean no room: a link must name an existing one.
  EXPECT_THROW(lier(u1, 0), EExceptionReferencementInvalide);
  EXPECT_EQ(logisticiens->GetRelation(u1, s3), r13);
  EXPECT_EQ(logisticiens->GetRelation(u2, s1), 0u);
  // s3 was linked to u1 before s1, yet s1 comes first: the list does not follow the order of
  // creation.
  EXPECT_EQ(logisticiens->GetSallesDeLogisticien(u1), (std::vector<uint32_t>{s1, s3}));
  EXPECT_EQ(logisticiens->GetLogisticiensDeSalle(s3), (std::vector<uint32_t>{u1, u2}));
  EXPECT_TRUE(logisticiens->GetLogisticiensDeSalle(9999).empty());
  // An usher in charge of a room cannot be deleted.
  EXPECT_THROW(personnels->SupprimerArticle(u1), EExceptionReferencementArticleSurSuppression);
}

// Net and CAS logins of staff, guardians, teachers and a student sharing
// texts: each query finds only its own kind and connection.
TEST_F(Personnels, ConnexionsDesTroisRequetes) {
  const uint32_t usher = Personnel(P::GP_Appariteur, "Dupont", "");
  // This extra guardian and the two rooms below shift the numbers, so that usher, parent and
  // teacher get different ones. With equal numbers, a query that ignored the connection kind could
  // still pass.
  Responsable("Autre");
  const uint32_t parent = Responsable("Parent");
  Ressource(G::Salle, "S1");
  Ressource(G::Salle, "S2");
  const uint32_t prof = Ressource(G::Professeur, "Leroy");
  const uint32_t eleve = Eleve("Martin");
  ASSERT_TRUE(usher != parent && parent != prof && usher != prof);
  // The texts are shared on purpose: commun is the Net login of the usher and, but for its case,
  // of the guardian; commun-cas is a CAS login of guardian and teacher, cas-usher of usher and
  // student.
  const uint32_t usherNet = Login(usher, C::GConnex_Personnel, A::GAut_Net, "commun");
  const uint32_t usherCas = Login(usher, C::GConnex_Personnel, A::GAut_CAS, "cas-usher");
  const uint32_t parentNet = Login(parent, C::GConnex_Responsable, A::GAut_Net, "Commun");
  const uint32_t parentCas = Login(parent, C::GConnex_Responsable, A::GAut_CAS, "commun-cas");
  const uint32_t profNet = Login(prof, C::GConnex_Professeur, A::GAut_Net, "prof");
  const uint32_t profCas = Login(prof, C::GConnex_Professeur, A::GAut_CAS, "commun-cas");
  Login(eleve, C::GConnex_Eleve, A::GAut_CAS, "cas-usher");

  EXPECT_EQ(requetesPersonnel->GetAuthentifiantPersonnel(usher), usherNet);
  EXPECT_EQ(requetesPersonnel->GetAuthentifiantCASPersonnel(usher), usherCas);
  EXPECT_EQ(requetesResponsable->GetAuthentifiantResponsable(parent), parentNet);
  EXPECT_EQ(requetesResponsable->GetAuthentifiantCASResponsable(parent), parentCas);
  EXPECT_EQ(requetesProfesseurs->GetAuthentifiantProfesseur(prof), profNet);
  EXPECT_EQ(requetesProfesseurs->GetAuthentifiantCASProfesseur(prof), profCas);
  // The same numbers under another connection kind have no record.
  EXPECT_EQ(requetesResponsable->GetAuthentifiantResponsable(usher), 0u);
  EXPECT_EQ(requetesResponsable->GetAuthentifiantCASResponsable(usher), 0u);
  EXPECT_EQ(requetesProfesseurs->GetAuthentifiantProfesseur(usher), 0u);

  struct Cas {
    const char* nom;
    // Read while the array is being filled, so all the logins must exist by then. The first case
    // shows that case and surrounding spaces do not count.
    uint32_t obtenu;
    uint32_t attendu;
  } cas[] = {
      {"personnel, Net", requetesPersonnel->GetPersonnelDeLogin(" COMMUN "), usher},
      {"personnel, CAS d'un login Net", requetesPersonnel->GetPersonnelDeLoginCAS("commun"), 0},
      {"personnel, CAS", requetesPersonnel->GetPersonnelDeLoginCAS("cas-usher"), usher},
      {"personnel, Net d'un login CAS", requetesPersonnel->GetPersonnelDeLogin("cas-usher"), 0},
      {"personnel, login d'un enseignant", requetesPersonnel->GetPersonnelDeLogin("prof"), 0},
      {"responsable, Net", requetesResponsable->GetResponsableDeLogin("commun"), parent},
      {"responsable, CAS", requetesResponsable->GetResponsableDeLoginCAS("commun-cas"), parent},
      {"responsable, CAS d'un login Net", requetesResponsable->GetResponsableDeLoginCAS("commun"), 0},
      {"responsable, login du personnel", requetesResponsable->GetResponsableDeLoginCAS("cas-usher"), 0},
      {"enseignant, CAS", requetesProfesseurs->GetProfesseurDeLoginCAS("commun-cas"), prof},
      {"enseignant, CAS d'un login Net", requetesProfesseurs->GetProfesseurDeLoginCAS("prof"), 0},
      {"enseignant, login du personnel", requetesProfesseurs->GetProfesseurDeLoginCAS("commun"), 0},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.obtenu, c.attendu) << c.nom;

  EXPECT_EQ(requetesProfesseurs->GetMotDePasseProfesseur(prof), "secret-prof");
  // The usher does have a password, but no teacher connection under its number, so this query
  // finds none.
  EXPECT_EQ(requetesProfesseurs->GetMotDePasseProfesseur(usher), "");
  EXPECT_EQ(requetesPersonnel->GetMotDePasse(usher), "secret-commun");
}

}  // namespace

}  // namespace essai_model_personnels
