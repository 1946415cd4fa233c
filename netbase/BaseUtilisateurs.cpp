/*
 * Holds the tables of the users base and converts them to and from its file. TBaseXiUTI creates
 * the tables and runs their synchronisation; TNetBaseUTI declares a reader for each table
 * according to the file's version. A reader copies the shared fields, then turns references from
 * the file's Ident into record numbers, or back when writing. This needs the referenced table to
 * be filled already, so tables are declared with the referenced ones first. Below version 4,
 * server profiles become data servers and a translation lets the assignments follow them. Separate
 * blocks carry the servers' states, and an outermost commit saves the file.
 */
#include "netbase/BaseUtilisateurs.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/stream/Formatter.h"
#include "core/text/Format.h"
#include "core/text/Hexa.h"
#include "netbase/Commandes.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/FichierNetBase.h"

namespace kc {

// ---------------------------------------------------------------------------
// Display queries

std::string TRequetesVisuServeurDonnees::NomSystemeServeur(uint32_t numero) const {
  TypeServeurDonnees s;
  if (!FServeurs || !FServeurs->LireArticle(numero, s)) return {};
  return s.NomSysteme;
}

std::string TRequetesVisuServeurSecondaire::LibelleServeurSecondaire(uint32_t numero) const {
  TypeServeurSecondaire s;
  if (!FSecondaires || !FSecondaires->LireArticle(numero, s)) return "???";
  std::string serveur = "???";
  TypeServeurDonnees d;
  if (FServeurs && FServeurs->LireArticle(s.NumeroServeurDonnees, d)) serveur = d.NomPublie.empty() ? d.NomSysteme : d.NomPublie;
  return Format("%s(%s)", {s.NomPublie, serveur});
}

// ---------------------------------------------------------------------------
// TBaseXiUTI

void TBaseXiUTI::CreerTables() {
  // The order is a dependency: a table receives the pointers of the tables it refers to, so these
  // must be created first. Moving FGroupes above FParvanel, for example, would pass a pointer that
  // is not set yet.
  FParvanel = AjouterNouvelleTable<TXiParvanel>();
  FGroupes = AjouterNouvelleTable<TXiGroupeUtilisateurs>(FParvanel);
  FServeurs = AjouterNouvelleTable<TXiServeurDonnees>();
  FSecondaires = AjouterNouvelleTable<TXiServeurSecondaire>(FServeurs);
  FUtilisateurs = AjouterNouvelleTable<TXiUtilisateur>(FParvanel);
  FAffectations = AjouterNouvelleTable<TXiAffectationUtilisateur>(FGroupes, FServeurs, FUtilisateurs);
}

void TBaseXiUTI::CreerRequetesVisu() {
  // The queries are given the table pointers themselves, so CreerTables must have run before.
  FVisuServeurs = AjouterNouvellesRequetes<TRequetesVisuServeurDonnees>(FServeurs);
  FVisuSecondaires = AjouterNouvellesRequetes<TRequetesVisuServeurSecondaire>(FSecondaires, FServeurs);
}

void TBaseXiUTI::DebuterMiseAJour() {
  // Has to be paired with TerminerMiseAJour, which lifts the inhibition set here. Without a
  // publisher both do nothing.
  if (Publisher()) Publisher()->InhiberEvenementsBase();
}

void TBaseXiUTI::TerminerMiseAJour() {
  if (Publisher()) Publisher()->DesinhiberEvenementsBase();
}

void TBaseXiUTI::MarquerNonSynchronises() {
  // This method, SynchroniserDepuis and SupprimerNonSynchronises go through the same six tables; a
  // table added to CreerTables needs its line in each of the three.
  FParvanel->MarquerNonSynchronises();
  FUtilisateurs->MarquerNonSynchronises();
  FGroupes->MarquerNonSynchronises();
  FServeurs->MarquerNonSynchronises();
  FSecondaires->MarquerNonSynchronises();
  FAffectations->MarquerNonSynchronises();
}

void TBaseXiUTI::SynchroniserDepuis(TBaseXiUTI& source) {
  // Tables that others refer to come first: Parvanel before the users and groups, the data servers
  // before the secondary servers, and the assignments, which refer to three tables, last.
  FParvanel->SynchroniserDepuis(*source.FParvanel);
  FUtilisateurs->SynchroniserDepuis(*source.FUtilisateurs);
  FGroupes->SynchroniserDepuis(*source.FGroupes);
  FServeurs->SynchroniserDepuis(*source.FServeurs);
  FSecondaires->SynchroniserDepuis(*source.FSecondaires);
  FAffectations->SynchroniserDepuis(*source.FAffectations);
}

void TBaseXiUTI::SupprimerNonSynchronises() {
  FParvanel->SupprimerNonSynchronises();
  FUtilisateurs->SupprimerNonSynchronises();
  FGroupes->SupprimerNonSynchronises();
  FServeurs->SupprimerNonSynchronises();
  FSecondaires->SupprimerNonSynchronises();
  FAffectations->SupprimerNonSynchronises();
}

// ---------------------------------------------------------------------------
// References

namespace {

// The table may be null, so the error messages take a replacement text from the caller instead of
// dereferencing it.
std::string NomTable(TXiClientServeur_* table, const char* absente) { return table ? table->NomClasse() : absente; }

std::string TexteArticleInexistant(TXiClientServeur_* table) {
  return table ? Format("Article inexistant %s", {table->NomClasse()}) : std::string("Table inexistante");
}

}  // namespace

// Turns an Ident read from the file into a record number. The cases are tried in order: a match
// gives its number, an empty optional reference gives 0, then the default is used if there is one,
// and otherwise an error is recorded. An optional reference is excused only when it is 0: Ident 7
// with no such record is an error even when obligatoire is false.
uint32_t ResoudreReference(TXiClientServeur_* table, uint32_t ident, bool obligatoire, TXiClientServeur_* tableSource,
                           Intf<IResultat>& erreurs, bool avecDefaut, uint32_t defaut) {
  if (ident != 0 && table) {
    // A result of 0 means the Ident is unknown and falls through to the cases below.
    if (uint32_t n = table->NumeroDeIdent(ident)) return n;
  }
  // Tested before the default, so an empty optional reference stays 0 even when a default is
  // supplied.
  if (ident == 0 && !obligatoire) return 0;
  if (avecDefaut) return defaut;
  // The failure is recorded in erreurs, not thrown: the caller receives 0 and goes on with the
  // rest of its record. The outer text names the table that holds the reference, the inner one the
  // table searched and the Ident.
  AjouterErreurSous(erreurs,
                    Format("Erreur conversion déserialisation %s", {NomTable(tableSource, "Table obsolète et supprimée")}),
                    NouvelleErreur(Format("%s - IDENT = %d", {TexteArticleInexistant(table), static_cast<int64_t>(ident)})).get());
  return 0;
}

// The reverse of ResoudreReference, used when writing: a record number becomes the Ident stored in
// the file, with the same order of cases and the same treatment of errors.
uint32_t ResoudreReferenceNumero(TXiClientServeur_* table, uint32_t numero, bool obligatoire,
                                 TXiClientServeur_* tableSource, Intf<IResultat>& erreurs, bool avecDefaut,
                                 uint32_t defaut) {
  // The record's existence is checked before its Ident is asked for, so a number whose record is
  // gone ends as a missing reference.
  if (numero != 0 && table && table->ArticleExiste(numero)) {
    if (uint32_t i = table->IdentDeNumero(numero)) return i;
  }
  if (numero == 0 && !obligatoire) return 0;
  if (avecDefaut) return defaut;
  AjouterErreurSous(erreurs,
                    Format("Erreur conversion sérialisation %s", {NomTable(tableSource, "Table obsolète et supprimée")}),
                    NouvelleErreur(Format("%s - Numero = %d", {TexteArticleInexistant(table), static_cast<int64_t>(numero)})).get());
  return 0;
}

// ---------------------------------------------------------------------------
// Network tables

template <class R, class F>
TNetXiBaseUtilisateursType<R, F>::TNetXiBaseUtilisateursType(TNetBaseUTI* base, TXiClientServeur<R>* xi,
                                                             std::string nom)
    : TNetXiTrans(base, xi, std::move(nom), {}, std::make_unique<TSerialiseurEnregistrementCodec<F>>()),
      FBaseUTI(base) {}

// Default for readers that do not override it: TNetUtilisateurAncien and
// TNetGroupeUtilisateursAncien rely on it to refuse writing, while the readers of the current
// records replace it.
template <class R, class F>
void TNetXiBaseUtilisateursType<R, F>::SerialiserArticle(const R&, F&, uint32_t, Intf<IResultat>&) {
  throw EExceptionSerialisationArticle(Format("%s : un lecteur d'une version antérieure n'écrit pas", {FNom}));
}

namespace {

TBaseXiUTI& BaseXiDe(TNetBaseUTI* base) { return *base->BaseXiUTI(); }

// The fields a table record and its file record share, copied either way.
template <class S, class D>
void CopierParvanel(const S& s, D& d) {
  d.Ident = s.Ident;
  d.Email = s.Email;
  d.MotDePasse = s.MotDePasse;
  d.Guid = s.Guid;
  d.Etat = s.Etat;
  d.Details = s.Details;
}
template <class S, class D>
void CopierServeurDonnees(const S& s, D& d) {
  // Etat is not among the copied fields; the servers' states travel in the blocks of
  // EcrireEtatsServeurs and LireEtatsServeurs.
  d.Ident = s.Ident;
  d.GUID = s.GUID;
  d.NomSysteme = s.NomSysteme;
  d.NomPublie = s.NomPublie;
  d.FichierBase = s.FichierBase;
  d.ParametresPublication = s.ParametresPublication;
}
template <class S, class D>
void CopierServeurSecondaire(const S& s, D& d) {
  // The reference to the data server is left to the caller, because the table record holds a
  // number and the file record an Ident; a plain copy would mix the two.
  d.Ident = s.Ident;
  d.GUID = s.GUID;
  d.NomPublie = s.NomPublie;
  d.Genre = s.Genre;
  d.ParametresPublication = s.ParametresPublication;
}
template <class S, class D>
void CopierUtilisateur(const S& s, D& d) {
  // The Parvanel reference and Synchronise are left out: the first has to be resolved, the second
  // is set by the reader.
  d.Ident = s.Ident;
  d.GenreUtilisateur = s.GenreUtilisateur;
  d.Civilite = s.Civilite;
  d.Nom = s.Nom;
  d.Prenom = s.Prenom;
  d.LoginUtilisateur = s.LoginUtilisateur;
  d.MotDePasse = s.MotDePasse;
  d.MDPModifiable = s.MDPModifiable;
  d.AdminPotentiel = s.AdminPotentiel;
  d.Email = s.Email;
  d.NumTelephoneFixe = s.NumTelephoneFixe;
  d.NumTelephonePortable = s.NumTelephonePortable;
  d.IdentifiantLDAP = s.IdentifiantLDAP;
  d.IdentifiantCAS = s.IdentifiantCAS;
}
template <class S, class D>
void CopierGroupe(const S& s, D& d) {
  // Autorisations is left to the callers, since it is an enumeration in the table record and a
  // cardinal in the file record.
  d.Ident = s.Ident;
  d.Nom = s.Nom;
  d.ConnexionAutorisee = s.ConnexionAutorisee;
  d.Droits = s.Droits;
  d.DeconnexionAuto = s.DeconnexionAuto;
  d.DelaiDeconnexion = s.DelaiDeconnexion;
}

class TNetParvanelUTI : public TNetXiBaseUtilisateursType<TypeParvanel, TypeNetParvanel> {
 public:
  explicit TNetParvanelUTI(TNetBaseUTI* base)
      : TNetXiBaseUtilisateursType(base, BaseXiDe(base).XiParvanel(), "Parvanel") {}
  void DeserialiserArticle(const TypeNetParvanel& f, TypeParvanel& x, int32_t, Intf<IResultat>&) override {
    CopierParvanel(f, x);
  }
  void SerialiserArticle(const TypeParvanel& x, TypeNetParvanel& f, uint32_t, Intf<IResultat>&) override {
    // The record is reset first, so a field that the copy does not set holds its default and not
    // what the buffer contained before. The other writers below do the same.
    f = TypeNetParvanel{};
    CopierParvanel(x, f);
  }
};

class TNetServeurDonnees : public TNetXiBaseUtilisateursType<TypeServeurDonnees, TypeNetServeurDonnees> {
 public:
  explicit TNetServeurDonnees(TNetBaseUTI* base)
      : TNetXiBaseUtilisateursType(base, BaseXiDe(base).XiServeurDonnees(), "ServeurDonnees") {}
  // Data servers made from the server profiles of an older file are in the
  // table before its section: the counter read never goes below them.
  void LireEntete(IFormatter* formateur, Intf<IResultat>& erreurs) override {
    // The counter is noted before the header replaces it. With 5 before and 3 in the header it
    // goes back to 5; with 9 in the header it stays at 9. Without this, a new data server could
    // receive an Ident already given to a converted profile.
    const uint32_t avant = FXi->CompteurIdent();
    TNetXiBaseUtilisateursType::LireEntete(formateur, erreurs);
    if (FXi->CompteurIdent() < avant) FXi->SetCompteurIdent(avant);
  }
  void DeserialiserArticle(const TypeNetServeurDonnees& f, TypeServeurDonnees& x, int32_t, Intf<IResultat>&) override {
    CopierServeurDonnees(f, x);
  }
  void SerialiserArticle(const TypeServeurDonnees& x, TypeNetServeurDonnees& f, uint32_t, Intf<IResultat>&) override {
    f = TypeNetServeurDonnees{};
    CopierServeurDonnees(x, f);
  }
};

class TNetServeurSecondaire : public TNetXiBaseUtilisateursType<TypeServeurSecondaire, TypeNetServeurSecondaire> {
 public:
  explicit TNetServeurSecondaire(TNetBaseUTI* base)
      : TNetXiBaseUtilisateursType(base, BaseXiDe(base).XiServeurSecondaire(), "ServeurSecondaire") {}
  void DeserialiserArticle(const TypeNetServeurSecondaire& f, TypeServeurSecondaire& x, int32_t,
                           Intf<IResultat>& e) override {
    CopierServeurSecondaire(f, x);
    // The reference is mandatory, so an Ident of 0 is an error too. The data servers must already
    // be in their table when this section is read.
    x.NumeroServeurDonnees = ResoudreReference(BaseXiDe(FBaseUTI).XiServeurDonnees(), f.IdentServeurDonnees, true, FXi, e);
  }
  void SerialiserArticle(const TypeServeurSecondaire& x, TypeNetServeurSecondaire& f, uint32_t,
                         Intf<IResultat>& e) override {
    f = TypeNetServeurSecondaire{};
    CopierServeurSecondaire(x, f);
    // A data server that no longer exists is reported in e, and the file record then holds 0.
    f.IdentServeurDonnees =
        ResoudreReferenceNumero(BaseXiDe(FBaseUTI).XiServeurDonnees(), x.NumeroServeurDonnees, true, FXi, e);
  }
};

// --- users

class TNetUtilisateur : public TNetXiBaseUtilisateursType<TypeUtilisateur, TypeNetUtilisateur> {
 public:
  explicit TNetUtilisateur(TNetBaseUTI* base)
      : TNetXiBaseUtilisateursType(base, BaseXiDe(base).XiUtilisateur(), "Utilisateur") {}
  void DeserialiserArticle(const TypeNetUtilisateur& f, TypeUtilisateur& x, int32_t, Intf<IResultat>& e) override {
    CopierUtilisateur(f, x);
    // The reference is optional: 0 means no Parvanel and raises no error, but a nonzero Ident that
    // is not found is still recorded as one.
    x.NumeroParvanel = ResoudreReference(BaseXiDe(FBaseUTI).XiParvanel(), f.IdentParvanel, false, FXi, e);
    // Set by hand because CopierUtilisateur does not cover it; the readers of groups and
    // assignments do the same.
    x.Synchronise = true;
  }
  void SerialiserArticle(const TypeUtilisateur& x, TypeNetUtilisateur& f, uint32_t, Intf<IResultat>& e) override {
    f = TypeNetUtilisateur{};
    CopierUtilisateur(x, f);
    f.IdentParvanel = ResoudreReferenceNumero(BaseXiDe(FBaseUTI).XiParvanel(), x.NumeroParvanel, false, FXi, e);
  }
};

// The older users, over their record F of before 3.0.1, 3.0.2 or 3.0.3.
template <class F>
class TNetUtilisateurAncien : public TNetXiBaseUtilisateursType<TypeUtilisateur, F> {
  using Base = TNetXiBaseUtilisateursType<TypeUtilisateur, F>;

