/*
 * Builds an HTML mail as a tree of MIME sections and writes the header lines that identify it. The
 * constructor lays out an outer mixed section holding a related one for the HTML, and attachments
 * are then added as further sections. Recipients sit in one list per kind, which feeds the
 * headers, the envelope addresses and the backup copy. An attachment over the size limit is only
 * remembered when added, and the error is raised when EntetesEtContenu is called.
 * CreerCopieDeSauvegarde changes the message in place and replaces its recipients, so whatever
 * concerns the original must be taken before it.
 */
#include "output/CourrierHtml.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/stream/Stream.h"
#include "core/text/Chaines.h"
#include "core/text/EntitesSgml.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "core/text/UtilitairesTexte.h"
#include "output/ParametresSmtp.h"

namespace kc {

namespace {
namespace courrier_html {

constexpr const char* kCrLf = "\r\n";

// 26214400 bytes, shared by all messages of the process, hence atomic. It applies to the bytes of
// the file, before base64 makes them about a third longer.
std::atomic<int64_t> gTaillePieceJointeMax{25 * 1024 * 1024};

// The HTML entity table; read only once built, so shared by any thread.
const TEntitesHtml& Entites() {
  static const TEntitesHtml entites;
  return entites;
}

// Independent of the locale: bytes outside A to Z, those of UTF-8 sequences included, stay as they
// are, and the length of a text does not change.
char MinusculeAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string EnMinusculesAscii(std::string_view texte) {
  std::string r(texte);
  std::transform(r.begin(), r.end(), r.begin(), MinusculeAscii);
  return r;
}

// The pieces of a text cut at semicolons, blanks around them removed, empty
// pieces dropped.
std::vector<std::string> ListeAdresses(const std::string& texte) {
  std::vector<std::string> r;
  size_t debut = 0;
  // The bound includes the text's end, so a text finishing with a semicolon yields one last empty
  // piece, which is dropped. The loop stops because the last piece sets debut to the size plus
  // one. Thus "a@b; ;c@d " gives "a@b" and "c@d".
  while (debut <= texte.size()) {
    size_t fin = texte.find(';', debut);
    if (fin == std::string::npos) fin = texte.size();
    std::string morceau = texte.substr(debut, fin - debut);
    const size_t a = morceau.find_first_not_of(" \t");
    if (a != std::string::npos) r.push_back(morceau.substr(a, morceau.find_last_not_of(" \t") - a + 1));
    debut = fin + 1;
  }
  return r;
}

// These characters delimit the display name and the address in a header; replaced one for one by
// "_", they cannot end either of them early.
std::string SansGuillemetsNiChevrons(std::string texte) {
  std::replace_if(texte.begin(), texte.end(), [](char c) { return c == '"' || c == '<' || c == '>'; }, '_');
  return texte;
}

// "TO: a," then "\tb," ... "\tz": the lines of a recipients header, folded.
void AjouterLignesDestinataires(std::vector<std::string>& lignes, const char* nom,
                                const std::vector<std::string>& destinataires) {
  // An empty list writes no header at all. Each line but the last ends with a comma, and the
  // leading tab marks a line as the continuation of the same header.
  for (size_t i = 0; i < destinataires.size(); ++i) {
    std::string ligne = i == 0 ? std::string(nom) + ": " + destinataires[i] : "\t" + destinataires[i];
    if (i + 1 < destinataires.size()) ligne += ',';
    lignes.push_back(std::move(ligne));
  }
}

// The position just after the ">" of the first body tag (with or without
// attributes, in any case), or npos.
size_t FinBaliseBody(const std::string& html) {
  // The search runs on a lower-case copy of the same length, so the positions found are valid in
  // the original text.
  const std::string minuscules = EnMinusculesAscii(html);
  for (size_t p = minuscules.find("<body"); p != std::string::npos; p = minuscules.find("<body", p + 1)) {
    size_t i = p + 5;
    if (i >= html.size()) return std::string::npos;
    const char suivant = html[i];
    if (suivant != '>' && suivant != '/' && suivant != ' ' && suivant != '\t' && suivant != '\r' && suivant != '\n')
      continue;  // "<bodyx": another tag
    // A ">" between quotes belongs to an attribute value and does not end the tag: in a body tag
    // with title="a>b", the position returned follows the second ">". A tag that is never closed
    // gives npos.
    char guillemet = 0;
    for (; i < html.size(); ++i) {
      if (guillemet) {
        if (html[i] == guillemet) guillemet = 0;
      } else if (html[i] == '"' || html[i] == '\'') {
        guillemet = html[i];
      } else if (html[i] == '>') {
        return i + 1;
      }
    }
    return std::string::npos;
  }
  return std::string::npos;
}

struct TTypeMedia {
  std::string_view Extension;
  std::string_view Type;
};

// Extensions are in lower case and without their dot, as TypeMediaDeNom prepares them before
// comparing; the first match wins.
constexpr TTypeMedia kTypesMedia[] = {
    {"txt", "text/plain"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"css", "text/css"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"bz2", "application/x-bzip"},
    {"gz", "application/x-gzip"},
    {"tar", "application/x-tar"},
    {"zip", "application/zip"},
    {"aif", "audio/aiff"},
    {"aiff", "audio/aiff"},
    {"mid", "audio/mid"},
    {"midi", "audio/mid"},
    {"mp3", "audio/mpeg"},
    {"ogg", "audio/ogg"},
    {"wav", "audio/wav"},
    {"wma", "audio/x-ms-wma"},
    {"asf", "video/x-ms-asf"},
    {"asx", "video/x-ms-asf"},
    {"avi", "video/avi"},
    {"mpg", "video/mpeg"},
    {"mpeg", "video/mpeg"},
    {"wmv", "video/x-ms-wmv"},
    {"wmx", "video/x-ms-wmx"},
    {"xml", "text/xml"},
    {"xsl", "text/xsl"},
    {"doc", "application/msword"},
    {"rtf", "application/msword"},
    {"xls", "application/excel"},
    {"pps", "application/vnd.ms-powerpoint"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pdf", "application/pdf"},
    {"ai", "application/postscript"},
    {"eps", "application/postscript"},
    {"psd", "image/psd"},
    {"swf", "application/x-shockwave-flash"},
    {"ra", "audio/vnd.rn-realaudio"},
    {"ram", "audio/x-pn-realaudio"},
    {"rm", "application/vnd.rn-realmedia"},
    {"rv", "video/vnd.rn-realvideo"},
    {"exe", "application/x-msdownload"},
};

// Mail dates use English names whatever the user's language, so they are not taken from the
// locale. The order is that of tm_wday, where 0 is Sunday, and of tm_mon, where 0 is January.
constexpr const char* kJours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace courrier_html
}  // namespace

TCourrierHtml::TCourrierHtml(const std::string& separateur) : TObjetMime(Format("multipart/mixed; boundary=\"%s\"", {separateur}), "") {
  FSeparateur = separateur;
  FReduireSiUneSeuleSection = true;
  // The inner boundary derives from the outer one: the separator "X" gives "X_Corps". The header
  // text and SetSeparateur must receive the same value, since a reader finds the sections by the
  // boundary that the header announces.
  TObjetMime& corps = AjouterSection(Format("multipart/related; type=\"%0:s\"; boundary=\"%1:s\"", {"text/html", separateur + "_Corps"}), "");
  corps.SetSeparateur(separateur + "_Corps");
  corps.SetReduireSiUneSeuleSection(true);
  // Declaring us-ascii and 7bit holds because SetContenuHtml turns characters outside ASCII into
  // entities before storing them.
  corps.AjouterSection("text/html; charset=\"us-ascii\"", "7bit");
}

void TCourrierHtml::AjouterDestinataire(const std::string& destinataire, TypeDestinataire type) {
  // The kind's numeric value is the index of its list, so the order of the enumeration matters
  // here and for the labels of the backup copy. Duplicates are accepted; AdressesDestinataires
  // removes them.
  FDestinataires[static_cast<size_t>(type)].push_back(destinataire);
}

void TCourrierHtml::AjouterDestinataire(const std::vector<std::string>& destinataires, TypeDestinataire type) {
  for (const std::string& d : destinataires) AjouterDestinataire(d, type);
}

std::string TCourrierHtml::EntetesEtContenu(const TypeParametresSmtp& parametres) const {
  // An attachment refused earlier stops the message here, before any header is written, so that it
  // does not leave without its file.
  if (!FErreurPieceJointe.empty()) throw Exception(FErreurPieceJointe);
  std::vector<std::string> lignes;
  const std::vector<std::string> expediteur = FormerAdresseEMail("", parametres.NomExpediteur, parametres.AdresseExpediteur);
  // When the settings hold several sender addresses separated by semicolons, only the first is
  // shown; with none, the header stays but is empty.
  lignes.push_back("From: " + (expediteur.empty() ? std::string() : expediteur.front()));
  if (!parametres.AdresseReponse.empty()) lignes.push_back("Reply-To: " + parametres.AdresseReponse);
  if (!FDeLaPartDe.empty()) lignes.push_back("Sender: " + FDeLaPartDe);
  courrier_html::AjouterLignesDestinataires(lignes, "TO", Destinataires(TypeDestinataire::Direct));
  // Only direct and copied recipients are named in the headers. Blind ones get no line here and
  // appear only in the list from AdressesDestinataires, which covers every kind.
  courrier_html::AjouterLignesDestinataires(lignes, "CC", Destinataires(TypeDestinataire::EnCopie));
  lignes.push_back("Subject: " + FTitre);
  lignes.push_back("Date: " + FDateRfc822);
  lignes.push_back("X-Mailer: " + FNomMailer);
  lignes.push_back("Message-ID: <" + FIdentifiant + ">");
  lignes.insert(lignes.end(), FEntetesSup.begin(), FEntetesSup.end());
  return EnChaine(lignes, true);
}

std::vector<std::string> TCourrierHtml::AdressesDestinataires() const {
  // The set sorts the addresses and keeps one of each, so a person listed both directly and in
  // copy counts once. The comparison is exact, case included.
  std::set<std::string> adresses;
  for (const std::vector<std::string>& liste : FDestinataires) {
    for (const std::string& entree : liste) {
      const size_t ouvrant = entree.find('<');
      if (ouvrant == std::string::npos) {
        adresses.insert(entree);
      } else {
        const size_t fermant = entree.find('>', ouvrant + 1);
        // Only the text between the angle brackets is kept, without the display name; if the
        // closing one is missing, everything up to the end is taken.
        adresses.insert(entree.substr(ouvrant + 1, fermant == std::string::npos ? std::string::npos : fermant - ouvrant - 1));
      }
    }
  }
  return {adresses.begin(), adresses.end()};
}

std::vector<std::string> TCourrierHtml::FormerAdresseEMail(const std::string& prenom, const std::string& nom,
                                                            const std::string& email) {
  // A space joins the two names only when both are present, so a single name gets no stray blank.
  std::string affiche = !prenom.empty() && !nom.empty() ? prenom + " " + nom : prenom + nom;
  affiche = courrier_html::SansGuillemetsNiChevrons(affiche);
  std::vector<std::string> r;
  // Each address of a semicolon-separated list receives the same display name. The characters are
  // replaced before the cut, so bare addresses are expected: one already in angle brackets would
  // have them turned into "_".
  for (const std::string& adresse : courrier_html::ListeAdresses(courrier_html::SansGuillemetsNiChevrons(email)))
    r.push_back((affiche.empty() ? std::string() : "\"" + affiche + "\" ") + "<" + adresse + ">");
  return r;
}

std::string TCourrierHtml::GetDateRfc822() { return GetDateRfc822(std::time(nullptr)); }

std::string TCourrierHtml::GetDateRfc822(std::time_t instant) {
  std::tm t{};
  long decalage = 0;  // seconds east of Greenwich
  // The reentrant forms fill a local structure, so threads do not share a result. If local time
  // cannot be had, the date is given in UTC and the offset stays 0.
  if (localtime_r(&instant, &t))
    decalage = t.tm_gmtoff;
  else
    gmtime_r(&instant, &t);
  std::string r = Format("%0:s, %1:.2d %2:s %3:.4d %4:.2d:%5:.2d:%6:.2d",
                         {courrier_html::kJours[t.tm_wday % 7], t.tm_mday, courrier_html::kMois[t.tm_mon % 12],
                          t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec});
  // The division is done on the absolute value and the sign written apart: -12600 seconds give 210
  // minutes, thus " -0330", and 19800 give " +0530".
  const long minutes = (decalage < 0 ? -decalage : decalage) / 60;
  r += decalage < 0 ? " -" : " +";
  r += Format("%0:.2d%1:.2d", {static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)});
  return r;
}

// Takes what follows the last dot: "a.tar.gz" gives "gz". A name without a dot gives an empty
// text, which matches no entry of the media table and leads to application/octet-stream.
std::string TCourrierHtml::ExtraireExtension(std::string_view nomCompletFichier) {
  const size_t point = nomCompletFichier.rfind('.');
  return point == std::string_view::npos ? std::string() : std::string(nomCompletFichier.substr(point + 1));
}

std::string TCourrierHtml::TypeMediaDeNom(std::string_view nomFichier) {
  const std::string extension = courrier_html::EnMinusculesAscii(ExtraireExtension(nomFichier));
  for (const courrier_html::TTypeMedia& t : courrier_html::kTypesMedia)
    if (t.Extension == extension) return std::string(t.Type);
  return "application/octet-stream";
}

// Leaves the body open for the caller's content; FinHTML closes it. The title is escaped because
// it is plain text, in which "<" or "&" would otherwise be read as markup.
std::string TCourrierHtml::DebutHTML(const std::string& titre) {
  return std::string("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n") +
         "<html>\r\n"
         "  <head>\r\n"
         "    <meta http-equiv=\"Content-Type\"\r\n"
         "          content=\"text/html; charset=us-ascii\">\r\n"
         "    <title>" + EchapperCaracteresXml(titre) + "</title>\r\n"
         "  </head>\r\n"
         "  <body>\r\n";
}

std::string TCourrierHtml::FinHTML() { return "  </body>\r\n</html>"; }

// The section is created before the stream is looked at, so it exists even when the stream is null
// or too large; it then has its headers and no content set here. The type is found from the name
// as given, while the headers carry the converted name.
TObjetMime& TCourrierHtml::AjouterPieceJointe(TStream* pieceJointe, const std::string& nomPieceJointe) {
  const std::string nomSur = ChaineVersNomDeFichier(nomPieceJointe);
  TObjetMime& piece = AjouterSection(TypeMediaDeNom(nomPieceJointe) + "; " + Format("name=\"%s\"", {nomSur}), "base64");
  piece.AjouterEntete(Format("Content-Description: %s", {nomSur}));
  piece.AjouterEntete(Format("Content-Disposition: attachment; filename=\"%s\"", {nomSur}));
  if (pieceJointe) {
    const int64_t taille = pieceJointe->GetSize();
    if (taille > TaillePieceJointeMax()) {
      // Only the first refusal is kept, so the message names the first attachment that was too
      // large.
      if (FErreurPieceJointe.empty())
        FErreurPieceJointe = Format(rs::CourrierHtml_RS_PieceJointeTropVolumineuse(), {nomSur, TaillePieceJointeMax()});
    } else {
      piece.SetContenu(EncoderEnBase64(*pieceJointe));
    }
  }
  return piece;
}

void TCourrierHtml::CreerCopieDeSauvegarde(const std::string& adresseCopie, TDateTime quand) {
  const std::string egales(80, '=');
  std::string banniere = egales + courrier_html::kCrLf + rs::CourrierHtml_RS_MailEnvoyeLe() +
                         FormatDateTime("ddd. dd/mm/yyyy hh:nn", quand) + " " + rs::CourrierHtml_RS_AuxDestinataires();
  // The labels follow the numeric order of the recipient kinds; a new kind would need its label
  // here.
  const char* const libelles[] = {"A:", "Cc:", "Cci:"};
  for (size_t k = 0; k < FDestinataires.size(); ++k) {
    banniere += courrier_html::kCrLf;
    banniere += std::string(libelles[k]) + " ";
    for (size_t i = 0; i < FDestinataires[k].size(); ++i) banniere += (i ? "; " : "") + FDestinataires[k][i];
  }
  banniere += courrier_html::kCrLf + egales + courrier_html::kCrLf + courrier_html::kCrLf;
  // Escaping comes first: done after the line ends have become HTML, it would turn that new markup
  // into visible text.
  banniere = FinsDeLigneEnHtml(EchapperCaracteresXml(banniere));

  // The stored text is ASCII with its entities: the banner goes in as it is,
  // and only the banner's own characters become entities.
  std::string html = GetSectionHtml().Contenu();
  const size_t apres = courrier_html::FinBaliseBody(html);
  // Without a complete body tag there is no place for the banner and the HTML stays as it was; the
  // new identifier and recipients below apply all the same.
  if (apres != std::string::npos) {
    html.insert(apres, banniere);
    SetContenuHtml(html);
  }
  // The prefix gives the copy a Message-ID distinct from the original's. Each further call would
  // add it again.
  FIdentifiant = "Copy" + FIdentifiant;
  // The lists are emptied only now because the banner above has just been built from them. The
  // copy then goes to the addresses of adresseCopie alone, which may be several, separated by
  // semicolons.
  for (std::vector<std::string>& liste : FDestinataires) liste.clear();
  FDestinataires[static_cast<size_t>(TypeDestinataire::Direct)] = courrier_html::ListeAdresses(adresseCopie);
}

std::string TCourrierHtml::GetContenuHtml() const {
  // Markup characters written as entities (&lt; ...) stay so.
  return DecoderEntitesHtml(GetSectionHtml().Contenu(), courrier_html::Entites(), true);
}

// Line ends are adjusted first, then characters that ASCII lacks become entities; an "é" is
// therefore stored as an entity and GetContenuHtml turns it back.
void TCourrierHtml::SetContenuHtml(const std::string& html) {
  GetSectionHtml().SetContenu(
      EncoderEntitesNonRepresentables(AjusterFinsDeLigne(html), *TEncodage::ASCII(), courrier_html::Entites()));
}

// Acts on attachments added from now on; those already accepted or refused keep their outcome.
void TCourrierHtml::DefinirTaillePieceJointeMax(int64_t octets) { courrier_html::gTaillePieceJointeMax = octets; }

int64_t TCourrierHtml::TaillePieceJointeMax() { return courrier_html::gTaillePieceJointeMax; }

}  // namespace kc
