/*
 * Holds a base in memory: its items and tables, the version they were declared for, the service
 * list bound to the Xi base, and the nested transactions that change it. A change of version drops
 * the items and declares them again, so pointers to them do not outlive it. A new transaction
 * takes the base's current one as its parent, and transactions end innermost first. Their
 * serialised commands climb to the outermost one, which writes them to the file before its changes
 * become final and then passes them to the listener. A simulation binds the local service list for
 * as long as it lasts.
 */
#include "netbase/NetBase.h"

#include <cstdio>

#include "app/InformationApplication.h"
#include "app/JournalEvenements.h"
#include "core/base/Guid.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsLibrairies.h"
#include "netbase/ContexteSerialisation.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/LectureCommandes.h"
#include "netbase/NetXi.h"

namespace kc {

void JournaliserAnomalieBase(const std::string& texte, const std::string& detail) {
  // The journal is looked up at each call. Without one the anomaly goes to stderr, so it still
  // leaves a trace.
  if (Intf<IJournauxEvenements> j = TSingletonDictionnaireExtensions::TryGet<IJournauxEvenements>())
    j->Ecrire("Base", cPrioriteAnomalie, texte, detail, 1);
  else
    std::fprintf(stderr, "Base : %s : %s : %s\n", cPrioriteAnomalie, texte.c_str(), detail.c_str());
}

// --- TNetBase

TNetBase::TNetBase(uint32_t cle, TBaseXi* baseXi, uint32_t options, Intf<IPersonnalisationNetBase> instanciateur,
                   TGestionnaireInvocateursMultiples* gestionnaireOuverture)
    : TImplemente(false), FEtats(options), FCle(cle), FGestionnaireOuverture(gestionnaireOuverture) {
  // A working copy keeps no instantiator, but takes its formatter list.
  if (instanciateur) FListeFormatters = instanciateur->GetListeFormatters();
  if (!EstCopie()) FInstanciateur = instanciateur;
  SetBaseExemple(OptionsLibrairies().netbase.NouvelleBaseCommeExemple);
  // The context does not exist yet, so this call cannot store the Xi base in it; that is done
  // below once the context is there.
  TNetBase::SetBaseXi(baseXi);
  // Tests the parameter and not FInstanciateur, so a working copy also gets its context, file and
  // tracker from the instantiator. The session further down is for a base that is not a copy.
  if (instanciateur) {
    FContexte = instanciateur->CreerContexteSerialisation(this);
    FFichier = instanciateur->CreerFichierNetBase(this);
    FSuiviModifications = instanciateur->CreerSuiviModifications(&FInvocateurs, static_cast<IControleBase*>(this));
  }
  // Created with the base, so that whoever asks for it (the time-grid
  // conversion after a reading, the list's subscribers) finds the same one.
  if (FInstanciateur) FSessionDeTravail = FInstanciateur->CreerSessionDeTravail(&FInvocateurs, AsIInterface());
  // These defaults serve both a base without an instantiator and one whose instantiator answered
  // null. From here on the context, the file and the tracker exist.
  if (!FContexte) FContexte = Intf<IContexteSerialisation>(Nouveau<TContexteSerialisationNetBase>(this));
  if (FBaseXi) FContexte->SetObjet(kCleContexteBaseXi, FBaseXi);
  if (!FFichier) FFichier = Intf<IFichierNetBase>(static_cast<IFichierNetBase*>(Nouveau<TFichierNetBase>(this)));
  if (!FSuiviModifications) FSuiviModifications = Intf<ISuiviModifications>(Nouveau<TSuiviModifications>());
  FFichier->SetValeurBase(FCle);
  FFichier->SetNomFichier(FNomFichier, false);
  // Looks like setting a field to itself, but it builds the command reader and writer, which needs
  // the context and so has to come last.
  SetListeFormatters(FListeFormatters);
}

bool TNetBase::ChercherInterface(const TGUID& iid, void** obj) {
  if (iid == ISessionDeTravail::IID && FSessionDeTravail) {
    *obj = FSessionDeTravail.get();
    // The reference is taken on the session, the object handed out, and not on the base. Without a
    // session the request goes on to the inherited lookup.
    FSessionDeTravail->_AddRef();
    return true;
  }
  return TImplemente::ChercherInterface(iid, obj);
}

// An exception leaving a destructor ends the program, so the steps that call out are each guarded
// and one failure does not stop the following ones. The file is closed while the items it was
// given still exist, and the destruction event comes after they are gone.
TNetBase::~TNetBase() {
  try {
    if (FInstanciateur) FInstanciateur->BaseDetruite(this);
  } catch (...) {
  }
  FSuiviModifications = nullptr;
  FConvertisseurs.reset();
  FControleursPostLecture.clear();
  FControleursPreEcriture.clear();
  FProxiesLocaux.reset();
  FProxiesClient.reset();
  FLectureEcritureCommandes.reset();
  try {
    SetVerifiable(nullptr);
  } catch (...) {
  }
  if (FFichier) {
    try {
      FFichier->FermerFichier();
    } catch (...) {
    }
  }
  OublierNetDonnees();
  try {
    Evenement(evt_DestructionBase);
  } catch (...) {
  }
  // The context is reference-counted and may outlive the base, so it is told to drop its pointer.
  if (auto* c = dynamic_cast<TContexteSerialisationNetBase*>(FContexte.get())) c->OublierBase();
}

void TNetBase::SetListeFormatters(const TListeNetFormatterClass* liste) {
  FListeFormatters = liste;
  // The old reader and writer go first, as they were built on the former list. A null list leaves
  // the base without one.
  FLectureEcritureCommandes.reset();
  if (liste) FLectureEcritureCommandes = std::make_unique<TLectureEcritureCommandesModifications>(*liste, GetContexte());
}

void TNetBase::SetFichier(Intf<IFichierNetBase> fichier) {
  FFichier = std::move(fichier);
  if (!FFichier) return;
  // A replacement file knows none of the items, so they are given to it again in the order they
  // were added. A null file simply detaches the current one.
  for (TCustomNetDonnee* d : FOrdre) FFichier->AjouterNetDonnee(d);
}

Intf<IInterface> TNetBase::GetContexte() const {
  return FContexte ? Intf<IInterface>(static_cast<IInterface*>(FContexte.get())) : Intf<IInterface>();
}

Intf<IInvocateurMultiple<TEvenementNetBase>> TNetBase::GetInvocateurEvenementNetBase() {
  return FInvocateurs.GetInvocateurEvenement<void(TNetBase*, TypeEvenementNetBase)>();
}

void TNetBase::Evenement(TypeEvenementNetBase evenement) {
  auto inv = GetInvocateurEvenementNetBase();
  if (!inv) return;
  TEvenementNetBase multiple;
  inv->GetMultiple(multiple);
  multiple(this, evenement);
}

void TNetBase::NotifierOuverture(TypeOperationOuverture operation) {
  if (!FGestionnaireOuverture) return;
  auto inv = FGestionnaireOuverture->GetInvocateurEvenement<void(TBaseXi*, TypeOperationOuverture)>();
  if (!inv) return;
  TNotifOpenCloseBaseXi multiple;
  inv->GetMultiple(multiple);
  multiple(FBaseXi, operation);
}

void TNetBase::EntrerEtat(TypeEtatNetBase etat) {
  // States are flags, not counters: entering twice and leaving once leaves the state. Here the
  // tables enter before the base's own bit is set, so if a table raises, the base is not marked as
  // being in the state.
  if (EstEnEtat(etat)) return;
  for (TNetXi* t : FTables) t->EntrerEtat(etat);
  FEtats |= 1u << etat;
}

void TNetBase::SortirEtat(TypeEtatNetBase etat) {
  if (!EstEnEtat(etat)) return;
  // The reverse order of entering: the base's bit is cleared before the tables leave. State 3 is
  // the bit 1 << 3, that is 8.
  FEtats &= ~(1u << etat);
  for (TNetXi* t : FTables) t->SortirEtat(etat);
}

TypeVersion TNetBase::GetVersionCourante() {
  if (Intf<IInformationApplication> info = TSingletonDictionnaireExtensions::TryGet<IInformationApplication>())
    return info->GetVersion();
  return TInformationApplicationKC::VersionProgramme();
}

// --- items

TCustomNetDonnee* TNetBase::AjouterNetDonnee(TPossede<TCustomNetDonnee> donnee) {
  TCustomNetDonnee* d = donnee.get();
  // Tested before anything is stored, so a duplicate name leaves the base as it was. FDonnees then
  // owns the item, while FOrdre, FTables and the file work with the plain pointer.
  if (FDonnees.contains(d->Nom())) throw Exception("Donnée de base en double : " + d->Nom());
  FDonnees.emplace(d->Nom(), std::move(donnee));
  FOrdre.push_back(d);
  if (auto* t = dynamic_cast<TNetXi*>(d)) FTables.push_back(t);
  if (FFichier) FFichier->AjouterNetDonnee(d);
  return d;
}

TCustomNetDonnee* TNetBase::ChercherNetDonnee(const std::string& nom) const {
  auto it = FDonnees.find(nom);
  return it == FDonnees.end() ? nullptr : it->second.get();
}

TCustomNetDonnee* TNetBase::GetNetDonneeParNom(const std::string& nom) const {
  // With a translator, the name asked for is first turned into the one used in the version that
  // was read.
  if (FTraducteurNoms) return ChercherNetDonnee(FTraducteurNoms->TraduireNomNetDonnee(nom, FVersionLue));
  return ChercherNetDonnee(nom);
}

void TNetBase::OublierNetDonnees() {
  // The plain pointers go before the objects they point to. Items are then freed last added first,
  // so each goes before those declared ahead of it.
  FTables.clear();
  FEnregistrementsConvertisseurs.clear();
  FParametresBase = TDictionnaireNetParametresBase();
  while (!FOrdre.empty()) {
    TCustomNetDonnee* d = FOrdre.back();
    FOrdre.pop_back();
    FDonnees.erase(d->Nom());
  }
}

TNetXi* TNetBase::DeclarerNetXi(TXiClientServeur_* xi, const TypeVersion& premiereVersion,
                                const std::function<TPossede<TNetXi>()>& creer) {
  // A base without a version yet is a new base: it has the program's, so it
  // holds every table the program knows.
  const TypeVersion version = FVersionFichier.Numeros.empty() ? GetVersionCourante() : FVersionFichier;
  // A table first known in 11.0.2 is created for a base at 11.0.2 or later. For a base at 11.0.0
  // the function answers null, which callers have to expect.
  if (version >= premiereVersion) {
    TPossede<TNetXi> table = creer();
    table->SetPremiereVersion(premiereVersion);
    return static_cast<TNetXi*>(AjouterNetDonnee(TPossede<TCustomNetDonnee>(table.release())));
  }
  // The Xi table still gets a persistence object, though no item is registered for it in this
  // base.
  if (xi) xi->SetPersistance(Nouveau<TPersistanceBidonPourIdentsAuto>(xi));
  return nullptr;
}

void TNetBase::EnregistrerConvertisseurs(std::function<void(TDictionnaireConvertisseurs&)> enregistrer) {
  if (!enregistrer) return;
  // Runs at once if a dictionary exists, and is stored in either case. The call has to precede the
  // move, which leaves the function object without its content.
  if (FConvertisseurs) enregistrer(*FConvertisseurs);
  FEnregistrementsConvertisseurs.push_back(std::move(enregistrer));
}

// --- versions

void TNetBase::SetVersionFichier(const TypeVersion& version, bool depuisFichier) {
  // A base that has no version yet has the program's.
  if (depuisFichier && !EstLectureFlux() && !version.Numeros.empty() &&
      version != (FVersionFichier.Numeros.empty() ? GetVersionCourante() : FVersionFichier))
    FConvertisseurs = std::make_unique<TDictionnaireConvertisseurs>();
  if (TypeVersion(version, 3) == TypeVersion(FVersionFichier, 3) &&
      version.Numeros.empty() == FVersionFichier.Numeros.empty()) {
    FVersionFichier = version;
    if (depuisFichier) FVersionLue = FVersionEcrite = version;
    return;
  }
  // The base takes a new identity when it moves up within the first two numbers: 11.0.2 to 12.0.0
  // does, 11.0.0 to 11.0.2 does not. A base that had no version keeps its identifier.
  if (!FVersionFichier.Numeros.empty() && FVersionFichier < TypeVersion(version, 2))
    FIdentifiantBase = NouveauGUID().ToString();
  // Set before DeclarerNetDonnees, since DeclarerNetXi decides from this field which tables exist.
  FVersionFichier = version;
  if (depuisFichier) FVersionLue = FVersionEcrite = version;
  // Items registered again during a read register into a fresh dictionary.
  if (FConvertisseurs) FConvertisseurs = std::make_unique<TDictionnaireConvertisseurs>();
  // The old items must be gone before the new declaration, or their names would be refused as
  // duplicates.
  OublierNetDonnees();
  if (version.Numeros.empty()) {
    FVersionLue = FVersionEcrite = TypeVersion();
    return;
  }
  DeclarerNetDonnees();
}

// --- Xi base and service lists

void TNetBase::SetBaseXi(TBaseXi* baseXi) {
  FBaseXi = baseXi;
  if (FContexte) FContexte->SetObjet(kCleContexteBaseXi, baseXi);
  LierServices();
}

void TNetBase::SetProxiesLocaux(std::unique_ptr<TListeProxiesServicesAbstraite> liste) {
  // The Xi base lets go of the former list before it is freed.
  std::unique_ptr<TListeProxiesServicesAbstraite> ancienne = std::move(FProxiesLocaux);
  FProxiesLocaux = std::move(liste);
  LierServices();
}

void TNetBase::SetProxiesClient(std::unique_ptr<TListeProxiesServicesAbstraite> liste) {
  std::unique_ptr<TListeProxiesServicesAbstraite> ancienne = std::move(FProxiesClient);
  FProxiesClient = std::move(liste);
  LierServices();
}

void TNetBase::EntrerServicesLocaux() {
  // A count and not a flag, because simulations nest: after two entries, the first exit leaves 1
  // and the local list stays bound.
  ++FNiveauServicesLocaux;
  LierServices();
}

void TNetBase::SortirServicesLocaux() {
  // An exit without an entry stays at 0, so a later entry still counts.
  if (FNiveauServicesLocaux > 0) --FNiveauServicesLocaux;
  LierServices();
}

void TNetBase::LierServices() {
  // A working copy does not touch the Xi base's binding, which belongs to the real base.
  if (!FBaseXi || EstCopie()) return;
  // The client list is bound only if there is one and no local section is open. All changes to the
  // lists or to the level end here, so the choice is kept in one place.
  TListeProxiesServicesAbstraite* liste =
      FNiveauServicesLocaux > 0 || !FProxiesClient ? FProxiesLocaux.get() : FProxiesClient.get();
  TSetupBaseXi::ChangerListeProxies(*FBaseXi, liste);
}

void TNetBase::AjouterControleurPostLecture(Intf<IControleurPostLecture> controleur) {
  if (controleur) FControleursPostLecture.push_back(std::move(controleur));
}

void TNetBase::AjouterControleurPreEcriture(Intf<IControleurPreEcriture> controleur) {
  if (controleur) FControleursPreEcriture.push_back(std::move(controleur));
}

// --- the default instantiator

Intf<IFichierNetBase> TPersonnalisationNetBase::CreerFichierNetBase(TNetBase* base) {
  return Intf<IFichierNetBase>(static_cast<IFichierNetBase*>(Nouveau<TFichierNetBase>(base)));
}

Intf<IContexteSerialisation> TPersonnalisationNetBase::CreerContexteSerialisation(TNetBase* base) {
  return Intf<IContexteSerialisation>(Nouveau<TContexteSerialisationNetBase>(base));
}

Intf<ISuiviModifications> TPersonnalisationNetBase::CreerSuiviModifications(TGestionnaireInvocateursMultiples*,
                                                                             IControleBase*) {
  return Intf<ISuiviModifications>(Nouveau<TSuiviModifications>());
}

// --- TNetBaseTrans

TNetBaseTrans::TNetBaseTrans(uint32_t cle, TBaseXi* baseXi, uint32_t options,
                             Intf<IPersonnalisationNetBase> instanciateur,
                             TGestionnaireInvocateursMultiples* gestionnaireOuverture)
    : TImplemente(cle, baseXi, options, std::move(instanciateur), gestionnaireOuverture) {
  // The inherited constructor ran only TNetBase's version, which does not publish the transaction
  // interface. This second call does, and it relinks the services on the way.
  TNetBaseTrans::SetBaseXi(baseXi);
}

void TNetBaseTrans::FermerBase(bool sauverParametresUtilisateurs, uint8_t genre, uint32_t utilisateur, uint8_t option,
                               IProgression* progression) {
  try {
    // Open transactions are undone while the base is still usable. A failure here must not prevent
    // the closing that follows.
    AnnulerTransactionsOuvertes();
  } catch (...) {
  }
  TNetBase::FermerBase(sauverParametresUtilisateurs, genre, utilisateur, option, progression);
}

TNetBaseTrans::~TNetBaseTrans() {
  try {
    // Done here and not in the inherited destructor, because the transactions belong to this class
    // and its members are gone by then.
    AnnulerTransactionsOuvertes();
  } catch (...) {
  }
  // Cleared whenever the tables still point here, also for a base marked as a copy after it was bound.
  if (FBaseXi && FBaseXi->BaseTrans() == static_cast<IBaseTrans*>(this)) TSetupBaseXi::SetBaseTrans(*FBaseXi, nullptr);
}

bool TNetBaseTrans::ChercherInterface(const TGUID& iid, void** obj) {
  if (iid == IBaseTrans::IID) {
    *obj = static_cast<IBaseTrans*>(static_cast<INetBaseTrans*>(this));
    _AddRef();
    return true;
  }
  return TImplemente::ChercherInterface(iid, obj);
}

void TNetBaseTrans::SetBaseXi(TBaseXi* baseXi) {
  // The former Xi base is released only if it still points here; a binding made since by another
  // base is left alone.
  if (FBaseXi && FBaseXi != baseXi && FBaseXi->BaseTrans() == static_cast<IBaseTrans*>(this))
    TSetupBaseXi::SetBaseTrans(*FBaseXi, nullptr);
  TNetBase::SetBaseXi(baseXi);
  if (!EstCopie() && baseXi) TSetupBaseXi::SetBaseTrans(*baseXi, static_cast<INetBaseTrans*>(this));
}

void TNetBaseTrans::CreerTransaction(bool simulation, Intf<ITransactionBase>& transaction) {
  // A list other than the local one means the client's services are bound. Inside a simulation the
  // local list is bound, so this test lets false through, but the new transaction then inherits
  // simulation from its parent.
  if (!simulation && FBaseXi && FBaseXi->ListeProxies() != FProxiesLocaux.get()) {
    // A client of a data server changes its copy only in simulation.
    simulation = true;
    if (OptionsLibrairies().netbase.boitechecktransactionclient)
      JournaliserAnomalieBase("Il faut toujours créer des transactions en simulation côté client", "");
  }
  transaction = Intf<ITransactionBase>(static_cast<ITransactionNetBase*>(Nouveau<TNetTransaction>(this, simulation)));
  // By now the constructor has already made the transaction current and told the subscribers that
  // it began.
  PreparerTransaction(*transaction);
}

void TNetBaseTrans::GetTransactionCourante(Intf<ITransactionBase>& transaction) {
  transaction = Intf<ITransactionBase>(FTransactionCourante.get());
}

bool TNetBaseTrans::SetTransactionCourante(ITransactionBase* transaction) {
  Intf<ITransactionNetBase> t;
  if (transaction) t = Intf<ITransactionBase>(transaction).Query<ITransactionNetBase>();
  // An object that does not offer ITransactionNetBase clears the current transaction and answers
  // false. A null argument also clears it, but counts as a success.
  FTransactionCourante = t;
  return transaction == nullptr || t;
}

bool TNetBaseTrans::EstOccupee() {
  return TNetBase::EstOccupee() || (FTransactionCourante && FTransactionCourante->EstSimulation());
}

bool TNetBaseTrans::AccesSansRestriction() {
  if (TNetBase::AccesSansRestriction()) return true;
  // The cast of a null pointer gives null, so no current transaction simply means no extra access.
  const auto* transaction = dynamic_cast<const TNetTransaction*>(FTransactionCourante.get());
  return transaction && transaction->AccesSansRestriction();
}

TGestionnaireInvocateursMultiples* TNetBaseTrans::GetGestionnaireInvocateurs() {
  return FBaseXi ? FBaseXi->GestionnaireInvocateurs() : nullptr;
}

void TNetBaseTrans::AnnulerTransactionsOuvertes() {
  // Each rollback makes the parent current: innermost first.
  for (int garde = 0; FTransactionCourante && garde < 100000; ++garde) {
    // A reference of its own: Rollback replaces FTransactionCourante, which could otherwise free
    // the transaction while it is running.
    Intf<ITransactionNetBase> t = FTransactionCourante;
    t->Rollback();
    // A transaction already ended returns from Rollback at once and would stay current. Dropping
    // it by hand lets the loop finish.
    if (FTransactionCourante == t) FTransactionCourante = nullptr;
  }
}

void TNetBaseTrans::CommitCommandes(const std::vector<TypeCommandeSerialisee>& commandes, bool avecReconnexion,
                                    bool forcer) {
  // The listener is told only of commands that were really written; an empty or dropped batch
  // answers false.
  if (EcrireCommandesCommitees(commandes, avecReconnexion, forcer)) DiffuserCommandesCommitees(commandes);
}

void TNetBaseTrans::DiffuserCommandesCommitees(const std::vector<TypeCommandeSerialisee>& commandes) {
  if (FIndicateurB && FEcouteur) FEcouteur->CommandesCommitees(commandes);
}

bool TNetBaseTrans::EcrireCommandesCommitees(const std::vector<TypeCommandeSerialisee>& commandes,
                                             bool avecReconnexion, bool forcer) {
  if (commandes.empty()) return false;
  if (!forcer && !FIndicateurB) {
    // Dropped as before, but no longer unseen.
    JournaliserAnomalieBase("Commandes non écrites (base hors mode client/serveur)",
                            std::to_string(commandes.size()) + " commande(s)");
    return false;
  }
  try {
    if (!FFichier) throw EExceptionEcritureFichier("Aucun fichier de base ouvert");
    Intf<IResultat> erreur;
    FFichier->EcrireCommandes(commandes, erreur);
  } catch (const EExceptionEcritureCommande&) {
    // A failed command write is not retried: it becomes a request to stop the server, unlike a
    // file failure, which may be cured by reconnecting.
    throw EExceptionArretServeurNecessaire("EExceptionEcritureCommande");
  } catch (const EExceptionEcritureFichier& e) {
    const std::string texte = e.Resultat() ? e.Resultat()->GetMessage() : std::string("Erreur écriture article mode client/serveur");
    JournaliserAnomalieBase("Erreur écriture article mode client/serveur", texte);
    if (!avecReconnexion) throw;
    try {
      FFichier->Reconnecter();
      // The retry passes false for avecReconnexion, so there is one reconnection at most. A second
      // file failure is journalled, rethrown, and turned into the stop request by the handler
      // below. A success falls through to the final return true.
      EcrireCommandesCommitees(commandes, false, forcer);
    } catch (...) {
      throw EExceptionArretServeurNecessaire("TentativeReconnexion en échec");
    }
  } catch (const EExceptionArretServeurNecessaire&) {
    // Passed on unchanged; without this handler the general one below would replace its text.
    throw;
  } catch (...) {
    throw EExceptionArretServeurNecessaire("Exception inattendue sur CommitCommandes");
  }
  return true;
}

// --- TNetTransaction

TNetTransaction::TNetTransaction(TNetBaseTrans* base, bool simulation)
    : TImplemente(true), FBase(base), FGardeBase(static_cast<INetBaseTrans*>(base)) {
  // The parent has to be read before this transaction makes itself current, or it would find
  // itself.
  FBase->GetTransactionCourante(FParente);
  FBase->SetTransactionCourante(static_cast<ITransactionNetBase*>(this));
  if (FParente) FNiveau = FParente->GetNiveau() + 1;
  // Simulation is inherited: a real transaction opened inside a simulation is a simulation too.
  FSimulation = simulation || (FParente && FParente->EstSimulation());
  if (FBase->BaseXi()) TSetupBaseXi::DebuterTransaction(*FBase->BaseXi(), FTransactionXi);
  Evenement(evtTransactionDebut);
  // Balanced by SortirServicesLocaux in Terminer, under the same test on FSimulation, which must
  // not change in between.
  if (FSimulation) FBase->EntrerServicesLocaux();
}

TNetTransaction::~TNetTransaction() {
  // Nothing is rolled back here. While the transaction is current the base holds a reference to
  // it, and a child holds one to its parent, so destruction normally follows Terminer.
  TSetupBaseXi::OublierTransaction(FTransactionXi);
  FInfos.clear();
}

bool TNetTransaction::ChercherInterface(const TGUID& iid, void** obj) {
  if (iid == ITransactionBase::IID) {
    *obj = static_cast<ITransactionBase*>(static_cast<ITransactionNetBase*>(this));
    _AddRef();
    return true;
  }
  return TImplemente::ChercherInterface(iid, obj);
}

void TNetTransaction::Evenement(TypeEvenementTransaction evenement) {
  TGestionnaireInvocateursMultiples* g = FBase->GetGestionnaireInvocateurs();
  if (!g) return;
  auto inv = g->GetInvocateurEvenement<void(ITransactionBase*, TypeEvenementTransaction)>();
  if (!inv) return;
  TEvenementTransaction multiple;
  inv->GetMultiple(multiple);
  multiple(static_cast<ITransactionNetBase*>(this), evenement);
}

void TNetTransaction::VerifierTransactionCourante() {
  Intf<ITransactionBase> courante;
  FBase->GetTransactionCourante(courante);
  // Compared by level, not by identity. If level 1 is being ended while level 3 is current, 3 and
  // 2 are rolled back, then this one is undone and ended, and the exception tells the caller that
  // its commit did not take place.
  if (courante && courante->GetNiveau() == FNiveau) return;
  // Inner transactions were left open: roll them back, then this one.
  for (int garde = 0; garde < 100000; ++garde) {
    FBase->GetTransactionCourante(courante);
    if (!courante || courante->GetNiveau() == FNiveau) break;
    courante->Rollback();
  }
  try {
    AnnulerModifications();
  } catch (...) {
  }
  Terminer();
  throw Exception("GestionOubliFinTransaction");
}

void TNetTransaction::Commit() {
  // Ending twice does nothing, so a Rollback after a successful Commit has no effect.
  if (FTerminee) return;
  VerifierTransactionCourante();
  try {
    ValiderModifications();
  } catch (...) {
    // The transaction is ended on failure too; otherwise it would stay current and the next one
    // would nest under it.
    Terminer();
    throw;
  }
  Terminer();
}

void TNetTransaction::Rollback() {
  if (FTerminee) return;
  VerifierTransactionCourante();
  try {
    AnnulerModifications();
  } catch (...) {
    Terminer();
    throw;
  }
  Terminer();
}

void TNetTransaction::ValiderModifications() {
  // The outermost transaction's commands go to the file before its changes
  // become final: an append that fails undoes them, so memory never holds
  // a change the file (and the caller, told of the failure) does not.
  std::vector<TypeCommandeSerialisee> ecrites;
  bool aDiffuser = false;
  if (!FParente && !FCommandes.empty()) {
    // The swap empties FCommandes, so the test after the commit sees only what was added
    // meanwhile, and these commands are not written twice.
    ecrites.swap(FCommandes);
    try {
      aDiffuser = FBase->EcrireCommandesCommitees(ecrites, true, false);
    } catch (...) {
      // An error while undoing is swallowed so that the caller receives the original write
      // failure.
      try {
        AnnulerModifications();
      } catch (...) {
      }
      throw;
    }
  }
  TSetupBaseXi::ValiderTransaction(FTransactionXi);
  Evenement(evtTransactionCommit);
  for (auto& i : FInfos) i->Commit();
  if (!FParente && FSimulation && FBase->ProxiesClient()) {
    // On a client of a data server the changes of a simulation stay in the
    // local copy and the data server never sees them: kept, but not unseen.
    JournaliserAnomalieBase("Simulation validée : modifications locales non transmises au serveur de données",
                            std::to_string(ecrites.size() + FCommandes.size()) + " commande(s)");
  }
  // Sent out only after the changes are final and the subscribers have been told, so the listener
  // does not hear of commands that are later undone.
  if (aDiffuser) FBase->DiffuserCommandesCommitees(ecrites);
  // For a nested transaction these are all its commands, as nothing was taken out above. A child
  // with 3 commands brings a parent that has 2 to 5, and they reach the file when the outermost
  // one commits.
  if (FCommandes.empty()) return;
  // Commands added while the commit was told (none usually).
  std::vector<TypeCommandeSerialisee> commandes;
  commandes.swap(FCommandes);
  if (FParente) {
    Intf<ITransactionNetBase> parente = FParente.Query<ITransactionNetBase>();
    if (parente) parente->AjouterCommandes(commandes);
  } else {
    FBase->CommitCommandes(commandes, true, false);
  }
}

void TNetTransaction::AnnulerModifications() {
  TSetupBaseXi::AnnulerTransaction(FTransactionXi);
  Evenement(evtTransactionRollback);
  for (auto& i : FInfos) i->Rollback(FSimulation);
  // Commands of an undone transaction go neither to the parent nor to the file.
  FCommandes.clear();
}

void TNetTransaction::Terminer() {
  // Guards the two steps below: a second pass would make the parent current again at the wrong
  // time and lower the local services level twice.
  if (FTerminee) return;
  FTerminee = true;
  FBase->SetTransactionCourante(FParente.get());
  if (FSimulation) FBase->SortirServicesLocaux();
}

void TNetTransaction::CreerSousTransaction(Intf<ITransactionBase>& transaction) {
  // The parent will be the base's current transaction, which is this one only if no inner one is
  // open.
  FBase->CreerTransaction(false, transaction);
}

void TNetTransaction::AjouterInfos(std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> infos) {
  for (auto& i : infos) FInfos.push_back(std::move(i));
}

TInfosTransactionSupplementaire* TNetTransaction::GetInfos(const std::string& nom) {
  // The first entry of that name wins. The pointer still belongs to this transaction and must not
  // be kept beyond it.
  for (auto& i : FInfos)
    if (i->FNom == nom) return i.get();
  return nullptr;
}

void TNetTransaction::AjouterCommandes(const std::vector<TypeCommandeSerialisee>& commandes) {
  // Appended at the end, so a child's commands follow those its parent already had and the file
  // receives them in that order.
  FCommandes.insert(FCommandes.end(), commandes.begin(), commandes.end());
}

}  // namespace kc