 public:
  explicit TNetUtilisateurAncien(TNetBaseUTI* base) : Base(base, BaseXiDe(base).XiUtilisateur(), "Utilisateur") {}
  void DeserialiserArticle(const F& f, TypeUtilisateur& x, int32_t, Intf<IResultat>& e) override {
    x.Ident = f.Ident;
    x.GenreUtilisateur = EnumerationDeCardinal<TypeGenreUtilisateur>(f.GenreUtilisateur);
    // The choice is made at compile time from the fields of F. A record with Civilite has the name
    // in separate parts; one without has a single NomUtilisateur, which goes whole into Nom and
    // leaves Prenom as it was.
    if constexpr (requires { f.Civilite; }) {
      x.Civilite = f.Civilite;
      x.Nom = f.Nom;
      x.Prenom = f.Prenom;
      x.NumTelephoneFixe = f.NumTelephoneFixe;
      x.NumTelephonePortable = f.NumTelephonePortable;
      x.IdentifiantCAS = f.IdentifiantCAS;
    } else {
      x.Nom = f.NomUtilisateur;
    }
    // The first stored forms: 68 and 28 bytes (raises EConvertError
    // "Valeur héxadécimale incorrecte" for a bad text).
    TypeLoginChiffreV1 login;
    // The stored text has two hexadecimal digits a byte, so 68 bytes take 136 digits for the login
    // and 28 bytes take 56 for the password.
    HexaEnOctetsOuErreur(f.LoginUtilisateurHexa, login.Octets.data(), login.Octets.size());
    // The current type is built from the first form, so users read from an old file and from a
    // recent one end up with the same field type.
    x.LoginUtilisateur = TypeLoginChiffre(login);
    TypeMotDePasseChiffreV1 motDePasse;
    HexaEnOctetsOuErreur(f.MotDePasseHexa, motDePasse.Octets.data(), motDePasse.Octets.size());
    x.MotDePasse = TypeMotDePasseChiffre(motDePasse);
    x.MDPModifiable = f.MDPModifiable;
    x.AdminPotentiel = f.AdminPotentiel;
    x.Email = f.Email;
    x.IdentifiantLDAP = f.IdentifiantLDAP;
    x.Synchronise = true;
    // A record type without IdentParvanel skips this, and the user's reference is left as it was.
    if constexpr (requires { f.IdentParvanel; })
      x.NumeroParvanel = ResoudreReference(BaseXiDe(this->FBaseUTI).XiParvanel(), f.IdentParvanel, false, this->FXi, e);
  }
};

// --- groups

class TNetGroupeUtilisateurs : public TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, TypeNetGroupeUtilisateurs> {
 public:
  explicit TNetGroupeUtilisateurs(TNetBaseUTI* base)
      : TNetXiBaseUtilisateursType(base, BaseXiDe(base).XiGroupeUtilisateurs(), "GroupeUtilisateurs") {}
  void DeserialiserArticle(const TypeNetGroupeUtilisateurs& f, TypeGroupeUtilisateurs& x, int32_t,
                           Intf<IResultat>& e) override {
    CopierGroupe(f, x);
    x.Autorisations = EnumerationDeCardinal<TypeGenreAutorisation>(f.Autorisations);
    x.NumeroParvanel = ResoudreReference(BaseXiDe(FBaseUTI).XiParvanel(), f.IdentParvanel, false, FXi, e);
    x.Synchronise = true;
  }
  void SerialiserArticle(const TypeGroupeUtilisateurs& x, TypeNetGroupeUtilisateurs& f, uint32_t,
                         Intf<IResultat>& e) override {
    f = TypeNetGroupeUtilisateurs{};
    CopierGroupe(x, f);
    // Written as a number and turned back by EnumerationDeCardinal on reading, so the numeric
    // values of the enumeration are part of the file format.
    f.Autorisations = static_cast<uint32_t>(x.Autorisations);
    f.IdentParvanel = ResoudreReferenceNumero(BaseXiDe(FBaseUTI).XiParvanel(), x.NumeroParvanel, false, FXi, e);
  }
};

// The older groups, over their record F of before 3.0.1, 3.0.2 or 4.0.0.
// Their rights go to the business client of the product that wrote the file
// (2 and 4: the first kind).
template <class F>
class TNetGroupeUtilisateursAncien : public TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, F> {
  using Base = TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, F>;

