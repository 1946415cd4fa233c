// "PUBLICATIONSURINTERNET" and the default tree of the web publication.
#include "netbase/tables/NetTableKC_PublicationSurInternet.h"

#include <array>
#include <optional>

#include "model/Etablissements.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresTemps.h"
#include "model/services/Publication_idl.h"
#include "netbase/ExceptionsNet.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/NetBase.h"
#include "core/text/Format.h"
#include "netbase/tables/DeclarationTableKC.h"

namespace kc {

namespace {

using TH = TypeHttpVariable;
// One more than the last valid number, since TypeHttpEnsembleNombre is itself accepted. An
// enumerator added after it would be refused on reading until this constant is moved to the new
// last one.
constexpr uint32_t kNombreTypesHttp = static_cast<uint32_t>(TH::TypeHttpEnsembleNombre) + 1;

// The index joins the name, the parent and the indice, the same three values by which
// ChercherVariable finds a node. IDENTPERE points back into this same tree, and no foreign key is
// declared for it.
const TDescriptionSQL kSQLPublication{"KAL_PUBLICATIONSURINTERNET",
                                      {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                       {"IDENTPERE", TypeColonneSQL::Reference},
                                       {"NOM", TypeColonneSQL::Chaine, 255, true},
                                       {"INDICE", TypeColonneSQL::Cardinal, 0, true},
                                       {"VALEUR", TypeColonneSQL::Chaine, 255},
                                       {"VALEURPARDEFAUT", TypeColonneSQL::Chaine, 255},
                                       {"TYPEVARIABLE", TypeColonneSQL::Chaine, 50},
                                       {"PUBLIE", TypeColonneSQL::Boolean},
                                       {"MODIFIE", TypeColonneSQL::Boolean}},
                                      "PK_KAL_PUBLICATIONSURINTERNET",
                                      {},
                                      {{"IX_KAL_PUBLICATIONSURINTERNET", {"NOM", "IDENTPERE", "INDICE"}, true}}};

}  // namespace

// --- the descriptor

bool RebaserHorairesPublication(std::string& valeur, int32_t ancienParJour, int32_t ancienParHeure,
                                int32_t placesParHeure) {
  // Only the set text the tree stores ("[...]") is re-based.
  if (ancienParJour <= 0 || ancienParHeure <= 0 || placesParHeure < 0 || !valeur.starts_with('[')) return false;
  // The text is parsed into a separate set and the result built in another, so a refusal leaves
  // valeur exactly as it was.
  TypeEnsembleCardinal places;
  if (!THttpChaine::StringToEnsembleCardinal(valeur, places)) return false;
  TypeEnsembleCardinal rebase;
  for (uint32_t p : places) {
    // Reduces the place to its position within the day. With 48 old places per day, place 50
    // becomes place 2.
    const int64_t place = static_cast<int64_t>(p) % ancienParJour;
    // Multiplies before dividing, because the division drops the remainder: from 4 places per hour
    // to 2, place 3 gives 2 * 3 / 4 = 1, while dividing first would give 0. Places 2 and 3 both
    // give 1, and the set keeps it once. The 64-bit type keeps the product from overflowing.
    rebase.Add(static_cast<uint32_t>(static_cast<int64_t>(placesParHeure) * place / ancienParHeure));
  }
  // Written back in the bracketed form that the guard at the top expects, so the text stays
  // readable by the same parser.
  valeur = THttpChaine::EnsembleCardinalToString(rebase);
  return true;
}

Intf<IResultat> TNetPublicationSurInternet::EnregistrementVersArticle(const TypeNetPublicationSurInternet& f,
                                                                      TypePublicationSurInternet& a, TypeNetCommande) {
  // Checked before anything is copied, so that no enum value is ever made from a number outside
  // the known types.
  if (f.TypeVariable >= kNombreTypesHttp)
    throw EExceptionDeserialisationArticle(
        Format("Valeur hors bornes TypeHttpVariable (%d)", {static_cast<int64_t>(f.TypeVariable)}));
  // Copies the fields that have the same name on both sides. The type is set separately, since it
  // is a number in the record and an enum in the article.
  CopierChampsHomonymes(f, a);
  a.TypeVariable = static_cast<TH>(f.TypeVariable);
  // These two nodes hold places, which depend on the time grid; the sequence nodes hold hours and
  // are not touched. Re-basing happens only while a grid conversion is attached to the base and
  // the time parameters are available. It concerns Valeur alone: ValeurParDefaut stays as read and
  // is compared with the current default later, in AssurerVariable.
  if (a.Nom == "HorairesGrille" || a.Nom == "HorairesPlanning")
    if (const TGestionConversionGrilleHoraire* conversion = GetGestionConversionGrilleHoraire(FBaseXi))
      if (TParametresTemps* temps = FBaseXiKC ? FBaseXiKC->ParametresTemps() : nullptr)
        // A malformed text is left as stored.
        RebaserHorairesPublication(a.Valeur, conversion->FPlacesParJourAConvertir,
                                   conversion->FPlacesParHeureAConvertir, temps->GetPlacesParHeure());
  return nullptr;
}

Intf<IResultat> TNetPublicationSurInternet::ArticleVersEnregistrement(const TypePublicationSurInternet& a,
                                                                      TypeNetPublicationSurInternet& f, TypeNetCommande,
                                                                      uint32_t) {
  // No re-basing on the way out: the article already uses the base's own grid, so the value is
  // written as it stands.
  CopierChampsHomonymes(a, f);
  f.TypeVariable = static_cast<uint32_t>(a.TypeVariable);
  return nullptr;
}

bool TNetPublicationSurInternet::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                      TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLPublication, structures, s);
}

void TNetPublicationSurInternet::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetPublicationSurInternet*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTPERE", f.IdentPere);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "INDICE", f.Indice);
  RemplirColonne(s, "VALEUR", f.Valeur);
  RemplirColonne(s, "VALEURPARDEFAUT", f.ValeurParDefaut);
  // The bound is tested again because this method works on the record and not on a converted
  // article. Here an unknown type gives an empty text, whereas reading throws.
  RemplirColonne(s, "TYPEVARIABLE",
                 f.TypeVariable < kNombreTypesHttp ? TypeHttpVariableEnTexte(static_cast<TH>(f.TypeVariable))
                                                   : std::string());
  RemplirColonne(s, "PUBLIE", f.Publie);
  RemplirColonne(s, "MODIFIE", f.Modifie);
}

