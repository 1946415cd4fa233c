#pragma once
// The update client the rest of the program uses, over the low-level client
// (tools/ClientSvcMaj): it compares the version the update service or the
// data server reports with the program's own, decides whether to download
// and install it, and, in the family with windows, asks first. Two families:
// - without windows (the update-client mode): every decision comes from the
//   update preferences and the launch for update;
// - with windows (server and launcher modes): questions and informations go
//   through the message handlers, so that an unseen question answers No
//   (accepting without asking is the server's choice under the service
//   manager). A proxy's page refused for its MIME type is shown as text only
//   (tags, scripts and styles removed), never rendered.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/session/ModulesClientsKC.h"
#include "platform/Xml.h"
#include "tools/ClientSvcMaj.h"

namespace kc {

// The countdown of a silent question, and the interval during which an
// installation that failed keeps a silent start from trying again.
inline constexpr uint32_t kDelaiQuestionMaj = 20000;
inline constexpr int32_t kIntervalleEchecInstallation = 5;
// The page reduced to text keeps at most this many characters.
inline constexpr size_t kTailleMaxPageTexte = 4000;

struct IClientSvcMaj : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{58DA1C67-183D-4814-A268-A8C518F3A919}");
  // The update service's journal of the categories, as a document (its text
  // bounded as any text from outside).
  virtual platform::TDocumentXml GetJournal(const std::vector<std::string>& categories, int32_t indice) = 0;
  virtual bool EstConnecte() = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual TypeParamClientSvcMajV1 GetParametres() = 0;
  virtual void SetParametres(const TypeParamClientSvcMajV1& parametres) = 0;
  virtual Intf<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeVersion GetDerniereVersion() = 0;
  virtual void DemarrerReconnexionAutomatique() = 0;
  virtual void SeConnecter() = 0;
  // The search of the update frame: the latest version when the preferences
  // ask for it, else the last version known.
  virtual void RechercherMiseAJour() = 0;
};

class TClientSvcMaj : public TImplemente<TObjetInterfacable, IClientSvcMaj> {
 public:
  explicit TClientSvcMaj(Intf<IClientBasNiveauSvcMaj> basNiveau);
  ~TClientSvcMaj() override;

  platform::TDocumentXml GetJournal(const std::vector<std::string>& categories, int32_t indice) override;
  bool EstConnecte() override { return FBasNiveau->EstConnecte(); }
  bool ServiceTelechargementAccessible() override { return FBasNiveau->ServiceTelechargementAccessible(); }
  TypeParamClientSvcMajV1 GetParametres() override { return FBasNiveau->GetParametres(); }
  void SetParametres(const TypeParamClientSvcMajV1& parametres) override { FBasNiveau->SetParametres(parametres); }
  Intf<IInformationApplication> GetInformationApplication() override { return FBasNiveau->GetInformationApplication(); }
  TypeVersion GetDerniereVersion() override { return FBasNiveau->GetDerniereVersion(); }
  void DemarrerReconnexionAutomatique() override { FBasNiveau->DemarrerReconnexionAutomatique(); }
  void SeConnecter() override { FBasNiveau->SeConnecter(); }
  void RechercherMiseAJour() override;

  // Asks the update service for the latest version and acts on it.
  virtual void RechercherDerniereVersion(bool silencieux) = 0;
  // Acts on a version learned elsewhere; optionnelle is false when this
  // version of the program can no longer connect to that server.
  virtual void TraiterVersionProposee(const TypeVersion& version, bool optionnelle, bool silencieux) = 0;

  // The application has been asked to terminate (the update service
  // stopped the process for an installation, or the main loop has ended).
  bool Terminaison() const;

 protected:
  TypeVersion VersionCourante();
  // Downloads when the service does not hold the version yet, then installs.
  void Installer(const TypeVersion& version, bool disponible);

  Intf<IClientBasNiveauSvcMaj> FBasNiveau;
  // Told by the low-level client when the service stops the process (a
  // subscriber of its own, so that the two clients do not hold each other).
  std::shared_ptr<bool> FArretPourMaj;
  Intf<IAbonneClientBasNiveauSvcMaj> FAbonne;
};

