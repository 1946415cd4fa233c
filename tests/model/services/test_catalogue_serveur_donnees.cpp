// The services of the data server and its controller: operation orders, and
// calls through the generated proxies replayed by the dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/InitialisationCore.h"
#include "core/rpc/ConcentrateurInterface.h"
#include "core/rpc/ExecuteurServiceInvocable.h"
#include "core/rpc/ServiceInvocable.h"
#include "model/services/AutorisationProfesseur_idl.h"
#include "model/services/ProfilsMessagerie_idl.h"
#include "model/services/ServeurDonnees_idl.h"

// The file's own names, apart from those of the units compiled with it.
namespace essai_services_catalogue_serveur_donnees {

using namespace kc;

namespace {

// Builds a string byte by byte, so zero bytes are kept and values above 127 can be written as
// plain integers. Octets({0x90, 1, 0, 0}) gives four bytes, the little-endian form of 400.
std::string Octets(std::initializer_list<int> o) {
  std::string s;
  for (int b : o) s.push_back(static_cast<char>(b));
  return s;
}

// Positions in this list start at 0, whereas the index seen by a call starts at 3 for the first
// operation of a service.
std::vector<std::string> Noms(const TInfoTypeService& t) {
  std::vector<std::string> noms;
  for (const TInfoMethodeType& m : t.Interface->Methodes) noms.push_back(m.Nom);
  return noms;
}

struct TOrdreAttendu {
  const TInfoTypeService& type;
  std::vector<std::string> noms;
};

// Built during static initialisation, so InfoType() must work before a test has called
// InitialiserUnitesCore. Each row holds the complete list of a service's operations, in order.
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
    {IServiceInfosServeur::InfoType(), {"GetInfosClientsConnectes", "DeconnecterClientConnecte"}},
    {IServiceProfilsMessagerie::InfoType(), {"RecupererListe", "AjouterProfil", "ModifierProfil", "SupprimerProfil"}},
};

}  // namespace

// The loop goes on after a mismatch, and the trace names the service, so one run reports every row
// that differs.
TEST(CatalogueServeurDonnees, OperationsAtTheirIndexes) {
  for (const TOrdreAttendu& o : kOrdres) {
    SCOPED_TRACE(o.type.Nom);
    EXPECT_EQ(Noms(o.type), o.noms);
  }
}

// Checks only the two ends of the list, leaving the operations between them open.
TEST(CatalogueServeurDonnees, SecondaryServerOpensWithCreerAndModifierNomPublieAndEndsWithSupprimer) {
  std::vector<std::string> noms = Noms(IServiceServeurSecondaire::InfoType());
  // Stops the test before noms[0], noms[1] and back() could read outside a list that is too short.
  ASSERT_GE(noms.size(), 3u);
  EXPECT_EQ(noms[0], "Creer");
  EXPECT_EQ(noms[1], "ModifierNomPublie");
  EXPECT_EQ(noms.back(), "Supprimer");
  // The identifiers are written out because they are part of the contract: callers built with
  // another value would no longer designate the same interface, even with identical operations.
  EXPECT_EQ(IServiceServeurSecondaire::IID, TGUID::Parse("{F8ACB6FC-5761-41FD-ABA9-C9E725C5EE16}"));
  EXPECT_EQ(IServiceServeurDonnees::IID, TGUID::Parse("{BDA51CA6-C2B0-4474-AC85-D051EC15A47E}"));
}

namespace {

// The bytes a proxy sends, replayed on the real object; the reply goes back
// to the proxy.
template <class I>
struct TAller {
  // One description serves both the sending and the replaying side, so they agree on indexes and
  // parameter layouts. It must stay declared before the executor, which is initialised from it.
  Intf<IInfoServiceInvocable> info = InfoServiceDe<I>();
  TExecuteurServiceInvocable executant{info};
  // Hold the last call only; each new call through the proxy overwrites them, so a test checks
  // them before making the next one.
  std::string requeteVue, reponseVue;
  int32_t indiceVu = -1;
  Intf<I> proxy;