TNetXi* TInstanciateurPublicationSurInternet::Instancier(TNetBaseTrans& base) {
  // The empty version sets no lower limit on the file version for this table.
  TDeclarationTable d = DeclarationTable<TNetPublicationSurInternet>(
      "PUBLICATIONSURINTERNET", typeid(TXiPublicationSurInternet), TypeVersion{});
  // A base without file version yet is a new one: the program's.
  TypeVersion lue = base.GetVersionFichier();
  // With the program's version put in its place, a new base is judged like a current file when the
  // manager decides whether old display settings need converting.
  if (lue.Numeros.empty()) lue = base.GetVersionCourante();
  // The version is captured by copy, so the factory does not depend on this local variable once
  // the function has returned.
  d.Gestionnaire = [lue](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxPublicationSurInternet>(b, lue));
  };
  return kc::Instancier(base, d);
}

// --- the default tree

namespace {

// Default of the PeriodeConsultation nodes, used both in the spaces' table and for the resource
// genres.
constexpr const char* kToutesSemaines = "1111111111111111111111111111111111111111111111111111";

// A cell of a column table: a value text, unpublished when `Np`; no value
// (no node) when null.
struct TCellule {
  // The test in ConstruireArbre is on the pointer and not on the text's length. The pointer is
  // kept without a copy, so the text has to outlive the table, as string literals do.
  const char* V = nullptr;
  bool Np = false;
};

// A tab: its kind (the node's index), label (none when null), position,
// published flag, password children, theme (none when negative), sub-tabs.
struct TOnglet {
  // Ends up as the indice of the "Onglet" node, which tells apart sibling tabs that share that
  // name. Two tabs of one kind under the same parent would therefore collide.
  uint32_t Genre;
  const char* Libelle;
  uint32_t Position;
  bool Np = false;
  bool MotDePasse = false;
  int32_t Theme = -1;
  // A vector of the type being defined is allowed since C++17. The default lets the tables leave
  // out the sub-tabs.
  std::vector<TOnglet> Sous = {};
};

// Builds the default tree as a flat list in which a node refers to its parent by position. A
// parent's position is known only after it was added, so parents come before their children, and
// CreerArticlesObligatoires relies on that order.
class TConstructeurArbre {
 public:
  std::vector<TNoeudPublicationParDefaut> Noeuds;

