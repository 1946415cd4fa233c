// "RESSOURCE".
#include "netbase/tables/NetTableKC_Ressource.h"

#include <algorithm>

#include "model/ArithmetiqueNotes.h"
#include "model/Authentifiants.h"
#include "model/Cours.h"
#include "model/Duree.h"
#include "model/Entetes.h"
#include "model/MaquettesBulletinReleve.h"
#include "model/ParametresTemps.h"
#include "model/Personnels.h"
#include "model/services/Utilisateurs_idl.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/TravauxDifferesLecture.h"
#include "netbase/tables/GenerationMotDePasse.h"

namespace kc {

namespace {

// Reads and writes the resources (teachers, rooms and student groups) and fills their SQL row,
// with one reader for the current record and others for older layouts. A reader starts with Debut,
// which sets the genre and its defaults, then calls References, which branches on that genre, adds
// its own fields, and ends with AdapterGrilleHoraire, which rescales the time limits. Readers of
// older files also supply the values their records lack. Logins and room staff of the oldest files
// are made by post-read actions that the reader loads with data, while converters create the
// default articles those files do not hold. Instancier picks the actions and converters from the
// file version.
const TDescriptionSQL kSQLRessource{
    "KAL_RESSOURCE",
    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
     {"IDENTIFIANTCONNEXION", TypeColonneSQL::Chaine, 80},
     {"IDENTIFIANT", TypeColonneSQL::Chaine, 80},
     {"IDENTIFIANTCAS", TypeColonneSQL::Chaine, 80},
     {"NOM", TypeColonneSQL::Chaine, 50},
     {"LIBELLELONG", TypeColonneSQL::Chaine, 73},
     {"CODE", TypeColonneSQL::Chaine, 16},
     {"EFFECTIFSAISI", TypeColonneSQL::Integer},
     {"ESTPUBLIE", TypeColonneSQL::Boolean},
     {"MAXHEURESJOUR", TypeColonneSQL::Integer},
     {"MAXHEURESHEBDO", TypeColonneSQL::Integer},
     {"DOMAINEMODIFIE", TypeColonneSQL::Domaine},
     {"IDENTPROPRIETAIRE", TypeColonneSQL::Reference},
     {"GENRE", TypeColonneSQL::Chaine, 50},
     {"QUOTITESERVICE", TypeColonneSQL::Integer},
     {"QUOTITET1", TypeColonneSQL::Integer},
     {"QUOTITET1MAXHEBDO", TypeColonneSQL::Integer},
     {"QUOTITET1MAXCYCLE", TypeColonneSQL::Integer},
     {"QUOTITET2", TypeColonneSQL::Integer},
     {"QUOTITET3", TypeColonneSQL::Integer},
     {"NOMBREMOISDETRAVAIL", TypeColonneSQL::Integer},
     {"QUOTITEMENSUELLE", TypeColonneSQL::Integer},
     {"MODECALCULHS", TypeColonneSQL::Chaine, 50},
     {"IDENTCIVILITE", TypeColonneSQL::Reference},
     {"IDENTSTATUT", TypeColonneSQL::Reference},
     {"PRENOM", TypeColonneSQL::Chaine, 30},
     {"EMAIL", TypeColonneSQL::Chaine, 100},
     {"NOMJF", TypeColonneSQL::Chaine, 50},
     {"ADRESSE1", TypeColonneSQL::Chaine, 60},
     {"ADRESSE2", TypeColonneSQL::Chaine, 60},
     {"ADRESSE3", TypeColonneSQL::Chaine, 60},
     {"ADRESSE4", TypeColonneSQL::Chaine, 60},
     {"CODEPOSTAL", TypeColonneSQL::Chaine, 8},
     {"IDENTLIEU", TypeColonneSQL::Reference},
     {"IDENTPAYS", TypeColonneSQL::Reference},
     {"IDENTPROVINCE", TypeColonneSQL::Reference},
     {"TELEPHONEFIXE", TypeColonneSQL::Chaine, 20},
     {"TELEPHONEPORTABLEINDICATIF", TypeColonneSQL::Chaine, 20},
     {"TELEPHONEPORTABLENUMERO", TypeColonneSQL::Chaine, 20},
     {"TELEPHONEBUREAU", TypeColonneSQL::Chaine, 20},
     {"INFONAISSANCEDATE", TypeColonneSQL::Date},
     {"IDENTNAISSLIEU", TypeColonneSQL::Reference},
     {"IDENTCALENDRIER", TypeColonneSQL::Reference},
     {"LIENSSELONELEVES", TypeColonneSQL::Boolean},
     {"NOMBRESALLES", TypeColonneSQL::Cardinal},
     {"PROTECTION", TypeColonneSQL::Chaine, 50},
     {"IDENTSITE", TypeColonneSQL::Reference},
     {"JOURSPARANMAXIMUM", TypeColonneSQL::Integer},
     {"JOURSPARSEMAINEMAXIMUM", TypeColonneSQL::Integer},
     {"DEMIJOURSPARSEMAINEMAXIMUM", TypeColonneSQL::Integer},
     {"AVECRECEPTIONSMS", TypeColonneSQL::Boolean},
     {"AVECRECEPTIONEMAIL", TypeColonneSQL::Boolean},
     {"ACCESSIBLEALARESERVATION", TypeColonneSQL::Boolean},
     {"COULEUR", TypeColonneSQL::Couleur},
     {"IDENTCOUTHORAIRE", TypeColonneSQL::Reference},
     {"PERIODEVESPRADEPORTESALLE", TypeColonneSQL::Chaine, 50},
     {"MEMO", TypeColonneSQL::Chaine, 255},
     {"CODEFISCAL", TypeColonneSQL::Chaine, 16},
     {"IDENTMAQRELEVE", TypeColonneSQL::Reference},
     {"IDENTMAQBULLETIN", TypeColonneSQL::Reference},
     {"IDENTPHOTO", TypeColonneSQL::Reference},
     {"IDENTAUTORISATION", TypeColonneSQL::Reference},
     {"ECTSATTRIBUTIONMODULE", TypeColonneSQL::Boolean},
     {"ECTSAVECRATTRAPAGE", TypeColonneSQL::Boolean},
     {"ECTSNOTESEUILRATTRAPAGE", TypeColonneSQL::Double}},
    "PK_KAL_RESSOURCE",
    {{"FK_RESSOURCECIVILITE", "IDENTCIVILITE", "TXiCivilite"},
     {"FK_RESSOURCESTATUT", "IDENTSTATUT", "TXiStatutProfesseur"},
     {"FK_RESSOURCELIEU", "IDENTLIEU", "TXiLieu"},
     {"FK_RESSOURCEPAYS", "IDENTPAYS", "TXiPays"},
     {"FK_RESSOURCEPROVINCE", "IDENTPROVINCE", "TXiProvince"},
     {"FK_RESSOURCELIEUNAISS", "IDENTNAISSLIEU", "TXiLieu"},
     {"FK_RESSOURCECALENDRIER", "IDENTCALENDRIER", "TXiCalendrier"},
     {"FK_RESSOURCESITE", "IDENTSITE", "TXiSite"},
     {"FK_RESSOURCEPROPRIETAIRE", "IDENTPROPRIETAIRE", "TXiCopieUtilisateur"},
     {"FK_RESSOURCECOUTHORAIRE", "IDENTCOUTHORAIRE", "TXiCoutHoraire"},
     {"FK_RESSOURCEMAQBULLETIN", "IDENTMAQBULLETIN", "TXiMaquetteBulletin"},
     {"FK_RESSOURCEMAQRELEVE", "IDENTMAQRELEVE", "TXiMaquetteReleve"},
     {"FK_RESSOURCEPHOTO", "IDENTPHOTO", "TXiFichierExterne"},
     {"FK_RESSOURCEAUTORISATION", "IDENTAUTORISATION", "TXiAutorisationProfesseur"}},
    {{"IX_KAL_RESSOURCE", {"GENRE", "NOM", "PRENOM", "CODE"}, false}}};

// The status given to a teacher whose stored status no longer exists: the
// one whose ratio, in ten-thousandths, is nearest to this.
constexpr double kRatioStatutParDefaut = 4887;

using G = TypeGenreRessource;
// The four student genres, as opposed to teachers and rooms. The switches on genre in the readers
// and the writer reach them through their default branch, so a genre added to the enumeration
// would fall there too, without being accepted here.
bool EstGroupe(G g) { return g == G::Groupe || g == G::Classe || g == G::TD || g == G::Option; }

// An enumeration stored as a Cardinal; a value beyond `dernier` refuses the
// article.
template <class E>
E EnumereLu(uint32_t stocke, E dernier, const char* champ) {
  // The bound is inclusive and the test relies on enumerators that run from 0 without gaps. If the
  // last one is 2, a stored 2 is accepted and a stored 3 throws. The stored value is unsigned, so
  // no lower bound is needed.
  if (stocke > static_cast<uint32_t>(dernier))
    throw EExceptionDeserialisationArticle(
        Format("Valeur inconnue du champ %s : %d", {std::string(champ), static_cast<int64_t>(stocke)}));
  return static_cast<E>(stocke);
}

// The cast is not checked at run time. It holds because Declaration ties these readers to
// TXiRessource.
TXiRessource& Ressources(TXiClientServeur_* xi) { return *static_cast<TXiRessource*>(xi); }

}  // namespace

