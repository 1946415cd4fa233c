// Absences, roll calls and absence reasons made by a client through the
// loopback data server, on the demo base: each call returns once its
// changes are broadcast, so the client's copy holds them on the numbers the
// replies carry, and a copy downloaded afterwards holds them too, beside the
// eleven default reasons, the three connection SMS templates and the
// web-publication settings' tree that the data server's new base received.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/Absences.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/ModelesMessages.h"
#include "model/services/AbsenceEleve_idl.h"
#include "model/services/Appel_idl.h"
#include "model/services/MotifAbsence_idl.h"
#include "netbase/tables/NetTableKC_PublicationSurInternet.h"
#include "peer/FixtureBouclage.h"
#include "tests/peer/CoursBouclageEssai.h"

namespace kc::essai_vie_scolaire_bouclage {

using kc::essai::Chercher;
using kc::essai::Echec;

constexpr const char* kMotif = "Stage en entreprise";
constexpr uint32_t kSemaineAppel = 3;

// The reasons a new base receives, in their order, with their colour and
// flags.
struct TypeMotifAttendu {
  const char* Libelle;
  TColor Couleur;
  bool EstJustifie;
  bool EstParDefaut;
};
const TypeMotifAttendu kMotifsParDefaut[] = {
    {"Motif non encore connu", 0xC0C0C0, false, true},
    {"Exclusion temporaire", 0x0000FF, true, false},
    {"Maladie avec certificat", 0x00FF00, true, false},
    {"Maladie sans certificat", 0x008000, true, false},
    {"Problème de transport", 0xFF0000, true, false},
    {"Raison familiale", 0x00FFFF, true, false},
    {"RDV médical extérieur", 0x408000, true, false},
    {"RDV administratif", 0x0080FF, true, false},
    {"Sans excuses", 0x8080FF, false, false},
    {"Justifié", 0x80FF80, true, false},
    {"Injustifié", 0x8080FF, false, false},
};
const std::set<std::string> kSMSConnexion = {"Connexion des enseignants", "Connexion des étudiants",
                                             "Connexion des personnels"};

uint32_t EleveNomme(TBaseXiKC& b, const std::string& nom) {
  return Chercher(b.XiEleve(), [&](const TypeEleve& e) { return e.Nom == nom; });
}

uint32_t MotifNomme(TBaseXiKC& b, const std::string& libelle) {
  return Chercher(b.XiMotifAbsence(), [&](const TypeMotifAbsence& m) { return m.Libelle == libelle; });
}

std::set<std::string> LibellesSMS(TBaseXiKC& b) {
  std::set<std::string> s;
  for (uint32_t n : b.XiSMSType()->GetNumerosArticles()) s.insert(b.XiSMSType()->Donnees(n)->Libelle);
  return s;
}

// The base's reasons in article order: the eleven defaults first, with
// their colours and flags, then `suivants` by label.
void VerifierMotifs(TBaseXiKC& b, const std::vector<std::string>& suivants) {
  const std::vector<uint32_t> motifs = b.XiMotifAbsence()->GetNumerosArticles();
  ASSERT_EQ(motifs.size(), std::size(kMotifsParDefaut) + suivants.size());
  for (size_t i = 0; i < motifs.size(); ++i) {
    SCOPED_TRACE(i);
    const TypeMotifAbsence* m = b.XiMotifAbsence()->Donnees(motifs[i]);
    if (i >= std::size(kMotifsParDefaut)) {
      EXPECT_EQ(m->Libelle, suivants[i - std::size(kMotifsParDefaut)]);
      continue;
    }
    const TypeMotifAttendu& a = kMotifsParDefaut[i];
    EXPECT_EQ(m->Libelle, a.Libelle);
    EXPECT_EQ(m->Couleur, a.Couleur);
    EXPECT_EQ(m->EstJustifie, a.EstJustifie);
    EXPECT_EQ(m->EstParDefaut, a.EstParDefaut);
  }
}

// The demo base on the peer; the client reaches the absence, roll-call and
// reason services through its remote proxies.
class VieScolaireBouclage : public essai_cours_bouclage::CoursBouclage {
 protected:
  void SetUp() override {
    Demarrer("vie-scolaire-" + std::to_string(++numero) + "/", 0, [](TypeCours&, int) {});
    if (HasFatalFailure()) return;
    absences = base->GetService<IServiceAbsenceEleve>();
    appels = base->GetService<IServiceAppel>();
    motifs = base->GetService<IServiceMotifAbsence>();
    ASSERT_TRUE(absences && appels && motifs);
  }
  void TearDown() override {
    absences = nullptr;
    appels = nullptr;
    motifs = nullptr;
    CoursBouclage::TearDown();
  }
  TBaseXiKC& Client() { return *copie.Xi; }

