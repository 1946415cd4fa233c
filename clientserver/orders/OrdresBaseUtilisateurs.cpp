/*
 * Carries the users base between server and clients, either as a whole part or as single changes.
 * The fetch command fills a stream in Executer on the answering side, and the asking side loads it
 * with Appliquer. A modification order sends a kind, an Ident and, except for a deletion, a
 * record; its Executer passes them through Appliquer to AppliquerSur, which changes the table, and
 * a change that took place is then announced. References between tables are translated to Idents
 * when written and back to local article numbers when read, through the current users base.
 */
#include "clientserver/orders/OrdresBaseUtilisateurs.h"

#include <algorithm>

#include "clientserver/orders/GestionnaireInterlocuteurs.h"
#include "clientserver/orders/Interlocuteurs.h"
#include "clientserver/orders/ReceptionOrdres.h"
#include "core/object/DictionnaireExtensions.h"
#include "netbase/GestionBaseUtilisateurs.h"

namespace kc {

// Returned by reference so that a caller can install its handler by assignment. It stays empty
// until then, which is why Executer tests it before the call.
std::function<void()>& SurChangementBaseUtilisateurs() {
  static std::function<void()> gestionnaire;
  return gestionnaire;
}

namespace {

// The users base the orders apply to and resolve references through.
TBaseXiUTI* BaseCourante() {
  // Each missing link (manager, net base) gives null instead of an exception; the callers then
  // write or read references as 0 and apply nothing.
  Intf<IGestionNetBaseUtilisateurs> g;
  if (!TSingletonDictionnaireExtensions::TryGet(g) || !g) return nullptr;
  TNetBaseUTI* net = g->GetNetBaseUTI();
  return net ? net->BaseXiUTI() : nullptr;
}

// ---- references: article on this side, Ident on the wire

void EcrireReference(IFormatter* f, TXiClientServeur_* table, uint32_t numero) {
  // Article numbers are local to one base, so they never go on the wire. 0 stands for no
  // reference, and is also written when there is no table to translate with.
  f->EcrireCardinal(table && numero ? table->IdentDeNumero(numero) : 0);
}

// The Ident is read even without a table, so that the fields after it stay aligned; only the
// translation is dropped, giving 0.
uint32_t LireReference(IFormatter* f, TXiClientServeur_* table) {
  uint32_t ident = 0;
  f->LireCardinal(ident);
  return table && ident ? table->NumeroDeIdent(ident) : 0;
}

// ---- bounded reads

template <class E>
E LireEnumeration32(IFormatter* f, E dernier) {
  // Checks the raw integer before the cast, both ends included: 0 and `dernier` pass, -1 and
  // `dernier` + 1 raise EReadError. This suits only enumerations numbered without gaps from 0.
  int32_t v = 0;
  f->LireInteger(v);
  if (v < 0 || v > static_cast<int32_t>(dernier)) throw EReadError();
  return static_cast<E>(v);
}

template <class E>
E LireEnumeration8(IFormatter* f, E dernier) {
  // The byte is unsigned, so the upper bound is the only one to test.
  uint8_t v = 0;
  f->LireByte(v);
  if (v > static_cast<uint8_t>(dernier)) throw EReadError();
  return static_cast<E>(v);
}

void EcrireDroits(IFormatter* f, const std::vector<uint8_t>& droits) {
  // The length is written even when it is 0, since LireDroits reads it in every case.
  f->EcrireInteger(static_cast<int32_t>(droits.size()));
  if (!droits.empty()) f->EcrireOctets(droits.data(), static_cast<int32_t>(droits.size()));
}

void LireDroits(IFormatter* f, std::vector<uint8_t>& droits) {
  int32_t n = 0;
  f->LireInteger(n);
  // The length comes from the wire: a negative one, or one larger than the bytes left, is refused
  // before the vector is sized from it.
  if (n < 0 || !ControlerTailleLue(f, n)) throw EReadError();
  droits.assign(static_cast<size_t>(n), 0);
  if (n > 0 && f->LireOctets(droits.data(), n) < 0) throw EReadError();
}

void EcrireAdresses(IFormatter* f, const std::vector<std::string>& adresses) {
  // The count travels on 16 bits. Without this test 65536 addresses would be announced as 0, and
  // the reader would take their texts for the fields that follow.
  if (adresses.size() > 0xFFFF) throw Exception("Trop d'adresses IP locales");
  f->EcrireWord(static_cast<uint16_t>(adresses.size()));
  for (const std::string& a : adresses) f->EcrireString(a);
}

void LireAdresses(IFormatter* f, std::vector<std::string>& adresses) {
  uint16_t n = 0;
  f->LireWord(n);
  // Each text takes at least its 4-byte length.
  if (!ControlerTailleLue(f, static_cast<int64_t>(n) * 4)) throw EReadError();
  // A count of 1000 gets here only if at least 4000 bytes remain, which keeps this allocation in
  // proportion to the data received.
  adresses.assign(n, std::string());
  for (std::string& a : adresses) f->LireString(a);
}

// The publication parameters; `secondaire` adds Chiffre and Racine after the
// admin port.
void EcrirePublication(IFormatter* f, const TypeParametresPublication& p, bool secondaire) {
  // `secondaire` is not itself written, so writer and reader must pass the same value for the same
  // order; otherwise each field after the admin port is read from the wrong place.
  f->EcrireString(p.AdresseIPEcoute);
  f->EcrireString(p.PortTcpEcoute);
  f->EcrireString(p.AdresseIPEcouteAdmin);
  f->EcrireString(p.PortTcpAdmin);
  if (secondaire) {
    f->EcrireBoolean(p.Chiffre);
    f->EcrireString(p.Racine);
  }
  EcrireAdresses(f, p.AdressesIPLocale);
  f->EcrireString(p.NomMachineLocal);
  f->EcrireString(p.AdressePublique);
  f->EcrireString(p.PortTcpPublic);
  f->EcrireDateTime(p.DateDerniereUtilisation);
}

// Must follow the field order of EcrirePublication exactly. With `secondaire` false, Chiffre and
// Racine keep the values `p` already had.
void LirePublication(IFormatter* f, TypeParametresPublication& p, bool secondaire) {
  f->LireString(p.AdresseIPEcoute);
  f->LireString(p.PortTcpEcoute);
  f->LireString(p.AdresseIPEcouteAdmin);
  f->LireString(p.PortTcpAdmin);
  if (secondaire) {
    f->LireBoolean(p.Chiffre);
    f->LireString(p.Racine);
  }
  LireAdresses(f, p.AdressesIPLocale);
  f->LireString(p.NomMachineLocal);
  f->LireString(p.AdressePublique);
  f->LireString(p.PortTcpPublic);
  f->LireDateTime(p.DateDerniereUtilisation);
}

// The stream writer and reader of the binary formatters.
Intf<IFormatterTypesSimples> TypesSimples(IFormatter* f) {
  // Streams need an interface that not every formatter offers; one without it raises EStreamError
  // here rather than giving the caller a null.
  Intf<IFormatterTypesSimples> types;
  if (!Supports(f, types)) throw EStreamError("Formateur sans flux");
  return types;
}

void EcrireChiffre(IFormatter* f, const TypeValeurChiffree& v) { f->EcrireString(v.GetValeurHexa()); }

void LireChiffre(IFormatter* f, TypeValeurChiffree& v) {
  // A text that SetValeurHexa refuses becomes an EReadError, so that the caller sees malformed
  // input in the same form as a bad length or enumeration.
  std::string texte;
  f->LireString(texte);
  try {
    v.SetValeurHexa(texte);
  } catch (const Exception&) {
    throw EReadError();
  }
}

// The change of one order on a table, step 2 to 5; whether it took place.
// A creation keeps the server's Ident: the table's counter is set just below
// it for the creation, then never left lower than it was.
template <class R>
bool AppliquerSur(TXiClientServeur<R>& xi, TypeGenreModifBU genre, uint32_t ident, R record) {
  // The before and after hooks belong to the net table wrapping `xi`, found by comparing
  // addresses. If no wrapper holds this very table, nothing is changed and the result is false.
  TCustomNetTable* net = nullptr;
  if (Intf<IGestionNetBaseUtilisateurs> g = TSingletonDictionnaireExtensions::TryGet<IGestionNetBaseUtilisateurs>())
    if (TNetBaseUTI* base = g->GetNetBaseUTI())
      for (TNetXi* t : base->Tables())
        if (t->Xi() == &xi) net = t;
  if (!net) return false;
  // A creation has no article yet, so both hooks receive 0 for it, even after it succeeds. An
  // unknown Ident also gives 0, and the cases below then refuse the change.
  const uint32_t numero = genre == GM_Creation ? 0 : (ident ? xi.NumeroDeIdent(ident) : 0);
  net->AvantApplicationCommande(static_cast<int32_t>(genre), numero);
  bool fait = false;
  try {
    switch (genre) {
      case GM_Creation: {
        // An Ident of 0 or one already in the table is refused, so receiving the same creation
        // twice adds only one article. The refusal of 0 also keeps `ident - 1` from wrapping
        // round.
        if (!ident || xi.NumeroDeIdent(ident)) break;
        const uint32_t compteur = xi.CompteurIdent();
        xi.SetCompteurIdent(ident - 1);
        // Caught here and not only by the outer handler, because the counter must be put right
        // after a refusal too; left at `ident - 1`, it could hand out Idents already in use.
        try {
          fait = xi.Creer(record) != 0;
        } catch (const Exception&) {
          fait = false;
        }
        // With a counter of 20 and Ident 12, the counter goes down to 11 for the creation and
        // returns to 20. With a counter of 5 it ends at 12 or more, so that later creations get
        // Idents past the received one.
        xi.SetCompteurIdent(std::max(compteur, std::max(ident, xi.CompteurIdent())));
        break;
      }
      case GM_Modification:
        if (!numero) break;
        // The order's Ident replaces the one in the record, so that the article found by `numero`
        // keeps its identity even if the two received values differ.
        xi.SetIdent(&record, ident);
        xi.Modifier(numero, record);
        fait = true;
        break;
      case GM_Suppression:
        if (!numero) break;
        xi.SupprimerArticle(numero);
        fait = true;
        break;
    }
  } catch (const Exception&) {
    fait = false;  // refused by the table: skipped, not announced
  }
  // Also reached after a refused change, so that the call to AvantApplicationCommande gets its
  // counterpart.
  net->ApresApplicationCommande(static_cast<int32_t>(genre), numero);
  return fait;
}

}  // namespace

// ---- TCommandeRecupererBaseUtilisateurs

TCommandeRecupererBaseUtilisateurs::TCommandeRecupererBaseUtilisateurs(bool libererSurDerniereRef)
    : TCommandeReseauBaseUtilisateurs(libererSurDerniereRef) {}

// Prepares the command on the asking side. It fails at once when no interlocutor is registered,
// and marks the response as expected because the data comes back only there.
TPossede<TCommandeRecupererBaseUtilisateurs> TCommandeRecupererBaseUtilisateurs::Creer(bool profilsServeurs) {
  Intf<IInterlocuteur> interlocuteur = InterlocuteurEnregistre(8);
  if (!interlocuteur) throw Exception("Aucun interlocuteur de la base utilisateurs");
  TPossede<TCommandeRecupererBaseUtilisateurs> c =
      CreerCommande<TCommandeRecupererBaseUtilisateurs>(Intf<IInterface>(interlocuteur.get()));
  c->SetReponseAttendue(true);
  c->FProfilsServeurs = profilsServeurs;
  c->FFlux = std::make_unique<TMemoryStream>();
  return c;
}

// The request holds just the choice of part; the stream travels in the response.
void TCommandeRecupererBaseUtilisateurs::EcrireRequete(IFormatter* f) { f->EcrireBoolean(FProfilsServeurs); }

void TCommandeRecupererBaseUtilisateurs::LireRequete(IFormatter* f) { f->LireBoolean(FProfilsServeurs); }

void TCommandeRecupererBaseUtilisateurs::EcrireReponse(IFormatter* f) {
  TCommandeReseauBaseUtilisateurs::EcrireReponse(f);
  // The choice is sent back with the data, so Appliquer loads the part under the flag that came
  // with the stream.
  f->EcrireBoolean(FProfilsServeurs);
  if (!FFlux) FFlux = std::make_unique<TMemoryStream>();
  // Filling the stream moves its position, so it is put back to the start before the contents are
  // written.
  FFlux->SetPosition(0);
  TypesSimples(f)->EcrireFlux(*FFlux);
}

void TCommandeRecupererBaseUtilisateurs::LireReponse(IFormatter* f) {
  TCommandeReseauBaseUtilisateurs::LireReponse(f);
  f->LireBoolean(FProfilsServeurs);
  if (!FFlux) FFlux = std::make_unique<TMemoryStream>();
  // Emptied first, so that a shorter response leaves no bytes of an earlier one behind it.
  FFlux->SetSize(0);
  FFlux->SetPosition(0);
  TypesSimples(f)->LireFlux(*FFlux);
}

// Runs on the answering side, between LireRequete and EcrireReponse: it fills the stream that the
// response sends. The stream is created when missing, since only Creer prepares one in advance.
void TCommandeRecupererBaseUtilisateurs::Executer(Intf<IResultat>& resultat) {
  resultat = nullptr;
  if (!FFlux) FFlux = std::make_unique<TMemoryStream>();
  Intf<IGestionNetBaseUtilisateurs> g;
  TSingletonDictionnaireExtensions::Get(g);
  g->EcrirePartieDansFlux(*FFlux, FProfilsServeurs);
}

// Runs on the asking side once LireReponse has filled the stream, and loads it into the local
// users base. Without a stream it does nothing.
void TCommandeRecupererBaseUtilisateurs::Appliquer(Intf<IResultat>& resultat) {
  resultat = nullptr;
  if (!FFlux) return;
  Intf<IGestionNetBaseUtilisateurs> g;
  TSingletonDictionnaireExtensions::Get(g);
  g->LirePartieDepuisFlux(*FFlux, FProfilsServeurs);
}

// Sends the request with the synchronous behaviour, then loads the response. Failures do not reach
// the caller as exceptions derived from Exception: they all come back as false.
bool DemanderBaseUtilisateurs(bool profilsServeurs) {
  try {
    TPossede<TCommandeRecupererBaseUtilisateurs> c = TCommandeRecupererBaseUtilisateurs::Creer(profilsServeurs);
    Intf<IResultat> resultat;
    c->Traiter(TComportementSynchrone::Classe(), kAutorisationsRecupererBaseUtilisateurs, resultat);
    // A result object here reports a failure, so the stream is not applied and the local base
    // stays as it was.
    if (resultat) return false;
    c->Appliquer(resultat);
    return !resultat;
  } catch (const Exception&) {
    return false;
  }
}

// ---- modification orders

void TOrdreModificationBaseUtilisateurs::EcrireRequete(IFormatter* f) {
  // The kind goes first because it tells the reader whether a record follows; a deletion is
  // complete with its Ident.
  f->EcrireInteger(static_cast<int32_t>(FGenre));
  f->EcrireCardinal(FIdent);
  if (FGenre != GM_Suppression) EcrireEnregistrement(f);
}

// GM_Suppression is the highest kind accepted. A deletion leaves FEnregistrement untouched, so its
// contents mean nothing for that kind.
void TOrdreModificationBaseUtilisateurs::LireRequete(IFormatter* f) {
  FGenre = LireEnumeration32(f, GM_Suppression);
  f->LireCardinal(FIdent);
  if (FGenre != GM_Suppression) LireEnregistrement(f);
}

void TOrdreModificationBaseUtilisateurs::Executer(Intf<IResultat>& resultat) {
  resultat = nullptr;
  if (TBaseXiUTI* base = BaseCourante()) Appliquer(*base);
  // The handler is called even when there is no base or the table refused the change, so it must
  // not take the call as proof that something changed.
  if (SurChangementBaseUtilisateurs()) SurChangementBaseUtilisateurs()();
}

// users

void TOrdreModificationUtilisateur::EcrireEnregistrement(IFormatter* f) {
  const TypeUtilisateur& r = FEnregistrement;
  TBaseXiUTI* base = BaseCourante();
  f->EcrireCardinal(r.Ident);
  f->EcrireString(r.Civilite);
  f->EcrireString(r.Nom);
  f->EcrireString(r.Prenom);
  // The login and password travel as the hexadecimal text of their stored values, which
  // LireChiffre converts back.
  EcrireChiffre(f, r.LoginUtilisateur);
  EcrireChiffre(f, r.MotDePasse);
  f->EcrireBoolean(r.MDPModifiable);
  f->EcrireBoolean(r.AdminPotentiel);
  f->EcrireInteger(static_cast<int32_t>(r.GenreUtilisateur));
  f->EcrireString(r.Email);
  f->EcrireString(r.NumTelephoneFixe);
  f->EcrireString(r.NumTelephonePortable);
  f->EcrireString(r.IdentifiantLDAP);
  f->EcrireString(r.IdentifiantCAS);
  EcrireReference(f, base ? base->XiParvanel() : nullptr, r.NumeroParvanel);
}

// Reads the fields in the order EcrireEnregistrement writes them. The reference is resolved now
// and not in Appliquer, so the article it points to must already be in the local base when the
// order is read.
void TOrdreModificationUtilisateur::LireEnregistrement(IFormatter* f) {
  TypeUtilisateur& r = FEnregistrement;
  TBaseXiUTI* base = BaseCourante();
  f->LireCardinal(r.Ident);
  f->LireString(r.Civilite);
  f->LireString(r.Nom);
  f->LireString(r.Prenom);
  LireChiffre(f, r.LoginUtilisateur);
  LireChiffre(f, r.MotDePasse);
  f->LireBoolean(r.MDPModifiable);
  f->LireBoolean(r.AdminPotentiel);
  r.GenreUtilisateur = LireEnumeration32(f, TypeGenreUtilisateur::GU_Standard);
  f->LireString(r.Email);
  f->LireString(r.NumTelephoneFixe);
  f->LireString(r.NumTelephonePortable);
  f->LireString(r.IdentifiantLDAP);
  f->LireString(r.IdentifiantCAS);
  r.NumeroParvanel = LireReference(f, base ? base->XiParvanel() : nullptr);
}

// This form is not the wire form and cannot be read back by LireEnregistrement: it leaves out the
// password, the telephone numbers, the LDAP and CAS identifiers and the NumeroParvanel reference.
void TOrdreModificationUtilisateur::SerialiserPourTrace(IFormatter* f, TypeClasseFormatSerialisation) {
  const TypeUtilisateur& r = FEnregistrement;
  f->EcrireInteger(static_cast<int32_t>(FGenre));
  f->EcrireCardinal(FIdent);
  if (FGenre == GM_Suppression) return;
  f->EcrireString(r.Civilite);
  f->EcrireString(r.Nom);
  f->EcrireString(r.Prenom);
  f->EcrireString(r.LoginUtilisateur.GetValeurHexa());
  f->EcrireBoolean(r.MDPModifiable);
  f->EcrireBoolean(r.AdminPotentiel);
  f->EcrireInteger(static_cast<int32_t>(r.GenreUtilisateur));
  f->EcrireString(r.Email);
}

// The announcement depends on the result of AppliquerSur, so a refused or skipped order is not
// passed on.
void TOrdreModificationUtilisateur::Appliquer(TBaseXiUTI& base) {
  TXiUtilisateur* xi = base.XiUtilisateur();
  if (xi && AppliquerSur(*xi, FGenre, FIdent, FEnregistrement)) NotifierChangementUtilisateurs(FGenre, FIdent, *xi);
}

// groups

void TOrdreModificationGroupeUtilisateurs::EcrireEnregistrement(IFormatter* f) {
  const TypeGroupeUtilisateurs& r = FEnregistrement;
  f->EcrireCardinal(r.Ident);
  f->EcrireString(r.Nom);
  f->EcrireInteger(static_cast<int32_t>(r.Autorisations));
  // The sequence of this list is part of the wire format: rights carry no tag for their client
  // kind, so LireEnregistrement must go through the same kinds in the same order.
  for (TypeGenreClientMetier g : {TypeGenreClientMetier::GCM_VESPRA, TypeGenreClientMetier::GCM_ZIZAZOVAREZ}) {
    f->EcrireBoolean(r.ConnexionAutorisee[g]);
    EcrireDroits(f, r.Droits[g]);
  }
  f->EcrireBoolean(r.DeconnexionAuto);
  f->EcrireCardinal(r.DelaiDeconnexion);
}

void TOrdreModificationGroupeUtilisateurs::LireEnregistrement(IFormatter* f) {
  TypeGroupeUtilisateurs& r = FEnregistrement;
  f->LireCardinal(r.Ident);
  f->LireString(r.Nom);
  r.Autorisations = LireEnumeration32(f, TypeGenreAutorisation::GA_Consult);
  for (TypeGenreClientMetier g : {TypeGenreClientMetier::GCM_VESPRA, TypeGenreClientMetier::GCM_ZIZAZOVAREZ}) {
    f->LireBoolean(r.ConnexionAutorisee[g]);
    // Each client kind has its own length, so the two rights tables may differ in size.
    LireDroits(f, r.Droits[g]);
  }
  f->LireBoolean(r.DeconnexionAuto);
  f->LireCardinal(r.DelaiDeconnexion);
}

void TOrdreModificationGroupeUtilisateurs::Appliquer(TBaseXiUTI& base) {
  TXiGroupeUtilisateurs* xi = base.XiGroupeUtilisateurs();
  if (!xi) return;
  // The group's account does not travel: a modification keeps the stored one.
  TypeGroupeUtilisateurs record = FEnregistrement;
  TypeGroupeUtilisateurs stocke;
  // When the Ident is unknown the record keeps its own value, which has no effect since
  // AppliquerSur then refuses the modification. The merge is made on a copy, leaving the received
  // record unchanged.
  if (FGenre == GM_Modification && xi->LireArticle(xi->NumeroDeIdent(FIdent), stocke))
    record.NumeroParvanel = stocke.NumeroParvanel;
  if (AppliquerSur(*xi, FGenre, FIdent, record)) NotifierChangementGroupesUtilisateurs(FGenre, FIdent, *xi);
}

// assignments

void TOrdreModificationAffectationUtilisateur::EcrireEnregistrement(IFormatter* f) {
  // An assignment ties a user to a group on a data server, so the three references are each
  // translated through their own table.
  const TypeAffectationUtilisateur& r = FEnregistrement;
  TBaseXiUTI* base = BaseCourante();
  f->EcrireCardinal(r.Ident);
  EcrireReference(f, base ? base->XiServeurDonnees() : nullptr, r.NumeroServeurDonnees);
  EcrireReference(f, base ? base->XiGroupeUtilisateurs() : nullptr, r.NumeroGroupeUtilisateurs);
  EcrireReference(f, base ? base->XiUtilisateur() : nullptr, r.NumeroUtilisateur);
}

// The three articles must be present locally before this order is read: a creation that arrives
// ahead of its user's, for example, cannot be linked to that user later by Appliquer.
void TOrdreModificationAffectationUtilisateur::LireEnregistrement(IFormatter* f) {
  TypeAffectationUtilisateur& r = FEnregistrement;
  TBaseXiUTI* base = BaseCourante();
  f->LireCardinal(r.Ident);
  r.NumeroServeurDonnees = LireReference(f, base ? base->XiServeurDonnees() : nullptr);
  r.NumeroGroupeUtilisateurs = LireReference(f, base ? base->XiGroupeUtilisateurs() : nullptr);
  r.NumeroUtilisateur = LireReference(f, base ? base->XiUtilisateur() : nullptr);
}

void TOrdreModificationAffectationUtilisateur::Appliquer(TBaseXiUTI& base) {
  TXiAffectationUtilisateur* xi = base.XiAffectationUtilisateur();
  if (xi && AppliquerSur(*xi, FGenre, FIdent, FEnregistrement))
    NotifierChangementAffectationsUtilisateurs(FGenre, FIdent, *xi);
}

// data servers

void TOrdreModificationServeurDonnees::EcrireEnregistrement(IFormatter* f) {
  const TypeServeurDonnees& r = FEnregistrement;
  f->EcrireCardinal(r.Ident);
  f->EcrireString(r.GUID);
  f->EcrireString(r.NomSysteme);
  f->EcrireString(r.NomPublie);
  f->EcrireString(r.FichierBase);
  f->EcrireByte(static_cast<uint8_t>(r.Etat));
  // Passes false, as LireEnregistrement does, so Chiffre and Racine are absent from the bytes.
  EcrirePublication(f, r.ParametresPublication, false);
}

void TOrdreModificationServeurDonnees::LireEnregistrement(IFormatter* f) {
  TypeServeurDonnees& r = FEnregistrement;
  f->LireCardinal(r.Ident);
  f->LireString(r.GUID);
  f->LireString(r.NomSysteme);
  f->LireString(r.NomPublie);
  f->LireString(r.FichierBase);
  r.Etat = LireEnumeration8(f, TypeEtatServeur::ES_EnService);
  LirePublication(f, r.ParametresPublication, false);
}

void TOrdreModificationServeurDonnees::Appliquer(TBaseXiUTI& base) {
  TXiServeurDonnees* xi = base.XiServeurDonnees();
  if (!xi) return;
  // Chiffre and Racine do not travel in this order: a modification keeps them.
  TypeServeurDonnees record = FEnregistrement;
  TypeServeurDonnees stocke;
  // Without this step a modification would overwrite both stored values with those of a record
  // that never received them. A creation has no stored article and takes the record as it is.
  if (FGenre == GM_Modification && xi->LireArticle(xi->NumeroDeIdent(FIdent), stocke)) {
    record.ParametresPublication.Chiffre = stocke.ParametresPublication.Chiffre;
    record.ParametresPublication.Racine = stocke.ParametresPublication.Racine;
  }
  if (AppliquerSur(*xi, FGenre, FIdent, record)) NotifierChangementServeursDonnees(FGenre, FIdent, *xi);
}

// secondary servers

void TOrdreModificationServeurSecondaire::EcrireEnregistrement(IFormatter* f) {
  // Unlike the data server order, this one sends the publication parameters in full, with Chiffre
  // and Racine.
  const TypeServeurSecondaire& r = FEnregistrement;
  TBaseXiUTI* base = BaseCourante();
  f->EcrireCardinal(r.Ident);
  f->EcrireString(r.GUID);
  f->EcrireString(r.NomPublie);
  f->EcrireByte(static_cast<uint8_t>(r.Genre));
  EcrireReference(f, base ? base->XiServeurDonnees() : nullptr, r.NumeroServeurDonnees);
  f->EcrireByte(static_cast<uint8_t>(r.Etat));
  EcrirePublication(f, r.ParametresPublication, true);
}

void TOrdreModificationServeurSecondaire::LireEnregistrement(IFormatter* f) {
  TypeServeurSecondaire& r = FEnregistrement;
  TBaseXiUTI* base = BaseCourante();
  f->LireCardinal(r.Ident);
  f->LireString(r.GUID);
  f->LireString(r.NomPublie);
  // Kind and state are single bytes, each checked against the last value of its own enumeration;
  // the data server reference lies between them and must be read there.
  r.Genre = LireEnumeration8(f, TypeGenreServeurSecondaire::GSS_Relais);
  r.NumeroServeurDonnees = LireReference(f, base ? base->XiServeurDonnees() : nullptr);
  r.Etat = LireEnumeration8(f, TypeEtatServeur::ES_EnService);
  LirePublication(f, r.ParametresPublication, true);
}

// The record is applied without merging in the stored article, since Chiffre and Racine were
// received with it.
void TOrdreModificationServeurSecondaire::Appliquer(TBaseXiUTI& base) {
  TXiServeurSecondaire* xi = base.XiServeurSecondaire();
  if (xi && AppliquerSur(*xi, FGenre, FIdent, FEnregistrement))
    NotifierChangementServeursSecondaires(FGenre, FIdent, *xi);
}

// The five modification orders are declared receivable; the fetch command gets only its class
// information registered here. A new order class needs its own declaration in this list.
void InitialiserUnitesOrdresBaseUtilisateurs() {
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeRecupererBaseUtilisateurs>();
  DeclarerOrdreRecevable<TOrdreModificationUtilisateur>();
  DeclarerOrdreRecevable<TOrdreModificationGroupeUtilisateurs>();
  DeclarerOrdreRecevable<TOrdreModificationAffectationUtilisateur>();
  DeclarerOrdreRecevable<TOrdreModificationServeurDonnees>();
  DeclarerOrdreRecevable<TOrdreModificationServeurSecondaire>();
}

}  // namespace kc
