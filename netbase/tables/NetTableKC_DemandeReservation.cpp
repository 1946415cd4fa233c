// "DEMRESERVATION", "DEMRESHISTORIQUECOURS", "DEMRESERVATIONDESTINATAIRE",
// "DEMRESERVATIONRESSOURCE", "DEMRESERVATIONFAMILLE",
// "RELATIONDEMANDERESERVATIONRELATIONCOURS",
// "RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE".
#include "netbase/tables/NetTableKC_DemandeReservation.h"

#include "netbase/tables/DeclarationTableKC.h"

#include "model/ParametresTemps.h"
#include "model/RequetesMatieres.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetHelperKC_Administre.h"

namespace kc {

namespace {

using TDemandeur = TypeDemandeurDemandeReservation;

// IDENTRESSOURCEDEMANDEUR has no foreign key because the table it points into depends on
// GENREDEMANDEUR and so changes from row to row. The kinds and states are text columns because
// RemplirStructureSQL exports the names of the values, not their ordinals.
const TDescriptionSQL kSQLDemande{
    "KAL_DEMANDERESERVATION",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"GENREDEMANDEUR", TypeColonneSQL::Chaine, 50},
     {"IDENTRESSOURCEDEMANDEUR", TypeColonneSQL::Reference, 0, true},
     {"DOMAINEDEMANDE", TypeColonneSQL::Domaine},
     {"EFFECTIF", TypeColonneSQL::Cardinal},
     {"IDENTSITE", TypeColonneSQL::Reference},
     {"IDENTPERIODECALENDRIER", TypeColonneSQL::Reference},
     {"ETATLORSDEMANDE", TypeColonneSQL::Chaine, 50},
     {"DATEDEMANDE", TypeColonneSQL::Date},
     {"ETATDEMANDE", TypeColonneSQL::Chaine, 50},
     {"DATEREPONSE", TypeColonneSQL::Date},
     {"GENRETRANSFERERPAR", TypeColonneSQL::Chaine, 50},
     {"IDENTTRAITEEPAR", TypeColonneSQL::Reference},
     {"IDENTCOURS", TypeColonneSQL::Reference},
     {"COMMENTAIREDEMANDEUR", TypeColonneSQL::Chaine, 255},
     {"MOTIFTRANSFERT", TypeColonneSQL::Chaine, 255},
     {"IDENTTRANSFERERPAR", TypeColonneSQL::Reference}},
    "PK_KAL_DEMANDERESERVATION",
    {{"FK_DEMANDERESERVATIONSITE", "IDENTSITE", "TXiSite"},
     {"FK_DEMANDERESERVATIONCOURS", "IDENTCOURS", "TXiCours"},
     {"FK_DEMANDERESERVTRAITEEPAR", "IDENTTRAITEEPAR", "TXiCopieUtilisateur"},
     {"FK_DEMANDERESERVTRANSFERPAR", "IDENTTRANSFERERPAR", "TXiCopieUtilisateur"},
     {"FK_DEMANDERESERVPERIODE", "IDENTPERIODECALENDRIER", "TXiPeriode"}},
    {}};

// Shared by both record layouts of the histories. The older one has no request field, so
// IDENTDEMANDE is declared for it but not filled.
const TDescriptionSQL kSQLHistorique{"KAL_DEMANDERESERVATIONHISCOURS",
                                               {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                                {"IDENTDEMANDE", TypeColonneSQL::Reference},
                                                {"DUREEDEMANDE", TypeColonneSQL::Integer},
                                                {"IDENTTYPOLOGIE", TypeColonneSQL::Reference},
                                                {"IDENTMATIERE", TypeColonneSQL::Reference},
                                                {"PLACE", TypeColonneSQL::Integer}},
                                               "PK_KAL_DEMANDERESERVATIONHIS",
                                               {{"FK_DEMANDEHISTORIQUEDEMA", "IDENTDEMANDE", "TXiDemandeReservation"},
                                                {"FK_DEMANDEHISTORIQUETYPO", "IDENTTYPOLOGIE", "TXiTypologieCours"},
                                                {"FK_DEMANDEHISTORIQUEMATIERE", "IDENTMATIERE", "TXiMatiere"}},
                                               {}};

// RemplirStructureSQL passes only the name GENREDESTINATAIRE to RemplirColonnesAdministre.
// IDENTUTILISATEUR and IDENTGROUPE are not named there, so renaming them here means looking at
// that helper as well.
const TDescriptionSQL kSQLDestinataire{
    "KAL_REL_DEMANDERESDESTIN",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTDEMANDERESERVATION", TypeColonneSQL::Reference, 0, true},
     {"GENREDESTINATAIRE", TypeColonneSQL::Chaine, 25, true},
     {"IDENTUTILISATEUR", TypeColonneSQL::Reference},
     {"IDENTGROUPE", TypeColonneSQL::Reference}},
    "PK_KAL_DEMANDERESDESTIN",
    {{"FK_DEMANDERESDESTINDEMANDERES", "IDENTDEMANDERESERVATION", "TXiDemandeReservation"},
     {"FK_DEMANDERESDESTIN_USER", "IDENTUTILISATEUR", "TXiCopieUtilisateur"},
     {"FK_DEMANDERESDESTIN_GRPUSER", "IDENTGROUPE", "TXiCopieGroupeUtilisateur"}},
    {}};

// The record also has a DomaineRessource field, which gets no column: writing an article stores a
// default domain in it.
const TDescriptionSQL kSQLSalleInitiale{
    "KAL_REL_DEMANDERESSALLEINITIAL",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTDEMANDERESERVATION", TypeColonneSQL::Reference, 0, true},
     {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
     {"ETATRESSOURCEDEMANDE", TypeColonneSQL::Chaine, 50}},
    "PK_KAL_DEMANDERESERVATIONRESS",
    {{"FK_DEMANDERESRESSEDEMANDERES", "IDENTDEMANDERESERVATION", "TXiDemandeReservation"},
     {"FK_DEMANDERESERVATIONRESSRESS", "IDENTRESSOURCE", "TXiRessource"}},
    {}};

