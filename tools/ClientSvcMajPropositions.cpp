/*
 * Decides whether a version reported by the update service or by a server should be downloaded and
 * installed, then drives the low-level client to do it. A base class holds that client and a stop
 * flag shared with a small subscriber; one derived family decides from preferences alone, the
 * other asks and informs through message functions. In both, a version is first recorded as the
 * latest known, then compared with the running one, then checked for availability, and only then
 * installed. A silent call tones down or suppresses questions and errors. The last part reduces an
 * HTML page to bounded plain text, so that a download refused because of its content type can be
 * explained in a message. The registration function publishes one client object under two
 * interface identifiers.
 */
#include "tools/ClientSvcMajPropositions.h"

#include <cctype>
#include <exception>
#include <functional>
#include <utility>

#include "app/MessagesSimples.h"
#include "core/base/Exception.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/stream/Resultat.h"
#include "core/text/Format.h"
#include "platform/BouclePrincipale.h"
#include "platform/Utf16.h"
#include "tools/EvenementsSvcMaj.h"

namespace kc {

namespace {

// Tells the client that the service stopped the process; holds only a flag,
// so that the low-level client does not keep the client alive.
class TAbonneArretPourMaj : public TImplemente<TObjetInterfacable, IAbonneClientBasNiveauSvcMaj> {
 public:
  // The flag is shared, not referenced, so a notification that arrives after the client is gone
  // still writes to valid memory.
  explicit TAbonneArretPourMaj(std::shared_ptr<bool> drapeau) : FDrapeau(std::move(drapeau)) {}
  void SurArretPourMaj() override { *FDrapeau = true; }

