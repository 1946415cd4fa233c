// "CopieGroupeUtilisateur".
#include "netbase/tables/NetTableKC_CopieGroupeUtilisateur.h"

#include "model/services/Utilisateurs_idl.h"
#include "netbase/tables/NetTableKC_CopieUtilisateur.h"

namespace kc {

namespace {
// Keeps a base's copies of the user groups and their link to the original groups. In the article
// the link is the original's number, in the file its identifier, and the conversions translate
// between them. Copies are brought in line with the originals by the user administration service,
// called both when the table starts empty and from a converter registered to run after the table.
const TDescriptionSQL kSQLCopieGroupeUtilisateur{"KAL_CopieGroupeUtilisateur",
                                                 {{"IDENT", TypeColonneSQL::Cardinal, 0, true}, {"NOM", TypeColonneSQL::Chaine, 80}},
                                                 "PK_KAL_CopieGroupeUtilisateur",
                                                 {},
                                                 {{"IX_KAL_CopieGroupeUtilisateur", {"NOM"}, true}}};
}  // namespace

Intf<IResultat> TNetCopieGroupeUtilisateur::EnregistrementVersArticle(const TypeNetCopieGroupeUtilisateur& f,
                                                                      TypeCopieGroupeUtilisateur& a,
                                                                      TypeNetCommande commande) {
  a.Ident = f.Ident;
  a.Nom = f.Nom;
  // The name is passed along with the identifier, so a.Nom must be filled before this call.
  a.NoOriginal = NumeroOriginalGroupe(f.IdentOriginal, a.Nom, commande);
  return nullptr;
}

Intf<IResultat> TNetCopieGroupeUtilisateur::ArticleVersEnregistrement(const TypeCopieGroupeUtilisateur& a,
                                                                      TypeNetCopieGroupeUtilisateur& f, TypeNetCommande,
                                                                      uint32_t) {
  f.Ident = a.Ident;
  TXiGroupeUtilisateurs* originaux = XiGroupesOriginaux();
  // The identifier is asked for only when the table of originals is there, the number isn't 0 and
  // the article still exists. Otherwise 0 is written: a copy whose original was deleted is saved
  // without a link, but keeps its name.
  f.IdentOriginal = originaux && a.NoOriginal != 0 && originaux->ArticleExiste(a.NoOriginal)
                        ? originaux->IdentDeNumero(a.NoOriginal)
                        : 0;
  f.Nom = a.Nom;
  return nullptr;
}

bool TNetCopieGroupeUtilisateur::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                      TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLCopieGroupeUtilisateur, structures, s);
}

// Only identifier and name are exported; the link to the original group stays out of the SQL
// table.
void TNetCopieGroupeUtilisateur::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetCopieGroupeUtilisateur*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
}

void TGestionnaireArticlesInitiauxCopieGroupeUtilisateur::CreerArticlesParDefaut(uint32_t nombreAvant) {
  // A table that already had articles is left to the converter below, which has no such condition.
  if (nombreAvant != 0) return;
  if (Intf<IServiceAdministreUtilisateur> service = ServiceLocalBase<IServiceAdministreUtilisateur>(FBaseXiKC))
    service->SynchroniserCopieGroupeUtilisateur();
}

// Runs the same synchronisation whatever the table holds. If the base offers no local
// administration service, nothing happens.
void TSynchronisationCopieGroupeUtilisateur::ConvertirPostTable() {
  if (Intf<IServiceAdministreUtilisateur> service = ServiceLocalBase<IServiceAdministreUtilisateur>(FBaseXiKC))
    service->SynchroniserCopieGroupeUtilisateur();
}

// Unlike the manager's factory, which is handed its base when called, the converter's base has to
// come in as a parameter here.
TDeclarationTable TInstanciateurCopieGroupeUtilisateur::Declaration(TBaseXi* base) {
  TDeclarationTable d;
  d.Tag = "CopieGroupeUtilisateur";
  d.ClasseXi = &typeid(TXiCopieGroupeUtilisateur);
  d.Courant = FabriqueNetXi<TNetCopieGroupeUtilisateur>();
  d.PremiereVersion = TypeVersion{8, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxCopieGroupeUtilisateur>(b));
  };
  // The lambda keeps the bare pointer, so the base must still exist when the converters are
  // registered.
  d.Convertisseurs = [base](TDictionnaireConvertisseurs& c, bool) {
    // The converter is registered under its own name and tied to the type of this table. The cast
    // selects its post-table interface before it is stored as a plain IInterface.
    c.AjouterConvertisseurPostTable(
        TSynchronisationCopieGroupeUtilisateur::kNom,
        Intf<IInterface>(static_cast<IConvertisseurPostTable*>(Nouveau<TSynchronisationCopieGroupeUtilisateur>(base))),
        {&typeid(TXiCopieGroupeUtilisateur)});
  };
  return d;
}

}  // namespace kc