  // The callback keeps this object's address and the bare target pointer. The object must
  // therefore stay in place while the proxy is in use, and the caller must keep the target alive,
  // which the tests do with their garde variable.
  explicit TAller(I* cible) {
    auto* hub = Nouveau<TConcentrateurServiceInvocable>(info, [this, cible](int32_t indice, int32_t,
                                                                           std::string& requete) {
      // Copied before the replay, so the test sees the request just as the proxy produced it.
      requeteVue = requete;
      indiceVu = indice;
      std::string reponse;
      // Decodes the request, calls the real object at the same index and encodes its out
      // parameters into the reply. That reply is returned to the hub, which lets the proxy fill
      // the caller's variables.
      executant.Executer(cible, indice, requete, nullptr, reponse);
      reponseVue = reponse;
      return reponse;
    });
    // The hub hands its interface over untyped, hence the cast to the service it was described
    // for. The proxy member is all that is kept of the hub once the constructor returns.
    proxy = Intf<I>(static_cast<I*>(hub->InterfaceGeneree()));
  }
};

// Records the arguments of IServiceGroupeUtilisateurs.Creer and answers a
// number (a procedure's frame holds its arguments from 0).
class TGroupesEnregistreur : public TConcentrateurDInterface {
 public:
  // The starting values differ from what the test sends, the two Booleans being inverted, so an
  // argument that was not picked up shows in the assertions.
  int32_t FIndice = -1;
  TypeGenreAutorisation FAutorisation = TypeGenreAutorisation::GA_Admin;
  std::string FNom;
  bool FConnexionVespra = false, FConnexionZizazovarez = true;
  TypeOctetsDroits FDroitsVespra, FDroitsZizazovarez;

  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    // Indexes 0 to 2 belong to the base class and must be passed on to it. The service's own
    // operations start at 3, so "Creer", first in its list, arrives as 3.
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    FIndice = indice;
    // Arguments are read by position, and the type given to A must match the declared parameter,
    // because the frame is addressed by index alone.
    FAutorisation = cadre.A<TypeGenreAutorisation>(0);
    FNom = cadre.A<std::string>(1);
    FConnexionVespra = cadre.A<bool>(2);
    FConnexionZizazovarez = cadre.A<bool>(3);
    FDroitsVespra = cadre.A<TypeOctetsDroits>(4);
    FDroitsZizazovarez = cadre.A<TypeOctetsDroits>(5);
    // The out parameter is answered by writing into its place in the frame. The four bytes all
    // differ, so a reversed byte order on the way back would be noticed.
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
    // Both parameters are outputs, and the two values differ so that exchanging them would fail
    // the test.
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
    // The copy must be taken before the changes below: a refers to the argument inside the frame,
    // and those changes are what travels back. The test can then compare what arrived with what
    // returned.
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
  // Holds a reference on the recorder for the whole test, while the bare pointer stays available
  // to read what it recorded.
  Intf<IInterface> garde(enregistreur->AsIInterface());
  // The recorder gets its description before InterfaceGeneree() is asked for the interface the
  // executor will call.
  enregistreur->Initialiser(info);
  TAller<IServiceAutorisationProfesseur> aller(
      static_cast<IServiceAutorisationProfesseur*>(enregistreur->InterfaceGeneree()));

  TypeAutorisationProfesseur a;
  a.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1;
  a.Libelle = "Profil";
  // Only the MCP_Net entry is filled on the sending side, so the checks can tell whether the
  // array's entries keep their places.
  a.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Cours.LimiterSaisieIndisponibilitesNombreSemaines = 6;
  a.Autorisations[TypeModeConnectionProfesseur::MCP_Net].Absence.AutoriserSaisieSurAbsenceSecretaire = true;
  uint32_t numero = 0;
  // The record is passed in and comes back changed in the same variable, so the values sent are
  // checked afterwards on the recorder's copy.
  aller.proxy->CreerSurModele(a, numero);

  const TypeAutorisationProfesseur& recu = enregistreur->FRecu;
  const auto client = TypeModeConnectionProfesseur::MCP_KC;
  const auto net = TypeModeConnectionProfesseur::MCP_Net;
  EXPECT_EQ(recu.OrigineCreation, TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1);
  EXPECT_EQ(recu.Libelle, "Profil");
  EXPECT_EQ(recu.Autorisations[net].Cours.LimiterSaisieIndisponibilitesNombreSemaines, 6u);
  EXPECT_TRUE(recu.Autorisations[net].Absence.AutoriserSaisieSurAbsenceSecretaire);
  // The entry for the other mode was left alone and must arrive so: a right that slipped from one
  // mode to the other would show here.
  EXPECT_FALSE(recu.Autorisations[client].Absence.AutoriserSaisieSurAbsenceSecretaire);
  EXPECT_EQ(a.Libelle, "Profil modifié");
  EXPECT_TRUE(a.Autorisations[client].Autre.ListeEleves);
  // The recorder did not touch this field, so 6 must survive both the outward and the return trip,
  // next to the fields it did change.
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
  // The name has 13 characters but a count of 14, since the accented letter takes two bytes in
  // UTF-8. The whole request is 1 + 4 + 14 + 2 + 6 + 4 = 31 bytes, the last four being the zero
  // count of the empty array.
  EXPECT_EQ(aller.requeteVue, attendu);
  EXPECT_EQ(aller.indiceVu, 3);

