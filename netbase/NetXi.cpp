/*
 * Moves the articles of a Xi table to and from a file body, and passes creations, modifications
 * and deletions to the table with their hooks and notifications. The body is an eight-byte header,
 * then one slot per article: a canary, followed by the record when it could be converted. Reading
 * goes from the formatter to the shared file record, then through a conversion into a pooled work
 * record that is inserted in the table. Direct changes raise an exception when the table refuses
 * them, whereas changes received in file form report their refusals in a result. The Ident counter
 * is shared by all these paths and must not fall below the Idents already held.
 */
#include "netbase/NetXi.h"

#include <algorithm>
#include <optional>

#include "core/rpc/ResultatBase.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/text/Format.h"
#include "netbase/Commandes.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

// A work record of the Xi table, given back in every case.
class TBufferXi {
 public:
  // The buffer is taken in the constructor and given back in the destructor, so early returns and
  // exceptions cannot keep it. Copying is forbidden because two holders would give the same buffer
  // back twice.
  explicit TBufferXi(TCustomXi* table) : FTable(table), FBuffer(table->PrendreBuffer()) {}
  ~TBufferXi() { FTable->RendreBuffer(FBuffer); }
  TBufferXi(const TBufferXi&) = delete;
  TBufferXi& operator=(const TBufferXi&) = delete;
  void* get() const { return FBuffer; }

 private:
  TCustomXi* FTable;
  void* FBuffer;
};

// A file-record buffer of the table, given back in every case.
class TBufferFichier {
 public:
  explicit TBufferFichier(const TCustomNetTable* table) : FTable(table), FBuffer(table->PrendreEnregistrement()) {}
  ~TBufferFichier() { FTable->RendreEnregistrement(FBuffer); }
  TBufferFichier(const TBufferFichier&) = delete;
  TBufferFichier& operator=(const TBufferFichier&) = delete;
  void* get() const { return FBuffer; }

 private:
  const TCustomNetTable* FTable;
  void* FBuffer;
};

// Appends an error to the errors of one change.
void Ajouter(Intf<IResultat>& erreurs, const Intf<IResultat>& e) {
  // The first error becomes the report itself and the following ones are attached to it. A null
  // error leaves the report unchanged, so callers need not test before adding.
  if (!e) return;
  if (!erreurs)
    erreurs = e;
  else
    erreurs->AjouterResultat(e.get());
}

// Raises the refusal of a change of the table.
template <class R, class... A>
[[noreturn]] void LeverRefus(TNetXi* table, A&&... args) {
  // The refusal is built with the table as its first argument, then turned into the exception that
  // is raised. The abort after it keeps the noreturn promise should Lever ever come back.
  Intf<IResultat> refus(static_cast<IResultat*>(
      static_cast<TResultat*>(Nouveau<R>(static_cast<ITableDesignee*>(table), std::forward<A>(args)...))));
  refus->CreerException()->Lever();
  std::abort();
}

// Recognises an abandoned article by the interface the result answers to, not by its text. A null
// result is an ordinary success, not an abandon.
bool EstAbandon(IResultat* e) {
  if (!e) return false;
  Intf<IAbandonLectureArticle> a;
  return e->QueryInterface(IAbandonLectureArticle::IID, reinterpret_cast<void**>(a.put())) == S_OK && a;
}

}  // namespace

// --- TCustomNetTable

TCustomNetTable::TCustomNetTable(TNetBaseTrans* base, std::string nom, TypeVersion premiereVersion,
                                 std::unique_ptr<TSerialiseurEnregistrement> serialiseur)
    : TCustomNetDonnee(base, std::move(nom)), FSerialiseur(std::move(serialiseur)) {
  SetPremiereVersion(std::move(premiereVersion));
  // One file record is made for the life of the table and reused by each article of the body. Its
  // content is valid only until the next article is read or written.
  FEnregistrement = FSerialiseur->CreerBuffer();
}

// The serialiser that made the record must free it, so this runs while FSerialiseur still exists:
// members are destroyed after this body.
TCustomNetTable::~TCustomNetTable() { FSerialiseur->LibererBuffer(FEnregistrement); }

// --- TNetXi

