/*
 * Shows a message through the handler on top of a stack, or answers for the user when nobody can
 * show it. The free functions look up the registered stack on each call, and the stack passes the
 * request unchanged to its last handler. Both levels fall back on the same no-display path, so a
 * request gets an answer even with no stack or with an empty one. The confirmation, information
 * and error shortcuts only fix the kind and the buttons before joining that path.
 */
#include "app/MessagesSimples.h"

#include "app/langue/ChainesRessources.h"
#include "core/stream/Resultat.h"

#include "core/object/DictionnaireExtensions.h"
#include "platform/ThreadPrincipal.h"

#include <cstdio>

namespace kc {

// The order of the tests decides: kbOui | kbNon (3) gives mrNo (7), kbAnnuler | kbOk (12) gives
// mrCancel (2), and a set with neither kbNon nor kbAnnuler, even kbOui alone, gives mrOk (1).
int ReponseSansAffichage(uint16_t boutons) {
  if (boutons & kbNon) return mrNo;
  return (boutons & kbAnnuler) ? mrCancel : mrOk;
}

namespace {

// A message that should be shown when nobody can show it (no handler, off the
// main thread) goes to standard error, so that a server's journal keeps it.
int SansAffichage(bool afficher, const std::string& message, const std::string& titre, uint16_t boutons) {
  // When afficher is false nothing is written, but the caller still gets its answer.
  if (afficher) {
    if (titre.empty())
      std::fprintf(stderr, "%s\n", message.c_str());
    else
      std::fprintf(stderr, "%s : %s\n", titre.c_str(), message.c_str());
  }
  return ReponseSansAffichage(boutons);
}

}  // namespace

TPileGestionMessageSimple::TPileGestionMessageSimple(const Intf<IGestionMessageSimple>& premier) {
  // A null first handler is left out, so the stack stays empty and the no-display path is taken
  // instead of a call through null.
  if (premier) FPile.push_back(premier);
}

int TPileGestionMessageSimple::AfficherMessage(bool afficher, const std::string& message, const std::string& titre,
                                               uint8_t genre, uint16_t boutons, TControleFenetre* controle,
                                               uint8_t optionA, uint8_t optionB, uint8_t optionC) {
  if (FPile.empty()) return SansAffichage(afficher, message, titre, boutons);
  // Hold the handler: it may pop itself while its dialog is shown.
  Intf<IGestionMessageSimple> haut = FPile.back();
  return haut->AfficherMessage(afficher, message, titre, genre, boutons, controle, optionA, optionB, optionC);
}

int TPileGestionMessageSimple::AfficherMessageAvecDelai(const std::string& message, const std::string& titre,
                                                        uint32_t delaiMs, uint8_t genre, uint16_t boutons,
                                                        uint8_t optionB, uint8_t optionC) {
  if (FPile.empty()) {
    SansAffichage(true, message, titre, boutons);
    // The answer drawn from the buttons is dropped: an empty stack reports mrNone for a timed
    // message, while the free function without a stack returns that answer.
    return mrNone;
  }
  Intf<IGestionMessageSimple> haut = FPile.back();
  return haut->AfficherMessageAvecDelai(message, titre, delaiMs, genre, boutons, optionB, optionC);
}

void TPileGestionMessageSimple::Empiler(const Intf<IGestionMessageSimple>& gestionnaire) {
  // The handler must not be null, because the display methods test only for an empty stack before
  // calling through the top.
  FPile.push_back(gestionnaire);
}

void TPileGestionMessageSimple::Depiler() {
  if (!FPile.empty()) FPile.pop_back();
}

Intf<IPileGestionMessageSimple> GestionnaireMessages() {
  if (!platform::EstThreadPrincipal()) return nullptr;
  return TSingletonDictionnaireExtensions::TryGet<IPileGestionMessageSimple>();
}

int AfficherMessageSimple(bool afficher, const std::string& message, const std::string& titre, uint8_t genre,
                          uint16_t boutons, TControleFenetre* controle, uint8_t optionA, uint8_t optionB,
                          uint8_t optionC) {
  Intf<IPileGestionMessageSimple> pile = GestionnaireMessages();
  if (!pile) return SansAffichage(afficher, message, titre, boutons);
  return pile->AfficherMessage(afficher, message, titre, genre, boutons, controle, optionA, optionB, optionC);
}

int AfficherMessageAvecDelai(const std::string& message, const std::string& titre, uint32_t delaiMs, uint8_t genre,
                             uint16_t boutons, uint8_t optionB, uint8_t optionC) {
  Intf<IPileGestionMessageSimple> pile = GestionnaireMessages();
  if (!pile) return SansAffichage(true, message, titre, boutons);
  return pile->AfficherMessageAvecDelai(message, titre, delaiMs, genre, boutons, optionB, optionC);
}

int MessageConfirmation(const std::string& message, const std::string& titre) {
  // Unseen, this pair of buttons gives mrNo, so a caller testing for mrYes does not go ahead.
  return AfficherMessageSimple(true, message, titre, kmConfirmation, kbOui | kbNon, nullptr, 0, 1, 0);
}

int MessageInformation(const std::string& message, const std::string& titre) {
  return AfficherMessageSimple(true, message, titre, kmInformation, kbOk, nullptr, 0, 1, 0);
}

int MessageErreur(const std::string& message) { return MessageErreurAvecTitre(message, ""); }

int MessageErreurAvecTitre(const std::string& message, const std::string& titre) {
  return AfficherMessageSimple(true, message, titre, kmErreur, kbOk, nullptr, 0, 1, 0);
}

std::string FormaterResultat(const Intf<IResultat>& resultat) {
  // A null result gives an empty text.
  if (!resultat) return {};
  std::string texte = resultat->GetMessage();
  IResultats details = resultat->GetTousLesResultats();
  if (!details.empty()) {
    texte += "\r\n\r\n" + rs::ApplicationKC_RS_Detail() + "\r\n";
    // Message A with sub-results B and C gives A, a blank line, the label, a blank line, B, then
    // C. A null sub-result leaves an empty line.
    for (const Intf<IResultat>& r : details) texte += "\r\n" + (r ? r->GetMessage() : std::string());
  }
  return texte;
}

}  // namespace kc
