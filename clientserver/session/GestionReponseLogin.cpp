/*
 * Turns a login reply into a message for the user, a connection mode and a request to the client
 * state machine. The base class ties its lifetime to the login manager's event, while the derived
 * classes supply the reaction, the login to look up and the refusal text. TraiterReponseLogin
 * first decides which link carried the login, then shows any message, then follows the success or
 * failure path for that link.
 */
#include "clientserver/session/GestionReponseLogin.h"

#include "app/MessagesSimples.h"
#include "app/parametres/ParametresConnexion.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"
#include "netbase/GestionBaseUtilisateurs.h"

namespace kc {

namespace {

// A logout on a link that is failing is expected to fail: the session goes on.
void Deloguer(IGestionnaireLoginClient* login) {
  if (!login) return;
  try {
    login->SeDeloguer();
  } catch (const std::exception&) {
  }
}

// Null when no windows are registered, so callers test the pointer before each use.
Intf<IFenetresSessionClient> Fenetres() {
  Intf<IFenetresSessionClient> fenetres;
  if (!TSingletonDictionnaireExtensions::TryGet(fenetres)) fenetres = nullptr;
  return fenetres;
}

}  // namespace

TGestionReponseLogin::TGestionReponseLogin(Intf<IGestionnaireLoginClient> login)
    : TImplemente(true), FLogin(std::move(login)) {
  // The method named here is virtual, so the event reaches the override of the derived class.
  if (FLogin)
    FLogin->GetGestionnaireEvenements()->GetInvocateurDe<TEvenementReponseLogin>()->Ajouter(
        {this, &TGestionReponseLogin::TraiterReponseLogin});
}

TGestionReponseLogin::~TGestionReponseLogin() {
  // Names the same object and method as the constructor did, so that the invoker no longer calls
  // an object that is gone.
  if (FLogin)
    FLogin->GetGestionnaireEvenements()->GetInvocateurDe<TEvenementReponseLogin>()->Retirer(
        {this, &TGestionReponseLogin::TraiterReponseLogin});
}

TGestionReponseLoginClientsKC::TGestionReponseLoginClientsKC(Intf<IGestionnaireLoginClient> login,
                                                             TContexteReponseLogin contexte)
    : TGestionReponseLogin(std::move(login)), F(std::move(contexte)) {}

TypeLoginChiffre TGestionReponseLoginClientsKC::GetLoginConnexion() {
  return F.GestionUtilisateurConnecte ? F.GestionUtilisateurConnecte->GetLogin() : TypeLoginChiffre();
}

TypeLoginChiffre TGestionReponseLoginServiceWebKC::GetLoginConnexion() {
  return F.Informations ? F.Informations->GetLogin() : TypeLoginChiffre();
}

void TGestionReponseLoginClientsKC::Afficher(const std::string& message, const std::string& titre) {
  AfficherMessageAvecDelai(message, titre, kDelaiMessagesSession, kmErreur, kbOk, 0, 0);
}

void TGestionReponseLoginClientsKC::TraiterReponseLogin(bool, int32_t, uint8_t, uint32_t, uint32_t, bool relogin,
                                                        TypeStatutConnexion, TypeStatutConnexion statutObtenu,
                                                        TypeResultatReponseLogin resultat) {
  Intf<IFenetresSessionClient> fenetres = Fenetres();
  TNvClientDonnees* clientDonnees = F.ClientDonnees ? F.ClientDonnees->GetClient() : nullptr;
  TNvClient* clientControleur = F.ClientLicences ? F.ClientLicences->GetClient() : nullptr;
  // Decided once and reused to the end, so the logout further down can't switch the handling to
  // the other link.
  const bool serveurDonnees = clientDonnees && clientDonnees->TcpActif();
  TNvClient* connexion = serveurDonnees ? static_cast<TNvClient*>(clientDonnees) : clientControleur;
  // Its destructor re-enables the controller login window on every way out, including the early
  // return and an exception. It borrows the pointer from fenetres, which is declared earlier and
  // so is destroyed later.
  struct TReactivation {
    IFenetresSessionClient* f;
    ~TReactivation() {
      if (f) f->ReactiverFenetreLoginControleur();
    }
  } reactivation{fenetres.get()};

  // This switch only picks the message; the state requests come after it, also for results that
  // fall to the default and show nothing.
  switch (resultat) {
    case LoginOk:
      break;
    case LoginInconnu:
    case MotDePasseIncorrect:
    case DroitsInsuffisants:
      if (serveurDonnees)
        Afficher(kMsgCausesPossibles, kTitreAccesBaseImpossible);
      else
        Afficher(kMsgIdentifiantIncorrect, kTitreConnexionImpossible);
      break;
    case GroupeInconnu: {
      std::string nomSysteme;
      // Goes from the connection's server identifier to a record number, then to the record's
      // name. If any step fails, the name stays empty and the message is still shown.
      if (TXiServeurDonnees* serveurs = GetXiServeurDonnees(); serveurs && connexion) {
        TypeServeurDonnees record;
        const uint32_t numero = serveurs->NumeroDeIdent(connexion->GetIdentServeurDonnees());
        if (numero && serveurs->LireArticle(numero, record)) nomSysteme = record.NomSysteme;
      }
      std::string login;
      try {
        if (F.GestionUtilisateurConnecte) login = F.GestionUtilisateurConnecte->GetLogin().GetValeurEnClair();
      } catch (const std::exception&) {
        // No login kept (never set): the message names none.
      }
      Afficher(Format(kMsgSansProfil, {login, nomSysteme}), kTitreAccesBaseImpossible);
      break;
    }
    case DemandeIncompatibleAvecGroupe:
      Afficher(kMsgModeConnexionInterdit, kTitreAccesBaseImpossible);
      break;
    case ConnexionRefusee:
      // The login window is hidden before the message appears, and the guard above re-enables it
      // on return.
      if (fenetres) fenetres->MasquerFenetreLoginControleur();
      Afficher(GetMessageConnexionRefusee(), "");
      break;
    default:
      break;
  }

  if (resultat == LoginOk) {
    // Just these two statuses give modification; any other one obtained opens the session in
    // consultation.
    const bool modification = statutObtenu == AutoriseModif || statutObtenu == AutoriseModifRestreinte;
    SetModeConnexionCourant(modification ? kModeConnexionModification : kModeConnexionConsultation);
    if (fenetres) fenetres->ChangerModeModification(modification);
    if (serveurDonnees) {
      if (F.UtilisateurConnecte) {
        TXiUtilisateur* utilisateurs = GetXiUtilisateur();
        // The login is turned into a user number through the user table; without a table the
        // number is 0.
        F.UtilisateurConnecte->SetNumeroUtilisateur(
            utilisateurs ? utilisateurs->ChercherNumeroParLogin(GetLoginConnexion()) : 0);
      }
      if (F.Machine) {
        // A repeated login asks for the loaded-base state directly, while a first one asks for the
        // logged-in state.
        if (relogin)
          F.Machine->DemanderBaseChargee();
        else
          F.Machine->DemanderLogue();
      }
    } else {
      if (F.Machine) F.Machine->DemanderLoginControleurAccepte();
      if (fenetres) fenetres->FermerFenetreLoginControleur();
    }
    return;
  }

  // Every failure gets here, on either link, and leaves no current data server.
  SetIdentServeurDonneesCourant(0);
  if (serveurDonnees) {
    // The displayed base is closed before the logout, while the login is still in place.
    if (fenetres) fenetres->FermerBaseAfficheeAvecConfirmation();
    Deloguer(FLogin.get());
    if (F.Machine) {
      F.Machine->DemanderConnexionServeurPrete();
      if (resultat == ConnexionRefusee)
        F.Machine->DemanderDelogueDuControleur();
      else
        F.Machine->DemanderConnexionServeurPrete();
    }
  } else if (resultat == ConnexionRefusee) {
    // On the controller link only a refusal logs out and goes back to the connection-ready state.
    // Other failures, such as a wrong password, keep the link and ask for a new login.
    Deloguer(FLogin.get());
    if (F.Machine) F.Machine->DemanderConnexionControleurPrete();
  } else if (F.Machine) {
    F.Machine->DemanderALoguerAuControleur();
  }
}

}  // namespace kc
