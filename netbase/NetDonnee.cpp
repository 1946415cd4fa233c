/*
 * Moves the named items of a base between memory and a formatter, and does the work around them:
 * converters, sessions and parameter blocks. An item goes through four steps in either direction;
 * the steps report into separate slots, which are merged and raised as one exception after the
 * last step. Converters sit in one dictionary by name, with two queues beside it, run after the
 * read or after a table. A parameter block's counterpart binds itself to the block on
 * construction, passes its changes to the base, and unbinds on destruction.
 */
#include "netbase/NetDonnee.h"

#include "core/settings/OptionsLibrairies.h"
#include "core/text/Format.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/NetBase.h"
#include "platform/Casse.h"

namespace kc {

// --- record serialisers

TSerialiseurChamps::TSerialiseurChamps(const TTypeInfo* type) : FChamps(std::make_unique<TInfosChamps>(type)) {
  // FSerialises holds raw pointers into FChamps, so FChamps must not be rebuilt without refilling
  // it. Fields without a serialiser take no part in the stream.
  for (const auto& c : FChamps->Champs())
    if (c->Serialiseur()) FSerialises.push_back(c.get());
}

void TSerialiseurChamps::Ecrire(IFormatter* formateur, const void* record) const {
  auto* simples = dynamic_cast<IFormatterTypesSimples*>(formateur);
  if (!simples) throw EWriteError("Erreur d'écriture dans le flux");
  // The first argument is the direction, 0 to write and 1 to read. One function serves both, which
  // is why const is cast away here.
  for (const TInfoChamp* c : FSerialises) c->Serialiseur()(0, const_cast<void*>(c->Adresse(record)), simples);
}

// Visits the same fields in the same order as Ecrire, which puts no name or count before them: a
// change of order on one side alone shifts the values that follow.
void TSerialiseurChamps::Lire(IFormatter* formateur, void* record) const {
  auto* simples = dynamic_cast<IFormatterTypesSimples*>(formateur);
  if (!simples) throw EReadError("Erreur de lecture du flux");
  for (const TInfoChamp* c : FSerialises) c->Serialiseur()(1, c->Adresse(record), simples);
}

// --- items

TCustomNetDonnee::TCustomNetDonnee(TNetBaseTrans* base, std::string nom)
    : TImplemente(false), FNom(std::move(nom)), FBase(base) {}

// Derived parts are already destroyed when the callback runs, so it may use the name and the base
// but no virtual method of a subclass.
TCustomNetDonnee::~TCustomNetDonnee() {
  if (FOnDelete) FOnDelete(this);
}

// A step that reports an error does not stop the next ones: the body is still written and the
// exception comes after all four. A step that throws does end the sequence, and its exception
// leaves as it is.
void TCustomNetDonnee::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  Intf<IResultat> e1, e2, e3, e4;
  AvantEcriture(e1);
  EcrireEntete(formateur, e2);
  EcrireDonnees(formateur, e3);
  ApresEcriture(e4);
  Intf<IResultat> erreurs;
  const std::string entete = Format("Erreur de sérialisation NetDonnee %s", {FNom});
  for (auto* e : {&e1, &e2, &e3, &e4}) AjouterErreurSous(erreurs, entete, e->get());
  if (erreurs) throw EExceptionSerializationNetDonnee(erreurs);
}

// Reported errors wait until the body has been read. TNetDatabaseFormatter::LireDonnee relies on
// this: it catches the exception, keeps its result, then checks that the section was read to its
// end.
void TCustomNetDonnee::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  Intf<IResultat> e1, e2, e3, e4;
  AvantLecture(e1);
  LireEntete(formateur, e2);
  LireDonnees(formateur, e3);
  ApresLecture(e4);
  Intf<IResultat> erreurs;
  const std::string entete = Format("Erreur de désérialisation NetDonnee %s", {FNom});
  for (auto* e : {&e1, &e2, &e3, &e4}) AjouterErreurSous(erreurs, entete, e->get());
  if (erreurs) throw EExceptionDeserializationNetDonnee(erreurs);
}

void TCustomNetDonnee::AppliquerCommande(TCommandeModification&, Intf<IResultat>&) {}

// Null means either success or an inactive action; the caller cannot tell them apart.
Intf<IResultat> TActionPostLectureArticle::DoExecuter(uint32_t numeroArticle) {
  if (!FActif) return nullptr;
  try {
    return Executer(numeroArticle);
  } catch (const std::exception& ex) {
    return NouvelleErreur(std::string("Exception TActionPostLectureArticle.DoExecuter") + ex.what());
  }
}

// --- converters

