// "STAGE", "DATESDESTAGE", "DOS", "AVANTAGEENNATURE", "RELATIONSTAGEAVANTAGEENNATURE".
#include "netbase/tables/NetTableKC_Stage.h"

#include "netbase/tables/DeclarationTableKC.h"

#include "app/langue/ChainesRessources.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/FichiersExternes.h"
#include "model/Ressources.h"
#include "model/services/ListesReference_idl.h"

namespace kc {

namespace {

// RemplirStructureSQL fills these columns by name, so a name changed on one side must change on
// the other. DEVISE is a text column because the export writes the currency's label and not its
// ordinal. The foreign keys name their target by class, and the tutor and the responsible teacher
// both point to TXiRessource.
const TDescriptionSQL kSQLStage{"KAL_STAGE",
                                {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                 {"IDENTETUDIANT", TypeColonneSQL::Reference},
                                 {"IDENTENTREPRISE", TypeColonneSQL::Reference},
                                 {"IDENTMAITREDESTAGE", TypeColonneSQL::Reference},
                                 {"SUJET", TypeColonneSQL::Chaine, 60},
                                 {"IDENTENSEIGNANTTUTEUR", TypeColonneSQL::Reference},
                                 {"IDENTENSEIGNANTRESPONSABLE", TypeColonneSQL::Reference},
                                 {"REMUNERATION", TypeColonneSQL::Double},
                                 {"DEVISE", TypeColonneSQL::Chaine, 30}},
                                "PK_KAL_STAGE",
                                {{"FK_STAGEETUDIANT", "IDENTETUDIANT", "TXiEleve"},
                                 {"FK_STAGEENTREPRISE", "IDENTENTREPRISE", "TXiEntreprise"},
                                 {"FK_STAGEMAITREDESTAGE", "IDENTMAITREDESTAGE", "TXiMaitreDeStage"},
                                 {"FK_STAGEENSEIGNANTTUTEUR", "IDENTENSEIGNANTTUTEUR", "TXiRessource"},
                                 {"FK_STAGEENSEIGNANTRESPONSABLE", "IDENTENSEIGNANTRESPONSABLE", "TXiRessource"}},
                                {{"IX_KAL_STAGE", {"IDENTETUDIANT"}, false}}};

// Each row carries its internship in IDENTSTAGE, so one internship can own several ranges; that
// column has an index of its own.
const TDescriptionSQL kSQLDates{"KAL_DATESDESTAGE",
                                {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                 {"IDENTSTAGE", TypeColonneSQL::Reference},
                                 {"DATEDEBUT", TypeColonneSQL::Date},
                                 {"DATEFIN", TypeColonneSQL::Date}},
                                "PK_KAL_DATESDESTAGE",
                                {{"FK_DATESDESTAGESTAGE", "IDENTSTAGE", "TXiStage"}},
                                {{"IX_KAL_DATESDESTAGE_DTDEB", {"DATEDEBUT"}, false},
                                 {"IX_KAL_DATESDESTAGE_STAGE", {"IDENTSTAGE"}, false}}};

// The key to the external files' structure is there when the export holds
// that structure.
const TDescriptionSQL kSQLDocument{"KAL_DOCUMENTDESTAGE",
                                   {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                    {"IDENTSTAGE", TypeColonneSQL::Reference},
                                    {"IDENTFICHIEREXTERNE", TypeColonneSQL::Reference, 0, true},
                                    {"PATHORIGINALSURCLIENT", TypeColonneSQL::Chaine, 255}},
                                   "PK_KAL_DOCUMENTDESTAGE",
                                   {{"FK_DOCUMENTDESTAGESTAGE", "IDENTSTAGE", "TXiStage"},
                                    {"FK_DOCUMENTDESTAGEFICHIEREXT", "IDENTFICHIEREXTERNE", "TXiFichierExterne"}},
                                   {}};

const TDescriptionSQL kSQLAvantage{"KAL_AvantageEnNature",
                                   {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                    {"LIBELLE", TypeColonneSQL::Chaine, 255}},
                                   "PK_KAL_AvantageEnNature",
                                   {},
                                   {}};

// The spelling IDENTAVENATGEENNATURE occurs in the column, in the foreign key and in
// RemplirStructureSQL. All three must stay the same, or the key and the filling would name a
// column that is not declared.
const TDescriptionSQL kSQLRelationAvantage{"KAL_Rel_StageAvantageEnNature",
                                           {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                            {"IDENTSTAGE", TypeColonneSQL::Cardinal, 0, true},
                                            {"IDENTAVENATGEENNATURE", TypeColonneSQL::Cardinal, 0, true}},
                                           "PK_KAL_Rel_StageAvantageNature",
                                           {{"FK_Rel_Stage", "IDENTSTAGE", "TXiStage"},
                                            {"FK_Rel_AvantageEnNature", "IDENTAVENATGEENNATURE", "TXiAvantageEnNature"}},
                                           {}};

// Supplies the currency for internships whose record holds none. Without a base, or with a base
// that has no configuration, the answer is DCH_Euro, so the caller needs no null check of its own.
TypeDevise DeviseCoutHoraire(TBaseXiKC* base) {
  TParametresConfiguration* configuration = base ? base->ParametresConfiguration() : nullptr;
  return configuration ? configuration->GetDeviseCoutHoraire() : DCH_Euro;
}

}  // namespace

TypeDevise DeviseLue(uint8_t stocke) {
  // The ordinal is unsigned, so only the upper bound needs a test. DCH_FrancSuisse is taken as the
  // last currency: one added after it means moving this bound and the one in RemplirStructureSQL,
  // or it would be refused here and exported as an empty text.
  if (stocke > static_cast<uint8_t>(DCH_FrancSuisse))
    throw EExceptionDeserialisationArticle(Format("Valeur hors bornes TypeDevise (%d)", {static_cast<int64_t>(stocke)}));
  return static_cast<TypeDevise>(stocke);
}

// --- internships

template <class F>
Intf<IResultat> TNetStage_Base<F>::EnregistrementVersArticle(const F& f, TypeStage& a, TypeNetCommande) {
  // The same e is handed to each resolution and returned at the end; nothing else in this method
  // sets it.
  Intf<IResultat> e;
  // The this-> is required because the base class depends on F: a bare FBaseXiKC would not be
  // looked up there.
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  a.Ident = f.Ident;
  // The false argument marks the reference as optional, in contrast to the documents and the
  // benefit relations below, which pass true.
  a.NumeroEtudiant = ResoudreReference(TableKC<TXiEleve>(b), f.NumeroEtudiant, false, xi, e);
  a.NumeroEntreprise = ResoudreReference(TableKC<TXiEntreprise>(b), f.NumeroEntreprise, false, xi, e);
  a.NumeroMaitreDeStage = ResoudreReference(TableKC<TXiMaitreDeStage>(b), f.NumeroMaitreDeStage, false, xi, e);
  a.Sujet = f.Sujet;
  // The choice has to be made at compile time: TypeNetStageAvant11_0_2 has no teacher, pay or
  // currency field, so an ordinary if would not compile for it.
  if constexpr (std::is_same_v<F, TypeNetStage>) {
    // An ordinal beyond the last currency throws here, before the teachers are resolved. The
    // article is then only partly filled, and whatever e held is lost with the exception.
    a.Devise = DeviseLue(f.Devise);
    a.NumeroEnseignantTuteur = ResoudreReference(TableKC<TXiRessource>(b), f.NumeroEnseignantTuteur, false, xi, e);
    a.NumeroEnseignantResponsable =
        ResoudreReference(TableKC<TXiRessource>(b), f.NumeroEnseignantResponsable, false, xi, e);
    a.RemunerationMensuelle = f.RemunerationMensuelle;
  } else {
    // The caller supplies the article, so each field the old record lacks is given a value here
    // instead of keeping what was there before. 0 stands for no teacher.
    a.NumeroEnseignantTuteur = 0;
    a.NumeroEnseignantResponsable = 0;
    a.RemunerationMensuelle = 0.0;
    // The currency comes from the configuration at the moment of reading, so the same old record
    // can give different currencies in two bases.
    a.Devise = DeviseCoutHoraire(b);
  }
  return e;
}

// Mirror of EnregistrementVersArticle, with ResoudreReferenceNumero for the opposite direction.
// The old record has no room for teachers, pay and currency: an article written to it and read
// back has no teachers, a pay of 0.0 and the currency of the base's hourly costs.
template <class F>
Intf<IResultat> TNetStage_Base<F>::ArticleVersEnregistrement(const TypeStage& a, F& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  TBaseXiKC* b = this->FBaseXiKC;
  TXiClientServeur_* xi = this->FXi;
  f.Ident = a.Ident;
  f.NumeroEtudiant = ResoudreReferenceNumero(TableKC<TXiEleve>(b), a.NumeroEtudiant, false, xi, e);
  f.NumeroEntreprise = ResoudreReferenceNumero(TableKC<TXiEntreprise>(b), a.NumeroEntreprise, false, xi, e);
  f.NumeroMaitreDeStage = ResoudreReferenceNumero(TableKC<TXiMaitreDeStage>(b), a.NumeroMaitreDeStage, false, xi, e);
  f.Sujet = a.Sujet;
  if constexpr (std::is_same_v<F, TypeNetStage>) {
    f.NumeroEnseignantTuteur = ResoudreReferenceNumero(TableKC<TXiRessource>(b), a.NumeroEnseignantTuteur, false, xi, e);
    f.NumeroEnseignantResponsable =
        ResoudreReferenceNumero(TableKC<TXiRessource>(b), a.NumeroEnseignantResponsable, false, xi, e);
    f.RemunerationMensuelle = a.RemunerationMensuelle;
    // Counterpart of DeviseLue: the ordinal goes into one byte, and only a value up to
    // DCH_FrancSuisse can be read back.
    f.Devise = static_cast<uint8_t>(a.Devise);
  }
  return e;
}

template <class F>
bool TNetStage_Base<F>::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // Both record types declare the full kSQLStage structure, including the four columns for which
  // the old record has no field.
  return kc::DeclarerStructureSQL(kSQLStage, structures, s);
}

