// "STATUTPROFESSEUR".
#include "netbase/tables/NetTableKC_StatutProfesseur.h"

#include "model/Duree.h"
#include "model/services/StatutProfesseur_idl.h"

namespace kc {

namespace {
// The duration columns receive the record's minutes unconverted.
const TDescriptionSQL kSQLStatutProfesseur{"KAL_STATUTPROFESSEUR",
                                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                            {"NOM", TypeColonneSQL::Chaine, 30, true},
                                            {"QUOTITE", TypeColonneSQL::Integer},
                                            {"T1", TypeColonneSQL::Integer},
                                            {"T2FORFAIT", TypeColonneSQL::Integer},
                                            {"T3", TypeColonneSQL::Integer},
                                            {"DEFAUT", TypeColonneSQL::Boolean},
                                            {"QUOTITEHEBDOMADAIRE", TypeColonneSQL::Integer},
                                            {"MAXT1PARSEMAINE", TypeColonneSQL::Integer},
                                            {"MAXT1PARCYCLE", TypeColonneSQL::Integer},
                                            {"DOMAINEAPPLICATION", TypeColonneSQL::Domaine}},
                                           "PK_KAL_STATUTPROFESSEUR",
                                           {},
                                           {{"IX_KAL_STATUTPROFESSEUR", {"NOM"}, true}}};

// A status without any week applies in weeks 1 to 41.
TypeDomaine DomaineLu(TypeDomaine domaine) {
  // An empty domain is one equal to a default-built TypeDomaine; any other passes unchanged. The
  // current and the older record both go through here, so neither gives an article with an empty
  // domain.
  if (domaine == TypeDomaine()) {
    domaine = TypeDomaine();
    domaine.AjouterIntervalle(1, 41);
  }
  return domaine;
}

struct TStatutInitial {
  const char* Nom;
  int32_t Quotite, T1, T3;  // minutes
};
// The figures are minutes, not hundredths of an hour: 86100 is 1435 hours, 50400 is 840 and 11070
// is 184 and a half. "PEG" must stay first, as the default status is taken from index 0.
constexpr TStatutInitial kStatutsInitiaux[] = {
    {"PEG", 86100, 50400, 11070},
    {"PETT", 86100, 50400, 11070},
    {"PEPTP électricité", 86100, 52920, 11070},
    {"PEPTP autre", 86100, 55440, 11070},
    {"Formateur EPS", 86100, 55440, 11070},
    {"Educateur sportif", 86100, 55440, 11070},
};

// Only Nom is set in the key, because the index searched is the one on names. The caller treats 0
// as not found.
uint32_t StatutDeNom(TXiStatutProfesseur& statuts, const std::string& nom) {
  TypeStatutProfesseur cle;
  cle.Nom = nom;
  return statuts.FIndexNom->ChercherNumero(cle);
}
}  // namespace

Intf<IResultat> TNetStatutProfesseur::EnregistrementVersArticle(const TypeNetStatutProfesseur& f,
                                                                TypeStatutProfesseur& a, TypeNetCommande) {
  // The copy comes first because it also brings over DomaineApplication as stored, which the next
  // line then replaces. In the other order an empty domain would come back.
  CopierChampsHomonymes(f, a);
  a.DomaineApplication = DomaineLu(f.DomaineApplication);
  return nullptr;
}

Intf<IResultat> TNetStatutProfesseur::ArticleVersEnregistrement(const TypeStatutProfesseur& a,
                                                                TypeNetStatutProfesseur& f, TypeNetCommande, uint32_t) {
  // DomaineLu has no reverse: a status read without weeks is written back with weeks 1 to 41
  // spelled out.
  CopierChampsHomonymes(a, f);
  return nullptr;
}

bool TNetStatutProfesseur::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLStatutProfesseur, structures, s);
}

