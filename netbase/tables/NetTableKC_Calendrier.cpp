// "CALENDRIER".
#include "netbase/tables/NetTableKC_Calendrier.h"

#include "app/langue/ChainesRessources.h"
#include "model/Periodes.h"
#include "model/RequetesMatieres.h"
#include "model/services/Calendrier_idl.h"
#include "model/services/Periode_idl.h"
#include "netbase/SupDuplication.h"

namespace kc {

namespace {

// Reads, writes and exports the calendars of a base, and makes sure that a default one exists. The
// owner is a reference: files hold its identifier, articles its number, so both conversions go
// through the table of user copies. A record older than 11.0.0 also carries five periods, which
// have no place in the calendar article; its reader hands them to a post-read action. That action
// creates them through the period service, which needs the calendar to be in its table already.
const TDescriptionSQL kSQLCalendrier{
    "KAL_CALENDRIER",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"LIBELLE", TypeColonneSQL::Chaine, 30},
     {"PARDEFAUT", TypeColonneSQL::Boolean},
     {"IDENTPROPRIO", TypeColonneSQL::Reference}},
    "PK_KAL_CALENDRIER",
    {{"FK_CALENDRIERCOPIEUTILISATEUR", "IDENTPROPRIO", "TXiCopieUtilisateur"}},
    {{"IX_KAL_CALENDRIER", {"LIBELLE"}, true}}};

TXiClientServeur_* Copies(TBaseXi* base) { return base ? base->GetTableFromType<TXiCopieUtilisateur>() : nullptr; }

}  // namespace

// The owner's identifier is looked up in the user copies, and whatever result the lookup reports
// is returned through e. The other fields are copied as they are.
Intf<IResultat> TNetCalendrier::EnregistrementVersArticle(const TypeNetCalendrier& f, TypeCalendrier& a,
                                                          TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  a.EstParDefaut = f.EstParDefaut;
  a.Proprietaire = ResoudreReference(Copies(FBaseXiKC), f.IdentProprio, false, FXi, e);
  return e;
}

Intf<IResultat> TNetCalendrier::ArticleVersEnregistrement(const TypeCalendrier& a, TypeNetCalendrier& f,
                                                          TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Libelle = a.Libelle;
  f.EstParDefaut = a.EstParDefaut;
  f.IdentProprio = ResoudreReferenceNumero(Copies(FBaseXiKC), a.Proprietaire, false, FXi, e);
  return e;
}

bool TNetCalendrier::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLCalendrier, structures, s);
}

void TNetCalendrier::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetCalendrier*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "PARDEFAUT", f.EstParDefaut);
  RemplirColonne(s, "IDENTPROPRIO", f.IdentProprio);
}

Intf<IResultat> TNetCalendrierAvant11_0_0::EnregistrementVersArticle(const TypeNetCalendrierAvant11_0_0& f,
                                                                     TypeCalendrier& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  a.EstParDefaut = f.EstParDefaut;
  a.Proprietaire = ResoudreReference(Copies(FBaseXiKC), f.IdentProprio, false, FXi, e);
  // The action is found by its type among those attached to this reader, where the factory in
  // Declaration supplies it. Without this hand-over the week sets and labels of the record would
  // be dropped, since the article doesn't receive them.
  for (auto& action : FActionsPostLecture)
    if (auto* periodes = dynamic_cast<TActionPLACreationTablePeriode*>(action.get()))
      periodes->SetInfos(f.Ident, f.Calendrier, f.LibPeriodes);
  return e;
}

// --- periods of an old calendar

void TActionPLACreationTablePeriode::Init() {
  TActionPostLectureArticleKC::Init();
  // Identifier 0 marks an action without data, so Executer returns at once if SetInfos isn't
  // called after this reset.
  FIdentCalendrier = 0;
}

void TActionPLACreationTablePeriode::SetInfos(uint32_t identCalendrier, const TypeTableauCalendrierAvant11_0_0& domaines,
                                              const TypeTabLibellePeriodeAvant11_0_0& libelles) {
  FIdentCalendrier = identCalendrier;
  FDomaines = domaines;
  FLibelles = libelles;
  Activer();
}

