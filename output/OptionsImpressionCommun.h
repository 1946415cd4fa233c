#pragma once
// The options common to all prints: folders proposed for PDF and iCalendar
// files, mail-merge settings, the print alert, and the subjects and bodies of
// the mails sent from lists and course sheets with a list of recipients.
// Each set reads and writes itself in a property tree (its keys in
// output/README.md).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/Proprietes.h"

namespace kc {

// Recipients: pairs name + address, addresses unique (compared exactly).
class TTableEmailDestinataires {
 public:
  void Vider() { FTable.clear(); }
  int Count() const { return static_cast<int>(FTable.size()); }
  bool EmailPresent(const std::string& email) const;
  // False for an empty address or one already present; else appended.
  bool AjouterElement(const std::string& nom, const std::string& email);
  const std::string& NomDeElement(int n) const { return FTable.at(static_cast<size_t>(n)).first; }
  const std::string& EmailDeElement(int n) const { return FTable.at(static_cast<size_t>(n)).second; }

  // "EmailsDestinataires" (created when missing, emptied), one sub-tree
  // "No" + N per recipient holding "Nom" and "Email".
  void EcrireProps(TProprietes& props) const;
  // Every sub-tree of "EmailsDestinataires", whatever its name ("No" + N in
  // the order of N, then the others in the tree's order); "Nom" and "Email"
  // each optional; entries that are not sub-trees skipped.
  void LireProps(const TProprietes& props);

 private:
  std::vector<std::pair<std::string, std::string>> FTable;
};

class TOptionsEmailCommun {
 public:
  enum TypeOrigineEnvoiMail : uint8_t {
    OrigineListeEtudiant,
    OrigineListeEnseignant,
    OrigineFicheCours,
    OrigineListeSalle,
    OrigineListeIntervenant,
    OrigineListeAutre,
  };
  static constexpr int kNbOrigines = 6;
  // The origin's name in the keys ("ListeEtudiant"...).
  static const char* NomOrigine(TypeOrigineEnvoiMail origine);

  struct TypeInfosMail {
    std::string Objet;
    std::string Contenu;
  };

  virtual ~TOptionsEmailCommun() = default;
  virtual void LireOptions(const TProprietes& props);
  virtual void EcrireOptions(TProprietes& props) const;

  TTableEmailDestinataires& ListeDestinataire() { return FListeDestinataire; }
  const TTableEmailDestinataires& ListeDestinataire() const { return FListeDestinataire; }
  TypeInfosMail& InfosMail(TypeOrigineEnvoiMail origine) { return FInfosMail[origine]; }
  const TypeInfosMail& InfosMail(TypeOrigineEnvoiMail origine) const { return FInfosMail[origine]; }

  std::string FObjetMailCoursSansInfos;
  std::string FContenuMailCoursSansInfos;
  uint32_t FIdentMailCours = 0;  // IdentMailCoursSansInfos
  bool FFermetureApresEnvoi = false;  // not stored

 private:
  TTableEmailDestinataires FListeDestinataire;
  std::array<TypeInfosMail, kNbOrigines> FInfosMail;
};

class TOptionsImpressionCommun {
 public:
  // The default folders are the application's folders "pdf" and "ical" of
  // the user's data (special folders; empty when the service is missing).
  TOptionsImpressionCommun();
  virtual ~TOptionsImpressionCommun() = default;
  // Each key read only when present; "OptionsEmail" hands its sub-tree to the
  // mail options.
  virtual void LireOptions(const TProprietes& props);
  virtual void EcrireOptions(TProprietes& props) const;

  TOptionsEmailCommun& OptionsEmail() { return FOptionsEmailCommun; }
  const TOptionsEmailCommun& OptionsEmail() const { return FOptionsEmailCommun; }

  std::string FRepertoirePDF;
  bool FPublipostageAvecEtiquettes = false;
  std::string FRepertoireICAL;
  uint32_t FNumeroEnteteRemplace = 0;
  std::string FObjetMailPublipostage;

 private:
  TOptionsEmailCommun FOptionsEmailCommun;
};

// The product's set: the print alert, and the mail-merge subject "Message"
// plus the principal establishment's name when it has one.
class TOptionsImpressionCommunKC : public TOptionsImpressionCommun {
 public:
  // The principal establishment's name ("" when none); set by the print
  // definitions, which see the base.
  using TFournisseurNomEtablissement = std::function<std::string()>;
  explicit TOptionsImpressionCommunKC(TFournisseurNomEtablissement nomEtablissement = {})
      : FNomEtablissement(std::move(nomEtablissement)) {}

  void LireOptions(const TProprietes& props) override;
  void EcrireOptions(TProprietes& props) const override;

  bool FDeclencherAlerteImpression = false;
  int32_t FLimiteAlerteImpression = 100;

 private:
  TFournisseurNomEtablissement FNomEtablissement;
};

}  // namespace kc
