#pragma once
// The services of letter headers and signatures. Each comes in two levels:
// the part common to the maker's products (TServiceEnteteCP,
// TServiceSignatureCP, registered for every kind of client) and the
// product's class, which adds its operations after the common ones and
// registers its own interface for this product's clients in place of the
// common one. TServiceEnteteDe<I> carries the common operations for the
// interface I that repeats them (a class cannot take its parent's
// operations as the final overriders of a second copy of the interface).
//
// The single-field changes read the header, check that the table accepts
// its change, set the field and write it back, without a transaction of
// their own. The line operations take a line 1 to 5 (a font 1 or 2 for
// ModifierPolice); another value changes nothing and raises nothing, even
// for a header that does not exist. ModifierSurModele refuses the protected
// principal header and keeps the stored origin of the header it writes.

#include <cstdint>
#include <span>
#include <string>

#include "model/services/Messagerie_idl.h"
#include "services/ServiceKC.h"

namespace kc {

template <class I>
class TServiceEnteteDe : public TImplemente<TServiceKC, I> {
 public:
  using TImplemente<TServiceKC, I>::TImplemente;

  Intf<IResultat> Creer(const std::string& ALibelle, uint32_t& ANumeroCree) override;
  Intf<IResultat> ModifierLibelle(uint32_t ANumeroEntete, const std::string& ALibelle) override;
  Intf<IResultat> ModifierAfficherLeLogo(uint32_t ANumeroEntete, bool AAfficherLeLogo) override;
  Intf<IResultat> ModifierTailleR(uint32_t ANumeroEntete, uint32_t ATailleR) override;
  Intf<IResultat> ModifierTailleB(uint32_t ANumeroEntete, uint32_t ATailleB) override;
  Intf<IResultat> ModifierAfficherLeTexte(uint32_t ANumeroEntete, bool AAfficherLeTexte) override;
  Intf<IResultat> ModifierProportions(uint32_t ANumeroEntete, bool AProportions) override;
  Intf<IResultat> ModifierAffichageADroite(uint32_t ANumeroEntete, bool AAffichageADroite) override;
  Intf<IResultat> ModifierAffichageCadre(uint32_t ANumeroEntete, bool AAffichageCadre) override;
  Intf<IResultat> ModifierTexte(uint32_t ANumeroEntete, uint32_t ALigne, const std::string& ATexte) override;
  Intf<IResultat> ModifierAutorisationTexte(uint32_t ANumeroEntete, uint32_t ALigne, bool AAutorisationTexte) override;
  Intf<IResultat> ModifierPolice(uint32_t ANumeroEntete, uint32_t AIndicePolice, const std::string& APolice) override;
  Intf<IResultat> ModifierHeight(uint32_t ANumeroEntete, uint32_t ALigne, uint16_t AHeight) override;
  Intf<IResultat> ModifierStyle(uint32_t ANumeroEntete, uint32_t ALigne, uint16_t AStyle) override;
  Intf<IResultat> ModifierCouleur(uint32_t ANumeroEntete, uint32_t ALigne, int32_t ACouleur) override;
  Intf<IResultat> ModifierAlignementTexte(uint32_t ANumeroEntete, TypeAlignementTexte AAlignementTexte) override;
  Intf<IResultat> ModifierLogo(uint32_t ANumeroEntete, const TByteDynArray& ALogo) override;
  Intf<IResultat> SupprimerLogo(uint32_t ANumeroEntete) override;
  // In a transaction of its own.
  Intf<IResultat> _Supprimer(uint32_t ANumeroEntete) override;
  Intf<IResultat> _SupprimerTableau(std::span<const uint32_t> ATableauEntetes,
                                    TypeOptionOperationTableau AOption) override;
  Intf<IResultat> CreerSurModele(TypeEnteteCP& AEntete, uint32_t& ANumeroCree) override;
  // The stored Ident and origin go into AEntete, which is then written.
  Intf<IResultat> ModifierSurModele(uint32_t ANumeroEntete, TypeEnteteCP& AEntete) override;

 protected:
  // The article-number declarations of the common operations.
  void DecrireCommun(IInfoServiceInvocable& info);
  template <class F>
  Intf<IResultat> Champ(uint32_t numero, F&& changer);
  template <class F>
  Intf<IResultat> Ligne(uint32_t numero, uint32_t ligne, size_t nb, F&& changer);
};

class TServiceEnteteCP : public TServiceEnteteDe<IServiceEnteteCP> {
 public:
  using TServiceEnteteDe::TServiceEnteteDe;

 protected:
  void DeclarerService() override;
};

class TServiceEntete : public TServiceEnteteDe<IServiceEntete> {
 public:
  using TServiceEnteteDe::TServiceEnteteDe;

  // Without a transaction of its own.
  Intf<IResultat> Supprimer(uint32_t ANumeroEntete) override;
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t> ATableauEntetes,
                                   TypeOptionOperationTableau AOption) override;

 protected:
  void DeclarerService() override;
};

// Signatures: no operation opens a transaction.
template <class I>
class TServiceSignatureDe : public TImplemente<TServiceKC, I> {
 public:
  using TImplemente<TServiceKC, I>::TImplemente;

  void Creer(const std::string& ALibelle, const TByteDynArray& ALogo, uint32_t& ANumeroCree) override;
  void ModifierLibelle(uint32_t ANumeroSignature, const std::string& ALibelle) override;
  void ModifierLogo(uint32_t ANumeroSignature, const TByteDynArray& ALogo) override;
  void _Supprimer(uint32_t ANumeroSignature) override;

 protected:
  void DecrireCommun(IInfoServiceInvocable& info);
};

class TServiceSignatureCP : public TServiceSignatureDe<IServiceSignatureCP> {
 public:
  using TServiceSignatureDe::TServiceSignatureDe;

 protected:
  void DeclarerService() override;
};

class TServiceSignature : public TServiceSignatureDe<IServiceSignature> {
 public:
  using TServiceSignatureDe::TServiceSignatureDe;

  void Supprimer(uint32_t ANumeroSignature) override { this->_Supprimer(ANumeroSignature); }

 protected:
  void DeclarerService() override;
};

}  // namespace kc