template <class F>
void TNetStage_Base<F>::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer must come from a record of type F, which the cast cannot verify.
  const auto& f = *static_cast<const F*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTETUDIANT", f.NumeroEtudiant);
  RemplirColonne(s, "IDENTENTREPRISE", f.NumeroEntreprise);
  RemplirColonne(s, "IDENTMAITREDESTAGE", f.NumeroMaitreDeStage);
  RemplirColonne(s, "SUJET", f.Sujet);
  // For the old record these four columns are not filled here, not even with a zero or a default
  // currency.
  if constexpr (std::is_same_v<F, TypeNetStage>) {
    RemplirColonne(s, "IDENTENSEIGNANTTUTEUR", f.NumeroEnseignantTuteur);
    RemplirColonne(s, "IDENTENSEIGNANTRESPONSABLE", f.NumeroEnseignantResponsable);
    RemplirColonne(s, "REMUNERATION", f.RemunerationMensuelle);
    // An ordinal outside the enumeration exports an empty text.
    RemplirColonne(s, "DEVISE", f.Devise <= static_cast<uint8_t>(DCH_FrancSuisse)
                                    ? LibelleDevise(static_cast<TypeDevise>(f.Devise))
                                    : std::string());
  }
}

// The member definitions live in this source file, so both instantiations must be made here for
// TNetStage and TNetStageAvant11_0_2 to link. A further record type would need its own line.
template class TNetStage_Base<TypeNetStage>;
template class TNetStage_Base<TypeNetStageAvant11_0_2>;

