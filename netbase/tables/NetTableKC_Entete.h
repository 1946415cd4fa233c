#pragma once
// "ENTETE" and "SIGNATURE", the shared tables of letter headers (logo and
// five text lines) and signature pictures. Every base has one main header,
// "Principal", made by the initial articles. Headers of files older than
// 11.0.0.0 stored their logo as a bitmap: a post-read converter turns each
// into a JPEG of quality 90.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Entetes.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetEnteteCP {
  uint32_t Ident = 0;
  TypeOrigineCreationEntete OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
  std::string Libelle;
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
  std::vector<uint8_t> Logo;  // the picture's bytes, empty for none
};
BOOST_DESCRIBE_STRUCT(TypeNetEnteteCP, (),
                      (Ident, OrigineCreation, Libelle, AfficherLeLogo, TailleR, TailleB, AfficherLeTexte, Proportions,
                       AffichageADroite, AffichageCadre, Texte, AutorisationTexte, Police, Height, Style, Couleur,
                       AlignementTexte, Logo))

struct TypeNetSignatureCP {
  uint32_t Ident = 0;
  TypeOrigineCreationEntete OrigineCreation = TypeOrigineCreationEntete::OCE_Utilisateur;
  std::string Libelle;
  std::vector<uint8_t> Logo;
};
BOOST_DESCRIBE_STRUCT(TypeNetSignatureCP, (), (Ident, OrigineCreation, Libelle, Logo))

class TNetEnteteCP : public TNetXiTransCopie<TypeEnteteCP, TypeNetEnteteCP> {
  KC_CLASSE(TNetEnteteCP, TNetXiTrans)

 public:
  using TNetXiTransCopie::TNetXiTransCopie;
};

class TNetEntete : public TNetEnteteCP {
  KC_CLASSE(TNetEntete, TNetEnteteCP)

 public:
  using TNetEnteteCP::TNetEnteteCP;
  // "KAL_ENTETE": 37 columns (a font column for line 1 only; the logo is
  // not exported).
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);
};

class TNetSignatureCP : public TNetXiTransCopie<TypeSignatureCP, TypeNetSignatureCP> {
  KC_CLASSE(TNetSignatureCP, TNetXiTrans)

 public:
  using TNetXiTransCopie::TNetXiTransCopie;
};

class TNetSignature : public TNetSignatureCP {
  KC_CLASSE(TNetSignature, TNetSignatureCP)

 public:
  using TNetSignatureCP::TNetSignatureCP;
  // "KAL_SIGNATURE": IDENT, ORIGINECREATION, LIBELLE.
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);
};

// The main header: found by its origin, or created as "Principal" through
// the header service (unless the flag is set); its number (0 for none) kept
// by the table.
class TGestionnaireArticlesInitiauxEntete : public TGestionnaireArticlesInitiauxKC {
 public:
  using TGestionnaireArticlesInitiauxKC::TGestionnaireArticlesInitiauxKC;
  void CreerArticlesObligatoires(bool sansCreation) override;
};

// Files older than 11.0.0.0: every header's bitmap logo becomes a JPEG of
// quality 90, written back through the header service. An empty logo is
// left alone; one that gives no picture too, with a journal line.
class TConvertisseurEnteteAvant11 : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  explicit TConvertisseurEnteteAvant11(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  void Executer(Intf<IResultat>& erreurs) override;
  static constexpr const char* kNom = "ConversionEnteteAvant11_0_0";

 private:
  TBaseXi* FBaseXiKC;
};

struct TInstanciateurEntete {
  static TDeclarationTable Declaration();
  // The table, then the logo converter for a file older than 11.0.0.0.
  static TNetXi* Instancier(TNetBaseTrans& base);
};

struct TInstanciateurSignature {
  static TDeclarationTable Declaration();
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
