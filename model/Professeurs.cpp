/*
 * Holds a table of 52 weekly values and, built on it, the teachers' quotas, together with their
 * cost and diploma relations and the queries that join them. The record classes declare their
 * indexes in the constructor; lookups then fill in a key record and ask an index for article
 * numbers, 0 standing for none. TRequetesProfesseurs works through the pointers it is given,
 * following those numbers from one set to the next, so the sets must outlive it. Week numbers run
 * from 1 to 52 for callers and from 0 to 51 inside the table.
 */
#include "model/Professeurs.h"

#include "core/base/Exception.h"
#include "core/stream/Formatter.h"
#include "model/ParametresConfiguration.h"
#include "model/ParcoursIndex.h"

namespace kc {

namespace {

using G = TypeGenreRessource;
// Passed with the authentifiant queries at the end, so that the number or login is looked up as a
// teacher's.
constexpr auto kProfesseur = TypeGenreConnexion::GConnex_Professeur;
// Must stay equal to the length of FValeurs, since the helpers below index the array up to
// kSemaines - 1.
constexpr int kSemaines = 52;

// Week 1 gives index 0, week 52 gives 51, and 0 or 53 throws. The test comes before the cast
// because a negative index would become a huge size_t.
size_t IndiceSemaine(int semaine) {
  if (semaine < 1 || semaine > kSemaines) throw ERangeError("Semaine hors bornes : " + std::to_string(semaine));
  return static_cast<size_t>(semaine - 1);
}

// The weeks 1 to 52 of a filter, in ascending order.
template <class F>
void PourChaqueSemaine(TypeDomaine filtre, F f) {
  // Weeks of the filter outside this range are passed over without an error, unlike in
  // IndiceSemaine. The callback gets the array index first, then the week number.
  for (int s = 1; s <= kSemaines; ++s)
    if (filtre.Contient(s)) f(static_cast<size_t>(s - 1), s);
}

// Adds in unsigned arithmetic because signed overflow is undefined in C++. The sum wraps instead:
// 2147483647 + 1 gives -2147483648.
int32_t Somme(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// --- weekly values

int32_t TypeFixedArrayOfValeurHebdomadaire::GetValeur(int semaine) const { return FValeurs[IndiceSemaine(semaine)]; }

void TypeFixedArrayOfValeurHebdomadaire::SetValeur(int semaine, int32_t valeur) {
  FValeurs[IndiceSemaine(semaine)] = valeur;
}

// Weeks outside the filter end at 0 rather than keeping their old value: 5 over weeks 2 and 3
// leaves 0, 5, 5, 0 and so on. An empty filter therefore clears the table.
void TypeFixedArrayOfValeurHebdomadaire::Remplir(int32_t valeur, TypeDomaine filtre) {
  Vider();
  PourChaqueSemaine(filtre, [&](size_t i, int) { FValeurs[i] = valeur; });
}

// Weeks outside the filter keep their value. Passing the table itself doubles the chosen weeks,
// since each entry is read and written once.
void TypeFixedArrayOfValeurHebdomadaire::Ajouter(const TypeFixedArrayOfValeurHebdomadaire& tableau,
                                                 TypeDomaine filtre) {
  PourChaqueSemaine(filtre, [&](size_t i, int) { FValeurs[i] = Somme(FValeurs[i], tableau.FValeurs[i]); });
}

int32_t TypeFixedArrayOfValeurHebdomadaire::Cumuler(TypeDomaine filtre) const {
  int32_t total = 0;
  PourChaqueSemaine(filtre, [&](size_t i, int) { total = Somme(total, FValeurs[i]); });
  return total;
}

// Weeks at 0 or below are left out, so a table just cleared gives an empty set.
TypeDomaine TypeFixedArrayOfValeurHebdomadaire::DomaineValeursPositives(TypeDomaine filtre) const {
  TypeDomaine d;
  PourChaqueSemaine(filtre, [&](size_t i, int s) {
    if (FValeurs[i] > 0) d.AjouterSemaine(s);
  });
  return d;
}

// The first week that differs decides, whatever follows: 1, 9 comes before 2, 0. Values are
// compared rather than subtracted because the difference of two int32_t can overflow.
int32_t TTraitsChamp<TypeFixedArrayOfValeurHebdomadaire>::Comparer(const TypeFixedArrayOfValeurHebdomadaire& a,
                                                                   const TypeFixedArrayOfValeurHebdomadaire& b) {
  for (size_t i = 0; i < a.FValeurs.size(); ++i)
    if (a.FValeurs[i] != b.FValeurs[i]) return a.FValeurs[i] < b.FValeurs[i] ? -1 : 1;
  return 0;
}

// Replaces the content of s. The comma goes before each value but the first, so none trails.
void TTraitsChamp<TypeFixedArrayOfValeurHebdomadaire>::Texte(const TypeFixedArrayOfValeurHebdomadaire& v,
                                                             std::string& s) {
  s = "[";
  for (size_t i = 0; i < v.FValeurs.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v.FValeurs[i]);
  }
  s += ']';
}

// One loop serves both directions, so reading follows the order of writing. No count is stored:
// the array length is part of the format, and changing it would misalign whatever follows in
// existing data.
void TTraitsChamp<TypeFixedArrayOfValeurHebdomadaire>::Serialiser(int32_t mode, TypeFixedArrayOfValeurHebdomadaire& v,
                                                                  IFormatterTypesSimples& f) {
  for (int32_t& valeur : v.FValeurs) {
    if (mode == 0)
      f.EcrireInteger(valeur);
    else
      f.LireInteger(valeur);
  }
}

// --- weekly quotas

TXiQuotitesProfesseur_Base::TXiQuotitesProfesseur_Base(TParametresConfiguration* configuration,
                                                       TParametresStatutProfesseur* parametresStatuts,
                                                       TXiRessource* ressources)
    : FConfiguration(configuration), FParametresStatuts(parametresStatuts), FRessources(ressources) {
  // Unique, so a teacher has at most one quota record and GetQuotitesProfesseur can return a
  // single number.
  FIndexProfesseur = DeclarerIndex(true, {"NumeroProfesseur"});
}

void TXiQuotitesProfesseur_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroProfesseur", FRessources, false);
}

uint32_t TXiQuotitesProfesseur_Base::GetQuotitesProfesseur(uint32_t professeur) {
  TypeQuotitesProfesseur cle;
  cle.NumeroProfesseur = professeur;
  return FIndexProfesseur->ChercherNumero(cle);
}

// Chooses a total and a set of weeks, then shares the total evenly over those weeks. A null
// FConfiguration counts as apprenticeship mode off, and FStatuts is read only when that mode is
// on.
void TXiQuotitesProfesseur::InitialiserQuotites(uint32_t professeur, TypeQuotitesProfesseur& record) {
  InitialiserArticle(record);
  const TypeRessource* prof = professeur != 0 ? FRessources->Donnees(professeur) : nullptr;
  if (FConfiguration && FConfiguration->GetCFAActive()) {
    int32_t quotite = 0;
    TypeDomaine semaines;
    // The default status supplies both values first. They stand when there is no teacher or his
    // status does not exist, and his own QuotiteService is then ignored.
    if (const TypeStatutProfesseur* s = FStatuts->Donnees(FStatuts->GetStatutParDefaut())) {
      quotite = s->Quotite;
      semaines = s->DomaineApplication;
    }
    if (prof)
      if (const TypeStatutProfesseur* s = FStatuts->Donnees(prof->NumeroStatut)) {
        // The weeks come from the teacher's status, but the total is his own service, not
        // s->Quotite.
        semaines = s->DomaineApplication;
        quotite = prof->QuotiteService;
      }
    // A status without week gives no quota (no division by zero weeks).
    const int32_t n = semaines.NombreSemaines();
    // Integer division drops the remainder: 1000 over 36 weeks gives 27 a week, 972 in all. With
    // no week, Quotites stays as InitialiserArticle left it.
    if (n > 0) record.Quotites.Remplir(quotite / n, semaines);
  } else {
    const int32_t quotite = prof ? prof->QuotiteService : 0;
    // A service of 1000 gives 19 in each week, 988 in all; without a teacher each week gets 0.
    record.Quotites.Remplir(quotite / kSemaines, DomainePlein);
  }
  // Set after InitialiserArticle, which prepares the whole record and could otherwise replace it.
  record.NumeroProfesseur = professeur;
}

// --- costs of a teacher for a promotion

TXiRelationCoutProfesseur_Base::TXiRelationCoutProfesseur_Base(TXiCoutHoraire* couts, TXiRessource* ressources)
    : FCouts(couts), FRessources(ressources) {
  // Unique on the pair, so a teacher has at most one cost per promotion. The teacher comes first,
  // which lets the same index list all his relations.
  FIndexProfesseurPromotion = DeclarerIndex(true, {"NumeroProfesseur", "NumeroPromotion"});
  FIndexCout = DeclarerIndex(false, {"NumeroCout"});
  FIndexPromotion = DeclarerIndex(false, {"NumeroPromotion"});
}

void TXiRelationCoutProfesseur_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroCout", FCouts, false);
  DeclarerReferencement("NumeroProfesseur", FRessources, false);
  // The promotion is the one reference declared with true; its field may hold 0 for none.
  DeclarerReferencement("NumeroPromotion", FRessources, true);
}

