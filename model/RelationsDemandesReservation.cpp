/*
 * Builds the link tables around a booking request and answers lookups on them. Each table's
 * constructor declares its indexes, and its DeclarerReferencements runs the inherited declarations
 * before tying number fields to the tables given at construction. Lookups pass a request,
 * recipient, room or other number to one of those indexes and get back numbers of link records,
 * which Donnees turns into records when a field is needed. Recipients differ from the rest: their
 * target table depends on a genre stored in the record, so CreerReferencementAdministre builds
 * their reference.
 */
#include "model/RelationsDemandesReservation.h"

#include <algorithm>

#include "model/ParcoursIndex.h"

namespace kc {

namespace {

// Puts a range check on the genre in front of the inherited check, which works with the tables
// listed per genre.
class TReferencementAdministre : public TReferencementParGenre {
 public:
  using TReferencementParGenre::TReferencementParGenre;
  bool EstValide(const void* record) const override {
    // Reads the genre as one raw byte of the record. This holds only because
    // CreerReferencementAdministre refuses a genre field whose size is not 1.
    const auto genre = *static_cast<const uint8_t*>(FChampGenre->Adresse(record));
    // Must come before the inherited call: a byte one above User returns false here and never
    // reaches the choice of a table.
    if (genre > static_cast<uint8_t>(TypeGenreAdministre::User)) return false;
    return TReferencementParGenre::EstValide(record);
  }
};

}  // namespace

// Builds the reference from two nested fields of `champ`: "Destinataire" gives
// "Destinataire.Genre" and "Destinataire.NumeroAdministre". The caller owns the result. Throws
// when either field is unknown to the table's field infos.
std::unique_ptr<TImplReferencement> CreerReferencementAdministre(TXiClientServeur_& table,
                                                                 const TAssocParGenreValeurEtTable* genres,
                                                                 const std::string& champ, bool nullAutorise) {
  const TInfosChamps& infos = table.GetInfosChamps();
  const TInfoChamp* genre = infos.GetInfoChamp(champ + ".Genre");
  const TInfoChamp* numero = infos.GetInfoChamp(champ + ".NumeroAdministre");
  if (!genre || !numero || genre->Size() != 1)
    throw EExceptionErreurCreationIndex("Erreur lors de la création de l'index : Champ \"" + champ +
                                        "\" inexistant ou infos RTTI non renseignées ! : ");
  // The list stays empty when there is no genre map or it has no entry for this genre type; the
  // reference is still created. The list is copied, so tables added to the map later do not reach
  // this reference.
  std::vector<TXiClientServeur_*> tables;
  if (genres)
    if (const auto* t = genres->Tables(InfoType<TypeGenreAdministre>())) tables = *t;
  return std::make_unique<TReferencementAdministre>(numero, &table, genre, InfoType<TypeGenreAdministre>(), tables,
                                                    nullAutorise, false);
}

// --- recipients

TXiRelationDemandeReservationDestinataire_Base::TXiRelationDemandeReservationDestinataire_Base(
    TXiCopieGroupeUtilisateur* groupes, TXiCopieUtilisateur* copies, TXiDemandeReservation* demandes)
    : FGroupes(groupes), FCopies(copies), FDemandes(demandes) {
  FIndexDemande = DeclarerIndex(false, {"NumeroDemandeReservation"});
  // Unique, so a request cannot hold the same recipient twice, while one recipient may appear on
  // many requests.
  FIndexDestinataireDemande = DeclarerIndex(true, {"Destinataire", "NumeroDemandeReservation"});
  FIndexDestinataire = DeclarerIndex(false, {"Destinataire"});
  // Splits the recipient into its two parts, genre first, for GetRelationsDeAdministre.
  FIndexGenreNumero = DeclarerIndex(false, {"Destinataire.Genre", "Destinataire.NumeroAdministre"});
}

void TXiRelationDemandeReservationDestinataire_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDemandeReservation", FDemandes, false);
  // The recipient goes through the genre-aware reference, since its number alone does not tell
  // which table it belongs to. False refuses a null recipient.
  DeclarerReferencementAdministre("Destinataire", false);
}

uint32_t TXiRelationDemandeReservationDestinataire::GetRelation(uint32_t demande,
                                                                const TypeAdministre& destinataire) {
  // The probe is filled in the record's field order, not the index's. Its Ident of 0 plays no
  // part, as the index does not name that field.
  return FIndexDestinataireDemande->ChercherNumero(T{0, demande, destinataire});
}

