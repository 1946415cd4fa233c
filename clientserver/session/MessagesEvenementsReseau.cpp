#include "clientserver/session/MessagesEvenementsReseau.h"

#include "app/MessagesSimples.h"

namespace kc {

TAfficheurMessagesEvenementsReseau::TAfficheurMessagesEvenementsReseau(bool modeService)
    : TImplemente(true), FModeService(modeService) {}

void TAfficheurMessagesEvenementsReseau::AjouterMessage(TypeGenreMessageReseau genre, const std::string& message,
                                                        const std::string& titre) {
  FFiles.at(genre).push_back({TDateTime(), message, titre});
}

bool TAfficheurMessagesEvenementsReseau::AfficherMessage(TypeGenreMessageReseau genre) {
  int32_t reponse = 0;
  return Afficher(genre, false, reponse);
}

bool TAfficheurMessagesEvenementsReseau::AfficherMessageAvecQuestion(TypeGenreMessageReseau genre,
                                                                     int32_t& reponse) {
  return Afficher(genre, true, reponse);
}

bool TAfficheurMessagesEvenementsReseau::Afficher(TypeGenreMessageReseau genre, bool question, int32_t& reponse) {
  reponse = 0;
  if (FAffichageEnCours) return false;
  std::vector<TypeInfosMessageReseau>& file = FFiles.at(genre);
  if (file.empty()) return false;
  const TypeInfosMessageReseau message = file.front();
  file.erase(file.begin());
  FAffichageEnCours = true;
  struct TFin {
    bool& f;
    ~TFin() { f = false; }
  } fin{FAffichageEnCours};
  if (question) {
    // Nobody to see the question (no handler, or none on the stack): Yes,
    // so that a server without a screen keeps reconnecting (an unseen
    // question answers No everywhere else). The text still reaches the
    // journal through the message layer.
    const bool personne = !GestionnaireMessages();
    const int r = AfficherMessageAvecDelai(message.StrMessage + "\r\n\r\n" + kQuestionReessayer, message.StrTitre,
                                           kDelaiMessageReseau, kmConfirmation, kbOui | kbNon, 0, 0);
    reponse = personne || r == mrNone ? mrYes : r;
  } else if (FModeService) {
    AfficherMessageAvecDelai(message.StrMessage, message.StrTitre, kDelaiMessageReseau, kmInformation, kbOk, 0, 0);
  } else {
    AfficherMessageSimple(true, message.StrMessage, message.StrTitre, kmInformation, kbOk, nullptr, 0, 0, 0);
  }
  return true;
}

}  // namespace kc
