/*
 * Defines the commands that record changes to a base, writes them to a stream, reads them back and
 * applies them to their target. Each command starts with its target's name, which is looked up
 * again on reading, and continues with its own data: one article, a list of idents or a service
 * call. Short aliases such as "MA" stand for the command classes; a pair of extensions, tied by
 * mutual links, leads from class entry to alias entry and back. InitialiserUnitesNetBase has to
 * run before an alias can be resolved to its class.
 */
#include "netbase/Commandes.h"
#include "netbase/UtilitairesTransfertBase.h"
#include "netbase/ParametresBaseNet.h"
#include "netbase/Verification.h"

#include "core/rpc/ResultatBase.h"
#include "core/text/Format.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/SerialisateursArticles.h"

namespace kc {

// --- mutual links

namespace {

// Raised by the holder's constructor and lowered by its destructor, so it gives the number of
// holders now alive.
int32_t gNombreReferencements = 0;

// One end of a mutual reference. It carries a plain interface pointer and reaches the other end
// through the shared holder, so two objects can find each other without counting references on one
// another.
class TLienInterfaces : public TImplemente<TObjetInterfacable, ILienInterfaces> {
 public:
  TLienInterfaces(TReferencementMutuelDInterfaces* proprietaire, const TGUID& guid)
      : TImplemente(true), FProprietaire(proprietaire), FGuid(guid) {}
  ~TLienInterfaces() override {
    // Leaves its holder, which frees itself with its last link.
    if (FProprietaire) FProprietaire->SetLienInterfaces(FGuid, nullptr);
  }
  IInterface* GetInterface() override { return FInterface; }
  void SetInterface(IInterface* interface) override { FInterface = interface; }
  IInterface* GetAutreInterface(const TGUID& guid) override {
    if (!FProprietaire) return nullptr;
    Intf<ILienInterfaces> autre = FProprietaire->GetLienExistant(guid);
    return autre ? autre->GetInterface() : nullptr;
  }
  void SetAutreInterface(const TGUID& guid, IInterface* interface) override {
    if (FProprietaire) FProprietaire->GetLienInterfaces(guid)->SetInterface(interface);
  }

 private:
  // A plain pointer is enough: the holder deletes itself only when its last link has left, so it
  // outlives every link still recorded in it.
  TReferencementMutuelDInterfaces* FProprietaire;
  TGUID FGuid;
  IInterface* FInterface = nullptr;  // not counted
};

// The extension of a command class's entry: its alias entry.
class TDelegueAvecAliasCommande : public TImplemente<TObjetInterfacable, IAvecAliasCommande> {
 public:
  explicit TDelegueAvecAliasCommande(Intf<ILienInterfaces> lien) : TImplemente(true), FLien(std::move(lien)) {}
  Intf<IMetaInfo> GetMetaInfoAlias() override {
    // The link may hold no interface yet, in which case the answer is empty. Otherwise the entry
    // is queried for the type the caller wants.
    IInterface* i = FLien->GetInterface();
    return i ? Intf<IInterface>(i).Query<IMetaInfo>() : Intf<IMetaInfo>();
  }

 private:
  // This counted reference keeps the link, and through it the holder, alive for as long as the
  // extension exists.
  Intf<ILienInterfaces> FLien;
};

// The extension of an alias entry: the command class's entry.
class TDelegueAliasCommande : public TImplemente<TObjetInterfacable, IAliasCommande> {
 public:
  explicit TDelegueAliasCommande(Intf<ILienInterfaces> lien) : TImplemente(true), FLien(std::move(lien)) {}
  Intf<IMetaInfoClasse> GetMetaInfoClasseCommande() override {
    IInterface* i = FLien->GetInterface();
    return i ? Intf<IInterface>(i).Query<IMetaInfoClasse>() : Intf<IMetaInfoClasse>();
  }

