/*
 * Extends the timetable fixture with people, periods, course links, reservation requests,
 * programmes, documents and logins. The constructor completes the inherited genre map with the new
 * tables, links them, then creates the subject, weighting and typology a course needs. Helpers can
 * therefore create a course at once, using the stored subject. Logins are made by a free function
 * that works on the table it is given.
 */
#pragma once
// The tables of the timetable's links over those of the resources, courses
// and students, as a base builds them (genre maps included), with helpers
// that create a resource, a course or a student.

#include <string>

#include "model/Authentifiants.h"
#include "model/DemandesReservation.h"
#include "model/Periodes.h"
#include "model/Personnels.h"
#include "model/Programmes.h"
#include "model/RelationsCours.h"
#include "model/Responsables.h"
#include "tests/model/TablesEmploiDuTempsEssai.h"

namespace essai {

using namespace kc;

// A stand-in for the display-panel table.
struct TypeIndividuEssai {
  uint32_t Ident = 0;
  std::string Nom;
};
// Names the fields for Boost.Describe; a field added to the struct must be added here as well to
// be described.
BOOST_DESCRIBE_STRUCT(TypeIndividuEssai, (), (Ident, Nom))
class TXiIndividuEssai : public TXiClientServeur<TypeIndividuEssai> {
 public:
  uint32_t Creer(const std::string& nom) {
    // The qualified call below is needed because this Creer hides the inherited one.
    TypeIndividuEssai i{0, nom};
    return TXiClientServeur::Creer(i);
  }
};

// A login record of the individual; its password is "secret-" followed by
// the login.
inline uint32_t CreerAuthentifiant(TXiAuthentifiant& table, uint32_t individu, TypeGenreConnexion connexion,
                                   TypeGenreAuthentifiant genre, const std::string& login) {
  TypeAuthentifiant a;
  table.InitialiserArticle(a);
  a.NumeroIndividu = individu;
  // The individual's number does not tell which table it belongs to; the kind of connection goes
  // with it. The constructor below lists the tables for these kinds, with ressources appearing
  // twice, and nothing here checks that the two arguments agree.
  a.GenreConnexion = connexion;
  a.GenreAuthentifiant = genre;
  a.Login.SetValeurEnClair(login);
  a.MotDePasse.SetValeurEnClair("secret-" + login);
  // The digest is taken from the password as read back from the field, so it matches what the
  // field really holds. One local string supplies both the address and the length: login "durand"
  // gives "secret-durand", 13 bytes.
  const std::string clair = a.MotDePasse.GetValeurEnClair();
  a.MD5MotDePasse = EmpreinteMD5(clair.data(), clair.size());
  return table.Creer(a);
}

// The base part is complete before these members are built, so inherited tables can be passed
// freely. Within this part, professions and situations precede responsables, and programmes
// precedes contenus, which precedes liensDocuments.
struct TTablesRelations : TTablesEmploiDuTemps {
  TPossede<TXiPersonnel> personnels{Nouveau<TXiPersonnel>(civilites.get(), copies.get())};
  TPossede<TXiProfession> professions{Nouveau<TXiProfession>()};
  TPossede<TXiSituation> situations{Nouveau<TXiSituation>()};
  TPossede<TXiResponsable> responsables{Nouveau<TXiResponsable>(
      civilites.get(), lieux.get(), pays.get(), professions.get(), provinces.get(), situations.get())};
  TPossede<TXiIndividuEssai> panneaux{Nouveau<TXiIndividuEssai>()};
  TPossede<TXiPeriode> periodes{Nouveau<TXiPeriode>(calendriers.get())};
  TPossede<TXiJourFerie> feries{Nouveau<TXiJourFerie>()};
  TPossede<TXiRelationCours> relations{Nouveau<TXiRelationCours>(cours.get(), ressources.get())};
  TPossede<TXiRelationRessourceEleve> membres{Nouveau<TXiRelationRessourceEleve>(eleves.get(), ressources.get())};
  TPossede<TXiRelationParenteCours> parentes{Nouveau<TXiRelationParenteCours>(cours.get())};
  TPossede<TXiDemandeReservation> demandes{
      Nouveau<TXiDemandeReservation>(copies.get(), cours.get(), periodes.get(), ressources.get(), sites.get())};
  TPossede<TXiDisponibiliteCours> disponibilites{Nouveau<TXiDisponibiliteCours>(cours.get())};
  TPossede<TXiProgramme> programmes{Nouveau<TXiProgramme>(ressources.get())};
  TPossede<TXiProgrammeContenu> contenus{Nouveau<TXiProgrammeContenu>(programmes.get())};
  TPossede<TXiDocumentJoint> documents{Nouveau<TXiDocumentJoint>(fichiers.get(), ressources.get())};
  TPossede<TXiRelationDocumentJoint> liensDocuments{
      Nouveau<TXiRelationDocumentJoint>(documents.get(), contenus.get())};
  TPossede<TXiRelationProgrammeRessource> liensProgrammes{
      Nouveau<TXiRelationProgrammeRessource>(matieres.get(), programmes.get(), ressources.get())};
  TPossede<TXiAuthentifiant> authentifiants{
      Nouveau<TXiAuthentifiant>(eleves.get(), personnels.get(), responsables.get(), ressources.get())};
  // The subject given to courses made by the helpers; 0 until the constructor creates it.
  uint32_t matiere = 0;

  // Two kinds of genre are defined here rather than in the base because their tables only exist at
  // this level. Inherited tables hold the address of the same map, so they see the new entries
  // too. The first rows are created once the references are declared.
  TTablesRelations();
  ~TTablesRelations();

  uint32_t Ressource(TypeGenreRessource genre, const std::string& nom) {
    TypeRessource r;
    ressources->InitialiserRessource(r, genre);
    r.Nom = nom;
    return ressources->Creer(r);
  }
  uint32_t Cours(TypeParenteCours parente = TypeParenteCours::CoursSimple) {
    // The course gets the common subject but no resource; links are separate rows in relations.
    // Place, length and weeks stay as the table initialises them.
    TypeCours c;
    cours->InitialiserArticle(c);
    c.NumeroMatiere = matiere;
    c.ParenteCours = parente;
    return cours->Creer(c);
  }
  // An usher, a guardian.
  uint32_t Appariteur(const std::string& nom, const std::string& prenoms = {}) {
    // With no second argument the given names are stored as an empty string.
    TypePersonnel p;
    personnels->InitialiserArticle(p);
    p.Nom = nom;
    p.Prenoms = prenoms;
    return personnels->Creer(p);
  }
  uint32_t Responsable(const std::string& nom, const std::string& prenoms = {}) {
    // No link to a student is made here; that takes a row in another table.
    TypeResponsable r;
    responsables->InitialiserArticle(r);
    r.Nom = nom;
    r.Prenoms = prenoms;
    return responsables->Creer(r);
  }
  uint32_t Eleve(const std::string& nom) {
    TypeEleve e;
    eleves->InitialiserArticle(e);
    e.Nom = nom;
    return eleves->Creer(e);
  }
};

}  // namespace essai
