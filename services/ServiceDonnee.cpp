// The routines of the data services: zones of places and weeks, partition
// colours, deletion of a course relation with its booking links.
#include <algorithm>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/DisponibilitesRessources.h"
#include "model/Partitions.h"
#include "model/RelationsCours.h"
#include "model/RelationsDemandesReservation.h"
#include "model/Ressources.h"
#include "services/ServiceKC.h"

namespace kc {

namespace {

// The zones of one kind of owner: its table, the owner field, the index by
// (owner, genre) and the owners' table.
template <class R>
struct TZones {
  // The record type and the pointer to its owner field are what differ between resources and
  // courses, so both share the algorithms below. ZonesRessource and ZonesCours fill these fields.
  TXiClientServeur<R>* Table;
  uint32_t R::*Proprietaire;
  TIndexComparaison<R>* IndexProprietaireGenre;
  TIndexComparaison<R>* IndexProprietaire;
  TCustomXi* Proprietaires;
  TServiceDonnee* Service;

  bool ProprietaireExiste(uint32_t p) const { return Proprietaires->ArticleExiste(p); }
  // The owner's records of the genre, in key order.
  std::vector<uint32_t> Liste(uint32_t p, TypeGenreDisponibilite g) const {
    R cle{};
    cle.*Proprietaire = p;
    cle.Genre = g;
    return IndexProprietaireGenre->ListeNumeros(cle, 2);
  }
  std::vector<uint32_t> Toutes(uint32_t p) const { return IndexProprietaire->ListeNumerosDe(Proprietaire, p); }
  // A new record from the table's initialiser; a refused creation is
  // ignored.
  void Creer(uint32_t p, TypeGenreDisponibilite g, int32_t debut, int32_t fin, const TypeDomaine& d) const {
    R r{};
    Table->InitialiserArticle(r);
    r.*Proprietaire = p;
    r.Genre = g;
    r.PlaceDebut = debut;
    r.PlaceFin = fin;
    r.DomaineDisponibilite = d;
    try {
      Table->Creer(r);
    } catch (const Exception&) {
    }
  }

  // Called for each addition and again for each piece the merging produces. Places are inclusive
  // at both ends, so 3 to 3 is one place; a reversed range or an unknown owner changes nothing.
  // Every call reads the records afresh and so sees what the preceding pieces wrote.
  void Ajouter(uint32_t p, int32_t nD, int32_t nF, TypeGenreDisponibilite g, const TypeDomaine& d) const {
    if (nD > nF || !ProprietaireExiste(p)) return;
    Service->ExecuterEnTransaction([&] { AjouterDansTransaction(p, nD, nF, g, d); });
  }

  void AjouterDansTransaction(uint32_t p, int32_t nD, int32_t nF, TypeGenreDisponibilite g,
                              const TypeDomaine& d) const {
    // An unavailability wins over wishes: those on the same places and weeks are removed before it
    // joins its own genre below.
    if (g == TypeGenreDisponibilite::GRDisponibilite) Enlever(p, nD, nF, TypeGenreDisponibilite::GRVoeu, d);
    if (g == TypeGenreDisponibilite::GRVoeu) {
      // A wish never covers an unavailability: the first one it meets
      // splits it.
      for (uint32_t n : Liste(p, TypeGenreDisponibilite::GRDisponibilite)) {
        const R o = *Table->Donnees(n);
        if (nF < o.PlaceDebut || o.PlaceFin < nD || (o.DomaineDisponibilite * d).EstVide()) continue;
        // The wish keeps all its weeks beside the unavailability and, over its whole range, the
        // weeks left free. Wish 0 to 9 in weeks {1,2} against 3 to 5 in week {1}: 0 to 2 and 6 to
        // 9 are added in {1,2}, then 0 to 9 in {2}, which the merge below reduces to 3 to 5 in {2}
        // between the two others.
        if (nD < o.PlaceDebut) Ajouter(p, nD, o.PlaceDebut - 1, g, d);
        if (o.PlaceFin < nF) Ajouter(p, o.PlaceFin + 1, nF, g, d);
        const TypeDomaine reste = d - o.DomaineDisponibilite;
        if (!reste.EstVide()) Ajouter(p, nD, nF, g, reste);
        // The pieces have met the other unavailabilities in their own calls; falling through would
        // create the whole wish over this one.
        return;
      }
    }
    for (uint32_t n : Liste(p, g)) {
      // A copy, because its bounds and weeks are still used after the record is deleted.
      const R o = *Table->Donnees(n);
      const bool chevauche = !(nF < o.PlaceDebut || o.PlaceFin < nD);
      const bool memesSemaines = o.DomaineDisponibilite == d;
      // Consecutive places join only when the weeks are equal: 0 to 3 and 4 to 6 become 0 to 6,
      // but stay two records if their weeks differ.
      const bool touche = (nF + 1 == o.PlaceDebut || nD == o.PlaceFin + 1) && memesSemaines;
      if (!chevauche && !touche) continue;
      const int32_t debut = std::min(nD, o.PlaceDebut), fin = std::max(nF, o.PlaceFin);
      if (chevauche && memesSemaines) {
        if (debut == o.PlaceDebut && fin == o.PlaceFin) return;  // already covered
        // Deleted before the wider range is added; otherwise the nested call would meet this
        // record again and the recursion would not end.
        Table->SupprimerArticle(n);
        Ajouter(p, debut, fin, g, d);
      } else if (chevauche) {
        Table->SupprimerArticle(n);
        // The shared places take the weeks of both, and each side keeps the weeks of the range it
        // comes from. Record 0 to 5 in week {1}, addition 3 to 8 in week {2}: 3 to 5 in {1,2}, 0
        // to 2 in {1}, 6 to 8 in {2}.
        Ajouter(p, std::max(nD, o.PlaceDebut), std::min(nF, o.PlaceFin), g, o.DomaineDisponibilite + d);
        if (nD != o.PlaceDebut)
          Ajouter(p, debut, std::max(nD, o.PlaceDebut) - 1, g, nD < o.PlaceDebut ? d : o.DomaineDisponibilite);
        if (nF != o.PlaceFin)
          Ajouter(p, std::min(nF, o.PlaceFin) + 1, fin, g, nF > o.PlaceFin ? d : o.DomaineDisponibilite);
      } else {
        Table->SupprimerArticle(n);
        Ajouter(p, debut, fin, g, d);
      }
      return;
    }
    Creer(p, g, nD, nF, d);
  }

