// The business-service interfaces declared in model/services/: identities,
// method orders, descriptions, and a call through the generated proxy and
// dispatcher.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/rpc/ServiceInvocable.h"
#include "core/stream/BinaryFormatter.h"
#include "core/stream/Resultat.h"
#include "core/stream/Stream.h"
#include "model/services/Commun_idl.h"
#include "model/services/FichierExterne_idl.h"
#include "model/services/Ressource_idl.h"

using namespace kc;

namespace {

std::string Octets(std::initializer_list<int> o) {
  std::string s;
  for (int b : o) s.push_back(static_cast<char>(b));
  return s;
}

struct TInterfaceAttendue {
  const TInfoTypeService& type;
  const char* guid;
  size_t nombre;  // operations after the three of IInterface
  const char* premiere;
  const char* derniere;
};

// Written from the operation tables: identities, counts, first and last
// operations.
const TInterfaceAttendue kAttendus[] = {
    {IServiceRessource::InfoType(), "{32B01E50-A3AD-4153-90CA-120E403F01B4}", 66, "CreerRessource",
     "RepartirTDDePartitionDansRegroupement"},
    {IServiceClasse::InfoType(), "{00FD83B8-2466-4365-9788-9B0026804D9A}", 74, "CreerRessource",
     "RepartirLesEtudiantsDansLesPartitions"},
    {IServiceGroupe::InfoType(), "{49E4D733-8DBF-4F74-802A-9A08FB2734DD}", 70, "CreerRessource", "TransfererComposante"},
    {IServiceOption::InfoType(), "{8C02A304-9C44-4C44-95C2-4A55D3D824A9}", 68, "CreerRessource",
     "CreerPourTableauPartition"},
    {IServiceProfesseur::InfoType(), "{C6CFAD7C-32E8-4F63-8633-0A638E9BA26C}", 125, "CreerRessource",
     "SupprimerAffectationsCoutPromo"},
    {IServiceSalle::InfoType(), "{035F3226-642E-4B20-B07A-2A31A895EEFF}", 76, "CreerRessource",
     "ModifierCoutHoraireTableau"},
    {IServiceTD::InfoType(), "{E059EF90-27A0-4B33-91CB-8AAC9449CBF5}", 68, "CreerRessource",
     "CreerPourTableauPartition"},
};

std::vector<std::string> Noms(const TInfoTypeService& t) {
  std::vector<std::string> noms;
  for (const TInfoMethodeType& m : t.Interface->Methodes) noms.push_back(m.Nom);
  return noms;
}

// The 66 operations of IServiceRessource, in interface order.
const char* const kRessource[66] = {
    "CreerRessource", "Dupliquer", "CreationAutomatiqueTDOptions", "AjouterLien", "AjouterLiensAvecTableau",
    "ModifierLibelleLong", "AjouterMatiere", "AjouterMatieresAuTableau", "AjouterProtectionsAuTableau", "Modifier",
    "ModifierNom", "ModifierNomTableau", "ModifierCode", "ModifierCodeTableau", "ModifierCouleurTableau",
    "ModifierMaxHeuresJour", "ModifierMHJDuTableau", "ModifierMHHDuTableau", "ModifierMaxHeuresHebdo",
    "ModifierEffectifDuTableau", "ModifierEffectifSaisi", "ModifierPublication", "ModifierPublicationTableau",
    "ModifierAccesLimite", "ModifierAccesLimiteTableau", "ModifierCalendrier", "ModifierCalendrierDuTableau",
    "ModifierEmail", "ModifierProprio", "ModifierProprioTableau", "ModifierIdentifiant", "MettreAJourDomaineModifie",
    "ModifierMatierePerso", "ModifierMatierePersoDuTableau", "AjouterUneDisponibilite",
    "AjouterUneDisponibiliteAuTableau", "RecupererDisponibilitesDeClasseMere",
    "DupliquerDisponibilitesRessourceNumeroAvant11_0_0_0", "AjouterPartitionsAuTableau", "Supprimer",
    "SupprimerTableau", "SupprimerRelationsEntreLesRessources", "SupprimerLien", "SupprimerLiensAvecTableau",
    "SupprimerTousLesLiens", "EnleverMatiere", "EnleverToutesLesMatieres", "EnleverMatieresAuTableau",
    "EnleverProtections", "EnleverProtectionsAuTableau", "EnleverUneDisponibilite",
    "EnleverUneDisponibiliteDuTableau", "EnleverToutesLesProtections", "EffacerIdentifiantTableau",
    "SupprimerProtection", "ModifierIdentifiantConnexion", "ModifierMotDePasse", "ModifierMotDePasseDuTableau",
    "ModifierPeriodeVespraDeporte", "ModifierECTSAttributionParModule", "ModifierECTSAvecRattrapage",
    "ModifierECTSNoteSeuilRattrapage", "GenererAutomatiquementMotDePasseTableau", "ModifierMemoTableau",
    "ModifierTelephoneTableau", "RepartirTDDePartitionDansRegroupement",
};

// The teacher service's own operations, numbered from 0 after the 66.
const char* const kProfesseur[59] = {
    "Creer", "AjouterQuotites", "AffecterMatieresEnseigneesPourTableau", "ModifierAutorisation",
    "ModifierAutorisationTableau", "ModifierCivilite", "ModifierCiviliteDuTableau",
    "AffecterPromotionsEnseigneesPourTableau", "ModifierPrenom", "ModifierNomJF", "ModifierCodeFiscal", "ModifierDate",
    "ModifierVilleNaissance", "ModifierAdresse1", "ModifierAdresse2", "ModifierAdresse3", "ModifierAdresse4",
    "ModifierCodePostal", "ModifierVille", "ModifierPays", "ModifierProvince", "ModifierTelephonePortable",
    "ModifierTelephonePortableIndicatif", "ModifierTelephonePortableIndicatifTableau", "ModifierTelephoneFixe",
    "ModifierTelephoneBureau", "AffecterPhoto", "ModifierApportAnnuelDuTableau", "ModifierQuotiteService",
    "ModifierNombreMoisDeTravail", "ModifierModeCalculHS", "ModifierQuotiteMensuelle", "ModifierQuotiteT1",
    "ModifierStatut", "ModifierQuotiteT3", "ModifierQuotiteT1MaxHebdo", "ModifierQuotiteT1MaxCycle",
    "ModifierQuotiteHebdomadaire", "AffecterQuotites", "EnleverQuotites", "ModifierJoursParAnMaximum",
    "ModifierJoursParAnMaximumTableau", "ModifierJoursParSemaineMaximum", "ModifierJoursParSemaineMaximumTableau",
    "ModifierDemiJoursParSemaineMaximum", "ModifierDemiJoursParSemaineMaximumTableau",
    "AjouterDiplomePreferentielTableau", "ModifierReceptionSMS", "ModifierReceptionSMSTableau",
    "ModifierReceptionEMAIL", "ModifierReceptionEMAILTableau", "SupprimerDiplomePreferentielTableau",
    "ModifierCoutParDefaut", "ModifierCoutParDefautTableau", "ModifierIdentifiantCAS", "EffacerIdentifiantCASTableau",
    "AffecterCoutPromo", "AffecterCoutPromoTableau", "SupprimerAffectationsCoutPromo",
};

struct TFeuilleAttendue {
  const TInfoTypeService& type;
  std::vector<std::string> propres;
};

const TFeuilleAttendue kFeuilles[] = {
    {IServiceClasse::InfoType(),
     {"Creer", "ModifierLiensSelonEleves", "ModifierLiensSelonElevesDuTableau", "ModifierMaquetteBulletinDuTableau",
      "ModifierMaquetteReleveDuTableau", "ModifierCoordinateurDuTableau", "RepartirLesEtudiants",
      "RepartirLesEtudiantsDansLesPartitions"}},
    {IServiceGroupe::InfoType(), {"Creer", "AjouterComposante", "SoustraireComposante", "TransfererComposante"}},
    {IServiceOption::InfoType(), {"Creer", "CreerPourTableauPartition"}},
    {IServiceProfesseur::InfoType(), std::vector<std::string>(std::begin(kProfesseur), std::end(kProfesseur))},
    {IServiceSalle::InfoType(),
     {"Creer", "ModifierNBSalleDuTableau", "ModifierNombreSalles", "ModifierSite", "ModifierSiteDuTableau",
      "ModifierGroupeDeSalleDuTableau", "DissocierLesSallesDuGroupe", "ModifierAccessibleALaReservationTableau",
      "ModifierCoutHoraire", "ModifierCoutHoraireTableau"}},
    {IServiceTD::InfoType(), {"Creer", "CreerPourTableauPartition"}},
};

}  // namespace