 private:
  Intf<ILienInterfaces> FLien;
};

}  // namespace

TReferencementMutuelDInterfaces::TReferencementMutuelDInterfaces() { ++gNombreReferencements; }
TReferencementMutuelDInterfaces::~TReferencementMutuelDInterfaces() { --gNombreReferencements; }
int32_t TReferencementMutuelDInterfaces::NombreInstances() { return gNombreReferencements; }

Intf<ILienInterfaces> TReferencementMutuelDInterfaces::GetLienExistant(const TGUID& guid) const {
  auto it = FAssociations.find(guid);
  return it == FAssociations.end() ? Intf<ILienInterfaces>() : Intf<ILienInterfaces>(it->second);
}

// Finds or creates: a second call with the same GUID returns the link already recorded instead of
// making another.
Intf<ILienInterfaces> TReferencementMutuelDInterfaces::GetLienInterfaces(const TGUID& guid) {
  if (Intf<ILienInterfaces> l = GetLienExistant(guid)) return l;
  Intf<ILienInterfaces> l(static_cast<ILienInterfaces*>(Nouveau<TLienInterfaces>(this, guid)));
  FAssociations[guid] = l.get();
  return l;
}

void TReferencementMutuelDInterfaces::SetLienInterfaces(const TGUID& guid, ILienInterfaces* lien) {
  if (lien) {
    FAssociations[guid] = lien;
    return;
  }
  // The holder goes only if this call really removed a link and none is left; a null for an
  // unknown GUID does not delete it. It must therefore have been created with new, and a caller
  // may not touch it after giving up the last link.
  if (FAssociations.erase(guid) && FAssociations.empty()) delete this;
}

void DeclarerAliasCommande(IMetaInfoClasse* classe, IMetaInfo* alias) {
  if (!classe || !alias) return;
  Intf<IMetaInfoClasse> c(classe);
  // A class entry that already has its alias extension is left alone, so declaring the same class
  // twice does not build a second pair.
  if (c.Query<IAvecAliasCommande>()) return;
  // No variable owns the holder beyond this function: it lives through its links. The two local
  // references keep both links alive until the delegates have taken theirs.
  auto* m = new TReferencementMutuelDInterfaces();
  Intf<ILienInterfaces> versClasse = m->GetLienInterfaces(IAvecAliasCommande::IID);
  versClasse->SetInterface(classe);
  Intf<ILienInterfaces> versAlias = m->GetLienInterfaces(IAliasCommande::IID);
  versAlias->SetInterface(alias);
  // The links are crossed: the class entry receives the delegate that leads to the alias, and the
  // alias entry the one that leads to the class.
  Intf<IAvecConteneur> d1(Nouveau<TDelegueAvecAliasCommande>(versAlias));
  classe->AjouterExtension(IAvecAliasCommande::IID, d1.get());
  Intf<IAvecConteneur> d2(Nouveau<TDelegueAliasCommande>(versClasse));
  alias->AjouterExtension(IAliasCommande::IID, d2.get());
}

// Walks from the name to the alias entry, to its extension, to the class entry. A step that finds
// nothing empties the following ones, so an unknown alias gives null.
TClasse ClasseDeAliasCommande(std::string_view alias) {
  Intf<IMetaInfo> m = TSingletonMetaInfo::GetMetaInfoParNom(alias);
  Intf<IAliasCommande> a = m ? m.Query<IAliasCommande>() : Intf<IAliasCommande>();
  Intf<IMetaInfoClasse> c = a ? a->GetMetaInfoClasseCommande() : Intf<IMetaInfoClasse>();
  return c ? c->GetClasse() : nullptr;
}

// The opposite walk, from class to alias name; a class declared without an alias gives an empty
// string.
std::string AliasDeClasseCommande(TClasse classe) {
  Intf<IMetaInfoClasse> c = GarantirMetaInfoClasse(classe);
  Intf<IAvecAliasCommande> a = c ? c.Query<IAvecAliasCommande>() : Intf<IAvecAliasCommande>();
  Intf<IMetaInfo> m = a ? a->GetMetaInfoAlias() : Intf<IMetaInfo>();
  return m ? m->GetNom() : std::string();
}

// --- purpose of the commands file

TypeClasseFormatSerialisation TFSFichierCommandes::Classe() {
  // The single instance's address identifies the format, so every caller gets the same pointer.
  static const TFSFichierCommandes instance;
  return &instance;
}

// An object that has its own commands-file routine is written by it and receives this format to
// pass on to what it contains. Any other object falls back to TFSTout; a null object writes
// nothing.
void TFSFichierCommandes::Serialiser(IInterface* objet, IFormatter* formateur) const {
  if (!objet) return;
  Intf<IFSFichierCommandes> fs = Intf<IInterface>(objet).Query<IFSFichierCommandes>();
  if (fs)
    fs->SerialiserFichierCommandes(formateur, this);
  else
    TFSTout::Classe()->Serialiser(objet, formateur);
}

// Chooses its branch by the same test as Serialiser, so an object is read back by the counterpart
// of the routine that wrote it.
void TFSFichierCommandes::Deserialiser(IInterface* objet, IFormatter* formateur) const {
  if (!objet) return;
  Intf<IFSFichierCommandes> fs = Intf<IInterface>(objet).Query<IFSFichierCommandes>();
  if (fs)
    fs->DeserialiserFichierCommandes(formateur, this);
  else
    TFSTout::Classe()->Deserialiser(objet, formateur);
}

// --- TCommandeModification

void TCommandeModification::DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
  TObjetSerialisable::DeclarerMetaInfoClasse(entree);
}