TNetXi::TNetXi(TNetBaseTrans* base, TXiClientServeur_* xi, std::string nom, TypeVersion premiereVersion,
               std::unique_ptr<TSerialiseurEnregistrement> serialiseur)
    : TImplemente(base, std::move(nom), std::move(premiereVersion), std::move(serialiseur)),
      FXi(xi),
      FBaseXi(base ? base->BaseXi() : nullptr) {
  // The table of a copied base keeps the persistence it has. A null base does not prevent the
  // installation. FPersistanceInstallee remembers the choice for the destructor.
  if (FXi && !(base && base->EstCopie())) {
    FXi->SetPersistance(this);
    FPersistanceInstallee = true;
  }
}

// The persistence is removed only if it is still this object, so that one installed later by
// someone else stays in place. As FXi is called here, the Xi table must outlive this object
// whenever the persistence was installed.
TNetXi::~TNetXi() {
  if (FPersistanceInstallee && FXi) {
    Intf<IPersistanceXi> p;
    FXi->GetPersistance(p);
    if (p.get() == static_cast<IPersistanceXi*>(this)) FXi->SetPersistance(nullptr);
  }
}

std::string TNetXi::GetNomClasseXi() { return FXi ? FXi->NomClasse() : std::string(); }
uint32_t TNetXi::GetNombreArticles() { return FXi ? FXi->GetNbArticles() : 0; }

std::string TNetXi::MessageArticleInexistant() {
  return Format("Article inexistant %s (%s)", {FNom, GetNomClasseXi()});
}

void TNetXi::SignalerSuivi() {
  if (FBase && FBase->SuiviModifications()) FBase->SuiviModifications()->Signaler();
}

void TNetXi::LireEnregistrement(IFormatter* formateur, void* enregistrement) {
  try {
    // The direct path is taken only for the formatter that LireDonnees registered, while the body
    // is being read. Other callers, such as LireArticleSerialise with its own formatter, go
    // through the general one.
    TMemoryStream* memoire = formateur && formateur == FFormateurCorps ? FBinaireCorps->MemoireDirecte() : nullptr;
    if (memoire)
      FSerialiseur->LireEnMemoire(*FBinaireCorps, *memoire, enregistrement);
    else
      FSerialiseur->Lire(formateur, enregistrement);
  } catch (const std::exception& ex) {
    // Failures of the serialiser leave under a single exception type, which LireArticle catches to
    // add the rank of the article.
    throw EExceptionLectureFichier(Format("%s : enregistrement illisible (%s)", {FNom, ex.what()}));
  }
}

void TNetXi::EcrireEnregistrement(IFormatter* formateur, const void* enregistrement) {
  try {
    FSerialiseur->Ecrire(formateur, enregistrement);
  } catch (const std::exception&) {
    throw EExceptionEcritureFichier();
  }
}

// --- writing the body

void TNetXi::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The count is fixed once, before the body: EcrireEntete stores it and EcrireDonnees compares it
  // with the slots it went through.
  FNombreArticles = GetNombreArticles();
  TCustomNetTable::Serialiser(formateur, format);
}

void TNetXi::EcrireEntete(IFormatter* formateur, Intf<IResultat>&) {
  // Two 32-bit numbers in this order: the Ident counter, then the article count. LireEntete reads
  // them back in the same order. Without a Xi table both are 0.
  uint32_t entete[2] = {FXi ? FXi->CompteurIdent() : 0, FNombreArticles};
  // The starting value of -1 lets an exception and a short write end in the same test below.
  int32_t n = -1;
  try {
    n = formateur->EcrireOctets(entete, sizeof(entete));
  } catch (const std::exception&) {
  }
  if (n != static_cast<int32_t>(sizeof(entete)))
    throw EExceptionEcritureFichier(Format("%s : Erreur écriture entête", {FNom}));
}

void TNetXi::EcrireDonnees(IFormatter* formateur, Intf<IResultat>& erreurs) {
  if (!formateur || !FXi) return;
  const std::string entete = Format("Erreur écriture données de la table %s", {FNom});
  uint32_t ecrits = 0;
  for (uint32_t numero : FXi->Numeros()) {
    Intf<IResultat> e;
    EcrireArticle(formateur, numero, e);
    // The errors of one article are gathered under the heading of the table and the loop goes on,
    // so one bad article does not cost the others.
    AjouterErreurSous(erreurs, entete, e.get());
    ++ecrits;
  }
  if (ecrits != FNombreArticles)
    throw EExceptionEcritureFichier(Format("%s : Erreur écriture entête", {FNom}));
}

