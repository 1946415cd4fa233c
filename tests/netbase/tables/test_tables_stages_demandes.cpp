// The companies, internships and booking requests: owners and fields by file
// version, the older requests' handler, period and course history, the
// recipients made redundant by their group, the course history on a new time
// grid, stored ordinals outside their enumeration, the default benefits and
// the SQL export.
#include <gtest/gtest.h>

#include "model/StructureTable.h"
#include "netbase/GestionConversionGrilleHoraire.h"
#include "netbase/tables/NetTableCP_FichierExterne.h"
#include "netbase/tables/NetTableKC_DemandeReservation.h"
#include "netbase/tables/NetTableKC_Entreprise.h"
#include "netbase/tables/NetTableKC_Stage.h"
#include "tests/netbase/tables/ServicesTablesKCEssai.h"

namespace essai_tables_stages_demandes {

using namespace kc;
using namespace essai_tables;

// A base of the version with the references (a calendar of periods of
// orders 1 to 3 and a group copy holding the user copy too) and the tables
// of the tags.
struct TBaseStages : TBaseTablesKC {
  // The references are created directly in the tables in memory, and the file tables of the tags
  // are instantiated after them in the order given. Sections read later can then name a teacher, a
  // user copy or a period by its ident.
  TBaseStages(const TypeVersion& version, std::initializer_list<const char*> tags) : TBaseTablesKC(version, false) {
    R = CreerReferences(*Xi);
    TypeCopieGroupeUtilisateur groupe{0, 3, "Groupe A"};
    Groupe = Xi->XiCopieGroupeUtilisateur()->Creer(groupe);
    // The article is copied, changed and given back through Modifier, rather than altered in
    // place.
    TypeCopieUtilisateur c = *Xi->XiCopieUtilisateur()->Donnees(R.Copie);
    c.NoCopieGroupe = Groupe;
    Xi->XiCopieUtilisateur()->Modifier(R.Copie, c);
    // NoCopieGroupe is not set on this second user copy: it is the user without a group that the
    // recipients' test needs.
    TypeCopieUtilisateur seule;
    seule.NoOriginal = 13;
    seule.Nom = "Seul";
    CopieSansGroupe = Xi->XiCopieUtilisateur()->Creer(seule);
    TypeCalendrier cal;
    cal.Libelle = "Année";
    Calendrier = Xi->Calendriers->Creer(cal);
    // Periodes is filled in step with the orders, so Periodes[i] is the period of order i + 1:
    // Periodes[2] has order 3.
    for (uint32_t ordre = 1; ordre <= 3; ++ordre) {
      TypePeriode p;
      p.Libelle = "P" + std::to_string(ordre);
      p.NumeroCalendrier = Calendrier;
      p.Ordre = ordre;
      Periodes.push_back(Xi->Periodes->Creer(p));
    }
    TypeTypologieCours td{0, 0x0000FF, "TD"};
    Typologie = Xi->Typologies->Creer(td);
    TypeFichierExterne fichier{0, 2, "stages/convention.pdf", 3, "900150983CD24FB0D6963F7D28E17F72"};
    Xi->Fichiers->Creer(fichier);
    for (const char* tag : tags) Tables[tag] = Instancier(tag);
  }
  // A tag that was not given to the constructor throws from at(). The pointer is dereferenced
  // untested, so the tag must also exist in the file version of the base.
  TNetXi& T(const char* tag) { return *Tables.at(tag); }
  template <class X>
  uint32_t IdentDe(uint32_t numero) {
    // Turns a number in memory into the ident written in files. The tests fill file records with
    // idents and compare the articles read with numbers.
    return TableKC<X>(Xi.get())->IdentDeNumero(numero);
  }
  TReferences R;
  uint32_t Groupe = 0, CopieSansGroupe = 0, Calendrier = 0, Typologie = 0;
  std::vector<uint32_t> Periodes;
};

// --- companies and supervisors

TEST(TablesStagesDemandes, CompanyAndSupervisorOwnersFollowTheFileVersion) {
  struct Cas {
    TypeVersion version;
    bool proprietaireEntreprise, proprietaireMaitre;
  };
  // The cases sit on both sides of each limit: the company has an owner from 11.0.0, the
  // supervisor only from 11.0.4. In 11.0.3 the company has one and the supervisor does not.
  const Cas cas[] = {
      {{10, 5, 0, 0}, false, false},
      {{11, 0, 0, 0}, true, false},
      {{11, 0, 3, 0}, true, false},
      {{11, 0, 4, 0}, true, true},
      {{12, 0, 0, 0}, true, true},
  };
  for (const Cas& c : cas) {
    TBaseStages b(c.version, {"ENTREPRISE", "MAITREDESTAGE"});
    const uint32_t copie = b.IdentDe<TXiCopieUtilisateur>(b.R.Copie);
    TypeNetEntreprise e;
    e.Ident = 5;
    e.Nom = "Atelier";
    e.IdentProprietaire = copie;
    TypeNetMaitreDeStage m;
    m.Ident = 6;
    m.Nom = "Riou";
    // The company's ident in the file, not its number in memory. Reading must translate it, which
    // the last check of the loop verifies.
    m.NumeroEntreprise = 5;
    m.IdentProprietaire = copie;
    // An older file holds the older records: the same fields less the owner.
    const auto sectionEntreprise = c.proprietaireEntreprise
                                       ? SectionDe(std::vector{e})
                                       : SectionDe(std::vector{static_cast<const TypeNetEntrepriseAvant11_0_0&>(e)});
    // Chosen apart from the company's record, because the two tables change at different versions.
    const auto sectionMaitre = c.proprietaireMaitre
                                   ? SectionDe(std::vector{m})
                                   : SectionDe(std::vector{static_cast<const TypeNetMaitreDeStageAvant11_0_4&>(m)});
    // The company is read first, so that ident 5 is known when the supervisor's record names it.
    ASSERT_EQ(Messages(LireSection(b.T("ENTREPRISE"), sectionEntreprise)), "") << c.version.EnChaine();
    ASSERT_EQ(Messages(LireSection(b.T("MAITREDESTAGE"), sectionMaitre)), "") << c.version.EnChaine();
    TXiEntreprise* entreprises = b.Xi->XiEntreprise();
    TXiMaitreDeStage* maitres = b.Xi->XiMaitreDeStage();
    const uint32_t entreprise = entreprises->NumeroDeIdent(5);
    ASSERT_NE(entreprise, 0u);
    ASSERT_NE(maitres->NumeroDeIdent(6), 0u);
    // The record read from an older file carries no owner, and the article then has 0, even though
    // the user copy exists in the base.
    EXPECT_EQ(entreprises->Donnees(entreprise)->Proprietaire, c.proprietaireEntreprise ? b.R.Copie : 0u)
        << c.version.EnChaine();
    EXPECT_EQ(maitres->Donnees(maitres->NumeroDeIdent(6))->Proprietaire, c.proprietaireMaitre ? b.R.Copie : 0u)
        << c.version.EnChaine();
    EXPECT_EQ(maitres->Donnees(maitres->NumeroDeIdent(6))->NumeroEntreprise, entreprise);
  }
}

TEST(TablesStagesDemandes, CompanyFaxAndMobileSurviveAWriteAndARead) {
  // Both bases get their references from the same constructor, so an ident written by the first
  // names the same thing in the second. The tags run from the tables referred to towards those
  // that refer to them.
  TBaseStages a({}, {"ACTIVITEENTREPRISE", "FONCTIONDANSENTREPRISE", "ENTREPRISE", "MAITREDESTAGE"});
  TBaseStages b({}, {"ACTIVITEENTREPRISE", "FONCTIONDANSENTREPRISE", "ENTREPRISE", "MAITREDESTAGE"});
  RemplirTablesStagesDemandes(*a.Xi, a.R);
  for (const char* tag : {"ACTIVITEENTREPRISE", "FONCTIONDANSENTREPRISE", "ENTREPRISE", "MAITREDESTAGE"}) {
    const auto octets = EcrireSection(a.T(tag));
    EXPECT_EQ(Messages(LireSection(b.T(tag), octets)), "") << tag;
    // Writing what was just read must give the same bytes. That alone would not show a field left
    // out of both writes, hence the checks of single fields below.
    EXPECT_EQ(EcrireSection(b.T(tag)), octets) << tag;
  }
  const TypeEntreprise& e = *b.Xi->XiEntreprise()->Donnees(PremierNumero(*b.Xi->XiEntreprise()));
  EXPECT_EQ(e.Fax, "0299000001");
  EXPECT_EQ(e.TelephonePortable.Indicatif, "+33");
  EXPECT_EQ(e.TelephonePortable.Numero, "611223344");
  EXPECT_EQ(e.Responsable.Fax, "0299000002");
  EXPECT_EQ(e.Responsable.TelephonePortable.Numero, "655443322");
  EXPECT_EQ(e.Adresse.Ville, b.R.Ville);
  // The activity and the function are reached through the numbers stored in the company, which
  // shows that these references were resolved in the second base.
  EXPECT_EQ(b.Xi->XiActiviteEntreprise()->Donnees(e.NumeroActiviteEntreprise)->Nom, "Informatique");
  EXPECT_EQ(b.Xi->XiFonctionDansEntreprise()->Donnees(e.Responsable.NumeroFonction)->Nom, "Directeur");
  EXPECT_EQ(e.Proprietaire, b.R.Copie);
  const TypeMaitreDeStage& m = *b.Xi->XiMaitreDeStage()->Donnees(PremierNumero(*b.Xi->XiMaitreDeStage()));
  EXPECT_EQ(m.Fax, "0299000003");
  EXPECT_EQ(m.TelephonePortable.Numero, "677889900");
  // In the file the fax comes before the mobile: the company's record holds
  // "0299000001" then the mobile's dialling code.
  TypeNetEntreprise f;
  TypeEntreprise lu = e;
  // Converts one article into a typed record, without a section, so the fax and the mobile can be
  // compared as separate fields.
  static_cast<TNetEntreprise&>(b.T("ENTREPRISE")).ArticleVersEnregistrement(lu, f, TypeNetCommande::C, 0);
  EXPECT_EQ(f.Fax, "0299000001");
  EXPECT_EQ(f.TelephonePortable.Numero, "611223344");
}

// --- internships

TEST(TablesStagesDemandes, InternshipsOfOlderFilesTakeTheHourlyCostCurrency) {
  // 11.0.1 is the last version with the short record, 11.0.2 the first with the full one.
  for (const TypeVersion& version : {TypeVersion{11, 0, 1, 0}, TypeVersion{11, 0, 2, 0}}) {
    TBaseStages b(version, {"STAGE"});
    // The configuration says dollar and the record below says Swiss franc, so the currency read
    // tells which of the two was used. It is set before the section is read.
    b.Xi->Configuration->SetDeviseCoutHoraire(DCH_Dollar);
    const uint32_t prof = b.IdentDe<TXiRessource>(b.R.Prof);
    const uint32_t eleve = b.IdentDe<TXiEleve>(PremierNumero(*b.Xi->Eleves));
    // The full record is filled for both versions. For the older one the cut to the base record
    // drops the tutor, the teacher in charge, the pay and the currency.
    TypeNetStage s;
    s.Ident = 9;
    s.NumeroEtudiant = eleve;
    s.Sujet = "Planification";
    s.NumeroEnseignantTuteur = prof;
    s.NumeroEnseignantResponsable = prof;
    s.RemunerationMensuelle = 800.25;
    s.Devise = DCH_FrancSuisse;
    // The comparison is strict: 11.0.2 itself counts as the new format.
    const bool ancien = version < TypeVersion{11, 0, 2};
    const auto section =
        ancien ? SectionDe(std::vector{static_cast<const TypeNetStageAvant11_0_2&>(s)}) : SectionDe(std::vector{s});
    ASSERT_EQ(Messages(LireSection(b.T("STAGE"), section)), "") << version.EnChaine();
    const uint32_t n = b.Xi->XiStage()->NumeroDeIdent(9);
    ASSERT_NE(n, 0u);
    const TypeStage& lu = *b.Xi->XiStage()->Donnees(n);
    EXPECT_EQ(lu.NumeroEtudiant, PremierNumero(*b.Xi->Eleves));
    EXPECT_EQ(lu.Sujet, "Planification");
    // What the older record lacks comes out as 0, except the currency, which is taken from the
    // configuration.
    EXPECT_EQ(lu.NumeroEnseignantTuteur, ancien ? 0u : b.R.Prof) << version.EnChaine();
    EXPECT_EQ(lu.NumeroEnseignantResponsable, ancien ? 0u : b.R.Prof);
    EXPECT_EQ(lu.RemunerationMensuelle, ancien ? 0.0 : 800.25);
    EXPECT_EQ(lu.Devise, ancien ? DCH_Dollar : DCH_FrancSuisse);
  }
}

// A file without the benefits' section keeps them in memory and still gets
// the three defaults; a refusal of one leaves it out silently.
class TServiceAvantageEssai : public TImplemente<TObjetInterfacable, IServiceAvantageEnNature> {
 public:
  TServiceAvantageEssai(TXiAvantageEnNature* t, TJournalServices* j) : TImplemente(true), T(t), J(j) {}
  // The label is noted before the refusal is tested, so the journal lists what was asked for, not
  // what was made. On a refusal the exception leaves cree untouched and the table without the
  // article.
  void Creer(const std::string& libelle, uint32_t& cree) override {
    J->push_back(libelle);
    if (libelle == Refuse) throw Exception("refusé");
    TypeAvantageEnNature a{0, libelle};
    cree = T->Creer(a);
  }
  // Making the default benefits goes through Creer alone; the other operations of the interface
  // are handed to NonGere().
  void ModifierLibelle(uint32_t, const std::string&) override { NonGere(); }
  void Supprimer(uint32_t) override { NonGere(); }
  Intf<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override { NonGere(); }
  // Neither pointer is owned: the table belongs to the base and the journal to the test.
  TXiAvantageEnNature* T;
  TJournalServices* J;
  std::string Refuse;
};

TEST(TablesStagesDemandes, DefaultBenefitsOfAFileWithoutTheirSection) {
  for (const char* refuse : {"", "Tickets restaurant"}) {
    TBaseTablesKC b(TypeVersion{10, 0, 0, 0}, false);
    TJournalServices journal;
    // The typed pointer is kept so that Refuse can be set; the base itself reaches the service
    // through its interface.
    auto* service = Nouveau<TServiceAvantageEssai>(b.Xi->XiAvantageEnNature(), &journal);
    service->Refuse = refuse;
    // The service must be in the list, and the list given to the base, before the initial articles
    // are made, as their creation goes through it.
    b.Liste.Ajouter(IServiceAvantageEnNature::IID, Intf<IInterface>(static_cast<IServiceAvantageEnNature*>(service)));
    b.Xi->SetListeProxies(&b.Liste);
    // In version 10.0.0 this tag has no file table, so both the creation and the search give null.
    // The table in memory exists all the same.
    EXPECT_EQ(b.Instancier("AVANTAGEENNATURE"), nullptr);
    EXPECT_EQ(b.Net->ChercherNetDonnee("AVANTAGEENNATURE"), nullptr);
    b.Xi->CreerArticlesInitiaux(nullptr, false);
    // The same three requests in both passes: a refusal does not stop the benefit that follows it.
    EXPECT_EQ(journal, (TJournalServices{"Transport", "Tickets restaurant", "Hébergement"}));
    std::vector<std::string> libelles;
    for (uint32_t n : b.Xi->XiAvantageEnNature()->Numeros()) libelles.push_back(b.Xi->XiAvantageEnNature()->Donnees(n)->Libelle);
    // Tests the first character: a label to refuse means two benefits remain, without a gap in
    // their order.
    if (*refuse)
      EXPECT_EQ(libelles, (std::vector<std::string>{"Transport", "Hébergement"}));
    else
      EXPECT_EQ(libelles, (std::vector<std::string>{"Transport", "Tickets restaurant", "Hébergement"}));
  }
}

// --- booking requests of older files

TypeNetDemandeReservationAvant12_0_0 DemandeAvant12(uint32_t ident, uint32_t genre, uint32_t demandeur,
                                                   TypeEtatDemandeReservation etat, uint32_t traiteePar) {
  // The requester's kind is a plain integer, so a caller can store one that the enumeration lacks,
  // such as 7. The state is taken as the enumeration and widened to the file's integer.
  TypeNetDemandeReservationAvant12_0_0 f;
  f.Ident = ident;
  f.GenreDemandeur = genre;
  f.IdentNumeroDemandeur = demandeur;
  f.EtatDemande = static_cast<uint32_t>(etat);
  f.IdentTraiteePar = traiteePar;
  f.CommentaireDemandeur = "salle " + std::to_string(ident);
  return f;
}

TEST(TablesStagesDemandes, HandlerOfAPre12Request) {
  TBaseStages b(TypeVersion{11, 5, 0, 0}, {"DEMRESERVATION"});
  // The section below is made of pre-12 records, so the base must have picked the table class that
  // reads them.
  ASSERT_EQ(b.T("DEMRESERVATION").ClassName(), "TNetDemandeReservationAvant12_0_0");
  const uint32_t prof = b.IdentDe<TXiRessource>(b.R.Prof);
  const uint32_t copie = b.IdentDe<TXiCopieUtilisateur>(b.R.Copie);
  using E = TypeEtatDemandeReservation;
  using G = TypeDemandeurDemandeReservation;
  // These records are given a handler's ident but no handler's kind, so reading has to deduce the
  // kind. A cancelled request is handled by its own requester, whatever ident is stored; in the
  // other states the ident names a user copy.
  const auto section = SectionDe(std::vector{
      DemandeAvant12(1, 0, prof, E::tdrDemandeAnnulee, copie),      // cancelled by the teacher himself
      DemandeAvant12(2, 1, copie, E::tdrDemandeAnnulee, 0),         // cancelled by the user copy
      DemandeAvant12(3, 0, prof, E::tdrDemandeValidee, copie),      // accepted by the user copy
      DemandeAvant12(4, 0, prof, E::tdrDemandeRefusee, 4242),       // handler gone: none, no report
      DemandeAvant12(5, 7, prof, E::tdrDemandeAttente, 0),          // unknown requester's kind: none, no report
  });
  EXPECT_EQ(Messages(LireSection(b.T("DEMRESERVATION"), section)), "");
  struct Attendu {
    uint32_t ident;
    G genreDemandeur;
    uint32_t demandeur;
    G genreTraitant;
    uint32_t traitant;
  };
  // Request 1 stores the user copy as handler, but it is cancelled, so the teacher who made it is
  // expected. Request 4 keeps the user kind with number 0, as ident 4242 leads nowhere. Request 5
  // falls back to the teacher kind with no requester, although its ident is that of a real
  // teacher.
  const Attendu attendus[] = {
      {1, G::ddrProfesseur, b.R.Prof, G::ddrProfesseur, b.R.Prof},
      {2, G::ddrUtilisateur, b.R.Copie, G::ddrUtilisateur, b.R.Copie},
      {3, G::ddrProfesseur, b.R.Prof, G::ddrUtilisateur, b.R.Copie},
      {4, G::ddrProfesseur, b.R.Prof, G::ddrUtilisateur, 0},
      {5, G::ddrProfesseur, 0, G::ddrUtilisateur, 0},
  };
  TXiDemandeReservation* demandes = b.Xi->XiDemandeReservation();
  for (const Attendu& a : attendus) {
    const uint32_t n = demandes->NumeroDeIdent(a.ident);
    // NumeroDeIdent gives 0 for an ident not found; stopping here avoids looking up an article
    // that does not exist.
    ASSERT_NE(n, 0u) << a.ident;
    const TypeDemandeReservation& d = *demandes->Donnees(n);
    EXPECT_EQ(d.GenreDemandeur, a.genreDemandeur) << a.ident;
    EXPECT_EQ(d.NumeroDemandeur, a.demandeur) << a.ident;
    EXPECT_EQ(d.GenreTraiterPar, a.genreTraitant) << a.ident;
    EXPECT_EQ(d.TraiteePar, a.traitant) << a.ident;
  }
}

TEST(TablesStagesDemandes, PeriodOfA10xRequestByRank) {
  TBaseStages b(TypeVersion{10, 5, 0, 0}, {"DEMRESERVATION"});
  const uint32_t prof = b.IdentDe<TXiRessource>(b.R.Prof);
  const uint32_t calendrier = b.IdentDe<TXiCalendrier>(b.Calendrier);
  struct Cas {
    uint32_t identCalendrier, rang, periode;
  };
  // The rank counts from 0 and the order from 1, so the period sought has order rank + 1. Rank 0
  // gives order 1, Periodes[0]; 0xFFFFFFFF + 1 would be 0 in 32 bits and must find nothing.
  const Cas cas[] = {
      {calendrier, 2, b.Periodes[2]},  // order 3
      {calendrier, 0, b.Periodes[0]},
      {calendrier, 3, 0},              // no order 4
      {calendrier, 0xFFFFFFFFu, 0},    // a rank whose successor would wrap round
      {9999, 1, 0},                    // no such calendar
      {0, 0, 0},
  };
  std::vector<TypeNetDemandeReservationAvant11_0_0> section;
  uint32_t ident = 0;
  for (const Cas& c : cas) {
    TypeNetDemandeReservationAvant11_0_0 f;
    // Idents run from 1 in the order of the cases. The checking loop starts again from 0 and
    // counts the same way, which pairs each article with its case.
    f.Ident = ++ident;
    f.IdentNumeroDemandeur = prof;
    f.IdentCalendrier = c.identCalendrier;
    f.PeriodeCalendrier = c.rang;
    section.push_back(f);
  }
  // A calendar or a rank that leads nowhere is not reported: the request is read and its period is
  // 0.
  EXPECT_EQ(Messages(LireSection(b.T("DEMRESERVATION"), SectionDe(section))), "");
  ident = 0;
  for (const Cas& c : cas) {
    const uint32_t n = b.Xi->XiDemandeReservation()->NumeroDeIdent(++ident);
    ASSERT_NE(n, 0u);
    EXPECT_EQ(b.Xi->XiDemandeReservation()->Donnees(n)->NumeroPeriodeCalendrier, c.periode) << ident;
  }
}

// Files older than 11.0.0 hold the requests' section before the histories'
// (the order the tables are registered and written in): each history still
// gets its request once the whole base is read; an ident 0 touches nothing;
// a history that does not exist is reported, the request stays.
TEST(TablesStagesDemandes, OlderRequestsLinkTheirHistoryWhateverTheSectionOrder) {
  for (bool demandesDabord : {true, false}) {
    TBaseStages b(TypeVersion{10, 5, 0, 0}, {"DEMRESERVATION", "DEMRESHISTORIQUECOURS"});
    // As in the other tests of older versions, the class is checked first, since the records below
    // have its layout.
    ASSERT_EQ(b.T("DEMRESHISTORIQUECOURS").ClassName(), "TNetDemandeReservationHistoriqueCoursAvant11_0_0");
    const uint32_t prof = b.IdentDe<TXiRessource>(b.R.Prof);
    std::vector<TypeNetDemandeReservationAvant11_0_0> demandes(3);
    for (uint32_t i = 0; i < 3; ++i) {
      demandes[i].Ident = i + 1;
      demandes[i].IdentNumeroDemandeur = prof;
    }
    // In these older files the request names its history, while in memory the history names its
    // request. The link therefore has to be turned round after reading.
    demandes[0].IdentHistoriqueCours = 21;
    demandes[1].IdentHistoriqueCours = 0;
    demandes[2].IdentHistoriqueCours = 99;  // no such history
    const auto sectionDemandes = SectionDe(demandes);
    // No request names history 22, so it must end with no request, whichever section is read
    // first.
    const auto sectionHistoriques = SectionDe(std::vector{TypeNetDemandeReservationHistoriqueCoursAvant11_0_0{21, 4, 0, 0, 7},
                                                          TypeNetDemandeReservationHistoriqueCoursAvant11_0_0{22, 2, 0, 0, -1}});
    if (demandesDabord) {
      // Reading reports nothing, not even for ident 99: at this point the history could still come
      // in a later section.
      EXPECT_EQ(Messages(LireSection(b.T("DEMRESERVATION"), sectionDemandes)), "");
      EXPECT_EQ(Messages(LireSection(b.T("DEMRESHISTORIQUECOURS"), sectionHistoriques)), "");
    } else {
      EXPECT_EQ(Messages(LireSection(b.T("DEMRESHISTORIQUECOURS"), sectionHistoriques)), "");
      EXPECT_EQ(Messages(LireSection(b.T("DEMRESERVATION"), sectionDemandes)), "");
    }
    Intf<IResultat> e;
    // Runs the work the readings put off to the end. Both tables are complete by now, so a history
    // still not found is really absent and can be reported.
    b.Net->Convertisseurs()->TraiterPostLecture(e);
    const std::string rapport = Messages(e);
    EXPECT_NE(rapport.find("IDENT = 99"), std::string::npos) << rapport;
    EXPECT_EQ(rapport.find("IDENT = 21"), std::string::npos) << rapport;
    TXiDemandeReservationHistoriqueCours* h = b.Xi->XiDemandeReservationHistoriqueCours();
    TXiDemandeReservation* d = b.Xi->XiDemandeReservation();
    // The same link is expected in both passes; the flag in the message tells which section order
    // failed.
    EXPECT_EQ(h->Donnees(h->NumeroDeIdent(21))->NumeroDemande, d->NumeroDeIdent(1)) << demandesDabord;
    EXPECT_EQ(h->Donnees(h->NumeroDeIdent(22))->NumeroDemande, 0u);
    EXPECT_NE(d->NumeroDeIdent(3), 0u);
  }
}

TEST(TablesStagesDemandes, HistoryFollowsANewTimeGrid) {
  // The file's grid: Monday to Saturday, 40 places a day, 4 an hour; the
  // base's: Monday to Friday, 20 a day, 2 an hour.
  struct Cas {
    int32_t duree, place;
    int32_t dureeLue, placeLue;
  };
  // Place 44 is 1 x 40 + 4, day 1 and fourth place after the first. On the new grid that is 1 x 20
  // + 4 x 2 / 4 = 22. A duration of 4 becomes 4 x 2 / 4 = 2, and 3 becomes 1. Place 200 is 5 x 40,
  // day 5, which a grid of five days counted from 0 does not have, hence -1.
  const Cas cas[] = {
      {4, 44, 2, 22},    // Tuesday 11:00, two hours
      {3, 44, 1, 22},    // the duration divided down
      {4, -1, 2, -1},    // no place: kept, the duration rescaled
      {4, 200, 2, -1},   // Saturday: none on the new grid
  };
  // Without the conversion object the same records must come out unchanged, so the differences in
  // the other pass are due to it alone.
  for (bool avecGestion : {false, true}) {
    TBaseStages b({}, {"DEMRESHISTORIQUECOURS"});
    if (avecGestion) {
      // The days are bits, Monday being bit 1: 126 is bits 1 to 6, Monday to Saturday, and 62 is
      // bits 1 to 5, Monday to Friday. The object is added before the section is read because the
      // values are converted during the reading.
      auto* g = b.Xi->AjouterObjetParClasse(
          std::make_unique<TGestionConversionGrilleHoraire>(TJourKC::CardinalEnEnsembleJoursKC(126), 40, 4));
      g->ChoisirGrille(20, 10, TJourKC::CardinalEnEnsembleJoursKC(62));
    }
    std::vector<TypeNetDemandeReservationHistoriqueCours> section;
    uint32_t ident = 0;
    for (const Cas& c : cas) section.push_back({++ident, 0, c.duree, 0, 0, c.place});
    ASSERT_EQ(Messages(LireSection(b.T("DEMRESHISTORIQUECOURS"), SectionDe(section))), "");
    ident = 0;
    TXiDemandeReservationHistoriqueCours* h = b.Xi->XiDemandeReservationHistoriqueCours();
    for (const Cas& c : cas) {
      const TypeDemandeReservationHistoriqueCours& lu = *h->Donnees(h->NumeroDeIdent(++ident));
      // The duration is rescaled even when the place is absent or lost.
      EXPECT_EQ(lu.DureeDemande, avecGestion ? c.dureeLue : c.duree) << ident << " " << avecGestion;
      EXPECT_EQ(lu.Place, avecGestion ? c.placeLue : c.place) << ident << " " << avecGestion;
    }
  }
}

// Before 10.0.1 a request sent to a group also named its users: reading
// keeps the group alone. A user without the group, or without any group,
// keeps his relation; from 10.0.1 on nothing is removed.
TEST(TablesStagesDemandes, RecipientsMadeRedundantByTheirGroup) {
  for (const TypeVersion& version : {TypeVersion{10, 0, 0, 5}, TypeVersion{10, 0, 1, 0}}) {
    TBaseStages b(version, {"DEMRESERVATION", "DEMRESERVATIONDESTINATAIRE"});
    const uint32_t prof = b.IdentDe<TXiRessource>(b.R.Prof);
    const uint32_t copie = b.IdentDe<TXiCopieUtilisateur>(b.R.Copie);
    const uint32_t seule = b.IdentDe<TXiCopieUtilisateur>(b.CopieSansGroupe);
    const uint32_t groupe = b.IdentDe<TXiCopieGroupeUtilisateur>(b.Groupe);
    std::vector<TypeNetDemandeReservationAvant11_0_0> demandes(3);
    for (uint32_t i = 0; i < 3; ++i) {
      demandes[i].Ident = i + 1;
      demandes[i].IdentNumeroDemandeur = prof;
    }
    // The requests are read before their recipients, whose records name them by ident.
    ASSERT_EQ(Messages(LireSection(b.T("DEMRESERVATION"), SectionDe(demandes))), "");
    const uint8_t user = static_cast<uint8_t>(TypeGenreAdministre::User);
    const uint8_t grp = static_cast<uint8_t>(TypeGenreAdministre::Grp);
    // Each record holds its own ident, the request's ident, the recipient's kind and the
    // recipient's ident. The kind decides whether the last one is looked up among the user copies
    // or the group copies.
    const std::vector<TypeNetRelationDemandeReservationDestinataire> section = {
        {1, 1, user, copie}, {2, 1, grp, groupe},  // request 1: the user and his group
        {3, 2, user, copie},                       // request 2: the user alone
        {4, 3, user, seule}, {5, 3, grp, groupe},  // request 3: a user outside the group
    };
    ASSERT_EQ(Messages(LireSection(b.T("DEMRESERVATIONDESTINATAIRE"), SectionDe(section))), "");
    Intf<IResultat> e;
    // The redundant relations are looked for after the reading, when all the recipients of a
    // request are known.
    b.Net->Convertisseurs()->TraiterPostLecture(e);
    EXPECT_EQ(Messages(e), "");
    TXiRelationDemandeReservationDestinataire* r = b.Xi->XiRelationDemandeReservationDestinataire();
    const bool avant = version < TypeVersion{10, 0, 1};
    // Relation 1 is the only one to go, and only in the older version: its user belongs to Groupe
    // A, and request 1 also names that group. Request 2 has no group, and the user of request 3 is
    // not a member of the one named there.
    EXPECT_EQ(r->NumeroDeIdent(1) != 0, !avant) << version.EnChaine();
    for (uint32_t ident : {2u, 3u, 4u, 5u}) EXPECT_NE(r->NumeroDeIdent(ident), 0u) << ident;
    // The relation to the group must survive with its kind and its number intact, not merely
    // exist.
    const TypeRelationDemandeReservationDestinataire& g = *r->Donnees(r->NumeroDeIdent(2));
    EXPECT_EQ(g.Destinataire.Genre, TypeGenreAdministre::Grp);
    EXPECT_EQ(g.Destinataire.NumeroAdministre, b.Groupe);
  }
}

// Many redundant users go in one batch of deletions: every group stays,
// every user whose group is there goes, whichever came first in the file.
TEST(TablesStagesDemandes, ManyRecipientsMadeRedundantGoTogether) {
  TBaseStages b(TypeVersion{10, 0, 0, 5}, {"DEMRESERVATION", "DEMRESERVATIONDESTINATAIRE"});
  const uint32_t prof = b.IdentDe<TXiRessource>(b.R.Prof);
  const uint32_t copie = b.IdentDe<TXiCopieUtilisateur>(b.R.Copie);
  const uint32_t groupe = b.IdentDe<TXiCopieGroupeUtilisateur>(b.Groupe);
  constexpr uint32_t kNombre = 150;
  std::vector<TypeNetDemandeReservationAvant11_0_0> demandes(kNombre);
  std::vector<TypeNetRelationDemandeReservationDestinataire> section;
  const uint8_t user = static_cast<uint8_t>(TypeGenreAdministre::User);
  const uint8_t grp = static_cast<uint8_t>(TypeGenreAdministre::Grp);
  // Request i + 1 gets relation 2i + 1 for the user and 2i + 2 for the group. For i = 1, request 2
  // has relations 3 and 4.
  for (uint32_t i = 0; i < kNombre; ++i) {
    demandes[i].Ident = i + 1;
    demandes[i].IdentNumeroDemandeur = prof;
    // Odd idents name the user, even ones the group.
    if (i % 2) {
      // For odd i the user comes before his group, for even i after it, so half the requests test
      // each order.
      section.push_back({2 * i + 1, i + 1, user, copie});
      section.push_back({2 * i + 2, i + 1, grp, groupe});
    } else {
      section.push_back({2 * i + 2, i + 1, grp, groupe});
      section.push_back({2 * i + 1, i + 1, user, copie});
    }
  }
  ASSERT_EQ(Messages(LireSection(b.T("DEMRESERVATION"), SectionDe(demandes))), "");
  ASSERT_EQ(Messages(LireSection(b.T("DEMRESERVATIONDESTINATAIRE"), SectionDe(section))), "");
  Intf<IResultat> e;
  b.Net->Convertisseurs()->TraiterPostLecture(e);
  EXPECT_EQ(Messages(e), "");
  TXiRelationDemandeReservationDestinataire* r = b.Xi->XiRelationDemandeReservationDestinataire();
  // 300 relations were read, two for each request, and the 150 users go.
  EXPECT_EQ(r->GetNbArticles(), kNombre);
  for (uint32_t i = 0; i < kNombre; ++i) {
    const uint32_t demande = b.Xi->XiDemandeReservation()->NumeroDeIdent(i + 1);
    // Both kinds are asked for, so a user left behind would show up in the list beside the group.
    EXPECT_EQ(r->GetDestinatairesDeDemande(demande, {TypeGenreAdministre::Grp, TypeGenreAdministre::User}),
              (TypeTableauAdministre{{TypeGenreAdministre::Grp, b.Groupe}}))
        << i;
    // The search by ident must have forgotten the user too, not only the list of the request.
    EXPECT_EQ(r->NumeroDeIdent(2 * i + 1), 0u) << i;
  }
}

// --- outside input: ordinals outside their enumerations

TEST(TablesStagesDemandes, OrdinalsOutsideTheirEnumerationRefuseTheArticle) {
  TBaseStages b({}, {"DEMRESERVATION", "DEMRESERVATIONRESSOURCE", "DEMRESERVATIONDESTINATAIRE", "STAGE"});
  const uint32_t prof = b.IdentDe<TXiRessource>(b.R.Prof);
  const uint32_t salle = b.IdentDe<TXiRessource>(b.R.Salle);
  const uint32_t copie = b.IdentDe<TXiCopieUtilisateur>(b.R.Copie);
  // Makes a request that reads well, with a real teacher as requester. Each variant below then
  // changes the fields of a single fault, so its outcome can be put down to that.
  auto demande = [&](uint32_t ident) {
    TypeNetDemandeReservation f;
    f.Ident = ident;
    f.IdentNumeroDemandeur = prof;
    return f;
  };
  auto bonne = demande(1);
  auto etatLors = demande(2);
  etatLors.EtatLorsDemande = 2;
  auto etat = demande(3);
  etat.EtatDemande = 4;
  auto demandeurInconnu = demande(4);
  // The low byte of 256 is 0, the teacher kind, and the ident is a real teacher's. Narrowed too
  // early, this request would be given a requester.
  demandeurInconnu.GenreDemandeur = 256;  // would alias ddrProfesseur on one byte
  auto traitantInconnu = demande(5);
  // Here the handler's ident is that of a real user copy, so only the kind can make the handler
  // come out as 0.
  traitantInconnu.GenreTraiterPar = 2;
  traitantInconnu.IdentTraiteePar = copie;
  const std::string rapport = Messages(LireSection(
      b.T("DEMRESERVATION"), SectionDe(std::vector{bonne, etatLors, etat, demandeurInconnu, traitantInconnu})));
  // An unknown state refuses the whole article and is reported with the enumeration's name and the
  // value.
  EXPECT_NE(rapport.find("TypeEtatLorsDemande (2)"), std::string::npos) << rapport;
  EXPECT_NE(rapport.find("TypeEtatDemandeReservation (4)"), std::string::npos) << rapport;
  TXiDemandeReservation* d = b.Xi->XiDemandeReservation();
  EXPECT_NE(d->NumeroDeIdent(1), 0u);
  EXPECT_EQ(d->NumeroDeIdent(2), 0u);
  EXPECT_EQ(d->NumeroDeIdent(3), 0u);
  // An unknown kind of requester or handler is treated more gently than an unknown state: the
  // article is kept and only the reference is lost.
  ASSERT_NE(d->NumeroDeIdent(4), 0u);
  EXPECT_EQ(d->Donnees(d->NumeroDeIdent(4))->NumeroDemandeur, 0u);
  ASSERT_NE(d->NumeroDeIdent(5), 0u);
  EXPECT_EQ(d->Donnees(d->NumeroDeIdent(5))->TraiteePar, 0u);

  // The two records differ only in their ident and their last value, the room's state: 2 is
  // accepted and 3 refused.
  const std::vector<TypeNetRelationDemandeReservationSalleInitiale> salles = {{1, 1, salle, {}, 2}, {2, 1, salle, {}, 3}};
  const std::string rapportSalles = Messages(LireSection(b.T("DEMRESERVATIONRESSOURCE"), SectionDe(salles)));
  EXPECT_NE(rapportSalles.find("TypeEtatRessourceDemande (3)"), std::string::npos) << rapportSalles;
  TXiRelationDemandeReservationSalleInitiale* s = b.Xi->XiRelationDemandeReservationSalleInitiale();
  ASSERT_NE(s->NumeroDeIdent(1), 0u);
  EXPECT_EQ(s->Donnees(s->NumeroDeIdent(1))->EtatRessourceDemande, TypeEtatRessourceDemande::erd_Affectes);
  EXPECT_EQ(s->NumeroDeIdent(2), 0u);

  // The same user copy twice, with kind 1 and then kind 2: the second is refused for its kind, as
  // its ident is good.
  const std::vector<TypeNetRelationDemandeReservationDestinataire> destinataires = {{1, 1, 1, copie}, {2, 1, 2, copie}};
  const std::string rapportDest = Messages(LireSection(b.T("DEMRESERVATIONDESTINATAIRE"), SectionDe(destinataires)));
  EXPECT_NE(rapportDest.find("Valeur hors bornes TypeGenreAdministre (2)"), std::string::npos) << rapportDest;
  EXPECT_NE(b.Xi->XiRelationDemandeReservationDestinataire()->NumeroDeIdent(1), 0u);
  EXPECT_EQ(b.Xi->XiRelationDemandeReservationDestinataire()->NumeroDeIdent(2), 0u);

  TypeNetStage stage;
  stage.Ident = 1;
  stage.Devise = 5;
  // A copy with another ident and a known currency. It comes after the refused one in the section,
  // so it also shows that the reading goes on.
  TypeNetStage franc = stage;
  franc.Ident = 2;
  franc.Devise = static_cast<uint8_t>(DCH_FrancSuisse);
  const std::string rapportStages = Messages(LireSection(b.T("STAGE"), SectionDe(std::vector{stage, franc})));
  EXPECT_NE(rapportStages.find("TypeDevise (5)"), std::string::npos) << rapportStages;
  EXPECT_EQ(b.Xi->XiStage()->NumeroDeIdent(1), 0u);
  EXPECT_NE(b.Xi->XiStage()->NumeroDeIdent(2), 0u);
}

// --- SQL

TEST(TablesStagesDemandes, SqlStructuresAndTexts) {
  TBaseTablesKC b({}, false);
  b.InstancierTout();
  std::map<std::string, TStructureTable*> structures;
  // Owns the structures, by tag. The map above holds plain pointers to them, by class name, for
  // the declarations to refer to.
  std::map<std::string, std::unique_ptr<TStructureTable>> faites;
  for (const TEntreeTableKC& e : DescripteursTablesKC()) {
    // A tag without a table gives null here. Both casts below then give null as well, and the
    // entry is skipped.
    TNetXi* t = b.Tables[e.Tag];
    auto s = std::make_unique<TStructureTable>();
    bool declaree = false;
    // DeclarerStructureSQL is reached through two separate classes, so each one is tried in turn.
    if (auto* kc = dynamic_cast<TNetXiKC*>(t))
      declaree = kc->DeclarerStructureSQL(structures, *s);
    else if (auto* cp = dynamic_cast<TNetFichierExterneCP*>(t))
      declaree = cp->DeclarerStructureSQL(structures, *s);
    if (!declaree) continue;
    // Recorded only once declared, so each declaration sees the structures of the tables before
    // it. The pointer stays good after the move on the next line, because the structure itself
    // does not change place.
    structures[t->GetNomClasseXi()] = s.get();
    faites[e.Tag] = std::move(s);
  }
  // Joins the column names in their order of declaration, so a column moved, added or renamed
  // breaks the comparison. A tag that declared no structure throws from at().
  auto colonnes = [&](const char* tag) {
    std::string c;
    for (auto& champ : faites.at(tag)->FChamps) c += champ->FNom + ";";
    return c;
  };
  auto cles = [&](const char* tag) {
    const TStructureTable& s = *faites.at(tag);
    // A dash stands for a table without a primary key. Each foreign key is then written as its
    // name and the table it points to, so that table must be set.
    std::string c = s.FContraintePK ? s.FContraintePK->FNom : "-";
    for (auto& fk : s.FContraintesFK) c += " " + fk->FNom + ">" + fk->FTableFK->FNomTable;
    return c;
  };
  EXPECT_EQ(faites.at("AVANTAGEENNATURE")->FNomTable, "KAL_AvantageEnNature");
  EXPECT_EQ(cles("AVANTAGEENNATURE"), "PK_KAL_AvantageEnNature");
  EXPECT_EQ(faites.at("RELATIONSTAGEAVANTAGEENNATURE")->FNomTable, "KAL_Rel_StageAvantageEnNature");
  EXPECT_EQ(colonnes("RELATIONSTAGEAVANTAGEENNATURE"), "IDENT;IDENTSTAGE;IDENTAVENATGEENNATURE;");
  EXPECT_EQ(cles("RELATIONSTAGEAVANTAGEENNATURE"),
            "PK_KAL_Rel_StageAvantageNature FK_Rel_Stage>KAL_STAGE FK_Rel_AvantageEnNature>KAL_AvantageEnNature");
  EXPECT_EQ(cles("RELATIONDEMANDERESERVATIONRELATIONCOURS"),
            "PK_KALREL_DEMRESRELCOURS FK_REL_DEMRESDEMANDE>KAL_DEMANDERESERVATION "
            "FK_REL_DEMRESRELATIONCOURS>KAL_REL_COURS");
  EXPECT_EQ(cles("MAITREDESTAGE"),
            "PK_KAL_MAITREDESTAGE FK_MAITREDESTAGECIVILITE>KAL_CIVILITE FK_MAITREDESTAGEENTREPRISE>KAL_ENTREPRISE "
            "FK_MAITREDESTAGEFONCTION>KAL_FONCTIONDANSENTREPRISE FK_MAITREDESTAGEPROPRIO>KAL_COPIEUTILISATEUR");
  EXPECT_EQ(colonnes("DEMRESERVATION"),
            "IDENT;GENREDEMANDEUR;IDENTRESSOURCEDEMANDEUR;DOMAINEDEMANDE;EFFECTIF;IDENTSITE;IDENTPERIODECALENDRIER;"
            "ETATLORSDEMANDE;DATEDEMANDE;ETATDEMANDE;DATEREPONSE;GENRETRANSFERERPAR;IDENTTRAITEEPAR;IDENTCOURS;"
            "COMMENTAIREDEMANDEUR;MOTIFTRANSFERT;IDENTTRANSFERERPAR;");
  EXPECT_EQ(colonnes("ENTREPRISE"),
            "IDENT;NOM;ADRESSE1;ADRESSE2;ADRESSE3;ADRESSE4;CODEPOSTAL;IDENTLIEU;IDENTPAYS;IDENTPROVINCE;TELEPHONEFIXE;"
            "TELEPHONEPORTABLEINDICATIF;TELEPHONEPORTABLENUMERO;FAX;IDENTACTIVITEENTREPRISE;APE;"
            "IDENTRESPONSABLECIVILITE;RESPONSABLENOM;RESPONSABLEPRENOMS;IDENTRESPONSABLEFONCTION;RESPONSABLEMAIL;"
            "RESPONSABLETELEPHONEFIXE;RESPONSABLETELPORTINDICATIF;RESPONSABLETELPORTNUMERO;RESPONSABLEFAX;"
            "IDENTPROPRIETAIRE;");
  // Looks for this one key among the others, without fixing the rest of the list.
  EXPECT_NE(cles("DOS").find("FK_DOCUMENTDESTAGEFICHIEREXT>KAL_FICHIEREXTERNE"), std::string::npos) << cles("DOS");

  // The texts of the enumerations; an ordinal outside them is empty.
  TStructureTable& demande = *faites.at("DEMRESERVATION");
  TypeNetDemandeReservation f;
  f.GenreDemandeur = 1;
  f.EtatLorsDemande = 1;
  f.EtatDemande = 2;
  f.GenreTraiterPar = 0;
  // Called on the table directly with a record made by hand, so ordinals that reading would refuse
  // can be tried as well.
  static_cast<TNetXiKC&>(*b.Tables["DEMRESERVATION"]).RemplirStructureSQL(demande, &f);
  EXPECT_EQ(demande.GetChampDepuisNom("GENREDEMANDEUR")->GetValeur(), "'ddrUtilisateur'");
  EXPECT_EQ(demande.GetChampDepuisNom("ETATLORSDEMANDE")->GetValeur(), "'eld_Problemes'");
  EXPECT_EQ(demande.GetChampDepuisNom("ETATDEMANDE")->GetValeur(), "'tdrDemandeValidee'");
  // The column GENRETRANSFERERPAR takes its text from the field GenreTraiterPar.
  EXPECT_EQ(demande.GetChampDepuisNom("GENRETRANSFERERPAR")->GetValeur(), "'ddrProfesseur'");
  f.EtatDemande = 9;
  // Cut to one byte, 256 would be 0 and give 'ddrProfesseur' as above; the empty text shows that
  // the whole value is compared.
  f.GenreTraiterPar = 256;
  // Fills the same structure again: the texts of the first record must be replaced, not kept, when
  // the new ordinals have none.
  static_cast<TNetXiKC&>(*b.Tables["DEMRESERVATION"]).RemplirStructureSQL(demande, &f);
  EXPECT_EQ(demande.GetChampDepuisNom("ETATDEMANDE")->GetValeur(), "''");
  EXPECT_EQ(demande.GetChampDepuisNom("GENRETRANSFERERPAR")->GetValeur(), "''");

  TStructureTable& stage = *faites.at("STAGE");
  TypeNetStage s;
  s.Devise = static_cast<uint8_t>(DCH_FrancSuisse);
  static_cast<TNetXiKC&>(*b.Tables["STAGE"]).RemplirStructureSQL(stage, &s);
  // The currency is exported as its three-letter code, not as the enumeration's name.
  EXPECT_EQ(stage.GetChampDepuisNom("DEVISE")->GetValeur(), "'CHF'");
  s.Devise = 5;
  static_cast<TNetXiKC&>(*b.Tables["STAGE"]).RemplirStructureSQL(stage, &s);
  EXPECT_EQ(stage.GetChampDepuisNom("DEVISE")->GetValeur(), "''");

  TStructureTable& destinataire = *faites.at("DEMRESERVATIONDESTINATAIRE");
  // One recipient ident in the record, two columns in SQL: the kind decides which column gets the
  // 8, and the other one is NULL.
  TypeNetRelationDemandeReservationDestinataire grp{3, 1, static_cast<uint8_t>(TypeGenreAdministre::Grp), 8};
  static_cast<TNetXiKC&>(*b.Tables["DEMRESERVATIONDESTINATAIRE"]).RemplirStructureSQL(destinataire, &grp);
  EXPECT_EQ(destinataire.GetChampDepuisNom("GENREDESTINATAIRE")->GetValeur(), "'Groupe utilisateur'");
  EXPECT_EQ(destinataire.GetChampDepuisNom("IDENTGROUPE")->GetValeur(), "8");
  EXPECT_EQ(destinataire.GetChampDepuisNom("IDENTUTILISATEUR")->GetValeur(), "NULL");
}

}  // namespace essai_tables_stages_demandes
