#pragma once
// A base file object for the formatter tests, the fuzz target and the
// benchmark: the test base's items in a fixed order, one parameter block
// ("BLOCESSAI": a number between two canaries) and the header values.

#include <string>
#include <vector>

#include "netbase/NetFormatter.h"
#include "tests/netbase/BaseNetEssai.h"

namespace essai_net {

class TFichierNetEssai : public TImplemente<TObjetInterfacable, IFichierNetFormate> {
 public:
  explicit TFichierNetEssai(TBaseNetEssai& base) : TImplemente(false), FBase(base) {}

  std::string GetNomFichier() override { return "/essai/base.kal"; }
  std::string GetIdentifiantBase() override { return FIdentifiant; }
  uint32_t GetFlagsBase() override { return FFlags; }
  TypeVersion GetVersionBase() override { return FVersion; }
  int32_t GetNombreNetDonnees() override { return static_cast<int32_t>(Noms.size()); }
  void RecevoirEntete(const TypeEnteteNetBase& entete, uint32_t produit, const TypeVersion& version) override {
    FIdentifiant = entete.IdentifiantBase;
    FFlags = entete.Flags;
    FProduitLu = produit;
    FVersionLue = version;
  }
  void EcrireParametresBase(IFormatter* f) override {
    f->EcrireString("BLOCESSAI");
    TNetParametresBase::EcrireCanary(f);
    f->EcrireInteger(FParametre);
    TNetParametresBase::EcrireCanary(f);
  }
  void LireParametresBase(IFormatter* f) override {
    std::string nom;
    f->LireString(nom);
    if (nom != "BLOCESSAI") throw EExceptionLectureFichier("Nom de paramètres de base incorrect (décalage ?)");
    TNetParametresBase::VerifierCanary(f);
    f->LireInteger(FParametre);
    TNetParametresBase::VerifierCanary(f);
  }
  TObjetSerialisable* GetNetDonneeParNom(const std::string& nom) override {
    for (const auto& n : Noms)
      if (n == nom) return FBase.Net->GetNetDonneeParNom(nom);
    return nullptr;
  }

  // Writes the header, the PARAM section and a DATA section per name.
  void EcrireTout(TNetFormatter& f) {
    Intf<IResultat> e;
    f.EcrireEntete(e);
    for (const auto& n : Noms) f.EcrireDonnee(n, *FBase.Net->GetNetDonneeParNom(n), e);
  }

  TBaseNetEssai& FBase;
  std::vector<std::string> Noms{"ARTICLES", "NOTIFICATIONS"};
  std::string FIdentifiant = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  uint32_t FFlags = 3;
  TypeVersion FVersion{12, 3, 1};
  int32_t FParametre = 77;
  uint32_t FProduitLu = 0;
  TypeVersion FVersionLue;
};

}  // namespace essai_net