void TNetXi::EcrireArticle(IFormatter* formateur, uint32_t numero, Intf<IResultat>& erreurs) {
  if (!FXi->ArticleExiste(numero)) {
    erreurs = NouvelleErreur("Demande écriture article inexistant");
    return;
  }
  bool echec = false;
  try {
    // Errors the conversion reports (an empty required reference...) are
    // gathered and the article is still written: only a conversion that
    // raises leaves the slot not written.
    Intf<IResultat> e;
    // The conversion fills the shared FEnregistrement, which is written further down only if
    // nothing was raised here.
    ConvertirXiVersFichier(FXi->DonneesNumero(numero), FEnregistrement, true, numero, e);
    erreurs = e;
  } catch (const EExceptionSerialisationArticle& ex) {
    erreurs = NouvelleErreur(ex.what());
    echec = true;
  } catch (const std::exception& ex) {
    erreurs = NouvelleErreur(std::string("Exception = ") + ex.what());
    echec = true;
  }
  // The canary tells the reader what follows: after kCanaryArticle comes a record, after
  // kCanaryArticleNonEcrit comes the next slot directly. Writing a record behind the second one
  // would shift the rest of the body.
  const uint32_t canary = echec ? kCanaryArticleNonEcrit : kCanaryArticle;
  int32_t n = -1;
  try {
    n = formateur->EcrireCardinal(canary);
  } catch (const std::exception&) {
  }
  if (n != 4) throw EExceptionEcritureFichier();
  if (!echec) EcrireEnregistrement(formateur, FEnregistrement);
}

// --- reading the body

void TNetXi::LireEntete(IFormatter* formateur, Intf<IResultat>&) {
  uint32_t entete[2] = {0, 0};
  int32_t n = -1;
  try {
    n = formateur->LireOctets(entete, sizeof(entete));
  } catch (const std::exception&) {
  }
  if (n != static_cast<int32_t>(sizeof(entete)))
    throw EExceptionLectureStream(Format("%s : Erreur lecture entête", {FNom}));
  // The table may already hold articles (made before the read): the header
  // never takes the counter below the Idents they hold.
  if (FXi) FXi->SetCompteurIdent(FXi->GetNbArticles() == 0 ? entete[0] : std::max(entete[0], FXi->CompteurIdent()));
  // The count is taken as read; LireDonnees checks it against the bytes left before using it.
  FNombreArticles = entete[1];
}

void TNetXi::LireDonnees(IFormatter* formateur, Intf<IResultat>& erreurs) {
  if (!formateur) return;
  // Every slot takes at least its 4-byte canary: a count the bytes left
  // cannot hold is refused before anything is read.
  if (!NombreLuAcceptable(formateur, FNombreArticles, 4))
    throw EExceptionLectureFichier(Format("%s - Canary article non vérifié (décalage ?)", {FNom}));
  // The table and its indexes make room for the announced articles at once,
  // as many as the bytes left can hold at the record's least size.
  if (FXi && FNombreArticles > 0) {
    TStream* flux = formateur->GetFlux();
    // Example: with 2400 bytes left and a least record size of 20, a slot takes at least 24 bytes,
    // so room is made for 100 articles even if the header announces 500. The reservation is only a
    // hint, and the loop below still follows the announced count.
    const int64_t parArticle = 4 + static_cast<int64_t>(FSerialiseur->OctetsLusMinimum());
    const int64_t possibles = flux ? flux->Restant() / parArticle : 0;
    FXi->ReserverInsertions(static_cast<uint32_t>(std::min<int64_t>(FNombreArticles, possibles)));
  }
  const std::string entete = Format("LireDonnee %s : Erreur chargement", {FNom});
  const std::string enteteConversion = Format("LireArticle %s : Erreur de convertion", {FNom});
  // A binary formatter reading from memory: its records go through their
  // read plan (the formatter looked at once for the whole body).
  struct TCorps {
    TNetXi* table;
    TCorps(TNetXi* t, IFormatter* f) : table(t) {
      auto* binaire = dynamic_cast<TBinaryFormatter*>(f);
      if (binaire && binaire->MemoireDirecte()) {
        table->FFormateurCorps = f;
        table->FBinaireCorps = binaire;
      }
    }
    // The destructor clears both pointers even when an article raises, so a later read cannot be
    // mistaken for the body because of a formatter that is gone.
    ~TCorps() {
      table->FFormateurCorps = nullptr;
      table->FBinaireCorps = nullptr;
    }
  } corps(this, formateur);
  for (uint32_t i = 0; i < FNombreArticles; ++i) {
    Intf<IResultat> e;
    // The rank starts at 1 and serves the message of an unreadable record, for example article 3
    // of 120.
    FRangLecture = i + 1;
    LireArticle(formateur, enteteConversion, e);
    AjouterErreurSous(erreurs, entete, e.get());
  }
}

