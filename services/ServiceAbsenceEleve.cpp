// The students' absences.
#include "services/ServiceAbsenceEleve.h"

#include <algorithm>
#include <limits>

#include "model/BaseXiKC.h"
#include "model/Eleves.h"
#include "model/ModelesMessages.h"
#include "model/ParametresTemps.h"
#include "model/Responsables.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

using TGO = TypeGenreOperationTableau;

// What the new absence of a merge takes from the absences it replaces: the
// sums of their counters and the first templates met.
struct TCumulAbsences {
  // Summed in 64 bits so that adding many 32-bit counters cannot overflow before Borne brings the
  // total back into the field's range.
  int64_t Lettres = 0, SMS = 0;
  // Zero means that no template has been met yet, which is also how a record says it has none.
  uint32_t LettreTypeEleve = 0, LettreTypeResponsable = 0, SMSTypeEleve = 0, SMSTypeResponsable = 0;

  void Prendre(const TypeAbsenceEleve& a) {
    Lettres += a.CompteurLettresEnvoyees;
    SMS += a.CompteurSMSEnvoyes;
    // Each template is kept on its own, so the four may come from different absences. Absences met
    // with letter templates 0, 5 and 7 leave 5: the 0 does not count and the 7 comes too late.
    if (LettreTypeEleve == 0) LettreTypeEleve = a.NumeroLettreTypeEleve;
    if (LettreTypeResponsable == 0) LettreTypeResponsable = a.NumeroLettreTypeResponsable;
    if (SMSTypeEleve == 0) SMSTypeEleve = a.NumeroSMSTypeEleve;
    if (SMSTypeResponsable == 0) SMSTypeResponsable = a.NumeroSMSTypeResponsable;
  }
};

// A sum of counters kept within the field (a sum past it would wrap).
int32_t Borne(int64_t v) {
  // Two counters of 2,000,000,000 add up to 4,000,000,000, which is stored as 2,147,483,647.
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Week and place are set together, since a place only has a position in the year along with its
// week.
void PoserDebut(TypeAbsenceEleve& a, const TypeSemaineEtPlace& p) {
  a.SemaineDebut = p.Semaine;
  a.PlaceDebut = p.Place;
}
void PoserFin(TypeAbsenceEleve& a, const TypeSemaineEtPlace& p) {
  a.SemaineFin = p.Semaine;
  a.PlaceFin = p.Place;
}

}  // namespace

// --- registration