 public:
  explicit TNetGroupeUtilisateursAncien(TNetBaseUTI* base)
      : Base(base, BaseXiDe(base).XiGroupeUtilisateurs(), "GroupeUtilisateurs") {}
  void DeserialiserArticle(const F& f, TypeGroupeUtilisateurs& x, int32_t, Intf<IResultat>& e) override {
    using G = TypeGenreClientMetier;
    x.Ident = f.Ident;
    x.Nom = f.Nom;
    x.Autorisations = EnumerationDeCardinal<TypeGenreAutorisation>(f.Autorisations);
    x.DeconnexionAuto = f.DeconnexionAuto;
    x.DelaiDeconnexion = f.DelaiDeconnexion;
    x.Synchronise = true;
    if constexpr (requires { f.IdentParvanel; })
      x.NumeroParvanel = ResoudreReference(BaseXiDe(this->FBaseUTI).XiParvanel(), f.IdentParvanel, false, this->FXi, e);
    // The product comes from the file being read, not from the running program: it decides which
    // client receives the rights, as these records do not name it.
    const uint32_t produit = this->FBaseUTI->GetProduitEcrivain();
    const bool vespra = produit == 2 || produit == 4;
    const bool admin = x.Autorisations == TypeGenreAutorisation::GA_Admin;
    if constexpr (requires { f.DroitsVespra; }) {
      // A record with two sets of rights. Product 4 has its Vespra rights in Droits, and
      // DroitsVespra is then not used; for other products, 2 included, Droits goes to the first
      // client and DroitsVespra to the second.
      if (produit == 4) {
        x.Droits[G::GCM_VESPRA] = f.Droits;
      } else {
        x.Droits[G::GCM_ZIZAZOVAREZ] = f.Droits;
        x.Droits[G::GCM_VESPRA] = f.DroitsVespra;
      }
      // Connection is opened for the client of the writing product, and for both when the group is
      // an administrators' one. A plain group written by product 2 gets GCM_VESPRA alone; one
      // written by product 1 gets GCM_ZIZAZOVAREZ alone.
      x.ConnexionAutorisee[G::GCM_VESPRA] = admin || vespra;
      x.ConnexionAutorisee[G::GCM_ZIZAZOVAREZ] = admin || !vespra;
    } else if (admin) {
      // With a single set of rights, an administrators' group is opened to both clients and Droits
      // is not copied.
      x.ConnexionAutorisee[G::GCM_VESPRA] = true;
      x.ConnexionAutorisee[G::GCM_ZIZAZOVAREZ] = true;
    } else {
      // A plain group gets its rights and its connection for one client; the other keeps the
      // values the record started with.
      const G genre = vespra ? G::GCM_VESPRA : G::GCM_ZIZAZOVAREZ;
      x.Droits[genre] = f.Droits;
      x.ConnexionAutorisee[genre] = true;
    }
  }
};

// --- assignments

class TNetAffectationUtilisateur
    : public TNetXiBaseUtilisateursType<TypeAffectationUtilisateur, TypeNetAffectationUtilisateur> {
 public:
  explicit TNetAffectationUtilisateur(TNetBaseUTI* base)
      : TNetXiBaseUtilisateursType(base, BaseXiDe(base).XiAffectationUtilisateur(), "AffectationUtilisateur") {}
  void DeserialiserArticle(const TypeNetAffectationUtilisateur& f, TypeAffectationUtilisateur& x, int32_t,
                           Intf<IResultat>& e) override {
    TBaseXiUTI& b = BaseXiDe(FBaseUTI);
    x.Ident = f.Ident;
    // The three references are mandatory and resolved one after the other, so an assignment with
    // two unknown Idents records two errors. The servers, users and groups must all have been read
    // before.
    x.NumeroServeurDonnees = ResoudreReference(b.XiServeurDonnees(), f.IdentServeurDonnees, true, FXi, e);
    x.NumeroUtilisateur = ResoudreReference(b.XiUtilisateur(), f.IdentUtilisateur, true, FXi, e);
    x.NumeroGroupeUtilisateurs = ResoudreReference(b.XiGroupeUtilisateurs(), f.IdentGroupeUtilisateurs, true, FXi, e);
    x.Synchronise = true;
  }
  void SerialiserArticle(const TypeAffectationUtilisateur& x, TypeNetAffectationUtilisateur& f, uint32_t,
                         Intf<IResultat>& e) override {
    TBaseXiUTI& b = BaseXiDe(FBaseUTI);
    f = TypeNetAffectationUtilisateur{};
    f.Ident = x.Ident;
    f.IdentServeurDonnees = ResoudreReferenceNumero(b.XiServeurDonnees(), x.NumeroServeurDonnees, true, FXi, e);
    f.IdentUtilisateur = ResoudreReferenceNumero(b.XiUtilisateur(), x.NumeroUtilisateur, true, FXi, e);
    f.IdentGroupeUtilisateurs =
        ResoudreReferenceNumero(b.XiGroupeUtilisateurs(), x.NumeroGroupeUtilisateurs, true, FXi, e);
  }
};

// Below version 4 the data server of an assignment is a server profile: its
// Ident goes through the translation to the data server made from it; with
// no translation the assignment is dropped.
class TNetAffectationUtilisateurAvant_4_0_0 : public TNetAffectationUtilisateur {
 public:
  using TNetAffectationUtilisateur::TNetAffectationUtilisateur;
  void DeserialiserArticle(const TypeNetAffectationUtilisateur& f, TypeAffectationUtilisateur& x, int32_t genre,
                           Intf<IResultat>& e) override {
    TDictionnaireConvertisseurs* c = FBaseUTI->Convertisseurs();
    // The key is absent when Convertir has removed it, which happens in single-server mode once
    // the table already holds a data server.
    if (!c || !c->ContainsKey(TNetBaseUTI::kTranslationProfils)) {
      // This result takes the place of e instead of being added to it as ResoudreReference does,
      // and x is left unfilled.
      e = Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(
          Nouveau<TErreurAbandonLectureArticle>(std::string("Affectation sans serveur de données")))));
      return;
    }
    // Work is done on a copy because f is constant. Only the server Ident changes: if profile 3
    // became the data server with Ident 12, the inherited method receives 12 and resolves it as
    // for a current file.
    TypeNetAffectationUtilisateur traduit = f;
    traduit.IdentServeurDonnees = c->Translater(TNetBaseUTI::kTranslationProfils, f.IdentServeurDonnees);
    TNetAffectationUtilisateur::DeserialiserArticle(traduit, x, genre, e);
  }
  // Needed because this class derives from the current reader, whose writer it would otherwise
  // inherit.
  void SerialiserArticle(const TypeAffectationUtilisateur&, TypeNetAffectationUtilisateur&, uint32_t,
                         Intf<IResultat>&) override {
    throw EExceptionSerialisationArticle("AffectationUtilisateur : un lecteur d'une version antérieure n'écrit pas");
  }
};

