#pragma once
// The product base: TNetBaseKC registers, in one fixed order, the holder of
// the parameter blocks ("PARAMBASE") with its twenty blocks, the product's
// network tables and the notifications, and so fixes the order of the DATA
// sections of a ".kal" file: "PARAMBASE", the tables of the list that exist
// for the file's version in list order, "NOTIFICATIONS".
//
// Registration rule: TablesBaseKC() lists every table tag in registration
// order; a tag's routine is the one its descriptor registers by tag
// (netbase/tables/TablesKC.h). A tag without descriptor yet registers
// nothing: its Xi table, like every table of the root left without a
// network table, lives in memory only, as for a table absent from an older
// file.
//
// TCustomInstanciateurBaseKC gives a product base its file object
// (TNetFichierParametresKC) and the product's formatter classes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "netbase/GestionBaseUtilisateurs.h"
#include "netbase/NetBase.h"
#include "netbase/ParametresBaseNet.h"

namespace kc {

class TBaseXiKC;
class TNetXi;
class TParametresBase;

// One parameter block of the product: its tag, the root's parameter object
// it wraps, and the block class that reads and writes it.
struct TEntreeBlocKC {
  const char* Tag;
  TParametresBase* (*Parametres)(TBaseXiKC& base);
  TPossede<TNetParametresBase> (*Creer)(TNetBaseTrans* base, const char* tag, TParametresBase* parametres);
};
// The twenty blocks in registration order.
const std::vector<TEntreeBlocKC>& BlocsBaseKC();

// The table tags in registration order (the order of the DATA sections).
const std::vector<std::string>& TablesBaseKC();

class TNetBaseKC : public TNetBaseTrans {
 public:
  TNetBaseKC(uint32_t cle, TBaseXiKC* baseXi, uint32_t options, Intf<IPersonnalisationNetBase> instanciateur,
             TGestionnaireInvocateursMultiples* gestionnaireOuverture);
  ~TNetBaseKC() override;

  // The inherited binding, then the base kept as the product's root.
  void SetBaseXi(TBaseXi* baseXi) override;
  // The blocks (through the inherited registration), the tables in list
  // order, then "NOTIFICATIONS".
  void DeclarerNetDonnees() override;
  // "PARAMBASE" and its twenty blocks.
  void DeclarerParametresBase() override;
  // The blocks that keep derived content bring it up to date.
  void AvantEcriture() override;

  TBaseXiKC* BaseXiKC() const { return FBaseXiKC; }
  TNetDonneeParametresBaseKC* DonneeParametres() const { return FDonneeParametres; }
  // The table registered under the tag; null when the file's version has
  // none or the tag has no descriptor yet.
  TNetXi* Table(const std::string& tag) const;

 private:
  void SurEvenement(TNetBase* base, TypeEvenementNetBase evenement);

  TBaseXiKC* FBaseXiKC = nullptr;
  TNetDonneeParametresBaseKC* FDonneeParametres = nullptr;
  std::map<std::string, TNetXi*> FTables;
  bool FAbonne = false;
};

// What a product base's instantiator gives it; the application's own
// instantiator supplies InstancierBase and the connection.
class TCustomInstanciateurBaseKC : public TCustomInstanciateurBase {
 public:
  using TCustomInstanciateurBase::TCustomInstanciateurBase;

  const TListeNetFormatterClass* CreerListeNetFormatterClass() override { return &ListeNetFormatterClassKC(); }
  Intf<IFichierNetBase> CreerFichierNetBase(TNetBase* base) override;
  // The version patchers of the product over the base's root, its product
  // and the version its file had; none without AvecPatcheurs.
  Intf<IListePatchsNetBase> GetListePatchs(TNetBase* base) override;
  virtual bool AvecPatcheurs() { return true; }
};

}  // namespace kc