  // The proxy side saw index 3 just above; this checks that the replay reached the recorder with
  // the same one.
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
  // Out parameters are not sent, so an operation that has nothing else makes an empty request.
  EXPECT_TRUE(aller.requeteVue.empty());
  EXPECT_EQ(enregistreur->FIndice, 3);
  EXPECT_EQ(services, TGUID::Parse("{11111111-2222-3333-4444-555555555555}"));
  EXPECT_EQ(invocateurs, TGUID::Parse("{66666666-7777-8888-9999-AAAAAAAAAAAA}"));
}

namespace {

// Answers the connected clients it is given and records a disconnection.
class TInfosServeurEnregistreur : public TConcentrateurDInterface {
 public:
  // Filled by the test before the call, then copied into the reply.
  TArrayAffUtilisateurConnecte FClients;
  int32_t FIndice = -1;
  uint32_t FIdentConnexion = 0;
  TypeModeDeconnexionApplicatif FMode = MDA_Aucun;

  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    FIndice = indice;
    // Index 3 is the listing, with two out parameters; the other operation of this service, at 4,
    // has two inputs. The frame must be read differently in each case.
    if (indice == 3) {
      cadre.A<bool>(0) = true;
      cadre.A<TArrayAffUtilisateurConnecte>(1) = FClients;
    } else {
      FIdentConnexion = cadre.A<uint32_t>(0);
      FMode = cadre.A<TypeModeDeconnexionApplicatif>(1);
    }
    return 0;
  }
};

// Reads each call as if it were ModifierProfil, an identifier followed by a profile. The other
// operations of the service would need their own branch on the index before being called on this
// recorder.
class TProfilsEnregistreur : public TConcentrateurDInterface {
 public:
  int32_t FIndice = -1;
  std::string FIdentifiant;
  TypeProfilMessagerie FProfil;

  int32_t Invoquer(int32_t indice, TCadreAppel& cadre) override {
    if (indice < 3) return TConcentrateurDInterface::Invoquer(indice, cadre);
    FIndice = indice;
    FIdentifiant = cadre.A<std::string>(0);
    FProfil = cadre.A<TypeProfilMessagerie>(1);
    return 0;
  }
};

}  // namespace

