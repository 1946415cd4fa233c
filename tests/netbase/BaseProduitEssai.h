#pragma once
// A product base for the tests: the data-model root, its TNetBaseKC with a
// test instantiator (a connection of the tests' choosing), and a header
// service in its proxy list that records what it is asked and works on the
// header table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream/BinaryFormatter.h"
#include "model/BaseXiKC.h"
#include "model/Entetes.h"
#include "model/services/Messagerie_idl.h"
#include "netbase/NetBaseKC.h"
#include "tests/model/BaseEssai.h"
#include "tests/netbase/BaseNetEssai.h"
#include "tests/netbase/BaseUtilisateursEssai.h"

namespace essai_produit {

using namespace kc;
using TJournal = std::vector<std::string>;

[[noreturn]] inline void NonGere() { throw Exception("opération non gérée par le service d'essai"); }

class TServiceEnteteEssai : public TImplemente<TObjetInterfacable, IServiceEntete> {
 public:
  TServiceEnteteEssai(TXiEntete* t, TJournal* j) : TImplemente(true), T(t), J(j) {}
  Intf<IResultat> CreerSurModele(TypeEnteteCP& e, uint32_t& cree) override {
    J->push_back("creer " + e.Libelle);
    if (Refuser) throw Exception("refusé");
    cree = T->Creer(e);
    return nullptr;
  }
  Intf<IResultat> ModifierSurModele(uint32_t numero, TypeEnteteCP& e) override {
    J->push_back("modifier " + std::to_string(numero) + " " + e.Libelle + " logo " + std::to_string(e.Logo.size()));
    T->Modifier(numero, e);
    return nullptr;
  }
  Intf<IResultat> Creer(const std::string&, uint32_t&) override { NonGere(); }
  Intf<IResultat> ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  Intf<IResultat> ModifierAfficherLeLogo(uint32_t, bool) override { NonGere(); }
  Intf<IResultat> ModifierTailleR(uint32_t, uint32_t) override { NonGere(); }
  Intf<IResultat> ModifierTailleB(uint32_t, uint32_t) override { NonGere(); }
  Intf<IResultat> ModifierAfficherLeTexte(uint32_t, bool) override { NonGere(); }
  Intf<IResultat> ModifierProportions(uint32_t, bool) override { NonGere(); }
  Intf<IResultat> ModifierAffichageADroite(uint32_t, bool) override { NonGere(); }
  Intf<IResultat> ModifierAffichageCadre(uint32_t, bool) override { NonGere(); }
  Intf<IResultat> ModifierTexte(uint32_t, uint32_t, const std::string&) override { NonGere(); }
  Intf<IResultat> ModifierAutorisationTexte(uint32_t, uint32_t, bool) override { NonGere(); }
  Intf<IResultat> ModifierPolice(uint32_t, uint32_t, const std::string&) override { NonGere(); }
  Intf<IResultat> ModifierHeight(uint32_t, uint32_t, uint16_t) override { NonGere(); }
  Intf<IResultat> ModifierStyle(uint32_t, uint32_t, uint16_t) override { NonGere(); }
  Intf<IResultat> ModifierCouleur(uint32_t, uint32_t, int32_t) override { NonGere(); }
  Intf<IResultat> ModifierAlignementTexte(uint32_t, TypeAlignementTexte) override { NonGere(); }
  Intf<IResultat> ModifierLogo(uint32_t, const TByteDynArray&) override { NonGere(); }
  Intf<IResultat> SupprimerLogo(uint32_t) override { NonGere(); }
  Intf<IResultat> _Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> _SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  Intf<IResultat> Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  TXiEntete* T;
  TJournal* J;
  bool Refuser = false;
};

// The connection the instantiator hands over: any object; null for none.
class TInstanciateurProduitEssai : public TCustomInstanciateurBaseKC {
 public:
  TInstanciateurProduitEssai() : TCustomInstanciateurBaseKC(true) {}
  Intf<IInterface> GetInterlocuteur() override { return Interlocuteur; }
  Intf<IInterface> Interlocuteur;
};

// The network base's class and the instantiator's may be descendants of
// the product's.
template <class TNet = TNetBaseKC, class TInst = TInstanciateurProduitEssai>
struct TBaseProduitEssaiDe {
  // A base of that file version (empty: a new base of the program's).
  explicit TBaseProduitEssaiDe(const TypeVersion& version = {}) {
    essai_net::TBaseNetEssai::Initialiser();
    Xi = TBaseXiKC::Creer(0, NouvelleInterface<IGestionUtilisateurConnecte, ::essai::TSessionEssai>());
    Entete = Nouveau<TServiceEnteteEssai>(Xi->XiEntete(), &Journal);
    Liste.Ajouter(IServiceEntete::IID, Intf<IInterface>(static_cast<IServiceEntete*>(Entete)));
    Instanciateur = Nouveau<TInst>();
    Net.reset(Nouveau<TNet>(0, Xi.get(), 0,
                                  Intf<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(Instanciateur)),
                                  nullptr));
    // After the network base, which binds the root to its own lists.
    Xi->SetListeProxies(&Liste);
    Net->SetProduitFichier(4);
    if (version.Numeros.empty())
      Net->SetVersionFichier(Net->GetVersionCourante(), false);
    else
      Net->SetVersionFichier(version, true);
  }
  ~TBaseProduitEssaiDe() {
    Net.reset();
    Xi->SetListeProxies(nullptr);
  }

  essai_uti::TListeServicesEssai Liste;
  TJournal Journal;
  TServiceEnteteEssai* Entete = nullptr;
  TInst* Instanciateur = nullptr;  // held by the base
  TPossede<TBaseXiKC> Xi;
  TPossede<TNet> Net;
};
using TBaseProduitEssai = TBaseProduitEssaiDe<>;

// The base's image as EcrireDansStream writes it.
inline std::vector<uint8_t> Image(TNetBase& base) {
  TMemoryStream image;
  Intf<IResultat> e;
  base.EcrireDansStream(image, nullptr, e);
  const std::string_view o = image.Octets();
  return {o.begin(), o.end()};
}

// Reads the image into the base as a stream from the data server.
inline void LireImage(TNetBase& base, const std::vector<uint8_t>& octets) {
  TMemoryStream recu;
  {
    TBinaryFormatter envoi(TEncodage::UTF8(), false, &recu);
    TMemoryStream image(octets.data(), octets.size());
    envoi.EcrireFlux(image);
  }
  recu.SetPosition(0);
  TBinaryFormatter lecture(TEncodage::UTF8(), false, &recu);
  Intf<IResultat> e;
  base.LireBaseDepuisStream(&lecture, nullptr, nullptr, e);
}

}  // namespace essai_produit