TEST(CatalogueServices, IdentitiesCountsAndEnds) {
  for (const TInterfaceAttendue& a : kAttendus) {
    SCOPED_TRACE(a.type.Nom);
    EXPECT_EQ(a.type.Guid, TGUID::Parse(a.guid));
    std::vector<std::string> noms = Noms(a.type);
    ASSERT_EQ(noms.size(), a.nombre);
    EXPECT_EQ(noms.front(), a.premiere);
    EXPECT_EQ(noms.back(), a.derniere);
  }
}

TEST(CatalogueServices, ResourceOperationsAtTheirIndexesInEveryLeaf) {
  std::vector<std::string> ressource(std::begin(kRessource), std::end(kRessource));
  EXPECT_EQ(Noms(IServiceRessource::InfoType()), ressource);
  for (const TFeuilleAttendue& f : kFeuilles) {
    SCOPED_TRACE(f.type.Nom);
    std::vector<std::string> attendu = ressource;
    attendu.insert(attendu.end(), f.propres.begin(), f.propres.end());
    EXPECT_EQ(Noms(f.type), attendu);
    // Wire indexes: operation k is method k + 3.
    Intf<IInfoServiceInvocable> info = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocableAuto>(f.type);
    EXPECT_EQ(info->GetInfoMethodeDIndice(3)->FNom, "CreerRessource");
    EXPECT_EQ(info->GetInfoMethodeDIndice(66 + 3)->FNom, f.propres.front());
  }
}

