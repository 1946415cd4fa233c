#pragma once
// TAfficheurMessagesEvenementsReseau: the messages about network events
// (lost connection, logout, business messages) kept in three queues, first
// in first out, and shown one at a time when the client state machine asks.
// The retry question answers Yes (6) when nobody can see it (no message
// handler): a server without a screen must keep reconnecting. Registered
// under IGestionMessagesEvenementsReseau by the application. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/object/ObjetInterfacable.h"

namespace kc {

enum TypeGenreMessageReseau : uint8_t { GM_Deconnexion = 0, GM_Delogin = 1, GM_MessagesMetiers = 2 };

struct TypeInfosMessageReseau {
  TDateTime Date;
  std::string StrMessage;
  std::string StrTitre;
};

inline constexpr const char* kQuestionReessayer = "Voulez-vous réessayer ?";
inline constexpr uint32_t kDelaiMessageReseau = 10000;

struct IGestionMessagesEvenementsReseau : IInterface {
  static constexpr TGUID IID = TGUID::Parse("{910CBCC9-ADA6-425A-A00B-62D1128F87E4}");
  // Shows the first message of the queue (taken off it); false when the
  // queue is empty or a message is being shown.
  virtual bool AfficherMessage(TypeGenreMessageReseau genre) = 0;
  // The same with the retry question; `reponse` is the answer (7: No).
  virtual bool AfficherMessageAvecQuestion(TypeGenreMessageReseau genre, int32_t& reponse) = 0;
  virtual void AjouterMessage(TypeGenreMessageReseau genre, const std::string& message, const std::string& titre) = 0;
  virtual bool RequeteToujoursFausse() = 0;
};

class TAfficheurMessagesEvenementsReseau : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  // `modeService`: the program runs as a service; its plain messages close
  // themselves after the countdown too.
  explicit TAfficheurMessagesEvenementsReseau(bool modeService);

  bool AfficherMessage(TypeGenreMessageReseau genre) override;
  bool AfficherMessageAvecQuestion(TypeGenreMessageReseau genre, int32_t& reponse) override;
  void AjouterMessage(TypeGenreMessageReseau genre, const std::string& message, const std::string& titre) override;
  bool RequeteToujoursFausse() override { return false; }

  size_t NombreMessages(TypeGenreMessageReseau genre) const { return FFiles[genre].size(); }

 private:
  bool Afficher(TypeGenreMessageReseau genre, bool question, int32_t& reponse);

  bool FAffichageEnCours = false;
  std::array<std::vector<TypeInfosMessageReseau>, 3> FFiles;
  bool FModeService;
};

}  // namespace kc
