/*
 * Builds one iCalendar text per main resource, student or subject, with its courses, its cancelled
 * courses on request, and the holidays of the period. GenererFluxICAL returns the texts and
 * GenererICAL writes them to files; both pair each main resource with the resources whose courses
 * count for it, then call GenererCalendrier. That method stores the main resource in a field read
 * by the event writers, so an object builds one calendar at a time. A table of events already
 * written, cleared before each calendar, stops a course reached through several resources from
 * appearing twice.
 */
#include "webservice/ExportIcalKC.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/langue/ChainesRessources.h"
#include "core/object/Progression.h"
#include "core/text/UtilitairesTexte.h"
#include "core/text/FormatDateTime.h"
#include "core/xi/Listes.h"
#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "model/CardinalDomaine.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/Horloge.h"
#include "model/ListesReference.h"
#include "model/MatieresPonderations.h"
#include "model/Oraux.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresTemps.h"
#include "model/Partitions.h"
#include "model/Periodes.h"
#include "model/RelationsCours.h"
#include "model/RequetesCours.h"
#include "model/RequetesMatieres.h"
#include "model/RequetesVisu.h"
#include "model/RequetesVisuIndividus.h"
#include "model/Ressources.h"
#include "model/SemaineEtPlace.h"
#include "model/SitesStatuts.h"
#include "placement/ChoixRendu.h"
#include "placement/CoursDeRessource.h"
#include "placement/RelationsRessources.h"
#include "placement/RenduCours.h"
#include "placement/RessourcesExport.h"
#include "placement/SupAffPonderation.h"
#include "placement/SupportCours.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"