  // Returns the position and not a reference, because a later push_back may move the nodes in
  // memory. A parent of -1 makes the node a root.
  int32_t Ajouter(int32_t pere, const std::string& nom, uint32_t indice, TH type, std::string defaut, bool publie,
                  TypeDefautPublication calcule = TypeDefautPublication::Fixe) {
    Noeuds.push_back({pere, nom, indice, type, std::move(defaut), publie, calcule});
    return static_cast<int32_t>(Noeuds.size()) - 1;
  }
  int32_t Categorie(int32_t pere, const std::string& nom, uint32_t indice = 0, bool publie = true) {
    return Ajouter(pere, nom, indice, TH::TypeHttpCategorie, "", publie);
  }
  // This and the helpers below pair a node type with the matching THttpChaine conversion, so that
  // a value's text and its type cannot drift apart.
  void Booleen(int32_t pere, const std::string& nom, bool v, bool publie = true) {
    Ajouter(pere, nom, 0, TH::TypeHttpBoolean, THttpChaine::BooleanToString(v), publie);
  }
  void Cardinal(int32_t pere, const std::string& nom, uint32_t v, bool publie = true) {
    Ajouter(pere, nom, 0, TH::TypeHttpCardinal, THttpChaine::CardinalToString(v), publie);
  }
  void Chaine(int32_t pere, const std::string& nom, const std::string& v, bool publie = true) {
    Ajouter(pere, nom, 0, TH::TypeHttpString, v, publie);
  }
  void Couleur(int32_t pere, const std::string& nom, const char* v, bool publie = true) {
    Ajouter(pere, nom, 0, TH::TypeHttpColor, v, publie);
  }
  // Adds the tab, then its values, then its sub-tabs by recursion, which keeps the parent ahead of
  // its children at any depth.
  void Onglet(int32_t pere, const TOnglet& o) {
    const int32_t n = Categorie(pere, "Onglet", o.Genre, !o.Np);
    Cardinal(n, "Position", o.Position);
    if (o.Libelle) Chaine(n, "Libelle", o.Libelle);
    // A theme of 0 is valid and creates a node, as only negative values mean none.
    if (o.Theme >= 0) Cardinal(n, "Theme", static_cast<uint32_t>(o.Theme));
    // The tab gets both a switch, off by default, and the password text. The text node is
    // unpublished, unlike the switch.
    if (o.MotDePasse) {
      Booleen(n, "AvecMotDePasse", false);
      Chaine(n, "MotDePasse", "", false);
    }
    for (const TOnglet& s : o.Sous) Onglet(n, s);
  }
};

// The columns of the spaces' table, in the order of the root list.
constexpr std::array<uint32_t, 10> kEspaces = {0, 5, 1, 6, 13, 2, 7, 8, 9, 4};

// One row gives one node name with its type, and one cell per space. Cell c belongs to the space
// kEspaces[c], so cell 1 is for space 5 and cell 4 for space 13. Changing the order of kEspaces
// means reordering these cells and the arrays in OngletsEspaces too.
struct TLigneEspace {
  const char* Nom;
  TH Type;
  std::array<TCellule, 10> Cellules;
  // The parent is the category most recently created for the same space, so such a row must come
  // after the OngletParDefaut row and have cells only in columns where that row has one.
  bool SousOngletParDefaut = false;  // a child of the space's OngletParDefaut
};

// Shorthands for the table below: V is a published value, NP an unpublished one, and the
// underscore a cell without a node.
TCellule V(const char* v) { return {v, false}; }
TCellule NP(const char* v) { return {v, true}; }
const TCellule _{};

// The order of the rows is the order in which the nodes are added under a space. A name with a
// dot, such as ImageFond.Genre, is a single node name and creates no intermediate level.
std::vector<TLigneEspace> LignesEspaces() {
  // The cells that recur are named once here; the n at the end of tn and fn marks the unpublished
  // form.
  const TCellule t = V("true"), f = V("false"), tn = NP("true"), fn = NP("false");
  const TCellule h = V("http://"), un = V("1"), quatre = NP("4"), zero = NP("0"), semaines = NP(kToutesSemaines);
  // Used for the category row, where the cell only has to be non-null for the node to be created.
  const TCellule oui = V("");
  return {
      {"PublierAide", TH::TypeHttpBoolean, {tn, _, _, _, _, _, tn, tn, _, _}},
      {"Theme", TH::TypeHttpCardinal, {V("7"), _, V("11"), _, V("9"), V("6"), V("3"), V("5"), _, _}},
      {"CouleurPersonnalisee",
       TH::TypeHttpColor,
       {V("#98D9A5"), _, V("#C8AE71"), _, V("#CBA1E5"), V("#919DF2"), V("#D9968D"), V("#FFB266"), _, _}},
      {"ImageFond.Genre", TH::TypeHttpCardinal, {un, _, un, _, un, _, un, un, _, _}},
      {"ImageFond.Adresse", TH::TypeHttpString, {h, _, h, _, h, _, h, h, _, _}},
      {"NumeroGenreEspace",
       TH::TypeHttpCardinal,
       {V("0"), V("5"), V("1"), V("6"), V("13"), V("2"), V("7"), V("8"), V("9"), V("4")}},
      {"NumeroGenreRessource", TH::TypeHttpCardinal, {V("0"), V("0"), V("2"), V("2"), V("2"), _, _, _, V("8"), _}},
      {"AvecRecherche", TH::TypeHttpBoolean, {t, _, t, _, t, t, t, t, _, _}},
      {"AvecIdentification", TH::TypeHttpBoolean, {_, _, fn, _, t, _, _, _, _, _}},
      {"LongueurMotDePasse", TH::TypeHttpCardinal, {V("8"), _, _, _, _, _, _, _, _, _}},
      {"NumeroGenreRecherche", TH::TypeHttpCardinal, {un, _, V("3"), _, V("3"), _, V("3"), V("3"), _, _}},
      {"SaisieNomDansListe", TH::TypeHttpBoolean, {f, _, f, _, t, _, f, f, _, _}},
      {"EnteteRappelNom", TH::TypeHttpBoolean, {t, _, t, _, t, t, t, t, _, _}},
      {"EnteteNom",
       TH::TypeHttpString,
       {V("Espace Enseignants"), _, V("Espace Étudiants"), _, V("Espace Parents"), V("Espace Invités"),
        V("Espace Secrétariat"), V("Espace Appariteurs"), _, _}},
      {"OngletParDefaut", TH::TypeHttpCategorie, {oui, _, oui, _, oui, oui, oui, oui, _, _}},
      {"Onglet", TH::TypeHttpCardinal, {V("18"), _, V("18"), _, V("18"), V("18"), V("18"), V("18"), _, _}, true},
      {"SousOnglet", TH::TypeHttpCardinal, {V("18"), _, V("18"), _, V("18"), V("18"), V("18"), V("18"), _, _}, true},
      {"ActiverPeriodeConsultation", TH::TypeHttpBoolean, {fn, _, fn, _, fn, fn, _, _, _, _}},
      {"AvecChoixPeriodeCalendrier", TH::TypeHttpBoolean, {fn, _, fn, _, fn, fn, _, _, _, _}},
      {"PeriodeConsultation.Semaines", TH::TypeHttpCardinal, {quatre, _, quatre, _, quatre, quatre, _, _, _, _}},
      {"PeriodeConsultation.Semaines2", TH::TypeHttpCardinal, {quatre, _, quatre, _, quatre, quatre, _, _, _, _}},
      {"PeriodeConsultation.Genre", TH::TypeHttpCardinal, {zero, _, zero, _, zero, zero, _, _, _, _}},
      {"PeriodeConsultation.Ressource", TH::TypeHttpBoolean, {fn, _, fn, _, fn, fn, _, _, _, _}},
      {"PeriodeConsultation", TH::TypeHttpDomaine, {semaines, _, semaines, _, semaines, semaines, _, _, _, _}},
  };
}

// The tab trees of the spaces, by column.
std::array<std::vector<TOnglet>, 10> OngletsEspaces() {
  // Gives the bare flag a readable name in the long lists below.
  constexpr bool np = true;
  // Shared by the spaces 1 and 13, so an edit here changes both.
  const std::vector<TOnglet> mesDonneesEtudiant = {
      {0, "Mes données", 0, false, false, -1,
       {{0, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {24, "Cours annulés", 2, np},
        {14, "Relevé d'absences", 3, np}, {31, "Relevé de notes", 4, np}, {32, "Bulletin", 5, np},
        {38, "Suivi pluriannuel", 6, np}, {17, "Liste d'intervenants", 7, np}, {20, "Scolarité", 8},
        {19, "Informations personnelles", 9}, {1, "Compte", 10}}}};
  // Shared by the spaces 0 and 7, like the absences tab that follows.
  const TOnglet notation = {28, "Notation", 1, false, false, -1,
                            {{29, "Modules et services de notation", 0}, {30, "Saisie des notes", 1},
                             {31, "Relevé de notes", 2}, {32, "Bulletin", 3}, {33, "Saisie des appréciations", 4},
                             {34, "Résultats", 5}, {38, "Suivi pluriannuel", 6}}};
  const TOnglet absences = {25, "Absences", 2, false, false, -1,
                            {{13, "Saisie des absences", 0}, {14, "Relevé d'absences", 1}}};
  // Indexed by column and not by space number: o[3] describes the space 6, since kEspaces[3] is 6.
  std::array<std::vector<TOnglet>, 10> o;
  // Espace (0)
  o[0] = {{0, "Mes données", 0, false, false, -1,
           {{0, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {24, "Cours annulés", 2},
            {10, "Progressions", 3}, {6, "Indisponibilités par demi-journée", 4},
            {23, "Indisponibilités et voeux par pas horaire", 5}, {9, "Historique des demandes", 6},
            {19, "Informations personnelles", 7}, {1, "Compte", 8}}},
          notation,
          absences,
          {2, "Enseignants", 3, false, false, -1, {{2, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}}},
          {3, "Promotions", 4, false, false, -1,
           {{3, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {24, "Cours annulés", 2},
            {17, "Liste d'intervenants", 3}, {16, "Liste d'étudiants", 4}, {39, "Trombinoscope", 5}}},
          {4, "Étudiants", 5, false, false, -1,
           {{4, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {24, "Cours annulés", 2}}},
          {5, "Salles", 6, false, false, -1, {{5, "Emploi du temps", 0}, {12, "Salles libres", 1}}},
          {21, "Matières", 7, false, false, -1, {{21, "Emploi du temps", 0}}}};
  // Espace[5]
  o[1] = {{2, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {27, "Salles libres maintenant", 2}};
  // Espace[1]
  o[2] = mesDonneesEtudiant;
  // The additions go to the copy held in o[2], so the space 13, filled later from the same source,
  // gets only the first tab. Positions continue from 1 because the copied tab already has position
  // 0.
  o[2].push_back({4, "Étudiants", 1, false, false, -1,
                  {{4, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {24, "Cours annulés", 2, np},
                   {14, "Relevé d'absences", 3, np}, {17, "Liste d'intervenants", 4, np}}});
  o[2].push_back({3, "Promotions", 2, false, false, -1,
                  {{3, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {24, "Cours annulés", 2, np},
                   {17, "Liste d'intervenants", 3, np}}});
  o[2].push_back({2, "Enseignants", 3, np, false, -1,
                  {{2, "Emploi du temps", 0, np}, {11, "Récapitulatif des cours", 1, np}}});
  o[2].push_back({5, "Salles", 4, np, false, -1, {{5, "Emploi du temps", 0, np}}});
  o[2].push_back({21, "Matières", 5, np, false, -1, {{21, "Emploi du temps", 0, np}}});
  // Espace[6]
  o[3] = {{18, "Accueil", 0},          {24, "Cours annulés", 1},     {4, "Emploi du temps", 2},
          {27, "Salles libres maintenant", 3}, {31, "Relevé de notes", 4}, {14, "Relevé d'absences", 5},
          {11, "Récapitulatif des cours", 6},  {17, "Liste d'intervenants", 7, np}};
  // Espace[13]
  o[4] = mesDonneesEtudiant;
  // Espace[2]
  o[5] = {{2, "Enseignants", 0, np, true, -1,
           {{2, "Emploi du temps", 0, np}, {11, "Récapitulatif des cours", 1, np}}},
          {3, "Promotions", 1, false, true, -1,
           {{3, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {24, "Cours annulés", 2, np},
            {17, "Liste d'intervenants", 3, np}}},
          {4, "Étudiants", 2, np, true, -1,
           {{4, "Emploi du temps", 0, np}, {11, "Récapitulatif des cours", 1, np}, {24, "Cours annulés", 2, np}}},
          {5, "Salles", 3, false, true, -1, {{5, "Emploi du temps", 0}}},
          {21, "Matières", 4, np, true, -1, {{21, "Emploi du temps", 0, np}}}};
  // Espace[7]
  o[6] = {{0, "Mes données", 0, false, false, -1,
           {{9, "Historique des demandes", 0}, {19, "Informations personnelles", 1}, {1, "Compte", 2}}},
          notation,
          absences,
          {2, "Enseignants", 3, false, true, -1,
           {{2, "Emploi du temps", 0}, {23, "Indisponibilités et voeux", 1}, {11, "Récapitulatif des cours", 2},
            {24, "Cours annulés", 3}, {10, "Progressions", 4}}},
          {3, "Promotions", 4, false, true, -1,
           {{3, "Emploi du temps", 0}, {23, "Indisponibilités et voeux", 1}, {11, "Récapitulatif des cours", 2},
            {24, "Cours annulés", 3}, {17, "Liste d'intervenants", 4}, {16, "Liste d'étudiants", 5},
            {39, "Trombinoscope", 6}}},
          {4, "Étudiants", 5, false, true, -1,
           {{4, "Emploi du temps", 0}, {11, "Récapitulatif des cours", 1}, {24, "Cours annulés", 2}}},
          {5, "Salles", 6, false, false, -1,
           {{5, "Emploi du temps", 0}, {23, "Indisponibilités et voeux", 1}, {26, "Salles attitrées", 2},
            {22, "Salles à ouvrir ou à fermer", 3}, {36, "Planning des salles", 4}, {12, "Salles libres", 5}}},
          {21, "Matières", 7, false, false, -1, {{21, "Emploi du temps", 0}}}};
  // Espace[8]
  o[7] = {{0, "Mes données", 0, false, false, -1,
           {{26, "Salles attitrées", 0}, {22, "Salles à ouvrir ou à fermer", 1}, {36, "Planning des salles", 2},
            {19, "Informations personnelles", 3}, {1, "Compte", 4}}},
          {5, "Salles", 1, false, true, -1, {{5, "Emploi du temps", 0}, {12, "Salles libres", 1}}}};
  // Espace[9]
  o[8] = {{26, "Salles attitrées", 0}, {22, "Salles à ouvrir ou à fermer", 1}};
  // Espace[4]: no labels, a theme each.
  o[9] = {{2, nullptr, 0, false, false, 12},
          {3, nullptr, 1, false, false, 12},
          {4, nullptr, 2, false, false, 12},
          {5, nullptr, 3, false, false, 12}};
  return o;
}

// A display of a resource genre: its values, then its genres (index,
// position, published).
struct TGenreAffichage {
  // Used as the node's indice and written again as the value of its NumeroGenre child.
  uint32_t Genre;
  uint32_t Position;
  bool Np = false;
};

// Fills the category r of one resource genre. The parameter j is the genre's number, one of 0, 1,
// 2, 3 and 7, and the conditions on it are the only differences between the five subtrees.
void AjouterRessource(TConstructeurArbre& a, int32_t r, uint32_t j) {
  // The indice identifies the search node, while position gives its rank; the two differ, as the
  // search with indice 1 has position 0.
  const auto recherche = [&](uint32_t indice, bool publie, uint32_t position, uint32_t genre, const char* intitule) {
    const int32_t n = a.Categorie(r, "Recherche", indice, publie);
    a.Cardinal(n, "Position", position);
    a.Cardinal(n, "NumeroGenreRecherche", genre);
    a.Chaine(n, "IntituleRecherche", intitule);
  };
  // Adds nodes at two levels: the secondary search gets its own category, but AfficherPartition
  // goes directly under the resource.
  const auto secondaire = [&] {
    const int32_t n = a.Categorie(r, "RechercheSecondaire", 1);
    a.Cardinal(n, "Position", 0);
    a.Cardinal(n, "NumeroGenreRecherche", 1);
    a.Booleen(r, "AfficherPartition", true, false);
  };
  recherche(1, true, 0, 1, "Saisie du nom");
  // Genre 2 ends up with the name search alone, genre 1 with three searches, and the genres 0, 3
  // and 7 with two.
  if (j != 2) recherche(0, true, 1, 0, "Saisie du code");
  if (j == 1) recherche(2, false, 2, 2, "Saisie du libellé long");
  if (j == 1 || j == 2) secondaire();
  // Uses the same condition as the secondary search above; the two have to change together, or the
  // choice would be offered without a search behind it.
  a.Booleen(r, "AvecChoixRechercheSecondaire", j == 1 || j == 2, false);
  a.Booleen(r, "SaisieNomDansListe", false);
  a.Booleen(r, "AfficherDomainePresence", true);
  a.Booleen(r, "NePasAfficherSequences", false);
  a.Booleen(r, "DebutJournee", true);
  a.Booleen(r, "FinJournee", true);
  a.Booleen(r, "NePasAfficherDemiJournee", false);
  a.Booleen(r, "AvecLibelleLongSurBandeau", j == 3, false);
  a.Booleen(r, "AfficherLibelleLongSurBandeau", false, false);
  a.Booleen(r, "AfficherZonesIndisponibilites", j != 2);
  a.Booleen(r, "AvecChoixPeriodeCalendrier", false);
  // Genre 2 gets none of the consultation period nodes. In the other genres the switch is
  // published and its details are not.
  if (j != 2) {
    a.Booleen(r, "ActiverPeriodeConsultation", true);
    a.Cardinal(r, "PeriodeConsultation.Semaines", 4, false);
    a.Cardinal(r, "PeriodeConsultation.Semaines2", 4, false);
    a.Cardinal(r, "PeriodeConsultation.Genre", 0, false);
    a.Booleen(r, "PeriodeConsultation.Ressource", j == 1, false);
    a.Ajouter(r, "PeriodeConsultation", 0, TH::TypeHttpDomaine, kToutesSemaines, false);
  }
  a.Cardinal(r, "GenreCouleurCours", 0, false);
  a.Booleen(r, "AvecExportICAL", false);
  const int32_t contenus = a.Categorie(r, "Contenus", 0, false);
  // Both lists hold the same 13 genres and only their order differs, which decides the positions.
  // Genre 2 is third for j = 1 and so gets position 3, but it gets position 5 for the others.
  const std::vector<uint32_t> genresContenus = j == 1 ? std::vector<uint32_t>{9, 8, 2, 0, 1, 16, 3, 10, 4, 5, 6, 7, 11}
                                                      : std::vector<uint32_t>{9, 8, 0, 1, 2, 16, 3, 10, 4, 5, 6, 7, 11};
  for (size_t i = 0; i < genresContenus.size(); ++i) {
    const int32_t g = a.Categorie(contenus, "Genre", genresContenus[i]);
    a.Cardinal(g, "Position", static_cast<uint32_t>(i + 1));
  }
  struct TAffichage {
    uint32_t Indice;
    std::vector<std::pair<const char*, TCellule>> Valeurs;  // name, value (Afficher...: Boolean)
    std::vector<TGenreAffichage> Genres;
  };
  constexpr bool np = true;
  // The three displays have the indices 0, 2 and 3, which MettreAJourAffichagesAnciens also lists
  // by hand. A display added here for old files to convert must be added there as well.
  const std::vector<TAffichage> affichages = {
      {0,
       {{"NumeroAffichage", V("0")}, {"NombreGenresEditable", NP("10")}, {"PositionGenreEditable", NP("0")}},
       {{8, 1, np}, {0, 2}, {1, 3}, {2, 4}, {16, 5, np}, {3, 6}, {10, 7, np}, {4, 8, np}, {5, 9, np}, {6, 10, np},
        {7, 11, np}, {11, 12, np}}},
      {2,
       {{"NumeroAffichage", V("2")},
        {"AfficherCoursNonPlace", V("true")},
        {"AfficherEnseignantCivilite", NP("true")},
        {"AfficherSalleLibelleLong", NP("true")},
        {"NombreGenresEditable", NP(j == 3 ? "9" : "10")},
        {"PositionGenreEditable", NP("1")}},
       {{9, 1}, {0, 2}, {1, 3}, {2, 4}, {16, 5, np}, {3, 6}, {10, 7, np}, {4, 8}, {5, 9}, {6, 10}, {7, 11},
        {11, 12, np}}},
      {3,
       {{"NumeroAffichage", V("3")}, {"NombreGenresEditable", NP(j == 3 ? "8" : "9")}, {"PositionGenreEditable", NP("0")}},
       {{0, 1}, {1, 2}, {2, 3}, {16, 4, np}, {3, 5}, {4, 6, np}, {5, 7, np}, {10, 8, np}, {7, 9, np}, {11, 10, np}}},
  };
  for (const TAffichage& d : affichages) {
    const int32_t n = a.Categorie(r, "Affichage", d.Indice);
    // The type is derived from the name: AfficherCoursNonPlace starts with "Afficher" and becomes
    // a boolean, while NumeroAffichage does not and becomes a cardinal. A new boolean value has to
    // follow that naming.
    for (const auto& [nom, v] : d.Valeurs)
      a.Ajouter(n, nom, 0, std::string_view(nom).starts_with("Afficher") ? TH::TypeHttpBoolean : TH::TypeHttpCardinal,
                v.V, !v.Np);
    for (const TGenreAffichage& g : d.Genres) {
      // Under the resource genre 7, the genre 0 is unpublished in all the displays whatever the
      // table says. The node and its children are still created.
      const bool publie = !g.Np && !(j == 7 && g.Genre == 0);
      const int32_t ng = a.Categorie(n, "Genre", g.Genre, publie);
      a.Cardinal(ng, "Position", g.Position);
      a.Cardinal(ng, "NumeroGenre", g.Genre);
      // Only the genres 0 to 3 and 16 have this setting. The default "[4]" is the text of a set
      // that contains just 4.
      if (g.Genre <= 3 || g.Genre == 16)
        a.Ajouter(ng, "ParametreAffichage", 0, TH::TypeHttpEnsembleCardinal, "[4]", true);
    }
  }
}

// Creates the root categories first, keeping their positions, and then fills them one after the
// other. The order of the roots is thus fixed here, independently of the order in which their
// contents are added.
std::vector<TNoeudPublicationParDefaut> ConstruireArbre() {
  TConstructeurArbre a;
  // Root categories, in their order.
  const int32_t divers = a.Categorie(-1, "Divers");
  const int32_t accueil = a.Categorie(-1, "PageAccueil");
  std::array<int32_t, 10> espaces{};
  // Keeps espaces[c] in line with column c of the two tables used below.
  for (size_t i = 0; i < kEspaces.size(); ++i) espaces[i] = a.Categorie(-1, "Espace", kEspaces[i]);
  const int32_t planning = a.Categorie(-1, "PlanningGeneral");
  const int32_t personnel = a.Categorie(-1, "Personnel");
  // The same genre numbers are repeated in MettreAJourAffichagesAnciens, so the two lists must
  // stay equal.
  constexpr std::array<uint32_t, 5> kGenres = {0, 1, 2, 3, 7};
  std::array<int32_t, 5> ressources{};
  for (size_t i = 0; i < kGenres.size(); ++i) ressources[i] = a.Categorie(-1, "Ressource", kGenres[i]);
  struct TOngletGeneral {
    uint32_t Indice;
    bool AvecRecherche;
    uint32_t Genre;
  };
  constexpr TOngletGeneral kOngletsGeneraux[] = {{0, false, 0}, {1, false, 0}, {2, true, 0}, {3, true, 1},
                                                 {4, true, 2},  {5, true, 3},  {21, true, 7}};
  std::vector<int32_t> ongletsGeneraux;
  // Filled in step with kOngletsGeneraux, so that one index serves both when the values are added
  // at the end.
  for (const TOngletGeneral& o : kOngletsGeneraux) ongletsGeneraux.push_back(a.Categorie(-1, "OngletGeneral", o.Indice));

  // Divers
  a.Ajouter(divers, "NomEtablissement", 0, TH::TypeHttpString, "", true, TypeDefautPublication::NomEtablissement);

  // PageAccueil
  a.Chaine(accueil, "TexteIntroductif", "");
  a.Booleen(accueil, "AvecEnteteHauteurFixe", true);
  a.Cardinal(accueil, "EnteteHauteurFixe", 150);
  a.Cardinal(accueil, "EnteteHauteurPourcentage", 10);
  a.Couleur(accueil, "Entete.CouleurFond", "#EAE5DD");
  a.Couleur(accueil, "NomEtablissementCouleurTexte", "#FFFFFF");
  a.Cardinal(accueil, "NomEtablissementTailleTexte", 26);
  a.Chaine(accueil, "AdresseLogoEtablissement", "http://");
  a.Cardinal(accueil, "ImageFond.Genre", 1);
  a.Chaine(accueil, "ImageFond.Adresse", "http://");
  struct TAccesEspace {
    uint32_t Indice;
    const char* Nom;
    uint32_t Position;
  };
  // The first number is the space's own number and the last its rank on the home page: the space 7
  // comes second, and the space 1 fourth.
  constexpr TAccesEspace kAcces[] = {{0, "Espace Enseignants", 1}, {7, "Espace Secrétariat", 2},
                                     {8, "Espace Appariteurs", 3}, {1, "Espace Étudiants", 4},
                                     {13, "Espace Parents", 5},    {2, "Espace Invités", 6}};
  for (const TAccesEspace& e : kAcces) {
    const int32_t n = a.Categorie(accueil, "AccesEspace", e.Indice);
    a.Chaine(n, "NomEspace", e.Nom);
    a.Cardinal(n, "NumeroGenreEspace", e.Indice);
    a.Cardinal(n, "Position", e.Position);
    a.Chaine(n, "TexteInformatif", "");
  }

  // The spaces: their values, then their tab trees.
  const std::vector<TLigneEspace> lignes = LignesEspaces();
  const std::array<std::vector<TOnglet>, 10> onglets = OngletsEspaces();
  for (size_t c = 0; c < kEspaces.size(); ++c) {
    // Reset for each space, so that a default tab is never attached to the category of the
    // preceding space.
    int32_t ongletParDefaut = -1;
    for (const TLigneEspace& l : lignes) {
      const TCellule& v = l.Cellules[c];
      // An empty cell creates no node, which is how a row can apply to some spaces only.
      if (!v.V) continue;
      const int32_t pere = l.SousOngletParDefaut ? ongletParDefaut : espaces[c];
      const int32_t n = a.Ajouter(pere, l.Nom, 0, l.Type, v.V, !v.Np);
      // OngletParDefaut is the only category row, and its node becomes the parent for the Onglet
      // and SousOnglet rows. Another category row placed between them would take over that role.
      if (l.Type == TH::TypeHttpCategorie) {
        a.Noeuds[static_cast<size_t>(n)].Defaut.clear();
        ongletParDefaut = n;
      }
    }
    for (const TOnglet& o : onglets[c]) a.Onglet(espaces[c], o);
  }

  // PlanningGeneral and Personnel.
  a.Booleen(planning, "ConserverNumerosCalendaires", true);
  a.Cardinal(planning, "GenreLibelleGrille", 0);
  // The text given here is not used for a computed default: the last argument makes
  // CreerArticlesObligatoires ask DefautCalcule for the value, as it depends on the open base. The
  // three nodes below work the same way.
  a.Ajouter(planning, "HorairesGrille", 0, TH::TypeHttpEnsembleCardinal, "", false,
            TypeDefautPublication::HorairesGrille);
  a.Ajouter(planning, "HorairesPlanning", 0, TH::TypeHttpEnsembleCardinal, "", false,
            TypeDefautPublication::HorairesPlanning);
  a.Ajouter(planning, "SequencesGrille", 0, TH::TypeHttpEnsembleCardinal, "", false,
            TypeDefautPublication::SequencesGrille);
  a.Ajouter(planning, "SequencesPlanning", 0, TH::TypeHttpEnsembleCardinal, "", false,
            TypeDefautPublication::SequencesPlanning);
  a.Booleen(planning, "LimiterAccesContenusDeCours", false);
  a.Booleen(personnel, "AvecExportICAL", true);

  // The resource genres.
  for (size_t i = 0; i < kGenres.size(); ++i) AjouterRessource(a, ressources[i], kGenres[i]);

  // OngletGeneral[i]
  for (size_t i = 0; i < ongletsGeneraux.size(); ++i) {
    a.Booleen(ongletsGeneraux[i], "AvecRecherche", kOngletsGeneraux[i].AvecRecherche);
    a.Cardinal(ongletsGeneraux[i], "NumeroGenreRessource", kOngletsGeneraux[i].Genre);
  }
  // The explicit move matters: Noeuds is a member of a local object, not a local itself, so a
  // plain return would copy the whole list.
  return std::move(a.Noeuds);
}

}  // namespace

const std::vector<TNoeudPublicationParDefaut>& ArbrePublicationParDefaut() {
  // Built at the first call and kept for the life of the program, so the returned reference stays
  // valid. Nothing in it may depend on a particular base; that is left to the computed defaults.
  static const std::vector<TNoeudPublicationParDefaut> arbre = ConstruireArbre();
  return arbre;
}

// --- the manager

uint32_t TGestionnaireArticlesInitiauxPublicationSurInternet::AssurerVariable(uint32_t identPere,
                                                                              const std::string& nom, bool modifie,
                                                                              bool publie, TypeHttpVariable type,
                                                                              const std::string& valeur,
                                                                              uint32_t indice) {
  // Finds or creates one node and returns its ident, or 0 if it could not be ensured. The table's
  // searches take the parent's ident but return an article number, so both kinds of key are in
  // play and must not be mixed.
  TXiPublicationSurInternet* table = FBaseXiKC->XiPublicationSurInternet();
  if (const uint32_t numero = table->ChercherVariable(identPere, nom, indice)) {
    const TypePublicationSurInternet& v = *table->Donnees(numero);
    // A node of another type is left alone for this run.
    if (v.TypeVariable != type) return v.Ident;
    // Entered by number, not by ident. SupprimerObsoletes removes what is missing from this set,
    // so a node must be entered before the next line returns early for a user's change.
    FAttendus.insert(numero);
    // A changed node keeps its published flag as well as its value; neither is compared with the
    // program's.
    if (v.Modifie || modifie) return v.Ident;
    // A node no user changed carries the program's current default and
    // published flag; the services are called only where something differs.
    const bool changerPublie = v.Publie != publie;
    // Either text is enough to trigger the update, so a node whose value is right but whose
    // default is outdated is also handled.
    const bool changerValeur = v.Valeur != valeur || v.ValeurParDefaut != valeur;
    // Copied beforehand because v refers to data inside the table, which the service calls below
    // may alter.
    const uint32_t ident = v.Ident;
    if (changerPublie || changerValeur) {
      Intf<IServicePublicationSurInternet> service = ServiceBase<IServicePublicationSurInternet>(FBaseXiKC);
      if (!service) return ident;
      try {
        // The final false, here and in the next call, keeps the node from counting as changed by a
        // user. With true, later program defaults would no longer reach it.
        if (changerPublie) service->ModifierPublie(numero, publie, false);
        if (changerValeur) service->ModifierValeur(numero, valeur, false);
      } catch (const std::exception&) {
        // Tried again at the next opening.
      }
    }
    return ident;
  }
  Intf<IServicePublicationSurInternet> service = ServiceBase<IServicePublicationSurInternet>(FBaseXiKC);
  // Without the service nothing can be created, and the 0 makes the caller skip the node's whole
  // subtree.
  if (!service) return 0;
  try {
    uint32_t cree = 0;
    service->Creer(identPere, nom, indice, valeur, type, cree, publie, modifie);
    // The new number is not taken on trust: it must be non-zero and the article must really be in
    // the table before its ident is used as a parent.
    if (cree == 0 || !table->ArticleExiste(cree)) return 0;
    FAttendus.insert(cree);
    // Creer delivers a number, whereas the children need their parent's ident.
    return table->IdentDeNumero(cree);
  } catch (const std::exception&) {
    // One failed creation does not stop the others: the error becomes a 0 and the loop over the
    // tree goes on.
    return 0;
  }
}

// Computes the defaults that depend on the open base. The lists are written by the same
// THttpChaine functions that read them, so the text can be parsed again.
std::string TGestionnaireArticlesInitiauxPublicationSurInternet::DefautCalcule(TypeDefautPublication calcule) const {
  TBaseXiKC& b = *FBaseXiKC;
  switch (calcule) {
    case TypeDefautPublication::Fixe:
      // Fixed nodes carry their text in the tree, and CreerArticlesObligatoires does not call this
      // method for them.
      return {};
    case TypeDefautPublication::NomEtablissement: {
      TXiEtablissement* etablissements = b.XiEtablissement();
      const uint32_t courant = etablissements->NumeroEtablissementPrincipal();
      // Uses the main establishment's name, and the default name if there is no main establishment
      // or its article no longer exists.
      return courant != 0 && etablissements->ArticleExiste(courant) ? etablissements->Donnees(courant)->Nom
                                                                    : TXiEtablissement::GetNomParDefaut();
    }
    case TypeDefautPublication::HorairesGrille:
    case TypeDefautPublication::HorairesPlanning: {
      // The last place of the day bounds the visible places. If it is 47, the places -1 and 48 are
      // dropped and 47 is kept. The sign is tested before the cast, since -1 would turn into a
      // huge unsigned number.
      const int32_t derniere = b.ParametresTemps()->GetDernierePlaceJour();
      const TypeEnsembleInteger visibles = calcule == TypeDefautPublication::HorairesGrille
                                               ? b.ParametresLibelleHeure()->GetPlacesVisiblesEcranVespra()
                                               : b.ParametresLibelleHeure()->GetPlacesVisiblesEcranPlanning();
      TypeEnsembleCardinal places;
      for (int32_t p : visibles)
        if (p >= 0 && p <= derniere) places.Add(static_cast<uint32_t>(p));
      return THttpChaine::EnsembleCardinalToString(places);
    }
    case TypeDefautPublication::SequencesGrille:
    case TypeDefautPublication::SequencesPlanning: {
      // These are sequence numbers and not places, so the day's last place does not apply and only
      // negative entries are filtered out.
      const std::vector<int32_t> visibles = calcule == TypeDefautPublication::SequencesGrille
                                                ? b.ParametresLibelleSequence()->GetSequencesVisiblesEcranVespra()
                                                : b.ParametresLibelleSequence()->GetSequencesVisiblesEcranPlanning();
      TypeEnsembleCardinal heures;
      for (int32_t h : visibles)
        if (h >= 0) heures.Add(static_cast<uint32_t>(h));
      return THttpChaine::EnsembleCardinalToString(heures);
    }
  }
  return {};
}

// Brings the tree in the base in line with the default one: it ensures the nodes in order,
// converts old display settings, then removes what is no longer expected. The three steps depend
// on this order.
void TGestionnaireArticlesInitiauxPublicationSurInternet::CreerArticlesObligatoires(bool sansCreation) {
  // When creation is not wanted, updating and removal are skipped too.
  if (sansCreation || !FBaseXiKC || !FBaseXiKC->XiPublicationSurInternet()) return;
  // The set must describe this run alone. Numbers left from an earlier run would protect nodes
  // from removal.
  FAttendus.clear();
  const std::vector<TNoeudPublicationParDefaut>& arbre = ArbrePublicationParDefaut();
  // The ident each node of the tree was given (0: not ensured, its children
  // skipped rather than put at the root).
  std::vector<uint32_t> idents(arbre.size(), 0);
  // A single pass forward suffices, because a node's parent always stands before it in the tree.
  for (size_t i = 0; i < arbre.size(); ++i) {
    const TNoeudPublicationParDefaut& n = arbre[i];
    uint32_t pere = 0;
    if (n.Pere >= 0) {
      pere = idents[static_cast<size_t>(n.Pere)];
      // The node's own entry stays 0, so its children are skipped in turn, down to the lowest
      // level.
      if (pere == 0) continue;
    }
    const std::string valeur = n.Calcule == TypeDefautPublication::Fixe ? n.Defaut : DefautCalcule(n.Calcule);
    // Passed with modifie false: what is created here comes from the program and remains open to
    // later changes of its default.
    idents[i] = AssurerVariable(pere, n.Nom, false, n.Publie, n.Type, valeur, n.Indice);
  }
  if (FVersionLue.Numeros.size() >= 1) {
    TypeVersion trois = FVersionLue;
    if (trois.Numeros.size() > 3) trois.Numeros.resize(3);
    if (trois < TypeVersion{10, 0, 0}) MettreAJourAffichagesAnciens();
  }
  // Has to come last. The old ModeAffichage nodes are not part of the default tree, so they are
  // removed here, after the conversion above has read them.
  SupprimerObsoletes();
}

// Carries a user's choice from the old ModeAffichage node to the ParametreAffichage node beside
// it. It works on nodes that the main loop has already ensured, and it finds its way down by name
// and indice.
void TGestionnaireArticlesInitiauxPublicationSurInternet::MettreAJourAffichagesAnciens() {
  TXiPublicationSurInternet* table = FBaseXiKC->XiPublicationSurInternet();
  // Searches below a node need its ident, but ChercherVariable returns its number. A number of 0
  // stays 0 and is not looked up.
  const auto ident = [&](uint32_t numero) { return numero ? table->IdentDeNumero(numero) : 0u; };
  Intf<IServicePublicationSurInternet> service = ServiceBase<IServicePublicationSurInternet>(FBaseXiKC);
  if (!service) return;
  // The same five resource genres as in the default tree.
  for (uint32_t j : {0u, 1u, 2u, 3u, 7u}) {
    const uint32_t ressource = table->ChercherVariable(0, "Ressource", j);
    if (!ressource) continue;
    // The three display indices that AjouterRessource creates.
    for (uint32_t i : {0u, 2u, 3u}) {
      const uint32_t affichage = table->ChercherVariable(ident(ressource), "Affichage", i);
      if (!affichage || !FAttendus.contains(affichage)) continue;
      // The bound leaves room above 16, the highest genre in the default tree; genres that do not
      // exist are simply passed over.
      for (uint32_t g = 0; g <= 20; ++g) {
        const uint32_t genre = table->ChercherVariable(ident(affichage), "Genre", g);
        if (!genre) continue;
        const uint32_t mode = table->ChercherVariable(ident(genre), "ModeAffichage", 0);
        // Only a mode that a user changed is worth carrying over; otherwise the new node's default
        // is right already.
        if (!mode || !table->Donnees(mode)->Modifie) continue;
        const uint32_t parametre = table->ChercherVariable(ident(genre), "ParametreAffichage", 0);
        // Both the genre and the target must belong to the current tree, or the converted value
        // would go to a node about to be removed.
        if (!parametre || !FAttendus.contains(genre) || !FAttendus.contains(parametre)) continue;
        // A malformed text reads as the empty set.
        TypeEnsembleOctets88 bits;
        THttpChaine::StringToTypeEnsemble(table->Donnees(mode)->Valeur, bits);
        TypeEnsembleCardinal converti;
        // The old numbers are translated, not copied: 0 becomes 2, 1 becomes 4 and 2 becomes 3. An
        // old set of 0 and 2 gives 2 and 3, and an old set of 1 alone gives 4, which equals the
        // default "[4]". Other numbers are ignored, and an empty set stays empty.
        if (bits.Contient(0)) converti.Add(2u);
        if (bits.Contient(1)) converti.Add(4u);
        if (bits.Contient(2)) converti.Add(3u);
        // The user's choice stays a user's choice: marked as changed, so the
        // next opening keeps it; the default value stays the program's.
        try {
          service->ModifierValeur(parametre, THttpChaine::EnsembleCardinalToString(converti), true);
        } catch (const std::exception&) {
          // The node keeps its default.
        }
      }
    }
  }
}

// Removes the nodes that this run did not enter in FAttendus, including those a user had changed.
// It repeats its pass because a parent cannot go while its children still refer to it.
void TGestionnaireArticlesInitiauxPublicationSurInternet::SupprimerObsoletes() {
  TXiPublicationSurInternet* table = FBaseXiKC->XiPublicationSurInternet();
  std::vector<uint32_t> obsoletes;
  // The numbers are gathered first, so nothing is deleted while the table's own list is being
  // walked.
  for (uint32_t n : table->GetNumerosArticles())
    if (!FAttendus.contains(n)) obsoletes.push_back(n);
  if (obsoletes.empty()) return;
  Intf<IServicePublicationSurInternet> service = ServiceBase<IServicePublicationSurInternet>(FBaseXiKC);
  if (!service) return;
  // Suppose A is the parent of B and both are obsolete. If A comes first, the first pass keeps it
  // because B refers to it, then deletes B; the second pass deletes A and the list is empty.
  while (!obsoletes.empty()) {
    size_t supprimes = 0;
    std::vector<uint32_t> restants;
    for (uint32_t n : obsoletes) {
      // A node may have disappeared since the list was made. It counts as progress, since it
      // leaves the list just as a deleted one does.
      if (!table->ArticleExiste(n)) {
        ++supprimes;
        continue;
      }
      // Still referred to, so it is kept for the next pass without calling the service.
      if (table->EstReference(n)) {
        restants.push_back(n);
        continue;
      }
      try {
        service->Supprimer(n);
        ++supprimes;
      } catch (const std::exception&) {
        // A refused deletion is tried again in the next pass, as long as that pass still has
        // something to gain from other removals.
        restants.push_back(n);
      }
    }
    obsoletes = std::move(restants);
    // Ends the loop when a whole pass removed nothing. Without it, a node that stays referenced or
    // whose deletion keeps failing would make the loop run forever.
    if (supprimes == 0) break;
  }
}

}  // namespace kc