 private:
  std::shared_ptr<bool> FDrapeau;
};

}  // namespace

// ---- common part ----

TClientSvcMaj::TClientSvcMaj(Intf<IClientBasNiveauSvcMaj> basNiveau)
    : FBasNiveau(std::move(basNiveau)), FArretPourMaj(std::make_shared<bool>(false)) {
  // The other methods use FBasNiveau without testing it, so a null one is refused here, before the
  // subscription.
  if (!FBasNiveau) throw Exception("Client du service de mise à jour absent");
  FAbonne = NouvelleInterface<IAbonneClientBasNiveauSvcMaj, TAbonneArretPourMaj>(FArretPourMaj);
  FBasNiveau->Abonner(FAbonne);
}

TClientSvcMaj::~TClientSvcMaj() {
  // A destructor is noexcept by default: an exception leaving it would end the process, so a
  // failed unsubscription is dropped.
  try {
    FBasNiveau->Desabonner(FAbonne);
  } catch (...) {
  }
}

platform::TDocumentXml TClientSvcMaj::GetJournal(const std::vector<std::string>& categories, int32_t indice) {
  return platform::TDocumentXml::Charger(FBasNiveau->GetJournal(categories, indice));
}

void TClientSvcMaj::RechercherMiseAJour() {
  // Both branches run as non-silent. The last known version is passed as optional, so it is not
  // presented as required for connecting.
  if (FBasNiveau->GetParametres().OptionsMaj.Contient(osmDerniereVersion))
    RechercherDerniereVersion(false);
  else
    TraiterVersionProposee(FBasNiveau->GetDerniereVersion(), true, false);
}

bool TClientSvcMaj::Terminaison() const { return *FArretPourMaj || platform::TBouclePrincipale::Instance().Termine(); }

TypeVersion TClientSvcMaj::VersionCourante() { return FBasNiveau->GetInformationApplication()->GetVersion(); }

// An exception during the download skips the installation and reaches the caller, which rethrows
// or drops it according to silencieux.
void TClientSvcMaj::Installer(const TypeVersion& version, bool disponible) {
  if (!disponible) FBasNiveau->TelechargerVersion(version);
  FBasNiveau->InstallerVersion(version);
}

// ---- without windows ----

void TClientSvcMajNonGraphique::RechercherDerniereVersion(bool silencieux) {
  try {
    TypeVersion courante = VersionCourante();
    TypeVersion derniere;
    // A silent search does not make the service query the download server.
    FBasNiveau->ChercherDerniereVersion(!silencieux, derniere);
    // Recorded before the comparison, so the latest known version is updated even when there is
    // nothing to install.
    FBasNiveau->SetDerniereVersion(derniere);
    // An equal version stops here too; only a strictly newer one goes on.
    if (!(derniere > courante)) return;
    // A launch for update or an explicit request installs at once, without consulting the startup
    // preference or the earlier failure. A silent start needs the preference and no recent failed
    // attempt at this same version.
    if (FBasNiveau->EstLancePourMaj() || !silencieux) {
      Installer(derniere, FBasNiveau->VersionDisponible(derniere));
    } else if (FBasNiveau->GetParametres().MajDemarrage &&
               !FBasNiveau->InstallerVersionAEchoue(derniere, kIntervalleEchecInstallation)) {
      Installer(derniere, FBasNiveau->VersionDisponible(derniere));
    }
  } catch (...) {
    // In silent mode a failure of any step above is dropped, so the caller cannot tell it from
    // having nothing to install.
    if (!silencieux) throw;
  }
}

void TClientSvcMajNonGraphique::TraiterVersionProposee(const TypeVersion& version, bool optionnelle,
                                                       bool silencieux) {
  try {
    FBasNiveau->SetDerniereVersion(version);
    if (!(version > VersionCourante())) return;
    bool disponible = FBasNiveau->VersionDisponible(version);
    // Same rule as in the search, with one more condition when silent: an optional version is
    // installed only if already available, while a required one may be downloaded first.
    if (FBasNiveau->EstLancePourMaj() || !silencieux) {
      Installer(version, disponible);
    } else if (FBasNiveau->GetParametres().MajDemarrage && (disponible || !optionnelle) &&
               !FBasNiveau->InstallerVersionAEchoue(version, kIntervalleEchecInstallation)) {
      Installer(version, disponible);
    }
  } catch (...) {
    if (!silencieux) throw;
  }
}

// The result says whether the process must stop, not whether an installation took place: a version
// ignored or failed silently gives false unless a stop was already requested.
bool TClientSvcMajNonGraphiqueSecondaire::ProposerVersion(const TypeVersion& version, bool optionnelle,
                                                          bool silencieux) {
  TraiterVersionProposee(version, optionnelle, silencieux);
  return Terminaison();
}

// ---- with windows ----

TClientSvcMajGraphique::TClientSvcMajGraphique(Intf<IClientBasNiveauSvcMaj> basNiveau, bool avertirMotDePasse,
                                               bool accepterSansDemander, bool questionAvecDelai)
    : TClientSvcMaj(std::move(basNiveau)),
      FAvertirMotDePasse(avertirMotDePasse),
      FAccepterSansDemander(accepterSansDemander),
      FQuestionAvecDelai(questionAvecDelai) {}

bool TClientSvcMajGraphique::Demander(const std::string& question, bool silencieux) {
  // Once a stop is requested no question is shown, and the answer counts as a refusal, so callers
  // start nothing new.
  if (Terminaison()) return false;
  // Accepting without asking takes precedence over the countdown. With the countdown, any result
  // other than mrNo is consent, whereas the plain question below needs mrYes. A silent call with
  // neither option set also falls through to the plain question.
  if (silencieux) {
    if (FAccepterSansDemander) return true;
    // Unseen, the countdown question answers No (the message handlers).
    if (FQuestionAvecDelai)
      return AfficherMessageAvecDelai(question, kTitreClientSvcMaj, kDelaiQuestionMaj, kmConfirmation, kbOui | kbNon,
                                      0, 0) != mrNo;
  }
  return MessageConfirmation(question, kTitreClientSvcMaj) == mrYes;
}

void TClientSvcMajGraphique::Informer(const std::string& texte) {
  if (!Terminaison()) MessageInformation(texte, kTitreClientSvcMaj);
}

std::string TClientSvcMajGraphique::TexteQuestion(bool disponible, bool avecMotDePasse) const {
  std::string question = disponible ? rs::ClientSvcMajPropositions_RS_VersionDisponibleInstaller() : rs::ClientSvcMajPropositions_RS_TelechargerEtInstaller();
  if (avecMotDePasse) question += std::string("\r\n") + rs::ClientSvcMajPropositions_RS_AvertirMotDePasseSPR();
  return question;
}

namespace {

// Runs the action and shows its failure: EAbort never; a proxy's page (an
// answer refused for its MIME type) as text in the HTML frame; any other
// failure by its message.
void ExecuterEnMontrantEchec(const std::function<void()>& action, const std::function<void(const std::string&)>& informer) {
  // The first matching handler wins, so the two specific ones must stay ahead of std::exception.
  // After a failure the function returns normally: a caller that needs to know whether the action
  // finished must record it itself, as verifiee does in the search.
  try {
    action();
  } catch (const EAbort&) {
  } catch (const EResultat& e) {
    Intf<IErreurTypeMimeNonValide> mime;
    // Supports also fills mime, which is why the page can be read from it right after the test.
    if (e.Resultat() && Supports(e.Resultat(), mime)) {
      std::string contenu;
      mime->GetContenu(contenu);
      TFrameAfficHtml::Afficher(rs::ClientSvcMajPropositions_RS_TitreMajImpossible(), rs::ClientSvcMajPropositions_RS_ExplicationProxyMaj(), contenu, e.what());
    } else {
      informer(e.what());
    }
  } catch (const std::exception& e) {
    informer(e.what());
  }
}

}  // namespace

void TClientSvcMajGraphique::InstallerAvecQuestions(const TypeVersion& version, bool disponible, bool silencieux) {
  ExecuterEnMontrantEchec(
      [&] {
        if (!disponible) FBasNiveau->TelechargerVersion(version);
        // Asked between download and installation, so a refusal leaves the version downloaded but
        // not installed. The return leaves only the lambda.
        if (FBasNiveau->NombreAutresClientsDeMemeExecutable() != 0) {
          std::string nom = FBasNiveau->GetInformationApplication()->GetNomApplication();
          if (!Demander(Format(rs::ClientSvcMajPropositions_RS_LanceePlusieursFois(), {nom}), silencieux)) return;
        }
        FBasNiveau->InstallerVersion(version);
      },
      [this](const std::string& t) { Informer(t); });
}

void TClientSvcMajGraphique::RechercherDerniereVersion(bool silencieux) {
  TypeVersion courante = VersionCourante();
  TypeVersion derniere;
  try {
    FBasNiveau->ChercherDerniereVersion(!silencieux, derniere);
    FBasNiveau->SetDerniereVersion(derniere);
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& e) {
    if (!silencieux) Informer(e.what());
    return;
  }
  // Tested after the search, so a silent search still records the latest version when startup
  // updates are turned off, but asks nothing.
  if (silencieux && !FBasNiveau->GetParametres().MajDemarrage) return;
  if (derniere > courante) {
    bool disponible = false;
    // Tells a failed check from a version that is merely not available: both leave disponible
    // false, and without this flag a failure would lead to the download question.
    bool verifiee = false;
    ExecuterEnMontrantEchec(
        [&] {
          disponible = FBasNiveau->VersionDisponible(derniere);
          verifiee = true;
        },
        [this](const std::string& t) { Informer(t); });
    if (verifiee && Demander(TexteQuestion(disponible, AvertirMotDePasse()), silencieux))
      InstallerAvecQuestions(derniere, disponible, silencieux);
  } else if (!silencieux) {
    Informer(rs::ClientSvcMajPropositions_RS_DejaDerniereVersion());
  }
}

void TClientSvcMajGraphique::TraiterVersionProposee(const TypeVersion& version, bool optionnelle, bool silencieux) {
  FBasNiveau->SetDerniereVersion(version);
  if (!(version > VersionCourante())) {
    if (!silencieux) Informer(rs::ClientSvcMajPropositions_RS_DejaDerniereVersion());
    return;
  }
  // Silent call with startup updates turned off: this holds back optional versions and the report
  // of a failed check, but not the question about a required version.
  bool bloquer = silencieux && !FBasNiveau->GetParametres().MajDemarrage;
  bool disponible = false;
  try {
    disponible = FBasNiveau->VersionDisponible(version);
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& e) {
    if (bloquer) return;
    Informer(e.what());
    // After the failure is shown, the version is treated as not yet downloaded. A required
    // version, or a non-silent call, then offers the download; a silent optional one stops at the
    // test below.
    disponible = false;
  }
  std::string question = TexteQuestion(disponible, false);
  // A required version is asked about even when bloquer is true. An optional one is asked about in
  // a non-silent call, or in a silent one if startup updates are on and it is already available.
  if (!optionnelle) {
    if (Demander(std::string(rs::ClientSvcMajPropositions_RS_VersionNePermetPasConnexion()) + "\r\n" + question, silencieux))
      InstallerAvecQuestions(version, disponible, silencieux);
  } else if (!bloquer && (!silencieux || disponible)) {
    if (Demander(question, silencieux)) InstallerAvecQuestions(version, disponible, silencieux);
  }
}

bool TClientSvcMajGraphiqueSecondaire::ProposerVersion(const TypeVersion& version, bool optionnelle,
                                                       bool silencieux) {
  TraiterVersionProposee(version, optionnelle, silencieux);
  return Terminaison();
}

// ---- the HTML frame ----

std::string TFrameAfficHtml::Texte() const {
  std::string texte = FExplication;
  for (const std::string* partie : {&FMessageErreur, &FContenu}) {
    // Empty parts are skipped along with their separator, so no stray blank lines appear.
    if (partie->empty()) continue;
    if (!texte.empty()) texte += "\r\n\r\n";
    texte += *partie;
  }
  return texte;
}

void TFrameAfficHtml::Afficher(const std::string& titre, const std::string& explication, std::string_view contenu,
                               const std::string& message) {
  TFrameAfficHtml cadre;
  cadre.SetExplication(explication);
  cadre.SetMessageErreur(message);
  // Takes the raw page: SetContenu reduces it to text itself.
  cadre.SetContenu(contenu);
  MessageInformation(cadre.Texte(), titre);
}

namespace {

// Only the text is lowercased, so motif must be given in lower case. The position must not exceed
// the text's size, or the unsigned subtraction would wrap around.
bool CommencePar(std::string_view texte, size_t position, std::string_view motif) {
  if (texte.size() - position < motif.size()) return false;
  for (size_t i = 0; i < motif.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(texte[position + i])) != motif[i]) return false;
  return true;
}

size_t TrouverSansCasse(std::string_view texte, size_t debut, std::string_view motif) {
  for (size_t i = debut; i + motif.size() <= texte.size(); ++i)
    if (CommencePar(texte, i, motif)) return i;
  return std::string_view::npos;
}

// Tags after which the text goes on a new line.
bool EstBaliseDeBloc(std::string_view nom) {
  // Names are compared exactly, so the caller passes them in lower case and without the slash;
  // opening and closing tags therefore both break the line.
  static constexpr std::string_view kBlocs[] = {"br", "p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                                                "title", "table", "ul", "ol", "pre", "hr", "body", "td", "th"};
  for (auto b : kBlocs)
    if (nom == b) return true;
  return false;
}

void AjouterUtf8(std::string& texte, uint32_t code) {
  std::u16string unites;
  if (code < 0x10000) {
    unites += static_cast<char16_t>(code);
  } else {
    // Above 0xFFFF, UTF-16 needs a surrogate pair. For 0x1F600 the remainder is 0xF600: its high
    // bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00. CodeEntite caps codes at
    // 0x10FFFF, which keeps both halves in range.
    code -= 0x10000;
    unites += static_cast<char16_t>(0xD800 + (code >> 10));
    unites += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
  texte += platform::Utf16VersUtf8(unites);
}

// The code of one entity's name ("eacute", "#233", "#xE9"); 0 when unknown.
uint32_t CodeEntite(std::string_view nom) {
  if (nom.starts_with('#')) {
    bool hexa = nom.size() > 1 && (nom[1] == 'x' || nom[1] == 'X');
    std::string_view chiffres = nom.substr(hexa ? 2 : 1);
    // Covers "#" and "#x" with no digits after them.
    if (chiffres.empty()) return 0;
    uint32_t code = 0;
    for (char c : chiffres) {
      int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
              : hexa && std::isxdigit(static_cast<unsigned char>(c))
                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                  : -1;
      if (v < 0) return 0;
      // "xE9" gives 14 * 16 + 9 = 233, the same as "#233". Testing the limit after every digit
      // keeps the next multiplication within 32 bits, however long the number is.
      code = code * (hexa ? 16 : 10) + static_cast<uint32_t>(v);
      if (code > 0x10FFFF) return 0;
    }
    // Control characters other than tab and line ends are refused, as are surrogate codes, which
    // are not characters on their own.
    bool valide = code >= 0x20 || code == '\t' || code == '\n' || code == '\r';
    return valide && (code < 0xD800 || code > 0xDFFF) ? code : 0;
  }
  static constexpr std::pair<std::string_view, uint32_t> kNoms[] = {
      {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
      {"nbsp", 0xA0},     {"laquo", 0xAB},    {"raquo", 0xBB},    {"copy", 0xA9},     {"deg", 0xB0},
      {"agrave", 0xE0},   {"acirc", 0xE2},    {"auml", 0xE4},     {"ccedil", 0xE7},   {"egrave", 0xE8},
      {"eacute", 0xE9},   {"ecirc", 0xEA},    {"euml", 0xEB},     {"icirc", 0xEE},    {"iuml", 0xEF},
      {"ocirc", 0xF4},    {"ouml", 0xF6},     {"ugrave", 0xF9},   {"ucirc", 0xFB},    {"uuml", 0xFC},
      {"Agrave", 0xC0},   {"Eacute", 0xC9},   {"Egrave", 0xC8},   {"Ecirc", 0xCA},    {"Ccedil", 0xC7},
      {"oelig", 0x153},   {"rsquo", 0x2019},  {"lsquo", 0x2018},  {"ldquo", 0x201C},  {"rdquo", 0x201D},
      {"ndash", 0x2013},  {"mdash", 0x2014},  {"hellip", 0x2026}, {"euro", 0x20AC}};
  // Case matters here: "eacute" and "Eacute" are different letters.
  for (const auto& [n, code] : kNoms)
    if (n == nom) return code;
  return 0;
}

// Named entities of the usual set and numeric references become characters;
// any other stays as written.
std::string DecoderEntites(std::string_view texte) {
  std::string resultat;
  size_t i = 0;
  while (i < texte.size()) {
    if (texte[i] == '&') {
      size_t fin = texte.find(';', i + 1);
      // Allows names of up to nine characters, enough for "#1114111" or "#x10FFFF". A lone
      // ampersand far from any semicolon stays plain text.
      if (fin != std::string_view::npos && fin - i <= 10) {
        uint32_t code = CodeEntite(texte.substr(i + 1, fin - i - 1));
        if (code != 0) {
          AjouterUtf8(resultat, code);
          // Resumes after the semicolon, so decoded output is not decoded again: "&amp;lt;"
          // becomes "&lt;", not "<".
          i = fin + 1;
          continue;
        }
      }
    }
    resultat += texte[i++];
  }
  return resultat;
}

}  // namespace

std::string TFrameAfficHtml::PageEnTexte(std::string_view html) {
  // Tags removed; what scripts, styles and comments hold is dropped whole.
  std::string brut;
  size_t i = 0;
  while (i < html.size()) {
    char c = html[i];
    if (c != '<') {
      brut += c;
      ++i;
      continue;
    }
    if (CommencePar(html, i, "<!--")) {
      size_t fin = html.find("-->", i + 4);
      // An unclosed comment swallows the rest of the page.
      i = fin == std::string_view::npos ? html.size() : fin + 3;
      continue;
    }
    size_t fin = html.find('>', i + 1);
    if (fin == std::string_view::npos) break;  // a tag cut off: the rest is not text
    std::string_view balise = html.substr(i + 1, fin - i - 1);
    size_t n = balise.starts_with('/') ? 1 : 0;
    std::string nom;
    // Stops at the first character that is not a letter or digit: "BR/" gives "br" and "a
    // href=..." gives "a". A declaration such as "!DOCTYPE" gives an empty name and is replaced by
    // a space.
    while (n < balise.size() && std::isalnum(static_cast<unsigned char>(balise[n])))
      nom += static_cast<char>(std::tolower(static_cast<unsigned char>(balise[n++])));
    i = fin + 1;
    if (!balise.starts_with('/') && (nom == "script" || nom == "style")) {
      // Looks straight for the closing tag, so a "<" inside the script or style is not read as
      // markup. Without a closing tag the rest of the page is dropped.
      size_t ferme = TrouverSansCasse(html, i, "</" + nom);
      if (ferme == std::string_view::npos) break;
      size_t finFerme = html.find('>', ferme);
      i = finFerme == std::string_view::npos ? html.size() : finFerme + 1;
      continue;
    }
    // Any other tag leaves a space, so the words on either side of it do not run together; extra
    // spaces are collapsed below.
    if (EstBaliseDeBloc(nom)) brut += '\n';
    else brut += ' ';
  }
  // Must follow the removal of tags: "&lt;b&gt;" then stays visible as "<b>" instead of being
  // removed as a tag. Coming before the line folding, it also lets a decoded line break or tab be
  // folded like any other.
  brut = DecoderEntites(brut);
  // Blanks collapsed within a line; empty lines dropped.
  std::string texte;
  std::string ligne;
  bool blanc = false;
  auto finirLigne = [&] {
    while (!ligne.empty() && ligne.back() == ' ') ligne.pop_back();
    // Consecutive breaks, as between nested blocks, add nothing. "<p>Un  mot</p><p>fin</p>" gives
    // "Un mot", a line end, then "fin".
    if (!ligne.empty()) {
      if (!texte.empty()) texte += "\r\n";
      texte += ligne;
    }
    ligne.clear();
    blanc = false;
  };
  for (char c : brut) {
    if (c == '\n' || c == '\r') {
      finirLigne();
    } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
      // A blank is only remembered, and written when a visible character follows. Leading blanks
      // are ignored because the line is still empty, trailing ones because the line ends first.
      blanc = !ligne.empty();
    } else {
      if (blanc) ligne += ' ';
      blanc = false;
      ligne += c;
    }
  }
  // Flushes the last line, which may have no break after it.
  finirLigne();
  // At most kTailleMaxPageTexte characters, a UTF-8 sequence kept whole.
  size_t caracteres = 0;
  for (size_t k = 0; k < texte.size(); ++k) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "é" (C3 A9)
    // counts once. The cut falls on the first byte of the character past the limit, never inside
    // one. A line end counts as two characters.
    if ((static_cast<unsigned char>(texte[k]) & 0xC0) == 0x80) continue;
    if (caracteres == kTailleMaxPageTexte) {
      texte.resize(k);
      break;
    }
    ++caracteres;
  }
  return texte;
}

void EnregistrerClientSvcMaj(const Intf<IClientSvcMaj>& client) {
  // Each entry holds the pointer of its own interface (the registry's
  // readers take the bits as that interface).
  Intf<IClientSvcMajSecondaire> secondaire;
  // Checked before either entry is added, so a client lacking the second interface leaves the
  // registry unchanged.
  if (!Supports(client, secondaire)) throw Exception("Client de mise à jour sans IClientSvcMajSecondaire");
  TSingletonDictionnaireExtensions::AjouterExtension(IClientSvcMaj::IID, Intf<IInterface>(client.get()));
  TSingletonDictionnaireExtensions::AjouterExtension(IClientSvcMajSecondaire::IID, Intf<IInterface>(secondaire.get()));
}

}  // namespace kc
