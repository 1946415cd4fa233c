/*
 * Records application events by category and level in a browsable HTML file and in syslog. An
 * event enters through TJournaux, which hands it to each filled, active slot; each journal then
 * looks the category up in its own table and drops the event if the key is unknown or its level
 * too low. The HTML journal opens its file on demand, rotates it when it has grown too big and
 * appends one script line. The system journal maps the priority to a syslog priority and writes
 * through a replaceable output shared by the process. Journals must be in their slots before
 * categories are declared.
 */
#include "app/JournalEvenements.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "app/Dossiers.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/FichiersDisques.h"
#include "core/text/Chaines.h"
#include "core/text/FormatDateTime.h"
#include "platform/Casse.h"
#include "platform/Chemins.h"
#include "platform/Environnement.h"
#include "platform/Fichiers.h"

// POSIX leaves this declaration to the program. Afficher passes it on so that the viewer inherits
// the session's environment.
extern char** environ;

namespace kc {

namespace fs = std::filesystem;

// ---- categories ----

TCustomJournalEvenements::TCustomJournalEvenements() {
  // Declared at construction so that Rotation finds a name for its own entry even before the
  // application has declared its categories.
  DeclarerCategorieCommune(cCategorieInterne, "Interne", "Interne", 1, true, 1, 1);
}

// A category at level 1 accepts events of level 0 and 1 and refuses level 2; an undeclared key is
// inactive at every level.
bool TCustomJournalEvenements::EstActive(std::string_view cle, int32_t niveau) const {
  const TCategorie* c = Categorie(cle);
  return c && c->FNiveauActivation >= niveau;
}

// The map keeps ownership of the result. Declaring the same key again destroys the old object, so
// the pointer must not be held across a declaration.
const TCategorie* TCustomJournalEvenements::Categorie(std::string_view cle) const {
  auto it = FCategories.find(cle);
  return it == FCategories.end() ? nullptr : it->second.get();
}

void TCustomJournalEvenements::DeclarerCategorieCommune(std::string_view cle, std::string_view nom,
                                                        std::string_view description, uint32_t idMessages,
                                                        bool obligatoire, int32_t niveauActivationMax,
                                                        int32_t niveauActivation) {
  auto c = std::make_unique<TCategorie>();
  c->FIdent = cle;
  c->FNom = nom;
  c->FDescription = description;
  c->FIDMessages = idMessages;
  c->FObligatoire = obligatoire;
  c->FNiveauActivationMax = niveauActivationMax;
  c->FNiveauActivation = niveauActivation;
  // Assigning through the key replaces an earlier category and frees it, with any level set on it
  // since; the new level is the one passed here.
  FCategories[std::string(cle)] = std::move(c);
}

// Changes the level in place, so pointers already given out for this key stay valid and see the
// new value.
TCategorie* TCustomJournalEvenements::SetNiveauActivationCommun(std::string_view cle, int32_t niveau) {
  auto it = FCategories.find(cle);
  if (it == FCategories.end()) return nullptr;
  it->second->FNiveauActivation = niveau;
  return it->second.get();
}

// ---- HTML journal ----

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The viewer: the event lines that follow call AjouterEvenement; once the page
// has loaded, the filters and the table are built. Event texts are put into
// the page as text nodes, never as markup.
constexpr std::string_view kEnTete = R"JOURNAL(<HTML>
<HEAD>
<META http-equiv="Content-Type" content="text/html; charset=utf-8">
<STYLE type="text/css">
body { font-family: Verdana, Arial, sans-serif; font-size: 12px; color: #202020; }
table { border-collapse: collapse; }
th { background-color: #D8D8D8; text-align: left; padding: 3px 6px; cursor: pointer; }
td { padding: 2px 6px; vertical-align: top; white-space: pre-wrap; }
input.deuxchiffres { width: 2em; }
p.titre { font-weight: bold; margin-top: 12px; }
</STYLE>
<SCRIPT type="text/javascript">
var Evenements = [];
var ColonneTri = -1;
function AjouterEvenement(pid, categorie, priorite, description, detail, date, heure) {
  Evenements.push({ champs: [pid, categorie, priorite, description, detail, date, heure],
                    moment: Moment(date, heure), ordre: Evenements.length });
}
function Nombre(texte) {
  var n = parseInt(texte, 10);
  return isNaN(n) ? 0 : n;
}
function Moment(date, heure) {
  var d = String(date).split("/");
  var h = String(heure).split(":");
  var annee = Nombre(d[2]);
  if (annee < 100) annee += 2000;
  return ((((annee * 100 + Nombre(d[1])) * 100 + Nombre(d[0])) * 100 + Nombre(h[0])) * 100 + Nombre(h[1])) * 100000 +
         Nombre(h[2]) * 1000 + Nombre(h[3]);
}
function Element(nom, texte) {
  var e = document.createElement(nom);
  if (texte !== undefined) e.appendChild(document.createTextNode(texte));
  return e;
}
function ValeursPresentes(colonne) {
  var vues = {}, liste = [];
  for (var i = 0; i < Evenements.length; i++) {
    var v = Evenements[i].champs[colonne];
    if (!Object.prototype.hasOwnProperty.call(vues, v)) { vues[v] = true; liste.push(v); }
  }
  liste.sort();
  return liste;
}
function Choix(id, colonne) {
  var s = document.createElement("select");
  s.id = id;
  s.appendChild(Element("option", ""));
  var valeurs = ValeursPresentes(colonne);
  for (var i = 0; i < valeurs.length; i++) s.appendChild(Element("option", valeurs[i]));
  return s;
}
function DeuxChiffres(id) {
  var e = document.createElement("input");
  e.id = id; e.className = "deuxchiffres"; e.maxLength = 2;
  return e;
}
function ChampsPeriode(parent, prefixe, titre) {
  parent.appendChild(Element("span", titre + " : "));
  var noms = ["Jour", "Mois", "Annee", "Heure", "Minute"];
  var separateurs = ["/", "/", " ", ":", " "];
  for (var i = 0; i < noms.length; i++) {
    parent.appendChild(DeuxChiffres(prefixe + noms[i]));
    parent.appendChild(Element("span", separateurs[i]));
  }
}
function LireChamp(id) {
  var v = document.getElementById(id).value.replace(/^\s+|\s+$/g, "");
  return v === "" ? null : Nombre(v);
}
function BornePeriode(prefixe, fin) {
  var j = LireChamp(prefixe + "Jour"), m = LireChamp(prefixe + "Mois"), a = LireChamp(prefixe + "Annee");
  if (j === null || m === null || a === null) return null;
  var h = LireChamp(prefixe + "Heure"), n = LireChamp(prefixe + "Minute");
  if (h === null) h = fin ? 23 : 0;
  if (n === null) n = fin ? 59 : 0;
  var base = ((((2000 + a) * 100 + m) * 100 + j) * 100 + h) * 100 + n;
  return fin ? base * 100000 + 99999 : base * 100000;
}
function Initialiser() {
  var filtres = document.getElementById("filtres");
  filtres.appendChild(Element("p", "Choisissez les filtres à appliquer sur les évènements du journal :")).className = "titre";
  var ligne = Element("div");
  ligne.appendChild(Element("span", "ProcessID : ")); ligne.appendChild(Choix("filtrePid", 0));
  ligne.appendChild(Element("span", " Catégorie : ")); ligne.appendChild(Choix("filtreCategorie", 1));
  ligne.appendChild(Element("span", " Priorité : ")); ligne.appendChild(Choix("filtrePriorite", 2));
  filtres.appendChild(ligne);
  var debut = Element("div"); ChampsPeriode(debut, "debut", "Date de début"); filtres.appendChild(debut);
  var fin = Element("div"); ChampsPeriode(fin, "fin", "Date de  fin"); filtres.appendChild(fin);
  var bouton = document.createElement("input");
  bouton.type = "button"; bouton.value = "Valider"; bouton.onclick = Afficher;
  filtres.appendChild(bouton);
  Afficher();
}
function Cle(ev) {
  return ColonneTri < 0 || ColonneTri > 4 ? ev.moment : ev.champs[ColonneTri];
}
function Comparer(a, b) {
  var ka = Cle(a), kb = Cle(b);
  if (ka !== kb) {
    if (ColonneTri < 0 || ColonneTri > 4) return ka > kb ? -1 : 1;
    return ka < kb ? -1 : 1;
  }
  return a.ordre - b.ordre;
}
function Trier(colonne) {
  ColonneTri = colonne;
  Afficher();
}
function Afficher() {
  var pid = document.getElementById("filtrePid").value;
  var categorie = document.getElementById("filtreCategorie").value;
  var priorite = document.getElementById("filtrePriorite").value;
  var debut = BornePeriode("debut", false), fin = BornePeriode("fin", true);
  var retenus = [];
  for (var i = 0; i < Evenements.length; i++) {
    var ev = Evenements[i];
    if (pid !== "" && ev.champs[0] !== pid) continue;
    if (categorie !== "" && ev.champs[1] !== categorie) continue;
    if (priorite !== "" && ev.champs[2] !== priorite) continue;
    if (debut !== null && ev.moment < debut) continue;
    if (fin !== null && ev.moment > fin) continue;
    retenus.push(ev);
  }
  retenus.sort(Comparer);
  var liste = document.getElementById("liste");
  while (liste.firstChild) liste.removeChild(liste.firstChild);
  liste.appendChild(Element("p", "Liste des évènements correspondants aux filtres appliqués :")).className = "titre";
  var table = document.createElement("table");
  var titres = ["ProcessID", "Catégorie", "Priorité", "Description", "Détail", "Date", "Heure"];
  var entete = document.createElement("tr");
  for (var c = 0; c < titres.length; c++) {
    var th = Element("th", titres[c]);
    th.onclick = (function (colonne) { return function () { Trier(colonne); }; })(c);
    entete.appendChild(th);
  }
  table.appendChild(entete);
  var couleurs = ["#FFFFFF", "#F3F3F3"], couleur = 1, cleAvant;
  for (var r = 0; r < retenus.length; r++) {
    var cle = Cle(retenus[r]);
    if (r === 0 || cle !== cleAvant) couleur = 1 - couleur;
    cleAvant = cle;
    var tr = document.createElement("tr");
    tr.style.backgroundColor = couleurs[couleur];
    for (var k = 0; k < 7; k++) tr.appendChild(Element("td", retenus[r].champs[k]));
    table.appendChild(tr);
  }
  liste.appendChild(table);
}
</SCRIPT>
</HEAD>
<BODY onload="Initialiser()">
<NOSCRIPT>Pour afficher le journal d'évènements vous devez activer le Javascript.</NOSCRIPT>
<DIV id="filtres"></DIV>
<DIV id="liste"></DIV>)JOURNAL";

// Creation time of a file (seconds and nanoseconds); the largest value when
// it cannot be read.
std::pair<int64_t, int64_t> DateCreation(const std::string& chemin) {
  // The fallback sorts after any readable date, so a file whose date is unknown is the last
  // candidate for deletion.
  return TFile::CreationTimeBrute(chemin).value_or(std::pair<int64_t, int64_t>{INT64_MAX, 0});
}

// Only ASCII letters are folded: "backup_1.log" matches "Backup". An empty prefix matches every
// text.
bool CommenceParSansCasse(std::string_view texte, std::string_view prefixe) {
  if (texte.size() < prefixe.size()) return false;
  for (size_t i = 0; i < prefixe.size(); ++i)
    if (platform::MinusculeAscii(texte[i]) != platform::MinusculeAscii(prefixe[i])) return false;
  return true;
}

}  // namespace

std::string_view TJournalEvenementsHTML::EnTete() { return kEnTete; }

std::string TJournalEvenementsHTML::EchapperPourScript(std::string_view texte) {
  std::string r;
  // The extra 8 bytes are room for a few escapes; the string still grows if there are more.
  r.reserve(texte.size() + 8);
  for (size_t i = 0; i < texte.size(); ++i) {
    char c = texte[i];
    switch (c) {
      case '\\':
        r += "\\\\";
        break;
      case '\r':
        // CR LF counts as one line break, so the pair gives a single \n and the LF is skipped; a
        // CR alone stays \r.
        if (i + 1 < texte.size() && texte[i + 1] == '\n') {
          r += "\\n";
          ++i;
        } else {
          r += "\\r";
        }
        break;
      case '\n':
        r += "\\n";
        break;
      case '"':
        r += "\\\"";
        break;
      case '\'':
        r += "\\'";
        break;
      case '<':
        // An HTML parser ends a script at its closing tag even inside a string. Written as \x3C,
        // the character never appears in the page source, yet the script reads it back unchanged.
        r += "\\x3C";
        break;
      default:
        // U+2028 and U+2029 end a line in older script engines.
        if (static_cast<unsigned char>(c) == 0xE2 && i + 2 < texte.size() &&
            static_cast<unsigned char>(texte[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(texte[i + 2]) == 0xA8 || static_cast<unsigned char>(texte[i + 2]) == 0xA9)) {
          r += static_cast<unsigned char>(texte[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          // Skips the two remaining bytes of the sequence; the loop's own increment passes the
          // first.
          i += 2;
        } else {
          // Other sequences starting with 0xE2 come here too: the euro sign, E2 82 AC, is copied
          // one byte at a time. So is a sequence cut off at the end of the text, which the length
          // test keeps from being read past its end.
          r += c;
        }
    }
  }
  return r;
}

// Touches no file: the folder is resolved and the file opened at first use.
TJournalEvenementsHTML::TJournalEvenementsHTML(std::string dossier, std::string nomBase)
    : FDossier(std::move(dossier)), FNomBase(std::move(nomBase)) {}

TJournalEvenementsHTML::~TJournalEvenementsHTML() { Fermer(); }

// The class is declared with IJournalEvenementsFichier only, so the identifier of its base
// interface is answered here. The reference is added before returning because the caller receives
// one of its own.
bool TJournalEvenementsHTML::ChercherInterface(const TGUID& iid, void** obj) {
  if (iid == IJournalEvenements::IID) {
    *obj = static_cast<IJournalEvenements*>(static_cast<IJournalEvenementsFichier*>(this));
    _AddRef();
    return true;
  }
  return TImplemente::ChercherInterface(iid, obj);
}

// The folder is looked up once and then kept in FDossier. While the registry or the data folder is
// missing the result is empty and nothing is kept, so a later call tries again. With the defaults
// the path ends in JournalEvenements/Journal.log.
std::string TJournalEvenementsHTML::GetNomFichier() {
  if (FDossier.empty()) {
    Intf<IDossierSpecial> dossiers;
    if (!TSingletonDictionnaireExtensions::TryGet(dossiers)) return {};
    std::string donnees;
    dossiers->GetDossierDonnees(donnees);
    if (donnees.empty()) return {};
    FDossier = (fs::path(platform::CheminLinux(donnees)) / "JournalEvenements").string();
  }
  return (fs::path(platform::CheminLinux(FDossier)) / (FNomBase + FExtension)).string();
}

// The journal itself ends in ".log"; the copy has the ".html" ending by which a desktop recognises
// a page.
std::string TJournalEvenementsHTML::NomFichierAffichage() const {
  return (fs::path(TDossierSpecial::RacineTemporaire()) / (FNomBase + ".html")).string();
}

// The formatter was built on a raw pointer to the stream, so it must go first, while the stream
// still exists.
void TJournalEvenementsHTML::Fermer() {
  FFormateur.reset();
  FFlux.reset();
}

// Must succeed before anything uses FFlux or FFormateur. Both are built as locals and moved into
// the members last, so an exception on the way leaves the journal closed and the next call starts
// afresh.
bool TJournalEvenementsHTML::Ouvrir() {
  std::string chemin = GetNomFichier();
  if (chemin.empty()) return false;
  // A file removed meanwhile (by hand, by another process) is created again.
  if (FFlux && !fs::exists(chemin)) Fermer();
  if (FFlux) return true;
  fs::create_directories(fs::path(chemin).parent_path());
  auto flux = std::make_unique<TFileStream>(chemin, TFileStream::fmOpenOrCreate);
  TPossede<TFormateurTexte> formateur(
      Nouveau<TFormateurTexte>(TEncodage::UTF8(), "  ", std::string(kBom), false, flux.get()));
  // Only an empty file gets the viewer header; an existing journal is continued after its last
  // entry.
  if (flux->GetSize() == 0) formateur->EcrireTexte(kEnTete);
  // Moving the unique_ptr does not move the stream object, so the pointer held by the formatter
  // stays valid.
  FFlux = std::move(flux);
  FFormateur = std::move(formateur);
  return true;
}

// The journal keeps ownership of the stream. A caller should not store the pointer, because Ouvrir
// drops the stream when the file has disappeared and opens another.
TStream* TJournalEvenementsHTML::GetFlux() {
  try {
    return Ouvrir() ? FFlux.get() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// Needs an open file. Builds one call with the seven arguments the viewer's AjouterEvenement
// expects: process id, four escaped texts, date and time. It seeks to the end before writing, as
// the position may have been moved through GetFlux. A failed write is raised as EWriteError, which
// Ecrire absorbs.
void TJournalEvenementsHTML::EcrireLigne(std::string_view nomCategorie, std::string_view priorite,
                                         std::string_view description, std::string_view detail, TDateTime moment) {
  std::string ligne = "<SCRIPT>AjouterEvenement (\"";
  ligne += std::to_string(::getpid());
  for (std::string_view champ : {nomCategorie, priorite, description, detail}) {
    ligne += "\", \"";
    ligne += EchapperPourScript(champ);
  }
  ligne += "\", \"";
  // The viewer's Moment function splits the date on "/" as day, month, year and the time on ":" as
  // hours, minutes, seconds, milliseconds. A change to either format must be made there too.
  ligne += FormatDateTime("dd/mm/yyyy", moment);
  ligne += "\", \"";
  ligne += FormatDateTime("hh:mm:ss:z", moment);
  ligne += "\");</SCRIPT>";
  // The entry goes in one write at the end; a short one (a full disk, a size
  // limit) is cut back to where the entry began, so that no torn entry stays.
  const int64_t debut = FFlux->Seek(0, TSeekOrigin::soEnd);
  // Stays false both when the formatter throws and when it answers a negative value, so the two
  // failures share the same clean-up.
  bool ecrite = false;
  try {
    ecrite = FFormateur->EcrireTexte(ligne) >= 0;
  } catch (const std::exception&) {
  }
  if (!ecrite) {
    // A negative position means the seek gave no usable start, and then there is no length to cut
    // back to.
    if (debut >= 0) FFlux->SetSize(debut);
    throw EWriteError();
  }
}

// Needs an open file. The backup is written in full before the journal is emptied, so if writing
// it throws, the journal keeps its content. The milliseconds in the backup's name keep two
// rotations within the same second apart.
void TJournalEvenementsHTML::Rotation(TDateTime moment) {
  std::string chemin = GetNomFichier();
  std::string nomSauvegarde =
      FPrefixeSauvegarde + "_" + FormatDateTime("dd_mm_yy__hh_mm_ss_zzz", moment) + FExtension;
  std::string contenu = platform::LireFichier(chemin);
  platform::EcrireFichierAtomique((fs::path(chemin).parent_path() / nomSauvegarde).string(), contenu);
  // The file is emptied through the open stream rather than deleted and created again, so FFlux
  // and FFormateur remain usable.
  FFlux->SetSize(0);
  // Writing on from the old offset would leave a gap before the header.
  FFlux->SetPosition(0);
  FFormateur->EcrireTexte(kEnTete);
  // The entry goes straight to EcrireLigne: it is recorded whatever the level of the internal
  // category, and it cannot start another rotation.
  const TCategorie* interne = Categorie(cCategorieInterne);
  EcrireLigne(interne ? std::string_view(interne->FNom) : std::string_view("Interne"), cPrioriteInformations,
              "Taille maximale atteinte", "Sauvegarde dans le fichier : " + nomSauvegarde, moment);
  SupprimerSauvegardeEnTrop();
}

// Removes at most one file per call, which balances the one Rotation has just added: with a limit
// of 10, the eleventh backup makes the oldest go.
void TJournalEvenementsHTML::SupprimerSauvegardeEnTrop() {
  fs::path dossier = fs::path(GetNomFichier()).parent_path();
  std::vector<std::string> sauvegardes;
  for (const auto& e : fs::directory_iterator(dossier)) {
    std::string nom = e.path().filename().string();
    // Directories are passed over, and so is the default "Journal.log", which lacks the prefix.
    // The files are recognised by name alone, so any other file here starting with "backup" counts
    // as one.
    if (e.is_regular_file() && CommenceParSansCasse(nom, FPrefixeSauvegarde)) sauvegardes.push_back(e.path().string());
  }
  if (static_cast<int64_t>(sauvegardes.size()) <= FNombreSauvegardes) return;
  // Directory order is unspecified. Sorting first, together with the strict comparison below,
  // means that among equal creation dates the first path in order is chosen.
  std::sort(sauvegardes.begin(), sauvegardes.end());
  std::string plusAncienne;
  // Greater than the {INT64_MAX, 0} that DateCreation gives for an unreadable date, so a file is
  // still chosen when no date can be read.
  std::pair<int64_t, int64_t> datePlusAncienne{INT64_MAX, INT64_MAX};
  for (const auto& s : sauvegardes) {
    auto d = DateCreation(s);
    if (d < datePlusAncienne) {
      datePlusAncienne = d;
      plusAncienne = s;
    }
  }
  // The path is empty only if no backup was found, which gets this far only with a negative limit.
  if (!plusAncienne.empty()) fs::remove(plusAncienne);
}

// The category is tested before the file is opened, so an event that is filtered out causes no
// disk access. Every failure ends here, and the event is then lost without notice to the caller.
void TJournalEvenementsHTML::Ecrire(std::string_view categorie, std::string_view priorite,
                                    std::string_view description, std::string_view detail, int32_t niveau) {
  try {
    const TCategorie* c = Categorie(categorie);
    if (!c || c->FNiveauActivation < niveau) return;
    if (!Ouvrir()) return;
    // One time serves the backup's name, the rotation entry and the event itself.
    TDateTime moment = Now();
    // The size is tested before the write and must exceed the limit. A file of 999,990 bytes still
    // takes a 200-byte entry and reaches 1,000,190; the next event rotates it.
    if (FFlux->GetSize() > FTailleMax) Rotation(moment);
    EcrireLigne(c->FNom, priorite, description, detail, moment);
  } catch (...) {
    // the journal never raises to its caller
  }
}

void TJournalEvenementsHTML::DeclarerCategorie(std::string_view cle, std::string_view nom,
                                               std::string_view description, uint32_t idMessages, bool obligatoire,
                                               int32_t niveauActivationMax, int32_t niveauActivation) {
  DeclarerCategorieCommune(cle, nom, description, idMessages, obligatoire, niveauActivationMax, niveauActivation);
}

TCategorie* TJournalEvenementsHTML::SetNiveauActivation(std::string_view cle, int32_t niveau) {
  return SetNiveauActivationCommun(cle, niveau);
}

// Opening first makes sure there is a page to show, with its header, even if no event was ever
// written. The browser gets a snapshot: later events appear only after another call.
void TJournalEvenementsHTML::Afficher() {
  try {
    if (!Ouvrir()) return;
    std::string copie = NomFichierAffichage();
    fs::create_directories(fs::path(copie).parent_path());
    platform::EcrireFichierAtomique(copie, platform::LireFichier(GetNomFichier()));
    // Without a graphical session the copy has still been written and can be fetched from the
    // temporary folder.
    if (!platform::SessionGraphique()) return;
    // The program is called directly (no shell): the path is one argument.
    std::string programme = "xdg-open";
    // The argument list must end with a null pointer and takes writable strings, hence data() on
    // local strings that outlive the call.
    std::vector<char*> arguments{programme.data(), copie.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, arguments.data(), environ) == 0) {
      // Waiting collects the child so that no zombie process remains; the call blocks until
      // xdg-open itself exits. Its exit status is not used.
      int statut = 0;
      ::waitpid(pid, &statut, 0);
    }
  } catch (...) {
  }
}

// ---- system journal ----

namespace {

// The default output. The syslog identifier belongs to the whole process, so openlog is called
// again only when the source name changes.
class TSortieSyslog : public ISortieJournalSysteme {
 public:
  void Ecrire(std::string_view identifiant, int prioriteSyslog, uint32_t, std::string_view message) override {
    // Held through the syslog call, so that another thread cannot change the identifier between
    // openlog and the message.
    std::lock_guard verrou(FVerrou);
    if (identifiant != FIdentifiant) {
      // openlog keeps the pointer: the text lives in this object.
      if (!FIdentifiant.empty()) ::closelog();
      // Assigned only after closelog, because the assignment can free or overwrite the buffer that
      // syslog still points to.
      FIdentifiant = identifiant;
      ::openlog(FIdentifiant.c_str(), LOG_PID, LOG_USER);
    }
    // A string_view need not end with a null character, which %s requires. The constant format
    // keeps percent signs in the message from being read as directives.
    std::string texte(message);
    ::syslog(prioriteSyslog, "%s", texte.c_str());
  }

 private:
  std::mutex FVerrou;
  std::string FIdentifiant;
};

// A local static is created at first use, so the lock is ready even for a call made during static
// initialisation.
std::mutex& VerrouSortie() {
  static std::mutex m;
  return m;
}

// Returns a reference to the shared pointer itself; callers hold VerrouSortie while they use it.
std::shared_ptr<ISortieJournalSysteme>& SortieCourante() {
  static std::shared_ptr<ISortieJournalSysteme> sortie = std::make_shared<TSortieSyslog>();
  return sortie;
}

// Returns a copy of the pointer, so the lock is released before the message is written and the
// output stays alive even if it is replaced meanwhile.
std::shared_ptr<ISortieJournalSysteme> Sortie() {
  std::lock_guard verrou(VerrouSortie());
  return SortieCourante();
}

}  // namespace

// The previous output is copied before it is overwritten; passing it back to this function later
// restores it.
std::shared_ptr<ISortieJournalSysteme> DefinirSortieJournalSysteme(std::shared_ptr<ISortieJournalSysteme> sortie) {
  std::lock_guard verrou(VerrouSortie());
  auto ancienne = SortieCourante();
  SortieCourante() = sortie ? std::move(sortie) : std::make_shared<TSortieSyslog>();
  return ancienne;
}

// Translates the event type to a syslog priority. The message identifier goes along to the output,
// which may ignore it as the syslog one does; the category number is dropped.
void TEventLogger::LogMessage(std::string_view message, uint16_t typeEvenement, uint32_t idMessage,
                              uint16_t /*categorie*/) {
  int priorite;
  switch (typeEvenement) {
    case EVENTLOG_WARNING_TYPE:
    case EVENTLOG_AUDIT_FAILURE:
      priorite = LOG_WARNING;
      break;
    case EVENTLOG_INFORMATION_TYPE:
      priorite = LOG_INFO;
      break;
    case EVENTLOG_AUDIT_SUCCESS:
      priorite = LOG_NOTICE;
      break;
    // EVENTLOG_ERROR_TYPE has no case of its own and lands here with any unknown type.
    default:
      priorite = LOG_ERR;
  }
  Sortie()->Ecrire(FNomSource, priorite, idMessage, message);
}

// This method and the four after it only fix the event type; LogMessage does the work.
void TEventLogger::EcrireMessageErreur(std::string_view m, uint32_t id, uint16_t c) {
  LogMessage(m, EVENTLOG_ERROR_TYPE, id, c);
}
void TEventLogger::EcrireMessageAvertissement(std::string_view m, uint32_t id, uint16_t c) {
  LogMessage(m, EVENTLOG_WARNING_TYPE, id, c);
}
void TEventLogger::EcrireMessageInformation(std::string_view m, uint32_t id, uint16_t c) {
  LogMessage(m, EVENTLOG_INFORMATION_TYPE, id, c);
}
void TEventLogger::EcrireMessageSuccesSecurite(std::string_view m, uint32_t id, uint16_t c) {
  LogMessage(m, EVENTLOG_AUDIT_SUCCESS, id, c);
}
void TEventLogger::EcrireMessageEchecSecurite(std::string_view m, uint32_t id, uint16_t c) {
  LogMessage(m, EVENTLOG_AUDIT_FAILURE, id, c);
}

// Only the last part of the path is kept: an executable at /opt/x/prog logs as "prog".
TJournalEvenementsWindows::TJournalEvenementsWindows()
    : FLogger(fs::path(platform::CheminExecutable()).filename().string()) {}

// Applies the same category and level test as the HTML journal, but on this journal's own table,
// so the two can be set to different levels.
void TJournalEvenementsWindows::Ecrire(std::string_view categorie, std::string_view priorite,
                                       std::string_view description, std::string_view detail, int32_t niveau) {
  try {
    const TCategorie* c = Categorie(categorie);
    if (!c || c->FNiveauActivation < niveau) return;
    // The message starts with the key, whereas the HTML journal shows the name: "Base" here, "Base
    // de données" there.
    std::string message(categorie);
    message += "\r\n";
    message += description;
    message += "\r\n";
    message += detail;
    message += "\r\n";
    // The comparisons are on the text and are case-sensitive. cPrioriteAnomalie matches no branch
    // and so reaches the final one, as an error.
    if (priorite == cPrioriteInformations)
      FLogger.EcrireMessageInformation(message, c->FIDMessages, 0);
    else if (priorite == cPrioriteAvertissement)
      FLogger.EcrireMessageAvertissement(message, c->FIDMessages, 0);
    else if (priorite == cPrioriteSuccesSecurite)
      FLogger.EcrireMessageSuccesSecurite(message, c->FIDMessages, 0);
    else if (priorite == cPrioriteEchecSecurite)
      FLogger.EcrireMessageEchecSecurite(message, c->FIDMessages, 0);
    else
      FLogger.EcrireMessageErreur(message, c->FIDMessages, 0);
  } catch (...) {
  }
}

void TJournalEvenementsWindows::DeclarerCategorie(std::string_view cle, std::string_view nom,
                                                  std::string_view description, uint32_t idMessages,
                                                  bool obligatoire, int32_t niveauActivationMax,
                                                  int32_t niveauActivation) {
  DeclarerCategorieCommune(cle, nom, description, idMessages, obligatoire, niveauActivationMax, niveauActivation);
}

TCategorie* TJournalEvenementsWindows::SetNiveauActivation(std::string_view cle, int32_t niveau) {
  return SetNiveauActivationCommun(cle, niveau);
}

// ---- both journals ----

TJournaux::TEmplacement* TJournaux::Emplacement(int emplacement) {
  // Valid slots are 0 and 1. For any other number the callers do nothing or return an empty
  // result.
  if (emplacement < 0 || emplacement >= kNombreEmplacements) return nullptr;
  return &FEmplacements[emplacement];
}

// Replaces whatever the slots held. The new journals know only the internal category, so the
// application's categories have to be declared after this call; the active flags keep their
// values.
void TJournaux::CreerJournaux() {
  FEmplacements[kJournalHTML].Journal = NouvelleInterface<IJournalEvenements, TJournalEvenementsHTML>();
  FEmplacements[kJournalSysteme].Journal = NouvelleInterface<IJournalEvenements, TJournalEvenementsWindows>();
}

// An empty journal clears the slot. The newcomer does not receive the categories declared earlier
// and inherits the slot's active flag.
void TJournaux::SetJournal(int emplacement, Intf<IJournalEvenements> journal) {
  if (TEmplacement* e = Emplacement(emplacement)) e->Journal = std::move(journal);
}

void TJournaux::Ecrire(std::string_view categorie, std::string_view priorite, std::string_view description,
                       std::string_view detail, int32_t niveau) {
  for (auto& e : FEmplacements) {
    if (!e.Journal || !e.Actif) continue;
    // One try per journal, so that a failure in the first does not keep the event from the second.
    try {
      e.Journal->Ecrire(categorie, priorite, description, detail, niveau);
    } catch (...) {
    }
  }
}

// Each journal builds its own category object. Inactive slots are served too, so a journal
// switched on later already knows its categories.
void TJournaux::DeclarerCategorie(std::string_view cle, std::string_view nom, std::string_view description,
                                  uint32_t idMessages, bool obligatoire, int32_t niveauActivationMax,
                                  int32_t niveauActivation) {
  for (auto& e : FEmplacements)
    if (e.Journal)
      e.Journal->DeclarerCategorie(cle, nom, description, idMessages, obligatoire, niveauActivationMax,
                                   niveauActivation);
}

// Sets the level in every filled slot but returns only the first category found, in slot order.
// That object belongs to one journal: a change made through it does not reach the other.
TCategorie* TJournaux::SetNiveauActivation(std::string_view cle, int32_t niveau) {
  TCategorie* premiere = nullptr;
  for (auto& e : FEmplacements) {
    if (!e.Journal) continue;
    TCategorie* c = e.Journal->SetNiveauActivation(cle, niveau);
    if (!premiere) premiere = c;
  }
  return premiere;
}

// The flag affects Ecrire only; declarations, levels, file access and display ignore it.
void TJournaux::SetActif(int emplacement, bool actif) {
  if (TEmplacement* e = Emplacement(emplacement)) e->Actif = actif;
}

Intf<IJournalEvenements> TJournaux::GetJournal(int emplacement) {
  TEmplacement* e = Emplacement(emplacement);
  return e ? e->Journal : Intf<IJournalEvenements>();
}

// The system journal does not offer the file interface, so the query comes back empty and so does
// the path.
std::string TJournaux::GetNomFichier(int emplacement) {
  TEmplacement* e = Emplacement(emplacement);
  if (!e || !e->Journal) return {};
  Intf<IJournalEvenementsFichier> fichier = e->Journal.Query<IJournalEvenementsFichier>();
  return fichier ? fichier->GetNomFichier() : std::string();
}

// Goes through the journal's GetFlux, so it may create the file; the journal still owns the
// stream.
TStream* TJournaux::GetFlux(int emplacement) {
  TEmplacement* e = Emplacement(emplacement);
  if (!e || !e->Journal) return nullptr;
  Intf<IJournalEvenementsFichier> fichier = e->Journal.Query<IJournalEvenementsFichier>();
  return fichier ? fichier->GetFlux() : nullptr;
}

// The active flag is not tested: a journal that is switched off can still be displayed.
void TJournaux::Afficher(int emplacement) {
  TEmplacement* e = Emplacement(emplacement);
  if (e && e->Journal) e->Journal->Afficher();
}

// Call it once the slots are filled, because TJournaux passes declarations over empty slots.
// Calling it again puts these categories back to level 1.
void DeclarerCategoriesJournaux(IJournauxEvenements& journaux) {
  struct TDeclaration {
    const char* cle;
    const char* nom;
    uint32_t id;
  };
  // The keys are what callers pass to Ecrire, so changing one silences the events that still use
  // the old spelling. Identifier 1 is left out, as the internal category has it.
  static constexpr TDeclaration kCategories[] = {
      {"Application", "Application", 10}, {"Base", "Base de données", 2}, {"Archivage", "Archivage", 3},
      {"Sauvegarde", "Sauvegarde", 4},    {"Import", "Import", 7},        {"Export", "Export", 8},
      {"Sécurité", "Sécurité", 9},
  };
  for (const auto& c : kCategories) journaux.DeclarerCategorie(c.cle, c.nom, "", c.id, true, 1, 1);
}

}  // namespace kc
