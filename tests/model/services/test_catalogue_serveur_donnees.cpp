// The services of the data server and its controller: operation orders, and
// calls through the generated proxies replayed by the dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/rpc/ConcentrateurInterface.h"
#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/rpc/ServiceInvocable.h"
#include "model/services/AutorisationProfesseur_idl.h"
#include "model/services/ServeurDonnees_idl.h"

using namespace kc;

namespace {

std::string Octets(std::initializer_list<int> o) {
  std::string s;
  for (int b : o) s.push_back(static_cast<char>(b));
  return s;
}

std::vector<std::string> Noms(const TInfoTypeService& t) {
  std::vector<std::string> noms;
  for (const TInfoMethodeType& m : t.Interface->Methodes) noms.push_back(m.Nom);
  return noms;
}

struct TOrdreAttendu {
  const TInfoTypeService& type;
  std::vector<std::string> noms;
};

const TOrdreAttendu kOrdres[] = {
    {IServiceGroupeUtilisateurs::InfoType(),
     {"Creer", "ModifierAutorisation", "ModifierNom", "ModifierDroits", "ModifierDroitsTousGenresClientMetier",
      "ModifierConnexionAutorisee", "ModifierOptionsDeconnexionAutomatique", "Supprimer"}},
    {IServiceUtilisateur::InfoType(),
     {"Creer", "ModifierCivilite", "ModifierNom", "ModifierPrenom", "ModifierLogin", "ModifierMotDePasse",
      "ModifierAdminPotentiel", "ModifierMDPModifiable", "ModifierEmail", "ModifierTelephonePortable",
      "ModifierTelephoneFixe", "ModifierIdentifiantLDAP", "ModifierIdentifiantCAS", "EffacerIdentifiantCASTableau",
      "CreerParvanelUtilisateur", "Supprimer"}},
    {IServiceAffectationUtilisateur::InfoType(), {"Creer", "ModifierGroupe", "Supprimer"}},
    {IServiceServeurDonnees::InfoType(),
     {"Creer", "Dupliquer", "ModifierNomSysteme", "ModifierNomPublie", "ModifierAdresseIpEcoute",
      "ModifierPortTcpEcoute", "ModifierNomMachineLocale", "ModifierAdressePublique", "ModifierPortTcpPublic",
      "ModifierAdressesIpLocales", "Supprimer"}},
    {IServiceBasePubliee::InfoType(), {"IdentifiantsReseauxBasePubliee"}},
    {IServiceEtatServeurSecondaire::InfoType(), {"ServeurSecondaireLance"}},
};

}  // namespace

TEST(CatalogueServeurDonnees, OperationsAtTheirIndexes) {
  for (const TOrdreAttendu& o : kOrdres) {
    SCOPED_TRACE(o.type.Nom);
    EXPECT_EQ(Noms(o.type), o.noms);
  }
}

TEST(CatalogueServeurDonnees, SecondaryServerOpensWithCreerAndModifierNomPublieAndEndsWithSupprimer) {
  std::vector<std::string> noms = Noms(IServiceServeurSecondaire::InfoType());
  ASSERT_GE(noms.size(), 3u);
  EXPECT_EQ(noms[0], "Creer");
  EXPECT_EQ(noms[1], "ModifierNomPublie");
  EXPECT_EQ(noms.back(), "Supprimer");
  EXPECT_EQ(IServiceServeurSecondaire::IID, TGUID::Parse("{F8ACB6FC-5761-41FD-ABA9-C9E725C5EE16}"));
  EXPECT_EQ(IServiceServeurDonnees::IID, TGUID::Parse("{BDA51CA6-C2B0-4474-AC85-D051EC15A47E}"));
}

namespace {

// The bytes a proxy sends, replayed on the real object; the reply goes back
// to the proxy.
template <class I>
struct TAller {
  Intf<IInfoServiceInvocable> info = InfoServiceDe<I>();
  TExecuteurServiceInvocable executant{info};
  std::string requeteVue;
  int32_t indiceVu = -1;
  Intf<I> proxy;

