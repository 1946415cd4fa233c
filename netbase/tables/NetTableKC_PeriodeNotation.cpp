// "PERIODENOTATION".
#include "netbase/tables/NetTableKC_PeriodeNotation.h"

#include <algorithm>

#include "model/services/PeriodeNotation_idl.h"

namespace kc {

namespace {
// Two references leave this table: the calendar and the owner, a user copy. The index is on the
// label alone, whereas KAL_PERIODE pairs it with the calendar.
const TDescriptionSQL kSQLPeriodeNotation{"KAL_PERIODENOTATION",
                                          {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                           {"LIBELLE", TypeColonneSQL::Chaine, 32},
                                           {"IDENTCALENDRIERNOTATION", TypeColonneSQL::Reference},
                                           {"DATEDEBUT", TypeColonneSQL::Date},
                                           {"DATEFIN", TypeColonneSQL::Date},
                                           {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference},
                                           {"COULEUR", TypeColonneSQL::Couleur},
                                           {"ABREV", TypeColonneSQL::Chaine, 5}},
                                          "PK_KAL_PERIODENOTATION",
                                          {{"FK_PERIODECALENDRIERNOTATION", "IDENTCALENDRIERNOTATION", "TXiCalendrierNotation"},
                                           {"FK_PERIODENOTCOPIEUTILISATEUR", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"}},
                                          {{"IX_KAL_PERIODENOTATIONLIBELLE", {"LIBELLE"}, true}}};

// The fields every reader shares (the record F with or without Abrev): the
// calendar, and the stored owner unless `proprioDuCalendrier` and the
// calendar is found.
template <class F>
Intf<IResultat> LirePeriode(TBaseXiKC* base, TXiClientServeur_* xi, const F& f, TypePeriodeNotation& a,
                            bool proprioDuCalendrier) {
  // One result serves both resolutions below. Abrev is left to the callers, because naming it here
  // would not compile for the record that lacks it.
  Intf<IResultat> e;
  auto* calendriers = TableKC<TXiCalendrierNotation>(base);
  a.Ident = f.Ident;
  a.Libelle = f.Libelle;
  a.DateDebut = f.DateDebut;
  a.DateFin = f.DateFin;
  a.Couleur = f.Couleur;
  // The calendar must be resolved before the owner, as the choice below tests the number obtained
  // here.
  a.NumeroCalendrierNotation = ResoudreReference(calendriers, f.IdentCalendrierNotation, false, xi, e);
  // Number 0 means no calendar was found. With a calendar owned by 7 and a stored owner that
  // resolves to 9, the article gets 7 when the flag is true and 9 when it is false; without a
  // calendar it gets 9 in both cases. The table is dereferenced only behind this test, so a null
  // table must resolve to 0.
  if (proprioDuCalendrier && a.NumeroCalendrierNotation != 0)
    a.Proprietaire = calendriers->GetProprietaire(a.NumeroCalendrierNotation);
  else
    a.Proprietaire = ResoudreReference(TableKC<TXiCopieUtilisateur>(base), f.IdentProprietaire, false, xi, e);
  return e;
}
}  // namespace

// Passing true makes the calendar's owner win. The stored owner is then not resolved at all, so it
// can add nothing to the result.
Intf<IResultat> TNetPeriodeNotation::EnregistrementVersArticle(const TypeNetPeriodeNotation& f, TypePeriodeNotation& a,
                                                               TypeNetCommande) {
  a.Abrev = f.Abrev;
  return LirePeriode(FBaseXiKC, FXi, f, a, true);
}

// The owner is written even for a period inside a calendar, although the current reader uses it
// just for periods whose calendar is absent or not found.
Intf<IResultat> TNetPeriodeNotation::ArticleVersEnregistrement(const TypePeriodeNotation& a, TypeNetPeriodeNotation& f,
                                                               TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Libelle = a.Libelle;
  f.IdentCalendrierNotation =
      ResoudreReferenceNumero(TableKC<TXiCalendrierNotation>(FBaseXiKC), a.NumeroCalendrierNotation, false, FXi, e);
  f.DateDebut = a.DateDebut;
  f.DateFin = a.DateFin;
  f.IdentProprietaire =
      ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.Proprietaire, false, FXi, e);
  f.Couleur = a.Couleur;
  f.Abrev = a.Abrev;
  return e;
}

bool TNetPeriodeNotation::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLPeriodeNotation, structures, s);
}

// The calendar and the owner go out as file identifiers, as held by the record; the pointer must
// lead to a TypeNetPeriodeNotation.
void TNetPeriodeNotation::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetPeriodeNotation*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "IDENTCALENDRIERNOTATION", f.IdentCalendrierNotation);
  RemplirColonne(s, "DATEDEBUT", f.DateDebut);
  RemplirColonne(s, "DATEFIN", f.DateFin);
  RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
  RemplirColonne(s, "COULEUR", f.Couleur);
  RemplirColonne(s, "ABREV", f.Abrev);
}