const TDescriptionSQL kSQLSousFamille{
    "KAL_REL_DEMANDERESSOUSFAMILLE",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTDEMANDERESERVATION", TypeColonneSQL::Reference, 0, true},
     {"IDENTSOUSFAMILLE", TypeColonneSQL::Reference, 0, true}},
    "PK_KAL_DEMRESFAMILLE",
    {{"FK_DEMRESFAMILLEDEMRES", "IDENTDEMANDERESERVATION", "TXiDemandeReservation"},
     {"FK_DEMRESFAMILLESOUSFAMILLE", "IDENTSOUSFAMILLE", "TXiSousFamille"}},
    {{"IX_KAL_DEMRESFAMILLE", {"IDENTDEMANDERESERVATION", "IDENTSOUSFAMILLE"}, true}}};

const TDescriptionSQL kSQLRelationCours{
    "KAL_REL_DEMRESERVRELCOURS",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTDEMANDERESERVATION", TypeColonneSQL::Reference, 0, true},
     {"IDENTRELATIONCOURS", TypeColonneSQL::Reference, 0, true}},
    "PK_KALREL_DEMRESRELCOURS",
    {{"FK_REL_DEMRESDEMANDE", "IDENTDEMANDERESERVATION", "TXiDemandeReservation"},
     {"FK_REL_DEMRESRELATIONCOURS", "IDENTRELATIONCOURS", "TXiRelationCours"}},
    {}};

const TDescriptionSQL kSQLHistoriqueRessource{
    "KAL_REL_DEMANDERESHISTCOURSRES",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTDEMANDERESHISTOCOURS", TypeColonneSQL::Reference, 0, true},
     {"IDENTRESSOURCE", TypeColonneSQL::Reference, 0, true},
     {"DOMAINERESSOURCE", TypeColonneSQL::Domaine}},
    "PK_KAL_REL_DEMRESHISTO",
    {{"FK_REL_DEMRESHISTOHISTO", "IDENTDEMANDERESHISTOCOURS", "TXiDemandeReservationHistoriqueCours"},
     {"FK_REL_DEMRESHISTORESS", "IDENTRESSOURCE", "TXiRessource"}},
    {}};

// Compares the value with the enumerators that Boost.Describe lists for E, so a gap in the
// numbering is refused as well. With enumerators 0, 1 and 3, the value 2 gives false, where a test
// against the highest one would let it through. E must be described, or this does not compile.
template <class E>
bool DansEnumeration(uint32_t valeur) {
  bool dedans = false;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    if (static_cast<uint32_t>(d.value) == valeur) dedans = true;
  });
  return dedans;
}

// A stored ordinal outside E refuses the article.
template <class E>
E OrdinalLu(uint32_t stocke, const char* type) {
  // The test comes before the cast so that no undeclared value reaches an article. Throwing ends
  // the conversion at once, unlike the references, whose reports are gathered in an IResultat
  // while the remaining fields are still read.
  if (!DansEnumeration<E>(stocke))
    throw EExceptionDeserialisationArticle(
        Format("Valeur hors bornes %s (%d)", {std::string(type), static_cast<int64_t>(stocke)}));
  return static_cast<E>(stocke);
}

// The value's name for the SQL export; empty outside E.
template <class E>
std::string TexteOrdinal(uint32_t stocke) {
  // The export works on raw records, which may hold an ordinal that OrdinalLu would refuse. An
  // empty text lets the rest of the row go out.
  return DansEnumeration<E>(stocke) ? NomValeur(static_cast<E>(stocke)) : std::string();
}

// The period of rank `rang` (from 0) of the stored calendar: the last one
// whose order is the rank plus one; none when there is no such period. The
// rank is only compared.
uint32_t PeriodeParRang(TBaseXiKC* b, uint32_t identCalendrier, uint32_t rang) {
  auto* calendriers = TableKC<TXiCalendrier>(b);
  auto* periodes = TableKC<TXiPeriode>(b);
  TRequetesCalendrier* requetes = b ? b->RequetesCalendrier() : nullptr;
  // Any of the three may be absent, for instance when b is null, and then the request simply has
  // no period.
  if (!calendriers || !periodes || !requetes) return 0;
  // This collector is dropped on return, so a calendar that cannot be found gives period 0 and
  // leaves no trace in the caller's results.
  Intf<IResultat> ignorees;
  const uint32_t calendrier = ResoudreReference(calendriers, identCalendrier, false, nullptr, ignorees, true, 0);
  if (calendrier == 0) return 0;
  // Ranks count from 0 and Ordre from 1, so rank 2 looks for order 3. The sum is done in 64 bits
  // because the largest rank, 4294967295, would wrap to 0 in 32 bits and could then match a period
  // whose order is 0.
  const uint64_t ordre = uint64_t{rang} + 1;
  uint32_t trouvee = 0;
  // The loop does not stop at the first match. With orders 1, 2, 2 and rank 1, the third period
  // replaces the second.
  for (uint32_t p : requetes->GetPeriodesDuCalendrier(calendrier))
    if (periodes->Donnees(p)->Ordre == ordre) trouvee = p;
  return trouvee;
}

// Finds the converter that Instancier registers for files before 11.0.0. Null comes back when the
// base, its dictionary or the entry is missing, or when the entry has another type. The pointer
// returned holds no reference, as the local Intf lets go of its own on return, so it is good only
// while the dictionary keeps the object.
TConvertisseurHistoriqueCoursDemandeReservation* ConvertisseurHistorique(TNetBaseTrans* base) {
  TDictionnaireConvertisseurs* c = base ? base->Convertisseurs() : nullptr;
  if (!c) return nullptr;
  Intf<IInterface> convertisseur = c->Get(TConvertisseurHistoriqueCoursDemandeReservation::kNom);
  return dynamic_cast<TConvertisseurHistoriqueCoursDemandeReservation*>(convertisseur.get());
}

}  // namespace

