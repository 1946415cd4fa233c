// Course availabilities changed by a client through the loopback data
// server: the array call names its courses as idents and the zones are made
// on the peer's base (the course-availability table has no network table
// yet, so nothing is broadcast); days and places outside the week are
// refused there before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/ParametresTemps.h"
#include "model/services/Cours_idl.h"
#include "tests/model/DomainesEssai.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_disponibilites_cours_bouclage {

// The zones of the course: genre, first and last place, weeks.
std::vector<std::tuple<int, int32_t, int32_t, uint64_t>> Zones(TBaseXiKC& b, uint32_t cours) {
  std::vector<std::tuple<int, int32_t, int32_t, uint64_t>> z;
  TXiDisponibiliteCours* t = b.XiDisponibiliteCours();
  for (uint32_t n : t->FIndexCours->ListeNumerosDe(&TypeDisponibiliteCours::NumeroCours, cours)) {
    const TypeDisponibiliteCours* d = t->Donnees(n);
    z.emplace_back(static_cast<int>(d->Genre), d->PlaceDebut, d->PlaceFin, d->DomaineDisponibilite.Masque());
  }
  std::sort(z.begin(), z.end());
  return z;
}

using kc::essai::Echec;

// Two courses to place on all weeks, on the peer's base.
class DisponibilitesCoursBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void SetUp() override {
    Demarrer("disponibilites-cours-" + std::to_string(++numero) + "/", 2, [this](TypeCours& c, int) {
      c.DomainePotentiel = DomainePlein;
      c.Etat = TypeEtatCours::APoser;
      c.Place = Serveur().ParametresTemps()->GetPlacesParSemaine();
      c.Duree = 1;
    });
  }
  static inline int numero = 0;
};

TEST_F(DisponibilitesCoursBouclage, AnArrayOfCoursesChangedFromAClientOnThePeersBase) {
  const int32_t P = Serveur().ParametresTemps()->GetPlacesParJour();
  ASSERT_GE(P, 4);
  std::vector<uint32_t> tableau;
  for (uint32_t ident : IdentsCours) {
    ASSERT_NE(CoursClient(ident), 0u);
    tableau.push_back(CoursClient(ident));
  }
  const TypeDomaine semaines = essai_domaines::Intervalle(2, 9);
  int32_t totalement = 0, partiellement = 0, proteges = 0;
  Intf<IResultat> r = cours->AjouterUneDisponibiliteTableau(tableau, TypeGenreDisponibilite::GRDisponibilite,
                                                            semaines, 1, 2, 1, 3, totalement, partiellement,
                                                            proteges, OOT_ContinuerSiErreur);
  EXPECT_FALSE(r && r->EstErreur()) << (r ? r->GetMessage() : "");
  EXPECT_EQ(std::tie(totalement, partiellement, proteges), std::make_tuple(2, 0, 0));
  const int g = static_cast<int>(TypeGenreDisponibilite::GRDisponibilite);
  const std::vector<std::tuple<int, int32_t, int32_t, uint64_t>> attendu = {
      {g, P + 1, P + 3, semaines.Masque()}, {g, 2 * P + 1, 2 * P + 3, semaines.Masque()}};
  for (uint32_t ident : IdentsCours) {
    EXPECT_EQ(Zones(Serveur(), CoursServeur(ident)), attendu);
  }

  // A day past the week: refused on the peer, nothing written.
  const int32_t jours = Serveur().ParametresTemps()->GetPlacesParSemaine() / P;
  TypeResultatModificationDisponibilite resultat = TypeResultatModificationDisponibilite::RMI_OK;
  EXPECT_EQ(Echec([&] {
              cours->AjouterUneDisponibilite(tableau[0], TypeGenreDisponibilite::GRVoeu, semaines, 0, jours + 40, 0,
                                             1, resultat);
            }),
            "Contexte d'appel incorrect");
  EXPECT_EQ(Zones(Serveur(), CoursServeur(IdentsCours[0])), attendu);
}

}  // namespace kc::essai_disponibilites_cours_bouclage