// Turns the stored week sets into periods. It gives up quietly when the calendar, the period table
// or the service can't be had.
Intf<IResultat> TActionPLACreationTablePeriode::Executer(uint32_t) {
  Intf<IResultat> e;
  if (FIdentCalendrier == 0 || !FBaseXiKC) return e;
  auto* calendriers = FBaseXiKC->GetTableFromType<TXiCalendrier>();
  auto* periodes = FBaseXiKC->GetTableFromType<TXiPeriode>();
  // SetInfos kept the identifier from the file, but the period service and the queries work with
  // the article's number.
  const uint32_t calendrier = ResoudreReference(calendriers, FIdentCalendrier, false, calendriers, e);
  if (calendrier == 0 || !periodes) return e;
  Intf<IServicePeriode> service = ServiceBase<IServicePeriode>(FBaseXiKC);
  if (!service) return e;
  TPossede<TRequetesCalendrier> requetes(Nouveau<TRequetesCalendrier>(calendriers, periodes));
  for (int i = 0; i < 5; ++i) {
    if (FDomaines[i].NombreSemaines() == 0) continue;
    // The fallback name follows the slot, not the count of periods made: if only slots 0 and 2
    // have weeks and neither has a label, the names end in 1 and 3.
    const std::string nom =
        !FLibelles[i].empty() ? FLibelles[i] : rs::NetCalendrier_RS_Periode() + " " + std::to_string(i + 1);
    TNomCopie copie;
    copie.Init(nom, "", "", 14, 100, true);
    std::string candidat = nom;
    uint32_t periode = 0;
    // Left on success or when the tries are used up. Any standard exception counts as a refused
    // name, whatever its cause, so the limit on tries is what ends a lasting refusal.
    for (;;) {
      try {
        service->Creer(candidat, calendrier, FDomaines[i],
                       static_cast<uint32_t>(requetes->NombrePeriodes(calendrier, true) + 1), periode);
        break;
      } catch (const std::exception&) {
        // Clears a number that a failed call may have left, because a value other than 0 means
        // below that the period exists.
        periode = 0;
        if (copie.NombreMaximalEssaiAtteint()) break;
        candidat = copie.ProchainNomDestination();
      }
    }
    // The colour also belongs to the slot: a calendar with only its third period gets 0x00FFFF99,
    // not the first colour.
    if (periode != 0) service->ModifierCouleur(periode, kCouleurs[i]);
  }
  return e;
}

// --- the default calendar

void TGestionnaireArticlesInitiauxCalendrier::CreerArticlesObligatoires(bool) {
  auto* calendriers = FBaseXiKC ? FBaseXiKC->GetTableFromType<TXiCalendrier>() : nullptr;
  if (!calendriers || calendriers->GetCalendrierParDefaut() != 0) return;
  try {
    if (Intf<IServiceCalendrier> service = ServiceBase<IServiceCalendrier>(FBaseXiKC)) {
      uint32_t cree = 0;
      service->Creer(rs::NetCalendrier_RS_Defaut(), 0, true, cree);
    }
  } catch (const std::exception&) {
    // Rights, or a default that exists after all: the base stays as it is.
  }
}

TDeclarationTable TInstanciateurCalendrier::Declaration() {
  TDeclarationTable d;
  d.Tag = "CALENDRIER";
  d.ClasseXi = &typeid(TXiCalendrier);
  d.Courant = FabriqueNetXi<TNetCalendrier>();
  // The factory after the reader builds the post-read action that the old reader looks for; the
  // two must name the same class.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetCalendrierAvant11_0_0>(), [](TBaseXi* b) {
                  return std::unique_ptr<TActionPostLectureArticle>(std::make_unique<TActionPLACreationTablePeriode>(b));
                }}};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxCalendrier>(b));
  };
  return d;
}

}  // namespace kc