uint32_t TXiRelationCoutProfesseur_Base::GetRelationCout(uint32_t professeur, uint32_t promotion) {
  TypeRelationCoutProfesseur cle;
  cle.NumeroProfesseur = professeur;
  cle.NumeroPromotion = promotion;
  return FIndexProfesseurPromotion->ChercherNumero(cle);
}

// Only the teacher, the first field of the index, is filled in, and the 1 limits the match to it.
// The relations come out by promotion as a result.
std::vector<uint32_t> TXiRelationCoutProfesseur_Base::GetRelationsDeProfesseur(uint32_t professeur) {
  TypeRelationCoutProfesseur cle;
  cle.NumeroProfesseur = professeur;
  return FIndexProfesseurPromotion->ListeNumeros(cle, 1);
}

std::vector<uint32_t> TXiRelationCoutProfesseur_Base::GetRelationsDePromotion(uint32_t promotion) {
  TypeRelationCoutProfesseur cle;
  cle.NumeroPromotion = promotion;
  return FIndexPromotion->ListeNumeros(cle, 1);
}

// Keeps the order of the relations. The unique pair rules out repeats, but a relation without
// promotion contributes a 0.
std::vector<uint32_t> TXiRelationCoutProfesseur_Base::GetPromotionsDeProfesseur(uint32_t professeur) {
  return ChampDesArticles(*this, GetRelationsDeProfesseur(professeur), &TypeRelationCoutProfesseur::NumeroPromotion);
}