void TServiceAbsenceEleve::DeclarerService() {
  // Ties each parameter that carries an article number to the table the number belongs to.
  // Operations and parameters are named by strings, so renaming one in the interface without
  // changing it here is not caught by the compiler.
  DeclarerServiceMetier<IServiceAbsenceEleve>([this](IInfoServiceInvocable& info) {
    TBaseXiKC* b = BaseXiKC();
    TXiClientServeur_* const absences = b->XiAbsenceEleve();
    TXiClientServeur_* const eleves = b->XiEleve();
    TXiClientServeur_* const motifs = b->XiMotifAbsence();
    TXiClientServeur_* const lettres = b->XiLettreType();
    TXiClientServeur_* const sms = b->XiSMSType();
    // The modifier's number names a user copy or a resource, by its kind.
    const std::vector<TXiClientServeur_*>& modifiants = TablesParGenre<TypeGenreModifiant>(*b);
    // The number alone does not tell its table, so it is registered along with the genre field
    // that selects one of the modifier tables.
    const auto modifiant = [&](const char* operation) {
      DefinirSerialisateurNumeroEtGenreArticle(info, operation, "AModifiant.Numero", modifiants, "AModifiant.Genre");
    };
    DefinirSerialisateurNumeroArticle(info, "AjouterPeriode", "ANumeroEleve", eleves);
    DefinirSerialisateurNumeroArticle(info, "AjouterPeriode", "ANumeroMotif", motifs);
    modifiant("AjouterPeriode");
    DefinirSerialisateurNumeroArticle(info, "SupprimerPeriode", "ANumeroEleve", eleves);
    modifiant("SupprimerPeriode");
    DefinirSerialisateurNumeroArticle(info, "ModifierReglement", "ANumeroAbsenceEleve", absences);
    DefinirSerialisateurNumeroArticle(info, "ModifierReglementTableau", "ATableauAbsences.Elements", absences);
    DefinirSerialisateurNumeroArticle(info, "ModifierMotif", "ANumeroAbsenceEleve", absences);
    DefinirSerialisateurNumeroArticle(info, "ModifierMotif", "ANumeroMotifAbsence", motifs);
    modifiant("ModifierMotif");
    DefinirSerialisateurNumeroArticle(info, "ModifierMotifAbsenceTableau", "ATableauAbsences.Elements", absences);
    DefinirSerialisateurNumeroArticle(info, "ModifierMotifAbsenceTableau", "ANumeroMotifAbsence", motifs);
    modifiant("ModifierMotifAbsenceTableau");
    // One row per template operation. The loop below derives four registrations from it, two for
    // the single operation and two for its array form, so a new template operation needs only a
    // row here.
    const struct {
      const char* Operation;
      const char* Parametre;
      TXiClientServeur_* Table;
    } modeles[] = {
        {"ModifierLettreTypeEleve", "ANumeroLettreTypeEleve", lettres},
        {"ModifierLettreTypeResponsable", "ANumeroLettreTypeResponsable", lettres},
        {"ModifierLettreTypeTuteur", "ANumeroLettreTypeTuteur", lettres},
        {"ModifierLettreTypeMaitreDeStage", "ANumeroLettreTypeMaitreDeStage", lettres},
        {"ModifierLettreTypeResponsableDeStage", "ANumeroLettreTypeResponsableDeStage", lettres},
        {"ModifierSMSTypeEleve", "ANumeroSMSTypeEleve", sms},
        {"ModifierSMSTypeResponsable", "ANumeroSMSTypeResponsable", sms},
    };
    for (const auto& m : modeles) {
      // The array form must be named after the single one: "ModifierSMSTypeEleve" gives
      // "ModifierSMSTypeEleveTableau".
      const std::string tableau = std::string(m.Operation) + "Tableau";
      DefinirSerialisateurNumeroArticle(info, m.Operation, "ANumeroAbsenceEleve", absences);
      DefinirSerialisateurNumeroArticle(info, m.Operation, m.Parametre, m.Table);
      DefinirSerialisateurNumeroArticle(info, tableau, "ATableauAbsences.Elements", absences);
      DefinirSerialisateurNumeroArticle(info, tableau, m.Parametre, m.Table);
    }
    // The count these two operations also receive is a plain quantity, not an article number, so
    // only the absence is tied to a table.
    DefinirSerialisateurNumeroArticle(info, "ModifierCompteurLettresEnvoyees", "ANumeroAbsenceEleve", absences);
    DefinirSerialisateurNumeroArticle(info, "ModifierCompteurSMSEnvoyes", "ANumeroAbsenceEleve", absences);
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ANumeroAbsenceEleve", absences);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauAbsences.Elements", absences);
  });
}

// --- the merge

