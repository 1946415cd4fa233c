#include "peer/FixtureBouclage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/base/Guid.h"
#include "core/xi/DroitsUtilisateurs.h"
#include "core/text/Format.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/LiensNotation.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/ModelesCours.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/PeriodesNotation.h"
#include "model/Protections.h"
#include "model/RelationsCours.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/ServicesNotation.h"
#include "model/SitesStatuts.h"
#include "platform/Fichiers.h"
#include "services/ServiceRessource.h"

namespace kc {

namespace {

std::string CheminMotDePasse(const TDonneesBouclage& donnees) {
  return (std::filesystem::path(donnees.Dossier()) / TFixtureBouclage::kNomMotDePasse).string();
}

// The password file, its owner's only from its first byte (an older file's
// mode is not kept), synced with its folder: a crash after the fixture is
// saved cannot leave it empty. Raises naming the file and the cause.
void EcrireMotDePasse(const std::string& chemin, const std::string& motDePasse) {
  std::filesystem::remove(chemin);
  platform::EcrireFichierAtomique(chemin, motDePasse + "\n", 0600);
}

bool LireMotDePasse(const std::string& chemin, std::string& motDePasse) {
  std::ifstream f(chemin);
  return f && std::getline(f, motDePasse) && !motDePasse.empty();
}

// The resource, with its relation with itself as the data server's resource
// service makes it: the timetables and the relation reads find a resource by
// that relation.
uint32_t CreerAvecRelationPropre(TBaseXiKC& base, TypeRessource r) {
  const uint32_t cree = base.XiRessource()->Creer(r);
  CreerRelationPropreRessource(base, cree);
  return cree;
}

uint32_t CreerSalle(TBaseXiKC& base, const std::string& nom, int32_t nombreSalles) {
  TypeRessource r;
  base.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
  r.Nom = nom;
  r.NombreSalles = nombreSalles;
  return CreerAvecRelationPropre(base, r);
}

void Relier(TBaseXiKC& base, uint32_t groupe, uint32_t salle) {
  TypeRelationRessources r;
  base.XiRelationRessources()->InitialiserArticle(r);
  r.GenreRessource1 = TypeGenreRessource::Salle;
  r.NumeroRessource1 = groupe;
  r.GenreRessource2 = TypeGenreRessource::Salle;
  r.NumeroRessource2 = salle;
  base.XiRelationRessources()->Creer(r);
}

uint32_t CreerMatiere(TBaseXiKC& base, const std::string& code, const std::string& libelle) {
  TypeMatiere m;
  base.XiMatiere()->InitialiserArticle(m);
  m.CodeMatiere = code;
  m.Libelle = libelle;
  return base.XiMatiere()->Creer(m);
}

// The typology of that name, made when the base's default ones lack it.
uint32_t CreerTypologie(TBaseXiKC& base, const std::string& nom) {
  if (const uint32_t existante = base.XiTypologieCours()->GetTypologieParNom(nom)) return existante;
  TypeTypologieCours t;
  base.XiTypologieCours()->InitialiserArticle(t);
  t.Nom = nom;
  return base.XiTypologieCours()->Creer(t);
}

// The class's assessment period (outside calendars, never closed by itself:
// the demo runs on any day) and a marking service of the subject for the
// class, active in that period and over the whole year, with every kind of
// assessment, the lowest the default, as a service's creation gives them.
void CreerNotation(TBaseXiKC& base, uint32_t classe, uint32_t matiere) {
  TypePeriodeNotation periode;
  base.XiPeriodeNotation()->InitialiserArticle(periode);
  periode.Libelle = TFixtureBouclage::kPeriodeNotation;
  periode.DateDebut = EncodeDate(2025, 9, 1);
  periode.DateFin = EncodeDate(2026, 8, 31);
  const uint32_t numeroPeriode = base.XiPeriodeNotation()->Creer(periode);

  TypeRelationRessourcePeriodeNotation periodeClasse;
  base.XiRelationRessourcePeriodeNotation()->InitialiserArticle(periodeClasse);
  periodeClasse.NumeroRessource = classe;
  periodeClasse.NumeroPeriodeNotation = numeroPeriode;
  periodeClasse.EstClotureAuto = false;
  base.XiRelationRessourcePeriodeNotation()->Creer(periodeClasse);

  TypeServiceNotation service;
  base.XiServiceNotation()->InitialiserArticle(service);
  service.NumeroMatiere = matiere;
  const uint32_t numeroService = base.XiServiceNotation()->Creer(service);

  TypeRelationRessourceServiceNotation public_;
  base.XiRelationRessourceServiceNotation()->InitialiserArticle(public_);
  public_.NumeroServiceNotation = numeroService;
  public_.NumeroRessource = classe;
  base.XiRelationRessourceServiceNotation()->Creer(public_);

  for (const uint32_t p : {numeroPeriode, 0u}) {
    TypeRelationPeriodeNotationServiceNotation lien;
    base.XiRelationPeriodeNotationServiceNotation()->InitialiserArticle(lien);
    lien.NumeroServiceNotation = numeroService;
    lien.NumeroPeriodeNotation = p;
    lien.PeriodeActive = p != 0;
    base.XiRelationPeriodeNotationServiceNotation()->Creer(lien);
  }

  std::vector<uint32_t> genres = base.XiGenreNotation()->GetNumerosArticles();
  if (genres.empty()) throw Exception("La base de la fixture n'a aucun genre de notation");
  std::sort(genres.begin(), genres.end());
  for (const uint32_t genre : genres) {
    TypeRelationServiceNotationGenreNotation g;
    base.XiRelationServiceNotationGenreNotation()->InitialiserArticle(g);
    g.NumeroServiceNotation = numeroService;
    g.NumeroGenreNotation = genre;
    g.Coefficient = kCoefficientUn;
    g.Defaut = genre == genres.front();
    base.XiRelationServiceNotationGenreNotation()->Creer(g);
  }
}

uint32_t CreerRessource(TBaseXiKC& base, TypeGenreRessource genre, const std::string& nom) {
  TypeRessource r;
  base.XiRessource()->InitialiserRessource(r, genre);
  r.Nom = nom;
  return CreerAvecRelationPropre(base, r);
}

// The unnamed partition that holds a class's options, as the class service
// gives every class it creates.
void CreerPartitionOptions(TBaseXiKC& base, uint32_t classe) {
  TypePartition p;
  base.XiPartition()->InitialiserArticle(p);
  p.NumeroClasse = classe;
  base.XiPartition()->Creer(p);
}

// The base's copy of the users base's user (number `utilisateur`).
uint32_t CreerCopieUtilisateur(TBaseXiKC& base, uint32_t utilisateur, const std::string& nom) {
  TypeCopieUtilisateur c;
  base.XiCopieUtilisateur()->InitialiserArticle(c);
  c.NoOriginal = utilisateur;
  c.Nom = nom;
  return base.XiCopieUtilisateur()->Creer(c);
}

// A new course of the subject and typology, owned, made and last changed by
// the user copy, 2 places long, possible on `semaines`.
TypeCours NouveauCours(TBaseXiKC& base, uint32_t matiere, uint32_t typologie, uint32_t proprietaire,
                       const TypeDomaine& semaines) {
  TypeCours c;
  base.XiCours()->InitialiserArticle(c);
  c.NumeroMatiere = matiere;
  c.NumeroTypologie = typologie;
  c.Proprietaire = proprietaire;
  c.Createur = c.DernierModifiant = TypeModifiant{TypeGenreModifiant::dmUtilisateur, proprietaire};
  c.Duree = 2;
  c.DomainePotentiel = semaines;
  return c;
}

// The course made, with the resources over `semaines`.
void CreerCoursAvecRessources(TBaseXiKC& base, TypeCours c, const TypeDomaine& semaines,
                              const std::vector<uint32_t>& ressources) {
  const uint32_t cours = base.XiCours()->Creer(c);
  for (const uint32_t ressource : ressources) {
    TypeRelationCours r;
    base.XiRelationCours()->InitialiserArticle(r);
    r.NumeroCours = cours;
    r.NumeroRessource = ressource;
    r.NumeroOrdre = 1;
    r.DomaineRelation = semaines;
    base.XiRelationCours()->Creer(r);
  }
}

// A course of the subject and typology, owned, made and last changed by the
// user copy, placed at `place` for 2 places on `semaines`, with the
// resources over all its weeks.
void CreerCoursPlace(TBaseXiKC& base, uint32_t matiere, uint32_t typologie, uint32_t proprietaire, int32_t place,
                     const TypeDomaine& semaines, const std::vector<uint32_t>& ressources) {
  TypeCours c = NouveauCours(base, matiere, typologie, proprietaire, semaines);
  c.Etat = TypeEtatCours::Pose;
  c.Place = place;
  c.DomaineCours = semaines;
  c.NombreSemaines = semaines.NombreSemaines();
  CreerCoursAvecRessources(base, c, semaines, ressources);
}

// A room whose access is reserved to the user copy `copie`.
void CreerSalleProtegee(TBaseXiKC& base, uint32_t copie) {
  TypeRessource r;
  base.XiRessource()->InitialiserRessource(r, TypeGenreRessource::Salle);
  r.Nom = TFixtureBouclage::kSalleProtegee;
  r.Protection = TypeProtectionAcces::AccesProtege;
  const uint32_t salle = CreerAvecRelationPropre(base, r);
  TypeProtectionRessource p;
  base.XiProtectionRessource()->InitialiserArticle(p);
  p.GenreRessource = TypeGenreRessource::Salle;
  p.NumeroRessource = salle;
  p.Administre = {TypeGenreAdministre::User, copie};
  base.XiProtectionRessource()->Creer(p);
}

// A course model of the typology, two places long, owned by the user copy.
void CreerModeleCours(TBaseXiKC& base, uint32_t typologie, uint32_t proprietaire) {
  TypeModeleCours m;
  base.XiModeleCours()->InitialiserArticle(m);
  m.Nom = TFixtureBouclage::kModeleCours;
  m.Duree = 2;
  m.ProprietaireModele = proprietaire;
  m.NumeroTypologie = typologie;
  base.XiModeleCours()->Creer(m);
}

// A course of the subject and typology, owned by the user copy, not
// placed, that holds one room of its own (kSalleCours) over weeks 1 to 4: a
// room whose deletion is refused while the course holds it.
void CreerCoursAvecSalle(TBaseXiKC& base, uint32_t matiere, uint32_t typologie, uint32_t proprietaire) {
  const uint32_t salle = CreerSalle(base, TFixtureBouclage::kSalleCours, 1);
  TypeDomaine semaines;
  semaines.AjouterIntervalle(1, 4);
  CreerCoursAvecRessources(base, NouveauCours(base, matiere, typologie, proprietaire, semaines), semaines, {salle});
}

// The list's first article; one named `nom` made when it has none.
template <class T, class X>
uint32_t PremierOuCree(X* liste, const std::string& nom) {
  const std::vector<uint32_t> numeros = liste->GetNumerosArticles();
  if (!numeros.empty()) return numeros.front();
  T article;
  liste->InitialiserArticle(article);
  article.Nom = nom;
  return liste->Creer(article);
}

// The fixture's students, owned by the user copy and enrolled in the class
// over open dates, with the civility, insurer, mutual insurer and reason for
// the contribution a stored student names; the first one's guardian (level
// 1).
void CreerEleves(TBaseXiKC& base, uint32_t classe, uint32_t proprietaire) {
  const uint32_t civilite = PremierOuCree<TypeCivilite>(base.XiCivilite(), "M.");
  const uint32_t assurance = PremierOuCree<TypeAssurance>(base.XiAssurance(), "Assurance de démonstration");
  const uint32_t mutuelle = PremierOuCree<TypeMutuelle>(base.XiMutuelle(), "Mutuelle de démonstration");
  const uint32_t motif = PremierOuCree<TypeMotifCotisation>(base.XiMotifCotisation(), "Cotisation annuelle");
  uint32_t premier = 0;
  for (size_t i = 0; i < std::size(TFixtureBouclage::kEleves); ++i) {
    TypeEleve e;
    base.XiEleve()->InitialiserArticle(e);
    e.Nom = TFixtureBouclage::kEleves[i];
    e.Prenom = TFixtureBouclage::kPrenomsEleves[i];
    e.Proprietaire = proprietaire;
    e.NumeroCivilite = civilite;
    e.NumeroAssurance = assurance;
    e.NumeroMutuelle = mutuelle;
    e.MotifCotisation = motif;
    const uint32_t eleve = base.XiEleve()->Creer(e);
    if (!premier) premier = eleve;
    TypeRelationRessourceEleve r;
    base.XiRelationRessourceEleve()->InitialiserArticle(r);
    r.GenreRessource = TypeGenreRessource::Classe;
    r.NumeroRessource = classe;
    r.NumeroEleve = eleve;
    base.XiRelationRessourceEleve()->Creer(r);
  }
  TypeResponsable g;
  base.XiResponsable()->InitialiserArticle(g);
  g.Nom = TFixtureBouclage::kResponsable;
  g.Prenoms = TFixtureBouclage::kPrenomsResponsable;
  const uint32_t responsable = base.XiResponsable()->Creer(g);
  TypeRelationEleveResponsable lien;
  base.XiRelationEleveResponsable()->InitialiserArticle(lien);
  lien.NumeroEleve = premier;
  lien.NumeroResponsable = responsable;
  lien.Niveau = 1;
  base.XiRelationEleveResponsable()->Creer(lien);
}

TypeDomaine SemainesDe(int32_t premiere, int32_t derniere) {
  TypeDomaine d;
  d.AjouterIntervalle(premiere, derniere);
  return d;
}

// Room groups with their rooms (the group first in each relation), then rooms
// on their own; two subjects, a course typology, a class and its marking, a
// teacher, and two courses of mathematics the teacher gives the class,
// placed, owned by the base's copy of the user `utilisateur` (the teacher of
// the default teacher status); a room
// reserved to that copy and a course model it owns; the class's students
// and a guardian; a course holding a room of its own; last a second class
// sharing the class's last student, and a grouping holding the class.
void RemplirBase(TBaseXiKC& base, uint32_t utilisateur, const std::string& nomUtilisateur) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> groupes = {
      {"Amphithéâtres", {"Amphi A", "Amphi B"}},
      {"Laboratoires", {"Labo 1", "Labo 2", "Labo 3"}},
  };
  for (const auto& [nom, salles] : groupes) {
    const uint32_t groupe = CreerSalle(base, nom, static_cast<int32_t>(salles.size()));
    for (const std::string& salle : salles) Relier(base, groupe, CreerSalle(base, salle, 1));
  }
  for (const char* salle : {"Salle 101", "Salle 102", "Salle 201"}) CreerSalle(base, salle, 1);
  const uint32_t maths = CreerMatiere(base, "MATH", "Mathématiques");
  CreerMatiere(base, "PHYS", "Physique");
  const uint32_t typologie = CreerTypologie(base, "Cours");
  const uint32_t classe = CreerRessource(base, TypeGenreRessource::Classe, "Master 1");
  CreerPartitionOptions(base, classe);
  CreerNotation(base, classe, maths);
  // The default status of teachers (192 hours a year, half of them T1): a
  // teacher's service is split along it when it changes.
  TypeStatutProfesseur statut;
  base.XiStatutProfesseur()->InitialiserArticle(statut);
  statut.Nom = "Statut de démonstration";
  statut.Quotite = 192 * 60;
  statut.T1 = 96 * 60;
  statut.Defaut = true;
  base.XiStatutProfesseur()->Creer(statut);
  const uint32_t enseignant = CreerRessource(base, TypeGenreRessource::Professeur, TFixtureBouclage::kEnseignant);
  // Monday's third place on weeks 1 to 4; Tuesday's fifth on weeks 2 and 3.
  const int32_t parJour = base.ParametresTemps()->GetPlacesParJour();
  const uint32_t copie = CreerCopieUtilisateur(base, utilisateur, nomUtilisateur);
  CreerCoursPlace(base, maths, typologie, copie, 2, SemainesDe(1, 4), {enseignant, classe});
  CreerCoursPlace(base, maths, typologie, copie, parJour + 4, SemainesDe(2, 3), {enseignant, classe});
  CreerSalleProtegee(base, copie);
  CreerModeleCours(base, typologie, copie);
  CreerEleves(base, classe, copie);
  CreerCoursAvecSalle(base, maths, typologie, copie);
  // A second class that the class's last student also belongs to (the two
  // classes may be linked), and a grouping holding the first class.
  const uint32_t seconde = CreerRessource(base, TypeGenreRessource::Classe, "Master 2");
  CreerPartitionOptions(base, seconde);
  TypeRelationRessourceEleve membre;
  base.XiRelationRessourceEleve()->InitialiserArticle(membre);
  membre.GenreRessource = TypeGenreRessource::Classe;
  membre.NumeroRessource = seconde;
  membre.NumeroEleve = base.XiEleve()->GetNumerosArticles().back();
  base.XiRelationRessourceEleve()->Creer(membre);
  TypeRelationRessources dansGroupe;
  base.XiRelationRessources()->InitialiserArticle(dansGroupe);
  dansGroupe.GenreRessource1 = TypeGenreRessource::Groupe;
  dansGroupe.NumeroRessource1 = CreerRessource(base, TypeGenreRessource::Groupe, "Tronc commun");
  dansGroupe.GenreRessource2 = TypeGenreRessource::Classe;
  dansGroupe.NumeroRessource2 = classe;
  base.XiRelationRessources()->Creer(dansGroupe);
}

bool LireFixture(TDonneesBouclage& donnees, TFixtureBouclage& f) {
  TBaseXiUTI& u = donnees.BaseUtilisateurs();
  const std::vector<uint32_t> plannings = u.XiServeurSecondaire()->GetNumerosArticles();
  if (plannings.empty()) return false;
  TypeServeurSecondaire planning;
  u.XiServeurSecondaire()->LireArticle(plannings.front(), planning);
  TypeServeurDonnees serveur;
  if (!u.XiServeurDonnees()->LireArticle(planning.NumeroServeurDonnees, serveur))
    throw Exception("Le planning de la fixture n'a pas de serveur de données");
  f.IdentServeurDonnees = serveur.Ident;
  f.NumeroServeurDonnees = planning.NumeroServeurDonnees;
  f.NumeroPlanning = plannings.front();
  f.GuidPlanning = planning.GUID;
  f.NomPlanning = planning.NomPublie;
  TXiUtilisateur* utilisateurs = u.XiUtilisateur();
  const uint32_t numero = utilisateurs->ChercherNumeroParLogin(LoginBouclage(TFixtureBouclage::kLogin));
  TypeUtilisateur utilisateur;
  if (!numero || !utilisateurs->LireArticle(numero, utilisateur))
    throw Exception(Format("La fixture n'a pas d'utilisateur \"%s\"", {std::string(TFixtureBouclage::kLogin)}));
  f.IdentUtilisateur = utilisateur.Ident;
  f.Login = TFixtureBouclage::kLogin;
  return true;
}

void EcrireFixture(TDonneesBouclage& donnees, uint32_t s, TFixtureBouclage& f) {
  TBaseXiUTI& u = donnees.BaseUtilisateurs();
  TypeServeurDonnees serveur;
  u.XiServeurDonnees()->InitialiserArticle(serveur);
  serveur.GUID = NouveauGUID().ToString();
  serveur.NomSysteme = "Bouclage";
  serveur.NomPublie = "Serveur de bouclage";
  serveur.FichierBase = TDonneesBouclage::kNomBase;
  serveur.ParametresPublication.AdresseIPEcoute = "127.0.0.1";
  u.XiServeurDonnees()->SetCompteurIdent(s - 1);
  const uint32_t numeroServeur = u.XiServeurDonnees()->Creer(serveur);

  TypeServeurSecondaire planning;
  u.XiServeurSecondaire()->InitialiserArticle(planning);
  planning.GUID = NouveauGUID().ToString();
  planning.NomPublie = "Planning de démonstration";
  planning.Genre = TypeGenreServeurSecondaire::GSS_ServeurServiceWeb;
  planning.NumeroServeurDonnees = numeroServeur;
  planning.ParametresPublication.AdresseIPEcoute = "127.0.0.1";
  planning.ParametresPublication.Racine = TFixtureBouclage::kRacine;
  u.XiServeurSecondaire()->Creer(planning);

  f.MotDePasse = TexteAleatoire(16);
  TypeUtilisateur utilisateur;
  u.XiUtilisateur()->InitialiserArticle(utilisateur);
  utilisateur.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
  utilisateur.Nom = "Démonstration";
  utilisateur.LoginUtilisateur = LoginBouclage(TFixtureBouclage::kLogin);
  utilisateur.MotDePasse = MotDePasseBouclage(f.MotDePasse);
  const uint32_t numeroUtilisateur = u.XiUtilisateur()->Creer(utilisateur);

  TypeGroupeUtilisateurs groupe;
  u.XiGroupeUtilisateurs()->InitialiserArticle(groupe);
  groupe.Nom = "Modification";
  groupe.Autorisations = TypeGenreAutorisation::GA_Modif;
  const std::vector<uint8_t> droits = OctetsDroits(DroitsParDefaut(TypeGenreAutorisation::GA_Modif));
  for (TypeGenreClientMetier genre : {TypeGenreClientMetier::GCM_VESPRA, TypeGenreClientMetier::GCM_ZIZAZOVAREZ}) {
    groupe.ConnexionAutorisee[genre] = true;
    groupe.Droits[genre] = droits;
  }
  const uint32_t numeroGroupe = u.XiGroupeUtilisateurs()->Creer(groupe);

  TypeAffectationUtilisateur affectation;
  u.XiAffectationUtilisateur()->InitialiserArticle(affectation);
  affectation.NumeroServeurDonnees = numeroServeur;
  affectation.NumeroGroupeUtilisateurs = numeroGroupe;
  affectation.NumeroUtilisateur = numeroUtilisateur;
  u.XiAffectationUtilisateur()->Creer(affectation);

  RemplirBase(donnees.BaseXi(), numeroUtilisateur, utilisateur.Nom);
  EcrireMotDePasse(CheminMotDePasse(donnees), f.MotDePasse);
  donnees.Enregistrer();
}

}  // namespace

bool PreparerFixtureBouclage(TDonneesBouclage& donnees, uint32_t identServeurDonnees, TFixtureBouclage& fixture) {
  fixture = {};
  if (!LireFixture(donnees, fixture)) {
    if (identServeurDonnees == 0) throw Exception("L'identifiant du serveur de données ne peut pas être 0");
    EcrireFixture(donnees, identServeurDonnees, fixture);
    const std::string motDePasse = fixture.MotDePasse;
    if (!LireFixture(donnees, fixture)) throw Exception("La fixture écrite ne se relit pas");
    fixture.MotDePasse = motDePasse;
  } else if (!LireMotDePasse(CheminMotDePasse(donnees), fixture.MotDePasse)) {
    return false;
  }
  donnees.Serveur().SetIdentServeurDonnees(fixture.IdentServeurDonnees);
  return true;
}

}  // namespace kc