void TNetXi::LireArticle(IFormatter* formateur, const std::string& enteteConversion, Intf<IResultat>& erreurs) {
  auto canaryFaux = [this] { return Format("%s - Canary article non vérifié (décalage ?)", {FNom}); };
  // The table's work record, taken from its pool: no allocation per record.
  std::optional<TBufferXi> travail;
  // Without a Xi table there is no work record, yet the canary and the record are still read so
  // that the stream moves to the next slot.
  if (FXi) travail.emplace(FXi);
  uint32_t canary = 0;
  int32_t n = -1;
  try {
    n = formateur->LireCardinal(canary);
  } catch (const std::exception&) {
  }
  if (n != 4) throw EExceptionLectureFichier(canaryFaux());
  // Nothing follows this canary, so returning here leaves the stream exactly on the next slot. The
  // article is reported and the reading continues.
  if (canary == kCanaryArticleNonEcrit) {
    erreurs = NouvelleErreur(Format("%s - Article non écrit", {FNom}));
    return;
  }
  // Any other value means the position in the stream can no longer be trusted, so the exception
  // ends the reading of the table instead of skipping one article.
  if (canary != kCanaryArticle) throw EExceptionLectureFichier(canaryFaux());
  try {
    LireEnregistrement(formateur, FEnregistrement);
  } catch (const EExceptionLectureFichier& ex) {
    // The record that cannot be read is named in the read report.
    throw EExceptionLectureFichier(Format("LireArticle %s : article %s sur %s non lu - %s",
                                          {FNom, std::to_string(FRangLecture), std::to_string(FNombreArticles),
                                           std::string(ex.what())}));
  }
  try {
    // The work record comes from a pool, so it is emptied before the conversion: a field the
    // conversion does not set must not keep the value of an earlier article.
    if (travail) FXi->ViderDonnees(travail->get());
    for (auto& a : FActionsPostLecture) a->Init();
    // Without Xi table the article is done.
    if (!travail) return;
    Intf<IResultat> e;
    ConvertirFichierVersXi(FEnregistrement, travail->get(), kModifCreation, e);
    // An abandon drops the article without an error and without inserting it. It is tested before
    // the result is added to the report.
    if (EstAbandon(e.get())) return;
    AjouterErreurSous(erreurs, enteteConversion, e.get());
    // Conversion errors reported above do not stop the insertion. A zero Ident does, but only in a
    // table that has an Ident index.
    const uint32_t ident = FXi->GetIdent(travail->get());
    if (ident == 0 && FXi->IndexIdent()) {
      AjouterErreurSous(erreurs, enteteConversion,
                        NouvelleErreur(Format("LireArticle %s : Ident = 0", {FNom})).get());
      return;
    }
    // The counter follows the highest Ident read, even if the header announced less: with a header
    // of 10 and an article of Ident 15, it becomes 15.
    if (ident > FXi->CompteurIdent()) FXi->SetCompteurIdent(ident);
    const uint32_t numero = FXi->Inserer(travail->get());
    // A refused insertion costs this article alone: it is reported with the index that refused it,
    // when the table can name one, and the next slot is read.
    if (numero == 0) {
      AjouterErreurSous(erreurs, enteteConversion,
                        NouvelleErreur(Format("LireArticle %s : Erreur de création - %s",
                                              {FNom, InfosIndexRefus(FXi->Statut())}))
                            .get());
      return;
    }
    Intf<IResultat> apres;
    // This hook and the actions below need the numero given by the insertion, so they cannot run
    // earlier. Their errors are reported but the article stays in the table.
    ApresInsertionArticleLu(FEnregistrement, numero, travail->get(), apres);
    AjouterErreurSous(erreurs, enteteConversion, apres.get());
    for (auto& a : FActionsPostLecture) {
      Intf<IResultat> ea = a->DoExecuter(numero);
      AjouterErreurSous(erreurs, enteteConversion, ea.get());
    }
  } catch (const EExceptionDeserialisationArticle& ex) {
    // A deserialisation exception is confined to the current article, whose bytes have already
    // been read, so the next slot is still in step. Other exception types leave the method.
    AjouterErreurSous(erreurs, enteteConversion, NouvelleErreur(ex.what()).get());
  }
}