void TCommandeModification::SerialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation) {
  // The name is stored, not the pointer. A command whose target was not found writes back the name
  // it was read with.
  formateur->EcrireString(FCible ? FCible->Nom() : FNomCible);
}

void TCommandeModification::DeserialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation) {
  // Forgets the former target first, so a reused command cannot act on it if the read below fails.
  FCible = nullptr;
  FNomCible.clear();
  if (formateur->LireString(FNomCible) < 0) return;
  TObjet* objet = ChercherObjetContexte(formateur, FNomCible);
  // An unknown name is no error at this point: the name is kept, the rest of the command can still
  // be read, and ExecuterCommande reports it. An object found under that name but of the wrong
  // class raises at once.
  if (!objet) return;
  FCible = dynamic_cast<TCustomNetDonnee*>(objet);
  if (!FCible) throw EInvalidCast();
}

void TCommandeModification::ExecuterCommande(Intf<IResultat>& erreur) {
  if (!FCible) {
    erreur = NouvelleErreur(Format("Commande sans cible : donnée \"%s\" inconnue de la base", {FNomCible}));
    return;
  }
  // The target decides what to do with the command and receives the error reference to fill.
  FCible->AppliquerCommande(*this, erreur);
}

// --- TArticleNetXiSerialise

TArticleNetXiSerialise::TArticleNetXiSerialise(TNetXi* table, uint32_t numero)
    : TImplemente(false), FTable(table), FEnregistrement(table->PrendreEnregistrement()) {
  // Number 0 skips the preparation. ChargerArticle passes it because the ident and the record will
  // come from the block it reads.
  if (numero != 0) FTable->PreparerArticleSerialise(numero, FIdent, FEnregistrement);
}

// The record is borrowed from the table and given back here, so the table must outlive the
// article.
TArticleNetXiSerialise::~TArticleNetXiSerialise() { FTable->RendreEnregistrement(FEnregistrement); }

void TArticleNetXiSerialise::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  EcrireMarqueur(formateur);
  EcrireBlocArticle(formateur);
}

void TArticleNetXiSerialise::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  LireMarqueur(formateur);
  LireBlocArticle(formateur);
}

void TArticleNetXiSerialise::EcrireBlocArticle(IFormatter* formateur) {
  formateur->EcrireCardinal(FIdent);
  formateur->EcrireInteger(FTable->Serialiseur().Taille());
  FTable->EcrireEnregistrement(formateur, FEnregistrement);
}

void TArticleNetXiSerialise::LireBlocArticle(IFormatter* formateur) {
  int32_t ignore = 0;
  // Each read must deliver its 4 bytes. The stored size is read only to move past it; the table's
  // serialiser determines how the record itself is read.
  if (formateur->LireCardinal(FIdent) != 4 || formateur->LireInteger(ignore) != 4)
    throw EExceptionLectureFichier("Bloc article incomplet");
  FTable->LireEnregistrement(formateur, FEnregistrement);
}

// --- "MA"

namespace {
// The article block is a size-prefixed block of the binary formatters.
IFormatterTypesSimples* SimplesOuErreur(IFormatter* formateur) {
  // A null formatter fails this cast as well as one without the simple-types interface, and both
  // raise the exception.
  auto* f = dynamic_cast<IFormatterTypesSimples*>(formateur);
  if (!f) throw Exception("Commande MA : formateur binaire attendu");
  return f;
}
}  // namespace

