/*
 * Runs the login commands and puts their requests and replies on the wire. The client commands
 * share one Executer, which finds the server's login manager in the extension registry and hands
 * it the command; the outcome comes back in the command's own fields, which the reply methods then
 * carry. The formatter calls carry no field names here, so a Lire method must take the same types
 * in the same order as its Ecrire counterpart. Derived classes write their base's part first.
 */
#include "clientserver/session/CommandesLogin.h"

#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ReceptionOrdres.h"
#include "clientserver/session/LoginClient.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

namespace {

TypeResultatReponseLogin LireResultat(IFormatter* f) {
  uint8_t r = 0;
  f->LireByte(r);
  return static_cast<TypeResultatReponseLogin>(r);
}

uint8_t LireGenreUtilisateur(IFormatter* f) {
  uint8_t genre = 0;
  f->LireByte(genre);
  // The kind stays a raw byte, so the bound is tested here once for the replies and notices that
  // read it. GU_Standard itself is accepted.
  if (genre > static_cast<uint8_t>(TypeGenreUtilisateur::GU_Standard)) throw EReadError();
  return genre;
}

TypeStatutConnexion LireStatut(IFormatter* f) {
  uint8_t statut = 0;
  f->LireByte(statut);
  // Tested on the raw byte, before the cast, so that a value above the last accepted status never
  // becomes a TypeStatutConnexion.
  if (statut > DemandeAutomatique) throw EReadError();
  return static_cast<TypeStatutConnexion>(statut);
}

}  // namespace

void TCommandeLogin::Executer(Intf<IResultat>& resultat) {
  // A null result means that the command ran. A refused login is no error at this level: it
  // travels in the command's Resultat field, and only a missing manager produces an error result.
  resultat = nullptr;
  Intf<IGestionnaireLoginServeur> gestionnaire;
  if (!TSingletonDictionnaireExtensions::TryGet(gestionnaire) || !gestionnaire) {
    resultat = Erreur(kMsgPasDeGestionnaireLoginServeur);
    return;
  }
  ExecuterSur(*gestionnaire);
}

// ---- TDemanderIdentification

void TDemanderIdentification::EcrireRequete(IFormatter* f) {
  f->EcrireByte(GenreDemande);
  TRequeteReseau::EcrireOctets(f, Challenge);
}

void TDemanderIdentification::LireRequete(IFormatter* f) {
  f->LireByte(GenreDemande);
  TRequeteReseau::LireOctets(f, Challenge);
}

void TDemanderIdentification::EcrireReponse(IFormatter* f) {
  TCommandeLogin::EcrireReponse(f);
  f->EcrireByte(GenreUtilisateur);
  f->EcrireCardinal(IdentUtilisateur);
  f->EcrireCardinal(IdentEtendu);
  // A filler cardinal precedes both comparison modes. After IdentEtendu the sequence is 0,
  // ModeComparaisonMotDePasse, 0, ModeComparaisonMotDePasseEtendu, and the reader counts on these
  // positions.
  f->EcrireCardinal(0);
  f->EcrireCardinal(ModeComparaisonMotDePasse);
  f->EcrireCardinal(0);
  f->EcrireCardinal(ModeComparaisonMotDePasseEtendu);
  f->EcrireByte(Resultat);
  TRequeteReseau::EcrireOctets(f, Reponse);
}

void TDemanderIdentification::LireReponse(IFormatter* f) {
  TCommandeLogin::LireReponse(f);
  uint32_t inutilise = 0;
  GenreUtilisateur = LireGenreUtilisateur(f);
  f->LireCardinal(IdentUtilisateur);
  f->LireCardinal(IdentEtendu);
  // The filler must be consumed even though its value is dropped; otherwise the comparison mode
  // would receive it and the later fields would shift by one cardinal.
  f->LireCardinal(inutilise);
  f->LireCardinal(ModeComparaisonMotDePasse);
  f->LireCardinal(inutilise);
  f->LireCardinal(ModeComparaisonMotDePasseEtendu);
  Resultat = LireResultat(f);
  TRequeteReseau::LireOctets(f, Reponse);
}

// ---- TDemanderAuthentification

void TDemanderAuthentification::EcrireRequete(IFormatter* f) { TRequeteReseau::EcrireOctets(f, Bloc); }

void TDemanderAuthentification::LireRequete(IFormatter* f) { TRequeteReseau::LireOctets(f, Bloc); }

void TDemanderAuthentification::EcrireReponse(IFormatter* f) {
  TCommandeLogin::EcrireReponse(f);
  // The reply has a fixed shape in which only Resultat and Reponse carry data: 32 zero bytes, the
  // result, then a byte, two cardinals and a string as fillers before the enciphered answer.
  const uint8_t zeros[32] = {};
  f->EcrireOctets(zeros, sizeof zeros);
  f->EcrireByte(Resultat);
  f->EcrireByte(0);
  f->EcrireCardinal(0);
  f->EcrireCardinal(0);
  f->EcrireString("");
  TRequeteReseau::EcrireOctets(f, Reponse);
}

