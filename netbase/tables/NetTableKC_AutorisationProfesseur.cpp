// "AUTORISATIONPROFESSEUR".
#include "netbase/tables/NetTableKC_AutorisationProfesseur.h"

#include "app/langue/ChainesRessources.h"
#include "model/services/AutorisationProfesseur_idl.h"

namespace kc {

namespace {
// Maps the teachers' authorisation profiles between file records, articles in memory and an SQL
// table. Reading a current file uses the reader class's inherited field copy, while records older
// than 12.0.1 go through a conversion of their own. After loading, the initial-article manager
// makes sure one predefined profile exists, by promoting a profile with the expected label or
// creating a new one. The declaration at the end ties tag, readers, version limits and manager
// together.
const TDescriptionSQL kSQLAutorisationProfesseur{"KAL_AUTORISATIONPROFESSEUR",
                                                 {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                                  {"ORIGINECREATION", TypeColonneSQL::Chaine, 255},
                                                  {"LIBELLE", TypeColonneSQL::Chaine, 50, true},
                                                  {"AUTORISATIONS", TypeColonneSQL::Chaine, 255}},
                                                 "PK_KAL_AUTORISATIONPROFESSEUR",
                                                 {},
                                                 {}};
}  // namespace

bool TNetAutorisationProfesseur::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                      TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLAutorisationProfesseur, structures, s);
}

// The record arrives untyped, so it must be a TypeNetAutorisationProfesseur. An origin beyond the
// list of labels gives an empty text instead of an out-of-range read: with 3 labels, value 3
// already falls outside. The AUTORISATIONS column is declared but receives an empty text.
void TNetAutorisationProfesseur::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetAutorisationProfesseur*>(enregistrement);
  const std::vector<std::string> origines = TextesTypeOrigineCreationAutorisationProfesseur();
  const size_t origine = static_cast<size_t>(f.OrigineCreation);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "ORIGINECREATION", origine < origines.size() ? origines[origine] : std::string());
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "AUTORISATIONS", std::string());
}

Intf<IResultat> TNetAutorisationProfesseurAvant12_0_1::EnregistrementVersArticle(
    const TypeNetAutorisationProfesseurAvant12_0_1& f, TypeAutorisationProfesseur& a, TypeNetCommande) {
  a.Ident = f.Ident;
  a.OrigineCreation = f.OrigineCreation;
  a.Libelle = f.Libelle;
  // The old rights have another type, so they are converted one connection mode at a time. A mode
  // missing from this list would keep what the article held before.
  for (TypeModeConnectionProfesseur mode :
       {TypeModeConnectionProfesseur::MCP_KC, TypeModeConnectionProfesseur::MCP_Net})
    a.Autorisations[mode] = f.Autorisations[mode].Convert();
  return nullptr;
}

void TGestionnaireArticlesInitiauxAutorisationProfesseur::CreerArticlesObligatoires(bool sansCreation) {
  auto* profils = TableKC<TXiAutorisationProfesseur>(FBaseXiKC);
  if (!profils) return;
  TypeAutorisationProfesseur modele;
  // The table's defaults come first because the origin and label set next must overwrite them.
  profils->InitialiserArticle(modele);
  modele.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1;
  modele.Libelle = rs::NetAutorisationProfesseur_RS_Profil1();
  if (profils->GetAutorisationPredefinie() != 0 || sansCreation) return;
  Intf<IServiceAutorisationProfesseur> service = ServiceBase<IServiceAutorisationProfesseur>(FBaseXiKC);
  if (!service) return;
  try {
    TypeAutorisationProfesseur cle;
    cle.Libelle = modele.Libelle;
    // Only the label of the key is filled, as the search goes through the label index; number 0
    // means no such profile.
    if (const uint32_t existant = profils->FIndexLibelle->ChercherNumero(cle)) {
      // Working on a copy of the stored article keeps its rights and identifier; only the origin
      // differs when it goes to the service.
      TypeAutorisationProfesseur profil = *profils->Donnees(existant);
      profil.OrigineCreation = TypeOrigineCreationAutorisationProfesseur::OCAPr_Pre_Profil1;
      service->ModifierSurModele(existant, profil);
    } else {
      uint32_t cree = 0;
      service->CreerSurModele(modele, cree);
    }
  } catch (const std::exception&) {
    // The base goes on without its predefined profile.
  }
}

TDeclarationTable TInstanciateurAutorisationProfesseur::Declaration() {
  TDeclarationTable d;
  d.Tag = "AUTORISATIONPROFESSEUR";
  d.ClasseXi = &typeid(TXiAutorisationProfesseur);
  d.Courant = FabriqueNetXi<TNetAutorisationProfesseur>();
  d.Anciens = {{TypeVersion{12, 0, 1}, FabriqueNetXi<TNetAutorisationProfesseurAvant12_0_1>(), nullptr}};
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxAutorisationProfesseur>(b));
  };
  return d;
}

}  // namespace kc