TEST(CatalogueServices, NoTwoInterfacesShareAGuid) {
  std::set<std::string> vus;
  for (const TInterfaceAttendue& a : kAttendus) EXPECT_TRUE(vus.insert(a.type.Guid.ToString()).second) << a.type.Nom;
  EXPECT_TRUE(vus.insert(IServiceFichierExterne::IID.ToString()).second);
}

TEST(CatalogueServices, DescriptionsWrittenReadAndWrittenAgainGiveTheSameBytes) {
  InitialiserUnitesCore();
  for (const TInterfaceAttendue& a : kAttendus) {
    SCOPED_TRACE(a.type.Nom);
    Intf<IInfoServiceInvocable> info = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocableAuto>(a.type);
    TMemoryStream flux;
    {
      TBinaryFormatter f(TEncodage::UTF8(), false, &flux);
      info->Serialiser(&f, TFSTout::Classe());
    }
    std::string octets(flux.Octets());
    Intf<IInfoServiceInvocable> lu = NouvelleInterface<IInfoServiceInvocable, TInfoServiceInvocable>();
    TMemoryStream entree(octets);
    {
      TBinaryFormatter f(TEncodage::UTF8(), false, &entree);
      lu->Deserialiser(&f, TFSTout::Classe());
    }
    TMemoryStream encore;
    {
      TBinaryFormatter f(TEncodage::UTF8(), false, &encore);
      lu->Serialiser(&f, TFSTout::Classe());
    }
    EXPECT_EQ(std::string(encore.Octets()), octets);
    EXPECT_EQ(lu->GetNombreMethodes(), static_cast<int32_t>(a.nombre) + 3);
  }
}

// ---------------------------------------------------------------------------
// A call of CreationAutomatiqueTDOptions through the generated proxy, as
// bytes, replayed by the dispatcher on a recording object.

