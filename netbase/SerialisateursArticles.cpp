/*
 * Converts article records and article numbers between their form in memory and their form in a
 * stream, and ties a received call to a transaction on the base. A serialiser's description is
 * written with table tags; on reading, a tag is looked up in the formatter's context, and one that
 * is not found yet is kept and resolved at the first conversion. Numbers are written as Idents and
 * turned back into local numbers by the table on the reading side. When a genre selects the table,
 * it comes from the frame of the current call or from the parameter's container. The Definir
 * functions attach these serialisers to the parameters of a service description.
 */
#include "netbase/SerialisateursArticles.h"

#include <cstring>

#include "core/stream/ExceptionsNet.h"
#include "core/text/Format.h"
#include "netbase/ContexteSerialisation.h"
#include "netbase/NetXi.h"

namespace kc {

namespace {

// The object of the formatter's context under the key; the context's
// not-found error when there is none.
TObjet* ObjetDuContexte(IFormatter* formateur, const std::string& cle) {
  // A null formatter, one without context and a context without IContexteSerialisation all end in
  // the same EListError.
  Intf<IInterface> contexte = formateur ? formateur->GetContexte() : nullptr;
  Intf<IContexteSerialisation> c = contexte ? contexte.Query<IContexteSerialisation>() : nullptr;
  if (!c) throw EListError(Format("Élément introuvable dans le contexte de sérialisation : %s", {cle}));
  return c->GetObjet(cle);
}

// The network table of a tag read from a stream.
TNetXi* NetXiDuContexte(IFormatter* formateur, const std::string& tag) {
  auto* table = dynamic_cast<TNetXi*>(ObjetDuContexte(formateur, tag));
  // An object found under the tag but of another class is an error of its own, distinct from a
  // missing one.
  if (!table) throw EInvalidCast();
  return table;
}

// The network table of a tag read from a stream; none when the context's
// base does not hold it (yet: a base declares its tables when it is read),
// so that a description can be read before the base it is bound to.
TNetXi* NetXiDuContexteOuRien(IFormatter* formateur, const std::string& tag) {
  Intf<IInterface> contexte = formateur ? formateur->GetContexte() : nullptr;
  Intf<IContexteSerialisation> c = contexte ? contexte.Query<IContexteSerialisation>() : nullptr;
  // Without any usable context this call raises outside the try, so the caller gets the error and
  // not a null table.
  if (!c) return NetXiDuContexte(formateur, tag);
  try {
    return NetXiDuContexte(formateur, tag);
  } catch (const EListError&) {
    // Only the not-found error becomes null; an EInvalidCast for an object of the wrong class
    // still goes up.
    return nullptr;
  }
}

// The network table of an Xi table: its persistence, when it is one.
TNetXi* NetXiDe(TCustomXi* xi) {
  // A null xi passes through the cast and gives null. The pointer returned at the end is a bare
  // one: the caller receives no reference with it.
  auto* table = dynamic_cast<TXiClientServeur_*>(xi);
  if (!table) return nullptr;
  Intf<IPersistanceXi> persistance;
  table->GetPersistance(persistance);
  return dynamic_cast<TNetXi*>(persistance.get());
}

// An empty result stands for no table or a table without network persistence;
// TSerialisateurNumeroArticle::Deserialiser relies on it to refuse conversions.
std::string TagDe(TXiClientServeur_* xi) {
  TNetXi* table = xi ? NetXiDe(xi) : nullptr;
  return table ? table->Nom() : std::string();
}

// Turns the formatter's negative result into an exception, for the Deserialiser methods, which
// return no status.
void LireChaine(IFormatter* formateur, std::string& texte) {
  if (formateur->LireString(texte) < 0) throw EReadError();
}

TInfoMethodeServiceInvocable& MethodeRequise(IInfoServiceInvocable& service, const std::string& nom) {
  TInfoMethodeServiceInvocable* m = service.GetInfoMethodeDeNom(nom);
  if (!m) throw Exception(Format("Méthode %s introuvable", {nom}));
  return *m;
}

// The bytes a formatter moved since `debut` (0 when it has no stream).
int32_t Compte(IFormatter* formateur, int64_t debut) {
  TStream* flux = formateur->GetFlux();
  return flux ? static_cast<int32_t>(flux->GetPosition() - debut) : 0;
}
// Taken before a conversion and handed to Compte after it: a start at 100 and an end at 148 give
// 48 bytes.
int64_t Position(IFormatter* formateur) {
  TStream* flux = formateur->GetFlux();
  return flux ? flux->GetPosition() : 0;
}

// A record buffer of an Xi table, given back when the container goes.
class TConteneurArticle : public TConteneurParametre {
 public:
  // The buffer is borrowed from the table and goes back to the same one in the destructor, so the
  // table must outlive the container.
  TConteneurArticle(std::string nom, TCustomXi* xi) : TConteneurParametre(std::move(nom)), FXi(xi) {
    FAdresseValeur = FXi->PrendreBuffer();
  }
  ~TConteneurArticle() override { FXi->RendreBuffer(FAdresseValeur); }

