/*
 * Turns an exception into an XML report and posts it over HTTP. TraiterException notes the class,
 * message and time, then either sends at once or asks through the dialogue. EnvoyerRapport gathers
 * the product, machine and settings values and hands them to a TServiceRapportErreur, whose
 * Envoyer builds the document, picks the address and launches the request. Failures while
 * preparing a report end in EnvoyerRapport, so reporting one error does not raise another from
 * there. The settings are read again at each use, so a change counts from the next report.
 */
#include "clientserver/session/RapportErreur.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "app/Application.h"
#include "app/langue/ChainesRessources.h"
#include "clientserver/transport/AdressesIp.h"
#include "core/object/DictionnaireExtensions.h"
#include "core/settings/OptionsCommunProduits.h"
#include "core/settings/Registre.h"
#include "core/text/Format.h"
#include "core/text/FormatDateTime.h"
#include "platform/DisqueDistant.h"
#include "platform/Environnement.h"
#include "platform/Xml.h"

namespace kc {

namespace {

constexpr std::string_view kCleReglages = "Software\\Norvel\\RapportErreur";
constexpr std::string_view kReglageEnvoiAutomatique = "EnvoiAutomatique";
constexpr std::string_view kReglageIdClient = "IdClient";
constexpr std::string_view kReglageAdresse = "Adresse";

// Only the root key is set here; the HKLM calls of the callers choose the machine-wide branch.
core::TRegistre Reglages() {
  core::TRegistre r;
  r.Racine = std::string(kCleReglages);
  return r;
}

bool CommencePar(const std::string& texte, std::string_view debut) {
  if (texte.size() < debut.size()) return false;
  for (size_t i = 0; i < debut.size(); ++i) {
    char c = texte[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != debut[i]) return false;
  }
  return true;
}

// n between 0 and 99, on two digits.
std::string DeuxChiffres(int n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

// A value of os-release ("NAME=value", the value possibly quoted).
std::string ValeurOsRelease(const std::string& nom) {
  // The first file that opens decides: when it lacks the name the result is empty, and the second
  // file is not tried.
  for (const char* fichier : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream f(fichier);
    if (!f) continue;
    std::string ligne;
    while (std::getline(f, ligne)) {
      // The "=" is part of the comparison and the match starts at the first column, so "NAME"
      // picks neither "PRETTY_NAME=" nor a longer name that begins with "NAME".
      if (ligne.compare(0, nom.size() + 1, nom + "=") != 0) continue;
      std::string v = ligne.substr(nom.size() + 1);
      // Removes one pair of identical quotes. The size test keeps a value made of a single quote
      // character from counting as both ends of a pair. Escapes inside the quotes stay as written.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
      return v;
    }
    return {};
  }
  return {};
}

void AjouterElement(platform::TDocumentXml& doc, platform::TNoeudXml parent, std::string_view nom,
                    std::string_view texte) {
  // The element is attached to its parent even when the text is empty, so the report keeps the
  // same elements whatever values are known.
  platform::TNoeudXml e = parent.AjouterFils(doc.CreerElement(nom));
  // An empty text leaves the element without a text node.
  if (!texte.empty()) e.AjouterFils(doc.CreerTexte(texte));
}

}  // namespace

// ---- settings

bool EnvoiAutomatiqueRapportErreur() { return Reglages().LireEntierHKLM(kReglageEnvoiAutomatique, 0) != 0; }

// Written as 1 or 0, but the reading side takes every non-zero integer as on.
bool SetEnvoiAutomatiqueRapportErreur(bool envoiAutomatique) {
  return Reglages().EcrireEntierHKLM(kReglageEnvoiAutomatique, envoiAutomatique ? 1 : 0);
}

std::string IdClientRapportErreur() { return Reglages().LireChaineHKLM(kReglageIdClient, ""); }

std::string AdresseEnvoiRapportErreur() {
  const TypeOptionsCommunProduits& options = OptionsCommunProduits();
  // This return comes before the https check, so the test URL is used exactly as configured.
  if (options.RapportErreurTest.urlactive) return options.RapportErreurTest.url;
  // The report carries the exception's text and the machine's names: the
  // endpoint is never reached in clear.
  const std::string adresse = Reglages().LireChaineHKLM(kReglageAdresse, "");
  // An unset address arrives here as an empty string, is shorter than the prefix and is refused
  // like a wrong scheme.
  if (!CommencePar(adresse, "https://"))
    throw Exception(Format(rs::RapportErreur_RS_AdresseNonChiffree_S(), {adresse}));
  return adresse;
}

// ---- values

const char* TexteBooleen(bool valeur) { return valeur ? "True" : "False"; }

// Works on its own copy and replaces character for character, so the length is kept: "a<b>"
// becomes "a b ". The three characters are ASCII, so the bytes of a multi-byte UTF-8 character are
// never touched.
std::string CommentaireNettoye(std::string commentaire) {
  for (char& c : commentaire)
    if (c == '<' || c == '>' || c == '\'') c = ' ';
  return commentaire;
}

std::string DateMachineXml(TDateTime date) {
  // In this format "nn" is the minutes, since "mm" is the month; the quoted parts are copied
  // literally.
  std::string texte = FormatDateTime("yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz", date);
  // The offset in force at that local time.
  const TDateDecomposee d = DecodeDateTime(date);
  // The C structure counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
  std::tm tm{};
  tm.tm_year = d.Annee - 1900;
  tm.tm_mon = d.Mois - 1;
  tm.tm_mday = d.Jour;
  tm.tm_hour = d.Heure;
  tm.tm_min = d.Minute;
  tm.tm_sec = d.Seconde;
  // A negative value leaves it to mktime to find out whether summer time applies at that date; 0
  // or 1 would impose an answer and could shift the offset by an hour.
  tm.tm_isdst = -1;
  ::tzset();
  long decalage = 0;
  if (std::mktime(&tm) != std::time_t(-1)) decalage = tm.tm_gmtoff;
  if (decalage == 0) return texte + "Z";
  texte += decalage < 0 ? '-' : '+';
  // tm_gmtoff is in seconds, positive east of Greenwich. The sign is already written, so the
  // division works on the absolute value: -12600 gives 210 minutes, then "-03:30"; 3600 gives
  // "+01:00".
  const long minutes = (decalage < 0 ? -decalage : decalage) / 60;
  return texte + DeuxChiffres(int(minutes / 60)) + ":" + DeuxChiffres(int(minutes % 60));
}

// Each source may be missing: without an os-release name only the kernel text is returned, and
// when uname fails only the name, possibly empty. With both, the kernel text follows the name in
// parentheses.
std::string DescriptionSystemeExploitation() {
  std::string nom = ValeurOsRelease("PRETTY_NAME");
  if (nom.empty()) nom = ValeurOsRelease("NAME");
  struct utsname u {};
  if (::uname(&u) != 0) return nom;
  std::string noyau = std::string(u.sysname) + " " + u.release + " " + u.version + " " + u.machine;
  return nom.empty() ? noyau : nom + " (" + noyau + ")";
}

// ---- TServiceRapportErreur

TServiceRapportErreur::TServiceRapportErreur(std::string nomProduit, std::string adresseErreur, TypeVersion version,
                                             std::string paysDistrib, std::string nomComposant)
    : FNomProduit(std::move(nomProduit)),
      FNomComposant(std::move(nomComposant)),
      FPaysDistrib(std::move(paysDistrib)),
      FVersion(std::move(version)),
      FAdresseErreur(std::move(adresseErreur)) {}

// Builds the report in memory without sending it. Product values come from the constructor and the
// rest from the content given, except the debug flag, which is read from the common options at
// this moment.
std::string TServiceRapportErreur::Document(const TypeContenuRapportErreur& c) const {
  platform::TDocumentXml doc;
  platform::TNoeudXml racine = doc.CreerElement("RapportErreur");
  doc.SetElementDocument(racine);
  racine.SetAttribut("version", "1.0");

  platform::TNoeudXml identErreur = racine.AjouterFils(doc.CreerElement("IdentificationErreur"));
  platform::TNoeudXml produit = identErreur.AjouterFils(doc.CreerElement("Produit"));
  produit.SetAttribut("NomProduit", FNomProduit);
  produit.SetAttribut("NomComposant", FNomComposant);
  produit.SetAttribut("PaysDistrib", FPaysDistrib);
  platform::TNoeudXml version = produit.AjouterFils(doc.CreerElement("TypeVersion"));
  for (uint8_t n : FVersion.Numeros) AjouterElement(doc, version, "Numero", std::to_string(n));
  // Placed under "Produit", after the version, and not beside it.
  AjouterElement(doc, produit, "AdresseErreur", FAdresseErreur);

  platform::TNoeudXml identClient = racine.AjouterFils(doc.CreerElement("IdentificationClient"));
  AjouterElement(doc, identClient, "IdClient", c.IdClient);
  AjouterElement(doc, identClient, "IdMachine", c.IdMachine);
  AjouterElement(doc, identClient, "Os", c.Os);

  AjouterElement(doc, racine, "ClassName", c.ClassName);
  AjouterElement(doc, racine, "CauseTechnique", c.CauseTechnique);
  // Only the user's comment goes through the replacement of characters; the technical cause is
  // passed on as the exception gave it.
  AjouterElement(doc, racine, "Commentaire", CommentaireNettoye(c.Commentaire));
  AjouterElement(doc, racine, "FormatDecimal", std::string(1, c.FormatDecimal));
  AjouterElement(doc, racine, "DateMachine", DateMachineXml(c.DateMachine));
  AjouterElement(doc, racine, "AffichageCourant", c.AffichageCourant);
  AjouterElement(doc, racine, "Debug", TexteBooleen(OptionsCommunProduits().debug));
  AjouterElement(doc, racine, "DisqueDistant", TexteBooleen(c.DisqueDistant));
  AjouterElement(doc, racine, "Admin", TexteBooleen(c.Admin));
  return doc.Enregistrer();
}

void TServiceRapportErreur::Envoyer(const TypeContenuRapportErreur& contenu) {
  const std::string document = Document(contenu);
  // The address is worked out before Lancer is entered, so a refused one raises while nothing has
  // been posted yet.
  Lancer(AdresseEnvoiRapportErreur(), "POST", "Content-Type: application/xml; charset=\"utf-8\"", document);
}

// ---- TGestionRapportErreur

TGestionRapportErreur::TGestionRapportErreur(Intf<IInformationApplication> information)
    : TImplemente(true), FInformation(std::move(information)) {
  SetGestionnaireExceptionApplication(this);
}

TGestionRapportErreur::~TGestionRapportErreur() {
  // Another handler may have been installed since; it is cleared only when it is still this
  // object, which would otherwise leave a dangling pointer behind.
  if (GestionnaireExceptionApplication() == this) SetGestionnaireExceptionApplication(nullptr);
}

void TGestionRapportErreur::EnvoyerRapport(const TExceptionRapportee& exception, const std::string& commentaire,
                                           TDateTime date) {
  try {
    // Without an information object the names stay empty and the version keeps its default; the
    // report is still sent.
    std::string produit, composant, pays;
    TypeVersion version;
    if (FInformation) {
      produit = FInformation->GetNomProduit();
      composant = FInformation->GetNomApplication();
      pays = FInformation->GetCodePays();
      version = FInformation->GetVersion();
    }
    // A C++ exception carries no code address.
    Intf<IServiceNorvel> garde;
    auto* service = Nouveau<TServiceRapportErreur>(produit, "00000000", version, pays, composant);
    // This reference owns the service while the values are gathered and releases it if one of the
    // calls raises; the plain pointer serves only to reach Envoyer.
    garde = service;
    TypeContenuRapportErreur c;
    c.IdClient = IdClientRapportErreur();
    c.Os = DescriptionSystemeExploitation();
    c.IdMachine = NomMachineComplet();
    c.ClassName = exception.ClassName;
    c.CauseTechnique = exception.Message;
    // The program shows numbers to people with the French comma.
    c.FormatDecimal = ',';
    // Virtual, so a derived manager can supply its own display name.
    c.AffichageCourant = GetAffichageCourant();
    c.Admin = platform::EstAdministrateur();
    c.DisqueDistant = platform::ProgrammeSurDisqueDistant();
    c.Commentaire = commentaire;
    // The time of the error, handed in by the caller: the user may have spent minutes in the
    // dialogues since.
    c.DateMachine = date;
    // The application services hold the service until its answer came.
    service->Envoyer(c);
  } catch (...) {
  }
}

// ---- TGestionRapportErreurAdminServeur

void TGestionRapportErreurAdminServeur::TraiterException(const std::exception& e) {
  // The program's own exceptions give their text through Message(); others only have what().
  const auto* k = dynamic_cast<const Exception*>(&e);
  FException = {NomClasseException(e), k ? k->Message() : std::string(e.what())};
  FDate = Now();
  // Empties FException on every way out, be it a return or an exception from a dialogue.
  // EnvoyerRapport receives FException by reference and can still read it, because this object is
  // destroyed only after that call.
  struct TOubli {
    TExceptionRapportee& Exception;
    ~TOubli() { Exception = {}; }
  } oubli{FException};
  if (EnvoiAutomatiqueRapportErreur()) {
    EnvoyerRapport(FException, "", FDate);
    return;
  }
  Intf<IDialogueRapportErreur> dialogue;
  // No dialogue registered means nobody can agree to the sending, so the report is dropped.
  if (!TSingletonDictionnaireExtensions::TryGet(dialogue) || !dialogue) return;
  // Two answers are needed: declining the offer or cancelling the comment both end without
  // sending.
  if (!dialogue->ProposerEnvoi(rs::RapportErreur_RS_TitreErreur(), FException.Message)) return;
  std::string commentaire;
  if (!dialogue->DemanderCommentaire(rs::RapportErreur_RS_CaptionEnvoi(), rs::RapportErreur_RS_TitreMemo(),
                                     rs::RapportErreur_RS_Explication(), commentaire))
    return;
  EnvoyerRapport(FException, commentaire, FDate);
}

}  // namespace kc