// The server profiles of files below version 4 (no Xi table): each becomes a
// data server, so that the assignments can follow it.
class TNetProfilServeurAvant_4_0_0 : public TNetXiTrans {
 public:
  explicit TNetProfilServeurAvant_4_0_0(TNetBaseUTI* base)
      : TNetXiTrans(base, nullptr, "ProfilServeur", {},
                    std::make_unique<TSerialiseurEnregistrementCodec<TypeNetProfilServeurAvant_4_0_0>>()),
        FBaseUTI(base) {}
  // There is no table to fill, so both conversions are empty; the work is done in
  // LireEnregistrement as each profile arrives.
  void ConvertirVersArticleXi(const void*, void*, int32_t, Intf<IResultat>&) override {}
  void ConvertirVersArticleFichier(const void*, void*, bool, uint32_t, Intf<IResultat>&) override {}
  void LireEnregistrement(IFormatter* formateur, void* enregistrement) override {
    // The inherited call has to come first, as it fills the buffer that Convertir uses. The cast
    // below matches the record type of the codec given to the constructor.
    TNetXiTrans::LireEnregistrement(formateur, enregistrement);
    Convertir(*static_cast<const TypeNetProfilServeurAvant_4_0_0*>(enregistrement));
  }

 private:
  void Convertir(const TypeNetProfilServeurAvant_4_0_0& profil) {
    TXiServeurDonnees* serveurs = BaseXiDe(FBaseUTI).XiServeurDonnees();
    TDictionnaireConvertisseurs* c = FBaseUTI->Convertisseurs();
    uint32_t numero = 0;
    if (serveurs->ModeMonoServeur) {
      if (serveurs->GetNbArticles() != 0) {
        // The profile is not matched with the data server already present. Removing the
        // translation makes TNetAffectationUtilisateurAvant_4_0_0 drop the assignments it reads
        // afterwards.
        if (c) c->Supprimer(TNetBaseUTI::kTranslationProfils);
        return;
      }
      // With an empty table the base creates its own initial data server, and its number is picked
      // up from NumeroServeurMono; the name, port and host of the profile are not used.
      BaseXiDe(FBaseUTI).CreerArticlesInitiaux(&typeid(TXiServeurDonnees), false);
      numero = serveurs->NumeroServeurMono;
    } else {
      TypeServeurDonnees s;
      serveurs->InitialiserArticle(s);
      // A profile has one name, which serves as both system and published name.
      s.NomSysteme = profil.Nom;
      s.NomPublie = profil.Nom;
      do {
        // A new GUID is drawn for as long as the index already holds one like it.
        s.GUID = NouveauGUID().ToString();
      } while (serveurs->FIndexGUID->ChercherNumero(s) != 0);
      s.ParametresPublication.PortTcpEcoute = profil.PortTcpEcoute;
      s.ParametresPublication.NomMachineLocal = profil.PosteHote;
      try {
        numero = serveurs->Creer(s);
      } catch (const std::exception&) {
        // A data server that cannot be created does not stop the reading: 0 means this profile
        // gets no translation, and the following ones are still converted.
        numero = 0;
      }
    }
    // The translation goes from Ident to Ident, not to the record number, because the assignment's
    // reader resolves the result as an Ident.
    if (numero != 0 && c) c->AjouterTranslation(TNetBaseUTI::kTranslationProfils, profil.Ident, serveurs->IdentDeNumero(numero));
  }