TDeclarationTable TInstanciateurStage::Declaration() {
  TDeclarationTable d = DeclarationTable<TNetStage>("STAGE", typeid(TXiStage), TypeVersion{10, 0, 0, 0});
  // The version is the first one that no longer uses the old layout: a file in 11.0.1 is read with
  // TNetStageAvant11_0_2, one in 11.0.2 with TNetStage.
  d.Anciens = {{TypeVersion{11, 0, 2}, FabriqueNetXi<TNetStageAvant11_0_2>(), nullptr}};
  return d;
}

// --- date ranges

Intf<IResultat> TNetDatesDeStage::EnregistrementVersArticle(const TypeNetDatesDeStage& f, TypeDatesDeStage& a,
                                                            TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  a.NumeroStage = ResoudreReference(TableKC<TXiStage>(FBaseXiKC), f.NumeroStage, false, FXi, e);
  // The dates pass unchanged in both directions, and their order is not compared here.
  a.DateDebut = f.DateDebut;
  a.DateFin = f.DateFin;
  return e;
}

Intf<IResultat> TNetDatesDeStage::ArticleVersEnregistrement(const TypeDatesDeStage& a, TypeNetDatesDeStage& f,
                                                            TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.NumeroStage = ResoudreReferenceNumero(TableKC<TXiStage>(FBaseXiKC), a.NumeroStage, false, FXi, e);
  f.DateDebut = a.DateDebut;
  f.DateFin = a.DateFin;
  return e;
}

