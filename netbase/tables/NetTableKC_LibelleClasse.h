#pragma once
// "LIBELLECLASSE" and "LIBELLESALLE": the long labels of classes and rooms,
// kept in tables of their own by files older than 11.0.0. Read only from
// such files (from 11.0.0 on neither table is declared): each non-empty
// label becomes the long label of its resource, through the resource
// service of its kind, and the article is dropped without a report.

#include <cstdint>
#include <string>

#include "app/langue/ChainesRessources.h"
#include "netbase/NetDonnee.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetLibelleClasse {
  uint32_t Ident = 0;
  uint32_t IdentClasse = 0;
  std::string NomComplet;
};
BOOST_DESCRIBE_STRUCT(TypeNetLibelleClasse, (), (Ident, IdentClasse, NomComplet))

struct TypeNetLibelleSalle {
  uint32_t Ident = 0;
  uint32_t IdentSalle = 0;
  std::string NomComplet;
};
BOOST_DESCRIBE_STRUCT(TypeNetLibelleSalle, (), (Ident, IdentSalle, NomComplet))

// The label handed to the class (or room) service; false when the label is
// empty, the resource unknown or the service missing or refusing.
bool ModifierLibelleLongClasse(TBaseXi* base, uint32_t identClasse, const std::string& libelle);
bool ModifierLibelleLongSalle(TBaseXi* base, uint32_t identSalle, const std::string& libelle);

inline Intf<IResultat> Abandon(const std::string& message) {
  return Intf<IResultat>(static_cast<IResultat*>(static_cast<TResultat*>(Nouveau<TErreurAbandonLectureArticle>(message))));
}

// Both tables: no Xi table; each record read moves its label.
template <class F, bool (*Modifier)(TBaseXi*, uint32_t, const std::string&)>
class TNetLibelleRessource : public TNetXiKCTypeAncien<F, F> {
 public:
  using TNetXiKCTypeAncien<F, F>::TNetXiKCTypeAncien;
  void LireEnregistrement(IFormatter* formateur, void* enregistrement) override {
    TNetXiKCTypeAncien<F, F>::LireEnregistrement(formateur, enregistrement);
    const auto& f = *static_cast<const F*>(enregistrement);
    if constexpr (requires { f.IdentClasse; })
      Modifier(this->FBaseXiKC, f.IdentClasse, f.NomComplet);
    else
      Modifier(this->FBaseXiKC, f.IdentSalle, f.NomComplet);
  }
  // Never an article of its own.
  Intf<IResultat> EnregistrementVersArticle(const F&, F&, TypeNetCommande) override {
    if constexpr (requires(const F& f) { f.IdentClasse; })
      return Abandon(rs::NetLibelleClasse_RS_ChampRessource());
    else
      return Abandon(rs::NetLibelleSalle_RS_ChampRessource());
  }
};

class TNetLibelleClasse : public TNetLibelleRessource<TypeNetLibelleClasse, &ModifierLibelleLongClasse> {
  KC_CLASSE(TNetLibelleClasse, TNetXiKC)

 public:
  using TNetLibelleRessource::TNetLibelleRessource;
};

class TNetLibelleSalle : public TNetLibelleRessource<TypeNetLibelleSalle, &ModifierLibelleLongSalle> {
  KC_CLASSE(TNetLibelleSalle, TNetXiKC)

 public:
  using TNetLibelleRessource::TNetLibelleRessource;
};

struct TInstanciateurLibelleClasse {
  // Registers the table only for a file older than 11.0.0.
  static TNetXi* Instancier(TNetBaseTrans& base);
};
struct TInstanciateurLibelleSalle {
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
