/*
 * Builds the XML requests for an SMS gateway, exchanges them encrypted over HTTP and interprets
 * the replies. One document, FXMLDoc, serves both directions: EcrireEntete starts it, the methods
 * that add messages or updates extend it, EnvoyerRequete posts it, and the decrypted reply takes
 * its place before LaReponseEstOK and LireSMS read it. Options decide whether the exchange takes
 * place and which sides are traced to files. Protocols 3.0 and 4.0 share this path and differ in
 * the version they write and in how they find and read the contract date.
 */
#include "output/GestionnaireSMS.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Dossiers.h"
#include "app/langue/ChainesRessources.h"
#include "clientserver/session/ModeExclusif.h"
#include "clientserver/transport/RequetesHttp.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsCommunProduits.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"

namespace kc {

using platform::TDocumentXml;
using platform::TNoeudXml;

namespace {

const std::string kTitreJournalDecryptage = "EnvoyerRequeteHttpViaClientHttp ()";

std::string Decimal(uint32_t v) { return std::to_string(v); }

// Looks at direct children and returns the first match. Without one it returns an empty node,
// which tests false.
TNoeudXml Fils(const TNoeudXml& parent, std::string_view nom) {
  for (TNoeudXml n = parent.PremierFils(); n; n = n.Suivant())
    if (n.Type() == platform::TTypeNoeudXml::Element && n.Nom() == nom) return n;
  return {};
}

// A missing attribute and an empty one look the same to the callers.
std::string AttributOuVide(const TNoeudXml& e, std::string_view nom) { return e.Attribut(nom).value_or(""); }

// A decimal number with "." or "," as separator; nothing else accepted.
bool LireDecimal(const std::string& texte, double& valeur) {
  std::string t = texte;
  for (char& c : t)
    if (c == ',') c = '.';
  // This filter comes before strtod, which would also take leading blanks, exponents, hexadecimal,
  // "inf" and "nan".
  if (t.empty() || t.find_first_not_of("+-.0123456789") != std::string::npos) return false;
  char* fin = nullptr;
  errno = 0;
  const double v = std::strtod(t.c_str(), &fin);
  // The whole text must be consumed: "1.2.3" stops at the second point and is refused. On refusal
  // valeur keeps its former content.
  if (fin != t.c_str() + t.size() || errno != 0 || !std::isfinite(v)) return false;
  valeur = v;
  return true;
}

// The French short date form.
std::string DateCourte(TDateTime d) {
  const TDateDecomposee dd = DecodeDateTime(d);
  char texte[16];
  std::snprintf(texte, sizeof texte, "%02d/%02d/%04d", dd.Jour, dd.Mois, dd.Annee);
  return texte;
}

// The whole part of the value is the day and the fraction the time, so floor gives today at
// midnight.
TDateTime Aujourdhui() { return TDateTime(std::floor(Now().Valeur())); }

// A date, or 0 when the numbers make none.
TDateTime DateOuZero(int annee, int mois, int jour) {
  // Zero serves as "no date" for LaReponseEstOK and GetDateEcheance, which both test for it.
  try {
    return EncodeDate(annee, mois, jour);
  } catch (const EConvertError&) {
    return TDateTime(0);
  }
}

std::string LigneContact() { return rs::GestionnaireSMS_RS_ContacterSupport(); }

// Creates the folder when missing, then makes it 0700; a link or a file in
// its place raises.
void DossierPrive(const std::string& chemin) {
  // An existing entry is accepted at this point; the next test finds out what it is.
  if (::mkdir(chemin.c_str(), 0700) != 0 && errno != EEXIST)
    throw Exception(Format("Impossible de créer le dossier \"%s\" : %s", {chemin, std::strerror(errno)}));
  struct stat s{};
  // lstat does not follow a link, so a link to a folder fails this test too.
  if (::lstat(chemin.c_str(), &s) != 0 || !S_ISDIR(s.st_mode))
    throw Exception(Format("\"%s\" n'est pas un dossier", {chemin}));
  // The mask includes the setuid, setgid and sticky bits. This also corrects a folder that existed
  // with wider rights, or one whose mode the umask reduced.
  if ((s.st_mode & 07777) != 0700) ::chmod(chemin.c_str(), 0700);
}

}  // namespace

EMauvaisFormat::EMauvaisFormat() : Exception(rs::CryptageSMS_RS_FormatFluxIncorrect()) {}

bool GestionnaireSMSPresent() { return true; }

// Walks the UTF-8 text one character at a time while counting the UTF-16 units it would take, and
// cuts before the first character that does not fit. An "é" is two bytes but one unit; a four-byte
// character costs two units, so with a limit of 1 it is left out whole.
std::string TronquerEnUnitesUtf16(const std::string& texte, size_t unites) {
  size_t compte = 0;
  size_t i = 0;
  while (i < texte.size()) {
    const auto c = static_cast<unsigned char>(texte[i]);
    // The lead byte gives the length. A stray continuation byte or an invalid one counts as one
    // byte, so the loop moves forward in every case.
    const size_t longueur = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    const size_t poids = longueur == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
    if (compte + poids > unites) break;
    compte += poids;
    // The bound matters when the text ends in the middle of a character.
    i = std::min(texte.size(), i + longueur);
  }
  return texte.substr(0, i);
}

TGestionnaireSMS::TGestionnaireSMS(bool modeTest) : FModeTest(modeTest) {}

// Without a document the node is empty, which the reading methods take as "no reply".
TNoeudXml TGestionnaireSMS::Racine() const { return FXMLDoc ? FXMLDoc->ElementDocument() : TNoeudXml(); }

std::string TGestionnaireSMS::NomServeur() const {
  const TypeOptionsSMS& o = OptionsCommunProduits().SMS;
  return FModeTest ? o.NomServeurTest : o.NomServeur;
}

uint16_t TGestionnaireSMS::PortServeur() const {
  const TypeOptionsSMS& o = OptionsCommunProduits().SMS;
  if (!FModeTest) return 80;
  // In test mode a port outside 1 to 65535 falls back to 80: 8080 is kept, 70000 becomes 80.
  return o.PortServeurTest > 0 && o.PortServeurTest <= 65535 ? static_cast<uint16_t>(o.PortServeurTest) : 80;
}

// Starts a new request and drops whatever FXMLDoc held, be it an earlier request or a reply. The
// document is built aside and moved in once complete, so an exception on the way leaves the old
// one in place.
void TGestionnaireSMS::EcrireEntete(const TypeEnteteSMS& e) {
  TDocumentXml doc;
  TNoeudXml racine = doc.CreerElement("NSMS");
  doc.SetElementDocument(racine);
  racine.SetAttribut("VERSION", FVersionNSMS);
  racine.SetAttribut("CLIENT", e.NoClient);
  racine.SetAttribut("ETABLISSEMENT", e.NoEtablissement);
  racine.SetAttribut("PRODUIT", e.Produit);
  racine.SetAttribut("VERSIONPRODUIT", Decimal(e.Version));
  racine.SetAttribut("SOUSVERSION", Decimal(e.SousVersion));
  racine.SetAttribut("RELEASE", Decimal(e.Release));
  racine.SetAttribut("SOUSRELEASE", Decimal(e.SousRelease));
  racine.SetAttribut("IDENTUTILISATEUR", Decimal(e.IdentUtilConnecte));
  racine.SetAttribut("NOMUTILISATEUR", e.NomUtilConnecte);
  racine.SetAttribut("CATEGORIESMSTYPE", e.NomCategorieSMSType);
  racine.SetAttribut("IPLOCALE", e.IpLocale);
  racine.SetAttribut("NOMSMSTYPE", e.LibelleSMSType);
  FXMLDoc = std::move(doc);
}

// Appends the messages to the request begun by EcrireEntete, which must have run first. It answers
// true when at least one entry was written; a refused entry carries its own status and reason in
// tabSMS and does not stop the others.
bool TGestionnaireSMS::AjouterSMS(const TypeEnteteSMS& entete, int indice, std::vector<TypeInfosSMS>& tabSMS,
                                  int nombre) {
  TNoeudXml racine = Racine();
  bool ajoute = false;
  // The range is cut to the table: with indice 2, nombre 5 and four entries, 2 and 3 are handled.
  // A negative indice handles nothing.
  for (int i = indice; i < indice + nombre && i >= 0 && static_cast<size_t>(i) < tabSMS.size(); ++i) {
    TypeInfosSMS& s = tabSMS[static_cast<size_t>(i)];
    if (s.ID.empty() || s.Telephone.empty() || s.MessageSMS.empty()) {
      s.CodeStatut = StatutErreur();
      // When several fields are missing, the first in the order identifier, telephone, text gives
      // the reason.
      s.Erreur = s.ID.empty()          ? rs::GestionnaireSMS_RS_IDManquant()
                 : s.Telephone.empty() ? rs::GestionnaireSMS_RS_TelephoneManquant()
                                       : rs::GestionnaireSMS_RS_MessageVide();
      continue;
    }
    TNoeudXml e = FXMLDoc->CreerElement("SMS");
    e.SetAttribut("CRSMID", s.ID);
    e.SetAttribut("TEL", s.Telephone);
    e.SetAttribut("CODEGENREDESTINATAIRE", std::to_string(s.GenreRessourceInt));
    e.SetAttribut("GENREDESTINATAIRE", s.GenreRessourceStr);
    // Names never leave the establishment.
    e.SetAttribut("NOMDESTINATAIRE", "");
    e.SetAttribut("CLASSECIBLE", "");
    e.SetAttribut("NOMCIBLE", "");
    // The header already carries these two values for the whole request, so an entry repeats them
    // when its own differ.
    if (s.LibelleSMSType != entete.LibelleSMSType) e.SetAttribut("NOMMODELESMS", s.LibelleSMSType);
    if (s.NomCategorieSMSType != entete.NomCategorieSMSType)
      e.SetAttribut("CATEGORIEMODELESMS", s.NomCategorieSMSType);
    // The cut applies to the text sent; the entry in tabSMS keeps its full message.
    e.AjouterFils(FXMLDoc->CreerTexte(TronquerEnUnitesUtf16(s.MessageSMS, kLongueurMaxSMS)));
    racine.AjouterFils(e);
    // Set when the entry enters the request, before any exchange: a later failure of
    // EnvoyerRequete does not come back to it.
    s.CodeStatut = StatutEnvoye();
    s.Erreur.clear();
    ajoute = true;
  }
  return ajoute;
}

// Appends a MAJ element naming the messages by identifier and telephone. The element is written
// even when no entry qualifies, and the range is cut to the table as in AjouterSMS.
void TGestionnaireSMS::AjouterMaj(int indice, int nombre, const std::vector<TypeInfosSMS>& tabSMS) {
  TNoeudXml maj = Racine().AjouterFils(FXMLDoc->CreerElement("MAJ"));
  for (int i = indice; i < indice + nombre && i >= 0 && static_cast<size_t>(i) < tabSMS.size(); ++i) {
    const TypeInfosSMS& s = tabSMS[static_cast<size_t>(i)];
    if (s.ID.empty()) continue;
    TNoeudXml e = maj.AjouterFils(FXMLDoc->CreerElement("SMS"));
    e.SetAttribut("CRSMID", s.ID);
    e.SetAttribut("TEL", s.Telephone);
  }
}

// Both bounds go out day first: 3 February 2015 is written 03/02/2015.
void TGestionnaireSMS::AjouterMajGlobale(TDateTime dateDebut, TDateTime dateFin) {
  TNoeudXml e = Racine().AjouterFils(FXMLDoc->CreerElement("MAJ_GLOBALE"));
  e.SetAttribut("DATE_DEBUT", DateCourte(dateDebut));
  e.SetAttribut("DATE_FIN", DateCourte(dateFin));
}

// Replaces the table with the SMS elements directly under the root, in document order. Without a
// document the table comes back empty.
void TGestionnaireSMS::LireSMS(std::vector<TypeInfosSMS>& tabSMS) {
  tabSMS.clear();
  TNoeudXml racine = Racine();
  if (!racine) return;
  for (TNoeudXml n = racine.PremierFils(); n; n = n.Suivant()) {
    if (n.Type() != platform::TTypeNoeudXml::Element || n.Nom() != "SMS") continue;
    TypeInfosSMS s;
    s.ID = AttributOuVide(n, "CRSMID");
    s.Telephone = AttributOuVide(n, "TEL");
    s.CodeStatut = StrToInt(AttributOuVide(n, "STATUT"));
    s.Erreur = AttributOuVide(n, "ERREUR");
    // A missing or unreadable cost counts as 0; "0,12" and "0.12" both give 0.12.
    if (!LireDecimal(AttributOuVide(n, "COUT"), s.Cout)) s.Cout = 0;
    s.MessageSMS = n.Texte();
    tabSMS.push_back(std::move(s));
  }
}

// Turns the reply now in FXMLDoc into a code, a text for the user and the contract's end date. The
// date is read before the answer code because the wording for an expired contract needs it.
bool TGestionnaireSMS::LaReponseEstOK(CodeRetourServeurSMS& codeErreur, std::string& texteErreur,
                                      TDateTime& dateFinContrat) {
  TNoeudXml racine = Racine();
  if (!racine) {
    texteErreur = rs::GestionnaireSMS_RS_ServeurNeRepondPas() + "\r\n" + LigneContact();
    codeErreur = CRSS_Erreur;
    return false;
  }
  if (!VersionReponseAcceptee(racine)) return false;
  const TNoeudXml noeudMessage = Fils(racine, "MESSAGE");
  const std::string message = noeudMessage ? noeudMessage.Texte() : std::string();
  const TNoeudXml reponse = Fils(racine, "REPONSE");
  int annee = 0, jour = 0, mois = 0;
  dateFinContrat = TDateTime(0);
  // The arguments go year, day, month, while DateOuZero takes year, month, day. Swapping two of
  // them would compile without complaint.
  if (ExtraireDate(TexteDateReponse(racine, message), annee, jour, mois))
    dateFinContrat = DateOuZero(annee, mois, jour);
  if (!reponse) {
    texteErreur = LigneContact();
    codeErreur = CRSS_Erreur;
    return false;
  }
  const std::string valeur = reponse.Texte();
  int32_t code = -1;
  // Text that is no number becomes -1 and so ends in the unknown error below, which shows it as
  // received.
  if (!TryStrToInt(valeur, code)) code = -1;
  switch (code) {
    case 0:
      codeErreur = CRSS_OK;
      return true;
    case 1:
      codeErreur = CRSS_ClientNonAutorise;
      texteErreur = rs::GestionnaireSMS_RS_NonAutorise();
      return false;
    case 2:
      codeErreur = CRSS_ClientNonReference;
      texteErreur = rs::GestionnaireSMS_RS_ClientNonReference();
      return false;
    case 3:
      codeErreur = CRSS_ContratResilie;
      texteErreur = rs::GestionnaireSMS_RS_ContratResilie();
      return false;
    default:
      // Code 4 without a usable date cannot fill the expiry message and is reported as an unknown
      // error.
      if (code == 4 && dateFinContrat.Valeur() != 0) {
        codeErreur = CRSS_ContratExpire;
        texteErreur = Format(rs::GestionnaireSMS_RS_ContratExpire_S(), {DateCourte(dateFinContrat)});
        return false;
      }
      codeErreur = CRSS_Erreur;
      texteErreur = Format(rs::GestionnaireSMS_RS_ErreurInconnue_SS(), {valeur, message});
      return false;
  }
}

// Renders the current document, request or reply alike, since Tracer uses it for both. In the
// result "é" is the single byte E9, while "€", which ISO-8859-1 lacks, becomes a numeric
// reference.
std::string TGestionnaireSMS::OctetsRequete() const {
  if (!FXMLDoc) return {};
  // Our DOM writes UTF-8: the text is read again by libxml2 and written in
  // ISO-8859-1, characters outside it as character references.
  const std::string utf8 = FXMLDoc->Enregistrer(true);
  platform::InitialiserLibxml();
  // Blank nodes are dropped so that libxml2 can indent the output itself, and network access is
  // refused while parsing.
  xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  if (!doc) throw Exception(rs::GestionnaireSMS_RS_ReponseIncorrecte());
  xmlChar* memoire = nullptr;
  int taille = 0;
  xmlDocDumpFormatMemoryEnc(doc, &memoire, &taille, "ISO-8859-1", 1);
  // A failed dump leaves memoire null and gives an empty string; otherwise the bytes are copied
  // before the buffer is freed.
  std::string octets(reinterpret_cast<const char*>(memoire), memoire ? static_cast<size_t>(taille) : 0);
  xmlFree(memoire);
  xmlFreeDoc(doc);
  return octets;
}

void TGestionnaireSMS::ChargerReponse(const std::string& octets) {
  // Checked before parsing, so that an oversized reply costs no parsing work.
  if (octets.size() > kTailleMaxReponse)
    throw Exception(Format(rs::GestionnaireSMS_RS_ReponseTropVolumineuse_D(), {kTailleMaxReponse}));
  platform::TLimitesXml limites;
  limites.TailleMax = kTailleMaxReponse;
  limites.AttributsMax = 64;
  try {
    FXMLDoc = TDocumentXml::Charger(octets, limites);
  } catch (const platform::EXmlErreur& e) {
    // Otherwise the request would still be in FXMLDoc and could be read as if it were the reply.
    FXMLDoc.reset();
    throw Exception(rs::GestionnaireSMS_RS_ReponseIncorrecte() + " (" + e.what() + ")");
  }
}

// Gives the path of the trace folder under the user's data folder, and creates it on demand.
std::string TGestionnaireSMS::DossierTraces(bool creer) {
  Intf<IDossierSpecial> dossiers;
  TSingletonDictionnaireExtensions::Get(dossiers);
  std::string donnees;
  dossiers->GetDossierDonnees(donnees);
  // Avoids a double slash when the data folder ends in one.
  if (!donnees.empty() && donnees.back() == '/') donnees.pop_back();
  const std::string debug = donnees + "/Debug";
  const std::string sms = debug + "/SMS";
  if (creer) {
    struct stat s{};
    // An existing Debug folder keeps its rights; the SMS folder below it is made private at each
    // call with creer.
    if (::lstat(debug.c_str(), &s) != 0) DossierPrive(debug);
    DossierPrive(sms);
  }
  return sms;
}

// Writes the current document to a file in the trace folder, replacing an earlier one. The mode
// given to open applies to a new file, so fchmod is what restricts one that already existed.
void TGestionnaireSMS::Tracer(const std::string& nomFichier) const {
  const std::string chemin = DossierTraces(true) + "/" + nomFichier;
  const std::string octets = OctetsRequete();
  // Telephone numbers and texts: readable by the user alone.
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  // O_NOFOLLOW makes open fail when the name is a link, which ends here too.
  if (fd < 0) throw Exception(Format("Impossible d'écrire le fichier \"%s\" : %s", {chemin, std::strerror(errno)}));
  ::fchmod(fd, 0600);
  size_t ecrits = 0;
  while (ecrits < octets.size()) {
    // write may take fewer bytes than asked, so the loop resumes after those written. An
    // interrupted call is repeated; another error leaves the loop and shows in the size test at
    // the end.
    const ssize_t n = ::write(fd, octets.data() + ecrits, octets.size() - ecrits);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ecrits += static_cast<size_t>(n);
  }
  ::close(fd);
  if (ecrits != octets.size()) throw Exception(Format("Impossible d'écrire le fichier \"%s\"", {chemin}));
}

// Encrypts the request, posts it and loads the decrypted reply in its place. Without a registered
// cipher it raises before contacting the server, so nothing goes out in clear.
void TGestionnaireSMS::EchangerHttp(const std::string& chemin) {
  Intf<IChiffreurSMS> chiffreur;
  if (!TSingletonDictionnaireExtensions::TryGet(chiffreur) || !chiffreur)
    throw Exception(rs::GestionnaireSMS_RS_AucunChiffrement());
  const std::string corps = chiffreur->Chiffrer(OctetsRequete());
  TClientHttp client(nullptr, NomServeur(), PortServeur());
  TRequeteHttp requete(client, "POST", chemin, false, false, "HTTP/1.1");
  requete.DesactiverCookies();
  requete.SetTailleMaxReponse(kTailleMaxReponse);
  requete.Executer(corps, "Content-Type: application/octet-stream", false);
  std::string clair;
  try {
    clair = chiffreur->Dechiffrer(requete.Reponse());
  } catch (const Exception& e) {
    Intf<IJournalException> journal;
    if (TSingletonDictionnaireExtensions::TryGet(journal) && journal) {
      // The reply's bytes as text (Latin-1, as the gateway writes).
      std::string texte;
      // Latin-1 codes equal the first 256 Unicode ones, so a byte from 0x80 up becomes two UTF-8
      // bytes: E9 gives C3 then A9.
      for (unsigned char c : requete.Reponse()) {
        if (c < 0x80) {
          texte += static_cast<char>(c);
        } else {
          texte += static_cast<char>(0xC0 | (c >> 6));
          texte += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      journal->JournaliserException(
          Exception(Format(rs::GestionnaireSMS_RS_ErreurDecryptage_SSS(),
                           {e.Message(), requete.TypeMimeReponse(), texte})),
          kTitreJournalDecryptage);
    }
    // The journal is optional; with or without it, the caller receives the original exception.
    throw;
  }
  // Until this point FXMLDoc is still the request, so a failed exchange leaves it unchanged.
  ChargerReponse(clair);
}

void TGestionnaireSMS::EnvoyerRequete(const std::string& chemin, const std::string& nomFichierRequete,
                                      const std::string& nomFichierReponse) {
  const TypeOptionsSMS& o = OptionsCommunProduits().SMS;
  // The request must be traced before the exchange, which overwrites FXMLDoc with the reply.
  if (o.TracerEnvoi) Tracer(nomFichierRequete);
  if (o.Envoyer) EchangerHttp(chemin);
  if (o.TracerReponse && FXMLDoc) Tracer(nomFichierReponse);
}

bool TGestionnaireSMS::GetDateEcheance(const TypeEnteteSMS& entete, TDateTime& dateFinContrat,
                                       std::string& titreErreur, std::string& texteErreur,
                                       CodeRetourServeurSMS& codeErreur) {
  titreErreur.clear();
  texteErreur.clear();
  EcrireEntete(entete);
  EnvoyerRequete(FRequeteDateEcheanceSMS, "RequeteDateEcheance.xml", "ReponseDateEcheance.xml");
  // With sending switched off there is no reply to read, FXMLDoc still being the request, so a
  // contract ending 30 days from today is reported.
  if (!OptionsCommunProduits().SMS.Envoyer) {
    dateFinContrat = TDateTime(Aujourdhui().Valeur() + 30);
    codeErreur = CRSS_OK;
    return true;
  }
  const TNoeudXml racine = Racine();
  const TNoeudXml message = racine ? Fils(racine, "MESSAGE") : TNoeudXml();
  if (!message) {
    codeErreur = CRSS_Erreur;
    return false;
  }
  if (!LaReponseEstOK(codeErreur, texteErreur, dateFinContrat)) return false;
  // "YYYY-MM-DD".
  const std::string texte = message.Texte();
  // Cuts the text at its first two hyphens: "2015-02-03" gives 2015 from index 0, 2 from index 5
  // and 3 from index 8 to the end. This date replaces the one LaReponseEstOK stored.
  int nombres[3] = {0, 0, 0};
  size_t debut = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t fin = i < 2 ? texte.find('-', debut) : texte.size();
    if (fin == std::string::npos || !TryStrToInt(texte.substr(debut, fin - debut), nombres[i])) {
      dateFinContrat = TDateTime(0);
      return false;
    }
    debut = fin + 1;
  }
  dateFinContrat = DateOuZero(nombres[0], nombres[1], nombres[2]);
  // Numbers that form no real date, such as 30 February, make the method answer false.
  return dateFinContrat.Valeur() != 0;
}

// Sets the protocol version that EcrireEntete writes and the paths of the requests, so it must run
// before either is used. The invoice and report paths are templates whose % places have to be
// filled in the order written.
void TGestionnaireSMS::InitialiserChemins(const char* version) {
  FVersionNSMS = version;
  FRequeteEnvoiSMS = "/requetes_entrantes/req_sms.php";
  FRequeteMajSMS = "/requetes_entrantes/req_maj.php";
  FRequeteMajGlobaleSMS = "/4DACTION/NSMS_REQUETE_MAJGLOBALE";
  FRequeteDateEcheanceSMS = "/requetes_entrantes/req_echeance_contrat.php";
  FRequeteFacturesSMS = "/requetes_entrantes/req_factures.php?rne=%s";
  FRequeteEtatsSMS =
      "/etats/etats_sms.php?produit=%s&noref=%s&datedebut=%s&datefin=%s&genre=%d&hauteur=%d"
      "&cLight=0x%.8x&cLegere=0x%.8x&cClaire=0x%.8x&cMoyen1=0x%.8x&cMoyen2=0x%.8x&cFoncee=0x%.8x&cSombre=0x%.8x";
}

void TGestionnaireSMSV30::Initialiser() { InitialiserChemins("3.0"); }

void TGestionnaireSMSV40::Initialiser() { InitialiserChemins("4.0"); }

// Finds the first yyyy-mm-dd anywhere in the text. In "Fin le 2015-12-31." the hyphen at index 11
// has the year at 7 to 10, the month at 12 and 13, and the day at 15 and 16. Month and day ranges
// are not checked here; DateOuZero settles that.
bool TGestionnaireSMSV30::ExtraireDate(const std::string& texte, int& annee, int& jour, int& mois) {
  auto chiffre = [&](size_t i) { return i < texte.size() && texte[i] >= '0' && texte[i] <= '9'; };
  // Does no bounds check of its own: it is called after chiffre has confirmed the same positions.
  auto nombre = [&](size_t i, size_t n) {
    int v = 0;
    for (size_t k = 0; k < n; ++k) v = v * 10 + (texte[i + k] - '0');
    return v;
  };
  // The hyphen at position 5 or later (from 1): index 4 or later.
  for (size_t p = texte.find('-', 4); p != std::string::npos; p = texte.find('-', p + 1)) {
    // The search starts at index 4, so p - 4 cannot wrap below zero.
    if (chiffre(p - 4) && chiffre(p - 3) && chiffre(p - 2) && chiffre(p - 1) && chiffre(p + 1) && chiffre(p + 2) &&
        p + 3 < texte.size() && texte[p + 3] == '-' && chiffre(p + 4) && chiffre(p + 5)) {
      annee = nombre(p - 4, 4);
      mois = nombre(p + 1, 2);
      jour = nombre(p + 4, 2);
      return true;
    }
  }
  return false;
}

// Takes exactly eight digits and nothing around them: "20150203" gives 2015, 2 and 3. The digit
// test comes first so that stoi cannot raise.
bool TGestionnaireSMSV40::ExtraireDate(const std::string& texte, int& annee, int& jour, int& mois) {
  if (texte.size() != 8 || texte.find_first_not_of("0123456789") != std::string::npos) return false;
  annee = std::stoi(texte.substr(0, 4));
  mois = std::stoi(texte.substr(4, 2));
  jour = std::stoi(texte.substr(6, 2));
  return true;
}

// An exact text comparison: a reply without the attribute, or with "4", is refused and
// LaReponseEstOK stops there.
bool TGestionnaireSMSV40::VersionReponseAcceptee(const TNoeudXml& racine) const {
  return racine.Attribut("VERSION").value_or("") == "4.0";
}

// The date has its own element here, so the message text is ignored. Without that element the
// empty text fails ExtraireDate and the date stays 0.
std::string TGestionnaireSMSV40::TexteDateReponse(const TNoeudXml& racine, const std::string&) const {
  const TNoeudXml echeance = Fils(racine, "ECHEANCE");
  return echeance ? echeance.Texte() : std::string();
}

// Version 0 selects the same class as 40, and a number other than 0, 30 or 40 raises. The test
// mode is fixed in the object at creation, whereas server names, port and trace switches are read
// from the options again at each use.
std::unique_ptr<TGestionnaireSMS> CreerGestionnaireSMS() {
  const TypeOptionsSMS& o = OptionsCommunProduits().SMS;
  switch (o.VersionGestionnaireSMS) {
    case 0:
    case 40:
      return std::make_unique<TGestionnaireSMSV40>(o.ModeTest);
    case 30:
      return std::make_unique<TGestionnaireSMSV30>(o.ModeTest);
    default:
      throw Exception(Format(rs::GestionnaireSMS_RS_VersionInexistante_D(), {o.VersionGestionnaireSMS}));
  }
}

}  // namespace kc