bool TNetDatesDeStage::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLDates, structures, s);
}

void TNetDatesDeStage::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetDatesDeStage*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTSTAGE", f.NumeroStage);
  RemplirColonne(s, "DATEDEBUT", f.DateDebut);
  RemplirColonne(s, "DATEFIN", f.DateFin);
}

TDeclarationTable TInstanciateurDatesDeStage::Declaration() {
  return DeclarationTable<TNetDatesDeStage>("DATESDESTAGE", typeid(TXiDatesDeStage), TypeVersion{10, 0, 0, 0});
}

// --- documents

Intf<IResultat> TNetDocumentDeStage::EnregistrementVersArticle(const TypeNetDocumentDeStage& f,
                                                               TypeDocumentDeStage& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // No test of e stands between the two resolutions, so a result placed in e by the first does not
  // stop the second or the copy of the path.
  a.NumeroStage = ResoudreReference(TableKC<TXiStage>(FBaseXiKC), f.IdentStage, true, FXi, e);
  a.NumeroFichierExterne = ResoudreReference(TableKC<TXiFichierExterne>(FBaseXiKC), f.IdentFichierExterne, true, FXi, e);
  a.PathOriginalSurClient = f.PathOriginalSurClient;
  return e;
}

Intf<IResultat> TNetDocumentDeStage::ArticleVersEnregistrement(const TypeDocumentDeStage& a, TypeNetDocumentDeStage& f,
                                                               TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  // The references are required when writing too: a document with no internship or no external
  // file is reported on the way out as well as on the way in.
  f.IdentStage = ResoudreReferenceNumero(TableKC<TXiStage>(FBaseXiKC), a.NumeroStage, true, FXi, e);
  f.IdentFichierExterne =
      ResoudreReferenceNumero(TableKC<TXiFichierExterne>(FBaseXiKC), a.NumeroFichierExterne, true, FXi, e);
  f.PathOriginalSurClient = a.PathOriginalSurClient;
  return e;
}

bool TNetDocumentDeStage::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                               TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLDocument, structures, s);
}

void TNetDocumentDeStage::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetDocumentDeStage*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTSTAGE", f.IdentStage);
  RemplirColonne(s, "IDENTFICHIEREXTERNE", f.IdentFichierExterne);
  RemplirColonne(s, "PATHORIGINALSURCLIENT", f.PathOriginalSurClient);
}

TDeclarationTable TInstanciateurDocumentDeStage::Declaration() {
  return DeclarationTable<TNetDocumentDeStage>("DOS", typeid(TXiDocumentDeStage), TypeVersion{10, 0, 0, 0});
}

// --- benefits in kind

bool TNetAvantageEnNature::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLAvantage, structures, s);
}

void TNetAvantageEnNature::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetAvantageEnNature*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "LIBELLE", f.Libelle);
}

