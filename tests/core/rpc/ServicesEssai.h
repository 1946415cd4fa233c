/*
 * Implements the test interfaces with results that can be worked out from the arguments, so that a
 * call relayed by a proxy can be compared with a direct one. The service keeps no state but the
 * counter of Rien: equal arguments give equal results. It calls back the listener it is given, and
 * the listeners write to a journal or change a count.
 */
#pragma once
// Objects of the tests of proxies, dispatchers and multiple invokers.

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "tests/core/rpc/InterfacesEssai_idl.h"

namespace kc::essai {

// Arithmetic that wraps instead of overflowing: the calls are fed arbitrary
// values (by the fuzz target too), and the results only need to depend on
// every argument.
inline int32_t Somme32(int64_t a, int64_t b) {
  // Keeps the low 32 bits of the sum, computed unsigned because signed overflow is undefined:
  // INT32_MAX + 1 gives INT32_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int64_t Somme64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
// The integer part of r; 0 when it has none that fits.
inline int64_t PartieEntiere(double r) { return std::fabs(r) < 9.2e18 ? static_cast<int64_t>(r) : 0; }

// A real implementation of IServiceEssai: every result depends on every
// argument, and every out parameter is written.
class TServiceEssai : public TImplemente<TObjetInterfacable, IServiceEssai> {
 public:
  TServiceEssai() : TImplemente(true) {}
  int32_t Additionner(int32_t A, const std::string& S) override {
    return Somme32(A, static_cast<int64_t>(S.size()));
  }
  std::string Nom() override { return "service é"; }
  void Echanger(int32_t& X, std::string& Y, std::span<const int32_t> T, std::span<int32_t> U, const TypePoint& P,
                std::vector<int32_t>& L, const Intf<IEcouteurEssai>& E, Intf<IEcouteurEssai>& E2) override {
    // With X = 3 and T = {1, 2, 3}: 3 + 3 + 6 = 12. The sum of T wraps too, since Somme32 replaces
    // the usual addition.
    X = Somme32(Somme32(X, X), std::accumulate(T.begin(), T.end(), int64_t{0}, Somme32));
    Y = P.Nom + "/" + std::to_string(P.X) + "/" + std::to_string(P.Y) + "/" + std::to_string(T.size());
    for (int32_t& u : U) u = Somme32(u, 100);
    L.push_back(X);
    E2 = E;
    // Comes last so that the listener receives the new X and Y, not the values passed in. A null
    // listener is allowed and is still copied to E2.
    if (E) E->Notifier(X, Y);
  }
  TypeMelange LireFichier(const std::u16string& Nom, TypeCouleur Couleur, std::vector<TypePoint>& Points) override {
    // Replaces whatever the caller's list contained.
    Points = {{1, 2, "un"}, {3, 4, "deux"}};
    TypeMelange m;
    m.Octet = static_cast<uint8_t>(Couleur);
    m.Entier = static_cast<int32_t>(Nom.size());
    m.Reel = 2.5;
    m.Texte = "fichier";
    m.Drapeau = true;
    // The first character is read only if there is one. For u"abc", Entier is 3 and the last
    // number 97.
    m.Quatre = {1, 2, 3, static_cast<uint16_t>(Nom.empty() ? 0 : Nom[0])};
    return m;
  }
  int64_t Compter(const TypeDouzeOctets& D, double R, int64_t Grand) override {
    // Widening D.A makes the whole sum 64-bit. {1, 2, 3}, 4.5 and 2^40 give 6 + 4 + 2^40.
    return Somme64(Somme64(int64_t(D.A) + D.B + D.C, PartieEntiere(R)), Grand);
  }
  TDateTime Lendemain(TDateTime Jour) override { return TDateTime(Jour.Valeur() + 1); }
  void Rien() override { ++FRien; }
  void Modifier(TObjetParametreEssai* O, TObjetParametreEssai*& Copie) override {
    // Written before the test on O, so that the out parameter is defined for a null object as
    // well.
    Copie = nullptr;
    if (!O) return;
    O->FValeur = Somme32(O->FValeur, O->FValeur);
    O->FTexte += "+";
    // Built with false, so no last reference frees it, and the service keeps no pointer to it: it
    // is up to the receiver. For O = (5, "a"), O becomes (10, "a+") and the copy is (11, "a+").
    Copie = new TObjetParametreEssai(false);
    Copie->FValeur = Somme32(O->FValeur, 1);
    Copie->FTexte = O->FTexte;
  }

  TypeVingt Ensembles(TypeJours Jours, TypeVingt Vingt, TypeSemaines& Semaines, TypeProduitsNorvel& Produits,
                      const TypeAvecEnsembles& R, TypeOuvres Ouvres) override {
    Semaines = Semaines + R.Semaines;
    // One element that depends on two counts: 2 Jours and 3 Ouvres add 32.
    Semaines.Inclure(static_cast<uint8_t>(Jours.Nombre() + 10 * Ouvres.Nombre()));
    Produits = R.Produits;
    if (Jours.Contient(TypeJour::Dimanche)) Produits.Inclure(PNV_OUTIL);
    TypeVingt r = Vingt + R.Vingt;
    // The remainder stays in 0..20: an Octet of 250 and a text of 3 bytes give 253 % 21 = 1.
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
  // The journal is not owned: it must outlive the listener, or be null to record nothing.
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
  // The added interface brings these methods in again through its own base. Overriding them here
  // and forwarding gives the same behaviour by either path.
  void Notifier(int32_t Valeur, const std::string& Texte) override { TEcouteurEssai::Notifier(Valeur, Texte); }
  void Compter(int32_t& Total) override { TEcouteurEssai::Compter(Total); }
  bool Terminer(const std::string& Motif) override {
    if (FJournal) FJournal->push_back(FNom + " fin " + Motif);
    // True only for an empty reason, so both results can be obtained; the journal is written in
    // either case.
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
  // Adds 10 where TEcouteurEssai adds 1, so a total tells which listeners were called: one of each
  // makes 11.
  void Compter(int32_t& Total) override { Total += 10; }
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(formateur, format);
    // FNotifications does not travel: an object read back keeps its own count.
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
