/*
 * Gives the course table its indexes, reference rules, starting values and look-ups, and turns
 * course enumerations and memos into text. The base constructor declares the indexes by field
 * name, and the finders then query them with a filled key record or a member pointer, so a
 * finder's fields must be the leading fields of its index. The tests and getters on one course
 * start from Donnees and answer false, empty or 0 when it returns null. The memo getters add only
 * that record look-up around MettreEnFormeTexteMemo, which does the shaping.
 */
#include "model/Cours.h"

#include "core/text/UtilitairesTexte.h"
#include "model/ParametresTemps.h"

namespace kc {

// --- the enumerations

namespace {

// The rank does not follow the ordinals: EnEchec has ordinal 0 and the highest rank, so comparing
// the enumeration values directly would pick the wrong state. The 0 after the switch makes a value
// outside the enumeration lose to every named state.
int RangEtat(TypeEtatCours e) {
  switch (e) {
    case TypeEtatCours::EnEchec: return 6;
    case TypeEtatCours::APoser: return 5;
    case TypeEtatCours::Pose: return 4;
    case TypeEtatCours::TjsPose: return 3;
    case TypeEtatCours::Impose: return 2;
    case TypeEtatCours::NonPlacable: return 1;
  }
  return 0;
}

// The text of a value among `textes` (by ordinal); `texte` is left as it was
// for a value outside them.
template <class E, size_t N>
void Texte(E valeur, const char* const (&textes)[N], std::string& texte) {
  // N is deduced from the array, so a value added to an enumeration without a text in its table is
  // silently treated as out of range.
  const auto o = static_cast<size_t>(valeur);
  if (o < N) texte = textes[o];
}

// The position in each table is the ordinal of the value, so the entries must keep the order of
// the enumerations in the header. "Toujours posé" is the text of TjsPose, ordinal 2, and does not
// repeat the enumerator's name.
constexpr const char* cEtats[] = {"EnEchec", "Impose", "Toujours posé", "Pose", "APoser", "NonPlacable"};
constexpr const char* cCompactabilites[] = {"NonIdentique", "NonCompactable", "NonEvaluable"};
constexpr const char* cFractionnements[] = {"NonFractionnable", "SansSuperposition", "Superposable"};
constexpr const char* cParentes[] = {"CoursPere", "CoursFils", "CoursSimple"};
constexpr const char* cRaisons[] = {"Indetermine",      "AucuneSolution", "TropDIndisponibilites",
                                    "PasAssezPlacesDisponibles", "DebordementMHH", "DebordementMHJ",
                                    "DebordementMMH",   "DebordementMMJ", "TropDeCoursMemeMatiere"};
constexpr const char* cStatusCarnelis[] = {"SCR_ExporterNotation", "SCR_ExporterVespra", "SCR_NonExporte",
                                           "SCR_ExporterSeulementNotation"};

}  // namespace

// For Pose and EnEchec the test is 4 > 6, so the second is returned. The six named states have
// distinct ranks, so a tie between them means that both are the same state.
TypeEtatCours EtatCoursDominant(TypeEtatCours a, TypeEtatCours b) { return RangEtat(a) > RangEtat(b) ? a : b; }

// The old numbering has no TjsPose, so the values from 2 on are shifted against today's ordinals.
// A plain cast would read an old 2 (Pose) as TjsPose and an old 3 (APoser) as Pose.
TypeEtatCours EtatCoursDepuisAvant10(uint8_t etat) {
  switch (etat) {
    case 0: return TypeEtatCours::EnEchec;
    case 1: return TypeEtatCours::Impose;
    case 2: return TypeEtatCours::Pose;
    case 3: return TypeEtatCours::APoser;
    default: return TypeEtatCours::NonPlacable;
  }
}

void EtatCoursEnTexte(TypeEtatCours etat, std::string& texte) { Texte(etat, cEtats, texte); }
void GenreCompactabiliteEnTexte(TypeGenreCompactabilite genre, std::string& texte) {
  Texte(genre, cCompactabilites, texte);
}
void GenreFractionnementEnTexte(TypeGenreFractionnement genre, std::string& texte) {
  Texte(genre, cFractionnements, texte);
}
void ParenteCoursEnTexte(TypeParenteCours parente, std::string& texte) { Texte(parente, cParentes, texte); }
void RaisonEchecEnTexte(TypeRaisonEchec raison, std::string& texte) { Texte(raison, cRaisons, texte); }
void StatusExportationCarnelisEnTexte(TypeStatusExportationCarnelis status, std::string& texte) {
  Texte(status, cStatusCarnelis, texte);
}

std::string EnsembleCompactabiliteEnTexte(TypeEnsembleCompactabilite ensemble) {
  std::string r;
  // The bound 2 is the last ordinal of the enumeration and must move together with the range in
  // TypeEnsembleCompactabilite. A set of NonIdentique and NonEvaluable gives "NonIdentique,
  // NonEvaluable".
  for (int o = 0; o <= 2; ++o) {
    const auto g = static_cast<TypeGenreCompactabilite>(o);
    if (!ensemble.Contient(g)) continue;
    std::string t;
    GenreCompactabiliteEnTexte(g, t);
    // Testing the result rather than the ordinal keeps a separator from coming first when the low
    // members are absent.
    if (!r.empty()) r += ", ";
    r += t;
  }
  return r;
}

// --- memos

namespace {

// Makes one pass from left to right and builds the result apart, so the inserted text is not
// searched again within the same call. `quoi` must not be empty: the search would find it at the
// same position for ever.
void Remplacer(std::string& texte, std::string_view quoi, const std::string& par) {
  std::string r;
  size_t debut = 0;
  for (size_t p; (p = texte.find(quoi, debut)) != std::string::npos; debut = p + quoi.size())
    r.append(texte, debut, p - debut).append(par);
  // Copies what follows the last match, or the whole text when there was none.
  r.append(texte, debut);
  texte = std::move(r);
}

}  // namespace

std::string MettreEnFormeTexteMemo(const std::string& texte, int32_t mode, const std::string& separateur,
                                   int32_t indiceLigne, bool& tronque) {
  tronque = false;
  std::string r = texte;
  switch (mode) {
    case 1:
      // The pairs are replaced before the single characters so that one line end gives one
      // separator. With "; ", the text "a\r\nb" becomes "a; b", where replacing single characters
      // first would give "a; ; b".
      for (std::string_view fin : {"\n\r", "\r\n", "\n", "\r"}) Remplacer(r, fin, separateur);
      break;
    case 2: {
      // Any line end counts as truncation, even one with nothing after it: "abc\r\n" gives "abc"
      // with tronque true. A text that begins with a line end gives an empty result, also with
      // tronque true.
      const size_t p = r.find_first_of("\r\n");
      if (p != std::string::npos) {
        r.resize(p);
        tronque = true;
      }
      break;
    }
    case 3: {
      const std::vector<std::string> lignes = LignesDeTexte(r);
      // The negative test must come before the cast, which would turn -1 into a huge index. When
      // the index is out of range, r still holds the whole text, and tronque stays false.
      if (indiceLigne >= 0 && static_cast<size_t>(indiceLigne) < lignes.size()) r = lignes[indiceLigne];
      break;
    }
    default: break;
  }
  return r;
}

// --- the table

TXiCours_Base::TXiCours_Base(TParametresTemps* temps, TXiCopieUtilisateur* copies, TXiMatiere* matieres,
                             TXiPonderation* ponderations, TXiRegroupementCours* regroupements,
                             TXiRessource* ressources, TXiSite* sites, TXiTypologieCours* typologies)
    : FTemps(temps),
      FCopies(copies),
      FMatieres(matieres),
      FPonderations(ponderations),
      FRegroupements(regroupements),
      FRessources(ressources),
      FSites(sites),
      FTypologies(typologies) {
  // The fields are named as text, so renaming a member of TypeCours must be repeated here; a
  // dotted name reaches into a nested record. The declarations follow the numbers 1 to 16 noted
  // beside the index members in the header.
  FIndexEtatParente = DeclarerIndex(false, {"Etat", "ParenteCours"});
  FIndexMatiere = DeclarerIndex(false, {"NumeroMatiere"});
  FIndexPlace = DeclarerIndex(false, {"Place"});
  FIndexDernierModifiantNumero = DeclarerIndex(false, {"DernierModifiant.Numero"});
  FIndexParente = DeclarerIndex(false, {"ParenteCours"});
  FIndexProprietaireProtection = DeclarerIndex(false, {"Proprietaire", "Protection"});
  // The genre comes before the number because a modifier's number only identifies someone within
  // the table of its genre.
  FIndexCreateur = DeclarerIndex(false, {"Createur.Genre", "Createur.Numero"});
  FIndexDernierModifiant = DeclarerIndex(false, {"DernierModifiant.Genre", "DernierModifiant.Numero"});
  FIndexCoursCopie = DeclarerIndex(false, {"NumeroCoursCopie"});
  FIndexPonderationApresApport = DeclarerIndex(false, {"NumeroPonderationApresApport"});
  FIndexPonderationAvantApport = DeclarerIndex(false, {"NumeroPonderationAvantApport"});
  FIndexPonderationT2 = DeclarerIndex(false, {"NumeroPonderationT2"});
  FIndexRegroupement = DeclarerIndex(false, {"NumeroRegroupement"});
  FIndexRessourceEchec = DeclarerIndex(false, {"NumeroRessourceEchec"});
  FIndexSite = DeclarerIndex(false, {"NumeroSite"});
  FIndexTypologie = DeclarerIndex(false, {"NumeroTypologie"});
}

void TXiCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // The fields that refuse null are those to which InitialiserArticle gives a starting value:
  // subject, weightings and typology. NumeroCoursCopie points back into this same table.
  const struct {
    const char* champ;
    TXiClientServeur_* cible;
    bool nullAutorise;
  } references[] = {
      {"Proprietaire", FCopies, true},
      {"NumeroCoursCopie", this, true},
      {"NumeroMatiere", FMatieres, false},
      {"NumeroPonderationApresApport", FPonderations, false},
      {"NumeroPonderationAvantApport", FPonderations, false},
      {"NumeroPonderationT2", FPonderations, false},
      {"NumeroRegroupement", FRegroupements, true},
      {"NumeroRessourceEchec", FRessources, true},
      {"NumeroSite", FSites, true},
      {"NumeroTypologie", FTypologies, false},
  };
  for (const auto& r : references)
    if (r.cible) DeclarerReferencement(r.champ, r.cible, r.nullAutorise);
  // The table of each modifier genre comes from the base's genre map.
  DeclarerReferencementModifiant(*this, "Createur.Numero", "Createur.Genre", true);
  DeclarerReferencementModifiant(*this, "DernierModifiant.Numero", "DernierModifiant.Genre", true);
}