// Turns a kind of person into the table where that person's number is found, for the requester and
// the handler alike, on reading and on writing. The kind is checked first, so the associations are
// asked only about declared values. Callers treat null as "no such person".
TXiClientServeur_* TableDemandeur(const TBaseXi* base, uint32_t genre) {
  if (!base || !base->AssociationsGenres() || !DansEnumeration<TDemandeur>(genre)) return nullptr;
  return base->AssociationsGenres()->Table(InfoType<TDemandeur>(), genre);
}

// --- the history link of older requests

void TConvertisseurHistoriqueCoursDemandeReservation::Executer(Intf<IResultat>& erreurs) {
  // Runs once the tables have been read. Until then a request knows its history only by Ident, and
  // waiting means the lookup does not depend on which of the two tables was read first.
  auto* demandes = TableKC<TXiDemandeReservation>(FBaseXiKC);
  auto* historiques = TableKC<TXiDemandeReservationHistoriqueCours>(FBaseXiKC);
  if (!demandes || !historiques) return;
  for (const auto& [demande, identHistorique] : FPaires) {
    // Pairs were noted during the read, so a request may be gone by now; its history must not be
    // given a number that leads nowhere.
    if (!demandes->ArticleExiste(demande)) continue;
    const uint32_t historique = ResoudreReference(historiques, identHistorique, true, demandes, erreurs);
    if (historique == 0) continue;
    // Part of the read: the history is completed in place.
    TypeDemandeReservationHistoriqueCours h = *historiques->Donnees(historique);
    // h is a copy of the whole article, so its other fields go back as they were read. If two
    // requests name the same history, the later pair wins, since it overwrites the number set by
    // the earlier one.
    h.NumeroDemande = demande;
    historiques->Remplacer(historique, &h);
  }
  // The pairs hold for this read alone. Emptying the list keeps a second run from applying them to
  // articles that have changed since.
  FPaires.clear();
}

// Returns the action to the state in which Executer does nothing: Ident 0 and no converter.
// Without this, an Ident left from earlier use could be paired with the wrong request.
void TActionPostLectureMAJHistoriqueCours::Init() {
  TActionPostLectureArticleKC::Init();
  FIdentHistoriqueCours = 0;
  FConvertisseur = nullptr;
}

// Called while a request is being converted, when its number is not among the arguments at hand.
// The Ident waits here until Executer receives that number. The converter is borrowed, not owned,
// and may be null, which Executer tests.
void TActionPostLectureMAJHistoriqueCours::SetInfos(uint32_t identHistoriqueCours,
                                                    TConvertisseurHistoriqueCoursDemandeReservation* convertisseur) {
  FIdentHistoriqueCours = identHistoriqueCours;
  FConvertisseur = convertisseur;
  Activer();
}

// Only notes the pair; the history itself is changed later, by the converter's Executer. An Ident
// of 0 means the request had no history, and a null converter means none was registered for this
// file. Neither case is reported.
Intf<IResultat> TActionPostLectureMAJHistoriqueCours::Executer(uint32_t numeroArticle) {
  if (FIdentHistoriqueCours != 0 && FConvertisseur) FConvertisseur->Ajouter(numeroArticle, FIdentHistoriqueCours);
  return nullptr;
}

// --- requests

template <class F>
Intf<IResultat> TNetDemandeReservation_Base<F>::EnregistrementVersArticle(const F& f, TypeDemandeReservation& a,
                                                                         TypeNetCommande) {
  // One body serves four record layouts. Each "if constexpr (requires ...)" asks whether F has a
  // given field and drops the other branch at compile time, so a layout is handled by the fields
  // it has and not by a version number. Adding or renaming a field in a layout can therefore
  // switch its branch without any compile error.
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  a.Ident = f.Ident;
  // Both states go through OrdinalLu, which throws, so an article with an unknown state is refused
  // before its references are looked up.
  a.EtatLorsDemande = OrdinalLu<TypeEtatLorsDemande>(f.EtatLorsDemande, "TypeEtatLorsDemande");
  a.EtatDemande = OrdinalLu<TypeEtatDemandeReservation>(f.EtatDemande, "TypeEtatDemandeReservation");
  // A requester's kind outside its two values: no requester, no report.
  TXiClientServeur_* tableDemandeur = TableDemandeur(b, f.GenreDemandeur);
  // ddrProfesseur only fills the field when there is no table. It is the number 0 on the next line
  // that says there is no requester, so the kind should not be read without the number.
  a.GenreDemandeur = tableDemandeur ? static_cast<TDemandeur>(f.GenreDemandeur) : TDemandeur::ddrProfesseur;
  a.NumeroDemandeur = tableDemandeur ? ResoudreReference(tableDemandeur, f.IdentNumeroDemandeur, true, xi, e) : 0;
  a.DomaineDemande = f.DomaineDemande;
  a.Effectif = f.Effectif;
  // e is not tested between the lookups: a missing site does not keep the course or the user from
  // being resolved.
  a.NumeroSite = ResoudreReference(TableKC<TXiSite>(b), f.IdentSite, false, xi, e);
  a.DateDemande = f.DateDemande;
  a.DateReponse = f.DateReponse;
  a.NumeroCours = ResoudreReference(TableKC<TXiCours>(b), f.IdentCours, false, xi, e);
  a.CommentaireDemandeur = f.CommentaireDemandeur;
  a.MotifTransfert = f.MotifTransfert;
  a.TransfererPar = ResoudreReference(TableKC<TXiCopieUtilisateur>(b), f.IdentTransfererPar, false, xi, e, true, 0);
  // Layouts that store the period's Ident resolve it directly. The others store a calendar and a
  // rank within it, so that calendar 7 with rank 2 becomes the period of order 3 in that calendar.
  // The first way can report through e, the second cannot.
  if constexpr (requires { f.IdentPeriodeCalendrier; })
    a.NumeroPeriodeCalendrier = ResoudreReference(TableKC<TXiPeriode>(b), f.IdentPeriodeCalendrier, false, xi, e);
  else
    a.NumeroPeriodeCalendrier = PeriodeParRang(b, f.IdentCalendrier, f.PeriodeCalendrier);
  if constexpr (requires { f.GenreTraiterPar; }) {
    // Same rule as for the requester: an unknown kind gives ddrProfesseur with number 0, and the
    // Ident is then not looked up.
    TXiClientServeur_* tableTraitant = TableDemandeur(b, f.GenreTraiterPar);
    a.GenreTraiterPar = tableTraitant ? static_cast<TDemandeur>(f.GenreTraiterPar) : TDemandeur::ddrProfesseur;
    a.TraiteePar = tableTraitant ? ResoudreReference(tableTraitant, f.IdentTraiteePar, false, xi, e) : 0;
  } else if (a.EtatDemande == TypeEtatDemandeReservation::tdrDemandeAnnulee) {
    // A cancelled request was handled by its requester.
    a.GenreTraiterPar = a.GenreDemandeur;
    // Copies the number already resolved above, so the requester must be read before this point.
    // The record's own IdentTraiteePar is ignored in this case.
    a.TraiteePar = a.NumeroDemandeur;
  } else {
    // These layouts store no kind for the handler, so outside cancellations the Ident is taken to
    // be a user's and is looked up among the user copies.
    a.GenreTraiterPar = TDemandeur::ddrUtilisateur;
    a.TraiteePar = ResoudreReference(TableKC<TXiCopieUtilisateur>(b), f.IdentTraiteePar, false, xi, e, true, 0);
  }
  // In these layouts the request names its history, whereas the current history record names its
  // request. The Ident is handed to the post-read action, found by its type among those attached
  // to the table. A layout with this field but no such action in the declaration would lose the
  // link silently.
  if constexpr (requires { f.IdentHistoriqueCours; }) {
    for (auto& action : this->FActionsPostLecture)
      if (auto* historique = dynamic_cast<TActionPostLectureMAJHistoriqueCours*>(action.get()))
        historique->SetInfos(f.IdentHistoriqueCours, ConvertisseurHistorique(this->FBase));
  }
  return e;
}