// Trims blanks at both ends and then drops one leading plus sign: "  +33 " gives "33", and "33" is
// returned as it is. An empty or blank text gives an empty one. Blanks inside are kept, so "+ 33"
// gives " 33".
std::string NormaliserIndicatif(const std::string& indicatif) {
  // The unsigned parameter matters: with a signed char, bytes from 0x80 up would be negative and
  // pass for blanks.
  const auto blanc = [](unsigned char c) { return c <= ' '; };
  auto debut = std::find_if_not(indicatif.begin(), indicatif.end(), blanc);
  // The backward search stops at debut. For a blank text debut is already the end, the search
  // range is empty and fin equals debut, so the result is empty and *debut is not read.
  auto fin = std::find_if_not(indicatif.rbegin(), std::string::const_reverse_iterator(debut), blanc).base();
  if (debut != fin && *debut == '+') ++debut;
  return std::string(debut, fin);
}

// --- reading steps shared by the readers

void TNetRessource_Commun::Debut(TXiRessource& ressources, const auto& f, TypeRessource& a) {
  // Has to come first: it fills the article with the defaults of its genre, and would wipe out
  // fields copied earlier. It also sets a.Genre, on which the later steps branch. The record type
  // is left open, so any layout with these field names can be passed.
  ressources.InitialiserRessource(a, GenreRessourceLu(f.Genre));
  a.Ident = f.Ident;
  a.Nom = f.Nom;
  a.Identifiant = f.Identifiant;
  a.Code = f.Code;
  a.EffectifSaisi = f.EffectifSaisi;
  a.EstPublie = f.EstPublie;
  a.MaxHeuresJour = f.MaxHeuresJour;
  a.MaxHeuresHebdo = f.MaxHeuresHebdo;
  a.DomaineModifie = f.DomaineModifie;
  // Starting values for the genres that store neither: References replaces the calendar for groups
  // and the protection for rooms.
  a.NumeroCalendrier = 0;
  a.Protection = TypeProtectionAcces::AccesLibre;
}

// Handles the fields that each layout stores in the same way, branching on a.Genre, so Debut must
// have run. Lookup problems are added to e, while an unknown enumeration value throws and gives up
// the article.
void TNetRessource_Commun::References(TBaseXi* base, TXiClientServeur_* xi, const auto& f, TypeRessource& a,
                                      Intf<IResultat>& e) {
  a.Proprietaire = ResoudreReference(TableKC<TXiCopieUtilisateur>(base), f.IdentProprietaire, false, xi, e, true, 0);
  switch (a.Genre) {
    case G::Professeur: {
      a.NomJF = f.NomJF;
      TAdresseNetHelper::NetAdresseToAdresse(base, xi, e, a.Adresse, f.Adresse);
      a.Telephone.Fixe = f.Telephone.Fixe;
      a.Telephone.Portable.Numero = f.Telephone.Portable.Numero;
      // The prefix is normalised on reading; the writer stores the article's value as it stands.
      a.Telephone.Portable.Indicatif = NormaliserIndicatif(f.Telephone.Portable.Indicatif);
      a.InfoNaissance.Date = f.InfoNaissance.Date;
      a.NumeroCivilite = ResoudreReference(TableKC<TXiCivilite>(base), f.IdentCivilite, false, xi, e, true, 0);
      auto* statuts = TableKC<TXiStatutProfesseur>(base);
      // A stored 0 means no status and stays 0. A status that can no longer be found is replaced
      // by the one nearest to 4887: between ratios of 4000 and 5000, the second wins, with a gap
      // of 113 against 887.
      a.NumeroStatut = f.IdentStatut == 0
                           ? 0
                           : ResoudreReference(statuts, f.IdentStatut, false, xi, e, true,
                                               statuts ? statuts->GetStatutLePlusProche(kRatioStatutParDefaut) : 0);
      a.ModeCalculHS = EnumereLu(f.ModeCalculHS, TypeModeCalculHS::CalculReel, "ModeCalculHS");
      a.NombreMoisDeTravail = f.NombreMoisDeTravail;
      a.JoursParAnMaximum = f.JoursParAnMaximum;
      a.JoursParSemaineMaximum = f.JoursParSemaineMaximum;
      a.DemiJoursParSemaineMaximum = f.DemiJoursParSemaineMaximum;
      a.AvecReceptionSMS = f.AvecReceptionSMS;
      a.AvecReceptionEMAIL = f.AvecReceptionEMAIL;
      break;
    }
    case G::Salle: {
      a.Telephone.Fixe = f.Telephone.Fixe;
      a.NombreSalles = static_cast<int32_t>(f.NombreSalles);
      a.Protection = EnumereLu(f.Protection, TypeProtectionAcces::AccesProtege, "Protection");
      a.AccessibleALAReservation = f.AccessibleALaReservation;
      auto* sites = TableKC<TXiSite>(base);
      // A room must have a site, so one that cannot be found becomes the default site for rooms,
      // or 0 when the base has no site table.
      a.NumeroSite =
          ResoudreReference(sites, f.IdentSite, true, xi, e, true, sites ? sites->GetSiteParDefaut(G::Salle) : 0);
      break;
    }
    // Reached by the student genres. Their calendar is required, with the default calendar as
    // fallback.
    default: {
      auto* calendriers = TableKC<TXiCalendrier>(base);
      a.NumeroCalendrier = ResoudreReference(calendriers, f.IdentCalendrier, true, xi, e, true,
                                             calendriers ? calendriers->GetCalendrierParDefaut() : 0);
      a.LiensSelonEleves = f.LiensSelonEleves;
      break;
    }
  }
}