 private:
  TCustomXi* FXi;
};

}  // namespace

// --- TSerialisateurParametreCardinal

TConteneurParametre* TSerialisateurParametreCardinal::CreerConteneur(const std::string& nom) {
  return new TConteneurParametreCardinal(nom);
}

// --- TSerialisateurArticle

TSerialisateurArticle::TSerialisateurArticle(TNetXi* table)
    : TSerialisateurParametreRaw(static_cast<int32_t>(table && table->Xi() ? table->Xi()->Classe()->Ops.Taille : 0),
                                 nullptr, 0),
      FNetXi(table),
      FXi(table ? table->Xi() : nullptr) {}

// Does nothing once the Xi table is known or when no tag is waiting. The members are changed only
// after the lookup and the cast succeed, so a failure keeps the tag and the context and the next
// use tries again. It is const, with mutable members, because const methods such as XiRequise need
// it.
void TSerialisateurArticle::Resoudre() const {
  if (FXi || FTagAResoudre.empty()) return;
  Intf<IContexteSerialisation> c = FContexteAResoudre ? FContexteAResoudre.Query<IContexteSerialisation>() : nullptr;
  if (!c) throw EListError(Format("Élément introuvable dans le contexte de sérialisation : %s", {FTagAResoudre}));
  auto* table = dynamic_cast<TNetXi*>(c->GetObjet(FTagAResoudre));
  if (!table) throw EInvalidCast();
  FNetXi = table;
  FXi = table->Xi();
  FTagAResoudre.clear();
  // The context was held only for this lookup; letting it go drops the serialiser's reference to
  // it.
  FContexteAResoudre = nullptr;
}

// Common entry for the memory operations: it resolves a waiting tag first, then raises if there is
// still no table.
TCustomXi& TSerialisateurArticle::XiRequise() const {
  Resoudre();
  if (!FXi) throw Exception("TSerialisateurArticle : table Xi inconnue");
  return *FXi;
}

TConteneurParametre* TSerialisateurArticle::CreerConteneur(const std::string& nom) {
  return new TConteneurArticle(nom, &XiRequise());
}

// The table's own copy operation does the work; the flag about freeing the destination is not
// used.
void TSerialisateurArticle::CopierMemoire(const void* source, void* destination, bool) {
  XiRequise().Classe()->Ops.Copier(source, destination);
}

void TSerialisateurArticle::ReinitialiserMemoire(void* adresse, bool) { XiRequise().ViderDonnees(adresse); }

// The network table does the conversion and returns no count, so the result is worked out from the
// stream position before and after. It is 0 for a formatter without a stream, which is not a
// failure: errors come as exceptions.
int32_t TSerialisateurArticle::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool) {
  Resoudre();
  if (!FNetXi) FNetXi = NetXiDe(FXi);
  if (!FNetXi) throw Exception("TSerialisateurArticle : table réseau inconnue");
  const int64_t debut = Position(formateur);
  FNetXi->EcrireArticleSerialise(adresse, formateur);
  return Compte(formateur, debut);
}

// Mirror of ValeurVersFormateur, with the same resolution and the same way of counting; adresse
// must already hold a record of this table, as the buffer of TConteneurArticle does.
int32_t TSerialisateurArticle::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  Resoudre();
  if (!FNetXi) FNetXi = NetXiDe(FXi);
  if (!FNetXi) throw Exception("TSerialisateurArticle : table réseau inconnue");
  const int64_t debut = Position(formateur);
  FNetXi->LireArticleSerialise(adresse, formateur);
  return Compte(formateur, debut);
}

