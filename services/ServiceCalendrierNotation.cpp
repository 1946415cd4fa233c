// The mark-calendar service.
#include "services/ServiceCalendrierNotation.h"

#include <set>
#include <vector>

#include "app/langue/ChainesRessources.h"
#include "clientserver/DroitsUtilisateurCourant.h"
#include "model/AccesseursServices.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/BaseXiKC.h"
#include "model/LiensNotation.h"
#include "model/ParametresTemps.h"
#include "model/PeriodesNotation.h"
#include "netbase/SerialisateursArticles.h"
#include "netbase/SupDuplication.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

namespace {

// The colours of the first, second and third period of a new calendar.
constexpr TColor kCouleurPeriode1 = 0xACE3F5;
constexpr TColor kCouleurPeriode2 = 0xCEF5AC;
// Used only by the third term of the built-in calendar; Creer makes two periods.
constexpr TColor kCouleurPeriode3 = 0xD0ACF5;

// A date counted in whole days from the first date of the year.
TDateTime JourDeLAnnee(TDateTime premiere, int32_t jours) { return TDateTime(premiere.Valeur() + jours); }

// A template because calendars and periods have label indexes of different types; both get the
// same length and number of tries.
template <class T>
std::string NomDeCopie(const std::string& origine, TIndexComparaison<T>& libelles) {
  return NomDeCopieLibre(origine, libelles, TServiceCalendrierNotation::kTailleMaxNomCopie,
                         TServiceCalendrierNotation::kEssaisNomCopie);
}

}  // namespace

// --- registration and rights

void TServiceCalendrierNotation::DeclarerService() {
  // Parameters are bound to their tables by name, so these strings must follow the interface.
  // Supprimer takes an array here, hence its ".Elements".
  DeclarerServiceMetier<IServiceCalendrierNotation>([this](IInfoServiceInvocable& info) {
    TXiCalendrierNotation* calendriers = BaseXiKC()->XiCalendrierNotation();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", calendriers);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauCalendriersNotation.Elements", calendriers);
    DefinirSerialisateurNumeroArticle(info, "DupliquerTableau", "ATableauCalendriersNotationDupliques.Elements",
                                      calendriers);
    DefinirSerialisateurNumeroArticle(info, "ModifierLibelle", "ANumeroCalendrierNotation", calendriers);
    DefinirSerialisateurNumeroArticle(info, "ModifierProprioCalendriers", "ATableauCalendriersNotation.Elements",
                                      calendriers);
    // The new owner is a number of the user copy table, unlike the calendars in the same call.
    DefinirSerialisateurNumeroArticle(info, "ModifierProprioCalendriers", "ANumeroCopieUtilisateur",
                                      BaseXiKC()->XiCopieUtilisateur());
    DefinirSerialisateurNumeroArticle(info, "Supprimer", "ATableauCalendriersNotation.Elements", calendriers);
  });
}

bool TServiceCalendrierNotation::PossedeDroit() { return PeutGererCalendrierNotation(); }

void TServiceCalendrierNotation::ExigerDroit() {
  if (!PossedeDroit()) LeverResultat<TResultatBaseDroitsInsuffisants>();
}

// --- creation

uint32_t TServiceCalendrierNotation::CreerCalendrier(const std::string& ALibelle) {
  // Creer and DupliquerCalendrier do not ask for the right themselves: this check covers them,
  // inside their transaction.
  ExigerDroit();
  TXiCalendrierNotation* calendriers = BaseXiKC()->XiCalendrierNotation();
  TypeCalendrierNotation c;
  // Every field but the label keeps the value of the table's initial record.
  calendriers->InitialiserArticle(c);
  c.Libelle = ALibelle;
  return calendriers->Creer(c);
}

uint32_t TServiceCalendrierNotation::CreerPeriode(IServicePeriodeNotation& AService, const std::string& ALibelle,
                                                  uint32_t ACalendrier, TDateTime ADebut, TDateTime AFin,
                                                  std::optional<TColor> ACouleur) {
  uint32_t periode = 0;
  AService.Creer(ALibelle, ACalendrier, ADebut, AFin, periode);
  // Without a colour the period keeps the one the service gave it, as for the example periods
  // outside calendars.
  if (ACouleur) {
    // The service colours arrays of periods, so the single number is wrapped in an array of one.
    // Its result is not looked at: an answered failure to colour does not stop the creation.
    const uint32_t periodes[] = {periode};
    AService.ModifierCouleur(periodes, *ACouleur, OOT_ContinuerSiErreur);
  }
  return periode;
}

void TServiceCalendrierNotation::Creer(const std::string& ALibelle, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  // A local number, handed to the caller only once the transaction has ended. If a period fails,
  // the calendar is undone and ANumeroCree stays 0.
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    cree = CreerCalendrier(ALibelle);
    Intf<IServicePeriodeNotation> periodes =
        ServiceDeBaseRequis<IServicePeriodeNotation>(BaseXiKC(), "IServicePeriodeNotation");
    const TDateTime premiere = BaseXiKC()->ParametresTemps()->GetPremiereDate();
    // Both ends are included: days 0 to 181 make 182 days, and days 182 to 363 make 182 more. The
    // second period starts the day after the first ends, with no gap or shared day.
    CreerPeriode(*periodes, ALibelle + "#1", cree, premiere, JourDeLAnnee(premiere, 181), kCouleurPeriode1);
    CreerPeriode(*periodes, ALibelle + "#2", cree, JourDeLAnnee(premiere, 182), JourDeLAnnee(premiere, 363),
                 kCouleurPeriode2);
  });
  ANumeroCree = cree;
}