// Converts limits counted in places of the file's time grid into places of the base's grid. With 2
// places an hour in the file and 4 in the base, a daily maximum of 15 becomes 4 * 15 / 2 = 30. The
// division truncates: from 4 to 2, 15 becomes 7. It must run once per article, as a second call
// would scale again.
void TNetRessource_Commun::AdapterGrilleHoraire(TBaseXi* base, TypeRessource& a) {
  TGestionConversionGrilleHoraire* g = GetGestionConversionGrilleHoraire(base);
  auto* cours = TableKC<TXiCours>(base);
  TParametresTemps* temps = cours ? cours->FTemps : nullptr;
  // A count of 0 or less means there is nothing to convert, and the test also keeps the divisions
  // below from dividing by zero. The limits then stay as stored, including those in days.
  if (!g || !temps || g->FPlacesParHeureAConvertir <= 0) return;
  const int64_t h = temps->GetPlacesParHeure();
  const int64_t h0 = g->FPlacesParHeureAConvertir;
  // The product is computed in 64 bits, so a large stored maximum cannot overflow before the
  // division. The cap at one day of the base's grid then keeps the result within what a day can
  // hold.
  a.MaxHeuresJour = static_cast<int32_t>(std::min<int64_t>(h * a.MaxHeuresJour / h0, temps->GetPlacesParJour()));
  a.MaxHeuresHebdo = static_cast<int32_t>(std::min<int64_t>(h * a.MaxHeuresHebdo / h0, temps->GetPlacesParSemaine()));
  if (a.Genre == G::Professeur) {
    // Day limits do not depend on the grid step, so they are capped and not scaled. With 5 working
    // days, the maximum is 5 days and 10 half-days a week.
    const int32_t jours = temps->GetJoursOuvres()->Count();
    a.JoursParSemaineMaximum = std::min(a.JoursParSemaineMaximum, jours);
    a.DemiJoursParSemaineMaximum = std::min(a.DemiJoursParSemaineMaximum, 2 * jours);
  }
}

// --- current file records

Intf<IResultat> TNetRessource::EnregistrementVersArticle(const TypeNetRessource& f, TypeRessource& a,
                                                         TypeNetCommande) {
  Intf<IResultat> e;
  // Sets the genre and defaults before anything else is copied; References and the switch below
  // depend on it.
  Debut(Ressources(FXi), f, a);
  a.LibelleLong = f.LibelleLong;
  a.Prenom = f.Prenom;
  a.Email = f.Email;
  a.PeriodeVespraDeporte =
      EnumereLu(f.PeriodeVespraDeporte, TypePeriodeVespraDeporte::pesd_Semaine, "PeriodeVespraDeporte");
  a.Memo = f.Memo;
  a.CodeFiscal = f.CodeFiscal;
  a.CoutHoraire = ResoudreReference(TableKC<TXiCoutHoraire>(FBaseXiKC), f.CoutHoraire, false, FXi, e, true, 0);
  References(FBaseXiKC, FXi, f, a, e);
  switch (a.Genre) {
    case G::Professeur: {
      a.Telephone.Bureau = f.Telephone.Bureau;
      // The record keeps this identifier as a signed number, whereas the lookup takes an unsigned
      // one, hence the cast here and the reverse one in the writer.
      a.InfoNaissance.NumeroLieu = ResoudreReference(TableKC<TXiLieu>(FBaseXiKC),
                                                     static_cast<uint32_t>(f.InfoNaissance.IdentLieu), false, FXi, e, true, 0);
      a.QuotiteService = f.QuotiteService;
      a.QuotiteT1 = f.QuotiteT1;
      a.QuotiteT1MaxHebdo = f.QuotiteT1MaxHebdo;
      a.QuotiteT1MaxCycle = f.QuotiteT1MaxCycle;
      a.QuotiteT2 = f.QuotiteT2;
      a.QuotiteT3 = f.QuotiteT3;
      a.QuotiteMensuelle = f.QuotiteMensuelle;
      a.NumeroPhoto = ResoudreReference(TableKC<TXiFichierExterne>(FBaseXiKC), f.IdentPhoto, false, FXi, e, true, 0);
      auto* profils = TableKC<TXiAutorisationProfesseur>(FBaseXiKC);
      // A teacher must have a profile, so one that cannot be found is replaced by the predefined
      // one.
      a.NumeroAutorisation = ResoudreReference(profils, f.IdentAutorisation, true, FXi, e, true,
                                               profils ? profils->GetAutorisationPredefinie() : 0);
      break;
    }
    // The room's own fields have been read in References, so nothing is left to add.
    case G::Salle: break;
    default:
      a.Couleur = f.Couleur;
      a.ECTSAttributionParModule = f.ECTSAttributionParModule;
      a.ECTSAvecRattrapage = f.ECTSAvecRattrapage;
      a.ECTSNoteSeuilRattrapage = f.ECTSNoteSeuilRattrapage;
      // Transcript and report templates are looked up for classes; the other student genres keep
      // what InitialiserRessource gave them.
      if (a.Genre == G::Classe) {
        a.NumeroMaquetteReleve = ResoudreReference(TableKC<TXiMaquetteReleve>(FBaseXiKC), f.IdentMaquetteReleve,
                                                   false, FXi, e, true, 0);
        a.NumeroMaquetteBulletin = ResoudreReference(TableKC<TXiMaquetteBulletin>(FBaseXiKC),
                                                     f.IdentMaquetteBulletin, false, FXi, e, true, 0);
      }
      break;
  }
  // Stays last: it needs the genre and the hour limits from Debut and the day limits from
  // References. Called earlier, its caps would be overwritten by the stored values.
  AdapterGrilleHoraire(FBaseXiKC, a);
  return e;
}

