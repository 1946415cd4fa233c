/*
 * Wraps the DOM in tolerant typed readers and in writers that append children, then adds and
 * removes elements without disturbing the indentation. The integer and boolean readers go through
 * LireChaineXml, so they share its view of absent and empty text. The formatter part treats
 * whitespace as ordinary text children: each insertion or removal also adjusts the text node that
 * indents the next sibling or the closing tag.
 */
#include "core/settings/UtilitairesXml.h"

#include <charconv>


namespace kc {

using platform::TTypeNoeudXml;

std::vector<TNoeudXml> SelectionnerNoeudsXml(const TNoeudXml& noeud, std::string_view xpath) {
  return noeud.SelectionnerNoeuds(xpath);
}

TNoeudXml SelectionnerNoeudXml(const TNoeudXml& noeud, std::string_view xpath) {
  return noeud.SelectionnerNoeud(xpath);
}

bool NoeudXmlExiste(const TNoeudXml& noeud, std::string_view xpath) {
  return static_cast<bool>(noeud.SelectionnerNoeud(xpath));
}

std::string LireValeurNoeudXml(const TNoeudXml& noeud, std::string_view xpath) {
  TNoeudXml n = noeud.SelectionnerNoeud(xpath);
  if (!n) return {};
  return n.Valeur().value_or(std::string());
}

std::string LireTexteNoeudXml(const TNoeudXml& noeud) { return LireValeurNoeudXml(noeud, "text()"); }

std::string LireChaineXml(const TNoeudXml& noeud, std::string_view xpath, std::string_view defaut) {
  TNoeudXml n = noeud.SelectionnerNoeud(xpath);
  if (!n) return std::string(defaut);
  // The default applies only when no node is selected: an element that is there but has no text
  // gives an empty string.
  return LireTexteNoeudXml(n);
}

int32_t LireEntierXml(const TNoeudXml& noeud, std::string_view xpath, int32_t defaut) {
  // With "" as the default, an absent node and an empty one both end in the v.empty() test and
  // give defaut. "+12" gives 12; "12 " stops before the end and "3000000000" overflows, so both
  // give defaut.
  std::string t = LireChaineXml(noeud, xpath, "");
  std::string_view v = t;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  int32_t n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || ec != std::errc() || p != v.data() + v.size()) return defaut;
  return n;
}