void TMergeHandler::HandleMerge(uint32_t ANumeroEleve, TypeIntervalSemaineEtPlace AInterval,
                                const TypeModifiant& AModifiant, uint32_t AMotif, bool AReglee, bool ARetrait) {
  // Puts one interval into a student's absences, or takes it out when ARetrait is set. A first
  // pass walks the absences that may meet the interval and sorts them into those to delete, to
  // rewrite and to create; the changes are then applied, and an addition ends by creating the one
  // absence that covers the final interval. It opens no transaction itself: Fusionner calls it
  // inside one, so an exception at any step undoes the earlier ones.
  TServiceAbsenceEleve& service = FServiceAbsenceEleve;
  TBaseXiKC* b = service.BaseXiKC();
  TXiAbsenceEleve* absences = b->XiAbsenceEleve();
  TFactoryTypeSemaineEtPlace* fabrique = b->FactoryTypeSemaineEtPlace();
  // N is the by-value parameter under a shorter name: it may grow during the walk without touching
  // the caller's interval.
  TypeIntervalSemaineEtPlace& n = AInterval;

  TCumulAbsences cumul;
  // The walk only fills these collections. The table is changed after it, so the index is not
  // modified while the iterator is moving through it.
  std::vector<uint32_t> aSupprimer;
  TDictiaryAbsenceEleve aReecrire;
  TListAbsenceEleve aCreer;
  // The walk starts at the first absence ending one place before N: one
  // that ends earlier neither meets nor touches N, and N has grown only
  // through absences ending after it.
  TypeSemaineEtPlace avant = n.Du;
  // With N starting at place 4, the walk begins with absences ending at place 3, so one covering
  // places 1 to 3 is still seen as touching.
  avant.DecPlace(1);
  TypeAbsenceEleve cle;
  cle.NumeroEleve = ANumeroEleve;
  cle.SemaineFin = avant.Semaine;
  cle.PlaceFin = avant.Place;
  TIterateurXi<TypeAbsenceEleve> it;
  // The 3 matches the key fields set above: student, end week, end place. Absences therefore
  // arrive in ascending order of end.
  absences->FIndexEleveFin->InitIterateurSurCle(cle, 3, it);
  while (absences->IterateurAvancer(it)) {
    TypeAbsenceEleve e = TArticle<TypeAbsenceEleve>::Record(it.FArticle);
    // The index goes on with other students' absences once this one's are exhausted.
    if (e.NumeroEleve != ANumeroEleve) break;
    const uint32_t numero = it.Numero();
    const TypeIntervalSemaineEtPlace ie = fabrique->GetIntervalSemaineEtPlace(
        static_cast<TypeIntervalleDomaineHebdomadaire>(e.SemaineDebut), e.PlaceDebut,
        static_cast<TypeIntervalleDomaineHebdomadaire>(e.SemaineFin), e.PlaceFin);
    if (n.FullyContains(ie)) {
      // An absence covering exactly N hands over its counters and templates even if its settlement
      // differs. That is what lets ModifierReglement and ModifierMotif keep them, as they add the
      // same interval again. A smaller absence inside N hands them over only when its settlement
      // matches, and is deleted either way.
      if (ie == n || e.Reglee == AReglee) cumul.Prendre(e);
      aSupprimer.push_back(numero);
      continue;
    }
    // From here the absence sticks out of N on at least one side, so it can only overlap N, touch
    // it, or lie apart.
    const bool chevauche = TypeIntervalSemaineEtPlace::Intersects(n, ie);
    if (!chevauche && !TypeIntervalSemaineEtPlace::AreContiguous(n, ie)) continue;
    if (e.Reglee == AReglee) cumul.Prendre(e);
    // A withdrawal always cuts, whatever the reason; an addition cuts only absences with another
    // reason. The part under N is removed and the parts outside it survive.
    if (ARetrait || e.NumeroMotifAbsence != AMotif) {
      if (!chevauche) continue;  // touching with another reason: left as it is
      if (n.Du >= ie.Du) {
        // N ends inside the absence, so a piece remains after it. With an absence on places 2 to 9
        // and N on 4 to 6, this creates 7 to 9, and the code below shortens the original to 2 to
        // 3.
        if (n.Au < ie.Au) {
          TypeAbsenceEleve apres = e;
          // The copy becomes an article of its own, so it drops the original's Ident. It starts
          // with counters at 0 and bears this change's modifier, whereas a shortened original
          // keeps its own.
          apres.Ident = 0;
          TypeSemaineEtPlace debut = n.Au;
          debut.IncPlace(1);
          PoserDebut(apres, debut);
          apres.CompteurLettresEnvoyees = apres.CompteurSMSEnvoyes = 0;
          apres.Modifiant = AModifiant;
          aCreer.push_back(apres);
        }
        // With the same start nothing is left before N, so the original goes. For an absence on 4
        // to 9 and N on 4 to 6, only the new piece 7 to 9 remains.
        if (n.Du == ie.Du) {
          aSupprimer.push_back(numero);
        } else {
          TypeSemaineEtPlace fin = n.Du;
          fin.DecPlace(1);
          PoserFin(e, fin);
          aReecrire[numero] = e;
        }
      } else {
        // N starts before the absence and, as it does not contain it, ends before its end. For an
        // absence on 5 to 9 and N on 3 to 6, the original is kept and now starts at 7.
        TypeSemaineEtPlace debut = n.Au;
        debut.IncPlace(1);
        PoserDebut(e, debut);
        aReecrire[numero] = e;
      }
    } else {
      // Added with the same reason: the new absence covers this one.
      n.Du = std::min(n.Du, ie.Du);
      n.Au = std::max(n.Au, ie.Au);
      aSupprimer.push_back(numero);
    }
  }

  // Covered absences are removed and cut ones shortened before the new pieces and the new absence
  // are created. Each deletion passes the same check as a deletion asked by the user.
  for (uint32_t numero : aSupprimer) service.SupprimerAbsence(numero);
  for (auto& [numero, e] : aReecrire) {
    if (std::make_pair(e.SemaineDebut, e.PlaceDebut) > std::make_pair(e.SemaineFin, e.PlaceFin)) continue;
    service.VerifierReferencesAbsence(e);
    absences->Modifier(numero, e);
  }
  for (TypeAbsenceEleve& e : aCreer) {
    service.VerifierReferencesAbsence(e);
    absences->Creer(e);
  }
  // A withdrawal has nothing to create, so what cumul gathered is dropped.
  if (ARetrait) return;

  TXiEleve* eleves = b->XiEleve();
  // Checked before Donnees is dereferenced below.
  if (!eleves->ArticleExiste(ANumeroEleve)) throw EExceptionArticleInexistant(eleves, ANumeroEleve);
  TXiMotifAbsence* motifs = b->XiMotifAbsence();
  TypeMotifAbsence motif;
  // Reason 0 means no reason: no record is read and motif keeps its initial values. Any other
  // number must exist.
  if (AMotif != 0) motifs->LireArticleExistant(AMotif, motif);
  const TypeEleve& eleve = *eleves->Donnees(ANumeroEleve);
  bool responsableCourrier = false, responsableSMS = false;
  TXiResponsable* responsables = b->XiResponsable();
  // One guardian who accepts mail is enough to enable letters, and one who accepts SMS to enable
  // SMS; they need not be the same person. Relations to a guardian who no longer exists are
  // skipped.
  for (uint32_t r : b->XiRelationEleveResponsable()->GetResponsablesDeEleve(ANumeroEleve)) {
    if (!responsables->ArticleExiste(r)) continue;
    responsableCourrier = responsableCourrier || responsables->Donnees(r)->DestinataireEnvoiInfo;
    responsableSMS = responsableSMS || responsables->Donnees(r)->SMSAutorise;
  }

  TypeAbsenceEleve a;
  absences->InitialiserArticle(a);
  a.NumeroEleve = ANumeroEleve;
  PoserDebut(a, n.Du);
  PoserFin(a, n.Au);
  a.Reglee = AReglee;
  a.NumeroMotifAbsence = AMotif;
  // A recipient who accepts the channel gets the reason's template, even when that is 0 and the
  // replaced absences had one. Otherwise the template gathered from them is kept. If the reason
  // has letter 8 and cumul has 5, a student who receives mail gets 8 and another keeps 5.
  a.NumeroLettreTypeEleve = eleve.DestinataireEnvoiInfo ? motif.LettreTypeEleve : cumul.LettreTypeEleve;
  a.NumeroSMSTypeEleve = eleve.AvecReceptionSMS ? motif.SMSTypeEleve : cumul.SMSTypeEleve;
  a.NumeroLettreTypeResponsable = responsableCourrier ? motif.LettreTypeResponsable : cumul.LettreTypeResponsable;
  a.NumeroSMSTypeResponsable = responsableSMS ? motif.SMSTypeResponsable : cumul.SMSTypeResponsable;
  // These three are not gathered by TCumulAbsences, so an absence created again by a change of
  // reason or settlement starts without them.
  a.NumeroLettreTypeTuteur = a.NumeroLettreTypeMaitreDeStage = a.NumeroLettreTypeResponsableDeStage = 0;
  a.CompteurLettresEnvoyees = Borne(cumul.Lettres);
  a.CompteurSMSEnvoyes = Borne(cumul.SMS);
  a.Modifiant = AModifiant;
  service.VerifierReferencesAbsence(a);
  absences->Creer(a);
}