// The record layout is the current one; the sole difference from the current reader is the false
// flag, which keeps the period's stored owner.
Intf<IResultat> TNetPeriodeNotationAvant12_0_0::EnregistrementVersArticle(const TypeNetPeriodeNotation& f,
                                                                          TypePeriodeNotation& a, TypeNetCommande) {
  a.Abrev = f.Abrev;
  return LirePeriode(FBaseXiKC, FXi, f, a, false);
}

// This record has no abbreviation, so it is worked out from the label. The label itself is still
// copied unchanged by LirePeriode.
Intf<IResultat> TNetPeriodeNotationAvant11_0_4::EnregistrementVersArticle(const TypeNetPeriodeNotationAvant11_0_4& f,
                                                                          TypePeriodeNotation& a, TypeNetCommande) {
  TXiPeriodeNotation::TraduireLibelle(f.Libelle, a.Abrev);
  return LirePeriode(FBaseXiKC, FXi, f, a, false);
}

// --- owners of the calendars of older files

void TRenseignerProprietaireCalendrierNotation::ConvertirPostTable() {
  // Without both tables and the calendar service the conversion ends quietly and the calendars
  // stay as they were read.
  auto* calendriers = TableKC<TXiCalendrierNotation>(FBaseXiKC);
  auto* periodes = TableKC<TXiPeriodeNotation>(FBaseXiKC);
  if (!calendriers || !periodes) return;
  Intf<IServiceCalendrierNotation> service = ServiceBase<IServiceCalendrierNotation>(FBaseXiKC);
  if (!service) return;
  std::vector<uint32_t> numeros = calendriers->GetNumerosArticles();
  // Sorting fixes the order of the calls to the service, whatever order the table returns its
  // numbers in.
  std::sort(numeros.begin(), numeros.end());
  for (uint32_t calendrier : numeros) {
    const std::vector<uint32_t> siennes = periodes->GetPeriodesDuCalendrier(calendrier);
    // This test also protects the next step: min_element on an empty list returns its end, which
    // must not be dereferenced.
    if (siennes.empty()) continue;
    // The lowest number decides, not the position in the list: periods 12, 5 and 9 give the owner
    // of period 5.
    const uint32_t premiere = *std::min_element(siennes.begin(), siennes.end());
    // The service takes a list of calendars with one owner for all; as the owner changes from one
    // calendar to the next, each call carries a list of one.
    const uint32_t calendriersModifies[1] = {calendrier};
    Intf<IResultat> r =
        service->ModifierProprioCalendriers(calendriersModifies, periodes->GetProprietaire(premiere), OOT_ContinuerSiErreur);
  }
}

// --- the example calendars

void TGestionnaireArticlesInitiauxPeriodeNotation::CreerArticlesParDefaut(uint32_t nombreAvant) {
  // A single article already in the table is enough to leave out the examples.
  if (nombreAvant != 0) return;
  // Nothing derived from std::exception leaves this method, so a refused example does not stop the
  // opening of the base. With no calendar service, nothing is created.
  try {
    if (Intf<IServiceCalendrierNotation> service = ServiceBase<IServiceCalendrierNotation>(FBaseXiKC))
      service->CreerArticlesExemples();
  } catch (const std::exception&) {
    // Rights, or names already taken: the base goes on without the examples.
  }
}

// Takes the base because the converter callback below keeps its address, so the base must outlive
// the declaration. The order of the older readers matters: version 11.0.2 is below both 11.0.4 and
// 12.0.0, and must meet the 11.0.4 reader first, whose record has no abbreviation.
TDeclarationTable TInstanciateurPeriodeNotation::Declaration(TNetBaseTrans& base) {
  TDeclarationTable d;
  d.Tag = "PERIODENOTATION";
  d.ClasseXi = &typeid(TXiPeriodeNotation);
  d.Courant = FabriqueNetXi<TNetPeriodeNotation>();
  // Compared with 11.0.4 first, then with 12.0.0.
  d.Anciens = {{TypeVersion{11, 0, 4}, FabriqueNetXi<TNetPeriodeNotationAvant11_0_4>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetPeriodeNotationAvant12_0_0>(), nullptr}};
  d.PremiereVersion = TypeVersion{11, 0, 0, 0};
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxPeriodeNotation>(b));
  };
  // Older files only, and only when the file holds the periods.
  d.Convertisseurs = [netBase = &base](TDictionnaireConvertisseurs& c, bool ancien) {
    if (!ancien || !netBase->ChercherNetDonnee("PERIODENOTATION")) return;
    // The converter is tied to the type of the periods because it derives the owners from them and
    // would find nothing before they are read.
    c.AjouterConvertisseurPostTable(TRenseignerProprietaireCalendrierNotation::kNom,
                                    Intf<IInterface>(static_cast<IConvertisseurPostTable*>(
                                        Nouveau<TRenseignerProprietaireCalendrierNotation>(netBase->BaseXi()))),
                                    {&typeid(TXiPeriodeNotation)});
  };
  return d;
}

}  // namespace kc
