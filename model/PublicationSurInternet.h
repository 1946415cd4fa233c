#pragma once
// The settings of the internet publication: a tree of named, typed
// variables (categories hold children, the others a value stored as text),
// and THttpChaine, which turns typed values into those texts and back:
// Booleans, numbers, colours, week sets and sets of numbers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/EnumSet.h"
#include "core/xi/Listes.h"
#include "core/xi/XiClientServeur.h"
#include "model/BaseXi.h"
#include "model/Couleur.h"
#include "model/Domaine.h"

namespace kc {

class TParametresConfiguration;
class TParametresSite;

enum class TypeHttpVariable : uint8_t {
  TypeHttpCategorie, TypeHttpCardinal, TypeHttpBoolean, TypeHttpString, TypeHttpColor,
  TypeHttpAlignment_Inutilise, TypeHttpFontStyles_Inutilise, TypeHttpDateTime, TypeHttpDomaine,
  TypeHttpTraduction, TypeHttpNote, TypeHttpEnsembleCardinal, TypeHttpLongNote, TypeHttpDouble,
  TypeHttpArrondi, TypeHttpEnsemble, TypeHttpIP, TypeHttpUrl, TypeHttpSetOf, TypeHttpDoubleNote,
  TypeHttpInteger, TypeHttpHtml, TypeHttpJSON, TypeHttpChaineBrute, TypeHttpElement,
  TypeHttpFichierBase64, TypeHttpEnsembleNombre
};
BOOST_DESCRIBE_ENUM(TypeHttpVariable, TypeHttpCategorie, TypeHttpCardinal, TypeHttpBoolean, TypeHttpString,
                    TypeHttpColor, TypeHttpAlignment_Inutilise, TypeHttpFontStyles_Inutilise, TypeHttpDateTime,
                    TypeHttpDomaine, TypeHttpTraduction, TypeHttpNote, TypeHttpEnsembleCardinal, TypeHttpLongNote,
                    TypeHttpDouble, TypeHttpArrondi, TypeHttpEnsemble, TypeHttpIP, TypeHttpUrl, TypeHttpSetOf,
                    TypeHttpDoubleNote, TypeHttpInteger, TypeHttpHtml, TypeHttpJSON, TypeHttpChaineBrute,
                    TypeHttpElement, TypeHttpFichierBase64, TypeHttpEnsembleNombre)

// What the publication shows of a course.
enum class TypeHttpContenuCours : uint8_t {
  HttpContenuCours_Matiere, HttpContenuCours_Enseignant, HttpContenuCours_Public, HttpContenuCours_Salle,
  HttpContenuCours_Ponderation, HttpContenuCours_Memo, HttpContenuCours_NumSeance, HttpContenuCours_Typologie,
  HttpContenuCours_Dates, HttpContenuCours_Horaires, HttpContenuCours_Site, HttpContenuCours_Programme,
  HttpContenuCours_Groupe, HttpContenuCours_Classe, HttpContenuCours_TD, HttpContenuCours_Option,
  HttpContenuCours_AutrePublic, HttpContenuCours_DemandeSalle, __HttpContenuCours_MotifAnnulationCours,
  HttpContenuCours_Etudiant, HttpContenuCours_PeriodeNotation
};

// The identifier text of a type ("TypeHttpCardinal"; value 11 reads
// "TypeHttpChampsDeBits"); empty for the types that have none.
std::string TypeHttpVariableEnTexte(TypeHttpVariable type);
// The tab that shows a course content: 3 teacher, 4 public, 5 room,
// 21 typology, 2 any other.
int32_t OngletDeContenuCours(TypeHttpContenuCours contenu);

// A set of the small numbers 0 to 87, in the stored 11-byte layout.
using TypeEnsembleOctets88 = EnumSet<uint8_t, 0, 87>;

// Text forms of the publication's values.
class THttpChaine {
 public:
  // The most numbers a list text may give: a range such as [0..4000000000]
  // would otherwise fill the memory.
  static constexpr size_t kMaxNombresListe = 1048576;