namespace kc {

namespace {

using G = TypeGenreRessource;

// The keys of the resources of an event, by the element they feed.
enum TypeInfosDansICal : uint8_t {
  imprimerDateSeance, imprimerProfs, imprimerGroupes, imprimerDiplomes, imprimerTds, imprimerOptions,
  imprimerSalles, imprimerSites, imprimerUnique
};

// The two characters that the writer keeps as a line break.
constexpr std::string_view kSautDeLigne = "\\n";

TDateTime JourDeSemaine(TBaseXiKC* base, int jourKC, int semaine) {
  return TJourKC::DateDuJourKCEtDeLaSemaineNumero(jourKC, semaine, base->ParametresTemps()->GetPremiereDate());
}

// A place is numbered inside the week, so it gives the day alone; the date also needs the week.
TDateTime JourDePlaceDansSemaine(TBaseXiKC* base, int32_t place, int32_t semaine) {
  return JourDeSemaine(base, base->RequetesParametresTemps()->JourDePlace(place), semaine);
}

std::string Joindre(const std::vector<std::string>& parties, std::string_view separateur) {
  std::string r;
  // The separator depends on the text so far, not on the part: "A", "" and "B" give "A, , B".
  // Blank labels therefore have to be dropped before the call, as TextesSalles does.
  for (const std::string& p : parties) {
    if (!r.empty()) r += separateur;
    r += p;
  }
  return r;
}

// The memo's line breaks (CR LF, LF or CR) as one blank each.
std::string MemoSurUneLigne(const std::string& memo) {
  // CR LF is consumed as a pair and gives one blank instead of two. Empty lines are not merged:
  // two breaks in a row leave two blanks.
  std::string r;
  for (size_t i = 0; i < memo.size(); ++i) {
    if (memo[i] == '\r') {
      if (i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
      r += ' ';
    } else if (memo[i] == '\n') {
      r += ' ';
    } else {
      r += memo[i];
    }
  }
  return r;
}

// Without the blanks and control characters at both ends.
std::string Trim(std::string_view s) {
  // The cast to unsigned matters for UTF-8: where char is signed, the bytes of an accented letter
  // are negative and would be trimmed as if they were control characters.
  size_t d = 0, f = s.size();
  while (d < f && static_cast<unsigned char>(s[d]) <= ' ') ++d;
  while (f > d && static_cast<unsigned char>(s[f - 1]) <= ' ') --f;
  return std::string(s.substr(d, f - d));
}
bool EstBlanc(std::string_view s) { return Trim(s).empty(); }

// Without a line break the search gives npos and the whole memo is kept; a memo that opens with a
// break gives an empty line.
std::string PremiereLigne(const std::string& memo) { return memo.substr(0, memo.find_first_of("\r\n")); }

// The resources of an event under the key of each genre, from the resources
// of one genre.
template <class F>
void RessourcesParCle(std::map<TypeInfosDansICal, std::vector<uint32_t>>& ARessources, F ADuGenre) {
  // ADuGenre is called once per genre and its answer replaces what the key held. Sites are not a
  // genre: the callers add them afterwards under imprimerSites.
  ARessources[imprimerProfs] = ADuGenre(G::Professeur);
  ARessources[imprimerGroupes] = ADuGenre(G::Groupe);
  ARessources[imprimerDiplomes] = ADuGenre(G::Classe);
  ARessources[imprimerTds] = ADuGenre(G::TD);
  ARessources[imprimerOptions] = ADuGenre(G::Option);
  ARessources[imprimerSalles] = ADuGenre(G::Salle);
}


}  // namespace

uint32_t OptionsGrilleDeFiltre(TypeFiltreCours AFiltre) {
  // Translates the linked-course options into the bits RessourcesParGrille takes. The option for
  // cancelled courses has no bit here; the two entry points keep it in FAvecCoursAnnules.
  uint32_t r = 0;
  if (AFiltre.Contient(impAvecClassePourClasse)) r |= kImpClasse;
  if (AFiltre.Contient(impAvecPartiePourClasse)) r |= kImpClasseTD;
  if (AFiltre.Contient(impAvecOptionPourClasse)) r |= kImpClasseOptions;
  if (AFiltre.Contient(impAvecClassePourPartie)) r |= kImpTDClasse;
  if (AFiltre.Contient(impAvecPartiePourPartie)) r |= kImpTDLiesDansDiplome;
  if (AFiltre.Contient(impAvecClassePourOption)) r |= kImpOptionClasse;
  if (AFiltre.Contient(impAvecPartiePourOption)) r |= kImpOptionLiesDansDiplome;
  return r;
}

TypeListeRessourceImp RessourcesEmploiDuTempsEleve(TBaseXiKC* ABaseXi, uint32_t ANumeroEleve,
                                                   const TypeDomaine& ADomaine) {
  // Collects what the student belongs to at some time in the domain, then the groupings related to
  // one of those parts. Membership is taken broadly here, over whole date intervals;
  // EcrireEvenementCours checks it again for the day of each course.
  TypeListeRessourceImp liste;
  TXiRessource* ressources = ABaseXi->XiRessource();
  TypeEnsembleCardinal parties;
  for (const TypeIntervalDateTime& i :
       TMethodesDomaineKC::DomaineEnIntervallesDeDates(ADomaine, ABaseXi->ParametresTemps()->GetPremiereDate()))
    for (uint32_t n : ABaseXi->XiRelationRessourceEleve()->GetRessourcesDeEleveSurPeriode(ANumeroEleve, i.DateDebut,
                                                                                          i.DateFin).Items())
      if (const TypeRessource* r = ressources->Donnees(n); r && EstDiplome(r->Genre)) parties.Add(n);
  // Numbers entered the set only after their record was found, which is why the record is read
  // here without a test.
  for (uint32_t n : parties.Items())
    liste.Append(TypeRessourceImp{n, TConvertGenreImp::GenreRessourceToGenreImp(ressources->Donnees(n)->Genre)});
  // A grouping is added at the first related part and the inner loop stops, so several parts in
  // one grouping do not repeat it.
  for (uint32_t groupe : ressources->GetRessourcesDeGenre(G::Groupe))
    for (uint32_t n : parties.Items())
      if (ABaseXi->XiRelationRessources()->ChercherRelationEntre(groupe, n) != 0) {
        liste.Append(TypeRessourceImp{groupe, GroupeImp});
        break;
      }
  TrierSansDoublons(liste);
  return liste;
}

std::string StrEffectifCours(TBaseXiKC* ABaseXi, uint32_t ANumeroCours, const TypeDomaine& ADomaine) {
  return EffectifCoursEnTexte(ABaseXi, ANumeroCours, ADomaine);
}

std::string LibellePonderation(uint32_t ANumeroPonderation) {
  std::string texte;
  TextePonderationDeNumero(ANumeroPonderation, 0, texte, false);
  return texte;
}

// What the texts of one event are made of.
struct TExportIcalKC::TypeSourceTexte {
  // Set for a cancelled course, whose memo and headcount are not filled; TexteContenu tests it
  // before using either.
  bool Annulation = false;
  std::map<TypeInfosDansICal, std::vector<uint32_t>> Ressources;
  // It depends on the main resource, so it can differ from the subject recorded on the course.
  uint32_t Matiere = 0;  // the subject shown
  uint32_t Typologie = 0;
  uint32_t Ponderation = 0;
  bool Oral = false;
  std::string Memo;      // courses only
  std::string Effectif;  // courses only
};

// Both renderings start from the same one: FRenduCours serves the description and the location,
// FRenduEvenement the summary.
TExportIcalKC::TExportIcalKC(TBaseXiKC* ABaseXi, const TypeDomaine& ADomaine, const TRenduCoursKC& ARendu,
                             std::string ARepertoire, bool AAvecDateCreation, bool AGestionFuseauHoraire,
                             bool AEstEleve, bool AIgnorerCalendrierVide)
    : TExportIcal(AGestionFuseauHoraire, AAvecDateCreation, std::move(ARepertoire)),
      FBaseXiKC(ABaseXi),
      FDomaine(ADomaine),
      FRenduCours(ARendu),
      FRenduEvenement(ARendu),
      FEstEleve(AEstEleve),
      FIgnorerCalendrierVide(AIgnorerCalendrierVide) {}

TExportIcalKC::~TExportIcalKC() = default;

TDateTime TExportIcalKC::Maintenant() const { return MaintenantModele(); }

bool TExportIcalKC::GenererFluxICAL(std::span<const TypeRessourceImp> AListeAExporter, TypeFiltreCours AFiltreCours,
                                    std::vector<std::string>& ATabFlux) {
  FAvecCoursAnnules = AFiltreCours.Contient(impAvecCoursAnnules);
  FTableXiCours.clear();
  FEvenementCoursEcrit = false;
  ATabFlux.clear();
  // The texts pass through a set, so they leave sorted and without repeats: their positions in
  // ATabFlux do not follow those of AListeAExporter.
  TypeEnsembleString calendriers;
  std::string texte;
  // Empties the table on every way out, an exception from the export included.
  struct Fin {
    TExportIcalKC* e;
    ~Fin() { e->FTableXiCours.clear(); }
  } fin{this};
  // An empty list is a success with no text here, whereas GenererICAL answers false for it.
  if (AListeAExporter.empty()) return true;
  // Each calendar starts with no event written: a resource asked for twice
  // gives the same text twice, merged, not a second calendar without events.
  const auto ajouter = [&](const TypeRessourceImp& r, const TypeListeRessourceImp& l) {
    FTableXiCours.clear();
    GenererCalendrier(r, l, texte);
    calendriers.Add(texte);
  };
  // The genre of the first element decides for the whole list, so a list must not mix subjects
  // with other genres. A subject gets an empty resource list because its courses are found from
  // the subject itself.
  if (AListeAExporter.front().Genre == MatiereImp) {
    for (const TypeRessourceImp& r : AListeAExporter) ajouter({r.Numero, MatiereImp}, TypeListeRessourceImp());
  } else if (FEstEleve) {
    for (const TypeRessourceImp& r : AListeAExporter)
      ajouter(r, RessourcesEmploiDuTempsEleve(FBaseXiKC, r.Numero, FDomaine));
  } else {
    TypeRessourcesParGrille grilles;
    // Several requested resources can be arranged into grids here; each grid gives one calendar,
    // with a main resource and the resources useful to it.
    RessourcesParGrille(FBaseXiKC, AListeAExporter, OptionsGrilleDeFiltre(AFiltreCours), grilles, false);
    for (const TypeRessourceGrille& g : grilles) ajouter(g.NumGenreRessourcePrincipale, g.RessourcesUtiles);
  }
  for (const std::string& c : calendriers.Items()) ATabFlux.push_back(c);
  // False only when empty calendars are to be ignored and no calendar received a course or a
  // cancellation. ATabFlux is filled in both cases.
  return !FIgnorerCalendrierVide || FEvenementCoursEcrit;
}

bool TExportIcalKC::GenererICAL(std::span<const TypeRessourceImp> AListeAExporter, TypeFiltreCours AFiltreCours,
                                bool ANomFichierAvecUID, bool ANomFichierAvecCleUnique, IProgression* AProgression) {
  // Kept in fields because NomFichierGenere reads them for each file. With both false, the file
  // takes the unique key as its name.
  FNomFichierAvecUID = ANomFichierAvecUID;
  FNomFichierAvecCleUnique = ANomFichierAvecCleUnique;
  FAvecCoursAnnules = AFiltreCours.Contient(impAvecCoursAnnules);
  if (AListeAExporter.empty()) return false;
  // The calendars to build: (main resource, its list).
  std::vector<std::pair<TypeRessourceImp, TypeListeRessourceImp>> calendriers;
  // The pairs are all prepared before any writing, so that the progress bar knows its maximum and
  // an empty result leaves the disk untouched.
  if (AListeAExporter.front().Genre == MatiereImp) {
    for (const TypeRessourceImp& r : AListeAExporter) calendriers.push_back({{r.Numero, MatiereImp}, {}});
  } else if (FEstEleve) {
    for (const TypeRessourceImp& r : AListeAExporter)
      calendriers.push_back({r, RessourcesEmploiDuTempsEleve(FBaseXiKC, r.Numero, FDomaine)});
  } else {
    TypeRessourcesParGrille grilles;
    RessourcesParGrille(FBaseXiKC, AListeAExporter, OptionsGrilleDeFiltre(AFiltreCours), grilles, false);
    for (const TypeRessourceGrille& g : grilles) calendriers.push_back({g.NumGenreRessourcePrincipale, g.RessourcesUtiles});
  }
  if (calendriers.empty()) return false;
  std::string progression;
  switch (calendriers.front().first.Genre) {
    case ProfesseurImp: progression = rs::ExportIcalKC_RS_ExportEnseignants(); break;
    case GroupeImp: progression = rs::ExportIcalKC_RS_ExportRegroupements(); break;
    case ClasseImp: progression = rs::ExportIcalKC_RS_ExportPromotions(); break;
    case SalleImp: progression = rs::ExportIcalKC_RS_ExportSalles(); break;
    case EleveImp: progression = rs::ExportIcalKC_RS_ExportEtudiants(); break;
    case MatiereImp: progression = rs::ExportIcalKC_RS_ExportMatieres(); break;
    default: progression = rs::ExportIcalKC_RS_ExportAutres(); break;
  }
  const std::string dossier = platform::CheminLinux(FRepertoire);
  std::error_code erreur;
  if (dossier.empty()) return false;
  // The error code of the creation is not decisive, as the folder may exist already; the directory
  // test that follows settles whether the export can go on.
  std::filesystem::create_directories(dossier, erreur);
  if (!std::filesystem::is_directory(dossier, erreur)) return false;
  if (AProgression) {
    AProgression->SetMessage(progression);
    AProgression->SetValeurMax(PasProgression(static_cast<int64_t>(calendriers.size())));
  }
  std::string texte;
  for (const auto& [r, l] : calendriers) {
    FTableXiCours.clear();
    // The calendar is built even if it will not be written, since only its building tells whether
    // it holds a course. Progress advances in either case.
    const bool avecCours = GenererCalendrier(r, l, texte);
    if (avecCours || !FIgnorerCalendrierVide)
      platform::EcrireFichierAtomique(platform::JoindreSousRacine(dossier, NomFichierGenere(r, " ")), texte);
    if (AProgression) AProgression->Avancer(1);
  }
  FTableXiCours.clear();
  return true;
}

std::string TExportIcalKC::NomFichierGenere(const TypeRessourceImp& ANumGenreRessourcePrincipale,
                                            const std::string& ASeparateur) const {
  std::string nom;
  if (FNomFichierAvecUID) {
    const uint32_t n = ANumGenreRessourcePrincipale.Numero;
    if (ANumGenreRessourcePrincipale.Genre == EleveImp) {
      if (const TypeEleve* e = FBaseXiKC->XiEleve()->Donnees(n)) nom = e->Identifiant;
    } else if (ANumGenreRessourcePrincipale.Genre == MatiereImp) {
      if (const TypeMatiere* m = FBaseXiKC->XiMatiere()->Donnees(n)) nom = m->Identifiant;
    } else if (const TypeRessource* r = FBaseXiKC->XiRessource()->Donnees(n)) {
      nom = r->Identifiant.empty() ? " " : r->Identifiant;
    }
  }
  // The unique key is added on request, but also when the identifier is absent or blank, so that
  // the name does not rest on nothing. The underscore is put only between two real parts.
  const bool debutBlanc = EstBlanc(nom);
  if (FNomFichierAvecCleUnique || debutBlanc) {
    if (!debutBlanc) nom += "_";
    const TCleUnique cle(FBaseXiKC);
    nom += ANumGenreRessourcePrincipale.Genre == EleveImp    ? cle.StrEleve(ANumGenreRessourcePrincipale.Numero, ASeparateur)
           : ANumGenreRessourcePrincipale.Genre == MatiereImp ? cle.StrMatiere(ANumGenreRessourcePrincipale.Numero, ASeparateur)
                                                              : cle.StrRessource(ANumGenreRessourcePrincipale.Numero, ASeparateur);
  }
  if (FAvecDateCreation) nom += "_" + FormatDateTime("dd-mm-yyyy", MaintenantModele());
  std::string propre;
  // Angle brackets become square ones before the filter and so survive it, while the other listed
  // characters disappear: "A/B: <1>" becomes "AB [1]". The extension is added after the filter.
  for (char c : nom) {
    if (c == '<') c = '[';
    if (c == '>') c = ']';
    if (std::string_view("?*,\"~/\\<>:|").find(c) != std::string_view::npos) continue;
    propre += c;
  }
  return propre + ".ics";
}

// Students, subjects and resources live in separate tables, so the same number can exist in each;
// the genre chooses where the key is looked up.
std::string TExportIcalKC::CleRessource(const TypeRessourceImp& ARessource) const {
  const TCleUnique cle(FBaseXiKC);
  if (ARessource.Genre == EleveImp) return cle.StrEleve(ARessource.Numero, " ");
  if (ARessource.Genre == MatiereImp) return cle.StrMatiere(ARessource.Numero, " ");
  return cle.StrRessource(ARessource.Numero, " ");
}

bool TExportIcalKC::GenererCalendrier(const TypeRessourceImp& R, const TypeListeRessourceImp& L,
                                      std::string& ACalendrier) {
  // Has to come first: the event writers, their identifiers and the duplicate table all read the
  // main resource from this field.
  FNumGenreRessourcePrincipale = R;
  // The flag is set aside and reset so that the return value speaks of this calendar alone. At the
  // end the two are combined: after one calendar with courses and one without, the second call
  // returns false but the field stays true.
  const bool avantCalendrier = FEvenementCoursEcrit;
  FEvenementCoursEcrit = false;
  TParametresTemps* temps = FBaseXiKC->ParametresTemps();
  const int premierJour = temps->GetJoursOuvres()->RecupererLePremierJour();
  const int dernierJour = temps->GetJoursOuvres()->RecupererLeDernierJour();
  const TDateTime premiereDate = temps->GetPremiereDate();
  const std::vector<TypeRessourceImp> elements = L.Items();

  const std::string cle = CleRessource(R);
  const std::string periode =
      TMethodesDomaineKC::ToStrDateKC(FDomaine, premierJour, dernierJour, "duau dd mmmm yyyy", premiereDate);
  std::string nom = rs::ExportIcalKC_RS_PrefixeNomCalendrier() + cle;
  if (FEstEleve && !elements.empty()) {
    const TCleUnique cleUnique(FBaseXiKC);
    std::vector<std::string> cles;
    for (const TypeRessourceImp& x : elements)
      cles.push_back(x.Genre == MatiereImp ? cleUnique.StrMatiere(x.Numero, " ") : cleUnique.StrRessource(x.Numero, " "));
    nom += " (" + Joindre(cles, ", ") + ")";
  }
  nom += " - " + periode;
  const std::string description =
      rs::ExportIcalKC_RS_EmploiDuTempsDe() + " " + cle + " " + rs::ExportIcalKC_RS_GenereParLeLogiciel() + " " +
      FormatDateTime("dd mmm yyyy", MaintenantModele()) + " - " + TEtablissement::StrNomEtablissementPrincipal() +
      " - " + rs::ExportIcalKC_RS_ValableSurLaPeriode() + " " + periode + " - " + rs::ExportIcalKC_RS_Semaines() +
      " : " + TMethodesDomaine::ToStrSemaineDomaine(FDomaine, true, premiereDate);
  // The period runs from the first open day of the first week to the last open day of the last
  // week, the same limits EcrireFeries uses to cut holidays.
  const TDateTime debut = JourDeSemaine(FBaseXiKC, premierJour, FDomaine.PremiereSemaine());
  const TDateTime fin = JourDeSemaine(FBaseXiKC, dernierJour, FDomaine.DerniereSemaine());
  EcrireEnTete(rs::ExportIcalKC_RS_Produit(), nom, description, debut, fin);

  std::vector<uint32_t> S;
  // S holds the numbers of the whole list, sorted and without repeats, for the tests that decide
  // whether a course reaches the main resource.
  for (const TypeRessourceImp& x : elements) S.push_back(x.Numero);
  std::sort(S.begin(), S.end());
  S.erase(std::unique(S.begin(), S.end()), S.end());
  if (R.Genre == MatiereImp) {
    EcrireCoursDeMatiere();
  } else {
    for (const TypeRessourceImp& x : elements) EcrireCoursDeRessource(x.Numero, S);
  }
  if (FAvecCoursAnnules) EcrireAnnulations(L, S);
  // Holidays do not set FEvenementCoursEcrit, so a calendar holding nothing else still counts as
  // empty. TerminerCalendrier has to stay last, as it delivers the text of everything written
  // since the header.
  EcrireFeries();
  TerminerCalendrier(ACalendrier);
  const bool ecrit = FEvenementCoursEcrit;
  FEvenementCoursEcrit = avantCalendrier || ecrit;
  return ecrit;
}

void TExportIcalKC::EcrireCoursDeMatiere() {
  for (uint32_t c : FBaseXiKC->XiCours()->GetCoursDeMatiere(FNumGenreRessourcePrincipale.Numero)) {
    const TypeCours* cours = FBaseXiKC->XiCours()->Donnees(c);
    if (!cours) continue;
    // Each week gives its own event: a course in weeks 3 to 5 with a domain of 4 to 10 gives one
    // for week 4 and one for week 5. The final 0 means no resource, as the membership tests are
    // not applied to a subject.
    for (int w = 1; w <= FDomaine.DerniereSemaine(); ++w)
      if (FDomaine.Contient(w) && cours->DomaineCours.Contient(w)) EcrireEvenementCours(c, w, 0);
  }
}

void TExportIcalKC::EcrireCoursDeRessource(uint32_t ARessourceX, const std::vector<uint32_t>& S) {
  // Only courses in these states are asked for. EcrireEvenementCours tests the state again because
  // EcrireCoursDeMatiere hands it courses without such a selection.
  const TypeEnsembleEtatsCours etats{TypeEtatCours::Impose, TypeEtatCours::TjsPose, TypeEtatCours::Pose};
  for (const TypeCardinalDomaine& cd : FBaseXiKC->RequetesCours()->GetCoursEtDomainesDeRessource(ARessourceX, etats)) {
    const uint32_t c = cd.Numero;
    const TypeDomaine semainesX = cd.Domaine;
    for (int w = 1; w <= FDomaine.DerniereSemaine(); ++w) {
      if (!FDomaine.Contient(w)) continue;
      // A course of a listed resource need not concern the main one, so it is tested for this
      // single week. A student is not a resource and skips the test; EcrireEvenementCours checks
      // the membership on the day instead.
      if (FNumGenreRessourcePrincipale.Genre != EleveImp) {
        TypeDomaine semaine;
        semaine.AjouterSemaine(w);
        if (!CoursAtteintRessource(FBaseXiKC, FCA_Cours, FNumGenreRessourcePrincipale.Numero, c, semainesX * semaine,
                                   S))
          continue;
      }
      EcrireEvenementCours(c, w, ARessourceX);
    }
  }
}

bool TExportIcalKC::DejaEcrit(bool AAnnulation, uint32_t ANumero, int32_t ASemaine) {
  // Tests and records in one step: emplace reports false when the key was there. Callers must
  // therefore run their refusals first, or a course refused through one resource would be blocked
  // when reached through another. The first member keeps a course and a cancellation with the same
  // number apart.
  return !FTableXiCours.emplace(AAnnulation, ANumero, ASemaine, FNumGenreRessourcePrincipale.Numero).second;
}

bool TExportIcalKC::MatierePubliee(uint32_t AMatiere) const {
  // A subject whose record is not found counts as unpublished.
  const TypeMatiere* m = FBaseXiKC->XiMatiere()->Donnees(AMatiere);
  return m && m->EstPublie;
}

bool TExportIcalKC::EleveMembreLeJour(uint32_t AEleve, uint32_t ARessource, TDateTime AJour) const {
  // The period is reduced to one day. A student who moves from one TD to another during the domain
  // thus gets the courses of the first before the move and those of the second after it.
  const TypeEnsembleCardinal dansLeJour =
      FBaseXiKC->XiRelationRessourceEleve()->GetRessourcesDeEleveSurPeriode(AEleve, AJour, AJour);
  if (dansLeJour.Contains(ARessource)) return true;
  // A grouping: the student belongs to one of the parts it holds.
  const TypeRessource* r = FBaseXiKC->XiRessource()->Donnees(ARessource);
  if (!r || r->Genre != G::Groupe) return false;
  for (uint32_t n : dansLeJour.Items())
    if (FBaseXiKC->XiRelationRessources()->ChercherRelationEntre(ARessource, n) != 0) return true;
  return false;
}

// This label ends the identifier of every event, which separates the copies of one course in the
// calendars of differently named resources. A main resource without a record gives an empty label.
std::string TExportIcalKC::LibelleRessourcePrincipale() const {
  const uint32_t n = FNumGenreRessourcePrincipale.Numero;
  std::string libelle;
  if (FNumGenreRessourcePrincipale.Genre == EleveImp) {
    FBaseXiKC->RequetesVisuEleve()->GetLibelleSelonOptions(n, CardinalEnParametresAffichage(0x40030), libelle);
  } else if (FNumGenreRessourcePrincipale.Genre == MatiereImp) {
    if (const TypeMatiere* m = FBaseXiKC->XiMatiere()->Donnees(n)) libelle = m->Libelle;
  } else if (const TypeRessource* r = FBaseXiKC->XiRessource()->Donnees(n)) {
    libelle = r->Nom;
    if (r->Genre == G::Professeur)
      if (const TypeCivilite* c = FBaseXiKC->XiCivilite()->Donnees(r->NumeroCivilite)) libelle = c->Nom + " " + libelle;
  }
  return libelle;
}

std::string TExportIcalKC::TexteHeure(int32_t APlaceDansJour, bool AFin) const {
  // Turns a displayed time into the six digits of an iCalendar time: "8h00" loses its h, gains a
  // leading zero and two digits for the seconds, hence "080000"; "13h30" gives "133000". This
  // holds only for labels with two minute digits and an h as separator.
  std::string h = FBaseXiKC->ParametresLibelleHeure()->GetHoraire(AFin ? H_Fin : H_Debut, APlaceDansJour);
  h.erase(std::remove(h.begin(), h.end(), 'h'), h.end());
  if (h.size() == 3) h.insert(h.begin(), '0');
  return h + "00";
}

void TExportIcalKC::Horaires(int32_t APlace, int32_t ADuree, TDateTime AJour, TypeEvenementICal& AEvenement) const {
  const int32_t parJour = std::max<int32_t>(1, FBaseXiKC->ParametresTemps()->GetPlacesParJour());
  // The end is the last place occupied, not the one after it. With 48 places per day, place 100
  // and duration 4 start at place 4 of the day and end at (100 + 4 - 1) % 48 = 7, whose end time
  // is then read.
  const int32_t placeFin = (APlace + ADuree - 1) % parJour;
  AEvenement.StrDateDebut = FormatDateTime("yyyymmdd", AJour) + "T" + TexteHeure(APlace % parJour, false);
  const std::string libelleFin = FBaseXiKC->ParametresLibelleHeure()->GetHoraire(H_Fin, placeFin);
  // An end at midnight belongs to the following day; with the date of the course the event would
  // finish before it starts.
  const TDateTime jourFin = EstMinuit(libelleFin) ? TDateTime(AJour.Valeur() + 1) : AJour;
  AEvenement.StrDateFin = FormatDateTime("yyyymmdd", jourFin) + "T" + TexteHeure(placeFin, true);
}

// Writes the event of one course for one week, reached through resource ARessourceX (0 for a
// subject). Each refusal returns silently and comes before DejaEcrit, so the course can still be
// accepted through another resource of the list.
void TExportIcalKC::EcrireEvenementCours(uint32_t ACours, int32_t ASemaine, uint32_t ARessourceX) {
  const TypeCours* c = FBaseXiKC->XiCours()->Donnees(ACours);
  if (!c) return;
  if (c->Etat == TypeEtatCours::EnEchec || c->Etat == TypeEtatCours::APoser || c->Etat == TypeEtatCours::NonPlacable)
    return;
  // Places count from 0, so a place equal to the number of places in a week is past the last one
  // and gives no day.
  if (c->Place == FBaseXiKC->ParametresTemps()->GetPlacesParSemaine()) return;
  TypeDomaine semaine;
  semaine.AjouterSemaine(ASemaine);
  const TypeDomaine semainesEvenement = c->DomaineCours * semaine;
  if (semainesEvenement.EstVide()) return;
  const TypeRessourceImp& R = FNumGenreRessourcePrincipale;
  const bool matiere = R.Genre == MatiereImp, eleve = R.Genre == EleveImp;

  // The subject shown for R.
  uint32_t matiereMontree = R.Numero;
  // A subject calendar shows its own subject. For a student or a resource the subject is looked up
  // for this course and these weeks, since what they follow may differ from what the course
  // records.
  if (eleve) {
    matiereMontree = FBaseXiKC->RequetesMatieres()->GetMatiereDuCours(true, R.Numero, ACours, semainesEvenement);
  } else if (!matiere) {
    const TypeRessourceEx couleur = GetRessourcePourCouleurPersonnalisee(
        FBaseXiKC, FBaseXiKC->XiRessource()->GetRessourceEx(R.Numero), ACours, semainesEvenement);
    matiereMontree = FBaseXiKC->RequetesMatieres()->GetMatierePourRessources(false, couleur.Numero,
                                                                             c->NumeroMatiere, {});
  }
  // The test bears on the subject shown to the main resource, not on the one recorded on the
  // course.
  if (FVerificationPublicationMatiere && !MatierePubliee(matiereMontree)) return;

  const TDateTime jour = JourDePlaceDansSemaine(FBaseXiKC, c->Place, ASemaine);
  TypeDomaine semainesX = semainesEvenement;  // the weeks of the texts
  if (!matiere) {
    const uint32_t x[] = {ARessourceX};
    TypeDomaine dansCours;
    // Fills dansCours with the weeks in which resource X takes part in this course; the texts are
    // limited to them below.
    DomaineRessourcesDansCours(FBaseXiKC, x, dansCours, false, false, false, true, ACours);
    if (eleve) {
      // The week is not fine enough for a student, who may change parts in the middle of it, so
      // membership is checked on the day itself.
      if (!EleveMembreLeJour(R.Numero, ARessourceX, jour)) return;
      if ((dansCours * semainesEvenement).EstVide()) return;
    } else {
      TypeDomaine lies;
      DomaineRessourcesDansCours(FBaseXiKC, x, lies, true, true, true, true, ACours);
      // Compared with the whole domain and not with the week: the caller has already tested the
      // week against the main resource.
      if ((lies * FDomaine).EstVide()) return;
    }
    semainesX = semainesEvenement * dansCours;
  }
  // Last of the refusals, because this call also records the event as written.
  if (DejaEcrit(false, ACours, ASemaine)) return;
  FEvenementCoursEcrit = true;

  TypeEvenementICal e;
  e.Categorie = rs::ExportIcalKC_RS_Produit();
  e.DateModification = c->DateModif;
  // The week is part of the identifier because one course gives an event per week; without it
  // those events would share an identifier.
  e.Identifiant = rs::ExportIcalKC_RS_Cours() + "-" + std::to_string(c->Ident) + "-" + std::to_string(ASemaine) +
                  "-" + LibelleRessourcePrincipale();
  Horaires(c->Place, c->Duree, jour, e);

  TypeSourceTexte source;
  // The course's resources read once, then parted by genre (each part keeps
  // the numbers' order).
  const std::vector<uint32_t> toutes = FBaseXiKC->RequetesCours()->GetRessourcesDuCours(
      ACours, semainesX, TypeEnsembleGenresRessource{G::Professeur, G::Groupe, G::Classe, G::TD, G::Option, G::Salle},
      false);
  TXiRessource* ressources = FBaseXiKC->XiRessource();
  const auto genre = [&](G g) {
    std::vector<uint32_t> r;
    for (uint32_t n : toutes)
      if (ressources->GetGenre(n) == g) r.push_back(n);
    return r;
  };
  RessourcesParCle(source.Ressources, genre);
  std::vector<uint32_t>& sites = source.Ressources[imprimerSites];
  const TypeRessource* x = FBaseXiKC->XiRessource()->Donnees(ARessourceX);
  // In a room's calendar the course's site is named only if it differs from the room's: a course
  // of site 2 in a room of site 2 lists none, a course of site 3 lists 3. Otherwise the sites of
  // the course and of its rooms are gathered, then sorted to drop repeats.
  if (x && x->Genre == G::Salle) {
    if (c->NumeroSite != 0 && c->NumeroSite != x->NumeroSite) sites.push_back(c->NumeroSite);
  } else {
    if (c->NumeroSite != 0) sites.push_back(c->NumeroSite);
    for (uint32_t s : source.Ressources[imprimerSalles])
      if (const TypeRessource* salle = FBaseXiKC->XiRessource()->Donnees(s); salle && salle->NumeroSite != 0)
        sites.push_back(salle->NumeroSite);
    std::sort(sites.begin(), sites.end());
    sites.erase(std::unique(sites.begin(), sites.end()), sites.end());
  }
  source.Matiere = matiereMontree;
  source.Typologie = c->NumeroTypologie;
  source.Ponderation = c->NumeroPonderationAvantApport;
  source.Oral = FBaseXiKC->XiOral()->GetOralDuCours(ACours) != 0;
  source.Memo = c->Memo;
  // Counted over the same weeks as the resources above, so the headcount and the names in the text
  // agree.
  source.Effectif = StrEffectifCours(FBaseXiKC, ACours, semainesX);
  Textes(source, e);
  EcrireEvenement(e);
}

void TExportIcalKC::EcrireAnnulations(const TypeListeRessourceImp& L, const std::vector<uint32_t>& S) {
  TRequetesAnnulationCours* requetes = FBaseXiKC->RequetesAnnulationCours();
  TParametresTemps* temps = FBaseXiKC->ParametresTemps();
  const TypeRessourceImp& R = FNumGenreRessourcePrincipale;
  // Cancellations are requested one week at a time, with the dates of that week's open days, so
  // each answer leads to an event in a single week.
  for (int w = 1; w <= FDomaine.DerniereSemaine(); ++w) {
    if (!FDomaine.Contient(w)) continue;
    TypeDomaine semaine;
    semaine.AjouterSemaine(w);
    const TDateTime debut = JourDeSemaine(FBaseXiKC, temps->GetJoursOuvres()->RecupererLePremierJour(), w);
    const TDateTime fin = JourDeSemaine(FBaseXiKC, temps->GetJoursOuvres()->RecupererLeDernierJour(), w);
    if (R.Genre == MatiereImp) {
      for (const TypeCardinalDomaine& a : requetes->GetAnnulationsEtDomainesDeMatiere(R.Numero, semaine, debut, fin))
        EcrireEvenementAnnulation(a.Numero, a.Domaine);
      continue;
    }
    // The same cancellation can come back through several resources of the list; DejaEcrit keeps
    // the first. As for courses, a student skips the test of reach.
    for (const TypeRessourceImp& x : L.Items())
      for (const TypeCardinalDomaine& a : requetes->GetAnnulationsEtDomainesDeRessource(x.Numero, semaine, debut, fin))
        if (R.Genre == EleveImp || CoursAtteintRessource(FBaseXiKC, FCA_CoursAnnule, R.Numero, a.Numero, a.Domaine, S))
          EcrireEvenementAnnulation(a.Numero, a.Domaine);
  }
}

void TExportIcalKC::EcrireEvenementAnnulation(uint32_t AAnnulation, const TypeDomaine& ASemaines) {
  const TypeAnnulationCours* a = FBaseXiKC->XiAnnulationCours()->Donnees(AAnnulation);
  if (!a || a->Place == FBaseXiKC->ParametresTemps()->GetPlacesParSemaine() || ASemaines.EstVide()) return;
  const TypeRessourceImp& R = FNumGenreRessourcePrincipale;
  uint32_t matiereMontree = R.Numero;
  if (R.Genre != MatiereImp)
    matiereMontree =
        FBaseXiKC->RequetesMatieres()->GetMatiereDuCoursAnnule(R.Genre == EleveImp, R.Numero, AAnnulation, ASemaines);
  if (FVerificationPublicationMatiere && !MatierePubliee(matiereMontree)) return;
  // The callers ask for a single week, so the first week of the domain is the week of the event.
  const int32_t semaine = ASemaines.PremiereSemaine();
  const TDateTime jour = JourDePlaceDansSemaine(FBaseXiKC, a->Place, semaine);
  // The true keeps cancellation numbers apart from course numbers in the table. It stands after
  // the publication test for the same reason as in EcrireEvenementCours.
  if (DejaEcrit(true, AAnnulation, semaine)) return;
  FEvenementCoursEcrit = true;

  TypeEvenementICal e;
  e.Categorie = rs::ExportIcalKC_RS_Produit();
  e.DateModification = a->DateAnnulation;
  e.Identifiant = rs::MotifAnnulation_RS_LibelleAnnule() + "-" + std::to_string(a->Ident) + "-" +
                  std::to_string(semaine) + "-" + LibelleRessourcePrincipale();
  Horaires(a->Place, a->Duree, jour, e);

  TypeSourceTexte source;
  source.Annulation = true;
  const auto genre = [&](G g) {
    return FBaseXiKC->RequetesAnnulationCours()->GetRessourcesAnnulation(AAnnulation, ASemaines,
                                                                        TypeEnsembleGenresRessource{g});
  };
  RessourcesParCle(source.Ressources, genre);
  // Only the site recorded on the cancellation is listed; the sites of its rooms are not added,
  // unlike for a course.
  if (a->NumeroSite != 0) source.Ressources[imprimerSites].push_back(a->NumeroSite);
  source.Matiere = matiereMontree;
  source.Typologie = a->NumeroTypologie;
  source.Ponderation = a->NumeroPonderationAvantApport;
  // Number 0 means that no course is attached, and the search for an oral is then skipped.
  source.Oral = a->NumeroCours != 0 && FBaseXiKC->XiOral()->GetOralDuCours(a->NumeroCours) != 0;
  Textes(source, e);
  // The additions come after Textes, which assigns the summary and the description anew and would
  // erase them.
  e.Sommaire = rs::MotifAnnulation_RS_LibelleAnnule() + " : " + e.Sommaire;
  std::string motif;
  if (const TypeMotifAnnulation* m = FBaseXiKC->XiMotifAnnulation()->Donnees(a->NumeroMotifAnnulation))
    motif = m->Libelle;
  // The reason opens the description even when its record is not found; the text after the colon
  // is then empty.
  e.Description = rs::ExportIcalKC_RS_MotifAnnulation() + " : " + motif + std::string(kSautDeLigne) + e.Description;
  EcrireEvenement(e);
}

void TExportIcalKC::EcrireFeries() {
  TParametresTemps* temps = FBaseXiKC->ParametresTemps();
  const double debut =
      JourDeSemaine(FBaseXiKC, temps->GetJoursOuvres()->RecupererLePremierJour(), FDomaine.PremiereSemaine()).Valeur();
  const double fin =
      JourDeSemaine(FBaseXiKC, temps->GetJoursOuvres()->RecupererLeDernierJour(), FDomaine.DerniereSemaine()).Valeur();
  TXiJourFerie* feries = FBaseXiKC->XiJourFerie();
  for (uint32_t n : feries->GetNumerosArticles()) {
    const TypeJourFerie* h = feries->Donnees(n);
    const double d = h->DateDebut.Valeur(), f = h->DateFin.Valeur();
    // Skips a period that lies wholly before or wholly after the calendar; one that overlaps an
    // end is kept and cut below.
    if ((d < debut && f < debut) || (d > fin && f > fin)) continue;
    TypeEvenementICal e;
    e.Categorie = rs::ExportIcalKC_RS_Produit();
    e.Identifiant = rs::ExportIcalKC_RS_Ferie() + "-" + std::to_string(h->Ident) + "-" + LibelleRessourcePrincipale();
    // With limits 100 and 160, a holiday from 95 to 103 is written from 100 to 104. The added day
    // is needed because the end date of a whole-day event is exclusive in iCalendar.
    e.DateDebut = TDateTime(std::max(d, debut));
    e.DateFin = TDateTime(std::min(f, fin) + 1);
    // The choice rests on the dates before the cut, so a vacation of which a single day falls in
    // the period is still called a vacation.
    e.Sommaire = d == f ? rs::ExportIcalKC_RS_Ferie() : rs::ExportIcalKC_RS_Vacances();
    EcrireEvenement(e);
  }
}

std::vector<std::string> TExportIcalKC::TextesSalles(const TypeSourceTexte& ASource) const {
  std::vector<std::string> salles;
  // The lookup uses find because the source is constant and the key may be missing; in that case
  // there are simply no rooms.
  const auto it = ASource.Ressources.find(imprimerSalles);
  if (it != ASource.Ressources.end())
    for (uint32_t s : it->second)
      if (std::string t = Trim(TImpChoixRendu::StrSalleSelonRendu(s, FRenduCours.FRenduSalle.Octets()[0]));
          !t.empty())
        salles.push_back(std::move(t));
  return salles;
}

void TExportIcalKC::Textes(const TypeSourceTexte& ASource, TypeEvenementICal& AEvenement) const {
  // The summary uses its own rendering and the short form, which leaves out rooms and sites. Rooms
  // go to the location instead, which stays empty when the rendering hides them.
  AEvenement.Sommaire = TexteContenu(ASource, FRenduEvenement, true);
  AEvenement.Emplacement = FRenduCours.FSalle.Actif ? Joindre(TextesSalles(ASource), ", ") : std::string();
  AEvenement.Description = TexteContenu(ASource, FRenduCours, false);
}

std::string TExportIcalKC::TexteContenu(const TypeSourceTexte& ASource, const TRenduCoursKC& ARendu,
                                        bool AResume) const {
  // Walks the contents in the order of the rendering and builds one of two forms. The summary
  // joins bare values with " - "; the description gives each content a line made of a label, " :
  // ", the value and the two characters backslash and n.
  std::string texte;
  const auto ajouter = [&](const std::string& un, const std::string& plusieurs, const std::string& valeur,
                           size_t nombre, bool ligneSiVide) {
    if (AResume) {
      texte = ConcatenerAvecSeparateur(texte, valeur, " - ");
    } else if (ligneSiVide || !EstBlanc(valeur)) {
      // Two values or more take the plural label. A blank value gives no line unless ligneSiVide
      // is set, which only the subject asks for.
      texte += (nombre >= 2 ? plusieurs : un) + " : " + valeur + std::string(kSautDeLigne);
    }
  };
  const auto ressources = [&](TypeInfosDansICal cle) -> const std::vector<uint32_t>& {
    // Static, because the lambda returns a reference that must outlive the call when the key is
    // missing.
    static const std::vector<uint32_t> vide;
    const auto it = ASource.Ressources.find(cle);
    return it == ASource.Ressources.end() ? vide : it->second;
  };
  // The labels of one genre, blank ones left out.
  const auto libelles = [&](TypeInfosDansICal cle, auto texteDe) {
    std::vector<std::string> r;
    for (uint32_t n : ressources(cle))
      if (std::string t = Trim(texteDe(n)); !t.empty()) r.push_back(std::move(t));
    return r;
  };
  // The oral mark precedes the contents whatever their order: in the summary the next value is
  // joined to it, in the description it has a line of its own.
  if (ASource.Oral) {
    if (AResume)
      texte = rs::ExportIcalKC_RS_Oral();
    else
      texte = rs::ExportIcalKC_RS_Oral() + std::string(kSautDeLigne);
  }
  const uint32_t parametres = ParametresDiplomeTDOption();
  for (int32_t element : ARendu.FOrdreContenu.Items()) {
    // The order list holds plain integers; anything outside the enumeration is dropped before the
    // cast.
    if (element < 0 || element >= kNombreContenus) continue;
    const TypeContenu contenu = static_cast<TypeContenu>(element);
    if (!ARendu.Info(contenu).Actif) continue;
    switch (contenu) {
      case impContenuMatiere:
        ajouter(rs::ExportIcalKC_RS_Matiere(), rs::ExportIcalKC_RS_Matiere(),
                Trim(TImpChoixRendu::StrMatiereSelonRendu(ASource.Matiere, ARendu.FRenduMatiere.Octets()[0])), 1,
                true);
        break;
      case impContenuEnseignant: {
        // A copy, since the next step may remove an entry: in a teacher's own calendar the summary
        // leaves that teacher out and names the colleagues, while the description keeps everyone.
        std::vector<uint32_t> profs = ressources(imprimerProfs);
        if (AResume && FNumGenreRessourcePrincipale.Genre == ProfesseurImp)
          std::erase(profs, FNumGenreRessourcePrincipale.Numero);
        std::vector<std::string> t;
        for (uint32_t n : profs)
          if (std::string s = Trim(TImpChoixRendu::StrEnseignantSelonRendu(n, ARendu.FRenduProf.Octets()[0]));
              !s.empty())
            t.push_back(std::move(s));
        ajouter(rs::ExportIcalKC_RS_Enseignant(), rs::ExportIcalKC_RS_Enseignants(), Joindre(t, ", "), t.size(),
                false);
        break;
      }
      case impContenuRegroupement: {
        const auto t = libelles(imprimerGroupes, [&](uint32_t n) {
          return TImpChoixRendu::StrRegroupementSelonRendu(n, ARendu.FRenduGroupe.Octets()[0]);
        });
        ajouter(rs::ExportIcalKC_RS_Regroupement(), rs::ExportIcalKC_RS_Regroupements(), Joindre(t, ", "), t.size(),
                false);
        break;
      }
      case impContenuDiplome:
      case impContenuTD:
      case impContenuOption: {
        const TypeInfosDansICal cle = contenu == impContenuDiplome ? imprimerDiplomes
                                      : contenu == impContenuTD    ? imprimerTds
                                                                   : imprimerOptions;
        const auto t = libelles(cle, [&](uint32_t n) {
          return TImpChoixRendu::StrDiplomeTDOptionSelonRenduEtParams(n, ARendu, false, parametres);
        });
        if (contenu == impContenuDiplome)
          ajouter(rs::ExportIcalKC_RS_Promotion(), rs::ExportIcalKC_RS_Promotions(), Joindre(t, ", "), t.size(), false);
        else if (contenu == impContenuTD)
          ajouter(rs::ExportIcalKC_RS_TD(), rs::ExportIcalKC_RS_TD(), Joindre(t, ", "), t.size(), false);
        else
          ajouter(rs::ExportIcalKC_RS_Option(), rs::ExportIcalKC_RS_Options(), Joindre(t, ", "), t.size(), false);
        break;
      }
      case impContenuSalle:
        if (!AResume) {
          const std::vector<std::string> salles = TextesSalles(ASource);
          ajouter(rs::ExportIcalKC_RS_Salle(), rs::ExportIcalKC_RS_Salles(), Joindre(salles, ", "), salles.size(),
                  false);
        }
        break;
      case impContenuSite:
        // A site tells the reader something only if the base has more than one. Depending on the
        // rendering, every site is named or the default one is left out; with neither choice the
        // list is empty and no line appears.
        if (!AResume && FBaseXiKC->XiSite()->GetNbArticles() > 1) {
          std::vector<std::string> t;
          for (uint32_t s : ressources(imprimerSites))
            if (const TypeSite* site = FBaseXiKC->XiSite()->Donnees(s))
              if (ARendu.FRenduSite.Contient(impAffSiteTous) ||
                  (ARendu.FRenduSite.Contient(impAffSiteTousSaufCeluiParDefaut) && !site->EstParDefaut))
                t.push_back(site->Nom);
          ajouter(rs::ExportIcalKC_RS_Site(), rs::ExportIcalKC_RS_Sites(), Joindre(t, ", "), t.size(), false);
        }
        break;
      case impContenuTypologie: {
        std::string t;
        if (const TypeTypologieCours* ty = FBaseXiKC->XiTypologieCours()->Donnees(ASource.Typologie)) t = Trim(ty->Nom);
        ajouter(rs::ExportIcalKC_RS_Type(), rs::ExportIcalKC_RS_Type(), t, 1, false);
        break;
      }
      case impContenuPonderation:
        ajouter(rs::ExportIcalKC_RS_Ponderation(), rs::ExportIcalKC_RS_Ponderation(),
                Trim(LibellePonderation(ASource.Ponderation)), 1, false);
        break;
      case impContenuMemoLigne:
        if (!ASource.Annulation) {
          // Three forms of the memo: its first line alone, the whole memo on one line for a
          // summary, or one output line per memo line for a description.
          if (ARendu.FRenduMemo.Contient(impAffMemoPremiereLigne)) {
            ajouter(rs::ExportIcalKC_RS_Memo(), rs::ExportIcalKC_RS_Memo(), PremiereLigne(ASource.Memo), 1,
                    false);
          } else if (AResume) {
            ajouter({}, {}, MemoSurUneLigne(ASource.Memo), 1, false);
          } else {
            const std::vector<std::string> lignes = LignesDeTexte(ASource.Memo);
            for (size_t i = 0; i < lignes.size(); ++i) {
              if (EstBlanc(lignes[i])) continue;
              // The first memo line carries the label and the following ones are indented by eight
              // blanks, so that "A" and "B" read as one block.
              texte += (i == 0 ? rs::ExportIcalKC_RS_Memo() + " : " : std::string(8, ' ')) + lignes[i] +
                       std::string(kSautDeLigne);
            }
          }
        }
        break;
      case impContenuMemo:
        if (!ASource.Annulation)
          ajouter(rs::ExportIcalKC_RS_Memo(), rs::ExportIcalKC_RS_Memo(), MemoSurUneLigne(ASource.Memo), 1, false);
        break;
      case impContenuEffectif:
        // An empty text or "-" means there is no headcount to show. The count passed is 1, so
        // ajouter picks its first label; singular or plural is therefore decided here from the
        // text itself.
        if (!ASource.Annulation && !ASource.Effectif.empty() && ASource.Effectif != "-")
          ajouter(ASource.Effectif == "1" ? rs::ExportIcalKC_RS_Etudiant() : rs::ExportIcalKC_RS_Etudiants(),
                  rs::ExportIcalKC_RS_Etudiants(), ASource.Effectif, 1, false);
        break;
      default:
        break;
    }
  }
  return texte;
}

}  // namespace kc
