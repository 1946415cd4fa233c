#pragma once
// Headers and signatures of printed documents: the block printed at the top
// of a letter or a report (optional logo, five text lines) and the named
// images placed at the foot. Shared tables of three levels (_Base, CP and the
// product's class). One header, the principal one, always exists and may not
// be deleted; its number is kept here once the initial articles are made.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/xi/XiClientServeur.h"
#include "model/ProtectionArticles.h"

namespace kc {

enum class TypeOrigineCreationEntete : uint8_t { OCE_Utilisateur, OCE_Pre_Principal };
BOOST_DESCRIBE_ENUM(TypeOrigineCreationEntete, OCE_Utilisateur, OCE_Pre_Principal)

enum class TypeAlignementTexte : uint8_t { at_Gauche, at_Centre, at_Droit };
BOOST_DESCRIBE_ENUM(TypeAlignementTexte, at_Gauche, at_Centre, at_Droit)

// One element per text line (1..5) or per font (1..2); index 0 is line 1.
constexpr size_t kNbLignesLogo = 5;
constexpr size_t kNbPolices = 2;
using TypeLogoTexte = std::array<std::string, kNbLignesLogo>;
using TypeLogoAutorisationTexte = std::array<bool, kNbLignesLogo>;
using TypeLogoPolice = std::array<std::string, kNbPolices>;
using TypeLogoTaille = std::array<uint16_t, kNbLignesLogo>;
using TypeLogoStyle = std::array<uint16_t, kNbLignesLogo>;
using TypeLogoCouleur = std::array<int32_t, kNbLignesLogo>;

struct TypeEnteteCP {
  uint32_t Ident = 0;
  TypeOrigineCreationEntete OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
  std::string Libelle;  // unique
  bool AfficherLeLogo = false;
  uint32_t TailleR = 0;
  uint32_t TailleB = 0;
  bool AfficherLeTexte = false;
  bool Proportions = false;
  bool AffichageADroite = false;
  bool AffichageCadre = false;
  TypeLogoTexte Texte{};
  TypeLogoAutorisationTexte AutorisationTexte{};
  TypeLogoPolice Police{};
  TypeLogoTaille Height{};
  TypeLogoStyle Style{};
  TypeLogoCouleur Couleur{};
  TypeAlignementTexte AlignementTexte = TypeAlignementTexte::at_Gauche;
  std::vector<uint8_t> Logo;
};
BOOST_DESCRIBE_STRUCT(TypeEnteteCP, (),
                      (Ident, OrigineCreation, Libelle, AfficherLeLogo, TailleR, TailleB, AfficherLeTexte, Proportions,
                       AffichageADroite, AffichageCadre, Texte, AutorisationTexte, Police, Height, Style, Couleur,
                       AlignementTexte, Logo))

struct TypeSignatureCP {
  uint32_t Ident = 0;
  TypeOrigineCreationEntete OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
  std::string Libelle;  // unique
  std::vector<uint8_t> Logo;
};
BOOST_DESCRIBE_STRUCT(TypeSignatureCP, (), (Ident, OrigineCreation, Libelle, Logo))

// The two indexes both tables declare: by name (unique), and by origin
// holding only the principal articles (EstArticlePrincipal).
template <class T>
class TXiPrincipalCP_Base : public TXiClientServeur<T> {
 public:
  TXiPrincipalCP_Base() {
    FIndexLibelle = this->DeclarerIndex(true, {"Libelle"});
    FIndexPrincipal = this->DeclarerIndex(
        false, {"OrigineCreation"}, std::function<bool(const T&)>([this](const T& r) { return EstArticlePrincipal(r); }));
  }
  virtual bool EstArticlePrincipal(const T& record) const {
    return record.OrigineCreation == TypeOrigineCreationEntete::OCE_Pre_Principal;
  }
  // The principal articles (through the filtered index).
  std::vector<uint32_t> GetArticlesPrincipaux() { return FIndexPrincipal->TousLesNumeros(); }

  TIndexComparaison<T>* FIndexLibelle;    // unique
  TIndexComparaison<T>* FIndexPrincipal;  // principal articles only
};

// --- headers
class TXiEnteteCP_Base : public TXiPrincipalCP_Base<TypeEnteteCP> {
 public:
  TXiEnteteCP_Base() = default;
};

class TXiEnteteCP : public TXiEnteteCP_Base {
 public:
  TXiEnteteCP() = default;
  // The defaults of a new header.
  void InitialiserArticle(TypeEnteteCP& record) override;
  // False for the principal header.
  bool PeutSupprimerArticle(uint32_t numero) override;
  void Vider() override;
  std::unique_ptr<TEtatXi> CreerEtat() const override { return EtatAvecValeur(*this, FNumeroEntetePrincipal); }
  void AffecterEtat(const TEtatXi& etat) override { AffecterEtatAvecValeur(*this, etat, FNumeroEntetePrincipal); }

  uint32_t NumeroEntetePrincipal() const { return FNumeroEntetePrincipal; }
  // A change of the table's state: a pending transaction level opens first
  // so that its rollback gives the old number back.
  void SetNumeroEntetePrincipal(uint32_t numero) {
    OuvrirTransactionEnAttente();
    FNumeroEntetePrincipal = numero;
  }

 private:
  uint32_t FNumeroEntetePrincipal = 0;
};

class TXiEntete : public TXiEnteteCP {
 public:
  TXiEntete() = default;
};

// --- signatures
class TXiSignatureCP_Base : public TXiPrincipalCP_Base<TypeSignatureCP> {
 public:
  TXiSignatureCP_Base() = default;
};

class TXiSignatureCP : public TXiSignatureCP_Base {
 public:
  TXiSignatureCP() = default;
};

class TXiSignature : public TXiSignatureCP {
 public:
  TXiSignature() = default;
};

}  // namespace kc