  TNetBaseUTI* FBaseUTI;
};

// The reader of a table for the file version: the first whose threshold is
// above the version, else the current class.
template <class T>
TPossede<TNetXi> Nouvelle(TNetBaseUTI* base) {
  return TPossede<TNetXi>(Nouveau<T>(base));
}

}  // namespace

// ---------------------------------------------------------------------------
// TNetBaseUTI

TNetBaseUTI::TNetBaseUTI(TBaseXiUTI* baseXi, Intf<IPersonnalisationNetBase> instanciateur,
                         TGestionnaireInvocateursMultiples* evenements, uint32_t options)
    : TNetBaseTrans(0, baseXi, options, std::move(instanciateur), evenements), FBaseXiUTI(baseXi) {}

TNetBaseUTI::~TNetBaseUTI() = default;

void TNetBaseUTI::DefinirVersion(uint8_t produit, uint8_t sousVersion, uint16_t produitsAcceptes) {
  // Only the last part of the version comes from the caller; the first three are fixed at 4.0.0,
  // the threshold above which DeclarerNetDonnees chooses the current readers.
  FVersionCourante = TypeVersion{4, 0, 0, sousVersion};
  FProduit = produit;
  FProduitsAcceptes = produitsAcceptes;
}

bool TNetBaseUTI::AccepteProduit(uint32_t produit) const {
  // Bit n of the mask accepts product n: a mask of 20 (16 + 4) accepts products 4 and 2. The limit
  // of 15 matches the 16 bits of the mask and keeps the shift within the width of the integer. The
  // base's own product is accepted whatever the mask.
  return produit == FProduit || (produit <= 15 && (FProduitsAcceptes & (1u << produit)) != 0);
}

