/*
 * Keeps the server address, port, login and password that a service connects with, and stores them
 * in one section of the application parameters. Values come from that section at construction,
 * then from setters, a chosen user, a successful client login, or a modification in the user
 * table. FIdentUtilisateur links these sources: choosing a user or logging in sets it, and later
 * table events are matched against it. Changes go back through Sauvegarder, which rewrites the
 * fields together. The options decide whether the address is handled here and whether the login is
 * fixed, and each path checks them.
 */
#include "clientserver/session/ParametresConnexionServiceNT.h"

#include "app/parametres/ParametresConnexion.h"

namespace kc {

namespace {

// The text of a child element; false when it is missing or empty.
bool TexteEnfant(const platform::TNoeudXml& section, const char* nom, std::string& texte) {
  const platform::TNoeudXml noeud = section.SelectionnerNoeud(nom);
  if (!noeud) return false;
  // The output is overwritten even when the answer is false, with an empty text, so callers copy
  // it to a field only on true.
  texte = noeud.Texte();
  return !texte.empty();
}

// Appends without looking for a child of the same name: a second call with that name on the same
// section leaves two.
void AjouterEnfant(platform::TNoeudXml& section, const char* nom, const std::string& texte) {
  platform::TNoeudXml noeud = section.AjouterFils(section.Document().CreerElement(nom));
  noeud.AjouterFils(section.Document().CreerTexte(texte));
}

// The record of the user of that identifier; false when none.
bool LireUtilisateur(uint32_t ident, TypeUtilisateur& record) {
  // Identifier 0 and article number 0 both mean "no user". The identifier is first turned into an
  // article number, since articles are read by number.
  TXiUtilisateur* utilisateurs = GetXiUtilisateur();
  if (!utilisateurs || !ident) return false;
  const uint32_t numero = utilisateurs->NumeroDeIdent(ident);
  return numero && utilisateurs->LireArticle(numero, record);
}

}  // namespace

TParametresConnexionServiceNTClient::TParametresConnexionServiceNTClient(
    Intf<IPersistanceParametresApplicatif> parametres, uint8_t options,
    std::vector<TGestionnaireInvocateursMultiples*> evenements, Intf<IGestionnaireLoginClient> login, bool service)
    : TImplemente(true),
      FOptions(options),
      FParametres(std::move(parametres)),
      FEvenements(std::move(evenements)),
      FGestionnaireLogin(std::move(login)),
      FService(service) {
  // The handlers carry a raw pointer to this object and the event managers are kept as raw
  // pointers, so those managers must outlive it: the destructor goes through the same list again
  // to unsubscribe. Null entries are allowed.
  for (TGestionnaireInvocateursMultiples* e : FEvenements)
    if (e)
      e->GetInvocateurDe<TEvenementChangementBaseUtilisateurs>()->Ajouter(
          {this, &TParametresConnexionServiceNTClient::SurChangementBaseUtilisateurs});
  Charger();
  if (FGestionnaireLogin)
    FGestionnaireLogin->GetGestionnaireEvenements()->GetInvocateurDe<TEvenementReponseLogin>()->Ajouter(
        {this, &TParametresConnexionServiceNTClient::SurReponseLogin});
}

TParametresConnexionServiceNTClient::~TParametresConnexionServiceNTClient() {
  for (TGestionnaireInvocateursMultiples* e : FEvenements)
    if (e)
      e->GetInvocateurDe<TEvenementChangementBaseUtilisateurs>()->Retirer(
          {this, &TParametresConnexionServiceNTClient::SurChangementBaseUtilisateurs});
  if (FGestionnaireLogin)
    FGestionnaireLogin->GetGestionnaireEvenements()->GetInvocateurDe<TEvenementReponseLogin>()->Retirer(
        {this, &TParametresConnexionServiceNTClient::SurReponseLogin});
}

// Assigns the fields directly instead of using the setters, which would write the section back
// while it is being read. A missing section or child leaves the current value.
void TParametresConnexionServiceNTClient::Charger() {
  if (!FParametres) return;
  platform::TNoeudXml section;
  int version = 0;
  bool duModele = false;
  if (!FParametres->ChercherSection(kSectionParametresServiceNT, section, version, duModele) || !section) return;
  std::string texte;
  if (AdresseGeree()) {
    if (TexteEnfant(section, "ADRESSEIPSERVEUR", texte)) FAdresseIPServeur = texte;
    if (TexteEnfant(section, "PORTTCPSERVEUR", texte)) FPortTCPServeur = texte;
  }
  // A scrambled text that does not read keeps the value.
  try {
    // Decoding goes into a local first, so a throw leaves the field untouched. Login and password
    // have separate try blocks: an unreadable login does not stop the password from being read.
    if (!LoginFixe() && TexteEnfant(section, "LOGIN", texte)) {
      TypeLoginChiffre login;
      login.SetValeurHexa(texte);
      FLogin = login;
    }
  } catch (const std::exception&) {
  }
  try {
    if (TexteEnfant(section, "MOTDEPASSE", texte)) {
      TypeMotDePasseChiffre motDePasse;
      motDePasse.SetValeurHexa(texte);
      FMotDePasse = motDePasse;
    }
  } catch (const std::exception&) {
  }
}

// FIdentUtilisateur is not written, so a reloaded object knows the login and password but not
// which user they came from.
void TParametresConnexionServiceNTClient::Sauvegarder() {
  if (!FParametres) return;
  platform::TNoeudXml section;
  FParametres->GetSection(kSectionParametresServiceNT, 0, section, true);
  if (AdresseGeree()) {
    AjouterEnfant(section, "ADRESSEIPSERVEUR", FAdresseIPServeur);
    AjouterEnfant(section, "PORTTCPSERVEUR", FPortTCPServeur);
  }
  if (!LoginFixe()) AjouterEnfant(section, "LOGIN", FLogin.GetValeurHexa());
  AjouterEnfant(section, "MOTDEPASSE", FMotDePasse.GetValeurHexa());
  FParametres->Enregistrer();
}

std::string TParametresConnexionServiceNTClient::GetAdresseIPServeur() {
  // Reading an address that is not handled raises, while setting one is silently ignored.
  if (!AdresseGeree()) throw Exception(kMsgAdresseNonGeree);
  return FAdresseIPServeur;
}

void TParametresConnexionServiceNTClient::SetAdresseIPServeur(const std::string& adresse) {
  if (!AdresseGeree()) return;
  FAdresseIPServeur = adresse;
  Sauvegarder();
}

std::string TParametresConnexionServiceNTClient::GetPortTCPServeur() {
  if (!AdresseGeree()) throw Exception(kMsgAdresseNonGeree);
  return FPortTCPServeur;
}

void TParametresConnexionServiceNTClient::SetPortTCPServeur(const std::string& port) {
  if (!AdresseGeree()) return;
  FPortTCPServeur = port;
  Sauvegarder();
}

TypeLoginChiffre TParametresConnexionServiceNTClient::GetLogin() {
  if (LoginFixe()) throw Exception(kMsgLoginFixe);
  return FLogin;
}

void TParametresConnexionServiceNTClient::SetLogin(const TypeLoginChiffre& login) {
  if (LoginFixe()) throw Exception(kMsgLoginFixe);
  // Equal value and comparison mode means nothing to store, so repeated events cause no write.
  if (FLogin.FValeurChiffree == login.FValeurChiffree && FLogin.FModeComparaison == login.FModeComparaison) return;
  FLogin = login;
  Sauvegarder();
}

void TParametresConnexionServiceNTClient::SetMotDePasse(const TypeMotDePasseChiffre& motDePasse) {
  if (FMotDePasse.FValeurChiffree == motDePasse.FValeurChiffree &&
      FMotDePasse.FModeComparaison == motDePasse.FModeComparaison)
    return;
  FMotDePasse = motDePasse;
  Sauvegarder();
}

// Each setter saves for itself: a new login and a new password give two writes, a new password
// alone gives one, an unchanged record none.
void TParametresConnexionServiceNTClient::PrendreUtilisateur(const TypeUtilisateur& record) {
  if (!LoginFixe()) SetLogin(record.LoginUtilisateur);
  SetMotDePasse(record.MotDePasse);
}

void TParametresConnexionServiceNTClient::SetUtilisateur(uint32_t ident) {
  TypeUtilisateur record;
  if (!LireUtilisateur(ident, record)) return;
  // Fields are set directly so that login and password go out in a single save, made even if
  // nothing changed. With a fixed login only the password is taken, and the followed identifier
  // stays as it was.
  if (!LoginFixe()) {
    FIdentUtilisateur = ident;
    FLogin = record.LoginUtilisateur;
  }
  FMotDePasse = record.MotDePasse;
  Sauvegarder();
}

void TParametresConnexionServiceNTClient::SurReponseLogin(bool client, int32_t, uint8_t, uint32_t identUtilisateur,
                                                          uint32_t, bool, TypeStatutConnexion, TypeStatutConnexion,
                                                          TypeResultatReponseLogin resultat) {
  if (!client || resultat != LoginOk) return;
  TypeUtilisateur record;
  if (!LireUtilisateur(identUtilisateur, record)) return;
  // From here on, table modifications of this user are followed.
  FIdentUtilisateur = identUtilisateur;
  PrendreUtilisateur(record);
}

void TParametresConnexionServiceNTClient::SurChangementBaseUtilisateurs(TypeGenreTableBU table, TypeGenreModifBU genre,
                                                                        uint32_t ident) {
  if (table != GT_Utilisateur || genre != GM_Modification) return;
  if (!FService && !FGestionnaireLogin) return;
  TXiUtilisateur* utilisateurs = GetXiUtilisateur();
  if (!utilisateurs) return;
  TypeUtilisateur record;
  if (LoginFixe()) {
    // With a fixed login the password followed is the supervisor's, whichever user was modified;
    // the comparison in SetMotDePasse drops events that did not change it.
    if (utilisateurs->NumeroSuperviseur && utilisateurs->LireArticle(utilisateurs->NumeroSuperviseur, record))
      SetMotDePasse(record.MotDePasse);
    return;
  }
  // If user 12 is followed, a modification of user 15 stops here, while one of user 12 reads the
  // record again and saves what differs.
  if (ident != FIdentUtilisateur || !LireUtilisateur(ident, record)) return;
  PrendreUtilisateur(record);
}

}  // namespace kc
