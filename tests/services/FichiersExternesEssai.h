#pragma once
// A recording external-file service for the tests of the services that
// store files: it journals its calls, keeps the contents in memory, and
// keeps each file as an article of the base's external-file table (created,
// renamed and deleted as the real store does). With `Echec` set, CreerFichier,
// ModifierFichier and ModifierNomFichier raise "stockage refusé" (a
// creation after writing its article, as a store failing late would).

#include <map>
#include <string>
#include <vector>

#include "model/BaseXiKC.h"
#include "model/FichiersExternes.h"
#include "model/services/FichierExterne_idl.h"

namespace kc::essai_services {

class TFichiersExternesEssai : public TImplemente<TServiceBase, IServiceFichierExterne> {
 public:
  TFichiersExternesEssai(TListeProxiesServicesInvocables* liste, TBaseXiKC* racine)
      : TImplemente(liste, racine), Racine(racine) {}
  void CreerFichier(const std::string& nom, uint32_t genre, TFluxSerialisable* flux, uint32_t& cree) override {
    Journal.push_back("creer " + nom + " " + std::to_string(genre));
    TypeFichierExterne f;
    Racine->XiFichierExterne()->InitialiserArticle(f);
    f.Genre = genre;
    f.CheminRelatif = nom;
    cree = Racine->XiFichierExterne()->Creer(f);
    if (Echec) throw Exception("stockage refusé");
    Contenus[cree] = Octets(flux);
  }
  void ModifierFichier(uint32_t numero, TFluxSerialisable* flux, bool physiqueSeulement) override {
    Journal.push_back("modifier " + std::to_string(numero) + (physiqueSeulement ? " physique" : ""));
    if (Echec) throw Exception("stockage refusé");
    Contenus[numero] = Octets(flux);
  }
  void ModifierNomFichier(uint32_t numero, const std::string& nom, bool physique) override {
    Journal.push_back("renommer " + std::to_string(numero) + " " + nom + (physique ? " physique" : ""));
    if (Echec) throw Exception("stockage refusé");
    TypeFichierExterne f;
    Racine->XiFichierExterne()->LireArticleExistant(numero, f);
    f.CheminRelatif = nom;
    Racine->XiFichierExterne()->Modifier(numero, f);
  }
  void SupprimerFichier(uint32_t numero, bool accepteAbsent) override {
    Journal.push_back("supprimer " + std::to_string(numero) + (accepteAbsent ? " absent accepté" : ""));
    Racine->XiFichierExterne()->Supprimer(numero);
    Contenus.erase(numero);
  }
  void GetStreamFichier(uint32_t numero, TFluxSerialisable*& flux) override {
    flux = Nouveau<TFluxSerialisable>(false);  // the caller owns it
    flux->WriteBuffer(Contenus[numero].data(), static_cast<int64_t>(Contenus[numero].size()));
  }
  void CreerEnregistrement(const std::string&, uint32_t, uint32_t&) override { Inattendu(); }
  void CreerEnregistrementFichier(uint32_t, TFluxSerialisable*) override { Inattendu(); }
  bool ModifierEnregistrement(uint32_t, TFluxSerialisable*) override { Inattendu(); }
  void RenommerFichierPhysique(uint32_t, const std::string&) override { Inattendu(); }
  void GestionFichierPhysiqueAbsent(uint32_t) override { Inattendu(); }
  void SupprimerFichierPhysique(uint32_t) override { Inattendu(); }
  void RollBack() override {}
  void SupprimerRollBackInformations() override {}
  void SupprimerArticle(uint32_t) override { Inattendu(); }

  static std::string Octets(TFluxSerialisable* flux) {
    return std::string(reinterpret_cast<const char*>(flux->Memory()), static_cast<size_t>(flux->GetSize()));
  }
  std::vector<std::string> Journal;
  std::map<uint32_t, std::string> Contenus;
  TBaseXiKC* Racine;
  bool Echec = false;

 protected:
  void DeclarerService() override { DeclarerServiceMetier<IServiceFichierExterne>({}, kTousTypesDeClient); }

 private:
  [[noreturn]] static void Inattendu() { throw Exception("appel inattendu"); }
};

}  // namespace kc::essai_services