void TSerialisateurArticle::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  if (!FNetXi) FNetXi = NetXiDe(FXi);
  TSerialisateurParametreRaw::Serialiser(formateur, format);
  // A tag still unresolved is written as it was read, so a description can be passed on before its
  // table is known.
  formateur->EcrireString(FNetXi ? FNetXi->Nom() : FTagAResoudre);
}

// The order must match Serialiser: the base part first, then the tag. The table may be missing at
// this point without an error.
void TSerialisateurArticle::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::Deserialiser(formateur, format);
  std::string tag;
  LireChaine(formateur, tag);
  FNetXi = NetXiDuContexteOuRien(formateur, tag);
  FXi = FNetXi ? FNetXi->Xi() : nullptr;
  FTagAResoudre = FNetXi ? std::string() : tag;
  // The context is kept only when the tag could not be resolved, since Resoudre has no formatter
  // to ask for it later.
  FContexteAResoudre = FNetXi ? Intf<IInterface>() : formateur->GetContexte();
}

void TSerialisateurArticle::SerialiserPourTraceChamps(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreRaw::SerialiserPourTraceChamps(formateur, format);
  EcrireSectionTrace(formateur, "NomNetTable", [&] { formateur->EcrireString(FNetXi ? FNetXi->Nom() : std::string()); });
}

// --- TSerialisateurNumeroArticle

void TSerialisateurNumeroArticle::VerifierTable(IFormatter* formateur) {
  // Set by Deserialiser for an empty tag; it stops both directions before anything is read or
  // written.
  if (FSansTableReseau) throw Exception("Numéro d'article d'une table sans table réseau : conversion impossible");
  if (!FTable && !FTagAResoudre.empty()) {
    // The lookup uses the context of the formatter doing this conversion, unlike
    // TSerialisateurArticle, which keeps the one it was read with. If it raises, the tag stays for
    // another try.
    FTable = NetXiDuContexte(formateur, FTagAResoudre)->Xi();
    FTagAResoudre.clear();
  }
}

int32_t TSerialisateurNumeroArticle::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool) {
  VerifierTable(formateur);
  const uint32_t numero = *static_cast<const uint32_t*>(adresse);
  // With neither table nor tag, as after construction with a null table, the number goes out
  // unchanged.
  return formateur->EcrireCardinal(FTable ? FTable->IdentDeNumeroOuErreur(numero) : numero);
}

int32_t TSerialisateurNumeroArticle::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  VerifierTable(formateur);
  uint32_t ident = 0;
  const int32_t n = formateur->LireCardinal(ident);
  // On a failed read the destination is left as it was and the negative result goes back to the
  // caller.
  if (n < 0) return n;
  *static_cast<uint32_t*>(adresse) = FTable ? FTable->NumeroDeIdentOuErreur(ident) : ident;
  return n;
}

void TSerialisateurNumeroArticle::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  // A table without network persistence gives an empty tag here, and the side that reads it will
  // then refuse to convert.
  formateur->EcrireString(FTable ? TagDe(FTable) : FTagAResoudre);
}

void TSerialisateurNumeroArticle::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  std::string tag;
  LireChaine(formateur, tag);
  // Three outcomes follow: an empty tag forbids conversion, a known one gives the table at once,
  // and an unknown one is kept in FTagAResoudre for VerifierTable.
  FSansTableReseau = tag.empty();
  TNetXi* table = FSansTableReseau ? nullptr : NetXiDuContexteOuRien(formateur, tag);
  FTable = table ? table->Xi() : nullptr;
  FTagAResoudre = FSansTableReseau || table ? std::string() : tag;
}

void TSerialisateurNumeroArticle::SerialiserPourTraceChamps(IFormatter* formateur, TypeClasseFormatSerialisation) {
  EcrireSectionTrace(formateur, "NomTable", [&] { formateur->EcrireString(TagDe(FTable)); });
}

// --- TSerialisateurNumeroEtGenreArticle

TSerialisateurNumeroEtGenreArticle::TSerialisateurNumeroEtGenreArticle(
    const TypeListeInfoParametresServiceInvocable& cheminGenre, std::vector<TXiClientServeur_*> tables)
    : FCheminGenre(cheminGenre), FTables(std::move(tables)) {
  // The path runs from the innermost description to the outermost, so entry 0 is the genre itself.
  FPremierGenre = FCheminGenre.Nombre() ? FCheminGenre[0] : nullptr;
}