// A command built from a table holds its article at once, whereas one read from a stream keeps raw
// bytes until ChargerArticle decodes them.
TCommandeModificationArticleElementaire::TCommandeModificationArticleElementaire(TNetXi* table, int32_t operation,
                                                                                 uint32_t numero)
    : TCommandeModificationArticle(true), FOperation(operation) {
  SetCible(table);
  FArticle.reset(Nouveau<TArticleNetXiSerialise>(table, numero));
}

TCommandeModificationArticleElementaire::~TCommandeModificationArticleElementaire() = default;

Intf<IMetaInfo> TCommandeModificationArticleElementaire::GetMetaInfoAlias() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{51FE3DCF-49BA-482C-843B-55AB0950D83A}"), "MA");
}

void TCommandeModificationArticleElementaire::DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
  TObjetSerialisable::DeclarerMetaInfoClasse(entree);
  DeclarerAliasCommande(entree, GetMetaInfoAlias().get());
}

void TCommandeModificationArticleElementaire::SerialiserCommande(IFormatter* formateur,
                                                                 TypeClasseFormatSerialisation format) {
  TCommandeModification::SerialiserCommande(formateur, format);
  formateur->EcrireInteger(FOperation);
  if (!FArticle && FFormateurEnAttente) {
    // Never decoded: the block read goes out as it came.
    SimplesOuErreur(formateur)->EcrireFlux(*FFormateurEnAttente->GetFlux());
    return;
  }
  // The article is first written to memory because the block's size has to precede its bytes. The
  // inner formatter uses the outer one's encoding and is destroyed before the stream is copied
  // out.
  TMemoryStream flux;
  {
    TPossede<TBinaryFormatter> interne(Nouveau<TBinaryFormatter>(formateur->GetEncodage(), false, &flux));
    if (FArticle) format->Serialiser(static_cast<IFSFichierCommandes*>(FArticle.get()), interne.get());
  }
  SimplesOuErreur(formateur)->EcrireFlux(flux);
}

void TCommandeModificationArticleElementaire::DeserialiserCommande(IFormatter* formateur,
                                                                   TypeClasseFormatSerialisation format) {
  TCommandeModification::DeserialiserCommande(formateur, format);
  // Drops an article from an earlier use; otherwise ChargerArticle would return it and ignore the
  // new block.
  FArticle.reset();
  if (formateur->LireInteger(FOperation) != 4) throw EReadError("Erreur de lecture du flux");
  // The plain pointer is kept because ownership passes to the formatter while the stream still has
  // to be filled and rewound.
  auto possede = std::make_unique<TMemoryStream>();
  TMemoryStream* flux = possede.get();
  // The formatter owns the stream from here on.
  FFormateurEnAttente.reset(Nouveau<TBinaryFormatter>(formateur->GetEncodage(), true, possede.release()));
  // Takes the whole block without decoding it. The outer stream thus moves on to the next command
  // even when this one's target is unknown.
  SimplesOuErreur(formateur)->LireFlux(*flux);
  flux->SetPosition(0);
  FFormat = format;
}

void TCommandeModificationArticleElementaire::ChargerArticle() {
  // Decoding happens once, on the first access; later calls reuse the article.
  if (FArticle) return;
  // A null target fails this cast too, so a command whose table was not found raises here, with
  // the name that was read.
  auto* table = dynamic_cast<TNetXi*>(FCible);
  if (!table) throw Exception(Format("Commande MA : la cible \"%s\" n'est pas une table", {FNomCible}));
  FArticle.reset(Nouveau<TArticleNetXiSerialise>(table, 0));
  if (FFormateurEnAttente) {
    // Serialising the waiting block may have moved the stream's position, so decoding starts again
    // from its first byte.
    FFormateurEnAttente->GetFlux()->SetPosition(0);
    (FFormat ? FFormat : TFSFichierCommandes::Classe())
        ->Deserialiser(static_cast<IFSFichierCommandes*>(FArticle.get()), FFormateurEnAttente.get());
  }
}

// The pointer returned belongs to the article held by this command and must not be used after the
// command is gone.
const void* TCommandeModificationArticleElementaire::GetEnregistrement() {
  ChargerArticle();
  return FArticle->Enregistrement();
}

