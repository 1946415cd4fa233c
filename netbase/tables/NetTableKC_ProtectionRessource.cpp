// "PROTECTIONRESSOURCE".
#include "netbase/tables/NetTableKC_ProtectionRessource.h"

namespace kc {

namespace {
// Besides the reference to the resource, this table has a column for its genre, stored as text of
// the declared size 25. A longer genre text would need that size raised.
TDescriptionSQL DescriptionSQLProtectionRessource() {
  TDescriptionSQL d{"KAL_PROTECTIONRESSOURCE",
                    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                     {"GENRERESSOURCE", TypeColonneSQL::Chaine, 25, true},
                     {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true}},
                    "PK_KAL_PROTECTIONRESSOURCE",
                    {{"FK_PROTECTIONRESS_RESSOURCE", "IDENTRESSOURCE", "TXiRessource"},
                     {"FK_PROTECTIONRESS_USER", "IDENTUTILISATEUR", "TXiCopieUtilisateur"},
                     {"FK_PROTECTIONRESS_GRPUSER", "IDENTGROUPE", "TXiCopieGroupeUtilisateur"}},
                    {}};
  // Adds the columns that the user and group foreign keys above rely on.
  AjouterColonnesAdministre(d.Colonnes);
  return d;
}
}  // namespace

Intf<IResultat> TNetProtectionRessource::EnregistrementVersArticle(const TypeNetProtectionRessource& f,
                                                                   TypeProtectionRessource& a,
                                                                   TypeNetCommande commande) {
  // The genre is checked as a raw byte before it enters the article. It comes first, so a genre
  // that is refused by an exception stops the conversion before the shared part runs.
  a.GenreRessource = GenreRessourceLu(static_cast<uint8_t>(f.GenreRessource));
  // The shared base does the rest. It knows nothing of the genre, which is why this override
  // exists.
  return TNetProtectionArticle::EnregistrementVersArticle(f, a, commande);
}

Intf<IResultat> TNetProtectionRessource::ArticleVersEnregistrement(const TypeProtectionRessource& a,
                                                                   TypeNetProtectionRessource& f,
                                                                   TypeNetCommande commande, uint32_t numero) {
  // The base fills the holder and the resource first, and its result is kept so that the genre can
  // still be copied afterwards. The genre is therefore written whatever the base returns.
  Intf<IResultat> e = TNetProtectionArticle::ArticleVersEnregistrement(a, f, commande, numero);
  f.GenreRessource = a.GenreRessource;
  return e;
}

bool TNetProtectionRessource::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                   TStructureTable& s) {
  return kc::DeclarerStructureSQL(DescriptionSQLProtectionRessource(), structures, s);
}

void TNetProtectionRessource::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetProtectionRessource*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  // Exported as readable text, whereas the record itself keeps the enum value.
  RemplirColonne(s, "GENRERESSOURCE", TexteGenreRessource(f.GenreRessource));
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  // The holder is passed as one value made from the record, so that the three protection tables
  // share the code that fills its columns.
  RemplirColonnesAdministre(s, NetAdministreDe(f));
}

TDeclarationTable TInstanciateurProtectionRessource::Declaration() {
  TDeclarationTable d;
  d.Tag = "PROTECTIONRESSOURCE";
  d.ClasseXi = &typeid(TXiProtectionRessource);
  d.Courant = FabriqueNetXi<TNetProtectionRessource>();
  return d;
}

}  // namespace kc