// --- preferred diplomas

TXiRelationProfesseurDiplome_Base::TXiRelationProfesseurDiplome_Base(TXiRessource* ressources)
    : FRessources(ressources) {
  FIndexProfesseurDiplome = DeclarerIndex(true, {"NumeroProfesseur", "NumeroDiplome"});
  FIndexDiplome = DeclarerIndex(false, {"NumeroDiplome"});
}

void TXiRelationProfesseurDiplome_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDiplome", FRessources, false);
  DeclarerReferencement("NumeroProfesseur", FRessources, false);
}

// Matches on the teacher alone, the leading field of the unique index, so the diplomas come sorted
// and without repeats.
std::vector<uint32_t> TXiRelationProfesseurDiplome_Base::GetDiplomesDeProfesseur(uint32_t professeur) {
  TypeRelationProfesseurDiplome cle;
  cle.NumeroProfesseur = professeur;
  return ChampDesArticles(*this, FIndexProfesseurDiplome->ListeNumeros(cle, 1),
                          &TypeRelationProfesseurDiplome::NumeroDiplome);
}

// The genre is not stored in the relation, so each diploma's resource is read to learn it. A
// diploma whose resource is missing is dropped.
std::vector<uint32_t> TXiRelationProfesseurDiplome_Base::GetDiplomesDeProfesseurDeGenre(uint32_t professeur,
                                                                                       TypeGenreRessource genre) {
  std::vector<uint32_t> r;
  for (uint32_t d : GetDiplomesDeProfesseur(professeur)) {
    const TypeRessource* ressource = FRessources->Donnees(d);
    if (ressource && ressource->Genre == genre) r.push_back(d);
  }
  return r;
}

// --- teacher queries

TRequetesProfesseurs::TRequetesProfesseurs(TXiRessource* ressources, TXiCours* cours, TXiMatiere* matieres,
                                           TXiRelationCours* relations, TXiRelationProfesseurDiplome* diplomes,
                                           TXiRelationRessourceMatiere* ressourcesMatieres,
                                           TXiRelationCoutProfesseur* couts, TXiStatutProfesseur* statuts,
                                           TXiAuthentifiant* authentifiants, TXiQuotitesProfesseur* quotites,
                                           TXiAutorisationProfesseur* autorisations,
                                           TRequetesRessources* requetesRessources)
    : FRessources(ressources),
      FCours(cours),
      FMatieres(matieres),
      FRelations(relations),
      FDiplomes(diplomes),
      FRessourcesMatieres(ressourcesMatieres),
      FCouts(couts),
      FStatuts(statuts),
      FAuthentifiants(authentifiants),
      FQuotites(quotites),
      FAutorisations(autorisations),
      FRequetesRessources(requetesRessources) {}