void TDemanderAuthentification::LireReponse(IFormatter* f) {
  TCommandeLogin::LireReponse(f);
  uint8_t ignores[32];
  // A negative return is the failure signal, turned into the same exception as the other refused
  // reads.
  if (f->LireOctets(ignores, sizeof ignores) < 0) throw EReadError();
  Resultat = LireResultat(f);
  uint8_t octet = 0;
  uint32_t cardinal = 0;
  std::string texte;
  // These four reads only advance to Reponse, so one variable can serve both cardinals.
  f->LireByte(octet);
  f->LireCardinal(cardinal);
  f->LireCardinal(cardinal);
  f->LireString(texte);
  TRequeteReseau::LireOctets(f, Reponse);
}

// ---- TSeLoguer

void TSeLoguer::EcrireRequete(IFormatter* f) {
  f->EcrireByte(StatutDemande);
  f->EcrireBoolean(Option);
}

void TSeLoguer::LireRequete(IFormatter* f) {
  StatutDemande = LireStatut(f);
  f->LireBoolean(Option);
}

void TSeLoguer::EcrireReponse(IFormatter* f) {
  TCommandeLogin::EcrireReponse(f);
  // Status first, then result; TSignalerReponseLoginClient carries the same two fields in the
  // opposite order, so their code can't be swapped.
  f->EcrireByte(StatutObtenu);
  f->EcrireByte(Resultat);
}

void TSeLoguer::LireReponse(IFormatter* f) {
  TCommandeLogin::LireReponse(f);
  StatutObtenu = LireStatut(f);
  Resultat = LireResultat(f);
}

// ---- the server's notices

void TSignalerClient::Executer(Intf<IResultat>& resultat) { resultat = Erreur(kMsgPasDeServeur); }

void TSignalerClient::EcrireRequete(IFormatter* f) { f->EcrireCardinal(IdentConnexionClient); }

void TSignalerClient::LireRequete(IFormatter* f) { f->LireCardinal(IdentConnexionClient); }

// Here Resultat comes before GenreUtilisateur, while the reply of TDemanderIdentification puts it
// after the identifiers and modes.
void TSignalerReponseIdentificationClient::EcrireRequete(IFormatter* f) {
  TSignalerClient::EcrireRequete(f);
  f->EcrireByte(Resultat);
  f->EcrireByte(GenreUtilisateur);
  f->EcrireCardinal(IdentUtilisateur);
  f->EcrireCardinal(IdentEtendu);
  f->EcrireString(Identite);
}

void TSignalerReponseIdentificationClient::LireRequete(IFormatter* f) {
  TSignalerClient::LireRequete(f);
  Resultat = LireResultat(f);
  GenreUtilisateur = LireGenreUtilisateur(f);
  f->LireCardinal(IdentUtilisateur);
  f->LireCardinal(IdentEtendu);
  f->LireString(Identite);
}

void TSignalerReponseAuthentificationClient::EcrireRequete(IFormatter* f) {
  TSignalerReponseIdentificationClient::EcrireRequete(f);
  // The key follows the whole identification notice, so a field added to that base class moves it
  // for both writer and reader.
  f->EcrireString(CleChiffrement);
}

void TSignalerReponseAuthentificationClient::LireRequete(IFormatter* f) {
  TSignalerReponseIdentificationClient::LireRequete(f);
  f->LireString(CleChiffrement);
}

void TSignalerReponseLoginClient::EcrireRequete(IFormatter* f) {
  TSignalerClient::EcrireRequete(f);
  f->EcrireByte(Resultat);
  f->EcrireByte(StatutObtenu);
}

void TSignalerReponseLoginClient::LireRequete(IFormatter* f) {
  TSignalerClient::LireRequete(f);
  // The result is read before the status, as written above.
  Resultat = LireResultat(f);
  StatutObtenu = LireStatut(f);
}

// ---- TSignalerReconnexion

void TSignalerReconnexion::Executer(Intf<IResultat>& resultat) {
  resultat = nullptr;
  Intf<IGestionnaireLoginClient> gestionnaire;
  if (!TSingletonDictionnaireExtensions::TryGet(gestionnaire) || !gestionnaire) {
    resultat = Erreur(kMsgPasDeGestionnaireLoginClient);
    return;
  }
  // The relogin runs within this call, and `resultat` stays null whatever state it leaves.
  gestionnaire->Reloguer(true);
}

// The shared bases TCommandeLogin and TSignalerClient get no registration of their own here; a new
// concrete command needs its line. Only TSignalerReconnexion goes through DeclarerOrdreRecevable,
// being the one order this program accepts from the server.
void InitialiserUnitesCommandesLogin() {
  TObjetSerialisable::GarantirMetaInfoClasse<TDemanderIdentification>();
  TObjetSerialisable::GarantirMetaInfoClasse<TDemanderAuthentification>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSeLoguer>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSeDeloguer>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSignalerReponseIdentificationClient>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSignalerReponseAuthentificationClient>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSignalerReponseLoginClient>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSignalerClientDelogue>();
  DeclarerOrdreRecevable<TSignalerReconnexion>();
}

}  // namespace kc