  explicit TAller(I* cible) {
    auto* hub = Nouveau<TConcentrateurServiceInvocable>(info, [this, cible](int32_t indice, int32_t,
                                                                           std::string& requete) {
      requeteVue = requete;
      indiceVu = indice;
      std::string reponse;
      executant.Executer(cible, indice, requete, nullptr, reponse);
      return reponse;
    });
    proxy = Intf<I>(static_cast<I*>(hub->InterfaceGeneree()));
  }
};

// Records the arguments of IServiceGroupeUtilisateurs.Creer and answers a
// number (a procedure's frame holds its arguments from 0).
class TGroupesEnregistreur : public TConcentrateurDInterface {
 public:
  int32_t FIndice = -1;
  TypeGenreAutorisation FAutorisation = TypeGenreAutorisation::GA_Admin;
  std::string FNom;
  bool FConnexionVespra = false, FConnexionZizazovarez = true;
  TypeOctetsDroits FDroitsVespra, FDroitsZizazovarez;

  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    FIndice = indice;
    FAutorisation = cadre.A<TypeGenreAutorisation>(0);
    FNom = cadre.A<std::string>(1);
    FConnexionVespra = cadre.A<bool>(2);
    FConnexionZizazovarez = cadre.A<bool>(3);
    FDroitsVespra = cadre.A<TypeOctetsDroits>(4);
    FDroitsZizazovarez = cadre.A<TypeOctetsDroits>(5);
    cadre.A<uint32_t>(6) = 0x01020304;
    return 0;
  }
};

class TBasePublieeEnregistreur : public TConcentrateurDInterface {
 public:
  int32_t FIndice = -1;
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    FIndice = indice;
    cadre.A<TGUID>(0) = TGUID::Parse("{11111111-2222-3333-4444-555555555555}");
    cadre.A<TGUID>(1) = TGUID::Parse("{66666666-7777-8888-9999-AAAAAAAAAAAA}");
    return 0;
  }
};

// Receives a teacher authorisation (var), changes it and answers a number.
class TAutorisationsEnregistreur : public TConcentrateurDInterface {
 public:
  TypeAutorisationProfesseur FRecu;
  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    TypeAutorisationProfesseur& a = cadre.A<TypeAutorisationProfesseur>(0);
    FRecu = a;
    a.Libelle = "Profil modifié";
    a.Autorisations[TypeModeConnectionProfesseur::MCP_KC].Autre.ListeEleves = true;
    cadre.A<uint32_t>(1) = 17;
    return 0;
  }
};

}  // namespace

// The record's rights per connection mode (an array indexed by an
// enumeration) travel whole, in and back out.
TEST(CatalogueServeurDonnees, TeacherAuthorisationRecordTravelsBothWays) {
  InitialiserUnitesCore();
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceAutorisationProfesseur>();
  auto* enregistreur = Nouveau<TAutorisationsEnregistreur>();
  Intf<IInterface> garde(enregistreur->AsIInterface());
  enregistreur->Initialiser(info);
  TAller<IServiceAutorisationProfesseur> aller(
      static_cast<IServiceAutorisationProfesseur*>(enregistreur->InterfaceGeneree()));

  TypeAutorisationProfesseur a;
  a.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1;
  a.Libelle = "Profil";
  a.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Cours.LimiterSaisieIndisponibilitesNombreSemaines = 6;
  a.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Absence.AutoriserSaisieSurAbsenceSecretaire = true;
  uint32_t numero = 0;
  aller.proxy->CreerSurModele(a, numero);

  const TypeAutorisationProfesseur& recu = enregistreur->FRecu;
  const auto client = TypeModeConnectionProfesseur::MCP_KC;
  const auto net = TypeModeConnectionProfesseur::MCP_Net;
  EXPECT_EQ(recu.OrigineCreation, TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1);
  EXPECT_EQ(recu.Libelle, "Profil");
  EXPECT_EQ(recu.Autorisations[net].Cours.LimiterSaisieIndisponibilitesNombreSemaines, 6u);
  EXPECT_TRUE(recu.Autorisations[net].Absence.AutoriserSaisieSurAbsenceSecretaire);
  EXPECT_FALSE(recu.Autorisations[client].Absence.AutoriserSaisieSurAbsenceSecretaire);
  EXPECT_EQ(a.Libelle, "Profil modifié");
  EXPECT_TRUE(a.Autorisations[client].Autre.ListeEleves);
  EXPECT_EQ(a.Autorisations[net].Cours.LimiterSaisieIndisponibilitesNombreSemaines, 6u);
  EXPECT_EQ(numero, 17u);
}