void TNetBaseUTI::CopierParametresFichier(TNetBase& source) {
  TNetBaseTrans::CopierParametresFichier(source);
  // The current version is taken over only from another users base; the cast gives null for other
  // kinds. The product and its mask are not copied.
  if (auto* uti = dynamic_cast<TNetBaseUTI*>(&source)) FVersionCourante = uti->FVersionCourante;
}

int32_t TNetBaseUTI::VerifierFichier(const TListeNetFormatterClass& liste, int32_t code, TNetFormatterClass classe,
                                     const TypeVersion& version, uint32_t produit, Intf<IResultat>& erreur) {
  const int32_t v = TNetBaseTrans::VerifierFichier(liste, code, classe, version, produit, erreur);
  // Exactly 0 becomes 1; other results, and erreur, pass through unchanged.
  return v == 0 ? 1 : v;
}

void TNetBaseUTI::CreerTransaction(bool simulation, Intf<ITransactionBase>& transaction) {
  // The users base has its own transaction class because its Commit also saves the file.
  transaction =
      Intf<ITransactionBase>(static_cast<ITransactionNetBase*>(Nouveau<TNetTransactionBaseUTI>(this, simulation)));
}

void TNetBaseUTI::SetGestionnairesArticlesInitiaux(Intf<IGestionnaireArticlesInitiaux> serveurs,
                                                   Intf<IGestionnaireArticlesInitiaux> secondaires,
                                                   Intf<IGestionnaireArticlesInitiaux> utilisateurs,
                                                   Intf<IGestionnaireArticlesInitiaux> groupes,
                                                   Intf<IGestionnaireArticlesInitiaux> affectations) {
  // Kept in fields because DeclarerNetDonnees passes them back here to register them again. The
  // parameters are taken by value, so that call moves copies into the fields they came from. A
  // null manager is stored but not registered.
  FGestServeurs = std::move(serveurs);
  FGestSecondaires = std::move(secondaires);
  FGestUtilisateurs = std::move(utilisateurs);
  FGestGroupes = std::move(groupes);
  FGestAffectations = std::move(affectations);
  // Registered at once as well: a base that is never read still has them.
  if (FGestServeurs) FBaseXiUTI->DeclarerGestionnaireArticlesInitiaux<TXiServeurDonnees>(FGestServeurs);
  if (FGestSecondaires) FBaseXiUTI->DeclarerGestionnaireArticlesInitiaux<TXiServeurSecondaire>(FGestSecondaires);
  if (FGestUtilisateurs) FBaseXiUTI->DeclarerGestionnaireArticlesInitiaux<TXiUtilisateur>(FGestUtilisateurs);
  if (FGestGroupes) FBaseXiUTI->DeclarerGestionnaireArticlesInitiaux<TXiGroupeUtilisateurs>(FGestGroupes);
  if (FGestAffectations)
    FBaseXiUTI->DeclarerGestionnaireArticlesInitiaux<TXiAffectationUtilisateur>(FGestAffectations);
}

