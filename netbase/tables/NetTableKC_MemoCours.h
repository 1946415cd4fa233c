#pragma once
// "MEMOCOURS": the memos of courses that files older than 12.0.0 kept in a
// table of their own. The table has no Xi table: its articles go into the
// memo store, where the older course readers take them. A course read
// before its memo (the memo section after the course section) has its memo
// set once the whole base is read.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "netbase/NetDonnee.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeMemoCours {
  uint32_t Ident = 0;
  std::string Texte;
};
BOOST_DESCRIBE_STRUCT(TypeMemoCours, (), (Ident, Texte))

struct TypeNetMemoCours {
  uint32_t Ident = 0;
  std::string Texte;
};
BOOST_DESCRIBE_STRUCT(TypeNetMemoCours, (), (Ident, Texte))

// The memo store: memo idents to their texts.
class TSuppressionTableMemoCoursAvant12_0_0
    : public TImplemente<TObjetInterfacable, IConvertisseurPostTable, IConvertisseurPostLecture> {
 public:
  static constexpr const char* kNom = "SuppressionTableMemoCoursAvant12_0_0";

  explicit TSuppressionTableMemoCoursAvant12_0_0(TBaseXi* base) : TImplemente(true), FBaseXiKC(base) {}
  void Ajouter(uint32_t ident, const std::string& texte) { FMemos[ident] = texte; }
  // False when the store has no memo of that ident.
  bool Chercher(uint32_t ident, std::string& texte) const;
  // A course read while the store lacked its memo.
  void AjouterEnAttente(uint32_t identCours, uint32_t identMemo) { FEnAttente.push_back({identCours, identMemo}); }

  void Executer(const std::type_info&, Intf<IResultat>&) override {}
  // Sets the memos of the courses read before them; a memo still missing
  // is dropped.
  void Executer(Intf<IResultat>& erreurs) override;

 private:
  TBaseXi* FBaseXiKC;
  std::map<uint32_t, std::string> FMemos;
  std::vector<std::pair<uint32_t, uint32_t>> FEnAttente;
};

// The store of the base being read; null when none.
TSuppressionTableMemoCoursAvant12_0_0* MemosCoursAvant12(TNetBaseTrans* base);

class TNetMemoCours : public TNetXiKCTypeAncien<TypeMemoCours, TypeNetMemoCours> {
  KC_CLASSE(TNetMemoCours, TNetXiKC)

 public:
  using TNetXiKCTypeAncien::TNetXiKCTypeAncien;
  // Each record read goes into the store.
  void LireEnregistrement(IFormatter* formateur, void* enregistrement) override;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetMemoCours&, TypeMemoCours&, TypeNetCommande) override {
    return nullptr;
  }
};

struct TInstanciateurMemoCours {
  // Registers the table and its store only for a file older than 12.0.0.
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
