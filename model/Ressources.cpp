/*
 * Keeps the table of resources: it sets up the table's indexes and references, gives new records
 * their defaults by genre, and answers look-ups by genre, by linked article or by number. The
 * collaborating tables arrive as pointers that may be null, so a default or reference that needs
 * one is skipped when it is absent. List queries start from an index declared in the constructor,
 * and some then filter the numbers by genre. Single-number accessors go through Donnees and return
 * a neutral value when the number has no article. A new record must hold its genre before the
 * defaults are applied, since the genre selects them.
 */
#include "model/Ressources.h"

#include "core/xi/Listes.h"
#include "model/ArithmetiqueNotes.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresNotation.h"
#include "model/ParametresStatutProfesseur.h"

namespace kc {

// Stores the pointers untested, so each later use has its own null test. The pointed-to objects
// must outlive this table. The indexes are declared in the order of the numbers 1 to 27 beside
// their fields in the header; keep the two in step when adding one.
TXiRessource_Base::TXiRessource_Base(TParametresConfiguration* configuration, TParametresNotation* notation,
                                     TParametresStatutProfesseur* parametresStatuts,
                                     TXiAutorisationProfesseur* autorisations, TXiCalendrier* calendriers,
                                     TXiCivilite* civilites, TXiCopieUtilisateur* copies,
                                     TXiCoutHoraire* coutsHoraires, TXiFichierExterne* fichiers, TXiLieu* lieux,
                                     ITableMaquettes* maquettesBulletin, ITableMaquettes* maquettesReleve,
                                     TXiPays* pays, TXiProvince* provinces, TXiSite* sites,
                                     TXiStatutProfesseur* statuts)
    : FConfiguration(configuration),
      FNotation(notation),
      FParametresStatuts(parametresStatuts),
      FAutorisations(autorisations),
      FCalendriers(calendriers),
      FCivilites(civilites),
      FCopies(copies),
      FCoutsHoraires(coutsHoraires),
      FFichiers(fichiers),
      FLieux(lieux),
      FMaquettesBulletin(maquettesBulletin),
      FMaquettesReleve(maquettesReleve),
      FPays(pays),
      FProvinces(provinces),
      FSites(sites),
      FStatuts(statuts) {
  FIndexGenre = DeclarerIndex(false, {"Genre"});
  FIndexGenreNomPrenomCode = DeclarerIndex(false, {"Genre", "Nom", "Prenom", "Code"});
  FIndexGenreCodeNom = DeclarerIndex(false, {"Genre", "Code", "Nom"});
  FIndexGenrePrenomNom = DeclarerIndex(false, {"Genre", "Prenom", "Nom"});
  FIndexGenreEmail = DeclarerIndex(false, {"Genre", "Email"});
  FIndexNom = DeclarerIndex(false, {"Nom"});
  FIndexGenreNomCode = DeclarerIndex(false, {"Genre", "Nom", "Code"});
  FIndexGenreIdent = DeclarerIndex(false, {"Genre", "Ident"});
  FIndexGenreCode = DeclarerIndex(false, {"Genre", "Code"});
  FIndexIdentifiant = DeclarerIndex(false, {"Identifiant"});
  FIndexLibelleLong = DeclarerIndex(false, {"LibelleLong"});
  FIndexGenreIdentifiant = DeclarerIndex(false, {"Genre", "Identifiant"});
  FIndexProprietaire = DeclarerIndex(false, {"Proprietaire"});
  // A dotted name reaches a field of a nested structure. The names are plain text, so renaming a
  // field of the record means changing it here and in DeclarerReferencements as well.
  FIndexVille = DeclarerIndex(false, {"Adresse.Ville"});
  FIndexPays = DeclarerIndex(false, {"Adresse.NumeroPays"});
  FIndexGenreIndicatif = DeclarerIndex(false, {"Genre", "Telephone.Portable.Indicatif"});
  FIndexEffectifNomCode = DeclarerIndex(false, {"EffectifSaisi", "Nom", "Code"});
  FIndexAutorisation = DeclarerIndex(false, {"NumeroAutorisation"});
  FIndexCalendrier = DeclarerIndex(false, {"NumeroCalendrier"});
  FIndexCivilite = DeclarerIndex(false, {"NumeroCivilite"});
  FIndexCoutHoraire = DeclarerIndex(false, {"CoutHoraire"});
  FIndexPhoto = DeclarerIndex(false, {"NumeroPhoto"});
  FIndexMaquetteBulletin = DeclarerIndex(false, {"NumeroMaquetteBulletin"});
  FIndexMaquetteReleve = DeclarerIndex(false, {"NumeroMaquetteReleve"});
  FIndexProvince = DeclarerIndex(false, {"Adresse.NumeroProvince"});
  FIndexSite = DeclarerIndex(false, {"NumeroSite"});
  FIndexStatut = DeclarerIndex(false, {"NumeroStatut"});
}

// Adds this table's links to those the parent class declares. Each field listed here also has a
// single-field index from the constructor. The template tables are reached through an interface,
// so its pointer is tested before TableMaquettes is called on it.
void TXiRessource_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  const struct {
    const char* champ;
    TXiClientServeur_* cible;
  } references[] = {
      {"NumeroAutorisation", FAutorisations},
      {"NumeroCalendrier", FCalendriers},
      {"NumeroCivilite", FCivilites},
      {"Proprietaire", FCopies},
      {"CoutHoraire", FCoutsHoraires},
      {"NumeroPhoto", FFichiers},
      {"Adresse.Ville", FLieux},
      {"NumeroMaquetteBulletin", FMaquettesBulletin ? &FMaquettesBulletin->TableMaquettes() : nullptr},
      {"NumeroMaquetteReleve", FMaquettesReleve ? &FMaquettesReleve->TableMaquettes() : nullptr},
      {"Adresse.NumeroPays", FPays},
      {"Adresse.NumeroProvince", FProvinces},
      {"NumeroSite", FSites},
      {"NumeroStatut", FStatuts},
  };
  // An absent target table leaves its field without a declared reference.
  for (const auto& r : references)
    if (r.cible) DeclarerReferencement(r.champ, r.cible, true);
}

