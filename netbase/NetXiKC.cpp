// Registration of one product table from its declaration.
#include "netbase/NetXiKC.h"

namespace kc {

TNetXi* Instancier(TNetBaseTrans& base, const TDeclarationTable& declaration) {
  // The first older reader whose threshold the file is below; else the
  // current one.
  // A base that has no file version yet is a new base: the program's.
  TypeVersion version = base.GetVersionFichier();
  if (version.Numeros.empty()) version = base.GetVersionCourante();
  const TLecteurAncien* ancien = nullptr;
  for (const TLecteurAncien& lecteur : declaration.Anciens)
    if (version < lecteur.Seuil) {
      ancien = &lecteur;
      break;
    }
  const TFabriqueNetXi& fabrique = ancien ? ancien->Fabrique : declaration.Courant;

  TypeVersion premiere = declaration.PremiereVersion;
  if (!declaration.PremiereVersionParProduit.empty()) {
    auto it = declaration.PremiereVersionParProduit.find(base.ProduitFichier());
    premiere = it == declaration.PremiereVersionParProduit.end() ? TypeVersion() : it->second;
  }

  TBaseXi* baseXi = base.BaseXi();
  TXiClientServeur_* xi =
      declaration.ClasseXi && baseXi ? baseXi->GetTableFromType(*declaration.ClasseXi) : nullptr;
  TNetXi* table = base.DeclarerNetXi(xi, premiere, [&] { return fabrique(&base, xi, declaration.Tag, premiere); });

  // A table the file does not hold still receives its initial articles.
  if (declaration.Gestionnaire && declaration.ClasseXi && baseXi)
    baseXi->DeclarerGestionnaireArticlesInitiaux(*declaration.ClasseXi, declaration.Gestionnaire(baseXi));
  if (ancien && ancien->Action && table) table->AjouterActionPostLecture(ancien->Action(baseXi));
  if (declaration.Convertisseurs)
    base.EnregistrerConvertisseurs([enregistrer = declaration.Convertisseurs, ancienne = ancien != nullptr](
                                       TDictionnaireConvertisseurs& c) { enregistrer(c, ancienne); });
  return table;
}

}  // namespace kc