// Writes the common fields, then those of the article's genre. Apart from NombreSalles, fields of
// the other genres are not touched and keep the values f had on entry.
Intf<IResultat> TNetRessource::ArticleVersEnregistrement(const TypeRessource& a, TypeNetRessource& f,
                                                         TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.Nom = a.Nom;
  f.LibelleLong = a.LibelleLong;
  f.Identifiant = a.Identifiant;
  f.Code = a.Code;
  f.EffectifSaisi = a.EffectifSaisi;
  f.EstPublie = a.EstPublie;
  f.MaxHeuresJour = a.MaxHeuresJour;
  f.MaxHeuresHebdo = a.MaxHeuresHebdo;
  f.DomaineModifie = a.DomaineModifie;
  f.Email = a.Email;
  f.PeriodeVespraDeporte = static_cast<uint32_t>(a.PeriodeVespraDeporte);
  f.Memo = a.Memo;
  f.CodeFiscal = a.CodeFiscal;
  f.Genre = static_cast<uint32_t>(a.Genre);
  // Set for each genre, then replaced by the real count in the room branch.
  f.NombreSalles = 0;
  f.IdentProprietaire = ResoudreReferenceNumero(TableKC<TXiCopieUtilisateur>(FBaseXiKC), a.Proprietaire, false, FXi, e);
  f.CoutHoraire = ResoudreReferenceNumero(TableKC<TXiCoutHoraire>(FBaseXiKC), a.CoutHoraire, false, FXi, e);
  switch (a.Genre) {
    case G::Professeur: {
      f.QuotiteService = a.QuotiteService;
      f.QuotiteT1 = a.QuotiteT1;
      f.QuotiteT1MaxHebdo = a.QuotiteT1MaxHebdo;
      f.QuotiteT1MaxCycle = a.QuotiteT1MaxCycle;
      f.QuotiteT2 = a.QuotiteT2;
      f.QuotiteT3 = a.QuotiteT3;
      f.QuotiteMensuelle = a.QuotiteMensuelle;
      f.NombreMoisDeTravail = a.NombreMoisDeTravail;
      f.ModeCalculHS = static_cast<uint32_t>(a.ModeCalculHS);
      f.Prenom = a.Prenom;
      f.NomJF = a.NomJF;
      f.InfoNaissance.Date = a.InfoNaissance.Date;
      f.Telephone.Fixe = a.Telephone.Fixe;
      f.Telephone.Portable = a.Telephone.Portable;
      f.Telephone.Bureau = a.Telephone.Bureau;
      f.JoursParAnMaximum = a.JoursParAnMaximum;
      f.JoursParSemaineMaximum = a.JoursParSemaineMaximum;
      f.DemiJoursParSemaineMaximum = a.DemiJoursParSemaineMaximum;
      f.AvecReceptionSMS = a.AvecReceptionSMS;
      f.AvecReceptionEMAIL = a.AvecReceptionEMAIL;
      // Optional: reading accepts a teacher without civility, place of
      // birth or profile, so writing must too (no error at each save).
      f.IdentCivilite = ResoudreReferenceNumero(TableKC<TXiCivilite>(FBaseXiKC), a.NumeroCivilite, false, FXi, e);
      f.IdentStatut = ResoudreReferenceNumero(TableKC<TXiStatutProfesseur>(FBaseXiKC), a.NumeroStatut, false, FXi, e);
      f.InfoNaissance.IdentLieu = static_cast<int32_t>(
          ResoudreReferenceNumero(TableKC<TXiLieu>(FBaseXiKC), a.InfoNaissance.NumeroLieu, false, FXi, e));
      TAdresseNetHelper::AdresseToNetAdresse(FBaseXiKC, FXi, e, f.Adresse, a.Adresse);
      f.IdentPhoto = ResoudreReferenceNumero(TableKC<TXiFichierExterne>(FBaseXiKC), a.NumeroPhoto, false, FXi, e);
      f.IdentAutorisation =
          ResoudreReferenceNumero(TableKC<TXiAutorisationProfesseur>(FBaseXiKC), a.NumeroAutorisation, false, FXi, e);
      break;
    }
    case G::Salle: {
      f.NombreSalles = static_cast<uint32_t>(a.NombreSalles);
      f.Protection = static_cast<uint32_t>(a.Protection);
      f.AccessibleALaReservation = a.AccessibleALAReservation;
      f.Telephone.Fixe = a.Telephone.Fixe;
      auto* sites = TableKC<TXiSite>(FBaseXiKC);
      const uint32_t parDefaut = sites ? sites->GetSiteParDefaut(G::Salle) : 0;
      // The fallback here must be a stored identifier, whereas the reader's is an article number.
      // The default site's number is therefore translated with IdentDeNumero, and 0 is used when
      // there is no site table or no default site.
      f.IdentSite = ResoudreReferenceNumero(sites, a.NumeroSite, true, FXi, e, true,
                                            sites && parDefaut ? sites->IdentDeNumero(parDefaut) : 0);
      break;
    }
    default:
      // Optional on writing although reading requires it: a group without a calendar can be saved,
      // and it is the reader that brings in the default calendar.
      f.IdentCalendrier = ResoudreReferenceNumero(TableKC<TXiCalendrier>(FBaseXiKC), a.NumeroCalendrier, false, FXi, e);
      f.LiensSelonEleves = a.LiensSelonEleves;
      f.Couleur = a.Couleur;
      f.ECTSAttributionParModule = a.ECTSAttributionParModule;
      f.ECTSAvecRattrapage = a.ECTSAvecRattrapage;
      f.ECTSNoteSeuilRattrapage = a.ECTSNoteSeuilRattrapage;
      if (a.Genre == G::Classe) {
        f.IdentMaquetteReleve =
            ResoudreReferenceNumero(TableKC<TXiMaquetteReleve>(FBaseXiKC), a.NumeroMaquetteReleve, false, FXi, e);
        f.IdentMaquetteBulletin =
            ResoudreReferenceNumero(TableKC<TXiMaquetteBulletin>(FBaseXiKC), a.NumeroMaquetteBulletin, false, FXi, e);
      }
      break;
  }
  return e;
}

// Forwards to the function of the namespace; without kc:: the name would find this method, which
// takes two arguments.
bool TNetRessource::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRessource, structures, s);
}