void TXiCours::InitialiserArticle(TypeCours& record) {
  // The base runs first so that its defaults cannot replace the values set below. The member
  // defaults of TypeCours are no substitute: they describe a parent course in failure, not a
  // simple course to place.
  TXiCours_Base::InitialiserArticle(record);
  record.ParenteCours = TypeParenteCours::CoursSimple;
  record.Etat = TypeEtatCours::APoser;
  record.Place = FTemps ? FTemps->GetNombrePlacesGrille() : 0;
  record.Fractionnement = TypeGenreFractionnement::NonFractionnable;
  record.NumeroMatiere = 1;
  // Read once and written to the three weightings, so that a new course starts with the same one
  // before and after contribution and for T2. Without a weighting table the value is 0, and
  // DeclarerReferencements then declares no reference for these fields.
  const uint32_t ponderation = FPonderations ? FPonderations->GetPonderationInitiale() : 0;
  record.NumeroPonderationAvantApport = ponderation;
  record.NumeroPonderationApresApport = ponderation;
  record.NumeroPonderationT2 = ponderation;
  record.NumeroTypologie = FTypologies ? FTypologies->GetTypologieAucun() : 0;
  record.Protection = TypeProtectionAcces::AccesLibre;
  record.NumeroSite = 0;
  record.Persistance = TypePersistance::epBase;
  record.NumeroCoursCopie = 0;
  record.Memo.clear();
}

