/*
 * Reads and writes the archived resources by copying fields between a file record and its article,
 * with a check of the genre on the way in. The declaration ties the tag, the article table class
 * and the converter together, and Instancier builds the table handler from it. No older record
 * layout is declared.
 */
#pragma once
// "RESSOURCEHISTORIQUE": the archived resources of former years, from file
// version 12.0.0.0 on; both records hold the same fields.

#include <cstdint>
#include <string>

#include "model/HistoriqueNotes.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetRessourceHistorique {
  uint32_t Ident = 0;
  TypeGenreRessource Genre = TypeGenreRessource::Professeur;
  std::string Code;
  std::string Nom;
  std::string Prenom;
  bool ECTSAttributionParModule = false;
  bool ECTSAvecRattrapage = false;
  uint16_t ECTSNoteSeuilRattrapage = 0;
};
// Boost.Describe sees just the members listed here, so a field added to the struct must be added
// to this list too.
BOOST_DESCRIBE_STRUCT(TypeNetRessourceHistorique, (),
                      (Ident, Genre, Code, Nom, Prenom, ECTSAttributionParModule, ECTSAvecRattrapage,
                       ECTSNoteSeuilRattrapage))

// Copies every field; a genre beyond the last refuses the article.
class TNetRessourceHistorique : public TNetXiKCCopie<TypeRessourceHistorique, TypeNetRessourceHistorique> {
  KC_CLASSE(TNetRessourceHistorique, TNetXiKC)

 public:
  using TNetXiKCCopie::TNetXiKCCopie;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetRessourceHistorique& f, TypeRessourceHistorique& a,
                                            TypeNetCommande commande) override {
    // Called for its check alone, as the result is not used; it comes before the copy so that a
    // refused genre leaves the article untouched.
    GenreRessourceLu(static_cast<uint8_t>(f.Genre));
    return TNetXiKCCopie::EnregistrementVersArticle(f, a, commande);
  }
};

struct TInstanciateurRessourceHistorique {
  static TDeclarationTable Declaration() {
    TDeclarationTable d;
    d.Tag = "RESSOURCEHISTORIQUE";
    d.ClasseXi = &typeid(TXiRessourceHistorique);
    d.Courant = FabriqueNetXi<TNetRessourceHistorique>();
    d.PremiereVersion = TypeVersion{12, 0, 0, 0};
    return d;
  }
  static TNetXi* Instancier(TNetBaseTrans& base) { return kc::Instancier(base, Declaration()); }
};

}  // namespace kc
