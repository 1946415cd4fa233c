// Course availabilities changed by a client through the loopback data
// server: the array call names its courses as idents and the zones are made
// on the peer's base (the course-availability table has no network table
// yet, so nothing is broadcast); days and places outside the week are
// refused there before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "clientserver/orders/ProxiesBaseCliente.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/DemandesReservation.h"
#include "model/MatieresPonderations.h"
#include "model/ParametresTemps.h"
#include "model/services/Cours_idl.h"
#include "modes/BaseServiceWeb.h"
#include "tests/model/DomainesEssai.h"
#include "tests/netbase/BaseProduitEssai.h"
#include "tests/peer/DonneesBouclageEssai.h"
#include "tests/placement/RacineEssai.h"

namespace kc::essai_disponibilites_cours_bouclage {

using essai::TDonneesConnectees;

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

std::string Echec(const std::function<void()>& faire) {
  try {
    faire();
  } catch (const std::exception& e) {
    const std::string m = e.what();
    return m.empty() ? "?" : m;
  }
  return {};
}

class DisponibilitesCoursBouclage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d.Demarrer("disponibilites-cours-" + std::to_string(++numero) + "/"));
    DeclarerInterfacesServicesLocauxKC();
    d.donnees->DevenirServeurDeDonnees();
    ASSERT_NE(d.lien.serveur.Connexion(d.C()), nullptr);
    d.lien.serveur.Connexion(d.C())->Loguee = true;
    // Two courses on the peer's base, before the client downloads it.
    TBaseXiKC& s = Serveur();
    // What a course names: a subject and a typology of its own, the base's
    // unit weighting.
    essai_placement::TypeReferencesCours refs;
    TypeMatiere m;
    s.XiMatiere()->InitialiserArticle(m);
    m.CodeMatiere = "DISPO";
    refs.Matiere = s.XiMatiere()->Creer(m);
    refs.Ponderation = s.XiPonderation()->GetPonderationInitiale();
    ASSERT_NE(refs.Ponderation, 0u);
    TypeTypologieCours ty;
    s.XiTypologieCours()->InitialiserArticle(ty);
    ty.Nom = "Disponibilités";
    refs.Typologie = s.XiTypologieCours()->Creer(ty);
    TypeCopieUtilisateur u;
    s.XiCopieUtilisateur()->InitialiserArticle(u);
    u.Nom = "Proprietaire";
    const uint32_t proprietaire = s.XiCopieUtilisateur()->Creer(u);
    for (int i = 0; i < 2; ++i) {
      TypeCours c;
      s.XiCours()->InitialiserArticle(c);
      c.Proprietaire = c.Createur.Numero = c.DernierModifiant.Numero = proprietaire;
      essai_placement::NommerReferencesCours(refs, c);
      c.ParenteCours = TypeParenteCours::CoursSimple;
      c.DomainePotentiel = DomainePlein;
      c.Etat = TypeEtatCours::APoser;
      c.Place = s.ParametresTemps()->GetPlacesParSemaine();
      c.Duree = 1;
      IdentsCours.push_back(s.XiCours()->IdentDeNumero(s.XiCours()->Creer(c)));
    }
    essai::TelechargerBaseBouclage(*copie.Net);
    d.lien.interlocuteur->SetContexteSerialisation(Intf<IInterface>(copie.Net->GetContexte()));
    base = std::make_unique<TProxiesBaseCliente>(d.lien.interlocuteur, 1, 4, &g1);
    cours = base->GetService<IServiceCours>();
    ASSERT_TRUE(cours);
  }
  void TearDown() override {
    cours = nullptr;
    d.lien.interlocuteur->SetContexteSerialisation(nullptr);
    if (base) base->Vider();
    base.reset();
    if (d.lien.interlocuteur)
      if (TListeProxiesServicesInvocables* l = d.lien.interlocuteur->GetListeProxies()) l->Vider();
    d.Arreter();
  }
  TBaseXiKC& Serveur() { return *d.donnees->Base().BaseXiKC(); }
  // The course of that ident on each side.
  uint32_t CoursClient(uint32_t ident) { return copie.Xi->XiCours()->NumeroDeIdent(ident); }
  uint32_t CoursServeur(uint32_t ident) { return Serveur().XiCours()->NumeroDeIdent(ident); }

  TDonneesConnectees d;
  essai_produit::TBaseProduitEssai copie;
  TGestionnaireInvocateursMultiplesCS g1;
  std::unique_ptr<TProxiesBaseCliente> base;
  Intf<IServiceCours> cours;
  std::vector<uint32_t> IdentsCours;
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