TConteneurParametre* TSerialisateurNumeroEtGenreArticle::CreerConteneur(const std::string& nom) {
  return new TConteneurNumeroEtGenreArticle(nom);
}

// Finds the parameter that holds the genre, takes its address in the frame, then follows the
// native accessors inwards. For a genre named P.G the path is [G, P]: P is entry 1 and is looked
// up among the method's parameters, then the accessor of G, entry 0, gives the byte's address. A
// missing accessor makes the address null and ends in the exception below.
uint8_t TSerialisateurNumeroEtGenreArticle::GenreDuCadre(const TInfoMethodeServiceInvocable& methode,
                                                        const TCadreAppel& cadre) const {
  const size_t n = FCheminGenre.Nombre();
  if (n == 0) throw Exception("Genre de l'article : paramètre inconnu");
  // The outermost description is a parameter of the method.
  const TInfoParametreServiceInvocable* parametre = FCheminGenre[n - 1];
  const auto& parametres = methode.FInfoParametres.FInfoParametres;
  // The size serves as the not-found value, and both loops stop as soon as indice differs from it.
  size_t indice = parametres.size();
  for (size_t i = 0; i < parametres.size() && indice == parametres.size(); ++i)
    if (parametres[i].get() == parametre) indice = i;
  // Runs only when the identity search failed, as for a path read from a stream, whose
  // descriptions are not the objects of the local method.
  for (size_t i = 0; i < parametres.size() && indice == parametres.size(); ++i)
    if (parametres[i]->FNom == parametre->FNom) indice = i;
  void* adresse = indice < parametres.size() ? cadre.Valeur(indice) : nullptr;
  // Then each field down to the genre.
  for (size_t k = n - 1; k-- > 0 && adresse;)
    adresse = FCheminGenre[k]->FAccesNatif ? FCheminGenre[k]->FAccesNatif(adresse) : nullptr;
  if (!adresse) throw Exception(Format("Genre de l'article : paramètre %s introuvable dans l'appel", {parametre->FNom}));
  return *static_cast<const uint8_t*>(adresse);
}

// Rebuilds the dotted name of the path that was read, resolves it in the local method and borrows
// the accessors found there. GenreDuCadre needs them as soon as the genre is a field of a record.
void TSerialisateurNumeroEtGenreArticle::RattacherAMethode(const TInfoMethodeServiceInvocable& methode) {
  const size_t n = FCheminLu.Nombre();
  // FCheminLu is filled only by Deserialiser; a serialiser built locally has nothing to attach.
  if (n == 0) return;
  std::string nom;
  // Goes from the last entry to the first, because names are written outermost first: [G, P] gives
  // "P.G".
  for (size_t k = n; k-- > 0;) nom += (k + 1 == n ? "" : ".") + FCheminLu[k]->FNom;
  TypeListeInfoParametresServiceInvocable local;
  try {
    methode.GetListeInfoParametreDeNom(nom, local);
  } catch (const Exception&) {
    return;  // not in this process's interface: the call will say so
  }
  // The two paths are matched by position, so lengths that differ would pair unrelated fields.
  if (local.Nombre() != n) return;
  // FCheminGenre is a view of these same descriptions, so the accessors become visible through it
  // too.
  for (size_t k = 0; k < n; ++k) FCheminLu[k]->FAccesNatif = local[k]->FAccesNatif;
}

void TSerialisateurNumeroEtGenreArticle::LireAutresParametresSurPile(TCadreAppel& cadre, TConteneurParametre* conteneur) {
  auto* c = dynamic_cast<TConteneurNumeroEtGenreArticle*>(conteneur);
  const TCadreAppelCourant* courant = TCadreAppelCourant::Actif();
  // Stored now so that ConteneurVersFormateur can write the genre without going back to the frame.
  // Without an active call or a container of this type, nothing is stored.
  if (c && courant) c->FConteneurGenreArticle->FValeur = GenreDuCadre(courant->Methode(), cadre);
}

TXiClientServeur_* TSerialisateurNumeroEtGenreArticle::TableDuGenre(uint8_t genre, IFormatter* formateur) {
  // The caller must have checked genre against FTables. FTagsAResoudre needs its own check because
  // it is empty in a serialiser built by the constructor with tables.
  if (!FTables[genre] && genre < FTagsAResoudre.size() && !FTagsAResoudre[genre].empty()) {
    FTables[genre] = NetXiDuContexte(formateur, FTagsAResoudre[genre])->Xi();
    FTagsAResoudre[genre].clear();
  }
  return FTables[genre];
}