template <class F>
Intf<IResultat> TNetDemandeReservation_Base<F>::ArticleVersEnregistrement(const TypeDemandeReservation& a, F& f,
                                                                         TypeNetCommande, uint32_t) {
  // Earlier layouts are for reading only, and an attempt to write one throws. The test has to be
  // "if constexpr": the other branch uses fields such as IdentPeriodeCalendrier and
  // GenreTraiterPar, and would not compile for a layout that lacks them.
  if constexpr (!std::is_same_v<F, TypeNetDemandeReservation>) {
    throw Exception(Format("La table %s lue dans un format antérieur ne peut être écrite", {this->ClassName()}));
  } else {
    Intf<IResultat> e;
    TBaseXiKC* b = this->FBaseXiKC;
    TXiClientServeur_* xi = this->FXi;
    f.Ident = a.Ident;
    // Must be set before the next statement, which reads it back from f to choose the requester's
    // table.
    f.GenreDemandeur = static_cast<uint32_t>(a.GenreDemandeur);
    f.IdentNumeroDemandeur =
        ResoudreReferenceNumero(TableDemandeur(b, f.GenreDemandeur), a.NumeroDemandeur, true, xi, e);
    f.DomaineDemande = a.DomaineDemande;
    f.Effectif = a.Effectif;
    f.IdentSite = ResoudreReferenceNumero(TableKC<TXiSite>(b), a.NumeroSite, false, xi, e);
    f.IdentPeriodeCalendrier = ResoudreReferenceNumero(TableKC<TXiPeriode>(b), a.NumeroPeriodeCalendrier, false, xi, e);
    f.EtatLorsDemande = static_cast<uint32_t>(a.EtatLorsDemande);
    f.DateDemande = a.DateDemande;
    f.EtatDemande = static_cast<uint32_t>(a.EtatDemande);
    f.DateReponse = a.DateReponse;
    // As with the requester, the kind goes first because the handler's table is chosen from
    // f.GenreTraiterPar just after.
    f.GenreTraiterPar = static_cast<uint32_t>(a.GenreTraiterPar);
    f.IdentTraiteePar = ResoudreReferenceNumero(TableDemandeur(b, f.GenreTraiterPar), a.TraiteePar, false, xi, e);
    f.IdentCours = ResoudreReferenceNumero(TableKC<TXiCours>(b), a.NumeroCours, false, xi, e);
    f.CommentaireDemandeur = a.CommentaireDemandeur;
    f.MotifTransfert = a.MotifTransfert;
    f.IdentTransfererPar = ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(b), a.TransfererPar, false, xi, e);
    return e;
  }
}

template <class F>
bool TNetDemandeReservation_Base<F>::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                          TStructureTable& s) {
  // The earlier layouts declare this same table, although RemplirStructureSQL fills columns only
  // for the current one.
  return kc::DeclarerStructureSQL(kSQLDemande, structures, s);
}