  void Enlever(uint32_t p, int32_t nD, int32_t nF, TypeGenreDisponibilite g, const TypeDomaine& d) const {
    if (nD > nF || !ProprietaireExiste(p)) return;
    // Treats the first overlapping record, then recurses on the requested places outside it. One
    // record is enough for the places it covers, because Ajouter keeps two records of a genre from
    // sharing a place.
    for (uint32_t n : Liste(p, g)) {
      const R o = *Table->Donnees(n);
      if (nF < o.PlaceDebut || o.PlaceFin < nD) continue;
      const TypeDomaine reste = o.DomaineDisponibilite - d;
      if (!reste.EstVide()) {
        // The record is narrowed to the shared places with the weeks that remain. Removing week
        // {1} on 3 to 5 from a record 0 to 9 in {1,2} leaves 3 to 5 in {2}; the sides 0 to 2 and 6
        // to 9 are then created in {1,2}.
        R r = o;
        r.PlaceDebut = std::max(nD, o.PlaceDebut);
        r.PlaceFin = std::min(nF, o.PlaceFin);
        r.DomaineDisponibilite = reste;
        try {
          Table->Modifier(n, r);
        } catch (const Exception&) {
        }
      } else {
        Table->SupprimerArticle(n);
      }
      // On each side either the request sticks out, and the removal goes on there, or the record
      // does, and that part is created again with its original weeks.
      if (nD < o.PlaceDebut)
        Enlever(p, nD, o.PlaceDebut - 1, g, d);
      else if (o.PlaceDebut < nD)
        Creer(p, g, o.PlaceDebut, nD - 1, o.DomaineDisponibilite);
      if (o.PlaceFin < nF)
        Enlever(p, o.PlaceFin + 1, nF, g, d);
      else if (nF < o.PlaceFin)
        Creer(p, g, nF + 1, o.PlaceFin, o.DomaineDisponibilite);
      return;
    }
  }

  void Supprimer(uint32_t p) const {
    if (!ProprietaireExiste(p)) return;
    for (uint32_t n : Toutes(p)) Table->SupprimerArticle(n);
  }
};

TZones<TypeDisponibiliteRessource> ZonesRessource(TServiceDonnee* s) {
  TXiDisponibiliteRessource* t = s->BaseXiKC()->XiDisponibiliteRessource();
  return {t, &TypeDisponibiliteRessource::NumeroRessource, t->FIndexRessourceGenre, t->FIndexRessource,
          s->BaseXiKC()->XiRessource(), s};
}

TZones<TypeDisponibiliteCours> ZonesCours(TServiceDonnee* s) {
  TXiDisponibiliteCours* t = s->BaseXiKC()->XiDisponibiliteCours();
  return {t, &TypeDisponibiliteCours::NumeroCours, t->FIndexCoursGenre, t->FIndexCours, s->BaseXiKC()->XiCours(), s};
}

}  // namespace

void TServiceDonnee::AjouterDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut, int32_t APlaceFin,
                                                   TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                                                   Intf<IResultat>& AResultat) {
  // Null is the only result given, also for a reversed range or an unknown resource.
  AResultat = nullptr;
  ZonesRessource(this).Ajouter(ARessource, APlaceDebut, APlaceFin, AGenre, ADomaine);
}

void TServiceDonnee::AjouterDisponibiliteCours(uint32_t ACours, int32_t APlaceDebut, int32_t APlaceFin,
                                               TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine,
                                               Intf<IResultat>& AResultat) {
  AResultat = nullptr;
  ZonesCours(this).Ajouter(ACours, APlaceDebut, APlaceFin, AGenre, ADomaine);
}