// Works label by label and ignores its argument. A base holding only "Transport" is given the two
// others. A base where a default benefit was renamed is given the default label again, because the
// search goes by label and not by number.
void TGestionnaireArticlesInitiauxAvantageEnNature::CreerArticlesParDefaut(uint32_t) {
  auto* avantages = TableKC<TXiAvantageEnNature>(FBaseXiKC);
  if (!avantages) return;
  for (const std::string& libelle : {rs::NetAvantageEnNature_RS_Transport(),
                                     rs::NetAvantageEnNature_RS_TicketsRestaurant(),
                                     rs::NetAvantageEnNature_RS_Hebergement()}) {
    // 0 means that the label is not in the table yet. Any other number skips the creation, so a
    // second run adds no duplicates.
    if (avantages->GetNumeroParLibelle(libelle) != 0) continue;
    // The try stands inside the loop so that one refusal does not end it, and it also covers the
    // fetching of the service. A null service creates nothing and raises nothing.
    try {
      if (Intf<IServiceAvantageEnNature> service = ServiceBase<IServiceAvantageEnNature>(FBaseXiKC)) {
        uint32_t cree = 0;
        service->Creer(libelle, cree);
      }
    } catch (const std::exception&) {
      // That benefit is left out; the next one is tried.
    }
  }
}

TDeclarationTable TInstanciateurAvantageEnNature::Declaration() {
  TDeclarationTable d = DeclarationTable<TNetAvantageEnNature>("AVANTAGEENNATURE", typeid(TXiAvantageEnNature), TypeVersion{11, 0, 0, 0});
  // The handler is built for the base it is given. The other four tables declared in this file set
  // no such function, so CreerArticlesParDefaut concerns the benefits alone.
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxAvantageEnNature>(b));
  };
  return d;
}

// --- benefits of an internship

Intf<IResultat> TNetRelationStageAvantageEnNature::EnregistrementVersArticle(
    const TypeNetRelationStageAvantageEnNature& f, TypeRelationStageAvantageEnNature& a, TypeNetCommande) {
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // Both ends are required, since a relation without an internship or without a benefit would link
  // nothing.
  a.NumeroStage = ResoudreReference(TableKC<TXiStage>(FBaseXiKC), f.IdentStage, true, FXi, e);
  a.NumeroAvantageEnNature =
      ResoudreReference(TableKC<TXiAvantageEnNature>(FBaseXiKC), f.IdentAvantageEnNature, true, FXi, e);
  return e;
}

Intf<IResultat> TNetRelationStageAvantageEnNature::ArticleVersEnregistrement(
    const TypeRelationStageAvantageEnNature& a, TypeNetRelationStageAvantageEnNature& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentStage = ResoudreReferenceNumero(TableKC<TXiStage>(FBaseXiKC), a.NumeroStage, true, FXi, e);
  f.IdentAvantageEnNature =
      ResoudreReferenceNumero(TableKC<TXiAvantageEnNature>(FBaseXiKC), a.NumeroAvantageEnNature, true, FXi, e);
  return e;
}

bool TNetRelationStageAvantageEnNature::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures,
                                                             TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLRelationAvantage, structures, s);
}

void TNetRelationStageAvantageEnNature::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetRelationStageAvantageEnNature*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "IDENTSTAGE", f.IdentStage);
  // The field and the column are spelled differently; the literal has to match
  // kSQLRelationAvantage and not the field.
  RemplirColonne(s, "IDENTAVENATGEENNATURE", f.IdentAvantageEnNature);
}

// The relation starts with the same version as the benefits it refers to, later than STAGE, which
// starts at 10.0.0.0.
TDeclarationTable TInstanciateurRelationStageAvantageEnNature::Declaration() {
  return DeclarationTable<TNetRelationStageAvantageEnNature>("RELATIONSTAGEAVANTAGEENNATURE",
                                                              typeid(TXiRelationStageAvantageEnNature), TypeVersion{11, 0, 0, 0});
}

}  // namespace kc