// Run before each write of the merge, so that no absence is stored with a missing student or with
// a missing template among the four checked here. The exception names the table and the number at
// fault.
void TServiceAbsenceEleve::VerifierReferencesAbsence(const TypeAbsenceEleve& a) {
  TBaseXiKC* b = BaseXiKC();
  TXiEleve* eleves = b->XiEleve();
  if (!eleves->ArticleExiste(a.NumeroEleve)) throw EExceptionArticleInexistant(eleves, a.NumeroEleve);
  // Zero passes as "no template"; only a real number is looked up.
  const auto existe = [](TCustomXi* table, uint32_t numero) {
    if (numero != 0 && !table->ArticleExiste(numero)) throw EExceptionArticleInexistant(table, numero);
  };
  existe(b->XiLettreType(), a.NumeroLettreTypeEleve);
  existe(b->XiLettreType(), a.NumeroLettreTypeResponsable);
  existe(b->XiSMSType(), a.NumeroSMSTypeEleve);
  existe(b->XiSMSType(), a.NumeroSMSTypeResponsable);
}

// The common path of adding and withdrawing a period: checks the bounds, builds the interval, then
// runs the merge in a transaction. The bounds are refused before the transaction opens, so a wrong
// period changes nothing.
void TServiceAbsenceEleve::Fusionner(uint32_t eleve, uint32_t semaineDebut, int32_t placeDebut, uint32_t semaineFin,
                                     int32_t placeFin, const TypeModifiant& modifiant, uint32_t motif, bool reglee,
                                     bool retrait) {
  const int32_t places = BaseXiKC()->ParametresTemps()->GetPlacesParSemaine();
  // Weeks run from 1 to 52. Places count from 0, so with 100 places a week the last valid one is
  // 99.
  const auto valide = [places](uint32_t semaine, int32_t place) {
    return semaine >= 1 && semaine <= 52 && place >= 0 && place < places;
  };
  // Pairs compare the week first, then the place: week 3 place 40 to week 4 place 2 is in order,
  // while week 3 place 5 to week 3 place 4 is refused. Equal bounds are accepted and cover a
  // single place.
  if (!valide(semaineDebut, placeDebut) || !valide(semaineFin, placeFin) ||
      std::make_pair(semaineDebut, placeDebut) > std::make_pair(semaineFin, placeFin))
    LeverResultat<TResultatBaseContexteIncorrect>();
  const TypeIntervalSemaineEtPlace intervalle = BaseXiKC()->FactoryTypeSemaineEtPlace()->GetIntervalSemaineEtPlace(
      static_cast<TypeIntervalleDomaineHebdomadaire>(semaineDebut), placeDebut,
      static_cast<TypeIntervalleDomaineHebdomadaire>(semaineFin), placeFin);
  // ModifierReglement and ModifierMotif reach this point from within their own transaction, so
  // this call must keep working when nested.
  ExecuterEnTransaction(
      [&] { TMergeHandler(*this).HandleMerge(eleve, intervalle, modifiant, motif, reglee, retrait); });
}

