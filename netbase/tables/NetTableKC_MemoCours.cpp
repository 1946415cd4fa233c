// "MEMOCOURS".
#include "netbase/tables/NetTableKC_MemoCours.h"

#include "model/Cours.h"

namespace kc {

// On a miss texte is left as it was, so a caller must test the result before using it.
bool TSuppressionTableMemoCoursAvant12_0_0::Chercher(uint32_t ident, std::string& texte) const {
  auto it = FMemos.find(ident);
  if (it == FMemos.end()) return false;
  texte = it->second;
  return true;
}

void TSuppressionTableMemoCoursAvant12_0_0::Executer(Intf<IResultat>&) {
  auto* cours = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiCours>() : nullptr;
  if (!cours) return;
  // Each pair holds the ident of a course and that of its memo, queued by AjouterEnAttente when
  // the course was read first.
  for (const auto& [identCours, identMemo] : FEnAttente) {
    std::string texte;
    const uint32_t numero = cours->NumeroDeIdent(identCours);
    // A pair whose course is no longer found, or whose memo was not in the file either, is passed
    // over without an error.
    if (numero == 0 || !Chercher(identMemo, texte)) continue;
    // Part of the read: the article is completed in place, not changed.
    TypeCours c = *cours->Donnees(numero);
    c.Memo = texte;
    cours->Remplacer(numero, &c);
  }
  // Emptied so that a second run does not set the same memos again over later changes.
  FEnAttente.clear();
}

TSuppressionTableMemoCoursAvant12_0_0* MemosCoursAvant12(TNetBaseTrans* base) {
  TDictionnaireConvertisseurs* c = base ? base->Convertisseurs() : nullptr;
  if (!c) return nullptr;
  // The pointer returned is not owned by the caller: the local reference ends here, so it is valid
  // only while the dictionary holds the store.
  Intf<IInterface> store = c->Get(TSuppressionTableMemoCoursAvant12_0_0::kNom);
  return dynamic_cast<TSuppressionTableMemoCoursAvant12_0_0*>(store.get());
}

void TNetMemoCours::LireEnregistrement(IFormatter* formateur, void* enregistrement) {
  // The base class must read first, since it fills the Ident and Texte that are then put in the
  // store.
  TNetXiKCTypeAncien::LireEnregistrement(formateur, enregistrement);
  const auto& m = *static_cast<const TypeNetMemoCours*>(enregistrement);
  if (TSuppressionTableMemoCoursAvant12_0_0* memos = MemosCoursAvant12(FBase)) memos->Ajouter(m.Ident, m.Texte);
}

TNetXi* TInstanciateurMemoCours::Instancier(TNetBaseTrans& base) {
  TypeVersion version = base.GetVersionFichier();
  // With no file version the current one decides. The test below is strict: 11.9.9 gets the table,
  // 12.0.0 gets null.
  if (version.Numeros.empty()) version = base.GetVersionCourante();
  if (!(version < TypeVersion{12, 0, 0})) return nullptr;
  TDeclarationTable d;
  d.Tag = "MEMOCOURS";
  d.Courant = FabriqueNetXi<TNetMemoCours>();
  TBaseXi* baseXi = base.BaseXi();
  d.Convertisseurs = [baseXi](TDictionnaireConvertisseurs& c, bool) {
    c.AjouterConvertisseurPostTable(
        TSuppressionTableMemoCoursAvant12_0_0::kNom,
        Intf<IInterface>(static_cast<IConvertisseurPostTable*>(Nouveau<TSuppressionTableMemoCoursAvant12_0_0>(baseXi))),
        {});
  };
  return kc::Instancier(base, d);
}

}  // namespace kc
