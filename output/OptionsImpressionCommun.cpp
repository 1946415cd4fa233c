/*
 * Loads and saves the options for mail, PDF and calendar output in a property tree. Reading
 * changes only the values found in the tree, so defaults set beforehand survive a partial or empty
 * one. Writing builds the recipient list and the mail texts as separate subtrees, then swaps each
 * for the old one, so no stale entry remains. The derived class calls the base in both directions
 * and adds the print alert. Readers and writers share their key names, which must change together.
 */
#include "output/OptionsImpressionCommun.h"

#include <algorithm>

#include "app/Dossiers.h"
#include "app/langue/ChainesRessources.h"
#include "core/object/DictionnaireExtensions.h"

namespace kc {

namespace {

using V = TypeValeurProp;

// Both keys serve reading and writing; a renamed key would leave values already saved unread.
constexpr const char* kCleDestinataires = "EmailsDestinataires";
constexpr const char* kCleContenu = "ContenuMailCommun";

// The application's folder of one kind of file in the user's data.
std::string DossierParDefaut(const char* genre) {
  Intf<IDossierSpecial> dossiers;
  // Without a registered folder service the default is an empty path, as when the lookup raises.
  if (!TSingletonDictionnaireExtensions::TryGet(dossiers)) return {};
  std::string chemin;
  try {
    dossiers->CheminDossier(1, NDS_Application, 0, genre, chemin);
  } catch (const std::exception&) {
    return {};  // no user data folder (no home): the user chooses one
  }
  return chemin;
}

// The string at the path, when there is one.
void LireTexte(const TProprietes& props, const std::string& chemin, std::string& valeur) {
  TypeValeurProp v;
  // An absent path leaves `valeur` untouched, which is how defaults survive.
  if (props.ChercherValeur(chemin, v)) valeur = v.EnString();
}

// Null when the path is absent or holds a plain value. The caller does not own the subtree and
// uses it only while `props` stays in place.
const TProprietes* SousArbre(const TProprietes& props, std::string_view chemin) {
  TypeValeurProp v;
  if (!props.ChercherValeur(chemin, v) || v.TypeProp != tvProprietes) return nullptr;
  return v.VProprietes;
}

// The number N of a name "No" + N (digits only), or -1.
long NumeroEntree(const std::string& nom) {
  // The length limits leave 1 to 9 digits, so the number is at most 999999999 and fits even a
  // 32-bit long. "No12" gives 12; "No" and "No1a" give -1.
  if (nom.size() < 3 || nom.size() > 11 || nom.compare(0, 2, "No") != 0) return -1;
  long n = 0;
  for (size_t i = 2; i < nom.size(); ++i) {
    if (nom[i] < '0' || nom[i] > '9') return -1;
    n = n * 10 + (nom[i] - '0');
  }
  return n;
}

}  // namespace

bool TTableEmailDestinataires::EmailPresent(const std::string& email) const {
  // The comparison is exact: addresses that differ only by case count as two.
  return std::any_of(FTable.begin(), FTable.end(), [&](const auto& e) { return e.second == email; });
}

bool TTableEmailDestinataires::AjouterElement(const std::string& nom, const std::string& email) {
  // The address identifies an entry: a second name for a known address is refused and the first
  // name stays. The same name may appear with several addresses.
  if (email.empty() || EmailPresent(email)) return false;
  FTable.emplace_back(nom, email);
  return true;
}

void TTableEmailDestinataires::EcrireProps(TProprietes& props) const {
  auto liste = std::make_unique<TProprietes>();
  for (size_t n = 0; n < FTable.size(); ++n) {
    // Numbers follow the table order from 0 at each write, giving "No0.Nom", "No0.Email",
    // "No1.Nom" and so on.
    const std::string entree = "No" + std::to_string(n);
    liste->Ajouter(entree + ".Nom", V::DeString(FTable[n].first));
    liste->Ajouter(entree + ".Email", V::DeString(FTable[n].second));
  }
  // The old list is removed whole; otherwise, going from five recipients to two would leave "No2"
  // to "No4" to be read back.
  props.DetacherSousPropriete(kCleDestinataires);
  props.AjouterSousArbre(kCleDestinataires, std::move(liste));
}

// Entries are added to the table without clearing it first, so reading into a filled table merges
// the two lists.
void TTableEmailDestinataires::LireProps(const TProprietes& props) {
  const TProprietes* liste = SousArbre(props, kCleDestinataires);
  if (!liste) return;
  // The tree keeps its names in text order ("No10" before "No2"): the
  // numbered entries are taken in the order they were written.
  struct TEntree {
    long numero;
    int position;
    const TProprietes* arbre;
  };
  std::vector<TEntree> entrees;
  for (int i = 0; i < liste->NbProprietes(); ++i) {
    std::string nom;
    TypeValeurProp v;
    liste->GetPropNumero(i, nom, v);
    // A plain value among the entries has no name or address to read and is skipped.
    if (v.TypeProp != tvProprietes || !v.VProprietes) continue;
    const long numero = NumeroEntree(nom);
    entrees.push_back({numero < 0 ? 0x7FFFFFFFL + 1 : numero, i, v.VProprietes});
  }
  // The stable sort keeps the tree's order between equal numbers, such as "No1" and "No01".
  std::stable_sort(entrees.begin(), entrees.end(),
                   [](const TEntree& a, const TEntree& b) { return a.numero < b.numero; });
  for (const TEntree& e : entrees) {
    std::string nom, email;
    LireTexte(*e.arbre, "Nom", nom);
    LireTexte(*e.arbre, "Email", email);
    // The usual refusals apply here too: a stored entry without an address is dropped, and the
    // first of two with the same address wins.
    AjouterElement(nom, email);
  }
}

const char* TOptionsEmailCommun::NomOrigine(TypeOrigineEnvoiMail origine) {
  // Indexed by the enumeration's value, so the order here must follow it and the argument must be
  // below kNbOrigines. The names are also keys in the saved options.
  static constexpr const char* kNoms[kNbOrigines] = {"ListeEtudiant",   "ListeEnseignant",   "FicheCours",
                                                      "ListeSalle",      "ListeIntervenant",  "ListeAutre"};
  return kNoms[origine];
}

void TOptionsEmailCommun::LireOptions(const TProprietes& props) {
  FListeDestinataire.LireProps(props);
  const std::string c = std::string(kCleContenu) + ".";
  // Every origin is looked up by its path, for instance "ContenuMailCommun.ListeSalle.Objet", so
  // the order in which they were written does not matter.
  for (int o = 0; o < kNbOrigines; ++o) {
    const std::string base = c + NomOrigine(static_cast<TypeOrigineEnvoiMail>(o));
    LireTexte(props, base + ".Objet", FInfosMail[o].Objet);
    LireTexte(props, base + ".Contenu", FInfosMail[o].Contenu);
  }
  LireTexte(props, c + "ObjetCoursSansInfos", FObjetMailCoursSansInfos);
  LireTexte(props, c + "ContenuCoursSansInfos", FContenuMailCoursSansInfos);
  TypeValeurProp v;
  if (props.ChercherValeur(c + "IdentCoursSansInfos", v)) FIdentMailCours = v.EnCardinal();
}

void TOptionsEmailCommun::EcrireOptions(TProprietes& props) const {
  FListeDestinataire.EcrireProps(props);
  auto contenu = std::make_unique<TProprietes>();
  // Unlike reading, which loops over all origins, writing names each one in a call below. A new
  // origin needs its own call here, or its texts are read but not saved.
  auto origine = [&](TypeOrigineEnvoiMail o) {
    const std::string base = NomOrigine(o);
    contenu->Ajouter(base + ".Objet", V::DeString(FInfosMail[o].Objet));
    contenu->Ajouter(base + ".Contenu", V::DeString(FInfosMail[o].Contenu));
  };
  origine(OrigineListeEtudiant);
  origine(OrigineListeEnseignant);
  origine(OrigineFicheCours);
  contenu->Ajouter("ObjetCoursSansInfos", V::DeString(FObjetMailCoursSansInfos));
  contenu->Ajouter("ContenuCoursSansInfos", V::DeString(FContenuMailCoursSansInfos));
  contenu->Ajouter("IdentCoursSansInfos", V::DeCardinal(FIdentMailCours));
  origine(OrigineListeSalle);
  origine(OrigineListeIntervenant);
  origine(OrigineListeAutre);
  // The new subtree is complete before the old one is detached, so an exception while building it
  // leaves the saved texts in place.
  props.DetacherSousPropriete(kCleContenu);
  props.AjouterSousArbre(kCleContenu, std::move(contenu));
}

TOptionsImpressionCommun::TOptionsImpressionCommun()
    : FRepertoirePDF(DossierParDefaut("pdf")), FRepertoireICAL(DossierParDefaut("ical")) {}

void TOptionsImpressionCommun::LireOptions(const TProprietes& props) {
  // Without this subtree the mail options keep their current values, recipients included.
  if (const TProprietes* email = SousArbre(props, "OptionsEmail")) FOptionsEmailCommun.LireOptions(*email);
  LireTexte(props, "RepertoirePDF", FRepertoirePDF);
  TypeValeurProp v;
  if (props.ChercherValeur("PublipostageAvecEtiquettes", v)) FPublipostageAvecEtiquettes = v.EnBoolean();
  LireTexte(props, "RepertoireICAL", FRepertoireICAL);
  if (props.ChercherValeur("NumeroEnteteRemplace", v)) FNumeroEnteteRemplace = v.EnCardinal();
  LireTexte(props, "ObjetMailPublipostage", FObjetMailPublipostage);
}

void TOptionsImpressionCommun::EcrireOptions(TProprietes& props) const {
  props.Affecter("RepertoirePDF", V::DeString(FRepertoirePDF));
  props.Affecter("PublipostageAvecEtiquettes", V::DeBoolean(FPublipostageAvecEtiquettes));
  props.Affecter("RepertoireICAL", V::DeString(FRepertoireICAL));
  props.Affecter("NumeroEnteteRemplace", V::DeCardinal(FNumeroEnteteRemplace));
  props.Affecter("ObjetMailPublipostage", V::DeString(FObjetMailPublipostage));
  auto email = std::make_unique<TProprietes>();
  FOptionsEmailCommun.EcrireOptions(*email);
  // The mail options were written to a fresh tree, so this replaces the whole subtree, unlike the
  // values above, which are set one by one in `props`.
  props.DetacherSousPropriete("OptionsEmail");
  props.AjouterSousArbre("OptionsEmail", std::move(email));
}

void TOptionsImpressionCommunKC::LireOptions(const TProprietes& props) {
  // The callback may be unset, and calling an empty std::function would throw.
  const std::string nom = FNomEtablissement ? FNomEtablissement() : std::string();
  // This default must be set before the base class reads: a saved "ObjetMailPublipostage" then
  // replaces it. Set afterwards, it would overwrite the user's own subject. With an empty name the
  // current subject is kept.
  if (!nom.empty()) FObjetMailPublipostage = rs::OptionsImpressionCommun_RS_Message() + " " + nom;
  TOptionsImpressionCommun::LireOptions(props);
  TypeValeurProp v;
  if (props.ChercherValeur("AlerteImpression.Declencher", v)) FDeclencherAlerteImpression = v.EnBoolean();
  if (props.ChercherValeur("AlerteImpression.Limite", v)) FLimiteAlerteImpression = v.EnInteger();
}

void TOptionsImpressionCommunKC::EcrireOptions(TProprietes& props) const {
  // The base writes the shared options; without this call only the two alert values would be
  // saved.
  TOptionsImpressionCommun::EcrireOptions(props);
  props.Affecter("AlerteImpression.Declencher", V::DeBoolean(FDeclencherAlerteImpression));
  props.Affecter("AlerteImpression.Limite", V::DeInteger(FLimiteAlerteImpression));
}

}  // namespace kc