template <class F>
void TNetDemandeReservation_Base<F>::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // For an earlier layout the body is empty and the row keeps whatever the structure held before
  // the call. For the current one, enregistrement must point to a TypeNetDemandeReservation, as
  // the cast from void* cannot check it.
  if constexpr (std::is_same_v<F, TypeNetDemandeReservation>) {
    const auto& f = *static_cast<const F*>(enregistrement);
    RemplirColonne(s, "IDENT", f.Ident);
    RemplirColonne(s, "GENREDEMANDEUR", TexteOrdinal<TDemandeur>(f.GenreDemandeur));
    RemplirColonne(s, "IDENTRESSOURCEDEMANDEUR", f.IdentNumeroDemandeur);
    RemplirColonne(s, "DOMAINEDEMANDE", f.DomaineDemande);
    RemplirColonne(s, "EFFECTIF", f.Effectif);
    RemplirColonne(s, "IDENTSITE", f.IdentSite);
    RemplirColonne(s, "IDENTPERIODECALENDRIER", f.IdentPeriodeCalendrier);
    RemplirColonne(s, "ETATLORSDEMANDE", TexteOrdinal<TypeEtatLorsDemande>(f.EtatLorsDemande));
    RemplirColonne(s, "DATEDEMANDE", f.DateDemande);
    RemplirColonne(s, "ETATDEMANDE", TexteOrdinal<TypeEtatDemandeReservation>(f.EtatDemande));
    RemplirColonne(s, "DATEREPONSE", f.DateReponse);
    RemplirColonne(s, "GENRETRANSFERERPAR", TexteOrdinal<TDemandeur>(f.GenreTraiterPar));
    RemplirColonne(s, "IDENTTRAITEEPAR", f.IdentTraiteePar);
    RemplirColonne(s, "IDENTCOURS", f.IdentCours);
    RemplirColonne(s, "COMMENTAIREDEMANDEUR", f.CommentaireDemandeur);
    RemplirColonne(s, "MOTIFTRANSFERT", f.MotifTransfert);
    RemplirColonne(s, "IDENTTRANSFERERPAR", f.IdentTransfererPar);
  }
}

// The member bodies are in this .cpp, so other units can link only with the layouts instantiated
// here. A new layout needs its own line.
template class TNetDemandeReservation_Base<TypeNetDemandeReservation>;
template class TNetDemandeReservation_Base<TypeNetDemandeReservationAvant12_0_0>;
template class TNetDemandeReservation_Base<TypeNetDemandeReservationAvant11_0_0>;
template class TNetDemandeReservation_Base<TypeNetDemandeReservationAvant10_0_0>;

TDeclarationTable TInstanciateurDemandeReservation::Declaration() {
  TDeclarationTable d = DeclarationTable<TNetDemandeReservation>("DEMRESERVATION", typeid(TXiDemandeReservation), TypeVersion{7, 0, 0, 0});
  // Makes a fresh action at each call. It goes with the two oldest layouts, whose requests carry
  // the Ident of their history; the layout before 12.0.0 gets nullptr because by then the
  // histories carry the link themselves.
  const auto action = [](TBaseXi* b) {
    return std::unique_ptr<TActionPostLectureArticle>(std::make_unique<TActionPostLectureMAJHistoriqueCours>(b));
  };
  // Each version is the first one that no longer uses the layout beside it, in rising order. A
  // file of version 10.5.0 is past the first entry and below the second, so it is read as
  // Avant11_0_0; from 12.0.0 on the current layout applies.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetDemandeReservationAvant10_0_0>(), action},
               {TypeVersion{11, 0, 0}, FabriqueNetXi<TNetDemandeReservationAvant11_0_0>(), action},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetDemandeReservationAvant12_0_0>(), nullptr}};
  return d;
}

TNetXi* TInstanciateurDemandeReservation::Instancier(TNetBaseTrans& base) {
  TNetXi* table = kc::Instancier(base, Declaration());
  // This limit must stay equal to that of the last entry in Anciens that has an action. Were it
  // lower, files in between would still run the action, but ConvertisseurHistorique would find no
  // converter and the links would be dropped without a report.
  if (table && VersionEnregistrementsLus(base) < TypeVersion{11, 0, 0}) {
    // Taken out first so that the lambda captures the pointer by value and does not hold a
    // reference to base, whatever the moment at which it is run.
    TBaseXi* baseXi = base.BaseXi();
    base.EnregistrerConvertisseurs([baseXi](TDictionnaireConvertisseurs& c) {
      // The inner cast settles which interface of the converter is stored as IInterface.
      // ConvertisseurHistorique later finds the entry by the same kNom and casts it back to the
      // class, so both places must use that name.
      c.AjouterConvertisseur(TConvertisseurHistoriqueCoursDemandeReservation::kNom,
                             Intf<IInterface>(static_cast<IConvertisseurPostLecture*>(
                                 Nouveau<TConvertisseurHistoriqueCoursDemandeReservation>(baseXi))));
    });
  }
  return table;
}

// --- course histories

template <class F>
Intf<IResultat> TNetDemandeReservationHistoriqueCours_Base<F>::EnregistrementVersArticle(
    const F& f, TypeDemandeReservationHistoriqueCours& a, TypeNetCommande) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  a.Ident = f.Ident;
  // The older record does not know its request. The number stays 0 until the converter of the
  // history links sets it after the read; a history that no request names keeps 0.
  if constexpr (requires { f.IdentNumeroDemande; })
    a.NumeroDemande = ResoudreReference(TableKC<TXiDemandeReservation>(b), f.IdentNumeroDemande, false, xi, e);
  else
    a.NumeroDemande = 0;
  a.DureeDemande = f.DureeDemande;
  a.NumeroTypologie = ResoudreReference(TableKC<TXiTypologieCours>(b), f.IdentTypologie, false, xi, e);
  a.NumeroMatiere = ResoudreReference(TableKC<TXiMatiere>(b), f.IdentMatiere, false, xi, e);
  a.Place = f.Place;
  // Must follow the reading of DureeDemande and Place, since it rewrites both in the article
  // according to the current time grid.
  ConvertirGrilleHoraire(a);
  return e;
}

