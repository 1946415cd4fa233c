// "MODULENOTATIONHISTORIQUE".
#include "netbase/tables/NetTableKC_ModuleNotationHistorique.h"

namespace kc {

Intf<IResultat> TNetModuleNotationHistorique::EnregistrementVersArticle(const TypeNetModuleNotationHistorique& f,
                                                                        TypeModuleNotationHistorique& a,
                                                                        TypeNetCommande) {
  Intf<IResultat> e;
  CopierChampsHomonymes(f, a);
  // The record keeps the kind as a byte, so it is converted explicitly. This must come before the
  // next line, which needs the kind to look up the resource.
  a.GenreRessourceHistorique = GenreTableHistoriqueLu(f.GenreRessourceHistorique);
  // The ident alone is not enough to find the resource: the kind is passed along with it.
  a.NumeroRessource = RessourceHistoriqueLue(*this, FBaseXiKC, a.GenreRessourceHistorique, f.IdentRessource, e);
  return e;
}

Intf<IResultat> TNetModuleNotationHistorique::ArticleVersEnregistrement(const TypeModuleNotationHistorique& a,
                                                                        TypeNetModuleNotationHistorique& f,
                                                                        TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  CopierChampsHomonymes(a, f);
  // The kind goes back to its one-byte form for the file.
  f.GenreRessourceHistorique = static_cast<uint8_t>(a.GenreRessourceHistorique);
  // The lookup takes the kind from the article, as the enumeration, not from the byte just
  // written.
  f.IdentRessource = RessourceHistoriqueEcrite(*this, FBaseXiKC, a.GenreRessourceHistorique, a.NumeroRessource, e);
  return e;
}

}  // namespace kc