int32_t TSerialisateurNumeroEtGenreArticle::Ecrire(uint8_t genre, uint32_t numero, IFormatter* formateur) {
  // Both this check and the table lookup come before the first write, so a failure in either
  // leaves the stream untouched.
  if (genre >= FTables.size()) throw ERangeError();
  TXiClientServeur_* table = TableDuGenre(genre, formateur);
  const int32_t n = formateur->EcrireByte(genre);
  if (n < 0) return n;
  const int32_t m = formateur->EcrireCardinal(table ? table->IdentDeNumeroOuErreur(numero) : numero);
  // A negative result of either write is returned alone; otherwise the two counts are added.
  return m < 0 ? m : n + m;
}

// Reads in the order Ecrire writes: the genre, then the number. The variable genre may be changed
// even on failure, while numero is set only once the conversion has succeeded.
int32_t TSerialisateurNumeroEtGenreArticle::Lire(uint8_t& genre, uint32_t& numero, IFormatter* formateur) {
  uint32_t valeur = 0;
  const int32_t n = formateur->LireByte(genre);
  if (n < 0) return n;
  const int32_t m = formateur->LireCardinal(valeur);
  if (m < 0) return m;
  // A genre beyond the tables comes from outside: refused.
  if (genre >= FTables.size()) throw EReadError();
  TXiClientServeur_* table = TableDuGenre(genre, formateur);
  numero = table ? table->NumeroDeIdentOuErreur(valeur) : valeur;
  return n + m;
}

int32_t TSerialisateurNumeroEtGenreArticle::ValeurVersFormateur(const void* adresse, IFormatter* formateur, bool) {
  const TCadreAppelCourant* courant = TCadreAppelCourant::Actif();
  // A bare value says nothing of its genre, which can only come from the frame of a call in
  // progress.
  if (!courant) throw Exception("Genre de l'article inconnu hors d'un appel");
  return Ecrire(GenreDuCadre(courant->Methode(), courant->Cadre()), *static_cast<const uint32_t*>(adresse), formateur);
}

int32_t TSerialisateurNumeroEtGenreArticle::FormateurVersValeur(void* adresse, IFormatter* formateur, bool) {
  uint8_t genre = 0;
  uint32_t numero = 0;
  const int32_t n = Lire(genre, numero, formateur);
  // The genre read has served to choose the table and is then dropped; FormateurVersConteneur is
  // the variant that keeps it.
  if (n >= 0) *static_cast<uint32_t*>(adresse) = numero;
  return n;
}

int32_t TSerialisateurNumeroEtGenreArticle::ConteneurVersFormateur(TConteneurParametre* conteneur,
                                                                   IFormatter* formateur, bool surPlace) {
  auto* c = dynamic_cast<TConteneurNumeroEtGenreArticle*>(conteneur);
  // Another kind of container holds no genre, so the value is written with the genre of the
  // current call.
  if (!c) return ValeurVersFormateur(conteneur->FAdresseValeur, formateur, surPlace);
  return Ecrire(c->FConteneurGenreArticle->FValeur, c->FValeur, formateur);
}

int32_t TSerialisateurNumeroEtGenreArticle::FormateurVersConteneur(TConteneurParametre* conteneur,
                                                                   IFormatter* formateur, bool) {
  uint8_t genre = 0;
  uint32_t numero = 0;
  const int32_t n = Lire(genre, numero, formateur);
  if (n < 0) return n;
  *static_cast<uint32_t*>(conteneur->FAdresseValeur) = numero;
  // Keeps the genre beside the number, so that the container can be written again through
  // ConteneurVersFormateur.
  if (auto* c = dynamic_cast<TConteneurNumeroEtGenreArticle*>(conteneur)) c->FConteneurGenreArticle->FValeur = genre;
  return n;
}

