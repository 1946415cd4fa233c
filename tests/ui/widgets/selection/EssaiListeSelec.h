/*
 * Drives a real TListeSelec with scripted partners, so that a test can set the answers in advance,
 * act on the list and then read back the calls as text. Banc builds the whole arrangement: one
 * journal, handed by reference to both the container and the content, so their lines interleave in
 * call order. The content's public fields are the script. They are read at the moment of each
 * call, so a test may change them between two actions. The journal has to outlive the objects
 * writing to it.
 */
#pragma once
// A test content and a recording container for the selection list's tests:
// the content's lines have texts, states and answers set by each test, and
// every call worth checking is written to a shared journal.
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/object/ObjetInterfacable.h"
#include "ui/widgets/selection/ContenuSelec.h"
#include "ui/widgets/selection/ListeSelec.h"

namespace essai_ui_widgets_selection_liste {

using namespace kc;
using namespace kc::ui;

// Joins the numbers with commas, so {3, 5} gives "3,5" and an empty list gives "". The separator
// depends on the text so far being empty, which holds only for the first number.
inline std::string Liste(const std::vector<int32_t>& v) {
  std::string s;
  for (int32_t x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
  return s;
}

struct Journal {
  std::vector<std::string> lignes;
  void operator()(const std::string& s) { lignes.push_back(s); }
  // Whole-line comparison: "Valider" alone does not find "Valider 0,2/1".
  bool Contient(const std::string& s) const {
    for (const auto& l : lignes)
      if (l == s) return true;
    return false;
  }
  // Counts by prefix, since rfind from position 0 can only match at the start of the line.
  // "Editer" thus counts EditerCellule, EditerLigne and EditerNouveau together; add the trailing
  // space and arguments to narrow it.
  int Compter(const std::string& debut) const {
    int n = 0;
    for (const auto& l : lignes) n += l.rfind(debut, 0) == 0;
    return n;
  }
};

class ContainerEssai : public TImplemente<TObjetInterfacable, IContainerListeSelec> {
 public:
  explicit ContainerEssai(Journal& j) : FJ(j) {}
  void SurChangementSelection(TListeSelec*) override { FJ("selection"); }
  void SurValidation(TListeSelec*, TypeEtatValidation etat) override { FJ("validation " + std::to_string(etat)); }
  void SurModification(TListeSelec*, int genre, int ligne) override {
    FJ("modification " + std::to_string(genre) + " " + std::to_string(ligne));
  }
  void SurEdition(TListeSelec*, bool enCours) override { FJ(enCours ? "edition+" : "edition-"); }
  // Besides recording the request, applies it: the list gets its new size only through this
  // resize.
  void SurTaille(TListeSelec* liste, int largeur, int hauteur) override {
    FJ("taille " + std::to_string(largeur) + " " + std::to_string(hauteur));
    liste->resize(largeur, hauteur);
  }

 private:
  Journal& FJ;
};

class ContenuEssai : public TContenuSelec {
 public:
  explicit ContenuEssai(Journal& j, std::vector<std::string> textes = {"Alpha", "Beta", "Gamma", "Delta"})
      : FJ(j), Textes(std::move(textes)) {}
  Journal& FJ;
  std::vector<std::string> Textes;
  std::map<int, TypeEtatCoche> Etats;
  // One order of the pair is enough, as Compatibles looks up both.
  std::set<std::pair<int, int>> Incompatibles;
  // NonEditables holds cells coded as line * 100 + column, the other two plain line numbers.
  std::set<int> NonEditables, NonRecherchables, Refusees;
  std::map<int, std::string> TextesCol1;
  bool ValiderRend = true, RemplirAnnule = false, SupprimerRend = true, TraiterRend = true;
  bool EditerLigneRend = true;
  // Cell edits refused on these columns; per edit the content may move the line.
  std::set<int> EditionsRefusees;
  // Used up by the first accepted edit on another line, then back to -1.
  int DeplacerVers = -1;
  int LeverSur = -1;  // the genre whose operation raises (0 cell, 1 line, 2 new, 3 delete, 9 Valider)
  // Number of validated new lines after which EditerCellule refuses to start another.
  int NouveauxAvantAbandon = 1000;
  int Nouveaux = 0;
  TypeEtatCoche Global = cEtatPseudoCoche;
  bool Ajuster = false;
  std::string MessageDepl;
  std::vector<int32_t> ToutCocher;

  // Recorded before the throw, so the journal shows the call even when it raises. Checked {0, 2}
  // and unchecked {1} give "Valider 0,2/1".
  bool Valider(TListeSelec*, const std::vector<int32_t>& c, const std::vector<int32_t>& d) override {
    FJ("Valider " + Liste(c) + "/" + Liste(d));
    if (LeverSur == 9) throw std::runtime_error("valider");
    return ValiderRend;
  }
  // Sets only the line count and leaves both selections as the caller passed them.
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nb, bool restaurer) override {
    FJ(std::string("Remplir ") + (restaurer ? "1" : "0"));
    nb = int32_t(Textes.size());
    return RemplirAnnule;
  }
  // Lines absent from Etats count as unchecked. Queries such as this one leave no trace in the
  // journal.
  TypeEtatCoche EtatCoche(TListeSelec*, int ligne) override {
    auto it = Etats.find(ligne);
    return it == Etats.end() ? cEtatDecoche : it->second;
  }
  TypeEtatCoche EtatCocheGlobal(TListeSelec*) override { return Global; }
  bool AjusterSelection(TListeSelec*, bool change, std::vector<int32_t>&, std::vector<int32_t>&) override {
    FJ(std::string("Ajuster ") + (change ? "1" : "0"));
    return Ajuster;
  }
  bool AutoriserSelection(TListeSelec*, int ligne, int, bool) override { return !Refusees.contains(ligne); }
  void SurDecocheExclusive(TListeSelec*, int ligne) override { FJ("exclusive " + std::to_string(ligne)); }
  void SurClicEntete(TListeSelec*, int entete, int colonne) override {
    FJ("entete " + std::to_string(entete) + " " + std::to_string(colonne));
  }
  // Replaces whatever the caller had in lignes with the scripted list, even when that list is
  // empty.
  bool CocherTout(TListeSelec*, TypeEtatCoche etat, std::vector<int32_t>& lignes) override {
    FJ("CocherTout " + std::to_string(etat));
    lignes = ToutCocher;
    return false;
  }
  // The order of the tests matters: the call is recorded first, then come the exception, the
  // refusals and last the move, so a refused edit leaves both ligne and DeplacerVers untouched.
  bool EditerCellule(TListeSelec*, TypeModeEditionSelec mode, int& ligne, int colonne, const TRect&) override {
    FJ("EditerCellule " + std::to_string(mode) + " " + std::to_string(ligne) + " " + std::to_string(colonne));
    if (LeverSur == mode || (LeverSur == 2 && mode == cEditSelecNouveau)) throw std::runtime_error("cellule");
    // With NouveauxAvantAbandon at 2, two new lines validated through EditerNouveau bring Nouveaux
    // to 2, and the third attempt returns false.
    if (mode == cEditSelecNouveau && Nouveaux >= NouveauxAvantAbandon) return false;
    if (EditionsRefusees.contains(colonne)) return false;
    // An edit already on the target line keeps the move armed for a later one.
    if (DeplacerVers >= 0 && ligne != DeplacerVers) {
      ligne = DeplacerVers;
      DeplacerVers = -1;
    }
    return true;
  }
  bool EditerLigne(TListeSelec*, TypeEtatValidation etat, int& ligne) override {
    FJ("EditerLigne " + std::to_string(etat) + " " + std::to_string(ligne));
    if (LeverSur == 1) throw std::runtime_error("ligne");
    return EditerLigneRend;
  }
  void EditerNouveau(TListeSelec*, TypeEtatValidation etat) override {
    FJ("EditerNouveau " + std::to_string(etat));
    // Other validation states are recorded but do not count towards the limit.
    if (etat == cValidationOk) ++Nouveaux;
  }
  bool TraiterException(int genre, const std::exception& e) override {
    FJ("TraiterException " + std::to_string(genre) + " " + e.what());
    return TraiterRend;
  }
  bool Supprimer(TListeSelec*, const std::vector<int32_t>& lignes) override {
    FJ("Supprimer " + Liste(lignes));
    if (LeverSur == 3) throw std::runtime_error("supprimer");
    return SupprimerRend;
  }
  void MessageSuppression(TListeSelec*, const std::vector<int32_t>& lignes, std::string& texte) override {
    texte = "Supprimer " + Liste(lignes) + " ?";
  }
  void MessageDeplacement(TListeSelec*, const std::vector<int32_t>&, std::string& texte) override {
    texte = MessageDepl;
  }
  // Lines {1, 2} dropped on target 3 give "Deplacer 1,2 3 dans" or "Deplacer 1,2 3 hors".
  void Deplacer(TListeSelec*, const std::vector<int32_t>& lignes, int cible, TPoint, bool dans) override {
    FJ("Deplacer " + Liste(lignes) + " " + std::to_string(cible) + (dans ? " dans" : " hors"));
  }
  void SetTri(TListeSelec*, int t1, int t2) override {
    FJ("SetTri " + std::to_string(t1) + " " + std::to_string(t2));
  }
  bool Compatibles(TListeSelec*, int a, int b) override {
    return !Incompatibles.contains({a, b}) && !Incompatibles.contains({b, a});
  }
  void TexteCellule(TListeSelec*, int colonne, int ligne, TypeFondCellule& fond, std::string& texte) override {
    // Line -1 is the entry for a new line; returning here also keeps it out of the NonEditables
    // lookup.
    if (ligne == -1) {
      texte = "< Nouveau >";
      return;
    }
    // Outside the texts, both the text and the background stay as the caller set them.
    if (ligne < 0 || ligne >= int(Textes.size())) return;
    texte = colonne == 1 && TextesCol1.contains(ligne) ? TextesCol1[ligne]
                                                        : Textes[size_t(ligne)] + (colonne == 0 ? "" : "#");
    if (NonEditables.contains(ligne * 100 + colonne)) fond = cFondNonEditableCellule;
  }
  void TexteEntete(TListeSelec*, int colonne, std::string& texte) override { texte = "Col" + std::to_string(colonne); }
  bool PeutValider(TListeSelec* l, const std::vector<int32_t>& c, const std::vector<int32_t>& d) override {
    return TContenuSelec::PeutValider(l, c, d);
  }
  bool LigneRecherchable(TListeSelec*, int ligne) override { return !NonRecherchables.contains(ligne); }
  void SurLigneTrouvee(TListeSelec*, int ligne) override { FJ("trouvee " + std::to_string(ligne)); }
};

// A list of two columns (0 and 1, 60 and 40 wide) over a test content and
// a recording container (none when avecContainer is false).
struct Banc {
  // Declared first, hence destroyed last: the container and the content both keep a reference to
  // it.
  Journal j;
  Intf<IContainerListeSelec> container;
  TPossede<ContenuEssai> contenu;
  std::unique_ptr<TListeSelec> liste;
  explicit Banc(TypeOptionsListeSelec options, std::vector<double> entetes = {1.0},
                std::vector<std::string> textes = {"Alpha", "Beta", "Gamma", "Delta"}, bool avecContainer = true) {
    if (avecContainer) container = NouvelleInterface<IContainerListeSelec, ContainerEssai>(j);
    contenu.reset(Nouveau<ContenuEssai>(j, textes));
    liste = std::make_unique<TListeSelec>(nullptr, container.get());
    liste->SetLignesEntete(entetes);
    liste->SetColonnes({0, 1}, {60, 40});
    EXPECT_TRUE(liste->SetContenu(contenu.get(), options));
    // Drops what the set-up itself recorded, such as the filling, so a test sees only the calls
    // its own actions cause.
    j.lignes.clear();
  }
  // The list goes first because it was given plain pointers to the content and the container.
  ~Banc() {
    liste.reset();
    contenu.reset();
  }
  std::string Coches() const { return Liste(liste->Coches.Items()); }
  std::string Decoches() const { return Liste(liste->Decoches.Items()); }
};

}  // namespace essai_ui_widgets_selection_liste
