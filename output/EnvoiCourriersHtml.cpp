/*
 * Sends a batch of HTML mails over one SMTP session and words the outcome for the user. A mail
 * gets its mailer name and identifier when it joins the list; EnvoyerTout dates the mails, opens
 * the client, then renders and sends them one after another while a result object counts successes
 * and failures. A failure of one mail stays inside the loop, whereas one outside it turns the
 * whole result into an error that wraps the counts. The client pointer doubles as the mark that a
 * send is under way.
 */
#include "output/EnvoiCourriersHtml.h"

#include <algorithm>

#include "app/AttenteRetourAsynchrone.h"
#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "clientserver/transport/AdressesIp.h"
#include "core/base/Exception.h"
#include "core/object/Progression.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "core/text/Hexa.h"
#include "output/ClientSmtp.h"
#include "output/ParametresSmtp.h"
#include "platform/Chiffrement.h"

namespace kc {

namespace {
namespace envoi_courriers_html {

Intf<IResultat> NouvelleErreur(const std::string& message) {
  return Intf<IResultat>(static_cast<IErreur*>(Nouveau<TErreur>(message)));
}

}  // namespace envoi_courriers_html
}  // namespace

// --- TResultatEnvoiCourriersHtml ---------------------------------------------

void TResultatEnvoiCourriersHtml::AjouterEchec(const std::string& message, const std::vector<std::string>& destinataires) {
  ++FNombreEchecs;
  AjouterResultat(envoi_courriers_html::NouvelleErreur(message).get());
  for (const std::string& d : destinataires) FDestinatairesEnEchec.Add(d);
}

// Builds the text from the two counters, choosing singular or plural wording. With 3 mails sent
// and 2 failed, the total is 5: the first line is filled with 3 and 5, the second with 2 and 5,
// and the recipients follow.
std::string TResultatEnvoiCourriersHtml::GetMessage() {
  const int32_t envois = FNombreEnvois, echecs = FNombreEchecs, total = envois + echecs;
  std::string r;
  if (total == 0) return rs::EnvoiCourriersHtml_RS_AucunEnvoye();
  if (echecs == 0) {
    r = total == 1 ? rs::EnvoiCourriersHtml_RS_UnEnvoye() : Format(rs::EnvoiCourriersHtml_RS_TousEnvoyes(), {total});
  } else if (envois == 0) {
    r = total == 1 ? rs::EnvoiCourriersHtml_RS_UnNonEnvoye() : Format(rs::EnvoiCourriersHtml_RS_AucunSurNEnvoye(), {total});
  } else {
    r = envois == 1 ? Format(rs::EnvoiCourriersHtml_RS_UnSurNEnvoye(), {total})
                    : Format(rs::EnvoiCourriersHtml_RS_PlusieursSurNEnvoyes(), {envois, total});
    r += "\r\n";
    r += echecs == 1 ? Format(rs::EnvoiCourriersHtml_RS_UnSurNEchoue(), {total})
                     : Format(rs::EnvoiCourriersHtml_RS_PlusieursSurNEchoues(), {echecs, total});
  }
  if (echecs > 0) {
    r += "\r\n";
    // The count here is of recipients, not of mails: one failed mail with three distinct addresses
    // gives the list form.
    if (FDestinatairesEnEchec.Count() == 1) {
      r += Format(rs::EnvoiCourriersHtml_RS_DestinataireConcerne(), {FDestinatairesEnEchec[0]});
    } else {
      r += rs::EnvoiCourriersHtml_RS_DestinatairesConcernes();
      for (int32_t i = 0; i < FDestinatairesEnEchec.Count(); ++i) r += "\r\n\t" + FDestinatairesEnEchec[i];
    }
  }
  return r;
}

// --- TEnvoiCourriersHtml -----------------------------------------------------

TEnvoiCourriersHtml::TEnvoiCourriersHtml(const std::string& nomGeneriqueProduit, const std::string& nomProduitEtVersion)
    : FNomMailer(nomProduitEtVersion) {
  uint8_t hasard[4];
  platform::OctetsAleatoires(hasard, sizeof hasard);
  // 14 digits of time and 8 of chance make 22 characters, fixed for the life of the object.
  FPartieVariable = FormatDateTime("yyyymmddhhnnss", Now()) + OctetsEnHexa(hasard, sizeof hasard);
  std::string produit = nomGeneriqueProduit;
  std::replace(produit.begin(), produit.end(), ' ', '_');
  FSuffixeMessageId = "." + produit + "@" + NomMachineComplet();
}

// Defined here because destroying the unique_ptr needs the complete TClientSmtp, which the header
// only declares.
TEnvoiCourriersHtml::~TEnvoiCourriersHtml() = default;

// The rank is the current list size, so this must run before the mail is added. NouveauCourrier
// does so, and boundary and identifier then end in the same rank, 0 for the first mail.
std::string TEnvoiCourriersHtml::SeparateurSuivant() const {
  return "NouvelleSection" + FPartieVariable + std::to_string(FCourriers.size());
}

void TEnvoiCourriersHtml::Ajouter(std::unique_ptr<TCourrierHtml> courrier) {
  courrier->SetNomMailer(FNomMailer);
  courrier->SetIdentifiant(FPartieVariable + std::to_string(FCourriers.size()) + FSuffixeMessageId);
  FCourriers.push_back(std::move(courrier));
}

Intf<IResultat> TEnvoiCourriersHtml::EnvoyerTout(const TypeParametresSmtp& parametres,
                                                 const Intf<IAttenteRetourAsynchrone>& attente,
                                                 TCustomTraceur* traceur) {
  // Tested before fin exists: a refused inner call must not reset the client or clear the list of
  // the send in progress.
  if (FClientSmtp) throw Exception(rs::EnvoiCourriersHtml_RS_Reentrance());
  // Whatever happens, the client goes and the list is emptied.
  struct TFin {
    TEnvoiCourriersHtml& Envoi;
    ~TFin() {
      Envoi.FClientSmtp.reset();
      Envoi.FCourriers.clear();
    }
  } fin{*this};

  auto* bilan = Nouveau<TResultatEnvoiCourriersHtml>();
  Intf<IResultat> resultat(bilan);
  if (FCourriers.empty()) return envoi_courriers_html::NouvelleErreur(rs::EnvoiCourriersHtml_RS_AucunCourrierAEnvoyer());
  try {
    // Taken once, so that the mails of a batch share the same Date value.
    const std::string date = TCourrierHtml::GetDateRfc822();
    for (const std::unique_ptr<TCourrierHtml>& c : FCourriers) c->Finaliser(date);
    FClientSmtp = std::make_unique<TClientSmtp>(parametres, traceur, attente);
    FClientSmtp->DebutSessionSmtp();
    if (FProgression) {
      FProgression->SetValeurMin(0);
      // The list is not empty here, so the subtraction cannot wrap below zero.
      FProgression->SetValeurMax(static_cast<uint32_t>(FCourriers.size() - 1));
      FProgression->SetValeur(0);
    }
    for (const std::unique_ptr<TCourrierHtml>& c : FCourriers) {
      // Read before the archive copy replaces the recipients, so a failure names the addresses of
      // the original mail.
      const std::vector<std::string> destinataires = c->AdressesDestinataires();
      try {
        // The text is rendered before Envoyer starts, so a refused attachment raises here and
        // counts as a failure of this mail.
        FClientSmtp->Envoyer(c->EntetesEtContenu(parametres), destinataires);
        bilan->AjouterEnvoi();
        if (parametres.ConserverUneCopie) {
          try {
            // Changes the mail in place, hence after the original has gone out and been counted.
            c->CreerCopieDeSauvegarde(parametres.AdresseDesCopies);
            FClientSmtp->Envoyer(c->EntetesEtContenu(parametres), c->AdressesDestinataires());
          } catch (const EAbort&) {
            throw;
          } catch (const Exception&) {
            // The copy never changes the counts.
          }
        }
      } catch (const EAbort&) {
        throw;  // the user stopped the batch: the session is closed
      } catch (const Exception& e) {
        bilan->AjouterEchec(e.Message(), destinataires);
      }
      if (FProgression) FProgression->Avancer(1);
    }
    FClientSmtp->FinSessionSmtp();
  } catch (const Exception& e) {
    // The counts gathered before the session broke stay available as a sub-result of the error.
    Intf<IResultat> erreur = envoi_courriers_html::NouvelleErreur(e.Message());
    erreur->AjouterResultat(bilan);
    return erreur;
  }
  return resultat;
}

// --- AfficherResultat --------------------------------------------------------

int AfficherResultat(const Intf<IResultat>& resultat, const std::string& titre, bool seulementEchecs) {
  // A null result has nothing to show and answers OK.
  if (!resultat) return mrOk;
  const bool erreur = resultat->EstErreur();
  if (seulementEchecs && !erreur) return mrOk;
  const std::string texte = FormaterResultat(resultat);
  return erreur ? MessageErreurAvecTitre(texte, titre) : MessageInformation(texte, titre);
}

}  // namespace kc