void TServiceCalendrierNotation::CreerArticlesExemples() {
  // Asked before the transaction opens, although CreerCalendrier asks again for each calendar.
  ExigerDroit();
  ExecuterEnTransaction([&] {
    Intf<IServicePeriodeNotation> periodes =
        ServiceDeBaseRequis<IServicePeriodeNotation>(BaseXiKC(), "IServicePeriodeNotation");
    const TDateTime f = BaseXiKC()->ParametresTemps()->GetPremiereDate();
    using TTexte = std::string (*)();
    // The four semestrial calendars: two semesters each, on the same dates.
    struct Semestriel {
      // Functions, not strings: the table can then be constexpr, and the texts are fetched when
      // the calendars are created.
      TTexte Calendrier, Semestre1, Semestre2;
    };
    static constexpr Semestriel kSemestriels[] = {
        {rs::CalendrierNotation_RS_Semestriel1, rs::PeriodeNotation_RS_Semestre1, rs::PeriodeNotation_RS_Semestre2},
        {rs::CalendrierNotation_RS_Semestriel2, rs::PeriodeNotation_RS_Semestre3, rs::PeriodeNotation_RS_Semestre4},
        {rs::CalendrierNotation_RS_Semestriel3, rs::PeriodeNotation_RS_Semestre5, rs::PeriodeNotation_RS_Semestre6},
        {rs::CalendrierNotation_RS_Semestriel4, rs::PeriodeNotation_RS_Semestre7, rs::PeriodeNotation_RS_Semestre8},
    };
    for (const Semestriel& s : kSemestriels) {
      const uint32_t c = CreerCalendrier(s.Calendrier());
      // Days 0 to 139 make 140 days and days 140 to 272 make 133, so the semesters are not of
      // equal length.
      CreerPeriode(*periodes, s.Semestre1(), c, f, JourDeLAnnee(f, 139), kCouleurPeriode1);
      CreerPeriode(*periodes, s.Semestre2(), c, JourDeLAnnee(f, 140), JourDeLAnnee(f, 272), kCouleurPeriode2);
    }
    // Three terms of 91 days: 0 to 90, 91 to 181 and 182 to 272. They end on the same day as the
    // second semesters above; a change to one set of limits should keep the other in mind.
    const uint32_t trimestriel = CreerCalendrier(rs::CalendrierNotation_RS_Trimestriel());
    CreerPeriode(*periodes, rs::PeriodeNotation_RS_Trimestre1(), trimestriel, f, JourDeLAnnee(f, 90),
                 kCouleurPeriode1);
    CreerPeriode(*periodes, rs::PeriodeNotation_RS_Trimestre2(), trimestriel, JourDeLAnnee(f, 91),
                 JourDeLAnnee(f, 181), kCouleurPeriode2);
    CreerPeriode(*periodes, rs::PeriodeNotation_RS_Trimestre3(), trimestriel, JourDeLAnnee(f, 182),
                 JourDeLAnnee(f, 272), kCouleurPeriode3);
    // Outside calendars: no dates, the colour of a new period.
    for (TTexte nom : {rs::CalendrierNotation_RS_Partiel1, rs::CalendrierNotation_RS_Partiel2,
                       rs::CalendrierNotation_RS_Examens})
      CreerPeriode(*periodes, nom(), 0, TDateTime(), TDateTime(), std::nullopt);
  });
}

// --- duplication

uint32_t TServiceCalendrierNotation::DupliquerCalendrier(uint32_t ANumeroCalendrierNotation) {
  uint32_t copie = 0;
  ExecuterEnTransaction([&] {
    TBaseXiKC* b = BaseXiKC();
    TXiCalendrierNotation* calendriers = b->XiCalendrierNotation();
    TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
    TypeCalendrierNotation origine;
    calendriers->LireArticleExistant(ANumeroCalendrierNotation, origine);
    copie = CreerCalendrier(NomDeCopie(origine.Libelle, *calendriers->FIndexLibelle));
    // The list is taken before any period is created.
    const std::vector<uint32_t> aCopier = periodes->GetPeriodesDuCalendrier(ANumeroCalendrierNotation);
    // Leaves the lambda only, not the method: the transaction ends normally and the copy, without
    // periods, is kept. The period service is then not needed.
    if (aCopier.empty()) return;
    Intf<IServicePeriodeNotation> service =
        ServiceDeBaseRequis<IServicePeriodeNotation>(b, "IServicePeriodeNotation");
    for (uint32_t n : aCopier) {
      // Read before the creation: the table may move its records.
      TypePeriodeNotation p;
      periodes->LireArticleExistant(n, p);
      // Period names are unique over the whole table, so a copy cannot keep its source's name. The
      // index is consulted at each turn, after the previous copy was created, so two copies do not
      // get the same name.
      CreerPeriode(*service, NomDeCopie(p.Libelle, *periodes->FIndexLibelle), copie, p.DateDebut, p.DateFin,
                   p.Couleur);
    }
  });
  return copie;
}