// --- operations

void TServiceAbsenceEleve::AjouterPeriode(uint32_t ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut,
                                          uint32_t ASemaineFin, int32_t APlaceFin, bool AReglee,
                                          uint32_t ANumeroMotif, const TypeModifiant& AModifiant) {
  Fusionner(ANumeroEleve, ASemaineDebut, APlaceDebut, ASemaineFin, APlaceFin, AModifiant, ANumeroMotif, AReglee,
            false);
}

// The reason and the settlement given here have no effect on the outcome: the merge cuts whatever
// the reason when withdrawing, and it returns before creating the absence that would bear them.
void TServiceAbsenceEleve::SupprimerPeriode(uint32_t ANumeroEleve, uint32_t ASemaineDebut, int32_t APlaceDebut,
                                            uint32_t ASemaineFin, int32_t APlaceFin, const TypeModifiant& AModifiant) {
  Fusionner(ANumeroEleve, ASemaineDebut, APlaceDebut, ASemaineFin, APlaceFin, AModifiant,
            BaseXiKC()->XiMotifAbsence()->GetMotifParDefaut(), true, true);
}

// Changes the settlement by adding the absence's own interval again with its own reason. The merge
// deletes the article and creates another, and may join it to touching absences with the same
// reason.
void TServiceAbsenceEleve::ModifierReglement(uint32_t ANumeroAbsenceEleve, bool AReglee) {
  ExecuterEnTransaction([&] {
    TXiAbsenceEleve* absences = BaseXiKC()->XiAbsenceEleve();
    VerifierModificationArticle(*absences, ANumeroAbsenceEleve);
    TypeAbsenceEleve a;
    // Copied in full first, since the merge deletes the article these arguments come from. The
    // recorded modifier is passed on unchanged.
    absences->LireArticleExistant(ANumeroAbsenceEleve, a);
    AjouterPeriode(a.NumeroEleve, a.SemaineDebut, a.PlaceDebut, a.SemaineFin, a.PlaceFin, AReglee,
                   a.NumeroMotifAbsence, a.Modifiant);
  });
}

