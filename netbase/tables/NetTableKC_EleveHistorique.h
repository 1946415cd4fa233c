#pragma once
// "ELEVEHISTORIQUE": the archived students of former years, and
// "RELATIONHISTORIQUERESSOURCEELEVE": their archived memberships, each
// naming its resource and its student by a genre and an Ident in the table
// of that genre. Both from file version 12.0.0.0 on, without SQL structure.

#include <cstdint>
#include <string>

#include "model/HistoriqueNotes.h"
#include "netbase/tables/NetHelperKC_HistoriqueNotes.h"

namespace kc {

struct TypeNetEleveHistorique {
  uint32_t Ident = 0;
  std::string Nom;
  std::string NomJF;
  std::string Prenom;
  TDateTime DateNaissance;
  std::string NumeroNational;
};
BOOST_DESCRIBE_STRUCT(TypeNetEleveHistorique, (), (Ident, Nom, NomJF, Prenom, DateNaissance, NumeroNational))

class TNetEleveHistorique : public TNetXiKCCopie<TypeEleveHistorique, TypeNetEleveHistorique> {
  KC_CLASSE(TNetEleveHistorique, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
};

struct TypeNetRelationHistoriqueRessourceEleve {
  uint32_t Ident = 0;
  int32_t Annee = 0;
  TypeGenreTableHistorique GenreRessourceHistorique = TypeGenreTableHistorique::TH_Promo;
  uint32_t IdentRessource = 0;
  TypeGenreTableHistorique GenreEleveHistorique = TypeGenreTableHistorique::TH_Eleve;
  uint32_t IdentEleve = 0;
};
BOOST_DESCRIBE_STRUCT(TypeNetRelationHistoriqueRessourceEleve, (),
                      (Ident, Annee, GenreRessourceHistorique, IdentRessource, GenreEleveHistorique, IdentEleve))

// The resource in the table of its year-group genre, the student in that of
// its student genre, both required; a genre of the wrong side keeps no
// reference and reports "Table historique non prise en charge".
class TNetRelationHistoriqueRessourceEleve
    : public TNetXiKCType<TypeRelationHistoriqueRessourceEleve, TypeNetRelationHistoriqueRessourceEleve> {
  KC_CLASSE(TNetRelationHistoriqueRessourceEleve, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRelationHistoriqueRessourceEleve& f,
                                            TypeRelationHistoriqueRessourceEleve& a, TypeNetCommande) override {
    Intf<IResultat> e;
    a.Ident = f.Ident;
    a.Annee = f.Annee;
    a.GenreRessourceHistorique = f.GenreRessourceHistorique;
    a.GenreEleveHistorique = f.GenreEleveHistorique;
    a.NumeroRessource = ReferenceHistoriqueLue(*this, FBaseXiKC, f.GenreRessourceHistorique, false, f.IdentRessource, e);
    a.NumeroEleve = ReferenceHistoriqueLue(*this, FBaseXiKC, f.GenreEleveHistorique, true, f.IdentEleve, e);
    return e;
  }
  Intf<IResultat> ArticleVersEnregistrement(const TypeRelationHistoriqueRessourceEleve& a,
                                            TypeNetRelationHistoriqueRessourceEleve& f, TypeNetCommande,
                                            uint32_t) override {
    Intf<IResultat> e;
    f.Ident = a.Ident;
    f.Annee = a.Annee;
    f.GenreRessourceHistorique = a.GenreRessourceHistorique;
    f.GenreEleveHistorique = a.GenreEleveHistorique;
    f.IdentRessource =
        ReferenceHistoriqueEcrite(*this, FBaseXiKC, a.GenreRessourceHistorique, false, a.NumeroRessource, e);
    f.IdentEleve = ReferenceHistoriqueEcrite(*this, FBaseXiKC, a.GenreEleveHistorique, true, a.NumeroEleve, e);
    return e;
  }
};

struct TInstanciateurEleveHistorique {
  static TNetXi* Instancier(TNetBaseTrans& base) {
    return kc::Instancier(base, DeclarationHistorique<TNetEleveHistorique, TXiEleveHistorique>("ELEVEHISTORIQUE"));
  }
};

struct TInstanciateurRelationHistoriqueRessourceEleve {
  static TNetXi* Instancier(TNetBaseTrans& base) {
    return kc::Instancier(base, DeclarationHistorique<TNetRelationHistoriqueRessourceEleve,
                                                      TXiRelationHistoriqueRessourceEleve>(
                                    "RELATIONHISTORIQUERESSOURCEELEVE"));
  }
};

}  // namespace kc
