#pragma once
// Objects of the tests of proxies, dispatchers and multiple invokers.

#include <numeric>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/core/rpc/InterfacesEssai_idl.h"

namespace kc::essai {

// A real implementation of IServiceEssai: every result depends on every
// argument, and every out parameter is written.
class TServiceEssai : public TImplemente<TObjetInterfacable, IServiceEssai> {
 public:
  TServiceEssai() : TImplemente(true) {}
  int32_t Additionner(int32_t A, const std::string& S) override { return A + static_cast<int32_t>(S.size()); }
  std::string Nom() override { return "service é"; }
  void Echanger(int32_t& X, std::string& Y, std::span<const int32_t> T, std::span<int32_t> U, const TypePoint& P,
                std::vector<int32_t>& L, const Intf<IEcouteurEssai>& E, Intf<IEcouteurEssai>& E2) override {
    X = X * 2 + std::accumulate(T.begin(), T.end(), 0);
    Y = P.Nom + "/" + std::to_string(P.X) + "/" + std::to_string(P.Y) + "/" + std::to_string(T.size());
    for (int32_t& u : U) u += 100;
    L.push_back(X);
    E2 = E;
    if (E) E->Notifier(X, Y);
  }
  TypeMelange LireFichier(const std::u16string& Nom, TypeCouleur Couleur, std::vector<TypePoint>& Points) override {
    Points = {{1, 2, "un"}, {3, 4, "deux"}};
    TypeMelange m;
    m.Octet = static_cast<uint8_t>(Couleur);
    m.Entier = static_cast<int32_t>(Nom.size());
    m.Reel = 2.5;
    m.Texte = "fichier";
    m.Drapeau = true;
    m.Quatre = {1, 2, 3, static_cast<uint16_t>(Nom.empty() ? 0 : Nom[0])};
    return m;
  }
  int64_t Compter(const TypeDouzeOctets& D, double R, int64_t Grand) override {
    return int64_t(D.A) + D.B + D.C + static_cast<int64_t>(R) + Grand;
  }
  TDateTime Lendemain(TDateTime Jour) override { return TDateTime(Jour.Valeur() + 1); }
  void Rien() override { ++FRien; }
  void Modifier(TObjetParametreEssai* O, TObjetParametreEssai*& Copie) override {
    Copie = nullptr;
    if (!O) return;
    O->FValeur *= 2;
    O->FTexte += "+";
    Copie = new TObjetParametreEssai(false);
    Copie->FValeur = O->FValeur + 1;
    Copie->FTexte = O->FTexte;
  }

  TypeVingt Ensembles(TypeJours Jours, TypeVingt Vingt, TypeSemaines& Semaines, TypeProduitsNorvel& Produits,
                      const TypeAvecEnsembles& R, TypeOuvres Ouvres) override {
    Semaines = Semaines + R.Semaines;
    Semaines.Inclure(static_cast<uint8_t>(Jours.Nombre() + 10 * Ouvres.Nombre()));
    Produits = R.Produits;
    if (Jours.Contient(TypeJour::Dimanche)) Produits.Inclure(PNV_OUTIL);
    TypeVingt r = Vingt + R.Vingt;
    r.Inclure(static_cast<uint8_t>((R.Octet + R.Texte.size()) % 21));
    return r;
  }
  TypeSemaines GrandsEnsembles(const TypeSemaines& S, const TypeSemaines& S2, TypeAvecEnsembles& R) override {
    R.Semaines = S * S2;
    R.Jours.Inclure(TypeJour::Lundi);
    R.Texte += "+";
    TypeSemaines r = S + S2;
    r.Exclure(52);
    return r;
  }

  int FRien = 0;
};

// A listener that writes what it receives into a journal.
class TEcouteurEssai : public TImplemente<TObjetInterfacable, IEcouteurEssai> {
 public:
  TEcouteurEssai(std::string nom, std::vector<std::string>* journal)
      : TImplemente(true), FNom(std::move(nom)), FJournal(journal) {}
  void Notifier(int32_t Valeur, const std::string& Texte) override {
    if (FJournal) FJournal->push_back(FNom + ":" + std::to_string(Valeur) + ":" + Texte);
  }
  void Compter(int32_t& Total) override { ++Total; }

  std::string FNom;
  std::vector<std::string>* FJournal;
};

// A listener of the extended interface.
class TEcouteurEtendu : public TImplemente<TEcouteurEssai, IEcouteurEtendu> {
 public:
  using TImplemente::TImplemente;
  void Notifier(int32_t Valeur, const std::string& Texte) override { TEcouteurEssai::Notifier(Valeur, Texte); }
  void Compter(int32_t& Total) override { TEcouteurEssai::Compter(Total); }
  bool Terminer(const std::string& Motif) override {
    if (FJournal) FJournal->push_back(FNom + " fin " + Motif);
    return Motif.empty();
  }
};

}  // namespace kc::essai

#include "core/stream/ObjetSerialisable.h"

namespace kc::essai {

// A listener that travels: its name is its content.
class TEcouteurSerialisable : public TImplemente<TObjetSerialisable, IEcouteurEssai> {
  KC_CLASSE(TEcouteurSerialisable, TObjetSerialisable)

 public:
  explicit TEcouteurSerialisable(bool libererSurDerniereRef = true) : TImplemente(libererSurDerniereRef) {}
  void Notifier(int32_t, const std::string&) override { ++FNotifications; }
  void Compter(int32_t& Total) override { Total += 10; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(formateur, format);
    formateur->EcrireString(FNom);
  }
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(formateur, format);
    formateur->LireString(FNom);
  }

  std::string FNom;
  int FNotifications = 0;
};

}  // namespace kc::essai