// Works like ModifierReglement, but the settlement follows from the new reason: a justified reason
// settles the absence, another one unsettles it, whatever it was before. The caller's modifier
// replaces the recorded one.
void TServiceAbsenceEleve::ModifierMotif(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroMotifAbsence,
                                         const TypeModifiant& AModifiant) {
  ExecuterEnTransaction([&] {
    TXiAbsenceEleve* absences = BaseXiKC()->XiAbsenceEleve();
    VerifierModificationArticle(*absences, ANumeroAbsenceEleve);
    TypeAbsenceEleve a;
    absences->LireArticleExistant(ANumeroAbsenceEleve, a);
    AjouterPeriode(a.NumeroEleve, a.SemaineDebut, a.PlaceDebut, a.SemaineFin, a.PlaceFin,
                   BaseXiKC()->XiMotifAbsence()->EstJustifie(ANumeroMotifAbsence), ANumeroMotifAbsence, AModifiant);
  });
}

template <class F>
void TServiceAbsenceEleve::ModifierChamp(uint32_t absence, F&& changer) {
  // Edits the record in place in its own transaction. Unlike a change of reason or settlement,
  // this does not go through the merge: the article stays and its neighbours are untouched.
  ExecuterEnTransaction([&] { ModifierArticle(*BaseXiKC()->XiAbsenceEleve(), absence, true, changer); });
}