void TNetStatutProfesseur::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetStatutProfesseur*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "QUOTITE", f.Quotite);
  RemplirColonne(s, "T1", f.T1);
  RemplirColonne(s, "T2FORFAIT", f.T2Forfait);
  RemplirColonne(s, "T3", f.T3);
  RemplirColonne(s, "DEFAUT", f.Defaut);
  RemplirColonne(s, "QUOTITEHEBDOMADAIRE", f.QuotiteHebdomadaire);
  RemplirColonne(s, "MAXT1PARSEMAINE", f.MaxT1ParSemaine);
  RemplirColonne(s, "MAXT1PARCYCLE", f.MaxT1ParCycle);
  RemplirColonne(s, "DOMAINEAPPLICATION", f.DomaineApplication);
}

Intf<IResultat> TNetStatutProfesseurAvant11_0_0::EnregistrementVersArticle(const TypeNetStatutProfesseurAvant11_0_0& f,
                                                                           TypeStatutProfesseur& a, TypeNetCommande) {
  // Turns hundredths of an hour into minutes: 150 becomes 90. Each of the seven durations needs it
  // exactly once, so the fields are assigned one by one instead of through CopierChampsHomonymes,
  // which the current record uses.
  auto minutes = &TCustomTime::CentihourToMinute;
  a.Ident = f.Ident;
  a.Nom = TexteChaineCourte(f.Nom);
  a.Quotite = minutes(f.Quotite);
  a.T1 = minutes(f.T1);
  a.T2Forfait = minutes(f.T2Forfait);
  a.T3 = minutes(f.T3);
  a.Defaut = f.Defaut;
  a.QuotiteHebdomadaire = minutes(f.QuotiteHebdomadaire);
  a.MaxT1ParSemaine = minutes(f.MaxT1ParSemaine);
  a.MaxT1ParCycle = minutes(f.MaxT1ParCycle);
  a.DomaineApplication = DomaineLu(f.DomaineApplication);
  return nullptr;
}

// sansCreation blocks only the creations: statuses already there are still protected, and the
// default can still be set. Without the table nothing is done; without the service nothing is
// created and no default is set.
void TGestionnaireArticlesInitiauxStatutProfesseur::CreerArticlesObligatoires(bool sansCreation) {
  auto* statuts = TableKC<TXiStatutProfesseur>(FBaseXiKC);
  if (!statuts) return;
  Intf<IServiceStatutProfesseur> service = ServiceBase<IServiceStatutProfesseur>(FBaseXiKC);
  for (const TStatutInitial& s : kStatutsInitiaux) {
    uint32_t numero = StatutDeNom(*statuts, s.Nom);
    if (numero == 0 && !sansCreation && service) {
      try {
        // Creer puts the new number in numero, which the protection below relies on.
        service->Creer(s.Nom, s.Quotite, s.T1, s.T3, numero);
      } catch (const std::exception&) {
        numero = 0;  // the status stays missing
      }
    }
    // Reached by found and newly created statuses alike; the existence test keeps ProtegerStatut
    // away from a number that has no article.
    if (numero != 0 && statuts->ArticleExiste(numero)) statuts->ProtegerStatut(numero);
  }
  // "PEG" is looked up after the loop so that one just created is found too. A default already
  // chosen is left as it is.
  const uint32_t peg = StatutDeNom(*statuts, kStatutsInitiaux[0].Nom);
  if (statuts->GetStatutParDefaut() == 0 && peg != 0 && service) service->ModifierDefaut(peg, true);
}

TDeclarationTable TInstanciateurStatutProfesseur::Declaration() {
  TDeclarationTable d;
  d.Tag = "STATUTPROFESSEUR";
  d.ClasseXi = &typeid(TXiStatutProfesseur);
  d.Courant = FabriqueNetXi<TNetStatutProfesseur>();
  // Files older than 11.0.0 are read with the class that converts the durations and the short
  // name.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetStatutProfesseurAvant11_0_0>(), nullptr}};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxStatutProfesseur>(b));
  };
  return d;
}

}  // namespace kc