uint32_t TCommandeModificationArticleElementaire::GetIdent() {
  ChargerArticle();
  return FArticle->Ident();
}

void TCommandeModificationArticleElementaire::AppliquerSurTable(TNetXi& table, Intf<IResultat>& erreur) {
  // Either accessor loads the article if needed, so the order in which the arguments are evaluated
  // does not matter.
  table.AppliquerModificationArticle(GetEnregistrement(), FOperation, GetIdent(), erreur);
}

// --- "SB"

TCommandeSuppressionArticlesBatch::TCommandeSuppressionArticlesBatch(TNetXi* table, std::vector<uint32_t> numeros)
    : TCommandeModificationArticle(true), FNumeros(std::move(numeros)) {
  SetCible(table);
}

Intf<IMetaInfo> TCommandeSuppressionArticlesBatch::GetMetaInfoAlias() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{69DECF60-36C0-41A3-B2EF-A677B394C15C}"), "SB");
}

void TCommandeSuppressionArticlesBatch::DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
  TObjetSerialisable::DeclarerMetaInfoClasse(entree);
  DeclarerAliasCommande(entree, GetMetaInfoAlias().get());
}

void TCommandeSuppressionArticlesBatch::SerialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TCommandeModification::SerialiserCommande(formateur, format);
  auto* table = dynamic_cast<TNetXi*>(FCible);
  std::vector<uint32_t> idents;
  idents.reserve(FNumeros.size());
  // Memory holds article numbers but the stream carries idents. Without a table each number is
  // written as 0, which keeps the count in step with the values that follow.
  for (uint32_t n : FNumeros) idents.push_back(table && table->Xi() ? table->Xi()->IdentDeNumeroOuErreur(n) : 0);
  formateur->EcrireInteger(static_cast<int32_t>(idents.size()));
  for (uint32_t i : idents) formateur->EcrireCardinal(i);
}

void TCommandeSuppressionArticlesBatch::DeserialiserCommande(IFormatter* formateur,
                                                             TypeClasseFormatSerialisation format) {
  TCommandeModification::DeserialiserCommande(formateur, format);
  FNumeros.clear();
  int32_t nombre = 0;
  if (formateur->LireInteger(nombre) != 4) throw EReadError("Erreur de lecture du flux");
  // Each Ident takes 4 bytes: a count the bytes left cannot hold is refused.
  if (!NombreLuAcceptable(formateur, nombre, 4)) throw EReadError("Erreur de lecture du flux");
  auto* table = dynamic_cast<TNetXi*>(FCible);
  FNumeros.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) {
    uint32_t ident = 0;
    if (formateur->LireCardinal(ident) != 4) throw EReadError("Erreur de lecture du flux");
    // An ident of 0, or one the table does not know, is read past and dropped. If 7, 0 and 9 are
    // read and only 7 is known, a single number remains.
    const uint32_t n = table && table->Xi() && ident != 0 ? table->Xi()->NumeroDeIdent(ident) : 0;
    if (n != 0) FNumeros.push_back(n);
  }
}

void TCommandeSuppressionArticlesBatch::AppliquerSurTable(TNetXi& table, Intf<IResultat>& erreur) {
  // The whole list goes to the table in one call, which lets it treat the deletions as a batch.
  table.AppliquerSuppressionsArticles(FNumeros, erreur);
}

// --- "NO"

TCommandeNotification::TCommandeNotification(TCustomNetDonnee* cible, const TGUID& service, int32_t methode,
                                             std::vector<uint8_t> parametres)
    : TCommandeModification(true), FService(service), FMethode(methode), FParametres(std::move(parametres)) {
  SetCible(cible);
  // Without a target the command takes the name under which TNetDonneeNotification is built, so
  // that a reader can find that object by name.
  if (!cible) FNomCible = "NOTIFICATIONS";
}

Intf<IMetaInfo> TCommandeNotification::GetMetaInfoAlias() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{5F6D5B7A-1ABB-449E-8317-69ADDCC5DD77}"), "NO");
}

void TCommandeNotification::DeclarerMetaInfoClasse(IMetaInfoClasse* entree) {
  TObjetSerialisable::DeclarerMetaInfoClasse(entree);
  DeclarerAliasCommande(entree, GetMetaInfoAlias().get());
}