void TSerialisateurNumeroEtGenreArticle::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  // The path uses this format whatever format the caller asked for, and Deserialiser names the
  // same one; the two must change together.
  const TypeClasseFormatSerialisation taille = TFSJustePourTailleMemoire::Classe();
  formateur->EcrireInteger(static_cast<int32_t>(FCheminGenre.Nombre()));
  for (TInfoParametreServiceInvocable* p : FCheminGenre.FInfoParametres) p->Serialiser(formateur, taille);
  formateur->EcrireInteger(static_cast<int32_t>(FTables.size()));
  // A resolved table gives its own tag, a waiting one the tag that was read, and a null entry an
  // empty string. The position is the genre, so empty entries must be written too.
  for (size_t i = 0; i < FTables.size(); ++i)
    formateur->EcrireString(FTables[i] || i >= FTagsAResoudre.size() ? TagDe(FTables[i]) : FTagsAResoudre[i]);
}

void TSerialisateurNumeroEtGenreArticle::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  FCheminLu.Deserialiser(formateur, TFSJustePourTailleMemoire::Classe());
  // FCheminLu holds the descriptions read and FCheminGenre only points to them, so the view is
  // emptied and rebuilt after each read.
  FCheminGenre.Vider();
  for (size_t i = 0; i < FCheminLu.Nombre(); ++i) FCheminGenre.AjouterInfoParametre(FCheminLu[i]);
  FPremierGenre = FCheminGenre.Nombre() ? FCheminGenre[0] : nullptr;
  int32_t nombre = 0;
  // The count is checked before the reserve below, which would otherwise size memory from a number
  // found in the stream.
  if (formateur->LireInteger(nombre) < 0) throw EReadError();
  // A tag takes at least its 4-byte length.
  if (!NombreLuAcceptable(formateur, nombre, 4)) throw EReadError();
  std::vector<TXiClientServeur_*> tables;
  std::vector<std::string> aResoudre;
  tables.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) {
    std::string tag;
    LireChaine(formateur, tag);
    TNetXi* table = tag.empty() ? nullptr : NetXiDuContexteOuRien(formateur, tag);
    tables.push_back(table ? table->Xi() : nullptr);
    // One entry is added to both lists on each turn, which keeps them the same length and indexed
    // by genre. Tags "A", "" and "B", with B unknown, give tables {A, null, null} and waiting tags
    // {"", "", "B"}.
    aResoudre.push_back(tag.empty() || table ? std::string() : tag);
  }
  // Replaced only after all the tags are read: an exception in the loop leaves the former tables
  // and tags in place.
  FTables = std::move(tables);
  FTagsAResoudre = std::move(aResoudre);
}

void TSerialisateurNumeroEtGenreArticle::SerialiserPourTraceChamps(IFormatter* formateur,
                                                                  TypeClasseFormatSerialisation) {
  std::string noms;
  // Written outermost first, the way the name is given to
  // DefinirSerialisateurNumeroEtGenreArticle.
  for (size_t k = FCheminGenre.Nombre(); k-- > 0;) {
    if (!noms.empty()) noms += ".";
    noms += FCheminGenre[k]->FNom;
  }
  EcrireSectionTrace(formateur, "InfoParametreGenre", [&] { formateur->EcrireString(noms); });
  EcrireSectionTrace(formateur, "Tables", [&] {
    // "NIL" covers a genre without table as well as one whose tag is still waiting; tracing
    // resolves nothing.
    for (TXiClientServeur_* t : FTables)
      EcrireSectionTrace(formateur, "Table", [&] { formateur->EcrireString(t ? TagDe(t) : std::string("NIL")); });
  });
}

// --- definitions

void DefinirSerialisateurArticle(IInfoServiceInvocable& service, const std::string& methode,
                                 const std::string& parametre, TXiClientServeur_* table) {
  auto* s = Nouveau<TSerialisateurArticle>(NetXiDe(table));
  // The interface reference is taken before the check, so it covers the serialiser if the next
  // line raises; s is used only to look at the table.
  Intf<ISerialisateurParametre> serialisateur(static_cast<ISerialisateurParametre*>(s));
  if (!s->Xi()) throw Exception(Format("Table réseau introuvable pour le paramètre %s", {parametre}));
  MethodeRequise(service, methode).SetSerialisateurParametre(parametre, serialisateur);
}

