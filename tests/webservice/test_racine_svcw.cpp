// The operations on a real data-model root: the published base (TBaseXiKC)
// seen through its adapter, its changes going to the base's business
// services (stand-ins here, applying them to the base as the data server's
// broadcast would).
#include <gtest/gtest.h>

#include "EssaisHttp.h"
#include "core/object/ObjetInterfacable.h"
#include "model/BaseXiKC.h"
#include "model/Horloge.h"
#include "model/ListesReference.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"
#include "model/services/Parametres_idl.h"
#include "model/services/Ponderations_idl.h"
#include "tests/commun/Essais.h"
#include "webservice/ConversionsSvcW.h"
#include "webservice/RacineSvcW.h"
#include "webservice/RacineSvcWBaseXiKC.h"
#include "webservice/operations/SvcWAdmin.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_webservice_racine_svcw {

using namespace kc;
using namespace kc::essai;

namespace {

// Raises for the services' operations these tests do not expect, so that an unforeseen call shows
// up as an error. Being noreturn, it also lets an override that must give a value, such as
// SupprimerTableau, end without a return statement.
[[noreturn]] void NonGere() { throw Exception("opération non gérée par le service d'essai"); }

// Applies the currency to the base it was given and refuses the other changes through NonGere. The
// base is held by plain pointer, so it must outlive the service.
struct TServiceConfigurationEssai : TImplemente<TObjetInterfacable, IServiceParametresConfiguration> {
  explicit TServiceConfigurationEssai(TBaseXiKC* base) : TImplemente(true), Base(base) {}
  // The call is counted before the refusal, so Appels includes refused changes. When Refuser is
  // set the exception leaves before the base is touched, and its currency stays as it was.
  void ModifierDeviseCoutHoraire(TypeDevise d) override {
    ++Appels;
    if (Refuser) throw Exception("refusé par le serveur de données");
    Base->ParametresConfiguration()->SetDeviseCoutHoraire(d);
  }
  void ModifierLienSelonElevesAutresClasses(bool) override { NonGere(); }
  void ModifierActivationModuleEtCursus(bool) override { NonGere(); }
  void ModifierSuiviModificationPageHTML(bool) override { NonGere(); }
  void ModifierActivationCFA(bool) override { NonGere(); }
  void ModifierFichierRacineHTML(const std::string&) override { NonGere(); }
  void ModifierGestionParEleves(bool) override { NonGere(); }
  void ModifierGestionDesStages(bool) override { NonGere(); }
  void ModifierGestionEffectif(bool) override { NonGere(); }
  void ModifierConserverTrace(bool) override { NonGere(); }
  void ModifierJoursConservationJournal(uint32_t) override { NonGere(); }
  void SupprimerLesJournauxInutiles() override { NonGere(); }
  void ModifierIndicatifSMSDefaut(const std::string&) override { NonGere(); }
  void ModifierGenreLibelleGrille(TypeGenreLibelleGrille) override { NonGere(); }
  void ModifierTailleMaximalePieceJointe(int32_t) override { NonGere(); }
  TBaseXiKC* Base;
  int Appels = 0;
  bool Refuser = false;
};

struct TServiceCoutHoraireEssai : TImplemente<TObjetInterfacable, IServiceCoutHoraire> {
  explicit TServiceCoutHoraireEssai(TBaseXiKC* base) : TImplemente(true), Base(base) {}
  // Creates the record straight in the base's table and hands its number back through numero.
  // Appels counts the creations asked for, which is how a test tells a cost found from a cost
  // created.
  void Creer(double valeur, uint32_t& numero) override {
    ++Appels;
    TypeCoutHoraire c;
    c.Valeur = valeur;
    numero = Base->XiCoutHoraire()->Creer(c);
  }
  void Modifier(uint32_t, double) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TBaseXiKC* Base;
  int Appels = 0;
};

struct TListeServices : TListeProxiesServicesAbstraite {
  // Searches in order of insertion and answers false, leaving proxy as it was, when no service has
  // this identifier. Removing an entry from Services is therefore enough to play a base without
  // that service.
  bool ChercherProxy(const TGUID& iid, Intf<IInterface>& proxy) override {
    for (const auto& [id, service] : Services)
      if (id == iid) {
        proxy = service;
        return true;
      }
    return false;
  }
  void Vider() override { Services.clear(); }
  // Each entry's interface reference keeps its service alive. The order matters to the currency
  // test, which removes the configuration service as the first entry.
  std::vector<std::pair<TGUID, Intf<IInterface>>> Services;
};

class TRacinePubliee : public ::testing::Test {
 protected:
  // Builds the base first, then the services that point to it, and publishes the base last, once
  // its grid and its list of services are in place.
  void SetUp() override {
    THorlogeFixe horloge(EncodeDateTime(2026, 9, 9, 10, 0, 0, 0));
    FBase = TBaseXiKC::Creer(0, nullptr);
    FBase->InitialiserParametres();
    // Monday 7 September 2026, Monday to Friday, 2 places an hour, 8 hours from 08h00.
    TypeDescriptionGrille grille;
    grille.PremiereDate = EncodeDate(2026, 9, 7);
    grille.Jours = TypeEnsembleJoursKC{KC_Lundi, KC_Mardi, KC_Mercredi, KC_Jeudi, KC_Vendredi};
    grille.PlacesParHeure = 2;
    grille.HeuresParJour = 8;
    FBase->ParametresTemps()->InitialiserDepuisGrille(grille);
    // The working days are set to the same five days as the grid's.
    FBase->ParametresTemps()->GetJoursOuvres()->SetValeur(grille.Jours);
    FBase->ParametresLibelleHeure()->CalculerHoraires(0, H_Debut, "08h00", false);
    FConfiguration = Nouveau<TServiceConfigurationEssai>(FBase.get());
    FCouts = Nouveau<TServiceCoutHoraireEssai>(FBase.get());
    // The cast picks the interface the identifier names before the reference is made; the plain
    // pointer kept beside it gives the tests access to Appels and Refuser.
    FServices.Services.emplace_back(IServiceParametresConfiguration::IID,
                                    Intf<IInterface>(static_cast<IServiceParametresConfiguration*>(FConfiguration)));
    FServices.Services.emplace_back(IServiceCoutHoraire::IID,
                                    Intf<IInterface>(static_cast<IServiceCoutHoraire*>(FCouts)));
    FBase->SetListeProxies(&FServices);
    // A root installed by hand takes precedence over the published base, so one left by another
    // test would hide this one.
    DefinirRacineSvcW(nullptr);
    SetBaseXiKC(FBase.get());
  }
  // Unpublishes the base and takes the list away from it while both still exist. FServices is
  // destroyed before FBase, which would otherwise keep a pointer to a destroyed list.
  void TearDown() override {
    SetBaseXiKC(nullptr);
    FBase->SetListeProxies(nullptr);
  }