template <class F>
void TNetDemandeReservationHistoriqueCours_Base<F>::ConvertirGrilleHoraire(TypeDemandeReservationHistoriqueCours& a) {
  TGestionConversionGrilleHoraire* g = GetGestionConversionGrilleHoraire(this->FBaseXiKC);
  TParametresTemps* temps = this->FBaseXiKC ? this->FBaseXiKC->ParametresTemps() : nullptr;
  // Without a grid conversion or time parameters the duration and place stay as they were stored.
  if (!g || !temps) return;
  const int32_t h0 = g->FPlacesParHeureAConvertir;
  // An old grid without places per hour converts nothing.
  if (h0 <= 0) return;
  // Keeps the length in hours while the number of places per hour changes. With 2 places per hour
  // before and 4 now, a duration of 3 becomes 4 * 3 / 2 = 6. Going from 4 to 2, it becomes 2 * 3 /
  // 4 = 1, as the division drops the remainder. The product is formed in 64 bits so that it cannot
  // overflow before being divided.
  a.DureeDemande = static_cast<int32_t>(static_cast<int64_t>(temps->GetPlacesParHeure()) * a.DureeDemande / h0);
  // The null place stands for "no place" and is not a position in the grid, so it is kept as it
  // is. The duration has been converted by then, since it has a meaning without a place.
  if (a.Place == TXiDemandeReservationHistoriqueCours::GetPlaceNulle()) return;
  int32_t place = 0;
  // ConvertirPlace is given the duration already converted, so this must stay after that step.
  // When it fails, the history loses its place but keeps its new duration, and nothing is
  // reported.
  a.Place = g->ConvertirPlace(a.Place, a.DureeDemande, place) ? place : TXiDemandeReservationHistoriqueCours::GetPlaceNulle();
}

template <class F>
Intf<IResultat> TNetDemandeReservationHistoriqueCours_Base<F>::ArticleVersEnregistrement(
    const TypeDemandeReservationHistoriqueCours& a, F& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  f.Ident = a.Ident;
  // The link is written only where the layout has a field for it. The other fields are common to
  // both layouts, which is why nothing else here depends on F.
  if constexpr (requires { f.IdentNumeroDemande; })
    f.IdentNumeroDemande = ResoudreReferenceNumero(TableKC<TXiDemandeReservation>(b), a.NumeroDemande, false, xi, e);
  f.DureeDemande = a.DureeDemande;
  f.IdentTypologie = ResoudreReferenceNumero(TableKC<TXiTypologieCours>(b), a.NumeroTypologie, false, xi, e);
  f.IdentMatiere = ResoudreReferenceNumero(TableKC<TXiMatiere>(b), a.NumeroMatiere, false, xi, e);
  f.Place = a.Place;
  return e;
}

template <class F>
bool TNetDemandeReservationHistoriqueCours_Base<F>::DeclarerStructureSQL(
    std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLHistorique, structures, s);
}

template <class F>
void TNetDemandeReservationHistoriqueCours_Base<F>::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // F must be the layout the record was really made with. Both layouts are exported, unlike the
  // requests, where the earlier ones give no columns.
  const auto& f = *static_cast<const F*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  if constexpr (requires { f.IdentNumeroDemande; }) RemplirColonne(s, "IDENTDEMANDE", f.IdentNumeroDemande);
  RemplirColonne(s, "DUREEDEMANDE", f.DureeDemande);
  RemplirColonne(s, "IDENTTYPOLOGIE", f.IdentTypologie);
  RemplirColonne(s, "IDENTMATIERE", f.IdentMatiere);
  RemplirColonne(s, "PLACE", f.Place);
}

template class TNetDemandeReservationHistoriqueCours_Base<TypeNetDemandeReservationHistoriqueCours>;
template class TNetDemandeReservationHistoriqueCours_Base<TypeNetDemandeReservationHistoriqueCoursAvant11_0_0>;

TDeclarationTable TInstanciateurDemandeReservationHistoriqueCours::Declaration() {
  TDeclarationTable d = DeclarationTable<TNetDemandeReservationHistoriqueCours>(
      "DEMRESHISTORIQUECOURS", typeid(TXiDemandeReservationHistoriqueCours), TypeVersion{9, 0, 0, 0});
  // No action is attached to the older layout: its records hold nothing that leads to the request,
  // so the link is completed from the request's side.
  d.Anciens = {{TypeVersion{11, 0, 0}, FabriqueNetXi<TNetDemandeReservationHistoriqueCoursAvant11_0_0>(), nullptr}};
  return d;
}

// --- recipients

Intf<IResultat> TNetRelationDemandeReservationDestinataire::EnregistrementVersArticle(
    const TypeNetRelationDemandeReservationDestinataire& f, TypeRelationDemandeReservationDestinataire& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroDemandeReservation =
      ResoudreReference(TableKC<TXiDemandeReservation>(FBaseXiKC), f.IdentDemandeReservation, true, FXi, e);
  // NetAdministreDe gathers the recipient's fields from the record, and AdministreDepuisNet turns
  // them into the article's user or group. e is not passed here, so a recipient that cannot be
  // found leaves nothing in the returned result.
  a.Destinataire = AdministreDepuisNet(FBaseXiKC, NetAdministreDe(f));
  return e;
}

Intf<IResultat> TNetRelationDemandeReservationDestinataire::ArticleVersEnregistrement(
    const TypeRelationDemandeReservationDestinataire& a, TypeNetRelationDemandeReservationDestinataire& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentDemandeReservation =
      ResoudreReferenceNumero(TableKC<TXiDemandeReservation>(FBaseXiKC), a.NumeroDemandeReservation, true, FXi, e);
  // The reverse path in two steps: the recipient is first translated for storage, then spread over
  // the record's fields. Unlike reading, this direction passes e and can report a recipient.
  StockerNetAdministre(AdministreVersNet(FBaseXiKC, a.Destinataire, FXi, e), f);
  return e;
}

bool TNetRelationDemandeReservationDestinataire::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                                      TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLDestinataire, structures, s);
}

void TNetRelationDemandeReservationDestinataire::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationDemandeReservationDestinataire*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTDEMANDERESERVATION", f.IdentDemandeReservation);
  RemplirColonnesAdministre(s, NetAdministreDe(f), "GENREDESTINATAIRE");
}