  Intf<IServiceAbsenceEleve> absences;
  Intf<IServiceAppel> appels;
  Intf<IServiceMotifAbsence> motifs;
  static inline int numero = 0;
};

TEST_F(VieScolaireBouclage, LaBaseNeuveDuServeurATransiteAvecSesMotifsEtSesSMS) {
  VerifierMotifs(Client(), {});
  EXPECT_EQ(LibellesSMS(Client()), kSMSConnexion);
  VerifierMotifs(Serveur(), {});
  EXPECT_EQ(LibellesSMS(Serveur()), kSMSConnexion);
  // The web-publication settings' tree came with them.
  EXPECT_EQ(Serveur().XiPublicationSurInternet()->GetNbArticles(), ArbrePublicationParDefaut().size());
  EXPECT_EQ(Client().XiPublicationSurInternet()->GetNbArticles(), ArbrePublicationParDefaut().size());
  EXPECT_EQ(Client().XiPublicationSurInternet()->GetLongueurMotDePasse(), 8u);
}

TEST_F(VieScolaireBouclage, MotifAppelEtAbsenceDiffusesAvantLaReponseEtRetelecharges) {
  TBaseXiKC& c = Client();
  const uint32_t eleve = EleveNomme(c, TFixtureBouclage::kEleves[0]);
  ASSERT_NE(eleve, 0u);
  const std::vector<uint32_t> coursDemo = c.XiCours()->GetNumerosArticles();
  ASSERT_FALSE(coursDemo.empty());
  const uint32_t cours = coursDemo.front();
  const std::vector<uint32_t> copies = c.XiCopieUtilisateur()->GetNumerosArticles();
  ASSERT_FALSE(copies.empty());
  const TypeModifiant modifiant{TypeGenreModifiant::dmUtilisateur, copies.front()};
  const std::string nomModifiant = c.XiCopieUtilisateur()->Donnees(copies.front())->Nom;
  const int32_t places = c.ParametresTemps()->GetPlacesParSemaine();
  ASSERT_GT(places, 6);

  // A new reason: the copy holds it on the reply's number, as the peer does.
  uint32_t motif = 0;
  EXPECT_EQ(Echec([&] { motifs->Creer(kMotif, motif); }), "");
  ASSERT_NE(motif, 0u);
  ASSERT_TRUE(c.XiMotifAbsence()->ArticleExiste(motif));
  EXPECT_EQ(c.XiMotifAbsence()->Donnees(motif)->Libelle, kMotif);
  EXPECT_NE(MotifNomme(Serveur(), kMotif), 0u);

  // A roll call of the demo course; a second one for the same week is
  // refused by the table's key and changes nothing.
  uint32_t appel = 0;
  EXPECT_EQ(Echec([&] { appels->Creer(cours, kSemaineAppel, appel); }), "");
  ASSERT_NE(appel, 0u);
  ASSERT_TRUE(c.XiAppel()->ArticleExiste(appel));
  EXPECT_EQ(c.XiAppel()->Donnees(appel)->NumeroCours, cours);
  EXPECT_EQ(c.XiAppel()->Donnees(appel)->Semaine, kSemaineAppel);
  uint32_t double_ = 0;
  EXPECT_NE(Echec([&] { appels->Creer(cours, kSemaineAppel, double_); }), "");
  EXPECT_EQ(c.XiAppel()->GetNbArticles(), 1u);
  EXPECT_EQ(Serveur().XiAppel()->GetNbArticles(), 1u);

  // An absence of a demo student with that reason, from week 3's second
  // place to its sixth, made by the client's user copy.
  EXPECT_EQ(Echec([&] { absences->AjouterPeriode(eleve, 3, 1, 3, 5, false, motif, modifiant); }), "");
  const std::vector<uint32_t> siennes = c.XiAbsenceEleve()->GetAbsencesEleve(eleve);
  ASSERT_EQ(siennes.size(), 1u);
  const TypeAbsenceEleve a = *c.XiAbsenceEleve()->Donnees(siennes.front());
  EXPECT_EQ(a.SemaineDebut, 3u);
  EXPECT_EQ(a.PlaceDebut, 1);
  EXPECT_EQ(a.SemaineFin, 3u);
  EXPECT_EQ(a.PlaceFin, 5);
  EXPECT_FALSE(a.Reglee);
  EXPECT_EQ(a.NumeroMotifAbsence, motif);
  EXPECT_EQ(a.Modifiant.Genre, TypeGenreModifiant::dmUtilisateur);
  EXPECT_EQ(a.Modifiant.Numero, copies.front());
  const uint32_t identAbsence = c.XiAbsenceEleve()->IdentDeNumero(siennes.front());
  const uint32_t identAppel = c.XiAppel()->IdentDeNumero(appel);
  // An absence outside the week is refused before anything is written.
  EXPECT_NE(Echec([&] { absences->AjouterPeriode(eleve, 3, 1, 3, places, false, motif, modifiant); }), "");
  EXPECT_EQ(c.XiAbsenceEleve()->GetNbArticles(), 1u);
  absences = nullptr;
  appels = nullptr;
  motifs = nullptr;

  // A copy downloaded afterwards: the eleven defaults then the new reason,
  // the three connection SMS templates, the roll call on the same course
  // and the absence of the same student with the same reason and modifier.
  essai_produit::TBaseProduitEssai seconde;
  essai::TelechargerBaseBouclage(*seconde.Net);
  TBaseXiKC& b = *seconde.Xi;
  VerifierMotifs(b, {kMotif});
  EXPECT_EQ(LibellesSMS(b), kSMSConnexion);
  const uint32_t n = b.XiAppel()->NumeroDeIdent(identAppel);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(b.XiCours()->IdentDeNumero(b.XiAppel()->Donnees(n)->NumeroCours), c.XiCours()->IdentDeNumero(cours));
  EXPECT_EQ(b.XiAppel()->Donnees(n)->Semaine, kSemaineAppel);
  const uint32_t m = b.XiAbsenceEleve()->NumeroDeIdent(identAbsence);
  ASSERT_NE(m, 0u);
  const TypeAbsenceEleve t = *b.XiAbsenceEleve()->Donnees(m);
  ASSERT_TRUE(b.XiEleve()->ArticleExiste(t.NumeroEleve));
  EXPECT_EQ(b.XiEleve()->Donnees(t.NumeroEleve)->Nom, TFixtureBouclage::kEleves[0]);
  EXPECT_EQ(b.XiEleve()->Donnees(t.NumeroEleve)->Prenom, TFixtureBouclage::kPrenomsEleves[0]);
  ASSERT_TRUE(b.XiMotifAbsence()->ArticleExiste(t.NumeroMotifAbsence));
  EXPECT_EQ(b.XiMotifAbsence()->Donnees(t.NumeroMotifAbsence)->Libelle, kMotif);
  EXPECT_EQ(std::make_pair(t.SemaineDebut, t.PlaceDebut), std::make_pair(3u, 1));
  EXPECT_EQ(std::make_pair(t.SemaineFin, t.PlaceFin), std::make_pair(3u, 5));
  EXPECT_EQ(t.Modifiant.Genre, TypeGenreModifiant::dmUtilisateur);
  ASSERT_TRUE(b.XiCopieUtilisateur()->ArticleExiste(t.Modifiant.Numero));
  EXPECT_EQ(b.XiCopieUtilisateur()->Donnees(t.Modifiant.Numero)->Nom, nomModifiant);
}

}  // namespace kc::essai_vie_scolaire_bouclage
