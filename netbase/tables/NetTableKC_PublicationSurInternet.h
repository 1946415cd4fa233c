#pragma once
// "PUBLICATIONSURINTERNET": the settings of the web publication, a tree of
// named, typed variables stored one per article (every file version). Its
// initial-article manager brings the tree in line with the program's
// default tree at each opening of a base: missing nodes created, nodes no
// user changed brought back to their defaults, the display modes of files
// older than 10.0.0 upgraded, nodes the program no longer knows removed.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/PublicationSurInternet.h"
#include "netbase/tables/OutilsTablesKC.h"

namespace kc {

struct TypeNetPublicationSurInternet {
  uint32_t Ident = 0;
  uint32_t IdentPere = 0;
  std::string Nom;
  uint32_t TypeVariable = 0;  // ordinal of TypeHttpVariable
  uint32_t Indice = 0;
  std::string Valeur;
  std::string ValeurParDefaut;
  bool Publie = false;
  bool Modifie = false;
};
BOOST_DESCRIBE_STRUCT(TypeNetPublicationSurInternet, (),
                      (Ident, IdentPere, Nom, TypeVariable, Indice, Valeur, ValeurParDefaut, Publie, Modifie))

// Every field copied; a type beyond the 27 known refuses the article. With
// a time-grid conversion manager, "HorairesGrille" and "HorairesPlanning"
// are re-based on the new grid while the file is read.
class TNetPublicationSurInternet
    : public TNetXiKCType<TypePublicationSurInternet, TypeNetPublicationSurInternet> {
  KC_CLASSE(TNetPublicationSurInternet, TNetXiKC)

 public:
  using TNetXiKCType::TNetXiKCType;
  Intf<IResultat> EnregistrementVersArticle(const TypeNetPublicationSurInternet& f, TypePublicationSurInternet& a,
                                            TypeNetCommande) override;
  Intf<IResultat> ArticleVersEnregistrement(const TypePublicationSurInternet& a, TypeNetPublicationSurInternet& f,
                                            TypeNetCommande, uint32_t) override;
  bool DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) override;
  void RemplirStructureSQL(TStructureTable& s, const void* enregistrement) override;
};

// A set of places read from a file, re-based from the old grid (places per
// day and per hour) to the current places per hour: each place p gives
// placesParHeure x (p mod ancienParJour) div ancienParHeure. False, the
// text left as it is, when the text is no valid bracketed set or a count is
// not positive.
bool RebaserHorairesPublication(std::string& valeur, int32_t ancienParJour, int32_t ancienParHeure,
                                int32_t placesParHeure);

// A default computed at each run instead of a fixed text.
enum class TypeDefautPublication : uint8_t {
  Fixe,
  NomEtablissement,
  HorairesGrille,
  HorairesPlanning,
  SequencesGrille,
  SequencesPlanning
};

// One node of the default tree, in the order the manager ensures them.
struct TNoeudPublicationParDefaut {
  int32_t Pere = -1;  // rank of the parent node in the tree; -1 at the root
  std::string Nom;
  uint32_t Indice = 0;
  TypeHttpVariable Type = TypeHttpVariable::TypeHttpCategorie;
  std::string Defaut;  // value text (empty for a category or a computed default)
  bool Publie = true;
  TypeDefautPublication Calcule = TypeDefautPublication::Fixe;
};

// The program's default tree, built once.
const std::vector<TNoeudPublicationParDefaut>& ArbrePublicationParDefaut();

class TGestionnaireArticlesInitiauxPublicationSurInternet : public TGestionnaireArticlesInitiauxKC {
 public:
  // `versionLue`: the file version as read (the program's for a new base).
  TGestionnaireArticlesInitiauxPublicationSurInternet(TBaseXi* base, TypeVersion versionLue)
      : TGestionnaireArticlesInitiauxKC(base), FVersionLue(std::move(versionLue)) {}
  // Nothing with `sansCreation`; otherwise the whole default tree ensured,
  // the upgrade of older files, the removal of obsolete nodes.
  void CreerArticlesObligatoires(bool sansCreation) override;

  // The article numbers the last run produced or confirmed.
  const std::set<uint32_t>& Attendus() const { return FAttendus; }

 private:
  // The node (parent ident, name, index) brought to `valeur` unless a user
  // changed it; created when missing. Its ident; 0 when it could not be
  // created.
  uint32_t AssurerVariable(uint32_t identPere, const std::string& nom, bool modifie, bool publie,
                           TypeHttpVariable type, const std::string& valeur, uint32_t indice);
  std::string DefautCalcule(TypeDefautPublication calcule) const;
  void MettreAJourAffichagesAnciens();
  void SupprimerObsoletes();

  TypeVersion FVersionLue;
  std::set<uint32_t> FAttendus;
};

struct TInstanciateurPublicationSurInternet {
  static TNetXi* Instancier(TNetBaseTrans& base);
};

}  // namespace kc