void TNetBaseUTI::DeclarerNetDonnees() {
  TNetBaseTrans::DeclarerNetDonnees();
  const TypeVersion& v = VersionFichier();
  const TypeVersion aucune;
  // The declarations follow the references: Parvanel and the data servers come before the tables
  // that point to them, and the assignments come last.
  DeclarerNetXi(FBaseXiUTI->XiParvanel(), aucune, [this] { return Nouvelle<TNetParvanelUTI>(this); });
  if (v < TypeVersion{4}) {
    // The profiles are declared ahead of the data servers they create, and so ahead of the
    // assignments that need their translation.
    DeclarerNetXi(nullptr, aucune, [this] { return Nouvelle<TNetProfilServeurAvant_4_0_0>(this); });
    // Without converters there is nowhere to keep the translation, and the reader of the
    // assignments then drops each one.
    if (Convertisseurs()) Convertisseurs()->AjouterTranslateurCardinal(kTranslationProfils);
  }
  DeclarerNetXi(FBaseXiUTI->XiServeurDonnees(), aucune, [this] { return Nouvelle<TNetServeurDonnees>(this); });
  DeclarerNetXi(FBaseXiUTI->XiServeurSecondaire(), aucune, [this] { return Nouvelle<TNetServeurSecondaire>(this); });
  DeclarerNetXi(FBaseXiUTI->XiUtilisateur(), aucune, [this, &v]() -> TPossede<TNetXi> {
    // The thresholds rise, so the first test that passes gives the right record. A 2.5 file stops
    // at the first; a 3.0.1 file is not below 3.0.1 and stops at the second; a 3.0.3 file passes
    // the three and uses the current reader. A new threshold must keep this order.
    if (v < TypeVersion{3, 0, 1}) return Nouvelle<TNetUtilisateurAncien<TypeNetUtilisateurAvant_3_0_1>>(this);
    if (v < TypeVersion{3, 0, 2}) return Nouvelle<TNetUtilisateurAncien<TypeNetUtilisateurAvant_3_0_2>>(this);
    if (v < TypeVersion{3, 0, 3}) return Nouvelle<TNetUtilisateurAncien<TypeNetUtilisateurAvant_3_0_3>>(this);
    return Nouvelle<TNetUtilisateur>(this);
  });
  DeclarerNetXi(FBaseXiUTI->XiGroupeUtilisateurs(), aucune, [this, &v]() -> TPossede<TNetXi> {
    // The thresholds differ from those of the users: a 3.0.3 file takes the current reader for its
    // users but still the one of before 4.0.0 for its groups.
    if (v < TypeVersion{3, 0, 1})
      return Nouvelle<TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_3_0_1>>(this);
    if (v < TypeVersion{3, 0, 2})
      return Nouvelle<TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_3_0_2>>(this);
    if (v < TypeVersion{4, 0, 0})
      return Nouvelle<TNetGroupeUtilisateursAncien<TypeNetGroupeUtilisateursAvant_4_0_0>>(this);
    return Nouvelle<TNetGroupeUtilisateurs>(this);
  });
  DeclarerNetXi(FBaseXiUTI->XiAffectationUtilisateur(), aucune, [this, &v]() -> TPossede<TNetXi> {
    // The file record is the same on both sides of version 4; what changes is that the server
    // Ident names a profile below it.
    if (v < TypeVersion{4}) return Nouvelle<TNetAffectationUtilisateurAvant_4_0_0>(this);
    return Nouvelle<TNetAffectationUtilisateur>(this);
  });
  AjouterNouvelleNetDonnee<TNetDonneeNotification>(this);
  SetGestionnairesArticlesInitiaux(FGestServeurs, FGestSecondaires, FGestUtilisateurs, FGestGroupes,
                                   FGestAffectations);
}