std::vector<uint32_t> TXiRelationDemandeReservationDestinataire::GetRelationsDeAdministre(uint32_t numero,
                                                                                         TypeGenreAdministre genre) {
  // The recipient is built genre first, the reverse of the parameters. The 2 covers both fields of
  // the index; the request is left at 0 because it is not one of them.
  return FIndexGenreNumero->ListeNumeros(T{0, 0, {genre, numero}}, 2);
}

std::vector<uint32_t> TXiRelationDemandeReservationDestinataire::GetRelationsDeDestinataire(
    const TypeAdministre& destinataire) {
  return FIndexDestinataire->ListeNumeros(T{0, 0, destinataire}, 1);
}

// Filters the request's relations by the genre stored in each record, since FIndexDemande knows
// only the request.
std::vector<uint32_t> TXiRelationDemandeReservationDestinataire::GetRelationsDeDemandeSelonGenres(
    uint32_t demande, TypeEnsembleGenresAdministre genres) {
  std::vector<uint32_t> r;
  for (uint32_t n : FIndexDemande->ListeNumerosDe(&T::NumeroDemandeReservation, demande))
    if (genres.Contient(Donnees(n)->Destinataire.Genre)) r.push_back(n);
  // Puts the kept relations in number order whatever order the index gave: 9 then 4 becomes 4, 9.
  // GetDestinatairesDeDemande relies on this for its own order.
  std::sort(r.begin(), r.end());
  return r;
}

// Entry i is the recipient of relation i from GetRelationsDeDemandeSelonGenres called with the
// same arguments, so the two results can be read side by side.
TypeTableauAdministre TXiRelationDemandeReservationDestinataire::GetDestinatairesDeDemande(
    uint32_t demande, TypeEnsembleGenresAdministre genres) {
  TypeTableauAdministre r;
  for (uint32_t n : GetRelationsDeDemandeSelonGenres(demande, genres)) r.push_back(Donnees(n)->Destinataire);
  return r;
}

// --- course relations that answer a request

TXiRelationDemandeReservationRelationCours_Base::TXiRelationDemandeReservationRelationCours_Base(
    TXiDemandeReservation* demandes, TXiRelationCours* relations)
    : FDemandes(demandes), FRelations(relations) {
  // The request leads this unique index, so it both refuses a repeated link and lists a request's
  // links without an index of its own for that.
  FIndexDemandeRelation = DeclarerIndex(true, {"NumeroDemandeReservation", "NumeroRelationCours"});
  FIndexRelation = DeclarerIndex(false, {"NumeroRelationCours"});
}

void TXiRelationDemandeReservationRelationCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDemandeReservation", FDemandes, false);
  DeclarerReferencement("NumeroRelationCours", FRelations, false);
}

// Returns numbers of link records, not of course relations; GetNumerosRelationsCoursDeDemande goes
// on to read those.
std::vector<uint32_t> TXiRelationDemandeReservationRelationCours_Base::GetRelationsCoursDeDemande(uint32_t demande) {
  return FIndexDemandeRelation->ListeNumerosDe(&TypeRelationDemandeReservationRelationCours::NumeroDemandeReservation,
                                              demande);
}

// Takes a course relation, not a request, and returns the links that name it.
std::vector<uint32_t> TXiRelationDemandeReservationRelationCours_Base::GetRelationsDeDemande(uint32_t relationCours) {
  return FIndexRelation->ListeNumerosDe(&TypeRelationDemandeReservationRelationCours::NumeroRelationCours,
                                        relationCours);
}

// Reads one field from each link. A request linked to course relations 40 and 12 gives 12, 40,
// whichever link was created first, and no number comes twice because the pair is unique.
std::vector<uint32_t> TXiRelationDemandeReservationRelationCours_Base::GetNumerosRelationsCoursDeDemande(
    uint32_t demande) {
  // The unique index orders a request's links by course relation.
  return ChampDesArticles(*this, GetRelationsCoursDeDemande(demande),
                          &TypeRelationDemandeReservationRelationCours::NumeroRelationCours);
}

// --- rooms first asked for

void EtatRessourceDemandeEnChaine(TypeEtatRessourceDemande etat, std::string& texte) {
  // The nullptr is what enum_to_string returns for a value outside the described ones, and the
  // test then skips the assignment. Callers should give `texte` a starting value.
  if (const char* nom = boost::describe::enum_to_string(etat, nullptr)) texte = nom;
}

