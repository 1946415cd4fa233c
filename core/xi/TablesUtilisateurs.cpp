/*
 * Applies the rules of the users base: groups, users, data servers, secondary servers and the
 * assignments that tie a user and a server to a group. Lookups fill the indexed fields of a blank
 * record and query an index with it, 0 standing for not found. Rights are worked out from the user
 * through the assignment to the group, with shortcuts for the supervisor and the guest, known by
 * article numbers kept outside the records. Vider zeroes those numbers; CreerEtat and AffecterEtat
 * save and restore them. A synchronisation calls MarquerNonSynchronises, SynchroniserDepuis, then
 * SupprimerNonSynchronises.
 */
#include "core/xi/TablesUtilisateurs.h"

#include <algorithm>

#include "core/base/Ports.h"
#include "core/text/Chaines.h"
#include "platform/Casse.h"
#include "platform/ClientHttp.h"

namespace kc {

namespace {

// A scratch record of a table, given back when it goes out of scope.
struct TRecordTemporaire {
  explicit TRecordTemporaire(TCustomXi& t) : table(t), p(t.PrendreBuffer()) {}
  ~TRecordTemporaire() { table.RendreBuffer(p); }
  TCustomXi& table;
  void* p;
};

// The place of the field "Synchronise" in the table's records.
size_t PlaceSynchronise(const TCustomXi& table) {
  // ChampSynchronise reads this byte as a bool without any check, so a missing field or one of
  // another kind or size is refused here.
  const TInfoChamp* c = table.GetInfosChamps().GetInfoChamp("Synchronise");
  if (!c || c->TypeKind() != TTypeKind::tkEnumeration || c->Size() != 1)
    throw Exception("Table sans champ Synchronise : " + table.NomClasse());
  return c->Offset();
}

bool& ChampSynchronise(void* record, size_t place) {
  return *reinterpret_cast<bool*>(static_cast<char*>(record) + place);
}
bool ChampSynchronise(const void* record, size_t place) {
  return *reinterpret_cast<const bool*>(static_cast<const char*>(record) + place);
}

// Returns a reference into the record, so SynchroniserDepuis rewrites the field by assigning to
// it; the field must be 32 bits wide.
uint32_t& Cardinal(const TInfoChamp* champ, void* record) {
  return *reinterpret_cast<uint32_t*>(champ->Adresse(record));
}

// Copies the states of the client-server level into a users-base state.
std::unique_ptr<TEtatXiUtilisateurs> EtatEtendu(std::unique_ptr<TEtatXi> base) {
  // Only the client-server part is copied; the numbers and FProteges keep their defaults until the
  // calling CreerEtat fills them. The cast is unchecked, so base must really be a
  // TEtatXiClientServeur.
  auto e = std::make_unique<TEtatXiUtilisateurs>();
  static_cast<TEtatXiClientServeur&>(*e) = static_cast<const TEtatXiClientServeur&>(*base);
  return e;
}

}  // namespace

namespace detail {

// First pass of a synchronisation: clears every mark so that, later, a marked article is one that
// the source confirmed. The change is made on a scratch copy handed to Remplacer, not in the
// stored record.
void MarquerNonSynchronises(TXiClientServeur_& table) {
  const size_t place = PlaceSynchronise(table);
  TRecordTemporaire r(table);
  for (uint32_t n : table.GetNumerosArticles()) {
    table.Classe()->Ops.Copier(table.DonneesNumero(n), r.p);
    ChampSynchronise(r.p, place) = false;
    table.Remplacer(n, r.p);
  }
}

// Brings the articles of source into table, matching them by ident because article numbers can
// differ between bases. A known ident replaces the article here, another is inserted. The first
// refusal throws, and changes already made are not undone here.
void SynchroniserDepuis(TXiClientServeur_& table, TXiClientServeur_& source, uint32_t& compteurIdent) {
  const auto& refs = table.Referencements();
  // The two lists are paired by position, so both tables must declare the same references in the
  // same order; only the counts are compared.
  const auto& refsSource = source.Referencements();
  if (refs.size() != refsSource.size())
    throw Exception("Synchronisation impossible : références différentes (" + table.NomClasse() + ")");
  // The articles that the source no longer holds and that are still unmarked
  // go first (the last pass would delete them): a login or a name that the
  // source gave to a new article since is then free for it.
  const size_t place = PlaceSynchronise(table);
  for (uint32_t n : table.GetNumerosArticles()) {
    const void* d = table.DonneesNumero(n);
    uint32_t ident = table.GetIdent(d);
    if (!ChampSynchronise(d, place) && (ident == 0 || source.NumeroDeIdent(ident) == 0)) table.Supprimer(n);
  }
  TRecordTemporaire r(table);
  uint32_t identMax = 0;
  for (uint32_t n : source.GetNumerosArticles()) {
    table.Classe()->Ops.Copier(source.DonneesNumero(n), r.p);
    // The copy is marked synchronised whatever the source's mark.
    ChampSynchronise(r.p, place) = true;
    // Each reference: number in the other base -> its ident -> number here.
    for (size_t i = 0; i < refs.size(); ++i) {
      auto cibleSource = refsSource[i]->TablesCibles();
      auto cible = refs[i]->TablesCibles();
      uint32_t& v = Cardinal(refs[i]->FChamp, r.p);
      // Left unchanged when empty or when either side lacks a single known target table, since
      // there would be no one table to look the ident up in.
      if (v == 0 || cibleSource.size() != 1 || cible.size() != 1 || !cible[0] || !cibleSource[0]) continue;
      // Say the field holds number 12, whose ident in the source is 300: if 300 is article 5 here,
      // the field becomes 5. An ident unknown here gives 0, so the target table must be
      // synchronised before this one. With FParIdent the field already holds an ident and stays as
      // it is.
      uint32_t ident = refs[i]->FParIdent ? v : cibleSource[0]->IdentDeNumero(v);
      v = ident == 0 ? 0 : (refs[i]->FParIdent ? ident : cible[0]->NumeroDeIdent(ident));
    }
    uint32_t ident = table.GetIdent(r.p);
    identMax = std::max(identMax, ident);
    uint32_t ici = ident ? table.NumeroDeIdent(ident) : 0;
    bool fait = ici ? table.Remplacer(ici, r.p) : table.Inserer(r.p) != 0;
    if (!fait)
      throw EOperationImpossibleCS("Synchronisation impossible : article " + std::to_string(ident) + " refusé (" +
                                   table.NomClasse() + ")");
  }
  // Idents created here later must not reuse one of the other base.
  compteurIdent = std::max(compteurIdent, identMax);
}

// Last pass: what is still unmarked was not confirmed by the source. Run straight after
// MarquerNonSynchronises, it would delete every article whose mark was cleared.
void SupprimerNonSynchronises(TXiClientServeur_& table) {
  const size_t place = PlaceSynchronise(table);
  for (uint32_t n : table.GetNumerosArticles())
    if (!ChampSynchronise(table.DonneesNumero(n), place)) table.Supprimer(n);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// TXiParvanel

TXiParvanel::TXiParvanel() { FIndexEtat = DeclarerIndex(false, {"Etat"}); }

// The base class sets its defaults first and the mark is added after. A new article starts as
// synchronised, so it survives SupprimerNonSynchronises unless the marks are cleared in between.
void TXiParvanel::InitialiserArticle(TypeParvanel& record) {
  TXiTableUtilisateurs::InitialiserArticle(record);
  record.Synchronise = true;
}

// ---------------------------------------------------------------------------
// TXiGroupeUtilisateurs

TXiGroupeUtilisateurs::TXiGroupeUtilisateurs(TXiParvanel* parvanel) : FParvanel(parvanel) {
  FIndexNom = DeclarerIndex(true, {"Nom"});
  FIndexAutorisations = DeclarerIndex(false, {"Autorisations"});
  FIndexParvanel = DeclarerIndex(false, {"NumeroParvanel"});
}

void TXiGroupeUtilisateurs::DeclarerReferencements() {
  TXiTableUtilisateursProteges::DeclarerReferencements();
  DeclarerReferencement("NumeroParvanel", FParvanel, true);
}

void TXiGroupeUtilisateurs::InitialiserArticle(TypeGroupeUtilisateurs& record) {
  TXiTableUtilisateursProteges::InitialiserArticle(record);
  record.Autorisations = TypeGenreAutorisation::GA_Modif;
  record.DeconnexionAuto = false;
  record.DelaiDeconnexion = 7200;
  record.Synchronise = true;
}

// The number would otherwise point at a deleted article, or at whichever group takes that number
// later, and the supervisor's group comes from it.
void TXiGroupeUtilisateurs::Vider() {
  TXiTableUtilisateursProteges::Vider();
  NumeroGroupeAdministration = 0;
}

// FNumero1 is a shared slot: here the administration group, for users the supervisor, for data
// servers NumeroServeurMono. AffecterEtat must read each slot as the CreerEtat of the same table
// wrote it.
std::unique_ptr<TEtatXi> TXiGroupeUtilisateurs::CreerEtat() const {
  auto e = EtatEtendu(TXiTableUtilisateursProteges::CreerEtat());
  e->FNumero1 = NumeroGroupeAdministration;
  return e;
}

void TXiGroupeUtilisateurs::AffecterEtat(const TEtatXi& etat) {
  TXiTableUtilisateursProteges::AffecterEtat(etat);
  if (auto* e = dynamic_cast<const TEtatXiUtilisateurs*>(&etat)) NumeroGroupeAdministration = e->FNumero1;
}

uint32_t TXiGroupeUtilisateurs::ChercherNumeroParNom(const std::string& nom) {
  TypeGroupeUtilisateurs cle;
  cle.Nom = nom;
  return FIndexNom->ChercherNumero(cle);
}

// True means that the group holds GA_Admin, whatever the name suggests.
bool TXiGroupeUtilisateurs::EstSansAutorisation(uint32_t numero) const {
  TypeGroupeUtilisateurs g;
  LireArticleExistant(numero, g);
  return g.Autorisations == TypeGenreAutorisation::GA_Admin;
}

// ---------------------------------------------------------------------------
// TXiUtilisateur

TXiUtilisateur::TXiUtilisateur(TXiParvanel* parvanel) : FParvanel(parvanel) {
  // Logins that differ only by case or accents are one key, whatever the
  // records' own modes.
  ModifierInfosChamps().RemplacerComparateur("LoginUtilisateur", [](const void* a, const void* b) -> int32_t {
    return TypeLoginChiffre::ComparerPourIndex(*static_cast<const TypeLoginChiffre*>(a),
                                               *static_cast<const TypeLoginChiffre*>(b), kModeIndexLogin);
  });
  FIndexLogin = DeclarerIndex(true, {"LoginUtilisateur"});
  FIndexNomPrenom = DeclarerIndex(true, {"Nom", "Prenom"});
  FIndexGenre = DeclarerIndex(false, {"GenreUtilisateur"});
  FIndexParvanel = DeclarerIndex(false, {"NumeroParvanel"});
  FIndexCAS = DeclarerIndex(false, {"IdentifiantCAS"});
}

void TXiUtilisateur::DeclarerReferencements() {
  TXiTableUtilisateursProteges::DeclarerReferencements();
  DeclarerReferencement("NumeroParvanel", FParvanel, true);
}

void TXiUtilisateur::InitialiserArticle(TypeUtilisateur& record) {
  TXiTableUtilisateursProteges::InitialiserArticle(record);
  record.LoginUtilisateur.SetValeurEnClair("");
  record.MotDePasse.SetValeurEnClair("");
  record.AdminPotentiel = true;
  record.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
  record.Synchronise = true;
}

// The supervisor and the guest are recognised by comparing numbers, so a number left over here
// could give a later user full rights.
void TXiUtilisateur::Vider() {
  TXiTableUtilisateursProteges::Vider();
  NumeroSuperviseur = 0;
  NumeroInvite = 0;
  FProteges.Clear();
}

std::unique_ptr<TEtatXi> TXiUtilisateur::CreerEtat() const {
  auto e = EtatEtendu(TXiTableUtilisateursProteges::CreerEtat());
  e->FNumero1 = NumeroSuperviseur;
  e->FNumero2 = NumeroInvite;
  e->FProteges = FProteges;
  return e;
}

void TXiUtilisateur::AffecterEtat(const TEtatXi& etat) {
  TXiTableUtilisateursProteges::AffecterEtat(etat);
  if (auto* e = dynamic_cast<const TEtatXiUtilisateurs*>(&etat)) {
    NumeroSuperviseur = e->FNumero1;
    NumeroInvite = e->FNumero2;
    FProteges = e->FProteges;
  }
}

// The index compares in kModeIndexLogin, which ignores case and accents, so it yields at most one
// candidate. If the login asks for that same mode the candidate stands; otherwise MemeValeurQue
// decides. A stored Admin is thus found for admin, but a login with another mode can still turn it
// down and get 0.
uint32_t TXiUtilisateur::ChercherNumeroParLogin(const TypeLoginChiffre& login) {
  TypeUtilisateur cle;
  cle.LoginUtilisateur = login;
  uint32_t n = FIndexLogin->ChercherNumero(cle);
  if (n == 0 || login.FModeComparaison == kModeIndexLogin) return n;
  return Donnees(n)->LoginUtilisateur.MemeValeurQue(login) ? n : 0;
}

bool TXiUtilisateur::EstAdminPotentiel(uint32_t numero) const {
  const TypeUtilisateur* u = Donnees(numero);
  return u && u->AdminPotentiel;
}

// An unknown number yields an empty login, so the caller's former value never remains in place.
void TXiUtilisateur::GetLogin(uint32_t numero, TypeLoginChiffre& login) const {
  if (const TypeUtilisateur* u = Donnees(numero)) {
    login = u->LoginUtilisateur;
  } else {
    login = TypeLoginChiffre();
    login.SetValeurEnClair("");
  }
}

void TXiUtilisateur::GetLoginParIdent(uint32_t ident, TypeLoginChiffre& login) {
  GetLogin(NumeroDeIdent(ident), login);
}

// Without a Nom the login in clear text stands in, even if Prenom is filled. The trim removes the
// outer spaces left by an empty Civilite or Prenom: Nom Martin and Prenom Anne alone give Martin
// Anne. An unknown number gives an empty string.
std::string TXiUtilisateur::GetNomComplet(uint32_t numero) const {
  const TypeUtilisateur* u = Donnees(numero);
  if (!u) return {};
  if (!u->Nom.empty()) return std::string(TrimClassique(u->Civilite + " " + u->Nom + " " + u->Prenom));
  return u->LoginUtilisateur.GetValeurEnClair();
}

// ---------------------------------------------------------------------------
// TXiServeurDonnees

namespace {
// Only the servers with a published name are in the index of published names.
uint8_t ModeNomPublie(const void*, const void* record) {
  return static_cast<const TypeServeurDonnees*>(record)->NomPublie.empty() ? 0 : 1;
}
}  // namespace

TXiServeurDonnees::TXiServeurDonnees() {
  FIndexGUID = DeclarerIndex(true, {"GUID"});
  FIndexNomSysteme = DeclarerIndex(true, {"NomSysteme"});
  FIndexNomPublie = DeclarerIndex(true, {"NomPublie"});
  // Without this, the servers with no published name would all compete for one empty key in a
  // unique index.
  FIndexNomPublie->SetFonctionMode(&ModeNomPublie, nullptr);
}

void TXiServeurDonnees::InitialiserArticle(TypeServeurDonnees& record) {
  TXiTableUtilisateurs::InitialiserArticle(record);
  record.Synchronise = true;
}

// The server in NumeroServeurMono is protected from deletion as long as that number is set; 0
// lifts the protection and leaves the decision to the base class.
bool TXiServeurDonnees::PeutSupprimerArticle(uint32_t numero) {
  return (NumeroServeurMono == 0 || numero != NumeroServeurMono) &&
         TXiTableUtilisateurs::PeutSupprimerArticle(numero);
}

void TXiServeurDonnees::Vider() {
  TXiTableUtilisateurs::Vider();
  NumeroServeurMono = 0;
}

std::unique_ptr<TEtatXi> TXiServeurDonnees::CreerEtat() const {
  auto e = EtatEtendu(TXiTableUtilisateurs::CreerEtat());
  e->FNumero1 = NumeroServeurMono;
  return e;
}

// The number is saved in every mode but restored only in ModeMonoServeur; otherwise the current
// value stays.
void TXiServeurDonnees::AffecterEtat(const TEtatXi& etat) {
  TXiTableUtilisateurs::AffecterEtat(etat);
  if (auto* e = dynamic_cast<const TEtatXiUtilisateurs*>(&etat); e && ModeMonoServeur)
    NumeroServeurMono = e->FNumero1;
}

uint32_t TXiServeurDonnees::ChercherNumeroParNomSysteme(const std::string& nom) {
  TypeServeurDonnees cle;
  cle.NomSysteme = nom;
  return FIndexNomSysteme->ChercherNumero(cle);
}

// An empty or all-zeros listening address becomes the host +. Without encryption, with port 8080
// and Racine app, the result is the http scheme followed by +:8080/app/; an empty Racine leaves
// out the last part.
std::string TXiServeurDonnees::GetUrlEcoute(const TypeParametresPublication& p) {
  std::string url = p.Chiffre ? "https://" : "http://";
  url += p.AdresseIPEcoute.empty() || p.AdresseIPEcoute == "0.0.0.0" ? std::string("+") : p.AdresseIPEcoute;
  url += ":" + p.PortTcpEcoute + "/";
  if (!p.Racine.empty()) url += p.Racine + "/";
  return url;
}

std::string TXiServeurDonnees::GetAdresseMachine(const TypeParametresPublication& p) {
  if (p.NomMachineLocal.empty()) return {};
  int64_t port = 0;
  int c = ConvertirPort(p.PortTcpEcoute, TCP, port);
  // Falls back to 80 for a port text that does not convert to an accepted class or gives zero or
  // less.
  if ((c != kPortValide && c != kPortEnregistre) || port <= 0) port = 80;
  platform::TPartiesUrl parties;
  parties.Schema = p.Chiffre ? "https" : "http";
  parties.Hote = platform::MinusculesAscii(p.NomMachineLocal);
  parties.Port = static_cast<long>(port);
  if (!p.Racine.empty()) parties.Chemin = "/" + p.Racine + "/";
  return platform::ComposerUrl(parties);
}

std::string TXiServeurDonnees::GetAdressePublique(const TypeParametresPublication& p) {
  return p.AdressePublique.empty() ? GetAdresseMachine(p) : p.AdressePublique;
}

// ---------------------------------------------------------------------------
// TXiServeurSecondaire

TXiServeurSecondaire::TXiServeurSecondaire(TXiServeurDonnees* serveurs) : FServeurs(serveurs) {
  FIndexGUID = DeclarerIndex(true, {"GUID"});
  // The field order matters: ListeParServeur searches on the first field and
  // ListeParServeurEtGenre on the first two, so the server must stay first and Genre second.
  FIndexServeurGenreNom = DeclarerIndex(true, {"NumeroServeurDonnees", "Genre", "NomPublie"});
}

void TXiServeurSecondaire::DeclarerReferencements() {
  TXiTableUtilisateurs::DeclarerReferencements();
  DeclarerReferencement("NumeroServeurDonnees", FServeurs, false);
}

void TXiServeurSecondaire::InitialiserArticle(TypeServeurSecondaire& record) {
  TXiTableUtilisateurs::InitialiserArticle(record);
  record.Synchronise = true;
}

uint32_t TXiServeurSecondaire::ChercherNumeroParGUID(const std::string& guid) {
  TypeServeurSecondaire cle;
  cle.GUID = guid;
  return FIndexGUID->ChercherNumero(cle);
}

uint32_t TXiServeurSecondaire::ChercherNumeroParServeurGenreNom(uint32_t serveur, TypeGenreServeurSecondaire genre,
                                                                const std::string& nomPublie) {
  TypeServeurSecondaire cle;
  cle.NumeroServeurDonnees = serveur;
  cle.Genre = genre;
  cle.NomPublie = nomPublie;
  return FIndexServeurGenreNom->ChercherNumero(cle);
}

// The 1 limits the comparison to the first index field; Genre and NomPublie of the key keep their
// defaults and do not count.
std::vector<uint32_t> TXiServeurSecondaire::ListeParServeur(uint32_t serveur) {
  TypeServeurSecondaire cle;
  cle.NumeroServeurDonnees = serveur;
  return FIndexServeurGenreNom->ListeNumeros(cle, 1);
}

std::vector<uint32_t> TXiServeurSecondaire::ListeParServeurEtGenre(uint32_t serveur,
                                                                   TypeGenreServeurSecondaire genre) {
  TypeServeurSecondaire cle;
  cle.NumeroServeurDonnees = serveur;
  cle.Genre = genre;
  return FIndexServeurGenreNom->ListeNumeros(cle, 2);
}

// ---------------------------------------------------------------------------
// TXiAffectationUtilisateur

TXiAffectationUtilisateur::TXiAffectationUtilisateur(TXiGroupeUtilisateurs* groupes, TXiServeurDonnees* serveurs,
                                                     TXiUtilisateur* utilisateurs)
    : FGroupes(groupes), FServeurs(serveurs), FUtilisateurs(utilisateurs) {
  FIndexServeurUtilisateur = DeclarerIndex(true, {"NumeroServeurDonnees", "NumeroUtilisateur"});
  FIndexGroupe = DeclarerIndex(false, {"NumeroGroupeUtilisateurs"});
  FIndexUtilisateur = DeclarerIndex(false, {"NumeroUtilisateur"});
}

void TXiAffectationUtilisateur::DeclarerReferencements() {
  TXiTableUtilisateurs::DeclarerReferencements();
  DeclarerReferencement("NumeroGroupeUtilisateurs", FGroupes, false);
  DeclarerReferencement("NumeroServeurDonnees", FServeurs, false);
  DeclarerReferencement("NumeroUtilisateur", FUtilisateurs, false);
}

void TXiAffectationUtilisateur::InitialiserArticle(TypeAffectationUtilisateur& record) {
  TXiTableUtilisateurs::InitialiserArticle(record);
  record.Synchronise = true;
}

uint32_t TXiAffectationUtilisateur::ChercherAffectation(uint32_t serveur, uint32_t utilisateur) {
  TypeAffectationUtilisateur cle;
  cle.NumeroServeurDonnees = serveur;
  cle.NumeroUtilisateur = utilisateur;
  return FIndexServeurUtilisateur->ChercherNumero(cle);
}

std::vector<uint32_t> TXiAffectationUtilisateur::ListeAffectationsGroupe(uint32_t groupe) {
  TypeAffectationUtilisateur cle;
  cle.NumeroGroupeUtilisateurs = groupe;
  return FIndexGroupe->ListeNumeros(cle, 1);
}

std::vector<uint32_t> TXiAffectationUtilisateur::ListeUtilisateursGroupeSurServeur(uint32_t groupe,
                                                                                    uint32_t serveur) {
  std::vector<uint32_t> r;
  for (uint32_t n : ListeAffectationsGroupe(groupe)) {
    const TypeAffectationUtilisateur* a = Donnees(n);
    if (a->NumeroServeurDonnees == serveur) r.push_back(a->NumeroUtilisateur);
  }
  return r;
}

// The supervisor needs no assignment and gets the administration group on any server. The test
// against 0 matters: with no supervisor set, NumeroSuperviseur is 0 and user 0 would otherwise
// match. Result 0 means no group.
uint32_t TXiAffectationUtilisateur::GetNumeroGroupe(uint32_t utilisateur, uint32_t serveur) {
  if (utilisateur != 0 && utilisateur == FUtilisateurs->NumeroSuperviseur) return FGroupes->NumeroGroupeAdministration;
  uint32_t a = ChercherAffectation(serveur, utilisateur);
  return a ? Donnees(a)->NumeroGroupeUtilisateurs : 0;
}

uint32_t TXiAffectationUtilisateur::GetGroupe(uint32_t utilisateur, uint32_t serveur,
                                              TypeGroupeUtilisateurs& groupe) {
  uint32_t g = GetNumeroGroupe(utilisateur, serveur);
  if (!FGroupes->LireArticle(g, groupe)) groupe = TypeGroupeUtilisateurs{};
  return g;
}

bool TXiAffectationUtilisateur::GroupeSansAffectation(uint32_t groupe) {
  TypeAffectationUtilisateur cle;
  cle.NumeroGroupeUtilisateurs = groupe;
  return FIndexGroupe->CompterArticles(cle, 1) == 0;
}

// Falls back to GA_Consult for an unknown user or one without a group. The user is checked first,
// so a supervisor number with no article behind it earns nothing.
TypeGenreAutorisation TXiAffectationUtilisateur::GetAutorisationsUtilisateur(uint32_t utilisateur,
                                                                            uint32_t serveur) {
  if (!FUtilisateurs->ArticleExiste(utilisateur)) return TypeGenreAutorisation::GA_Consult;
  const TypeGroupeUtilisateurs* g = FGroupes->Donnees(GetNumeroGroupe(utilisateur, serveur));
  return g ? g->Autorisations : TypeGenreAutorisation::GA_Consult;
}

bool TXiAffectationUtilisateur::EstAdministrateurSurUnServeur(uint32_t utilisateur) {
  if (utilisateur != 0 && utilisateur == FUtilisateurs->NumeroSuperviseur) return true;
  TypeAffectationUtilisateur cle;
  cle.NumeroUtilisateur = utilisateur;
  for (uint32_t a : FIndexUtilisateur->ListeNumeros(cle, 1)) {
    const TypeGroupeUtilisateurs* g = FGroupes->Donnees(Donnees(a)->NumeroGroupeUtilisateurs);
    if (g && g->Autorisations == TypeGenreAutorisation::GA_Admin) return true;
  }
  return false;
}

// The guest is tested first and is refused even if the same number is the supervisor's or its
// group holds GA_Admin.
bool TXiAffectationUtilisateur::EstAdministrateurServeur(uint32_t utilisateur, uint32_t serveur) {
  if (utilisateur != 0 && utilisateur == FUtilisateurs->NumeroInvite) return false;
  if (utilisateur != 0 && utilisateur == FUtilisateurs->NumeroSuperviseur) return true;
  const TypeGroupeUtilisateurs* g = FGroupes->Donnees(GetNumeroGroupe(utilisateur, serveur));
  return g && g->Autorisations == TypeGenreAutorisation::GA_Admin;
}

// Entry is wider than administration: the guest and super users pass without an assignment, others
// need a group on that server. The user and the server must both exist, whoever asks.
bool TXiAffectationUtilisateur::AAccesAuServeur(uint32_t utilisateur, uint32_t serveur) {
  const TypeUtilisateur* u = FUtilisateurs->Donnees(utilisateur);
  if (!u || !FServeurs->ArticleExiste(serveur)) return false;
  if (TXiUtilisateur::EstSuperUtilisateur(*u) || utilisateur == FUtilisateurs->NumeroInvite) return true;
  return GetNumeroGroupe(utilisateur, serveur) != 0;
}

// Asks about any server, and unlike AAccesAuServeur it makes no exception for the guest number.
bool TXiAffectationUtilisateur::UtilisateurAffecte(uint32_t utilisateur) {
  const TypeUtilisateur* u = FUtilisateurs->Donnees(utilisateur);
  if (!u) return false;
  if (TXiUtilisateur::EstSuperUtilisateur(*u)) return true;
  TypeAffectationUtilisateur cle;
  cle.NumeroUtilisateur = utilisateur;
  return FIndexUtilisateur->CompterArticles(cle, 1) > 0;
}

}  // namespace kc