void TCommandeNotification::SerialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TCommandeModification::SerialiserCommande(formateur, format);
  formateur->EcrireGuid(FService);
  formateur->EcrireInteger(FMethode);
  // The length precedes the bytes and is written even when it is 0. In binary, 5 bytes of
  // parameters take 16 + 4 + 4 + 5 = 29 bytes after the target's name.
  formateur->EcrireInteger(static_cast<int32_t>(FParametres.size()));
  if (!FParametres.empty()) formateur->EcrireOctets(FParametres.data(), static_cast<int32_t>(FParametres.size()));
}

void TCommandeNotification::DeserialiserCommande(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TCommandeModification::DeserialiserCommande(formateur, format);
  int32_t longueur = 0;
  if (formateur->LireGuid(FService) < 0 || formateur->LireInteger(FMethode) != 4 ||
      formateur->LireInteger(longueur) != 4)
    throw EReadError("Erreur de lecture du flux");
  // Parameters from an earlier use are cleared before the length is examined, so a length of 0 or
  // less leaves the list empty.
  FParametres.clear();
  if (longueur <= 0) return;
  // The parameters must be in the stream before anything is allocated.
  if (!ControlerTailleLue(formateur, longueur)) throw EReadError("Erreur de lecture du flux");
  FParametres.resize(static_cast<size_t>(longueur));
  if (formateur->LireOctets(FParametres.data(), longueur) != longueur) throw EReadError("Erreur de lecture du flux");
}

TNetDonneeNotification::TNetDonneeNotification(TNetBaseTrans* base) : TCustomNetDonnee(base, "NOTIFICATIONS") {}

void TNetDonneeNotification::AppliquerCommande(TCommandeModification& commande, Intf<IResultat>& erreurs) {
  // Commands of another kind are ignored without an error.
  auto* notification = dynamic_cast<TCommandeNotification*>(&commande);
  if (!notification) return;
  // A missing network base, data model or invoker manager all end in a null g, reported by the
  // single test below.
  TBaseXi* baseXi = FBase ? FBase->BaseXi() : nullptr;
  TGestionnaireInvocateursBase* g = baseXi ? baseXi->GestionnaireInvocateurs() : nullptr;
  const std::string entete = Format("Notification %s (méthode %d) non rejouée",
                                    {notification->Service().ToString(), notification->Methode()});
  if (!g) {
    erreurs = NouvelleErreur(entete + " : aucun gestionnaire d'invocateurs");
    return;
  }
  // A negative method index is refused before the invoker is called.
  if (notification->Methode() < 0) {
    erreurs = NouvelleErreur(entete + " : méthode hors de la description du service");
    return;
  }
  try {
    std::vector<uint8_t> resultat;
    // The call's result bytes are discarded; only its success matters here. A standard exception
    // becomes an error result carrying its message, so it does not reach the caller.
    g->InvoquerViaProxy(notification->Service(), notification->Methode(), nullptr, notification->Parametres(),
                        nullptr, resultat);
  } catch (const std::exception& ex) {
    erreurs = NouvelleErreur(entete + " : " + ex.what());
  }
}

// Registers the interface names, then the command classes with their aliases and the other units'
// declarations. Reading a commands file depends on it, since ClasseDeAliasCommande finds an alias
// only after its class entry has been declared. A new command class with an alias needs its own
// line here.
void InitialiserUnitesNetBase() {
  TSingletonMetaInfo::GetMetaInfo(IFSFichierCommandes::IID, "IFSFichierCommandes");
  TSingletonMetaInfo::GetMetaInfo(IAvecAliasCommande::IID, "IAvecAliasCommande");
  TSingletonMetaInfo::GetMetaInfo(IAliasCommande::IID, "IAliasCommande");
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeModificationArticleElementaire>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeSuppressionArticlesBatch>();
  TObjetSerialisable::GarantirMetaInfoClasse<TCommandeNotification>();
  DeclarerCommandeParametresBase();
  TObjetSerialisable::GarantirMetaInfoClasse<TErreurAbandonLectureArticle>();
  TObjetSerialisable::GarantirMetaInfoClasse<TRapportVerificationListeNumeros>();
  DeclarerExceptionsNet();
  DeclarerSerialisateursArticles();
  InitialiserUnitesTransfertBase();
}

}  // namespace kc