// The pointer must be to a current TypeNetRessource, as the cast cannot check it. The row is
// filled from the file record and not from the article, so references are written as stored
// identifiers.
void TNetRessource::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRessource*>(enregistrement);
  // Gives the enumerator's name for a stored enumeration. A value with no described enumerator
  // makes enum_to_string return the null default, which becomes an empty text.
  const auto texte = [](auto valeur) {
    const char* nom = boost::describe::enum_to_string(valeur, nullptr);
    return std::string(nom ? nom : "");
  };
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTIFIANT", f.Identifiant);
  RemplirColonne(s, "NOM", f.Nom);
  RemplirColonne(s, "LIBELLELONG", f.LibelleLong);
  RemplirColonne(s, "CODE", f.Code);
  RemplirColonne(s, "EFFECTIFSAISI", f.EffectifSaisi);
  RemplirColonne(s, "ESTPUBLIE", f.EstPublie);
  RemplirColonne(s, "MAXHEURESJOUR", f.MaxHeuresJour);
  RemplirColonne(s, "MAXHEURESHEBDO", f.MaxHeuresHebdo);
  RemplirColonne(s, "DOMAINEMODIFIE", f.DomaineModifie);
  RemplirColonne(s, "IDENTPROPRIETAIRE", f.IdentProprietaire);
  // The low byte alone selects the genre: 0x0103 gives 3.
  RemplirColonne(s, "GENRE", TexteGenreRessource(static_cast<G>(f.Genre & 0xFF)));
  RemplirColonne(s, "QUOTITESERVICE", f.QuotiteService);
  RemplirColonne(s, "QUOTITET1", f.QuotiteT1);
  RemplirColonne(s, "QUOTITET1MAXHEBDO", f.QuotiteT1MaxHebdo);
  RemplirColonne(s, "QUOTITET1MAXCYCLE", f.QuotiteT1MaxCycle);
  RemplirColonne(s, "QUOTITET2", f.QuotiteT2);
  RemplirColonne(s, "QUOTITET3", f.QuotiteT3);
  RemplirColonne(s, "NOMBREMOISDETRAVAIL", f.NombreMoisDeTravail);
  RemplirColonne(s, "QUOTITEMENSUELLE", f.QuotiteMensuelle);
  RemplirColonne(s, "MODECALCULHS", texte(static_cast<TypeModeCalculHS>(f.ModeCalculHS)));
  RemplirColonne(s, "IDENTCIVILITE", f.IdentCivilite);
  RemplirColonne(s, "IDENTSTATUT", f.IdentStatut);
  RemplirColonne(s, "PRENOM", f.Prenom);
  RemplirColonne(s, "EMAIL", f.Email);
  RemplirColonne(s, "NOMJF", f.NomJF);
  TAdresseNetHelper::RemplirColonnesSQL(s, f.Adresse);
  RemplirColonne(s, "TELEPHONEFIXE", f.Telephone.Fixe);
  RemplirColonne(s, "TELEPHONEPORTABLEINDICATIF", f.Telephone.Portable.Indicatif);
  RemplirColonne(s, "TELEPHONEPORTABLENUMERO", f.Telephone.Portable.Numero);
  RemplirColonne(s, "TELEPHONEBUREAU", f.Telephone.Bureau);
  RemplirColonne(s, "INFONAISSANCEDATE", f.InfoNaissance.Date);
  RemplirColonne(s, "IDENTNAISSLIEU", static_cast<uint32_t>(f.InfoNaissance.IdentLieu));
  RemplirColonne(s, "IDENTCALENDRIER", f.IdentCalendrier);
  RemplirColonne(s, "LIENSSELONELEVES", f.LiensSelonEleves);
  RemplirColonne(s, "NOMBRESALLES", f.NombreSalles);
  RemplirColonne(s, "PROTECTION", texte(static_cast<TypeProtectionAcces>(f.Protection)));
  RemplirColonne(s, "IDENTSITE", f.IdentSite);
  RemplirColonne(s, "JOURSPARANMAXIMUM", f.JoursParAnMaximum);
  RemplirColonne(s, "JOURSPARSEMAINEMAXIMUM", f.JoursParSemaineMaximum);
  RemplirColonne(s, "DEMIJOURSPARSEMAINEMAXIMUM", f.DemiJoursParSemaineMaximum);
  RemplirColonne(s, "AVECRECEPTIONSMS", f.AvecReceptionSMS);
  RemplirColonne(s, "AVECRECEPTIONEMAIL", f.AvecReceptionEMAIL);
  RemplirColonne(s, "ACCESSIBLEALARESERVATION", f.AccessibleALaReservation);
  RemplirColonne(s, "COULEUR", f.Couleur);
  // CoutHoraire holds an identifier here despite its name, as the writer filled it with
  // ResoudreReferenceNumero.
  RemplirColonne(s, "IDENTCOUTHORAIRE", f.CoutHoraire);
  RemplirColonne(s, "PERIODEVESPRADEPORTESALLE", texte(static_cast<TypePeriodeVespraDeporte>(f.PeriodeVespraDeporte)));
  RemplirColonne(s, "MEMO", f.Memo);
  RemplirColonne(s, "CODEFISCAL", f.CodeFiscal);
  RemplirColonne(s, "IDENTMAQRELEVE", f.IdentMaquetteReleve);
  RemplirColonne(s, "IDENTMAQBULLETIN", f.IdentMaquetteBulletin);
  RemplirColonne(s, "IDENTPHOTO", f.IdentPhoto);
  RemplirColonne(s, "IDENTAUTORISATION", f.IdentAutorisation);
  RemplirColonne(s, "ECTSATTRIBUTIONMODULE", f.ECTSAttributionParModule);
  RemplirColonne(s, "ECTSAVECRATTRAPAGE", f.ECTSAvecRattrapage);
  // The column is a Double while the record holds the coded mark, so it is converted first.
  RemplirColonne(s, "ECTSNOTESEUILRATTRAPAGE", NoteEnReel(f.ECTSNoteSeuilRattrapage));
}

// --- older files

namespace {

// What the readers of files below 12.0.0 give that their records lack.
void ValeursAbsentes(TBaseXi* base, TypeRessource& a) {
  // Overwrites whatever the defaults or earlier steps left in these fields, so the readers call it
  // after their own copies. It depends on a.Genre, set by Debut.
  a.Telephone.Bureau.clear();
  a.InfoNaissance.NumeroLieu = 0;
  a.NumeroPhoto = 0;
  a.CodeFiscal.clear();
  if (a.Genre == G::Professeur) {
    auto* profils = TableKC<TXiAutorisationProfesseur>(base);
    // These files hold no profile, so each of their teachers gets the predefined one, or 0 without
    // a profile table.
    a.NumeroAutorisation = profils ? profils->GetAutorisationPredefinie() : 0;
  }
  if (EstGroupe(a.Genre)) {
    a.ECTSAttributionParModule = true;
    a.ECTSAvecRattrapage = false;
    // The code is 10 * 256, which is 2560.
    a.ECTSNoteSeuilRattrapage = 0x0A00;  // the mark 10
  }
  // The readers copy the stored e-mail for any genre; this step then keeps it for teachers alone.
  if (a.Genre != G::Professeur) a.Email.clear();
}

}  // namespace

// Follows the current reader, but takes from ValeursAbsentes what this layout does not store, such
// as the office telephone, photo and profile. An unknown enumeration value refuses the article, as
// it does there.
Intf<IResultat> TNetRessourceAvant_12_0_0::EnregistrementVersArticle(const TypeNetRessourceAvant_12_0_0& f,
                                                                     TypeRessource& a, TypeNetCommande) {
  Intf<IResultat> e;
  Debut(Ressources(FXi), f, a);
  a.LibelleLong = f.LibelleLong;
  a.Prenom = f.Prenom;
  a.Email = f.Email;
  a.PeriodeVespraDeporte =
      EnumereLu(f.PeriodeVespraDeporte, TypePeriodeVespraDeporte::pesd_Semaine, "PeriodeVespraDeporte");
  a.Memo = f.Memo;
  a.CoutHoraire = ResoudreReference(TableKC<TXiCoutHoraire>(FBaseXiKC), f.CoutHoraire, false, FXi, e, true, 0);
  References(FBaseXiKC, FXi, f, a, e);
  if (a.Genre == G::Professeur) {
    // Service quotas are copied unchanged, as they are already in the unit the article uses; the
    // readers for files below 11.0.0 have to convert them.
    a.QuotiteService = f.QuotiteService;
    a.QuotiteT1 = f.QuotiteT1;
    a.QuotiteT1MaxHebdo = f.QuotiteT1MaxHebdo;
    a.QuotiteT1MaxCycle = f.QuotiteT1MaxCycle;
    a.QuotiteT2 = f.QuotiteT2;
    a.QuotiteT3 = f.QuotiteT3;
    a.QuotiteMensuelle = f.QuotiteMensuelle;
  }
  // Teachers and rooms keep the colour of their defaults.
  if (EstGroupe(a.Genre)) a.Couleur = f.Couleur;
  if (a.Genre == G::Classe) {
    a.NumeroMaquetteReleve =
        ResoudreReference(TableKC<TXiMaquetteReleve>(FBaseXiKC), f.IdentMaquetteReleve, false, FXi, e, true, 0);
    a.NumeroMaquetteBulletin =
        ResoudreReference(TableKC<TXiMaquetteBulletin>(FBaseXiKC), f.IdentMaquetteBulletin, false, FXi, e, true, 0);
  }
  // Comes after the copies above because it clears the e-mail of groups and rooms, which they have
  // just set.
  ValeursAbsentes(FBaseXiKC, a);
  AdapterGrilleHoraire(FBaseXiKC, a);
  return e;
}