TXiRelationDemandeReservationSalleInitiale_Base::TXiRelationDemandeReservationSalleInitiale_Base(
    TXiDemandeReservation* demandes, TXiRessource* ressources)
    : FDemandes(demandes), FRessources(ressources) {
  // Neither index is unique, so they do not stop a request from naming the same room twice.
  FIndexDemande = DeclarerIndex(false, {"NumeroDemandeReservation"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

void TXiRelationDemandeReservationSalleInitiale_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDemandeReservation", FDemandes, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

std::vector<uint32_t> TXiRelationDemandeReservationSalleInitiale_Base::GetRelationsDeDemande(uint32_t demande) {
  return FIndexDemande->ListeNumerosDe(&TypeRelationDemandeReservationSalleInitiale::NumeroDemandeReservation,
                                       demande);
}

// Returns link numbers; the request and the state of the room are read from each link.
std::vector<uint32_t> TXiRelationDemandeReservationSalleInitiale_Base::GetRelationsDeSalle(uint32_t salle) {
  return FIndexRessource->ListeNumerosDe(&TypeRelationDemandeReservationSalleInitiale::NumeroRessource, salle);
}

// --- sub-families asked for

TXiRelationDemandeReservationSousFamille_Base::TXiRelationDemandeReservationSousFamille_Base(
    TXiDemandeReservation* demandes, TXiSousFamille* sousFamilles)
    : FDemandes(demandes), FSousFamilles(sousFamilles) {
  // A sub-family can be asked for once per request. GetRelationsDeDemande uses only the leading
  // field of this index.
  FIndexDemandeSousFamille = DeclarerIndex(true, {"NumeroDemandeReservation", "NumeroSousFamille"});
  FIndexSousFamille = DeclarerIndex(false, {"NumeroSousFamille"});
}

void TXiRelationDemandeReservationSousFamille_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDemandeReservation", FDemandes, false);
  DeclarerReferencement("NumeroSousFamille", FSousFamilles, false);
}

std::vector<uint32_t> TXiRelationDemandeReservationSousFamille_Base::GetRelationsDeDemande(uint32_t demande) {
  return FIndexDemandeSousFamille->ListeNumerosDe(
      &TypeRelationDemandeReservationSousFamille::NumeroDemandeReservation, demande);
}

// --- the course as it was when asked

TXiDemandeReservationHistoriqueCours_Base::TXiDemandeReservationHistoriqueCours_Base(TXiDemandeReservation* demandes,
                                                                                     TXiMatiere* matieres,
                                                                                     TXiTypologieCours* typologies)
    : FDemandes(demandes), FMatieres(matieres), FTypologies(typologies) {
  // Not unique: the index allows several course copies for one request.
  FIndexDemande = DeclarerIndex(false, {"NumeroDemande"});
  FIndexMatiere = DeclarerIndex(false, {"NumeroMatiere"});
  FIndexTypologie = DeclarerIndex(false, {"NumeroTypologie"});
}

void TXiDemandeReservationHistoriqueCours_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  DeclarerReferencement("NumeroDemande", FDemandes, false);
  // These two pass true where the request passes false; in DeclarerReferencementAdministre that
  // place is nullAutorise, which lets a copy do without a subject or typology.
  DeclarerReferencement("NumeroMatiere", FMatieres, true);
  DeclarerReferencement("NumeroTypologie", FTypologies, true);
}

// --- resources of that copy

TXiRelationDemandeReservationHistoriqueCoursRessource_Base::TXiRelationDemandeReservationHistoriqueCoursRessource_Base(
    TXiDemandeReservationHistoriqueCours* historiques, TXiRessource* ressources)
    : FHistoriques(historiques), FRessources(ressources) {
  FIndexHistorique = DeclarerIndex(false, {"NumeroDemandeReservationHistoriqueCours"});
  FIndexRessource = DeclarerIndex(false, {"NumeroRessource"});
}

void TXiRelationDemandeReservationHistoriqueCoursRessource_Base::DeclarerReferencements() {
  TXiClientServeur::DeclarerReferencements();
  // The resources hang from the course copy, not from the request itself.
  DeclarerReferencement("NumeroDemandeReservationHistoriqueCours", FHistoriques, false);
  DeclarerReferencement("NumeroRessource", FRessources, false);
}

// Expects the number of a course copy. Starting from a request, find its copies first through the
// history table's FIndexDemande.
std::vector<uint32_t> TXiRelationDemandeReservationHistoriqueCoursRessource_Base::GetRelationsDeHistorique(
    uint32_t historique) {
  return FIndexHistorique->ListeNumerosDe(
      &TypeRelationDemandeReservationHistoriqueCoursRessource::NumeroDemandeReservationHistoriqueCours, historique);
}

}  // namespace kc
