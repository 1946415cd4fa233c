#pragma once
// "PARVANEL", the table shared with the maker's other products: the links
// of users and groups to their accounts at the online service, from file
// version 10.0.0.0 on. The account's password stays scrambled.

#include "netbase/BaseUtilisateurs.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

class TNetParvanelCP : public TNetXiTransType<TypeParvanel, TypeNetParvanel> {
  KC_CLASSE(TNetParvanelCP, TNetXiTrans)

 public:
  using TNetXiTransType::TNetXiTransType;
  // The six stored fields one to one; Synchronise is left alone.
  Intf<IResultat> EnregistrementVersArticle(const TypeNetParvanel& f, TypeParvanel& a, TypeNetCommande) override {
    CopierChampsHomonymes(f, a);
    return nullptr;
  }
  Intf<IResultat> ArticleVersEnregistrement(const TypeParvanel& a, TypeNetParvanel& f, TypeNetCommande,
                                            uint32_t) override {
    CopierChampsHomonymes(a, f);
    return nullptr;
  }
};

}  // namespace kc