// Removes a user from a request's recipients when that user's group is a recipient of the same
// request. It needs the recipients and the user copies together, so it runs after the read and
// does nothing if either table is absent.
void TConvertisseurDroitsAccesDemandeAvant10_0_1::Executer(Intf<IResultat>&) {
  auto* relations = TableKC<TXiRelationDemandeReservationDestinataire>(FBaseXiKC);
  auto* copies = TableKC<TXiCopieUtilisateur>(FBaseXiKC);
  if (!relations || !copies) return;
  std::vector<uint32_t> redondantes;
  // Numbers are gathered here and deleted after the loop, so the list being walked and the
  // reference r are not disturbed by a deletion.
  for (uint32_t n : relations->Numeros()) {
    const TypeRelationDemandeReservationDestinataire& r = *relations->Donnees(n);
    const uint32_t copie = r.Destinataire.NumeroAdministre;
    // Groups and other kinds are kept, and so is a user whose copy is missing, because the group
    // could not be known. The existence test must come before Donnees is called on the copy.
    if (r.Destinataire.Genre != TypeGenreAdministre::User || copie == 0 || !copies->ArticleExiste(copie)) continue;
    // For example, if request 5 has user 12 and group 3 as recipients and user 12 belongs to group
    // 3, the user's relation is removed. If group 3 is not a recipient of request 5, GetRelation
    // gives 0 and the user stays.
    const TypeAdministre groupe{TypeGenreAdministre::Grp, copies->Donnees(copie)->NoCopieGroupe};
    if (relations->GetRelation(r.NumeroDemandeReservation, groupe) != 0) redondantes.push_back(n);
  }
  // One batch: the table's indexes are rebuilt once, not shifted for each
  // deletion (an old file holds one such user per request).
  relations->SupprimerArticles(redondantes);
}

TDeclarationTable TInstanciateurRelationDemandeReservationDestinataire::Declaration() {
  return DeclarationTable<TNetRelationDemandeReservationDestinataire>(
      "DEMRESERVATIONDESTINATAIRE", typeid(TXiRelationDemandeReservationDestinataire), TypeVersion{7, 0, 0, 0});
}

TNetXi* TInstanciateurRelationDemandeReservationDestinataire::Instancier(TNetBaseTrans& base) {
  TNetXi* table = kc::Instancier(base, Declaration());
  // A file of version 10.0.0 is still cleaned up, one of 10.0.1 is not: from there on, a user
  // listed beside their own group is left in place.
  if (table && VersionEnregistrementsLus(base) < TypeVersion{10, 0, 1}) {
    TBaseXi* baseXi = base.BaseXi();
    base.EnregistrerConvertisseurs([baseXi](TDictionnaireConvertisseurs& c) {
      c.AjouterConvertisseur(TConvertisseurDroitsAccesDemandeAvant10_0_1::kNom,
                             Intf<IInterface>(static_cast<IConvertisseurPostLecture*>(
                                 Nouveau<TConvertisseurDroitsAccesDemandeAvant10_0_1>(baseXi))));
    });
  }
  return table;
}

// --- resources asked for

Intf<IResultat> TNetRelationDemandeReservationSalleInitiale::EnregistrementVersArticle(
    const TypeNetRelationDemandeReservationSalleInitiale& f, TypeRelationDemandeReservationSalleInitiale& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // An unknown state throws here, before the request and the resource are resolved, so such a link
  // is refused as a whole.
  a.EtatRessourceDemande = OrdinalLu<TypeEtatRessourceDemande>(f.EtatRessourceDemande, "TypeEtatRessourceDemande");
  a.NumeroDemandeReservation =
      ResoudreReference(TableKC<TXiDemandeReservation>(FBaseXiKC), f.IdentDemandeReservation, true, FXi, e);
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationDemandeReservationSalleInitiale::ArticleVersEnregistrement(
    const TypeRelationDemandeReservationSalleInitiale& a, TypeNetRelationDemandeReservationSalleInitiale& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentDemandeReservation =
      ResoudreReferenceNumero(TableKC<TXiDemandeReservation>(FBaseXiKC), a.NumeroDemandeReservation, true, FXi, e);
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  // Reading does not take this field into the article, so there is no value to give back. A
  // default domain is written to keep the layout unchanged.
  f.DomaineRessource = TypeDomaine();
  // The state takes one byte here, where the states of a request are cast to uint32_t. The
  // enumeration must therefore stay within 255: a value of 256 would be stored as 0 and read back
  // as another state.
  f.EtatRessourceDemande = static_cast<uint8_t>(a.EtatRessourceDemande);
  return e;
}

bool TNetRelationDemandeReservationSalleInitiale::DeclarerStructureSQL(
    std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLSalleInitiale, structures, s);
}

void TNetRelationDemandeReservationSalleInitiale::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationDemandeReservationSalleInitiale*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTDEMANDERESERVATION", f.IdentDemandeReservation);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "ETATRESSOURCEDEMANDE", TexteOrdinal<TypeEtatRessourceDemande>(f.EtatRessourceDemande));
}

TDeclarationTable TInstanciateurRelationDemandeReservationSalleInitiale::Declaration() {
  return DeclarationTable<TNetRelationDemandeReservationSalleInitiale>(
      "DEMRESERVATIONRESSOURCE", typeid(TXiRelationDemandeReservationSalleInitiale), TypeVersion{7, 0, 0, 0});
}

// --- sub-families

Intf<IResultat> TNetRelationDemandeReservationSousFamille::EnregistrementVersArticle(
    const TypeNetRelationDemandeReservationSousFamille& f, TypeRelationDemandeReservationSousFamille& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // The file holds Idents and the article holds numbers in the base, so both ends of the link have
  // to be resolved before it can be used.
  a.NumeroDemandeReservation =
      ResoudreReference(TableKC<TXiDemandeReservation>(FBaseXiKC), f.IdentDemandeReservation, true, FXi, e);
  a.NumeroSousFamille = ResoudreReference(TableKC<TXiSousFamille>(FBaseXiKC), f.IdentSousFamille, true, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationDemandeReservationSousFamille::ArticleVersEnregistrement(
    const TypeRelationDemandeReservationSousFamille& a, TypeNetRelationDemandeReservationSousFamille& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  // The tables used here must be the same as in the reading above. An Ident taken from another
  // table would be resolved among the wrong articles at the next read.
  f.IdentDemandeReservation =
      ResoudreReferenceNumero(TableKC<TXiDemandeReservation>(FBaseXiKC), a.NumeroDemandeReservation, true, FXi, e);
  f.IdentSousFamille = ResoudreReferenceNumero(TableKC<TXiSousFamille>(FBaseXiKC), a.NumeroSousFamille, true, FXi, e);
  return e;
}

bool TNetRelationDemandeReservationSousFamille::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                                     TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLSousFamille, structures, s);
}