bool LireBooleenXml(const TNoeudXml& noeud, std::string_view xpath, bool defaut) {
  std::string t = LireChaineXml(noeud, xpath, "");
  if (t.empty()) return defaut;
  // Text that is present but is not "true" means false, not the default: "1" and "yes" are both
  // false.
  if (t.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if ((t[i] | 0x20) != "true"[i]) return false;
  return true;
}

std::string LireAttributXml(const TNoeudXml& noeud, std::string_view nom) {
  return noeud.Attribut(nom).value_or(std::string());
}

void DefinirAttributXml(TNoeudXml noeud, std::string_view nom, const std::optional<std::string>& valeur) {
  // An empty string is still a value and leaves an empty attribute; only nullopt removes it.
  if (valeur) {
    noeud.SetAttribut(nom, *valeur);
  } else {
    noeud.SupprimerAttribut(nom);
  }
}

void DefinirAttributXml(TNoeudXml noeud, std::string_view nom, int64_t valeur) {
  noeud.SetAttribut(nom, std::to_string(valeur));
}

TNoeudXml AjouterNoeudXml(TNoeudXml parent, std::string_view nom, std::string_view texte) {
  TDocumentXml doc = parent.Document();
  TNoeudXml e = doc.CreerElement(nom);
  if (!texte.empty()) e.AjouterFils(doc.CreerTexte(texte));
  return parent.AjouterFils(e);
}

TNoeudXml AjouterNoeudXmlBooleen(TNoeudXml parent, std::string_view nom, bool valeur) {
  return AjouterNoeudXml(parent, nom, valeur ? "true" : "false");
}

TNoeudXml AjouterNoeudXmlEntier(TNoeudXml parent, std::string_view nom, int32_t valeur) {
  return AjouterNoeudXml(parent, nom, std::to_string(valeur));
}

// ------------------------------------------------------------ TXMLFormateur

namespace {

std::string Mise(int tabs) { return "\r\n" + std::string(static_cast<size_t>(std::max(tabs, 0)), '\t'); }

// Accepts a null node, which lets the sibling walks in SupprimerElement stop at either end of the
// list.
bool EstTexte(const TNoeudXml& n) { return n && n.Type() == TTypeNoeudXml::Texte; }
bool EstCommentaire(const TNoeudXml& n) { return n && n.Type() == TTypeNoeudXml::Commentaire; }

}  // namespace

int TXMLFormateur::Indentation(const TNoeudXml& noeud) {
  int n = 0;
  for (TNoeudXml p = noeud.Parent(); p && p.Type() != TTypeNoeudXml::Document; p = p.Parent()) ++n;
  return n;
}

TNoeudXml TXMLFormateur::AjouterElement(TNoeudXml pere, TNoeudXml source, TNoeudXml avant) {
  TDocumentXml doc = pere.Document();
  const int d = Indentation(pere);
  // An empty parent first gets the line break that indents its first child. Otherwise the last
  // text, which indents the closing tag, gains one tab to indent the new child. With d = 0, a
  // final CR LF becomes CR LF TAB, then come the node and a new CR LF for the closing tag.
  if (!pere.AFils()) {
    pere.AjouterFils(doc.CreerTexte(Mise(d + 1)));
  } else if (!avant) {
    TNoeudXml dernier = pere.DernierFils();
    if (EstTexte(dernier)) dernier.SetValeur(dernier.Valeur().value_or("") + "\t");
  }
  if (avant) {
    // The text already in front of `avant` now indents the new node, so `avant` needs a fresh one
    // of its own.
    pere.InsererAvant(source, avant);
    pere.InsererAvant(doc.CreerTexte(Mise(d + 1)), avant);
  } else {
    pere.AjouterFils(source);
    pere.AjouterFils(doc.CreerTexte(Mise(d)));
  }
  return source;
}

TNoeudXml TXMLFormateur::AjouterElement(TNoeudXml pere, TNoeudXml source, int position) {
  TNoeudXml avant;
  if (position >= 0) {
    int i = 0;
    // Layout texts count too: in an indented parent the children are text, element, text, element,
    // so position 1 is the first element and position 3 the second.
    for (TNoeudXml f = pere.PremierFils(); f; f = f.Suivant(), ++i) {
      if (i == position) {
        avant = f;
        break;
      }
    }
  }
  return AjouterElement(pere, source, avant);
}

TNoeudXml TXMLFormateur::AjouterElement(TNoeudXml pere, std::string_view tag, int position) {
  return AjouterElement(pere, pere.Document().CreerElement(tag), position);
}

void TXMLFormateur::SupprimerElement(TNoeudXml noeud) {
  TNoeudXml pere = noeud.Parent();
  if (!pere) return;
  TNoeudXml precedent = noeud.Precedent();
  TNoeudXml suivant = noeud.Suivant();
  // Nothing follows the node, so the text before it will now stand before the closing tag and
  // drops to the parent's own level.
  if (!suivant && EstTexte(precedent)) {
    precedent.SetValeur(Mise(Indentation(pere)));
    pere.RetirerFils(noeud);
    return;
  }
  // Looks past layout texts for the nearest real neighbour on each side; null when there is none,
  // which EstCommentaire answers with false.
  TNoeudXml avant = precedent;
  while (EstTexte(avant)) avant = avant.Precedent();
  TNoeudXml apres = suivant;
  while (EstTexte(apres)) apres = apres.Suivant();
  const bool commentaireAvant = EstCommentaire(avant);
  const bool commentaireApres = EstCommentaire(apres);
  if (commentaireAvant && (commentaireApres || !suivant)) {
    while (noeud.Precedent() != avant) pere.RetirerFils(noeud.Precedent());
    // The texts between the two are gone by now and the node is still in place, so the recursive
    // call finds it as the comment's next sibling and does not take the comment for the last
    // child.
    SupprimerElement(avant);
    pere.RetirerFils(noeud);
    return;
  }
  if (commentaireApres && !precedent) {
    while (noeud.Suivant() != apres) pere.RetirerFils(noeud.Suivant());
    SupprimerElement(apres);
    pere.RetirerFils(noeud);
    return;
  }
  // Of the two texts around the node, the following one stays because it already fits what comes
  // next: when the last element goes, that is the closing tag's shorter indentation.
  if (EstTexte(precedent) && EstTexte(suivant)) pere.RetirerFils(precedent);
  pere.RetirerFils(noeud);
}

}  // namespace kc