  // Declared before FServices, hence destroyed after it: the services hold a plain pointer to this
  // base.
  TPossede<TBaseXiKC> FBase;
  TListeServices FServices;
  TServiceConfigurationEssai* FConfiguration = nullptr;  // owned by the list
  TServiceCoutHoraireEssai* FCouts = nullptr;
};

}  // namespace

TEST_F(TRacinePubliee, TheGridOfTheBase) {
  ASSERT_NE(RacineSvcWCourante(), nullptr);
  IRacineSvcW& r = RacineSvcW();
  EXPECT_EQ(r.PlacesParHeure(), 2);
  // 8 hours of 2 places make 16 places a day, and 5 days make 80 a week. Places run from 0 to 79,
  // so 80 can stand for no place.
  EXPECT_EQ(r.PlacesParJour(), 16);
  EXPECT_EQ(r.PlacesParSemaine(), 80);
  EXPECT_EQ(r.PlaceVide(), 80);
  struct {
    int jour, rang;
  } jours[] = {{1, 0}, {3, 2}, {5, 4}, {6, -1}, {7, -1}, {0, -1}, {8, -1}};
  // Days count from 1 for Monday and ranks from 0; a day off the grid, or no day of the week at
  // all, gives -1.
  for (const auto& j : jours) EXPECT_EQ(r.RangJourDansLaGrille(j.jour), j.rang) << j.jour;
  EXPECT_EQ(r.JourDeLaPlace(0), 1);
  EXPECT_EQ(r.JourDeLaPlace(79), 5);
  EXPECT_EQ(r.LibelleHeure(0, 0), "08h00");
  // Place 3 begins at 08h00 plus three half-hours, 09h30, and ends at 10h00, the label expected
  // when the second argument is 1.
  EXPECT_EQ(r.LibelleHeure(3, 1), "10h00");
  EXPECT_EQ(r.PremiereDate().Valeur(), EncodeDate(2026, 9, 7).Valeur());

  // The conversions of the operations on it: Wednesday 9h30 is the 4th place of the 3rd day.
  EXPECT_EQ(PlaceDeDateHeure(true, EncodeDateTime(2026, 9, 9, 9, 30, 0, 0)), 2 * 16 + 3);
  EXPECT_EQ(PlaceDeDateHeure(true, TDateTime{}), 80);
  EXPECT_EQ(MessageLeve([] { PlaceDeDateHeure(true, EncodeDateTime(2026, 9, 12, 9, 0, 0, 0)); }),
            "La place spécifiée pour le cours est hors emploi du temps.");  // a Saturday
  // Place 16 is the first of the second day: 16 / 16 gives the whole part 1, and 08h00 the
  // fraction 8/24. The empty place gives 0.
  EXPECT_EQ(DateHeureDePlace(16).Valeur(), 1 + 8.0 / 24);
  EXPECT_EQ(DateHeureDePlace(80).Valeur(), 0);
  TSvcWAdmin admin;
  // Two weeks of 80 half-hour places, each 1/48 of a day: 160 / 48, about 3.33 days.
  EXPECT_DOUBLE_EQ(admin.DureeTotale({1, 2}), 2 * 80 / 48.0);
  EXPECT_EQ(*admin.DatePremierJourBase().Valeur, EncodeDate(2026, 9, 7));
}