void TNetXi::ApresLecture(Intf<IResultat>& erreurs) {
  // The initial articles are created once the body is read, and before the PostTable converters
  // run, so the converters find them in the table.
  if (FBaseXi && FXi) FBaseXi->CreerArticlesInitiaux(&typeid(*FXi), FBase && FBase->EstLectureFlux());
  TDictionnaireConvertisseurs* c = FBase ? FBase->Convertisseurs() : nullptr;
  if (c && FXi) {
    Intf<IResultat> e;
    c->TraiterPostTable(typeid(*FXi), e);
    AjouterErreurSous(erreurs, Format("Erreur convertisseurs PostTable %s", {FNom}), e.get());
  }
}

std::string TNetXi::InfosIndexRefus(int32_t statut) const {
  // The refusing hook is described only if the table's status is still the one the caller means.
  // Otherwise, or when the hook is not an index, the text is empty.
  if (!FXi || FXi->Statut() != statut || !FXi->HookRefus()) return {};
  if (auto* index = dynamic_cast<const TIndexXi*>(FXi->HookRefus())) return index->ToString();
  return {};
}

// --- persistence

uint32_t TNetXi::Creer(const void* record) {
  // The caller's record receives the ident and, after the creation, what
  // was stored.
  void* r = const_cast<void*>(record);
  // The Ident is only proposed here and the counter moves after a successful insertion. With a
  // counter at 41 the article gets 42; if it is refused the counter stays at 41.
  const uint32_t ident = FXi->CompteurIdent() + 1;
  FXi->SetIdent(r, ident);
  // An exception from this hook ends the creation before the table is touched. The hook receives
  // the same record that is inserted next, so what it changes there is stored.
  AvantModification(kModifCreation, 0, r);
  const uint32_t numero = FXi->Inserer(r);
  if (numero == 0) {
    LeverRefus<TResultatBaseCreationImpossible>(this, InfosIndexRefus(kStatutInsertionRefusee));
  }
  // The counter is only ever raised here, in case it moved further while the hook and the
  // insertion ran.
  if (ident > FXi->CompteurIdent()) FXi->SetCompteurIdent(ident);
  const uint32_t numeros[1] = {numero};
  NotifierModification(kModifCreation, numeros);
  SignalerSuivi();
  ApresModification(kModifCreation, numero);
  FXi->LireArticle(numero, r);
  return numero;
}

void TNetXi::Modifier(uint32_t numero, const void* record) {
  // The hook runs before the replacement and an exception from it leaves the stored article as it
  // was.
  AvantModification(kModifModification, numero, record);
  if (!FXi->Remplacer(numero, record)) {
    LeverRefus<TResultatBaseModificationImpossible>(this, InfosIndexRefus(kStatutModificationRefusee));
  }
  const uint32_t numeros[1] = {numero};
  NotifierModification(kModifModification, numeros);
  SignalerSuivi();
  ApresModification(kModifModification, numero);
  FXi->LireArticle(numero, const_cast<void*>(record));
}

void TNetXi::Supprimer(uint32_t numero) {
  // An exception from the preparation is held, not lost: the deletion goes on and the exception is
  // raised again at the very end. If the table refuses the deletion, that refusal is raised
  // instead.
  std::exception_ptr avant;
  {
    TBufferXi travail(FXi);
    try {
      if (!FXi->LireArticle(numero, travail.get())) throw EExceptionArticleInexistant(FXi, numero);
      AvantModification(kModifSuppression, numero, travail.get());
    } catch (...) {
      avant = std::current_exception();
    }
  }
  const uint32_t numeros[1] = {numero};
  // Unlike in Creer and Modifier, the notification comes before the change, while the article can
  // still be read by its numero.
  NotifierModification(kModifSuppression, numeros);
  if (!FXi->Supprimer(numero)) {
    LeverRefus<TResultatBaseSuppressionImpossible>(this);
  }
  SignalerSuivi();
  ApresModification(kModifSuppression, numero);
  if (avant) std::rethrow_exception(avant);
}

