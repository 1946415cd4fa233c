/*
 * Keeps the open bases in a vector of object pairs indexed by rank, where a null network base
 * marks a free rank. Opening fills a pair, then calls the updater and publishes an event carrying
 * the pair's address; closing announces first and frees afterwards, so listeners still find live
 * objects. Subscribers turn those events into handlers attached to, or removed from, the bases
 * they follow. The free functions reach the list and the displayed-base instantiator through the
 * extension dictionary, so both must be registered beforehand. Saving and closing the displayed
 * base go through a short-lived manager that finds the base by rank.
 */
#include "netbase/ListeNetBases.h"

#include "core/object/DictionnaireExtensions.h"
#include "core/text/Format.h"

namespace kc {

namespace {

// Indexed by TypeEvenementListeBase, so the order must match the enumeration;
// QuelEvenementListeBases turns the index back into the value.
constexpr const char* kNomsEvenements[] = {"ELB_AjoutCreation", "ELB_AjoutManuel", "ELB_Suppression"};

// Accepts both separators, even mixed: "a/b\c.x" gives "c.x". A path without separator comes back
// whole.
std::string SansDossier(const std::string& chemin) {
  const size_t s = chemin.find_last_of("\\/");
  return s == std::string::npos ? chemin : chemin.substr(s + 1);
}

// Keeps the final separator: "a/b\c.x" gives "a/b\", and a bare file name gives an empty string.
std::string DossierDe(const std::string& chemin) {
  const size_t s = chemin.find_last_of("\\/");
  return s == std::string::npos ? std::string() : chemin.substr(0, s + 1);
}

}  // namespace

// ---- publisher

std::vector<std::string> TPublisherListeBases::EvenementListeBases(TypeEvenementListeBase evenement) {
  return {kNomsEvenements[evenement]};
}

void TPublisherListeBases::NotifierEvenementListeBases(TypeEvenementListeBase evenement,
                                                       TypeCoupleBaseXiNetBase& couple) {
  // The pair travels as an untyped pointer to the list's own entry; Recevoir casts it back to the
  // same type, so the two must change together.
  Notifier(EvenementListeBases(evenement), &couple);
}

bool TPublisherListeBases::QuelEvenementListeBases(const std::string& nom, TypeEvenementListeBase& evenement) {
  // The bound is the size of kNomsEvenements and must grow with it. On an unknown name the output
  // argument is left untouched.
  for (uint8_t i = 0; i < 3; ++i)
    if (nom == kNomsEvenements[i]) {
      evenement = static_cast<TypeEvenementListeBase>(i);
      return true;
    }
  return false;
}

// ---- list

TListeNetBases::TListeNetBases(Intf<ICreationBaseRang> instanciateurParDefaut, Intf<IMajGlobalesTablesXi> majTables)
    : TImplemente(true), FInstanciateur(std::move(instanciateurParDefaut)), FMajTables(std::move(majTables)) {}

TListeNetBases::~TListeNetBases() { ViderListe(); }

int32_t TListeNetBases::NombreBasesPermises() { return FInstanciateur ? FInstanciateur->NombreBasesPermises() : 0; }

TNetBase* TListeNetBases::OuvrirBase(int32_t rang, ICreationBaseRang* instanciateur) {
  if (rang < 0) throw Exception(Format("Rang de base invalide : %d", {rang}));
  if (GetNetBase(rang)) throw Exception(Format("Une base est déjà ouverte au rang %d", {rang}));
  ICreationBaseRang* createur = instanciateur ? instanciateur : FInstanciateur.get();
  if (!createur) throw Exception("Aucun instanciateur de base");
  // Ranks are vector indexes, so opening rank 3 on an empty list makes four entries, with 0 to 2
  // free. If the creation below fails, the new entries simply stay free.
  if (FCouples.size() < static_cast<size_t>(rang) + 1) FCouples.resize(static_cast<size_t>(rang) + 1);
  TPossede<TBaseXi> baseXi;
  TPossede<TNetBase> netBase;
  createur->CreerBase(rang, baseXi, netBase);
  if (!netBase) throw Exception(Format("Aucune base créée au rang %d", {rang}));
  netBase->SetBaseXi(baseXi.get());
  TypeCoupleBaseXiNetBase& couple = FCouples[static_cast<size_t>(rang)];
  // Ownership passes to the pair only here, once nothing above can raise any more; from now on
  // Liberer frees both objects.
  couple.NetBase = netBase.release();
  couple.BaseXi = baseXi.release();
  // The pair is filled before the updater and the subscribers run, since Recevoir looks the base
  // up again through RangDeNetBase.
  if (FMajTables) FMajTables->MettreAJourGlobales(rang, couple.BaseXi);
  FPublisher.NotifierEvenementListeBases(ELB_AjoutCreation, couple);
  return couple.NetBase;
}

TNetBase* TListeNetBases::GetNetBase(int32_t rang) {
  return rang >= 0 && static_cast<size_t>(rang) < FCouples.size() ? FCouples[static_cast<size_t>(rang)].NetBase
                                                                   : nullptr;
}

TBaseXi* TListeNetBases::GetBaseXi(int32_t rang) {
  return rang >= 0 && static_cast<size_t>(rang) < FCouples.size() ? FCouples[static_cast<size_t>(rang)].BaseXi
                                                                   : nullptr;
}

void TListeNetBases::Liberer(TypeCoupleBaseXiNetBase& couple) {
  // The network base goes first because SetBaseXi bound it to the data model, which must outlive
  // it. Resetting the pair then makes the rank free again.
  if (couple.NetBase) couple.NetBase->Free();
  if (couple.BaseXi) couple.BaseXi->Free();
  couple = {};
}

void TListeNetBases::FermerBase(int32_t rang) {
  if (!GetNetBase(rang)) return;
  TypeCoupleBaseXiNetBase& couple = FCouples[static_cast<size_t>(rang)];
  // Both announcements come before Liberer: subscribers need the live base to detach their
  // handlers, and its entry to find its rank. The vector is not shortened, so the other ranks keep
  // their index.
  if (FMajTables) FMajTables->MettreAJourGlobales(rang, nullptr);
  FPublisher.NotifierEvenementListeBases(ELB_Suppression, couple);
  Liberer(couple);
}

int32_t TListeNetBases::RangDeNetBase(TNetBase* base) {
  if (!base) return -1;
  for (size_t i = 0; i < FCouples.size(); ++i)
    if (FCouples[i].NetBase == base) return static_cast<int32_t>(i);
  return -1;
}

// Common filter of BaseChargee, NomFichier, Titre and Dossier: a base that is open but not loaded
// counts as absent for them, though GetNetBase still returns it.
TNetBase* TListeNetBases::Chargee(int32_t rang) {
  TNetBase* b = GetNetBase(rang);
  return b && b->EstChargee() ? b : nullptr;
}

bool TListeNetBases::BaseChargee(int32_t rang) { return Chargee(rang) != nullptr; }

bool TListeNetBases::BaseOccupee(int32_t rang) {
  TNetBase* b = GetNetBase(rang);
  return b && b->EstOccupee();
}

std::string TListeNetBases::NomFichier(int32_t rang) {
  TNetBase* b = Chargee(rang);
  return b ? SansDossier(b->NomFichier()) : std::string();
}

std::string TListeNetBases::Titre(int32_t rang) {
  TNetBase* b = Chargee(rang);
  return b ? b->GetNom() : std::string();
}

std::string TListeNetBases::Dossier(int32_t rang) {
  TNetBase* b = Chargee(rang);
  return b ? DossierDe(b->NomFichier()) : std::string();
}

// With ranks 0 and 2 taken and 1 free, excluding -1 gives 1, while excluding 1 gives the length,
// 3. With three taken ranks, excluding 3 gives 4. The rank is not reserved: it stays free until
// OuvrirBase fills it.
int32_t TListeNetBases::PremierRangLibre(int32_t exclu) {
  for (size_t i = 0; i < FCouples.size(); ++i)
    if (!FCouples[i].NetBase && static_cast<int32_t>(i) != exclu) return static_cast<int32_t>(i);
  const int32_t longueur = static_cast<int32_t>(FCouples.size());
  return exclu == longueur ? longueur + 1 : longueur;
}

void TListeNetBases::ViderListe() {
  // Frees the pairs directly, without the updater call or the event that FermerBase makes for a
  // rank.
  for (TypeCoupleBaseXiNetBase& c : FCouples) Liberer(c);
  FCouples.clear();
}

// ---- registration and free functions

void InscrireListeNetBases(const Intf<IListeNetBases>& liste) {
  TSingletonDictionnaireExtensions::AjouterExtension(IListeNetBases::IID, Intf<IInterface>(liste.get()));
  // The same list object is published a second time under its other interface, so code that only
  // needs the open bases can find it without knowing IListeNetBases.
  Intf<INetBasesOuvertes> ouvertes = liste.Query<INetBasesOuvertes>();
  TSingletonDictionnaireExtensions::AjouterExtension(INetBasesOuvertes::IID, Intf<IInterface>(ouvertes.get()));
}

void DesinscrireListeNetBases() {
  TSingletonDictionnaireExtensions::SupprimerExtension(INetBasesOuvertes::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IListeNetBases::IID);
}

Intf<IListeNetBases> ListeNetBasesEnregistree() { return TSingletonDictionnaireExtensions::TryGet<IListeNetBases>(); }

bool ExisteNetBase(int32_t rang) {
  Intf<IListeNetBases> l = ListeNetBasesEnregistree();
  return l && l->ExisteBase(rang);
}

bool NetBaseChargee(int32_t rang) {
  Intf<IListeNetBases> l = ListeNetBasesEnregistree();
  return l && l->BaseChargee(rang);
}

std::string NomFichierNetBase(int32_t rang) {
  Intf<IListeNetBases> l = ListeNetBasesEnregistree();
  return l ? l->NomFichier(rang) : std::string();
}

std::string DossierNetBase(int32_t rang) {
  Intf<IListeNetBases> l = ListeNetBasesEnregistree();
  return l ? l->Dossier(rang) : std::string();
}

// ---- work session

Intf<IInvocateurMultiple<TSessionDeTravailChangeEvent>> InvocateurSessionTravail(TNetBase& base) {
  return base.Invocateurs().GetInvocateurEvenement<void(ISessionDeTravail*)>();
}

TSessionDeTravailChangeEvent DiffusionSessionTravail(TNetBase& base) {
  TSessionDeTravailChangeEvent diffusion;
  InvocateurSessionTravail(base)->GetMultiple(diffusion);
  return diffusion;
}

// ---- subscriber

TAbonneurEvenementListeNetBase::TAbonneurEvenementListeNetBase(int32_t rang, TFctEvenementListe fctListe,
                                                               TEvenementNetBase fctBase,
                                                               TSessionDeTravailChangeEvent fctSession)
    : FRangBase(rang),
      FFctEvenementListeNetBase(std::move(fctListe)),
      FFctEvenementNetBase(fctBase),
      FFctSessionTravail(fctSession),
      FListe(ListeNetBasesEnregistree()) {
  // Subscribes to every event and leaves the sorting by rank and name to Recevoir. No base is
  // touched here: handlers are attached when an addition is received.
  if (FListe)
    FListe->GetPublisher().AbonnerATout(TypeCallbackNotification(this, &TAbonneurEvenementListeNetBase::Recevoir));
}

TAbonneurEvenementListeNetBase::~TAbonneurEvenementListeNetBase() {
  // The callback is rebuilt from the same object and method as in the constructor. FListe has kept
  // the list alive until now, so its publisher can still be reached.
  if (FListe)
    FListe->GetPublisher().Desabonner(TypeCallbackNotification(this, &TAbonneurEvenementListeNetBase::Recevoir), {});
  // A base that stays open must not call this subscriber's handlers any more.
  for (TNetBase* base : FBases) Detacher(*base);
}

void TAbonneurEvenementListeNetBase::Detacher(TNetBase& base) {
  // Mirrors the tests made when attaching: a handler that was not supplied was never added, so
  // there is nothing to withdraw.
  if (FFctEvenementNetBase) base.GetInvocateurEvenementNetBase()->Retirer(FFctEvenementNetBase);
  if (FFctSessionTravail) InvocateurSessionTravail(base)->Retirer(FFctSessionTravail);
}

void TAbonneurEvenementListeNetBase::Recevoir(TPublisher*, const std::vector<std::string>& evenement, void* argument) {
  auto* couple = static_cast<TypeCoupleBaseXiNetBase*>(argument);
  if (!couple || !couple->NetBase || evenement.empty()) return;
  // The rank is not part of the event, so it is looked up from the base; this works for a removal
  // too, because the list frees the pair only after publishing.
  if (FRangBase != -1 && FListe->RangDeNetBase(couple->NetBase) != FRangBase) return;
  TypeEvenementListeBase e;
  if (!TPublisherListeBases::QuelEvenementListeBases(evenement.front(), e)) return;
  if (FFctEvenementListeNetBase) FFctEvenementListeNetBase(e, couple->NetBase);
  TNetBase& base = *couple->NetBase;
  // Erasing first prevents a duplicate entry on an addition. On a removal it drops a pointer the
  // list is about to free, which the destructor would otherwise use.
  std::erase(FBases, &base);
  if (e == ELB_Suppression) {
    Detacher(base);
  } else {
    if (FFctEvenementNetBase) base.GetInvocateurEvenementNetBase()->Ajouter(FFctEvenementNetBase);
    if (FFctSessionTravail) InvocateurSessionTravail(base)->Ajouter(FFctSessionTravail);
    if (FFctEvenementNetBase || FFctSessionTravail) FBases.push_back(&base);
  }
}

// ---- displayed base

bool TAuxGestionFermetureBaseClient::PeutFermerBase(bool quitter) {
  return !FConfirmation || FConfirmation->ConfirmerFermeture(true, quitter, "", "", "");
}

bool TAuxGestionFermetureBaseClient::FermerBase(TNetBase* base) {
  // Closes the base without freeing it; the objects belong to the list, whose FermerBase frees
  // them afterwards.
  if (base) base->Fermer();
  return true;
}

bool TGestionnaireNetBaseAffichee::Enregistrer() {
  TNetBase* base = FListeNetBases ? FListeNetBases->GetNetBase(FRang) : nullptr;
  if (!base || !FIEnregistrerBase) return false;
  if (FIHMGestionFichier) FIHMGestionFichier->OuvrirProgression("Enregistrement en cours...", 16);
  // The local object closes the progress window when the function is left, by return or by
  // exception. The saver runs before that destructor, so the window stays up during the whole
  // save.
  struct TFermer {
    IHMGestionFichier* I;
    ~TFermer() {
      if (I) I->FermerProgression();
    }
  } fermer{FIHMGestionFichier};
  return FIEnregistrerBase(*base);
}

bool TGestionnaireNetBaseAffichee::FermerBaseAvecConfirmation(bool quitter) {
  TNetBase* base = FListeNetBases ? FListeNetBases->GetNetBase(FRang) : nullptr;
  if (!base) return true;
  // Asked before anything changes, so a refusal leaves the base, its command listener and its rank
  // as they were.
  if (FIGestionFermetureBase && !FIGestionFermetureBase->PeutFermerBase(quitter)) return false;
  if (base->EstChargee()) {
    // The commands committed while the base closes go nowhere.
    if (auto* trans = dynamic_cast<TNetBaseTrans*>(base)) trans->SetEcouteurCommandes(nullptr);
    if (FIGestionFermetureBase) FIGestionFermetureBase->FermerBase(base);
  }
  // Frees the base, so the local pointer must not be used after this call. The list cannot be null
  // here, since the base came from it.
  FListeNetBases->FermerBase(FRang);
  return true;
}

std::unique_ptr<TGestionnaireNetBaseAffichee> TInstanciateurGestionNetBaseAffichee::CreerGestionnaire(
    IHMGestionFichier* ihm) {
  auto gestionnaire =
      std::make_unique<TGestionnaireNetBaseAffichee>(FListeNetBases, FRangAffiche, ihm ? ihm : FIHMParDefaut);
  // The virtual step completes the manager before the caller sees it; until then it has neither
  // saver nor closing handler.
  InitialiserGestionnaire(*gestionnaire);
  return gestionnaire;
}

void TInstanciateurGestionNetBaseAfficheeServeurSecondaire::InitialiserGestionnaire(
    TGestionnaireNetBaseAffichee& gestionnaire) {
  // Only the closing handler is supplied. No saver is set, so Enregistrer returns false on such a
  // manager.
  gestionnaire.SetGestionFermetureBase(NouvelleInterface<IGestionFermetureBase, TAuxGestionFermetureBaseClient>());
}

void InscrireInstanciateurGestionNetBaseAffichee(const Intf<IInstanciateurGestionNetBaseAffichee>& instanciateur) {
  TSingletonDictionnaireExtensions::AjouterExtension(IInstanciateurGestionNetBaseAffichee::IID,
                                                     Intf<IInterface>(instanciateur.get()));
}

void DesinscrireInstanciateurGestionNetBaseAffichee() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurGestionNetBaseAffichee::IID);
}

namespace {

std::unique_ptr<TGestionnaireNetBaseAffichee> GestionnaireBaseAffichee(IHMGestionFichier* ihm) {
  Intf<IInstanciateurGestionNetBaseAffichee> instanciateur =
      TSingletonDictionnaireExtensions::TryGet<IInstanciateurGestionNetBaseAffichee>();
  // Null when no instantiator is registered; the two functions below turn that into false.
  return instanciateur ? instanciateur->CreerGestionnaire(ihm) : nullptr;
}

}  // namespace

bool EnregistrerBaseAffichee(IHMGestionFichier* ihm) {
  std::unique_ptr<TGestionnaireNetBaseAffichee> gestionnaire = GestionnaireBaseAffichee(ihm);
  return gestionnaire && gestionnaire->Enregistrer();
}

bool FermerBaseAfficheeAvecConfirmation(bool quitter) {
  // A null argument selects the default dialogs. False means a refusal or no instantiator, whereas
  // a registered instantiator with no base open gives true.
  std::unique_ptr<TGestionnaireNetBaseAffichee> gestionnaire = GestionnaireBaseAffichee(nullptr);
  return gestionnaire && gestionnaire->FermerBaseAvecConfirmation(quitter);
}

}  // namespace kc