void TDictionnaireConvertisseurs::AjouterConvertisseur(const std::string& nom, Intf<IInterface> convertisseur) {
  if (FDictionnaire.contains(nom)) return;
  // Queried before the move below, which empties convertisseur.
  const bool postLecture = convertisseur.Query<IConvertisseurPostLecture>().get() != nullptr;
  FDictionnaire.emplace(nom, std::move(convertisseur));
  if (postLecture) FListeConvertisseursPostLecture.push_back(nom);
}

void TDictionnaireConvertisseurs::AjouterConvertisseurPostTable(const std::string& nom, Intf<IInterface> convertisseur,
                                                               const std::vector<const std::type_info*>& apres) {
  // Tested here as well as in AjouterConvertisseur: otherwise a duplicate name would be refused by
  // the dictionary while its converter still joined the table queues.
  if (FDictionnaire.contains(nom)) return;
  Intf<IConvertisseurPostTable> postTable = convertisseur.Query<IConvertisseurPostTable>();
  AjouterConvertisseur(nom, std::move(convertisseur));
  if (!postTable) return;
  for (const std::type_info* classe : apres)
    if (classe) FConvertisseursPostTable[std::type_index(*classe)].push_back(postTable);
}

void TDictionnaireConvertisseurs::AjouterTranslateurCardinal(const std::string& nom) {
  AjouterConvertisseur(nom, Intf<IInterface>(static_cast<ITranslateurCardinal*>(Nouveau<TTranslateurCardinal>())));
}

void TDictionnaireConvertisseurs::AjouterTranslation(const std::string& nom, uint32_t ancienne, uint32_t nouvelle) {
  Intf<IInterface> c = Get(nom);
  if (Intf<ITranslateurCardinal> t = c.Query<ITranslateurCardinal>()) t->AjouterTranslation(ancienne, nouvelle);
}

uint32_t TDictionnaireConvertisseurs::Translater(const std::string& nom, uint32_t ancienne) {
  // 0 stands for no value and is answered before the look-up, so a pair registered for 0 has no
  // effect. With the pair 12 to 40, 12 gives 40 and 13 gives 0.
  if (ancienne == 0) return 0;
  Intf<IInterface> c = Get(nom);
  Intf<ITranslateurCardinal> t = c.Query<ITranslateurCardinal>();
  return t ? t->Translater(ancienne) : 0;
}

Intf<IInterface> TDictionnaireConvertisseurs::Get(const std::string& nom) const {
  auto it = FDictionnaire.find(nom);
  return it == FDictionnaire.end() ? Intf<IInterface>() : it->second;
}

void TDictionnaireConvertisseurs::Supprimer(const std::string& nom) {
  FDictionnaire.erase(nom);
  // The queue must forget the name too, or registering it again would list it twice and run the
  // new converter twice.
  std::erase(FListeConvertisseursPostLecture, nom);
}

void TDictionnaireConvertisseurs::TraiterPostLecture(Intf<IResultat>& erreurs) {
  const std::string entete = "---------------------------------------\r\nCONVERTISSEURS TraiterPostLecture";
  // Loops over a copy because a converter may add or remove others while it runs. A removed one is
  // skipped by the null test; an added one is not run in this pass.
  for (const std::string& nom : std::vector<std::string>(FListeConvertisseursPostLecture)) {
    Intf<IConvertisseurPostLecture> c = Get(nom).Query<IConvertisseurPostLecture>();
    if (!c) continue;
    Intf<IResultat> e;
    try {
      c->Executer(e);
    } catch (const std::exception& ex) {
      // A failing converter does not stop the others. Its message replaces what it had put in e.
      e = NouvelleErreur(ex.what());
    }
    AjouterErreurSous(erreurs, entete, e.get());
  }
}

void TDictionnaireConvertisseurs::TraiterPostTable(const std::type_info& classeXi, Intf<IResultat>& erreurs) {
  auto it = FConvertisseursPostTable.find(std::type_index(classeXi));
  if (it == FConvertisseursPostTable.end()) return;
  // The copy holds its own references, so the loop stays valid if a converter changes this queue.
  for (const Intf<IConvertisseurPostTable>& c : std::vector<Intf<IConvertisseurPostTable>>(it->second)) {
    Intf<IResultat> e;
    try {
      c->Executer(classeXi, e);
    } catch (const std::exception& ex) {
      if (OptionsLibrairies().debug) throw;
      // Not swallowed unseen: the conversion goes on, the failure is kept.
      JournaliserAnomalieBase("Exception convertisseur PostTable", ex.what());
    }
    // Reached after a journalled exception as well, so errors the converter stored in e before it
    // threw are still reported.
    AjouterErreurSous(erreurs, "Erreurs", e.get());
  }
}

// --- work sessions