TEST(CatalogueServeurDonnees, GroupCreationTravelsAsItsFixtureAndIsReplayed) {
  InitialiserUnitesCore();
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceGroupeUtilisateurs>();
  auto* enregistreur = Nouveau<TGroupesEnregistreur>();
  Intf<IInterface> garde(enregistreur->AsIInterface());
  enregistreur->Initialiser(info);
  TAller<IServiceGroupeUtilisateurs> aller(static_cast<IServiceGroupeUtilisateurs*>(enregistreur->InterfaceGeneree()));

  uint32_t numero = 0;
  aller.proxy->Creer(TypeGenreAutorisation::GA_ModifRestreinte, "Vie étudiante", true, false,
                     TypeOctetsDroits{0x02, 0x80}, TypeOctetsDroits{}, numero);

  // The kind (1 byte), the counted UTF-8 name, the two Booleans, the two
  // byte arrays (count, then the bytes); the out number does not travel in.
  std::string attendu = Octets({2}) + Octets({14, 0, 0, 0}) + "Vie étudiante" + Octets({1, 0}) +
                        Octets({2, 0, 0, 0, 0x02, 0x80}) + Octets({0, 0, 0, 0});
  EXPECT_EQ(aller.requeteVue, attendu);
  EXPECT_EQ(aller.indiceVu, 3);

  EXPECT_EQ(enregistreur->FIndice, 3);
  EXPECT_EQ(enregistreur->FAutorisation, TypeGenreAutorisation::GA_ModifRestreinte);
  EXPECT_EQ(enregistreur->FNom, "Vie étudiante");
  EXPECT_TRUE(enregistreur->FConnexionVespra);
  EXPECT_FALSE(enregistreur->FConnexionZizazovarez);
  EXPECT_EQ(enregistreur->FDroitsVespra, (TypeOctetsDroits{0x02, 0x80}));
  EXPECT_TRUE(enregistreur->FDroitsZizazovarez.empty());
  EXPECT_EQ(numero, 0x01020304u);
}

TEST(CatalogueServeurDonnees, PublishedBaseIdentifiersComeBack) {
  InitialiserUnitesCore();
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceBasePubliee>();
  auto* enregistreur = Nouveau<TBasePublieeEnregistreur>();
  Intf<IInterface> garde(enregistreur->AsIInterface());
  enregistreur->Initialiser(info);
  TAller<IServiceBasePubliee> aller(static_cast<IServiceBasePubliee*>(enregistreur->InterfaceGeneree()));

  TGUID services, invocateurs;
  aller.proxy->IdentifiantsReseauxBasePubliee(services, invocateurs);
  EXPECT_TRUE(aller.requeteVue.empty());
  EXPECT_EQ(enregistreur->FIndice, 3);
  EXPECT_EQ(services, TGUID::Parse("{11111111-2222-3333-4444-555555555555}"));
  EXPECT_EQ(invocateurs, TGUID::Parse("{66666666-7777-8888-9999-AAAAAAAAAAAA}"));
}
