#pragma once
// What the server mode and the client modules ask of the windows. Nothing
// of it is registered headless: each caller looks the interface up in the
// extension registry and does without it.
//   - IFenetresServeur: the client window's "PRM_PUB" tab, the
//     listen-address frame, the refresh and closing of windows when a link
//     drops, the identification window's base name, the progress window;
//   - IFenetrePrincipaleServiceWeb: the web service's main window (connect
//     to the selected planning, start the web service, take the
//     credentials, refresh its state).
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/object/Interface.h"
#include "core/object/Progression.h"
#include "core/xi/TablesUtilisateurs.h"

namespace kc {

// The listen-address frame: all addresses or one of this machine's. Checked
// at creation: all addresses; the list holds the machine's addresses, the
// first selected, enabled only with the one-address choice.
class TFrameConfigAdresseEcoute {
 public:
  TFrameConfigAdresseEcoute(std::string explication, std::vector<std::string> adresses);
  // The handler of both radio buttons.
  void RBToutesLesAdressesClick(bool toutes);
  void SelectionnerAdresse(size_t indice);
  // Empty with all addresses, else the address chosen.
  std::string Resultat() const;

  const std::string& LabelExplication() const { return FExplication; }
  bool ToutesLesAdresses() const { return FToutes; }
  bool ListeActive() const { return !FToutes; }
  const std::vector<std::string>& Adresses() const { return FAdresses; }

  static constexpr const char* kToutesLesAdresses = "Toutes les adresses";
  static constexpr const char* kUniquementAdresse = "Uniquement l'adresse :";
  static constexpr const char* kConfirmation = "Confirmez-vous le lancement avec cette nouvelle adresse d'écoute ?";

 private:
  std::string FExplication;
  std::vector<std::string> FAdresses;
  size_t FSelection = 0;
  bool FToutes = true;
};

struct IFenetresServeur : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{6B1E0F3A-94C2-4D7B-A85E-2F9C3D70B6E1}");
  // The client window's tabs exist.
  virtual bool OngletsExistent() = 0;
  virtual bool OngletPublicationActif() = 0;
  // Makes the tab "PRM_PUB" active (its display "PUB_ACCES" selected) or not.
  virtual void SetOngletPublicationActif(bool actif) = 0;
  virtual bool FenetreClientOccupee() = 0;
  virtual void RedessinerOnglets() = 0;
  // Selects the tab "PRM_PUB" and its display "PUB_ACCES".
  virtual void SelectionnerOngletPublication() = 0;
  // The frame inside a confirmation (kind 1, Yes and No): the modal result.
  virtual int ConfirmerAvecCadre(TFrameConfigAdresseEcoute& cadre) = 0;
  // The launcher window's display, else the client main window's, refreshed
  // 500 ms later.
  virtual void RafraichirFenetrePrincipale() = 0;
  // Closes every other visible window with the modal result cancel, keeping
  // the launcher window, else the client main window, else the main form.
  virtual void FermerAutresFenetres() = 0;
  // Ends the edit in progress, abandoning it or not.
  virtual void SortirSiEnSaisie(bool abandonner) = 0;
  // The base name shown by the identification window, when it exists.
  virtual void SetNomBaseIdentification(const std::string& nom) = 0;
  // The progress window: shown (created when absent, else its text replaced
  // and its position reset), then closed.
  virtual Intf<IProgression> AfficherProgression(const std::string& texte) = 0;
  virtual void FermerProgression() = 0;
};

struct IFenetrePrincipaleServiceWeb : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{0C7A5D12-3E8B-4F61-9B24-D5A81E6C3F07}");
  // Connects to the planning selected.
  virtual void Connecter(const std::string& planning) = 0;
  // Starts the web service (raises on failure).
  virtual void DemarrerServiceWeb() = 0;
  // The data server's login and password, kept for the web service.
  virtual void SetIdentifiants(const TypeLoginChiffre& login, const TypeMotDePasseChiffre& motDePasse) = 0;
  virtual void RafraichirEtat() = 0;
};

}  // namespace kc