// --- defaults

namespace {

// a - b in 32-bit arithmetic that wraps: quotas come from stored statuses.
int32_t Difference(int32_t a, int32_t b) {
  // Signed overflow is undefined in C++, whereas unsigned subtraction is taken modulo 2^32. For
  // example, -2147483648 less 1 gives 2147483647.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

// The genre is an input here: it is saved before the parent's initialisation and put back after,
// so it survives whatever that call does to the record. The fields set below must follow that call
// for the same reason.
void TXiRessource::InitialiserArticle(TypeRessource& record) {
  const TypeGenreRessource genre = record.Genre;
  TXiRessource_Base::InitialiserArticle(record);
  record.Genre = genre;
  record.DomaineModifie = DomainePlein;
  if (FCopies) record.Proprietaire = FCopies->GetCopieUtilisateurCourant();
  record.EstPublie = true;
  switch (genre) {
    case TypeGenreRessource::Professeur: {
      record.NumeroCivilite = 0;
      // Zero stands for no default status. In that case s stays as constructed and still supplies
      // the quotas below, except T2, which is set to 0.
      const uint32_t statut = FStatuts ? FStatuts->GetStatutParDefaut() : 0;
      TypeStatutProfesseur s;
      if (statut) FStatuts->LireArticle(statut, s);
      // The status's quota is copied only when the configuration has this mode active; otherwise
      // QuotiteService keeps the value left by the parent's initialisation, and T3 is computed
      // from that.
      if (FConfiguration && FConfiguration->GetCFAActive()) record.QuotiteService = s.Quotite;
      if (FParametresStatuts) record.NombreMoisDeTravail = FParametresStatuts->GetNbMoisParDefaut();
      record.NumeroStatut = statut;
      record.QuotiteT1 = s.T1;
      // A nonzero statut can only have come from FStatuts, so testing it also proves that the
      // pointer is not null.
      record.QuotiteT2 = statut ? FStatuts->GetT2DepuisT1(statut, s.T1) : 0;
      // T3 is what remains of the service once T1 and T2 are taken off, so the three must be set
      // first. A service of 1000 with T1 at 600 and T2 at 300 leaves 100. Nothing holds the result
      // at zero, so it is negative when T1 and T2 exceed the service.
      record.QuotiteT3 = Difference(Difference(record.QuotiteService, record.QuotiteT1), record.QuotiteT2);
      record.QuotiteT1MaxHebdo = s.MaxT1ParSemaine;
      record.QuotiteT1MaxCycle = s.MaxT1ParCycle;
      if (FConfiguration) record.Telephone.Portable.Indicatif = FConfiguration->GetIndicatifSMSDefaut();
      record.AvecReceptionSMS = false;
      record.AvecReceptionEMAIL = false;
      if (FAutorisations) record.NumeroAutorisation = FAutorisations->GetAutorisationPredefinie();
      break;
    }
    case TypeGenreRessource::Classe: {
      if (FCalendriers) record.NumeroCalendrier = FCalendriers->GetCalendrierParDefaut();
      record.LiensSelonEleves = true;
      if (FMaquettesReleve) record.NumeroMaquetteReleve = FMaquettesReleve->GetMaquetteParDefaut();
      if (FMaquettesBulletin) record.NumeroMaquetteBulletin = FMaquettesBulletin->GetMaquetteParDefaut();
      record.ECTSAttributionParModule = true;
      record.ECTSAvecRattrapage = false;
      // Half the marking scale, as a fixed-point mark kept on 16 bits.
      const uint32_t bareme = FNotation ? static_cast<uint32_t>(FNotation->GetBaremeNotation()) : 0;
      // The shift gives the scale 8 fractional bits. A scale of 20 becomes 5120, and its half,
      // 2560, stands for a mark of 10. The half fits in 16 bits for scales up to 511; without
      // notation parameters the scale is 0.
      record.ECTSNoteSeuilRattrapage = static_cast<uint16_t>(DiviserNote(bareme << 8, 2));
      break;
    }
    case TypeGenreRessource::Salle:
      record.NombreSalles = 1;
      record.Protection = TypeProtectionAcces::AccesLibre;
      if (FSites) record.NumeroSite = FSites->GetSiteParDefaut(TypeGenreRessource::Salle);
      record.AccessibleALAReservation = true;
      break;
    // Genres without a case, such as TD and option groups, get only the defaults common to all.
    default: break;
  }
  record.Couleur = clGris;
}

// The order matters: InitialiserArticle reads the genre to choose its case. Called first, it would
// apply the defaults of the genre already held, which is Professeur in a freshly constructed
// record.
void TXiRessource::InitialiserRessource(TypeRessource& record, TypeGenreRessource genre) {
  record.Genre = genre;
  InitialiserArticle(record);
}

// --- accessors

TypeGenreRessource TXiRessource::GetGenre(uint32_t numero) const {
  const TypeRessource* r = Donnees(numero);
  // The fallback looks just like a real room. A caller that must tell a missing article apart can
  // use GetRessourceEx, which returns an invalid value instead.
  return r ? r->Genre : TypeGenreRessource::Salle;
}

TypeRessourceEx TXiRessource::GetRessourceEx(uint32_t numero) const {
  TypeRessourceEx x;
  const TypeRessource* r = Donnees(numero);
  if (r)
    x.Init(GenreRessourceVersGenreRessourceEx(r->Genre), numero);
  else
    x.InitInvalide();
  return x;
}

// Numbers without an article are dropped and the set reorders the rest, so the result may be
// shorter than the input and its positions do not correspond to those of numeros.
TypeRessourceExDynArray TXiRessource::GetRessourcesEx(std::span<const uint32_t> numeros) const {
  TypeEnsembleRessourceEx e;
  for (uint32_t n : numeros)
    if (const TypeRessource* r = Donnees(n)) {
      TypeRessourceEx x;
      x.Init(GenreRessourceVersGenreRessourceEx(r->Genre), n);
      e.Add(x);
    }
  return e.Items();
}

std::vector<uint32_t> TXiRessource::GetRessourcesDeGenre(TypeGenreRessource genre) {
  return FIndexGenre->ListeNumerosDe(&TypeRessource::Genre, genre);
}

std::vector<uint32_t> TXiRessource::GetRessourcesDeGenres(TypeEnsembleGenresRessource genres) {
  TypeEnsembleCardinal e;
  // These bounds are those of TypeEnsembleGenresRessource and must change with them.
  for (int o = 0; o <= 7; ++o) {
    const auto genre = static_cast<TypeGenreRessource>(o);
    if (!genres.Contient(genre)) continue;
    const std::vector<uint32_t> n = GetRessourcesDeGenre(genre);
    // The lists of different genres interleave: 2 and 9 from one genre and 5 from the next must
    // come out as 2, 5, 9. The set restores that order, which plain concatenation would lose.
    e.AddNotSorted(n);
  }
  return e.Items();
}

// Genre is the only field of this index, so the rest of the key can keep its defaults.
int32_t TXiRessource::NombreRessourcesDeGenre(TypeGenreRessource genre) {
  TypeRessource cle;
  cle.Genre = genre;
  return FIndexGenre->CompterArticles(cle, 1);
}

std::vector<uint32_t> TXiRessource::GetRessourcesDuProprietaire(uint32_t proprietaire) {
  return FIndexProprietaire->ListeNumerosDe(&TypeRessource::Proprietaire, proprietaire);
}

namespace {

// The articles whose field holds the value, kept when their genre is in the
// set. Equal keys of a non-unique index stand in ascending numbers: the
// answer is that of a walk over every article, without the walk.
template <class V, class B>
std::vector<uint32_t> DeGenres(const TXiRessource& table, TIndexComparaison<TypeRessource>* index, V B::*champ,
                               V valeur, TypeEnsembleGenresRessource genres) {
  // B is deduced separately because a member pointer has the type of the class that declares the
  // field: TypeRessource_Base for NumeroStatut, but TypeRessource for NumeroSite.
  std::vector<uint32_t> r = index->ListeNumerosDe(champ, valeur);
  // Zero is the default of these link fields in every genre, so without this filter a query for 0
  // would also return resources of unrelated genres. Donnees is dereferenced untested, which
  // relies on the index listing only numbers that have an article.
  std::erase_if(r, [&](uint32_t n) { return !genres.Contient(table.Donnees(n)->Genre); });
  return r;
}

using G = TypeGenreRessource;

}  // namespace

// TD and option groups carry a calendar of their own, so they are returned along with the classes.
std::vector<uint32_t> TXiRessource::GetClassesEtPartiesDuCalendrier(uint32_t calendrier) {
  return DeGenres(*this, FIndexCalendrier, &TypeRessource::NumeroCalendrier, calendrier, {G::Classe, G::TD, G::Option});
}
std::vector<uint32_t> TXiRessource::GetProfesseursDeCivilite(uint32_t civilite) {
  return DeGenres(*this, FIndexCivilite, &TypeRessource::NumeroCivilite, civilite, {G::Professeur});
}
std::vector<uint32_t> TXiRessource::GetSallesDuSite(uint32_t site) {
  return DeGenres(*this, FIndexSite, &TypeRessource::NumeroSite, site, {G::Salle});
}
std::vector<uint32_t> TXiRessource::GetProfesseursDuStatut(uint32_t statut) {
  return DeGenres(*this, FIndexStatut, &TypeRessource::NumeroStatut, statut, {G::Professeur});
}
std::vector<uint32_t> TXiRessource::GetProfesseursDeLAutorisation(uint32_t autorisation) {
  return DeGenres(*this, FIndexAutorisation, &TypeRessource::NumeroAutorisation, autorisation, {G::Professeur});
}

// With civility "Mme", Nom "A" and Prenom "B", both options give "Mme A B". The options have no
// effect on other genres, and an empty Prenom still adds its blank.
std::string TXiRessource::GetNomRessource(uint32_t numero, bool avecCivilite, bool avecPrenom) const {
  const TypeRessource* r = Donnees(numero);
  if (!r) return {};
  const bool professeur = r->Genre == TypeGenreRessource::Professeur;
  std::string nom;
  // A civility number without an article simply drops the prefix.
  if (professeur && avecCivilite && FCivilites)
    if (const TypeCivilite* c = FCivilites->Donnees(r->NumeroCivilite)) nom = c->Nom + " ";
  nom += r->Nom;
  if (professeur && avecPrenom) nom += " " + r->Prenom;
  return nom;
}

// The blank lets a caller tell an existing resource without identifier from a number that has no
// article.
std::string TXiRessource::GetIdentifiantOuBlanc(uint32_t numero) const {
  const TypeRessource* r = Donnees(numero);
  if (!r) return {};
  return r->Identifiant.empty() ? std::string(" ") : r->Identifiant;
}

namespace {
// A field of the record; its empty value for a number without article.
template <class V>
V Champ(const TXiRessource& table, uint32_t numero, V TypeRessource::*champ) {
  // V is deduced only for fields that TypeRessource itself declares; one inherited from
  // TypeRessource_Base would not match this parameter type.
  const TypeRessource* r = table.Donnees(numero);
  return r ? r->*champ : V{};
}
}  // namespace

bool TXiRessource::GetECTSAttributionParModule(uint32_t numero) const {
  return Champ(*this, numero, &TypeRessource::ECTSAttributionParModule);
}
bool TXiRessource::GetECTSAvecRattrapage(uint32_t numero) const {
  return Champ(*this, numero, &TypeRessource::ECTSAvecRattrapage);
}
// The value is in the fixed-point form set by InitialiserArticle, so 2560 means 10.
uint16_t TXiRessource::GetECTSNoteSeuilRattrapage(uint32_t numero) const {
  return Champ(*this, numero, &TypeRessource::ECTSNoteSeuilRattrapage);
}

}  // namespace kc