void DefinirSerialisateurNumeroArticle(IInfoServiceInvocable& service, const std::string& methode,
                                       const std::string& parametre, TXiClientServeur_* table) {
  // Unlike the whole-article variant, no network table is required here; its absence shows later
  // as an empty tag in the description.
  Intf<ISerialisateurParametre> serialisateur(
      static_cast<ISerialisateurParametre*>(Nouveau<TSerialisateurNumeroArticle>(table)));
  MethodeRequise(service, methode).SetSerialisateurParametre(parametre, serialisateur);
}

void DefinirSerialisateurNumeroEtGenreArticle(IInfoServiceInvocable& service, const std::string& methode,
                                              const std::string& parametreNumero,
                                              std::vector<TXiClientServeur_*> tables,
                                              const std::string& parametreGenre) {
  TInfoMethodeServiceInvocable& m = MethodeRequise(service, methode);
  TypeListeInfoParametresServiceInvocable cheminGenre, cheminNumero;
  // Both names are resolved in the same method, and the genre path keeps pointing at that method's
  // descriptions.
  m.GetListeInfoParametreDeNom(parametreGenre, cheminGenre);
  m.GetListeInfoParametreDeNom(parametreNumero, cheminNumero);
  if (cheminNumero.Nombre() == 0) throw Exception(Format("Paramètre %s introuvable", {parametreNumero}));
  // Entry 0 is the innermost description: for a number named P.N, the field N receives the
  // serialiser and not the parameter P.
  cheminNumero[0]->SetSerialisateur(Intf<ISerialisateurParametre>(static_cast<ISerialisateurParametre*>(
      Nouveau<TSerialisateurNumeroEtGenreArticle>(cheminGenre, std::move(tables)))));
}

// --- annex data

TBaseXi& TGestionDonneesAnnexesBaseXi::BaseRequise() const {
  if (!FBaseXi) throw Exception("Gestion des données annexes sans base");
  return *FBaseXi;
}

std::vector<uint8_t> TGestionDonneesAnnexesBaseXi::GetDonneesAnnexes() {
  if (!BaseRequise().EstEnSimulation()) return {};
  // The size of the array counts its final zero, hence the minus one: 11 - 1 gives the ten letters
  // of the marker, as AppliquerDonneesAnnexes expects.
  return std::vector<uint8_t>(kMarqueurSimulation, kMarqueurSimulation + sizeof kMarqueurSimulation - 1);
}

void TGestionDonneesAnnexesBaseXi::AppliquerDonneesAnnexes(const std::vector<uint8_t>& donnees,
                                                           Intf<IInterface>& jeton) {
  // Cleared first, so that an exception for an unknown format leaves the caller no token from an
  // earlier call.
  jeton = nullptr;
  bool simulation;
  if (donnees.empty())
    simulation = false;
  else if (donnees.size() == sizeof kMarqueurSimulation - 1 &&
           std::memcmp(donnees.data(), kMarqueurSimulation, donnees.size()) == 0)
    simulation = true;
  else
    throw Exception("Le serveur a reçu des données dans un format inconnu");
  Intf<ITransactionBase> transaction = BaseRequise().CreerTransaction(simulation);
  // The token carries the transaction to TerminerTransaction, which asks it for ITransactionBase
  // again.
  jeton = Intf<IInterface>(static_cast<IInterface*>(transaction.get()));
}

void TGestionDonneesAnnexesBaseXi::TerminerTransaction(IInterface* jeton, bool succes) {
  Intf<ITransactionBase> transaction = jeton ? Intf<IInterface>(jeton).Query<ITransactionBase>() : nullptr;
  // A null token, or one that is no transaction, is ignored: there is nothing to close.
  if (!transaction) return;
  // A simulation is never committed.
  if (succes && !transaction->EstSimulation())
    transaction->Commit();
  else
    transaction->Rollback();
}

void TGestionDonneesAnnexesBaseXi::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  // An object that is not a TBaseXi leaves FBaseXi null without an error here; BaseRequise raises
  // at the first use.
  FBaseXi = dynamic_cast<TBaseXi*>(ChercherObjetContexte(formateur, kCleContexteBaseXi));
}

// A class that must be found by its name when a description is read back needs its line here.
void DeclarerSerialisateursArticles() {
  TObjetSerialisable::GarantirMetaInfoClasse<TGestionDonneesAnnexesBaseXi>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurArticle>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurNumeroArticle>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurNumeroEtGenreArticle>();
  TObjetSerialisable::GarantirMetaInfoClasse<TSerialisateurParametreCardinal>();
}

}  // namespace kc
