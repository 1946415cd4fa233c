/*
 * Keeps the registry of print forms and their settings, and moves those settings to and from
 * storage. A form is stored under a dotted address together with a property key; opening it looks
 * up the address, makes the form, hands it the key's tree and shows it modally. Settings leave by
 * two separate ways: the common options go into a TLV stream, while the trees of the keys go into
 * the connected user's XML format. Reading the stream back also reloads that XML format, so one
 * call refreshes both. The product class adds all of this storage to a base whose storage methods
 * do nothing.
 */
#include "output/impression/DefinitionImpression.h"

#include <QtGui/QGuiApplication>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/AdressesAffichage.h"
#include "app/MessagesSimples.h"
#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/SauvegardeurTLV.h"
#include "core/settings/SauvegardeurXml.h"
#include "core/text/Chaines.h"
#include "core/text/Format.h"
#include "core/xi/TablesUtilisateurs.h"
#include "model/FichiersExternes.h"
#include "output/OptionsImpressionCommun.h"
#include "platform/Xml.h"

namespace kc {

namespace {

// Process-wide, not per object: a list set here changes the printer check of every definitions
// object until null is set again.
constinit TDefinitionImpression::TListeImprimantes gListeImprimantes = nullptr;

// The printers of the system; none without a Qt application object.
std::vector<std::string> ImprimantesSysteme() {
  std::vector<std::string> r;
  // QPrinterInfo needs the Qt application object, so a process without one reports no printer, and
  // printing is refused instead of Qt being called too early.
  if (!QGuiApplication::instance()) return r;
  for (const QString& nom : QPrinterInfo::availablePrinterNames()) r.push_back(nom.toStdString());
  return r;
}

std::vector<std::string> Imprimantes() { return gListeImprimantes ? gListeImprimantes() : ImprimantesSysteme(); }

constexpr char kRacineFormat[] = "FormatImpression";
constexpr char kPropsImpression[] = "PropsImpression";
constexpr char kPropsCommunes[] = "PropsImpressionCommunes";

}  // namespace

// --- base

TDefinitionImpression::TDefinitionImpression() : FOptionsCommunes(std::make_unique<TOptionsImpressionCommun>()) {}

TDefinitionImpression::~TDefinitionImpression() = default;

void TDefinitionImpression::SetListeImprimantes(TListeImprimantes liste) { gListeImprimantes = liste; }

// TImplemente is given only IDefinitionImpressionKC, so the parent interface's identifier is
// answered here by hand. The reference is added before returning, because the caller receives a
// counted pointer.
bool TDefinitionImpression::ChercherInterface(const TGUID& iid, void** obj) {
  if (iid == IDefinitionImpression::IID) {
    *obj = static_cast<IDefinitionImpression*>(this);
    _AddRef();
    return true;
  }
  return TImplemente::ChercherInterface(iid, obj);
}

std::unique_ptr<TOptionsImpressionCommun> TDefinitionImpression::CreerOptionsCommunes() {
  return std::make_unique<TOptionsImpressionCommun>();
}

TOptionsImpressionCommunKC& TDefinitionImpression::OptionsCommunesKC() {
  // The base class creates plain options, so the cast fails unless CreerOptionsCommunes supplied
  // the KC type. The exception keeps a null reference from being formed.
  auto* kc = dynamic_cast<TOptionsImpressionCommunKC*>(FOptionsCommunes.get());
  if (!kc) throw Exception("Options communes sans alerte d'impression");
  return *kc;
}

// Each identifier is trimmed before joining, so declaration and lookup reach the same map key even
// when the blanks around the identifiers differ. An empty list gives an empty address.
std::string TDefinitionImpression::ConstruireAdresse(const std::vector<std::string>& ids) {
  std::string adresse;
  bool premier = true;
  for (const std::string& id : ids) {
    const std::string net(TrimClassique(id));
    adresse = premier ? net : FabriqueAdresse(adresse, net);
    premier = false;
  }
  return adresse;
}

// Undoes ConstruireAdresse, but drops empty parts: "A. B..C" gives A, B and C. The round trip is
// therefore not exact for an address holding empty identifiers.
void TDefinitionImpression::DecomposerAdresse(const std::string& adresse, std::vector<std::string>& ids) {
  ids.clear();
  size_t debut = 0;
  // The bound is inclusive so that a trailing dot ends normally: for "A." the second pass starts
  // at 2, finds no dot, gets an empty part and breaks.
  while (debut <= adresse.size()) {
    const size_t point = adresse.find('.', debut);
    const size_t fin = point == std::string::npos ? adresse.size() : point;
    std::string partie(TrimClassique(std::string_view(adresse).substr(debut, fin - debut)));
    if (!partie.empty()) ids.push_back(std::move(partie));
    if (point == std::string::npos) break;
    debut = point + 1;
  }
}

bool TDefinitionImpression::CleDeclaree(const std::string& cle) const {
  return std::any_of(FCles.begin(), FCles.end(), [&](const TCle& c) { return c.Nom == cle; });
}

// Returns true only when the key is new. The empty key means "all trees" and the reserved key
// means "no tree" in ProprietesDe, so neither may enter FCles.
bool TDefinitionImpression::DeclarerClePropriete(const std::string& cle) {
  if (cle.empty() || cle == kImpAucunePropriete || CleDeclaree(cle)) return false;
  FCles.push_back({cle, nullptr});
  return true;
}

std::vector<std::string> TDefinitionImpression::ClesDeclarees() const {
  std::vector<std::string> r;
  for (const TCle& c : FCles) r.push_back(c.Nom);
  return r;
}

bool TDefinitionImpression::AdresseDeclaree(const std::string& adresse) const {
  return std::find(FAdresses.begin(), FAdresses.end(), adresse) != FAdresses.end();
}

// The pointer goes straight into the map. Later declarations at other addresses leave it valid,
// but one at the same address overwrites what it points to.
const TDefFormImpression* TDefinitionImpression::FormulaireA(const std::string& adresse) const {
  auto it = FFormulaires.find(adresse);
  return it == FFormulaires.end() ? nullptr : &it->second;
}

void TDefinitionImpression::DeclarerFormulaire(TClasseFormImpression classe, const std::vector<std::string>& ids,
                                               const std::string& cle) {
  DeclarerFormulaireAvecListe(classe, ids, -1, cle);
}

void TDefinitionImpression::DeclarerFormulaireAvecListe(TClasseFormImpression classe,
                                                        const std::vector<std::string>& ids, int32_t ordEnumereListe,
                                                        const std::string& cle) {
  TDefFormImpression def;
  def.InstanceClass = classe;
  def.ClePropriete = cle;
  def.IDs = ids;
  def.OrdEnumereListe = ordEnumereListe;
  // A second declaration at the same address replaces the first. The key of the replaced form
  // stays declared, since nothing here removes keys.
  FFormulaires[ConstruireAdresse(ids)] = std::move(def);
  DeclarerClePropriete(cle);
}

void TDefinitionImpression::DeclarerAdresse(const std::vector<std::string>& ids) {
  FAdresses.push_back(ConstruireAdresse(ids));
}

bool TDefinitionImpression::ImprimerDepuisAdresse(const std::vector<std::string>& ids, int32_t argument) {
  // Checked before the address, so a user without a printer gets the message even when no form is
  // declared there.
  if (!ImprimanteDisponible()) return false;
  const std::string adresse = ConstruireAdresse(ids);
  if (!FormulaireA(adresse)) return false;
  OuvrirFormulaire(adresse, argument);
  return true;
}

bool TDefinitionImpression::OuvrirFormulaire(const std::string& adresse, int32_t argument) {
  if (!ImprimanteDisponible()) return false;
  const TDefFormImpression* def = FormulaireA(adresse);
  if (!def || !def->InstanceClass) return false;
  std::unique_ptr<TFormImpression> forme = def->InstanceClass();
  if (!forme) return false;
  // The form gets the registry's own tree for a declared key, not a copy, so what it changes there
  // is what a later save writes.
  forme->Preparer(def->IDs, ProprietesDe(def->ClePropriete), def->ClePropriete, argument);
  forme->AfficherModal();
  return true;
}

// The keys, forms and addresses stay declared; only the values go. Tree pointers obtained earlier
// from ProprietesDe are dangling after this call.
void TDefinitionImpression::Reinitialiser() {
  FOptionsCommunes = CreerOptionsCommunes();
  for (TCle& c : FCles) c.Arbre.reset();
}

TProprietes* TDefinitionImpression::ProprietesDe(const std::string& cle) {
  if (cle == kImpAucunePropriete) return nullptr;
  if (cle.empty()) return ProprietesDeTout().release();
  for (TCle& c : FCles)
    if (c.Nom == cle) {
      // The tree sits on the heap, so the returned pointer survives growth of FCles. It ends when
      // the tree is replaced or reset.
      if (!c.Arbre) c.Arbre = std::make_unique<TProprietes>();
      return c.Arbre.get();
    }
  return nullptr;
}

std::unique_ptr<TProprietes> TDefinitionImpression::ProprietesDeTout() const {
  auto tout = std::make_unique<TProprietes>();
  for (const TCle& c : FCles)
    if (c.Arbre) tout->AjouterSousArbre(c.Nom, c.Arbre->CreerCopie());
  return tout;
}

TProprietes* TDefinitionImpression::SousProprietes(TProprietes& proprietes, const std::string& chemin) {
  TypeValeurProp valeur;
  if (proprietes.ChercherValeur(chemin, valeur) && valeur.TypeProp == tvProprietes && valeur.EnProprietes())
    return valeur.EnProprietes();
  auto sousArbre = std::make_unique<TProprietes>();
  // The address is taken before the move, because sousArbre is null once the tree has been handed
  // over.
  TProprietes* r = sousArbre.get();
  proprietes.AjouterSousArbre(chemin, std::move(sousArbre));
  return r;
}

// Asks for the list again on each call, so a printer added or removed while the program runs is
// noticed.
bool TDefinitionImpression::ImprimanteDisponibleSansMessage() { return !Imprimantes().empty(); }

bool TDefinitionImpression::ImprimanteDisponible() {
  if (Imprimantes().empty()) {
    MessageErreurAvecTitre(rs::DefinitionImpression_RS_AucuneImprimante(),
                           rs::DefinitionImpression_RS_ImpressionImpossible());
    return false;
  }
  return true;
}

// --- product

TDefinitionImpressionKC::TDefinitionImpressionKC() {
  // During the base constructor virtual calls do not reach this class, so plain options were
  // created there. Without this replacement OptionsCommunesKC would throw.
  FOptionsCommunes = CreerOptionsCommunes();
  Initialiser();
}

bool TDefinitionImpressionKC::ChercherInterface(const TGUID& iid, void** obj) {
  return TDefinitionImpression::ChercherInterface(iid, obj);
}

std::unique_ptr<TOptionsImpressionCommun> TDefinitionImpressionKC::CreerOptionsCommunes() {
  return std::make_unique<TOptionsImpressionCommunKC>();
}

TProprietes* TDefinitionImpressionKC::ProprietesDe(const std::string& cle) {
  // The tree is replaced, not emptied, so with the flag set each request invalidates the pointer
  // returned by the previous one for that key.
  if (ReinitialisationParametres && !cle.empty())
    for (TCle& c : FCles)
      if (c.Nom == cle) c.Arbre = std::make_unique<TProprietes>();
  return TDefinitionImpression::ProprietesDe(cle);
}

// A named key receives a copy and the caller's tree is untouched. With an empty key the matching
// sub-trees are detached from the caller's tree, which loses them.
void TDefinitionImpressionKC::AffecterProprietes(const std::string& cle, TProprietes* proprietes) {
  if (cle == kImpAucunePropriete) return;
  if (!cle.empty()) {
    for (TCle& c : FCles)
      if (c.Nom == cle) c.Arbre = proprietes ? proprietes->CreerCopie() : nullptr;
    return;
  }
  // With an empty key, null changes nothing; with a named key, null drops that key's tree.
  if (!proprietes) return;
  for (TCle& c : FCles) {
    TypeValeurProp valeur;
    // A key missing from the source, or holding something other than a sub-tree, keeps the tree it
    // had.
    if (!proprietes->ChercherValeur(c.Nom, valeur) || valeur.TypeProp != tvProprietes) continue;
    c.Arbre = proprietes->DetacherSousPropriete(c.Nom);
  }
}

// Compares by position, so the same properties in another order count as different: a=1, b=2
// against b=2, a=1 differs at index 0. A null on either side, or on both, also counts as
// different.
bool TDefinitionImpressionKC::ProprietesDifferentes(const TProprietes* a, const TProprietes* b) {
  if (!a || !b || a->NbProprietes() != b->NbProprietes()) return true;
  for (int i = 0; i < a->NbProprietes(); ++i) {
    std::string nomA, nomB;
    TypeValeurProp va, vb;
    a->GetPropNumero(i, nomA, va);
    b->GetPropNumero(i, nomB, vb);
    if (nomA != nomB || va.TypeProp != vb.TypeProp) return true;
    if (va.TypeProp == tvProprietes) {
      if (ProprietesDifferentes(va.EnProprietes(), vb.EnProprietes())) return true;
    } else if (va != vb) {
      return true;
    }
  }
  return false;
}

bool TDefinitionImpressionKC::EcrireDansFlux(TStream& flux) {
  try {
    TProprietes arbre;
    // Two nested calls build PropsImpression and then PropsImpressionCommunes inside it, the
    // structure that LireDepuisFlux reaches with one dotted path. The trees of the keys are not
    // written here.
    FOptionsCommunes->EcrireOptions(*SousProprietes(*SousProprietes(arbre, kPropsImpression), kPropsCommunes));
    TSauvegardeurTLV::EcrireTLV(&arbre, flux);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TDefinitionImpressionKC::LireDepuisFlux(TStream& flux) {
  // The two steps have separate handlers: if the stream fails, the method returns before any key's
  // tree is touched. A stream without the expected path is no error and leaves the common options
  // as they were.
  try {
    TProprietes arbre;
    TSauvegardeurTLV::LireTLV(arbre, flux);
    TypeValeurProp valeur;
    const std::string chemin = std::string(kPropsImpression) + "." + kPropsCommunes;
    if (arbre.ChercherValeur(chemin, valeur) && valeur.TypeProp == tvProprietes && valeur.EnProprietes())
      FOptionsCommunes->LireOptions(*valeur.EnProprietes());
  } catch (const std::exception&) {
    return false;
  }
  try {
    // Checked without deletion, so reading never removes a stored format. A missing or invalid one
    // is replaced by an empty tree, and every key then loses its old settings in the loop below.
    std::unique_ptr<TProprietes> format =
        VerifierFormatUtilisateur(false) ? LireFormatUtilisateur() : std::make_unique<TProprietes>();
    for (TCle& c : FCles) {
      c.Arbre.reset();
      TypeValeurProp valeur;
      if (format->ChercherValeur(c.Nom, valeur) && valeur.TypeProp == tvProprietes)
        c.Arbre = format->DetacherSousPropriete(c.Nom);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TDefinitionImpressionKC::EnregistrerFormatUtilisateur() {
  try {
    // ProprietesDeTout supplies copies and skips keys never used, so those are absent from the
    // saved format and come back without a tree.
    EcrireFormatUtilisateur(*ProprietesDeTout());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string TDefinitionImpressionKC::NomFormatUtilisateur() {
  Intf<IGestionUtilisateurConnecte> connecte;
  uint8_t genre = 0;
  uint32_t utilisateur = 0;
  // Without a connected-user service both numbers stay 0, and the name becomes
  // "UTILISATEURS\00_00000000_04.imp".
  if (TSingletonDictionnaireExtensions::TryGet(connecte) && connecte) {
    genre = connecte->GetGenreUtilisateur();
    utilisateur = connecte->GetNumeroUtilisateur();
  }
  // The fields are padded hexadecimal: kind 1 and user 16 give "01_00000010_04.imp" after the
  // folder.
  return Format("UTILISATEURS\\%.2x_%.8x_%.2x.imp", {genre, utilisateur, 4});
}

// With this default and the 0 from ChercherFormat, checking gives false, reading gives an empty
// tree and writing raises. A derived class has to override both for formats to be stored.
Intf<IServiceFormatImpression> TDefinitionImpressionKC::ServiceFormat() { return nullptr; }

uint32_t TDefinitionImpressionKC::ChercherFormat(const std::string&) { return 0; }

bool TDefinitionImpressionKC::VerifierFormatUtilisateur(bool supprimerSiInvalide) {
  const uint32_t numero = ChercherFormat(NomFormatUtilisateur());
  Intf<IServiceFormatImpression> service = ServiceFormat();
  if (numero == 0 || !service) return false;
  bool valide = false;
  try {
    service->VerifierStreamFichier(numero, valide);
  } catch (const std::exception&) {
    // A failed check proves nothing about the content, so the record is kept even when deletion
    // was asked for.
    return false;
  }
  if (!valide && supprimerSiInvalide) {
    // A failed deletion is ignored: the answer is false either way, and the record stays in place
    // for the caller to find.
    try {
      service->SupprimerArticle(numero);
    } catch (const std::exception&) {
    }
  }
  return valide;
}

std::string TDefinitionImpressionKC::FormatEnXml(const TProprietes& proprietes) {
  platform::TDocumentXml document;
  platform::TNoeudXml racine = document.CreerElement(kRacineFormat);
  document.SetElementDocument(racine);
  TSauvegardeurXML::EcrireXML(proprietes, racine);
  return document.Enregistrer();
}

void TDefinitionImpressionKC::XmlEnFormat(const std::string& texte, TProprietes& proprietes) {
  const platform::TDocumentXml document = platform::TDocumentXml::Charger(texte);
  const platform::TNoeudXml racine = document.ElementDocument();
  // Text with another root leaves the tree unchanged without raising, so the caller cannot tell it
  // from an empty format.
  if (!racine || racine.Nom() != kRacineFormat) return;
  TSauvegardeurXML::LireXML(proprietes, racine);
}

std::unique_ptr<TProprietes> TDefinitionImpressionKC::LireFormatUtilisateur() {
  auto proprietes = std::make_unique<TProprietes>();
  try {
    const uint32_t numero = ChercherFormat(NomFormatUtilisateur());
    Intf<IServiceFormatImpression> service = ServiceFormat();
    if (numero == 0 || !service) return proprietes;
    TFluxSerialisable* flux = nullptr;
    service->RecupererStreamFichier(numero, flux);
    // Ownership is taken before the null test and the parsing, so the stream is also released when
    // XmlEnFormat throws.
    TPossede<TFluxSerialisable> garde(flux);
    if (!flux) return proprietes;
    XmlEnFormat(std::string(flux->Octets()), *proprietes);
  } catch (const std::exception&) {
    // The tree stays as far as it was read.
  }
  return proprietes;
}

void TDefinitionImpressionKC::EcrireFormatUtilisateur(const TProprietes& proprietes) {
  Intf<IServiceFormatImpression> service = ServiceFormat();
  // Raised before any work is done; EnregistrerFormatUtilisateur turns it into false for its
  // caller.
  if (!service) throw Exception("Service indisponible : IServiceFormatImpression");
  const std::string texte = FormatEnXml(proprietes);
  TPossede<TFluxSerialisable> flux(Nouveau<TFluxSerialisable>(false));
  flux->WriteBuffer(texte.data(), static_cast<int64_t>(texte.size()));
  // Must come before the lookup below: it may delete an invalid record, and a number fetched
  // earlier would then name a deleted one. After a deletion the lookup is expected to give 0,
  // which leads to Creer.
  VerifierFormatUtilisateur(true);
  const std::string nom = NomFormatUtilisateur();
  const uint32_t numero = ChercherFormat(nom);
  if (numero != 0)
    service->ModifierStreamFichier(numero, flux.get());
  else
    service->Creer(nom, TypeGenreFormatImpression::GFI_FormatPerso, flux.get());
}

}  // namespace kc