// One body for the two oldest layouts. Where their fields differ, a requires test on the record
// decides at compile time, so a branch naming a missing field is not compiled for that layout.
template <class F>
Intf<IResultat> TNetRessourceAvant_11_0_0_Base<F>::EnregistrementVersArticle(const F& f, TypeRessource& a,
                                                                             TypeNetCommande) {
  Intf<IResultat> e;
  TBaseXi* base = this->FBaseXiKC;
  Debut(Ressources(this->FXi), f, a);
  // The long label and a room's telephone keep the genre's defaults.
  const std::string telephoneSalle = a.Telephone.Fixe;
  a.Prenom = f.Prenom;
  a.Email = f.Email;
  a.PeriodeVespraDeporte = TypePeriodeVespraDeporte::pesd_Jour;
  a.Memo.clear();
  // True for a layout that has an hourly cost. The same flag guards the colour further down, so
  // the two fields must be present or absent together.
  constexpr bool avecCout = requires { f.CoutHoraire; };
  if constexpr (avecCout)
    a.CoutHoraire = ResoudreReference(TableKC<TXiCoutHoraire>(base), f.CoutHoraire, false, this->FXi, e, true, 0);
  else
    a.CoutHoraire = 0;
  References(base, this->FXi, f, a, e);
  // References has just copied the stored telephone, so the default saved before that call is put
  // back for rooms.
  if (a.Genre == G::Salle) a.Telephone.Fixe = telephoneSalle;
  if (a.Genre == G::Professeur) {
    // These files count quotas in hundredths of an hour and the article in minutes: 150 becomes
    // 90, and 19200, which is 192 hours, becomes 11520.
    const auto minutes = &TCustomTime::CentihourToMinute;
    a.QuotiteService = minutes(f.QuotiteService);
    a.QuotiteT1 = minutes(f.QuotiteT1);
    a.QuotiteT1MaxHebdo = minutes(f.QuotiteT1MaxHebdo);
    a.QuotiteT1MaxCycle = minutes(f.QuotiteT1MaxCycle);
    a.QuotiteT2 = minutes(f.QuotiteT2);
    a.QuotiteT3 = minutes(f.QuotiteT3);
    a.QuotiteMensuelle = minutes(f.QuotiteMensuelle);
  }
  if constexpr (avecCout) {
    if (EstGroupe(a.Genre)) a.Couleur = f.Couleur;
  }
  if (a.Genre == G::Classe) {
    auto* bulletins = TableKC<TXiMaquetteBulletin>(base);
    auto* releves = TableKC<TXiMaquetteReleve>(base);
    // No template is read from the record, so a class gets the default ones, or 0 without the
    // table. The converters registered in Instancier create the default templates for these files.
    a.NumeroMaquetteBulletin = bulletins ? bulletins->GetMaquetteParDefaut() : 0;
    a.NumeroMaquetteReleve = releves ? releves->GetMaquetteParDefaut() : 0;
  }
  ValeursAbsentes(base, a);
  // Runs after References has stored the limits, as in the other readers.
  AdapterGrilleHoraire(base, a);
  // The post-read actions of the teachers and rooms.
  if (a.Genre == G::Professeur || a.Genre == G::Salle) {
    // The table holds its actions in one list and this reader does not know which were added, so
    // each is recognised by dynamic_cast. One that is not in the list is skipped without error.
    for (auto& action : this->FActionsPostLecture) {
      if (auto* identifiants = dynamic_cast<TActionPLAIdentifiantsRessourceAvant11_0_0*>(action.get()))
        identifiants->SetInfos(f.IdentifiantConnexion, f.IdentifiantCAS, f.MotDePasse);
      // Compiled for the layout that stores the e-mail of a room's manager; for the other one the
      // block disappears.
      if constexpr (requires { f.EmailResponsable; }) {
        if (a.Genre == G::Salle)
          if (auto* responsables =
                  dynamic_cast<TActionPLACreationLogisticienDepuisEmailResponsableSalle*>(action.get()))
            responsables->SetInfos(f.EmailResponsable);
      }
    }
  }
  return e;
}

// The body lives in this .cpp, so both layouts must be instantiated here for their classes to
// link.
template class TNetRessourceAvant_11_0_0_Base<TypeNetRessourceAvant_11_0_0>;
template class TNetRessourceAvant_11_0_0_Base<TypeNetRessourceAvant_10_0_0>;

// --- post-read actions

void TActionPLAIdentifiantsRessourceAvant11_0_0::Init() {
  // The base part is reset first, then the three values, so that nothing of one resource is left
  // for another.
  TActionPostLectureArticleKC::Init();
  FIdentifiantConnexion = TypeLoginChiffre();
  FIdentifiantCAS = TypeLoginChiffre();
  FMotDePasse = TypeMotDePasseChiffre();
}

// Moves the plain texts of the record into the types for encrypted values. Activer comes last,
// once the action holds its data.
void TActionPLAIdentifiantsRessourceAvant11_0_0::SetInfos(const std::string& identifiantConnexion,
                                                          const std::string& identifiantCAS,
                                                          const std::string& motDePasse) {
  FIdentifiantConnexion.SetValeurEnClair(identifiantConnexion);
  FIdentifiantCAS.SetValeurEnClair(identifiantCAS);
  FMotDePasse.SetValeurEnClair(motDePasse);
  Activer();
}