void TServiceAbsenceEleve::ModifierLettreTypeEleve(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroLettreTypeEleve) {
  ModifierChamp(ANumeroAbsenceEleve, [&](TypeAbsenceEleve& a) { a.NumeroLettreTypeEleve = ANumeroLettreTypeEleve; });
}
void TServiceAbsenceEleve::ModifierLettreTypeResponsable(uint32_t ANumeroAbsenceEleve,
                                                         uint32_t ANumeroLettreTypeResponsable) {
  ModifierChamp(ANumeroAbsenceEleve,
                [&](TypeAbsenceEleve& a) { a.NumeroLettreTypeResponsable = ANumeroLettreTypeResponsable; });
}
void TServiceAbsenceEleve::ModifierLettreTypeTuteur(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroLettreTypeTuteur) {
  ModifierChamp(ANumeroAbsenceEleve, [&](TypeAbsenceEleve& a) { a.NumeroLettreTypeTuteur = ANumeroLettreTypeTuteur; });
}
void TServiceAbsenceEleve::ModifierLettreTypeMaitreDeStage(uint32_t ANumeroAbsenceEleve,
                                                           uint32_t ANumeroLettreTypeMaitreDeStage) {
  ModifierChamp(ANumeroAbsenceEleve,
                [&](TypeAbsenceEleve& a) { a.NumeroLettreTypeMaitreDeStage = ANumeroLettreTypeMaitreDeStage; });
}
void TServiceAbsenceEleve::ModifierLettreTypeResponsableDeStage(uint32_t ANumeroAbsenceEleve,
                                                                uint32_t ANumeroLettreTypeResponsableDeStage) {
  ModifierChamp(ANumeroAbsenceEleve, [&](TypeAbsenceEleve& a) {
    a.NumeroLettreTypeResponsableDeStage = ANumeroLettreTypeResponsableDeStage;
  });
}
void TServiceAbsenceEleve::ModifierSMSTypeEleve(uint32_t ANumeroAbsenceEleve, uint32_t ANumeroSMSTypeEleve) {
  ModifierChamp(ANumeroAbsenceEleve, [&](TypeAbsenceEleve& a) { a.NumeroSMSTypeEleve = ANumeroSMSTypeEleve; });
}
void TServiceAbsenceEleve::ModifierSMSTypeResponsable(uint32_t ANumeroAbsenceEleve,
                                                      uint32_t ANumeroSMSTypeResponsable) {
  ModifierChamp(ANumeroAbsenceEleve,
                [&](TypeAbsenceEleve& a) { a.NumeroSMSTypeResponsable = ANumeroSMSTypeResponsable; });
}
// The number replaces the stored counter; it is not added to it.
void TServiceAbsenceEleve::ModifierCompteurLettresEnvoyees(uint32_t ANumeroAbsenceEleve,
                                                           int32_t ANombreLettresEnvoyees) {
  ModifierChamp(ANumeroAbsenceEleve,
                [&](TypeAbsenceEleve& a) { a.CompteurLettresEnvoyees = ANombreLettresEnvoyees; });
}
void TServiceAbsenceEleve::ModifierCompteurSMSEnvoyes(uint32_t ANumeroAbsenceEleve, int32_t ANombreSMSEnvoyes) {
  ModifierChamp(ANumeroAbsenceEleve, [&](TypeAbsenceEleve& a) { a.CompteurSMSEnvoyes = ANombreSMSEnvoyes; });
}

// Opens no transaction because the merge calls it inside its own; Supprimer is the form that
// brings one. The check comes first, so a refused deletion leaves the article in place, and within
// a merge its exception undoes the whole merge.
void TServiceAbsenceEleve::SupprimerAbsence(uint32_t absence) {
  TXiAbsenceEleve* absences = BaseXiKC()->XiAbsenceEleve();
  VerifierSuppressionArticle(*absences, absence);
  absences->SupprimerArticle(absence);
}

void TServiceAbsenceEleve::Supprimer(uint32_t ANumeroAbsenceEleve) {
  ExecuterEnTransaction([&] { SupprimerAbsence(ANumeroAbsenceEleve); });
}

// --- arrays

template <class F>
Intf<IResultat> TServiceAbsenceEleve::ModifierTableau(std::span<const uint32_t> absences,
                                                      TypeOptionOperationTableau option, F&& operation) {
  // Each operation passed here opens its own transaction per element, so what was done before a
  // failure stays done, whatever the option.
  return ExecuterOperationTableau(TGO::Modification, BaseXiKC()->XiAbsenceEleve(), absences, option,
                                  std::forward<F>(operation));
}

