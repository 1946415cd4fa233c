// Helpers shared by the product's table descriptors.
#include "netbase/tables/OutilsTablesKC.h"

#include <memory>

#include "model/Ressources.h"
#include "netbase/NetBase.h"

namespace kc {

namespace {

// Gives the table descriptors their common tools: building an SQL structure from a plain
// description, resolving who made a change, checking stored enumeration values and finding a
// base's local services. Here one described column becomes a field object of the matching kind,
// which DeclarerStructureSQL hands to the structure before it builds the keys and indexes on it.
// The size is used for text columns alone, while the not-null rule is applied after the switch to
// whichever kind was made. Stored values out of range are refused by exception, whereas references
// report through a result the caller passes in.
std::unique_ptr<TStructureChamp> Colonne(const TColonneSQL& c) {
  std::unique_ptr<TStructureChamp> champ;
  switch (c.Genre) {
    case TypeColonneSQL::Cardinal: champ = std::make_unique<TStructureChampCardinal>(c.Nom); break;
    case TypeColonneSQL::Chaine: champ = std::make_unique<TStructureChampChaine>(c.Nom, c.Taille); break;
    case TypeColonneSQL::Reference: champ = std::make_unique<TStructureChampReference>(c.Nom); break;
    case TypeColonneSQL::Boolean: champ = std::make_unique<TStructureChampBoolean>(c.Nom); break;
    case TypeColonneSQL::Integer: champ = std::make_unique<TStructureChampInteger>(c.Nom); break;
    case TypeColonneSQL::Double: champ = std::make_unique<TStructureChampDouble>(c.Nom); break;
    case TypeColonneSQL::Date: champ = std::make_unique<TStructureChampDate>(c.Nom); break;
    case TypeColonneSQL::Couleur: champ = std::make_unique<TStructureChampCouleur>(c.Nom); break;
    case TypeColonneSQL::Domaine: champ = std::make_unique<TStructureChampDomaine>(c.Nom); break;
    case TypeColonneSQL::IntegerDynArray: champ = std::make_unique<TStructureChampIntegerDynArray>(c.Nom); break;
  }
  champ->FNullInterdit = c.NonNul;
  return champ;
}

}  // namespace

TXiClientServeur_* TableDuModifiant(TBaseXi* base, TypeGenreModifiant genre) {
  if (!base) return nullptr;
  // Any genre other than dmRessource leads to the user copies, so a new genre would need its own
  // branch here.
  if (genre == TypeGenreModifiant::dmRessource) return base->GetTableFromType<TXiRessource>();
  return base->GetTableFromType<TXiCopieUtilisateur>();
}

TypeGenreModifiant GenreModifiantLu(uint8_t stocke) {
  // Tested before the cast, so no value beyond the last genre enters the model. The byte is
  // unsigned, so the upper bound is enough.
  if (stocke > static_cast<uint8_t>(TypeGenreModifiant::dmRessource))
    throw EExceptionDeserialisationArticle(
        Format("Valeur hors bornes TypeGenreModifiant (%d)", {static_cast<int64_t>(stocke)}));
  return static_cast<TypeGenreModifiant>(stocke);
}

TypeModifiant ModifiantDepuisFichier(TBaseXi* base, TypeGenreModifiant genre, uint32_t ident,
                                     TXiClientServeur_* source, Intf<IResultat>& erreurs) {
  TypeModifiant m;
  // The genre is kept even if the ident finds nothing, so the reader still knows which kind of
  // author was recorded.
  m.Genre = genre;
  m.Numero = ResoudreReference(TableDuModifiant(base, genre), ident, true, source, erreurs, true, 0);
  return m;
}

uint32_t IdentModifiant(TBaseXi* base, const TypeModifiant& modifiant, TXiClientServeur_* source,
                        Intf<IResultat>& erreurs) {
  // The genre picks the table, so genre and number must belong together: the same number can mean
  // a user copy or a resource.
  return ResoudreReferenceNumero(TableDuModifiant(base, modifiant.Genre), modifiant.Numero, true, source, erreurs);
}

TypeGenreRessource GenreRessourceLu(uint32_t stocke) {
  // The higher bytes are dropped before the test: 0x0102 is read as 2, not refused as 258.
  const uint32_t octet = stocke & 0xFF;
  if (octet > static_cast<uint32_t>(TypeGenreRessource::Salle))
    throw EExceptionDeserialisationArticle(Format("Genre de ressource inconnu : %d", {static_cast<int64_t>(octet)}));
  return static_cast<TypeGenreRessource>(octet);
}

std::string TexteGenreRessource(TypeGenreRessource genre) {
  std::string nom;
  NomGenreRessource(genre, nom);
  return nom;
}

bool DeclarerStructureSQL(const TDescriptionSQL& d, std::map<std::string, TStructureTable*>& structures,
                          TStructureTable& structure) {
  structure.FNomTable = d.Table;
  // Columns go in first because the keys and indexes below look them up by name and keep pointers
  // to them.
  for (const TColonneSQL& c : d.Colonnes) structure.AjouterChamp(Colonne(c));
  // The key is fixed on "IDENT", so each description has to list a column of that name.
  structure.SetContraintePK(
      std::make_unique<TStructureContraintePK>(d.ClePrimaire, std::vector<TStructureChamp*>{structure.GetChampDepuisNom("IDENT")}));
  for (const TCleEtrangereSQL& fk : d.ClesEtrangeres) {
    // The target is found by Xi class name, not by SQL table name. Its "IDENT" column is fetched
    // at once, so the target must already have its columns when this runs.
    auto it = structures.find(fk.ClasseXi);
    if (it == structures.end() || !it->second) continue;
    structure.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(
        fk.Nom, structure.GetChampDepuisNom(fk.Colonne), it->second, it->second->GetChampDepuisNom("IDENT")));
  }
  for (const TIndexSQL& i : d.Index) {
    std::vector<TStructureChamp*> champs;
    // The order of the names is kept and becomes the column order of the index.
    for (const char* c : i.Colonnes) champs.push_back(structure.GetChampDepuisNom(c));
    structure.AjouterIndex(std::make_unique<TStructureIndex>(i.Nom, std::move(champs), i.Unique));
  }
  return true;
}

bool ChercherServiceLocalBase(const TBaseXi* base, const TGUID& iid, Intf<IInterface>& service) {
  // Cleared first, so that a failed search does not leave the caller with a service from an
  // earlier one.
  service = nullptr;
  auto* net = base ? dynamic_cast<TNetBase*>(base->BaseTrans()) : nullptr;
  TListeProxiesServicesAbstraite* locaux = net ? net->ProxiesLocaux() : nullptr;
  // Without a local list, the ordinary search over the base answers instead. The const_cast is
  // there because that search takes a non-const base.
  if (!locaux) return ChercherServiceXi(const_cast<TBaseXi*>(base), iid, service);
  auto* chercheur = dynamic_cast<IChercheurServices*>(locaux);
  // The search must both succeed and yield a non-null service, so true means the caller can use
  // the result. A list that cannot search gives false.
  return chercheur && chercheur->ChercherService(iid, service) && service;
}

}  // namespace kc