class TClientSvcMajNonGraphique : public TClientSvcMaj {
 public:
  using TClientSvcMaj::TClientSvcMaj;
  void RechercherDerniereVersion(bool silencieux) override;
  void TraiterVersionProposee(const TypeVersion& version, bool optionnelle, bool silencieux) override;
};

class TClientSvcMajNonGraphiqueSecondaire : public TImplemente<TClientSvcMajNonGraphique, IClientSvcMajSecondaire> {
 public:
  explicit TClientSvcMajNonGraphiqueSecondaire(Intf<IClientBasNiveauSvcMaj> basNiveau)
      : TImplemente(std::move(basNiveau)) {}
  // Acts on the version; true when the process has been asked to stop.
  bool ProposerVersion(const TypeVersion& version, bool optionnelle, bool silencieux) override;
};

class TClientSvcMajGraphique : public TClientSvcMaj {
 public:
  TClientSvcMajGraphique(Intf<IClientBasNiveauSvcMaj> basNiveau, bool avertirMotDePasse, bool accepterSansDemander,
                         bool questionAvecDelai);
  void RechercherDerniereVersion(bool silencieux) override;
  void TraiterVersionProposee(const TypeVersion& version, bool optionnelle, bool silencieux) override;

  bool AvertirMotDePasse() const { return FAvertirMotDePasse; }
  bool AccepterSansDemander() const { return FAccepterSansDemander; }
  bool QuestionAvecDelai() const { return FQuestionAvecDelai; }

 protected:
  bool Demander(const std::string& question, bool silencieux);
  void Informer(const std::string& texte);
  // Downloads when needed, asks about the other copies, installs; shows the
  // failures (never EAbort).
  void InstallerAvecQuestions(const TypeVersion& version, bool disponible, bool silencieux);
  std::string TexteQuestion(bool disponible, bool avecMotDePasse) const;

 private:
  bool FAvertirMotDePasse;
  bool FAccepterSansDemander;
  bool FQuestionAvecDelai;
};

class TClientSvcMajGraphiqueSecondaire : public TImplemente<TClientSvcMajGraphique, IClientSvcMajSecondaire> {
 public:
  TClientSvcMajGraphiqueSecondaire(Intf<IClientBasNiveauSvcMaj> basNiveau, bool accepterSansDemander,
                                   bool questionAvecDelai)
      : TImplemente(std::move(basNiveau), false, accepterSansDemander, questionAvecDelai) {}
  bool ProposerVersion(const TypeVersion& version, bool optionnelle, bool silencieux) override;
};

// The HTML frame of the update dialogs. Without windows it is the page
// reduced to text, handed to the message handlers as one information.
class TFrameAfficHtml {
 public:
  void SetContenu(std::string_view contenu) { FContenu = PageEnTexte(contenu); }
  void SetExplication(std::string valeur) { FExplication = std::move(valeur); }
  void SetMessageErreur(std::string_view valeur) { FMessageErreur = rs::ClientSvcMajPropositions_RS_PrefixeMessageErreur() + std::string(valeur);
  }
  const std::string& Contenu() const { return FContenu; }
  const std::string& Explication() const { return FExplication; }
  const std::string& MessageErreur() const { return FMessageErreur; }
  // The explanation, the error message and the page, separated by blank lines.
  std::string Texte() const;

  static void Afficher(const std::string& titre, const std::string& explication, std::string_view contenu,
                       const std::string& message);
  // The text of an HTML page: comments, scripts and styles dropped, tags
  // removed (a block tag gives a line break), entities decoded, blanks
  // collapsed, at most kTailleMaxPageTexte characters (UTF-8 kept whole).
  static std::string PageEnTexte(std::string_view html);

 private:
  std::string FContenu;
  std::string FExplication;
  std::string FMessageErreur;
};

// Registers the secondary client in the extension registry under
// IClientSvcMaj and IClientSvcMajSecondaire.
void EnregistrerClientSvcMaj(const Intf<IClientSvcMaj>& client);

}  // namespace kc