void TNetBaseUTI::OuvrirFichiers(const std::vector<TypeModeOuvertureFichier>& modes, IEcouteurOuvertureFichier* ecouteur,
                                 IGestionRecuperationBackup* backup) {
  try {
    TNetBaseTrans::OuvrirFichiers(modes, ecouteur, backup);
  } catch (const EExceptionVerrouillageFichier&) {
    // The lock handler learns of the failure before the exception goes on to the caller. Other
    // exceptions pass without telling it anything.
    if (FGestionVerrouillage) FGestionVerrouillage->ResultatVerrouillage(this, Fichier(), false);
    throw;
  }
  if (FGestionVerrouillage) FGestionVerrouillage->ResultatVerrouillage(this, Fichier(), true);
}

// --- state blocks

namespace {

// One record's entry in a state block. Etat stays a plain number until AppliquerBloc has checked
// its range.
struct TEntreeEtat {
  uint32_t Ident = 0;
  uint32_t Etat = 0;
};

template <class T>
void EcrireBloc(IFormatter* f, TXiClientServeur<T>& table) {
  f->EcrireInteger(TNetBaseUTI::kEnteteEtats);
  // The count precedes the entries because LireBloc compares it with its own table before reading
  // further.
  f->EcrireInteger(static_cast<int32_t>(table.GetNbArticles()));
  std::vector<uint32_t> numeros = table.GetNumerosArticles();
  // Sorting by record number makes the order of the entries independent of the order in which the
  // table lists them.
  std::sort(numeros.begin(), numeros.end());
  for (uint32_t n : numeros) {
    const T* d = table.Donnees(n);
    f->EcrireCardinal(d->Ident);
    f->EcrireCardinal(static_cast<uint32_t>(d->Etat));
  }
}

// Reads one block whole; nothing is applied here.
std::vector<TEntreeEtat> LireBloc(IFormatter* f, TXiClientServeur_& table) {
  int32_t entete = 0, nombre = 0;
  if (f->LireInteger(entete) < 0 || entete != TNetBaseUTI::kEnteteEtats) throw Exception("décalage");
  // The sign is tested before the conversion, since -1 would become 4294967295. The count must
  // equal that of the local table: a block of 3 entries is refused by a table of 4 records.
  if (f->LireInteger(nombre) < 0 || nombre < 0 || static_cast<uint32_t>(nombre) != table.GetNbArticles())
    throw Exception("décalage entre nombre d'articles");
  // Checked before the vector is sized from a number read in the stream; 8 is the size of an
  // entry's two 32-bit values.
  if (!NombreLuAcceptable(f, nombre, 8)) throw EReadError();
  std::vector<TEntreeEtat> entrees(static_cast<size_t>(nombre));
  for (TEntreeEtat& e : entrees)
    if (f->LireCardinal(e.Ident) < 0 || f->LireCardinal(e.Etat) < 0) throw EReadError();
  return entrees;
}

template <class T>
void AppliquerBloc(TXiClientServeur<T>& table, const std::vector<TEntreeEtat>& entrees) {
  for (const TEntreeEtat& e : entrees) {
    const uint32_t n = table.NumeroDeIdent(e.Ident);
    // An entry with an unknown Ident or a state beyond ES_EnService is passed over, and the
    // entries after it are still applied.
    if (n == 0 || e.Etat > static_cast<uint32_t>(TypeEtatServeur::ES_EnService)) continue;
    T r;
    // The whole record is read first, so that Modifier gets the current values of the other fields
    // and changes the state alone.
    table.LireArticleExistant(n, r);
    r.Etat = static_cast<TypeEtatServeur>(e.Etat);
    table.Modifier(n, r);
  }
}

}  // namespace

void TNetBaseUTI::EcrireEtatsServeurs(IFormatter* formateur) {
  // LireEtatsServeurs expects the two blocks in this order, data servers first.
  EcrireBloc(formateur, *FBaseXiUTI->XiServeurDonnees());
  EcrireBloc(formateur, *FBaseXiUTI->XiServeurSecondaire());
}

void TNetBaseUTI::LireEtatsServeurs(IFormatter* formateur) {
  // Both blocks are read before either is applied: if the second is out of step, the exception
  // leaves both tables as they were.
  const std::vector<TEntreeEtat> serveurs = LireBloc(formateur, *FBaseXiUTI->XiServeurDonnees());
  const std::vector<TEntreeEtat> secondaires = LireBloc(formateur, *FBaseXiUTI->XiServeurSecondaire());
  AppliquerBloc(*FBaseXiUTI->XiServeurDonnees(), serveurs);
  AppliquerBloc(*FBaseXiUTI->XiServeurSecondaire(), secondaires);
}

// ---------------------------------------------------------------------------
// TNetTransactionBaseUTI

void TNetTransactionBaseUTI::Commit() {
  Intf<ITransactionBase> parente;
  GetTransactionParente(parente);
  // Worked out before the inherited commit. A nested transaction leaves the saving to its
  // outermost parent, and a simulation does not save.
  const bool externe = !parente && !EstSimulation();
  TNetTransaction::Commit();
  // Without an open file the commit stays in memory.
  if (!externe || !FBaseUTI->Fichier() || !FBaseUTI->Fichier()->GetFichierOuvert()) return;
  const TypeModeOuvertureFichier mode = FBaseUTI->ModeOuverture();
  // A base opened in no mode, or in one of the two read-only modes, is not written back.
  if (mode == GOF_Aucun || mode == GOF_LectureSeule || mode == GOF_LectureSeuleExclusive) return;
  Intf<IResultat> e;
  // Saving follows the inherited commit, so an exception from that commit leaves the file
  // unwritten.
  FBaseUTI->Enregistrer(0, 0, 0, nullptr, 0, e);
}

}  // namespace kc