Intf<IResultat> TServiceAbsenceEleve::ModifierReglementTableau(std::span<const uint32_t> ATableauAbsences,
                                                               bool AReglee, TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption, [&](uint32_t n) { ModifierReglement(n, AReglee); });
}
// The settlement is worked out from the reason for each element by ModifierMotif, so the caller
// does not pass it.
Intf<IResultat> TServiceAbsenceEleve::ModifierMotifAbsenceTableau(std::span<const uint32_t> ATableauAbsences,
                                                                  uint32_t ANumeroMotifAbsence,
                                                                  const TypeModifiant& AModifiant,
                                                                  TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption,
                         [&](uint32_t n) { ModifierMotif(n, ANumeroMotifAbsence, AModifiant); });
}
Intf<IResultat> TServiceAbsenceEleve::ModifierLettreTypeEleveTableau(std::span<const uint32_t> ATableauAbsences,
                                                                     uint32_t ANumeroLettreTypeEleve,
                                                                     TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption,
                         [&](uint32_t n) { ModifierLettreTypeEleve(n, ANumeroLettreTypeEleve); });
}
Intf<IResultat> TServiceAbsenceEleve::ModifierLettreTypeResponsableTableau(std::span<const uint32_t> ATableauAbsences,
                                                                           uint32_t ANumeroLettreTypeResponsable,
                                                                           TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption,
                         [&](uint32_t n) { ModifierLettreTypeResponsable(n, ANumeroLettreTypeResponsable); });
}
Intf<IResultat> TServiceAbsenceEleve::ModifierLettreTypeTuteurTableau(std::span<const uint32_t> ATableauAbsences,
                                                                      uint32_t ANumeroLettreTypeTuteur,
                                                                      TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption,
                         [&](uint32_t n) { ModifierLettreTypeTuteur(n, ANumeroLettreTypeTuteur); });
}
Intf<IResultat> TServiceAbsenceEleve::ModifierLettreTypeMaitreDeStageTableau(
    std::span<const uint32_t> ATableauAbsences, uint32_t ANumeroLettreTypeMaitreDeStage,
    TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption,
                         [&](uint32_t n) { ModifierLettreTypeMaitreDeStage(n, ANumeroLettreTypeMaitreDeStage); });
}
Intf<IResultat> TServiceAbsenceEleve::ModifierLettreTypeResponsableDeStageTableau(
    std::span<const uint32_t> ATableauAbsences, uint32_t ANumeroLettreTypeResponsableDeStage,
    TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption, [&](uint32_t n) {
    ModifierLettreTypeResponsableDeStage(n, ANumeroLettreTypeResponsableDeStage);
  });
}
Intf<IResultat> TServiceAbsenceEleve::ModifierSMSTypeEleveTableau(std::span<const uint32_t> ATableauAbsences,
                                                                  uint32_t ANumeroSMSTypeEleve,
                                                                  TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption, [&](uint32_t n) { ModifierSMSTypeEleve(n, ANumeroSMSTypeEleve); });
}
Intf<IResultat> TServiceAbsenceEleve::ModifierSMSTypeResponsableTableau(std::span<const uint32_t> ATableauAbsences,
                                                                        uint32_t ANumeroSMSTypeResponsable,
                                                                        TypeOptionOperationTableau AOption) {
  return ModifierTableau(ATableauAbsences, AOption,
                         [&](uint32_t n) { ModifierSMSTypeResponsable(n, ANumeroSMSTypeResponsable); });
}

Intf<IResultat> TServiceAbsenceEleve::SupprimerTableau(std::span<const uint32_t> ATableauAbsences,
                                                       TypeOptionOperationTableau AOption) {
  // Calls Supprimer and not SupprimerAbsence, because no transaction surrounds this loop.
  return ExecuterOperationTableau(TGO::Suppression, BaseXiKC()->XiAbsenceEleve(), ATableauAbsences, AOption,
                                  [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