// The teacher is checked first, so a missing one gives 0 even if a cost relation bears his number.
// A relation, once found, wins over his own cost even when its NumeroCout is 0.
uint32_t TRequetesProfesseurs::GetCoutHoraire(uint32_t professeur, uint32_t promotion) {
  const TypeRessource* p = FRessources->Donnees(professeur);
  if (!p) return 0;
  if (const TypeRelationCoutProfesseur* r = FCouts->Donnees(FCouts->GetRelationCout(professeur, promotion)))
    return r->NumeroCout;
  return p->CoutHoraire;
}

// Goes from the teacher to his course relations, then to each course's relations of the wanted
// genre. The set merges repeats: courses giving 7, 3 and 7 plus a preferred diploma 3 yield 3, 7.
std::vector<uint32_t> TRequetesProfesseurs::GetRessourcesEnseigneesDeGenre(uint32_t professeur,
                                                                          TypeGenreRessource genre,
                                                                          bool avecDiplomes) {
  TypeEnsembleCardinal r;
  if (avecDiplomes)
    for (uint32_t d : FDiplomes->GetDiplomesDeProfesseurDeGenre(professeur, genre)) r.Add(d);
  for (uint32_t n : FRelations->GetRelationsDeRessource(professeur)) {
    const uint32_t cours = FRelations->Donnees(n)->NumeroCours;
    // A relation whose course has no article adds nothing.
    if (!FCours->Donnees(cours)) continue;
    for (uint32_t relation : FRelations->GetRelationsDeCoursSelonGenre(cours, genre)) {
      TypeRelationCours rel;
      if (FRelations->LireArticle(relation, rel)) r.Add(rel.NumeroRessource);
    }
  }
  return r.Items();
}

// Collects the three genres in one set, so the result is ascending overall and not grouped by
// genre.
std::vector<uint32_t> TRequetesProfesseurs::GetRessourcesEnseignees(uint32_t professeur, bool avecDiplomes) {
  TypeEnsembleCardinal r;
  for (G genre : {G::Classe, G::TD, G::Option})
    for (uint32_t n : GetRessourcesEnseigneesDeGenre(professeur, genre, avecDiplomes)) r.Add(n);
  return r.Items();
}

uint32_t TRequetesProfesseurs::GetStatutProfesseur(uint32_t professeur) {
  const TypeRessource* p = FRessources->Donnees(professeur);
  return p ? p->NumeroStatut : 0;
}

double TRequetesProfesseurs::GetRatioStatut(uint32_t professeur) {
  const TypeRessource* p = FRessources->Donnees(professeur);
  return p ? FStatuts->GetRatioT2T1(p->NumeroStatut) : 0;
}

uint32_t TRequetesProfesseurs::GetAutorisationProfesseur(uint32_t professeur) {
  const TypeRessource* p = FRessources->Donnees(professeur);
  return p ? p->NumeroAutorisation : 0;
}

// The section is reset first, so nothing the caller had in it survives when the teacher or his
// authorisation is not found.
void TRequetesProfesseurs::GetAutorisationsNetProfesseur(uint32_t professeur,
                                                         TypeRubriqueAutorisationProfesseur& rubrique) {
  rubrique = TypeRubriqueAutorisationProfesseur{};
  if (const TypeAutorisationProfesseur* a = FAutorisations->Donnees(GetAutorisationProfesseur(professeur)))
    rubrique = a->Autorisations[TypeModeConnectionProfesseur::MCP_Net];
}

uint32_t TRequetesProfesseurs::GetAuthentifiantProfesseur(uint32_t professeur) {
  return FAuthentifiants->GetAuthentifiantNet(professeur, kProfesseur);
}

uint32_t TRequetesProfesseurs::GetAuthentifiantCASProfesseur(uint32_t professeur) {
  return FAuthentifiants->GetAuthentifiantCAS(professeur, kProfesseur);
}

uint32_t TRequetesProfesseurs::GetProfesseurDeLoginCAS(std::string_view login) {
  return FAuthentifiants->GetIndividuDeLoginCAS(login, kProfesseur);
}

std::string TRequetesProfesseurs::GetMotDePasseProfesseur(uint32_t professeur) {
  return FAuthentifiants->GetMotDePasseEnClair(professeur, kProfesseur);
}

}  // namespace kc