namespace {

// The login records of a resource of a file before 11.0.0: a teacher's
// login (made unique, its name without one) with its password hidden and its
// CAS login when it had one; a room's login from its name with a new
// password.
Intf<IResultat> CreerIdentifiantsRessource(TBaseXiKC* base, uint32_t numeroArticle,
                                           TypeLoginChiffre identifiantConnexion,
                                           const TypeLoginChiffre& identifiantCAS,
                                           const TypeMotDePasseChiffre& motDePasse) {
  Intf<IResultat> e;
  auto* ressources = TableKC<TXiRessource>(base);
  auto* authentifiants = TableKC<TXiAuthentifiant>(base);
  TypeRessource r;
  // The article is read again by number because this may run well after the resource was loaded.
  // If it or a table is missing, nothing is created and the empty result reports no error.
  if (!ressources || !authentifiants || !ressources->LireArticle(numeroArticle, r)) return e;
  try {
    if (r.Genre == G::Professeur) {
      TypeMotDePasseChiffre vide;
      vide.SetValeurEnClair("");
      const std::string stocke = identifiantConnexion.GetValeurEnClair();
      std::string login;
      // A stored login is kept where it is free; without one the teacher's name is proposed.
      // Either way GetLoginUnique settles it among teacher logins.
      authentifiants->GetLoginUnique(stocke.empty() ? r.Nom : stocke, TypeGenreConnexion::GConnex_Professeur, login);
      // The parameter is a copy, so putting the final login in it leaves the caller's value alone.
      identifiantConnexion.SetValeurEnClair(login);
      Intf<IServiceAuthentifiant> service = ServiceBase<IServiceAuthentifiant>(base);
      if (!service) return e;
      uint32_t cree = 0;
      service->Creer(numeroArticle, TypeGenreConnexion::GConnex_Professeur, TypeGenreAuthentifiant::GAut_Net,
                     identifiantConnexion, motDePasse, cree);
      // Uses the number that Creer has just put in cree, so it must follow that call and come
      // before the CAS record reuses the variable.
      service->ModifierMasquerMotDePasse(cree, true);
      // A teacher can thus have two records, one for the ordinary login and one for CAS. The CAS
      // record takes its login as stored, without the uniqueness step, and does not receive the
      // teacher's password.
      if (!identifiantCAS.GetValeurEnClair().empty()) {
        service = ServiceBase<IServiceAuthentifiant>(base);
        if (service)
          service->Creer(numeroArticle, TypeGenreConnexion::GConnex_Professeur, TypeGenreAuthentifiant::GAut_CAS,
                         identifiantCAS, vide, cree);
      }
    } else if (r.Genre == G::Salle) {
      std::string login, motDePasseSalle;
      // The login and password that came with the record are not used for a room: its login is
      // built from its name among room logins, and the password is generated.
      authentifiants->GetLoginUnique(r.Nom, TypeGenreConnexion::GConnex_Salle, login);
      GenererMotDePasse(base, motDePasseSalle);
      TypeLoginChiffre loginChiffre;
      loginChiffre.SetValeurEnClair(login);
      TypeMotDePasseChiffre motDePasseChiffre;
      motDePasseChiffre.SetValeurEnClair(motDePasseSalle);
      Intf<IServiceAuthentifiant> service = ServiceBase<IServiceAuthentifiant>(base);
      if (!service) return e;
      uint32_t cree = 0;
      service->Creer(numeroArticle, TypeGenreConnexion::GConnex_Salle, TypeGenreAuthentifiant::GAut_Net, loginChiffre,
                     motDePasseChiffre, cree);
      // As for a teacher, the password is hidden through the number returned by Creer.
      service->ModifierMasquerMotDePasse(cree, true);
    }
  } catch (const std::exception& ex) {
    // A read error of the article; the resource stays.
    e = NouvelleErreur(ex.what());
  }
  return e;
}

}  // namespace

Intf<IResultat> TActionPLAIdentifiantsRessourceAvant11_0_0::Executer(uint32_t numeroArticle) {
  // Without the login service yet (a base whose services come once it is
  // read), the records are made when they exist, rather than lost.
  return ExecuterOuDifferer(FBaseXiKC, static_cast<bool>(ServiceBase<IServiceAuthentifiant>(FBaseXiKC)),
                            [base = FBaseXiKC, numeroArticle, connexion = FIdentifiantConnexion,
                             cas = FIdentifiantCAS, motDePasse = FMotDePasse] {
                              // Works on the copies captured above, since this action may have
                              // been reset or loaded for another resource by the time deferred
                              // work runs.
                              return CreerIdentifiantsRessource(base, numeroArticle, connexion, cas, motDePasse);
                            });
}

void TActionPLACreationLogisticienDepuisEmailResponsableSalle::Init() {
  TActionPostLectureArticleKC::Init();
  // Empties the list, so that addresses of one room are not applied to another.
  FEmail.clear();
}

void TActionPLACreationLogisticienDepuisEmailResponsableSalle::SetInfos(const std::string& email) {
  // The text is stored whole; it is split into addresses when the action runs.
  FEmail = email;
  Activer();
}

// Turns a list of addresses separated by semicolons into staff members linked to the room
// numeroArticle. A known name is just linked; an unknown one is created, given a login and then
// linked. Without the staff table or the link table nothing can be done, and no error is given.
Intf<IResultat> TActionPLACreationLogisticienDepuisEmailResponsableSalle::Executer(uint32_t numeroArticle) {
  auto* personnels = TableKC<TXiPersonnel>(FBaseXiKC);
  auto* liens = TableKC<TXiRelationLogisticienSalle>(FBaseXiKC);
  if (!personnels || !liens) return nullptr;
  const auto lier = [&](uint32_t personnel) {
    TypeRelationLogisticienSalle lien{0, personnel, numeroArticle};
    liens->Creer(lien);
  };
  std::string reste = FEmail;
  // Each turn removes one entry from reste before anything else, so the continue statements below
  // cannot loop forever. For "un; ;deux" the entries are "un", a blank one that is skipped, and
  // "deux".
  while (!reste.empty()) {
    std::string adresse;
    const size_t separateur = reste.find(';');
    if (separateur == std::string::npos) {
      // The last entry has no separator after it; the swap takes it and empties reste, which ends
      // the loop.
      adresse.swap(reste);
    } else {
      adresse = reste.substr(0, separateur);
      // The extra 1 removes the semicolon itself, so "un;" leaves an empty rest and no further
      // turn.
      reste.erase(0, separateur + 1);
    }
    const auto blanc = [](unsigned char c) { return c <= ' '; };
    adresse.erase(adresse.begin(), std::find_if_not(adresse.begin(), adresse.end(), blanc));
    // The leading blanks are already gone, so this trims the end of what remains. A blank entry
    // has become empty by now and the next test skips it.
    adresse.erase(std::find_if_not(adresse.rbegin(), adresse.rend(), blanc).base(), adresse.end());
    if (adresse.empty()) continue;
    TypePersonnel p;
    p.Genre = TypeGenrePersonnel::GP_Appariteur;
    p.NoTableExterne = 0;
    p.EspacePNet = TypeEspacePointNet::EPN_Appariteur;
    p.NumeroCivilite = 0;
    // The name is the part before the at sign. Without one, find returns npos and substr keeps the
    // whole entry.
    p.Nom = adresse.substr(0, adresse.find('@'));
    p.Email = adresse;
    try {
      // The match is on the name with an empty first name, not on the address. A manager named by
      // several rooms is therefore created for the first and just linked for the next ones, and no
      // second login is made.
      if (const uint32_t existant = personnels->GetPersonnelDeNom(p.Nom, "")) {
        lier(existant);
        continue;
      }
      const uint32_t personnel = personnels->Creer(p);
      // A 0 means no staff member was created, so there is nothing to link and the next address is
      // taken.
      if (personnel == 0) continue;
      // The staff member's login from its name, with a new password; kept
      // for later when the base has no login service yet.
      auto identifiants = [base = FBaseXiKC, personnel, nom = p.Nom]() -> Intf<IResultat> {
        // Needs its own try block: when deferred, this code runs after the surrounding loop and
        // its handler are gone. For the same reason it looks up the table again and captures its
        // values by copy.
        try {
          auto* authentifiants = TableKC<TXiAuthentifiant>(base);
          std::string login, motDePasse;
          if (authentifiants) authentifiants->GetLoginUnique(nom, TypeGenreConnexion::GConnex_Personnel, login);
          GenererMotDePasse(base, motDePasse);
          TypeLoginChiffre loginChiffre;
          loginChiffre.SetValeurEnClair(login);
          TypeMotDePasseChiffre motDePasseChiffre;
          motDePasseChiffre.SetValeurEnClair(motDePasse);
          // The service is looked up when the work runs and not when it is queued, since it may
          // have appeared in between.
          if (Intf<IServiceAuthentifiant> service = ServiceBase<IServiceAuthentifiant>(base)) {
            uint32_t cree = 0;
            service->Creer(personnel, TypeGenreConnexion::GConnex_Personnel, TypeGenreAuthentifiant::GAut_Net,
                           loginChiffre, motDePasseChiffre, cree);
            service->ModifierMasquerMotDePasse(cree, true);
          }
        } catch (const std::exception&) {
          // The staff member stays without login.
        }
        return nullptr;
      };
      ExecuterOuDifferer(FBaseXiKC, static_cast<bool>(ServiceBase<IServiceAuthentifiant>(FBaseXiKC)), identifiants);
      // The link to the room does not wait for the login: it is made now, even when the login is
      // deferred.
      lier(personnel);
    } catch (const std::exception&) {
      // This address only is skipped.
    }
  }
  // Problems with single addresses are absorbed in the loop, so they do not turn into read errors
  // of the room.
  return nullptr;
}