void TNetXi::SupprimerNumeros(std::span<const uint32_t> numeros) {
  // The flag makes AvantModification send the batch operation. In that case the record argument is
  // the address of the span of numeros, not an article. The flag is lowered on every path, since
  // exceptions from the hook are swallowed.
  if (auto* trans = dynamic_cast<TNetXiTrans*>(this)) trans->FAvantBatch = true;
  try {
    AvantModification(kModifSuppression, 0, &numeros);
  } catch (...) {
  }
  if (auto* trans = dynamic_cast<TNetXiTrans*>(this)) trans->FAvantBatch = false;
  FXi->DebuterSuppressionMultiple(numeros);
  NotifierModification(kModifSuppression, numeros);
  // The refusal is remembered, not raised at once, so that FinirSuppressionMultiple closes what
  // DebuterSuppressionMultiple opened. For 3, 5 and 7 with 5 refused, 3 is deleted, 7 is not
  // tried, and the exception comes after the closing call.
  bool refuse = false;
  for (uint32_t n : numeros) {
    if (!FXi->Supprimer(n)) {
      refuse = true;
      break;
    }
    SignalerSuivi();
  }
  FXi->FinirSuppressionMultiple(numeros);
  if (refuse) {
    LeverRefus<TResultatBaseSuppressionImpossible>(this);
  }
}

// --- changes in file form

void TNetXi::AppliquerModificationArticle(const void* fichier, int32_t genre, uint32_t ident,
                                          Intf<IResultat>& erreurs) {
  if (!FXi) return;
  if (genre < kModifCreation || genre > kModifSuppression) {
    // The operation comes from outside: anything else is refused.
    erreurs = NouvelleErreur(Format("Opération de commande inconnue %d (%s)", {genre, FNom}));
    return;
  }
  // While the base is being read, its own commands are replayed without the application and change
  // hooks, and a missing article is passed over.
  const bool silencieux = FBase && FBase->EstEnEtat(ENB_Lecture);
  uint32_t numero = 0;
  if (genre != kModifCreation) {
    // Commands name their article by Ident, which is turned into the local numero here. A creation
    // has none yet and keeps 0.
    numero = FXi->NumeroDeIdent(ident);
    if (numero == 0) {
      // The file's own commands keep the rule of the replay; a received
      // command that misses its article is reported (the copy diverges).
      if (!silencieux)
        erreurs = NouvelleErreur(Format("Article d'ident %u introuvable dans la table %s (%s)",
                                        {ident, FNom, GetNomClasseXi()}));
      return;
    }
  }
  if (!silencieux) {
    // The command is applied whatever the hook raises.
    try {
      AvantApplicationCommande(genre, numero);
    } catch (...) {
    }
  }
  // A creation starts from a freshly initialised article, a modification from the stored one. The
  // conversion is then laid over it, so fields it does not set keep those values.
  TBufferXi travail(FXi);
  if (genre == kModifCreation)
    FXi->InitialiserNouvelArticle(travail.get());
  else
    FXi->LireArticle(numero, travail.get());
  if (genre != kModifSuppression) {
    Intf<IResultat> e;
    ConvertirFichierVersXi(fichier, travail.get(), genre, e);
    // Conversion errors are reported but do not stop the change, which is still tried below.
    Ajouter(erreurs, e);
  }
  if (!silencieux) {
    try {
      AvantModification(genre, numero, travail.get());
    } catch (...) {
    }
  }
  // Creation and modification: the counter follows the Ident, then the
  // replay's hook or the after-change hook; a refusal is reported with the
  // table's status.
  bool fait;
  if (genre == kModifSuppression) {
    fait = FXi->Supprimer(numero);
    // The hook receives 0 because the article no longer exists under its numero.
    if (fait && !silencieux) ApresModification(kModifSuppression, 0);
  } else {
    const uint32_t id = FXi->GetIdent(travail.get());
    if (genre == kModifCreation) {
      numero = FXi->Inserer(travail.get());
      fait = numero != 0;
    } else {
      // For a modification the counter is raised before the replacement. For a creation it moves
      // only once the insertion has succeeded: with a counter at 10, an article of Ident 12 brings
      // it to 12.
      if (id > FXi->CompteurIdent()) FXi->SetCompteurIdent(id);
      fait = FXi->Remplacer(numero, travail.get());
    }
    if (fait && id > FXi->CompteurIdent()) FXi->SetCompteurIdent(id);
    if (fait && silencieux) {
      Intf<IResultat> e;
      ApresInsertionArticleLu(fichier, numero, travail.get(), e);
    } else if (fait) {
      ApresModification(genre, numero);
    }
  }
  static constexpr const char* kRefus[] = {"Impossible de créer un article (%s) - Erreur = %d",
                                           "Impossible de modifier unarticle (%s) - Erreur = %d",
                                           "Impossible de supprimer un article (%s) - Erreur = %d"};
  if (!fait) Ajouter(erreurs, NouvelleErreur(Format(kRefus[genre], {FNom, -FXi->Statut()})));
  const bool erreur = !fait;
  // The closing hook needs a report that is entirely empty: a change that went through with
  // conversion errors does not call it.
  if (!silencieux && !erreur && !erreurs) ApresApplicationCommande(genre, numero);
}