// A teacher loading the base, then a relay's sub-connection still choosing
// its base (every field empty).
TEST(CatalogueServeurDonnees, ConnectedClientsComeBackAsTheirFixture) {
  InitialiserUnitesCore();
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceInfosServeur>();
  auto* enregistreur = Nouveau<TInfosServeurEnregistreur>();
  Intf<IInterface> garde(enregistreur->AsIInterface());
  enregistreur->Initialiser(info);
  TAller<IServiceInfosServeur> aller(static_cast<IServiceInfosServeur*>(enregistreur->InterfaceGeneree()));

  TypeAffUtilisateurConnecte enseignant;
  enseignant.IdentConnexion = 7;
  enseignant.IdentConnexionParent = 7;
  enseignant.Affiche = true;
  enseignant.Deploye = true;
  enseignant.Protocole = TCP;
  enseignant.GenreClient = GP_Client;
  enseignant.Statut = AutoriseModifRestreinte;
  enseignant.Produit = TypeProduitNorvel::PNV_KC;
  enseignant.Poste = "PC-SCOL";
  enseignant.Version = TypeVersion{12, 0, 3};
  enseignant.StrVersion = "KC 12.0.3";
  enseignant.StrIdentite = "Hélène";
  enseignant.StrBase = "Planning";
  enseignant.GenreBaseDemandee = GBD_BaseArchive;
  enseignant.GenreUtilisateur = 1;
  // A half has an exact binary form, so the eight bytes of the double can be written out in the
  // expected reply without rounding.
  enseignant.HeureConnexion = TDateTime(46000.5);
  enseignant.TailleRecu = 400;
  enseignant.TailleTotale = 1000;
  enseignant.ModeExclusifVerrouille = true;
  TypeAffUtilisateurConnecte relais;
  // The two identifiers differ only in their lowest byte, 9 against 8, so the expected bytes show
  // both the byte order and which of the two comes first.
  relais.IdentConnexion = 0x01020309;
  relais.IdentConnexionParent = 0x01020308;
  relais.Protocole = UDP;
  relais.GenreClient = GP_Relais;
  relais.Statut = DemandeConsult;
  enregistreur->FClients = {enseignant, relais};

  // Starts at the opposite of what the recorder answers, so a flag that did not come back would be
  // seen.
  bool consultationTemporaire = false;
  TArrayAffUtilisateurConnecte clients;
  aller.proxy->GetInfosClientsConnectes(consultationTemporaire, clients);

  // Nothing goes in; the reply holds the out parameters last first: the
  // count, each record field after field (numbers little-endian,
  // enumerations and Booleans one byte, texts and the version's parts
  // counted, the time an 8-byte double), then the flag.
  EXPECT_TRUE(aller.requeteVue.empty());
  EXPECT_EQ(aller.indiceVu, 3);
  // Counts are in bytes: "Hélène" has 6 characters and a count of 8. The sizes 400 and 1000 are
  // 0x190 and 0x3E8, hence 0x90, 1, 0, 0 and 0xE8, 3, 0, 0. The relay's empty texts and version
  // each still take four zero bytes of count, so every record keeps the same sequence of fields.
  std::string attendu =
      Octets({2, 0, 0, 0}) +
      // the teacher
      Octets({7, 0, 0, 0, 7, 0, 0, 0, 1, 1, 1, 3, 1, 4}) + Octets({7, 0, 0, 0}) + "PC-SCOL" +
      Octets({3, 0, 0, 0, 12, 0, 3}) + Octets({9, 0, 0, 0}) + "KC 12.0.3" + Octets({8, 0, 0, 0}) + "Hélène" +
      Octets({8, 0, 0, 0}) + "Planning" + Octets({3, 1}) + Octets({0, 0, 0, 0, 0x10, 0x76, 0xE6, 0x40}) +
      Octets({0x90, 1, 0, 0, 0xE8, 3, 0, 0, 0, 1}) +
      // the relay's sub-connection
      Octets({9, 3, 2, 1, 8, 3, 2, 1, 0, 0, 0, 5, 5, 0}) + Octets({0, 0, 0, 0}) + Octets({0, 0, 0, 0}) +
      Octets({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + Octets({0, 0}) + Octets({0, 0, 0, 0, 0, 0, 0, 0}) +
      Octets({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
      // the temporary-consultation flag
      Octets({1});
  EXPECT_EQ(aller.reponseVue, attendu);
  EXPECT_TRUE(consultationTemporaire);
  // Compares whole records, which also covers the fields the test never set.
  EXPECT_EQ(clients, enregistreur->FClients);

  // Second call through the same proxy: the request and index checked from here on replace those
  // of the listing.
  aller.proxy->DeconnecterClientConnecte(0x01020309, MDA_DeconnexionParAdministrateur);
  // Four bytes of identifier, lowest first, then the mode on one byte; a procedure with two inputs
  // sends nothing else.
  EXPECT_EQ(aller.requeteVue, Octets({9, 3, 2, 1, 2}));
  EXPECT_EQ(aller.indiceVu, 4);
  EXPECT_EQ(enregistreur->FIdentConnexion, 0x01020309u);
  EXPECT_EQ(enregistreur->FMode, MDA_DeconnexionParAdministrateur);
}

TEST(CatalogueServeurDonnees, MailProfileChangeTravelsAsItsFixtureAndIsReplayed) {
  InitialiserUnitesCore();
  Intf<IInfoServiceInvocable> info = InfoServiceDe<IServiceProfilsMessagerie>();
  auto* enregistreur = Nouveau<TProfilsEnregistreur>();
  Intf<IInterface> garde(enregistreur->AsIInterface());
  enregistreur->Initialiser(info);
  TAller<IServiceProfilsMessagerie> aller(static_cast<IServiceProfilsMessagerie*>(enregistreur->InterfaceGeneree()));

  TypeProfilMessagerie profil;
  profil.Identifiant = "P1";
  profil.Nom = "Rectorat";
  // An alias into the profile, so the assignments below fill the record that is sent, and the
  // final comparison reads the same values through it.
  TypeParametresSmtp& p = profil.Parametres;
  p.Confirmes = true;
  p.NomServeur = "smtp.univ.fr";
  // 587 is 0x024B and travels on two bytes, 0x4B then 2.
  p.PortTcpServeur = 587;
  p.NomExpediteur = "Scolarité";
  p.AdresseExpediteur = "scol@univ.fr";
  p.TousEnCopieCachee = true;
  p.AvecAuthentification = true;
  p.Identifiant.FValeurChiffree = {0xA1, 0xB2, 0xC3};
  p.Identifiant.FModeComparaison = 1;
  // Ends with a zero byte on purpose of the check: only a counted field can carry it, a
  // zero-terminated one would lose it. The comparison mode is left at its default, which is read
  // back as 0.
  p.MotDePasse.FValeurChiffree = {0x5A, 0x00};
  p.IgnorerStartTls = true;
  // 30000 is 0x7530, sent on four bytes as 0x30, 0x75, 0, 0.
  p.TimeOut = 30000;
  // The identifier is both an argument and a field of the profile, which is why "P1" appears twice
  // at the head of the request.
  aller.proxy->ModifierProfil("P1", profil);

  // The identifier, then the profile field after field; the scrambled login
  // and password are their counted bytes and their comparison mode.
  std::string attendu = Octets({2, 0, 0, 0}) + "P1" + Octets({2, 0, 0, 0}) + "P1" + Octets({8, 0, 0, 0}) +
                        "Rectorat" + Octets({1}) + Octets({12, 0, 0, 0}) + "smtp.univ.fr" + Octets({0x4B, 2}) +
                        Octets({10, 0, 0, 0}) + "Scolarité" + Octets({12, 0, 0, 0}) + "scol@univ.fr" +
                        Octets({0, 0, 0, 0}) + Octets({0}) + Octets({0, 0, 0, 0}) + Octets({1, 1}) +
                        Octets({3, 0, 0, 0, 0xA1, 0xB2, 0xC3, 1, 0, 0, 0}) + Octets({2, 0, 0, 0, 0x5A, 0, 0, 0, 0, 0}) +
                        Octets({0, 1}) + Octets({0x30, 0x75, 0, 0});
  // The fields left unset still travel, as a zero count for a text and a zero byte for a Boolean.
  // The sender's name counts 10 bytes for 9 characters because of its accent, and each comparison
  // mode takes four bytes after the scrambled ones.
  EXPECT_EQ(aller.requeteVue, attendu);
  // ModifierProfil is third in its service's list, at position 2, and the three base operations
  // bring it to 5.
  EXPECT_EQ(aller.indiceVu, 5);
  EXPECT_EQ(enregistreur->FIndice, 5);
  EXPECT_EQ(enregistreur->FIdentifiant, "P1");
  // The scrambled values have no equality of their own: their parts.
  const TypeProfilMessagerie& recu = enregistreur->FProfil;
  EXPECT_EQ(recu.Identifiant, "P1");
  EXPECT_EQ(recu.Nom, "Rectorat");
  const TypeParametresSmtp& r = recu.Parametres;
  // Compares the 13 plain fields in one go, including those left at their defaults. Both lists
  // must name the same fields in the same order, and a field added to the record has to be added
  // to each.
  EXPECT_EQ(std::tie(r.Confirmes, r.NomServeur, r.PortTcpServeur, r.NomExpediteur, r.AdresseExpediteur,
                     r.AdresseReponse, r.ConserverUneCopie, r.AdresseDesCopies, r.TousEnCopieCachee,
                     r.AvecAuthentification, r.TLSImplicite, r.IgnorerStartTls, r.TimeOut),
            std::tie(p.Confirmes, p.NomServeur, p.PortTcpServeur, p.NomExpediteur, p.AdresseExpediteur,
                     p.AdresseReponse, p.ConserverUneCopie, p.AdresseDesCopies, p.TousEnCopieCachee,
                     p.AvecAuthentification, p.TLSImplicite, p.IgnorerStartTls, p.TimeOut));
  // The bytes are compared in their scrambled form, as the transport carries them without
  // unscrambling.
  EXPECT_EQ(r.Identifiant.FValeurChiffree, p.Identifiant.FValeurChiffree);
  EXPECT_EQ(r.Identifiant.FModeComparaison, 1u);
  EXPECT_EQ(r.MotDePasse.FValeurChiffree, p.MotDePasse.FValeurChiffree);
  EXPECT_EQ(r.MotDePasse.FModeComparaison, 0u);
}

}  // namespace essai_services_catalogue_serveur_donnees