// --- look-ups

std::vector<uint32_t> TXiCours::GetCoursCreesPar(uint32_t numero, TypeGenreModifiant genre) {
  TypeCours cle;
  cle.Createur = {genre, numero};
  // The 2 asks for a match on both fields of the index, genre and number. With the genre alone,
  // the courses created by every modifier of that genre would come back.
  return FIndexCreateur->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiCours::GetCoursModifiesPar(uint32_t numero, TypeGenreModifiant genre) {
  TypeCours cle;
  cle.DernierModifiant = {genre, numero};
  return FIndexDernierModifiant->ListeNumeros(cle, 2);
}

std::vector<uint32_t> TXiCours::GetCoursDuProprietaire(uint32_t proprietaire) {
  // Only the leading field of the owner and protection index is given, so the courses come back
  // whatever their protection.
  return FIndexProprietaireProtection->ListeNumerosDe(&TypeCours::Proprietaire, proprietaire);
}
// Finds the courses that name this one directly; a copy of a copy is listed under the course it
// names, as no chain is followed.
std::vector<uint32_t> TXiCours::GetCopiesDuCours(uint32_t cours) {
  return FIndexCoursCopie->ListeNumerosDe(&TypeCours::NumeroCoursCopie, cours);
}
std::vector<uint32_t> TXiCours::GetCoursDeMatiere(uint32_t matiere) {
  return FIndexMatiere->ListeNumerosDe(&TypeCours::NumeroMatiere, matiere);
}
std::vector<uint32_t> TXiCours::GetCoursDePonderationApresApport(uint32_t ponderation) {
  return FIndexPonderationApresApport->ListeNumerosDe(&TypeCours::NumeroPonderationApresApport, ponderation);
}
std::vector<uint32_t> TXiCours::GetCoursDePonderationAvantApport(uint32_t ponderation) {
  return FIndexPonderationAvantApport->ListeNumerosDe(&TypeCours::NumeroPonderationAvantApport, ponderation);
}
std::vector<uint32_t> TXiCours::GetCoursDePonderationT2(uint32_t ponderation) {
  return FIndexPonderationT2->ListeNumerosDe(&TypeCours::NumeroPonderationT2, ponderation);
}
std::vector<uint32_t> TXiCours::GetCoursDuRegroupement(uint32_t regroupement) {
  return FIndexRegroupement->ListeNumerosDe(&TypeCours::NumeroRegroupement, regroupement);
}
std::vector<uint32_t> TXiCours::GetCoursDuSite(uint32_t site) {
  return FIndexSite->ListeNumerosDe(&TypeCours::NumeroSite, site);
}

std::vector<uint32_t> TXiCours::GetNumerosCoursSimples() {
  // Ordinal 0 is CoursPere: callers get the parent courses (as they always
  // have; the one caller converts grids that nothing creates any more).
  return FIndexParente->ListeNumerosDe(&TypeCours::ParenteCours, static_cast<TypeParenteCours>(0));
}

// Counts by the value it is given, so CoursSimple counts the simple courses here, while
// GetNumerosCoursSimples lists the parent courses.
int32_t TXiCours::NombreCoursDeParente(TypeParenteCours parente) {
  TypeCours cle;
  cle.ParenteCours = parente;
  return FIndexParente->CompterArticles(cle, 1);
}

// --- tests on one course

namespace {

// Lists the same three states as EstEtatPlace in the header; a new placed state must be added to
// both. EstPlace and GetDomaine depend on it.
bool EstPlaceEtat(TypeEtatCours e) {
  return e == TypeEtatCours::Impose || e == TypeEtatCours::TjsPose || e == TypeEtatCours::Pose;
}

// False for a number without article.
template <class P>
bool Tester(const TXiCours& table, uint32_t cours, P predicat) {
  const TypeCours* c = table.Donnees(cours);
  // The short circuit keeps the predicate from running on a null record, so the predicates below
  // need no test of their own.
  return c && predicat(*c);
}

}  // namespace

// Narrower than EstPlace: a course in state Pose has a place but gives false here.
bool TXiCours::EstImposeOuToujoursPose(uint32_t cours) const {
  return Tester(*this, cours, [](const TypeCours& c) {
    return c.Etat == TypeEtatCours::Impose || c.Etat == TypeEtatCours::TjsPose;
  });
}
bool TXiCours::EstPlace(uint32_t cours) const {
  return Tester(*this, cours, [](const TypeCours& c) { return EstPlaceEtat(c.Etat); });
}
bool TXiCours::EstCoursPere(uint32_t cours) const {
  return Tester(*this, cours, [](const TypeCours& c) { return c.ParenteCours == TypeParenteCours::CoursPere; });
}
bool TXiCours::EstCoursFils(uint32_t cours) const {
  return Tester(*this, cours, [](const TypeCours& c) { return c.ParenteCours == TypeParenteCours::CoursFils; });
}
bool TXiCours::EstCoursSimple(uint32_t cours) const {
  return Tester(*this, cours, [](const TypeCours& c) { return c.ParenteCours == TypeParenteCours::CoursSimple; });
}
bool TXiCours::EstPersistanceBase(uint32_t cours) const {
  return Tester(*this, cours, [](const TypeCours& c) { return c.Persistance == TypePersistance::epBase; });
}
bool TXiCours::EstSuperposable(uint32_t cours) const {
  return Tester(*this, cours,
                [](const TypeCours& c) { return c.Fractionnement == TypeGenreFractionnement::Superposable; });
}

TypeDomaine TXiCours::GetDomaine(uint32_t cours) const {
  const TypeCours* c = Donnees(cours);
  if (!c) return DomaineVide;
  // The state decides which weeks are returned, not their content: a course in EnEchec or APoser
  // gives DomainePotentiel even if DomaineCours still holds weeks.
  return EstPlaceEtat(c->Etat) ? c->DomaineCours : c->DomainePotentiel;
}

TypeDomaine TXiCours::GetDomaineSelonMode(uint32_t cours, int32_t mode) const {
  const TypeCours* c = Donnees(cours);
  // Tested before the mode, so even mode 0, which reads nothing from the course, gives an empty
  // result for an unknown number.
  if (!c) return DomaineVide;
  switch (mode) {
    case 0: return DomainePlein;
    // DomaineCours is used whatever the state, unlike in GetDomaine, so for a course without a
    // place the result depends on what that field holds.
    case 1: return DomainePlein - c->DomaineCours;
    case 2: return c->DomaineCours;
    case 3: return c->DomainePotentiel;
    default: return DomaineVide;
  }
}

std::string TXiCours::GetTexteMemoDetaille(uint32_t cours, int32_t mode, const std::string& separateur,
                                           int32_t indiceLigne, bool& tronque) const {
  // Set here because a number without article never reaches MettreEnFormeTexteMemo, which
  // otherwise sets the flag.
  tronque = false;
  const TypeCours* c = Donnees(cours);
  return c ? MettreEnFormeTexteMemo(c->Memo, mode, separateur, indiceLigne, tronque) : std::string();
}

std::string TXiCours::GetTexteMemo(uint32_t cours, int32_t mode, const std::string& separateur,
                                   int32_t indiceLigne) const {
  // Needs no starting value, since GetTexteMemoDetaille writes it on every path; the result is
  // dropped.
  bool tronque;
  return GetTexteMemoDetaille(cours, mode, separateur, indiceLigne, tronque);
}

int32_t TXiCours::NombreLignesMemo(uint32_t cours) const {
  const TypeCours* c = Donnees(cours);
  // Splits with the same function as mode 3 of the memo, so the indexes that mode accepts run from
  // 0 to this count minus 1.
  return c ? static_cast<int32_t>(LignesDeTexte(c->Memo).size()) : 0;
}

}  // namespace kc