void TNetXi::AppliquerSuppressionsArticles(std::span<const uint32_t> numeros, Intf<IResultat>& erreurs) {
  if (!FXi) return;
  const bool silencieux = FBase && FBase->EstEnEtat(ENB_Lecture);
  if (auto* trans = dynamic_cast<TNetXiTrans*>(this)) trans->FAvantBatch = true;
  try {
    AvantModification(kModifSuppression, 0, &numeros);
  } catch (...) {
  }
  if (auto* trans = dynamic_cast<TNetXiTrans*>(this)) trans->FAvantBatch = false;
  // The deletions are enclosed between the opening and closing calls. Unlike in SupprimerNumeros,
  // a refusal is added to the report and the remaining numeros are still tried, so the closing
  // call is reached normally.
  FXi->DebuterSuppressionMultiple(numeros);
  for (uint32_t n : numeros) {
    if (!silencieux) {
      try {
        AvantApplicationCommande(kModifSuppression, n);
      } catch (...) {
      }
    }
    Intf<IResultat> e;
    if (!FXi->Supprimer(n))
      e = NouvelleErreur(Format("Impossible de supprimer un article (%s) - Erreur = %d", {FNom, -FXi->Statut()}));
    else if (!silencieux)
      ApresApplicationCommande(kModifSuppression, n);
    AjouterErreurSous(erreurs, "Impossible de supprimer articles en batch", e.get());
  }
  FXi->FinirSuppressionMultiple(numeros);
}

void TNetXi::LireArticleSerialise(void* xi, IFormatter* formateur) {
  // A separate file buffer is used, not FEnregistrement, so that a call made during the body does
  // not overwrite the article being handled. The result goes to the caller's record and is not
  // inserted in the table.
  TBufferFichier fichier(this);
  LireEnregistrement(formateur, fichier.get());
  Intf<IResultat> e;
  ConvertirFichierVersXi(fichier.get(), xi, kModifCreation, e);
  if (e) e->CreerException()->Lever();
}

void TNetXi::EcrireArticleSerialise(const void* xi, IFormatter* formateur) {
  TBufferFichier fichier(this);
  Intf<IResultat> e;
  ConvertirXiVersFichier(xi, fichier.get(), false, 0, e);
  // The error is raised before anything is written, so a failed conversion leaves the formatter
  // untouched.
  if (e) e->CreerException()->Lever();
  EcrireEnregistrement(formateur, fichier.get());
}

void TNetXi::PreparerArticleSerialise(uint32_t numero, uint32_t& ident, void* fichier) {
  // An Ident of 0 tells the caller that there is no such article and that its buffer was not
  // filled.
  ident = 0;
  if (!FXi || !FXi->ArticleExiste(numero)) return;
  ident = FXi->IdentDeNumero(numero);
  Intf<IResultat> e;
  ConvertirXiVersFichier(FXi->DonneesNumero(numero), fichier, true, numero, e);
  if (e) e->CreerException()->Lever();
}

void TNetXi::AjouterActionPostLecture(std::unique_ptr<TActionPostLectureArticle> action) {
  // The table becomes the owner of the action, which then runs for each article inserted by
  // LireArticle, in the order of the additions.
  FActionsPostLecture.push_back(std::move(action));
}

