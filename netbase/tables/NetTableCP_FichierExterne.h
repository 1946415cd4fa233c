#pragma once
// "FICHIEREXTERNE", the table shared with the maker's other products: one
// article per external file (its kind, its path under the kind's root
// folder, its size and MD5). After its section is read from a file of the
// program's own three-number version, the external-file service undoes the
// file operations of an interrupted transaction; after it is written, the
// service forgets them.

#include <cstdint>
#include <string>

#include "model/FichiersExternes.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetFichierExterneCP {
  uint32_t Ident = 0;
  uint32_t Genre = 0;
  std::string CheminRelatif;  // under the kind's root folder
  int64_t Taille = 0;
  std::string Checksum;  // MD5, 32 upper-case hexadecimal digits
};
BOOST_DESCRIBE_STRUCT(TypeNetFichierExterneCP, (), (Ident, Genre, CheminRelatif, Taille, Checksum))

class TNetFichierExterneCP : public TNetXiTransType<TypeFichierExterne, TypeNetFichierExterneCP> {
  KC_CLASSE(TNetFichierExterneCP, TNetXiTrans)

 public:
  TNetFichierExterneCP(TNetBaseTrans* base, TXiClientServeur_* xi, std::string nom, TypeVersion premiereVersion)
      : TNetXiTransType(base, xi, std::move(nom), std::move(premiereVersion)),
        FXiFichierExterne(dynamic_cast<TXiFichierExterne*>(xi)) {}

  Intf<IResultat> EnregistrementVersArticle(const TypeNetFichierExterneCP& f, TypeFichierExterne& a,
                                            TypeNetCommande) override {
    CopierChampsHomonymes(f, a);
    return nullptr;
  }
  Intf<IResultat> ArticleVersEnregistrement(const TypeFichierExterne& a, TypeNetFichierExterneCP& f,
                                            TypeNetCommande, uint32_t) override {
    CopierChampsHomonymes(a, f);
    return nullptr;
  }
  // Unless the base is read from a stream: RollBack when the file's version
  // and the program's agree on their first three numbers.
  void ApresLecture(Intf<IResultat>& erreurs) override;
  // Unless the base writes a copy under another name:
  // SupprimerRollBackInformations.
  void ApresEcriture(Intf<IResultat>& erreurs) override;

  // The table's SQL structure (the shared tables have no SQL operations of
  // their own; these serve the export the same way).
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s);
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement);

 protected:
  TXiFichierExterne* FXiFichierExterne;
};

}  // namespace kc
