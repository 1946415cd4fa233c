#pragma once
// A small base for the tests and the fuzz target of table bodies with
// option sets and references by genre: the report-card templates (over the
// headers and signatures) and the history links of students to resources
// (over current and history students and resources, through the genre map),
// each with its network table over the record itself. One article of every
// target table exists, so that a read record may name number 1 of each.

#include "core/InitialisationCore.h"
#include "model/BaseXi.h"
#include "model/HistoriqueNotes.h"
#include "model/MaquettesBulletinReleve.h"
#include "netbase/Commandes.h"
#include "netbase/NetBase.h"
#include "netbase/NetXi.h"

namespace essai_net {

using namespace kc;

class TBaseXiNotationEssaiNet : public TBaseXi {
 public:
  TBaseXiNotationEssaiNet() : TBaseXi(0) {}
  void CreerTables() override {
    FEntetes = AjouterNouvelleTable<TXiEntete>();
    FSignatures = AjouterNouvelleTable<TXiSignature>();
    FBulletins = AjouterNouvelleTable<TXiMaquetteBulletin>(FEntetes, FSignatures);
    FEleves = AjouterNouvelleTable<TXiEleve>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr);
    FElevesHistorique = AjouterNouvelleTable<TXiEleveHistorique>();
    FRessources = AjouterNouvelleTable<TXiRessource>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr);
    FRessourcesHistorique = AjouterNouvelleTable<TXiRessourceHistorique>();
    FMembresHistorique = AjouterNouvelleTable<TXiRelationHistoriqueRessourceEleve>(
        FEleves, FElevesHistorique, FRessources, FRessourcesHistorique);
  }
  void DeclarerAssociationsGenres() override {
    AssociationsGenres()->Definir<TypeGenreTableHistorique>(
        {FEleves, FElevesHistorique, FRessources, FRessourcesHistorique});
  }

  TXiEntete* FEntetes = nullptr;
  TXiSignature* FSignatures = nullptr;
  TXiMaquetteBulletin* FBulletins = nullptr;
  TXiEleve* FEleves = nullptr;
  TXiEleveHistorique* FElevesHistorique = nullptr;
  TXiRessource* FRessources = nullptr;
  TXiRessourceHistorique* FRessourcesHistorique = nullptr;
  TXiRelationHistoriqueRessourceEleve* FMembresHistorique = nullptr;
};

struct TBaseNetNotationEssai {
  TBaseNetNotationEssai() {
    static const bool initialise = [] {
      InitialiserUnitesCore();
      InitialiserUnitesNetBase();
      return true;
    }();
    (void)initialise;
    Xi = TBaseXi::Creer<TBaseXiNotationEssaiNet>();
    Net.reset(Nouveau<TNetBaseTrans>(Xi.get()));
    Maquettes = Net->AjouterNouvelleNetDonnee<TNetXiType<TypeMaquetteBulletin>>(Net.get(), Xi->FBulletins,
                                                                               "MAQUETTESBULLETIN");
    Membres = Net->AjouterNouvelleNetDonnee<TNetXiType<TypeRelationHistoriqueRessourceEleve>>(
        Net.get(), Xi->FMembresHistorique, "RELATIONSHISTORIQUERESSOURCEELEVE");
    TypeEnteteCP e;
    e.Libelle = "Principal";
    Xi->FEntetes->SetNumeroEntetePrincipal(Xi->FEntetes->Creer(e));
    TypeEleve eleve;
    Xi->FEleves->Creer(eleve);
    TypeEleveHistorique ancien;
    Xi->FElevesHistorique->Creer(ancien);
    TypeRessource r;
    r.Genre = TypeGenreRessource::Classe;
    Xi->FRessources->Creer(r);
    TypeRessourceHistorique rh;
    Xi->FRessourcesHistorique->Creer(rh);
  }
  ~TBaseNetNotationEssai() { Net.reset(); }

  TPossede<TBaseXiNotationEssaiNet> Xi;
  TPossede<TNetBaseTrans> Net;
  TNetXiType<TypeMaquetteBulletin>* Maquettes = nullptr;
  TNetXiType<TypeRelationHistoriqueRessourceEleve>* Membres = nullptr;
};

}  // namespace essai_net
