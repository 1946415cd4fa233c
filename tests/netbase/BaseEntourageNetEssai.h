/*
 * Sets up a model base of five tables and a network base over it, in which only journeys and staff
 * get a network table. Sites, civilities and user copies are filled directly in the model, so
 * references in the records have targets. A staff record passes through its own file structure,
 * copied field by field in each direction, while journeys use the generic network table as it is.
 * The model base must exist before the network base and must outlive it.
 */
#pragma once
// The model's journeys between sites and staff as network tables, for the
// tests and the fuzz target of table bodies: two sites, a civility and a
// user copy that the records may name. The staff's file record keeps its
// enumerations as Integers (any value is kept, as a byte).

#include <string>

#include "model/Personnels.h"
#include "model/TrajetsSites.h"
#include "tests/netbase/BaseNetEssai.h"

namespace essai_entourage {

using namespace kc;

struct TypeNetPersonnelEssai {
  uint32_t Ident = 0;
  int32_t Genre = 0;
  uint32_t NoTableExterne = 0;
  int32_t EspacePNet = 0;
  uint32_t NumeroCivilite = 0;
  std::string Nom;
  std::string Prenoms;
  std::string Email;
  std::string TelephoneFixe;
  TypeTelephonePortable TelephonePortable;
};
// Generic code sees only the fields listed here, so a field added to the structure must be added
// to this list and to both conversions.
BOOST_DESCRIBE_STRUCT(TypeNetPersonnelEssai, (),
                      (Ident, Genre, NoTableExterne, EspacePNet, NumeroCivilite, Nom, Prenoms, Email, TelephoneFixe,
                       TelephonePortable))

class TNetPersonnelEssai : public TNetXiType<TypePersonnel, TypeNetPersonnelEssai> {
 public:
  TNetPersonnelEssai(TNetBaseTrans* base, TXiPersonnel* xi) : TNetXiType(base, xi, "PERSONNELS", TypeVersion{1, 0}) {}
  void ConvertirVersXi(const TypeNetPersonnelEssai& f, TypePersonnel& x, int32_t, Intf<IResultat>&) override {
    x.Ident = f.Ident;
    // The cast to a byte keeps the low eight bits before the enumeration is formed: 258 becomes 2.
    // No check is made that the result is a declared enumerator.
    x.Genre = static_cast<TypeGenrePersonnel>(static_cast<uint8_t>(f.Genre));
    x.NoTableExterne = f.NoTableExterne;
    x.EspacePNet = static_cast<TypeEspacePointNet>(static_cast<uint8_t>(f.EspacePNet));
    x.NumeroCivilite = f.NumeroCivilite;
    x.Nom = f.Nom;
    x.Prenoms = f.Prenoms;
    x.Email = f.Email;
    x.TelephoneFixe = f.TelephoneFixe;
    x.TelephonePortable = f.TelephonePortable;
  }
  void ConvertirVersFichier(const TypePersonnel& x, TypeNetPersonnelEssai& f, bool, uint32_t,
                            Intf<IResultat>&) override {
    f.Ident = x.Ident;
    // Writes back the reduced value, so a Genre of 258 read from a file is written as 2.
    f.Genre = static_cast<int32_t>(x.Genre);
    f.NoTableExterne = x.NoTableExterne;
    f.EspacePNet = static_cast<int32_t>(x.EspacePNet);
    f.NumeroCivilite = x.NumeroCivilite;
    f.Nom = x.Nom;
    f.Prenoms = x.Prenoms;
    f.Email = x.Email;
    f.TelephoneFixe = x.TelephoneFixe;
    f.TelephonePortable = x.TelephonePortable;
  }
};

class TBaseXiEntourage : public TBaseXi {
 public:
  TBaseXiEntourage() : TBaseXi(0) {}
  TXiSite* FSites = nullptr;
  TXiCivilite* FCivilites = nullptr;
  TXiCopieUtilisateur* FCopies = nullptr;
  TXiTrajetSite* FTrajets = nullptr;
  TXiPersonnel* FPersonnels = nullptr;
  void CreerTables() override {
    FSites = AjouterNouvelleTable<TXiSite>();
    FCivilites = AjouterNouvelleTable<TXiCivilite>();
    FCopies = AjouterNouvelleTable<TXiCopieUtilisateur>();
    // Journeys take the sites' table and staff the two tables before it, so those pointers must
    // already be set; created earlier, they would receive null.
    FTrajets = AjouterNouvelleTable<TXiTrajetSite>(FSites);
    FPersonnels = AjouterNouvelleTable<TXiPersonnel>(FCivilites, FCopies);
  }
};

// Two sites, a civility and a user copy, which the records read may name.
struct TBaseEntourageNet {
  TBaseEntourageNet() {
    essai_net::TBaseNetEssai::Initialiser();
    Xi = TBaseXi::Creer<TBaseXiEntourage>();
    Net.reset(Nouveau<TNetBaseTrans>(Xi.get()));
    Trajets = Net->AjouterNouvelleNetDonnee<TNetXiType<TypeTrajetSite>>(Net.get(), Xi->FTrajets, "TRAJETSSITES",
                                                                        TypeVersion{1, 0});
    Personnels = Net->AjouterNouvelleNetDonnee<TNetPersonnelEssai>(Net.get(), Xi->FPersonnels);
    for (const char* nom : {"A", "B"}) {
      TypeSite site;
      site.Nom = nom;
      Xi->FSites->Creer(site);
    }
    TypeCivilite civilite{0, "M."};
    Xi->FCivilites->Creer(civilite);
    TypeCopieUtilisateur copie;
    copie.Nom = "Durand";
    Xi->FCopies->Creer(copie);
  }
  // The network base holds a pointer to the model base, so it goes first, whatever the order in
  // which the members are declared.
  ~TBaseEntourageNet() { Net.reset(); }
  TPossede<TBaseXiEntourage> Xi;
  TPossede<TNetBaseTrans> Net;
  TNetXiType<TypeTrajetSite>* Trajets = nullptr;
  TNetPersonnelEssai* Personnels = nullptr;
};

}  // namespace essai_entourage