namespace {

// Implements IServiceRessource through a hub that records every call it
// receives and answers CreationAutomatiqueTDOptions.
class TEnregistreur : public TConcentrateurDInterface {
 public:
  int32_t FIndice = -1;
  TColor FCouleur = 0;
  bool FCodePromo = false, FNomPromo = false, FNomPartition = false, FCreerTD = false;
  std::string FModeCode, FModeNom;
  uint32_t FNombre = 0;
  std::vector<uint32_t> FPartitions;
  int32_t FTailleMax = 0;
  TypeOptionOperationTableau FOption = OOT_AnnulerSiErreur;

  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    FIndice = indice;
    FCouleur = cadre.A<TColor>(1);
    FCodePromo = cadre.A<bool>(2);
    FNomPromo = cadre.A<bool>(3);
    FNomPartition = cadre.A<bool>(4);
    FModeCode = cadre.A<std::string>(5);
    FModeNom = cadre.A<std::string>(6);
    FNombre = cadre.A<uint32_t>(7);
    auto partitions = cadre.A<std::span<const uint32_t>>(8);
    FPartitions.assign(partitions.begin(), partitions.end());
    FCreerTD = cadre.A<bool>(9);
    FTailleMax = cadre.A<int32_t>(10);
    FOption = cadre.A<TypeOptionOperationTableau>(11);
    cadre.A<std::vector<uint32_t>>(12) = {41, 42};
    cadre.A<Intf<IResultat>>(0) = Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>("Refus du 2")));
    return 0;
  }
};

}  // namespace

TEST(CatalogueServices, CreationAutomatiqueTDOptionsTravelsAsItsFixtureAndIsReplayed) {
  InitialiserUnitesCore();
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceRessource>();
  auto* enregistreur = Nouveau<TEnregistreur>();
  Intf<IInterface> gardeEnregistreur(enregistreur->AsIInterface());
  enregistreur->Initialiser(info);
  auto* cible = static_cast<IServiceRessource*>(enregistreur->InterfaceGeneree());

  TExecuteurServiceInvocable executant(info);
  std::string requeteVue;
  auto* hub = Nouveau<TConcentrateurServiceInvocable>(info, [&](int32_t indice, int32_t, std::string& requete) {
    requeteVue = requete;
    std::string reponse;
    executant.Executer(cible, indice, requete, nullptr, reponse);
    return reponse;
  });
  Intf<IServiceRessource> proxy(static_cast<IServiceRessource*>(hub->InterfaceGeneree()));

  const uint32_t partitions[] = {7, 9};
  std::vector<uint32_t> resultat = {1};
  Intf<IResultat> r = proxy->CreationAutomatiqueTDOptions(0x00804020, true, false, true, "C##", "TD##", 3, partitions,
                                                          true, 12, OOT_ContinuerSiErreur, resultat);

  // The in values in declaration order: TColor (4 bytes), three Booleans,
  // two counted UTF-8 strings, a Cardinal, the open array (its high index,
  // then the elements), a Boolean, an Integer, the option (1 byte).
  std::string attendu = Octets({0x20, 0x40, 0x80, 0x00}) + Octets({1, 0, 1}) + Octets({3, 0, 0, 0}) + "C##" +
                        Octets({4, 0, 0, 0}) + "TD##" + Octets({3, 0, 0, 0}) +
                        Octets({1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}) + Octets({1}) + Octets({12, 0, 0, 0}) +
                        Octets({1});
  EXPECT_EQ(requeteVue, attendu);

  EXPECT_EQ(enregistreur->FIndice, 2 + 3);
  EXPECT_EQ(enregistreur->FCouleur, 0x00804020);
  EXPECT_TRUE(enregistreur->FCodePromo);
  EXPECT_FALSE(enregistreur->FNomPromo);
  EXPECT_TRUE(enregistreur->FNomPartition);
  EXPECT_EQ(enregistreur->FModeCode, "C##");
  EXPECT_EQ(enregistreur->FModeNom, "TD##");
  EXPECT_EQ(enregistreur->FNombre, 3u);
  EXPECT_EQ(enregistreur->FPartitions, (std::vector<uint32_t>{7, 9}));
  EXPECT_TRUE(enregistreur->FCreerTD);
  EXPECT_EQ(enregistreur->FTailleMax, 12);
  EXPECT_EQ(enregistreur->FOption, OOT_ContinuerSiErreur);

  EXPECT_EQ(resultat, (std::vector<uint32_t>{41, 42}));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetMessage(), "Refus du 2");
  EXPECT_TRUE(r->EstErreur());
}