void TNetRelationDemandeReservationSousFamille::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationDemandeReservationSousFamille*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTDEMANDERESERVATION", f.IdentDemandeReservation);
  RemplirColonne(s, "IDENTSOUSFAMILLE", f.IdentSousFamille);
}

TDeclarationTable TInstanciateurRelationDemandeReservationSousFamille::Declaration() {
  return DeclarationTable<TNetRelationDemandeReservationSousFamille>(
      "DEMRESERVATIONFAMILLE", typeid(TXiRelationDemandeReservationSousFamille), TypeVersion{7, 0, 0, 0});
}

// --- course relations

Intf<IResultat> TNetRelationDemandeReservationRelationCours::EnregistrementVersArticle(
    const TypeNetRelationDemandeReservationRelationCours& f, TypeRelationDemandeReservationRelationCours& a,
    TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroDemandeReservation =
      ResoudreReference(TableKC<TXiDemandeReservation>(FBaseXiKC), f.IdentDemandeReservation, true, FXi, e);
  // The link goes to a relation between courses, TXiRelationCours, and not to a course; the
  // request's own course is held in its NumeroCours.
  a.NumeroRelationCours = ResoudreReference(TableKC<TXiRelationCours>(FBaseXiKC), f.IdentRelationCours, true, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationDemandeReservationRelationCours::ArticleVersEnregistrement(
    const TypeRelationDemandeReservationRelationCours& a, TypeNetRelationDemandeReservationRelationCours& f,
    TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentDemandeReservation =
      ResoudreReferenceNumero(TableKC<TXiDemandeReservation>(FBaseXiKC), a.NumeroDemandeReservation, true, FXi, e);
  f.IdentRelationCours =
      ResoudreReferenceNumero(TableKC<TXiRelationCours>(FBaseXiKC), a.NumeroRelationCours, true, FXi, e);
  return e;
}

bool TNetRelationDemandeReservationRelationCours::DeclarerStructureSQL(
    std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationCours, structures, s);
}

void TNetRelationDemandeReservationRelationCours::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationDemandeReservationRelationCours*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTDEMANDERESERVATION", f.IdentDemandeReservation);
  RemplirColonne(s, "IDENTRELATIONCOURS", f.IdentRelationCours);
}

TDeclarationTable TInstanciateurRelationDemandeReservationRelationCours::Declaration() {
  return DeclarationTable<TNetRelationDemandeReservationRelationCours>(
      "RELATIONDEMANDERESERVATIONRELATIONCOURS", typeid(TXiRelationDemandeReservationRelationCours), TypeVersion{9, 0, 0, 0});
}

// --- resources of a course history

Intf<IResultat> TNetRelationDemandeReservationHistoriqueCoursRessource::EnregistrementVersArticle(
    const TypeNetRelationDemandeReservationHistoriqueCoursRessource& f,
    TypeRelationDemandeReservationHistoriqueCoursRessource& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // The resource hangs on the history, and its request is reached through the history's
  // NumeroDemande. For files before 11.0.0 that number is still 0 during the read, so it must not
  // be relied on here.
  a.NumeroDemandeReservationHistoriqueCours = ResoudreReference(
      TableKC<TXiDemandeReservationHistoriqueCours>(FBaseXiKC), f.IdentDemandeReservationHistoriqueCours, true, FXi, e);
  a.NumeroRessource = ResoudreReference(TableKC<TXiRessource>(FBaseXiKC), f.IdentRessource, true, FXi, e);
  // Here the domain is kept both ways and exported as well, unlike that of the resources asked
  // for, which is neither read nor exported.
  a.DomaineRessource = f.DomaineRessource;
  return e;
}

Intf<IResultat> TNetRelationDemandeReservationHistoriqueCoursRessource::ArticleVersEnregistrement(
    const TypeRelationDemandeReservationHistoriqueCoursRessource& a,
    TypeNetRelationDemandeReservationHistoriqueCoursRessource& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentDemandeReservationHistoriqueCours =
      ResoudreReferenceNumero(TableKC<TXiDemandeReservationHistoriqueCours>(FBaseXiKC),
                              a.NumeroDemandeReservationHistoriqueCours, true, FXi, e);
  f.IdentRessource = ResoudreReferenceNumero(TableKC<TXiRessource>(FBaseXiKC), a.NumeroRessource, true, FXi, e);
  f.DomaineRessource = a.DomaineRessource;
  return e;
}

bool TNetRelationDemandeReservationHistoriqueCoursRessource::DeclarerStructureSQL(
    std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLHistoriqueRessource, structures, s);
}

void TNetRelationDemandeReservationHistoriqueCoursRessource::RemplirStructureSQL(TStructureTable& s,
                                                                                 const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationDemandeReservationHistoriqueCoursRessource*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTDEMANDERESHISTOCOURS", f.IdentDemandeReservationHistoriqueCours);
  RemplirColonne(s, "IDENTRESSOURCE", f.IdentRessource);
  RemplirColonne(s, "DOMAINERESSOURCE", f.DomaineRessource);
}

TDeclarationTable TInstanciateurRelationDemandeReservationHistoriqueCoursRessource::Declaration() {
  return DeclarationTable<TNetRelationDemandeReservationHistoriqueCoursRessource>(
      "RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE", typeid(TXiRelationDemandeReservationHistoriqueCoursRessource), TypeVersion{9, 0, 0, 0});
}

}  // namespace kc