Intf<IResultat> TServiceCalendrierNotation::DupliquerTableau(std::span<const uint32_t> ATableauCalendriersNotation,
                                                             TCardinalDynArray& ATableauCalendriersNotationDupliques,
                                                             TypeOptionOperationTableau AOption) {
  // The option is passed on, so it decides what follows a failure. The helper also fills the array
  // of copies.
  return DupliquerTableauCroissant(BaseXiKC()->XiCalendrierNotation(), ATableauCalendriersNotation,
                                   ATableauCalendriersNotationDupliques, AOption,
                                   [&](uint32_t n) { return DupliquerCalendrier(n); });
}

// --- changes

void TServiceCalendrierNotation::ModifierLibelle(uint32_t ANumeroCalendrierNotation, const std::string& ALibelle) {
  ExigerDroit();
  ExecuterEnTransaction([&] {
    ModifierArticle(*BaseXiKC()->XiCalendrierNotation(), ANumeroCalendrierNotation, true,
                    [&](TypeCalendrierNotation& c) { c.Libelle = ALibelle; });
  });
}

Intf<IResultat> TServiceCalendrierNotation::ModifierProprioCalendriers(
    std::span<const uint32_t> ATableauCalendriersNotation, uint32_t ANumeroCopieUtilisateur,
    TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  // The lambda runs once for each calendar, with its own transaction, so a failure undoes the
  // changes of that calendar and not those of the ones before it.
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Modification, b->XiCalendrierNotation(), ATableauCalendriersNotation, AOption,
      [&](uint32_t n) {
        ExecuterEnTransaction([&] {
          ExigerDroit();
          // The check is made here, before any write, and the ModifierArticle below is therefore
          // called with false.
          VerifierModificationArticle(*b->XiCalendrierNotation(), n);
          // With true, owner 0 is accepted, which leaves the calendar without an owner.
          b->XiCopieUtilisateur()->VerifierArticleExiste(ANumeroCopieUtilisateur, true);
          ModifierArticle(*b->XiCalendrierNotation(), n, false,
                          [&](TypeCalendrierNotation& c) { c.Proprietaire = ANumeroCopieUtilisateur; });
          // Periods hold an owner of their own, which must follow the calendar's. They are written
          // straight to the table, and if one fails the calendar's change is undone with it.
          TXiPeriodeNotation* periodes = b->XiPeriodeNotation();
          for (uint32_t p : periodes->GetPeriodesDuCalendrier(n))
            ModifierArticle(*periodes, p, false,
                            [&](TypePeriodeNotation& r) { r.Proprietaire = ANumeroCopieUtilisateur; });
        });
      });
}

// --- deletion

Intf<IResultat> TServiceCalendrierNotation::Supprimer(std::span<const uint32_t> ATableauCalendriersNotation,
                                                      TypeOptionOperationTableau AOption) {
  TBaseXiKC* b = BaseXiKC();
  return ExecuterOperationTableau(
      TypeGenreOperationTableau::Suppression, b->XiCalendrierNotation(), ATableauCalendriersNotation, AOption,
      [&](uint32_t n) {
        TXiCalendrierNotation* calendriers = b->XiCalendrierNotation();
        // Tested before the transaction opens, so a calendar refused here has had nothing written.
        VerifierSuppressionArticle(*calendriers, n);
        ExecuterEnTransaction([&] {
          ExigerDroit();
          TXiRelationRessourcePeriodeNotation* relations = b->XiRelationRessourcePeriodeNotation();
          const std::vector<uint32_t> periodes = b->XiPeriodeNotation()->GetPeriodesDuCalendrier(n);
          // Two sources are consulted, the relations of the calendar and the resources of each
          // period; one hit in either is enough to refuse. Once it is true, the loop makes no more
          // queries.
          bool donne = !relations->GetRelationsDeCalendrier(n).empty();
          for (uint32_t p : periodes) donne = donne || !relations->GetRessourcesDePeriode(p).empty();
          if (donne) LeverResultat<TResultatBaseSuppressionElementImpossible>();
          // A calendar without periods skips the service and goes straight to its own deletion.
          // Otherwise the service must delete all the periods or none, and its answer is examined
          // because it may report a failure without raising it.
          if (!periodes.empty()) {
            Intf<IResultat> r = ServiceDeBaseRequis<IServicePeriodeNotation>(b, "IServicePeriodeNotation")
                                    ->Supprimer(periodes, OOT_AnnulerSiErreur);
            // A failure answered rather than raised still undoes the whole.
            if (r && r->EstErreur()) r->CreerException()->Lever();
          }
          // The deletion of its last period may have taken the calendar.
          if (calendriers->ArticleExiste(n)) calendriers->SupprimerArticle(n);
        });
      });
}

}  // namespace kc