// --- converters and registration

void TCreationArticlesParDefaut::ConvertirPostTable(Intf<IResultat>& erreurs) {
  // Clears the result, then asks the base to create the initial articles of each listed table, in
  // list order. The derived classes differ just by the list they pass.
  erreurs = nullptr;
  if (!FBaseXiKC) return;
  for (const std::type_info* table : FTables) FBaseXiKC->CreerArticlesInitiaux(table, false);
}

// The list holds addresses of typeid objects, which last as long as the program.
TCreationEntetesParDefaut::TCreationEntetesParDefaut(TBaseXi* base)
    : TCreationArticlesParDefaut(base, {&typeid(TXiEntete)}) {}
TCreationMaquettesParDefautBulletinEtReleve::TCreationMaquettesParDefautBulletinEtReleve(TBaseXi* base)
    : TCreationArticlesParDefaut(base, {&typeid(TXiMaquetteBulletin), &typeid(TXiMaquetteReleve)}) {}
TCreationAutorisationProfesseurParDefaut::TCreationAutorisationProfesseurParDefaut(TBaseXi* base)
    : TCreationArticlesParDefaut(base, {&typeid(TXiAutorisationProfesseur)}) {}

TDeclarationTable TInstanciateurRessource::Declaration() {
  TDeclarationTable d;
  d.Tag = "RESSOURCE";
  d.ClasseXi = &typeid(TXiRessource);
  d.Courant = FabriqueNetXi<TNetRessource>();
  // Each version is the first one its reader no longer covers: 9.x uses the first entry, 10.x the
  // second, 11.x the third, and 12.0.0 and later the current reader.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetRessourceAvant_10_0_0>(), nullptr},
               {TypeVersion{11, 0, 0}, FabriqueNetXi<TNetRessourceAvant_11_0_0>(), nullptr},
               {TypeVersion{12, 0, 0}, FabriqueNetXi<TNetRessourceAvant_12_0_0>(), nullptr}};
  // A factory and not an object: the manager of initial articles needs the base, which is received
  // when the function is called.
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxRessource>(b));
  };
  return d;
}

// Adds to the table what its file version calls for: actions that complete single resources, and
// converters that create whole default tables. The actions are added even when the base has no
// converter dictionary.
TNetXi* TInstanciateurRessource::Instancier(TNetBaseTrans& base) {
  TNetXi* table = kc::Instancier(base, Declaration());
  if (!table) return nullptr;
  TypeVersion version = base.GetVersionFichier();
  // Without a file version the base counts as current, so no action or converter for older files
  // is added.
  if (version.Numeros.empty()) version = base.GetVersionCourante();
  TBaseXi* baseXi = base.BaseXi();
  // The three flags are nested: a 9.x file sets all of them, a 10.x file the last two, an 11.x
  // file the last one, and a 12.x file none.
  const bool avant10 = version < TypeVersion{10, 0, 0};
  const bool avant11 = version < TypeVersion{11, 0, 0};
  const bool avant12 = version < TypeVersion{12, 0, 0};
  if (avant10) table->AjouterActionPostLecture(std::make_unique<TActionPLACreationLogisticienDepuisEmailResponsableSalle>(baseXi));
  if (avant11) table->AjouterActionPostLecture(std::make_unique<TActionPLAIdentifiantsRessourceAvant11_0_0>(baseXi));
  TDictionnaireConvertisseurs* c = base.Convertisseurs();
  if (!c) return table;
  // The type passed last names the table the converter has to wait for. The cast to
  // IConvertisseurPostTable picks the interface through which the dictionary will hold the object.
  const auto ajouter = [&](const char* nom, TCreationArticlesParDefaut* convertisseur, const std::type_info& apres) {
    c->AjouterConvertisseurPostTable(nom, Intf<IInterface>(static_cast<IConvertisseurPostTable*>(convertisseur)),
                                     {&apres});
  };
  // Files below 10.0.0 need default headings as well as default templates, and both wait for the
  // civilities. Files from 10.0.0 to below 11.0.0 need the templates alone, which then wait for
  // the headings. The else keeps the templates from being registered twice.
  if (avant10) {
    ajouter("CreationEnteteParDefaut", Nouveau<TCreationEntetesParDefaut>(baseXi), typeid(TXiCivilite));
    ajouter("CreationMaquettesParDefautBulletinEtReleve", Nouveau<TCreationMaquettesParDefautBulletinEtReleve>(baseXi),
            typeid(TXiCivilite));
  } else if (avant11) {
    ajouter("CreationMaquettesParDefautBulletinEtReleve", Nouveau<TCreationMaquettesParDefautBulletinEtReleve>(baseXi),
            typeid(TXiEntete));
  }
  // Separate from the chain above, because the default profile is needed for each of the older
  // ranges, not just for 11.x files.
  if (avant12)
    ajouter("CreationAutorisationProfesseurParDefaut", Nouveau<TCreationAutorisationProfesseurParDefaut>(baseXi),
            typeid(TXiCivilite));
  return table;
}

}  // namespace kc