void TNetXi::ErreurConversionDeserialisation(Intf<IResultat>& erreurs, const std::string& texte) {
  AjouterErreurSous(erreurs, Format("Erreur conversion déserialisation %s (%s)", {FNom, GetNomClasseXi()}),
                    NouvelleErreur(texte).get());
}

void TNetXi::ErreurConversionSerialisation(Intf<IResultat>& erreurs, const std::string& texte) {
  AjouterErreurSous(erreurs, Format("Erreur conversion sérialisation %s", {FNom}), NouvelleErreur(texte).get());
}

// --- TPersistanceBidonPourIdentsAuto

uint32_t TPersistanceBidonPourIdentsAuto::Creer(const void* record) {
  void* r = const_cast<void*>(record);
  // The Ident is drawn before the insertion, and the counter is put back by one when the table
  // refuses, so that the refused Ident can be given again.
  FXi->SetIdent(r, FXi->IdentSuivant());
  const uint32_t numero = FXi->Inserer(r);
  if (numero == 0) {
    FXi->SetCompteurIdent(FXi->CompteurIdent() - 1);
    throw EExceptionCreationImpossible(FXi);
  }
  return numero;
}

void TPersistanceBidonPourIdentsAuto::Modifier(uint32_t numero, const void* record) {
  if (!FXi->Remplacer(numero, record)) throw EExceptionModificationImpossible();
}

void TPersistanceBidonPourIdentsAuto::Supprimer(uint32_t numero) {
  if (!FXi->Supprimer(numero)) throw EExceptionArticleInexistant(FXi, numero);
}

// --- TNetXiTrans

void TNetXiTrans::NotifierModification(int32_t genre, std::span<const uint32_t> numeros) {
  // Changes are passed on only when the base has a command builder; otherwise nothing is recorded
  // here and the change itself is unaffected.
  if (IConstructeurCommandes* constructeur = Base() ? Base()->ConstructeurCommandes() : nullptr)
    constructeur->ArticlesModifies(*this, genre, numeros);
}

void TNetXiTrans::AvantModification(int32_t genre, uint32_t numero, const void* record) {
  TPublisherBaseXi* p = FBaseXi ? FBaseXi->Publisher() : nullptr;
  if (!p || !FXi) return;
  TypeOperation op;
  if (genre == kModifCreation)
    op = cNotifAvantCreation;
  else if (genre == kModifModification)
    op = cNotifAvantModification;
  else
    op = FAvantBatch ? cNotifAvantSuppressionBatch : cNotifAvantSuppression;
  // A creation has no numero yet and a batch has several, so subscribers get 0 and must use the
  // record argument: the new article, or the span of numeros for a batch.
  if (genre == kModifCreation || FAvantBatch) numero = 0;
  p->NotifierTable(FXi, op, numero, const_cast<void*>(record));
}

void TNetXiTrans::ApresModification(int32_t genre, uint32_t numero) {
  TPublisherBaseXi* p = FBaseXi ? FBaseXi->Publisher() : nullptr;
  if (!p || !FXi) return;
  // Subscribers receive the address of a local zero in place of a record. It is valid only during
  // the call, so they must find the article by its numero, which is 0 after a deletion.
  int32_t zero = 0;
  const TypeOperation op = genre == kModifCreation       ? cNotifApresCreation
                           : genre == kModifModification ? cNotifApresModification
                                                         : cNotifApresSuppression;
  p->NotifierTable(FXi, op, genre == kModifSuppression ? 0 : numero, &zero);
}

void TNetXiTrans::AppliquerCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) {
  Intf<ITransactionBase> courante;
  // A transaction in progress is only logged, and only with the option set: the command is applied
  // all the same.
  if (FBase) FBase->GetTransactionCourante(courante);
  if (courante && OptionsLibrairies().netbase.boitechecktransactionclient)
    JournaliserAnomalieBase(
        "un traitement sous transaction sur le client ne doit pas laisser passer les messages Windows", FNom);
  // Commands that do not concern an article are ignored without an error.
  auto* article = dynamic_cast<TCommandeModificationArticle*>(&commande);
  if (!article) return;
  try {
    article->AppliquerSurTable(*this, erreurs);
  } catch (const std::exception& ex) {
    // An exception becomes an error of the report, replacing what had been gathered so far, and
    // does not reach the caller.
    erreurs = NouvelleErreur(ex.what());
  }
}

}  // namespace kc