void TServiceDonnee::EnleverDisponibiliteRessource(uint32_t ARessource, int32_t APlaceDebut, int32_t APlaceFin,
                                                   TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine) {
  ZonesRessource(this).Enlever(ARessource, APlaceDebut, APlaceFin, AGenre, ADomaine);
}

void TServiceDonnee::EnleverDisponibiliteCours(uint32_t ACours, int32_t APlaceDebut, int32_t APlaceFin,
                                               TypeGenreDisponibilite AGenre, const TypeDomaine& ADomaine) {
  ZonesCours(this).Enlever(ACours, APlaceDebut, APlaceFin, AGenre, ADomaine);
}

void TServiceDonnee::DupliquerDisponibilitesRessource(uint32_t ASource, uint32_t ADestination) {
  TXiDisponibiliteRessource* t = BaseXiKC()->XiDisponibiliteRessource();
  const auto zones = ZonesRessource(this);
  // The destination is emptied before the source is read, so the two numbers must differ: with
  // equal ones nothing would be left to copy.
  for (uint32_t n : zones.Toutes(ADestination)) t->SupprimerArticle(n);
  for (uint32_t n : t->FIndexRessourceGenre->ListeNumerosDe(&TypeDisponibiliteRessource::NumeroRessource, ASource)) {
    TypeDisponibiliteRessource r = *t->Donnees(n);
    r.NumeroRessource = ADestination;
    // Copied without the merging of Ajouter, since the destination is now empty. A refusal goes up
    // to the caller, unlike in TZones::Creer.
    t->Creer(r);
  }
}

void TServiceDonnee::DupliquerDisponibilitesCours(uint32_t ASource, uint32_t ADestination) {
  TXiDisponibiliteCours* t = BaseXiKC()->XiDisponibiliteCours();
  for (uint32_t n : t->FIndexCoursGenre->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, ASource)) {
    TypeDisponibiliteCours r = *t->Donnees(n);
    r.NumeroCours = ADestination;
    t->Creer(r);
  }
}

void TServiceDonnee::SupprimerDisponibilitesRessource(uint32_t ARessource) { ZonesRessource(this).Supprimer(ARessource); }

void TServiceDonnee::SupprimerDisponibilitesCours(uint32_t ACours) { ZonesCours(this).Supprimer(ACours); }

void TServiceDonnee::SupprimerDisponibilitesCoursDeGenre(uint32_t ACours, TypeGenreDisponibilite AGenre) {
  const auto zones = ZonesCours(this);
  for (uint32_t n : zones.Liste(ACours, AGenre)) zones.Table->SupprimerArticle(n);
}

void TServiceDonnee::RecolorerPartitionsClasse(uint32_t AClasse) {
  // Red is in the low byte: 0x00FFFF is red plus green, hence yellow, and 0x808000 is blue plus
  // green, hence teal.
  constexpr TColor kJaune = 0x00FFFF, kSarcelle = 0x808000, kPourpre = 0x800080;
  TXiPartition* partitions = BaseXiKC()->XiPartition();
  TXiRelationRessourcePartition* parties = BaseXiKC()->XiRelationRessourcePartition();
  const std::vector<uint32_t> toutes = partitions->FIndexClasseNom->ListeNumerosDe(&TypePartition::NumeroClasse, AClasse);
  // Named partitions come first, so that the alternation of colours runs through them before the
  // unnamed ones, which are yellow.
  std::vector<uint32_t> ordre;
  for (uint32_t n : toutes)
    if (!partitions->Donnees(n)->Nom.empty()) ordre.push_back(n);
  for (uint32_t n : toutes)
    if (partitions->Donnees(n)->Nom.empty()) ordre.push_back(n);
  TColor couleur = kJaune;
  for (uint32_t n : ordre) {
    TypePartition p;
    if (!partitions->LireArticle(n, p)) continue;
    if (p.Nom.empty()) {
      p.CouleurParties = kJaune;
      couleur = kSarcelle;
    } else if (!parties->FIndexPartitionRessource->ListeNumerosDe(&TypeRelationRessourcePartition::NumeroPartition, n)
                    .empty()) {
      // Teal and purple alternate and yellow is never given here: three named partitions with
      // parts get teal, purple, teal. A named partition without parts keeps its colour and does
      // not advance the sequence.
      couleur = couleur == kJaune ? kSarcelle : couleur == kSarcelle ? kPourpre : kSarcelle;
      p.CouleurParties = couleur;
    }
    try {
      partitions->Modifier(n, p);
    } catch (const Exception&) {
    }
  }
}

void TServiceDonnee::SupprimerRelationCoursEtLiens(uint32_t ARelation) {
  // The relation goes after its links, and in one transaction, so that a refusal of its deletion
  // keeps the links as well.
  ExecuterEnTransaction([&] {
    TXiRelationDemandeReservationRelationCours* liens = BaseXiKC()->XiRelationDemandeReservationRelationCours();
    for (uint32_t n : liens->GetRelationsDeDemande(ARelation)) liens->SupprimerArticle(n);
    BaseXiKC()->XiRelationCours()->SupprimerArticle(ARelation);
  });
}

}  // namespace kc