  static std::string BooleanToString(bool valeur);  // "true" / "false"
  // Decimal digits left-padded with "0" to the width; a longer number is
  // not cut.
  static std::string CardinalToString(uint32_t valeur, int32_t largeur = 0);
  // A 64-bit integer (blanks, sign, decimal, or hexadecimal after "$" or
  // "0x"): its low 32 bits; 0 when the text is no integer or is negative.
  static uint32_t StringToCardinal(std::string_view texte);
  // "#RRGGBB"; a system colour (negative) gives "#F0F0F0".
  static std::string TColorToString(TColor couleur);
  // Weeks 1 to 52 as 52 characters "0" / "1".
  static std::string TypeDomaineToString(const TypeDomaine& domaine);
  // "[1..3,5]": runs of two or more as first..last.
  static std::string EnsembleCardinalToString(const TypeEnsembleCardinal& ensemble);
  // The list text or the "0"/"1" text into a set (low 32 bits of each
  // number); false, with an empty set, when the list text is not valid.
  static bool StringToEnsembleCardinal(std::string_view texte, TypeEnsembleCardinal& ensemble);
  // The numbers 0 to 80 of the text; a list text that is not valid is read
  // as "0"/"1" characters numbered from 1 (its first 80 only).
  static void StringToTypeEnsemble(std::string_view texte, TypeEnsembleOctets88& ensemble);
  // The parser behind StringToEnsembleCardinal: a bracketed list of numbers
  // and ranges a..b, or else the positions (from 0) of the "1" characters.
  // False, with an empty list, for a bracketed text holding an item that is
  // not a non-negative integer, or that would give more than
  // kMaxNombresListe numbers.
  static bool ChaineEnListeNombres(std::string_view texte, std::vector<int64_t>& liste);
};

// --- the variable tree
struct TypePublicationSurInternet {
  uint32_t Ident = 0;
  uint32_t IdentPere = 0;  // Ident of the parent category; 0 at the root
  std::string Nom;
  TypeHttpVariable TypeVariable = TypeHttpVariable::TypeHttpCategorie;
  uint32_t Indice = 0;  // among siblings of one name
  std::string Valeur;
  std::string ValeurParDefaut;
  bool Publie = false;
  bool Modifie = false;
};
BOOST_DESCRIBE_STRUCT(TypePublicationSurInternet, (),
                      (Ident, IdentPere, Nom, TypeVariable, Indice, Valeur, ValeurParDefaut, Publie, Modifie))

class TXiPublicationSurInternet_Base : public TXiClientServeur<TypePublicationSurInternet> {
 public:
  TXiPublicationSurInternet_Base();
  void DeclarerReferencements() override;

  // The node (parent Ident, name, index); with an empty name and index 0,
  // the node whose Ident is `ident`. 0 when none.
  uint32_t ChercherVariable(uint32_t ident, const std::string& nom, uint32_t indice);
  // The Ident of that node when it is a category; else 0.
  uint32_t GetIdentCategorie(uint32_t identPere, const std::string& nom, uint32_t indice);
  // The node's value when it exists with that type; else "".
  std::string GetValeur(TypeHttpVariable type, uint32_t identPere, const std::string& nom, uint32_t indice);
  uint32_t GetValeurCardinal(uint32_t identPere, const std::string& nom, uint32_t indice);
  // The category "Espace" of that number at the root.
  uint32_t GetIdentEspace(uint32_t espace) { return GetIdentCategorie(0, "Espace", espace); }
  // "LongueurMotDePasse" of space 0. 0 when it or its space is missing:
  // a caller generating passwords must not take 0 as a length.
  uint32_t GetLongueurMotDePasse() { return GetValeurCardinal(GetIdentEspace(0), "LongueurMotDePasse", 0); }

  TIndexComparaison<TypePublicationSurInternet>* FIndexPereNomIndice;  // unique
};

class TXiPublicationSurInternet : public TXiPublicationSurInternet_Base {};

// Holds the publication table and the blocks it is read with.
class TRequetesPublicationSurInternet : public TRequetesXi {
 public:
  TRequetesPublicationSurInternet(TXiPublicationSurInternet* publication, TParametresSite* site,
                                  TParametresConfiguration* configuration)
      : FPublication(publication), FSite(site), FConfiguration(configuration) {}

  TXiPublicationSurInternet* FPublication;
  TParametresSite* FSite;
  TParametresConfiguration* FConfiguration;
};

}  // namespace kc
