#pragma once
// The error report: an exception that reaches the main loop may be sent to
// the maker's report endpoint as an XML document "RapportErreur", posted on
// the long-blocking-work thread. Sending is opt-in: the machine setting
// "EnvoiAutomatique" sends without a question; otherwise the question
// interface IDialogueRapportErreur (the windows) offers to send and asks a
// comment; with neither, nothing is sent.
//
// Machine settings (key "Software\Norvel\RapportErreur"): "EnvoiAutomatique"
// (Integer, 0 by default), "IdClient" (the installation's customer
// identifier, empty by default), "Adresse" (the report endpoint, an https URL;
// none by default, so nothing leaves until it is set). The common product
// options RapportErreurTest.urlactive and RapportErreurTest.url replace the
// endpoint (http allowed there, for tests).

#include <exception>
#include <string>

#include "app/GestionRapportErreur.h"
#include "app/InformationApplication.h"
#include "clientserver/session/TraitementLongBloquant.h"
#include "core/base/DateTime.h"
#include "core/settings/TypeVersion.h"

namespace kc {

// What the windows answer (none registered headless).
struct IDialogueRapportErreur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{5BF0E983-AD78-4208-ABE2-5209AD2F2226}");
  // Shows the error (title, message) with a button that sends the report:
  // true when the button was used.
  virtual bool ProposerEnvoi(const std::string& titre, const std::string& message) = 0;
  // Asks the comment in a text-input dialog (caption, memo title,
  // explanation): false when cancelled.
  virtual bool DemanderCommentaire(const std::string& caption, const std::string& titreMemo,
                                   const std::string& explication, std::string& commentaire) = 0;
};

// The report settings.
bool EnvoiAutomatiqueRapportErreur();
// Writes the machine setting; false when it could not be written.
bool SetEnvoiAutomatiqueRapportErreur(bool envoiAutomatique);
std::string IdClientRapportErreur();
// The address the report goes to: the test option's URL when enabled, else
// the configured endpoint, which must be https (raises
// RapportErreur_RS_AdresseNonChiffree_S otherwise, and when none is set).
std::string AdresseEnvoiRapportErreur();

// "True" or "False".
const char* TexteBooleen(bool valeur);
// The comment with "<", ">" and "'" turned to blanks.
std::string CommentaireNettoye(std::string commentaire);
// A local date and time as an XML Schema dateTime with milliseconds and the
// local offset then in force ("+hh:mm", "-hh:mm", or "Z" when zero).
std::string DateMachineXml(TDateTime date);
// The operating system: os-release's name, the kernel's name, release and
// build, the architecture.
std::string DescriptionSystemeExploitation();

// The values of one report, beside those of its service.
struct TypeContenuRapportErreur {
  std::string IdClient;
  std::string IdMachine;
  bool DisqueDistant = false;
  bool Admin = false;
  std::string Commentaire;
  char FormatDecimal = ',';
  std::string AffichageCourant;
  std::string CauseTechnique;  // the exception's message
  std::string ClassName;       // the exception's class
  std::string Os;
  TDateTime DateMachine{};
};

class TServiceRapportErreur : public TServiceRequeteHttpThreadSecondaire {
 public:
  TServiceRapportErreur(std::string nomProduit, std::string adresseErreur, TypeVersion version,
                        std::string paysDistrib, std::string nomComposant);

  // The document, UTF-8.
  std::string Document(const TypeContenuRapportErreur& contenu) const;
  // Builds the document, chooses the address and posts it on the secondary
  // thread; the service stays registered on idle until the answer came.
  // Raises when no address can be chosen.
  void Envoyer(const TypeContenuRapportErreur& contenu);

 protected:
  // The answer and its failure are ignored.
  void TraiterReponse(const std::string&, const std::string&, std::exception_ptr) override {}

 private:
  std::string FNomProduit, FNomComposant, FPaysDistrib;
  TypeVersion FVersion;
  std::string FAdresseErreur;
};

// An exception as the report keeps it.
struct TExceptionRapportee {
  std::string ClassName;
  std::string Message;
};

// Installs itself as the application's exception handler while it lives.
class TGestionRapportErreur : public TImplemente<TObjetInterfacable, IGestionRapportErreur> {
 public:
  explicit TGestionRapportErreur(Intf<IInformationApplication> information);
  ~TGestionRapportErreur() override;

  // The name of the current display (empty here).
  virtual std::string GetAffichageCourant() { return {}; }

 protected:
  // Gathers the values and sends; swallows every failure.
  void EnvoyerRapport(const TExceptionRapportee& exception, const std::string& commentaire, TDateTime date);

  Intf<IInformationApplication> FInformation;
};

class TGestionRapportErreurAdminServeur : public TGestionRapportErreur {
 public:
  using TGestionRapportErreur::TGestionRapportErreur;
  // Keeps the exception and the time; sends without comment when the
  // automatic setting is on, else offers it through IDialogueRapportErreur
  // when one is registered; then forgets the exception.
  void TraiterException(const std::exception& e) override;

 private:
  TExceptionRapportee FException;
  TDateTime FDate{};
};

// Adds the current display's name: empty until a display engine exists.
class TGestionRapportErreurGraphique : public TGestionRapportErreurAdminServeur {
 public:
  using TGestionRapportErreurAdminServeur::TGestionRapportErreurAdminServeur;
  std::string GetAffichageCourant() override { return {}; }
};

}  // namespace kc