TNetSessionDeTravail::TNetSessionDeTravail(TGestionnaireInvocateursMultiples* invocateurs, IInterface* objet)
    : TImplemente(true), FObjet(objet) {
  if (!invocateurs) return;
  FInvocateur = invocateurs->GetInvocateurEvenement<void(ISessionDeTravail*)>();
  FInvocateur->GetMultiple(FSurChangement);
}

void TNetSessionDeTravail::Demarrer() {
  if (FDemarree || !PeutDemarrer()) return;
  // Set before the event, so a listener sees the session as started and a nested Demarrer returns
  // at once. Terminer follows the same order.
  FDemarree = true;
  FSurChangement(this);
}

void TNetSessionDeTravail::Terminer() {
  if (!FDemarree) return;
  FDemarree = false;
  FSurChangement(this);
}

// --- parameter blocks

TNetParametresBase::TNetParametresBase(TNetBaseTrans* base, std::string nom, TParametresBase* parametres)
    : TImplemente(false),
      FNom(std::move(nom)),
      FBase(base),
      FParametres(parametres),
      FConvertisseurs(base ? base->Convertisseurs() : nullptr) {
  // A working copy leaves the block bound as it was. FLie remembers the choice, so that the
  // destructor undoes only a binding made here.
  if (FParametres && !(FBase && FBase->EstCopie())) {
    FParametres->SetPersistance(this);
    FParametres->SetBaseTrans(FBase ? static_cast<IBaseTrans*>(static_cast<INetBaseTrans*>(FBase)) : nullptr);
    FLie = true;
  }
}

TNetParametresBase::~TNetParametresBase() {
  if (FLie && FParametres) {
    // Another object may have become the block's persistence since; that one must stay in place.
    if (FParametres->Persistance() == this) FParametres->SetPersistance(nullptr);
    FParametres->SetBaseTrans(nullptr);
  }
}

void TNetParametresBase::LireNom(IFormatter* formateur) {
  std::string nom;
  formateur->LireString(nom);
  // The name read is not used to find anything: it shows that the stream is still aligned on this
  // block.
  if (platform::MajusculesSimples(nom) != platform::MajusculesSimples(FNom))
    throw EExceptionLectureFichier("Nom de paramètres de base incorrect (décalage ?)");
}

void TNetParametresBase::EcrireNom(IFormatter* formateur) { formateur->EcrireString(FNom); }

void TNetParametresBase::EcrireCanary(IFormatter* formateur) { formateur->EcrireCardinal(0xFFEFCDAB); }

void TNetParametresBase::VerifierCanary(IFormatter* formateur) {
  uint32_t v = 0;
  if (formateur->LireCardinal(v) != 4 || v != 0xFFEFCDAB)
    throw EExceptionLectureFichier("Canary non vérifié (décalage ?)");
}

void TNetParametresBase::SignalerModification(int32_t numeroSetter, const std::string& nomParametre) {
  if (FBase) FBase->SignalerModificationParametre(FNom, numeroSetter, nomParametre);
}

void TNetParametresBase::NotifierModification(int32_t numeroSetter,
                                              const std::vector<Intf<ICustomParametre>>& parametres, bool indexe) {
  if (IConstructeurCommandes* constructeur = FBase ? FBase->ConstructeurCommandes() : nullptr)
    constructeur->ParametresModifies(FNom, numeroSetter, parametres);
  IPersistanceParametresBase::NotifierModification(numeroSetter, parametres, indexe);
}

// More than a query: when the change is allowed on a loaded base, it also signals the modification
// tracker. Changes made while loading are therefore not signalled, and a block without a base may
// always change.
bool TNetParametresBase::ModificationAutorisee() {
  if (!FBase) return true;
  const bool autorisee = !FBase->GetIndicateurB();
  if (autorisee && FBase->EstChargee() && FBase->SuiviModifications()) FBase->SuiviModifications()->Signaler();
  return autorisee;
}

uint32_t TNetParametresBase::GetCleBase() { return FBase ? FBase->GetCle() : 0; }
std::string TNetParametresBase::GetNomFichierBase() { return FBase ? FBase->NomFichier() : std::string(); }
bool TNetParametresBase::EstBaseChargee() { return FBase && FBase->EstChargee(); }

void TDictionnaireNetParametresBase::AjouterNetParametresBase(TPossede<TNetParametresBase> parametres) {
  // Copied first, since parametres is empty after the move. A second block of the same name
  // replaces the first, so a pointer from GetParametre must not be kept across this call.
  const std::string nom = parametres->Nom();
  FBlocs[nom] = std::move(parametres);
}

TNetParametresBase* TDictionnaireNetParametresBase::GetParametre(const std::string& nom) const {
  auto it = FBlocs.find(nom);
  return it == FBlocs.end() ? nullptr : it->second.get();
}

}  // namespace kc