TEST_F(TRacinePubliee, TablesOfKeys) {
  IRacineSvcW& r = RacineSvcW();
  EXPECT_EQ(r.TableCles(TypeTableClesSvcW::Matiere), static_cast<TXiClientServeur_*>(FBase->XiMatiere()));
  EXPECT_EQ(r.TableCles(TypeTableClesSvcW::Cours), static_cast<TXiClientServeur_*>(FBase->XiCours()));
  // Goes through each value of the enumeration, so a kind of key added without its table in the
  // adapter fails here.
  for (int t = 0; t < kNombreTablesClesSvcW; ++t)
    EXPECT_NE(r.TableCles(static_cast<TypeTableClesSvcW>(t)), nullptr) << t;
  EXPECT_EQ(r.CopiesUtilisateurs(), FBase->XiCopieUtilisateur());
}

TEST_F(TRacinePubliee, CurrencyThroughTheConfigurationService) {
  TSvcWAdmin admin;
  // Set directly on the base, without the service, so that Appels is still 0 before the
  // operation's own change.
  FBase->ParametresConfiguration()->SetDeviseCoutHoraire(DCH_LivreSterling);
  EXPECT_EQ(admin.DeviseCoutsHoraires(), TKcSvcWDevise::mcSymboleLivre);
  admin.ModifierDeviseCoutsHoraires(TKcSvcWDevise::mcCHF);
  EXPECT_EQ(FBase->ParametresConfiguration()->GetDeviseCoutHoraire(), DCH_FrancSuisse);
  EXPECT_EQ(FConfiguration->Appels, 1);
  // A change the data server refuses, and a base without the service: the operation is rejected.
  FConfiguration->Refuser = true;
  EXPECT_EQ(MessageLeve([&] { admin.ModifierDeviseCoutsHoraires(TKcSvcWDevise::mcEuros); }),
            "Impossible de modifier la devise des coûts horaires.\r\nOpération rejetée par le serveur.");
  // Takes the configuration service out of the list. FConfiguration must not be used from here on,
  // since the list owned its object.
  FServices.Services.erase(FServices.Services.begin());
  EXPECT_NE(MessageLeve([&] { admin.ModifierDeviseCoutsHoraires(TKcSvcWDevise::mcEuros); }), "(rien)");
  EXPECT_EQ(FBase->ParametresConfiguration()->GetDeviseCoutHoraire(), DCH_FrancSuisse);
}

TEST_F(TRacinePubliee, HourlyCostFoundOrCreatedOnce) {
  const std::string cle = CoutHoraireDeValeur(42.5);
  EXPECT_EQ(FCouts->Appels, 1);
  const uint32_t numero = FBase->XiCoutHoraire()->ChercherParValeur(42.5);
  ASSERT_NE(numero, 0u);
  // The key given to callers is the decimal text of the record's identifier, not its number in the
  // table.
  EXPECT_EQ(cle, std::to_string(FBase->XiCoutHoraire()->IdentDeNumero(numero)));
  EXPECT_EQ(CoutHoraireDeValeur(42.5), cle);
  EXPECT_EQ(FCouts->Appels, 1);
  EXPECT_NE(CoutHoraireDeValeur(43), cle);
  EXPECT_EQ(FCouts->Appels, 2);
}

TEST_F(TRacinePubliee, NoBasePublished) {
  SetBaseXiKC(nullptr);
  EXPECT_EQ(RacineSvcWCourante(), nullptr);
  EXPECT_EQ(MessageLeve([] { RacineSvcW(); }), "Aucune base n'est publiée.");
  // A root installed in its place wins over the published base.
  SetBaseXiKC(FBase.get());
  TRacineSvcWBaseXiKC autre(nullptr);
  DefinirRacineSvcW(&autre);
  EXPECT_EQ(RacineSvcWCourante(), &autre);
  EXPECT_EQ(MessageLeve([&] { autre.PlacesParJour(); }), "Aucune base n'est publiée.");
  // Withdrawn before the local root goes out of scope; the installed root is known by its address
  // alone.
  DefinirRacineSvcW(nullptr);
  EXPECT_NE(RacineSvcWCourante(), &autre);
}

}  // namespace essai_webservice_racine_svcw
